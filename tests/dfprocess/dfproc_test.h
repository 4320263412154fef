// What the designfile process tests share: designfile's own panel opened
// in this process on the private X server (as designfile runs alone),
// XTest pointer and keys on it, its error panel's text read back, and a
// child that runs a body as another user.
#ifndef BREVIX_TESTS_DFPROC_H
#define BREVIX_TESTS_DFPROC_H

#include <gtest/gtest.h>

#include "dfproc.h"
#include "harness.h"

#include <X11/keysym.h>
#include <cstring>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dp {

// designfile's file panel in this process, started as designfile starts
// without designmain: it shows itself in LOAD mode.
class Panel {
public:
    Panel()
    {
        kt::display24();
        // a panel starts a designfile run of its own: no design an
        // earlier panel of this process loaded is still in the list
        while (df_ld_first())
            df_ld_drop_first();
        static char name[] = "designfile";
        static char *argv[] = {name, nullptr};
        ok_ = df_startup(1, argv) == 0 && core_file;
        dis_ = XOpenDisplay(kt::display24());
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        if (ok_)
            ok_ = pump_until([] {
                XWindowAttributes a;
                return XGetWindowAttributes(root->dis, core_file->kit, &a) &&
                       a.map_state == IsViewable;
            });
    }
    ~Panel()
    {
        if (dis_)
            XCloseDisplay(dis_);
        if (root)
            TKexit(root);
        root = nullptr;
        core_file = nullptr;
    }
    bool ok() const { return ok_; }
    Display *dis() const { return dis_; }

    // Handle designfile's events until cond holds.
    bool pump_until(const std::function<bool()> &cond, int ms = 5000)
    {
        return kt::wait_for([&] {
            df_pump();
            return cond();
        }, ms);
    }
    // Handle what has arrived after the server has seen our requests.
    void settle()
    {
        XSync(dis_, False);
        XSync(root->dis, False);
        for (int i = 0; i < 5; i++) {
            df_pump();
            XSync(root->dis, False);
        }
    }
    void root_xy(int x, int y, int *rx, int *ry)
    {
        kt::root_position(dis_, core_file->kit, rx, ry);
        *rx += x;
        *ry += y;
    }
    void move(int x, int y)
    {
        int rx, ry;
        root_xy(x, y, &rx, &ry);
        kt::move_to(dis_, rx, ry);
        settle();
    }
    void click(int x, int y)
    {
        move(x, y);
        kt::button(dis_, 1, true);
        settle();
        kt::button(dis_, 1, false);
        settle();
    }
    // Type text with the pointer in the panel (the server gives keys to
    // the window under the pointer), then Return.
    void type(const std::string &text, bool enter = true)
    {
        move(700, 300);
        for (char c : text) {
            KeySym ks = c == '.' ? XK_period : c == '/' ? XK_slash : c == ' ' ? XK_space
                       : c == '-' ? XK_minus : c == ';' ? XK_semicolon : (KeySym)(unsigned char)c;
            bool shift = c >= 'A' && c <= 'Z';
            if (shift)
                kt::key(dis_, XK_Shift_L, true);
            kt::tap(dis_, c >= 'A' && c <= 'Z' ? (KeySym)(c - 'A' + 'a') : ks);
            if (shift)
                kt::key(dis_, XK_Shift_L, false);
        }
        settle();
        if (enter) {
            kt::tap(dis_, XK_Return);
            settle();
        }
    }
    // The error panel's message, "" when none is open.
    std::string error_text()
    {
        settle();
        return core_err && tb_error_mesg.text ? tb_error_mesg.text : "";
    }
    void close_error()
    {
        if (core_err)
            pr_error_button(core_err, &tb_error_button, 5);
        settle();
    }
    // The pixel of the panel's window at a point.
    unsigned long pixel(int x, int y)
    {
        settle();
        return kt::pixel(dis_, core_file->kit, x, y) & 0xffffff;
    }

private:
    bool ok_ = false;
    Display *dis_ = nullptr;
};

// The listing as shown: the first n entries of the directory list.
inline std::vector<std::string> listing()
{
    std::vector<std::string> r;
    for (int i = 0; i < ld_cnt; i++)
        r.push_back(df_ls_entry(i) ? df_ls_entry(i) : "<null>");
    return r;
}

// Run body in a child as user nobody (uid and gid 65534, no
// supplementary groups); its text result comes back.  available false
// when the switch is not permitted here.
struct AsUser {
    bool available = false;
    int status = -1;
    std::string out;
};
inline AsUser as_nobody(const std::function<std::string()> &body)
{
    AsUser r;
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        bool switched = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        std::string out = switched ? "ok\n" + body() : "no switch";
        if (write(fds[1], out.data(), out.size()) < 0)
            _exit(3);
        _exit(switched ? 0 : 2);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        r.out.append(buf, (size_t)n);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.available = r.status != 2;
    if (r.out.rfind("ok\n", 0) == 0)
        r.out = r.out.substr(3);
    return r;
}

}  // namespace dp

#endif
