// Lines, ruled lines, general lines and arcs: request splitting seen
// through XOR, graph flags, relative points under scaling, bands and the
// straight edges of new-style arcs.
#include "canvas.h"

#include <algorithm>

using cv::Canvas;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, K = cv::kBlack;

Ktline line_obj(int mode, int func, std::vector<Ktptdt> &pts, const char *col = "#255000000")
{
    Ktline l;
    memset(&l, 0, sizeof l);
    l.hed.type = KOLINE;
    l.hed.flag = 1;
    l.mode = mode;
    l.func = func;
    l.col = S(col);
    l.pc = (int)pts.size();
    l.pt = pts.data();
    return l;
}

// A polyline of 600 points along a row, drawn with XOR: each request
// draws its own pixels once, so the points shared by two pieces (255 and
// 510) are toggled twice and show the background, and nothing else does.
TEST(Lines, LongPolylineIsSentInOverlappingPieces)
{
    Canvas c(700, 100);
    ASSERT_TRUE(c.ok());
    c.clear();
    std::vector<Ktptdt> pts;
    for (int i = 0; i < 600; i++)
        pts.push_back(Ktptdt{(short)(10 + i), 50});
    Ktline l = line_obj(0x10000, GXxor, pts);
    TKline(c.core, 0, &l);
    auto row = c.grab(10, 50, 600, 1);
    std::vector<int> untouched;
    for (int i = 0; i < 600; i++)
        if (row.px[(size_t)i] == W)
            untouched.push_back(i);
    EXPECT_EQ(untouched, (std::vector<int>{255, 510}));

    // 256 points: one piece, no gap
    c.clear();
    std::vector<Ktptdt> p256(pts.begin(), pts.begin() + 256);
    Ktline one = line_obj(0x10000, GXxor, p256);
    TKline(c.core, 0, &one);
    EXPECT_EQ(c.grab(10, 50, 256, 1).count(W), 0);
    EXPECT_EQ(c.pixel(266, 50), W);

    // drawn twice, the XOR line leaves the picture as it was
    c.clear();
    GC gc = XCreateGC(c.dis(), c.buf(), 0, nullptr);
    XSetForeground(c.dis(), gc, 0x336699);
    XFillRectangle(c.dis(), c.buf(), gc, 100, 0, 200, 100);
    XFreeGC(c.dis(), gc);
    auto before = c.grab();
    TKline(c.core, 0, &l);
    EXPECT_FALSE(c.grab() == before);
    TKline(c.core, 0, &l);
    EXPECT_TRUE(c.grab() == before);
}

// A long zig-zag line leaves the pixels that the same line cut into kit
// lines of 256 points overlapping by one leaves: thin solid lines drawn
// with copy or and (sent whole), and dashed and wide ones (still sent in
// pieces, so that dashes restart and the cut ends get caps as before).
TEST(Lines, LongLineDrawsAsItsPieces)
{
    Canvas c(700, 200);
    ASSERT_TRUE(c.ok());
    std::vector<Ktptdt> pts;
    for (int i = 0; i < 1000; i++)
        pts.push_back(Ktptdt{(short)(10 + (i * 13) % 680), (short)(20 + (i * 7) % 160)});
    struct Style {
        const char *name;
        int func, ptn;
    } styles[] = {{"copy", GXcopy, 0}, {"and", GXand, 0}, {"dashed", GXcopy, 2},
                  {"wide", GXcopy, 3 << 16}};
    for (const Style &st : styles) {
        SCOPED_TRACE(st.name);
        c.clear();
        Ktline whole = line_obj(0, st.func, pts);
        whole.ptn = st.ptn;
        TKline(c.core, 0, &whole);
        auto drawn = c.grab();
        c.clear();
        for (size_t start = 0; start + 1 < pts.size(); start += 255) {
            std::vector<Ktptdt> piece(pts.begin() + (long)start,
                                      pts.begin() + (long)std::min(start + 256, pts.size()));
            Ktline l = line_obj(0, st.func, piece);
            l.ptn = st.ptn;
            TKline(c.core, 0, &l);
        }
        auto pieces = c.grab();
        EXPECT_TRUE(drawn == pieces);
        EXPECT_GT(drawn.count(R), 1000);
    }
}

TEST(Lines, PointCountsAndSegments)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    // one point draws nothing as a polyline
    c.clear();
    std::vector<Ktptdt> p1 = {{20, 20}};
    Ktline l1 = line_obj(0, GXcopy, p1);
    TKline(c.core, 0, &l1);
    EXPECT_EQ(c.grab(0, 0, 60, 60).count(W), 3600);
    // one segment needs pc 1: two points
    std::vector<Ktptdt> seg = {{20, 20}, {40, 20}, {20, 30}, {40, 30}};
    Ktline ls = line_obj(1, GXcopy, seg);
    ls.pc = 1;
    TKline(c.core, 0, &ls);
    EXPECT_EQ(c.grab(20, 20, 21, 1).count(R), 21);
    EXPECT_EQ(c.grab(20, 30, 21, 1).count(R), 0);
    // 200 segments go out in pieces of 128 and all arrive
    c.clear();
    std::vector<Ktptdt> many;
    for (int i = 0; i < 200; i++) {
        many.push_back(Ktptdt{(short)(10 + i), 100});
        many.push_back(Ktptdt{(short)(10 + i), 110});
    }
    Ktline lm = line_obj(1, GXcopy, many);
    lm.pc = 200;
    TKline(c.core, 0, &lm);
    EXPECT_EQ(c.grab(10, 105, 200, 1).count(R), 200);
    // erasing paints the same line in the background
    TKline(c.core, 1, &lm);
    EXPECT_EQ(c.grab(10, 100, 200, 11).count(W), 2200);
    // a line pattern word: width 3 in the high half
    c.clear();
    std::vector<Ktptdt> wide = {{20, 150}, {100, 150}};
    Ktline lw = line_obj(0, GXcopy, wide);
    lw.ptn = 3 << 16;
    TKline(c.core, 0, &lw);
    EXPECT_EQ(c.pixel(50, 149), R);
    EXPECT_EQ(c.pixel(50, 151), R);
    EXPECT_EQ(c.pixel(50, 153), W);
}

// Graph flags 1, 1, 2, 0, 1, 2: two polylines of three and two points;
// the zero point is skipped and no line joins the two.
TEST(Lines, GraphFlagsSplitPolylines)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktptgr g[6] = {{10, 10, 1}, {50, 10, 1}, {50, 50, 2}, {200, 200, 0}, {100, 50, 1},
                   {150, 50, 2}};
    Ktline l;
    memset(&l, 0, sizeof l);
    l.hed.type = KOLINE;
    l.hed.flag = 1;
    l.mode = 2;
    l.func = GXcopy;
    l.col = S("#255000000");
    l.pc = 6;
    l.pt = (Ktptdt *)g;
    TKline(c.core, 0, &l);
    EXPECT_EQ(c.grab(10, 10, 41, 1).count(R), 41);
    EXPECT_EQ(c.grab(50, 10, 1, 41).count(R), 41);
    EXPECT_EQ(c.grab(100, 50, 51, 1).count(R), 51);
    EXPECT_EQ(c.grab(51, 50, 49, 1).count(R), 0);     // no join from 50,50 to 100,50
    EXPECT_EQ(c.grab(60, 60, 150, 150).count(R), 0);  // the gap point adds nothing
    // a flag-2 point alone is drawn as a point
    c.clear();
    Ktptgr dot[3] = {{30, 30, 2}, {40, 30, 1}, {70, 30, 2}};
    l.pt = (Ktptdt *)dot;
    l.pc = 3;
    TKline(c.core, 0, &l);
    EXPECT_EQ(c.pixel(30, 30), R);
    EXPECT_EQ(c.pixel(35, 30), W);
    EXPECT_EQ(c.grab(40, 30, 31, 1).count(R), 31);
}

// A long graph with its flags other than 1 at every position of a block
// of eight (ends, gaps and a flag of no meaning, alone and in runs) draws
// the polylines its flags describe: points flagged 1 or 2 joined in order,
// each 2 ending one, the other points left out.
TEST(Lines, LongGraphFlagsSplitPolylines)
{
    Canvas c(700, 200);
    ASSERT_TRUE(c.ok());
    std::vector<Ktptgr> g;
    for (int i = 0; i < 220; i++) {
        short f = 1;
        if (i % 13 == 5 || (i >= 100 && i < 104))
            f = 2;
        else if (i % 9 == 7 || (i >= 150 && i < 161))
            f = 0;
        else if (i % 23 == 11)
            f = 3;
        g.push_back(Ktptgr{(short)(10 + 3 * i), (short)(20 + (i * 37) % 160), f});
    }
    Ktline l;
    memset(&l, 0, sizeof l);
    l.hed.type = KOLINE;
    l.hed.flag = 1;
    l.mode = 2;
    l.func = GXcopy;
    l.col = S("#255000000");
    l.pc = (int)g.size();
    l.pt = (Ktptdt *)g.data();
    c.clear();
    TKline(c.core, 0, &l);
    auto drawn = c.grab();

    c.clear();
    GC gc = XCreateGC(c.dis(), c.buf(), 0, nullptr);
    XSetForeground(c.dis(), gc, TKgetcolor(c.core, S("#255000000")));
    std::vector<XPoint> run;
    auto draw = [&] {
        if (run.size() == 1)
            XDrawPoint(c.dis(), c.buf(), gc, run[0].x, run[0].y);
        else if (run.size() > 1)
            XDrawLines(c.dis(), c.buf(), gc, run.data(), (int)run.size(), CoordModeOrigin);
        run.clear();
    };
    for (const Ktptgr &p : g) {
        if (p.flg != 1 && p.flg != 2)
            continue;
        run.push_back(XPoint{p.x, p.y});
        if (p.flg == 2)
            draw();
    }
    draw();
    XFreeGC(c.dis(), gc);
    EXPECT_TRUE(c.grab() == drawn);
    EXPECT_GT(drawn.count(R), 2000);
}

// Relative points are summed in design coordinates and then scaled: with
// the panel at twice its reference size and the object following it, the
// steps (10, 0), (0, 10) end at window (20, 20).
TEST(Lines, RelativePointsScaleWithThePanel)
{
    Canvas c(200, 200);
    ASSERT_TRUE(c.ok());
    TKgeomchg(c.core, 100, 100);
    c.clear();
    std::vector<Ktptdt> pts = {{0, 0}, {10, 0}, {0, 10}};
    Ktline l = line_obj(0, GXcopy, pts);
    l.hed.flag = 1 | 0x10 | 0x20;
    l.pmode = 1;
    TKline(c.core, 0, &l);
    EXPECT_EQ(c.grab(0, 0, 21, 1).count(R), 21);
    EXPECT_EQ(c.grab(20, 0, 1, 21).count(R), 21);
    EXPECT_EQ(c.pixel(21, 21), W);
    EXPECT_EQ(c.pixel(10, 10), W);
    Ktptdt *abs = TKptoffset(c.core, &l.hed, 1, pts.data(), 3);
    EXPECT_EQ(abs[2].x, 20);
    EXPECT_EQ(abs[2].y, 20);
    free(abs);
}

Ktkei kei_obj(int mode, int x, int y, int len, int lc, long delta)
{
    Ktkei k;
    memset(&k, 0, sizeof k);
    k.hed.type = KOKEI;
    k.hed.flag = 1;
    k.func = GXcopy;
    k.mode = mode;
    k.col = S("#255000000");
    k.x = x;
    k.y = y;
    k.len = len;
    k.lc = lc;
    k.delta = delta;
    return k;
}

TEST(Lines, RuledLines)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktkei h = kei_obj(0, 10, 10, 100, 3, 20);
    TKkei(c.core, 0, &h);
    for (int y : {10, 30, 50})
        EXPECT_EQ(c.grab(10, y, 101, 1).count(R), 101) << y;
    EXPECT_EQ(c.grab(0, 0, 200, 60).count(R), 303);
    TKkei(c.core, 1, &h);
    EXPECT_EQ(c.grab(0, 0, 200, 60).count(R), 0);

    // table spacing, vertical: steps 5, 15 (the last step, 25, unused)
    c.clear();
    static int steps[3] = {5, 15, 25};
    Ktkei v = kei_obj(3, 10, 10, 100, 3, (long)(intptr_t)steps);
    TKkei(c.core, 0, &v);
    for (int x : {10, 15, 30})
        EXPECT_EQ(c.grab(x, 10, 1, 101).count(R), 101) << x;
    EXPECT_EQ(c.grab(0, 0, 60, 120).count(R), 303);
}

// Colour bands of 30 and 40 pixels over a 100-pixel graph: the graph is
// drawn three times, clipped to each band and to the black rest, and the
// clip is gone afterwards.
TEST(Lines, GeneralLineBands)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    std::vector<Ktptdt> pts = {{0, 20}, {200, 20}};
    static Ktcldt bands[3] = {{S("#255000000"), 30}, {S("#000000255"), 40}, {NULL, 0}};
    Ktgline g;
    memset(&g, 0, sizeof g);
    g.hed.type = 53;
    g.hed.flag = 1;
    g.lmode = 0;
    g.x = 10;
    g.y = 10;
    g.w = 100;
    g.h = 50;
    g.func = GXcopy;
    g.pc = 2;
    g.pt = pts.data();
    g.pmode = 1;
    g.cldt = bands;
    g.fc = S("#000255000");
    g.bc = S("back");
    TKgline(c.core, 0, &g);
    auto row = c.grab(0, 20, 200, 1);
    for (int x = 0; x < 200; x++) {
        unsigned long want = x < 10 ? W : x < 40 ? R : x < 80 ? cv::kBlue : x < 110 ? K : W;
        ASSERT_EQ(row.px[(size_t)x], want) << x;
    }
    // no clip is left behind
    TKdrawbox(c.core, 0, 150, 100, 10, 10, 0, S("#255000000"), S("#0"), S("#0"));
    EXPECT_EQ(c.grab(150, 100, 10, 10).count(R), 100);
    // bands one above the other
    c.clear();
    std::vector<Ktptdt> vpts = {{20, 0}, {20, 200}};
    g.pt = vpts.data();
    g.pmode = 2;
    TKgline(c.core, 0, &g);
    EXPECT_EQ(c.grab(20, 10, 1, 30).count(R), 30);
    EXPECT_EQ(c.grab(20, 40, 1, 20).count(cv::kBlue), 20);
    EXPECT_EQ(c.pixel(20, 60), W);
    // one colour, and erasing in bc
    c.clear();
    g.pt = pts.data();
    g.pmode = 0;
    TKgline(c.core, 0, &g);
    EXPECT_EQ(c.grab(0, 20, 200, 1).count(cv::kGreen), 100);
    TKgline(c.core, 1, &g);
    EXPECT_EQ(c.grab(0, 20, 200, 1).count(W), 200);
}

Ktarc arc_obj(int mode, int type, int x, int y, int w, int h, int as, int ae)
{
    Ktarc a;
    memset(&a, 0, sizeof a);
    a.hed.type = KOARC;
    a.hed.flag = 1;
    a.mode = mode;
    a.type = type;
    a.x = x;
    a.y = y;
    a.w = w;
    a.h = h;
    a.as = as;
    a.ae = ae;
    a.c1 = S("#000255000");
    a.c2 = S("#255000000");
    return a;
}

TEST(Lines, Arcs)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    // mode 2, full ellipse: filled and outlined
    c.clear();
    Ktarc a = arc_obj(2, 0, 20, 20, 100, 60, 0, 360);
    TKarc(c.core, 0, &a);
    EXPECT_EQ(c.pixel(70, 50), cv::kGreen);
    EXPECT_EQ(c.pixel(20, 50), R);
    EXPECT_EQ(c.pixel(120, 50), R);
    EXPECT_EQ(c.pixel(70, 20), R);
    EXPECT_EQ(c.pixel(22, 22), W);
    TKarc(c.core, 1, &a);
    EXPECT_EQ(c.grab(15, 15, 110, 70).count(W), 110 * 70);

    // pie slice from 0 through 90 degrees: only the upper right quarter
    c.clear();
    Ktarc pie = arc_obj(0, 1, 20, 20, 100, 100, 0, 90);
    TKarc(c.core, 0, &pie);
    EXPECT_EQ(c.pixel(90, 50), cv::kGreen);
    EXPECT_EQ(c.pixel(50, 50), W);
    EXPECT_EQ(c.pixel(90, 90), W);
    // a chord of the same extent leaves out the triangle at the centre
    c.clear();
    Ktarc chord = arc_obj(0, 0, 20, 20, 100, 100, 0, 90);
    TKarc(c.core, 0, &chord);
    EXPECT_EQ(c.pixel(75, 65), W);
    EXPECT_EQ(c.pixel(105, 45), cv::kGreen);

    // mode 3: centre (100, 100), radii 40 and 20, angles in 64ths
    c.clear();
    Ktarc cen = arc_obj(3, 0, 100, 100, 40, 20, 0, 360 * 64);
    TKarc(c.core, 0, &cen);
    EXPECT_EQ(c.pixel(140, 100), R);
    EXPECT_EQ(c.pixel(60, 100), R);
    EXPECT_EQ(c.pixel(100, 80), R);
    EXPECT_EQ(c.pixel(100, 100), W);

    // nothing for an extent of 0 or an empty rectangle
    c.clear();
    Ktarc none = arc_obj(2, 0, 20, 20, 100, 60, 0, 0);
    TKarc(c.core, 0, &none);
    Ktarc flat = arc_obj(2, 0, 20, 20, 0, 60, 0, 360);
    TKarc(c.core, 0, &flat);
    EXPECT_EQ(c.grab(10, 10, 120, 80).count(W), 120 * 80);
}

// A new-style pie slice from 0 through 90 degrees on 100x100 draws the arc
// and the two radii from the centre to (x + 100, y + 50) and (x + 50, y).
TEST(Lines, NarcStraightEdges)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktnarc n;
    memset(&n, 0, sizeof n);
    n.hed.type = KONARC;
    n.hed.flag = 1;
    n.mode = 1;
    n.func = GXcopy;
    n.ff = S("#255000000");
    n.fb = S("#000000255");
    n.amode = 1;
    n.x = 20;
    n.y = 20;
    n.w = 100;
    n.h = 100;
    n.as = 0;
    n.ae = 90;
    TKnarc(c.core, 0, &n);
    EXPECT_EQ(c.grab(70, 70, 51, 1).count(R), 51);     // centre to (120, 70)
    EXPECT_EQ(c.grab(70, 20, 1, 51).count(R), 51);     // centre to (70, 20)
    EXPECT_EQ(c.pixel(50, 70), W);
    EXPECT_EQ(c.pixel(70, 90), W);
    // a chord joins the ends directly
    c.clear();
    n.amode = 0;
    TKnarc(c.core, 0, &n);
    EXPECT_EQ(c.pixel(95, 45), R);
    EXPECT_EQ(c.pixel(70, 50), W);
    EXPECT_EQ(c.pixel(100, 70), W);
    // dash 7 becomes 4 in the record; erasing leaves the background
    n.dash = 7;
    n.mode = 3;
    n.pf = S("#000255000");
    n.pb = S("#000255000");
    TKnarc(c.core, 0, &n);
    EXPECT_EQ(n.dash, 4);
    EXPECT_EQ(c.pixel(100, 35), cv::kGreen);
    TKnarc(c.core, 1, &n);
    EXPECT_EQ(c.grab(15, 15, 110, 110).count(W), 110 * 110);
}

}  // namespace
