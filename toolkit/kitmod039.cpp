/*
 * kitmod039.cpp - the mark MARK: a small circle, triangle, square or
 * diamond, outlined or filled, around a centre point.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(kitmod039, "Version 3.0.13-071227  Update '07.12.27");

namespace {

char kBack[] = "back";

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

XPoint pt(int x, int y)
{
    XPoint p;
    p.x = (short)kit::xcoord(x);
    p.y = (short)kit::xcoord(y);
    return p;
}

}  // namespace

/*
 * TKdrawmark --
 *      One mark centred at (x, y) in a w by h box: type 0 ellipse, 1
 *      triangle pointing up, 2 pointing down, 3 rectangle, 4 diamond; mode
 *      0 outlined, 1 filled, in colour cl with the copy function.  Nothing
 *      for sizes of 0 or less, other types or other modes.
 */
void TKdrawmark(Ktcore *core, int type, int mode, int x, int y, int w, int h, char *cl)
{
    if (!core || w <= 0 || h <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, cl, kBack);
    if (mode != 0 && mode != 1)
        return;
    Display *dis = core->dis;
    Drawable d = target(core);
    GC gc = core->gc;
    int hw = w / 2, hh = h / 2;
    int left = x - hw, right = x + hw, top = y - hh, bottom = y + hh;
    int q = h / 4;
    int s = (int)(hw * 0.866 + 0.5);
    if (type == 0) {
        if (mode == 0)
            XDrawArc(dis, d, gc, left, top, (unsigned)w, (unsigned)h, 0, 360 * 64);
        else
            XFillArc(dis, d, gc, left, top, (unsigned)w, (unsigned)h, 0, 360 * 64);
        return;
    }
    XPoint p[5];
    int n;
    switch (type) {
    case 1:
        p[0] = pt(x, top); p[1] = pt(x + s, y + q); p[2] = pt(x - s, y + q); p[3] = pt(x, top);
        n = 4;
        break;
    case 2:
        p[0] = pt(x, bottom); p[1] = pt(x - s, y - q); p[2] = pt(x + s, y - q);
        p[3] = pt(x, bottom);
        n = 4;
        break;
    case 3:
        p[0] = pt(left, top); p[1] = pt(right, top); p[2] = pt(right, bottom);
        p[3] = pt(left, bottom); p[4] = pt(left, top);
        n = 5;
        break;
    case 4:
        p[0] = pt(x, top); p[1] = pt(right, y); p[2] = pt(x, bottom); p[3] = pt(left, y);
        p[4] = pt(x, top);
        n = 5;
        break;
    default:
        return;
    }
    if (mode == 0)
        XDrawLines(dis, d, gc, p, n, CoordModeOrigin);
    else
        XFillPolygon(dis, d, gc, p, n, Complex, CoordModeOrigin);
}

/*
 * TKmark --
 *      Draw (modes 0, 2) or erase (mode 1, in the background) a MARK
 *      object, only when the rectangle from its centre (x, y, w, h) meets
 *      the visible area.
 */
void TKmark(Ktcore *core, int mode, Ktmark *mark)
{
    if (!core || !mark)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &mark->hed, &x, &y, &w, &h);
    if (!TKcripchk(core, x, y, w, h))
        return;
    TKdrawmark(core, mark->type, mark->mode, x, y, w, h, mode == 1 ? kBack : mark->cl);
}
