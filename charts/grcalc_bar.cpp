/*
 * grcalc_bar.cpp - the geometry of the single bars (kinds 6 and 16
 * measured from 0, kinds 12, 112 and 24 from a zero line): the front
 * rectangle and the two depth faces, the records the bar and stack kinds
 * are made of, and the growth of a stacked kind's records.  Entry and
 * display both compute through here.
 */
#include "chart.h"

#include <math.h>
#include <limits.h>

namespace chart {

int clamp16(long long v)
{
    return (int)(v < SHRT_MIN ? SHRT_MIN : v > SHRT_MAX ? SHRT_MAX : v);
}

void set_pt(Ktptdt *p, long long x, long long y)
{
    p->x = (short)clamp16(x);
    p->y = (short)clamp16(y);
}

void set_quad(Ktptdt *pt, const long long (&q)[8])
{
    for (int i = 0; i < 4; i++)
        set_pt(&pt[i], q[2 * i], q[2 * i + 1]);
}

/*
 * face_offsets --
 *      The face offsets of the bar and stack kinds: angle in degrees
 *      times 3.14/180, one sincos call, depth times the cosine and the
 *      sine truncated toward zero.  An offset that is not finite counts
 *      as 0.
 */
void face_offsets(int depth, double angle, long long *dx, long long *dy)
{
    double s = 0, c = 0;
    sincos(angle * (3.14 / 180), &s, &c);
    long double x = (long double)depth * c, y = (long double)depth * s;
    *dx = __builtin_isfinite(x) ? trunc_int(x) : 0;
    *dy = __builtin_isfinite(y) ? trunc_int(y) : 0;
}

/* ------------------------------------------------------------------ */
/* Records                                                             */
/* ------------------------------------------------------------------ */

Ktrect *new_front()
{
    Ktrect *r = record<Ktrect>(KORECT);
    r->c1 = kBack;
    r->c2 = kBack;
    r->c3 = kBack;
    return r;
}

Ktpoly *new_face()
{
    Ktpoly *f = record<Ktpoly>(KOPOLY);
    f->mode = 2;
    f->func = GXcopy;
    f->x = 0;
    f->y = 0;
    f->pc = 0;
    f->pt = make<Ktptdt>(4);
    f->c1 = kBack;
    f->c2 = kBlack;
    return f;
}

namespace {

template <class R> void styled(R *r)
{
    r->mode = 3;
    r->func = GXcopy;
    r->fw = 0;
    r->dash = 0;
    r->fmode = 0;
    r->ff = kBlack;
    r->fb = kBlack;
    r->bit = NULL;
    r->bw = 0;
    r->bh = 0;
    r->pmode = 0;
    set_black(r);
}

}  // namespace

Ktnrect *new_nfront()
{
    Ktnrect *r = record<Ktnrect>(KONRECT);
    styled(r);
    return r;
}

Ktnpoly *new_nface()
{
    Ktnpoly *f = record<Ktnpoly>(KONPOLY);
    styled(f);
    f->x = 0;
    f->y = 0;
    f->pc = 0;
    f->pt = make<Ktptdt>(4);
    return f;
}

/*
 * grow_parts --
 *      Makes the records of the parts from the number made so far up to
 *      parts (none when parts is not larger), in a result array grown to
 *      hold them, entering them into the context's panel when enter is
 *      true, and ends the array after the last part made.
 */
Ktobj **grow_parts(Ktgrcnt *cnt, Ktgrhed *desc, int per, long long parts, PartMaker make,
                   bool enter)
{
    ChartQ *st = state(desc);
    if (parts > st->nobj) {
        Ktobj **res = grow_slots(desc, per * parts + 1);
        for (long long i = st->nobj; i < parts; i++) {
            make(res + per * i);
            for (int k = 0; enter && k < per; k++)
                TKentry(cnt->core, 0, res[per * i + k]);
        }
        st->nobj = (int)parts;
    }
    desc->obj[per * (long long)st->nobj] = NULL;
    return desc->obj;
}

/* ------------------------------------------------------------------ */
/* Shapes into records                                                 */
/* ------------------------------------------------------------------ */

void put_front(Ktrect *r, const BarShape &g)
{
    r->x = clamp16(g.X);
    r->y = clamp16(g.Y);
    r->w = clamp16(g.W);
    r->h = clamp16(g.H);
}

void put_front(Ktnrect *r, const BarShape &g)
{
    r->x = clamp16(g.X);
    r->y = clamp16(g.Y);
    r->w = clamp16(g.W);
    r->h = clamp16(g.H);
}

namespace {

template <class F> void put_face(F *f, const long long (&q)[8], bool shown)
{
    set_quad(f->pt, q);
    f->pc = shown ? 4 : 0;
}

}  // namespace

void put_faces(Ktpoly *a, Ktpoly *b, const BarShape &g)
{
    put_face(a, g.f1, g.s1);
    put_face(b, g.f2, g.s2);
}

void put_faces(Ktnpoly *a, Ktnpoly *b, const BarShape &g)
{
    put_face(a, g.f1, g.s1);
    put_face(b, g.f2, g.s2);
}

/* ------------------------------------------------------------------ */
/* Bar shapes                                                          */
/* ------------------------------------------------------------------ */

namespace {

/* The face on top of a standing front whose top row is t, and the face
   along its right column from row Y, H rows. */
void top_face(long long (&q)[8], long long X, long long W, long long t, long long dx,
              long long dy)
{
    long long v[8] = {X, t, X + dx, t - dy, X + W - 1 + dx, t - dy, X + W - 1, t};
    memcpy(q, v, sizeof v);
}

void side_face(long long (&q)[8], long long X, long long W, long long Y, long long H,
               long long dx, long long dy)
{
    long long r = X + W - 1;
    long long v[8] = {r, Y, r + dx, Y - dy, r + dx, Y - dy + H - 1, r, Y + H - 1};
    memcpy(q, v, sizeof v);
}

/* The face at column r of a lying front from row Y, H rows high, and the
   face under it from column X, W columns. */
void end_face(long long (&q)[8], long long r, long long Y, long long H, long long dx,
              long long dy)
{
    long long v[8] = {r, Y, r + dy, Y + dx, r + dy, Y + dx + H - 1, r, Y + H - 1};
    memcpy(q, v, sizeof v);
}

void under_face(long long (&q)[8], long long X, long long W, long long Y, long long H,
                long long dx, long long dy)
{
    long long b = Y + H - 1;
    long long v[8] = {X, b, X + W - 1, b, X + W - 1 + dy, b + dx, X + dy, b + dx};
    memcpy(q, v, sizeof v);
}

/* trunc(num / den * len), the quotient taken first in extended precision;
   *ok false (and 0) when den is 0. */
long long scaled(long long num, long long den, long long len, bool *ok)
{
    if (den == 0) {
        *ok = false;
        return 0;
    }
    *ok = true;
    return trunc_int((long double)num / (long double)den * (long double)len);
}

}  // namespace

/*
 * bar_flat --
 *      One bar of kind 6 (styled false) or 16, standing (tate) or lying,
 *      at slot offset (bw + gap) *
 *      (pos - 1).  Kind 6 shows a value of 0 or below as an empty bar and
 *      one above the span as a full one; kind 16 divides whenever the
 *      span exceeds the value, and its empty bar is the value 0.  A
 *      quotient by a span of 0 (kind 16 with max = min and a negative
 *      value) gives an empty bar without faces.
 */
void bar_flat(const BarIn &b, bool tate, bool styled, bool entry, BarShape *o)
{
    BarShape g;
    memset(&g, 0, sizeof g);
    long long s = (long long)b.max - b.min;
    long long p = ((long long)b.bw + b.gap) * ((long long)b.pos - 1);
    long long dx, dy;
    face_offsets(b.depth, b.angle, &dx, &dy);
    bool faces = b.sub != 0 && b.sub != 3;
    bool ok = true;
    if (tate) {
        g.X = b.x + p;
        g.W = b.bw;
        if (g.X + g.W > (long long)b.x + b.w - 1) {
            if (!styled || entry)
                g.X = g.W = 0;
            *o = g;
            return;
        }
        long long h1 = (long long)b.h - 1;
        if (!styled)
            g.H = b.val <= 0 ? 0 : b.val > s ? h1 : scaled(b.val, s, h1, &ok);
        else
            g.H = s > b.val ? scaled(b.val, s, h1, &ok) : h1;
        g.Y = b.y - g.H;
        long long t = styled && b.val == 0 ? g.Y - 1 : g.Y;
        top_face(g.f1, g.X, g.W, t, dx, dy);
        side_face(g.f2, g.X, g.W, g.Y, g.H, dx, dy);
    } else {
        g.Y = b.y + p;
        g.H = b.bw;
        g.X = (long long)b.x + 1;
        if (g.Y + g.H > (long long)b.y + b.h) {
            g.X = g.Y = g.H = 0;
            *o = g;
            return;
        }
        long long w1 = (long long)b.w - 1;
        if (!styled)
            g.W = b.val <= 0 ? 0 : b.val > s ? w1 : scaled(b.val, s, w1, &ok);
        else
            g.W = s > b.val ? scaled(b.val, s, w1, &ok) : w1;
        bool empty = styled ? b.val == 0 : b.val <= 0;
        end_face(g.f1, empty ? g.X : g.X + g.W - 1, g.Y, g.H, dx, dy);
        under_face(g.f2, g.X, g.W, g.Y, g.H, dx, dy);
    }
    g.s1 = faces && ok;
    g.s2 = faces && ok && (styled ? b.val != 0 : b.val > 0);
    *o = g;
}

/*
 * bar_zero --
 *      One bar of kinds 12, 112 and 24, standing (tate) or lying: from the zero row (column) B
 *      towards the far edge E for a value above 0 or towards the near edge
 *      for one below, clipped to min..max; every length from a ratio gets
 *      1 added before it is truncated, so a rising bar covers the zero row
 *      too.  max = min hides the bar.
 */
void bar_zero(const BarIn &b, bool tate, BarShape *o)
{
    BarShape g;
    memset(&g, 0, sizeof g);
    const long long max = b.max, min = b.min, val = b.val;
    const long long s = max - min;
    const long double fs = (long double)s;
    long long p = ((long long)b.bw + b.gap) * ((long long)b.pos - 1);
    long long dx, dy;
    face_offsets(b.depth, b.angle, &dx, &dy);
    bool faces = b.sub != 0 && b.sub != 3;
    bool flat = s == 0;
    /* a bar with a body: what its side (under) face needs */
    bool body = min >= 0 ? val > min : max > 0 ? val != 0 : val < max;
    auto len = [](long double v) { return (long long)trunc_int(v); };

    if (tate) {
        long long t = (long long)b.y - b.h + 1;
        long long B = b.y, E = t;
        if (!flat) {
            if (min >= 0)
                B = b.y;
            else if (max <= 0)
                B = t;
            else
                B = b.y + len((long double)(b.h - 1LL) / fs * min);
            if (min < 0)
                E = val < 0 ? (long long)b.y : t;
        }
        g.X = b.x + p;
        g.W = b.bw;
        if (g.X + g.W > (long long)b.x + b.w || flat) {
            *o = g;
            return;
        }
        if (val >= max) {
            g.Y = max <= 0 ? B : E;
            g.H = max <= 0 ? 0 : B - E + 1;
        } else if (val <= min) {
            g.Y = B;
            g.H = max > 0 && min >= 0 ? 0 : E - B + 1;
        } else if (min >= 0) {
            g.H = len((long double)(val - min) / fs * (B - E) + 1);
            g.Y = B - g.H + 1;
        } else if (max <= 0) {
            g.H = len((long double)(max - val) / fs * (E - B) + 1);
            g.Y = B;
        } else if (val < 0) {
            g.H = len((long double)-val / (long double)-min * (E - B) + 1);
            g.Y = B;
        } else if (val == 0) {
            g.Y = B;
            g.H = 0;
        } else {
            g.H = len((long double)val / (long double)max * (B - E) + 1);
            g.Y = B - g.H + 1;
        }
        top_face(g.f1, g.X, g.W, g.Y, dx, dy);
        side_face(g.f2, g.X, g.W, g.Y, g.H, dx, dy);
    } else {
        long long B = b.x, E = (long long)b.x + b.w - 1;
        if (!flat) {
            if (min >= 0)
                B = b.x;
            else if (max <= 0)
                B = (long long)b.x + b.w - 1;
            else
                B = b.x - len((long double)(b.w - 1LL) / fs * min);
            if (min < 0)
                E = val < 0 ? (long long)b.x : (long long)b.x + b.w - 1;
        }
        g.X = B;
        g.Y = b.y + p;
        g.H = b.bw;
        if (g.Y + g.H > (long long)b.y + b.h - 1 || flat) {
            *o = g;
            return;
        }
        if (val > max) {
            g.W = max <= 0 ? 0 : E - B + 1;
        } else if (val <= min) {
            if (!(max > 0 && min >= 0)) {
                g.X = E;
                g.W = B - E + 1;
            }
        } else if (min >= 0) {
            g.W = len((long double)(val - min) / fs * (E - B) + 1);
        } else if (max <= 0) {
            g.W = len((long double)(max - val) / fs * (B - E) + 1);
            g.X = B - g.W + 1;
        } else if (val < 0) {
            g.W = len((long double)-val / (long double)-min * (B - E) + 1);
            g.X = B - g.W + 1;
        } else if (val > 0) {
            g.W = len((long double)val / (long double)max * (E - B) + 1);
        }
        bool at_zero = min >= 0 ? val <= min : max > 0 && val == 0;
        end_face(g.f1, at_zero ? B : g.X + g.W - 1, g.Y, g.H, dx, dy);
        under_face(g.f2, g.X, g.W, g.Y, g.H, dx, dy);
    }
    g.s1 = faces;
    g.s2 = faces && body;
    *o = g;
}

}  // namespace chart

namespace chart {

/* ------------------------------------------------------------------ */
/* The bar kinds' records                                              */
/* ------------------------------------------------------------------ */

/*
 * bar6_set --
 *      Kind 6: the shape and colours of the current descriptor into the
 *      front (res[0]) and faces (res[1], res[2]).  At entry (entry true)
 *      also the members a display keeps: the front's mode, frame and
 *      outline colours, the faces' modes and outline colours.
 */
void bar6_set(Ktgrbar *d, bool tate, bool entry, Ktobj **res)
{
    Ktrect *fr = (Ktrect *)res[0];
    Ktpoly *f1 = (Ktpoly *)res[1], *f2 = (Ktpoly *)res[2];
    BarShape g;
    bar_flat(bar_in(d), tate, false, entry, &g);
    put_front(fr, g);
    put_faces(f1, f2, g);
    fr->c1 = d->col;
    int sub = d->sub;
    if (entry) {
        fr->mode = 0;
        fr->wh = tate ? 0 : 1;
        fr->c2 = fr->c3 = kBack;
        f1->mode = f2->mode = 2;
        f1->c1 = f2->c1 = kBack;
        f1->c2 = tate ? kBack : kBlack;
        f2->c2 = kBlack;
        if (sub == 2 || sub == 5) {
            fr->mode = 2;
            fr->wh = 1;
            fr->c2 = kBlack;
            f1->c2 = kBlack;
        } else if (sub == 1) {
            f1->mode = 0;
        } else if (sub == 4) {
            f1->c2 = kBlack;
        }
    } else if (!tate) {
        fr->mode = sub == 5 ? 2 : 0;
        if (sub == 5)
            fr->c2 = kBlack;
    }
    if (sub == 1 || sub == 4)
        f1->c1 = f2->c1 = kBlack;
    else if (sub == 2 || sub == 5)
        f1->c1 = f2->c1 = d->col;
}

/*
 * bar12_set --
 *      Kinds 12 and 112: the shape into the front and faces, the front
 *      in the bar's colour, the faces black (sub-kinds 1 and 4) or in
 *      the bar's colour (2 and 5).  At entry also the front's style:
 *      framed in black, except kind 112 outside sub-kinds 2 and 5.
 */
void bar12_set(Ktgrbar *d, bool tate, bool entry, Ktobj **res)
{
    Ktrect *fr = (Ktrect *)res[0];
    Ktpoly *f1 = (Ktpoly *)res[1], *f2 = (Ktpoly *)res[2];
    BarShape g;
    bar_zero(bar_in(d), tate, &g);
    put_front(fr, g);
    put_faces(f1, f2, g);
    fr->c1 = d->col;
    int sub = d->sub;
    if (entry) {
        bool framed = d->hed.kind != 112 || sub == 2 || sub == 5;
        fr->mode = framed ? 2 : 0;
        fr->wh = framed ? 1 : 0;
        fr->c2 = framed ? kBlack : kBack;
        fr->c3 = kBack;
    }
    char *fc = sub == 1 || sub == 4 ? kBlack : sub == 2 || sub == 5 ? d->col : kBack;
    f1->c1 = f2->c1 = fc;
}

/*
 * bar16_set --
 *      Kinds 16 (zero false) and 24: the shape and fill into the styled
 *      front and faces; the faces carry the front's fill in sub-kinds 2
 *      and 5, solid black otherwise.
 */
void bar16_set(Ktgrbar2 *d, bool tate, bool zero, bool entry, Ktobj **res)
{
    Ktnrect *fr = (Ktnrect *)res[0];
    Ktnpoly *f1 = (Ktnpoly *)res[1], *f2 = (Ktnpoly *)res[2];
    BarShape g;
    if (zero)
        bar_zero(bar_in(d), tate, &g);
    else
        bar_flat(bar_in(d), tate, true, entry, &g);
    put_front(fr, g);
    put_faces(f1, f2, g);
    set_fill(fr, d->ptn, d->pf, d->pb);
    if (d->sub == 2 || d->sub == 5) {
        set_fill(f1, d->ptn, d->pf, d->pb);
        set_fill(f2, d->ptn, d->pf, d->pb);
    } else {
        set_black(f1);
        set_black(f2);
    }
}

}  // namespace chart
