/*
 * tablekit.h - what the two table forms have in common: the view from the
 * geometry service, the clipping child windows, the bar for a scroll-bar
 * repeat mode, the scroll increments, the scroll callback with its guards,
 * moving the scrolled groups and bars, and the scroll-into-view decision by
 * the zones of a cell's corners.
 *
 * The helpers are templates over the table and runtime records (Kttable
 * and Kttbinf, Kttable2 and Kttb2inf); both pairs have the members they
 * use under the same names.  Each table module keeps its own guards, its
 * own switch variable and its own band groups, and passes them in.
 */
#ifndef BREVIX_TABLEKIT_H
#define BREVIX_TABLEKIT_H

#include "kitmod.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kit::table {

/* A cell group's cells and their hit records in one block (kitmod026.cpp:
   a first-form body, a second-form region): the zero-filled block for n
   cells of size bytes and their hit records of hsize bytes, NULL for
   none; the block made the group's, freed with it (with records, the
   cells' runtime records are kept by the group too). */
void *cell_block(size_t n, size_t size, size_t hsize);
void keep_cells(const Ktcomb *comb, void *block, size_t n, size_t size, size_t hsize,
                bool records);
/* A cell's kept hit record, NULL when it has none; whether a record is
   one of them (unlinked when its cell leaves, freed with the group). */
void *cell_hit(const void *cell);
bool cell_hit_kept(const void *ev);
/* The runtime records kept for them likewise: a zero-filled one of
   bytes, NULL when the cell has none; whether rec is the cell's. */
void *cell_record(const void *cell, size_t bytes);
bool cell_record_kept(const void *cell, const void *rec);

/*
 * What a whole draw of a cell group's block kept of its cells, so that a
 * later draw at another position (a scroll step) brings the hit record of
 * each cell out of view to its place from this record alone, without
 * reading the cell.  kind by cell: 0 not shown (passed over), 1 drawn
 * the general way, 2 out of view only its hit record moves, which is box
 * (the cell's rectangle in its group) moved by the group's position.  A
 * pass over the whole block fills it in; a cell changed since (entered,
 * removed, its record or settings changed, given the input, formatted,
 * ...) is told by cell_touched and goes the general way until a draw
 * finds it settled again; cells_touched drops what every block kept.
 */
struct Box {
    int x, y, w, h;
};
struct Shift {
    bool ok = false;                /* a whole pass filled it in */
    const Ktcore *core = NULL;      /* the panel it was drawn on */
    unsigned long long epoch = 0;   /* shift_epoch then */
    size_t n = 0;
    char *cells = NULL, *hits = NULL;
    size_t size = 0, hsize = 0;
    std::vector<unsigned char> kind;
    std::vector<Box> box;

    bool ready(const Ktcore *on) const;
    /* the cell of index k, its kept hit record */
    void *cell(size_t k) const { return cells + k * size; }
    void *hit(size_t k) const { return hits + k * hsize; }
};
extern unsigned long long shift_epoch;
/* The block record of group comb when member m is its first cell (a run
   of its cells starts there), else NULL. */
Shift *shift_of(const Ktcomb *comb, Ktobj *const *m);
void cell_touched(const void *cell);
inline void cells_touched() { shift_epoch++; }

inline bool Shift::ready(const Ktcore *on) const
{
    return ok && core == on && epoch == shift_epoch;
}

/*
 * While a table enters a block's cells into their panel (cells_entering
 * before, cells_entered after), each cell entered with its hit record
 * just placed at its rectangle moved by the group's position and its
 * runtime record made (a second-form cell's refreshed as a draw out of
 * view refreshes it) is noted in the block's record (cell_placed), so
 * that the first draw already moves the hit records of the cells out of
 * view from that record as a whole draw would have left it.
 * shift_entering is the record being filled in, NULL outside such an
 * entry.
 */
extern Shift *shift_entering;
void cells_entering(const Ktcomb *comb);
void cells_entered(const Ktcomb *comb, const Ktcore *on);
void note_placed(const void *cell, const void *ev, const Box &hit, const Box &cell_box);
inline void cell_placed(const void *cell, const void *ev, const Box &hit, const Box &cell_box)
{
    if (shift_entering)
        note_placed(cell, ev, hit, cell_box);
}

/*
 * ShiftPass --
 *      Keeps a block's record during one run of a group draw over it:
 *      note(k, ...) after cell k was handled the general way, finish() at
 *      the end of the run (at index end) makes the record whole when the
 *      run handled every cell of the block in order and nothing dropped
 *      the records meanwhile.
 */
class ShiftPass {
public:
    ShiftPass(Shift *s, const Ktcore *core) : sh(s), on(core), epoch(shift_epoch)
    {
        if (sh && sh->kind.size() != sh->n) {
            sh->kind.assign(sh->n, 1);
            sh->box.assign(sh->n, Box{0, 0, 0, 0});
        }
    }
    /* cell k was obj, passed over (shown false) or handled; follows says
       its hit record is its kept one at box moved by the group's
       position and nothing but that hit record needs moving while it
       stays out of view */
    void note(size_t k, const void *obj, bool shown, bool follows, const Box &b)
    {
        if (!sh || k >= sh->n)
            return;
        if (obj != sh->cell(k)) {
            broken = true;
            return;
        }
        sh->kind[k] = !shown ? 0 : follows ? 2 : 1;
        if (follows)
            sh->box[k] = b;
    }
    void finish(size_t end)
    {
        if (!sh)
            return;
        sh->ok = !broken && end >= sh->n && epoch == shift_epoch;
        sh->core = on;
        sh->epoch = shift_epoch;
    }

private:
    Shift *sh;
    const Ktcore *on;
    unsigned long long epoch;
    bool broken = false;
};

/*
 * shift_run --
 *      A run over a block's cells as the last whole draw left them (sh
 *      ready), from its first cell first: a cell that only has its hit
 *      record (of type Ev) follow the group, out of the clip area cx, cy
 *      to right, bottom while fast() holds, has that record put at its
 *      box moved by gx, gy, read from the block's record alone, and
 *      *moved set; a cell passed over by the last draw is passed over
 *      again; any other goes to general(k, cell), whose false ends the
 *      run and sets *ended.  Returns the member after the last handled.
 */
template <class Ev, class Fast, class General>
Ktobj **shift_run(const Shift *sh, Ktobj **first, int gx, int gy, int cx, int cy,
                  long long right, long long bottom, Fast fast, General general, bool *ended,
                  bool *moved)
{
    const unsigned char *kind = sh->kind.data();
    const Box *box = sh->box.data();
    char *hits = sh->hits;
    size_t n = sh->n, hsize = sh->hsize, k = 0;
    for (; k < n; k++) {
        if (kind[k] == 2 && fast()) {
            const Box &b = box[k];
            long long x = (long long)b.x + gx, y = (long long)b.y + gy;
            if (!(x < right && cx < x + b.w && y < bottom && cy < y + b.h)) {
                Ev *ev = (Ev *)(hits + k * hsize);
                ev->x = (int)x;
                ev->y = (int)y;
                ev->w = b.w;
                ev->h = b.h;
                *moved = true;
                continue;
            }
        } else if (kind[k] == 0) {
            continue;
        }
        if (!general(k, first[k])) {
            *ended = true;
            break;
        }
    }
    return first + k;
}

/* The table's position and view (units) from the geometry service. */
struct View {
    int x = 0, y = 0, w = 0, h = 0;
};

template <typename T> View view_of(Ktcore *core, T *t)
{
    View v;
    v.x = t->x;
    v.y = t->y;
    v.w = t->vw;
    v.h = t->vh;
    if (core)
        TKgeometry(core, (Ktobj *)t, &v.x, &v.y, &v.w, &v.h);
    return v;
}

/* Whether the environment variable name is "on", "1" or "2" (the switch
   that keeps a scrolling table from clearing before it draws). */
inline bool env_switch(const char *name)
{
    const char *v = getenv(name);
    return v && (strcmp(v, "on") == 0 || strcmp(v, "1") == 0 || strcmp(v, "2") == 0);
}

inline bool panel_alive(Ktcore *core)
{
    return core && TKchkcore2(core) && core->stat >= 0;
}

/* The panel a group is drawn on: its child window, else the table's. */
template <typename I> Ktcore *group_panel(I *inf, Ktcore *child)
{
    return child ? child : inf->bscore;
}

/*
 * open_child --
 *      Open the child panel p (placed, sized and coloured by the caller)
 *      on core: a child window with a back buffer (type 106) with the
 *      switch value "2" or on a panel that has one, an off-screen pixmap
 *      panel (type 5, its drawing size its own) on a pixmap panel, else a
 *      plain child window (type 6); windows take the panel's cursor.
 *      NULL for an empty size or when opening fails.
 */
inline Ktcore *open_child(Ktcore *core, Ktpanel p, const char *nocl)
{
    if (nocl && strcmp(nocl, "2") == 0)
        p.type = 106;
    else if (core->type >= 100)
        p.type = 106;
    else if (core->type == 5)
        p.type = 5;
    else
        p.type = 6;
    if (p.ww < 1 || p.wh < 1)
        return NULL;
    Ktcore *c = TKopen(core->root, core->kit, &p);
    if (!c)
        return NULL;
    if (p.type == 5) {
        c->iw = c->ww;
        c->ih = c->wh;
    } else {
        TKparcursor(core, c);
    }
    return c;
}

/* A new group at (x, y) with a NULL-terminated copy of members. */
inline Ktcomb *new_group(const std::vector<Ktobj *> &members, int x, int y)
{
    static const Ktcomb org = {{KOCOMB, NULL, 261}, 0, 0, NULL, NULL};
    Ktcomb *g = (Ktcomb *)TKmalloc(sizeof(Ktcomb));
    *g = org;
    g->x = x;
    g->y = y;
    g->obj = (Ktobj **)TKmalloc((int)((members.size() + 1) * sizeof(Ktobj *)));
    for (size_t i = 0; i < members.size(); i++)
        g->obj[i] = members[i];
    g->obj[members.size()] = NULL;
    return g;
}

/*
 * make_bars --
 *      The scroll bars owned by table t that a body of sw by sh units
 *      over data dw by dh units needs: a vertical one beside the body
 *      (callback vsb) when sh < dh, a horizontal one under it (hsb) when
 *      sw < dw, with trough and thumb in colour face, the table's bevel
 *      colours, kept in the runtime record with their group at the
 *      table's position.
 */
template <typename T, typename I>
void make_bars(T *t, I *inf, int sw, int sh, int dw, int dh, char *face,
               int (*vsb)(Ktcore *, int, Ktnsbar *), int (*hsb)(Ktcore *, int, Ktnsbar *))
{
    std::vector<Ktobj *> bars;
    auto make = [&](bool vertical) {
        Ktnsbar *b = (Ktnsbar *)TKmalloc(sizeof(Ktnsbar));
        b->hed.type = -12;
        b->hed.flag = 261;
        b->mode = vertical ? 16 : 17;
        b->pc = face;
        b->bc = face;
        b->hc1 = t->tc;
        b->hc2 = t->bc;
        TKsbcolor(&b->bc, &b->pc);
        b->id = (XID)t;
        if (vertical) {
            b->x = inf->tbx + inf->tbw;
            b->y = inf->tby;
            b->w = TKsbwidth(16);
            b->h = inf->tbh;
            b->ll = dh;
            b->bl = sh;
            b->sub = vsb;
            inf->vsbar = b;
        } else {
            b->x = inf->tbx;
            b->y = inf->tby + inf->tbh;
            b->w = inf->tbw;
            b->h = TKsbwidth(16);
            b->ll = dw;
            b->bl = sw;
            b->sub = hsb;
            inf->hsbar = b;
        }
        bars.push_back((Ktobj *)b);
    };
    if (sh < dh)
        make(true);
    if (sw < dw)
        make(false);
    inf->sbcomb = new_group(bars, inf->x, inf->y);
}

/* Free a group in a child window (the window closed while it is alive)
   or, without one, take it out of the table's panel base and free it. */
inline void free_band(Ktcore *base, Ktcomb *comb, Ktcore *child)
{
    if (!child) {
        TKtb_del(base, comb);
        return;
    }
    if (panel_alive(child))
        TKclose(child);
    TKtb_dell(child, comb);
}

/* Move a group to (px, py) on its panel, or its child window there. */
inline void move_band(Ktcomb *comb, Ktcore *child, int px, int py)
{
    if (!child) {
        if (comb) {
            comb->x = px;
            comb->y = py;
        }
    } else if (child->type % 100 == 5) {
        child->wx = px;
        child->wy = py;
    } else {
        XMoveWindow(child->dis, child->kit, px, py);
    }
}

/* Enter a group on panel on the first time, or draw it again (mode 0). */
inline void show_group(Ktcore *on, Ktcomb *comb, int mode)
{
    if (!comb->hed.id) {
        cells_entering(comb);
        TKentry(on, 0, comb);
        cells_entered(comb, on);
    } else if (mode == 0) {
        TKdisplay(on, 0, comb);
    }
}

/* The index in from .. to - 1 of the size v[i] that holds position pos
   (sizes laid end to end from 0); false when none does. */
inline bool unit_index(int pos, const int *v, int from, int to, int *index)
{
    int at = 0;
    for (int i = from; i < to; i++) {
        if (pos >= at && pos < at + v[i]) {
            *index = i;
            return true;
        }
        at += v[i];
    }
    return false;
}

/*
 * rebuild --
 *      Build table t's runtime record again with its build function
 *      (mode 1 frees, 0 builds on core), keeping the scroll increments of
 *      the old record through the increment function.
 */
template <typename T, typename I>
void rebuild(Ktcore *core, T *t, const I *old, void (*build)(Ktcore *, int, T *),
             void (*increments)(T *, int, int))
{
    int iw = old->iw, ih = old->ih;
    build(core, 1, t);
    build(core, 0, t);
    const I *n = (const I *)t->inf;
    if (n && (n->iw != iw || n->ih != ih))
        increments(t, iw, ih);
}

/* The vertical bar for repeat modes 0 to 3, the horizontal one for 4 to
   7; NULL for other modes or without that bar. */
template <typename I> Ktnsbar *repeat_bar(I *inf, int mode)
{
    if (mode >= 0 && mode <= 3)
        return inf->vsbar;
    if (mode >= 4 && mode <= 7)
        return inf->hsbar;
    return NULL;
}

/* A scroll position from a bar kept within 0 .. last (last below 0
   counts as 0). */
inline int scroll_within(int pos, int last)
{
    return std::max(0, std::min(pos, std::max(last, 0)));
}

/* The scroll increments of the horizontal (iw) and vertical (ih) bar,
   each cut to 0 .. the bar's visible length when the bar exists, kept in
   the runtime record. */
template <typename I> void set_increments(I *inf, int iw, int ih)
{
    if (inf->vsbar) {
        ih = std::max(0, std::min(ih, inf->vsbar->bl));
        TKnsbarinc(inf->vsbar, ih);
    }
    inf->ih = ih;
    if (inf->hsbar) {
        iw = std::max(0, std::min(iw, inf->hsbar->bl));
        TKnsbarinc(inf->hsbar, iw);
    }
    inf->iw = iw;
}

/*
 * enter_bars --
 *      show_group for the scroll-bar group of record inf on panel core.
 *      Bars take a step only once entered, so when this call enters them
 *      the record's increments (kept from an earlier record when a layout
 *      change built it again) are given to them now; a record without
 *      increments leaves the bars their step of 1.
 */
template <typename I> void enter_bars(Ktcore *core, I *inf, int mode)
{
    if (!inf->sbcomb)
        return;
    bool entering = !inf->sbcomb->hed.id;
    show_group(core, inf->sbcomb, mode);
    if (entering && inf->sbcomb->hed.id && (inf->iw || inf->ih))
        set_increments(inf, inf->iw, inf->ih);
}

/*
 * scroll_callback --
 *      With KTtbposi, subb(panel, table, lflag, cflag, 0), the table in
 *      the guard and the activated cell forgotten meanwhile.  0 when
 *      there was no call, or the callback gave 0 and the guard is still
 *      set (it is cleared); -2 when the guard was cleared meanwhile (the
 *      table was removed); a positive result as it is, a negative one as
 *      0.
 */
template <typename T, typename I, typename C>
int scroll_callback(T *t, I *inf, T *&guard, C *&activated, int lflag, int cflag)
{
    if (KTtbposi != 1 || !t->subb)
        return 0;
    guard = t;
    activated = NULL;
    int r = t->subb(inf->bscore, t, lflag, cflag, 0);
    if (r == 0) {
        if (guard) {
            guard = NULL;
            return 0;
        }
        return -2;
    }
    return r < 0 ? 0 : r;
}

/*
 * settle --
 *      Keep the new scroll position (cpt, lpt) in the runtime record and
 *      run the scroll callback, each flag -1 where that position changed.
 *      The callback's result.
 */
template <typename T, typename I, typename C>
int settle(T *t, I *inf, T *&guard, C *&activated, int cpt, int lpt)
{
    int lflag = lpt != inf->lpt ? -1 : 0, cflag = cpt != inf->cpt ? -1 : 0;
    inf->cpt = cpt;
    inf->lpt = lpt;
    return scroll_callback(t, inf, guard, activated, lflag, cflag);
}

/*
 * move_to --
 *      Scroll to (cpt, lpt), lines first: the body's child window is
 *      cleared, a moving band group (lband for lines, cband for columns)
 *      is cleared, moved and drawn (redrawn with redisplay) where its
 *      position changes, the body group is moved, and the bar shows the
 *      new position.  The runtime record keeps the old position; the
 *      caller draws the body.
 */
template <typename T, typename I>
void move_to(T *t, I *inf, Ktcomb *lband, Ktcomb *cband, int cpt, int lpt, bool redisplay)
{
    auto axis = [&](bool vertical, int pos, Ktcore *bc, Ktcomb *band, Ktnsbar *bar) {
        int off = -((vertical ? t->mh : t->mw) * pos);
        if (bc && band) {
            TKclear(bc);
            (vertical ? band->y : band->x) = off;
            if (redisplay)
                TKredisplay(bc, 0, band);
            else
                TKdisplay(bc, 0, band);
        }
        if (inf->tbcomb)
            (vertical ? inf->tbcomb->y : inf->tbcomb->x) = off;
        if (bar) {
            bar->bp = pos;
            TKdisplay(inf->bscore, 0, bar);
        }
    };
    if (inf->tbcore)
        TKclear(inf->tbcore);
    if (lpt != inf->lpt)
        axis(true, lpt, inf->ltcore, lband, inf->vsbar);
    if (cpt != inf->cpt)
        axis(false, cpt, inf->ctcore, cband, inf->hsbar);
}

/*
 * top_left_target --
 *      The scroll position that puts the cell at column unit cp, line
 *      unit lp at the top left of a window sw by sh units over data dw by
 *      dh units, as far as the data allows; an axis along which the data
 *      fits keeps its position.  false when nothing changes.
 */
inline bool top_left_target(int cp, int lp, int sw, int sh, int dw, int dh, int *cpt, int *lpt)
{
    int l = sh < dh ? std::min(lp, dh - sh) : *lpt;
    int c = sw < dw ? std::min(cp, dw - sw) : *cpt;
    if (l == *lpt && c == *cpt)
        return false;
    *lpt = l;
    *cpt = c;
    return true;
}

/* The scroll-into-view decisions by the zones of a cell's two corners. */
inline constexpr int kInView = 9;
inline constexpr int tbtype[9][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 1, 2, 9, 1, 2, 9, 1, 2},
    {9, 9, 2, 9, 9, 2, 9, 9, 2},
    {9, 9, 9, 3, 3, 3, 6, 6, 6},
    {9, 9, 9, 9, 9, 5, 9, 7, 8},
    {9, 9, 9, 9, 9, 5, 9, 9, 8},
    {9, 9, 9, 9, 9, 9, 6, 6, 6},
    {9, 9, 9, 9, 9, 9, 9, 7, 8},
    {9, 9, 9, 9, 9, 9, 9, 9, 8},
};

/*
 * into_view --
 *      The scroll position (*cpt, *lpt, in units) that brings the cell at
 *      column unit cp, line unit lp, cw units wide and lh high into a
 *      window of sw by sh units: by the zones of its top-left and
 *      bottom-right corners, the window's top to the cell's top or its
 *      bottom to the cell's bottom, its left to the cell's left or its
 *      right to the cell's right (a cell wider than the window shows its
 *      right end when right-aligned, else its left end).  lines or
 *      columns false keeps that position.  false when the cell shows
 *      already (nothing changed).
 */
inline bool into_view(int cp, int lp, int cw, int lh, bool right, int sw, int sh, int *cpt,
                      int *lpt, bool lines = true, bool columns = true)
{
    int z1 = pr_zone(cp, lp, *cpt, *lpt, sw, sh);
    int z2 = pr_zone(cp + cw, lp + lh, *cpt, *lpt, sw, sh);
    int act = tbtype[z1][z2];
    if (act == kInView)
        return false;
    if (lines) {
        switch (act / 3) {
        case 0: *lpt = lp; break;
        case 2: *lpt = sh < lh ? lp : lp + lh - sh; break;
        default: break;
        }
    }
    if (columns) {
        switch (act % 3) {
        case 0: *cpt = sw < cw && right ? cp + cw - sw : cp; break;
        case 2: *cpt = sw < cw && !right ? cp : cp + cw - sw; break;
        default: break;
        }
    }
    return true;
}

}  // namespace kit::table

#endif
