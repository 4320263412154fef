// srcmaker as the user runs it: bin/srcmaker from the builder home tree on
// Xvfb, driven through XTest only, in a temporary current directory with a
// corpus of designs.  The first window, the main-file window's lists and
// selection, the question dialog, the make-file window, what the runs
// write (built with make and run), and hostile directory contents.
#include "sgenwin.h"
#include "sgenkit.h"

#include "TK.h"

#include <X11/extensions/XTest.h>
#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace {

using namespace sw;

// The output with the directory and the date line made fixed.
std::string normalised(const std::string &text, const std::string &dir)
{
    std::string s = text;
    for (size_t p; (p = s.find(dir)) != std::string::npos;)
        s.replace(p, dir.size(), "@D@");
    return std::regex_replace(s, std::regex(R"(\*       DATE        :[^\n]*)"), "@DATE@");
}

// The pixel at a point of a window (root-relative read, children included).
unsigned long px(Display *d, const Win &w, int x, int y) { return root_pixel(d, w.x + x, w.y + y); }

bool wait_px(Display *d, const Win &w, int x, int y, unsigned long want, int ms = 10000)
{
    return kt::wait_for([&] { return px(d, w, x, y) == want; }, ms);
}

// The main-file window's row toggles, content coordinates of row i's
// centre: the include diamond at x 75, the main-panel ellipse at x 40.
unsigned long row_px(Display *d, const Win &m, int cx, int i) { return px(d, m, 21 + cx, 181 + 50 + 20 * i); }

bool wait_row(Display *d, const Win &m, int cx, int i, unsigned long want)
{
    return kt::wait_for([&] { return row_px(d, m, cx, i) == want; }, 10000);
}

// Which list the main-file window shows: its list toggle is drawn on.
bool wait_list(Display *d, const Win &m, bool dirs)
{
    return wait_px(d, m, dirs ? 310 : 145, 135, kDark);
}

// The current-directory field as shown.
std::vector<unsigned long> current_field(Display *d, const Win &m) { return region(d, m.x + 141, m.y + 151, 328, 18); }

bool wait_field_change(Display *d, const Win &m, const std::vector<unsigned long> &before)
{
    return kt::wait_for([&] { return current_field(d, m) != before; }, 10000);
}

// Includes design row i (and makes it the main panel), waiting for each.
void include_row(Session &s, const Win &m, int i, bool main)
{
    s.include(m, i);
    ASSERT_TRUE(wait_row(s.d, m, 75, i, kDark)) << "include on, row " << i;
    if (main) {
        s.main_panel(m, i);
        ASSERT_TRUE(wait_row(s.d, m, 40, i, kDark)) << "main panel on, row " << i;
    }
}

std::string euc(const std::string &utf8)
{
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.data()), *o = &out[0];
    size_t il = utf8.size(), ol = out.size();
    iconv(cd, &in, &il, &o, &ol);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

// The toolkit's font metrics on the test's display: slots 0 and 2.
struct Metrics {
    int w0 = 0, w2 = 0, h2 = 0;
};
Metrics metrics()
{
    Metrics m;
    kt::display24();
    Ktroot *r = TKinit();
    if (r) {
        m.w0 = r->fnt[0].w;
        m.w2 = r->fnt[2].w;
        m.h2 = r->fnt[2].h;
        TKexit(r);
    }
    return m;
}

// Whether the test can take the pointer: nobody left a grab behind.
bool pointer_free(Display *d)
{
    int g = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    return g == GrabSuccess;
}

// Children of a process, from /proc.
std::set<int> children_of(int pid)
{
    std::set<int> s;
    DIR *dp = opendir("/proc");
    while (struct dirent *e = dp ? readdir(dp) : nullptr) {
        int p = atoi(e->d_name);
        if (p <= 0)
            continue;
        std::ifstream f("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        std::getline(f, line);
        size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state;
        int ppid = 0;
        if (sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == pid)
            s.insert(p);
    }
    if (dp)
        closedir(dp);
    return s;
}

bool alive(int pid) { return kill(pid, 0) == 0; }

// An icon window of the program: an unmapped 32 x 32 top-level window.
bool has_icon_window(Display *d)
{
    Window r, p, *kids = nullptr;
    unsigned n = 0;
    bool found = false;
    XQueryTree(d, DefaultRootWindow(d), &r, &p, &kids, &n);
    for (unsigned i = 0; i < n; i++) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, kids[i], &a) && a.width == 32 && a.height == 32)
            found = true;
    }
    if (kids)
        XFree(kids);
    return found;
}

bool no_sanitizer_report(const std::string &err)
{
    return err.find("AddressSanitizer") == std::string::npos && err.find("runtime error") == std::string::npos &&
           err.find("LeakSanitizer") == std::string::npos;
}

// ---------------------------------------------------------------- start-up

TEST(SrcmakerProgram, StartsWithItsFirstWindowAndEndsWhenItCloses)
{
    Session s;
    ASSERT_TRUE(s.start()) << s.out() << s.prog.errors;
    ASSERT_TRUE(s.wait_out("srcmaker Ver. 1.1.5\n"));
    EXPECT_EQ(s.out(), "srcmaker Ver. 1.1.5\n");
    Win f = first_window(s.d);
    EXPECT_EQ(f.x, 102);   // at 100, 10 with its border of 2
    EXPECT_EQ(f.y, 12);
    EXPECT_EQ(px(s.d, f, 26, 36), kGrey) << "main-file toggle off";
    EXPECT_EQ(px(s.d, f, 204, 36), kGrey) << "make-file toggle off";
    EXPECT_TRUE(has_icon_window(s.d)) << "the icon read from bitmap/XSGEN";

    // the main-file window closed by its own close button turns its toggle off
    Win m = s.open_main();
    ASSERT_TRUE(m);
    EXPECT_TRUE(wait_px(s.d, f, 26, 36, kDark)) << "main-file toggle on";
    s.click(m, 6, 6);
    ASSERT_TRUE(s.gone(main_window));
    EXPECT_TRUE(wait_px(s.d, f, 26, 36, kGrey)) << "main-file toggle off again";

    // both other windows open; closing the first ends everything
    m = s.open_main();
    ASSERT_TRUE(m);
    s.first_toggle(2);
    ASSERT_TRUE(kt::wait_for([&] { return (bool)make_window(s.d); }, 20000));
    std::set<int> kids = children_of(s.prog.pid);
    int st = s.close();
    ASSERT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_TRUE(kt::wait_for([&] { return tops(s.d, true, nullptr).empty(); }, 5000)) << "a window was left";
    for (int k : kids)
        EXPECT_FALSE(alive(k) && children_of(1).count(k)) << "child process " << k << " left";
    EXPECT_TRUE(no_sanitizer_report(s.prog.errors)) << s.prog.errors;
}

TEST(SrcmakerProgram, IconPathTooLongOrUnsetGivesTheDefaultIcon)
{
    // a home whose icon path passes 127 bytes, with a real XSGEN there: the
    // path is not cut, the toolkit's default icon (absent here) is used
    kt::TempDir t;
    std::string home = t.path() + "/" + std::string(120, 'h');
    kt::run("mkdir -p " + q(home + "/bitmap") + " && cp " + q(kHome + "/bitmap/XSGEN") + " " + q(home + "/bitmap/"));
    struct { const char *what; std::vector<std::pair<std::string, std::string>> env; } cases[] = {
        {"too long", {{"BREVIXHOME", home}}},
        {"unset", {{"BREVIXHOME", ""}}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session s(false, c.env);
        ASSERT_TRUE(s.start()) << s.prog.errors;
        EXPECT_FALSE(has_icon_window(s.d));
        EXPECT_EQ(px(s.d, first_window(s.d), 26, 36), kGrey);
        EXPECT_EQ(WEXITSTATUS(s.close()), 0);
    }
}

// ---------------------------------------------------------------- main-file window

TEST(SrcmakerProgram, SelectionOutlivesDirectoryChangesAndTheRunWritesIt)
{
    Session s;
    ASSERT_TRUE(s.start());
    Win m = s.open_main();
    ASSERT_TRUE(m);
    auto rows = listing(s.dir, false);
    int im = index_of(rows, "mainwin.inf"), ik = index_of(rows, "kinds.inf");
    ASSERT_TRUE(im >= 0 && ik >= 0);
    include_row(s, m, im, true);
    include_row(s, m, ik, false);

    // into sub/, include its design, up again and list the designs
    auto before = current_field(s.d, m);
    s.list_dirs(m);
    ASSERT_TRUE(wait_list(s.d, m, true));
    s.enter(m, index_of(listing(s.dir, true), "sub"));
    ASSERT_TRUE(wait_field_change(s.d, m, before));
    s.list_designs(m);
    ASSERT_TRUE(wait_list(s.d, m, false));
    include_row(s, m, 0, false);
    EXPECT_TRUE(wait_row(s.d, m, 40, 0, 0xa8a8a8ul)) << "the included design's main-panel toggle off";
    auto in_sub = current_field(s.d, m);
    s.list_dirs(m);
    ASSERT_TRUE(wait_list(s.d, m, true));
    s.up(m);
    ASSERT_TRUE(wait_field_change(s.d, m, in_sub));
    EXPECT_EQ(current_field(s.d, m), before) << "back in the first directory";
    s.list_designs(m);
    ASSERT_TRUE(wait_list(s.d, m, false));
    EXPECT_TRUE(wait_row(s.d, m, 75, im, kDark)) << "mainwin.inf still included";
    EXPECT_TRUE(wait_row(s.d, m, 75, ik, kDark)) << "kinds.inf still included";
    EXPECT_TRUE(wait_row(s.d, m, 40, im, kDark)) << "mainwin.inf still the main panel";

    s.output_file(m, "app.c");
    s.run_main(m);
    ASSERT_TRUE(s.gone(main_window));
    EXPECT_TRUE(wait_px(s.d, first_window(s.d), 26, 36, kGrey)) << "the run turns the toggle off";
    ASSERT_TRUE(exists(s.dir + "/app.c")) << s.out();
    EXPECT_EQ(normalised(kt::read_file(s.dir + "/app.c"), s.dir), kt::read_file(kData + "/golden/main_rel.c"));
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

TEST(SrcmakerProgram, SixDesignsScrollAndTheSixthCanBeIncluded)
{
    Session s(false);
    for (int i = 1; i <= 6; i++)
        kt::run("cp " + q(kData + "/corpus/sub/subpanel.inf") + " " + q(s.dir + "/d" + std::to_string(i) + ".inf"));
    ASSERT_TRUE(s.start());
    Win m = s.open_main();
    ASSERT_TRUE(m);
    // the content height of six rows: the drawing panel is 430 x 284
    Window panel = None;
    ASSERT_TRUE(kt::wait_for([&] { return (panel = descendant(s.d, m.w, 430, 284)) != None; }, 10000));
    // scroll with the vertical bar's lower arrow until the sixth row shows
    int top = m.y + 181, px_ = 0, py_ = 0;
    for (int k = 0; k < 40; k++) {
        kt::root_position(s.d, panel, &px_, &py_);
        if (top - py_ > 20)
            break;
        int before = py_;
        s.click(m, 458, 314);
        kt::wait_for([&] {
            kt::root_position(s.d, panel, &px_, &py_);
            return py_ != before;
        }, 3000);
    }
    kt::root_position(s.d, panel, &px_, &py_);
    ASSERT_GT(top - py_, 20) << "the list scrolled";
    auto rows = listing(s.dir, false);
    ASSERT_EQ(rows.size(), 6u);
    s.click(px_ + 75, py_ + 150);   // the sixth row's include toggle
    ASSERT_TRUE(kt::wait_for([&] { return root_pixel(s.d, px_ + 75, py_ + 150) == kDark; }, 10000));
    s.click(px_ + 40, py_ + 150);
    ASSERT_TRUE(kt::wait_for([&] { return root_pixel(s.d, px_ + 40, py_ + 150) == kDark; }, 10000));
    s.output_file(m, "six.c");
    s.run_main(m);
    ASSERT_TRUE(s.gone(main_window));
    std::string text = kt::read_file(s.dir + "/six.c");
    std::string header = rows[5].substr(0, rows[5].size() - 4) + ".h";
    EXPECT_NE(text.find("#include       \"" + header + "\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("#include       \"" + rows[0].substr(0, 2) + ".h\"\n"), std::string::npos);
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

TEST(SrcmakerProgram, WithdrawnPermissionWritesNothing)
{
    // the main panel un-included, or main turned off and on again: the run
    // button does nothing
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way == 0 ? "un-included" : "main off and on");
        Session s;
        ASSERT_TRUE(s.start());
        Win m = s.open_main();
        ASSERT_TRUE(m);
        int im = index_of(listing(s.dir, false), "mainwin.inf");
        include_row(s, m, im, true);
        s.output_file(m, "app.c");
        if (way == 0) {
            s.include(m, im);
            ASSERT_TRUE(wait_row(s.d, m, 75, im, kGrey));
        } else {
            s.click(m, 220, 60);
            ASSERT_TRUE(wait_px(s.d, m, 145, 55, kGrey)) << "main off";
            s.click(m, 220, 60);
            ASSERT_TRUE(wait_px(s.d, m, 145, 55, kDark)) << "main on";
            EXPECT_TRUE(wait_row(s.d, m, 40, im, 0xa8a8a8)) << "no main panel any more";
            EXPECT_TRUE(wait_row(s.d, m, 75, im, kDark)) << "still included";
        }
        s.run_main(m);
        s.first_toggle(1);   // closes the window after the press was handled
        ASSERT_TRUE(s.gone(main_window));
        EXPECT_FALSE(exists(s.dir + "/app.c"));
        EXPECT_EQ(WEXITSTATUS(s.close()), 0);
    }
}

TEST(SrcmakerProgram, ListsFilterNamesAndUpAtTheRootRingsTwice)
{
    Session s(false);
    kt::run("cd " + q(s.dir) + " && cp " + q(kData + "/corpus/sub/subpanel.inf") +
            " a.inf && cp a.inf plan.inf.old && mkdir y.inf");
    ASSERT_TRUE(s.start());
    Win m = s.open_main();
    ASSERT_TRUE(m);
    // one design row (a.inf): its frame is drawn, no second row
    ASSERT_TRUE(kt::wait_for([&] { return px(s.d, m, 21 + 20, 181 + 40) != kGrey; }, 10000));
    EXPECT_EQ(px(s.d, m, 21 + 20, 181 + 60), kGrey) << "plan.inf.old and y.inf are no design rows";
    // one directory row (y.inf)
    s.list_dirs(m);
    ASSERT_TRUE(wait_list(s.d, m, true));
    EXPECT_NE(px(s.d, m, 21 + 40, 181 + 40), kGrey) << "y.inf is a directory row";
    EXPECT_EQ(px(s.d, m, 21 + 40, 181 + 60), kGrey);

    // up to "/" (the directory is /tmp/<name>), then up once more
    for (int i = 0; i < 2; i++) {
        auto b = current_field(s.d, m);
        s.up(m);
        ASSERT_TRUE(wait_field_change(s.d, m, b));
    }
    auto at_root = current_field(s.d, m);
    kt::BellWatch bells(s.display);
    int n0 = bells.count();
    s.up(m);
    ASSERT_TRUE(kt::wait_for([&] { return bells.count() >= n0 + 2; }, 10000));
    s.list_designs(m);   // handled after the up button
    ASSERT_TRUE(wait_list(s.d, m, false));
    EXPECT_EQ(bells.count(), n0 + 2);
    EXPECT_EQ(current_field(s.d, m), at_root) << "still /";
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

// ---------------------------------------------------------------- question dialog

// The question dialog once it is drawn: it has taken the keyboard and the
// pointer before it draws.
Win shown_dialog(Session &s)
{
    Win dg;
    kt::wait_for([&] {
        dg = dialog(s.d);
        if (!dg)
            return false;
        auto v = region(s.d, dg.x, dg.y, dg.width, dg.height);
        return std::find(v.begin(), v.end(), 0ul) != v.end();
    }, 20000);
    return dg;
}

// Opens the main-file window, picks mainwin.inf as the main panel and runs
// into an existing app.c: the dialog is up.
Win ask_overwrite(Session &s)
{
    Win m = s.open_main();
    if (!m)
        return Win();
    include_row(s, m, index_of(listing(s.dir, false), "mainwin.inf"), true);
    s.output_file(m, "app.c");
    s.run_main(m);
    return shown_dialog(s);
}

TEST(SrcmakerProgram, OverwriteQuestionAnswersKeysAndButtons)
{
    Metrics fm = metrics();
    ASSERT_GT(fm.w2, 0);
    Session s;
    ASSERT_TRUE(s.start());
    const std::string old = "old main\n";
    // the dialog's geometry from the fonts: "はい", "いいえ", no cancel, the
    // two-line message, no title
    std::string l1 = euc("mainソースファイルが既に存在します。"), l2 = euc("上書きしますか？");
    int cols = (int)l1.size() + 1, lines = 2;
    int bw = fm.w2 * (6 + 2) + 4, bh = 2 * (fm.h2 + 2);
    int minw = 2 * bw + 30 + 60;
    int mw = fm.w2 * cols + 2, mh = lines * (fm.h2 + 2) + 2;
    int ww = std::max(mw + 60, minw), wh = mh + 50 + bh + 30 + 20;
    int yes_x = (ww - minw + 60) / 2, yes_y = wh - 30 - bh;

    struct Case {
        const char *what;
        std::vector<std::pair<KeySym, unsigned>> keys;   // keysym, 1 Control, 2 Control+Shift
        bool replaced;
    } cases[] = {
        {"n", {{XK_n, 0}}, false},
        {"Escape", {{XK_Escape, 0}}, false},
        {"Control-c", {{XK_c, 1}}, false},
        {"Control-C is no answer, then y", {{XK_c, 2}, {XK_y, 0}}, true},
        {"Return", {{XK_Return, 0}}, true},
        {"y", {{XK_y, 0}}, true},
    };
    bool first = true;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        kt::write_file(s.dir + "/app.c", old);
        Win dg = ask_overwrite(s);
        ASSERT_TRUE(dg) << s.out();
        if (first) {
            EXPECT_EQ(dg.width, ww);
            EXPECT_EQ(dg.height, wh);
            EXPECT_EQ(dg.x, (1280 - ww - 6) / 2 + 3);   // centred, border 3
            EXPECT_EQ(dg.y, (1024 - wh - 6) / 2 + 3);
            EXPECT_EQ(px(s.d, dg, yes_x + 4, yes_y + 4), kGrey) << "yes released";
            first = false;
        }
        for (auto &k : c.keys) {
            if (k.second == 0)
                kt::tap(s.d, k.first);
            else
                chord(s.d, XK_Control_L, k.second == 2 ? XK_Shift_L : 0, k.first);
        }
        if (std::string(c.what) == "y") {
            EXPECT_TRUE(wait_px(s.d, dg, yes_x + 4, yes_y + 4, kDark, 400)) << "yes shown pressed";
        }
        ASSERT_TRUE(kt::wait_for([&] { return !dialog(s.d); }, 10000));
        ASSERT_TRUE(s.gone(main_window));
        std::string now = kt::read_file(s.dir + "/app.c");
        if (c.replaced) {
            EXPECT_EQ(now.rfind("/****", 0), 0u) << now;
            EXPECT_NE(now.find("#include       \"mainwin.h\"\n"), std::string::npos) << now;
            EXPECT_NE(now.find("int     main(argc,argv)\n"), std::string::npos) << now;
        } else {
            EXPECT_EQ(now, old);
        }
        EXPECT_TRUE(pointer_free(s.d)) << "a grab was left behind";
    }
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

TEST(SrcmakerProgram, AQuestionThatCannotBeShownWritesNothing)
{
    Session s;
    ASSERT_TRUE(s.start());
    kt::write_file(s.dir + "/app.c", "old\n");
    Win m = s.open_main();
    ASSERT_TRUE(m);
    include_row(s, m, index_of(listing(s.dir, false), "mainwin.inf"), true);
    s.output_file(m, "app.c");
    // press run; take the pointer in the same breath as the release, before
    // srcmaker can open its dialog
    kt::move_to(s.d, m.x + 390, m.y + 40);
    kt::button(s.d, 1, true);
    XTestFakeButtonEvent(s.d, 1, False, CurrentTime);
    int g = XGrabPointer(s.d, DefaultRootWindow(s.d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime);
    ASSERT_EQ(g, GrabSuccess);
    EXPECT_TRUE(s.wait_out("BrevixUtility ERRNO==> 4 OUTPUT FILE OPEN ERR \n")) << s.out();
    ASSERT_TRUE(s.gone(main_window));
    EXPECT_FALSE(dialog(s.d));
    XUngrabPointer(s.d, CurrentTime);
    XSync(s.d, False);
    EXPECT_EQ(kt::read_file(s.dir + "/app.c"), "old\n");
    // nothing of the dialog holds the pointer or keyboard: srcmaker works on
    ASSERT_TRUE(s.open_main());
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

// ---------------------------------------------------------------- make-file window

// Opens the make-file window and waits until it is drawn (its keyboard
// focus is set by then).
Win open_make(Session &s)
{
    s.first_toggle(2);
    Win w;
    kt::wait_for([&] { return (bool)(w = make_window(s.d)) && px(s.d, w, 206 - 50, 35) == kGreen; }, 20000);
    return w;
}

// The make-file window's points.
const int kCc = 206, kGcc = 316, kOptY = 70;
const int kOpt[4] = {190, 270, 350, 429};

TEST(SrcmakerProgram, MakeFileWindowTakesTheMainFileOutputAndWritesTheMakefile)
{
    Session s;
    ASSERT_TRUE(s.start());
    kt::run("cd " + q(s.dir) + " && mv SGEN.FLG flags.keep && mkdir out");
    Win m = s.open_main();
    ASSERT_TRUE(m);
    include_row(s, m, index_of(listing(s.dir, false), "mainwin.inf"), true);
    // the output directory: the field emptied, a new one typed
    s.click(m, 465, 90);
    for (size_t i = 0; i < s.dir.size() + 2; i++)
        kt::tap(s.d, XK_BackSpace);
    type(s.d, s.dir + "/out");
    kt::tap(s.d, XK_Return);
    s.output_file(m, "sample.c");

    Win w = open_make(s);
    ASSERT_TRUE(w);
    EXPECT_TRUE(wait_px(s.d, w, kCc - 50, 35, kGreen)) << "cc on";
    EXPECT_TRUE(wait_px(s.d, w, kGcc - 50, 35, kGrey)) << "gcc off";
    auto sun_plain = region(s.d, w.x + 152, w.y + 62, 77, 16);
    // the focus is in the executable field: typed, ended by Return, then the
    // makefile's name
    type(s.d, "prog");
    kt::tap(s.d, XK_Return);
    type(s.d, "Makefile");
    kt::tap(s.d, XK_Return);
    // gcc turns cc off; the lit gcc pressed turns cc back on; gcc again
    s.click(w, kGcc, 40);
    EXPECT_TRUE(wait_px(s.d, w, kCc - 50, 35, kGrey));
    EXPECT_TRUE(wait_px(s.d, w, kGcc - 50, 35, kGreen));
    s.click(w, kGcc, 40);
    EXPECT_TRUE(wait_px(s.d, w, kCc - 50, 35, kGreen));
    EXPECT_TRUE(wait_px(s.d, w, kGcc - 50, 35, kGrey));
    s.click(w, kGcc, 40);
    EXPECT_TRUE(wait_px(s.d, w, kGcc - 50, 35, kGreen));
    // "ＨＰ" twice: no platform
    s.click(w, kOpt[1], kOptY);
    EXPECT_TRUE(wait_px(s.d, w, kOpt[1] - 30, 65, kGreen));
    s.click(w, kOpt[1], kOptY);
    EXPECT_TRUE(wait_px(s.d, w, kOpt[1] - 30, 65, kGrey));
    s.click(w, 427, 40);   // run
    ASSERT_TRUE(s.gone(make_window));
    Win f = first_window(s.d);
    EXPECT_TRUE(wait_px(s.d, f, 204, 36, kGrey)) << "the make-file toggle turned off";
    std::string mk = kt::read_file(s.dir + "/out/Makefile");
    for (const char *line : {"CFLAGS       =  \\\n\t\t\t\t-I. \\\n\t\t\t\t-I..\n\n", "LDFLAGS      = -lkitwin -lX11 -lXext -lwnn -lm \n\n",
                             "CC           =\tgcc \n", "OBJS         =\tsample.o \\\n", "PROGRAM      = prog\n"})
        EXPECT_NE(mk.find(line), std::string::npos) << line << "\n" << mk;

    // a flag file in the current directory names the platforms and gives
    // their flags
    kt::run("cd " + q(s.dir) + " && mv flags.keep SGEN.FLG");
    ASSERT_TRUE(w = open_make(s));
    EXPECT_NE(region(s.d, w.x + 152, w.y + 62, 77, 16), sun_plain) << "the first platform renamed";
    type(s.d, "prog");
    kt::tap(s.d, XK_Return);
    type(s.d, "mk2");
    kt::tap(s.d, XK_Return);
    s.click(w, kOpt[3], kOptY);
    EXPECT_TRUE(wait_px(s.d, w, kOpt[3] - 30, 65, kGreen));
    s.click(w, 427, 40);
    ASSERT_TRUE(s.gone(make_window));
    mk = kt::read_file(s.dir + "/out/mk2");
    EXPECT_NE(mk.find("CFLAGS       = -DMINE -O1 \\\n"), std::string::npos) << mk;
    EXPECT_NE(mk.find("LDFLAGS      = -lkitwin -lX11 -lXext -lwnn -lm -Wl,--as-needed \n"), std::string::npos) << mk;

    // a broken flag file: -113 and no window; the toggle stays on
    kt::write_file(s.dir + "/SGEN.FLG", "5:\nname:x\n");
    ASSERT_TRUE(wait_px(s.d, f, 204, 36, kGrey));
    s.first_toggle(2);
    EXPECT_TRUE(s.wait_out("BrevixUtility ERRNO==> -113 USR DEFINE FILE ILLEGAL DATA  \n")) << s.out();
    EXPECT_TRUE(wait_px(s.d, f, 204, 36, kDark));
    EXPECT_FALSE(make_window(s.d));
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

// ---------------------------------------------------------------- end to end

TEST(SrcmakerProgram, WhatTheWindowsWriteBuildsAndRuns)
{
    Kit kit;
    ASSERT_TRUE(kit.ok) << kit.log;
    Session s;
    kt::run("rm -f " + q(s.dir + "/SGEN.FLG"));
    ASSERT_TRUE(s.start());
    Win m = s.open_main();
    ASSERT_TRUE(m);
    auto rows = listing(s.dir, false);
    include_row(s, m, index_of(rows, "mainwin.inf"), true);
    include_row(s, m, index_of(rows, "kinds.inf"), false);
    s.output_file(m, "app.c");
    s.run_main(m);
    ASSERT_TRUE(s.gone(main_window));
    Win w = open_make(s);
    ASSERT_TRUE(w);
    type(s.d, "app");
    kt::tap(s.d, XK_Return);
    type(s.d, "Makefile");
    kt::tap(s.d, XK_Return);
    s.click(w, 427, 40);
    ASSERT_TRUE(s.gone(make_window));
    ASSERT_TRUE(exists(s.dir + "/Makefile")) << s.out();

    int st;
    std::string out = kt::run("cd " + q(s.dir) + " && " + kit.env() + " make 2>&1", &st);
    ASSERT_EQ(st, 0) << out;
    {
        kt::Program app;
        ASSERT_TRUE(app.Start(std::string(SGEN_EMULATOR) + " " + q(s.dir + "/app"),
                              {{"DISPLAY", s.display},
                               {"LD_LIBRARY_PATH", kit.lib},
                               {"XCOLOR", "/etc/X11/rgb.txt"},
                               {"ASAN_OPTIONS", "detect_leaks=0"}}));
        Window aw = None;
        int exited = 0;
        bool shown = kt::wait_for([&] {
            aw = find_named(s.d, "sgenapp");
            return (aw != None && kt::attributes(s.d, aw).map_state == IsViewable) || app.Exited(&exited);
        }, 30000);
        app.Drain();
        ASSERT_TRUE(shown && aw != None) << app.text << app.errors;
        unsigned long red = 0;
        kt::wait_for([&] { return (red = kt::pixel(s.d, aw, 50, 40)) == 0xff0000; }, 5000);
        EXPECT_EQ(red, 0xff0000ul) << "the main design's rectangle";
        kill(app.pid, SIGTERM);
        app.Stop(5000);
    }

    // a second run answered "n" keeps both outputs
    std::string c = kt::read_file(s.dir + "/app.c"), mk = kt::read_file(s.dir + "/Makefile");
    Win dg = ask_overwrite(s);
    ASSERT_TRUE(dg);
    kt::tap(s.d, XK_n);
    ASSERT_TRUE(kt::wait_for([&] { return !dialog(s.d); }, 10000));
    ASSERT_TRUE(s.gone(main_window));
    ASSERT_TRUE(w = open_make(s));
    type(s.d, "app");
    kt::tap(s.d, XK_Return);
    type(s.d, "Makefile");
    kt::tap(s.d, XK_Return);
    s.click(w, 427, 40);
    ASSERT_TRUE(dg = shown_dialog(s));
    kt::tap(s.d, XK_n);
    ASSERT_TRUE(s.gone(make_window));
    EXPECT_EQ(kt::read_file(s.dir + "/app.c"), c);
    EXPECT_EQ(kt::read_file(s.dir + "/Makefile"), mk);
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
}

// ---------------------------------------------------------------- hostile contents

TEST(SrcmakerProgram, HostileDirectoryContentsAreListedOrRefused)
{
    Session s(false);
    std::string design = kData + "/corpus/sub/subpanel.inf";
    std::string l1 = std::string(230 - s.dir.size(), 'd'), l2 = std::string(60, 'e');
    kt::run("cd " + q(s.dir) + " && cp " + q(design) + " " + q("a;b.inf") + " && cp " + q(design) + " " +
            q("n\nl.inf") + " && mkdir -p " + q(l1 + "/" + l2));
    ASSERT_TRUE(s.start());
    Win m = s.open_main();
    ASSERT_TRUE(m);
    auto rows = listing(s.dir, false);
    ASSERT_EQ(rows.size(), 2u);
    // both are listed; the one with a metacharacter is refused at the run
    int ia = index_of(rows, "a;b.inf");
    include_row(s, m, ia, true);
    include_row(s, m, 1 - ia, false);
    s.output_file(m, "app.c");
    s.run_main(m);
    ASSERT_TRUE(s.gone(main_window));
    EXPECT_TRUE(s.wait_out("BrevixUtility ERRNO==> 2 ILLEGAL PRM ERR  \n")) << s.out();
    EXPECT_FALSE(exists(s.dir + "/app.c"));

    // a subdirectory whose path passes 256 characters is refused
    m = s.open_main();
    ASSERT_TRUE(m);
    s.list_dirs(m);
    ASSERT_TRUE(wait_list(s.d, m, true));
    auto b = current_field(s.d, m);
    s.enter(m, 0);   // the only subdirectory, 230 characters in all
    ASSERT_TRUE(wait_field_change(s.d, m, b));
    auto deep = current_field(s.d, m);
    kt::BellWatch bells(s.display);
    int n0 = bells.count();
    s.enter(m, 0);
    EXPECT_TRUE(s.wait_out("BrevixUtility ERRNO==> -121 DIR OPEN ERROR \n")) << s.out();
    EXPECT_TRUE(kt::wait_for([&] { return bells.count() >= n0 + 1; }, 10000));
    EXPECT_EQ(current_field(s.d, m), deep);
    EXPECT_NE(px(s.d, m, 21 + 40, 181 + 40), kGrey) << "the listing stays";
    EXPECT_EQ(WEXITSTATUS(s.close()), 0);
    EXPECT_TRUE(no_sanitizer_report(s.prog.errors)) << s.prog.errors;
    // nothing was written into the current directory but what was there
    auto now = listing(s.dir, false);
    EXPECT_EQ(now.size(), 2u);
}

}  // namespace
