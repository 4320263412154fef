// The raster viewport RAST: which scroll bars an image gets and how much
// of it shows, scrolling by offset and by its bars, load failures, and on
// the depth-8 PseudoColor server its own colour cells, the black-and-white
// fallback and the private colormap that follows the pointer.
#include "../drawing/canvas.h"
#include "toolkit.h"

#include <cstdint>
#include <string>
#include <vector>

using cv::Canvas;
using cv::S;

namespace {

// Raster bytes, big-endian header.
std::string header(uint32_t w, uint32_t h, uint32_t depth, uint32_t length, uint32_t maptype,
                   uint32_t maplength)
{
    uint32_t v[8] = {0x59A66A95u, w, h, depth, length, 1, maptype, maplength};
    std::string s;
    for (uint32_t x : v)
        for (int i = 0; i < 4; i++)
            s += (char)((x >> (24 - 8 * i)) & 0xFF);
    return s;
}

// A true-colour raster whose pixel (x, y) has red x % 256, green y % 256
// and blue 7, so that a pixel read back tells where it came from.
std::string gradient(int w, int h)
{
    int row = (w * 3 + 1) / 2 * 2;
    std::string s = header(w, h, 24, row * h, 0, 0);
    for (int y = 0; y < h; y++) {
        std::string r((size_t)row, '\0');
        for (int x = 0; x < w; x++) {
            r[3 * x] = 7;                     // blue, green, red
            r[3 * x + 1] = (char)(y % 256);
            r[3 * x + 2] = (char)(x % 256);
        }
        s += r;
    }
    return s;
}

// A colour-mapped raster: pixel (x, y) takes colour (x + y) % n.
std::string mapped(int w, int h, const std::vector<uint32_t> &colours)
{
    int n = (int)colours.size(), row = (w + 1) / 2 * 2;
    std::string s = header(w, h, 8, row * h, 1, 3 * n);
    for (int k = 2; k >= 0; k--)
        for (uint32_t c : colours)
            s += (char)((c >> (8 * k)) & 0xFF);
    for (int y = 0; y < h; y++) {
        std::string r((size_t)row, '\0');
        for (int x = 0; x < w; x++)
            r[x] = (char)((x + y) % n);
        s += r;
    }
    return s;
}

Ktrast rast(int mode, int x, int y, int w, int h, const std::string &data)
{
    Ktrast r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORAST;
    r.hed.flag = 1;
    r.mode = mode;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.name = const_cast<char *>(data.data());
    return r;
}

unsigned long rgb(int x, int y)
{
    return ((unsigned long)(x % 256) << 16) | ((unsigned long)(y % 256) << 8) | 7;
}

// Bars appear when the image does not fit, each taking 16 pixels from the
// shown area; the image shows from its origin in what is left.
TEST(RasterViewport, BarsAndShownArea)
{
    Canvas c(400, 300);
    ASSERT_TRUE(c.ok());
    struct Case {
        int iw, ih;
        bool vbar, hbar;
        int dw, dh;     // the viewport left by the bars
    } cases[] = {
        {300, 200, true, true, 184, 134},
        {190, 140, false, false, 200, 150},
        {195, 100, false, false, 200, 150},
        {150, 300, true, false, 184, 150},
        {300, 145, true, true, 184, 134},     // the horizontal bar makes a vertical one
    };
    for (auto &k : cases) {
        c.clear(cv::kGreen);
        std::string img = gradient(k.iw, k.ih);
        Ktrast r = rast(1, 20, 30, 200, 150, img);
        TKentry(c.core, 0, &r);
        ASSERT_EQ(KTerror, 0);
        ASSERT_EQ(r.flg, 1);
        Ktnsbar *v = TKrastsbar(&r, 0), *h = TKrastsbar(&r, 4);
        ASSERT_EQ(v != nullptr, k.vbar) << k.iw << "x" << k.ih;
        ASSERT_EQ(h != nullptr, k.hbar) << k.iw << "x" << k.ih;
        if (v) {
            EXPECT_EQ(v->x, 20 + k.dw);
            EXPECT_EQ(v->y, 30);
            EXPECT_EQ(v->w, 16);
            EXPECT_EQ(v->ll, k.ih);
            EXPECT_EQ(v->bl, k.dh);
            EXPECT_EQ((Ktrast *)v->id, &r);
        }
        if (h) {
            EXPECT_EQ(h->y, 30 + k.dh);
            EXPECT_EQ(h->w, k.dw);
            EXPECT_EQ(h->ll, k.iw);
        }
        // the image shows in what the bars leave, from its origin
        int sw = std::min(k.dw, k.iw), sh = std::min(k.dh, k.ih);
        EXPECT_EQ(c.pixel(20, 30), rgb(0, 0));
        EXPECT_EQ(c.pixel(20 + sw - 1, 30 + sh - 1), rgb(sw - 1, sh - 1));
        if (sw < k.dw) {
            EXPECT_EQ(c.pixel(20 + sw, 30), cv::kGreen) << "nothing right of the image";
        }
        if (sh < k.dh) {
            EXPECT_EQ(c.pixel(20, 30 + sh), cv::kGreen) << "nothing below the image";
        }
        TKdelete(c.core, 0, &r);
        EXPECT_EQ(r.info, nullptr);
        EXPECT_EQ(r.event, nullptr);
        EXPECT_EQ(c.core->data.count, 0) << "the bars went with it";
        EXPECT_EQ(c.pixel(30, 40), cv::kWhite) << "erased to the background";
    }
}

// Scrolling by offset keeps it within the image and moves the bars; the
// bars scroll the image; a mode-0 viewport clips without bars.
TEST(RasterViewport, ScrollingByOffsetAndBars)
{
    Canvas c(400, 300);
    ASSERT_TRUE(c.ok());
    std::string img = gradient(300, 200);
    Ktrast r = rast(1, 20, 30, 200, 150, img);
    int x = -1, y = -1;
    TKrastposi(&r, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(TKrastsbar(&r, 0), nullptr) << "before loading";
    TKentry(c.core, 0, &r);
    Ktnsbar *v = TKrastsbar(&r, 3), *h = TKrastsbar(&r, 7);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(TKrastsbar(&r, 8), nullptr);
    EXPECT_EQ(TKrastsbar(&r, -1), nullptr);

    TKrsscl(c.core, &r, 0, 1000);            // past the end: the last rows
    TKrastposi(&r, &x, &y);
    EXPECT_EQ(x, 0) << "x unchanged";
    EXPECT_EQ(y, 200 - 134);
    EXPECT_EQ(v->bp, 66);
    EXPECT_EQ(c.pixel(20, 30), rgb(0, 66));
    EXPECT_EQ(c.pixel(20, 30 + 133), rgb(0, 199));
    TKrsscl(c.core, &r, 50, -5);
    EXPECT_EQ(c.pixel(20, 30), rgb(50, 0));
    EXPECT_EQ(h->bp, 50);

    EXPECT_EQ(h->sub(c.core, 70, h), 0);    // what the bar does when dragged
    EXPECT_EQ(c.pixel(20, 30), rgb(70, 0));
    EXPECT_EQ(v->sub(c.core, 9, v), 0);
    EXPECT_EQ(c.pixel(25, 35), rgb(75, 14));
    TKrastposi(&r, &x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 9);

    TKrastinc(&r, 500, -3);
    EXPECT_EQ(h->event->ic, 184);
    EXPECT_EQ(v->event->ic, 0);
    EXPECT_EQ(r.event->iw, 184);
    EXPECT_EQ(r.event->ih, 0);

    // a redraw in a larger rectangle keeps the offset within the image
    r.w = 350;
    r.h = 250;
    TKdisplay(c.core, 0, &r);
    EXPECT_EQ(TKrastsbar(&r, 0), nullptr);
    EXPECT_EQ(TKrastsbar(&r, 4), nullptr);
    TKrastposi(&r, &x, &y);
    EXPECT_EQ(x, 0) << "the bar went, and the offset with it";
    EXPECT_EQ(y, 0);
    TKdelete(c.core, 0, &r);

    Ktrast clip = rast(0, 20, 30, 100, 80, img);
    TKentry(c.core, 0, &clip);
    EXPECT_EQ(TKrastsbar(&clip, 0), nullptr);
    EXPECT_EQ(TKrastsbar(&clip, 4), nullptr);
    EXPECT_EQ(c.pixel(20 + 99, 30 + 79), rgb(99, 79));
    TKrsscl(c.core, &clip, 250, 250);
    EXPECT_EQ(c.pixel(20, 30), rgb(200, 120));
    TKdelete(c.core, 0, &clip);
}

// A failed load reports its reason and draws nothing; it is tried again.
TEST(RasterViewport, LoadFailures)
{
    Canvas c(200, 200);
    ASSERT_TRUE(c.ok());
    kt::TempDir dir;
    std::string junk = dir.file("junk.ras");
    kt::write_file(junk, "this is not a raster at all, not even close to one");
    std::string missing = dir.file("missing.ras");
    struct Case {
        std::string name;
        int error;
    } cases[] = {{missing, 0x8001}, {junk, 0x8002}};
    for (auto &k : cases) {
        c.clear(cv::kGreen);
        Ktrast r = rast(1, 10, 10, 100, 100, k.name);
        TKentry(c.core, 0, &r);
        EXPECT_EQ(KTerror, k.error) << k.name;
        EXPECT_EQ(r.flg, 0);
        EXPECT_EQ(r.info, nullptr);
        EXPECT_EQ(c.pixel(50, 50), cv::kGreen) << "nothing drawn";
        if (k.error == 0x8001) {
            kt::write_file(k.name, gradient(20, 20));
            TKdisplay(c.core, 0, &r);
            EXPECT_EQ(KTerror, 0);
            EXPECT_EQ(r.flg, 1) << "loaded at the next draw";
            EXPECT_EQ(c.pixel(15, 12), rgb(5, 2));
        }
        TKdelete(c.core, 0, &r);
    }
}

// A depth-8 PseudoColor display.
class Pseudo : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TKRinit(const_cast<char *>(kt::display8()));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->vis->c_class, PseudoColor);
        desc = Ktpanel{};
        desc.type = KWORK;
        desc.wx = 0;
        desc.wy = 0;
        desc.ww = 300;
        desc.wh = 200;
        desc.bg = S("#255255255");
        desc.bd = S("#000000000");
        core = TKopen(root, 0, &desc);
        ASSERT_NE(core, nullptr);
        ASSERT_TRUE(kt::wait_for([&] {
            kt::pump(root);
            return core->stat == 1 && core->inf->flv == 1;
        }));
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
    }
    unsigned long pixel(int x, int y)
    {
        XSync(root->dis, False);
        return kt::pixel(root->dis, core->kit, x, y);
    }
    XColor query(Colormap cm, unsigned long p)
    {
        XColor c;
        memset(&c, 0, sizeof c);
        c.pixel = p;
        XQueryColor(root->dis, cm, &c);
        return c;
    }
    Colormap window_colormap() { return kt::attributes(root->dis, core->kit).colormap; }
    bool installed(Colormap cm)
    {
        int n = 0;
        Colormap *l = XListInstalledColormaps(root->dis, DefaultRootWindow(root->dis), &n);
        bool found = false;
        for (int i = 0; i < n; i++)
            found = found || l[i] == cm;
        XFree(l);
        return found;
    }
    Ktroot *root = nullptr;
    Ktcore *core = nullptr;
    Ktpanel desc;
};

// More colours than the screen has cells: every pixel is the screen's
// black or white, by the sum of its channels.
TEST_F(Pseudo, TooManyColoursShowBlackAndWhite)
{
    // 30 x 10 pixels, all of different colours, sums from 3 to 762
    int row = 30 * 3;
    std::string img = header(30, 10, 24, row * 10, 0, 0);
    auto colour = [](int i, int *r, int *g, int *b) {
        *r = (i * 7) % 256;
        *g = (i * 13) % 256;
        *b = i < 256 ? i : 255 - (i - 256);
    };
    for (int i = 0; i < 300; i++) {
        int r, g, b;
        colour(i, &r, &g, &b);
        img += (char)b;
        img += (char)g;
        img += (char)r;
    }
    Ktrast r = rast(1, 10, 10, 30, 10, img);
    TKentry(core, 0, &r);
    ASSERT_EQ(r.flg, 1);
    unsigned long black = BlackPixel(root->dis, root->scr), white = WhitePixel(root->dis, root->scr);
    int blacks = 0, whites = 0;
    for (int i = 0; i < 300; i++) {
        int cr, cg, cb;
        colour(i, &cr, &cg, &cb);
        unsigned long p = pixel(10 + i % 30, 10 + i / 30);
        EXPECT_EQ(p, cr + cg + cb < 513 ? black : white) << i;
        blacks += p == black;
        whites += p == white;
    }
    EXPECT_GT(blacks, 0);
    EXPECT_GT(whites, 0);
    TKdelete(core, 0, &r);
}

// Few colours get read-write cells of their own in the panel's colormap;
// when it has none left, a private colormap holds them, installed while
// the pointer is over the image and given back when the image is erased.
TEST_F(Pseudo, ColourCellsAndPrivateColormap)
{
    std::vector<uint32_t> colours = {0x123456, 0xFEDCBA, 0x00A0FF};
    std::string img = mapped(40, 30, colours);
    Ktrast r = rast(1, 20, 20, 40, 30, img);
    TKentry(core, 0, &r);
    ASSERT_EQ(r.flg, 1);
    for (int i = 0; i < 3; i++) {
        XColor c = query(root->cmap, pixel(20 + i, 20));
        EXPECT_EQ(c.red >> 8, (int)(colours[i] >> 16)) << i;
        EXPECT_EQ(c.green >> 8, (int)((colours[i] >> 8) & 0xFF)) << i;
        EXPECT_EQ(c.blue >> 8, (int)(colours[i] & 0xFF)) << i;
    }
    TKdelete(core, 0, &r);
    XSync(root->dis, False);        // the cells are given back

    // another client takes every free cell of the default colormap
    Display *hog = XOpenDisplay(kt::display8());
    ASSERT_NE(hog, nullptr);
    unsigned long cell;
    int taken = 0;
    while (XAllocColorCells(hog, DefaultColormap(hog, 0), False, NULL, 0, &cell, 1))
        taken++;
    XSync(hog, False);
    Ktrast p = rast(1, 20, 20, 40, 30, img);
    TKentry(core, 0, &p);
    ASSERT_EQ(p.flg, 1) << "loaded in a private colormap (" << taken << " cells taken)";
    EXPECT_EQ(window_colormap(), root->cmap) << "the panel's colormap outside the image";
    int rx, ry;
    kt::root_position(root->dis, core->kit, &rx, &ry);
    kt::move_to(root->dis, rx + 30, ry + 30);
    Colormap priv = 0;
    ASSERT_TRUE(kt::wait_for([&] {
        kt::pump(root);
        priv = window_colormap();
        return priv != root->cmap;
    }));
    EXPECT_TRUE(installed(priv));
    EXPECT_EQ(p.event->flg, 1);
    for (int i = 0; i < 3; i++) {
        XColor c = query(priv, pixel(20 + i, 20));
        EXPECT_EQ(c.red >> 8, (int)(colours[i] >> 16)) << i;
        EXPECT_EQ(c.blue >> 8, (int)(colours[i] & 0xFF)) << i;
    }
    // a redraw keeps the installed colormap on the window
    TKdisplay(core, 0, &p);
    EXPECT_EQ(window_colormap(), priv);
    TKerase(core, 0, &p);
    XSync(root->dis, False);
    EXPECT_EQ(window_colormap(), root->cmap);
    EXPECT_TRUE(installed(root->cmap));
    EXPECT_EQ(p.event->flg, 0);
    EXPECT_EQ(p.info, nullptr);
    TKdelete(core, 0, &p);
    XCloseDisplay(hog);
}

}  // namespace
