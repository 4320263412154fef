// The cylinders: kind 8 measured from 0, kind 22 from a zero line, the
// stacked cylinders of kinds 9 and 23, standing and lying.  The records
// the builders make (ellipse boxes, bodies, outlines), what they draw,
// and displays that recompute them in place.
#include "charts.h"

#include <sstream>
#include <string>
#include <vector>

using ch::Chart;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue,
                    K = cv::kBlack;
char kRed[] = "#255000000", kGreen[] = "#000255000", kBlue[] = "#000000255",
     kYellow[] = "#255255000", kBlk[] = "#000000000";

// A cylinder of kind 8 or 22: gap 5, and a diameter and ellipse depth.
Ktgrencyu1 *cyl(int kind, int sub, int x, int y, int w, int h, int max, int min, int val,
                int bw = 20, int depth = 10, int pos = 1)
{
    Ktgrencyu1 *d = ch::keep<Ktgrencyu1>();
    *d = Ktgrencyu1{{kind, nullptr, 0, nullptr}, sub, x, y, w, h, max, min, bw, 5, depth, pos,
                    val, kRed};
    return d;
}

// A stacked cylinder of kind 9 or 23, diameter 20, depth 10; the parts
// take red, green, blue and yellow in turn.
Ktgrencyu2 *stack(int kind, int sub, int x, int y, int w, int h, int max, int min,
                  std::vector<int> vals, int bw = 20)
{
    static char *cols[] = {kRed, kGreen, kBlue, kYellow};
    Ktgrencyu2 *d = ch::keep<Ktgrencyu2>();
    Ktgrdt *parts = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * (vals.size() + 4));
    for (size_t i = 0; i < vals.size(); i++)
        parts[i] = Ktgrdt{vals[i], cols[i % 4]};
    *d = Ktgrencyu2{{kind, nullptr, 0, nullptr}, sub, x, y, w, h, max, min, bw, 5, 10, 1,
                    (int)vals.size(), parts};
    return d;
}

// One cylinder's records: "base(x,y,w,h) body(x,y,w,h) outline far",
// '-' for an ellipse that is not drawn (extent 0), the outline's points
// up to its count.
std::string show(Ktobj **s)
{
    std::ostringstream o;
    auto arc = [&](Ktarc *a) {
        EXPECT_EQ(a->hed.type, KOARC);
        EXPECT_TRUE(a->ae == 0 || a->ae == 360) << a->ae;
        if (a->ae == 0)
            o << "-";
        else
            o << "(" << a->x << "," << a->y << "," << a->w << "," << a->h << ")";
    };
    arc((Ktarc *)s[0]);
    Ktrect *b = (Ktrect *)s[1];
    EXPECT_EQ(b->hed.type, KORECT);
    o << " [" << b->x << "," << b->y << "," << b->w << "," << b->h << "] ";
    Ktline *l = (Ktline *)s[2];
    EXPECT_EQ(l->hed.type, KOLINE);
    for (int i = 0; i < l->pc; i++)
        o << "(" << l->pt[i].x << "," << l->pt[i].y << ")";
    o << " ";
    arc((Ktarc *)s[3]);
    return o.str();
}

std::vector<std::string> show_all(Ktgrhed *d)
{
    std::vector<std::string> v;
    for (int i = 0; d->obj[i]; i += 4)
        v.push_back(show(d->obj + i));
    return v;
}

struct Case {
    const char *name;
    Ktgrhed *desc;
    std::vector<std::string> want;
};

// Standing cylinders stand on row 120 of an area from column 10; lying
// ones start at row 20.
std::vector<Case> cases()
{
    return {
        // kind 8: e2 5, ellipses 19 wide; the body from row 115 upwards
        {"8 half", &cyl(8, 0, 10, 120, 200, 102, 100, 0, 50)->hed,
         {"(10,110,19,10) [10,65,20,50] (10,114)(10,65)(29,65)(29,114) (10,60,19,10)"}},
        {"8 full", &cyl(8, 0, 10, 120, 200, 102, 100, 0, 100)->hed,
         {"(10,110,19,10) [10,15,20,100] (10,114)(10,15)(29,15)(29,114) (10,10,19,10)"}},
        {"8 above the span", &cyl(8, 0, 10, 120, 200, 102, 100, 0, 130)->hed,
         {"(10,110,19,10) [10,15,20,100] (10,114)(10,15)(29,15)(29,114) (10,10,19,10)"}},
        {"8 negative: the base ellipse only", &cyl(8, 0, 10, 120, 200, 102, 100, 0, -1)->hed,
         {"(10,110,19,10) [0,0,0,0]  -"}},
        {"8 the body reaches the last column", &cyl(8, 0, 10, 120, 20, 102, 100, 0, 50)->hed,
         {"(10,110,19,10) [0,0,0,0]  -"}},
        {"8 depth 0 closes the outline", &cyl(8, 0, 10, 120, 200, 102, 100, 0, 50, 20, 0)->hed,
         {"(10,120,19,0) [10,70,20,50] (10,119)(10,70)(29,70)(29,119)(10,119) (10,70,19,0)"}},
        {"8 one pixel wide", &cyl(8, 0, 10, 120, 200, 102, 100, 0, 50, 1)->hed,
         {"(10,110,1,10) [10,65,1,50] (10,114)(10,65)(10,65)(10,114) (10,60,1,10)"}},
        {"8 max = min shows nothing", &cyl(8, 0, 10, 120, 200, 102, 5, 5, 0)->hed,
         {"- [0,0,0,0]  -"}},
        {"8 max below min shows nothing", &cyl(8, 1, 10, 20, 200, 102, 0, 5, 3)->hed,
         {"- [0,0,0,0]  -"}},
        {"8 lying", &cyl(8, 1, 10, 20, 100, 100, 100, 0, 50)->hed,
         {"(10,20,10,19) [15,20,50,20] (15,20)(64,20)(64,39)(15,39) (60,20,10,19)"}},
        {"8 lying negative: full length", &cyl(8, 1, 10, 20, 100, 100, 100, 0, -1)->hed,
         {"(10,20,10,19) [15,20,100,20] (15,20)(114,20)(114,39)(15,39) (110,20,10,19)"}},
        {"8 lying: the body reaches past the last row",
         &cyl(8, 1, 10, 20, 100, 19, 100, 0, 50)->hed, {"(10,20,10,19) [0,0,0,0]  -"}},
        {"8 lying: so does the base ellipse", &cyl(8, 1, 10, 20, 100, 18, 100, 0, 50)->hed,
         {"- [0,0,0,0]  -"}},

        // kind 22 standing: zero row 70, body zero row 66
        {"22 hanging", &cyl(22, 0, 10, 120, 200, 101, 50, -50, -25)->hed,
         {"(10,86,19,10) [10,66,20,25] (10,90)(10,66)(29,66)(29,90) (10,61,19,10)"}},
        {"22 rising", &cyl(22, 0, 10, 120, 200, 101, 50, -50, 25)->hed,
         {"(10,61,19,10) [10,41,20,25] (10,65)(10,41)(29,41)(29,65) (10,36,19,10)"}},
        {"22 zero: the far ellipse only", &cyl(22, 0, 10, 120, 200, 101, 50, -50, 0)->hed,
         {"- [10,66,20,0]  (10,61,19,10)"}},
        {"22 from the base", &cyl(22, 0, 10, 120, 200, 101, 100, 0, 150)->hed,
         {"(10,111,19,10) [10,16,20,100] (10,115)(10,16)(29,16)(29,115) (10,11,19,10)"}},
        {"22 max = min hides it", &cyl(22, 0, 10, 120, 200, 101, 9, 9, 9)->hed,
         {"- [10,0,20,0]  -"}},
        // lying: zero column 60; only rising lengths get the +1
        {"22 lying rising", &cyl(22, 1, 10, 20, 101, 100, 50, -50, 25)->hed,
         {"(60,20,10,19) [65,20,25,20] (65,20)(89,20)(89,39)(65,39) (85,20,10,19)"}},
        {"22 lying, a small rise gets a column", &cyl(22, 1, 10, 20, 101, 100, 100, -100, 1)->hed,
         {"(60,20,10,19) [65,20,1,20] (65,20)(65,20)(65,39)(65,39) (61,20,10,19)"}},
        {"22 lying, a small drop gets none", &cyl(22, 1, 10, 20, 101, 100, 100, -100, -1)->hed,
         {"(60,20,10,19) [65,20,0,20] (65,20)(64,20)(64,39)(65,39) (60,20,10,19)"}},
        {"22 lying on the last row is hidden", &cyl(22, 1, 10, 20, 101, 20, 50, -50, 25)->hed,
         {"- [65,20,0,20]  -"}},

        // kind 9: each part's top from the running sum
        {"9 three parts, the last cut", &stack(9, 0, 10, 120, 200, 102, 100, 0, {25, 25, 75})->hed,
         {"(10,110,19,10) [10,90,20,26] (10,115)(10,90)(29,90)(29,115) (10,85,19,10)",
          "(10,85,19,10) [10,65,20,26] (10,90)(10,65)(29,65)(29,90) (10,60,19,10)",
          "(10,60,19,10) [10,15,20,50] (10,64)(10,15)(29,15)(29,64) (10,10,19,10)"}},
        {"9 a zero part: its base ellipse only",
         &stack(9, 0, 10, 120, 200, 102, 100, 0, {25, 0})->hed,
         {"(10,110,19,10) [10,90,20,26] (10,115)(10,90)(29,90)(29,115) (10,85,19,10)",
          "(10,85,19,10) [10,90,20,0]  -"}},
        {"9 bodies too wide: base ellipses only",
         &stack(9, 0, 10, 120, 20, 102, 100, 0, {25, 25})->hed,
         {"(10,110,19,10) [10,115,0,0]  -", "(10,110,19,10) [10,115,0,0]  -"}},
        {"9 max = min shows nothing", &stack(9, 0, 10, 120, 200, 102, 0, 0, {0, 5})->hed,
         {"- [10,115,0,0]  -", "- [10,115,0,0]  -"}},
        {"9 lying", &stack(9, 1, 10, 20, 100, 100, 100, 0, {25, 25})->hed,
         {"(10,20,10,19) [15,20,25,20] (15,20)(39,20)(39,39)(15,39) (35,20,10,19)",
          "(35,20,10,19) [40,20,25,20] (40,20)(64,20)(64,39)(40,39) (60,20,10,19)"}},

        // kind 23: -30, -20 (to the zero row 66), +30, +20 (to the top row 16)
        {"23 both sides", &stack(23, 0, 10, 120, 200, 101, 50, -50, {30, -20, 40, -40})->hed,
         {"(10,111,19,10) [10,86,20,31] (10,116)(10,86)(29,86)(29,116) (10,81,19,10)",
          "(10,81,19,10) [10,66,20,21] (10,86)(10,66)(29,66)(29,86) (10,61,19,10)",
          "(10,61,19,10) [10,36,20,31] (10,66)(10,36)(29,36)(29,66) (10,31,19,10)",
          "(10,31,19,10) [10,16,20,21] (10,36)(10,16)(29,16)(29,36) (10,11,19,10)"}},
        {"23 above zero, cut at both ends",
         &stack(23, 0, 10, 120, 200, 101, 60, 10, {5, 20, 50})->hed,
         {"(10,111,19,10) [10,116,20,0]  -",
          "(10,111,19,10) [10,86,20,31] (10,116)(10,86)(29,86)(29,116) (10,81,19,10)",
          "(10,81,19,10) [10,16,20,71] (10,86)(10,16)(29,16)(29,86) (10,11,19,10)"}},
        {"23 all below a negative max", &stack(23, 0, 10, 120, 200, 101, -20, -100, {-30, -30})->hed,
         {"(10,61,19,10) [10,29,20,38] (10,66)(10,29)(29,29)(29,66) (10,24,19,10)",
          "(10,24,19,10) [10,16,20,14] (10,29)(10,16)(29,16)(29,29) (10,11,19,10)"}},
        // lying: from column 40 (zero column 65), -20 first
        {"23 lying", &stack(23, 1, 10, 20, 101, 100, 50, -50, {30, -20})->hed,
         {"(40,20,10,19) [45,20,21,20] (45,20)(65,20)(65,39)(45,39) (60,20,10,19)",
          "(60,20,10,19) [65,20,31,20] (65,20)(95,20)(95,39)(65,39) (90,20,10,19)"}},
    };
}

// Every descriptor builds the records its values give, in drawing order;
// a display recomputes the same records to the same geometry.
TEST(CylinderKinds, Records)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : cases()) {
        SCOPED_TRACE(k.name);
        TKgrentry(c.cnt, 0, k.desc, 0);
        auto res = ch::slots(k.desc);
        ASSERT_EQ(res.size(), 4 * k.want.size());
        for (Ktobj *o : res)
            EXPECT_NE(o->id, nullptr);
        EXPECT_EQ(show_all(k.desc), k.want);
        TKgrdisplay(c.cnt, 0, k.desc, 0);
        EXPECT_EQ(show_all(k.desc), k.want);
        EXPECT_EQ(ch::slots(k.desc), res);
    }
}

// Styles: ellipses filled in the colour and outlined black as whole
// pie-slice ellipses; bodies filled, framed "back" (kind 23 black); the
// outline a black polyline.  Parts take their own colours in drawing
// order.
TEST(CylinderKinds, Styles)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    Ktgrencyu2 *d = stack(23, 0, 10, 120, 200, 101, 50, -50, {30, -20});
    Ktgrencyu1 *e = cyl(8, 0, 60, 120, 200, 101, 50, 0, 20);
    TKgrentry(c.cnt, 0, d, 0);
    TKgrentry(c.cnt, 0, e, 0);
    const char *want_col[2] = {kGreen, kRed};   // -20 first
    for (int j = 0; j < 2; j++) {
        Ktobj **s = d->hed.obj + 4 * j;
        for (int a : {0, 3}) {
            Ktarc *arc = (Ktarc *)s[a];
            EXPECT_EQ(arc->mode, 2);
            EXPECT_EQ(arc->type, 1);
            EXPECT_EQ(arc->as, 0);
            EXPECT_STREQ(arc->c1, want_col[j]);
            EXPECT_STREQ(arc->c2, kBlk);
        }
        Ktrect *b = (Ktrect *)s[1];
        EXPECT_EQ(b->mode, 0);
        EXPECT_EQ(b->wh, 1);
        EXPECT_STREQ(b->c1, want_col[j]);
        EXPECT_STREQ(b->c2, kBlk);
        EXPECT_STREQ(b->c3, kBlk);
        Ktline *l = (Ktline *)s[2];
        EXPECT_EQ(l->mode, 0);
        EXPECT_EQ(l->func, GXcopy);
        EXPECT_EQ(l->ptn, 0);
        EXPECT_STREQ(l->col, kBlk);
    }
    EXPECT_STREQ(((Ktrect *)e->hed.obj[1])->c2, "back");
    EXPECT_STREQ(((Ktrect *)e->hed.obj[1])->c3, "back");
}

// Sub-kinds other than 0 and 1, and stacks without parts, build nothing.
TEST(CylinderKinds, NothingBuilt)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    for (int kind : {8, 22}) {
        Ktgrencyu1 *d = cyl(kind, 2, 10, 120, 200, 101, 100, 0, 50);
        TKgrentry(c.cnt, 0, d, 0);
        ASSERT_NE(d->hed.id, nullptr);
        EXPECT_EQ(d->hed.obj[0], nullptr);
        d->sub = 0;
        TKgrdisplay(c.cnt, 0, d, 0);
        EXPECT_EQ(d->hed.obj[0], nullptr);
    }
    for (int kind : {9, 23}) {
        Ktgrencyu2 *d = stack(kind, 0, 10, 120, 200, 101, 100, 0, {});
        TKgrentry(c.cnt, 0, d, 0);
        ASSERT_NE(d->hed.id, nullptr);
        EXPECT_EQ(d->hed.obj[0], nullptr);
        d->cnt = 1;
        d->data[0] = Ktgrdt{50, kRed};
        TKgrdisplay(c.cnt, 0, d, 0);
        EXPECT_EQ(d->hed.obj[0], nullptr);
    }
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

// What each kind draws, standing and lying: the body in its colour
// between black long sides, the ellipses at both ends; nothing beyond.
TEST(CylinderKinds, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {8, 22}) {
        SCOPED_TRACE(kind);
        c.clear();
        Ktgrencyu1 *d = cyl(kind, 0, 10, 120, 200, 102, 100, 0, 50);
        TKgrentry(c.cnt, 0, d, 0);
        Ktrect *b = (Ktrect *)d->hed.obj[1];
        int mid = b->y + b->h / 2;
        EXPECT_EQ(c.pixel(b->x, mid), K);               // left side
        EXPECT_EQ(c.pixel(b->x + b->w - 1, mid), K);    // right side
        EXPECT_EQ(c.grab(b->x + 1, mid, b->w - 2, 1).count(R), b->w - 2);
        EXPECT_EQ(c.pixel(b->x + 10, b->y - 3), R);     // far ellipse
        EXPECT_EQ(c.pixel(b->x + 10, 116), R);          // base ellipse
        // (kind 22's base ellipse is centred a row lower)
        int below = kind == 8 ? 121 : 122;
        EXPECT_EQ(c.grab(0, below, 320, 240 - below).count(W), 320 * (240 - below));
        EXPECT_EQ(c.grab(0, 0, 320, b->y - 6).count(W), 320 * (b->y - 6));

        c.clear();
        Ktgrencyu1 *e = cyl(kind, 1, 10, 20, 100, 100, 100, 0, 50);
        TKgrentry(c.cnt, 0, e, 0);
        b = (Ktrect *)e->hed.obj[1];
        EXPECT_EQ(c.pixel(b->x + b->w / 2, b->y), K);
        EXPECT_EQ(c.pixel(b->x + b->w / 2, b->y + b->h - 1), K);
        EXPECT_EQ(c.pixel(b->x + b->w / 2, b->y + 10), R);
        EXPECT_EQ(c.pixel(b->x + b->w + 2, b->y + 10), R);   // far ellipse
        EXPECT_EQ(c.grab(0, 41, 320, 199).count(W), 320 * 199);
        EXPECT_EQ(c.grab(b->x + b->w + 6, 0, 320 - b->x - b->w - 6, 240).count(W),
                  (320 - b->x - b->w - 6) * 240);
    }
    // stacked: the parts' colours one above the other, the negative part
    // of kind 23 below the zero row
    for (int kind : {9, 23}) {
        SCOPED_TRACE(kind);
        c.clear();
        Ktgrencyu2 *d = kind == 9 ? stack(9, 0, 10, 120, 200, 102, 100, 0, {25, 25, 25})
                                  : stack(23, 0, 10, 120, 200, 101, 50, -50, {30, -20, 10});
        TKgrentry(c.cnt, 0, d, 0);
        if (kind == 9) {
            EXPECT_EQ(c.pixel(20, 100), R);
            EXPECT_EQ(c.pixel(20, 77), G);
            EXPECT_EQ(c.pixel(20, 52), B);
        } else {
            EXPECT_EQ(c.pixel(20, 76), G);   // -20: rows 66..86
            EXPECT_EQ(c.pixel(20, 50), R);   // 30: rows 36..66
            EXPECT_EQ(c.pixel(20, 30), B);   // 10: rows 26..36
        }
    }
}

// A display after the values changed moves every ellipse, body and
// outline in place and allocates only scratch memory; a display with more
// parts than entry made makes and enters their records, one with fewer
// leaves the rest empty.
TEST(CylinderKinds, DisplayMovesAndGrows)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrencyu1 *one = cyl(8, 0, 10, 120, 200, 102, 100, 0, 20);
    Ktgrencyu2 *d = stack(23, 0, 60, 120, 200, 101, 50, -50, {30, -20});
    TKgrentry(c.cnt, 0, one, 0);
    TKgrentry(c.cnt, 0, d, 0);
    auto res1 = ch::slots(&one->hed);
    auto res = ch::slots(&d->hed);
    EXPECT_EQ(c.pixel(20, 70), W);
    one->val = 60;
    d->data[0].val = -10;
    d->data[1].val = 40;
    EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplayAll(c.cnt, 0); }));
    EXPECT_EQ(ch::slots(&one->hed), res1);
    EXPECT_EQ(ch::slots(&d->hed), res);
    EXPECT_EQ(show(one->hed.obj),
              "(10,110,19,10) [10,55,20,60] (10,114)(10,55)(29,55)(29,114) (10,50,19,10)");
    EXPECT_EQ(c.pixel(20, 70), R);
    // the parts swapped drawing order: now -10 (red) first, then 40
    // (green)
    EXPECT_STREQ(((Ktrect *)d->hed.obj[1])->c1, kRed);
    EXPECT_STREQ(((Ktrect *)d->hed.obj[5])->c1, kGreen);

    // three parts: a new part's records, entered
    d->data[2] = Ktgrdt{5, kBlue};
    d->cnt = 3;
    TKgrdisplay(c.cnt, 0, d, 0);
    auto grown = ch::slots(&d->hed);
    ASSERT_EQ(grown.size(), 12u);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(grown[i], res[i]);
    for (Ktobj *o : grown)
        EXPECT_NE(o->id, nullptr);
    EXPECT_STREQ(((Ktrect *)d->hed.obj[9])->c1, kBlue);
    EXPECT_GT(((Ktrect *)d->hed.obj[9])->h, 0);
    // back to one part: the others keep their records, empty
    d->cnt = 1;
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(ch::slots(&d->hed).size(), 12u);
    for (int j = 1; j < 3; j++)
        EXPECT_EQ(show(d->hed.obj + 4 * j), "- [0,0,0,0]  -");
}

}  // namespace
