/*
 * grcalc_line3.cpp - the geometry of the zone-coloured line charts: the
 * threshold positions, the split of the series at the thresholds, the
 * clipping at the band's edges and the two-point segments of kinds 13
 * and 20 (in the frame of grcalc_line2.cpp), and the colour bands and
 * points of the line graph of kind 26.
 */
#include "chart.h"

namespace chart {

namespace {

enum Side { kInside = 0, kAbove = 1, kBelow = -1 };
enum Zone { kMiddle = 0, kUpper = 1, kLower = -1 };

int values(const Ktgrline3 *d) { return d->data && d->n > 0 ? d->n : 0; }

}  // namespace

Frame line3_frame(const Ktgrline3 *d, bool side)
{
    Frame g;
    g.side = side;
    if (!side) {
        g.u0 = d->x;
        g.ulast = (long long)d->x + d->w - 1;
        g.vtop = (long long)d->y - d->h + 1;
        g.vbot = d->y;
    } else {
        g.u0 = d->y;
        g.ulast = (long long)d->y + d->h - 1;
        g.vtop = -((long long)d->x + d->w - 1);
        g.vbot = -(long long)d->x;
    }
    return g;
}

/* Kinds 13 and 20 draw nothing for an empty value range, a band one
   pixel wide or high, or no values. */
bool line3_empty(const Ktgrline3 *d)
{
    return (long long)d->max - d->min <= 0 || d->w == 1 || d->h == 1 || values(d) < 1;
}

/*
 * line3_points --
 *      The clipped points of a kind 13 or 20 series into out (room for 9
 *      per value) and the positions o and u of the upper and lower
 *      thresholds along v.  The series is first split where it crosses a
 *      threshold, then cut at the band's edges; points outside are
 *      hidden.  Returns the number of points (call only when line3_empty
 *      is false).
 */
int line3_points(const Ktgrline3 *d, const Frame &g, long long *o, long long *u, Mpt *out)
{
    const int n = values(d);
    const float fmax = (float)d->max;
    const float frange = (float)((long long)d->max - d->min);
    const float span = g.side ? (float)((long long)d->w - 1) : (float)((long long)d->h - 1);
    /* position along v of a value; the panel coordinate is 16 bits for
       the thresholds */
    auto depth = [&](long long v) -> long long {
        long double q = (long double)span * ((long double)fmax - v) / frange;
        if (!g.side)
            return trunc_int((long double)g.vtop + q);
        return -(long long)trunc_int((long double)-g.vtop - q);
    };
    auto short_v = [&](long long v) -> long long {
        return g.side ? -(long long)(short)(-v) : (long long)(short)v;
    };

    long long dv = d->high > d->min ? d->high : d->min;
    if (dv < d->max) {
        *o = short_v(depth(dv));
    } else {
        dv = d->max;
        *o = short_v(g.vtop);
    }
    long long tv = d->low < d->max ? d->low : d->max;
    if (tv > d->min) {
        *u = short_v(depth(tv));
    } else {
        tv = d->min;
        *u = short_v(g.vbot);
    }

    /* the split at the thresholds */
    Mpt *sp = make<Mpt>(3LL * n);
    int ns = 0;
    auto split = [&](long long pu, long long pv, int f) {
        sp[ns].u = clamp_int(pu);
        sp[ns].v = clamp_int(pv);
        sp[ns].f = f;
        ns++;
    };
    auto zone_of = [&](long long v) { return v > dv ? kUpper : v < tv ? kLower : kMiddle; };
    auto thr = [&](int z) { return z == kUpper ? *o : *u; };
    int zone = kMiddle;
    for (int i = 0; i < n; i++) {
        long long c = g.u0 + (long long)i * d->step;
        if (c > g.ulast)
            break;
        int v = d->data[2 * i], pen = d->data[2 * i + 1];
        if (i == 0) {
            split(c, depth(v), pen);
            zone = zone_of(v);
            continue;
        }
        Mpt prev = sp[ns - 1];
        if (pen == 0) {
            split(prev.u, prev.v, prev.f);
            continue;
        }
        long long r = depth(v);
        int z = zone_of(v);
        auto cross = [&](long long at) {
            int cu;
            if (crossing(prev.u, prev.v, c, r, at, &cu))
                split(cu, at, prev.f);
            else
                split(c, r, prev.f);
        };
        if (z != zone) {
            if (zone != kMiddle)
                cross(thr(zone));
            if (z != kMiddle)
                cross(thr(z));
        }
        split(c, r, pen);
        zone = z;
    }

    /* the cut at the band's edges */
    int k = 0;
    auto add = [&](long long pu, long long pv, int f) {
        out[k].u = clamp_int(pu);
        out[k].v = clamp_int(pv);
        out[k].f = f;
        k++;
    };
    auto side_of = [&](long long v) { return v < g.vtop ? kAbove : v > g.vbot ? kBelow : kInside; };
    auto edge = [&](int s) { return s == kAbove ? g.vtop : g.vbot; };
    int side = kInside;
    for (int j = 0; j < ns; j++) {
        const Mpt &p = sp[j];
        if (p.u > g.ulast)
            break;
        int now = side_of(p.v);
        if (j == 0) {
            add(p.u, p.v, now == kInside ? p.f : 0);
            side = now;
            continue;
        }
        const Mpt &q = sp[j - 1];
        int cu;
        if (now == kInside) {
            if (side != kInside) {
                if (crossing(q.u, q.v, p.u, p.v, edge(side), &cu))
                    add(cu, edge(side), q.f);
                else
                    add(p.u, p.v, p.f);
            }
            add(p.u, p.v, p.f);
        } else if (side == now) {
            add(p.u, p.v, 0);
        } else if (side == kInside) {
            if (crossing(q.u, q.v, p.u, p.v, edge(now), &cu))
                add(cu, edge(now), 2);
            else
                add(p.u, p.v, 2);
            add(p.u, p.v, 0);
        } else {
            if (crossing(q.u, q.v, p.u, p.v, edge(side), &cu))
                add(cu, edge(side), q.f);
            else
                add(p.u, p.v, q.f);
            if (crossing(q.u, q.v, p.u, p.v, edge(now), &cu))
                add(cu, edge(now), q.f);
            else
                add(p.u, p.v, q.f);
            add(p.u, p.v, 0);
        }
        side = now;
    }
    free(sp);
    return k;
}

/*
 * line3_segment --
 *      Segment m of the k clipped points p: from point m to point m + 1
 *      in the zone style of its ends (upper when either end lies beyond
 *      o, else lower when either lies beyond u, else middle); not drawn
 *      when its first point is hidden or ends a run, nor when it is the
 *      last point.  Past the points: a placeholder at the last point.
 */
void line3_segment(const Ktgrline3 *d, const Frame &g, const Mpt *p, int k, long long m,
                   long long o, long long u, Ktline *seg)
{
    Ktptgr *pt = (Ktptgr *)seg->pt;
    if (m >= k) {
        Mpt at = {0, 0, 0};
        if (k > 0)
            at = p[k - 1];
        line3_placeholder(d, seg);
        if (k > 0) {
            int x, y;
            frame_xy(g, at, &x, &y);
            pt[0].x = pt[1].x = (short)x;
            pt[0].y = pt[1].y = (short)y;
        }
        return;
    }
    const Mpt &a = p[m];
    const Mpt &b = m + 1 < k ? p[m + 1] : p[m];
    seg->pc = m + 1 < k ? 2 : 0;
    if (a.v < o || b.v < o) {
        seg->ptn = d->hptn;
        seg->col = d->hcol;
    } else if (a.v > u || b.v > u) {
        seg->ptn = d->lptn;
        seg->col = d->lcol;
    } else {
        seg->ptn = d->ptn;
        seg->col = d->col;
    }
    int fa = a.f, fb = b.f;
    if (fa == 0 || fa == 2) {
        seg->pc = 0;
        fa = fb = 0;
    }
    int x, y;
    frame_xy(g, a, &x, &y);
    pt[0].x = (short)x;
    pt[0].y = (short)y;
    pt[0].flg = (short)fa;
    frame_xy(g, b, &x, &y);
    pt[1].x = (short)x;
    pt[1].y = (short)y;
    pt[1].flg = (short)fb;
}

/* A segment that draws nothing: no points shown, the middle zone's
   pattern, the background colour, both points at 0, 0. */
void line3_placeholder(const Ktgrline3 *d, Ktline *seg)
{
    Ktptgr *pt = (Ktptgr *)seg->pt;
    seg->pc = 0;
    seg->ptn = d->ptn;
    seg->col = kBack;
    for (int i = 0; i < 2; i++) {
        pt[i].x = 0;
        pt[i].y = 0;
        pt[i].flg = 0;
    }
}

/* A new segment record: a two-point graph line that draws nothing. */
Ktline *line3_new(const Ktgrline3 *d)
{
    Ktline *seg = record<Ktline>(KOLINE);
    seg->mode = 2;
    seg->func = GXcopy;
    seg->pmode = 0;
    seg->pt = (Ktptdt *)make<Ktptgr>(2);
    line3_placeholder(d, seg);
    return seg;
}

/* The number of segments of kinds 13 and 20: 6 per value after the
   first, none for fewer than two values. */
long long line3_count(const Ktgrline3 *d)
{
    return d->n > 1 ? 6LL * (d->n - 1) : 0;
}

/* ------------------------------------------------------------------ */
/* Kind 26                                                             */
/* ------------------------------------------------------------------ */

/*
 * line4_set --
 *      Everything of kind 26's graph object but its points: the
 *      rectangle of the band, the line style, and the three colour bands
 *      (upper, middle, lower zone, heights in proportion to the value
 *      range, truncated; what they leave is drawn black) in cl.
 */
void line4_set(const Ktgrline3 *d, Ktgline *gl, Ktcldt *cl)
{
    long long mx = d->max > d->min ? d->max : d->min;
    long long mn = d->min;
    long long f = d->high < mn ? mn : d->high > mx ? mx : d->high;
    long long gg = d->low < mn ? mn : d->low > mx ? mx : d->low;
    if (f < gg)
        f = gg = trunc_int((long double)(mx - mn) * 0.5L + mn);
    long long r = mn < mx ? mx - mn : 1;
    long long h = d->h;
    cl[0].col = d->hcol;
    cl[0].w = clamp_int((mx - f) * h / r);
    cl[1].col = d->col;
    cl[1].w = clamp_int((f - gg) * h / r);
    cl[2].col = d->lcol;
    cl[2].w = clamp_int((gg - mn) * h / r);
    cl[3].col = NULL;
    cl[3].w = 0;

    gl->hed.type = 53;
    gl->hed.flag = 1;
    gl->lmode = 2;
    gl->x = d->x;
    gl->y = clamp_int((long long)d->y - d->h + 1);
    gl->w = d->w;
    gl->h = d->h;
    gl->amode = 0;
    gl->func = GXcopy;
    gl->ptn = d->ptn & 0xFFFF;
    gl->lw = d->ptn / 65536;
    gl->pmode = 2;
    gl->cldt = cl;
    gl->fc = d->col;
    gl->bc = kBack;
}

/*
 * line4_points --
 *      Kind 26's points into out (room for 3 per value): none for an
 *      empty value range, a band one pixel wide or high, or no values.
 *      Points outside the band stay as they are (the graph object clips
 *      them); where the line crosses an edge the crossing is put in, so
 *      that the visible part runs right up to the edge.
 */
int line4_points(const Ktgrline3 *d, Ktptgr *out)
{
    const int n = values(d);
    long long mx = d->max > d->min ? d->max : d->min;
    long long range = mx - d->min;
    if (range <= 0 || d->w == 1 || d->h == 1 || n < 1)
        return 0;
    const long long top = (long long)d->y - d->h + 1, bottom = d->y;
    const long long right = (long long)d->x + d->w - 1;
    const long double h1 = (long double)d->h - 1;
    const short step = (short)d->step;
    int k = 0;
    auto add = [&](long long c, long long r, int f) {
        out[k].x = (short)clamp_int(c);
        out[k].y = (short)clamp_int(r);
        out[k].flg = (short)f;
        k++;
    };
    auto side_of = [&](long long r) { return r < top ? kAbove : r > bottom ? kBelow : kInside; };
    auto edge = [&](int s) { return s == kAbove ? top : bottom; };
    int side = kInside;
    long long pc = 0, pr = 0;
    int pf = 0;
    for (int i = 0; i < n; i++) {
        long long c = (long long)d->x + (long long)i * step;
        if (c > right)
            break;
        int v = d->data[2 * i], pen = d->data[2 * i + 1];
        if (i > 0 && pen == 0) {
            add(pc, pr, pf);
            continue;
        }
        long long r = trunc_int((long double)top + h1 * ((long double)mx - v) / (long double)range);
        int now = side_of(r);
        int f = pen;
        int cu;
        if (i == 0) {
            if (now != kInside)
                f = 0;
        } else if (side == kInside && now != kInside) {
            if (crossing(pc, pr, c, r, edge(now), &cu))
                add(cu, edge(now), pf);
            else
                add(c, r, pf);
        } else if (side != kInside && now != side) {
            if (crossing(pc, pr, c, r, edge(side), &cu))
                add(cu, edge(side), pf);
            else
                add(c, r, pf);
            if (now != kInside) {
                if (crossing(pc, pr, c, r, edge(now), &cu))
                    add(cu, edge(now), pf);
                else
                    add(c, r, pf);
            }
        }
        add(c, r, f);
        side = now;
        pc = c;
        pr = r;
        pf = f;
    }
    return k;
}

}  // namespace chart
