// The real designmain and the real designfile from the build's home tree,
// with the protocol peer as canvasedit and propedit, driven with XTest on
// the private X server: LOAD shows the file panel, a typed design loads
// into canvasedit, the save-choice dialog and the three ways to save,
// canvasedit's death reported without any X input, designfile ending with
// designmain, and messages that do not fit the protocol.
#include "builder.h"

#include <X11/keysym.h>
#include <sys/stat.h>

namespace {

// The traces the test reads come on designmain's standard output, which
// designfile shares: what each program received (RECV) and sent
// (BRVXSEND).
const std::vector<std::pair<std::string, std::string>> kTrace = {
    {"RECV", "on"}, {"BRVXSEND", "on"}, {"BREVIX_ROOT_MARGIN", "off"}};

std::string kv(const std::string &k, const std::string &v)
{
    return "    " + k + "  " + v + "\n";
}

std::string block(const std::string &type, const std::string &body)
{
    return "{\n    :Type  " + type + "\n" + body + "}\n";
}

// A design: its window (type KWORK, 4) and three rectangles.
std::string design()
{
    std::string d = block("WINDOW", kv(":Label", "\"win\"") + kv(":Mode", "KWORK") +
                                        kv(":Width", "300") + kv(":High", "200"));
    for (const char *r : {"r1", "r2", "r3"})
        d += block("KORECT", kv(":Label", std::string("\"") + r + "\"") + kv(":Mode", "KRBOX") +
                                 kv(":X", "10") + kv(":Y", "20") + kv(":Width", "30") +
                                 kv(":Height", "40") + kv(":FrameSize", "1") +
                                 kv(":Color1", "RED") + kv(":Color2", "BLACK") +
                                 kv(":Color3", "BLACK"));
    return d;
}

// Generous deadlines for the emulated and instrumented builds.
int slow(int ms)
{
    return std::string(KIT_VARIANT_NAME) == "native" ? ms : ms * 5;
}

class Builder {
public:
    explicit Builder(const std::string &script = "") : run(script, {"propedit"}) {}

    bt::Run run;
    Window dm = 0, panel = 0;

    Display *dis() { return run.dis(); }
    // Started, both children registered (the peer as propedit has the
    // table), the file panel found.
    bool start()
    {
        kt::write_file(run.cwd() + "/d.inf", design());
        run.start(kTrace);
        dm = run.dm_window();
        if (!dm)
            return false;
        const bt::Log &log = run.log();
        if (!log.wait([&] { return !log.find("propedit", "in", BM_REGISTER).empty(); }))
            return false;
        return kt::wait_for([&] { return (panel = named("Brevix File Window", false)) != 0; },
                            10000);
    }
    // A top-level window by name (viewable ones only when asked).
    Window named(const char *name, bool viewable = true)
    {
        Window r, p, *ch = nullptr, found = 0;
        unsigned n = 0;
        if (XQueryTree(dis(), DefaultRootWindow(dis()), &r, &p, &ch, &n)) {
            for (unsigned i = 0; i < n; i++) {
                char *wn = nullptr;
                XWindowAttributes a;
                if (XFetchName(dis(), ch[i], &wn) && wn) {
                    if (strcmp(wn, name) == 0 &&
                        (!viewable || (XGetWindowAttributes(dis(), ch[i], &a) &&
                                       a.map_state == IsViewable)))
                        found = ch[i];
                    XFree(wn);
                }
            }
            if (ch)
                XFree(ch);
        }
        return found;
    }
    bool panel_shown()
    {
        XWindowAttributes a;
        return XGetWindowAttributes(dis(), panel, &a) && a.map_state == IsViewable;
    }
    void menu_button() { run.click_menu(85, 49); }  // LOAD, or SAVE while editing
    void click_panel(int x, int y) { run.click(panel, x, y); }
    void type(const std::string &text)
    {
        int rx, ry;
        kt::root_position(dis(), panel, &rx, &ry);
        kt::move_to(dis(), rx + 700, ry + 300);
        EXPECT_TRUE(kt::wait_for([&] { return run.keys_reach(panel); }, 10000));
        for (char c : text)
            kt::tap(dis(), c == '.' ? XK_period : (KeySym)(unsigned char)c);
        kt::tap(dis(), XK_Return);
    }
    // Lines of the shared output holding text.
    size_t count(const std::string &text)
    {
        size_t n = 0;
        for (auto &l : bt::lines_of(run.output()))
            n += l.find(text) != std::string::npos;
        return n;
    }
    // The trace of a message designfile sent to designmain.
    std::string sent_to_dm(int id)
    {
        char b[64];
        snprintf(b, sizeof b, "TKsend( %x->%x %d ", (unsigned)panel, (unsigned)dm, id);
        return b;
    }
    // designmain's wait panel (300 x 105) has come and gone: a click
    // while it is up would be lost.
    bool wait_closed(size_t before)
    {
        return kt::wait_for([&] {
            return count("Menu Recve 65") > before && run.find_window(300, 105) == 0;
        }, 10000);
    }
    // Load d.inf by typing its name; canvasedit has it and designmain is
    // ready for input again when this returns.
    bool load()
    {
        menu_button();
        if (!kt::wait_for([&] { return panel_shown(); }, 10000))
            return false;
        size_t waits = count("Menu Recve 65");
        type("d.inf");
        const bt::Log &log = run.log();
        return log.wait([&] { return !log.events("canvasedit", "loaded").empty(); }) &&
               wait_closed(waits);
    }
    // The save-choice dialog (400 x 200), 0 when not shown.
    Window dialog() { return run.find_window(400, 200); }
    // Ask to save and answer the dialog: 2 end of editing, 4 temporary.
    bool open_save(int mode)
    {
        menu_button();
        Window d = 0;
        if (!kt::wait_for([&] { return (d = dialog()) != 0; }, 10000))
            return false;
        if (!kt::wait_viewable(dis(), d))
            return false;
        run.click(d, mode == 4 ? 130 : 270, 140);
        return kt::wait_for([&] { return dialog() == 0 && panel_shown(); }, 10000);
    }
    // Close the save question by its close box (it is as large as the
    // exit panel, which must be told apart).
    void close_dialog()
    {
        Window d = dialog();
        if (!d || !kt::wait_viewable(dis(), d))
            return;
        run.click(d, 8, 8);
        EXPECT_TRUE(kt::wait_for([&] { return dialog() == 0; }, 10000));
    }
    // Whether choice button i (0 to 2) is drawn: its black frame.
    bool choice_drawn(int i)
    {
        return (kt::pixel(dis(), panel, 80, 145 + 40 * i + 11) & 0xffffff) == 0;
    }
    void choose(int i) { click_panel(100, 145 + 40 * i + 11); }
    void execute() { click_panel(690, 85); }
    // The error panel's width, 0 while none is shown.
    int error_width()
    {
        Window e = named("Brevix Error");
        return e ? kt::attributes(dis(), e).width : 0;
    }
    // A click on the error panel's button, and the panel gone with the
    // pointer cue that covers the screen while it is up (a click before the
    // cue goes lands on the cue).  A panel that designfile opened while
    // designmain's wait panel still held the pointer goes again at once,
    // unclicked, and the message is shown anew once the pointer is free:
    // the click is made again on the panel that stays.  A panel that stays
    // after the click fails.
    bool dismiss_error()
    {
        XWindowAttributes r = kt::attributes(dis(), DefaultRootWindow(dis()));
        for (int tries = 0; tries < 3; tries++) {
            Window err = 0;
            if (!kt::wait_for([&] { return (err = named("Brevix Error")) != 0; }, slow(10000)))
                return false;
            run.click(err, 20 + 40, 20 + 12);  // its button
            if (!kt::wait_for([&] { return kt::attributes(dis(), err).width == 0; }, 10000))
                return false;
            Window again = 0;
            if (!kt::wait_for([&] {
                    again = named("Brevix Error");
                    return again != 0 || run.find_window(r.width, r.height) == 0;
                }, 10000))
                return false;
            if (!again)
                return true;
        }
        return false;
    }
};

// The error panel's width for a message of one line of n bytes.
int width_for(int n) { return std::max((n + 5) * 8, 80 + 40); }

TEST(Process, LoadShowsThePanelAndATypedDesignLoadsIntoCanvasedit)
{
    Builder b;
    ASSERT_TRUE(b.start()) << b.run.output();
    EXPECT_FALSE(b.panel_shown()) << "unmapped until LOAD";
    b.menu_button();
    ASSERT_TRUE(kt::wait_for([&] { return b.panel_shown(); }, 10000)) << b.run.output();
    // left of designmain's menu, at the bottom of the screen
    int sw = DisplayWidth(b.dis(), DefaultScreen(b.dis()));
    int sh = DisplayHeight(b.dis(), DefaultScreen(b.dis()));
    int menu_ww = kt::attributes(b.dis(), b.dm).width + 6;
    int x = 0, y = 0;
    kt::root_position(b.dis(), b.panel, &x, &y);
    XWindowAttributes a = kt::attributes(b.dis(), b.panel);
    EXPECT_EQ(x - a.border_width, sw - 800 - menu_ww - 6);
    EXPECT_EQ(y - a.border_width, sh - 400 - 6);
    EXPECT_EQ(a.width, 800);
    EXPECT_EQ(a.height, 400);

    // the input has the focus: the name typed and Return load the design
    b.type("d.inf");
    const bt::Log &log = b.run.log();
    ASSERT_TRUE(log.wait([&] { return !log.events("canvasedit", "loaded").empty(); }))
        << b.run.output();
    EXPECT_NE(log.events("canvasedit", "loaded")[0].find("\"count\":3"), std::string::npos);
    // canvasedit's command line: designmain's window and the window type
    long ce = bt::number(log.events("canvasedit", "start")[0], "pid");
    std::string cmd = kt::read_file("/proc/" + std::to_string(ce) + "/cmdline");
    std::vector<std::string> args;
    for (size_t p = 0; p < cmd.size();) {
        size_t e = cmd.find('\0', p);
        args.push_back(cmd.substr(p, e - p));
        p = e == std::string::npos ? cmd.size() : e + 1;
    }
    ASSERT_GE(args.size(), 3u) << cmd;
    EXPECT_EQ(args[args.size() - 6], std::to_string((unsigned long)b.dm));
    EXPECT_EQ(args[args.size() - 5], "4");
    // 1, 10 and 2 in this order, the 1 of 256 zero bytes
    std::vector<int> ids;
    for (auto &l : log.lines())
        if (l.find("\"role\":\"canvasedit\"") != std::string::npos &&
            l.find("\"dir\":\"in\"") != std::string::npos) {
            long id = bt::number(l, "id");
            if (id == 1 || id == 10 || id == 2)
                ids.push_back((int)id);
        }
    EXPECT_EQ(ids, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(log.find("canvasedit", "in", BM_LOAD_START, "\"\"").size(), 1u);
    // designmain has the load done and shows its edit menu; the panel hid
    EXPECT_TRUE(kt::wait_for([&] { return b.count(b.sent_to_dm(BM_LOAD_LIST)) == 1; }, 5000))
        << b.run.output();
    EXPECT_TRUE(kt::wait_for([&] { return !b.panel_shown(); }, 5000));
    EXPECT_TRUE(b.wait_closed(0));
    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();
}

TEST(Process, SaveChoicesWriteTheDesignAndEndTheEditing)
{
    const struct {
        const char *name;
        int mode;      // 2 end of editing, 4 temporary
        int choice;    // 0 overwrite, 1 new file, 2 discard
        const char *typed;
        std::vector<std::string> made;   // files that then exist
    } cases[] = {
        {"overwrite at the end", 2, 0, "", {"d.inf", "d.BAK", "d.c", "d.h"}},
        {"new file at the end", 2, 1, "n.inf", {"d.inf", "n.inf", "n.c", "n.h"}},
        {"discard", 2, 2, "", {"d.inf"}},
        {"temporary overwrite", 4, 0, "", {"d.inf", "d.BAK", "d.c", "d.h"}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        ASSERT_TRUE(b.start()) << b.run.output();
        ASSERT_TRUE(b.load()) << b.run.output();
        std::string before = kt::read_file(b.run.cwd() + "/d.inf");
        ASSERT_TRUE(b.open_save(c.mode)) << b.run.output();
        // three ways at the end of editing, two for a temporary save
        EXPECT_TRUE(b.choice_drawn(0));
        EXPECT_TRUE(b.choice_drawn(1));
        EXPECT_EQ(b.choice_drawn(2), c.mode == 2);
        // nothing chosen: refused
        b.execute();
        ASSERT_TRUE(kt::wait_for([&] { return b.error_width() != 0; }, 10000));
        /* "項目が選択されていません。" */
        EXPECT_EQ(b.error_width(), width_for(26));
        ASSERT_TRUE(b.dismiss_error());

        size_t waits = b.count("Menu Recve 65");
        b.choose(c.choice);
        if (*c.typed)
            b.type(c.typed);
        else
            b.execute();
        const bt::Log &log = b.run.log();
        EXPECT_TRUE(b.wait_closed(waits)) << b.run.output();
        if (c.mode == 2) {
            // canvasedit ends, designfile is back in LOAD mode and says so
            ASSERT_TRUE(log.wait([&] { return !log.events("canvasedit", "exit").empty(); }))
                << b.run.output();
            EXPECT_TRUE(kt::wait_for(
                [&] { return b.count(b.sent_to_dm(BM_SAVE_ENDED)) == 1; }, 10000))
                << b.run.output();
            // not reported as a death
            EXPECT_EQ(b.count(b.sent_to_dm(BM_CHILD_DEAD)), 0u);
            b.menu_button();
            EXPECT_TRUE(kt::wait_for([&] { return b.panel_shown(); }, 10000)) << b.run.output();
            EXPECT_EQ(b.dialog(), 0u) << "the browser, not the save question";
        } else {
            ASSERT_TRUE(kt::wait_for([&] { return b.count(b.sent_to_dm(BM_SAVE_DONE)) == 1; },
                                     10000))
                << b.run.output();
            ASSERT_TRUE(kt::wait_for([&] { return b.count("Menu Recve 35") >= 1; }, 10000));
            EXPECT_EQ(b.count(b.sent_to_dm(BM_SAVE_ENDED)), 0u);
            EXPECT_TRUE(log.events("canvasedit", "exit").empty());
            // still editing: the next request asks how to save again
            b.menu_button();
            EXPECT_TRUE(kt::wait_for([&] { return b.dialog() != 0; }, 10000));
            b.close_dialog();
        }
        for (auto &f : c.made)
            EXPECT_TRUE(kt::wait_for([&] { return access((b.run.cwd() + "/" + f).c_str(), F_OK) == 0; },
                                     5000))
                << f;
        if (c.choice == 2) {
            EXPECT_EQ(kt::read_file(b.run.cwd() + "/d.inf"), before);
            EXPECT_NE(access((b.run.cwd() + "/d.c").c_str(), F_OK), 0);
        } else {
            std::string saved = kt::read_file(b.run.cwd() + "/" +
                                              (c.choice == 1 ? std::string("n.inf") : "d.inf"));
            EXPECT_NE(saved.find(":Label"), std::string::npos) << saved;
            EXPECT_NE(saved.find("\"r3\""), std::string::npos) << saved;
        }
        b.run.quit();
        EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
        b.run.expect_nothing_left();
    }
}

// A save whose output cannot be put in place (d.c is a directory) tells
// designmain 35 and 65 but never 4: the editing goes on, canvasedit keeps
// the design and the earlier design file stays as it was.
TEST(Process, AFailedSaveSendsNoDoneAndKeepsTheEditing)
{
    Builder b;
    ASSERT_TRUE(b.start()) << b.run.output();
    ASSERT_TRUE(b.load()) << b.run.output();
    std::string before = kt::read_file(b.run.cwd() + "/d.inf");
    ASSERT_EQ(mkdir((b.run.cwd() + "/d.c").c_str(), 0755), 0);
    ASSERT_TRUE(b.open_save(2)) << b.run.output();
    size_t waits = b.count("Menu Recve 65");
    size_t shown = b.count("Menu Recve 35");
    b.choose(0);
    b.execute();
    // the reason, once designmain's wait panel has let the pointer go
    ASSERT_TRUE(kt::wait_for([&] { return b.error_width() != 0; }, slow(10000)))
        << b.run.output();
    EXPECT_TRUE(kt::wait_for([&] { return b.count("Menu Recve 65") > waits; }, 10000));
    EXPECT_GT(b.count("Menu Recve 35"), shown);
    EXPECT_EQ(b.count(b.sent_to_dm(BM_SAVE_DONE)), 0u) << b.run.output();
    const bt::Log &log = b.run.log();
    EXPECT_TRUE(log.events("canvasedit", "exit").empty());
    EXPECT_EQ(kt::read_file(b.run.cwd() + "/d.inf"), before);
    ASSERT_TRUE(b.dismiss_error()) << b.run.output();
    // still editing: the next request asks how to save again
    b.menu_button();
    EXPECT_TRUE(kt::wait_for([&] { return b.dialog() != 0; }, 10000));
    b.close_dialog();
    rmdir((b.run.cwd() + "/d.c").c_str());
    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();
}

TEST(Process, ClosingTheSaveQuestionHidesThePanel)
{
    Builder b;
    ASSERT_TRUE(b.start()) << b.run.output();
    ASSERT_TRUE(b.load()) << b.run.output();
    // the close request: the close box of the dialog's own title bar, or
    // the WM_DELETE_WINDOW its window announces (sent by a client, as no
    // window manager manages the dialog)
    const struct {
        const char *how;
        std::function<void(Window)> close;
    } ways[] = {
        {"close box", [&](Window d) { b.run.click(d, 8, 8); }},
        {"WM_DELETE_WINDOW",
         [&](Window d) {
             XEvent e;
             memset(&e, 0, sizeof e);
             e.xclient.type = ClientMessage;
             e.xclient.window = d;
             e.xclient.message_type = XInternAtom(b.dis(), "WM_PROTOCOLS", False);
             e.xclient.format = 32;
             e.xclient.data.l[0] = (long)XInternAtom(b.dis(), "WM_DELETE_WINDOW", False);
             e.xclient.data.l[1] = CurrentTime;
             XSendEvent(b.dis(), d, False, NoEventMask, &e);
             XFlush(b.dis());
         }},
    };
    for (auto &w : ways) {
        SCOPED_TRACE(w.how);
        b.menu_button();
        Window d = 0;
        ASSERT_TRUE(kt::wait_for([&] { return (d = b.dialog()) != 0; }, 10000));
        ASSERT_TRUE(kt::wait_viewable(b.dis(), d));
        EXPECT_FALSE(b.panel_shown()) << "hidden until a way is chosen";
        size_t closed = b.count(b.sent_to_dm(BM_DF_CLOSED));
        w.close(d);
        EXPECT_TRUE(kt::wait_for([&] { return b.dialog() == 0; }, 10000));
        EXPECT_TRUE(kt::wait_for(
            [&] { return b.count(b.sent_to_dm(BM_DF_CLOSED)) == closed + 1; }, 10000))
            << b.run.output();
        EXPECT_FALSE(b.panel_shown());
    }
    // the question comes again at the next request
    b.menu_button();
    EXPECT_TRUE(kt::wait_for([&] { return b.dialog() != 0; }, 10000));
    b.close_dialog();
    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();
}

// The design corpus of every kind loaded into the peer as canvasedit
// through the builder's messages and saved back at the end of the
// editing: the design text comes back byte for byte, and the text, source
// and header are the bytes the tool's round trip writes.
TEST(Process, CorpusSavedThroughTheExchangeGivesTheToolsBytes)
{
    const std::string data = KIT_SOURCE_DIR "/tests/designfile/data";
    std::string corpus = kt::read_file(data + "/corpus.inf");
    ASSERT_FALSE(corpus.empty());
    // the tool in a directory of its own, as the builder will have it
    kt::TempDir tool;
    // the corpus's CONFIG block carries the user's colour file
    const char *rgb = "10 20 30 mine\n";
    kt::run("cp -R '" + data + "/bitmaps' '" + tool.path() + "/'");
    kt::write_file(tool.file("d.inf"), corpus);
    kt::write_file(tool.file("BREVIX.RGB"), rgb);
    int st = -1;
    std::string err = kt::run("cd '" + tool.path() + "' && DISPLAY=" + kt::display24() +
                                  " HOME='" + tool.path() +
                                  "' XCOLOR=/etc/X11/rgb.txt '" + bt::home_tree() +
                                  "/libexec/brevix-design' roundtrip d.inf n 2>&1 >/dev/null",
                              &st);
    ASSERT_EQ(st, 0) << err;

    Builder b;
    ASSERT_TRUE(b.start()) << b.run.output();
    kt::run("cp -R '" + data + "/bitmaps' '" + b.run.cwd() + "/'");
    kt::write_file(b.run.cwd() + "/d.inf", corpus);
    kt::write_file(b.run.home() + "/BREVIX.RGB", rgb);
    ASSERT_TRUE(b.load()) << b.run.output();
    ASSERT_TRUE(b.open_save(2)) << b.run.output();
    size_t waits = b.count("Menu Recve 65");
    b.choose(1);
    b.type("n.inf");
    EXPECT_TRUE(b.wait_closed(waits)) << b.run.output();
    EXPECT_TRUE(kt::wait_for([&] { return b.count(b.sent_to_dm(BM_SAVE_ENDED)) == 1; }, 10000))
        << b.run.output();
    for (const char *f : {"n.inf", "n.c", "n.h"}) {
        SCOPED_TRACE(f);
        std::string via = kt::read_file(b.run.cwd() + "/" + f);
        EXPECT_FALSE(via.empty());
        EXPECT_EQ(via, kt::read_file(tool.file(f)));
    }
    EXPECT_EQ(kt::read_file(b.run.cwd() + "/n.inf"), corpus);
    EXPECT_EQ(kt::read_file(b.run.cwd() + "/d.inf"), corpus) << "the loaded file is kept";
    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();
}

TEST(Process, CanvaseditDeathIsReportedWithoutAnyInput)
{
    const struct {
        const char *name;
        const char *script;
        bool registers;
    } cases[] = {
        {"killed while editing", "", true},
        {"gone before it registers", "canvasedit start drop\ncanvasedit start exit 3\n", false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        Builder b(c.script);
        ASSERT_TRUE(b.start()) << b.run.output();
        const bt::Log &log = b.run.log();
        if (c.registers) {
            ASSERT_TRUE(b.load()) << b.run.output();
            long ce = bt::number(log.events("canvasedit", "start")[0], "pid");
            ASSERT_GT(ce, 0);
            kill((pid_t)ce, SIGKILL);
        } else {
            b.menu_button();
            ASSERT_TRUE(kt::wait_for([&] { return b.panel_shown(); }, 10000));
            b.type("d.inf");
        }
        // no X input from here on: designfile's own loop notices the death
        Window err = 0;
        EXPECT_TRUE(kt::wait_for([&] { return (err = b.named("Brevix Error")) != 0; },
                                 slow(2000)))
            << b.run.output();
        EXPECT_EQ(b.count(b.sent_to_dm(BM_CHILD_DEAD)), 1u) << b.run.output();
        /* "重要なプロセス（編集画面）が異常終了しました。" and a newline: 47 bytes */
        if (err) {
            EXPECT_EQ(kt::attributes(b.dis(), err).width, width_for(47));
        }
        if (!c.registers) {
            // the load that waited for it has ended: the builder is not
            // left waiting, and designfile is back in LOAD mode
            EXPECT_TRUE(log.find("canvasedit", "in", BM_LOAD_START).empty());
            EXPECT_EQ(b.count(b.sent_to_dm(BM_LOAD_LIST)), 0u);
            EXPECT_FALSE(b.panel_shown());
        }
        // the design's records: kept while it is edited, gone with a load
        // that never reached canvasedit (designmain's work directory stays)
        std::vector<std::string> wd = bt::work_dirs(b.run.cwd());
        ASSERT_EQ(wd.size(), 1u);
        std::string obj = b.run.cwd() + "/" + wd[0] + "/OBJ";
        struct stat st;
        ASSERT_TRUE(stat(obj.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << obj;
        for (const char *r : {"win", "r1", "r2", "r3"}) {
            EXPECT_EQ(lstat((obj + "/" + r).c_str(), &st) == 0, c.registers) << r;
        }
    }
}

TEST(Process, DesignfileAndCanvaseditEndWhenDesignmainIsKilled)
{
    Builder b;
    ASSERT_TRUE(b.start()) << b.run.output();
    ASSERT_TRUE(b.load()) << b.run.output();
    const bt::Log &log = b.run.log();
    long ce = bt::number(log.events("canvasedit", "start")[0], "pid");
    // designfile: the process that owns the file panel
    long df = -1;
    for (auto &l : bt::lines_of(kt::run("ps -o pid=,args= --ppid " + std::to_string(b.run.dm_pid()))))
        if (l.find("designfile") != std::string::npos)
            df = strtol(l.c_str(), nullptr, 10);
    ASSERT_GT(df, 0);
    kill((pid_t)b.run.dm_pid(), SIGKILL);
    EXPECT_NE(b.run.wait_exit(), 0);
    EXPECT_TRUE(kt::wait_for([&] { return !bt::zombie_or_alive(df) && !bt::zombie_or_alive(ce); },
                             slow(5000)));
    // what designfile and canvasedit made of System V objects went with them
    std::vector<std::string> ipc = bt::ipc_of({df, ce});
    EXPECT_TRUE(ipc.empty()) << (ipc.empty() ? "" : ipc[0]);
    // designmain's work directory is its own to remove; a killed
    // designmain leaves it
    for (auto &w : bt::work_dirs(b.run.cwd()))
        kt::run("rm -rf '" + b.run.cwd() + "/" + w + "'");
}

TEST(Process, MessagesOutsideTheProtocolAreTracedAsAbnormal)
{
    // after its load propedit sends designfile an unknown id, a message
    // only canvasedit may send, and a registration only designmain may
    Builder b("propedit on 2#1 send df 5 -\n"
              "propedit on 2#1 send df 10 text:%W/OBJ/r1\n"
              "propedit on 2#1 send df 20 int:1\n");
    ASSERT_TRUE(b.start()) << b.run.output();
    ASSERT_TRUE(b.load()) << b.run.output();
    long pe = -1;
    for (auto &l : b.run.log().events("propedit", "panel"))
        pe = bt::number(l, "window");
    ASSERT_GT(pe, 0);
    for (int id : {5, 10, 20}) {
        std::string line = "File of Abnomal Message RECV wid=" + std::to_string(pe) +
                           " id=" + std::to_string(id) + " ";
        EXPECT_TRUE(kt::wait_for([&] { return b.count(line) == 1; }, 5000)) << line;
    }
    // nothing was saved for the stray 10, and the builder goes on
    EXPECT_EQ(b.count(b.sent_to_dm(BM_SAVE_DONE)), 0u);
    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();
}

TEST(Process, TemplateRequestsAreAnsweredEvenWhenTheirFilesAreMissing)
{
    // once loaded, canvasedit asks for a template file that is not there
    // and for a template save from a list that is not there
    Builder b("canvasedit on 2#1 send df 59 text:missing.tpl\n"
              "canvasedit on 2#1 send df 62 text:%W/TPLSAVE\n");
    ASSERT_TRUE(b.start()) << b.run.output();
    ASSERT_TRUE(b.load()) << b.run.output();
    const bt::Log &log = b.run.log();
    // each is answered, and designmain's wait panel opens and closes
    EXPECT_TRUE(log.wait([&] {
        return log.find("canvasedit", "in", BM_TPL_LOADED).size() == 1 &&
               log.find("canvasedit", "in", BM_TPL_SAVED).size() == 1;
    }, 10000)) << b.run.output();
    EXPECT_TRUE(log.find("canvasedit", "in", BM_TPL_LIST).empty()) << "no list of nothing";
    EXPECT_TRUE(kt::wait_for([&] {
        return b.count(b.sent_to_dm(BM_WAIT_OPEN)) == 3 && b.count(b.sent_to_dm(BM_WAIT_CLOSE)) == 3;
    }, 10000)) << b.run.output();
    // designmain has had all three closes, not only the load's, and the
    // panel is gone: an open still on its way would take the click that
    // ends the builder
    EXPECT_TRUE(b.wait_closed(2)) << b.run.output();
    b.run.quit();
    EXPECT_EQ(b.run.wait_exit(), 0) << b.run.output();
    b.run.expect_nothing_left();
}

}  // namespace
