// The new scroll bar under real pointer input: where a press lands in a
// scaled panel compared with the thumb drawn there, paging, jumping and
// dragging by the classic and the Motif rules, arrow buttons, callback
// timing, the line step and single repeat steps.
#include "ctl.h"

#include <memory>

using ctl::str;

namespace {

std::vector<int> positions;     // what the bar's callback was given

int scrolled(Ktcore *, int bp, Ktnsbar *sb)
{
    EXPECT_EQ(bp, sb->bp);
    positions.push_back(bp);
    return 0;
}

const char kTrough[] = "#168168168";
const char kThumb[] = "#192192192";

Ktnsbar bar(int type, int mode, int x, int y, int w, int h, int ll, int bl, int bp)
{
    Ktnsbar b;
    memset(&b, 0, sizeof b);
    b.hed.type = type;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.ll = ll;
    b.bl = bl;
    b.bp = bp;
    b.pc = str(kTrough);
    b.bc = str(kThumb);
    b.hc1 = str("#255255255");
    b.hc2 = str("#084084084");
    b.sub = scrolled;
    return b;
}

// Restores the Motif switch.
struct Motif {
    explicit Motif(int on) : old(KTmotif) { KTmotif = on; }
    ~Motif() { KTmotif = old; }
    int old;
};

class BarTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void open(int x, int y, int w, int h)
    {
        positions.clear();
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, x, y, w, h);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
    }
    // The rows (or columns) along a bar's trough that are not trough
    // colour: the thumb's extent, as [first, last + 1) from the trough's
    // start; {-1, -1} when there is none.
    std::pair<int, int> thumb(const Ktnsbar &b)
    {
        Ktevnsb *ev = b.event;
        bool horiz = b.mode & 1;
        unsigned long trough = scr->colour(core, kTrough);
        int first = -1, last = -1;
        for (int q = 0; q < ev->pl; q++) {
            int x = horiz ? ev->x + ev->p0 + q : ev->x + ev->w / 2;
            int y = horiz ? ev->y + ev->h / 2 : ev->y + ev->p0 + q;
            if (scr->pixel(core, x, y) != trough) {
                if (first < 0)
                    first = q;
                last = q;
            }
        }
        return {first, first < 0 ? -1 : last + 1};
    }
    // Panel point at offset q along the trough, across its middle.
    void at(const Ktnsbar &b, int q, int *x, int *y)
    {
        Ktevnsb *ev = b.event;
        if (b.mode & 1) {
            *x = ev->x + ev->p0 + q;
            *y = ev->y + ev->h / 2;
        } else {
            *x = ev->x + ev->w / 2;
            *y = ev->y + ev->p0 + q;
        }
    }
    int press(const Ktnsbar &b, int q, int button)
    {
        int x, y;
        at(b, q, &x, &y);
        return scr->press(core, x, y, button);
    }
    int release(const Ktnsbar &b, int q, int button)
    {
        int x, y;
        at(b, q, &x, &y);
        return scr->release(core, x, y, button);
    }
    int move(const Ktnsbar &b, int q)
    {
        int x, y;
        at(b, q, &x, &y);
        return scr->move(core, x, y);
    }
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// The bar's frame is sunken: its top and left bevels in the dark colour
// hc2, its bottom and right ones in the light colour hc1, over the bevel
// width; the trough inside it in pc.
TEST_F(BarTest, FrameIsSunken)
{
    kt::display24();
    open(100, 100, 300, 300);
    const char light[] = "#255000000", dark[] = "#000000255";
    unsigned long L = scr->colour(core, light), D = scr->colour(core, dark),
                  P = scr->colour(core, kTrough);
    for (int horiz : {0, 1}) {
        SCOPED_TRACE(horiz ? "horizontal" : "vertical");
        int x = 20, y = 20, w = horiz ? 200 : 16, h = horiz ? 16 : 200;
        Ktnsbar &b = keep(bar(-3, (2 << 16) | horiz, x, y, w, h, 100, 10, 90));
        b.hc1 = str(light);
        b.hc2 = str(dark);
        TKentry(core, 0, &b);
        XSync(scr->root->dis, False);
        // a stretch of each side away from the thumb (at the far end)
        int mx = x + (horiz ? 30 : w / 2), my = y + (horiz ? h / 2 : 30);
        for (int k = 0; k < 2; k++) {
            SCOPED_TRACE("bevel row " + std::to_string(k));
            EXPECT_EQ(scr->pixel(core, mx, y + k), D) << "top";
            EXPECT_EQ(scr->pixel(core, x + k, my), D) << "left";
            EXPECT_EQ(scr->pixel(core, mx, y + h - 1 - k), L) << "bottom";
            EXPECT_EQ(scr->pixel(core, x + w - 1 - k, my), L) << "right";
        }
        EXPECT_EQ(scr->pixel(core, mx, my), P) << "the trough";
        TKdelete(core, 0, &b);
    }
}

// A design screen of half the real size doubles everything: a press with
// button 2 jumps to where it was made, and the thumb is then drawn under
// the pointer; dragging follows the pointer.
TEST_F(BarTest, ScaledPanelPressLandsOnTheThumb)
{
    kt::display24();
    kt::EnvVar design("KTORIGINAL_ROOT", "640x512");
    open(50, 50, 200, 250);
    ASSERT_EQ(core->ww, 400);
    Ktnsbar &b = keep(bar(-12, 0, 20, 20, 16, 200, 100, 10, 0));
    TKentry(core, 0, &b);
    XSync(scr->root->dis, False);
    // 40, 40, 32 x 400 on the screen; bevel 1: a trough of 398 from y 41
    ASSERT_EQ(b.event->x, 41);
    ASSERT_EQ(b.event->y, 41);
    ASSERT_EQ(b.event->pl, 398);
    ASSERT_EQ(b.event->type, -12);
    EXPECT_EQ(thumb(b), (std::pair<int, int>{0, 40}));
    struct Case {
        int q, bp, s;
    } cases[] = {{100, 25, 100}, {199, 50, 199}, {300, 75, 299}, {397, 90, 358}, {0, 0, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.q);
        positions.clear();
        press(b, c.q, 2);
        EXPECT_EQ(b.bp, c.bp);
        auto t = thumb(b);
        EXPECT_EQ(t.first, c.s);
        EXPECT_EQ(t.second, c.s + 40);
        EXPECT_TRUE(c.q >= t.first && c.q < t.second);
        release(b, c.q, 2);
        EXPECT_EQ(thumb(b), t);
        EXPECT_EQ(positions, std::vector<int>{c.bp});
    }
    // a drag with button 2 follows the pointer
    positions.clear();
    press(b, 199, 2);
    move(b, 100);
    move(b, 250);
    release(b, 250, 2);
    EXPECT_EQ(positions, (std::vector<int>{50, 25, 62}));
    EXPECT_EQ(thumb(b).first, (62 * 398 + 50) / 100);
    TKdelete(core, 0, &b);
}

// The Motif rules: a press on the drawn thumb grabs it without moving it,
// the drag keeps the offset of the grab, a press before it pages back.
TEST_F(BarTest, MotifGrabsTheThumbWhereItIsDrawn)
{
    kt::display24();
    kt::EnvVar design("KTORIGINAL_ROOT", "640x512");
    Motif on(1);
    open(50, 50, 200, 250);
    Ktnsbar &b = keep(bar(-3, 0, 20, 20, 16, 200, 100, 10, 50));
    TKentry(core, 0, &b);
    XSync(scr->root->dis, False);
    // bevel 2 under Motif: a trough of 396
    ASSERT_EQ(b.event->pl, 396);
    auto t = thumb(b);
    ASSERT_EQ(t, (std::pair<int, int>{198, 238}));
    press(b, 210, 1);
    EXPECT_EQ(b.event->mode, 1) << "dragging";
    EXPECT_EQ(b.bp, 50);
    move(b, 230);
    release(b, 230, 1);
    EXPECT_EQ(positions, std::vector<int>{100 * (230 + 198 - 210) / 396});
    positions.clear();
    press(b, 20, 1);
    release(b, 20, 1);
    press(b, 390, 3);
    release(b, 390, 3);
    EXPECT_EQ(positions, (std::vector<int>{45, 55}));
    TKdelete(core, 0, &b);
}

// A maximum of 0 means 100 and a visible length above it is lowered to it
// when the bar is drawn: the thumb fills the trough and nothing moves.
TEST_F(BarTest, VisibleLengthAboveTheMaximum)
{
    kt::display24();
    open(100, 100, 300, 300);
    Ktnsbar &b = keep(bar(-3, 0, 20, 20, 16, 200, 0, 150, 0));
    TKentry(core, 0, &b);
    XSync(scr->root->dis, False);
    EXPECT_EQ(b.ll, 0);
    EXPECT_EQ(b.bl, 100);
    EXPECT_EQ(thumb(b), (std::pair<int, int>{0, 198}));
    for (int button : {1, 2, 3}) {
        press(b, 150, button);
        release(b, 150, button);
    }
    EXPECT_EQ(b.bp, 0);
    EXPECT_TRUE(positions.empty());
    TKdelete(core, 0, &b);
}

// Classic rules on a horizontal bar with arrow buttons: buttons 1 and 3
// page, the arrows jump to the ends at their release, and the wheel
// pages; Motif arrows step by the line step.
TEST_F(BarTest, ArrowsAndPages)
{
    kt::display24();
    open(100, 100, 300, 300);
    Ktnsbar &b = keep(bar(-3, 0x11, 20, 150, 200, 16, 100, 10, 50));
    TKentry(core, 0, &b);
    XSync(scr->root->dis, False);
    // thickness 14; trough of 200 + 2 - 32 = 170 starting 14 in
    ASSERT_EQ(b.event->p0, 14);
    ASSERT_EQ(b.event->pl, 170);
    press(b, 175, 1);              // second arrow
    EXPECT_EQ(b.bp, 50) << "arrows act at the release";
    EXPECT_EQ(b.event->mode, 3);
    release(b, 175, 1);
    press(b, -5, 1);               // first arrow
    release(b, -5, 1);
    press(b, 100, 3);
    release(b, 100, 3);
    press(b, 100, 1);
    release(b, 100, 1);
    press(b, 100, 1);              // already at 0: nothing
    release(b, 100, 1);
    press(b, 100, 5);              // wheel down pages forward
    release(b, 100, 5);
    press(b, -5, 4);               // the wheel on an arrow does nothing
    release(b, -5, 4);
    EXPECT_EQ(positions, (std::vector<int>{90, 0, 10, 0, 10}));

    // Motif: arrows step by the line step
    Motif on(1);
    TKdisplay(core, 0, &b);
    TKnsbarinc(&b, 7);
    EXPECT_EQ(b.event->ic, 7);
    positions.clear();
    press(b, 175, 1);
    release(b, 175, 1);
    press(b, 175, 1);
    release(b, 175, 1);
    press(b, -5, 1);
    release(b, -5, 1);
    EXPECT_EQ(positions, (std::vector<int>{17, 24, 17}));
    TKnsbarinc(&b, 500);
    EXPECT_EQ(b.event->ic, 10) << "at most the visible length";
    TKnsbarinc(&b, -3);
    EXPECT_EQ(b.event->ic, 0);
    TKdelete(core, 0, &b);
}

// Callback timing bits: 1 reports pages and drags only at the release
// (when the position changed), any other non-zero value only at presses
// and arrow releases.
TEST_F(BarTest, CallbackTiming)
{
    kt::display24();
    open(100, 100, 300, 300);
    Ktnsbar &b = keep(bar(-3, 2, 20, 20, 16, 200, 100, 10, 0));
    TKentry(core, 0, &b);
    press(b, 100, 2);
    move(b, 120);
    move(b, 150);
    EXPECT_TRUE(positions.empty());
    release(b, 150, 2);
    EXPECT_EQ(positions, std::vector<int>{100 * 150 / 198});
    positions.clear();
    press(b, 190, 3);
    EXPECT_TRUE(positions.empty());
    release(b, 190, 3);
    EXPECT_EQ(positions, std::vector<int>{85});

    b.mode = 4;       // press only
    positions.clear();
    press(b, 20, 2);
    move(b, 40);
    release(b, 40, 2);
    EXPECT_EQ(positions, std::vector<int>{100 * 20 / 198});
    TKdelete(core, 0, &b);
}

int deleting(Ktcore *core, int bp, Ktnsbar *sb)
{
    positions.push_back(bp);
    TKdelete(core, 0, sb);
    return 0;
}

// A callback that deletes its own bar, at the press, during a drag and at
// the release: the bar takes nothing more and nothing freed is touched.
TEST_F(BarTest, CallbackDeletesTheBar)
{
    kt::display24();
    open(100, 100, 300, 300);
    for (int mode : {4, 0, 2}) {
        SCOPED_TRACE(mode);
        Ktnsbar &b = keep(bar(-3, mode, 20, 20, 16, 200, 100, 10, 0));
        b.sub = deleting;
        TKentry(core, 0, &b);
        positions.clear();
        int x, y, x2, y2;
        at(b, 100, &x, &y);
        at(b, 150, &x2, &y2);
        scr->press(core, x, y, 2);
        scr->move(core, x2, y2);
        scr->move(core, x2, y2 + 5);
        scr->release(core, x2, y2 + 5, 2);
        scr->click(core, x, y, 2);
        EXPECT_EQ(positions.size(), 1u);
        EXPECT_EQ(b.event, nullptr);
        EXPECT_EQ(core->point, nullptr);
    }
}

// Single repeat steps: line steps by the line step, pages by the visible
// length, nothing at the end (and the chain would stop there).
TEST_F(BarTest, RepeatSteps)
{
    kt::display24();
    open(100, 100, 300, 300);
    Ktnsbar &b = keep(bar(-3, 0x10, 20, 20, 16, 200, 100, 10, 80));
    TKentry(core, 0, &b);
    TKnsbarinc(&b, 4);
    EXPECT_EQ(TKnsbrept(2, core, &b), 0);
    EXPECT_EQ(b.bp, 84);
    EXPECT_EQ(TKnsbrept(3, core, &b), 0);
    EXPECT_EQ(b.bp, 90);
    EXPECT_EQ(TKnsbrept(6, core, &b), 0);       // unchanged at the end
    EXPECT_EQ(TKnsbrept(9, core, &b), 0);       // not a step
    EXPECT_EQ(TKnsbrept(1, core, &b), 0);
    EXPECT_EQ(TKnsbrept(4, core, &b), 0);
    EXPECT_EQ(positions, (std::vector<int>{84, 90, 86, 76}));
    b.mode = 0x12;    // release-only bars are not called back by steps
    positions.clear();
    TKnsbrept(0, core, &b);
    EXPECT_EQ(b.bp, 66);
    EXPECT_TRUE(positions.empty());
    TKdelete(core, 0, &b);
    EXPECT_EQ(b.event, nullptr);
}

}  // namespace
