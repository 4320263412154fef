/*
 * pane.cpp - the menu-pane editor of the new-menu family: the list of
 * every pane, creating a pane under a label asked of the canvas editor,
 * selecting, registering, cancelling and deleting one, the pane's
 * properties (a descriptor for the panel engine, edit mode 49) with their
 * preview, the pane's item table in its buffered form, and the rewriting
 * of every new menu and pane that refers to a pane whose label changed or
 * that was deleted.
 *
 * The editor takes the property panel's place while it is open (a screen
 * change): its objects replace the new-menu panel's, and "戻る" brings
 * them back.
 */
#include "nmenu.h"
#include "nmtexts.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

PE_MPANE_WORK bf_nmenu_panel_work;
NMENU_SELECT_LABEL bf_nmenu_panel_label;
Ktmitem *tb_nmenu_item;
NMENU_ITEM_DATA *tb_nmenu_item2;
int tb_nmenu_item_cnt;
int pe_mpane_fail_alloc;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kLight[] = "#168168168", kDark[] = "#084084084", kBlue[] = "#000000255",
     kRed[] = "#255000000";
char kTitleWord[] = "Title";
char kPreviewTitled[] = "\nItem\n\nItem\n\nItem\n\nItem\n";
char kTagItem[] = "MPane Item", kTagText[] = "MPane Item Text", kTagRec[] = "MPane";

ST_DEFINE title_items[] = {{kMpTitleOn, 1}, {kMpTitleOff, 0}, {NULL, 0}};

const PE_ROW mpane_rows[MP_ROWS] = {
    PE_CHO(kMpTitleFlag, 60, 62, 0, 0),
    {kMpTitleText, 20, 80, 150, PE_F_TEXT, 200, 82, 32, -1, PE_CHK_ANY, 0, -1, -1,
     (int)offsetof(ST_FIL_MPANE, titl), (int)sizeof(((ST_FIL_MPANE *)0)->titl), 0},
    {kMpWidth, 20, 120, 75, PE_F_KEYIN, 231, 251, 4, 0, PE_CHK_MIN1, 0,
     (int)offsetof(PE_MPANE_WORK, pane.w), -1},
    {kMpHeight, 95, 120, 75, PE_F_KEYIN, 296, 167, 4, 0, PE_CHK_MIN1, 0,
     (int)offsetof(PE_MPANE_WORK, pane.h), -1},
    PE_BTN(kMpColour, 20, 160, 150),
    PE_CHO(kMpItemFont, 280, 282, 1, 0),
    PE_BTN(kMpItems, 20, 300, 150),
    {kMpLabel, 20, 340, 150, PE_F_LABEL, 200, 342, 32, 4, PE_CHK_LABEL, 0, -1, -1, 0, 66, 0},
};

PE_MENU mpane_menus[] = {
    {title_items, (int)offsetof(PE_MPANE_WORK, title), 20, 60, 406, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(PE_MPANE_WORK, pane.font), 20, 280, 406, 20},
};

/* The editor's own objects. */
Ktrect cover = {{KORECT, 0, 1}, 0, 0, 20, 800, 380, 0, kGray, kGray, kGray};
Ktrect list_frame = {{KORECT, 0, 1}, 4, 500, 70, 284, 24, 2, kGray, kWhite, kDark};
Kttext list_caption = {{KOTEXT, 0, 1}, 0, 600, 75, 12, 1, kBlack, kGray, 0, kMpList};
Ktlitem list_items[PE_LABEL_ROWS + 1];
char list_rows[PE_LABEL_ROWS][128], select_rows[PE_LABEL_ROWS][128];
int list_cb(Ktcore *c, Ktlist *list, int row, XID id, int kind);
int sbar_cb(Ktcore *c, int bp, Ktsbar *bar);

/* The pane's colours and the selected item's, by colour slot: the
   preview and the image draw with them, colour editing sets them and
   register writes the pane's three into the record. */
enum { PC_HC, PC_BC, PC_PC, PC_ITEM, PC_COUNT };
char pane_colour[PC_COUNT][32] = {"#255255255", "#000000000", "#192192192", "#000000000"};
char *pane_master[PC_COUNT] = {pane_colour[PC_HC], pane_colour[PC_BC], pane_colour[PC_PC],
                               pane_colour[PC_ITEM]};

/* The preview. */
Ktrect preview_rect = {{KORECT, 0, 1}, 3, 199, 99, 90, 140, 1, pane_colour[PC_PC], kWhite, kBlack};
Ktbutn preview_title = {{KOBUTN, 0, 1}, 0, 200, 100, 88, 18, 2, 0, kTitleWord,
                        pane_colour[PC_PC], pane_colour[PC_PC], pane_colour[PC_HC],
                        pane_colour[PC_BC], kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Kttext preview_text = {{KOTEXT, 0, 1}, 0, 229, 110, 5, 9, kBlue, kGray, 0, kPreviewTitled};
XPoint dim_pts[] = {{199, 259}, {225, 259}, {265, 259}, {289, 259},
                    {309, 99},  {309, 160}, {309, 180}, {309, 239}};
Ktline preview_dims = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 4, dim_pts};

int back_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_mpane_back_button_on(c, b, type, mask, x, y);
}
int delete_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_mpane_del_button_on(c, b, type, mask, x, y);
}
int cancel_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_mpane_cansel_button_on(c, b, type, mask, x, y);
}
int register_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_mpane_entry_button_on(c, b, type, mask, x, y);
}
int new_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_mpane_new_button_on(c, b, type, mask, x, y);
}

/* Saved while the editor is open. */
char label_back[128];
int label_id_back = -1;
int edit_mode_back = -1;
ST_EDIT def_back;
int data_entered;           /* tb_mpane_data_entry_flg */
Ktmitem *pending_items;     /* the item array a register is about to store */
char renamed_from[128], renamed_to[128];    /* the last register's label change */

bool open_now(void) { return fl_nmenu_gamen >= 1; }

void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

/* obj entered (on) or removed (off); a removed object is also made
   inactive, so that drawing the panel's lists does not show it. */
void present(Ktobj *obj, bool on)
{
    if (on) {
        obj->flag |= 1;
        if (core && !obj->id && open_now())
            TKentry(core, 0, obj);
    } else {
        if (core && obj->id)
            TKdelete(core, 0, obj);
        obj->flag &= ~1L;
    }
}

bool identifier(const char *s)
{
    char buf[128];
    if (!s || strlen(s) >= sizeof buf)
        return false;
    snprintf(buf, sizeof buf, "%s", s);
    return pr_in_str_chk(4, buf) > 0 && strcmp(buf, s) == 0;
}

/* The live pane records in creation order. */
template <typename F> void each_pane(F f)
{
    int n = 0;
    for (ST_Q_RECORD *q = tb_obj_head[49].top; q; q = q->next) {
        ST_FIL_MPANE *r = (ST_FIL_MPANE *)q->dat;
        if (r && r->hed.flag == 1 && !f(r, n++))
            return;
    }
}

ST_FIL_MPANE *pane_at(int pos)
{
    ST_FIL_MPANE *found = NULL;
    each_pane([&](ST_FIL_MPANE *r, int n) {
        if (n == pos)
            found = r;
        return n < pos;
    });
    return found;
}

int pane_position(const char *label)
{
    int pos = -1;
    each_pane([&](ST_FIL_MPANE *r, int n) {
        if (strcmp(r->hed.label, label) == 0)
            pos = n;
        return pos < 0;
    });
    return pos;
}

/*
 * write_record --
 *      Rewrite OBJ/<label> whole with writer and tell the canvas editor
 *      (13 with the path).  A label that is not an identifier names no
 *      file: nothing is opened.  Results: 0, or 999 (nothing sent).
 */
template <typename W> int write_record(const char *label, W writer, char *out_path = NULL)
{
    if (!identifier(label))
        return 999;
    char path[BRVX_PATH_MAX] = "", tmp[BRVX_PATH_MAX] = "";
    pr_file_name_get(path, (char *)label, main_wid);
    if (!path[0])
        return 999;
    FILE *fp = NULL;
    if (pr_obj_file_open(path, &fp, tmp) != 0 || !fp)
        return 999;
    int r = writer(fp) == 0 ? 0 : 999;
    if (pr_obj_file_close(fp, tmp, path, r) != 0)
        r = 999;
    if (r == 0)
        pe_send_slot(BM_SLOT_CE, BM_RECORD_CHANGED, path, (int)strlen(path) + 1);
    if (out_path)
        snprintf(out_path, BRVX_PATH_MAX, "%s", path);
    return r;
}

int nmenu_record_write(ST_FIL_NMENU *r)
{
    return write_record(r->hed.label, [&](FILE *fp) {
        Ktnmenu *o = &r->nmenu;
        return pr_nmenu_write(fp, o, r->hed.label, o->subb ? r->subb : NULL,
                              o->sube ? r->sube : NULL, (char *)(uintptr_t)o->id,
                              r->pane);
    });
}

int pane_record_write(ST_FIL_MPANE *r)
{
    return write_record(r->hed.label,
                        [&](FILE *fp) { return pr_mpane_write(fp, &r->mpane, r->hed.label); });
}

/* ---------------------------------------------------------------- */
/* Objects of the editor                                             */
/* ---------------------------------------------------------------- */

Ktbutn *control_buttons[] = {&tb_mpane_back, &tb_mpane_delete, &tb_mpane_cancel,
                             &tb_mpane_register, &tb_mpane_new, NULL};

Ktobj *title_objects(int k)
{
    PE_BUILT *b = pe_mpane_panel.built;
    Ktobj *o[] = {&b->buttons[MP_TITLE].hed, b->keyin_list[MP_TITLE], &preview_title.hed};
    return o[k];
}

void title_set(int on)
{
    for (int k = 0; k < 3; k++)
        present(title_objects(k), on && data_entered);
    if (!on)
        for (int k = 0; k < 3; k++)
            title_objects(k)->flag &= ~1L;
    else
        for (int k = 0; k < 3; k++)
            title_objects(k)->flag |= 1;
    pe_mpane_panel.built->kind[MP_TITLE] = on ? mpane_rows[MP_TITLE].kind : -1;
    if (core && preview_text.hed.id)
        TKerase(core, 0, &preview_text);
    preview_text.y = on ? 110 : 100;
    fl_nmenu_panel_title = on ? 1 : 0;
    redraw(&preview_text);
}

/* The pane's properties and preview entered (on) or removed. */
void data_objects(bool on)
{
    PE_BUILT *b = pe_mpane_panel.built;
    data_entered = on ? 1 : 0;
    for (Ktobj **l : {b->tree1, b->tree2})
        for (int i = 0; l && l[i]; i++) {
            bool title = false;
            for (int k = 0; k < 3; k++)
                title = title || l[i] == title_objects(k);
            if (!title)
                present(l[i], on);
        }
    for (Ktobj *o : {&preview_rect.hed, &preview_text.hed, &preview_dims.hed})
        present(o, on);
    for (int k = 0; k < 3; k++)
        present(title_objects(k), on && fl_nmenu_panel_title);
}

void list_objects(void)
{
    if (!core)
        return;
    for (Ktobj *o : {&list_frame.hed, &list_caption.hed, &tb_nmenu_panel_list1.hed,
                     &tb_nmenu_panel_sbar1.hed})
        if (!o->id)
            TKentry(core, 0, o);
}

void list_redraw(void)
{
    if (core && tb_nmenu_panel_list1.hed.id)
        TKdisplay(core, 0, &tb_nmenu_panel_list1);
    if (core && tb_nmenu_panel_sbar1.hed.id)
        TKdisplay(core, 0, &tb_nmenu_panel_sbar1);
}

/* ---------------------------------------------------------------- */
/* Item tables                                                       */
/* ---------------------------------------------------------------- */

/* The pane's items into the buffered table. */
int items_from(Ktmitem *src)
{
    int n = pr_mitem_cnt_get(src);
    if (pr_mitem_malloc(&tb_nmenu_item, &tb_nmenu_item2, n) != 0)
        n = 0;
    for (int i = 0; i < n; i++)
        pr_nmenu_item_copy(&tb_nmenu_item[i], &src[i]);
    tb_nmenu_item_cnt = n;
    return n;
}

/*
 * record_items --
 *      A new item array in the record's form (count + 1 entries, each
 *      item's text, id and sub-pane label in strings of its own, its
 *      colour through the registry) from the buffered table.  Results:
 *      the array, or NULL when memory ran out (nothing kept).
 */
Ktmitem *record_items(void)
{
    int n = tb_nmenu_item_cnt;
    if (pe_mpane_fail_alloc) {
        pe_mpane_fail_alloc = 0;
        return NULL;
    }
    char *block = NULL;
    if (n <= 0 || pr_malloc(&block, (n + 1) * (int)sizeof(Ktmitem), kTagItem) != 0 || !block)
        return NULL;
    Ktmitem *it = (Ktmitem *)block;
    for (int i = 0; i < n; i++) {
        const Ktmitem &s = tb_nmenu_item[i];
        char *sym = NULL, *id = NULL, *pane = NULL, *sc = NULL;
        bool has_pane = s.pane && ((char *)s.pane)[0];
        bool ok = pr_malloc(&sym, 513, kTagText) == 0 && pr_malloc(&id, 161, kTagText) == 0 &&
                  (!has_pane || pr_malloc(&pane, 513, kTagText) == 0) &&
                  pr_color_alloc(&sc, s.sc ? s.sc : kBlack) == 0;
        if (!ok) {
            pr_free(sym, kTagText);
            pr_free(id, kTagText);
            pr_free(pane, kTagText);
            it[i].type = 0;
            pr_nmenu_item_free(it);
            return NULL;
        }
        snprintf(sym, 513, "%s", s.sym ? s.sym : "");
        snprintf(id, 161, "%s", s.id ? (char *)(uintptr_t)s.id : "");
        if (pane)
            snprintf(pane, 513, "%s", (char *)s.pane);
        it[i].type = s.type;
        it[i].flg = s.flg;
        it[i].sym = sym;
        it[i].id = (XID)(uintptr_t)id;
        it[i].pane = pane;
        it[i].sc = sc;
        it[i + 1].type = 0;
    }
    return it;
}

/* ---------------------------------------------------------------- */
/* Panel hooks                                                       */
/* ---------------------------------------------------------------- */

int mpane_show(const PE_PANEL *p, ST_FIL *rec)
{
    PE_BUILT *b = p->built;
    ST_FIL_MPANE *r = (ST_FIL_MPANE *)rec;
    int title = r->mpane.titl ? 1 : 0;
    if (!title)
        b->texts[MP_TITLE][0] = '\0';
    title_set(title);
    fl_nmenu_panel_title = title;
    pe_choice_show(NULL, &b->choices[MP_TITLE_FLAG], title);
    const char *stored[3] = {r->mpane.hc, r->mpane.bc, r->mpane.pc};
    const char *fallback[3] = {kWhite, kBlack, kGray};
    for (int k = PC_HC; k <= PC_PC; k++)
        snprintf(pane_colour[k], sizeof pane_colour[k], "%s",
                 stored[k] && *stored[k] && strlen(stored[k]) < 32 ? stored[k] : fallback[k]);
    bf_nmenu_panel.hc = pane_colour[PC_HC];
    bf_nmenu_panel.bc = pane_colour[PC_BC];
    bf_nmenu_panel.pc = pane_colour[PC_PC];
    preview_title.sc1 = preview_title.sc2 = bf_nmenu_nmenu_button.sc1;
    items_from(r->mpane.item);
    fl_nmenu_gamen = 1;
    return 0;
}

int mpane_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0 && value != fl_nmenu_panel_title)
        title_set(value);
    return 0;
}

/* Before a register: the new item array, so that a failure changes
   nothing of the record (999). */
int mpane_check(const PE_PANEL *p)
{
    (void)p;
    if (pending_items)
        pr_nmenu_item_free(pending_items);
    pending_items = record_items();
    return pending_items ? 0 : 999;
}

/*
 * mpane_store --
 *      Register of a pane, the fields checked and read: colours from the
 *      preview, the title, the new items (made by the check), and the
 *      items that opened this pane under its old label take the new one;
 *      then the record is written.  Results: 0 or 999.
 */
int mpane_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    (void)p;
    ST_FIL_MPANE *r = (ST_FIL_MPANE *)rec;
    Ktmitem *items = pending_items;
    pending_items = NULL;
    char *titl = NULL;
    if (!items || (fl_nmenu_panel_title && pr_strcpy_malloc(&titl, r->titl) != 0)) {
        if (items)
            pr_nmenu_item_free(items);
        return 999;
    }
    Ktmpane *o = &r->mpane;
    pr_nmenu_item_free(o->item);
    pr_free(o->titl, kTagRec);
    /* the colours the preview shows, in the record's own fields */
    snprintf(r->pc, sizeof r->pc, "%s", preview_rect.c1);
    snprintf(r->hc, sizeof r->hc, "%s", preview_title.hc1);
    snprintf(r->bc, sizeof r->bc, "%s", preview_title.hc2);
    o->pc = r->pc;
    o->hc = r->hc;
    o->bc = r->bc;
    o->w = bf_nmenu_panel.w;
    o->h = bf_nmenu_panel.h;
    o->font = bf_nmenu_panel.font;
    o->titl = titl;
    o->item = items;
    r->count = pr_mitem_cnt_get(items);
    const char *old = bf_nmenu_panel_label.str;
    if (!fl_default && old[0] && strcmp(old, r->hed.label) != 0)
        for (Ktmitem *it = items; it->type != 0; it++)
            if (it->pane && strcmp((char *)it->pane, old) == 0)
                snprintf((char *)it->pane, 513, "%s", r->hed.label);
    bf_nmenu_panel.titl = o->titl;
    bf_nmenu_panel.item = o->item;
    return pr_mpane_write(fp, o, r->hed.label) == 0 ? 0 : 999;
}

int mpane_write(FILE *fp, void *obj, char *label)
{
    (void)fp;
    (void)obj;
    (void)label;
    return 999;  /* the store hook writes the pane */
}

/* "項目設定": a press ends key entry, the release opens the item editor. */
int items_cb(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    if (type == 4) {
        pr_keyin_chg(pe_mpane_panel.built->button_list, button);
        return 0;
    }
    return pr_mpane_item_button_on(c, button, type, mask, x, y);
}

/* "メニュー色設定": a press ends key entry, the release opens colour
   editing. */
int colour_cb(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    if (type == 4) {
        pr_keyin_chg(pe_mpane_panel.built->button_list, button);
        return 0;
    }
    return pr_nmenu_color_button_on(c, button, type, mask, x, y);
}

int mpane_ready(const PE_PANEL *p)
{
    p->built->buttons[MP_COLOUR].subon = colour_cb;
    p->built->buttons[MP_ITEMS].subon = items_cb;
    return 0;
}

/* The list's callback and scroll bar. */
int list_cb(Ktcore *c, Ktlist *list, int row, XID id, int kind)
{
    return pr_mpane_list_on(c, list, row, (int)id, kind);
}

int sbar_cb(Ktcore *c, int bp, Ktsbar *bar) { return pr_mpane_sbar_on(c, bp, bar); }

/* ---------------------------------------------------------------- */
/* Colour editing of the pane and of the selected item               */
/* ---------------------------------------------------------------- */

/* The first two targets of the pane screen are named after what they
   colour: the title's highlights, or without a title the cursor's. */
char target_light[32], target_dark[32];
char kItemWord[] = "Item", kItemLines[] = "Item\n\nItem\n\nItem\n\nItem\n\nItem";

/* Variants by screen: 1 the pane, 2 the selected item. */
const ST_COLOR_INF mpane_colours[] = {
    {1, 3, {target_light, target_dark, kNmPanelCol}, {PC_HC, PC_BC, PC_PC},
     {{250, 139, 120}, {250, 176, 120}, {250, 216, 120}}},
    {2, 1, {kMpItemCol}, {PC_ITEM}, {{250, 219, 120}}},
    {0, 0, {NULL}, {0}},
};

/* The overlays' previews: a white-on-blue heading, the pane rectangle,
   its title button (the cursor's bevel without a title on the pane
   screen) and item texts. */
Kttext c_heading[2];
Ktrect c_rect[2];
Ktbutn c_title[2];
Kttext c_items[2];
Ktobj *c_lists[2][5];

Ktobj **mpane_colour_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    if (v < 0 || v > 1)
        return NULL;
    char *heading = v == 0 ? kMpColPanel : kMpColItem;
    c_heading[v] = {{KOTEXT, 0, 1}, 1, 20, 70, (int)strlen(heading), 1, kWhite, kBlue, 0, heading};
    c_rect[v] = {{KORECT, 0, 1}, 3, 68, 168, 154, v == 0 ? 194 : 100, 1, work[PC_PC], kWhite, kBlack};
    c_title[v] = {{KOBUTN, 0, 1}, 0, 70, 170, 150, 30, 5, 0, kTitleWord, work[PC_PC], work[PC_PC],
                  work[PC_HC], work[PC_BC], kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
    if (v == 0)
        c_items[v] = {{KOTEXT, 0, 1}, 0, 131, 211, 4, 9, kBlack, work[PC_PC], 0, kItemLines};
    else
        c_items[v] = {{KOTEXT, 0, 1}, 0, 129, 222, 4, 1, work[PC_ITEM], work[PC_PC], 0, kItemWord};
    Ktobj *l[] = {&c_heading[v].hed, &c_rect[v].hed, &c_title[v].hed, &c_items[v].hed, NULL};
    memcpy(c_lists[v], l, sizeof l);
    return c_lists[v];
}

int mpane_colour_variant(const PE_PANEL *p)
{
    (void)p;
    return fl_nmenu_gamen;
}

/*
 * mpane_colour_set --
 *      The end of colour editing hands each slot's colour over: the
 *      pane's three to the preview (and the image), the item's to the
 *      selected item on the item screen.  The editor's screen change
 *      stays open: the one colour editing opened is kept, so its end
 *      leaves the count at one and designmain hears no 28.  Results: 0,
 *      or 999 for a text no record field could hold.
 */
int mpane_colour_set(const PE_PANEL *p, int slot, const char *text)
{
    (void)p;
    int r = 0;
    if (!text || strlen(text) >= sizeof pane_colour[0])
        r = 999;
    else if (slot != PC_ITEM)
        snprintf(pane_colour[slot], sizeof pane_colour[slot], "%s", text);
    else if (fl_nmenu_gamen == 2) {
        snprintf(pane_colour[slot], sizeof pane_colour[slot], "%s", text);
        pr_nmenu_item_color_set();
    }
    if (slot == PC_COUNT - 1 && fl_nmenu_gamen >= 1)
        fl_change++;
    return r;
}

/* Shows a pane while the screen change is open (the engine's show keeps
   its hands off objects during screen changes). */
int show_pane(const char *label)
{
    int saved = fl_change;
    fl_change = 0;
    int r = pe_inf_disp(&pe_mpane_panel, (char *)label);
    fl_change = saved;
    return r;
}

/* Register the shown pane into its file.  Results as pr_mpane_reentry,
   999 when the file could not be written. */
int register_shown(char *path)
{
    char tmp[BRVX_PATH_MAX] = "";
    char label[256];
    snprintf(label, sizeof label, "%s", bf_nmenu_panel_label.str);
    if (fl_default)
        pe_default_path(path);
    else if (identifier(label))
        pr_file_name_get(path, label, main_wid);
    if (!path[0])
        return 999;
    FILE *fp = NULL;
    if (pr_obj_file_open(path, &fp, tmp) != 0 || !fp)
        return 999;
    int r = pr_mpane_reentry(label, fp, path);
    if (pr_obj_file_close(fp, tmp, path, r) != 0 && r == 0)
        r = 999;
    if (r != 0 || fl_default)
        return r;
    /* the canvas editor hears of the rename before the record's 13, then
       of every record that referred to the old label */
    if (renamed_from[0]) {
        char msg[260];
        snprintf(msg, sizeof msg, "%s %s", renamed_from, renamed_to);
        pe_send_slot(BM_SLOT_CE, BM_PANE_RENAME, msg, (int)strlen(msg) + 1);
    }
    pe_send_slot(BM_SLOT_CE, BM_RECORD_CHANGED, path, (int)strlen(path) + 1);
    if (renamed_from[0])
        pr_mpane_new_label_set(renamed_from, renamed_to);
    return 0;
}

}  // namespace

Ktlist tb_nmenu_panel_list1 = {{KOLIST, 0, 1}, 0, 500, 94, 260, 18, PE_LABEL_ROWS, 0, 0, 0, 0, 0,
                               0, NULL, 0, list_items, 0, kGray, kWhite, kBlack, kGray, kBlack,
                               kBlack, kGray, 0, list_cb, NULL, NULL};
Ktsbar tb_nmenu_panel_sbar1 = {{KOSBAR, 0, 1}, 0, 764, 94, 20, 274, 100, kGray, kGray, kWhite,
                               kDark, sbar_cb, 0, NULL};
Ktbutn tb_mpane_back = {{KOBUTN, 0, 1}, 0, 730, 20, 50, 20, 2, 0, kMpBack, kLight, kLight, kWhite,
                        kBlack, kBlack, kBlack, 0, back_cb, NULL, 0, NULL, NULL};
Ktbutn tb_mpane_delete = {{KOBUTN, 0, 1}, 0, 630, 40, 50, 20, 2, 0, kMpDelete, kLight, kLight,
                          kWhite, kBlack, kBlack, kBlack, 0, delete_cb, NULL, 0, NULL, NULL};
Ktbutn tb_mpane_cancel = {{KOBUTN, 0, 1}, 0, 680, 40, 50, 20, 2, 0, kMpCancel, kLight, kLight,
                          kWhite, kBlack, kBlack, kBlack, 0, cancel_cb, NULL, 0, NULL, NULL};
Ktbutn tb_mpane_register = {{KOBUTN, 0, 1}, 0, 730, 40, 50, 20, 2, 0, kMpRegister, kLight, kLight,
                            kWhite, kBlack, kBlack, kBlack, 0, register_cb, NULL, 0, NULL, NULL};
Ktbutn tb_mpane_new = {{KOBUTN, 0, 1}, 0, 20, 20, 150, 20, 2, 0, kMpNew, kLight, kLight, kWhite,
                       kBlack, kBlack, kBlack, 0, new_cb, NULL, 0, NULL, NULL};

PE_PANEL pe_mpane_panel = {49, "mpane", mpane_rows, MP_ROWS, mpane_menus, 2, mpane_colours,
                           (int)sizeof(PE_MPANE_WORK), (int)offsetof(ST_FIL_MPANE, mpane), 0,
                           PC_COUNT, &bf_nmenu_panel_work, NULL, mpane_write, mpane_show, NULL,
                           mpane_choice, mpane_check, NULL, mpane_store, mpane_ready, NULL,
                           mpane_colour_variant, mpane_colour_preview, pane_master,
                           mpane_colour_set};

/* ------------------------------------------------------------------ */
/* Item tables                                                         */
/* ------------------------------------------------------------------ */

int pr_mitem_cnt_get(Ktmitem *table)
{
    int n = 0;
    while (table && table[n].type != 0)
        n++;
    return n;
}

/*
 * pr_mitem_malloc --
 *      A new buffered item table of count + 1 zero items whose texts
 *      point into one block of buffers (the old table is freed first).
 *      Results: 0 (also no table for a count of 0 or less), -1 or -2 when
 *      memory ran out (no table).
 */
int pr_mitem_malloc(Ktmitem **table, NMENU_ITEM_DATA **buffers, int count)
{
    pr_mitem_free(table, buffers);
    if (count <= 0)
        return 0;
    char *p = NULL;
    if (pr_malloc(&p, (count + 1) * (int)sizeof(Ktmitem), kTagItem) != 0 || !p)
        return -1;
    char *d = NULL;
    if (pr_malloc(&d, (count + 1) * (int)sizeof(NMENU_ITEM_DATA), kTagItem) != 0 || !d) {
        pr_free(p, kTagItem);
        return -2;
    }
    *table = (Ktmitem *)p;
    *buffers = (NMENU_ITEM_DATA *)d;
    for (int i = 0; i <= count; i++) {
        (*table)[i].sym = (*buffers)[i].sym;
        (*table)[i].pane = (*buffers)[i].pane;
        (*table)[i].id = (XID)(uintptr_t)(*buffers)[i].id;
    }
    return 0;
}

int pr_mitem_free(Ktmitem **table, NMENU_ITEM_DATA **buffers)
{
    if (!table || !*table)
        return 0;
    if (buffers && *buffers) {
        pr_free((char *)*buffers, kTagItem);
        *buffers = NULL;
    }
    pr_free((char *)*table, kTagItem);
    *table = NULL;
    return 0;
}

/* One item into a buffered entry: type, colour (the pointer), state,
   text, id and sub-pane label (cut to the buffers). */
int pr_nmenu_item_copy(Ktmitem *to, Ktmitem *from)
{
    to->type = from->type;
    to->sc = from->sc;
    to->flg = from->flg;
    pe_cut_text(to->sym, from->sym ? from->sym : "", 512);
    pe_cut_text((char *)(uintptr_t)to->id, from->id ? (char *)(uintptr_t)from->id : "", 160);
    if (to->pane)
        pe_cut_text((char *)to->pane, from->pane ? (char *)from->pane : "", 512);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Pane list                                                           */
/* ------------------------------------------------------------------ */

int pr_mpane_label_cnt(void)
{
    int n = 0;
    each_pane([&](ST_FIL_MPANE *, int) {
        n++;
        return true;
    });
    return n;
}

int pr_mpane_buff_clear(void)
{
    tb_nmenu_panel_sbar1.bp = 0;
    bf_nmenu_panel_label.top = 0;
    bf_nmenu_panel_label.id = -1;
    bf_nmenu_panel_label.cnt = pr_mpane_label_cnt();
    bf_nmenu_panel_label.str[0] = '\0';
    return 0;
}

/*
 * pr_mpane_list_set --
 *      Fill the rows of the pane list (list id 0) or of the selection
 *      list (id 1) from the row top on: at most fifteen live panes, then
 *      the end of the items.  The selection list's first row, when it is
 *      not scrolled away, is the new-pane row (red, item id -1).
 *      Results: rows.
 */
int pr_mpane_list_set(Ktlist *list, int top)
{
    bool select = list->id == 1;
    char (*texts)[128] = select ? select_rows : list_rows;
    Ktlitem *items = list->item;
    bf_nmenu_panel_label.cnt = pr_mpane_label_cnt();
    int rows = 0, skip = top;
    if (select && top == 0) {
        Ktlitem *it = &items[rows++];
        it->sym = kMlNewRow;
        it->fc = it->sfc = kRed;
        it->bc = it->sbc = kLight;
        it->sel = 0;
        it->id = (XID)-1;
    } else if (select) {
        skip = top - 1;
    }
    each_pane([&](ST_FIL_MPANE *r, int n) {
        if (n < skip)
            return true;
        if (rows >= PE_LABEL_ROWS)
            return false;
        pe_cut_text(texts[rows], r->hed.label, sizeof texts[rows] - 1);
        Ktlitem *it = &items[rows];
        it->sym = texts[rows];
        it->fc = it->sfc = kBlack;
        it->bc = it->sbc = kGray;
        it->sel = 0;
        it->id = (XID)rows;
        rows++;
        return rows < PE_LABEL_ROWS;
    });
    items[rows].sym = NULL;
    list->stl = 0;
    return rows;
}

/* Rows black on grey, the selected pane's row reversed; the selected
   pane's label becomes the property panel's current label. */
int pr_mpane_list_color_set(void)
{
    NMENU_SELECT_LABEL *s = &bf_nmenu_panel_label;
    for (int i = 0; list_items[i].sym; i++) {
        Ktlitem *it = &list_items[i];
        bool sel = s->id >= 0 && s->id - s->top == i;
        it->fc = sel ? kGray : kBlack;
        it->bc = sel ? kBlack : kGray;
        if (sel) {
            ST_FIL_MPANE *r = pane_at(s->id);
            if (r) {
                snprintf(s->str, sizeof s->str, "%s", r->hed.label);
                snprintf(bf_label.str, sizeof bf_label.str, "%s", r->hed.label);
            }
        }
    }
    return 0;
}

/* The thumb: 100 %, or for more than fifteen rows (the selection list
   counts its new-pane row) the integer part of 100 / (rows / 15). */
int pr_mpane_sbar_length_set(Ktsbar *bar)
{
    int rows = pr_mpane_label_cnt() + (bar == &tb_nmenu_panel_sbar1 ? 0 : 1);
    int len = rows > PE_LABEL_ROWS ? (int)(100.0 / ((double)rows / PE_LABEL_ROWS)) : 100;
    bar->bl = len;
    return len;
}

/* A scroll bar moved: the pane list scrolls on the pane screen, the
   selection list on the others. */
int pr_mpane_sbar_on(Ktcore *c, int position, Ktsbar *bar)
{
    (void)bar;
    bool panes = fl_nmenu_gamen == 1;
    int rows = pr_mpane_label_cnt() + (panes ? 0 : 1);
    int top = position * rows / 100;
    if (top > rows - PE_LABEL_ROWS)
        top = rows - PE_LABEL_ROWS;
    if (top < 0)
        top = 0;
    int *first = panes ? &bf_nmenu_panel_label.top : &tb_nmenu_panel_list_top2;
    if (top == *first)
        return 0;
    *first = top;
    if (panes) {
        pr_mpane_list_set(&tb_nmenu_panel_list1, top);
        pr_mpane_list_color_set();
        list_redraw();
    } else {
        pr_mpane_list_set(&tb_nmenu_panel_list2, top);
        if (c && tb_nmenu_panel_list2.hed.id)
            TKdisplay(c, 0, &tb_nmenu_panel_list2);
    }
    return 0;
}

/*
 * pr_mpane_list_on --
 *      A press on a row of the pane list, or a drag over one: that pane
 *      becomes the selection and is shown.  Results: 0.
 */
int pr_mpane_list_on(Ktcore *c, Ktlist *list, int row, int item_id, int event)
{
    if (list && list->id == 1)
        return pe_mpane_select_pick(c, row, item_id, event);
    if (event != 4 && event != 0)
        return 0;
    NMENU_SELECT_LABEL *s = &bf_nmenu_panel_label;
    ST_FIL_MPANE *r = pane_at(row + s->top);
    if (!r || row + s->top == s->id)
        return 0;
    pr_keyin_off();
    s->id = row + s->top;
    pr_mpane_list_color_set();
    list_redraw();
    snprintf(s->str, sizeof s->str, "%s", r->hed.label);
    if (!data_entered)
        data_objects(true);
    show_pane(s->str);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Opening and leaving                                                 */
/* ------------------------------------------------------------------ */

/*
 * pr_nmenu_menu_make_button_on --
 *      "メニュー編集", on release: the pane editor takes the property
 *      panel's place, on the pane the new menu names.  designmain is told
 *      29.  Results: 0.
 */
int pr_nmenu_menu_make_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || open_now() || fl_change > 0 || fl_edit_mode != KONMENU)
        return 0;
    if (button) {
        button->flg = 0;
        redraw(button);
    }
    pr_keyin_off();
    snprintf(label_back, sizeof label_back, "%s", bf_label.str);
    label_id_back = bf_label.id;
    edit_mode_back = fl_edit_mode;
    def_back = def;
    fl_edit_mode = 49;
    def.type = 49;
    def.mode = 0;
    fl_nmenu_panel_title = 0;
    fl_nmenu_gamen = 1;
    if (c) {
        TKdeleteAll(c);
        TKentry(c, 0, &cover);
        for (Ktbutn *b : control_buttons)
            if (b && (!fl_default || (b != &tb_mpane_delete && b != &tb_mpane_new)))
                TKentry(c, 0, b);
    }
    data_entered = 0;
    pe_mpane_panel.built->kind[MP_TITLE] = -1;
    if (fl_default) {
        data_objects(true);
        show_pane("");
    } else {
        NMENU_SELECT_LABEL *s = &bf_nmenu_panel_label;
        pr_mpane_buff_clear();
        int pos = tb_nmenu_pane_label[0] ? pane_position(tb_nmenu_pane_label) : -1;
        s->id = pos;
        s->top = pos - (PE_LABEL_ROWS - 1) > 0 ? pos - (PE_LABEL_ROWS - 1) : 0;
        s->cnt = pr_mpane_label_cnt();
        snprintf(s->str, sizeof s->str, "%s", pos >= 0 ? tb_nmenu_pane_label : "");
        tb_nmenu_panel_sbar1.bp = s->cnt > 0 ? s->top * 100 / s->cnt : 0;
        bf_label.str[0] = '\0';
        pr_mpane_list_set(&tb_nmenu_panel_list1, s->top);
        pr_mpane_list_color_set();
        pr_mpane_sbar_length_set(&tb_nmenu_panel_sbar1);
        list_objects();
        if (pos >= 0) {
            data_objects(true);
            show_pane(s->str);
        }
    }
    fl_change = 1;
    pr_keyin_off();
    if (c)
        TKdisplay(c, 2, NULL);
    pe_send_slot_main(BM_SUB_OPENED);
    return 0;
}

/*
 * pr_nmenu_color_button_on --
 *      The colour button of the new-menu family, on release.  On the
 *      pane and item screens the editor's screen change is closed
 *      (designmain 28) for the one colour editing opens, which stays for
 *      the editor when editing ends; the pane screen's first two targets
 *      and its sample button follow the title (its highlights, or the
 *      cursor's without one), the item screen's preview shows the
 *      selected item's colour over the pane.  Results: 0.
 */
int pr_nmenu_color_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || fl_color)
        return 0;
    if (button && button->flg) {
        button->flg = 0;
        redraw(button);
    }
    pr_keyin_off();
    if (fl_nmenu_gamen == 0)
        return pr_color_start(c, button, type);
    bool titled = fl_nmenu_panel_title != 0;
    snprintf(target_light, sizeof target_light, "%s", titled ? kNmHiLight : kMpCurLight);
    snprintf(target_dark, sizeof target_dark, "%s", titled ? kNmHiDark : kMpCurDark);
    char *title_text = bf_nmenu_nmenu_button.sc1 ? bf_nmenu_nmenu_button.sc1 : kBlack;
    c_title[0].sym = titled ? kTitleWord : kItemWord;
    c_title[0].wh = titled ? 5 : 1;
    c_title[0].sc1 = c_title[0].sc2 = titled ? title_text : kBlack;
    c_title[1].sc1 = c_title[1].sc2 = title_text;
    if (titled)
        c_title[1].hed.flag |= 1;
    else
        c_title[1].hed.flag &= ~1L;
    c_rect[1].y = titled ? 168 : 178;
    const char *item = fl_nmenu_gamen == 2 && bf_nmenu_item && bf_nmenu_item->sc
                           ? bf_nmenu_item->sc
                           : kBlack;
    snprintf(pane_colour[PC_ITEM], sizeof pane_colour[PC_ITEM], "%s", item);
    pr_window_mask_reset(c);
    fl_change = 0;
    pe_send_slot_main(BM_SUB_CLOSED);
    pr_color_start(c, button, 5);
    if (!fl_color && fl_change == 0) {
        /* colour editing did not start: the editor's screen change again */
        fl_change = 1;
        pe_send_slot_main(BM_SUB_OPENED);
    }
    return 0;
}

const char *pe_mpane_item_colour(void) { return pane_colour[PC_ITEM]; }

/* The pane editor's objects on the property panel again. */
void pe_mpane_reenter(Ktcore *c)
{
    pr_keyin_off();
    if (c) {
        TKdeleteAll(c);
        TKentry(c, 0, &cover);
        for (Ktbutn *b : control_buttons)
            if (b && (!fl_default || (b != &tb_mpane_delete && b != &tb_mpane_new)))
                TKentry(c, 0, b);
    }
    if (!fl_default) {
        pr_mpane_list_set(&tb_nmenu_panel_list1, bf_nmenu_panel_label.top);
        pr_mpane_list_color_set();
        pr_mpane_sbar_length_set(&tb_nmenu_panel_sbar1);
        int cnt = pr_mpane_label_cnt();
        tb_nmenu_panel_sbar1.bp = cnt > 0 ? bf_nmenu_panel_label.top * 100 / cnt : 0;
        list_objects();
    }
    if (data_entered) {
        data_entered = 0;
        data_objects(true);
    }
    if (c)
        TKdisplay(c, 2, NULL);
}

/*
 * pr_mpane_back_button_on --
 *      "戻る", on release: register the shown pane (a refused register
 *      keeps the editor), then the new-menu panel comes back.  Called
 *      without a button when propedit hides: nothing is registered.
 *      Results: 0.
 */
int pr_mpane_back_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if ((button && type != 5) || !open_now())
        return 0;
    if (button) {
        pr_keyin_off();
        if (fl_default || (bf_nmenu_panel_label.id >= 0 && bf_nmenu_panel_label.str[0])) {
            char path[BRVX_PATH_MAX] = "";
            int r = register_shown(path);
            if (r != 0)
                return 0;
            if (fl_default)
                pe_send_slot(BM_SLOT_CE, BM_DEF_RECORD, path, (int)strlen(path) + 1);
        }
    }
    pr_keyin_off();
    data_objects(false);
    title_set(0);
    pr_mitem_free(&tb_nmenu_item, &tb_nmenu_item2);
    tb_nmenu_item_cnt = 0;
    fl_change = 0;
    fl_nmenu_gamen = 0;
    fl_edit_mode = edit_mode_back;
    def = def_back;
    snprintf(bf_label.str, sizeof bf_label.str, "%s", label_back);
    bf_label.id = label_id_back;
    pe_send_slot_main(BM_SUB_CLOSED);
    pe_nmenu_reenter(c);
    return 0;
}

/*
 * pr_mpane_entry_button_on --
 *      "登録", on release: register the shown pane, redraw the list and
 *      show the pane again under its (new) label.  Results: 0, -1 with
 *      nothing to register, -2 with no pane selected.
 */
int pr_mpane_entry_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !open_now())
        return 0;
    pr_keyin_off();
    NMENU_SELECT_LABEL *s = &bf_nmenu_panel_label;
    if (!fl_default && pr_mpane_label_cnt() == 0) {
        if (button)
            pr_err_message(c, NULL, kMsgNoChange);
        return -1;
    }
    if (!fl_default && (s->id < 0 || !s->str[0])) {
        if (button)
            pr_err_message(c, NULL, kMsgNoSelect);
        return -2;
    }
    char path[BRVX_PATH_MAX] = "";
    if (register_shown(path) != 0)
        return 0;
    if (fl_default) {
        pe_send_slot(BM_SLOT_CE, BM_DEF_RECORD, path, (int)strlen(path) + 1);
        show_pane("");
        return 0;
    }
    pr_mpane_list_set(&tb_nmenu_panel_list1, s->top);
    pr_mpane_list_color_set();
    list_redraw();
    show_pane(s->str);
    return 0;
}

/*
 * pr_mpane_reentry --
 *      Register the shown pane under label into fp, whose file is path.
 *      A changed label is left in renamed_from / renamed_to for the
 *      messages that follow a complete write.  Results: 0, the failing
 *      check's result, or 999 when no pane has the label or the record
 *      could not be built or written.
 */
int pr_mpane_reentry(char *label, FILE *fp, char *path)
{
    (void)path;
    char old[128];
    snprintf(old, sizeof old, "%s", label);
    renamed_from[0] = renamed_to[0] = '\0';
    int r = pe_reentry(&pe_mpane_panel, label, fp);
    if (pending_items) {
        pr_nmenu_item_free(pending_items);
        pending_items = NULL;
    }
    if (r != 0)
        return r;
    ST_FIL *rec = NULL;
    pr_obj_search(49, bf_label_name, &rec);
    const char *now = rec ? rec->label : old;
    if (fl_default) {
        pr_default_label_set(49, 0);
        snprintf(tb_object_name[49].name, sizeof tb_object_name[49].name, "%s", now);
        return 0;
    }
    if (strcmp(old, now) != 0) {
        snprintf(renamed_from, sizeof renamed_from, "%s", old);
        snprintf(renamed_to, sizeof renamed_to, "%s", now);
    }
    snprintf(bf_nmenu_panel_label.str, sizeof bf_nmenu_panel_label.str, "%s", now);
    snprintf(bf_label.str, sizeof bf_label.str, "%s", now);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Creating, cancelling, deleting                                      */
/* ------------------------------------------------------------------ */

int pe_mpane_label_usable(const char *label)
{
    if (!label || !label[0] || !identifier(label) || strlen(label) > 119 ||
        pr_label_search((char *)label, NULL) == 0)
        return -1;
    return 0;
}

/*
 * pr_mpane_new_make --
 *      A new pane under label: a copy of the default pane (the stored
 *      one, else the library's), queued, its name registered, its record
 *      written and sent to the canvas editor.  Results: 0, -1 when memory
 *      ran out (BEL), or 999 when its file could not be written.
 */
int pr_mpane_new_make(char *label)
{
    char *p = NULL;
    if (pr_malloc(&p, (int)sizeof(ST_FIL_MPANE), kTagRec) != 0 || !p) {
        fputc('\a', stderr);
        return -1;
    }
    ST_FIL_MPANE *r = (ST_FIL_MPANE *)p;
    ST_FIL_MPANE *d = (ST_FIL_MPANE *)pe_default_record(49, 0);
    Ktmpane tmpl = d ? d->mpane : tb_mpane_def;
    pr_mpane_filget(r, &tmpl, label);
    r->hed.flag = 1;
    r->count = pr_mitem_cnt_get(r->mpane.item);
    if (pr_enq(-1, &tb_obj_head[49], p) != 0) {
        pr_fil_free(&r->hed, 0);
        fputc('\a', stderr);
        return -1;
    }
    pr_name_entry(49, r->hed.label);
    snprintf(bf_nmenu_panel_label.str, sizeof bf_nmenu_panel_label.str, "%s", r->hed.label);
    return pane_record_write(r);
}

/*
 * pr_mpane_new_button_on --
 *      "新規", on release: a pane under a label asked of the canvas
 *      editor, selected and shown.  An answer that is stale, empty, not
 *      an identifier or a live label creates nothing.  Results: 0.
 */
int pr_mpane_new_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || fl_nmenu_gamen != 1 || fl_default)
        return 0;
    pr_keyin_off();
    char *label = pr_label_create(49);
    if (pe_mpane_label_usable(label) != 0) {
        pr_err_message(c, NULL, kMsgLabel);
        return 0;
    }
    char name[128];
    snprintf(name, sizeof name, "%s", label);
    if (pr_mpane_new_make(name) != 0)
        return 0;
    NMENU_SELECT_LABEL *s = &bf_nmenu_panel_label;
    s->cnt = pr_mpane_label_cnt();
    s->top = s->cnt - PE_LABEL_ROWS > 0 ? s->cnt - PE_LABEL_ROWS : 0;
    if (s->top > 0)
        tb_nmenu_panel_sbar1.bp = 100;
    s->id = s->cnt - 1;
    snprintf(s->str, sizeof s->str, "%s", name);
    pr_mpane_list_set(&tb_nmenu_panel_list1, s->top);
    pr_mpane_list_color_set();
    pr_mpane_sbar_length_set(&tb_nmenu_panel_sbar1);
    list_redraw();
    pr_keyin_off();
    if (!data_entered)
        data_objects(true);
    show_pane(name);
    if (c)
        TKdisplay(c, 2, NULL);
    return 0;
}

/* "取消", on release: the shown pane again as it is stored. */
int pr_mpane_cansel_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !open_now())
        return 0;
    if (fl_default) {
        pr_keyin_off();
        return show_pane("");
    }
    if (pr_mpane_label_cnt() == 0)
        return pr_err_message(c, NULL, kMsgNoCancel);
    if (bf_nmenu_panel_label.id < 0 || !bf_nmenu_panel_label.str[0])
        return pr_err_message(c, NULL, kMsgNoSelect);
    pr_keyin_off();
    show_pane(bf_nmenu_panel_label.str);
    if (c)
        TKdisplay(c, 2, NULL);
    return 0;
}

/*
 * pr_mpane_obj_delete --
 *      Take the pane of label out of the store and clear every reference
 *      to it (the referring records rewritten, each with 13).  Results: 0.
 */
int pr_mpane_obj_delete(char *label)
{
    char name[128];
    snprintf(name, sizeof name, "%s", label);
    for (ST_Q_RECORD *q = tb_obj_head[49].top; q; q = q->next) {
        ST_FIL *r = (ST_FIL *)q->dat;
        if (r && strcmp(r->label, name) == 0) {
            tb_obj_head[49].look = q;
            char *d = NULL;
            pr_deq(&tb_obj_head[49], &d);
            pr_label_delete(name);
            pr_fil_free(r, 0);
            break;
        }
    }
    return pr_mpane_new_label_set(name, (char *)"");
}

/* "削除", on release. */
int pr_mpane_del_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || fl_nmenu_gamen != 1 || fl_default)
        return 0;
    pr_delobj_delete();
    pr_keyin_off();
    NMENU_SELECT_LABEL *s = &bf_nmenu_panel_label;
    if (pr_mpane_label_cnt() == 0)
        return pr_err_message(c, NULL, kMsgNoDelete);
    if (s->id < 0 || !s->str[0])
        return pr_err_message(c, NULL, kMsgNoSelect);
    char label[256];
    snprintf(label, sizeof label, "%s", s->str);
    pe_send_slot(BM_SLOT_CE, BM_DELETE, label, (int)strlen(label) + 1);
    pr_mpane_obj_delete(label);
    s->cnt = pr_mpane_label_cnt();
    if (s->id >= s->cnt)
        s->id = s->cnt - 1;
    if (s->cnt < s->top + PE_LABEL_ROWS && s->top > 0)
        s->top--;
    if (s->top > 0)
        tb_nmenu_panel_sbar1.bp = s->top * 100 / s->cnt;
    pr_mpane_list_set(&tb_nmenu_panel_list1, s->top);
    pr_mpane_list_color_set();
    pr_mpane_sbar_length_set(&tb_nmenu_panel_sbar1);
    list_redraw();
    if (s->cnt == 0) {
        s->str[0] = '\0';
        s->id = -1;
        bf_label.str[0] = '\0';
        data_objects(false);
        title_set(0);
    } else {
        ST_FIL_MPANE *r = pane_at(s->id);
        snprintf(s->str, sizeof s->str, "%s", r ? r->hed.label : "");
        show_pane(s->str);
    }
    if (c)
        TKdisplay(c, 2, NULL);
    return 0;
}

/*
 * pr_mpane_new_label_set --
 *      Every new menu and pane item that refers to the pane old refers to
 *      new instead (none when new is empty); each record changed is
 *      rewritten and the canvas editor receives 13 with its path.  A
 *      record whose label is not an identifier, or whose file cannot be
 *      written, keeps its file and nothing is sent for it.  Results: 0.
 */
int pr_mpane_new_label_set(char *old_label, char *new_label)
{
    char old[256], now[256];
    snprintf(old, sizeof old, "%s", old_label ? old_label : "");
    snprintf(now, sizeof now, "%s", new_label ? new_label : "");
    if (!old[0])
        return 0;
    for (ST_Q_RECORD *q = tb_obj_head[KONMENU].top; q; q = q->next) {
        ST_FIL_NMENU *r = (ST_FIL_NMENU *)q->dat;
        if (!r || r->hed.flag != 1 || !r->nmenu.pane || strcmp(r->pane, old) != 0)
            continue;
        snprintf(r->pane, sizeof r->pane, "%s", now);
        r->nmenu.pane = now[0] ? (Ktmpane *)r->pane : NULL;
        nmenu_record_write(r);
    }
    if (strcmp(tb_nmenu_pane_label, old) == 0)
        pe_nmenu_select_text(now);
    each_pane([&](ST_FIL_MPANE *r, int) {
        bool changed = false;
        for (Ktmitem *it = r->mpane.item; it && it->type != 0; it++) {
            if (!it->pane || strcmp((char *)it->pane, old) != 0)
                continue;
            char *p = NULL;
            if (now[0] && pr_strcpy_malloc(&p, now) != 0)
                continue;
            pr_free((char *)it->pane, kTagText);
            it->pane = p;
            changed = true;
        }
        if (changed)
            pane_record_write(r);
        return true;
    });
    return 0;
}

int pr_nmenu_inf_panel_disp(char *label) { return show_pane(label); }

int pr_nmenu_inf_panel_set(ST_FIL_MPANE *rec) { return mpane_show(&pe_mpane_panel, &rec->hed); }

/* Hiding propedit closes the pane selection list and the new-pane dialog
   and leaves the pane editor as "戻る" does, without registering. */
int pr_sub_panel_close(int edit_mode)
{
    if (edit_mode == KONMENU || edit_mode == 49) {
        pr_mpane_list_close(core);
        pr_mpane_dialog_cansel_button_on(core, NULL, 5, 256, 0, 0);
    }
    if (edit_mode == 49 && fl_nmenu_gamen == 2)
        pr_nmenu_item_kakutei_button_on(core, NULL, 5, 256, 0, 0);
    if (edit_mode == 49 && open_now())
        pr_mpane_back_button_on(core, NULL, 5, 256, 0, 0);
    return 0;
}
