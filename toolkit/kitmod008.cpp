/*
 * kitmod008.cpp - images: X bitmaps and Sun raster images loaded from
 * files or from memory into Ktim records, the IMAG object that shows one
 * image at a fixed place, and the RAST object, a raster image shown in a
 * rectangle with scroll bars and colour cells of its own.
 *
 * True-colour pixels are blue, green, red, except in rasters of type 3,
 * which store them red, green, blue; run-length encoded rasters (type 2)
 * are refused.
 *
 * Image files come from design files, that is from outside the program, so
 * only regular files are read (a FIFO or a device in an image's place must
 * not hang the program) and the readers trust nothing in a header: every
 * field that decides a size, a stride or an index is checked before
 * anything is allocated or read, and a bad image makes the loader fail
 * (NULL or 0) instead of reading out of bounds.  X bitmap files are read
 * here rather than by Xlib's reader, which opens whatever the name is and
 * allocates whatever size a file declares.  Data handed over in memory carry no length; for them the
 * header is checked the same way and the caller vouches that the buffer
 * holds what the header says.
 */
#include "kitmod.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

KIT_MODULE_VERSION(kitmod008, "Version 3.0.13-071227  Update '07.12.27");

namespace {

const uint32_t kRasMagic = 0x59A66A95u;

/* Limits for rasters from outside: each side at most kMaxSide pixels (the
   protocol's 16-bit sizes), at most kMaxPixels pixels in all, a colour map
   of at most 256 entries per channel. */
const int64_t kMaxSide = 32767;
const int64_t kMaxPixels = (int64_t)1 << 24;
const int64_t kMaxMap = 768;
/* Largest image data accepted: 4 bytes per pixel of the largest image. */
const int64_t kMaxData = kMaxPixels * 4;

/* Sun raster header, in host order once read. */
struct RasHeader {
    uint32_t magic, width, height, depth, length, type, maptype, maplength;
};

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

/* Read exactly n bytes; false on a short read or an error. */
bool read_all(int fd, void *buf, size_t n)
{
    unsigned char *p = (unsigned char *)buf;
    while (n > 0) {
        ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= (size_t)r;
    }
    return true;
}

/* Closes a descriptor when it goes out of scope. */
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) close(fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

uint32_t swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

/* Take the 32 header bytes: the words are swapped when the magic reads
   reversed.  False when the magic matches in neither order. */
bool parse_header(const unsigned char *raw, RasHeader *h)
{
    uint32_t w[8];
    memcpy(w, raw, sizeof w);
    if (w[0] != kRasMagic) {
        TKxword((int *)w, (int)sizeof w);
        if (w[0] != kRasMagic)
            return false;
    }
    h->magic = w[0];
    h->width = w[1];
    h->height = w[2];
    h->depth = w[3];
    h->length = w[4];
    h->type = w[5];
    h->maptype = w[6];
    h->maplength = w[7];
    return true;
}

/* How a raster's data are to be read, from its checked header. */
struct RasLayout {
    int width, height;
    int kind;           /* 0 bits, 1 colour-map indexes, 2 true colour */
    bool rgb;           /* true colour stored red-green-blue (type 3) */
    int ncolors;        /* colour-map entries (kind 1) */
    size_t maplength;   /* bytes of colour map that follow the header */
    size_t rowbytes;    /* stride of one row: length / height */
    size_t databytes;   /* rowbytes * height: the bytes actually read */
    size_t padded;      /* a row with the format's 16-bit padding */
};

/*
 * check_header --
 *      Validate every header field that decides what is read: positive
 *      sides within bounds, a colour map of whole entries and at most 768
 *      bytes, and image data whose rows are wide enough for the pixels of
 *      the chosen reading.  Returns false for a raster that cannot be read
 *      safely.
 */
bool check_header(const RasHeader &h, RasLayout *l)
{
    int64_t w = (int32_t)h.width, ht = (int32_t)h.height;
    if (w <= 0 || ht <= 0 || w > kMaxSide || ht > kMaxSide || w * ht > kMaxPixels)
        return false;
    int64_t maplen = (int32_t)h.maplength;
    if (maplen < 0 || maplen > kMaxMap || maplen % 3 != 0)
        return false;
    int64_t length = (int32_t)h.length;
    if (length <= 0 || length > kMaxData)
        return false;
    /* run-length encoded data (type 2) cannot be read as rows */
    if (h.type == 2)
        return false;
    l->rgb = h.type == 3;
    l->width = (int)w;
    l->height = (int)ht;
    l->maplength = (size_t)maplen;
    l->ncolors = (int)(maplen / 3);
    int64_t need;
    if (h.maptype == 1 || h.depth == 1) {
        if (l->ncolors < 1) {
            l->kind = 0;
            need = (w + 7) / 8;
        } else {
            l->kind = 1;
            need = w;
        }
    } else {
        l->kind = 2;
        need = w * 3;
    }
    int64_t row = length / ht;
    if (row < need)
        return false;
    l->rowbytes = (size_t)row;
    l->databytes = (size_t)(row * ht);
    l->padded = (size_t)((need + 1) / 2 * 2);
    return true;
}

/*
 * unpadded_length --
 *      Some writers (ImageMagick among them) give as length the rows
 *      without their 16-bit padding while padding them in the data.  For a
 *      file whose size shows such padded rows, take the padded stride;
 *      otherwise the stride stays length / height.
 */
void unpadded_length(RasLayout *l, uint64_t filesize)
{
    if (l->rowbytes >= l->padded)
        return;
    uint64_t padded = (uint64_t)l->padded * (uint64_t)l->height;
    if (filesize >= 32 + (uint64_t)l->maplength + padded) {
        l->rowbytes = l->padded;
        l->databytes = (size_t)padded;
    }
}

/* Colour mask and grey flag from KTCWT, read at each decoding. */
void cwt_settings(unsigned *mask, bool *grey)
{
    *mask = 0xFF;
    *grey = false;
    const char *s = getenv("KTCWT");
    if (!s)
        return;
    if (*s == 'm') {
        *grey = true;
        s++;
    }
    if (*s < '0' || *s > '9')
        return;
    long n = strtol(s, NULL, 10);
    if (n >= 1 && n <= 7)
        *mask = (0xFFu << (8 - n)) & 0xFFu;
}

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

/* Shift a channel value left (positive) or right (negative) without
   undefined shifts of the full width. */
unsigned long shift_channel(unsigned long v, int right, int left)
{
    if (right >= 0)
        v = right >= 32 ? 0 : v >> right;
    else
        v = -right >= 32 ? 0 : v << -right;
    if (left < 0 || left >= (int)(sizeof(unsigned long) * 8))
        return 0;
    return v << left;
}

/*
 * read_palette --
 *      The palette of a colour-mapped or true-colour raster and one
 *      palette index per pixel.  Colour-mapped: the colour map is the
 *      palette.  True colour: every pixel adds its own entry on a
 *      TrueColor visual; elsewhere an equal colour is looked up first.
 *      False when a pixel uses an index outside the colour map.
 */
bool read_palette(const RasLayout &l, const unsigned char *map, const unsigned char *data,
                  bool truecolor, std::vector<Rgb> &palette, std::vector<uint32_t> &index)
{
    int W = l.width, H = l.height;
    unsigned mask;
    bool grey;
    cwt_settings(&mask, &grey);
    index.assign((size_t)W * (size_t)H, 0);
    if (l.kind == 1) {
        int n = l.ncolors;
        palette.resize((size_t)n);
        for (int i = 0; i < n; i++)
            palette[(size_t)i] = Rgb{map[i], map[n + i], map[2 * n + i]};
        for (int y = 0; y < H; y++) {
            const unsigned char *row = data + (size_t)y * l.rowbytes;
            for (int x = 0; x < W; x++) {
                if (row[x] >= n)
                    return false;
                index[(size_t)y * W + x] = row[x];
            }
        }
        return true;
    }
    std::unordered_map<uint32_t, uint32_t> seen;
    if (truecolor)
        palette.reserve((size_t)W * (size_t)H);
    for (int y = 0; y < H; y++) {
        const unsigned char *row = data + (size_t)y * l.rowbytes;
        for (int x = 0; x < W; x++) {
            unsigned b = row[3 * x] & mask, g = row[3 * x + 1] & mask, r = row[3 * x + 2] & mask;
            if (l.rgb) {
                unsigned t = r;
                r = b;
                b = t;
            }
            if (grey)
                r = g = b = mask & ((r + g + b) / 3);
            Rgb c{(unsigned char)r, (unsigned char)g, (unsigned char)b};
            uint32_t at;
            if (truecolor) {
                at = (uint32_t)palette.size();
                palette.push_back(c);
            } else {
                /* first entry of an equal colour, as a search from the
                   start of the palette finds it */
                uint32_t key = (r << 16) | (g << 8) | b;
                auto it = seen.find(key);
                if (it == seen.end()) {
                    at = (uint32_t)palette.size();
                    palette.push_back(c);
                    seen.emplace(key, at);
                } else {
                    at = it->second;
                }
            }
            index[(size_t)y * W + x] = at;
        }
    }
    return true;
}

/* Pixel values of a palette on a TrueColor visual, from its channel
   shifts. */
std::vector<unsigned long> truecolor_pixels(Ktroot *root, const std::vector<Rgb> &palette)
{
    int rbs, gbs, bbs, rps, gps, bps;
    TKpixpara(root, &rbs, &gbs, &bbs, &rps, &gps, &bps);
    std::vector<unsigned long> pixel(palette.size(), 0);
    for (size_t i = 0; i < palette.size(); i++)
        pixel[i] = shift_channel(palette[i].r, rbs, rps) | shift_channel(palette[i].g, gbs, gps) |
                   shift_channel(palette[i].b, bbs, bps);
    return pixel;
}

/*
 * bits_image --
 *      A 1-bit raster as an XImage of depth 1, XYBitmap, most significant
 *      byte and bit first, with its rows as they are.  NULL on failure.
 */
XImage *bits_image(Ktcore *core, const RasLayout &l, const unsigned char *data)
{
    char *bits = (char *)malloc(l.databytes);
    if (!bits)
        return NULL;
    memcpy(bits, data, l.databytes);
    XImage *img = XCreateImage(core->dis, core->root->vis, 1, XYBitmap, 0, bits,
                               (unsigned)l.width, (unsigned)l.height, 8, (int)l.rowbytes);
    if (!img) {
        free(bits);
        return NULL;
    }
    img->byte_order = MSBFirst;
    img->bitmap_bit_order = MSBFirst;
    return img;
}

/*
 * pixel_image --
 *      An XImage of the screen's depth with every pixel put from its
 *      palette index: XYPixmap with pad 32 on a depth-1 screen, otherwise
 *      ZPixmap with pad 8 (depth below 9) or 32.  NULL on failure.
 */
XImage *pixel_image(Ktcore *core, int W, int H, const std::vector<unsigned long> &pixel,
                    const std::vector<uint32_t> &index)
{
    Display *dis = core->dis;
    Visual *vis = core->root->vis;
    int depth = core->root->dep;
    XImage *img;
    if (depth == 1)
        img = XCreateImage(dis, vis, 1, XYPixmap, 0, NULL, (unsigned)W, (unsigned)H, 32, 0);
    else
        img = XCreateImage(dis, vis, (unsigned)depth, ZPixmap, 0, NULL, (unsigned)W,
                           (unsigned)H, depth < 9 ? 8 : 32, 0);
    if (!img)
        return NULL;
    size_t planes = img->format == ZPixmap ? 1 : (size_t)img->depth;
    size_t bytes = (size_t)img->bytes_per_line * (size_t)H * planes;
    img->data = (char *)calloc(bytes ? bytes : 1, 1);
    if (!img->data) {
        XDestroyImage(img);
        return NULL;
    }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            XPutPixel(img, x, y, pixel[index[(size_t)y * W + x]]);
    return img;
}

/*
 * decode --
 *      Turn checked raster data into an XImage for the panel's visual,
 *      taking the colours of other visuals from the colour cache.  map
 *      points at the colour map (maplength bytes), data at databytes of
 *      image rows.  Returns NULL when the data break the header's
 *      promises (a colour index outside the map) or the image cannot be
 *      made.
 */
XImage *decode(Ktcore *core, const RasLayout &l, const unsigned char *map,
               const unsigned char *data)
{
    if (l.kind == 0)
        return bits_image(core, l, data);
    Ktroot *root = core->root;
    bool truecolor = root->vis->c_class == TrueColor;
    std::vector<Rgb> palette;
    std::vector<uint32_t> index;
    if (!read_palette(l, map, data, truecolor, palette, index))
        return NULL;
    std::vector<unsigned long> pixel;
    if (truecolor) {
        pixel = truecolor_pixels(root, palette);
    } else {
        /* only the entries that pixels use take colours, in their order */
        pixel.assign(palette.size(), 0);
        std::vector<char> used(palette.size(), 0);
        for (uint32_t at : index)
            used[at] = 1;
        int cls = root->vis->c_class;
        for (size_t i = 0; i < palette.size(); i++) {
            if (!used[i])
                continue;
            const Rgb &c = palette[i];
            if (cls == StaticGray || cls == StaticColor) {
                XColor xc;
                memset(&xc, 0, sizeof xc);
                xc.red = (unsigned short)(c.r * 256);
                xc.green = (unsigned short)(c.g * 256);
                xc.blue = (unsigned short)(c.b * 256);
                xc.flags = DoRed | DoGreen | DoBlue;
                if (XAllocColor(core->dis, core->cmap, &xc))
                    pixel[i] = xc.pixel;
                else
                    pixel[i] = BlackPixel(core->dis, core->scr);
            } else {
                char name[16];
                snprintf(name, sizeof name, "#%03d%03d%03d", c.r, c.g, c.b);
                pixel[i] = TKgetcolor(core, name);
            }
        }
    }
    return pixel_image(core, l.width, l.height, pixel, index);
}

/* The raster magic in either byte order. */
bool is_raster_magic(const unsigned char *b)
{
    uint32_t v;
    memcpy(&v, b, 4);
    return v == kRasMagic || swap32(v) == kRasMagic;
}

}  // namespace

/*
 * kit::open_regular --
 *      Open a file named from outside for reading, only when it is a
 *      regular file.  The name is looked at before anything is opened, so
 *      that no device is opened at all, and opened without blocking, so
 *      that a FIFO put in its place meanwhile cannot hang the program; the
 *      descriptor is checked once more.  Returns the descriptor, or -1.
 */
int kit::open_regular(const char *path, struct stat *st)
{
    struct stat before, after;
    if (!path || stat(path, &before) != 0)
        return -1;
    if (!S_ISREG(before.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &after) != 0 || !S_ISREG(after.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    if (st)
        *st = after;
    return fd;
}

namespace {

/* X bitmap files: a header line as long as Xlib's line buffer makes the
   file invalid, as it does for Xlib's reader; the header (everything
   before the bits) is at most kXbmHeader bytes. */
const int kXbmLine = 255;
const long kXbmHeader = 1 << 20;

/* Value of a hexadecimal digit; -1 for the characters that end a number
   (blank, tab, newline, comma, closing brace); -2 for anything else,
   which is skipped. */
int xbm_digit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c == ' ' || c == '\t' || c == '\n' || c == ',' || c == '}')
        return -1;
    return -2;
}

/* The next number of the bits: hexadecimal digits up to an ending
   character (the "x" of "0x" is skipped like any other character); the
   low 16 bits, or -1 at the end of the file. */
long xbm_next(FILE *f)
{
    unsigned long v = 0;
    bool got = false;
    for (;;) {
        int c = getc(f);
        if (c == EOF)
            return -1;
        int d = xbm_digit(c);
        if (d >= 0) {
            v = ((v << 4) | (unsigned long)d) & 0xFFFFu;
            got = true;
        } else if (d == -1 && got) {
            return (long)v;
        }
    }
}

/* The part of a declared name after its last "_". */
const char *xbm_suffix(const char *name)
{
    const char *u = strrchr(name, '_');
    return u ? u + 1 : name;
}

}  // namespace

/*
 * kit::read_xbm --
 *      Read an X bitmap file: "#define" lines for the width, the height
 *      and the hot spot, then the bits as an array of bytes ("static char"
 *      or "static unsigned char") or of 16-bit words ("static short", rows
 *      padded to whole words).  Only a regular file is read.  The size is
 *      checked before the bits are read: each side must be 1 to 32767 (what
 *      a pixmap can have) and the rest of the file long enough to hold as
 *      many numbers as the size asks for; the reading stops after them.
 *      Returns false, with *out unchanged, for a file that cannot be read
 *      or is not such a bitmap.
 */
bool kit::read_xbm(const char *path, XbmData *out)
{
    struct stat st;
    int fd = kit::open_regular(path, &st);
    if (fd < 0)
        return false;
    FILE *f = fdopen(fd, "r");
    if (!f) {
        close(fd);
        return false;
    }
    struct Closer {
        FILE *f;
        ~Closer() { fclose(f); }
    } closer{f};

    long ww = 0, hh = 0;
    int hx = -1, hy = -1;
    long header = 0;
    char line[kXbmLine];
    while (fgets(line, sizeof line, f)) {
        size_t len = strlen(line);
        header += (long)len;
        if (len == (size_t)kXbmLine - 1 || header > kXbmHeader)
            return false;
        char name[kXbmLine];
        int value;
        if (sscanf(line, "#define %254s %d", name, &value) == 2) {
            const char *type = xbm_suffix(name);
            if (strcmp(type, "width") == 0)
                ww = value;
            else if (strcmp(type, "height") == 0)
                hh = value;
            else if (strcmp(type, "hot") == 0 && type - name >= 2) {
                if (strncmp(type - 2, "x_hot", 5) == 0)
                    hx = value;
                else if (strncmp(type - 2, "y_hot", 5) == 0)
                    hy = value;
            }
            continue;
        }
        bool words;
        if (sscanf(line, "static short %254s = {", name) == 1)
            words = true;
        else if (sscanf(line, "static unsigned char %254s = {", name) == 1 ||
                 sscanf(line, "static char %254s = {", name) == 1)
            words = false;
        else
            continue;
        if (strcmp(xbm_suffix(name), "bits[]") != 0)
            continue;
        if (ww < 1 || hh < 1 || ww > kMaxSide || hh > kMaxSide)
            return false;
        bool padding = words && (ww % 16) && (ww % 16) < 9;
        long per_line = (ww + 7) / 8 + (padding ? 1 : 0);
        long size = per_line * hh;
        long numbers = words ? (size + 1) / 2 : size;
        /* every number takes a digit and the character that ends it */
        long at = ftell(f);
        if (at < 0 || (long long)st.st_size - at < 2LL * numbers)
            return false;
        std::vector<unsigned char> bits((size_t)size);
        unsigned char *p = bits.data();
        for (long bytes = 0; bytes < size; bytes += words ? 2 : 1) {
            long v = xbm_next(f);
            if (v < 0)
                return false;
            *p++ = (unsigned char)(v & 0xFF);
            if (words && (!padding || (bytes + 2) % per_line))
                *p++ = (unsigned char)(v >> 8);
        }
        out->w = (int)ww;
        out->h = (int)hh;
        out->hx = hx;
        out->hy = hy;
        out->bits.swap(bits);
        return true;
    }
    return false;
}

/*
 * kit::read_bitmap_file --
 *      The X bitmap file at path as a 1-bit pixmap on d (kit::read_xbm);
 *      *w, *h and the hot spot (-1 where the file gives none) set.  0 when
 *      the file cannot be read or is not a valid bitmap.
 */
Pixmap kit::read_bitmap_file(Display *dis, Drawable d, const char *path, unsigned *w,
                             unsigned *h, int *hx, int *hy)
{
    XbmData x;
    if (!dis || !kit::read_xbm(path, &x))
        return 0;
    Pixmap p = XCreateBitmapFromData(dis, d, (char *)x.bits.data(), (unsigned)x.w,
                                     (unsigned)x.h);
    if (!p)
        return 0;
    if (w)
        *w = (unsigned)x.w;
    if (h)
        *h = (unsigned)x.h;
    if (hx)
        *hx = x.hx;
    if (hy)
        *hy = x.hy;
    return p;
}

/*
 * TKxword --
 *      Reverse the byte order of each 32-bit word in the first size bytes
 *      at ptr (size / 4 words).
 */
void TKxword(int *ptr, int size)
{
    if (!ptr || size < 4)
        return;
    unsigned char *p = (unsigned char *)ptr;
    for (int i = 0; i + 4 <= size; i += 4) {
        unsigned char t = p[i];
        p[i] = p[i + 3];
        p[i + 3] = t;
        t = p[i + 1];
        p[i + 1] = p[i + 2];
        p[i + 2] = t;
    }
}

/*
 * TKpixpara --
 *      Channel shifts of the display's visual: for each of the red, green
 *      and blue masks, the right shift 8 - b and the left shift p, where p
 *      is the position of the mask's lowest set bit and b the number of
 *      consecutive set bits from there (a mask of 0 gives p 32, b 0).
 */
void TKpixpara(Ktroot *root, int *rbs, int *gbs, int *bbs, int *rps, int *gps, int *bps)
{
    unsigned long masks[3] = {0, 0, 0};
    if (root && root->vis) {
        masks[0] = root->vis->red_mask;
        masks[1] = root->vis->green_mask;
        masks[2] = root->vis->blue_mask;
    }
    int *bs[3] = {rbs, gbs, bbs}, *ps[3] = {rps, gps, bps};
    for (int i = 0; i < 3; i++) {
        unsigned long m = masks[i];
        int p = 32, b = 0;
        if (m) {
            p = 0;
            while (!(m & 1)) {
                m >>= 1;
                p++;
            }
            while (m & 1) {
                m >>= 1;
                b++;
            }
        }
        if (bs[i])
            *bs[i] = 8 - b;
        if (ps[i])
            *ps[i] = p;
    }
}

namespace {

/* Results of reading a raster for a maker: 0 success, else the reason. */
const int kRasOpen = 1;      /* the file cannot be opened or read */
const int kRasFormat = 2;    /* not a readable Sun raster */

/* What is done with a raster once read: its checked layout, colour map
   and data; 0 or a reason for failing. */
using RasterMaker = std::function<int(const RasLayout &, const unsigned char *map,
                                      const unsigned char *data)>;

/*
 * read_raster --
 *      Read a Sun raster from the file name (type 0) or from the data at
 *      name (any other type), check its header and hand it to make.
 *      Returns make's result, kRasOpen when the file cannot be opened (it
 *      is not a regular file) or its header read, kRasFormat when the magic does not match in
 *      either byte order, a header field is out of range or the file is
 *      shorter than its header promises.
 */
int read_raster(const char *name, int type, const RasterMaker &make)
{
    unsigned char raw[32];
    memset(raw, 0, sizeof raw);
    RasHeader h;
    RasLayout l;

    if (type != 0) {
        const unsigned char *mem = (const unsigned char *)name;
        memcpy(raw, mem, sizeof raw);
        if (!parse_header(raw, &h) || !check_header(h, &l))
            return kRasFormat;
        const unsigned char *map = mem + 32;
        return make(l, map, map + l.maplength);
    }

    struct stat st;
    Fd fd(kit::open_regular(name, &st));
    if (fd.fd < 0)
        return kRasOpen;
    if (!read_all(fd.fd, raw, sizeof raw))
        return kRasOpen;
    if (!parse_header(raw, &h) || !check_header(h, &l))
        return kRasFormat;
    /* the file must hold what the header promises before anything of
       that size is allocated */
    unpadded_length(&l, (uint64_t)st.st_size);
    if ((uint64_t)st.st_size < 32 + (uint64_t)l.maplength + (uint64_t)l.databytes)
        return kRasFormat;
    std::vector<unsigned char> map(l.maplength);
    if (l.maplength && !read_all(fd.fd, map.data(), l.maplength))
        return kRasFormat;
    std::vector<unsigned char> data(l.databytes);
    if (!read_all(fd.fd, data.data(), l.databytes))
        return kRasFormat;
    return make(l, map.data(), data.data());
}

}  // namespace

/*
 * TKmkrast --
 *      Decode a Sun raster, from the file name (type 0) or from the data
 *      at name (any other type), into an XImage for the display's visual.
 *      Returns NULL when the file cannot be read, the magic does not match
 *      in either byte order, a header field is out of range, the data are
 *      short or use colours outside the map, or the image cannot be made.
 *      The caller destroys the image (TKdelimag does for a Ktim).
 */
XImage *TKmkrast(Ktcore *core, char *name, int type)
{
    if (!core || !core->root || !name)
        return NULL;
    XImage *img = NULL;
    read_raster(name, type, [&](const RasLayout &l, const unsigned char *map,
                                const unsigned char *data) {
        img = decode(core, l, map, data);
        return img ? 0 : kRasFormat;
    });
    return img;
}

/*
 * TKmkbmap --
 *      A 1-bit pixmap for the panel's drawable: from the X bitmap file
 *      name (type 0), or from X bitmap data at name of exactly *w by *h
 *      pixels (any other type).  From a file, *w and *h become the file's
 *      size where they were 0 or larger than it; the pixmap keeps the
 *      file's full size.  Returns 0 on failure (a file that is not a
 *      regular file, cannot be read or is not a valid bitmap, a side
 *      beyond 32767 in the file or in memory, memory sizes of 0 or less).
 */
Pixmap TKmkbmap(Ktcore *core, char *name, int type, int *w, int *h)
{
    if (!core || !core->dis || !name || !w || !h)
        return 0;
    Drawable d = target(core);
    if (type != 0) {
        if (*w <= 0 || *h <= 0 || *w > kMaxSide || *h > kMaxSide)
            return 0;
        return XCreateBitmapFromData(core->dis, d, name, (unsigned)*w, (unsigned)*h);
    }
    unsigned bw = 0, bh = 0;
    Pixmap pix = kit::read_bitmap_file(core->dis, d, name, &bw, &bh, NULL, NULL);
    if (!pix)
        return 0;
    if (*w == 0 || *w > (int)bw)
        *w = (int)bw;
    if (*h == 0 || *h > (int)bh)
        *h = (int)bh;
    return pix;
}

/*
 * TKmkimag --
 *      Load an image from the file name (type 0) or from data at name.  A
 *      Sun raster is recognised by its magic in the first four bytes,
 *      anything else is taken as an X bitmap.  On entry *w, *h are the
 *      size asked for (0: the image's own); on return the size to draw.
 *      Returns a new Ktim (free with TKdelimag), or NULL on failure.
 */
Ktim *TKmkimag(Ktcore *core, char *name, int type, int *w, int *h)
{
    if (!core || !name || !w || !h)
        return NULL;
    unsigned char first[4];
    if (type == 0) {
        Fd fd(kit::open_regular(name, NULL));
        if (fd.fd < 0 || !read_all(fd.fd, first, sizeof first))
            return NULL;
    } else {
        memcpy(first, name, sizeof first);
    }
    if (!is_raster_magic(first)) {
        Pixmap pix = TKmkbmap(core, name, type, w, h);
        if (!pix)
            return NULL;
        Ktim *im = (Ktim *)TKmalloc(sizeof(Ktim));
        im->type = 0;
        im->w = *w;
        im->h = *h;
        im->pix = pix;
        return im;
    }
    XImage *img = TKmkrast(core, name, type);
    if (!img)
        return NULL;
    Ktim *im = (Ktim *)TKmalloc(sizeof(Ktim));
    im->type = 1;
    im->w = img->width;
    im->h = img->height;
    im->imag = img;
    if (*w == 0 || *w > im->w)
        *w = im->w;
    if (*h == 0 || *h > im->h)
        *h = im->h;
    return im;
}

/*
 * TKdelimag --
 *      Free a loaded image: a raster's image and its data, or a bitmap's
 *      pixmap, then the record.
 */
void TKdelimag(Ktcore *core, Ktim *im)
{
    if (!im)
        return;
    if (im->type == 1) {
        if (im->imag)
            XDestroyImage(im->imag);
    } else if (im->pix && core && core->dis) {
        XFreePixmap(core->dis, im->pix);
    }
    free(im);
}

/*
 * TKimag --
 *      Draw (modes 0, 2) or erase (mode 1) an IMAG object.  The image is
 *      loaded at the first draw with the object's size as the size asked
 *      for and kept until the object is erased; a load that fails draws
 *      nothing and is tried again at the next draw.  Erasing frees the
 *      image and fills the visible rectangle with the background (where
 *      the object's width or height is 0, the image's, as it was drawn).
 */
void TKimag(Ktcore *core, int mode, Ktimag *imag)
{
    if (!core || !imag || !imag->name)
        return;
    Display *dis = core->dis;
    GC gc = core->gc;
    Drawable d = target(core);
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    int x = 0, y = 0, w = 0, h = 0;
    TKgeometry(core, &imag->hed, &x, &y, &w, &h);

    if (mode == 1) {
        if (imag->flg != 1)
            return;
        /* the area drawn: an object of size 0 showed the whole image */
        if (imag->pix) {
            if (w == 0)
                w = imag->pix->w;
            if (h == 0)
                h = imag->pix->h;
        }
        TKdelimag(core, imag->pix);
        imag->pix = NULL;
        imag->flg = 0;
        if (w > 0 && h > 0 && TKcripchk(core, x, y, w, h)) {
            TKcolorset(core, (char *)"back", (char *)"back");
            XFillRectangle(dis, d, gc, x, y, (unsigned)w, (unsigned)h);
        }
        return;
    }

    int dw = w, dh = h;
    if (imag->flg == 0) {
        Ktim *im = TKmkimag(core, imag->name, imag->mode, &dw, &dh);
        if (!im)
            return;
        imag->pix = im;
        imag->flg = 1;
    }
    Ktim *im = imag->pix;
    if (imag->flg != 1 || !im)
        return;
    /* never beyond the image's edge */
    if (dw > im->w)
        dw = im->w;
    if (dh > im->h)
        dh = im->h;
    if (dw <= 0 || dh <= 0 || !TKcripchk(core, x, y, dw, dh))
        return;
    TKcolorset(core, imag->fc, imag->bc);
    if (im->type == 1) {
        if (im->imag)
            XPutImage(dis, d, gc, im->imag, 0, 0, x, y, (unsigned)dw, (unsigned)dh);
    } else if (im->pix) {
        XCopyPlane(dis, im->pix, d, gc, 0, 0, (unsigned)dw, (unsigned)dh, x, y, 1);
    }
}

/* ------------------------------------------------------------------ */
/* RAST: the raster viewport                                           */
/* ------------------------------------------------------------------ */

/*
 * A RAST shows a Sun raster in a rectangle, scrolled by an offset, with a
 * vertical and a horizontal new-style scroll bar (owned by the RAST: it
 * is their id) when the image is larger than the rectangle.  On
 * pseudo-colour visuals it holds read-write colour cells of its own,
 * in a private colormap when the panel's is full; that colormap is
 * installed while the pointer is over the image.  The viewport record
 * (rs_info) exists while the image is loaded: from the first draw to an
 * erase or the removal.
 */

static int TKrs_vsb(Ktcore *core, int position, Ktnsbar *sbar);
static int TKrs_hsb(Ktcore *core, int position, Ktnsbar *sbar);

namespace {

/* The viewport record of a loaded RAST. */
struct rs_info {
    Colormap cmap;          /* private colormap, 0 when none */
    unsigned long *pixs;    /* colour cells held for the image */
    int npix;
    XImage *imag;
    int sx, sy;             /* image pixel at the viewport's top-left */
    int dw, dh;             /* shown width and height */
    Ktnsbar *vsb, *hsb;
};

/* Reasons of a failed load beyond the reader's (kRasOpen, kRasFormat). */
const int kRasCells = 3;     /* no colour cells, not even in a private map */
const int kRasImage = 4;     /* the XImage cannot be made */

/* Room the bars take from the shown area, whatever their drawn width. */
const int kBarRoom = 16;

char kRasBlack[] = "#000000000";
char kRasWhite[] = "#255255255";
char kRasBack[] = "back";
char kRasTrough[] = "#168168168";
char kRasThumb[] = "#192192192";
char kRasLight[] = "#255255255";
char kRasDark[] = "#084084084";

const Ktnsbar rs_vsbar = {{-12, NULL, 261}, 16, 0, 0, 16, 0, 100, 100, 0, kRasTrough, kRasThumb,
                          kRasLight, kRasDark, 0, NULL, NULL};
const Ktnsbar rs_hsbar = {{-12, NULL, 261}, 17, 0, 0, 0, 16, 100, 100, 0, kRasTrough, kRasThumb,
                          kRasLight, kRasDark, 0, NULL, NULL};

rs_info *rs_of(const Ktrast *rast)
{
    return (rs_info *)rast->info;
}

/* A panel with a window of its own (not an off-screen pixmap). */
bool has_window(const Ktcore *core)
{
    return core->type % 100 != 5 && core->kit != 0;
}

/* Whether the private colormap is the one installed for the image. */
bool private_installed(const Ktrast *rast)
{
    return rast->event && rast->event->flg == 1;
}

/* The raster magic at the start of a string of bytes; a string shorter
   than four bytes never matches (the magic holds no NUL byte). */
bool raster_data(const char *name)
{
    static const unsigned char be[4] = {0x59, 0xA6, 0x6A, 0x95}, le[4] = {0x95, 0x6A, 0xA6, 0x59};
    const unsigned char *p = (const unsigned char *)name;
    bool b = true, l = true;
    for (int i = 0; i < 4 && (b || l); i++) {
        if (p[i] != be[i])
            b = false;
        if (p[i] != le[i])
            l = false;
    }
    return b || l;
}

/*
 * viewport_image --
 *      Make the image of a RAST from a raster read: 1-bit images as a
 *      bitmap; on TrueColor the visual's pixel values; otherwise the
 *      palette is reduced to the used entries, which get read-write cells
 *      in the panel's colormap or a private one on pseudo-colour visuals
 *      (black or white each when the screen has fewer cells than
 *      entries), shared cells on static visuals.  0 or the reason of the
 *      failure; nothing is held after a failure.
 */
int viewport_image(Ktcore *core, rs_info *rs, const RasLayout &l, const unsigned char *map,
                   const unsigned char *data)
{
    if (l.kind == 0) {
        rs->imag = bits_image(core, l, data);
        return rs->imag ? 0 : kRasImage;
    }
    Display *dis = core->dis;
    Ktroot *root = core->root;
    int cls = root->vis->c_class;
    bool truecolor = cls == TrueColor;
    std::vector<Rgb> palette;
    std::vector<uint32_t> index;
    if (!read_palette(l, map, data, truecolor, palette, index))
        return kRasFormat;
    std::vector<unsigned long> pixel;
    if (truecolor) {
        pixel = truecolor_pixels(root, palette);
    } else {
        /* the entries that pixels use, in their order */
        std::vector<uint32_t> slot(palette.size(), UINT32_MAX);
        std::vector<Rgb> used;
        for (uint32_t &at : index) {
            if (slot[at] == UINT32_MAX) {
                slot[at] = (uint32_t)used.size();
                used.push_back(palette[at]);
            }
            at = slot[at];
        }
        size_t n = used.size();
        pixel.assign(n, 0);
        if (cls == PseudoColor || cls == DirectColor || cls == GrayScale) {
            if (root->dep < 24 && n > ((size_t)1 << root->dep)) {
                for (size_t i = 0; i < n; i++)
                    pixel[i] = used[i].r + used[i].g + used[i].b < 513
                                   ? BlackPixel(dis, core->scr)
                                   : WhitePixel(dis, core->scr);
            } else {
                Colormap cmap = core->cmap;
                if (!XAllocColorCells(dis, cmap, False, NULL, 0, pixel.data(), (unsigned)n)) {
                    cmap = XCreateColormap(dis, root->root, root->vis, AllocNone);
                    if (!XAllocColorCells(dis, cmap, False, NULL, 0, pixel.data(), (unsigned)n)) {
                        XFreeColormap(dis, cmap);
                        return kRasCells;
                    }
                    rs->cmap = cmap;
                }
                std::vector<XColor> defs(n);
                for (size_t i = 0; i < n; i++) {
                    defs[i].pixel = pixel[i];
                    defs[i].red = (unsigned short)(used[i].r * 256);
                    defs[i].green = (unsigned short)(used[i].g * 256);
                    defs[i].blue = (unsigned short)(used[i].b * 256);
                    defs[i].flags = DoRed | DoGreen | DoBlue;
                }
                XStoreColors(dis, cmap, defs.data(), (int)n);
                rs->pixs = (unsigned long *)TKmalloc(n * sizeof(unsigned long));
                memcpy(rs->pixs, pixel.data(), n * sizeof(unsigned long));
                rs->npix = (int)n;
            }
        } else {
            for (size_t i = 0; i < n; i++) {
                XColor xc;
                memset(&xc, 0, sizeof xc);
                xc.red = (unsigned short)(used[i].r * 256);
                xc.green = (unsigned short)(used[i].g * 256);
                xc.blue = (unsigned short)(used[i].b * 256);
                xc.flags = DoRed | DoGreen | DoBlue;
                pixel[i] = XAllocColor(dis, core->cmap, &xc) ? xc.pixel
                                                              : BlackPixel(dis, core->scr);
            }
        }
    }
    rs->imag = pixel_image(core, l.width, l.height, pixel, index);
    return rs->imag ? 0 : kRasImage;
}

/* Give back the colour cells and the private colormap of a viewport;
   the panel's colormap goes back on the window and is installed. */
void release_colours(Ktcore *core, Ktrast *rast, rs_info *rs)
{
    Display *dis = core->dis;
    if (rs->cmap) {
        if (rs->pixs)
            XFreeColors(dis, rs->cmap, rs->pixs, rs->npix, 0);
        if (has_window(core))
            XSetWindowColormap(dis, core->kit, core->cmap);
        XFreeColormap(dis, rs->cmap);
        XInstallColormap(dis, core->cmap);
        rs->cmap = 0;
        if (rast->event)
            rast->event->flg = 0;
    } else if (rs->pixs) {
        XFreeColors(dis, core->cmap, rs->pixs, rs->npix, 0);
    }
    free(rs->pixs);
    rs->pixs = NULL;
    rs->npix = 0;
}

/*
 * TKrastread --
 *      Load the image of a RAST whose zeroed viewport record is in
 *      place: from memory when name starts with the raster magic, else
 *      from the file name.  0, or the reason of the failure: 1 the file
 *      cannot be opened, 2 not a Sun raster, 3 no colour cells, 4 no
 *      XImage.
 */
static int TKrastread(Ktcore *core, Ktrast *rast)
{
    rs_info *rs = rs_of(rast);
    int type = raster_data(rast->name) ? 1 : 0;
    return read_raster(rast->name, type, [&](const RasLayout &l, const unsigned char *map,
                                             const unsigned char *data) {
        int r = viewport_image(core, rs, l, map, data);
        if (r != 0)
            release_colours(core, rast, rs);
        return r;
    });
}

/* Remove one scroll bar from the panel and free it. */
void drop_bar(Ktcore *core, Ktnsbar **bar)
{
    if (!*bar)
        return;
    TKdelete(core, 0, *bar);
    free(*bar);
    *bar = NULL;
}

/* Bring one bar of the viewport up to date for the layout: update and
   redraw, or make and enter, a needed bar; remove one no longer needed,
   which takes the offset back to 0. */
void fit_bar(Ktcore *core, Ktrast *rast, rs_info *rs, bool vertical, bool need, int x, int y,
             int dw, int dh)
{
    Ktnsbar **bar = vertical ? &rs->vsb : &rs->hsb;
    int *offset = vertical ? &rs->sy : &rs->sx;
    if (!need) {
        if (*bar) {
            drop_bar(core, bar);
            *offset = 0;
        }
        return;
    }
    bool fresh = *bar == NULL;
    if (fresh) {
        *bar = (Ktnsbar *)TKmalloc(sizeof(Ktnsbar));
        **bar = vertical ? rs_vsbar : rs_hsbar;
        (*bar)->sub = vertical ? TKrs_vsb : TKrs_hsb;
        (*bar)->id = (XID)(uintptr_t)rast;
        TKsbcolor(&(*bar)->bc, &(*bar)->pc);
    }
    Ktnsbar *b = *bar;
    if (vertical) {
        b->x = x + dw;
        b->y = y;
        b->w = TKsbwidth(16);
        b->h = dh;
        b->ll = rs->imag->height;
        b->bl = dh;
    } else {
        b->x = x;
        b->y = y + dh;
        b->w = dw;
        b->h = TKsbwidth(16);
        b->ll = rs->imag->width;
        b->bl = dw;
    }
    b->bp = *offset;
    if (fresh)
        TKentry(core, 0, b);
    if (rast->event)
        TKnsbarinc(b, vertical ? rast->event->ih : rast->event->iw);
    if (!fresh)
        TKdisplay(core, 0, b);
}

/*
 * layout --
 *      Lay a loaded viewport out in its current geometry: with mode 1 a
 *      bar for each direction in which the image does not fit (taking 16
 *      pixels from the shown area, which can make the other direction
 *      need one too), the offset kept within the image, and the shown
 *      size.  loading starts from offset 0.
 */
void layout(Ktcore *core, Ktrast *rast, bool loading)
{
    rs_info *rs = rs_of(rast);
    int x = rast->x, y = rast->y, w = rast->w, h = rast->h;
    TKgeometry(core, &rast->hed, &x, &y, &w, &h);
    int iw = rs->imag->width, ih = rs->imag->height;
    int dw = w, dh = h;
    bool vneed = false, hneed = false;
    if (rast->mode == 1) {
        vneed = h < ih || (h - kBarRoom < ih && w < iw);
        hneed = w < iw || (w - kBarRoom < iw && h < ih);
        if (vneed)
            dw -= kBarRoom;
        if (hneed)
            dh -= kBarRoom;
    }
    if (loading) {
        rs->sx = rs->sy = 0;
    } else {
        rs->sy = std::max(0, std::min(rs->sy, ih - dh));
        rs->sx = std::max(0, std::min(rs->sx, iw - dw));
    }
    fit_bar(core, rast, rs, true, vneed, x, y, dw, dh);
    fit_bar(core, rast, rs, false, hneed, x, y, dw, dh);
    rs->dw = std::max(0, std::min(dw, iw));
    rs->dh = std::max(0, std::min(dh, ih));
}

/*
 * TKrsinfo --
 *      Mode 0: lay out a viewport just loaded.  Mode 1: release it: the
 *      image, the colour cells and a private colormap (the panel's goes
 *      back on the window and is installed), and the scroll bars.
 */
static void TKrsinfo(Ktcore *core, Ktrast *rast, int mode)
{
    rs_info *rs = rs_of(rast);
    if (!rs)
        return;
    if (mode == 0) {
        layout(core, rast, true);
        return;
    }
    if (rs->imag)
        XDestroyImage(rs->imag);
    rs->imag = NULL;
    release_colours(core, rast, rs);
    drop_bar(core, &rs->vsb);
    drop_bar(core, &rs->hsb);
}

/* TKrschng -- lay a loaded viewport out again at a later draw. */
static void TKrschng(Ktcore *core, Ktrast *rast)
{
    if (rs_of(rast))
        layout(core, rast, false);
}

/* Release a loaded viewport and free its record. */
void unload(Ktcore *core, Ktrast *rast)
{
    if (!rs_of(rast))
        return;
    TKrsinfo(core, rast, 1);
    free(rast->info);
    rast->info = NULL;
    rast->flg = 0;
}

/* Put the shown part of the image at x, y of a visible viewport; a
   private colormap is the window's while it is drawn. */
void put_image(Ktcore *core, Ktrast *rast, int x, int y, int w, int h)
{
    rs_info *rs = rs_of(rast);
    if (!rs || !rs->imag || rs->dw <= 0 || rs->dh <= 0 || !TKcripchk(core, x, y, w, h))
        return;
    Display *dis = core->dis;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, kRasBlack, kRasWhite);
    bool swap = rs->cmap && has_window(core);
    if (swap)
        XSetWindowColormap(dis, core->kit, rs->cmap);
    int sx = std::max(0, std::min(rs->sx, rs->imag->width - rs->dw));
    int sy = std::max(0, std::min(rs->sy, rs->imag->height - rs->dh));
    XPutImage(dis, core->draw ? core->draw : core->kit, core->gc, rs->imag, sx, sy, x, y,
              (unsigned)rs->dw, (unsigned)rs->dh);
    /* the window keeps the colormap the pointer gave it */
    if (swap)
        XSetWindowColormap(dis, core->kit, private_installed(rast) ? rs->cmap : core->cmap);
}

/* A bar's callback: the image from the new offset. */
int scroll_bar(Ktcore *core, int position, Ktnsbar *sbar, bool vertical)
{
    Ktrast *rast = sbar ? (Ktrast *)sbar->id : NULL;
    rs_info *rs = rast ? rs_of(rast) : NULL;
    if (!rs)
        return 0;
    (vertical ? rs->sy : rs->sx) = position;
    TKrastsc(core, rast);
    return 0;
}

}  // namespace

/* TKrs_vsb -- callback of the vertical bar: show from row position. */
static int TKrs_vsb(Ktcore *core, int position, Ktnsbar *sbar)
{
    return scroll_bar(core, position, sbar, true);
}

/* TKrs_hsb -- callback of the horizontal bar: show from column position. */
static int TKrs_hsb(Ktcore *core, int position, Ktnsbar *sbar)
{
    return scroll_bar(core, position, sbar, false);
}

/*
 * TKrast --
 *      Draw (modes 0, 2) or erase (mode 1) a RAST.  The image is loaded at
 *      the first draw (a failure sets KTerror to 0x8000 plus its reason
 *      and draws nothing; the next draw tries again) and laid out again
 *      at every later one; the shown part is put when the rectangle is
 *      visible.  Erasing releases the image, its colours and its bars and
 *      fills the visible rectangle with the background.
 */
void TKrast(Ktcore *core, int mode, Ktrast *rast)
{
    if (!core || !rast || !rast->name)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    int x = rast->x, y = rast->y, w = rast->w, h = rast->h;
    TKgeometry(core, &rast->hed, &x, &y, &w, &h);
    if (mode == 1) {
        unload(core, rast);
        if (w > 0 && h > 0 && TKcripchk(core, x, y, w, h)) {
            TKcolorset(core, kRasBack, kRasBack);
            XFillRectangle(core->dis, core->draw ? core->draw : core->kit, core->gc, x, y,
                           (unsigned)w, (unsigned)h);
        }
        return;
    }
    if (rs_of(rast) && rast->flg == 1) {
        TKrschng(core, rast);
    } else {
        free(rast->info);
        rast->info = (int *)TKmalloc(sizeof(rs_info));
        int r = TKrastread(core, rast);
        if (r != 0) {
            KTerror = 0x8000 + r;
            free(rast->info);
            rast->info = NULL;
            rast->flg = 0;
            return;
        }
        rast->flg = 1;
        TKrsinfo(core, rast, 0);
    }
    put_image(core, rast, x, y, w, h);
    if (rast->event) {
        rast->event->x = x;
        rast->event->y = y;
        rast->event->w = w;
        rast->event->h = h;
    }
}

/*
 * TKentrast --
 *      Mode 0 puts the RAST's hit record (type 19, arrow steps 1) at the
 *      head of the panel's hit areas.  Mode 1 forgets it as the tracked
 *      area, releases a loaded image and takes the record out and frees
 *      it.
 */
void TKentrast(Ktcore *core, int mode, Ktrast *rast)
{
    if (!core || !rast)
        return;
    if (mode == 0) {
        if (rast->event)
            return;
        Ktevrs *ev = (Ktevrs *)CQenq(&core->evpt, NULL, sizeof(Ktevrs));
        ev->type = KORAST;
        ev->x = rast->x;
        ev->y = rast->y;
        ev->w = rast->w;
        ev->h = rast->h;
        TKgeometry(core, &rast->hed, &ev->x, &ev->y, &ev->w, &ev->h);
        ev->iw = ev->ih = 1;
        ev->rast = rast;
        rast->event = ev;
        return;
    }
    if (mode != 1 || !rast->event)
        return;
    QID e = (QID)rast->event;
    if (core->move == e)
        core->move = NULL;
    unload(core, rast);
    if (e->cont == &core->evpt)
        CQdeq(&core->evpt, e);
    free(e);
    rast->event = NULL;
}

/*
 * TKevrast --
 *      Pointer motion over a RAST's hit area: a viewport with a private
 *      colormap installs it while the pointer is inside and gives the
 *      window the panel's colormap back when it is outside.  Always 0.
 */
int TKevrast(Ktcore *core, XMotionEvent *event, Ktevrs *evrs)
{
    if (!core || !event || !evrs || !evrs->rast || !has_window(core))
        return 0;
    rs_info *rs = rs_of(evrs->rast);
    if (!rs || !rs->cmap || evrs->rast->flg != 1)
        return 0;
    bool inside = TKpchk(event->x, event->y, evrs->x, evrs->y, evrs->w, evrs->h);
    if (inside && evrs->flg != 1) {
        XSetWindowColormap(core->dis, core->kit, rs->cmap);
        XInstallColormap(core->dis, rs->cmap);
        evrs->flg = 1;
    } else if (!inside && evrs->flg == 1) {
        XSetWindowColormap(core->dis, core->kit, core->cmap);
        XInstallColormap(core->dis, core->cmap);
        evrs->flg = 0;
    }
    return 0;
}

/* TKrastsc -- put the image again at the current offset, when loaded. */
void TKrastsc(Ktcore *core, Ktrast *rast)
{
    if (!core || !rast || rast->flg != 1 || !rs_of(rast))
        return;
    int x = rast->x, y = rast->y, w = rast->w, h = rast->h;
    TKgeometry(core, &rast->hed, &x, &y, &w, &h);
    put_image(core, rast, x, y, w, h);
}

/*
 * TKrsscl --
 *      Scroll a loaded viewport to offset x, y, each kept within the image
 *      where the image is larger than the viewport and left as it is
 *      elsewhere.  A changed offset redraws the viewport and moves the
 *      bars.
 */
void TKrsscl(Ktcore *core, Ktrast *rast, int x, int y)
{
    rs_info *rs = rast ? rs_of(rast) : NULL;
    if (!core || !rs || !rs->imag)
        return;
    int iw = rs->imag->width, ih = rs->imag->height;
    if (iw <= rs->dw && ih <= rs->dh)
        return;
    int nx = iw > rs->dw ? std::max(0, std::min(x, iw - rs->dw)) : rs->sx;
    int ny = ih > rs->dh ? std::max(0, std::min(y, ih - rs->dh)) : rs->sy;
    if (nx == rs->sx && ny == rs->sy)
        return;
    rs->sx = nx;
    rs->sy = ny;
    TKrast(core, 0, rast);
}

/* TKrastposi -- the current offset (0, 0 before loading). */
void TKrastposi(Ktrast *rast, int *x, int *y)
{
    rs_info *rs = rast ? rs_of(rast) : NULL;
    if (x)
        *x = rs ? rs->sx : 0;
    if (y)
        *y = rs ? rs->sy : 0;
}

/*
 * TKrastinc --
 *      Arrow steps of an entered, loaded viewport: ih rows for the
 *      vertical bar and iw columns for the horizontal one, each kept
 *      within 0 and the bar's visible length and remembered in the hit
 *      record.
 */
void TKrastinc(Ktrast *rast, int iw, int ih)
{
    rs_info *rs = rast ? rs_of(rast) : NULL;
    if (!rs || !rast->event)
        return;
    if (rs->vsb) {
        ih = std::max(0, std::min(ih, rs->vsb->bl));
        rast->event->ih = ih;
        TKnsbarinc(rs->vsb, ih);
    }
    if (rs->hsb) {
        iw = std::max(0, std::min(iw, rs->hsb->bl));
        rast->event->iw = iw;
        TKnsbarinc(rs->hsb, iw);
    }
}

/*
 * TKrastsbar --
 *      The vertical bar for modes 0 to 3, the horizontal one for 4 to 7;
 *      NULL for other modes, before loading or when the bar is absent.
 */
Ktnsbar *TKrastsbar(Ktrast *rast, int mode)
{
    rs_info *rs = rast ? rs_of(rast) : NULL;
    if (!rs)
        return NULL;
    if (mode >= 0 && mode <= 3)
        return rs->vsb;
    if (mode >= 4 && mode <= 7)
        return rs->hsb;
    return NULL;
}
