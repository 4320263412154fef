/*
 * kitmod001.cpp - colours, fonts, the shared graphics context, stipples,
 * cursors and small window utilities.
 *
 * Colours are named by strings everywhere in the toolkit; this module turns
 * them into pixels through a per-display cache.  All drawing of a display
 * goes through one GC whose values are mirrored in Ktroot.val, so that the
 * setters below send only what actually changes.
 */
#include "kitmod.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

/* XESetCloseDisplay; its min and max macros are not wanted here */
#include <X11/Xlibint.h>
#undef min
#undef max

KIT_MODULE_VERSION(kitmod001, "Version 3.0.15-180731  Update '18.07.31");

namespace {

const unsigned long kNotAllocated = ~0UL;     /* pixel of an unallocated cell */
const int kNameSlot = 32;                     /* bytes per cached colour name */

Ktroot *root_of(Ktcore *core) { return core ? core->root : NULL; }

Colormap cmap_of(Ktcore *core)
{
    if (core->cmap)
        return core->cmap;
    return core->root->cmap;
}

unsigned long black_of(Ktroot *root) { return BlackPixel(root->dis, root->scr); }
unsigned long white_of(Ktroot *root) { return WhitePixel(root->dis, root->scr); }

int vendor_of(Ktroot *root)
{
    return (root && root->id) ? root->id->vendor : 0;
}

bool writable_visual(Ktroot *root)
{
    if (!root->vis)
        return false;
    int c = root->vis->c_class;
    return c == PseudoColor || c == GrayScale || c == DirectColor;
}

/*
 * The colour cache of each display is searched through an index: an
 * open-addressing hash table of entry numbers keyed by the entry's name,
 * which for every name holds the lowest entry of that name, so that a
 * look-up finds what a scan of the entries in order would find.  The
 * names themselves stay in root->cname and the entries in root->color,
 * where the display's start-up and applications may write them directly:
 * entries appended behind the toolkit's back are taken into the index at
 * the next look-up (root->ncolor tells), a changed or replaced array or
 * a lowered count rebuilds it, and a name the index does not know is
 * looked for by a scan before it is taken as new.  In front of the index
 * a small table remembers, by the address of the caller's string, the
 * entry that string was last found in: drawing code passes the same
 * record strings again and again, and a remembered entry is taken only
 * when its name still equals the string.
 *
 * The capacity of each cache is recorded when the cache is created: KTcc
 * may grow when a later display is opened, and an earlier display's
 * arrays must not be indexed beyond what was allocated.
 *
 * A colour string too long for a 32-byte name slot is kept whole beside
 * the slots, with its entry number; its slot stays empty.  So it too
 * finds its entry again, and a long private colour keeps its one cell.
 */
struct CacheIndex {
    Ktroot *root;
    int size;                   /* capacity of the display's cache */
    const char *names;          /* root->cname the index was built over */
    const XColor *colours;      /* root->color likewise */
    int known;                  /* entries 0 .. known-1 are in the index */
    int ncolor;                 /* root->ncolor when the index was brought up */
    bool stale;                 /* an entry was renamed: rebuild */
    std::vector<int> table;     /* entry numbers, -1 empty; power-of-two size */
    std::vector<std::pair<std::string, int>> long_names;   /* names and entries */
    struct Seen {
        const char *key;        /* a caller's string */
        int entry;              /* the entry it was found in */
    } seen[64];
};
std::vector<CacheIndex> cache_indexes;
CacheIndex *last_index = nullptr;

CacheIndex *index_of(Ktroot *root)
{
    if (last_index && last_index->root == root)
        return last_index;
    for (auto &c : cache_indexes)
        if (c.root == root)
            return last_index = &c;
    return nullptr;
}

int cache_capacity(Ktroot *root)
{
    CacheIndex *c = index_of(root);
    return c ? c->size : KTcc;
}

char *name_slot(Ktroot *root, int i) { return root->cname + (size_t)i * kNameSlot; }

/* FNV-1a of a NUL-terminated name, and its length in *len. */
uint32_t name_hash(const char *s, size_t *len)
{
    uint32_t h = 2166136261u;
    const char *p = s;
    for (; *p; p++) {
        h ^= (unsigned char)*p;
        h *= 16777619u;
    }
    *len = (size_t)(p - s);
    return h;
}

/* Entries in use that may be searched. */
int cache_count(Ktroot *root, const CacheIndex *c)
{
    int n = root->ncolor;
    int cap = c ? c->size : KTcc;
    if (n > cap)
        n = cap;
    return n < 0 ? 0 : n;
}

/* Take entry i into the index unless a lower entry has its name. */
void index_insert(Ktroot *root, CacheIndex *c, int i)
{
    const char *name = name_slot(root, i);
    if (!name[0])
        return;
    size_t len;
    size_t mask = c->table.size() - 1;
    for (size_t k = name_hash(name, &len) & mask;; k = (k + 1) & mask) {
        int e = c->table[k];
        if (e < 0) {
            c->table[k] = i;
            return;
        }
        if (strcmp(name_slot(root, e), name) == 0)
            return;
    }
}

/* Bring the index up to the arrays and count of the display. */
void index_sync(Ktroot *root, CacheIndex *c)
{
    int n = cache_count(root, c);
    if (c->stale || c->names != root->cname || c->colours != root->color || n < c->known) {
        size_t want = 16;
        while (want < 2 * (size_t)c->size)
            want *= 2;
        c->table.assign(want, -1);
        c->names = root->cname;
        c->colours = root->color;
        c->known = 0;
        c->stale = false;
        for (auto &m : c->seen)
            m.key = nullptr;
    }
    for (; c->known < n; c->known++)
        index_insert(root, c, c->known);
    c->ncolor = root->ncolor;
}

/* Whether the index is up to the display's cache as it is. */
inline bool index_current(Ktroot *root, const CacheIndex *c)
{
    return !c->stale && c->names == root->cname && c->colours == root->color &&
           c->ncolor == root->ncolor;
}

/* Index of the lowest cached entry named exactly cname, or -1. */
int cache_find(Ktroot *root, const char *cname)
{
    if (!root->cname || !root->color)
        return -1;
    CacheIndex *c = index_of(root);
    CacheIndex::Seen *seen = nullptr;
    if (c) {
        if (!index_current(root, c))
            index_sync(root, c);
        seen = &c->seen[((uintptr_t)cname >> 3) & 63];
        if (seen->key == cname && seen->entry < c->known &&
            strcmp(name_slot(root, seen->entry), cname) == 0)
            return seen->entry;
    }
    size_t len;
    uint32_t h = name_hash(cname, &len);
    if (len >= (size_t)kNameSlot) {
        int n = cache_count(root, c);
        if (c)
            for (auto &l : c->long_names)
                if (l.second < n && l.first == cname)
                    return l.second;
        return -1;
    }
    int n = cache_count(root, c);
    if (c) {
        n = c->known;
        size_t mask = c->table.size() - 1;
        for (size_t k = h & mask;; k = (k + 1) & mask) {
            int e = c->table[k];
            if (e < 0)
                break;
            if (strcmp(name_slot(root, e), cname) == 0) {
                seen->key = cname;
                seen->entry = e;
                return e;
            }
        }
    }
    /* not indexed: an entry written in place is still found by a scan */
    for (int i = 0; i < n; i++) {
        const char *s = name_slot(root, i);
        if (s[0] && strcmp(s, cname) == 0) {
            if (c)
                c->stale = true;
            return i;
        }
    }
    return -1;
}

/* Name entry i cname: in its slot, or beside the slots when too long. */
void cache_name(Ktroot *root, int i, const char *cname)
{
    CacheIndex *ci = index_of(root);
    if (ci)
        for (size_t k = 0; k < ci->long_names.size(); k++)
            if (ci->long_names[k].second == i) {
                ci->long_names.erase(ci->long_names.begin() + (long)k);
                break;
            }
    char *slot = name_slot(root, i);
    if (strlen(cname) < (size_t)kNameSlot) {
        strcpy(slot, cname);
        return;
    }
    slot[0] = '\0';
    if (ci)
        ci->long_names.push_back({cname, i});
}

/* Remember an allocated colour under the caller's string while the cache
   has room. */
void cache_add(Ktroot *root, const char *cname, const XColor &c)
{
    if (!root->cname || !root->color)
        return;
    if (root->ncolor < 0 || root->ncolor >= cache_capacity(root))
        return;
    if (strlen(cname) >= (size_t)kNameSlot && !index_of(root))
        return;
    cache_name(root, root->ncolor, cname);
    root->color[root->ncolor] = c;
    root->ncolor++;
}

/* "#" form through TKparsecolor, anything else through XParseColor. */
bool parse_any(Ktcore *core, const char *name, XColor *c)
{
    if (!name || !*name)
        return false;
    if (name[0] == '#')
        return TKparsecolor(core, (char *)name, c) == 0;
    return XParseColor(core->root->dis, cmap_of(core), name, c) != 0;
}

/* "back" stands for the panel's background string. */
const char *unback(Ktcore *core, const char *name)
{
    if (name && strcmp(name, "back") == 0)
        return core->bg;
    return name;
}

/* Copy at most size-1 characters and terminate. */
void bounded_copy(char *dst, const char *src, size_t size)
{
    if (!src)
        src = "";
    size_t n = strlen(src);
    if (n >= size)
        n = size - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

/*
 * gc_send --
 *      Send the mirror's components named by mask.  A change of the
 *      foreground alone goes into Xlib's cache of the GC, which sends it
 *      ahead of the next request drawing with the GC; anything else is
 *      sent at once, in one request (callers free pixmaps and fonts right
 *      after the GC holds them).
 */
void gc_send(Ktroot *root, unsigned long mask)
{
    if (mask == GCForeground)
        XSetForeground(root->dis, root->gc, root->val->foreground);
    else if (mask)
        XChangeGC(root->dis, root->gc, mask, root->val);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Stipple data                                                        */
/* ------------------------------------------------------------------ */

namespace {

/* Build 32 bytes of X bitmap data from 16 rows given as 16-bit words
   whose high byte is the leftmost eight pixels. */
struct Bits16 {
    unsigned char b[32];
};

constexpr Bits16 rows8(unsigned r0, unsigned r1, unsigned r2, unsigned r3, unsigned r4,
                       unsigned r5, unsigned r6, unsigned r7)
{
    Bits16 p{};
    const unsigned r[8] = {r0, r1, r2, r3, r4, r5, r6, r7};
    for (int i = 0; i < 16; i++) {
        p.b[2 * i] = (unsigned char)(r[i % 8] >> 8);
        p.b[2 * i + 1] = (unsigned char)(r[i % 8] & 0xff);
    }
    return p;
}

Bits16 rows16(const unsigned r[16])
{
    Bits16 p{};
    for (int i = 0; i < 16; i++) {
        p.b[2 * i] = (unsigned char)(r[i] >> 8);
        p.b[2 * i + 1] = (unsigned char)(r[i] & 0xff);
    }
    return p;
}

const unsigned kDots6[16] = {0x0000, 0x9224, 0x0000, 0x0000, 0x9224, 0x0000, 0x0000, 0x9224,
                             0x0000, 0x0000, 0x9224, 0x0000, 0x0000, 0x9224, 0x0000, 0x0000};

Bits16 patn_data[16] = {
    rows8(0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff),
    rows8(0xe1e1, 0xc3c3, 0x8787, 0x0f0f, 0x1e1e, 0x3c3c, 0x7878, 0xf0f0),
    rows8(0x6666, 0xcccc, 0x9999, 0x3333, 0x6666, 0xcccc, 0x9999, 0x3333),
    rows8(0x4e4e, 0x9c9c, 0x3939, 0x7272, 0xe4e4, 0xc9c9, 0x9393, 0x2727),
    rows8(0xaeae, 0x5d5d, 0xbaba, 0x7575, 0xeaea, 0xd5d5, 0xabab, 0x5757),
    rows8(0x5555, 0xaaaa, 0x5555, 0xaaaa, 0x5555, 0xaaaa, 0x5555, 0xaaaa),
    rows16(kDots6),
    rows8(0xffff, 0x5555, 0xffff, 0x5555, 0xffff, 0x5555, 0xffff, 0x5555),
    rows8(0x8888, 0x4444, 0x2222, 0x1111, 0x8888, 0x4444, 0x2222, 0x1111),
    rows8(0x0101, 0x8282, 0x4444, 0x2828, 0x1010, 0x2828, 0x4444, 0x8282),
    rows8(0x1111, 0x4444, 0x1111, 0x4444, 0x1111, 0x4444, 0x1111, 0x4444),
    rows8(0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888),
    rows8(0x1111, 0x0000, 0x4444, 0x0000, 0x1111, 0x0000, 0x4444, 0x0000),
    rows8(0x0808, 0x0404, 0x0202, 0x0101, 0x8080, 0x4040, 0x2020, 0x1010),
    rows8(0x0101, 0x0000, 0x1010, 0x0000, 0x0101, 0x0000, 0x1010, 0x0000),
    rows8(0x0101, 0x0000, 0x0000, 0x0000, 0x1010, 0x0000, 0x0000, 0x0000),
};

/* Built-in tiles for TKtileset type 1. */
Bits16 tile_data[8] = {
    rows8(0x1111, 0x2222, 0x4444, 0x8888, 0x1111, 0x2222, 0x4444, 0x8888),
    rows8(0x8888, 0x4444, 0x2222, 0x1111, 0x8888, 0x4444, 0x2222, 0x1111),
    rows8(0x0101, 0x8282, 0x4444, 0x2828, 0x1010, 0x2828, 0x4444, 0x8282),
    rows8(0xffff, 0x0000, 0x0000, 0x0000, 0xffff, 0x0000, 0x0000, 0x0000),
    rows8(0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111),
    rows8(0x0f0f, 0x0f0f, 0x0f0f, 0x0f0f, 0xf0f0, 0xf0f0, 0xf0f0, 0xf0f0),
    rows8(0xffff, 0x0101, 0x0101, 0x0101, 0xffff, 0x1010, 0x1010, 0x1010),
    rows8(0x3333, 0x0000, 0xcccc, 0x0000, 0x3333, 0x0000, 0xcccc, 0x0000),
};

struct Tile {
    char *bits;
    Pixmap map;
};
Tile tbtile[8] = {};
Display *tbtile_display = NULL;    /* the display the tile bitmaps live on */

/* The tile bitmaps die with their connection; forget them then. */
int tiles_forget(Display *, XExtCodes *)
{
    for (auto &t : tbtile)
        t.map = 0;
    tbtile_display = NULL;
    return 0;
}

/* Dash table: style, lengths, count.  Indices above 4 are not reachable. */
struct Dash {
    int style;
    unsigned char len[8];
    int n;
};
const Dash tbpatn[8] = {
    {LineSolid, {4}, 1},
    {LineOnOffDash, {4, 4}, 2},
    {LineOnOffDash, {2, 2}, 2},
    {LineOnOffDash, {3, 2, 1, 2}, 4},
    {LineOnOffDash, {3, 1, 1, 1, 1, 1}, 6},
    {LineOnOffDash, {4, 4}, 2},
    {LineOnOffDash, {4, 4}, 2},
    {LineOnOffDash, {4, 4}, 2},
};

}  // namespace

extern "C" {
/* Stipple data of the 16 patterns, 32 bytes each; NULL-terminated. */
char *Ktpatn[17] = {
    (char *)patn_data[0].b,  (char *)patn_data[1].b,  (char *)patn_data[2].b,
    (char *)patn_data[3].b,  (char *)patn_data[4].b,  (char *)patn_data[5].b,
    (char *)patn_data[6].b,  (char *)patn_data[7].b,  (char *)patn_data[8].b,
    (char *)patn_data[9].b,  (char *)patn_data[10].b, (char *)patn_data[11].b,
    (char *)patn_data[12].b, (char *)patn_data[13].b, (char *)patn_data[14].b,
    (char *)patn_data[15].b, NULL};
}

/* ------------------------------------------------------------------ */
/* Start-up helpers                                                    */
/* ------------------------------------------------------------------ */

namespace kit {

/*
 * gc_create --
 *      Create the display's shared GC on its root window with the start
 *      values (copy, all planes, black on white, thin solid butt-capped
 *      lines, solid even-odd fill, chord arcs) and allocate the mirror
 *      root->val with the same values; tile, stipple and font start as
 *      "none" and the dash index as -1 so that their first request is
 *      always sent.
 */
void gc_create(Ktroot *root)
{
    XGCValues v;
    memset(&v, 0, sizeof v);
    v.function = GXcopy;
    v.plane_mask = AllPlanes;
    v.foreground = black_of(root);
    v.background = white_of(root);
    v.line_width = 0;
    v.line_style = LineSolid;
    v.cap_style = CapButt;
    v.join_style = JoinMiter;
    v.fill_style = FillSolid;
    v.fill_rule = EvenOddRule;
    v.arc_mode = ArcChord;
    v.dash_offset = 0;
    unsigned long mask = GCFunction | GCPlaneMask | GCForeground | GCBackground |
                         GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle | GCFillStyle |
                         GCFillRule | GCArcMode | GCDashOffset;
    root->gc = XCreateGC(root->dis, root->root, mask, &v);
    XGCValues *m = (XGCValues *)TKmalloc(sizeof(XGCValues));
    *m = v;
    m->tile = (Pixmap)~0UL;
    m->stipple = (Pixmap)~0UL;
    m->font = (Font)~0UL;
    m->dashes = -1;
    root->val = m;
}

/*
 * colour_cache_create --
 *      Allocate the display's colour cache with KTcc entries and make
 *      entry 0 the unallocated "custom" cell; ncolor becomes 1.  The
 *      capacity is remembered for this display.
 */
void colour_cache_create(Ktroot *root)
{
    int cap = KTcc > 0 ? KTcc : 1;
    root->color = (XColor *)TKmalloc(cap * (int)sizeof(XColor));
    root->cname = TKmalloc(cap * kNameSlot);
    strcpy(root->cname, "custom");
    root->color[0].pixel = kNotAllocated;
    root->ncolor = 1;
    CacheIndex *c = index_of(root);
    if (!c) {
        cache_indexes.push_back(CacheIndex());
        last_index = nullptr;
        c = &cache_indexes.back();
        c->root = root;
    }
    c->size = cap;
    c->stale = true;        /* built at the first look-up */
    c->known = 0;
    c->long_names.clear();
}

/*
 * colour_cache_forget --
 *      Drop the long names kept beside the colour cache of a display that
 *      closes.
 */
void colour_cache_forget(Ktroot *root)
{
    if (CacheIndex *c = index_of(root)) {
        c->long_names.clear();
        c->long_names.shrink_to_fit();
    }
}

}  // namespace kit

/* ------------------------------------------------------------------ */
/* Colours                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKpixelcolor --
 *      "@" followed by a decimal number: store that number as the pixel and
 *      return 0.  Any other string, or "@" without a number, returns -1
 *      and stores nothing.
 */
int TKpixelcolor(Ktcore *core, char *cname, unsigned long *pixel)
{
    (void)core;
    if (!cname || cname[0] != '@')
        return -1;
    long v;
    if (sscanf(cname + 1, "%ld", &v) != 1)
        return -1;
    if (pixel)
        *pixel = (unsigned long)v;
    return 0;
}

/*
 * TKparsecolor --
 *      Parse "#" and three decimal channels of n = (length - 1) / 3 digits.
 *      The OR of the channels chooses 8-, 12- or 16-bit intensities; the
 *      colour is then read by XParseColor from the matching hexadecimal
 *      form.  Returns 0 with red, green, blue and flags of *color set, or
 *      -1 for a string that is not of this form (a channel without a digit,
 *      or a channel above 65535).  With CDUMP set a trace line shows the
 *      decimal scan.
 */
int TKparsecolor(Ktcore *core, char *cname, XColor *color)
{
    if (!core || !cname || cname[0] != '#' || !color)
        return -1;
    size_t len = strlen(cname);
    size_t n = (len - 1) / 3;
    int ch[3] = {0, 0, 0};
    if (getenv("CDUMP")) {
        std::string d = "%0" + std::to_string(n) + "d";
        std::string fmt = "#" + d + d + d;
        printf("sscanf(\"%s\",\"%s\",0x%X,0x%X,0x%X);\n", cname, fmt.c_str(),
               (unsigned)(uintptr_t)&ch[0], (unsigned)(uintptr_t)&ch[1],
               (unsigned)(uintptr_t)&ch[2]);
        fflush(stdout);
    }
    if (n == 0)
        return -1;
    /* each channel: one to n decimal digits, stopping at a non-digit */
    const char *p = cname + 1;
    for (int i = 0; i < 3; i++) {
        size_t k = 0;
        unsigned long v = 0;
        while (k < n && *p >= '0' && *p <= '9') {
            if (v <= 65535)
                v = v * 10 + (unsigned long)(*p - '0');
            p++;
            k++;
        }
        if (k == 0 || v > 65535)
            return -1;
        ch[i] = (int)v;
    }
    unsigned v = (unsigned)(ch[0] | ch[1] | ch[2]);
    int k = 2;
    if (v > 255) {
        k = 4;
        while (!(v & 0xf000)) {
            v <<= 4;
            k--;
        }
    }
    char hex[32];
    snprintf(hex, sizeof hex, "#%0*X%0*X%0*X", k, ch[0], k, ch[1], k, ch[2]);
    unsigned long pixel = color->pixel;
    if (!XParseColor(core->root->dis, cmap_of(core), hex, color))
        return -1;
    color->pixel = pixel;
    return 0;
}

namespace {

/*
 * lookup_slow --
 *      TKgetcolor.  *settled (when given) tells whether the answer came
 *      without allocating anything, so that the same string looked up
 *      again at once gives the same pixel.
 */
__attribute__((noinline)) unsigned long lookup_slow(Ktcore *core, char *cname, bool *settled)
{
    if (settled)
        *settled = true;
    Ktroot *root = root_of(core);
    if (!root)
        return 0;
    unsigned long black = black_of(root);
    if (!cname)
        return black;
    unsigned long pixel;
    if (cname[0] == '@' && TKpixelcolor(core, cname, &pixel) == 0)
        return pixel;
    if (cname[0] == 'c' && strcmp(cname, "custom") == 0) {
        if (!root->color || root->color[0].pixel == kNotAllocated)
            return black;
        return root->color[0].pixel;
    }
    int i = cache_find(root, cname);
    if (i >= 0)
        return root->color[i].pixel == kNotAllocated ? black : root->color[i].pixel;
    if (settled)
        *settled = false;

    const char *name = cname;
    bool priv = false;
    if (name[0] == '!') {
        name++;
        priv = writable_visual(root);
    }
    name = unback(core, name);
    XColor c;
    memset(&c, 0, sizeof c);
    if (!parse_any(core, name, &c))
        return black;
    Colormap cmap = cmap_of(core);
    if (priv) {
        unsigned long pix;
        if (!XAllocColorCells(root->dis, cmap, False, NULL, 0, &pix, 1))
            return black;
        c.pixel = pix;
        c.flags = DoRed | DoGreen | DoBlue;
        XStoreColor(root->dis, cmap, &c);
    } else {
        if (!XAllocColor(root->dis, cmap, &c))
            return black;
    }
    cache_add(root, cname, c);
    return c.pixel;
}

/*
 * kit_lookup --
 *      lookup_slow, answering first the usual case of drawing code: a
 *      string found before at the same address, the cache unchanged.
 */
inline unsigned long kit_lookup(Ktcore *core, char *cname, bool *settled)
{
    CacheIndex *ix = last_index;
    if (ix && cname && core && ix->root == core->root && index_current(ix->root, ix)) {
        const CacheIndex::Seen &m = ix->seen[((uintptr_t)cname >> 3) & 63];
        if (m.key == cname && m.entry < ix->known) {
            const char *slot = name_slot(ix->root, m.entry);
            if (slot[0] == cname[0] && strcmp(slot, cname) == 0) {
                if (settled)
                    *settled = true;
                unsigned long p = ix->root->color[m.entry].pixel;
                return p == kNotAllocated ? black_of(ix->root) : p;
            }
        }
    }
    return lookup_slow(core, cname, settled);
}

}  // namespace

/*
 * TKgetcolor --
 *      The pixel of a colour string on the panel's display.  "@n" is the
 *      pixel n; "custom" the custom cell; a string in the cache its cached
 *      pixel; otherwise the colour is parsed ("!" asks for a private cell
 *      on a writable visual, "back" is the panel's background), allocated
 *      and cached under the caller's string while the cache has room (a
 *      string too long for its name slot is kept whole beside the slots,
 *      so that it too finds its cell again).
 *      Never fails: anything unresolvable gives the screen's black pixel,
 *      and such failures are not cached.
 */
unsigned long TKgetcolor(Ktcore *core, char *cname)
{
    return kit_lookup(core, cname, NULL);
}

/*
 * TKchgcolor --
 *      Give the custom cell (cache entry 0) the colour "new", allocating
 *      the cell first when needed.  On a writable visual the cell is
 *      changed in place; on a static one the colour is allocated
 *      read-only.  Returns the custom pixel, or -1 when no cell can be had
 *      or the colour cannot be parsed or allocated.
 */
unsigned long TKchgcolor(Ktcore *core, char *cnew)
{
    Ktroot *root = root_of(core);
    if (!root || !root->color)
        return (unsigned long)-1;
    XColor *custom = &root->color[0];
    bool writable = writable_visual(root);
    Colormap cmap = cmap_of(core);
    if (custom->pixel == kNotAllocated) {
        if (!writable) {
            custom->pixel = 0;
        } else {
            unsigned long pix;
            if (XAllocColorCells(root->dis, cmap, False, NULL, 0, &pix, 1))
                custom->pixel = pix;
        }
    }
    if (custom->pixel == kNotAllocated)
        return (unsigned long)-1;
    XColor c = *custom;
    if (!parse_any(core, unback(core, cnew), &c))
        return (unsigned long)-1;
    if (writable) {
        c.pixel = custom->pixel;
        c.flags = DoRed | DoGreen | DoBlue;
        XStoreColor(root->dis, cmap, &c);
    } else {
        c.pixel = 0;
        if (!XAllocColor(root->dis, cmap, &c))
            return (unsigned long)-1;
    }
    *custom = c;
    return custom->pixel;
}

/*
 * TKrecolor --
 *      Change the private cell of the cached "!" string old to the colour
 *      of the "!" string cnew, in place: everything drawn with the pixel
 *      changes colour.  The entry is renamed to cnew.  Returns the pixel;
 *      -1 when cnew has no "!".  On a static visual, or when old is not a
 *      cached "!" string, the colour is simply looked up (TKgetcolor).
 */
unsigned long TKrecolor(Ktcore *core, char *old, char *cnew)
{
    Ktroot *root = root_of(core);
    if (!root || !cnew || cnew[0] != '!')
        return (unsigned long)-1;
    if (!writable_visual(root))
        return TKgetcolor(core, cnew + 1);
    int i = (old && old[0] == '!') ? cache_find(root, old) : -1;
    if (i < 0)
        return TKgetcolor(core, cnew);
    XColor *e = &root->color[i];
    XColor c;
    memset(&c, 0, sizeof c);
    if (!parse_any(core, unback(core, cnew + 1), &c))
        return e->pixel;
    c.pixel = e->pixel;
    c.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(root->dis, cmap_of(core), &c);
    *e = c;
    cache_name(root, i, cnew);
    if (CacheIndex *ci = index_of(root))
        ci->stale = true;
    return c.pixel;
}

/*
 * TKcolorchk --
 *      1 when colours can be changed in place on the panel's display
 *      (PseudoColor, GrayScale or DirectColor visual), else 0.
 */
int TKcolorchk(Ktcore *core)
{
    Ktroot *root = root_of(core);
    return (root && writable_visual(root)) ? 1 : 0;
}

/* ------------------------------------------------------------------ */
/* Graphics context                                                    */
/* ------------------------------------------------------------------ */

namespace {

const char kBlackName[] = "#000000000";

char *colour_arg(Ktcore *core, char *name)
{
    if (!name)
        return (char *)kBlackName;
    if (name[0] == 'b' && strcmp(name, "back") == 0)
        return core->bg;
    return name;
}

}  // namespace

/*
 * TKcolorset --
 *      Foreground fc and background bc (NULL is black, "back" the panel's
 *      background).  Under GXxor the plane mask becomes fc | bc and the
 *      background is left alone; otherwise the background is set and the
 *      plane mask is all planes.  Only changed components are sent.
 */
void TKcolorset(Ktcore *core, char *fc, char *bc)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    XGCValues *m = root->val;
    char *fname = colour_arg(core, fc), *bname = colour_arg(core, bc);
    bool settled;
    unsigned long fg = kit_lookup(core, fname, &settled);
    /* one string for both: looked up once unless that allocated */
    unsigned long bg = (bname == fname && settled) ? fg : kit_lookup(core, bname, NULL);
    unsigned long mask = 0;
    if (m->foreground != fg) {
        m->foreground = fg;
        mask |= GCForeground;
    }
    unsigned long planes;
    if (m->function == GXxor) {
        planes = fg | bg;
    } else {
        planes = AllPlanes;
        if (m->background != bg) {
            m->background = bg;
            mask |= GCBackground;
        }
    }
    if (m->plane_mask != planes) {
        m->plane_mask = planes;
        mask |= GCPlaneMask;
    }
    gc_send(root, mask);
}

namespace kit {

/*
 * paint_colour --
 *      Foreground c for solid drawing: what TKcolorset(core, c, c) sets,
 *      except that the background, which solid fills and solid or on-off
 *      dashed lines never show, is left as it is.  Under XOR, with double
 *      dashes or with an opaque stipple the background shows, and both
 *      are set.
 */
void paint_colour(Ktcore *core, char *c)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    XGCValues *m = root->val;
    if (m->function == GXxor || m->line_style == LineDoubleDash ||
        m->fill_style == FillOpaqueStippled) {
        TKcolorset(core, c, c);
        return;
    }
    unsigned long fg = kit_lookup(core, colour_arg(core, c), NULL);
    unsigned long mask = 0;
    if (m->foreground != fg) {
        m->foreground = fg;
        mask |= GCForeground;
    }
    if (m->plane_mask != AllPlanes) {
        m->plane_mask = AllPlanes;
        mask |= GCPlaneMask;
    }
    gc_send(root, mask);
}

}  // namespace kit

/*
 * TKrubberColorset --
 *      Colours for XOR rubber-band drawing: foreground all ones,
 *      background bc, plane mask fc ^ bc, so that drawing twice with
 *      GXxor restores the picture.
 */
void TKrubberColorset(Ktcore *core, char *fc, char *bc)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    XGCValues *m = root->val;
    unsigned long f = TKgetcolor(core, colour_arg(core, fc));
    unsigned long b = TKgetcolor(core, colour_arg(core, bc));
    unsigned long mask = 0;
    if (m->foreground != ~0UL) {
        m->foreground = ~0UL;
        mask |= GCForeground;
    }
    if (m->background != b) {
        m->background = b;
        mask |= GCBackground;
    }
    if (m->plane_mask != (f ^ b)) {
        m->plane_mask = f ^ b;
        mask |= GCPlaneMask;
    }
    gc_send(root, mask);
}

/*
 * TKpatternset --
 *      Pattern 0 selects solid filling, 1 to 15 opaque stippling with that
 *      stipple; the stipple component is set to the pattern in both cases.
 *      An unknown or missing pattern is taken as 0.
 */
void TKpatternset(Ktcore *core, int ptn)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    Pixmap *tab = core->ptn ? core->ptn : root->ptn;
    if (ptn < 0 || ptn > 15 || !tab || !tab[ptn])
        ptn = 0;
    XGCValues *m = root->val;
    unsigned long mask = 0;
    int style = ptn ? FillOpaqueStippled : FillSolid;
    if (m->fill_style != style) {
        m->fill_style = style;
        mask |= GCFillStyle;
    }
    if (tab && tab[ptn] && m->stipple != tab[ptn]) {
        m->stipple = tab[ptn];
        mask |= GCStipple;
    }
    gc_send(root, mask);
}

/*
 * TKfillset --
 *      Fill style style and, unless stipple is "none" (all bits set), the
 *      stipple.
 */
void TKfillset(Ktcore *core, int style, Pixmap stipple)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    XGCValues *m = root->val;
    unsigned long mask = 0;
    if (m->fill_style != style) {
        m->fill_style = style;
        mask |= GCFillStyle;
    }
    if (stipple != (Pixmap)~0UL && m->stipple != stipple) {
        m->stipple = stipple;
        mask |= GCStipple;
    }
    gc_send(root, mask);
}

/*
 * TKtileset --
 *      Fill from a tile description: type 0 solid; 1 built-in tile "tile"
 *      (above 7 means 7, below 0 means 0); 2 the caller's bitmap of w by h
 *      (solid when bits is NULL).  Stippled fills are FillStippled when
 *      paint is 2, else FillOpaqueStippled.  A type-2 bitmap is freed as
 *      soon as the GC holds it; the built-in tiles are made once on the
 *      first display that asks and kept.  Other types fill solid.
 */
void TKtileset(Ktcore *core, int type, int paint, int tile, char *bits, int w, int h)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    int stippled = paint == 2 ? FillStippled : FillOpaqueStippled;
    if (type == 1) {
        if (tile > 7)
            tile = 7;
        if (tile < 0)
            tile = 0;
        if (tbtile_display && tbtile_display != root->dis) {
            /* the table belongs to another display: a bitmap of our own */
            Pixmap p = XCreateBitmapFromData(root->dis, root->root, (char *)tile_data[tile].b, 16, 16);
            TKfillset(core, stippled, p);
            XFreePixmap(root->dis, p);
            root->val->stipple = (Pixmap)~0UL;
            return;
        }
        if (!tbtile_display) {
            XExtCodes *codes = XAddExtension(root->dis);
            if (codes)
                XESetCloseDisplay(root->dis, codes->extension, tiles_forget);
            tbtile_display = root->dis;
        }
        Tile &t = tbtile[tile];
        t.bits = (char *)tile_data[tile].b;
        if (!t.map)
            t.map = XCreateBitmapFromData(root->dis, root->root, t.bits, 16, 16);
        TKfillset(core, stippled, t.map);
    } else if (type == 2 && bits && w > 0 && h > 0) {
        Pixmap p = XCreateBitmapFromData(root->dis, root->root, bits, (unsigned)w, (unsigned)h);
        TKfillset(core, stippled, p);
        XFreePixmap(root->dis, p);
        /* the id is gone: never let the mirror match it again */
        root->val->stipple = (Pixmap)~0UL;
    } else {
        TKfillset(core, FillSolid, (Pixmap)~0UL);
    }
}

/*
 * TKfunctionset --
 *      Raster function func.  On a Sun server (vendor 2) with KTNEWSUN
 *      "off" the cap style follows: CapNotLast for GXxor, else CapButt.
 */
void TKfunctionset(Ktcore *core, int func)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    XGCValues *m = root->val;
    unsigned long mask = 0;
    if (m->function != func) {
        m->function = func;
        mask |= GCFunction;
    }
    if (vendor_of(root) == 2 && KTsun == 0) {
        int cap = func == GXxor ? CapNotLast : CapButt;
        if (m->cap_style != cap) {
            m->cap_style = cap;
            mask |= GCCapStyle;
        }
    }
    gc_send(root, mask);
}

namespace {

/* Width, style and (when the index changed) the dash list; the mirror's
   dash byte holds the index last sent. */
void set_line(Ktroot *root, int width, int style, int index, int scale)
{
    XGCValues *m = root->val;
    if (vendor_of(root) == 2 && KTsun == 0 && width == 0)
        width = 1;
    unsigned long mask = 0;
    if (m->line_width != width) {
        m->line_width = width;
        mask |= GCLineWidth;
    }
    if (m->line_style != style) {
        m->line_style = style;
        mask |= GCLineStyle;
    }
    gc_send(root, mask);
    if (m->dashes != (char)index) {
        const Dash &d = tbpatn[index];
        char list[8];
        for (int i = 0; i < d.n; i++) {
            int v = d.len[i] * scale;
            list[i] = (char)(v > 255 ? 255 : v);   /* a dash length is one byte */
        }
        XSetDashes(root->dis, root->gc, 0, list, d.n);
        m->dashes = (char)index;
    }
}

}  // namespace

/*
 * TKdashset --
 *      Line width (ptn >> 16), dash index (ptn & 0xffff, above 4 means 0)
 *      and the table's line style.  The dash list is sent only when the
 *      index differs from the one last sent.
 */
void TKdashset(Ktcore *core, int ptn)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    int width = (int)(((unsigned)ptn >> 16) & 0xffff);
    int index = ptn & 0xffff;
    if (index > 4)
        index = 0;
    set_line(root, width, tbpatn[index].style, index, 1);
}

/*
 * TKdashset2 --
 *      Line style style, width w and dash index ptn (above 4 means 0;
 *      index 0 forces a solid line).  A new index sends the table's
 *      lengths multiplied by w (by 1 for width 0); a change of width alone
 *      does not resend them.
 */
void TKdashset2(Ktcore *core, int style, int w, int ptn)
{
    Ktroot *root = root_of(core);
    if (!root || !root->val)
        return;
    int index = (ptn < 0 || ptn > 4) ? 0 : ptn;
    if (index == 0)
        style = LineSolid;
    set_line(root, w, style, index, w > 0 ? w : 1);
}

/* ------------------------------------------------------------------ */
/* Fonts                                                               */
/* ------------------------------------------------------------------ */

namespace {

void fill_slot(Ktfinf *s, XFontStruct *f, const char *name, int flg, const Ktfinf *partner)
{
    s->flg = flg;
    s->fid = f->fid;
    s->finf = f;
    int lb = f->min_bounds.lbearing;
    if (lb < 0) {
        s->w = f->max_bounds.rbearing;
        s->ox = (flg && partner) ? partner->ox : 0;
    } else {
        s->w = f->max_bounds.rbearing - lb;
        s->ox = -lb;
    }
    s->h = f->max_bounds.ascent + f->max_bounds.descent;
    s->oy = f->max_bounds.ascent;
    if (!s->name)
        s->name = TKmalloc(256);
    bounded_copy(s->name, name, 256);
}

void free_slot(Ktroot *root, Ktfinf *s)
{
    if (s->fid && s->finf)
        XFreeFont(root->dis, s->finf);
    s->fid = 0;
    s->finf = NULL;
    free(s->name);
    s->name = NULL;
}

/*
 * Load a pair: both named fonts first, and only when every named font
 * loaded are the slots filled (freeing the pair's old fonts first when
 * replace is set).  Returns 0 or -1.
 */
int load_pair(Ktroot *root, int id, const char *afont, const char *jfont, bool replace)
{
    if (!afont && !jfont)
        return 0;
    if (id < 0 || id > 255 || !root->fnt)
        return 0;
    if (id == 255 && jfont)
        return -1;    /* the partner slot would be past the table */
    XFontStruct *a = NULL, *j = NULL;
    if (afont && !(a = XLoadQueryFont(root->dis, afont)))
        return -1;
    if (jfont && !(j = XLoadQueryFont(root->dis, jfont))) {
        if (a)
            XFreeFont(root->dis, a);
        return -1;
    }
    if (replace)
        TKdelfont(root, id);
    if (a)
        fill_slot(&root->fnt[id], a, afont, 0, NULL);
    if (j)
        fill_slot(&root->fnt[id + 1], j, jfont, 1, &root->fnt[id]);
    return 0;
}

bool same_name(const char *slot, const char *want)
{
    if (!want)
        return !slot || !*slot;
    return slot && strcmp(slot, want) == 0;
}

/* The slot actually used for font: an empty slot falls back to 0 or 1. */
int resolve_slot(Ktfinf *fnt, int font)
{
    if (font < 0 || font > 255)
        font &= 1;
    if (!fnt[font].fid)
        font &= 1;
    return font;
}

}  // namespace

/*
 * TKldfont --
 *      Load afont into slot id and jfont into slot id + 1 (a NULL name
 *      leaves its slot alone).  Returns 0, also when both names are NULL or
 *      id is outside the table; -1 when a named font cannot be loaded (the
 *      slots are then untouched) or when jfont would land past slot 255.
 *      The slots' previous fonts are not freed.
 */
int TKldfont(Ktroot *root, int id, char *afont, char *jfont)
{
    if (!root)
        return 0;
    return load_pair(root, id, afont, jfont, false);
}

/*
 * TKaddfont --
 *      The even slot of a pair holding exactly these names (NULL matching
 *      an empty slot name), else the first empty pair, loaded.  Returns the
 *      slot, or -1 when both names are NULL, no pair is free or loading
 *      fails.
 */
int TKaddfont(Ktroot *root, char *afont, char *jfont)
{
    if (!root || !root->fnt || (!afont && !jfont))
        return -1;
    for (int s = 0; s < 256; s += 2)
        if (same_name(root->fnt[s].name, afont) && same_name(root->fnt[s + 1].name, jfont))
            return s;
    for (int s = 0; s < 256; s += 2)
        if (!root->fnt[s].fid && !root->fnt[s + 1].fid)
            return TKldfont(root, s, afont, jfont) == 0 ? s : -1;
    return -1;
}

/*
 * TKdelfont --
 *      Free both fonts of the pair containing slot font, with their names.
 */
void TKdelfont(Ktroot *root, int font)
{
    if (!root || !root->fnt || font < 0 || font > 255)
        return;
    int s = font / 2 * 2;
    for (int i = s; i <= s + 1; i++)
        if (root->fnt[i].fid || root->fnt[i].name)
            free_slot(root, &root->fnt[i]);
}

/*
 * TKwchar --
 *      Set the text encoding KTwchar.  With root and fname (six names:
 *      small, medium and large pairs, single-byte name first), replace each
 *      pair whose single-byte name is given; stop at the first pair that
 *      fails to load and return -1 (that pair keeps its fonts), else 0.
 */
int TKwchar(int mode, Ktroot *root, char **fname)
{
    KTwchar = mode;
    if (!root || !fname)
        return 0;
    for (int p = 0; p < 3; p++) {
        if (!fname[2 * p])
            continue;
        int r = load_pair(root, 2 * p, fname[2 * p], fname[2 * p + 1], true);
        if (r)
            return r;
    }
    return 0;
}

/*
 * TKfontset --
 *      Make slot font the GC font (an empty slot falls back to slot 0 or 1
 *      of the same kind) and report its cell width, height and offsets.
 *      Returns the slot's flg.  Under GB and Big5 the baseline of every
 *      slot but 0 is one pixel higher.
 */
int TKfontset(Ktcore *core, int font, int *w, int *h, int *ox, int *oy)
{
    Ktroot *root = root_of(core);
    Ktfinf *fnt = core && core->fnt ? core->fnt : (root ? root->fnt : NULL);
    if (!root || !fnt) {
        if (w) *w = 0;
        if (h) *h = 0;
        if (ox) *ox = 0;
        if (oy) *oy = 0;
        return 0;
    }
    int s = resolve_slot(fnt, font);
    Ktfinf *f = &fnt[s];
    if (f->fid && root->val && root->val->font != f->fid) {
        root->val->font = f->fid;
        gc_send(root, GCFont);
    }
    if (w) *w = f->w;
    if (h) *h = f->h;
    if (ox) *ox = f->ox;
    if (oy) *oy = f->oy - ((s != 0 && (KTwchar == 10 || KTwchar == 11)) ? 1 : 0);
    return f->flg;
}

/* ------------------------------------------------------------------ */
/* Cursors                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKCreateFontCursor --
 *      The display's font cursor of shape id, created at its first request
 *      and kept until the display closes.  0 for a shape outside the
 *      table, or a shape the cursor font lacks that is not cached.
 */
Cursor TKCreateFontCursor(Ktroot *root, int id)
{
    if (!root || id < 0 || id > 255)
        return 0;
    Cursor *tab = root->id ? root->id->fcur : NULL;
    if (tab && tab[id])
        return tab[id];
    if (id >= XC_num_glyphs)
        return 0;
    Cursor c = XCreateFontCursor(root->dis, (unsigned)id);
    if (tab)
        tab[id] = c;
    return c;
}

/*
 * TKFreeCursor --
 *      Free cursor unless it is 0 or one of the display's cached cursors.
 */
void TKFreeCursor(Ktroot *root, Cursor cursor)
{
    if (!root || !cursor)
        return;
    if (root->id)
        for (int i = 0; i < 256; i++)
            if (root->id->fcur[i] == cursor)
                return;
    XFreeCursor(root->dis, cursor);
}

/*
 * TKviewable --
 *      1 when the window is mapped and all its ancestors are.
 */
int TKviewable(Display *dis, Window win)
{
    XWindowAttributes a;
    if (!dis || !win || !XGetWindowAttributes(dis, win, &a))
        return 0;
    return a.map_state == IsViewable ? 1 : 0;
}

namespace {

bool panel_open(Ktcore *core) { return core && core->root && core->stat >= 0; }

/* The panel noted by kit::note_fresh_panel, by record and window. */
struct {
    Ktcore *core;
    Window win;
} fresh_panel;

/* True when core is that panel, still unmapped or with its MapNotify not
   yet handled: its window was made by this program with no panel made and
   no event dispatched since, so no panel window can be its child, and
   defining its cursor now shows what handling that MapNotify defines. */
bool fresh(const Ktcore *core)
{
    return core && core == fresh_panel.core && core->kit == fresh_panel.win && core->inf &&
           (core->stat == 0 || core->stat == 3) && core->type % 100 != 5 &&
           core->type % 100 != 1;
}

/* The panels of the display whose windows are direct children of
   core's window. */
std::vector<Ktcore *> child_panels(Ktcore *core)
{
    std::vector<Ktcore *> out;
    Window rootw, parent, *kids = NULL;
    unsigned int n = 0;
    if (!core->kit || !XQueryTree(core->dis, core->kit, &rootw, &parent, &kids, &n))
        return out;
    for (QID q = core->root->panel.top; q; q = q->fore) {
        Ktcore *c = ((KtpanQ *)q)->core;
        if (!c || c == core)
            continue;
        for (unsigned int i = 0; i < n; i++)
            if (kids[i] == c->kit) {
                out.push_back(c);
                break;
            }
    }
    if (kids)
        XFree(kids);
    return out;
}

/* What one round trip tells about a panel window: its map state and its
   parent.  Errors of the requests for the panel a walk starts from go to
   the error handler, as those of XGetWindowAttributes and XQueryTree do;
   those for the other panels' windows are dropped (a window that is gone
   is no panel's child, and the walks never ask about it themselves). */
struct WinFacts {
    Window win;
    unsigned long attr_seq = 0, tree_seq = 0;
    bool report_attr = false, report_tree = false;
    bool have_attr = false, have_tree = false;
    bool failed = false;        /* a request failed: the window is gone */
    int map_state = IsUnmapped;
    Window parent = 0;
};

struct FactsBatch {
    std::vector<WinFacts> w;
    unsigned long first = 0, last = 0;
    _XAsyncHandler handler;
};

/* Xlib's handler of the batch's replies, read while the closing round
   trip waits for its own. */
Bool facts_reply(Display *dpy, xReply *rep, char *buf, int len, XPointer data)
{
    FactsBatch *b = (FactsBatch *)data;
    unsigned long seq = dpy->last_request_read;
    if (seq < b->first || seq > b->last)
        return False;
    WinFacts &f = b->w[(seq - b->first) / 2];
    bool attr = seq == f.attr_seq;
    if (rep->generic.type == X_Error) {
        f.failed = true;
        return (attr ? f.report_attr : f.report_tree) ? False : True;
    }
    if (attr) {
        xGetWindowAttributesReply space;
        xGetWindowAttributesReply *r = (xGetWindowAttributesReply *)_XGetAsyncReply(
            dpy, (char *)&space, rep, buf, len,
            (SIZEOF(xGetWindowAttributesReply) - SIZEOF(xReply)) >> 2, True);
        f.map_state = r->mapState;
        f.have_attr = true;
    } else {
        xQueryTreeReply space;
        xQueryTreeReply *r = (xQueryTreeReply *)_XGetAsyncReply(dpy, (char *)&space, rep, buf,
                                                                len, 0, True);
        f.parent = r->parent;
        f.have_tree = true;
    }
    return True;
}

/*
 * PanelTree --
 *      The panel windows of a display as the cursor walks see them: for
 *      every panel window, whether it is viewable and which panels' windows
 *      are its children, learnt in one round trip (the map state and the
 *      parent of each window) when the walk first needs them, instead of
 *      a query per panel and per question.  Windows the batch could not
 *      tell about are asked the usual way.
 */
class PanelTree {
public:
    explicit PanelTree(Ktcore *start) : top(start), fresh_top(fresh(start)) {}

    /* TKviewable(core->dis, core->kit); a fresh panel's window is
       defined on as if it were */
    bool viewable(Ktcore *core)
    {
        if (fresh_top && core == top)
            return true;
        const WinFacts *f = facts(core, true);
        if (f && f->failed)
            return false;
        if (!f || !f->have_attr)
            return TKviewable(core->dis, core->kit) != 0;
        return f->map_state == IsViewable;
    }

    /* child_panels(core) */
    std::vector<Ktcore *> children(Ktcore *core)
    {
        if (fresh_top && core == top)
            return {};
        const WinFacts *f = facts(core, false);
        if (f && f->failed)
            return {};
        if (!f || !f->have_tree)
            return child_panels(core);
        std::vector<Ktcore *> out;
        for (QID q = core->root->panel.top; q; q = q->fore) {
            Ktcore *c = ((KtpanQ *)q)->core;
            if (!c || c == core || !c->kit)
                continue;
            auto it = at.find(c->kit);
            if (it != at.end() && batch.w[it->second].have_tree &&
                batch.w[it->second].parent == core->kit)
                out.push_back(c);
        }
        return out;
    }

private:
    Ktcore *top;
    bool fresh_top;
    bool asked = false;
    FactsBatch batch;
    std::unordered_map<Window, size_t> at;

    const WinFacts *facts(Ktcore *core, bool for_attr)
    {
        if (!core->kit || !core->root || core->dis != top->dis)
            return NULL;
        if (!asked)
            ask(for_attr);
        auto it = at.find(core->kit);
        return it == at.end() ? NULL : &batch.w[it->second];
    }

    /* The batch: the start panel's window first (its errors reported
       for the question being asked first, and for the tree, which every
       walk asks), then every other panel window of the display. */
    void ask(bool for_attr)
    {
        asked = true;
        Display *dpy = top->dis;
        if (!top->kit)
            return;
        WinFacts first;
        first.win = top->kit;
        first.report_attr = for_attr;
        first.report_tree = true;
        batch.w.push_back(first);
        for (QID q = top->root->panel.top; q; q = q->fore) {
            Ktcore *c = ((KtpanQ *)q)->core;
            if (!c || c == top || !c->kit || c->dis != dpy || c->type % 100 == 5 ||
                at.count(c->kit))
                continue;
            at[c->kit] = 0;
            WinFacts f;
            f.win = c->kit;
            batch.w.push_back(f);
        }
        at.clear();
        for (size_t i = 0; i < batch.w.size(); i++)
            at.emplace(batch.w[i].win, i);
        /* Requests still unconfirmed (a page of drawing) are waited for
           first: Xlib waits for them blocked, where waiting for the
           batch's reply behind them would poll the connection all along,
           taking the processor from the server that draws them. */
        if (NextRequest(dpy) - 1 - LastKnownRequestProcessed(dpy) > 16)
            XSync(dpy, False);
        LockDisplay(dpy);
        /* the few still in the buffer are sent before the handler is in
           place, which would have each looked at for a reply */
        _XFlush(dpy);
        /* the handler goes in before the requests: one that fills the
           buffer sends those before it, and Xlib looks for the replies of
           requests sent while a handler is in place only */
        batch.first = NextRequest(dpy);
        batch.last = batch.first - 1;
        batch.handler.next = dpy->async_handlers;
        batch.handler.handler = facts_reply;
        batch.handler.data = (XPointer)&batch;
        dpy->async_handlers = &batch.handler;
        for (WinFacts &f : batch.w) {
            xResourceReq *req;
            GetResReq(GetWindowAttributes, f.win, req);
            f.attr_seq = dpy->request;
            GetResReq(QueryTree, f.win, req);
            f.tree_seq = dpy->request;
        }
        batch.last = batch.w.back().tree_seq;
        xGetInputFocusReply rep;
        xReq *sync;
        GetEmptyReq(GetInputFocus, sync);
        (void)sync;
        (void)_XReply(dpy, (xReply *)&rep, 0, xTrue);
        DeqAsyncHandler(dpy, &batch.handler);
        UnlockDisplay(dpy);
        SyncHandle();
    }
};

/* Colours of a cursor: the given string or the default pixel, with the
   RGB values read back from the colormap. */
void cursor_colours(Ktcore *core, const char *fore, const char *back, XColor *f, XColor *b)
{
    Ktroot *root = core->root;
    memset(f, 0, sizeof *f);
    memset(b, 0, sizeof *b);
    f->pixel = (fore && *fore) ? TKgetcolor(core, (char *)fore) : black_of(root);
    b->pixel = (back && *back) ? TKgetcolor(core, (char *)back) : white_of(root);
    XQueryColor(root->dis, cmap_of(core), f);
    XQueryColor(root->dis, cmap_of(core), b);
}

/* A font cursor: the cached one, or a coloured uncached one. */
Cursor make_font_cursor(Ktcore *core, int id, const char *fore, const char *back)
{
    if ((fore && *fore) || (back && *back)) {
        if (id < 0 || id >= XC_num_glyphs)
            return 0;
        Cursor c = XCreateFontCursor(core->dis, (unsigned)id);
        XColor f, b;
        cursor_colours(core, fore, back, &f, &b);
        XRecolorCursor(core->dis, c, &f, &b);
        return c;
    }
    return TKCreateFontCursor(core->root, id);
}

/* A bitmap from bits or from an X bitmap file; 0 when it cannot be made. */
Pixmap make_bitmap(Ktroot *root, Ktbitmap *bm, int *hx, int *hy)
{
    if (!bm || !bm->data)
        return 0;
    if (bm->type == 0) {
        unsigned int w, h;
        Pixmap p = 0;
        int x = -1, y = -1;
        p = kit::read_bitmap_file(root->dis, root->root, bm->data, &w, &h, &x, &y);
        if (!p)
            return 0;
        if (hx) *hx = x;
        if (hy) *hy = y;
        return p;
    }
    if (bm->w <= 0 || bm->h <= 0)
        return 0;
    if (hx) *hx = bm->hx;
    if (hy) *hy = bm->hy;
    return XCreateBitmapFromData(root->dis, root->root, bm->data, (unsigned)bm->w, (unsigned)bm->h);
}

Cursor make_bitmap_cursor(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, const char *fc, const char *bc)
{
    Ktroot *root = core->root;
    int hx = 0, hy = 0;
    Pixmap src = make_bitmap(root, fb, &hx, &hy);
    if (!src)
        return 0;
    Pixmap mask = 0;
    if (mb) {
        mask = make_bitmap(root, mb, NULL, NULL);
        if (!mask) {
            XFreePixmap(root->dis, src);
            return 0;
        }
    }
    XColor f, b;
    cursor_colours(core, fc, bc, &f, &b);
    unsigned int w = 0, h = 0, bwid, dep;
    int x, y;
    Window rw;
    XGetGeometry(root->dis, src, &rw, &x, &y, &w, &h, &bwid, &dep);
    if (hx < 0 || hx >= (int)w)
        hx = 0;
    if (hy < 0 || hy >= (int)h)
        hy = 0;
    Cursor c = XCreatePixmapCursor(root->dis, src, mask, &f, &b, (unsigned)hx, (unsigned)hy);
    XFreePixmap(root->dis, src);
    if (mask)
        XFreePixmap(root->dis, mask);
    return c;
}

/* Define c on the panel (when viewable) and make it the current cursor,
   freeing the previous one unless it is the user cursor. */
void install_cursor(Ktcore *core, Cursor c, PanelTree *tree = NULL)
{
    if (core->kit && (tree ? tree->viewable(core) : TKviewable(core->dis, core->kit)))
        XDefineCursor(core->dis, core->kit, c);
    Cursor user = core->inf ? core->inf->ucursor : 0;
    if (core->cur && core->cur != c && core->cur != user)
        TKFreeCursor(core->root, core->cur);
    core->cur = c;
}

/* TKcursorset and TKbcursorset, seeing the windows through tree when
   one is given. */
Cursor cursor_set(Ktcore *core, int id, char *fore, char *back, PanelTree *tree)
{
    if (!panel_open(core))
        return 0;
    Cursor c = make_font_cursor(core, id, fore, back);
    if (!c)
        return 0;
    install_cursor(core, c, tree);
    return c;
}

Cursor bcursor_set(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc,
                   PanelTree *tree)
{
    if (!panel_open(core))
        return 0;
    Cursor c = make_bitmap_cursor(core, fb, mb, fc, bc);
    if (!c)
        return 0;
    install_cursor(core, c, tree);
    return c;
}

/* Make c the user cursor, freeing the previous user cursor. */
void install_user_cursor(Ktcore *core, Cursor c, PanelTree *tree)
{
    install_cursor(core, c, tree);
    if (!core->inf)
        return;
    Cursor old = core->inf->ucursor;
    if (old && old != c)
        TKFreeCursor(core->root, old);
    core->inf->ucursor = c;
}

}  // namespace

/*
 * TKcursorset --
 *      Set the panel's cursor to font shape id, coloured when fore or back
 *      is given (a new cursor), else the display's cached one.  The
 *      previous cursor is freed unless it is the user cursor.  Returns the
 *      cursor; 0 for a closed panel or a shape that cannot be made.
 */
Cursor TKcursorset(Ktcore *core, int id, char *fore, char *back)
{
    return cursor_set(core, id, fore, back, NULL);
}

/*
 * TKbcursorset --
 *      As TKcursorset with a bitmap cursor made from fb and its mask mb.
 *      Returns 0, keeping the previous cursor, when a bitmap cannot be
 *      made or the panel is closed.
 */
Cursor TKbcursorset(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc)
{
    return bcursor_set(core, fb, mb, fc, bc, NULL);
}

namespace {

Cursor cursor_walk(Ktcore *core, int id, PanelTree &tree)
{
    Cursor c = cursor_set(core, id, NULL, NULL, &tree);
    if (panel_open(core))
        for (Ktcore *k : tree.children(core))
            cursor_walk(k, id, tree);
    return c;
}

Cursor bcursor_walk(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc,
                    PanelTree &tree)
{
    Cursor c = bcursor_set(core, fb, mb, fc, bc, &tree);
    if (panel_open(core))
        for (Ktcore *k : tree.children(core))
            bcursor_walk(k, fb, mb, fc, bc, tree);
    return c;
}

}  // namespace

/*
 * TKcursor --
 *      A temporary font cursor (busy, modal, drag) on the panel and,
 *      recursively, on the panels whose windows are its child windows.
 *      The user cursor is not touched.
 */
Cursor TKcursor(Ktcore *core, int id)
{
    PanelTree tree(core);
    return cursor_walk(core, id, tree);
}

/*
 * TKbcursor --
 *      As TKcursor with a bitmap cursor.
 */
Cursor TKbcursor(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc)
{
    PanelTree tree(core);
    return bcursor_walk(core, fb, mb, fc, bc, tree);
}

namespace {

/* TKchgcursor2 and TKchgbcursor on core and the panels under it, seeing
   the windows through tree. */
void chgcursor_walk(Ktcore *core, int id, char *fc, char *bc, PanelTree &tree)
{
    if (!panel_open(core))
        return;
    Cursor c = make_font_cursor(core, id, fc, bc);
    if (!c)
        return;
    core->ucid = id;
    if (core->inf) {
        core->inf->ctype = 0;
        core->inf->cfid = id;
        bounded_copy(core->inf->fc, fc, sizeof core->inf->fc);
        bounded_copy(core->inf->bc, bc, sizeof core->inf->bc);
    }
    install_user_cursor(core, c, &tree);
    for (Ktcore *k : tree.children(core))
        chgcursor_walk(k, id, fc, bc, tree);
}

void chgbcursor_walk(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc,
                     PanelTree &tree)
{
    if (!panel_open(core))
        return;
    Cursor c = make_bitmap_cursor(core, fb, mb, fc, bc);
    if (!c)
        return;
    if (core->inf) {
        Ktbitmap f = *fb, m;
        if (mb)
            m = *mb;
        else
            memset(&m, 0, sizeof m);
        core->inf->ctype = 1;
        core->inf->fb = f;
        core->inf->mb = m;
        bounded_copy(core->inf->fc, fc, sizeof core->inf->fc);
        bounded_copy(core->inf->bc, bc, sizeof core->inf->bc);
    }
    install_user_cursor(core, c, &tree);
    for (Ktcore *k : tree.children(core))
        chgbcursor_walk(k, fb, mb, fc, bc, tree);
}

}  // namespace

/*
 * TKchgcursor2 --
 *      Make font shape id, coloured fc on bc (empty for the defaults), the
 *      panel's cursor and its user cursor, then do the same for its child
 *      panels.  Nothing for a closed panel or a cursor that cannot be made.
 *      The walk learns the map state and the parent of the display's panel
 *      windows in one round trip.
 */
void TKchgcursor2(Ktcore *core, int id, char *fc, char *bc)
{
    if (!panel_open(core))
        return;
    PanelTree tree(core);
    chgcursor_walk(core, id, fc, bc, tree);
}

/*
 * TKchgcursor --
 *      TKchgcursor2 with the default colours.
 */
void TKchgcursor(Ktcore *core, int id)
{
    TKchgcursor2(core, id, NULL, NULL);
}

/*
 * TKchgbcursor --
 *      Make a bitmap cursor the panel's cursor and its user cursor (copies
 *      of fb and mb are kept: their data must stay valid), then do the
 *      same for its child panels.
 */
void TKchgbcursor(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc)
{
    if (!panel_open(core))
        return;
    PanelTree tree(core);
    chgbcursor_walk(core, fb, mb, fc, bc, tree);
}

/*
 * TKusrcursor --
 *      Put the user cursor back after a temporary one, on the panel and
 *      its child panels.  A closed panel and a panel locked by a modal
 *      dialog (mflg not 0) are left alone.
 */
namespace {

void usrcursor_walk(Ktcore *core, PanelTree &tree)
{
    if (!panel_open(core) || core->mflg != 0 || !core->inf)
        return;
    Cursor u = core->inf->ucursor;
    if (core->kit && tree.viewable(core))
        XDefineCursor(core->dis, core->kit, u);
    if (core->cur && core->cur != u)
        TKFreeCursor(core->root, core->cur);
    core->cur = u;
    for (Ktcore *k : tree.children(core))
        usrcursor_walk(k, tree);
}

}  // namespace

void TKusrcursor(Ktcore *core)
{
    PanelTree tree(core);
    usrcursor_walk(core, tree);
}

/*
 * TKparcursor --
 *      Give core the user cursor of par, with par's colours.  Nothing for a
 *      NULL core or a pixmap panel.
 */
void TKparcursor(Ktcore *par, Ktcore *core)
{
    if (!core || !par || !par->inf || core->type % 100 == 5)
        return;
    Ktinf *p = par->inf;
    if (p->ctype == 1) {
        /* copies: the callee keeps what it is given */
        Ktbitmap fb = p->fb, mb = p->mb;
        char fc[64], bc[64];
        bounded_copy(fc, p->fc, sizeof fc);
        bounded_copy(bc, p->bc, sizeof bc);
        TKchgbcursor(core, &fb, mb.data ? &mb : NULL, fc, bc);
    } else {
        char fc[64], bc[64];
        bounded_copy(fc, p->fc, sizeof fc);
        bounded_copy(bc, p->bc, sizeof bc);
        TKchgcursor2(core, p->cfid, fc, bc);
    }
}

/*
 * kit::note_fresh_panel --
 *      Remember core as the panel made last (NULL: none), until another
 *      is made or an event is dispatched.
 */
void kit::note_fresh_panel(Ktcore *core)
{
    fresh_panel.core = core;
    fresh_panel.win = core ? core->kit : 0;
}

/* ------------------------------------------------------------------ */
/* Border and window utilities                                         */
/* ------------------------------------------------------------------ */

/*
 * TKpointer --
 *      Pointer position relative to the panel's window in *x, *y; returns
 *      the key-and-button mask.
 */
int TKpointer(Ktcore *core, int *x, int *y)
{
    Window r, c;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (core && core->dis && core->kit)
        XQueryPointer(core->dis, core->kit, &r, &c, &rx, &ry, &wx, &wy, &mask);
    if (x) *x = wx;
    if (y) *y = wy;
    return (int)mask;
}

/*
 * TKsetborder --
 *      Border highlight: mode 1 the solid colour bd, 0 bd stippled on
 *      white with pattern 5, -1 highlighted exactly when the pointer is in
 *      the window.  KTFFIX "on" always highlights.  Nothing without a
 *      border.
 */
void TKsetborder(Ktcore *core, int mode)
{
    if (!core || !core->root || !core->kit || core->bw <= 0)
        return;
    Ktroot *root = core->root;
    if (KTffix)
        mode = 1;
    if (mode == -1) {
        int x, y;
        TKpointer(core, &x, &y);
        mode = (x >= 0 && x < core->ww && y >= 0 && y < core->wh) ? 1 : 0;
    }
    if (mode == 1) {
        XSetWindowBorder(core->dis, core->kit, TKgetcolor(core, core->bd));
        return;
    }
    Pixmap p = XCreatePixmap(core->dis, core->kit, 16, 16, (unsigned)root->dep);
    TKfunctionset(core, GXcopy);
    TKcolorset(core, core->bd, (char *)"#255255255");
    TKpatternset(core, 5);
    XFillRectangle(core->dis, p, root->gc, 0, 0, 16, 16);
    XSetWindowBorderPixmap(core->dis, core->kit, p);
    XFreePixmap(core->dis, p);
}

/* The scrolling objects report their own positions; their modules may be
   built later than this one, so the references are weak. */
extern "C" void TKstextposi(Ktstext *stext, int *c, int *l) __attribute__((weak));
extern "C" void TKntextposi(Ktntext *ntext, int *c, int *l) __attribute__((weak));
extern "C" void TKrastposi(Ktrast *rast, int *x, int *y) __attribute__((weak));

/*
 * TKdispposi --
 *      Scroll position of a scrolling object (STEXT: first shown column and
 *      line, NTEXT, RAST: its offset); 0, 0 for any other type.
 */
void TKdispposi(Ktobj *obj, int *x, int *y)
{
    int a = 0, b = 0;
    if (obj) {
        switch ((short)(obj->type & 0xffff)) {
        case KOSTEXT:
            if (TKstextposi)
                TKstextposi((Ktstext *)obj, &a, &b);
            break;
        case KONTEXT:
            if (TKntextposi)
                TKntextposi((Ktntext *)obj, &a, &b);
            break;
        case KORAST:
            if (TKrastposi)
                TKrastposi((Ktrast *)obj, &a, &b);
            break;
        default:
            break;
        }
    }
    if (x) *x = a;
    if (y) *y = b;
}

/*
 * TKoffset --
 *      For a member of a group, the group's position in its panel (itself
 *      offset by an enclosing group); 0, 0 for any other object.
 */
void TKoffset(Ktobj *obj, int *ox, int *oy)
{
    int x = 0, y = 0;
    if (obj && (obj->flag & 0x2)) {
        uintptr_t addr = ((uintptr_t)obj->flag & ~(uintptr_t)0xffff) |
                         (((uintptr_t)(unsigned)obj->type >> 16) & 0xffff);
        Ktcomb *comb = (Ktcomb *)addr;
        if (comb && comb->core && !kit::group_place(comb, &x, &y))
            TKgeometry(comb->core, (Ktobj *)comb, &x, &y, NULL, NULL);
    }
    if (ox) *ox = x;
    if (oy) *oy = y;
}

/*
 * TKSetInputFocus --
 *      XSetInputFocus, only when the window is viewable (focusing an
 *      unviewable window is an X error).
 */
void TKSetInputFocus(Display *dis, Window win, int to, Time time)
{
    if (TKviewable(dis, win))
        XSetInputFocus(dis, win, to, time);
}

/*
 * TKwarp --
 *      Move the pointer to (dest_x, dest_y) of window dest_w.
 */
void TKwarp(Ktcore *core, Window dest_w, int dest_x, int dest_y)
{
    if (core && core->dis)
        XWarpPointer(core->dis, None, dest_w, 0, 0, 0, 0, dest_x, dest_y);
}

/*
 * TKbitmapsize --
 *      Size and hot spot of a bitmap description: from the record for
 *      bits, from the file otherwise (nothing is stored when the file
 *      cannot be read).
 */
void TKbitmapsize(Ktcore *core, Ktbitmap *bmap, int *w, int *h, int *hx, int *hy)
{
    if (!core || !core->root || !bmap)
        return;
    if (bmap->type != 0) {
        if (w) *w = bmap->w;
        if (h) *h = bmap->h;
        if (hx) *hx = bmap->hx;
        if (hy) *hy = bmap->hy;
        return;
    }
    if (!bmap->data)
        return;
    kit::XbmData x;
    if (!kit::read_xbm(bmap->data, &x))
        return;
    if (w) *w = x.w;
    if (h) *h = x.h;
    if (hx) *hx = x.hx;
    if (hy) *hy = x.hy;
}

/*
 * TKksub --
 *      For a child-window panel (kind 3 or 6), the nearest ancestor panel
 *      through the parent windows that has a key callback; else NULL.
 */
Ktcore *TKksub(Ktcore *core)
{
    if (!core || !core->root || !core->kit)
        return NULL;
    int kind = core->type % 100;
    if (kind != 3 && kind != 6)
        return NULL;
    Window w = core->kit;
    for (;;) {
        Window r, parent, *kids = NULL;
        unsigned int n;
        if (!XQueryTree(core->dis, w, &r, &parent, &kids, &n))
            return NULL;
        if (kids)
            XFree(kids);
        if (!parent || parent == r)
            return NULL;
        for (QID q = core->root->panel.top; q; q = q->fore) {
            Ktcore *c = ((KtpanQ *)q)->core;
            if (c && c->kit == parent && c->ksub)
                return c;
        }
        w = parent;
    }
}

/*
 * TKpastlock --
 *      Set the paste-lock mode of every open display.
 */
void TKpastlock(int mode)
{
    for (QID q = KTrootQ.top; q; q = q->fore) {
        Ktrootq *rq = (Ktrootq *)q;
        if (rq->root)
            rq->root->pm = mode;
    }
}

/*
 * TKgetbuff --
 *      A new zero-filled copy of X cut buffer 0 (two spare bytes), or NULL
 *      when the buffer is empty.  The caller frees it.
 */
char *TKgetbuff(Ktcore *core)
{
    if (!core || !core->dis)
        return NULL;
    int n = 0;
    char *b = XFetchBuffer(core->dis, &n, 0);
    if (!b || n <= 0) {
        if (b)
            XFree(b);
        return NULL;
    }
    char *copy = TKmalloc(n + 2);
    memcpy(copy, b, (size_t)n);
    XFree(b);
    return copy;
}

/*
 * TKGetGeometry --
 *      XGetGeometry with x and y in root coordinates also for a window that
 *      a window manager has reparented.  Nothing is stored when the window
 *      cannot be queried or there is no connection.
 */
void TKGetGeometry(Display *dis, Window window, Window *root, int *x, int *y,
                   unsigned int *w, unsigned int *h, unsigned int *bw, unsigned int *depth)
{
    Window r, parent, *kids = NULL;
    unsigned int n;
    if (!dis || !XQueryTree(dis, window, &r, &parent, &kids, &n))
        return;
    if (kids)
        XFree(kids);
    Window gr;
    int gx, gy;
    unsigned int gw, gh, gb, gd;
    if (!XGetGeometry(dis, window, &gr, &gx, &gy, &gw, &gh, &gb, &gd))
        return;
    if (parent != r) {
        Window pr, pc;
        int rx, ry, wx, wy;
        unsigned int m;
        if (XQueryPointer(dis, window, &pr, &pc, &rx, &ry, &wx, &wy, &m)) {
            gx = rx - wx - (int)gb;
            gy = ry - wy - (int)gb;
        }
    }
    if (root) *root = gr;
    if (x) *x = gx;
    if (y) *y = gy;
    if (w) *w = gw;
    if (h) *h = gh;
    if (bw) *bw = gb;
    if (depth) *depth = gd;
}

/*
 * TKbell --
 *      Ring the bell at the base volume.
 */
void TKbell(Ktcore *core)
{
    if (core && core->dis)
        XBell(core->dis, 0);
}
