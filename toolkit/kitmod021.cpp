/*
 * kitmod021.cpp - the bar graph BARG: a bar that grows upward or rightward
 * with its percentage value, drawn with XOR so that an update toggles only
 * the part of the bar that changed.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(kitmod021, "Version 3.0.13-071227  Update '07.12.27");

namespace {

char kBack[] = "back";

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

struct Bar {
    int x, y, w, h;
    bool horizontal;
    int full;       /* L: the full length */
    int n;          /* the bar length for the current value */
};

/* The bar's geometry and its length for val: L * val / 100 truncated
   toward zero and clamped to 0 .. L (a value that is not a number counts
   as 0). */
Bar bar_of(Ktcore *core, Ktbarg *barg)
{
    Bar b;
    b.x = b.y = b.w = b.h = 0;
    TKgeometry(core, &barg->hed, &b.x, &b.y, &b.w, &b.h);
    b.horizontal = barg->mode != 0;
    b.full = b.horizontal ? b.w : b.h;
    double v = (double)b.full * (double)barg->val / 100.0;
    if (!(v > 0))
        b.n = 0;
    else if (v >= b.full)
        b.n = b.full;
    else
        b.n = (int)v;
    if (b.n < 0)
        b.n = 0;
    return b;
}

/* Fill the part of length k from position p along the bar. */
void fill_part(Ktcore *core, const Bar &b, int p, int k)
{
    if (k <= 0)
        return;
    Display *dis = core->dis;
    if (b.horizontal)
        XFillRectangle(dis, target(core), core->gc, b.x + p, b.y, (unsigned)k,
                       b.h > 0 ? (unsigned)b.h : 0);
    else
        XFillRectangle(dis, target(core), core->gc, b.x, b.y + b.h - p - k,
                       b.w > 0 ? (unsigned)b.w : 0, (unsigned)k);
}

/* Toggle a part between bc and fc: XOR-fill it in bc, then in fc. */
void toggle(Ktcore *core, Ktbarg *barg, const Bar &b, int p, int k)
{
    if (k <= 0)
        return;
    TKcolorset(core, barg->bc, kBack);
    fill_part(core, b, p, k);
    TKcolorset(core, barg->fc, kBack);
    fill_part(core, b, p, k);
}

}  // namespace

/*
 * TKbarg --
 *      Draw or update (any mode but 1) or erase (mode 1) a bar graph.  A
 *      bar that is drawn changes only by the rows or columns between its
 *      old and new length; the length drawn is kept in old.
 */
void TKbarg(Ktcore *core, int mode, Ktbarg *barg)
{
    if (!core || !barg)
        return;
    Bar b = bar_of(core, barg);
    TKfunctionset(core, GXxor);
    TKpatternset(core, 0);
    if (mode == 1) {
        if (barg->flg == 1 && b.n > 0)
            toggle(core, barg, b, 0, b.n);
        barg->flg = 0;
        barg->old = 0;
        return;
    }
    if (barg->flg == 0) {
        if (b.n > 0)
            toggle(core, barg, b, 0, b.n);
        barg->flg = 1;
    } else if (b.n != barg->old) {
        int lo = b.n < barg->old ? b.n : barg->old;
        int hi = b.n < barg->old ? barg->old : b.n;
        if (lo < 0)
            lo = 0;
        toggle(core, barg, b, lo, hi - lo);
    }
    barg->old = b.n;
}

/*
 * TKbargexp --
 *      Before a full redraw: paint the bar for the current value in bc
 *      with the copy function and count the bar graph as not drawn.
 */
void TKbargexp(Ktcore *core, Ktbarg *barg)
{
    if (!core || !barg)
        return;
    Bar b = bar_of(core, barg);
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, barg->bc, kBack);
    fill_part(core, b, 0, b.n);
    barg->flg = 0;
}
