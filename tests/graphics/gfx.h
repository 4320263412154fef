// Shared set-up of the graphics tests: a display root from TKinit/TKRinit,
// a plain panel, request counting and image readback.
#ifndef BREVIX_TEST_GFX_H
#define BREVIX_TEST_GFX_H

#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"

#include <string>
#include <vector>

namespace gfx {

// A display with one mapped work panel (no title bar) of the given size.
struct Screen {
    Ktroot *root = nullptr;
    Ktcore *core = nullptr;
    Ktpanel panel{};
    Screen(const char *display, int w = 200, int h = 120, const char *bg = "#255255255")
    {
        root = TKRinit((char *)display);
        if (!root)
            return;
        panel.type = KWORK;
        panel.wx = 10;
        panel.wy = 10;
        panel.ww = w;
        panel.wh = h;
        panel.bw = 0;
        panel.apl = (char *)"gfxtest";
        panel.bg = (char *)bg;
        panel.bd = (char *)"#000000000";
        panel.cid = 68;
        core = TKopen(root, 0, &panel);
        if (core)
            kt::wait_viewable(root->dis, core->kit);
    }
    ~Screen()
    {
        if (root)
            TKexit(root);
    }
    Display *dis() const { return root->dis; }
    Drawable win() const { return core->kit; }
};

// Requests sent so far, with the GC's pending changes flushed first.
inline unsigned long requests(Ktroot *root)
{
    XFlushGC(root->dis, root->gc);
    return NextRequest(root->dis);
}

// A w x h region of a drawable as pixel values, row by row.
inline std::vector<unsigned long> grab(Display *d, Drawable dr, int x, int y, int w, int h)
{
    XSync(d, False);
    XImage *im = XGetImage(d, dr, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    std::vector<unsigned long> v;
    if (!im)
        return v;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            v.push_back(XGetPixel(im, i, j));
    XDestroyImage(im);
    return v;
}

// Clear a rectangle of the panel's window to a pixel.
inline void clear(Ktcore *core, unsigned long pixel, int x = 0, int y = 0, int w = 0, int h = 0)
{
    GC gc = XCreateGC(core->dis, core->kit, 0, nullptr);
    XSetForeground(core->dis, gc, pixel);
    XFillRectangle(core->dis, core->kit, gc, x, y, (unsigned)(w ? w : core->ww),
                   (unsigned)(h ? h : core->wh));
    XFreeGC(core->dis, gc);
    XSync(core->dis, False);
}

}  // namespace gfx

#endif
