// The builder's programs given what a user may give them from outside:
// designfile and propedit started by hand with a window id that names no
// window or with sizes far outside the screen, designmain with screen
// margins far outside it or a log file name it cannot keep, and a
// designmain that dies without closing its panel.  Each program gives a
// clear message or starts as usual; none aborts (the sanitizer build
// aborts at an integer overflow), waits for ever or stays behind, and no
// user file loses its contents.
#include "builder.h"

namespace {

// One builder program run by hand from the home tree: in a fresh working
// directory and home, its output captured.
class Program {
public:
    Program(const std::string &name, const std::vector<std::string> &args,
            const std::vector<std::pair<std::string, std::string>> &env = {})
    {
        std::string prog = bt::home_tree() + "/bin/" + name;
        pid_ = fork();
        if (pid_ == 0) {
            int out = open(out_.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            if (chdir(cwd_.path().c_str()) != 0)
                _exit(90);
            setenv("BREVIXHOME", bt::home_tree().c_str(), 1);
            setenv("HOME", home_.path().c_str(), 1);
            setenv("XCOLOR", "/etc/X11/rgb.txt", 1);
            for (auto &e : env)
                setenv(e.first.c_str(), e.second.c_str(), 1);
            bt::exec_program(prog, args);
        }
    }
    ~Program()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The exit status (128 + signal), or -1 while it runs on after ms.
    int wait_exit(int ms)
    {
        int status = -1;
        kt::wait_for([&] {
            int st;
            if (waitpid(pid_, &st, WNOHANG) != pid_)
                return false;
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            pid_ = -1;
            return true;
        }, ms);
        return status;
    }
    bool running() const { return pid_ > 0 && bt::alive(pid_); }
    std::string output() const { return kt::read_file(out_.file("out")); }
    std::string cwd() const { return cwd_.path(); }

private:
    kt::TempDir cwd_, home_, out_;
    pid_t pid_ = -1;
};

// A window id that names no window now: one of ours, destroyed.
Window gone_window(Display *dis)
{
    Window w = XCreateSimpleWindow(dis, DefaultRootWindow(dis), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(dis, w);
    XSync(dis, False);
    return w;
}

// Screen margins at the ends of what the environment can hold.
const std::vector<std::pair<std::string, std::string>> kHugeMargins = {
    {"BREVIX_ROOT_MARGIN", "on"},
    {"BREVIX_ROOT_MARGIN_TOP", "2147483647"},
    {"BREVIX_ROOT_MARGIN_LEFT", "-2147483648"},
    {"BREVIX_ROOT_MARGIN_RIGHT", "-99999999999"},
    {"BREVIX_ROOT_MARGIN_BOTTOM", "99999999999"},
};

TEST(HostileStart, ChildProgramsStartedByHand)
{
    bt::Run x;   // the display and a view of its windows
    Window none = gone_window(x.dis());
    const struct {
        const char *prog;
        const char *panel;      // its panel's name
        std::vector<std::string> args;
        bool huge_margins;
        bool runs;              // false: ends at once with the message
    } cases[] = {
        {"designfile", "Brevix File Window", {std::to_string(none), "176", "1024", "0", "0", "0"},
         false, false},
        {"propedit", "Brevix Detail", {std::to_string(none), "176", "1024", "0", "0", "0"}, false,
         false},
        // no designmain (window 0): the program shows its own panel
        {"designfile", "Brevix File Window", {"0", "-2147483648", "2147483647"}, true, true},
        {"propedit", "Brevix Detail", {"0", "2147483647", "-2147483648"}, true, true},
        {"designfile", "Brevix File Window", {"0", "99999999999", "-99999999999"}, false, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " " + c.args[0] + " " + c.args[1] + " " + c.args[2]);
        Program p(c.prog, c.args, c.huge_margins ? kHugeMargins
                                                 : std::vector<std::pair<std::string, std::string>>{});
        if (!c.runs) {
            EXPECT_EQ(p.wait_exit(10000), 0) << p.output();
            EXPECT_EQ(p.output(), "## No window " + std::to_string(none) + " of designmain ##\n");
            EXPECT_EQ(x.find_named(c.panel, false), 0u);
        } else {
            EXPECT_TRUE(kt::wait_for([&] { return x.find_named(c.panel, false) != 0 || !p.running(); },
                                     20000));
            EXPECT_TRUE(p.running()) << p.output();
            EXPECT_EQ(p.output().find("runtime error"), std::string::npos) << p.output();
        }
        EXPECT_TRUE(bt::work_dirs(p.cwd()).empty());
    }
}

// designmain with margins beyond the screen or each other and a log file name of 256
// bytes or more: the builder starts (both children register), ends at
// SIGTERM with status 0 and leaves nothing; the file named for the log
// keeps its contents.
TEST(HostileStart, DesignmainWithHugeMarginsAndAnOverlongLogName)
{
    kt::TempDir files;
    std::string dir = files.path() + "/" + std::string(120, 'd');
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    std::string log = dir + "/" + std::string(140, 'l');
    ASSERT_GE(log.size(), 256u);
    kt::write_file(log, "kept\n");
    const struct {
        const char *name;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {"huge margins", kHugeMargins, {}, ""},
        // margins that leave no room between them: the main panel moved
        // out of one is in the other (it went back and forth for ever)
        {"a top margin below the screen",
         {{"BREVIX_ROOT_MARGIN", "on"}, {"BREVIX_ROOT_MARGIN_TOP", "2000"}}, {}, ""},
        {"a bottom margin above the screen",
         {{"BREVIX_ROOT_MARGIN", "on"}, {"BREVIX_ROOT_MARGIN_BOTTOM", "2000"}}, {}, ""},
        {"an overlong log name", {{"BREVIXLOG", "on"}}, {log}, "<< LOG FILE CEATE ERROR!! >>\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        bt::Run run;
        run.start(c.env, c.args);
        ASSERT_TRUE(run.registered()) << run.output();
        EXPECT_NE(run.output().find(c.says), std::string::npos) << run.output();
        kill(run.pid(), SIGTERM);
        EXPECT_EQ(run.wait_exit(), 0) << run.output();
        EXPECT_EQ(run.output().find("runtime error"), std::string::npos) << run.output();
        run.expect_nothing_left();
        EXPECT_EQ(kt::read_file(log), "kept\n");
    }
}

// A defaults file in HOME that is a pipe: designmain offers it to the
// real designfile, which refuses it as a file it cannot open instead of
// waiting for a writer, and the builder goes on and ends as usual.
TEST(HostileStart, ADefaultsFileThatIsAPipe)
{
    bt::Run run("", {"propedit"});
    std::string def = run.home() + "/BREVIX.DEF";
    ASSERT_EQ(mkfifo(def.c_str(), 0600), 0);
    run.start();
    EXPECT_TRUE(kt::wait_for([&] { return run.output().find(def + " OPEN ERROR.\n") != std::string::npos; },
                             30000)) << run.output();
    kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.wait_exit(), 0) << run.output();
    run.expect_nothing_left();
}

// designmain killed: its panel is gone without the close-yourself message,
// and the real designfile and propedit end by themselves.
TEST(HostileStart, ChildrenEndWhenDesignmainDies)
{
    bt::Run run("", {});
    run.start();
    Window dm = 0;
    ASSERT_TRUE(kt::wait_for([&] {
        return (dm = run.find_named("brevix")) != 0 && run.find_named("Brevix Detail", false) != 0 &&
               run.find_named("Brevix File Window", false) != 0;
    }, 30000)) << run.output();
    // the children are the processes whose windows those are
    std::vector<long> kids;
    for (const char *prog : {"designfile", "propedit"}) {
        std::string pids = kt::run("pgrep -P " + std::to_string(run.pid()) + " -f 'bin/" + prog + " '");
        long pid = atol(pids.c_str());
        ASSERT_GT(pid, 0) << prog;
        kids.push_back(pid);
    }
    kill(run.pid(), SIGKILL);
    EXPECT_EQ(run.wait_exit(), 128 + SIGKILL);
    for (long pid : kids)
        EXPECT_TRUE(kt::wait_for([&] { return !bt::zombie_or_alive(pid); }, 15000))
            << "left: " << bt::process_state(pid);
}

}  // namespace
