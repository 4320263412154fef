// The real designmain with the protocol peer as designfile, canvasedit and
// propedit, driven with XTest on the private X server: every tool button
// of both parts palettes as canvasedit's log shows it, edit commands
// refused while propedit shows an error panel and sent after it closed,
// the test, reorder and group commands, and canvasedit's 301 templates.
#include "builder.h"

namespace {

// designfile starts canvasedit at LOAD and tells designmain the load is
// done once canvasedit is in the table, so the edit menu shows.
const char kLoad[] =
    "designfile on 99#1 start canvasedit\n"
    "designfile on 20#2 send dm 2 -\n";

// The ids (with the data when given) canvasedit received of a set.
std::vector<std::string> ce_in(const bt::Log &log, const std::set<int> &ids)
{
    std::vector<std::string> r;
    for (auto &l : log.lines())
        if (l.find("\"role\":\"canvasedit\"") != std::string::npos &&
            l.find("\"dir\":\"in\"") != std::string::npos && ids.count((int)bt::number(l, "id"))) {
            size_t d = l.find("\"data\":");
            r.push_back(std::to_string(bt::number(l, "id")) + " " + l.substr(d + 7, l.size() - d - 8));
        }
    return r;
}

std::string tool(int type, int mode, const std::string &label = "")
{
    return "{\"type\":" + std::to_string(type) + ",\"mode\":" + std::to_string(mode) +
           ",\"label\":" + bt::js(label) + "}";
}

class Editing {
public:
    explicit Editing(const std::string &script) : run(std::string(kLoad) + script) {}
    bt::Run run;
    Window dm = 0;

    // Started, LOAD pressed, the edit menu in place.
    bool start()
    {
        run.start();
        dm = run.dm_window();
        if (!dm || !run.registered())
            return false;
        run.click_menu(85, 49);  // LOAD
        const bt::Log &log = run.log();
        return log.wait([&] { return !log.find("designfile", "in", BM_SHOW, "0").empty(); });
    }
    // The one 400 x 400 palette shown.
    Window palette()
    {
        Window w = 0;
        EXPECT_TRUE(kt::wait_for([&] { return (w = run.find_window(400, 400)) != 0; }, 10000));
        if (w) {
            EXPECT_TRUE(kt::wait_viewable(run.dis(), w));
        }
        return w;
    }
    // A menu click whose error panel is closed again.
    void refused(int x, int y, const char *what)
    {
        SCOPED_TRACE(what);
        run.click_menu(x, y);
        Window err = 0;
        ASSERT_TRUE(kt::wait_for([&] { return (err = run.find_named("Brevix Error")) != 0; },
                                 10000));
        ASSERT_TRUE(kt::wait_viewable(run.dis(), err));
        run.close_error_panel(err);
    }
    // Wait until canvasedit has received n messages of a set of ids.
    bool ce_has(const std::set<int> &ids, size_t n)
    {
        return run.log().wait([&] { return ce_in(run.log(), ids).size() >= n; }, 10000);
    }
};

TEST(MenusProcess, EveryToolButtonOfBothPalettesGoesToCanvasedit)
{
    Editing e("");
    ASSERT_TRUE(e.start()) << e.run.output();
    Display *dis = e.run.dis();
    int sw = DisplayWidth(dis, DefaultScreen(dis)), sh = DisplayHeight(dis, DefaultScreen(dis));
    const std::set<int> tool_ids = {BM_TOOL_RESET, BM_TOOL};
    std::vector<std::string> want;
    struct Palette {
        int menu_y;           // its menu button
        int rows;
        std::vector<std::array<int, 4>> tools;  // row, col, type, variant
        int x;                // its place: left of the main panel / of the other
    };
    std::vector<Palette> palettes = {
        {350, 6, {}, sw - 406 - 176 - 406},
        {392, 9, {}, sw - 406 - 176},
    };
    for (auto &t : {std::array<int, 4>{0, 0, 11, 0}, {0, 1, 13, 0}, {0, 2, 14, 0}, {0, 3, 15, 0},
                    {1, 0, 18, 0}, {1, 1, 18, 2}, {1, 2, 18, 1}, {1, 3, 29, 0}, {2, 0, 22, 0},
                    {2, 1, 22, 1}, {2, 2, 22, 2}, {2, 3, 22, 3}, {2, 4, 22, 4}, {3, 0, 32, 0},
                    {3, 1, 32, 1}, {3, 2, 32, 2}, {3, 3, 32, 3}, {3, 4, 32, 4}, {4, 0, 24, 0},
                    {4, 1, 24, 1}, {4, 2, 24, 2}, {4, 3, 24, 3}, {5, 0, 21, 0}, {5, 1, 31, 0},
                    {5, 2, 16, 0}, {5, 3, 25, 0}})
        palettes[0].tools.push_back(t);
    for (auto &t : {std::array<int, 4>{0, 0, 1, 0}, {0, 1, 8, 0}, {0, 2, 19, 0}, {0, 3, 26, 0},
                    {1, 0, 3, 0}, {1, 1, 3, 1}, {1, 2, 3, 2}, {1, 3, 4, 1}, {1, 4, 4, 0},
                    {2, 0, 5, 0}, {2, 1, 5, 1}, {2, 2, 5, 2}, {2, 3, 5, 3}, {2, 4, 5, 4},
                    {3, 0, 50, 0}, {3, 1, 50, 1}, {3, 2, 50, 2}, {4, 0, 7, 0}, {4, 1, 7, 1},
                    {4, 2, 7, 2}, {5, 0, 52, 0}, {5, 1, 52, 1}, {5, 2, 52, 2}, {6, 0, 6, 0},
                    {6, 1, 6, 1}, {6, 2, 6, 2}, {7, 0, 51, 0}, {7, 1, 51, 1}, {7, 2, 51, 2},
                    {8, 0, 10, 0}, {8, 1, 10, 1}, {8, 2, 10, 2}})
        palettes[1].tools.push_back(t);
    ASSERT_EQ(palettes[0].tools.size() + palettes[1].tools.size(), 58u);

    for (auto &p : palettes) {
        SCOPED_TRACE(p.rows);
        e.run.click_menu(85, p.menu_y);
        Window w = e.palette();
        ASSERT_NE(w, 0u);
        int x = 0, y = 0;
        kt::root_position(dis, w, &x, &y);
        EXPECT_EQ(x - 3, p.x);
        EXPECT_EQ(y - 3, sh - 406);
        // taller than its rows, at the top: it snaps to its content
        XMoveResizeWindow(dis, w, x - 3, 0, 400, 700);
        int want_h = p.rows * 68 + 60;
        ASSERT_TRUE(kt::wait_for([&] { return kt::attributes(dis, w).height == want_h; }, 10000))
            << kt::attributes(dis, w).height;
        for (auto &t : p.tools) {
            SCOPED_TRACE(std::to_string(t[2]) + "/" + std::to_string(t[3]));
            size_t before = ce_in(e.run.log(), tool_ids).size();
            for (int k = 0; k < 2; k++)
                e.run.click(w, 22 + t[1] * 68 + 34, 42 + t[0] * 68 + 34);
            want.push_back("19 " + tool(0, 0));
            want.push_back("7 " + tool(t[2], t[3]));
            want.push_back("7 " + tool(0, 0));
            ASSERT_TRUE(e.ce_has(tool_ids, before + 3));
        }
        // a second tool switches the first off
        e.run.click(w, 22 + 34, 42 + 34);
        e.run.click(w, 22 + 68 + 34, 42 + 34);
        want.push_back("19 " + tool(0, 0));
        want.push_back("7 " + tool(p.tools[0][2], 0));
        want.push_back("19 " + tool(0, 0));
        want.push_back("7 " + tool(p.tools[1][2], 0));
        ASSERT_TRUE(e.ce_has(tool_ids, want.size()));
        e.run.click(w, 22 + 68 + 34, 42 + 34);
        want.push_back("7 " + tool(0, 0));
        ASSERT_TRUE(e.ce_has(tool_ids, want.size()));
        e.run.click_menu(85, p.menu_y);  // closes it
        ASSERT_TRUE(kt::wait_for([&] { return e.run.find_window(400, 400) == 0; }, 10000));
    }
    EXPECT_EQ(ce_in(e.run.log(), tool_ids), want);
    e.run.quit();
    EXPECT_EQ(e.run.wait_exit(), 0) << e.run.output();
    e.run.expect_nothing_left();
}

TEST(MenusProcess, CommandsRefusedWhilePropeditShowsAnErrorAndSentAfter)
{
    // propedit opens an error panel once canvasedit is up; the move
    // command (never refused) has canvasedit tell propedit, which then
    // reports its error panel gone
    Editing e("propedit on 20#2 send dm 31 -\n"
              "canvasedit on 8#1 send pe 23 int:0\n"
              "propedit on 23#1 send dm 32 -\n");
    ASSERT_TRUE(e.start()) << e.run.output();
    const bt::Log &log = e.run.log();
    ASSERT_TRUE(log.wait([&] { return !log.find("propedit", "out", BM_ERROR_OPEN).empty(); }));
    const struct {
        const char *name;
        int x, y;
        std::string sent;  // what canvasedit gets once allowed
    } cmds[] = {
        {"copy", 85, 126, "42 null"},
        {"delete", 85, 182, "8 4"},
        {"undo", 85, 210, "41 null"},
        {"panel settings", 85, 651, "8 8"},
        {"detail settings", 85, 623, "8 7"},
        {"paste", 85, 154, "43 null"},
    };
    const std::set<int> ids = {BM_COPY, BM_EDIT_MODE, BM_UNDO, BM_PASTE_ON, BM_ORDER_ON};
    for (auto &c : cmds)
        e.refused(c.x, c.y, c.name);
    e.refused(85, 245, "reorder");
    EXPECT_TRUE(ce_in(log, ids).empty()) << ce_in(log, ids)[0];

    e.run.click_menu(52, 91);  // move: canvasedit, propedit, 32
    ASSERT_TRUE(log.wait([&] { return !log.find("propedit", "out", BM_ERROR_CLOSE).empty(); }));
    std::vector<std::string> want = {"8 0"};
    for (auto &c : cmds) {
        SCOPED_TRACE(c.name);
        e.run.click_menu(c.x, c.y);
        want.push_back(c.sent);
        ASSERT_TRUE(e.ce_has(ids, want.size())) << e.run.output();
        EXPECT_EQ(e.run.find_named("Brevix Error"), 0u);
    }
    EXPECT_EQ(ce_in(log, ids), want);
    e.run.quit();
    EXPECT_EQ(e.run.wait_exit(), 0) << e.run.output();
    e.run.expect_nothing_left();
}

TEST(MenusProcess, TestReorderGroupAndPrintSendWhatTheTablesSay)
{
    Editing e("canvasedit on 87#1 send dm 88 -\n");
    ASSERT_TRUE(e.start()) << e.run.output();
    const struct {
        const char *name;
        int x, y;
        std::string sent;
    } steps[] = {
        {"test mode", 85, 700, "24 1"},
        {"print", 85, 651, "87 null"},
        {"edit mode", 85, 700, "24 2"},
        {"reorder on", 85, 245, "69 null"},
        {"by area", 52, 475, "71 null"},
        {"whole screen", 116, 475, "72 null"},
        {"whole screen off: by area", 116, 475, "71 null"},
        {"to the top", 84, 335, "73 null"},
        {"one down", 84, 395, "75 null"},
        {"reorder off", 85, 245, "70 null"},
        {"group", 85, 483, "80 null"},
        {"group editing", 85, 511, "81 null"},
        {"group editing off", 85, 511, "82 null"},
    };
    const std::set<int> ids = {24, 69, 70, 71, 72, 73, 74, 75, 76, 80, 81, 82, 87};
    std::vector<std::string> want;
    for (auto &s : steps) {
        SCOPED_TRACE(s.name);
        e.run.click_menu(s.x, s.y);
        want.push_back(s.sent);
        ASSERT_TRUE(e.ce_has(ids, want.size())) << e.run.output();
    }
    EXPECT_EQ(ce_in(e.run.log(), ids), want);
    e.run.quit();
    EXPECT_EQ(e.run.wait_exit(), 0) << e.run.output();
    e.run.expect_nothing_left();
}

TEST(MenusProcess, CanvaseditsTemplatesBecomeButtonsThatSelectThemByName)
{
    std::string script;
    for (int i = 1; i <= 301; i++)
        script += "canvasedit on 20#1 send dm 47 text:T" + std::to_string(i) + "\n";
    Editing e(script);
    ASSERT_TRUE(e.start()) << e.run.output();
    const bt::Log &log = e.run.log();
    ASSERT_TRUE(log.wait([&] { return log.find("canvasedit", "out", BM_TPL_ADDED).size() == 301; }));
    e.run.click_menu(85, 434);  // the template palette
    Window w = e.palette();
    ASSERT_NE(w, 0u);
    Display *dis = e.run.dis();
    int x = 0, y = 0;
    kt::root_position(dis, w, &x, &y);
    EXPECT_EQ(x - 3, (DisplayWidth(dis, DefaultScreen(dis)) - 406) / 2) << "centred";
    // the third template: type 255, its number, its name; the buttons
    // lie in a frame panel of their own, mapped after the palette, and a
    // click before it is there would go to the palette
    const int bx = 20 + 2 * 68 + 34, by = 40 + 34;
    ASSERT_TRUE(kt::wait_for([&] {
        Window child = 0;
        int cx, cy;
        XTranslateCoordinates(dis, w, w, bx, by, &cx, &cy, &child);
        return child != 0;
    }, 10000)) << "the template frame mapped";
    e.run.click(w, bx, by);
    ASSERT_TRUE(e.ce_has({BM_TOOL}, 1));
    EXPECT_EQ(ce_in(log, {BM_TOOL_RESET, BM_TOOL}),
              (std::vector<std::string>{"19 " + tool(0, 0), "7 " + tool(255, 3, "T3")}));
    e.run.quit();
    EXPECT_EQ(e.run.wait_exit(), 0) << e.run.output();
    e.run.expect_nothing_left();
}

}  // namespace
