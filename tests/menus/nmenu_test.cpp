// The new menus under real pointer input: the pane grid read back in
// pixels, cascades chosen by press-drag-release and by click-move-click,
// greyed, heading and separator cells, closing by a press outside, the
// menu and bar buttons, pop-ups opened by the application, dragging a
// pane by its title, the subb and sube reports, and the grab, which ends
// with the menu.
#include "menus.h"

using ctl::str;

namespace {

struct Report {
    char kind;      // 'b' subb, 'e' sube
    int id;
    Ktmpane *pane;
    bool operator==(const Report &o) const
    {
        return kind == o.kind && id == o.id && pane == o.pane;
    }
};

std::ostream &operator<<(std::ostream &os, const Report &r)
{
    return os << r.kind << r.id << "@" << (void *)r.pane;
}

std::vector<Report> reports;
int subb_result = 0;

int on_subb(Ktcore *, int id, Ktnmenu *, Ktmpane *pane)
{
    reports.push_back({'b', id, pane});
    return id == -1 ? subb_result : 0;
}

int on_sube(Ktcore *, int id, Ktnmenu *, Ktmpane *pane)
{
    reports.push_back({'e', id, pane});
    return 0;
}

const char kPane[] = "#200200200";
const char kLight[] = "#255255255";
const char kDark[] = "#064064064";
const char kInk[] = "#000000000";

Ktmitem item(int type, const char *sym, int id, int flg = 1, Ktmpane *pane = nullptr)
{
    Ktmitem it;
    memset(&it, 0, sizeof it);
    it.type = type;
    it.sc = str(kInk);
    it.sym = str(sym);
    it.pane = pane;
    it.id = (XID)id;
    it.flg = flg;
    return it;
}

Ktmpane pane_rec(int w, int h, const char *titl, Ktmitem *items)
{
    Ktmpane p;
    memset(&p, 0, sizeof p);
    p.w = w;
    p.h = h;
    p.pc = str(kPane);
    p.hc = str(kLight);
    p.bc = str(kDark);
    p.font = 8;
    p.titl = titl ? str(titl) : nullptr;
    p.item = items;
    return p;
}

Ktnmenu menu_rec(int mode, int mask, int x, int y, int w, int h, Ktmpane *pane)
{
    Ktnmenu m;
    memset(&m, 0, sizeof m);
    m.hed.type = KONMENU;
    m.hed.flag = 1;
    m.mode = mode;
    m.mask = mask;
    m.x = x;
    m.y = y;
    m.w = w;
    m.h = h;
    m.wh = 2;
    m.font = 8;
    m.sym = str("File");
    m.pc = str("#180180180");
    m.sc = str(kInk);
    m.hc = str(kLight);
    m.bc = str(kDark);
    m.pane = pane;
    m.subb = on_subb;
    m.sube = on_sube;
    return m;
}

class NmenuTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void SetUp() override
    {
        reports.clear();
        subb_result = 0;
        ASSERT_NE(scr.root, nullptr);
        ASSERT_EQ(TKldfont(scr.root, 8, str("8x16"), str("k14")), 0);
        desc = ctl::panel(KWORK, 0, 0, 1280, 1024);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
        mn::root_move(scr, 700, 700);
    }
    // The root pane of the layout case: 200 x 120 with a title; text,
    // text, break, text, heading, separator.
    Ktmpane &layout_pane()
    {
        Ktmitem *items = &keep(std::array<Ktmitem, 7>{
            item(1, "one", 11), item(1, "two", 12), item(5, "", 0), item(1, "three", 13),
            item(4, "Head", 14), item(7, "", 15), item(0, "", 0)})[0];
        return keep(pane_rec(200, 120, "Pane", items));
    }
    // A root pane with a cascade: a, more (opens x, y), c.
    Ktmpane &cascade_pane(Ktmpane **sub)
    {
        Ktmitem *subitems = &keep(std::array<Ktmitem, 3>{item(1, "x", 21), item(1, "y", 22),
                                                         item(0, "", 0)})[0];
        *sub = &keep(pane_rec(100, 80, nullptr, subitems));
        Ktmitem *items = &keep(std::array<Ktmitem, 4>{
            item(1, "a", 1), item(3, "more", 2, 1, *sub), item(1, "c", 3), item(0, "", 0)})[0];
        return keep(pane_rec(120, 90, nullptr, items));
    }
    Ktnmenu &region_menu(Ktmpane *pane, int mask = 256)
    {
        Ktnmenu &m = keep(menu_rec(0, mask, 0, 0, 1280, 1024, pane));
        TKentry(core, 0, &m);
        return m;
    }
    void move_in(Ktcore *m, int x, int y)
    {
        int rx, ry;
        scr.to_root(m, x, y, &rx, &ry);
        mn::root_move(scr, rx, ry);
    }
    unsigned long px(Ktcore *m, int x, int y) { return scr.pixel(m, x, y); }
    unsigned long colour(const char *c) { return scr.colour(core, c); }
    // Whether the cell whose top-left pixel is at (x, y) of pane m shows
    // the raised bevel of the highlight.
    bool lit(Ktcore *m, int x, int y) { return px(m, x, y) == colour(kLight); }
    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// w 200, h 120, a title and text, text, break, text, heading, separator:
// two columns of three rows, cells of 100 x 33 below the 20-pixel title,
// rows at 20, 53 and 86.  Dragging over the cells highlights the texts,
// never the heading or the separator; the release chooses.
TEST_F(NmenuTest, PaneLayoutAndChoice)
{
    Ktmpane &pane = layout_pane();
    Ktnmenu &menu = region_menu(&pane);
    mn::root_move(scr, 400, 300);
    mn::root_button(scr, 1, true);
    Ktcore *m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(menu.inf, nullptr);
    EXPECT_EQ(menu.flg, 1);
    EXPECT_EQ(menu.inf->wc, 2);
    EXPECT_EQ(menu.inf->hc, 3);
    EXPECT_EQ(menu.inf->w, 100);
    EXPECT_EQ(menu.inf->h, 33);
    EXPECT_EQ(menu.inf->oy, 20);
    int ox, oy;
    kt::root_position(scr.root->dis, m->kit, &ox, &oy);
    EXPECT_EQ(ox, 300 + 1);
    EXPECT_EQ(oy, 300 + 1);
    EXPECT_EQ(reports, (std::vector<Report>{{'b', -1, &pane}}));
    EXPECT_FALSE(mn::other_client_can_grab(scr.root));

    struct Cell {
        int col, row;
        bool choosable;
    } cells[] = {{0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 0, true}, {1, 1, false},
                 {1, 2, false}};
    for (auto &c : cells) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        move_in(m, c.col * 100 + 50, 20 + c.row * 33 + 16);
        for (auto &o : cells) {
            bool on = c.choosable && o.col == c.col && o.row == c.row;
            int x = o.col * 100 + 1, y = 20 + o.row * 33 + 1;
            EXPECT_EQ(lit(m, x, y), on) << "cell " << o.col << "," << o.row;
            EXPECT_EQ(lit(m, x, y - 1), false) << "above the cell";
        }
    }
    // the heading's raised rule at its cell's bottom, the separator's
    // sunken line across the middle of its cell
    EXPECT_EQ(px(m, 101, 53 + 30), colour(kLight));
    EXPECT_EQ(px(m, 101, 53 + 31), colour(kDark));
    EXPECT_EQ(px(m, 102, 86 + 15), colour(kDark));
    EXPECT_EQ(px(m, 102, 86 + 16), colour(kLight));

    move_in(m, 150, 30);
    mn::root_button(scr, 1, false);
    EXPECT_EQ(reports, (std::vector<Report>{{'b', -1, &pane}, {'e', 13, &pane}}));
    EXPECT_EQ(menu.flg, 0);
    EXPECT_EQ(menu.inf, nullptr);
    EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
    EXPECT_EQ(core->point, nullptr);
    EXPECT_TRUE(mn::other_client_can_grab(scr.root));
    EXPECT_TRUE(mn::other_client_can_grab_keyboard(scr.root));
    TKdelete(core, 0, &menu);
}

// A cascade item chosen by press-drag-release and by click-move-click
// gives the same id, with subb told of each pane before it opens.
TEST_F(NmenuTest, CascadeBothWays)
{
    Ktmpane *sub = nullptr;
    Ktmpane &pane = cascade_pane(&sub);
    Ktnmenu &menu = region_menu(&pane);
    // cells of 120 x 30; "more" is row 1; its arrow end starts 2 cells and
    // 2 pixels from the right: x > 120 - 18
    for (bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "press-drag-release" : "click-move-click");
        reports.clear();
        mn::root_move(scr, 400, 300);
        if (drag) {
            mn::root_button(scr, 1, true);
        } else {
            mn::root_button(scr, 1, true);
            mn::root_button(scr, 1, false);
        }
        Ktcore *m = mn::wait_popups(scr, 1);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(menu.inf->mode, drag ? 0 : 1);
        if (drag) {
            move_in(m, 50, 45);     // over "more", before its arrow end
            EXPECT_EQ(mn::popups(scr.root).size(), 1u);
            move_in(m, 110, 45);    // past it: the cascade opens
        } else {
            move_in(m, 50, 45);
            mn::root_button(scr, 1, true);
            mn::root_button(scr, 1, false);     // a release opens it
        }
        Ktcore *c = mn::wait_popups(scr, 2);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(menu.inf->fore, nullptr);
        EXPECT_EQ(menu.inf->fore->id, (XID)2);
        EXPECT_EQ(menu.inf->mode, 2);
        // the cascade's top is level with the row of its item
        int cx, cy, rx, ry;
        kt::root_position(scr.root->dis, c->kit, &cx, &cy);
        kt::root_position(scr.root->dis, m->kit, &rx, &ry);
        EXPECT_EQ(cy, ry + 30);
        move_in(c, 50, 60);         // "y"
        if (!drag)
            mn::root_button(scr, 1, true);
        mn::root_button(scr, 1, false);
        EXPECT_EQ(reports, (std::vector<Report>{{'b', -1, &pane}, {'b', 2, sub}, {'e', 22, sub}}));
        EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
        EXPECT_TRUE(mn::other_client_can_grab(scr.root));
    }
    TKdelete(core, 0, &menu);
}

// Moving back left of an open cascade closes it and tells subb that the
// root pane (-1) is active again; with a cascade open, a press and release
// outside every pane close all panes with -1.
TEST_F(NmenuTest, LeavingCascadesAndPressingOutside)
{
    Ktmpane *sub = nullptr;
    Ktmpane &pane = cascade_pane(&sub);
    Ktnmenu &menu = region_menu(&pane);
    mn::root_move(scr, 400, 300);
    mn::root_button(scr, 1, true);
    Ktcore *m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    move_in(m, 110, 45);
    ASSERT_NE(mn::wait_popups(scr, 2), nullptr);
    move_in(m, 20, 15);         // back over "a", left of the cascade
    EXPECT_TRUE(mn::wait_popups(scr, 1) != nullptr);
    EXPECT_EQ(menu.inf->fore, nullptr);
    EXPECT_EQ(reports, (std::vector<Report>{{'b', -1, &pane}, {'b', 2, sub}, {'b', -1, &pane}}));
    EXPECT_TRUE(lit(m, 1, 1)) << "a is highlighted";
    mn::root_button(scr, 1, false);
    EXPECT_EQ(reports.back(), (Report{'e', 1, &pane}));

    for (int outside_x : {1200, 5}) {
        SCOPED_TRACE(outside_x);
        reports.clear();
        mn::root_move(scr, 400, 300);
        mn::root_button(scr, 1, true);
        mn::root_button(scr, 1, false);
        m = mn::wait_popups(scr, 1);
        ASSERT_NE(m, nullptr);
        move_in(m, 50, 45);
        mn::root_button(scr, 1, true);
        mn::root_button(scr, 1, false);
        ASSERT_NE(mn::wait_popups(scr, 2), nullptr);
        mn::root_move(scr, outside_x, 1000);
        mn::root_button(scr, 1, true);
        mn::root_button(scr, 1, false);
        EXPECT_EQ(reports.back(), (Report{'e', -1, &pane}));
        EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
        EXPECT_EQ(menu.flg, 0);
        EXPECT_TRUE(mn::other_client_can_grab(scr.root));
    }
    TKdelete(core, 0, &menu);
}

// A greyed item is never highlighted and a release on it gives -1; a
// checked item shows its mark at the cell's left, 7 pixels above the
// middle.
TEST_F(NmenuTest, GreyedAndCheckedItems)
{
    Ktmitem *items = &keep(std::array<Ktmitem, 4>{item(1, "on", 1, 2), item(1, "off", 2, 0),
                                                  item(1, "plain", 3), item(0, "", 0)})[0];
    Ktmpane &pane = keep(pane_rec(100, 90, nullptr, items));
    Ktnmenu &menu = region_menu(&pane);
    mn::root_move(scr, 400, 300);
    mn::root_button(scr, 1, true);
    Ktcore *m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    // check mark of "on": origin (2, 15 - 7); (5, 10) and (9, 7) lie in it
    EXPECT_EQ(px(m, 2 + 5, 8 + 10), colour(kInk));
    EXPECT_EQ(px(m, 2 + 7, 8 + 8), colour(kInk));
    EXPECT_EQ(px(m, 2 + 12, 8 + 12), colour(kPane));
    // the greyed cell is covered by the pane colour every other pixel
    int ink = 0;
    for (int y = 30; y < 60; y++)
        for (int x = 0; x < 100; x++)
            ink += px(m, x, y) == colour(kInk);
    int plain = 0;
    for (int y = 60; y < 90; y++)
        for (int x = 0; x < 100; x++)
            plain += px(m, x, y) == colour(kInk);
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, plain) << "the greyed text loses pixels to the stipple";
    move_in(m, 50, 45);
    EXPECT_FALSE(lit(m, 1, 31));
    EXPECT_EQ(menu.event->item, nullptr);
    move_in(m, 50, 15);
    EXPECT_TRUE(lit(m, 1, 1));
    move_in(m, 50, 46);
    EXPECT_FALSE(lit(m, 1, 31));
    EXPECT_FALSE(lit(m, 1, 1));
    mn::root_button(scr, 1, false);
    EXPECT_EQ(reports.back(), (Report{'e', -1, &pane}));
    TKdelete(core, 0, &menu);
}

// Menu button and bar button: where the pane drops, how the open button
// is drawn; subb refusing the root pane makes the press result its own.
TEST_F(NmenuTest, ButtonsAnchorsAndRefusal)
{
    Ktmpane &pane = layout_pane();
    struct Case {
        int mode, wh;
        int left, top;          // the pane's window, outer corner
        const char *open_face;  // the button's face while open
    } cases[] = {
        {1, 2, 100 + 40 - 100, 200 + 30, "#180180180"},
        {3, 2, 100, 200 + 30, "#180180180"},
        {3, 0, 100, 200 + 30, kLight},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.wh));
        reports.clear();
        Ktnmenu &menu = keep(menu_rec(c.mode, 256, 100, 200, 80, 30, &pane));
        menu.wh = c.wh;
        TKentry(core, 0, &menu);
        EXPECT_EQ(scr.pixel(core, 104, 204), colour("#180180180")) << "closed face";
        mn::root_move(scr, 110, 210);
        mn::root_button(scr, 1, true);
        Ktcore *m = mn::wait_popups(scr, 1);
        ASSERT_NE(m, nullptr);
        int ox, oy;
        kt::root_position(scr.root->dis, m->kit, &ox, &oy);
        EXPECT_EQ(ox, c.left + 1);
        EXPECT_EQ(oy, c.top + 1);
        EXPECT_EQ(scr.pixel(core, 104, 204), colour(c.open_face)) << "open face";
        mn::root_button(scr, 1, false);     // a click: the pane stays
        EXPECT_EQ(mn::popups(scr.root).size(), 1u);
        mn::root_button(scr, 1, true);      // on the button, outside the pane
        mn::root_button(scr, 1, false);
        EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
        EXPECT_EQ(reports.back(), (Report{'e', -1, &pane}));
        EXPECT_EQ(scr.pixel(core, 104, 204), colour("#180180180")) << "closed again";
        TKdelete(core, 0, &menu);
    }
    // subb refuses the root pane: the press result is its result
    Ktnmenu &menu = region_menu(&pane);
    subb_result = 1;
    reports.clear();
    mn::root_move(scr, 500, 500);
    kt::button(scr.root->dis, 1, true);
    EXPECT_EQ(kt::pump(scr.root), 1);
    mn::root_button(scr, 1, false);
    EXPECT_TRUE(mn::popups(scr.root).empty());
    EXPECT_EQ(menu.flg, 0);
    EXPECT_EQ(reports, (std::vector<Report>{{'b', -1, &pane}}));
    TKdelete(core, 0, &menu);
}

// A pane with no row (only column breaks, or no items) does not open.
TEST_F(NmenuTest, PanesWithoutRowsAreRefused)
{
    Ktmitem *breaks = &keep(std::array<Ktmitem, 3>{item(5, "", 0), item(5, "", 0),
                                                   item(0, "", 0)})[0];
    Ktmitem *none = &keep(std::array<Ktmitem, 1>{item(0, "", 0)})[0];
    for (Ktmitem *items : {breaks, none}) {
        Ktmpane &pane = keep(pane_rec(100, 90, nullptr, items));
        Ktnmenu &menu = region_menu(&pane);
        EXPECT_EQ(TKmkmenu(0, core, &menu, &pane, 10, 10, 0), nullptr);
        mn::root_move(scr, 500, 500);
        mn::root_button(scr, 1, true);
        EXPECT_TRUE(mn::popups(scr.root).empty());
        mn::root_button(scr, 1, false);
        EXPECT_EQ(menu.flg, 0);
        EXPECT_TRUE(mn::other_client_can_grab(scr.root));
        TKdelete(core, 0, &menu);
    }
}

// Erasing an open menu reports the highlighted item; removing it or
// closing its panel reports nothing; every way frees the pointer.
TEST_F(NmenuTest, ClosedFromOutside)
{
    Ktmpane &pane = layout_pane();
    struct Case {
        const char *what;
        void (*act)(Ktcore *, Ktnmenu *);
        bool reported;
    } cases[] = {
        {"erase", [](Ktcore *c, Ktnmenu *m) { TKerase(c, 0, m); }, true},
        {"remove", [](Ktcore *c, Ktnmenu *m) { TKdelete(c, 0, m); }, false},
        {"close the panel", [](Ktcore *c, Ktnmenu *) { TKclose(c); }, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!TKchkcore2(core) || core->stat < 0) {
            desc = ctl::panel(KWORK, 0, 0, 1280, 1024);
            core = scr.open(&desc);
            ASSERT_NE(core, nullptr);
        }
        Ktnmenu &menu = region_menu(&pane);
        reports.clear();
        mn::root_move(scr, 400, 300);
        mn::root_button(scr, 1, true);
        Ktcore *m = mn::wait_popups(scr, 1);
        ASSERT_NE(m, nullptr);
        move_in(m, 50, 60);     // "two"
        c.act(core, &menu);
        EXPECT_TRUE(mn::other_client_can_grab(scr.root));
        EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
        std::vector<Report> want = {{'b', -1, &pane}};
        if (c.reported)
            want.push_back({'e', 12, &pane});
        mn::root_button(scr, 1, false);
        EXPECT_EQ(reports, want);
        EXPECT_EQ(menu.inf, nullptr);
        EXPECT_EQ(menu.flg, 0);
        if (TKchkcore2(core) && core->stat >= 0)
            TKdelete(core, 0, &menu);
    }
}

// A pop-up opened by the application from a press callback: centred on
// the object's x at its y; the press's release completes the opening
// click, the next click chooses.
TEST_F(NmenuTest, PopupOpenedFromAPressCallback)
{
    static Ktnmenu *popup;
    Ktmpane &pane = layout_pane();
    popup = &keep(menu_rec(2, 256, 600, 400, 0, 0, &pane));
    TKentry(core, 0, popup);
    auto open = [](Ktcore *c, int, int, int type, Ktpoit *) {
        if (type == ButtonPress) {
            popup->flg = 1;
            TKdisplay(c, 0, popup);
        }
        return 0;
    };
    Ktpoit &area = keep(ctl::region(256, 0, 0, 300, 300, "area", open));
    TKentry(core, 0, &area);
    mn::root_move(scr, 100, 100);
    mn::root_button(scr, 1, true);
    Ktcore *m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    int ox, oy;
    kt::root_position(scr.root->dis, m->kit, &ox, &oy);
    EXPECT_EQ(ox, 600 - 100 + 1);
    EXPECT_EQ(oy, 400 + 1);
    EXPECT_EQ(popup->inf->mode, 0);
    mn::root_button(scr, 1, false);
    EXPECT_EQ(mn::popups(scr.root).size(), 1u) << "the opening click";
    EXPECT_EQ(popup->inf->mode, 1);
    move_in(m, 50, 30);
    mn::root_button(scr, 1, true);
    mn::root_button(scr, 1, false);
    EXPECT_EQ(reports, (std::vector<Report>{{'e', 11, &pane}}));
    EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
    TKdelete(core, 0, &area);
    TKdelete(core, 0, popup);
}

// Button 1 on the title drags the pane; another button of the menu there
// chooses row 0 of the column under the pointer (cells higher than the
// title band).
TEST_F(NmenuTest, TitleDragAndTitleBand)
{
    Ktmpane &pane = layout_pane();
    Ktnmenu &menu = region_menu(&pane, 256 | 1024);
    mn::root_move(scr, 400, 300);
    mn::root_button(scr, 1, true);
    mn::root_button(scr, 1, false);
    Ktcore *m = mn::wait_popups(scr, 1);
    ASSERT_NE(m, nullptr);
    int rx, ry;
    scr.to_root(m, 150, 10, &rx, &ry);
    mn::root_move(scr, rx, ry);
    mn::root_button(scr, 1, true);
    EXPECT_EQ(menu.inf->butn->flg, 1) << "title button pressed";
    mn::root_move(scr, rx + 50, ry + 30);
    mn::root_move(scr, rx + 70, ry + 40);
    mn::root_button(scr, 1, false);
    EXPECT_EQ(menu.inf->butn->flg, 0);
    EXPECT_TRUE(kt::wait_for([&] {
        int x, y;
        kt::root_position(scr.root->dis, m->kit, &x, &y);
        return x == 300 + 70 + 1 && y == 300 + 40 + 1;
    }));
    EXPECT_TRUE(reports.size() == 1) << "nothing chosen by the drag";
    // button 3 on the title band, over the right column: "three"
    move_in(m, 150, 10);
    mn::root_button(scr, 3, true);
    mn::root_button(scr, 3, false);
    EXPECT_EQ(reports.back(), (Report{'e', 13, &pane}));
    EXPECT_TRUE(mn::wait_popups(scr, 0) == nullptr);
    TKdelete(core, 0, &menu);
}

}  // namespace
