// The zone-coloured line charts: the segments of kinds 13 and 20 (split at
// the thresholds, cut at the band's edges, styled by zone, placeholders
// past the points), the banded line graph of kind 26, what they draw, and
// displays that rewrite them in place and grow them with the series.
#include "charts.h"

#include <sstream>
#include <vector>

using ch::Chart;
using ch::Pt;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue,
                    K = cv::kBlack;

// One expected segment: its two points with flags, its point count and
// its style: 'M' middle, 'H' upper, 'L' lower zone, 'b' placeholder (the
// middle pattern in the background colour).
struct Seg {
    int x1, y1, f1, x2, y2, f2, pc;
    char zone;
};

struct Case {
    const char *name;
    int kind;
    int x, y, w, h, max, min, high, low, step;
    std::vector<int> data;
    std::vector<Seg> want;
};

std::vector<Seg> placeholders(int count, int x, int y)
{
    return std::vector<Seg>((size_t)count, Seg{x, y, 0, x, y, 0, 0, 'b'});
}

std::vector<Seg> operator+(std::vector<Seg> a, const std::vector<Seg> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Kind 13 on columns 10..109, rows 10 (max 100) to 110 (min 0), h 101: a
// value v on row 110 - v; thresholds 70 and 30 on rows 40 and 80.  Kind
// 20 on rows 10.., columns 10 (min) to 110 (max): column 10 + v,
// thresholds on columns 80 and 40.
const std::vector<Case> kCases = {
    {"middle into the upper zone", 13, 10, 110, 100, 101, 100, 0, 70, 30, 20, {50, 1, 90, 1},
     std::vector<Seg>{{10, 60, 1, 20, 40, 1, 2, 'M'},
                      {20, 40, 1, 30, 20, 1, 2, 'H'},
                      {30, 20, 1, 30, 20, 1, 0, 'H'}} +
         placeholders(3, 30, 20)},
    {"upper straight into the lower zone", 13, 10, 110, 100, 101, 100, 0, 70, 30, 20,
     {90, 1, 10, 1},
     std::vector<Seg>{{10, 20, 1, 15, 40, 1, 2, 'H'},
                      {15, 40, 1, 25, 80, 1, 2, 'M'},
                      {25, 80, 1, 30, 100, 1, 2, 'L'},
                      {30, 100, 1, 30, 100, 1, 0, 'L'}} +
         placeholders(2, 30, 100)},
    {"thresholds beyond the range, a value above it", 13, 10, 110, 100, 101, 100, 0, 150, -50,
     20, {50, 1, 150, 1, 50, 1},
     std::vector<Seg>{{10, 60, 1, 20, 10, 1, 2, 'M'},
                      {20, 10, 1, 20, 10, 2, 2, 'M'},
                      {20, 10, 0, 30, -40, 0, 0, 'H'},
                      {30, -40, 0, 40, 10, 0, 0, 'H'},
                      {40, 10, 1, 40, 10, 1, 2, 'M'},
                      {40, 10, 1, 50, 60, 1, 2, 'M'},
                      {50, 60, 1, 50, 60, 1, 0, 'M'}} +
         placeholders(5, 50, 60)},
    {"a missing value repeats the point", 13, 10, 110, 100, 101, 100, 0, 70, 30, 20,
     {50, 1, 0, 0, 90, 1},
     std::vector<Seg>{{10, 60, 1, 10, 60, 1, 2, 'M'},
                      {10, 60, 1, 30, 40, 1, 2, 'M'},
                      {30, 40, 1, 50, 20, 1, 2, 'H'},
                      {50, 20, 1, 50, 20, 1, 0, 'H'}} +
         placeholders(8, 50, 20)},
    {"a segment after pen 2 is not drawn", 13, 10, 110, 100, 101, 100, 0, 70, 30, 20,
     {50, 2, 60, 1},
     std::vector<Seg>{{10, 60, 0, 30, 50, 0, 0, 'M'}, {30, 50, 1, 30, 50, 1, 0, 'M'}} +
         placeholders(4, 30, 50)},
    {"ends at the last column", 13, 10, 110, 30, 101, 100, 0, 70, 30, 20, {50, 1, 50, 1, 50, 1},
     std::vector<Seg>{{10, 60, 1, 30, 60, 1, 2, 'M'}, {30, 60, 1, 30, 60, 1, 0, 'M'}} +
         placeholders(10, 30, 60)},
    {"empty range", 13, 10, 110, 100, 101, 40, 40, 70, 30, 20, {50, 1, 60, 1, 70, 1},
     placeholders(12, 0, 0)},
    {"one column", 13, 10, 110, 1, 101, 100, 0, 70, 30, 20, {50, 1, 60, 1},
     placeholders(6, 0, 0)},
    {"one value: no segments", 13, 10, 110, 100, 101, 100, 0, 70, 30, 20, {50, 1}, {}},
    {"no values: no segments", 13, 10, 110, 100, 101, 100, 0, 70, 30, 20, {}, {}},

    {"on its side, middle into the upper zone", 20, 10, 10, 101, 100, 100, 0, 70, 30, 20,
     {50, 1, 90, 1},
     std::vector<Seg>{{60, 10, 1, 80, 20, 1, 2, 'M'},
                      {80, 20, 1, 100, 30, 1, 2, 'H'},
                      {100, 30, 1, 100, 30, 1, 0, 'H'}} +
         placeholders(3, 100, 30)},
    {"on its side, upper into the lower zone", 20, 10, 10, 101, 100, 100, 0, 70, 30, 20,
     {90, 1, 10, 1},
     std::vector<Seg>{{100, 10, 1, 80, 15, 1, 2, 'H'},
                      {80, 15, 1, 40, 25, 1, 2, 'M'},
                      {40, 25, 1, 20, 30, 1, 2, 'L'},
                      {20, 30, 1, 20, 30, 1, 0, 'L'}} +
         placeholders(2, 20, 30)},
};

std::string show(const std::vector<Seg> &v)
{
    std::ostringstream s;
    for (auto &g : v)
        s << "[" << g.x1 << "," << g.y1 << "," << g.f1 << " " << g.x2 << "," << g.y2 << ","
          << g.f2 << " pc " << g.pc << " " << g.zone << "]\n";
    return s.str();
}

// The segments of a chart as built, in the same form.
std::vector<Seg> segments(const Ktgrline3 *d, int count)
{
    std::vector<Seg> v;
    for (int m = 0; m < count; m++) {
        const Ktline *l = (const Ktline *)d->hed.obj[m];
        const Ktptgr *p = (const Ktptgr *)l->pt;
        char zone = '?';
        if (l->col == d->col && l->ptn == d->ptn)
            zone = 'M';
        else if (l->col == d->hcol && l->ptn == d->hptn)
            zone = 'H';
        else if (l->col == d->lcol && l->ptn == d->lptn)
            zone = 'L';
        else if (std::string(l->col) == "back" && l->ptn == d->ptn)
            zone = 'b';
        v.push_back(Seg{p[0].x, p[0].y, p[0].flg, p[1].x, p[1].y, p[1].flg, l->pc, zone});
    }
    return v;
}

Ktgrline3 *desc_of(const Case &k)
{
    Ktgrline3 *d = ch::line3_desc(k.kind, k.x, k.y, k.w, k.h, k.max, k.min, k.high, k.low,
                                  k.step, {});
    d->n = (int)k.data.size() / 2;
    d->data = (int *)ch::keep_block(sizeof(int) * k.data.size());
    for (size_t i = 0; i < k.data.size(); i++)
        d->data[i] = k.data[i];
    return d;
}

// A fresh chart context on the panel c shows.
Ktgrcnt *context(Chart &c)
{
    Ktgrcnt *cnt = ch::keep<Ktgrcnt>();
    cnt->core = c.core;
    cnt->back = KTGRNOBACK;
    return cnt;
}

// Entry makes 6(n - 1) segments, entered in one batch; display rewrites
// the same records to the same result.
TEST(ZoneLines, Segments)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : kCases) {
        SCOPED_TRACE(k.name);
        Ktgrcnt *cnt = context(c);
        Ktgrline3 *d = desc_of(k);
        TKgrentry(cnt, 0, d, 0);
        EXPECT_NE(d->hed.id, nullptr);
        int count = d->n > 1 ? 6 * (d->n - 1) : 0;
        ASSERT_EQ((int)ch::slots(&d->hed).size(), count);
        EXPECT_EQ(d->hed.obj[count], nullptr);
        for (int m = 0; m < count; m++) {
            const Ktline *l = (const Ktline *)d->hed.obj[m];
            EXPECT_EQ(l->hed.type, KOLINE);
            EXPECT_NE(l->hed.id, nullptr) << "segment " << m << " entered";
            EXPECT_EQ(l->mode, 2);
            EXPECT_EQ(l->func, GXcopy);
            EXPECT_EQ(l->pmode, 0);
        }
        EXPECT_EQ(show(segments(d, count)), show(k.want));
        std::vector<Ktobj *> made = ch::slots(&d->hed);
        TKgrdisplay(cnt, 0, d, 0);
        EXPECT_EQ(show(segments(d, count)), show(k.want));
        EXPECT_EQ(ch::slots(&d->hed), made);
        EXPECT_EQ(tree_cnt.count, 0);
    }
}

struct GraphCase {
    const char *name;
    int max, min, high, low;
    std::vector<int> data;
    std::vector<int> bands;   // heights of the upper, middle and lower band
    std::vector<Pt> want;
};

// Kind 26 on columns 10..109, rows 10 to 110 (h 101): with the range 0 to
// 100 a value v on row 110 - v; bands of (range part) x 101 / range rows.
const std::vector<GraphCase> kGraphs = {
    {"in and out of the top", 100, 0, 70, 30, {50, 1, 150, 1, 50, 1}, {30, 40, 30},
     {{10, 60, 1}, {20, 10, 1}, {30, -40, 1}, {40, 10, 1}, {50, 60, 1}}},
    {"across the whole band", 100, 0, 70, 30, {50, 1, 150, 1, -50, 1}, {30, 40, 30},
     {{10, 60, 1}, {20, 10, 1}, {30, -40, 1}, {35, 10, 1}, {45, 110, 1}, {50, 160, 1}}},
    {"first value outside", 100, 0, 70, 30, {150, 1, 50, 1}, {30, 40, 30},
     {{10, -40, 0}, {20, 10, 0}, {30, 60, 1}}},
    {"a missing value repeats the point", 100, 0, 70, 30, {50, 1, 0, 0, 70, 2}, {30, 40, 30},
     {{10, 60, 1}, {10, 60, 1}, {50, 40, 2}}},
    {"high below low meet in the middle", 100, 0, 20, 80, {50, 1}, {50, 0, 50}, {{10, 60, 1}}},
    {"thresholds clamped to the range", 100, 0, 250, -30, {0, 1, 100, 1}, {0, 101, 0},
     {{10, 110, 1}, {30, 10, 1}}},
    {"equal max and min", 50, 50, 70, 30, {50, 1, 50, 1}, {0, 0, 0}, {}},
    {"max below min", 0, 100, 70, 30, {50, 1, 50, 1}, {0, 0, 0}, {}},
};

// Kind 26 builds one graph object with three colour bands; display
// rewrites the same object, table and points.
TEST(BandedLine, Graph)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const GraphCase &k : kGraphs) {
        SCOPED_TRACE(k.name);
        Ktgrcnt *cnt = context(c);
        Ktgrline3 *d =
            ch::line3_desc(26, 10, 110, 100, 101, k.max, k.min, k.high, k.low, 20, {});
        d->n = (int)k.data.size() / 2;
        d->data = (int *)ch::keep_block(sizeof(int) * k.data.size());
        for (size_t i = 0; i < k.data.size(); i++)
            d->data[i] = k.data[i];
        d->ptn = (3 << 16) | 0x0F0F;
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass ? "display" : "entry");
            if (pass == 0)
                TKgrentry(cnt, 0, d, 0);
            else
                TKgrdisplay(cnt, 0, d, 0);
            ASSERT_EQ(ch::slots(&d->hed).size(), 1u);
            Ktgline *g = (Ktgline *)d->hed.obj[0];
            EXPECT_EQ(g->hed.type, 53);
            EXPECT_EQ(g->hed.flag, 1);
            EXPECT_NE(g->hed.id, nullptr);
            EXPECT_EQ(g->lmode, 2);
            EXPECT_EQ(g->x, 10);
            EXPECT_EQ(g->y, 10);
            EXPECT_EQ(g->w, 100);
            EXPECT_EQ(g->h, 101);
            EXPECT_EQ(g->amode, 0);
            EXPECT_EQ(g->func, GXcopy);
            EXPECT_EQ(g->ptn, 0x0F0F);
            EXPECT_EQ(g->lw, 3);
            EXPECT_EQ(g->pmode, 2);
            EXPECT_EQ(g->fc, d->col);
            EXPECT_STREQ(g->bc, "back");
            ASSERT_NE(g->cldt, nullptr);
            EXPECT_EQ(g->cldt[0].col, d->hcol);
            EXPECT_EQ(g->cldt[1].col, d->col);
            EXPECT_EQ(g->cldt[2].col, d->lcol);
            EXPECT_EQ(g->cldt[3].col, nullptr);
            EXPECT_EQ((std::vector<int>{g->cldt[0].w, g->cldt[1].w, g->cldt[2].w}), k.bands);
            EXPECT_EQ(ch::show(ch::points(g)), ch::show(k.want));
        }
    }
}

// What the three kinds draw: each piece of the line in its zone's colour.
TEST(ZoneLines, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline3 *a = ch::line3_desc(13, 10, 110, 100, 101, 100, 0, 70, 30, 20, {50, 1, 90, 1});
    a->hptn = 0;
    TKgrentry(c.cnt, 0, a, 0);
    EXPECT_EQ(c.pixel(10, 60), B);
    EXPECT_EQ(c.pixel(15, 50), B);
    EXPECT_EQ(c.pixel(25, 30), R);
    EXPECT_EQ(c.pixel(30, 20), R);
    EXPECT_EQ(c.pixel(31, 20), W);

    c.clear();
    Ktgrline3 *b = ch::line3_desc(20, 10, 10, 101, 100, 100, 0, 70, 30, 20, {90, 1, 10, 1});
    b->hptn = b->lptn = 0;
    TKgrentry(c.cnt, 0, b, 0);
    EXPECT_EQ(c.pixel(100, 10), R);
    EXPECT_EQ(c.pixel(60, 20), B);
    EXPECT_EQ(c.pixel(20, 30), G);

    // kind 26: a steep line through the upper (rows 10..39), middle
    // (40..79) and lower (80..109) bands and the black rest (row 110)
    c.clear();
    Ktgrline3 *e = ch::line3_desc(26, 10, 110, 100, 101, 100, 0, 70, 30, 20, {100, 1, 0, 1});
    TKgrentry(c.cnt, 0, e, 0);
    auto col = c.grab(10, 0, 21, 120);
    int red = 0, blue = 0, green = 0, black = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 10; x <= 30; x++) {
            unsigned long p = col.at(x, y);
            if (p == W)
                continue;
            red += p == R && y >= 10 && y <= 39;
            blue += p == B && y >= 40 && y <= 79;
            green += p == G && y >= 80 && y <= 109;
            black += p == K && y == 110;
            EXPECT_TRUE((p == R && y >= 10 && y <= 39) || (p == B && y >= 40 && y <= 79) ||
                        (p == G && y >= 80 && y <= 109) || (p == K && y == 110))
                << x << "," << y << " " << std::hex << p;
        }
    EXPECT_GE(red, 30);
    EXPECT_GE(blue, 40);
    EXPECT_GE(green, 30);
    EXPECT_GE(black, 1);
}

// Display rewrites the same segments and graph with new values, keeping
// nothing new; a longer series gets more segments (entered) and a bigger
// point array, a shorter one turns the extra segments into placeholders;
// a chart entered without values grows from nothing.
TEST(ZoneLines, DisplayRewritesAndGrows)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline3 *d = ch::line3_desc(13, 10, 110, 100, 101, 100, 0, 70, 30, 20, {50, 1, 90, 1});
    Ktgrline3 *g = ch::line3_desc(26, 10, 110, 100, 101, 100, 0, 70, 30, 20, {50, 1, 90, 1});
    Ktgrhed *both[] = {&d->hed, &g->hed, nullptr};
    TKgrentry(c.cnt, 1, both, 0);
    std::vector<Ktobj *> made = ch::slots(&d->hed);
    Ktgline *gl = (Ktgline *)g->hed.obj[0];
    Ktptdt *gpt = gl->pt;
    d->data[2] = 60;
    g->data[2] = 60;
    EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 1, both, 0); }));
    EXPECT_EQ(ch::slots(&d->hed), made);
    EXPECT_EQ(gl->pt, gpt);
    EXPECT_EQ(show(segments(d, 1)), show({{10, 60, 1, 30, 50, 1, 2, 'M'}}));
    EXPECT_EQ(ch::show(ch::points(gl)), ch::show({{10, 60, 1}, {30, 50, 1}}));
    EXPECT_EQ(c.pixel(30, 50), B);

    d->data = g->data = ch::ints({50, 1, 60, 1, 90, 1, 90, 1});
    d->n = g->n = 4;
    TKgrdisplay(c.cnt, 1, both, 0);
    auto now = ch::slots(&d->hed);
    ASSERT_EQ(now.size(), 18u);
    EXPECT_TRUE(std::equal(made.begin(), made.end(), now.begin()));
    for (Ktobj *s : now)
        EXPECT_NE(s->id, nullptr);
    EXPECT_EQ(show(segments(d, 4)), show({{10, 60, 1, 30, 50, 1, 2, 'M'},
                                          {30, 50, 1, 36, 40, 1, 2, 'M'},
                                          {36, 40, 1, 50, 20, 1, 2, 'H'},
                                          {50, 20, 1, 70, 20, 1, 2, 'H'}}));
    EXPECT_EQ(ch::show(ch::points(gl)),
              ch::show({{10, 60, 1}, {30, 50, 1}, {50, 20, 1}, {70, 20, 1}}));
    EXPECT_EQ(c.pixel(60, 20), R);

    d->n = 2;
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(ch::slots(&d->hed).size(), 18u);
    auto segs = segments(d, 18);
    EXPECT_EQ(show({segs[0], segs[1], segs[6], segs[17]}),
              show({{10, 60, 1, 30, 50, 1, 2, 'M'}, {30, 50, 1, 30, 50, 1, 0, 'M'},
                    {30, 50, 0, 30, 50, 0, 0, 'b'}, {30, 50, 0, 30, 50, 0, 0, 'b'}}));

    // n of 0 at entry: no segments, and no harm; values later draw
    Ktgrline3 *z = ch::line3_desc(20, 10, 10, 101, 100, 100, 0, 70, 30, 20, {});
    z->lptn = 0;
    TKgrentry(c.cnt, 0, z, 0);
    EXPECT_NE(z->hed.id, nullptr);
    ASSERT_NE(z->hed.obj, nullptr);
    EXPECT_EQ(z->hed.obj[0], nullptr);
    TKgrdisplay(c.cnt, 0, z, 0);
    EXPECT_EQ(z->hed.obj[0], nullptr);
    z->data = ch::ints({0, 1, 0, 1});
    z->n = 2;
    c.clear();
    TKgrdisplay(c.cnt, 0, z, 0);
    EXPECT_EQ(ch::slots(&z->hed).size(), 6u);
    EXPECT_EQ(c.grab(10, 10, 1, 21).count(G), 21);
}

}  // namespace
