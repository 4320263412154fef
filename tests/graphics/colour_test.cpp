// Colour strings, the per-display colour cache, private cells and the
// custom cell, on a TrueColor and on a PseudoColor server.
#include "gfx.h"

#include <cstring>
#include <string>

namespace {

XColor query(Ktroot *root, unsigned long pixel)
{
    XColor c;
    memset(&c, 0, sizeof c);
    c.pixel = pixel;
    XQueryColor(root->dis, root->cmap, &c);
    return c;
}

bool cached(Ktroot *root, const char *name)
{
    for (int i = 0; i < root->ncolor && i < KTcc; i++)
        if (strcmp(root->cname + 32 * i, name) == 0)
            return true;
    return false;
}

TEST(Colour, ChannelScale)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    struct Case {
        const char *in;
        int ok;
        unsigned short r, g, b;
    } cases[] = {
        {"#000128255", 0, 0x0000, 0x8000, 0xff00},        // 8-bit: 00 80 FF
        {"#255255255", 0, 0xff00, 0xff00, 0xff00},
        {"#300000000", 0, 4800, 0, 0},                    // one channel above 255: 12-bit
        {"#000256000", 0, 0, 4096, 0},
        {"#040950000004095", 0, 4095 * 16, 0, 4095 * 16}, // five digits, still 12-bit
        {"#655350000000100", 0, 0xffff, 0, 100},          // 16-bit
        {"#040960000000000", 0, 4096, 0, 0},
        {"#4095", 0, 0x0400, 0x0000, 0x0900},             // one digit per channel
        {"#", -1, 0, 0, 0},
        {"#12", -1, 0, 0, 0},
        {"#12a456789", -1, 0, 0, 0},                      // a channel without a digit
        {"#abcdefghi", -1, 0, 0, 0},
        {"#700000000000000", -1, 0, 0, 0},                // 70000: above 16 bits
        {"red", -1, 0, 0, 0},                             // not a "#" string
    };
    for (auto &c : cases) {
        XColor x;
        memset(&x, 0, sizeof x);
        x.pixel = 12345;
        int r = TKparsecolor(s.core, (char *)c.in, &x);
        EXPECT_EQ(r, c.ok) << c.in;
        if (r == 0) {
            EXPECT_EQ(x.red, c.r) << c.in;
            EXPECT_EQ(x.green, c.g) << c.in;
            EXPECT_EQ(x.blue, c.b) << c.in;
            EXPECT_EQ(x.pixel, 12345u) << c.in << ": pixel must stay untouched";
        } else if (c.in[0] == '#') {
            EXPECT_EQ(TKgetcolor(s.core, (char *)c.in), BlackPixel(s.dis(), s.root->scr)) << c.in;
        }
    }
}

TEST(Colour, TraceLineWithCdump)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    kt::EnvVar dump("CDUMP", "1");
    fflush(stdout);
    testing::internal::CaptureStdout();
    XColor x;
    TKparsecolor(s.core, (char *)"#001002003", &x);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("sscanf(\"#001002003\",\"#%03d%03d%03d\",0x", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST(Colour, BlackAndWhiteComeFromTheCache)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    EXPECT_EQ(s.root->ncolor, 3);
    unsigned long n0 = gfx::requests(s.root);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"#000000000"), BlackPixel(s.dis(), s.root->scr));
    EXPECT_EQ(TKgetcolor(s.core, (char *)"#255255255"), WhitePixel(s.dis(), s.root->scr));
    EXPECT_EQ(gfx::requests(s.root), n0) << "a cached colour must not reach the server";
    EXPECT_EQ(s.root->ncolor, 3);
    // the custom cell is not allocated yet: black
    EXPECT_EQ(TKgetcolor(s.core, (char *)"custom"), BlackPixel(s.dis(), s.root->scr));
}

TEST(Colour, FormsAndCacheKeys)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    unsigned long black = BlackPixel(s.dis(), root->scr);

    // "@" pixels are taken as they are and never cached
    EXPECT_EQ(TKgetcolor(s.core, (char *)"@17"), 17u);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"@0"), 0u);
    unsigned long px = 99;
    EXPECT_EQ(TKpixelcolor(s.core, (char *)"@x", &px), -1);
    EXPECT_EQ(px, 99u);
    EXPECT_EQ(root->ncolor, 3);

    // an X colour name is allocated once, then found in the cache
    unsigned long navy = TKgetcolor(s.core, (char *)"navy");
    XColor c = query(root, navy);
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(c.green, 0);
    EXPECT_GT(c.blue, 0x7000);
    EXPECT_EQ(root->ncolor, 4);
    unsigned long n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"navy"), navy);
    EXPECT_EQ(gfx::requests(root), n0);

    // "!" on a TrueColor visual: a shared colour, cached under its own key
    EXPECT_EQ(TKcolorchk(s.core), 0);
    unsigned long red = TKgetcolor(s.core, (char *)"#255000000");
    EXPECT_EQ(TKgetcolor(s.core, (char *)"!#255000000"), red);
    EXPECT_TRUE(cached(root, "!#255000000"));
    EXPECT_TRUE(cached(root, "#255000000"));

    // unknown names draw black and are looked up again next time
    int before = root->ncolor;
    EXPECT_EQ(TKgetcolor(s.core, (char *)"nosuchcolourname"), black);
    EXPECT_EQ(root->ncolor, before);
    n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"nosuchcolourname"), black);
    EXPECT_GT(gfx::requests(root), n0);

    // "back" is the panel's background, cached under "back"
    s.core->bg = (char *)"#000000255";
    unsigned long blue = TKgetcolor(s.core, (char *)"back");
    EXPECT_EQ(query(root, blue).blue >> 8, 0xff);
    EXPECT_EQ(query(root, blue).red, 0);
    EXPECT_TRUE(cached(root, "back"));
}

TEST(Colour, LongNamesAreCachedWholeAndFullCacheStillAllocates)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    // 34 characters: too long for a 32-byte slot, kept whole beside it
    const char *longname = "#000000000000000000000000000000255";
    ASSERT_EQ(strlen(longname), 34u);
    int before = root->ncolor;
    unsigned long p = TKgetcolor(s.core, (char *)longname);
    EXPECT_EQ(query(root, p).blue >> 8, 0xff);
    EXPECT_EQ(root->ncolor, before + 1);
    EXPECT_EQ(root->cname[32 * before], '\0') << "the slot holds no cut-off name";
    unsigned long n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, (char *)longname), p);
    EXPECT_EQ(gfx::requests(root), n0) << "found in the cache";
    // a name that shares the first 31 characters is another entry
    std::string other(longname);
    other.back() = '0';
    EXPECT_EQ(query(root, TKgetcolor(s.core, &other[0])).blue >> 8, 250);
    EXPECT_EQ(root->ncolor, before + 2);

    root->ncolor = KTcc;      // cache full
    unsigned long green = TKgetcolor(s.core, (char *)"#000255000");
    XColor g = query(root, green);
    EXPECT_EQ(g.green >> 8, 0xff);
    EXPECT_EQ(g.red, 0);
    EXPECT_EQ(root->ncolor, KTcc);
}

// The cache is the arrays in Ktroot: whatever a look-up answers must be
// what a scan of the entries in order would find, also when a caller's
// string changes under the same address and when entries are written,
// rewritten or dropped straight in the arrays.
TEST(Colour, LookupsFollowTheCacheAsWritten)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    unsigned long black = BlackPixel(s.dis(), root->scr);

    // one buffer, two colours: the answer follows the text, not the address
    char buf[32] = "#010020030";
    unsigned long first = TKgetcolor(s.core, buf);
    strcpy(buf, "#030020010");
    unsigned long second = TKgetcolor(s.core, buf);
    EXPECT_EQ(query(root, second).red >> 8, 30);
    EXPECT_EQ(query(root, second).blue >> 8, 10);
    strcpy(buf, "#010020030");
    unsigned long n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, buf), first);
    EXPECT_EQ(gfx::requests(root), n0) << "found in the cache again";

    // entries appended, rewritten and dropped by the caller
    XColor c;
    memset(&c, 0, sizeof c);
    c.red = 0x1200;
    c.green = 0x3400;
    c.blue = 0x5600;
    ASSERT_TRUE(XAllocColor(s.dis(), root->cmap, &c));
    XColor d = c;
    d.red = 0x6500;
    ASSERT_TRUE(XAllocColor(s.dis(), root->cmap, &d));
    ASSERT_NE(c.pixel, d.pixel);
    int at = root->ncolor;
    ASSERT_LT(at + 2, KTcc);
    auto slot = [&](int i) { return root->cname + 32 * i; };
    strcpy(slot(at), "appended");
    root->color[at] = c;
    root->ncolor = at + 1;
    n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"appended"), c.pixel);
    EXPECT_EQ(gfx::requests(root), n0);
    strcpy(slot(at), "rewritten");
    EXPECT_EQ(TKgetcolor(s.core, (char *)"rewritten"), c.pixel);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"appended"), black) << "no such X colour";
    // two entries of one name: the lower one answers
    strcpy(slot(at + 1), "rewritten");
    root->color[at + 1] = d;
    root->ncolor = at + 2;
    EXPECT_EQ(TKgetcolor(s.core, (char *)"rewritten"), c.pixel);
    strcpy(slot(at), "gone");
    EXPECT_EQ(TKgetcolor(s.core, (char *)"rewritten"), d.pixel);
    root->ncolor = at;
    EXPECT_EQ(TKgetcolor(s.core, (char *)"rewritten"), black) << "beyond ncolor: not in use";
    EXPECT_EQ(TKgetcolor(s.core, (char *)"#030020010"), second);
}

// Renaming a private cell to a string that a later entry already holds:
// the renamed, lower entry is the one found from then on.
TEST(Colour, RecolouredNameFindsTheLowerEntry)
{
    gfx::Screen s(kt::display8());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    ASSERT_EQ(root->vis->c_class, PseudoColor);
    unsigned long red = TKgetcolor(s.core, (char *)"!#255000000");
    unsigned long blue = TKgetcolor(s.core, (char *)"!#000000255");
    ASSERT_NE(red, blue);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"!#000000255"), blue);
    EXPECT_EQ(TKrecolor(s.core, (char *)"!#255000000", (char *)"!#000000255"), red);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"!#000000255"), red);
    EXPECT_NE(TKgetcolor(s.core, (char *)"!#255000000"), red) << "the old name is gone";
}

// A private colour named by a long string takes its read-write cell once:
// a thousand look-ups leave the colormap's other cells to the program's
// other colours.  Recolouring keeps finding the cell under long names.
TEST(Colour, LongPrivateStringsKeepTheirCell)
{
    gfx::Screen s(kt::display8());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    ASSERT_EQ(root->vis->c_class, PseudoColor);
    char blue[] = "!#000000000000000000000000000000255";
    ASSERT_GE(strlen(blue), 32u);
    unsigned long cell = TKgetcolor(s.core, blue);
    EXPECT_EQ(query(root, cell).blue >> 8, 0xff);
    int other = 0;
    for (int i = 0; i < 1000; i++)
        other += TKgetcolor(s.core, blue) != cell;
    EXPECT_EQ(other, 0) << "look-ups that took another cell";

    // the colormap still has room for new private and shared colours
    unsigned long red = TKgetcolor(s.core, (char *)"!#200000000");
    EXPECT_NE(red, cell);
    EXPECT_EQ(query(root, red).red >> 8, 200);
    unsigned long grey = TKgetcolor(s.core, (char *)"#077077077");
    EXPECT_EQ(query(root, grey).green >> 8, 77);

    // from a long name to another long name and to a short one, in place
    char green[] = "!#00000000000" "00000000255" "00000000000";
    EXPECT_EQ(TKrecolor(s.core, blue, green), cell);
    EXPECT_EQ(query(root, cell).green >> 8, 0xff);
    EXPECT_EQ(TKgetcolor(s.core, green), cell);
    unsigned long n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, green), cell);
    EXPECT_EQ(gfx::requests(root), n0);
    EXPECT_EQ(TKrecolor(s.core, green, (char *)"!#255255000"), cell);
    EXPECT_TRUE(cached(root, "!#255255000"));
    EXPECT_NE(TKgetcolor(s.core, blue), cell) << "the old name no longer finds the cell";
}

TEST(Colour, PrivateCellRecolouredInPlace)
{
    gfx::Screen s(kt::display8());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    ASSERT_EQ(root->vis->c_class, PseudoColor);
    EXPECT_EQ(TKcolorchk(s.core), 1);

    unsigned long red = TKgetcolor(s.core, (char *)"!#255000000");
    unsigned long shared = TKgetcolor(s.core, (char *)"#255000000");
    EXPECT_NE(red, shared) << "a private cell is never shared";
    EXPECT_EQ(query(root, red).red >> 8, 0xff);

    // draw with the private pixel, then recolour the cell
    TKfunctionset(s.core, GXcopy);
    TKpatternset(s.core, 0);
    TKcolorset(s.core, (char *)"!#255000000", NULL);
    XFillRectangle(s.dis(), s.win(), root->gc, 5, 5, 20, 20);
    XSync(s.dis(), False);
    EXPECT_EQ(kt::pixel(s.dis(), s.win(), 10, 10), red);

    unsigned long r = TKrecolor(s.core, (char *)"!#255000000", (char *)"!#000000255");
    EXPECT_EQ(r, red);
    EXPECT_EQ(kt::pixel(s.dis(), s.win(), 10, 10), red) << "the drawing keeps its pixel";
    XColor now = query(root, red);
    EXPECT_EQ(now.red, 0);
    EXPECT_EQ(now.blue >> 8, 0xff);
    EXPECT_TRUE(cached(root, "!#000000255"));
    EXPECT_FALSE(cached(root, "!#255000000"));
    unsigned long n0 = gfx::requests(root);
    EXPECT_EQ(TKgetcolor(s.core, (char *)"!#000000255"), red);
    EXPECT_EQ(gfx::requests(root), n0);

    // a new string that does not parse leaves the cell alone
    EXPECT_EQ(TKrecolor(s.core, (char *)"!#000000255", (char *)"!nosuchcolourname"), red);
    EXPECT_EQ(query(root, red).blue >> 8, 0xff);

    // without "!" in new: refused
    EXPECT_EQ(TKrecolor(s.core, (char *)"!#000000255", (char *)"#000255000"), (unsigned long)-1);

    // an old string without "!" gets a new private cell; the old colour stays
    unsigned long white = TKgetcolor(s.core, (char *)"#255255255");
    unsigned long g = TKrecolor(s.core, (char *)"#255255255", (char *)"!#000255000");
    EXPECT_NE(g, white);
    EXPECT_EQ(query(root, g).green >> 8, 0xff);
    XColor w = query(root, white);
    EXPECT_EQ(w.red >> 8, 0xff);
    EXPECT_EQ(w.blue >> 8, 0xff);
}

TEST(Colour, CustomCell)
{
    gfx::Screen s8(kt::display8());
    ASSERT_TRUE(s8.core);
    unsigned long c = TKchgcolor(s8.core, (char *)"#000255000");
    ASSERT_NE(c, (unsigned long)-1);
    EXPECT_EQ(TKgetcolor(s8.core, (char *)"custom"), c);
    EXPECT_EQ(query(s8.root, c).green >> 8, 0xff);
    EXPECT_EQ(TKchgcolor(s8.core, (char *)"#255000000"), c) << "the cell is changed in place";
    EXPECT_EQ(query(s8.root, c).red >> 8, 0xff);
    EXPECT_EQ(TKchgcolor(s8.core, (char *)"nosuchcolourname"), (unsigned long)-1);
    EXPECT_EQ(query(s8.root, c).red >> 8, 0xff) << "a failed change keeps the colour";
    s8.core->bg = (char *)"#000000255";
    EXPECT_EQ(TKchgcolor(s8.core, (char *)"back"), c);
    EXPECT_EQ(query(s8.root, c).blue >> 8, 0xff);

    // on TrueColor the colour is allocated read-only
    gfx::Screen s24(kt::display24());
    ASSERT_TRUE(s24.core);
    unsigned long t = TKchgcolor(s24.core, (char *)"#000255000");
    EXPECT_EQ(query(s24.root, t).green >> 8, 0xff);
    EXPECT_EQ(TKgetcolor(s24.core, (char *)"custom"), t);
}

}  // namespace
