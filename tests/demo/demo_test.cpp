// The demo program on the test's server, driven with XTest: its main panel
// fits a 1366x768 screen, every group of objects is drawn on it and on the
// second panel its "More objects" toggle shows, and a tour through the
// groups - a push and a toggle button, a list row, a data field, a table
// cell, scroll bars and the canvas, the scrolling text and the raster
// viewport, then on the second panel an input field and an item text,
// typed data fields with a range check and a computed product and
// Japanese input, a cell and the scroll bar of a second-form table,
// pointer and motion areas and a pop-up menu, and the panel's close box -
// gets each control's reaction, read back as pixels and as the messages
// the demo logs on its standard output, without an X error.  Japanese
// input in a data field and a menu choice run on a demo of their own, so
// that their screenshots show nothing of the tour.
#include <gtest/gtest.h>

#include "harness.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The demo program on the display, its input kept open until Stop.
bool start_demo(kt::Program &demo, const char *display, const std::string &jserver)
{
    return demo.Start(std::string(KIT_DEMO_EMULATOR) + " '" KIT_DEMO "'",
                      {{"DISPLAY", display},
                       {"KIT_EXAMPLE_ONESHOT", "1"},
                       {"JSERVER", jserver},
                       {"TK_WNN_PATH", KIT_SOURCE_DIR "/tests/japanese/data"}});
}

// Top-level windows by name (WM_NAME), newest last.
std::vector<Window> windows_named(Display *d, const std::string &want)
{
    std::vector<Window> found;
    Window root_ret, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n))
        return found;
    for (unsigned i = 0; i < n; i++) {
        XClassHint hint;
        char *name = nullptr;
        bool match = false;
        if (XFetchName(d, kids[i], &name) && name) {
            match = want == name;
            XFree(name);
        }
        if (!match && XGetClassHint(d, kids[i], &hint)) {
            match = hint.res_name && want == hint.res_name;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        XWindowAttributes a;
        if (match && XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
            found.push_back(kids[i]);
    }
    if (kids)
        XFree(kids);
    return found;
}

// The groups of the demo's panels (x, y, w, h, and 0 for the main panel
// or 1 for the second one) and their face colour.
const int kGroups[][5] = {
    {10, 40, 300, 210, 0}, {320, 40, 300, 210, 0}, {630, 40, 340, 210, 0},
    {10, 260, 200, 240, 0}, {220, 260, 200, 240, 0}, {430, 260, 300, 240, 0},
    {740, 260, 230, 240, 0}, {10, 510, 300, 160, 0}, {320, 510, 320, 160, 0},
    {650, 510, 320, 160, 0}, {10, 40, 300, 200, 1}, {320, 40, 320, 200, 1},
    {650, 40, 320, 200, 1}, {980, 40, 250, 210, 0}, {980, 260, 250, 240, 0},
    {980, 510, 250, 160, 0}, {980, 40, 250, 200, 1}};
const unsigned long kGroupFace = 0xD8D8D8;
const unsigned long kHeading = 0x000080;
const unsigned long kLampOff = 0x606060, kLampOn = 0xFFE600;

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = kt::display24();
        d = XOpenDisplay(display);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(start_demo(demo, display, kt::jserver()));
        int st = 0;
        bool ready = kt::wait_for([&] {
            demo.Drain();
            return demo.text.find("ready\n") != std::string::npos || demo.Exited(&st);
        }, 60000);
        ASSERT_TRUE(ready && demo.text.find("ready\n") != std::string::npos)
            << "stdout: " << demo.text << "\nstderr: " << demo.errors;
        std::vector<Window> w = windows_named(d, "demo");
        ASSERT_EQ(w.size(), 1u);
        panel = w[0];
        kt::root_position(d, panel, &ox, &oy);
    }
    void TearDown() override
    {
        if (d)
            XCloseDisplay(d);
    }

    // Pixels of a rectangle of the main panel (or of window w), read from
    // the server.
    std::vector<unsigned long> area(int x, int y, int w, int h, Window win = None)
    {
        std::vector<unsigned long> px;
        XSync(d, False);
        XImage *im = XGetImage(d, win ? win : panel, x, y, (unsigned)w, (unsigned)h, AllPlanes,
                               ZPixmap);
        if (!im)
            return px;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                px.push_back(XGetPixel(im, i, j) & 0xFFFFFF);
        XDestroyImage(im);
        return px;
    }
    unsigned long at(int x, int y, Window win = None)
    {
        std::vector<unsigned long> px = area(x, y, 1, 1, win);
        return px.empty() ? ~0UL : px[0];
    }
    int count(const std::vector<unsigned long> &px, unsigned long c)
    {
        int n = 0;
        for (unsigned long p : px)
            n += p == c;
        return n;
    }
    // Input at the main panel's coordinates, and at the second panel's.
    void click(int x, int y) { kt::click(d, ox + x, oy + y); }
    void click_more(int x, int y) { kt::click(d, mx + x, my + y); }
    void type(const std::string &s)
    {
        for (char ch : s) {
            KeySym sym = (KeySym)(unsigned char)ch;
            KeyCode kc = XKeysymToKeycode(d, sym);
            bool shift = XkbKeycodeToKeysym(d, kc, 0, 0) != sym;
            if (shift)
                kt::key(d, XK_Shift_L, true);
            kt::tap(d, sym);
            if (shift)
                kt::key(d, XK_Shift_L, false);
        }
    }
    void key(KeySym sym) { kt::tap(d, sym); }
    // With KIT_DEMO_SHOTS naming a directory, the screen around the panel
    // (border and pop-ups over it included) is saved there as NAME.png:
    // tools/demo-screenshot.sh makes the README's pictures this way.
    void shot(const char *name, Window win = None)
    {
        const char *dir = getenv("KIT_DEMO_SHOTS");
        if (!dir)
            return;
        XSync(d, False);
        if (!win)
            win = panel;
        XWindowAttributes a = kt::attributes(d, win);
        int b = a.border_width, x, y;
        kt::root_position(d, win, &x, &y);
        char crop[64];
        snprintf(crop, sizeof crop, "%dx%d+%d+%d", a.width + 2 * b, a.height + 2 * b, x - b,
                 y - b);
        int st;
        std::string out = kt::run(std::string("xwd -root -silent -display '") + display +
                                  "' | /usr/bin/convert xwd:- -crop " + crop + " +repage '" +
                                  dir + "/" + name + ".png' 2>&1", &st);
        EXPECT_EQ(st, 0) << out;
    }

    // Every group of a panel: its raised frame's face, and its heading
    // drawn in it.
    void expect_groups(int which, Window win)
    {
        for (auto &g : kGroups) {
            if (g[4] != which)
                continue;
            EXPECT_EQ(at(g[0] + g[2] - 8, g[1] + g[3] - 6, win), kGroupFace)
                << "group at " << g[0] << "," << g[1] << " of panel " << which;
            EXPECT_GT(count(area(g[0] + 4, g[1] + 4, 150, 20, win), kHeading), 20)
                << "heading of the group at " << g[0] << "," << g[1] << " of panel " << which;
        }
    }
    // The second panel once it shows: its window and place.
    bool more_shown()
    {
        std::vector<Window> w = windows_named(d, "demo-more");
        if (w.size() != 1)
            return false;
        more = w[0];
        kt::root_position(d, more, &mx, &my);
        return true;
    }
    // Japanese input on with Shift+space, romaji typed and converted.
    void convert_kanji()
    {
        kt::key(d, XK_Shift_L, true);
        kt::tap(d, XK_space);
        kt::key(d, XK_Shift_L, false);
        type("kanji");
        key(XK_F1);
    }
    // The n-th time the demo logs line.
    bool wait_nth(const std::string &line, int n)
    {
        auto seen = [&] {
            int k = 0;
            for (size_t at = demo.text.find(line + "\n"); at != std::string::npos;
                 at = demo.text.find(line + "\n", at + 1))
                k++;
            return k;
        };
        int st;
        return kt::wait_for([&] {
            demo.Drain();
            return seen() >= n || demo.Exited(&st);
        }) && seen() >= n;
    }
    // The demo ends when its input closes, without an X error.
    void finish()
    {
        int status = demo.Stop(30000);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << "\n" << demo.errors;
        EXPECT_EQ(demo.errors.find("X Error"), std::string::npos) << demo.errors;
    }

    const char *display = nullptr;
    Display *d = nullptr;
    kt::Program demo;
    Window panel = None, more = None;
    int ox = 0, oy = 0, mx = 0, my = 0;
};

// The main panel and its message line fit a 1366x768 screen where the
// demo puts it; the second panel fits too, and is hidden at the start.
TEST_F(DemoTest, FitsSmallScreen)
{
    XWindowAttributes a = kt::attributes(d, panel);
    int b = a.border_width;
    EXPECT_GE(ox - b, 0);
    EXPECT_GE(oy - b, 0);
    EXPECT_LE(ox + a.width + b, 1366) << "panel " << a.width << " wide at " << ox;
    EXPECT_LE(oy + a.height + b, 768) << "panel " << a.height << " high at " << oy;
    // the message line is the panel's lowest row: its frame's light
    // bottom edge lies inside the panel
    EXPECT_EQ(at(900, 693), 0xFFFFFFu) << "the message line";
    EXPECT_TRUE(windows_named(d, "demo-more").empty()) << "the second panel starts hidden";
    click(1170, 693);
    ASSERT_TRUE(kt::wait_for([&] { return more_shown(); }));
    XWindowAttributes m = kt::attributes(d, more);
    EXPECT_LE(mx + m.width + m.border_width, 1366);
    EXPECT_LE(my + m.height + m.border_width, 768);
    EXPECT_LE(my + m.height + m.border_width, oy + 510) << "the status line group stays in view";
    finish();
}

TEST_F(DemoTest, TourOfEveryGroup)
{
    // every group of the main panel, and objects inside them: the drawing
    // objects, the lamp
    expect_groups(0, panel);
    EXPECT_EQ(at(60, 95), 0x50A0FFu) << "raised rectangle";
    EXPECT_EQ(at(260, 185), 0xFFC800u) << "star";
    EXPECT_EQ(at(560, 135), kLampOff);
    shot("demo");

    // message line (its pixels) and the push button
    std::vector<unsigned long> line0 = area(12, 682, 700, 22);
    click(394, 87);
    ASSERT_TRUE(demo.WaitLine("Button \"Press me\" pressed 1 times")) << demo.text;
    click(394, 87);
    ASSERT_TRUE(demo.WaitLine("Button \"Press me\" pressed 2 times")) << demo.text;
    EXPECT_TRUE(kt::wait_for([&] { return area(12, 682, 700, 22) != line0; }))
        << "the message line shows the message";

    // the toggle button switches the lamp on and off
    // (the message is written before the drawing reaches the server)
    click(535, 87);
    ASSERT_TRUE(demo.WaitLine("Lamp on"));
    EXPECT_TRUE(kt::wait_for([&] { return at(560, 135) == kLampOn; }));
    click(535, 87);
    ASSERT_TRUE(demo.WaitLine("Lamp off"));
    EXPECT_TRUE(kt::wait_for([&] { return at(560, 135) == kLampOff; }));
    // the other button shapes
    click(374, 137);
    EXPECT_TRUE(demo.WaitLine("Round button pressed"));
    click(449, 137);
    EXPECT_TRUE(demo.WaitLine("Diamond button pressed"));

    // a list row
    click(80, 368);
    EXPECT_TRUE(demo.WaitLine("List: Nagoya chosen (item 3)")) << demo.text;

    // the integer field: replace the value, Return ends the input
    click(790, 122);
    key(XK_End);
    for (int i = 0; i < 3; i++)
        key(XK_BackSpace);
    type("1234");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Integer field: 1234")) << demo.text;

    // the multi-line text: two letters and a Return (a new line there)
    // typed into its first line, Escape ends the input
    click(500, 548);
    type("ok");
    key(XK_Return);
    key(XK_Escape);
    EXPECT_TRUE(demo.WaitLine("Multi-line text: input ended by key 27, 172 bytes")) << demo.text;

    // a table cell: the caret goes in front of the one digit, steps over
    // it and deletes it
    click(570, 361);
    key(XK_Right);
    key(XK_BackSpace);
    type("77");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Table: line 3 column 2 now \"77\"")) << demo.text;

    // the scroll bars' arrows jump to the ends (the classic rules)
    click(234, 556);
    EXPECT_TRUE(demo.WaitLine("Horizontal scroll bar at 900")) << demo.text;
    click(34, 556);
    EXPECT_TRUE(demo.WaitLine("Horizontal scroll bar at 0")) << demo.text;
    click(279, 650);
    EXPECT_TRUE(demo.WaitLine("Vertical scroll bar at 750")) << demo.text;

    // the canvas: its vertical bar scrolls the content
    std::vector<unsigned long> canvas0 = area(760, 310, 170, 160);
    click(945, 462);
    EXPECT_TRUE(kt::wait_for([&] { return area(760, 310, 170, 160) != canvas0; }))
        << "the canvas content moved";

    // the scrolling text and the raster viewport: the down arrows of their
    // vertical bars scroll them to the end (the classic rules)
    std::vector<unsigned long> stext0 = area(996, 544, 80, 80);
    click(1086, 622);
    EXPECT_TRUE(kt::wait_for([&] { return area(996, 544, 80, 80) != stext0; }))
        << "the scrolling text moved";
    std::vector<unsigned long> raster0 = area(1122, 542, 80, 80);
    click(1201, 605);
    EXPECT_TRUE(kt::wait_for([&] { return area(1122, 542, 80, 80) != raster0; }))
        << "the raster image moved";

    // the toggle on the message line shows the second panel with its
    // groups
    click(1170, 693);
    ASSERT_TRUE(demo.WaitLine("More objects shown")) << demo.text;
    ASSERT_TRUE(kt::wait_for([&] { return more_shown(); }));
    ASSERT_TRUE(kt::wait_for([&] { return at(300, 234, more) == kGroupFace; }))
        << "the second panel is drawn";
    expect_groups(1, more);
    shot("demo-more", more);

    // the input field: a click past its text puts the caret at the end,
    // Return ends the input
    click_more(160, 102);
    type(" ok");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Input field: ended by key 13 with \"Type here ok\"")) << demo.text;

    // the item text: Return starts a new line in it, Escape ends it
    click_more(200, 190);
    key(XK_Return);
    type("ok");
    key(XK_Escape);
    EXPECT_TRUE(demo.WaitLine("Item text: ended by key 27, 79 bytes")) << demo.text;

    // typed data fields: a quantity above its range is refused (the field
    // keeps the input), one within it stands and the computed amount
    // follows; the price takes a new value and shows it with its picture
    std::vector<unsigned long> amount0 = area(472, 126, 146, 18, more);
    click_more(520, 79);
    key(XK_BackSpace);
    key(XK_BackSpace);
    type("250");
    key(XK_Tab);
    key(XK_BackSpace);
    key(XK_BackSpace);
    key(XK_BackSpace);
    type("30");
    key(XK_Tab);
    ASSERT_TRUE(demo.WaitLine("Quantity: 30 (key 9)")) << demo.text;
    EXPECT_EQ(demo.text.find("Quantity: 250"), std::string::npos) << "out of range, refused";
    EXPECT_TRUE(kt::wait_for([&] { return area(472, 126, 146, 18, more) != amount0; }))
        << "the amount is computed again";
    click_more(540, 107);
    for (int i = 0; i < 7; i++)
        key(XK_BackSpace);
    type("2000");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Unit price: 2000 (key 13)")) << demo.text;

    // Japanese in the typed text field: converted and committed, then
    // Return gives the input up (the status line shows on the main panel)
    click_more(540, 170);
    convert_kanji();
    key(XK_Return);
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Memo: ended by key 13, 16 bytes", 20000)) << demo.text;

    // the second-form table: a body cell edited (Return goes on to the
    // next cell), then the down arrow of its scroll bar moves the body to
    // its end (the classic rules)
    click_more(775, 154);
    key(XK_BackSpace);
    key(XK_BackSpace);
    type("99");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Second-form table: line 4 column 2 now \"99\"")) << demo.text;
    click_more(930, 194);
    EXPECT_TRUE(demo.WaitLine("Second-form table scrolled: line 4 column 1 at the top left"))
        << demo.text;

    // the pointer area reports press and release, the motion area where
    // the pointer is
    click_more(1040, 110);
    EXPECT_TRUE(demo.WaitLine("Pointer area: press at 1040, 110")) << demo.text;
    EXPECT_TRUE(demo.WaitLine("Pointer area: release at 1040, 110")) << demo.text;
    kt::move_to(d, mx + 1160, my + 112);
    EXPECT_TRUE(demo.WaitLine("Motion area: pointer at 1160, 112")) << demo.text;

    // the pop-up menu opens under the pointer at the press; once it shows
    // the second item reversed under the pointer, the release there
    // chooses it
    kt::move_to(d, mx + 1100, my + 190);
    kt::button(d, 1, true);
    Window popup = None;
    EXPECT_TRUE(kt::wait_for([&] {
        Window r;
        int rx, ry, wx, wy;
        unsigned m;
        XQueryPointer(d, DefaultRootWindow(d), &r, &popup, &rx, &ry, &wx, &wy, &m);
        return popup != None && popup != panel && popup != more;
    })) << "the menu's window is under the pointer";
    // its items (8x16 font) are 21 pixels apart from 36 down, centred; the
    // second one, "Medium" reversed, is mostly the item colour
    int nudge = 0;
    EXPECT_TRUE(kt::wait_for([&] {
        kt::move_to(d, mx + 1100 + (nudge++ & 1), my + 190 + 1 + 61);
        XSync(d, False);
        XImage *im = XGetImage(d, popup, 36, 57, 48, 16, AllPlanes, ZPixmap);
        if (!im)
            return false;
        int n = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 48; x++)
                n += (XGetPixel(im, x, y) & 0xFFFFFF) == 0xA00000;
        XDestroyImage(im);
        return n > 48 * 16 / 2;
    })) << "the second item is shown reversed";
    kt::button(d, 1, false);
    EXPECT_TRUE(demo.WaitLine("Pop-up menu: Medium chosen")) << demo.text;

    // the second panel's close box hides it and lets the toggle go; the
    // toggle shows it again and hides it
    click_more(10, 10);
    EXPECT_TRUE(demo.WaitLine("More objects hidden")) << demo.text;
    EXPECT_TRUE(kt::wait_for([&] { return windows_named(d, "demo-more").empty(); }));
    click(1170, 693);
    EXPECT_TRUE(wait_nth("More objects shown", 2)) << demo.text;
    EXPECT_TRUE(kt::wait_for([&] { return more_shown(); }));
    click(1170, 693);
    EXPECT_TRUE(wait_nth("More objects hidden", 2)) << demo.text;
    EXPECT_TRUE(kt::wait_for([&] { return windows_named(d, "demo-more").empty(); }));

    finish();
}

// Japanese input in a data field: the status line appears in the main
// panel's group for it, kanji typed in romaji convert and commit.
TEST_F(DemoTest, JapaneseInputInField)
{
    std::vector<unsigned long> status0 = area(664, 604, 292, 50);
    click(930, 84);
    key(XK_End);
    for (int i = 0; i < 5; i++)
        key(XK_BackSpace);
    kt::key(d, XK_Shift_L, true);
    kt::tap(d, XK_space);
    kt::key(d, XK_Shift_L, false);
    EXPECT_TRUE(kt::wait_for([&] { return area(664, 604, 292, 50) != status0; }))
        << "the status line is drawn in the panel";
    type("kanji");
    key(XK_F1);
    shot("demo-japanese");
    key(XK_Return);
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Japanese field: \xb4\xc1\xbb\xfa", 20000)) << demo.text;
    finish();
}

// The menu button opens its pane; a click on an item chooses it and the
// pane goes.
TEST_F(DemoTest, MenuChoice)
{
    click(300, 315);
    std::vector<Window> panes;
    ASSERT_TRUE(kt::wait_for([&] { return !(panes = windows_named(d, "menu")).empty(); }));
    shot("demo-menu");
    int px, py;
    kt::root_position(d, panes.back(), &px, &py);
    XWindowAttributes pa = kt::attributes(d, panes.back());
    kt::click(d, px + pa.width / 2, py + pa.height - 15);   // the last item
    SCOPED_TRACE("pane " + std::to_string(pa.width) + "x" + std::to_string(pa.height));
    EXPECT_TRUE(demo.WaitLine("Menu File: item 14 chosen")) << demo.text;
    EXPECT_TRUE(kt::wait_for([&] { return windows_named(d, "menu").empty(); }));
    finish();
}

}  // namespace
