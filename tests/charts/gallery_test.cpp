// The chart example as a gallery of every kind: run on the test's server,
// it draws each of the twenty-six kinds in its cell, moves them a few
// timer ticks (every chart recomputed and the background redrawn), and
// ends without an X error (the toolkit's handler passes errors to Xlib's,
// which prints them and ends the program).
#include "charts.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace {

// The example's layout: cells of 180 x 140 in rows of six, framed white
// boxes whose own colours are the fill, the frame and the rules.
const int kCells = 26, kColumns = 6, kCellW = 180, kCellH = 140;
int cell_x(int i) { return 10 + (i % kColumns) * (kCellW + 10); }
int cell_y(int i) { return 44 + (i / kColumns) * (kCellH + 30); }
const std::set<unsigned long> kCellColours = {0xFFFFFF, 0x606060, 0xC8C8C8};

// The example program running with its output on a pipe and its input
// kept open until Stop.
struct Example {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    std::string text, errors;

    bool Start(const char *display)
    {
        int pin[2], pout[2], perr[2];
        if (pipe(pin) || pipe(pout) || pipe(perr))
            return false;
        pid = fork();
        if (pid == 0) {
            dup2(pin[0], 0);
            dup2(pout[1], 1);
            dup2(perr[1], 2);
            for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]})
                close(fd);
            setenv("DISPLAY", display, 1);
            setenv("KIT_EXAMPLE_ONESHOT", "1", 1);
            // the i386 build runs it under its emulator
            std::string cmd = std::string("exec ") + KIT_C_EMULATOR + " '" KIT_BINARY_DIR "/charts'";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), (char *)nullptr);
            _exit(127);
        }
        close(pin[0]);
        close(pout[1]);
        close(perr[1]);
        in = pin[1];
        out = pout[0];
        err = perr[0];
        fcntl(out, F_SETFL, O_NONBLOCK);
        fcntl(err, F_SETFL, O_NONBLOCK);
        return pid > 0;
    }
    void Drain()
    {
        char buf[4096];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0)
            text.append(buf, (size_t)n);
        while ((n = read(err, buf, sizeof buf)) > 0)
            errors.append(buf, (size_t)n);
    }
    bool Exited(int *status)
    {
        return waitpid(pid, status, WNOHANG) == pid;
    }
    // Closes its input (it then ends) and returns its exit status.
    int Stop()
    {
        close(in);
        in = -1;
        int st = -1;
        if (!kt::wait_for([&] { Drain(); return Exited(&st); }, 20000)) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
        }
        Drain();
        pid = -1;
        return st;
    }
    ~Example()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {in, out, err})
            if (fd >= 0)
                close(fd);
    }
};

// The example's top-level window, by its name.
Window find_panel(Display *d)
{
    Window root_ret, parent, *kids = nullptr, found = None;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n))
        return None;
    for (unsigned i = 0; i < n && !found; i++) {
        char *name = nullptr;
        if (XFetchName(d, kids[i], &name) && name) {
            if (std::string(name) == "charts")
                found = kids[i];
            XFree(name);
        }
    }
    if (kids)
        XFree(kids);
    return found;
}

TEST(ChartGallery, EveryKindDrawsWithoutXErrors)
{
    const char *display = kt::display24();
    Display *d = XOpenDisplay(display);
    ASSERT_NE(d, nullptr);
    Example ex;
    ASSERT_TRUE(ex.Start(display));
    int st = 0;
    bool ready = kt::wait_for([&] {
        ex.Drain();
        return ex.text.find("ready") != std::string::npos || ex.Exited(&st);
    }, 60000);
    ASSERT_TRUE(ready && ex.text.find("ready") != std::string::npos)
        << "stdout: " << ex.text << "\nstderr: " << ex.errors;

    Window w = find_panel(d);
    ASSERT_NE(w, None);
    XWindowAttributes a = kt::attributes(d, w);
    XImage *im = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes,
                           ZPixmap);
    ASSERT_NE(im, nullptr);
    // inside every cell's frame, a chart in colours of its own
    for (int i = 0; i < kCells; i++) {
        int drawn = 0;
        for (int y = cell_y(i) + 1; y < cell_y(i) + kCellH - 1; y++)
            for (int x = cell_x(i) + 1; x < cell_x(i) + kCellW - 1; x++)
                drawn += !kCellColours.count(XGetPixel(im, x, y) & 0xFFFFFF);
        EXPECT_GT(drawn, 100) << "cell " << i;
    }
    XDestroyImage(im);
    XCloseDisplay(d);

    int status = ex.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << "\n" << ex.errors;
    EXPECT_EQ(ex.errors.find("X Error"), std::string::npos) << ex.errors;
}

}  // namespace
