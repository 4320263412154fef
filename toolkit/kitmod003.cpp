/*
 * kitmod003.cpp - text encodings, text drawing and the text objects.
 *
 * Text is held as byte strings in one process-wide encoding (KTwchar).
 * Widths are display columns: a double-width character takes two columns
 * and is never split, a half-width katakana one.  A mixed string is drawn
 * in runs of one kind: single-byte runs with the even slot of a font pair,
 * two-byte runs with the odd slot, converted for the 16-bit font.  The
 * column grid is always the single-byte font's cell width.
 *
 * The text objects lay text out on that grid: TEXT (a block of lines of a
 * given width), RTEXT (strings placed at equal steps) and STEXT (a
 * read-only text in a sunken frame that scrolls through a child window
 * with new-style scroll bars).  Every label of the kit, the button faces
 * among them, is laid out through TEXT.
 */
#include "kitmod.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

KIT_MODULE_VERSION(kitmod003, "Version 3.0.13-141208  Update '14.12.08");

/* ------------------------------------------------------------------ */
/* Byte classes                                                        */
/* ------------------------------------------------------------------ */

/*
 * ismoji --
 *      Class of a character by its first byte under the current encoding:
 *      0 one byte, one column; 1 two bytes, one column (EUC-JP half-width
 *      katakana, lead 0x8E); 2 two bytes, two columns.
 */
int ismoji(unsigned char c)
{
    switch (KTwchar) {
    case 0:
        return 0;
    case 1:
        if (c < 0x80)
            return 0;
        return c == 0x8e ? 1 : 2;
    case 2:
        if (c < 0x80 || (c >= 0xa1 && c <= 0xdf))
            return 0;
        return 2;
    default:
        return c < 0x80 ? 0 : 2;
    }
}

/*
 * ismoji2 --
 *      As ismoji, except that a Shift-JIS half-width katakana byte (0xA1 to
 *      0xDF) gives 1: a one-byte character that is half-width katakana.
 */
int ismoji2(unsigned char c)
{
    if (KTwchar == 2 && c >= 0xa1 && c <= 0xdf)
        return 1;
    return ismoji(c);
}

namespace {

/* One character at p: its byte count and columns.  A lead byte directly
   before the terminator is a truncated character; it is taken as one
   byte of one column so that no walk passes the end of the string. */
struct Step {
    int cls;
    int bytes;
    int cols;
};

Step step(const char *p)
{
    if ((unsigned char)*p < 0x80)     /* one byte in every encoding */
        return {0, 1, 1};
    int c = ismoji((unsigned char)*p);
    if (c == 0 || p[1] == '\0')
        return {0, 1, 1};
    return {c, 2, c == 1 ? 1 : 2};
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Counting and cutting                                                */
/* ------------------------------------------------------------------ */

/*
 * chrlen --
 *      Display columns of the whole string.
 */
int chrlen(char *text)
{
    int cols = 0;
    if (!text)
        return 0;
    size_t n = strlen(text), i = 0;
    while (i < n) {
        size_t k = kit::ascii_span(text + i, n - i, false);     /* one column a byte */
        cols += (int)k;
        i += k;
        if (i >= n)
            break;
        Step s = step(text + i);
        cols += s.cols;
        i += (size_t)s.bytes;
    }
    return cols;
}

/*
 * chrnlen --
 *      Display columns of the characters that start within the first cttx
 *      bytes.
 */
int chrnlen(char *text, int cttx)
{
    int cols = 0;
    if (!text)
        return 0;
    for (const char *p = text; *p && p - text < cttx;) {
        Step s = step(p);
        cols += s.cols;
        p += s.bytes;
    }
    return cols;
}

/*
 * TKcchar --
 *      The character at display column cp of the line that begins at text.
 *      The walk stops at a newline or the end, and before a double-width
 *      character that would cross column cp.
 */
char *TKcchar(char *text, int cp)
{
    if (!text)
        return text;
    int col = 0;
    char *p = text;
    size_t left = cp > 0 ? strlen(text) : 0;
    while (col < cp && *p && *p != '\n') {
        /* a run of one-column bytes up to column cp at once */
        size_t k = kit::ascii_span(p, std::min(left, (size_t)(cp - col)), true);
        if (k > 0) {
            col += (int)k;
            p += k;
            left -= k;
            continue;
        }
        Step s = step(p);
        if (col + s.cols > cp)
            break;
        col += s.cols;
        p += s.bytes;
        left -= (size_t)s.bytes;
    }
    return p;
}

/*
 * TKchkn --
 *      What byte cp of the string is: its class 0, 1 or 2 when a character
 *      starts there, 3 when it is the second byte of a two-byte character.
 *      A position at or past the end gives 0.
 */
int TKchkn(char *text, int cp)
{
    if (!text || cp < 0)
        return 0;
    int i = 0;
    while (text[i]) {
        Step s = step(text + i);
        if (i == cp)
            return s.cls;
        if (s.bytes == 2 && i + 1 == cp)
            return 3;
        i += s.bytes;
        if (i > cp)
            break;
    }
    return 0;
}

namespace {

int cut(const char *text, int clum, bool newline_ends)
{
    int cols = 0, bytes = 0;
    if (!text)
        return 0;
    const char *p = text;
    while (*p && cols < clum) {
        if ((unsigned char)*p < 0x80 && *p != '\n') {     /* one byte, one column */
            cols++;
            bytes++;
            p++;
            continue;
        }
        Step s = step(p);
        if (s.cols == 2 && cols + 2 > clum)
            break;
        cols += s.cols;
        bytes += s.bytes;
        if (newline_ends && s.cls == 0 && *p == '\n')
            break;
        p += s.bytes;
    }
    return bytes;
}

}  // namespace

/*
 * TKltext --
 *      Bytes of the longest leading part that fits in clum columns without
 *      splitting a double-width character; a newline is taken as the last
 *      byte of the part.
 */
int TKltext(char *text, int clum)
{
    return cut(text, clum, true);
}

/*
 * TKctext --
 *      As TKltext, with a newline counted as an ordinary one-column byte.
 */
int TKctext(char *text, int clum)
{
    return cut(text, clum, false);
}

/*
 * TKgtext --
 *      Bytes of the leading run of characters of one class; the class in
 *      *type.
 */
int TKgtext(char *text, int *type)
{
    if (!text || !*text) {
        if (type)
            *type = 0;
        return 0;
    }
    int cls = step(text).cls;
    const char *p = text;
    if (cls == 0)
        while ((unsigned char)*p - 1u < 0x7fu)      /* bytes 0x01 to 0x7F */
            p++;
    while (*p) {
        Step s = step(p);
        if (s.cls != cls)
            break;
        p += s.bytes;
    }
    if (type)
        *type = cls;
    return (int)(p - text);
}

/*
 * TKstrcopy --
 *      Copy src with its terminator to dst; returns dst.  Nothing is copied
 *      without a source or a destination.
 */
char *TKstrcopy(char *dst, char *src)
{
    if (!dst || !src)
        return dst;
    memmove(dst, src, strlen(src) + 1);
    return dst;
}

/*
 * strrcpy --
 *      Copy src with its terminator to dst from the last byte backwards, so
 *      that dst may overlap src at a higher address (opening a gap).
 *      Nothing without a source or a destination.
 */
void strrcpy(char *dst, char *src)
{
    if (!dst || !src)
        return;
    size_t n = strlen(src);
    for (size_t i = n + 1; i-- > 0;)
        dst[i] = src[i];
}

/* ------------------------------------------------------------------ */
/* Code conversion of one two-byte character                           */
/* ------------------------------------------------------------------ */

namespace {

/* Shift-JIS row and cell (JIS X 0208, 0x21 based) without the 0x7F rule. */
void sjis_rowcell(unsigned l, unsigned t, unsigned char *row, unsigned char *cell)
{
    unsigned r = l <= 0x9f ? 2 * (l - 0x81) + 0x21 : 2 * (l - 0xc1) + 0x21;
    if (t >= 0x9f)
        r++;
    unsigned c;
    if (t < 0x7f)
        c = t - 0x1f;
    else if (t < 0x9f)
        c = t - 0x20;
    else
        c = t - 0x7e;
    *row = (unsigned char)r;
    *cell = (unsigned char)c;
}

}  // namespace

/* EUC-JP to JIS X 0208: bit 7 of both bytes cleared. */
static void etoj(const char *euc, char *jis)
{
    jis[0] = (char)(euc[0] & 0x7f);
    jis[1] = (char)(euc[1] & 0x7f);
}

/* Shift-JIS to JIS X 0208; a pair with trail 0x7F is passed unchanged. */
static void stoj(const char *sjis, char *jis)
{
    unsigned l = (unsigned char)sjis[0], t = (unsigned char)sjis[1];
    if (t == 0x7f) {
        jis[0] = sjis[0];
        jis[1] = sjis[1];
        return;
    }
    unsigned char r, c;
    sjis_rowcell(l, t, &r, &c);
    jis[0] = (char)r;
    jis[1] = (char)c;
}

/* Shift-JIS to EUC-JP. */
static void stoe(const char *sjis, char *euc)
{
    unsigned char r, c;
    sjis_rowcell((unsigned char)sjis[0], (unsigned char)sjis[1], &r, &c);
    euc[0] = (char)(r | 0x80);
    euc[1] = (char)(c | 0x80);
}

/* Shift-JIS to JIS for IBM servers: leads from 0xF0 map to rows 0x65 up. */
static void stoij(const char *sjis, char *jis)
{
    unsigned l = (unsigned char)sjis[0], t = (unsigned char)sjis[1];
    unsigned char r, c;
    sjis_rowcell(l, t, &r, &c);
    if (l >= 0xf0)
        r = (unsigned char)(2 * (l - 0xf0) + 0x65 + (t >= 0x9f ? 1 : 0));
    jis[0] = (char)r;
    jis[1] = (char)c;
}

/* One character each; nothing without a source or a destination. */
void TK_etoj(char *euc, char *jis)
{
    if (euc && jis)
        etoj(euc, jis);
}

void TK_stoj(char *sjis, char *jis)
{
    if (sjis && jis)
        stoj(sjis, jis);
}

void TK_stoe(char *sjis, char *euc)
{
    if (sjis && euc)
        stoe(sjis, euc);
}

/* ------------------------------------------------------------------ */
/* Drawing                                                             */
/* ------------------------------------------------------------------ */

namespace {

/* A scratch buffer for the text of one drawing request: on the stack for
   the usual short runs, on the heap for long ones. */
template <typename T, size_t N>
class Scratch {
public:
    explicit Scratch(size_t n) : p_(n <= N ? local_ : new T[n]) {}
    ~Scratch()
    {
        if (p_ != local_)
            delete[] p_;
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    T *data() { return p_; }
    T &operator[](size_t i) { return p_[i]; }
private:
    T local_[N];
    T *p_;
};

/* length two-byte characters as X two-byte characters for the current
   encoding into out; the conversion stops at a NUL byte and leaves the
   rest 0. */
void to_char2b(const char *s, int length, Ktroot *root, XChar2b *out)
{
    for (int i = 0; i < length; i++) {
        out[i].byte1 = 0;
        out[i].byte2 = 0;
    }
    int vendor = (root && root->id) ? root->id->vendor : 0;
    for (int i = 0; i < length; i++) {
        const char *p = s + 2 * i;
        if (p[0] == '\0' || p[1] == '\0')
            break;
        char j[2];
        switch (KTwchar) {
        case 1:
        case 4:
        case 10:
            etoj(p, j);
            break;
        case 2:
            if (vendor == 12)
                stoij(p, j);
            else
                stoj(p, j);
            break;
        default:
            j[0] = p[0];
            j[1] = p[1];
            break;
        }
        out[i].byte1 = (unsigned char)j[0];
        out[i].byte2 = (unsigned char)j[1];
    }
}

Drawable target_of(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

}  // namespace

/*
 * XDrawStringK --
 *      Draw length two-byte characters of the current encoding with the
 *      GC's 16-bit font.  root gives the server vendor.
 */
void XDrawStringK(Display *display, Drawable d, GC gc, int x, int y, char *string, int length,
                  Ktroot *root)
{
    if (!string || length <= 0)
        return;
    Scratch<XChar2b, 128> b((size_t)length);
    to_char2b(string, length, root, b.data());
    XDrawString16(display, d, gc, x, y, b.data(), length);
}

/*
 * XDrawImageStringK --
 *      As XDrawStringK, as image text.
 */
void XDrawImageStringK(Display *display, Drawable d, GC gc, int x, int y, char *string,
                       int length, Ktroot *root)
{
    if (!string || length <= 0)
        return;
    Scratch<XChar2b, 128> b((size_t)length);
    to_char2b(string, length, root, b.data());
    XDrawImageString16(display, d, gc, x, y, b.data(), length);
}

namespace {

/*
 * Draw n characters as image text into a pixmap one slot cell high (h),
 * n times w long, turn it by 90 degrees and put it on the panel with its
 * top-left corner at (px, py).  Only the part at coordinates 0 and up is
 * put: no drawable has pixels at negative coordinates.
 */
void draw_piece(Ktcore *core, int flg, int w, int h, int ox, int oy, char *text, int n, long px,
                long py, bool clockwise)
{
    Ktroot *root = core->root;
    int W = n * w, H = h;
    long sx = px < 0 ? -px : 0, sy = py < 0 ? -py : 0;
    if (sx >= H || sy >= W || px + sx > kit::kCoordMax || py + sy > kit::kCoordMax)
        return;
    Display *dis = root->dis;
    Drawable dst = target_of(core);
    Pixmap pm = XCreatePixmap(dis, dst, (unsigned)W, (unsigned)H, (unsigned)root->dep);
    if (flg)
        XDrawImageStringK(dis, pm, root->gc, ox, oy, text, n, root);
    else
        XDrawImageString(dis, pm, root->gc, ox, oy, text, n);
    int format = root->dep == 1 ? XYPixmap : ZPixmap;
    XImage *src = XGetImage(dis, pm, 0, 0, (unsigned)W, (unsigned)H, AllPlanes, format);
    XFreePixmap(dis, pm);
    if (!src)
        return;
    int pad = src->bitmap_pad;
    XImage *out = XCreateImage(dis, root->vis, (unsigned)root->dep, format, 0, NULL, (unsigned)H,
                               (unsigned)W, pad, 0);
    if (!out) {
        XDestroyImage(src);
        return;
    }
    out->data = (char *)calloc((size_t)out->bytes_per_line * (size_t)W * (format == XYPixmap ? (size_t)root->dep : 1), 1);
    if (!out->data) {
        XDestroyImage(out);
        XDestroyImage(src);
        return;
    }
    for (int i = 0; i < H; i++)
        for (int k = 0; k < W; k++) {
            unsigned long px = XGetPixel(src, k, i);
            if (clockwise)
                XPutPixel(out, H - 1 - i, k, px);
            else
                XPutPixel(out, i, W - 1 - k, px);
        }
    XPutImage(dis, dst, root->gc, out, (int)sx, (int)sy, (int)(px + sx), (int)(py + sy),
              (unsigned)(H - sx), (unsigned)(W - sy));
    XDestroyImage(out);
    XDestroyImage(src);
}

/*
 * Draw len characters rotated by 90 degrees.  clockwise: reading from top
 * to bottom, placed at (x - H, y); otherwise reading from bottom to top,
 * placed at (x, y - W), with W the characters' length and H the slot
 * height.  A pixmap is at most 32767 pixels long, so a longer text is
 * drawn in pieces, one after the other along the reading direction;
 * pieces wholly beyond the coordinates X can address are left out.
 */
void draw_rotated(Ktcore *core, int font, int x, int y, char *text, int len, bool clockwise)
{
    Ktroot *root = core->root;
    if (!root || !text || len <= 0)
        return;
    int w, h, ox, oy;
    int flg = TKfontset(core, font, &w, &h, &ox, &oy);
    if (w <= 0 || h <= 0 || w > kit::kSideMax || h > kit::kSideMax)
        return;
    int per = kit::kSideMax / w;       /* characters of one piece */
    int bytes = flg ? 2 : 1;
    for (int done = 0; done < len; done += per) {
        int n = std::min(per, len - done);
        long along = (long)done * w, size = (long)n * w;
        long px = clockwise ? (long)x - h : (long)x;
        long py = clockwise ? (long)y + along : (long)y - along - size;
        if (clockwise ? py > kit::kCoordMax : py + size <= 0)
            break;      /* this piece and all after it lie outside */
        draw_piece(core, flg, w, h, ox, oy, text + (size_t)done * bytes, n, px, py, clockwise);
    }
}

}  // namespace

/*
 * XDrawStringAngle --
 *      len characters with slot font, rotated 90 degrees counterclockwise
 *      (reading upwards); they cover x to x + H - 1 and y - W to y - 1,
 *      with W = len times the slot width and H the slot height.
 */
void XDrawStringAngle(Ktcore *core, int font, int x, int y, char *text, int len)
{
    if (core)
        draw_rotated(core, font, x, y, text, len, false);
}

/*
 * XDrawStringRAngle --
 *      As XDrawStringAngle rotated clockwise (reading downwards), covering
 *      x - H to x - 1 and y to y + W - 1.
 */
void XDrawStringRAngle(Ktcore *core, int font, int x, int y, char *text, int len)
{
    if (core)
        draw_rotated(core, font, x, y, text, len, true);
}

/*
 * TKdrawtext --
 *      Draw one run of one kind with font slot font; (x, y) is the top-left
 *      corner of the text cell.  For a two-byte slot len counts characters,
 *      for a single-byte slot bytes (control bytes draw as spaces; under
 *      EUC-JP the 0x8E of a half-width katakana is skipped).  mode: 0
 *      plain, 1 image text, 2 reverse image text, 3 and 5 rotated, any
 *      other greyed through stipple 5 (the fill style stays stippled).
 */
void TKdrawtext(Ktcore *core, int mode, char *fc, char *bc, int x, int y, int font, char *text,
                int len)
{
    if (!core || !core->root || !text || len <= 0)
        return;
    Ktroot *root = core->root;
    Display *dis = root->dis;
    Drawable d = target_of(core);
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    if (mode == 2)
        TKcolorset(core, bc, fc);
    else
        TKcolorset(core, fc, bc);
    int w, h, ox, oy;
    int flg = TKfontset(core, font, &w, &h, &ox, &oy);
    Pixmap *ptn = core->ptn ? core->ptn : root->ptn;

    char *s = text;
    int n = len;
    Scratch<char, 256> copy(flg ? 0 : (size_t)len + 1);
    if (!flg) {
        /* the text as it is when no byte needs changing, else a copy in
           which control bytes are spaces and, under EUC-JP, a byte with
           bit 7 set gives way to the byte after it */
        int plain = 0;
        while (plain < len && (unsigned char)text[plain] >= 0x20 &&
               !(KTwchar == 1 && (text[plain] & 0x80)))
            plain++;
        if (plain < len && text[plain]) {
            n = 0;
            for (int i = 0; i < len && text[i]; i++) {
                unsigned char c = (unsigned char)text[i];
                if (KTwchar == 1 && (c & 0x80)) {
                    if (i + 1 >= len || !text[i + 1])
                        break;
                    c = (unsigned char)text[++i];
                }
                copy[(size_t)n++] = c < 0x20 ? ' ' : (char)c;
            }
            copy[(size_t)n] = '\0';
            s = copy.data();
        } else {
            n = plain;
        }
        if (n == 0)
            return;
    }
    /* beyond the 16-bit coordinates the text is out of sight */
    int tx = kit::xcoord((long)x + ox), ty = kit::xcoord((long)y + oy);
    switch (mode) {
    case 0:
        if (flg)
            XDrawStringK(dis, d, root->gc, tx, ty, s, n, root);
        else
            XDrawString(dis, d, root->gc, tx, ty, s, n);
        break;
    case 1:
    case 2:
        if (flg)
            XDrawImageStringK(dis, d, root->gc, tx, ty, s, n, root);
        else
            XDrawImageString(dis, d, root->gc, tx, ty, s, n);
        break;
    case 3:
        XDrawStringAngle(core, font, x, y, s, n);
        break;
    case 5:
        XDrawStringRAngle(core, font, x, y, s, n);
        break;
    default:
        TKfillset(core, FillStippled, ptn && ptn[5] ? ptn[5] : (Pixmap)~0UL);
        if (flg)
            XDrawStringK(dis, d, root->gc, tx, ty, s, n, root);
        else
            XDrawString(dis, d, root->gc, tx, ty, s, n);
        break;
    }
}

/*
 * TKwtext --
 *      Draw len bytes of a mixed string from (x, y) with the pair of slot
 *      font: one-byte and half-width runs with the even slot, two-byte runs
 *      with the odd slot.  Each run advances by its columns times the even
 *      slot's cell width: along x, or upwards for type 3.
 */
void TKwtext(Ktcore *core, int type, char *fc, char *bc, int x, int y, int font, char *text,
             int len)
{
    if (!core || !core->root || !text)
        return;
    Ktfinf *fnt = core->fnt ? core->fnt : core->root->fnt;
    if (!fnt)
        return;
    int even = font / 2 * 2;
    if (even < 0 || even > 254)
        even = 0;
    int ws = even;
    if (!fnt[ws].fid)
        ws = 0;
    int cw = fnt[ws].w;
    char *p = text;
    while (len > 0 && *p) {
        int cls;
        int run = TKgtext(p, &cls);
        if (run > len)
            run = len;
        if (run <= 0)
            break;
        int cols;
        if (cls == 0) {
            TKdrawtext(core, type, fc, bc, x, y, even, p, run);
            cols = run;
        } else if (cls == 1) {
            TKdrawtext(core, type, fc, bc, x, y, even, p, run);
            cols = run / 2;
        } else {
            TKdrawtext(core, type, fc, bc, x, y, even + 1, p, run / 2);
            cols = run;
        }
        if (type == 3)
            y -= cols * cw;
        else
            x += cols * cw;
        p += run;
        len -= run;
    }
}

/* ------------------------------------------------------------------ */
/* TEXT and RTEXT                                                      */
/* ------------------------------------------------------------------ */

namespace {

/* Cell width and height of the even slot of font's pair. */
void cell_of(Ktcore *core, int font, int *fw, int *fh)
{
    *fw = 0;
    *fh = 0;
    TKfontset(core, font / 2 * 2, fw, fh, NULL, NULL);
}

}  // namespace

/*
 * TKtext --
 *      Draw (mode 0 or 2) or erase (mode 1) a TEXT: up to l lines of c
 *      columns (2c when font is the odd, multi-byte slot of its pair),
 *      each line ending after a newline or where the next character no
 *      longer fits; lines are fh + 1 pixels apart, rightwards for the
 *      counterclockwise mode 3 (whose text starts at the bottom of its
 *      block), downwards otherwise.  Erasing draws the same text in bc.
 *      Nothing is drawn when the block is not visible.
 */
namespace {
void text_at(Ktcore *core, int mode, Kttext *text, int x, int y, int c, int l);
}  // namespace

void TKtext(Ktcore *core, int mode, Kttext *text)
{
    if (!core || !text)
        return;
    int x = text->x, y = text->y, c = text->c, l = text->l;
    TKgeometry(core, &text->hed, &x, &y, &c, &l);
    text_at(core, mode, text, x, y, c, l);
}

/*
 * kit::text_member --
 *      TKtext for a member of a group at (gx, gy) that neither the design
 *      screen nor the panel size scales: its geometry is its record's
 *      moved by the group's, worked out once by the group's draw.
 */
void kit::text_member(Ktcore *core, int mode, Kttext *text, int gx, int gy)
{
    if (!core || !text)
        return;
    text_at(core, mode, text, text->x + gx, text->y + gy, text->c, text->l);
}

/*
 * kit::text_run --
 *      A group's run of texts from member m, none of them scaled (flags
 *      0xf0 and, where the panel scales, 0x100 as text_member needs),
 *      each recorded as comb's member unless erasing and drawn as
 *      text_member draws it, the first member not handled returned.  A
 *      text whose block lies wholly outside the panel's clip area sends
 *      nothing, so it only has its block checked: its font's cell is
 *      asked only when the font differs from the one asked last (asking
 *      again sets the same font), so a band of thousands of line titles
 *      out of view costs a few instructions a title.  The caller keeps
 *      the panel drawn to, flushing per object off and no pixmap copy.
 */
Ktobj **kit::text_run(Ktcore *core, int mode, Ktcomb *comb, Ktobj **m, int gx, int gy,
                      bool scales)
{
    const Ktinf *inf = core->inf;
    int font = 0, fw = 0, fh = 0;
    bool known = false;   /* fw, fh are font's and font is the GC's */
    for (; *m; m++) {
        Ktobj *obj = *m;
        if ((short)(obj->type & 0xFFFF) != KOTEXT || (obj->flag & 0xf0) ||
            (scales && !(obj->flag & 0x100)))
            break;
        if (mode != 1)
            kit::comb_join(comb, obj);
        else if (kit::comb_of(obj) != comb)
            break;
        if (!(obj->flag & 0x1))
            continue;
        Kttext *text = (Kttext *)obj;
        int x = text->x + gx, y = text->y + gy, c = text->c, l = text->l;
        if (c <= 0 || l <= 0 || !text->text)
            continue;
        if (!known || text->font / 2 * 2 != font) {
            cell_of(core, text->font, &fw, &fh);
            font = text->font / 2 * 2;
            known = true;
        }
        int clmx = (text->font & 1) ? 2 * c : c;
        /* TKcripchk's test */
        if (!inf || !(x < (long long)inf->cx + inf->cw && inf->cx < (long long)x + clmx * fw &&
                      y < (long long)inf->cy + inf->ch && inf->cy < (long long)y + (l * fh - 1)))
            continue;
        text_at(core, mode, text, x, y, c, l);
        known = false;    /* its runs may have set the other font */
    }
    return m;
}

namespace {

/* TKtext's work at the window geometry x, y, c columns, l lines. */
void text_at(Ktcore *core, int mode, Kttext *text, int x, int y, int c, int l)
{
    if (c <= 0 || l <= 0 || !text->text)
        return;
    int even = text->font / 2 * 2;
    int clmx = (text->font & 1) ? 2 * c : c;
    int fw, fh;
    cell_of(core, text->font, &fw, &fh);
    if (!TKcripchk(core, x, y, clmx * fw, l * fh - 1))
        return;
    if (text->mode == 3)
        y += fw * clmx;
    char *fc = mode == 1 ? text->bc : text->fc;
    char *p = text->text;
    for (int i = 0; i < l && *p; i++) {
        int n = TKltext(p, clmx);
        if (n > 0)
            TKwtext(core, text->mode, fc, text->bc, x, y, even, p, n);
        p += n;
        if (text->mode == 3)
            x += fh + 1;
        else
            y += fh + 1;
    }
}

}  // namespace

/*
 * TKrtext --
 *      Draw (mode 0 or 2) or erase (mode 1) an RTEXT: each of its l
 *      strings in its own mode and colour (bc when erasing) from the
 *      object's position, the position stepping by dx, dy pixels (not
 *      scaled) from one string to the next.
 */
void TKrtext(Ktcore *core, int mode, Ktrtxt *rtext)
{
    if (!core || !rtext)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    int x = rtext->x, y = rtext->y;
    TKgeometry(core, &rtext->hed, &x, &y, NULL, NULL);
    if (!rtext->tdat)
        return;
    for (int i = 0; i < rtext->l; i++) {
        Ktrtdt *d = &rtext->tdat[i];
        if (d->text)
            TKwtext(core, d->mode, mode == 1 ? rtext->bc : d->fc, rtext->bc, x, y, rtext->font,
                    d->text, (int)strlen(d->text));
        x += rtext->dx;
        y += rtext->dy;
    }
}

/* ------------------------------------------------------------------ */
/* STEXT                                                               */
/* ------------------------------------------------------------------ */

/*
 * A scrolling text keeps a runtime record (Ktstinf) while it is entered:
 * a child window (the viewport, a kind-6 panel) inside the sunken frame,
 * an inner TEXT in that window showing the visible part of the text from
 * a buffer, and a horizontal and a vertical new-style scroll bar in the
 * parent panel when the text is wider or taller than the frame.  The
 * inner text starts one column left of the viewport's edge: that column
 * is never seen, and lets a double-width character cut by the left edge
 * show its right half.
 */

namespace {

char kBlackBorder[] = "#000000000";
char kViewportName[] = "table";
char kBarTrough[] = "#168168168";
char kBarThumb[] = "#192192192";
char kBarLight[] = "#255255255";
char kBarDark[] = "#084084084";

/* The viewport: an X child of the parent panel, not scaled. */
const Ktpanel vport_org = {6, 0, 0, 0, 0, 0, 0, 0, 0, kViewportName, NULL, NULL,
                           NULL, kBlackBorder, NULL, 0};
/* The inner text: active and not scaled, image text. */
const Kttext textorg = {{KOTEXT, NULL, 261}, 1, 0, 0, 0, 0, NULL, NULL, 0, NULL};
/* The scroll bars, owned by the STEXT (their id). */
const Ktnsbar v_sbar = {{-12, NULL, 261}, 16, 0, 0, 16, 0, 100, 100, 0, kBarTrough, kBarThumb,
                        kBarLight, kBarDark, 0, TKst_vsb, NULL};
const Ktnsbar h_sbar = {{-12, NULL, 261}, 17, 0, 0, 0, 16, 100, 100, 0, kBarTrough, kBarThumb,
                        kBarLight, kBarDark, 0, TKst_hsb, NULL};

Ktstinf *inf_of(const Ktstext *st)
{
    return (Ktstinf *)st->inf;
}

/* Current geometry of a STEXT and the cell of its font's even slot. */
struct StGeo {
    int x, y, c, l, fw, fh;
    int vw() const { return c * fw; }               /* viewport width */
    int vh() const { return (fh + 1) * l - 1; }     /* viewport height */
};

StGeo st_geometry(Ktcore *core, Ktstext *st)
{
    StGeo g;
    g.x = st->x;
    g.y = st->y;
    g.c = st->c;
    g.l = st->l;
    TKgeometry(core, &st->hed, &g.x, &g.y, &g.c, &g.l);
    cell_of(core, st->font, &g.fw, &g.fh);
    return g;
}

bool is_back(const char *c)
{
    return c && strcmp(c, "back") == 0;
}

/*
 * TKstmax --
 *      Width in columns of the widest line of the text and its number of
 *      lines (a final newline starts no line), at least nc and nl.
 */
static void TKstmax(Ktstext *stext, int nc, int nl, int *mc, int *ml)
{
    int wide = 0, lines = 0, col = 0;
    bool open = false;      /* a line has begun and not yet ended */
    for (const char *p = stext->text ? stext->text : ""; *p;) {
        if (*p == '\n') {
            wide = std::max(wide, col);
            col = 0;
            lines++;
            open = false;
            p++;
            continue;
        }
        Step s = step(p);
        col += s.cls == 2 ? 2 : 1;
        p += s.bytes;
        open = true;
    }
    if (open) {
        wide = std::max(wide, col);
        lines++;
    }
    *mc = std::max(nc, wide);
    *ml = std::max(nl, lines);
}

/* Whether core is still an open panel of an open display. */
bool panel_open(Ktcore *core)
{
    for (QID r = KTrootQ.top; r; r = r->fore) {
        Ktroot *root = ((Ktrootq *)r)->root;
        if (!root)
            continue;
        for (QID p = root->panel.top; p; p = p->fore)
            if (((KtpanQ *)p)->core == core)
                return core->stat >= 0;
    }
    return false;
}

/* The viewport's description for layout g: inside the frame, in bc or,
   for "back", in the parent panel's background (a copy kept in back). */
Ktpanel viewport_desc(Ktcore *core, Ktstext *st, Ktstinf *inf, const StGeo &g, int cid)
{
    Ktpanel p = vport_org;
    p.wx = g.x + 1;
    p.wy = g.y + 1;
    p.ww = g.vw();
    p.wh = g.vh();
    p.cid = cid;
    p.bg = st->bc;
    if (is_back(st->bc)) {
        // a name that does not fit the copy is not cut into another
        // colour: the owner's own string is used
        const char *bg = core->bg ? core->bg : "back";
        size_t n = strlen(bg);
        if (n < sizeof inf->back) {
            memcpy(inf->back, bg, n + 1);
            p.bg = inf->back;
        } else {
            inf->back[0] = '\0';
            p.bg = core->bg;
        }
    }
    return p;
}

/* Colours of a bar from the record, with the environment's overrides. */
void bar_colours(Ktnsbar *b, Ktstext *st)
{
    b->bc = b->pc = st->bc;
    b->hc1 = st->hc;
    b->hc2 = st->sc;
    TKsbcolor(&b->bc, &b->pc);
}

/* Place a bar under (horizontal) or beside (vertical) the frame. */
void place_bar(Ktnsbar *b, bool vertical, const StGeo &g, const Ktstinf *inf)
{
    if (vertical) {
        b->x = g.x + g.vw() + 2;
        b->y = g.y;
        b->w = TKsbwidth(16);
        b->h = g.vh() + 2;
        b->ll = inf->ml;
        b->bl = g.l;
    } else {
        b->x = g.x;
        b->y = g.y + g.vh() + 2;
        b->w = g.vw() + 2;
        b->h = TKsbwidth(16);
        b->ll = inf->mc;
        b->bl = g.c;
    }
}

Ktnsbar *new_bar(Ktstext *st, bool vertical, const StGeo &g, const Ktstinf *inf)
{
    Ktnsbar *b = (Ktnsbar *)TKmalloc(sizeof(Ktnsbar));
    *b = vertical ? v_sbar : h_sbar;
    bar_colours(b, st);
    place_bar(b, vertical, g, inf);
    b->bp = 0;
    b->id = (XID)(uintptr_t)st;
    return b;
}

/* Size of the inner text's buffer for c columns and l lines. */
size_t buffer_size(int c, int l)
{
    return ((size_t)(c + 2) * (size_t)l + 1) * 2;
}

/* Shape the inner text for layout g: the record's mode and colours,
   c + 2 columns of the even slot, l lines. */
void shape_text(Kttext *t, Ktstext *st, Ktstinf *inf, const StGeo &g)
{
    t->mode = st->mode;
    t->fc = st->fc;
    t->bc = st->bc;
    t->font = st->font / 2 * 2;
    t->c = g.c + 2;
    t->l = g.l;
    if (inf->vcore) {
        t->x = -g.fw;
        t->y = 0;
        t->text = inf->buff;
    } else {
        t->x = g.x + 1;
        t->y = g.y + 1;
        t->text = st->text;
    }
}

/* Keep a scroll position within 0 .. max - visible. */
int clamp_position(int pos, int max, int vis)
{
    return std::max(0, std::min(pos, max - vis));
}

/* Bring one bar up to date: update, create or remove it as needed. */
void update_bar(Ktcore *core, Ktstext *st, Ktstinf *inf, bool vertical, const StGeo &g)
{
    Ktnsbar **bar = vertical ? &inf->vsbar : &inf->hsbar;
    int *pos = vertical ? &inf->sl : &inf->sc;
    bool need = vertical ? g.l < inf->ml : g.c < inf->mc;
    if (need && *bar) {
        bar_colours(*bar, st);
        place_bar(*bar, vertical, g, inf);
        *pos = clamp_position(*pos, (*bar)->ll, (*bar)->bl);
        (*bar)->bp = *pos;
    } else if (need) {
        *bar = new_bar(st, vertical, g, inf);
        *pos = 0;
    } else {
        if (*bar) {
            TKdelete(core, 0, *bar);
            free(*bar);
            *bar = NULL;
        }
        *pos = 0;
    }
}

/* Show the inner text and the bars: drawn when entered, entered (and
   so drawn) the first time, with the runtime's arrow steps. */
void show_parts(Ktcore *core, Ktstinf *inf)
{
    Ktcore *vc = inf->vcore ? inf->vcore : core;
    if (inf->vtext->hed.id)
        TKdisplay(vc, 0, inf->vtext);
    else
        TKentry(vc, 0, inf->vtext);
    Ktnsbar *bars[2] = {inf->vsbar, inf->hsbar};
    for (int i = 0; i < 2; i++) {
        Ktnsbar *b = bars[i];
        if (!b)
            continue;
        if (b->hed.id) {
            TKdisplay(core, 0, b);
        } else {
            TKentry(core, 0, b);
            TKnsbarinc(b, i == 0 ? inf->ih : inf->iw);
        }
    }
}

/* Free a runtime record and what it holds: the bars (removed from the
   panel), the inner text (removed from the viewport, which is closed,
   or from the panel), its buffer. */
void free_runtime(Ktcore *core, Ktstext *st)
{
    Ktstinf *inf = inf_of(st);
    if (!inf)
        return;
    st->inf = NULL;
    Ktnsbar *bars[2] = {inf->vsbar, inf->hsbar};
    for (Ktnsbar *b : bars) {
        if (!b)
            continue;
        if (core)
            TKdelete(core, 0, b);
        free(b);
    }
    if (inf->vtext) {
        if (!inf->vcore) {
            if (core)
                TKdelete(core, 0, inf->vtext);
        } else if (panel_open(inf->vcore)) {
            TKdelete(inf->vcore, 0, inf->vtext);
            TKclose(inf->vcore);
        }
    }
    free(inf->vtext);
    free(inf->buff);
    free(inf);
}

/* A scroll-bar callback: show the text from position bp. */
int scroll_to(int bp, Ktnsbar *sbar, bool vertical)
{
    Ktstext *st = sbar ? (Ktstext *)sbar->id : NULL;
    Ktstinf *inf = st ? inf_of(st) : NULL;
    if (!inf)
        return 0;
    int *pos = vertical ? &inf->sl : &inf->sc;
    if (bp == *pos)
        return 0;
    *pos = bp;
    /* without a viewport the whole text is shown unscrolled */
    if (!inf->vcore || !inf->vtext)
        return 0;
    TKdisp(inf->vcore, 1, &inf->vtext->hed);
    TKstedit(st);
    TKdisp(inf->vcore, 0, &inf->vtext->hed);
    return 0;
}

}  // namespace

/*
 * TKstinf --
 *      Mode 0: lay out a new runtime record for stext in core and return
 *      it: the text's extent, the viewport (not for an off-screen panel,
 *      which can have no child window), the bars the extent needs and the
 *      inner text; nothing is entered yet.  Mode 1: free stext's runtime
 *      record with everything it holds; returns NULL.
 */
int *TKstinf(Ktcore *core, int mode, Ktstext *stext)
{
    if (!stext)
        return NULL;
    if (mode == 1) {
        free_runtime(core, stext);
        return NULL;
    }
    if (mode != 0 || !core || !core->root)
        return NULL;
    StGeo g = st_geometry(core, stext);
    Ktstinf *inf = (Ktstinf *)TKmalloc(sizeof(Ktstinf));
    inf->x = g.x;
    inf->y = g.y;
    inf->c = g.c;
    inf->l = g.l;
    inf->iw = inf->ih = 1;
    TKstmax(stext, g.c, g.l, &inf->mc, &inf->ml);
    if (core->type % 100 != 5) {
        Ktpanel p = viewport_desc(core, stext, inf, g, core->ucid);
        inf->vcore = TKopen(core->root, core->kit, &p);
    }
    if (g.c < inf->mc)
        inf->hsbar = new_bar(stext, false, g, inf);
    if (g.l < inf->ml)
        inf->vsbar = new_bar(stext, true, g, inf);
    inf->vtext = (Kttext *)TKmalloc(sizeof(Kttext));
    *inf->vtext = textorg;
    if (inf->vcore)
        inf->buff = (char *)TKmalloc(buffer_size(g.c, g.l));
    shape_text(inf->vtext, stext, inf, g);
    return (int *)inf;
}

/*
 * TKstchg --
 *      Lay out an existing runtime record again after a change of
 *      geometry, text or colours: the viewport is moved and resized, the
 *      bars are updated (keeping their positions, within the new range),
 *      made or removed, and the inner text takes the record's mode,
 *      colours and size with a new buffer.
 */
void TKstchg(Ktcore *core, Ktstext *stext)
{
    Ktstinf *inf = stext ? inf_of(stext) : NULL;
    if (!core || !inf)
        return;
    StGeo g = st_geometry(core, stext);
    inf->x = g.x;
    inf->y = g.y;
    inf->c = g.c;
    inf->l = g.l;
    TKstmax(stext, g.c, g.l, &inf->mc, &inf->ml);
    if (inf->vcore) {
        Ktpanel p = viewport_desc(core, stext, inf, g, -1);
        TKchgpanel(inf->vcore, &p);
    }
    update_bar(core, stext, inf, false, g);
    update_bar(core, stext, inf, true, g);
    if (inf->vcore) {
        free(inf->buff);
        inf->buff = (char *)TKmalloc(buffer_size(g.c, g.l));
    }
    shape_text(inf->vtext, stext, inf, g);
}

/*
 * TKstedit --
 *      Rebuild the visible part of the text into the inner buffer: from
 *      line sl, l lines, each from column sc.  Every line starts with the
 *      hidden column (a space) unless a double-width character crosses
 *      column sc, which then starts the line so that its right half shows;
 *      a line that ends before sc is only a newline.
 */
void TKstedit(Ktstext *stext)
{
    Ktstinf *inf = stext ? inf_of(stext) : NULL;
    if (!inf || !inf->buff || !stext->text)
        return;
    int c = inf->c, mc = inf->mc, sc = inf->sc;
    char *out = inf->buff;
    char *end = inf->buff + buffer_size(c, inf->l) - 1;
    char *p = stext->text;
    for (int i = 0; i < inf->sl && *p; i++)
        p += TKltext(p, mc + 1);
    auto put = [&](const char *s, int n) {
        n = std::min(n, (int)(end - out));
        memcpy(out, s, (size_t)std::max(n, 0));
        out += std::max(n, 0);
    };
    for (int i = 0; i < inf->l; i++) {
        int ct = TKltext(p, mc + 1);
        const char *from = p;
        int limit;
        bool space;
        if (sc == 0) {
            limit = c + 1;
            space = true;
        } else if (chrnlen(p, ct) <= sc) {
            put("\n", 1);
            *out = '\0';
            p += ct;
            continue;
        } else {
            char *q = TKcchar(p, sc);
            from = q;
            space = chrnlen(p, (int)(q - p)) >= sc;
            limit = space ? c + 1 : c + 2;
        }
        if (space)
            put(" ", 1);
        int n = TKltext(const_cast<char *>(from), limit);
        put(from, n);
        /* a line that does not fill the inner text's width ends here */
        if (n > 0 ? from[n - 1] != '\n' && chrnlen(const_cast<char *>(from), n) < limit
                  : true)
            put("\n", 1);
        *out = '\0';
        p += ct;
    }
    *out = '\0';
}

/*
 * TKstext --
 *      Draw (mode 0 or 2) or erase (mode 1) a STEXT.  Drawing paints the
 *      sunken frame, lays the object out (making its runtime record at
 *      the first draw), rebuilds the visible text and shows the inner
 *      text and the bars.  Erasing fills the frame with bc and erases the
 *      inner text and the bars of an entered object; the runtime record
 *      of an object that is not entered is freed.
 */
void TKstext(Ktcore *core, int mode, Ktstext *stext)
{
    if (!core || !stext)
        return;
    StGeo g = st_geometry(core, stext);
    if (g.c <= 0 || g.l <= 0 || !stext->text)
        return;
    int fw = g.vw() + 2, fh = (g.fh + 1) * g.l + 1;
    Ktstinf *inf = inf_of(stext);
    bool visible = TKcripchk(core, g.x, g.y, fw + 14, fh + 14) != 0;
    if (mode == 1) {
        if (visible)
            TKdrawbox(core, 0, g.x, g.y, fw, fh, 0, stext->bc, stext->bc, stext->bc);
        if (!inf)
            return;
        /* an object that is not entered gives up its parts, also where
           it cannot be seen */
        if (!stext->hed.id) {
            free_runtime(core, stext);
            return;
        }
        if (!visible)
            return;
        if (inf->vtext)
            TKdisp(inf->vcore ? inf->vcore : core, 1, &inf->vtext->hed);
        if (inf->vsbar)
            TKdisp(core, 1, &inf->vsbar->hed);
        if (inf->hsbar)
            TKdisp(core, 1, &inf->hsbar->hed);
        return;
    }
    if (!visible)
        return;
    TKdrawbtn(core, 5, g.x, g.y, fw, fh, 1, stext->bc, stext->hc, stext->sc);
    if (inf)
        TKstchg(core, stext);
    else
        stext->inf = TKstinf(core, 0, stext);
    inf = inf_of(stext);
    if (!inf)
        return;
    TKstedit(stext);
    show_parts(core, inf);
}

/*
 * TKentstext --
 *      Mode 0: make the runtime record of a STEXT being entered and fill
 *      its buffer (its parts are entered at the first draw).  Mode 1:
 *      free the runtime record, with the viewport and the bars.
 */
void TKentstext(Ktcore *core, int mode, Ktstext *stext)
{
    if (!core || !stext)
        return;
    if (mode == 1) {
        free_runtime(core, stext);
        return;
    }
    if (mode != 0)
        return;
    StGeo g = st_geometry(core, stext);
    if (g.c <= 0 || g.l <= 0 || !stext->text)
        return;
    if (!stext->inf)
        stext->inf = TKstinf(core, 0, stext);
    TKstedit(stext);
}

/* TKst_vsb -- callback of the vertical bar: show from line bp.  0. */
int TKst_vsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return scroll_to(bp, sbar, true);
}

/* TKst_hsb -- callback of the horizontal bar: show from column bp.  0. */
int TKst_hsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return scroll_to(bp, sbar, false);
}

/*
 * TKstextinc --
 *      Set the arrow steps of the bars: iw columns for the horizontal,
 *      ih lines for the vertical one (each at most the bar's visible
 *      length); the runtime record keeps them for bars made later.
 *      Returns the runtime record, NULL when there is none.
 */
int *TKstextinc(Ktstext *stext, int iw, int ih)
{
    Ktstinf *inf = stext ? inf_of(stext) : NULL;
    if (!inf)
        return NULL;
    inf->iw = iw;
    inf->ih = ih;
    if (inf->vsbar)
        TKnsbarinc(inf->vsbar, ih);
    if (inf->hsbar)
        TKnsbarinc(inf->hsbar, iw);
    return (int *)inf;
}

/*
 * TKstextsbar --
 *      The vertical bar for modes 0 to 3, the horizontal one for 4 to 7;
 *      NULL for other modes, without a runtime or when the bar is absent.
 */
Ktnsbar *TKstextsbar(Ktstext *stext, int mode)
{
    Ktstinf *inf = stext ? inf_of(stext) : NULL;
    if (!inf)
        return NULL;
    if (mode >= 0 && mode <= 3)
        return inf->vsbar;
    if (mode >= 4 && mode <= 7)
        return inf->hsbar;
    return NULL;
}

/* TKstextposi -- first shown column and line (0, 0 without runtime). */
void TKstextposi(Ktstext *stext, int *c, int *l)
{
    Ktstinf *inf = stext ? inf_of(stext) : NULL;
    if (c)
        *c = inf ? inf->sc : 0;
    if (l)
        *l = inf ? inf->sl : 0;
}
