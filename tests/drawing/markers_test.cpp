// Bar and box markers, bar graphs, polygons and marks: XOR drawing that
// restores the picture, toggling only what changed, clamps, closing of
// polygons and the visibility rule of marks.
#include "canvas.h"

#include <algorithm>

using cv::Canvas;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, Y = cv::kYellow;

void paint(Canvas &c, unsigned long px, int x, int y, int w, int h)
{
    GC gc = XCreateGC(c.dis(), c.buf(), 0, nullptr);
    XSetForeground(c.dis(), gc, px);
    XFillRectangle(c.dis(), c.buf(), gc, x, y, (unsigned)w, (unsigned)h);
    XFreeGC(c.dis(), gc);
}

Ktbarg barg_obj(int mode, float val)
{
    Ktbarg b;
    memset(&b, 0, sizeof b);
    b.hed.type = KOBARG;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = 20;
    b.y = 20;
    b.w = 30;
    b.h = 100;
    b.fc = S("#255000000");
    b.bc = S("#000255000");
    b.val = val;
    return b;
}

// Rows of the bar (x 20..49, y 20..119) that show the bar colour.
std::vector<int> red_rows(Canvas &c)
{
    auto reg = c.grab(20, 20, 30, 100);
    std::vector<int> rows;
    for (int y = 20; y < 120; y++)
        if (reg.at(35, y) == R)
            rows.push_back(y);
    return rows;
}

std::vector<int> span(int a, int b)
{
    std::vector<int> v;
    for (int i = a; i <= b; i++)
        v.push_back(i);
    return v;
}

TEST(Markers, BarGraphLengthsAndClamps)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    struct V {
        float val;
        int n;
    };
    for (V v : {V{33.9f, 33}, V{150.0f, 100}, V{-5.0f, 0}, V{100.0f, 100}, V{0.5f, 0}}) {
        SCOPED_TRACE(v.val);
        c.clear();
        paint(c, G, 20, 20, 30, 100);
        Ktbarg b = barg_obj(0, v.val);
        TKbarg(c.core, 0, &b);
        EXPECT_EQ(b.old, v.n);
        EXPECT_EQ(b.flg, 1);
        EXPECT_EQ(red_rows(c), v.n ? span(120 - v.n, 119) : std::vector<int>{});
        EXPECT_EQ(c.grab(20, 20, 30, 100).count(R), 30 * v.n);
    }
}

// 40 to 25 toggles only rows y + 60 to y + 74: pixels elsewhere that were
// changed behind the bar graph's back stay as they are.
TEST(Markers, BarGraphTogglesOnlyTheChange)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    paint(c, G, 20, 20, 30, 100);
    Ktbarg b = barg_obj(0, 40.0f);
    TKbarg(c.core, 0, &b);
    EXPECT_EQ(red_rows(c), span(80, 119));
    paint(c, Y, 25, 110, 1, 1);   // inside the part that stays
    paint(c, Y, 25, 40, 1, 1);    // inside the empty part
    b.val = 25.0f;
    TKbarg(c.core, 0, &b);
    EXPECT_EQ(red_rows(c), span(95, 119));
    EXPECT_EQ(c.pixel(35, 80), G);
    EXPECT_EQ(c.pixel(35, 94), G);
    EXPECT_EQ(c.pixel(25, 110), Y);
    EXPECT_EQ(c.pixel(25, 40), Y);
    EXPECT_EQ(b.old, 25);
    // the same value again sends nothing that changes the picture
    auto before = c.grab();
    TKbarg(c.core, 0, &b);
    EXPECT_TRUE(c.grab() == before);
    // growing toggles the rows between the lengths
    b.val = 60.0f;
    TKbarg(c.core, 0, &b);
    EXPECT_EQ(red_rows(c), span(60, 119));
    // erasing restores the empty colour and forgets the length
    paint(c, R, 25, 110, 1, 1);
    paint(c, G, 25, 40, 1, 1);
    TKbarg(c.core, 1, &b);
    EXPECT_EQ(c.grab(20, 20, 30, 100).count(G), 3000);
    EXPECT_EQ(b.flg, 0);
    EXPECT_EQ(b.old, 0);
    // exposure paints the bar in the empty colour and counts it not drawn
    b.val = 50.0f;
    TKbarg(c.core, 0, &b);
    TKbargexp(c.core, &b);
    EXPECT_EQ(c.grab(20, 20, 30, 100).count(G), 3000);
    EXPECT_EQ(b.flg, 0);
    TKbarg(c.core, 0, &b);
    EXPECT_EQ(red_rows(c), span(70, 119));

    // a horizontal bar grows rightward from its left edge
    c.clear();
    paint(c, G, 20, 20, 30, 100);
    Ktbarg hb = barg_obj(1, 50.0f);
    TKbarg(c.core, 0, &hb);
    EXPECT_EQ(c.grab(20, 20, 15, 100).count(R), 1500);
    EXPECT_EQ(c.grab(35, 20, 15, 100).count(G), 1500);
}

Ktbarc barc_obj(int mode, int x, int y, int l, const char *sym)
{
    Ktbarc b;
    memset(&b, 0, sizeof b);
    b.hed.type = KOBARC;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = x;
    b.y = y;
    b.l = l;
    b.col = S("#255000000");
    b.font = 0;
    b.sym = sym ? S(sym) : nullptr;
    return b;
}

TEST(Markers, BarMarkerMovesByXor)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    paint(c, 0x336699, 0, 100, 320, 140);
    auto picture = c.grab();
    Ktbarc b = barc_obj(1, 100, 120, 80, "AB");
    TKbarc(c.core, 0, &b);
    auto drawn = c.grab();
    EXPECT_EQ(b.flg, 1);
    EXPECT_EQ(b.ox, 100);
    // the line, and a label ending left of its start
    for (int x = 100; x <= 180; x++)
        EXPECT_NE(drawn.at(x, 120), picture.at(x, 120)) << x;
    int label = 0;
    for (int y = 100; y < 140; y++)
        for (int x = 60; x < 100; x++)
            label += drawn.at(x, y) != picture.at(x, y);
    EXPECT_GT(label, 5);
    // drawing again at the same place: off and on again
    TKbarc(c.core, 0, &b);
    EXPECT_TRUE(c.grab() == drawn);
    // moving: the old one goes, the new one appears
    b.x = 150;
    b.y = 180;
    TKbarc(c.core, 0, &b);
    EXPECT_NE(c.pixel(210, 180), picture.at(210, 180));
    EXPECT_EQ(c.pixel(170, 120), picture.at(170, 120));
    // erasing restores the picture exactly
    TKbarc(c.core, 1, &b);
    EXPECT_TRUE(c.grab() == picture);
    EXPECT_EQ(b.flg, 0);
    // a vertical marker: the line goes down from its start
    Ktbarc v = barc_obj(0, 50, 20, 60, nullptr);
    TKbarc(c.core, 0, &v);
    EXPECT_EQ(c.grab(50, 20, 1, 61).count(R), 61);
    // exposure paints it in the background and counts it not drawn
    TKbarcexp(c.core, &v);
    EXPECT_EQ(c.grab(50, 20, 1, 61).count(W), 61);
    EXPECT_EQ(v.flg, 0);
}

// The label of a vertical marker is centred above its line and stands one
// pixel clear of it: a glyph that reaches the bottom of the character cell
// ends two rows above the line's first row.
TEST(Markers, VerticalLabelClearsTheLine)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    const Ktfinf &f = c.root->fnt[0];
    ASSERT_EQ(f.flg, 0) << "a single-byte font in slot 0";
    ASSERT_NE(f.finf, nullptr);
    const XFontStruct *fs = f.finf;
    ASSERT_EQ(f.h, fs->ascent + fs->descent) << "the cell is the font's line";
    // a glyph that goes down to the font's descent
    std::string label;
    for (char ch : std::string("gjpqy_,;")) {
        unsigned k = (unsigned char)ch;
        if (k < fs->min_char_or_byte2 || k > fs->max_char_or_byte2)
            continue;
        const XCharStruct &cs = fs->per_char ? fs->per_char[k - fs->min_char_or_byte2]
                                             : fs->max_bounds;
        if (cs.descent == fs->descent && cs.ascent > -cs.descent) {
            label = std::string(1, ch);
            break;
        }
    }
    ASSERT_FALSE(label.empty()) << "no glyph of slot 0's font reaches its descent";
    label += label;

    c.clear();
    auto before = c.grab();
    const int x = 150, y = 100, l = 50;
    Ktbarc v = barc_obj(0, x, y, l, label.c_str());
    TKbarc(c.core, 0, &v);
    auto after = c.grab();
    int top = -1, bottom = -1, left = 1 << 20, right = -1;
    for (int yy = 0; yy < y; yy++)
        for (int xx = 0; xx < after.w; xx++)
            if (after.at(xx, yy) != before.at(xx, yy)) {
                if (top < 0)
                    top = yy;
                bottom = yy;
                left = std::min(left, xx);
                right = std::max(right, xx);
            }
    ASSERT_GE(top, 0) << "no label drawn above the line";
    EXPECT_EQ(bottom, y - 2) << "one clear row between the label and the line";
    EXPECT_GE(top, y - 1 - f.h) << "within the cell above the line";
    int s = f.w * (int)label.size();
    EXPECT_GE(left, x - s / 2);
    EXPECT_LT(right, x - s / 2 + s) << "centred on the line";
    EXPECT_EQ(c.grab(x, y, 1, l + 1).count(W), 0) << "the line itself";
    TKbarc(c.core, 1, &v);
    EXPECT_TRUE(c.grab() == before);
}

Ktboxc boxc_obj(int mode, int x, int y, int w, int h)
{
    Ktboxc b;
    memset(&b, 0, sizeof b);
    b.hed.type = KOBOXC;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.col = S("#255000000");
    b.bak = S("back");
    return b;
}

TEST(Markers, BoxMarker)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    // w -20 at x 100 covers x 80 to 99
    Ktboxc b = boxc_obj(1, 100, 50, -20, 10);
    TKboxc(c.core, 0, &b);
    auto row = c.grab(70, 55, 40, 1);
    for (int x = 70; x < 110; x++)
        EXPECT_EQ(row.at(x, 55), x >= 80 && x < 100 ? R : W) << x;
    EXPECT_EQ(b.ow, -20);
    // moving removes the old box
    b.x = 200;
    b.w = 20;
    TKboxc(c.core, 0, &b);
    EXPECT_EQ(c.grab(80, 50, 20, 10).count(W), 200);
    EXPECT_EQ(c.grab(200, 50, 20, 10).count(R), 200);
    TKboxc(c.core, 1, &b);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    // outline of (w - 1) x (h - 1): a 10 x 10 box
    Ktboxc o = boxc_obj(0, 20, 20, 10, 10);
    TKboxc(c.core, 0, &o);
    EXPECT_EQ(c.grab(15, 15, 20, 20).count(R), 36);
    EXPECT_EQ(c.pixel(29, 29), R);
    TKboxc(c.core, 1, &o);
    // a width of 0 counts as 1
    Ktboxc z = boxc_obj(1, 20, 20, 0, 10);
    TKboxc(c.core, 0, &z);
    EXPECT_EQ(c.grab(15, 15, 20, 20).count(R), 10);
    TKboxc(c.core, 1, &z);
    // exposure paints the drawn box in bak with copy
    Ktboxc e = boxc_obj(1, 40, 100, 30, 30);
    e.bak = S("#000255000");
    TKboxc(c.core, 0, &e);
    TKboxcexp(c.core, &e);
    EXPECT_EQ(c.grab(40, 100, 30, 30).count(G), 900);
    EXPECT_EQ(e.flg, 0);
    // modes outside 0 to 2 draw nothing
    c.clear();
    Ktboxc odd = boxc_obj(5, 20, 20, 10, 10);
    TKboxc(c.core, 0, &odd);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

Ktpoly poly_obj(int mode, int func, std::vector<Ktptdt> &pts)
{
    Ktpoly p;
    memset(&p, 0, sizeof p);
    p.hed.type = KOPOLY;
    p.hed.flag = 1;
    p.mode = mode;
    p.func = func;
    p.x = 50;
    p.y = 50;
    p.pc = (int)pts.size();
    p.pt = pts.data();
    p.c1 = S("#000255000");
    p.c2 = S("#255000000");
    return p;
}

TEST(Markers, Polygons)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    // an open outline is closed back to its first point
    c.clear();
    std::vector<Ktptdt> tri = {{0, 0}, {40, 0}, {0, 40}};
    Ktpoly p = poly_obj(1, GXcopy, tri);
    TKpoly(c.core, 0, &p);
    EXPECT_EQ(c.grab(50, 50, 1, 41).count(R), 41);
    // a polygon given closed, drawn with XOR: once shows its outline,
    // twice restores the picture
    c.clear();
    std::vector<Ktptdt> closed = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
    Ktpoly x = poly_obj(1, GXxor, closed);
    x.mode = 0x10001;
    TKpoly(c.core, 0, &x);
    EXPECT_EQ(c.pixel(50, 50), R);
    EXPECT_EQ(c.grab(50, 50, 41, 41).count(R), 160);
    TKpoly(c.core, 0, &x);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    // a rubber-band polygon of low mode 0 is filled only
    c.clear();
    std::vector<Ktptdt> sq = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    Ktpoly rb = poly_obj(0x10000, GXxor, sq);
    TKpoly(c.core, 0, &rb);
    EXPECT_EQ(c.grab(50, 50, 20, 20).count(G), 400);
    EXPECT_EQ(c.grab(70, 50, 1, 21).count(W), 21);
    // mode 2: filled and outlined; erasing paints both in the background
    c.clear();
    Ktpoly both = poly_obj(2, GXcopy, sq);
    TKpoly(c.core, 0, &both);
    EXPECT_EQ(c.pixel(60, 60), G);
    EXPECT_EQ(c.pixel(70, 60), R);
    TKpoly(c.core, 1, &both);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    // points scale as sizes, the origin as a position
    TKgeomchg(c.core, 160, 120);
    Ktpoly sc = poly_obj(0, GXcopy, sq);
    sc.hed.flag = 1 | 0x10 | 0x20;
    sc.x = 10;
    sc.y = 10;
    TKpoly(c.core, 0, &sc);
    EXPECT_EQ(c.grab(20, 20, 40, 40).count(G), 1600);
    TKgeomchg(c.core, 320, 240);

    // NPOLY: dash 7 drawn as 4 and kept; the bitmap anchored at the origin
    c.clear();
    static char bit[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    Ktnpoly n;
    memset(&n, 0, sizeof n);
    n.hed.type = KONPOLY;
    n.hed.flag = 1;
    n.mode = 3;
    n.func = GXcopy;
    n.dash = 7;
    n.fmode = 2;
    n.ff = S("#255000000");
    n.fb = S("#000000255");
    n.tile = 2;
    n.bit = bit;
    n.bw = 8;
    n.bh = 8;
    n.pmode = 2;
    n.pf = S("#000255000");
    n.pb = S("#000255000");
    n.x = 101;
    n.y = 51;
    std::vector<Ktptdt> big = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    n.pc = 4;
    n.pt = big.data();
    TKnpoly(c.core, 0, &n);
    EXPECT_EQ(n.dash, 4);
    EXPECT_EQ(cv::picture(c.grab(101, 51, 8, 1), {{W, '.'}, {R, '#'}}), "###.#.#.\n");
    EXPECT_EQ(c.pixel(109, 59), G);
    EXPECT_EQ(c.pixel(117, 67), G);
    EXPECT_EQ(c.pixel(110, 59), W);
    TKnpoly(c.core, 1, &n);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

TEST(Markers, Marks)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    // a triangle pointing up: (50, 40), (59, 55), (41, 55)
    c.clear();
    TKdrawmark(c.core, 1, 0, 50, 50, 20, 20, S("#255000000"));
    EXPECT_EQ(c.pixel(50, 40), R);
    EXPECT_EQ(c.pixel(59, 55), R);
    EXPECT_EQ(c.pixel(41, 55), R);
    EXPECT_EQ(c.grab(41, 55, 19, 1).count(R), 19);
    EXPECT_EQ(c.pixel(60, 55), W);
    EXPECT_EQ(c.pixel(50, 39), W);
    // the other shapes, filled: their boxes and centres
    struct M {
        int type;
        std::vector<std::pair<int, int>> in, out;
    };
    std::vector<M> shapes = {
        {0, {{100, 50}, {91, 50}}, {{90, 40}, {111, 50}}},
        {2, {{100, 58}, {100, 47}}, {{100, 61}, {91, 58}}},
        {3, {{90, 40}, {109, 59}}, {{89, 40}, {111, 61}}},
        {4, {{100, 41}, {91, 50}}, {{92, 42}, {108, 58}}},
    };
    for (auto &m : shapes) {
        SCOPED_TRACE(m.type);
        c.clear();
        TKdrawmark(c.core, m.type, 1, 100, 50, 20, 20, S("#255000000"));
        for (auto p : m.in)
            EXPECT_EQ(c.pixel(p.first, p.second), R) << p.first << "," << p.second;
        for (auto p : m.out)
            EXPECT_EQ(c.pixel(p.first, p.second), W) << p.first << "," << p.second;
    }
    // unknown types and modes, empty sizes: nothing
    c.clear();
    TKdrawmark(c.core, 5, 1, 100, 50, 20, 20, S("#255000000"));
    TKdrawmark(c.core, 3, 2, 100, 50, 20, 20, S("#255000000"));
    TKdrawmark(c.core, 3, 1, 100, 50, 0, 20, S("#255000000"));
    EXPECT_EQ(c.grab().count(W), 320 * 240);

    // the visibility test starts at the centre: a mark centred just right
    // of the panel is not drawn, one centred just left of it is
    Ktmark mk;
    memset(&mk, 0, sizeof mk);
    mk.hed.type = 33;
    mk.hed.flag = 1;
    mk.type = 3;
    mk.mode = 1;
    mk.w = 20;
    mk.h = 20;
    mk.cl = S("#255000000");
    mk.x = 322;
    mk.y = 100;
    TKmark(c.core, 0, &mk);
    EXPECT_EQ(c.grab(300, 80, 20, 40).count(R), 0);
    mk.x = -2;
    TKmark(c.core, 0, &mk);
    EXPECT_EQ(c.grab(0, 90, 8, 20).count(R), 160);
    TKmark(c.core, 1, &mk);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

}  // namespace
