/*
 * kitmod004.cpp - lines: the LINE object (polyline, segments or a graph
 * with gaps), the ruled lines KEI and the general line GLINE clipped to
 * its rectangle and drawn in colour bands; the conversion of point lists
 * through an object's geometry, and the request splitting that keeps any
 * list of points within what every X server accepts.
 */
#include "kitmod.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

KIT_MODULE_VERSION(kitmod004, "Version 3.0.15-180731  Update '18.07.31");

namespace {

char kBack[] = "back";
char kBlack[] = "#000000000";

/* Most points of one polyline request and most segments of one request. */
const int kLinePiece = 256;
const int kSegPiece = 128;

/* Points of a graph whose flags DrawGraph tests at once: eight points
   are 24 shorts, three sets of eight lanes of the compiler's vector type
   (plain instructions where the machine has no vector unit). */
const int kGraphBlock = 8;
typedef unsigned short Lanes16 __attribute__((vector_size(16)));
static_assert(sizeof(Ktptgr) == 3 * sizeof(short) &&
                  kGraphBlock * sizeof(Ktptgr) == 3 * sizeof(Lanes16),
              "eight graph points fill three sets of lanes");
static_assert(offsetof(Ktptgr, x) == offsetof(XPoint, x) &&
                  offsetof(Ktptgr, y) == offsetof(XPoint, y) &&
                  sizeof(XPoint) == 2 * sizeof(short),
              "a graph point starts as an XPoint");

/* The flag lanes of the three sets and the value 1 in them. */
const unsigned short kAll = 0xFFFF;
const Lanes16 kFlagLanes[3] = {{0, 0, kAll, 0, 0, kAll, 0, 0},
                               {kAll, 0, 0, kAll, 0, 0, kAll, 0},
                               {0, kAll, 0, 0, kAll, 0, 0, kAll}};
const Lanes16 kFlagOne[3] = {{0, 0, 1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0, 1, 0},
                             {0, 1, 0, 0, 1, 0, 0, 1}};

/* Whether all kGraphBlock points held in a, b and c are flagged 1. */
inline bool block_drawn(Lanes16 a, Lanes16 b, Lanes16 c)
{
    Lanes16 off = ((a & kFlagLanes[0]) ^ kFlagOne[0]) | ((b & kFlagLanes[1]) ^ kFlagOne[1]) |
                  ((c & kFlagLanes[2]) ^ kFlagOne[2]);
    uint64_t half[2];
    memcpy(half, &off, sizeof half);
    return (half[0] | half[1]) == 0;
}

/*
 * copy_drawn --
 *      Copies the x and y of the points at in to out, eight at a time,
 *      while all eight are flagged 1; returns how many points that was
 *      (a multiple of eight, at most n).  Built for the plain machine and
 *      again for one with byte shuffles, the better chosen at load time.
 */
typedef unsigned char Bytes __attribute__((vector_size(16)));

#if defined(__x86_64__) || defined(__i386__)
#define WITH_SHUFFLES __attribute__((target_clones("default", "ssse3")))
#else
#define WITH_SHUFFLES
#endif

WITH_SHUFFLES int copy_drawn(XPoint *out, const Ktptgr *in, int n)
{
    int j = 0;
    for (; n - j >= kGraphBlock; j += kGraphBlock) {
        Lanes16 v0, v1, v2;
        memcpy(&v0, in + j, sizeof v0);
        memcpy(&v1, (const char *)(in + j) + sizeof v0, sizeof v1);
        memcpy(&v2, (const char *)(in + j) + 2 * sizeof v0, sizeof v2);
        if (!block_drawn(v0, v1, v2))
            break;
        /* each point's x and y, four points from two sets of lanes */
        Bytes a = __builtin_shufflevector((Bytes)v0, (Bytes)v1, 0, 1, 2, 3, 6, 7, 8, 9, 12, 13,
                                          14, 15, 18, 19, 20, 21);
        Bytes b = __builtin_shufflevector((Bytes)v1, (Bytes)v2, 8, 9, 10, 11, 14, 15, 16, 17, 20,
                                          21, 22, 23, 26, 27, 28, 29);
        memcpy(out + j, &a, sizeof a);
        memcpy(out + j + 4, &b, sizeof b);
    }
    return j;
}

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

short clamp16(int v)
{
    return (short)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

/* One design point to window coordinates through obj's geometry. */
void map_point(Ktcore *core, Ktobj *obj, int x, int y, short *ox, short *oy)
{
    int gx = x, gy = y;
    TKgeometry(core, obj, &gx, &gy, NULL, NULL);
    *ox = clamp16(gx);
    *oy = clamp16(gy);
}

/* Draw a graph, polyline or segment list of a LINE or GLINE record. */
void draw_points(Ktcore *core, Ktobj *obj, int lmode, int relative, int pc, Ktptdt *pt)
{
    Display *dis = core->dis;
    Drawable d = target(core);
    if (!pt)
        return;
    if (lmode == 0 && pc > 1) {
        Ktptdt *p = TKptoffset(core, obj, relative ? 1 : 0, pt, pc);
        TXDrawLines(dis, d, core->gc, p, pc, CoordModeOrigin);
        free(p);
    } else if (lmode == 1 && pc > 0) {
        /* a line that nothing scales only moves with its group: its
           points are moved here, else mapped one by one */
        int dx = 0, dy = 0;
        bool shift = kit::geometry_shift(core, obj, &dx, &dy);
        Ktptdt *p = shift ? NULL : TKptoffset(core, obj, 0, pt, 2 * pc);
        /* Each segment is drawn on its own (its dashes start anew), so one
           that lies wholly beyond an edge of the drawing surface, by more
           than the line's width, can be left out: a ruled line of
           thousands of segments sends only those near the window. */
        int lo_x = -32768, hi_x = 32767, lo_y = -32768, hi_y = 32767;
        XGCValues v;
        if (XGetGCValues(dis, core->gc, GCLineWidth, &v)) {
            int m = v.line_width + 2;
            int W = std::max({core->ww, core->ix + core->iw, 1});
            int H = std::max({core->wh, core->iy + core->ih, 1});
            lo_x = -m;
            lo_y = -m;
            hi_x = 2 * W + m;
            hi_y = 2 * H + m;
        }
        std::vector<XSegment> segs;
        segs.reserve((size_t)pc);
        if (shift) {
            /* the same test on the record's points: clamping keeps the
               order and the edges lie within 16 bits (an edge at the
               limit leaves nothing beyond it), so a segment passed over
               costs four compares and nothing more */
            long long lx = lo_x <= -32768 ? LLONG_MIN : (long long)lo_x - dx;
            long long ly = lo_y <= -32768 ? LLONG_MIN : (long long)lo_y - dy;
            long long hx = hi_x >= 32767 ? LLONG_MAX : (long long)hi_x - dx;
            long long hy = hi_y >= 32767 ? LLONG_MAX : (long long)hi_y - dy;
            int Lx = (int)std::max<long long>(lx, INT_MIN);
            int Ly = (int)std::max<long long>(ly, INT_MIN);
            int Hx = (int)std::min<long long>(hx, INT_MAX);
            int Hy = (int)std::min<long long>(hy, INT_MAX);
            for (int i = 0; i < pc; i++) {
                const Ktptdt &a = pt[2 * i], &b = pt[2 * i + 1];
                if ((a.y < Ly && b.y < Ly) || (a.y > Hy && b.y > Hy) || (a.x < Lx && b.x < Lx) ||
                    (a.x > Hx && b.x > Hx))
                    continue;
                segs.push_back({clamp16(a.x + dx), clamp16(a.y + dy), clamp16(b.x + dx),
                                clamp16(b.y + dy)});
            }
        } else {
            for (int i = 0; i < pc; i++) {
                XSegment sg = {p[2 * i].x, p[2 * i].y, p[2 * i + 1].x, p[2 * i + 1].y};
                if ((sg.x1 < lo_x && sg.x2 < lo_x) || (sg.x1 > hi_x && sg.x2 > hi_x) ||
                    (sg.y1 < lo_y && sg.y2 < lo_y) || (sg.y1 > hi_y && sg.y2 > hi_y))
                    continue;
                segs.push_back(sg);
            }
        }
        free(p);
        if (!segs.empty())
            TXDrawSegments(dis, d, core->gc, segs.data(), (int)segs.size());
    } else if (lmode == 2 && pc > 1) {
        if (kit::geometry_identity(core, obj)) {
            /* the points are window points already */
            DrawGraph(dis, d, core->gc, (Ktptgr *)pt, pc);
            return;
        }
        Ktptgr *g = TKpgoffset(core, obj, (Ktptgr *)pt, pc);
        DrawGraph(dis, d, core->gc, g, pc);
        free(g);
    }
}

}  // namespace

/*
 * TKptoffset --
 *      A new array (the caller frees it) of the n points converted to
 *      window coordinates through line's geometry.  Mode 1 takes every
 *      point after the first as a step from the one before; the sums are
 *      formed in design coordinates, so steps scale like absolute points.
 */
Ktptdt *TKptoffset(Ktcore *core, Ktobj *line, int mode, Ktptdt *pts, int n)
{
    Ktptdt *out = (Ktptdt *)TKmalloc((int)sizeof(Ktptdt) * (n > 0 ? n : 1));
    if (!core || !line || !pts)
        return out;
    /* a line of a group that nothing scales only moves with the group */
    int dx = 0, dy = 0;
    bool same = n > 0 && kit::geometry_shift(core, line, &dx, &dy);
    int sx = 0, sy = 0;
    for (int i = 0; i < n; i++) {
        if (mode == 1 && i > 0) {
            sx += pts[i].x;
            sy += pts[i].y;
        } else {
            sx = pts[i].x;
            sy = pts[i].y;
        }
        if (same) {
            out[i].x = clamp16(sx + dx);
            out[i].y = clamp16(sy + dy);
        } else {
            map_point(core, line, sx, sy, &out[i].x, &out[i].y);
        }
    }
    return out;
}

/*
 * TKpgoffset --
 *      The same for graph points (absolute only), keeping each flag.
 */
Ktptgr *TKpgoffset(Ktcore *core, Ktobj *line, Ktptgr *pts, int n)
{
    Ktptgr *out = (Ktptgr *)TKmalloc((int)sizeof(Ktptgr) * (n > 0 ? n : 1));
    if (!core || !line || !pts)
        return out;
    if (n > 0 && kit::geometry_identity(core, line)) {
        memcpy(out, pts, sizeof(Ktptgr) * (size_t)n);
        return out;
    }
    for (int i = 0; i < n; i++) {
        map_point(core, line, pts[i].x, pts[i].y, &out[i].x, &out[i].y);
        out[i].flg = pts[i].flg;
    }
    return out;
}

namespace {

/*
 * line_piece --
 *      Points per request of a polyline of n points drawn with gc.  A thin
 *      solid line drawn with a function that gives the same pixel when it
 *      is applied twice leaves the same pixels whether its pieces overlap
 *      by one point or not, so it goes out in requests as long as the
 *      server takes; any other line (dashes restart and wide joins become
 *      caps at a piece's end, XOR clears the shared point) keeps the
 *      pieces of at most 256 points.
 */
int line_piece(Display *dis, GC gc, int n)
{
    if (n <= kLinePiece)
        return kLinePiece;
    XGCValues v;
    if (!XGetGCValues(dis, gc, GCFunction | GCLineWidth | GCLineStyle, &v))
        return kLinePiece;
    switch (v.function) {
    case GXclear: case GXand: case GXcopy: case GXnoop: case GXor: case GXcopyInverted:
    case GXset:
        break;
    default:
        return kLinePiece;
    }
    if (v.line_width != 0 || v.line_style != LineSolid)
        return kLinePiece;
    /* a PolyLine request is 3 words and a word per point, and one word
       more when it is sent as a big request (0: the server has none) */
    long big = XExtendedMaxRequestSize(dis);
    long most = big > 0 ? big - 4 : XMaxRequestSize(dis) - 3;
    return most > kLinePiece ? (int)std::min<long>(most, INT_MAX) : kLinePiece;
}

}  // namespace

/*
 * TXDrawLines --
 *      A polyline of any length, in requests of at most 256 points that
 *      overlap by one point so that the line stays continuous, or of as
 *      many points as a request takes where that leaves the same pixels
 *      (line_piece, big requests included); a single point is drawn as a
 *      point.  Points given relative to the previous one are made
 *      absolute first, since every piece starts afresh.
 */
void TXDrawLines(Display *dis, Drawable d, GC gc, XPoint *pts, int n, int coordmode)
{
    if (!dis || !pts || n <= 0)
        return;
    int piece = line_piece(dis, gc, n);
    std::vector<XPoint> abs;
    if (coordmode == CoordModePrevious && n > piece) {
        abs.assign(pts, pts + n);
        for (int i = 1; i < n; i++) {
            abs[(size_t)i].x = (short)(abs[(size_t)i].x + abs[(size_t)i - 1].x);
            abs[(size_t)i].y = (short)(abs[(size_t)i].y + abs[(size_t)i - 1].y);
        }
        pts = abs.data();
        coordmode = CoordModeOrigin;
    }
    if (n == 1) {
        XDrawPoint(dis, d, gc, pts[0].x, pts[0].y);
        return;
    }
    for (int start = 0; start < n - 1; start += piece - 1) {
        int cnt = n - start < piece ? n - start : piece;
        XDrawLines(dis, d, gc, pts + start, cnt, coordmode);
    }
}

/*
 * TXDrawSegments --
 *      Segments in requests of at most 128.
 */
void TXDrawSegments(Display *dis, Drawable d, GC gc, XSegment *segs, int n)
{
    if (!dis || !segs)
        return;
    for (int start = 0; start < n; start += kSegPiece) {
        int cnt = n - start < kSegPiece ? n - start : kSegPiece;
        XDrawSegments(dis, d, gc, segs + start, cnt);
    }
}

/*
 * DrawGraph --
 *      A graph from flagged points: points flagged 1 or 2 are collected,
 *      a point flagged 2 ends the current polyline, which is drawn, and
 *      what is left at the end is drawn too; other flags are skipped.
 */
void DrawGraph(Display *dis, Drawable d, GC gc, Ktptgr *pts, int n)
{
    if (!dis || !pts || n <= 0)
        return;
    std::unique_ptr<XPoint[]> run(new XPoint[(size_t)n]);
    XPoint *out = run.get();
    int k = 0;
    for (int i = 0; i < n; i++) {
        /* a run of points flagged 1, as in a chart's long line: blocks
           of eight such points copied at once, then one at a time up to
           the first other point (a point's x and y lie as an XPoint's) */
        int j = i;
        int whole = copy_drawn(out + k, pts + j, n - j);
        j += whole;
        k += whole;
        while (j < n && pts[j].flg == 1) {
            memcpy(&out[k], &pts[j], sizeof(XPoint));
            k++;
            j++;
        }
        if (j == n)
            break;
        i = j;
        short f = pts[i].flg;
        if (f != 1 && f != 2)
            continue;
        out[k].x = pts[i].x;
        out[k].y = pts[i].y;
        k++;
        if (f == 2) {
            TXDrawLines(dis, d, gc, out, k, CoordModeOrigin);
            k = 0;
        }
    }
    if (k > 0)
        TXDrawLines(dis, d, gc, out, k, CoordModeOrigin);
}

/*
 * TKline --
 *      Draw (modes 0, 2) or erase (mode 1) a LINE object: a polyline
 *      (absolute or relative points), segments or a graph, in the record's
 *      line pattern and raster function; a mode whose high half is 1 draws
 *      with the XOR rubber-band colours.  Lines are back to solid width 0
 *      afterwards.
 */
void TKline(Ktcore *core, int mode, Ktline *line)
{
    if (!core || !line)
        return;
    TKpatternset(core, 0);
    TKdashset(core, line->ptn);
    if (mode == 1) {
        TKfunctionset(core, GXcopy);
        TKcolorset(core, kBack, kBack);
    } else {
        TKfunctionset(core, line->func);
        if (((unsigned)line->mode >> 16) == 1)
            TKrubberColorset(core, line->col, kBack);
        else
            TKcolorset(core, line->col, kBack);
    }
    draw_points(core, &line->hed, line->mode & 0xFFFF, line->pmode, line->pc, line->pt);
    TKdashset(core, 0);
}

/*
 * TKkei --
 *      Draw (modes 0, 2) or erase (mode 1) ruled lines: lc parallel rules
 *      of length len, vertical when bit 0 of mode is set, spaced by the
 *      constant delta (mode -1, 0, 1) or by the steps of the int table at
 *      delta.  All rules go out in one request.
 */
void TKkei(Ktcore *core, int mode, Ktkei *kei)
{
    if (!core || !kei)
        return;
    TKpatternset(core, 0);
    TKdashset(core, kei->ptn);
    if (mode == 1) {
        TKfunctionset(core, GXcopy);
        TKcolorset(core, kBack, kBack);
    } else {
        TKfunctionset(core, kei->func);
        TKcolorset(core, kei->col, kBack);
    }
    int lc = kei->lc;
    bool table = kei->mode < -1 || kei->mode > 1;
    const int *steps = table ? (const int *)(intptr_t)kei->delta : NULL;
    if (lc > 0 && (!table || steps)) {
        bool vertical = (kei->mode & 1) != 0;
        std::vector<XSegment> segs((size_t)lc);
        int x = kei->x, y = kei->y;
        for (int i = 0; i < lc; i++) {
            int ex = vertical ? x : x + kei->len;
            int ey = vertical ? y + kei->len : y;
            XSegment &s = segs[(size_t)i];
            map_point(core, &kei->hed, x, y, &s.x1, &s.y1);
            map_point(core, &kei->hed, ex, ey, &s.x2, &s.y2);
            int step = table ? steps[i] : (int)kei->delta;
            /* a horizontal set of zero length steps along x */
            if (vertical || kei->len == 0)
                x += step;
            else
                y += step;
        }
        XDrawSegments(core->dis, target(core), core->gc, segs.data(), lc);
    }
    TKdashset(core, 0);
}

/*
 * TKgline --
 *      Draw (modes 0, 2) or erase (mode 1) a general line: a LINE-like
 *      graph clipped to the record's rectangle, in one colour or in bands
 *      side by side along x (pmode 1) or one above the other (any other
 *      non-zero pmode); what the bands leave is drawn in black.  The clip
 *      is removed and the line style reset before returning.
 */
void TKgline(Ktcore *core, int mode, Ktgline *gline)
{
    if (!core || !gline)
        return;
    Display *dis = core->dis;
    GC gc = core->gc;
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &gline->hed, &x, &y, &w, &h);
    TKpatternset(core, 0);
    TKdashset2(core, LineOnOffDash, gline->lw, gline->ptn);

    auto clip = [&](int cx, int cy, int cw, int ch) {
        XRectangle r;
        r.x = clamp16(cx);
        r.y = clamp16(cy);
        r.width = (unsigned short)(cw > 0 ? (cw > 65535 ? 65535 : cw) : 0);
        r.height = (unsigned short)(ch > 0 ? (ch > 65535 ? 65535 : ch) : 0);
        XSetClipRectangles(dis, gc, 0, 0, &r, 1, Unsorted);
    };
    auto draw = [&]() {
        draw_points(core, &gline->hed, gline->lmode, gline->amode, gline->pc, gline->pt);
    };

    clip(x, y, w, h);
    if (mode == 1) {
        TKfunctionset(core, GXcopy);
        TKcolorset(core, gline->bc, kBack);
        draw();
    } else {
        TKfunctionset(core, gline->func);
        if (gline->pmode == 0) {
            TKcolorset(core, gline->fc, kBack);
            draw();
        } else if (!gline->cldt) {
            TKcolorset(core, kBlack, kBack);
            draw();
        } else {
            bool across = gline->pmode == 1;
            int px = 0, py = 0;
            for (Ktcldt *b = gline->cldt; b->col && px < w && py < h; b++) {
                if (across) {
                    int bw = b->w < w - px ? b->w : w - px;
                    if (bw > 0) {
                        clip(x + px, y, bw, h);
                        TKcolorset(core, b->col, kBack);
                        draw();
                    }
                    px += b->w;
                } else {
                    int bh = b->w < h - py ? b->w : h - py;
                    if (bh > 0) {
                        clip(x, y + py, w, bh);
                        TKcolorset(core, b->col, kBack);
                        draw();
                    }
                    py += b->w;
                }
            }
            if (across ? px < w : py < h) {
                if (across)
                    clip(x + (px > 0 ? px : 0), y, w - (px > 0 ? px : 0), h);
                else
                    clip(x, y + (py > 0 ? py : 0), w, h - (py > 0 ? py : 0));
                TKcolorset(core, kBlack, kBack);
                draw();
            }
        }
    }
    TKdashset(core, 0);
    XSetClipMask(dis, gc, None);
}
