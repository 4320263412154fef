/*
 * ent_ind.cpp - entry of the indicator (kind 18): the pointer, a
 * triangle the chart builds in a group or the application's own group,
 * placed on the scale and entered.
 */
#include "chart.h"

using namespace chart;

namespace {

/* The corners of the triangles of shapes 1 to 8, relative to the tip. */
const short kCorners[4][6] = {
    {-8, -16, 8, -16, 0, 0},    /* 1, 2: tip down */
    {-8, 16, 8, 16, 0, 0},      /* 3, 4: tip up */
    {0, 0, -16, -8, -16, 8},    /* 5, 6: tip right */
    {0, 0, 16, -8, 16, 8},      /* 7, 8: tip left */
};

/*
 * pointer --
 *      A group holding the triangle of shape: outlined (odd shapes) or
 *      filled and outlined (even), black, its points relative to the
 *      group's position.  A shape outside 1 to 8 gets a triangle without
 *      points, which draws nothing.
 */
Ktcomb *pointer(int shape)
{
    Ktcomb *g = record<Ktcomb>(KOCOMB);
    g->obj = make<Ktobj *>(6);
    Ktpoly *t = record<Ktpoly>(KOPOLY);
    t->func = GXcopy;
    t->x = 0;
    t->y = 0;
    t->pt = make<Ktptdt>(4);
    t->c1 = kBlack;
    t->c2 = kBlack;
    if (shape >= 1 && shape <= 8) {
        const short *c = kCorners[(shape - 1) / 2];
        t->mode = shape % 2 ? 1 : 2;
        for (int i = 0; i < 3; i++)
            set_pt(&t->pt[i], c[2 * i], c[2 * i + 1]);
        t->pc = 3;
    }
    g->obj[0] = &t->hed;
    g->obj[1] = NULL;
    return g;
}

}  // namespace

Ktobj **TKenq_indicator(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 18, 3); }

/*
 * TKgrentry_indicator --
 *      Registers an indicator, builds its pointer (shape 1 to 8) or takes
 *      the application's group (shape 0), places it at the value limited
 *      to the scale and enters it; a scale whose two values are equal
 *      leaves the pointer at 0, 0, not entered.  Slot 2 tells who owns
 *      the pointer: 0xFF00 the chart, 0xFF the application.  Returns the
 *      limited value, also kept in last.  A shape of 0 without a group
 *      builds nothing.
 */
int TKgrentry_indicator(Ktgrcnt *cnt, Ktgrhed *desc)
{
    Ktobj **res = TKenq_indicator(cnt, desc);
    Ktgrindicator *d = (Ktgrindicator *)desc;
    long long c = indicator_limit(d, d->val);
    Ktcomb *p = d->shape == 0 ? d->mark : pointer(d->shape);
    if (!p)
        return (int)c;
    state(desc)->built = 1;
    if (d->max == d->min) {
        p->x = 0;
        p->y = 0;
    } else {
        indicator_place(d, c, p);
        TKentry(cnt->core, 0, p);
    }
    res[0] = &p->hed;
    res[1] = NULL;
    res[2] = (Ktobj *)(long)(d->shape == 0 ? 0xFF : 0xFF00);
    d->last = (int)c;
    return (int)c;
}
