/*
 * dsp_line.cpp - display of the line chart (kind 1) and the step charts
 * (kinds 10 and 14): the line built at entry gets the descriptor's
 * current style and points and is drawn over the panel.
 */
#include "chart.h"

using namespace chart;

namespace {

long long count(const Ktgrline *d) { return d->n > 0 ? d->n : 0; }

void display_steps(Ktgrcnt *cnt, Ktgrhed *desc, int kind)
{
    ChartQ *st = built_as(desc, kind);
    if (!st)
        return;
    Ktgrline *d = (Ktgrline *)desc;
    Ktline *l = (Ktline *)desc->obj[0];
    l->ptn = d->ptn;
    l->col = d->col;
    bool pens = kind == 14;
    Corner *cs = make<Corner>(3 * count(d) + 2);
    int nc = step_corners(d, pens, cs);
    Ktptgr *pt = ensure_points(&l->pt, &st->npts, 3LL * nc);
    l->pc = step_points(cs, nc, (long long)d->y - d->h, d->y, pens, pt);
    TKdisplay(cnt->core, 0, l);
    free(cs);
}

}  // namespace

/*
 * TKgrdisplay_line --
 *      Recomputes the points of a kind 1 chart from its current values
 *      into its line (a bigger point array when the count grew) and
 *      draws the line.  Nothing for a chart that was not built.
 */
void TKgrdisplay_line(Ktgrcnt *cnt, Ktgrhed *desc)
{
    ChartQ *st = built_as(desc, 1);
    if (!st)
        return;
    Ktgrline *d = (Ktgrline *)desc;
    Ktline *l = (Ktline *)desc->obj[0];
    l->ptn = d->ptn;
    l->col = d->col;
    Ktptgr *pt = ensure_points(&l->pt, &st->npts, 3 * count(d));
    l->pc = line_points(d, pt);
    TKdisplay(cnt->core, 0, l);
}

/* TKgrdisplay_chart -- the same for the step chart (kind 10). */
void TKgrdisplay_chart(Ktgrcnt *cnt, Ktgrhed *desc) { display_steps(cnt, desc, 10); }

/* TKgrdisplay_chart2 -- the same for the step chart with pens (kind 14). */
void TKgrdisplay_chart2(Ktgrcnt *cnt, Ktgrhed *desc) { display_steps(cnt, desc, 14); }
