/*
 * colour.cpp - the builder's colour-string registry and small helpers.
 *
 * Object records of the builder do not own their colour strings: they
 * point at the registry's one copy of each text, so that redefining a
 * colour (pr_color_chg) reaches every object that uses it at once.
 * Records are kept for the life of the program.  Also here: reading an X
 * bitmap file into a packed buffer, clamping a colour channel and
 * lower-casing a text.
 */
#include "guilib.h"

#include <cstring>

ST_Q_HEAD tb_color_head = {NULL, NULL, 0, NULL};

namespace {

const size_t kColourMax = 31;

/* The registry's form of a text: at most 31 bytes. */
bool same(const char *rec, const char *str)
{
    return strncmp(rec, str, kColourMax) == 0;
}

/* Walk the registry from the top; the first record for which pick holds,
   or NULL. */
template <typename F> COLOR_REC *find(F pick)
{
    tb_color_head.look = NULL;
    char *d = NULL;
    while (pr_lookq(1, &tb_color_head, &d) == 0) {
        COLOR_REC *r = (COLOR_REC *)d;
        if (pick(r))
            return r;
    }
    return NULL;
}

/* The default image object's file, read when a bitmap file cannot be. */
const char kDefaultBitmap[] = "../bitmap/moheji";

}  // namespace

/*
 * pr_color_alloc --
 *      *adr (when adr is given) becomes the registry's copy of str,
 *      shared with every other user of the same text; a new text gets a
 *      record at the top of the registry.  0, or 999 with *adr NULL when
 *      no record can be allocated.  A null str gives NULL and 0.
 */
int pr_color_alloc(char **adr, char *str)
{
    if (!str) {
        if (adr)
            *adr = NULL;
        return 0;
    }
    COLOR_REC *r = find([&](COLOR_REC *c) { return same(c->str, str); });
    if (r) {
        r->cnt++;
    } else {
        char *p = NULL;
        if (pr_malloc(&p, (int)sizeof(COLOR_REC), (char *)"Color Record") != 0 || !p) {
            if (adr)
                *adr = NULL;
            return 999;
        }
        r = (COLOR_REC *)p;
        r->cnt = 1;
        strncpy(r->str, str, kColourMax);
        if (pr_enq(1, &tb_color_head, p) != 0) {
            pr_free(p, NULL);
            if (adr)
                *adr = NULL;
            return 999;
        }
    }
    if (adr)
        *adr = r->str;
    return 0;
}

/* pr_color_free -- one user fewer of the record whose text is str itself
   (the pointer, not an equal text).  Nothing is released.  0. */
int pr_color_free(char *str)
{
    if (!str)
        return 0;
    COLOR_REC *r = find([&](COLOR_REC *c) { return c->str == str; });
    if (r && r->cnt > 0)
        r->cnt--;
    return 0;
}

/*
 * pr_color_chg --
 *      Apply a colour change "<old> <new>" (two texts of at most 31 bytes
 *      separated by white space): the record of the old text (made when
 *      missing) takes the new text, so every object pointing at it shows
 *      the new colour, and the panel is redrawn.  0, or 999 for a message
 *      without two such texts or when no record can be made.
 */
int pr_color_chg(Ktcore *core, char *data)
{
    if (!data)
        return 999;
    const char *ws = " \t\n\r\f\v";
    const char *p = data + strspn(data, ws);
    size_t n1 = strcspn(p, ws);
    const char *q = p + n1 + strspn(p + n1, ws);
    size_t n2 = strcspn(q, ws);
    if (n1 == 0 || n2 == 0 || n1 > kColourMax || n2 > kColourMax)
        return 999;
    char oldc[kColourMax + 1] = {0}, newc[kColourMax + 1] = {0};
    memcpy(oldc, p, n1);
    memcpy(newc, q, n2);
    char *shared = NULL;
    if (pr_color_alloc(&shared, oldc) != 0 || !shared)
        return 999;
    memcpy(shared, newc, sizeof newc);
    if (core)
        TKdisplay(core, 2, NULL);
    return 0;
}

/* pr_color_name_entry -- name the first record of text str that has no
   name yet.  0. */
int pr_color_name_entry(char *str, char *name)
{
    if (!str || !name)
        return 0;
    COLOR_REC *r = find([&](COLOR_REC *c) { return same(c->str, str) && !c->name[0]; });
    if (r) {
        memset(r->name, 0, sizeof r->name);
        strncpy(r->name, name, sizeof r->name - 1);
    }
    return 0;
}

int pr_color_hosei(int col)
{
    return col < 0 ? 0 : col > 255 ? 255 : col;
}

int strLower(char *str)
{
    if (!str)
        return 0;
    for (char *p = str; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
    return 0;
}

/*
 * pr_bitmap_data --
 *      Copy the rows of a bitmap image into bitmap, packed to (width + 7)
 *      / 8 bytes each, in the bit order of an X bitmap file (least
 *      significant bit first).  0.
 */
int pr_bitmap_data(XImage *imag, char *bitmap)
{
    if (!imag || !bitmap)
        return 0;
    int row = (imag->width + 7) / 8;
    bool reverse = imag->bitmap_bit_order == MSBFirst;
    for (int y = 0; y < imag->height; y++) {
        const unsigned char *src = (const unsigned char *)imag->data + (long)y * imag->bytes_per_line;
        unsigned char *dst = (unsigned char *)bitmap + (long)y * row;
        for (int i = 0; i < row; i++) {
            unsigned char b = src[i];
            if (reverse) {
                b = (unsigned char)((b & 0xF0) >> 4 | (b & 0x0F) << 4);
                b = (unsigned char)((b & 0xCC) >> 2 | (b & 0x33) << 2);
                b = (unsigned char)((b & 0xAA) >> 1 | (b & 0x55) << 1);
            }
            dst[i] = b;
        }
    }
    return 0;
}

/*
 * pr_get_bitmap --
 *      Read an X bitmap file into a new packed buffer (*data, tag "Bitmap
 *      Data"): 0 with its size in *w, *h.  When the file cannot be read
 *      the default image's file is read instead and the result is -1 with
 *      *w, *h untouched; -1 and nothing allocated when neither can be.
 */
int pr_get_bitmap(Ktcore *core, char *filename, char **data, int *w, int *h)
{
    if (!core || !core->dis || !data)
        return -1;
    unsigned int bw = 0, bh = 0;
    int hx, hy;
    Pixmap pix = 0;
    bool own = filename && XReadBitmapFile(core->dis, core->kit, filename, &bw, &bh, &pix, &hx,
                                           &hy) == BitmapSuccess;
    if (!own && XReadBitmapFile(core->dis, core->kit, kDefaultBitmap, &bw, &bh, &pix, &hx, &hy) !=
                    BitmapSuccess)
        return -1;
    XImage *img = XGetImage(core->dis, pix, 0, 0, bw, bh, AllPlanes, XYPixmap);
    int r = -1;
    if (img) {
        long bytes = (long)bh * img->bytes_per_line;
        if (bytes > 0 && bytes <= 0x7fffffff && pr_malloc(data, (int)bytes, (char *)"Bitmap Data") == 0) {
            pr_bitmap_data(img, *data);
            if (own) {
                if (w)
                    *w = (int)bw;
                if (h)
                    *h = (int)bh;
                r = 0;
            }
        }
        XDestroyImage(img);
    }
    XFreePixmap(core->dis, pix);
    return r;
}
