// The toolkit's own title bar and icon window under real pointer input:
// the buttons by panel kind, moving and resizing by dragging the title,
// raising and lowering by clicks, the close and iconify buttons, the
// icon window (the shipped image, a missing one, the installed default).
#include "ctl.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <fstream>

using ctl::str;

// Where the library looks for its default icon: its data directory, the
// one the build gives the library as KIT_LIBDIR (the romaji tables' by
// default).
#ifndef KIT_LIBDIR
#ifdef KIT_TABLE_DIR
#define KIT_LIBDIR KIT_TABLE_DIR
#else
#define KIT_LIBDIR "/usr/lib/KITWIN"
#endif
#endif

namespace {

const char kIcon[] = KIT_SOURCE_DIR "/data/icon";

Ktpanel titled(int type, int x, int y, int w, int h, int fle, int flt, int fli)
{
    Ktpanel p = ctl::panel(type, x, y, w, h);
    p.fle = fle;
    p.flt = flt;
    p.fli = fli;
    p.title = str("Title");
    p.isym = str(kIcon);
    return p;
}

// Stacking order of the root window's children, bottom first.
int level(Display *d, Window w)
{
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    int at = -1;
    if (XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n; i++)
            if (kids[i] == w)
                at = (int)i;
        XFree(kids);
    }
    return at;
}

struct Geo {
    int x, y, w, h;
    bool operator==(const Geo &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &os, const Geo &g)
{
    return os << g.x << "," << g.y << " " << g.w << "x" << g.h;
}

Geo geometry(Display *d, Window w)
{
    Window r;
    int x, y;
    unsigned gw, gh, bw, dep;
    XGetGeometry(d, w, &r, &x, &y, &gw, &gh, &bw, &dep);
    return {x, y, (int)gw, (int)gh};
}

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(scr.root, nullptr);
        dis = scr.root->dis;
        th = scr.root->fnt[0].h + 6;
    }
    Ktbutn *clos(Ktcore *c) { return (Ktbutn *)c->titl.clos; }
    Ktbutn *titl(Ktcore *c) { return (Ktbutn *)c->titl.titl; }
    Ktbutn *icon(Ktcore *c) { return (Ktbutn *)c->titl.icon; }
    // Root-window XTest input; each followed by a dispatch.
    void root_move(int x, int y)
    {
        kt::move_to(dis, x, y);
        ctl::pump(scr.root);
    }
    void root_button(int b, bool press)
    {
        kt::button(dis, b, press);
        ctl::pump(scr.root);
    }
    ctl::Screen scr;
    Display *dis = nullptr;
    int th = 0;
};

// Which buttons each kind gets, their size and places: 20 pixels high
// with the 14-pixel font of slot 0, the title between the close and the
// iconify button.
TEST_F(TitleTest, ButtonsByKind)
{
    ASSERT_EQ(scr.root->fnt[0].h, 14) << "the default font of slot 0";
    ASSERT_EQ(th, 20);
    struct Case {
        int type, fle, flt, fli;
        bool c, t, i;
    } cases[] = {
        {KPROC, 1, 1, 1, true, true, true},
        {KPROC, 0, 1, 1, false, true, true},
        {KPROC, 1, 0, 0, true, false, false},
        {KSDLG, 1, 1, 1, true, true, false},
        {KADLG, 1, 1, 1, true, true, false},
        {-1, 1, 1, 1, false, true, false},
        {KOTHER, 1, 1, 1, true, true, false},
        {KWORK, 1, 1, 1, false, false, false},
        {KSUBP, 1, 1, 1, false, false, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.type);
        Ktpanel d = titled(c.type, 100, 100, 300, 150, c.fle, c.flt, c.fli);
        Ktcore *core = TKuopen(scr.root, 0, &d);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(clos(core) != nullptr, c.c);
        EXPECT_EQ(titl(core) != nullptr, c.t);
        EXPECT_EQ(icon(core) != nullptr, c.i);
        int left = c.c ? th : 0, right = c.i ? th : 0;
        for (Ktbutn *b : {clos(core), titl(core), icon(core)}) {
            if (!b)
                continue;
            EXPECT_EQ(b->hed.type, 711);
            EXPECT_EQ(b->hed.flag, 269);
            EXPECT_EQ(b->y, 0);
            EXPECT_EQ(b->h, th);
            EXPECT_EQ(b->wh, 2);
            EXPECT_EQ(b->suboff, nullptr);
            ASSERT_NE(b->event, nullptr);
            EXPECT_TRUE(TKobjchk(core, (Ktobj *)b));
        }
        if (clos(core)) {
            EXPECT_EQ(clos(core)->x, 0);
            EXPECT_EQ(clos(core)->w, th);
            EXPECT_EQ(clos(core)->font, -4);
            EXPECT_EQ((void *)clos(core)->subon, (void *)TKend);
        }
        if (titl(core)) {
            EXPECT_EQ(titl(core)->x, left);
            EXPECT_EQ(titl(core)->w, 300 - left - right);
            EXPECT_EQ(titl(core)->font, 0);
            EXPECT_STREQ(titl(core)->sym, "Title");
            EXPECT_EQ((void *)titl(core)->subon, (void *)TKtbar);
        }
        if (icon(core)) {
            EXPECT_EQ(icon(core)->x, 280);
            EXPECT_EQ(icon(core)->font, -3);
            EXPECT_EQ((void *)icon(core)->subon, (void *)TKicon);
        }
        EXPECT_EQ(core->ico != 0, c.type == KPROC);
        TKclose(core);
        ctl::pump(scr.root);
    }
}

// Dragging the title by (50, 30) draws an outline that follows the
// pointer while the window stays, then moves the window by exactly that;
// the root window's pixels under the outline come back.
TEST_F(TitleTest, DragMovesTheWindow)
{
    Ktpanel d = titled(KPROC, 200, 200, 300, 150, 1, 1, 1);
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(geometry(dis, core->kit), (Geo{200, 200, 300, 150}));
    // a point of the outline at (+25, +15) that neither the window's old
    // nor its new place covers: its right edge at x 524
    Window rootw = scr.root->root;
    unsigned long before = kt::pixel(dis, rootw, 524, 220);
    unsigned long before2 = kt::pixel(dis, rootw, 524, 222);

    root_move(350, 210);
    root_button(1, true);
    EXPECT_EQ(titl(core)->flg, 1);
    root_move(360, 215);
    root_move(375, 225);
    EXPECT_NE(kt::pixel(dis, rootw, 524, 220), before) << "the outline is drawn";
    EXPECT_NE(kt::pixel(dis, rootw, 524, 222), before2);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{200, 200, 300, 150})) << "the window waits";
    root_move(400, 240);
    EXPECT_EQ(kt::pixel(dis, rootw, 524, 220), before) << "the old outline is gone";
    root_button(1, false);
    EXPECT_EQ(titl(core)->flg, 0);
    XSync(dis, False);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{250, 230, 300, 150}));
    EXPECT_EQ(core->wx, 250);
    EXPECT_EQ(core->wy, 230);
    EXPECT_EQ(kt::pixel(dis, rootw, 524, 220), before);
    EXPECT_EQ(kt::pixel(dis, rootw, 524, 222), before2);
    // the drag areas are gone: the title button's area is the first again
    ctl::pump(scr.root);
    int moves = 0;
    for (QID e = core->evpt.top; e; e = e->fore)
        moves += ((Ktpevnt *)e)->type == KOMOVE;
    EXPECT_EQ(moves, 0);
    // a release without a press does nothing
    EXPECT_EQ(TKtbar(core, titl(core), ButtonRelease, 256, 10, 10), 0);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{250, 230, 300, 150}));
}

// A click whose pointer wandered up to 4 pixels leaves the window and its
// stored geometry where they were, so that a later 5-pixel drag is
// measured from the window and moves it by 5 pixels.
TEST_F(TitleTest, ClickKeepsTheStoredGeometry)
{
    Ktpanel d = titled(KPROC, 200, 200, 300, 150, 1, 1, 1);
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(geometry(dis, core->kit), (Geo{200, 200, 300, 150}));
    root_move(350, 210);
    root_button(1, true);
    root_move(353, 213);
    root_button(1, false);
    XSync(dis, False);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{200, 200, 300, 150}));
    EXPECT_EQ((Geo{core->wx, core->wy, core->ww, core->wh}), (Geo{200, 200, 300, 150}));

    root_button(1, true);
    root_move(358, 213);
    root_button(1, false);
    XSync(dis, False);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{205, 200, 300, 150}));
    EXPECT_EQ((Geo{core->wx, core->wy, core->ww, core->wh}), (Geo{205, 200, 300, 150}));
}

// A click raises the window; button 3 lowers it when KTnolower is 0, and
// does nothing at all when it is 1; pop-ups and dialogs are not lowered.
TEST_F(TitleTest, ClicksRaiseAndLower)
{
    Ktpanel da = titled(KPROC, 100, 100, 300, 150, 1, 1, 1);
    Ktpanel db = titled(KPROC, 150, 150, 300, 150, 1, 1, 1);
    Ktcore *a = scr.open(&da);
    Ktcore *b = scr.open(&db);
    ASSERT_TRUE(a && b);
    ASSERT_LT(level(dis, a->kit), level(dis, b->kit));
    int old = KTnolower;

    scr.click(a, 100, 10, 1);
    XSync(dis, False);
    EXPECT_GT(level(dis, a->kit), level(dis, b->kit)) << "button 1 raises";
    EXPECT_EQ(geometry(dis, a->kit), (Geo{100, 100, 300, 150}));

    KTnolower = 1;
    scr.click(a, 100, 10, 3);
    XSync(dis, False);
    EXPECT_GT(level(dis, a->kit), level(dis, b->kit)) << "KTnolower 1: button 3 ignored";

    KTnolower = 0;
    scr.click(a, 100, 10, 3);
    XSync(dis, False);
    EXPECT_LT(level(dis, a->kit), level(dis, b->kit)) << "button 3 lowers";

    // a pop-up is not lowered
    Ktpanel dp = titled(-1, 400, 400, 200, 100, 0, 1, 0);
    Ktcore *p = scr.open(&dp);
    ASSERT_NE(p, nullptr);
    int top = level(dis, p->kit);
    scr.click(p, 100, 10, 3);
    XSync(dis, False);
    EXPECT_EQ(level(dis, p->kit), top);
    KTnolower = old;
}

// Button 2 on the title resizes a panel whose flt is 1, never below the
// title bar's minimum; with flt 2 it does nothing.
TEST_F(TitleTest, ResizeStopsAtTheMinimum)
{
    Ktpanel d = titled(KPROC, 200, 200, 300, 150, 1, 1, 1);
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    int rx, ry;
    scr.to_root(core, 250, 10, &rx, &ry);
    root_move(rx, ry);
    root_button(2, true);
    root_move(200 + 400, 200 + 200);
    root_button(2, false);
    XSync(dis, False);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{200, 200, 400, 200}));
    EXPECT_EQ(core->ww, 400);
    EXPECT_EQ(titl(core)->w, 400 - 2 * th);
    EXPECT_EQ(icon(core)->x, 400 - th);

    root_move(200 + 350, 210);
    root_button(2, true);
    root_move(205, 205);
    root_button(2, false);
    XSync(dis, False);
    EXPECT_EQ(geometry(dis, core->kit), (Geo{200, 200, 3 * th, th}));
    EXPECT_EQ(core->ww, 3 * th);
    EXPECT_EQ(core->wh, th);
    EXPECT_EQ(titl(core)->w, th);
    EXPECT_EQ(titl(core)->event->w, th);
    EXPECT_EQ(icon(core)->x, 2 * th);
    EXPECT_EQ(icon(core)->event->x, 2 * th);

    Ktpanel d2 = titled(KPROC, 600, 500, 300, 150, 1, 2, 1);
    Ktcore *c2 = scr.open(&d2);
    ASSERT_NE(c2, nullptr);
    root_move(600 + 150, 510);
    root_button(2, true);
    root_move(700, 600);
    root_button(2, false);
    XSync(dis, False);
    EXPECT_EQ(geometry(dis, c2->kit), (Geo{600, 500, 300, 150}));
}

// The iconify button maps the icon window at the panel's top right corner
// held on the screen; a click on the icon brings the panel back.
TEST_F(TitleTest, IconifyAndRestore)
{
    Ktpanel d = titled(KPROC, 990, 100, 300, 150, 1, 1, 1);
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    ASSERT_NE(core->ico, 0u);
    EXPECT_EQ(core->iw, 48);
    EXPECT_EQ(core->ih, 48);
    EXPECT_EQ(core->ix, 1280 - 48) << "990 + 300 - 48 held to the screen";
    EXPECT_EQ(core->iy, 100);
    // the iconify button straddles the screen's edge: press its visible part
    root_move(1275, 110);
    root_button(1, true);
    root_button(1, false);
    ASSERT_TRUE(kt::wait_viewable(dis, core->ico));
    EXPECT_EQ(core->stat, 2);
    EXPECT_NE(kt::attributes(dis, core->kit).map_state, IsViewable);
    EXPECT_EQ(geometry(dis, core->ico), (Geo{1232, 100, 48, 48}));
    // the shipped image: a black frame, white inside
    EXPECT_EQ(kt::pixel(dis, core->ico, 0, 0), BlackPixel(dis, scr.root->scr));
    EXPECT_EQ(kt::pixel(dis, core->ico, 20, 13), WhitePixel(dis, scr.root->scr));
    EXPECT_EQ(kt::pixel(dis, core->ico, 16, 20), BlackPixel(dis, scr.root->scr));

    root_move(1240, 110);
    root_button(1, true);
    root_button(1, false);
    EXPECT_TRUE(kt::wait_for([&] {
        ctl::pump(scr.root);
        return core->stat == 1;
    }));
    EXPECT_NE(kt::attributes(dis, core->ico).map_state, IsViewable);
    EXPECT_EQ(kt::attributes(dis, core->kit).map_state, IsViewable);
    EXPECT_EQ(icon(core)->flg, 0);

    // opened iconified at a place off the screen: held to the screen
    Ktpanel d2 = titled(KPROC, 100, 100, 200, 100, 1, 1, 1);
    Ktcore *c2 = TKiopen(scr.root, 0, &d2, 5000, -20);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->stat, 2);
    EXPECT_EQ(c2->ix, 1232);
    EXPECT_EQ(c2->iy, 0);
    EXPECT_TRUE(kt::wait_viewable(dis, c2->ico));
}

// The icon window is held fully on the screen at every edge, the bottom
// one too: asked for below the screen's last rows or left of its first
// column (opened iconified), or beside a panel in the bottom right corner.
TEST_F(TitleTest, IconHeldOnTheScreen)
{
    const int sw = 1280, sh = 1024, side = 48;
    ASSERT_EQ(scr.root->rw, sw);
    ASSERT_EQ(scr.root->rh, sh);
    struct Case {
        const char *what;
        bool iconified;     // TKiopen at ix, iy; else TKuopen beside the panel
        int px, py, ix, iy;
        Geo want;
    } cases[] = {
        {"far below the screen", true, 100, 100, 600, 5000, {600, sh - side, side, side}},
        {"one row too low", true, 100, 100, 600, sh - side + 1, {600, sh - side, side, side}},
        {"in the last rows exactly", true, 100, 100, 600, sh - side, {600, sh - side, side, side}},
        {"left of the screen and below it", true, 100, 100, -30, 2000, {0, sh - side, side, side}},
        {"beside a panel in the bottom right corner", false, 1200, 1000, 0, 0,
         {sw - side, sh - side, side, side}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Ktpanel d = titled(KPROC, c.px, c.py, 200, 100, 1, 1, 1);
        Ktcore *core = c.iconified ? TKiopen(scr.root, 0, &d, c.ix, c.iy)
                                   : TKuopen(scr.root, 0, &d);
        ASSERT_NE(core, nullptr);
        ASSERT_NE(core->ico, 0u);
        EXPECT_EQ((Geo{core->ix, core->iy, core->iw, core->ih}), c.want);
        XSync(dis, False);
        EXPECT_EQ(geometry(dis, core->ico), c.want) << "the window where it was stored";
        if (c.iconified) {
            EXPECT_EQ(core->stat, 2);
            EXPECT_TRUE(kt::wait_viewable(dis, core->ico));
        }
        TKclose(core);
        ctl::pump(scr.root);
    }
}

// An icon image that cannot be read: no icon window, isym reads NULL,
// and the iconify button cannot iconify.
TEST_F(TitleTest, MissingIconImage)
{
    Ktpanel d = titled(KPROC, 200, 200, 300, 150, 1, 1, 1);
    d.isym = str("/nonexistent/kit-icon");
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->ico, 0u);
    EXPECT_EQ(d.isym, nullptr);
    scr.click(core, 290, 10);
    EXPECT_EQ(core->stat, 1);
    EXPECT_EQ(kt::attributes(dis, core->kit).map_state, IsViewable);
}

// The close button closes the panel unless its close callback objects;
// a callback result ends the loop.
int keep_open(Ktcore *) { return 1; }

TEST_F(TitleTest, CloseButton)
{
    Ktpanel d = titled(KPROC, 200, 200, 300, 150, 1, 1, 1);
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    TKnotify(core, KEXIT, (KTfunc)keep_open);
    EXPECT_EQ(scr.click(core, 10, 10), 1);
    EXPECT_EQ(core->stat, 1);
    TKnotify(core, KEXIT, nullptr);
    scr.click(core, 10, 10);
    EXPECT_TRUE(kt::wait_for([&] {
        ctl::pump(scr.root);
        return scr.root->panel.count == 0;
    })) << "closed and freed";
}

// The library's default icon, installed under its prefix: seen through a
// private mount namespace in which the shipped file sits where the
// library looks; without it there is no icon window.
std::string default_icon(bool install)
{
    // the nearest existing directory above the library's data directory
    std::string dir = KIT_LIBDIR, anc = dir;
    struct stat st;
    while (stat(anc.c_str(), &st) != 0) {
        size_t s = anc.rfind('/');
        if (s == std::string::npos || s == 0)
            return "SKIP no ancestor";
        anc.resize(s);
    }
    mkdir("/tmp/ov", 0700);
    mkdir("/tmp/ov/upper", 0700);
    mkdir("/tmp/ov/work", 0700);
    std::string opts = "lowerdir=" + anc + ",upperdir=/tmp/ov/upper,workdir=/tmp/ov/work";
    if (mount("overlay", anc.c_str(), "overlay", 0, opts.c_str()) != 0)
        return "SKIP no overlay";
    if (install) {
        for (size_t s = anc.size() + 1; s <= dir.size(); s++)
            if (s == dir.size() || dir[s] == '/')
                mkdir(dir.substr(0, s).c_str(), 0755);
        std::ifstream in(kIcon, std::ios::binary);
        std::ofstream out(dir + "/icon", std::ios::binary);
        out << in.rdbuf();
    }
    Ktroot *root = TKinit();
    if (!root)
        return "no display";
    Ktpanel d = titled(KPROC, 100, 100, 300, 150, 1, 1, 1);
    d.isym = NULL;
    Ktcore *core = TKuopen(root, 0, &d);
    std::string r = core ? std::to_string(core->ico != 0) + " " + std::to_string(core->iw) + "x" +
                               std::to_string(core->ih)
                         : "no panel";
    TKexit(root);
    return r;
}

TEST(DefaultIcon, InstalledWhereTheLibraryLooks)
{
    kt::display24();
    auto r = kt::isolated([] { return default_icon(true); });
    if (!r.available || r.out.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << "no private mount namespace here: " << r.out;
    EXPECT_EQ(r.out, "1 48x48");
    auto m = kt::isolated([] { return default_icon(false); });
    EXPECT_EQ(m.out, "0 0x0");
}

}  // namespace
