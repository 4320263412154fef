// Scaling and object geometry: the design screen, panels that change
// size, units of text-like objects, tables and lists, groups.
#include <gtest/gtest.h>

#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <cstring>
#include <string>

namespace {

using kt::pump;

// Each test fills a zeroed object record, passes it to TKgeometry or TKorggeometry with pointers
// for the results, and compares those with numbers worked out by hand under TKscale's rounding.
// The fixtures supply two kinds of ratio: DesignScreen sets a 1280x1024 design against a 1024x768
// screen, SizeFollowing a reference size of 400x200 against a panel opened at 600x300. Both must
// open a root, then a panel, and pump events until the panel's stat is 1 before measuring; TKexit
// ends the root in TearDown.
char kWhite[] = "#255255255";
char kBlack[] = "#000000000";

Ktpanel work(int type, int x, int y, int w, int h)
{
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = type;
    p.wx = x;
    p.wy = y;
    p.ww = w;
    p.wh = h;
    p.bg = kWhite;
    p.bd = kBlack;
    return p;
}

// T needs a leading-style header member named hed and must be plain enough for memset. Zeroing
// leaves hed.id NULL, so the object starts as not entered, and fields a test doesn't set count as
// 0.
template <class T> T record(int type, long flag = 1)
{
    T r;
    memset(&r, 0, sizeof r);
    r.hed.type = type;
    r.hed.flag = flag;
    return r;
}

TEST(Scale, RoundsHalfAwayFromZero)
{
    // The result is x * k2 / k1, so k1 is the reference and k2 the actual size: 5 * 3 / 2 = 7.5
    // gives 8, and 1 * 1 / 4 = 0.25 gives 0.
    struct {
        int x, k1, k2, want;
    } cases[] = {
        {5, 2, 3, 8}, {-5, 2, 3, -8}, {0, 0, 9, 0}, {7, 4, 4, 7}, {100, 1280, 1024, 80},
        {1, 3, 2, 1}, {-1, 3, 2, -1}, {640, 1280, 1024, 512}, {3, 2, 1, 2}, {-3, 2, 1, -2},
        {1, 4, 1, 0}, {2, 4, 1, 1},
    };
    for (auto &c : cases)
        EXPECT_EQ(TKscale(c.x, c.k1, c.k2), c.want) << c.x << " * " << c.k2 << " / " << c.k1;
    // no reference to scale from: no fault, the value stays
    EXPECT_EQ(TKscale(7, 0, 5), 7);
    EXPECT_EQ(TKscale(-7, 0, 5), -7);
    // Only a reference of 0 leaves the value alone; a negative one still divides and turns the
    // sign.
    EXPECT_EQ(TKscale(1 << 30, -1, 1), -(1 << 30));
}

// A 1024x768 screen designed for 1280x1024.
class DesignScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must stand before TKRinit; the ORW and ORH checks below confirm that the root took
        // the design size from it.
        kt::EnvVar orig("KTORIGINAL_ROOT", "1280x1024");
        std::string name = kt::display1024();
        root = TKRinit(const_cast<char *>(name.c_str()));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->rw, 1024);
        ASSERT_EQ(root->rh, 768);
        ASSERT_EQ(root->id->ORW, 1280);
        ASSERT_EQ(root->id->ORH, 1024);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when root may still be NULL.
        if (root)
            TKexit(root);
    }
    // The result may be NULL, and callers must check it themselves: ASSERT macros can't be used in
    // a function that returns a value.
    Ktcore *open(Ktpanel *p)
    {
        Ktcore *c = TKopen(root, 0, p);
        if (c) {
            EXPECT_TRUE(kt::wait_for([&] {
                pump(root);
                return c->stat == 1;
            }));
        }
        return c;
    }
    Ktroot *root = nullptr;
};

TEST_F(DesignScreen, ConvertsBetweenScreens)
{
    Ktpanel p = work(KWORK, 640, 512, 320, 256);
    Ktcore *core = open(&p);
    ASSERT_NE(core, nullptr);
    int x = 0, y = 0;
    // The axes have different factors: x takes 1024 / 1280 = 0.8 and y takes 768 / 1024 = 0.75.
    TKorgtoreal(core, 640, 512, &x, &y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    TKrealtoorg(core, 512, 384, &x, &y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 512);
    TKrealtoorg(core, 1, 1, &x, &y);     // 1.25, 1.33
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    TKorgtoreal(core, -3, -3, &x, &y);   // -2.4, -2.25
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -2);
}

// The design geometry is scaled to the real screen except for objects
// flagged 0x100, on fixed panels and on pop-ups.
TEST_F(DesignScreen, ObjectsFollowTheRealScreen)
{
    // ow and oh are the panel's size under the same rule as the object: 320x256 becomes 256x192
    // when scaled and otherwise stays. In the scaled row, x is 100 * 0.8 = 80 and y is 100 * 0.75
    // = 75.
    struct {
        const char *name;
        int ptype;
        long flag;
        int x, y, w, h, ow, oh;
    } cases[] = {
        {"scaled", KWORK, 1, 80, 75, 160, 75, 256, 192},
        {"not scaled (0x100)", KWORK, 0x101, 100, 100, 200, 100, 320, 256},
        {"fixed panel", 1000 + KWORK, 1, 100, 100, 200, 100, 320, 256},
        {"pop-up", -1, 1, 100, 100, 200, 100, 320, 256},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        Ktpanel p = work(c.ptype, 640, 512, 320, 256);
        Ktcore *core = open(&p);
        ASSERT_NE(core, nullptr);
        Ktrect r = record<Ktrect>(KORECT, c.flag);
        r.x = 100;
        r.y = 100;
        r.w = 200;
        r.h = 100;
        int x = 0, y = 0, w = 0, h = 0, ow = 0, oh = 0;
        TKorggeometry(core, &r.hed, &x, &y, &w, &h, &ow, &oh);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(ow, c.ow);
        EXPECT_EQ(oh, c.oh);
        // without size flags the current geometry is the design geometry
        int gx = 0, gy = 0, gw = 0, gh = 0;
        TKgeometry(core, &r.hed, &gx, &gy, &gw, &gh);
        EXPECT_EQ(gx, c.x);
        EXPECT_EQ(gh, c.h);
        TKclose(core);
    }
}

// Caller values and units on the design screen.
TEST_F(DesignScreen, UnitsAndCallerValues)
{
    Ktpanel p = work(KWORK, 0, 0, 640, 512);
    Ktcore *core = open(&p);
    ASSERT_NE(core, nullptr);

    Ktline line = record<Ktline>(KOLINE);
    // For a line these variables are inputs as well as results: the caller's 50 and 60 come back
    // as 40 and 45.
    int x = 100, y = 100, w = 50, h = 60;
    TKorggeometry(core, &line.hed, &x, &y, &w, &h, NULL, NULL);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 75);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 45);

    // A table is measured in whole cells: the total is scaled in pixels, then divided by the
    // unscaled cell size, dropping any remainder, so 150 / 20 = 7.5 gives 7 lines.
    Kttable t = record<Kttable>(KOTABLE);
    t.x = 10;
    t.y = 10;
    t.vw = 5;
    t.mw = 30;        // 150 -> 120 -> 4 columns
    t.vh = 10;
    t.mh = 20;        // 200 -> 150 -> 7 lines
    TKorggeometry(core, &t.hed, &x, &y, &w, &h, NULL, NULL);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 7);

    // The frame, wh on both sides, is added before scaling and taken off at full size afterwards,
    // so it doesn't shrink with the contents.
    Ktlist l = record<Ktlist>(KOLIST);
    l.w = 100;
    l.wh = 2;
    l.h = 16;
    l.hl = 5;         // width 104 -> 83 - 4 = 79; height 84 -> 63 - 4 = 59 / 16 = 3
    TKorggeometry(core, &l.hed, &x, &y, &w, &h, NULL, NULL);
    EXPECT_EQ(w, 79);
    EXPECT_EQ(h, 3);

    // the status line has no geometry: results untouched
    Ktjstat js = record<Ktjstat>(-1);
    x = y = w = h = 12345;
    TKgeometry(core, &js.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 12345);
    EXPECT_EQ(w, 12345);
}

class SizeFollowing : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::display24();
        root = TKinit();
        ASSERT_NE(root, nullptr);
        p = work(KWORK, 10, 10, 600, 300);
        core = TKopen(root, 0, &p);
        ASSERT_NE(core, nullptr);
        ASSERT_TRUE(kt::wait_for([&] {
            pump(root);
            return core->stat == 1;
        }));
        // The expected values below rest on a ratio of exactly 1.5, so a panel opened at another
        // size must stop the test here.
        ASSERT_EQ(core->ww, 600);
        ASSERT_EQ(core->wh, 300);
        TKgeomchg(core, 400, 200);
        int w = 0, h = 0;
        TKgeomget(core, &w, &h);
        ASSERT_EQ(w, 400);
        ASSERT_EQ(h, 200);
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
    }
    Ktroot *root = nullptr;
    Ktcore *core = nullptr;
    Ktpanel p;
};

TEST_F(SizeFollowing, FlaggedFieldsFollowThePanel)
{
    // 0x10 lets x follow the panel, 0x20 y, 0x40 the width and 0x80 the height, each by 600 / 400
    // or 300 / 200.
    Ktrect r = record<Ktrect>(KORECT, 1 | 0x10 | 0x20 | 0x40 | 0x80);
    r.x = 100;
    r.y = 50;
    r.w = 41;
    r.h = 21;
    int x, y, w, h;
    TKgeometry(core, &r.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 75);
    EXPECT_EQ(w, 62);     // 61.5
    EXPECT_EQ(h, 32);     // 31.5
    r.hed.flag = 1 | 0x40;
    TKgeometry(core, &r.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(w, 62);
    EXPECT_EQ(h, 21);

    // text: width in columns of the font pair's cell width
    int cw = core->fnt[0].w;
    ASSERT_GT(cw, 0);
    Kttext t = record<Kttext>(KOTEXT, 1 | 0x40 | 0x80);
    t.c = 10;
    t.l = 2;
    t.font = 1;       // pair 0/1: the even slot measures
    TKgeometry(core, &t.hed, &x, &y, &w, &h);
    // Columns become pixels, are scaled and are divided back: with a cell width of 7, 70 gives
    // 105, which is 15 columns.
    EXPECT_EQ(w, TKscale(10 * cw, 400, 600) / cw);
    if (cw == 7) {
        EXPECT_EQ(w, 15);
    }
    // A text line takes one pixel more than the font height, and the same pitch must be used in
    // both directions.
    int lh = core->fnt[0].h + 1;
    EXPECT_EQ(h, TKscale(2 * lh, 200, 300) / lh);

    // list of 5 lines of 16 pixels in a frame of 2: (126 - 4) / 16 lines
    Ktlist l = record<Ktlist>(KOLIST, 1 | 0x80);
    l.w = 100;
    l.wh = 2;
    l.h = 16;
    l.hl = 5;
    TKgeometry(core, &l.hed, &x, &y, &w, &h);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(w, 100);

    // caller values: x and width follow 0x10, y and height 0x20
    Ktline line = record<Ktline>(KOLINE, 1 | 0x10);
    // The values are set again because the calls above overwrote them, and here they are the
    // input.
    x = 100, y = 100, w = 40, h = 40;
    TKgeometry(core, &line.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(h, 40);

    // a general line with all four results has the general rule
    Ktgline gl = record<Ktgline>(53, 1 | 0x20);
    gl.x = 1;
    gl.y = 2;
    gl.w = 3;
    gl.h = 4;
    // The results must come from the record, not from these values. Unlike the line above, 0x20
    // moves only y, from 2 to 3, and the height stays 4.
    x = y = w = h = -1;
    TKgeometry(core, &gl.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 4);
}

// An input in a group, without 0x10, sits at its x plus the group's x.
TEST_F(SizeFollowing, GroupOffsetAndNoFault)
{
    Ktinput in = record<Ktinput>(KOINPUT);
    in.x = 7;
    in.y = 3;
    in.len = 9;
    Ktobj *m[] = {&in.hed, NULL};
    Ktcomb g = record<Ktcomb>(KOCOMB);
    g.x = 100;
    g.y = 50;
    g.obj = m;
    // Entering the group is what ties the input to it, so this must come before the measurement;
    // the member list ends with NULL.
    TKentry(core, 0, &g);
    int x = 0, y = 0, w = 0, h = -5;
    TKgeometry(core, &in.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 107);
    EXPECT_EQ(y, 53);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, -5) << "an input has no height";
    // The group and its input are locals, so they must leave the panel before the test returns and
    // TearDown calls TKexit.
    TKdelete(core, 0, &g);

    // references of 0 and empty font slots do not fault
    TKgeomchg(core, 0, 0);
    // All four size flags are set so that each field meets the zero reference. From here on the
    // test passes if the calls return; no results are compared.
    Ktrect r = record<Ktrect>(KORECT, 1 | 0xF0);
    r.x = 5;
    r.w = 5;
    TKgeometry(core, &r.hed, &x, &y, &w, &h);
    Kttext t = record<Kttext>(KOTEXT, 1 | 0xF0);
    t.font = 250;
    t.c = 3;
    t.l = 3;
    TKgeometry(core, &t.hed, &x, &y, &w, &h);
    // The line height h stays 0, so the step from pixels back to lines has a zero divisor.
    Ktlist l = record<Ktlist>(KOLIST, 1 | 0xF0);
    TKgeometry(core, &l.hed, &x, &y, &w, &h);
    // mw and mh stay 0, which gives the same zero divisor for columns and lines.
    Kttable tb = record<Kttable>(KOTABLE, 1 | 0xF0);
    tb.vw = 3;
    tb.vh = 3;
    TKgeometry(core, &tb.hed, &x, &y, &w, &h);
}

}  // namespace
