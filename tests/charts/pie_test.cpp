// The pies: kind 5 (a colour per slice) and kind 15 (a pattern per
// slice), slices in place or pulled out.  The angles the builders give
// (whole-degree shares, the rest to the largest slice, clockwise from 12
// o'clock), the pulled boxes, what they draw, and displays that
// recompute the same slices in place.
#include "charts.h"

#include <string>
#include <vector>

using ch::Chart;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue,
                    Y = cv::kYellow;
char kRed[] = "#255000000", kGreen[] = "#000255000", kBlue[] = "#000000255",
     kYellow[] = "#255255000", kBlk[] = "#000000000";
char *kCols[] = {kRed, kGreen, kBlue, kYellow};

// A pie of kind 5 or 15 in the box (100, 100, 101, 101); pulls[i] 1 pulls
// slice i (sub-kind 1 when pulls are given).  Items take the colours in
// turn; kind 15's are solid.
Ktgrarc1 *pie(int kind, std::vector<int> vals, std::vector<int> pulls = {})
{
    Ktgrarc1 *d = ch::keep<Ktgrarc1>();
    int n = (int)vals.size();
    bool sub1 = !pulls.empty();
    void *items;
    if (kind == 5 && !sub1) {
        Ktgrdt *it = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * (n + 2));
        for (int i = 0; i < n; i++)
            it[i] = Ktgrdt{vals[i], kCols[i % 4]};
        items = it;
    } else if (kind == 5) {
        Ktgrdt2 *it = (Ktgrdt2 *)ch::keep_block(sizeof(Ktgrdt2) * (n + 2));
        for (int i = 0; i < n; i++)
            it[i] = Ktgrdt2{vals[i], kCols[i % 4], pulls[i]};
        items = it;
    } else if (!sub1) {
        Ktgrndt *it = (Ktgrndt *)ch::keep_block(sizeof(Ktgrndt) * (n + 2));
        for (int i = 0; i < n; i++)
            it[i] = Ktgrndt{vals[i], -1, kCols[i % 4], kBlk};
        items = it;
    } else {
        Ktgrndt2 *it = (Ktgrndt2 *)ch::keep_block(sizeof(Ktgrndt2) * (n + 2));
        for (int i = 0; i < n; i++)
            it[i] = Ktgrndt2{vals[i], -1, kCols[i % 4], kBlk, pulls[i]};
        items = it;
    }
    *d = Ktgrarc1{{kind, nullptr, 0, nullptr}, sub1 ? 1 : 0, 100, 100, 101, 101, n, items};
    return d;
}

// (as, ae, x, y) of every slice.
using Arc = std::vector<int>;
std::vector<Arc> arcs(Ktgrarc1 *d)
{
    std::vector<Arc> v;
    for (int i = 0; d->hed.obj[i]; i++) {
        Ktobj *o = d->hed.obj[i];
        if (o->type == KOARC) {
            Ktarc *a = (Ktarc *)o;
            EXPECT_EQ(a->w, 101);
            v.push_back({a->as, a->ae, a->x, a->y});
        } else {
            EXPECT_EQ(o->type, KONARC);
            Ktnarc *a = (Ktnarc *)o;
            EXPECT_EQ(a->h, 101);
            v.push_back({a->as, a->ae, a->x, a->y});
        }
    }
    return v;
}

struct Case {
    const char *name;
    std::vector<int> vals, pulls;
    std::vector<Arc> want;
};

const std::vector<Case> kCases = {
    {"three equal", {1, 1, 1}, {},
     {{-30, 120, 100, 100}, {-150, 120, 100, 100}, {-270, 120, 100, 100}}},
    {"seven equal: the rest to the first", {1, 1, 1, 1, 1, 1, 1}, {},
     {{36, 54, 100, 100}, {-15, 51, 100, 100}, {-66, 51, 100, 100}, {-117, 51, 100, 100},
      {-168, 51, 100, 100}, {-219, 51, 100, 100}, {-270, 51, 100, 100}}},
    {"a zero first", {0, 5, 5}, {},
     {{0, 0, 100, 100}, {-90, 180, 100, 100}, {-270, 180, 100, 100}}},
    {"one item", {7}, {}, {{-270, 360, 100, 100}}},
    {"the rest to the largest", {1, 2, 4}, {},
     {{39, 51, 100, 100}, {-63, 102, 100, 100}, {-270, 207, 100, 100}}},
    {"nothing to share", {0, 0}, {}, {{0, 0, 100, 100}, {0, 0, 100, 100}}},
    {"a total of 0", {5, -5}, {}, {{0, 0, 100, 100}, {0, 0, 100, 100}}},
    // pulled: middles at 45 and 225 degrees clockwise from 12 o'clock
    {"pulled at 45 and 225", {1, 3}, {1, 1},
     {{0, 90, 107, 92}, {-270, 270, 92, 107}}},
    // a degree is 3.14/180: 10 sin 30 is 4.997 (it would be 5 with pi)
    {"pulled at 30", {1, 5}, {1, 0}, {{30, 60, 104, 91}, {-270, 300, 100, 100}}},
    {"pulled straight up", {1, 1000}, {1, 0}, {{90, 0, 100, 90}, {-270, 360, 100, 100}}},
    {"pulled exactly right and left", {1, 1}, {1, 1},
     {{-90, 180, 110, 100}, {-270, 180, 90, 100}}},
    {"pull 2 leaves it in place", {1, 1}, {2, 0},
     {{-90, 180, 100, 100}, {-270, 180, 100, 100}}},
    {"a zero slice is not pulled", {0, 1}, {1, 1}, {{0, 0, 100, 100}, {-270, 360, 100, 110}}},
};

// Every descriptor's slices, for both kinds; a display (twice) gives the
// same angles and boxes: a pulled slice does not drift.
TEST(PieKinds, Slices)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {5, 15}) {
        for (const Case &k : kCases) {
            SCOPED_TRACE(std::to_string(kind) + " " + k.name);
            Ktgrarc1 *d = pie(kind, k.vals, k.pulls);
            TKgrentry(c.cnt, 0, d, 0);
            auto res = ch::slots(&d->hed);
            ASSERT_EQ(res.size(), k.vals.size());
            for (Ktobj *o : res)
                EXPECT_NE(o->id, nullptr);
            EXPECT_EQ(arcs(d), k.want);
            TKgrdisplay(c.cnt, 0, d, 0);
            TKgrdisplay(c.cnt, 0, d, 0);
            EXPECT_EQ(arcs(d), k.want);
            EXPECT_EQ(ch::slots(&d->hed), res);
        }
    }
}

// The slices' styles: kind 5 filled in the item's colour and outlined
// black as pie slices; kind 15 filled with the item's pattern (or solid)
// and framed black.
TEST(PieKinds, Styles)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    Ktgrarc1 *a = pie(5, {1, 1});
    TKgrentry(c.cnt, 0, a, 0);
    for (int i = 0; i < 2; i++) {
        Ktarc *s = (Ktarc *)a->hed.obj[i];
        EXPECT_EQ(s->mode, 2);
        EXPECT_EQ(s->type, 1);
        EXPECT_STREQ(s->c1, kCols[i]);
        EXPECT_STREQ(s->c2, kBlk);
        EXPECT_EQ(s->h, 101);
    }
    Ktgrarc1 *b = pie(15, {1, 1}, {0, 0});
    ((Ktgrndt2 *)b->data)[1].ptn = 4;
    TKgrentry(c.cnt, 0, b, 0);
    for (int i = 0; i < 2; i++) {
        Ktnarc *s = (Ktnarc *)b->hed.obj[i];
        EXPECT_EQ(s->mode, 3);
        EXPECT_EQ(s->func, GXcopy);
        EXPECT_EQ(s->amode, 1);
        EXPECT_STREQ(s->ff, kBlk);
        EXPECT_EQ(s->tile, i);
        EXPECT_EQ(s->ptn, i ? 4 : 0);
        EXPECT_STREQ(s->pf, kCols[i]);
        EXPECT_STREQ(s->pb, kBlk);
    }
}

// Sub-kinds other than 0 and 1 build nothing; a pie without items builds
// nothing; a pie is not drawn in a sub-kind it was not built in (the
// items would be read as the other record).
TEST(PieKinds, NothingBuilt)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrarc1 *d = pie(5, {1, 2});
    d->sub = 2;
    TKgrentry(c.cnt, 0, d, 0);
    ASSERT_NE(d->hed.id, nullptr);
    EXPECT_EQ(d->hed.obj[0], nullptr);
    Ktgrarc1 *e = pie(15, {});
    TKgrentry(c.cnt, 0, e, 0);
    EXPECT_EQ(e->hed.obj[0], nullptr);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    Ktgrarc1 *f = pie(5, {1, 1});
    TKgrentry(c.cnt, 0, f, 0);
    c.clear();
    f->sub = 1;
    TKgrdisplay(c.cnt, 0, f, 0);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

// Four equal values: four quarters whose extents add up to the circle,
// the first from 12 o'clock to 3 o'clock, then clockwise; a pulled slice
// is drawn 10 pixels out along its middle.
TEST(PieKinds, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {5, 15}) {
        SCOPED_TRACE(kind);
        c.clear();
        Ktgrarc1 *d = pie(kind, {3, 3, 3, 3});
        d->x = d->y = 50;
        TKgrentry(c.cnt, 0, d, 0);
        int sum = 0;
        for (auto &a : arcs(d))
            sum += a[1];
        EXPECT_EQ(sum, 360);
        EXPECT_EQ(c.pixel(125, 75), R);
        EXPECT_EQ(c.pixel(125, 125), G);
        EXPECT_EQ(c.pixel(75, 125), B);
        EXPECT_EQ(c.pixel(75, 75), Y);
        EXPECT_EQ(c.pixel(140, 60), W);   // outside the circle
        EXPECT_EQ(c.pixel(100, 160), W);

        c.clear();
        Ktgrarc1 *p = pie(kind, {3, 3, 3, 3}, {1, 0, 0, 0});
        p->x = p->y = 50;
        TKgrentry(c.cnt, 0, p, 0);
        EXPECT_EQ(arcs(p)[0], (Arc{0, 90, 57, 42}));
        EXPECT_EQ(c.pixel(140, 60), R);   // the pulled quarter reaches it
        EXPECT_EQ(c.pixel(125, 125), G);
    }
}

// Changed values move the slices in place; more items than entry made
// get new slices, entered; fewer leave the rest empty.  Displays
// allocate only scratch memory.
TEST(PieKinds, DisplayMovesAndGrows)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrarc1 *d = pie(5, {1, 1});
    TKgrentry(c.cnt, 0, d, 0);
    auto res = ch::slots(&d->hed);
    Ktgrdt *it = (Ktgrdt *)d->data;
    it[1].val = 3;
    EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 0, d, 0); }));
    EXPECT_EQ(ch::slots(&d->hed), res);
    EXPECT_EQ(arcs(d), (std::vector<Arc>{{0, 90, 100, 100}, {-270, 270, 100, 100}}));
    it[2] = Ktgrdt{4, kBlue};
    d->cnt = 3;
    TKgrdisplay(c.cnt, 0, d, 0);
    auto grown = ch::slots(&d->hed);
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0], res[0]);
    EXPECT_NE(grown[2]->id, nullptr);
    EXPECT_EQ(arcs(d), (std::vector<Arc>{{45, 45, 100, 100}, {-90, 135, 100, 100},
                                         {-270, 180, 100, 100}}));
    d->cnt = 1;
    TKgrdisplay(c.cnt, 0, d, 0);
    auto a = arcs(d);
    EXPECT_EQ(a[0], (Arc{-270, 360, 100, 100}));
    EXPECT_EQ(a[1][1], 0);
    EXPECT_EQ(a[2][1], 0);
}

}  // namespace
