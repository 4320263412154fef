// What the builder-library tests share: capturing what a call prints,
// running a piece of code in a fresh child process (for settings the
// library fixes on first use), working inside a temporary directory, and
// a display with panels opened and waited for.
#ifndef BREVIX_TESTS_GUITEST_H
#define BREVIX_TESTS_GUITEST_H

#include <gtest/gtest.h>

#include "gui000.h"
#include "gui090.h"
#include "harness.h"
#include "toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gt {

inline char *str(const char *s) { return const_cast<char *>(s); }

// What a piece of code writes to a file descriptor (1 or 2) while it runs.
inline std::string capture(int fd, const std::function<void()> &body)
{
    fflush(stdout);
    fflush(stderr);
    char path[] = "/tmp/guicapXXXXXX";
    int tmp = mkstemp(path);
    if (tmp < 0)
        return "<capture failed>";
    unlink(path);
    int saved = dup(fd);
    dup2(tmp, fd);
    body();
    fflush(stdout);
    fflush(stderr);
    dup2(saved, fd);
    close(saved);
    std::string out;
    lseek(tmp, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(tmp, buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    close(tmp);
    return out;
}

inline std::string stdout_of(const std::function<void()> &body) { return capture(1, body); }

// Run body in a forked child with the environment variables set (value
// NULL: unset) and return the text it produced; "<child failed>" when it
// did not end normally.
inline std::string in_child(const std::vector<std::pair<const char *, const char *>> &env,
                            const std::function<std::string()> &body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "<pipe failed>";
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (auto &e : env) {
            if (e.second)
                setenv(e.first, e.second, 1);
            else
                unsetenv(e.first);
        }
        std::string r = body();
        ssize_t off = 0;
        while (off < (ssize_t)r.size()) {
            ssize_t n = write(fds[1], r.data() + off, r.size() - (size_t)off);
            if (n <= 0)
                break;
            off += n;
        }
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed>";
    return out;
}

// Code that must run in a process of its own from the start, because the
// library fixes a setting on first use: registered by name, run by
// fresh(), which starts this test program again with the environment
// given.  The program then runs the body before any test and exits.
using FreshFn = std::function<std::string()>;

inline std::map<std::string, FreshFn> &fresh_bodies()
{
    static std::map<std::string, FreshFn> bodies;
    return bodies;
}

struct FreshBody {
    FreshBody(const char *name, FreshFn fn) { fresh_bodies()[name] = fn; }
};

class FreshRunner : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char *name = getenv("GUILIB_FRESH");
        if (!name)
            return;
        auto it = fresh_bodies().find(name);
        std::string r = it == fresh_bodies().end() ? "<no such body>" : it->second();
        printf("<<<%s>>>", r.c_str());
        fflush(stdout);
        _exit(0);
    }
};

inline ::testing::Environment *const fresh_runner =
    ::testing::AddGlobalTestEnvironment(new FreshRunner);

// Run the body registered as name in a new process of this program with
// the environment variables set (value NULL: unset); its result.
inline std::string fresh(const char *name,
                         const std::vector<std::pair<const char *, const char *>> &env)
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "<no program>";
    exe[n] = '\0';
    std::string cmd = "env";
    for (auto &e : env) {
        cmd += std::string(" -u ") + e.first;
    }
    for (auto &e : env) {
        if (e.second)
            cmd += std::string(" '") + e.first + "=" + e.second + "'";
    }
    cmd += std::string(" GUILIB_FRESH=") + name + " " + GUILIB_EMULATOR + " '" + exe + "'";
    std::string out = kt::run(cmd);
    size_t a = out.find("<<<"), b = out.rfind(">>>");
    if (a == std::string::npos || b == std::string::npos || b < a)
        return "<fresh process failed>" + out;
    return out.substr(a + 3, b - a - 3);
}

// The current directory moved into dir for the lifetime of the object.
class InDir {
public:
    explicit InDir(const std::string &dir)
    {
        char buf[4096];
        if (getcwd(buf, sizeof buf))
            old_ = buf;
        ok_ = chdir(dir.c_str()) == 0;
    }
    ~InDir()
    {
        if (!old_.empty() && chdir(old_.c_str()) != 0)
            perror("chdir");
    }
    bool ok() const { return ok_; }
private:
    std::string old_;
    bool ok_ = false;
};

// Every entry under dir (relative paths, directories marked with "/").
inline void list_tree(const std::string &dir, const std::string &rel, std::set<std::string> *out)
{
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        std::string path = dir + "/" + n, r = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            out->insert(r + "/");
            list_tree(path, r, out);
        } else {
            out->insert(r);
        }
    }
    closedir(d);
}

inline std::set<std::string> tree(const std::string &dir)
{
    std::set<std::string> s;
    list_tree(dir, "", &s);
    return s;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline int mode_of(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

// Dispatch everything the server has sent so far, through the toolkit's
// event record as its loop does (message callbacks read the payload
// length from TKevdata()).
inline int pump(Ktroot *root)
{
    int r = 0;
    while (XPending(root->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(root->dis, e);
        int x = TKevdispatch(root, e);
        if (x)
            r = x;
    }
    return r;
}

inline Ktpanel panel(int type, int x, int y, int w, int h, const char *bg = "#255255255")
{
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = type;
    p.wx = x;
    p.wy = y;
    p.ww = w;
    p.wh = h;
    p.bg = str(bg);
    p.bd = str("#000000000");
    p.tl = str("#160160160");
    return p;
}

// A display of the toolkit with panels opened and waited for, and the
// library's error panel and cue closed again when the test ends.
class Screen {
public:
    Screen()
    {
        kt::display24();
        root = TKinit();
    }
    ~Screen()
    {
        pr_error_button(nullptr, nullptr, 5);
        if (root)
            TKexit(root);
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    Ktcore *open(Ktpanel *d)
    {
        Ktcore *c = TKopen(root, 0, d);
        if (!c)
            return nullptr;
        EXPECT_TRUE(mapped(c)) << "panel mapped and exposed";
        return c;
    }
    bool mapped(Ktcore *c)
    {
        return kt::wait_for([&] {
            gt::pump(root);
            return c->stat == 1 && c->inf && c->inf->flv == 1;
        });
    }
    bool until(const std::function<bool()> &cond, int ms = 5000)
    {
        return kt::wait_for([&] {
            gt::pump(root);
            return cond();
        }, ms);
    }
    void to_root(Ktcore *c, int x, int y, int *rx, int *ry)
    {
        int ox = 0, oy = 0;
        kt::root_position(root->dis, c->kit, &ox, &oy);
        *rx = ox + x;
        *ry = oy + y;
    }
    // A click at panel coordinates, everything it caused dispatched.
    void click(Ktcore *c, int x, int y)
    {
        int rx, ry;
        to_root(c, x, y, &rx, &ry);
        kt::move_to(root->dis, rx, ry);
        gt::pump(root);
        kt::button(root->dis, 1, true);
        gt::pump(root);
        kt::button(root->dis, 1, false);
        gt::pump(root);
    }
    unsigned long pixel(Ktcore *c, int x, int y) { return kt::pixel(root->dis, c->kit, x, y); }
    unsigned long colour(Ktcore *c, const char *name) { return TKgetcolor(c, str(name)); }

    Ktroot *root = nullptr;
};

}  // namespace gt

#endif
