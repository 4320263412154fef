// The first program of the examples as an application developer meets it:
// built against an installed kit with pkg-config and with find_package
// (and the chart example with the charts' pkg-config file and CMake
// target), then driven with XTest: the button, the number field with a
// rejected value, and Japanese typed into the text field, converted by
// the Wnn server through the kit's own Wnn environment file.
#include <gtest/gtest.h>

#include "harness.h"

#include <X11/XKBlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const std::string kPrefix = KIT_INSTALL_PREFIX;
const std::string kLibdir = kPrefix + "/" + KIT_INSTALL_LIBDIR;
const std::string kFirstSource = std::string(KIT_SOURCE_DIR) + "/examples/first.c";

std::string q(const std::string &s) { return "'" + s + "'"; }

// The top-level window whose WM_NAME is name, or 0.
Window window_named(Display *d, const std::string &name)
{
    Window root_ret, parent, *kids = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        char *wm = nullptr;
        if (XFetchName(d, kids[i], &wm) && wm) {
            if (name == wm)
                found = kids[i];
            XFree(wm);
        }
    }
    if (kids)
        XFree(kids);
    return found;
}

// A running first program and the test's own connection to its display.
class Panel {
public:
    // Starts command (a first program) on the test's display with env
    // added; ok() tells whether its panel came up.
    Panel(const std::string &command, std::vector<std::pair<std::string, std::string>> env)
    {
        const char *display = kt::display24();
        env.push_back({"DISPLAY", display});
        d_ = XOpenDisplay(display);
        if (!d_ || !prog_.Start(command, env))
            return;
        if (!prog_.WaitLine("ready", 60000))
            return;
        kt::wait_for([&] { return (win_ = window_named(d_, "first")) != 0; });
        if (win_)
            kt::root_position(d_, win_, &ox_, &oy_);
    }
    ~Panel()
    {
        prog_.Stop(5000);
        if (d_)
            XCloseDisplay(d_);
    }
    bool ok() const { return win_ != 0; }
    std::string output() { prog_.Drain(); return prog_.text + prog_.errors; }
    bool said(const std::string &line, int timeout_ms = 10000)
    {
        return prog_.WaitLine(line, timeout_ms);
    }
    void click(int x, int y) { kt::click(d_, ox_ + x, oy_ + y); }
    void key(KeySym sym) { kt::tap(d_, sym); }
    void shifted(KeySym sym)
    {
        kt::key(d_, XK_Shift_L, true);
        kt::tap(d_, sym);
        kt::key(d_, XK_Shift_L, false);
    }
    void type(const std::string &s)
    {
        for (char ch : s) {
            KeySym sym = (KeySym)(unsigned char)ch;
            KeyCode kc = XKeysymToKeycode(d_, sym);
            if (XkbKeycodeToKeysym(d_, kc, 0, 0) != sym)
                shifted(sym);
            else
                key(sym);
        }
    }

private:
    Display *d_ = nullptr;
    kt::Program prog_;
    Window win_ = 0;
    int ox_ = 0, oy_ = 0;
};

// Where first.c puts its controls (panel coordinates).
const int kButton[2] = {80, 56}, kNumber[2] = {240, 56}, kText[2] = {200, 112};

// The staged install of this build under a temporary DESTDIR.
class Staged : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = t_.file("root");
        int st;
        std::string out = kt::run("DESTDIR=" + q(root_) + " " + q(KIT_CMAKE) + " --install " +
                                      q(KIT_BINARY_DIR) + " 2>&1",
                                  &st);
        ASSERT_EQ(st, 0) << out;
    }
    // cc with the flags pkg-config gives for package of the staged tree
    std::string build_with_pkg_config(const std::string &package, const std::string &src,
                                      const std::string &exe, int *st)
    {
        std::string env = "PKG_CONFIG_PATH=" + q(root_ + kLibdir + "/pkgconfig") +
                          " PKG_CONFIG_LIBDIR=/nonexistent ";
        std::string flags = "$(pkg-config --define-variable=prefix=" + q(root_ + kPrefix) +
                            " --cflags --libs " + package + ")";
        return kt::run(env + "sh -c " +
                           q(std::string(KIT_CC) + " " + KIT_APP_CFLAGS + " -std=gnu99 -Wall -Werror -o " +
                             exe + " " + src + " " + flags + " -Wl,--no-allow-shlib-undefined") +
                           " 2>&1",
                       st);
    }
    // a CMake project of one program linked with target, configured
    // against the staged prefix and built
    std::string build_with_find_package(const std::string &target, const std::string &src,
                                        const std::string &dir, int *st)
    {
        mkdir(dir.c_str(), 0755);
        kt::write_file(dir + "/CMakeLists.txt",
                       "cmake_minimum_required(VERSION 3.20)\n"
                       "project(app C)\n"
                       "find_package(kitwin 3.0 REQUIRED)\n"
                       "add_executable(app " + src + ")\n"
                       "target_link_libraries(app " + target + ")\n"
                       "target_link_options(app PRIVATE -Wl,--no-allow-shlib-undefined)\n");
        std::string conf = q(KIT_CMAKE) + " -S " + q(dir) + " -B " + q(dir + "/build") +
                           " -DCMAKE_PREFIX_PATH=" + q(root_ + kPrefix) +
                           " -DCMAKE_BUILD_TYPE=Release";
        std::string toolchain = KIT_TOOLCHAIN, cflags = KIT_APP_CFLAGS;
        if (!toolchain.empty())
            conf += " -DCMAKE_TOOLCHAIN_FILE=" + q(toolchain);
        else if (!cflags.empty())
            conf += " -DCMAKE_C_FLAGS=" + q(cflags) + " -DCMAKE_EXE_LINKER_FLAGS=" + q(cflags);
        std::string out = kt::run(conf + " 2>&1", st);
        if (*st != 0)
            return out;
        return kt::run(q(KIT_CMAKE) + " --build " + q(dir + "/build") + " 2>&1", st);
    }
    // how to run a program built against the staged library
    std::string command(const std::string &exe)
    {
        return "env LD_LIBRARY_PATH=" + q(root_ + kLibdir) + " " + KIT_EMULATOR + " " + q(exe);
    }

    kt::TempDir t_;
    std::string root_;
};

// The first program, as its comment says to build it: with pkg-config and
// with find_package; each build runs and its button works.
TEST_F(Staged, FirstProgramBuildsBothWays)
{
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way == 0 ? "pkg-config" : "find_package");
        int st;
        std::string exe, out;
        if (way == 0) {
            exe = t_.file("first");
            out = build_with_pkg_config("kitwin", kFirstSource, exe, &st);
        } else {
            out = build_with_find_package("kitwin::kitwin", kFirstSource, t_.file("cmake"), &st);
            exe = t_.file("cmake") + "/build/app";
        }
        ASSERT_EQ(st, 0) << out;
        Panel p(command(exe), {});
        ASSERT_TRUE(p.ok()) << p.output();
        p.click(kButton[0], kButton[1]);
        EXPECT_TRUE(p.said("Added one: 8")) << p.output();
    }
}

// The chart objects through their own pkg-config file and CMake target:
// the chart example, including the installed headers, builds and shows
// its panel.
TEST_F(Staged, ChartProgramBuildsBothWays)
{
    // the example includes the headers from the source tree; an installed
    // application names them <KITWIN/...>
    std::string src = t_.file("charts.c");
    std::string text = kt::read_file(std::string(KIT_SOURCE_DIR) + "/examples/charts.c");
    for (const char *h : {"TK.h", "TKgraph.h"}) {
        std::string from = std::string("#include \"") + h + "\"";
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << h;
        text.replace(at, from.size(), std::string("#include <KITWIN/") + h + ">");
    }
    kt::write_file(src, text);
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way == 0 ? "pkg-config" : "find_package");
        int st;
        std::string exe, out;
        if (way == 0) {
            exe = t_.file("charts");
            out = build_with_pkg_config("kitwin-charts", src, exe, &st);
        } else {
            out = build_with_find_package("kitwin::charts", src, t_.file("cmake"), &st);
            exe = t_.file("cmake") + "/build/app";
        }
        ASSERT_EQ(st, 0) << out;
        kt::Program prog;
        ASSERT_TRUE(prog.Start(command(exe),
                               {{"DISPLAY", kt::display24()}, {"KIT_EXAMPLE_ONESHOT", "1"}}));
        EXPECT_TRUE(prog.WaitLine("ready", 60000)) << prog.text << prog.errors;
        EXPECT_EQ(prog.Stop(10000), 0) << prog.errors;
    }
}

// The in-tree first program: every control reports on its message line
// and standard output; a value the end callback refuses is taken back.
TEST(FirstProgram, ControlsReport)
{
    Panel p(std::string(KIT_EMULATOR) + " " + q(KIT_FIRST), {});
    ASSERT_TRUE(p.ok()) << p.output();
    p.click(kButton[0], kButton[1]);
    EXPECT_TRUE(p.said("Added one: 8")) << p.output();

    // a refused value: the field keeps the input, and a value typed over
    // it is accepted
    p.click(kNumber[0], kNumber[1]);
    p.key(XK_End);
    for (int i = 0; i < 3; i++)
        p.key(XK_BackSpace);
    p.type("-5");
    p.key(XK_Return);
    EXPECT_TRUE(p.said("Rejected, not below 0: -5")) << p.output();
    for (int i = 0; i < 3; i++)
        p.key(XK_BackSpace);
    p.type("42");
    p.key(XK_Return);
    EXPECT_TRUE(p.said("Number: 42")) << p.output();
    // the button counts on from the stored value, so -5 never got there
    p.click(kButton[0], kButton[1]);
    EXPECT_TRUE(p.said("Added one: 43")) << p.output();

    p.click(kText[0], kText[1]);
    p.type("hello");
    p.key(XK_Return);
    EXPECT_TRUE(p.said("Text: hello")) << p.output();
}

// Japanese input with nothing set up but a reachable server: no
// TK_WNN_PATH, a HOME without .wnnenvrc; the kit's own environment file
// gives the dictionaries, and かんじ converts to 漢字.
TEST(FirstProgram, JapaneseInputWithTheKitsEnvironmentFile)
{
    if (access("/usr/lib/wnn/wnnenvrc", F_OK) == 0 ||
        access("/usr/local/lib/wnn/ja_JP/wnnenvrc", F_OK) == 0)
        GTEST_SKIP() << "this system has a Wnn environment file of its own";
    kt::TempDir home;
    Panel p("env -u TK_WNN_PATH " + std::string(KIT_EMULATOR) + " " + q(KIT_FIRST),
            {{"JSERVER", kt::jserver()}, {"HOME", home.path()}});
    ASSERT_TRUE(p.ok()) << p.output();
    p.click(kText[0], kText[1]);
    p.shifted(XK_space);
    p.type("kanji");
    p.key(XK_F1);       // convert
    p.key(XK_Return);   // commit
    p.key(XK_Return);   // end the input
    EXPECT_TRUE(p.said("Text: \xb4\xc1\xbb\xfa", 20000)) << p.output();
    EXPECT_EQ(p.output().find("Wnn"), std::string::npos) << p.output();
}

}  // namespace
