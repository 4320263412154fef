/*
 * kitmod002.cpp - the object registry and its type dispatch, groups, and
 * the geometry services of the core.
 *
 * Each panel keeps the objects entered into it in its queue `data`, in
 * entry order, which is also the order of a full redraw.  Every operation
 * on an object is dispatched on the type code in the object's first word
 * through the switches below; a type without a case is entered and kept
 * like any other, but nothing is drawn or registered for it.
 */
#include "kitmod.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>



KIT_MODULE_VERSION(kitmod002, "Version 3.0.13-081120  Update '08.11.20");

/* ------------------------------------------------------------------ */
/* Type words                                                          */
/* ------------------------------------------------------------------ */

/*
 * TKotype --
 *      The type code of an object's type word: its low 16 bits read as a
 *      signed value.  The high half (a group address half) is ignored.
 */
int TKotype(int type)
{
    return (int)(int16_t)(uint16_t)((unsigned)type & 0xFFFFu);
}

/*
 * TKsetotype --
 *      The type word with its low 16 bits replaced by code and its high
 *      16 bits kept.
 */
int TKsetotype(int type, int code)
{
    return (int)(((unsigned)type & 0xFFFF0000u) | ((unsigned)code & 0xFFFFu));
}

namespace {

int code_of(const Ktobj *obj)
{
    return TKotype(obj->type);
}

bool is_comb(const Ktobj *obj)
{
    return code_of(obj) == KOCOMB;
}

/* Whether a record fits the sizes the toolkit can build: tables, second-
   form tables and typed data fields are checked, every other type fits. */
bool within_limits(Ktcore *core, const Ktobj *obj)
{
    switch (code_of(obj)) {
    case KOTABLE: return kit::table_fits(core, (const Kttable *)obj);
    case KOTABLE2: return kit::table2_fits(core, (const Kttable2 *)obj);
    case KODATA3: return kit::data3_fits(core, (const Ktdata3 *)obj);
    default: return true;
    }
}

/* Whether obj is entered in core (its element is one of core's list). */
bool entered_in(Ktcore *core, const Ktobj *obj)
{
    return obj->id != NULL && obj->id->cont == &core->data;
}

/* Objects taken out of any panel's list so far (entered objects removed
   or freed); a walk over a snapshot compares it with its own count. */
unsigned long removals = 0;
/* Counts the entries into every panel's object list. */
unsigned long entries = 0;

/* Whether obj, taken from a snapshot, is still in core's list.  An
   object removed during the walk may have been freed with its element,
   so the pointer is only compared with those of the list, never read. */
bool still_listed(Ktcore *core, const Ktobj *obj)
{
    for (QID e = core->data.top; e; e = e->fore)
        if (((KtobjQ *)e)->obj == obj)
            return true;
    return false;
}

/* The objects of core's list, first to last.  Walks that may remove
   objects (a group takes its members with it, drawing a canvas makes its
   bars and frame again) work on this copy and check each object with
   listed() before acting on it: while nothing has left a list since the
   copy was made, every object is still entered and its own element says
   so; after a removal the pointer is looked up in the list first. */
struct Snapshot {
    std::vector<Ktobj *> objs;
    unsigned long at;

    bool listed(Ktcore *core, const Ktobj *obj) const
    {
        return removals == at ? entered_in(core, obj) : still_listed(core, obj);
    }
    /* nothing has left a list since the copy: every object of it is
       still entered */
    bool whole() const { return removals == at; }
};

Snapshot snapshot(Ktcore *core)
{
    Snapshot s;
    s.at = removals;
    s.objs.reserve(core->data.count > 0 ? core->data.count : 0);
    for (QID e = core->data.top; e; e = e->fore)
        s.objs.push_back(((KtobjQ *)e)->obj);
    return s;
}

/* Number of entries of a NULL-terminated object array. */
size_t array_len(Ktobj **arr)
{
    size_t n = 0;
    if (arr)
        while (arr[n])
            n++;
    return n;
}

bool env_on(const char *name)
{
    const char *v = getenv(name);
    return v && strcmp(v, "on") == 0;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Groups                                                              */
/* ------------------------------------------------------------------ */

namespace kit {

/*
 * comb_leave --
 *      Clear a membership: the type word becomes the code (sign-extended),
 *      the flag keeps its low 16 bits without 0x2.
 */
void comb_leave(Ktobj *obj)
{
    obj->type = TKotype(obj->type);
    obj->flag = (long)((uintptr_t)obj->flag & 0xFFFDu);
}

/*
 * comb_of --
 *      The group a member belongs to, or NULL when flag bit 0x2 is clear.
 */
Ktcomb *comb_of(const Ktobj *obj)
{
    if (!(obj->flag & 0x2))
        return NULL;
    uintptr_t a = ((uintptr_t)obj->flag & ~(uintptr_t)0xFFFFu) |
                  (((unsigned)obj->type >> 16) & 0xFFFFu);
    return (Ktcomb *)a;
}

}  // namespace kit

/* ------------------------------------------------------------------ */
/* Dispatch switches                                                   */
/* ------------------------------------------------------------------ */

namespace {

/* The draw switch: mode 0 draw, 1 erase, 2 redraw. */
void draw_type(Ktcore *core, int mode, Ktobj *obj)
{
    switch (code_of(obj)) {
    case KOTEXT: TKtext(core, mode, (Kttext *)obj); break;
    case KORTEXT: TKrtext(core, mode, (Ktrtxt *)obj); break;
    case KOSTEXT: TKstext(core, mode, (Ktstext *)obj); break;
    case KOLINE: TKline(core, mode, (Ktline *)obj); break;
    case KOKEI: TKkei(core, mode, (Ktkei *)obj); break;
    case KORECT: TKrect(core, mode, (Ktrect *)obj); break;
    case KOARC: TKarc(core, mode, (Ktarc *)obj); break;
    case KOPOLY: TKpoly(core, mode, (Ktpoly *)obj); break;
    case KOIMAG: TKimag(core, mode, (Ktimag *)obj); break;
    case KOBARC: TKbarc(core, mode, (Ktbarc *)obj); break;
    case KOBOXC: TKboxc(core, mode, (Ktboxc *)obj); break;
    case KOBARG: TKbarg(core, mode, (Ktbarg *)obj); break;
    case KORAST: TKrast(core, mode, (Ktrast *)obj); break;
    case KOCOMB: TKcomb(core, mode, (Ktcomb *)obj); break;
    case 33: TKmark(core, mode, (Ktmark *)obj); break;
    case KONRECT: TKnrect(core, mode, (Ktnrect *)obj); break;
    case KONARC: TKnarc(core, mode, (Ktnarc *)obj); break;
    case KONPOLY: TKnpoly(core, mode, (Ktnpoly *)obj); break;
    case 53: TKgline(core, mode, (Ktgline *)obj); break;
    case KOBUTN: case 111: case 211: case 711: case -4: case -5: case -6: case -7:
        TKbutn(core, mode, (Ktbutn *)obj);
        break;
    case KOPOIT: TKpoit(core, mode, (Ktpoit *)obj); break;
    case KOMOVE: TKmove(core, mode, (Ktmove *)obj); break;
    case KOMENU: TKmenu(core, mode, (Ktmenu *)obj); break;
    case KONMENU: TKnmenu(core, mode, (Ktnmenu *)obj); break;
    case KOCANV: TKcanv(core, mode, (Ktcanv *)obj); break;
    case KOSBAR: TKsbar(core, mode, (Ktsbar *)obj); break;
    case KOIDATA: case -8: TKidata(core, mode, (Ktidata *)obj); break;
    case KONTEXT: case -10: case -11: TKntext(core, mode, (Ktntext *)obj); break;
    case -2: TKvtext(core, mode, (Ktvtext *)obj); break;
    case KODATA3: case -9: TKdata3(core, mode, (Ktdata3 *)obj); break;
    case KOTABLE: TKtable(core, mode, (Kttable *)obj); break;
    case KOTABLE2: TKtable2(core, mode, (Kttable2 *)obj); break;
    case -1: TKjstat(core, mode, (Ktjstat *)obj); break;
    case KOLIST: TKlist(core, mode, (Ktlist *)obj); break;
    case -3: case -12: TKnsbar(core, mode, (Ktnsbar *)obj); break;
    case KOINPUT: TKinput(core, mode, (Ktinput *)obj); break;
    case KOITEXT: TKitext(core, mode, (Ktitext *)obj); break;
    default:
        break;
    }
}

/* The hit-area switch: mode 0 register, 1 remove. */
void hit_type(Ktcore *core, int mode, Ktobj *obj)
{
    switch (code_of(obj)) {
    case KOCOMB:
        TKentcomb(core, mode, (Ktcomb *)obj);
        break;
    case KOBUTN: case 111: case 211: case 711: case -4: case -5: case -6: case -7:
        TKentbutn(core, mode, (Ktbutn *)obj);
        break;
    case KOPOIT: TKentpoit(core, mode, (Ktpoit *)obj); break;
    case KOMOVE: TKentmove(core, mode, (Ktmove *)obj); break;
    case KOMENU: TKentmenu(core, mode, (Ktmenu *)obj); break;
    case KONMENU: TKentnmenu(core, mode, (Ktnmenu *)obj); break;
    case KOCANV: TKentcanv(core, mode, (Ktcanv *)obj); break;
    case KOLIST: TKentlist(core, mode, (Ktlist *)obj); break;
    case KORAST: TKentrast(core, mode, (Ktrast *)obj); break;
    case KOSTEXT: TKentstext(core, mode, (Ktstext *)obj); break;
    case KOSBAR: TKentsbar(core, mode, (Ktsbar *)obj); break;
    case KOIDATA: case -8: TKentidata(core, mode, (Ktidata *)obj); break;
    case KONTEXT: case -10: case -11: TKentntext(core, mode, (Ktntext *)obj); break;
    case -2: TKentvtext(core, mode, (Ktvtext *)obj); break;
    case KODATA3: case -9: TKentdata3(core, mode, (Ktdata3 *)obj); break;
    case KOTABLE: TKenttable(core, mode, (Kttable *)obj); break;
    case KOTABLE2: TKenttable2(core, mode, (Kttable2 *)obj); break;
    case -3: case -12: TKentnsbar(core, mode, (Ktnsbar *)obj); break;
    case KOINPUT: TKentinput(core, mode, (Ktinput *)obj); break;
    case KOITEXT: TKentitext(core, mode, (Ktitext *)obj); break;
    default:
        break;
    }
}

/* Copy the visible part of an off-screen panel into the window it is
   shown in. */
void offscreen_copy(Ktcore *core)
{
    if (core->type != 5 || core->par == 0 || core->iw <= 0 || core->ih <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    XCopyArea(core->dis, core->kit, core->par, core->gc, core->ix, core->iy,
              (unsigned)core->iw, (unsigned)core->ih, core->wx, core->wy);
}

/* Codes of the objects that the clear erases after the surface. */
bool cleared_type(int code)
{
    switch (code) {
    case KOTABLE: case KOTABLE2: case KOSTEXT: case KONTEXT: case -10: case -11:
        return true;
    default:
        return false;
    }
}

/* Codes that a full expose redraws (mode 2) instead of drawing. */
bool expose_redraw_type(int code)
{
    switch (code) {
    case KOTABLE: case KOTABLE2: case KOIDATA: case -8: case KODATA3: case -9:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace {
bool design_scaled(Ktcore *core, Ktobj *obj);
bool design_scaled_panel(Ktcore *core);

/* The panel's clip area as a draw with mode sees it: none for an erase
   or a panel without runtime record. */
struct Clip {
    bool on;
    int x, y, w, h;
};

Clip clip_of(Ktcore *core, int mode)
{
    Clip c = {core && core->inf && mode != 1, 0, 0, 0, 0};
    if (c.on) {
        c.x = core->inf->cx;
        c.y = core->inf->cy;
        c.w = core->inf->cw;
        c.h = core->inf->ch;
    }
    return c;
}

/*
 * placed_member --
 *      TKdisp with mode for a text, data field or second-form cell obj
 *      (type KOTEXT, -8 or -9, active, on a panel that is drawn to) that
 *      lies at its record's position moved by its group's (gx, gy): a
 *      field wholly outside the clip area only has its hit record and
 *      arrows moved (kit::idata_aside), a cell as a group's draw moves
 *      it (kit::data3_member; fc keeps the last font's cell size).  true
 *      when a mode-0 draw set a field aside so (the caller notes its
 *      group as passed over).
 */
bool placed_member(Ktcore *core, int mode, Ktobj *obj, int gx, int gy, const Clip &clip,
                   bool pixmap, kit::CellFont &fc)
{
    bool passed = false;
    int code = code_of(obj);
    if (code == KOTEXT) {
        kit::text_member(core, mode, (Kttext *)obj, gx, gy);
    } else if (code == -9) {
        kit::data3_member(core, mode, (Ktdata3 *)obj, gx, gy, clip.on, clip.x, clip.y, clip.w,
                          clip.h, fc);
    } else {
        Ktidata *f = (Ktidata *)obj;
        long long x = (long long)f->x + gx, y = (long long)f->y + gy;
        if (clip.on && !(x < (long long)clip.x + clip.w && clip.x < x + f->w &&
                         y < (long long)clip.y + clip.h && clip.y < y + f->h)) {
            /* wholly outside the clip area (pr_chkcrip) */
            kit::idata_aside(core, f, gx, gy);
            passed = mode == 0;
        } else {
            kit::idata_member(core, mode, f, gx, gy);
        }
    }
    if (KTflush == 2)
        TKflush(core, 1);
    if (pixmap)
        offscreen_copy(core);
    return passed;
}

/*
 * ListDraw --
 *      A walk that draws a panel's objects one by one (a full redraw, an
 *      exposure) draws through draw() each: a text, data field or
 *      second-form cell that is a member of a group which neither the
 *      design screen nor the panel size scales is drawn as its group's
 *      draw draws it, at the group's position worked out once for a run
 *      of members of the same group (a table body of thousands of cells
 *      costs no geometry walk per cell); anything else goes to TKdisp,
 *      after which the position is read again.  done() notes the groups
 *      whose fields a mode-0 draw set aside (kit::group_passed).
 */
class ListDraw {
public:
    explicit ListDraw(Ktcore *c, int mode)
        : core(c), clip_mode(mode), clip(clip_of(c, mode)), scales(design_scaled_panel(c)),
          pixmap(c->type == 5), mark(kit::check_mark())
    {
    }
    void draw(int mode, Ktobj *obj)
    {
        int code = code_of(obj);
        Ktcomb *c = (code == -8 || code == -9 || code == KOTEXT) && !(obj->flag & 0xf0) &&
                            !(scales && !(obj->flag & 0x100))
                        ? kit::comb_of(obj)
                        : NULL;
        if (!c) {
            done();
            comb = NULL;
            TKdisp(core, mode, obj);
            clip = clip_of(core, clip_mode);   /* whatever it drew, read again */
            return;
        }
        if (!(obj->flag & 0x1) || (core->stat != 1 && core->draw == 0))
            return;
        if (c != comb) {
            TKoffset(obj, &gx, &gy);
            comb = c;
        }
        if (placed_member(core, mode, obj, gx, gy, clip, pixmap, fc) && passed != c) {
            done();
            passed = c;
        }
    }
    /*
     * run --
     *      When list (left entries of the walk from here) starts with the
     *      first cell of a table's block of cells and holds the members
     *      of its group from there to the group's end, in the group's
     *      order: the cells drawn as the group's draw draws that run
     *      (with what the last whole draw kept of the block); the number
     *      of entries it took, 0 when it took none (draw() them).
     */
    size_t run(int mode, Ktobj *const *list, size_t left)
    {
        Ktobj *obj = list[0];
        int code = code_of(obj);
        if (mode == 1 || pixmap || (code != -8 && code != -9) || (obj->flag & 0xf0) ||
            (scales && !(obj->flag & 0x100)) || (core->stat != 1 && core->draw == 0))
            return 0;
        Ktcomb *c = kit::comb_of(obj);
        if (!c || !c->obj || !kit::table::starts_block(c, obj))
            return 0;
        Ktobj **m = c->obj;
        while (*m && *m != obj)
            m++;
        if (!*m)
            return 0;
        size_t k = 0;
        for (; m[k]; k++)
            if (k >= left || list[k] != m[k])
                return 0;
        if (c != comb) {
            TKoffset(obj, &gx, &gy);
            comb = c;
        }
        bool aside = false;
        Ktobj **next =
            code == -8 ? kit::idata_run(core, mode, c, m, gx, gy, clip.on, clip.x, clip.y, clip.w,
                                        clip.h, scales, &aside)
                       : kit::data3_run(core, mode, c, m, gx, gy, clip.on, clip.x, clip.y, clip.w,
                                        clip.h, scales);
        if (aside && passed != c) {
            done();
            passed = c;
        }
        return (size_t)(next - m);
    }
    void done()
    {
        if (passed)
            kit::group_passed(passed, mark);
        passed = NULL;
    }

private:
    Ktcore *core;
    int clip_mode;
    Clip clip;
    bool scales, pixmap;
    unsigned long long mark;
    Ktcomb *comb = NULL, *passed = NULL;
    int gx = 0, gy = 0;
    kit::CellFont fc;
};
}  // namespace

/*
 * TKcomb --
 *      Draw function of a group: stores the panel, and for each member in
 *      array order records the membership (unless erasing) and draws the
 *      member with the same mode.
 *
 *      A data field member that neither the design screen nor the panel
 *      size scales lies at its record's position moved by the group's:
 *      the group's position is worked out once and such members are drawn
 *      at it, so a table's body of thousands of cells, most of them out
 *      of view, costs no geometry walk per cell.  One wholly outside the
 *      panel's clip area only has its hit record moved; the check of its
 *      text against its variable waits until it shows or is used.
 */
void TKcomb(Ktcore *core, int mode, Ktcomb *comb)
{
    if (!comb)
        return;
    comb->core = core;
    if (!comb->obj)
        return;
    bool placed = false, passed = false;
    int gx = 0, gy = 0;
    unsigned long long mark = kit::check_mark();
    /* the clip area, for the fields that lie wholly outside it */
    Clip clip = clip_of(core, mode);
    /* what design_scaled asks of the panel, once */
    bool scales = core && design_scaled_panel(core);
    bool pixmap = core && core->type == 5;
    bool drawn = core && (core->stat == 1 || core->draw != 0);
    kit::CellFont fc;
    for (Ktobj **m = comb->obj; *m; m++) {
        Ktobj *obj = *m;
        short cell = (short)(obj->type & 0xFFFF);
        /* a run of table cells, or of texts (a band of titles), in one loop */
        if (drawn && !pixmap &&
            (cell == -8 || cell == -9 || (cell == KOTEXT && KTflush != 2)) &&
            !(obj->flag & 0xf0) && !(scales && !(obj->flag & 0x100)) &&
            (mode != 1 || kit::comb_of(obj) == comb)) {
            if (!placed) {
                if (mode != 1)
                    kit::comb_join(comb, obj);
                TKoffset(obj, &gx, &gy);
                placed = true;
            }
            Ktobj **next =
                cell == -8   ? kit::idata_run(core, mode, comb, m, gx, gy, clip.on, clip.x, clip.y,
                                              clip.w, clip.h, scales, &passed)
                : cell == -9 ? kit::data3_run(core, mode, comb, m, gx, gy, clip.on, clip.x, clip.y,
                                              clip.w, clip.h, scales)
                             : kit::text_run(core, mode, comb, m, gx, gy, scales);
            if (next != m) {
                m = next - 1;
                continue;
            }
        }
        if (mode != 1)
            kit::comb_join(comb, obj);
        int code = code_of(obj);
        if ((code != -8 && code != KOTEXT) || !core || kit::comb_of(obj) != comb ||
            (obj->flag & 0xf0) || (scales && !(obj->flag & 0x100))) {
            TKdisp(core, mode, obj);
            placed = false;     /* whatever it drew, the position is read again */
            continue;
        }
        /* TKdisp with the position known */
        if (!(obj->flag & 0x1) || (core->stat != 1 && core->draw == 0))
            continue;
        if (!placed) {
            TKoffset(obj, &gx, &gy);
            placed = true;
        }
        if (placed_member(core, mode, obj, gx, gy, clip, pixmap, fc))
            passed = true;
    }
    if (passed)
        kit::group_passed(comb, mark);
}

/*
 * TKentcomb --
 *      Hit-area function of a group.  Mode 0 records the membership of
 *      every member and enters it (after the group in the object list);
 *      mode 1 removes each member, erasing it, clears its membership and
 *      frees its list element.
 */
void TKentcomb(Ktcore *core, int mode, Ktcomb *comb)
{
    if (!comb)
        return;
    comb->core = core;
    if (!comb->obj)
        return;
    for (Ktobj **m = comb->obj; *m; m++) {
        if (mode == 0) {
            kit::comb_join(comb, *m);
            TKentr(core, 0, *m);
        } else if (mode == 1) {
            KtobjQ *e = TKentr(core, 1, *m);
            kit::comb_leave(*m);
            free(e);
        }
    }
}

/* ------------------------------------------------------------------ */
/* Entering, removing, drawing one object                              */
/* ------------------------------------------------------------------ */

/*
 * TKentr --
 *      Mode 0: enter obj into core (appended to the object list), register
 *      its hit areas and draw it; returns the new element, or NULL when
 *      the object is already entered or inactive, or (KTerror kErrLimit)
 *      when its sizes are beyond what the toolkit builds.  Mode 1: remove
 *      its hit areas, take it out of the list and erase it; returns the
 *      element for the caller to free, or NULL when nothing was done.
 */
KtobjQ *TKentr(Ktcore *core, int mode, Ktobj *obj)
{
    if (!core || !obj)
        return NULL;
    if (mode == 0) {
        if (obj->id != NULL || !(obj->flag & 0x1))
            return NULL;
        if (!within_limits(core, obj)) {
            KTerror = kit::kErrLimit;
            return NULL;
        }
        KtobjQ *e = (KtobjQ *)CQenq(&core->data, CQTAIL, sizeof(KtobjQ));
        e->obj = obj;
        obj->id = (QID)e;
        entries++;
        hit_type(core, 0, obj);
        if (!is_comb(obj))
            TKdisp(core, 0, obj);
        return e;
    }
    if (mode == 1) {
        if (obj->id == NULL || !(obj->flag & 0x1) || !entered_in(core, obj))
            return NULL;
        hit_type(core, 1, obj);
        kit::bar_removed(core, obj);
        KtobjQ *e = (KtobjQ *)CQdeq(&core->data, obj->id);
        obj->id = NULL;
        removals++;
        if (!is_comb(obj))
            TKdisp(core, 1, obj);
        return e;
    }
    return NULL;
}

/*
 * TKobjfree --
 *      Unregister an entered object without erasing it, whatever its
 *      flag (used when a panel closes).  An image first releases its
 *      loaded picture through its draw function.  Returns the list
 *      element for the caller to free, or NULL when obj is not entered in
 *      core.
 */
KtobjQ *TKobjfree(Ktcore *core, Ktobj *obj)
{
    if (!core || !obj || !entered_in(core, obj))
        return NULL;
    if (code_of(obj) == KOIMAG)
        draw_type(core, 1, obj);
    hit_type(core, 1, obj);
    kit::bar_removed(core, obj);
    KtobjQ *e = (KtobjQ *)CQdeq(&core->data, obj->id);
    obj->id = NULL;
    removals++;
    return e;
}

/*
 * TKdisp --
 *      Draw one object with mode (0 draw, 1 erase, 2 redraw).  Nothing for
 *      an inactive object, or on a panel that is neither mapped nor backed
 *      by a pixmap.  Afterwards the flush policy applies and an off-screen
 *      panel shows its visible part in its parent window.
 */
void TKdisp(Ktcore *core, int mode, Ktobj *obj)
{
    if (!core || !obj || !(obj->flag & 0x1))
        return;
    if (core->stat != 1 && core->draw == 0)
        return;
    draw_type(core, mode, obj);
    TKflush(core, 1);
    offscreen_copy(core);
}

/*
 * TKredisp --
 *      Clean-up before a full redraw: objects drawn with a function other
 *      than copy are erased first (so that the redraw does not cancel
 *      them out), markers and bar graphs forget what they showed.  Then an
 *      off-screen panel shows its visible part.
 */
void TKredisp(Ktcore *core)
{
    if (!core)
        return;
    Snapshot s = snapshot(core);
    for (size_t i = 0; i < s.objs.size(); i++) {
        Ktobj *obj = s.objs[i];
        if (!s.listed(core, obj))
            continue;
        int func = GXcopy;
        int code = code_of(obj);
        if ((code == -8 || code == -9) && s.whole()) {
            /* a table body's cells, listed in order: none needs this */
            size_t n = kit::table::cells_listed(&s.objs[i], s.objs.size() - i);
            if (n) {
                i += n - 1;
                continue;
            }
        }
        switch (code) {
        case KOLINE: func = ((Ktline *)obj)->func; break;
        case KOKEI: func = ((Ktkei *)obj)->func; break;
        case KOPOLY: func = ((Ktpoly *)obj)->func; break;
        case KONRECT: func = ((Ktnrect *)obj)->func; break;
        case KONARC: func = ((Ktnarc *)obj)->func; break;
        case KONPOLY: func = ((Ktnpoly *)obj)->func; break;
        case 53: func = ((Ktgline *)obj)->func; break;
        case KOBARC: TKbarcexp(core, (Ktbarc *)obj); break;
        case KOBOXC: TKboxcexp(core, (Ktboxc *)obj); break;
        case KOBARG: TKbargexp(core, (Ktbarg *)obj); break;
        default:
            break;
        }
        if (func != GXcopy)
            TKdisp(core, 1, obj);
    }
    offscreen_copy(core);
}

/* ------------------------------------------------------------------ */
/* The registry calls                                                  */
/* ------------------------------------------------------------------ */

/*
 * TKentry --
 *      Enter one object (mode 0) or a NULL-terminated array (mode 1, first
 *      to last) and draw it; then show the back buffer.
 */
void TKentry(Ktcore *core, int mode, void *objs)
{
    KTerror = 0;
    if (!core)
        return;
    if (mode == 0) {
        TKentr(core, 0, (Ktobj *)objs);
    } else if (mode == 1) {
        Ktobj **arr = (Ktobj **)objs;
        for (size_t i = 0; arr && arr[i]; i++)
            TKentr(core, 0, arr[i]);
    }
    TKchdraw(core);
}

namespace {

/* The common body of TKdisplay and TKredisplay. */
void display_with(Ktcore *core, int mode, void *objs, int dmode)
{
    if (mode == 0) {
        TKdisp(core, dmode, (Ktobj *)objs);
    } else if (mode == 1) {
        Ktobj **arr = (Ktobj **)objs;
        for (size_t i = 0; arr && arr[i]; i++)
            TKdisp(core, dmode, arr[i]);
    } else if (mode == 2) {
        TKredisp(core);
        Snapshot s = snapshot(core);
        ListDraw ld(core, dmode);
        for (size_t i = 0; i < s.objs.size(); i++) {
            Ktobj *obj = s.objs[i];
            if (!s.listed(core, obj) || is_comb(obj))
                continue;
            size_t took = s.whole() ? ld.run(dmode, &s.objs[i], s.objs.size() - i) : 0;
            if (took)
                i += took - 1;
            else
                ld.draw(dmode, obj);
        }
        ld.done();
    }
    TKchdraw(core);
}

}  // namespace

/*
 * TKdisplay --
 *      Draw one object (mode 0), an array (mode 1) or every entered object
 *      but groups in list order after the pre-redraw clean-up (mode 2);
 *      then show the back buffer.
 */
void TKdisplay(Ktcore *core, int mode, void *objs)
{
    KTerror = 0;
    if (!core)
        return;
    display_with(core, mode, objs, 0);
}

/*
 * TKredisplay --
 *      As TKdisplay, with the types called to redraw (mode 2), or to draw
 *      (mode 0) when KTTBREDSP is "on".
 */
void TKredisplay(Ktcore *core, int mode, void *objs)
{
    KTerror = 0;
    if (!core)
        return;
    display_with(core, mode, objs, env_on("KTTBREDSP") ? 0 : 2);
}

/*
 * TKexpose --
 *      Redraw after an exposure: pre-redraw clean-up, then every entered
 *      object but groups in list order; tables and data fields redraw
 *      (mode 2, or 0 with KTTBREDSP "on"), everything else draws.  Then
 *      the back buffer is shown.
 */
void TKexpose(Ktcore *core)
{
    KTerror = 0;
    if (!core)
        return;
    int fmode = env_on("KTTBREDSP") ? 0 : 2;
    TKredisp(core);
    Snapshot s = snapshot(core);
    ListDraw ld(core, fmode);
    for (size_t i = 0; i < s.objs.size(); i++) {
        Ktobj *obj = s.objs[i];
        if (!s.listed(core, obj) || is_comb(obj))
            continue;
        int mode = expose_redraw_type(code_of(obj)) ? fmode : 0;
        size_t took = s.whole() ? ld.run(mode, &s.objs[i], s.objs.size() - i) : 0;
        if (took)
            i += took - 1;
        else
            ld.draw(mode, obj);
    }
    ld.done();
    TKchdraw(core);
}

/*
 * TKerase --
 *      Erase one object (mode 0), an array from last to first (mode 1), or
 *      every entered object from last to first (mode 2), where objects
 *      flagged 0x8 are redrawn instead.  Groups are skipped by mode 2:
 *      their members are in the list themselves, and erasing the group
 *      would erase a kept member again.  Then the back buffer is shown.
 */
void TKerase(Ktcore *core, int mode, void *objs)
{
    KTerror = 0;
    if (!core)
        return;
    if (mode == 0) {
        TKdisp(core, 1, (Ktobj *)objs);
    } else if (mode == 1) {
        Ktobj **arr = (Ktobj **)objs;
        for (size_t i = array_len(arr); i-- > 0;)
            TKdisp(core, 1, arr[i]);
    } else if (mode == 2) {
        Snapshot s = snapshot(core);
        for (size_t i = s.objs.size(); i-- > 0;) {
            Ktobj *obj = s.objs[i];
            if (!s.listed(core, obj) || is_comb(obj))
                continue;
            TKdisp(core, (obj->flag & 0x8) ? 0 : 1, obj);
        }
    }
    TKchdraw(core);
}

/*
 * TKdelete --
 *      Remove one object (mode 0), an array from last to first (mode 1),
 *      every entered object from last to first except those flagged 0x8,
 *      which stay and are redrawn (mode 2), or, from the last, every
 *      object entered after the given one (mode 3; all of them when it is
 *      not entered).  Removed objects are erased and their list elements
 *      freed.  Then the back buffer is shown.
 */
void TKdelete(Ktcore *core, int mode, void *objs)
{
    KTerror = 0;
    if (!core)
        return;
    if (mode == 0) {
        free(TKentr(core, 1, (Ktobj *)objs));
    } else if (mode == 1) {
        Ktobj **arr = (Ktobj **)objs;
        for (size_t i = array_len(arr); i-- > 0;)
            free(TKentr(core, 1, arr[i]));
    } else if (mode == 2 || mode == 3) {
        Ktobj *stop = mode == 3 ? (Ktobj *)objs : NULL;
        Snapshot s = snapshot(core);
        for (size_t i = s.objs.size(); i-- > 0;) {
            Ktobj *obj = s.objs[i];
            if (mode == 3 && obj == stop)
                break;
            if (!s.listed(core, obj))
                continue;
            if (mode == 2 && (obj->flag & 0x8))
                TKdisp(core, 0, obj);
            else
                free(TKentr(core, 1, obj));
        }
    }
    TKchdraw(core);
}

/*
 * TKclear --
 *      Clear the panel's drawing surface to its background (the back
 *      buffer or the pixmap of an off-screen panel is filled, a window is
 *      cleared), then TKclear2.  Objects stay entered.
 */
void TKclear(Ktcore *core)
{
    KTerror = 0;
    if (!core)
        return;
    if (core->draw != 0 || core->type == 5) {
        Drawable d = core->draw != 0 ? core->draw : core->kit;
        TKfunctionset(core, GXcopy);
        TKpatternset(core, 0);
        TKcolorset(core, core->bg, core->bg);
        XFillRectangle(core->dis, d, core->gc, 0, 0, (unsigned)core->ww, (unsigned)core->wh);
    } else {
        XClearWindow(core->dis, core->kit);
    }
    TKclear2(core);
}

/*
 * TKclear2 --
 *      Tell the tables, scrolling texts and multi-line texts of the panel
 *      that their surface was cleared (their draw function with mode 1).
 */
void TKclear2(Ktcore *core)
{
    KTerror = 0;
    if (!core)
        return;
    /* The snapshot holds only the objects of those kinds, and it is
       kept for the panel until an object enters or leaves any list: a
       table body of thousands of cells, cleared at every scroll, is
       walked once. */
    struct Kept {
        unsigned long entries = ~0UL, removals = ~0UL;
        QID top = NULL, end = NULL;
        long count = -1;
        std::vector<Ktobj *> objs;
    };
    static std::unordered_map<const Ktcore *, Kept> kept;
    if (kept.size() > 64 && kept.find(core) == kept.end())
        kept.clear();   /* panels come and go: start again rather than grow */
    Kept &k = kept[core];
    if (k.entries != entries || k.removals != removals || k.top != core->data.top ||
        k.end != core->data.end || k.count != (long)core->data.count) {
        k.objs.clear();
        for (QID e = core->data.top; e; e = e->fore) {
            Ktobj *obj = ((KtobjQ *)e)->obj;
            if (cleared_type(code_of(obj)))
                k.objs.push_back(obj);
        }
        k.entries = entries;
        k.removals = removals;
        k.top = core->data.top;
        k.end = core->data.end;
        k.count = (long)core->data.count;
    }
    Snapshot s;
    s.at = removals;
    s.objs = k.objs;
    for (Ktobj *obj : s.objs)
        if (s.listed(core, obj))
            draw_type(core, 1, obj);
}

/* TKsync -- flush the panel's display connection. */
void TKsync(Ktcore *core)
{
    if (core && core->dis)
        XFlush(core->dis);
}

/*
 * TKflush --
 *      Flush drawing under the policy KTflush: a mode-0 request flushes
 *      unless KTflush is 0, a mode-1 request only when it is 2.  Flushing
 *      shows the back buffer and flushes the connection.
 */
void TKflush(Ktcore *core, int mode)
{
    if (!core)
        return;
    if ((mode == 0 && KTflush != 0) || (mode == 1 && KTflush == 2)) {
        TKchdraw(core);
        if (core->dis)
            XFlush(core->dis);
    }
}

/*
 * TKobjchk --
 *      1 when obj is in core's object list and the panel is not closed,
 *      else 0.
 */
int TKobjchk(Ktcore *core, Ktobj *obj)
{
    if (!core || !obj || core->stat < 0)
        return 0;
    for (QID e = core->data.top; e; e = e->fore)
        if (((KtobjQ *)e)->obj == obj)
            return 1;
    return 0;
}

/*
 * TKrobjchk --
 *      1 when obj is entered in a panel, not closed, of any open display.
 */
int TKrobjchk(Ktobj *obj)
{
    if (!obj)
        return 0;
    for (QID r = KTrootQ.top; r; r = r->fore) {
        Ktroot *root = ((Ktrootq *)r)->root;
        if (!root)
            continue;
        for (QID p = root->panel.top; p; p = p->fore)
            if (TKobjchk(((KtpanQ *)p)->core, obj))
                return 1;
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Convenience wrappers                                                */
/* ------------------------------------------------------------------ */

void TKentryA(Ktcore *core, int mode, Ktobj **objs) { (void)mode; TKentry(core, 1, objs); }
void TKentryArray(Ktcore *core, Ktobj **objs) { TKentry(core, 1, objs); }
void TKentryS(Ktcore *core, int mode, Ktobj *obj) { (void)mode; TKentry(core, 0, obj); }
void TKentrySingle(Ktcore *core, Ktobj *obj) { TKentry(core, 0, obj); }

void TKdeleteA(Ktcore *core, int mode, Ktobj **objs) { (void)mode; TKdelete(core, 1, objs); }
void TKdeleteArray(Ktcore *core, Ktobj **objs) { TKdelete(core, 1, objs); }
void TKdeleteS(Ktcore *core, int mode, Ktobj *obj) { (void)mode; TKdelete(core, 0, obj); }
void TKdeleteSingle(Ktcore *core, Ktobj *obj) { TKdelete(core, 0, obj); }
void TKdeleteAll(Ktcore *core) { TKdelete(core, 2, NULL); }

void TKdisplayA(Ktcore *core, int mode, Ktobj **objs) { (void)mode; TKdisplay(core, 1, objs); }
void TKdisplayArray(Ktcore *core, Ktobj **objs) { TKdisplay(core, 1, objs); }
void TKdisplayS(Ktcore *core, int mode, Ktobj *obj) { (void)mode; TKdisplay(core, 0, obj); }
void TKdisplaySingle(Ktcore *core, Ktobj *obj) { TKdisplay(core, 0, obj); }
void TKdisplayAll(Ktcore *core) { TKdisplay(core, 2, NULL); }

void TKeraseA(Ktcore *core, int mode, Ktobj **objs) { (void)mode; TKerase(core, 1, objs); }
void TKeraseArray(Ktcore *core, Ktobj **objs) { TKerase(core, 1, objs); }
void TKeraseS(Ktcore *core, int mode, Ktobj *obj) { (void)mode; TKerase(core, 0, obj); }
void TKeraseSingle(Ktcore *core, Ktobj *obj) { TKerase(core, 0, obj); }
void TKeraseAll(Ktcore *core) { TKerase(core, 2, NULL); }

/* ------------------------------------------------------------------ */
/* Scaling                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKscale --
 *      x scaled by k2 / k1, rounded half away from zero, in 32-bit
 *      arithmetic (products wrap as on the machines the toolkit came
 *      from).  x itself when x is 0, when k1 equals k2, or when k1 is 0
 *      (no reference to scale from).
 */
int TKscale(int x, int k1, int k2)
{
    if (x == 0 || k1 == k2 || k1 == 0)
        return x;
    int32_t p = (int32_t)((uint32_t)x * (uint32_t)k2);
    int32_t half = k1 / 2;
    int32_t n = x > 0 ? (int32_t)((uint32_t)p + (uint32_t)half)
                      : (int32_t)((uint32_t)p - (uint32_t)half);
    if (k1 == -1)
        return (int32_t)(0u - (uint32_t)n);
    return n / k1;
}

namespace {

Ktrootq *rootq_of(Ktcore *core)
{
    return core && core->root ? core->root->id : NULL;
}

}  // namespace

/*
 * TKrealtoorg --
 *      Screen coordinates to design-screen coordinates; copied unchanged
 *      when the display has no design screen.
 */
void TKrealtoorg(Ktcore *core, int rx, int ry, int *ox, int *oy)
{
    Ktrootq *q = rootq_of(core);
    int x = rx, y = ry;
    if (q && q->ORW != 0 && q->ORH != 0) {
        x = TKscale(rx, core->root->rw, q->ORW);
        y = TKscale(ry, core->root->rh, q->ORH);
    }
    if (ox)
        *ox = x;
    if (oy)
        *oy = y;
}

/*
 * TKorgtoreal --
 *      Design-screen coordinates to screen coordinates; copied unchanged
 *      when the display has no design screen.
 */
void TKorgtoreal(Ktcore *core, int ox, int oy, int *rx, int *ry)
{
    Ktrootq *q = rootq_of(core);
    int x = ox, y = oy;
    if (q && q->ORW != 0 && q->ORH != 0) {
        x = TKscale(ox, q->ORW, core->root->rw);
        y = TKscale(oy, q->ORH, core->root->rh);
    }
    if (rx)
        *rx = x;
    if (ry)
        *ry = y;
}

/* TKgeomchg -- set the panel's reference size for size-following objects. */
void TKgeomchg(Ktcore *core, int w, int h)
{
    if (!core || !core->inf)
        return;
    core->inf->OW = w;
    core->inf->OH = h;
}

/* TKgeomget -- read the panel's reference size. */
void TKgeomget(Ktcore *core, int *w, int *h)
{
    if (!core || !core->inf)
        return;
    if (w)
        *w = core->inf->OW;
    if (h)
        *h = core->inf->OH;
}

/* ------------------------------------------------------------------ */
/* Keyboard focus                                                      */
/* ------------------------------------------------------------------ */

/* Set to 1 whenever input was ended or cancelled from outside. */
int KTkeyoff = 0;

namespace {

/*
 * end_input --
 *      End the input of root's holder with end code e, committing it: the
 *      switch function of the holder's type is asked; a refusal (non-zero)
 *      leaves the input where it was.  0 when nothing holds input.
 */
int end_input(Ktcore *core, int e)
{
    if (!core || !core->root)
        return 0;
    Ktroot *root = core->root;
    if (!root->input)
        return 0;
    Ktcore *in = root->incore;
    Ktpevnt *hit = (Ktpevnt *)root->input;
    int r = 0;
    switch (hit->type) {
    case KOIDATA:
        r = TKswid(in, 0, ((Ktevid *)hit)->idata, 0, 0, e);
        break;
    case -8: {
        Ktidata *field = ((Ktevid *)hit)->idata;
        r = TKswid(in, 0, field, 0, 0, e);
        if (r == 0)
            TKtboff((Ktidat2 *)field);
        break;
    }
    case -2:
        r = TKswnt(in, 0, ((Ktevvt *)hit)->vtext->ntext, 0, 0);
        break;
    case KODATA3:
        r = TKswd3(in, 0, ((Ktevd3 *)hit)->idata, 0, 0, 0, e);
        break;
    case -9: {
        Ktdata3 *field = ((Ktevd3 *)hit)->idata;
        r = TKswd3(in, 0, field, 0, 0, 0, e);
        if (r == 0)
            TKtb2off((Ktidat3 *)field);
        break;
    }
    default:
        r = 0;
        break;
    }
    if (in)
        TKchdraw(in);
    if (r == 0)
        KTkeyoff = 1;
    return r;
}

}  // namespace

/*
 * TKkeyoff --
 *      End the current keyboard input of core's display and commit it (end
 *      code 225).  The result is the field's (0 when ended).
 */
int TKkeyoff(Ktcore *core)
{
    return end_input(core, 225);
}

/*
 * TKotherkeyoff --
 *      As TKkeyoff, with end code 0: another object takes the input.
 */
int TKotherkeyoff(Ktcore *core)
{
    return end_input(core, 0);
}

/*
 * TKkeydel --
 *      Cancel the current keyboard input of core's display: the field
 *      goes back to its old value and is redrawn.  0 when nothing holds
 *      input; the field's result otherwise (0 sets KTkeyoff).
 */
int TKkeydel(Ktcore *core)
{
    if (!core || !core->root || !core->root->input)
        return 0;
    Ktroot *root = core->root;
    Ktcore *in = root->incore ? root->incore : core;
    Ktpevnt *hit = (Ktpevnt *)root->input;
    int r = 0;
    switch (hit->type) {
    case KOIDATA: case -8: {
        Ktidata *field = ((Ktevid *)hit)->idata;
        r = TKswid(in, -1, field, 0, 0, 0);
        if (r == 0 && hit->type == -8)
            TKtboff((Ktidat2 *)field);
        TKdisplay(in, 0, field);
        break;
    }
    case -2: {
        Ktntext *text = ((Ktevvt *)hit)->vtext->ntext;
        r = TKswnt(in, -1, text, 0, 0);
        if (text->inf && text->inf->core)
            TKdisplay(text->inf->core, 0, text);
        break;
    }
    case KODATA3: case -9: {
        Ktdata3 *field = ((Ktevd3 *)hit)->idata;
        r = TKswd3(in, -1, field, 0, 0, 0, 0);
        if (r == 0 && hit->type == -9)
            TKtb2off((Ktidat3 *)field);
        TKdisplay(in, 0, field);
        break;
    }
    /* the other input types add their cancel here (switch mode -1, end
       code 0) */
    default:
        r = 0;
        break;
    }
    if (r == 0)
        KTkeyoff = 1;
    return r;
}

/*
 * TKkeysw --
 *      Give keyboard input to obj (mode 1) at line and column, or take it
 *      away (any other mode).  The result is that of the type's switch;
 *      0 for an object that is not entered in core or takes no input.
 */
int TKkeysw(Ktcore *core, Ktobj *obj, int mode, int line, int clum)
{
    if (!core || !obj || !TKobjchk(core, obj))
        return 0;
    switch (code_of(obj)) {
    case KOIDATA: case -8:
        if (mode == 1)
            return TKswid(core, 1, (Ktidata *)obj, clum, 0, 225);
        return TKswid(core, 0, (Ktidata *)obj, 0, 0, 225);
    case KODATA3: case -9:
        if (mode == 1)
            return TKswd3(core, 1, (Ktdata3 *)obj, line, clum, 0, 225);
        return TKswd3(core, 0, (Ktdata3 *)obj, 0, 0, 0, 225);
    case KOTABLE:
        return TKswtb(core, mode == 1 ? 1 : 0, (Kttable *)obj, line, clum);
    case KOINPUT:
        return TKswin(core, mode == 1 ? 1 : 0, (Ktinput *)obj);
    case KOITEXT: {
        if (mode != 1)
            return TKswit(core, 0, (Ktitext *)obj, 0, 0);
        /* the wanted line and column as a point inside the text's cell */
        Ktitext *it = (Ktitext *)obj;
        int x = it->x, y = it->y, w = it->c, h = it->l;
        TKgeometry(core, obj, &x, &y, &w, &h);
        int slot = it->font / 2 * 2, fw = 0, fh = 3;
        if (core->fnt && slot >= 0 && slot < 256) {
            fw = core->fnt[slot].w;
            fh = core->fnt[slot].h + 3;
        }
        return TKswit(core, 1, it, clum == -1 ? -1 : x + clum * fw + 1,
                      line == -1 ? -1 : y + line * fh + 1);
    }
    case KOTABLE2:
        return TKswtb2(core, mode == 1 ? 1 : 0, (Kttable2 *)obj, line, clum);
    case KONTEXT: case -10: case -11:
        if (mode == 1)
            return TKswnt(core, 1, (Ktntext *)obj, line, clum);
        return TKswnt(core, 0, (Ktntext *)obj, 0, 0);
    /* the other input types add their switch here */
    default:
        return 0;
    }
}

/*
 * TKareaoff --
 *      Clear the display's text selection: the selecting object, when it
 *      is still entered somewhere, takes its selection away; the display
 *      then has no selection.
 */
void TKareaoff(Ktroot *root)
{
    if (!root)
        return;
    if (root->aobj && root->acore && TKrobjchk(root->aobj)) {
        switch (code_of(root->aobj)) {
        case KOIDATA: case -8:
            TKidaoff(root->acore, (Ktidata *)root->aobj);
            break;
        case KONTEXT: case -10: case -11:
            TKntaoff(root->acore, (Ktntext *)root->aobj);
            break;
        case KODATA3: case -9:
            TKd3aoff(root->acore, (Ktdata3 *)root->aobj);
            break;
        /* the other text-entry types add their clear function here */
        default:
            break;
        }
    }
    root->aobj = NULL;
    root->acore = NULL;
}

/*
 * TKkeyposi --
 *      Caret of an input-capable object entered in core: character
 *      position, line position, table line and column, each stored when
 *      its pointer is not NULL.  -1 for an object not entered in core or
 *      without caret; a non-zero result of the type leaves them untouched.
 */
int TKkeyposi(Ktcore *core, Ktobj *obj, int *cp, int *lp, int *line, int *clum)
{
    if (!core || !obj || !TKobjchk(core, obj))
        return -1;
    int c = 0, l = 0, tl = 0, tc = 0, r;
    bool lines = false, cells = false;     /* the type has a line, a cell */
    switch (code_of(obj)) {
    case KOIDATA:
        r = TKidcp((Ktidata *)obj, &c);
        break;
    case KOINPUT:
        r = TKincp((Ktinput *)obj, &c);
        break;
    case KOITEXT:
        r = TKitcplp((Ktitext *)obj, &c, &l);
        lines = true;
        break;
    case KONTEXT:
        r = TKntcplp((Ktntext *)obj, &c, &l);
        lines = true;
        break;
    case KODATA3:
        r = TKid3cplp((Ktdata3 *)obj, &c, &l);
        lines = true;
        break;
    case KOTABLE:
        r = TKtbcplp((Kttable *)obj, &tl, &tc, &c);
        cells = true;
        break;
    case KOTABLE2:
        r = TKtb2cplp((Kttable2 *)obj, &tl, &tc, &c, &l);
        lines = cells = true;
        break;
    /* the other input types add their caret query here */
    default:
        return -1;
    }
    if (r != 0)
        return r;
    if (cp)
        *cp = c;
    if (lines && lp)
        *lp = l;
    if (cells) {
        if (line)
            *line = tl;
        if (clum)
            *clum = tc;
    }
    return 0;
}

/*
 * TKkeyobj --
 *      The object that holds keyboard input on core's display, seen from
 *      the outside: a field itself, the table or second-form table whose
 *      cell it is, the multi-line text whose viewport it is, or the input
 *      or item text that wraps that text, in *iobj with its panel in
 *      *icore (either may be NULL).  The result is the public type code of
 *      that object, or -1 (nothing stored) when nothing holds input or the
 *      viewport's text has an unexpected code.
 */
int TKkeyobj(Ktcore *core, Ktobj **iobj, Ktcore **icore)
{
    if (!core || !core->root || !core->root->input)
        return -1;
    Ktroot *root = core->root;
    Ktpevnt *in = (Ktpevnt *)root->input;
    Ktobj *obj = NULL;
    Ktcore *panel = root->incore;
    int code = -1;
    switch (in->type) {
    case KOIDATA:
        obj = &((Ktevid *)in)->idata->hed;
        code = KOIDATA;
        break;
    case KODATA3:
        obj = &((Ktevd3 *)in)->idata->hed;
        code = KODATA3;
        break;
    case -8: {
        Kttable *t = (Kttable *)((Ktevid *)in)->idata->id;
        obj = &t->hed;
        if (t->inf && ((Kttbinf *)t->inf)->bscore)
            panel = ((Kttbinf *)t->inf)->bscore;
        code = KOTABLE;
        break;
    }
    case -9: {
        Kttable2 *t = (Kttable2 *)((Ktevd3 *)in)->idata->id;
        obj = &t->hed;
        if (t->inf && ((Kttb2inf *)t->inf)->bscore)
            panel = ((Kttb2inf *)t->inf)->bscore;
        code = KOTABLE2;
        break;
    }
    case -2: {
        Ktntext *text = ((Ktevvt *)in)->vtext->ntext;
        if (text->inf && text->inf->core)
            panel = text->inf->core;
        switch (code_of(&text->hed)) {
        case KONTEXT:
            obj = &text->hed;
            code = KONTEXT;
            break;
        case -10:
            obj = (Ktobj *)text->id;
            code = KOINPUT;
            break;
        case -11:
            obj = (Ktobj *)text->id;
            code = KOITEXT;
            break;
        default:
            return -1;
        }
        break;
    }
    default:
        return -1;
    }
    if (iobj)
        *iobj = obj;
    if (icore)
        *icore = panel;
    return code;
}

/*
 * TKimode --
 *      Set insert (0) or replace (1) mode on every open display; other
 *      values mean 0.  Where the mode changes and an object holds input,
 *      that object is told first (key code 1).
 */
void TKimode(int mode)
{
    if (mode != 1)
        mode = 0;
    for (QID q = KTrootQ.top; q; q = q->fore) {
        Ktroot *root = ((Ktrootq *)q)->root;
        if (!root || root->im == mode)
            continue;
        if (root->input && root->incore)
            TKkeysim(root->incore, 1);
        root->im = mode;
    }
}

/* ------------------------------------------------------------------ */
/* Object geometry                                                     */
/* ------------------------------------------------------------------ */

namespace {

/* How a type holds its geometry. */
enum GeoKind {
    GEO_NONE,       /* no geometry: results untouched */
    GEO_XY,         /* position only */
    GEO_PIX,        /* x, y, width and height in pixels */
    GEO_TEXT,       /* width in columns, height in lines of a font pair */
    GEO_INPUT,      /* width in columns of its own font slot, no height */
    GEO_TABLE,      /* columns of width mw, lines of height mh */
    GEO_LIST,       /* pixels inside a frame, lines of height h */
    GEO_CALLER      /* values given by the caller */
};

/* A type's geometry read from its record: position X, Y, size W, H in
   the type's units, and the units (uw, uh) the unit rules need. */
struct Geo {
    GeoKind kind = GEO_NONE;
    int X = 0, Y = 0, W = 0, H = 0;
    int uw = 0, uh = 0;
};

template <class T> void pix(Geo &g, const T *r)
{
    g.kind = GEO_PIX;
    g.X = r->x;
    g.Y = r->y;
    g.W = r->w;
    g.H = r->h;
}

/* Cell width and line height (cell height + 1) of an object's font pair. */
template <class T> void text(Geo &g, Ktcore *core, const T *r)
{
    g.kind = GEO_TEXT;
    g.X = r->x;
    g.Y = r->y;
    g.W = r->c;
    g.H = r->l;
    int slot = r->font / 2 * 2;
    if (core->fnt && slot >= 0 && slot < 256) {
        g.uw = core->fnt[slot].w;
        g.uh = core->fnt[slot].h + 1;
    }
}

template <class T> void table(Geo &g, const T *r)
{
    g.kind = GEO_TABLE;
    g.X = r->x;
    g.Y = r->y;
    g.W = r->vw;
    g.H = r->vh;
    g.uw = r->mw;
    g.uh = r->mh;
}

/* Read the geometry of obj; all4 tells whether the caller wants every
   result (a general line then has pixel geometry). */
Geo describe(Ktcore *core, Ktobj *obj, bool all4)
{
    Geo g;
    switch (code_of(obj)) {
    case KORECT: pix(g, (Ktrect *)obj); break;
    case KOARC: pix(g, (Ktarc *)obj); break;
    case KOIMAG: pix(g, (Ktimag *)obj); break;
    case KOBUTN: case 111: case 211: case 711: case -4: case -5: case -6: case -7:
        pix(g, (Ktbutn *)obj);
        break;
    case KOSBAR: pix(g, (Ktsbar *)obj); break;
    case KOPOIT: pix(g, (Ktpoit *)obj); break;
    case KOMOVE: pix(g, (Ktmove *)obj); break;
    case KOMENU: pix(g, (Ktmenu *)obj); break;
    case KOBARG: pix(g, (Ktbarg *)obj); break;
    case KORAST: pix(g, (Ktrast *)obj); break;
    case KOIDATA: case -8: pix(g, (Ktidata *)obj); break;
    case KONMENU: pix(g, (Ktnmenu *)obj); break;
    case KOCANV: pix(g, (Ktcanv *)obj); break;
    case KODATA3: case -9: pix(g, (Ktdata3 *)obj); break;
    case 33: pix(g, (Ktmark *)obj); break;
    case KONRECT: pix(g, (Ktnrect *)obj); break;
    case KONARC: pix(g, (Ktnarc *)obj); break;
    case -3: case -12: pix(g, (Ktnsbar *)obj); break;
    case KOTEXT: text(g, core, (Kttext *)obj); break;
    case KOITEXT: text(g, core, (Ktitext *)obj); break;
    case KOSTEXT: text(g, core, (Ktstext *)obj); break;
    case KONTEXT: case -10: case -11: text(g, core, (Ktntext *)obj); break;
    case KOINPUT: {
        Ktinput *r = (Ktinput *)obj;
        g.kind = GEO_INPUT;
        g.X = r->x;
        g.Y = r->y;
        g.W = r->len;
        if (core->fnt && r->font >= 0 && r->font < 256)
            g.uw = core->fnt[r->font].w;
        break;
    }
    case KOTABLE: table(g, (Kttable *)obj); break;
    case KOTABLE2: table(g, (Kttable2 *)obj); break;
    case KOLIST: {
        Ktlist *r = (Ktlist *)obj;
        g.kind = GEO_LIST;
        g.X = r->x;
        g.Y = r->y;
        g.W = r->w;
        g.H = r->hl;
        g.uw = r->wh;
        g.uh = r->h;
        break;
    }
    case KORTEXT:
        g.kind = GEO_XY;
        g.X = ((Ktrtxt *)obj)->x;
        g.Y = ((Ktrtxt *)obj)->y;
        break;
    case KOCOMB:
        g.kind = GEO_XY;
        g.X = ((Ktcomb *)obj)->x;
        g.Y = ((Ktcomb *)obj)->y;
        break;
    case 53:
        if (all4)
            pix(g, (Ktgline *)obj);
        else
            g.kind = GEO_CALLER;
        break;
    case KOLINE: case KOKEI: case KOPOLY: case KOBARC: case KOBOXC: case KONPOLY:
        g.kind = GEO_CALLER;
        break;
    default:
        g.kind = GEO_NONE;
        break;
    }
    return g;
}

/* A width through the scale f, by the unit rule of the kind. */
template <class F> int scale_w(const Geo &g, int W, F f)
{
    switch (g.kind) {
    case GEO_TEXT: case GEO_INPUT: case GEO_TABLE:
        return g.uw != 0 ? f(W * g.uw) / g.uw : W;
    case GEO_LIST:
        return std::max(0, f(W + 2 * g.uw) - 2 * g.uw);
    default:
        return f(W);
    }
}

/* A height through the scale f, by the unit rule of the kind. */
template <class F> int scale_h(const Geo &g, int H, F f)
{
    switch (g.kind) {
    case GEO_TEXT: case GEO_TABLE:
        return g.uh != 0 ? f(H * g.uh) / g.uh : H;
    case GEO_LIST:
        return g.uh != 0 ? std::max(1, (f(g.uh * H + 2 * g.uw) - 2 * g.uw) / g.uh) : H;
    default:
        return f(H);
    }
}

bool has_size(GeoKind k)
{
    return k == GEO_PIX || k == GEO_TEXT || k == GEO_INPUT || k == GEO_TABLE || k == GEO_LIST;
}

bool has_height(GeoKind k)
{
    return has_size(k) && k != GEO_INPUT;
}

/* Store the geometry g in whichever of x, y, w, h are not NULL and its
   kind has. */
void store(const Geo &g, int *x, int *y, int *w, int *h)
{
    if (x)
        *x = g.X;
    if (y)
        *y = g.Y;
    if (has_size(g.kind) && w)
        *w = g.W;
    if (has_height(g.kind) && h)
        *h = g.H;
}

/* Whether the design-screen scaling applies to obj in core. */
bool design_scaled_panel(Ktcore *core)
{
    Ktrootq *q = rootq_of(core);
    int kind = core->type % 100;
    return core->inf && core->inf->flfix == 0 && q && q->ORW != 0 && q->ORH != 0 &&
           kind != -1 && kind != 6;
}

bool design_scaled(Ktcore *core, Ktobj *obj)
{
    return !(obj->flag & 0x100) && design_scaled_panel(core);
}

/*
 * design_geometry --
 *      The design geometry of obj scaled to the real screen, into g (the
 *      caller values x, y, w, h in place for the caller-value kinds), and
 *      the panel's reference size scaled the same way.
 */
void design_geometry(Ktcore *core, Ktobj *obj, Geo &g, int *x, int *y, int *w, int *h,
                     int *ow, int *oh)
{
    bool scaled = design_scaled(core, obj);
    int OW = core->inf ? core->inf->OW : 0;
    int OH = core->inf ? core->inf->OH : 0;
    if (!scaled) {
        *ow = OW;
        *oh = OH;
        return;
    }
    Ktrootq *q = rootq_of(core);
    int ORW = q->ORW, ORH = q->ORH, rw = core->root->rw, rh = core->root->rh;
    auto sx = [=](int v) { return TKscale(v, ORW, rw); };
    auto sy = [=](int v) { return TKscale(v, ORH, rh); };
    *ow = sx(OW);
    *oh = sy(OH);
    if (g.kind == GEO_CALLER) {
        if (x)
            *x = sx(*x);
        if (w)
            *w = sx(*w);
        if (y)
            *y = sy(*y);
        if (h)
            *h = sy(*h);
        return;
    }
    if (g.kind == GEO_NONE)
        return;
    g.X = sx(g.X);
    g.Y = sy(g.Y);
    if (has_size(g.kind))
        g.W = scale_w(g, g.W, sx);
    if (has_height(g.kind))
        g.H = scale_h(g, g.H, sy);
}

}  // namespace

/*
 * TKorggeometry --
 *      The object's design geometry scaled to the real screen (unchanged
 *      without a design screen, for objects flagged 0x100, on fixed panels
 *      and on pop-ups and clip windows), and the panel's reference size
 *      scaled the same way.  Caller-value types (lines, ruled lines,
 *      polygons, markers) scale the values given in place.  Results a
 *      type does not have are left untouched; any pointer may be NULL.
 */
void TKorggeometry(Ktcore *core, Ktobj *obj, int *x, int *y, int *w, int *h, int *ow, int *oh)
{
    if (!core || !obj)
        return;
    Geo g = describe(core, obj, x && y && w && h);
    int rw = 0, rh = 0;
    design_geometry(core, obj, g, x, y, w, h, &rw, &rh);
    if (ow)
        *ow = rw;
    if (oh)
        *oh = rh;
    if (g.kind == GEO_NONE || g.kind == GEO_CALLER)
        return;
    store(g, x, y, w, h);
}

/*
 * kit::geometry_identity --
 *      Whether TKgeometry leaves the caller values of obj in core as they
 *      are: a caller-value type that is neither scaled (design screen or
 *      panel size flags) nor a member of a group.
 */
bool kit::geometry_identity(Ktcore *core, Ktobj *obj)
{
    if (!core || !obj)
        return false;
    return describe(core, obj, false).kind == GEO_CALLER && !(obj->flag & 0xf2) &&
           !design_scaled(core, obj);
}

/*
 * kit::geometry_shift --
 *      Whether TKgeometry only moves the caller values of obj in core (a
 *      caller-value type scaled neither by the design screen nor by the
 *      panel size), and by how much: the position of its group, or 0, 0.
 *      A point list then works the move out once instead of per point.
 */
/*
 * kit::group_place --
 *      Where TKgeometry puts group comb in its panel when nothing moves
 *      or scales it there (it is no member of another group, has no
 *      size-following flags and the design screen does not scale it):
 *      its own position.  false otherwise.
 */
bool kit::group_place(const Ktcomb *comb, int *x, int *y)
{
    if (!comb || !comb->core || (comb->hed.flag & 0xf2) ||
        design_scaled(comb->core, (Ktobj *)comb))
        return false;
    *x = comb->x;
    *y = comb->y;
    return true;
}

bool kit::geometry_shift(Ktcore *core, Ktobj *obj, int *dx, int *dy)
{
    if (!core || !obj || describe(core, obj, false).kind != GEO_CALLER || (obj->flag & 0xf0) ||
        design_scaled(core, obj))
        return false;
    *dx = 0;
    *dy = 0;
    if (obj->flag & 0x2)
        TKoffset(obj, dx, dy);
    return true;
}

/*
 * TKgeometry --
 *      The object's current geometry in its panel's window: the design
 *      geometry scaled to the real screen, then, for each of x, y, width
 *      and height flagged 0x10, 0x20, 0x40, 0x80, scaled from the panel's
 *      reference size to its current size, and moved by the position of
 *      the group the object belongs to.  w and h may be NULL.
 */
void TKgeometry(Ktcore *core, Ktobj *obj, int *x, int *y, int *w, int *h)
{
    if (!core || !obj)
        return;
    int cell = code_of(obj);
    if ((cell == -8 || cell == -9) && (obj->flag & 0xf2) == 0x2 && !design_scaled(core, obj)) {
        /* a table cell of a group that nothing scales: its record's
           place moved by the group's (what the general path below gives;
           the second form's cell has its rectangle where the first's has) */
        Ktidata *f = (Ktidata *)obj;
        int ox = 0, oy = 0;
        TKoffset(obj, &ox, &oy);
        if (x)
            *x = f->x + ox;
        if (y)
            *y = f->y + oy;
        if (w)
            *w = f->w;
        if (h)
            *h = f->h;
        return;
    }
    Geo g = describe(core, obj, x && y && w && h);
    if (g.kind == GEO_NONE)
        return;
    long f = obj->flag;
    if (!(f & 0xf2) && !design_scaled(core, obj)) {
        /* neither scaled nor moved: the geometry as described */
        if (g.kind != GEO_CALLER)
            store(g, x, y, w, h);
        return;
    }
    int ox = 0, oy = 0;
    if (obj->flag & 0x2)
        TKoffset(obj, &ox, &oy);
    int OW = 0, OH = 0;
    design_geometry(core, obj, g, x, y, w, h, &OW, &OH);
    int ww = core->ww, wh = core->wh;
    auto px = [=](int v) { return TKscale(v, OW, ww); };
    auto py = [=](int v) { return TKscale(v, OH, wh); };
    if (g.kind == GEO_CALLER) {
        if (f & 0x10) {
            if (x)
                *x = px(*x);
            if (w)
                *w = px(*w);
        }
        if (f & 0x20) {
            if (y)
                *y = py(*y);
            if (h)
                *h = py(*h);
        }
        if (x)
            *x += ox;
        if (y)
            *y += oy;
        return;
    }
    Geo s = g;
    s.X = ((f & 0x10) ? px(g.X) : g.X) + ox;
    s.Y = ((f & 0x20) ? py(g.Y) : g.Y) + oy;
    if (f & 0x40)
        s.W = scale_w(g, g.W, px);
    if (f & 0x80)
        s.H = scale_h(g, g.H, py);
    store(s, x, y, w, h);
}
