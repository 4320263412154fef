// What the drawing and image tests share: a back-buffered work panel on a
// private server, pixel readback from the back buffer, and small helpers
// to describe and compare regions of pixels.
#ifndef BREVIX_TEST_CANVAS_H
#define BREVIX_TEST_CANVAS_H

#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"
#include "toolkit.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cv {

inline char *S(const char *s) { return const_cast<char *>(s); }

// Pixel values of the colours the tests use on the 24-bit TrueColor server.
const unsigned long kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000,
                    kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                    kGrey = 0x808080;

using kt::pump;

// A mapped work panel with a back buffer (stored type 104) and a white
// background, on the process's 24-bit server or on a given one.
class Canvas {
public:
    explicit Canvas(int w = 320, int h = 240, const char *display = nullptr,
                    const char *bg = "#255255255")
    {
        if (display)
            root = TKRinit(const_cast<char *>(display));
        else {
            kt::display24();
            root = TKinit();
        }
        if (!root)
            return;
        memset(&desc, 0, sizeof desc);
        desc.type = KWORK + 100;
        desc.wx = 0;
        desc.wy = 0;
        desc.ww = w;
        desc.wh = h;
        desc.bg = const_cast<char *>(bg);
        desc.bd = S("#000000000");
        desc.apl = S("drawtest");
        desc.cid = 68;
        core = TKopen(root, 0, &desc);
        if (core)
            kt::wait_for([&] {
                pump(root);
                return core->stat == 1;
            });
    }
    ~Canvas()
    {
        if (root)
            TKexit(root);
    }
    bool ok() const { return root && core && core->draw && core->stat == 1; }
    Display *dis() const { return root->dis; }
    Drawable buf() const { return core->draw; }

    // Fill the whole back buffer with a pixel value.
    void clear(unsigned long pixel = kWhite)
    {
        GC gc = XCreateGC(dis(), buf(), 0, nullptr);
        XSetForeground(dis(), gc, pixel);
        XFillRectangle(dis(), buf(), gc, 0, 0, (unsigned)core->ww, (unsigned)core->wh);
        XFreeGC(dis(), gc);
        XSync(dis(), False);
    }

    // Pixels of a region, row by row, read back from the server.
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<unsigned long> px;
        unsigned long at(int ax, int ay) const { return px[(size_t)((ay - y) * w + (ax - x))]; }
        bool operator==(const Region &o) const { return w == o.w && h == o.h && px == o.px; }
        // Pixels equal to value.
        int count(unsigned long value) const
        {
            int n = 0;
            for (unsigned long p : px)
                n += p == value;
            return n;
        }
    };
    Region grab(int x = 0, int y = 0, int w = 0, int h = 0) const
    {
        Region r;
        r.x = x;
        r.y = y;
        r.w = w ? w : core->ww - x;
        r.h = h ? h : core->wh - y;
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), buf(), x, y, (unsigned)r.w, (unsigned)r.h, AllPlanes,
                               ZPixmap);
        if (!im)
            return r;
        for (int j = 0; j < r.h; j++)
            for (int i = 0; i < r.w; i++)
                r.px.push_back(XGetPixel(im, i, j) & 0xFFFFFF);
        XDestroyImage(im);
        return r;
    }
    unsigned long pixel(int x, int y) const { return grab(x, y, 1, 1).px[0]; }

    Ktroot *root = nullptr;
    Ktcore *core = nullptr;
    Ktpanel desc;
};

// A small picture of a region: one character per pixel through a legend,
// '?' for values not in it; handy in failure messages.
inline std::string picture(const Canvas::Region &r, const std::map<unsigned long, char> &legend)
{
    std::string s;
    for (int j = 0; j < r.h; j++) {
        for (int i = 0; i < r.w; i++) {
            auto it = legend.find(r.px[(size_t)(j * r.w + i)]);
            s += it == legend.end() ? '?' : it->second;
        }
        s += '\n';
    }
    return s;
}

}  // namespace cv

#endif
