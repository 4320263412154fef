/*
 * lib003.cpp - integer geometry for hit testing: the zone of a point around
 * a rectangle, segment/edge crossings, rectangle overlap and the side of a
 * line a point lies on.
 */
#include "kitmod.h"

#include <cmath>

KIT_MODULE_VERSION(lib003, "Version 3.0.13-071227  Update '07.12.27");

/* Row: zone of the segment's first point; column: zone of the second.
   0 no contact, 1 contact, 2 top edge, 3 bottom edge, 4 top or left edge,
   5 left edge, 6 right edge, 7 bottom or left edge. */
static const signed char tb_chk[9][9] = {
    {0, 0, 0, 0, 1, 6, 0, 3, 4},
    {0, 0, 0, 2, 1, 2, 2, 1, 2},
    {0, 0, 0, 5, 1, 0, 7, 3, 0},
    {0, 2, 5, 0, 1, 1, 0, 3, 5},
    {1, 1, 1, 1, 1, 1, 1, 1, 1},
    {6, 2, 0, 1, 1, 0, 6, 3, 0},
    {0, 2, 7, 0, 1, 6, 0, 0, 0},
    {3, 1, 3, 3, 1, 3, 0, 0, 0},
    {4, 2, 0, 5, 1, 0, 0, 0, 0},
};

/*
 * pr_zone --
 *      0 to 8: rows above (0), level with (3) and below (6) the rectangle,
 *      plus columns left (0), within (1) and right (2).  The border counts
 *      as inside, so 4 is the closed rectangle.
 */
namespace {

/* The zone with the far edges in 64 bits, so that any int rectangle (and
   the width 2^31 of a normalised INT_MIN) has them where they are. */
int zone(long long px, long long py, long long x, long long y, long long w, long long h)
{
    int row = py < y ? 0 : (py > y + h ? 6 : 3);
    int col = px < x ? 0 : (px > x + w ? 2 : 1);
    return row + col;
}

/* The crossings with every difference taken in floating point. */
int cross(double px1, double py1, double px2, double py2, double y, double x1, double x2)
{
    double a = (y - py1) * (px2 - px1) / (py2 - py1) + px1;
    float fa = (float)a;
    if (!std::isfinite(fa))
        return 0;
    return (float)x1 <= fa && fa <= (float)x2;
}

}  // namespace

int pr_zone(int px, int py, int x, int y, int w, int h)
{
    return zone(px, py, x, y, w, h);
}

/*
 * pr_chkcross --
 *      1 when the line through (px1,py1)-(px2,py2) crosses the horizontal
 *      line y between x1 and x2.  A parallel line gives a non-finite
 *      abscissa and 0.
 */
int pr_chkcross(int px1, int py1, int px2, int py2, int y, int x1, int x2)
{
    return cross(px1, py1, px2, py2, y, x1, x2);
}

int pr_chkcross2(int px1, int py1, int px2, int py2, int x, int y1, int y2)
{
    return cross(py1, px1, py2, px2, x, y1, y2);
}

/*
 * pr_chkzone --
 *      1 when the segment (px1,py1)-(px2,py2) touches the rectangle.
 */
int pr_chkzone(int px1, int py1, int px2, int py2, int ix, int iy, int iw, int ih)
{
    long long x = ix, y = iy, w = iw, h = ih;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    int z1 = zone(px1, py1, x, y, w, h);
    int z2 = zone(px2, py2, x, y, w, h);
    auto top = [&] { return cross(px1, py1, px2, py2, y, x, x + w); };
    auto bottom = [&] { return cross(px1, py1, px2, py2, y + h, x, x + w); };
    auto left = [&] { return cross(py1, px1, py2, px2, x, y, y + h); };
    auto right = [&] { return cross(py1, px1, py2, px2, x + w, y, y + h); };
    switch (tb_chk[z1][z2]) {
    case 1: return 1;
    case 2: return top();
    case 3: return bottom();
    case 4: return top() || left();
    case 5: return left();
    case 6: return right();
    case 7: return bottom() || left();
    default: return 0;
    }
}

/* 1 when the two rectangles overlap; touching edges do not.  The far
   edges are summed in 64 bits, so that sizes up to INT_MAX compare
   right. */
int pr_chkcrip(int x, int y, int w, int h, int cx, int cy, int cw, int ch)
{
    return x < (long long)cx + cw && cx < (long long)x + w && y < (long long)cy + ch &&
           cy < (long long)y + h;
}

/*
 * pr_chkline --
 *      -1 when (x,y) lies above the line through the two points, 1 below,
 *      0 on it, with the line's ordinate rounded in integer arithmetic.
 *      A vertical line has no ordinate: the point is then compared with
 *      the line's upper end.
 */
int pr_chkline(int x, int y, int x1, int y1, int x2, int y2)
{
    int xl = x1, yl = y1, xr = x2, yr = y2;
    if (x2 < x1) {
        xl = x2; yl = y2; xr = x1; yr = y1;
    }
    long long ly;
    if (xr == xl) {
        ly = yl < yr ? yl : yr;
    } else {
        /* differences of ints fit 33 bits; when their product with the
           factor 10 does not fit 64, the ordinate is taken in long double,
           which places it to within a unit on such a steep or long line */
        long long dx = (long long)x - xl, dy = (long long)yr - yl, run = ((long long)xr - xl) * 10;
        long long num;
        if (!__builtin_mul_overflow(dx, dy, &num) && !__builtin_mul_overflow(num, 10LL, &num) &&
            !__builtin_add_overflow(num, 5LL, &num))
            ly = yl + num / run;
        else
            ly = yl + (long long)(((long double)dx * dy * 10 + 5) / run);
    }
    if (y < ly)
        return -1;
    if (y > ly)
        return 1;
    return 0;
}
