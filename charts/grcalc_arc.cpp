/*
 * grcalc_arc.cpp - the pies (kinds 5 and 15): each value's share of the
 * circle in whole degrees, the degrees lost to truncation given to the
 * largest slice, the slices laid clockwise from 12 o'clock, and pulled
 * slices moved 10 pixels out along their middle.  Entry and display both
 * compute through here.
 */
#include "chart.h"

#include <math.h>
#include <stdint.h>

namespace chart {

namespace {

/* The box of a slice whose middle lies m degrees clockwise from 12
   o'clock, moved 10 pixels out from x, y. */
void pull_out(int m, long long x, long long y, Slice *s)
{
    int d = m;
    while (d > 90)
        d -= 90;
    int quarter = (m - d) / 90;
    if (d == 90) {
        static const int dx[4] = {10, 0, -10, 0}, dy[4] = {0, 10, 0, -10};
        s->x = x + dx[quarter & 3];
        s->y = y + dy[quarter & 3];
        return;
    }
    double sn = 0, cs = 0;
    sincos(d * (3.14 / 180), &sn, &cs);
    long double a = 10 * (long double)sn, b = 10 * (long double)cs;
    switch (quarter) {
    case 0: s->x = trunc_int(x + a); s->y = trunc_int(y - b); break;
    case 1: s->x = trunc_int(x + b); s->y = trunc_int(y + a); break;
    case 2: s->x = trunc_int(x - a); s->y = trunc_int(y + b); break;
    default: s->x = trunc_int(x - b); s->y = trunc_int(y - a); break;
    }
}

}  // namespace

/*
 * pie_slices --
 *      The slices of cnt values: a value of 0 gives an empty slice (0,
 *      0); values whose sum is 0 or does not fit a 32-bit signed total
 *      give only empty slices.  Each other slice is its share of 360
 *      degrees, truncated; what the shares leave of 360 goes to the first
 *      of the largest ones.  The first slice ends at 12 o'clock, the
 *      others follow clockwise.  A pulled slice's box is moved 10 pixels
 *      outward along its middle.
 */
void pie_slices(int cnt, const unsigned *vals, const bool *pulls, int x, int y, Slice *o)
{
    /* a sum past INT32_MAX would wrap the total (to 0 or below, or to a
       small positive one that some values exceed): no share of it is a
       part of the circle */
    uint64_t whole = 0;
    for (int i = 0; i < cnt; i++)
        whole += vals[i];
    int32_t total = whole <= (uint64_t)INT32_MAX ? (int32_t)whole : 0;
    int sum = 0, best = 0, most = 0;
    for (int i = 0; i < cnt; i++) {
        o[i].as = o[i].ae = 0;
        o[i].x = x;
        o[i].y = y;
        if (vals[i] == 0 || total <= 0)
            continue;
        o[i].ae = trunc_int((long double)vals[i] / total * 360);
        sum += o[i].ae;
        if (o[i].ae > most) {
            most = o[i].ae;
            best = i;
        }
    }
    if (total > 0 && sum < 360 && cnt > 0 && vals[best] != 0)
        o[best].ae += 360 - sum;
    bool first = true;
    int as = 0, before = 0;
    for (int i = 0; i < cnt; i++) {
        if (vals[i] == 0 || total <= 0)
            continue;
        as = first ? 90 - o[i].ae : as - o[i].ae;
        first = false;
        o[i].as = as;
        if (pulls && pulls[i])
            pull_out(o[i].ae / 2 + before, x, y, &o[i]);
        before += o[i].ae;
    }
}

namespace {

bool styled_kind(int kind) { return kind == 15; }

/* Item i's value, pull and style, whichever record the kind and
   sub-kind use. */
struct Item {
    unsigned val;
    bool pull;
    char *col;
    int ptn;
    char *pf, *pb;
};

Item item(const Ktgrarc1 *d, int kind, bool pulls, int i)
{
    Item it = {0, false, NULL, 0, NULL, NULL};
    if (!styled_kind(kind)) {
        if (pulls) {
            const Ktgrdt2 *p = (const Ktgrdt2 *)d->data + i;
            it = Item{(unsigned)p->val, p->pull == 1, p->col, 0, NULL, NULL};
        } else {
            const Ktgrdt *p = (const Ktgrdt *)d->data + i;
            it = Item{(unsigned)p->val, false, p->col, 0, NULL, NULL};
        }
    } else if (pulls) {
        const Ktgrndt2 *p = (const Ktgrndt2 *)d->data + i;
        it = Item{(unsigned)p->val, p->pull == 1, NULL, p->ptn, p->pf, p->pb};
    } else {
        const Ktgrndt *p = (const Ktgrndt *)d->data + i;
        it = Item{(unsigned)p->val, false, NULL, p->ptn, p->pf, p->pb};
    }
    return it;
}

void arc_part(Ktobj **slot)
{
    Ktarc *a = record<Ktarc>(KOARC);
    a->mode = 2;
    a->type = 1;
    a->c1 = kBack;
    a->c2 = kBlack;
    slot[0] = &a->hed;
}

void narc_part(Ktobj **slot)
{
    Ktnarc *a = record<Ktnarc>(KONARC);
    a->mode = 3;
    a->func = GXcopy;
    a->fw = 0;
    a->dash = 0;
    a->fmode = 0;
    a->ff = kBlack;
    a->fb = kBlack;
    a->bit = NULL;
    a->bw = a->bh = 0;
    a->pmode = 0;
    set_black(a);
    a->amode = 1;
    slot[0] = &a->hed;
}

template <class A> void put_slice(A *a, const Ktgrarc1 *d, const Slice &s)
{
    a->x = clamp16(s.x);
    a->y = clamp16(s.y);
    a->w = clamp16(d->w);
    a->h = clamp16(d->h);
    a->as = s.as;
    a->ae = s.ae;
}

}  // namespace

/*
 * pie_run --
 *      Kinds 5 and 15, slices in place (pulls false) or pulled out.
 *      Entry makes, computes and enters a slice per item of a registered
 *      pie not built before (none for no items); display recomputes and
 *      draws the slices of a pie built in the same sub-kind, making the
 *      slices of items added since and leaving those of items removed
 *      empty.
 */
int pie_run(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool pulls, bool entry)
{
    ChartQ *st = state(desc);
    if (!st || st->kind != kind || st->built != !entry)
        return 0;
    Ktgrarc1 *d = (Ktgrarc1 *)desc;
    if (entry) {
        st->built = 1;
        st->sub = pulls;
        desc->obj[0] = NULL;
    } else if (!desc->obj[0] || st->sub != (int)pulls) {
        return 0;
    }
    int n = d->cnt > 0 && d->data ? d->cnt : 0;
    if (n == 0)
        return 0;
    Ktobj **res = grow_parts(cnt, desc, 1, n, styled_kind(kind) ? narc_part : arc_part, !entry);
    unsigned *vals = make<unsigned>(n);
    bool *pull = make<bool>(n);
    Slice *s = make<Slice>(n);
    for (int i = 0; i < n; i++) {
        Item it = item(d, kind, pulls, i);
        vals[i] = it.val;
        pull[i] = it.pull;
    }
    pie_slices(n, vals, pull, d->x, d->y, s);
    for (int i = 0; i < n; i++) {
        Item it = item(d, kind, pulls, i);
        if (styled_kind(kind)) {
            Ktnarc *a = (Ktnarc *)res[i];
            put_slice(a, d, s[i]);
            set_fill(a, it.ptn, it.pf, it.pb);
        } else {
            Ktarc *a = (Ktarc *)res[i];
            put_slice(a, d, s[i]);
            a->c1 = it.col;
        }
        if (entry)
            TKentry(cnt->core, 0, res[i]);
        else
            TKdisplay(cnt->core, 0, res[i]);
    }
    for (int i = n; i < st->nobj; i++) {
        if (styled_kind(kind))
            ((Ktnarc *)res[i])->ae = 0;
        else
            ((Ktarc *)res[i])->ae = 0;
    }
    free(vals);
    free(pull);
    free(s);
    return n;
}

}  // namespace chart
