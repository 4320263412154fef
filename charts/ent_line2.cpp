/*
 * ent_line2.cpp - entry of the marker line charts (kinds 11 and 19):
 * registration, the choice of builder by x mode, the line and one marker
 * per potential point, and the marker constructors.
 */
#include "chart.h"

using namespace chart;

namespace {

/*
 * build --
 *      The line (room for 3 points per value) and, when the marker word
 *      asks for markers of kind 1 to 5, 4n markers in slots 1 to 4n: one
 *      per point in point order, the rest hidden at 0, 0.
 */
void build(Ktgrcnt *cnt, Ktgrhed *desc, bool side, int xmode)
{
    Ktgrline2 *d = (Ktgrline2 *)desc;
    ChartQ *st = state(desc);
    long long n = d->n > 0 ? d->n : 0;
    Ktobj **res = desc->obj;

    Ktline *l = record<Ktline>(KOLINE);
    l->mode = 2;
    l->func = GXcopy;
    l->pmode = 0;
    l->ptn = d->ptn;
    l->col = d->col;
    l->pt = (Ktptdt *)make<Ktptgr>(3 * n);
    st->npts = (int)(3 * n);
    Frame g = line2_frame(d, side);
    Mpt *pts = make<Mpt>(3 * n);
    int k = line2_points(d, g, xmode, pts);
    copy_points(g, pts, k, (Ktptgr *)l->pt);
    l->pc = k;
    TKentry(cnt->core, 0, l);
    res[0] = &l->hed;
    res[1] = NULL;
    st->built = 1;

    int mk = mark_kind(d->mark), size = mark_size(d->mark);
    if (mk >= 1 && mk <= 5 && size != 0) {
        for (long long j = 0; j < 4 * n; j++) {
            int x = 0, y = 0;
            if (j < k)
                frame_xy(g, pts[j], &x, &y);
            int shown = marker_shown(g, pts, k, (int)j);
            int slot = (int)j + 1;
            if (mk <= 2)
                pr_ent_symbol_arc(cnt, x, y, size, d->mcol, res, slot, mk, shown);
            else if (mk == 3)
                pr_ent_symbol_batsu(cnt, x, y, size, d->mcol, res, slot, shown);
            else
                pr_ent_symbol_square(cnt, x, y, size, d->mcol, res, slot, mk, shown);
        }
        res[4 * n + 1] = NULL;
    }
    free(pts);
}

}  // namespace

Ktobj **TKenq_line2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    Ktgrline2 *d = (Ktgrline2 *)desc;
    return enqueue(cnt, desc, 11, 4LL * (d->n > 0 ? d->n : 0) + 2);
}

Ktobj **TKenq_tline2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    Ktgrline2 *d = (Ktgrline2 *)desc;
    return enqueue(cnt, desc, 19, 4LL * (d->n > 0 ? d->n : 0) + 2);
}

/*
 * TKgrentry_line2, TKgrentry_tline2 --
 *      Register the chart, then build it by its x mode: 1 a fixed step,
 *      2 offsets, 3 increments.  Any other x mode leaves it registered
 *      with nothing built.
 */
void TKgrentry_line2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_line2(cnt, desc);
    int xmode = ((Ktgrline2 *)desc)->xmode;
    if (xmode == 1)
        TKgrentry_line2_1(cnt, desc);
    else if (xmode == 2 || xmode == 3)
        TKgrentry_line2_2(cnt, desc);
}

void TKgrentry_tline2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_tline2(cnt, desc);
    int xmode = ((Ktgrline2 *)desc)->xmode;
    if (xmode == 1)
        TKgrentry_tline2_1(cnt, desc);
    else if (xmode == 2 || xmode == 3)
        TKgrentry_tline2_2(cnt, desc);
}

void TKgrentry_line2_1(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, false, 1); }
void TKgrentry_line2_2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    build(cnt, desc, false, ((Ktgrline2 *)desc)->xmode);
}
void TKgrentry_tline2_1(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, true, 1); }
void TKgrentry_tline2_2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    build(cnt, desc, true, ((Ktgrline2 *)desc)->xmode);
}

/*
 * pr_ent_symbol_arc, pr_ent_symbol_batsu, pr_ent_symbol_square --
 *      Make a marker (circle: kind 1 outlined, 2 filled; cross; square:
 *      kind 4 outlined, 5 filled) of size pixels at cx, cy in colour col,
 *      shown or hidden, enter it into the context's panel (which draws a
 *      shown one) and store it in res[slot].
 */
void pr_ent_symbol_arc(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                       int slot, int kind, int shown)
{
    Ktarc *a = record<Ktarc>(KOARC);
    a->type = 1;
    a->as = 0;
    set_arc(a, cx, cy, size, col, kind, shown);
    TKentry(cnt->core, 0, a);
    res[slot] = &a->hed;
}

void pr_ent_symbol_batsu(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                         int slot, int shown)
{
    Ktline *l = record<Ktline>(KOLINE);
    l->mode = 1;
    l->func = GXcopy;
    l->pmode = 0;
    l->ptn = 0;
    l->pt = make<Ktptdt>(4);
    set_cross(l, cx, cy, size, col, shown);
    TKentry(cnt->core, 0, l);
    res[slot] = &l->hed;
}

void pr_ent_symbol_square(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                          int slot, int kind, int shown)
{
    Ktpoly *q = record<Ktpoly>(KOPOLY);
    q->func = GXcopy;
    q->x = 0;
    q->y = 0;
    q->pt = make<Ktptdt>(4);
    set_square(q, cx, cy, size, col, kind, shown);
    TKentry(cnt->core, 0, q);
    res[slot] = &q->hed;
}
