/*
 * grcalc_line.cpp - the geometry of the line chart (kind 1) and of the
 * step charts (kinds 10 and 14): values to rows, clipping at the band's
 * edges, and the graph points with their pen flags.  Entry and display
 * both compute through here.
 */
#include "chart.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace chart {

namespace {

enum Side { kInside = 0, kAbove = 1, kBelow = -1 };

/* Most rows a line chart keeps in its table of rows by value, and the
   values its walk tests at once. */
const long long kRowTable = 4096;
const int kBlock = 8;

/* A row with the pen flag 1, laid out as the second and third fields of
   a graph point, so that a point is written with two stores. */
struct RowPen {
    short y, flg;
};
static_assert(offsetof(Ktptgr, flg) == offsetof(Ktptgr, y) + sizeof(short) &&
                  sizeof(RowPen) == 2 * sizeof(short),
              "a point's row and pen lie side by side");

/* Four values at once (the compiler's vector type: plain instructions
   where the machine has no vector unit). */
typedef unsigned Lanes __attribute__((vector_size(16)));
static_assert(kBlock == 8, "a block is two sets of lanes");

/* Whether all kBlock values at v lie at most range below max (as
   unsigned offsets, so that values above max count as far off). */
inline bool block_inside(const int *v, const Lanes &max, const Lanes &range)
{
    Lanes a, b;
    memcpy(&a, v, sizeof a);
    memcpy(&b, v + 4, sizeof b);
    Lanes out = (Lanes)((max - a) > range) | (Lanes)((max - b) > range);
    uint64_t half[2];
    memcpy(half, &out, sizeof half);
    return (half[0] | half[1]) == 0;
}

inline void put_row(Ktptgr *o, unsigned short col, const RowPen &rp)
{
    o->x = (short)col;
    memcpy((char *)o + offsetof(Ktptgr, y), &rp, sizeof rp);
}

/* clamp_int, inlined into the walk over long series */
inline int clamp32(long long v)
{
    return v < -(long long)INT_MAX ? -INT_MAX : v > INT_MAX ? INT_MAX : (int)v;
}

void put(Ktptgr *out, int *k, long long c, long long r, int f)
{
    out[*k].x = (short)clamp32(c);
    out[*k].y = (short)clamp32(r);
    out[*k].flg = (short)f;
    (*k)++;
}

/* Number of values a descriptor offers (none without a data array). */
int values(const Ktgrline *d)
{
    return d->data && d->n > 0 ? d->n : 0;
}

}  // namespace

/*
 * line_points --
 *      Kind 1: the graph points of the series into out (room for 3 per
 *      value).  Returns how many: 0 for an empty value range, a band one
 *      pixel wide or high, or no values.  Values are walked until one's
 *      column passes the band's right edge; what leaves the band is cut
 *      at the edge row and hidden.
 */
int line_points(const Ktgrline *d, Ktptgr *out)
{
    int n = values(d);
    long long range = (long long)d->max - d->min;
    if (range <= 0 || d->w == 1 || d->h == 1 || n < 1)
        return 0;
    const float fmax = (float)d->max;
    const float frange = (float)range;
    const long long top = (long long)d->y - d->h + 1;
    const long long bottom = d->y;
    const long long right = (long long)d->x + d->w - 1;
    const long double h1 = (long double)d->h - 1;
    /* The row in double precision where that gives the same integer:
       the sum lies well inside the range where double carries many more
       bits than its error, and far enough from an integer that no
       rounding of either precision can move it across one.  Otherwise
       (at an integer, or far out) it is computed as given. */
    const double dscale = ((double)d->h - 1) / (double)frange;
    const bool near_rows = top > -10000000LL && top < 10000000LL;
    auto row = [&](int v) -> long long {
        double t = (double)top + ((double)fmax - v) * dscale;
        if (near_rows && t > -1e7 && t < 1e7) {
            long long whole = (long long)t;
            double frac = std::fabs(t - (double)whole);
            if (frac > 1e-6 && frac < 1 - 1e-6)
                return whole;
        }
        return trunc_int((long double)top + h1 * ((long double)fmax - v) / frange);
    };

    /* A short value range against a long series: the rows of the values
       inside it are looked up in a table made once by the same mapping,
       and a run of such values after an inside one is written in a tight
       loop (columns then need no limiting: they stay within int while the
       step is not negative). */
    RowPen rows[kRowTable];
    const unsigned urange = (unsigned)range;
    const bool table = range < kRowTable && range < n && d->step >= 0 &&
                       d->x > -INT_MAX;
    const long long lim = right < INT_MAX ? right : INT_MAX;
    if (table) {
        /* the rows move one way with j, so when both ends lie well
           inside the range of the double computation all rows between
           do too and only the distance from an integer is left to test */
        auto t_of = [&](unsigned j) {
            return (double)top + ((double)fmax - (int)((long long)d->max - j)) * dscale;
        };
        const double t0 = t_of(0), t1 = t_of(urange);
        const bool near = near_rows && t0 > -1e7 && t1 > -1e7 && t0 < 1e7 && t1 < 1e7;
        for (unsigned j = 0; j <= urange; j++) {
            if (near) {
                double t = t_of(j);
                long long whole = (long long)t;
                double frac = std::fabs(t - (double)whole);
                if (frac > 1e-6 && frac < 1 - 1e-6) {
                    rows[j] = RowPen{(short)whole, 1};
                    continue;
                }
            }
            rows[j] = RowPen{(short)clamp32(row((int)((long long)d->max - j))), 1};
        }
    }

    int k = 0;
    int side = kInside;
    long long pc = 0, pr = 0;   /* the previous value's own point */
    for (int i = 0; i < n; i++) {
        long long c = (long long)d->x + (long long)i * d->step;
        if (table && side == kInside) {
            const int *data = d->data;
            const unsigned umax = (unsigned)d->max;
            const int step = d->step;
            /* the values whose columns stay within lim; a column's low 16
               bits, all a point keeps, are carried from one to the next */
            int end = n;
            if (c > lim)
                end = i;
            else if (step > 0 && (lim - c) / step < n - i)
                end = i + (int)((lim - c) / step) + 1;
            const Lanes vmax = {umax, umax, umax, umax};
            const Lanes vrange = {urange, urange, urange, urange};
            unsigned short col = (unsigned short)(int)c;
            const unsigned short ustep = (unsigned short)step;
            int j = i;
            Ktptgr *o = out + k;
            /* blocks of values all inside the range, tested as a block,
               then one at a time up to the first value outside */
            for (; end - j >= kBlock; j += kBlock, o += kBlock) {
                const int *v = data + j;
                if (!block_inside(v, vmax, vrange))
                    break;
#pragma GCC unroll 8
                for (int q = 0; q < kBlock; q++)
                    put_row(o + q, (unsigned short)(col + q * ustep), rows[umax - (unsigned)v[q]]);
                col = (unsigned short)(col + kBlock * ustep);
            }
            for (; j < end; j++, o++, col = (unsigned short)(col + ustep)) {
                unsigned off = umax - (unsigned)data[j];
                if (off > urange)
                    break;
                put_row(o, col, rows[off]);
            }
            k += j - i;
            if (j > i) {
                pc = c + (long long)(j - 1 - i) * step;
                pr = row(d->data[j - 1]);
                i = j - 1;
                continue;
            }
        }
        if (c > right)
            break;
        int v = d->data[i];
        long long r = row(v);
        int now = v > d->max ? kAbove : v < d->min ? kBelow : kInside;
        if (now == kInside) {
            if (i > 0 && side != kInside) {
                long long edge = side == kAbove ? top : bottom;
                int cu;
                if (crossing(pc, pr, c, r, edge, &cu))
                    put(out, &k, cu, edge, 1);
                else
                    put(out, &k, c, r, 1);
            }
            put(out, &k, c, r, 1);
        } else if (i == 0 || side == now) {
            put(out, &k, c, r, 0);
        } else if (side == kInside) {
            long long edge = now == kAbove ? top : bottom;
            int cu;
            if (crossing(pc, pr, c, r, edge, &cu))
                put(out, &k, cu, edge, 2);
            else
                put(out, &k, c, r, 2);
            put(out, &k, c, r, 0);
        } else {
            /* across the whole band: in at one edge, out at the other */
            long long in = side == kAbove ? top : bottom;
            long long outedge = now == kAbove ? top : bottom;
            int cu;
            if (crossing(pc, pr, c, r, in, &cu))
                put(out, &k, cu, in, 1);
            else
                put(out, &k, c, r, 1);
            if (crossing(pc, pr, c, r, outedge, &cu))
                put(out, &k, cu, outedge, 2);
            else
                put(out, &k, c, r, 1);
            put(out, &k, c, r, 0);
        }
        side = now;
        pc = c;
        pr = r;
    }
    return k;
}

/*
 * step_corners --
 *      Kinds 10 (pens false) and 14: the corners of the step line into
 *      out (room for 2 per value).  Each value is a run step pixels long;
 *      the list ends before the first run that ends beyond x + w.  Kind
 *      14 carries each value's pen: a missing value continues the level
 *      hidden, a value after an ended run starts a new one.  Returns the
 *      number of corners; none for no values or an empty value range.
 */
int step_corners(const Ktgrline *d, bool pens, Corner *out)
{
    int n = values(d);
    long long range = (long long)d->max - d->min;
    if (n < 1 || range == 0)
        return 0;
    const long long top = (long long)d->y - d->h;
    const long double hh = d->h;
    const long long x = d->x, step = d->step, end = (long long)d->x + d->w;
    const int stride = pens ? 2 : 1;
    auto row = [&](int v) {
        return trunc_int((long double)top + hh * ((long double)d->max - v) / (long double)range);
    };
    auto value = [&](int i) { return d->data[i * stride]; };
    auto pen = [&](int i) { return pens ? d->data[i * stride + 1] : 1; };

    int k = 0;
    auto add = [&](long long c, int r, int f) {
        out[k].c = clamp_int(c);
        out[k].r = r;
        out[k].f = f;
        k++;
    };
    if (x + step > end)
        return 0;
    int r0 = row(value(0));
    add(x, r0, pen(0));
    add(x + step, r0, pen(0));
    int state = 2;
    if (pen(0) != 0)
        state = pen(0);
    for (int j = 1; j < n; j++) {
        long long e = x + (long long)(j + 1) * step;
        if (e > end)
            break;
        int v = value(j), p = pen(j);
        int r = row(v);
        long long foot = x + (long long)j * step;
        if (!pens) {
            if (v != value(j - 1))
                add(foot, r, 1);
            add(e, r, 1);
            continue;
        }
        if (p == 0) {
            add(e, out[k - 1].r, 0);
        } else if (state == 2) {
            add(foot, r, p);
            add(e, r, p);
        } else if (v == value(j - 1)) {
            add(e, r, p);
        } else {
            if (pen(j - 1) == 0 && state == 1)
                out[k - 1].f = 1;
            add(foot, r, p == 2 ? 1 : p);
            add(e, r, p);
        }
        if (p != 0)
            state = p;
    }
    return k;
}

/*
 * step_points --
 *      Kinds 10 and 14: the graph points of nc corners into out (room for
 *      3 per corner), clipped to rows top to bottom: vertical steps are
 *      cut at the band's edges and what lies beyond them is hidden.
 *      Kind 10 (pens false) draws every visible corner; kind 14 keeps the
 *      corners' pens.  Returns the number of points.
 */
int step_points(const Corner *cs, int nc, long long top, long long bottom, bool pens,
                Ktptgr *out)
{
    auto side = [&](int r) { return r < top ? kAbove : r > bottom ? kBelow : kInside; };
    int k = 0;
    for (int i = 0; i < nc; i++) {
        long long c = cs[i].c;
        int r = cs[i].r;
        int s = side(r);
        int f = pens ? cs[i].f : 1;
        if (i == 0) {
            if (s == kInside)
                put(out, &k, c, r, f);
            continue;
        }
        int ps = side(cs[i - 1].r);
        int pf = pens ? cs[i - 1].f : 1;
        if (s == kInside) {
            if (ps != kInside)
                put(out, &k, c, ps == kAbove ? top : bottom, pf);
            put(out, &k, c, r, f);
        } else if (s == kAbove) {
            if (ps == kBelow) {
                put(out, &k, c, bottom, pf);
                put(out, &k, c, top, 2);
                put(out, &k, c, r, 2);
            } else if (ps == kAbove) {
                put(out, &k, c, r, 2);
            } else {
                put(out, &k, c, top, 2);
                put(out, &k, c, r, 2);
            }
        } else {
            if (ps == kAbove) {
                put(out, &k, c, top, pf);
                put(out, &k, c, bottom, 2);
                put(out, &k, c, r, 2);
            } else if (ps == kBelow) {
                put(out, &k, c, bottom, 2);
            } else {
                put(out, &k, c, bottom, 2);
                put(out, &k, c, r, 2);
            }
        }
    }
    /* only the first end point after a visible run stays */
    for (int i = 0; i < k; i++)
        if (out[i].flg == 2 && (i == 0 || out[i - 1].flg == 0 || out[i - 1].flg == 2))
            out[i].flg = 0;
    return k;
}

}  // namespace chart
