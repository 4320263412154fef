// The pop-up menu under real pointer input: its layout read back in
// pixels, choosing by press-drag-release (also released beside the menu),
// no choice without motion or off the items, placement at the screen
// edges with the pointer warp, image items, and the grab, which never
// outlives the menu.
#include "menus.h"

using ctl::str;

namespace {

struct Choice {
    int index, x, y;
};
std::vector<Choice> chosen;

int choose(Ktcore *, int index, int x, int y, Ktmenu *)
{
    chosen.push_back({index, x, y});
    return 0;
}

const char kMenu[] = "#200200200";
const char kTitle[] = "#000000255";
const char kItem[] = "#255000000";

char *items[] = {str("aaaa"), str("bbbb"), str("cccc"), NULL};

Ktmenu menu_rec(int mask, int x, int y, int w, int h)
{
    Ktmenu m;
    memset(&m, 0, sizeof m);
    m.hed.type = KOMENU;
    m.hed.flag = 1;
    m.mask = mask;
    m.x = x;
    m.y = y;
    m.w = w;
    m.h = h;
    m.mw = 120;
    m.mh = 100;
    m.tfont = 8;
    m.ttext = str("Menu");
    m.ifont = 8;
    m.itext = items;
    m.mc = str(kMenu);
    m.tc = str(kTitle);
    m.ic = str(kItem);
    m.sub = choose;
    return m;
}

class PopupTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void SetUp() override
    {
        chosen.clear();
        ASSERT_NE(scr.root, nullptr);
        ASSERT_EQ(TKldfont(scr.root, 8, str("8x16"), str("k14")), 0);
        // the whole screen, so that panel and root coordinates agree
        desc = ctl::panel(KWORK, 0, 0, 1280, 1024);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
        menu = &keep(menu_rec(256, 0, 0, 1280, 1024));
        TKentry(core, 0, menu);
        mn::root_move(scr, 700, 500);
    }
    void TearDown() override
    {
        if (core && TKchkcore2(core) && core->stat >= 0)
            TKdelete(core, 0, menu);
    }
    // Press button 1 at a root point; the menu panel that opened.
    Ktcore *open_at(int x, int y)
    {
        mn::root_move(scr, x, y);
        mn::root_button(scr, 1, true);
        return mn::wait_popups(scr, 1);
    }
    // Move to a point of the menu panel m (its own coordinates).
    void move_in(Ktcore *m, int x, int y)
    {
        int rx, ry;
        scr.to_root(m, x, y, &rx, &ry);
        mn::root_move(scr, rx, ry);
    }
    unsigned long px(Ktcore *m, int x, int y) { return scr.pixel(m, x, y); }
    unsigned long colour(const char *c) { return scr.colour(core, c); }
    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    Ktmenu *menu = nullptr;
};

// mw 120, mh 100, a title and three items in an 8x16 font: the item area
// starts at 31 under a black rule, gaps of 5 and a pitch of 21 put the
// items at 36, 57 and 78; the item under the pointer is shown reversed.
// The release on item 2 chooses it, in menu coordinates, and closes the
// menu, after which another client can take the pointer.
TEST_F(PopupTest, LayoutHighlightAndChoice)
{
    Ktcore *m = open_at(300, 200);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ww, 120);
    EXPECT_EQ(m->wh, 100);
    int ox, oy;
    kt::root_position(scr.root->dis, m->kit, &ox, &oy);
    EXPECT_EQ(ox, 300 - 60 + 1);    // inside a border of 1
    EXPECT_EQ(oy, 200 + 1);
    EXPECT_FALSE(mn::other_client_can_grab(scr.root)) << "the menu holds the pointer";
    EXPECT_FALSE(mn::other_client_can_grab_keyboard(scr.root));

    unsigned long black = colour("#000000000"), mc = colour(kMenu), ic = colour(kItem);
    EXPECT_EQ(px(m, 5, 31), black);
    EXPECT_EQ(px(m, 115, 31), black);
    EXPECT_EQ(px(m, 5, 30), mc);
    EXPECT_EQ(px(m, 5, 32), mc);
    // the title "Menu" in blue, centred: columns 44 to 75, rows 8 to 23
    int blue = 0;
    for (int y = 8; y < 24; y++)
        for (int x = 44; x < 76; x++)
            blue += px(m, x, y) == colour(kTitle);
    EXPECT_GT(blue, 20);
    // the items' cells, 32 by 16 at x 44: reversed only under the pointer
    int tops[] = {36, 57, 78};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        move_in(m, 60, tops[i] + 4);
        for (int j = 0; j < 3; j++) {
            unsigned long want = i == j ? ic : mc;
            EXPECT_EQ(px(m, 44, tops[j]), want) << "top of item " << j;
            EXPECT_EQ(px(m, 44, tops[j] + 15), want) << "bottom of item " << j;
            EXPECT_EQ(px(m, 75, tops[j]), want);
            EXPECT_EQ(px(m, 44, tops[j] - 1), mc);
            EXPECT_EQ(px(m, 44, tops[j] + 16), mc);
            EXPECT_EQ(px(m, 43, tops[j]), mc);
        }
    }
    // the gap between items belongs to the item above it until the next
    // item's share begins: (y - 31 - 2) / 21
    move_in(m, 60, 32);
    EXPECT_EQ(px(m, 44, 36), ic) << "y 32 is item 0";
    move_in(m, 60, 54);
    EXPECT_EQ(px(m, 44, 57), ic) << "y 54 is item 1";
    move_in(m, 60, 82);
    mn::root_button(scr, 1, false);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].index, 2);
    EXPECT_EQ(chosen[0].x, 60);
    EXPECT_EQ(chosen[0].y, 82);
    EXPECT_TRUE(mn::popups(scr.root).empty());
    EXPECT_EQ(core->point, nullptr);
    EXPECT_TRUE(mn::other_client_can_grab(scr.root));
    EXPECT_TRUE(mn::other_client_can_grab_keyboard(scr.root));
}

// Only the height counts: a release beside the menu at the height of item
// 2 chooses it (x outside the menu); a release without motion, above the
// items or below the menu chooses nothing.  Every way closes the menu.
TEST_F(PopupTest, WhereTheReleaseChooses)
{
    struct Case {
        const char *what;
        int mx, my;         // where the pointer goes, in menu coordinates
        bool moved;
        int index;          // -1: no choice
    } cases[] = {
        {"beside the menu", -40, 82, true, 2},
        {"right of the menu", 200, 40, true, 0},
        {"without motion", 0, 0, false, -1},
        {"in the title", 60, 10, true, -1},
        {"below the menu", 60, 130, true, -1},
        {"in the item area below the last item", 60, 100, true, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        chosen.clear();
        Ktcore *m = open_at(400, 300);
        ASSERT_NE(m, nullptr);
        if (c.moved) {
            move_in(m, 60, 60);     // over item 1 first
            move_in(m, c.mx, c.my);
        }
        mn::root_button(scr, 1, false);
        if (c.index < 0) {
            EXPECT_TRUE(chosen.empty());
        } else {
            ASSERT_EQ(chosen.size(), 1u);
            EXPECT_EQ(chosen[0].index, c.index);
            EXPECT_EQ(chosen[0].x, c.mx);
            EXPECT_EQ(chosen[0].y, c.my);
        }
        EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
        EXPECT_TRUE(mn::other_client_can_grab(scr.root));
    }
}

// The menu panel takes the menu cursor shape set by TKmenucursor (-1
// restores the hand, 60).  With KTMENUAFTERREDRAW on, a choice redraws the
// whole owner panel: a rectangle painted over behind the toolkit's back in
// the panel's back buffer is drawn again; with it off the paint stays.
TEST_F(PopupTest, MenuCursorAndRedrawAfterTheChoice)
{
    for (int after : {0, 1}) {
        SCOPED_TRACE(after ? "redraw after" : "no redraw");
        // a panel with a back buffer over the fixture's
        Ktpanel &pd = keep(ctl::panel(KWORK + 100, 0, 0, 1280, 1024));
        Ktcore *owner = scr.open(&pd);
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(owner->draw, 0u);
        Ktmenu &m2 = keep(menu_rec(256, 0, 0, 1280, 1024));
        Ktrect &r = keep(Ktrect{{KORECT, NULL, 1}, 0, 900, 800, 40, 40, 0, str(kItem), str(kItem),
                                str(kItem)});
        TKentry(owner, 0, &r);
        TKentry(owner, 0, &m2);
        XSync(scr.root->dis, False);
        GC gc = XCreateGC(scr.root->dis, owner->draw, 0, NULL);
        XSetForeground(scr.root->dis, gc, colour(kTitle));
        XFillRectangle(scr.root->dis, owner->draw, gc, 900, 800, 40, 40);
        XFreeGC(scr.root->dis, gc);

        KTmenuAfterReDraw = after;
        TKmenucursor(after ? 34 : 52);
        Ktcore *m = open_at(300, 200);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->ucid, after ? 34 : 52);
        move_in(m, 60, 40);
        mn::root_button(scr, 1, false);
        KTmenuAfterReDraw = 0;
        TKmenucursor(-1);
        EXPECT_EQ(KTmenucur, 60);
        ASSERT_EQ(chosen.size(), 1u);
        chosen.clear();
        EXPECT_EQ(kt::pixel(scr.root->dis, owner->draw, 910, 810),
                  colour(after ? kItem : kTitle));
        TKdelete(owner, 0, &m2);
        TKclose(owner);
    }
}

// A press too close to an edge of the screen moves the menu onto it and
// warps the pointer to the menu's new centre line (or top); elsewhere the
// pointer stays where it was pressed.
TEST_F(PopupTest, ScreenEdges)
{
    struct Case {
        int x, y;           // the press
        int px, py;         // the pointer afterwards
    } cases[] = {
        {1265, 150, 1220, 150},
        {1265, 1000, 1220, 924},
        {10, 500, 60, 500},
        {60, 924, 60, 924},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Ktcore *m = open_at(c.x, c.y);
        ASSERT_NE(m, nullptr);
        int x, y;
        mn::pointer_at(scr.root->dis, &x, &y);
        EXPECT_EQ(x, c.px);
        EXPECT_EQ(y, c.py);
        int ox, oy;
        kt::root_position(scr.root->dis, m->kit, &ox, &oy);
        EXPECT_EQ(ox, c.px - 60 + 1);
        EXPECT_EQ(oy, c.py + 1);
        mn::root_button(scr, 1, false);
        mn::wait_popups(scr, 0);
    }
}

// Buttons outside the menu's mask and the wheel are declined: the press
// goes on to the area below the menu object.
TEST_F(PopupTest, OtherButtonsAreDeclined)
{
    static std::vector<int> below;
    below.clear();
    auto cb = [](Ktcore *, int, int, int type, Ktpoit *) {
        if (type == ButtonPress)
            below.push_back(type);
        return 0;
    };
    TKdelete(core, 0, menu);
    Ktpoit &under = keep(ctl::region(0x1F00, 0, 0, 1280, 1024, "under", cb));
    TKentry(core, 0, &under);
    TKentry(core, 0, menu);     // tried first
    for (int b : {3, 4, 5}) {
        mn::root_move(scr, 500, 500);
        mn::root_button(scr, b, true);
        mn::root_button(scr, b, false);
    }
    EXPECT_EQ(below.size(), 3u);
    EXPECT_TRUE(mn::popups(scr.root).empty());
    TKdelete(core, 0, &under);
}

// Image items: the highlighted one swaps its colours.
TEST_F(PopupTest, ImageItems)
{
    static char *files[] = {str("/usr/include/X11/bitmaps/xlogo16"),
                            str("/usr/include/X11/bitmaps/xlogo16"), NULL};
    TKdelete(core, 0, menu);
    menu->ttext = NULL;
    menu->ifont = -2;
    menu->itext = files;
    menu->iw = 16;
    menu->ih = 16;
    TKentry(core, 0, menu);
    Ktcore *m = open_at(500, 400);
    ASSERT_NE(m, nullptr);
    // no title: gap (100 - 32) / 3 = 22, tops 22 and 60, x (120 - 16) / 2
    auto count = [&](int top) {
        int n = 0;
        for (int y = top; y < top + 16; y++)
            for (int x = 52; x < 68; x++)
                n += px(m, x, y) == colour(kItem);
        return n;
    };
    int ones = count(22);
    EXPECT_GT(ones, 0);
    EXPECT_LT(ones, 256);
    EXPECT_EQ(count(60), ones);
    move_in(m, 60, 25);
    EXPECT_EQ(count(22), 256 - ones) << "colours swapped";
    EXPECT_EQ(count(60), ones);
    move_in(m, 60, 70);
    EXPECT_EQ(count(22), ones);
    EXPECT_EQ(count(60), 256 - ones);
    mn::root_button(scr, 1, false);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].index, 1);
}

// The grab never outlives the menu: the menu closes, and the pointer and
// keyboard are free, when the application erases or removes the menu
// object or closes its panel while the menu is open (from a timer or
// message callback, say), and when a press lands outside a menu that no
// held button opened.
TEST_F(PopupTest, GrabIsAlwaysReleased)
{
    struct Case {
        const char *what;
        void (*act)(Ktcore *core, Ktmenu *menu);
    } cases[] = {
        {"erase", [](Ktcore *c, Ktmenu *m) { TKerase(c, 0, m); }},
        {"remove", [](Ktcore *c, Ktmenu *m) { TKdelete(c, 0, m); }},
        {"erase everything", [](Ktcore *c, Ktmenu *) { TKerase(c, 2, NULL); }},
        {"close the panel", [](Ktcore *c, Ktmenu *) { TKclose(c); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!TKchkcore2(core) || core->stat < 0) {
            desc = ctl::panel(KWORK, 0, 0, 1280, 1024);
            core = scr.open(&desc);
            ASSERT_NE(core, nullptr);
        }
        if (!menu->hed.id)
            TKentry(core, 0, menu);
        chosen.clear();
        Ktcore *m = open_at(600, 400);
        ASSERT_NE(m, nullptr);
        move_in(m, 60, 60);
        c.act(core, menu);
        EXPECT_TRUE(mn::other_client_can_grab(scr.root));
        EXPECT_TRUE(mn::other_client_can_grab_keyboard(scr.root));
        EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
        mn::root_button(scr, 1, false);
        EXPECT_TRUE(chosen.empty());
        EXPECT_EQ(menu->event ? menu->event->inf : nullptr, nullptr);
    }
}

// A menu opened by the application (no button held): a press and release
// on an item chooses it; a press outside the menu closes it without a
// choice and frees the pointer.
TEST_F(PopupTest, OpenedWithoutAPress)
{
    TKdrawmenu(core, 0, menu, 200, 200);
    Ktcore *m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    move_in(m, 60, 60);
    mn::root_button(scr, 1, true);
    move_in(m, 61, 61);
    mn::root_button(scr, 1, false);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].index, 1);
    EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);

    chosen.clear();
    TKdrawmenu(core, 0, menu, 200, 200);
    m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(mn::other_client_can_grab(scr.root));
    mn::root_move(scr, 800, 800);
    mn::root_button(scr, 3, true);
    mn::root_button(scr, 3, false);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
    EXPECT_TRUE(mn::other_client_can_grab(scr.root));
}

}  // namespace
