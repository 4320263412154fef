/*
 * records.cpp - object record files of the window, the drawing objects and
 * the simple controls, the grid settings and groups: the type table, the
 * writers and readers, the clamps applied after reading, and writing a
 * record file through a new file that replaces the old one only when it
 * is complete.
 *
 * Writers start from the bytes of the record already in the file, so that
 * a rewrite in place keeps flag and every field the writer does not set.
 * Readers never take an address from the file: pointer members are
 * restored by aiming them at the record's own text fields, by registering
 * colours or by new copies, and are NULL otherwise.
 */
#include "recio.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace gl;

#if UINTPTR_MAX == 0xffffffffu
/* On i386 the in-memory records are the file records. */
static_assert(sizeof(ST_FIL) == 128 && sizeof(ST_FIL_WINDOW) == 1188 &&
                  sizeof(ST_FIL_TEXT) == 244 && sizeof(ST_FIL_LINE) == 204 &&
                  sizeof(ST_FIL_KEI) == 208 && sizeof(ST_FIL_RECT) == 272 &&
                  sizeof(ST_FIL_ARC) == 244 && sizeof(ST_FIL_POLY) == 236 &&
                  sizeof(ST_FIL_IMAG) == 372 && sizeof(ST_FIL_BOXC) == 252 &&
                  sizeof(ST_FIL_BUTN) == 1004 && sizeof(ST_FIL_INPUT) == 464 &&
                  sizeof(ST_FIL_SBAR) == 384 && sizeof(ST_FIL_POIT) == 316 &&
                  sizeof(ST_FIL_MOVE) == 232 && sizeof(ST_FIL_MENU) == 508 &&
                  sizeof(ST_FIL_BARG) == 244 && sizeof(ST_FIL_ITEXT) == 468 &&
                  sizeof(ST_FIL_RAST) == 304 && sizeof(ST_FIL_TABLE) == 528 &&
                  sizeof(ST_FIL_IDATA) == 564 && sizeof(ST_FIL_NTEXT) == 596 &&
                  sizeof(ST_FIL_NMENU) == 1068 && sizeof(ST_FIL_CANV) == 328 &&
                  sizeof(ST_FIL_DATA2) == 588 && sizeof(ST_FIL_LIST) == 1132 &&
                  sizeof(ST_FIL_TABLE2) == 548 && sizeof(ST_FIL_DATA3) == 916 &&
                  sizeof(ST_FIL_MPANE) == 516 && sizeof(ST_FIL_NRECT) == 600 &&
                  sizeof(ST_FIL_NARC) == 612 && sizeof(ST_FIL_NPOLY) == 600 &&
                  sizeof(ST_CONFIG) == 96 && sizeof(ST_FIL_GROUP) == 144 &&
                  sizeof(ST_FIL_TABLE_LSET) == 176 && sizeof(ST_FIL_TABLE_DSET) == 64 &&
                  sizeof(ST_FIL_LIST_ITEM) == 280 && sizeof(ST_FIL_TABLE2_CELL) == 440 &&
                  sizeof(ST_FIL_NMENU_ITEM) == 632 && sizeof(Ktdtset) == 148,
              "i386 record sizes");
#endif

/* ------------------------------------------------------------------ */
/* Type table                                                          */
/* ------------------------------------------------------------------ */

ST_OBJECT_NAME tb_object_name[54] = {
    {"kinf", 0}, {"Text", 0}, {"RepText", 0}, {"Line", 0}, {"Keisen", 0}, {"Rect", 0},
    {"Arc", 0}, {"Poly", 0}, {"Bitmap", 0}, {"BarCursor", 0}, {"BoxCursor", 0},
    {"button", 0}, {"Input", 0}, {"ScrollBar", 0}, {"Pointer", 0}, {"Move", 0},
    {"Menu", 0}, {"BarGraph", 0}, {"Itext", 0}, {"Raster", 0}, {"Comb", 0}, {"Table", 0},
    {"Idata", 0}, {"Stext", 0}, {"Ntext", 0}, {"Nmenu", 0}, {"Canvas", 0}, {"Omenu", 0},
    {"Data", 0}, {"List", 0}, {"Osbar", 0}, {"NTable", 0}, {"Data", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"MPanel", 0}, {"Nrect", 0}, {"Narc", 0}, {"Npoly", 0}, {"", 0},
};

char tb_config_fname[] = "CONFIG";
// The seventh initialiser aims a pointer member at the object's own color array. A plain structure
// copy therefore still points into tb_conf_def, so whoever copies this default must aim the
// pointer at the copy's own text.
ST_CONFIG tb_conf_def = {-2, 0, 0, 0, 20, 20, tb_conf_def.color, 1, "#255000255"};
ST_CONFIG bf_config;

// Gives the size of the fixed part of a record. Tails such as text, points or group labels are not
// counted. Type 3 gives 204, while type 2, which has no record, and numbers outside the table give
// -1.
int pr_obj_file_size(int type)
{
    // Indexed by the same numbers as tb_object_name. An entry has to stay equal to the size that
    // the matching reader passes to load and the matching writer to begin, or the size reported
    // here and the file would disagree.
    static const short size[54] = {
        1188, 244, -1, 204, 208, 272, 244, 236, 372, -1, 252, 1004, 464, 384, 316, 232,
        508, 244, 468, 304, -1, 528, 564, -1, 596, 1068, 328, -1, 588, 1132, -1, 548, 916,
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        516, 600, 612, 600, -1,
    };
    if (type == BRVX_CONFIG)
        return 96;
    if (type == BRVX_GROUP)
        return 144;
    return type >= 0 && type < 54 ? size[type] : -1;
}

/* ------------------------------------------------------------------ */
/* Support                                                             */
/* ------------------------------------------------------------------ */

namespace {

// Brings a 64-bit product back to int by saturating instead of wrapping, so a huge count stays
// huge and fails the later length checks rather than turning into a small or negative size.
int cap(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

/* A tail of n bytes from src, or zeros when the object has no data. */
void add_bytes(Rec &r, const void *src, long long n)
{
    // A zero or negative count adds nothing, which also keeps the casts to size_t below from
    // turning a negative number into an enormous one.
    if (n <= 0)
        return;
    if (src)
        r.add(src, (size_t)n);
    else
        r.tail.resize(r.tail.size() + (size_t)n, 0);
}

}  // namespace

// Returns the first word of the record file, decoded by geti from its bytes. A NULL stream or
// fewer than four bytes gives -1, which a caller cannot tell from a stored -1. On success the
// position is left just after the word.
int pr_obj_file_check(FILE *fp)
{
    if (!fp)
        return -1;
    rewind(fp);
    unsigned char w[4];
    if (fread(w, 1, 4, fp) != 4) {
        // The short read has set the end-of-file or error indicator. It is cleared because the
        // stream belongs to the caller and a later ferror test would otherwise report this
        // failure.
        clearerr(fp);
        return -1;
    }
    return geti(w);
}

// Multiplier that pr_line_pc applies to pc, chosen by the low 16 bits of mode. It is not a byte
// size: mode 2 counts 1 here although pr_line_dat_size takes 6 bytes per point for it. Unknown
// modes give 0.
int pr_line_skip(int mode)
{
    switch (mode & 0xffff) {
    case 0:
    case 2: return 1;
    case 1: return 2;
    default: return 0;
    }
}

// Bytes of point data that belong to a line, from pc and the low half of mode. With pc 10, mode 0
// gives 40 bytes, mode 1 gives 80 and mode 2 gives 60. A missing line, a pc of 0 or less and any
// other mode give 0, meaning no tail.
int pr_line_dat_size(Ktline *line)
{
    if (!line || line->pc <= 0)
        return 0;
    static const int per[3] = {4, 8, 6};
    // The mask drops the upper half, so 0x10001 counts as mode 1. It also makes m non-negative,
    // which is why testing m against 2 alone is enough to bound the index into per.
    int m = line->mode & 0xffff;
    return m <= 2 ? cap((long long)line->pc * per[m]) : 0;
}

// Multiplies pc by the factor of the line's mode: pc 5 gives 10 in mode 1 and 5 in modes 0 and 2.
// An unknown mode gives 0 whatever pc is.
int pr_line_pc(Ktline *line)
{
    if (!line || line->pc <= 0)
        return 0;
    return cap((long long)line->pc * pr_line_skip(line->mode));
}

// Raises a negative width or height to 0 after a window has been read. Zero itself is allowed and
// there is no upper limit here.
void pr_window_hosei(Ktpanel *win)
{
    if (win->ww < 0)
        win->ww = 0;
    if (win->wh < 0)
        win->wh = 0;
}

namespace {
int clamp9999(int v) { return v < 1 ? 1 : v > 9999 ? 9999 : v; }
}  // namespace

// pr_text_read multiplies these two to size its buffer. With both at most 9999 the result cannot
// pass 9999 x 9999 x 2 + 1 = 199960003 bytes, so the limits have to be applied before that
// calculation.
void pr_text_hosei(Kttext *text)
{
    text->c = clamp9999(text->c);
    text->l = clamp9999(text->l);
}

// The mode is left alone here. An unknown mode is accepted by pr_line_read, because
// pr_line_dat_size then asks for no points at all.
void pr_line_read_hosei(Ktline *line)
{
    if (line->pc < 0)
        line->pc = 0;
}

// Same limits as for static text, needed because pr_itext_read takes its buffer size from c x l
// and a zero or negative value would give no usable size.
void pr_itext_hosei(Ktitext *itext)
{
    itext->c = clamp9999(itext->c);
    itext->l = clamp9999(itext->l);
}

// Repairs a canvas after reading so that its sizes fit together. Width and height are raised to at
// least twice wh plus 1, and cw and ch to at least 1. Values already large enough are kept.
void pr_canv_hosei(Ktcanv *canv)
{
    // With wh 2 the least size is 5. The product is formed in 64 bits and capped, so a very large
    // wh gives INT_MAX rather than a negative bound that no width would fail.
    int least = cap(2LL * canv->wh + 1);
    if (canv->w < least)
        canv->w = least;
    if (canv->h < least)
        canv->h = least;
    // Zero is replaced as well as negative values, so later code may divide by cw and ch.
    if (canv->cw <= 0)
        canv->cw = 1;
    if (canv->ch <= 0)
        canv->ch = 1;
}

/* ------------------------------------------------------------------ */
/* Window                                                              */
/* ------------------------------------------------------------------ */

/*
 * pr_window_write --
 *      Write a window's record: its panel description, the window kind in
 *      both type words, the application name, title and icon file (emptied
 *      when absent), its three colours and the six panel callback names.
 *      0 or 999.
 */
int pr_window_write(FILE *fp, Ktpanel *win, char *label, int type, char *kvabl, char *kmesg,
                    char *kkey, char *kevnt, char *kxev, char *kexit)
{
    if (!win)
        return 999;
    Rec r;
    begin(fp, r, WINDOW, 1188, label);
    // The panel goes in before the type words. Set the other way round, the type at 128 would be
    // overwritten by whatever the panel description holds in that place.
    pack(win, L_PANEL, r.p(128));
    r.i(128, type);
    r.i(192, type);
    // An empty string is passed instead of NULL for these three names, since the buffer may still
    // hold the name from the record being rewritten.
    r.s(196, 128, win->apl ? win->apl : "");
    r.s(324, 256, win->title ? win->title : "");
    r.s(580, 128, win->isym ? win->isym : "");
    r.opt(708, 32, win->bg);
    r.opt(740, 32, win->bd);
    r.opt(772, 32, win->tl);
    r.opt(804, 64, kvabl);
    r.opt(868, 64, kmesg);
    r.opt(932, 64, kkey);
    r.opt(996, 64, kevnt);
    r.opt(1060, 64, kxev);
    r.opt(1124, 64, kexit);
    return finish(fp, r);
}

// Reads the fixed record into dat, then aims the panel's pointers at the texts inside dat. The
// panel is therefore tied to this very structure: moving or releasing dat leaves apl, title and
// isym pointing at the old place.
int pr_window_read(FILE *fp, ST_FIL_WINDOW *dat)
{
    In in;
    if (!dat || !load(fp, in, 1188))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->win, L_PANEL, in.p(128));
    dat->mode = in.i(192);
    in.s(dat->apl_name, 196, 128);
    in.s(dat->title, 324, 256);
    in.s(dat->bitmap, 580, 128);
    in.s(dat->panel, 708, 32);
    in.s(dat->frame, 740, 32);
    in.s(dat->bar, 772, 32);
    in.s(dat->kvabl, 804, 64);
    in.s(dat->kmesg, 868, 64);
    in.s(dat->kkey, 932, 64);
    in.s(dat->kevnt, 996, 64);
    in.s(dat->kxev, 1060, 64);
    in.s(dat->kexit, 1124, 64);
    pr_window_hosei(&dat->win);
    auto h = [&](size_t off) { return has(in, 128, L_PANEL, off); };
    // The presence word decides, not the text. A name stored as empty but marked present gives a
    // pointer to an empty string, while an unmarked one leaves the pointer as unpack set it.
    if (h(offsetof(Ktpanel, apl)))
        dat->win.apl = dat->apl_name;
    if (h(offsetof(Ktpanel, title)))
        dat->win.title = dat->title;
    if (h(offsetof(Ktpanel, isym)))
        dat->win.isym = dat->bitmap;
    // The colour texts have to be in dat before this point, because colour works from that text
    // together with the presence flag.
    colour(&dat->win.bg, dat->panel, h(offsetof(Ktpanel, bg)));
    colour(&dat->win.bd, dat->frame, h(offsetof(Ktpanel, bd)));
    colour(&dat->win.tl, dat->bar, h(offsetof(Ktpanel, tl)));
    return 0;
}

/* ------------------------------------------------------------------ */
/* Drawing objects                                                     */
/* ------------------------------------------------------------------ */

/*
 * pr_text_write --
 *      Write a static text: the record, its colours, and the text with its
 *      NUL as the tail (len 0 and no tail without a text).  0 or 999.
 */
int pr_text_write(FILE *fp, Kttext *text, char *label)
{
    if (!text)
        return 999;
    // The NUL is counted, so "Hi" gives 3 and an empty text gives 1. Only a missing text gives 0,
    // which lets the reader tell an empty text from none.
    size_t n = text->text ? strlen(text->text) + 1 : 0;
    // The length is stored in a 32-bit int, so a longer text is refused here, before begin or
    // finish has touched the file.
    if (n > (size_t)INT_MAX)
        return 999;
    Rec r;
    begin(fp, r, KOTEXT, 244, label);
    pack(text, L_TEXT, r.p(128));
    r.opt(176, 32, text->fc);
    r.opt(208, 32, text->bc);
    r.i(240, (int)n);
    add_bytes(r, text->text, (long long)n);
    return finish(fp, r);
}

/*
 * pr_text_read --
 *      Read a static text; c and l are clamped to 1..9999 and the text
 *      goes into a new buffer of max(c x l x 2 + 1, len) bytes, always
 *      NUL-terminated.  999 for a short record or a len that is negative
 *      or longer than the file.
 */
int pr_text_read(FILE *fp, ST_FIL_TEXT *dat)
{
    In in;
    if (!dat || !load(fp, in, 244))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->text, L_TEXT, in.p(128));
    in.s(dat->fc, 176, 32);
    in.s(dat->bc, 208, 32);
    dat->len = in.i(240);
    pr_text_hosei(&dat->text);
    // The length comes from the file, so it is checked against the bytes that remain before it is
    // used as a buffer size or a read count.
    if (dat->len < 0 || dat->len > in.left)
        return 999;
    auto h = [&](size_t off) { return has(in, 128, L_TEXT, off); };
    colour(&dat->text.fc, dat->fc, h(offsetof(Kttext, fc)));
    colour(&dat->text.bc, dat->bc, h(offsetof(Kttext, bc)));
    if (dat->len > 0) {
        // Two bytes for each of the c x l cells and one for the NUL. With c 10 and l 2 this is 41
        // bytes even if only 3 are stored, so the text can later grow to the full grid. A stored
        // length of 50 would raise it to 50.
        long long n = (long long)dat->text.c * dat->text.l * 2 + 1;
        if (n < dat->len)
            n = dat->len;
        if (in.area(&dat->text.text, n, "TEXTstring") != 0 ||
            !in.read(dat->text.text, dat->len))
            return 999;
        // When the stored text fills the buffer exactly, this replaces its last byte, so a file
        // whose tail lacks the NUL still yields a terminated string.
        dat->text.text[n - 1] = '\0';
    }
    return 0;
}

/*
 * pr_line_write --
 *      Write a line: the record, its colour, len (pr_line_dat_size) and
 *      that many bytes of points.  0 or 999.
 */
int pr_line_write(FILE *fp, Ktline *line, char *label)
{
    if (!line)
        return 999;
    // One value serves both as the stored len and as the size of the tail, so the two cannot
    // disagree. If pt is NULL, add_bytes still supplies that many zero bytes.
    int len = pr_line_dat_size(line);
    Rec r;
    begin(fp, r, KOLINE, 204, label);
    pack(line, L_LINE, r.p(128));
    r.opt(168, 32, line->col);
    r.i(200, len);
    add_bytes(r, line->pt, len);
    return finish(fp, r);
}

/*
 * pr_line_read --
 *      Read a line; a negative pc becomes 0 and the points go into a new
 *      buffer of len bytes.  999 for a short record, or a len that is
 *      negative, longer than the file or too short for pc points.
 */
int pr_line_read(FILE *fp, ST_FIL_LINE *dat)
{
    In in;
    if (!dat || !load(fp, in, 204))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->line, L_LINE, in.p(128));
    in.s(dat->col, 168, 32);
    dat->len = in.i(200);
    pr_line_read_hosei(&dat->line);
    // The last test guards users of the line who count by pc and mode instead of len. With pc 5 in
    // mode 1, 40 bytes are needed, so a len of 24 is refused. A len above the need is accepted and
    // read whole.
    if (dat->len < 0 || dat->len > in.left || dat->len < pr_line_dat_size(&dat->line))
        return 999;
    colour(&dat->line.col, dat->col, has(in, 128, L_LINE, offsetof(Ktline, col)));
    if (dat->len > 0) {
        // The buffer stays in a local pointer until it has been filled. On failure it is released
        // here and pt never refers to a half-read array.
        char *p = NULL;
        if (in.area(&p, dat->len, "Line Data") != 0 || !in.read(p, dat->len)) {
            pr_free(p, NULL);
            return 999;
        }
        dat->line.pt = (Ktptdt *)p;
    }
    return 0;
}

namespace {
// In modes 2 and 3 the delta member carries the address of a list; in other modes it is a plain
// number. Writer and reader both ask here, so they treat a given mode alike.
bool kei_list(int mode) { return mode == 2 || mode == 3; }
}  // namespace

/*
 * pr_kei_write --
 *      Write ruled lines; in modes 2 and 3 delta is the address of lc
 *      spacings, stored as a presence word with the spacings as the tail,
 *      otherwise it is the spacing itself.  0 or 999.
 */
int pr_kei_write(FILE *fp, Ktkei *kei, char *label)
{
    if (!kei)
        return 999;
    Rec r;
    begin(fp, r, KOKEI, 208, label);
    r.opt(128, 32, kei->col);
    pack(kei, L_KEI, r.p(160));
    if (kei_list(kei->mode)) {
        // Follows pack because delta holds an address in these modes, and an address means nothing
        // in a file. The word is replaced by a flag saying whether there was a list.
        set_word(r, 160, L_KEI, offsetof(Ktkei, delta), kei->delta != 0);
        // Four bytes per spacing, so lc 3 adds 12. With a NULL list the tail is still written, as
        // zeros, because the reader expects 4 x lc bytes in these modes whatever the presence word
        // says.
        if (kei->lc > 0)
            add_bytes(r, (const void *)kei->delta, 4LL * kei->lc);
    }
    return finish(fp, r);
}

// Reads ruled lines. Unlike most records here, the colour text comes first, at 128, and the
// object's own fields follow at 160, so presence words are looked up from 160.
int pr_kei_read(FILE *fp, ST_FIL_KEI *dat)
{
    In in;
    if (!dat || !load(fp, in, 208))
        return 999;
    head(&dat->hed, in);
    in.s(dat->col, 128, 32);
    unpack(&dat->kei, L_KEI, in.p(160));
    colour(&dat->kei.col, dat->col, has(in, 160, L_KEI, offsetof(Ktkei, col)));
    // Outside modes 2 and 3 the value that unpack put into delta is the spacing itself, so there
    // is no tail to read.
    if (!kei_list(dat->kei.mode))
        return 0;
    // At this point delta holds the stored presence word. It is cleared before any return below,
    // so that a failed read or an empty list cannot leave a flag value that looks like an address.
    dat->kei.delta = 0;
    if (dat->kei.lc <= 0)
        return 0;
    long long n = 4LL * dat->kei.lc;
    // Checked before the buffer is requested, so a damaged lc cannot cause a large allocation for
    // data the file does not contain.
    if (n > in.left)
        return 999;
    char *p = NULL;
    if (in.area(&p, n, "KeisenData") != 0 || !in.read(p, n)) {
        pr_free(p, NULL);
        return 999;
    }
    // delta is an integer member that doubles as a pointer, hence the cast to long. pr_kei_write
    // casts it back the same way.
    dat->kei.delta = (long)p;
    return 0;
}

// Writes a rectangle: its fields from 128, then three 32-byte colour texts from 176 to the end at
// 272. There is no tail.
int pr_rect_write(FILE *fp, Ktrect *rect, char *label)
{
    if (!rect)
        return 999;
    Rec r;
    begin(fp, r, KORECT, 272, label);
    pack(rect, L_RECT, r.p(128));
    r.opt(176, 32, rect->c1);
    r.opt(208, 32, rect->c2);
    r.opt(240, 32, rect->c3);
    return finish(fp, r);
}

// Reverses pr_rect_write. The three texts are copied into dat first, then turned into the
// rectangle's colours where the presence word of the member is set.
int pr_rect_read(FILE *fp, ST_FIL_RECT *dat)
{
    In in;
    if (!dat || !load(fp, in, 272))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->rect, L_RECT, in.p(128));
    in.s(dat->c1, 176, 32);
    in.s(dat->c2, 208, 32);
    in.s(dat->c3, 240, 32);
    auto h = [&](size_t off) { return has(in, 128, L_RECT, off); };
    colour(&dat->rect.c1, dat->c1, h(offsetof(Ktrect, c1)));
    colour(&dat->rect.c2, dat->c2, h(offsetof(Ktrect, c2)));
    colour(&dat->rect.c3, dat->c3, h(offsetof(Ktrect, c3)));
    return 0;
}

// Writes an arc with its two colour texts at 180 and 212, which end the record at 244.
int pr_arc_write(FILE *fp, Ktarc *arc, char *label)
{
    if (!arc)
        return 999;
    Rec r;
    begin(fp, r, KOARC, 244, label);
    pack(arc, L_ARC, r.p(128));
    r.opt(180, 32, arc->c1);
    r.opt(212, 32, arc->c2);
    return finish(fp, r);
}

// Loads the arc's fields and both colour texts before resolving any colour. A record that does not
// load gives 999 before dat is changed.
int pr_arc_read(FILE *fp, ST_FIL_ARC *dat)
{
    In in;
    if (!dat || !load(fp, in, 244))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->arc, L_ARC, in.p(128));
    in.s(dat->c1, 180, 32);
    in.s(dat->c2, 212, 32);
    auto h = [&](size_t off) { return has(in, 128, L_ARC, off); };
    colour(&dat->arc.c1, dat->c1, h(offsetof(Ktarc, c1)));
    colour(&dat->arc.c2, dat->c2, h(offsetof(Ktarc, c2)));
    return 0;
}

namespace {

/* The point tail of a polygon: pc points when pc > 0 (zeros when the
   object has no point array, so that pc and the tail always agree). */
void add_points(Rec &r, int pc, const void *pt)
{
    // Each point takes 4 bytes. The long long constant widens the product, so a large pc does not
    // overflow int.
    if (pc > 0)
        add_bytes(r, pt, 4LL * pc);
}

/* Read a polygon's points into a new buffer; 999 when they are not all
   in the file. */
int read_points(In &in, int *pc, Ktptdt **pt, const char *msg)
{
    *pt = NULL;
    // No points means no tail and a NULL array. A negative count is also set to 0 in the object
    // itself, so later loops and sizes see a plain empty polygon.
    if (*pc <= 0) {
        *pc = 0;
        return 0;
    }
    // Three points need 12 bytes. The comparison with what is left in the file comes before the
    // allocation for the same reason as in pr_kei_read.
    long long n = 4LL * *pc;
    if (n > in.left)
        return 999;
    char *p = NULL;
    if (in.area(&p, n, msg) != 0)
        return 999;
    *pt = (Ktptdt *)p;
    // The caller's pointer is already set when the points are read, so after a 999 from here the
    // object refers to a buffer whose contents must not be used.
    return in.read(p, n) ? 0 : 999;
}

}  // namespace

// Writes a polygon: two colour texts at 128 and 160, its fields from 192, and the points after the
// 236-byte record. A pc of 0 or less writes no tail, which read_points accepts.
int pr_poly_write(FILE *fp, Ktpoly *poly, char *label)
{
    if (!poly)
        return 999;
    Rec r;
    begin(fp, r, KOPOLY, 236, label);
    r.opt(128, 32, poly->c1);
    r.opt(160, 32, poly->c2);
    pack(poly, L_POLY, r.p(192));
    add_points(r, poly->pc, poly->pt);
    return finish(fp, r);
}

// The points come last because they follow the fixed record. A 999 from them reaches the caller
// after the fields and colours of dat have been filled, so dat must not be taken as untouched on
// failure.
int pr_poly_read(FILE *fp, ST_FIL_POLY *dat)
{
    In in;
    if (!dat || !load(fp, in, 236))
        return 999;
    head(&dat->hed, in);
    in.s(dat->c1, 128, 32);
    in.s(dat->c2, 160, 32);
    unpack(&dat->poly, L_POLY, in.p(192));
    auto h = [&](size_t off) { return has(in, 192, L_POLY, off); };
    colour(&dat->poly.c1, dat->c1, h(offsetof(Ktpoly, c1)));
    colour(&dat->poly.c2, dat->c2, h(offsetof(Ktpoly, c2)));
    return read_points(in, &dat->poly.pc, &dat->poly.pt, "Poly Data");
}

// Writes a bitmap object. The file name comes from the bitmap argument, not from the text behind
// imag->name.
int pr_imag_write(FILE *fp, Ktimag *imag, char *label, char *bitmap)
{
    if (!imag)
        return 999;
    Rec r;
    begin(fp, r, KOIMAG, 372, label);
    pack(imag, L_IMAG, r.p(128));
    // Must follow pack, which writes the presence word from imag->name. With a bitmap argument the
    // word is forced on so that the stored name is found again; without one both the name field
    // and the packed word are left alone.
    if (bitmap) {
        r.s(180, 128, bitmap);
        set_word(r, 128, L_IMAG, offsetof(Ktimag, name), true);
    }
    r.opt(308, 32, imag->fc);
    r.opt(340, 32, imag->bc);
    return finish(fp, r);
}

// Reads a bitmap object. The name is aimed at dat->str, so it lives only as long as dat; no
// separate copy is made.
int pr_imag_read(FILE *fp, ST_FIL_IMAG *dat)
{
    In in;
    if (!dat || !load(fp, in, 372))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->imag, L_IMAG, in.p(128));
    in.s(dat->str, 180, 128);
    in.s(dat->fc, 308, 32);
    in.s(dat->bc, 340, 32);
    auto h = [&](size_t off) { return has(in, 128, L_IMAG, off); };
    if (h(offsetof(Ktimag, name)))
        dat->imag.name = dat->str;
    colour(&dat->imag.fc, dat->fc, h(offsetof(Ktimag, fc)));
    colour(&dat->imag.bc, dat->bc, h(offsetof(Ktimag, bc)));
    return 0;
}

// Writes a box cursor and its two colour texts, col at 188 and bak at 220, ending at 252.
int pr_boxc_write(FILE *fp, Ktboxc *boxc, char *label)
{
    if (!boxc)
        return 999;
    Rec r;
    begin(fp, r, KOBOXC, 252, label);
    pack(boxc, L_BOXC, r.p(128));
    r.opt(188, 32, boxc->col);
    r.opt(220, 32, boxc->bak);
    return finish(fp, r);
}

// Reads the box cursor back; both colours depend on their presence words, found through the layout
// from offset 128.
int pr_boxc_read(FILE *fp, ST_FIL_BOXC *dat)
{
    In in;
    if (!dat || !load(fp, in, 252))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->boxc, L_BOXC, in.p(128));
    in.s(dat->col, 188, 32);
    in.s(dat->bak, 220, 32);
    auto h = [&](size_t off) { return has(in, 128, L_BOXC, off); };
    colour(&dat->boxc.col, dat->col, h(offsetof(Ktboxc, col)));
    colour(&dat->boxc.bak, dat->bak, h(offsetof(Ktboxc, bak)));
    return 0;
}

// Writes a bar graph. Its two colours sit at the same offsets as those of an arc, but it has its
// own layout and type number, so the two records are not interchangeable.
int pr_barg_write(FILE *fp, Ktbarg *barg, char *label)
{
    if (!barg)
        return 999;
    Rec r;
    begin(fp, r, KOBARG, 244, label);
    pack(barg, L_BARG, r.p(128));
    r.opt(180, 32, barg->fc);
    r.opt(212, 32, barg->bc);
    return finish(fp, r);
}

int pr_barg_read(FILE *fp, ST_FIL_BARG *dat)
{
    In in;
    if (!dat || !load(fp, in, 244))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->barg, L_BARG, in.p(128));
    in.s(dat->fc, 180, 32);
    in.s(dat->bc, 212, 32);
    auto h = [&](size_t off) { return has(in, 128, L_BARG, off); };
    colour(&dat->barg.fc, dat->fc, h(offsetof(Ktbarg, fc)));
    colour(&dat->barg.bc, dat->bc, h(offsetof(Ktbarg, bc)));
    return 0;
}

// Writes a raster object. Its one text is the name, 128 bytes from 176 to the end at 304, taken
// from the object itself and not from an argument as in pr_imag_write.
int pr_rast_write(FILE *fp, Ktrast *rast, char *label)
{
    if (!rast)
        return 999;
    Rec r;
    begin(fp, r, KORAST, 304, label);
    pack(rast, L_RAST, r.p(128));
    r.opt(176, 128, rast->name);
    return finish(fp, r);
}

// The name pointer is set to the copy inside dat, and only if the file marks it present.
int pr_rast_read(FILE *fp, ST_FIL_RAST *dat)
{
    In in;
    if (!dat || !load(fp, in, 304))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->rast, L_RAST, in.p(128));
    in.s(dat->str, 176, 128);
    if (has(in, 128, L_RAST, offsetof(Ktrast, name)))
        dat->rast.name = dat->str;
    return 0;
}

// Writes a canvas and its four colour texts from 200 to 328. Sizes are written as they stand;
// pr_canv_hosei is applied on reading.
int pr_canv_write(FILE *fp, Ktcanv *canv, char *label)
{
    if (!canv)
        return 999;
    Rec r;
    begin(fp, r, KOCANV, 328, label);
    pack(canv, L_CANV, r.p(128));
    r.opt(200, 32, canv->cc);
    r.opt(232, 32, canv->pc);
    r.opt(264, 32, canv->hc);
    r.opt(296, 32, canv->bc);
    return finish(fp, r);
}

// Reads a canvas and repairs its sizes before returning, so a caller may see larger values than
// those in the file.
int pr_canv_read(FILE *fp, ST_FIL_CANV *dat)
{
    In in;
    if (!dat || !load(fp, in, 328))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->canv, L_CANV, in.p(128));
    in.s(dat->cc, 200, 32);
    in.s(dat->pc, 232, 32);
    in.s(dat->hc, 264, 32);
    in.s(dat->bc, 296, 32);
    pr_canv_hosei(&dat->canv);
    auto h = [&](size_t off) { return has(in, 128, L_CANV, off); };
    colour(&dat->canv.cc, dat->cc, h(offsetof(Ktcanv, cc)));
    colour(&dat->canv.pc, dat->pc, h(offsetof(Ktcanv, pc)));
    colour(&dat->canv.hc, dat->hc, h(offsetof(Ktcanv, hc)));
    colour(&dat->canv.bc, dat->bc, h(offsetof(Ktcanv, bc)));
    return 0;
}

/* ------------------------------------------------------------------ */
/* Styled rectangles, arcs and polygons                                */
/* ------------------------------------------------------------------ */

namespace {

/* The four colours and the tile bitmap of a styled object whose record
   lies at 128 and whose colours start at c. */
template <typename T>
void style_out(Rec &r, T *o, const Layout &l, int c, const char *bitmap)
{
    // The style block takes 4 x 32 bytes of colours and 256 of bitmap name, 384 in all. From 216
    // it ends at 600, and from 228, for arcs, at 612, which are the record sizes given to begin.
    r.opt(c, 32, o->ff);
    r.opt(c + 32, 32, o->fb);
    r.opt(c + 64, 32, o->pf);
    r.opt(c + 96, 32, o->pb);
    // An empty name counts as no bitmap. Only the presence word is then cleared; an older name may
    // remain in the field, but style_in does not aim bit at it.
    bool bit = bitmap && *bitmap;
    if (bit)
        r.s(c + 128, 256, bitmap);
    set_word(r, 128, l, offsetof(T, bit), bit);
}

// Counterpart of style_out, with the same offsets from c. Call it after unpack, which would
// otherwise overwrite the pointers set here. The text buffers must last as long as the object,
// because bit keeps pointing into one of them.
template <typename T>
void style_in(const In &in, T *o, const Layout &l, int c, char *ff, char *fb, char *pf, char *pb,
              char *bit)
{
    in.s(ff, c, 32);
    in.s(fb, c + 32, 32);
    in.s(pf, c + 64, 32);
    in.s(pb, c + 96, 32);
    in.s(bit, c + 128, 256);
    auto h = [&](size_t off) { return has(in, 128, l, off); };
    if (h(offsetof(T, bit)))
        o->bit = bit;
    colour(&o->ff, ff, h(offsetof(T, ff)));
    colour(&o->fb, fb, h(offsetof(T, fb)));
    colour(&o->pf, pf, h(offsetof(T, pf)));
    colour(&o->pb, pb, h(offsetof(T, pb)));
}

}  // namespace

// Writes a styled rectangle. pack has to come before style_out, which corrects the presence word
// of bit according to the bitmap argument.
int pr_nrect_write(FILE *fp, Ktnrect *nrect, char *label, char *bitmap)
{
    if (!nrect)
        return 999;
    Rec r;
    begin(fp, r, KONRECT, 600, label);
    pack(nrect, L_NRECT, r.p(128));
    style_out(r, nrect, L_NRECT, 216, bitmap);
    return finish(fp, r);
}

int pr_nrect_read(FILE *fp, ST_FIL_NRECT *dat)
{
    In in;
    if (!dat || !load(fp, in, 600))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->nrect, L_NRECT, in.p(128));
    style_in(in, &dat->nrect, L_NRECT, 216, dat->ff, dat->fb, dat->pf, dat->pb, dat->bit);
    return 0;
}

// Same steps as for the styled rectangle, but the arc's fields are 12 bytes longer, so its style
// block starts at 228.
int pr_narc_write(FILE *fp, Ktnarc *narc, char *label, char *bitmap)
{
    if (!narc)
        return 999;
    Rec r;
    begin(fp, r, KONARC, 612, label);
    pack(narc, L_NARC, r.p(128));
    style_out(r, narc, L_NARC, 228, bitmap);
    return finish(fp, r);
}

int pr_narc_read(FILE *fp, ST_FIL_NARC *dat)
{
    In in;
    if (!dat || !load(fp, in, 612))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->narc, L_NARC, in.p(128));
    style_in(in, &dat->narc, L_NARC, 228, dat->ff, dat->fb, dat->pf, dat->pb, dat->bit);
    return 0;
}

// Writes a styled polygon. The fixed part has the rectangle's size and style offset, and the
// points follow it as a tail.
int pr_npoly_write(FILE *fp, Ktnpoly *npoly, char *label, char *bitmap)
{
    if (!npoly)
        return 999;
    Rec r;
    begin(fp, r, KONPOLY, 600, label);
    pack(npoly, L_NPOLY, r.p(128));
    style_out(r, npoly, L_NPOLY, 216, bitmap);
    add_points(r, npoly->pc, npoly->pt);
    return finish(fp, r);
}

// The style is restored first and the points last, so their status becomes the result. The pc used
// to size the tail is the one unpack has just taken from the file.
int pr_npoly_read(FILE *fp, ST_FIL_NPOLY *dat)
{
    In in;
    if (!dat || !load(fp, in, 600))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->npoly, L_NPOLY, in.p(128));
    style_in(in, &dat->npoly, L_NPOLY, 216, dat->ff, dat->fb, dat->pf, dat->pb, dat->bit);
    return read_points(in, &dat->npoly.pc, &dat->npoly.pt, "NEW Poly Data");
}

/* ------------------------------------------------------------------ */
/* Simple controls                                                     */
/* ------------------------------------------------------------------ */

/*
 * pr_button_write --
 *      Write a button: symbol from the symbol text (emptied without one,
 *      and sym made present when the font is -1, X bitmap data), bid
 *      present with the identifier text or absent without it, the two
 *      callback names and the six colours.  The reserved pixmap field is
 *      left as it is.  0 or 999.
 */
int pr_button_write(FILE *fp, Ktbutn *button, char *label, char *symbol, char *call1,
                    char *call2, char *button_id)
{
    if (!button)
        return 999;
    Rec r;
    begin(fp, r, KOBUTN, 1004, label);
    pack(button, L_BUTN, r.p(128));
    if (symbol) {
        r.s(220, 256, symbol);
    } else {
        r.s(220, 256, "");
        // The reader and this writer agree that a button with font -1 has a sym even when no
        // symbol text is given, so the word is set although the field is empty.
        if (button->font == -1)
            set_word(r, 128, L_BUTN, offsetof(Ktbutn, sym), true);
    }
    if (button_id)
        r.s(476, 80, button_id);
    // Written in both cases, so the argument overrides whatever pack made of button->bid. Without
    // an identifier the word is cleared, and text left in the field from an earlier record is
    // ignored on reading.
    set_word(r, 128, L_BUTN, offsetof(Ktbutn, bid), button_id != NULL);
    r.opt(556, 64, call1);
    r.opt(620, 64, call2);
    r.opt(812, 32, button->pc1);
    r.opt(844, 32, button->pc2);
    r.opt(876, 32, button->hc1);
    r.opt(908, 32, button->hc2);
    r.opt(940, 32, button->sc1);
    r.opt(972, 32, button->sc2);
    return finish(fp, r);
}

// Copies every text into dat, then sets the button's pointers from the presence words. The pixmap
// text is carried along in dat, but no member of the button is aimed at it.
int pr_button_read(FILE *fp, ST_FIL_BUTN *dat)
{
    In in;
    if (!dat || !load(fp, in, 1004))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->butn, L_BUTN, in.p(128));
    in.s(dat->symbol, 220, 256);
    in.s(dat->bid, 476, 80);
    in.s(dat->call1, 556, 64);
    in.s(dat->call2, 620, 64);
    in.s(dat->pixmap, 684, 128);
    in.s(dat->pc1, 812, 32);
    in.s(dat->pc2, 844, 32);
    in.s(dat->hc1, 876, 32);
    in.s(dat->hc2, 908, 32);
    in.s(dat->sc1, 940, 32);
    in.s(dat->sc2, 972, 32);
    auto h = [&](size_t off) { return has(in, 128, L_BUTN, off); };
    Ktbutn *b = &dat->butn;
    // Font -1 is enough on its own, so sym is not left unset for a bitmap button even if the file
    // lacks the presence word.
    if (h(offsetof(Ktbutn, sym)) || b->font == -1)
        b->sym = dat->symbol;
    if (h(offsetof(Ktbutn, bid)))
        aim(b->bid, dat->bid);
    // After reading, the callback members refer to the callback names in dat and not to functions.
    // The names have to be resolved before such a member can be called.
    if (h(offsetof(Ktbutn, subon)))
        aim(b->subon, dat->call1);
    if (h(offsetof(Ktbutn, suboff)))
        aim(b->suboff, dat->call2);
    colour(&b->pc1, dat->pc1, h(offsetof(Ktbutn, pc1)));
    colour(&b->pc2, dat->pc2, h(offsetof(Ktbutn, pc2)));
    colour(&b->hc1, dat->hc1, h(offsetof(Ktbutn, hc1)));
    colour(&b->hc2, dat->hc2, h(offsetof(Ktbutn, hc2)));
    colour(&b->sc1, dat->sc1, h(offsetof(Ktbutn, sc1)));
    colour(&b->sc2, dat->sc2, h(offsetof(Ktbutn, sc2)));
    // No event data is stored in the record, so the pointer starts out as NULL.
    b->event = NULL;
    return 0;
}

// Writes a single-line input with its identifier, two callback names and two colours. The text
// currently typed in the buffer is not saved; the reader makes a fresh one.
int pr_input_write(FILE *fp, Ktinput *input, char *label, char *id, char *callb, char *calle)
{
    if (!input)
        return 999;
    Rec r;
    begin(fp, r, KOINPUT, 464, label);
    pack(input, L_INPUT, r.p(128));
    r.opt(192, 80, id);
    r.opt(272, 64, callb);
    r.opt(336, 64, calle);
    r.opt(400, 32, input->fc);
    r.opt(432, 32, input->bc);
    return finish(fp, r);
}

/*
 * pr_input_read --
 *      Read a single-line input; its text buffer is new and empty, len x 2
 *      + 2 bytes (none when len is 0).  999 for a short record or a
 *      negative or too large len.
 */
int pr_input_read(FILE *fp, ST_FIL_INPUT *dat)
{
    In in;
    if (!dat || !load(fp, in, 464))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->input, L_INPUT, in.p(128));
    in.s(dat->id, 192, 80);
    in.s(dat->callb, 272, 64);
    in.s(dat->calle, 336, 64);
    in.s(dat->fc, 400, 32);
    in.s(dat->bc, 432, 32);
    Ktinput *o = &dat->input;
    // Tested before anything is aimed or allocated, since a negative len would make the buffer
    // size below meaningless.
    if (o->len < 0)
        return 999;
    auto h = [&](size_t off) { return has(in, 128, L_INPUT, off); };
    if (h(offsetof(Ktinput, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktinput, subb)))
        aim(o->subb, dat->callb);
    if (h(offsetof(Ktinput, sube)))
        aim(o->sube, dat->calle);
    colour(&o->fc, dat->fc, h(offsetof(Ktinput, fc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktinput, bc)));
    // A len of 10 gives 22 bytes: two per character and two for the end. The long long constant
    // keeps the size from overflowing for a len near INT_MAX.
    if (o->len != 0 && in.area(&o->buff, 2LL * o->len + 2, "input object Buff") != 0)
        return 999;
    return 0;
}

// Writes a scroll bar: the callback name at 192 and four colour texts from 256 to the end at 384.
int pr_sbar_write(FILE *fp, Ktsbar *sbar, char *label, char *call)
{
    if (!sbar)
        return 999;
    Rec r;
    begin(fp, r, KOSBAR, 384, label);
    pack(sbar, L_SBAR, r.p(128));
    r.opt(192, 64, call);
    r.opt(256, 32, sbar->pc);
    r.opt(288, 32, sbar->bc);
    r.opt(320, 32, sbar->hc1);
    r.opt(352, 32, sbar->hc2);
    return finish(fp, r);
}

// Reads a scroll bar. As with buttons, sub is aimed at the name held in dat, so dat must outlive
// the use of that pointer.
int pr_sbar_read(FILE *fp, ST_FIL_SBAR *dat)
{
    In in;
    if (!dat || !load(fp, in, 384))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->sbar, L_SBAR, in.p(128));
    in.s(dat->call, 192, 64);
    in.s(dat->pc, 256, 32);
    in.s(dat->bc, 288, 32);
    in.s(dat->hc1, 320, 32);
    in.s(dat->hc2, 352, 32);
    auto h = [&](size_t off) { return has(in, 128, L_SBAR, off); };
    Ktsbar *o = &dat->sbar;
    if (h(offsetof(Ktsbar, sub)))
        aim(o->sub, dat->call);
    colour(&o->pc, dat->pc, h(offsetof(Ktsbar, pc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktsbar, bc)));
    colour(&o->hc1, dat->hc1, h(offsetof(Ktsbar, hc1)));
    colour(&o->hc2, dat->hc2, h(offsetof(Ktsbar, hc2)));
    return 0;
}

int pr_poit_write(FILE *fp, Ktpoit *poit, char *label, char *id, char *call)
{
    if (!poit)
        return 999;
    Rec r;
    begin(fp, r, KOPOIT, 316, label);
    pack(poit, L_POIT, r.p(128));
    // Unlike the button's identifier, a missing id does not clear the presence word: the one pack
    // made from poit->pid stays, and so does the text already in the field.
    if (id) {
        r.s(172, 80, id);
        set_word(r, 128, L_POIT, offsetof(Ktpoit, pid), true);
    }
    r.opt(252, 64, call);
    return finish(fp, r);
}

/*
 * pr_poit_read, pr_move_read --
 *      A record too short to read still has its presence-word pointers
 *      aimed (at what arrived, the rest taken as zeros) before 999.
 */
int pr_poit_read(FILE *fp, ST_FIL_POIT *dat)
{
    In in;
    if (!dat || !fp)
        return 999;
    // The result is kept instead of returning at once, so the pointers below are set for a short
    // record too. This is also why fp is tested separately above.
    bool whole = load(fp, in, 316);
    head(&dat->hed, in);
    unpack(&dat->poit, L_POIT, in.p(128));
    in.s(dat->id, 172, 80);
    in.s(dat->call, 252, 64);
    auto h = [&](size_t off) { return has(in, 128, L_POIT, off); };
    if (h(offsetof(Ktpoit, pid)))
        aim(dat->poit.pid, dat->id);
    if (h(offsetof(Ktpoit, sub)))
        aim(dat->poit.sub, dat->call);
    return whole ? 0 : 999;
}

// Writes a move object. The callback name at 168 is the only text and fills the record up to 232.
int pr_move_write(FILE *fp, Ktmove *move, char *label, char *call)
{
    if (!move)
        return 999;
    Rec r;
    begin(fp, r, KOMOVE, 232, label);
    pack(move, L_MOVE, r.p(128));
    r.opt(168, 64, call);
    return finish(fp, r);
}

// Follows pr_poit_read: the callback pointer is set from whatever arrived and the failure is
// reported afterwards.
int pr_move_read(FILE *fp, ST_FIL_MOVE *dat)
{
    In in;
    if (!dat || !fp)
        return 999;
    bool whole = load(fp, in, 232);
    head(&dat->hed, in);
    unpack(&dat->move, L_MOVE, in.p(128));
    in.s(dat->call, 168, 64);
    if (has(in, 128, L_MOVE, offsetof(Ktmove, sub)))
        aim(dat->move.sub, dat->call);
    return whole ? 0 : 999;
}

int pr_itext_write(FILE *fp, Ktitext *itext, char *label, char *id, char *callb, char *calle)
{
    if (!itext)
        return 999;
    Rec r;
    begin(fp, r, KOITEXT, 468, label);
    pack(itext, L_ITEXT, r.p(128));
    // A given id forces the presence word on after pack. Without one, the word follows itext->id
    // and the text field is not touched.
    if (id) {
        r.s(196, 80, id);
        set_word(r, 128, L_ITEXT, offsetof(Ktitext, id), true);
    }
    r.opt(276, 64, callb);
    r.opt(340, 64, calle);
    r.opt(404, 32, itext->fc);
    r.opt(436, 32, itext->bc);
    return finish(fp, r);
}

/*
 * pr_itext_read --
 *      Read a multi-line input; c and l are clamped to 1..9999 and its
 *      text buffer is new and empty, (c x l + 1) x 2 bytes.  0 or 999.
 */
int pr_itext_read(FILE *fp, ST_FIL_ITEXT *dat)
{
    In in;
    if (!dat || !load(fp, in, 468))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->itext, L_ITEXT, in.p(128));
    in.s(dat->id, 196, 80);
    in.s(dat->callb, 276, 64);
    in.s(dat->calle, 340, 64);
    in.s(dat->fc, 404, 32);
    in.s(dat->bc, 436, 32);
    Ktitext *o = &dat->itext;
    // Has to run before the buffer size is worked out in the last line. Raw values from the file
    // could make the product negative or far too large.
    pr_itext_hosei(o);
    auto h = [&](size_t off) { return has(in, 128, L_ITEXT, off); };
    if (h(offsetof(Ktitext, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktitext, subb)))
        aim(o->subb, dat->callb);
    if (h(offsetof(Ktitext, sube)))
        aim(o->sube, dat->calle);
    colour(&o->fc, dat->fc, h(offsetof(Ktitext, fc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktitext, bc)));
    // With c 80 and l 25 this asks for (2000 + 1) x 2 = 4002 bytes. The result of the allocation
    // is the result of the read, after all other fields have been set.
    return in.area(&o->text, ((long long)o->c * o->l + 1) * 2, "itext object Buff");
}

/* ------------------------------------------------------------------ */
/* Grid settings and groups                                            */
/* ------------------------------------------------------------------ */

int pr_config_write(FILE *fp, ST_CONFIG *conf)
{
    if (!fp || !conf)
        return 999;
    // The caller's structure is changed, not just the file: mode always ends up as the
    // configuration type.
    conf->mode = BRVX_CONFIG;
    Rec r;
    // Starts from zeros instead of calling begin, so nothing of an earlier configuration record is
    // kept. pr_config_pack then fills the 96 bytes.
    r.b.assign(96, 0);
    pr_config_pack(conf, (char *)r.p(0));
    return finish(fp, r);
}

// Loads the 96 bytes and leaves the decoding to pr_config_unpack; any non-zero result from it is
// turned into 999.
int pr_config_read(FILE *fp, ST_CONFIG *dat)
{
    In in;
    if (!dat || !load(fp, in, 96, false))
        return 999;
    return pr_config_unpack((char *)in.b.data(), 96, dat) == 0 ? 0 : 999;
}

/*
 * pr_group_write --
 *      Write a group record (mode set to -3) and its cnt member labels in
 *      120-byte slots.  999 without writing for a negative cnt.
 */
int pr_group_write(FILE *fp, ST_FIL_GROUP *group)
{
    if (!fp || !group || group->cnt < 0)
        return 999;
    // Set in the caller's structure as well, so after writing, group->mode holds the group type
    // whatever it held before.
    group->mode = BRVX_GROUP;
    Rec r;
    r.b.assign(144, 0);
    r.i(0, group->mode);
    r.i(4, group->flag);
    r.s(8, 120, group->name);
    r.i(128, group->type);
    r.i(132, group->struc);
    r.i(136, group->cnt);
    // Records whether there was a label array. pr_group_read does not consult this word; it goes
    // by cnt alone.
    r.word(140, group->label != NULL);
    // A group with 2 members makes a file of 144 + 2 x 120 = 384 bytes. The reader relies on this
    // fixed spacing to check cnt against the file length.
    for (int k = 0; k < group->cnt; k++) {
        unsigned char slot[120];
        // Without a label array the slots are still written, with empty text, so that cnt and the
        // number of slots agree.
        put_text(slot, sizeof slot, group->label ? group->label[k] : "");
        r.add(slot, sizeof slot);
    }
    return finish(fp, r);
}

/*
 * pr_group_read --
 *      Read a group record and its member labels into a new array of cnt
 *      label copies (NULL when cnt is 0).  999 for a short record, a name
 *      without its NUL, or a cnt that is negative or beyond the file.
 */
int pr_group_read(FILE *fp, ST_FIL_GROUP *dat)
{
    In in;
    if (!dat || !load(fp, in, 144))
        return 999;
    dat->mode = in.i(0);
    dat->flag = in.i(4);
    in.s(dat->name, 8, 120);
    dat->type = in.i(128);
    dat->struc = in.i(132);
    dat->cnt = in.i(136);
    // Cleared before the count is checked, so that the early returns below do not leave a stray
    // pointer in dat.
    dat->label = NULL;
    // The multiplication is done in 64 bits. In 32 bits a large cnt could wrap round to a small
    // size and pass the comparison.
    if (dat->cnt < 0 || 120LL * dat->cnt > in.left)
        return 999;
    if (dat->cnt == 0)
        return 0;
    char *p = NULL;
    // The array holds pointers of the running program, so its size depends on the platform, unlike
    // the 120-byte slots in the file.
    if (in.area(&p, (long long)sizeof(char *) * dat->cnt, "Group Label") != 0)
        return 999;
    dat->label = (char **)p;
    for (int k = 0; k < dat->cnt; k++) {
        unsigned char slot[120];
        if (!in.read(slot, sizeof slot))
            return 999;
        char text[120];
        get_text(text, slot, sizeof slot);
        // Each label becomes an allocation of its own, separate from the array. If one fails, the
        // labels before it are already in dat->label.
        if (pr_strcpy_malloc(&dat->label[k], text) != 0)
            return 999;
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Writing a record file whole                                         */
/* ------------------------------------------------------------------ */

int pr_obj_file_open(char *path, FILE **fp, char *tmp)
{
    // Cleared before any check, so a refused call leaves the caller with a NULL stream. On success
    // the caller gets a temporary file holding the old record's bytes, positioned at the start,
    // and hands it with tmp to pr_obj_file_close to finish.
    if (fp)
        *fp = NULL;
    if (!path || !fp || !tmp || !*path || pr_file_length_check(path))
        return 999;
    std::string leaf, t;
    int dir = gl::open_parent(path, true, &leaf);
    if (dir < 0)
        return 999;
    // Length of the directory part with its slash: for "a/b/rec" the leaf is "rec" and dlen is 4.
    // It is used below to put the temporary name behind the same prefix.
    size_t dlen = strlen(path) - leaf.size();
    // Keeps 8 characters free for a temporary name longer than leaf, because the full name is
    // copied into tmp further down. The caller's tmp should hold BRVX_PATH_MAX bytes.
    if (strlen(path) + 8 >= BRVX_PATH_MAX) {
        close(dir);
        return 999;
    }
    /* the old record; in the work directory never through a link */
    int nofollow = gl::work_path(path) ? O_NOFOLLOW : 0;
    // O_NONBLOCK keeps the open from waiting if the name turns out to be a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. The type is checked afterwards.
    int old = openat(dir, leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | nofollow);
    // Only a missing file means a new record. Any other failure, such as a refused link or missing
    // permission, ends here, since going on would replace an existing record with one built from
    // nothing.
    if (old < 0 && errno != ENOENT) {
        close(dir);
        return 999;
    }
    struct stat st;
    mode_t mode;
    if (old >= 0) {
        // The check is made on the open descriptor, so it describes the very file whose bytes are
        // copied below.
        if (fstat(old, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(old);
            close(dir);
            return 999;
        }
        // The new file takes over the permission bits of the one it will replace; otherwise a
        // rewrite would change who can read the record.
        mode = st.st_mode & 0777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
        // new record gets 0666 less 022, which is 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int fd = gl::make_temp(dir, leaf, &t);
    FILE *f = NULL;
    if (fd >= 0) {
        fchmod(fd, mode);
        // Opened for reading as well, since the writers look at the old bytes. fdopen does not
        // truncate, even with "w+".
        f = fdopen(fd, "w+");
        if (!f)
            close(fd);
    }
    bool ok = f != NULL;
    if (ok && old >= 0) {
        char buf[4096];
        ssize_t n;
        // Copies the old record until read returns 0. An interrupted read is tried again; any
        // other error or a short fwrite clears ok and ends the loop.
        while (ok && (n = read(old, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0 && fwrite(buf, 1, (size_t)n, f) == (size_t)n;
        }
    }
    if (old >= 0)
        close(old);
    // Flushing here brings out errors that fwrite had only buffered, such as a full disk, while
    // the temporary file can still be removed by name.
    if (!ok || fflush(f) != 0) {
        if (f)
            fclose(f);
        if (fd >= 0)
            unlinkat(dir, t.c_str(), 0);
        close(dir);
        return 999;
    }
    close(dir);
    // Returns to the start for the caller. C also requires a repositioning or flush between
    // writing to a stream and reading from it.
    rewind(f);
    // Same directory prefix as path, new last part. pr_obj_file_close compares this prefix with
    // that of path, so tmp must be passed on unchanged.
    std::string full = std::string(path, dlen) + t;
    memcpy(tmp, full.c_str(), full.size() + 1);
    *fp = f;
    return 0;
}

/*
 * pr_obj_file_close --
 *      Finish a record file opened by pr_obj_file_open: with result 0 and
 *      everything written and synced, the temporary file replaces path;
 *      else it is removed.  Both names are reached through the same
 *      directory, opened without following links.  0 or 999.
 */
int pr_obj_file_close(FILE *fp, char *tmp, char *path, int result)
{
    if (!fp || !tmp || !path)
        return 999;
    // The order matters: fflush hands the buffered bytes to the system and fsync then puts them on
    // the disk. Syncing first would miss what is still in the buffer, and renaming without it
    // could leave an incomplete record after a crash.
    bool ok = result == 0 && fflush(fp) == 0 && !ferror(fp) && fsync(fileno(fp)) == 0;
    // The stream is closed whatever the result, so the caller must not use fp again. A failing
    // close counts as a failed write.
    if (fclose(fp) != 0)
        ok = false;
    std::string leaf;
    int dir = gl::open_parent(path, false, &leaf);
    const char *tleaf = strrchr(tmp, '/');
    tleaf = tleaf ? tleaf + 1 : tmp;
    size_t dlen = strlen(path) - leaf.size();
    /* the temporary file lies beside path */
    bool beside = dir >= 0 && (size_t)(tleaf - tmp) == dlen && strncmp(tmp, path, dlen) == 0;
    // Without the directory there is nothing to rename in, so the temporary file is removed by its
    // full name.
    if (dir < 0) {
        gl::unlink_file(tmp);
        return 999;
    }
    // The last part of tmp is only meaningful in the directory it came from. If the prefixes
    // differ, nothing is renamed or removed, because tleaf in this directory could be an unrelated
    // file.
    if (!beside) {
        close(dir);
        return 999;
    }
    // Within one directory the rename replaces path in a single step, so others see either the old
    // record or the complete new one. After any failure the temporary file goes and the old record
    // stays as it was.
    if (!ok || renameat(dir, tleaf, dir, leaf.c_str()) != 0) {
        unlinkat(dir, tleaf, 0);
        close(dir);
        return 999;
    }
    close(dir);
    return 0;
}
