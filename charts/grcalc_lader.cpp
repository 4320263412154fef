/*
 * grcalc_lader.cpp - the radar chart (kind 4): axes at equal angles from
 * the centre of a square, a text label beyond each axis end, and the
 * closed line through the value points; the records of an axis and its
 * label, and the result array laid out for the current number of axes.
 * Entry and display both compute through here.
 */
#include "chart.h"

#include <math.h>

namespace chart {

namespace {

/* The square's geometry. */
struct Square {
    long long x, y, size, r, cx, cy;
};

Square square_of(const Ktgrlader *d)
{
    Square q;
    q.x = d->x;
    q.y = d->y;
    q.size = d->size;
    q.r = d->size / 2;
    q.cx = q.x + q.r;
    q.cy = q.y + q.r;
    return q;
}

/*
 * toward --
 *      The point at distance len from the centre in the direction a
 *      (degrees clockwise from 12 o'clock, 0 to 359), each coordinate
 *      truncated toward zero.  The angle is reduced to at most 90 degrees
 *      and turned into radians by 3.14/180.
 */
void toward(const Square &q, int a, long long len, long long *px, long long *py)
{
    int d = a;
    while (d > 90)
        d -= 90;
    double sn = 0, cs = 0;
    sincos(d * (3.14 / 180), &sn, &cs);
    long double l = (long double)len, s = l * sn, c = l * cs;
    long double cx = (long double)q.cx, cy = (long double)q.cy;
    long double x, y;
    if (a == 0) {
        x = cx; y = cy - l;
    } else if (a < 90) {
        x = cx + s; y = cy - c;
    } else if (a == 90) {
        x = cx + l; y = cy;
    } else if (a < 180) {
        x = cx + c; y = cy + s;
    } else if (a == 180) {
        x = cx; y = cy + l;
    } else if (a < 270) {
        x = cx - s; y = cy + c;
    } else if (a == 270) {
        x = cx - l; y = cy;
    } else {
        x = cx - c; y = cy - s;
    }
    *px = trunc_int(x);
    *py = trunc_int(y);
}

/* The end of the axis at angle a: on the square's edge at the four
   exact angles, r from the centre otherwise. */
void axis_end(const Square &q, int a, long long *x, long long *y)
{
    switch (a) {
    case 0: *x = q.cx; *y = q.y; break;
    case 90: *x = q.x + q.size; *y = q.cy; break;
    case 180: *x = q.cx; *y = q.y + q.size; break;
    case 270: *x = q.x; *y = q.cy; break;
    default: toward(q, a, q.r, x, y); break;
    }
}

/* The label's text, or NULL for none. */
char *label_of(const Ktgrlader *d, int i) { return d->lbl ? d->lbl[i] : NULL; }

/* A label's text, width and characters. */
void set_text(Ktidata *t, char *s)
{
    long long len = s ? (long long)strlen(s) : 0;
    t->data = (int *)s;
    t->c = clamp_int(len);
    t->w = s ? clamp16(7 * len + 2) : 0;
}

/* The label beside the axis end e (its stored point). */
void place_label(Ktidata *t, int a, const Ktptdt &e)
{
    long long w = t->w, x, y;
    if (a == 0) {
        x = e.x - w / 2; y = e.y - 16;
    } else if (a < 180) {
        x = e.x + 4; y = e.y - 7;
    } else if (a == 180) {
        x = e.x - w / 2; y = e.y + 16;
    } else {
        x = e.x - w - 4; y = e.y - 7;
    }
    t->x = clamp16(x);
    t->y = clamp16(y);
    t->posi = 1;
}

/*
 * value_length --
 *      The distance of value i's point from the centre: r scaled by the
 *      value's place between min and max, truncated.  A value below min is
 *      raised to min in the descriptor's array first.  Values on a scale
 *      whose two ends are equal all lie on the centre.
 */
long long value_length(Ktgrlader *d, const Square &q, int i)
{
    if (!d->data)
        return 0;
    if (d->data[i] < d->min)
        d->data[i] = d->min;
    long long span = (long long)d->max - d->min;
    if (span == 0)
        return 0;
    return trunc_int((long double)q.r * ((long long)d->data[i] - d->min) / (long double)span);
}

/* The axis line and label of one axis, with their fixed members. */
void axis_pair(Ktobj **slot)
{
    Ktline *l = record<Ktline>(KOLINE);
    l->mode = 1;
    l->func = GXcopy;
    l->pmode = 0;
    l->ptn = 0;
    l->col = kBlack;
    l->pc = 1;
    l->pt = make<Ktptdt>(2);
    Ktidata *t = record<Ktidata>(KOIDATA);
    t->mode = 0;
    t->h = 14;
    t->font = 0;
    t->fc = kBlack;
    t->bc = t->hc = t->sc = kBack;
    t->posi = 1;
    t->type = 8;
    t->prec = 0;
    slot[0] = &l->hed;
    slot[1] = &t->hed;
}

void hand_over(Ktgrcnt *cnt, Ktobj *o, bool entry)
{
    if (entry)
        TKentry(cnt->core, 0, o);
    else
        TKdisplay(cnt->core, 0, o);
}

/*
 * lay_out --
 *      Display after the number of axes changed: the result array holds
 *      the pairs of n axes, then the data line and NULL, with the pairs of
 *      axes beyond n kept after the NULL.  Pairs missing so far are made
 *      and entered; the data line's point array grows to n + 1 points.
 */
void lay_out(Ktgrcnt *cnt, Ktgrhed *desc, ChartQ *st, int n)
{
    int laid = st->axes, made = st->nobj;
    int total = made > n ? made : n;
    Ktobj **res = grow_slots(desc, 2LL * total + 2);
    Ktobj *line = res[2 * laid];
    Ktobj **pairs = make<Ktobj *>(2LL * total);
    for (int j = 0; j < made; j++) {
        int at = j < laid ? 2 * j : 2 * j + 2;
        pairs[2 * j] = res[at];
        pairs[2 * j + 1] = res[at + 1];
    }
    for (int j = made; j < total; j++) {
        axis_pair(pairs + 2 * j);
        TKentry(cnt->core, 0, pairs[2 * j]);
        TKentry(cnt->core, 0, pairs[2 * j + 1]);
    }
    for (int j = 0; j < total; j++) {
        int at = j < n ? 2 * j : 2 * j + 2;
        res[at] = pairs[2 * j];
        res[at + 1] = pairs[2 * j + 1];
    }
    res[2 * n] = line;
    res[2 * n + 1] = NULL;
    free(pairs);
    st->nobj = total;
    st->axes = n;
    Ktline *l = (Ktline *)line;
    if (n + 1 > st->npts) {
        free(l->pt);
        l->pt = make<Ktptdt>(n + 1LL);
        st->npts = n + 1;
    }
}

}  // namespace

/*
 * lader_run --
 *      Kind 4.  Entry makes the data line, and for each axis in order
 *      makes, places and enters its line and label, then enters the data
 *      line closed through the value points; display recomputes the same
 *      records from the current fields and draws them in that order.
 *      Axes added since entry get new records; the records of axes
 *      removed since are kept without points or text.
 */
void lader_run(Ktgrcnt *cnt, Ktgrhed *desc, bool entry)
{
    ChartQ *st = state(desc);
    if (!st || st->kind != 4 || st->built != !entry)
        return;
    Ktgrlader *d = (Ktgrlader *)desc;
    int n = d->cnt > 0 ? d->cnt : 0;
    Ktobj **res = desc->obj;
    Ktline *line;
    if (entry) {
        st->built = 1;
        line = record<Ktline>(KOLINE);
        line->mode = 0;
        line->func = GXcopy;
        line->pmode = 0;
        line->pt = make<Ktptdt>(n + 1LL);
        st->npts = n + 1;
        st->nobj = n;
        st->axes = n;
        for (int i = 0; i < n; i++)
            axis_pair(res + 2 * i);
    } else {
        if (!res[0])
            return;
        if (n != st->axes)
            lay_out(cnt, desc, st, n);
        res = desc->obj;
        line = (Ktline *)res[2 * n];
    }
    line->ptn = d->ptn;
    line->col = d->col;
    line->pc = n + 1;
    Square q = square_of(d);
    int step = n ? 360 / n : 0;
    for (int i = 0; i < n; i++) {
        int a = i * step;
        Ktline *axis = (Ktline *)res[2 * i];
        Ktidata *t = (Ktidata *)res[2 * i + 1];
        set_text(t, label_of(d, i));
        long long ex, ey;
        axis_end(q, a, &ex, &ey);
        axis->pc = 1;
        set_pt(&axis->pt[0], q.cx, q.cy);
        set_pt(&axis->pt[1], ex, ey);
        place_label(t, a, axis->pt[1]);
        hand_over(cnt, res[2 * i], entry);
        hand_over(cnt, res[2 * i + 1], entry);
        long long vx, vy;
        toward(q, a, value_length(d, q, i), &vx, &vy);
        set_pt(&line->pt[i], vx, vy);
    }
    if (n == 0)
        set_pt(&line->pt[0], q.cx, q.cy);
    else
        line->pt[n] = line->pt[0];
    for (int j = n; j < st->nobj; j++) {
        ((Ktline *)res[2 * j + 2])->pc = 0;
        set_text((Ktidata *)res[2 * j + 3], NULL);
    }
    if (entry) {
        res[2 * n] = &line->hed;
        res[2 * n + 1] = NULL;
    }
    hand_over(cnt, &line->hed, entry);
}

}  // namespace chart
