// What srcmaker writes for a corpus of design files (every kind and
// prototype, notify names, repeats and conflicts, designs beside the
// output and in a subdirectory): main sources and makefiles equal their
// golden files byte for byte, a name the main source would give twice
// writes nothing, and what it writes builds with make, cc and gcc against
// the kit as installed, and opens the main design's panel.
#include <gtest/gtest.h>

#include "harness.h"
#include "sgenkit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <regex>
#include <string>

namespace {

const std::string kData = KIT_TEST_DATA;
const std::string kAll = " 2:mainwin.inf 1:kinds.inf 1:sub/subpanel.inf";

std::string q(const std::string &s) { return "'" + s + "'"; }

// A copy of the corpus to work in.
struct Corpus {
    kt::TempDir t;
    Corpus() { kt::run("cp -r " + q(kData + "/corpus") + "/. " + q(t.path())); }
    const std::string &dir() const { return t.path(); }
};

// Runs sgen-run in dir with its arguments; its standard output, or its
// standard error after "ERR:" when err is set.
std::string sgen(const std::string &dir, const std::string &args, int *st, const std::string &env = "",
                 std::string *err = nullptr)
{
    std::string e = dir + "/.stderr";
    std::string out = kt::run("cd " + q(dir) + " && " + env + " " + SGEN_EMULATOR + " " + q(SGEN_RUN) + " " +
                                  args + " 2>" + q(e),
                              st);
    if (err)
        *err = kt::read_file(e);
    unlink(e.c_str());
    return out;
}

// The output with the directory and the date line made fixed.
std::string normalised(const std::string &text, const std::string &dir)
{
    std::string s = text;
    for (size_t p; (p = s.find(dir)) != std::string::npos;)
        s.replace(p, dir.size(), "@D@");
    return std::regex_replace(s, std::regex(R"(\*       DATE        :[^\n]*)"), "@DATE@");
}

TEST(SgenGenerate, MainSourcesEqualTheirGoldenFiles)
{
    struct { const char *golden; std::string args; } cases[] = {
        {"main_rel.c", "1 1 1" + kAll},
        {"main_abs.c", "1 0 1" + kAll},
        {"nomain_rel.c", "0 1 1 1:mainwin.inf 1:kinds.inf 1:sub/subpanel.inf"},
        {"nomain_abs.c", "0 0 1 1:mainwin.inf 1:kinds.inf 1:sub/subpanel.inf"},
    };
    for (auto &c : cases) {
        Corpus cp;
        int st;
        std::string err;
        std::string out = sgen(cp.dir(), "main " + q(cp.dir()) + " app.c " + c.args, &st, "", &err);
        EXPECT_EQ(st, 0) << c.golden << out;
        // the conflict in kinds.inf is reported once; nothing else is printed
        EXPECT_EQ(out, "\nBrevix Utility SYMBOL DUP ERROR\nCall Back Routine MISMATCH  symbol==>id_clash \n")
            << c.golden;
        EXPECT_EQ(err, "") << c.golden;   // a new file: no question
        std::string text = kt::read_file(cp.dir() + "/app.c");
        EXPECT_EQ(normalised(text, cp.dir()), kt::read_file(kData + "/golden/" + c.golden)) << c.golden;

        // the date line holds today's date
        bool with_main = c.args[0] == '1';
        time_t now = time(nullptr);
        struct tm tm;
        localtime_r(&now, &tm);
        char date[128];
        snprintf(date, sizeof date, "*       DATE        :%4d.%2d.%2d                                 *\n",
                 tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        EXPECT_EQ(text.find(date) != std::string::npos, with_main) << c.golden;
    }
}

TEST(SgenGenerate, MakefilesEqualTheirGoldenFiles)
{
    struct { const char *golden; std::string args; bool flags; } cases[] = {
        {"mk_p0_rel.mk", "0 0 1 1" + kAll, false},   {"mk_p1_rel.mk", "1 0 1 1" + kAll, false},
        {"mk_p2_rel.mk", "2 0 1 1" + kAll, false},   {"mk_p3_rel.mk", "3 0 1 1" + kAll, false},
        {"mk_p4_rel.mk", "4 0 1 1" + kAll, false},   {"mk_p0_flag.mk", "0 1 1 1" + kAll, true},
        {"mk_p1_flag.mk", "1 1 1 1" + kAll, true},   {"mk_p2_flag.mk", "2 1 1 1" + kAll, true},
        {"mk_p3_flag.mk", "3 1 1 1" + kAll, true},   {"mk_p4_flag.mk", "4 1 1 1" + kAll, true},
        {"mk_p0_abs.mk", "0 0 0 1" + kAll, false},
        {"mk_same.mk", "0 0 1 1 2:mainwin.inf 1:kinds.inf", false},
        {"mk_same_abs.mk", "0 1 0 1 2:mainwin.inf 1:kinds.inf", false},
        {"mk_none.mk", "0 0 1 1", false},
    };
    for (auto &c : cases) {
        Corpus cp;
        int st;
        std::string env = "SGEN_USR=" + q(c.flags ? cp.dir() + "/SGEN.FLG" : cp.dir() + "/none.flg");
        std::string out = sgen(cp.dir(), "make " + q(cp.dir()) + " app.c app Makefile " + c.args, &st, env);
        EXPECT_EQ(st, 0) << c.golden << out;
        EXPECT_EQ(out, "") << c.golden;
        EXPECT_EQ(normalised(kt::read_file(cp.dir() + "/Makefile"), cp.dir()),
                  kt::read_file(kData + "/golden/" + c.golden))
            << c.golden;
    }
}

TEST(SgenGenerate, OverwriteIsAskedAndAnswered)
{
    Corpus cp;
    kt::write_file(cp.dir() + "/app.c", "old main\n");
    kt::write_file(cp.dir() + "/Makefile", "old make\n");
    chmod((cp.dir() + "/app.c").c_str(), 0640);
    for (int answer : {2, 3}) {
        int st;
        std::string err;
        std::string out =
            sgen(cp.dir(), "main " + q(cp.dir()) + " app.c 1 1 " + std::to_string(answer) + kAll, &st, "", &err);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(out, "");   // declined: nothing printed, nothing scanned
        EXPECT_EQ(err, "asked " + std::to_string(answer) + "\n");
        out = sgen(cp.dir(), "make " + q(cp.dir()) + " app.c app Makefile 0 0 1 " + std::to_string(answer) + kAll,
                   &st, "SGEN_USR=/nonexistent", &err);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(err, "asked " + std::to_string(answer) + "\n");
    }
    EXPECT_EQ(kt::read_file(cp.dir() + "/app.c"), "old main\n");
    EXPECT_EQ(kt::read_file(cp.dir() + "/Makefile"), "old make\n");

    int st;
    std::string err;
    sgen(cp.dir(), "main " + q(cp.dir()) + " app.c 1 1 1" + kAll, &st, "", &err);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(err, "asked 1\n");
    EXPECT_EQ(normalised(kt::read_file(cp.dir() + "/app.c"), cp.dir()),
              kt::read_file(kData + "/golden/main_rel.c"));
    struct stat sb;
    ASSERT_EQ(stat((cp.dir() + "/app.c").c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 0777, 0640u);   // an overwritten output keeps its mode
    // a new output gets the mode fopen gives it
    sgen(cp.dir(), "make " + q(cp.dir()) + " app.c app New.mk 0 0 1 1", &st, "SGEN_USR=/nonexistent");
    ASSERT_EQ(stat((cp.dir() + "/New.mk").c_str(), &sb), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(sb.st_mode & 0777, 0666u & ~mask);
}

// A name the main source would give twice (its own names, the headers'
// names, the stubs) is reported, the run ends with -50 and no output is
// written: the source could not compile or link.  Without main, root and
// the panel pointers are not the source's.
TEST(SgenGenerate, ANameGivenTwiceWritesNothing)
{
    struct {
        const char *what, *file, *from, *to, *main;
        const char *report;     // nullptr: no clash
    } cases[] = {
        {"callback named like the kit's root", "kinds.inf", "\"ok_on\"", "\"root\"", "1",
         "NAME GIVEN TWICE (main source, callback)  symbol==>root \n"},
        {"callback named like a panel-open routine", "kinds.inf", "\"ok_on\"", "\"kinds_m\"", "1",
         "NAME GIVEN TWICE (main source, callback)  symbol==>kinds_m \n"},
        {"callback named like another design's window", "kinds.inf", "\"ok_on\"", "\"mainwin\"", "1",
         "NAME GIVEN TWICE (mainwin.h, callback)  symbol==>mainwin \n"},
        {"label in two designs", "kinds.h", "kface;", "face;", "1",
         "NAME GIVEN TWICE (mainwin.h, kinds.h)  symbol==>face \n"},
        {"label named like a panel pointer", "kinds.h", "kface;", "mainwin_core;", "1",
         "NAME GIVEN TWICE (main source, kinds.h)  symbol==>mainwin_core \n"},
        {"notify named like its own window (the scanner's mismatch, still declared)", "mainwin.inf",
         "\"win_exit\"", "\"mainwin\"", "1", "NAME GIVEN TWICE (mainwin.h, callback)  symbol==>mainwin \n"},
        {"callback named root without main", "kinds.inf", "\"ok_on\"", "\"root\"", "0", nullptr},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Corpus cp;
        std::string f = cp.dir() + "/" + c.file, text = kt::read_file(f);
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        kt::write_file(f, text.replace(at, strlen(c.from), c.to));
        int st;
        std::string out = sgen(cp.dir(), std::string("main ") + q(cp.dir()) + " app.c " + c.main + " 1 1" + kAll, &st);
        if (!c.report) {
            EXPECT_EQ(st, 0) << out;
            EXPECT_NE(kt::read_file(cp.dir() + "/app.c"), "");
            continue;
        }
        EXPECT_NE(st, 0);
        EXPECT_NE(out.find(std::string("\nBrevix Utility SYMBOL DUP ERROR\n") + c.report), std::string::npos) << out;
        EXPECT_NE(out.find("BrevixUtility ERRNO==> -50 DATA SAVE SAME CHK ERR"), std::string::npos) << out;
        EXPECT_EQ(kt::run("ls -A " + q(cp.dir()) + " | grep -v -e '\\.inf$' -e '\\.[ch]$' -e '^sub$' -e '^SGEN.FLG$'"), "");
        EXPECT_FALSE(kt::run("ls " + q(cp.dir())).find("app.c") != std::string::npos);
    }
    // two designs of one name in two directories would share a panel
    // pointer and a panel-open routine, and their headers every name
    Corpus cp;
    kt::run("cd " + q(cp.dir()) + " && mkdir other && cp kinds.inf kinds.h kinds.c other/");
    int st;
    std::string out = sgen(cp.dir(), "main " + q(cp.dir()) + " app.c 1 1 1 2:mainwin.inf 1:kinds.inf 1:other/kinds.inf", &st);
    EXPECT_NE(st, 0);
    for (const char *r : {"(main source, main source)  symbol==>kinds_core \n",
                          "(main source, main source)  symbol==>kinds_m \n",
                          "(kinds.h, kinds.h)  symbol==>kb1 \n"})
        EXPECT_NE(out.find(r), std::string::npos) << r << out;
    EXPECT_FALSE(kt::run("ls " + q(cp.dir())).find("app.c") != std::string::npos);
}

// Callback and notify names of the corpus changed at random (a fixed
// sequence) into names of the headers, of the main source and of other
// callbacks: whenever a main source is written, it compiles.
TEST(SgenGenerate, MainSourceWrittenWithAnyCallbackNamesCompiles)
{
    Kit kit;
    ASSERT_TRUE(kit.ok) << kit.log;
    const char *files[] = {"mainwin.inf", "kinds.inf", "sub/subpanel.inf"};
    const std::regex slot_re("    :(CallBack\\w*|Notify\\w+)\\s.*");
    const std::regex extern_re("    extern\\s.*?(\\w+)\\s*(\\[.*\\])?;");
    std::vector<std::pair<int, size_t>> slots;
    std::vector<std::vector<std::string>> lines(3);
    for (int f = 0; f < 3; f++) {
        std::string text = kt::read_file(kData + "/corpus/" + files[f]);
        for (size_t at = 0; at <= text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end;
            lines[f].push_back(text.substr(at, end - at));
            if (std::regex_match(lines[f].back(), slot_re))
                slots.emplace_back(f, lines[f].size() - 1);
            at = end + 1;
        }
    }
    std::vector<std::string> pool = {"root", "main", "mainwin_core", "kinds_core", "subpanel_core",
                                     "kinds_m", "subpanel_m", "mainwin_m", "x1", "win_key", "ok_on"};
    for (const char *h : {"mainwin.h", "kinds.h", "sub/subpanel.h"}) {
        std::string text = kt::read_file(kData + "/corpus/" + h);
        for (std::sregex_iterator m(text.begin(), text.end(), extern_re), e; m != e; ++m)
            pool.push_back((*m)[1]);
    }
    ASSERT_GT(slots.size(), 20u);
    std::mt19937 rng(20261218);
    int written = 0, refused = 0;
    for (int trial = 0; trial < 40; trial++) {
        std::vector<std::vector<std::string>> changed = lines;
        std::string what;
        for (int k = 0, n = 1 + (int)(rng() % 3); k < n; k++) {
            auto slot = slots[rng() % slots.size()];
            std::string &l = changed[slot.first][slot.second];
            std::string name = pool[rng() % pool.size()];
            what += l + " -> " + name + "; ";
            l = std::regex_replace(l, std::regex("(\"[^\"]*\"|NULL)\\s*$"), "\"" + name + "\"");
        }
        SCOPED_TRACE(what);
        Corpus cp;
        for (int f = 0; f < 3; f++) {
            std::string text;
            for (const std::string &l : changed[f])
                text += l + "\n";
            text.pop_back();
            kt::write_file(cp.dir() + "/" + files[f], text);
        }
        int st;
        std::string out = sgen(cp.dir(), "main " + q(cp.dir()) + " app.c 1 1 1" + kAll, &st);
        if (st != 0) {
            refused++;
            EXPECT_NE(out.find("-50 DATA SAVE SAME CHK ERR"), std::string::npos) << out;
            continue;
        }
        written++;
        out = kt::run("cd " + q(cp.dir()) + " && " + kit.env() + " cc -fsyntax-only app.c 2>&1", &st);
        EXPECT_EQ(st, 0) << out;
    }
    // the sequence reaches both outcomes
    EXPECT_GT(written, 3);
    EXPECT_GT(refused, 10);
}

TEST(SgenGenerate, BoxLinesPadTheirTexts)
{
    // the FILE NAME line pads to 35 bytes, one blank past that; the panel
    // box pads base name and "panel open routine" to 27 bytes, one blank past
    struct { std::string out, base, file_line, box_line; } cases[] = {
        {std::string(33, 'a') + ".c", "ninechars", "*       FILE NAME   :" + std::string(33, 'a') + ".c        *\n",
         "*       ninechars  panel open routine           *\n"},
        {std::string(34, 'b') + ".c", "tencharsxx",
         "*       FILE NAME   :" + std::string(34, 'b') + ".c         *\n",
         "*       tencharsxx  panel open routine            *\n"},
        {"m.c", "p", "*       FILE NAME   :m.c" + std::string(32, ' ') + "        *\n",
         "*       p  panel open routine" + std::string(8, ' ') + "           *\n"},
    };
    for (auto &c : cases) {
        Corpus cp;
        kt::run("cp " + q(cp.dir() + "/sub/subpanel.inf") + " " + q(cp.dir() + "/" + c.base + ".inf"));
        int st;
        sgen(cp.dir(), "main " + q(cp.dir()) + " " + c.out + " 1 1 1 2:mainwin.inf 1:" + c.base + ".inf", &st);
        ASSERT_EQ(st, 0) << c.out;
        std::string text = kt::read_file(cp.dir() + "/" + c.out);
        EXPECT_NE(text.find(c.file_line), std::string::npos) << c.out;
        EXPECT_NE(text.find(c.box_line), std::string::npos) << c.base;
    }
}

TEST(SgenGenerate, PercentReachesTheMakefileUnchanged)
{
    Corpus cp;
    kt::write_file(cp.dir() + "/pct.flg", "1:\nname:p\ncflags:-DP=100%\nldflags:-l%x\n");
    int st;
    std::string out = sgen(cp.dir(), "make " + q(cp.dir()) + " m%1.c run%x Makefile 1 0 1 1 2:mainwin.inf", &st,
                           "SGEN_USR=" + q(cp.dir() + "/pct.flg"));
    ASSERT_EQ(st, 0) << out;
    std::string mk = kt::read_file(cp.dir() + "/Makefile");
    for (const char *s : {"CFLAGS       = -DP=100%\n", "LDFLAGS      = -l%x \n", "OBJS         =\tm%1.o \\\n",
                          "PROGRAM      = run%x\n", "SRCS         =\tm%1.c \\\n"})
        EXPECT_NE(mk.find(s), std::string::npos) << s << "\n" << mk;
}

// ---- building and running what srcmaker wrote ----

TEST(SgenGenerate, WhatItWritesBuildsAndOpensTheMainPanel)
{
    Kit kit;
    ASSERT_TRUE(kit.ok) << kit.log;
    const char *display = kt::display24();
    // windows come and go under the test's look at them (the last case's
    // program still ending while the next one's windows are searched)
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    Display *d = XOpenDisplay(display);
    ASSERT_NE(d, nullptr);

    struct { const char *what; std::string main, make; bool flags; } cases[] = {
        {"relative, cc", "1 1 1" + kAll, "0 0 1 1" + kAll, false},
        {"absolute, gcc", "1 0 1" + kAll, "0 1 0 1" + kAll, false},
        {"relative, gcc, the flag file's own platform", "1 1 1" + kAll, "4 1 1 1" + kAll, true},
        {"designs beside the output, cc", "1 1 1 2:mainwin.inf 1:kinds.inf", "0 0 1 1 2:mainwin.inf 1:kinds.inf",
         false},
        {"main design alone, absolute, gcc", "1 0 1 2:mainwin.inf", "0 1 0 1 2:mainwin.inf", false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Corpus cp;
        int st;
        sgen(cp.dir(), "main " + q(cp.dir()) + " app.c " + c.main, &st);
        ASSERT_EQ(st, 0);
        std::string env = "SGEN_USR=" + q(c.flags ? cp.dir() + "/SGEN.FLG" : "/nonexistent");
        std::string out = sgen(cp.dir(), "make " + q(cp.dir()) + " app.c app Makefile " + c.make, &st, env);
        ASSERT_EQ(st, 0) << out;
        out = kt::run("cd " + q(cp.dir()) + " && " + kit.env() + " make 2>&1", &st);
        ASSERT_EQ(st, 0) << out;

        kt::Program app;
        ASSERT_TRUE(app.Start(std::string(SGEN_EMULATOR) + " " + q(cp.dir() + "/app"),
                              {{"DISPLAY", display},
                               {"LD_LIBRARY_PATH", kit.lib},
                               {"XCOLOR", "/etc/X11/rgb.txt"},
                               {"ASAN_OPTIONS", "detect_leaks=0"}}));
        Window w = None;
        int exited = 0;
        bool shown = kt::wait_for([&] {
            w = find_named(d, "sgenapp");
            return (w != None && kt::attributes(d, w).map_state == IsViewable) || app.Exited(&exited);
        }, 30000);
        app.Drain();
        ASSERT_TRUE(shown && w != None) << app.text << app.errors;
        // the main design's panel: its size and its red rectangle
        XWindowAttributes a = kt::attributes(d, w);
        EXPECT_EQ(a.width, 240);
        EXPECT_EQ(a.height, 160);
        unsigned long px = 0;
        kt::wait_for([&] { return (px = kt::pixel(d, w, 50, 40)) == 0xff0000; }, 5000);
        EXPECT_EQ(px, 0xff0000ul);
        EXPECT_EQ(kt::pixel(d, w, 5, 150), 0xc0c0c0ul);   // the panel's grey
        EXPECT_EQ(find_named(d, "kindsapp"), None);     // included panels wait for their routine
        kill(app.pid, SIGTERM);
        app.Stop(5000);
        kt::wait_for([&] { return find_named(d, "sgenapp") == None; }, 5000);
    }
    XCloseDisplay(d);
}

}  // namespace
