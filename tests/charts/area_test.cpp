// The area charts: kind 2 (one series) and kind 3 (series stacked on
// running totals).  The polygons the builders compute (mapping,
// truncation, the outline clipped to the band with its crossings), what
// they draw, and displays that recompute the same polygons in place,
// growing them when the counts grow.
#include "charts.h"

#include <climits>
#include <vector>

using ch::Chart;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue;
char kRed[] = "#255000000", kGreen[] = "#000255000", kBlue[] = "#000000255",
     kYellow[] = "#255255000";

using Pts = std::vector<std::pair<int, int>>;

Pts pts(const Ktpoly *p)
{
    Pts v;
    for (int i = 0; i < p->pc; i++)
        v.emplace_back(p->pt[i].x, p->pt[i].y);
    return v;
}

std::string show(const Pts &v)
{
    std::string s;
    for (auto &p : v)
        s += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
    return s;
}

Ktgrarea1 *area1(int x, int y, int w, int h, int max, int min, int step,
                 std::vector<int> vals)
{
    Ktgrarea1 *d = ch::keep<Ktgrarea1>();
    int *data = (int *)ch::keep_block(sizeof(int) * (vals.size() + 8));
    for (size_t i = 0; i < vals.size(); i++)
        data[i] = vals[i];
    *d = Ktgrarea1{{2, nullptr, 0, nullptr}, x, y, w, h, max, min, step, kRed, kBlue,
                   (int)vals.size(), data};
    return d;
}

// Kind 3 with the series given bottom first; series s takes colour s.
Ktgrarea2 *area2(int x, int y, int w, int h, int max, int min, int step,
                 std::vector<std::vector<int>> series)
{
    static char *fills[] = {kRed, kGreen, kYellow, kBlue};
    Ktgrarea2 *d = ch::keep<Ktgrarea2>();
    int n = series.empty() ? 0 : (int)series[0].size();
    Ktgrsdt *sd = (Ktgrsdt *)ch::keep_block(sizeof(Ktgrsdt) * (series.size() + 4));
    for (size_t s = 0; s < series.size(); s++) {
        int *data = (int *)ch::keep_block(sizeof(int) * (n + 8));
        for (int i = 0; i < n; i++)
            data[i] = series[s][i];
        sd[s] = Ktgrsdt{fills[s % 4], kBlue, data};
    }
    *d = Ktgrarea2{{3, nullptr, 0, nullptr}, x, y, w, h, max, min, step,
                   (int)series.size(), n, sd};
    return d;
}

void check_poly(const Ktobj *o)
{
    ASSERT_EQ(o->type, KOPOLY);
    const Ktpoly *p = (const Ktpoly *)o;
    EXPECT_NE(o->id, nullptr);   // entered
    EXPECT_EQ(o->flag, 1);
    EXPECT_EQ(p->mode, 2);
    EXPECT_EQ(p->func, GXcopy);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    EXPECT_NE(p->pt, nullptr);
}

struct Case {
    const char *name;
    int x, y, w, h, max, min, step;
    std::vector<int> data;
    Pts area1, area2;   // area2 empty: the same as area1
};

// The band: columns 10.., rows 10 (max 100) to 110 (min 0, the baseline);
// value v on row 110 - v.
const std::vector<Case> kCases = {
    {"inside: closed along the baseline", 10, 110, 100, 100, 100, 0, 20, {0, 50, 100, 25},
     {{10, 110}, {10, 110}, {30, 60}, {50, 10}, {70, 85}, {70, 110}}, {}},
    {"above between two inside", 10, 110, 100, 100, 100, 0, 20, {50, 150, 50},
     {{10, 110}, {10, 60}, {20, 10}, {40, 10}, {50, 60}, {50, 110}}, {}},
    // the second crossing is taken over the 15 columns from the first
    // (over a step of 20 it would be at column 48)
    {"below, then above", 10, 110, 100, 100, 100, 0, 20, {50, -50, 150, 50},
     {{10, 110}, {10, 60}, {20, 110}, {35, 110}, {45, 10}, {60, 10}, {70, 60}, {70, 110}}, {}},
    {"first value above", 10, 110, 100, 100, 100, 0, 20, {150, 50},
     {{10, 110}, {20, 10}, {30, 60}, {30, 110}},
     {{10, 110}, {10, 10}, {20, 10}, {30, 60}, {30, 110}}},
    {"last value above", 10, 110, 100, 100, 100, 0, 20, {50, 150},
     {{10, 110}, {10, 60}, {20, 10}, {20, 110}},
     {{10, 110}, {10, 60}, {20, 10}, {30, 10}, {30, 110}}},
    {"all below", 10, 110, 100, 100, 100, 0, 20, {-50, -50}, {{10, 110}, {10, 110}}, {}},
    {"values beyond x + w", 10, 110, 30, 100, 100, 0, 20, {0, 50, 100},
     {{10, 110}, {10, 110}, {30, 60}, {30, 110}}, {}},
    {"step 0: no crossings", 10, 110, 100, 100, 100, 0, 0, {50, 150, 50},
     {{10, 110}, {10, 60}, {10, -40}, {10, 60}, {10, 60}, {10, 110}}, {}},
    {"negative width", 10, 110, -5, 100, 100, 0, 20, {50, 50}, {{10, 110}, {10, 110}}, {}},
    {"empty range", 10, 110, 100, 100, 7, 7, 20, {7, 7}, {}, {}},
    {"inverted range", 10, 110, 100, 100, 0, 100, 20, {7, 7}, {}, {}},
    {"no width", 10, 110, 0, 100, 100, 0, 20, {7, 7}, {}, {}},
    {"no height", 10, 110, 100, 0, 100, 0, 20, {7, 7}, {}, {}},
    {"no values", 10, 110, 100, 100, 100, 0, 20, {}, {}, {}},
    // top -80, row -80 + (100 - v) / 2: -79.5 and -30.5 truncate toward 0
    {"truncation toward zero", 10, 20, 100, 100, 100, -100, 20, {99, 1},
     {{10, 20}, {10, -79}, {30, -30}, {30, 20}}, {}},
    // max is taken in single precision: 16777217 maps as 16777216, a row
    // above the top
    {"max in single precision", 10, 110, 100, 100, 16777217, 16777117, 20, {16777217},
     {{10, 110}, {10, 9}, {10, 110}}, {}},
};

// The polygon each kind builds, and the same from a display; kind 3 with
// one series differs only where the curve ends above the band.
TEST(AreaKinds, Polygons)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : kCases) {
        SCOPED_TRACE(k.name);
        Ktgrarea1 *a = area1(k.x, k.y, k.w, k.h, k.max, k.min, k.step, k.data);
        TKgrentry(c.cnt, 0, a, 0);
        auto res = ch::slots(&a->hed);
        ASSERT_EQ(res.size(), 1u);
        check_poly(res[0]);
        Ktpoly *p = (Ktpoly *)res[0];
        EXPECT_EQ(p->c1, kRed);
        EXPECT_EQ(p->c2, kBlue);
        EXPECT_EQ(show(pts(p)), show(k.area1));
        TKgrdisplay(c.cnt, 0, a, 0);
        EXPECT_EQ(show(pts(p)), show(k.area1));

        Ktgrarea2 *b = area2(k.x, k.y, k.w, k.h, k.max, k.min, k.step, {k.data});
        TKgrentry(c.cnt, 0, b, 0);
        res = ch::slots(&b->hed);
        ASSERT_EQ(res.size(), 1u);
        check_poly(res[0]);
        Ktpoly *q = (Ktpoly *)res[0];
        EXPECT_EQ(q->c1, kRed);
        const Pts &want = k.area2.empty() ? k.area1 : k.area2;
        EXPECT_EQ(show(pts(q)), show(want));
        TKgrdisplay(c.cnt, 0, b, 0);
        EXPECT_EQ(show(pts(q)), show(want));
    }
}

// Stacked series: the top of the stack in slot 0 walked on the totals of
// all series, each lower one on the totals of itself and those below it.
TEST(AreaKinds, Stacks)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    // totals 50, 75, 125: the top leaves the band after 75 and runs along
    // the top edge to the last column
    Ktgrarea2 *d = area2(10, 110, 100, 100, 100, 0, 20, {{25, 25, 25}, {25, 50, 100}});
    TKgrentry(c.cnt, 0, d, 0);
    auto res = ch::slots(&d->hed);
    ASSERT_EQ(res.size(), 2u);
    for (Ktobj *o : res)
        check_poly(o);
    Ktpoly *top = (Ktpoly *)res[0], *bottom = (Ktpoly *)res[1];
    EXPECT_EQ(top->c1, kGreen);
    EXPECT_EQ(bottom->c1, kRed);
    EXPECT_EQ(show(pts(top)), show({{10, 110}, {10, 60}, {30, 35}, {40, 10}, {50, 10},
                                   {50, 110}}));
    EXPECT_EQ(show(pts(bottom)), show({{10, 110}, {10, 85}, {30, 85}, {50, 85}, {50, 110}}));
    // the totals are the values summed as they are now on every display
    TKgrdisplay(c.cnt, 0, d, 0);
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(show(pts(top)), show({{10, 110}, {10, 60}, {30, 35}, {40, 10}, {50, 10},
                                   {50, 110}}));
    EXPECT_EQ(show(pts(bottom)), show({{10, 110}, {10, 85}, {30, 85}, {50, 85}, {50, 110}}));

    // no series, or a sub-band nothing can be walked in: no polygons, or
    // polygons without points
    Ktgrarea2 *e = area2(10, 110, 100, 100, 100, 0, 20, {});
    TKgrentry(c.cnt, 0, e, 0);
    ASSERT_NE(e->hed.id, nullptr);
    EXPECT_EQ(e->hed.obj[0], nullptr);
    TKgrdisplay(c.cnt, 0, e, 0);
    EXPECT_EQ(e->hed.obj[0], nullptr);
}

// What the kinds draw: the area under the curve in the fill colour, up to
// the band's top edge and not above it; the lower series of a stack over
// the upper one.
TEST(AreaKinds, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrarea1 *a = area1(10, 110, 100, 100, 100, 0, 20, {50, 150, 50});
    TKgrentry(c.cnt, 0, a, 0);
    EXPECT_EQ(c.pixel(30, 100), R);   // under the curve
    EXPECT_EQ(c.pixel(30, 20), R);    // the clipped part, below the top edge
    EXPECT_EQ(c.grab(0, 0, 120, 10).count(R), 0);   // nothing above the band
    EXPECT_EQ(c.pixel(12, 40), W);    // above the rising curve
    EXPECT_EQ(c.pixel(30, 10), B);    // the outline along the top edge
    EXPECT_EQ(c.pixel(60, 100), W);   // right of the last value

    c.clear();
    Ktgrarea2 *d = area2(150, 110, 100, 100, 100, 0, 20, {{40, 40, 40}, {20, 30, 40}});
    TKgrentry(c.cnt, 0, d, 0);
    EXPECT_EQ(c.pixel(170, 100), R);   // series 0 up to row 70
    EXPECT_EQ(c.pixel(170, 60), G);    // series 1 above it, up to row 40
    EXPECT_EQ(c.pixel(170, 30), W);
    EXPECT_EQ(c.pixel(185, 70), B);    // the outline between the two
}

// Displays recompute the same records in place and keep nothing new;
// more values or series than entry made room for get bigger point arrays
// and new polygons, entered; fewer series leave the rest without points.
TEST(AreaKinds, DisplayMovesAndGrows)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    Ktgrarea1 *a = area1(10, 110, 200, 100, 100, 0, 20, {0, 0});
    TKgrentry(c.cnt, 0, a, 0);
    Ktpoly *p = (Ktpoly *)a->hed.obj[0];
    Ktptdt *pt = p->pt;
    a->data[0] = a->data[1] = 50;
    a->c1 = kGreen;
    EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 0, a, 0); }));
    EXPECT_EQ(a->hed.obj[0], &p->hed);
    EXPECT_EQ(p->pt, pt);
    EXPECT_EQ(p->c1, kGreen);
    EXPECT_EQ(show(pts(p)), show({{10, 110}, {10, 60}, {30, 60}, {30, 110}}));
    // seven values alternating across the band: 14 points, more than the
    // 12 that entry made room for with two values
    for (int i = 0; i < 7; i++)
        a->data[i] = i % 2 ? 150 : -50;
    a->cnt = 7;
    TKgrdisplay(c.cnt, 0, a, 0);
    EXPECT_EQ(a->hed.obj[0], &p->hed);
    EXPECT_EQ(show(pts(p)), show({{10, 110}, {15, 110}, {25, 10}, {35, 10}, {45, 110},
                                 {55, 110}, {65, 10}, {75, 10}, {85, 110}, {95, 110},
                                 {105, 10}, {115, 10}, {125, 110}, {125, 110}}));

    Ktgrarea2 *d = area2(10, 110, 100, 100, 100, 0, 20, {{10, 10}});
    TKgrentry(c.cnt, 0, d, 0);
    Ktpoly *only = (Ktpoly *)d->hed.obj[0];
    d->cnt = 4;
    for (int s = 0; s < 3; s++) {
        int *v = (int *)ch::keep_block(sizeof(int) * 4);
        for (int i = 0; i < 4; i++)
            v[i] = 20;
        d->data[s].data = v;
        d->data[s].c1 = kGreen;
        d->data[s].c2 = kBlue;
    }
    d->scnt = 3;
    TKgrdisplay(c.cnt, 0, d, 0);
    auto res = ch::slots(&d->hed);
    ASSERT_EQ(res.size(), 3u);
    for (Ktobj *o : res)
        check_poly(o);
    EXPECT_EQ(res[0], &only->hed);   // kept for the top of the stack
    EXPECT_EQ(show(pts(only)), show({{10, 110}, {10, 50}, {30, 50}, {50, 50}, {70, 50},
                                     {70, 110}}));
    EXPECT_EQ(show(pts((Ktpoly *)res[1])), show({{10, 110}, {10, 70}, {30, 70}, {50, 70},
                                                 {70, 70}, {70, 110}}));
    EXPECT_EQ(show(pts((Ktpoly *)res[2])), show({{10, 110}, {10, 90}, {30, 90}, {50, 90},
                                                 {70, 90}, {70, 110}}));
    d->scnt = 1;
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(show(pts((Ktpoly *)res[0])), show({{10, 110}, {10, 90}, {30, 90}, {50, 90},
                                                 {70, 90}, {70, 110}}));
    EXPECT_EQ(((Ktpoly *)res[1])->pc, 0);
    EXPECT_EQ(((Ktpoly *)res[2])->pc, 0);
}

// Values and bands at the ends of the int range give points within the
// 16 bits X carries, no more than the arrays hold.
TEST(AreaKinds, Extremes)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    std::vector<int> vals = {INT_MIN, INT_MAX, 0, INT_MIN, -1, INT_MAX};
    for (auto band : std::vector<std::pair<int, int>>{{INT_MAX, INT_MIN}, {1, 0}, {0, -1}})
        for (int step : {0, 1, INT_MAX, INT_MIN}) {
            SCOPED_TRACE(std::to_string(band.first) + " " + std::to_string(step));
            Ktgrarea1 *a = area1(INT_MIN, INT_MAX, INT_MAX, INT_MIN, band.first, band.second,
                                 step, vals);
            TKgrentry(c.cnt, 0, a, 0);
            TKgrdisplay(c.cnt, 0, a, 0);
            EXPECT_LE(((Ktpoly *)a->hed.obj[0])->pc, 3 * 6 + 6);
            Ktgrarea2 *b = area2(0, 100, 300, 100, band.first, band.second, step,
                                 {vals, vals, vals});
            TKgrentry(c.cnt, 0, b, 0);
            TKgrdisplay(c.cnt, 0, b, 0);
            for (Ktobj *o : ch::slots(&b->hed))
                EXPECT_LE(((Ktpoly *)o)->pc, 2 * 6 + 4);
        }
}

}  // namespace
