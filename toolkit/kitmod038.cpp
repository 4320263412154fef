/*
 * kitmod038.cpp - window shaping: TKshape gives a panel window a
 * non-rectangular outline through the X Shape extension.
 */
#include "kitmod.h"

#include <X11/extensions/shape.h>

#include <cstdio>

KIT_MODULE_VERSION(kitmod038, "Version 3.0.13-071227  Update '07.12.27");

/*
 * TKshape --
 *      Shape a panel window.  Mode 0: the bounding shape becomes the
 *      caller's 1-bit mask (kept in Ktinf.shape).  Mode 1: an ellipse
 *      touching the four sides; mode 2: the window inset by 10 pixels on
 *      every side; both set the bounding and the clip shape and make
 *      Ktinf.shape 1.  Returns 1 with a message when the server has no Shape
 *      extension, else 0 (other modes do nothing).
 */
int TKshape(Ktcore *core, int mode, Pixmap mask)
{
    if (mode < 0 || mode > 2 || !core || !core->inf || core->stat < 0)
        return 0;
    Display *dis = core->dis;
    int ev, er;
    if (!XShapeQueryExtension(dis, &ev, &er)) {
        printf("### Not support shape extension !!\n");
        fflush(stdout);
        return 1;
    }
    if (mode == 0) {
        XShapeCombineMask(dis, core->kit, ShapeBounding, 0, 0, mask, ShapeSet);
        core->inf->shape = mask;
        XFlush(dis);
        return 0;
    }
    unsigned int w = (unsigned)kit::xside(core->ww);
    unsigned int h = (unsigned)kit::xside(core->wh);
    Pixmap pm = XCreatePixmap(dis, core->kit, w, h, 1);
    GC gc = XCreateGC(dis, pm, 0, NULL);
    XSetForeground(dis, gc, 0);
    XFillRectangle(dis, pm, gc, 0, 0, w, h);
    XSetForeground(dis, gc, 1);
    if (mode == 1) {
        XFillArc(dis, pm, gc, 0, 0, w, h, 0, 360 * 64);
    } else if (w > 20 && h > 20) {
        XFillRectangle(dis, pm, gc, 10, 10, w - 20, h - 20);
    }
    XShapeCombineMask(dis, core->kit, ShapeBounding, 0, 0, pm, ShapeSet);
    XShapeCombineMask(dis, core->kit, ShapeClip, 0, 0, pm, ShapeSet);
    XFreeGC(dis, gc);
    XFreePixmap(dis, pm);
    core->inf->shape = 1;
    XFlush(dis);
    return 0;
}
