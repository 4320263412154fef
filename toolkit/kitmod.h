/*
 * kitmod.h - the toolkit's internal header.
 *
 * Every module includes this instead of TK.h.  The public declarations are
 * read with default visibility, so that exactly the names TK.h declares
 * leave the library; everything else stays hidden.  Cross-module helpers
 * that are not part of the public interface live in namespace kit.
 */
#ifndef BREVIX_KITMOD_H
#define BREVIX_KITMOD_H

#pragma GCC visibility push(default)
#include "TK.h"
#pragma GCC visibility pop

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <climits>
#include <sys/stat.h>
#include <vector>

/* Each module defines one exported version text, <module>_vers. */
#define KIT_MODULE_VERSION(module, text) \
    extern "C" __attribute__((visibility("default"))) const char module##_vers[40] = text

namespace kit {

/* Debug trace ("@@@ ..." lines) when KTDEBUG was on at start-up. */
void trace(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

/* A window's parent as made or last seen, a guess the clip area's query
   checks (kitmod015). */
void note_parent(Window win, Window parent);

/* The panel TKpanel made last, while no other panel has been made and no
   event dispatched since (kitmod001): its cursor walks need not ask the
   server about its window.  note_fresh_panel(NULL) forgets it. */
void note_fresh_panel(Ktcore *core);

/* Group membership of an object (kitmod002): record, clear, and find the
   group a member belongs to (NULL when it is not a member). */
void comb_leave(Ktobj *obj);
Ktcomb *comb_of(const Ktobj *obj);

/*
 * comb_join --
 *      Record in obj that it is a member of the group comb: the low half
 *      of the group's address goes into the high half of the type word,
 *      the rest of the address into the flag above bit 15, and bit 0x2 is
 *      set.  The object's own code and low flag bits are kept.  Written
 *      only when they change: a group redrawn again and again leaves its
 *      members' records clean.
 */
inline void comb_join(Ktcomb *comb, Ktobj *obj)
{
    uintptr_t a = (uintptr_t)comb;
    int type = (int)((((unsigned)a & 0xFFFFu) << 16) | ((unsigned)obj->type & 0xFFFFu));
    long flag = (long)(((uintptr_t)obj->flag & 0xFFFFu) | 0x2u | (a & ~(uintptr_t)0xFFFFu));
    if (obj->type != type)
        obj->type = type;
    if (obj->flag != flag)
        obj->flag = flag;
}

/*
 * run_member --
 *      Whether obj goes on a run of cells of type code that a group's
 *      draw handles in one loop: -1 ends the run (another type, a member
 *      something scales, or, erasing, a member of another group), 0
 *      passes it over (not shown), 1 takes it.  Unless erasing, obj is
 *      recorded as a member of comb first.  scales says whether the
 *      panel scales members without flag 0x100.
 */
inline int run_member(Ktcomb *comb, Ktobj *obj, short code, int mode, bool scales)
{
    if ((short)(obj->type & 0xFFFF) != code)
        return -1;
    if ((obj->flag & 0xf0) || (scales && !(obj->flag & 0x100)))
        return -1;
    if (mode != 1)
        comb_join(comb, obj);
    else if (comb_of(obj) != comb)
        return -1;
    return (obj->flag & 0x1) ? 1 : 0;
}

}  // namespace kit

/* kitmod001: graphics state and colour cache of a new display. */
namespace kit {

/* Create root->gc on root->root (dis, scr, root set) with the start values
   and allocate and fill the mirror root->val. */
void gc_create(Ktroot *root);

/* Allocate root->color and root->cname with KTcc entries (the capacity is
   remembered per display), entry 0 "custom" unallocated, ncolor 1. */
void colour_cache_create(Ktroot *root);

/* The colour of solid fills and solid lines drawn with the copy function:
   the foreground as TKcolorset(core, c, c) sets it, the background left
   as it is where it cannot show (it is set too for XOR drawing and double
   dashes, which show it). */
void paint_colour(Ktcore *core, char *c);

/* Forget what is kept for the colour cache of a display that closes. */
void colour_cache_forget(Ktroot *root);

}  // namespace kit

/* kitmod000/kitmod014: displays and environment switches. */
namespace kit {

/* X's 16-bit limits: window, pixmap and drawing sizes 1 to kSideMax,
   coordinates kCoordMin to kCoordMax. */
constexpr int kSideMax = 32767;
constexpr int kCoordMin = -32768, kCoordMax = 32767;

inline int xside(long v) { return v < 1 ? 1 : v > kSideMax ? kSideMax : (int)v; }
inline int xcoord(long v) { return v < kCoordMin ? kCoordMin : v > kCoordMax ? kCoordMax : (int)v; }

/* A panel's size or position as X can have it: sizes at most kSideMax
   (sizes of 0 or less stay, X gets 1 for them), coordinates within the
   16-bit range. */
inline int panel_side(int v) { return v > kSideMax ? kSideMax : v; }

/* A pixmap of w x h (clamped to 1..kSideMax) and depth on d, made at once;
   0 when the server cannot allocate it, an error that would otherwise end
   the program. */
Pixmap create_pixmap(Display *dis, Drawable d, int w, int h, int depth);

/* Largest colour cache size KTCC may ask for. */
constexpr int kColorCacheMax = 65536;

/* Install TKerrorhand as the X error handler, keeping the handler it
   replaces in KTdeferr while that is still empty. */
void install_error_handler();

}  // namespace kit

/* kitmod005: the fill and outline rules that NRECT, NARC and NPOLY share. */
namespace kit {

/* Erase: solid "back"; draw: the record's tile or stipple in pf on pb
   (swapped for pmode 1), a caller's bitmap anchored at (ox, oy).  fill(core,
   arg) paints the shape; then solid filling and origin (0, 0) again. */
void styled_fill(Ktcore *core, bool erase, int tile, int ptn, char *bit, int bw, int bh,
                 int pmode, char *pf, char *pb, int ox, int oy,
                 void (*fill)(Ktcore *, void *), void *arg);

/* Outline state: erase solid width fw in "back"; draw solid for dash 0,
   else dash limited to 4 (written back) with on-off (fmode 2) or double
   dashes, ff on fb (swapped for fmode 1). */
void styled_line(Ktcore *core, bool erase, int fw, int *dash, int fmode, char *ff,
                 char *fb);

}  // namespace kit

/* kitmod020: sending messages (TKsend with check, TKsend2 without).  A
   payload segment holds the payload followed by the message's tag, the
   random word that the message carries in its fifth data word. */
namespace kit {

/* A payload segment as its sender made it; smid -1 for none. */
struct Payload {
    int smid;
    int len;
    unsigned int tag;
};

/* Sends; with sent NULL the module keeps track of the payload segment
   (see sweep_payloads), else *sent gets it (from the segment's making on)
   and the caller keeps track. */
int send_message(Ktcore *core, Window d, int id, char *info, int len, bool check,
                 Payload *sent);

/* Remove p's segment when this process made it and nobody has it
   attached (with attached_too, also when someone has: it then goes with
   the last detach); true when it was removed.  Only system calls: safe in
   a signal handler. */
bool remove_unclaimed(const Payload &p, bool attached_too = false);

/* Remove the segments this process sent that nobody took and that are
   older than min_age seconds; forget those that are gone. */
void sweep_payloads(double min_age);

/* Name this process's payload queue of dis (made on first use) on panel
   window w, so that other programs of this library send small payloads
   through it. */
void advertise_queue(Display *dis, Window w);

/* Remove this process's payload queue of dis and what is in it. */
void drop_queue(Display *dis);

/* How long a live receiver is given to take a payload before its sender,
   shutting down, takes it back (seconds). */
constexpr double kPayloadGrace = 5.0;

/* lib009: end the timer process of a display that shuts down, waiting
   until it has taken back the ticks nobody took; frees the handle. */
void timer_shutdown(XID id);

}  // namespace kit

/* kitmod000/kitmod015: panel and display records that a callback takes
   down while the event loop dispatches through them are freed only when
   the outermost dispatch returns, so that the loop never touches freed
   memory on its way back out. */
namespace kit {

void dispatch_enter();
void dispatch_leave();
void free_after_dispatch(void *p);

/* Holds the dispatch open for the lifetime of a scope. */
struct DispatchScope {
    DispatchScope() { dispatch_enter(); }
    ~DispatchScope() { dispatch_leave(); }
    DispatchScope(const DispatchScope &) = delete;
    DispatchScope &operator=(const DispatchScope &) = delete;
};

}  // namespace kit

/* kitmod008: files named from outside the program (images, configuration
   files). */
namespace kit {

/* Open path read-only when it names a regular file, without ever opening
   or waiting on a FIFO or a device: the descriptor (close-on-exec), with
   the file's status in *st when st is not NULL; -1 when the file cannot
   be opened or is not a regular file (errno EINVAL then). */
int open_regular(const char *path, struct stat *st);

/* An X bitmap read from a file: its size, its hot spot (-1 where the file
   gives none) and its rows of (w + 7) / 8 bytes. */
struct XbmData {
    int w = 0, h = 0, hx = -1, hy = -1;
    std::vector<unsigned char> bits;
};

/* Read the X bitmap file at path, a regular file of at most 32767 pixels
   each way; false when it cannot be read or is not a valid bitmap. */
bool read_xbm(const char *path, XbmData *out);

/* The X bitmap file at path as a 1-bit pixmap on d, with its size and hot
   spot; 0 when read_xbm refuses it.  Used in place of XReadBitmapFile,
   which waits on FIFOs, loops on devices and allocates whatever size a
   file declares. */
Pixmap read_bitmap_file(Display *dis, Drawable d, const char *path, unsigned *w, unsigned *h,
                        int *hx, int *hy);

}  // namespace kit

/* kitmod011: the scroll-bar repeat.  Code that calls a bar's callback
   holds a BarWatch on the bar, which tells it afterwards whether the
   callback took the bar away (removed the bar or its owner, or closed its
   panel).  bar_removed is told of every object that leaves a panel (obj
   NULL: the panel closes); it marks the watches and stops a pending repeat
   of the display that would step what is gone. */
namespace kit {

struct BarWatch {
    BarWatch(Ktcore *core, Ktobj *bar);
    ~BarWatch();
    BarWatch(const BarWatch &) = delete;
    BarWatch &operator=(const BarWatch &) = delete;
    Ktcore *core;
    Ktobj *bar;
    Ktobj *owner;       /* the owner of a bar of type -12, else NULL */
    bool gone;
    BarWatch *next;
};

void bar_removed(Ktcore *core, Ktobj *obj);

}  // namespace kit

/* Link an element that is in no queue into q (lib000.cpp: CQenq's
   placement, without allocating). */
namespace kit {
QID queue_link(CQcnt *q, QID point, QID e);
}  // namespace kit

/* Hit records: unlink_hit takes the hit record e of an object out of
   core's hit-area list, forgetting the panel's outstanding press when it
   is e's; drop_hit also frees it.  NULL does nothing. */
namespace kit {
inline void unlink_hit(Ktcore *core, QID e)
{
    if (!e)
        return;
    if (core->point == e) {
        core->point = NULL;
        core->mask = 0;
    }
    if (e->cont == &core->evpt)
        CQdeq(&core->evpt, e);
}

inline void drop_hit(Ktcore *core, QID e)
{
    unlink_hit(core, e);
    free(e);
}
}  // namespace kit

/* Small helpers of the object modules. */
namespace kit {
/* A TKmalloc'ed copy of a record template. */
template <class T> T *copy_of(const T &org)
{
    T *p = (T *)TKmalloc(sizeof(T));
    memcpy(p, &org, sizeof(T));
    return p;
}

/* Cell width and height of the even slot of font pair font (0 and 0 when
   the panel has no such font). */
inline void font_cell(Ktcore *core, int font, int *fw, int *fh)
{
    *fw = 0;
    *fh = 0;
    TKfontset(core, font / 2 * 2, fw, fh, NULL, NULL);
}

/* The mask bit of pointer button b: 256 << (b - 1) for buttons 1 to 5,
   else 0. */
inline unsigned long button_bit(unsigned b)
{
    return (b >= 1 && b <= 5) ? 256UL << (b - 1) : 0;
}
}  // namespace kit

/* Text walks (kitmod003, kitmod027): the length of the run of one-byte,
   one-column characters (1 to 0x7F; with nl false a newline counts as
   one, with nl true it ends the run) at the start of the n bytes at p,
   none of which may be the terminator.  Eight bytes are looked at a time
   so that long texts are walked at memory speed. */
namespace kit {
inline size_t ascii_span(const char *p, size_t n, bool nl)
{
    const uint64_t high = 0x8080808080808080ULL, ones = 0x0101010101010101ULL;
    size_t i = 0;
    while (i + 8 <= n) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        if (w & high)
            break;
        if (nl) {
            uint64_t x = w ^ (ones * '\n');
            if ((x - ones) & ~x & high)
                break;
        }
        i += 8;
    }
    while (i < n && (unsigned char)p[i] < 0x80 && !(nl && p[i] == '\n'))
        i++;
    return i;
}
}  // namespace kit

/* kitmod002: whether TKgeometry gives obj's caller values (the points of
   lines and polygons) back unchanged in core: neither scaled nor moved by
   a group.  Point lists may then skip the call per point. */
namespace kit {
bool geometry_identity(Ktcore *core, Ktobj *obj);
bool geometry_shift(Ktcore *core, Ktobj *obj, int *dx, int *dy);
bool group_place(const Ktcomb *comb, int *x, int *y);
}  // namespace kit

/* kitmod027: the redraw of a data field that typed characters put off
   while more keys are queued, done around each event's dispatch
   (kitmod015). */
namespace kit {
void typed_before(Ktroot *root, const XEvent *event);
void typed_after();
}  // namespace kit

/* kitmod027: TKidata for a group member that is neither scaled by the
   design screen nor by its panel's size, its group at (gx, gy) in the
   panel; a group's draw works the position out once for all members. */
namespace kit {
void idata_member(Ktcore *core, int mode, Ktidata *idata, int gx, int gy);
/* kitmod003: TKtext for such a member */
void text_member(Ktcore *core, int mode, Kttext *text, int gx, int gy);
/* a group's run of such texts from member m in one loop; the first
   member not handled */
Ktobj **text_run(Ktcore *core, int mode, Ktcomb *comb, Ktobj **m, int gx, int gy, bool scales);
/* the same for a field wholly outside the panel's clip area: its hit
   record follows, its text is checked against the variable only when it
   shows or is used; a mode-0 group draw that passed over such fields
   notes it with the clock taken before the draw */
void idata_aside(Ktcore *core, Ktidata *idata, int gx, int gy);
/* a group's run of such fields from member m drawn or set aside in one
   loop; the first member not handled */
Ktobj **idata_run(Ktcore *core, int mode, Ktcomb *comb, Ktobj **m, int gx, int gy, bool clipped,
                  int cx, int cy, int cw, int ch, bool scales, bool *passed);
/* kitmod037: the same for a run of second-form table cells (type -9),
   whose text waits, when they are out of view, until they show or are
   used */
Ktobj **data3_run(Ktcore *core, int mode, Ktcomb *comb, Ktobj **m, int gx, int gy, bool clipped,
                  int cx, int cy, int cw, int ch, bool scales);
/* the cell size of the last font a walk over such cells met */
struct CellFont {
    int font = INT_MIN, fw = 1, fh = 1;
};
/* one such cell as the run draws it, for a walk that goes cell by cell */
void data3_member(Ktcore *core, int mode, Ktdata3 *f, int gx, int gy, bool clipped, int cx, int cy,
                  int cw, int ch, CellFont &fc);
unsigned long long check_mark();
namespace table {
/* kitmod026: whether cell is the first cell of a table's block of cells
   that group comb holds */
bool starts_block(const Ktcomb *comb, const Ktobj *cell);
/* the number of entries of list (left of them) that are, from the first,
   all the cells of a block in order; 0 when it does not start so */
size_t cells_listed(Ktobj *const *list, size_t left);
}  // namespace table
void group_passed(const Ktcomb *comb, unsigned long long mark);
void group_forget(const Ktcomb *comb);
}  // namespace kit

/* kitmod027 and kitmod037: the scroll arrows of the data fields. */
namespace kit {

/* Move the hit record of the entered button b so that it stands directly
   before the hit record field in core's pointer hit queue (a press on the
   button reaches it before the field). */
void hit_before(Ktcore *core, Ktbutn *b, QID field);

}  // namespace kit

/* kitmod026, kitmod036, kitmod037: the sizes a table, a second-form table
   and a typed data field may have.  Counts, sizes and extents are worked
   out in 64 bits against these before anything is allocated; TKentr
   refuses a record beyond them (KTerror kErrLimit) and a record changed
   past them after entry is not built or drawn. */
namespace kit {

constexpr int kErrLimit = 0x4001;            /* KTerror of a refused record */
constexpr long long kMaxExtent = 1LL << 30;  /* pixels across or down a table */
constexpr long long kMaxLines = 1LL << 20;   /* columns or lines of a table */
constexpr long long kMaxCells2 = 1LL << 18;  /* positions of a second-form table */
constexpr long long kMaxText = 1LL << 24;    /* edit buffer of a typed field */

bool table_fits(Ktcore *core, const Kttable *t);
bool table2_fits(Ktcore *core, const Kttable2 *t);
bool data3_fits(Ktcore *core, const Ktdata3 *f);

}  // namespace kit

#endif
