// The shared graphics context and its mirror: setters send only what
// changed, XOR colours, dashes, stipples and tiles, read back as pixels.
#include "gfx.h"

#include <cstring>

namespace {

// Run lengths of equal pixels along one row.
std::vector<int> runs(const std::vector<unsigned long> &row, unsigned long on)
{
    std::vector<int> r;
    bool cur = row.empty() ? false : row[0] == on;
    int n = 0;
    for (unsigned long p : row) {
        bool b = p == on;
        if (b != cur) {
            r.push_back(cur ? n : -n);
            n = 0;
            cur = b;
        }
        n++;
    }
    r.push_back(cur ? n : -n);
    return r;
}

TEST(GraphicsState, IdenticalSettersSendNothing)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    int w, h, ox, oy;
    auto all = [&](const char *fc) {
        TKfunctionset(s.core, GXcopy);
        TKpatternset(s.core, 3);
        TKcolorset(s.core, (char *)fc, (char *)"#000000255");
        TKdashset(s.core, (2 << 16) | 1);
        TKdashset2(s.core, LineOnOffDash, 2, 1);
        TKfillset(s.core, FillOpaqueStippled, (Pixmap)~0UL);
        TKfontset(s.core, 0, &w, &h, &ox, &oy);
    };
    all("#255000000");
    TKgetcolor(s.core, (char *)"#000255000");     // allocated now, not counted below
    unsigned long n0 = gfx::requests(s.root);
    all("#255000000");
    EXPECT_EQ(gfx::requests(s.root), n0) << "the same settings again must send nothing";
    all("#000255000");
    EXPECT_EQ(gfx::requests(s.root), n0 + 1) << "one changed colour: one GC change";
    // the built-in tiles are made once; selecting the same one again is free
    TKtileset(s.core, 1, 1, 3, NULL, 0, 0);
    n0 = gfx::requests(s.root);
    TKtileset(s.core, 1, 1, 3, NULL, 0, 0);
    EXPECT_EQ(gfx::requests(s.root), n0);

    // the mirror holds what the GC holds
    XGCValues v;
    unsigned long mask = GCFunction | GCPlaneMask | GCForeground | GCBackground | GCLineWidth |
                         GCLineStyle | GCFillStyle | GCStipple | GCFont;
    ASSERT_TRUE(XGetGCValues(s.dis(), s.root->gc, mask, &v));
    XGCValues *m = s.root->val;
    EXPECT_EQ(v.function, m->function);
    EXPECT_EQ(v.plane_mask, m->plane_mask);
    EXPECT_EQ(v.foreground, m->foreground);
    EXPECT_EQ(v.background, m->background);
    EXPECT_EQ(v.line_width, 2);
    EXPECT_EQ(v.line_style, LineOnOffDash);
    EXPECT_EQ(v.fill_style, FillOpaqueStippled);
    EXPECT_EQ(v.stipple, m->stipple);
    EXPECT_EQ(v.font, s.root->fnt[0].fid);
    EXPECT_EQ(m->font, s.root->fnt[0].fid);
}

TEST(GraphicsState, XorColours)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    unsigned long white = WhitePixel(s.dis(), s.root->scr);
    unsigned long red = TKgetcolor(s.core, (char *)"#255000000");
    unsigned long blue = TKgetcolor(s.core, (char *)"#000000255");

    // under GXxor the background stays and the plane mask is fg | bg
    TKcolorset(s.core, (char *)"#000255000", (char *)"#255255255");
    TKfunctionset(s.core, GXxor);
    unsigned long bg_before = s.root->val->background;
    TKcolorset(s.core, (char *)"#255000000", (char *)"#000000255");
    EXPECT_EQ(s.root->val->background, bg_before);
    EXPECT_EQ(s.root->val->plane_mask, red | blue);

    // rubber band: drawing twice restores the picture
    TKfunctionset(s.core, GXcopy);
    gfx::clear(s.core, white);
    TKfunctionset(s.core, GXxor);
    TKpatternset(s.core, 0);
    TKrubberColorset(s.core, (char *)"#255000000", (char *)"#255255255");
    EXPECT_EQ(s.root->val->foreground, ~0UL);
    XFillRectangle(s.dis(), s.win(), s.root->gc, 10, 10, 20, 20);
    XSync(s.dis(), False);
    EXPECT_EQ(kt::pixel(s.dis(), s.win(), 15, 15), red);
    EXPECT_EQ(kt::pixel(s.dis(), s.win(), 5, 5), white);
    XFillRectangle(s.dis(), s.win(), s.root->gc, 10, 10, 20, 20);
    XSync(s.dis(), False);
    EXPECT_EQ(kt::pixel(s.dis(), s.win(), 15, 15), white);
    TKfunctionset(s.core, GXcopy);
}

TEST(GraphicsState, DashesFromPatternWords)
{
    gfx::Screen s(kt::display24(), 300, 100);
    ASSERT_TRUE(s.core);
    unsigned long white = WhitePixel(s.dis(), s.root->scr);
    unsigned long black = BlackPixel(s.dis(), s.root->scr);
    auto dashed_row = [&](int y) {
        std::vector<unsigned long> row = gfx::grab(s.dis(), s.win(), 20, y, 48, 1);
        return runs(row, black);
    };
    gfx::clear(s.core, white);
    TKfunctionset(s.core, GXcopy);
    TKpatternset(s.core, 0);
    TKcolorset(s.core, NULL, (char *)"#255255255");

    // width 3, index 1: dashes 4, 4
    TKdashset(s.core, (3 << 16) | 1);
    EXPECT_EQ(s.root->val->line_width, 3);
    EXPECT_EQ(s.root->val->line_style, LineOnOffDash);
    XDrawLine(s.dis(), s.win(), s.root->gc, 20, 10, 200, 10);
    EXPECT_EQ(dashed_row(10), (std::vector<int>{4, -4, 4, -4, 4, -4, 4, -4, 4, -4, 4, -4}));

    // the same index through TKdashset2 does not resend the list, even
    // though its scaled lengths (12, 12) would differ
    unsigned long n0 = gfx::requests(s.root);
    TKdashset2(s.core, LineOnOffDash, 3, 1);
    EXPECT_EQ(gfx::requests(s.root), n0);
    XDrawLine(s.dis(), s.win(), s.root->gc, 20, 30, 200, 30);
    EXPECT_EQ(dashed_row(30), (std::vector<int>{4, -4, 4, -4, 4, -4, 4, -4, 4, -4, 4, -4}));

    // a new index scales the lengths by the width: index 2 at width 3 is 6, 6
    TKdashset2(s.core, LineOnOffDash, 3, 2);
    XDrawLine(s.dis(), s.win(), s.root->gc, 20, 50, 200, 50);
    EXPECT_EQ(dashed_row(50), (std::vector<int>{6, -6, 6, -6, 6, -6, 6, -6}));

    // index 0 forces a solid line; indices above 4 mean 0
    TKdashset2(s.core, LineOnOffDash, 1, 0);
    EXPECT_EQ(s.root->val->line_style, LineSolid);
    TKdashset(s.core, (1 << 16) | 7);
    EXPECT_EQ(s.root->val->line_style, LineSolid);
    XDrawLine(s.dis(), s.win(), s.root->gc, 20, 70, 200, 70);
    EXPECT_EQ(dashed_row(70), (std::vector<int>{48}));

    // Sun servers with KTNEWSUN "off": width 0 becomes 1, XOR switches the cap
    int vendor = s.root->id->vendor, sun = KTsun;
    s.root->id->vendor = 2;
    KTsun = 0;
    TKdashset(s.core, 0);
    EXPECT_EQ(s.root->val->line_width, 1);
    TKfunctionset(s.core, GXxor);
    EXPECT_EQ(s.root->val->cap_style, CapNotLast);
    TKfunctionset(s.core, GXcopy);
    EXPECT_EQ(s.root->val->cap_style, CapButt);
    s.root->id->vendor = vendor;
    KTsun = sun;
}

bool bit(const char *data, int x, int y)
{
    unsigned char b = (unsigned char)data[(y % 16) * 2 + (x % 16) / 8];
    return (b >> (x % 8)) & 1;
}

TEST(GraphicsState, StipplePatterns)
{
    // a few rows of the table as published
    ASSERT_EQ(Ktpatn[16], nullptr);
    EXPECT_EQ((unsigned char)Ktpatn[1][0], 0xe1);
    EXPECT_EQ((unsigned char)Ktpatn[1][14], 0xf0);
    EXPECT_EQ((unsigned char)Ktpatn[6][2], 0x92);
    EXPECT_EQ((unsigned char)Ktpatn[6][3], 0x24);
    EXPECT_EQ((unsigned char)Ktpatn[6][8], 0x92);
    EXPECT_EQ((unsigned char)Ktpatn[6][26], 0x92);
    EXPECT_EQ((unsigned char)Ktpatn[6][30], 0x00);
    EXPECT_EQ((unsigned char)Ktpatn[15][8], 0x10);
    EXPECT_EQ((unsigned char)Ktpatn[15][24], 0x10);
    EXPECT_EQ((unsigned char)Ktpatn[5][0], 0x55);
    EXPECT_EQ((unsigned char)Ktpatn[5][2], 0xaa);

    gfx::Screen s(kt::display24(), 16 * 16, 40);
    ASSERT_TRUE(s.core);
    unsigned long black = BlackPixel(s.dis(), s.root->scr);
    unsigned long white = WhitePixel(s.dis(), s.root->scr);
    TKfunctionset(s.core, GXcopy);
    TKcolorset(s.core, (char *)"#000000000", (char *)"#255255255");
    for (int n = 0; n < 16; n++) {
        TKpatternset(s.core, n);
        XFillRectangle(s.dis(), s.win(), s.root->gc, n * 16, 0, 16, 16);
    }
    std::vector<unsigned long> img = gfx::grab(s.dis(), s.win(), 0, 0, 256, 16);
    for (int n = 0; n < 16; n++)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                unsigned long want = bit(Ktpatn[n], x, y) ? black : white;
                ASSERT_EQ(img[y * 256 + n * 16 + x], want) << "pattern " << n << " at " << x << "," << y;
            }
    // out of range means solid
    TKpatternset(s.core, 16);
    EXPECT_EQ(s.root->val->fill_style, FillSolid);
    TKpatternset(s.core, -1);
    EXPECT_EQ(s.root->val->fill_style, FillSolid);
}

TEST(GraphicsState, Tiles)
{
    gfx::Screen s(kt::display24(), 200, 40);
    ASSERT_TRUE(s.core);
    unsigned long black = BlackPixel(s.dis(), s.root->scr);
    unsigned long white = WhitePixel(s.dis(), s.root->scr);
    gfx::clear(s.core, white);
    TKfunctionset(s.core, GXcopy);
    TKcolorset(s.core, (char *)"#000000000", (char *)"#255000000");

    // tile 3, painted (FillStippled): horizontal lines every 4 pixels, the
    // clear bits leave the window as it was
    TKtileset(s.core, 1, 2, 3, NULL, 0, 0);
    EXPECT_EQ(s.root->val->fill_style, FillStippled);
    XFillRectangle(s.dis(), s.win(), s.root->gc, 0, 0, 16, 16);
    // tile numbers above 7 mean 7 (dots), opaque: clear bits in the background
    TKtileset(s.core, 1, 1, 9, NULL, 0, 0);
    EXPECT_EQ(s.root->val->fill_style, FillOpaqueStippled);
    XFillRectangle(s.dis(), s.win(), s.root->gc, 32, 0, 16, 16);
    // the caller's bitmap: one pixel set in an 8 x 8 cell
    char bits[8] = {0x01, 0, 0, 0, 0, 0, 0, 0};
    TKtileset(s.core, 2, 2, 0, bits, 8, 8);
    XFillRectangle(s.dis(), s.win(), s.root->gc, 64, 0, 16, 16);
    // again with other bits: the freed bitmap must not be mistaken for the new one
    char bits2[8] = {0x02, 0, 0, 0, 0, 0, 0, 0};
    TKtileset(s.core, 2, 2, 0, bits2, 8, 8);
    XFillRectangle(s.dis(), s.win(), s.root->gc, 96, 0, 16, 16);
    // no bits: solid
    TKtileset(s.core, 2, 2, 0, NULL, 8, 8);
    EXPECT_EQ(s.root->val->fill_style, FillSolid);

    std::vector<unsigned long> img = gfx::grab(s.dis(), s.win(), 0, 0, 128, 16);
    unsigned long red = TKgetcolor(s.core, (char *)"#255000000");
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            EXPECT_EQ(img[y * 128 + x], y % 4 == 0 ? black : white) << x << "," << y;
            // tile 7: 3333 0000 cccc 0000
            static const unsigned rows[4] = {0x3333, 0x0000, 0xcccc, 0x0000};
            unsigned r = rows[y % 4];
            bool on = (((x < 8 ? r >> 8 : r) & 0xff) >> (x % 8)) & 1;
            EXPECT_EQ(img[y * 128 + 32 + x], on ? black : red) << x << "," << y;
            EXPECT_EQ(img[y * 128 + 64 + x], (x % 8 == 0 && y % 8 == 0) ? black : white);
            EXPECT_EQ(img[y * 128 + 96 + x], (x % 8 == 1 && y % 8 == 0) ? black : white);
        }
}

// The built-in tiles belong to the display that made them: after it is
// closed, the next display makes its own.
TEST(GraphicsState, TilesOutliveNoDisplay)
{
    for (int round = 0; round < 2; round++) {
        gfx::Screen s(kt::display24(), 40, 40);
        ASSERT_TRUE(s.core);
        unsigned long white = WhitePixel(s.dis(), s.root->scr);
        unsigned long black = BlackPixel(s.dis(), s.root->scr);
        gfx::clear(s.core, white);
        TKfunctionset(s.core, GXcopy);
        TKcolorset(s.core, (char *)"#000000000", (char *)"#255255255");
        TKtileset(s.core, 1, 2, 3, NULL, 0, 0);
        XFillRectangle(s.dis(), s.win(), s.root->gc, 0, 0, 16, 16);
        EXPECT_EQ(kt::pixel(s.dis(), s.win(), 3, 4), black) << "round " << round;
        EXPECT_EQ(kt::pixel(s.dis(), s.win(), 3, 5), white) << "round " << round;
    }
}

}  // namespace
