// The single bars: kinds 6 and 16 measured from 0 over the span, kinds
// 12, 112 and 24 from a zero line, standing and lying.  The records the
// builders make (front box, face points, styles and colours), what they
// draw, and displays that recompute the same records in place.
#include "charts.h"

#include <sstream>
#include <string>
#include <vector>

using ch::Chart;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, K = cv::kBlack;
char kRed[] = "#255000000", kBlue[] = "#000000255", kBlk[] = "#000000000";

// A bar of kind 6, 12 or 112: bw 10, gap 5, depth 10 at 30 degrees, which
// with 3.14/180 for a degree gives face offsets dx 8 and dy 4 (pi/180
// would give 5).
Ktgrbar *bar(int kind, int sub, int x, int y, int w, int h, int max, int min, int val,
             int pos = 1)
{
    Ktgrbar *d = ch::keep<Ktgrbar>();
    *d = Ktgrbar{{kind, nullptr, 0, nullptr}, sub, x, y, w, h, max, min, 10, 5, 10, 30.0, pos,
                 val, kRed};
    return d;
}

// The same for kinds 16 and 24, filled with pattern ptn in red on blue.
Ktgrbar2 *bar2(int kind, int sub, int x, int y, int w, int h, int max, int min, int val,
               int pos = 1, int ptn = 3)
{
    Ktgrbar2 *d = ch::keep<Ktgrbar2>();
    *d = Ktgrbar2{{kind, nullptr, 0, nullptr}, sub, x, y, w, h, max, min, 10, 5, 10, 30.0, pos,
                  val, ptn, kRed, kBlue};
    return d;
}

std::string quad(const Ktptdt *p, int pc)
{
    std::ostringstream s;
    for (int i = 0; i < pc; i++)
        s << "(" << p[i].x << "," << p[i].y << ")";
    return s.str();
}

// The geometry of a built bar: the front's box and each face's points.
struct Geo {
    int x, y, w, h;
    std::string f1, f2;
    bool operator==(const Geo &o) const
    {
        return x == o.x && y == o.y && w == o.w && h == o.h && f1 == o.f1 && f2 == o.f2;
    }
};
std::ostream &operator<<(std::ostream &s, const Geo &g)
{
    return s << "front " << g.x << "," << g.y << " " << g.w << "x" << g.h << " faces "
             << g.f1 << " | " << g.f2;
}

Geo geo(Ktgrhed *d)
{
    Ktobj **r = d->obj;
    if (r[0]->type == KORECT) {
        Ktrect *f = (Ktrect *)r[0];
        Ktpoly *a = (Ktpoly *)r[1], *b = (Ktpoly *)r[2];
        return {f->x, f->y, f->w, f->h, quad(a->pt, a->pc), quad(b->pt, b->pc)};
    }
    Ktnrect *f = (Ktnrect *)r[0];
    Ktnpoly *a = (Ktnpoly *)r[1], *b = (Ktnpoly *)r[2];
    return {f->x, f->y, f->w, f->h, quad(a->pt, a->pc), quad(b->pt, b->pc)};
}

struct Case {
    const char *name;
    Ktgrhed *desc;
    Geo want;
};

// Standing bars stand on row 110 of an area from column 10, 200 wide
// (100 for the position tests), 101 rows high; lying ones start at row
// 20 of an area 101 columns wide and 100 rows high.
std::vector<Case> cases()
{
    return {
        // kind 6 standing: 50 of the span 100 over 100 rows
        {"6 half", &bar(6, 1, 10, 110, 200, 101, 100, 0, 50)->hed,
         {10, 60, 10, 50, "(10,60)(18,56)(27,56)(19,60)", "(19,60)(27,56)(27,105)(19,109)"}},
        {"6 full", &bar(6, 1, 10, 110, 200, 101, 100, 0, 100)->hed,
         {10, 10, 10, 100, "(10,10)(18,6)(27,6)(19,10)", "(19,10)(27,6)(27,105)(19,109)"}},
        {"6 above the span", &bar(6, 1, 10, 110, 200, 101, 100, 0, 250)->hed,
         {10, 10, 10, 100, "(10,10)(18,6)(27,6)(19,10)", "(19,10)(27,6)(27,105)(19,109)"}},
        {"6 zero: top face on the base row", &bar(6, 1, 10, 110, 200, 101, 100, 0, 0)->hed,
         {10, 110, 10, 0, "(10,110)(18,106)(27,106)(19,110)", ""}},
        {"6 negative", &bar(6, 2, 10, 110, 200, 101, 100, 0, -5)->hed,
         {10, 110, 10, 0, "(10,110)(18,106)(27,106)(19,110)", ""}},
        {"6 min only sets the span", &bar(6, 1, 10, 110, 200, 101, 150, 50, 50)->hed,
         {10, 60, 10, 50, "(10,60)(18,56)(27,56)(19,60)", "(19,60)(27,56)(27,105)(19,109)"}},
        {"6 flat", &bar(6, 0, 10, 110, 200, 101, 100, 0, 50)->hed, {10, 60, 10, 50, "", ""}},
        {"6 last position that fits", &bar(6, 1, 10, 110, 100, 101, 100, 0, 50, 6)->hed,
         {85, 60, 10, 50, "(85,60)(93,56)(102,56)(94,60)", "(94,60)(102,56)(102,105)(94,109)"}},
        {"6 reaching the last column is hidden",
         &bar(6, 1, 10, 110, 100, 101, 100, 0, 50, 7)->hed, {0, 0, 0, 0, "", ""}},
        {"6 with max = min shows a positive value full",
         &bar(6, 1, 10, 110, 200, 101, 5, 5, 1)->hed,
         {10, 10, 10, 100, "(10,10)(18,6)(27,6)(19,10)", "(19,10)(27,6)(27,105)(19,109)"}},
        // kind 6 lying: faces offset (dy, dx) at the far end and below
        {"6 lying", &bar(6, 4, 10, 20, 101, 100, 100, 0, 50)->hed,
         {11, 20, 50, 10, "(60,20)(64,28)(64,37)(60,29)", "(11,29)(60,29)(64,37)(15,37)"}},
        {"6 lying zero: end face at x + 1", &bar(6, 4, 10, 20, 101, 100, 100, 0, -3)->hed,
         {11, 20, 0, 10, "(11,20)(15,28)(15,37)(11,29)", ""}},
        {"6 lying on the last row", &bar(6, 5, 10, 20, 101, 100, 100, 0, 100, 7)->hed,
         {11, 110, 100, 10, "(110,110)(114,118)(114,127)(110,119)",
          "(11,119)(110,119)(114,127)(15,127)"}},
        {"6 lying past the last row", &bar(6, 5, 10, 20, 101, 101, 100, 0, 100, 8)->hed,
         {0, 0, 0, 0, "", ""}},
        {"6 lying flat", &bar(6, 3, 10, 20, 101, 100, 100, 0, 50)->hed,
         {11, 20, 50, 10, "", ""}},

        // kind 16: no clamp, the empty bar is 0 and its top face one row up
        {"16 half", &bar2(16, 2, 10, 110, 200, 101, 100, 0, 50)->hed,
         {10, 60, 10, 50, "(10,60)(18,56)(27,56)(19,60)", "(19,60)(27,56)(27,105)(19,109)"}},
        {"16 zero", &bar2(16, 1, 10, 110, 200, 101, 100, 0, 0)->hed,
         {10, 110, 10, 0, "(10,109)(18,105)(27,105)(19,109)", ""}},
        {"16 at the span", &bar2(16, 1, 10, 110, 200, 101, 100, 0, 100)->hed,
         {10, 10, 10, 100, "(10,10)(18,6)(27,6)(19,10)", "(19,10)(27,6)(27,105)(19,109)"}},
        {"16 hidden", &bar2(16, 1, 10, 110, 100, 101, 100, 0, 50, 7)->hed, {0, 0, 0, 0, "", ""}},
        {"16 max = min, value below: empty", &bar2(16, 1, 10, 110, 200, 101, 5, 5, -3)->hed,
         {10, 110, 10, 0, "", ""}},
        {"16 lying zero", &bar2(16, 4, 10, 20, 101, 100, 100, 0, 0)->hed,
         {11, 20, 0, 10, "(11,20)(15,28)(15,37)(11,29)", ""}},

        // kind 12: from the zero line, +1 on every length
        {"12 from the base", &bar(12, 1, 10, 110, 200, 101, 100, 0, 50)->hed,
         {10, 60, 10, 51, "(10,60)(18,56)(27,56)(19,60)", "(19,60)(27,56)(27,106)(19,110)"}},
        {"12 full", &bar(12, 1, 10, 110, 200, 101, 100, 0, 150)->hed,
         {10, 10, 10, 101, "(10,10)(18,6)(27,6)(19,10)", "(19,10)(27,6)(27,106)(19,110)"}},
        {"12 below min: empty", &bar(12, 1, 10, 110, 200, 101, 100, 0, -20)->hed,
         {10, 110, 10, 0, "(10,110)(18,106)(27,106)(19,110)", ""}},
        {"12 rising from row 60", &bar(12, 1, 10, 110, 200, 101, 50, -50, 25)->hed,
         {10, 35, 10, 26, "(10,35)(18,31)(27,31)(19,35)", "(19,35)(27,31)(27,56)(19,60)"}},
        {"12 hanging from row 60", &bar(12, 1, 10, 110, 200, 101, 50, -50, -25)->hed,
         {10, 60, 10, 26, "(10,60)(18,56)(27,56)(19,60)", "(19,60)(27,56)(27,81)(19,85)"}},
        {"12 hanging past min", &bar(12, 1, 10, 110, 200, 101, 50, -50, -80)->hed,
         {10, 60, 10, 51, "(10,60)(18,56)(27,56)(19,60)", "(19,60)(27,56)(27,106)(19,110)"}},
        {"12 zero on the zero row", &bar(12, 1, 10, 110, 200, 101, 50, -50, 0)->hed,
         {10, 60, 10, 0, "(10,60)(18,56)(27,56)(19,60)", ""}},
        {"12 hanging from the top row", &bar(12, 1, 10, 110, 200, 101, 0, -100, -50)->hed,
         {10, 10, 10, 51, "(10,10)(18,6)(27,6)(19,10)", "(19,10)(27,6)(27,56)(19,60)"}},
        {"12 at max 0: empty", &bar(12, 1, 10, 110, 200, 101, 0, -100, 0)->hed,
         {10, 10, 10, 0, "(10,10)(18,6)(27,6)(19,10)", ""}},
        {"12 max = min: hidden, X and W kept", &bar(12, 1, 10, 110, 200, 101, 7, 7, 7)->hed,
         {10, 0, 10, 0, "", ""}},
        {"12 reaching the last column is drawn",
         &bar(12, 1, 10, 110, 100, 101, 100, 0, 50, 7)->hed,
         {100, 60, 10, 51, "(100,60)(108,56)(117,56)(109,60)",
          "(109,60)(117,56)(117,106)(109,110)"}},
        {"12 past the last column", &bar(12, 1, 10, 110, 99, 101, 100, 0, 50, 7)->hed,
         {100, 0, 10, 0, "", ""}},
        {"12 lying at max 0: one column at the zero column",
         &bar(12, 4, 10, 20, 101, 100, 0, -100, 0)->hed,
         {110, 20, 1, 10, "(110,20)(114,28)(114,37)(110,29)", ""}},
        {"12 lying hanging left", &bar(12, 4, 10, 20, 101, 100, 50, -50, -25)->hed,
         {35, 20, 26, 10, "(60,20)(64,28)(64,37)(60,29)", "(35,29)(60,29)(64,37)(39,37)"}},
        {"12 lying zero in the middle", &bar(12, 4, 10, 20, 101, 100, 50, -50, 0)->hed,
         {60, 20, 0, 10, "(60,20)(64,28)(64,37)(60,29)", ""}},
        {"12 lying on the last row is hidden", &bar(12, 4, 10, 20, 101, 100, 100, 0, 50, 7)->hed,
         {10, 110, 0, 10, "", ""}},
        {"24 rising", &bar2(24, 5, 10, 20, 101, 100, 100, 0, 50)->hed,
         {10, 20, 51, 10, "(60,20)(64,28)(64,37)(60,29)", "(10,29)(60,29)(64,37)(14,37)"}},
    };
}

// Every descriptor builds the front and faces its value gives, and a
// display recomputes the same records to the same geometry.
TEST(BarKinds, Records)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : cases()) {
        SCOPED_TRACE(k.name);
        Ktgrcnt *cnt = c.cnt;
        TKgrentry(cnt, 0, k.desc, 0);
        auto res = ch::slots(k.desc);
        ASSERT_EQ(res.size(), 3u);
        bool styled = k.desc->kind == 16 || k.desc->kind == 24;
        EXPECT_EQ(res[0]->type, styled ? KONRECT : KORECT);
        EXPECT_EQ(res[1]->type, styled ? KONPOLY : KOPOLY);
        EXPECT_EQ(res[2]->type, styled ? KONPOLY : KOPOLY);
        for (Ktobj *o : res) {
            EXPECT_NE(o->id, nullptr);   // entered
            EXPECT_EQ(o->flag, 1);
        }
        EXPECT_EQ(geo(k.desc), k.want);
        TKgrdisplay(cnt, 0, k.desc, 0);
        if (std::string(k.name) == "16 hidden")   // a display keeps X and W
            EXPECT_EQ(geo(k.desc), (Geo{100, 0, 10, 0, "", ""}));
        else
            EXPECT_EQ(geo(k.desc), k.want);
        EXPECT_EQ(ch::slots(k.desc), res);
    }
}

// The styles: fronts and faces by kind and sub-kind.
TEST(BarKinds, Styles)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    struct Style {
        int kind, sub;
        int fmode, fwh;
        const char *fc2;
        int m1, m2;
        const char *c1a, *c2a, *c1b;
    };
    // kind 6: front filled (sub 2 and 5 framed); first face of the
    // standing form black without outline in sub 1
    const Style plain[] = {
        {6, 0, 0, 0, "back", 2, 2, "back", "back", "back"},
        {6, 1, 0, 0, "back", 0, 2, kBlk, "back", kBlk},
        {6, 2, 2, 1, kBlk, 2, 2, kRed, kBlk, kRed},
        {6, 3, 0, 1, "back", 2, 2, "back", kBlk, "back"},
        {6, 4, 0, 1, "back", 2, 2, kBlk, kBlk, kBlk},
        {6, 5, 2, 1, kBlk, 2, 2, kRed, kBlk, kRed},
        {12, 0, 2, 1, kBlk, 2, 2, "back", kBlk, "back"},
        {12, 1, 2, 1, kBlk, 2, 2, kBlk, kBlk, kBlk},
        {12, 4, 2, 1, kBlk, 2, 2, kBlk, kBlk, kBlk},
        {112, 0, 0, 0, "back", 2, 2, "back", kBlk, "back"},
        {112, 1, 0, 0, "back", 2, 2, kBlk, kBlk, kBlk},
        {112, 2, 2, 1, kBlk, 2, 2, kRed, kBlk, kRed},
        {112, 4, 0, 0, "back", 2, 2, kBlk, kBlk, kBlk},
        {112, 5, 2, 1, kBlk, 2, 2, kRed, kBlk, kRed},
    };
    for (const Style &s : plain) {
        SCOPED_TRACE(std::to_string(s.kind) + " sub " + std::to_string(s.sub));
        Ktgrbar *d = bar(s.kind, s.sub, 10, s.sub <= 2 ? 110 : 20, 101, 100, 100, 0, 50);
        TKgrentry(c.cnt, 0, d, 0);
        for (int pass = 0; pass < 2; pass++) {
            Ktrect *f = (Ktrect *)d->hed.obj[0];
            Ktpoly *a = (Ktpoly *)d->hed.obj[1], *b = (Ktpoly *)d->hed.obj[2];
            EXPECT_EQ(f->mode, s.fmode);
            EXPECT_EQ(f->wh, s.fwh);
            EXPECT_STREQ(f->c1, kRed);
            EXPECT_STREQ(f->c2, s.fc2);
            EXPECT_EQ(a->mode, s.m1);
            EXPECT_EQ(b->mode, s.m2);
            EXPECT_STREQ(a->c1, s.c1a);
            EXPECT_STREQ(a->c2, s.c2a);
            EXPECT_STREQ(b->c1, s.c1b);
            EXPECT_STREQ(b->c2, kBlk);
            EXPECT_EQ(a->func, GXcopy);
            TKgrdisplay(c.cnt, 0, d, 0);
        }
    }
    // kinds 16 and 24: framed black; the fill from ptn (-1 solid), the
    // faces' fill the front's in sub 2 and 5, solid black otherwise
    for (int kind : {16, 24}) {
        for (int sub : {1, 2, 4, 5}) {
            for (int ptn : {-1, 3}) {
                SCOPED_TRACE(std::to_string(kind) + " sub " + std::to_string(sub) + " ptn " +
                             std::to_string(ptn));
                Ktgrbar2 *d = bar2(kind, sub, 10, sub <= 2 ? 110 : 20, 101, 100, 100, 0, 50, 1,
                                   ptn);
                TKgrentry(c.cnt, 0, d, 0);
                Ktnrect *f = (Ktnrect *)d->hed.obj[0];
                EXPECT_EQ(f->mode, 3);
                EXPECT_EQ(f->func, GXcopy);
                EXPECT_STREQ(f->ff, kBlk);
                EXPECT_EQ(f->tile, ptn == -1 ? 0 : 1);
                EXPECT_EQ(f->ptn, ptn == -1 ? 0 : 3);
                EXPECT_STREQ(f->pf, kRed);
                EXPECT_STREQ(f->pb, kBlue);
                for (int i : {1, 2}) {
                    Ktnpoly *p = (Ktnpoly *)d->hed.obj[i];
                    EXPECT_EQ(p->mode, 3);
                    EXPECT_STREQ(p->ff, kBlk);
                    bool own = sub == 2 || sub == 5;
                    EXPECT_EQ(p->tile, own && ptn != -1 ? 1 : 0);
                    EXPECT_STREQ(p->pf, own ? kRed : kBlk);
                    EXPECT_STREQ(p->pb, own ? kBlue : kBlk);
                }
            }
        }
    }
}

// Sub-kinds outside 0..5 register the bar and build nothing; displays do
// nothing.
TEST(BarKinds, UnknownSubKindBuildsNothing)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    for (int kind : {6, 12, 112, 16, 24}) {
        for (int sub : {6, -1}) {
            SCOPED_TRACE(std::to_string(kind) + " sub " + std::to_string(sub));
            Ktgrhed *d = kind == 16 || kind == 24
                             ? &bar2(kind, sub, 10, 110, 100, 101, 100, 0, 50)->hed
                             : &bar(kind, sub, 10, 110, 100, 101, 100, 0, 50)->hed;
            TKgrentry(c.cnt, 0, d, 0);
            ASSERT_NE(d->id, nullptr);
            EXPECT_EQ(d->obj[0], nullptr);
            ((Ktgrbar *)d)->sub = 0;
            TKgrdisplay(c.cnt, 0, d, 0);
            EXPECT_EQ(d->obj[0], nullptr);
        }
    }
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

// What each kind draws in each form: the front in its colour over the
// rows and columns its box gives, the depth faces beside it, nothing
// outside; the faces of kind 6 are drawn over the front's last column,
// kind 12's front over its faces.
TEST(BarKinds, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {6, 12, 112, 16, 24}) {
        for (bool tate : {true, false}) {
            SCOPED_TRACE(std::to_string(kind) + (tate ? " standing" : " lying"));
            c.clear();
            int sub = tate ? 1 : 4;
            bool styled = kind == 16 || kind == 24;
            Ktgrhed *d = styled ? &bar2(kind, sub, 10, tate ? 110 : 20, 101, 101, 100, 0, 50, 2,
                                        -1)->hed
                                : &bar(kind, sub, 10, tate ? 110 : 20, 101, 101, 100, 0, 50,
                                       2)->hed;
            TKgrentry(c.cnt, 0, d, 0);
            Geo g = geo(d);
            // inside the front, away from its frame
            auto in = c.grab(g.x + 1, g.y + 1, g.w - 2, g.h - 2);
            EXPECT_EQ(in.count(R), (g.w - 2) * (g.h - 2)) << g;
            if (tate) {
                // the side face right of the front, black
                EXPECT_EQ(c.pixel(g.x + g.w + 3, g.y + 20), K) << g;
                // the top face above it
                EXPECT_EQ(c.pixel(g.x + 5, g.y - 2), K) << g;
                // the front's last column: kinds 6 and 16 draw the faces
                // after the front, kind 112 (here without a frame) the
                // front after its faces
                unsigned long edge = c.pixel(g.x + g.w - 1, g.y + 20);
                EXPECT_EQ(edge, kind == 112 ? R : K) << g;
                // nothing below the base row and left of the front
                EXPECT_EQ(c.grab(0, 112, 320, 128).count(W), 320 * 128);
                EXPECT_EQ(c.grab(0, 0, g.x, 240).count(W), g.x * 240);
            } else {
                EXPECT_EQ(c.pixel(g.x + 20, g.y + g.h + 2), K) << g;   // under face
                EXPECT_EQ(c.pixel(g.x + g.w + 1, g.y + g.h - 2), K) << g;   // end face
                EXPECT_EQ(c.grab(0, 0, 320, g.y).count(W), 320 * g.y);
                EXPECT_EQ(c.grab(g.x + g.w + 6, 0, 320 - g.x - g.w - 6, 240).count(W),
                          (320 - g.x - g.w - 6) * 240);
            }
        }
    }
    // a hanging bar of kind 12 stands below the zero row
    c.clear();
    Ktgrbar *h = bar(12, 0, 10, 110, 101, 101, 50, -50, -30);
    TKgrentry(c.cnt, 0, h, 0);
    EXPECT_EQ(c.pixel(15, 59), W);
    EXPECT_EQ(c.pixel(15, 75), R);
    EXPECT_EQ(c.pixel(15, 92), W);
}

// A display after the value changed moves the front and every face in
// place, draws over the old picture without erasing it, and allocates
// nothing.
TEST(BarKinds, DisplayMovesInPlace)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {6, 12, 16, 24}) {
        SCOPED_TRACE(kind);
        c.clear();
        bool styled = kind == 16 || kind == 24;
        Ktgrhed *d = styled ? &bar2(kind, 1, 10, 110, 101, 101, 100, 0, 20, 1, -1)->hed
                            : &bar(kind, 1, 10, 110, 101, 101, 100, 0, 20)->hed;
        TKgrentry(c.cnt, 0, d, 0);
        auto res = ch::slots(d);
        Ktptdt *p1 = ((Ktpoly *)res[1])->pt;
        if (styled)
            p1 = ((Ktnpoly *)res[1])->pt;
        EXPECT_EQ(c.pixel(14, 100), R);
        EXPECT_EQ(c.pixel(14, 60), W);
        if (styled)
            ((Ktgrbar2 *)d)->val = 60;
        else
            ((Ktgrbar *)d)->val = 60;
        long before = ch::allocations;
        EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 0, d, 0); }));
        EXPECT_EQ(ch::allocations - before, 1);   // the empty batch array
        EXPECT_EQ(ch::slots(d), res);
        EXPECT_EQ(styled ? ((Ktnpoly *)res[1])->pt : ((Ktpoly *)res[1])->pt, p1);
        Geo g = geo(d);
        int h = kind == 12 || kind == 24 ? 61 : 60;
        EXPECT_EQ(g.h, h);
        EXPECT_EQ(g.y, 50);
        EXPECT_EQ(c.pixel(14, 60), R);
        EXPECT_EQ(c.pixel(16, 48), K);   // the new top face
        // lower the value again: the old front stays until drawn over
        if (styled)
            ((Ktgrbar2 *)d)->val = 10;
        else
            ((Ktgrbar *)d)->val = 10;
        TKgrdisplay(c.cnt, 0, d, 0);
        EXPECT_EQ(c.pixel(14, 60), R);
    }
}

}  // namespace
