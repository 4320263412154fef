// The marker line charts (kind 11 and kind 19 on its side): the points
// for each x mode with missing values and pens, clipping and the pen
// pass, which markers show, the marker records of every shape, what they
// draw, and displays that move, add and reshape markers in place.
#include "charts.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <vector>

using ch::Chart;
using ch::Pt;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen;
const char *kRed = "#255000000";

int mark(int kind, int size) { return (int)((unsigned)size << 16) | kind; }

struct Case {
    const char *name;
    int kind;
    int x, y, w, h, max, min;
    int mark, xmode, step;
    std::vector<int> data;
    std::vector<Pt> want;
    std::vector<int> shown;   // points whose markers show
};

// Kind 11 on columns 10..109, rows 10 (max 100) to 110 (min 0): a value v
// lies on row trunc(110.5 - v).  Kind 19 on rows 10.., columns 10 (min 0)
// to 110 (max 100): column trunc(10.5 + v).
const std::vector<Case> kCases = {
    {"fixed step", 11, 10, 110, 100, 101, 100, 0, mark(1, 6), 1, 20,
     {0, 1, 50, 1, 100, 1}, {{10, 110, 1}, {30, 60, 1}, {50, 10, 1}}, {0, 1, 2}},
    {"a missing value repeats the point", 11, 10, 110, 100, 101, 100, 0, mark(2, 5), 1, 20,
     {50, 1, 0, 0, 70, 1}, {{10, 60, 1}, {10, 60, 1}, {50, 40, 1}}, {0, 1, 2}},
    {"a missing first value is hidden", 11, 10, 110, 100, 101, 100, 0, mark(2, 4), 1, 20,
     {50, 0, 70, 1}, {{10, 60, 0}, {30, 40, 1}}, {1}},
    {"offsets", 11, 10, 110, 100, 101, 100, 0, mark(3, 4), 2, 0,
     {0, 1, 0, 50, 1, 35, 100, 1, 70}, {{10, 110, 1}, {45, 60, 1}, {80, 10, 1}}, {0, 1, 2}},
    {"offsets with a missing value", 11, 10, 110, 100, 101, 100, 0, mark(3, 4), 2, 0,
     {0, 1, 0, 90, 0, 35, 100, 1, 70}, {{10, 110, 1}, {10, 110, 1}, {80, 10, 1}}, {0, 1, 2}},
    {"increments hand a missing value's step on", 11, 10, 110, 100, 101, 100, 0, mark(4, 6),
     3, 0, {0, 1, 5, 30, 0, 10, 50, 1, 20},
     {{15, 110, 1}, {15, 110, 1}, {45, 60, 1}}, {0, 1, 2}},
    {"out through the top and back", 11, 10, 110, 100, 101, 100, 0, mark(5, 4), 1, 20,
     {50, 1, 150, 1, 50, 1},
     {{10, 60, 1}, {20, 10, 2}, {30, -39, 0}, {39, 10, 1}, {50, 60, 1}}, {0, 4}},
    {"pen 2 keeps its marker before an inside point", 11, 10, 110, 100, 101, 100, 0,
     mark(1, 6), 1, 20, {50, 1, 60, 2, 70, 1, 80, 1},
     {{10, 60, 1}, {30, 50, 2}, {50, 40, 1}, {70, 30, 1}}, {0, 1, 2, 3}},
    {"pen 2 then out of the band", 11, 10, 110, 100, 101, 100, 0, mark(1, 6), 1, 20,
     {50, 1, 60, 2, 150, 1}, {{10, 60, 1}, {30, 50, 2}, {38, 10, 0}, {50, -39, 0}}, {0, 1}},
    {"across the whole band", 11, 10, 110, 100, 101, 100, 0, mark(1, 6), 1, 20,
     {50, 1, 150, 1, -50, 1, 50, 1},
     {{10, 60, 1}, {20, 10, 2}, {30, -39, 0}, {34, 10, 1}, {44, 110, 2}, {50, 160, 0},
      {60, 110, 1}, {70, 60, 1}},
     {0, 7}},
    {"ends at the last column", 11, 10, 110, 50, 101, 100, 0, mark(1, 6), 1, 20,
     {0, 1, 0, 1, 0, 1, 0, 1}, {{10, 110, 1}, {30, 110, 1}, {50, 110, 1}}, {0, 1, 2}},
    {"empty range", 11, 10, 110, 100, 101, 50, 50, mark(1, 6), 1, 20, {50, 1, 50, 1}, {}, {}},
    {"one row", 11, 10, 110, 100, 1, 100, 0, mark(1, 6), 1, 20, {50, 1, 50, 1}, {}, {}},
    {"marker kind 6: the line only", 11, 10, 110, 100, 101, 100, 0, mark(6, 6), 1, 20,
     {0, 1, 50, 1}, {{10, 110, 1}, {30, 60, 1}}, {}},
    {"marker size 0: the line only", 11, 10, 110, 100, 101, 100, 0, mark(1, 0), 1, 20,
     {0, 1, 50, 1}, {{10, 110, 1}, {30, 60, 1}}, {}},

    {"on its side, fixed step", 19, 10, 10, 101, 100, 100, 0, mark(1, 6), 1, 20,
     {0, 1, 50, 1, 100, 1}, {{10, 10, 1}, {60, 30, 1}, {110, 50, 1}}, {0, 1, 2}},
    {"on its side, out through the right edge", 19, 10, 10, 101, 100, 100, 0, mark(3, 6), 1,
     20, {50, 1, 150, 1, 50, 1},
     {{60, 10, 1}, {110, 20, 2}, {160, 30, 0}, {110, 40, 1}, {60, 50, 1}}, {0, 4}},
    {"on its side, increments", 19, 10, 10, 101, 100, 100, 0, mark(5, 4), 3, 0,
     {0, 1, 5, 50, 1, 20}, {{10, 15, 1}, {60, 35, 1}}, {0, 1}},
    {"on its side, ends at the last row", 19, 10, 10, 101, 50, 100, 0, mark(4, 4), 1, 20,
     {0, 1, 0, 1, 0, 1, 0, 1}, {{10, 10, 1}, {10, 30, 1}, {10, 50, 1}}, {0, 1, 2}},
};

Ktgrline2 *desc_of(const Case &k)
{
    Ktgrline2 *d = ch::line2_desc(k.kind, k.x, k.y, k.w, k.h, k.max, k.min, k.mark, k.xmode,
                                  k.step, kRed, {});
    d->n = (int)k.data.size() / (k.xmode == 1 ? 2 : 3);
    d->data = (int *)ch::keep_block(sizeof(int) * k.data.size());
    for (size_t i = 0; i < k.data.size(); i++)
        d->data[i] = k.data[i];
    d->ptn = 1 << 16;
    return d;
}

// A marker record as text, read field by field.
std::string describe(const Ktobj *m)
{
    std::ostringstream s;
    if (!m)
        return "none";
    s << "type " << m->type << " flag " << m->flag << " ";
    if (m->type == KOARC) {
        const Ktarc *a = (const Ktarc *)m;
        s << "arc mode " << a->mode << " type " << a->type << " box " << a->x << "," << a->y
          << " " << a->w << "x" << a->h << " angles " << a->as << "," << a->ae << " "
          << a->c1 << " " << a->c2;
    } else if (m->type == KOLINE) {
        const Ktline *l = (const Ktline *)m;
        s << "line mode " << l->mode << " func " << l->func << " pmode " << l->pmode
          << " ptn " << l->ptn << " pc " << l->pc << " " << l->col;
        for (int i = 0; i < 4; i++)
            s << " " << l->pt[i].x << "," << l->pt[i].y;
    } else if (m->type == KOPOLY) {
        const Ktpoly *q = (const Ktpoly *)m;
        s << "poly mode " << q->mode << " func " << q->func << " at " << q->x << "," << q->y
          << " pc " << q->pc << " " << q->c1 << " " << q->c2;
        for (int i = 0; i < 4; i++)
            s << " " << q->pt[i].x << "," << q->pt[i].y;
    }
    return s.str();
}

// The marker the rules ask for: kind 1 or 2 a circle in the box of size
// pixels from (cx - s, cy - s), s = size / 2; 3 a cross from cx +- s;
// 4 or 5 a square with corners cx +- s, cy +- s.
std::string expected(int kind, int size, int cx, int cy, bool shown, const char *col)
{
    std::ostringstream s;
    int h = size / 2;
    s << "type ";
    if (kind <= 2)
        s << KOARC << " flag 1 arc mode " << (kind == 1 ? 1 : 0) << " type 1 box " << cx - h
          << "," << cy - h << " " << size << "x" << size << " angles 0," << (shown ? 360 : 0)
          << " " << col << " " << col;
    else if (kind == 3)
        s << KOLINE << " flag 1 line mode 1 func 3 pmode 0 ptn 0 pc " << (shown ? 2 : 0) << " "
          << col << " " << cx - h << "," << cy - h << " " << cx + h << "," << cy + h << " "
          << cx + h << "," << cy - h << " " << cx - h << "," << cy + h;
    else
        s << KOPOLY << " flag 1 poly mode " << (kind == 4 ? 1 : 0) << " func 3 at 0,0 pc "
          << (shown ? 4 : 0) << " " << col << " " << col << " " << cx - h << "," << cy - h
          << " " << cx - h << "," << cy + h << " " << cx + h << "," << cy + h << " " << cx + h
          << "," << cy - h;
    return s.str();
}

// Checks the line and the 4n marker slots of d against the case.
void check(const Case &k, Ktgrline2 *d, const char *when)
{
    SCOPED_TRACE(when);
    Ktobj **res = d->hed.obj;
    ASSERT_NE(res[0], nullptr);
    Ktline *l = (Ktline *)res[0];
    EXPECT_EQ(l->hed.type, KOLINE);
    EXPECT_EQ(l->mode, 2);
    EXPECT_EQ(l->func, GXcopy);
    EXPECT_EQ(l->ptn, 1 << 16);
    EXPECT_EQ(l->col, d->col);
    EXPECT_EQ(ch::show(ch::points(l)), ch::show(k.want));
    int mk = k.mark & 0xFFFF, size = k.mark >> 16;
    if (mk < 1 || mk > 5 || size == 0) {
        EXPECT_EQ(res[1], nullptr);
        return;
    }
    int n = d->n;
    for (int j = 0; j < 4 * n; j++) {
        bool shown = false;
        int cx = 0, cy = 0;
        if (j < (int)k.want.size()) {
            cx = std::get<0>(k.want[(size_t)j]);
            cy = std::get<1>(k.want[(size_t)j]);
            for (int s : k.shown)
                shown |= s == j;
        }
        EXPECT_EQ(describe(res[j + 1]), expected(mk, size, cx, cy, shown, "#000255000"))
            << "marker " << j;
        EXPECT_NE(res[j + 1]->id, nullptr) << "marker " << j << " entered";
    }
    EXPECT_EQ(res[4 * n + 1], nullptr);
}

// Entry builds, and display rebuilds in place, the line and markers the
// rules give.
TEST(MarkerLines, Records)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : kCases) {
        SCOPED_TRACE(k.name);
        Ktgrcnt *cnt = ch::keep<Ktgrcnt>();
        cnt->core = c.core;
        cnt->back = KTGRNOBACK;
        Ktgrline2 *d = desc_of(k);
        TKgrentry(cnt, 0, d, 0);
        check(k, d, "entry");
        std::vector<Ktobj *> before(d->hed.obj, d->hed.obj + 4 * d->n + 2);
        TKgrdisplay(cnt, 0, d, 0);
        check(k, d, "display");
        EXPECT_EQ(std::vector<Ktobj *>(d->hed.obj, d->hed.obj + 4 * d->n + 2), before);
    }
}

// An x mode outside 1 to 3 registers the chart and builds nothing, at
// entry and at display.
TEST(MarkerLines, UnknownXModeBuildsNothing)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {11, 19}) {
        Ktgrline2 *d = ch::line2_desc(kind, 10, 110, 100, 101, 100, 0, mark(1, 6), 4, 20, kRed,
                                      {0, 1, 50, 1, 0});
        TKgrentry(c.cnt, 0, d, 0);
        EXPECT_NE(d->hed.id, nullptr);
        EXPECT_EQ(d->hed.flag, 1);
        ASSERT_NE(d->hed.obj, nullptr);
        EXPECT_EQ(d->hed.obj[0], nullptr);
        long before = ch::allocations;
        d->xmode = 1;
        TKgrdisplay(c.cnt, 0, d, 0);
        EXPECT_EQ(d->hed.obj[0], nullptr);
        EXPECT_EQ(ch::allocations - before, 1);   // the batch array
    }
}

// What the markers and the line draw: filled squares on the points in the
// marker colour, the line between them in its colour; kind 19 the same
// turned on its side.
TEST(MarkerLines, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline2 *d = ch::line2_desc(11, 10, 110, 100, 101, 100, 0, mark(5, 6), 1, 40, kRed,
                                  {100, 1, 100, 1, 150, 1});
    TKgrentry(c.cnt, 0, d, 0);
    // filled squares from 3 left and above (10, 10) and (50, 10) to 3 right
    // and below, over the line; none where the line left the band
    EXPECT_EQ(c.grab(7, 7, 6, 6).count(G), 36);
    EXPECT_EQ(c.grab(47, 7, 6, 6).count(G), 36);
    EXPECT_EQ(c.pixel(13, 10), R);
    EXPECT_EQ(c.grab(20, 10, 20, 1).count(R), 20);
    EXPECT_EQ(c.grab(0, 0, 120, 4).count(G), 0);

    c.clear();
    Ktgrline2 *e = ch::line2_desc(19, 150, 20, 101, 100, 100, 0, mark(3, 6), 1, 40, kRed,
                                  {0, 1, 0, 1});
    TKgrentry(c.cnt, 0, e, 0);
    // crosses at (150, 20) and (150, 60) over the line down column 150
    for (int i = -3; i <= 3; i++) {
        EXPECT_EQ(c.pixel(150 + i, 20 + i), G) << i;
        EXPECT_EQ(c.pixel(150 + i, 60 - i), G) << i;
    }
    EXPECT_EQ(c.grab(150, 24, 1, 33).count(R), 33);
}

// Markers on points at the ends of the int range: a cross's or a square's
// corners are its point's 16-bit coordinates (as the line stores them)
// plus or minus half the size, in 16 bits; a circle's box starts half the
// size from the point, limited to the int range.  Entry and display give
// the same records.
TEST(MarkerLines, MarkersAtTheEndsOfTheIntRange)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    struct Far {
        const char *name;
        int kind, x, y, w, h, mark, step;
        std::vector<int> data;
        std::vector<std::pair<long long, long long>> at;   // the points, unwrapped
    };
    const int M = INT_MAX, m = INT_MIN;
    const std::vector<Far> cases = {
        {"crosses up to the last column", 11, M - 2, 110, 10, 101, mark(3, 6), 1,
         {0, 1, 50, 1, 100, 1}, {{M - 2LL, 110}, {M - 1LL, 60}, {M, 10}}},
        {"squares of negative size on the last row", 11, 10, M, 100, 101, mark(5, -6), 20,
         {0, 1, 100, 1}, {{10, M}, {30, M - 100LL}}},
        // (min lands on column x + 1 here: x.5 truncates toward zero)
        {"circles from the first column, on its side", 19, m + 1, 10, 101, 100, mark(1, 6), 20,
         {0, 1, 50, 1}, {{m + 2LL, 10}, {m + 52LL, 30}}},
        {"circles of the most negative size on the last column", 11, M - 2, 110, 10, 101,
         mark(2, -32768), 1, {0, 1, 100, 1}, {{M - 2LL, 110}, {M - 1LL, 10}}},
    };
    for (const Far &k : cases) {
        SCOPED_TRACE(k.name);
        Ktgrline2 *d = ch::line2_desc(k.kind, k.x, k.y, k.w, k.h, 100, 0, k.mark, 1, k.step,
                                      kRed, {});
        d->n = (int)k.data.size() / 2;
        d->data = (int *)ch::keep_block(sizeof(int) * k.data.size());
        std::copy(k.data.begin(), k.data.end(), d->data);
        int kind = k.mark & 0xFFFF, size = (short)(k.mark >> 16), s = size / 2;
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass ? "display" : "entry");
            if (pass == 0)
                TKgrentry(c.cnt, 0, d, 0);
            else
                TKgrdisplay(c.cnt, 0, d, 0);
            Ktobj **res = d->hed.obj;
            ASSERT_NE(res[0], nullptr);
            auto pts = ch::points((Ktline *)res[0]);
            ASSERT_EQ(pts.size(), k.at.size());
            for (size_t j = 0; j < k.at.size(); j++) {
                long long px = k.at[j].first, py = k.at[j].second;
                EXPECT_EQ(std::get<0>(pts[j]), (short)px) << j;
                EXPECT_EQ(std::get<1>(pts[j]), (short)py) << j;
                const Ktobj *o = res[j + 1];
                ASSERT_NE(o, nullptr);
                if (kind <= 2) {
                    const Ktarc *a = (const Ktarc *)o;
                    auto lim = [](long long v) {
                        return v > INT_MAX ? INT_MAX : v < -INT_MAX ? -INT_MAX : (int)v;
                    };
                    EXPECT_EQ(a->x, lim(px - s)) << j;
                    EXPECT_EQ(a->y, lim(py - s)) << j;
                    EXPECT_EQ(a->w, size);
                    EXPECT_EQ(a->ae, 360) << j;
                    continue;
                }
                const Ktptdt *q = kind == 3 ? ((const Ktline *)o)->pt : ((const Ktpoly *)o)->pt;
                short x = (short)px, y = (short)py;
                // cross: (-,-) (+,+) (+,-) (-,+); square: (-,-) (-,+) (+,+) (+,-)
                const int cross[4][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
                const int square[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                for (int i = 0; i < 4; i++) {
                    const int *sg = kind == 3 ? cross[i] : square[i];
                    EXPECT_EQ(q[i].x, (short)(x + sg[0] * s)) << j << " corner " << i;
                    EXPECT_EQ(q[i].y, (short)(y + sg[1] * s)) << j << " corner " << i;
                }
            }
        }
    }
}

// Display moves the line and markers in place and keeps nothing new; it
// makes the markers a display asks for that entry did not make (markers
// switched on, more values) and replaces markers whose shape changed.
TEST(MarkerLines, DisplayMovesAddsAndReshapesMarkers)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline2 *d = ch::line2_desc(11, 10, 110, 100, 101, 100, 0, mark(2, 6), 1, 20, kRed,
                                  {10, 1, 20, 1});
    TKgrentry(c.cnt, 0, d, 0);
    std::vector<Ktobj *> made(d->hed.obj, d->hed.obj + 10);
    d->data[0] = 60;
    d->data[2] = 70;
    EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 0, d, 0); }));
    EXPECT_EQ(std::vector<Ktobj *>(d->hed.obj, d->hed.obj + 10), made);
    EXPECT_EQ(describe(d->hed.obj[1]), expected(2, 6, 10, 50, true, "#000255000"));
    EXPECT_EQ(c.pixel(10, 50), G);
    EXPECT_EQ(c.pixel(30, 40), G);

    // markers of another shape replace the circles, which draw nothing more
    d->mark = mark(4, 6);
    TKgrdisplay(c.cnt, 0, d, 0);
    Ktobj **res = d->hed.obj;
    for (int j = 1; j <= 8; j++)
        EXPECT_EQ(res[j]->type, KOPOLY) << j;
    EXPECT_EQ(describe(res[2]), expected(4, 6, 30, 40, true, "#000255000"));
    EXPECT_NE(res[2]->id, nullptr);
    c.clear();
    TKdisplay(c.core, 2, NULL);   // every object the panel holds
    EXPECT_EQ(c.pixel(27, 40), G);   // the square's outline
    EXPECT_EQ(c.pixel(30, 40), R);   // the line's end in its middle
    EXPECT_EQ(c.pixel(29, 39), W);   // no filled circle left inside it

    // more values than entry made room for: the new points get markers
    d->data = ch::ints({60, 1, 70, 1, 80, 1, 90, 1});
    d->n = 4;
    TKgrdisplay(c.cnt, 0, d, 0);
    res = d->hed.obj;
    EXPECT_EQ(res[0], made[0]);
    EXPECT_EQ(describe(res[4]), expected(4, 6, 70, 20, true, "#000255000"));
    EXPECT_EQ(describe(res[16]), expected(4, 6, 0, 0, false, "#000255000"));
    EXPECT_NE(res[16]->id, nullptr);
    EXPECT_EQ(res[17], nullptr);
    EXPECT_EQ(c.pixel(67, 20), G);

    // a chart entered without markers gets them when they are switched on
    Ktgrline2 *e = ch::line2_desc(19, 150, 20, 101, 100, 100, 0, mark(0, 6), 1, 40, kRed,
                                  {0, 1, 50, 1});
    TKgrentry(c.cnt, 0, e, 0);
    EXPECT_EQ(e->hed.obj[1], nullptr);
    e->mark = mark(3, 6);
    TKgrdisplay(c.cnt, 0, e, 0);
    EXPECT_EQ(describe(e->hed.obj[2]), expected(3, 6, 200, 60, true, "#000255000"));
    EXPECT_EQ(c.pixel(197, 57), G);
}

}  // namespace
