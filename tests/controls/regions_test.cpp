// Pointer and motion regions under real pointer input (button masks,
// enter, motion and leave), and the dispatch of presses and releases over
// overlapping hit areas and across panels.
#include "ctl.h"


using ctl::Call;
using ctl::str;

namespace {

std::vector<Call> calls;
std::vector<std::pair<int, int>> where;     // positions the callbacks saw
int enter_result = 0;

int poit_cb(Ktcore *, int x, int y, int type, Ktpoit *p)
{
    calls.push_back({(const char *)p->pid, type, 0});
    where.push_back({x, y});
    return type == EnterNotify ? enter_result : 0;
}

int move_cb(Ktcore *, int x, int y, Ktmove *m)
{
    calls.push_back({m->mask == 0 ? "move0" : "move", MotionNotify, m->mask});
    where.push_back({x, y});
    return 0;
}

Ktpoit region(int butn, int x, int y, int w, int h, const char *name)
{
    return ctl::region(butn, x, y, w, h, name, poit_cb);
}

Ktmove motion(int mask, int x, int y, int w, int h)
{
    Ktmove m;
    memset(&m, 0, sizeof m);
    m.hed.type = KOMOVE;
    m.hed.flag = 1;
    m.mask = mask;
    m.x = x;
    m.y = y;
    m.w = w;
    m.h = h;
    m.sub = move_cb;
    return m;
}

class RegionTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void SetUp() override
    {
        calls.clear();
        where.clear();
        enter_result = 0;
        ASSERT_NE(scr.root, nullptr);
        desc = ctl::panel(KWORK, 100, 100, 300, 200);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
        scr.move(core, 290, 190);
    }
    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

const int TRACK = (int)0x80000000;

// Which presses a region reports, by its button mask; the others go on to
// the region below it.
TEST_F(RegionTest, ButtonMasks)
{
    Ktpoit &below = keep(region(0x1F00, 0, 0, 300, 200, "below"));
    Ktpoit &r = keep(region(0, 50, 50, 100, 60, "r"));
    TKentry(core, 0, &below);
    TKentry(core, 0, &r);
    struct Case {
        int butn;
        int button;
        const char *taker;
    } cases[] = {
        {0x700, 1, "r"}, {0x700, 2, "r"}, {0x700, 3, "r"}, {0x700, 4, "below"},
        {0x700, 5, "below"}, {TRACK, 1, "below"}, {TRACK, 3, "below"},
        {TRACK | 256, 1, "r"}, {TRACK | 256, 3, "below"}, {0x1800, 4, "r"},
    };
    for (auto &c : cases) {
        calls.clear();
        r.butn = c.butn;
        scr.click(core, 60, 60, c.button);
        std::vector<Call> presses;      // enter and motion of tracking masks aside
        for (auto &k : calls)
            if (k.type == ButtonPress || k.type == ButtonRelease)
                presses.push_back(k);
        EXPECT_EQ(presses, (std::vector<Call>{{c.taker, 4, 0}, {c.taker, 5, 0}}))
            << std::hex << c.butn << " button " << c.button;
        EXPECT_EQ(core->point, nullptr);
    }
    // the callback gets the position in the panel window
    where.clear();
    r.butn = 0x100;
    scr.click(core, 61, 72);
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{61, 72}, {61, 72}}));
}

// Enter, motion and leave of tracking regions and their held-button
// conditions; overlapping regions hand over with leave, enter, motion.
TEST_F(RegionTest, TrackingOrderAndConditions)
{
    Ktpoit &a = keep(region(TRACK, 20, 20, 200, 120, "a"));
    Ktpoit &b = keep(region(TRACK, 100, 50, 60, 40, "b"));
    Ktpoit &none = keep(region(0, 230, 20, 50, 50, "none"));   // does not track
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    TKentry(core, 0, &none);

    scr.move(core, 30, 30);
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 7, 0}, {"a", 6, 0}}));
    calls.clear();
    scr.move(core, 40, 35);
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 6, 0}}));
    EXPECT_EQ(where.back(), (std::pair<int, int>{40, 35}));
    calls.clear();
    scr.move(core, 120, 60);      // into b, entered later, over a
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 8, 0}, {"b", 7, 0}, {"b", 6, 0}}));
    EXPECT_EQ(core->move, (QID)b.event);
    calls.clear();
    scr.move(core, 40, 35);       // back into a alone
    EXPECT_EQ(calls, (std::vector<Call>{{"b", 8, 0}, {"a", 7, 0}, {"a", 6, 0}}));
    calls.clear();
    scr.move(core, 250, 40);      // over a region that does not track
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 8, 0}}));
    EXPECT_EQ(core->move, nullptr);

    // an enter callback that does not give 0 gets no motion report
    calls.clear();
    enter_result = 3;
    EXPECT_EQ(scr.move(core, 120, 60), 3);
    EXPECT_EQ(calls, (std::vector<Call>{{"b", 7, 0}}));
    enter_result = 0;

    // leaving the panel window leaves the tracked region
    calls.clear();
    scr.move(core, 400, 300);
    EXPECT_EQ(calls, (std::vector<Call>{{"b", 8, 0}}));
    EXPECT_EQ(core->move, nullptr);

    // no condition: a leave with a button held is not reported either
    calls.clear();
    scr.move(core, 30, 30);
    scr.press(core, 30, 30, 3);
    scr.move(core, 250, 40);
    EXPECT_EQ(core->move, nullptr);
    scr.release(core, 250, 40, 3);
    // (the press moves to where the pointer is: one more motion report)
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 7, 0}, {"a", 6, 0}, {"a", 6, 0}}));
    scr.move(core, 400, 300);

    // no condition: silent while any button is held
    calls.clear();
    scr.press(core, 290, 190, 3);
    scr.move(core, 30, 30);
    scr.move(core, 120, 60);
    scr.release(core, 290, 190, 3);
    EXPECT_TRUE(calls.empty()) << testing::PrintToString(calls);

    // condition button 1: reported only while button 1 is held
    a.butn = TRACK | 256;
    calls.clear();
    scr.move(core, 30, 30);
    EXPECT_TRUE(calls.empty());
    scr.press(core, 290, 190, 1);
    scr.move(core, 32, 30);
    scr.move(core, 34, 30);
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 7, 0}, {"a", 6, 0}, {"a", 6, 0}}));
    calls.clear();
    scr.release(core, 290, 190, 1);     // moving out with the button still held
    scr.move(core, 36, 30);
    EXPECT_EQ(calls, (std::vector<Call>{{"a", 8, 0}}));
    TKdelete(core, 2, NULL);
}

// Motion regions: mask 0 reports only while no button is held, mask 256
// only while button 1 is held.
TEST_F(RegionTest, MotionRegionMasks)
{
    Ktmove &free_ = keep(motion(0, 0, 0, 150, 200));
    Ktmove &held = keep(motion(Button1Mask, 150, 0, 150, 200));
    TKentry(core, 0, &free_);
    TKentry(core, 0, &held);
    scr.move(core, 20, 20);
    scr.move(core, 200, 20);
    EXPECT_EQ(calls, (std::vector<Call>{{"move0", 6, 0}}));
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{20, 20}}));
    calls.clear();
    where.clear();
    for (int b : {1, 3}) {
        scr.press(core, 290, 190, b);
        scr.move(core, 20, 30);
        scr.move(core, 200, 30);
        scr.release(core, 290, 190, b);     // moves back first, button held
    }
    EXPECT_EQ(calls, (std::vector<Call>{{"move", 6, 256}, {"move", 6, 256}}));
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{200, 30}, {290, 190}}));
    TKdelete(core, 2, NULL);
}

// A drag that is all queued before the panel handles any of it (a busy
// program): the motion before the press, the press and the motion after
// it are handled in that order.  Motion is compressed only as far as the
// next event of another kind, so the held-button motion is not handled
// before the press that starts the drag.
TEST_F(RegionTest, MotionIsNotCompressedPastAPress)
{
    Ktpoit &r = keep(region(0x100, 0, 0, 300, 200, "r"));
    Ktmove &free_ = keep(motion(0, 0, 0, 300, 200));
    Ktmove &held = keep(motion(Button1Mask, 0, 0, 300, 200));
    TKentry(core, 0, &r);
    TKentry(core, 0, &free_);
    TKentry(core, 0, &held);
    Display *d = scr.root->dis;
    int rx, ry;
    scr.to_root(core, 0, 0, &rx, &ry);
    kt::move_to(d, rx + 20, ry + 20);
    kt::move_to(d, rx + 30, ry + 30);
    kt::button(d, 1, true);
    kt::move_to(d, rx + 60, ry + 40);
    kt::move_to(d, rx + 90, ry + 50);
    kt::pump(scr.root);
    EXPECT_EQ(calls, (std::vector<Call>{{"move0", 6, 0}, {"r", 4, 0}, {"move", 6, 256}}));
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{30, 30}, {30, 30}, {90, 50}}))
        << "each run of motion compressed to its last position";
    scr.release(core, 90, 50);
    TKdelete(core, 2, NULL);
}

// Removing the region that holds the outstanding press: the release
// reaches nothing.
TEST_F(RegionTest, RemovedRegionGetsNoRelease)
{
    Ktpoit &r = keep(region(0x100, 50, 50, 100, 60, "r"));
    TKentry(core, 0, &r);
    scr.press(core, 60, 60);
    ASSERT_EQ(core->point, (QID)r.event);
    TKdelete(core, 0, &r);
    EXPECT_EQ(core->point, nullptr);
    scr.release(core, 60, 60);
    EXPECT_EQ(calls, (std::vector<Call>{{"r", 4, 0}}));
}

// ------------------------------------------------------------ dispatch

// Of two overlapping areas the one entered last is offered the press
// first; when it declines, the press reaches the one below, which then
// holds it and gets the release.
TEST_F(RegionTest, DeclinedPressReachesTheNextArea)
{
    Ktpoit &first = keep(region(0x100, 40, 40, 100, 60, "first"));
    Ktpoit &second = keep(region(0x200, 50, 50, 60, 30, "second"));
    TKentry(core, 0, &first);
    TKentry(core, 0, &second);
    ASSERT_EQ(core->evpt.top, (QID)second.event);
    scr.press(core, 60, 60, 1);
    EXPECT_EQ(core->point, (QID)first.event);
    EXPECT_EQ(core->mask, 1u);
    scr.release(core, 60, 60, 1);
    scr.click(core, 60, 60, 2);
    EXPECT_EQ(calls, (std::vector<Call>{{"first", 4, 0}, {"first", 5, 0}, {"second", 4, 0},
                                        {"second", 5, 0}}));
}

// A second button pressed while one is held is ignored, and so is its
// release; the held button's release is delivered.
TEST_F(RegionTest, SecondButtonWhileOneIsHeld)
{
    Ktpoit &r = keep(region(0x1F00, 40, 40, 100, 60, "r"));
    TKentry(core, 0, &r);
    scr.press(core, 60, 60, 1);
    scr.press(core, 60, 60, 3);
    EXPECT_EQ(core->mask, 1u);
    scr.release(core, 60, 60, 3);
    EXPECT_EQ(core->point, (QID)r.event) << "the first press is still outstanding";
    scr.release(core, 60, 60, 1);
    EXPECT_EQ(calls, (std::vector<Call>{{"r", 4, 0}, {"r", 5, 0}}));
    EXPECT_EQ(core->point, nullptr);
}

// A release over another panel of the display reaches the area that took
// the press: under the pointer grab of the press, and when the release
// event names the other panel's window.
TEST_F(RegionTest, ReleaseOverAnotherPanel)
{
    Ktpanel d2 = ctl::panel(KWORK, 450, 100, 200, 200);
    Ktcore *other = scr.open(&d2);
    ASSERT_NE(other, nullptr);
    Ktpoit &r = keep(region(0x100, 40, 40, 100, 60, "r"));
    TKentry(core, 0, &r);

    scr.press(core, 60, 60);
    scr.release(other, 50, 50);
    EXPECT_EQ(calls, (std::vector<Call>{{"r", 4, 0}, {"r", 5, 0}}));

    calls.clear();
    scr.press(core, 60, 60);
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xbutton.type = ButtonRelease;
    e.xbutton.display = scr.root->dis;
    e.xbutton.window = other->kit;
    e.xbutton.button = 1;
    e.xbutton.x = 50;
    e.xbutton.y = 50;
    EXPECT_EQ(TKevdispatch(scr.root, &e), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"r", 4, 0}, {"r", 5, 0}}));
    EXPECT_EQ(where.back(), (std::pair<int, int>{50, 50}));
    EXPECT_EQ(core->point, nullptr);
    scr.release(core, 60, 60);     // the real release finds nothing pressed
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
