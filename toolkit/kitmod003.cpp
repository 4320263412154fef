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
    for (const char *p = text; *p;) {
        Step s = step(p);
        cols += s.cols;
        p += s.bytes;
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
    while (col < cp && *p && *p != '\n') {
        Step s = step(p);
        if (col + s.cols > cp)
            break;
        col += s.cols;
        p += s.bytes;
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
 *      Copy src with its terminator to dst; returns dst.
 */
char *TKstrcopy(char *dst, char *src)
{
    memmove(dst, src, strlen(src) + 1);
    return dst;
}

/*
 * strrcpy --
 *      Copy src with its terminator to dst from the last byte backwards, so
 *      that dst may overlap src at a higher address (opening a gap).
 */
void strrcpy(char *dst, char *src)
{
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

void TK_etoj(char *euc, char *jis) { etoj(euc, jis); }
void TK_stoj(char *sjis, char *jis) { stoj(sjis, jis); }
void TK_stoe(char *sjis, char *euc) { stoe(sjis, euc); }

/* ------------------------------------------------------------------ */
/* Drawing                                                             */
/* ------------------------------------------------------------------ */

namespace {

/* length two-byte characters as X two-byte characters for the current
   encoding; the conversion stops at a NUL byte and leaves the rest 0. */
std::vector<XChar2b> to_char2b(const char *s, int length, Ktroot *root)
{
    std::vector<XChar2b> out(length > 0 ? (size_t)length : 0);
    for (auto &c : out) {
        c.byte1 = 0;
        c.byte2 = 0;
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
    return out;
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
    std::vector<XChar2b> b = to_char2b(string, length, root);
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
    std::vector<XChar2b> b = to_char2b(string, length, root);
    XDrawImageString16(display, d, gc, x, y, b.data(), length);
}

namespace {

/*
 * Draw len characters as image text into a pixmap one slot cell high,
 * turn it by 90 degrees and put it on the panel.  clockwise: reading
 * from top to bottom, placed at (x - H, y); otherwise reading from bottom
 * to top, placed at (x, y - W).
 */
void draw_rotated(Ktcore *core, int font, int x, int y, char *text, int len, bool clockwise)
{
    Ktroot *root = core->root;
    if (!root || !text || len <= 0)
        return;
    int w, h, ox, oy;
    int flg = TKfontset(core, font, &w, &h, &ox, &oy);
    int W = len * w, H = h;
    if (W <= 0 || H <= 0)
        return;
    Display *dis = root->dis;
    Drawable dst = target_of(core);
    Pixmap pm = XCreatePixmap(dis, dst, (unsigned)W, (unsigned)H, (unsigned)root->dep);
    if (flg)
        XDrawImageStringK(dis, pm, root->gc, ox, oy, text, len, root);
    else
        XDrawImageString(dis, pm, root->gc, ox, oy, text, len);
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
    if (clockwise)
        XPutImage(dis, dst, root->gc, out, 0, 0, x - H, y, (unsigned)H, (unsigned)W);
    else
        XPutImage(dis, dst, root->gc, out, 0, 0, x, y - W, (unsigned)H, (unsigned)W);
    XDestroyImage(out);
    XDestroyImage(src);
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
    std::vector<char> copy;
    if (!flg) {
        copy.reserve((size_t)len + 1);
        for (int i = 0; i < len && text[i]; i++) {
            unsigned char c = (unsigned char)text[i];
            if (KTwchar == 1 && (c & 0x80)) {
                if (i + 1 >= len || !text[i + 1])
                    break;
                c = (unsigned char)text[++i];
            }
            copy.push_back(c < 0x20 ? ' ' : (char)c);
        }
        n = (int)copy.size();
        copy.push_back('\0');
        s = copy.data();
        if (n == 0)
            return;
    }
    switch (mode) {
    case 0:
        if (flg)
            XDrawStringK(dis, d, root->gc, x + ox, y + oy, s, n, root);
        else
            XDrawString(dis, d, root->gc, x + ox, y + oy, s, n);
        break;
    case 1:
    case 2:
        if (flg)
            XDrawImageStringK(dis, d, root->gc, x + ox, y + oy, s, n, root);
        else
            XDrawImageString(dis, d, root->gc, x + ox, y + oy, s, n);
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
            XDrawStringK(dis, d, root->gc, x + ox, y + oy, s, n, root);
        else
            XDrawString(dis, d, root->gc, x + ox, y + oy, s, n);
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
void TKtext(Ktcore *core, int mode, Kttext *text)
{
    if (!core || !text)
        return;
    int x = text->x, y = text->y, c = text->c, l = text->l;
    TKgeometry(core, &text->hed, &x, &y, &c, &l);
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
