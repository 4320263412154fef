/*
 * fieldkit.h - what the single-line data field (kitmod027) and the typed
 * data field (kitmod037) have in common: the usability and input checks,
 * the geometry and character cell, plain fills, the hit record, the focus
 * and the cut buffer, the pointer buttons, and the arrow buttons' colours
 * and places.
 *
 * The helpers are templates over the field record (Ktidata or Ktdata3)
 * and its runtime record (Ktidinf or Ktd3inf); both pairs have the members
 * they use under the same names.
 */
#ifndef BREVIX_FIELDKIT_H
#define BREVIX_FIELDKIT_H

#include "kitmod.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace kit::field {

/* Whether the field can be drawn and entered at all. */
template <typename F> bool usable(const F *f)
{
    return f && f->w > 0 && f->h > 0 && f->c > 0 && f->data;
}

template <typename F> bool holds_input(Ktcore *core, const F *f)
{
    return core && core->root && f->event && core->root->input == (QID)f->event;
}

/* The field is still entered in core's open panel with its runtime record
   (a callback may have removed it or closed the panel). */
template <typename F> bool still_entered(Ktcore *core, F *f)
{
    return core->stat >= 0 && TKobjchk(core, (Ktobj *)f) && f->inf;
}

/* The field's geometry in its panel. */
struct Geo {
    int x, y, w, h;
};

template <typename F> Geo geo(Ktcore *core, F *f)
{
    Geo g = {f->x, f->y, f->w, f->h};
    TKgeometry(core, (Ktobj *)f, &g.x, &g.y, &g.w, &g.h);
    return g;
}

/* Cell width and height of the field's font pair. */
template <typename F> void cell(Ktcore *core, F *f, int *fw, int *fh)
{
    Ktfinf *fnt = core && core->fnt ? core->fnt : (core && core->root ? core->root->fnt : NULL);
    int slot = f->font / 2 * 2;
    if (slot < 0 || slot > 254)
        slot = 0;
    if (fnt && !fnt[slot].fid)
        slot = 0;
    *fw = fnt && fnt[slot].w > 0 ? fnt[slot].w : 1;
    *fh = fnt && fnt[slot].h > 0 ? fnt[slot].h : 1;
}

/* Bytes of the character at p (0 at the end). */
inline int char_bytes(const char *p)
{
    if (!*p)
        return 0;
    return ismoji((unsigned char)*p) == 0 ? 1 : (p[1] ? 2 : 1);
}

inline void bell(Ktcore *core)
{
    if (core)
        TKbell(core);
}

inline Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

/* A solid rectangle in colour; nothing for an empty one. */
inline void fill(Ktcore *core, char *colour, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, colour, colour);
    XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
}

/* The Japanese input state kept in the runtime record from jmode on. */
template <typename I> Ktjpinf *jpinf(I *inf)
{
    return (Ktjpinf *)&inf->jmode;
}

inline bool im_open(Ktcore *core)
{
    return core && core->root && core->root->xim;
}

/* Give the panel's window the X input focus unless it has it. */
inline void focus_panel(Ktcore *core)
{
    Window w = 0;
    int rev = 0;
    XGetInputFocus(core->dis, &w, &rev);
    if (w != core->kit)
        TKSetInputFocus(core->dis, core->kit, RevertToParent, CurrentTime);
}

/* The callback mask of a pointer button: 256, 512, 1024 for buttons 1 to
   3, 2048 and 4096 for the wheel buttons when wheel is on; 0 for
   others. */
inline int button_mask(unsigned button, bool wheel)
{
    switch (button) {
    case 1: return 256;
    case 2: return 512;
    case 3: return 1024;
    case 4: return wheel ? 2048 : 0;
    case 5: return wheel ? 4096 : 0;
    default: return 0;
    }
}

/*
 * guarded_call --
 *      Run an application callback of the field (call()) with the field's
 *      callback guard set and the output flushed first; the guard is
 *      cleared afterwards when the field is still entered.  The
 *      callback's result.
 */
template <typename F, typename C> int guarded_call(Ktcore *core, F *f, C call)
{
    f->inf->cf = 1;
    TKflush(core, 0);
    int r = call();
    if (still_entered(core, f))
        f->inf->cf = 0;
    return r;
}

/*
 * keep_input --
 *      The end callback refused the field's new value (the old one is
 *      back): unless another object took the input meanwhile the field
 *      holds it again, with its modified flag, redrawn (redraw(core, f))
 *      and focused; the bell rings either way.
 */
template <typename F, typename R> void keep_input(Ktcore *core, F *f, int modified, R redraw)
{
    Ktroot *root = core->root;
    if (!root->input || root->input == (QID)f->event) {
        root->input = (QID)f->event;
        root->incore = core;
        f->flg = 1;
        f->inf->flg = modified;
        redraw(core, f);
        focus_panel(core);
    }
    bell(core);
}

/* The field's hit record takes the rectangle g. */
template <typename F> void hit_to(F *f, const Geo &g)
{
    f->event->x = g.x;
    f->event->y = g.y;
    f->event->w = g.w;
    f->event->h = g.h;
}

/* Put a hit record of type E for the field, at its geometry, at the head
   of the panel's hit-area list: a new one, or slot (a record kept for the
   field elsewhere and not in any list), zero-filled as a new one is. */
template <typename E, typename F> void enter_hit(Ktcore *core, F *f, E *slot = NULL)
{
    Geo g = geo(core, f);
    E *ev = slot;
    if (ev) {
        memset(ev, 0, sizeof *ev);
        kit::queue_link(&core->evpt, NULL, (QID)ev);
    } else {
        ev = (E *)CQenq(&core->evpt, NULL, sizeof(E));
    }
    ev->type = TKotype(f->hed.type);
    ev->idata = f;
    f->event = ev;
    hit_to(f, g);
}

/* The field stops being the selection owner of its display. */
template <typename F> void forget_owner(Ktroot *root, F *f)
{
    if (root && root->aobj == (Ktobj *)f) {
        root->aobj = NULL;
        root->acore = NULL;
    }
}

/* Take the field's hit record out of the panel and free it; a kept one
   (see enter_hit) is only taken out. */
template <typename F> void drop_hit(Ktcore *core, F *f, bool kept = false)
{
    if (kept)
        kit::unlink_hit(core, (QID)f->event);
    else
        kit::drop_hit(core, (QID)f->event);
    f->event = NULL;
}

/* Cut buffer 0 into *buf, two NULs after its bytes; false (buf left as it
   is) when it is empty. */
inline bool fetch_cut_buffer(Display *dis, std::vector<char> *buf)
{
    int n = 0;
    char *bytes = XFetchBytes(dis, &n);
    bool got = bytes && n > 0;
    if (got) {
        buf->assign((size_t)n + 2, '\0');
        memcpy(buf->data(), bytes, (size_t)n);
    }
    if (bytes)
        XFree(bytes);
    return got;
}

/* A new arrow button from template t for field f: under Motif the Motif
   arrow of its side with a bevel of 2. */
template <typename F> Ktbutn *new_arrow(const Ktbutn &t, bool left, F *f)
{
    Ktbutn *b = (Ktbutn *)TKmalloc(sizeof(Ktbutn));
    *b = t;
    if (KTmotif == 1) {
        b->hed.type = left ? -6 : -7;
        b->wh = 2;
    }
    b->bid = (XID)f;
    return b;
}

/* An arrow button takes the field's colours. */
template <typename F> void colour_arrow(Ktbutn *b, F *f)
{
    b->pc1 = b->pc2 = f->bc;
    b->hc1 = f->hc;
    b->hc2 = b->sc1 = b->sc2 = f->sc;
}

/* Place an arrow at (x, y); its hit area follows. */
inline void place_arrow(Ktbutn *b, int x, int y)
{
    b->x = x;
    b->y = y;
    if (b->event) {
        b->event->x = x;
        b->event->y = y;
    }
}

}  // namespace kit::field

#endif
