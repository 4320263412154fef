// The painters and the RECT and NRECT objects: probes of single pixels
// taken from the shapes' exact geometry, on a back-buffered panel.
#include "canvas.h"

#include <cstdint>

using cv::Canvas;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue;

struct Probe {
    int x, y;
    unsigned long px;
};

struct PainterCase {
    const char *name;
    std::function<void(Ktcore *)> draw;
    std::vector<Probe> probes;
};

Ktrect rect_obj(int mode, int x, int y, int w, int h, int wh, const char *c1,
                const char *c2 = "#000000000", const char *c3 = "#000000000")
{
    Ktrect r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORECT;
    r.hed.flag = 1;
    r.mode = mode;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.wh = wh;
    r.c1 = S(c1);
    r.c2 = S(c2);
    r.c3 = S(c3);
    return r;
}

TEST(Painters, ProbeTable)
{
    Canvas c(400, 300);
    ASSERT_TRUE(c.ok());
    const char *g = "#000255000", *r = "#255000000", *b = "#000000255";
    std::vector<PainterCase> cases = {
        {"box outline of width 1 ends at x+9, y+9",
         [&](Ktcore *k) { TKdrawbox(k, 1, 20, 20, 10, 10, 1, S(g), S(r), S(b)); },
         {{20, 20, R}, {29, 20, R}, {20, 29, R}, {29, 29, R}, {25, 25, W}, {30, 30, W},
          {30, 20, W}}},
        {"box frame of width 5 on 10x10 fills it",
         [&](Ktcore *k) { TKdrawbox(k, 1, 20, 20, 10, 10, 5, S(g), S(r), S(b)); },
         {{25, 25, R}, {24, 24, R}, {29, 29, R}, {30, 29, W}}},
        {"box frame of width 3 is a ring",
         [&](Ktcore *k) { TKdrawbox(k, 2, 20, 20, 20, 20, 3, S(g), S(r), S(b)); },
         {{20, 20, R}, {22, 30, R}, {23, 30, G}, {36, 36, G}, {37, 36, R}, {39, 39, R}}},
        {"box shadow region of a 20x20 box",
         [&](Ktcore *k) { TKdrawbox(k, 3, 20, 20, 20, 20, 1, S(g), S(r), S(b)); },
         {{40, 28, B}, {47, 28, B}, {47, 47, B}, {28, 40, B}, {39, 47, B}, {28, 47, B},
          {40, 27, W}, {48, 30, W}, {27, 40, W}, {30, 48, W}, {39, 39, R}, {30, 30, G},
          {38, 38, G}}},
        {"raised button wh 2 on 40x20: face, light top-left, dark bottom-right",
         [&](Ktcore *k) { TKdrawbtn(k, 4, 20, 20, 40, 20, 2, S(g), S(r), S(b)); },
         {{22, 22, G}, {57, 37, G}, {30, 20, R}, {30, 21, R}, {20, 30, R}, {57, 21, R},
          {30, 39, B}, {30, 38, B}, {59, 30, B}, {59, 21, B}, {20, 38, R}, {21, 39, B}}},
        {"sunken button mode 9: no face, colours swapped",
         [&](Ktcore *k) { TKdrawbtn(k, 9, 20, 20, 40, 20, 2, S(g), S(r), S(b)); },
         {{22, 22, W}, {40, 30, W}, {30, 20, B}, {20, 30, B}, {30, 39, R}, {59, 30, R}}},
        {"button bevels meeting at wh 10 on 40x20 along y+10",
         [&](Ktcore *k) { TKdrawbtn(k, 4, 20, 20, 40, 20, 10, S(g), S(r), S(b)); },
         {{40, 29, R}, {40, 30, B}, {31, 29, R}, {49, 29, R}, {31, 30, B}, {49, 30, B},
          {22, 30, R}, {58, 30, B}, {40, 25, R}, {40, 35, B}}},
        {"button bevels meeting at wh 15 on 20x40 (tall)",
         [&](Ktcore *k) { TKdrawbtn(k, 4, 20, 20, 20, 40, 15, S(g), S(r), S(b)); },
         {{29, 21, R}, {30, 58, B}, {29, 40, R}, {30, 40, B}, {22, 50, R}, {38, 30, B}}},
        {"elliptic button 60x60: middle-colour slices at 45 and 225 degrees",
         [&](Ktcore *k) { TKdrawabtn(k, 4, 20, 20, 60, 60, 8, S(g), S(r), S(b)); },
         {{67, 31, 0xAA00AA}, {31, 67, 0xAA00AA}, {31, 31, R}, {67, 67, B}, {49, 49, G},
          {20, 20, W}, {79, 49, W}}},
        {"elliptic button 40x40 split along its anti-diagonal",
         [&](Ktcore *k) { TKdrawabtn(k, 4, 100, 20, 40, 40, 10, S(g), S(r), S(b)); },
         {{108, 39, R}, {130, 39, B}, {119, 25, R}, {119, 53, B}, {119, 39, G}}},
        {"elliptic button 60x40 (height not above 50) uses the mask",
         [&](Ktcore *k) { TKdrawabtn(k, 5, 200, 20, 60, 40, 19, S(g), S(r), S(b)); },
         {{210, 39, B}, {248, 39, R}}},
        {"diamond 31x21 limits wh 30 to 10: no inverted face",
         [&](Ktcore *k) { TKdrawpbtn(k, 4, 20, 100, 31, 21, 30, S(g), S(r), S(b)); },
         {{35, 104, R}, {35, 116, B}, {24, 108, R}, {45, 112, B}, {20, 100, W}}},
        {"diamond 31x21 wh 1: c1 inside, dark lower edges",
         [&](Ktcore *k) { TKdrawpbtn(k, 4, 60, 100, 31, 21, 1, S(g), S(r), S(b)); },
         {{75, 110, G}, {75, 100, R}, {75, 120, B}}},
        {"arrow up 41x41 wh 3: light left, dark right slant and base, face c1",
         [&](Ktcore *k) { TKarrowbtn(k, 4, 100, 100, 41, 41, 3, S(g), S(r), S(b), 0); },
         {{111, 120, R}, {129, 120, B}, {120, 139, B}, {120, 128, G}}},
        {"arrow left 41x41 wh 3: light upper slant, dark base at the right",
         [&](Ktcore *k) { TKarrowbtn(k, 4, 160, 100, 41, 41, 3, S(g), S(r), S(b), 2); },
         {{180, 111, R}, {199, 120, B}, {188, 120, G}}},
        {"lamp face stays solid",
         [&](Ktcore *k) { TKdrawlmp(k, 220, 100, 30, 30, 3, S(g), S(r), S(b)); },
         {{225, 105, G}, {244, 124, G}, {230, 100, R}, {231, 100, G}, {230, 129, G},
          {231, 129, B}}},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        c.clear();
        tc.draw(c.core);
        for (auto &p : tc.probes)
            EXPECT_EQ(c.pixel(p.x, p.y), p.px) << "at " << p.x << "," << p.y;
    }
}

// Thin bevels are zero-width lines in whatever line style the GC holds;
// a double-dashed style left by an earlier drawer paints its gaps in the
// background, which the painters therefore set to the bevel colour too.
// Solid fills and lines leave a different background where it shows.
TEST(Painters, ThinBevelsAfterDoubleDashes)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    TKcolorset(c.core, S("#000255000"), S("#000255000"));
    TKdashset2(c.core, LineDoubleDash, 0, 1);
    TKdrawbtn(c.core, 9, 20, 20, 40, 20, 1, S("#000255000"), S("#255000000"), S("#000000255"));
    for (int x = 20; x < 59; x++)
        EXPECT_EQ(c.pixel(x, 20), B) << "top edge in c3, dashes and gaps alike, at " << x;
    for (int y = 21; y < 39; y++)
        EXPECT_EQ(c.pixel(59, y), R) << "right edge in c2 at " << y;
    TKdashset2(c.core, LineSolid, 0, 0);

    // solid: the face and both bevels, whatever the background was
    c.clear();
    TKcolorset(c.core, S("#000000000"), S("#255255255"));
    TKdrawbtn(c.core, 4, 20, 20, 40, 20, 2, S("#000255000"), S("#255000000"), S("#000000255"));
    EXPECT_EQ(c.pixel(30, 30), G);
    EXPECT_EQ(c.pixel(30, 20), R);
    EXPECT_EQ(c.pixel(30, 39), B);
}

// Greyed text leaves the graphics context stippled; every painter goes
// back to solid filling, so a face drawn next is solid in every pixel.
TEST(Painters, FacesAreSolidAfterGreyedText)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    char *g = S("#000255000"), *r = S("#255000000"), *b = S("#000000255");
    struct Face {
        const char *name;
        std::function<void(Ktcore *)> draw;
        int x, y, w, h;     // a part of the face, all c1
    } faces[] = {
        {"box", [&](Ktcore *k) { TKdrawbox(k, 0, 20, 20, 40, 30, 0, g, r, b); }, 20, 20, 40, 30},
        {"button", [&](Ktcore *k) { TKdrawbtn(k, 4, 20, 20, 40, 30, 2, g, r, b); }, 22, 22, 36, 26},
        {"lamp", [&](Ktcore *k) { TKdrawlmp(k, 20, 20, 40, 30, 3, g, r, b); }, 23, 23, 34, 24},
        {"frame", [&](Ktcore *k) { TKdrawframe(k, 12, 20, 20, 40, 30, 1, 2, g, r, b); }, 26, 26, 28, 18},
        {"elliptic button", [&](Ktcore *k) { TKdrawabtn(k, 4, 20, 20, 41, 41, 2, g, r, b); }, 32, 32, 16, 16},
        {"diamond button", [&](Ktcore *k) { TKdrawpbtn(k, 4, 20, 20, 41, 41, 2, g, r, b); }, 35, 35, 10, 10},
        {"arrow button", [&](Ktcore *k) { TKarrowbtn(k, 4, 20, 20, 41, 41, 0, g, r, b, 1); }, 30, 22, 20, 8},
    };
    for (auto &f : faces) {
        SCOPED_TRACE(f.name);
        c.clear();
        TKdrawtext(c.core, 7, r, b, 100, 100, 0, S("grey"), 4);
        // the shared context is stippled now: a plain fill shows it
        XFillRectangle(c.dis(), c.buf(), c.core->gc, 200, 20, 20, 20);
        auto probe = c.grab(200, 20, 20, 20);
        ASSERT_GT(probe.count(W), 100) << "greyed text left the fill stippled";
        f.draw(c.core);
        auto face = c.grab(f.x, f.y, f.w, f.h);
        EXPECT_EQ(face.count(G), f.w * f.h) << cv::picture(face, {{G, '#'}, {W, '.'}});
    }
}

// A square diamond (w equal to h) is split as a wide one, into an upper
// and a lower half along its horizontal diagonal: light above, dark below
// for the raised mode, swapped for the sunken one; with bevel width 1 the
// edges take the colours of their halves.
TEST(Painters, SquareDiamondSplitsIntoUpperAndLowerHalves)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    char *g = S("#000255000"), *r = S("#255000000"), *b = S("#000000255");
    // 31 x 31 at (20, 100): left (20, 115), top (35, 100), right (50, 115),
    // bottom (35, 130); with wh 3 the face is the diamond of half size 12
    struct Case {
        int mode, wh;
        unsigned long upper, lower;
        std::vector<XPoint> up, down;   // probes above and below the diagonal
    } cases[] = {
        {4, 3, R, B, {{25, 111}, {45, 111}, {35, 102}}, {{25, 119}, {45, 119}, {35, 128}}},
        {5, 3, B, R, {{25, 111}, {45, 111}, {35, 102}}, {{25, 119}, {45, 119}, {35, 128}}},
        {4, 1, R, B, {{25, 110}, {45, 110}, {30, 105}}, {{25, 120}, {45, 120}, {40, 125}}},
    };
    for (auto &k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode) + " wh " + std::to_string(k.wh));
        c.clear();
        TKdrawpbtn(c.core, k.mode, 20, 100, 31, 31, k.wh, g, r, b);
        for (auto &p : k.up)
            EXPECT_EQ(c.pixel(p.x, p.y), k.upper) << "above, at " << p.x << "," << p.y;
        for (auto &p : k.down)
            EXPECT_EQ(c.pixel(p.x, p.y), k.lower) << "below, at " << p.x << "," << p.y;
        EXPECT_EQ(c.pixel(35, 115), G) << "the face";
    }
}

// Every pixel of a lamp's bevels shows the bevel colour where the 50 %
// checkerboard has its bit and c1 elsewhere.
TEST(Painters, LampCheckerboard)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    TKdrawlmp(c.core, 20, 20, 30, 30, 3, S("#000255000"), S("#255000000"), S("#000000255"));
    auto reg = c.grab(20, 20, 30, 30);
    int light = 0, dark = 0;
    for (int y = 20; y < 50; y++)
        for (int x = 20; x < 50; x++) {
            unsigned long p = reg.at(x, y);
            bool face = x >= 23 && x < 47 && y >= 23 && y < 47;
            if (face || (x + y) % 2) {
                EXPECT_EQ(p, G) << x << "," << y;
            } else {
                EXPECT_TRUE(p == R || p == B) << x << "," << y;
                light += p == R;
                dark += p == B;
            }
        }
    // the two bevels share the ring: each holds about half of its bits
    EXPECT_GT(light, 60);
    EXPECT_GT(dark, 60);
}

// The arrow outlines of the four directions, compared with the same
// vertices filled by plain Xlib: one apex pixel column for odd widths,
// two for even.
TEST(Painters, ArrowOutlines)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    struct A {
        int type, w, h;
        std::vector<XPoint> v;  // the outline, relative to the box
    };
    std::vector<A> arrows = {
        {0, 11, 11, {{5, 0}, {5, 0}, {10, 10}, {0, 10}}},
        {0, 12, 11, {{5, 0}, {6, 0}, {11, 10}, {0, 10}}},
        {1, 11, 11, {{0, 0}, {10, 0}, {5, 10}, {5, 10}}},
        {2, 11, 12, {{0, 5}, {10, 0}, {10, 11}, {0, 6}}},
        {3, 11, 11, {{0, 0}, {10, 5}, {10, 5}, {0, 10}}},
    };
    for (auto &a : arrows) {
        SCOPED_TRACE("type " + std::to_string(a.type) + " " + std::to_string(a.w));
        c.clear();
        TKarrowbtn(c.core, 4, 10, 10, a.w, a.h, 0, S("#255000000"), S("#000255000"),
                   S("#000000255"), a.type);
        GC gc = XCreateGC(c.dis(), c.buf(), 0, nullptr);
        XSetForeground(c.dis(), gc, R);
        std::vector<XPoint> v = a.v;
        for (auto &p : v) {
            p.x += 50;
            p.y += 10;
        }
        XFillPolygon(c.dis(), c.buf(), gc, v.data(), (int)v.size(), Complex, CoordModeOrigin);
        XFreeGC(c.dis(), gc);
        auto got = c.grab(10, 10, a.w + 1, a.h + 1), want = c.grab(50, 10, a.w + 1, a.h + 1);
        EXPECT_TRUE(got == want) << cv::picture(got, {{W, '.'}, {R, '#'}}) << "want\n"
                                 << cv::picture(want, {{W, '.'}, {R, '#'}});
        EXPECT_GT(got.count(R), 20);
    }
    // too small: nothing
    c.clear();
    TKarrowbtn(c.core, 4, 10, 10, 1, 11, 0, S("#255000000"), S("#0"), S("#0"), 0);
    EXPECT_EQ(c.grab(0, 0, 40, 40).count(W), 1600);
}

// RECT styles through the object record: box, stippled fill, lamp, frame,
// and erasing in the background; and the visibility test that counts the
// drop shadow.
TEST(Painters, RectStyles)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktrect st = rect_obj(7, 20, 20, 16, 16, 5, "#255000000");
    TKrect(c.core, 0, &st);
    auto reg = c.grab(20, 20, 16, 16);
    for (int y = 20; y < 36; y++)
        for (int x = 20; x < 36; x++)
            EXPECT_EQ(reg.at(x, y), (x + y) % 2 ? W : R) << x << "," << y;
    EXPECT_EQ(c.pixel(36, 20), W);

    // style 3 draws the shadow; erasing paints all of it in the background
    c.clear();
    Ktrect box = rect_obj(3, 60, 20, 20, 20, 2, "#000255000", "#255000000", "#000000255");
    TKrect(c.core, 0, &box);
    EXPECT_EQ(c.pixel(85, 35), B);
    EXPECT_EQ(c.pixel(70, 30), G);
    EXPECT_EQ(c.pixel(60, 20), R);
    TKrect(c.core, 1, &box);
    EXPECT_EQ(c.grab(55, 15, 40, 40).count(W), 1600);

    // the lamp style uses white and black bevels
    c.clear();
    Ktrect lamp = rect_obj(6, 120, 20, 20, 20, 2, "#000255000");
    TKrect(c.core, 0, &lamp);
    EXPECT_EQ(c.pixel(130, 20), cv::kWhite);
    EXPECT_EQ(c.pixel(131, 20), G);
    EXPECT_EQ(c.pixel(131, 39), cv::kBlack);
    EXPECT_EQ(c.pixel(130, 30), G);

    // etched frame 12: outer bevel wh 2, gap 3 in c1, inner bevel, filled
    c.clear();
    Ktrect fr = rect_obj(12, 160, 20, 40, 40, (3 << 16) | 2, "#000255000", "#255000000",
                         "#000000255");
    TKrect(c.core, 0, &fr);
    EXPECT_EQ(c.pixel(170, 20), R);        // outer top: light
    EXPECT_EQ(c.pixel(170, 59), B);        // outer bottom: dark
    EXPECT_EQ(c.pixel(170, 23), G);        // gap
    EXPECT_EQ(c.pixel(180, 25), B);        // inner top: dark
    EXPECT_EQ(c.pixel(180, 54), R);        // inner bottom: light
    EXPECT_EQ(c.pixel(180, 40), G);        // inside filled

    // a rectangle whose shadow alone reaches into the panel is drawn
    c.clear();
    Ktrect off = rect_obj(0, -25, -25, 20, 20, 0, "#255000000");
    TKrect(c.core, 0, &off);
    Ktrect far = rect_obj(0, -40, -40, 20, 20, 0, "#255000000");
    TKrect(c.core, 0, &far);
    EXPECT_EQ(c.grab(0, 0, 10, 10).count(W), 100);
    // styles outside the table draw nothing
    Ktrect odd = rect_obj(14, 20, 20, 20, 20, 0, "#255000000", "#255000000", "#255000000");
    TKrect(c.core, 0, &odd);
    EXPECT_EQ(c.grab(15, 15, 40, 40).count(W), 1600);
}

Ktnrect nrect_obj(int mode, int x, int y, int w, int h)
{
    Ktnrect n;
    memset(&n, 0, sizeof n);
    n.hed.type = KONRECT;
    n.hed.flag = 1;
    n.mode = mode;
    n.func = GXcopy;
    n.ff = S("#255000000");
    n.fb = S("#000000255");
    n.pf = S("#255000000");
    n.pb = S("#000255000");
    n.x = x;
    n.y = y;
    n.w = w;
    n.h = h;
    return n;
}

TEST(Painters, NrectDashesAndFills)
{
    Canvas c;
    ASSERT_TRUE(c.ok());

    // dash 9 is drawn with index 4 (3 on, 1 off, 1 on, 1 off, 1 on, 1 off)
    // and the record keeps 4
    c.clear();
    Ktnrect fr = nrect_obj(1, 20, 20, 40, 10);
    fr.dash = 9;
    fr.fmode = 2;
    TKnrect(c.core, 0, &fr);
    EXPECT_EQ(fr.dash, 4);
    auto top = c.grab(20, 20, 16, 1);
    EXPECT_EQ(cv::picture(top, {{W, '.'}, {R, '#'}}), "###.#.#.###.#.#.\n");
    // the frame spans w - 1 by h - 1 from the corner
    EXPECT_EQ(c.pixel(60, 29), W);
    EXPECT_EQ(c.pixel(40, 30), W);

    // double dashes paint the gaps in fb; fmode 1 swaps the colours
    c.clear();
    Ktnrect dd = nrect_obj(1, 20, 40, 40, 10);
    dd.dash = 1;
    TKnrect(c.core, 0, &dd);
    EXPECT_EQ(cv::picture(c.grab(20, 40, 8, 1), {{R, 'r'}, {B, 'b'}}), "rrrrbbbb\n");
    c.clear();
    dd.fmode = 1;
    TKnrect(c.core, 0, &dd);
    EXPECT_EQ(cv::picture(c.grab(20, 40, 8, 1), {{R, 'r'}, {B, 'b'}}), "bbbbrrrr\n");

    // a caller's bitmap starts at the rectangle's corner: only its top-left
    // bit is set, painted alone (pmode 2)
    c.clear();
    static char bit[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    Ktnrect fill = nrect_obj(2, 33, 17, 16, 16);
    fill.tile = 2;
    fill.bit = bit;
    fill.bw = 8;
    fill.bh = 8;
    fill.pmode = 2;
    TKnrect(c.core, 0, &fill);
    auto reg = c.grab(33, 17, 16, 16);
    EXPECT_EQ(reg.count(R), 4);
    EXPECT_EQ(reg.at(33, 17), R);
    EXPECT_EQ(reg.at(41, 17), R);
    EXPECT_EQ(reg.at(33, 25), R);
    EXPECT_EQ(reg.at(41, 25), R);
    EXPECT_EQ(reg.count(W), 252);
    // opaque: the clear bits in pb
    c.clear();
    fill.pmode = 0;
    TKnrect(c.core, 0, &fill);
    reg = c.grab(33, 17, 16, 16);
    EXPECT_EQ(reg.count(R), 4);
    EXPECT_EQ(reg.count(G), 252);
    // afterwards the fill is solid again: a plain box fills everything
    TKdrawbox(c.core, 0, 100, 100, 10, 10, 0, S("#000000255"), S("#0"), S("#0"));
    EXPECT_EQ(c.grab(100, 100, 10, 10).count(B), 100);

    // erasing fills and frames in the background; mode 0 draws nothing
    fill.mode = 3;
    TKnrect(c.core, 1, &fill);
    EXPECT_EQ(c.grab(33, 17, 16, 16).count(W), 256);
    Ktnrect none = nrect_obj(0, 20, 20, 10, 10);
    c.clear();
    TKnrect(c.core, 0, &none);
    EXPECT_EQ(c.grab(20, 20, 10, 10).count(W), 100);
}

}  // namespace
