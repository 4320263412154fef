/*
 * grcalc_line2.cpp - the geometry of the marker line charts (kind 11,
 * values up the rows, and kind 19, the same on its side): filling in
 * missing values, positions by x mode, clipping, the pen pass and which
 * markers show.
 *
 * Both kinds are computed in one frame: u runs along the category axis
 * (columns for kind 11, rows for kind 19) and v along the value axis,
 * oriented so that larger values have smaller v (rows for kind 11, the
 * negated column for kind 19).  The band is vtop (max) to vbot (min).
 */
#include "chart.h"

namespace chart {

namespace {

enum Side { kInside = 0, kAbove = 1, kBelow = -1 };

}  // namespace

/*
 * line2_frame --
 *      The frame of a kind 11 (side false) or kind 19 descriptor.
 */
Frame line2_frame(const Ktgrline2 *d, bool side)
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

/*
 * line2_points --
 *      The points of a kind 11 or 19 series in frame g into out (room for
 *      3 per value), x mode xmode (1, 2 or 3), after the pen pass: every
 *      point flagged 2 follows one flagged 1.  Returns how many: none for
 *      an empty value range, a band one pixel wide or high, or no values.
 */
int line2_points(const Ktgrline2 *d, const Frame &g, int xmode, Mpt *out)
{
    int n = d->data && d->n > 0 ? d->n : 0;
    const float fmax = (float)d->max;
    const float frange = (float)((long long)d->max - d->min);
    if (!(frange > 0) || d->w == 1 || d->h == 1 || n < 1)
        return 0;
    const int stride = xmode == 1 ? 2 : 3;

    /* missing values filled in from the ones before them */
    int *fv = make<int>(n);
    int *fp = make<int>(n);
    long long *fpos = make<long long>(n);
    long long carry = 0;
    for (int i = 0; i < n; i++) {
        const int *t = d->data + (long long)i * stride;
        bool missing = t[1] == 0 && i > 0;
        if (xmode == 3) {
            if (t[1] != 0) {
                fv[i] = t[0];
                fp[i] = t[1];
                fpos[i] = carry + t[2];
                carry = 0;
            } else if (i > 0) {
                fv[i] = fv[i - 1];
                fp[i] = fp[i - 1];
                fpos[i] = 0;
                carry += t[2];
            } else {
                fv[i] = t[0];
                fp[i] = t[1];
                fpos[i] = t[2];
            }
        } else if (missing) {
            fv[i] = fv[i - 1];
            fp[i] = fp[i - 1];
            fpos[i] = xmode == 2 ? fpos[i - 1] : 0;
        } else {
            fv[i] = t[0];
            fp[i] = t[1];
            fpos[i] = xmode == 2 ? t[2] : 0;
        }
    }

    /* the value's position across the band */
    const long double span = g.side ? (long double)d->w - 1 : (long double)d->h - 1;
    auto depth = [&](int v) -> long long {
        long double q = span * ((long double)fmax - v) / frange;
        if (!g.side)
            return trunc_int((long double)g.vtop + q + 0.5L);
        return -(long long)trunc_int((long double)-g.vtop - q + 0.5L);
    };

    int k = 0;
    auto add = [&](long long u, long long v, int f) {
        out[k].u = clamp_int(u);
        out[k].v = clamp_int(v);
        out[k].f = f;
        k++;
    };
    int side = kInside;
    long long pu = 0, pv = 0, last_present = g.u0;
    bool have_present = false;
    int ppen = 0;
    for (int i = 0; i < n; i++) {
        long long u;
        if (xmode == 1) {
            int own = d->data[(long long)i * stride + 1];
            if (own != 0) {
                u = g.u0 + (long long)i * d->step;
                last_present = u;
                have_present = true;
            } else {
                u = have_present ? last_present : g.u0;
            }
        } else if (xmode == 2 || i == 0) {
            u = g.u0 + fpos[i];
        } else {
            u = pu + fpos[i];
        }
        if (u > g.ulast)
            break;
        long long v = depth(fv[i]);
        int pen = fp[i];
        int now = fv[i] > d->max ? kAbove : fv[i] < d->min ? kBelow : kInside;
        auto edge = [&](int s) { return s == kAbove ? g.vtop : g.vbot; };
        int cu;
        if (i == 0) {
            add(u, v, now == kInside ? pen : 0);
        } else if (now == kInside) {
            if (side != kInside) {
                if (crossing(pu, pv, u, v, edge(side), &cu))
                    add(cu, edge(side), ppen);
                else
                    add(u, v, ppen);
            }
            add(u, v, pen);
        } else if (side == now) {
            add(u, v, 0);
        } else if (side == kInside) {
            if (crossing(pu, pv, u, v, edge(now), &cu))
                add(cu, edge(now), 2);
            else
                add(u, v, 2);
            add(u, v, 0);
        } else {
            if (crossing(pu, pv, u, v, edge(side), &cu))
                add(cu, edge(side), ppen == 1 && pen != 0 ? 1 : 0);
            else
                add(u, v, pen);
            if (crossing(pu, pv, u, v, edge(now), &cu))
                add(cu, edge(now), 2);
            else
                add(u, v, 2);
            add(u, v, 0);
        }
        side = now;
        pu = u;
        pv = v;
        ppen = pen;
    }
    free(fv);
    free(fp);
    free(fpos);

    /* pen pass, from the end back, so that each point sees its
       predecessor's flag as the walk left it */
    for (int i = k - 1; i >= 1; i--)
        if (out[i].f != 1 && out[i - 1].f != 1)
            out[i].f = 0;
    if (k > 0 && out[0].f != 1)
        out[0].f = 0;
    return k;
}

/*
 * marker_shown --
 *      Whether the marker of point i of the k points p shows: a hidden
 *      point has none; a drawn point when it (or, after a point that is
 *      not drawn, that point) lies within the band; an end point when it
 *      is the last one or the next point lies within the band.
 */
bool marker_shown(const Frame &g, const Mpt *p, int k, int i)
{
    auto inside = [&](const Mpt &q) { return q.v >= g.vtop && q.v <= g.vbot; };
    if (i >= k || p[i].f == 0)
        return false;
    if (p[i].f == 1)
        return inside(i > 0 && p[i - 1].f != 1 ? p[i - 1] : p[i]);
    if (p[i].f == 2)
        return i == k - 1 || inside(p[i + 1]);
    return false;
}

/* Panel coordinates of a point of frame g. */
void frame_xy(const Frame &g, const Mpt &p, int *x, int *y)
{
    if (!g.side) {
        *x = p.u;
        *y = p.v;
    } else {
        *x = -p.v;
        *y = p.u;
    }
}

}  // namespace chart

namespace chart {

/* A corner of a cross or square: coordinate c moved by d, kept in the
   16 bits of a point as the line's own points are.  A circle's box keeps
   its int corner, limited to the int range at its ends. */
namespace {
short corner(int c, int d) { return (short)((long long)c + d); }
}  // namespace

/*
 * set_arc, set_cross, set_square --
 *      The geometry, colours and shown state of a marker of size pixels
 *      centred on cx, cy (s = size / 2): a circle's box, a cross's two
 *      segments, a square's four corners.  A hidden marker keeps its
 *      place and draws nothing.
 */
void set_arc(Ktarc *a, int cx, int cy, int size, char *col, int kind, int shown)
{
    int s = size / 2;
    a->mode = kind == 1 ? 1 : 0;
    a->x = clamp_int((long long)cx - s);
    a->y = clamp_int((long long)cy - s);
    a->w = size;
    a->h = size;
    a->ae = shown ? 360 : 0;
    a->c1 = col;
    a->c2 = col;
}

void set_cross(Ktline *l, int cx, int cy, int size, char *col, int shown)
{
    int s = size / 2;
    Ktptdt *p = l->pt;
    p[0].x = corner(cx, -s);
    p[0].y = corner(cy, -s);
    p[1].x = corner(cx, s);
    p[1].y = corner(cy, s);
    p[2].x = corner(cx, s);
    p[2].y = corner(cy, -s);
    p[3].x = corner(cx, -s);
    p[3].y = corner(cy, s);
    l->col = col;
    l->pc = shown ? 2 : 0;
}

void set_square(Ktpoly *q, int cx, int cy, int size, char *col, int kind, int shown)
{
    int s = size / 2;
    Ktptdt *p = q->pt;
    q->mode = kind == 4 ? 1 : 0;
    p[0].x = corner(cx, -s);
    p[0].y = corner(cy, -s);
    p[1].x = corner(cx, -s);
    p[1].y = corner(cy, s);
    p[2].x = corner(cx, s);
    p[2].y = corner(cy, s);
    p[3].x = corner(cx, s);
    p[3].y = corner(cy, -s);
    q->pc = shown ? 4 : 0;
    q->c1 = col;
    q->c2 = col;
}

/* The marker word's kind (low 16 bits) and size (high 16 bits). */
int mark_kind(int mark) { return mark & 0xFFFF; }
int mark_size(int mark) { return (short)((unsigned)mark >> 16); }

/* The record type of a marker kind 1 to 5. */
int mark_type(int kind) { return kind <= 2 ? KOARC : kind == 3 ? KOLINE : KOPOLY; }

/* Copy k frame points into a line's graph points. */
void copy_points(const Frame &g, const Mpt *p, int k, Ktptgr *out)
{
    for (int i = 0; i < k; i++) {
        int x, y;
        frame_xy(g, p[i], &x, &y);
        out[i].x = (short)x;
        out[i].y = (short)y;
        out[i].flg = (short)p[i].f;
    }
}

}  // namespace chart
