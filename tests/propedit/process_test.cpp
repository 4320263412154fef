// propedit as designmain's child: the real designmain from the build's
// home tree starts the real propedit in slot 3 and the protocol peer as
// designfile, which starts the peer as canvas editor.  propedit's panel
// waits off-screen, comes on screen when the canvas editor sends 99 with
// 1, and SIGINT ends the builder with nothing of propedit left.
#include "../builder/builder.h"

#include <dirent.h>

namespace {

// The processes whose parent is ppid and whose command line names prog.
std::vector<long> children_named(long ppid, const std::string &prog)
{
    std::vector<long> r;
    DIR *d = opendir("/proc");
    if (!d)
        return r;
    while (struct dirent *e = readdir(d)) {
        long pid = strtol(e->d_name, nullptr, 10);
        if (pid <= 0)
            continue;
        std::string stat = kt::read_file("/proc/" + std::to_string(pid) + "/stat");
        size_t p = stat.rfind(')');
        if (p == std::string::npos)
            continue;
        long parent = 0;
        char state = 0;
        if (sscanf(stat.c_str() + p + 2, "%c %ld", &state, &parent) != 2 || parent != ppid)
            continue;
        std::string cmd = kt::read_file("/proc/" + std::to_string(pid) + "/cmdline");
        if (cmd.find(prog) != std::string::npos)
            r.push_back(pid);
    }
    closedir(d);
    return r;
}

TEST(Process, RealPropeditRegistersShowsAndEndsWithTheBuilder)
{
    kt::display24();
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    signal(SIGCHLD, SIG_DFL);
    kt::TempDir cwd, home, logdir, peers;
    bt::Log log(logdir.file("peers.log"));
    kt::write_file(logdir.file("script"),
                   "designfile start start canvasedit\n"
                   // designmain sends the canvas editor the table and a
                   // 50 after each registration from the second on: a 50
                   // triggers the show, and one that comes before propedit
                   // has registered (a slow propedit) finds no window to
                   // send to yet, so the next one shows it
                   "canvasedit on 50 send pe 99 byte:1\n");
    Display *dis = XOpenDisplay(kt::display24());
    ASSERT_TRUE(dis);
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    pid_t dm = fork();
    if (dm == 0) {
        if (chdir(cwd.path().c_str()) != 0)
            _exit(90);
        int out = open(logdir.file("designmain.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        setenv("BREVIXHOME", bt::home_with_peer(peers.path(), {"designfile"}).c_str(), 1);
        setenv("HOME", home.path().c_str(), 1);
        setenv("XCOLOR", "/etc/X11/rgb.txt", 1);
        setenv("BREVIX_PEER_LOG", log.path().c_str(), 1);
        setenv("BREVIX_PEER_SCRIPT", logdir.file("script").c_str(), 1);
        std::string prog = bt::home_tree() + "/bin/designmain";
        execl(prog.c_str(), prog.c_str(), (char *)nullptr);
        _exit(127);
    }
    auto cleanup = [&] {
        for (long p : children_named(dm, "propedit"))
            kill((pid_t)p, SIGKILL);
        if (bt::alive(dm))
            kill(dm, SIGKILL);
        for (long p : log.pids())
            if (p != getpid() && bt::alive(p))
                kill((pid_t)p, SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        XCloseDisplay(dis);
    };

    // the peer never plays propedit now: no log line of that role
    std::vector<long> pe;
    ASSERT_TRUE(kt::wait_for([&] { return !(pe = children_named(dm, "propedit")).empty(); }, 20000))
        << kt::read_file(logdir.file("designmain.out"));
    // propedit's panel: the top-level window of its size
    Window panel = 0;
    ASSERT_TRUE(kt::wait_for([&] {
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        if (XQueryTree(dis, DefaultRootWindow(dis), &r, &p, &ch, &n)) {
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dis, ch[i], &a) && a.width == 800 && a.height == 400)
                    panel = ch[i];
            }
            if (ch)
                XFree(ch);
        }
        return panel != 0;
    }, 20000)) << kt::read_file(logdir.file("designmain.out")) << kt::run("xwininfo -root -tree -display " + std::string(kt::display24()) + " | head -40");
    // on screen once the canvas editor, having the table, sent 99 with 1
    int sw = DisplayWidth(dis, DefaultScreen(dis)), sh = DisplayHeight(dis, DefaultScreen(dis));
    bool shown = kt::wait_for([&] {
        Window r;
        int x = 0, y = 0;
        unsigned w, h, bw, depth;
        return XGetGeometry(dis, panel, &r, &x, &y, &w, &h, &bw, &depth) && x < sw && y < sh &&
               x >= 0 && y >= 0;
    }, 20000);
    EXPECT_TRUE(shown) << kt::read_file(logdir.file("designmain.out"));
    EXPECT_TRUE(log.find("propedit", "in", BM_REGISTER).empty());
    EXPECT_FALSE(log.find("canvasedit", "out", BM_SHOW).empty());

    // designmain's end ends propedit
    kill(dm, SIGINT);
    int status = -1;
    bool ended = kt::wait_for([&] {
        int st;
        if (waitpid(dm, &st, WNOHANG) == dm) {
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return true;
        }
        return false;
    }, 20000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(status, 0) << kt::read_file(logdir.file("designmain.out"));
    std::set<long> pids(pe.begin(), pe.end());
    EXPECT_TRUE(kt::wait_for([&] {
        for (long p : pids)
            if (bt::zombie_or_alive(p))
                return false;
        return true;
    }, 15000)) << "propedit ended";
    EXPECT_TRUE(bt::work_dirs(cwd.path()).empty());
    std::vector<std::string> ipc = bt::ipc_of(pids);
    EXPECT_TRUE(ipc.empty()) << (ipc.empty() ? "" : ipc[0]);
    cleanup();
}

}  // namespace
