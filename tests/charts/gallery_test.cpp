// The chart example as a gallery of every kind: run on the test's server,
// it draws each of the twenty-six kinds in its cell, moves them a few
// timer ticks (every chart recomputed and the background redrawn), and
// ends without an X error (the toolkit's handler passes errors to Xlib's,
// which prints them and ends the program).
#include "charts.h"

#include <X11/Xutil.h>
#include <unistd.h>

#include <set>

namespace {

// The example's layout: cells of 180 x 140 in rows of six, framed white
// boxes whose own colours are the fill, the frame and the rules.
const int kCells = 26, kColumns = 6, kCellW = 180, kCellH = 140;
int cell_x(int i) { return 10 + (i % kColumns) * (kCellW + 10); }
int cell_y(int i) { return 44 + (i / kColumns) * (kCellH + 30); }
const std::set<unsigned long> kCellColours = {0xFFFFFF, 0x606060, 0xC8C8C8};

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
    kt::Program ex;
    // the i386 build runs it under its emulator
    ASSERT_TRUE(ex.Start(std::string(KIT_C_EMULATOR) + " '" KIT_BINARY_DIR "/charts'",
                         {{"DISPLAY", display}, {"KIT_EXAMPLE_ONESHOT", "1"}}));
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

    int status = ex.Stop(20000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << "\n" << ex.errors;
    EXPECT_EQ(ex.errors.find("X Error"), std::string::npos) << ex.errors;
}

}  // namespace
