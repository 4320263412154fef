/*
 * table2.cpp - the second-form table's main panel: its descriptor for
 * the panel engine, the heading schematic coloured from the table's
 * parts with its scroll-bar previews, the table's three colours as
 * colour-editing targets, the count fields' end that resizes the
 * working and preview tables at once, the row and column symbol lists,
 * the checks before register or the cell-attribute window, and
 * register, which writes the working table, its colours, names and
 * symbols into the record.
 */
#include "table2.h"
#include "panelkit.h"
#include "t2texts.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

T2_WORK tb_table2_work;
char **pt_table2_clum_symbol, **pt_table2_line_symbol;
int tb_table2_symbol_cnt;
int fl_table2_cnt_touch_lhd, fl_table2_cnt_touch_cwd;
int tb_table2_flt, tb_table2_fly;
char bf_table2_label[128], bf_table2_call1[128], bf_table2_call2[128], bf_table2_call3[128];
char tb_table2_colour[3][32];

static_assert(offsetof(ST_FIL_TABLE2, lcnt) - offsetof(ST_FIL_TABLE2, table2) ==
                  offsetof(T2_WORK, lcnt),
              "the working object mirrors the record");

namespace {

char kTag[] = "table2";
char kBlack[] = "#000000000", kBack[] = "back", kGray[] = "#192192192";
const char *kDefColour[3] = {"#255255255", "#084084084", "#192192192"};

#define W(member) (int)offsetof(T2_WORK, member)
#define INT_ROW(text, bx, by, bw, fx, fy, chk, def, member)                                      \
    {text, bx, by, bw, PE_F_KEYIN, fx, fy, 4, 0, chk, def, W(member), -1}
#define CALL_ROW(text, by, member)                                                                 \
    {text, 20, by, 150, PE_F_TEXT, 180, by + 2, 32, 5, CHK_CALL, 0, -1, -1,                      \
     (int)offsetof(ST_FIL_TABLE2, member), 64, W(table2.member)}
constexpr ST_KEYIN_CHK CHK_INT = {0, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK CHK_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
constexpr ST_KEYIN_CHK CHK_COUNT = {8, 0, NULL, 50, 1, 0x1f00};
constexpr ST_KEYIN_CHK CHK_LABEL = {4, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_CALL = {5, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK NO_CHK = {-1, 0, NULL, 0, 0, 0};

const PE_ROW t2_rows[T2_ROWS] = {
    INT_ROW(kT2PosX, 20, 60, 75, 194, 60, CHK_INT, 1, table2.x),
    INT_ROW(kT2PosY, 95, 60, 75, 230, 60, CHK_INT, 1, table2.y),
    INT_ROW(kT2Frame, 20, 80, 150, 260, 230, CHK_MIN0, 0, table2.wh),
    INT_ROW(kT2GridW, 20, 100, 75, 330, 49, CHK_MIN1, 0, table2.mw),
    INT_ROW(kT2GridH, 95, 100, 75, 420, 49, CHK_MIN1, 0, table2.mh),
    INT_ROW(kT2ViewW, 20, 120, 75, 317, 245, CHK_MIN1, 1, table2.vw),
    INT_ROW(kT2ViewH, 95, 120, 75, 440, 158, CHK_MIN1, 1, table2.vh),
    INT_ROW(kT2Rows, 20, 140, 150, 180, 142, CHK_COUNT, 0, lcnt),
    INT_ROW(kT2Cols, 20, 160, 150, 180, 162, CHK_COUNT, 0, ccnt),
    {kT2Colour, 20, 180, 150, PE_F_COLOR, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    {kT2Attr, 20, 220, 150, PE_F_NONE, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    INT_ROW(kT2StartRow, 20, 240, 150, 180, 242, CHK_MIN0, 0, table2.stal),
    INT_ROW(kT2StartCol, 20, 260, 150, 180, 262, CHK_MIN0, 0, table2.stac),
    {kT2DataType, 20, 280, 150, PE_F_NONE, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    CALL_ROW(kT2CallS, 300, subs),
    CALL_ROW(kT2CallB, 320, subb),
    CALL_ROW(kT2CallE, 340, sube),
    {kT2Label, 20, 360, 150, PE_F_LABEL, 180, 362, 32, 4, CHK_LABEL, 0, -1, -1, 0, 66, 0},
};

/* The heading schematic: seven shaded areas (fixed corner, top strip,
   left strip, moving corner, moving column headings, moving row
   headings, data), their rules and texts, the position brackets and
   the scroll-bar previews. */
enum { A_CORNER, A_TOP, A_LEFT, A_MCORNER, A_MCOL, A_MROW, A_DATA, A_COUNT };
char area_bg[A_COUNT][32], area_rule[A_COUNT][32], area_text[A_COUNT][32];
Ktrect d_rect[A_COUNT] = {
    {{KORECT, 0, 1}, 4, 240, 108, 40, 20, 1, NULL, NULL, NULL},
    {{KORECT, 0, 1}, 4, 280, 108, 140, 20, 1, NULL, NULL, NULL},
    {{KORECT, 0, 1}, 4, 240, 128, 40, 100, 1, NULL, NULL, NULL},
    {{KORECT, 0, 1}, 4, 280, 128, 40, 20, 1, NULL, NULL, NULL},
    {{KORECT, 0, 1}, 4, 320, 128, 100, 20, 1, NULL, NULL, NULL},
    {{KORECT, 0, 1}, 4, 280, 148, 40, 80, 1, NULL, NULL, NULL},
    {{KORECT, 0, 1}, 4, 320, 148, 100, 80, 1, NULL, NULL, NULL},
};
Kttext d_text[4], d_pos;
Ktptdt d_vpts[2] = {{360, 108}, {360, 127}};
Ktptdt d_h1pts[2] = {{241, 188}, {279, 188}};
Ktptdt d_h2pts[2] = {{281, 188}, {319, 188}};
Ktptdt d_h3pts[2] = {{321, 188}, {419, 188}};
/* leaders from the size fields to the areas they size (segments: point
   pairs) */
Ktptdt d_lead1[4] = {{290, 236}, {300, 229}, {300, 229}, {320, 229}};
Ktptdt d_lead2[4] = {{366, 57}, {380, 100}, {380, 100}, {380, 108}};
Ktline d_vrule = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, NULL, 1, d_vpts};
Ktline d_hrule[3] = {{{KOLINE, 0, 1}, 1, GXcopy, 0, 2, NULL, 1, d_h1pts},
                     {{KOLINE, 0, 1}, 1, GXcopy, 0, 2, NULL, 1, d_h2pts},
                     {{KOLINE, 0, 1}, 1, GXcopy, 0, 2, NULL, 1, d_h3pts}};
Ktline d_leader[2] = {{{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 2, d_lead1},
                      {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 2, d_lead2}};
Ktsbar tb_table2_sbar1 = {{KOSBAR, 0, 1}, 0, 420, 169, 14, 59, 30, NULL, NULL, NULL, NULL, NULL,
                          0, NULL};
Ktsbar tb_table2_sbar2 = {{KOSBAR, 0, 1}, 1, 359, 228, 61, 14, 30, NULL, NULL, NULL, NULL, NULL,
                          0, NULL};
Ktobj *schematic[] = {&d_rect[0].hed, &d_rect[1].hed, &d_rect[2].hed, &d_rect[3].hed,
                      &d_rect[4].hed, &d_rect[5].hed, &d_rect[6].hed, &d_text[0].hed,
                      &d_text[1].hed, &d_text[2].hed, &d_text[3].hed, &d_vrule.hed,
                      &d_hrule[0].hed, &d_hrule[1].hed, &d_hrule[2].hed, &d_leader[0].hed,
                      &d_leader[1].hed, &d_pos.hed, NULL};

void text_at(Kttext *t, int x, int y, char *text, char *fc, char *bc)
{
    memset(t, 0, sizeof *t);
    t->hed.type = KOTEXT;
    t->hed.flag = 1;
    t->x = x;
    t->y = y;
    t->c = (int)strlen(text);
    t->l = 1;
    t->fc = fc;
    t->bc = bc;
    t->text = text;
}

void build_schematic(void)
{
    for (int a = 0; a < A_COUNT; a++) {
        snprintf(area_bg[a], 32, "%s", kBack);
        snprintf(area_rule[a], 32, "%s", kBlack);
        snprintf(area_text[a], 32, "%s", kBlack);
        d_rect[a].c1 = area_bg[a];
        d_rect[a].c2 = tb_table2_colour[0];
        d_rect[a].c3 = tb_table2_colour[1];
    }
    text_at(&d_text[0], 284, 111, kT2Fixed, area_text[A_TOP], area_bg[A_TOP]);
    text_at(&d_text[1], 322, 131, kT2Moving, area_text[A_MCOL], area_bg[A_MCOL]);
    text_at(&d_text[2], 330, 160, kT2Data, area_text[A_DATA], area_bg[A_DATA]);
    text_at(&d_text[3], 244, 160, kT2Fixed, area_text[A_LEFT], area_bg[A_LEFT]);
    d_text[3].c = 2;
    d_text[3].l = 2;
    text_at(&d_pos, 180, 60, kT2PosText, kBlack, kGray);
    d_vrule.col = area_rule[A_TOP];
    d_hrule[0].col = area_rule[A_LEFT];
    d_hrule[1].col = area_rule[A_MROW];
    d_hrule[2].col = area_rule[A_DATA];
    for (Ktsbar *s : {&tb_table2_sbar1, &tb_table2_sbar2}) {
        s->pc = tb_table2_colour[2];
        s->bc = tb_table2_colour[2];
        s->hc1 = tb_table2_colour[0];
        s->hc2 = tb_table2_colour[1];
    }
}

bool shown(void) { return core && fl_edit_mode == KOTABLE2; }

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id)
        TKdisplay(core, 0, obj);
}

PE_BUILT *built(void) { return pe_table2_panel.built; }

/* The scroll-bar previews as the flags say. */
void bars(int flt, int fly)
{
    for (Ktsbar *s : {&tb_table2_sbar1, &tb_table2_sbar2})
        if (core && s->hed.id)
            TKdelete(core, 0, s);
    tb_table2_flt = flt == 1;
    tb_table2_fly = fly == 1;
    if (!shown())
        return;
    if (tb_table2_flt)
        TKentry(core, 0, &tb_table2_sbar1);
    if (tb_table2_fly)
        TKentry(core, 0, &tb_table2_sbar2);
}

/* The count rows check the limit read at start-up. */
void limits(void)
{
    PE_BUILT *b = built();
    for (int row : {T2_LCNT, T2_CCNT}) {
        ST_KEYIN_CHK *c = &b->check[row];
        c->flag = table2_max < 0 ? 7 : 8;
        c->upper = table2_max < 0 ? T2_COUNT_MAX : table2_max;
        c->lower = 1;
        c->err_no = 0x1f00;
    }
}

int count_end(Ktcore *c, Ktitext *field, int key);
int dtype_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int t2_show(const PE_PANEL *p, ST_FIL *rec);
int t2_check(const PE_PANEL *p);
int t2_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp);
int t2_ready(const PE_PANEL *p);
int t2_write(FILE *fp, void *obj, char *label)
{
    return pr_table2_write(fp, (Kttable2 *)obj, label, NULL, NULL, NULL, NULL, NULL);
}

}  // namespace

PE_PANEL pe_table2_panel = {
    KOTABLE2, "table2", t2_rows, T2_ROWS, NULL, 0, pe_table2_colours, (int)sizeof(T2_WORK),
    (int)offsetof(ST_FIL_TABLE2, table2), (int)offsetof(ST_FIL_TABLE2, tc), 5, &tb_table2_work,
    schematic, t2_write, t2_show, NULL, NULL, t2_check, NULL, t2_store, t2_ready, NULL,
    pe_table2_colour_variant, pe_table2_colour_preview, pe_table2_colour_masters,
    pe_table2_colour_setter, NULL, NULL, pe_table2_colour_done};

char *pe_table2_text(int row) { return pe_text(&pe_table2_panel, row); }

Ktsbar *pe_table2_sbar_preview(int which) { return which == 0 ? &tb_table2_sbar1 : &tb_table2_sbar2; }

void pe_table2_focus(int row)
{
    pe_row_keep(built(), row);
}

int pe_table2_colour(int which, const char *text)
{
    /* a text the record's 32 bytes cannot hold is refused, never cut */
    if (which < 0 || which > 2 || !text || strlen(text) >= 32)
        return -1;
    snprintf(tb_table2_colour[which], 32, "%s", text);
    if (shown()) {
        TKdisplay(core, 1, schematic);
        for (Ktsbar *s : {&tb_table2_sbar1, &tb_table2_sbar2})
            redraw(&s->hed);
    }
    return 0;
}

namespace {

int t2_ready(const PE_PANEL *p)
{
    for (int k = 0; k < 3; k++)
        snprintf(tb_table2_colour[k], 32, "%s", kDefColour[k]);
    build_schematic();
    PE_BUILT *b = p->built;
    b->buttons[T2_ATTR].subon = pr_table2_ichiran_on;
    b->buttons[T2_DTYPE].subon = dtype_button;
    b->fields[T2_LCNT].sube = count_end;
    b->fields[T2_CCNT].sube = count_end;
    limits();
    return 0;
}

/* デ―タ取得タイプ: a press ends key entry, a release says that the
   function is not there. */
int dtype_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type == 4)
        pr_keyin_chg(built()->button_list, NULL);
    if (type != 5)
        return 0;
    return pr_err_message(c ? c : core, NULL, kT2NotSupported);
}

int count_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    return pr_table2_keyin_mae(c, &field->hed);
}

/* A colour text of the working table for a 32-byte buffer. */
void colour_or(char *dst, const char *text, const char *def)
{
    snprintf(dst, 32, "%s", text && *text && strlen(text) < 32 ? text : def);
}

/*
 * t2_show --
 *      The panel's part of show: counts, the working and preview tables
 *      as owned copies of the record's, the names, the schematic's
 *      colours and scroll-bar previews, and the symbol lists.
 */
int t2_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_TABLE2 *t = (ST_FIL_TABLE2 *)rec;
    limits();
    bars(0, 0);
    int lc = t->lcnt > 0 ? t->lcnt : 1, cc = t->ccnt > 0 ? t->ccnt : 1;
    Kttable2 w;
    if (pe_table2_dup(&t->table2, lc, cc, &w) != 0)
        return 999;
    pe_table2_release(&bf_table2);
    bf_table2 = w;
    tb_table2_lcnt_old = tb_table2_lcnt_new = lc;
    tb_table2_ccnt_old = tb_table2_ccnt_new = cc;
    tb_table2_serusu_old = tb_table2_serusu_new = (int)((long long)lc * cc > 0x7fffffff
                                                            ? 0x7fffffff : lc * cc);
    snprintf(bf_table2_label, sizeof bf_table2_label, "%s", rec->label);
    snprintf(bf_table2_call1, sizeof bf_table2_call1, "%.63s", t->subs);
    snprintf(bf_table2_call2, sizeof bf_table2_call2, "%.63s", t->subb);
    snprintf(bf_table2_call3, sizeof bf_table2_call3, "%.63s", t->sube);
    colour_or(tb_table2_colour[0], bf_table2.tc, kDefColour[0]);
    colour_or(tb_table2_colour[1], bf_table2.bc, kDefColour[1]);
    colour_or(tb_table2_colour[2], bf_table2.sc, kDefColour[2]);
    pr_table2_main_color_disp();
    bars(t->flt, t->fly);
    if (pe_table2_preview_sync() != 0)
        return 999;
    return pr_table2_symbol_get(t);
}

/* What register builds before the record is touched. */
struct Pending {
    bool ready;
    Kttable2 table;
    char **csym, **lsym;
} pending;

void free_list(char **list)
{
    for (int k = 0; list && list[k]; k++)
        pr_free(list[k], kTag);
    pr_free((char *)list, kTag);
}

void pending_free(void)
{
    if (!pending.ready)
        return;
    pe_table2_release(&pending.table);
    free_list(pending.csym);
    free_list(pending.lsym);
    pending = Pending();
}

/* A NULL-ended copy of the first n entries of a symbol list; 0 or 999. */
int copy_list(char **from, int n, char ***out)
{
    *out = NULL;
    if (!from)
        return 0;
    char *p = NULL;
    if (pe_table2_malloc(&p, (int)((n + 1LL) * (long long)sizeof(char *)), kTag) != 0 || !p)
        return 999;
    char **list = (char **)p;
    memset(list, 0, (size_t)(n + 1) * sizeof(char *));
    for (int k = 0; k < n; k++) {
        const char *s = k < tb_table2_symbol_cnt && from[k] ? from[k] : "";
        if (pe_table2_malloc(&list[k], (int)strlen(s) + 1, kTag) != 0 || !list[k]) {
            free_list(list);
            return 999;
        }
        strcpy(list[k], s);
    }
    *out = list;
    return 0;
}

/*
 * t2_check --
 *      Before register touches the record: the main checks (which also
 *      bring the working table to the counts), then, with a record to
 *      write, its new cells and symbol lists.  Results: 0, -1 after a
 *      refused field, 999 without a record or when memory ran out
 *      (nothing kept, the record whole).
 */
int t2_check(const PE_PANEL *p)
{
    (void)p;
    pending_free();
    int r = pr_table2_main_data_chk(core);
    if (r != 0)
        return r;
    ST_FIL *rec = NULL;
    if (pr_obj_search(KOTABLE2, bf_label.str, &rec) != 0 || !rec)
        return 999;
    pending.ready = true;
    if (pe_table2_dup(&bf_table2, tb_table2_lcnt_new, tb_table2_ccnt_new, &pending.table) != 0 ||
        copy_list(pt_table2_clum_symbol, tb_table2_ccnt_new, &pending.csym) != 0 ||
        copy_list(pt_table2_line_symbol, tb_table2_lcnt_new, &pending.lsym) != 0) {
        pending_free();
        return 999;
    }
    /* the table's colours are the schematic's */
    char **slot[3] = {&pending.table.tc, &pending.table.bc, &pending.table.sc};
    for (int k = 0; k < 3; k++) {
        char *c = NULL;
        if (pr_color_alloc(&c, tb_table2_colour[k]) != 0 || !c) {
            pending_free();
            return 999;
        }
        if (*slot[k])
            pr_color_free(*slot[k]);
        *slot[k] = c;
    }
    return 0;
}

/*
 * t2_store --
 *      Register, once everything is built: the record lets go of its
 *      cells, widths, heights, colours and symbols and takes the new
 *      ones with the fields, and is written into fp.  Results: 0
 *      written, 999 when nothing was prepared or the write failed.
 */
int t2_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    (void)p;
    ST_FIL_TABLE2 *t = (ST_FIL_TABLE2 *)rec;
    if (!pending.ready)
        return 999;
    Kttable2 nt = pending.table;
    char **csym = pending.csym, **lsym = pending.lsym;
    pending = Pending();
    /* the fields the engine read into its working object */
    const Kttable2 &f = tb_table2_work.table2;
    for (Kttable2 *w : {&bf_table2, &nt, &tb_table2_sub2_table}) {
        w->wh = f.wh;
        w->mw = f.mw;
        w->mh = f.mh;
        w->vw = f.vw;
        w->vh = f.vh;
        w->stal = f.stal;
        w->stac = f.stac;
        if (w != &tb_table2_sub2_table) {
            w->x = f.x;
            w->y = f.y;
        }
    }
    snprintf(bf_table2_label, sizeof bf_table2_label, "%s", rec->label);
    snprintf(bf_table2_call1, sizeof bf_table2_call1, "%s", t->subs);
    snprintf(bf_table2_call2, sizeof bf_table2_call2, "%s", t->subb);
    snprintf(bf_table2_call3, sizeof bf_table2_call3, "%s", t->sube);
    /* the record's colour fields take the schematic's colours */
    snprintf(t->tc, sizeof t->tc, "%s", tb_table2_colour[0]);
    snprintf(t->bc, sizeof t->bc, "%s", tb_table2_colour[1]);
    snprintf(t->sc, sizeof t->sc, "%s", tb_table2_colour[2]);
    nt.subs = (decltype(nt.subs))(t->subs[0] ? t->subs : NULL);
    nt.subb = (decltype(nt.subb))(t->subb[0] ? t->subb : NULL);
    nt.sube = (decltype(nt.sube))(t->sube[0] ? t->sube : NULL);
    /* everything is built: the record lets go of its old parts */
    Kttable2 *o = &t->table2;
    pr_free((char *)o->cwd, kTag);
    pr_free((char *)o->lhd, kTag);
    pr_table2_dtset_free(o->dtset, -1);
    for (char *c : {o->tc, o->bc, o->sc})
        if (c)
            pr_color_free(c);
    for (int pass = 0; pass < 2; pass++) {
        char **list = pass == 0 ? t->csym : t->lsym;
        int n = pass == 0 ? t->ccnt : t->lcnt;
        for (int k = 0; list && k < n && list[k]; k++)
            pr_free(list[k], kTag);
        pr_free((char *)list, kTag);
    }
    Ktobj hed = o->hed;
    *o = nt;
    o->hed = hed;
    o->inf = NULL;
    t->csym = csym;
    t->lsym = lsym;
    t->ccnt = tb_table2_ccnt_new;
    t->lcnt = tb_table2_lcnt_new;
    tb_table2_work.ccnt = t->ccnt;
    tb_table2_work.lcnt = t->lcnt;
    bars(t->flt, t->fly);
    /* the name fields always written: an emptied one leaves no old name */
    return pr_table2_write(fp, o, rec->label, t->subb, t->sube, t->subs, csym, lsym) == 0 ? 0
                                                                                       : 999;
}

/* Largest data area of the table's cells (at least 4 bytes). */
long long max_data(const Kttable2 *src)
{
    long long m = 4;
    for (long long k = 0; src && src->dtset && src->dtset[k].dmode != -1; k++) {
        long long s = pr_table2_data_size(&src->dtset[k]);
        if (s > m)
            m = s;
    }
    return m;
}

}  // namespace

long long pe_table2_bytes(long long lc, long long cc, const Kttable2 *src)
{
    long long ptr = (long long)sizeof(char *);
    return (cc + 1) * 4 + (lc + 1) * 4 + (cc + 1 + lc + 1) * ptr + (cc + lc) * 120 +
           (lc * cc + 1) * (long long)sizeof(Ktdtset) + lc * cc * (128 + max_data(src));
}

int pe_table2_fit(long long other, const Kttable2 *src)
{
    long long lo = 0, hi = T2_COUNT_MAX;
    while (lo < hi) {
        long long mid = (lo + hi + 1) / 2;
        if (pe_table2_bytes(other, mid, src) <= BRVX_AREA_MAX)
            lo = mid;
        else
            hi = mid - 1;
    }
    return (int)lo;
}

/*
 * pr_table2_keyin_mae --
 *      End of a main-panel field: its check; for the two counts then the
 *      area check and the resize of the working and preview tables to
 *      the new counts (run even when they are unchanged, so that the
 *      edges' join flags are cleared).  Results: 0, or -1 after a
 *      refusal (the keys stay in the field), 999 when memory ran out.
 */
int pr_table2_keyin_mae(Ktcore *c, Ktobj *field)
{
    int r = pe_field_end(c, field);
    PE_BUILT *b = built();
    if (r != 0 || !b || (field != b->keyin_list[T2_LCNT] && field != b->keyin_list[T2_CCNT]))
        return r;
    long long nl = strtoll(pe_table2_text(T2_LCNT), NULL, 10);
    long long nc = strtoll(pe_table2_text(T2_CCNT), NULL, 10);
    /* both counts within their check rows (the other field too) */
    for (int row : {T2_LCNT, T2_CCNT}) {
        int code = pe_check_text(pe_table2_text(row), &b->check[row]);
        if (code != 0) {
            pr_error_msg(c ? c : core, code);
            pe_table2_focus(row);
            return -1;
        }
    }
    if (pe_table2_bytes(nl, nc, &bf_table2) > BRVX_AREA_MAX) {
        bool rows = field == b->keyin_list[T2_LCNT];
        char msg[128];
        snprintf(msg, sizeof msg, kErr1500,
                 rows ? pe_table2_fit(nc, &bf_table2) : pe_table2_fit(nl, &bf_table2));
        pr_err_message(c ? c : core, NULL, msg);
        pe_table2_focus(rows ? T2_LCNT : T2_CCNT);
        return -1;
    }
    if (pe_table2_symbol_room((int)(nl > nc ? nl : nc)) != 0)
        return 999;
    tb_table2_lcnt_old = tb_table2_lcnt_new;
    tb_table2_ccnt_old = tb_table2_ccnt_new;
    tb_table2_serusu_old = tb_table2_serusu_new;
    Kttable2 w;
    if (pe_table2_resized(&bf_table2, tb_table2_lcnt_old, tb_table2_ccnt_old, (int)nl, (int)nc,
                          &w) != 0)
        return 999;
    if (nl != tb_table2_lcnt_new)
        fl_table2_cnt_touch_lhd = 1;
    if (nc != tb_table2_ccnt_new)
        fl_table2_cnt_touch_cwd = 1;
    pe_table2_release(&bf_table2);
    bf_table2 = w;
    tb_table2_lcnt_new = (int)nl;
    tb_table2_ccnt_new = (int)nc;
    tb_table2_serusu_new = (int)(nl * nc);
    return pe_table2_preview_sync();
}

/*
 * pr_table2_main_data_chk --
 *      The checks before register or the cell-attribute window: frame
 *      width, grid width and height, start row; then the count end.
 *      Results: 0, or -1 after a refusal (its field has the keys).
 */
int pr_table2_main_data_chk(Ktcore *c)
{
    PE_BUILT *b = built();
    if (!b)
        return -1;
    limits();
    for (int row : {T2_WH, T2_MW, T2_MH, T2_STAL}) {
        int code = pe_check_text(pe_table2_text(row), &b->check[row]);
        if (code != 0) {
            char *why = code == 2 ? bf_error_msg2 : code == 3 ? bf_error_msg1 : pe_error_text(code);
            pr_err_message(c ? c : core, NULL, why ? why : bf_error_msg1);
            pe_table2_focus(row);
            return -1;
        }
    }
    int r = pr_table2_keyin_mae(c, b->keyin_list[T2_LCNT]);
    return r == 0 ? 0 : r > 0 ? r : -1;
}

/*
 * pr_table2_main_color_disp --
 *      Colour the schematic's seven areas from the top-left cells of the
 *      table's parts (defaults for parts the table lacks) and redraw.
 */
int pr_table2_main_color_disp(void)
{
    const Kttable2 &t = bf_table2;
    long long lc = tb_table2_lcnt_new, cc = tb_table2_ccnt_new;
    struct Zone {
        int area;
        long long line, clum;
        bool used;
    };
    bool over = (long long)t.ctl + t.mctl > lc || (long long)t.ltc + t.mltc > cc;
    Zone parts[A_COUNT] = {
        {A_CORNER, 0, 0, t.ctl > 0 && t.ltc > 0},
        {A_TOP, 0, t.ltc, t.ctl > 0},
        {A_LEFT, t.ctl, 0, t.ltc > 0},
        {A_MCORNER, t.ctl, t.ltc, t.mctl > 0 && t.mltc > 0},
        {A_MCOL, t.ctl, (long long)t.ltc + t.mltc, t.mctl > 0},
        {A_MROW, (long long)t.ctl + t.mctl, t.ltc, t.mltc > 0},
        {A_DATA, (long long)t.ctl + t.mctl, (long long)t.ltc + t.mltc, true},
    };
    if (over)
        for (Zone &p : parts)
            p = {p.area, 0, 0, p.area == A_DATA};
    for (const Zone &p : parts) {
        long long k = p.line * cc + p.clum;
        const Ktdtset *cell = p.used && t.dtset && p.line < lc && p.clum < cc && k < lc * cc
                                  ? &t.dtset[k] : NULL;
        colour_or(area_bg[p.area], cell ? cell->bcol : NULL, kBack);
        colour_or(area_text[p.area], cell ? cell->col : NULL, kBlack);
        colour_or(area_rule[p.area], cell ? (p.area == A_TOP ? cell->vc : cell->hc) : NULL,
                  kBlack);
    }
    if (shown()) {
        PE_BUILT *b = built();
        TKdisplay(core, 1, schematic);
        TKdisplay(core, 1, b->tree2);
        for (Ktsbar *s : {&tb_table2_sbar1, &tb_table2_sbar2})
            redraw(&s->hed);
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Symbol lists                                                        */
/* ------------------------------------------------------------------ */

int pr_table2_symbol_free(void)
{
    for (char **list : {pt_table2_clum_symbol, pt_table2_line_symbol}) {
        for (int k = 0; list && k < tb_table2_symbol_cnt; k++)
            free(list[k]);
        free(list);
    }
    pt_table2_clum_symbol = pt_table2_line_symbol = NULL;
    tb_table2_symbol_cnt = 0;
    return 0;
}

/*
 * pe_table2_symbol_room --
 *      Grow both symbol lists to at least n entries (never below the
 *      row and column limit); new entries are "".  Results: 0 or 999
 *      (the lists as they were).
 */
int pe_table2_symbol_room(int n)
{
    if (n < table2_max)
        n = table2_max;
    if (n <= tb_table2_symbol_cnt && pt_table2_clum_symbol && pt_table2_line_symbol)
        return 0;
    char **lists[2] = {pt_table2_clum_symbol, pt_table2_line_symbol};
    char **grown[2] = {NULL, NULL};
    for (int i = 0; i < 2; i++) {
        grown[i] = (char **)calloc((size_t)n + 1, sizeof(char *));
        bool ok = grown[i] != NULL;
        for (int k = 0; ok && k < n; k++) {
            grown[i][k] = k < tb_table2_symbol_cnt && lists[i] ? lists[i][k] : strdup("");
            ok = grown[i][k] != NULL;
        }
        if (!ok) {
            for (int j = 0; j <= i; j++) {
                for (int k = tb_table2_symbol_cnt; grown[j] && k < n; k++)
                    free(grown[j][k]);
                free(grown[j]);
            }
            return 999;
        }
    }
    free(pt_table2_clum_symbol);
    free(pt_table2_line_symbol);
    pt_table2_clum_symbol = grown[0];
    pt_table2_line_symbol = grown[1];
    tb_table2_symbol_cnt = n;
    return 0;
}

int pr_table2_symbol_get(ST_FIL_TABLE2 *rec)
{
    pr_table2_symbol_free();
    int n = rec->ccnt > rec->lcnt ? rec->ccnt : rec->lcnt;
    if (pe_table2_symbol_room(n) != 0)
        return 999;
    for (int pass = 0; pass < 2; pass++) {
        char **from = pass == 0 ? rec->csym : rec->lsym;
        char **to = pass == 0 ? pt_table2_clum_symbol : pt_table2_line_symbol;
        int cnt = pass == 0 ? rec->ccnt : rec->lcnt;
        for (int k = 0; from && k < cnt && from[k]; k++) {
            char *s = strdup(from[k]);
            if (!s)
                return 999;
            free(to[k]);
            to[k] = s;
        }
    }
    return 0;
}

int pr_table2_symbol_put(ST_FIL_TABLE2 *rec, int columns, int rows)
{
    char **c = NULL, **l = NULL;
    if (copy_list(pt_table2_clum_symbol, columns, &c) != 0)
        return 999;
    if (copy_list(pt_table2_line_symbol, rows, &l) != 0) {
        free_list(c);
        return 999;
    }
    free_list(rec->csym);
    free_list(rec->lsym);
    rec->csym = c;
    rec->lsym = l;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Show, clear, register                                               */
/* ------------------------------------------------------------------ */

int pr_table2_inf_disp(char *label) { return pe_inf_disp(&pe_table2_panel, label); }

int pr_table2_inf_clear(Ktcore *c)
{
    (void)c;
    bars(0, 0);
    pending_free();
    return pe_inf_clear(&pe_table2_panel);
}

int pr_table2_reentry(char *label, FILE *fp) { return pe_reentry(&pe_table2_panel, label, fp); }

Ktline *pe_table2_rule_sample(int which)
{
    return which == 0 ? &d_vrule : which >= 1 && which <= 3 ? &d_hrule[which - 1] : NULL;
}
