/*
 * kitmod016.cpp - polygons: POLY, filled and/or outlined in plain or XOR
 * rubber-band colours, and NPOLY with the raster function, tiled fill and
 * dashed outline of the new-style shapes.  Points are relative to the
 * polygon's origin and follow the panel's scaling; a polygon is always
 * closed.
 */
#include "kitmod.h"

#include <vector>

KIT_MODULE_VERSION(kitmod016, "Version 3.0.15-180731  Update '18.07.31");

namespace {

char kBack[] = "back";

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

short clamp16(int v)
{
    return (short)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

/*
 * window_points --
 *      The polygon's points in window coordinates: the origin scaled as a
 *      position, each point scaled as a size and added to it; the first
 *      point repeated at the end when the last one differs from it.
 */
std::vector<XPoint> window_points(Ktcore *core, Ktobj *obj, int ox, int oy, int pc,
                                  const Ktptdt *pt)
{
    std::vector<XPoint> p;
    p.reserve((size_t)pc + 1);
    for (int i = 0; i < pc; i++) {
        int x = ox, y = oy, w = pt[i].x, h = pt[i].y;
        TKgeometry(core, obj, &x, &y, &w, &h);
        XPoint q;
        q.x = clamp16(x + w);
        q.y = clamp16(y + h);
        p.push_back(q);
    }
    if (pc > 0 && (pt[0].x != pt[pc - 1].x || pt[0].y != pt[pc - 1].y))
        p.push_back(p[0]);
    return p;
}

struct PolyArg {
    std::vector<XPoint> *p;
};

void fill_points(Ktcore *core, void *arg)
{
    std::vector<XPoint> &p = *((PolyArg *)arg)->p;
    XFillPolygon(core->dis, target(core), core->gc, p.data(), (int)p.size(), Complex,
                 CoordModeOrigin);
}

void outline_points(Ktcore *core, std::vector<XPoint> &p)
{
    XDrawLines(core->dis, target(core), core->gc, p.data(), (int)p.size(), CoordModeOrigin);
}

/* The polygon in low mode of poly->mode; rubber: XOR rubber-band colours. */
void draw_poly(Ktcore *core, Ktpoly *poly, int func, int pc, Ktptdt *pt, char *c1, char *c2,
               bool rubber)
{
    if (!core || !poly || !pt || pc <= 0)
        return;
    TKfunctionset(core, func);
    TKpatternset(core, 0);
    std::vector<XPoint> p = window_points(core, &poly->hed, poly->x, poly->y, pc, pt);
    int low = poly->mode & 0xFFFF;
    if (low == 0 || low == 2) {
        if (rubber)
            TKrubberColorset(core, c1, kBack);
        else
            TKcolorset(core, c1, kBack);
        PolyArg a = {&p};
        fill_points(core, &a);
    }
    if (low == 1 || low == 2) {
        if (rubber)
            TKrubberColorset(core, c2, kBack);
        else
            TKcolorset(core, c2, kBack);
        outline_points(core, p);
    }
}

}  // namespace

/*
 * TKdrawpoly --
 *      Draw the pc points pt as a polygon with poly's mode and origin:
 *      low mode 0 filled in c1, 1 outlined in c2, 2 both; a high half of
 *      1 sets the colours as XOR rubber-band colours against the
 *      background.  Raster function func.  Nothing for no points.
 */
void TKdrawpoly(Ktcore *core, Ktpoly *poly, int func, int pc, Ktptdt *pt, char *c1,
                char *c2)
{
    if (!poly)
        return;
    draw_poly(core, poly, func, pc, pt, c1, c2, ((unsigned)poly->mode >> 16) == 1);
}

/*
 * TKpoly --
 *      Draw (modes 0, 2) a POLY object with its function and colours, or
 *      erase it (mode 1) with the copy function in the background, also
 *      when it is drawn in rubber-band colours.
 */
void TKpoly(Ktcore *core, int mode, Ktpoly *poly)
{
    if (!core || !poly)
        return;
    /* erasing paints the background itself: rubber-band colours of the
       background against itself would leave every plane untouched */
    if (mode == 1)
        draw_poly(core, poly, GXcopy, poly->pc, poly->pt, kBack, kBack, false);
    else
        TKdrawpoly(core, poly, poly->func, poly->pc, poly->pt, poly->c1, poly->c2);
}

/*
 * TKnpoly --
 *      Draw (any mode but 1) or erase (mode 1) an NPOLY object: the fill
 *      (mode bit 1, its bitmap anchored at the polygon's origin) and then
 *      the outline (bit 0) with the rules of the new-style rectangle.  A
 *      dash index above 4 is limited to 4 and written back into the
 *      record.  There is no visibility test.
 */
void TKnpoly(Ktcore *core, int mode, Ktnpoly *np)
{
    if (!core || !np || !np->pt || np->pc <= 0)
        return;
    bool erase = mode == 1;
    std::vector<XPoint> p = window_points(core, &np->hed, np->x, np->y, np->pc, np->pt);
    TKfunctionset(core, erase ? GXcopy : np->func);
    TKpatternset(core, 0);
    if (np->mode & 2) {
        int ox = np->x, oy = np->y;
        TKgeometry(core, &np->hed, &ox, &oy, NULL, NULL);
        PolyArg a = {&p};
        kit::styled_fill(core, erase, np->tile, np->ptn, np->bit, np->bw, np->bh, np->pmode,
                         np->pf, np->pb, ox, oy, fill_points, &a);
    }
    if (np->mode & 1) {
        kit::styled_line(core, erase, np->fw, &np->dash, np->fmode, np->ff, np->fb);
        outline_points(core, p);
    }
    TKdashset(core, 0);
}
