/*
 * grcalc_area.cpp - the area charts (kinds 2 and 3): values to rows, the
 * outline walk that clips the curve to the band between min and max, the
 * filled polygons it gives (one series, or several stacked on running
 * totals), and their records.  Entry and display both compute through
 * here.
 */
#include "chart.h"

#include <stdint.h>

namespace chart {

namespace {

enum Side { kInside = 0, kAbove = 1, kBelow = -1 };

/* One entry of the walk: a point and whether the outline draws it. */
struct Entry {
    long long c, r;
    bool drawn;
};

/* The band of an area chart. */
struct Band {
    long long x, y, right, top;
    int max, min;
    long long step, h;
    float fmax, frange;
};

Band band_of(const Ktgrarea1 *d)
{
    Band b;
    b.x = d->x;
    b.y = d->y;
    b.right = (long long)d->x + d->w;
    b.top = (long long)d->y - d->h;
    b.max = d->max;
    b.min = d->min;
    b.step = d->step;
    b.h = d->h;
    b.fmax = (float)d->max;
    b.frange = (float)((long long)d->max - d->min);
    return b;
}

/* The area kinds share the fields up to step; kind 3's count and
   values follow in their own places. */
static_assert(offsetof(Ktgrarea1, step) == offsetof(Ktgrarea2, step),
              "the area descriptors share their band");

/* The row of value v: max on top, min on y, truncated toward zero. */
long long row_of(const Band &b, int v)
{
    return trunc_int((long double)b.top +
                     ((long double)b.fmax - v) / (long double)b.frange * (long double)b.h);
}

/* Where the segment from a to b reaches row r, its slope taken over dx
   columns: b itself when the two share a row or a column. */
Entry cross(const Entry &a, const Entry &b, long long r, long long dx)
{
    Entry e = {b.c, b.r, true};
    if (a.r == b.r || a.c == b.c || dx == 0)
        return e;
    long double s = (long double)(b.r - a.r) / (long double)dx;
    e.c = trunc_int((long double)r / s - ((long double)a.r - (long double)a.c * s) / s);
    e.r = r;
    return e;
}

/*
 * walk --
 *      The clipped outline of n values into out (room for 3 per value):
 *      every value's point, drawn inside the band and hidden outside it,
 *      with the crossings where the curve enters or leaves the band.  The
 *      walk ends before the first value whose column lies right of
 *      x + w.  Results: the number of entries; *walked the number of
 *      values handled.
 */
int walk(const Band &b, const int *vals, int n, Entry *out, int *walked)
{
    int k = 0, prev = kInside, i = 0;
    Entry q = {0, 0, false};
    auto clip = [&](int side) { return side == kAbove ? b.top : b.y; };
    for (; i < n; i++) {
        long long c = b.x + (long long)i * b.step;
        if (c > b.right)
            break;
        int v = vals[i];
        Entry p = {c, row_of(b, v), false};
        int now = v > b.max ? kAbove : v < b.min ? kBelow : kInside;
        if (i == 0) {
            p.drawn = now == kInside;
            out[k++] = p;
        } else if (now == kInside) {
            if (prev != kInside)
                out[k++] = cross(q, p, clip(prev), b.step);
            p.drawn = true;
            out[k++] = p;
        } else if (prev == kInside) {
            out[k++] = cross(q, p, clip(now), b.step);
            out[k++] = p;
        } else if (prev != now) {
            Entry in = cross(q, p, clip(prev), p.c - q.c);
            out[k++] = in;
            out[k++] = cross(in, p, clip(now), p.c - in.c);
            out[k++] = p;
        } else {
            out[k++] = p;
        }
        prev = now;
        q = p;
    }
    *walked = i;
    return k;
}

/*
 * outline --
 *      The polygon of a walk into pt (room for cap points): from (x, y)
 *      along the drawn entries and down to y below the last point.  The
 *      stacked kind (stacked true) also runs along the top edge where the
 *      first or the last entry lies hidden above the band.  Returns the
 *      number of points.
 */
int outline(const Band &b, const Entry *e, int k, bool stacked, Ktptdt *pt, int cap)
{
    int n = 0;
    long long lastc = b.x;
    auto add = [&](long long c, long long r) {
        if (n < cap)
            set_pt(&pt[n++], c, r);
        lastc = c;
    };
    add(b.x, b.y);
    for (int j = 0; j < k; j++) {
        if (e[j].drawn) {
            add(e[j].c, e[j].r);
            continue;
        }
        if (!stacked || e[j].r >= b.top)
            continue;
        if (j == 0)
            add(b.x, b.top);
        if (j == k - 1)
            add(e[j].c, b.top);
    }
    add(lastc, b.y);
    return n;
}

/* The points an area polygon of cnt values may need. */
long long room(int kind, long long cnt)
{
    if (cnt < 0)
        cnt = 0;
    return kind == 2 ? 3 * cnt + 6 : 2 * cnt + 4;
}

/* A chart with nothing to walk: an empty or inverted range, no width or
   height, no values. */
bool empty_area(const Band &b, const Ktgrarea1 *d, int cnt, const void *data)
{
    return !(b.frange > 0) || d->w == 0 || d->h == 0 || cnt <= 0 || !data;
}

void poly_part(Ktobj **slot)
{
    Ktpoly *p = record<Ktpoly>(KOPOLY);
    p->mode = 2;
    p->func = GXcopy;
    p->x = 0;
    p->y = 0;
    p->c1 = kBack;
    p->c2 = kBlack;
    slot[0] = &p->hed;
}

/* The point arrays of the n polygons in res hold need points each: all
   are replaced when the chart's count grew past their size, and
   polygons made since get one. */
void fit_points(ChartQ *st, Ktobj **res, int n, long long need)
{
    bool grow = need > st->npts;
    if (grow)
        st->npts = (int)need;
    for (int i = 0; i < n; i++) {
        Ktpoly *p = (Ktpoly *)res[i];
        if (grow || !p->pt) {
            free(p->pt);
            p->pt = make<Ktptdt>(st->npts);
        }
    }
}

/* Enter a polygon just built, or draw one recomputed. */
void hand_over(Ktgrcnt *cnt, Ktobj *o, bool entry)
{
    if (entry)
        TKentry(cnt->core, 0, o);
    else
        TKdisplay(cnt->core, 0, o);
}

/* The polygon of one walk over vals; an empty chart gives no points. */
void fill(const Band &b, bool empty, const int *vals, int n, bool stacked, Ktpoly *p, int cap,
          int *walked)
{
    *walked = 0;
    p->pc = 0;
    if (empty)
        return;
    Entry *e = make<Entry>(3LL * n);
    int k = walk(b, vals, n, e, walked);
    p->pc = outline(b, e, k, stacked, p->pt, cap);
    free(e);
}

}  // namespace

/*
 * area_run --
 *      Kinds 2 and 3.  Entry makes the polygon of a registered chart not
 *      built before (kind 3: one per series), computes and enters it;
 *      display recomputes and draws the polygons of a built chart.  Kind
 *      3 stacks its series on running totals and builds from the top of
 *      the stack down, each series walked on the totals of itself and
 *      those below it.  Point arrays, and for kind 3 the polygons, grow
 *      with the counts; polygons of series removed since are left
 *      without points.
 */
void area_run(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool entry)
{
    ChartQ *st = state(desc);
    if (!st || st->kind != kind || st->built != !entry)
        return;
    if (entry)
        st->built = 1;
    const Ktgrarea1 *d1 = (const Ktgrarea1 *)desc;
    Band b = band_of(d1);
    int walked;
    if (kind == 2) {
        Ktgrarea1 *d = (Ktgrarea1 *)desc;
        if (entry) {
            poly_part(desc->obj);
            desc->obj[1] = NULL;
            st->nobj = 1;
        }
        Ktpoly *p = (Ktpoly *)desc->obj[0];
        fit_points(st, desc->obj, 1, room(kind, d->cnt));
        p->c1 = d->c1;
        p->c2 = d->c2;
        fill(b, empty_area(b, d1, d->cnt, d->data), d->data, d->cnt, false, p, st->npts,
             &walked);
        hand_over(cnt, &p->hed, entry);
        return;
    }

    if (!entry && !desc->obj[0])
        return;
    Ktgrarea2 *d = (Ktgrarea2 *)desc;
    int ns = d->scnt > 0 && d->data ? d->scnt : 0;
    Ktobj **res = grow_parts(cnt, desc, 1, ns, poly_part, !entry);
    fit_points(st, res, st->nobj, room(kind, d->cnt));
    bool empty = empty_area(b, d1, d->cnt, d->data);
    int n = empty ? 0 : d->cnt;
    int32_t *total = make<int32_t>(n);
    for (int s = 0; s < ns; s++)
        for (int i = 0; i < n && d->data[s].data; i++)
            total[i] = (int32_t)((uint32_t)total[i] + (uint32_t)d->data[s].data[i]);
    for (int k = 0; k < ns; k++) {
        const Ktgrsdt &s = d->data[ns - 1 - k];
        Ktpoly *p = (Ktpoly *)res[k];
        p->c1 = s.c1;
        p->c2 = s.c2;
        fill(b, empty, (const int *)total, n, true, p, st->npts, &walked);
        for (int i = 0; i < walked && s.data; i++)
            total[i] = (int32_t)((uint32_t)total[i] - (uint32_t)s.data[i]);
        hand_over(cnt, &p->hed, entry);
    }
    for (int k = ns; k < st->nobj; k++)
        ((Ktpoly *)res[k])->pc = 0;
    free(total);
}

}  // namespace chart
