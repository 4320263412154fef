/*
 * panelist.cpp - the pane selection list of the new-menu family and its
 * new-pane dialog: "メニュー選択" opens a small window listing every pane
 * under a row for a new pane; a picked pane becomes the menu's pane, the
 * new-pane row opens a dialog that creates a pane under a label typed by
 * the user (prefilled with one asked of the canvas editor).  The rows are
 * filled and scrolled by the pane list's operations (pane.cpp).
 */
#include "nmenu.h"
#include "nmtexts.h"

#include <cstdio>
#include <cstring>

Ktcore *nmenu_panel_list_core;
Ktcore *dialog_core;
int tb_nmenu_panel_list_top2;
char tb_nmenu_new_label_buf[66];

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kLight[] = "#168168168", kDark[] = "#084084084", kApl[] = "Brevix User's Window";

Ktlitem select_items[PE_LABEL_ROWS + 1];

int list_cb(Ktcore *c, Ktlist *list, int row, XID id, int kind)
{
    return pr_mpane_list_on(c, list, row, (int)id, kind);
}

int sbar_cb(Ktcore *c, int bp, Ktsbar *bar) { return pr_mpane_sbar_on(c, bp, bar); }

int label_end(Ktcore *c, Ktidata *field, int type, char *text)
{
    return pr_mpane_new_label_off(c, field, type, text);
}

Ktrect list_frame = {{KORECT, 0, 1}, 4, 0, 20, 304, 354, 2, kGray, kWhite, kDark};
Ktobj *list_objects[] = {&list_frame.hed, &tb_nmenu_panel_list2.hed, &tb_nmenu_panel_sbar2.hed,
                         NULL};

Ktrect dialog_frame = {{KORECT, 0, 1}, 4, 0, 20, 330, 120, 2, kGray, kWhite, kDark};
Ktrect run_frame = {{KORECT, 0, 1}, 5, 180, 70, 70, 30, 1, kGray, kWhite, kDark};
Ktrect cancel_frame = {{KORECT, 0, 1}, 5, 80, 70, 70, 30, 1, kGray, kWhite, kDark};
Kttext dialog_note = {{KOTEXT, 0, 1}, 0, 10, 119, 44, 1, kBlack, kGray, 0, kMlNote};
Ktobj *dialog_objects[] = {&dialog_frame.hed, &run_frame.hed, &cancel_frame.hed,
                           &dialog_note.hed, &tb_mpane_dialog_cancel.hed,
                           &tb_mpane_dialog_run.hed, &tb_nmenu_new_label_data.hed, NULL};

/* The button of the screen that opens the list. */
Ktbutn *list_button(void)
{
    if (fl_nmenu_gamen == 0 && pe_nmenu_panel.built)
        return &pe_nmenu_panel.built->buttons[NM_SELECT];
    if (fl_nmenu_gamen == 2)
        return pe_item_sub_button();
    return NULL;
}

void redraw(Ktcore *c, void *obj)
{
    if (c && obj && ((Ktobj *)obj)->id)
        TKdisplay(c, 0, obj);
}

void button_off(Ktbutn *b)
{
    if (b && b->flg) {
        b->flg = 0;
        redraw(core, b);
    }
}

/*
 * open_list --
 *      The selection list above the button, kept on the screen, as a
 *      child of the pressing panel.  Results: 0, -1 when it could not be
 *      opened (the button goes off).
 */
int open_list(Ktcore *c, Ktbutn *button)
{
    pr_keyin_off();
    int bw = kinf.bw;
    int base = fl_nmenu_gamen == 2 ? 2 * bw + bf_on_wy + 20 : bw + bf_on_wy;
    if (fl_nmenu_gamen == 0 && pe_nmenu_panel.built)
        pr_other_button_off(c, pe_nmenu_panel.built->button_list, button);
    if (fl_default) {
        button_off(button);
        return pr_err_message(c, NULL, kMsgDefault);
    }
    if (nmenu_panel_list_core)
        return 0;
    nmenu_panel_list_pnl.wx = button->x + bf_on_wx + bw;
    nmenu_panel_list_pnl.wy = base + button->y - nmenu_panel_list_pnl.wh;
    pr_panel_xy_hosei(&nmenu_panel_list_pnl);
    nmenu_panel_list_core = TKopen(root, c ? c->kit : 0, &nmenu_panel_list_pnl);
    if (!nmenu_panel_list_core) {
        button_off(button);
        return -1;
    }
    TKnotify(nmenu_panel_list_core, KEXIT, (KTfunc)pr_mpane_list_exit);
    tb_nmenu_panel_list_top2 = 0;
    tb_nmenu_panel_sbar2.bp = 0;
    pr_mpane_list_set(&tb_nmenu_panel_list2, 0);
    pr_mpane_sbar_length_set(&tb_nmenu_panel_sbar2);
    TKentry(nmenu_panel_list_core, 1, list_objects);
    TKdisplay(nmenu_panel_list_core, 2, NULL);
    return 0;
}

}  // namespace

Ktpanel nmenu_panel_list_pnl = {1, 0, 0, 304, 374, 1, 1, 1, 0, kApl, kMlTitle, NULL, kGray,
                                kBlack, kGray, 60};
Ktpanel nmenu_new_label_pnl = {1, 0, 0, 330, 140, 1, 0, 1, 0, kApl, kMlDialog, NULL, kGray,
                               kBlack, kGray, 60};
Ktlist tb_nmenu_panel_list2 = {{KOLIST, 0, 1}, 0, 10, 30, 260, 22, PE_LABEL_ROWS, 0, 0, 0, 0, 0,
                               0, NULL, 0, select_items, 0, kGray, kWhite, kBlack, kGray, kBlack,
                               kBlack, kGray, 1, list_cb, NULL, NULL};
Ktsbar tb_nmenu_panel_sbar2 = {{KOSBAR, 0, 1}, 0, 274, 30, 20, 334, 100, kGray, kGray, kWhite,
                               kDark, sbar_cb, 0, NULL};
Ktidata tb_nmenu_new_label_data = {{KOIDATA, 0, 1}, 1, 40, 35, 250, 25, 32, 0, kBlack, kWhite,
                                   kWhite, kBlack, 1, 7, 0, (int *)tb_nmenu_new_label_buf, 0,
                                   NULL, label_end, 0, NULL, NULL};
Ktbutn tb_mpane_dialog_cancel = {{KOBUTN, 0, 1}, 0, 81, 71, 68, 28, 2, 0, kMpCancel, kLight,
                                 kLight, kWhite, kBlack, kBlack, kBlack, 0,
                                 pr_mpane_dialog_cansel_button_on, NULL, 0, NULL, NULL};
Ktbutn tb_mpane_dialog_run = {{KOBUTN, 0, 1}, 0, 181, 71, 68, 28, 2, 0, kMlRun, kLight, kLight,
                              kWhite, kBlack, kBlack, kBlack, 0, pr_mpane_dialog_run_button_on,
                              NULL, 0, NULL, NULL};

/*
 * pr_panel_xy_hosei --
 *      Keep a window description on the screen: a right or bottom edge
 *      (border twice included) at or past the root window's goes back
 *      inside it, a negative coordinate becomes 0.  Results: 0 nothing
 *      changed, 1 only x corrected, 2 y corrected, -1 no description.
 */
int pr_panel_xy_hosei(Ktpanel *p)
{
    if (!p)
        return -1;
    int rw = 0, rh = 0;
    if (root) {
        rw = DisplayWidth(root->dis, DefaultScreen(root->dis));
        rh = DisplayHeight(root->dis, DefaultScreen(root->dis));
    } else {
        pr_display_getinf(&rw, &rh);
    }
    int r = 0;
    if (p->wx + p->ww + 2 * p->bw >= rw) {
        p->wx = rw - p->ww - 2 * p->bw;
        r = 1;
    }
    if (p->wx < 0) {
        p->wx = 0;
        r = 1;
    }
    if (p->wy + p->wh + 2 * p->bw >= rh) {
        p->wy = rh - p->wh - 2 * p->bw;
        r = 2;
    }
    if (p->wy < 0) {
        p->wy = 0;
        r = 2;
    }
    return r;
}

/*
 * pr_mpane_list_open --
 *      "メニュー選択", a toggle: on its release the list opens (or, open
 *      already, closes).  Results: 0.
 */
int pr_mpane_list_open(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !button)
        return 0;
    if (nmenu_panel_list_core)
        return pr_mpane_list_close(c);
    button->flg = 1;
    redraw(c, button);
    open_list(c, button);
    return 0;
}

/* The pointer area over the selected-pane display, on release: the
   button is pressed and the list opens. */
int pr_mpane_list_point(Ktcore *c, int x, int y, int type, Ktpoit *poit)
{
    (void)x;
    (void)y;
    (void)poit;
    Ktbutn *b = list_button();
    if (type != 5 || !b || nmenu_panel_list_core)
        return 0;
    b->flg = 1;
    redraw(c, b);
    open_list(c, b);
    return 0;
}

int pr_mpane_list_close(Ktcore *c)
{
    (void)c;
    button_off(list_button());
    if (nmenu_panel_list_core) {
        Ktcore *l = nmenu_panel_list_core;
        nmenu_panel_list_core = NULL;
        TKclose(l);
    }
    return 0;
}

int pr_mpane_list_exit(Ktcore *c)
{
    (void)c;
    pr_mpane_list_close(core);
    return -1;
}

/*
 * pe_mpane_select_pick --
 *      A row of the selection list released over: a pane row takes that
 *      pane's label; the new-pane row opens the new-pane dialog, centred
 *      on the screen, its field holding a label asked of the canvas
 *      editor (empty when none usable came).  Results: 0.
 */
int pe_mpane_select_pick(Ktcore *c, int row, int item_id, int event)
{
    (void)c;
    if (event != 5)
        return 0;
    if (item_id != -1) {
        Ktlitem *it = &tb_nmenu_panel_list2.item[row];
        if (!it->sym)
            return 0;
        char label[128];
        snprintf(label, sizeof label, "%s", it->sym);
        return pr_mpane_new_label_off(core, NULL, 13, label);
    }
    if (fl_default) {
        fputc('\a', stderr);
        return 0;
    }
    if (dialog_core)
        return 0;
    pr_window_position(root, NULL, &nmenu_new_label_pnl, 0);
    dialog_core = TKopen(root, 0, &nmenu_new_label_pnl);
    if (!dialog_core)
        return 0;
    char *asked = pr_label_create(49);
    snprintf(tb_nmenu_new_label_buf, sizeof tb_nmenu_new_label_buf, "%s",
             pe_mpane_label_usable(asked) == 0 ? asked : "");
    tb_nmenu_new_label_data.flg = 1;
    TKentry(dialog_core, 1, dialog_objects);
    TKdisplay(dialog_core, 2, NULL);
    TKkeysw(dialog_core, &tb_nmenu_new_label_data.hed, 1, 0, 0);
    return 0;
}

static void dialog_close(void)
{
    if (dialog_core) {
        Ktcore *d = dialog_core;
        dialog_core = NULL;
        TKclose(d);
    }
}

/*
 * pr_mpane_new_label_off --
 *      Take a label (code 13 only): from the dialog's field a non-empty
 *      text must pass the label rule (no label passes as unchanged) and
 *      creates the pane; a refusal or a failed creation keeps the dialog
 *      with the key focus.  Then the new menu's pane becomes the label
 *      (an empty one: none) and the list closes.  Results: 0.
 */
int pr_mpane_new_label_off(Ktcore *c, Ktidata *field, int code, char *text)
{
    (void)c;
    if (code != 13)
        return 0;
    char label[128];
    snprintf(label, sizeof label, "%s", text ? text : "");
    if (field) {
        size_t n = strlen(label);
        while (n > 0 && label[n - 1] == ' ')
            label[--n] = '\0';
        if (label[0]) {
            char saved[128];
            snprintf(saved, sizeof saved, "%s", bf_label.str);
            bf_label.str[0] = '\0';
            int ok = pr_label_check(label) == 0 && pe_mpane_label_usable(label) == 0;
            snprintf(bf_label.str, sizeof bf_label.str, "%s", saved);
            ST_EDIT saved_def = def;
            def.type = 49;
            def.mode = 0;
            int made = ok ? pr_mpane_new_make(label) : -1;
            def = saved_def;
            if (made != 0) {
                if (dialog_core)
                    TKkeysw(dialog_core, &tb_nmenu_new_label_data.hed, 1, 0, 0);
                return 0x12345678;
            }
        }
        dialog_close();
    }
    if (fl_nmenu_gamen == 0)
        pe_nmenu_select_text(label);
    else if (fl_nmenu_gamen == 2)
        pe_item_subpane_set(label);
    else
        return 0;
    pr_mpane_list_close(core);
    return 0;
}

int pr_mpane_dialog_run_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !dialog_core)
        return 0;
    TKkeyoff(dialog_core);
    return pr_mpane_new_label_off(dialog_core, &tb_nmenu_new_label_data, 13,
                                  tb_nmenu_new_label_buf);
}

int pr_mpane_dialog_cansel_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x,
                                     int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type == 5)
        dialog_close();
    return 0;
}
