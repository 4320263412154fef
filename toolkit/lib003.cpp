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
int pr_zone(int px, int py, int x, int y, int w, int h)
{
    int row = py < y ? 0 : (py > y + h ? 6 : 3);
    int col = px < x ? 0 : (px > x + w ? 2 : 1);
    return row + col;
}

/*
 * pr_chkcross --
 *      1 when the line through (px1,py1)-(px2,py2) crosses the horizontal
 *      line y between x1 and x2.  A parallel line gives a non-finite
 *      abscissa and 0.
 */
int pr_chkcross(int px1, int py1, int px2, int py2, int y, int x1, int x2)
{
    double a = (double)(y - py1) * (double)(px2 - px1) / (double)(py2 - py1) + px1;
    float fa = (float)a;
    if (!std::isfinite(fa))
        return 0;
    return (float)x1 <= fa && fa <= (float)x2;
}

int pr_chkcross2(int px1, int py1, int px2, int py2, int x, int y1, int y2)
{
    double o = (double)(x - px1) * (double)(py2 - py1) / (double)(px2 - px1) + py1;
    float fo = (float)o;
    if (!std::isfinite(fo))
        return 0;
    return (float)y1 <= fo && fo <= (float)y2;
}

/*
 * pr_chkzone --
 *      1 when the segment (px1,py1)-(px2,py2) touches the rectangle.
 */
int pr_chkzone(int px1, int py1, int px2, int py2, int x, int y, int w, int h)
{
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    int z1 = pr_zone(px1, py1, x, y, w, h);
    int z2 = pr_zone(px2, py2, x, y, w, h);
    auto top = [&] { return pr_chkcross(px1, py1, px2, py2, y, x, x + w); };
    auto bottom = [&] { return pr_chkcross(px1, py1, px2, py2, y + h, x, x + w); };
    auto left = [&] { return pr_chkcross2(px1, py1, px2, py2, x, y, y + h); };
    auto right = [&] { return pr_chkcross2(px1, py1, px2, py2, x + w, y, y + h); };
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
    if (xr == xl)
        ly = yl < yr ? yl : yr;
    else
        ly = yl + ((long long)(x - xl) * (yr - yl) * 10 + 5) / ((long long)(xr - xl) * 10);
    if (y < ly)
        return -1;
    if (y > ly)
        return 1;
    return 0;
}
