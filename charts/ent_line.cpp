/*
 * ent_line.cpp - entry of the line chart (kind 1) and the step charts
 * (kinds 10 and 14): registration and the one graph line each builds.
 */
#include "chart.h"

using namespace chart;

namespace {

/* The graph line of the three kinds, entered into the context's panel
   and stored in result slot 0. */
Ktline *make_line(Ktgrcnt *cnt, Ktgrline *d, long long npts)
{
    Ktline *l = record<Ktline>(KOLINE);
    l->mode = 2;
    l->func = GXcopy;
    l->pmode = 0;
    l->ptn = d->ptn;
    l->col = d->col;
    l->pt = (Ktptdt *)make<Ktptgr>(npts);
    ChartQ *st = state(&d->hed);
    st->npts = npts > 0 ? (int)npts : 0;
    st->built = 1;
    d->hed.obj[0] = &l->hed;
    d->hed.obj[1] = NULL;
    (void)cnt;
    return l;
}

long long count(const Ktgrline *d) { return d->n > 0 ? d->n : 0; }

/* Kinds 10 and 14: corners, then the points of 3 per corner. */
void enter_steps(Ktgrcnt *cnt, Ktgrline *d, bool pens)
{
    Corner *cs = make<Corner>(3 * (count(d) + 1));
    int nc = step_corners(d, pens, cs);
    Ktline *l = make_line(cnt, d, 3LL * nc);
    l->pc = step_points(cs, nc, (long long)d->y - d->h, d->y, pens, (Ktptgr *)l->pt);
    TKentry(cnt->core, 0, l);
    free(cs);
}

}  // namespace

Ktobj **TKenq_line(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 1, 2); }
Ktobj **TKenq_chart(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 10, 2); }
Ktobj **TKenq_chart2(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 14, 2); }

/*
 * TKgrentry_line --
 *      Registers a kind 1 chart and builds its line: room for 3 points
 *      per value, the series' points as they are now, entered (and so
 *      drawn) in the context's panel.
 */
void TKgrentry_line(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_line(cnt, desc);
    Ktgrline *d = (Ktgrline *)desc;
    Ktline *l = make_line(cnt, d, 3 * count(d));
    l->pc = line_points(d, (Ktptgr *)l->pt);
    TKentry(cnt->core, 0, l);
}

/* TKgrentry_chart -- registers and builds a step chart (kind 10). */
void TKgrentry_chart(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_chart(cnt, desc);
    enter_steps(cnt, (Ktgrline *)desc, false);
}

/* TKgrentry_chart2 -- the same for the step chart with pens (kind 14). */
void TKgrentry_chart2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_chart2(cnt, desc);
    enter_steps(cnt, (Ktgrline *)desc, true);
}
