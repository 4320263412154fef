/*
 * ent_line3.cpp - entry of the zone-coloured line charts: kinds 13 and
 * 20 (one two-point segment object per piece of the series, entered
 * through the batch queue) and kind 26 (one line graph in colour bands).
 */
#include "chart.h"

using namespace chart;

namespace {

/*
 * build --
 *      The 6(n - 1) segments of a kind 13 (side false) or 20 chart, in
 *      the zone styles of the current values, queued in the batch queue
 *      and stored in the result array; all of them draw nothing when the
 *      chart has an empty range, a band one pixel wide or high, or no
 *      values.
 */
void build(Ktgrcnt *cnt, Ktgrhed *desc, bool side)
{
    (void)cnt;
    Ktgrline3 *d = (Ktgrline3 *)desc;
    ChartQ *st = state(desc);
    long long segs = line3_count(d);
    Ktobj **res = desc->obj;
    Frame g = line3_frame(d, side);
    bool empty = line3_empty(d);
    Mpt *cl = NULL;
    long long o = 0, u = 0;
    int k = 0;
    if (!empty) {
        cl = make<Mpt>(9LL * d->n);
        k = line3_points(d, g, &o, &u, cl);
    }
    for (long long m = 0; m < segs; m++) {
        Ktline *seg = line3_new(d);
        if (!empty)
            line3_segment(d, g, cl, k, m, o, u, seg);
        batch_add(&seg->hed);
        res[m] = &seg->hed;
    }
    res[segs] = NULL;
    st->nobj = (int)segs;
    st->built = 1;
    free(cl);
}

}  // namespace

Ktobj **TKenq_line3(Ktgrcnt *cnt, Ktgrhed *desc)
{
    return enqueue(cnt, desc, 13, line3_count((Ktgrline3 *)desc) + 1);
}

Ktobj **TKenq_tline3(Ktgrcnt *cnt, Ktgrhed *desc)
{
    return enqueue(cnt, desc, 20, line3_count((Ktgrline3 *)desc) + 1);
}

Ktobj **TKenq_line4(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 26, 2); }

/* TKgrentry_line3, TKgrentry_tline3 -- register and build a kind 13 or
   20 chart; the framework enters its segments in one call. */
void TKgrentry_line3(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_line3(cnt, desc);
    build(cnt, desc, false);
}

void TKgrentry_tline3(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_tline3(cnt, desc);
    build(cnt, desc, true);
}

/*
 * TKgrentry_line4 --
 *      Registers a kind 26 chart and enters its line graph: room for 3
 *      points per value, a colour table of three bands and its end.
 */
void TKgrentry_line4(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_line4(cnt, desc);
    Ktgrline3 *d = (Ktgrline3 *)desc;
    ChartQ *st = state(desc);
    long long n = d->n > 0 ? d->n : 0;
    Ktptgr *pt = make<Ktptgr>(3 * n);
    memset(pt, 0, sizeof(Ktptgr) * (size_t)(3 * n));
    Ktgline *gl = make<Ktgline>();
    Ktcldt *cl = make<Ktcldt>(4);
    line4_set(d, gl, cl);
    gl->hed.id = NULL;
    gl->pt = (Ktptdt *)pt;
    st->npts = (int)(3 * n);
    gl->pc = line4_points(d, pt);
    TKentry(cnt->core, 0, gl);
    desc->obj[0] = &gl->hed;
    desc->obj[1] = NULL;
    st->built = 1;
}
