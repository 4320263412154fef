/*
 * grcalc_encyu.cpp - the geometry of the cylinders: one cylinder
 * measured from 0 (kind 8) or from a zero line (kind 22), stacked
 * cylinders of non-negative parts (kind 9) and of parts on both sides of
 * a zero line (kind 23), standing or lying; and the four records of a
 * cylinder.  Entry and display both compute through here.
 */
#include "chart.h"

namespace chart {

Ktarc *new_ellipse()
{
    Ktarc *a = record<Ktarc>(KOARC);
    a->mode = 2;
    a->type = 1;
    a->as = 0;
    a->ae = 0;
    a->c1 = kBack;
    a->c2 = kBlack;
    return a;
}

Ktrect *new_body(char *c23)
{
    Ktrect *r = record<Ktrect>(KORECT);
    r->mode = 0;
    r->wh = 1;
    r->c1 = kBack;
    r->c2 = c23;
    r->c3 = c23;
    return r;
}

Ktline *new_outline()
{
    Ktline *l = record<Ktline>(KOLINE);
    l->mode = 0;
    l->func = GXcopy;
    l->pmode = 0;
    l->ptn = 0;
    l->col = kBlack;
    l->pc = 0;
    l->pt = make<Ktptdt>(5);
    return l;
}

namespace {

void put_ellipse(Ktarc *a, const long long (&box)[4], bool shown, char *col)
{
    a->x = clamp16(box[0]);
    a->y = clamp16(box[1]);
    a->w = clamp16(box[2]);
    a->h = clamp16(box[3]);
    a->ae = shown ? 360 : 0;
    a->c1 = col;
}

}  // namespace

/*
 * put_cylinder --
 *      A cylinder's shape into its records: the ellipses' boxes, extents
 *      and fill colour, the body's box and colour, the outline's points
 *      and count.
 */
void put_cylinder(Ktobj **slot, const CylShape &g, char *col)
{
    put_ellipse((Ktarc *)slot[0], g.base, g.bshow, col);
    Ktrect *b = (Ktrect *)slot[1];
    b->x = clamp16(g.X);
    b->y = clamp16(g.Y);
    b->w = clamp16(g.W);
    b->h = clamp16(g.H);
    b->c1 = col;
    Ktline *l = (Ktline *)slot[2];
    for (int i = 0; i < 5; i++)
        set_pt(&l->pt[i], g.ol[2 * i], g.ol[2 * i + 1]);
    l->pc = g.on;
    put_ellipse((Ktarc *)slot[3], g.far, g.fshow, col);
}

namespace {

void box(long long (&b)[4], long long x, long long y, long long w, long long h)
{
    b[0] = x;
    b[1] = y;
    b[2] = w;
    b[3] = h;
}

/* The outline around a standing body (the base end open) and around a
   lying one; count 4, 5 (closed) without ellipses, 0 when not drawn. */
void outline_up(CylShape *g, int depth, bool shown)
{
    long long X = g->X, Y = g->Y, W = g->W, H = g->H;
    long long v[10] = {X, Y + H - 1, X, Y, X + W - 1, Y, X + W - 1, Y + H - 1, X, Y + H - 1};
    memcpy(g->ol, v, sizeof v);
    g->on = !shown ? 0 : depth <= 0 ? 5 : 4;
}

void outline_side(CylShape *g, long long H, int depth, bool shown)
{
    long long X = g->X, Y = g->Y, W = g->W;
    long long v[10] = {X, Y, X + W - 1, Y, X + W - 1, Y + H - 1, X, Y + H - 1, X, Y};
    memcpy(g->ol, v, sizeof v);
    g->on = !shown ? 0 : depth <= 0 ? 5 : 4;
}

long long tr(long double v) { return trunc_int(v); }

/* Quantities of every cylinder kind. */
struct Cyl {
    long long e2;   /* half the ellipses' small axis */
    long long dd;   /* the ellipses' extent across the cylinder */
    long long s;    /* max - min */
    long long p;    /* offset of the position */
};

Cyl quantities(const CylIn &c)
{
    Cyl q;
    q.e2 = c.depth / 2;
    q.dd = c.bw > 1 ? c.bw - 1LL : c.bw;
    q.s = (long long)c.max - c.min;
    q.p = ((long long)c.bw + c.gap) * ((long long)c.pos - 1);
    return q;
}

/* Kind 8: from 0 over the span; nothing shows for a span of 0 or below. */
void cylinder8(const CylIn &c, long long val, CylShape *g)
{
    Cyl q = quantities(c);
    bool hidden = q.s <= 0;
    if (c.sub == 0) {
        long long X = c.x + q.p, R = (long long)c.x + c.w - 1;
        box(g->base, X, c.y - 2 * q.e2, q.dd, c.depth);
        g->bshow = !hidden && X + q.dd <= R;
        if (!g->bshow || val < 0 || X + c.bw > R) {
            hidden = true;
        } else {
            long long yb = c.y - q.e2, h2 = c.h - 2LL;
            g->H = val > q.s ? h2 : tr((long double)val / q.s * h2);
            g->Y = yb - g->H;
            g->X = X;
            g->W = c.bw;
        }
        outline_up(g, c.depth, !hidden);
        box(g->far, g->X, g->Y - q.e2, q.dd, c.depth);
    } else {
        long long Y = c.y + q.p, L = (long long)c.y + c.h;
        box(g->base, c.x, Y, c.depth, q.dd);
        g->bshow = !hidden && Y + q.dd <= L;
        if (!g->bshow || Y + c.bw > L) {
            hidden = true;
        } else {
            g->X = c.x + q.e2;
            g->Y = Y;
            g->H = c.bw;
            unsigned long long u = (unsigned)val;
            g->W = val == 0 ? 0 : u > (unsigned long long)q.s ? c.w
                                                               : tr((long double)u / q.s * c.w);
        }
        outline_side(g, g->H, c.depth, !hidden);
        box(g->far, g->X + g->W - q.e2, g->Y, c.depth, q.dd);
    }
    g->fshow = !hidden;
}

/* Kind 22: from the zero line, clipped to min..max; max = min hides it. */
void cylinder22(const CylIn &c, long long val, CylShape *g)
{
    Cyl q = quantities(c);
    const long long max = c.max, min = c.min;
    const long double fs = (long double)q.s;
    bool flat = q.s == 0;
    if (c.sub == 0) {
        long long X = c.x + q.p, R = (long long)c.x + c.w - 1;
        long long B = c.y;
        if (!flat && min < 0)
            B = max <= 0 ? (long long)c.y - c.h + 1 : c.y + tr((long double)(c.h - 1LL) / fs * min);
        long long E = min < 0 && val < 0 ? c.y - q.e2 + 1 : (long long)c.y - c.h - q.e2 + 2;
        long long Bb = B - q.e2 + 1;
        bool hidden = X + c.bw > R || flat;
        bool empty = false;
        long long Y = 0, H = 0;
        if (!hidden) {
            if (val >= max) {
                empty = max <= 0;
                Y = empty ? Bb : E;
                H = empty ? 0 : Bb - E;
            } else if (val <= min) {
                empty = max > 0 && min >= 0;
                Y = Bb;
                H = empty ? 0 : E - Bb;
            } else if (min >= 0) {
                H = tr((long double)(val - min) / fs * (Bb - E));
                Y = Bb - H;
            } else if (max <= 0) {
                H = tr((long double)(max - val) / fs * (E - Bb));
                Y = Bb;
            } else if (val < 0) {
                H = tr((long double)-val / (long double)-min * (E - Bb));
                Y = Bb;
            } else {
                H = tr((long double)val / (long double)max * (Bb - E));
                Y = Bb - H;
                empty = val == 0;
            }
        }
        g->X = X;
        g->Y = Y;
        g->W = c.bw;
        g->H = H;
        box(g->base, X, Y + H - q.e2, q.dd, c.depth);
        g->bshow = !hidden && !empty;
        outline_up(g, c.depth, !hidden && !empty);
        box(g->far, X, Y - q.e2, q.dd, c.depth);
        g->fshow = !hidden;
    } else {
        long long Y = c.y + q.p, L = (long long)c.y + c.h - 1;
        long long B = c.x;
        if (!flat && min < 0)
            B = max <= 0 ? (long long)c.x + c.w - 1 : c.x - tr((long double)(c.w - 1LL) / fs * min);
        long long E = min < 0 && val < 0 ? (long long)c.x : (long long)c.x + c.w - 2;
        bool hidden = Y + c.bw > L || flat;
        long long K = B, W = 0;
        if (!hidden) {
            if (val > max) {
                W = max <= 0 ? 0 : E - B + 1;
            } else if (val <= min) {
                if (!(max > 0 && min >= 0)) {
                    K = E;
                    W = B - E;
                }
            } else if (min >= 0) {
                W = tr((long double)(val - min) / fs * (E - B) + 1);
            } else if (max <= 0) {
                W = tr((long double)(max - val) / fs * (B - E));
                K = B - W;
            } else if (val < 0) {
                W = tr((long double)-val / (long double)-min * (B - E));
                K = B - W;
            } else if (val > 0) {
                W = tr((long double)val / (long double)max * (E - B) + 1);
            }
        }
        g->X = K + q.e2;
        g->Y = Y;
        g->W = W;
        g->H = c.bw;
        box(g->base, g->X - q.e2, Y, c.depth, q.dd);
        g->bshow = !hidden;
        outline_side(g, c.bw, c.depth, !hidden);
        box(g->far, g->X + W - q.e2, Y, c.depth, q.dd);
        g->fshow = !hidden;
    }
}

}  // namespace

/*
 * cylinder --
 *      One cylinder of kind 8 (zero false) or 22 with value val into o,
 *      standing (sub 0) or lying (any other sub).  A cylinder that does
 *      not fit its position in the area is hidden, not clipped.
 */
void cylinder(const CylIn &c, int val, bool zero, CylShape *o)
{
    memset(o, 0, sizeof *o);
    if (zero)
        cylinder22(c, val, o);
    else
        cylinder8(c, val, o);
}

namespace {

/* Kind 9: the parts from the base, each part's far end set from the
   running sum; nothing shows for a span of 0 or below.  Bodies that do
   not fit leave only the base ellipses that do. */
void stack9(const CylIn &c, int cnt, const Ktgrdt *data, CylShape *o)
{
    Cyl q = quantities(c);
    bool hidden = q.s <= 0;
    long long sum = 0;
    if (c.sub == 0) {
        long long X = c.x + q.p, R = (long long)c.x + c.w - 1;
        long long yb = c.y - q.e2, T = (long long)c.y - c.h + 2 - q.e2;
        long long cur = yb;
        for (int i = 0; i < cnt; i++) {
            CylShape *g = &o[i];
            long long v = data[i].val;
            sum += v;
            box(g->base, X, cur - q.e2, q.dd, c.depth);
            g->bshow = q.s > 0 && X + q.dd <= R;
            if (X + q.dd > R || X + c.bw > R)
                hidden = true;
            g->X = X;
            g->W = c.bw;
            if (hidden) {
                g->Y = cur;
                g->W = 0;
            } else if (v == 0) {
                g->Y = cur;
            } else if (sum >= q.s) {
                g->Y = T;
                g->H = cur - T;
            } else {
                g->Y = tr((long double)yb - (long double)sum / q.s * (yb - T));
                g->H = cur - g->Y + 1;
            }
            cur = g->Y;
            outline_up(g, c.depth, !hidden && v != 0);
            box(g->far, X, g->Y - q.e2, q.dd, c.depth);
            g->fshow = !hidden && v != 0;
        }
    } else {
        long long Y = c.y + q.p, L = (long long)c.y + c.h;
        long long xf = (long long)c.x + c.w + q.e2;
        long long cur = c.x + q.e2, total = 0;
        for (int i = 0; i < cnt; i++) {
            CylShape *g = &o[i];
            long long v = data[i].val;
            sum += v;
            box(g->base, cur - q.e2, Y, c.depth, q.dd);
            g->bshow = q.s > 0 && Y + q.dd <= L;
            if (Y + q.dd > L || Y + c.bw > L)
                hidden = true;
            g->X = cur;
            g->Y = Y;
            if (!hidden) {
                g->H = c.bw;
                if (v == 0)
                    g->W = 0;
                else if (sum >= q.s)
                    g->W = xf - cur;
                else
                    g->W = tr((long double)sum / q.s * c.w - total);
                total += g->W;
                cur = g->X + g->W;
            }
            outline_side(g, c.bw, c.depth, !hidden && v != 0);
            box(g->far, cur - q.e2, Y, c.depth, q.dd);
            g->fshow = !hidden && v != 0;
        }
    }
}

/* The length of the overlap of lo..hi with min..max (0 without one). */
long long overlap(long long lo, long long hi, long long min, long long max)
{
    long long a = lo > min ? lo : min, b = hi < max ? hi : max;
    return b > a ? b - a : 0;
}

/* Kind 23: the parts cut at min and max, the negative ones from the
   deepest up to the zero line, then the positive ones outwards. */
void stack23(const CylIn &c, int cnt, const Ktgrdt *data, CylShape *o, int *src)
{
    Cyl q = quantities(c);
    const long long max = c.max, min = c.min;
    /* the clipped values in drawing order: the negative parts (counted
       from the end of the list), then the positive ones */
    long long *clip = make<long long>(cnt);
    int *order = make<int>(cnt);
    int neg = 0;
    for (int i = 0; i < cnt; i++)
        neg += data[i].val < 0;
    long long P = 0, N = 0, Pc = 0, Nc = 0;
    int ip = neg, in = neg - 1;
    for (int i = 0; i < cnt; i++) {
        long long v = data[i].val;
        if (v >= 0) {
            clip[ip] = overlap(P, P + v, min, max);
            order[ip++] = i;
            Pc += clip[ip - 1];
            P += v;
        } else {
            clip[in] = -overlap(N + v, N, min, max);
            order[in--] = i;
            Nc += clip[in + 1];
            N += v;
        }
    }
    bool flat = q.s == 0;
    const long double f = flat ? 0 : (long double)((c.sub == 0 ? c.h : c.w) - 1LL) / q.s;
    bool both = !flat && max >= 0 && min <= 0;
    bool hang = !flat && max < 0;
    bool tate = c.sub == 0;
    long long T = (long long)c.y - c.h + 2 - q.e2;
    long long xE = (long long)c.x + c.w - 1 + q.e2;
    long long Z, cur, X = 0, Y = 0;
    bool hidden;
    if (tate) {
        long long yB = c.y;
        Z = T;
        if (both) {
            Z = c.y + tr(min * f) - q.e2 + 1;
            yB = c.y + tr((min - Nc) * f);
        } else if (hang) {
            yB = c.y + tr((min - max - Nc) * f);
        }
        cur = yB - q.e2 + 1;
        X = c.x + q.p;
        hidden = X + q.dd > (long long)c.x + c.w - 1;
    } else {
        long long xL = c.x;
        Z = xE;
        if (both) {
            Z = c.x - tr(min * f) + q.e2;
            xL = c.x - tr((min - Nc) * f);
        } else if (hang) {
            xL = c.x - tr((min - max - Nc) * f);
        }
        cur = xL + q.e2;
        Y = c.y + q.p;
        hidden = Y + q.dd > (long long)c.y + c.h - 1;
    }
    long long far = tate ? T : xE;
    bool reaches = min > 0 ? Pc >= max - min : Pc >= max;
    long long Pr = 0, Nr = 0;
    for (int j = 0; j < cnt; j++) {
        CylShape *g = &o[j];
        long long v = clip[j];
        src[j] = order[j];
        if (v >= 0)
            Pr += v;
        else
            Nr += v;
        if (tate)
            box(g->base, X, cur - q.e2, q.dd, c.depth);
        else
            box(g->base, cur - q.e2, Y, c.depth, q.dd);
        g->bshow = !hidden;
        long long M = 0;
        if (!hidden && v != 0) {
            long long Lg;
            if (v > 0 && Pr == Pc && Pc != 0 && reaches)
                Lg = far - cur;
            else if (v < 0 && Nr == Nc && Nc != 0)
                Lg = max >= 0 ? Z - cur : far - cur;
            else
                Lg = tr((long double)v / q.s * (tate ? c.h : c.w));
            M = Lg < 0 ? -Lg : Lg;
        }
        if (tate) {
            g->X = X;
            g->W = hidden ? 0 : c.bw;
            g->Y = cur - M;
            g->H = M > 0 ? M + 1 : 0;
            cur = g->Y;
            outline_up(g, c.depth, !hidden && v != 0);
            box(g->far, X, g->Y - q.e2, q.dd, c.depth);
        } else {
            g->X = cur;
            g->Y = Y;
            g->W = M > 0 ? M + 1 : 0;
            g->H = hidden ? 0 : c.bw;
            cur += M;
            outline_side(g, c.bw, c.depth, !hidden && v != 0);
            box(g->far, cur - q.e2, Y, c.depth, q.dd);
        }
        g->fshow = !hidden && v != 0;
    }
    free(clip);
    free(order);
}

}  // namespace

/*
 * cylinder_stack --
 *      The parts of a stacked cylinder of kind 9 (zero false) or 23 into
 *      o[0 .. cnt - 1] in drawing order, standing (sub 0) or lying, and
 *      into src the index in data of the part each shows.  Kind 23
 *      allocates and releases its scratch lists.
 */
void cylinder_stack(const CylIn &c, int cnt, const Ktgrdt *data, bool zero, CylShape *o,
                    int *src)
{
    memset(o, 0, sizeof *o * (size_t)(cnt > 0 ? cnt : 0));
    if (cnt <= 0)
        return;
    if (zero) {
        stack23(c, cnt, data, o, src);
    } else {
        for (int i = 0; i < cnt; i++)
            src[i] = i;
        stack9(c, cnt, data, o);
    }
}

}  // namespace chart

namespace chart {

namespace {

void plain_part(Ktobj **slot)
{
    slot[0] = &new_ellipse()->hed;
    slot[1] = &new_body(kBack)->hed;
    slot[2] = &new_outline()->hed;
    slot[3] = &new_ellipse()->hed;
}

void framed_part(Ktobj **slot)
{
    plain_part(slot);
    ((Ktrect *)slot[1])->c2 = ((Ktrect *)slot[1])->c3 = kBlack;
}

/* Enters (entry) or draws the four records of a cylinder in slot order. */
void hand_over(Ktgrcnt *cnt, Ktobj **slot, bool entry)
{
    for (int k = 0; k < 4; k++) {
        if (entry)
            TKentry(cnt->core, 0, slot[k]);
        else
            TKdisplay(cnt->core, 0, slot[k]);
    }
}

}  // namespace

/*
 * encyu_single --
 *      Kinds 8 (measured from 0) and 22 (from a zero line): at entry the
 *      four records of a registered, not yet built cylinder are made,
 *      computed and entered; on display those of a built one are
 *      recomputed and drawn.
 */
void encyu_single(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate, bool entry)
{
    ChartQ *st = state(desc);
    if (!st || st->kind != kind || st->built != !entry)
        return;
    Ktgrencyu1 *d = (Ktgrencyu1 *)desc;
    Ktobj **res = desc->obj;
    if (entry) {
        plain_part(res);
        res[4] = NULL;
        st->built = 1;
    } else if (!res[0]) {
        return;
    }
    CylIn c = cyl_in(d);
    c.sub = tate ? 0 : 1;
    CylShape g;
    cylinder(c, d->val, kind == 22, &g);
    put_cylinder(res, g, d->col);
    hand_over(cnt, res, entry);
}

/*
 * encyu_stack --
 *      Kinds 9 (non-negative parts from the base) and 23 (parts on both
 *      sides of a zero line, cut at min and max): four records per part
 *      in drawing order.  Entry makes, computes and enters them (none for
 *      no parts); display recomputes and draws them, making the records
 *      of parts added since, and leaves the records of parts since
 *      removed empty.
 */
void encyu_stack(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate, bool entry)
{
    ChartQ *st = state(desc);
    if (!st || st->kind != kind || st->built != !entry)
        return;
    Ktgrencyu2 *d = (Ktgrencyu2 *)desc;
    if (entry)
        st->built = 1;
    else if (!desc->obj[0])
        return;
    int n = d->cnt > 0 && d->data ? d->cnt : 0;
    if (n == 0)
        return;
    PartMaker maker = kind == 23 ? framed_part : plain_part;
    Ktobj **res = grow_parts(cnt, desc, 4, n, maker, !entry);
    CylIn c = cyl_in(d);
    c.sub = tate ? 0 : 1;
    CylShape *g = make<CylShape>(n);
    int *src = make<int>(n);
    cylinder_stack(c, n, d->data, kind == 23, g, src);
    for (int j = 0; j < n; j++) {
        put_cylinder(res + 4 * j, g[j], d->data[src[j]].col);
        hand_over(cnt, res + 4 * j, entry);
    }
    CylShape none;
    memset(&none, 0, sizeof none);
    for (int j = n; j < st->nobj; j++)
        put_cylinder(res + 4 * j, none, kBack);
    free(g);
    free(src);
}

}  // namespace chart
