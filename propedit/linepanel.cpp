/*
 * linepanel.cpp - the line and polygon panels: their descriptors, the
 * count field with its rules (0 to 2000 entries, an even count in the
 * line's mode 1), the point list editor behind "座標データ", the line
 * mode that this panel never changes, and the register that turns the
 * point list into the record's points.
 */
#include "shapes.h"
#include "shapetexts.h"
#include "texts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

Ktline bf_line;
Ktpoly bf_poly;
int tb_line_sen, tb_line_haba;
PE_PTED tb_line_ed, tb_poly_ed;
int pe_shape_fail_alloc;

ST_DEFINE tb_line_mode_str[] = {{kLnCont, 0}, {kLnSingle, 1}, {kLnGraph, 2}, {NULL, 0}};
ST_DEFINE tb_func_str[] = {{kFnClear, 0}, {kFnAnd, 1}, {kFnCopy, 3}, {kFnXor, 6},
                           {kFnOr, 7},    {kFnSet, 15}, {NULL, 0}};
ST_DEFINE tb_line_kind_str[] = {{kDashSolid, 0}, {kDashDash, 1}, {kDashDot, 2},
                                {kDashChain, 3}, {kDashChain2, 4}, {NULL, 0}};
ST_DEFINE tb_poly_mode_str[] = {{kFill, 0}, {kFrame, 1}, {kFrameFill, 2}, {NULL, 0}};

namespace {

char kBlack[] = "#000000000", kPolyFill[] = "#216191216", kBack[] = "back";
const char kTag[] = "linepanel";

constexpr ST_KEYIN_CHK CHK_NONE = {-1, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK CHK_LINE_COUNT = {8, 0, NULL, 2000, 0, 0x0300};
constexpr ST_KEYIN_CHK CHK_POLY_COUNT = {8, 0, NULL, 2000, 0, 0x0700};
constexpr ST_KEYIN_CHK CHK_LABEL = {4, 0, NULL, 0, 0, 0};

#define CHOICE(text, by, menu, def)                                                                \
    {text, 20, by, 150, PE_F_CHOICE, 200, by + 2, 32, -1, CHK_NONE, def, -1, menu}
#define PUSH(text, by, form, def) {text, 20, by, 150, form, 0, 0, 0, -1, CHK_NONE, def, -1, -1}

/* Rows by property button id. */
const PE_ROW line_rows[] = {
    CHOICE(kLnMode, 60, 0, 0),
    CHOICE(kLnFunc, 80, 1, 0),
    CHOICE(kLnKind, 100, 2, 0),
    PUSH(kColourSel, 140, PE_F_COLOR, 0),
    {kLnCount, 20, 160, 150, PE_F_KEYIN, 200, 162, 4, 0, CHK_LINE_COUNT, 1,
     (int)offsetof(Ktline, pc), -1},
    PUSH(kLnData, 180, PE_F_NONE, 1),
    {kLabelName, 20, 200, 150, PE_F_LABEL, 200, 202, 32, 4, CHK_LABEL, 0, -1, -1},
    {kLnWidth, 20, 120, 150, PE_F_KEYIN, 200, 122, 3, 0, CHK_MIN0, 0, (int)offsetof(Ktline, ptn),
     -1},
};

const PE_MENU line_menus[] = {
    {tb_line_mode_str, (int)offsetof(Ktline, mode), 20, 60, 380, 20},
    {tb_func_str, (int)offsetof(Ktline, func), 20, 80, 380, 20},
    /* the kind is the low half of ptn: the hook keeps it */
    {tb_line_kind_str, (int)offsetof(Ktline, ptn), 20, 100, 380, 20, nullptr, 1},
};

const ST_COLOR_INF line_colours[] = {
    {0, 1, {kShowColour}, {0}},
    {1, 1, {kShowColour}, {0}},
    {2, 1, {kShowColour}, {0}},
    {0, 0, {NULL}, {0}},
};
const int line_colour_fields[] = {(int)offsetof(Ktline, col)};

const PE_ROW poly_rows[] = {
    CHOICE(kPolyMode, 60, 0, 1),
    CHOICE(kLnFunc, 80, 1, 0),
    PUSH(kColourSel, 140, PE_F_COLOR, 0),
    {kLnCount, 20, 200, 150, PE_F_KEYIN, 200, 202, 4, 0, CHK_POLY_COUNT, 1,
     (int)offsetof(Ktpoly, pc), -1},
    PUSH(kLnData, 220, PE_F_NONE, 1),
    {kLabelName, 20, 240, 150, PE_F_LABEL, 200, 242, 32, 4, CHK_LABEL, 0, -1, -1},
};

const PE_MENU poly_menus[] = {
    {tb_poly_mode_str, (int)offsetof(Ktpoly, mode), 20, 60, 380, 20},
    {tb_func_str, (int)offsetof(Ktpoly, func), 20, 80, 380, 20},
};

const ST_COLOR_INF poly_colours[] = {
    {0, 1, {kFillColour}, {0}},
    {1, 1, {kFrameColour}, {1}},
    {2, 2, {kFillColour, kFrameColour}, {0, 1}},
    {0, 0, {NULL}, {0}},
};
const int poly_colour_fields[] = {(int)offsetof(Ktpoly, c1), (int)offsetof(Ktpoly, c2)};

Ktptdt line_sample_pts[2] = {{180, 150}, {380, 150}};
Ktptdt poly_sample_pts[4] = {{230, 140}, {290, 120}, {300, 180}, {220, 170}};

}  // namespace

/*
 * pe_shape_keys --
 *      A refused row keeps its property: its button shown on (the others
 *      off) and the keys in its field.
 */
void pe_shape_keys(const PE_PANEL *p, int row)
{
    fl_keyin = 1;
    pe_row_keep(p->built, row);
}

Ktline tb_line_sample = {{KOLINE, 0, 1}, 1, 3, 0, 0, kBlack, 1, line_sample_pts};
Ktpoly tb_poly_sample = {{KOPOLY, 0, 1}, 2, 3, 0, 0, 4, poly_sample_pts, kPolyFill, kBack};

namespace {

Ktobj *line_extra[] = {&tb_line_sample.hed, NULL};
Ktobj *poly_extra[] = {&tb_poly_sample.hed, NULL};

/* What tells the two panels apart. */
struct PointPanel {
    const PE_PANEL *p;
    PE_PTED *ed;
    int count_row, data_row;
    bool line;
};

const PointPanel *point_panel(const PE_PANEL *p);

int line_mode(void) { return bf_line.mode & 0xffff; }
bool pairs(const PointPanel *pp) { return pp->line && line_mode() == 1; }

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id) {
        TKerase(core, 0, obj);
        TKdisplay(core, 0, obj);
    }
}

/* The count button shown on with the keys in its field. */
void count_keep(const PointPanel *pp) { pe_shape_keys(pp->p, pp->count_row); }

/* The count's own rule after its check row: an even count in mode 1.
   Results: 0, or -1 after the error panel. */
int count_rule(const PointPanel *pp, long long n)
{
    if (pairs(pp) && n % 2 != 0) {
        pr_err_message(core, NULL, kMsgOdd);
        return -1;
    }
    return 0;
}

/*
 * count_end --
 *      Enter in the count field: its check row (0 to 2000), the line's
 *      even count in mode 1; then the working list takes the count.
 *      Results: 0, or -1 with the keys kept in the field.
 */
int count_end(Ktcore *c, Ktitext *field, int key)
{
    (void)c;
    (void)key;
    const PointPanel *pp = point_panel(pe_panel(fl_edit_mode));
    if (!pp)
        return 0;
    PE_BUILT *b = pp->p->built;
    int code = pr_indat_check(&field->hed, b->button_list, b->keyin_list, b->check);
    if (code != 0)
        return pr_keyin_end(pp->count_row, code);
    long long n = strtoll(field->text, NULL, 10);
    if (count_rule(pp, n) != 0) {
        count_keep(pp);
        return -1;
    }
    pe_pted_resize(pp->ed, (int)n, pairs(pp));
    return pr_keyin_end(pp->count_row, 0);
}

/*
 * count_off --
 *      The count button turned off: a well-formed count of 0 to 2000
 *      (even in the line's mode 1) resizes the list and ends the entry;
 *      anything else is refused with the button left on (-1).
 */
int count_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    const PointPanel *pp = point_panel(pe_panel(fl_edit_mode));
    if (!pp)
        return 0;
    if (c)
        TKkeyoff(c);
    char buf[128];
    snprintf(buf, sizeof buf, "%s", pe_text(pp->p, pp->count_row));
    int n = pr_in_str_chk(0, buf);
    if (n <= 0) {
        pr_err_message(core, NULL, n < 0 ? bf_error_msg1 : bf_error_msg2);
        count_keep(pp);
        return -1;
    }
    long long v = strtoll(buf, NULL, 10);
    if (v < 0 || v > PE_PT_MAX) {
        pr_err_message(core, NULL, kErr0300);
        count_keep(pp);
        return -1;
    }
    if (count_rule(pp, v) != 0) {
        count_keep(pp);
        return -1;
    }
    pe_pted_resize(pp->ed, (int)v, pairs(pp));
    return pr_keyin_button_off(c, button, type, mask, x, y);
}

/* The line mode is never changed here: its button and display refuse. */
int mode_refused(PE_CHOICE *ch)
{
    (void)ch;
    pr_err_message(core, NULL, bf_error_msg4);
    return 1;
}

int line_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_LINE *r = (ST_FIL_LINE *)rec;
    PE_BUILT *b = p->built;
    unsigned ptn = (unsigned)bf_line.ptn;
    tb_line_sen = (int)(ptn & 0xffff);
    tb_line_haba = (int)(ptn >> 16);
    snprintf(b->texts[LN_WIDTH], 128, "%d", tb_line_haba);
    pe_choice_show(NULL, &b->choices[LN_KIND], tb_line_sen);
    tb_line_sample.ptn = tb_line_sen;
    tb_line_sample.col = bf_line.col ? bf_line.col : kBlack;
    int mode = line_mode();
    int stride = mode == 2 ? 3 : 2;
    long long shown = (long long)r->line.pc * (mode == 1 ? 2 : 1);
    snprintf(b->texts[LN_COUNT], 128, "%lld", shown);
    /* at most the entries the lists hold, and only what the record has */
    long long n = shown < PE_PT_MAX ? shown : PE_PT_MAX;
    long long have = r->line.pt ? r->len / 2 / stride : 0;
    if (n > have)
        n = have;
    pe_pted_load(&tb_line_ed, (const short *)r->line.pt, (int)n, stride, stride);
    return 0;
}

int poly_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_POLY *r = (ST_FIL_POLY *)rec;
    snprintf(p->built->texts[PL_COUNT], 128, "%d", r->poly.pc);
    tb_poly_sample.mode = bf_poly.mode;
    tb_poly_sample.c1 = bf_poly.c1 ? bf_poly.c1 : kPolyFill;
    tb_poly_sample.c2 = bf_poly.c2 ? bf_poly.c2 : kBack;
    int n = r->poly.pc < PE_PT_MAX ? r->poly.pc : PE_PT_MAX;
    pe_pted_load(&tb_poly_ed, (const short *)r->poly.pt, n, 2, 2);
    return 0;
}

int line_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 2) {
        tb_line_sen = value;
        tb_line_sample.ptn = value;
        redraw(&tb_line_sample.hed);
    }
    return 0;
}

int poly_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0) {
        tb_poly_sample.mode = value;
        redraw(&tb_poly_sample.hed);
    }
    return 0;
}

/* Before a register: the count's own rule (the check row has run). */
int point_check(const PE_PANEL *p)
{
    const PointPanel *pp = point_panel(p);
    if (!pp || fl_default)
        return 0;
    long long n = strtoll(pe_text(p, pp->count_row), NULL, 10);
    if (n < 0 || n > PE_PT_MAX) {
        pr_err_message(core, NULL, kErr0300);
        count_keep(pp);
        return -1;
    }
    if (count_rule(pp, n) != 0) {
        count_keep(pp);
        return -1;
    }
    return 0;
}

/*
 * new_points --
 *      The record's new point array from the list resized to the count:
 *      stride shorts per entry, each value clamped to 16 bits.  Results:
 *      the array (NULL for no entries or when the allocation failed).
 */
short *new_points(const PointPanel *pp, int count, int stride)
{
    pe_pted_resize(pp->ed, count, pairs(pp));
    char *buf = NULL;
    bool fail = pe_shape_fail_alloc != 0;
    pe_shape_fail_alloc = 0;
    if (count <= 0 || fail || pr_malloc(&buf, count * stride * 2, (char *)kTag) != 0)
        return NULL;
    short *pt = (short *)buf;
    for (int i = 0; i < count; i++)
        for (int k = 0; k < stride; k++)
            pt[i * stride + k] = pe_pted_value(pp->ed, 1, k, i);
    return pt;
}

int line_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_LINE *r = (ST_FIL_LINE *)rec;
    PE_BUILT *b = p->built;
    tb_line_haba = (int)strtol(b->texts[LN_WIDTH], NULL, 10);
    bf_line.ptn = (int)(((unsigned)tb_line_haba << 16) | ((unsigned)tb_line_sen & 0xffff));
    if (fl_default) {
        /* count and points mean nothing on a default: they stay */
        bf_line.pc = r->line.pc;
        bf_line.pt = r->line.pt;
    } else {
        int count = (int)strtol(b->texts[LN_COUNT], NULL, 10);
        int mode = line_mode();
        short *pt = new_points(point_panel(p), count, mode == 2 ? 3 : 2);
        pr_free((char *)r->line.pt, (char *)kTag);
        r->line.pt = NULL;
        bf_line.pt = (Ktptdt *)pt;
        bf_line.pc = pt ? (mode == 1 ? count / 2 : count) : 0;
    }
    Ktobj hed = r->line.hed;
    r->line = bf_line;
    r->line.hed = hed;
    r->len = pr_line_dat_size(&r->line);
    return pr_line_write(fp, &r->line, rec->label) == 0 ? 0 : 999;
}

int poly_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_POLY *r = (ST_FIL_POLY *)rec;
    if (fl_default) {
        bf_poly.pc = r->poly.pc;
        bf_poly.pt = r->poly.pt;
    } else {
        int count = (int)strtol(pe_text(p, PL_COUNT), NULL, 10);
        short *pt = new_points(point_panel(p), count, 2);
        pr_free((char *)r->poly.pt, (char *)kTag);
        r->poly.pt = NULL;
        bf_poly.pt = (Ktptdt *)pt;
        bf_poly.pc = pt ? count : 0;
    }
    Ktobj hed = r->poly.hed;
    r->poly = bf_poly;
    r->poly.hed = hed;
    return pr_poly_write(fp, &r->poly, rec->label) == 0 ? 0 : 999;
}

int line_write(FILE *fp, void *obj, char *label) { return pr_line_write(fp, (Ktline *)obj, label); }
int poly_write(FILE *fp, void *obj, char *label) { return pr_poly_write(fp, (Ktpoly *)obj, label); }

int point_ready(const PE_PANEL *p)
{
    const PointPanel *pp = point_panel(p);
    PE_BUILT *b = p->built;
    b->fields[pp->count_row].sube = count_end;
    b->buttons[pp->count_row].suboff = count_off;
    b->buttons[pp->data_row].subon = pr_line_data_on;
    if (pp->line)
        b->choices[LN_MODE].before = mode_refused;
    return pe_pted_build(pp->ed, 0);
}

}  // namespace

PE_PANEL pe_line_panel = {
    KOLINE, "line", line_rows, (int)(sizeof line_rows / sizeof line_rows[0]), line_menus, 3,
    line_colours, (int)sizeof(Ktline), (int)offsetof(ST_FIL_LINE, line),
    (int)offsetof(ST_FIL_LINE, col), 1, &bf_line, line_extra, line_write, line_show, NULL,
    line_choice, point_check, NULL, line_store, point_ready, line_colour_fields, NULL};

PE_PANEL pe_poly_panel = {
    KOPOLY, "poly", poly_rows, (int)(sizeof poly_rows / sizeof poly_rows[0]), poly_menus, 2,
    poly_colours, (int)sizeof(Ktpoly), (int)offsetof(ST_FIL_POLY, poly),
    (int)offsetof(ST_FIL_POLY, c1), 2, &bf_poly, poly_extra, poly_write, poly_show, NULL,
    poly_choice, point_check, NULL, poly_store, point_ready, poly_colour_fields, NULL};

namespace {

const PointPanel point_panels[] = {
    {&pe_line_panel, &tb_line_ed, LN_COUNT, LN_DATA, true},
    {&pe_poly_panel, &tb_poly_ed, PL_COUNT, PL_DATA, false},
};

const PointPanel *point_panel(const PE_PANEL *p)
{
    for (const PointPanel &pp : point_panels)
        if (pp.p == p)
            return &pp;
    return NULL;
}

}  // namespace

/*
 * pr_line_data_on --
 *      "座標データ": on release the point list editor opens with the
 *      count of the count field (clamped to 0..2000 and written back);
 *      refused as meaningless on a default.  Results: 0.
 */
int pr_line_data_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    const PointPanel *pp = point_panel(pe_panel(fl_edit_mode));
    if (!pp)
        return 0;
    pe_pted_settle(pp->ed);
    if (pp->ed->open)
        return 0;
    PE_BUILT *b = pp->p->built;
    if (type == 4) {
        pr_keyin_chg(b->button_list, NULL);
        return 0;
    }
    if (type != 5 || fl_change > 0)
        return 0;
    if (pr_default_check(c, pp->data_row)) {
        pr_other_button_off(c, b->button_list, NULL);
        return 0;
    }
    int n = pe_pted_take_count(pe_text(pp->p, pp->count_row), 128);
    redraw(b->keyin_list[pp->count_row]);
    pe_pted_resize(pp->ed, n, pairs(pp));
    pr_other_button_off(c, b->button_list, NULL);
    pr_keyin_off();
    pp->ed->ncols = pp->line && line_mode() == 2 ? 3 : 2;
    return pe_pted_open(pp->ed);
}

int pr_line_inf_disp(char *label) { return pe_inf_disp(&pe_line_panel, label); }
int pr_line_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_line_panel);
}
int pr_line_reentry(char *label, FILE *fp) { return pe_reentry(&pe_line_panel, label, fp); }
int pr_poly_inf_disp(char *label) { return pe_inf_disp(&pe_poly_panel, label); }
int pr_poly_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_poly_panel);
}
int pr_poly_reentry(char *label, FILE *fp) { return pe_reentry(&pe_poly_panel, label, fp); }
