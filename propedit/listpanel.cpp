/*
 * listpanel.cpp - the list panel and its item sub-panel.  The panel is a
 * descriptor for the panel engine with hooks for the three mode toggles
 * and the preview that follows them, the display-type menu and the
 * register that rebuilds the item array; the sub-panel puts the items'
 * texts and ids on the 15-row list editor (working, committed and
 * snapshot tables of 512 items), with the count field and its "ITEM"/"0"
 * adjustment, the id check and its cancel and confirm buttons.
 */
#include "dpanels.h"
#include "panelkit.h"

#include <cstdlib>
#include <cstring>

Ktlist bf_list;
ST_DEFINE tb_list_mode_str[] = {{kdRuled, 1}, {kdFramed, 2}, {kdListScroll, 4}, {NULL, 0}};
ST_DEFINE tb_list_item_type_str[] = {{kdNoShow, 0}, {kdReverseShow, 1}, {kFill, 2}, {NULL, 0}};
ST_DEFINE tb_list_item_posi_str[] = {{kdRightJ, 2}, {kdCentre, 0}, {kdLeftJ, 1}, {NULL, 0}};
char bf_item_sym[PE_LIST_SLOTS][200], bf_item_id[PE_LIST_SLOTS][200];
char bf_item_sym_bak[PE_LIST_SLOTS][200], bf_item_id_bak[PE_LIST_SLOTS][200];
char bf_item_sym_bak2[PE_LIST_SLOTS][200], bf_item_id_bak2[PE_LIST_SLOTS][200];
int now_list_item_cnt, tb_list_item_cnt, before_list_item_cnt, tb_list_item_suu;
char tb_list_item_suu_in_dat[16];
PE_LIST tb_list_item_list;
int pe_list_item_open;

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192",
     kLight[] = "#168168168";
char kItem[] = "ITEM", kZero[] = "0";
char kTag[] = "List Item";

enum { L_MODE, L_X, L_Y, L_W, L_H, L_HL, L_WH, L_TH, L_COLOUR, L_ITEMS, L_TITLE, L_TFONT,
       L_IFONT, L_DS, L_POSI, L_STL, L_ID, L_CALL, L_LABEL };

const PE_ROW list_rows[] = {
    PE_BTN(kdModeLabel, 20, 30, 150),
    PE_INT(kPosX, 20, 60, 75, 245, 61, PE_CHK_INT, 1, Ktlist, x),
    PE_INT(kPosY, 95, 60, 75, 285, 61, PE_CHK_INT, 1, Ktlist, y),
    PE_INT(kdItemW, 20, 80, 75, 323, 180, PE_CHK_MIN1, 1, Ktlist, w),
    PE_INT(kdItemH, 95, 80, 75, 182, 85, PE_CHK_MIN1, 1, Ktlist, h),
    PE_INT(kdShownItems, 20, 100, 75, 205, 131, PE_CHK_MIN1, 1, Ktlist, hl),
    {kFrameWidth, 95, 100, 75, PE_F_KEYIN, 398, 60, 3, 0, PE_CHK_MIN0, 0,
     (int)offsetof(Ktlist, wh), -1},
    {kdTitleH, 20, 120, 150, PE_F_KEYIN, 458, 113, 4, 0, PE_CHK_MIN0, 0,
     (int)offsetof(Ktlist, th), -1},
    {kColourSet, 20, 150, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_BTN(kdItemDef, 20, 180, 150),
    PE_DTXT(kdTitleChars, 210, 200, 210, 255, -1, PE_CHK_ANY, ST_FIL_LIST, title, Ktlist, title,
            230, 8),
    PE_CHO(kTitleFont, 230, 232, 0, 0),
    PE_CHO(kItemFont, 250, 252, 1, 0),
    PE_CHO(kdSelType, 270, 272, 2, 0),
    PE_CHO(kdItemPosi, 290, 292, 3, 0),
    {kdFirstItem, 20, 310, 150, PE_F_KEYIN, 220, 312, 9, 0, PE_CHK_MIN0, 0,
     (int)offsetof(Ktlist, stl), -1},
    PE_TXT(kdListId, 330, 220, 332, 32, -1, PE_CHK_ANY, ST_FIL_LIST, id, Ktlist, id),
    PE_TXT(kCallName, 350, 220, 352, 32, 5, PE_CHK_CALL, ST_FIL_LIST, call, Ktlist, sub),
    PE_LBL66(370, 220, 372),
};

const PE_MENU list_menus[] = {
    {tb_text_font_menu_str, (int)offsetof(Ktlist, tfont), 20, 230, 380, 20, tb_font_menu_str},
    {tb_text_font_menu_str, (int)offsetof(Ktlist, ifont), 20, 250, 380, 20, tb_font_menu_str},
    {tb_list_item_type_str, (int)offsetof(Ktlist, ds), 20, 270, 380, 20},
    {tb_list_item_posi_str, (int)offsetof(Ktlist, posi), 20, 290, 380, 20},
};

int mode_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int mode_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

/*
 * The colours of the list, in the slots of colour editing: scroll bar,
 * light and dark edges, rules, title text and background, item text and
 * background, selected item text and background.  The preview draws with
 * these buffers; the body's fill (the list's own background) has one of
 * its own, which the item background's target sets as well.
 */
enum { C_PC, C_HC, C_SC, C_KC, C_TC, C_TBC, C_FC, C_BC, C_SFC, C_SBC, C_SLOTS };
const char *const colour_default[C_SLOTS] = {kGray,  kWhite, kBlack, kBlack, kBlack,
                                             kGray,  kBlack, kWhite, kWhite, kBlack};
char colour[C_SLOTS][32] = {"#192192192", "#255255255", "#000000000", "#000000000",
                            "#000000000", "#192192192", "#000000000", "#255255255",
                            "#255255255", "#000000000"};
char body_colour[32] = "#255255255";
char *colour_masters[C_SLOTS] = {colour[0], colour[1], colour[2], colour[3], colour[4],
                                 colour[5], colour[6], colour[7], colour[8], colour[9]};

/* The preview: title bar, body, three rows, rules and a scroll bar; the
   frame, rules and bar are on it by the mode bits. */
Ktrect pv_title = {{KORECT, 0, 1}, 4, 460, 100, 200, 20, 2, colour[C_TBC], colour[C_HC],
                   colour[C_SC]};
Kttext pv_title_text = {{KOTEXT, 0, 1}, 0, 520, 103, 5, 1, colour[C_TC], colour[C_TBC], 1,
                        kdTitleWide};
Ktrect pv_body = {{KORECT, 0, 1}, 0, 460, 120, 200, 60, 2, body_colour, body_colour, kBlack};
Ktrect pv_frame = {{KORECT, 0, 1}, 4, 456, 96, 208, 88, 2, kGray, colour[C_HC], colour[C_SC]};
Kttext pv_row1 = {{KOTEXT, 0, 1}, 0, 464, 122, 5, 1, colour[C_SFC], colour[C_SBC], 1, kdItem1};
Kttext pv_row2 = {{KOTEXT, 0, 1}, 0, 464, 142, 5, 1, colour[C_FC], colour[C_BC], 1, kdItem2};
Kttext pv_row3 = {{KOTEXT, 0, 1}, 0, 464, 162, 5, 1, colour[C_FC], colour[C_BC], 1, kdItem3};
XPoint pv_rule_pts[4] = {{460, 140}, {660, 140}, {460, 160}, {660, 160}};
Ktline pv_rules = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, colour[C_KC], 2, pv_rule_pts};
Ktsbar pv_sbar = {{KOSBAR, 0, 1}, 0, 662, 120, 15, 60, 50, colour[C_PC], colour[C_PC],
                  colour[C_HC], colour[C_SC], NULL, 0, NULL};
Kttext paren = {{KOTEXT, 0, 1}, 0, 237, 61, 13, 1, kBlack, kGray, 0, kdParen5};
Ktobj *list_extra[] = {&paren.hed, NULL};
Ktobj *preview_base[] = {&pv_title.hed, &pv_body.hed, &pv_title_text.hed, &pv_row1.hed,
                         &pv_row2.hed, &pv_row3.hed, NULL};

#define MODE_TOGGLE(bit, x, text)                                                                  \
    {{KOBUTN, 0, 1}, 1, x, 30, 88, 20, 2, 0, text, kGray, kGray, kWhite, kBlack, kBlack, kBlack,   \
     bit, mode_on, mode_off, 0, NULL, NULL}

void redraw(void *obj) { pe_obj_redraw(obj); }
void remove(void *obj) { pe_obj_remove(obj); }

bool panel_shown(void) { return core && fl_edit_mode == KOLIST && !pe_list_item_open; }

/* Nothing is entered under the item sub-panel. */
void enter(void *obj)
{
    if (!pe_list_item_open)
        pe_obj_enter(obj, KOLIST);
}

void preview_remove(void)
{
    for (int i = 0; preview_base[i]; i++)
        remove(preview_base[i]);
    for (Ktobj *o : {&pv_frame.hed, &pv_rules.hed, &pv_sbar.hed})
        remove(o);
}

/* The preview of the mode: frame first (under the rest), then the body
   and rows, then rules and the scroll bar. */
void preview_enter(void)
{
    preview_remove();
    if (!panel_shown())
        return;
    if (bf_list.mode & 2)
        enter(&pv_frame);
    for (int i = 0; preview_base[i]; i++)
        enter(preview_base[i]);
    if (bf_list.mode & 1)
        enter(&pv_rules);
    if (bf_list.mode & 4)
        enter(&pv_sbar);
}

/* The selected row shows its own colours only with "塗りつぶし";
   otherwise it takes the ordinary rows' colours. */
void selected_look(void)
{
    if (bf_list.ds != 2) {
        snprintf(colour[C_SFC], 32, "%s", colour[C_FC]);
        snprintf(colour[C_SBC], 32, "%s", colour[C_BC]);
    }
    redraw(&pv_row1);
}

/* A stored colour text into its buffer, or the default where there is
   none or it is too long for a record's colour field. */
void colour_take(char *buf, const char *text, const char *deflt)
{
    snprintf(buf, 32, "%s", text && *text && strlen(text) < 32 ? text : deflt);
}

void mode_toggles(void)
{
    for (int i = 0; i < 3; i++) {
        Ktbutn *t = &tb_list_mode_array[i];
        t->flg = (bf_list.mode & (int)t->bid) ? 1 : 0;
        enter(t);
        redraw(t);
    }
}

int mode_change(Ktbutn *b, int type, int on)
{
    if (type != 4)
        return 0;
    pr_keyin_chg(pe_list_panel.built->button_list, NULL);
    pr_keyin_off();
    if (on)
        bf_list.mode |= (int)b->bid;
    else
        bf_list.mode &= ~(int)b->bid;
    preview_enter();
    return 0;
}

int mode_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    return mode_change(b, type, 1);
}

int mode_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    return mode_change(b, type, 0);
}

/* What the panel shows by its state: the toggles and the preview. */
void panel_looks(void)
{
    mode_toggles();
    preview_enter();
}

int list_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_LIST *r = (ST_FIL_LIST *)rec;
    Ktlist *o = &r->list;
    memset(bf_item_sym, 0, sizeof bf_item_sym);
    memset(bf_item_id, 0, sizeof bf_item_id);
    memset(bf_item_sym_bak, 0, sizeof bf_item_sym_bak);
    memset(bf_item_id_bak, 0, sizeof bf_item_id_bak);
    memset(bf_item_sym_bak2, 0, sizeof bf_item_sym_bak2);
    memset(bf_item_id_bak2, 0, sizeof bf_item_id_bak2);
    /* the stored items up to the first without text; the tables hold
       512, the count shows what is stored */
    int stored = 0;
    while (o->item && o->item[stored].sym)
        stored++;
    int n = stored > PE_LIST_ITEMS ? PE_LIST_ITEMS : stored;
    for (int i = 0; i < n; i++) {
        pe_cut_text(bf_item_sym[i], o->item[i].sym, 199);
        memcpy(bf_item_sym_bak[i], bf_item_sym[i], 200);
        snprintf(bf_item_id[i], 200, "%ld", (long)o->item[i].id);
        memcpy(bf_item_id_bak[i], bf_item_id[i], 200);
    }
    tb_list_item_suu = stored;
    tb_list_item_cnt = now_list_item_cnt = n;
    snprintf(tb_list_item_suu_in_dat, sizeof tb_list_item_suu_in_dat, "%d", stored);
    const char *own[C_SLOTS] = {o->pc, o->hc, o->sc, o->kc, o->tc, o->tbc};
    if (n > 0) {
        own[C_FC] = o->item[0].fc;
        own[C_BC] = o->item[0].bc;
        own[C_SFC] = o->item[0].sfc;
        own[C_SBC] = o->item[0].sbc;
    }
    for (int k = 0; k < C_SLOTS; k++)
        if (k < C_FC || n > 0)
            colour_take(colour[k], own[k], colour_default[k]);
    colour_take(body_colour, o->lc, kWhite);
    selected_look();
    mode_toggles();
    preview_enter();
    return 0;
}

int list_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    (void)value;
    if (menu == 2)
        selected_look();
    return 0;
}

/* A list whose count passes the tables is refused until it is lowered. */
int list_check(const PE_PANEL *p)
{
    (void)p;
    if (tb_list_item_suu >= 0 && tb_list_item_suu <= PE_LIST_ITEMS)
        return 0;
    pr_err_message(core, NULL, kErr1d00);
    return -1;
}

void free_items(Ktlitem *item)
{
    if (!item)
        return;
    for (Ktlitem *it = item; it->sym; it++) {
        pr_free(it->sym, kTag);
        for (char *c : {it->fc, it->bc, it->sfc, it->sbc})
            if (c)
                pr_color_free(c);
    }
    pr_free((char *)item, kTag);
}

/*
 * list_store --
 *      Register: the new item array (count + 1 entries, the committed
 *      texts and ids, the preview's row colours) is built before the old
 *      one is freed; without memory the list is written without items
 *      and no rows shown.
 */
int list_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_LIST *r = (ST_FIL_LIST *)rec;
    int cnt = tb_list_item_suu;
    if (cnt < 0 || cnt > PE_LIST_ITEMS)
        return -1;
    char *block = NULL;
    Ktlitem *items = NULL;
    if (pr_malloc(&block, (int)sizeof(Ktlitem) * (cnt + 1), kTag) == 0 && block) {
        items = (Ktlitem *)block;
        for (int i = 0; i < cnt; i++) {
            Ktlitem *it = &items[i];
            if (pr_strcpy_malloc(&it->sym, bf_item_sym_bak[i]) != 0 || !it->sym) {
                it->sym = NULL;
                free_items(items);
                items = NULL;
                break;
            }
            pr_color_alloc(&it->fc, colour[C_FC]);
            pr_color_alloc(&it->bc, colour[C_BC]);
            pr_color_alloc(&it->sfc, colour[C_SFC]);
            pr_color_alloc(&it->sbc, colour[C_SBC]);
            it->sel = 0;
            it->id = (XID)strtol(bf_item_id_bak[i], NULL, 10);
        }
    }
    /* the list's colours in the record's own fields */
    struct { char **to; char *field; const char *text; } own[] = {
        {&bf_list.pc, r->pc, colour[C_PC]},   {&bf_list.hc, r->hc, colour[C_HC]},
        {&bf_list.sc, r->sc, colour[C_SC]},   {&bf_list.lc, r->lc, body_colour},
        {&bf_list.kc, r->kc, colour[C_KC]},   {&bf_list.tc, r->tc, colour[C_TC]},
        {&bf_list.tbc, r->tbc, colour[C_TBC]},
    };
    for (auto &c : own) {
        snprintf(c.field, 32, "%s", c.text);
        *c.to = c.field;
    }
    bf_list.arow = 1;
    Ktlitem *old = r->list.item;
    pe_object_take(p, &r->list);
    r->list.item = items;
    if (!items)
        r->list.hl = 0;
    r->cnt = items ? cnt : 0;
    free_items(old);
    bf_list.item = NULL;
    return pr_list_write(fp, &r->list, rec->label, r->id, r->list.sub ? r->call : NULL) == 0
               ? 0
               : 999;
}

/* ---------------------------------------------------------------- */
/* Colour editing                                                    */
/* ---------------------------------------------------------------- */

/* The mode bits of each colour mode 0-7 (8-15 the same without the
   selected row's own colours). */
const int mode_bits[8] = {1, 3, 5, 7, 2, 6, 4, 0};

/* Sixteen variants, by colour mode: the targets of what the mode shows. */
ST_COLOR_INF list_colours[17];
struct ListColoursInit {
    ListColoursInit()
    {
        for (int v = 0; v < 16; v++) {
            ST_COLOR_INF &ci = list_colours[v];
            int bits = mode_bits[v % 8];
            ci.mode = v;
            ci.cnt = 0;
            auto add = [&](const char *name, int slot) {
                ci.name[ci.cnt] = name;
                ci.slot[ci.cnt++] = slot;
            };
            if (bits & 4)
                add(kdScrollColour, C_PC);
            add(kLightEdge, C_HC);
            add(kDarkEdge, C_SC);
            if (bits & 1)
                add(kdRuleColour, C_KC);
            add(kdTitleTextColour, C_TC);
            add(kdTitleBackColour, C_TBC);
            add(kdItemColour, C_FC);
            add(kdItemBackColour, C_BC);
            if (v < 8) {
                add(kdSelColour, C_SFC);
                add(kdSelBackColour, C_SBC);
            }
        }
        list_colours[16].cnt = 0;
    }
} list_colours_init;

int list_variant(const PE_PANEL *p)
{
    (void)p;
    bf_list_color_mode = pr_mode_check(bf_list.mode) + (bf_list.ds != 2 ? 8 : 0);
    return bf_list_color_mode;
}

/* The overlay's copy of the preview for each variant, left of where the
   chooser opens. */
struct Preview {
    Ktrect title, body, frame;
    Kttext title_text, rows[3];
    XPoint pts[4];
    Ktline rules;
    Ktsbar sbar;
    Ktobj *list[12];
} previews[16];

/*
 * list_preview --
 *      The preview of variant v on the overlay, its colours the working
 *      buffers: the frame, rules and scroll bar by the mode; in modes 8
 *      to 15 the selected row in the ordinary rows' colours.
 */
Ktobj **list_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    Preview &pv = previews[v];
    int bits = mode_bits[v % 8], dx = -278, dy = -36;
    char *sel_fc = work[v < 8 ? C_SFC : C_FC], *sel_bc = work[v < 8 ? C_SBC : C_BC];
    pv.frame = pv_frame;
    pv.frame.c2 = work[C_HC];
    pv.frame.c3 = work[C_SC];
    pv.title = pv_title;
    pv.title.c1 = work[C_TBC];
    pv.title.c2 = work[C_HC];
    pv.title.c3 = work[C_SC];
    pv.title_text = pv_title_text;
    pv.title_text.fc = work[C_TC];
    pv.title_text.bc = work[C_TBC];
    pv.body = pv_body;
    pv.body.c1 = pv.body.c2 = work[C_BC];
    const Kttext *rows[3] = {&pv_row1, &pv_row2, &pv_row3};
    for (int i = 0; i < 3; i++) {
        pv.rows[i] = *rows[i];
        pv.rows[i].fc = i ? work[C_FC] : sel_fc;
        pv.rows[i].bc = i ? work[C_BC] : sel_bc;
    }
    pv.rules = pv_rules;
    pv.rules.col = work[C_KC];
    for (int i = 0; i < 4; i++)
        pv.pts[i] = {(short)(pv_rule_pts[i].x + dx), (short)(pv_rule_pts[i].y + dy)};
    pv.rules.pt = pv.pts;
    pv.sbar = pv_sbar;
    pv.sbar.pc = pv.sbar.bc = work[C_PC];
    pv.sbar.hc1 = work[C_HC];
    pv.sbar.hc2 = work[C_SC];
    for (Ktobj *o : {&pv.frame.hed, &pv.title.hed, &pv.title_text.hed, &pv.body.hed,
                     &pv.rows[0].hed, &pv.rows[1].hed, &pv.rows[2].hed, &pv.sbar.hed}) {
        o->id = 0;
        o->flag = 1;
    }
    pv.rules.hed.id = 0;
    for (Ktrect *r : {&pv.frame, &pv.title, &pv.body}) {
        r->x += dx;
        r->y += dy;
    }
    for (Kttext *t : {&pv.title_text, &pv.rows[0], &pv.rows[1], &pv.rows[2]}) {
        t->x += dx;
        t->y += dy;
    }
    pv.sbar.x += dx;
    pv.sbar.y += dy;
    int n = 0;
    if (bits & 2)
        pv.list[n++] = &pv.frame.hed;
    for (Ktobj *o : {&pv.title.hed, &pv.body.hed, &pv.title_text.hed, &pv.rows[0].hed,
                     &pv.rows[1].hed, &pv.rows[2].hed})
        pv.list[n++] = o;
    if (bits & 1)
        pv.list[n++] = &pv.rules.hed;
    if (bits & 4)
        pv.list[n++] = &pv.sbar.hed;
    pv.list[n] = NULL;
    return pv.list;
}

/*
 * list_setter --
 *      Colour editing ends: slot's colour goes into its buffer (a new
 *      item background into the body's as well), the selected row follows
 *      the ordinary ones unless it is filled, the preview is drawn.
 *      Results: 0, or 999 for a text no record field can hold.
 */
int list_setter(const PE_PANEL *p, int slot, const char *text)
{
    (void)p;
    if (slot < 0 || slot >= C_SLOTS || !text || strlen(text) >= 32)
        return 999;
    /* a list whose body and items differ keeps that unless the item
       background was chosen */
    if (slot == C_BC && strcmp(colour[C_BC], text) != 0)
        snprintf(body_colour, 32, "%s", text);
    snprintf(colour[slot], 32, "%s", text);
    selected_look();
    for (Ktobj *o : {&pv_frame.hed, &pv_title.hed, &pv_body.hed, &pv_title_text.hed,
                     &pv_row1.hed, &pv_row2.hed, &pv_row3.hed, &pv_rules.hed, &pv_sbar.hed})
        redraw(o);
    return 0;
}

/* ---------------------------------------------------------------- */
/* Item sub-panel                                                    */
/* ---------------------------------------------------------------- */

int list_before_keyin_id = -1;   /* 30 while a count change waits */
char w_list_item_suu[16];
char bf_item_bak[200], bf_id_bak[200];
int fl_id_err;
int id_editing = -1;             /* the item whose id field is being edited */

int count_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int count_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int count_begin(Ktcore *c, Ktitext *field);
int count_end(Ktcore *c, Ktitext *field, int key);
int sub_cancel_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int sub_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int row_end(Ktcore *c, Ktidata *field, int key, char *text);
bool entry_dropped;              /* the bar ends an entry that starts over */

Ktrect cover = {{KORECT, 0, 1}, 0, 0, 20, 800, 380, 0, kGray, kGray, kGray};
Ktbutn heading = {{KOBUTN, 0, 1}, 0, 20, 40, 150, 20, 2, 0, kdItemDef, kLight, kLight, kWhite,
                  kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Ktbutn head_name = {{KOBUTN, 0, 1}, 0, 270, 92, 357, 20, 2, 0, kdItemNameH, kLight, kLight,
                    kWhite, kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Ktbutn head_id = {{KOBUTN, 0, 1}, 0, 627, 92, 111, 20, 2, 0, kdItemIdH, kLight, kLight, kWhite,
                  kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Ktrect row_frame = {{KORECT, 0, 1}, 1, 270, 112, 468, 260, 1, kGray, kBlack, kBlack};
Ktbutn cancel_button = {{KOBUTN, 0, 1}, 0, 680, 40, 50, 20, 2, 0, kCancel, kLight, kLight, kWhite,
                        kBlack, kBlack, kBlack, 4, sub_cancel_cb, NULL, 0, NULL, NULL};
Ktbutn commit_button = {{KOBUTN, 0, 1}, 0, 730, 40, 50, 20, 2, 0, kConfirm, kLight, kLight,
                        kWhite, kBlack, kBlack, kBlack, 5, sub_commit_cb, NULL, 0, NULL, NULL};
Ktobj *sub_set[] = {&heading.hed, &head_name.hed, &head_id.hed, &row_frame.hed,
                    &cancel_button.hed, &commit_button.hed, &tb_list_item_count_button.hed,
                    &tb_list_item_count.hed, NULL};
Ktbutn *sub_buttons[] = {&tb_list_item_count_button, &cancel_button, &commit_button, NULL};
const ST_KEYIN_CHK count_check = {8, 0, NULL, PE_LIST_ITEMS, 0, 0x1d00};

void field_redraw(Ktitext *f) { pe_field_redraw(core, f); }
void list_count(int count) { pe_list_count(core, &tb_list_item_list, count); }

/* The count field's value, -1 when it is no count of 0 to 512. */
int count_value(void)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%s", tb_list_item_suu_in_dat);
    if (pr_in_str_chk(0, buf) <= 0)
        return -1;
    long v = strtol(buf, NULL, 10);
    return v < 0 || v > PE_LIST_ITEMS ? -1 : (int)v;
}

/*
 * apply_count --
 *      A waiting count change takes effect: the rows grow from the
 *      snapshot (or "ITEM" and "0") or the dropped ones become "ITEM" and
 *      "0"; the rows are shown from item 0.
 */
void apply_count(void)
{
    if (list_before_keyin_id != 30)
        return;
    list_before_keyin_id = -1;
    PE_LIST *l = &tb_list_item_list;
    int v = count_value();
    if (v < 0)
        return;
    tb_list_item_cnt = now_list_item_cnt;
    now_list_item_cnt = v;
    l->count = v;
    pe_list_adjust(l, tb_list_item_cnt);
    pe_list_rows(core, l, 0);
    list_count(v);
}

/* The id check: an integer of 0 or more.  0, or the error code. */
int id_check(const char *text)
{
    char buf[200];
    snprintf(buf, sizeof buf, "%s", text);
    int n = pr_in_str_chk(0, buf);
    if (n == 0)
        return 2;
    if (n < 0 || strcmp(buf, "+") == 0 || strcmp(buf, "-") == 0)
        return 3;
    if (buf[0] == '-' && strtol(buf, NULL, 10) < 0)
        return 4;
    return 0;
}

int count_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    pe_list_count_on(c, &tb_list_item_list, sub_buttons, button, &tb_list_item_count);
    return 0;
}

int count_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    pe_list_count_off(c, &tb_list_item_list);
    apply_count();
    return 0;
}

/* The count field takes the keys again (its value refused). */
void count_again(void)
{
    if (core && tb_list_item_count.hed.id)
        TKkeysw(core, &tb_list_item_count.hed, 1, 0, 0);
    pt_keyin = &tb_list_item_count.hed;
}

/*
 * id_settled --
 *      An id field left while its entry was in progress: its id must
 *      pass the check, else the refusal is shown and it takes the keys
 *      again.  Results: 0, or -1 (refused).
 */
int id_settled(void)
{
    PE_LIST *l = &tb_list_item_list;
    if (id_editing < 0)
        return 0;
    int code = id_check(bf_item_id[id_editing]);
    if (code == 0) {
        id_editing = -1;
        return 0;
    }
    /* its field begins again as the one being edited */
    int entry = id_editing;
    id_editing = -1;
    fl_id_err = 1;
    pr_error_msg(core, code);
    if (entry >= l->first && entry < l->first + PE_LIST_ROWS)
        pe_list_focus(core, l, entry, 1);
    return -1;
}

int count_begin(Ktcore *c, Ktitext *field)
{
    if (id_settled() != 0)
        return -1;
    pe_list_snapshot(&tb_list_item_list);
    pr_other_button_off(c, sub_buttons, &tb_list_item_count_button);
    tb_list_item_count_button.flg = 1;
    redraw(&tb_list_item_count_button);
    pt_keyin = &field->hed;
    list_before_keyin_id = 30;
    tb_list_item_list.editing = -1;
    return 0;
}

int count_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    char buf[16];
    snprintf(buf, sizeof buf, "%s", field->text);
    int code = pe_check_text(buf, &count_check);
    if (code != 0) {
        pr_err_message(c, NULL, code == 2 ? bf_error_msg2 : kErr1d00);
        pt_keyin = &field->hed;
        return -1;
    }
    tb_list_item_count_button.flg = 0;
    redraw(&tb_list_item_count_button);
    field_redraw(field);
    apply_count();
    tb_list_item_list.first = 0;
    pt_keyin = NULL;
    return 0;
}

/*
 * row_begin --
 *      A row field begins.  The entry before it is settled first: a count
 *      being edited must be 0 to 512 (else it takes the keys again) and
 *      is applied, and a row at or beyond a count that shrank is
 *      refused; an id being edited must pass its check (else it takes
 *      the keys again).  Results: 0, or -1 (the new field refused).
 */
int row_begin(PE_LIST *l, int row, int col)
{
    pr_other_button_off(core, sub_buttons, NULL);
    if (list_before_keyin_id == 30) {
        if (count_value() < 0) {
            pr_err_message(core, NULL, kErr1d00);
            count_again();
            return -1;
        }
        apply_count();
        if (l->first + row >= l->count || l->count == 0)
            return -1;
    }
    if (id_settled() != 0)
        return -1;
    int entry = l->first + row;
    if (col == 0 || !fl_id_err)
        snprintf(col == 0 ? bf_item_bak : bf_id_bak, 200, "%s",
                 pe_list_text(l, entry, col) ? pe_list_text(l, entry, col) : "");
    fl_id_err = 0;
    if (col == 1)
        id_editing = entry;
    return 0;
}

/*
 * row_end --
 *      A row field ended.  A text over the item row's 143 bytes or an id
 *      that is no integer of 0 or more is refused (the field keeps the
 *      keys); Return in a text moves to the id of the same item, in an id
 *      to the text of the next item (the rows move up by one from the
 *      last row when items follow).
 */
int row_end(Ktcore *c, Ktidata *field, int key, char *text)
{
    PE_LIST *l = &tb_list_item_list;
    int row = -1, col = -1;
    for (int r = 0; r < PE_LIST_ROWS; r++)
        for (int k = 0; k < 2; k++)
            if (&l->field[r][k] == field) {
                row = r;
                col = k;
            }
    if (row < 0)
        return 0;
    if (entry_dropped)
        return 0;
    const char *now = (const char *)field->data;
    if (col == 0 && strlen(now) > 143) {
        pr_err_message(c, NULL, bf_error_msg1);
        return -1;
    }
    if (col == 1) {
        int code = id_check(now);
        fl_id_err = code != 0;
        if (code != 0) {
            pr_error_msg(c, code);
            return -1;
        }
        id_editing = -1;
    }
    l->row = row;
    if (key != 13) {
        l->editing = -1;
        return 0;
    }
    int entry = l->first + row;
    if (col == 0) {
        pe_list_focus(c, l, entry, 1);
        return 0x12345678;
    }
    if (entry + 1 >= l->count) {
        l->editing = -1;
        return 0;
    }
    if (row == PE_LIST_ROWS - 1) {
        pe_list_rows(c, l, l->first + 1);
        l->sbar.bp = l->count > 0 ? l->first * 100 / l->count : 0;
        if (c && l->sbar.hed.id) {
            TKerase(c, 0, &l->sbar);
            TKdisplay(c, 0, &l->sbar);
        }
    }
    pe_list_focus(c, l, entry + 1, 0);
    (void)text;
    return 0x12345678;
}

}  // namespace

/*
 * pr_list_item_sbar --
 *      The item rows' scroll bar moved to pos: the first item shown
 *      becomes pos x count / 100 (kept so that the last row shows an
 *      item).  When it changed, key entry leaves the current field and
 *      the rows are shown from it; when the item being edited is still
 *      shown and no count change waits, its field gets back the text it
 *      had when its entry began (an id field only while its entry is in
 *      progress) and takes the keys again in its new row.  The
 *      sub-panel's buttons go off.  Results: 0.
 */
int pr_list_item_sbar(Ktcore *c, int pos, Ktsbar *bar)
{
    (void)bar;
    PE_LIST *l = &tb_list_item_list;
    int head = pos * l->count / 100;
    if (head > l->count - PE_LIST_ROWS)
        head = l->count - PE_LIST_ROWS;
    if (head < 0)
        head = 0;
    if (head == l->first)
        return 0;
    int entry = l->editing, col = -1;
    for (int r = 0; r < PE_LIST_ROWS && entry >= 0; r++)
        for (int k = 0; k < 2; k++)
            if (l->field[r][k].flg == 1 && l->first + r == entry)
                col = k;
    bool again = col >= 0 && entry >= head && entry < head + PE_LIST_ROWS &&
                 list_before_keyin_id != 30;
    bool id_in_progress = col == 1 && id_editing == entry;
    entry_dropped = again;
    if (c)
        TKkeyoff(c);
    entry_dropped = false;
    pe_list_keyoff(c, l);
    if (again && (col == 0 || id_in_progress)) {
        char *text = pe_list_text(l, entry, col);
        if (text)
            snprintf(text, (size_t)l->col[col].size, "%s", col == 0 ? bf_item_bak : bf_id_bak);
        if (col == 1)
            id_editing = -1;
    }
    pe_list_rows(c, l, head);
    if (again)
        pe_list_focus(c, l, entry, col);
    pr_other_button_off(c, sub_buttons, NULL);
    return 0;
}

namespace {

int sub_cancel_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_list_item_torikeshi_on(c, b, type, mask, x, y);
}

int sub_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_list_item_kakutei_on(c, b, type, mask, x, y);
}

int list_press(const PE_PANEL *p, int row)
{
    PE_BUILT *b = p->built;
    if (row == L_MODE) {
        b->buttons[row].flg = 0;
        redraw(&b->buttons[row]);
        return 0;
    }
    if (row != L_ITEMS)
        return -2;
    b->buttons[row].flg = 0;
    pr_list_item_on(core, &b->buttons[row], 5, 256, 0, 0);
    return 0;
}

int list_ready(const PE_PANEL *p)
{
    (void)p;
    for (int r = 0; r < PE_LIST_ROWS; r++)
        for (int k = 0; k < 2; k++)
            tb_list_item_list.field[r][k].sube = row_end;
    tb_list_item_list.sbar.sub = pr_list_item_sbar;
    return 0;
}

}  // namespace

int bf_list_color_mode;

/* The colour mode of the list's mode bits (ruled lines 1, frame 2,
   scroll bar 4): 0 rules, 1 rules and frame, 2 rules and scroll bar, 3
   all, 4 frame, 5 frame and scroll bar, 6 scroll bar, 7 none. */
int pr_mode_check(int mode)
{
    static const int by_bits[8] = {7, 0, 4, 1, 6, 2, 5, 3};
    return by_bits[mode & 7];
}

Ktbutn tb_list_mode_array[3] = {MODE_TOGGLE(1, 200, kdRuled), MODE_TOGGLE(2, 288, kdFramed),
                                MODE_TOGGLE(4, 376, kdListScroll)};
#undef MODE_TOGGLE
Ktbutn tb_list_item_count_button = {{KOBUTN, 0, 1}, 1, 60, 146, 130, 20, 2, 0, kItemCount, kLight,
                                    kLight, kWhite, kBlack, kBlack, kBlack, 30, count_on,
                                    count_off, 0, NULL, NULL};
Ktitext tb_list_item_count = {{KOITEXT, 0, 1}, 1, 210, 148, 3, 1, kBlack, kWhite, 0,
                              tb_list_item_suu_in_dat, 30, count_begin, count_end, 0, NULL};

/*
 * pr_list_item_on --
 *      "アイテム定義情報", on release: the item sub-panel replaces the
 *      panel's content during a screen change, the rows from item 0.
 *      Results: 0.
 */
int pr_list_item_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || pe_list_item_open || fl_change > 0)
        return 0;
    pr_other_button_off(c, pe_list_panel.built->button_list, NULL);
    pr_keyin_off();
    fl_change++;
    pe_send_slot_main(BM_SUB_OPENED);
    pe_list_item_open = 1;
    PE_LIST *l = &tb_list_item_list;
    before_list_item_cnt = tb_list_item_cnt = now_list_item_cnt;
    pe_list_copy(bf_item_sym[0], bf_item_sym_bak[0], 200, now_list_item_cnt, PE_LIST_ITEMS);
    pe_list_copy(bf_item_id[0], bf_item_id_bak[0], 200, now_list_item_cnt, PE_LIST_ITEMS);
    pe_list_copy(bf_item_sym_bak2[0], bf_item_sym_bak[0], 200, now_list_item_cnt, PE_LIST_ITEMS);
    pe_list_copy(bf_item_id_bak2[0], bf_item_id_bak[0], 200, now_list_item_cnt, PE_LIST_ITEMS);
    l->count = now_list_item_cnt;
    snprintf(w_list_item_suu, sizeof w_list_item_suu, "%s", tb_list_item_suu_in_dat);
    list_before_keyin_id = -1;
    fl_id_err = 0;
    id_editing = -1;
    if (c) {
        TKdeleteAll(c);
        TKentry(c, 0, &cover);
        TKentry(c, 1, sub_set);
        pe_list_enter(c, l);
    }
    pe_list_rows(c, l, 0);
    list_count(now_list_item_cnt);
    l->editing = -1;
    return 0;
}

int pr_list_item_torikeshi_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !pe_list_item_open)
        return 0;
    PE_LIST *l = &tb_list_item_list;
    pe_list_keyoff(c, l);
    if (c)
        TKkeyoff(c);
    pt_keyin = NULL;
    pr_other_button_off(c, sub_buttons, NULL);
    list_before_keyin_id = -1;
    fl_id_err = 0;
    id_editing = -1;
    now_list_item_cnt = before_list_item_cnt;
    l->count = before_list_item_cnt;
    pe_list_revert(l);
    snprintf(tb_list_item_suu_in_dat, sizeof tb_list_item_suu_in_dat, "%s", w_list_item_suu);
    field_redraw(&tb_list_item_count);
    pe_list_rows(c, l, 0);
    list_count(before_list_item_cnt);
    return 0;
}

/*
 * pr_list_item_kakutei_on --
 *      "確定", on release: an id entry that is refused keeps the keys and
 *      the sub-panel; a waiting count change is applied; the committed
 *      tables take the working ones and the list panel comes back.
 *      Results: 0.
 */
int pr_list_item_kakutei_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !pe_list_item_open)
        return 0;
    PE_LIST *l = &tb_list_item_list;
    if (list_before_keyin_id == 30 && count_value() < 0) {
        pr_err_message(c, NULL, kErr1d00);
        count_again();
        return 0;
    }
    for (int i = 0; i < l->count; i++) {
        int code = id_check(bf_item_id[i]);
        if (code != 0) {
            pr_error_msg(c, code);
            if (i >= l->first && i < l->first + PE_LIST_ROWS)
                pe_list_focus(c, l, i, 1);
            return 0;
        }
        if (strlen(bf_item_sym[i]) > 143) {
            pr_err_message(c, NULL, bf_error_msg1);
            if (i >= l->first && i < l->first + PE_LIST_ROWS)
                pe_list_focus(c, l, i, 0);
            return 0;
        }
    }
    pe_list_keyoff(c, l);
    apply_count();
    tb_list_item_suu = now_list_item_cnt;
    l->count = now_list_item_cnt;
    pe_list_item_open = 0;
    pe_list_sub_close(c, l, &pe_list_panel, panel_looks);
    if (fl_change > 0 && --fl_change == 0)
        pe_send_slot_main(BM_SUB_CLOSED);
    return 0;
}

PE_PANEL pe_list_panel = {KOLIST, "list", list_rows, (int)(sizeof list_rows / sizeof list_rows[0]),
                          list_menus, 4, list_colours, (int)sizeof(Ktlist),
                          (int)offsetof(ST_FIL_LIST, list), 0, C_SLOTS, &bf_list, list_extra,
                          pe_write_by_store, list_show, list_press, list_choice, list_check, NULL,
                          list_store, list_ready, NULL, list_variant, list_preview,
                          colour_masters, list_setter};

static struct ListInit {
    ListInit()
    {
        PE_LIST *l = &tb_list_item_list;
        l->ncols = 2;
        /* 99 columns: a field of two-byte text never writes past the
           200-byte rows */
        l->col[0] = {274, 349, 99, 8, bf_item_sym[0], bf_item_sym_bak[0], bf_item_sym_bak2[0],
                     200, kItem};
        l->col[1] = {631, 104, 5, 6, bf_item_id[0], bf_item_id_bak[0], bf_item_id_bak2[0], 200,
                     kZero};
        for (int r = 0; r < PE_LIST_ROWS; r++)
            l->row_y[r] = 115 + 17 * r;
        pe_list_frame(l, 270, 112, 468, 260, PE_LIST_ITEMS);
        l->begin = row_begin;
        pe_list_build(l);
    }
} list_init;

int pr_list_inf_disp(char *label)
{
    if (pe_list_item_open)
        return 0;
    return pe_inf_disp(&pe_list_panel, label);
}
int pr_list_inf_clear(Ktcore *c)
{
    (void)c;
    preview_remove();
    return pe_inf_clear(&pe_list_panel);
}
int pr_list_reentry(char *label, FILE *fp) { return pe_reentry(&pe_list_panel, label, fp); }
