// TEXT and RTEXT objects drawn through the registry: line layout by the
// column and line budgets, rotated blocks, erasing, and strings at fixed
// steps in a scaled panel (pixels read back from the back buffer).
#include "../drawing/canvas.h"

#include <string>
#include <vector>

using cv::Canvas;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, K = cv::kBlack, R = cv::kRed, G = cv::kGreen;

Kttext text(int mode, int x, int y, int c, int l, int font, const char *s,
            const char *fc = "#000000000", const char *bc = "#255255255")
{
    Kttext t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOTEXT;
    t.hed.flag = 1;
    t.mode = mode;
    t.x = x;
    t.y = y;
    t.c = c;
    t.l = l;
    t.fc = S(fc);
    t.bc = S(bc);
    t.font = font;
    t.text = S(s);
    return t;
}

// The whole back buffer as raw Xlib draws the given strings (single-byte
// slot, black on white, plain text) with their cells' top-left corners.
struct Line {
    int x, y;
    std::string s;
};
Canvas::Region reference(Canvas &c, int slot, const std::vector<Line> &lines)
{
    Ktfinf *f = &c.root->fnt[slot];
    Pixmap p = XCreatePixmap(c.dis(), c.core->kit, (unsigned)c.core->ww, (unsigned)c.core->wh,
                             (unsigned)c.root->dep);
    GC gc = XCreateGC(c.dis(), p, 0, nullptr);
    XSetForeground(c.dis(), gc, W);
    XFillRectangle(c.dis(), p, gc, 0, 0, (unsigned)c.core->ww, (unsigned)c.core->wh);
    XSetForeground(c.dis(), gc, K);
    XSetFont(c.dis(), gc, f->fid);
    for (auto &l : lines)
        XDrawString(c.dis(), p, gc, l.x + f->ox, l.y + f->oy, l.s.data(), (int)l.s.size());
    Drawable saved = c.core->draw;
    c.core->draw = p;
    Canvas::Region r = c.grab();
    c.core->draw = saved;
    XFreeGC(c.dis(), gc);
    XFreePixmap(c.dis(), p);
    return r;
}

// Bounding box of the pixels of one value.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box ink(const Canvas::Region &r, unsigned long value)
{
    Box b;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++)
            if (r.at(x, y) == value) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// Lines end at a newline or at the column budget (twice c for the odd,
// multi-byte slot), at most l of them, fh + 1 pixels apart; removing the
// object erases it.
TEST(TextObject, LinesByColumnAndLineBudgets)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    int fh = c.root->fnt[0].h;
    struct Case {
        int font, cols, lines;
        const char *s;
        std::vector<std::string> want;
    } cases[] = {
        {0, 4, 3, "abc\ndefghij", {"abc", "defg", "hij"}},
        {0, 4, 2, "abc\ndefghij", {"abc", "defg"}},          // the line budget ends it
        {1, 5, 2, "abcdefghijklm", {"abcdefghij", "klm"}},    // odd slot: 10 columns
        {0, 3, 3, "ab\n\nxyz", {"ab", "", "xyz"}},            // an empty line
    };
    for (auto &k : cases) {
        c.clear();
        Kttext t = text(0, 20, 30, k.cols, k.lines, k.font, k.s);
        TKentry(c.core, 0, &t);
        std::vector<Line> want;
        for (size_t i = 0; i < k.want.size(); i++)
            want.push_back({20, 30 + (int)i * (fh + 1), k.want[i]});
        EXPECT_TRUE(c.grab() == reference(c, 0, want)) << k.s << " c " << k.cols;
        TKdelete(c.core, 0, &t);
        EXPECT_EQ(c.grab().count(W), c.core->ww * c.core->wh) << "erased: " << k.s;
    }
}

// Mode 3 starts fw * c below y and puts each further line fh + 1 to the
// right, each line reading upwards.
TEST(TextObject, RotatedBlock)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(TKldfont(c.root, 8, S("8x16"), S("k14")), 0);
    Ktfinf *f = &c.root->fnt[8];
    ASSERT_EQ(f->w, 8);
    int fh = f->h;
    c.clear();
    Kttext t = text(3, 50, 20, 3, 2, 8, "abcdef");
    TKentry(c.core, 0, &t);
    Canvas::Region got = c.grab();
    Box b = ink(got, K);
    EXPECT_GE(b.y0, 20);
    EXPECT_LT(b.y1, 20 + 24) << "the block ends 24 pixels below y";
    EXPECT_GE(b.x0, 50);
    EXPECT_LT(b.x1, 50 + fh + 1 + fh);
    // the two lines as single rotated strings at those places
    c.clear();
    TKwtext(c.core, 3, S("#000000000"), S("#255255255"), 50, 44, 8, S("abc"), 3);
    TKwtext(c.core, 3, S("#000000000"), S("#255255255"), 50 + fh + 1, 44, 8, S("def"), 3);
    EXPECT_TRUE(got == c.grab());
    TKdelete(c.core, 0, &t);
}

// Reverse text paints its cells in fc; erasing leaves nothing but bc.
TEST(TextObject, EraseReverseLeavesBackgroundColour)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Kttext t = text(2, 10, 10, 6, 2, 0, "WWWWWW\nMMM", "#255000000", "#000255000");
    TKentry(c.core, 0, &t);
    int fw = c.root->fnt[0].w, fh = c.root->fnt[0].h;
    Canvas::Region block = c.grab(10, 10, 6 * fw, 2 * (fh + 1));
    EXPECT_GT(block.count(R), 0);
    EXPECT_GT(block.count(G), 0);
    TKerase(c.core, 0, &t);
    Canvas::Region after = c.grab();
    EXPECT_EQ(after.count(R), 0);
    Box g = ink(after, G);
    EXPECT_EQ(after.count(W) + after.count(G), (int)after.px.size());
    EXPECT_EQ(g.x0, 10);
    EXPECT_EQ(g.y0, 10);
    EXPECT_EQ(g.x1, 10 + 6 * fw - 1);
    TKdelete(c.core, 0, &t);
}

// Strings keep their pixel steps when the panel is scaled; their start is
// scaled like any position.
TEST(TextObject, StepsOfRtextAreNotScaled)
{
    kt::EnvVar design("KTORIGINAL_ROOT", "1280x1024");
    Canvas c(320, 240, kt::display1024());
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktrtdt d[3] = {{2, S("#000000000"), S("A")}, {2, S("#255000000"), S("BB")},
                   {1, S("#000000000"), S("C")}};
    Ktrtxt r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORTEXT;
    r.hed.flag = 1;
    r.x = 10;           // 8 on the real screen
    r.y = 40;           // 30
    r.dx = 0;
    r.dy = 20;
    r.l = 3;
    r.bc = S("#255255255");
    r.font = 0;
    r.tdat = d;
    TKentry(c.core, 0, &r);
    int fw = c.root->fnt[0].w, fh = c.root->fnt[0].h;
    Canvas::Region got = c.grab();
    Box a = ink(got, K), b = ink(got, R);
    EXPECT_EQ(a.x0, 8);
    EXPECT_EQ(a.y0, 30);                // the reversed cell of "A"
    EXPECT_EQ(a.x1, 8 + fw - 1);
    EXPECT_EQ(b.x0, 8);
    EXPECT_EQ(b.y0, 50) << "20 pixels further, not 15";
    EXPECT_EQ(b.x1, 8 + 2 * fw - 1);
    EXPECT_EQ(b.y1, 50 + fh - 1);
    // "C" as plain image text has ink from 70 on and nothing above it
    Canvas::Region third = c.grab(0, 70 - 1 + 1, 100, fh);
    EXPECT_GT(third.count(K), 0);
    TKdelete(c.core, 0, &r);
    EXPECT_EQ(c.grab().count(W), c.core->ww * c.core->wh);
}

}  // namespace
