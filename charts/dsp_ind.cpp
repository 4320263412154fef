/*
 * dsp_ind.cpp - display of the indicator (kind 18): the pointer moves
 * from the value last shown to the current one, in steps that erase and
 * draw it, or in one jump drawn over the panel.
 */
#include "chart.h"

using namespace chart;

/*
 * TKgrdisplay_indicator --
 *      Moves a built indicator's pointer from last to val, both limited
 *      to the scale.  With a step and a change, the pointer is erased,
 *      the background drawn again when redisp is 1 and the context has
 *      one, and the pointer placed and drawn, at each step from the old
 *      value towards the new one (a step that would reach or pass it
 *      lands on it).  Otherwise it is placed at the new value and drawn
 *      without erasing.  last becomes val.  A scale whose two values are
 *      equal leaves the pointer where it is.
 */
void TKgrdisplay_indicator(Ktgrcnt *cnt, Ktgrhed *desc, int redisp)
{
    if (!built_as(desc, 18) || !desc->obj[0])
        return;
    Ktgrindicator *d = (Ktgrindicator *)desc;
    Ktcomb *p = (Ktcomb *)desc->obj[0];
    long long from = indicator_limit(d, d->last), to = indicator_limit(d, d->val);
    if (d->step != 0 && from != to) {
        long long inc = from <= to ? d->step : -(long long)d->step;
        long long cur = from;
        while (cur != to) {
            long long next = cur + inc;
            cur = next == to || (next > to) == (inc > 0) ? to : next;
            TKerase(cnt->core, 0, p);
            if (redisp == 1 && cnt->back != KTGRNOBACK && cnt->back != NULL)
                TKdisplay(cnt->core, 1, cnt->back);
            indicator_place(d, cur, p);
            TKdisplay(cnt->core, 0, p);
        }
    } else {
        indicator_place(d, to, p);
        TKdisplay(cnt->core, 0, p);
    }
    d->last = d->val;
}
