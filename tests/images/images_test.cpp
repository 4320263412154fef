// X bitmaps and Sun raster images from files and memory, on 24-, 16- and
// 8-bit visuals; the header checks that refuse malformed rasters; the
// IMAG object.
#include "../drawing/canvas.h"

#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

using cv::Canvas;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed;

// A Sun raster built field by field.
struct Ras {
    uint32_t width = 0, height = 0, depth = 8, length = 0, type = 1, maptype = 0,
             maplength = 0;
    uint32_t magic = 0x59A66A95u;
    std::vector<unsigned char> map, data;
    // The file bytes, header big-endian or little-endian.
    std::string bytes(bool big = true) const
    {
        uint32_t w[8] = {magic, width, height, depth, length, type, maptype, maplength};
        std::string s;
        for (uint32_t v : w)
            for (int i = 0; i < 4; i++)
                s += (char)(big ? (v >> (24 - 8 * i)) & 0xFF : (v >> (8 * i)) & 0xFF);
        s.append(map.begin(), map.end());
        s.append(data.begin(), data.end());
        return s;
    }
};

// An 8-bit colour-mapped raster of odd width (rows padded to 16 bits):
// 3 x 2 pixels, colours red, green, blue, white.
Ras mapped8()
{
    Ras r;
    r.width = 3;
    r.height = 2;
    r.depth = 8;
    r.maptype = 1;
    r.map = {255, 0, 0, 255, /* red */ 0, 255, 0, 255, /* green */ 0, 0, 255, 255 /* blue */};
    r.maplength = 12;
    r.data = {0, 1, 2, 0xEE, 3, 2, 1, 0xEE};   // the pad byte lies outside the map
    r.length = 8;
    return r;
}

// A 1-bit raster 20 pixels wide: rows of 4 bytes.
Ras bits20()
{
    Ras r;
    r.width = 20;
    r.height = 3;
    r.depth = 1;
    r.data = {0xF0, 0x00, 0x10, 0xFF, 0x0F, 0xFF, 0xF0, 0x00, 0x80, 0x00, 0x00, 0x00};
    r.length = 12;
    return r;
}

// A 24-bit raster, blue-green-red, 2 x 2 pixels, rows padded to 16 bits.
Ras true24()
{
    Ras r;
    r.width = 2;
    r.height = 2;
    r.depth = 24;
    r.data = {0, 0, 255, 0, 255, 0, 0, 0,      // red, green, pad
              255, 0, 0, 0x30, 0x20, 0x10, 0, 0};  // blue, 0x102030, pad
    r.length = 16;
    return r;
}

std::string write(const kt::TempDir &d, const std::string &name, const std::string &bytes)
{
    std::string p = d.file(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::vector<unsigned long> pixels(XImage *im)
{
    std::vector<unsigned long> v;
    for (int y = 0; y < im->height; y++)
        for (int x = 0; x < im->width; x++)
            v.push_back(XGetPixel(im, x, y));
    return v;
}

// Both byte orders of each kind of raster give the same image, from a
// file and from memory.
TEST(Images, RasterByteOrdersAgree)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    kt::TempDir d;
    struct K {
        const char *name;
        Ras r;
        std::vector<unsigned long> want;
    };
    std::vector<K> kinds = {
        {"8-bit mapped, odd width", mapped8(),
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x00FF00}},
        {"24-bit", true24(), {0xFF0000, 0x00FF00, 0x0000FF, 0x102030}},
    };
    for (auto &k : kinds) {
        SCOPED_TRACE(k.name);
        std::string big = k.r.bytes(true), little = k.r.bytes(false);
        std::string pb = write(d, "big.ras", big), pl = write(d, "little.ras", little);
        XImage *a = TKmkrast(c.core, S(pb.c_str()), 0);
        XImage *b = TKmkrast(c.core, S(pl.c_str()), 0);
        XImage *m = TKmkrast(c.core, &little[0], 1);
        ASSERT_TRUE(a && b && m);
        EXPECT_EQ(pixels(a), k.want);
        EXPECT_EQ(pixels(b), k.want);
        EXPECT_EQ(pixels(m), k.want);
        EXPECT_EQ(a->depth, 24);
        XDestroyImage(a);
        XDestroyImage(b);
        XDestroyImage(m);
    }
    // the 1-bit raster: an XYBitmap whose rows are 4 bytes apart
    Ras r = bits20();
    for (bool big : {true, false}) {
        std::string bytes = r.bytes(big);
        XImage *im = TKmkrast(c.core, S(write(d, "b.ras", bytes).c_str()), 0);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->depth, 1);
        EXPECT_EQ(im->format, XYBitmap);
        EXPECT_EQ(im->bytes_per_line, 4);
        std::string row;
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 20; x++)
                row += XGetPixel(im, x, y) ? '#' : '.';
            row += '\n';
        }
        EXPECT_EQ(row, "####...............#\n"
                       "....################\n"
                       "#...................\n");
        XDestroyImage(im);
    }
}

// Rows of a 1-bit image as text, '#' for set bits.
std::string bit_rows(XImage *im)
{
    std::string s;
    for (int y = 0; y < im->height; y++) {
        for (int x = 0; x < im->width; x++)
            s += XGetPixel(im, x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Some writers (ImageMagick among them) give as length the rows without
// their 16-bit padding while the data has it: a file that holds the padded
// rows is read with them, so the picture is not sheared.  A file that holds
// only what the length says keeps rows of length / height bytes.
TEST(Images, LengthWithoutRowPadding)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    kt::TempDir d;
    const std::string picture = "####...............#\n"
                                "....################\n"
                                "#...................\n";
    Ras padded = bits20();
    padded.length = 9;          // 3 rows of 3 bytes, the padding left out
    Ras tight = bits20();
    tight.length = 9;
    tight.data = {0xF0, 0x00, 0x10, 0x0F, 0xFF, 0xF0, 0x80, 0x00, 0x00};
    struct Case {
        const char *what;
        Ras r;
        int stride;
        std::string want;
    } cases[] = {
        {"padded rows, unpadded length", padded, 4, picture},
        {"unpadded rows", tight, 3, picture},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        for (bool big : {true, false}) {
            XImage *im = TKmkrast(c.core, S(write(d, "b.ras", k.r.bytes(big)).c_str()), 0);
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(im->bytes_per_line, k.stride);
            EXPECT_EQ(bit_rows(im), k.want);
            XDestroyImage(im);
        }
    }
    // an 8-bit colour-mapped raster of odd width likewise
    Ras m = mapped8();
    m.length = 6;
    XImage *im = TKmkrast(c.core, S(write(d, "m.ras", m.bytes()).c_str()), 0);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(pixels(im), (std::vector<unsigned long>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                      0x0000FF, 0x00FF00}));
    XDestroyImage(im);
}

// A raster that ImageMagick wrote (24-bit, type 3, red-green-blue) shows
// the colours of the picture it was made from.
TEST(Images, ImageMagickRaster)
{
    struct stat st;
    if (stat("/usr/bin/convert", &st) != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    Canvas c;
    ASSERT_TRUE(c.ok());
    kt::TempDir d;
    // 3 x 2 pixels: odd width, so the rows are padded
    const unsigned char px[] = {255, 0, 0, 0, 255, 0, 0, 0, 255,
                                16, 32, 48, 255, 255, 255, 0, 0, 0};
    std::string ppm = "P6\n3 2\n255\n" + std::string((const char *)px, sizeof px);
    std::string in = write(d, "in.ppm", ppm), out = d.file("out.ras");
    int status = -1;
    kt::run("/usr/bin/convert " + in + " SUN:" + out, &status);
    ASSERT_EQ(status, 0);
    int w = 0, h = 0;
    Ktim *im = TKmkimag(c.core, S(out.c_str()), 0, &w, &h);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->type, 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels(im->imag), (std::vector<unsigned long>{0xFF0000, 0x00FF00, 0x0000FF,
                                                            0x102030, 0xFFFFFF, 0x000000}));
    // drawn through an image object
    c.clear();
    Ktimag obj;
    memset(&obj, 0, sizeof obj);
    obj.hed.type = KOIMAG;
    obj.hed.flag = 1;
    obj.x = 10;
    obj.y = 10;
    obj.name = S(out.c_str());
    TKimag(c.core, 0, &obj);
    EXPECT_EQ(c.pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(c.pixel(12, 11), 0x000000u);
    EXPECT_EQ(c.pixel(13, 10), W);
    TKimag(c.core, 1, &obj);
    TKdelimag(c.core, im);
}

// KTCWT: the top n bits of each true-colour channel, and "m" for grey.
TEST(Images, ColourWeight)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    Ras r;
    r.width = 1;
    r.height = 1;
    r.depth = 24;
    r.data = {0xFF, 0x80, 0x7F, 0};   // blue, green, red
    r.length = 4;
    std::string bytes = r.bytes();
    struct Case {
        const char *env;
        unsigned long want;
    };
    for (Case k : {Case{nullptr, 0x7F80FF}, Case{"3", 0x6080E0}, Case{"m3", 0x808080},
                   Case{"m", 0xAAAAAA}, Case{"0", 0x7F80FF}, Case{"9", 0x7F80FF},
                   Case{"x", 0x7F80FF}}) {
        SCOPED_TRACE(k.env ? k.env : "unset");
        kt::EnvVar e("KTCWT", k.env);
        XImage *im = TKmkrast(c.core, &bytes[0], 1);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(XGetPixel(im, 0, 0), k.want);
        XDestroyImage(im);
    }
}

// Malformed rasters are refused, from a file and from memory, without
// reading out of bounds (the suite runs under AddressSanitizer too).
TEST(Images, MalformedRastersFailCleanly)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    kt::TempDir d;
    struct Bad {
        const char *name;
        std::function<void(Ras &)> spoil;
        bool memory;   // the memory form can be tried (the buffer holds what it says)
    };
    std::vector<Bad> bad = {
        {"zero width", [](Ras &r) { r.width = 0; }, true},
        {"zero height", [](Ras &r) { r.height = 0; }, true},
        {"negative height", [](Ras &r) { r.height = 0xFFFFFFFEu; }, true},
        {"huge product", [](Ras &r) { r.width = 30000; r.height = 30000; }, true},
        {"map not whole entries", [](Ras &r) { r.maplength = 11; }, true},
        {"map above 768 bytes", [](Ras &r) { r.maplength = 771; }, true},
        {"rows too short", [](Ras &r) { r.length = 5; }, true},
        {"length zero", [](Ras &r) { r.length = 0; }, true},
        {"negative length", [](Ras &r) { r.length = 0x80000000u; }, true},
        {"index outside the map", [](Ras &r) { r.data[4] = 4; }, true},
        {"bad magic", [](Ras &r) { r.magic = 0x59A66A96u; }, true},
        {"run-length encoded", [](Ras &r) { r.type = 2; }, true},
        {"data cut short", [](Ras &r) { r.data.resize(5); }, false},
        {"map cut short", [](Ras &r) { r.data.clear(); r.map.resize(7); }, false},
        {"length beyond the file", [](Ras &r) { r.length = 1 << 24; }, false},
    };
    for (auto &b : bad) {
        SCOPED_TRACE(b.name);
        Ras r = mapped8();
        b.spoil(r);
        for (bool big : {true, false}) {
            std::string bytes = r.bytes(big);
            std::string p = write(d, "bad.ras", bytes);
            EXPECT_EQ(TKmkrast(c.core, S(p.c_str()), 0), nullptr);
            int w = 0, h = 0;
            Ktim *im = TKmkimag(c.core, S(p.c_str()), 0, &w, &h);
            EXPECT_EQ(im, nullptr);
            if (b.memory) {
                EXPECT_EQ(TKmkrast(c.core, &bytes[0], 1), nullptr);
            }
        }
    }
    // files too short for a header or a kind, and missing files
    for (std::string bytes : {std::string(""), std::string("\x59\xA6", 2),
                              Ras().bytes().substr(0, 20)}) {
        std::string p = write(d, "short.ras", bytes);
        int w = 0, h = 0;
        EXPECT_EQ(TKmkrast(c.core, S(p.c_str()), 0), nullptr);
        EXPECT_EQ(TKmkimag(c.core, S(p.c_str()), 0, &w, &h), nullptr);
    }
    int w = 0, h = 0;
    EXPECT_EQ(TKmkimag(c.core, S("/nonexistent/x.ras"), 0, &w, &h), nullptr);
    EXPECT_EQ(TKmkrast(c.core, S("/nonexistent/x.ras"), 0), nullptr);
    // a directory opens but cannot be read
    EXPECT_EQ(TKmkrast(c.core, S(d.path().c_str()), 0), nullptr);
    EXPECT_EQ(TKmkimag(c.core, S(d.path().c_str()), 0, &w, &h), nullptr);
    // a broken X bitmap file
    w = h = 0;
    EXPECT_EQ(TKmkimag(c.core, S(KIT_TEST_DATA "/broken.xbm"), 0, &w, &h), nullptr);
    EXPECT_EQ(TKmkbmap(c.core, S(KIT_TEST_DATA "/broken.xbm"), 0, &w, &h), 0u);
}

// Bits of an X bitmap file as Xlib's reader sees them.
std::vector<std::string> xbm_rows(const std::string &path, int *w, int *h)
{
    unsigned bw, bh;
    unsigned char *data = nullptr;
    int xh, yh;
    std::vector<std::string> rows;
    if (XReadBitmapFileData(path.c_str(), &bw, &bh, &data, &xh, &yh) != BitmapSuccess)
        return rows;
    int stride = (int)(bw + 7) / 8;
    for (unsigned y = 0; y < bh; y++) {
        std::string s;
        for (unsigned x = 0; x < bw; x++)
            s += (data[y * stride + x / 8] >> (x % 8)) & 1 ? '#' : '.';
        rows.push_back(s);
    }
    XFree(data);
    *w = (int)bw;
    *h = (int)bh;
    return rows;
}

std::vector<std::string> drawn_rows(Canvas &c, int x0, int y0, int w, int h)
{
    auto reg = c.grab(x0, y0, w, h);
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; y++) {
        std::string s;
        for (int x = x0; x < x0 + w; x++)
            s += reg.at(x, y) == R ? '#' : reg.at(x, y) == W ? '.' : '?';
        rows.push_back(s);
    }
    return rows;
}

Ktimag imag_obj(int x, int y, int w, int h, const char *name)
{
    Ktimag o;
    memset(&o, 0, sizeof o);
    o.hed.type = KOIMAG;
    o.hed.flag = 1;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.fc = S("#255000000");
    o.bc = S("#255255255");
    o.name = S(name);
    return o;
}

// X bitmaps of the system: loaded whole, drawn with set bits in fc and
// clear bits in bc, pixel for pixel as Xlib reads the file.
TEST(Images, SystemBitmaps)
{
    Canvas c(400, 300);
    ASSERT_TRUE(c.ok());
    for (const char *name : {"xlogo32", "escherknot", "star", "weird_size", "1x1"}) {
        std::string path = std::string("/usr/include/X11/bitmaps/") + name;
        SCOPED_TRACE(path);
        int fw = 0, fh = 0;
        auto want = xbm_rows(path, &fw, &fh);
        ASSERT_FALSE(want.empty());
        int w = 0, h = 0;
        Ktim *im = TKmkimag(c.core, S(path.c_str()), 0, &w, &h);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->type, 0);
        EXPECT_EQ(w, fw);
        EXPECT_EQ(h, fh);
        TKdelimag(c.core, im);
        c.clear(0x123456);
        Ktimag o = imag_obj(7, 9, 0, 0, path.c_str());
        TKimag(c.core, 0, &o);
        EXPECT_EQ(o.flg, 1);
        EXPECT_EQ(drawn_rows(c, 7, 9, fw, fh), want);
        EXPECT_EQ(c.pixel(7 + fw, 9), 0x123456u);
        EXPECT_EQ(c.pixel(7, 9 + fh), 0x123456u);
        TKimag(c.core, 1, &o);
        EXPECT_EQ(o.flg, 0);
        EXPECT_EQ(o.pix, nullptr);
    }
}

// The size asked for: 0 x 0 gives the file's 32 x 20; 16 x 16 gives 16 x 16
// and draws the top-left part; memory bitmaps take exactly the size given.
TEST(Images, BitmapSizes)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    std::string path = KIT_TEST_DATA "/pattern32x20.xbm";
    int fw = 0, fh = 0;
    auto rows = xbm_rows(path, &fw, &fh);
    ASSERT_EQ(fw, 32);
    ASSERT_EQ(fh, 20);
    int w = 0, h = 0;
    Pixmap p = TKmkbmap(c.core, S(path.c_str()), 0, &w, &h);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 20);
    XFreePixmap(c.dis(), p);
    w = 16;
    h = 16;
    Ktim *im = TKmkimag(c.core, S(path.c_str()), 0, &w, &h);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    TKdelimag(c.core, im);
    w = 40;
    h = 10;
    p = TKmkbmap(c.core, S(path.c_str()), 0, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 10);
    XFreePixmap(c.dis(), p);

    c.clear(0x123456);
    Ktimag o = imag_obj(20, 20, 16, 16, path.c_str());
    TKimag(c.core, 0, &o);
    std::vector<std::string> part;
    for (int y = 0; y < 16; y++)
        part.push_back(rows[(size_t)y].substr(0, 16));
    EXPECT_EQ(drawn_rows(c, 20, 20, 16, 16), part);
    EXPECT_EQ(c.pixel(36, 20), 0x123456u);
    EXPECT_EQ(c.pixel(20, 36), 0x123456u);
    // later draws use the object's geometry, never beyond the image
    o.w = 100;
    o.h = 100;
    TKimag(c.core, 2, &o);
    EXPECT_EQ(c.pixel(36, 20), 0x123456u);
    // erasing fills the object's rectangle with the background
    TKimag(c.core, 1, &o);
    EXPECT_EQ(c.grab(20, 20, 100, 100).count(W), 10000);

    // memory bitmap: a 12 x 12 face whatever the data's length
    static char face[64];
    memset(face, 0xFF, sizeof face);
    w = 12;
    h = 12;
    im = TKmkimag(c.core, face, 1, &w, &h);
    ASSERT_NE(im, nullptr);
    Window root;
    int x, y;
    unsigned pw, ph, bw, depth;
    XGetGeometry(c.dis(), im->pix, &root, &x, &y, &pw, &ph, &bw, &depth);
    EXPECT_EQ(pw, 12u);
    EXPECT_EQ(ph, 12u);
    EXPECT_EQ(depth, 1u);
    TKdelimag(c.core, im);
    w = 0;
    EXPECT_EQ(TKmkimag(c.core, face, 1, &w, &h), nullptr);
}

// An image object whose file does not exist draws nothing and tries again
// at each redraw, so it appears once the file is there.
TEST(Images, ObjectRetriesMissingFile)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    kt::TempDir d;
    std::string p = d.file("later.ras");
    c.clear();
    Ktimag o = imag_obj(30, 30, 0, 0, p.c_str());
    TKimag(c.core, 0, &o);
    EXPECT_EQ(o.flg, 0);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    TKimag(c.core, 2, &o);
    EXPECT_EQ(o.flg, 0);
    Ras r = true24();
    write(d, "later.ras", r.bytes(false));
    TKimag(c.core, 2, &o);
    EXPECT_EQ(o.flg, 1);
    ASSERT_NE(o.pix, nullptr);
    EXPECT_EQ(o.pix->type, 1);
    EXPECT_EQ(c.pixel(30, 30), 0xFF0000u);
    EXPECT_EQ(c.pixel(31, 31), 0x102030u);
    EXPECT_EQ(c.pixel(32, 30), W);
    // erasing only frees a loaded image; a second erase does nothing
    TKimag(c.core, 1, &o);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    TKimag(c.core, 1, &o);
    // a 1-bit raster is drawn in fc and bc
    Ras b = bits20();
    std::string bytes = b.bytes();
    Ktimag m = imag_obj(50, 50, 0, 0, "");
    m.name = &bytes[0];
    m.mode = 1;
    m.fc = S("#000000255");
    m.bc = S("#000255000");
    TKimag(c.core, 0, &m);
    EXPECT_EQ(c.pixel(50, 50), cv::kBlue);
    EXPECT_EQ(c.pixel(54, 50), cv::kGreen);
    EXPECT_EQ(c.pixel(69, 51), cv::kBlue);
    EXPECT_EQ(c.pixel(70, 51), W);
    TKimag(c.core, 1, &m);
    // no name: nothing at all
    Ktimag none = imag_obj(0, 0, 10, 10, "");
    none.name = nullptr;
    TKimag(c.core, 0, &none);
    EXPECT_EQ(none.flg, 0);
}

TEST(Images, ChannelShifts)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    int s[6];
    TKpixpara(c.root, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
    EXPECT_EQ(std::vector<int>(s, s + 6), (std::vector<int>{0, 0, 0, 16, 8, 0}));
    TKxword(s, 5);   // one word reversed, the rest of a partial word left
    EXPECT_EQ(s[0], 0);
    int v[2] = {0x11223344, 0x55667788};
    TKxword(v, 8);
    EXPECT_EQ((unsigned)v[0], 0x44332211u);
    EXPECT_EQ((unsigned)v[1], 0x88776655u);
}

// A 16-bit TrueColor server: 5, 6 and 5 bits at bits 11, 5 and 0.
TEST(Images, SixteenBitVisual)
{
    kt::Xvfb x16("640x480x16");
    Canvas c(100, 100, x16.name().c_str());
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.root->vis->c_class, TrueColor);
    int s[6];
    TKpixpara(c.root, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
    EXPECT_EQ(std::vector<int>(s, s + 6), (std::vector<int>{3, 2, 3, 11, 5, 0}));
    Ras r = true24();
    std::string bytes = r.bytes();
    XImage *im = TKmkrast(c.core, &bytes[0], 1);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->depth, 16);
    EXPECT_EQ(pixels(im), (std::vector<unsigned long>{0xF800, 0x07E0, 0x001F,
                                                      (0x10 >> 3) << 11 | (0x20 >> 2) << 5 |
                                                          (0x30 >> 3)}));
    XDestroyImage(im);
    // drawn, the server shows the same values
    Ras m = mapped8();
    std::string mb = m.bytes(false);
    Ktimag o = imag_obj(10, 10, 0, 0, "");
    o.name = &mb[0];
    o.mode = 1;
    TKimag(c.core, 0, &o);
    XSync(c.dis(), False);
    XImage *back = XGetImage(c.dis(), c.buf(), 10, 10, 3, 2, AllPlanes, ZPixmap);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixels(back), (std::vector<unsigned long>{0xF800, 0x07E0, 0x001F, 0xFFFF,
                                                        0x001F, 0x07E0}));
    XDestroyImage(back);
    TKimag(c.core, 1, &o);
}

// An 8-bit PseudoColor server: the colours come from the toolkit's colour
// cache, one per colour that pixels use.
TEST(Images, EightBitVisual)
{
    Canvas c(100, 100, kt::display8());
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.root->vis->c_class, PseudoColor);
    for (bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "colour map" : "true colour");
        Ras r = mapped ? mapped8() : true24();
        std::string bytes = r.bytes();
        XImage *im = TKmkrast(c.core, &bytes[0], 1);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(im->depth, 8);
        std::vector<std::string> want = mapped
            ? std::vector<std::string>{"#255000000", "#000255000", "#000000255", "#255255255",
                                       "#000000255", "#000255000"}
            : std::vector<std::string>{"#255000000", "#000255000", "#000000255",
                                       "#016032048"};
        auto got = pixels(im);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i], TKgetcolor(c.core, S(want[i].c_str()))) << i;
            XColor xc;
            xc.pixel = got[i];
            XQueryColor(c.dis(), c.core->cmap, &xc);
            int rr, gg, bb;
            sscanf(want[i].c_str(), "#%3d%3d%3d", &rr, &gg, &bb);
            EXPECT_EQ(xc.red >> 8, rr) << i;
            EXPECT_EQ(xc.green >> 8, gg) << i;
            EXPECT_EQ(xc.blue >> 8, bb) << i;
        }
        XDestroyImage(im);
    }
}

// The bitmap file reader reads what Xlib's reader reads: every bitmap of
// the system, and variants of the format (16-bit words with padded rows,
// hot spots, numbers without "0x", other spacing, names without a prefix,
// an overlong header line, missing sizes, a file cut short).
TEST(Images, BitmapReaderAgreesWithXlib)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    kt::TempDir d;
    std::vector<std::string> files;
    for (const std::string &v : {
             std::string("#define t_width 20\n#define t_height 3\n#define t_x_hot 4\n"
                         "#define t_y_hot 1\nstatic short t_bits[] = {\n"
                         "   0x1234, 0xabcd, 0x0f0f, 0xf0f0, 0x5555, 0xaaaa};\n"),
             std::string("#define t_width 16\n#define t_height 2\nstatic short t_bits[] = {"
                         "0x8001,0x7ffe};\n"),
             std::string("#define t_width 9\n#define t_height 2\nstatic short t_bits[] = {\n"
                         "0x01ff, 0x0100};\n"),
             std::string("#define width 8\n#define height 3\nstatic unsigned char bits[] = {"
                         "\n12,\t34\n 0x7}\n"),
             std::string("#define a_b_width 5\n#define a_b_height 2\n#define a_b_x_hot 9\n"
                         "static char a_b_bits[] = { 0x1f , 0x11 };\n"),
             std::string("/*") + std::string(300, '*') + "*/\n#define t_width 8\n"
                 "#define t_height 1\nstatic char t_bits[] = {0xff};\n",
             std::string("#define t_width 8\nstatic char t_bits[] = {0xff};\n"),
             std::string("#define t_width 16\n#define t_height 2\nstatic char t_bits[] = {"
                         "0x01, 0x02, 0x03};\n"),
             std::string("#define t_width 8\n#define t_height 1\nstatic long t_bits[] = {1};\n"),
         }) {
        files.push_back(d.file("v" + std::to_string(files.size())));
        kt::write_file(files.back(), v);
    }
    DIR *dir = opendir("/usr/include/X11/bitmaps");
    ASSERT_NE(dir, nullptr);
    while (struct dirent *e = readdir(dir))
        if (e->d_name[0] != '.')
            files.push_back(std::string("/usr/include/X11/bitmaps/") + e->d_name);
    closedir(dir);
    int valid = 0;
    for (auto &f : files) {
        SCOPED_TRACE(f);
        unsigned xw = 0, xh = 0;
        unsigned char *bits = nullptr;
        int xx = -1, xy = -1;
        bool xlib = XReadBitmapFileData(f.c_str(), &xw, &xh, &bits, &xx, &xy) == BitmapSuccess;
        Ktbitmap bm{0, 0, 0, 0, 0, S(f.c_str())};
        int w = -5, h = -5, hx = -5, hy = -5;
        TKbitmapsize(c.core, &bm, &w, &h, &hx, &hy);
        int pw = 0, ph = 0;
        Pixmap p = TKmkbmap(c.core, S(f.c_str()), 0, &pw, &ph);
        EXPECT_EQ(p != 0, xlib);
        if (!xlib) {
            EXPECT_EQ(w, -5);
            continue;
        }
        valid++;
        EXPECT_EQ(w, (int)xw);
        EXPECT_EQ(h, (int)xh);
        EXPECT_EQ(hx, xx);
        EXPECT_EQ(hy, xy);
        if (!p)
            continue;
        XImage *im = XGetImage(c.dis(), p, 0, 0, xw, xh, 1, XYPixmap);
        ASSERT_NE(im, nullptr);
        int wrong = 0, stride = (int)(xw + 7) / 8;
        for (unsigned y = 0; y < xh; y++)
            for (unsigned x = 0; x < xw; x++)
                wrong += (int)XGetPixel(im, (int)x, (int)y) !=
                         ((bits[y * stride + x / 8] >> (x % 8)) & 1);
        EXPECT_EQ(wrong, 0);
        XDestroyImage(im);
        XFreePixmap(c.dis(), p);
        XFree(bits);
    }
    EXPECT_GT(valid, 60);
}

// X bitmap text of w x h pixels declaring dw x dh, every byte 0x55 (or
// only the first `bytes` of them).
std::string xbm_text(long dw, long dh, long bytes)
{
    std::string t = "#define big_width " + std::to_string(dw) + "\n#define big_height " +
                    std::to_string(dh) + "\nstatic char big_bits[] = {\n";
    for (long i = 0; i < bytes; i++)
        t += i % 12 == 11 ? "0x55,\n" : "0x55, ";
    return t + "};\n";
}

// Bitmap files at and beyond the 16-bit sizes of X: up to 32767 pixels
// each way they load; beyond, they are refused like an invalid file and
// the program goes on (each case once made X_CreatePixmap fail, and the
// error ended the program).  A file declaring a huge size without the
// bits for it is refused before anything of that size is allocated.
TEST(Images, BitmapFilesBeyondXLimitsAreRefused)
{
    kt::display24();
    kt::TempDir d;
    struct Case {
        long w, h, bytes;
        bool loads;
    } cases[] = {
        {32767, 1, 4096, true},     {1, 32767, 32767, true},   {32768, 1, 4096, false},
        {40000, 1, 5000, false},    {1, 40000, 40000, false},  {40000, 40000, 16, false},
        {32767, 32767, 16, false},  {0, 5, 5, false},           {-8, 1, 1, false},
    };
    std::vector<std::string> paths;
    for (auto &k : cases) {
        paths.push_back(d.file("b" + std::to_string(paths.size()) + ".xbm"));
        kt::write_file(paths.back(), xbm_text(k.w, k.h, k.bytes));
    }
    kt::Watched run = kt::watchdog([&] {
        std::string out;
        Canvas c(64, 64);
        if (!c.ok())
            return std::string("no canvas");
        for (size_t i = 0; i < paths.size(); i++) {
            const Case &k = cases[i];
            char *path = S(paths[i].c_str());
            std::string tag = std::to_string(k.w) + "x" + std::to_string(k.h) + ": ";
            int w = 0, h = 0;
            Pixmap p = TKmkbmap(c.core, path, 0, &w, &h);
            if ((p != 0) != k.loads)
                out += tag + "TKmkbmap\n";
            if (p && (w != k.w || h != k.h))
                out += tag + "size " + std::to_string(w) + "x" + std::to_string(h) + "\n";
            if (p)
                XFreePixmap(c.dis(), p);
            w = h = 0;
            Ktim *im = TKmkimag(c.core, path, 0, &w, &h);
            if ((im != nullptr) != k.loads)
                out += tag + "TKmkimag\n";
            TKdelimag(c.core, im);
            int bw = -1, bh = -1, hx = 7, hy = 7;
            Ktbitmap bm{0, 0, 0, 0, 0, path};
            TKbitmapsize(c.core, &bm, &bw, &bh, &hx, &hy);
            if (k.loads ? (bw != k.w || bh != k.h || hx != -1 || hy != -1) : (bw != -1 || hy != 7))
                out += tag + "TKbitmapsize\n";
            Cursor cur = TKbcursorset(c.core, &bm, nullptr, nullptr, nullptr);
            if (!k.loads && cur)
                out += tag + "TKbcursorset\n";
            Ktimag o = imag_obj(0, 0, 0, 0, path);
            TKimag(c.core, 0, &o);
            if ((o.flg == 1) != k.loads)
                out += tag + "TKimag\n";
            TKimag(c.core, 1, &o);
            XSync(c.dis(), False);
        }
        // and a valid bitmap still loads
        int w = 0, h = 0;
        Ktim *im = TKmkimag(c.core, S(KIT_TEST_DATA "/pattern32x20.xbm"), 0, &w, &h);
        if (!im || w != 32 || h != 20)
            out += "the valid bitmap\n";
        TKdelimag(c.core, im);
        XSync(c.dis(), False);
        return out;
    });
    ASSERT_TRUE(run.finished) << "still loading when the watchdog ran out";
    EXPECT_EQ(run.status, 0) << "the program ended (an X error?)";
    EXPECT_EQ(run.out, "");
}

// An image path that names a FIFO, a device or a directory: every reader
// and everything that loads images (the IMAG object, bitmap cursors, the
// panel icon) refuses it at once instead of blocking in open or reading a
// device forever.
TEST(Images, FifosAndDevicesAreRefused)
{
    kt::display24();
    kt::TempDir d;
    std::string fifo = d.file("fifo.xbm"), zero = d.file("zero.xbm"), rnd = d.file("random.ras");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", rnd.c_str()), 0);
    std::vector<std::string> paths = {fifo, zero, rnd, "/dev/zero", d.path()};
    for (auto &path : paths) {
        SCOPED_TRACE(path);
        kt::Watched run = kt::watchdog(
            [&] {
                std::string out;
                Canvas c(64, 64);
                if (!c.ok())
                    return std::string("no canvas");
                char *p = S(path.c_str());
                int w = 0, h = 0;
                if (TKmkimag(c.core, p, 0, &w, &h))
                    out += "TKmkimag\n";
                if (TKmkbmap(c.core, p, 0, &w, &h))
                    out += "TKmkbmap\n";
                if (TKmkrast(c.core, p, 0))
                    out += "TKmkrast\n";
                Ktbitmap bm{0, 0, 0, 0, 0, p};
                int bw = -1, bh = -1, hx = -1, hy = -1;
                TKbitmapsize(c.core, &bm, &bw, &bh, &hx, &hy);
                if (bw != -1 || bh != -1)
                    out += "TKbitmapsize\n";
                if (TKbcursorset(c.core, &bm, nullptr, nullptr, nullptr))
                    out += "TKbcursorset\n";
                Ktimag o = imag_obj(0, 0, 0, 0, p);
                TKimag(c.core, 0, &o);
                if (o.flg != 0)
                    out += "TKimag\n";
                // a main panel opened as an icon with this icon image
                Ktpanel desc{};
                desc.type = KPROC;
                desc.wx = desc.wy = 10;
                desc.ww = desc.wh = 50;
                desc.bg = S("#255255255");
                desc.bd = S("#000000000");
                desc.apl = S("icontest");
                desc.isym = p;
                Ktcore *panel = TKiopen(c.root, 0, &desc, 100, 100);
                if (!panel)
                    out += "TKiopen\n";
                else if (panel->ico || desc.isym)
                    out += "icon\n";
                XSync(c.dis(), False);
                return out;
            },
            30000);
        ASSERT_TRUE(run.finished) << "hung on the file";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
