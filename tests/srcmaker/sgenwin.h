// What the tests of srcmaker's windows share: the program started from
// the builder home tree in a temporary current directory holding a copy
// of the design corpus, driven through XTest on the test's Xvfb, its
// windows found on the screen, its output read as it comes.
#ifndef BREVIX_TESTS_SGENWIN_H
#define BREVIX_TESTS_SGENWIN_H

#include <gtest/gtest.h>

#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace sw {

inline std::string q(const std::string &s)
{
    std::string r = "'";
    for (char c : s)
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

const std::string kData = KIT_TEST_DATA;
const std::string kHome = SGEN_HOME;

// Colours as the 24-bit server shows them.
constexpr unsigned long kGrey = 0xc0c0c0;    // "#192192192": faces released, backgrounds
constexpr unsigned long kDark = 0x545454;    // "#084084084": faces pressed
constexpr unsigned long kGreen = 0x8fbc8f;   // "#143188143": make-file toggles on

// A top-level window of the program: its X window and the root position
// of its inside (within the border).
struct Win {
    Window w = None;
    int x = 0, y = 0, width = 0, height = 0;
    explicit operator bool() const { return w != None; }
};

inline bool has_name(Display *d, Window w, const char *name)
{
    char *s = nullptr;
    bool r = false;
    if (XFetchName(d, w, &s) && s) {
        r = name ? std::string(s) == name : false;
        XFree(s);
    } else {
        r = name == nullptr;
    }
    return r;
}

// The viewable top-level windows, optionally only those of a name (NULL:
// without one) and size.
inline std::vector<Win> tops(Display *d, bool any_name, const char *name, int w = 0, int h = 0)
{
    std::vector<Win> out;
    Window r, p, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &p, &kids, &n))
        return out;
    for (unsigned i = 0; i < n; i++) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput)
            continue;
        if (!any_name && !has_name(d, kids[i], name))
            continue;
        if ((w && a.width != w) || (h && a.height != h))
            continue;
        Win x;
        x.w = kids[i];
        x.width = a.width;
        x.height = a.height;
        kt::root_position(d, kids[i], &x.x, &x.y);
        out.push_back(x);
    }
    if (kids)
        XFree(kids);
    return out;
}

// The first window (400 x 80), main-file window (490 x 350) and make-file
// window (490 x 220) share their name.
inline Win window(Display *d, int w, int h)
{
    auto v = tops(d, false, "Brevix User's Window", w, h);
    return v.empty() ? Win() : v[0];
}
inline Win first_window(Display *d) { return window(d, 400, 80); }
inline Win main_window(Display *d) { return window(d, 490, 350); }
inline Win make_window(Display *d) { return window(d, 490, 220); }

// The question dialog: the unnamed window that is not the full-screen
// shield under it.
inline Win dialog(Display *d)
{
    for (const Win &x : tops(d, false, nullptr))
        if (!(x.width == 1280 && x.height == 1024))
            return x;
    return Win();
}

// A descendant window of w of the given size (the canvas's drawing panel).
inline Window descendant(Display *d, Window w, int width, int height)
{
    Window r, p, *kids = nullptr;
    unsigned n = 0;
    Window found = None;
    if (!XQueryTree(d, w, &r, &p, &kids, &n))
        return None;
    for (unsigned i = 0; i < n && !found; i++) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, kids[i], &a) && a.width == width && (!height || a.height == height))
            found = kids[i];
        else
            found = descendant(d, kids[i], width, height);
    }
    if (kids)
        XFree(kids);
    return found;
}

inline unsigned long root_pixel(Display *d, int x, int y)
{
    return kt::pixel(d, DefaultRootWindow(d), x, y);
}

// The pixels of a root rectangle, for comparing what a region shows.
inline std::vector<unsigned long> region(Display *d, int x, int y, int w, int h)
{
    std::vector<unsigned long> v;
    XImage *im = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
    if (!im)
        return v;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            v.push_back(XGetPixel(im, i, j));
    XDestroyImage(im);
    return v;
}

// XTest typing of an ASCII text (letters, digits, ".", "_", "-", "/").
inline void type(Display *d, const std::string &text)
{
    for (char c : text) {
        KeySym s;
        bool shift = false;
        if (c >= 'A' && c <= 'Z') {
            s = XK_a + (c - 'A');
            shift = true;
        } else if (c == '.') {
            s = XK_period;
        } else if (c == '_') {
            s = XK_minus;
            shift = true;
        } else if (c == '-') {
            s = XK_minus;
        } else if (c == '/') {
            s = XK_slash;
        } else {
            s = (KeySym)(unsigned char)c;
        }
        if (shift)
            kt::key(d, XK_Shift_L, true);
        kt::tap(d, s);
        if (shift)
            kt::key(d, XK_Shift_L, false);
    }
}

inline void chord(Display *d, KeySym mod1, KeySym mod2, KeySym k)
{
    kt::key(d, mod1, true);
    if (mod2)
        kt::key(d, mod2, true);
    kt::tap(d, k);
    if (mod2)
        kt::key(d, mod2, false);
    kt::key(d, mod1, false);
}

// The directory's entries in its own order, filtered.
inline std::vector<std::string> listing(const std::string &dir, bool dirs)
{
    std::vector<std::string> v;
    DIR *dp = opendir(dir.c_str());
    if (!dp)
        return v;
    while (struct dirent *e = readdir(dp)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        struct stat st;
        bool isdir = stat((dir + "/" + n + "/").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        size_t dot = n.rfind('.');
        bool inf = !isdir && dot != std::string::npos && n.substr(dot) == ".inf";
        if (dirs ? isdir : inf)
            v.push_back(n);
    }
    closedir(dp);
    return v;
}

inline int index_of(const std::vector<std::string> &v, const std::string &s)
{
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == s)
            return (int)i;
    return -1;
}

inline bool exists(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// srcmaker started from the home tree in a fresh directory with a copy of
// the design corpus.
class Session {
public:
    kt::TempDir tmp;
    std::string dir;          // the current directory of the program
    Display *d = nullptr;
    kt::Program prog;
    const char *display = nullptr;

    explicit Session(bool corpus = true, const std::vector<std::pair<std::string, std::string>> &env = {})
    {
        dir = tmp.path();
        if (corpus)
            kt::run("cp -r " + q(kData + "/corpus") + "/. " + q(dir));
        env_ = env;
    }
    ~Session()
    {
        if (prog.pid > 0) {
            kill(prog.pid, SIGKILL);
            waitpid(prog.pid, nullptr, 0);
            prog.pid = -1;
        }
        if (d)
            XCloseDisplay(d);
    }

    // Starts the program and waits for its first window.
    bool start()
    {
        display = kt::display24();
        // windows come and go under the test's look at them
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        if (!d)
            d = XOpenDisplay(display);
        if (!d)
            return false;
        std::vector<std::pair<std::string, std::string>> env = {
            {"DISPLAY", display},
            {"BREVIXHOME", kHome},
            {"XCOLOR", "/etc/X11/rgb.txt"},
            {"ASAN_OPTIONS", "detect_leaks=1"},
        };
        for (auto &e : env_)
            env.push_back(e);
        if (!prog.Start("sh -c " + q("cd " + q(dir) + " && exec " + q(kHome + "/bin/srcmaker")), env))
            return false;
        return kt::wait_for([&] { return (bool)first_window(d); }, 30000);
    }

    // What the program printed so far.
    const std::string &out()
    {
        prog.Drain();
        return prog.text;
    }
    bool wait_out(const std::string &text, int ms = 20000)
    {
        return kt::wait_for([&] { return out().find(text) != std::string::npos; }, ms);
    }

    void click(int x, int y) { kt::click(d, x, y); }
    void click(const Win &w, int x, int y) { kt::click(d, w.x + x, w.y + y); }

    // The first window's toggles: 1 main file, 2 make file.
    void first_toggle(int id)
    {
        Win f = first_window(d);
        click(f, id == 1 ? 111 : 289, 45);
    }
    // Opens the main-file window; with rows, waits until the first row's
    // frame is drawn in the list.
    Win open_main(bool rows = true)
    {
        first_toggle(1);
        Win w;
        kt::wait_for([&] { return (bool)(w = main_window(d)); }, 20000);
        if (w && rows)
            kt::wait_for([&] { return kt::pixel(d, DefaultRootWindow(d), w.x + 41, w.y + 221) == 0; }, 20000);
        return w;
    }

    // The main-file window's canvas rows: the root point of a row
    // object's centre (content coordinates cx, cy of row i).
    void row_click(const Win &m, int cx, int i) { click(m, 21 + cx, 181 + 50 + 20 * i); }
    void include(const Win &m, int i) { row_click(m, 75, i); }
    void main_panel(const Win &m, int i) { row_click(m, 40, i); }
    void enter(const Win &m, int i) { row_click(m, 65, i); }
    void up(const Win &m) { click(m, 21 + 110, 181 + 19); }
    void list_designs(const Win &m) { click(m, 223, 140); }
    void list_dirs(const Win &m) { click(m, 387, 140); }
    void run_main(const Win &m) { click(m, 390, 40); }
    // Types into a field of a window (after a click into it), ended by Return.
    void field(const Win &w, int x, int y, const std::string &text)
    {
        click(w, x, y);
        type(d, text);
        kt::tap(d, XK_Return);
    }
    void output_file(const Win &m, const std::string &name) { field(m, 305, 110, name); }

    // Waits until the window is gone.
    bool gone(Win (*find)(Display *), int ms = 20000)
    {
        return kt::wait_for([&] { return !find(d); }, ms);
    }

    // Closes the first window with its close button and waits for the end:
    // the exit status, or -1.
    int close(int ms = 30000)
    {
        Win f = first_window(d);
        if (f)
            click(f, 6, 6);
        int st = -1;
        if (!kt::wait_for([&] { prog.Drain(); return prog.Exited(&st); }, ms))
            return -1;
        prog.Drain();
        prog.pid = -1;
        return st;
    }

private:
    std::vector<std::pair<std::string, std::string>> env_;
};

}  // namespace sw

#endif
