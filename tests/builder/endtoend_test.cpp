// The builder end to end on the private X server: the real designmain,
// designfile and propedit from the build's home tree, the protocol peer as
// canvasedit selecting each object of a prepared design in turn (each
// register of propedit, its 13, moves it on to the next), propedit's
// panels edited with XTest where the panels' own descriptors place their
// buttons, the design saved, srcmaker's windows writing the main source
// and the makefile, make building them against the home tree's kit, and
// the program's pixels read back; nothing of the run is left.
#include "builder.h"
#include "sgenwin.h"

#include "nmenu.h"
#include "dpanels.h"
#include "ppanels.h"
#include "table2.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <sys/msg.h>

namespace {

// Generous deadlines for the instrumented build.
int slow(int ms) { return std::string(KIT_VARIANT_NAME) == "native" ? ms : ms * 4; }

std::string hexw(Window w)
{
    char b[32];
    snprintf(b, sizeof b, "%x", (unsigned)w);
    return b;
}

// The row of a panel descriptor whose button shows text.
const PE_ROW &row_of(const PE_PANEL &p, const char *text)
{
    for (int i = 0; i < p.nrows; i++)
        if (p.rows[i].text == text)
            return p.rows[i];
    ADD_FAILURE() << "no row " << text;
    return p.rows[0];
}

// The preview of the cell window (inside its view's frame at 22, 52):
// the centres of the two cells of the prepared table, six units of eight
// wide and one row of sixteen high, right of and below the title strips.
const int kPreviewX = 22, kPreviewY = 52;
const int kCell0X = 35 + 24, kCell1X = 35 + 48 + 24, kCellY = 34 + 8;

// A point of the screen no window of the run covers.
const int kBareX = 700, kBareY = 300;

// The chooser's user list starts with the sixteen built-in colours.
enum { kRowRed = 6, kRowGreen = 7 };

// The objects of the prepared design in the order the peer selects them:
// the first when designmain's detail settings are turned on (8), with
// propedit shown as the canvas editor shows it then, each next one when
// propedit has rewritten a record (13).
const char *const kOrder[] = {"b1", "r1", "s1", "id1", "ls1", "tb1", "t2", "nm1"};

std::string peer_script()
{
    std::string s = std::string("canvasedit on 8#1 send pe 99 byte:1\n") +
                    "canvasedit on 8#1 send pe 25 text:" + kOrder[0] + "\n";
    for (size_t i = 1; i < sizeof kOrder / sizeof *kOrder; i++)
        s += "canvasedit on 13#" + std::to_string(i) + " send pe 25 text:" + kOrder[i] + "\n";
    return s;
}

// The run: designmain, designfile and propedit real, the peer as
// canvasedit; designmain's standard output (which its children share)
// traces what each program receives.
class Builder {
public:
    Builder() : run(peer_script(), {}) {}

    bt::Run run;
    Window dm = 0, pe = 0;

    Display *dis() { return run.dis(); }
    const bt::Log &log() { return run.log(); }
    size_t count(const std::string &text)
    {
        size_t n = 0;
        for (auto &l : bt::lines_of(run.output()))
            n += l.find(text) != std::string::npos;
        return n;
    }
    // Started, designfile and propedit registered with designmain.
    bool start(const std::string &design)
    {
        kt::write_file(run.cwd() + "/d.inf", design);
        run.start({{"RECV", "on"}, {"BRVXSEND", "on"}, {"BREVIX_ROOT_MARGIN", "off"}});
        dm = run.dm_window();
        if (!dm)
            return false;
        // both registered: designmain has sent each its table
        std::string table = "TKsend( " + hexw(dm) + "->";
        if (!kt::wait_for([&] {
                size_t n = 0;
                for (auto &l : bt::lines_of(run.output()))
                    n += l.rfind(table, 0) == 0 && l.find(" 20 ") != std::string::npos;
                return n >= 2;
            }, slow(20000)))
            return false;
        pe = run.find_named("Brevix Detail", false);
        return pe != 0;
    }
    // LOAD, the design's name typed into the file panel: canvasedit has
    // it, and designmain's wait panel has gone.
    bool load()
    {
        run.click_menu(85, 49);
        Window fp = 0;
        if (!kt::wait_for([&] { return (fp = run.find_named("Brevix File Window")) != 0; }, 10000))
            return false;
        run.type_into(fp, 700, 300, "d.inf");
        return log().wait([&] { return !log().events("canvasedit", "loaded").empty(); }, slow(20000)) &&
               kt::wait_for([&] {
                   return count("Menu Recve 65") >= 1 && run.find_window(300, 105) == 0 &&
                          run.find_named("Brevix File Window") == 0;
               }, 10000);
    }
    // Detail settings turned on in designmain's menu, once propedit has
    // the loaded design's records.
    void details()
    {
        ASSERT_TRUE(kt::wait_for([&] { return count("Set Recve 2 ") == 1; }, slow(10000))) << run.output();
        run.click_menu(20 + 65, 609 + 14);
        EXPECT_TRUE(log().wait([&] { return log().find("canvasedit", "in", BM_EDIT_MODE, "7").size() == 1; }))
            << run.output();
    }
    // propedit has taken the selection of label (its panel shows it).
    bool selected(const std::string &label)
    {
        return kt::wait_for([&] { return count("Set Recve 25 " + label) == 1; }, slow(10000)) &&
               kt::wait_for([&] {
                   int x = 0, y = 0;
                   kt::root_position(dis(), pe, &x, &y);
                   return kt::attributes(dis(), pe).map_state == IsViewable &&
                          x + 800 <= DisplayWidth(dis(), DefaultScreen(dis())) &&
                          y + 400 <= DisplayHeight(dis(), DefaultScreen(dis())) && on_top(pe);
               }, 10000);
    }

    // ---- propedit's panel, in its own coordinates
    void click(int x, int y) { run.click(pe, x, y); }
    void press(const PE_ROW &r) { click(r.bx + r.bw / 2, r.by + 10); }
    // A key-in row: its button, the old text deleted, the new one typed
    // and Return.  The button is drawn in while its field has the keys:
    // the keys go once it is, the next step once it is out again.
    void key(const PE_ROW &r, const std::string &text)
    {
        bool toggles = r.form != PE_F_NONE;
        if (toggles) {
            ASSERT_TRUE(kt::wait_for([&] { return out(r); }, slow(10000))) << r.text << ": drawn out";
        }
        press(r);
        if (toggles) {
            ASSERT_TRUE(kt::wait_for([&] { return in(r); }, slow(10000)))
                << r.text << ": the field takes the keys";
        }
        take_keys(r.bx + r.bw / 2, r.by + 10);
        for (int i = 0; i < 16; i++)
            kt::tap(dis(), XK_Delete);
        kt::tap(dis(), XK_BackSpace);
        sw::type(dis(), text);
        kt::tap(dis(), XK_Return);
        if (toggles) {
            ASSERT_TRUE(kt::wait_for([&] { return out(r); }, slow(10000))) << r.text << ": the entry ended";
        }
    }
    // A row's button drawn out (its top edge light) or in (dark).
    unsigned long edge(const PE_ROW &r) { return kt::pixel(dis(), pe, r.bx + 5, r.by + 1) & 0xffffff; }
    bool out(const PE_ROW &r) { return edge(r) == 0xffffff; }
    bool in(const PE_ROW &r) { return edge(r) != 0xffffff && edge(r) != 0xc0c0c0; }
    // Pixels of a colour in the left half of propedit's panel (the
    // chooser opens over the right half).
    size_t colour_count(unsigned long colour)
    {
        XImage *img = XGetImage(dis(), pe, 0, 0, 400, 400, AllPlanes, ZPixmap);
        size_t n = 0;
        for (int y = 0; img && y < 400; y++)
            for (int x = 0; x < 400; x++)
                n += (XGetPixel(img, x, y) & 0xffffff) == colour;
        if (img)
            XDestroyImage(img);
        return n;
    }
    // The keyboard to propedit, which holds key input now: it takes the
    // focus when the pointer enters it (a panel that held the focus
    // before keeps it until then), so the pointer leaves for the bare
    // root and comes back to (x, y).
    void take_keys(int x, int y)
    {
        if (run.keys_reach(pe))
            return;
        kt::move_to(dis(), kBareX, kBareY);
        int rx, ry;
        kt::root_position(dis(), pe, &rx, &ry);
        kt::move_to(dis(), rx + x, ry + y);
        EXPECT_TRUE(kt::wait_for([&] { return run.keys_reach(pe); }, 10000)) << "the keys reach propedit";
    }
    // A choice row: the menu opened by a press on its button, the
    // release over item (of n) once the menu shows.
    void choose(const PE_PANEL &p, const PE_ROW &r, int item)
    {
        int n = 0;
        while (p.menus[r.menu].table[n].str)
            n++;
        choose_at(pe, r.bx + r.bw / 2, r.by + 10, item, n);
    }
    void choose_at(Window w, int x, int y, int item, int n)
    {
        std::set<Window> before = tops();
        int rx, ry;
        kt::root_position(dis(), w, &rx, &ry);
        kt::move_to(dis(), rx + x, ry + y);
        kt::button(dis(), 1, true);
        Window menu = 0;
        ASSERT_TRUE(kt::wait_for([&] {
            for (Window t : tops())
                if (!before.count(t))
                    menu = t;
            return menu != 0;
        }, 10000)) << "the menu opened";
        int mx, my;
        kt::root_position(dis(), menu, &mx, &my);
        int fh = 14, mh = kt::attributes(dis(), menu).height;
        int gap = (mh - n * fh) / (n + 1), yi = gap + fh;
        // the item lit under the pointer before the release picks it
        auto shown = [&] { return image(menu, 0, gap + yi * item, kt::attributes(dis(), menu).width, fh); };
        ASSERT_TRUE(kt::wait_for([&] { return drawn(shown()); }, slow(10000))) << "the menu drawn";
        std::vector<unsigned long> unlit = shown();
        kt::move_to(dis(), rx + x, my + gap + yi * item + fh / 2);
        EXPECT_TRUE(kt::wait_for([&] { return shown() != unlit; }, slow(10000))) << "the item lit";
        kt::button(dis(), 1, false);
        EXPECT_TRUE(kt::wait_for([&] { return !tops().count(menu); }, 10000)) << "the menu closed";
    }
    // A viewable window named name anywhere in the tree under w, 0 when
    // none.
    Window named_under(Window w, const char *name)
    {
        Window r, p, *ch = nullptr, found = 0;
        unsigned n = 0;
        if (!XQueryTree(dis(), w, &r, &p, &ch, &n))
            return 0;
        for (unsigned i = 0; i < n && !found; i++) {
            char *wn = nullptr;
            XWindowAttributes a;
            if (XGetWindowAttributes(dis(), ch[i], &a) && a.map_state == IsViewable) {
                if (XFetchName(dis(), ch[i], &wn) && wn) {
                    if (strcmp(wn, name) == 0)
                        found = ch[i];
                    XFree(wn);
                }
                if (!found)
                    found = named_under(ch[i], name);
            }
        }
        if (ch)
            XFree(ch);
        return found;
    }
    Window chooser() { return named_under(DefaultRootWindow(dis()), "color"); }
    // Whether colour editing's overlay covers propedit's panel below its
    // title bar.
    bool overlay()
    {
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        bool found = false;
        if (XQueryTree(dis(), pe, &r, &p, &ch, &n)) {
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                found = found || (XGetWindowAttributes(dis(), ch[i], &a) && a.map_state == IsViewable &&
                                  a.width == 800 && a.height == 380);
            }
            if (ch)
                XFree(ch);
        }
        return found;
    }
    // Whether no viewable top-level window above w covers part of it.
    bool on_top(Window w)
    {
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dis(), DefaultRootWindow(dis()), &r, &p, &ch, &n))
            return false;
        int wx, wy;
        kt::root_position(dis(), w, &wx, &wy);
        XWindowAttributes wa = kt::attributes(dis(), w);
        bool above = false, covered = false;
        for (unsigned i = 0; i < n; i++) {
            if (ch[i] == w) {
                above = true;
                continue;
            }
            XWindowAttributes a;
            if (!above || !XGetWindowAttributes(dis(), ch[i], &a) || a.map_state != IsViewable)
                continue;
            int x, y;
            kt::root_position(dis(), ch[i], &x, &y);
            covered = covered || (x < wx + wa.width && wx < x + a.width && y < wy + wa.height && wy < y + a.height);
        }
        if (ch)
            XFree(ch);
        return above && !covered;
    }
    // The viewable top-level windows.
    std::set<Window> tops()
    {
        std::set<Window> s;
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        if (XQueryTree(dis(), DefaultRootWindow(dis()), &r, &p, &ch, &n)) {
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dis(), ch[i], &a) && a.map_state == IsViewable)
                    s.insert(ch[i]);
            }
            if (ch)
                XFree(ch);
        }
        return s;
    }
    // Colour editing of a panel: its colour button, the target of the
    // shown variant on the overlay, a row of the chooser's list, confirm.
    void colour(const PE_PANEL &p, const PE_ROW &button, int variant, int target, int row)
    {
        press(button);
        Window ch = 0;
        ASSERT_TRUE(kt::wait_for([&] { return (ch = chooser()) != 0; },
                                 10000))
            << "the chooser opened";
        const ST_COLOR_INF &ci = p.colors[variant];
        int tx = ci.at[target][0] > 0 ? ci.at[target][0] : 20;
        int ty = ci.at[target][0] > 0 ? ci.at[target][1] : 40 + 30 * target;
        // the chooser's rows drawn: the row's swatch shows its colour
        unsigned long want = row == kRowRed ? 0xff0000 : 0x239323;
        ASSERT_TRUE(kt::wait_for([&] {
            for (int x = 0; x < 360; x += 2)
                if ((kt::pixel(dis(), ch, x, 104 + 16 * row + 6) & 0xffffff) == want)
                    return true;
            return false;
        }, slow(10000))) << "the chooser's rows drawn";
        // the target toggle on the overlay (20 below the panel's top),
        // drawn in once it is selected
        unsigned long out = kt::pixel(dis(), pe, tx + 5, 20 + ty + 1);
        click(tx + 20, 20 + ty + 10);
        ASSERT_TRUE(kt::wait_for([&] { return kt::pixel(dis(), pe, tx + 5, 20 + ty + 1) != out; }, slow(10000)))
            << "the target selected";
        // the chooser tells propedit the colour by a message: confirm once
        // the overlay's preview shows it
        size_t before = colour_count(want);
        run.click(ch, 100, 104 + 16 * row + 6);
        ASSERT_TRUE(kt::wait_for([&] { return colour_count(want) > before + 20; }, slow(10000)))
            << "the preview takes the colour";
        click(300 + 40, 20 + 20 + 20);  // 確定
        EXPECT_TRUE(kt::wait_for([&] { return chooser() == 0 && !overlay(); }, 10000))
            << "the chooser and the overlay closed";
    }
    // A drag with button 1 between two points of window w, released once
    // what the drag shows in the region (x, y, width, height) of w has
    // changed.
    void drag(Window w, int x0, int y0, int x1, int y1, int x, int y, int width, int height)
    {
        int rx, ry;
        kt::root_position(dis(), w, &rx, &ry);
        std::vector<unsigned long> before = image(w, x, y, width, height);
        kt::move_to(dis(), rx + x0, ry + y0);
        kt::button(dis(), 1, true);
        kt::move_to(dis(), rx + (x0 + x1) / 2, ry + (y0 + y1) / 2);
        kt::move_to(dis(), rx + x1, ry + y1);
        EXPECT_TRUE(kt::wait_for([&] { return image(w, x, y, width, height) != before; }, slow(10000)))
            << "the drag shown";
        kt::button(dis(), 1, false);
    }
    // The pixels of a region of a window.
    std::vector<unsigned long> image(Window w, int x, int y, int width, int height)
    {
        std::vector<unsigned long> v;
        XImage *img = XGetImage(dis(), w, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
        for (int j = 0; img && j < height; j++)
            for (int i = 0; i < width; i++)
                v.push_back(XGetPixel(img, i, j) & 0xffffff);
        if (img)
            XDestroyImage(img);
        return v;
    }
    // Whether a region shows something drawn in black.
    static bool drawn(const std::vector<unsigned long> &v)
    {
        return std::find(v.begin(), v.end(), 0ul) != v.end();
    }
    // SAVE, the end of the editing, overwrite: designfile has written
    // the design and told designmain the save ended.
    bool save()
    {
        std::string ended = "TKsend( " + hexw(run.find_named("Brevix File Window", false)) + "->" + hexw(dm) +
                            " " + std::to_string(BM_SAVE_ENDED) + " ";
        run.click_menu(85, 49);
        Window d = 0;
        if (!kt::wait_for([&] { return (d = run.find_window(400, 200)) != 0; }, 10000) ||
            !kt::wait_viewable(dis(), d))
            return false;
        run.click(d, 270, 140);  // the end of the editing
        Window fp = 0;
        if (!kt::wait_for([&] { return (fp = run.find_named("Brevix File Window")) != 0; }, 10000))
            return false;
        run.click(fp, 100, 145 + 11);  // overwrite
        run.click(fp, 690, 85);        // execute
        return kt::wait_for([&] { return count(ended) == 1; }, slow(20000)) &&
               log().wait([&] { return !log().events("canvasedit", "exit").empty(); }, 10000) &&
               kt::wait_for([&] { return run.find_window(300, 105) == 0; }, 10000);
    }
    // 登録: propedit rewrites the record and tells canvasedit (13).
    bool do_register()
    {
        size_t before = log().find("canvasedit", "in", BM_RECORD_CHANGED).size();
        click(732 + 25, 50);
        return log().wait([&] { return log().find("canvasedit", "in", BM_RECORD_CHANGED).size() > before; },
                          slow(10000));
    }
    // The record file of a label in designmain's work directory.
    std::string record(const std::string &label)
    {
        std::vector<std::string> wd = bt::work_dirs(run.cwd());
        return wd.empty() ? "" : run.cwd() + "/" + wd[0] + "/OBJ/" + label;
    }
};

// In srcmaker's windows: the design included as the main panel, the main
// source app.c written, then the makefile of the program app.
bool make_sources(sw::Session &s)
{
    Display *d = s.d;
    sw::Win m = s.open_main();
    if (!m)
        return false;
    int i = sw::index_of(sw::listing(s.dir, false), "d.inf");
    // a row's toggle at content x cx is drawn dark once it is on
    auto row_on = [&](int cx) {
        return kt::wait_for([&] { return sw::root_pixel(d, m.x + 21 + cx, m.y + 181 + 50 + 20 * i) == sw::kDark; },
                            10000);
    };
    s.include(m, i);
    if (!row_on(75))
        return false;
    s.main_panel(m, i);
    if (!row_on(40))
        return false;
    s.output_file(m, "app.c");
    s.run_main(m);
    if (!s.gone(sw::main_window))
        return false;
    s.first_toggle(2);
    sw::Win w;
    if (!kt::wait_for([&] {
            return (bool)(w = sw::make_window(d)) && sw::root_pixel(d, w.x + 206 - 50, w.y + 35) == sw::kGreen;
        }, 20000))
        return false;
    sw::type(d, "app");
    kt::tap(d, XK_Return);
    sw::type(d, "Makefile");
    kt::tap(d, XK_Return);
    s.click(w, 427, 40);
    return s.gone(sw::make_window);
}

// A record read back with the record library; what the reader allocated
// goes with it.
template <typename R> struct Read {
    R r;
    template <typename F> Read(const std::string &path, F reader)
    {
        memset(&r, 0, sizeof r);
        FILE *fp = fopen(path.c_str(), "r");
        EXPECT_TRUE(fp) << path;
        if (fp) {
            EXPECT_EQ(reader(fp, &r), 0) << path;
            fclose(fp);
        }
    }
    ~Read() { pr_fil_free((ST_FIL *)&r, 1); }
    Read(const Read &) = delete;
    Read &operator=(const Read &) = delete;
};

// The blocks of a design text by label: each block's lines.
std::map<std::string, std::string> blocks(const std::string &text)
{
    std::map<std::string, std::string> r;
    size_t p = 0;
    while ((p = text.find("{\n", p)) != std::string::npos) {
        size_t e = text.find("\n}", p);
        std::string body = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        size_t l = body.find(":Label");
        if (l != std::string::npos) {
            size_t q = body.find('"', l), q2 = body.find('"', q + 1);
            r[body.substr(q + 1, q2 - q - 1)] = body;
        }
        p = e == std::string::npos ? text.size() : e + 2;
    }
    return r;
}

// Whether a block holds the line "<key> <value>" (however spaced).
bool has(const std::string &block, const std::string &key, const std::string &value)
{
    for (auto &l : bt::lines_of(block)) {
        std::istringstream in(l);
        std::string k, v;
        in >> k;
        std::getline(in, v);
        size_t b = v.find_first_not_of(" \t");
        v = b == std::string::npos ? "" : v.substr(b);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
            v.pop_back();
        if (k == key && v == value)
            return true;
    }
    return false;
}

TEST(EndToEnd, DesignEditedSavedGeneratedBuiltAndRun)
{
    Builder b;
    ASSERT_TRUE(b.start(kt::read_file(KIT_TEST_DATA "/endtoend.inf"))) << b.run.output();
    ASSERT_TRUE(b.load()) << b.run.output();
    b.details();

    // the button: moved, resized, a new symbol and a red face
    ASSERT_TRUE(b.selected("b1")) << b.run.output();
    const PE_PANEL &bp = pe_button_panel;
    b.key(row_of(bp, kPosX), "40");
    b.key(row_of(bp, kPosY), "50");
    b.key(row_of(bp, kWidth), "100");
    b.key(row_of(bp, kHeight), "40");
    b.key(row_of(bp, kSymbolName), "Go");
    b.colour(bp, row_of(bp, kColourSet), 0, 0, kRowRed);
    ASSERT_TRUE(b.do_register()) << b.run.output();
    Read<ST_FIL_BUTN> butn(b.record("b1"), pr_button_read);
    EXPECT_EQ(butn.r.butn.x, 40);
    EXPECT_EQ(butn.r.butn.y, 50);
    EXPECT_EQ(butn.r.butn.w, 100);
    EXPECT_EQ(butn.r.butn.h, 40);
    EXPECT_STREQ(butn.r.symbol, "Go");
    EXPECT_STREQ(butn.r.butn.pc1, "#255000000");

    // the rectangle (frame and fill): a green fill
    ASSERT_TRUE(b.selected("r1")) << b.run.output();
    b.colour(pe_rect_panel, row_of(pe_rect_panel, kRectColour), 2, 0, kRowGreen);
    ASSERT_TRUE(b.do_register()) << b.run.output();
    Read<ST_FIL_RECT> rect(b.record("r1"), pr_rect_read);
    EXPECT_STREQ(rect.r.c1, "#035147035");

    // the scroll bar made horizontal
    ASSERT_TRUE(b.selected("s1")) << b.run.output();
    b.choose(pe_sbar_panel, row_of(pe_sbar_panel, kBarMode), 1);
    ASSERT_TRUE(b.do_register()) << b.run.output();
    Read<ST_FIL_SBAR> sbar(b.record("s1"), pr_sbar_read);
    EXPECT_EQ(sbar.r.sbar.mode & 1, 1) << sbar.r.sbar.mode;

    // the data field: a text with a new content instead of a decimal
    ASSERT_TRUE(b.selected("id1")) << b.run.output();
    b.click(380 + 40, 250 + 10);  // the type toggle of texts
    b.key(row_of(pe_idata_panel, kContent), "Hi");
    ASSERT_TRUE(b.do_register()) << b.run.output();
    Read<ST_FIL_IDATA> idata(b.record("id1"), pr_idata_read);
    EXPECT_EQ(idata.r.idata.type, 8);
    ASSERT_TRUE(idata.r.idata.data);
    EXPECT_STREQ((char *)idata.r.idata.data, "Hi");

    // the list and the table registered as they are
    for (const char *l : {"ls1", "tb1"}) {
        SCOPED_TRACE(l);
        ASSERT_TRUE(b.selected(l)) << b.run.output();
        ASSERT_TRUE(b.do_register()) << b.run.output();
    }

    // the second-form table: its two cells joined in the cell window
    ASSERT_TRUE(b.selected("t2")) << b.run.output();
    b.press(pe_table2_panel.rows[T2_ATTR]);
    Window cells = 0;
    ASSERT_TRUE(kt::wait_for([&] { return (cells = b.run.find_window(800, 760)) != 0; }, 10000))
        << "the cell window opened";
    ASSERT_TRUE(kt::wait_viewable(b.dis(), cells));
    // the drag once the preview's strips are drawn
    ASSERT_TRUE(kt::wait_for([&] { return b.drawn(b.image(cells, kPreviewX, kPreviewY, 140, 60)); }, slow(10000)))
        << "the preview drawn";
    // the preview is a window two levels inside the cell window (its
    // viewport's child), mapped after the strips may already show: the
    // press goes in once the pointer's start point is over it
    {
        int rx, ry;
        kt::root_position(b.dis(), cells, &rx, &ry);
        kt::move_to(b.dis(), rx + kPreviewX + kCell0X, ry + kPreviewY + kCellY);
        auto depth = [&] {
            int n = 0;
            Window at = cells, root_w, child;
            int x_root, y_root, x_in, y_in;
            unsigned mask;
            while (XQueryPointer(b.dis(), at, &root_w, &child, &x_root, &y_root, &x_in, &y_in, &mask) &&
                   child != None) {
                at = child;
                n++;
            }
            return n;
        };
        ASSERT_TRUE(kt::wait_for([&] { return depth() >= 2; }, slow(10000)))
            << "the preview window under the pointer";
    }
    b.drag(cells, kPreviewX + kCell0X, kPreviewY + kCellY, kPreviewX + kCell1X, kPreviewY + kCellY, kPreviewX,
           kPreviewY, 140, 60);
    b.run.click(cells, 8, 8);  // its close box
    ASSERT_TRUE(kt::wait_for([&] { return b.run.find_window(800, 760) == 0; }, 10000))
        << "the cell window closed";
    ASSERT_TRUE(b.do_register()) << b.run.output();
    Read<ST_FIL_TABLE2> t2(b.record("t2"), pr_table2_read);
    ASSERT_TRUE(t2.r.table2.dtset);
    EXPECT_EQ(t2.r.table2.dtset[0].rjoin, 1);
    EXPECT_EQ(t2.r.table2.dtset[1].rjoin, 0);

    // the new menu's pane renamed in the pane editor: canvasedit hears of
    // the rename, the pane's record and the menu's are rewritten
    ASSERT_TRUE(b.selected("nm1")) << b.run.output();
    b.press(pe_nmenu_panel.rows[NM_EDIT]);
    b.key(pe_mpane_panel.rows[MP_LABEL], "menu2");
    size_t changed = b.log().find("canvasedit", "in", BM_RECORD_CHANGED).size();
    b.click(730 + 25, 50);  // the pane editor's 登録
    ASSERT_TRUE(b.log().wait([&] {
        return b.log().find("canvasedit", "in", BM_RECORD_CHANGED).size() >= changed + 2;
    }, slow(10000))) << b.run.output();
    EXPECT_EQ(b.log().find("canvasedit", "in", BM_PANE_RENAME, bt::js("pane1 menu2")).size(), 1u);
    b.click(730 + 25, 30);  // 戻る
    ASSERT_TRUE(b.do_register()) << b.run.output();
    Read<ST_FIL_NMENU> nmenu(b.record("nm1"), pr_nmenu_read);
    EXPECT_STREQ(nmenu.r.pane, "menu2");

    // the design saved at the end of the editing over d.inf
    ASSERT_TRUE(b.save()) << b.run.output();
    auto saved = blocks(kt::read_file(b.run.cwd() + "/d.inf"));
    EXPECT_TRUE(has(saved["b1"], ":X", "40") && has(saved["b1"], ":Y", "50") &&
                has(saved["b1"], ":Width", "100") && has(saved["b1"], ":High", "40") &&
                has(saved["b1"], ":Symbol", "\"Go\"") && has(saved["b1"], ":PanelColor1", "RED"))
        << saved["b1"];
    EXPECT_TRUE(has(saved["r1"], ":Color1", "GREEN")) << saved["r1"];
    EXPECT_TRUE(has(saved["s1"], ":Mode", "KBYOKO")) << saved["s1"];
    EXPECT_TRUE(has(saved["id1"], ":DataType", "KDTXT") && has(saved["id1"], ":Data", "\"Hi\""))
        << saved["id1"];
    EXPECT_TRUE(has(saved["t2"], ":JointRight", "ON")) << saved["t2"];
    EXPECT_EQ(saved.count("pane1"), 0u);
    EXPECT_TRUE(saved.count("menu2"));
    EXPECT_TRUE(has(saved["nm1"], ":Panel", "\"menu2\"")) << saved["nm1"];

    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();

    // srcmaker: the main source and the makefile of the saved design
    sw::Session s(false);
    for (const char *f : {"d.inf", "d.c", "d.h"})
        kt::write_file(s.dir + "/" + f, kt::read_file(b.run.cwd() + "/" + f));
    ASSERT_TRUE(s.start()) << s.out();
    ASSERT_TRUE(make_sources(s)) << s.out();
    ASSERT_TRUE(sw::exists(s.dir + "/app.c") && sw::exists(s.dir + "/Makefile")) << s.out();
    long srcmaker = s.prog.pid;
    EXPECT_EQ(WEXITSTATUS(s.close()), 0) << s.out();

    // make, against the kit of the home tree
    std::string home = bt::home_tree();
    kt::TempDir bin;
    for (std::string cc : {"cc", "gcc"}) {
        kt::write_file(bin.file(cc), "#!/bin/sh\nexec /usr/bin/" + cc + " " + E2E_APP_CFLAGS + " \"$@\"\n");
        chmod(bin.file(cc).c_str(), 0755);
    }
    int st = -1;
    std::string out = kt::run("cd " + sw::q(s.dir) + " && PATH=" + sw::q(bin.path()) + ":\"$PATH\" CPATH=" +
                                  sw::q(home + "/include") + " LIBRARY_PATH=" + sw::q(home + "/lib") + " make 2>&1",
                              &st);
    ASSERT_EQ(st, 0) << out;

    // the program: the edited objects in its pixels
    kt::Program app;
    ASSERT_TRUE(app.Start(std::string(E2E_EMULATOR) + " " + sw::q(s.dir + "/app"),
                          {{"DISPLAY", kt::display24()},
                           {"LD_LIBRARY_PATH", home + "/lib"},
                           {"XCOLOR", "/etc/X11/rgb.txt"},
                           {"ASAN_OPTIONS", "detect_leaks=0"}}));
    Display *d = b.dis();
    Window aw = 0;
    int exited = 0;
    ASSERT_TRUE(kt::wait_for([&] {
        aw = b.run.find_named("e2eapp");
        return aw != 0 || app.Exited(&exited);
    }, slow(30000)) && aw)
        << app.text << app.errors;
    auto at = [&](int x, int y) { return kt::pixel(d, aw, x, y) & 0xffffff; };
    const unsigned long red = 0xff0000, green = 0x239323, blue = 0x0000ff, white = 0xffffff,
                        black = 0, grey = 0xc0c0c0, dgrey = 0x545454;
    // the button: its red face inside (40, 50) 100 x 40, beside its symbol
    ASSERT_TRUE(kt::wait_for([&] { return at(50, 70) == red; }, slow(10000))) << std::hex << at(50, 70);
    const struct {
        const char *what;
        int x, y;
        unsigned long want;
    } points[] = {
        {"button face", 130, 60, red},
        {"button face", 50, 82, red},
        {"button's light edge at the left", 40, 70, white},
        {"button's light edge at the top", 60, 50, white},
        {"button's dark edge at the right", 139, 70, black},
        {"button's dark edge at the bottom", 60, 89, black},
        {"left of the button", 39, 70, grey},
        {"right of the button", 140, 70, grey},
        {"above the button", 60, 49, grey},
        {"below the button", 60, 90, grey},
        {"where the button was", 30, 30, grey},
        {"rectangle's fill", 340, 50, green},
        {"slider at the bar's left", 30, 130, blue},
        {"slider the bar's height", 30, 124, blue},
        {"slider the bar's height", 30, 136, blue},
        {"bar right of the slider", 120, 124, white},
        {"bar right of the slider", 120, 136, white},
        {"table2's frame over the joined cells", 450, 300, dgrey},
        {"the joined cells", 450, 310, white},
    };
    for (auto &p : points)
        EXPECT_TRUE(kt::wait_for([&] { return at(p.x, p.y) == p.want; }, 2000))
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << at(p.x, p.y);
    // no rule between the joined cells: nothing black inside them right
    // of the first cell's text
    XImage *img = XGetImage(d, aw, 420, 303, 70, 14, AllPlanes, ZPixmap);
    ASSERT_TRUE(img);
    int rule = -1;
    for (int x = 0; x < 70 && rule < 0; x++)
        for (int y = 0; y < 14; y++)
            if ((XGetPixel(img, x, y) & 0xffffff) == black)
                rule = 420 + x;
    XDestroyImage(img);
    EXPECT_EQ(rule, -1) << "a rule at x " << rule;

    // the program ended as the srcmaker tests end theirs; nothing of it
    // or of srcmaker is left but the kit's payload queue of the killed
    // program, which the kit does not remove on SIGTERM: removed here
    long program = app.pid;
    kill(app.pid, SIGTERM);
    app.Stop(5000);
    for (long p : {program, srcmaker})
        EXPECT_TRUE(kt::wait_for([&] { return !bt::zombie_or_alive(p); }, 10000)) << bt::process_state(p);
    std::vector<std::string> ipc = bt::ipc_of({srcmaker});
    EXPECT_TRUE(ipc.empty()) << (ipc.empty() ? "" : ipc[0]);
    for (auto &l : bt::ipc_of({program})) {
        long long key;
        int id;
        if (sscanf(l.c_str(), "msg %lld %d", &key, &id) == 2)
            msgctl(id, IPC_RMID, nullptr);
    }
}

}  // namespace
