// The line chart (kind 1) and the step charts (kinds 10 and 14): the
// graph points the builders compute (mapping, truncation, clipping at the
// band's edges, pens), what they draw, and displays that recompute the
// same records in place, growing them when the count grows.
#include "charts.h"

#include <cmath>
#include <vector>

using ch::Chart;
using ch::Pt;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed;
const char *kRed = "#255000000";

struct Case {
    const char *name;
    int kind;
    int x, y, w, h, max, min, step;
    std::vector<int> data;
    std::vector<Pt> want;
};

Ktgrline *desc_of(const Case &k)
{
    Ktgrline *d = ch::line_desc(k.kind, k.x, k.y, k.w, k.h, k.max, k.min, k.step, kRed, {});
    d->n = (int)k.data.size() / (k.kind == 14 ? 2 : 1);
    d->data = (int *)ch::keep_block(sizeof(int) * k.data.size());
    for (size_t i = 0; i < k.data.size(); i++)
        d->data[i] = k.data[i];
    return d;
}

// Kind 1 on the band x 10.., rows 10 (max 100) to 110 (min 0): row 110 - v.
// Kinds 10 and 14 on rows 10 (max) to 110 (min), h 100: row 110 - v.
const std::vector<Case> kCases = {
    {"inside", 1, 10, 110, 100, 101, 100, 0, 20, {0, 50, 100, 25},
     {{10, 110, 1}, {30, 60, 1}, {50, 10, 1}, {70, 85, 1}}},
    {"out through the top and back", 1, 10, 110, 100, 101, 100, 0, 20, {50, 150, 50},
     {{10, 60, 1}, {20, 10, 2}, {30, -40, 0}, {40, 10, 1}, {50, 60, 1}}},
    {"across the whole band", 1, 10, 110, 100, 101, 100, 0, 20, {50, 150, -50, 50},
     {{10, 60, 1}, {20, 10, 2}, {30, -40, 0}, {35, 10, 1}, {45, 110, 2}, {50, 160, 0},
      {60, 110, 1}, {70, 60, 1}}},
    {"first value outside", 1, 10, 110, 100, 101, 100, 0, 20, {150, 50},
     {{10, -40, 0}, {20, 10, 1}, {30, 60, 1}}},
    {"stays outside", 1, 10, 110, 100, 101, 100, 0, 20, {50, -50, -60, 50},
     {{10, 60, 1}, {20, 110, 2}, {30, 160, 0}, {50, 170, 0}, {60, 110, 1}, {70, 60, 1}}},
    {"ends at the last column", 1, 10, 110, 50, 101, 100, 0, 20, {0, 0, 0, 0},
     {{10, 110, 1}, {30, 110, 1}, {50, 110, 1}}},
    {"step 0", 1, 10, 110, 50, 101, 100, 0, 0, {0, 50, 100},
     {{10, 110, 1}, {10, 60, 1}, {10, 10, 1}}},
    // top -79: 50 maps to -79 + 49.5, truncated toward zero
    {"truncation toward zero", 1, 10, 20, 100, 100, 100, 0, 20, {100, 50, 25, 0},
     {{10, -79, 1}, {30, -29, 1}, {50, -4, 1}, {70, 20, 1}}},
    {"empty range", 1, 10, 110, 100, 101, 5, 5, 20, {5, 5}, {}},
    {"inverted range", 1, 10, 110, 100, 101, 0, 100, 20, {5, 5}, {}},
    {"one column", 1, 10, 110, 1, 101, 100, 0, 20, {5, 5}, {}},
    {"one row", 1, 10, 110, 100, 1, 100, 0, 20, {5, 5}, {}},
    {"no values", 1, 10, 110, 100, 101, 100, 0, 20, {}, {}},
    // a range shorter than the series (rows 10 + 25 * (4 - v)): the
    // crossings after runs of values inside start from the run's last point
    {"short range, in and out", 1, 10, 110, 100, 101, 4, 0, 10, {2, 3, 6, 1, 4, 0, -2, -3, 2},
     {{10, 60, 1}, {20, 35, 1}, {23, 10, 2}, {30, -40, 0}, {34, 10, 1}, {40, 85, 1},
      {50, 10, 1}, {60, 110, 1}, {60, 110, 2}, {70, 160, 0}, {80, 185, 0}, {86, 110, 1},
      {90, 60, 1}}},
    {"short range, ends at the last column", 1, 10, 110, 50, 101, 1, 0, 20, {0, 1, 0, 1, 0},
     {{10, 110, 1}, {30, 10, 1}, {50, 110, 1}}},

    {"runs and steps", 10, 10, 110, 100, 100, 100, 0, 20, {0, 50, 50, 100},
     {{10, 110, 1}, {30, 110, 1}, {30, 60, 1}, {50, 60, 1}, {70, 60, 1}, {70, 10, 1},
      {90, 10, 1}}},
    {"first value above", 10, 10, 110, 100, 100, 100, 0, 20, {150, 50, 50},
     {{30, -40, 0}, {30, 10, 1}, {30, 60, 1}, {50, 60, 1}, {70, 60, 1}}},
    {"steps cut at the edges", 10, 10, 110, 100, 100, 100, 0, 20, {50, -50, 150, 50},
     {{10, 60, 1}, {30, 60, 1}, {30, 110, 2}, {30, 160, 0}, {50, 110, 0}, {50, 110, 1},
      {50, 10, 2}, {50, -40, 0}, {70, -40, 0}, {70, 10, 1}, {70, 60, 1}, {90, 60, 1}}},
    {"runs end at x + w", 10, 10, 110, 60, 100, 100, 0, 20, {0, 10, 20, 30},
     {{10, 110, 1}, {30, 110, 1}, {30, 100, 1}, {50, 100, 1}, {50, 90, 1}, {70, 90, 1}}},
    {"first run too long", 10, 10, 110, 15, 100, 100, 0, 20, {0, 10}, {}},
    {"step chart, empty range", 10, 10, 110, 100, 100, 7, 7, 20, {7, 7}, {}},

    {"pens: repeats and steps", 14, 10, 110, 100, 100, 100, 0, 20, {50, 1, 50, 1, 70, 1},
     {{10, 60, 1}, {30, 60, 1}, {50, 60, 1}, {50, 40, 1}, {70, 40, 1}}},
    {"pens: a gap that the next value ends", 14, 10, 110, 100, 100, 100, 0, 20,
     {50, 1, 80, 0, 60, 1},
     {{10, 60, 1}, {30, 60, 1}, {50, 60, 1}, {50, 50, 1}, {70, 50, 1}}},
    {"pens: a gap bridged to an equal value", 14, 10, 110, 100, 100, 100, 0, 20,
     {50, 1, 80, 0, 80, 1}, {{10, 60, 1}, {30, 60, 1}, {50, 60, 0}, {70, 30, 1}}},
    {"pens: an end, then a new run", 14, 10, 110, 100, 100, 100, 0, 20, {50, 1, 60, 2, 60, 1},
     {{10, 60, 1}, {30, 60, 1}, {30, 50, 1}, {50, 50, 2}, {50, 50, 1}, {70, 50, 1}}},
    {"pens: missing first value", 14, 10, 110, 100, 100, 100, 0, 20, {50, 0, 60, 1},
     {{10, 60, 0}, {30, 60, 0}, {30, 50, 1}, {50, 50, 1}}},
    {"pens: leaving and coming back", 14, 10, 110, 100, 100, 100, 0, 20,
     {50, 1, 150, 1, 50, 1},
     {{10, 60, 1}, {30, 60, 1}, {30, 10, 2}, {30, -40, 0}, {50, -40, 0}, {50, 10, 1},
      {50, 60, 1}, {70, 60, 1}}},
};

// A fresh chart context on the panel c shows.
Ktgrcnt *context(Chart &c)
{
    Ktgrcnt *cnt = ch::keep<Ktgrcnt>();
    cnt->core = c.core;
    cnt->back = KTGRNOBACK;
    return cnt;
}

// The line the builder makes and the one display recomputes hold the
// points the mapping and clipping rules give.
TEST(LineKinds, Points)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : kCases) {
        SCOPED_TRACE(k.name);
        Ktgrcnt *cnt = context(c);
        Ktgrline *d = desc_of(k);
        d->ptn = 2 << 16;
        TKgrentry(cnt, 0, d, 0);
        auto res = ch::slots(&d->hed);
        ASSERT_EQ(res.size(), 1u);
        Ktline *l = (Ktline *)res[0];
        EXPECT_EQ(l->hed.type, KOLINE);
        EXPECT_NE(l->hed.id, nullptr);   // entered
        EXPECT_EQ(l->hed.flag, 1);
        EXPECT_EQ(l->mode, 2);
        EXPECT_EQ(l->func, GXcopy);
        EXPECT_EQ(l->pmode, 0);
        EXPECT_EQ(l->ptn, 2 << 16);
        EXPECT_EQ(l->col, d->col);
        EXPECT_EQ(ch::show(ch::points(l)), ch::show(k.want));
        TKgrdisplay(cnt, 0, d, 0);
        EXPECT_EQ(ch::show(ch::points(l)), ch::show(k.want));
    }
}

// A long series lands on the rows the mapping gives when computed in the
// stated precision (max and the range in single precision, the rest in
// extended precision, truncated toward zero), on bands whose rows often
// come out whole or exactly halfway, and on a range wider than a float
// holds exactly; and the chart draws the same pixels as one XDrawLines of
// those points.
TEST(LineKinds, LongSeriesRowsAndPixels)
{
    struct Band {
        int y, h, max, min, pin;    // pin: a value put at index 2
    };
    const Band bands[] = {
        {650, 501, 1000, 0, 1},     // (1000 - v) / 2: whole or a half
        {650, 360, 1000, 0, 0},
        {650, 7, 3, -3, 0},
        {650, 1000, 2000000000, -2000000001, 0},
        {650, 600, 16777216, 16776000, 16777000},
        // row 0 + 36 * 750 / 1000 = 27 exactly, which a double product of
        // 750 and 36 / 1000 puts just below 27
        {36, 37, 1000, 0, 250},
    };
    const int n = 4000;
    Chart c(1200, 700);
    ASSERT_TRUE(c.ok());
    unsigned state = 12345;
    for (const Band &b : bands) {
        SCOPED_TRACE(std::to_string(b.h) + " rows from " + std::to_string(b.max));
        c.clear();
        Ktgrline *d = ch::line_desc(1, 0, b.y, n, b.h, b.max, b.min, 1, kRed, {});
        d->n = n;
        d->data = (int *)ch::keep_block(sizeof(int) * n);
        long long span = (long long)b.max - b.min + 1;
        for (int i = 0; i < n; i++) {
            state = state * 1103515245u + 12345u;
            d->data[i] = (int)(b.min + (long long)(state >> 8) % span);
        }
        d->data[0] = b.max;
        d->data[1] = b.min;
        d->data[2] = b.pin;
        TKgrentry(c.cnt, 0, d, 0);
        Ktline *l = (Ktline *)d->hed.obj[0];
        ASSERT_EQ(l->pc, n);
        const float fmax = (float)b.max, frange = (float)((long long)b.max - b.min);
        const long long top = (long long)b.y - b.h + 1;
        std::vector<ch::Pt> want;
        std::vector<XPoint> xp;
        for (int i = 0; i < n; i++) {
            long double r = (long double)top +
                            ((long double)b.h - 1) * ((long double)fmax - d->data[i]) / frange;
            want.emplace_back(i, (int)r, 1);
            xp.push_back(XPoint{(short)i, (short)(int)r});
        }
        EXPECT_EQ(ch::show(ch::points(l)), ch::show(want));

        // the same pixels as one polyline through those points
        auto drawn = c.grab();
        c.clear();
        GC gc = XCreateGC(c.dis(), c.buf(), 0, nullptr);
        XSetForeground(c.dis(), gc, TKgetcolor(c.core, ch::S(kRed)));
        XDrawLines(c.dis(), c.buf(), gc, xp.data(), (int)xp.size(), CoordModeOrigin);
        XFreeGC(c.dis(), gc);
        EXPECT_TRUE(c.grab() == drawn);
        EXPECT_GT(drawn.count(R), 600);
    }
}

// A line of 10,000 values, entered on a short range and displayed again
// on a wide one, leaves the pixels of the same line drawn by the test
// segment by segment, one XDrawLine per pair of neighbouring values, from
// rows the mapping gives in the stated precision.
TEST(LineKinds, LongLineMatchesItsSegments)
{
    const int n = 10000;
    Chart c(n, 160);
    ASSERT_TRUE(c.ok());
    Ktgrline *d = ch::line_desc(1, 0, 150, n, 141, 700, 0, 1, kRed, {});
    d->n = n;
    d->data = (int *)ch::keep_block(sizeof(int) * n);
    struct Series {
        const char *name;
        int max, min;
    } series[] = {{"short range", 700, 0}, {"wide range", 2000000000, -1000000000}};
    bool entered = false;
    for (const Series &sr : series) {
        SCOPED_TRACE(sr.name);
        d->max = sr.max;
        d->min = sr.min;
        long long span = (long long)sr.max - sr.min;
        for (int i = 0; i < n; i++)
            d->data[i] = (int)(sr.min + span / 2 +
                               (long long)((double)span / 2 * std::sin(i / 23.0) *
                                           std::cos(i / 997.0)));
        d->data[0] = sr.max;
        d->data[n - 1] = sr.min;
        c.clear();
        if (!entered)
            TKgrentry(c.cnt, 0, d, 0);
        else
            TKgrdisplay(c.cnt, 0, d, 0);
        entered = true;
        auto drawn = c.grab();

        const float fmax = (float)sr.max, frange = (float)span;
        const long long top = 150 - 141 + 1;
        std::vector<XPoint> xp;
        for (int i = 0; i < n; i++) {
            long double r = (long double)top + 140.0L * ((long double)fmax - d->data[i]) / frange;
            xp.push_back(XPoint{(short)i, (short)(int)r});
        }
        c.clear();
        GC gc = XCreateGC(c.dis(), c.buf(), 0, nullptr);
        XSetForeground(c.dis(), gc, TKgetcolor(c.core, ch::S(kRed)));
        for (int i = 0; i + 1 < n; i++)
            XDrawLine(c.dis(), c.buf(), gc, xp[(size_t)i].x, xp[(size_t)i].y,
                      xp[(size_t)i + 1].x, xp[(size_t)i + 1].y);
        XFreeGC(c.dis(), gc);
        auto segments = c.grab();
        EXPECT_TRUE(drawn == segments);
        EXPECT_GT(drawn.count(R), n);
        EXPECT_EQ(drawn.count(R), segments.count(R));
    }
}

// A series longer than its value range has rows, with values leaving the
// range above and below at every position of a block of eight and for a
// whole block, and values on the range's ends, gives the points that the
// first range-many values alone give (a series that short is walked value
// by value), followed by the rest.
TEST(LineKinds, ShortRangeWalkMatchesValueByValue)
{
    const int range = 600, n = 4 * range;
    Chart c(1200, 700);
    ASSERT_TRUE(c.ok());
    std::vector<int> data((size_t)n);
    for (int i = 0; i < n; i++) {
        int v = range / 2 + (int)(250 * std::sin(i / 7.0));
        if (i % 11 == 3 || i % 37 < 2 || (i >= 200 && i < 216) || (i >= 400 && i < 403))
            v = (i / 5) % 2 ? range + 1 + i % 50 : -1 - i % 50;
        if (i % 17 == 0)
            v = range;
        if (i % 19 == 0)
            v = 0;
        data[(size_t)i] = v;
    }
    auto points_of = [&](int count) {
        Ktgrline *d = ch::line_desc(1, 0, 650, n, 600, range, 0, 1, kRed, {});
        d->n = count;
        d->data = (int *)ch::keep_block(sizeof(int) * (size_t)count);
        for (int i = 0; i < count; i++)
            d->data[i] = data[(size_t)i];
        TKgrentry(c.cnt, 0, d, 0);
        return ch::points((Ktline *)d->hed.obj[0]);
    };
    std::vector<Pt> whole = points_of(n), head = points_of(range);
    ASSERT_GT(head.size(), (size_t)range);
    ASSERT_GT(whole.size(), head.size());
    whole.resize(head.size());
    EXPECT_EQ(ch::show(whole), ch::show(head));
}

// Rows of a column segment [y0, y1] that have the colour.
int count_in_column(cv::Canvas &c, int x, int y0, int y1, unsigned long px)
{
    return c.grab(x, y0, 1, y1 - y0 + 1).count(px);
}

// What each kind draws: the line through its points in its colour; the
// parts of a series outside the band are not drawn.
TEST(LineKinds, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    // kind 1: 50, 150, 50 on rows 10..110: up to row 10, nothing above it
    Ktgrline *a = ch::line_desc(1, 10, 110, 100, 101, 100, 0, 20, kRed, {50, 150, 50});
    TKgrentry(c.cnt, 0, a, 0);
    EXPECT_EQ(c.pixel(10, 60), R);
    EXPECT_EQ(c.pixel(20, 10), R);
    EXPECT_EQ(c.pixel(40, 10), R);
    EXPECT_EQ(c.pixel(50, 60), R);
    EXPECT_EQ(c.grab(0, 0, 120, 10).count(R), 0);
    EXPECT_EQ(count_in_column(c, 30, 0, 110, R), 0);

    // kind 10: runs on rows 200 and 150 joined by a vertical step
    c.clear();
    Ktgrline *b = ch::line_desc(10, 10, 210, 100, 100, 100, 0, 20, kRed, {10, 60, 60});
    TKgrentry(c.cnt, 0, b, 0);
    EXPECT_EQ(c.grab(10, 200, 21, 1).count(R), 21);
    EXPECT_EQ(count_in_column(c, 30, 150, 200, R), 51);
    EXPECT_EQ(c.grab(30, 150, 41, 1).count(R), 41);
    EXPECT_EQ(c.pixel(71, 150), W);

    // kind 14: a run ended by pen 2 and a new one leave the step between
    // them out
    c.clear();
    Ktgrline *e = ch::line_desc(14, 10, 210, 200, 100, 100, 0, 20, kRed, {10, 1, 60, 2, 30, 1});
    TKgrentry(c.cnt, 0, e, 0);
    EXPECT_EQ(c.grab(10, 200, 21, 1).count(R), 21);
    EXPECT_EQ(count_in_column(c, 30, 150, 200, R), 51);
    EXPECT_EQ(c.grab(30, 150, 21, 1).count(R), 21);
    EXPECT_EQ(count_in_column(c, 50, 151, 179, R), 0);
    EXPECT_EQ(c.grab(50, 180, 21, 1).count(R), 21);
}

// Display recomputes the same line and point array from the changed
// values, draws it over the old one and allocates nothing it keeps; a
// longer series gets a bigger array.
TEST(LineKinds, DisplayMovesPointsInPlace)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {1, 10, 14}) {
        SCOPED_TRACE(kind);
        c.clear();
        bool pens = kind == 14;
        Ktgrline *d = pens ? ch::line_desc(kind, 10, 110, 100, 100, 100, 0, 20, kRed,
                                           {10, 1, 10, 1, 10, 1})
                           : ch::line_desc(kind, 10, 110, 100, 100, 100, 0, 20, kRed,
                                           {10, 10, 10});
        TKgrentry(c.cnt, 0, d, 0);
        Ktline *l = (Ktline *)d->hed.obj[0];
        Ktptdt *pt = l->pt;
        // 10 lies on row 100 and 60 on row 50 in all three kinds
        EXPECT_EQ(c.pixel(30, 100), R);
        // the same number of values at new levels
        for (int i = 0; i < 3; i++)
            d->data[pens ? 2 * i : i] = 60;
        EXPECT_TRUE(ch::leaves_no_memory(c, [&] {
            TKgrdisplay(c.cnt, 0, d, 0);
            TKgrdisplay(c.cnt, 0, d, 0);
        }));
        EXPECT_EQ(d->hed.obj[0], &l->hed);
        EXPECT_EQ(l->pt, pt);
        EXPECT_EQ(c.pixel(30, 50), R);
        EXPECT_EQ(c.pixel(30, 100), R);   // the old line stays until drawn over

        // more values than entry made room for
        d->data = pens ? ch::ints({0, 1, 20, 1, 40, 1, 60, 1, 80, 1, 100, 1})
                       : ch::ints({0, 20, 40, 60, 80, 100});
        d->n = 6;
        TKgrdisplay(c.cnt, 0, d, 0);
        EXPECT_EQ(d->hed.obj[0], &l->hed);
        std::vector<Pt> p = ch::points(l);
        ASSERT_FALSE(p.empty());
        // the last value within the band, 80 on row 30: at column 90
        // (kind 1), or its run ending at 110
        EXPECT_EQ(std::get<1>(p.back()), 30);
        EXPECT_EQ(std::get<0>(p.back()), kind == 1 ? 90 : 110);
        EXPECT_EQ(c.pixel(std::get<0>(p.back()), 30), R);
    }
}

}  // namespace
