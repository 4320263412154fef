/*
 * table.cpp - the table panel: its descriptor for the panel engine, the
 * diagram with its rule and scroll-bar samples and colours, the work and
 * preview copies of the headings and cells, the count check with the
 * preview rebuild, the colour-target panel's diagram that colour
 * editing previews on, and register, which writes the headings, cells
 * and colours into the record.
 */
#include "table.h"
#include "panelkit.h"
#include "tabtexts.h"
#include "texts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

TB_WORK tb_table_work;
Kttable &bf_table = tb_table_work.table;
char tb_table_colour[TB_C_COUNT][32];
Kttable tb_table_w_table, tb_table_sub2_table;
int tb_table_ccnt_w, tb_table_lcnt_w, tb_table_ccnt_new, tb_table_lcnt_new;
int (*pe_table_malloc)(char **ptr, int size, char *tag) = pr_malloc;

Ktbutn **tb_table_button;
Ktobj **tb_table_keyin;
int *tb_table_flg, *tb_table_default;
ST_KEYIN_CHK *tb_table_check;

ST_DEFINE tb_sensyu_str_def[] = {{kTbSolid, 0}, {kTbDashed, 1}, {kTbDotted, 2},
                                 {kTbDashDot, 3}, {kTbDashDotDot, 4}, {NULL, 0}};
ST_DEFINE tb_ichi_mode_str_def[] = {{kTbLeft, 1}, {kTbCentre, 0}, {kTbRight, 2}, {NULL, 0}};
ST_DEFINE tb_data_mode_str_def[] = {{kTbShowOnly, 0}, {kTbInput, 1}, {NULL, 0}};

static_assert(offsetof(ST_FIL_TABLE, ccnt) - offsetof(ST_FIL_TABLE, table) ==
                  offsetof(TB_WORK, ccnt),
              "the working object mirrors the record");

namespace {

char kTag[] = "table";
char kBlack[] = "#000000000";
const char *kDefColour[TB_C_COUNT] = {"#192192192", "#255255255", "#084084084", "#000000000",
                                      "#000000000", "#000000000", "#000000000", "#000000000"};

/* Sample values a cell's data pointer aims at, by type. */
int sample_dec = 999, sample_hex = 4095, sample_oct = 511;
float sample_float = 9.99f;
char sample_digits[] = "012", sample_ank[] = "ABC";

#define W(member) (int)offsetof(TB_WORK, member)
#define INT_ROW(text, bx, by, bw, fx, fy, cols, chk, def, member)                                 \
    {text, bx, by, bw, PE_F_KEYIN, fx, fy, cols, 0, chk, def, W(member), -1}
constexpr ST_KEYIN_CHK CHK_INT = {0, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK CHK_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
constexpr ST_KEYIN_CHK CHK_COUNT = {8, 0, NULL, 50, 1, 0x1500};
constexpr ST_KEYIN_CHK CHK_LABEL = {4, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_CALL = {5, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK NO_CHK = {-1, 0, NULL, 0, 0, 0};

const PE_ROW table_rows[TB_ROWS] = {
    INT_ROW(kTbPosX, 20, 60, 75, 211, 62, 4, CHK_INT, 1, table.x),
    INT_ROW(kTbPosY, 95, 60, 75, 259, 62, 4, CHK_INT, 1, table.y),
    INT_ROW(kTbGridW, 20, 80, 75, 200, 82, 3, CHK_MIN1, 0, table.mw),
    INT_ROW(kTbGridH, 95, 80, 75, 260, 82, 3, CHK_MIN1, 0, table.mh),
    INT_ROW(kTbViewW, 20, 100, 75, 280, 197, 4, CHK_MIN1, 1, table.vw),
    INT_ROW(kTbViewH, 95, 100, 75, 425, 152, 4, CHK_MIN1, 1, table.vh),
    INT_ROW(kTbRowHeadW, 20, 120, 150, 205, 102, 3, CHK_MIN0, 0, table.ltc),
    INT_ROW(kTbColHeadH, 20, 140, 150, 425, 122, 3, CHK_MIN0, 0, table.ctc),
    {kTbColour, 20, 160, 150, PE_F_COLOR, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    {kTbAttr, 20, 200, 150, PE_F_NONE, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    INT_ROW(kTbRows, 20, 220, 150, 200, 222, 4, CHK_COUNT, 0, lcnt),
    INT_ROW(kTbCols, 20, 240, 150, 200, 242, 4, CHK_COUNT, 0, ccnt),
    {kTbVRule, 20, 260, 150, PE_F_CHOICE, 200, 263, 32, -1, NO_CHK, 0, -1, 0},
    {kTbHRule, 20, 280, 150, PE_F_CHOICE, 200, 282, 32, -1, NO_CHK, 0, -1, 1},
    {kTbLabel, 20, 340, 150, PE_F_LABEL, 200, 342, 32, 4, CHK_LABEL, 0, -1, -1},
    {kTbCallB, 20, 300, 150, PE_F_TEXT, 200, 302, 32, 5, CHK_CALL, 0, -1, -1,
     (int)offsetof(ST_FIL_TABLE, subb), 64, W(table.subb)},
    {kTbCallE, 20, 320, 150, PE_F_TEXT, 200, 322, 32, 5, CHK_CALL, 0, -1, -1,
     (int)offsetof(ST_FIL_TABLE, sube), 64, W(table.sube)},
};

const PE_MENU table_menus[] = {
    {tb_sensyu_str_def, W(table.vp), 20, 260, 400, 20},
    {tb_sensyu_str_def, W(table.hp), 20, 280, 400, 20},
};

/* The diagram: four raised rectangles, labels, "Data" cells, rule
   samples, the position brackets; the scroll-bar samples come and go. */
char *col(int k) { return tb_table_colour[k]; }
Ktrect d_corner = {{KORECT, 0, 1}, 4, 200, 120, 40, 20, 1, NULL, NULL, NULL};
Ktrect d_colhead = {{KORECT, 0, 1}, 4, 240, 120, 160, 20, 1, NULL, NULL, NULL};
Ktrect d_rowhead = {{KORECT, 0, 1}, 4, 200, 140, 40, 40, 1, NULL, NULL, NULL};
Ktrect d_data = {{KORECT, 0, 1}, 4, 240, 140, 160, 40, 1, NULL, NULL, NULL};
Kttext d_collab[3], d_rowlab[2], d_cells[6], d_pos;
char kData[] = "Data";
Ktptdt d_vpts[4] = {{280, 120}, {280, 178}, {340, 120}, {340, 178}};
Ktptdt d_hpts[2] = {{200, 160}, {398, 160}};
Ktline d_vrule = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, NULL, 2, d_vpts};
Ktline d_hrule = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, NULL, 1, d_hpts};
Ktsbar d_vbar = {{KOSBAR, 0, 1}, 0, 401, 142, 12, 37, 30, NULL, NULL, NULL, NULL, NULL, 0, NULL};
Ktsbar d_hbar = {{KOSBAR, 0, 1}, 1, 240, 180, 158, 12, 30, NULL, NULL, NULL, NULL, NULL, 0, NULL};
/* The diagram's objects are part of the panel from the start, so that
   every redraw of the panel (after a screen change too) draws them. */
Ktobj *diagram[] = {&d_corner.hed,   &d_colhead.hed,  &d_rowhead.hed,  &d_data.hed,
                    &d_collab[0].hed, &d_collab[1].hed, &d_collab[2].hed, &d_rowlab[0].hed,
                    &d_rowlab[1].hed, &d_cells[0].hed, &d_cells[1].hed, &d_cells[2].hed,
                    &d_cells[3].hed,  &d_cells[4].hed, &d_cells[5].hed, &d_pos.hed,
                    &d_vrule.hed,     &d_hrule.hed,    NULL};

void text_at(Kttext *t, int x, int y, char *text, int colour)
{
    memset(t, 0, sizeof *t);
    t->hed.type = KOTEXT;
    t->hed.flag = 1;
    t->x = x;
    t->y = y;
    t->c = (int)strlen(text);
    t->l = 1;
    t->fc = colour >= 0 ? col(colour) : kBlack;
    t->bc = col(TB_C_PANEL);
    t->text = text;
}

void build_diagram(void)
{
    for (Ktrect *r : {&d_corner, &d_colhead, &d_rowhead, &d_data}) {
        r->c1 = col(TB_C_PANEL);
        r->c2 = col(TB_C_LIGHT);
        r->c3 = col(TB_C_DARK);
    }
    for (int i = 0; i < 3; i++)
        text_at(&d_collab[i], 248 + 60 * i, 123, kTbItem, TB_C_COLHEAD);
    for (int j = 0; j < 2; j++)
        text_at(&d_rowlab[j], 204, 143 + 20 * j, kTbItem, TB_C_ROWHEAD);
    for (int k = 0; k < 6; k++)
        text_at(&d_cells[k], 250 + 60 * (k % 3), 143 + 20 * (k / 3), kData, TB_C_DATA);
    text_at(&d_pos, 203, 61, kTbPosText, -1);
    d_pos.bc = (char *)"#192192192";
    d_vrule.col = col(TB_C_VRULE);
    d_hrule.col = col(TB_C_HRULE);
    for (Ktsbar *s : {&d_vbar, &d_hbar}) {
        s->pc = col(TB_C_PANEL);
        s->bc = col(TB_C_PANEL);
        s->hc1 = col(TB_C_LIGHT);
        s->hc2 = col(TB_C_DARK);
    }
}

/* The colour-target panel's own diagram (3 x 3 cells, in overlay
   coordinates): its colour pointers are colour editing's working
   colours, one per target. */
Ktrect c_corner = {{KORECT, 0, 1}, 4, 200, 100, 40, 20, 1, NULL, NULL, NULL};
Ktrect c_colhead = {{KORECT, 0, 1}, 4, 240, 100, 160, 20, 1, NULL, NULL, NULL};
Ktrect c_rowhead = {{KORECT, 0, 1}, 4, 200, 120, 40, 60, 1, NULL, NULL, NULL};
Ktrect c_data = {{KORECT, 0, 1}, 4, 240, 120, 160, 60, 1, NULL, NULL, NULL};
Kttext c_collab[3], c_rowlab[3], c_cells[9];
Ktptdt c_vpts[4] = {{280, 100}, {280, 178}, {340, 100}, {340, 178}};
Ktptdt c_hpts[4] = {{200, 140}, {398, 140}, {200, 160}, {398, 160}};
Ktline c_vrule = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, NULL, 2, c_vpts};
Ktline c_hrule = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, NULL, 2, c_hpts};
Ktobj *c_diagram[4 + 3 + 3 + 9 + 2 + 1];
char *c_masters[TB_C_COUNT] = {tb_table_colour[0], tb_table_colour[1], tb_table_colour[2],
                               tb_table_colour[3], tb_table_colour[4], tb_table_colour[5],
                               tb_table_colour[6], tb_table_colour[7]};

const ST_COLOR_INF table_colours[] = {
    {0, TB_C_COUNT,
     {kTbCPanel, kTbCLight, kTbCDark, kTbCVRule, kTbCHRule, kTbCColHead, kTbCRowHead, kTbCData},
     {TB_C_PANEL, TB_C_LIGHT, TB_C_DARK, TB_C_VRULE, TB_C_HRULE, TB_C_COLHEAD, TB_C_ROWHEAD,
      TB_C_DATA}},
    {0, 0, {NULL}, {0}},
};

/*
 * colour_preview --
 *      Colour editing's preview of the table: the target panel's diagram
 *      with every colour pointer aimed at its target's working colour.
 *      Results: the NULL-ended object list.
 */
Ktobj **colour_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    (void)v;
    int n = 0;
    for (Ktrect *r : {&c_corner, &c_colhead, &c_rowhead, &c_data}) {
        r->c1 = work[TB_C_PANEL];
        r->c2 = work[TB_C_LIGHT];
        r->c3 = work[TB_C_DARK];
        c_diagram[n++] = &r->hed;
    }
    auto label = [&](Kttext *t, int x, int y, char *text, int target) {
        text_at(t, x, y, text, -1);
        t->fc = work[target];
        t->bc = work[TB_C_PANEL];
        c_diagram[n++] = &t->hed;
    };
    for (int i = 0; i < 3; i++)
        label(&c_collab[i], 248 + 60 * i, 103, kTbItem, TB_C_COLHEAD);
    for (int j = 0; j < 3; j++)
        label(&c_rowlab[j], 204, 123 + 20 * j, kTbItem, TB_C_ROWHEAD);
    for (int k = 0; k < 9; k++)
        label(&c_cells[k], 250 + 60 * (k % 3), 123 + 20 * (k / 3), kData, TB_C_DATA);
    c_vrule.col = work[TB_C_VRULE];
    c_hrule.col = work[TB_C_HRULE];
    c_diagram[n++] = &c_vrule.hed;
    c_diagram[n++] = &c_hrule.hed;
    c_diagram[n] = NULL;
    return c_diagram;
}

/* Colour editing ends: a target's colour goes onto the main diagram,
   from which register takes it. */
int colour_setter(const PE_PANEL *p, int slot, const char *text)
{
    (void)p;
    return pe_table_colour(slot, text) == 0 ? 0 : 999;
}

/* One colour setting, whatever the rule menus hold. */
int colour_variant(const PE_PANEL *p)
{
    (void)p;
    return 0;
}

bool shown(void) { return core && fl_edit_mode == KOTABLE; }

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id)
        TKdisplay(core, 0, obj);
}

/* The scroll-bar samples as the record's flags say. */
void bars(int flt, int fly)
{
    if (!shown())
        return;
    for (Ktsbar *s : {&d_vbar, &d_hbar})
        if (s->hed.id)
            TKdelete(core, 0, s);
    if (flt == 1)
        TKentry(core, 0, &d_vbar);
    if (fly == 1)
        TKentry(core, 0, &d_hbar);
}

/* The rule patterns of the samples and of the preview. */
void rule(int menu, int value)
{
    if (menu == 0) {
        d_vrule.ptn = c_vrule.ptn = value;
        tb_table_sub2_table.vp = value;
        redraw(&d_vrule.hed);
    } else {
        d_hrule.ptn = c_hrule.ptn = value;
        tb_table_sub2_table.hp = value;
        redraw(&d_hrule.hed);
    }
}

/* The count rows check the table limit read at start-up. */
void limits(PE_BUILT *b)
{
    for (int row : {TB_LCNT, TB_CCNT}) {
        ST_KEYIN_CHK *c = &b->check[row];
        c->flag = table_max < 0 ? 7 : 8;
        c->upper = table_max < 0 ? TB_COUNT_MAX : table_max;
        c->lower = 1;
        c->err_no = 0x1500;
    }
}

/* A refused field of the panel: its button on, the keys in the field. */
void focus(int row)
{
    pe_row_keep(pe_table_panel.built, row);
}

char *text(int row) { return pe_table_panel.built->texts[row]; }

/* Counts of a copy's arrays up to their terminators. */
template <typename T> int count(const T *a, int T::*span)
{
    int n = 0;
    while (a && a[n].*span != -1)
        n++;
    return n;
}

/* The preview's headings: the kept ones from the work copy, titles in
   their slots; new ones with span and title given; one colour; the end. */
template <typename T>
void fill_headings(T *a, char *block, long long n, const T *kept, long long nkept, int T::*span,
                   int new_span, const char *new_title, char *colour)
{
    for (long long i = 0; i < n; i++) {
        T *h = &a[i];
        char *slot = block + i * TB_TITLE_SLOT;
        if (i < nkept) {
            *h = kept[i];
            pe_cut_text(slot, kept[i].titl ? kept[i].titl : "", TB_TITLE_SLOT - 1);
        } else {
            memset(h, 0, sizeof *h);
            h->*span = new_span;
            snprintf(slot, TB_TITLE_SLOT, "%s", new_title);
        }
        h->titl = slot;
        h->col = colour;
    }
    a[n].*span = -1;
}

int alloc(char **p, long long bytes)
{
    *p = NULL;
    if (bytes <= 0)
        return 0;
    if (bytes > 0x7fffffffLL)
        return 999;
    return pe_table_malloc(p, (int)bytes, kTag);
}

/* New heading arrays of n entries with a title block; 0 or 999. */
template <typename T> int new_headings(T **a, char **block, long long n)
{
    char *p = NULL, *q = NULL;
    if (alloc(&p, (n + 1) * (long long)sizeof(T)) != 0)
        return 999;
    if (alloc(&q, n * TB_TITLE_SLOT) != 0) {
        pr_free(p, kTag);
        return 999;
    }
    *a = (T *)p;
    *block = q;
    return 0;
}

template <typename T> void free_headings(T *a, int T::*span)
{
    if (!a)
        return;
    if (a[0].*span != -1)
        pr_free(a[0].titl, kTag);
    pr_free((char *)a, kTag);
}

int read_int(int row, long long lo, long long hi)
{
    long long v = strtoll(text(row), NULL, 10);
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    snprintf(text(row), 128, "%lld", v);
    redraw(pe_table_panel.built->keyin_list[row]);
    return (int)v;
}

int table_show(const PE_PANEL *p, ST_FIL *rec);
int table_choice(const PE_PANEL *p, int menu, int value);
int table_check(const PE_PANEL *p);
int table_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp);
int table_ready(const PE_PANEL *p);
int table_write(FILE *fp, void *obj, char *label)
{
    return pr_table_write(fp, (Kttable *)obj, label, NULL, NULL);
}

}  // namespace

PE_PANEL pe_table_panel = {
    KOTABLE, "table", table_rows, TB_ROWS, table_menus, 2, table_colours, (int)sizeof(TB_WORK),
    (int)offsetof(ST_FIL_TABLE, table), (int)offsetof(ST_FIL_TABLE, pc), TB_C_COUNT,
    &tb_table_work, diagram, table_write, table_show, NULL, table_choice, table_check, NULL,
    table_store, table_ready, NULL, colour_variant, colour_preview, c_masters, colour_setter};

namespace {

/* The panel's part of clear: the scroll-bar samples leave the panel. */
int table_clear(const PE_PANEL *p)
{
    (void)p;
    for (Ktsbar *s : {&d_vbar, &d_hbar})
        if (core && s->hed.id)
            TKdelete(core, 0, s);
    return 0;
}

int table_ready(const PE_PANEL *p)
{
    build_diagram();
    pe_table_panel.clear = table_clear;
    for (int k = 0; k < TB_C_COUNT; k++)
        snprintf(tb_table_colour[k], 32, "%s", kDefColour[k]);
    PE_BUILT *b = p->built;
    b->buttons[TB_ATTR].subon = pr_table_ichiran_on;
    limits(b);
    tb_table_button = b->button_list;
    tb_table_keyin = b->keyin_list;
    tb_table_flg = b->kind;
    tb_table_default = b->def;
    tb_table_check = b->check;
    return 0;
}

/*
 * table_show --
 *      The panel's part of show: rule samples, callback names, the
 *      diagram's colours and scroll-bar samples, the counts and the work
 *      copy taken from the record.
 */
int table_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_TABLE *t = (ST_FIL_TABLE *)rec;
    PE_BUILT *b = p->built;
    limits(b);
    for (int m = 0; m < 2; m++) {
        int v = m == 0 ? bf_table.vp : bf_table.hp;
        if (pr_def_search(v, tb_sensyu_str_def) >= 0)
            rule(m, v);
    }
    for (int row : {TB_SUBB, TB_SUBE}) {
        pr_in_str_chk(4, text(row));
        snprintf(b->shown[row], (size_t)b->size[row], "%s", text(row));
    }
    const char *from[TB_C_COUNT] = {bf_table.pc, bf_table.tc, bf_table.bc, bf_table.vc,
                                    bf_table.hc,
                                    bf_table.cset && bf_table.cset[0].clum != -1
                                        ? bf_table.cset[0].col : NULL,
                                    bf_table.lset && bf_table.lset[0].line != -1
                                        ? bf_table.lset[0].col : NULL,
                                    bf_table.dset && bf_table.dset[0].mode != -1
                                        ? bf_table.dset[0].col : NULL};
    for (int k = 0; k < TB_C_COUNT; k++)
        snprintf(tb_table_colour[k], 32, "%s", from[k] && *from[k] ? from[k] : kDefColour[k]);
    if (shown())
        TKdisplay(core, 1, diagram);
    bars(t->flt, t->fly);
    tb_table_ccnt_new = tb_table_ccnt_w = t->ccnt;
    tb_table_lcnt_new = tb_table_lcnt_w = t->lcnt;
    return pr_table_work_cpy(&bf_table, &tb_table_w_table);
}

int table_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    rule(menu, value);
    return 0;
}


/* Frees arrays built for a record (registry colours, own titles). */
void free_built(Ktcset *c, Ktlset *l, Ktdset *d)
{
    pr_table_cset_free(c);
    pr_table_lset_free(l);
    pr_table_dset_free(d);
}

/*
 * build_record_arrays --
 *      New record arrays from the preview copy: headings with span,
 *      font, position, a registry colour and an own title; cells without
 *      data.  Nothing of the record is touched.  Results: 0, or 999 with
 *      nothing left allocated.
 */
int build_record_arrays(Ktcset **cp, Ktlset **lp, Ktdset **dp)
{
    long long cc = tb_table_ccnt_new, lc = tb_table_lcnt_new;
    char *a = NULL, *b = NULL, *c = NULL;
    if (alloc(&a, (cc + 1) * (long long)sizeof(Ktcset)) != 0 ||
        alloc(&b, (lc + 1) * (long long)sizeof(Ktlset)) != 0 ||
        alloc(&c, (cc * lc + 1) * (long long)sizeof(Ktdset)) != 0) {
        pr_free(a, kTag);
        pr_free(b, kTag);
        return 999;
    }
    Ktcset *cs = (Ktcset *)a;
    Ktlset *ls = (Ktlset *)b;
    Ktdset *ds = (Ktdset *)c;
    /* terminators first, so that a partial array frees cleanly */
    cs[0].clum = -1;
    ls[0].line = -1;
    ds[0].mode = -1;
    int r = 0;
    for (long long i = 0; i < cc && r == 0; i++) {
        const Ktcset *s = &tb_table_sub2_table.cset[i];
        cs[i] = {s->clum, s->font, NULL, NULL, s->posi};
        cs[i + 1].clum = -1;
        r = alloc(&cs[i].titl, (long long)strlen(s->titl) + 1);
        if (r == 0)
            strcpy(cs[i].titl, s->titl);
        if (r == 0)
            r = pr_color_alloc(&cs[i].col, s->col);
    }
    for (long long j = 0; j < lc && r == 0; j++) {
        const Ktlset *s = &tb_table_sub2_table.lset[j];
        ls[j] = {s->line, s->font, NULL, NULL, s->posi};
        ls[j + 1].line = -1;
        r = alloc(&ls[j].titl, (long long)strlen(s->titl) + 1);
        if (r == 0)
            strcpy(ls[j].titl, s->titl);
        if (r == 0)
            r = pr_color_alloc(&ls[j].col, s->col);
    }
    for (long long k = 0; k < cc * lc && r == 0; k++) {
        const Ktdset *s = &tb_table_sub2_table.dset[k];
        ds[k] = {s->mode, s->clum, s->font, NULL, s->posi, s->type, s->prec, NULL};
        ds[k + 1].mode = -1;
        r = pr_color_alloc(&ds[k].col, s->col);
    }
    if (r != 0) {
        free_built(cs, ls, ds);
        return 999;
    }
    *cp = cs;
    *lp = ls;
    *dp = ds;
    return 0;
}

/* What register builds before the record is touched. */
struct Pending {
    bool ready;
    Ktcset *cs;
    Ktlset *ls;
    Ktdset *ds;
    char *colours[5];
} pending;

void pending_free(void)
{
    if (!pending.ready)
        return;
    free_built(pending.cs, pending.ls, pending.ds);
    for (char *c : pending.colours)
        if (c)
            pr_color_free(c);
    pending = Pending();
}

/*
 * cells_check --
 *      Refuse a table whose cells' data areas (a text cell takes two
 *      bytes a character) the record cannot hold as the reader makes
 *      them: the count text naming the most columns that fit with these
 *      cells, or the form error when not one does; the keys go to the
 *      column count.  Results: 0 or -1.
 */
int cells_check(void)
{
    long long cc = tb_table_ccnt_new, lc = tb_table_lcnt_new;
    const Ktdset *d = tb_table_sub2_table.dset;
    /* the arrays with their ends, then column by column */
    long long n = (lc + 1) * (long long)sizeof(Ktlset) + (long long)sizeof(Ktcset) +
                  (long long)sizeof(Ktdset);
    long long fit = 0;
    for (; d && fit < cc; fit++) {
        n += (long long)sizeof(Ktcset) + lc * (long long)sizeof(Ktdset);
        for (long long r = 0; r < lc; r++)
            n += pr_idata_size(d[r * cc + fit].type, d[r * cc + fit].clum, 1, NULL);
        if (n > BRVX_AREA_MAX)
            break;
    }
    if (fit == cc)
        return 0;
    char msg[128];
    if (fit > 0)
        snprintf(msg, sizeof msg, kErr1500, (int)fit);
    else
        snprintf(msg, sizeof msg, "%s", bf_error_msg1);
    pr_err_message(core, NULL, msg);
    focus(TB_CCNT);
    return -1;
}

/*
 * table_check --
 *      Before register touches the record: the counts and the preview
 *      (pr_table_set), the cells' data areas, then every new array and
 *      colour.  Results: 0, -1 after a refused field, 999 when memory
 *      ran out (nothing kept).
 */
int table_check(const PE_PANEL *p)
{
    (void)p;
    pending_free();
    int r = pr_table_set();
    if (r != 0)
        return r;
    if (cells_check() != 0)
        return -1;
    if (build_record_arrays(&pending.cs, &pending.ls, &pending.ds) != 0)
        return 999;
    const int slots[5] = {TB_C_PANEL, TB_C_LIGHT, TB_C_DARK, TB_C_VRULE, TB_C_HRULE};
    pending.ready = true;
    for (int k = 0; k < 5; k++)
        if (pr_color_alloc(&pending.colours[k], tb_table_colour[slots[k]]) != 0) {
            pending_free();
            return 999;
        }
    return 0;
}

/*
 * table_store --
 *      Register, once the check has built everything: the record lets go
 *      of its old arrays and colours and takes the new ones with the
 *      fields (the engine has put the label and the callback names in),
 *      and is written into fp.  Results: 0 written, 999 when nothing was
 *      prepared or the write failed.
 */
int table_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    (void)p;
    ST_FIL_TABLE *t = (ST_FIL_TABLE *)rec;
    if (!pending.ready)
        return 999;
    Ktcset *cs = pending.cs;
    Ktlset *ls = pending.ls;
    Ktdset *ds = pending.ds;
    char *colours[5];
    memcpy(colours, pending.colours, sizeof colours);
    pending = Pending();
    /* everything is built: the record lets go of its old arrays */
    Kttable *o = &t->table;
    free_built(o->cset, o->lset, o->dset);
    for (char *old : {o->pc, o->tc, o->bc, o->vc, o->hc})
        if (old)
            pr_color_free(old);
    Ktobj hed = o->hed;
    int *inf = o->inf;
    *o = bf_table;
    o->hed = hed;
    o->inf = inf;
    o->cset = cs;
    o->lset = ls;
    o->dset = ds;
    o->pc = colours[0];
    o->tc = colours[1];
    o->bc = colours[2];
    o->vc = colours[3];
    o->hc = colours[4];
    t->ccnt = tb_table_ccnt_new;
    t->lcnt = tb_table_lcnt_new;
    /* the flags as the record writer computes them */
    t->flt = pe_table_row_sum(o) > o->vh ? 1 : 0;
    t->fly = pe_table_col_sum(o) > o->vw ? 1 : 0;
    bf_table = *o;
    tb_table_work.ccnt = t->ccnt;
    tb_table_work.lcnt = t->lcnt;
    bars(t->flt, t->fly);
    return pr_table_write(fp, o, t->hed.label, t->subb, t->sube) == 0 ? 0 : 999;
}

}  // namespace

long long pe_table_col_sum(const Kttable *t)
{
    long long s = 0;
    for (int i = 0; t->cset && t->cset[i].clum != -1; i++)
        s += t->cset[i].clum;
    return s;
}

long long pe_table_row_sum(const Kttable *t)
{
    long long s = 0;
    for (int i = 0; t->lset && t->lset[i].line != -1; i++)
        s += t->lset[i].line;
    return s;
}

/*
 * pe_table_bytes --
 *      What reading a table of lc rows and cc columns back takes of the
 *      record library's area: the three arrays with their terminators
 *      and the smallest value area of every cell.
 */
long long pe_table_bytes(long long lc, long long cc)
{
    return (lc + 1) * (long long)sizeof(Ktlset) + (cc + 1) * (long long)sizeof(Ktcset) +
           (lc * cc + 1) * (long long)sizeof(Ktdset) + lc * cc * 4;
}

int pe_table_fit(long long other)
{
    long long lo = 0, hi = TB_COUNT_MAX;
    while (lo < hi) {
        long long mid = (lo + hi + 1) / 2;
        if (pe_table_bytes(other, mid) <= BRVX_AREA_MAX)
            lo = mid;
        else
            hi = mid - 1;
    }
    return (int)lo;
}

void pe_table_copy_free(Kttable *t)
{
    free_headings(t->cset, &Ktcset::clum);
    free_headings(t->lset, &Ktlset::line);
    pr_free((char *)t->dset, kTag);
    t->cset = NULL;
    t->lset = NULL;
    t->dset = NULL;
}

int pr_table_void_data_set(int **data, int type)
{
    switch (type) {
    case 0: *data = &sample_dec; break;
    case 1: *data = &sample_hex; break;
    case 2: *data = &sample_oct; break;
    case 3:
    case 4:
    case 5: *data = (int *)&sample_float; break;
    case 6: *data = (int *)sample_digits; break;
    case 7: *data = (int *)sample_ank; break;
    case 8: *data = (int *)kTbKana; break;
    default: break;
    }
    return 0;
}

/*
 * pr_table_work_cpy --
 *      dst's heading and cell arrays become copies of src's, titles in
 *      slots of their own, every cell's data aimed by its type; dst's old
 *      arrays are freed afterwards.  Colours are not copied (the preview
 *      takes them from the diagram).  Results: 0, or 999 with dst as it
 *      was.
 */
int pr_table_work_cpy(Kttable *src, Kttable *dst)
{
    int nc = count(src->cset, &Ktcset::clum), nl = count(src->lset, &Ktlset::line),
        nd = count(src->dset, &Ktdset::mode);
    Ktcset *cs = NULL;
    Ktlset *ls = NULL;
    char *cb = NULL, *lb = NULL, *d = NULL;
    if (new_headings(&cs, &cb, nc) != 0)
        return 999;
    if (new_headings(&ls, &lb, nl) != 0 || alloc(&d, (nd + 1LL) * (long long)sizeof(Ktdset))) {
        pr_free((char *)cs, kTag);
        pr_free(cb, kTag);
        pr_free((char *)ls, kTag);
        pr_free(lb, kTag);
        return 999;
    }
    Ktdset *ds = (Ktdset *)d;
    for (int i = 0; i < nc; i++) {
        cs[i] = src->cset[i];
        cs[i].titl = cb + (long long)i * TB_TITLE_SLOT;
        cs[i].col = NULL;
        pe_cut_text(cs[i].titl, src->cset[i].titl ? src->cset[i].titl : "", TB_TITLE_SLOT - 1);
    }
    cs[nc].clum = -1;
    for (int j = 0; j < nl; j++) {
        ls[j] = src->lset[j];
        ls[j].titl = lb + (long long)j * TB_TITLE_SLOT;
        ls[j].col = NULL;
        pe_cut_text(ls[j].titl, src->lset[j].titl ? src->lset[j].titl : "", TB_TITLE_SLOT - 1);
    }
    ls[nl].line = -1;
    for (int k = 0; k < nd; k++) {
        ds[k] = src->dset[k];
        ds[k].col = NULL;
        ds[k].data = NULL;
        pr_table_void_data_set(&ds[k].data, ds[k].type);
    }
    ds[nd].mode = -1;
    if (nc == 0)
        pr_free(cb, kTag);
    if (nl == 0)
        pr_free(lb, kTag);
    pe_table_copy_free(dst);
    dst->cset = cs;
    dst->lset = ls;
    dst->dset = ds;
    return 0;
}

/*
 * pr_table_set --
 *      Check the count and heading-size fields and rebuild the preview
 *      copy from the work copy for the requested counts: kept headings
 *      and cells stay at their row and column, new ones take the
 *      defaults; colours come from the diagram.  Results: 0, -1 after a
 *      refused field (its error shown, the keys in it), or 999 when
 *      memory ran out (the preview as it was).
 */
int pr_table_set(void)
{
    const PE_PANEL *p = &pe_table_panel;
    PE_BUILT *b = p->built;
    if (!b)
        return 999;
    limits(b);
    for (int row : {TB_LCNT, TB_CCNT}) {
        int code = pe_check_text(text(row), &b->check[row]);
        if (code != 0) {
            pr_error_msg(core, code);
            focus(row);
            return -1;
        }
    }
    for (int row : {TB_CCNT, TB_LCNT, TB_CTC, TB_LTC})
        if (pr_table_in_check(core, b->keyin_list[row]) <= 0) {
            focus(row);
            return -1;
        }
    long long cc = read_int(TB_CCNT, 1, TB_COUNT_MAX);
    long long lc = read_int(TB_LCNT, 1, TB_COUNT_MAX);
    if (pe_table_bytes(lc, cc) > BRVX_AREA_MAX) {
        char msg[128];
        snprintf(msg, sizeof msg, kErr1500, pe_table_fit(lc));
        pr_err_message(core, NULL, msg);
        focus(TB_CCNT);
        return -1;
    }
    int ctc = read_int(TB_CTC, 0, 0x7fffffff);
    int ltc = read_int(TB_LTC, 0, 0x7fffffff);

    Ktcset *cs = NULL;
    Ktlset *ls = NULL;
    char *cb = NULL, *lb = NULL, *d = NULL;
    if (new_headings(&cs, &cb, cc) != 0)
        return 999;
    if (new_headings(&ls, &lb, lc) != 0 || alloc(&d, (cc * lc + 1) * (long long)sizeof(Ktdset))) {
        pr_free((char *)cs, kTag);
        pr_free(cb, kTag);
        pr_free((char *)ls, kTag);
        pr_free(lb, kTag);
        return 999;
    }
    Ktdset *ds = (Ktdset *)d;
    const Kttable *w = &tb_table_w_table;
    int wc = count(w->cset, &Ktcset::clum), wl = count(w->lset, &Ktlset::line);
    int wd = count(w->dset, &Ktdset::mode);
    fill_headings(cs, cb, cc, w->cset, (long long)wc < tb_table_ccnt_w ? wc : tb_table_ccnt_w,
                  &Ktcset::clum, 9, kTbNewCol, tb_table_colour[TB_C_COLHEAD]);
    fill_headings(ls, lb, lc, w->lset, (long long)wl < tb_table_lcnt_w ? wl : tb_table_lcnt_w,
                  &Ktlset::line, 2, kTbNewRow, tb_table_colour[TB_C_ROWHEAD]);
    for (long long r = 0; r < lc; r++)
        for (long long c = 0; c < cc; c++) {
            Ktdset *cell = &ds[r * cc + c];
            long long k = r * tb_table_ccnt_w + c;
            if (r < tb_table_lcnt_w && c < tb_table_ccnt_w && k < wd) {
                const Ktdset *s = &w->dset[k];
                *cell = {s->mode, s->clum, s->font, NULL, s->posi, s->type, s->prec, NULL};
            } else {
                *cell = {0, 8, 0, NULL, 2, 0, 2, NULL};
            }
            cell->col = tb_table_colour[TB_C_DATA];
            pr_table_void_data_set(&cell->data, cell->type);
        }
    ds[cc * lc].mode = -1;

    Kttable *t = &tb_table_sub2_table;
    pe_table_copy_free(t);
    t->hed.type = KOTABLE;
    t->hed.flag = 1;
    t->cset = cs;
    t->lset = ls;
    t->dset = ds;
    tb_table_ccnt_new = (int)cc;
    tb_table_lcnt_new = (int)lc;
    t->x = t->y = 10;
    t->mw = (int)strtol(text(TB_MW), NULL, 10);
    t->mh = (int)strtol(text(TB_MH), NULL, 10);
    t->ctc = ctc;
    t->ltc = ltc;
    long long vw = ltc + pe_table_col_sum(t), vh = ctc + pe_table_row_sum(t);
    t->vw = vw > 0x7fffffff ? 0x7fffffff : (int)vw;
    t->vh = vh > 0x7fffffff ? 0x7fffffff : (int)vh;
    t->pc = d_corner.c1;
    t->tc = d_corner.c2;
    t->bc = d_corner.c3;
    t->vc = d_vrule.col;
    t->hc = d_hrule.col;
    t->vp = d_vrule.ptn;
    t->hp = d_hrule.ptn;
    t->subb = NULL;
    t->sube = NULL;
    return 0;
}

int pe_table_colour(int target, const char *colour)
{
    /* a text the record's 32 bytes cannot hold is refused, never cut */
    if (target < 0 || target >= TB_C_COUNT || !colour || strlen(colour) >= 32)
        return -1;
    snprintf(tb_table_colour[target], 32, "%s", colour);
    if (shown())
        TKdisplay(core, 1, diagram);
    return 0;
}

int pr_table_inf_disp(char *label) { return pe_inf_disp(&pe_table_panel, label); }
int pr_table_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_table_panel);
}
int pr_table_reentry(char *label, FILE *fp) { return pe_reentry(&pe_table_panel, label, fp); }
