/*
 * kitmod026.cpp - the table TABLE (type 21): a grid of single-line data
 * fields with a band of column titles, a band of line titles and ruled
 * lines, scrolled by new-style bars when it is larger than its view.
 *
 * Columns and lines are whole multiples of one unit (mw by mh pixels).
 * The table builds its parts once per layout into a runtime record hung
 * from Kttable.inf: the area frames, the titles, the rules, the cells (data
 * fields of type -8 whose id names the table) and the scroll bars, each in
 * a group.  When the grid exceeds the view, the title bands and the body
 * sit in child windows that clip them, and scrolling moves the groups
 * inside those windows.  The cells' begin and end callbacks are the
 * table's own; they call the application's and move the input from cell
 * to cell.  The cell value query used by expressions is here too.
 */
#include "kitmod.h"
#include "tablekit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

KIT_MODULE_VERSION(kitmod026, "Version 3.0.13-080616  Update '08.06.16");

static int TKcellchk(int x, int y, int w, int h, int ww, int wh);

namespace {

int TKtb_bsb(Ktcore *core, Ktidat2 *idata, int mask);
int TKtb_esb(Ktcore *core, Ktidat2 *idata, int code, char *text);
int TKtb_vsb(Ktcore *core, int bp, Ktnsbar *sbar);
int TKtb_hsb(Ktcore *core, int bp, Ktnsbar *sbar);

char kBack[] = "back";
char kBlack[] = "#000000000";
char kTrough[] = "#168168168";
char kLight[] = "#255255255";
char kDark[] = "#084084084";
char kChildName[] = "table";

/* Templates, copied for each use. */
const Kttext title_org = {{KOTEXT, NULL, 261}, 1, 0, 0, 0, 1, NULL, NULL, 0, NULL};
const Ktline rule_org = {{KOLINE, NULL, 261}, 1, 3, 0, 0, kBlack, 0, NULL};
const Ktrect frame_org = {{KORECT, NULL, 261}, 5, 0, 0, 0, 0, 1, kTrough, kLight, kDark};
const Ktpanel child_org = {6, 0, 0, 0, 0, 0, 0, 0, 0, kChildName, NULL, NULL,
                           NULL, kBlack, NULL, 0};

/* Cell handlers with the field's callback types. */
int cell_begin(Ktcore *core, Ktidata *idata, int mask)
{
    return TKtb_bsb(core, (Ktidat2 *)idata, mask);
}

int cell_end(Ktcore *core, Ktidata *idata, int code, char *text)
{
    return TKtb_esb(core, (Ktidat2 *)idata, code, text);
}

/*
 * The runtime record with what only this module reads: the column widths
 * and line heights the layout was built from, so that an update keeps the
 * layout only when every one of them is unchanged.  Kttbinf comes first:
 * Kttable.inf points at it.
 */
struct Runtime {
    Kttbinf inf;
    std::vector<int> cw, lh;
};

/* Units from the first column (line) to the start of each one and to the
   end: v[i] is the sum of the first i sizes.  Built once per layout, so
   that placing every title, rule and cell is linear in the table. */
std::vector<int> starts(const std::vector<int> &sizes)
{
    std::vector<int> v(sizes.size() + 1, 0);
    for (size_t i = 0; i < sizes.size(); i++)
        v[i + 1] = v[i] + sizes[i];
    return v;
}

Runtime *runtime_of(const Kttable *t)
{
    return t ? (Runtime *)t->inf : NULL;
}

Kttbinf *inf_of(const Kttable *t)
{
    return t ? (Kttbinf *)t->inf : NULL;
}

bool is_back(const char *c)
{
    return c && strcmp(c, "back") == 0;
}

/* A colour as drawn in the child windows: "back" means the copy of the
   panel's background. */
char *face(Kttable *t, Kttbinf *inf)
{
    return is_back(t->pc) ? inf->back : t->pc;
}

using kit::table::group_panel;
using kit::table::panel_alive;
using kit::table::View;
using kit::table::view_of;

/*
 * limits_ok --
 *      Whether a table with the view vw by vh units stays within the
 *      toolkit's limits: heading counts not negative, at most kMaxLines
 *      columns and lines, and every pixel position and extent (view,
 *      headings plus any run of columns or lines) within kMaxExtent.  A
 *      record with units below 1 is left to the settings check.  Works in
 *      64 bits and reads each size once.
 */
bool limits_ok(const Kttable *t, int vw, int vh)
{
    long long U = t->mw, W = t->mh;
    if (U < 1 || W < 1)
        return true;
    if (t->ltc < 0 || t->ctc < 0)
        return false;
    if ((long long)vw * U > kit::kMaxExtent || (long long)vh * W > kit::kMaxExtent)
        return false;
    /* the headings, then each run of sizes from the first, in pixels */
    auto fits = [](long long unit, long long s, auto *set, auto size) {
        if (unit * s > kit::kMaxExtent)
            return false;
        long long n = 0;
        for (; set && size(set) != -1; set++) {
            if (++n > kit::kMaxLines)
                return false;
            s += size(set);
            if (unit * (s < 0 ? -s : s) > kit::kMaxExtent)
                return false;
        }
        return true;
    };
    return fits(U, t->ltc, t->cset, [](const Ktcset *c) { return c->clum; }) &&
           fits(W, t->ctc, t->lset, [](const Ktlset *l) { return l->line; });
}

/* The settings check: for drawing with the view the geometry service
   gives, for entering with the record's own; either within the limits. */
bool settings_ok(Ktcore *core, Kttable *t, bool drawing)
{
    if (!t)
        return false;
    if (drawing && !t->hed.id)
        return false;
    if (t->mw < 1 || t->mh < 1 || t->vw < 1 || t->vh < 1)
        return false;
    int vw = t->vw, vh = t->vh;
    if (drawing) {
        View v = view_of(core, t);
        vw = v.w;
        vh = v.h;
    }
    if (t->ltc >= vw || t->ctc >= vh)
        return false;
    return t->cset && t->lset && t->dset && limits_ok(t, vw, vh);
}

}  // namespace

/*
 * kit::table_fits --
 *      Whether a table stays within the toolkit's limits with its own
 *      view and with the view the geometry service gives it on core.
 */
bool kit::table_fits(Ktcore *core, const Kttable *t)
{
    if (!t || !limits_ok(t, t->vw, t->vh))
        return t == NULL;
    if (!core)
        return true;
    View v = view_of(core, (Kttable *)t);
    return limits_ok(t, v.w, v.h);
}

namespace {

/* Column widths and line heights of the record. */
std::vector<int> widths(const Kttable *t)
{
    std::vector<int> v;
    for (const Ktcset *c = t->cset; c && c->clum != -1; c++)
        v.push_back(c->clum);
    return v;
}

std::vector<int> heights(const Kttable *t)
{
    std::vector<int> v;
    for (const Ktlset *l = t->lset; l && l->line != -1; l++)
        v.push_back(l->line);
    return v;
}

int sum(const std::vector<int> &v, size_t n)
{
    int s = 0;
    for (size_t i = 0; i < n && i < v.size(); i++)
        s += v[i];
    return s;
}

using kit::table::new_group;

/* A rule of n segments from points (x1, y1)-(x2, y2) made by seg(i). */
template <class F> Ktline *new_rule(char *col, int ptn, int n, F seg)
{
    Ktline *l = (Ktline *)TKmalloc(sizeof(Ktline));
    *l = rule_org;
    l->col = col;
    l->ptn = ptn;
    l->pc = n;
    l->pt = (Ktptdt *)TKmalloc((int)(2 * n * sizeof(Ktptdt)));
    for (int i = 0; i < n; i++) {
        int x1, y1, x2, y2;
        seg(i, &x1, &y1, &x2, &y2);
        l->pt[2 * i].x = (short)x1;
        l->pt[2 * i].y = (short)y1;
        l->pt[2 * i + 1].x = (short)x2;
        l->pt[2 * i + 1].y = (short)y2;
    }
    return l;
}

/* Whether rules of colour c are drawn: not "back", not the face colour. */
bool rules_wanted(const char *c, const char *pc)
{
    if (!c || is_back(c))
        return false;
    return !(pc && strcmp(c, pc) == 0);
}

/* Open the child window of an area, NULL when that fails. */
Ktcore *open_child(Ktcore *core, Kttable *t, Kttbinf *inf, int ax, int ay, int aw, int ah,
                   const char *nocl)
{
    Ktpanel p = child_org;
    p.wx = inf->x + ax + 1;
    p.wy = inf->y + ay + 1;
    p.ww = aw - 2;
    p.wh = ah - 2;
    p.bg = face(t, inf);
    p.cid = core->ucid;
    return kit::table::open_child(core, p, nocl);
}

/* The panel of the cells. */
Ktcore *cell_panel(Kttbinf *inf)
{
    return inf->tbcore ? inf->tbcore : inf->bscore;
}

void free_member(Ktobj *m)
{
    if (TKotype(m->type) == KOLINE)
        free(((Ktline *)m)->pt);
    free(m);
}

/* The cells of a cell group (a first-form body, a second-form region)
   and their hit records, made in one block (one allocation for the
   whole group instead of two per cell, the cells side by side in memory
   for the walks of a page step): n cells of size bytes, then their n hit
   records of hsize bytes.  A cell's hit record is linked into its
   panel's hit-area list while the cell is entered and only unlinked when
   it leaves; the block goes with the group.  Found by group and by
   address. */
struct CellRecords;
struct CellBlock {
    char *cells;
    size_t n, size;
    char *hits;
    size_t hsize;
    CellRecords *recs;      /* the cells' runtime records, made as they enter */
    kit::table::Shift *shift;   /* what a whole draw kept of the cells, made with the
                                   first draw */

    const char *end_cells() const { return cells + n * size; }
    /* the index of the cell at p (inside its cells), n when p is none */
    size_t index(const void *p) const
    {
        const char *c = (const char *)p;
        if (c < cells || c >= end_cells() || (size_t)(c - cells) % size)
            return n;
        return (size_t)(c - cells) / size;
    }
};

/* The runtime records of a body's cells, cut from a few large zero-filled
   chunks instead of one allocation each, freed with the body.  A cell
   keeps its place: a record made again for it (after it left) takes the
   same one, zero-filled again, when it fits. */
struct CellRecords {
    std::vector<char *> chunks;
    char *at = NULL;
    size_t left = 0;
    std::vector<char *> slot;       /* by cell, NULL until its first record */
    std::vector<size_t> size;

    explicit CellRecords(size_t n) : slot(n, NULL), size(n, 0) {}
    ~CellRecords()
    {
        for (char *c : chunks)
            free(c);
    }
    CellRecords(const CellRecords &) = delete;
    CellRecords &operator=(const CellRecords &) = delete;

    void *take(size_t k, size_t bytes)
    {
        if (slot[k]) {
            if (bytes > size[k])
                return NULL;
            memset(slot[k], 0, bytes);
            return slot[k];
        }
        const size_t align = alignof(std::max_align_t);
        size_t need = (bytes + align - 1) / align * align;
        if (need < bytes || need > (size_t)INT_MAX / 2)
            return NULL;
        if (need > left) {
            size_t chunk = std::max(need, (size_t)(1 << 16));
            at = TKmalloc((int)chunk);
            chunks.push_back(at);
            left = chunk;
        }
        slot[k] = at;
        size[k] = need;
        at += need;
        left -= need;
        return slot[k];
    }
};
std::unordered_map<const Ktcomb *, CellBlock> cell_blocks;
std::map<uintptr_t, CellBlock> blocks_at;

kit::table::Shift *shift_for(CellBlock &b);

/* The block found last (entering a body asks about its cells in turn),
   NULL when it went. */
CellBlock *last_block = NULL;

/* Blocks with a record of their cells (none: no cell needs telling). */
size_t shifts_alive = 0;

bool block_holds(const CellBlock &b, const void *p)
{
    return (uintptr_t)p >= (uintptr_t)b.cells && (uintptr_t)p < (uintptr_t)(b.hits + b.n * b.hsize);
}

/* The block whose cells or hit records hold p, NULL when none does. */
CellBlock *block_holding(const void *p)
{
    if (last_block && block_holds(*last_block, p))
        return last_block;
    auto it = blocks_at.upper_bound((uintptr_t)p);
    if (it == blocks_at.begin())
        return NULL;
    --it;
    if (!block_holds(it->second, p))
        return NULL;
    last_block = &it->second;
    return last_block;
}

/* Free a group and its members (not removing it from any panel); the
   cells of a body's block go with the block. */
void free_group(Ktcomb *comb)
{
    if (!comb)
        return;
    CellBlock block = {NULL, 0, 0, NULL, 0, NULL, NULL};
    auto it = cell_blocks.find(comb);
    if (it != cell_blocks.end()) {
        block = it->second;
        cell_blocks.erase(it);
        if (last_block && last_block->cells == block.cells)
            last_block = NULL;
        blocks_at.erase((uintptr_t)block.cells);
    }
    if (comb->obj) {
        for (Ktobj **m = comb->obj; *m; m++) {
            if (block.cells && (const char *)*m >= block.cells &&
                (const char *)*m < block.end_cells())
                continue;
            free_member(*m);
        }
        free(comb->obj);
    }
    free(block.cells);
    delete block.recs;
    if (block.shift) {
        delete block.shift;
        shifts_alive--;
    }
    kit::group_forget(comb);
    free(comb);
}

/* The guards of the application callbacks (module-wide). */
Kttable *bf_sub = NULL;     /* the table whose callback runs */
Ktidat2 *bf_idt = NULL;     /* the cell the program activated meanwhile */

/* The scroll callback: with KTtbposi, subb(panel, table, -1 or 0, -1 or
   0, 0).  0 when the table was not removed meanwhile (or no call), -2
   when it was, a positive result as it is. */
int scroll_callback(Kttable *t, Kttbinf *inf, int lflag, int cflag)
{
    return kit::table::scroll_callback(t, inf, bf_sub, bf_idt, lflag, cflag);
}

/* Scroll the title groups, the body group and the bars to (cpt, lpt),
   the body cleared first; the caller draws the body and keeps the new
   position (settle). */
void move_to(Kttable *t, Kttbinf *inf, int cpt, int lpt)
{
    kit::table::move_to(t, inf, inf->ltcomb, inf->ctcomb, cpt, lpt, false);
}

/* Keep the new position and run the scroll callback. */
int settle(Kttable *t, Kttbinf *inf, int cpt, int lpt)
{
    return kit::table::settle(t, inf, bf_sub, bf_idt, cpt, lpt);
}

/* This form's switch against clearing before drawing. */
bool env_nocl()
{
    return kit::table::env_switch("KTOTBNOCL");
}

/* The next editable cell after position (line, clum) for an end code,
   NULL for none.  Tab and Return go forward, Shift-Tab back, through the
   positions in order and wrapping, the position itself last; Up and Down
   go through the column.  Only the first dct positions hold cells, so
   the walks visit those and never the whole grid. */
Ktidat2 *next_cell(Kttbinf *inf, int line, int clum, int code)
{
    long long cct = inf->cct, lct = inf->lct, dct = inf->dct;
    if (cct <= 0 || lct <= 0 || dct <= 0)
        return NULL;
    auto take = [&](long long j) -> Ktidat2 * {
        if (j < 0 || j >= dct || !inf->idata[j])
            return NULL;
        return (inf->idata[j]->idata.mode & 1) ? inf->idata[j] : NULL;
    };
    long long i = clum + line * cct;
    switch (code) {
    case 9: case 13:
        for (long long j = i + 1; j < dct; j++)
            if (Ktidat2 *c = take(j))
                return c;
        for (long long j = 0; j <= i && j < dct; j++)
            if (Ktidat2 *c = take(j))
                return c;
        return NULL;
    case 11:
        for (long long j = std::min(i, dct) - 1; j >= 0; j--)
            if (Ktidat2 *c = take(j))
                return c;
        for (long long j = dct - 1; j >= i && j >= 0; j--)
            if (Ktidat2 *c = take(j))
                return c;
        return NULL;
    case 253:
        for (long long k = 1; k <= lct; k++)
            if (Ktidat2 *c = take(clum + (((line - k) % lct + lct) % lct) * cct))
                return c;
        return NULL;
    case 255:
        for (long long k = 1; k <= lct; k++)
            if (Ktidat2 *c = take(clum + ((line + k) % lct) * cct))
                return c;
        return NULL;
    default:
        return NULL;
    }
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Building and freeing                                                */
/* ------------------------------------------------------------------ */

/*
 * TKtbtit --
 *      A new title text for a column (mode 0, cset) or a line (mode 1, a
 *      Ktlset passed in the same shape): cut to the whole display columns
 *      that fit its area, placed by its alignment and centred in height.
 */
Kttext *TKtbtit(Ktcore *core, Kttable *tabl, Ktcset *cset, int mode)
{
    Kttext *t = (Kttext *)TKmalloc(sizeof(Kttext));
    *t = title_org;
    if (!core || !tabl || !cset)
        return t;
    int f = cset->font / 2 * 2;
    int fw = 0, fh = 0;
    if (core->fnt && f >= 0 && f < 256) {
        fw = core->fnt[f].w;
        fh = core->fnt[f].h;
    }
    int U = tabl->mw, W = tabl->mh;
    int A = mode == 0 ? U * cset->clum : tabl->ltc * U;
    int B = mode == 0 ? tabl->ctc * W : W * cset->clum;
    int n = cset->titl ? chrlen(cset->titl) : 0;
    if (fw > 0 && n > A / fw)
        n = A / fw;
    if (n < 0)
        n = 0;
    switch (cset->posi) {
    case 1: t->x = 1; break;
    case 2: t->x = A - fw * n - 1; break;
    case 0: t->x = (A - fw * n) / 2; break;
    default: t->x = 0; break;
    }
    t->y = (B - fh) / 2;
    t->c = n;
    t->fc = cset->col;
    t->bc = tabl->pc;
    t->font = f;
    t->text = cset->titl;
    return t;
}

/*
 * TKtbsbar --
 *      The scroll bars the data needs beside the body (vertical) and
 *      under it (horizontal), owned by the table, and their group at the
 *      table's position; nothing when the data fits the view.  A table
 *      whose unit is narrower or lower than one pixel has no data units
 *      to count (and is never drawn): it gets no bars.
 */
void TKtbsbar(Kttable *tabl, Kttbinf *inf)
{
    if (!tabl || !inf || tabl->mw < 1 || tabl->mh < 1)
        return;
    View v = view_of(inf->bscore, tabl);
    int dw = inf->tw / tabl->mw - tabl->ltc, dh = inf->th / tabl->mh - tabl->ctc;
    int sw = std::min(v.w - tabl->ltc, dw), sh = std::min(v.h - tabl->ctc, dh);
    if (sw >= dw && sh >= dh)
        return;
    kit::table::make_bars(tabl, inf, sw, sh, dw, dh, tabl->pc, TKtb_vsb, TKtb_hsb);
}

namespace {

/* Build the runtime record of a table on core (steps of the layout). */
Runtime *build(Ktcore *core, Kttable *t)
{
    View v = view_of(core, t);
    int U = t->mw, W = t->mh, L = t->ltc * U, T = t->ctc * W;
    int e = KTiend == 1 ? 2 : 1;
    const char *nocl = getenv("KTOTBNOCL");

    Runtime *rt = new Runtime();
    Kttbinf *inf = &rt->inf;
    memset(inf, 0, sizeof *inf);
    if (core->bg)
        strncpy(inf->back, core->bg, sizeof inf->back - 1);

    rt->cw = widths(t);
    rt->lh = heights(t);
    int cct = (int)rt->cw.size(), lct = (int)rt->lh.size();
    inf->x = v.x;
    inf->y = v.y;
    inf->tw = U * (t->ltc + sum(rt->cw, rt->cw.size()));
    inf->th = W * (t->ctc + sum(rt->lh, rt->lh.size()));
    inf->vw = std::min(v.w * U, inf->tw);
    inf->vh = std::min(v.h * W, inf->th);
    inf->cct = cct;
    inf->lct = lct;
    inf->bscore = core;
    inf->iw = inf->ih = 0;

    /* areas and their frames */
    std::vector<Ktobj *> frames;
    auto frame = [&](int x, int y, int w, int h) {
        Ktrect *r = (Ktrect *)TKmalloc(sizeof(Ktrect));
        *r = frame_org;
        r->x = x;
        r->y = y;
        r->w = w;
        r->h = h;
        r->c1 = t->pc;
        r->c2 = t->tc;
        r->c3 = t->bc;
        frames.push_back((Ktobj *)r);
    };
    if (t->ctc > 0 && t->ltc > 0) {
        inf->pnx = 0;
        inf->pny = 0;
        inf->pnw = L + e;
        inf->pnh = T + e;
        frame(inf->pnx, inf->pny, inf->pnw, inf->pnh);
    }
    if (t->ctc > 0) {
        inf->ctx = t->ltc > 0 ? L + e : 0;
        inf->cty = 0;
        inf->ctw = inf->vw - L + e;
        inf->cth = T + e;
        frame(inf->ctx, inf->cty, inf->ctw, inf->cth);
    }
    if (t->ltc > 0) {
        inf->ltx = 0;
        inf->lty = t->ctc > 0 ? T + e : 0;
        inf->ltw = L + e;
        inf->lth = inf->vh - T + e;
        frame(inf->ltx, inf->lty, inf->ltw, inf->lth);
    }
    inf->tbx = t->ltc > 0 ? L + e : 0;
    inf->tby = t->ctc > 0 ? T + e : 0;
    inf->tbw = inf->vw - L + e;
    inf->tbh = inf->vh - T + e;
    frame(inf->tbx, inf->tby, inf->tbw, inf->tbh);

    /* child windows where the content exceeds the view */
    bool wide = inf->vw < inf->tw, tall = inf->vh < inf->th;
    if (t->ctc > 0 && wide)
        inf->ctcore = open_child(core, t, inf, inf->ctx, inf->cty, inf->ctw, inf->cth, nocl);
    if (t->ltc > 0 && tall)
        inf->ltcore = open_child(core, t, inf, inf->ltx, inf->lty, inf->ltw, inf->lth, nocl);
    if (wide || tall)
        inf->tbcore = open_child(core, t, inf, inf->tbx, inf->tby, inf->tbw, inf->tbh, nocl);

    inf->rccomb = new_group(frames, inf->x, inf->y);

    /* units up to the start of each column / line */
    std::vector<int> cs = starts(rt->cw), ls = starts(rt->lh);
    auto cols_to = [&](int i) { return cs[(size_t)i + 1]; };
    auto lines_to = [&](int i) { return ls[(size_t)i + 1]; };
    int back = e == 2 ? 0 : 1;
    /* the rules between the columns down to bottom, between the lines
       across to right, added to m when wanted */
    auto column_rules = [&](std::vector<Ktobj *> &m, int bottom) {
        if (cct - 1 > 0 && rules_wanted(t->vc, t->pc))
            m.push_back((Ktobj *)new_rule(t->vc, t->vp, cct - 1, [&](int i, int *x1, int *y1,
                                                                      int *x2, int *y2) {
                *x1 = *x2 = U * cols_to(i) - back;
                *y1 = 0;
                *y2 = bottom;
            }));
    };
    auto line_rules = [&](std::vector<Ktobj *> &m, int right) {
        if (lct - 1 > 0 && rules_wanted(t->hc, t->pc))
            m.push_back((Ktobj *)new_rule(t->hc, t->hp, lct - 1, [&](int i, int *x1, int *y1,
                                                                      int *x2, int *y2) {
                *y1 = *y2 = W * lines_to(i) - back;
                *x1 = 0;
                *x2 = right;
            }));
    };

    /* column titles */
    if (t->ctc > 0 && cct > 0) {
        std::vector<Ktobj *> m;
        column_rules(m, e == 2 ? T - 1 : T - 2);
        for (int i = 0; i < cct; i++) {
            Kttext *tt = TKtbtit(core, t, &t->cset[i], 0);
            tt->x += U * cs[(size_t)i];
            m.push_back((Ktobj *)tt);
        }
        int gx = inf->ctcore ? 0 : inf->x + inf->ctx + 1;
        int gy = inf->ctcore ? 0 : inf->y + inf->cty + 1;
        inf->ctcomb = new_group(m, gx, gy);
    }

    /* line titles */
    if (t->ltc > 0 && lct > 0) {
        std::vector<Ktobj *> m;
        line_rules(m, e == 2 ? L - 1 : L - 2);
        for (int i = 0; i < lct; i++) {
            Kttext *tt = TKtbtit(core, t, (Ktcset *)&t->lset[i], 1);
            tt->y += W * ls[(size_t)i] + (e == 2 ? 1 : 0);
            m.push_back((Ktobj *)tt);
        }
        int gx = inf->ltcore ? 0 : inf->x + inf->ltx + 1;
        int gy = inf->ltcore ? 0 : inf->y + inf->lty + 1;
        inf->ltcomb = new_group(m, gx, gy);
    }

    /* the body: rules, then the cells line by line */
    if (cct > 0 && lct > 0) {
        std::vector<Ktobj *> m;
        column_rules(m, inf->th - T - (e == 2 ? 1 : 2));
        line_rules(m, inf->tw - L - (e == 2 ? 1 : 2));
        size_t first = m.size();
        /* the cells the settings give, all in one zero-filled block */
        size_t n = 0, most = (size_t)lct * (size_t)cct;
        while (n < most && t->dset[n].mode >= 0)
            n++;
        static_assert(sizeof(Ktidat2) % alignof(Ktevid) == 0, "hit records follow the cells");
        Ktidat2 *block = (Ktidat2 *)kit::table::cell_block(n, sizeof(Ktidat2), sizeof(Ktevid));
        m.reserve(m.size() + n);
        const Ktdset *d = t->dset;
        bool done = false;
        for (int j = 0; j < lct && !done; j++) {
            for (int i = 0; i < cct; i++, d++) {
                if (d->mode < 0) {
                    done = true;
                    break;
                }
                int P = cs[(size_t)i], Q = ls[(size_t)j];
                /* zero-filled, as TKmalloc gives both */
                Ktidat2 *c = block ? block + (m.size() - first)
                                   : (Ktidat2 *)TKmalloc(sizeof(Ktidat2));
                c->idata.hed.type = -8;
                c->idata.hed.flag = 261;
                c->idata.mode = d->mode | 0x20;
                c->idata.x = U * P + (e == 2 ? 1 : 0);
                c->idata.y = W * Q + (e == 2 ? 1 : 0);
                c->idata.w = U * rt->cw[(size_t)i] - 1;
                c->idata.h = W * rt->lh[(size_t)j] - 1;
                c->idata.c = d->clum;
                c->idata.font = d->font;
                c->idata.fc = d->col;
                c->idata.bc = t->pc;
                c->idata.hc = t->tc;
                c->idata.sc = t->bc;
                c->idata.posi = d->posi;
                c->idata.type = d->type;
                c->idata.prec = d->prec;
                c->idata.data = d->data;
                c->idata.id = (XID)t;
                c->idata.subb = cell_begin;
                c->idata.sube = cell_end;
                c->line = j;
                c->clum = i;
                c->cp = P;
                c->lp = Q;
                c->cw = rt->cw[(size_t)i];
                c->lh = rt->lh[(size_t)j];
                m.push_back((Ktobj *)c);
                inf->dct++;
            }
        }
        int gx = inf->tbcore ? 0 : inf->x + inf->tbx + 1;
        int gy = inf->tbcore ? 0 : inf->y + inf->tby + 1;
        inf->tbcomb = new_group(m, gx, gy);
        inf->idata = (Ktidat2 **)(inf->tbcomb->obj + first);
        if (block)
            kit::table::keep_cells(inf->tbcomb, block, n, sizeof(Ktidat2), sizeof(Ktevid), true);
    }

    TKtbsbar(t, inf);
    return rt;
}

}  // namespace

/*
 * kit::table::cell_block --
 *      A zero-filled block for n cells of size bytes followed by their n
 *      hit records of hsize bytes, NULL for none or too many.  The caller
 *      hands it to keep_cells with the group of its cells.
 */
void *kit::table::cell_block(size_t n, size_t size, size_t hsize)
{
    if (n == 0 || size == 0 || n > (size_t)INT_MAX / (size + hsize))
        return NULL;
    return TKmalloc((int)(n * (size + hsize)));
}

/*
 * kit::table::keep_cells --
 *      Make block (from cell_block) the cells' block of group comb: the
 *      members inside it are freed with it, never alone; with records,
 *      their runtime records are cut from the group's chunks too.
 */
void kit::table::keep_cells(const Ktcomb *comb, void *block, size_t n, size_t size,
                            size_t hsize, bool records)
{
    CellBlock b = {(char *)block, n, size, (char *)block + n * size, hsize,
                   records ? new CellRecords(n) : NULL, NULL};
    cell_blocks[comb] = b;
    blocks_at[(uintptr_t)block] = b;
}

unsigned long long kit::table::shift_epoch = 1;

/*
 * kit::table::shift_of --
 *      The record of what a whole draw kept of group comb's block of
 *      cells (made empty the first time) when member m is the block's
 *      first cell, else NULL (not a block, or a run that starts
 *      elsewhere).
 */
kit::table::Shift *kit::table::shift_of(const Ktcomb *comb, Ktobj *const *m)
{
    auto it = cell_blocks.find(comb);
    if (it == cell_blocks.end() || !m || (char *)*m != it->second.cells || !it->second.hsize)
        return NULL;
    return shift_for(it->second);
}

kit::table::Shift *kit::table::shift_entering = NULL;

namespace {

/* The position of the entering group that its first noted cell gave
   (hit record less cell rectangle), and whether a cell disagreed. */
struct Entering {
    const Ktcomb *comb = NULL;
    bool placed = false, askew = false;
    long long dx = 0, dy = 0;
    unsigned long long epoch = 0;
    size_t next = 0;        /* the cell expected next: they enter in order */
} entering;

}  // namespace

/*
 * kit::table::cells_entering --
 *      A table is about to enter group comb: when comb holds a block of
 *      cells, its record is emptied (every cell the general way) and
 *      filled in as the cells enter.
 */
void kit::table::cells_entering(const Ktcomb *comb)
{
    shift_entering = NULL;
    auto it = cell_blocks.find(comb);
    if (it == cell_blocks.end() || !it->second.hsize || !it->second.recs)
        return;
    Shift *sh = shift_for(it->second);
    sh->ok = false;
    sh->kind.assign(sh->n, 1);
    sh->box.assign(sh->n, Box{0, 0, 0, 0});
    entering = Entering();
    entering.comb = comb;
    entering.epoch = shift_epoch;
    shift_entering = sh;
}

/*
 * kit::table::note_placed --
 *      Cell (of the entering block) entered with hit record ev at hit and
 *      its own rectangle cell_box: its hit record follows the group while
 *      it stays so, when ev is its kept one and lies at its rectangle
 *      moved by the same amount as every other cell's.
 */
void kit::table::note_placed(const void *cell, const void *ev, const Box &hit,
                             const Box &cell_box)
{
    Shift *sh = shift_entering;
    const char *c = (const char *)cell;
    size_t k = entering.next;
    if (k >= sh->n || c != sh->cells + k * sh->size) {
        if (c < sh->cells || c >= sh->cells + sh->n * sh->size ||
            (size_t)(c - sh->cells) % sh->size)
            return;
        k = (size_t)(c - sh->cells) / sh->size;
    }
    entering.next = k + 1;
    long long dx = (long long)hit.x - cell_box.x, dy = (long long)hit.y - cell_box.y;
    if (ev != sh->hit(k) || hit.w != cell_box.w || hit.h != cell_box.h) {
        entering.askew = true;
        return;
    }
    if (!entering.placed) {
        entering.placed = true;
        entering.dx = dx;
        entering.dy = dy;
    } else if (dx != entering.dx || dy != entering.dy) {
        entering.askew = true;
        return;
    }
    sh->kind[k] = 2;
    sh->box[k] = cell_box;
}

/*
 * kit::table::cells_entered --
 *      The entry of group comb on panel on is over: its block's record
 *      counts as a whole draw's when the group holds the block's cells in
 *      order, every noted cell lies where the group's position puts it
 *      and nothing dropped the records meanwhile.
 */
void kit::table::cells_entered(const Ktcomb *comb, const Ktcore *on)
{
    Shift *sh = shift_entering;
    shift_entering = NULL;
    if (!sh || entering.comb != comb)
        return;
    bool ok = !entering.askew && entering.epoch == shift_epoch && comb->obj;
    if (ok) {
        /* a whole draw's record only when the group holds the block's
           cells in order, from the first (a run over them reads its
           members by the cells' index) */
        Ktobj **m = comb->obj;
        while (*m && (char *)*m != sh->cells)
            m++;
        size_t left = 0;
        while (m[left])
            left++;
        ok = cells_listed(m, left) == sh->n;
    }
    if (ok && entering.placed) {
        int gx = 0, gy = 0;
        TKoffset((Ktobj *)sh->cells, &gx, &gy);
        ok = entering.dx == gx && entering.dy == gy;
    }
    sh->ok = ok;
    sh->core = on;
    sh->epoch = shift_epoch;
    entering = Entering();
}

namespace {

/* The record of block b, made empty the first time. */
kit::table::Shift *shift_for(CellBlock &b)
{
    if (!b.shift) {
        b.shift = new kit::table::Shift();
        shifts_alive++;
        b.shift->n = b.n;
        b.shift->cells = b.cells;
        b.shift->size = b.size;
        b.shift->hits = b.hits;
        b.shift->hsize = b.hsize;
        /* the copy found by address shares it */
        auto at = blocks_at.find((uintptr_t)b.cells);
        if (at != blocks_at.end())
            at->second.shift = b.shift;
    }
    return b.shift;
}

}  // namespace

/*
 * kit::table::starts_block --
 *      Whether cell is the first cell of the block of cells of group
 *      comb.
 */
bool kit::table::starts_block(const Ktcomb *comb, const Ktobj *cell)
{
    auto it = cell_blocks.find(comb);
    return it != cell_blocks.end() && (const char *)cell == it->second.cells &&
           it->second.hsize;
}

/*
 * kit::table::cells_listed --
 *      The number of entries of list (left of them) that are, from the
 *      first, all the cells of one block in order (found by address: no
 *      cell is read), 0 when the list does not start so.
 */
size_t kit::table::cells_listed(Ktobj *const *list, size_t left)
{
    if (!left || blocks_at.empty())
        return 0;
    const char *first = (const char *)list[0];
    auto at = blocks_at.find((uintptr_t)first);
    if (at == blocks_at.end())
        return 0;
    const CellBlock &b = at->second;
    if (b.n > left)
        return 0;
    for (size_t k = 0; k < b.n; k++)
        if ((const char *)list[k] != b.cells + k * b.size)
            return 0;
    return b.n;
}

/*
 * kit::table::cell_touched --
 *      cell (of any kind of object) changed otherwise than by its group's
 *      draw: when it is a cell of a block, the next draws handle it the
 *      general way until one finds it settled again.
 */
void kit::table::cell_touched(const void *cell)
{
    if (!shifts_alive)
        return;
    if (Shift *sh = shift_entering) {
        /* a cell of the block being entered that has not entered yet
           still counts as one for the general way */
        const char *c = (const char *)cell;
        if (c >= sh->cells + entering.next * sh->size && c < sh->cells + sh->n * sh->size)
            return;
    }
    CellBlock *b = block_holding(cell);
    size_t k = b && b->shift ? b->index(cell) : 0;
    if (!b || !b->shift || k >= b->n || k >= b->shift->kind.size())
        return;
    b->shift->kind[k] = 1;
}

/*
 * kit::table::cell_hit --
 *      The hit record kept for cell in its group's block (not in any list
 *      while the cell is not entered), or NULL when the cell has none and
 *      its hit record is allocated on its own.
 */
void *kit::table::cell_hit(const void *cell)
{
    CellBlock *b = block_holding(cell);
    size_t k = b && b->hsize ? b->index(cell) : 0;
    if (!b || k >= b->n)
        return NULL;
    return b->hits + k * b->hsize;
}

/*
 * kit::table::cell_record --
 *      A zero-filled runtime record of bytes kept for cell in its body
 *      (its place from before when the cell had one and it fits), or NULL
 *      when the cell has none and its record is allocated on its own.
 */
void *kit::table::cell_record(const void *cell, size_t bytes)
{
    CellBlock *b = block_holding(cell);
    size_t k = b && b->recs ? b->index(cell) : 0;
    if (!b || !b->recs || k >= b->n)
        return NULL;
    return b->recs->take(k, bytes);
}

/*
 * kit::table::cell_record_kept --
 *      Whether rec is the runtime record kept for cell in its body: freed
 *      with the body, never on its own.
 */
bool kit::table::cell_record_kept(const void *cell, const void *rec)
{
    CellBlock *b = block_holding(cell);
    size_t k = b && b->recs ? b->index(cell) : 0;
    if (!b || !b->recs || !rec || k >= b->n)
        return false;
    return b->recs->slot[k] == rec;
}

/*
 * kit::table::cell_hit_kept --
 *      Whether ev is a hit record kept in a body's block: it is taken out
 *      of its list when its cell leaves, never freed on its own.
 */
bool kit::table::cell_hit_kept(const void *ev)
{
    const CellBlock *b = block_holding(ev);
    return b && b->hsize && ev >= (const void *)b->hits;
}

/*
 * TKtb_del --
 *      Take a group out of the panel core (when it is entered there) and
 *      free it with its members.  NULL does nothing.
 */
void TKtb_del(Ktcore *core, Ktcomb *comb)
{
    if (!comb)
        return;
    KtobjQ *e = TKobjfree(core, (Ktobj *)comb);
    free(e);
    free_group(comb);
}

/*
 * TKtb_dell --
 *      Free a group with its members without taking it out of a panel
 *      (its panel is already closed).  core is not read.
 */
void TKtb_dell(Ktcore *core, Ktcomb *comb)
{
    (void)core;
    free_group(comb);
}

/*
 * TKtbinf --
 *      Mode 1 frees the table's runtime record: the title and body groups
 *      (their child windows closed), the frames and the scroll bars; inf
 *      becomes NULL.  Any other mode builds the record on core.
 */
void TKtbinf(Ktcore *core, int mode, Kttable *tabl)
{
    if (!tabl)
        return;
    if (mode != 1) {
        if (!core || tabl->inf)
            return;
        tabl->inf = (int *)build(core, tabl);
        return;
    }
    Runtime *rt = runtime_of(tabl);
    if (!rt)
        return;
    Kttbinf *inf = &rt->inf;
    tabl->inf = NULL;
    Ktcore *base = inf->bscore;
    struct {
        Ktcomb *comb;
        Ktcore *child;
    } parts[3] = {{inf->ctcomb, inf->ctcore}, {inf->ltcomb, inf->ltcore}, {inf->tbcomb, inf->tbcore}};
    for (auto &p : parts)
        kit::table::free_band(base, p.comb, p.child);
    TKtb_del(base, inf->rccomb);
    TKtb_del(base, inf->sbcomb);
    delete rt;
}

/*
 * TKtbchg --
 *      Bring a built table up to date with its record.  With the same
 *      view, counts and every column width and line height the layout
 *      stays: a moved table moves its parts and child windows, and every
 *      cell takes its settings again and is drawn.  Otherwise the record
 *      is built again (scrolling starts over; the scroll increments are
 *      kept).
 */
void TKtbchg(Ktcore *core, Kttable *tabl)
{
    Runtime *rt = runtime_of(tabl);
    if (!core || !rt)
        return;
    Kttbinf *inf = &rt->inf;
    memset(inf->back, 0, sizeof inf->back);
    if (core->bg)
        strncpy(inf->back, core->bg, sizeof inf->back - 1);
    View v = view_of(core, tabl);
    std::vector<int> cw = widths(tabl), lh = heights(tabl);
    int U = tabl->mw, W = tabl->mh;
    int tw = U * (tabl->ltc + sum(cw, cw.size())), th = W * (tabl->ctc + sum(lh, lh.size()));
    int vw = std::min(v.w * U, tw), vh = std::min(v.h * W, th);
    if (tw == inf->tw && th == inf->th && vw == inf->vw && vh == inf->vh &&
        (int)cw.size() == inf->cct && (int)lh.size() == inf->lct && cw == rt->cw && lh == rt->lh) {
        if (v.x != inf->x || v.y != inf->y) {
            if (inf->rccomb) {
                inf->rccomb->x = v.x;
                inf->rccomb->y = v.y;
            }
            if (inf->sbcomb) {
                inf->sbcomb->x = v.x;
                inf->sbcomb->y = v.y;
            }
            struct {
                Ktcomb *comb;
                Ktcore *child;
                int ax, ay;
            } parts[3] = {{inf->ctcomb, inf->ctcore, inf->ctx, inf->cty},
                          {inf->ltcomb, inf->ltcore, inf->ltx, inf->lty},
                          {inf->tbcomb, inf->tbcore, inf->tbx, inf->tby}};
            for (auto &p : parts)
                kit::table::move_band(p.comb, p.child, v.x + p.ax + 1, v.y + p.ay + 1);
        }
        kit::table::cells_touched();
        const Ktdset *d = tabl->dset;
        for (int k = 0; k < inf->dct && d && d->mode >= 0; k++, d++) {
            Ktidat2 *c = inf->idata[k];
            if (!c)
                continue;
            c->idata.mode = d->mode | 0x20;
            c->idata.font = d->font;
            c->idata.c = d->clum;
            c->idata.fc = d->col;
            c->idata.posi = d->posi;
            c->idata.type = d->type;
            c->idata.prec = d->prec;
            c->idata.data = d->data;
            c->idata.bc = tabl->pc;
            c->idata.hc = tabl->tc;
            c->idata.sc = tabl->bc;
            TKdisplay(cell_panel(inf), 0, c);
        }
        return;
    }
    kit::table::rebuild(core, tabl, inf, TKtbinf, TKtablinc);
}

/* ------------------------------------------------------------------ */
/* Drawing and entering                                                */
/* ------------------------------------------------------------------ */

/*
 * TKtable --
 *      Draw (0), erase (1) or redraw after an exposure (2).  A table that
 *      fails the settings check loses its runtime record and is not drawn.
 *      Drawing builds the record the first time (mode 0 later brings it up
 *      to date), shows the frames, and enters the title, body and bar
 *      groups the first time or draws them again (mode 0).  Erasing frees
 *      the record and fills the view, and the bars' strips, with the
 *      panel background.
 */
void TKtable(Ktcore *core, int mode, Kttable *tabl)
{
    if (!core || !tabl)
        return;
    if (mode == 1) {
        View v = view_of(core, tabl);
        /* in 64 bits: the record may be beyond the limits; X takes at
           most kSideMax */
        long long w = (long long)v.w * tabl->mw + 2, h = (long long)v.h * tabl->mh + 2;
        if (Kttbinf *inf = inf_of(tabl)) {
            if (inf->vsbar)
                w += TKsbwidth(14);
            if (inf->hsbar)
                h += TKsbwidth(14);
            TKtbinf(core, 1, tabl);
        }
        TKdrawbox(core, 0, v.x, v.y, (int)std::min<long long>(w, kit::kSideMax),
                  (int)std::min<long long>(h, kit::kSideMax), 0, kBack, kBack, kBack);
        return;
    }
    if (!settings_ok(core, tabl, true)) {
        TKtbinf(core, 1, tabl);
        return;
    }
    if (!tabl->inf)
        TKtbinf(core, 0, tabl);
    else if (mode == 0)
        TKtbchg(core, tabl);
    Kttbinf *inf = inf_of(tabl);
    if (!inf)
        return;
    TKdisplay(core, 0, inf->rccomb);
    struct {
        Ktcomb *comb;
        Ktcore *child;
    } parts[3] = {{inf->ctcomb, inf->ctcore}, {inf->ltcomb, inf->ltcore},
                  {inf->tbcomb, inf->tbcore}};
    for (auto &p : parts)
        if (p.comb)
            kit::table::show_group(group_panel(inf, p.child), p.comb, mode);
    kit::table::enter_bars(group_panel(inf, (Ktcore *)NULL), inf, mode);
}

/*
 * TKenttable --
 *      Enter (0) or remove (1) a table.  Either clears the callback guard
 *      when it names this table.  Entering on a panel that is not mapped
 *      builds the record and enters the body and the bars (a mapped panel
 *      does that at the first draw); removing frees the record.
 */
void TKenttable(Ktcore *core, int mode, Kttable *tabl)
{
    if (!core || !tabl)
        return;
    if (bf_sub == tabl)
        bf_sub = NULL;
    if (mode == 0) {
        if (!settings_ok(core, tabl, false) || core->stat == 1)
            return;
        if (!tabl->inf)
            TKtbinf(core, 0, tabl);
        Kttbinf *inf = inf_of(tabl);
        if (!inf)
            return;
        if (inf->tbcomb && !inf->tbcomb->hed.id)
            TKentry(cell_panel(inf), 0, inf->tbcomb);
        kit::table::enter_bars(core, inf, 1);
        return;
    }
    if (mode == 1)
        TKtbinf(core, 1, tabl);
}

/* ------------------------------------------------------------------ */
/* Editing and scrolling                                               */
/* ------------------------------------------------------------------ */

/*
 * TKtb_nadj --
 *      Scroll a cell into view for the focus, by the zones of its corners
 *      against the visible data window; nothing (0) when it shows already.
 *      The result is the scroll callback's.
 */
int TKtb_nadj(Ktcore *core, Kttable *tabl, Ktidat2 *next)
{
    (void)core;
    Kttbinf *inf = inf_of(tabl);
    if (!inf || !next)
        return 0;
    View v = view_of(inf->bscore, tabl);
    int sw = v.w - tabl->ltc, sh = v.h - tabl->ctc;
    int cpt = inf->cpt, lpt = inf->lpt;
    if (!kit::table::into_view(next->cp, next->lp, next->cw, next->lh, next->idata.posi == 2, sw,
                               sh, &cpt, &lpt))
        return 0;
    move_to(tabl, inf, cpt, lpt);
    if (inf->tbcomb && inf->tbcore)
        TKdisplay(inf->tbcore, 0, inf->tbcomb);
    return settle(tabl, inf, cpt, lpt);
}

/*
 * TKtb_scl --
 *      Scroll so that the cell is at the top left of the view, as far as
 *      the data allows; then the scroll callback (its result unused).
 */
void TKtb_scl(Ktcore *core, Kttable *tabl, Ktidat2 *next)
{
    (void)core;
    Kttbinf *inf = inf_of(tabl);
    if (!inf || !next)
        return;
    View v = view_of(inf->bscore, tabl);
    int sw = v.w - tabl->ltc, sh = v.h - tabl->ctc;
    int dw = inf->tw / tabl->mw - tabl->ltc, dh = inf->th / tabl->mh - tabl->ctc;
    int cpt = inf->cpt, lpt = inf->lpt;
    if (!kit::table::top_left_target(next->cp, next->lp, sw, sh, dw, dh, &cpt, &lpt))
        return;
    move_to(tabl, inf, cpt, lpt);
    if (inf->tbcomb && inf->tbcore)
        TKredisplay(inf->tbcore, 0, inf->tbcomb);
    settle(tabl, inf, cpt, lpt);
}

/*
 * TKtbscl --
 *      Scroll cell (line, clum) to the top left of the view, as far as the
 *      table allows; nothing for a cell that does not exist or a table
 *      that fits its view.  core is not read.
 */
void TKtbscl(Ktcore *core, Kttable *tabl, int line, int clum)
{
    Kttbinf *inf = inf_of(tabl);
    if (!inf || line < 0 || line >= inf->lct || clum < 0 || clum >= inf->cct || !inf->tbcore)
        return;
    long long i = clum + (long long)line * inf->cct;
    if (i >= inf->dct || !inf->idata[i])
        return;
    TKtb_scl(core, tabl, inf->idata[i]);
}

/*
 * TKswtb --
 *      Mode 1 gives cell (line, clum) the input (scrolled into view first),
 *      the caret at the end of its text; other modes pass the mode to the
 *      current cell.  The field switch's result, 0 when nothing was done.
 */
int TKswtb(Ktcore *core, int mode, Kttable *tabl, int line, int clum)
{
    (void)core;
    if (!tabl)
        return 0;
    Kttbinf *inf = inf_of(tabl);
    if (mode == 1) {
        if (TKotype(tabl->hed.type) != KOTABLE || !inf)
            return 0;
        line = std::max(line, 0);
        clum = std::max(clum, 0);
        if (line >= inf->lct || clum >= inf->cct)
            return 0;
        long long i = clum + (long long)line * inf->cct;
        if (i >= inf->dct || !inf->idata[i])
            return 0;
        Ktidat2 *cell = inf->idata[i];
        if (inf->tbcore) {
            TKtb_nadj(core, tabl, cell);
            if (inf_of(tabl) != inf)
                return 0;
        }
        int r = TKswid(cell_panel(inf), 1, &cell->idata, -1, 0, 225);
        if (r == 0)
            bf_idt = cell;
        return r;
    }
    if (!inf || !inf->insel)
        return 0;
    return TKswid(cell_panel(inf), mode, &inf->insel->idata, 0, 0, 225);
}

/*
 * TKtbcplp --
 *      The current cell's line and column and its caret column (all -1
 *      without one; then 0).  -1 for an object that is not a table or has
 *      no runtime record; else the field's caret query.
 */
int TKtbcplp(Kttable *tabl, int *line, int *clum, int *cp)
{
    Kttbinf *inf = inf_of(tabl);
    if (!tabl || TKotype(tabl->hed.type) != KOTABLE || !inf)
        return -1;
    if (!inf->insel) {
        if (line)
            *line = -1;
        if (clum)
            *clum = -1;
        if (cp)
            *cp = -1;
        return 0;
    }
    if (line)
        *line = inf->insel->line;
    if (clum)
        *clum = inf->insel->clum;
    int c = -1;
    int r = TKidcp(&inf->insel->idata, &c);
    if (cp)
        *cp = c;
    return r;
}

/* TKtboff -- forget the current cell of the table that owns idata. */
void TKtboff(Ktidat2 *idata)
{
    Kttable *t = idata ? (Kttable *)idata->idata.id : NULL;
    if (Kttbinf *inf = inf_of(t))
        inf->insel = NULL;
}

/*
 * TKtbvpt --
 *      The scroll position in data units and the column and line shown at
 *      the top left (left as they were when no column or line holds the
 *      position), with the data units across and down.  Nothing without
 *      a runtime record.
 */
void TKtbvpt(Kttable *tabl, int *x, int *y, int *line, int *clum, int *mx, int *my)
{
    Runtime *rt = runtime_of(tabl);
    if (!rt)
        return;
    Kttbinf *inf = &rt->inf;
    int i;
    if (kit::table::unit_index(inf->cpt, rt->cw.data(), 0, (int)rt->cw.size(), &i) && clum)
        *clum = i;
    if (kit::table::unit_index(inf->lpt, rt->lh.data(), 0, (int)rt->lh.size(), &i) && line)
        *line = i;
    if (x)
        *x = inf->cpt;
    if (y)
        *y = inf->lpt;
    if (mx)
        *mx = sum(rt->cw, rt->cw.size());
    if (my)
        *my = sum(rt->lh, rt->lh.size());
}

/*
 * TKtablsbar --
 *      The vertical bar for repeat modes 0 to 3, the horizontal one for 4
 *      to 7; NULL for other modes, without a runtime record or that bar.
 */
Ktnsbar *TKtablsbar(Kttable *tabl, int mode)
{
    Kttbinf *inf = inf_of(tabl);
    return inf ? kit::table::repeat_bar(inf, mode) : NULL;
}

/*
 * TKtablinc --
 *      The scroll increments of the horizontal (iw) and vertical (ih) bar,
 *      each cut to 0 .. the bar's visible length when the bar exists, and
 *      kept in the runtime record.
 */
void TKtablinc(Kttable *tabl, int iw, int ih)
{
    Kttbinf *inf = inf_of(tabl);
    if (inf)
        kit::table::set_increments(inf, iw, ih);
}

namespace {

/*
 * TKtb_bsb --
 *      A cell is being activated: it becomes the current cell when it is
 *      editable, the application's subb sees it (with the pointer mask),
 *      and the cell is scrolled into view.  A callback that removed or
 *      re-entered the table stops the table quietly (0x12345678); a table
 *      or cell no longer entered gives -1.
 */
int TKtb_bsb(Ktcore *core, Ktidat2 *idata, int mask)
{
    (void)core;
    Kttable *t = (Kttable *)idata->idata.id;
    Kttbinf *inf = inf_of(t);
    if (!inf)
        return 0;
    bf_idt = NULL;
    if (idata->idata.mode & 1)
        inf->insel = idata;
    int r = 0;
    if (t->subb) {
        bf_sub = t;
        r = t->subb(inf->bscore, t, idata->line, idata->clum, mask);
        inf = inf_of(t);
        if (!inf) {
            r = 0x12345678;
        } else if (TKobjchk(inf->bscore, (Ktobj *)t) &&
                   TKobjchk(cell_panel(inf), (Ktobj *)idata)) {
            if (bf_sub)
                bf_sub = NULL;
            else
                r = 0x12345678;
            if (r != 0 && inf->insel == idata)
                inf->insel = NULL;
        } else {
            r = -1;
        }
    }
    if (r == 0 && !bf_idt && inf->tbcore)
        return TKtb_nadj(core, t, idata);
    return r;
}

/*
 * TKtb_esb --
 *      A cell's input ended with code: the application's sube sees it,
 *      then the input moves to the next editable cell by the code (Tab and
 *      Return forward, Shift-Tab back, Up and Down in the column, each
 *      wrapping), scrolled into view.  A callback that removed or
 *      re-entered the table, or dropped the input, stops the table
 *      quietly (0x12345678); a table or cell no longer entered gives -1.
 */
int TKtb_esb(Ktcore *core, Ktidat2 *idata, int code, char *text)
{
    Kttable *t = (Kttable *)idata->idata.id;
    Kttbinf *inf = inf_of(t);
    if (!inf)
        return 0;
    bf_idt = NULL;
    int r = 0;
    int line = idata->line, clum = idata->clum;
    if (t->sube) {
        bf_sub = t;
        KTkeyoff = 0;
        r = t->sube(inf->bscore, t, line, clum, code, text);
        if (r == 0) {
            inf = inf_of(t);
            if (!inf) {
                r = 0x12345678;
            } else if (TKobjchk(inf->bscore, (Ktobj *)t)) {
                if (TKobjchk(cell_panel(inf), (Ktobj *)idata)) {
                    if (!bf_sub) {
                        r = 0x12345678;
                    } else {
                        bf_sub = NULL;
                        if (KTkeyoff == 1)
                            r = 0x12345678;
                    }
                } else {
                    r = -1;
                }
            } else {
                r = -1;
            }
        }
    }
    if (r != 0)
        return r;
    if (!core || (core->root && core->root->input) || bf_idt)
        return 0;
    Ktidat2 *next = next_cell(inf, line, clum, code);
    if (!next) {
        inf->insel = NULL;
        return 0;
    }
    if (inf->tbcore) {
        r = TKtb_nadj(core, t, next);
        if (r != 0)
            return r;
    }
    r = TKswid(cell_panel(inf), 1, &next->idata, -1, 0, 0);
    if (r > 0) {
        KTerror = r;
        return 0x12345679;
    }
    return 0;
}

/* A bar moved: scroll the line titles and the body (vertical) or the
   column titles and the body to bp, kept within the data the view does
   not show. */
int bar_moved(int bp, Ktnsbar *sbar, bool vertical)
{
    Kttable *t = sbar ? (Kttable *)sbar->id : NULL;
    Kttbinf *inf = inf_of(t);
    if (!inf || t->mw < 1 || t->mh < 1)
        return 0;
    View v = view_of(inf->bscore, t);
    int dw = inf->tw / t->mw - t->ltc, dh = inf->th / t->mh - t->ctc;
    int sw = std::min(v.w - t->ltc, dw), sh = std::min(v.h - t->ctc, dh);
    bp = kit::table::scroll_within(bp, vertical ? dh - sh : dw - sw);
    int &pos = vertical ? inf->lpt : inf->cpt;
    if (bp == pos)
        return 0;
    Ktcore *tc = vertical ? inf->ltcore : inf->ctcore;
    Ktcomb *tg = vertical ? inf->ltcomb : inf->ctcomb;
    if (tc)
        TKclear(tc);
    if (!env_nocl() && inf->tbcore)
        TKclear(inf->tbcore);
    int off = -(bp * (vertical ? t->mh : t->mw));
    if (tc && tg)
        (vertical ? tg->y : tg->x) = off;
    if (inf->tbcomb)
        (vertical ? inf->tbcomb->y : inf->tbcomb->x) = off;
    if (tc && tg)
        TKdisplay(tc, 0, tg);
    if (inf->tbcomb)
        TKdisplay(cell_panel(inf), 0, inf->tbcomb);
    pos = bp;
    return scroll_callback(t, inf, vertical ? -1 : 0, vertical ? 0 : -1);
}

/* TKtb_vsb, TKtb_hsb -- the callbacks of the vertical and the horizontal
   bar: scroll to data line (column) bp.  The scroll callback's result. */
int TKtb_vsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return bar_moved(bp, sbar, true);
}

int TKtb_hsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return bar_moved(bp, sbar, false);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Cell services of both table forms                                   */
/* ------------------------------------------------------------------ */

namespace {

/* The cell (line, clum) of a table of the first form, NULL for none. */
Ktidat2 *cell_at(Kttable *t, int line, int clum)
{
    Kttbinf *inf = inf_of(t);
    if (!inf || !inf->idata || line < 0 || clum < 0 || line >= inf->lct || clum >= inf->cct)
        return NULL;
    long long i = clum + (long long)line * inf->cct;
    return i < inf->dct ? inf->idata[i] : NULL;
}

/* The cell (line, clum) of a second-form table, NULL for none. */
Ktidat3 *cell2_at(Kttable2 *t, int line, int clum)
{
    Kttb2inf *inf = t ? (Kttb2inf *)t->inf : NULL;
    if (!inf || line < 0 || clum < 0 || line >= inf->lct || clum >= inf->cct)
        return NULL;
    return TKtb2cellsearch(t, inf, clum, line);
}

}  // namespace

/*
 * TKcellchk --
 *      1 when the rectangle (x, y, w, h) overlaps a panel of ww by wh
 *      pixels at the origin, else 0.
 */
static int TKcellchk(int x, int y, int w, int h, int ww, int wh)
{
    return x < ww && x + w > 0 && y < wh && y + h > 0 ? 1 : 0;
}

/*
 * TKcellgeom --
 *      The visible rectangle of cell (line, clum) in the table's panel:
 *      the cell's rectangle on its panel cut to that panel, moved by the
 *      position of a child window.  A cell that does not show (outside
 *      the panel, or without width or height) gets w and h 0 (x and y as
 *      on its own panel).  0 on success; -1 with nothing
 *      stored for another object, a table without runtime record, or a
 *      position without a cell.
 */
int TKcellgeom(Ktobj *obj, int line, int clum, int *x, int *y, int *w, int *h)
{
    if (!obj)
        return -1;
    Ktcore *on = NULL, *base = NULL;
    Ktobj *cell = NULL;
    switch (TKotype(obj->type)) {
    case KOTABLE: {
        Ktidat2 *c = cell_at((Kttable *)obj, line, clum);
        if (!c)
            return -1;
        Kttbinf *inf = inf_of((Kttable *)obj);
        base = inf->bscore;
        on = inf->tbcore ? inf->tbcore : base;
        cell = (Ktobj *)c;
        break;
    }
    case KOTABLE2: {
        Ktidat3 *c = cell2_at((Kttable2 *)obj, line, clum);
        if (!c)
            return -1;
        base = ((Kttb2inf *)((Kttable2 *)obj)->inf)->bscore;
        on = c->core ? c->core : base;
        cell = (Ktobj *)c;
        break;
    }
    default:
        return -1;
    }
    if (!on)
        return -1;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    TKgeometry(on, cell, &cx, &cy, &cw, &ch);
    /* a cell without width or height (a column or line of 0 units) does
       not show wherever it stands */
    if (cw > 0 && ch > 0 && TKcellchk(cx, cy, cw, ch, on->ww, on->wh)) {
        if (cx < 0) {
            cw += cx;
            cx = 0;
        }
        if (cx + cw > on->ww)
            cw = on->ww - cx;
        if (cy < 0) {
            ch += cy;
            cy = 0;
        }
        if (cy + ch > on->wh)
            ch = on->wh - cy;
        if (on != base) {
            cx += on->wx;
            cy += on->wy;
        }
    } else {
        cw = 0;
        ch = 0;
    }
    if (x)
        *x = cx;
    if (y)
        *y = cy;
    if (w)
        *w = cw;
    if (h)
        *h = ch;
    return 0;
}

namespace {

/* The changed settings of the first form: each cell of the range takes
   its entry again (a cell whose entry no longer takes input ends its
   input first) and is drawn again. */
void change_cells(Kttable *t, int line, int clum)
{
    Kttbinf *inf = inf_of(t);
    int l0 = line < 0 ? 0 : line, l1 = line < 0 ? inf->lct - 1 : line;
    int c0 = clum < 0 ? 0 : clum, c1 = clum < 0 ? inf->cct - 1 : clum;
    Ktcore *on = cell_panel(inf);
    long long cct = inf->cct, dct = inf->dct;
    /* cells are the first dct positions: stop at the first beyond them */
    for (int j = l0; j <= l1 && c0 + j * cct < dct; j++) {
        for (int i = c0; i <= c1 && i + j * cct < dct; i++) {
            Ktidat2 *c = cell_at(t, j, i);
            inf = inf_of(t);
            if (!c || !inf)
                continue;
            const Ktdset *d = &t->dset[i + j * cct];
            if (d->mode == 0 && c->idata.flg == 1) {
                TKswid(on, 0, &c->idata, 0, 0, 0);
                if (inf_of(t) != inf)
                    return;
                if (inf->insel == c)
                    inf->insel = NULL;
            }
            c->idata.mode = d->mode | 0x20;
            c->idata.font = d->font;
            c->idata.c = d->clum;
            c->idata.fc = d->col;
            c->idata.posi = d->posi;
            c->idata.type = d->type;
            c->idata.prec = d->prec;
            c->idata.data = d->data;
            c->idata.bc = t->pc;
            c->idata.hc = t->tc;
            c->idata.sc = t->bc;
            TKchidata(on, &c->idata);
        }
    }
}

/* The entry count of a second-form table: its columns, lines and setting
   entries before the end marker (at most one per position). */
void table2_size(const Kttable2 *t, int *n, int *m, long *d)
{
    *n = *m = 0;
    *d = 0;
    for (const int *c = t->cwd; c && *c >= 0; c++)
        (*n)++;
    for (const int *l = t->lhd; l && *l >= 0; l++)
        (*m)++;
    long cap = (long)*n * *m;
    for (const Ktdtset *e = t->dtset; e && e->dmode >= 0 && *d < cap; e++)
        (*d)++;
}

/* The changed settings of the second form: one cell, or a line with the
   lines joined below its first cell, or a column with the columns joined
   right of its top cell, or all.  A changed join rebuilds the whole table,
   which takes every setting at once. */
void change_cells2(Ktcore *core, Kttable2 *t, int line, int clum)
{
    Kttb2inf *inf = (Kttb2inf *)t->inf;
    int n, m;
    long d;
    table2_size(t, &n, &m, &d);
    n = std::min(n, inf->cct);
    m = std::min(m, inf->lct);
    auto ent = [&](int j, int i) -> Ktdtset * {
        long k = i + (long)j * inf->cct;
        return j >= 0 && i >= 0 && j < m && i < n && k < d ? &t->dtset[k] : NULL;
    };
    int l0 = 0, l1 = m - 1, c0 = 0, c1 = n - 1;
    if (line >= 0) {
        l0 = l1 = line;
        if (clum < 0) {
            while (l1 < m && ent(l1, 0) && ent(l1, 0)->djoin)
                l1++;
            if (l1 >= m)
                l1 = m - 1;
        }
    }
    if (clum >= 0) {
        c0 = c1 = clum;
        if (line < 0) {
            while (c1 < n && ent(0, c1) && ent(0, c1)->rjoin)
                c1++;
            if (c1 >= n)
                c1 = n - 1;
        }
    }
    for (int j = l0; j <= l1; j++) {
        for (int i = c0; i <= c1; i++) {
            inf = (Kttb2inf *)t->inf;
            if (!inf)
                return;
            Ktidat3 *c = TKtb2cellsearch(t, inf, i, j);
            Ktdtset *e = ent(j, i);
            if (!c || !e)
                continue;
            Ktcore *on = c->core ? c->core : inf->bscore;
            if (e->dmode == 0 && c->idata.flg == 1) {
                TKswd3(on, 0, &c->idata, 0, 0, 0, 0);
                if ((Kttb2inf *)t->inf != inf)
                    return;
                if (inf->insel == c)
                    inf->insel = NULL;
            }
            Ktdata3 *f = &c->idata;
            f->mode = e->dmode | 0x20;
            f->font = e->font;
            f->c = e->clum;
            f->line = e->line;
            f->fc = e->col;
            f->bc = e->bcol;
            f->posi = e->posi;
            f->posi2 = e->posi2;
            f->type = e->type;
            f->prec = e->prec;
            f->limit = e->limit;
            f->max = e->max;
            f->min = e->min;
            f->idec = e->idec;
            f->hmd = e->hmd;
            f->sp = e->sp;
            f->hmdc = e->hmdc;
            f->imod = e->imod;
            f->cx = e->cx;
            f->cy = e->cy;
            f->fmt = e->fmd;
            f->data = e->data;
            c->next = e->next;
            c->ncell = e->ncell;
            c->ncelc = e->ncelc;
            c->bcell = e->bcell;
            c->bcelc = e->bcelc;
            if (c->kinf) {
                if (c->kinf->hp != -1) {
                    c->kinf->hp = e->hp;
                    c->kinf->hc = e->hc;
                }
                if (c->kinf->vp != -1) {
                    c->kinf->vp = e->vp;
                    c->kinf->vc = e->vc;
                }
            }
            if (c->rjoin == e->rjoin && c->djoin == e->djoin) {
                TKchdata3(on, f);
                continue;
            }
            TKerase(core, 0, t);
            TKdisplay(core, 0, t);
            return;
        }
    }
}

}  // namespace

/*
 * TKchgcell --
 *      Cells of a table take the settings the application changed in its
 *      entries and are drawn again: line and column select one cell, a
 *      negative line or column all lines or columns (for the second form,
 *      a line alone also takes the lines joined below its first cell and
 *      a column alone the columns joined right of its top cell).  A cell
 *      whose entry no longer takes input ends its input first (end code
 *      0).  core is the table's panel.  Nothing for a table without
 *      runtime record or a position outside it.
 */
void TKchgcell(Ktcore *core, Ktobj *obj, int line, int clum)
{
    if (!obj)
        return;
    switch (TKotype(obj->type)) {
    case KOTABLE: {
        Kttable *t = (Kttable *)obj;
        Kttbinf *inf = inf_of(t);
        if (!inf || !t->dset || line >= inf->lct || clum >= inf->cct)
            return;
        kit::table::cells_touched();
        change_cells(t, line, clum);
        return;
    }
    case KOTABLE2: {
        Kttable2 *t = (Kttable2 *)obj;
        Kttb2inf *inf = (Kttb2inf *)t->inf;
        if (!inf || !t->dtset || line >= inf->lct || clum >= inf->cct)
            return;
        kit::table::cells_touched();
        change_cells2(core, t, line, clum);
        return;
    }
    default:
        return;
    }
}

/* ------------------------------------------------------------------ */
/* Cell values                                                         */
/* ------------------------------------------------------------------ */

/*
 * TKtbdata --
 *      The current value of the cell (line, clum) of a table into *data.
 *      8 when the table is not entered; 5 when it has no runtime record or
 *      no cell there; otherwise the cell's value query (0 on success, the
 *      field's type error for a text cell).  0 with *data untouched for
 *      an object that is not a table.
 */
int TKtbdata(Ktobj *obj, int line, int clum, double *data)
{
    if (!obj || !obj->id)
        return 8;
    switch (TKotype(obj->type)) {
    case KOTABLE: {
        Ktidat2 *cell = cell_at((Kttable *)obj, line, clum);
        if (!cell)
            return 5;
        return TKiddata(&cell->idata, data);
    }
    case KOTABLE2: {
        Ktidat3 *cell = cell2_at((Kttable2 *)obj, line, clum);
        if (!cell)
            return 5;
        return TKd3data(cell->core, &cell->idata, data);
    }
    default:
        return 0;
    }
}
