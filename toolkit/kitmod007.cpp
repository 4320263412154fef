/*
 * kitmod007.cpp - the bar marker BARC (a labelled line) and the box marker
 * BOXC (a rectangle or ellipse), both drawn with XOR so that they move
 * over a picture without redrawing it, and their exposure routines that
 * paint them over before a full redraw.
 *
 * Each marker keeps in its record whether it is drawn and the design
 * position it was drawn at: drawing it again first draws it once more at
 * the old place, which removes it, and then at the new one.
 */
#include "kitmod.h"

#include <cstring>

KIT_MODULE_VERSION(kitmod007, "Version 3.0.15-180731  Update '18.07.31");

namespace {

char kBack[] = "back";

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

/* The bar marker at design position (px, py): label, then line. */
void barc_shape(Ktcore *core, Ktbarc *barc, int px, int py)
{
    Display *dis = core->dis;
    Drawable d = target(core);
    bool horizontal = barc->mode != 0;
    int x = px, y = py, w = horizontal ? barc->l : 0, h = horizontal ? 0 : barc->l;
    TKgeometry(core, &barc->hed, &x, &y, &w, &h);
    if (barc->sym) {
        int n = (int)strlen(barc->sym);
        int cw = 0, ch = 0, ox = 0, oy = 0;
        int multi = TKfontset(core, barc->font, &cw, &ch, &ox, &oy);
        int chars = multi == 1 ? n / 2 : n;
        int s = cw * chars;
        int lx, ly;
        if (horizontal) {
            lx = x + ox - s - 1;
            ly = y + oy - ch / 2;
        } else {
            lx = x + ox - s / 2;
            ly = y + oy - ch - 1;
        }
        if (multi == 1)
            XDrawStringK(dis, d, core->gc, lx, ly, barc->sym, n, core->root);
        else
            XDrawString(dis, d, core->gc, lx, ly, barc->sym, n);
    }
    if (horizontal)
        XDrawLine(dis, d, core->gc, x, y, x + w, y);
    else
        XDrawLine(dis, d, core->gc, x, y, x, y + h);
}

/* The box marker's window rectangle from design geometry: scaled, a size
   of 0 taken as 1, a negative size extending left or upward. */
void boxc_rect(Ktcore *core, Ktboxc *boxc, int dx, int dy, int dw, int dh, int *x, int *y,
               int *w, int *h)
{
    *x = dx;
    *y = dy;
    *w = dw;
    *h = dh;
    TKgeometry(core, &boxc->hed, x, y, w, h);
    if (*w == 0)
        *w = 1;
    if (*h == 0)
        *h = 1;
    if (*w < 0) {
        *x += *w;
        *w = -*w;
    }
    if (*h < 0) {
        *y += *h;
        *h = -*h;
    }
}

void boxc_shape(Ktcore *core, Ktboxc *boxc, int dx, int dy, int dw, int dh)
{
    int x, y, w, h;
    boxc_rect(core, boxc, dx, dy, dw, dh, &x, &y, &w, &h);
    Display *dis = core->dis;
    Drawable d = target(core);
    switch (boxc->mode) {
    case 0:
        XDrawRectangle(dis, d, core->gc, x, y, (unsigned)(w - 1), (unsigned)(h - 1));
        break;
    case 1:
        XFillRectangle(dis, d, core->gc, x, y, (unsigned)w, (unsigned)h);
        break;
    case 2:
        XDrawArc(dis, d, core->gc, x, y, (unsigned)(w - 1), (unsigned)(h - 1), 0, 360 * 64);
        break;
    default:
        break;
    }
}

}  // namespace

/*
 * TKbarc --
 *      Draw (any mode but 1) or erase (mode 1) a bar marker with XOR in
 *      the rubber-band colours of col: a marker that is drawn is first
 *      removed at its old position; then, unless erasing, it is drawn at
 *      the current one and that position remembered.
 */
void TKbarc(Ktcore *core, int mode, Ktbarc *barc)
{
    if (!core || !barc)
        return;
    TKfunctionset(core, GXxor);
    TKpatternset(core, 0);
    TKrubberColorset(core, barc->col, kBack);
    if (barc->flg == 1) {
        barc_shape(core, barc, barc->ox, barc->oy);
        barc->flg = 0;
    }
    if (mode == 1)
        return;
    barc_shape(core, barc, barc->x, barc->y);
    barc->flg = 1;
    barc->ox = barc->x;
    barc->oy = barc->y;
}

/*
 * TKbarcexp --
 *      Before a full redraw: paint the bar marker at its current position
 *      in the background with the copy function and count it as not drawn.
 */
void TKbarcexp(Ktcore *core, Ktbarc *barc)
{
    if (!core || !barc)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, kBack, kBack);
    barc_shape(core, barc, barc->x, barc->y);
    /* the line once more, as the exposure of the original does */
    bool horizontal = barc->mode != 0;
    int x = barc->x, y = barc->y, w = horizontal ? barc->l : 0, h = horizontal ? 0 : barc->l;
    TKgeometry(core, &barc->hed, &x, &y, &w, &h);
    if (horizontal)
        XDrawLine(core->dis, target(core), core->gc, x, y, x + w, y);
    else
        XDrawLine(core->dis, target(core), core->gc, x, y, x, y + h);
    barc->flg = 0;
}

/*
 * TKboxc --
 *      Draw (any mode but 1) or erase (mode 1) a box marker with XOR in the
 *      rubber-band colours of col against bak: a drawn box is first removed
 *      at its old geometry; then, unless erasing, drawn at the current one.
 */
void TKboxc(Ktcore *core, int mode, Ktboxc *boxc)
{
    if (!core || !boxc)
        return;
    TKfunctionset(core, GXxor);
    TKpatternset(core, 0);
    TKrubberColorset(core, boxc->col, boxc->bak);
    if (boxc->flg == 1) {
        boxc_shape(core, boxc, boxc->ox, boxc->oy, boxc->ow, boxc->oh);
        boxc->flg = 0;
    }
    if (mode == 1)
        return;
    boxc_shape(core, boxc, boxc->x, boxc->y, boxc->w, boxc->h);
    boxc->flg = 1;
    boxc->ox = boxc->x;
    boxc->oy = boxc->y;
    boxc->ow = boxc->w;
    boxc->oh = boxc->h;
}

/*
 * TKboxcexp --
 *      Before a full redraw: paint the box at its old geometry in bak with
 *      the copy function and count it as not drawn.  A box that is not
 *      drawn has no old geometry and is left alone.
 */
void TKboxcexp(Ktcore *core, Ktboxc *boxc)
{
    if (!core || !boxc || boxc->flg != 1)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, boxc->bak, kBack);
    boxc_shape(core, boxc, boxc->ox, boxc->oy, boxc->ow, boxc->oh);
    boxc->flg = 0;
}
