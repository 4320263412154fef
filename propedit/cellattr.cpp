/*
 * cellattr.cpp - the second-form table's cell-attribute window: the
 * window with its viewport, the scrollable preview area with the
 * preview table, the numbered title strips, the cell frame and the
 * pointer and motion regions; the three mode buttons; joining and
 * splitting cells by dragging; the heading sub-panel; the cell settings
 * area with its key entry and choice menus; the one-cell commit with
 * the row and column symbols; and the close sequence.
 */
#include "choice.h"
#include "panelkit.h"
#include "t2texts.h"
#include "table.h"
#include "table2.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

int fl_table2, fl_table2_clic_ok;
Ktcore *core_table2, *core_table2_view, *core_table2_prev;
int fl_table2_seru_moni, fl_table2_clic, fl_table2_butncell;
int fl_table2_seru_clic;
int bf_table2_seru_line, bf_table2_seru_clum, bf_table2_seru_no = -1;
int bf_table2_hyouji = 100, bf_table2_sayuu = 100, bf_table2_jyouge = 100;
Ktdtset tmp_dtset;
Ktboxc tb_table2_sub2_boxc;
Kttable2 tb_table2_sub2_clum_title, tb_table2_sub2_line_title;

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kBlack[] = "#000000000",
     kFace[] = "#168168168", kBlue[] = "#000000255", kBack[] = "back",
     kApl[] = "Brevix User's Window";

/* ---------------------------------------------------------------- */
/* The window's objects                                               */
/* ---------------------------------------------------------------- */

const int kViewW = 716, kViewH = 276;
Ktpanel outer_inf = {0, 0, 0, 800, 760, 3, 1, 1, 0, kApl, kT2WinTitle, NULL, kGray, kBlack,
                     kGray, 60};
Ktpanel view_inf = {3, 20, 50, kViewW, kViewH, 2, 0, 0, 0, NULL, NULL, NULL, kWhite, kBlack,
                    kGray, 60};
Ktpanel prev_inf = {3, 0, 0, 100, 100, 0, 0, 0, 0, NULL, NULL, NULL, kWhite, kBlack, kGray, 60};
Ktpanel head_inf = {3, 0, 380, 800, 380, 0, 0, 0, 0, NULL, NULL, NULL, kGray, kBlack, kGray, 60};
Ktcore *core_head;

int sbar1(Ktcore *c, int bp, Ktsbar *s);
int sbar2(Ktcore *c, int bp, Ktsbar *s);
int seru_clic(Ktcore *c, int x, int y, int type, Ktpoit *p);
int seru_move(Ktcore *c, int x, int y, Ktmove *m);

Kttext prompt = {{KOTEXT, 0, 1}, 0, 20, 25, 34, 1, kBlack, kGray, 0, kT2Prompt};
Ktsbar vbar = {{KOSBAR, 0, 1}, 0, 740, 50, 30, 280, 100, kGray, kGray, kWhite, kBlack, sbar1,
               0, NULL};
Ktsbar hbar = {{KOSBAR, 0, 1}, 1, 20, 330, 720, 30, 100, kGray, kGray, kWhite, kBlack, sbar2,
               0, NULL};
Ktpoit cell_point = {{KOPOIT, 0, 1}, 1792, 0, 0, 0, 0, 0, seru_clic, NULL};
Ktmove cell_move = {{KOMOVE, 0, 1}, 256, 0, 0, 0, 0, seru_move, NULL};
int *title_data;        /* the strips' numbers */
int title_cnt;          /* entries of title_data */
int prev_w = 100, prev_h = 100;

/* ---------------------------------------------------------------- */
/* The cell settings area                                             */
/* ---------------------------------------------------------------- */



constexpr ST_KEYIN_CHK K_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
constexpr ST_KEYIN_CHK K_INT = {6, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK K_MARGIN = {8, 0, NULL, 255, 0, 0x1f01};
constexpr ST_KEYIN_CHK K_SYM = {5, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK K_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK K_NONE = {-1, 0, NULL, 0, 0, 0};

ST_DEFINE mode_tab[] = {{kT2Input, 1}, {kT2ShowOnly, 0}, {kT2Calc, 256}, {NULL, 0}};
ST_DEFINE lr_tab[] = {{kT2Left, 1}, {kT2Centre, 0}, {kT2Right, 2}, {NULL, 0}};
ST_DEFINE ud_tab[] = {{kT2Top, 1}, {kT2Centre, 0}, {kT2Bottom, 2}, {NULL, 0}};

struct AreaRow {
    int pos;            /* position in the button list (the id) */
    char *text;
    int bx, by, bw, mode;   /* mode 0 push, 1 toggle */
    int fx, fy, cols;       /* key-in field, cols 0 none */
    ST_KEYIN_CHK chk;
    int menu;               /* a choice: M_*, else -1 */
};

const AreaRow area_rows[] = {
    {T2B_JOIN, kT2Join, 60, 450, 65, 1, 0, 0, 0, K_NONE, -1},
    {T2B_ATTR, kT2CellAttr, 125, 450, 65, 1, 0, 0, 0, K_NONE, -1},
    {T2B_HEAD, kT2Heading, 60, 470, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_COLW, kT2ColW, 60, 520, 130, 1, 220, 522, 4, K_MIN1, -1},
    {T2B_ROWH, kT2RowH, 60, 540, 130, 1, 220, 542, 4, K_MIN1, -1},
    {T2B_MODE, kT2Mode, 60, 560, 130, 0, 220, 560, 17, K_NONE, T2M_MODE},
    {T2B_LINES, kT2Lines, 60, 580, 65, 1, 220, 583, 4, K_MIN1, -1},
    {T2B_DIGITS, kT2Digits, 125, 580, 65, 1, 277, 583, 4, K_MIN1, -1},
    {T2B_IDEC, kT2Idec, 60, 600, 130, 1, 220, 602, 4, K_INT, -1},
    {T2B_LR, kT2LR, 60, 620, 130, 0, 220, 620, 17, K_NONE, T2M_LR},
    {T2B_UD, kT2UD, 60, 640, 130, 0, 220, 640, 17, K_NONE, T2M_UD},
    {T2B_RULE, kT2Rule, 60, 670, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_CONTENT, kT2Content, 60, 690, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_NEXT, kT2Next, 60, 710, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_CANCEL, kT2Cancel, 660, 450, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_COMMIT, kT2Commit, 660, 500, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_COLOUR, kT2Colour, 60, 730, 130, 0, 0, 0, 0, K_NONE, -1},
    {T2B_COLBULK, kT2ColBulk, 660, 520, 130, 1, 0, 0, 0, K_NONE, -1},
    {T2B_ROWBULK, kT2RowBulk, 660, 540, 130, 1, 0, 0, 0, K_NONE, -1},
    {T2B_ALLBULK, kT2AllBulk, 660, 560, 130, 1, 0, 0, 0, K_NONE, -1},
    {T2B_EDIT, kT2Edit, 190, 450, 65, 1, 0, 0, 0, K_NONE, -1},
    {T2B_MTOP, kT2MTop, 390, 620, 130, 1, 540, 620, 4, K_MARGIN, -1},
    {T2B_MBOTTOM, kT2MBottom, 390, 640, 130, 1, 540, 640, 4, K_MARGIN, -1},
    {T2B_MRIGHT, kT2MRight, 390, 660, 130, 1, 540, 660, 4, K_MARGIN, -1},
    {T2B_MLEFT, kT2MLeft, 390, 680, 130, 1, 540, 680, 4, K_MARGIN, -1},
    {T2B_RSYM, kT2RowSym, 390, 710, 130, 1, 541, 713, 34, K_SYM, -1},
    {T2B_CSYM, kT2ColSym, 390, 730, 130, 1, 541, 733, 34, K_SYM, -1},
};
const int kAreaRows = (int)(sizeof area_rows / sizeof area_rows[0]);

struct Area {
    Ktbutn buttons[T2B_COUNT];
    Ktitext fields[T2B_COUNT];
    char texts[T2B_COUNT][128];
    ST_KEYIN_CHK check[T2B_COUNT];
    Kttext displays[T2M_COUNT];
    Ktpoit points[T2M_COUNT];
    Ktmenu menus[T2M_COUNT];
    PE_CHOICE choices[T2M_COUNT];
    char *menu_items[T2M_COUNT][4];
    Ktbutn *list1[T2B_COUNT + 1];     /* every button of the area */
    Ktbutn *list2[T2B_COUNT + 1];     /* without the mode buttons */
    Ktobj *keyins[T2B_COUNT + 1];     /* by id, tb_nop where there is none */
    Ktrect frame;
    Kttext title, coord, line_no, clum_no, kind;
    char line_text[16], clum_text[16], kind_text[64], lines_text[32];
    Kttext lines_paren;
    Ktobj *reduced[16];             /* frame, title, the four mode buttons */
    Ktobj *full[8 * T2B_COUNT];       /* the rest, menus first */
    bool built;
} area;

/* The heading sub-panel: four count fields, 取消 and 戻る. */
enum { H_CTL, H_LTC, H_MCTL, H_MLTC, H_CANCEL, H_BACK, H_COUNT };
struct Heading {
    Ktbutn buttons[H_COUNT];
    Ktitext fields[4];
    char texts[4][128];
    ST_KEYIN_CHK check[4];
    Ktbutn *list[H_COUNT + 1];
    Ktobj *keyins[5];
    Kttext title, labels[5];
    Ktrect areas[7];
    Ktobj *objs[32];
    bool built;
} head;

Ktobj *pt_t2_keyin;             /* the field that has the keys, or NULL */
Ktbutn *pt_t2_keyin_button;

void redraw(Ktcore *c, Ktobj *obj)
{
    if (c && obj && obj->id)
        TKdisplay(c, 0, obj);
}

int area_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int area_button_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int keyin_start(Ktcore *c, Ktitext *f);
int keyin_check(Ktcore *c, Ktitext *f, int key);
int choice_before(PE_CHOICE *ch);
int head_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

ST_DEFINE *menu_table(int m) { return m == T2M_MODE ? mode_tab : m == T2M_LR ? lr_tab : ud_tab; }

void build_area(void)
{
    if (area.built)
        return;
    for (int i = 0; i < T2B_COUNT; i++) {
        area.keyins[i] = tb_nop;
        area.check[i] = K_NONE;
    }
    int nr = 0, nf = 0;
    area.frame = {{KORECT, 0, 1}, 5, 20, 400, 150, 20, 2, kGray, kWhite, kBlack};
    pe_text_init(&area.title, 65, 403, 8, kT2CellTitle, kGray);
    area.reduced[nr++] = &area.frame.hed;
    area.reduced[nr++] = &area.title.hed;
    /* menus first: a declined press on a choice button reaches them */
    for (int i = 0; i < kAreaRows; i++) {
        const AreaRow *r = &area_rows[i];
        if (r->menu < 0)
            continue;
        ST_DEFINE *t = menu_table(r->menu);
        int items = 0;
        while (t[items].str) {
            area.menu_items[r->menu][items] = t[items].str;
            items++;
        }
        Ktmenu *m = &area.menus[r->menu];
        pe_menu_init(m, r->bx, r->by, 280, r->menu == T2M_MODE ? 90 : 120, 60,
                     area.menu_items[r->menu], kWhite, kBlue);
        area.full[nf++] = &m->hed;
    }
    for (int i = 0; i < kAreaRows; i++) {
        const AreaRow *r = &area_rows[i];
        Ktbutn *b = &area.buttons[r->pos];
        pe_button_init(b, r->text, r->bx, r->by, r->bw, r->mode);
        b->pc1 = b->pc2 = kFace;
        b->bid = (XID)r->pos;
        area.check[r->pos] = r->chk;
        bool mode_button = r->pos == T2B_JOIN || r->pos == T2B_ATTR || r->pos == T2B_EDIT ||
                           r->pos == T2B_HEAD;
        if (r->menu >= 0) {
            Kttext *d = &area.displays[r->menu];
            pe_text_init(d, r->fx, r->fy, r->cols, area.texts[r->pos], kGray);
            Ktpoit *pt = &area.points[r->menu];
            memset(pt, 0, sizeof *pt);
            pt->hed.type = KOPOIT;
            pt->hed.flag = 1;
            pt->butn = 256;
            pt->x = r->fx;
            pt->y = r->by;
            pt->w = 150;
            pt->h = 20;
            PE_CHOICE *ch = &area.choices[r->menu];
            memset(ch, 0, sizeof *ch);
            ch->button = b;
            ch->display = d;
            ch->point = pt;
            ch->menu = &area.menus[r->menu];
            ch->table = menu_table(r->menu);
            ch->buttons = area.list2;
            ch->row = -1;
            ch->value = r->menu == T2M_MODE ? &bf_table2_hyouji
                        : r->menu == T2M_LR ? &bf_table2_sayuu : &bf_table2_jyouge;
            ch->before = choice_before;
            pe_choice_init(ch);
            area.full[nf++] = &d->hed;
            area.full[nf++] = &pt->hed;
        } else if (r->cols > 0) {
            b->subon = area_button;
            b->suboff = area_button_off;
            Ktitext *f = &area.fields[r->pos];
            pe_field_init(f, area.texts[r->pos], r->fx, r->fy, r->cols, (XID)r->pos,
                          keyin_start, keyin_check);
            area.keyins[r->pos] = &f->hed;
            area.full[nf++] = &f->hed;
        } else {
            b->subon = area_button;
            b->suboff = area_button_off;
        }
        if (mode_button)
            area.reduced[nr++] = &b->hed;
        else
            area.full[nf++] = &b->hed;
    }
    pe_text_init(&area.coord, 220, 400, 14, kT2Coord, kGray);
    pe_text_init(&area.line_no, 220, 400, 3, area.line_text, kGray);
    pe_text_init(&area.clum_no, 275, 400, 3, area.clum_text, kGray);
    pe_text_init(&area.kind, 340, 400, 20, area.kind_text, kGray);
    snprintf(area.lines_text, sizeof area.lines_text, "%s", kT2LinesText);
    pe_text_init(&area.lines_paren, 210, 583, 17, area.lines_text, kGray);
    for (Kttext *t : {&area.coord, &area.line_no, &area.clum_no, &area.kind})
        area.full[nf++] = &t->hed;
    area.reduced[nr] = NULL;
    area.full[nf] = NULL;
    int n1 = 0, n2 = 0;
    for (int p = 0; p < T2B_COUNT; p++) {
        bool exists = false;
        for (int i = 0; i < kAreaRows; i++)
            exists = exists || area_rows[i].pos == p;
        if (!exists)
            continue;
        area.list1[n1++] = &area.buttons[p];
        if (p != T2B_JOIN && p != T2B_ATTR && p != T2B_HEAD && p != T2B_EDIT)
            area.list2[n2++] = &area.buttons[p];
    }
    area.list1[n1] = NULL;
    area.list2[n2] = NULL;
    area.keyins[T2B_COUNT] = NULL;
    area.built = true;
}

void build_head(void)
{
    if (head.built)
        return;
    char *labels[H_COUNT] = {kT2HFixRows, kT2HFixCols, kT2HMovRows, kT2HMovCols, kT2Cancel,
                             kT2Back};
    int n = 0;
    pe_text_init(&head.title, 40, 20, 10, kT2Heading, kGray);
    head.objs[n++] = &head.title.hed;
    for (int i = 0; i < H_COUNT; i++) {
        Ktbutn *b = &head.buttons[i];
        if (i < 4) {
            pe_button_init(b, labels[i], 60, 60 + 30 * i, 170, 1);
            b->subon = area_button;
            b->suboff = area_button_off;
            pe_field_init(&head.fields[i], head.texts[i], 250, 62 + 30 * i, 4, (XID)i,
                          keyin_start, keyin_check);
            head.check[i] = K_MIN0;
            head.keyins[i] = &head.fields[i].hed;
            head.objs[n++] = &head.fields[i].hed;
        } else {
            pe_button_init(b, labels[i], 60 + 80 * (i - 4), 200, 70, 0);
            b->subon = head_button;
        }
        b->pc1 = b->pc2 = kFace;
        b->bid = (XID)i;
        head.list[i] = b;
        head.objs[n++] = &b->hed;
    }
    /* the heading areas drawn as the table lays them out: the two
       corners shaded, each labelled part in its place */
    static char kCorner[] = "#168168168", kHeading[] = "#224224224";
    const int at[7][4] = {{420, 60, 60, 30}, {480, 60, 180, 30}, {420, 90, 60, 90},
                          {480, 90, 60, 30}, {540, 90, 120, 30}, {480, 120, 60, 60},
                          {540, 120, 120, 60}};
    for (int k = 0; k < 7; k++) {
        char *fill = k == 0 || k == 3 ? kCorner : k == 6 ? kWhite : kHeading;
        head.areas[k] = {{KORECT, 0, 1}, 4, at[k][0], at[k][1], at[k][2], at[k][3], 1, fill,
                         kWhite, kBlack};
        head.objs[n++] = &head.areas[k].hed;
    }
    char *parts[5] = {kT2SFixCol, kT2SFixRow, kT2SMovCol, kT2SMovRow, kT2SData};
    const int part_area[5] = {1, 2, 4, 5, 6};
    for (int k = 0; k < 5; k++) {
        const Ktrect &r = head.areas[part_area[k]];
        pe_text_init(&head.labels[k], r.x + 8, r.y + 8, 6, parts[k], r.c1);
        head.objs[n++] = &head.labels[k].hed;
    }
    head.list[H_COUNT] = NULL;
    head.keyins[4] = NULL;
    head.objs[n] = NULL;
    head.built = true;
}

/* The part that has the keys now: its buttons, fields by id, checks. */
struct Keys {
    Ktcore *core;
    Ktbutn **buttons;
    Ktobj **keyins;
    ST_KEYIN_CHK *check;
    int n;
};

Keys part(void)
{
    PE_T2KEYS sub;
    if (pe_t2sub_keys(&sub) == 0)
        return {sub.core, sub.buttons, sub.keyins, sub.check, sub.n};
    if (fl_set_type_new == 5)
        return {core_head, head.list, head.keyins, head.check, 4};
    return {core_table2, area.list1, area.keyins, area.check, T2B_COUNT};
}

/* Ends the key entry of the window (the field's button released). */
void keys_off(void)
{
    Keys p = part();
    if (p.core && pt_t2_keyin)
        TKkeyoff(p.core);
    if (pt_t2_keyin_button) {
        pt_t2_keyin_button->flg = 0;
        redraw(p.core, &pt_t2_keyin_button->hed);
    }
    pt_t2_keyin = NULL;
    pt_t2_keyin_button = NULL;
}

/* A refused field: its button on, the keys back in it. */
void refocus(int id)
{
    Keys p = part();
    Ktbutn *b = NULL;
    for (int i = 0; p.buttons[i]; i++)
        if ((int)p.buttons[i]->bid == id)
            b = p.buttons[i];
    if (!b)
        return;
    pr_other_button_off(p.core, p.buttons, b);
    b->flg = 1;
    redraw(p.core, &b->hed);
    pt_t2_keyin_button = b;
    pt_t2_keyin = p.keyins[id];
    if (p.core && pt_t2_keyin && pt_t2_keyin->id)
        TKkeysw(p.core, pt_t2_keyin, 1, 0, 0);
}

/* The "セル属性" mode button switched on in the area. */
void attr_on(void)
{
    if (fl_set_type_new != 1)
        return;
    area.buttons[T2B_ATTR].flg = 1;
    redraw(core_table2, &area.buttons[T2B_ATTR].hed);
}

int choice_before(PE_CHOICE *ch)
{
    (void)ch;
    keys_off();
    return 0;
}

/* ---------------------------------------------------------------- */
/* Geometry of the window                                             */
/* ---------------------------------------------------------------- */

void sbar_len_set(void)
{
    int vl = (int)((long long)kViewH * 100 / (prev_h > 0 ? prev_h : 1));
    int hl = (int)((long long)kViewW * 100 / (prev_w > 0 ? prev_w : 1));
    vbar.bl = vl > 100 ? 100 : vl;
    hbar.bl = hl > 100 ? 100 : hl;
    if (vbar.bp > 100 - vbar.bl)
        vbar.bp = 100 - vbar.bl;
    if (hbar.bp > 100 - hbar.bl)
        hbar.bp = 100 - hbar.bl;
}

/* The strip's view and list from the preview. */
void strips_set(void)
{
    Kttable2 &p = tb_table2_sub2_table;
    Kttable2 &c = tb_table2_sub2_clum_title, &l = tb_table2_sub2_line_title;
    c.x = p.x + p.wh - 1;
    c.y = p.y - 18;
    c.vw = (int)((long long)p.vw * p.mw + 4LL * p.wh);
    l.x = p.x - 18;
    l.y = p.y + p.wh - 1;
    l.vh = (int)((long long)p.vh * p.mh + 4LL * p.wh);
    if (c.cwd)
        pr_table2_title_cwd_set(c.cwd, &p);
    if (l.lhd)
        pr_table2_title_lhd_set(l.lhd, &p);
    /* the cells past the strip's end close the cell list */
    int nc = 0, nl = 0;
    while (c.cwd && c.cwd[nc] != -1)
        nc++;
    while (l.lhd && l.lhd[nl] != -1)
        nl++;
    for (int k = 0; k < title_cnt; k++) {
        if (c.dtset)
            c.dtset[k].dmode = k < nc ? 0 : -1;
        if (l.dtset)
            l.dtset[k].dmode = k < nl ? 0 : -1;
    }
}

void strips_free(void)
{
    for (Kttable2 *s : {&tb_table2_sub2_clum_title, &tb_table2_sub2_line_title}) {
        free(s->cwd);
        free(s->lhd);
        free(s->dtset);
        memset(s, 0, sizeof *s);
    }
    free(title_data);
    title_data = NULL;
    title_cnt = 0;
}

/*
 * strips_make --
 *      The two numbered title strips for as many columns and rows as
 *      the larger of the limit and the table's counts.  Results: 0, or
 *      999 with no strips (opening goes on without them).
 */
int strips_make(void)
{
    strips_free();
    long long n = table2_max;
    if (tb_table2_ccnt_new > n)
        n = tb_table2_ccnt_new;
    if (tb_table2_lcnt_new > n)
        n = tb_table2_lcnt_new;
    n += 1;
    title_data = (int *)calloc((size_t)n, sizeof(int));
    Kttable2 *strips[2] = {&tb_table2_sub2_clum_title, &tb_table2_sub2_line_title};
    bool ok = title_data != NULL;
    for (int s = 0; s < 2 && ok; s++) {
        Kttable2 *t = strips[s];
        memset(t, 0, sizeof *t);
        t->hed.type = KOTABLE2;
        t->hed.flag = 1;
        t->wh = 1;
        t->mw = s == 0 ? 1 : 16;
        t->mh = s == 0 ? 16 : 1;
        t->vw = s == 0 ? 0 : 1;
        t->vh = s == 0 ? 1 : 0;
        t->tc = kWhite;
        t->bc = kBlack;
        t->sc = kBack;
        int *list = (int *)calloc((size_t)n + 1, sizeof(int));
        int *one = (int *)calloc(2, sizeof(int));
        t->dtset = (Ktdtset *)calloc((size_t)n + 1, sizeof(Ktdtset));
        if (s == 0) {
            t->cwd = list;
            t->lhd = one;
        } else {
            t->lhd = list;
            t->cwd = one;
        }
        ok = list && one && t->dtset;
        if (!ok)
            break;
        list[0] = -1;
        one[0] = 1;
        one[1] = -1;
        for (long long k = 0; k <= n; k++) {
            Ktdtset *d = &t->dtset[k];
            d->dmode = k < n ? 0 : -1;
            d->clum = 3;
            d->line = 1;
            d->col = kBlack;
            d->bcol = kBack;
            d->vc = kBlack;
            d->hc = kBlack;
            d->type = 0;
            if (k < n)
                d->data = &title_data[k];
        }
    }
    if (!ok) {
        strips_free();
        return 999;
    }
    for (long long k = 0; k < n; k++)
        title_data[k] = (int)k;
    title_cnt = (int)n;
    strips_set();
    return 0;
}

/*
 * window_set --
 *      The preview area's size for the preview's view, the bars'
 *      visible parts, and the scroll positions reset where the table
 *      now fits the viewport after its rows or columns changed.
 */
int window_set(int vw, int vh)
{
    const Kttable2 &t = tb_table2_sub2_table;
    long long w = (long long)vw * t.mw + 8LL * t.wh + t.x;
    long long h = (long long)vh * t.mh + 8LL * t.wh + t.y;
    prev_w = (int)(w > 32767 ? 32767 : w);
    prev_h = (int)(h > 32767 ? 32767 : h);
    sbar_len_set();
    long long dh = (long long)t.mh * pe_table2_height_sum(&t) + t.wh + t.y +
                   (t.ctl ? 2LL * t.wh : 0) + (t.mctl ? 2LL * t.wh : 0);
    long long dw = (long long)t.mw * pe_table2_width_sum(&t) + t.wh + t.x +
                   (t.ltc ? 2LL * t.wh : 0) + (t.mltc ? 2LL * t.wh : 0);
    if (fl_table2_cnt_touch_lhd && dh < kViewH) {
        prev_inf.wy = 0;
        vbar.bp = 0;
    }
    if (fl_table2_cnt_touch_cwd && dw < kViewW) {
        prev_inf.wx = 0;
        hbar.bp = 0;
    }
    prev_inf.ww = prev_w;
    prev_inf.wh = prev_h;
    return 0;
}

/* The cell pointer and motion regions over the cells. */
void edit_obj_set(void)
{
    const Kttable2 &t = tb_table2_sub2_table;
    long long a = pe_table2_region_w(&t), b = pe_table2_region_h(&t);
    for (Ktobj *o : {&cell_point.hed, &cell_move.hed}) {
        int *g = o == &cell_point.hed ? &cell_point.x : &cell_move.x;
        g[0] = t.x + t.wh;
        g[1] = t.y + t.wh;
        g[2] = (int)(a > 32767 ? 32767 : a);
        g[3] = (int)(b > 32767 ? 32767 : b);
    }
    pe_table2_strip_regions_set();
}

void frame_park(int at)
{
    tb_table2_sub2_boxc.x = tb_table2_sub2_boxc.y = at;
    tb_table2_sub2_boxc.w = tb_table2_sub2_boxc.h = 0;
}

/* The frame moved to a box and drawn. */
void frame_place(int x, int y, int w, int h)
{
    if (core_table2_prev && tb_table2_sub2_boxc.hed.id)
        TKdelete(core_table2_prev, 0, &tb_table2_sub2_boxc);
    tb_table2_sub2_boxc.x = x;
    tb_table2_sub2_boxc.y = y;
    tb_table2_sub2_boxc.w = w;
    tb_table2_sub2_boxc.h = h;
    if (core_table2_prev)
        TKentry(core_table2_prev, 0, &tb_table2_sub2_boxc);
}

/* The preview's objects out of / back into the preview area. */
void preview_out(void)
{
    if (!core_table2_prev)
        return;
    for (Ktobj *o : {&cell_move.hed, &cell_point.hed, &tb_table2_sub2_boxc.hed,
                     &tb_table2_sub2_table.hed, &tb_table2_sub2_clum_title.hed,
                     &tb_table2_sub2_line_title.hed})
        if (o->id)
            TKdelete(core_table2_prev, 0, o);
    pe_table2_strip_regions(0);
}

void preview_in(bool with_move)
{
    if (!core_table2_prev)
        return;
    TKchginf(core_table2_prev, &prev_inf);
    if (tb_table2_sub2_clum_title.dtset)
        TKentry(core_table2_prev, 0, &tb_table2_sub2_clum_title);
    if (tb_table2_sub2_line_title.dtset)
        TKentry(core_table2_prev, 0, &tb_table2_sub2_line_title);
    TKentry(core_table2_prev, 0, &tb_table2_sub2_table);
    TKentry(core_table2_prev, 0, &cell_point);
    if (with_move)
        TKentry(core_table2_prev, 0, &cell_move);
    TKentry(core_table2_prev, 0, &tb_table2_sub2_boxc);
    pe_table2_strip_regions(1);
}

/* The view of both tables from the widths and heights, and the
   preview area, bars, regions and strips after it. */
void relayout(void)
{
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
        long long w = pe_table2_width_sum(&tb_table2_sub2_table);
        long long h = pe_table2_height_sum(&tb_table2_sub2_table);
        t->vw = (int)(w > 0x7fffffff ? 0x7fffffff : w);
        t->vh = (int)(h > 0x7fffffff ? 0x7fffffff : h);
    }
    window_set(tb_table2_sub2_table.vw, tb_table2_sub2_table.vh);
    edit_obj_set();
    strips_set();
    if (core_table2) {
        redraw(core_table2, &vbar.hed);
        redraw(core_table2, &hbar.hed);
    }
}

void clic_ok_set(void)
{
    const Kttable2 &t = tb_table2_sub2_table;
    fl_table2_clic_ok = (long long)t.ctl + t.mctl < tb_table2_lcnt_new &&
                        (long long)t.ltc + t.mltc < tb_table2_ccnt_new;
}

/* ---------------------------------------------------------------- */
/* The cell settings area: fill and check                             */
/* ---------------------------------------------------------------- */

void set_text(int id, long long v) { snprintf(area.texts[id], 128, "%lld", v); }

int field_int(int id) { return (int)strtol(area.texts[id], NULL, 10); }

void choice_text(int m, int value)
{
    int k = pr_def_search(value, menu_table(m));
    if (k >= 0)
        snprintf(area.displays[m].text, 128, "%s", menu_table(m)[k].str);
}

/*
 * seru_disp --
 *      Fill the area from the working cell and the working table: sizes
 *      of its column and row, the cell's fields, kind, choices, margins
 *      and symbols.
 */
void seru_disp(void)
{
    keys_off();
    pr_all_button_off(core_table2, area.list2);
    int l = bf_table2_seru_line, c = bf_table2_seru_clum;
    const Ktdtset &d = tmp_dtset;
    set_text(T2B_COLW, bf_table2.cwd ? bf_table2.cwd[c] : 0);
    set_text(T2B_ROWH, bf_table2.lhd ? bf_table2.lhd[l] : 0);
    set_text(T2B_LINES, d.line);
    set_text(T2B_DIGITS, d.clum);
    set_text(T2B_IDEC, d.idec);
    snprintf(area.line_text, sizeof area.line_text, "%d", l);
    snprintf(area.clum_text, sizeof area.clum_text, "%d", c);
    int kind = pr_table2_seru_type(l, c);
    fl_table2_seru_type = kind;
    snprintf(area.kind_text, sizeof area.kind_text, "%s",
             kind == 1 ? kT2KindFixed : kind == 2 ? kT2KindMoving : kT2KindCell);
    choice_text(T2M_MODE, d.dmode);
    choice_text(T2M_LR, d.posi & 0xffff);
    choice_text(T2M_UD, d.posi2 & 0xffff);
    set_text(T2B_MLEFT, ((unsigned)d.posi >> 24) & 0xff);
    set_text(T2B_MRIGHT, ((unsigned)d.posi >> 16) & 0xff);
    set_text(T2B_MTOP, ((unsigned)d.posi2 >> 24) & 0xff);
    set_text(T2B_MBOTTOM, ((unsigned)d.posi2 >> 16) & 0xff);
    const char *rs = l < tb_table2_symbol_cnt && pt_table2_line_symbol ? pt_table2_line_symbol[l]
                                                                      : "";
    const char *cs = c < tb_table2_symbol_cnt && pt_table2_clum_symbol ? pt_table2_clum_symbol[c]
                                                                      : "";
    pe_cut_text(area.texts[T2B_RSYM], rs ? rs : "", 119);
    pe_cut_text(area.texts[T2B_CSYM], cs ? cs : "", 119);
    if (core_table2 && fl_table2_seru_moni == 2)
        TKdisplay(core_table2, 1, area.full);
}

/* The area's check before a commit: sizes, display rows and columns,
   confirmed characters.  0, or -1 with the keys in the failing field. */
int seru_data_chk(void)
{
    for (int id : {T2B_COLW, T2B_ROWH, T2B_LINES, T2B_DIGITS, T2B_IDEC}) {
        int code = pe_check_text(area.texts[id], &area.check[id]);
        if (code == 0)
            code = pe_t2sub_size_code(id);
        if (code != 0) {
            char *why = pe_error_text(code);
            pr_err_message(core_table2, NULL, why ? why : bf_error_msg1);
            refocus(id);
            return -1;
        }
    }
    return 0;
}

/* ---------------------------------------------------------------- */
/* Symbols                                                            */
/* ---------------------------------------------------------------- */

/* The live name entry of a table2 symbol text, NULL when none. */
ST_SET_LABEL *symbol_entry(const char *text, bool live)
{
    if (!text || !*text)
        return NULL;
    for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next) {
        ST_SET_LABEL *s = (ST_SET_LABEL *)q->dat;
        if (s->type == -1 && s->flag == (live ? 1 : 0) && s->label && strcmp(s->label, text) == 0)
            return s;
    }
    return NULL;
}

/* A symbol registered with type -1 (the entry keeps its own copy). */
int symbol_register(const char *text)
{
    if (!text || !*text)
        return 0;
    ST_SET_LABEL *old = symbol_entry(text, false);
    if (old) {
        old->flag = 1;
        return 0;
    }
    char *copy = strdup(text);
    if (!copy)
        return 999;
    if (pr_name_entry(-1, copy) != 0) {
        free(copy);
        return 999;
    }
    return 0;
}

/* Checks a symbol field: 0 accepted, 999 refused (its text shown and
   the keys in the field). */
int symbol_refused(int id)
{
    char *text = area.texts[id];
    if (!*text)
        return 0;
    if (pr_label_check(text) != 0) {
        refocus(id);
        return 999;
    }
    if (strcmp(text, pe_table2_text(T2_LABEL)) == 0 || strcmp(text, bf_label.str) == 0) {
        pr_err_message(core_table2, NULL, kMsgTaken);
        refocus(id);
        return 999;
    }
    return 0;
}

int replace_symbol(char **list, int index, const char *text)
{
    if (!list || index < 0 || index >= tb_table2_symbol_cnt)
        return 999;
    char *s = strdup(text);
    if (!s)
        return 999;
    free(list[index]);
    list[index] = s;
    return symbol_register(s);
}

}  // namespace

/*
 * pr_table2_cell_symbol_kakutei --
 *      Store the two symbol fields as the symbols of column clum and row
 *      line.  The present symbols leave the name list first, so that the
 *      same text passes; a refusal puts them back, so that they stay
 *      protected.  Results: 0, 999 when a symbol is refused (its field
 *      has the keys) or memory ran out.
 */
int pr_table2_cell_symbol_kakutei(Ktcore *c, int clum, int line)
{
    (void)c;
    if (pe_table2_symbol_room(clum > line ? clum + 1 : line + 1) != 0)
        return 999;
    ST_SET_LABEL *oc = symbol_entry(pt_table2_clum_symbol[clum], true);
    ST_SET_LABEL *ol = symbol_entry(pt_table2_line_symbol[line], true);
    for (ST_SET_LABEL *s : {oc, ol})
        if (s)
            s->flag = 0;
    auto restore = [&]() {
        for (ST_SET_LABEL *s : {oc, ol})
            if (s)
                s->flag = 1;
    };
    if (symbol_refused(T2B_RSYM) != 0) {
        restore();
        return 999;
    }
    if (replace_symbol(pt_table2_line_symbol, line, area.texts[T2B_RSYM]) != 0) {
        restore();
        return 999;
    }
    if (symbol_refused(T2B_CSYM) != 0) {
        /* the row symbol is stored; the column keeps its old one */
        if (oc && strcmp(oc->label, area.texts[T2B_RSYM]) != 0)
            oc->flag = 1;
        return 999;
    }
    return replace_symbol(pt_table2_clum_symbol, clum, area.texts[T2B_CSYM]);
}

namespace {

/* ---------------------------------------------------------------- */
/* The one-cell commit                                                */
/* ---------------------------------------------------------------- */

/*
 * seru_kakutei --
 *      １セル設定: the area's fields and the working cell into the
 *      current cell of the working and preview tables, the symbols
 *      stored, the preview laid out again.  Results: 0, -1 after a
 *      refused field, or 999 when memory ran out (nothing changed).
 */
int seru_kakutei(void)
{
    keys_off();
    if (bf_table2_seru_no < 0 || !bf_table2.dtset || !tb_table2_sub2_table.dtset)
        return 0;
    if (seru_data_chk() != 0)
        return -1;
    int l = bf_table2_seru_line, c = bf_table2_seru_clum;
    if (pr_table2_cell_symbol_kakutei(core_table2, c, l) != 0)
        return 0;
    int w = field_int(T2B_COLW), h = field_int(T2B_ROWH);
    Ktdtset &d = tmp_dtset;
    if (bf_table2_hyouji == 100)
        bf_table2_hyouji = d.dmode;
    if (bf_table2_sayuu == 100)
        bf_table2_sayuu = d.posi & 0xffff;
    if (bf_table2_jyouge == 100)
        bf_table2_jyouge = d.posi2 & 0xffff;
    d.dmode = bf_table2_hyouji;
    d.line = field_int(T2B_LINES);
    d.clum = field_int(T2B_DIGITS);
    d.idec = field_int(T2B_IDEC);
    d.posi = (int)(((unsigned)field_int(T2B_MLEFT) << 24) + (unsigned)bf_table2_sayuu +
                   ((unsigned)field_int(T2B_MRIGHT) << 16));
    d.posi2 = (int)(((unsigned)field_int(T2B_MTOP) << 24) + (unsigned)bf_table2_jyouge +
                    ((unsigned)field_int(T2B_MBOTTOM) << 16));
    /* both copies made before either cell is touched */
    Ktdtset a, b;
    if (pe_table2_cell_copy(&d, &a) != 0 || pe_table2_cell_copy(&d, &b) != 0) {
        pe_table2_cell_free(&a);
        return 999;
    }
    preview_out();
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
        t->cwd[c] = w;
        t->lhd[l] = h;
    }
    long long k = (long long)l * tb_table2_ccnt_new + c;
    pe_table2_cell_free(&bf_table2.dtset[k]);
    bf_table2.dtset[k] = a;
    pe_table2_cell_free(&tb_table2_sub2_table.dtset[k]);
    tb_table2_sub2_table.dtset[k] = b;
    relayout();
    pr_table2_jyoutai_dataset();
    int box[4];
    pr_table2_boxc_calc((int)k, box);
    tb_table2_sub2_boxc.x = box[0];
    tb_table2_sub2_boxc.y = box[1];
    tb_table2_sub2_boxc.w = box[2];
    tb_table2_sub2_boxc.h = box[3];
    preview_in(true);
    return 0;
}

/* 取消: the pending choices back to the working cell's own values. */
void seru_torikesi(void)
{
    bf_table2_hyouji = tmp_dtset.dmode;
    bf_table2_sayuu = tmp_dtset.posi & 0xffff;
    bf_table2_jyouge = tmp_dtset.posi2 & 0xffff;
    seru_disp();
}

/* ---------------------------------------------------------------- */
/* Mode buttons                                                       */
/* ---------------------------------------------------------------- */

void mode_buttons(int on)
{
    for (int b : {T2B_JOIN, T2B_ATTR, T2B_EDIT}) {
        area.buttons[b].flg = b == on ? 1 : 0;
        redraw(core_table2, &area.buttons[b].hed);
    }
}

/* The full cell settings leave; the reduced area stays. */
void full_out(void)
{
    if (fl_table2_seru_moni == 2 && core_table2) {
        keys_off();
        pr_all_button_off(core_table2, area.list2);
        TKdelete(core_table2, 1, area.full);
    }
    fl_table2_seru_moni = 1;
    fl_table2_clic = 1;
}

void attr_mode(void)
{
    fl_table2_hensyu_on = 1;
    fl_table2_ketugou_on = 0;
    fl_table2_clic = fl_table2_seru_moni == 2 ? 0 : 1;
    mode_buttons(T2B_ATTR);
    pe_table2_edit_mode(0);
    if (core_table2_prev && cell_move.hed.id)
        TKdelete(core_table2_prev, 0, &cell_move);
    frame_park(2000);
    frame_place(2000, 2000, 0, 0);
}

void join_mode(void)
{
    fl_table2_ketugou_on = 1;
    fl_table2_hensyu_on = 0;
    mode_buttons(T2B_JOIN);
    pe_table2_edit_mode(0);
    full_out();
    if (core_table2_prev) {
        if (!cell_move.hed.id)
            TKentry(core_table2_prev, 0, &cell_move);
    }
    frame_place(-1000, -1000, 0, 0);
    pr_table2_jyoutai_dataset();
}

void edit_mode(void)
{
    fl_table2_ketugou_on = 0;
    fl_table2_hensyu_on = 0;
    mode_buttons(T2B_EDIT);
    full_out();
    if (core_table2_prev && !cell_move.hed.id)
        TKentry(core_table2_prev, 0, &cell_move);
    frame_place(-1000, -1000, 0, 0);
    pe_table2_edit_mode(1);
}

void head_fill(void)
{
    const Kttable2 &t = bf_table2;
    const int v[4] = {t.ctl, t.ltc, t.mctl, t.mltc};
    for (int i = 0; i < 4; i++) {
        snprintf(head.texts[i], 128, "%d", v[i]);
        redraw(core_head, &head.fields[i].hed);
    }
}

/* 見出し設定: the heading sub-panel over the area, join mode on. */
int head_open(void)
{
    if (fl_set_type_new != 1 || core_head)
        return 0;
    keys_off();
    pe_table2_edit_mode(0);
    full_out();
    fl_table2_ketugou_on = 1;
    fl_table2_hensyu_on = 0;
    mode_buttons(T2B_JOIN);
    if (core_table2_prev && !cell_move.hed.id)
        TKentry(core_table2_prev, 0, &cell_move);
    build_head();
    core_head = TKopen(root, core_table2->kit, &head_inf);
    if (!core_head) {
        redraw(core_table2, &area.buttons[T2B_HEAD].hed);
        return -1;
    }
    pr_all_button_off(NULL, head.list);
    TKentry(core_head, 1, head.objs);
    fl_set_type_new = 5;
    head_fill();
    frame_place(-1000, -1000, 0, 0);
    return 0;
}

void head_close(void)
{
    if (!core_head)
        return;
    keys_off();
    TKdelete(core_head, 1, head.objs);
    TKclose(core_head);
    core_head = NULL;
    fl_set_type_new = 1;
}

/*
 * head_kakutei --
 *      戻る: the four counts checked and stored in both tables, joins
 *      across the new heading boundaries dissolved, the preview laid
 *      out again, the sub-panel closed.  Results: 0, or -1 with the keys
 *      in the refused field.
 */
int head_kakutei(void)
{
    keys_off();
    int v[4];
    for (int i = 0; i < 4; i++) {
        int code = pe_check_text(head.texts[i], &head.check[i]);
        if (code != 0) {
            char *why = pe_error_text(code);
            pr_err_message(core_head, NULL, why ? why : bf_error_msg1);
            refocus(i);
            return -1;
        }
        v[i] = (int)strtol(head.texts[i], NULL, 10);
    }
    pe_table2_heading_set(v[H_CTL], v[H_LTC], v[H_MCTL], v[H_MLTC]);
    preview_out();
    relayout();
    preview_in(true);
    head_close();
    fl_table2_clic = 1;
    clic_ok_set();
    pr_table2_jyoutai_dataset();
    frame_place(2000, 2000, 0, 0);
    return 0;
}

int head_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    if ((int)b->bid == H_BACK)
        return head_kakutei();
    keys_off();
    pr_all_button_off(core_head, head.list);
    head_fill();
    return 0;
}

/* ---------------------------------------------------------------- */
/* Pointer in the preview                                             */
/* ---------------------------------------------------------------- */

int press_x, press_y;           /* the join drag's press point */
int start_line, start_clum;     /* its start cell (a join's first cell) */
int join_x, join_w_x, join_y;   /* the start's join box x and y (cut drags) */
int cut_req;                    /* 1 columns, 2 rows, 3 both */

/* A cell under a point, a covered cell giving its join's first cell. */
void first_cell(int x, int y, int *line, int *clum)
{
    pr_table2_seru_calc2(x, y, line, clum);
    long long k = (long long)*line * tb_table2_ccnt_new + *clum;
    if (tb_table2_seru_jyoutai && k < tb_table2_serusu_new &&
        tb_table2_seru_jyoutai[k].seru_jyoutai == 3) {
        int s = tb_table2_seru_jyoutai[k].kaisi_seruno;
        *line = s / tb_table2_ccnt_new;
        *clum = s % tb_table2_ccnt_new;
    }
}

/*
 * cell_click --
 *      A release in cell-attribute mode: the cell (its join's first
 *      cell) becomes current, the frame goes round it, the pending
 *      choices are reset and the working cell becomes a copy of it; the
 *      area shows it.  Results: 0, or 999 when the copy failed.
 */
int cell_click(int x, int y)
{
    fl_table2_seru_clic = fl_set_type_new != 1;
    int l, c;
    first_cell(x, y, &l, &c);
    long long k = (long long)l * tb_table2_ccnt_new + c;
    bf_table2_seru_line = l;
    bf_table2_seru_clum = c;
    bf_table2_seru_no = (int)k;
    int box[4];
    pr_table2_boxc_calc((int)k, box);
    frame_place(box[0], box[1], box[2], box[3]);
    bf_table2_hyouji = bf_table2_sayuu = bf_table2_jyouge = 100;
    pe_t2sub_pending_reset();
    pe_table2_cell_free(&tmp_dtset);
    memset(&tmp_dtset, 0, sizeof tmp_dtset);
    if (!bf_table2.dtset || pe_table2_cell_copy(&bf_table2.dtset[k], &tmp_dtset) != 0)
        return 999;
    if (fl_set_type_new == 6)
        return pe_table2_colour_click();
    if (fl_set_type_new == 1) {
        if (fl_table2_clic || fl_table2_seru_moni != 2) {
            if (core_table2)
                TKentry(core_table2, 1, area.full);
            fl_table2_clic = 0;
            fl_table2_seru_moni = 2;
        }
        seru_disp();
    } else {
        snprintf(area.line_text, sizeof area.line_text, "%d", l);
        snprintf(area.clum_text, sizeof area.clum_text, "%d", c);
        return pe_t2sub_clicked();
    }
    return 0;
}

int seru_clic(Ktcore *c, int x, int y, int type, Ktpoit *p)
{
    (void)c;
    (void)p;
    if (!fl_table2_clic_ok)
        return 0;
    if (!fl_table2_ketugou_on && !fl_table2_hensyu_on)
        return pr_table2_select_cell_clic(c, x, y, type, p);
    if (type == 5 && fl_table2_ketugou_on) {
        int ex = x < bf_table2_x_limit ? x : bf_table2_x_limit;
        int ey = y < bf_table2_y_limit ? y : bf_table2_y_limit;
        int el, ec;
        /* a rubber band 1 pixel wide or high keeps the start column or row */
        pr_table2_seru_calc2(ex, ey, &el, &ec);
        if (tb_table2_sub2_boxc.w <= 1)
            ec = start_clum;
        if (tb_table2_sub2_boxc.h <= 1)
            el = start_line;
        if (core_table2_prev) {
            for (Ktobj *o : {&tb_table2_sub2_boxc.hed, &tb_table2_sub2_table.hed,
                             &cell_point.hed, &cell_move.hed})
                if (o->id)
                    TKdelete(core_table2_prev, 0, o);
        }
        pe_table2_join_commit(start_line, start_clum, el, ec, cut_req);
        pr_table2_jyoutai_dataset();
        frame_park(2000);
        if (core_table2_prev) {
            TKentry(core_table2_prev, 0, &tb_table2_sub2_table);
            TKentry(core_table2_prev, 0, &cell_point);
            TKentry(core_table2_prev, 0, &cell_move);
            TKentry(core_table2_prev, 0, &tb_table2_sub2_boxc);
        }
        return 0;
    }
    if (type == 5 && fl_table2_hensyu_on)
        return cell_click(x, y);
    if (type == 4 && fl_table2_ketugou_on) {
        press_x = x;
        press_y = y;
        cut_req = 0;
        int l, cl;
        pr_table2_seru_calc2(x, y, &l, &cl);
        long long k = (long long)l * tb_table2_ccnt_new + cl;
        const SERU_JYOUTAI *s = tb_table2_seru_jyoutai && k < tb_table2_serusu_new
                                    ? &tb_table2_seru_jyoutai[k] : NULL;
        if (s && s->seru_jyoutai != 1) {
            const SERU_JYOUTAI *f = &tb_table2_seru_jyoutai[s->kaisi_seruno];
            start_line = s->kaisi_seruno / tb_table2_ccnt_new;
            start_clum = s->kaisi_seruno % tb_table2_ccnt_new;
            bf_table2_k_boxc_x = f->ato_x;
            bf_table2_k_boxc_y = f->ato_y;
            join_x = f->ato_x;
            join_y = f->ato_y;
        } else {
            start_line = l;
            start_clum = cl;
            pr_table2_seru_calc(l, cl);
            join_x = bf_table2_k_boxc_x;
            join_y = bf_table2_k_boxc_y;
        }
        (void)join_w_x;
        pr_table2_midasi_um_check(start_line, start_clum);
        return 0;
    }
    return 0;
}

/*
 * seru_move --
 *      The join's rubber band from its origin to the pointer, cut to the
 *      drag limits; dragging back inside a join asks for a cut.
 */
int seru_move(Ktcore *c, int x, int y, Ktmove *m)
{
    if (!fl_table2_ketugou_on && !fl_table2_hensyu_on)
        return pr_table2_select_cell_move(c, x, y, m);
    if (!fl_table2_ketugou_on || !fl_table2_clic_ok)
        return 0;
    long long k = (long long)start_line * tb_table2_ccnt_new + start_clum;
    bool is_join = tb_table2_seru_jyoutai && k < tb_table2_serusu_new &&
                   tb_table2_seru_jyoutai[k].seru_jyoutai == 2;
    int req = 0, w, h;
    if (x >= press_x)
        w = (x < bf_table2_x_limit ? x : bf_table2_x_limit) - bf_table2_k_boxc_x;
    else if (x < bf_table2_k_boxc_x)
        w = 1;
    else if (is_join) {
        w = x - join_x;
        req |= 1;
    } else
        w = x - bf_table2_k_boxc_x;
    if (y >= press_y)
        h = (y < bf_table2_y_limit ? y : bf_table2_y_limit) - bf_table2_k_boxc_y;
    else if (y < bf_table2_k_boxc_y)
        h = 1;
    else if (is_join) {
        h = y - join_y;
        req |= 2;
    } else
        h = y - bf_table2_k_boxc_y;
    cut_req = req;
    frame_place(bf_table2_k_boxc_x, bf_table2_k_boxc_y, w < 1 ? 1 : w, h < 1 ? 1 : h);
    return 0;
}

/* ---------------------------------------------------------------- */
/* Buttons and key entry of the area and the heading sub-panel        */
/* ---------------------------------------------------------------- */

/* The key-in field of a button of the current part, NULL for none. */
Ktobj *field_of(Ktbutn *b)
{
    Keys p = part();
    int id = (int)b->bid;
    for (int i = 0; p.buttons[i]; i++)
        if (p.buttons[i] == b)
            return id < p.n && p.keyins[id] != tb_nop ? p.keyins[id] : NULL;
    return NULL;
}

int area_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    int id = (int)b->bid;
    bool in_area = b >= area.buttons && b < area.buttons + T2B_COUNT;
    if (in_area && id == T2B_ATTR && type == 4) {
        attr_mode();
        return 0;
    }
    if (in_area && id == T2B_JOIN && type == 4) {
        join_mode();
        return 0;
    }
    if (in_area && id == T2B_EDIT && type == 4) {
        edit_mode();
        return 0;
    }
    if (in_area && id == T2B_HEAD)
        return type == 5 ? head_open() : 0;
    if (in_area && (id == T2B_RULE || id == T2B_CONTENT || id == T2B_NEXT))
        return type == 5 ? pe_t2sub_open(id) : 0;
    if (in_area && id == T2B_COMMIT)
        return type == 5 ? seru_kakutei() : 0;
    if (in_area && id == T2B_COLOUR)
        return pr_table2_color2_start(c, b, type);
    if (in_area && (id == T2B_COLBULK || id == T2B_ROWBULK || id == T2B_ALLBULK))
        return pr_table2_ikkatu_on(c, b, type);
    if (in_area && id == T2B_CANCEL) {
        if (type == 5)
            seru_torikesi();
        return 0;
    }
    Ktobj *f = field_of(b);
    if (!f || type != 4) {
        pt_t2_keyin = NULL;
        return 0;
    }
    Keys p = part();
    pr_other_button_off(c, p.buttons, b);
    attr_on();
    if (pt_t2_keyin && pt_t2_keyin != f && c)
        TKkeyoff(c);
    pt_t2_keyin_button = b;
    pt_t2_keyin = f;
    if (c && f->id)
        TKkeysw(c, f, 1, 0, 0);
    return 0;
}

/* A mode button pressed again stays on; a field's button lets go. */
int area_button_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    bool in_area = b >= area.buttons && b < area.buttons + T2B_COUNT;
    int id = (int)b->bid;
    if (in_area && (id == T2B_JOIN || id == T2B_ATTR || id == T2B_EDIT)) {
        b->flg = 1;
        redraw(c, &b->hed);
        return 0;
    }
    if (in_area && (id == T2B_COLBULK || id == T2B_ROWBULK || id == T2B_ALLBULK))
        return pr_table2_ikkatu_off(c, b, type);
    if (c && pt_t2_keyin)
        TKkeyoff(c);
    pt_t2_keyin = NULL;
    pt_t2_keyin_button = NULL;
    return 0;
}

int keyin_start(Ktcore *c, Ktitext *f)
{
    Keys p = part();
    int id = (int)f->id;
    Ktbutn *b = NULL;
    for (int i = 0; p.buttons[i]; i++)
        if ((int)p.buttons[i]->bid == id)
            b = p.buttons[i];
    if (!b)
        return 0;
    pr_other_button_off(c, p.buttons, b);
    attr_on();
    if (pt_t2_keyin && pt_t2_keyin != &f->hed && c)
        TKkeyoff(c);
    b->flg = 1;
    redraw(c, &b->hed);
    pt_t2_keyin_button = b;
    pt_t2_keyin = &f->hed;
    return 0;
}

/* The end of a field's entry: its check row; a refusal shows its text
   and keeps the keys in the field (-1). */
int keyin_check(Ktcore *c, Ktitext *f, int key)
{
    (void)key;
    Keys p = part();
    int id = (int)f->id;
    if (id < 0 || id >= p.n)
        return 0;
    int code = pe_check_text(f->text, &p.check[id]);
    if (code == 0)
        code = pe_t2sub_size_code(id);
    pe_t2sub_key_end(id);
    if (code != 0) {
        char *why = pe_error_text(code);
        pr_err_message(c, NULL, why ? why : bf_error_msg1);
        /* the toolkit has ended the entry before asking: start it again */
        pt_t2_keyin = &f->hed;
        if (c && f->hed.id)
            TKkeysw(c, &f->hed, 1, 0, 0);
        return -1;
    }
    redraw(c, &f->hed);
    if (pt_t2_keyin_button) {
        pt_t2_keyin_button->flg = 0;
        redraw(c, &pt_t2_keyin_button->hed);
    }
    pt_t2_keyin = NULL;
    pt_t2_keyin_button = NULL;
    return 0;
}

int sbar1(Ktcore *c, int bp, Ktsbar *s)
{
    (void)c;
    s->bp = bp;
    prev_inf.wy = -(int)(((long long)bp * prev_h + 50) / 100);
    if (core_table2_prev)
        TKchginf(core_table2_prev, &prev_inf);
    return 0;
}

int sbar2(Ktcore *c, int bp, Ktsbar *s)
{
    (void)c;
    s->bp = bp;
    prev_inf.wx = -(int)(((long long)bp * prev_w + 50) / 100);
    if (core_table2_prev)
        TKchginf(core_table2_prev, &prev_inf);
    return 0;
}

Ktobj *outer_objs[] = {&prompt.hed, &vbar.hed, &hbar.hed, NULL};
bool fl_cover;
bool fl_outer_closing;      /* the window's close request is running */

/*
 * window_open --
 *      Build and open the window over the working table: the fields of
 *      the main panel read into it, the preview with its colours, the
 *      strips, regions, frame and the reduced cell area in join mode.
 *      Results: 0, or -1 when a panel cannot be opened.
 */
int window_open(void)
{
    const char *bc = getenv("BUTNCELL");
    fl_table2_butncell = bc && strcmp(bc, "on") == 0;
    pr_window_center(root, &outer_inf);
    const Kttable2 &f = tb_table2_work.table2;
    (void)f;
    int v[9];
    const int rows[9] = {T2_X, T2_Y, T2_WH, T2_MW, T2_MH, T2_VW, T2_VH, T2_STAL, T2_STAC};
    for (int i = 0; i < 9; i++)
        v[i] = (int)strtol(pe_table2_text(rows[i]), NULL, 10);
    bf_table2.x = v[0];
    bf_table2.y = v[1];
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
        t->wh = v[2];
        t->mw = v[3];
        t->mh = v[4];
        t->vw = v[5];
        t->vh = v[6];
        t->stal = v[7];
        t->stac = v[8];
    }
    snprintf(bf_table2_label, sizeof bf_table2_label, "%s", pe_table2_text(T2_LABEL));
    snprintf(bf_table2_call1, sizeof bf_table2_call1, "%s", pe_table2_text(T2_SUBS));
    snprintf(bf_table2_call2, sizeof bf_table2_call2, "%s", pe_table2_text(T2_SUBB));
    snprintf(bf_table2_call3, sizeof bf_table2_call3, "%s", pe_table2_text(T2_SUBE));
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
        char **slot[3] = {&t->tc, &t->bc, &t->sc};
        for (int k = 0; k < 3; k++) {
            char *n = NULL;
            if (pr_color_alloc(&n, tb_table2_colour[k]) == 0) {
                if (*slot[k])
                    pr_color_free(*slot[k]);
                *slot[k] = n;
            }
        }
    }
    clic_ok_set();
    vbar.bp = hbar.bp = 0;
    prev_inf.wx = prev_inf.wy = 0;
    relayout();
    fl_table2_cnt_touch_cwd = fl_table2_cnt_touch_lhd = 0;
    strips_make();
    core_table2 = TKopen(root, core ? core->kit : 0, &outer_inf);
    core_table2_view = core_table2 ? TKopen(root, core_table2->kit, &view_inf) : NULL;
    core_table2_prev = core_table2_view ? TKopen(root, core_table2_view->kit, &prev_inf) : NULL;
    if (!core_table2_prev) {
        for (Ktcore **k : {&core_table2_view, &core_table2})
            if (*k) {
                TKclose(*k);
                *k = NULL;
            }
        printf("## window not open ! ! ##\n");
        fflush(stdout);
        strips_free();
        return -1;
    }
    build_area();
    fl_table2_ketugou_on = 1;
    fl_table2_hensyu_on = 0;
    area.buttons[T2B_JOIN].flg = 1;
    area.buttons[T2B_ATTR].flg = 0;
    area.buttons[T2B_EDIT].flg = 0;
    TKnotify(core_table2, KEXIT, (KTfunc)pr_table2_ichiran_exit);
    TKentry(core_table2, 1, outer_objs);
    TKentry(core_table2, 1, area.reduced);
    fl_table2_clic = 1;
    fl_set_type_new = 1;
    fl_table2_seru_moni = 1;
    bf_table2_seru_no = -1;
    pr_table2_jyoutai_dataset();
    frame_park(2000);
    tb_table2_sub2_boxc = {{KOBOXC, 0, 1}, 0, 2000, 2000, 0, 0, kBlack, kWhite, 0, 0, 0, 0, 0};
    preview_in(true);
    pe_table2_edit_open();
    return 0;
}

}  // namespace

/*
 * pr_table2_ichiran_on --
 *      セル属性設定, on release: the main checks, then the main panel
 *      covered and the window opened.  Results: 0, the checks' failure,
 *      or -1 when the window cannot be opened (the cover removed).
 */
int pr_table2_ichiran_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || fl_table2)
        return 0;
    if (button) {
        button->flg = 0;
        if (core && button->hed.id)
            TKdisplay(core, 0, button);
    }
    int r = pr_table2_main_data_chk(core);
    if (r != 0)
        return r;
    fl_table2 = 1;
    pr_keyin_off();
    pr_all_button_off(core, pe_table2_panel.built->button_list);
    if (core && !fl_cover) {
        fl_cover = true;
        pr_crt_change_on(core, kGray);
    }
    if (window_open() != 0) {
        fl_table2 = 0;
        if (fl_cover && core)
            pr_crt_change_off(core);
        fl_cover = false;
        return -1;
    }
    return 0;
}

int pr_table2_ichiran_exit(Ktcore *c)
{
    (void)c;
    fl_set_type_new = 0;
    /* the toolkit closes the window itself once this answers 0 */
    fl_outer_closing = true;
    pr_table2_close();
    fl_outer_closing = false;
    return 0;
}

/*
 * pr_table2_close --
 *      The window closes: its objects leave, the modes and marks are
 *      cleared, the cover goes, the strips are freed and the schematic
 *      takes the table's colours again.  The working table stays.
 */
int pr_table2_close(void)
{
    if (!fl_table2)
        return 0;
    int r = 0;
    if (fl_color)
        r = pr_color_end(core);
    pe_table2_bulk_close();
    head_close();
    pe_t2sub_close();
    pe_table2_edit_close();
    preview_out();
    frame_park(-1000);
    fl_table2_hensyu_on = fl_table2_ketugou_on = 0;
    fl_table2_seru_moni = 0;
    fl_table2_cnt_touch_cwd = fl_table2_cnt_touch_lhd = 0;
    keys_off();
    pr_all_button_off(NULL, area.list1);
    fl_table2 = 0;
    fl_set_type_new = 0;
    if (fl_cover && core)
        pr_crt_change_off(core);
    fl_cover = false;
    for (Ktcore **k : {&core_table2_prev, &core_table2_view, &core_table2})
        if (*k) {
            if (k != &core_table2 || !fl_outer_closing)
                TKclose(*k);
            *k = NULL;
        }
    strips_free();
    pe_table2_cell_free(&tmp_dtset);
    memset(&tmp_dtset, 0, sizeof tmp_dtset);
    pr_table2_main_color_disp();
    return r;
}

/* What tests and later parts reach: the area's texts, buttons and fields
   by position, the heading sub-panel's, and the window's geometry. */
char *pe_table2_area_text(int pos) { return pos >= 0 && pos < T2B_COUNT ? area.texts[pos] : NULL; }
Ktbutn *pe_table2_area_button(int pos)
{
    return pos >= 0 && pos < T2B_COUNT ? &area.buttons[pos] : NULL;
}
Ktobj *pe_table2_area_field(int pos)
{
    return pos >= 0 && pos < T2B_COUNT && area.keyins[pos] != tb_nop ? area.keyins[pos] : NULL;
}
PE_CHOICE *pe_table2_area_choice(int m) { return m >= 0 && m < T2M_COUNT ? &area.choices[m] : NULL; }
Ktcore *pe_table2_head_core(void) { return core_head; }
Ktbutn *pe_table2_head_button(int i) { return i >= 0 && i < H_COUNT ? &head.buttons[i] : NULL; }
char *pe_table2_head_text(int i) { return i >= 0 && i < 4 ? head.texts[i] : NULL; }
Ktobj *pe_table2_keyin_now(void) { return pt_t2_keyin; }
void pe_table2_preview_size(int *w, int *h, int *x, int *y)
{
    *w = prev_w;
    *h = prev_h;
    *x = prev_inf.wx;
    *y = prev_inf.wy;
}
Ktsbar *pe_table2_bar(int which) { return which == 0 ? &vbar : &hbar; }

/* The preview after an edit operation changed its counts. */
void pe_table2_preview_out(void) { preview_out(); }
int pe_table2_preview_renew(void)
{
    int r = strips_make();
    relayout();
    preview_in(true);
    clic_ok_set();
    return r;
}

/* The key entry of the area, shared by the cell sub-panels: the lists of
   the part that fl_set_type_new names. */
int pr_table2_keyin_button_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return area_button(c, b, type, mask, x, y);
}
int pr_table2_keyin_button_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return area_button_off(c, b, type, mask, x, y);
}
int pr_table2_keyin_start(Ktcore *c, Ktitext *f) { return keyin_start(c, f); }
int pr_table2_keyin_check(Ktcore *c, Ktitext *f, int key) { return keyin_check(c, f, key); }
void pe_table2_keys_off(void) { keys_off(); }
void pe_table2_refocus(int id) { refocus(id); }
int pr_table2_seru_disp(void)
{
    seru_disp();
    return 0;
}
void pe_table2_area_release(void)
{
    keys_off();
    pr_all_button_off(core_table2, area.list2);
}

int pr_table2_seru_data_chk(Ktcore *c)
{
    (void)c;
    return seru_data_chk();
}
