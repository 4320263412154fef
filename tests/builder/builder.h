// What the builder's process tests share: a run of the real designmain
// from the build's home tree with the protocol peer in the child slots, in
// a fresh working directory and home, its peers' log read back; the
// processes, work directories and System V objects of a run; XTest clicks
// on the real panels.
#ifndef BREVIX_TESTS_BUILDER_H
#define BREVIX_TESTS_BUILDER_H

#include <gtest/gtest.h>

#include "gui000.h"
#include "gui010.h"
#include "gui090.h"
#include "harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bt {

inline std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> r;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        if (!l.empty())
            r.push_back(l);
    return r;
}

// The number after "key": in a JSON line, or -1.
inline long number(const std::string &line, const std::string &key)
{
    size_t p = line.find("\"" + key + "\":");
    if (p == std::string::npos)
        return -1;
    return strtol(line.c_str() + p + key.size() + 3, nullptr, 10);
}

// A JSON string of a text as the peer writes it.
inline std::string js(const std::string &s)
{
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += (char)c;
        } else if (c < 0x20 || c > 0x7e) {
            char b[8];
            snprintf(b, sizeof b, "\\u%04x", c);
            r += b;
        } else {
            r += (char)c;
        }
    }
    return r + "\"";
}

// The peers' log of a run.
class Log {
public:
    explicit Log(std::string path) : path_(std::move(path)) {}
    const std::string &path() const { return path_; }
    std::vector<std::string> lines() const { return lines_of(kt::read_file(path_)); }
    // Lines of a role and direction ("in", "out", "event") with message
    // id (or event name) and, when given, exactly this data.
    std::vector<std::string> find(const std::string &role, const std::string &dir, int id,
                                  const std::string &data = "") const
    {
        std::vector<std::string> r;
        for (auto &l : lines()) {
            if (l.find("\"role\":\"" + role + "\"") == std::string::npos ||
                l.find("\"dir\":\"" + dir + "\"") == std::string::npos ||
                l.find("\"id\":" + std::to_string(id) + ",") == std::string::npos)
                continue;
            if (!data.empty() && l.find("\"data\":" + data + "}") == std::string::npos)
                continue;
            r.push_back(l);
        }
        return r;
    }
    std::vector<std::string> events(const std::string &role, const std::string &name) const
    {
        std::vector<std::string> r;
        for (auto &l : lines())
            if (l.find("\"role\":\"" + role + "\"") != std::string::npos &&
                l.find("\"event\":\"" + name + "\"") != std::string::npos)
                r.push_back(l);
        return r;
    }
    bool wait(const std::function<bool()> &cond, int ms = 20000) const
    {
        return kt::wait_for(cond, ms);
    }
    // Every process id the log names.
    std::set<long> pids() const
    {
        std::set<long> r;
        for (auto &l : lines()) {
            long p = number(l, "pid");
            if (p > 0)
                r.insert(p);
            long c = number(l, "child");
            if (c > 0)
                r.insert(c);
        }
        return r;
    }
private:
    std::string path_;
};

// Whether a process exists and is not a zombie; reaps what this process
// may reap (it is the subreaper of the run's orphans).
// In a forked child: run prog with args, or end with status 127.
[[noreturn]] inline void exec_program(const std::string &prog, const std::vector<std::string> &args)
{
    std::vector<char *> argv{(char *)prog.c_str()};
    for (const std::string &a : args)
        argv.push_back((char *)a.c_str());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
}

inline bool alive(long pid)
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::string stat = kt::read_file("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty())
        return false;
    size_t p = stat.rfind(')');
    return p == std::string::npos || p + 2 >= stat.size() || stat[p + 2] != 'Z';
}

inline bool zombie_or_alive(long pid) { return alive(pid) || !kt::read_file("/proc/" + std::to_string(pid) + "/stat").empty(); }

// What a process is and where it waits, for the report of one left over.
inline std::string process_state(long pid)
{
    std::string dir = "/proc/" + std::to_string(pid);
    std::string cmd = kt::read_file(dir + "/cmdline");
    for (char &c : cmd)
        if (c == '\0')
            c = ' ';
    return cmd + "| " + kt::read_file(dir + "/stat") + "| wchan " + kt::read_file(dir + "/wchan");
}

// System V queues and segments that belong to any of the pids: a payload
// queue of the library names its owner in its key; a segment its creator.
inline std::vector<std::string> ipc_of(const std::set<long> &pids)
{
    std::vector<std::string> r;
    for (auto &l : lines_of(kt::read_file("/proc/sysvipc/msg"))) {
        long long key;
        if (sscanf(l.c_str(), "%lld", &key) != 1)
            continue;
        long pid = (long)(key & 0x3FFFFF);
        if ((key & 0xFC000000LL) == 0x48000000LL && pids.count(pid))
            r.push_back("msg " + l);
    }
    for (auto &l : lines_of(kt::read_file("/proc/sysvipc/shm"))) {
        long long key;
        int id;
        unsigned perms;
        unsigned long long size;
        long cpid, lpid;
        if (sscanf(l.c_str(), "%lld %d %o %llu %ld %ld", &key, &id, &perms, &size, &cpid, &lpid) ==
                6 &&
            pids.count(cpid))
            r.push_back("shm " + l);
    }
    return r;
}

inline std::vector<std::string> work_dirs(const std::string &dir)
{
    std::vector<std::string> r;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return r;
    while (struct dirent *e = readdir(d))
        if (std::string(e->d_name).rfind(".F_", 0) == 0)
            r.push_back(e->d_name);
    closedir(d);
    return r;
}

inline int mode_of(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

// The build's builder home tree.
inline std::string home_tree() { return std::string(KIT_BINARY_DIR) + "/brevix"; }

// A home tree in dir that is the build's, except that the protocol peer
// plays the programs named in peers.
inline std::string home_with_peer(const std::string &dir, const std::set<std::string> &peers)
{
    std::string home = home_tree();
    mkdir((dir + "/bin").c_str(), 0755);
    for (const char *sub : {"include", "lib", "raster", "libexec", ".i386"})
        symlink((home + "/" + sub).c_str(), (dir + "/" + sub).c_str());
    for (const char *prog : {"designmain", "designfile", "propedit", "canvasedit"}) {
        std::string from = peers.count(prog) ? "canvasedit" : prog;
        symlink((home + "/bin/" + from).c_str(), (dir + "/bin/" + prog).c_str());
    }
    return dir;
}

// One run of designmain; the peer plays the programs named in peers.
class Run {
public:
    explicit Run(const std::string &script = "",
                 std::set<std::string> peers = {"designfile", "propedit"})
        : log_(logdir_.file("peers.log")), peers_(std::move(peers))
    {
        kt::display24();
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        signal(SIGCHLD, SIG_DFL);
        if (!script.empty())
            kt::write_file(logdir_.file("script"), script);
        dis_ = XOpenDisplay(kt::display24());
        // windows of the run come and go while the test looks at them
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    ~Run()
    {
        if (pid_ > 0 && alive(pid_)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (long p : log_.pids())
            if (p != getpid() && alive(p))
                kill((pid_t)p, SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (dis_)
            XCloseDisplay(dis_);
    }

    // Have bin/<name> of the run's home tree be this script instead (set
    // before start).
    void program(const std::string &name, const std::string &script) { programs_[name] = script; }

    // designmain started with the environment's extra variables and
    // with args after its name.
    void start(const std::vector<std::pair<std::string, std::string>> &extra = {},
               const std::vector<std::string> &args = {})
    {
        fflush(stdout);
        int out = open(logdir_.file("designmain.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out, 1);
            dup2(out, 2);
            if (chdir(cwd_.path().c_str()) != 0)
                _exit(90);
            setenv("BREVIXHOME", home_with_peer(peer_home_.path(), peers_).c_str(), 1);
            for (auto &o : programs_) {
                std::string at = peer_home_.path() + "/bin/" + o.first;
                unlink(at.c_str());
                kt::write_file(at, o.second);
                chmod(at.c_str(), 0755);
            }
            setenv("HOME", home_.path().c_str(), 1);
            setenv("XCOLOR", "/etc/X11/rgb.txt", 1);
            setenv("BREVIX_PEER_LOG", log_.path().c_str(), 1);
            if (kt::read_file(logdir_.file("script")).size())
                setenv("BREVIX_PEER_SCRIPT", logdir_.file("script").c_str(), 1);
            for (auto &e : extra)
                setenv(e.first.c_str(), e.second.c_str(), 1);
            exec_program(home_tree() + "/bin/designmain", args);
        }
        close(out);
        dm_pid_ = pid_;
    }
    // designmain's main window, once a peer has logged it (or, with no
    // peer started yet, the top-level window designmain names "brevix").
    Window dm_window()
    {
        Window w = 0;
        log_.wait([&] {
            for (auto &l : log_.lines()) {
                long v = number(l, "designmain");
                if (v > 0)
                    w = (Window)v;
            }
            if (w == 0)
                w = find_named("brevix");
            if (w == 0 || !kt::wait_viewable(dis_, w, 50))
                return false;
            // placed at the right edge of the screen (it opens outside it)
            int x = 0, y = 0;
            kt::root_position(dis_, w, &x, &y);
            return x < DisplayWidth(dis_, DefaultScreen(dis_));
        });
        return w;
    }
    // Both designfile and propedit have the table.
    bool registered()
    {
        return log_.wait([&] {
            return !log_.find("designfile", "in", BM_REGISTER).empty() &&
                   !log_.find("propedit", "in", BM_REGISTER).empty();
        });
    }
    // designmain's exit status, waiting at most ms; -1 when it runs on.
    int wait_exit(int ms = 20000)
    {
        int status = -1;
        bool done = kt::wait_for([&] {
            int st;
            pid_t r = waitpid(pid_, &st, WNOHANG);
            if (r == pid_) {
                status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                return true;
            }
            return false;
        }, ms);
        if (done)
            pid_ = -1;
        return done ? status : -1;
    }
    // A click at a point of a window (window coordinates).
    void click(Window w, int x, int y)
    {
        int rx = 0, ry = 0;
        kt::root_position(dis_, w, &rx, &ry);
        kt::click(dis_, rx + x, ry + y);
    }
    // The main panel's point of a design coordinate (menus scale with the
    // panel's height, designed 740 high).
    void click_menu(int x, int y)
    {
        Window w = dm_window();
        XWindowAttributes a = kt::attributes(dis_, w);
        click(w, x, y * a.height / 740);
    }
    // Whether the keyboard goes to top-level window w: the focus follows
    // the pointer, or is w or a window inside it (a focus left at None by
    // a client that has gone takes keys nowhere).
    bool keys_reach(Window w)
    {
        Window f = 0;
        int rev;
        XGetInputFocus(dis_, &f, &rev);
        for (int depth = 0; f && f != PointerRoot && depth < 8; depth++) {
            if (f == w)
                return true;
            Window r, p, *ch = nullptr;
            unsigned n = 0;
            if (!XQueryTree(dis_, f, &r, &p, &ch, &n))
                return false;
            if (ch)
                XFree(ch);
            f = p;
        }
        return f == PointerRoot;
    }
    // A viewable top-level window of this size, 0 when none.
    Window find_window(int w, int h)
    {
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(dis_, DefaultRootWindow(dis_), &r, &p, &ch, &n)) {
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dis_, ch[i], &a) && a.map_state == IsViewable &&
                    a.width == w && a.height == h)
                    found = ch[i];
            }
            if (ch)
                XFree(ch);
        }
        return found;
    }
    // A top-level window named name (a viewable one unless asked
    // otherwise), 0 when none.
    Window find_named(const char *name, bool viewable = true)
    {
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(dis_, DefaultRootWindow(dis_), &r, &p, &ch, &n)) {
            for (unsigned i = 0; i < n; i++) {
                char *wn = nullptr;
                XWindowAttributes a;
                if (XGetWindowAttributes(dis_, ch[i], &a) && (!viewable || a.map_state == IsViewable) &&
                    XFetchName(dis_, ch[i], &wn) && wn) {
                    if (strcmp(wn, name) == 0)
                        found = ch[i];
                    XFree(wn);
                }
            }
            if (ch)
                XFree(ch);
        }
        return found;
    }
    // Type a name (lower-case letters, digits and ".") and Return into
    // window w with the pointer at a point of it, once the keys reach it.
    void type_into(Window w, int x, int y, const std::string &text)
    {
        int rx = 0, ry = 0;
        kt::root_position(dis_, w, &rx, &ry);
        kt::move_to(dis_, rx + x, ry + y);
        EXPECT_TRUE(kt::wait_for([&] { return keys_reach(w); }, 10000));
        for (char c : text)
            kt::tap(dis_, c == '.' ? XK_period : (KeySym)(unsigned char)c);
        kt::tap(dis_, XK_Return);
    }
    // Whether the pointer is at a point of a window.
    bool pointer_at(Window w, int x, int y)
    {
        Window r, c;
        int rx, ry, wx, wy;
        unsigned m;
        return XQueryPointer(dis_, w, &r, &c, &rx, &ry, &wx, &wy, &m) && wx == x && wy == y;
    }
    // Ends designmain as a user does: the close box, then "終　了".
    void quit()
    {
        Window w = dm_window();
        // designmain's wait panel holds the pointer while it is up: give
        // a wait that is ending the time to end
        kt::wait_for([&] { return find_window(300, 105) == 0; }, 10000);
        click(w, 8, 8);
        Window ex = 0;
        ASSERT_TRUE(kt::wait_for([&] { return (ex = find_window(400, 200)) != 0; }, 10000))
            << "exit panel shown";
        ASSERT_TRUE(kt::wait_viewable(dis_, ex));
        // designmain moves the pointer to the panel's centre once it is
        // open; a click before that move lands would be moved with it
        ASSERT_TRUE(kt::wait_for([&] { return pointer_at(ex, 200, 100); }, 10000))
            << "pointer moved to the exit panel";
        click(ex, 200 + 60, 120 + 20);
        EXPECT_TRUE(kt::wait_for([&] { return find_window(400, 200) == 0; }, 10000))
            << "the exit panel closes at the click";
    }
    // After the run: nothing of it left.
    void expect_nothing_left()
    {
        std::set<long> pids = log_.pids();
        pids.insert(dm_pid_);
        bool gone = kt::wait_for([&] {
            for (long p : pids)
                if (p > 0 && zombie_or_alive(p))
                    return false;
            return true;
        }, 15000);
        for (long p : pids)
            EXPECT_FALSE(p > 0 && zombie_or_alive(p))
                << "process " << p << " left: " << process_state(p) << "\n" << output();
        EXPECT_TRUE(gone);
        EXPECT_TRUE(work_dirs(cwd_.path()).empty()) << "work directory left";
        std::vector<std::string> ipc = ipc_of(pids);
        EXPECT_TRUE(ipc.empty()) << (ipc.empty() ? "" : ipc[0]);
    }

    pid_t pid() const { return pid_; }
    Display *dis() const { return dis_; }
    const Log &log() const { return log_; }
    std::string cwd() const { return cwd_.path(); }
    std::string home() const { return home_.path(); }
    // Close the error panel as the user can: Control-c with the pointer
    // in it; the panel and the pointer cue that covers the screen go.
    void close_error_panel(Window err)
    {
        int rx = 0, ry = 0;
        kt::root_position(dis_, err, &rx, &ry);
        XWindowAttributes a = kt::attributes(dis_, err);
        kt::move_to(dis_, rx + a.width / 2, ry + a.height / 2);
        kt::key(dis_, XK_Control_L, true);
        kt::tap(dis_, XK_c);
        kt::key(dis_, XK_Control_L, false);
        XWindowAttributes r = kt::attributes(dis_, DefaultRootWindow(dis_));
        EXPECT_TRUE(kt::wait_for([&] {
            return find_named("Brevix Error") == 0 && find_window(r.width, r.height) == 0;
        }, 10000));
    }
    std::string output() const { return kt::read_file(logdir_.file("designmain.out")); }
    long dm_pid() const { return dm_pid_; }

private:
    kt::TempDir cwd_, home_, logdir_, peer_home_;
    Log log_;
    std::set<std::string> peers_;
    std::map<std::string, std::string> programs_;
    pid_t pid_ = -1;
    long dm_pid_ = -1;
    Display *dis_ = nullptr;
};

}  // namespace bt

#endif
