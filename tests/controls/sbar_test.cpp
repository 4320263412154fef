// The scroll bar under real pointer input: its trough and thumb in pixels,
// the classic and the Motif rules, the level styles, callback timing, and
// the auto-repeat of held arrows and troughs through the timer process,
// for scroll bars, new scroll bars and the bars of a scrolling text,
// including what happens when a held bar or its owner goes away.
#include "ctl.h"

#include <chrono>
#include <memory>

using ctl::str;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<int> positions;             // what the bars' callbacks were given
std::vector<Clock::time_point> stamps;  // when

int scrolled(Ktcore *, int bp, Ktsbar *sb)
{
    EXPECT_EQ(bp, sb->bp);
    positions.push_back(bp);
    stamps.push_back(Clock::now());
    return 0;
}

const char kTrough[] = "#168168168";
const char kThumb[] = "#192192192";

Ktsbar bar(int mode, int x, int y, int w, int h, int max, int vis, int bp)
{
    Ktsbar b;
    memset(&b, 0, sizeof b);
    b.hed.type = KOSBAR;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.bl = (max << 16) | vis;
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

class SbarTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void SetUp() override
    {
        positions.clear();
        stamps.clear();
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, 100, 100, 400, 300);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
    }
    Ktrootq *rq() { return scr->root->id; }
    // The thumb's extent along the trough, [first, last + 1) from the
    // trough's start, read from the pixels across the trough's middle;
    // {-1, -1} when the whole trough shows.
    template <class B> std::pair<int, int> thumb(const B &b)
    {
        auto *ev = b.event;
        bool horiz = b.mode & 1;
        XSync(scr->root->dis, False);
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
    // Panel point at offset q along the trough (negative: the first arrow,
    // beyond the trough: the second), across its middle.
    template <class B> void at(const B &b, int q, int *x, int *y)
    {
        auto *ev = b.event;
        if (b.mode & 1) {
            *x = ev->x + ev->p0 + q;
            *y = ev->y + ev->h / 2;
        } else {
            *x = ev->x + ev->w / 2;
            *y = ev->y + ev->p0 + q;
        }
    }
    template <class B> int press(const B &b, int q, int button)
    {
        int x, y;
        at(b, q, &x, &y);
        return scr->press(core, x, y, button);
    }
    template <class B> int release(const B &b, int q, int button)
    {
        int x, y;
        at(b, q, &x, &y);
        return scr->release(core, x, y, button);
    }
    template <class B> int click(const B &b, int q, int button)
    {
        press(b, q, button);
        return release(b, q, button);
    }
    template <class B> int move(const B &b, int q)
    {
        int x, y;
        at(b, q, &x, &y);
        return scr->move(core, x, y);
    }
    // Dispatch until n callbacks have come (or five seconds passed).
    bool until_calls(size_t n)
    {
        return kt::wait_for([&] {
            ctl::pump(scr->root);
            return positions.size() >= n;
        });
    }
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// The trough and the arrows: with bit 4 and room for them (three
// thicknesses) the trough sits between two square buttons; the hit record
// and the drawn trough agree; the thumb has the visible share of it.
TEST_F(SbarTest, TroughBetweenTheArrows)
{
    struct Case {
        int mode, w, h;
        int p0, pl;
    } cases[] = {
        {0x11, 100, 16, 14, 70},            // 100 x 16: a trough of 70, 14 in
        {0x11, 40, 16, 0, 38},              // no room for the arrows
        {0x01, 100, 16, 0, 98},             // no arrows wanted
        {0x10, 16, 100, 14, 70},            // vertical
        {0x20011, 100, 16, 12, 72},         // bevel 2: thickness 12
    };
    int y = 20;
    for (auto &c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.w);
        Ktsbar &b = keep(bar(c.mode, 20, y, c.w, c.h, 0, 10, 45));
        y += c.h + 10;
        TKentry(core, 0, &b);
        ASSERT_NE(b.event, nullptr);
        EXPECT_EQ(b.event->type, KOSBAR);
        EXPECT_EQ(b.event->p0, c.p0);
        EXPECT_EQ(b.event->pl, c.pl);
        // bl 10 with no maximum: 100, thumb of a tenth at 45 percent
        int n = (c.pl * 10 + 50) / 100, s = (45 * c.pl + 50) / 100;
        EXPECT_EQ(thumb(b), (std::pair<int, int>{s, s + n}));
        // the trough's own colour right at both of its ends, none beyond
        int x0, y0, x1, y1;
        at(b, 0, &x0, &y0);
        at(b, c.pl - 1, &x1, &y1);
        unsigned long trough = scr->colour(core, kTrough);
        EXPECT_EQ(scr->pixel(core, x0, y0), trough);
        EXPECT_EQ(scr->pixel(core, x1, y1), trough);
        at(b, -1, &x0, &y0);
        at(b, c.pl, &x1, &y1);
        EXPECT_NE(scr->pixel(core, x0, y0), trough);
        EXPECT_NE(scr->pixel(core, x1, y1), trough);
    }
}

// The classic rules: the arrows jump to the ends at their release, buttons
// 1 and 3 and the wheel page, button 2 jumps and drags; paging back at 0
// changes nothing.
TEST_F(SbarTest, ClassicRules)
{
    Ktsbar &b = keep(bar(0x11, 20, 50, 200, 16, 0, 10, 50));
    TKentry(core, 0, &b);
    ASSERT_EQ(b.event->pl, 170);
    press(b, 175, 1);                   // second arrow
    EXPECT_EQ(b.bp, 50) << "arrows act at the release";
    EXPECT_EQ(b.event->mode, 3);
    release(b, 175, 1);
    EXPECT_EQ(b.bp, 90) << "maximum 100 less the visible 10";
    click(b, -5, 1);                    // first arrow
    click(b, 100, 3);
    click(b, 100, 3);
    click(b, 100, 1);
    click(b, 100, 5);                   // wheel down pages forward
    click(b, 100, 4);                   // wheel up back
    click(b, 100, 4);
    click(b, 100, 1);                   // at 0: nothing
    click(b, -5, 4);                    // the wheel on an arrow: nothing
    EXPECT_EQ(positions, (std::vector<int>{90, 0, 10, 20, 10, 20, 10, 0}));
    // button 2 jumps where it is pressed and drags from there, to 90 at most
    positions.clear();
    press(b, 85, 2);
    EXPECT_EQ(b.event->mode, 1);
    move(b, 34);
    move(b, 169);
    release(b, 169, 2);
    EXPECT_EQ(positions, (std::vector<int>{100 * 85 / 170, 100 * 34 / 170, 90}));
    TKdelete(core, 0, &b);
    EXPECT_EQ(b.event, nullptr);
}

// Styles 2 and 3 report only at the release, once, and only when the
// position changed.
TEST_F(SbarTest, ReleaseOnlyStyle)
{
    Ktsbar &b = keep(bar(3, 20, 50, 202, 16, 100, 10, 0));
    TKentry(core, 0, &b);
    ASSERT_EQ(b.event->pl, 200);
    press(b, 60, 2);
    move(b, 80);
    move(b, 120);
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(b.bp, 60);
    release(b, 120, 2);
    EXPECT_EQ(positions, std::vector<int>{60});
    positions.clear();
    press(b, 100, 2);                   // out and back: no change, no call
    move(b, 150);
    move(b, 120);
    release(b, 120, 2);
    click(b, 150, 3);                   // a page: at the release
    EXPECT_EQ(positions, std::vector<int>{70});
    TKdelete(core, 0, &b);
}

// The level styles: the filled part grows from its end, the page and jump
// rules follow it, and so do the arrows and the repeat steps.
TEST_F(SbarTest, LevelStyles)
{
    struct Case {
        int style;
        bool far_end;       // filled from the bottom or the right
        int back, fwd;      // after a page back (button 1) and forward (3)
        int first, second;  // after the classic arrows
    } cases[] = {
        {4, true, 40, 20, 100, 0},
        {5, false, 20, 40, 0, 100},
        {6, false, 20, 40, 0, 100},
        {7, true, 40, 20, 100, 0},
    };
    int y = 20;
    for (auto &c : cases) {
        SCOPED_TRACE(c.style);
        bool horiz = c.style & 1;
        Ktsbar &b = keep(horiz ? bar(c.style | 0x10, 150, y, 202, 16, 100, 10, 30)
                               : bar(c.style | 0x10, 20 + y, 20, 16, 202, 100, 10, 30));
        y += 30;
        TKentry(core, 0, &b);
        int pl = b.event->pl;
        ASSERT_EQ(pl, 172);
        int n = (pl * 30 + 50) / 100;
        EXPECT_EQ(thumb(b), c.far_end ? std::make_pair(pl - n, pl) : std::make_pair(0, n));
        positions.clear();
        click(b, c.far_end ? 10 : pl - 10, 1);
        EXPECT_EQ(b.bp, c.back);
        b.bp = 30;
        click(b, c.far_end ? 10 : pl - 10, 3);
        EXPECT_EQ(b.bp, c.fwd);
        click(b, -3, 1);
        EXPECT_EQ(b.bp, c.first);
        click(b, pl + 3, 1);
        EXPECT_EQ(b.bp, c.second);
        press(b, 43, 2);                // a quarter of the trough
        release(b, 43, 2);
        EXPECT_EQ(b.bp, c.far_end ? 100 - 100 * 43 / 172 : 100 * 43 / 172);
        // repeat steps go the way the presses went
        b.bp = 30;
        TKsbrept(0, core, &b);
        EXPECT_EQ(b.bp, c.back);
        b.bp = 30;
        TKsbrept(3, core, &b);
        EXPECT_EQ(b.bp, c.fwd);
        EXPECT_EQ(positions.back(), c.fwd) << "every change is reported";
        // an empty level shows no thumb
        b.bp = 0;
        TKdisplay(core, 0, &b);
        EXPECT_EQ(thumb(b), std::make_pair(-1, -1));
    }
}

// The Motif rules: a press on the thumb grabs it where it is, the drag
// keeps the offset of the grab, presses before and after it page, and the
// arrows step by the line step.
TEST_F(SbarTest, MotifRules)
{
    Motif on(1);
    Ktsbar &b = keep(bar(0x11, 20, 50, 204, 16, 100, 10, 50));
    TKentry(core, 0, &b);
    // bevel 2 under Motif: thickness 12, a trough of 204 + 4 - 32 = 176
    ASSERT_EQ(b.event->pl, 176);
    auto t = thumb(b);
    ASSERT_EQ(t, std::make_pair(88, 106));
    press(b, 95, 1);
    EXPECT_EQ(b.event->mode, 1);
    EXPECT_EQ(b.bp, 50);
    move(b, 120);
    release(b, 120, 1);
    EXPECT_EQ(positions, std::vector<int>{100 * (120 + 88 - 95) / 176});
    positions.clear();
    b.bp = 50;
    TKdisplay(core, 0, &b);
    click(b, 20, 3);                    // before the thumb: back, any button
    click(b, 170, 1);                   // after it: forward
    TKsbarinc(&b, 3);
    click(b, 180, 1);                   // second arrow: a line forward
    click(b, -4, 1);
    click(b, -4, 1);
    EXPECT_EQ(positions, (std::vector<int>{40, 50, 53, 50, 47}));
    TKsbarinc(&b, 500);
    EXPECT_EQ(b.event->ic, 10) << "at most the visible length";
    TKsbarinc(&b, -3);
    EXPECT_EQ(b.event->ic, 0);
    TKdelete(core, 0, &b);
}

// With KTSBREP on, a held arrow steps after about 600 ms and then every
// 200 ms, and once more at its release; nothing is left queued.
TEST_F(SbarTest, HeldArrowRepeats)
{
    kt::EnvVar rep("KTSBREP", "on");
    Motif on(1);
    Ktsbar &b = keep(bar(0x10, 50, 20, 16, 200, 100, 10, 20));
    TKentry(core, 0, &b);
    TKsbarinc(&b, 2);
    int pl = b.event->pl;
    auto pressed = Clock::now();
    press(b, pl + 3, 1);
    EXPECT_TRUE(positions.empty()) << "the press itself does not step";
    ASSERT_TRUE(until_calls(3));
    release(b, pl + 3, 1);
    ASSERT_GE(positions.size(), 4u);
    for (size_t i = 0; i < positions.size(); i++)
        EXPECT_EQ(positions[i], 22 + 2 * (int)i);
    using ms = std::chrono::milliseconds;
    EXPECT_GE(std::chrono::duration_cast<ms>(stamps[0] - pressed).count(), 500);
    for (size_t i = 1; i + 1 < stamps.size(); i++)
        EXPECT_GE(std::chrono::duration_cast<ms>(stamps[i] - stamps[i - 1]).count(), 150);
    EXPECT_EQ(rq()->sbrpt.count, 0);
    TKdelete(core, 0, &b);
}

// Without KTSBREP a held arrow arms nothing and steps once, at the release;
// paging back at 0 with KTSBREP on changes nothing and arms nothing.
TEST_F(SbarTest, NoRepeatWithoutTheSwitchOrAMove)
{
    {
        kt::EnvVar rep("KTSBREP", nullptr);
        Motif on(1);
        Ktsbar &b = keep(bar(0x10, 50, 20, 16, 200, 100, 10, 20));
        TKentry(core, 0, &b);
        press(b, -3, 1);
        EXPECT_EQ(rq()->timer, 0u);
        EXPECT_EQ(rq()->sbrpt.count, 0);
        release(b, -3, 1);
        EXPECT_EQ(positions, std::vector<int>{19});
        TKdelete(core, 0, &b);
    }
    positions.clear();
    kt::EnvVar rep("KTSBREP", "on");
    Ktsbar &b = keep(bar(0x10, 100, 20, 16, 200, 100, 10, 0));
    TKentry(core, 0, &b);
    press(b, 50, 1);
    EXPECT_EQ(rq()->sbrpt.count, 0);
    release(b, 50, 1);
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(b.bp, 0);
    TKdelete(core, 0, &b);
}

// A held trough pages until the end, where the chain stops by itself.
TEST_F(SbarTest, HeldTroughPagesToTheEnd)
{
    kt::EnvVar rep("KTSBREP", "on");
    Ktsbar &b = keep(bar(0x00, 50, 20, 16, 200, 40, 10, 0));
    TKentry(core, 0, &b);
    press(b, 150, 3);
    EXPECT_EQ(positions, std::vector<int>{10});
    EXPECT_EQ(rq()->sbrpt.count, 1);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return positions.size() >= 3 && rq()->sbrpt.count == 0;
    }));
    EXPECT_EQ(positions, (std::vector<int>{10, 20, 30}));
    release(b, 150, 3);
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_EQ(b.bp, 30);
    TKdelete(core, 0, &b);
}

// Deleting and freeing a repeating bar from its own callback, for the
// scroll bar and the new scroll bar: the repeat stops, nothing freed is
// touched, and a late tick for the freed element does nothing.
Ktsbar *heap_bar;
Ktnsbar *heap_nbar;

int delete_on_second(Ktcore *core, int bp, Ktsbar *sb)
{
    positions.push_back(bp);
    if (positions.size() == 2) {
        TKdelete(core, 0, sb);
        delete sb;
        heap_bar = nullptr;
    }
    return 0;
}

int ndelete_on_second(Ktcore *core, int bp, Ktnsbar *sb)
{
    positions.push_back(bp);
    if (positions.size() == 2) {
        TKdelete(core, 0, sb);
        delete sb;
        heap_nbar = nullptr;
    }
    return 0;
}

TEST_F(SbarTest, BarDeletedDuringItsRepeat)
{
    kt::EnvVar rep("KTSBREP", "on");
    for (int kind = 0; kind < 2; kind++) {
        SCOPED_TRACE(kind);
        positions.clear();
        long element = 0;
        int x, y;
        if (kind == 0) {
            heap_bar = new Ktsbar(bar(0x00, 50, 20, 16, 200, 100, 10, 0));
            heap_bar->sub = delete_on_second;
            TKentry(core, 0, heap_bar);
            at(*heap_bar, 150, &x, &y);
        } else {
            heap_nbar = new Ktnsbar;
            memset(heap_nbar, 0, sizeof *heap_nbar);
            heap_nbar->hed.type = -3;
            heap_nbar->hed.flag = 1;
            heap_nbar->x = 50;
            heap_nbar->y = 20;
            heap_nbar->w = 16;
            heap_nbar->h = 200;
            heap_nbar->ll = 100;
            heap_nbar->bl = 10;
            heap_nbar->pc = str(kTrough);
            heap_nbar->bc = str(kThumb);
            heap_nbar->hc1 = str("#255255255");
            heap_nbar->hc2 = str("#084084084");
            heap_nbar->sub = ndelete_on_second;
            TKentry(core, 0, heap_nbar);
            at(*heap_nbar, 150, &x, &y);
        }
        scr->press(core, x, y, 3);
        ASSERT_EQ(rq()->sbrpt.count, 1);
        element = (long)(intptr_t)rq()->sbrpt.top;
        ASSERT_TRUE(until_calls(2));
        EXPECT_EQ(heap_bar, nullptr);
        EXPECT_EQ(heap_nbar, nullptr);
        EXPECT_EQ(rq()->sbrpt.count, 0);
        EXPECT_EQ(core->point, nullptr);
        scr->release(core, x, y, 3);
        TKsbrpt_recv(scr->root, element);
        EXPECT_EQ(positions.size(), 2u);
    }
}

// The bars of a scrolling text repeat through the text: each tick finds
// the text's bar by its mode and scrolls the text; removing the text while
// its arrow is held stops the repeat and leaves nothing queued.
TEST_F(SbarTest, ScrollingTextRepeatsThroughItsBar)
{
    kt::EnvVar rep("KTSBREP", "on");
    Motif on(1);
    Ktstext *st = new Ktstext;
    memset(st, 0, sizeof *st);
    st->hed.type = KOSTEXT;
    st->hed.flag = 1;
    st->mode = 1;
    st->x = 20;
    st->y = 20;
    st->c = 10;
    st->l = 5;
    st->fc = str("#000000000");
    st->bc = str("#255255255");
    st->hc = str("#200200200");
    st->sc = str("#100100100");
    st->text = str("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
    TKentry(core, 0, st);
    Ktstinf *inf = (Ktstinf *)st->inf;
    ASSERT_NE(inf, nullptr);
    Ktnsbar *vb = inf->vsbar;
    ASSERT_NE(vb, nullptr);
    ASSERT_EQ(TKstextsbar(st, 2), vb);
    ASSERT_EQ(vb->ll, 12);
    ASSERT_GT(vb->event->p0, 0) << "the bar has arrows";
    int x, y;
    at(*vb, vb->event->pl + 3, &x, &y);
    scr->press(core, x, y, 1);
    ASSERT_EQ(rq()->sbrpt.count, 1);
    EXPECT_EQ(((Ktsbrpt *)rq()->sbrpt.top)->obj, (Ktobj *)st) << "queued through its owner";
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return inf->sl >= 2;
    }));
    EXPECT_EQ(vb->bp, inf->sl);
    // taken away while held
    TKdelete(core, 0, st);
    delete st;
    EXPECT_EQ(rq()->sbrpt.count, 0);
    EXPECT_EQ(core->point, nullptr);
    scr->release(core, x, y, 1);
    // no tick steps anything any more (at most one was already on its way)
    int ticks = 0;
    kt::wait_for([&] {
        while (XPending(scr->root->dis)) {
            XEvent e;
            XNextEvent(scr->root->dis, &e);
            if (e.type == ClientMessage && e.xclient.data.l[1] == -10)
                ticks++;
            TKevdispatch(scr->root, &e);
        }
        return ticks > 1;
    }, 1000);
    EXPECT_LE(ticks, 1);
    EXPECT_EQ(rq()->sbrpt.count, 0);
}

// A raster image repeats through its bar the same way: a held arrow of
// its vertical bar scrolls the image down line by line.
TEST_F(SbarTest, RasterRepeatsThroughItsBar)
{
    kt::EnvVar rep("KTSBREP", "on");
    Motif on(1);
    // a black 300 x 200 true-colour raster, big-endian header
    const uint32_t head[8] = {0x59A66A95u, 300, 200, 24, 900 * 200, 1, 0, 0};
    std::string img;
    for (uint32_t v : head)
        for (int i = 0; i < 4; i++)
            img += (char)((v >> (24 - 8 * i)) & 0xFF);
    img.append(900 * 200, '\0');
    Ktrast r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORAST;
    r.hed.flag = 1;
    r.mode = 1;
    r.x = 20;
    r.y = 20;
    r.w = 200;
    r.h = 150;
    r.name = &img[0];
    Ktrast &kept = keep(r);
    TKentry(core, 0, &kept);
    Ktnsbar *vb = TKrastsbar(&kept, 2);
    ASSERT_NE(vb, nullptr);
    ASSERT_GT(vb->event->p0, 0) << "the bar has arrows";
    int x, y;
    at(*vb, vb->event->pl + 3, &x, &y);
    scr->press(core, x, y, 1);
    EXPECT_EQ(((Ktsbrpt *)rq()->sbrpt.top)->obj, (Ktobj *)&kept);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return vb->bp >= 2;
    }));
    scr->release(core, x, y, 1);
    int px = -1, py = -1;
    TKrastposi(&kept, &px, &py);
    EXPECT_EQ(py, vb->bp);
    EXPECT_EQ(rq()->sbrpt.count, 0);
    TKdelete(core, 0, &kept);
}

// Closing the panel of a held bar stops its repeat.
TEST_F(SbarTest, ClosingThePanelStopsTheRepeat)
{
    kt::EnvVar rep("KTSBREP", "on");
    Ktpanel d2 = ctl::panel(KWORK, 550, 100, 200, 250);
    Ktcore *c2 = scr->open(&d2);
    ASSERT_NE(c2, nullptr);
    Ktsbar &b = keep(bar(0x00, 50, 20, 16, 200, 100, 10, 0));
    TKentry(c2, 0, &b);
    int x, y;
    at(b, 150, &x, &y);
    scr->press(c2, x, y, 3);
    ASSERT_EQ(rq()->sbrpt.count, 1);
    TKclose(c2);
    EXPECT_EQ(rq()->sbrpt.count, 0);
    EXPECT_EQ(b.event, nullptr);
    kt::button(scr->root->dis, 3, false);
    ctl::pump(scr->root);
}

}  // namespace
