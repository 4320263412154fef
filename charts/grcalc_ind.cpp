/*
 * grcalc_ind.cpp - the indicator's scale (kind 18): a value limited to
 * the scale and the pointer position it interpolates between the scale's
 * two ends.  Entry and display both place through here.
 */
#include "chart.h"

namespace chart {

long long indicator_limit(const Ktgrindicator *d, long long v)
{
    long long lo = d->max < d->min ? d->max : d->min;
    long long hi = d->max < d->min ? d->min : d->max;
    return v < lo ? lo : v > hi ? hi : v;
}

namespace {

/* One coordinate: from the end at the smaller value a towards the other
   end b, (b - a) / span of the way per unit of c - from, truncated. */
long long along(long long a, long long b, long long span, long long off)
{
    return trunc_int((long double)(b - a) / span * off);
}

}  // namespace

/*
 * indicator_place --
 *      Sets the pointer's x and y for the limited value c: interpolated
 *      between (minx, miny) at min and (maxx, maxy) at max, the product
 *      truncated toward zero; a coordinate whose two ends are equal stays
 *      at the min end's.  Nothing for max = min.
 */
void indicator_place(const Ktgrindicator *d, long long c, Ktcomb *p)
{
    const long long max = d->max, min = d->min;
    if (max == min)
        return;
    long long x, y;
    if (min < max) {
        x = d->maxx == d->minx ? d->minx : d->minx + along(d->minx, d->maxx, max - min, c - min);
        y = d->maxy == d->miny ? d->miny : d->miny + along(d->miny, d->maxy, max - min, c - min);
    } else {
        x = d->maxx == d->minx ? d->minx : d->maxx - along(d->minx, d->maxx, min - max, c - max);
        y = d->maxy == d->miny ? d->miny : d->maxy - along(d->miny, d->maxy, min - max, c - max);
    }
    p->x = clamp16(x);
    p->y = clamp16(y);
}

}  // namespace chart
