/*
 * ent_area.cpp - entry of the area charts: kind 2 (one series) and kind
 * 3 (series stacked on one another), each series a filled polygon
 * clipped to the value band.
 */
#include "chart.h"

using namespace chart;

Ktobj **TKenq_area1(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 2, 2); }

Ktobj **TKenq_area2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    int n = ((Ktgrarea2 *)desc)->scnt;
    return enqueue(cnt, desc, 3, (n > 0 ? n : 0) + 1LL);
}

/*
 * TKgrentry_area1 --
 *      Registers a kind 2 chart and builds its polygon (result slot 0):
 *      the area under the values, clipped to the band, entered (and so
 *      drawn) in the context's panel.
 */
void TKgrentry_area1(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_area1(cnt, desc);
    area_run(cnt, desc, 2, true);
}

/*
 * TKgrentry_area2 --
 *      Registers a kind 3 chart and builds a polygon per series, the top
 *      of the stack first (result slot 0) and the bottom series last, so
 *      that each lower band is drawn over the ones above it.
 */
void TKgrentry_area2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_area2(cnt, desc);
    area_run(cnt, desc, 3, true);
}
