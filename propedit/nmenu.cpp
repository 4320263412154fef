/*
 * nmenu.cpp - the new-style menu panel: a descriptor for the panel engine
 * with hooks for its three mode sets (pull-down area, menu button,
 * pop-up), the mask menu with its all-buttons-off warning, the
 * initial-display toggle pair, the sample button and its two colour
 * variants, the selected-pane display and the register that writes the
 * menu with its pane label, id and callback names.
 */
#include "nmenu.h"
#include "nmtexts.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

Ktnmenu bf_nmenu;
int fl_nmenu_gamen;
Ktcore *nmenu_syousai_core;
char tb_nmenu_menu_select_txt_dat[PE_NMENU_LABEL];
char tb_nmenu_pane_label[256];
PE_MASK_TABLE tb_nmenu_mask;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kLight[] = "#168168168";
char kTagSym[] = "NMenu Symbol", kTagId[] = "NMenu Id";

ST_DEFINE mode_items[] = {{kNmPulldown, 0}, {kNmButton, 1}, {kNmPopup, 2}, {NULL, 0}};

constexpr ST_KEYIN_CHK CHK_NONE = {-1, 0, NULL, 0, 0, 0};

const PE_ROW nmenu_rows[NM_ROWS] = {
    PE_CHO(kNmMode, 30, 32, 0, 0),
    PE_CHO(kNmMask, 50, 52, 1, 0),
    PE_INT(kPosX, 20, 80, 75, 214, 80, PE_CHK_INT, 1, Ktnmenu, x),
    PE_INT(kPosY, 96, 80, 74, 251, 80, PE_CHK_INT, 1, Ktnmenu, y),
    PE_INT(kAreaW, 20, 100, 75, 260, 153, PE_CHK_MIN1, 1, Ktnmenu, w),
    PE_INT(kAreaH, 96, 100, 74, 360, 113, PE_CHK_MIN1, 1, Ktnmenu, h),
    PE_INT(kFrameWidth, 20, 120, 150, 361, 143, PE_CHK_MIN0, 0, Ktnmenu, wh),
    {kColourSet, 20, 150, 150, PE_F_COLOR, 0, 0, 0, -1, CHK_NONE, 0, -1, -1},
    /* the symbol and the id keep their own copies in the stored object
       (the store hook makes them), so no object pointer is aimed here */
    {kSymbolName, 20, 180, 150, PE_F_TEXT, 200, 182, 127, -1, PE_CHK_ANY, 0, -1, -1,
     (int)offsetof(ST_FIL_NMENU, sym), (int)sizeof(((ST_FIL_NMENU *)0)->sym), 0, 231, 8},
    PE_CHO(kFontKind, 200, 202, 2, 0),
    {kNmId, 20, 220, 150, PE_F_TEXT, 200, 222, 32, -1, CHK_NONE, 0, -1, -1,
     (int)offsetof(ST_FIL_NMENU, id), (int)sizeof(((ST_FIL_NMENU *)0)->id), 0},
    PE_BTN(kNmInitial, 20, 240, 150),
    PE_BTN(kNmEdit, 20, 270, 150),
    PE_BTN(kNmSelect, 20, 290, 150),
    PE_TXT(kCallStart, 320, 200, 322, 32, 5, PE_CHK_CALL, ST_FIL_NMENU, subb, Ktnmenu, subb),
    PE_TXT(kCallEnd, 340, 200, 342, 32, 5, PE_CHK_CALL, ST_FIL_NMENU, sube, Ktnmenu, sube),
    PE_LBL66(370, 200, 372),
};

PE_MENU nmenu_menus[] = {
    {mode_items, (int)offsetof(Ktnmenu, mode), 20, 30, 406, 20},
    {NULL, (int)offsetof(Ktnmenu, mask), 20, 50, 406, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(Ktnmenu, font), 20, 200, 406, 20},
};

/* The menu's colours by slot, in the record's order (panel, display,
   light and dark highlight): the sample button draws with them and
   colour editing sets them. */
enum { C_PC, C_SC, C_HC, C_BC, C_COUNT };
char sample_colour[C_COUNT][32];
char *sample_master[C_COUNT] = {sample_colour[C_PC], sample_colour[C_SC], sample_colour[C_HC],
                                sample_colour[C_BC]};

/* Layout of the pull-down outline and the dimension marks. */
XPoint outline_pts[] = {{200, 100}, {350, 100}, {350, 140}, {200, 140}, {200, 100}};
XPoint width_pts[] = {{200, 160}, {255, 160}, {305, 160}, {350, 160}, {200, 155}, {200, 165},
                      {350, 155}, {350, 165}};
XPoint height_pts[] = {{370, 100}, {370, 110}, {370, 130}, {370, 140}, {365, 100}, {375, 100},
                       {365, 140}, {375, 140}};
XPoint wh_pts[] = {{350, 140}, {356, 146}, {356, 146}, {359, 149}};
Ktline outline = {{KOLINE, 0, 1}, 0, GXcopy, 0, 2, kBlack, 5, outline_pts};
Ktline width_mark = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 4, width_pts};
Ktline height_mark = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 4, height_pts};
Ktline wh_mark = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 2, wh_pts};

Ktpoit select_point = {{KOPOIT, 0, 1}, 256, 170, 290, 256, 20, 0, pr_mpane_list_point, NULL};
/* The position text the x and y fields sit in. */
char kParens[] = "(     ,     )";
Kttext position_text = {{KOTEXT, 0, 1}, 0, 200, 80, 13, 1, kBlack, kGray, 0, kParens};
Ktobj *nmenu_extra[] = {&tb_nmenu_menu_select_txt.hed, &select_point.hed, &position_text.hed,
                        NULL};

void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

bool shown(void) { return core && fl_edit_mode == KONMENU && fl_nmenu_gamen == 0; }

/* The objects of a mode's set; rows contribute their button, field or
   display and pointer area, the font row its menu too. */
int mode_set(int mode, Ktobj **out)
{
    PE_BUILT *b = pe_nmenu_panel.built;
    int n = 0;
    auto row = [&](int r) {
        out[n++] = &b->buttons[r].hed;
        if (b->keyin_list[r] && b->keyin_list[r] != tb_nop)
            out[n++] = b->keyin_list[r];
        if (pe_nmenu_panel.rows[r].form == PE_F_CHOICE) {
            out[n++] = &b->displays[r].hed;
            out[n++] = &b->points[r].hed;
            out[n++] = &b->menus[pe_nmenu_panel.rows[r].menu].hed;
        }
    };
    switch (mode) {
    case 0:
        row(NM_W);
        row(NM_H);
        out[n++] = &width_mark.hed;
        out[n++] = &height_mark.hed;
        out[n++] = &outline.hed;
        break;
    case 1:
        row(NM_FONT);
        row(NM_W);
        row(NM_H);
        row(NM_WH);
        out[n++] = &width_mark.hed;
        out[n++] = &height_mark.hed;
        out[n++] = &wh_mark.hed;
        out[n++] = &bf_nmenu_nmenu_button.hed;
        row(NM_SYM);
        break;
    case 2:
        out[n++] = &outline.hed;
        row(NM_INIT);
        out[n++] = &tb_nmenu_flg_button[0].hed;
        out[n++] = &tb_nmenu_flg_button[1].hed;
        break;
    default:
        break;
    }
    out[n] = NULL;
    return n;
}

/* The rows a mode hides are not checked or read at register: they keep
   the working object's values. */
void mode_kinds(int mode)
{
    PE_BUILT *b = pe_nmenu_panel.built;
    for (int r : {NM_W, NM_H, NM_WH, NM_SYM, NM_FONT}) {
        bool on = mode == 1 || (mode == 0 && (r == NM_W || r == NM_H));
        b->kind[r] = on ? pe_nmenu_panel.rows[r].kind : -1;
    }
}

int entered_mode = -1;

void mask_show(int mask)
{
    PE_CHOICE *c = &pe_nmenu_panel.built->choices[NM_MASK];
    pr_mouse_menu_chg(mask, c->menu, c->table);
    char text[128];
    pr_mouse_ctrl_msg(mask, text);
    pe_choice_text(shown() ? core : NULL, c, text);
}

int nmenu_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0) {
        pr_nmenu_mode_ent_del(entered_mode, 1);
        pr_nmenu_mode_ent_del(value, 0);
        mode_kinds(value);
        if (core)
            TKdisplay(core, 2, NULL);
    } else if (menu == 1) {
        bf_nmenu.mask = pe_mask_apply(bf_nmenu.mask, value);
        mask_show(bf_nmenu.mask);
        if (bf_nmenu.mask == 0)
            pr_err_message(core, NULL, bf_nmenu.mode == 2 ? kNmWarnPopup : kNmWarnOther);
    }
    return 0;
}

int nmenu_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_NMENU *r = (ST_FIL_NMENU *)rec;
    mask_show(r->nmenu.mask);
    pe_nmenu_select_text(r->pane);
    for (int k = 0; k < 2; k++)
        tb_nmenu_flg_button[k].flg = 0;
    if (r->nmenu.flg == 0 || r->nmenu.flg == 1)
        tb_nmenu_flg_button[r->nmenu.flg].flg = 1;
    redraw(&bf_nmenu_nmenu_button);
    for (int m = 0; m < 3; m++)
        pr_nmenu_mode_ent_del(m, 1);
    entered_mode = -1;
    pr_nmenu_mode_ent_del(bf_nmenu.mode, 0);
    mode_kinds(bf_nmenu.mode);
    nmenu_syousai_core = core;
    fl_nmenu_gamen = 0;
    return 0;
}

/*
 * nmenu_store --
 *      Register, once the fields are checked and read (the engine has
 *      put the sample's colours into the record): the pane label the
 *      menu refers to, the symbol and id as copies of their own in the
 *      stored object; then the record is written.  An allocation failure
 *      leaves the stored object as it was (999).
 */
int nmenu_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    (void)p;
    ST_FIL_NMENU *r = (ST_FIL_NMENU *)rec;
    char *sym = NULL, *id = NULL;
    if (pr_strcpy_malloc(&sym, r->sym) != 0 || pr_strcpy_malloc(&id, r->id) != 0) {
        pr_free(sym, kTagSym);
        return 999;
    }
    snprintf(r->pane, sizeof r->pane, "%s", tb_nmenu_pane_label);
    bf_nmenu.pane = r->pane[0] ? (Ktmpane *)r->pane : NULL;
    Ktnmenu *o = &r->nmenu;
    pr_free(o->sym, kTagSym);
    pr_free((char *)(uintptr_t)o->id, kTagId);
    Ktobj hed = o->hed;
    memcpy(o, &bf_nmenu, sizeof *o);
    o->hed = hed;
    o->sym = sym;
    o->id = (XID)(uintptr_t)id;
    /* the working copy follows the stored one (it is its view) */
    bf_nmenu.sym = sym;
    bf_nmenu.id = o->id;
    return pr_nmenu_write(fp, o, rec->label, o->subb ? r->subb : NULL, o->sube ? r->sube : NULL,
                          r->id, r->pane) == 0
               ? 0
               : 999;
}

/* "メニュー編集" and "メニュー選択" act on release; "初期表示" is a label. */
int edit_cb(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    if (type == 4) {
        pr_keyin_chg(pe_nmenu_panel.built->button_list, button);
        return 0;
    }
    return pr_nmenu_menu_make_button_on(c, button, type, mask, x, y);
}

int nmenu_ready(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    b->buttons[NM_INIT].subon = NULL;
    b->buttons[NM_EDIT].subon = edit_cb;
    /* "メニュー選択" stays pressed while the pane list is open */
    b->buttons[NM_SELECT].mode = 1;
    b->buttons[NM_SELECT].subon = pr_mpane_list_open;
    b->buttons[NM_SELECT].suboff = pr_mpane_list_open;
    return 0;
}

int nmenu_write(FILE *fp, void *obj, char *label)
{
    (void)fp;
    (void)obj;
    (void)label;
    return 999;  /* the store hook writes the menu */
}

/* Colour editing: the menu-button mode previews the sample and sets its
   four colours; the pull-down and pop-up modes preview a pane whose
   title takes the display colour, the only colour they use. */
const ST_COLOR_INF nmenu_colours[] = {
    {0, 1, {kNmTitleCol}, {C_SC}, {{250, 175, 120}}},
    {1, 4, {kNmHiLight, kNmHiDark, kNmPanelCol, kNmShowCol}, {C_HC, C_BC, C_PC, C_SC},
     {{250, 139, 120}, {250, 176, 120}, {250, 216, 120}, {250, 259, 120}}},
    {2, 1, {kNmTitleCol}, {C_SC}, {{250, 175, 120}}},
    {0, 0, {NULL}, {0}},
};
const int nmenu_colour_fields[C_COUNT] = {(int)offsetof(Ktnmenu, pc), (int)offsetof(Ktnmenu, sc),
                                          (int)offsetof(Ktnmenu, hc), (int)offsetof(Ktnmenu, bc)};
const char *const nmenu_colour_defaults[C_COUNT] = {kGray, kBlack, kWhite, kBlack};

char kItemWord[] = "Item", kTitleWord[] = "Title";
char kBlue[] = "#000000255";
Kttext c_heading[3];
Ktbutn c_button;
Ktrect c_pane[2];
Ktbutn c_title[2];
Kttext c_item[2];
Ktobj *c_lists[3][5];

Ktobj **colour_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    /* each overlay is headed by its name, white on blue */
    char *heading = v == 1 ? kNmColButton : kNmColTitle;
    c_heading[v] = {{KOTEXT, 0, 1}, 1, 20, 70, (int)strlen(heading), 1, kWhite, kBlue, 0, heading};
    if (v == 1) {
        c_button = bf_nmenu_nmenu_button;
        c_button.hed.id = 0;
        c_button.x = 20;
        c_button.y = 170;
        c_button.w = 200;
        c_button.h = 80;
        c_button.pc1 = c_button.pc2 = work[C_PC];
        c_button.sc1 = c_button.sc2 = work[C_SC];
        c_button.hc1 = work[C_HC];
        c_button.hc2 = work[C_BC];
        c_lists[v][0] = &c_heading[v].hed;
        c_lists[v][1] = &c_button.hed;
        c_lists[v][2] = NULL;
        return c_lists[v];
    }
    int k = v == 0 ? 0 : 1;
    c_pane[k] = {{KORECT, 0, 1}, 3, 68, 168, 154, 100, 1, kGray, kWhite, kBlack};
    c_title[k] = {{KOBUTN, 0, 1}, 0, 70, 170, 150, 30, 5, 0, kTitleWord, kGray, kGray, kWhite,
                  kBlack, work[C_SC], work[C_SC], 0, NULL, NULL, 0, NULL, NULL};
    c_item[k] = {{KOTEXT, 0, 1}, 0, 129, 222, 4, 1, kBlack, kGray, 0, kItemWord};
    c_lists[v][0] = &c_heading[v].hed;
    c_lists[v][1] = &c_pane[k].hed;
    c_lists[v][2] = &c_title[k].hed;
    c_lists[v][3] = &c_item[k].hed;
    c_lists[v][4] = NULL;
    return c_lists[v];
}

int colour_variant(const PE_PANEL *p)
{
    (void)p;
    return bf_nmenu.mode;
}

}  // namespace

Kttext tb_nmenu_menu_select_txt = {{KOTEXT, 0, 1}, 0, 200, 292, 32, 1, kBlack, kGray, 0,
                                   tb_nmenu_menu_select_txt_dat};
Ktbutn bf_nmenu_nmenu_button = {{KOBUTN, 0, 1}, 0, 200, 100, 150, 40, 5, 0, kNmSample,
                                sample_colour[C_PC], sample_colour[C_PC], sample_colour[C_HC],
                                sample_colour[C_BC], sample_colour[C_SC], sample_colour[C_SC], 0,
                                NULL, NULL, 0, NULL, NULL};
Ktbutn tb_nmenu_flg_button[2] = {
    {{KOBUTN, 0, 1}, 1, 200, 240, 90, 20, 2, 0, kNmHide, kLight, kLight, kWhite, kBlack, kBlack,
     kBlack, 0, pr_nmenu_flg_select_button_on, pr_nmenu_not_button_off, 0, NULL, NULL},
    {{KOBUTN, 0, 1}, 1, 290, 240, 90, 20, 2, 0, kNmShow, kLight, kLight, kWhite, kBlack, kBlack,
     kBlack, 1, pr_nmenu_flg_select_button_on, pr_nmenu_not_button_off, 0, NULL, NULL},
};

PE_PANEL pe_nmenu_panel = {KONMENU, "nmenu", nmenu_rows, NM_ROWS, nmenu_menus, 3, nmenu_colours,
                           (int)sizeof(Ktnmenu), (int)offsetof(ST_FIL_NMENU, nmenu),
                           (int)offsetof(ST_FIL_NMENU, pc), C_COUNT, &bf_nmenu, nmenu_extra,
                           nmenu_write, nmenu_show, NULL, nmenu_choice, NULL, NULL, nmenu_store,
                           nmenu_ready, nmenu_colour_fields, colour_variant, colour_preview,
                           sample_master, NULL, nmenu_colour_defaults};

static struct NmenuInit {
    NmenuInit() { nmenu_menus[1].table = pe_mask_table(&tb_nmenu_mask); }
} nmenu_init;

/*
 * pr_nmenu_mode_ent_del --
 *      Enter (flg 0) or remove (flg 1) the objects of a mode on the
 *      property panel.  Results: 0.
 */
int pr_nmenu_mode_ent_del(int mode, int flg)
{
    Ktobj *set[32];
    if (mode < 0 || mode > 2 || !pe_nmenu_panel.built)
        return 0;
    mode_set(mode, set);
    if (flg == 0)
        entered_mode = mode;
    if (!shown())
        return 0;
    for (int i = 0; set[i]; i++) {
        if (flg == 0 && !set[i]->id)
            TKentry(core, 0, set[i]);
        else if (flg == 1 && set[i]->id)
            TKdelete(core, 0, set[i]);
    }
    return 0;
}

/* A press on an initial-display toggle: the other goes off and the
   menu's flag takes the toggle's value. */
int pr_nmenu_flg_select_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    pr_keyin_off();
    for (Ktbutn &t : tb_nmenu_flg_button)
        if (&t != button && t.flg) {
            t.flg = 0;
            redraw(&t);
        }
    bf_nmenu.flg = (int)button->bid;
    return 0;
}

/* A pressed toggle stays pressed when pressed again. */
int pr_nmenu_not_button_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type == 4) {
        button->flg = 1;
        if (c && button->hed.id)
            TKdisplay(c, 0, button);
    }
    return 0;
}

void pe_nmenu_select_text(const char *text)
{
    snprintf(tb_nmenu_pane_label, sizeof tb_nmenu_pane_label, "%s", text ? text : "");
    pe_cut_text(tb_nmenu_menu_select_txt_dat, text ? text : "", PE_NMENU_LABEL - 1);
    if (shown() && tb_nmenu_menu_select_txt.hed.id) {
        TKerase(core, 0, &tb_nmenu_menu_select_txt);
        TKdisplay(core, 0, &tb_nmenu_menu_select_txt);
    }
}

/* The property panel shows the new-menu screen again. */
void pe_nmenu_reenter(Ktcore *c)
{
    if (!c)
        return;
    const PE_PANEL *p = &pe_nmenu_panel;
    TKdeleteAll(c);
    TKentry(c, 1, p->built->tree1);
    TKentry(c, 1, p->built->tree2);
    TKentry(c, 1, tb_entry_contrl);
    if (fl_default) {
        TKdelete(c, 0, &tb_entry_delete);
    } else {
        extern void pe_label_enter(void);
        pe_label_enter();
        pr_label_disp(fl_edit_mode);
    }
    int mode = bf_nmenu.mode;
    for (int m = 0; m < 3; m++)
        pr_nmenu_mode_ent_del(m, 1);
    pr_nmenu_mode_ent_del(mode, 0);
    TKdisplay(c, 2, NULL);
}

int pr_nmenu_inf_disp(char *label)
{
    if (fl_nmenu_gamen != 0)
        return 0;
    return pe_inf_disp(&pe_nmenu_panel, label);
}

int pr_nmenu_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_nmenu_panel);
}

int pr_nmenu_reentry(char *label, FILE *fp) { return pe_reentry(&pe_nmenu_panel, label, fp); }
