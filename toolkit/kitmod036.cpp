/*
 * kitmod036.cpp - the second-form table TABLE2 (type 31): a grid whose
 * columns and lines each have their own size in units, whose cells may be
 * joined into larger cells, and whose edges hold fixed heading lines and
 * columns that never scroll and moving heading lines and columns that
 * scroll along one axis only.
 *
 * Every cell, headings included, is a typed data field (type -9) that
 * draws its own right and bottom rule.  The table builds its parts once
 * per layout into a runtime record hung from Kttable2.inf: the area
 * frames, seven groups of cells (one per region), the scroll bars, and
 * child windows that clip the moving heading bands and the body when the
 * grid exceeds its view.  Scrolling moves whole groups inside those
 * windows.  The cells' begin and end callbacks are the table's own: they
 * call the application's and move the input from cell to cell by each
 * cell's move rule; every scroll reports the new top-left body cell.
 */
#include "kitmod.h"
#include "tablekit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

KIT_MODULE_VERSION(kitmod036, "Version 3.0.13-071227  Update '07.12.27");

static int TKtb2_bsb(Ktcore *core, Ktidat3 *idata, int mask);
static int TKtb2_esb(Ktcore *core, Ktidat3 *idata, int code, char *text);
static int TKtb2_vsb(Ktcore *core, int bp, Ktnsbar *sbar);
static int TKtb2_hsb(Ktcore *core, int bp, Ktnsbar *sbar);

namespace {

char kBack[] = "back";
char kBlack[] = "#000000000";
char kTrough[] = "#168168168";
char kLight[] = "#255255255";
char kDark[] = "#084084084";
char kChildName[] = "Ntable";

/* Templates, copied for each use. */
const Ktcomb comb_org = {{KOCOMB, NULL, 261}, 0, 0, NULL, NULL};
const Ktrect frame_org = {{KORECT, NULL, 261}, 9, 0, 0, 0, 0, 1, kTrough, kLight, kDark};
const Ktpanel child_org = {6, 0, 0, 0, 0, 0, 0, 0, 0, kChildName, NULL, NULL,
                           NULL, kBlack, NULL, 0};

/* Cell handlers with the field's callback types. */
int cell_begin(Ktcore *core, Ktdata3 *idata, int mask)
{
    return TKtb2_bsb(core, (Ktidat3 *)idata, mask);
}

int cell_end(Ktcore *core, Ktdata3 *idata, int code, char *text)
{
    return TKtb2_esb(core, (Ktidat3 *)idata, code, text);
}

/*
 * The runtime record with what only this module reads: the number of
 * setting entries before the end marker, and the cell at each position
 * (the first cell built there; NULL where a join covers the position or
 * no cell was built).  Kttb2inf comes first: Kttable2.inf points at it.
 */
struct Runtime {
    Kttb2inf inf;
    int ndt = 0;
    std::vector<Ktidat3 *> at;
};

Runtime *runtime_of(const Kttable2 *t)
{
    return t ? (Runtime *)t->inf : NULL;
}

Kttb2inf *inf_of(const Kttable2 *t)
{
    return t ? (Kttb2inf *)t->inf : NULL;
}

/* The table's size: columns and lines (entries before the first negative
   width or height) and setting entries before the end marker, never more
   than one per position. */
struct Dims {
    int n = 0, m = 0, d = 0;
};

/* The columns and lines only (d left 0): what needs no walk through the
   setting entries, thousands of them in a long table. */
Dims shape_of(const Kttable2 *t)
{
    Dims s;
    if (!t)
        return s;
    for (const int *c = t->cwd; c && *c >= 0 && s.n <= kit::kMaxLines; c++)
        s.n++;
    for (const int *l = t->lhd; l && *l >= 0 && s.m <= kit::kMaxLines; l++)
        s.m++;
    return s;
}

Dims dims_of(const Kttable2 *t)
{
    Dims s = shape_of(t);
    if (!t)
        return s;
    long cap = (long)s.n * s.m;
    for (const Ktdtset *e = t->dtset; e && e->dmode >= 0 && s.d < cap; e++)
        s.d++;
    return s;
}

/* The setting entry of (line, clum), NULL where the table has none. */
const Ktdtset *entry(const Kttable2 *t, const Dims &s, int line, int clum)
{
    if (line < 0 || clum < 0 || line >= s.m || clum >= s.n)
        return NULL;
    long k = clum + (long)line * s.n;
    return k < s.d ? &t->dtset[k] : NULL;
}

int sum(const int *v, int from, int to)
{
    int s = 0;
    for (int i = from; i < to; i++)
        s += v[i];
    return s;
}

using kit::table::group_panel;
using kit::table::View;
using kit::table::view_of;

/*
 * limits_ok --
 *      Whether a table with the view vw by vh units stays within the
 *      toolkit's limits: at most kMaxLines columns and lines (and heading
 *      columns and lines), kMaxCells2 positions (every position gets its cell, rule setting
 *      and look-up slot), and the view, the whole grid and the bevels
 *      within kMaxExtent pixels.  A record with units below 1 is left to
 *      the settings check.  Works in 64 bits and reads each size once.
 */
bool limits_ok(const Kttable2 *t, int vw, int vh)
{
    long long U = t->mw, W = t->mh;
    if (U < 1 || W < 1)
        return true;
    for (int count : {t->ctl, t->ltc, t->mctl, t->mltc})
        if (count > kit::kMaxLines)
            return false;
    long long bevels = 8 * std::llabs((long long)t->wh);
    auto extent = [&](const int *v, long long unit, long long *n) {
        long long s = 0;
        *n = 0;
        for (; v && *v >= 0; v++) {
            if (++*n > kit::kMaxLines)
                return false;
            s += *v;
            if (unit * s + bevels > kit::kMaxExtent)
                return false;
        }
        return true;
    };
    long long n = 0, m = 0;
    if (!extent(t->cwd, U, &n) || !extent(t->lhd, W, &m) || n * m > kit::kMaxCells2)
        return false;
    return (long long)vw * U + bevels <= kit::kMaxExtent &&
           (long long)vh * W + bevels <= kit::kMaxExtent;
}

/* The settings check: for drawing the table must be entered and the view
   is the geometry service's, for entering the record's own; either within
   the limits.  Heading counts must not be negative and must leave
   scrolling columns and lines; the heading units must leave room in the
   view. */
bool settings_ok(Ktcore *core, Kttable2 *t, bool drawing)
{
    if (!t || !t->dtset || !t->cwd || !t->lhd)
        return false;
    if (drawing && !t->hed.id)
        return false;
    if (t->mw < 1 || t->mh < 1)
        return false;
    int vw = t->vw, vh = t->vh;
    if (drawing) {
        View v = view_of(core, t);
        vw = v.w;
        vh = v.h;
    }
    if (vw < 1 || vh < 1)
        return false;
    if (t->ctl < 0 || t->ltc < 0 || t->mctl < 0 || t->mltc < 0)
        return false;
    if (!limits_ok(t, vw, vh))
        return false;
    Dims s = shape_of(t);
    if (s.m <= (long long)t->ctl + t->mctl || s.n <= (long long)t->ltc + t->mltc)
        return false;
    int ct = sum(t->cwd, 0, t->ltc + t->mltc), lt = sum(t->lhd, 0, t->ctl + t->mctl);
    return ct < vw && lt < vh;
}

}  // namespace

/*
 * kit::table2_fits --
 *      Whether a second-form table stays within the toolkit's limits with
 *      its own view and with the view the geometry service gives it on
 *      core.
 */
bool kit::table2_fits(Ktcore *core, const Kttable2 *t)
{
    if (!t || !limits_ok(t, t->vw, t->vh))
        return t == NULL;
    if (!core)
        return true;
    View v = view_of(core, (Kttable2 *)t);
    return limits_ok(t, v.w, v.h);
}

namespace {

/* Open the child window of an area, NULL when that fails. */
Ktcore *open_child(Ktcore *core, Kttable2 *t, Kttb2inf *inf, int ax, int ay, int aw, int ah,
                   const char *nocl)
{
    Ktpanel p = child_org;
    p.wx = inf->x + ax + t->wh;
    p.wy = inf->y + ay + t->wh;
    p.ww = aw - 2 * t->wh;
    p.wh = ah - 2 * t->wh;
    p.bg = inf->back;
    p.cid = core->ucid;
    return kit::table::open_child(core, p, nocl);
}

bool is_placeholder(const Ktidat3 *c)
{
    return c->id < 0;
}

/* This form's switch against clearing before drawing. */
bool env_nocl()
{
    return kit::table::env_switch("KTTBNOCL");
}

/* The guards of the application callbacks (module-wide). */
Kttable2 *bf_sub = NULL;    /* the table whose callback runs */
Ktidat3 *bf_idt = NULL;     /* the cell the program activated meanwhile */

/* Copy the field settings of entry d into cell c (the part that building
   and updating share). */
void apply_settings(Kttable2 *t, Ktidat3 *c, const Ktdtset *d)
{
    Ktdata3 *f = &c->idata;
    f->mode = d->dmode | 0x20;
    f->font = d->font;
    f->c = d->clum;
    f->line = d->line;
    f->fc = d->col;
    f->bc = d->bcol;
    f->posi = d->posi;
    f->posi2 = d->posi2;
    f->type = d->type;
    f->prec = d->prec;
    f->limit = d->limit;
    f->max = d->max;
    f->min = d->min;
    f->idec = d->idec;
    f->hmd = d->hmd;
    f->sp = d->sp;
    f->hmdc = d->hmdc;
    f->imod = d->imod;
    f->cx = d->cx;
    f->cy = d->cy;
    f->chk = d->chk;
    f->fmt = d->fmd;
    f->data = d->data;
    f->hc = t->tc;
    f->sc = t->bc;
    c->next = d->next;
    c->ncell = d->ncell;
    c->ncelc = d->ncelc;
    c->bcell = d->bcell;
    c->bcelc = d->bcelc;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Cells                                                               */
/* ------------------------------------------------------------------ */

/*
 * TKtb2cellsearch --
 *      The cell at (line, clum): the first cell built there, provided its
 *      column is wider and its line higher than 0.  NULL for a position
 *      outside the table, covered by a join, in a hidden column or line,
 *      or where no cell was built.
 */
Ktidat3 *TKtb2cellsearch(Kttable2 *tabl, Kttb2inf *inf, int clum, int line)
{
    if (!tabl || !inf || !inf->cwd || !inf->lhd)
        return NULL;
    if (line < 0 || clum < 0 || line >= inf->lct || clum >= inf->cct)
        return NULL;
    if (inf->cwd[clum] <= 0 || inf->lhd[line] <= 0)
        return NULL;
    Runtime *rt = runtime_of(tabl);
    if (rt && &rt->inf == inf && rt->at.size() == (size_t)inf->cct * inf->lct)
        return rt->at[(size_t)clum + (size_t)line * inf->cct];
    if (!inf->allidata)
        return NULL;
    for (int i = 0; i < inf->allcnt && inf->allidata[i]; i++) {
        Ktidat3 *c = inf->allidata[i];
        if (!is_placeholder(c) && c->line == line && c->clum == clum)
            return c;
    }
    return NULL;
}

/*
 * TKtb2nopfree --
 *      Free the placeholders of a NULL-ended cell array, then the array.
 *      The cells themselves belong to their groups.
 */
void TKtb2nopfree(Ktidat3 **idata)
{
    if (!idata)
        return;
    for (Ktidat3 **c = idata; *c; c++)
        if ((*c)->idata.hed.type == 0)
            free(*c);
    free(idata);
}

/*
 * TKtb2cellmk --
 *      Build the cells of one region: clum columns from column scl and
 *      line lines from line sli, region code flg, on panel core.  Joined
 *      entries make one cell over the joined columns and lines (never past
 *      the region's edge) and a placeholder for every covered entry.  Each
 *      cell gets its rule setting in keiinf (no right or bottom rule on
 *      the region's edge).  Returns the region's group (position left to
 *      the caller) and makes its member array the record's idata; NULL
 *      for counts that are not positive or a region outside the table.
 */
namespace {
Ktcomb *cellmk(Ktcore *core, Kttable2 *tabl, Kttb2inf *inf, Kttb2keiinf *keiinf, int clum,
               int line, int scl, int sli, int flg, Dims s);
}  // namespace

Ktcomb *TKtb2cellmk(Ktcore *core, Kttable2 *tabl, Kttb2inf *inf, Kttb2keiinf *keiinf,
                    int clum, int line, int scl, int sli, int flg)
{
    if (!tabl || !inf || !keiinf || !inf->cwd || !inf->lhd)
        return NULL;
    if (!limits_ok(tabl, 1, 1) || (long long)inf->cct * inf->lct > kit::kMaxCells2)
        return NULL;
    return cellmk(core, tabl, inf, keiinf, clum, line, scl, sli, flg, dims_of(tabl));
}

namespace {

/* TKtb2cellmk once the record is checked, with s the table's size as
   dims_of gives it (building the whole record works it out once for all
   its regions). */
Ktcomb *cellmk(Ktcore *core, Kttable2 *tabl, Kttb2inf *inf, Kttb2keiinf *keiinf, int clum,
               int line, int scl, int sli, int flg, Dims s)
{
    s.n = std::min(s.n, inf->cct);
    s.m = std::min(s.m, inf->lct);
    if (clum <= 0 || line <= 0 || scl < 0 || sli < 0 || scl >= s.n || sli >= s.m)
        return NULL;
    int lastc = (int)std::min((long long)scl + clum, (long long)s.n) - 1;  /* the region's last column */
    int lastl = (int)std::min((long long)sli + line, (long long)s.m) - 1;  /* and line */
    int U = tabl->mw, W = tabl->mh, wh = tabl->wh, w2 = 2 * wh;
    int ltc = tabl->ltc, mltc = tabl->mltc, ctl = tabl->ctl, mctl = tabl->mctl;
    const int *cw = flg == 1 && inf->koretu ? inf->koretu : inf->cwd;
    const int *lh = flg == 2 && inf->kogyou ? inf->kogyou : inf->lhd;
    int N = s.n;
    auto at = [&](int j, int i) -> Ktdtset * {
        long k = i + (long)j * N;
        return k < s.d ? &tabl->dtset[k] : NULL;
    };
    /* the extra bevel of the columns and lines next to the moving
       heading frames in the fixed heading bands */
    auto col_extra = [&](int i) {
        return flg == 1 && mltc > 0 && (i == ltc + mltc - 1 || i == ltc + mltc) ? wh : 0;
    };
    auto line_extra = [&](int j) {
        return flg == 2 && mctl > 0 && (j == ctl + mctl - 1 || j == ctl + mctl) ? wh : 0;
    };

    for (int k = 0; k < s.d; k++)
        tabl->dtset[k].cinf = 0;
    size_t cap = (size_t)(lastc - scl + 1) * (size_t)(lastl - sli + 1) + 1;
    Ktobj **members = (Ktobj **)TKmalloc((int)(cap * sizeof(Ktobj *)));
    /* the region's cells and their hit records in one zero-filled block,
       freed with its group, which also keeps the cells' runtime records */
    static_assert(sizeof(Ktidat3) % alignof(Ktevd3) == 0, "hit records follow the cells");
    Ktidat3 *block = (Ktidat3 *)kit::table::cell_block(cap - 1, sizeof(Ktidat3), sizeof(Ktevd3));
    size_t nm = 0;
    inf->idata = (Ktidat3 **)members;
    int total = inf->cct * inf->lct;
    auto record = [&](Ktidat3 *c) {
        if (inf->allidata && inf->allcnt < total)
            inf->allidata[inf->allcnt++] = c;
    };

    int q = 0, gy = 0;
    bool done = false;
    for (int j = sli; j <= lastl && !done; j++) {
        int p = 0, gx = 0;
        for (int i = scl; i <= lastc; i++) {
            Ktdtset *d = at(j, i);
            if (!d) {
                done = true;
                break;
            }
            if (d->cinf) {
                Ktidat3 *ph = (Ktidat3 *)TKmalloc(sizeof(Ktidat3));
                ph->id = -1;
                record(ph);
            } else {
                /* zero-filled, as TKmalloc gives both */
                Ktidat3 *c = block ? block + nm : (Ktidat3 *)TKmalloc(sizeof(Ktidat3));
                c->idata.hed.type = -9;
                c->idata.hed.flag = 261;
                c->idata.subb = cell_begin;
                c->idata.sube = cell_end;
                int x = U * p + gx + (flg == 1 && mltc > 0 && i == ltc + mltc ? wh : 0);
                int y = W * q + gy + (flg == 2 && mctl > 0 && j == ctl + mctl ? wh : 0);
                int w = cw[i] * U + col_extra(i);
                /* join right */
                int n = 1, ci = i;
                for (Ktdtset *e = d; e && e->rjoin && ci < lastc;) {
                    Ktdtset *nx = at(j, ci + 1);
                    if (!nx || nx->cinf)
                        break;
                    ci++;
                    w += cw[ci] * U + col_extra(ci);
                    nx->cinf = 1;
                    n++;
                    e = nx;
                }
                /* join down */
                int h = lh[j] * W + line_extra(j);
                int cj = j;
                for (Ktdtset *e = d; e && e->djoin && cj < lastl;) {
                    Ktdtset *below = at(cj + 1, i);
                    if (!below || below->cinf)
                        break;
                    cj++;
                    h += lh[cj] * W + line_extra(cj);
                    for (int a = 0; a < n; a++)
                        if (Ktdtset *cov = at(cj, i + a))
                            cov->cinf = 1;
                    e = below;
                }
                int k = i + j * N;
                Kttb2keiinf *r = &keiinf[k];
                if (cj == lastl) {
                    r->hp = -1;
                    r->hc = NULL;
                } else {
                    r->hp = d->hp;
                    r->hc = d->hc;
                }
                if (ci == lastc) {
                    r->vp = -1;
                    r->vc = NULL;
                } else {
                    r->vp = d->vp;
                    r->vc = d->vc;
                }
                apply_settings(tabl, c, d);
                c->idata.x = x;
                c->idata.y = y;
                c->idata.w = w;
                c->idata.h = h;
                c->idata.id = (XID)tabl;
                c->line = j;
                c->clum = i;
                c->cp = p;
                c->lp = q;
                c->id = k;
                c->rjoin = d->rjoin;
                c->djoin = d->djoin;
                c->cw = (w + 1) / U;
                c->lh = (h + 1) / W;
                c->flg = flg;
                c->core = core;
                c->kinf = r;
                members[nm++] = (Ktobj *)c;
                record(c);
            }
            if (flg == 1 && mltc > 0 && i == ltc + mltc)
                gx = w2;
            p += cw[i];
        }
        if (flg == 2 && mctl > 0 && j == ctl + mctl)
            gy = w2;
        q += lh[j];
    }
    members[nm] = NULL;
    if (inf->allidata)
        inf->allidata[inf->allcnt] = NULL;
    Ktcomb *g = (Ktcomb *)TKmalloc(sizeof(Ktcomb));
    *g = comb_org;
    g->obj = members;
    if (block)
        kit::table::keep_cells(g, block, cap - 1, sizeof(Ktidat3), sizeof(Ktevd3), true);
    return g;
}

}  // namespace

/*
 * TKtb2sbar --
 *      The scroll bars the body needs beside it (vertical) and under it
 *      (horizontal), owned by the table, and their group at the table's
 *      position; nothing when the scrolling columns and lines fit.
 */
void TKtb2sbar(Kttable2 *tabl, Kttb2inf *inf)
{
    if (!tabl || !inf || tabl->mw < 1 || tabl->mh < 1)
        return;
    View v = view_of(inf->bscore, tabl);
    int ct = inf->cltit + inf->mcltit, lt = inf->litit + inf->mlitit;
    int dw = inf->tw / tabl->mw - ct, dh = inf->th / tabl->mh - lt;
    int sw = std::min(v.w - ct, dw), sh = std::min(v.h - lt, dh);
    if (sw >= dw && sh >= dh)
        return;
    kit::table::make_bars(tabl, inf, sw, sh, dw, dh, tabl->sc, TKtb2_vsb, TKtb2_hsb);
}

namespace {

/* The cut sizes: walking from the first entry with a running sum s, the
   first entry that reaches the view v gets v - s and ends the walk.  The
   cut copy, or NULL when every entry fits; *last is the cut entry. */
int *cut_sizes(const int *v, int n, int view, int *last)
{
    int *cut = (int *)TKmalloc((int)((n + 1) * sizeof(int)));
    int s = 0;
    for (int i = 0; i < n; i++) {
        if (v[i] + s < view) {
            cut[i] = v[i];
            s += v[i];
            continue;
        }
        cut[i] = view - s;
        *last = i;
        return cut;
    }
    free(cut);
    return NULL;
}

/* Build the runtime record of a table on core. */
Runtime *build(Ktcore *core, Kttable2 *t)
{
    View v = view_of(core, t);
    int U = t->mw, W = t->mh, wh = t->wh, w2 = 2 * wh;
    const char *nocl = getenv("KTTBNOCL");

    Runtime *rt = new Runtime();
    Kttb2inf *inf = &rt->inf;
    memset(inf, 0, sizeof *inf);
    if (core->bg)
        strncpy(inf->back, core->bg, sizeof inf->back - 1);

    Dims s = dims_of(t);
    int N = s.n, M = s.m;
    rt->ndt = s.d;
    inf->cwd = (int *)TKmalloc((int)((N + 1) * sizeof(int)));
    inf->lhd = (int *)TKmalloc((int)((M + 1) * sizeof(int)));
    if (N > 0)
        memcpy(inf->cwd, t->cwd, (size_t)N * sizeof(int));
    if (M > 0)
        memcpy(inf->lhd, t->lhd, (size_t)M * sizeof(int));
    inf->cwd[N] = -1;
    inf->lhd[M] = -1;
    int CT = sum(inf->cwd, 0, t->ltc), CM = sum(inf->cwd, t->ltc, t->ltc + t->mltc);
    int LT = sum(inf->lhd, 0, t->ctl), LM = sum(inf->lhd, t->ctl, t->ctl + t->mctl);
    int TC = sum(inf->cwd, 0, N), TL = sum(inf->lhd, 0, M);
    int lastc = N - 1, lastl = M - 1;
    inf->koretu = cut_sizes(inf->cwd, N, v.w, &lastc);
    inf->kogyou = cut_sizes(inf->lhd, M, v.h, &lastl);

    inf->x = v.x;
    inf->y = v.y;
    inf->tw = U * TC;
    inf->th = W * TL;
    inf->vw = std::min(v.w * U, inf->tw);
    inf->vh = std::min(v.h * W, inf->th);
    inf->cct = N;
    inf->lct = M;
    inf->bscore = core;
    inf->cltit = CT;
    inf->litit = LT;
    inf->mcltit = CM;
    inf->mlitit = LM;
    inf->ctl = t->ctl;
    inf->ltc = t->ltc;
    inf->mctl = t->mctl;
    inf->mltc = t->mltc;

    /* areas and their frames */
    int X1 = CT >= 1 ? U * CT + w2 : 0, X2 = X1 + (CM >= 1 ? U * CM + w2 : 0);
    int Y1 = LT >= 1 ? W * LT + w2 : 0, Y2 = Y1 + (LM >= 1 ? W * LM + w2 : 0);
    std::vector<Ktobj *> frames;
    auto area = [&](int *ax, int *ay, int *aw, int *ah, int x, int y, int w, int h) {
        *ax = x;
        *ay = y;
        *aw = w;
        *ah = h;
        Ktrect *r = (Ktrect *)TKmalloc(sizeof(Ktrect));
        *r = frame_org;
        r->x = x;
        r->y = y;
        r->w = w;
        r->h = h;
        r->wh = wh;
        r->c1 = inf->back;
        r->c2 = t->tc;
        r->c3 = t->bc;
        frames.push_back((Ktobj *)r);
    };
    bool fx = CT > 0 && LT > 0, cl = LT > 0 && TC > CT, li = CT > 0 && TL > LT;
    bool mfx = CM > 0 && LM > 0, mcl = LM > 0, mli = CM > 0;
    bool body = TC > CT + CM && TL > LT + LM;
    if (fx)
        area(&inf->pnx, &inf->pny, &inf->pnw, &inf->pnh, 0, 0, U * CT + w2, W * LT + w2);
    if (cl)
        area(&inf->ctx, &inf->cty, &inf->ctw, &inf->cth, X1, 0,
             inf->vw - U * CT + w2 + (CM >= 1 ? w2 : 0), W * LT + w2);
    if (li)
        area(&inf->ltx, &inf->lty, &inf->ltw, &inf->lth, 0, Y1, U * CT + w2,
             inf->vh - W * LT + w2 + (LM >= 1 ? w2 : 0));
    if (mfx)
        area(&inf->mpnx, &inf->mpny, &inf->mpnw, &inf->mpnh, X1, Y1, U * CM + w2, W * LM + w2);
    if (mcl)
        area(&inf->mctx, &inf->mcty, &inf->mctw, &inf->mcth, X2, Y1,
             inf->vw - U * (CT + CM) + w2, W * LM + w2);
    if (mli)
        area(&inf->mltx, &inf->mlty, &inf->mltw, &inf->mlth, X1, Y2, U * CM + w2,
             inf->vh - W * (LT + LM) + w2);
    if (body)
        area(&inf->tbx, &inf->tby, &inf->tbw, &inf->tbh, X2, Y2, inf->vw - U * (CT + CM) + w2,
             inf->vh - W * (LT + LM) + w2);

    /* child windows where the content exceeds the view */
    bool wide = inf->vw < inf->tw, tall = inf->vh < inf->th;
    if (mcl && wide)
        inf->ctcore = open_child(core, t, inf, inf->mctx, inf->mcty, inf->mctw, inf->mcth, nocl);
    if (mli && tall)
        inf->ltcore = open_child(core, t, inf, inf->mltx, inf->mlty, inf->mltw, inf->mlth, nocl);
    if (body && (wide || tall))
        inf->tbcore = open_child(core, t, inf, inf->tbx, inf->tby, inf->tbw, inf->tbh, nocl);

    inf->rccomb = kit::table::new_group(frames, inf->x, inf->y);

    size_t total = (size_t)N * (size_t)M;
    inf->allidata = (Ktidat3 **)TKmalloc((int)((total + 1) * sizeof(Ktidat3 *)));
    inf->keiinf = (Kttb2keiinf *)TKmalloc((int)((total + 1) * sizeof(Kttb2keiinf)));
    inf->allcnt = 0;

    /* the cell groups, each at (0, 0) in its child or at its area's
       inside on the table's panel */
    int ltc = t->ltc, mltc = t->mltc, ctl = t->ctl, mctl = t->mctl;
    /* TKtb2cellmk's checks, the same for every region */
    bool cells_ok = limits_ok(t, 1, 1) && (long long)N * M <= kit::kMaxCells2;
    auto region = [&](Ktcomb **slot, Ktcore *child, int ax, int ay, int cols, int lines,
                      int scl, int sli, int code) {
        Ktcore *on = group_panel(inf, child);
        Ktcomb *g = cells_ok ? cellmk(on, t, inf, inf->keiinf, cols, lines, scl, sli, code, s)
                             : NULL;
        if (!g)
            return;
        g->x = child ? 0 : inf->x + ax + wh;
        g->y = child ? 0 : inf->y + ay + wh;
        *slot = g;
    };
    if (fx)
        region(&inf->fxcomb, NULL, inf->pnx, inf->pny, ltc, ctl, 0, 0, 0);
    if (cl)
        region(&inf->clcomb, NULL, inf->ctx, inf->cty, (inf->koretu ? lastc + 1 : N) - ltc, ctl,
               ltc, 0, 1);
    if (li)
        region(&inf->licomb, NULL, inf->ltx, inf->lty, ltc, (inf->kogyou ? lastl + 1 : M) - ctl, 0,
               ctl, 2);
    if (mfx)
        region(&inf->mfxcomb, NULL, inf->mpnx, inf->mpny, mltc, mctl, ltc, ctl, 0);
    if (mcl)
        region(&inf->mclcomb, inf->ctcore, inf->mctx, inf->mcty, N - ltc - mltc, mctl,
               ltc + mltc, ctl, 3);
    if (mli)
        region(&inf->mlicomb, inf->ltcore, inf->mltx, inf->mlty, mltc, M - ctl - mctl, ltc,
               ctl + mctl, 4);
    if (body)
        region(&inf->tbcomb, inf->tbcore, inf->tbx, inf->tby, N - ltc - mltc, M - ctl - mctl,
               ltc + mltc, ctl + mctl, 5);
    inf->allidata[inf->allcnt] = NULL;

    rt->at.assign(total, NULL);
    for (int i = inf->allcnt - 1; i >= 0; i--) {
        Ktidat3 *c = inf->allidata[i];
        if (!is_placeholder(c))
            rt->at[(size_t)c->clum + (size_t)c->line * N] = c;
    }

    TKtb2sbar(t, inf);
    return rt;
}

/* The groups of the record with the panel each is drawn on. */
struct Placed {
    Ktcomb *comb;
    Ktcore *on;
};

}  // namespace

/*
 * TKtb2inf --
 *      Mode 1 frees the table's runtime record: the placeholders, the cell
 *      groups (the moving bands' and body's child windows closed), the
 *      frames and the scroll bars; inf becomes NULL.  Any other mode
 *      builds the record on core.
 */
void TKtb2inf(Ktcore *core, int mode, Kttable2 *tabl)
{
    if (!tabl)
        return;
    if (mode != 1) {
        if (!core || tabl->inf)
            return;
        tabl->inf = (int *)build(core, tabl);
        return;
    }
    Runtime *rt = runtime_of(tabl);
    if (!rt)
        return;
    Kttb2inf *inf = &rt->inf;
    tabl->inf = NULL;
    Ktcore *base = inf->bscore;
    TKtb2nopfree(inf->allidata);
    struct {
        Ktcomb *comb;
        Ktcore *child;
    } moving[3] = {{inf->mclcomb, inf->ctcore}, {inf->mlicomb, inf->ltcore},
                   {inf->tbcomb, inf->tbcore}};
    for (auto &p : moving)
        kit::table::free_band(base, p.comb, p.child);
    for (Ktcomb *g : {inf->rccomb, inf->sbcomb, inf->fxcomb, inf->clcomb, inf->licomb,
                      inf->mfxcomb})
        TKtb_del(base, g);
    free(inf->koretu);
    free(inf->kogyou);
    free(inf->cwd);
    free(inf->lhd);
    free(inf->keiinf);
    delete rt;
}

/*
 * TKtb2chg --
 *      Bring a built table up to date with its record.  With the same
 *      sizes, view, heading counts and every column width and line height
 *      the layout stays: a moved table moves its groups and child windows,
 *      and every cell takes its entry's settings again (joins excepted).
 *      Otherwise the record is built again; the scroll increments are
 *      kept.
 */
void TKtb2chg(Ktcore *core, Kttable2 *tabl)
{
    Runtime *rt = runtime_of(tabl);
    if (!core || !rt)
        return;
    Kttb2inf *inf = &rt->inf;
    kit::table::cells_touched();
    memset(inf->back, 0, sizeof inf->back);
    if (core->bg)
        strncpy(inf->back, core->bg, sizeof inf->back - 1);
    View v = view_of(core, tabl);
    Dims s = dims_of(tabl);
    int U = tabl->mw, W = tabl->mh;
    bool same = s.n == inf->cct && s.m == inf->lct && tabl->ctl == inf->ctl &&
                tabl->ltc == inf->ltc && tabl->mctl == inf->mctl && tabl->mltc == inf->mltc &&
                std::equal(tabl->cwd, tabl->cwd + s.n, inf->cwd) &&
                std::equal(tabl->lhd, tabl->lhd + s.m, inf->lhd);
    if (same) {
        int tw = U * sum(tabl->cwd, 0, s.n), th = W * sum(tabl->lhd, 0, s.m);
        same = tw == inf->tw && th == inf->th && std::min(v.w * U, tw) == inf->vw &&
               std::min(v.h * W, th) == inf->vh;
    }
    if (!same) {
        kit::table::rebuild(core, tabl, inf, TKtb2inf, TKtbl2inc);
        return;
    }
    if (v.x != inf->x || v.y != inf->y) {
        int wh = tabl->wh;
        for (Ktcomb *g : {inf->rccomb, inf->sbcomb})
            if (g) {
                g->x = v.x;
                g->y = v.y;
            }
        struct {
            Ktcomb *comb;
            Ktcore *child;
            int ax, ay;
        } parts[7] = {{inf->fxcomb, NULL, inf->pnx, inf->pny},
                      {inf->clcomb, NULL, inf->ctx, inf->cty},
                      {inf->licomb, NULL, inf->ltx, inf->lty},
                      {inf->mfxcomb, NULL, inf->mpnx, inf->mpny},
                      {inf->mclcomb, inf->ctcore, inf->mctx, inf->mcty},
                      {inf->mlicomb, inf->ltcore, inf->mltx, inf->mlty},
                      {inf->tbcomb, inf->tbcore, inf->tbx, inf->tby}};
        for (auto &p : parts)
            kit::table::move_band(p.comb, p.child, v.x + p.ax + wh, v.y + p.ay + wh);
    }
    for (int i = 0; i < inf->allcnt && inf->allidata[i]; i++) {
        Ktidat3 *c = inf->allidata[i];
        if (is_placeholder(c) || c->id >= s.d)
            continue;
        const Ktdtset *d = &tabl->dtset[c->id];
        apply_settings(tabl, c, d);
        if (c->kinf) {
            if (c->kinf->hp != -1) {
                c->kinf->hp = d->hp;
                c->kinf->hc = d->hc;
            }
            if (c->kinf->vp != -1) {
                c->kinf->vp = d->vp;
                c->kinf->vc = d->vc;
            }
        }
    }
}

/* ------------------------------------------------------------------ */
/* Drawing and entering                                                */
/* ------------------------------------------------------------------ */

namespace {

/* The top-left body cell shown, as the top-left cell of its join. */
void top_left(Kttable2 *t, int *line, int *clum)
{
    *line = t->ctl + t->mctl;
    *clum = t->ltc + t->mltc;
    TKtb2vpt(t, NULL, NULL, line, clum, NULL, NULL);
    TKtb2lpt(t, line, clum);
}

}  // namespace

/*
 * TKtable2 --
 *      Draw (0), erase (1) or redraw after an exposure (2).  A table that
 *      fails the settings check loses its runtime record and is not drawn.
 *      Drawing builds the record the first time (mode 0 later brings it
 *      up to date), shows the frames, scrolls to the start cell when the
 *      application changed it, and enters the bar and cell groups the
 *      first time or draws them again (mode 0).  Erasing fills the view,
 *      its frames and the bars' strips with the panel background and
 *      frees the record.
 */
void TKtable2(Ktcore *core, int mode, Kttable2 *tabl)
{
    if (!core || !tabl)
        return;
    if (mode == 1) {
        View v = view_of(core, tabl);
        /* in 64 bits: the record may be beyond the limits; X takes at
           most kSideMax */
        long long w2 = 2LL * tabl->wh;
        long long w = w2 + (long long)tabl->mw * v.w, h = w2 + (long long)tabl->mh * v.h;
        if (Kttb2inf *inf = inf_of(tabl)) {
            if (inf->vsbar)
                w += TKsbwidth(14);
            if (inf->hsbar)
                h += TKsbwidth(14);
        }
        if (tabl->ltc > 0)
            w += w2;
        if (tabl->mltc > 0)
            w += w2;
        if (tabl->ctl > 0)
            h += w2;
        if (tabl->mctl > 0)
            h += w2;
        TKdrawbox(core, 0, v.x, v.y, (int)std::min<long long>(w, kit::kSideMax),
                  (int)std::min<long long>(h, kit::kSideMax), 0, kBack, kBack, kBack);
        TKtb2inf(core, 1, tabl);
        return;
    }
    if (!settings_ok(core, tabl, true)) {
        TKtb2inf(core, 1, tabl);
        return;
    }
    if (!tabl->inf)
        TKtb2inf(core, 0, tabl);
    else if (mode == 0)
        TKtb2chg(core, tabl);
    Kttb2inf *inf = inf_of(tabl);
    if (!inf)
        return;
    TKdisplay(core, 0, inf->rccomb);
    if (inf->sbcomb) {
        int line, clum;
        top_left(tabl, &line, &clum);
        if (tabl->stal != line || tabl->stac != clum) {
            TKtb2lpt(tabl, &tabl->stal, &tabl->stac);
            if (tabl->stal != line || tabl->stac != clum)
                TKtb2scl(core, tabl, tabl->stal, tabl->stac);
        }
        inf = inf_of(tabl);
        if (!inf)
            return;
        kit::table::enter_bars(core, inf, mode);
    }
    Placed parts[7] = {{inf->fxcomb, core},
                     {inf->clcomb, core},
                     {inf->licomb, core},
                     {inf->mfxcomb, core},
                     {inf->mclcomb, group_panel(inf, inf->ctcore)},
                     {inf->mlicomb, group_panel(inf, inf->ltcore)},
                     {inf->tbcomb, group_panel(inf, inf->tbcore)}};
    for (auto &p : parts)
        if (p.comb)
            kit::table::show_group(p.on, p.comb, mode);
}

/*
 * TKenttable2 --
 *      Enter (0) or remove (1) a table.  Either clears the callback guard
 *      when it names this table.  Entering on a panel that is not mapped
 *      builds the record, enters the cell groups and the bars and scrolls
 *      to the start cell (a mapped panel does that at the first draw);
 *      removing frees the record.
 */
void TKenttable2(Ktcore *core, int mode, Kttable2 *tabl)
{
    if (!core || !tabl)
        return;
    if (bf_sub == tabl)
        bf_sub = NULL;
    if (mode == 0) {
        if (!settings_ok(core, tabl, false) || core->stat == 1)
            return;
        if (!tabl->inf)
            TKtb2inf(core, 0, tabl);
        Kttb2inf *inf = inf_of(tabl);
        if (!inf)
            return;
        Placed parts[7] = {{inf->tbcomb, group_panel(inf, inf->tbcore)},
                         {inf->mclcomb, group_panel(inf, inf->ctcore)},
                         {inf->mlicomb, group_panel(inf, inf->ltcore)},
                         {inf->fxcomb, core},
                         {inf->clcomb, core},
                         {inf->licomb, core},
                         {inf->mfxcomb, core}};
        for (auto &p : parts)
            if (p.comb && !p.comb->hed.id)
                TKentry(p.on, 0, p.comb);
        if (inf->sbcomb) {
            int line = tabl->stal, clum = tabl->stac;
            TKtb2lpt(tabl, &line, &clum);
            TKtb2scl(core, tabl, line, clum);
            inf = inf_of(tabl);
            if (!inf)
                return;
            kit::table::enter_bars(core, inf, 1);
            top_left(tabl, &tabl->stal, &tabl->stac);
        }
        return;
    }
    if (mode == 1)
        TKtb2inf(core, 1, tabl);
}

/* ------------------------------------------------------------------ */
/* Joins and positions                                                 */
/* ------------------------------------------------------------------ */

namespace {

/* The join that starts at (line, clum): w columns, h lines, never past
   the table's last column or line nor into a position without a setting
   entry; 0 and 0 outside the table or without a setting entry. */
void join_size(const Kttable2 *t, const Dims &s, int line, int clum, int *w, int *h)
{
    *w = *h = 0;
    if (!entry(t, s, line, clum))
        return;
    int cw = 1, ch = 1;
    while (entry(t, s, line, clum + cw - 1)->rjoin && entry(t, s, line, clum + cw))
        cw++;
    while (entry(t, s, line + ch - 1, clum)->djoin && entry(t, s, line + ch, clum))
        ch++;
    *w = cw;
    *h = ch;
}

}  // namespace

/*
 * TKtb2csz --
 *      The size in cells (w columns, h lines) of the join that starts at
 *      (line, clum), never past the table's last column or line nor into
 *      a position without a setting entry.  0 and 0 for a position
 *      outside the table or without a setting entry.
 */
void TKtb2csz(Kttable2 *tabl, int line, int clum, int *w, int *h)
{
    int cw, ch;
    join_size(tabl, dims_of(tabl), line, clum, &cw, &ch);
    if (w)
        *w = cw;
    if (h)
        *h = ch;
}

/*
 * TKtb2lpt --
 *      Replace (line, clum) by the top-left position of the join that
 *      covers it.  Positions are taken in order, each join block flagged
 *      as it is met; the first block that holds (line, clum) decides.  A
 *      position in no block, or outside the table, is left unchanged.
 */
void TKtb2lpt(Kttable2 *tabl, int *line, int *clum)
{
    if (!tabl || !line || !clum)
        return;
    /* the columns and lines; the setting entries are counted only as far
       as the joins up to (line, clum) look (a scroll of a long table
       reads its first lines' settings, not all of them) */
    Dims s;
    for (const int *v = tabl->cwd; v && *v >= 0 && s.n <= kit::kMaxLines; v++)
        s.n++;
    for (const int *v = tabl->lhd; v && *v >= 0 && s.m <= kit::kMaxLines; v++)
        s.m++;
    int l = *line, c = *clum;
    if (l < 0 || c < 0 || l >= s.m || c >= s.n)
        return;
    long cap = (long)s.n * s.m;
    bool ended = !tabl->dtset;
    auto entry_at = [&](int el, int ec) -> const Ktdtset * {
        if (el < 0 || ec < 0 || el >= s.m || ec >= s.n)
            return NULL;
        long k = ec + (long)el * s.n;
        while (!ended && s.d <= k && s.d < cap) {
            if (tabl->dtset[s.d].dmode < 0)
                ended = true;
            else
                s.d++;
        }
        return k < s.d ? &tabl->dtset[k] : NULL;
    };
    long target = c + (long)l * s.n;
    std::vector<char> flag((size_t)target + 1, 0);
    for (long p = 0; p <= target; p++) {
        if (flag[(size_t)p])
            continue;
        int pl = (int)(p / s.n), pc = (int)(p % s.n);
        /* join_size over the entries counted so far */
        if (!entry_at(pl, pc))
            continue;
        int w = 1, h = 1;
        while (entry_at(pl, pc + w - 1)->rjoin && entry_at(pl, pc + w))
            w++;
        while (entry_at(pl + h - 1, pc)->djoin && entry_at(pl + h, pc))
            h++;
        if (l >= pl && l < pl + h && c >= pc && c < pc + w) {
            *line = pl;
            *clum = pc;
            return;
        }
        for (int a = 0; a < h; a++)
            for (int b = 0; b < w; b++) {
                size_t k = (size_t)(pc + b) + (size_t)(pl + a) * s.n;
                if (k <= (size_t)target)
                    flag[k] = 1;
            }
    }
}

/*
 * TKtb2vpt --
 *      The scroll position in units of the scrolling columns and lines,
 *      the scrolling column and line shown at the top left (left as they
 *      were when none holds the position) and the units across and down.
 *      Nothing without a runtime record.
 */
void TKtb2vpt(Kttable2 *tabl, int *x, int *y, int *line, int *clum, int *mx, int *my)
{
    Kttb2inf *inf = inf_of(tabl);
    if (!inf)
        return;
    int first = inf->ltc + inf->mltc, i;
    if (kit::table::unit_index(inf->cpt, inf->cwd, first, inf->cct, &i) && clum)
        *clum = i;
    int dw = sum(inf->cwd, std::min(first, inf->cct), inf->cct);
    first = inf->ctl + inf->mctl;
    if (kit::table::unit_index(inf->lpt, inf->lhd, first, inf->lct, &i) && line)
        *line = i;
    int dh = sum(inf->lhd, std::min(first, inf->lct), inf->lct);
    if (x)
        *x = inf->cpt;
    if (y)
        *y = inf->lpt;
    if (mx)
        *mx = dw;
    if (my)
        *my = dh;
}

/*
 * TKtbl2sbar --
 *      The vertical bar for repeat modes 0 to 3, the horizontal one for 4
 *      to 7; NULL for other modes, without a runtime record or that bar.
 */
Ktnsbar *TKtbl2sbar(Kttable2 *tabl, int mode)
{
    Kttb2inf *inf = inf_of(tabl);
    return inf ? kit::table::repeat_bar(inf, mode) : NULL;
}

/*
 * TKtbl2inc --
 *      The scroll increments of the horizontal (iw) and vertical (ih) bar,
 *      each cut to 0 .. the bar's visible length when the bar exists, and
 *      kept in the runtime record.
 */
void TKtbl2inc(Kttable2 *tabl, int iw, int ih)
{
    Kttb2inf *inf = inf_of(tabl);
    if (inf)
        kit::table::set_increments(inf, iw, ih);
}

/* ------------------------------------------------------------------ */
/* Scrolling                                                           */
/* ------------------------------------------------------------------ */

namespace {

/* The scroll callback: with KTtbposi, subb(panel, table, -1 or 0, -1 or
   0, 0).  0 when the table was not removed meanwhile (or no call), -2
   when it was, a positive result as it is. */
int scroll_callback(Kttable2 *t, Kttb2inf *inf, int lflag, int cflag)
{
    return kit::table::scroll_callback(t, inf, bf_sub, bf_idt, lflag, cflag);
}

/* The start-cell report after a scroll: the top-left body cell goes to
   (stal, stac) and to subs with mode.  Without subs the result r of the
   scroll callback stands, else the subs result (negative as 0). */
int report(Kttable2 *t, int mode, int r)
{
    Kttb2inf *inf = inf_of(t);
    if (!inf)
        return r;
    top_left(t, &t->stal, &t->stac);
    if (!t->subs)
        return r;
    int s = t->subs(inf->bscore, t, t->stal, t->stac, mode);
    return s < 0 ? 0 : s;
}

/* Scroll the moving bands, the body and the bars to (cpt, lpt); the
   bands and the body are drawn again (redisplayed with redisplay).  The
   caller keeps the new position (settle). */
void move_to(Kttable2 *t, Kttb2inf *inf, int cpt, int lpt, bool redisplay)
{
    kit::table::move_to(t, inf, inf->mlicomb, inf->mclcomb, cpt, lpt, redisplay);
    if (!inf->tbcomb)
        return;
    Ktcore *body = group_panel(inf, inf->tbcore);
    if (redisplay)
        TKredisplay(body, 0, inf->tbcomb);
    else
        TKdisplay(body, 0, inf->tbcomb);
}

/* Keep the new position and run the scroll callback. */
int settle(Kttable2 *t, Kttb2inf *inf, int cpt, int lpt)
{
    return kit::table::settle(t, inf, bf_sub, bf_idt, cpt, lpt);
}

/* The scrolling window: S_w and S_h in units. */
void window_of(Kttable2 *t, Kttb2inf *inf, int *sw, int *sh)
{
    View v = view_of(inf->bscore, t);
    *sw = v.w - inf->cltit - inf->mcltit;
    *sh = v.h - inf->litit - inf->mlitit;
}

}  // namespace

/*
 * TKtb2_nadj --
 *      Scroll a cell into view for the focus, by the zones of its corners
 *      against the scrolling window.  Heading corner and fixed band cells
 *      never scroll; a moving column-heading cell scrolls only sideways,
 *      a moving line-heading cell only up and down.  0 and no drawing
 *      when nothing moves; else the scroll callback's result, or that of
 *      subs (mode 0) when it is set.
 */
int TKtb2_nadj(Ktcore *core, Kttable2 *tabl, Ktidat3 *next)
{
    (void)core;
    Kttb2inf *inf = inf_of(tabl);
    if (!inf || !next || !inf->tbcore || next->flg <= 2)
        return 0;
    int sw, sh;
    window_of(tabl, inf, &sw, &sh);
    int cpt = inf->cpt, lpt = inf->lpt;
    /* a moving column-heading cell (region 3) scrolls only sideways, a
       moving line-heading cell (region 4) only up and down */
    if (!kit::table::into_view(next->cp, next->lp, next->cw, next->lh,
                               (next->idata.posi & 0xFFFF) == 2, sw, sh, &cpt, &lpt,
                               next->flg != 3, next->flg != 4))
        return 0;
    if (cpt == inf->cpt && lpt == inf->lpt)
        return 0;
    move_to(tabl, inf, cpt, lpt, false);
    int r = settle(tabl, inf, cpt, lpt);
    return report(tabl, 0, r);
}

/*
 * TKtb2_scl --
 *      Scroll so that the cell is at the top left of the scrolling window,
 *      as far as the table allows; then the scroll callback and subs with
 *      mode 1 (results unused).
 */
void TKtb2_scl(Ktcore *core, Kttable2 *tabl, Ktidat3 *next)
{
    (void)core;
    Kttb2inf *inf = inf_of(tabl);
    if (!inf || !next)
        return;
    int sw, sh;
    window_of(tabl, inf, &sw, &sh);
    int dw = inf->tw / tabl->mw - inf->cltit - inf->mcltit;
    int dh = inf->th / tabl->mh - inf->litit - inf->mlitit;
    int cpt = inf->cpt, lpt = inf->lpt;
    if (!kit::table::top_left_target(next->cp, next->lp, sw, sh, dw, dh, &cpt, &lpt))
        return;
    move_to(tabl, inf, cpt, lpt, true);
    settle(tabl, inf, cpt, lpt);
    report(tabl, 1, 0);
}

/*
 * TKtb2scl --
 *      Scroll cell (line, clum) to the top left of the scrolling window,
 *      as far as the table allows; nothing for a position without a cell
 *      or a table whose body fits its view.  core is not read.
 */
void TKtb2scl(Ktcore *core, Kttable2 *tabl, int line, int clum)
{
    Kttb2inf *inf = inf_of(tabl);
    if (!inf || line >= inf->lct || clum >= inf->cct || !inf->tbcore)
        return;
    Ktidat3 *cell = TKtb2cellsearch(tabl, inf, clum, line);
    if (!cell)
        return;
    TKtb2_scl(core, tabl, cell);
}

namespace {

/* A bar moved: scroll the moving band and the body to bp, kept within
   the scrolling data the view does not show. */
int bar_moved(int bp, Ktnsbar *sbar, bool vertical)
{
    Kttable2 *t = sbar ? (Kttable2 *)sbar->id : NULL;
    Kttb2inf *inf = inf_of(t);
    if (!inf || t->mw < 1 || t->mh < 1)
        return 0;
    View v = view_of(inf->bscore, t);
    int ct = inf->cltit + inf->mcltit, lt = inf->litit + inf->mlitit;
    int dw = inf->tw / t->mw - ct, dh = inf->th / t->mh - lt;
    int sw = std::min(v.w - ct, dw), sh = std::min(v.h - lt, dh);
    bp = kit::table::scroll_within(bp, vertical ? dh - sh : dw - sw);
    int &pos = vertical ? inf->lpt : inf->cpt;
    if (bp == pos)
        return 0;
    Ktcore *bc = vertical ? inf->ltcore : inf->ctcore;
    Ktcomb *bg = vertical ? inf->mlicomb : inf->mclcomb;
    if (!env_nocl()) {
        if (bc)
            TKclear(bc);
        if (inf->tbcore)
            TKclear(inf->tbcore);
    }
    int off = -(bp * (vertical ? t->mh : t->mw));
    if (bc && bg)
        (vertical ? bg->y : bg->x) = off;
    if (inf->tbcomb)
        (vertical ? inf->tbcomb->y : inf->tbcomb->x) = off;
    if (bc && bg)
        TKdisplay(bc, 0, bg);
    if (inf->tbcomb)
        TKdisplay(group_panel(inf, inf->tbcore), 0, inf->tbcomb);
    pos = bp;
    int r = scroll_callback(t, inf, vertical ? -1 : 0, vertical ? 0 : -1);
    return report(t, 1, r);
}

}  // namespace

/* TKtb2_vsb, TKtb2_hsb -- the callbacks of the vertical and the
   horizontal bar: scroll to scrolling line (column) unit bp. */
static int TKtb2_vsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return bar_moved(bp, sbar, true);
}

static int TKtb2_hsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return bar_moved(bp, sbar, false);
}

/* ------------------------------------------------------------------ */
/* Editing                                                             */
/* ------------------------------------------------------------------ */

namespace {

/* The cell at (line, clum) when it takes input, else NULL. */
Ktidat3 *editable(Kttable2 *t, Kttb2inf *inf, int line, int clum)
{
    Ktidat3 *c = TKtb2cellsearch(t, inf, clum, line);
    return c && (c->idata.mode & 1) ? c : NULL;
}

int wrap(int v, int n)
{
    return (v % n + n) % n;
}

/* The target of a cell's move rule (forward or backward), NULL when the
   rule names none or the target does not take input. */
Ktidat3 *target(Kttable2 *t, Kttb2inf *inf, Ktidat3 *c, bool forward)
{
    int dl = forward ? c->ncell : c->bcell, dc = forward ? c->ncelc : c->bcelc;
    if (c->next == 1)
        return editable(t, inf, dl, dc);
    if (c->next != 2)
        return NULL;
    long line = (long)c->line + dl, clum = (long)c->clum + dc;
    long q = clum >= 0 ? clum / inf->cct : -((-clum + inf->cct - 1) / inf->cct);
    clum -= q * inf->cct;
    line = wrap((int)((line + q) % inf->lct), inf->lct);
    return editable(t, inf, (int)line, (int)clum);
}

/* The next cell after (line, clum) in row-major order (step 1 forward, -1
   back), wrapping, the start position examined last. */
Ktidat3 *sequential(Kttable2 *t, Kttb2inf *inf, int line, int clum, int step)
{
    long n = (long)inf->cct * inf->lct, p = clum + (long)line * inf->cct;
    for (long k = 1; k <= n; k++) {
        long q = ((p + step * k) % n + n) % n;
        if (Ktidat3 *c = editable(t, inf, (int)(q / inf->cct), (int)(q % inf->cct)))
            return c;
    }
    return NULL;
}

/* The next cell in the column (step 1 down, -1 up), wrapping. */
Ktidat3 *vertical_next(Kttable2 *t, Kttb2inf *inf, int line, int clum, int step)
{
    for (int k = 1; k <= inf->lct; k++)
        if (Ktidat3 *c = editable(t, inf, wrap(line + step * k, inf->lct), clum))
            return c;
    return NULL;
}

/* The cell the input moves to from cell c for an end code, NULL for none. */
Ktidat3 *next_cell(Kttable2 *t, Kttb2inf *inf, Ktidat3 *c, int code)
{
    if (inf->cct <= 0 || inf->lct <= 0)
        return NULL;
    switch (code) {
    case 1: case 9: case 13:
        if (Ktidat3 *n = target(t, inf, c, true))
            return n;
        return sequential(t, inf, c->line, c->clum, 1);
    case 254:
        return sequential(t, inf, c->line, c->clum, 1);
    case 11:
        if (Ktidat3 *n = target(t, inf, c, false))
            return n;
        return sequential(t, inf, c->line, c->clum, -1);
    case 252:
        return sequential(t, inf, c->line, c->clum, -1);
    case 253:
        return vertical_next(t, inf, c->line, c->clum, -1);
    case 255:
        return vertical_next(t, inf, c->line, c->clum, 1);
    default:
        return NULL;
    }
}

/* Whether cell c is entered in its panel. */
bool cell_entered(Kttb2inf *inf, Ktidat3 *c)
{
    return TKobjchk(c->core ? c->core : inf->bscore, (Ktobj *)c);
}

/* Give cell c the input with the caret at its setting's place. */
int activate(Ktidat3 *c, int code)
{
    return TKswd3(c->core, 1, &c->idata, c->idata.cy, c->idata.cx, 0, code);
}

}  // namespace

/*
 * TKswtb2 --
 *      Mode 1 gives cell (line, clum) the input (scrolled into view first)
 *      with the caret where its setting puts it; other modes pass the mode
 *      to the current cell and forget it whatever the cell answers.  The
 *      field switch's result, 0 when nothing was done, -1 for an object
 *      that is not a second-form table or a position outside the table.
 *      core is not read: each cell uses its own panel.
 */
int TKswtb2(Ktcore *core, int mode, Kttable2 *tabl, int line, int clum)
{
    if (!tabl || TKotype(tabl->hed.type) != KOTABLE2)
        return -1;
    Kttb2inf *inf = inf_of(tabl);
    if (mode == 1) {
        line = std::max(line, 0);
        clum = std::max(clum, 0);
        if (!inf)
            return 0;
        if (line >= inf->lct || clum >= inf->cct)
            return -1;
        Ktidat3 *cell = TKtb2cellsearch(tabl, inf, clum, line);
        if (!cell)
            return 0;
        if (inf->tbcore) {
            TKtb2_nadj(core, tabl, cell);
            if (inf_of(tabl) != inf)
                return 0;
        }
        int r = activate(cell, 225);
        if (r == 0)
            bf_idt = cell;
        return r;
    }
    if (!inf || !inf->insel)
        return 0;
    Ktidat3 *cell = inf->insel;
    inf->insel = NULL;
    return TKswd3(cell->core, mode, &cell->idata, 0, 0, 0, 225);
}

/*
 * TKtb2cplp --
 *      The current cell's line and column and the field's caret column and
 *      line (all -1 without a current cell; then 0).  -1 for an object
 *      that is not a second-form table or has no runtime record.
 */
int TKtb2cplp(Kttable2 *tabl, int *line, int *clum, int *cp, int *lp)
{
    if (!tabl || TKotype(tabl->hed.type) != KOTABLE2 || !tabl->inf)
        return -1;
    Kttb2inf *inf = inf_of(tabl);
    int l = -1, c = -1, x = -1, y = -1, r = 0;
    if (inf->insel) {
        l = inf->insel->line;
        c = inf->insel->clum;
        r = TKid3cplp(&inf->insel->idata, &x, &y);
    }
    if (line)
        *line = l;
    if (clum)
        *clum = c;
    if (cp)
        *cp = x;
    if (lp)
        *lp = y;
    return r;
}

/* TKtb2off -- forget the current cell of the table that owns idata. */
void TKtb2off(Ktidat3 *idata)
{
    Kttable2 *t = idata ? (Kttable2 *)idata->idata.id : NULL;
    if (Kttb2inf *inf = inf_of(t))
        inf->insel = NULL;
}

/*
 * TKtb2_bsb --
 *      A cell is being activated: the application's subb sees it (with the
 *      pointer mask); then the cell, looked up again at its place, becomes
 *      the current cell when it is editable and is scrolled into view.  A
 *      callback that removed or re-entered the table stops the table
 *      quietly (0x12345678); a table or cell no longer entered gives -1.
 */
static int TKtb2_bsb(Ktcore *core, Ktidat3 *idata, int mask)
{
    Kttable2 *t = (Kttable2 *)idata->idata.id;
    Kttb2inf *inf = inf_of(t);
    if (!inf)
        return 0;
    bf_idt = NULL;
    int r = 0;
    Ktidat3 *cell = idata;
    if (t->subb) {
        int line = idata->line, clum = idata->clum;
        bf_sub = t;
        r = t->subb(inf->bscore, t, line, clum, mask);
        if (r == 0) {
            inf = inf_of(t);
            if (!inf) {
                r = 0x12345678;
            } else if (!TKobjchk(inf->bscore, (Ktobj *)t)) {
                r = -1;
            } else {
                cell = TKtb2cellsearch(t, inf, clum, line);
                if (!cell || !cell_entered(inf, cell))
                    r = -1;
                else if (!bf_sub)
                    r = 0x12345678;
                else
                    bf_sub = NULL;
            }
        } else if (bf_sub == t) {
            bf_sub = NULL;
        }
    }
    if (r != 0)
        return r;
    if (cell->idata.mode & 1)
        inf->insel = cell;
    if (!bf_idt && inf->tbcore)
        return TKtb2_nadj(core, t, cell);
    return 0;
}

/*
 * TKtb2_esb --
 *      A cell's input ended with code: the application's sube sees it,
 *      then the input moves on by the code and the cell's move rule (Tab,
 *      Return and the auto-exit forward, Shift-Tab back, Left and Right in
 *      order, Up and Down in the column, each wrapping), scrolled into
 *      view.  A callback that removed or re-entered the table, or dropped
 *      the input, stops the table quietly (0x12345678); a table or cell no
 *      longer entered gives -1.
 */
static int TKtb2_esb(Ktcore *core, Ktidat3 *idata, int code, char *text)
{
    Kttable2 *t = (Kttable2 *)idata->idata.id;
    Kttb2inf *inf = inf_of(t);
    if (!inf)
        return 0;
    bf_idt = NULL;
    int r = 0;
    Ktidat3 *cell = idata;
    if (t->sube) {
        int line = idata->line, clum = idata->clum;
        bf_sub = t;
        KTkeyoff = 0;
        r = t->sube(inf->bscore, t, line, clum, code, text);
        if (r == 0) {
            inf = inf_of(t);
            if (!inf) {
                r = 0x12345678;
            } else if (TKobjchk(inf->bscore, (Ktobj *)t)) {
                cell = TKtb2cellsearch(t, inf, clum, line);
                if (cell && cell_entered(inf, cell)) {
                    if (!bf_sub) {
                        r = 0x12345678;
                    } else {
                        bf_sub = NULL;
                        if (KTkeyoff == 1)
                            r = 0x12345678;
                    }
                } else {
                    r = -1;
                }
            } else {
                r = -1;
            }
        } else if (bf_sub == t) {
            bf_sub = NULL;
        }
    }
    if (r != 0)
        return r;
    Ktroot *root = inf->bscore ? inf->bscore->root : core ? core->root : NULL;
    if ((root && root->input) || bf_idt)
        return 0;
    Ktidat3 *next = next_cell(t, inf, cell, code);
    if (!next) {
        inf->insel = NULL;
        return 0;
    }
    if (inf->tbcore) {
        r = TKtb2_nadj(core, t, next);
        if (r != 0)
            return r;
        if (inf_of(t) != inf)
            return 0;
    }
    r = activate(next, 0);
    if (r > 0) {
        KTerror = r;
        return 0x12345679;
    }
    return 0;
}
