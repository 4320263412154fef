/*
 * kitmod028.cpp - the multi-line text NTEXT and its viewport VTEXT.
 *
 * An NTEXT edits a NUL-terminated text in a buffer of the application of
 * `size` + 1 bytes.  The text is wrapped into display lines of the wrap
 * width `mc` (a newline ends a line and counts one column; a double-width
 * character never splits) and shown in a viewport of c columns by l
 * lines.  The text is drawn and hit-tested through an internal object of
 * type -2 (VTEXT), entered into the viewport panel: the owning panel, or a
 * child window of it when the text has scroll bars, which then come and go
 * with the size of the content.  The same record serves as the inner text
 * of a single-line input (type -10) and of an item text (type -11).
 *
 * Positions are pairs (display line, column).  Every edit keeps the text
 * within the buffer: text that does not fit (in bytes, or past the line
 * limit `ml`) is cut from what is being inserted, whole characters at a
 * time, and the bell rings; the text already in the buffer stays.
 *
 * Japanese input goes through the front end the data fields use
 * (kit::jp_key and its kin); committed text, from the built-in
 * conversion or an input method, enters through TKntkin.  The pending
 * clauses are drawn over the text from the caret on by TKntjtx.
 */
#include "kitmod.h"
#include "jpn.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

KIT_MODULE_VERSION(kitmod028, "Version 3.0.13-071227  Update '07.12.27");

/* The input method support, which a build may lack. */
#pragma weak TKximlevel
#pragma weak TKximmode
#pragma weak TKxicfocus
#pragma weak TKxicpoint

static int TKnt_vsb(Ktcore *core, int bp, Ktnsbar *sbar);
static int TKnt_hsb(Ktcore *core, int bp, Ktnsbar *sbar);
static void TKntmax(Ktntext *ntext, int nc, int nl, int *mc, int *ml);
static void TKntinf(Ktcore *core, int mode, Ktntext *ntext);
static void TKntchg(Ktcore *core, Ktntext *ntext);
static void TKntmod(Ktcore *core, Ktntext *ntext);
static int pr_GetPtrFromPos(Ktntext *ntext, int lp, int cp, char **ptr);
static int pr_GetPosFromPtr(Ktntext *ntext, char *ptr, int *lp, int *cp);
static void TKntain(Ktcore *core, Ktntext *ntext, int code);
static void TKntkin(Ktcore *core, Ktntext *ntext, char *text);
static void TKntkdel(Ktcore *core, Ktntext *ntext, int code);
static void TKntkmov(Ktcore *core, Ktntext *ntext, int code);
static int TKntank(Ktcore *core, Ktntext *ntext, int code);
static int TKntknj(Ktcore *core, Ktntext *ntext, int code);

namespace {

char kBarTrough[] = "#168168168";
char kBarFace[] = "#192192192";
char kBarLight[] = "#255255255";
char kBarDark[] = "#084084084";
char kBlackBorder[] = "#000000000";
char kViewportName[] = "ntext_win";
char kBack[] = "back";

/* The scroll bars of a multi-line text, owned by it (their id). */
const Ktnsbar v_sbar = {{-12, NULL, 0x105}, 16, 0, 0, 16, 0, 100, 100, 0, kBarTrough, kBarFace,
                        kBarLight, kBarDark, 0, TKnt_vsb, NULL};
const Ktnsbar h_sbar = {{-12, NULL, 0x105}, 17, 0, 0, 0, 16, 100, 100, 0, kBarTrough, kBarFace,
                        kBarLight, kBarDark, 0, TKnt_hsb, NULL};

/* The viewport window: an inner clip window without title parts. */
const Ktpanel vport_org = {6, 0, 0, 0, 0, 0, 0, 0, 0, kViewportName, NULL, NULL,
                           NULL, kBlackBorder, NULL, 0};

int code_of(const Ktobj *obj) { return TKotype(obj->type); }

bool is_ntext(const Ktntext *t)
{
    int c = code_of(&t->hed);
    return c == KONTEXT || c == -10 || c == -11;
}

Ktjpinf *jpinf(Ktntinf *inf) { return (Ktjpinf *)&inf->jmode; }

bool im_open(Ktcore *core) { return core && core->root && core->root->xim; }

void bell(Ktcore *core)
{
    if (core)
        TKbell(core);
}

/* Whether core is still an open panel of an open display. */
bool panel_open(Ktcore *core)
{
    return core && TKchkcore2(core) && core->stat >= 0;
}

/* ---- characters ------------------------------------------------- */

/* Bytes of the character at p (0 at the end; a lead byte without its
   trail counts one). */
int char_bytes(const char *p)
{
    if (!*p)
        return 0;
    return ismoji((unsigned char)*p) == 0 ? 1 : (p[1] ? 2 : 1);
}

int char_cols(const char *p)
{
    if (!*p)
        return 0;
    return ismoji((unsigned char)*p) == 2 ? 2 : 1;
}

/* The longest prefix of s, whole characters only, of at most max bytes. */
int whole_prefix(const char *s, int max)
{
    int n = 0;
    while (s[n]) {
        int b = char_bytes(s + n);
        if (b == 1 && ismoji((unsigned char)s[n]) != 0)
            break;      /* a lead byte whose trail is missing */
        if (n + b > max)
            break;
        n += b;
    }
    return n;
}

/* ---- geometry ----------------------------------------------------- */

struct Geo {
    int x, y, c, l;     /* position and visible size */
    int fw, fh;         /* cell of the even font slot */
    int wh;             /* frame width */
    int W, H;           /* outer frame */
    int tx, ty, tw, th; /* text area */
};

void cell(Ktcore *core, int font, int *fw, int *fh)
{
    Ktfinf *fnt = core && core->fnt ? core->fnt : (core && core->root ? core->root->fnt : NULL);
    int slot = font / 2 * 2;
    if (slot < 0 || slot > 254)
        slot = 0;
    if (fnt && !fnt[slot].fid)
        slot = 0;
    *fw = fnt && fnt[slot].w > 0 ? fnt[slot].w : 1;
    *fh = fnt && fnt[slot].h > 0 ? fnt[slot].h : 1;
}

Geo geo(Ktcore *core, Ktntext *t)
{
    Geo g;
    g.x = t->x;
    g.y = t->y;
    g.c = t->c;
    g.l = t->l;
    TKgeometry(core, (Ktobj *)t, &g.x, &g.y, &g.c, &g.l);
    cell(core, t->font, &g.fw, &g.fh);
    g.wh = (int)((unsigned)t->mode >> 16);
    if (g.wh == 0)
        g.wh = 1;
    bool ruled = t->mode & 4;
    g.W = 2 * g.wh + g.c * g.fw + 2;
    g.H = 2 * g.wh + (g.fh + 3) * g.l + (ruled ? 1 : -1);
    g.tx = g.x + g.wh + 1;
    g.ty = g.y + g.wh + 1;
    g.tw = g.c * g.fw;
    g.th = (g.fh + 3) * g.l + (ruled ? -1 : -3);
    return g;
}

/* The metrics the text is drawn with, from the owning panel. */
void metrics(Ktntext *t, int *fw, int *fh)
{
    cell(t->inf ? t->inf->core : NULL, t->font, fw, fh);
}

/* ---- the text model ------------------------------------------------ */

/* Wrap width, at least 1. */
int wrap(const Ktntext *t) { return t->mc > 0 ? t->mc : 1; }

/* Bytes of the display line that starts at p: at most the wrap width in
   columns, ending after a newline; a double-width character wider than
   the whole wrap width takes a line of its own. */
int line_bytes(const Ktntext *t, const char *p)
{
    if (!*p)
        return 0;
    int n = TKltext(const_cast<char *>(p), wrap(t));
    if (n <= 0)
        n = char_bytes(p);
    return n;
}

/* Columns of n bytes at p (a newline counts one). */
int cols_of(const char *p, int n)
{
    return n > 0 ? chrnlen(const_cast<char *>(p), n) : 0;
}

/* Byte offset of the character that holds column col of the line of n
   bytes at p; n for a column at or past the line's end. */
int byte_in_line(const char *p, int n, int col)
{
    int b = 0, c = 0;
    while (b < n && p[b]) {
        int w = char_cols(p + b);
        if (c + w > col)
            break;
        c += w;
        b += char_bytes(p + b);
    }
    return b < n ? b : n;
}

/* Column at which byte b of the line at p starts. */
int col_in_line(const char *p, int b)
{
    return cols_of(p, b);
}

/* Display lines the text holds (not counting the empty line a caret
   after a final newline stands on), walking at most limit lines; *rest
   gets what remains after them. */
int count_lines(const Ktntext *t, const char *text, int limit, const char **rest)
{
    int n = 0;
    const char *p = text;
    while (*p && n < limit) {
        p += line_bytes(t, p);
        n++;
    }
    if (rest)
        *rest = p;
    return n;
}

/* Buffer length, never reading past the buffer's size + 1 bytes. */
int text_len(const Ktntext *t)
{
    if (!t->text)
        return 0;
    size_t cap = t->size > 0 ? (size_t)t->size : 0;
    return (int)strnlen(t->text, cap + 1);
}

/* Whether a position comes before another. */
bool before(int l1, int c1, int l2, int c2)
{
    return l1 < l2 || (l1 == l2 && c1 < c2);
}

bool has_selection(const Ktntinf *inf)
{
    return inf->scp >= 0 && inf->slp >= 0 && inf->ecp >= 0 && inf->elp >= 0;
}

void clear_selection(Ktntinf *inf)
{
    inf->scp = inf->slp = inf->ecp = inf->elp = -1;
}

bool in_selection(const Ktntinf *inf, int lp, int cp)
{
    if (!has_selection(inf))
        return false;
    return !before(lp, cp, inf->slp, inf->scp) && !before(inf->elp, inf->ecp, lp, cp);
}

/* ---- the viewport -------------------------------------------------- */

bool has_window(const Ktntinf *inf) { return inf->vcore && inf->vcore != inf->core; }

bool holds_input(Ktntext *t)
{
    Ktntinf *inf = t->inf;
    if (!inf || !inf->core || !inf->core->root || !inf->vtext || !inf->vtext->event)
        return false;
    return inf->core->root->input == (QID)inf->vtext->event;
}

/* The wrapper's flg (an input or item text around this text). */
void wrapper_flag(Ktntext *t, int v)
{
    if (!t->id)
        return;
    if (t->mode & 0x100)
        ((Ktinput *)t->id)->flg = v;
    else if (t->mode & 0x200)
        ((Ktitext *)t->id)->flg = v;
}

/* Take the shown size from g, work out the content's extent and keep the
   scroll position inside it. */
void fit_extent(Ktntext *ntext, Ktntinf *inf, const Geo &g)
{
    inf->c = g.c;
    inf->l = g.l;
    TKntmax(ntext, g.c, g.l, &inf->mc, &inf->ml);
    if (inf->sl + g.l > inf->ml)
        inf->sl = inf->ml - g.l;
    if (inf->sl < 0)
        inf->sl = 0;
    if (inf->sc + g.c > inf->mc)
        inf->sc = inf->mc - g.c;
    if (inf->sc < 0)
        inf->sc = 0;
}

/* The viewport window's description: the text area, in bc or, for
   "back", in the owner's background (a copy kept in back; a name that
   does not fit there is not cut into another colour: the owner's own
   string is used). */
Ktpanel viewport_desc(Ktcore *core, Ktntext *t, Ktntinf *inf, const Geo &g, int cid)
{
    Ktpanel p = vport_org;
    p.type = core->type >= 100 ? 106 : 6;
    p.wx = g.tx;
    p.wy = g.ty;
    p.ww = g.tw > 0 ? g.tw : 1;
    p.wh = g.th > 0 ? g.th : 1;
    p.cid = cid;
    p.bg = t->bc;
    if (t->bc && strcmp(t->bc, "back") == 0) {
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

/* Open the viewport window; the owning panel stays the viewport when
   the window cannot be made (a pixmap panel has no child windows). */
void open_viewport(Ktcore *core, Ktntext *t, Ktntinf *inf, const Geo &g)
{
    inf->vcore = core;
    if (core->type % 100 == 5 || !core->kit)
        return;
    Ktpanel p = viewport_desc(core, t, inf, g, core->ucid);
    Ktcore *vc = TKopen(core->root, core->kit, &p);
    if (!vc)
        return;
    TKparcursor(core, vc);
    inf->vcore = vc;
    inf->mf = 1;
}

/* ---- scroll bars --------------------------------------------------- */

void place_bar(Ktnsbar *b, bool vertical, const Geo &g)
{
    if (vertical) {
        b->x = g.x + g.W;
        b->y = g.y;
        b->w = TKsbwidth(16);
        b->h = g.H;
    } else {
        b->x = g.x;
        b->y = g.y + g.H;
        b->w = g.W;
        b->h = TKsbwidth(16);
    }
}

Ktnsbar *new_bar(Ktntext *t, bool vertical, const Geo &g, int ll, int bl, int bp)
{
    Ktnsbar *b = (Ktnsbar *)TKmalloc(sizeof(Ktnsbar));
    *b = vertical ? v_sbar : h_sbar;
    b->mode = (b->mode & 0xFFFF) | (g.wh << 16);
    b->pc = t->pc;
    b->bc = t->pc;
    b->hc1 = t->hc;
    b->hc2 = t->sc;
    TKsbcolor(&b->pc, &b->bc);
    b->id = (XID)(uintptr_t)t;
    place_bar(b, vertical, g);
    b->ll = ll;
    b->bl = bl;
    b->bp = bp;
    return b;
}

/* Show a new bar: entered into the owning panel with its step, or only
   drawn for a text that is not entered. */
void show_new_bar(Ktcore *core, Ktntext *t, Ktnsbar *b, int step)
{
    if (t->hed.id) {
        TKentry(core, 0, b);
        TKnsbarinc(b, step);
    } else {
        TKnsbarinc(b, step);
        TKdisp(core, 0, (Ktobj *)b);
    }
}

void drop_bar(Ktcore *core, Ktntext *t, Ktnsbar **slot)
{
    Ktnsbar *b = *slot;
    if (!b)
        return;
    *slot = NULL;
    if (b->hed.id)
        TKdelete(core, 0, b);
    else if (core)
        TKerase(core, 0, b);
    (void)t;
    free(b);
}

/* Bring one bar in line with the content: made, updated or removed.
   With full the bar is redrawn whatever changed, else only when its
   maximum or position changed. */
void update_bar(Ktcore *core, Ktntext *t, bool vertical, const Geo &g, bool full)
{
    Ktntinf *inf = t->inf;
    Ktnsbar **slot = vertical ? &inf->vsbar : &inf->hsbar;
    bool enabled = t->mode & (vertical ? 0x10 : 0x20);
    int content = vertical ? inf->ml : inf->mc;
    int vis = vertical ? g.l : g.c;
    int pos = vertical ? inf->sl : inf->sc;
    int step = vertical ? inf->ih : inf->iw;
    if (!enabled || content <= vis) {
        drop_bar(core, t, slot);
        return;
    }
    if (!*slot) {
        *slot = new_bar(t, vertical, g, content, vis, pos);
        show_new_bar(core, t, *slot, step);
        return;
    }
    Ktnsbar *b = *slot;
    bool changed = b->ll != content || b->bp != pos;
    if (!full && !changed) {
        b->bl = vis;
        return;
    }
    if (full)
        TKdisp(core, 1, (Ktobj *)b);
    place_bar(b, vertical, g);
    b->ll = content;
    b->bl = vis;
    b->bp = pos;
    if (full)
        TKnsbarinc(b, step);
    if (b->event) {
        b->event->x = b->x;
        b->event->y = b->y;
        b->event->w = b->w;
        b->event->h = b->h;
    }
    TKdisp(core, 0, (Ktobj *)b);
}

/* ---- the line table ------------------------------------------------ */

/* Bytes of a line's slice block. */
int slice_block(int c) { return 2 * c + 6; }

/* Entries of a line table (it ends with an entry whose ct is -1). */
int table_lines(const Ktntw *ntw)
{
    int n = 0;
    while (ntw && ntw[n].ct != -1)
        n++;
    return n;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Positions                                                           */
/* ------------------------------------------------------------------ */

/*
 * TKntltxt --
 *      The start of display line lp of the text (walking at most to the
 *      end of the text) and in *len its bytes, 0 at or after the end.
 */
char *TKntltxt(Ktntext *ntext, int lp, int *len)
{
    if (len)
        *len = 0;
    if (!ntext || !ntext->text)
        return NULL;
    char *p = ntext->text;
    for (int i = 0; i < lp && *p; i++)
        p += line_bytes(ntext, p);
    if (len)
        *len = line_bytes(ntext, p);
    return p;
}

/*
 * pr_GetPtrFromPos --
 *      The buffer address of position (lp, cp): the start of line lp and
 *      the bytes of its first cp columns (never past the line).  Its
 *      offset from the start of the buffer; -1 without a buffer.
 */
static int pr_GetPtrFromPos(Ktntext *ntext, int lp, int cp, char **ptr)
{
    if (!ntext || !ntext->text) {
        if (ptr)
            *ptr = NULL;
        return -1;
    }
    int len = 0;
    char *p = TKntltxt(ntext, lp < 0 ? 0 : lp, &len);
    int n = cp > 0 ? TKltext(p, cp) : 0;
    if (n > len)
        n = len;
    if (ptr)
        *ptr = p + n;
    return (int)(p + n - ntext->text);
}

/*
 * pr_GetPosFromPtr --
 *      The position of the character at address ptr (or holding it): the
 *      buffer is walked from its start with the wrap rules, the final NUL
 *      counting as a one-column character.  0, or -1 (and -1, -1) without
 *      a buffer.
 */
static int pr_GetPosFromPtr(Ktntext *ntext, char *ptr, int *lp, int *cp)
{
    if (!ntext || !ntext->text) {
        *lp = *cp = -1;
        return -1;
    }
    int mc = wrap(ntext);
    int a = 0, n = 0;
    const char *p = ntext->text;
    for (;;) {
        int b = *p ? char_bytes(p) : 1;
        int w = *p ? char_cols(p) : 1;
        if (a > 0 && a + w > mc) {
            a = 0;
            n++;
        }
        if (p >= ptr || ptr < p + b || !*p)
            break;
        if (*p == '\n') {
            a = 0;
            n++;
        } else {
            a += w;
        }
        p += b;
    }
    *lp = n;
    *cp = a;
    return 0;
}

/*
 * TKntadpt --
 *      Advance the position (*lp, *cp) over len bytes of the text from its
 *      address: a newline, or a character that reaches or passes the wrap
 *      width, goes on to the next line (column 0 when it fitted on the old
 *      line, its width when it starts the new one); the walk stops before
 *      the line limit.
 */
void TKntadpt(Ktntext *ntext, int *cp, int *lp, int len)
{
    if (!ntext || !ntext->text || !cp || !lp)
        return;
    int mc = wrap(ntext), ml = ntext->ml > 0 ? ntext->ml : 1;
    char *p = NULL;
    pr_GetPtrFromPos(ntext, *lp, *cp, &p);
    /* the position may lie anywhere in the int range: the column and line
       are compared with the wrap width and the line limit in 64 bits, and
       len is counted down rather than added to the address */
    int c = *cp, l = *lp;
    for (long long left = len; left > 0 && *p;) {
        int b = char_bytes(p), w = char_cols(p);
        if (*p == '\n' || (long long)c + w >= mc) {
            if ((long long)l + 1 >= ml)
                break;
            bool fits = *p == '\n' || (long long)c + w == mc;
            l++;
            c = fits ? 0 : w;
        } else {
            c += w;
        }
        p += b;
        left -= b;
    }
    *cp = c;
    *lp = l;
}

namespace {

/* The caret or selection position for a wanted (l, c): the line at most
   the last content line (then the column is the content width), the
   column at most the line's last position and snapped to the start of
   its character. */
void normalise(Ktntext *t, int *l, int *c)
{
    Ktntinf *inf = t->inf;
    TKntmax(t, inf->c, inf->l, &inf->mc, &inf->ml);
    int line = *l, col = *c;
    if (line >= inf->ml) {
        line = inf->ml - 1;
        col = inf->mc;
    }
    if (line < 0)
        line = 0;
    if (col < 0)
        col = 0;
    int len = 0;
    char *p = TKntltxt(t, line, &len);
    if (len == 0) {
        col = 0;
    } else {
        int lc = cols_of(p, len);
        if (col >= lc) {
            bool more = p[len] != '\0' || p[len - 1] == '\n';
            if (more) {
                int b = 0, last = 0;
                while (b < len) {
                    last = b;
                    b += char_bytes(p + b);
                }
                col = col_in_line(p, last);
            } else {
                col = lc;
            }
            if (col > wrap(t) - 1)
                col = wrap(t) - 1;
        }
        col = col_in_line(p, byte_in_line(p, len, col));
    }
    *l = line;
    *c = col;
}

/* Keep the caret visible: scroll the least that shows it, within the
   content. */
void scroll_to_caret(Ktntext *t)
{
    Ktntinf *inf = t->inf;
    int c = inf->c > 0 ? inf->c : 1, l = inf->l > 0 ? inf->l : 1;
    if (inf->cp < inf->sc)
        inf->sc = inf->cp;
    if (inf->cp >= inf->sc + c) {
        char *p = NULL;
        pr_GetPtrFromPos(t, inf->lp, inf->cp, &p);
        int dw = p && *p && char_cols(p) == 2 ? 1 : 0;
        inf->sc = inf->cp + dw - c + 1;
    }
    if (inf->sc + c > inf->mc)
        inf->sc = inf->mc - c;
    if (inf->sc < 0)
        inf->sc = 0;
    if (inf->lp < inf->sl)
        inf->sl = inf->lp;
    if (inf->lp >= inf->sl + l)
        inf->sl = inf->lp - l + 1;
    if (inf->sl + l > inf->ml)
        inf->sl = inf->ml - l;
    if (inf->sl < 0)
        inf->sl = 0;
}

}  // namespace

/*
 * TKntposi --
 *      Mode 0 puts the caret at (l, c), normalised to a position the text
 *      has, and scrolls it into view; mode 1 sets the selection anchor
 *      there and clears the selection; mode 2 extends the selection from
 *      the anchor to there (the character at the end included).
 */
void TKntposi(Ktntext *ntext, int mode, int c, int l)
{
    if (!ntext || !ntext->inf || !ntext->text)
        return;
    Ktntinf *inf = ntext->inf;
    normalise(ntext, &l, &c);
    switch (mode) {
    case 0:
        inf->cp = c;
        inf->lp = l;
        scroll_to_caret(ntext);
        break;
    case 1:
        inf->bcp = c;
        inf->blp = l;
        clear_selection(inf);
        break;
    case 2:
        if (!before(l, c, inf->blp, inf->bcp)) {
            inf->slp = inf->blp;
            inf->scp = inf->bcp;
            inf->elp = l;
            inf->ecp = c;
        } else {
            inf->slp = l;
            inf->scp = c;
            inf->elp = inf->blp;
            inf->ecp = inf->bcp;
        }
        break;
    default:
        break;
    }
}

/* ------------------------------------------------------------------ */
/* Buffer edits                                                        */
/* ------------------------------------------------------------------ */

/*
 * TKntcut --
 *      Cut off whatever follows the first ml display lines.
 */
void TKntcut(Ktntext *ntext)
{
    if (!ntext || !ntext->text)
        return;
    const char *rest = NULL;
    count_lines(ntext, ntext->text, ntext->ml > 0 ? ntext->ml : 1, &rest);
    if (*rest)
        ntext->text[rest - ntext->text] = '\0';
}

namespace {

/* Bytes that overwriting n bytes at offset off replaces: whole
   characters covering n bytes, never beyond the end of the logical line
   (its newline stays). */
int overwritten(const char *text, int off, int n)
{
    int b = off;
    while (b - off < n && text[b] && text[b] != '\n')
        b += char_bytes(text + b);
    return b - off;
}

/*
 * splice --
 *      Replace del bytes at offset off by the longest prefix of text
 *      (whole characters) with which the buffer stays within its size
 *      and, when it did before, within the line limit; with replace, del
 *      follows the length taken (overwrite).  The bytes taken; nothing
 *      changes when none fit.
 */
int splice(Ktntext *t, int off, const char *text, bool replace)
{
    char *buf = t->text;
    int len = text_len(t);
    if (len > t->size) {
        /* a buffer without its NUL within size: ends at size */
        len = t->size > 0 ? t->size : 0;
        buf[len] = '\0';
    }
    if (off > len)
        off = len;
    int ml = t->ml > 0 ? t->ml : 1;
    const char *rest = NULL;
    count_lines(t, buf, ml, &rest);
    bool limit_lines = *rest == '\0';

    /* the character boundaries of the incoming text */
    std::vector<int> ends;
    int total = whole_prefix(text, INT_MAX);
    for (int b = 0; b < total;) {
        b += char_bytes(text + b);
        ends.push_back(b);
    }
    auto fits = [&](int n) {
        int del = replace ? overwritten(buf, off, n) : 0;
        if (len - del + n > t->size)
            return false;
        if (!limit_lines)
            return true;
        std::string cand(buf, (size_t)off);
        cand.append(text, (size_t)n);
        cand.append(buf + off + del);
        const char *r = NULL;
        count_lines(t, cand.c_str(), ml, &r);
        return *r == '\0';
    };
    /* binary search for the most characters that fit */
    int lo = 0, hi = (int)ends.size();
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(ends[(size_t)mid - 1]))
            lo = mid;
        else
            hi = mid - 1;
    }
    int n = lo > 0 ? ends[(size_t)lo - 1] : 0;
    if (n == 0)
        return 0;
    int del = replace ? overwritten(buf, off, n) : 0;
    memmove(buf + off + n, buf + off + del, (size_t)(len - off - del) + 1);
    memcpy(buf + off, text, (size_t)n);
    return n;
}

}  // namespace

/*
 * TKntins --
 *      Insert text at position (lp, cp).  What does not fit into the
 *      buffer, or would push text past the line limit, is cut from the
 *      end of the new text (whole characters); the text already in the
 *      buffer is kept.  Clears the selection, marks the text edited.
 *      Returns the bytes inserted.
 */
int TKntins(Ktntext *ntext, int lp, int cp, char *text)
{
    if (!ntext || !ntext->text || !text || !ntext->inf)
        return 0;
    int off = pr_GetPtrFromPos(ntext, lp, cp, NULL);
    int n = splice(ntext, off, text, false);
    clear_selection(ntext->inf);
    ntext->inf->ef = 1;
    TKntcut(ntext);
    return n;
}

/*
 * TKntrep --
 *      Overwrite at position (lp, cp): the new text replaces as many
 *      bytes as it has (whole characters), never beyond the end of the
 *      logical line, so a newline is never overwritten.  Cut like
 *      TKntins.  Returns the bytes written.
 */
int TKntrep(Ktntext *ntext, int lp, int cp, char *text)
{
    if (!ntext || !ntext->text || !text || !ntext->inf)
        return 0;
    int off = pr_GetPtrFromPos(ntext, lp, cp, NULL);
    int n = splice(ntext, off, text, true);
    clear_selection(ntext->inf);
    ntext->inf->ef = 1;
    TKntcut(ntext);
    return n;
}

/*
 * TKntdel --
 *      Delete whole characters covering at least n bytes from position
 *      (lp, cp).  When that reaches the end of the text the text simply
 *      ends there.  Returns the bytes removed (0 in that case).
 */
int TKntdel(Ktntext *ntext, int lp, int cp, int n)
{
    if (!ntext || !ntext->text || !ntext->inf)
        return 0;
    char *buf = ntext->text;
    int len = text_len(ntext);
    int off = pr_GetPtrFromPos(ntext, lp, cp, NULL);
    clear_selection(ntext->inf);
    ntext->inf->ef = 1;
    int b = off;
    while (b - off < n && buf[b])
        b += char_bytes(buf + b);
    if (b >= len) {
        buf[off] = '\0';
        return 0;
    }
    memmove(buf + off, buf + b, (size_t)(len - b) + 1);
    return b - off;
}

/*
 * TKntgets --
 *      The selected bytes: *text points into the buffer at the selection
 *      start, the result is their length (through the whole character at
 *      the selection end); 0 when nothing is selected.
 */
int TKntgets(Ktntext *ntext, char **text)
{
    if (text)
        *text = NULL;
    if (!ntext || !ntext->inf || !ntext->text || !has_selection(ntext->inf))
        return 0;
    Ktntinf *inf = ntext->inf;
    char *s = NULL, *e = NULL;
    pr_GetPtrFromPos(ntext, inf->slp, inf->scp, &s);
    pr_GetPtrFromPos(ntext, inf->elp, inf->ecp, &e);
    e += char_bytes(e);
    if (e <= s)
        return 0;
    if (text)
        *text = s;
    return (int)(e - s);
}

/* ------------------------------------------------------------------ */
/* Layout                                                              */
/* ------------------------------------------------------------------ */

/*
 * TKntmax --
 *      The content extent for a visible size of nc x nl: the record's wrap
 *      width and line limit are first brought in line (kept and raised to
 *      the visible size with a scroll-bar bit, else set to it); then the
 *      widest display line and the number of display lines (one more for
 *      a final newline or a last line exactly as wide as the wrap width;
 *      at least 1; at most the line limit).  While the text holds the
 *      input there is a column more for the caret, within the wrap width.
 */
static void TKntmax(Ktntext *ntext, int nc, int nl, int *mc, int *ml)
{
    if (ntext->mode & 0x20) {
        if (ntext->mc < nc)
            ntext->mc = nc;
    } else {
        ntext->mc = nc;
    }
    if (ntext->mode & 0x10) {
        if (ntext->ml < nl)
            ntext->ml = nl;
    } else {
        ntext->ml = nl;
    }
    int wrapw = wrap(ntext), limit = ntext->ml > 0 ? ntext->ml : 1;
    int wide = 0, lines = 0, lastc = 0;
    const char *p = ntext->text ? ntext->text : "";
    const char *last = NULL;
    int lastn = 0;
    while (*p && lines < limit) {
        int n = line_bytes(ntext, p);
        lastc = cols_of(p, n);
        wide = std::max(wide, lastc);
        lines++;
        last = p;
        lastn = n;
        p += n;
    }
    if (!*p) {
        if (lines == 0)
            lines = 1;
        else if (last[lastn - 1] == '\n' || lastc == wrapw)
            lines++;
    }
    if (lines > limit)
        lines = limit;
    if (ntext->flg == 1)
        wide = std::min(wide + 1, wrapw);
    *mc = wide;
    *ml = lines;
}

/*
 * TKntntw --
 *      A new, empty line table for c columns and l lines: one entry per
 *      line, each with a slice block of 2c + 6 bytes, and an end entry.
 *      Freed with free().  A table larger than an allocation can ask for
 *      is memory exhausted (TKmalloc's message and end of the program).
 */
Ktntw *TKntntw(int c, int l)
{
    if (c < 1)
        c = 1;
    if (l < 1)
        l = 1;
    /* counted in 64 bits also where size_t has 32 */
    unsigned long long slice = 2ULL * (unsigned)c + 6;
    unsigned long long head = sizeof(Ktntw) * ((unsigned long long)l + 1);
    unsigned long long total = head + slice * (unsigned)l;
    char *block = TKmalloc(total > (unsigned long long)INT_MAX ? -1 : (int)total);
    Ktntw *ntw = (Ktntw *)block;
    for (int i = 0; i < l; i++)
        ntw[i].pt = block + head + slice * (size_t)i;
    ntw[l].ct = -1;
    ntw[l].po = c;
    return ntw;
}

/*
 * TKntedit --
 *      Fill the line table from the first shown line and column: per
 *      visible line its start in the buffer and the slice from column sc,
 *      one column wider (two when a double-width character straddles the
 *      left edge, po -1) while the wrap width goes on, so that a
 *      character at the right edge is drawn half.  A newline shows as a
 *      blank.
 */
void TKntedit(Ktntext *ntext)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    if (!inf || !inf->ntw || !ntext->text)
        return;
    int lines = table_lines(inf->ntw);
    int c = inf->ntw[lines].po;
    bool window = has_window(inf);
    int sc = inf->sc, mc = wrap(ntext);
    const char *p = ntext->text;
    for (int i = 0; i < inf->sl && *p; i++)
        p += line_bytes(ntext, p);
    for (int i = 0; i < lines; i++) {
        Ktntw *w = &inf->ntw[i];
        w->po = 0;
        w->ct = 0;
        w->pt[0] = '\0';
        w->pl = NULL;
        if (!*p)
            continue;
        int n = line_bytes(ntext, p);
        w->pl = const_cast<char *>(p);
        if (cols_of(p, n) > sc) {
            int k = byte_in_line(p, n, sc);
            int width;
            if (col_in_line(p, k) == sc) {
                width = sc < mc - c ? c + 1 : c;
            } else {
                w->po = -1;
                width = sc < mc - c ? c + 2 : c + 1;
            }
            if (!window) {
                /* drawn straight into the panel: nothing past the area */
                if (w->po == -1)
                    k += char_bytes(p + k);
                w->po = 0;
                width = c;
            }
            const char *s = p + k;
            int m = TKltext(const_cast<char *>(s), width);
            if (m > n - k)
                m = n - k;
            if (m > slice_block(c) - 1)
                m = slice_block(c) - 1;
            memcpy(w->pt, s, (size_t)m);
            w->pt[m] = '\0';
            if (m > 0 && w->pt[m - 1] == '\n')
                w->pt[m - 1] = ' ';
            w->ct = m;
        }
        p += n;
    }
}

namespace {

struct Draw {
    Ktcore *vc;
    int ox, oy, fw, fh, c, l;
};

bool drawing_setup(Ktntext *t, Draw *d)
{
    Ktntinf *inf = t->inf;
    if (!inf || !inf->vcore || !inf->vtext || !inf->ntw)
        return false;
    d->vc = inf->vcore;
    d->ox = inf->vtext->x;
    d->oy = inf->vtext->y;
    metrics(t, &d->fw, &d->fh);
    d->l = table_lines(inf->ntw);
    d->c = inf->ntw[d->l].po;
    return true;
}

void fill(Ktcore *core, char *colour, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    kit::paint_colour(core, colour);
    XFillRectangle(core->dis, core->draw ? core->draw : core->kit, core->gc, x, y, (unsigned)w,
                   (unsigned)h);
}

void hline(Ktcore *core, char *colour, int x1, int x2, int y)
{
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    kit::paint_colour(core, colour);
    XDrawLine(core->dis, core->draw ? core->draw : core->kit, core->gc, x1, y, x2, y);
}

/* Draw visible line i of the table: the slice (selected characters in
   reverse), then the rest of the line's columns in bc.  With erase the
   whole line is filled. */
void draw_line(Ktntext *t, const Draw &d, int i, bool erase)
{
    Ktntinf *inf = t->inf;
    Ktntw *w = &inf->ntw[i];
    int y = d.oy + i * (d.fh + 3);
    int x0 = d.ox + d.fw * w->po;
    int drawn = 0;
    if (!erase && w->ct > 0) {
        int lp = inf->sl + i;
        bool sel = has_selection(inf) && lp >= inf->slp && lp <= inf->elp;
        if (!sel) {
            TKwtext(d.vc, 1, t->fc, t->bc, x0, y, t->font, w->pt, w->ct);
            drawn = cols_of(w->pt, w->ct);
        } else {
            /* runs of selected and unselected characters */
            int col = inf->sc + w->po;
            int b = 0;
            while (b < w->ct) {
                bool s = in_selection(inf, lp, col);
                int start = b, scol = col;
                while (b < w->ct && in_selection(inf, lp, col) == s) {
                    col += char_cols(w->pt + b);
                    b += char_bytes(w->pt + b);
                }
                TKwtext(d.vc, s ? 2 : 1, t->fc, t->bc, x0 + (scol - inf->sc - w->po) * d.fw, y,
                        t->font, w->pt + start, b - start);
            }
            drawn = col - inf->sc - w->po;
        }
    }
    int from = erase ? d.ox : x0 + drawn * d.fw;
    fill(d.vc, t->bc, from, y, d.ox + d.fw * d.c - from, d.fh);
}

}  // namespace

/*
 * TKntcurs --
 *      Mode 0 draws the caret, mode 1 puts back the character under it.
 *      The caret cell has the look of the data field's; at the end of a
 *      line a blank stands for the character.  The spot goes to the input
 *      method.  Nothing unless the VTEXT is entered and the caret cell is
 *      visible.
 */
void TKntcurs(Ktntext *ntext, int mode)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    Draw d;
    if (!inf || !inf->vtext || !inf->vtext->hed.id || !drawing_setup(ntext, &d))
        return;
    int len = 0;
    char *p = TKntltxt(ntext, inf->lp, &len);
    if (!p)
        return;
    int b = len > 0 ? byte_in_line(p, len, inf->cp) : 0;
    int cp = len > 0 ? col_in_line(p, b) : 0;
    inf->cp = cp;
    if (cp < inf->sc || cp >= inf->sc + d.c || inf->lp < inf->sl || inf->lp >= inf->sl + d.l)
        return;
    int x = d.ox + (cp - inf->sc) * d.fw;
    int y = d.oy + (inf->lp - inf->sl) * (d.fh + 3);
    const char *ch = p + b;
    std::string s = b < len && *ch != '\n' ? std::string(ch, (size_t)char_bytes(ch))
                                           : std::string(" ");
    int w = b < len && *ch != '\n' ? char_cols(ch) : 1;
    bool insel = in_selection(inf, inf->lp, cp);
    kit::caret_cell(d.vc, mode, inf->mode == 0, insel, ntext->fc, ntext->bc, x, y, w * d.fw,
                    d.fh, ntext->font, s.c_str(), (int)s.size());
    if (mode == 0) {
        int fox = 0, foy = 0;
        TKfontset(d.vc, ntext->font / 2 * 2, NULL, NULL, &fox, &foy);
        inf->cx = x + fox;
        inf->cy = y + foy;
        if (im_open(d.vc) && TKxicpoint)
            TKxicpoint(d.vc, inf->cx, inf->cy, ntext->fc, ntext->bc);
    }
}

/*
 * TKntjtx --
 *      Draw the pending clauses of a conversion over the text from the
 *      caret on, wrapping at the wider of content width and visible
 *      columns, clipped to the visible area: while typing all underlined;
 *      converted, the current clause in reverse; in the code table the
 *      second clause in reverse; the others underlined.
 */
void TKntjtx(Ktntext *ntext)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    Draw d;
    if (!inf || inf->jmode <= 0 || !inf->jpn || !drawing_setup(ntext, &d))
        return;
    std::vector<std::string> clauses = kit::jp_clauses(inf->core, jpinf(inf));
    if (clauses.empty())
        return;
    int rev = inf->jmode == 3 ? inf->jpn->pt_bun : (inf->jmode == 4 ? 1 : -1);
    int wrapw = std::max(inf->mc, d.c), maxl = std::max(inf->ml, d.l);
    int col = inf->cp, line = inf->lp;
    for (size_t i = 0; i < clauses.size(); i++) {
        const std::string &cl = clauses[i];
        for (size_t b = 0; b < cl.size();) {
            const char *ch = cl.c_str() + b;
            int n = char_bytes(ch), w = char_cols(ch);
            if (col + w > wrapw) {
                col = 0;
                line++;
            }
            if (line >= maxl)
                return;
            if (line >= inf->sl && line < inf->sl + d.l && col >= inf->sc &&
                col + w <= inf->sc + d.c) {
                int x = d.ox + (col - inf->sc) * d.fw;
                int y = d.oy + (line - inf->sl) * (d.fh + 3);
                std::string s(ch, (size_t)n);
                TKwtext(d.vc, (int)i == rev ? 2 : 1, ntext->fc, ntext->bc, x, y, ntext->font,
                        &s[0], n);
                if ((int)i != rev)
                    hline(d.vc, ntext->fc, x, x + d.fw * w - 1, y + d.fh - 1);
            }
            col += w;
            b += (size_t)n;
        }
    }
}

/*
 * TKntdisp --
 *      Draw (any mode but 1) or erase (1) every visible line of the text
 *      with its ruled line; then, while the text holds the input, the
 *      caret and the pending Japanese text.
 */
void TKntdisp(Ktntext *ntext, int mode)
{
    Draw d;
    if (!ntext || !drawing_setup(ntext, &d))
        return;
    bool erase = mode == 1;
    for (int i = 0; i < d.l; i++) {
        if ((ntext->mode & 4) && !((ntext->mode & 2) && i == d.l - 1)) {
            int y = d.oy + i * (d.fh + 3) + d.fh + 1;
            hline(d.vc, erase ? ntext->bc : ntext->fc, d.ox, d.ox + d.fw * d.c, y);
        }
        draw_line(ntext, d, i, erase);
    }
    if (!erase && ntext->flg == 1) {
        TKntcurs(ntext, 0);
        TKntjtx(ntext);
    }
}

/*
 * TKntmodf --
 *      Redraw the lines whose visible slice changed: a new line table is
 *      filled and each line whose offset, byte count or bytes differ from
 *      the old one is drawn again.
 */
void TKntmodf(Ktntext *ntext)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    Draw d;
    if (!inf || !drawing_setup(ntext, &d))
        return;
    Ktntw *old = inf->ntw;
    inf->ntw = TKntntw(d.c, d.l);
    TKntedit(ntext);
    for (int i = 0; i < d.l; i++) {
        Ktntw *a = &old[i], *b = &inf->ntw[i];
        if (a->po != b->po || a->ct != b->ct || memcmp(a->pt, b->pt, (size_t)b->ct) != 0)
            draw_line(ntext, d, i, false);
    }
    free(old);
}

/*
 * TKntinf --
 *      Mode 0 makes the runtime record: line table, content extent, the
 *      viewport (a window of its own when the text has a scroll-bar bit
 *      and is entered), the bars the content needs and the VTEXT, each
 *      entered (or, for a text that is not entered, only drawn).  Mode 1
 *      frees it with all it holds.
 */
static void TKntinf(Ktcore *core, int mode, Ktntext *ntext)
{
    if (!core || !ntext)
        return;
    if (mode == 1) {
        Ktntinf *inf = ntext->inf;
        if (!inf)
            return;
        char *pending = NULL;
        kit::jp_end(inf->vcore ? inf->vcore : core, jpinf(inf), false, &pending);
        drop_bar(core, ntext, &inf->hsbar);
        drop_bar(core, ntext, &inf->vsbar);
        if (inf->vtext) {
            Ktvtext *v = inf->vtext;
            v->hed.type = TKsetotype(v->hed.type, -2);
            if (inf->vcore && panel_open(inf->vcore)) {
                if (v->hed.id)
                    TKdelete(inf->vcore, 0, v);
                else
                    TKerase(inf->vcore, 0, v);
            }
            free(v);
            inf->vtext = NULL;
        }
        if (has_window(inf) && panel_open(inf->vcore))
            TKclose(inf->vcore);
        inf->vcore = NULL;
        free(inf->ntw);
        free(inf);
        ntext->inf = NULL;
        return;
    }
    if (mode != 0 || ntext->inf)
        return;
    Geo g = geo(core, ntext);
    if (g.c <= 0 || g.l <= 0)
        return;
    Ktntinf *inf = (Ktntinf *)TKmalloc(sizeof(Ktntinf));
    ntext->inf = inf;
    inf->core = core;
    inf->c = g.c;
    inf->l = g.l;
    inf->ih = inf->iw = 1;
    inf->bcp = inf->blp = -1;
    clear_selection(inf);
    inf->ntw = TKntntw(g.c, g.l);
    TKntmax(ntext, g.c, g.l, &inf->mc, &inf->ml);
    bool entered = ntext->hed.id != NULL;
    inf->vcore = core;
    if ((ntext->mode & 0x30) && entered)
        open_viewport(core, ntext, inf, g);
    inf->mf = 1;
    update_bar(core, ntext, false, g, true);
    update_bar(core, ntext, true, g, true);
    TKntedit(ntext);
    Ktvtext *v = (Ktvtext *)TKmalloc(sizeof(Ktvtext));
    v->hed.type = -2;
    v->hed.flag = 0x105;
    v->x = has_window(inf) ? 0 : g.tx;
    v->y = has_window(inf) ? 0 : g.ty;
    v->c = g.c;
    v->l = g.l;
    v->ntext = ntext;
    inf->vtext = v;
    if (entered)
        TKentry(inf->vcore, 0, v);
    else
        TKdisp(inf->vcore, 0, (Ktobj *)v);
}

/*
 * TKntchg --
 *      Full layout: content extent and scroll position within it, the
 *      viewport opened, moved or closed by the scroll-bar bits, the bars
 *      brought in line, the VTEXT's origin and size, a new line table and
 *      every line drawn.
 */
static void TKntchg(Ktcore *core, Ktntext *ntext)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    if (!core || !inf)
        return;
    core = inf->core ? inf->core : core;
    Geo g = geo(core, ntext);
    if (g.c <= 0 || g.l <= 0)
        return;
    fit_extent(ntext, inf, g);
    Ktvtext *v = inf->vtext;
    bool entered = ntext->hed.id != NULL;
    if (ntext->mode & 0x30) {
        if (!has_window(inf)) {
            if (entered) {
                if (v && v->hed.id)
                    TKdelete(core, 0, v);
                open_viewport(core, ntext, inf, g);
                if (v && has_window(inf))
                    TKentry(inf->vcore, 0, v);
                else if (v)
                    TKentry(core, 0, v);
            }
        } else {
            if (inf->mf != 1) {
                TKmap(inf->vcore, 1);
                inf->mf = 1;
            }
            Ktpanel p = viewport_desc(core, ntext, inf, g, -1);
            TKchgpanel(inf->vcore, &p);
        }
    } else if (has_window(inf)) {
        if (v) {
            v->hed.type = TKsetotype(v->hed.type, -2);
            if (v->hed.id && panel_open(inf->vcore))
                TKdelete(inf->vcore, 0, v);
        }
        if (panel_open(inf->vcore))
            TKclose(inf->vcore);
        inf->vcore = core;
        if (v && entered)
            TKentry(core, 0, v);
    }
    update_bar(core, ntext, false, g, true);
    update_bar(core, ntext, true, g, true);
    if (v) {
        v->hed.type = TKsetotype(v->hed.type, -2);
        v->c = g.c;
        v->l = g.l;
        v->x = has_window(inf) ? 0 : g.tx;
        v->y = has_window(inf) ? 0 : g.ty;
        if (v->event) {
            v->event->x = v->x;
            v->event->y = v->y;
            v->event->w = g.c * g.fw;
            v->event->h = g.l * (g.fh + 3);
        }
    }
    free(inf->ntw);
    inf->ntw = TKntntw(g.c, g.l);
    TKntedit(ntext);
    TKntdisp(ntext, 0);
}

/*
 * TKntmod --
 *      After an edit or a caret move that scrolls: content extent and
 *      scroll position, the bars updated where their maximum or position
 *      changed (made or removed as the content needs), the changed lines
 *      redrawn and, while the text holds the input, the caret and the
 *      pending text drawn.
 */
static void TKntmod(Ktcore *core, Ktntext *ntext)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    if (!core || !inf)
        return;
    core = inf->core ? inf->core : core;
    Geo g = geo(core, ntext);
    if (g.c <= 0 || g.l <= 0)
        return;
    int lines = inf->ntw ? table_lines(inf->ntw) : 0;
    if (g.c != inf->ntw[lines].po || g.l != lines) {
        TKntchg(core, ntext);
        return;
    }
    fit_extent(ntext, inf, g);
    update_bar(core, ntext, false, g, false);
    update_bar(core, ntext, true, g, false);
    TKntmodf(ntext);
    if (ntext->flg == 1) {
        TKntcurs(ntext, 0);
        TKntjtx(ntext);
    }
}

namespace {

/* Show what was drawn: the owning panel's and the viewport's back
   buffers. */
void show(Ktntext *t)
{
    Ktntinf *inf = t->inf;
    if (!inf)
        return;
    if (inf->core && panel_open(inf->core))
        TKchdraw(inf->core);
    if (has_window(inf) && panel_open(inf->vcore))
        TKchdraw(inf->vcore);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Drawing and entering                                                */
/* ------------------------------------------------------------------ */

/*
 * TKntext --
 *      Draw the frame (0 and 2; mode 0 also lays the text out again and
 *      redraws it) or erase (1) an NTEXT.  The runtime record is made at
 *      the first draw; erasing an entered text erases its text and bars
 *      and unmaps its viewport window, erasing one that is not entered
 *      frees its runtime record.
 */
void TKntext(Ktcore *core, int mode, Ktntext *ntext)
{
    if (!core || !ntext)
        return;
    Geo g = geo(core, ntext);
    if (g.c <= 0 || g.l <= 0 || !ntext->text)
        return;
    if (ntext->mc < g.c)
        ntext->mc = g.c;
    if (ntext->ml < g.l)
        ntext->ml = g.l;
    int bw = TKsbwidth(16);
    bool visible = TKcripchk(core, g.x, g.y, g.W + bw, g.H + bw) != 0;
    Ktntinf *inf = ntext->inf;
    if (mode == 1) {
        if (inf && ntext->hed.id) {
            if (inf->vtext && inf->vcore)
                TKdisp(inf->vcore, 1, (Ktobj *)inf->vtext);
            if (inf->vsbar)
                TKdisp(core, 1, (Ktobj *)inf->vsbar);
            if (inf->hsbar)
                TKdisp(core, 1, (Ktobj *)inf->hsbar);
            if (has_window(inf) && inf->mf == 1) {
                TKmap(inf->vcore, 0);
                inf->mf = 0;
            }
            clear_selection(inf);
        } else if (inf) {
            TKntinf(core, 1, ntext);
        }
        if (visible)
            fill(core, kBack, g.x, g.y, g.W, g.H);
        return;
    }
    if (visible) {
        if (ntext->mode & 2)
            TKdrawbtn(core, 5, g.x, g.y, g.W, g.H, g.wh, ntext->bc, ntext->hc, ntext->sc);
        else
            TKdrawbox(core, 0, g.x, g.y, g.W, g.H, g.wh, ntext->bc, ntext->bc, ntext->bc);
    }
    if (!inf) {
        TKntinf(core, 0, ntext);
    } else if (mode == 0) {
        clear_selection(inf);
        TKntchg(core, ntext);
    }
    inf = ntext->inf;
    if (inf && has_window(inf))
        TKchdraw(inf->vcore);
}

/*
 * TKntdraw --
 *      Redraw the frame and every line of the text.
 */
void TKntdraw(Ktcore *core, Ktntext *ntext)
{
    if (!core || !ntext || !ntext->inf)
        return;
    Ktcore *owner = ntext->inf->core ? ntext->inf->core : core;
    Geo g = geo(owner, ntext);
    if (g.c <= 0 || g.l <= 0)
        return;
    if (ntext->mode & 2)
        TKdrawbtn(owner, 5, g.x, g.y, g.W, g.H, g.wh, ntext->bc, ntext->hc, ntext->sc);
    else
        TKdrawbox(owner, 0, g.x, g.y, g.W, g.H, g.wh, ntext->bc, ntext->bc, ntext->bc);
    TKntdisp(ntext, 0);
}

/*
 * TKentntext --
 *      Enter (0): make the runtime record (viewport, bars, VTEXT) and,
 *      for an editable text whose flg the application set, give it the
 *      input at the start.  Remove (1): drop the input, forget the text
 *      as selection owner, free the runtime record.
 */
void TKentntext(Ktcore *core, int mode, Ktntext *ntext)
{
    if (!core || !ntext)
        return;
    Ktroot *root = core->root;
    if (mode == 0) {
        Geo g = geo(core, ntext);
        if (g.c <= 0 || g.l <= 0 || !ntext->text || ntext->inf)
            return;
        if (ntext->mc < g.c)
            ntext->mc = g.c;
        if (ntext->ml < g.l)
            ntext->ml = g.l;
        TKntinf(core, 0, ntext);
        if ((ntext->mode & 1) && ntext->flg == 1)
            TKswnt(core, 1, ntext, 0, 0);
        return;
    }
    if (mode != 1 || !ntext->inf)
        return;
    if (holds_input(ntext)) {
        TKswnt(ntext->inf->core, -1, ntext, 0, 0);
        if (root) {
            root->input = NULL;
            root->incore = NULL;
        }
    }
    if (root && root->aobj == (Ktobj *)ntext) {
        root->aobj = NULL;
        root->acore = NULL;
    }
    TKntinf(core, 1, ntext);
}

/*
 * TKvtext --
 *      Draw (0, 2) or erase (1) the text of the VTEXT's NTEXT; drawing
 *      brings the VTEXT's hit area to its size.
 */
void TKvtext(Ktcore *core, int mode, Ktvtext *vtext)
{
    (void)core;
    if (!vtext || !vtext->ntext)
        return;
    Ktntext *t = vtext->ntext;
    Ktntinf *inf = t->inf;
    if (!inf || inf->c <= 0 || inf->l <= 0 || !t->text)
        return;
    TKntdisp(t, mode);
    if (mode != 1 && vtext->event) {
        int fw, fh;
        metrics(t, &fw, &fh);
        vtext->event->x = vtext->x;
        vtext->event->y = vtext->y;
        vtext->event->w = vtext->c * fw;
        vtext->event->h = vtext->l * (fh + 3);
    }
}

/*
 * TKentvtext --
 *      Enter (0) the VTEXT's hit area at the head of the panel's list, or
 *      remove (1) it: the text drops the input and stops owning the
 *      selection first.
 */
void TKentvtext(Ktcore *core, int mode, Ktvtext *vtext)
{
    if (!core || !vtext || !vtext->ntext)
        return;
    Ktntext *t = vtext->ntext;
    Ktntinf *inf = t->inf;
    if (!inf || inf->c <= 0 || inf->l <= 0 || !t->text)
        return;
    Ktroot *root = core->root;
    if (mode == 0) {
        if (vtext->event)
            return;
        int fw, fh;
        metrics(t, &fw, &fh);
        Ktevvt *ev = (Ktevvt *)CQenq(&core->evpt, NULL, sizeof(Ktevvt));
        ev->type = -2;
        ev->x = vtext->x;
        ev->y = vtext->y;
        ev->w = vtext->c * fw;
        ev->h = vtext->l * (fh + 3);
        ev->vtext = vtext;
        vtext->event = ev;
        return;
    }
    if (mode != 1 || !vtext->event)
        return;
    Ktevvt *ev = vtext->event;
    if (root && root->input == (QID)ev) {
        TKswnt(inf->core, -1, t, 0, 0);
        root->input = NULL;
        root->incore = NULL;
    }
    if (root && root->aobj == (Ktobj *)t) {
        root->aobj = NULL;
        root->acore = NULL;
    }
    if (core->point == (QID)ev) {
        core->point = NULL;
        core->mask = 0;
    }
    if (((QID)ev)->cont == &core->evpt)
        CQdeq(&core->evpt, (QID)ev);
    free(ev);
    vtext->event = NULL;
}

/*
 * TKntextsbar --
 *      The text's vertical (modes 0-3) or horizontal (4-7) bar; NULL when
 *      it has none or for another mode.
 */
Ktnsbar *TKntextsbar(Ktntext *ntext, int mode)
{
    if (!ntext || !ntext->inf || mode < 0 || mode > 7)
        return NULL;
    return mode < 4 ? ntext->inf->vsbar : ntext->inf->hsbar;
}

/*
 * TKntextinc --
 *      Set the arrow steps of the bars: those that exist take them now,
 *      bars made later take them at their making.
 */
void TKntextinc(Ktntext *ntext, int iw, int ih)
{
    if (!ntext || !ntext->inf)
        return;
    Ktntinf *inf = ntext->inf;
    inf->iw = iw;
    inf->ih = ih;
    if (inf->hsbar)
        TKnsbarinc(inf->hsbar, iw);
    if (inf->vsbar)
        TKnsbarinc(inf->vsbar, ih);
}

namespace {

/* A scroll-bar callback: show the text from bp on. */
int scroll_bar(Ktnsbar *sbar, int bp, bool vertical)
{
    Ktntext *t = sbar ? (Ktntext *)sbar->id : NULL;
    Ktntinf *inf = t ? t->inf : NULL;
    if (!inf)
        return 0;
    int *pos = vertical ? &inf->sl : &inf->sc;
    if (bp == *pos)
        return 0;
    TKntdisp(t, 1);
    *pos = bp;
    TKntedit(t);
    TKntdisp(t, 0);
    if (inf->vcore && panel_open(inf->vcore))
        TKchdraw(inf->vcore);
    return 0;
}

}  // namespace

static int TKnt_vsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return scroll_bar(sbar, bp, true);
}

static int TKnt_hsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return scroll_bar(sbar, bp, false);
}

/* ------------------------------------------------------------------ */
/* Focus                                                               */
/* ------------------------------------------------------------------ */

/*
 * TKswnt --
 *      The text's focus switch.  Mode 1 takes the keyboard input with the
 *      caret at line l, column c (both negative: the end of the text),
 *      ending any other input first, then calls the begin callback, whose
 *      non-zero result takes the input away again.  Mode 0 gives it up
 *      with commit (pending Japanese text inserted; the end callback gets
 *      the key code c when KTisub is on or c is 13 or 27).  Mode -1 drops
 *      it without commit or callback.  The result is 0 or a callback's.
 *      Called with the viewport window, the switch works on the owning
 *      panel.
 */
int TKswnt(Ktcore *core, int mode, Ktntext *ntext, int l, int c)
{
    if (!core || !core->root || !ntext || !ntext->hed.id || !is_ntext(ntext) || ntext->c <= 0 ||
        ntext->l <= 0 || !ntext->text || !(ntext->mode & 1) || !ntext->inf ||
        ntext->inf->c <= 0 || ntext->inf->l <= 0 || !ntext->inf->vtext)
        return 0;
    Ktntinf *inf = ntext->inf;
    if (inf->core)
        core = inf->core;
    Ktroot *root = core->root;
    if ((mode == 0 || mode == 1) && TKximlevel && TKximmode && TKximlevel() == 1 &&
        TKximmode(core) == 1) {
        bell(core);
        return 0;
    }
    QID ours = (QID)inf->vtext->event;

    if (mode == 1) {
        int r = 0;
        if (ours && root->input == ours) {
            if (inf->jmode > 0)
                kit::jp_reset(inf->vcore, jpinf(inf), (Ktobj *)ntext, true);
        } else {
            if (root->input) {
                r = TKotherkeyoff(core);
                if (r == 0)
                    TKkeydel(core);
            }
            inf = ntext->inf;
            if (!inf || !panel_open(core))
                return r;
            inf->jmode = 0;
        }
        if (r != 0)
            return r;
        ours = inf->vtext ? (QID)inf->vtext->event : NULL;
        if (!ours)
            return 0;
        root->input = ours;
        root->incore = inf->vcore;
        ntext->flg = 1;
        wrapper_flag(ntext, 1);
        inf->ef = 0;
        inf->mode = root->im;
        if (l < 0 && c < 0) {
            TKntmax(ntext, inf->c, inf->l, &inf->mc, &inf->ml);
            l = inf->ml - 1;
            c = inf->mc;
        }
        TKntposi(ntext, 0, c, l);
        TKntchg(core, ntext);
        Window fw = 0;
        int rev = RevertToParent;
        XGetInputFocus(core->dis, &fw, &rev);
        /* The focus keeps the way back it had, but never none: a focus
           that follows the pointer reports none (the server's own start),
           as does one that fell back to the root, and reverting to none
           would leave the display's keyboard nowhere once the text's
           window goes.  It follows the pointer again, or goes to the
           parent. */
        if (rev == RevertToNone)
            rev = fw == PointerRoot ? RevertToPointerRoot : RevertToParent;
        if (fw != inf->vcore->kit)
            TKSetInputFocus(core->dis, inf->vcore->kit, rev, CurrentTime);
        if (ntext->subb && inf->cf != 1) {
            inf->cf = 1;
            TKflush(core, 0);
            r = ntext->subb(core, ntext);
            if (panel_open(core) && TKobjchk(core, (Ktobj *)ntext) && ntext->inf)
                ntext->inf->cf = 0;
        }
        if (panel_open(core) && TKobjchk(core, (Ktobj *)ntext) && ntext->inf &&
            ntext->inf->vtext) {
            inf = ntext->inf;
            ours = (QID)inf->vtext->event;
            if (!root->input || root->input == ours) {
                if (r != 0) {
                    if (root->input == ours) {
                        root->input = NULL;
                        root->incore = NULL;
                    }
                    ntext->flg = 0;
                    wrapper_flag(ntext, 0);
                    TKntchg(core, ntext);
                } else {
                    if (inf->mode != root->im) {
                        inf->mode = root->im;
                        TKntchg(core, ntext);
                    }
                    if (KTinon)
                        KTinon(core, (Ktobj *)ntext);
                }
            }
        }
        show(ntext);
        return r;
    }

    if (mode != 0 && mode != -1)
        return 0;
    if (ours && root->input == ours) {
        root->input = NULL;
        root->incore = NULL;
    }
    if (ntext->flg != 1)
        return 0;
    char *pending = NULL;
    kit::jp_end(inf->vcore ? inf->vcore : core, jpinf(inf), mode == 0, &pending);
    if (pending) {
        if (mode == 0)
            TKntkin(core, ntext, pending);
        free(pending);
    }
    ntext->flg = 0;
    wrapper_flag(ntext, 0);
    if (mode == -1)
        return 0;
    TKntcurs(ntext, 1);
    TKntchg(core, ntext);
    show(ntext);
    int r = 0;
    if ((KTisub == 1 || c == 13 || c == 27) && ntext->sube && inf->cf != 1) {
        inf->cf = 1;
        TKflush(core, 0);
        r = ntext->sube(core, ntext, c);
        if (panel_open(core) && TKobjchk(core, (Ktobj *)ntext) && ntext->inf)
            ntext->inf->cf = 0;
    }
    if (panel_open(core) && r == 0 && TKobjchk(core, (Ktobj *)ntext) && KTinoff)
        KTinoff(core, (Ktobj *)ntext);
    return r;
}

/* ------------------------------------------------------------------ */
/* Editing steps                                                       */
/* ------------------------------------------------------------------ */

namespace {

/* Insert or overwrite text at the caret by the text's mode, the caret
   after it; the bell rings when not all of it fitted.  With full (or
   when a selection was shown) the text is laid out fully, else only the
   changed lines are drawn. */
void put_text(Ktcore *core, Ktntext *t, const char *text, bool full)
{
    Ktntinf *inf = t->inf;
    bool had = has_selection(inf);
    TKntcurs(t, 1);
    char *at = NULL;
    int off = pr_GetPtrFromPos(t, inf->lp, inf->cp, &at);
    int lp = 0, cp = 0;
    pr_GetPosFromPtr(t, t->text + off, &lp, &cp);
    int n = inf->mode == 0 ? TKntins(t, lp, cp, const_cast<char *>(text))
                           : TKntrep(t, lp, cp, const_cast<char *>(text));
    if (text[n])
        bell(core);
    TKntadpt(t, &cp, &lp, n);
    char *p = NULL;
    pr_GetPtrFromPos(t, lp, cp, &p);
    pr_GetPosFromPtr(t, p, &lp, &cp);
    TKntposi(t, 0, cp, lp);
    if (full || had)
        TKntchg(inf->core, t);
    else
        TKntmod(inf->core, t);
}

}  // namespace

/*
 * TKntain --
 *      One typed character at the caret: a carriage return becomes a
 *      newline, a half-width katakana gets its lead byte 0x8E in EUC-JP.
 */
static void TKntain(Ktcore *core, Ktntext *ntext, int code)
{
    char s[4] = {0, 0, 0, 0};
    if (code == 13) {
        s[0] = '\n';
    } else if (KTwchar != 0 && ismoji((unsigned char)code) != 0) {
        s[0] = (char)0x8E;
        s[1] = (char)code;
    } else {
        s[0] = (char)code;
    }
    put_text(core, ntext, s, false);
}

/*
 * TKntkin --
 *      Committed text (from the Japanese front end or an input method) at
 *      the caret, whole characters, then a full layout.
 */
static void TKntkin(Ktcore *core, Ktntext *ntext, char *text)
{
    if (!ntext || !ntext->inf || !text || !*text)
        return;
    put_text(core, ntext, text, true);
}

/*
 * TKntkdel --
 *      BS (8) deletes the character before the caret, joining the line
 *      with the previous one at its start; Del (127) the character at the
 *      caret.  The bell rings where there is none.
 */
static void TKntkdel(Ktcore *core, Ktntext *ntext, int code)
{
    Ktntinf *inf = ntext->inf;
    int l = inf->lp, c = inf->cp;
    if (code == 8) {
        if (l == 0 && c == 0) {
            bell(core);
            return;
        }
        if (c > 0) {
            c--;
        } else {
            l--;
            int len = 0;
            char *p = TKntltxt(ntext, l, &len);
            int b = 0, last = 0;
            while (b < len) {
                last = b;
                b += char_bytes(p + b);
            }
            c = col_in_line(p, last);
        }
    }
    int len = 0;
    char *p = TKntltxt(ntext, l, &len);
    if (len == 0 || c >= cols_of(p, len)) {
        bell(core);
        return;
    }
    int b = byte_in_line(p, len, c);
    if (b >= len || !p[b]) {
        bell(core);
        return;
    }
    bool had = has_selection(inf);
    TKntcurs(ntext, 1);
    int off = (int)(p + b - ntext->text);
    TKntdel(ntext, l, col_in_line(p, b), 1);
    int nl = 0, nc = 0;
    pr_GetPosFromPtr(ntext, ntext->text + off, &nl, &nc);
    TKntposi(ntext, 0, nc, nl);
    if (had)
        TKntchg(inf->core, ntext);
    else
        TKntmod(inf->core, ntext);
}

/*
 * TKntkmov --
 *      Caret keys: up (253) and down (255) by a line, keeping the column;
 *      left (252) by a column, from column 0 to the end of the previous
 *      line; right (254) past the character at the caret, from the end of
 *      a line to the start of the next.  The bell rings where the caret
 *      cannot move.
 */
static void TKntkmov(Ktcore *core, Ktntext *ntext, int code)
{
    Ktntinf *inf = ntext->inf;
    TKntmax(ntext, inf->c, inf->l, &inf->mc, &inf->ml);
    int l = inf->lp, c = inf->cp;
    int nl = l, nc = c;
    switch (code) {
    case 253:
        if (l > 0)
            nl = l - 1;
        break;
    case 255:
        if (l < inf->ml - 1)
            nl = l + 1;
        break;
    case 252:
        if (c > 0) {
            nc = c - 1;
        } else if (l > 0) {
            nl = l - 1;
            nc = INT_MAX / 2;
        }
        break;
    case 254: {
        int len = 0;
        char *p = TKntltxt(ntext, l, &len);
        int b = len > 0 ? byte_in_line(p, len, c) : 0;
        if (b >= len || !p[b])
            break;
        bool next_ok = l + 1 < inf->ml;
        if (p[b] == '\n') {
            if (next_ok) {
                nl = l + 1;
                nc = 0;
            }
            break;
        }
        int target = col_in_line(p, b) + char_cols(p + b);
        int lc = cols_of(p, len);
        if (target < lc) {
            nc = target;
        } else if (p[len] != '\0') {
            if (next_ok) {
                nl = l + 1;
                nc = 0;
            }
        } else if (target < wrap(ntext)) {
            nc = target;
        } else if (next_ok) {
            nl = l + 1;
            nc = 0;
        }
        break;
    }
    default:
        break;
    }
    if (nl == l && nc == c) {
        bell(core);
        return;
    }
    int osl = inf->sl, osc = inf->sc;
    TKntcurs(ntext, 1);
    TKntposi(ntext, 0, nc, nl);
    if (inf->sl == osl && inf->sc == osc) {
        TKntcurs(ntext, 0);
        TKntjtx(ntext);
    } else {
        TKntmod(inf->core, ntext);
    }
}

namespace {

void toggle_mode(Ktcore *core, Ktntext *t)
{
    Ktntinf *inf = t->inf;
    inf->mode = inf->mode == 0 ? 1 : 0;
    if (core && core->root)
        core->root->im = inf->mode;
    TKntcurs(t, 0);
}

/* End the input with a key: Return of a one-line text, or Escape. */
int end_with(Ktntext *t, int code)
{
    t->inf->ef = 1;
    return TKswnt(t->inf->core, 0, t, 0, code);
}

}  // namespace

/*
 * TKntank --
 *      One key code while Japanese input is off.
 */
static int TKntank(Ktcore *core, Ktntext *ntext, int code)
{
    Ktntinf *inf = ntext->inf;
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xDF)) {
        TKntain(core, ntext, code);
        return 0;
    }
    switch (code) {
    case 1:
        toggle_mode(core, ntext);
        return 0;
    case 2: {
        char *buff = NULL;
        int r = kit::jp_key(inf->vcore, (Ktobj *)ntext, 2, jpinf(inf), &buff);
        free(buff);
        if (r < 0) {
            bell(core);
            return r;
        }
        if (im_open(core) && TKxicfocus) {
            int fw, fh;
            metrics(ntext, &fw, &fh);
            TKxicfocus(inf->vcore, inf->vtext->x, inf->vtext->y, inf->c * fw,
                       inf->l * (fh + 3), inf->cx, inf->cy, ntext->font, ntext->fc, ntext->bc);
        }
        TKntdisp(ntext, 0);
        return r;
    }
    case 4:
        return 0;
    case 8: case 127:
        TKntkdel(core, ntext, code);
        return 0;
    case 13:
        if (inf->l > 1) {
            TKntain(core, ntext, 13);
            return 0;
        }
        return end_with(ntext, 13);
    case 27:
        return end_with(ntext, 27);
    case 252: case 253: case 254: case 255:
        TKntkmov(core, ntext, code);
        return 0;
    default:
        bell(core);
        return 0;
    }
}

/*
 * TKntknj --
 *      One key code while Japanese input is on: the front end first;
 *      what it hands back is committed or handled here.
 */
static int TKntknj(Ktcore *core, Ktntext *ntext, int code)
{
    Ktntinf *inf = ntext->inf;
    char *buff = NULL;
    int r = kit::jp_key(inf->vcore, (Ktobj *)ntext, code, jpinf(inf), &buff);
    if (r < 0) {
        free(buff);
        bell(core);
        return r;
    }
    if (r == 0) {
        if (buff) {
            TKntkin(core, ntext, buff);
            free(buff);
        }
        if (ntext->inf)
            TKntdisp(ntext, 0);
        return 0;
    }
    free(buff);
    switch (r) {
    case 1:
        toggle_mode(core, ntext);
        return 0;
    case 8: case 127:
        TKntkdel(core, ntext, r);
        return 0;
    case 13:
        if (inf->l > 1) {
            TKntain(core, ntext, 13);
            return 0;
        }
        /* fall through */
    case 27:
        if (im_open(core) && TKximlevel && TKximlevel() == 1) {
            bell(core);
            return 0;
        }
        return end_with(ntext, r);
    case 252: case 253: case 254: case 255:
        TKntkmov(core, ntext, r);
        return 0;
    default:
        return TKntank(core, ntext, code);
    }
}

/*
 * TKkeyvtext --
 *      One toolkit key code for the text whose viewport holds the input:
 *      to the front end while Japanese input is on, else edited here;
 *      then the back buffers are shown.  0 without a runtime record.
 */
int TKkeyvtext(Ktcore *core, int code, Ktevvt *evvt, unsigned int state)
{
    (void)state;
    if (!core || !evvt || !evvt->vtext || !evvt->vtext->ntext)
        return 0;
    Ktntext *t = evvt->vtext->ntext;
    Ktntinf *inf = t->inf;
    if (!inf || inf->c <= 0 || inf->l <= 0 || !t->text)
        return 0;
    int r = inf->jmode == 0 ? TKntank(core, t, code & 0xFF) : TKntknj(core, t, code & 0xFF);
    if (t->inf)
        show(t);
    else if (panel_open(core))
        TKchdraw(core);
    return r;
}

/* ------------------------------------------------------------------ */
/* Pointer and selection                                               */
/* ------------------------------------------------------------------ */

namespace {

/* Paste cut buffer 0 at the caret: its bytes up to the first NUL, whole
   characters only, as text (never as typed keys). */
void paste(Ktcore *core, Ktntext *t)
{
    int n = 0;
    char *bytes = XFetchBytes(core->dis, &n);
    std::string s;
    if (bytes && n > 0)
        s.assign(bytes, strnlen(bytes, (size_t)n));
    if (bytes)
        XFree(bytes);
    s.resize((size_t)whole_prefix(s.c_str(), (int)s.size()));
    if (s.empty()) {
        bell(core);
        return;
    }
    put_text(core, t, s.c_str(), false);
}

}  // namespace

/*
 * TKptvtext --
 *      A press, release or motion on the text's viewport.  Button 1: a
 *      press anchors the selection, dragging selects, a release away from
 *      the press makes the text the selection owner (the selected bytes
 *      to cut buffer 0, the selection callback) and a release near it is a
 *      click, which gives an editable text the input at the pointer (the
 *      pointer callback follows).  Button 2 released in the text that
 *      holds the input pastes cut buffer 0.  The wheel is swallowed.
 */
int TKptvtext(Ktcore *core, XEvent *event, Ktevvt *evvt)
{
    if (!core || !event || !evvt || !evvt->vtext || !evvt->vtext->ntext)
        return 0;
    Ktntext *t = evvt->vtext->ntext;
    Ktntinf *inf = t->inf;
    if (!inf || !inf->core)
        return 0;
    Ktroot *root = core->root;
    Ktcore *owner = inf->core;
    int fw, fh;
    metrics(t, &fw, &fh);
    int pm = root ? root->pm : 0;
    auto pos = [&](int px, int py, int *line, int *col) {
        int dx = px - evvt->x, dy = py - evvt->y;
        *col = inf->sc + (dx < 0 ? 0 : dx / fw);
        *line = inf->sl + (dy < 0 ? 0 : dy / (fh + 3));
    };
    auto near = [&](int px, int py) {
        int dx = px - evvt->x - inf->x, dy = py - evvt->y - inf->y;
        return (dx < 0 ? -dx : dx) <= fw / 2 && (dy < 0 ? -dy : dy) <= fh / 2;
    };
    switch (event->type) {
    case ButtonPress: {
        XButtonEvent *ev = &event->xbutton;
        if (ev->button != 1)
            return 0;
        inf->x = ev->x - evvt->x;
        inf->y = ev->y - evvt->y;
        int line, col;
        pos(ev->x, ev->y, &line, &col);
        TKntposi(t, 1, col, line);
        if (inf->jpn && !im_open(core))
            kit::jp_reset(inf->vcore, jpinf(inf), (Ktobj *)t, true);
        TKntdraw(owner, t);
        show(t);
        return 0;
    }
    case MotionNotify: {
        XMotionEvent *ev = &event->xmotion;
        if ((ev->state & 0x700) != 0x100 || pm == 1 || pm == 3)
            return 0;
        int line, col;
        pos(ev->x, ev->y, &line, &col);
        if (near(ev->x, ev->y)) {
            TKntposi(t, 1, col, line);
        } else {
            if (root->aobj && root->aobj != (Ktobj *)t)
                TKareaoff(root);
            TKntposi(t, 2, col, line);
        }
        TKntdisp(t, 0);
        show(t);
        return 0;
    }
    case ButtonRelease: {
        XButtonEvent *ev = &event->xbutton;
        if (ev->button == 1) {
            int line, col;
            pos(ev->x, ev->y, &line, &col);
            if (!near(ev->x, ev->y) && pm != 1 && pm != 3) {
                root->acore = owner;
                root->aobj = (Ktobj *)t;
                char *sel = NULL;
                int len = TKntgets(t, &sel);
                if (len > 0)
                    XStoreBytes(core->dis, sel, len);
                if (inf->suba)
                    return inf->suba(owner, t, len > 0 ? sel : NULL, len > 0 ? len : 0);
                return 0;
            }
            int r = 0;
            if (t->mode & 1)
                r = TKswnt(owner, 1, t, line, col);
            else
                TKntposi(t, 0, col, line);
            if (t->inf && t->inf->subp && panel_open(owner))
                r = t->inf->subp(owner, t, t->inf->lp, t->inf->cp);
            if (t->inf)
                show(t);
            return r;
        }
        if (ev->button == 2 && t->flg == 1 && holds_input(t) && pm != 1 && pm != 2) {
            paste(core, t);
            show(t);
        }
        return 0;
    }
    default:
        return 0;
    }
}

/*
 * TKntaoff --
 *      Another object takes the selection: the text's selection is
 *      cleared and the text drawn again.
 */
void TKntaoff(Ktcore *core, Ktntext *ntext)
{
    (void)core;
    if (!ntext || !ntext->inf || !ntext->text || ntext->inf->c <= 0 || ntext->inf->l <= 0)
        return;
    Ktntinf *inf = ntext->inf;
    if (inf->scp == -1 || inf->slp == -1 || inf->ecp == -1 || inf->elp == -1)
        return;
    clear_selection(inf);
    TKntdisp(ntext, 0);
    show(ntext);
}

/* ------------------------------------------------------------------ */
/* Application calls                                                   */
/* ------------------------------------------------------------------ */

/*
 * TKntcplp --
 *      Caret column and line, -1 and -1 when the text does not hold the
 *      input.  0, or -1 for another object type or without runtime record.
 */
int TKntcplp(Ktntext *ntext, int *cp, int *lp)
{
    if (!ntext || !is_ntext(ntext) || !ntext->inf)
        return -1;
    bool held = ntext->flg == 1;
    if (cp)
        *cp = held ? ntext->inf->cp : -1;
    if (lp)
        *lp = held ? ntext->inf->lp : -1;
    return 0;
}

/*
 * TKntpoit --
 *      Caret line and column whether or not the text holds the input;
 *      0, 0 without runtime record.
 */
void TKntpoit(Ktntext *ntext, int *lp, int *cp)
{
    bool ok = ntext && ntext->inf;
    if (lp)
        *lp = ok ? ntext->inf->lp : 0;
    if (cp)
        *cp = ok ? ntext->inf->cp : 0;
}

/*
 * TKntextposi --
 *      First shown column and line; 0, 0 without runtime record or text.
 */
void TKntextposi(Ktntext *ntext, int *c, int *l)
{
    bool ok = ntext && ntext->inf && ntext->text;
    if (c)
        *c = ok ? ntext->inf->sc : 0;
    if (l)
        *l = ok ? ntext->inf->sl : 0;
}

/*
 * TKntscl --
 *      Scroll to first shown line and column, each within the content
 *      where it is larger than the viewport; the caret stays.
 */
void TKntscl(Ktcore *core, Ktntext *ntext, int line, int clum)
{
    Ktntinf *inf = ntext ? ntext->inf : NULL;
    if (!core || !inf)
        return;
    TKntmax(ntext, inf->c, inf->l, &inf->mc, &inf->ml);
    bool higher = inf->ml > inf->l, wider = inf->mc > inf->c;
    if (!higher && !wider)
        return;
    int sl = higher ? std::max(0, std::min(line, inf->ml - inf->l)) : inf->sl;
    int sc = wider ? std::max(0, std::min(clum, inf->mc - inf->c)) : inf->sc;
    if (sl == inf->sl && sc == inf->sc)
        return;
    inf->sl = sl;
    inf->sc = sc;
    TKntchg(inf->core ? inf->core : core, ntext);
    show(ntext);
}

/*
 * TKntcallback --
 *      Type 0 sets the pointer callback, type 1 the selection callback;
 *      nothing without runtime record.
 */
void TKntcallback(Ktcore *core, Ktntext *ntext, int type, KTfunc sub)
{
    (void)core;
    if (!ntext || !ntext->inf)
        return;
    if (type == 0)
        ntext->inf->subp = (int (*)(Ktcore *, Ktntext *, int, int))sub;
    else if (type == 1)
        ntext->inf->suba = (int (*)(Ktcore *, Ktntext *, char *, int))sub;
}
