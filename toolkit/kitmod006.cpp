/*
 * kitmod006.cpp - arcs: the arc painter, the ARC object (elliptic arc,
 * pie slice or chord, filled or outlined) and the NARC object drawn with
 * the raster function, dashed outline and tiled fill of the new-style
 * shapes.
 */
#include "kitmod.h"

#include <cmath>

KIT_MODULE_VERSION(kitmod006, "Version 3.0.13-071227  Update '07.12.27");

namespace {

char kBack[] = "back";

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

int vendor_of(Ktcore *core)
{
    return core->root && core->root->id ? core->root->id->vendor : 0;
}

/*
 * pr_angcal --
 *      The point at angle ang (degrees, counterclockwise from three
 *      o'clock) on the ellipse of full width rx and height ry, relative to
 *      its centre with y downward, rounded half away from zero in tenths.
 */
void pr_angcal(int rx, int ry, int ang, int *ox, int *oy)
{
    double a = ang * 3.14159 / 180;
    int t = (int)(5 * rx * std::cos(a));
    *ox = t > 0 ? (t + 5) / 10 : (t - 5) / 10;
    t = -(int)(5 * ry * std::sin(a));
    *oy = t > 0 ? (t + 5) / 10 : (t - 5) / 10;
}

/* One arc or, where a pie slice above 180 degrees must be split, two;
   angles in 64ths of a degree. */
struct ArcPair {
    int n;
    int as[2], ae[2];
};

ArcPair arcs_of(int as, int ae, bool split)
{
    ArcPair p;
    if (split) {
        int half = ae / 2;
        p.n = 2;
        p.as[0] = as * 64;
        p.ae[0] = half * 64;
        p.as[1] = ((as + half) % 360) * 64;
        p.ae[1] = (ae - half) * 64;
    } else {
        p.n = 1;
        p.as[0] = as * 64;
        p.ae[0] = ae * 64;
    }
    return p;
}

struct ArcArg {
    int x, y, w, h;
    ArcPair arcs;
};

void fill_arcs(Ktcore *core, void *arg)
{
    ArcArg *a = (ArcArg *)arg;
    for (int i = 0; i < a->arcs.n; i++)
        XFillArc(core->dis, target(core), core->gc, a->x, a->y, (unsigned)a->w,
                 (unsigned)a->h, a->arcs.as[i], a->arcs.ae[i]);
}

void draw_arcs(Ktcore *core, ArcArg *a)
{
    for (int i = 0; i < a->arcs.n; i++)
        XDrawArc(core->dis, target(core), core->gc, a->x, a->y, (unsigned)a->w,
                 (unsigned)a->h, a->arcs.as[i], a->arcs.ae[i]);
}

}  // namespace

/*
 * TKdrawarc --
 *      The arc painter.  Mode 0 fills in c1, 1 outlines in c2, 2 does both;
 *      type 0 draws chords, any other type pie slices; angles in degrees.
 *      Mode 3 is the centre form: (x, y) the centre, w and h the radii,
 *      as and ae in 64ths of a degree, outlined in c2 with the line pattern
 *      word type.  Nothing for ae, w or h of 0 or less, or (except in mode
 *      3) a rectangle outside the visible area.
 */
void TKdrawarc(Ktcore *core, int mode, int type, int x, int y, int w, int h, int as, int ae,
               char *c1, char *c2)
{
    if (!core || ae <= 0 || w <= 0 || h <= 0)
        return;
    Display *dis = core->dis;
    GC gc = core->gc;
    Drawable d = target(core);
    if (mode == 3) {
        TKfunctionset(core, GXcopy);
        TKpatternset(core, 0);
        TKdashset(core, type);
        XSetArcMode(dis, gc, ArcChord);
        TKcolorset(core, c2, kBack);
        XDrawArc(dis, d, gc, x - w, y - h, (unsigned)(2 * w), (unsigned)(2 * h), as, ae);
        TKdashset(core, 0);
        return;
    }
    if (!TKcripchk(core, x, y, w, h))
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    XSetArcMode(dis, gc, type == 0 ? ArcChord : ArcPieSlice);
    ArcArg a = {x, y, w, h, arcs_of(as, ae, vendor_of(core) == 2 && type != 0 && ae > 180)};
    if (mode == 0 || mode == 2) {
        TKcolorset(core, c1, kBack);
        fill_arcs(core, &a);
    }
    if (mode == 1 || mode == 2) {
        TKcolorset(core, c2, kBack);
        draw_arcs(core, &a);
    }
}

/*
 * TKarc --
 *      Draw (modes 0, 2) or erase (mode 1) an ARC object through the arc
 *      painter; erasing draws the same shape in the background colour.
 */
void TKarc(Ktcore *core, int mode, Ktarc *arc)
{
    if (!core || !arc)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &arc->hed, &x, &y, &w, &h);
    char *c1 = mode == 1 ? kBack : arc->c1;
    char *c2 = mode == 1 ? kBack : arc->c2;
    TKdrawarc(core, arc->mode, arc->type, x, y, w, h, arc->as, arc->ae, c1, c2);
}

/*
 * TKnarc --
 *      Draw (modes 0, 2) or erase (mode 1) an NARC object: the fill (mode
 *      bit 1) and the outline (bit 0) of a chord (amode 0) or pie slice
 *      with the rules of the new-style rectangle.  An outline below 360
 *      degrees is closed by its straight edges.  A dash index above 4 is
 *      limited to 4 and written back into the record.
 */
void TKnarc(Ktcore *core, int mode, Ktnarc *narc)
{
    if (!core || !narc)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &narc->hed, &x, &y, &w, &h);
    int as = narc->as, ae = narc->ae;
    if (ae <= 0 || w <= 0 || h <= 0 || !TKcripchk(core, x, y, w, h))
        return;
    Display *dis = core->dis;
    GC gc = core->gc;
    bool erase = mode == 1;
    ArcArg a = {x, y, w, h, arcs_of(as, ae, narc->amode != 0 && ae > 180)};
    XSetArcMode(dis, gc, narc->amode == 0 ? ArcChord : ArcPieSlice);
    TKfunctionset(core, erase ? GXcopy : narc->func);
    TKpatternset(core, 0);
    if (narc->mode & 2)
        kit::styled_fill(core, erase, narc->tile, narc->ptn, narc->bit, narc->bw, narc->bh,
                         narc->pmode, narc->pf, narc->pb, x, y, fill_arcs, &a);
    if (narc->mode & 1) {
        kit::styled_line(core, erase, narc->fw, &narc->dash, narc->fmode, narc->ff,
                         narc->fb);
        draw_arcs(core, &a);
        if (ae < 360) {
            int cx = x + w / 2, cy = y + h / 2, sx, sy, ex, ey;
            pr_angcal(w, h, as, &sx, &sy);
            pr_angcal(w, h, as + ae, &ex, &ey);
            XPoint p[3];
            int n = 0;
            p[n].x = (short)(cx + sx);
            p[n++].y = (short)(cy + sy);
            if (narc->amode != 0 && ae != 180) {
                p[n].x = (short)cx;
                p[n++].y = (short)cy;
            }
            p[n].x = (short)(cx + ex);
            p[n++].y = (short)(cy + ey);
            XDrawLines(dis, target(core), gc, p, n, CoordModeOrigin);
        }
    }
    TKdashset(core, 0);
}
