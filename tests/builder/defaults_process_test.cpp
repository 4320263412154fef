// The defaults file through the default-settings panel with the real
// designmain and the real designfile, the peer as canvasedit and
// propedit, driven with XTest on the private X server: saved to
// $HOME/BREVIX.DEF, loaded back into propedit and designmain, and left as
// it was by a save that propedit never answers or that designfile does
// not live through.
#include "builder.h"

#include <algorithm>
#include <dirent.h>

namespace {

const std::vector<std::pair<std::string, std::string>> kTrace = {
    {"RECV", "on"}, {"BREVIX_ROOT_MARGIN", "off"}};

// A design of one window, for the edit menu to come.
const char kDesign[] =
    "{\n    :Type  WINDOW\n    :Label  \"win\"\n    :Mode  KWORK\n"
    "    :Width  300\n    :High  200\n}\n";

// Generous deadlines for the emulated and instrumented builds.
int slow(int ms)
{
    return std::string(KIT_VARIANT_NAME) == "native" ? ms : ms * 5;
}

class DefaultsRun {
public:
    explicit DefaultsRun(const std::string &script) : run(script, {"propedit"}) {}
    bt::Run run;

    Display *dis() { return run.dis(); }
    size_t count(const std::string &text)
    {
        size_t n = 0;
        for (auto &l : bt::lines_of(run.output()))
            n += l.find(text) != std::string::npos;
        return n;
    }
    // Started, a design loaded by typing its name into designfile's
    // panel, designmain's wait panel gone.
    bool start()
    {
        kt::write_file(run.cwd() + "/d.inf", kDesign);
        run.start(kTrace);
        if (!run.dm_window())
            return false;
        const bt::Log &log = run.log();
        if (!log.wait([&] { return !log.find("propedit", "in", BM_REGISTER).empty(); }))
            return false;
        run.click_menu(85, 49);  // LOAD
        Window panel = 0;
        if (!kt::wait_for([&] { return (panel = run.find_named("Brevix File Window")) != 0; },
                          slow(10000)))
            return false;
        int rx, ry;
        kt::root_position(dis(), panel, &rx, &ry);
        kt::move_to(dis(), rx + 700, ry + 300);
        // the keys go where the focus is: the panel, a window in it, or
        // the window under the pointer
        if (!kt::wait_for([&] { return run.keys_reach(panel); }, slow(10000)))
            return false;
        for (char c : std::string("d.inf"))
            kt::tap(dis(), c == '.' ? XK_period : (KeySym)(unsigned char)c);
        kt::tap(dis(), XK_Return);
        return log.wait([&] { return !log.events("canvasedit", "loaded").empty(); },
                        slow(20000)) &&
               kt::wait_for([&] {
                   return count("Menu Recve 2 NULL") > 0 &&
                          count("Menu Recve 65") > 0 && run.find_window(300, 105) == 0;
               }, slow(10000));
    }
    // The default-settings panel (517 x 400), opened from the edit menu.
    Window panel()
    {
        Window w = run.find_window(517, 400);
        if (!w) {
            run.click_menu(85, 581);
            EXPECT_TRUE(kt::wait_for([&] { return (w = run.find_window(517, 400)) != 0; },
                                     slow(10000)));
        }
        EXPECT_TRUE(kt::wait_viewable(dis(), w));
        return w;
    }
    Window dialog() { return run.find_window(600, 200); }
    // "読込" (load) or "保存" (save), then "実行" in the dialog with the
    // name it shows.
    bool run_dialog(bool save)
    {
        // designmain's wait panel takes the pointer while it is up
        if (!kt::wait_for([&] {
                return count("Menu Recve 64") == count("Menu Recve 65") &&
                       run.find_window(300, 105) == 0;
            }, slow(10000)))
            return false;
        Window p = panel();
        run.click(p, save ? 151 + 65 : 20 + 65, 35 + 15);
        Window d = 0;
        if (!kt::wait_for([&] { return (d = dialog()) != 0; }, slow(10000)) ||
            !kt::wait_viewable(dis(), d))
            return false;
        run.click(d, 480 + 40, 40 + 15);
        return true;
    }
    std::string def_file() { return run.home() + "/BREVIX.DEF"; }
    // Entries of HOME.
    std::vector<std::string> home_entries()
    {
        std::vector<std::string> r;
        DIR *dir = opendir(run.home().c_str());
        for (dirent *e = dir ? readdir(dir) : nullptr; e; e = readdir(dir))
            if (e->d_name[0] != '.')
                r.push_back(e->d_name);
        if (dir)
            closedir(dir);
        std::sort(r.begin(), r.end());
        return r;
    }
    // designmain's child that runs bin/designfile (also under an
    // emulator, which is the process's own command then).
    long designfile_pid()
    {
        DIR *proc = opendir("/proc");
        long found = -1;
        for (dirent *e = proc ? readdir(proc) : nullptr; e; e = readdir(proc)) {
            long pid = atol(e->d_name);
            if (pid <= 0)
                continue;
            std::string dir = "/proc/" + std::string(e->d_name);
            std::string stat = kt::read_file(dir + "/stat");
            std::string cmd = kt::read_file(dir + "/cmdline");
            size_t p = stat.rfind(')');
            if (cmd.find("/bin/designfile") == std::string::npos || p == std::string::npos)
                continue;
            long ppid = 0;
            char st;
            if (sscanf(stat.c_str() + p + 2, "%c %ld", &st, &ppid) == 2 && ppid == run.dm_pid())
                found = pid;
        }
        if (proc)
            closedir(proc);
        return found;
    }
};

TEST(DefaultsProcess, SavedThroughTheDialogAndLoadedBack)
{
    DefaultsRun r("");
    ASSERT_TRUE(r.start()) << r.run.output();
    const bt::Log &log = r.run.log();

    ASSERT_TRUE(r.run_dialog(true));
    ASSERT_TRUE(log.wait([&] { return !log.find("propedit", "in", BM_DEF_SAVE).empty(); }))
        << r.run.output();
    ASSERT_TRUE(kt::wait_for([&] { return r.count("Menu Recve 58") > 0 && r.dialog() == 0; },
                             slow(10000)))
        << r.run.output();
    std::string saved = kt::read_file(r.def_file());
    ASSERT_FALSE(saved.empty()) << "BREVIX.DEF written" << r.run.output();
    EXPECT_EQ(r.home_entries(), (std::vector<std::string>{"BREVIX.DEF"})) << "nothing else";

    // loaded back: one 52 per record to propedit, 85 and 55 to designmain
    size_t before = log.find("propedit", "in", BM_DEF_RECORD).size();
    ASSERT_TRUE(r.run_dialog(false));
    ASSERT_TRUE(kt::wait_for([&] { return r.count("Menu Recve 55") > 0 && r.dialog() == 0; },
                             slow(10000)))
        << r.run.output();
    size_t records = 0;
    for (auto &l : bt::lines_of(saved))
        records += l.find(":Type") != std::string::npos;
    EXPECT_GE(records, 1u);
    // the peer logs what it reads in its own time: designmain may hear 55
    // before propedit has read every record sent ahead of it
    auto loaded = [&] { return log.find("propedit", "in", BM_DEF_RECORD).size() - before; };
    log.wait([&] { return loaded() >= records; }, slow(10000));
    EXPECT_EQ(loaded(), records);
    EXPECT_GE(r.count("Menu Recve 85"), 1u);
    EXPECT_EQ(r.run.find_named("Brevix Error"), 0u) << "55 with 0: no error";
    EXPECT_EQ(kt::read_file(r.def_file()), saved);

    r.run.quit();
    EXPECT_EQ(r.run.wait_exit(), 0) << r.run.output();
    r.run.expect_nothing_left();
}

TEST(DefaultsProcess, ASaveThatDoesNotCompleteLeavesTheFileAsItWas)
{
    for (bool kill_df : {false, true}) {
        SCOPED_TRACE(kill_df ? "designfile killed during the save" : "propedit never answers");
        // the first save is answered, the second not
        DefaultsRun r("propedit on 56#2 drop\n");
        ASSERT_TRUE(r.start()) << r.run.output();
        const bt::Log &log = r.run.log();
        ASSERT_TRUE(r.run_dialog(true));
        ASSERT_TRUE(kt::wait_for([&] { return r.count("Menu Recve 58") > 0 && r.dialog() == 0; },
                                 slow(10000)))
            << r.run.output();
        std::string saved = kt::read_file(r.def_file());
        ASSERT_FALSE(saved.empty());

        ASSERT_TRUE(r.run_dialog(true));
        ASSERT_TRUE(log.wait([&] { return log.find("propedit", "in", BM_DEF_SAVE).size() == 2; }))
            << r.run.output();
        if (kill_df) {
            long pid = r.designfile_pid();
            ASSERT_GT(pid, 0);
            kill((pid_t)pid, SIGKILL);
            ASSERT_TRUE(kt::wait_for([&] { return r.run.find_named("Brevix Error") != 0; },
                                     slow(10000)))
                << "designfile's death reported";
        } else {
            // designfile waits for propedit's list: nothing more comes
            EXPECT_FALSE(kt::wait_for([&] { return r.count("Menu Recve 58") > 1; }, 1000));
        }
        EXPECT_EQ(kt::read_file(r.def_file()), saved) << "byte-identical";
        EXPECT_EQ(r.home_entries(), (std::vector<std::string>{"BREVIX.DEF"}));
        kill(r.run.pid(), SIGTERM);
        EXPECT_EQ(r.run.wait_exit(), 0) << r.run.output();
        r.run.expect_nothing_left();
    }
}

}  // namespace
