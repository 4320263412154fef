// The demo program on the test's server, driven with XTest: every group of
// objects is drawn, and a tour through the groups - a push and a toggle
// button, a list row, a menu choice, data fields with Japanese input, a
// table cell, scroll bars and the canvas, an input field and an item text,
// typed data fields with a range check and a computed product, a cell and
// the scroll bar of a second-form table, the scrolling text and the raster
// viewport, pointer and motion areas and a pop-up menu - gets each
// control's reaction, read back as pixels and as the messages the demo
// logs on its standard output, without an X error.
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

// The groups of the demo's panel (x, y, w, h) and their face colour.
const int kGroups[][4] = {
    {10, 40, 300, 210}, {320, 40, 300, 210}, {630, 40, 340, 210},
    {10, 260, 200, 240}, {220, 260, 200, 240}, {430, 260, 300, 240}, {740, 260, 230, 240},
    {10, 510, 300, 160}, {320, 510, 320, 160}, {650, 510, 320, 160},
    {10, 680, 300, 200}, {320, 680, 320, 200}, {650, 680, 320, 200},
    {980, 40, 250, 210}, {980, 260, 250, 240}, {980, 510, 250, 160}, {980, 680, 250, 200}};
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

    // Pixels of a rectangle of the panel, read from the server.
    std::vector<unsigned long> area(int x, int y, int w, int h)
    {
        std::vector<unsigned long> px;
        XSync(d, False);
        XImage *im = XGetImage(d, panel, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        if (!im)
            return px;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                px.push_back(XGetPixel(im, i, j) & 0xFFFFFF);
        XDestroyImage(im);
        return px;
    }
    unsigned long at(int x, int y) { return area(x, y, 1, 1).at(0); }
    int count(const std::vector<unsigned long> &px, unsigned long c)
    {
        int n = 0;
        for (unsigned long p : px)
            n += p == c;
        return n;
    }
    // Input at panel coordinates.
    void click(int x, int y) { kt::click(d, ox + x, oy + y); }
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
    void shot(const char *name)
    {
        const char *dir = getenv("KIT_DEMO_SHOTS");
        if (!dir)
            return;
        XSync(d, False);
        XWindowAttributes a = kt::attributes(d, panel);
        int b = a.border_width;
        char crop[64];
        snprintf(crop, sizeof crop, "%dx%d+%d+%d", a.width + 2 * b, a.height + 2 * b, ox - b,
                 oy - b);
        int st;
        std::string out = kt::run(std::string("xwd -root -silent -display '") + display +
                                  "' | /usr/bin/convert xwd:- -crop " + crop + " +repage '" +
                                  dir + "/" + name + ".png' 2>&1", &st);
        EXPECT_EQ(st, 0) << out;
    }

    const char *display = nullptr;
    Display *d = nullptr;
    kt::Program demo;
    Window panel = None;
    int ox = 0, oy = 0;
};

TEST_F(DemoTest, TourOfEveryGroup)
{
    // every group: its raised frame's face, and its heading drawn in it
    for (auto &g : kGroups) {
        EXPECT_EQ(at(g[0] + g[2] - 8, g[1] + g[3] - 6), kGroupFace) << "group at " << g[0] << "," << g[1];
        EXPECT_GT(count(area(g[0] + 4, g[1] + 4, 150, 20), kHeading), 20)
            << "heading of the group at " << g[0] << "," << g[1];
    }
    // objects inside the groups: the drawing objects, the table's rules,
    // the canvas content
    EXPECT_EQ(at(60, 95), 0x50A0FFu) << "raised rectangle";
    EXPECT_EQ(at(260, 185), 0xFFC800u) << "star";
    EXPECT_EQ(at(560, 135), kLampOff);
    shot("demo");

    // message line (its pixels) and the push button
    std::vector<unsigned long> line0 = area(12, 892, 700, 22);
    click(394, 87);
    ASSERT_TRUE(demo.WaitLine("Button \"Press me\" pressed 1 times")) << demo.text;
    click(394, 87);
    ASSERT_TRUE(demo.WaitLine("Button \"Press me\" pressed 2 times")) << demo.text;
    EXPECT_TRUE(kt::wait_for([&] { return area(12, 892, 700, 22) != line0; }))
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

    // Japanese input in the Japanese field: the status line appears in
    // the panel's last group, kanji typed in romaji convert and commit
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

    // the input field: a click past its text puts the caret at the end,
    // Return ends the input
    click(160, 742);
    type(" ok");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Input field: ended by key 13 with \"Type here ok\"")) << demo.text;

    // the item text: Return starts a new line in it, Escape ends it
    click(200, 830);
    key(XK_Return);
    type("ok");
    key(XK_Escape);
    EXPECT_TRUE(demo.WaitLine("Item text: ended by key 27, 79 bytes")) << demo.text;

    // typed data fields: a quantity above its range is refused (the field
    // keeps the input), one within it stands and the computed amount
    // follows; the price takes a new value and shows it with its picture
    std::vector<unsigned long> amount0 = area(472, 766, 146, 18);
    click(520, 719);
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
    EXPECT_TRUE(kt::wait_for([&] { return area(472, 766, 146, 18) != amount0; }))
        << "the amount is computed again";
    click(540, 747);
    for (int i = 0; i < 7; i++)
        key(XK_BackSpace);
    type("2000");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Unit price: 2000 (key 13)")) << demo.text;

    // Japanese in the typed text field: converted and committed, then
    // Return gives the input up
    click(540, 810);
    kt::key(d, XK_Shift_L, true);
    kt::tap(d, XK_space);
    kt::key(d, XK_Shift_L, false);
    type("kanji");
    key(XK_F1);
    key(XK_Return);
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Memo: ended by key 13, 16 bytes", 20000)) << demo.text;

    // the second-form table: a body cell edited (Return goes on to the
    // next cell), then the down arrow of its scroll bar moves the body to
    // its end (the classic rules)
    click(775, 794);
    key(XK_BackSpace);
    key(XK_BackSpace);
    type("99");
    key(XK_Return);
    EXPECT_TRUE(demo.WaitLine("Second-form table: line 4 column 2 now \"99\"")) << demo.text;
    click(930, 834);
    EXPECT_TRUE(demo.WaitLine("Second-form table scrolled: line 4 column 1 at the top left"))
        << demo.text;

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

    // the pointer area reports press and release, the motion area where
    // the pointer is
    click(1040, 750);
    EXPECT_TRUE(demo.WaitLine("Pointer area: press at 1040, 750")) << demo.text;
    EXPECT_TRUE(demo.WaitLine("Pointer area: release at 1040, 750")) << demo.text;
    kt::move_to(d, ox + 1160, oy + 752);
    EXPECT_TRUE(demo.WaitLine("Motion area: pointer at 1160, 752")) << demo.text;

    // the pop-up menu opens under the pointer at the press; once it shows
    // the second item reversed under the pointer, the release there
    // chooses it
    kt::move_to(d, ox + 1100, oy + 830);
    kt::button(d, 1, true);
    Window popup = None;
    EXPECT_TRUE(kt::wait_for([&] {
        Window r;
        int rx, ry, wx, wy;
        unsigned m;
        XQueryPointer(d, DefaultRootWindow(d), &r, &popup, &rx, &ry, &wx, &wy, &m);
        return popup != None && popup != panel;
    })) << "the menu's window is under the pointer";
    // its items (8x16 font) are 21 pixels apart from 36 down, centred; the
    // second one, "Medium" reversed, is mostly the item colour
    int nudge = 0;
    EXPECT_TRUE(kt::wait_for([&] {
        kt::move_to(d, ox + 1100 + (nudge++ & 1), oy + 830 + 1 + 61);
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

    // the menu button opens its pane; a click on an item chooses it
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

    int status = demo.Stop(30000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << "\n" << demo.errors;
    EXPECT_EQ(demo.errors.find("X Error"), std::string::npos) << demo.errors;
}

}  // namespace
