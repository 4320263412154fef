/*
 * grcalc_tumi.cpp - the geometry of the stacked bars: unsigned parts laid
 * end to end from the base (kinds 7 and 17) and signed parts on both
 * sides of a zero line, cut at min and max (kinds 21, 121 and 25),
 * standing or lying; and the three records of every part.  Entry and
 * display both compute through here.
 */
#include "chart.h"

#include <stdint.h>

namespace chart {

namespace {

long long tr(long double v) { return trunc_int(v); }

void side_face(long long (&q)[8], long long X, long long W, long long Y, long long H,
               long long dx, long long dy)
{
    long long r = X + W - 1;
    long long v[8] = {r, Y, r + dx, Y - dy, r + dx, Y - dy + H - 1, r, Y + H - 1};
    memcpy(q, v, sizeof v);
}

void top_face(long long (&q)[8], long long X, long long W, long long t, long long dx,
              long long dy)
{
    long long v[8] = {X, t, X + dx, t - dy, X + W - 1 + dx, t - dy, X + W - 1, t};
    memcpy(q, v, sizeof v);
}

void under_face(long long (&q)[8], long long X, long long W, long long Y, long long H,
                long long dx, long long dy)
{
    long long b = Y + H - 1;
    long long v[8] = {X, b, X + W - 1, b, X + W - 1 + dy, b + dx, X + dy, b + dx};
    memcpy(q, v, sizeof v);
}

void end_face(long long (&q)[8], long long e, long long Y, long long H, long long dx,
              long long dy)
{
    long long v[8] = {e, Y, e + dy, Y + dx, e + dy, Y + dx + H - 1, e, Y + H - 1};
    memcpy(q, v, sizeof v);
}

}  // namespace

/*
 * stack_plain --
 *      Kinds 7 (styled false) and 17: the cnt parts of vals stacked from
 *      the base in order, standing (tate) or lying, into o.  The running
 *      sum S of the values (a 32-bit signed sum) decides the cut: while
 *      the span exceeds it a part is v / span of the area's length minus
 *      one, truncated (kind 17 with the span and the length in single
 *      precision); the part that reaches the span ends on the far edge
 *      and later parts get no length.  Neighbouring fronts and faces
 *      reach one row (column) into the part before, as the kind's frame
 *      asks.  A stack that does not fit its position is hidden.
 */
void stack_plain(const StackIn &s, bool tate, bool styled, const unsigned *vals, StackPart *o)
{
    const long long span = (long long)s.max - s.min;
    const long long p = ((long long)s.bw + s.gap) * ((long long)s.pos - 1);
    long long dx, dy;
    face_offsets(s.depth, s.angle, &dx, &dy);
    const bool faces = s.sub != 0 && s.sub != 3;
    const bool framed = !styled && (s.sub == 2 || s.sub == 5);
    const long long len = (tate ? s.h : s.w) - 1LL;
    const long double fspan = styled ? (long double)(float)span : (long double)span;
    const long double flen = styled ? (long double)(float)len : (long double)len;
    int32_t S = 0;
    long long P = 0;
    long long K = tate ? s.y : s.x + 1LL;
    bool hidden = false;
    for (int i = 0; i < s.cnt; i++) {
        StackPart *g = &o[i];
        memset(g, 0, sizeof *g);
        g->src = i;
        const unsigned v = vals[i];
        S = (int32_t)((uint32_t)S + v);
        const bool divides = span > S && span != 0;
        if (tate) {
            g->X = s.x + p;
            g->W = s.bw;
            if (hidden || g->X + g->W > (long long)s.x + s.w - 1) {
                g->Y = K;
                g->W = 0;
                hidden = true;
            } else if (v == 0) {
                g->Y = K;
            } else if (divides) {
                g->H = tr((long double)v / fspan * flen);
                K -= g->H;
                g->Y = K;
            } else {
                g->Y = (long long)s.y - s.h + 1;
                g->H = len - P;
                K = g->Y;
            }
            const long long H0 = g->H, P1 = P + H0;
            long long F;
            if (!styled) {
                if (framed && P1 > 0 && P > 0)
                    g->H = H0 + 1;
                F = P1 > 0 && P1 - g->H > 0 ? H0 + 1 : H0;
                g->s1 = faces && v != 0 && !hidden;
            } else {
                if (H0 > 1 && P > 0)
                    g->H = H0 + 1;
                else if (H0 <= 1)
                    g->H = 0;
                F = g->H;
                g->s1 = faces && g->H > 0 && !hidden;
            }
            side_face(g->f1, g->X, g->W, g->Y, F, dx, dy);
            top_face(g->f2, g->X, g->W, S != 0 ? g->Y : s.y - 1LL, dx, dy);
            P = P1;
        } else {
            g->Y = s.y + p;
            g->H = s.bw;
            g->X = K;
            if (hidden || g->Y + g->H > (long long)s.y + s.h - 1) {
                g->H = 0;
                hidden = true;
            } else if (v == 0) {
            } else if (divides) {
                g->W = tr((long double)v / fspan * flen);
            } else {
                g->W = len - P;
            }
            const long long X0 = g->X, W0 = g->W, P1 = P + W0;
            K = X0 + W0;
            long long fx = X0, fw = W0;
            if (!styled) {
                if (framed && P1 > 0 && P > 0) {
                    g->X = X0 - 1;
                    g->W = W0 + 1;
                }
                if (P1 > 0 && P1 - g->W > 0) {
                    fx = X0 - 1;
                    fw = W0 + 1;
                }
                g->s1 = faces && v != 0 && !hidden;
            } else {
                if (W0 > 0 && P > 0) {
                    g->X = X0 - 1;
                    g->W = W0 + 1;
                } else if (W0 <= 1) {
                    g->W = 0;
                }
                fx = g->X;
                fw = g->W;
                g->s1 = faces && v != 0 && g->W != 0 && !hidden;
            }
            under_face(g->f1, fx, fw, g->Y, g->H, dx, dy);
            end_face(g->f2, S != 0 ? fx + fw - 1 : s.x + 1LL, g->Y, g->H, dx, dy);
            P = P1;
        }
        g->s2 = i == s.cnt - 1 && faces && !hidden;
    }
}

namespace {

/* The length of the overlap of lo..hi with min..max (0 without one). */
long long overlap(long long lo, long long hi, long long min, long long max)
{
    long long a = lo > min ? lo : min, b = hi < max ? hi : max;
    return b > a ? b - a : 0;
}

}  // namespace

/*
 * stack_signed --
 *      Kinds 21, 121 and 25: the parts of vals, each cut to what of its
 *      stretch of the value axis lies inside min..max, into o in drawing
 *      order (the negative parts from the deepest to the one next to the
 *      zero line, then the non-negative ones outwards) with the index of
 *      each in src.  The last negative part ends exactly on the zero line
 *      and the last non-negative one on the far edge when the stack fills
 *      the window; neighbouring parts share their boundary row (column).
 *      max = min makes every part empty at the near edge.
 */
void stack_signed(const StackIn &s, bool tate, const int *vals, StackPart *o)
{
    const int cnt = s.cnt;
    const long long max = s.max, min = s.min, span = max - min;
    const long long p = ((long long)s.bw + s.gap) * ((long long)s.pos - 1);
    long long dx, dy;
    face_offsets(s.depth, s.angle, &dx, &dy);
    const bool faces = s.sub != 0 && s.sub != 3;
    const long long len = (tate ? s.h : s.w) - 1LL;
    const long double k = span != 0 ? (long double)len / span : 0;

    /* visible lengths in drawing order: the negative parts from the end
       of their run backwards, then the non-negative ones */
    long long *vis = make<long long>(cnt);
    int neg = 0;
    for (int i = 0; i < cnt; i++)
        neg += vals[i] < 0;
    long long Sp = 0, Sn = 0, P = 0, N = 0;
    int up = neg, down = neg - 1;
    for (int i = 0; i < cnt; i++) {
        long long v = vals[i];
        if (v >= 0) {
            vis[up] = overlap(Sp, Sp + v, min, max);
            P += vis[up];
            o[up++].src = i;
            Sp += v;
        } else {
            vis[down] = -overlap(Sn + v, Sn, min, max);
            N += vis[down];
            o[down--].src = i;
            Sn += v;
        }
    }

    const long long T = (long long)s.y - s.h + 1, R = (long long)s.x + s.w - 1;
    const long long B = (long long)s.y + s.h - 1;
    const long long far = tate ? T : R;
    long long Z = 0, K = tate ? s.y : s.x;
    if (span != 0 && min <= 0 && max >= 0) {
        Z = tate ? s.y + tr(min * k) : s.x - tr(min * k);
        K = tate ? s.y + tr((min - N) * k) : s.x - tr((min - N) * k);
    } else if (span != 0 && max < 0) {
        K = tate ? s.y + tr((min - max - N) * k) : s.x - tr((min - max - N) * k);
    }
    const bool fills = min <= 0 ? P >= max : P >= span;
    long long Ns = 0, Ps = 0;
    bool hidden = false;
    for (int j = 0; j < cnt; j++) {
        StackPart *g = &o[j];
        int src = g->src;
        memset(g, 0, sizeof *g);
        g->src = src;
        const long long v = vis[j];
        if (v < 0)
            Ns += v;
        else
            Ps += v;
        long long L = 0;
        bool body = false;
        if (tate) {
            g->X = s.x + p;
            g->W = s.bw;
            hidden = hidden || g->X + g->W > R;
        } else {
            g->X = K;
            g->Y = s.y + p;
            g->H = s.bw;
            hidden = hidden || g->Y + g->H > B;
        }
        if (!hidden && v != 0) {
            body = true;
            if (v > 0 && P != 0 && Ps == P && fills) {
                L = far - K;
                Ps = 0;
            } else if (v < 0 && N != 0 && Ns == N) {
                L = max >= 0 ? Z - K : far - K;
                Ns = 0;
            } else {
                L = tr((long double)v / span * len);
            }
        }
        const long long M = L < 0 ? -L : L;
        if (tate) {
            g->Y = K - M;
            g->H = body && M != 0 ? M + 1 : 0;
            K = g->Y;
            side_face(g->f1, g->X, g->W, g->Y, g->H, dx, dy);
            top_face(g->f2, g->X, g->W, g->Y, dx, dy);
            g->s1 = faces && g->H != 0 && !hidden;
        } else {
            g->W = body && M != 0 ? M + 1 : 0;
            K += M;
            under_face(g->f1, g->X, g->W, g->Y, g->H, dx, dy);
            end_face(g->f2, g->W ? g->X + g->W - 1 : g->X, g->Y, g->H, dx, dy);
            g->s1 = faces && g->W != 0 && !hidden;
        }
        g->s2 = j == cnt - 1 && faces && !hidden;
    }
    free(vis);
}

}  // namespace chart

namespace chart {

namespace {

void plain_part(Ktobj **slot)
{
    slot[0] = &new_front()->hed;
    slot[1] = &new_face()->hed;
    slot[2] = &new_face()->hed;
}

void styled_part(Ktobj **slot)
{
    slot[0] = &new_nfront()->hed;
    slot[1] = &new_nface()->hed;
    slot[2] = &new_nface()->hed;
}

template <class F> void put_face(F *f, const long long (&q)[8], bool shown)
{
    set_quad(f->pt, q);
    f->pc = shown ? 4 : 0;
}

/*
 * put_plain --
 *      A part of kind 7 or 21 (121) into its front and faces, in colour
 *      col: the front's box and colour, the faces' points and fill
 *      ("back" for a face not drawn, black in sub-kinds 1 and 4, col in 2
 *      and 5).  Kind 7 also sets the front's style on every display;
 *      kind 21 only when style is true (a new record), framed in black
 *      except kind 121 outside sub-kinds 2 and 5.
 */
void put_plain(Ktgrhed *desc, int kind, Ktobj **slot, const StackPart &g, char *col, bool style)
{
    Ktrect *fr = (Ktrect *)slot[0];
    Ktpoly *f1 = (Ktpoly *)slot[1], *f2 = (Ktpoly *)slot[2];
    int sub = ((Ktgrtumi *)desc)->sub;
    bool frame_sub = sub == 2 || sub == 5;
    fr->x = clamp16(g.X);
    fr->y = clamp16(g.Y);
    fr->w = clamp16(g.W);
    fr->h = clamp16(g.H);
    fr->c1 = col;
    if (kind == 7) {
        fr->mode = frame_sub ? 2 : 0;
        fr->wh = 1;
        if (frame_sub)
            fr->c2 = kBlack;
    } else if (style) {
        bool framed = desc->kind != 121 || frame_sub;
        fr->mode = framed ? 2 : 0;
        fr->wh = framed ? 1 : 0;
        fr->c2 = framed ? kBlack : kBack;
        fr->c3 = kBlack;
    }
    put_face(f1, g.f1, g.s1);
    put_face(f2, g.f2, g.s2);
    char *fc = sub == 1 || sub == 4 ? kBlack : col;
    f1->c1 = g.s1 ? fc : kBack;
    f2->c1 = g.s2 ? fc : kBack;
}

/* A part of kind 17 or 25 into its styled front and faces with the fill
   of part n: the faces carry it in sub-kinds 2 and 5, solid black
   otherwise. */
void put_styled(Ktgrhed *desc, Ktobj **slot, const StackPart &g, const Ktgrndt &n)
{
    Ktnrect *fr = (Ktnrect *)slot[0];
    Ktnpoly *f1 = (Ktnpoly *)slot[1], *f2 = (Ktnpoly *)slot[2];
    int sub = ((Ktgrtumi2 *)desc)->sub;
    fr->x = clamp16(g.X);
    fr->y = clamp16(g.Y);
    fr->w = clamp16(g.W);
    fr->h = clamp16(g.H);
    set_fill(fr, n.ptn, n.pf, n.pb);
    Ktnpoly *faces[2] = {f1, f2};
    for (Ktnpoly *f : faces) {
        f->x = f->y = 0;
        if (sub == 2 || sub == 5)
            set_fill(f, n.ptn, n.pf, n.pb);
        else
            set_black(f);
    }
    put_face(f1, g.f1, g.s1);
    put_face(f2, g.f2, g.s2);
}

/* Enters (entry) or draws one part's records: faces first for kind 21,
   the front first otherwise. */
void hand_over(Ktgrcnt *cnt, int kind, Ktobj **slot, bool entry)
{
    static const int front_last[3] = {1, 2, 0}, front_first[3] = {0, 1, 2};
    const int *order = kind == 21 ? front_last : front_first;
    for (int k = 0; k < 3; k++) {
        if (entry)
            TKentry(cnt->core, 0, slot[order[k]]);
        else
            TKdisplay(cnt->core, 0, slot[order[k]]);
    }
}

}  // namespace

/*
 * tumi_run --
 *      Kinds 7, 17, 21 (also 121) and 25, standing (tate) or lying, three
 *      records per part.  Entry (entry true) makes, computes and enters
 *      the records of a registered chart not built before (none for no
 *      parts: slot 0 stays NULL); display recomputes and draws those of a
 *      built one, making the records of parts added since and leaving
 *      those of parts since removed empty.
 */
void tumi_run(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate, bool entry)
{
    ChartQ *st = state(desc);
    if (!st || st->kind != kind || st->built != !entry)
        return;
    const bool styled = kind == 17 || kind == 25;
    Ktgrtumi *d = (Ktgrtumi *)desc;
    Ktgrtumi2 *d2 = (Ktgrtumi2 *)desc;
    const void *data = styled ? (const void *)d2->data : (const void *)d->data;
    if (entry) {
        st->built = 1;
        desc->obj[0] = NULL;
    } else if (!desc->obj[0]) {
        return;
    }
    int n = d->cnt > 0 && data ? d->cnt : 0;
    if (n == 0)
        return;
    int made = st->nobj;
    Ktobj **res = grow_parts(cnt, desc, 3, n, styled ? styled_part : plain_part, !entry);
    StackIn s = stack_in(d);
    s.cnt = n;
    StackPart *g = make<StackPart>(n);
    if (kind == 7 || kind == 17) {
        unsigned *v = make<unsigned>(n);
        for (int i = 0; i < n; i++)
            v[i] = styled ? (unsigned)d2->data[i].val : (unsigned)d->data[i].val;
        stack_plain(s, tate, styled, v, g);
        free(v);
    } else {
        int *v = make<int>(n);
        for (int i = 0; i < n; i++)
            v[i] = styled ? d2->data[i].val : d->data[i].val;
        stack_signed(s, tate, v, g);
        free(v);
    }
    for (int j = 0; j < n; j++) {
        Ktobj **slot = res + 3 * j;
        if (styled)
            put_styled(desc, slot, g[j], d2->data[g[j].src]);
        else
            put_plain(desc, kind, slot, g[j], d->data[g[j].src].col, entry || j >= made);
        hand_over(cnt, kind, slot, entry);
    }
    StackPart none;
    memset(&none, 0, sizeof none);
    for (int j = n; j < st->nobj; j++) {
        Ktobj **slot = res + 3 * j;
        if (styled) {
            put_styled(desc, slot, none, d2->data[0]);
        } else {
            put_plain(desc, kind, slot, none, kBack, false);
        }
    }
    free(g);
}

}  // namespace chart
