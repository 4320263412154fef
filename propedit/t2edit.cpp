/*
 * t2edit.cpp - the second-form table's edit operations in the
 * cell-attribute window's edit mode: selecting cells in the preview (a
 * range inside one joined area widened to the whole area) and whole
 * columns or rows in the title strips, the selection boxes (one per cell
 * of the current table) and the strips' reverse marks, the strips'
 * pointer and motion regions, the copy buffer, paste keeping each cell's
 * join flags, delete with the heading counts and symbols following, and
 * the insert dialog "確　　認" with before or after, inheritance and a
 * count within the row and column limit.  The table operations
 * themselves are pure functions on one table, applied to the working
 * and the preview table alike.
 */
#include "panelkit.h"
#include "table.h"
#include "table2.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

/* 写し取るセルを選択してください。 */
char kT2eNoCopySel[] = "\xbc\xcc\xa4\xb7\xbc\xe8\xa4\xeb\xa5\xbb\xa5\xeb\xa4\xf2\xc1\xaa\xc2\xf2"
                       "\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3";
/* 写し取ったデータが有りません。 */
char kT2eNoCopied[] = "\xbc\xcc\xa4\xb7\xbc\xe8\xa4\xc3\xa4\xbf\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xac"
                      "\xcd\xad\xa4\xea\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* 貼り込むセルを選択してください。 */
char kT2eNoPasteSel[] = "\xc5\xbd\xa4\xea\xb9\xfe\xa4\xe0\xa5\xbb\xa5\xeb\xa4\xf2\xc1\xaa\xc2\xf2"
                        "\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3";
/* 全ての 行,列 を削除する事はできません。 */
char kT2eDelAll[] = "\xc1\xb4\xa4\xc6\xa4\xce \xb9\xd4,\xce\xf3 \xa4\xf2\xba\xef\xbd\xfc\xa4\xb9"
                    "\xa4\xeb\xbb\xf6\xa4\xcf\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* 行,列 が選択されていません。 */
char kT2eDelNone[] = "\xb9\xd4,\xce\xf3 \xa4\xac\xc1\xaa\xc2\xf2\xa4\xb5\xa4\xec\xa4\xc6\xa4\xa4"
                     "\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* 行または列を１つだけ選択して下さい。 */
char kT2eAddOne[] = "\xb9\xd4\xa4\xde\xa4\xbf\xa4\xcf\xce\xf3\xa4\xf2\xa3\xb1\xa4\xc4\xa4\xc0"
                    "\xa4\xb1\xc1\xaa\xc2\xf2\xa4\xb7\xa4\xc6\xb2\xbc\xa4\xb5\xa4\xa4\xa1\xa3";
/* 追加する項目数は１以上です。 */
char kT2eAddMin[] = "\xc4\xc9\xb2\xc3\xa4\xb9\xa4\xeb\xb9\xe0\xcc\xdc\xbf\xf4\xa4\xcf\xa3\xb1"
                    "\xb0\xca\xbe\xe5\xa4\xc7\xa4\xb9\xa1\xa3";
/* 追加する項目数が大過ぎます。 */
char kT2eAddMax[] = "\xc4\xc9\xb2\xc3\xa4\xb9\xa4\xeb\xb9\xe0\xcc\xdc\xbf\xf4\xa4\xac\xc2\xe7"
                    "\xb2\xe1\xa4\xae\xa4\xde\xa4\xb9\xa1\xa3";

ST_TABLE2_PAST_HEAD tb_table2_past;
ST_Q_HEAD tb_table2_copy_head;
int fl_select_title = -1, fl_select_cell;
Ktcore *core_table2_add_select;
int id_select_clum = -1, id_select_line = -1, tb_table2_edit_add_count_in_dat;

namespace {

/* 確　　認 */
char kTitle[] = "\xb3\xce\xa1\xa1\xa1\xa1\xc7\xa7";
/* 前に追加, 後に追加, 属性を継承する, 追加項目数, 実行, 取消 */
char kBefore[] = "\xc1\xb0\xa4\xcb\xc4\xc9\xb2\xc3";
char kAfter[] = "\xb8\xe5\xa4\xcb\xc4\xc9\xb2\xc3";
char kInherit[] = "\xc2\xb0\xc0\xad\xa4\xf2\xb7\xd1\xbe\xb5\xa4\xb9\xa4\xeb";
char kCountLabel[] = "\xc4\xc9\xb2\xc3\xb9\xe0\xcc\xdc\xbf\xf4";
char kGo[] = "\xbc\xc2\xb9\xd4";
char kCancel[] = "\xbc\xe8\xbe\xc3";
/* 行列追加, 行列削除, コピ−, ペ−スト */
char kAdd[] = "\xb9\xd4\xce\xf3\xc4\xc9\xb2\xc3";
char kDel[] = "\xb9\xd4\xce\xf3\xba\xef\xbd\xfc";
char kCopy[] = "\xa5\xb3\xa5\xd4\xa1\xdd";
char kPaste[] = "\xa5\xda\xa1\xdd\xa5\xb9\xa5\xc8";

char kTag[] = "table2";
char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kFace[] = "#168168168", kApl[] = "Brevix User's Window";
const int kReverse = 0x10000;

/* ---------------------------------------------------------------- */
/* Pure table operations                                              */
/* ---------------------------------------------------------------- */

int alloc(char **p, long long bytes)
{
    *p = NULL;
    if (bytes <= 0 || bytes > 0x7fffffffLL)
        return 999;
    int r = pe_table2_malloc(p, (int)bytes, kTag);
    return r == 0 && *p ? 0 : 999;
}

/* A table of nl rows and nc columns with every field of src, its own
   colours, empty width and height lists and nl x nc end records (so a
   partly filled table frees cleanly).  0, or 999 with nothing kept. */
int shell(const Kttable2 *src, long long nl, long long nc, Kttable2 *t)
{
    *t = *src;
    t->inf = NULL;
    t->cwd = t->lhd = NULL;
    t->dtset = NULL;
    t->tc = t->bc = t->sc = NULL;
    char *a = NULL, *b = NULL, *c = NULL;
    long long cells = nl * nc;
    if (nl <= 0 || nc <= 0 || alloc(&a, (nc + 1) * 4) != 0 || alloc(&b, (nl + 1) * 4) != 0 ||
        alloc(&c, (cells + 1) * (long long)sizeof(Ktdtset)) != 0) {
        pr_free(a, kTag);
        pr_free(b, kTag);
        t->cwd = t->lhd = NULL;
        return 999;
    }
    t->cwd = (int *)a;
    t->lhd = (int *)b;
    t->dtset = (Ktdtset *)c;
    t->cwd[nc] = -1;
    t->lhd[nl] = -1;
    for (long long k = 0; k <= cells; k++) {
        memset(&t->dtset[k], 0, sizeof(Ktdtset));
        t->dtset[k].dmode = -1;
    }
    char *const from[3] = {src->tc, src->bc, src->sc};
    char **to[3] = {&t->tc, &t->bc, &t->sc};
    for (int j = 0; j < 3; j++)
        if (from[j] && pr_color_alloc(to[j], from[j]) != 0) {
            pe_table2_release(t);
            return 999;
        }
    return 0;
}

/* dst[k] becomes a copy of cell; 0 or 999 (dst[k] freed again). */
int put(Kttable2 *t, long long k, const Ktdtset *cell)
{
    if (pe_table2_cell_copy(cell, &t->dtset[k]) != 0) {
        pe_table2_cell_free(&t->dtset[k]);
        memset(&t->dtset[k], 0, sizeof(Ktdtset));
        t->dtset[k].dmode = -1;
        return 999;
    }
    return 0;
}

const Ktdtset *default_cell(void) { return &tb_table2_def.dtset[0]; }

/* A partly built table of n cells given up: every cell that was
   filled (wherever it lies) and the lists freed, dst empty. */
int give_up(Kttable2 *t, long long n)
{
    for (long long k = 0; t->dtset && k < n; k++) {
        pe_table2_cell_free(&t->dtset[k]);
        t->dtset[k].dmode = -1;
    }
    pe_table2_release(t);
    return 999;
}

}  // namespace

/*
 * pe_table2_table_delete --
 *      A copy of src without the marked rows and columns.  A deleted
 *      fixed heading column lowers ltc, a deleted moving heading column
 *      mltc (rows: ctl, mctl); kept widths and heights stay in order;
 *      kept cells are copied unchanged, then the new last column loses
 *      rjoin and the new last row djoin.  Results: 0, 999 (dst empty)
 *      when memory ran out or nothing would be left.
 */
int pe_table2_table_delete(const Kttable2 *src, int lc, int cc, const char *drow,
                           const char *dcol, Kttable2 *dst)
{
    int kl = 0, kc = 0;
    for (int i = 0; i < lc; i++)
        kl += drow[i] ? 0 : 1;
    for (int i = 0; i < cc; i++)
        kc += dcol[i] ? 0 : 1;
    Kttable2 t;
    if (kl == 0 || kc == 0 || shell(src, kl, kc, &t) != 0) {
        memset(dst, 0, sizeof *dst);
        return 999;
    }
    for (int i = 0, n = 0; i < cc; i++) {
        if (!dcol[i]) {
            t.cwd[n++] = src->cwd[i];
            continue;
        }
        if (i < src->ltc)
            t.ltc--;
        else if (i < src->ltc + src->mltc)
            t.mltc--;
    }
    for (int j = 0, n = 0; j < lc; j++) {
        if (!drow[j]) {
            t.lhd[n++] = src->lhd[j];
            continue;
        }
        if (j < src->ctl)
            t.ctl--;
        else if (j < src->ctl + src->mctl)
            t.mctl--;
    }
    long long k = 0;
    for (long long j = 0; j < lc; j++)
        for (long long i = 0; i < cc; i++) {
            if (drow[j] || dcol[i])
                continue;
            if (put(&t, k, &src->dtset[j * cc + i]) != 0) {
                *dst = t;
                return give_up(dst, (long long)kl * kc);
            }
            if (k % kc == kc - 1)
                t.dtset[k].rjoin = 0;
            if (k / kc == kl - 1)
                t.dtset[k].djoin = 0;
            k++;
        }
    *dst = t;
    return 0;
}

/*
 * pe_table2_table_insert --
 *      A copy of src with count new rows (rows 1) or columns at b = id +
 *      after.  The template is the marked item's size and cells with
 *      inherit, else the built-in default table's first width (height)
 *      and first cell.  Join flags: inserting after, the marked item and
 *      the new ones carry the join on (inherit) or end it (without);
 *      inserting before, new items take the join that reaches the marked
 *      one (inherit) or the item before them ends its join (without).
 *      The heading group holding the marked item grows by count.
 *      Results: 0, or 999 with dst empty.
 */
int pe_table2_table_insert(const Kttable2 *src, int lc, int cc, int rows, int id, int after,
                           int count, int inherit, Kttable2 *dst)
{
    long long nl = lc + (rows ? (long long)count : 0), nc = cc + (rows ? 0 : (long long)count);
    int items = rows ? lc : cc;
    Kttable2 t;
    if (count <= 0 || id < 0 || id >= items || shell(src, nl, nc, &t) != 0) {
        memset(dst, 0, sizeof *dst);
        return 999;
    }
    after = after ? 1 : 0;
    long long b = id + after;
    const int *olist = rows ? src->lhd : src->cwd;
    int *nlist = rows ? t.lhd : t.cwd;
    int size = inherit ? olist[id] : rows ? tb_table2_def.lhd[0] : tb_table2_def.cwd[0];
    for (long long i = 0, n = 0; i < items; i++) {
        if (i == b)
            for (int k = 0; k < count; k++)
                nlist[n++] = size;
        nlist[n++] = olist[i];
    }
    if (b == items)
        for (int k = 0; k < count; k++)
            nlist[items + k] = size;
    /* the other list is copied as it is */
    const int *same = rows ? src->cwd : src->lhd;
    int *same_to = rows ? t.cwd : t.lhd;
    for (int i = 0; i < (rows ? cc : lc); i++)
        same_to[i] = same[i];

    auto old = [&](long long line, long long clum) -> const Ktdtset * {
        if (line < 0 || clum < 0 || line >= lc || clum >= cc)
            return NULL;
        return &src->dtset[line * cc + clum];
    };
    auto at = [&](long long line, long long clum) -> Ktdtset * {
        return &t.dtset[line * nc + clum];
    };
    /* the old cells copied to their new places */
    for (long long j = 0; j < lc; j++)
        for (long long i = 0; i < cc; i++) {
            long long nj = j, ni = i;
            if (rows && j >= b)
                nj += count;
            if (!rows && i >= b)
                ni += count;
            if (put(&t, nj * nc + ni, old(j, i)) != 0) {
                *dst = t;
                return give_up(dst, nl * nc);
            }
        }
    /* the new cells and the join flags around them */
    long long across = rows ? cc : lc;
    for (long long a = 0; a < across; a++) {
        const Ktdtset *marked = rows ? old(id, a) : old(a, id);
        const Ktdtset *tmpl = inherit ? marked : default_cell();
        /* the cell before the marked one along the insert direction */
        const Ktdtset *prior = rows ? old(id - 1, a) : old(a, id - 1);
        int prior_flag = prior ? (rows ? prior->djoin : prior->rjoin) : 0;
        int tmpl_flag = rows ? tmpl->djoin : tmpl->rjoin;
        int marked_flag = rows ? marked->djoin : marked->rjoin;
        auto cell = [&](long long k) -> Ktdtset * {  /* k-th item along the direction */
            return rows ? at(k, a) : at(a, k);
        };
        auto flag = [&](Ktdtset *d) -> int & { return rows ? d->djoin : d->rjoin; };
        for (int k = 0; k < count; k++)
            if (put(&t, rows ? (b + k) * nc + a : a * nc + b + k, tmpl) != 0) {
                *dst = t;
                return give_up(dst, nl * nc);
            }
        if (after) {
            int j = tmpl_flag;
            if (rows) {
                if (inherit) {
                    if (prior_flag == 1)
                        flag(cell(id)) = 1;
                    j = prior_flag == 1 ? 1 : tmpl_flag;
                } else {
                    flag(cell(id)) = 0;
                    j = 0;
                }
                for (int k = 0; k < count - 1; k++)
                    flag(cell(b + k)) = j;
                flag(cell(b + count - 1)) = tmpl_flag;
                if (!inherit)
                    flag(cell(b + count - 1)) = 0;
            } else {
                if (inherit && prior_flag == 1 && marked_flag == 0)
                    j = 1;
                flag(cell(id)) = j;
                for (int k = 0; k < count - 1; k++)
                    flag(cell(b + k)) = j;
                flag(cell(b + count - 1)) = tmpl_flag;
            }
        } else {
            if (!inherit && b > 0)
                flag(cell(b - 1)) = 0;
            for (int k = 0; k < count; k++) {
                Ktdtset *d = cell(b + k);
                if (!inherit)
                    flag(d) = 0;
                else if (rows ? prior_flag == 1 : tmpl_flag == 0)
                    flag(d) = rows ? 1 : prior_flag;
            }
        }
    }
    /* the heading group of the marked item grows */
    int &fixed = rows ? t.ctl : t.ltc, &moving = rows ? t.mctl : t.mltc;
    if (id < fixed)
        fixed += count;
    else if (id < fixed + moving)
        moving += count;
    *dst = t;
    return 0;
}

/*
 * pe_table2_cells_paste --
 *      Every selected cell of t becomes a copy of from and keeps its own
 *      join flags.  All copies are made before any cell changes.
 *      Results: 0, or 999 with t unchanged.
 */
int pe_table2_cells_paste(Kttable2 *t, long long cells, const char *sel, const Ktdtset *from)
{
    std::vector<Ktdtset> made;
    for (long long k = 0; k < cells; k++) {
        if (!sel[k])
            continue;
        Ktdtset d;
        if (pe_table2_cell_copy(from, &d) != 0) {
            pe_table2_cell_free(&d);
            for (Ktdtset &m : made)
                pe_table2_cell_free(&m);
            return 999;
        }
        made.push_back(d);
    }
    size_t n = 0;
    for (long long k = 0; k < cells; k++) {
        if (!sel[k])
            continue;
        Ktdtset &c = t->dtset[k];
        int rj = c.rjoin, dj = c.djoin;
        pe_table2_cell_free(&c);
        c = made[n++];
        c.rjoin = rj;
        c.djoin = dj;
    }
    return 0;
}

int pe_table2_symbols_delete(char **list, int n, const char *marks, int cnt)
{
    std::vector<char *> kept, gone;
    for (int k = 0; k < n; k++)
        (k < cnt && marks[k] ? gone : kept).push_back(list[k]);
    std::vector<char *> blanks;
    for (size_t k = 0; k < gone.size(); k++) {
        char *s = strdup("");
        if (!s) {
            for (char *b : blanks)
                free(b);
            return 999;
        }
        blanks.push_back(s);
    }
    for (char *g : gone)
        free(g);
    int i = 0;
    for (char *s : kept)
        list[i++] = s;
    for (char *s : blanks)
        list[i++] = s;
    return 0;
}

int pe_table2_symbols_insert(char **list, int n, int b, int count)
{
    if (b < 0 || count <= 0 || b > n)
        return 0;
    if (count > n - b)
        count = n - b;
    std::vector<char *> blanks;
    for (int k = 0; k < count; k++) {
        char *s = strdup("");
        if (!s) {
            for (char *x : blanks)
                free(x);
            return 999;
        }
        blanks.push_back(s);
    }
    for (int k = n - count; k < n; k++)
        free(list[k]);
    for (int k = n - 1; k >= b + count; k--)
        list[k] = list[k - count];
    for (int k = 0; k < count; k++)
        list[b + k] = blanks[(size_t)k];
    return 0;
}

/*
 * pe_table2_insert_check --
 *      The count of an insert against the row and column limit (its
 *      bound while the limit is off) and against the record library's
 *      area for the new counts, in 64 bits.
 */
int pe_table2_insert_check(long long count, int rows)
{
    if (count <= 0)
        return 1;
    long long nl = tb_table2_lcnt_new + (rows ? count : 0);
    long long nc = tb_table2_ccnt_new + (rows ? 0 : count);
    long long limit = table2_max < 0 ? T2_COUNT_MAX : table2_max;
    if ((rows ? nl : nc) > limit || pe_table2_bytes(nl, nc, &bf_table2) > BRVX_AREA_MAX)
        return 2;
    return 0;
}

int pr_table2_cell_free(Ktdtset *cell)
{
    pe_table2_cell_free(cell);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Selection                                                           */
/* ------------------------------------------------------------------ */

namespace {

std::vector<Ktboxc> boxes;      /* one per cell of the current table */
int cell_s, cell_e;             /* the strip drag's first and current item */
int cell_sx, cell_sy, cell_ex, cell_ey;
Ktpoit clum_point, line_point;
Ktmove clum_move, line_move;
int title_clic(Ktcore *c, int x, int y, int type, Ktpoit *p);
int title_move(Ktcore *c, int x, int y, Ktmove *m);
void build_edit(void);

long long cells_now(void) { return (long long)tb_table2_lcnt_new * tb_table2_ccnt_new; }

Kttable2 *strip(int which)
{
    return which == 0 ? &tb_table2_sub2_clum_title : &tb_table2_sub2_line_title;
}

/* Entries of a strip's list up to its -1. */
int strip_count(const Kttable2 *s, bool columns)
{
    const int *list = columns ? s->cwd : s->lhd;
    int n = 0;
    while (list && list[n] != -1)
        n++;
    return n;
}

/* The boxes out of the preview area; boxes_out also unselects them. */
void boxes_remove(void)
{
    for (Ktboxc &b : boxes)
        if (core_table2_prev && b.hed.id)
            TKdelete(core_table2_prev, 0, &b);
}

void boxes_out(void)
{
    boxes_remove();
    for (Ktboxc &b : boxes) {
        b.x = -1;
        b.w = 0;
    }
}

/* The boxes for the current table (none entered). */
void boxes_fit(void)
{
    boxes_out();
    long long n = cells_now();
    if ((long long)boxes.size() == n)
        return;
    Ktboxc proto = {{KOBOXC, 0, 1}, 0, -1, 0, 0, 0, kBlack, kWhite, 0, 0, 0, 0, 0};
    boxes.assign((size_t)(n > 0 ? n : 0), proto);
}

void marks_clear(void)
{
    for (int s = 0; s < 2; s++) {
        Kttable2 *t = strip(s);
        for (long long k = 0; t->dtset && t->dtset[k].dmode != -1; k++)
            t->dtset[k].hmd = 0;
    }
}

void mark(int which, int from, int to)
{
    Kttable2 *t = strip(which);
    int n = strip_count(t, which == 0);
    for (int k = from; k <= to && t->dtset; k++)
        if (k >= 0 && k < n)
            t->dtset[k].hmd = kReverse;
}

void box_range(int c0, int l0, int c1, int l1)
{
    for (int l = l0; l <= l1; l++)
        for (int c = c0; c <= c1; c++) {
            long long k = (long long)l * tb_table2_ccnt_new + c;
            if (l < 0 || c < 0 || l >= tb_table2_lcnt_new || c >= tb_table2_ccnt_new ||
                k >= (long long)boxes.size())
                continue;
            Ktboxc &b = boxes[(size_t)k];
            pr_table2_cell_point(&tb_table2_sub2_table, c, l, &b.x, &b.y, &b.w, &b.h);
        }
}

/* The cells an area covers: columns c0..c1, rows l0..l1. */
void area_cells(const ST_TABLE2_PAST *a, int *c0, int *l0, int *c1, int *l1)
{
    *c0 = a->ct_clum == -1 ? 0 : a->top_clum;
    *c1 = a->ct_clum == -1 ? tb_table2_ccnt_new - 1 : a->top_clum + a->ct_clum - 1;
    *l0 = a->ct_line == -1 ? 0 : a->top_line;
    *l1 = a->ct_line == -1 ? tb_table2_lcnt_new - 1 : a->top_line + a->ct_line - 1;
}

void past_append(int clum, int line, int ct_clum, int ct_line)
{
    ST_TABLE2_PAST *a = (ST_TABLE2_PAST *)calloc(1, sizeof *a);
    if (!a)
        return;
    a->top_clum = clum;
    a->top_line = line;
    a->ct_clum = ct_clum;
    a->ct_line = ct_line;
    a->back = tb_table2_past.end;
    if (tb_table2_past.end)
        tb_table2_past.end->next = a;
    else
        tb_table2_past.top = a;
    tb_table2_past.end = a;
}

/* The selected cells of the current table, by cell number. */
std::vector<char> selected(void)
{
    std::vector<char> sel((size_t)cells_now(), 0);
    for (const ST_TABLE2_PAST *a = tb_table2_past.top; a; a = a->next) {
        int c0, l0, c1, l1;
        area_cells(a, &c0, &l0, &c1, &l1);
        for (int l = l0; l <= l1; l++)
            for (int c = c0; c <= c1; c++)
                if (l >= 0 && c >= 0 && l < tb_table2_lcnt_new && c < tb_table2_ccnt_new)
                    sel[(size_t)((long long)l * tb_table2_ccnt_new + c)] = 1;
    }
    return sel;
}

bool edit_mode_on(void)
{
    return fl_table2 && !fl_table2_ketugou_on && !fl_table2_hensyu_on && fl_set_type_new == 1;
}

}  // namespace

int pr_table2_past_clear(Ktcore *c)
{
    (void)c;
    for (ST_TABLE2_PAST *a = tb_table2_past.top, *n; a; a = n) {
        n = a->next;
        free(a);
    }
    tb_table2_past.top = tb_table2_past.end = NULL;
    return 0;
}

/* The column (row) of a strip under x (y); the last one beyond it. */
int pr_table2_clum_get(Kttable2 *s, int x)
{
    long long g = ((long long)x - s->x - s->wh) / (s->mw > 0 ? s->mw : 1);
    int n = strip_count(s, true);
    for (int i = 0; i < n; i++) {
        g -= s->cwd[i];
        if (g < 0)
            return i;
    }
    return n > 0 ? n - 1 : 0;
}

int pr_table2_line_get(Kttable2 *s, int y)
{
    long long g = ((long long)y - s->y - s->wh) / (s->mh > 0 ? s->mh : 1);
    int n = strip_count(s, false);
    for (int i = 0; i < n; i++) {
        g -= s->lhd[i];
        if (g < 0)
            return i;
    }
    return n > 0 ? n - 1 : 0;
}

int pr_table2_cell_point(Kttable2 *table, int clum, int line, int *x, int *y, int *w, int *h)
{
    const Kttable2 &cs = tb_table2_sub2_clum_title, &ls = tb_table2_sub2_line_title;
    long long px = (long long)table->x + table->wh, py = (long long)table->y + table->wh;
    for (int i = 0; i < clum && cs.cwd && cs.cwd[i] != -1; i++)
        px += cs.cwd[i];
    for (int j = 0; j < line && ls.lhd && ls.lhd[j] != -1; j++)
        py += ls.lhd[j];
    *x = (int)px;
    *y = (int)py;
    *w = cs.cwd && clum < strip_count(&cs, true) ? cs.cwd[clum] : 0;
    *h = ls.lhd && line < strip_count(&ls, false) ? ls.lhd[line] : 0;
    return 0;
}

/*
 * pr_table2_select_cell_disp --
 *      Show the selection: the areas of the list and the range being
 *      dragged (sx -1 none; ex -1 whole rows, ey -1 whole columns) as
 *      boxes round their cells and reverse marks in the strips.
 */
int pr_table2_select_cell_disp(Ktcore *c, Kttable2 *table, int sx, int sy, int ex, int ey)
{
    (void)c;
    (void)table;
    boxes_fit();
    marks_clear();
    for (const ST_TABLE2_PAST *a = tb_table2_past.top; a; a = a->next) {
        int c0, l0, c1, l1;
        area_cells(a, &c0, &l0, &c1, &l1);
        if (a->ct_line == -1)
            mark(0, c0, c1);
        if (a->ct_clum == -1)
            mark(1, l0, l1);
        box_range(c0, l0, c1, l1);
    }
    if (sx != -1 && sy != -1) {
        bool whole_rows = ex == -1, whole_cols = ey == -1;
        if (whole_rows)
            ex = tb_table2_ccnt_new - 1;
        if (whole_cols)
            ey = tb_table2_lcnt_new - 1;
        int c0 = sx < ex ? sx : ex, c1 = sx < ex ? ex : sx;
        int l0 = sy < ey ? sy : ey, l1 = sy < ey ? ey : sy;
        if (whole_rows)
            c0 = 0;
        if (whole_cols)
            l0 = 0;
        box_range(c0, l0, c1, l1);
        if (whole_cols)
            mark(0, c0, c1);
        if (whole_rows)
            mark(1, l0, l1);
    }
    if (!core_table2_prev)
        return 0;
    for (int s = 0; s < 2; s++)
        if (strip(s)->hed.id)
            TKdisplay(core_table2_prev, 0, strip(s));
    for (Ktboxc &b : boxes)
        if (b.x >= 0 && b.w > 0)
            TKentry(core_table2_prev, 0, &b);
    return 0;
}

/*
 * pr_table2_joint_cell_check --
 *      A range (columns sx..ex, rows sy..ey) that lies inside one joined
 *      area of the preview becomes that whole area.  The areas are the
 *      state array's, which is built from the preview's join flags.
 *      Results: 1 when widened, else 0.
 */
int pr_table2_joint_cell_check(Kttable2 *table, int *sx, int *sy, int *ex, int *ey)
{
    (void)table;
    long long cc = tb_table2_ccnt_new, n = cells_now();
    if (!tb_table2_seru_jyoutai)
        return 0;
    long long owner = -1;
    for (long long l = *sy; l <= *ey; l++)
        for (long long c = *sx; c <= *ex; c++) {
            long long k = l * cc + c;
            if (l < 0 || c < 0 || c >= cc || k >= n)
                return 0;
            const SERU_JYOUTAI &s = tb_table2_seru_jyoutai[k];
            long long o = s.seru_jyoutai == 2 ? k : s.seru_jyoutai == 3 ? s.kaisi_seruno : -1;
            if (o < 0 || (owner >= 0 && o != owner))
                return 0;
            owner = o;
        }
    if (owner < 0)
        return 0;
    const SERU_JYOUTAI &f = tb_table2_seru_jyoutai[owner];
    *sx = f.kaisi_clum;
    *sy = f.kaisi_line;
    *ex = f.owari_clum;
    *ey = f.owari_line;
    return 1;
}

/*
 * pr_table2_select_cell_clic --
 *      The preview's pointer in edit mode: a press starts a new
 *      selection at the cell under it (by the strips), a release ends
 *      the range, widened to a joined area it lies in, and keeps it.
 */
int pr_table2_select_cell_clic(Ktcore *c, int x, int y, int type, Ktpoit *p)
{
    (void)p;
    if (!edit_mode_on())
        return 0;
    if (type == 4) {
        marks_clear();
        pr_table2_past_clear(c);
        pr_table2_select_cell_disp(c, &tb_table2_sub2_table, -1, -1, -1, -1);
        fl_select_cell = 1;
        cell_sx = cell_ex = pr_table2_clum_get(&tb_table2_sub2_clum_title, x);
        cell_sy = cell_ey = pr_table2_line_get(&tb_table2_sub2_line_title, y);
        return pr_table2_select_cell_disp(c, &tb_table2_sub2_table, cell_sx, cell_sy, cell_ex,
                                          cell_ey);
    }
    if (type != 5 || fl_select_cell != 1)
        return 0;
    int sx = cell_sx < cell_ex ? cell_sx : cell_ex, ex = cell_sx < cell_ex ? cell_ex : cell_sx;
    int sy = cell_sy < cell_ey ? cell_sy : cell_ey, ey = cell_sy < cell_ey ? cell_ey : cell_sy;
    pr_table2_joint_cell_check(&tb_table2_sub2_table, &sx, &sy, &ex, &ey);
    past_append(sx, sy, ex - sx + 1, ey - sy + 1);
    fl_select_cell = 0;
    return pr_table2_select_cell_disp(c, &tb_table2_sub2_table, -1, -1, -1, -1);
}

int pr_table2_select_cell_move(Ktcore *c, int x, int y, Ktmove *m)
{
    (void)m;
    if (!edit_mode_on() || fl_select_cell != 1)
        return 0;
    int cx = pr_table2_clum_get(&tb_table2_sub2_clum_title, x);
    int cy = pr_table2_line_get(&tb_table2_sub2_line_title, y);
    if (cx == cell_ex && cy == cell_ey)
        return 0;
    cell_ex = cx;
    cell_ey = cy;
    return pr_table2_select_cell_disp(c, &tb_table2_sub2_table, cell_sx, cell_sy, cell_ex,
                                      cell_ey);
}

namespace {

/* The range of whole columns (strip 0) or rows (1) from s to e. */
int strip_disp(Ktcore *c, int which, int s, int e)
{
    if (which == 0)
        return pr_table2_select_cell_disp(c, &tb_table2_sub2_table, s, 0, e, -1);
    return pr_table2_select_cell_disp(c, &tb_table2_sub2_table, 0, s, -1, e);
}

int item_at(int which, int x, int y)
{
    return which == 0 ? pr_table2_clum_get(&tb_table2_sub2_clum_title, x)
                      : pr_table2_line_get(&tb_table2_sub2_line_title, y);
}

/*
 * title_clic --
 *      A strip's pointer in edit mode: a press starts a new selection of
 *      the whole column (row) under it; the release keeps the columns
 *      (rows) from the first to the last one dragged over.
 */
int title_clic(Ktcore *c, int x, int y, int type, Ktpoit *p)
{
    if (!edit_mode_on())
        return 0;
    int which = (int)p->pid;
    if (type == 4) {
        marks_clear();
        pr_table2_past_clear(c);
        fl_select_title = which;
        cell_s = cell_e = item_at(which, x, y);
        return strip_disp(c, which, cell_s, cell_e);
    }
    if (type != 5 || fl_select_title < 0)
        return 0;
    int first = cell_s < cell_e ? cell_s : cell_e;
    int n = (cell_e > cell_s ? cell_e - cell_s : cell_s - cell_e) + 1;
    if (fl_select_title == 0)
        past_append(first, 0, n, -1);
    else
        past_append(0, first, -1, n);
    fl_select_title = -1;
    return pr_table2_select_cell_disp(c, &tb_table2_sub2_table, -1, -1, -1, -1);
}

int title_move(Ktcore *c, int x, int y, Ktmove *m)
{
    int which = m == &clum_move ? 0 : 1;
    if (!edit_mode_on() || fl_select_title != which)
        return 0;
    int at = item_at(which, x, y);
    if (at == cell_e)
        return 0;
    cell_e = at;
    return strip_disp(c, which, cell_s, cell_e);
}

}  // namespace

/*
 * pe_table2_strip_regions_set --
 *      The strips' pointer and motion regions: over the column strip as
 *      wide as the cell region and as high as the strip is drawn; over
 *      the row strip as wide as the strip and as high as the cells.
 */
void pe_table2_strip_regions_set(void)
{
    const Kttable2 &t = tb_table2_sub2_table;
    const Kttable2 &cs = tb_table2_sub2_clum_title, &ls = tb_table2_sub2_line_title;
    long long a = pe_table2_region_w(&t), b = pe_table2_region_h(&t);
    auto cut = [](long long v) { return (int)(v > 32767 ? 32767 : v < 0 ? 0 : v); };
    int cg[4] = {cs.x, cs.y, cut(a), cut((long long)cs.vh * cs.mh + 2LL * cs.wh)};
    int lg[4] = {ls.x, ls.y, cut((long long)ls.vw * ls.mw + 2LL * ls.wh), cut(b)};
    memcpy(&clum_point.x, cg, sizeof cg);
    memcpy(&clum_move.x, cg, sizeof cg);
    memcpy(&line_point.x, lg, sizeof lg);
    memcpy(&line_move.x, lg, sizeof lg);
}

void pe_table2_strip_regions(int enter)
{
    if (!core_table2_prev)
        return;
    build_edit();
    for (Ktobj *o : {&clum_point.hed, &line_point.hed, &clum_move.hed, &line_move.hed}) {
        if (o->id)
            TKdelete(core_table2_prev, 0, o);
    }
    boxes_remove();
    if (!enter)
        return;
    pe_table2_strip_regions_set();
    for (Ktobj *o : {&clum_point.hed, &line_point.hed, &clum_move.hed, &line_move.hed})
        TKentry(core_table2_prev, 0, o);
    for (Ktboxc &b : boxes)
        if (b.x >= 0 && b.w > 0)
            TKentry(core_table2_prev, 0, &b);
}

Ktboxc *pe_table2_select_box(int line, int clum)
{
    long long k = (long long)line * tb_table2_ccnt_new + clum;
    if (line < 0 || clum < 0 || clum >= tb_table2_ccnt_new || k >= (long long)boxes.size())
        return NULL;
    return &boxes[(size_t)k];
}

/* ------------------------------------------------------------------ */
/* Edit buttons, copy, paste, delete                                   */
/* ------------------------------------------------------------------ */

namespace {

Ktbutn edit_buttons[4];
Ktbutn *edit_list[5];
bool edit_built;

void build_edit(void)
{
    if (edit_built)
        return;
    char *texts[4] = {kAdd, kDel, kCopy, kPaste};
    int (*subs[4])(Ktcore *, Ktbutn *, int, int, int, int) = {
        pr_table2_edit_add, pr_table2_edit_delete, pr_table2_edit_copy, pr_table2_edit_paste};
    for (int i = 0; i < 4; i++) {
        Ktbutn *b = &edit_buttons[i];
        pe_button_init(b, texts[i], 500 + 60 * i, 30, 60, 0);
        b->pc1 = b->pc2 = kFace;
        b->subon = subs[i];
        b->flg = -1;
        edit_list[i] = b;
    }
    edit_list[4] = NULL;
    Ktpoit pt = {{KOPOIT, 0, 1}, 256, 0, 0, 0, 0, 0, title_clic, NULL};
    Ktmove mv = {{KOMOVE, 0, 1}, 256, 0, 0, 0, 0, title_move, NULL};
    clum_point = line_point = pt;
    clum_point.pid = 0;
    line_point.pid = 1;
    clum_move = line_move = mv;
    edit_built = true;
}

/* The selection emptied and its display cleared. */
void selection_reset(void)
{
    pr_table2_past_clear(core_table2_prev);
    fl_select_cell = 0;
    fl_select_title = -1;
    pr_table2_select_cell_disp(core_table2_prev, &tb_table2_sub2_table, -1, -1, -1, -1);
}

int refuse(Ktcore *c, char *text)
{
    pr_err_message(c ? c : core_table2, NULL, text);
    return -1;
}

/* The marked items of a strip (0 columns, 1 rows) for n items. */
std::vector<char> marked(int which, int n)
{
    std::vector<char> m((size_t)(n > 0 ? n : 0), 0);
    const Kttable2 *s = strip(which);
    int have = strip_count(s, which == 0);
    for (int k = 0; k < n && k < have && s->dtset; k++)
        m[(size_t)k] = s->dtset[k].hmd == kReverse;
    return m;
}

/*
 * install --
 *      New working and preview tables of nl x nc take the place of the
 *      old ones: the preview's objects leave first, the counts and the
 *      main panel's count fields follow, the strips are made again for
 *      the new counts, the preview laid out and entered again and the
 *      state array rebuilt.  The current cell is forgotten.
 */
int install(Kttable2 *w, Kttable2 *p, int nl, int nc)
{
    selection_reset();
    pe_table2_preview_out();
    Ktobj hed = tb_table2_sub2_table.hed;
    pe_table2_release(&bf_table2);
    pe_table2_release(&tb_table2_sub2_table);
    bf_table2 = *w;
    tb_table2_sub2_table = *p;
    tb_table2_sub2_table.hed = hed;
    if (nl != tb_table2_lcnt_new)
        fl_table2_cnt_touch_lhd = 1;
    if (nc != tb_table2_ccnt_new)
        fl_table2_cnt_touch_cwd = 1;
    tb_table2_lcnt_old = tb_table2_lcnt_new = nl;
    tb_table2_ccnt_old = tb_table2_ccnt_new = nc;
    tb_table2_serusu_old = tb_table2_serusu_new = nl * nc;
    bf_table2_seru_no = -1;
    snprintf(pe_table2_text(T2_LCNT), 12, "%d", nl);
    snprintf(pe_table2_text(T2_CCNT), 12, "%d", nc);
    if (pe_table2_panel.built && core)
        for (int row : {T2_LCNT, T2_CCNT}) {
            Ktobj *f = pe_table2_panel.built->keyin_list[row];
            if (f && f->id)
                TKdisplay(core, 0, f);
        }
    boxes_fit();
    int r = pe_table2_preview_renew();
    pr_table2_jyoutai_dataset();
    return r;
}

/* A window bar brought back into range and applied. */
void bar_fit(Ktsbar *bar)
{
    if (bar->bp + bar->bl > 100)
        bar->bp = 100 - bar->bl;
    if (bar->bp < 0)
        bar->bp = 0;
    if (core_table2 && bar->hed.id)
        TKdisplay(core_table2, 0, bar);
    if (bar->sub)
        bar->sub(core_table2, bar->bp, bar);
}

}  // namespace

/*
 * pe_table2_copy_clear --
 *      Empty the copied cells (each record freed with its cell's buffers).
 */
void pe_table2_copy_clear(void)
{
    char *d = NULL;
    while (tb_table2_copy_head.top && pr_deq(&tb_table2_copy_head, &d) == 0 && d) {
        ST_TABLE2_COPY *r = (ST_TABLE2_COPY *)d;
        pe_table2_cell_free(&r->cell);
        free(r);
        d = NULL;
    }
}

int pr_table2_edit_buttn_chg(Ktcore *c, int mode)
{
    build_edit();
    int want = mode ? 0 : -1;
    for (int i = 0; i < 4; i++) {
        Ktbutn *b = &edit_buttons[i];
        if (b->flg == want)
            continue;
        b->flg = want;
        if (c && b->hed.id)
            TKdisplay(c, 0, b);
    }
    return 0;
}

/*
 * pr_table2_edit_copy --
 *      コピ−, on release: the copy buffer takes copies of the selected
 *      cells of the preview, each with its offset from the top-left
 *      corner of their bounding box.  Results: 0, -1 with nothing
 *      selected, 999 when memory ran out.
 */
int pr_table2_edit_copy(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    pe_table2_copy_clear();
    std::vector<char> sel = selected();
    long long cc = tb_table2_ccnt_new, top = -1, left = -1;
    for (long long k = 0; k < (long long)sel.size(); k++)
        if (sel[(size_t)k]) {
            if (top < 0 || k / cc < top)
                top = k / cc;
            if (left < 0 || k % cc < left)
                left = k % cc;
        }
    if (top < 0)
        return refuse(c, kT2eNoCopySel);
    int r = 0;
    for (long long k = 0; k < (long long)sel.size() && r == 0; k++) {
        if (!sel[(size_t)k])
            continue;
        ST_TABLE2_COPY *rec = (ST_TABLE2_COPY *)calloc(1, sizeof *rec);
        if (!rec)
            return 999;
        rec->x = (int)(k % cc - left);
        rec->y = (int)(k / cc - top);
        r = pe_table2_cell_copy(&tb_table2_sub2_table.dtset[k], &rec->cell);
        if (r != 0 || pr_enq(-1, &tb_table2_copy_head, (char *)rec) != 0) {
            pe_table2_cell_free(&rec->cell);
            free(rec);
            r = 999;
        }
    }
    return r;
}

/*
 * pr_table2_edit_paste --
 *      ペ−スト, on release: every selected cell of both tables takes the
 *      settings of the first copied cell and keeps its join flags; the
 *      selection ends and the preview is drawn again.  Results: 0, -1
 *      when nothing was copied or selected, 999 when memory ran out
 *      (nothing changed).
 */
int pr_table2_edit_paste(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    if (!tb_table2_copy_head.top)
        return refuse(c, kT2eNoCopied);
    std::vector<char> sel = selected();
    bool any = false;
    for (char s : sel)
        any = any || s;
    if (!any)
        return refuse(c, kT2eNoPasteSel);
    const ST_TABLE2_COPY *first = (const ST_TABLE2_COPY *)tb_table2_copy_head.top->dat;
    /* the working table first: a failure there changes nothing; one in
       the preview puts the working table's cells back from a copy */
    Kttable2 keep;
    if (pe_table2_dup(&bf_table2, tb_table2_lcnt_new, tb_table2_ccnt_new, &keep) != 0)
        return 999;
    if (pe_table2_cells_paste(&bf_table2, cells_now(), sel.data(), &first->cell) != 0) {
        pe_table2_release(&keep);
        return 999;
    }
    /* the preview's cells change only while it is out of its area */
    selection_reset();
    pe_table2_preview_out();
    int r = pe_table2_cells_paste(&tb_table2_sub2_table, cells_now(), sel.data(), &first->cell);
    if (r != 0) {
        std::swap(bf_table2.dtset, keep.dtset);
    }
    pe_table2_release(&keep);
    int e = pe_table2_preview_renew();
    return r != 0 ? r : e;
}

/*
 * pr_table2_edit_delete --
 *      行列削除, on release: the columns and rows marked in the strips
 *      leave both tables with their widths, heights and symbols; the
 *      heading counts follow; the preview is laid out again and the
 *      window's bars brought back into range.  Results: 0, -1 when
 *      nothing is marked or nothing would be left, 999 when memory ran
 *      out (nothing changed).
 */
int pr_table2_edit_delete(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    int lc = tb_table2_lcnt_new, cc = tb_table2_ccnt_new;
    std::vector<char> dc = marked(0, cc), dr = marked(1, lc);
    int kc = 0, kl = 0, marks = 0;
    for (char m : dc) {
        kc += m ? 0 : 1;
        marks += m ? 1 : 0;
    }
    for (char m : dr) {
        kl += m ? 0 : 1;
        marks += m ? 1 : 0;
    }
    if (kc == 0 || kl == 0)
        return refuse(c, kT2eDelAll);
    if (marks == 0)
        return refuse(c, kT2eDelNone);
    Kttable2 w, p;
    if (pe_table2_table_delete(&bf_table2, lc, cc, dr.data(), dc.data(), &w) != 0)
        return 999;
    if (pe_table2_table_delete(&tb_table2_sub2_table, lc, cc, dr.data(), dc.data(), &p) != 0) {
        pe_table2_release(&w);
        return 999;
    }
    if (pe_table2_symbols_delete(pt_table2_clum_symbol, tb_table2_symbol_cnt, dc.data(), cc) !=
            0 ||
        pe_table2_symbols_delete(pt_table2_line_symbol, tb_table2_symbol_cnt, dr.data(), lc) !=
            0) {
        pe_table2_release(&w);
        pe_table2_release(&p);
        return 999;
    }
    bool cols_gone = kc != cc, rows_gone = kl != lc;
    int r = install(&w, &p, kl, kc);
    if (cols_gone)
        bar_fit(pe_table2_bar(1));
    if (rows_gone)
        bar_fit(pe_table2_bar(0));
    return r;
}

/* ------------------------------------------------------------------ */
/* Insert                                                              */
/* ------------------------------------------------------------------ */

/*
 * pr_table2_edit_table_add --
 *      count rows (rows 1) or columns inserted before or after item id
 *      of both tables, the symbols making room, the preview laid out
 *      again.  Results: 0, or 999 when memory ran out (nothing changed).
 */
int pr_table2_edit_table_add(Ktcore *c, int rows, int id, int after, int count, int inherit)
{
    (void)c;
    int lc = tb_table2_lcnt_new, cc = tb_table2_ccnt_new;
    long long nl = lc + (rows ? (long long)count : 0), nc = cc + (rows ? 0 : (long long)count);
    if (pe_table2_symbol_room((int)(nl > nc ? nl : nc)) != 0)
        return 999;
    Kttable2 w, p;
    if (pe_table2_table_insert(&bf_table2, lc, cc, rows, id, after, count, inherit, &w) != 0)
        return 999;
    if (pe_table2_table_insert(&tb_table2_sub2_table, lc, cc, rows, id, after, count, inherit,
                               &p) != 0) {
        pe_table2_release(&w);
        return 999;
    }
    char **list = rows ? pt_table2_line_symbol : pt_table2_clum_symbol;
    if (pe_table2_symbols_insert(list, tb_table2_symbol_cnt, id + (after ? 1 : 0), count) != 0) {
        pe_table2_release(&w);
        pe_table2_release(&p);
        return 999;
    }
    return install(&w, &p, (int)nl, (int)nc);
}

namespace {

Ktpanel add_inf = {1, 0, 0, 300, 300, 3, 0, 1, 0, kApl, kTitle, NULL, kGray, kBlack, kGray, 60};
Ktbutn add_buttons[5];          /* before, after, inherit, 実行, 取消 */
Ktbutn *add_list[6];
Ktitext count_field;
char count_text[16] = "1";
Kttext count_label;
Ktobj *add_objs[10];
bool add_built;

int add_toggle_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int add_toggle_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int add_go(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int add_cancel(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int count_begin(Ktcore *c, Ktitext *f);
int count_end(Ktcore *c, Ktitext *f, int key);

void build_add(void)
{
    if (add_built)
        return;
    char *texts[5] = {kBefore, kAfter, kInherit, kGo, kCancel};
    const int at[5][4] = {{50, 50, 120, 20}, {50, 70, 120, 20}, {50, 110, 160, 20},
                          {80, 240, 60, 30}, {160, 240, 60, 30}};
    for (int i = 0; i < 5; i++) {
        Ktbutn *b = &add_buttons[i];
        pe_button_init(b, texts[i], at[i][0], at[i][1], at[i][2], i < 3 ? 1 : 0);
        b->h = at[i][3];
        b->pc1 = b->pc2 = kFace;
        b->bid = (XID)(i + 1);
        b->subon = i < 3 ? add_toggle_on : i == 3 ? add_go : add_cancel;
        if (i < 3)
            b->suboff = add_toggle_off;
        add_list[i] = b;
        add_objs[i] = &b->hed;
    }
    add_list[5] = NULL;
    memset(&count_label, 0, sizeof count_label);
    count_label.hed.type = KOTEXT;
    count_label.hed.flag = 1;
    count_label.x = 50;
    count_label.y = 160;
    count_label.c = 10;
    count_label.l = 1;
    count_label.fc = kBlack;
    count_label.bc = kGray;
    count_label.text = kCountLabel;
    pe_field_init(&count_field, count_text, 130, 190, 3, 0, count_begin, count_end);
    add_objs[5] = &count_label.hed;
    add_objs[6] = &count_field.hed;
    add_objs[7] = NULL;
    add_built = true;
}

/* The count field's text as a number (0 for none or a malformed one). */
long long count_value(void)
{
    char *end = NULL;
    long long v = strtoll(count_text, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        end++;
    return end && *end == '\0' && end != count_text ? v : 0;
}

/* The count checked; a refusal shows its text and gives the field the
   keys again.  0 accepted, -1 refused. */
int count_check(void)
{
    int why = pe_table2_insert_check(count_value(), id_select_line >= 0);
    if (why == 0) {
        tb_table2_edit_add_count_in_dat = (int)count_value();
        return 0;
    }
    pr_err_message(core_table2_add_select, NULL, why == 1 ? kT2eAddMin : kT2eAddMax);
    if (core_table2_add_select && count_field.hed.id)
        TKkeysw(core_table2_add_select, &count_field.hed, 1, 0, 0);
    return -1;
}

int count_begin(Ktcore *c, Ktitext *f)
{
    (void)c;
    (void)f;
    return 0;
}

int count_end(Ktcore *c, Ktitext *f, int key)
{
    (void)c;
    (void)f;
    (void)key;
    return count_check();
}

void add_close(void)
{
    if (!core_table2_add_select)
        return;
    TKkeyoff(core_table2_add_select);
    TKdelete(core_table2_add_select, 1, add_objs);
    TKclose(core_table2_add_select);
    core_table2_add_select = NULL;
}

/* 前に追加 and 後に追加 as a radio pair; 属性を継承する on its own. */
int add_toggle_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    if (b == &add_buttons[0] || b == &add_buttons[1]) {
        Ktbutn *other = b == &add_buttons[0] ? &add_buttons[1] : &add_buttons[0];
        if (other->flg != 0) {
            other->flg = 0;
            if (c && other->hed.id)
                TKdisplay(c, 0, other);
        }
    }
    return 0;
}

int add_toggle_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (b == &add_buttons[0] || b == &add_buttons[1]) {
        b->flg = 1;
        if (c && b->hed.id)
            TKdisplay(c, 0, b);
    }
    (void)type;
    return 0;
}

int add_cancel(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type == 5)
        add_close();
    return 0;
}

/*
 * add_go --
 *      実行, on release: the count checked (a refusal keeps the dialog
 *      open), then the dialog closes and the items are inserted.
 */
int add_go(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    if (core_table2_add_select)
        TKkeyoff(core_table2_add_select);
    if (count_check() != 0)
        return -1;
    bool rows = id_select_line >= 0;
    int id = rows ? id_select_line : id_select_clum;
    int after = add_buttons[0].flg == 1 ? 0 : 1;
    int inherit = add_buttons[2].flg == 1;
    add_close();
    int r = pr_table2_edit_table_add(core_table2, rows, id, after,
                                     tb_table2_edit_add_count_in_dat, inherit);
    pr_table2_jyoutai_dataset();
    return r;
}

}  // namespace

/*
 * pr_table2_edit_add --
 *      行列追加, on release: with exactly one column or one row marked,
 *      the dialog opens centred on the screen, keeping its settings from
 *      the last use ("前に追加" and "属性を継承する" the first time, a
 *      count of at least 1).  Results: 0, -1 when the marks do not allow
 *      it or the dialog cannot be opened.
 */
int pr_table2_edit_add(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    std::vector<char> mc = marked(0, tb_table2_ccnt_new), ml = marked(1, tb_table2_lcnt_new);
    int nc = 0, nl = 0, ic = -1, il = -1;
    for (size_t k = 0; k < mc.size(); k++)
        if (mc[k]) {
            nc++;
            ic = (int)k;
        }
    for (size_t k = 0; k < ml.size(); k++)
        if (ml[k]) {
            nl++;
            il = (int)k;
        }
    if (nc + nl != 1)
        return refuse(c, kT2eAddOne);
    if (core_table2_add_select)
        return 0;
    id_select_clum = nc ? ic : -1;
    id_select_line = nl ? il : -1;
    build_add();
    if (add_buttons[0].flg != 1 && add_buttons[1].flg != 1) {
        add_buttons[0].flg = 1;
        add_buttons[2].flg = 1;
    }
    add_buttons[3].flg = add_buttons[4].flg = 0;
    if (count_value() <= 0)
        snprintf(count_text, sizeof count_text, "1");
    pr_window_center(root, &add_inf);
    core_table2_add_select = TKopen(root, core_table2 ? core_table2->kit : 0, &add_inf);
    if (!core_table2_add_select) {
        printf("## window not open ! ! ##\n");
        fflush(stdout);
        return -1;
    }
    TKentry(core_table2_add_select, 1, add_objs);
    TKkeysw(core_table2_add_select, &count_field.hed, 1, 0, 0);
    return 0;
}

/* ------------------------------------------------------------------ */
/* The window's side                                                   */
/* ------------------------------------------------------------------ */

void pe_table2_edit_open(void)
{
    build_edit();
    pr_table2_past_clear(NULL);
    fl_select_title = -1;
    fl_select_cell = 0;
    boxes.clear();
    boxes_fit();
    for (Ktbutn &b : edit_buttons)
        b.flg = -1;
    if (core_table2)
        TKentry(core_table2, 1, (Ktobj **)edit_list);
    pe_table2_strip_regions(1);
}

void pe_table2_edit_close(void)
{
    add_close();
    pe_table2_strip_regions(0);
    pr_table2_past_clear(NULL);
    fl_select_title = -1;
    fl_select_cell = 0;
    boxes.clear();
}

void pe_table2_edit_mode(int edit)
{
    selection_reset();
    if (!edit)
        add_close();
    pr_table2_edit_buttn_chg(core_table2, edit);
}

Ktbutn *pe_table2_edit_button(int i) { return i >= 0 && i < 4 ? &edit_buttons[i] : NULL; }
Ktbutn *pe_table2_add_button(int i) { return i >= 0 && i < 5 ? &add_buttons[i] : NULL; }
char *pe_table2_add_count_text(void) { return count_text; }
Ktobj *pe_table2_add_count_field(void) { return &count_field.hed; }
