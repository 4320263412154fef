/*
 * keipanel.cpp - the ruled-line panel: its descriptor, the spacing
 * button that is a number field in the fixed-spacing modes and opens the
 * spacing list in the variable-spacing modes (2 and 3), the spacing list
 * on the 15-row list editor (edits go straight into the list), and the
 * register that writes the spacings after the record.
 */
#include "shapes.h"
#include "shapetexts.h"
#include "texts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

Ktkei bf_kei;
int tb_kei_sen, tb_kei_haba;
char bf_kei_lkankaku[PE_PT_MAX][PE_PT_SIZE];
int tb_kei_have;
int pe_kei_list_open;
PE_LIST tb_kei_list;

ST_DEFINE tb_kei_mode_str[] = {{kKeiHoriz, 0}, {kKeiVert, 1}, {NULL, 0}};

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000", kXXXX[] = "XXXX";
const char kTag[] = "keipanel";

/* The mode shown for every stored mode; the menu offers the first two. */
ST_DEFINE kei_mode_shown[] = {{kKeiHoriz, 0}, {kKeiVert, 1}, {kKeiHoriz, 2}, {kKeiVert, 3},
                              {NULL, 0}};

constexpr ST_KEYIN_CHK CHK_NONE = {-1, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_INT = {0, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK CHK_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
constexpr ST_KEYIN_CHK CHK_LABEL = {4, 0, NULL, 0, 0, 0};

#define KEI_INT(text, bx, by, bw, fx, fy, cols, chk, def, m)                                       \
    {text, bx, by, bw, PE_F_KEYIN, fx, fy, cols, 0, chk, def, (int)offsetof(Ktkei, m), -1}

const PE_ROW kei_rows[] = {
    {kKeiMode, 20, 60, 150, PE_F_CHOICE, 200, 62, 32, -1, CHK_NONE, 1, -1, 0},
    {kLnFunc, 20, 80, 150, PE_F_CHOICE, 200, 82, 32, -1, CHK_NONE, 0, -1, 1},
    KEI_INT(kPosX, 20, 100, 75, 214, 102, 4, CHK_INT, 1, x),
    KEI_INT(kPosY, 95, 100, 75, 256, 102, 4, CHK_INT, 1, y),
    KEI_INT(kKeiLen, 20, 120, 150, 291, 168, 4, CHK_MIN1, 1, len),
    /* the spacing: delta in modes 0 and 1, the list's button in 2 and 3 */
    KEI_INT(kKeiGap, 20, 140, 150, 291, 132, 4, CHK_MIN1, 0, delta),
    {kColourSel, 20, 160, 150, PE_F_COLOR, 0, 0, 0, -1, CHK_NONE, 0, -1, -1},
    KEI_INT(kKeiCount, 20, 200, 150, 200, 202, 4, CHK_MIN1, 1, lc),
    {kLnKind, 20, 220, 150, PE_F_CHOICE, 200, 222, 32, -1, CHK_NONE, 0, -1, 2},
    {kLabelName, 20, 260, 150, PE_F_LABEL, 200, 262, 32, 4, CHK_LABEL, 0, -1, -1},
    KEI_INT(kLnWidth, 20, 240, 150, 200, 242, 3, CHK_MIN0, 0, ptn),
};

const PE_MENU kei_menus[] = {
    {tb_kei_mode_str, (int)offsetof(Ktkei, mode), 20, 60, 380, 20, kei_mode_shown},
    {tb_func_str, (int)offsetof(Ktkei, func), 20, 80, 380, 20},
    {tb_line_kind_str, (int)offsetof(Ktkei, ptn), 20, 220, 380, 20, nullptr, 1},
};

const ST_COLOR_INF kei_colours[] = {
    {0, 1, {kShowColour}, {0}}, {1, 1, {kShowColour}, {0}}, {2, 1, {kShowColour}, {0}},
    {3, 1, {kShowColour}, {0}}, {0, 0, {NULL}, {0}},
};
const int kei_colour_fields[] = {(int)offsetof(Ktkei, col)};

}  // namespace

Ktkei tb_kei_sample = {{KOKEI, 0, 1}, 3, 0, 0, kBlack, 200, 120, 210, 2, 40};

namespace {

/* The position text the x and y fields sit in ("（　　、　　）"), and the
   sample's dimension figure: the spacing between its two lines, broken
   where the spacing field sits and ended by arrowheads, and the length
   below them, broken for the length field and ended by ticks. */
char kKeiParens[] = "\xa1\xca\xa1\xa1\xa1\xa1\xa1\xa2\xa1\xa1\xa1\xa1\xa1\xcb";
Kttext kei_parens = {{KOTEXT, 0, 1}, 0, 200, 102, 14, 1, kBlack, kGray, 0, kKeiParens};
XPoint kei_dim_pts[] = {
    {305, 121}, {305, 129}, {305, 149}, {305, 159},     /* the spacing */
    {305, 121}, {302, 126}, {305, 121}, {308, 126},
    {305, 159}, {302, 154}, {305, 159}, {308, 154},
    {200, 176}, {287, 176}, {323, 176}, {410, 176},     /* the length */
    {200, 171}, {200, 181}, {410, 171}, {410, 181}};
Ktline kei_dims = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 10, kei_dim_pts};

Ktobj *kei_extra[] = {&tb_kei_sample.hed, &kei_parens.hed, &kei_dims.hed, NULL};

/* The spacing list's objects. */
Ktrect list_frame = {{KORECT, 0, 1}, 1, 400, 78, 101, 264, 1, kGray, kBlack, kBlack};
Kttext list_head = {{KOTEXT, 0, 1}, 0, 401, 81, 10, 1, kBlack, kGray, 0, kKeiGapHead};
char lines_text[16];
Kttext lines_title = {{KOTEXT, 0, 1}, 0, 200, 80, 10, 1, kBlack, kGray, 0, kKeiLines};
Kttext lines_count = {{KOTEXT, 0, 1}, 0, 280, 80, 3, 1, kBlack, kGray, 0, lines_text};
int list_confirm(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
Ktbutn list_ok = {{KOBUTN, 0, 1}, 0, 421, 58, 80, 20, 2, 0, kEdConfirm, kGray, kGray, kWhite,
                  kDark, kBlack, kBlack, 0, list_confirm, NULL, 0, NULL, NULL};
Ktobj *list_objs[] = {&list_frame.hed, &list_head.hed, &lines_title.hed, &lines_count.hed,
                      &list_ok.hed, NULL};
int list_last = -1;     /* the row entry last entered, -1 none */

bool variable(int mode) { return mode == 2 || mode == 3; }

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id) {
        TKerase(core, 0, obj);
        TKdisplay(core, 0, obj);
    }
}

const PE_PANEL *kei_panel(void);

/* The spacing button and field for the mode: "間隔指定" and "XXXX" with
   the field out of the checks, or "　間隔　" and the spacing. */
void gap_form(const PE_PANEL *p, bool list, const char *value)
{
    PE_BUILT *b = p->built;
    b->buttons[K_GAP].sym = list ? kKeiGapList : kKeiGap;
    b->kind[K_GAP] = list ? -1 : 0;
    snprintf(b->texts[K_GAP], 128, "%s", list ? kXXXX : value);
    redraw(&b->buttons[K_GAP].hed);
    redraw(b->keyin_list[K_GAP]);
}

/* The lines a variable-spacing ruled line may have. */
int count_refused(long long lc)
{
    if (lc <= PE_PT_MAX + 1)
        return 0;
    pr_err_message(core, NULL, kMsgKeiCount);
    return -1;
}

void count_keep(const PE_PANEL *p) { pe_shape_keys(p, K_COUNT); }

/* Enter in the line count: its check row, then the 2001 lines of the
   variable-spacing modes. */
int count_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    const PE_PANEL *p = kei_panel();
    int r = pe_field_end(c, &field->hed);
    if (r != 0 || !variable(bf_kei.mode))
        return r;
    if (count_refused(strtoll(field->text, NULL, 10)) != 0) {
        count_keep(p);
        return -1;
    }
    return 0;
}

/* Check a row's text: a well-formed integer, stored back as its
   decimal text.  0, or -1 after the error panel. */
int row_check(int entry)
{
    if (entry < 0 || entry >= PE_PT_MAX)
        return 0;
    char buf[PE_PT_SIZE + 2];
    snprintf(buf, sizeof buf, "%s", bf_kei_lkankaku[entry]);
    int n = pr_in_str_chk(0, buf);
    if (n <= 0) {
        pr_err_message(core, NULL, n < 0 ? bf_error_msg1 : bf_error_msg2);
        return -1;
    }
    long long v = strtoll(buf, NULL, 10);
    /* nine characters, as the row takes them */
    if (v > 999999999)
        v = 999999999;
    if (v < -99999999)
        v = -99999999;
    snprintf(bf_kei_lkankaku[entry], PE_PT_SIZE, "%d", (int)v);
    return 0;
}

int row_begin(PE_LIST *l, int row, int col)
{
    (void)col;
    int entry = l->first + row;
    if (list_last >= 0 && list_last != entry && row_check(list_last) != 0) {
        pe_list_focus(core, l, list_last, 0);
        return -1;
    }
    list_last = entry;
    return 0;
}

int row_end(PE_LIST *l, int row, int col, int key)
{
    (void)col;
    int entry = l->first + row;
    if (key == 0 || key == 225)
        return 1;
    if (row_check(entry) != 0) {
        pe_list_focus(core, l, entry, 0);
        return 1;
    }
    list_last = -1;
    redraw(&l->field[row][0].hed);
    return 0;  /* the list goes on to the next row */
}

/*
 * open_list --
 *      The spacing list: lc - 1 rows; rows past the stored spacings take
 *      a copy of the last one.  A line count over 2001 is refused.
 */
void open_list(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    if (pe_kei_list_open && fl_change <= 0)
        pe_kei_list_open = 0;  /* ended from outside: the panel was hidden */
    if (pe_kei_list_open)
        return;
    long long lc = strtoll(b->texts[K_COUNT], NULL, 10);
    if (lc < 1)
        lc = bf_kei.lc;
    if (count_refused(lc) != 0) {
        count_keep(p);
        return;
    }
    int count = (int)(lc - 1 < 0 ? 0 : lc - 1);
    int need = (int)(lc < PE_PT_MAX ? lc : PE_PT_MAX);
    for (int i = tb_kei_have; i < need; i++)
        snprintf(bf_kei_lkankaku[i], PE_PT_SIZE, "%s",
                 tb_kei_have > 0 ? bf_kei_lkankaku[tb_kei_have - 1] : "1");
    if (need > tb_kei_have)
        tb_kei_have = need;
    pr_other_button_off(core, b->button_list, NULL);
    pr_keyin_off();
    snprintf(lines_text, sizeof lines_text, "%d", (int)lc);
    PE_LIST *l = &tb_kei_list;
    l->count = count;
    l->first = 0;
    l->row = l->editing = -1;
    list_last = -1;
    pe_kei_list_open = 1;
    if (core) {
        pr_crt_change_on(core, kGray);
        TKentry(core, 1, list_objs);
        pe_list_enter(core, l);
    } else {
        fl_change++;
    }
    pe_list_rows(core, l, 0);
    pe_list_bound(core, l);
}

int list_confirm(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !pe_kei_list_open)
        return 0;
    PE_LIST *l = &tb_kei_list;
    if (core)
        TKkeyoff(core);
    if (list_last >= 0 && row_check(list_last) != 0) {
        pe_list_focus(core, l, list_last, 0);
        return 0;
    }
    list_last = -1;
    if (core) {
        pe_list_remove(core, l);
        for (int i = 0; list_objs[i]; i++)
            if (list_objs[i]->id)
                TKdelete(core, 0, list_objs[i]);
        pr_crt_change_off(core);
    } else if (fl_change > 0) {
        fl_change--;
    }
    l->sbar.bp = 0;
    l->sbar.bl = 100;
    l->first = 0;
    pe_kei_list_open = 0;
    return 0;
}

/* The spacing button or field in modes 2 and 3 opens the list. */
int kei_press(const PE_PANEL *p, int row)
{
    if (row != K_GAP || !variable(bf_kei.mode))
        return -2;
    p->built->buttons[K_GAP].flg = 0;
    redraw(&p->built->buttons[K_GAP].hed);
    open_list(p);
    return 0;
}

/* The spacing button going off: in modes 2 and 3 it only opened the
   list (or refused to), key entry stays where that put it. */
int gap_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    if (variable(bf_kei.mode))
        return 0;
    return pr_keyin_button_off(c, button, type, mask, x, y);
}

int gap_begin(Ktcore *c, Ktitext *field)
{
    const PE_PANEL *p = kei_panel();
    if (variable(bf_kei.mode)) {
        open_list(p);
        return -1;
    }
    return pr_keyin_start(c, field);
}

int kei_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_KEI *r = (ST_FIL_KEI *)rec;
    PE_BUILT *b = p->built;
    unsigned ptn = (unsigned)bf_kei.ptn;
    tb_kei_sen = (int)(ptn & 0xffff);
    tb_kei_haba = (int)(ptn >> 16);
    snprintf(b->texts[K_WIDTH], 128, "%d", tb_kei_haba);
    pe_choice_show(NULL, &b->choices[K_KIND], tb_kei_sen);
    tb_kei_sample.ptn = tb_kei_sen;
    tb_kei_sample.col = bf_kei.col ? bf_kei.col : kBlack;
    memset(bf_kei_lkankaku, 0, sizeof bf_kei_lkankaku);
    tb_kei_have = 0;
    if (variable(r->kei.mode)) {
        const int *d = (const int *)(uintptr_t)r->kei.delta;
        int n = r->kei.lc < PE_PT_MAX ? r->kei.lc : PE_PT_MAX;
        for (int i = 0; d && i < n; i++)
            snprintf(bf_kei_lkankaku[i], PE_PT_SIZE, "%d", d[i]);
        tb_kei_have = d && n > 0 ? n : 0;
        gap_form(p, true, NULL);
    } else {
        char v[32];
        snprintf(v, sizeof v, "%ld", r->kei.delta);
        gap_form(p, false, v);
    }
    return 0;
}

int kei_choice(const PE_PANEL *p, int menu, int value)
{
    if (menu == 2) {
        tb_kei_sen = value;
        tb_kei_sample.ptn = value;
    } else if (menu == 0) {
        /* a variable spacing becomes its first spacing */
        if (p->built->kind[K_GAP] == -1)
            gap_form(p, false, tb_kei_have > 0 ? bf_kei_lkankaku[0] : "1");
    }
    redraw(&tb_kei_sample.hed);
    return 0;
}

int kei_check(const PE_PANEL *p)
{
    if (fl_default || !variable(bf_kei.mode))
        return 0;
    if (count_refused(strtoll(p->built->texts[K_COUNT], NULL, 10)) != 0) {
        count_keep(p);
        return -1;
    }
    return 0;
}

/* Spacing i of the list (the entries past the list repeat its last). */
int spacing(int i)
{
    if (i >= PE_PT_MAX)
        i = PE_PT_MAX - 1;
    return (int)strtol(bf_kei_lkankaku[i], NULL, 10);
}

/*
 * kei_store --
 *      Register: in modes 2 and 3 a new array of lc spacings from the
 *      list (built before the old one is freed; 999 when it cannot be
 *      made), else the spacing field; ptn joined from width and kind.
 */
int kei_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_KEI *r = (ST_FIL_KEI *)rec;
    PE_BUILT *b = p->built;
    tb_kei_haba = (int)strtol(b->texts[K_WIDTH], NULL, 10);
    bf_kei.ptn = (int)(((unsigned)tb_kei_haba << 16) | ((unsigned)tb_kei_sen & 0xffff));
    bool had_list = variable(r->kei.mode);
    long old = r->kei.delta;
    if (variable(bf_kei.mode)) {
        if (fl_default) {
            bf_kei.delta = old;
        } else {
            int lc = bf_kei.lc > 0 ? bf_kei.lc : 0;
            char *buf = NULL;
            if (lc > 0 && pr_malloc(&buf, lc * 4, (char *)kTag) != 0)
                return 999;
            int *d = (int *)buf;
            for (int i = 0; i < lc; i++)
                d[i] = spacing(i);
            if (had_list)
                pr_free((char *)(uintptr_t)old, (char *)kTag);
            bf_kei.delta = (long)(uintptr_t)buf;
        }
    } else {
        bf_kei.delta = strtol(b->texts[K_GAP], NULL, 10);
        if (had_list)
            pr_free((char *)(uintptr_t)old, (char *)kTag);
    }
    Ktobj hed = r->kei.hed;
    r->kei = bf_kei;
    r->kei.hed = hed;
    return pr_kei_write(fp, &r->kei, rec->label) == 0 ? 0 : 999;
}

int kei_write(FILE *fp, void *obj, char *label) { return pr_kei_write(fp, (Ktkei *)obj, label); }

int kei_ready(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    b->fields[K_COUNT].sube = count_end;
    b->fields[K_GAP].subb = gap_begin;
    b->buttons[K_GAP].suboff = gap_off;
    PE_LIST *l = &tb_kei_list;
    l->ncols = 1;
    l->col[0] = {402, 80, PE_PT_SIZE - 1, 7, bf_kei_lkankaku[0], bf_kei_lkankaku[0],
                 bf_kei_lkankaku[0], PE_PT_SIZE, NULL};
    for (int r = 0; r < PE_LIST_ROWS; r++)
        l->row_y[r] = 100 + 16 * r;
    l->h = 16;
    l->max = PE_PT_MAX;
    l->frame_x = 400;
    l->frame_y = 99;
    l->frame_w = 80;
    l->frame_h = 241;
    l->sbar_x = 484;
    l->sbar_y = 99;
    l->sbar_w = 17;
    l->sbar_h = 242;
    l->fc = kBlack;
    l->bc = kWhite;
    l->pc = kGray;
    l->begin = row_begin;
    l->end = row_end;
    return pe_list_build(l);
}

}  // namespace

PE_PANEL pe_kei_panel = {
    KOKEI, "kei", kei_rows, (int)(sizeof kei_rows / sizeof kei_rows[0]), kei_menus, 3,
    kei_colours, (int)sizeof(Ktkei), (int)offsetof(ST_FIL_KEI, kei),
    (int)offsetof(ST_FIL_KEI, col), 1, &bf_kei, kei_extra, kei_write, kei_show, kei_press,
    kei_choice, kei_check, NULL, kei_store, kei_ready, kei_colour_fields, NULL};

namespace {
const PE_PANEL *kei_panel(void) { return &pe_kei_panel; }
}  // namespace

int pr_kei_list_confirm(void) { return list_confirm(core, &list_ok, 5, 256, 0, 0); }
int pr_kei_inf_disp(char *label)
{
    if (pe_kei_list_open && fl_change <= 0)
        pe_kei_list_open = 0;
    if (pe_kei_list_open)
        return 0;
    return pe_inf_disp(&pe_kei_panel, label);
}
int pr_kei_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_kei_panel);
}
int pr_kei_reentry(char *label, FILE *fp) { return pe_reentry(&pe_kei_panel, label, fp); }
