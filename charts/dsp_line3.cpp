/*
 * dsp_line3.cpp - display of the zone-coloured line charts: the segments
 * of kinds 13 and 20 are recomputed in place and drawn through the batch
 * queue; kind 26's graph gets its bands and points again.
 */
#include "chart.h"

using namespace chart;

namespace {

/*
 * show --
 *      Recomputes every segment of a built kind 13 or 20 chart and queues
 *      it for drawing.  A chart that now has more values than entry made
 *      segments for gets the missing ones (entered, drawing nothing until
 *      they are drawn from the batch); segments beyond the current count
 *      become placeholders.  With an empty range, a band one pixel wide
 *      or high, or no values, every segment is made invisible and none is
 *      drawn.
 */
void show(Ktgrcnt *cnt, Ktgrhed *desc, int kind)
{
    ChartQ *st = built_as(desc, kind);
    if (!st)
        return;
    Ktgrline3 *d = (Ktgrline3 *)desc;
    long long segs = line3_count(d);
    if (segs > st->nobj) {
        Ktobj **res = grow_slots(desc, segs + 1);
        for (long long m = st->nobj; m < segs; m++) {
            Ktline *seg = line3_new(d);
            TKentry(cnt->core, 0, seg);
            res[m] = &seg->hed;
        }
        st->nobj = (int)segs;
    }
    Ktobj **res = desc->obj;
    if (line3_empty(d)) {
        for (int m = 0; m < st->nobj; m++)
            ((Ktline *)res[m])->pc = 0;
        return;
    }
    Frame g = line3_frame(d, kind == 20);
    Mpt *cl = make<Mpt>(9LL * d->n);
    long long o = 0, u = 0;
    int k = line3_points(d, g, &o, &u, cl);
    for (int m = 0; m < st->nobj; m++) {
        Ktline *seg = (Ktline *)res[m];
        line3_segment(d, g, cl, k, m < segs ? m : k, o, u, seg);
        batch_add(&seg->hed);
    }
    free(cl);
}

}  // namespace

void TKgrdisplay_line3(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 13); }
void TKgrdisplay_tline3(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 20); }

/*
 * TKgrdisplay_line4 --
 *      Rewrites kind 26's graph object and colour table from the current
 *      descriptor, recomputes its points (a bigger array when the count
 *      grew) and draws it.
 */
void TKgrdisplay_line4(Ktgrcnt *cnt, Ktgrhed *desc)
{
    ChartQ *st = built_as(desc, 26);
    if (!st)
        return;
    Ktgrline3 *d = (Ktgrline3 *)desc;
    Ktgline *gl = (Ktgline *)desc->obj[0];
    line4_set(d, gl, gl->cldt);
    Ktptgr *pt = ensure_points(&gl->pt, &st->npts, 3LL * (d->n > 0 ? d->n : 0));
    gl->pc = line4_points(d, pt);
    TKdisplay(cnt->core, 0, gl);
}
