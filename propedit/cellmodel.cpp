/*
 * cellmodel.cpp - the second-form table's cell model: the working and
 * preview copies with their counts, owned copies and the resize for new
 * counts, the cell state array derived from the join flags, the drawn
 * box of a cell and of a join with the heading separators, the hit
 * test, the drag limits of a join, the title strips' lists, and the join
 * and heading changes that both copies take together.
 */
#include "table2.h"

#include <cstdlib>
#include <cstring>

Kttable2 bf_table2, tb_table2_sub2_table;
int tb_table2_lcnt_new, tb_table2_ccnt_new, tb_table2_serusu_new;
int tb_table2_lcnt_old, tb_table2_ccnt_old, tb_table2_serusu_old;
SERU_JYOUTAI *tb_table2_seru_jyoutai;
int bf_table2_ato_x, bf_table2_ato_y, bf_table2_ato_w, bf_table2_ato_h;
int bf_table2_k_boxc_x, bf_table2_k_boxc_y;
int bf_table2_x_limit, bf_table2_y_limit;
int fl_table2_ketugou_on, fl_table2_hensyu_on;
int fl_table2_seru_type;
int (*pe_table2_malloc)(char **ptr, int size, char *tag) = pr_malloc;

namespace {

char kTag[] = "table2";
int fl_table2_jyoutai_set;      /* 1 while the state array is built */
long long n_states;             /* records of tb_table2_seru_jyoutai */

const Kttable2 &prev() { return tb_table2_sub2_table; }

/* Width of column c / height of row l in units (0 past the list). */
int width_of(const Kttable2 *t, long long c)
{
    for (long long i = 0; t->cwd && t->cwd[i] != -1; i++)
        if (i == c)
            return t->cwd[i];
    return 0;
}

int height_of(const Kttable2 *t, long long l)
{
    for (long long i = 0; t->lhd && t->lhd[i] != -1; i++)
        if (i == l)
            return t->lhd[i];
    return 0;
}

/* Separators before column c (after the fixed and the moving heading
   columns) and before row l. */
int seps_before(int n, int fixed, int moving)
{
    int s = 0;
    if (fixed > 0 && n >= fixed)
        s++;
    if (moving > 0 && n >= fixed + moving)
        s++;
    return s;
}

/* Is there a separator right after column (row) n? */
bool sep_after(int n, int fixed, int moving)
{
    return (fixed > 0 && n == fixed - 1) || (moving > 0 && n == fixed + moving - 1);
}

long long units_before(const int *list, long long n)
{
    long long s = 0;
    for (long long i = 0; list && i < n && list[i] != -1; i++)
        s += list[i];
    return s;
}

int alloc(char **p, long long bytes)
{
    *p = NULL;
    if (bytes <= 0)
        return 0;
    if (bytes > 0x7fffffffLL)
        return 999;
    return pe_table2_malloc(p, (int)bytes, kTag);
}

int clamp_int(long long v)
{
    return v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL ? -0x7fffffff : (int)v;
}

/* Frees the colours, check text and data of n cells (not the array). */
void cells_free(Ktdtset *d, long long n)
{
    for (long long k = 0; d && k < n; k++) {
        Ktdtset *c = &d[k];
        if (c->dmode == -1)
            break;
        for (char *col : {c->col, c->bcol, c->hmdc, c->vc, c->hc})
            if (col)
                pr_color_free(col);
        pr_free(c->chk, kTag);
        pr_free((char *)c->data, kTag);
        c->col = c->bcol = c->hmdc = c->vc = c->hc = c->chk = NULL;
        c->data = NULL;
    }
}

/* dst's own copy of the cell src (colours registered, check text and
   data allocated with pe_table2_malloc).  0 or 999 with dst owning only
   what it got. */
int cell_copy(const Ktdtset *src, Ktdtset *dst)
{
    *dst = *src;
    dst->col = dst->bcol = dst->hmdc = dst->vc = dst->hc = dst->chk = NULL;
    dst->data = NULL;
    if (src->dmode == -1)
        return 0;
    char *const from[5] = {src->col, src->bcol, src->hmdc, src->vc, src->hc};
    char **to[5] = {&dst->col, &dst->bcol, &dst->hmdc, &dst->vc, &dst->hc};
    for (int j = 0; j < 5; j++)
        if (from[j] && pr_color_alloc(to[j], from[j]) != 0)
            return 999;
    if (src->chk) {
        if (alloc(&dst->chk, 128) != 0 || !dst->chk)
            return 999;
        snprintf(dst->chk, 128, "%s", src->chk);
    }
    int size = pr_table2_data_size((Ktdtset *)src);
    if (size > 0) {
        char *p = NULL;
        if (alloc(&p, size) != 0 || !p)
            return 999;
        memset(p, 0, (size_t)size);
        /* a text is copied up to its end: its own buffer may be smaller
           than the display size now asks for */
        size_t n = (size_t)size;
        bool text = src->type < 0 || (src->type >= 6 && src->type <= 8) || src->type >= 0x10000000;
        if (src->data && text)
            n = strnlen((const char *)src->data, n - 1) + 1;
        if (src->data)
            memcpy(p, src->data, n);
        dst->data = (int *)p;
    }
    return 0;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Owned copies                                                        */
/* ------------------------------------------------------------------ */

int pe_table2_cell_copy(const Ktdtset *src, Ktdtset *dst) { return cell_copy(src, dst); }

void pe_table2_cell_free(Ktdtset *cell)
{
    if (cell && cell->dmode != -1)
        cells_free(cell, 1);
}

void pe_table2_release(Kttable2 *t)
{
    if (!t)
        return;
    cells_free(t->dtset, 0x7fffffffffffffffLL);
    pr_free((char *)t->dtset, kTag);
    pr_free((char *)t->cwd, kTag);
    pr_free((char *)t->lhd, kTag);
    for (char *c : {t->tc, t->bc, t->sc})
        if (c)
            pr_color_free(c);
    t->dtset = NULL;
    t->cwd = t->lhd = NULL;
    t->tc = t->bc = t->sc = NULL;
}

/*
 * pe_table2_resized --
 *      Build into dst a table of nl rows and nc columns from src (ol x
 *      oc cells): every field of src, its own colours, widths, heights
 *      and cells; added rows and columns repeat the old last ones; the
 *      new edges lose their outward join flags.  Results: 0, or 999 with
 *      nothing left allocated (dst zeroed of pointers).
 */
int pe_table2_resized(const Kttable2 *src, int ol, int oc, int nl, int nc, Kttable2 *dst)
{
    Kttable2 t = *src;
    t.inf = NULL;
    t.cwd = t.lhd = NULL;
    t.dtset = NULL;
    t.tc = t.bc = t.sc = NULL;
    int r = 0;
    char *a = NULL, *b = NULL, *c = NULL;
    long long cells = (long long)nl * nc;
    if (nl <= 0 || nc <= 0 || alloc(&a, (nc + 1LL) * 4) != 0 || alloc(&b, (nl + 1LL) * 4) != 0 ||
        alloc(&c, (cells + 1) * (long long)sizeof(Ktdtset)) != 0 || !a || !b || !c) {
        pr_free(a, kTag);
        pr_free(b, kTag);
        *dst = t;
        return 999;
    }
    t.cwd = (int *)a;
    t.lhd = (int *)b;
    t.dtset = (Ktdtset *)c;
    int nw = 0, nh = 0;
    while (src->cwd && src->cwd[nw] != -1)
        nw++;
    while (src->lhd && src->lhd[nh] != -1)
        nh++;
    for (int i = 0; i < nc; i++)
        t.cwd[i] = nw == 0 ? 1 : src->cwd[i < nw ? i : nw - 1];
    t.cwd[nc] = -1;
    for (int j = 0; j < nl; j++)
        t.lhd[j] = nh == 0 ? 1 : src->lhd[j < nh ? j : nh - 1];
    t.lhd[nl] = -1;
    /* end records first, so that a partial array frees cleanly */
    for (long long k = 0; k <= cells; k++) {
        memset(&t.dtset[k], 0, sizeof(Ktdtset));
        t.dtset[k].dmode = -1;
    }
    long long have = 0;
    while (src->dtset && src->dtset[have].dmode != -1)
        have++;
    for (long long row = 0; row < nl && r == 0; row++)
        for (long long col = 0; col < nc && r == 0; col++) {
            long long orow = row < ol ? row : ol - 1, ocol = col < oc ? col : oc - 1;
            long long k = orow * oc + ocol;
            Ktdtset *d = &t.dtset[row * nc + col];
            if (orow < 0 || ocol < 0 || k >= have) {
                /* a cell the old table lacks: a plain display cell */
                memset(d, 0, sizeof *d);
                d->clum = 1;
                d->line = 1;
            } else if (cell_copy(&src->dtset[k], d) != 0) {
                r = 999;
                break;
            }
            if (col == nc - 1)
                d->rjoin = 0;
            if (row == nl - 1)
                d->djoin = 0;
        }
    char *const from[3] = {src->tc, src->bc, src->sc};
    char **to[3] = {&t.tc, &t.bc, &t.sc};
    for (int j = 0; j < 3 && r == 0; j++)
        if (from[j] && pr_color_alloc(to[j], from[j]) != 0)
            r = 999;
    if (r != 0) {
        pe_table2_release(&t);
        *dst = t;
        return 999;
    }
    *dst = t;
    return 0;
}

int pe_table2_dup(const Kttable2 *src, int nl, int nc, Kttable2 *dst)
{
    return pe_table2_resized(src, nl, nc, nl, nc, dst);
}

/*
 * pe_table2_preview_sync --
 *      The preview takes a new copy of the working table, placed at (30,
 *      30) and keeping its own header; the old preview is freed after.
 */
int pe_table2_preview_sync(void)
{
    Kttable2 t;
    if (pe_table2_dup(&bf_table2, tb_table2_lcnt_new, tb_table2_ccnt_new, &t) != 0)
        return 999;
    Ktobj hed = tb_table2_sub2_table.hed;
    pe_table2_release(&tb_table2_sub2_table);
    tb_table2_sub2_table = t;
    tb_table2_sub2_table.hed = hed;
    tb_table2_sub2_table.hed.type = KOTABLE2;
    tb_table2_sub2_table.hed.flag |= 1;     /* active: the window enters it */
    tb_table2_sub2_table.x = T2_PREVIEW_X;
    tb_table2_sub2_table.y = T2_PREVIEW_Y;
    tb_table2_sub2_table.subs = NULL;
    tb_table2_sub2_table.subb = NULL;
    tb_table2_sub2_table.sube = NULL;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Kinds and geometry                                                  */
/* ------------------------------------------------------------------ */

int pr_table2_seru_type(int line, int clum)
{
    const Kttable2 &t = prev();
    if (line < t.ctl || clum < t.ltc)
        return 1;
    if (line < t.ctl + t.mctl || clum < t.ltc + t.mltc)
        return 2;
    return 3;
}

int pr_table2_midasi_type(int ctl, int mctl, int ltc, int mltc)
{
    /* by the bits ctl 1, mctl 2, ltc 4, mltc 8 */
    static const int code[16] = {16, 1, 2, 3, 4, 7, 10, 13, 5, 8, 11, 14, 6, 9, 12, 15};
    int bits = (ctl ? 1 : 0) | (mctl ? 2 : 0) | (ltc ? 4 : 0) | (mltc ? 8 : 0);
    return code[bits];
}

long long pe_table2_width_sum(const Kttable2 *t) { return units_before(t->cwd, 0x7fffffff); }
long long pe_table2_height_sum(const Kttable2 *t) { return units_before(t->lhd, 0x7fffffff); }

/* The box of one cell, in preview pixels (64-bit inside). */
static void cell_box(const Kttable2 *t, int line, int clum, long long box[4])
{
    long long x = (long long)t->x + t->wh + (long long)t->mw * units_before(t->cwd, clum) +
                  2LL * t->wh * seps_before(clum, t->ltc, t->mltc);
    long long y = (long long)t->y + t->wh + (long long)t->mh * units_before(t->lhd, line) +
                  2LL * t->wh * seps_before(line, t->ctl, t->mctl);
    long long w = (long long)t->mw * width_of(t, clum), h = (long long)t->mh * height_of(t, line);
    if (line < t->ctl && t->mltc > 0) {
        int last = t->ltc + t->mltc - 1;
        if (clum == last)
            w += t->wh;
        else if (clum == last + 1) {
            x -= t->wh;
            w += t->wh;
        }
    }
    if (clum < t->ltc && t->mctl > 0) {
        int last = t->ctl + t->mctl - 1;
        if (line == last)
            h += t->wh;
        else if (line == last + 1) {
            y -= t->wh;
            h += t->wh;
        }
    }
    box[0] = x;
    box[1] = y;
    box[2] = w;
    box[3] = h;
}

int pr_table2_seru_calc(int line, int clum)
{
    long long b[4];
    cell_box(&prev(), line, clum, b);
    bf_table2_ato_x = clamp_int(b[0]);
    bf_table2_ato_y = clamp_int(b[1]);
    bf_table2_ato_w = clamp_int(b[2]);
    bf_table2_ato_h = clamp_int(b[3]);
    if (fl_table2_ketugou_on && !fl_table2_jyoutai_set) {
        bf_table2_k_boxc_x = bf_table2_ato_x;
        bf_table2_k_boxc_y = bf_table2_ato_y;
    }
    return 0;
}

void pe_table2_join_box(int l0, int c0, int l1, int c1, int box[4])
{
    long long a[4], b[4];
    cell_box(&prev(), l0, c0, a);
    cell_box(&prev(), l1, c1, b);
    box[0] = clamp_int(a[0]);
    box[1] = clamp_int(a[1]);
    box[2] = clamp_int(b[0] + b[2] - a[0]);
    box[3] = clamp_int(b[1] + b[3] - a[1]);
}

/*
 * pr_table2_jyoutai_dataset --
 *      Rebuild the state array from the preview's join flags: a cell
 *      with rjoin walks right, with djoin down, over plain cells only and
 *      never past the table's edge; the rectangle they span is covered;
 *      a join that spans nothing leaves its cell plain.  Every plain cell
 *      and join start gets its drawn box.  Results: 0, or 999 when memory
 *      ran out (the old array kept).
 */
int pr_table2_jyoutai_dataset(void)
{
    const Kttable2 &t = prev();
    long long lc = tb_table2_lcnt_new, cc = tb_table2_ccnt_new, n = lc * cc;
    if (lc < 0 || cc < 0)
        n = 0;
    char *p = NULL;
    if (alloc(&p, (n + 1) * (long long)sizeof(SERU_JYOUTAI)) != 0 || !p)
        return 999;
    pr_free((char *)tb_table2_seru_jyoutai, kTag);
    SERU_JYOUTAI *s = (SERU_JYOUTAI *)p;
    memset(s, 0, (size_t)(n + 1) * sizeof(SERU_JYOUTAI));
    for (long long k = 0; k < n; k++) {
        s[k].seru_jyoutai = 1;
        s[k].seru_jyoutai_mae = 1;
    }
    s[n].seru_jyoutai = -1;
    tb_table2_seru_jyoutai = s;
    n_states = n;
    long long have = 0;
    while (t.dtset && have < n && t.dtset[have].dmode != -1)
        have++;
    auto flag = [&](long long k, bool right) {
        if (k >= have)
            return 0;
        return right ? t.dtset[k].rjoin : t.dtset[k].djoin;
    };
    fl_table2_jyoutai_set = 1;
    for (long long r = 0; r < lc; r++)
        for (long long c = 0; c < cc; c++) {
            long long k = r * cc + c;
            if (s[k].seru_jyoutai != 1)
                continue;
            long long last_c = c, last_r = r;
            if (flag(k, true) == 1) {
                for (long long x = c + 1; x < cc; x++) {
                    SERU_JYOUTAI *e = &s[r * cc + x];
                    if (e->seru_jyoutai != 1)
                        break;
                    e->seru_jyoutai = 3;
                    e->kaisi_seruno = (int)k;
                    last_c = x;
                    if (flag(r * cc + x, true) != 1)
                        break;
                }
            }
            if (flag(k, false) == 1) {
                for (long long y = r + 1; y < lc; y++) {
                    SERU_JYOUTAI *e = &s[y * cc + c];
                    if (e->seru_jyoutai != 1)
                        break;
                    e->seru_jyoutai = 3;
                    e->kaisi_seruno = (int)k;
                    last_r = y;
                    if (flag(y * cc + c, false) != 1)
                        break;
                }
            }
            for (long long y = r + 1; y <= last_r; y++)
                for (long long x = c + 1; x <= last_c; x++) {
                    SERU_JYOUTAI *e = &s[y * cc + x];
                    if (e->seru_jyoutai != 1)
                        continue;
                    e->seru_jyoutai = 3;
                    e->kaisi_seruno = (int)k;
                }
            SERU_JYOUTAI *e = &s[k];
            if (last_c == c && last_r == r) {
                pr_table2_seru_calc((int)r, (int)c);
                e->ato_x = bf_table2_ato_x;
                e->ato_y = bf_table2_ato_y;
                e->ato_w = bf_table2_ato_w;
                e->ato_h = bf_table2_ato_h;
                continue;
            }
            e->seru_jyoutai = 2;
            e->kaisi_line = (int)r;
            e->kaisi_clum = (int)c;
            e->owari_line = (int)last_r;
            e->owari_clum = (int)last_c;
            e->kaisi_seruno = (int)k;
            e->owari_seruno = (int)(last_r * cc + last_c);
            int box[4];
            pe_table2_join_box((int)r, (int)c, (int)last_r, (int)last_c, box);
            e->ato_x = box[0];
            e->ato_y = box[1];
            e->ato_w = box[2];
            e->ato_h = box[3];
        }
    fl_table2_jyoutai_set = 0;
    return 0;
}

int pr_table2_boxc_calc(int seruno, int box[4])
{
    box[0] = box[1] = box[2] = box[3] = 0;
    if (!tb_table2_seru_jyoutai || seruno < 0 || seruno >= n_states)
        return -1;
    const SERU_JYOUTAI *s = &tb_table2_seru_jyoutai[seruno];
    if (s->seru_jyoutai != 1)
        s = &tb_table2_seru_jyoutai[s->kaisi_seruno];
    box[0] = s->ato_x;
    box[1] = s->ato_y;
    box[2] = s->ato_w;
    box[3] = s->ato_h;
    return 0;
}

/* The hit along one axis: the first item whose bottom edge, with the
   separator after it, reaches p; 0 beyond the last. */
static int hit_axis(long long p, long long start, const int *list, int n, int unit, int fixed,
                    int moving, int wh)
{
    long long edge = start;
    for (int i = 0; i < n && list && list[i] != -1; i++) {
        edge += (long long)unit * list[i];
        if (sep_after(i, fixed, moving))
            edge += 2LL * wh;
        if (edge >= p)
            return i;
    }
    return 0;
}

int pr_table2_seru_calc2(int x, int y, int *line, int *clum)
{
    const Kttable2 &t = prev();
    *line = hit_axis(y, (long long)t.y + t.wh, t.lhd, tb_table2_lcnt_new, t.mh, t.ctl, t.mctl,
                     t.wh);
    *clum = hit_axis(x, (long long)t.x + t.wh, t.cwd, tb_table2_ccnt_new, t.mw, t.ltc, t.mltc,
                     t.wh);
    return 0;
}

long long pe_table2_region_w(const Kttable2 *t)
{
    long long a = (long long)t->mw * pe_table2_width_sum(t);
    if (t->ltc || t->mltc)
        a += 2LL * t->wh * ((t->ltc ? 1 : 0) + (t->mltc ? 1 : 0)) + 10;
    return a;
}

long long pe_table2_region_h(const Kttable2 *t)
{
    long long b = (long long)t->mh * pe_table2_height_sum(t);
    if (t->ctl || t->mctl)
        b += 2LL * t->wh * ((t->ctl ? 1 : 0) + (t->mctl ? 1 : 0)) + 10;
    return b;
}

/*
 * pr_table2_limit_calc --
 *      The right (modes 3 to 5) or bottom (1, 2, 6) edge a join may be
 *      dragged to: the end of the allowed columns or rows with the
 *      separators inside them.
 */
int pr_table2_limit_calc(int mode)
{
    const Kttable2 &t = prev();
    long long v = 0;
    switch (mode) {
    case 3:
        v = (long long)t.x + t.wh + (long long)t.mw * units_before(t.cwd, t.ltc);
        break;
    case 4:
        v = (long long)t.x + t.wh + (long long)t.mw * units_before(t.cwd, t.ltc + t.mltc) +
            (t.ltc > 0 ? 2LL * t.wh : 0);
        break;
    case 5:
        v = (long long)t.x + t.wh + (long long)t.mw * pe_table2_width_sum(&t) +
            2LL * t.wh * ((t.ltc ? 1 : 0) + (t.mltc ? 1 : 0));
        break;
    case 1:
        v = (long long)t.y + t.wh + (long long)t.mh * units_before(t.lhd, t.ctl);
        break;
    case 2:
        v = (long long)t.y + t.wh + (long long)t.mh * units_before(t.lhd, t.ctl + t.mctl) +
            (t.ctl > 0 ? 2LL * t.wh : 0);
        break;
    default:
        v = (long long)t.y + t.wh + (long long)t.mh * pe_table2_height_sum(&t) +
            2LL * t.wh * ((t.ctl ? 1 : 0) + (t.mctl ? 1 : 0));
        break;
    }
    return clamp_int(v);
}

int pr_table2_midasi_um_check(int line, int clum)
{
    const Kttable2 &t = prev();
    if (!t.ctl && !t.ltc && !t.mctl && !t.mltc) {
        bf_table2_x_limit = clamp_int((long long)t.x + t.wh + pe_table2_region_w(&t));
        bf_table2_y_limit = clamp_int((long long)t.y + t.wh + pe_table2_region_h(&t));
        return 0;
    }
    int xm, ym;
    if (t.ltc > 0)
        xm = clum < t.ltc ? 3 : clum < t.ltc + t.mltc ? 4 : 5;
    else
        xm = t.mltc > 0 && clum < t.mltc ? 4 : 5;
    if (xm == 4 && t.ctl > 0 && line < t.ctl)
        xm = 5;
    if (t.ctl > 0)
        ym = line < t.ctl ? 1 : line < t.ctl + t.mctl ? 2 : 6;
    else
        ym = t.mctl > 0 && line < t.mctl ? 2 : 6;
    if (ym == 2 && t.ltc > 0 && clum < t.ltc)
        ym = 6;
    bf_table2_x_limit = pr_table2_limit_calc(xm);
    bf_table2_y_limit = pr_table2_limit_calc(ym);
    return 0;
}

/* A strip's list: each unit size in pixels, a heading separator's
   width shared between the item before it and the one after. */
static int title_list(int *out, const int *list, int unit, int fixed, int moving, int wh)
{
    int carry = 0, i = 0;
    for (; list && list[i] != -1; i++) {
        long long v = carry + (long long)unit * list[i];
        carry = 0;
        if (sep_after(i, fixed, moving)) {
            v += wh;
            carry = wh;
        }
        out[i] = clamp_int(v);
    }
    out[i] = -1;
    return 0;
}

int pr_table2_title_cwd_set(int *out, const Kttable2 *t)
{
    return title_list(out, t->cwd, t->mw, t->ltc, t->mltc, t->wh);
}

int pr_table2_title_lhd_set(int *out, const Kttable2 *t)
{
    return title_list(out, t->lhd, t->mh, t->ctl, t->mctl, t->wh);
}

/* ------------------------------------------------------------------ */
/* Join and heading changes                                            */
/* ------------------------------------------------------------------ */

namespace {

Ktdtset *cell_of(Kttable2 *t, long long line, long long clum)
{
    /* both copies hold exactly rows x columns cells (pe_table2_resized) */
    long long cc = tb_table2_ccnt_new;
    if (!t->dtset || line < 0 || clum < 0 || line >= tb_table2_lcnt_new || clum >= cc)
        return NULL;
    return &t->dtset[line * cc + clum];
}

void set_flag(long long line, long long clum, bool right, int v)
{
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
        Ktdtset *c = cell_of(t, line, clum);
        if (c)
            (right ? c->rjoin : c->djoin) = v;
    }
}

}  // namespace

/*
 * pe_table2_join_commit --
 *      Commit a join drag from the start cell to the end cell.  cut bit
 *      1 shortens the join's columns from the end column on, bit 2 its
 *      rows from the end row on; ending on the start cell with a cut
 *      dissolves the join.  Then the first row from the start column to
 *      the column before the end takes rjoin, the first column from the
 *      start row to the row before the end djoin, in both tables.
 */
void pe_table2_join_commit(int sl, int sc, int el, int ec, int cut)
{
    if (el < sl)
        el = sl;
    if (ec < sc)
        ec = sc;
    long long cc = tb_table2_ccnt_new;
    int last_l = sl, last_c = sc;
    long long k = (long long)sl * cc + sc;
    if (tb_table2_seru_jyoutai && k < n_states && tb_table2_seru_jyoutai[k].seru_jyoutai == 2) {
        last_l = tb_table2_seru_jyoutai[k].owari_line;
        last_c = tb_table2_seru_jyoutai[k].owari_clum;
    }
    if (cut) {
        if (el == sl && ec == sc) {
            for (int c = sc; c <= last_c; c++)
                set_flag(sl, c, true, 0);
            for (int l = sl; l <= last_l; l++)
                set_flag(l, sc, false, 0);
        } else {
            if (cut & 1)
                for (int c = ec; c <= last_c; c++)
                    set_flag(sl, c, true, 0);
            if (cut & 2)
                for (int l = el; l <= last_l; l++)
                    set_flag(l, sc, false, 0);
        }
    }
    for (int c = sc; c < ec; c++)
        set_flag(sl, c, true, 1);
    for (int l = sl; l < el; l++)
        set_flag(l, sc, false, 1);
}

void pe_table2_heading_set(int ctl, int ltc, int mctl, int mltc)
{
    const Kttable2 &t = prev();
    long long lc = tb_table2_lcnt_new, cc = tb_table2_ccnt_new;
    if (ctl != 0 && ctl != t.ctl && ctl < lc)
        for (long long c = 0; c < cc; c++)
            set_flag(ctl - 1, c, false, 0);
    if (mctl != 0 && mctl != t.mctl && (long long)ctl + mctl < lc)
        for (long long c = 0; c < cc; c++)
            set_flag((long long)ctl + mctl - 1, c, false, 0);
    if (ltc != 0 && ltc != t.ltc && ltc < cc)
        for (long long l = 0; l < lc; l++)
            set_flag(l, ltc - 1, true, 0);
    if (mltc != 0 && mltc != t.mltc && (long long)ltc + mltc < cc)
        for (long long l = 0; l < lc; l++)
            set_flag(l, (long long)ltc + mltc - 1, true, 0);
    for (Kttable2 *w : {&bf_table2, &tb_table2_sub2_table}) {
        w->ctl = ctl;
        w->ltc = ltc;
        w->mctl = mctl;
        w->mltc = mltc;
    }
}
