/*
 * kitmod005.cpp - the painters: flat boxes with frames and drop shadows,
 * rectangular 3-D buttons, stippled lamps, etched group frames, elliptic,
 * diamond and triangular arrow buttons; and the RECT and NRECT objects
 * that show them to applications.
 *
 * Every bevel is one filled polygon (or one polyline for a width of 1), so
 * a button costs a handful of requests.  The controls share these shapes,
 * so the pixel geometry is exact: polygons are filled with the GC's
 * even-odd rule as complex shapes, and "lines" are zero-width polylines.
 */
#include "kitmod.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

KIT_MODULE_VERSION(kitmod005, "Version 3.0.13-071227  Update '07.12.27");

namespace {

char kBack[] = "back";

/* A vertex list of a painter: at most sixteen points, kept on the stack
   (a button is drawn without touching the heap). */
class Points {
public:
    Points() = default;
    Points(std::initializer_list<XPoint> l) : n_(l.size() < kMax ? (int)l.size() : kMax)
    {
        memcpy(p_, l.begin(), (size_t)n_ * sizeof(XPoint));
    }
    const XPoint *data() const { return p_; }
    size_t size() const { return (size_t)n_; }
private:
    static const int kMax = 16;
    XPoint p_[kMax];
    int n_ = 0;
};

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

/* Integer division rounding down, also for negative dividends. */
int fdiv2(int a)
{
    return a >= 0 ? a / 2 : -((-a + 1) / 2);
}

XPoint pt(int x, int y)
{
    XPoint p;
    p.x = (short)kit::xcoord(x);
    p.y = (short)kit::xcoord(y);
    return p;
}

/* The painters' state: copy function and solid filling. */
void begin(Ktcore *core)
{
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
}

/* The colour of solid fills and lines. */
void colour(Ktcore *core, char *c)
{
    kit::paint_colour(core, c);
}

void fill_rect(Ktcore *core, char *c, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    colour(core, c);
    XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
}

/* Fill a polygon in the current colours. */
void poly(Ktcore *core, const Points &p)
{
    XFillPolygon(core->dis, target(core), core->gc, const_cast<XPoint *>(p.data()),
                 (int)p.size(), Complex, CoordModeOrigin);
}

void lines(Ktcore *core, const Points &p)
{
    XDrawLines(core->dis, target(core), core->gc, const_cast<XPoint *>(p.data()),
               (int)p.size(), CoordModeOrigin);
}

void fill_poly(Ktcore *core, char *c, const Points &p)
{
    colour(core, c);
    poly(core, p);
}

void draw_lines(Ktcore *core, char *c, const Points &p)
{
    colour(core, c);
    lines(core, p);
}

/* The two bevels of a rectangular button: how each is drawn, in which
   colours (fg on bg: bg matters only for the lamp's stipple). */
struct Bevels {
    Points a, b;        /* top-left and bottom-right shapes */
    bool thin;          /* width 1: polylines */
    bool face;          /* the bevels leave a face */
};

Bevels button_bevels(int x, int y, int w, int h, int wh)
{
    Bevels bv;
    bv.thin = wh == 1;
    bv.face = 2 * wh < w && 2 * wh < h;
    if (bv.thin) {
        bv.a = {pt(x, y + h - 1), pt(x, y), pt(x + w - 1, y)};
        bv.b = {pt(x, y + h - 1), pt(x + w - 1, y + h - 1), pt(x + w - 1, y)};
    } else if (bv.face) {
        bv.a = {pt(x, y + h), pt(x, y), pt(x + w, y), pt(x + w - wh, y + wh),
                pt(x + wh, y + wh), pt(x + wh, y + h - wh)};
        bv.b = {pt(x, y + h), pt(x + w, y + h), pt(x + w, y), pt(x + w - wh, y + wh),
                pt(x + w - wh, y + h - wh), pt(x + wh, y + h - wh)};
    } else {
        XPoint P, Q;
        if (w > h) {
            int k = fdiv2(h);
            P = pt(x + w - k, y + k);
            Q = pt(x + h - k, y + k);
        } else {
            int k = fdiv2(w);
            P = pt(x + w - k, y + k);
            Q = pt(x + w - k, y + k + h - w);
        }
        bv.a = {pt(x, y + h), pt(x, y), pt(x + w, y), P, Q};
        bv.b = {pt(x, y + h), pt(x + w, y + h), pt(x + w, y), P, Q};
    }
    return bv;
}

/* Draw one bevel shape in the current colours. */
void bevel(Ktcore *core, const Points &p, bool thin)
{
    if (thin)
        lines(core, p);
    else
        poly(core, p);
}

/* Bevel width scaled along the longer axis of an odd-sized shape. */
void scaled_bevel(int w, int h, int wh, int *hw, int *hh)
{
    if (w < h) {
        *hw = wh;
        *hh = (int)(((long long)h * wh * 10 + 5) / ((long long)w * 10));
    } else {
        *hh = wh;
        *hw = (int)(((long long)w * wh * 10 + 5) / ((long long)h * 10));
    }
}

/* The colour string a painter means: "back" is the panel's background. */
char *resolve(Ktcore *core, char *c)
{
    if (c && strcmp(c, "back") == 0)
        return core->bg;
    return c;
}

/* Red, green and blue intensities of a colour string. */
void intensities(Ktcore *core, char *c, XColor *xc)
{
    memset(xc, 0, sizeof *xc);
    char black[] = "#000000000";
    char *name = resolve(core, c);
    xc->pixel = TKgetcolor(core, name ? name : black);
    XQueryColor(core->dis, core->cmap, xc);
}

int vendor_of(Ktcore *core)
{
    return core->root && core->root->id ? core->root->id->vendor : 0;
}

}  // namespace

/*
 * TKdrawbox --
 *      Flat box: mode 0 filled with c1; 1 a frame of width wh in c2; 2 the
 *      inside in c1 and the frame; 3 also a drop shadow in c3, 8 pixels
 *      right and down.  Nothing for other modes or an empty rectangle.
 */
void TKdrawbox(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
               char *c1, char *c2, char *c3)
{
    if (!core)
        return;
    begin(core);
    if (w <= 0 || h <= 0 || mode < 0 || mode > 3)
        return;
    if (mode == 0) {
        fill_rect(core, c1, x, y, w, h);
        return;
    }
    if (mode == 3) {
        if (w < 9 || h < 9)
            fill_rect(core, c3, x + 8, y + 8, w, h);
        else
            fill_poly(core, c3, {pt(x + w + 8, y + h + 8), pt(x + 8, y + h + 8),
                                 pt(x + 8, y + h), pt(x + w, y + h), pt(x + w, y + 8),
                                 pt(x + w + 8, y + 8)});
    }
    if (mode >= 2 && 2 * wh < w && 2 * wh < h)
        fill_rect(core, c1, x + wh, y + wh, w - 2 * wh, h - 2 * wh);
    /* the frame */
    if (2 * wh >= w || 2 * wh >= h) {
        fill_rect(core, c2, x, y, w, h);
    } else if (wh == 1) {
        colour(core, c2);
        XDrawRectangle(core->dis, target(core), core->gc, x, y, (unsigned)(w - 1),
                       (unsigned)(h - 1));
    } else if (wh > 1) {
        fill_poly(core, c2, {pt(x, y), pt(x + w, y), pt(x + w, y + h), pt(x, y + h),
                             pt(x, y), pt(x + wh, y + wh), pt(x + wh, y + h - wh),
                             pt(x + w - wh, y + h - wh), pt(x + w - wh, y + wh),
                             pt(x + wh, y + wh), pt(x, y)});
    }
}

/*
 * TKdrawbtn --
 *      Rectangular 3-D button with bevels of width wh: modes 4 and 8
 *      raised (c2 top-left, c3 bottom-right), every other mode sunken;
 *      modes 4 and 5 also paint the face in c1.  When the bevels meet, no
 *      face is painted and the two halves share a ridge.
 */
void TKdrawbtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
               char *c1, char *c2, char *c3)
{
    if (!core)
        return;
    begin(core);
    if (w <= 0 || h <= 0)
        return;
    bool raised = mode == 4 || mode == 8;
    bool face = mode == 4 || mode == 5;
    char *A = raised ? c2 : c3, *B = raised ? c3 : c2;
    if (wh == 0) {
        if (face)
            fill_rect(core, c1, x, y, w, h);
        return;
    }
    Bevels bv = button_bevels(x, y, w, h, wh);
    if (bv.face && face)
        fill_rect(core, c1, x + wh, y + wh, w - 2 * wh, h - 2 * wh);
    colour(core, A);
    bevel(core, bv.a, bv.thin);
    colour(core, B);
    bevel(core, bv.b, bv.thin);
}

/*
 * TKdrawlmp --
 *      Lamp: a raised button whose bevels are painted through the 50 %
 *      checkerboard, c2 (top-left) and c3 (bottom-right) on c1; the face,
 *      when the bevels leave one, is solid c1.
 */
void TKdrawlmp(Ktcore *core, int x, int y, int w, int h, int wh, char *c1, char *c2,
               char *c3)
{
    if (!core)
        return;
    begin(core);
    if (w <= 0 || h <= 0)
        return;
    if (wh == 0) {
        fill_rect(core, c1, x, y, w, h);
        return;
    }
    Bevels bv = button_bevels(x, y, w, h, wh);
    if (bv.face)
        fill_rect(core, c1, x + wh, y + wh, w - 2 * wh, h - 2 * wh);
    TKpatternset(core, 5);
    TKcolorset(core, c2, c1);
    bevel(core, bv.a, bv.thin);
    TKcolorset(core, c3, c1);
    bevel(core, bv.b, bv.thin);
    TKpatternset(core, 0);
}

/*
 * TKdrawframe --
 *      Etched group frame: an outer bevel of width wh, a flat gap of width
 *      ww in c1 and an inner bevel of width wh with the colours swapped.
 *      Modes 10 and 12 look raised, 11 and 13 sunken; 12 and 13 also fill
 *      the inside with c1.
 */
void TKdrawframe(Ktcore *core, int mode, int x, int y, int w, int h, int wh, int ww,
                 char *c1, char *c2, char *c3)
{
    if (!core)
        return;
    begin(core);
    if (w <= 0 || h <= 0)
        return;
    bool raised = mode == 10 || mode == 12;
    bool fill = mode == 12 || mode == 13;
    char *A = raised ? c2 : c3, *B = raised ? c3 : c2;
    if (wh == 0 && ww == 0) {
        if (fill)
            fill_rect(core, c1, x, y, w, h);
        return;
    }
    int iw = w - 2 * wh - 2 * ww, ih = h - 2 * wh - 2 * ww;
    int X = x + wh + ww, Y = y + wh + ww;

    Points outer_tl_lines = {pt(x, y + h - 1), pt(x, y), pt(x + w - 1, y)};
    Points outer_br_lines = {pt(x, y + h - 1), pt(x + w - 1, y + h - 1), pt(x + w - 1, y)};
    Points outer_tl = {pt(x, y + h), pt(x, y), pt(x + w, y), pt(x + w - wh, y + wh),
                       pt(x + wh, y + wh), pt(x + wh, y + h - wh)};
    Points outer_br = {pt(x, y + h), pt(x + w, y + h), pt(x + w, y),
                       pt(x + w - wh, y + wh), pt(x + w - wh, y + h - wh),
                       pt(x + wh, y + h - wh)};
    Points gap_ring = {pt(x + wh, y + wh), pt(x + wh, y + h - wh),
                       pt(x + w - wh, y + h - wh), pt(x + w - wh, y + wh),
                       pt(x + wh, y + wh), pt(x + wh + ww, y + wh + ww),
                       pt(x + wh + ww, y + h - wh - ww), pt(x + w - wh - ww, y + h - wh - ww),
                       pt(x + w - wh - ww, y + wh + ww), pt(x + wh + ww, y + wh + ww)};

    if (2 * (2 * wh + ww) < w && 2 * (2 * wh + ww) < h) {
        if (fill)
            fill_rect(core, c1, x + 2 * wh + ww, y + 2 * wh + ww, w - 4 * wh - 2 * ww,
                      h - 4 * wh - 2 * ww);
        if (wh == 1) {
            draw_lines(core, A, outer_tl_lines);
            lines(core, {pt(x + ww + 1, y + h - ww - 2), pt(x + w - ww - 2, y + h - ww - 2),
                         pt(x + w - ww - 2, y + ww + 1)});
            fill_poly(core, c1, {pt(x + 1, y + 1), pt(x + 1, y + h - 1),
                                 pt(x + w - 1, y + h - 1), pt(x + w - 1, y + 1),
                                 pt(x + 1, y + 1), pt(x + 1 + ww, y + 1 + ww),
                                 pt(x + 1 + ww, y + h - 1 - ww),
                                 pt(x + w - 1 - ww, y + h - 1 - ww),
                                 pt(x + w - 1 - ww, y + 1 + ww), pt(x + 1 + ww, y + 1 + ww)});
            draw_lines(core, B, outer_br_lines);
            lines(core, {pt(x + ww + 1, y + h - ww - 2), pt(x + ww + 1, y + ww + 1),
                         pt(x + w - ww - 2, y + ww + 1)});
        } else {
            fill_poly(core, A, outer_tl);
            poly(core, {pt(X, Y + ih), pt(X + iw, Y + ih), pt(X + iw, Y),
                        pt(X + iw - wh, Y + wh), pt(X + iw - wh, Y + ih - wh),
                        pt(X + wh, Y + ih - wh)});
            fill_poly(core, c1, gap_ring);
            fill_poly(core, B, outer_br);
            poly(core, {pt(X, Y + ih), pt(X, Y), pt(X + iw, Y), pt(X + iw - wh, Y + wh),
                        pt(X + wh, Y + wh), pt(X + wh, Y + ih - wh)});
        }
        return;
    }

    /* the bevels meet: inner ridge R, S and outer ridge P', Q' */
    XPoint R, S, P, Q;
    if (h < w) {
        int k = fdiv2(ih);
        R = pt(X + iw - k, Y + k);
        S = pt(X + k, Y + k);
        int k2 = fdiv2(h);
        P = pt(x + w - k2, y + k2);
        Q = pt(x + k2, y + k2);
    } else {
        int k = fdiv2(iw);
        R = pt(X + iw - k, Y + k);
        S = pt(X + iw - k, Y + ih - k);
        int k2 = fdiv2(w);
        P = pt(x + w - k2, y + k2);
        Q = pt(x + w - k2, y + h - k2);
    }
    bool outer_face = 2 * wh < w && 2 * wh < h;
    bool inner = 2 * (wh + ww) < w && 2 * (wh + ww) < h;
    if (wh == 1) {
        draw_lines(core, A, outer_tl_lines);
        fill_poly(core, c1, {pt(x + 1, y + 1), pt(x + 1, y + h - 1), pt(x + w - 1, y + h - 1),
                             pt(x + w - 1, y + 1)});
    } else if (outer_face) {
        fill_poly(core, A, outer_tl);
        if (inner) {
            poly(core, {pt(X, Y + ih), pt(X + iw, Y + ih), pt(X + iw, Y), R, S});
            fill_poly(core, c1, gap_ring);
        } else {
            fill_poly(core, c1, {pt(x + wh, y + wh), pt(x + wh, y + h - wh),
                                 pt(x + w - wh, y + h - wh), pt(x + w - wh, y + wh)});
        }
    } else {
        fill_poly(core, A, {pt(x, y + h), pt(x, y), pt(x + w, y), P, Q});
    }
    if (wh == 1) {
        draw_lines(core, B, outer_br_lines);
    } else if (outer_face) {
        fill_poly(core, B, outer_br);
        if (inner)
            poly(core, {pt(X, Y + ih), pt(X, Y), pt(X + iw, Y), R, S});
    } else {
        fill_poly(core, B, {pt(x, y + h), pt(x + w, y + h), pt(x + w, y), P, Q});
    }
}

/*
 * TKdrawabtn --
 *      Elliptic 3-D button in an odd-sized ellipse: mode 4 raised, any
 *      other sunken.  Above 50 pixels both ways the two halves are pie
 *      slices with thin slices of a middle colour where they meet; smaller
 *      buttons are split along the anti-diagonal through a 1-bit mask.
 *      The face is an ellipse in c1 inset by the bevel width.  Nothing for
 *      a width or height of 0 or less.
 */
void TKdrawabtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                char *c1, char *c2, char *c3)
{
    if (!core)
        return;
    Display *dis = core->dis;
    GC gc = core->gc;
    Drawable d = target(core);
    begin(core);
    if (w <= 0 || h <= 0)
        return;
    XSetArcMode(dis, gc, ArcPieSlice);
    if (w % 2 == 0)
        w--;
    if (h % 2 == 0)
        h--;
    if (w <= 0 || h <= 0)
        return;
    char *A = mode == 4 ? c2 : c3, *B = mode == 4 ? c3 : c2;
    if (w > 50 && h > 50) {
        XColor l, k;
        intensities(core, c2, &l);
        intensities(core, c3, &k);
        int r = ((l.red >> 8) + (k.red >> 8)) * 2 / 3;
        int g = ((l.green >> 8) + (k.green >> 8)) * 2 / 3;
        int b = ((l.blue >> 8) + (k.blue >> 8)) * 2 / 3;
        /* a channel above 255 would switch the colour string to 12-bit
           channels and turn the middle colour nearly black */
        r = r > 255 ? 255 : r;
        g = g > 255 ? 255 : g;
        b = b > 255 ? 255 : b;
        char mid[16];
        snprintf(mid, sizeof mid, "#%03d%03d%03d", r, g, b);
        colour(core, mid);
        XFillArc(dis, d, gc, x, y, (unsigned)w, (unsigned)h, 40 * 64, 10 * 64);
        XFillArc(dis, d, gc, x, y, (unsigned)w, (unsigned)h, 220 * 64, 10 * 64);
        colour(core, B);
        XFillArc(dis, d, gc, x, y, (unsigned)w, (unsigned)h, 230 * 64, 170 * 64);
        colour(core, A);
        XFillArc(dis, d, gc, x, y, (unsigned)w, (unsigned)h, 50 * 64, 170 * 64);
    } else {
        Pixmap mask = XCreatePixmap(dis, d, (unsigned)kit::xside(w), (unsigned)kit::xside(h), 1);
        GC mgc = XCreateGC(dis, mask, 0, NULL);
        XSetForeground(dis, mgc, BlackPixel(dis, core->scr));
        XFillRectangle(dis, mask, mgc, 0, 0, (unsigned)w, (unsigned)h);
        XSetForeground(dis, mgc, WhitePixel(dis, core->scr));
        XPoint tri[3] = {pt(0, 0), pt(w - 1, 0), pt(0, h - 1)};
        XFillPolygon(dis, mask, mgc, tri, 3, Convex, CoordModeOrigin);
        XFreeGC(dis, mgc);
        int v = vendor_of(core);
        if (v == 1 || v == 2)
            TKcolorset(core, B, A);
        else
            TKcolorset(core, A, B);
        TKfillset(core, FillOpaqueStippled, mask);
        XSetTSOrigin(dis, gc, x, y);
        XFillArc(dis, d, gc, x, y, (unsigned)w, (unsigned)h, 0, 360 * 64);
        XSetTSOrigin(dis, gc, 0, 0);
        /* back to solid filling before the mask goes */
        TKpatternset(core, 0);
        XFreePixmap(dis, mask);
    }
    if (2 * wh < w && 2 * wh < h) {
        int hw, hh;
        scaled_bevel(w, h, wh, &hw, &hh);
        if (w - 2 * hw > 0 && h - 2 * hh > 0) {
            colour(core, c1);
            XFillArc(dis, d, gc, x + hw, y + hh, (unsigned)(w - 2 * hw),
                     (unsigned)(h - 2 * hh), 0, 360 * 64);
        }
    }
}

/*
 * TKdrawpbtn --
 *      Diamond 3-D button: mode 4 raised, any other sunken.  The diamond
 *      is split along its longer diagonal into a light and a dark half;
 *      the bevel width is limited to half the diamond.
 */
void TKdrawpbtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                char *c1, char *c2, char *c3)
{
    if (!core)
        return;
    begin(core);
    if (w <= 0 || h <= 0)
        return;
    if (w % 2 == 0)
        w--;
    if (h % 2 == 0)
        h--;
    if (w <= 0 || h <= 0)
        return;
    int cw = w / 2, ch = h / 2;
    if (wh > ch)
        wh = ch;
    if (wh > cw)
        wh = cw;
    XPoint L = pt(x, y + ch), T = pt(x + cw, y), R = pt(x + w - 1, y + ch),
           B = pt(x + cw, y + h - 1);
    Points diamond = {L, T, R, B};
    if (wh <= 0) {
        fill_poly(core, c1, diamond);
        return;
    }
    Points first, second;   /* left or upper half, right or lower half */
    if (w < h) {
        first = {B, L, T};
        second = {T, R, B};
    } else {
        first = {L, T, R};
        second = {R, B, L};
    }
    char *dark = mode == 4 ? c3 : c2, *light = mode == 4 ? c2 : c3;
    if (wh == 1) {
        fill_poly(core, c1, diamond);
        draw_lines(core, dark, second);
        draw_lines(core, light, first);
        return;
    }
    fill_poly(core, dark, second);
    fill_poly(core, light, first);
    int hw, hh;
    scaled_bevel(w, h, wh, &hw, &hh);
    fill_poly(core, c1, {pt(x + hw, y + ch), pt(x + cw, y + hh), pt(x + w - hw - 1, y + ch),
                         pt(x + cw, y + h - hh - 1)});
}

/*
 * TKarrowbtn --
 *      Triangular 3-D arrow button in the rectangle, pointing up (type 0),
 *      down (1), left (2) or right (3); mode 4 raised, any other sunken.
 *      The edge facing up or left is light, the one facing down or right
 *      dark, and the remaining slanted edge takes its colour from its
 *      slope.  Nothing unless both sides are at least 2.
 */
void TKarrowbtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                char *c1, char *c2, char *c3, int type)
{
    if (!core)
        return;
    begin(core);
    int W = w - 1, H = h - 1;
    if (W <= 0 || H <= 0 || type < 0 || type > 3)
        return;
    int C1, C2;
    if (type <= 1) {
        C1 = W / 2;
        C2 = W - C1;
    } else {
        C1 = H / 2;
        C2 = H - C1;
    }
    char *light = mode == 4 ? c2 : c3, *dark = mode == 4 ? c3 : c2;
    /* the slanted edge: for a raised arrow light when the slope says so */
    bool slope_light;
    switch (type) {
    case 0: slope_light = H < C1; break;
    case 1: slope_light = !(H < C1); break;
    case 2: slope_light = W < C1; break;
    default: slope_light = !(W < C1); break;
    }
    char *slope = slope_light ? light : dark;

    Points outline;
    switch (type) {
    case 0: outline = {pt(x + C1, y), pt(x + C2, y), pt(x + W, y + H), pt(x, y + H)}; break;
    case 1: outline = {pt(x, y), pt(x + W, y), pt(x + C2, y + H), pt(x + C1, y + H)}; break;
    case 2: outline = {pt(x, y + C1), pt(x + W, y), pt(x + W, y + H), pt(x, y + C2)}; break;
    default: outline = {pt(x, y), pt(x + W, y + C1), pt(x + W, y + C2), pt(x, y + H)}; break;
    }
    if (wh <= 0) {
        fill_poly(core, c1, outline);
        return;
    }
    if (wh == 1) {
        fill_poly(core, c1, outline);
        Points e1, e2, e3;
        switch (type) {
        case 0:
            e1 = {pt(x + C1, y), pt(x, y + H)};
            e2 = {pt(x + W, y + H), pt(x + C2, y)};
            e3 = {pt(x, y + H), pt(x + W, y + H)};
            break;
        case 1:
            e1 = {pt(x, y), pt(x + W, y)};
            e2 = {pt(x + C1, y + H), pt(x, y)};
            e3 = {pt(x + W, y), pt(x + C2, y + H)};
            break;
        case 2:
            e1 = {pt(x, y + C1), pt(x + W, y)};
            e2 = {pt(x + W, y + H), pt(x, y + C2)};
            e3 = {pt(x + W, y), pt(x + W, y + H)};
            break;
        default:
            e1 = {pt(x, y), pt(x, y + H)};
            e2 = {pt(x + W, y + C1), pt(x, y)};
            e3 = {pt(x, y + H), pt(x + W, y + C2)};
            break;
        }
        draw_lines(core, light, e1);
        draw_lines(core, slope, e2);
        draw_lines(core, dark, e3);
        return;
    }
    int L = type <= 1 ? H : W;
    double dv = (double)wh * L / (C1 + 1);
    double s = std::sqrt((double)wh * wh + dv * dv);
    int to = (int)(s + 0.5);
    int so = (int)((wh + s) * (C1 + 1) / L + 0.5);
    Points b1, b2, b3, face;
    switch (type) {
    case 0:
        b1 = {pt(x + C1, y + to), pt(x + C1, y), pt(x, y + H), pt(x + so, y + H - wh)};
        b2 = {pt(x + C2, y + to), pt(x + C2, y), pt(x + W, y + H), pt(x + W - so, y + H - wh)};
        b3 = {pt(x + so, y + H - wh), pt(x, y + H), pt(x + W, y + H), pt(x + W - so, y + H - wh)};
        face = {pt(x + C1, y + to), pt(x + so, y + H - wh), pt(x + W - so, y + H - wh),
                pt(x + C2, y + to)};
        break;
    case 1:
        b1 = {pt(x + so, y + wh), pt(x, y), pt(x + W, y), pt(x + W - so, y + wh)};
        b2 = {pt(x + so, y + wh), pt(x, y), pt(x + C1, y + H), pt(x + C1, y + H - to)};
        b3 = {pt(x + W - so, y + wh), pt(x + W, y), pt(x + C2, y + H), pt(x + C2, y + H - to)};
        face = {pt(x + so, y + wh), pt(x + C1, y + H - to), pt(x + C2, y + H - to),
                pt(x + W - so, y + wh)};
        break;
    case 2:
        b1 = {pt(x + to, y + C1), pt(x, y + C1), pt(x + W, y), pt(x + W - wh, y + so)};
        b2 = {pt(x + to, y + C2), pt(x, y + C2), pt(x + W, y + H), pt(x + W - wh, y + H - so)};
        b3 = {pt(x + W - wh, y + so), pt(x + W, y), pt(x + W, y + H), pt(x + W - wh, y + H - so)};
        face = {pt(x + to, y + C2), pt(x + W - wh, y + H - so), pt(x + W - wh, y + so),
                pt(x + to, y + C1)};
        break;
    default:
        b1 = {pt(x + wh, y + so), pt(x, y), pt(x, y + H), pt(x + wh, y + H - so)};
        b2 = {pt(x + wh, y + so), pt(x, y), pt(x + W, y + C1), pt(x + W - to, y + C1)};
        b3 = {pt(x + wh, y + H - so), pt(x, y + H), pt(x + W, y + C2), pt(x + W - to, y + C2)};
        face = {pt(x + wh, y + so), pt(x + W - to, y + C1), pt(x + W - to, y + C2),
                pt(x + wh, y + H - so)};
        break;
    }
    const Points *parts[4] = {&b1, &b2, &b3, &face};
    char *cols[4] = {light, slope, dark, c1};
    for (int i = 0; i < 4; i++) {
        colour(core, cols[i]);
        poly(core, *parts[i]);
        lines(core, *parts[i]);
    }
}

/*
 * TKrect --
 *      Draw (modes 0, 2) or erase (mode 1) a RECT object in its style:
 *      boxes 0 to 3, buttons 4, 5, 8, 9, lamp 6, stippled fill 7, etched
 *      frames 10 to 13.  Nothing when the rectangle with room for a drop
 *      shadow lies outside the visible area.  Style 7 leaves the fill
 *      style stippled for the next drawer to reset.
 */
void TKrect(Ktcore *core, int mode, Ktrect *rect)
{
    if (!core || !rect)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &rect->hed, &x, &y, &w, &h);
    if (!TKcripchk(core, x, y, w + 8, h + 8))
        return;
    bool erase = mode == 1;
    char *c1 = erase ? kBack : rect->c1;
    char *c2 = erase ? kBack : rect->c2;
    char *c3 = erase ? kBack : rect->c3;
    int wh = rect->wh & 0xFFFF;
    int ww = (int)(((unsigned)rect->wh >> 16) & 0xFFFF);
    switch (rect->mode) {
    case 0: case 1: case 2: case 3:
        TKdrawbox(core, rect->mode, x, y, w, h, wh, c1, c2, c3);
        break;
    case 4: case 5: case 8: case 9:
        TKdrawbtn(core, rect->mode, x, y, w, h, wh, c1, c2, c3);
        break;
    case 6: {
        char white[] = "#255255255", black[] = "#000000000";
        if (erase)
            TKdrawlmp(core, x, y, w, h, wh, kBack, kBack, kBack);
        else
            TKdrawlmp(core, x, y, w, h, wh, c1, white, black);
        break;
    }
    case 7:
        /* a stipple number outside the panel's sixteen has no pattern */
        if (wh > 15 || !core->ptn || w <= 0 || h <= 0)
            break;
        TKfunctionset(core, GXcopy);
        TKcolorset(core, c1, kBack);
        TKfillset(core, FillStippled, core->ptn[wh]);
        XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
        break;
    case 10: case 11: case 12: case 13:
        TKdrawframe(core, rect->mode, x, y, w, h, wh, ww, c1, c2, c3);
        break;
    default:
        break;
    }
}

namespace kit {

/*
 * styled_fill --
 *      The fill of the new-style shapes: erasing paints solid "back";
 *      drawing sets the tile or stipple of the record (its top-left bit at
 *      (ox, oy) for a caller's bitmap) in pf on pb, swapped for paint mode
 *      1.  fill() paints the shape; afterwards the fill is solid again and
 *      the origin back at (0, 0).
 */
void styled_fill(Ktcore *core, bool erase, int tile, int ptn, char *bit, int bw, int bh,
                 int pmode, char *pf, char *pb, int ox, int oy, void (*fill)(Ktcore *, void *),
                 void *arg)
{
    if (erase) {
        TKpatternset(core, 0);
        TKcolorset(core, kBack, kBack);
        fill(core, arg);
        return;
    }
    TKtileset(core, tile, pmode, ptn, bit, bw, bh);
    if (pmode == 1)
        TKcolorset(core, pb, pf);
    else
        TKcolorset(core, pf, pb);
    if (tile == 2)
        XSetTSOrigin(core->dis, core->gc, ox, oy);
    fill(core, arg);
    TKfillset(core, FillSolid, (Pixmap)~(Pixmap)0);
    if (tile == 2)
        XSetTSOrigin(core->dis, core->gc, 0, 0);
}

/*
 * styled_line --
 *      The outline state of the new-style shapes: erasing draws solid
 *      lines of width fw in "back"; drawing uses solid lines for dash 0,
 *      else the dash index limited to 4 (written back through dash) with
 *      on-off dashes for fmode 2 and double dashes otherwise, in ff on fb
 *      (swapped for fmode 1).
 */
void styled_line(Ktcore *core, bool erase, int fw, int *dash, int fmode, char *ff, char *fb)
{
    TKpatternset(core, 0);
    if (erase) {
        TKdashset2(core, LineSolid, fw, 0);
        TKcolorset(core, kBack, kBack);
        return;
    }
    if (*dash == 0 || *dash < 0) {
        TKdashset2(core, LineSolid, fw, 0);
    } else {
        if (*dash > 4)
            *dash = 4;
        TKdashset2(core, fmode == 2 ? LineOnOffDash : LineDoubleDash, fw, *dash);
    }
    if (fmode == 1)
        TKcolorset(core, fb, ff);
    else
        TKcolorset(core, ff, fb);
}

}  // namespace kit

namespace {

struct RectArg {
    int x, y, w, h;
};

void fill_rect_arg(Ktcore *core, void *arg)
{
    RectArg *r = (RectArg *)arg;
    XFillRectangle(core->dis, target(core), core->gc, r->x, r->y, (unsigned)r->w,
                   (unsigned)r->h);
}

}  // namespace

/*
 * TKnrect --
 *      Draw (modes 0, 2) or erase (mode 1) an NRECT object: a tiled or
 *      stippled fill (mode bit 1) and a dashed frame (bit 0), drawn with
 *      the record's raster function.  A dash index above 4 is limited to 4
 *      and written back into the record.
 */
void TKnrect(Ktcore *core, int mode, Ktnrect *nrect)
{
    if (!core || !nrect)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &nrect->hed, &x, &y, &w, &h);
    if (w <= 0 || h <= 0 || nrect->mode == 0 || !TKcripchk(core, x, y, w, h))
        return;
    bool erase = mode == 1;
    TKfunctionset(core, erase ? GXcopy : nrect->func);
    TKpatternset(core, 0);
    if (nrect->mode & 2) {
        RectArg r = {x, y, w, h};
        kit::styled_fill(core, erase, nrect->tile, nrect->ptn, nrect->bit, nrect->bw,
                         nrect->bh, nrect->pmode, nrect->pf, nrect->pb, x, y, fill_rect_arg,
                         &r);
    }
    if (nrect->mode & 1) {
        kit::styled_line(core, erase, nrect->fw, &nrect->dash, nrect->fmode, nrect->ff,
                         nrect->fb);
        XDrawRectangle(core->dis, target(core), core->gc, x, y,
                       (unsigned)(w > 1 ? w - 1 : w), (unsigned)(h > 1 ? h - 1 : h));
    }
    TKdashset(core, 0);
}
