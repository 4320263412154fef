/*
 * kitmod008.cpp - images: X bitmaps and Sun raster images loaded from
 * files or from memory into Ktim records, and the IMAG object that shows
 * one image at a fixed place.
 *
 * True-colour pixels are blue, green, red, except in rasters of type 3,
 * which store them red, green, blue; run-length encoded rasters (type 2)
 * are refused.
 *
 * Image files come from design files, that is from outside the program, so
 * the readers trust nothing in a header: every field that decides a size,
 * a stride or an index is checked before anything is allocated or read,
 * and a bad image makes the loader fail (NULL or 0) instead of reading out
 * of bounds.  Data handed over in memory carry no length; for them the
 * header is checked the same way and the caller vouches that the buffer
 * holds what the header says.
 */
#include "kitmod.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
 * decode --
 *      Turn checked raster data into an XImage for the panel's visual.
 *      map points at the colour map (maplength bytes), data at databytes
 *      of image rows.  Returns NULL when the data break the header's
 *      promises (a colour index outside the map) or the image cannot be
 *      made.
 */
XImage *decode(Ktcore *core, const RasLayout &l, const unsigned char *map,
               const unsigned char *data)
{
    Display *dis = core->dis;
    Ktroot *root = core->root;
    Visual *vis = root->vis;
    int depth = root->dep;
    int W = l.width, H = l.height;

    if (l.kind == 0) {
        /* 1-bit image: the rows as they are, most significant bit first */
        char *bits = (char *)malloc(l.databytes);
        if (!bits)
            return NULL;
        memcpy(bits, data, l.databytes);
        XImage *img = XCreateImage(dis, vis, 1, XYBitmap, 0, bits, (unsigned)W,
                                   (unsigned)H, 8, (int)l.rowbytes);
        if (!img) {
            free(bits);
            return NULL;
        }
        img->byte_order = MSBFirst;
        img->bitmap_bit_order = MSBFirst;
        return img;
    }

    unsigned mask;
    bool grey;
    cwt_settings(&mask, &grey);

    /* palette and one palette index per pixel */
    std::vector<Rgb> palette;
    std::vector<uint32_t> index((size_t)W * (size_t)H);
    bool truecolor = vis->c_class == TrueColor;
    if (l.kind == 1) {
        int n = l.ncolors;
        palette.resize((size_t)n);
        for (int i = 0; i < n; i++)
            palette[(size_t)i] = Rgb{map[i], map[n + i], map[2 * n + i]};
        for (int y = 0; y < H; y++) {
            const unsigned char *row = data + (size_t)y * l.rowbytes;
            for (int x = 0; x < W; x++) {
                if (row[x] >= n)
                    return NULL;
                index[(size_t)y * W + x] = row[x];
            }
        }
    } else {
        std::unordered_map<uint32_t, uint32_t> seen;
        if (truecolor)
            palette.reserve((size_t)W * (size_t)H);
        for (int y = 0; y < H; y++) {
            const unsigned char *row = data + (size_t)y * l.rowbytes;
            for (int x = 0; x < W; x++) {
                unsigned b = row[3 * x] & mask, g = row[3 * x + 1] & mask,
                         r = row[3 * x + 2] & mask;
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
    }

    std::vector<unsigned long> pixel(palette.size(), 0);
    XImage *img;
    if (truecolor) {
        int rbs, gbs, bbs, rps, gps, bps;
        TKpixpara(root, &rbs, &gbs, &bbs, &rps, &gps, &bps);
        for (size_t i = 0; i < palette.size(); i++)
            pixel[i] = shift_channel(palette[i].r, rbs, rps) |
                       shift_channel(palette[i].g, gbs, gps) |
                       shift_channel(palette[i].b, bbs, bps);
        img = XCreateImage(dis, vis, (unsigned)depth, ZPixmap, 0, NULL, (unsigned)W,
                           (unsigned)H, depth < 9 ? 8 : 32, 0);
    } else {
        /* only the entries that pixels use take colours, in their order */
        std::vector<char> used(palette.size(), 0);
        for (uint32_t at : index)
            used[at] = 1;
        int cls = vis->c_class;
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
                if (XAllocColor(dis, core->cmap, &xc))
                    pixel[i] = xc.pixel;
                else
                    pixel[i] = BlackPixel(dis, core->scr);
            } else {
                char name[16];
                snprintf(name, sizeof name, "#%03d%03d%03d", c.r, c.g, c.b);
                pixel[i] = TKgetcolor(core, name);
            }
        }
        if (depth == 1)
            img = XCreateImage(dis, vis, 1, XYPixmap, 0, NULL, (unsigned)W, (unsigned)H,
                               32, 0);
        else
            img = XCreateImage(dis, vis, (unsigned)depth, ZPixmap, 0, NULL, (unsigned)W,
                               (unsigned)H, depth < 9 ? 8 : 32, 0);
    }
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

/* The raster magic in either byte order. */
bool is_raster_magic(const unsigned char *b)
{
    uint32_t v;
    memcpy(&v, b, 4);
    return v == kRasMagic || swap32(v) == kRasMagic;
}

}  // namespace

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
    unsigned char raw[32];
    memset(raw, 0, sizeof raw);
    RasHeader h;
    RasLayout l;

    if (type != 0) {
        const unsigned char *mem = (const unsigned char *)name;
        memcpy(raw, mem, sizeof raw);
        if (!parse_header(raw, &h) || !check_header(h, &l))
            return NULL;
        const unsigned char *map = mem + 32;
        return decode(core, l, map, map + l.maplength);
    }

    Fd fd(open(name, O_RDONLY));
    if (fd.fd < 0)
        return NULL;
    if (!read_all(fd.fd, raw, sizeof raw))
        return NULL;
    if (!parse_header(raw, &h) || !check_header(h, &l))
        return NULL;
    /* a regular file must hold what the header promises before anything
       of that size is allocated */
    struct stat st;
    if (fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode)) {
        unpadded_length(&l, (uint64_t)st.st_size);
        if ((uint64_t)st.st_size < 32 + (uint64_t)l.maplength + (uint64_t)l.databytes)
            return NULL;
    }
    std::vector<unsigned char> map(l.maplength);
    if (l.maplength && !read_all(fd.fd, map.data(), l.maplength))
        return NULL;
    std::vector<unsigned char> data(l.databytes);
    if (!read_all(fd.fd, data.data(), l.databytes))
        return NULL;
    return decode(core, l, map.data(), data.data());
}

/*
 * TKmkbmap --
 *      A 1-bit pixmap for the panel's drawable: from the X bitmap file
 *      name (type 0), or from X bitmap data at name of exactly *w by *h
 *      pixels (any other type).  From a file, *w and *h become the file's
 *      size where they were 0 or larger than it; the pixmap keeps the
 *      file's full size.  Returns 0 on failure (unreadable or invalid
 *      file, memory sizes of 0 or less).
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
    Pixmap pix = 0;
    int xh, yh;
    if (XReadBitmapFile(core->dis, d, name, &bw, &bh, &pix, &xh, &yh) != BitmapSuccess)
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
        Fd fd(open(name, O_RDONLY));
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
