/*
 * window.cpp - the window panel: a descriptor for the panel engine with
 * the hooks of what is particular to the design's window: the title-bar
 * preview by kind and parts, the resize toggles, the cursor names of the
 * X cursor font, and the notify sub-panel with the six callback names.
 */
#include "ppanels.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

Ktpanel bf_window;
int tb_window_title_no, tb_window_paneltype;
static char window_colour[3][32];
char bf_kvabl[64], bf_kmesg[64], bf_kkey[64], bf_kevnt[64], bf_kxev[64], bf_kexit[64];
Ktcore *pe_notify_core;

ST_DEFINE tb_window_panel_mode_str[] = {{kKindPanel, 0}, {kKindSub, 3}, {kKindAppDialog, 2},
                                        {kKindSysDialog, 1}, {kKindWm, -2}, {NULL, 0}};
ST_DEFINE tb_window_tiflg_mode_str[] = {{kParts7, 7}, {kParts6, 6}, {kParts5, 5}, {kParts3, 3},
                                        {kParts4, 4}, {kParts2, 2}, {kParts1, 1}, {kParts0, 0},
                                        {NULL, 0}};
/* The X cursor font's names by glyph, as the X headers give them; glyph
   78 has no name here. */
ST_DEFINE tb_cursor_def[] = {
    {(char *)"XC_num_glyphs", 154},
    {(char *)"XC_X_cursor", 0},
    {(char *)"XC_arrow", 2},
    {(char *)"XC_based_arrow_down", 4},
    {(char *)"XC_based_arrow_up", 6},
    {(char *)"XC_boat", 8},
    {(char *)"XC_bogosity", 10},
    {(char *)"XC_bottom_left_corner", 12},
    {(char *)"XC_bottom_right_corner", 14},
    {(char *)"XC_bottom_side", 16},
    {(char *)"XC_bottom_tee", 18},
    {(char *)"XC_box_spiral", 20},
    {(char *)"XC_center_ptr", 22},
    {(char *)"XC_circle", 24},
    {(char *)"XC_clock", 26},
    {(char *)"XC_coffee_mug", 28},
    {(char *)"XC_cross", 30},
    {(char *)"XC_cross_reverse", 32},
    {(char *)"XC_crosshair", 34},
    {(char *)"XC_diamond_cross", 36},
    {(char *)"XC_dot", 38},
    {(char *)"XC_dotbox", 40},
    {(char *)"XC_double_arrow", 42},
    {(char *)"XC_draft_large", 44},
    {(char *)"XC_draft_small", 46},
    {(char *)"XC_draped_box", 48},
    {(char *)"XC_exchange", 50},
    {(char *)"XC_fleur", 52},
    {(char *)"XC_gobbler", 54},
    {(char *)"XC_gumby", 56},
    {(char *)"XC_hand1", 58},
    {(char *)"XC_hand2", 60},
    {(char *)"XC_heart", 62},
    {(char *)"XC_icon", 64},
    {(char *)"XC_iron_cross", 66},
    {(char *)"XC_left_ptr", 68},
    {(char *)"XC_left_side", 70},
    {(char *)"XC_left_tee", 72},
    {(char *)"XC_leftbutton", 74},
    {(char *)"XC_ll_angle", 76},
    {(char *)"XC_man", 80},
    {(char *)"XC_middlebutton", 82},
    {(char *)"XC_mouse", 84},
    {(char *)"XC_pencil", 86},
    {(char *)"XC_pirate", 88},
    {(char *)"XC_plus", 90},
    {(char *)"XC_question_arrow", 92},
    {(char *)"XC_right_ptr", 94},
    {(char *)"XC_right_side", 96},
    {(char *)"XC_right_tee", 98},
    {(char *)"XC_rightbutton", 100},
    {(char *)"XC_rtl_logo", 102},
    {(char *)"XC_sailboat", 104},
    {(char *)"XC_sb_down_arrow", 106},
    {(char *)"XC_sb_h_double_arrow", 108},
    {(char *)"XC_sb_left_arrow", 110},
    {(char *)"XC_sb_right_arrow", 112},
    {(char *)"XC_sb_up_arrow", 114},
    {(char *)"XC_sb_v_double_arrow", 116},
    {(char *)"XC_shuttle", 118},
    {(char *)"XC_sizing", 120},
    {(char *)"XC_spider", 122},
    {(char *)"XC_spraycan", 124},
    {(char *)"XC_star", 126},
    {(char *)"XC_target", 128},
    {(char *)"XC_tcross", 130},
    {(char *)"XC_top_left_arrow", 132},
    {(char *)"XC_top_left_corner", 134},
    {(char *)"XC_top_right_corner", 136},
    {(char *)"XC_top_side", 138},
    {(char *)"XC_top_tee", 140},
    {(char *)"XC_trek", 142},
    {(char *)"XC_ul_angle", 144},
    {(char *)"XC_umbrella", 146},
    {(char *)"XC_ur_angle", 148},
    {(char *)"XC_watch", 150},
    {(char *)"XC_xterm", 152},
    {NULL, 0}
};

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kBlue[] = "#000000255";
char kParens[] = "(     ,     )";

enum { W_KIND, W_PARTS, W_X, W_Y, W_W, W_H, W_BW, W_COLOUR, W_TITLE, W_ICON, W_APL, W_CURSOR,
       W_LABEL, W_NOTIFY };

constexpr ST_KEYIN_CHK CHK_ANK = {10, 0, NULL, 0, 0, 0x0007};

const PE_ROW window_rows[] = {
    PE_CHO(kPanelType, 40, 40, 0, 0),
    PE_CHO(kTitleFlags, 60, 60, 1, 0),
    PE_INT(kPosX, 20, 120, 75, 215, 120, PE_CHK_INT, 0, Ktpanel, wx),
    PE_INT(kPosY, 95, 120, 75, 254, 120, PE_CHK_INT, 0, Ktpanel, wy),
    PE_INT(kWidth, 20, 140, 75, 264, 252, PE_CHK_MIN1, 0, Ktpanel, ww),
    PE_INT(kHeight, 95, 140, 75, 360, 179, PE_CHK_MIN1, 0, Ktpanel, wh),
    PE_INT(kFrameWidth, 20, 160, 150, 365, 233, PE_CHK_MIN0, 0, Ktpanel, bw),
    PE_COL(kColourSet, 200),
    PE_DTXT(kTitleName, 280, 200, 280, 255, -1, PE_CHK_ANY, ST_FIL_WINDOW, title, Ktpanel, title,
            230, 8),
    PE_DTXT(kIconFile, 300, 200, 300, 127, 10, CHK_ANK, ST_FIL_WINDOW, bitmap, Ktpanel, isym,
            230, 7),
    PE_TXT(kPanelName, 320, 200, 320, 32, -1, PE_CHK_ANY, ST_FIL_WINDOW, apl_name, Ktpanel, apl),
    {kCursorId, 20, 340, 150, PE_F_KEYIN, 200, 340, 32, -1, PE_CHK_NONE, 0, -1, -1},
    PE_LBL66(360, 200, 360),
    PE_BTN(kNotify, 20, 220, 150),
};

const PE_MENU window_menus[] = {
    {tb_window_panel_mode_str, (int)offsetof(Ktpanel, type), 20, 40, 435, 19},
    {tb_window_tiflg_mode_str, (int)offsetof(Ktpanel, fle), 20, 60, 435, 19, NULL, 1},
};

int resize_cb(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);

Kttext resize_label = {{KOTEXT, 0, 1}, 0, 20, 82, 12, 1, kBlack, kGray, 0, kResize};
Kttext parens = {{KOTEXT, 0, 1}, 0, 203, 120, 13, 1, kBlack, kGray, 0, kParens};

char kDark[] = "#084084084";

/* The close box's cross: a dark shadow one pixel down and right of a
   white cross, each one polyline over both strokes. */
Ktptdt cross_white_pts[5] = {{209, 149}, {221, 161}, {215, 155}, {221, 149}, {209, 161}};
Ktptdt cross_dark_pts[5] = {{210, 150}, {222, 162}, {216, 156}, {222, 150}, {210, 162}};
Ktline cross_dark = {{KOLINE, 0, 1}, 0, GXcopy, 0, 0, kDark, 5, cross_dark_pts};
Ktline cross_white = {{KOLINE, 0, 1}, 0, GXcopy, 0, 0, kWhite, 5, cross_white_pts};

/* Dimension lines around the preview: the width under it (carrying the
   width field), the height at its right (the height field) with their
   end marks, and a leader from its corner to the frame-width field. */
Ktptdt dimension_pts[] = {{200, 245}, {350, 245}, {200, 240}, {200, 250}, {350, 240}, {350, 250},
                          {356, 140}, {356, 230}, {351, 140}, {361, 140}, {351, 230}, {361, 230},
                          {350, 230}, {363, 237}};
Ktline dimensions = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack,
                     (int)(sizeof dimension_pts / sizeof dimension_pts[0] / 2), dimension_pts};

/* the preview's rectangle and parts are entered by the show (after the
   base list, so that the parts lie over the rectangle) */
Ktobj *window_extra[] = {&resize_label.hed, &parens.hed, &tb_window_resize_on.hed,
                         &tb_window_resize_off.hed, &dimensions.hed, NULL};

void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

bool is_dialog(int kind) { return kind == 1 || kind == 2; }

/* Resize toggles: inactive for a sub-panel or without title; else
   "有効" on exactly when flt is -1. */
void resize_show(void)
{
    int kind = bf_window.type % 100;
    if (kind == 3 || bf_window.flt == 0) {
        tb_window_resize_on.flg = tb_window_resize_off.flg = -1;
    } else {
        tb_window_resize_on.flg = bf_window.flt == -1;
        tb_window_resize_off.flg = bf_window.flt != -1;
    }
    redraw(&tb_window_resize_on);
    redraw(&tb_window_resize_off);
}

int resize_cb(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    pr_keyin_off();
    /* the toolkit has flipped the pressed toggle already */
    bool on = button == &tb_window_resize_on ? button->flg == 1 : button->flg != 1;
    bf_window.flt = on ? -1 : (tb_window_title_no & 2 ? 1 : 0);
    tb_window_resize_on.flg = on;
    tb_window_resize_off.flg = !on;
    redraw(&tb_window_resize_on);
    redraw(&tb_window_resize_off);
    return 0;
}

/* The variant of the colours: 1 with a title-bar part, 0 without or for
   a sub-panel. */
int mode_def;

int window_colour_variant(const PE_PANEL *p)
{
    (void)p;
    return mode_def;
}

void parts_taken(int parts)
{
    tb_window_title_no = parts;
    int kind = bf_window.type % 100;
    mode_def = kind == 3 ? 0 : parts != 0;
    pr_window_title_flag_get(&bf_window, parts);
    pr_window_titlebar_disp(parts, kind);
    resize_show();
}

int cursor_value(const char *name)
{
    char buf[128];
    snprintf(buf, sizeof buf, "%s", name);
    pr_spdel(buf);
    int k = pr_str_search(buf, tb_cursor_def);
    return k < 0 ? -1 : tb_cursor_def[k].def;
}

/* A cursor name not in the table: its message and the field keeps the
   keys. */
int cursor_refused(const PE_PANEL *p)
{
    return pe_row_refuse(p->built, W_CURSOR, kNoCursor);
}

int pr_window_cur_check(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    if (cursor_value(field->text) < 0)
        return cursor_refused(&pe_window_panel);
    return pe_field_end(c, &field->hed);
}

int window_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_WINDOW *r = (ST_FIL_WINDOW *)rec;
    PE_BUILT *b = p->built;
    int k = pr_def_search(r->win.cid, tb_cursor_def);
    if (k >= 0)
        snprintf(b->texts[W_CURSOR], 128, "%s", tb_cursor_def[k].str);
    snprintf(bf_kvabl, 64, "%s", r->kvabl);
    snprintf(bf_kmesg, 64, "%s", r->kmesg);
    snprintf(bf_kkey, 64, "%s", r->kkey);
    snprintf(bf_kevnt, 64, "%s", r->kevnt);
    snprintf(bf_kxev, 64, "%s", r->kxev);
    snprintf(bf_kexit, 64, "%s", r->kexit);
    tb_window_paneltype = r->win.type;
    int parts = (r->win.type % 100) == 3 ? 0 : pr_window_title_no_get(&r->win);
    pe_choice_show(core, &b->choices[W_PARTS], parts);
    tb_window_title_no = parts;
    mode_def = (r->win.type % 100) == 3 ? 0 : parts != 0;
    pr_window_titlebar_disp(parts, r->win.type % 100);
    resize_show();
    return 0;
}

int window_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0) {
        /* a sub-panel shows no parts and writes no flags, but the parts
           chosen (the title-bar display still names them) come back with
           any other kind */
        int parts = tb_window_title_no;
        tb_window_paneltype = value;
        parts_taken(value == 3 ? 0 : parts);
        tb_window_title_no = parts;
    } else {
        parts_taken(value);
    }
    return 0;
}

/* The title-bar menu means nothing for a sub-panel. */
int parts_before(PE_CHOICE *c)
{
    (void)c;
    if (bf_window.type % 100 != 3)
        return 0;
    pr_err_message(core, NULL, kSubRefused);
    return 1;
}

int window_check(const PE_PANEL *p)
{
    if (cursor_value(p->built->texts[W_CURSOR]) < 0)
        return cursor_refused(p);
    return 0;
}

int window_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_WINDOW *r = (ST_FIL_WINDOW *)rec;
    int parts = bf_window.type % 100 == 3 ? 0 : tb_window_title_no;
    pr_window_title_flag_get(&bf_window, parts);
    bf_window.cid = cursor_value(p->built->texts[W_CURSOR]);
    memcpy(&r->win, &bf_window, sizeof r->win);
    r->mode = bf_window.type;
    return pr_window_write(fp, &r->win, rec->label, bf_window.type, bf_kvabl, bf_kmesg, bf_kkey,
                           bf_kevnt, bf_kxev, bf_kexit) == 0
               ? 0
               : 999;
}

/* "Notify登録": a press ends key entry and releases the other buttons,
   the release opens the sub-panel. */
int notify_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    PE_BUILT *b = pe_window_panel.built;
    if (type == 4 && b)
        pr_keyin_chg(b->button_list, NULL);
    else if (type == 5)
        pr_notify_open();
    return 0;
}

int window_ready(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    b->buttons[W_NOTIFY].subon = notify_button;
    b->fields[W_CURSOR].sube = pr_window_cur_check;
    b->choices[W_PARTS].before = parts_before;
    return pe_ppanels_ready(p);
}

/* Colour editing's preview: the window with a close box, a title of 100
   and the icon box (variant 1), or the bare window (variant 0). */
const ST_COLOR_INF window_colours[] = {
    {0, 2, {kPanelColour, kColPanelFrame}, {0, 1}, {{270, 177, 120}, {270, 300, 120}}},
    {1, 3, {kColTitleBar, kPanelColour, kColPanelFrame}, {2, 0, 1},
     {{270, 100, 120}, {270, 177, 120}, {270, 300, 120}}},
    {0, 0, {NULL}, {0}},
};
Ktrect window_preview_rect[2], window_preview_parts[3];
Ktobj *window_preview_list[2][5];

Ktobj **window_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    const int dx = 59 - tb_window_rect.x, dy = 135 - tb_window_rect.y;
    auto place = [&](Ktrect *r, const Ktrect &from) {
        *r = from;
        r->hed.id = 0;
        r->x += dx;
        r->y += dy;
    };
    int n = 0;
    place(&window_preview_rect[v], tb_window_rect);
    window_preview_rect[v].c1 = work[0];
    window_preview_rect[v].c2 = work[1];
    window_preview_list[v][n++] = &window_preview_rect[v].hed;
    if (v == 1) {
        const Ktrect *from[3] = {&tb_window_close, &tb_window_title[0], &tb_window_icon};
        for (int k = 0; k < 3; k++) {
            place(&window_preview_parts[k], *from[k]);
            window_preview_parts[k].c1 = work[2];
            window_preview_list[v][n++] = &window_preview_parts[k].hed;
        }
    }
    window_preview_list[v][n] = NULL;
    return window_preview_list[v];
}

int window_write(FILE *fp, void *obj, char *label)
{
    (void)fp;
    (void)obj;
    (void)label;
    return 999;  /* the store hook writes the window */
}

/* ---------------------------------------------------------------- */
/* Notify sub-panel                                                  */
/* ---------------------------------------------------------------- */

char notify_text[6][128];
char *notify_caption_text[6] = {kNotifyKvabl, kNotifyKmesg, kNotifyKkey,
                                kNotifyKevnt, kNotifyKxev, kNotifyKexit};
char *notify_target[6] = {bf_kvabl, bf_kmesg, bf_kkey, bf_kevnt, bf_kxev, bf_kexit};
char caption_buf[6][64];
Ktidata notify_caption[6];
Ktobj *notify_tree[14];
Ktpanel notify_panel = {3, 0, 20, 800, 380, 0, 0, 0, 0, NULL, NULL, NULL, kGray, kBlack, kGray, 60};

/* The six names: the first that is no callback name (empty or an
   identifier of at most 63 bytes), or -1. */
int notify_failing(void)
{
    for (int i = 0; i < 6; i++) {
        int n = pr_in_str_chk(4, notify_text[i]);
        if (n < 0 || strlen(notify_text[i]) > 63)
            return i;
    }
    return -1;
}

bool notify_refused(Ktcore *c)
{
    int i = notify_failing();
    if (i < 0)
        return false;
    pr_err_message(core, NULL, kMsgCall);
    if (c)
        TKkeysw(c, &tb_notify_field[i].hed, 1, 0, 0);
    return true;
}

int notify_begin(Ktcore *c, Ktidata *field, int mask)
{
    (void)field;
    (void)mask;
    return notify_refused(c) ? -1 : 0;
}

int notify_end(Ktcore *c, Ktidata *field, int key, char *text)
{
    (void)key;
    (void)text;
    if (notify_refused(c))
        return 0x12345678;
    int i = (int)field->id;
    if (i + 1 < 6 && c) {
        TKkeysw(c, &tb_notify_field[i + 1].hed, 1, 0, 0);
        return 0x12345678;
    }
    return 0;
}

int notify_back_cb(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    pr_notify_back();
    return 0;
}

}  // namespace

Ktbutn tb_window_resize_on = {{KOBUTN, 0, 1}, 1, 200, 80, 80, 20, 2, 0, kValid, kGray, kGray,
                              kWhite, kBlack, kBlack, kBlack, 0, resize_cb, resize_cb, -1,
                              NULL, NULL};
Ktbutn tb_window_resize_off = {{KOBUTN, 0, 1}, 1, 280, 80, 80, 20, 2, 0, kInvalid, kGray, kGray,
                               kWhite, kBlack, kBlack, kBlack, 0, resize_cb, resize_cb, -1,
                               NULL, NULL};
Ktrect tb_window_rect = {{KORECT, 0, 1}, 2, 200, 140, 150, 90, 1, window_colour[0],
                         window_colour[1], kBlue};
Ktrect tb_window_close = {{KORECT, 0, 1}, 0, 205, 145, 20, 20, 0, window_colour[2], kBlack,
                          kBlack};
Ktrect tb_window_icon = {{KORECT, 0, 1}, 0, 325, 145, 20, 20, 0, window_colour[2], kBlack,
                         kBlack};
Ktrect tb_window_title[4] = {
    {{KORECT, 0, 1}, 0, 225, 145, 100, 20, 0, window_colour[2], kBlack, kBlack},
    {{KORECT, 0, 1}, 0, 205, 145, 120, 20, 0, window_colour[2], kBlack, kBlack},
    {{KORECT, 0, 1}, 0, 225, 145, 120, 20, 0, window_colour[2], kBlack, kBlack},
    {{KORECT, 0, 1}, 0, 205, 145, 140, 20, 0, window_colour[2], kBlack, kBlack},
};
Ktidata tb_notify_field[6];
Ktbutn tb_notify_back = {{KOBUTN, 0, 1}, 0, 680, 20, 80, 40, 2, 0, kBack, kGray, kGray, kWhite,
                         kBlack, kBlack, kBlack, 0, notify_back_cb, NULL, 0, NULL, NULL};

/* Flags from the title-bar parts: close box 4, title 2 (-1 when resizing
   is prohibited), icon 1. */
void pr_window_title_flag_get(Ktpanel *w, int parts)
{
    w->fle = (parts & 4) ? 1 : 0;
    w->flt = (parts & 2) ? (tb_window_resize_on.flg == 1 ? -1 : 1) : 0;
    w->fli = (parts & 1) ? 1 : 0;
}

int pr_window_title_no_get(const Ktpanel *w)
{
    return (w->fle == 1 ? 4 : 0) + (w->flt == 1 || w->flt == -1 ? 2 : 0) + (w->fli == 1 ? 1 : 0);
}

/*
 * pr_window_titlebar_disp --
 *      The preview: the window rectangle, and inside its top edge the
 *      close box with its cross, a title bar and the icon box by parts;
 *      a sub-panel shows none, a dialog no icon (its title widens
 *      instead).
 */
void pr_window_titlebar_disp(int parts, int kind)
{
    Ktobj *all[] = {&cross_white.hed,        &cross_dark.hed,         &tb_window_close.hed,
                    &tb_window_icon.hed,     &tb_window_title[0].hed, &tb_window_title[1].hed,
                    &tb_window_title[2].hed, &tb_window_title[3].hed};
    bool shown = core && fl_edit_mode == 0;
    for (Ktobj *o : all)
        if (shown && o->id)
            TKdelete(core, 0, o);
    if (shown) {
        if (tb_window_rect.hed.id)
            TKdelete(core, 0, &tb_window_rect);
        TKentry(core, 0, &tb_window_rect);
    }
    if (kind == 3 || !shown)
        return;
    bool dialog = is_dialog(kind);
    bool close = (parts & 4) != 0, icon = (parts & 1) != 0 && !dialog;
    int title = -1;
    if (parts & 2) {
        if (close)
            title = icon ? 0 : 2;        /* 100 at 225, or 120 at 225 */
        else
            title = icon ? 1 : 3;        /* 120 at 205, or 140 at 205 */
    }
    if (close) {
        TKentry(core, 0, &tb_window_close);
        TKentry(core, 0, &cross_dark);
        TKentry(core, 0, &cross_white);
    }
    if (title >= 0)
        TKentry(core, 0, &tb_window_title[title]);
    if (icon)
        TKentry(core, 0, &tb_window_icon);
}

/*
 * pr_notify_open --
 *      "Notify登録": the sub-panel over the property panel with the six
 *      callback names, only while no other sub-window is open, during a
 *      screen change (designmain is told 29).  Results: 0, or -1 when it
 *      is not opened.
 */
int pr_notify_open(void)
{
    if (!core || fl_change > 0 || pe_notify_core)
        return -1;
    pr_keyin_off();
    int t = 0;
    notify_tree[t++] = &tb_notify_back.hed;
    for (int i = 0; i < 6; i++) {
        Ktidata *cap = &notify_caption[i], *f = &tb_notify_field[i];
        snprintf(caption_buf[i], sizeof caption_buf[i], "%s", notify_caption_text[i]);
        memset(cap, 0, sizeof *cap);
        cap->hed.type = KOIDATA;
        cap->hed.flag = 1;
        cap->mode = 0;
        cap->x = 100;
        cap->y = 80 + 40 * i;
        cap->w = 160;
        cap->h = 40;
        cap->c = 22;
        cap->fc = kBlack;
        cap->bc = cap->hc = kGray;
        cap->sc = kBlack;
        cap->posi = 1;
        cap->type = 8;
        cap->data = (int *)caption_buf[i];
        memset(f, 0, sizeof *f);
        f->hed.type = KOIDATA;
        f->hed.flag = 1;
        f->mode = 3;
        f->x = 300;
        f->y = 80 + 40 * i;
        f->w = 380;
        f->h = 40;
        f->c = 64;
        f->fc = kBlack;
        f->bc = kWhite;
        f->hc = kWhite;
        f->sc = kBlack;
        f->posi = 1;
        f->type = 7;
        snprintf(notify_text[i], sizeof notify_text[i], "%s", notify_target[i]);
        f->data = (int *)notify_text[i];
        f->id = (XID)i;
        f->subb = notify_begin;
        f->sube = notify_end;
        notify_tree[t++] = &cap->hed;
        notify_tree[t++] = &f->hed;
    }
    notify_tree[t] = NULL;
    pr_crt_change_on(core, kGray);
    pe_notify_core = TKopen(root, core->kit, &notify_panel);
    if (!pe_notify_core) {
        pr_crt_change_off(core);
        return -1;
    }
    TKentry(pe_notify_core, 1, notify_tree);
    TKdisplay(pe_notify_core, 2, NULL);
    return 0;
}

/*
 * pr_notify_back --
 *      "戻  る": when all six names pass they become the window's, the
 *      sub-panel closes and the screen change ends (designmain is told
 *      28); otherwise it stays.
 *      Results: 0 closed, -1 kept open.
 */
int pr_notify_back(void)
{
    if (!pe_notify_core)
        return -1;
    TKkeyoff(pe_notify_core);
    if (notify_refused(pe_notify_core))
        return -1;
    for (int i = 0; i < 6; i++)
        snprintf(notify_target[i], 64, "%.63s", notify_text[i]);
    Ktcore *c = pe_notify_core;
    pe_notify_core = NULL;
    TKclose(c);
    pr_crt_change_off(core);
    return 0;
}

namespace {
/* The panel, frame and title-bar colours the preview draws with. */
char *window_masters[3] = {window_colour[0], window_colour[1], window_colour[2]};
const char *const window_defaults[3] = {kGray, kBlack, kBlue};
const int window_colour_fields[3] = {(int)offsetof(Ktpanel, bg), (int)offsetof(Ktpanel, bd),
                                     (int)offsetof(Ktpanel, tl)};
}  // namespace

PE_PANEL pe_window_panel = {0, "window", window_rows,
                            (int)(sizeof window_rows / sizeof window_rows[0]), window_menus, 2,
                            window_colours, (int)sizeof(Ktpanel),
                            (int)offsetof(ST_FIL_WINDOW, win), (int)offsetof(ST_FIL_WINDOW, panel),
                            3, &bf_window, window_extra, window_write, window_show, NULL,
                            window_choice, window_check, NULL, window_store, window_ready,
                            window_colour_fields, window_colour_variant, window_preview,
                            window_masters, NULL, window_defaults};

int pr_window_inf_disp(char *label) { return pe_inf_disp(&pe_window_panel, label); }
int pr_window_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_window_panel);
}
int pr_window_reentry(char *label, FILE *fp) { return pe_reentry(&pe_window_panel, label, fp); }
