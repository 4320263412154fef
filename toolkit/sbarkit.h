/*
 * sbarkit.h - what the classic scroll bar and the new-style scroll bar
 * have in common: their colours, the arrow-button template, the layout of
 * a bar in panel pixels and the drawing of its arrows, trough and thumb.
 *
 * The helpers are templates over the bar record (Ktsbar or Ktnsbar); both
 * records have the members they use under the same names.
 */
#ifndef BREVIX_SBARKIT_H
#define BREVIX_SBARKIT_H

#include "kitmod.h"

#include <cstdint>
#include <cstdlib>

namespace kit::sbar {

inline char kBack[] = "back";
inline char kFace[] = "#192192192";
inline char kLight[] = "#255255255";
inline char kDark[] = "#084084084";

/* An arrow-button template showing the arrow of pixmap number pix. */
constexpr Ktbutn arrow_button(int pix)
{
    return Ktbutn{{711, NULL, 261}, 0,     0,     0,     14,   14,   1,    pix,  NULL,
                  kFace,            kFace, kLight, kDark, kDark, kDark, 0,    NULL, NULL,
                  0,                NULL,  NULL};
}

/* A bar's four arrow buttons: up, down, left, right.  Each bar module has
   its own set; drawing an arrow sets its button's place and colours. */
struct Arrows {
    Ktbutn up = arrow_button(-8);
    Ktbutn down = arrow_button(-7);
    Ktbutn left = arrow_button(-6);
    Ktbutn right = arrow_button(-5);
};

/* The bar's current layout in panel pixels. */
struct Layout {
    int x, y, w, h;         /* the whole bar */
    int wh;                 /* bevel width */
    bool horiz;
    int t;                  /* thickness inside the bevel */
    bool arrows;
    int ix, iy, iw, ih;     /* inside the bevel */
    int p0, pl;             /* trough offset and length along the bar */
};

/*
 * layout --
 *      The bar's place after the panel's geometry, its bevel (the high
 *      half of mode, 1 when 0, 2 under Motif), its direction (mode bit 0)
 *      and whether it has arrows (mode bit 4, when the bar is more than
 *      three times as long as it is thick).
 */
template <typename B> Layout layout(Ktcore *core, B *sb)
{
    Layout g;
    g.x = sb->x;
    g.y = sb->y;
    g.w = sb->w;
    g.h = sb->h;
    TKgeometry(core, (Ktobj *)sb, &g.x, &g.y, &g.w, &g.h);
    g.wh = (int)((unsigned)sb->mode >> 16);
    if (g.wh == 0)
        g.wh = 1;
    if (KTmotif)
        g.wh = 2;
    g.horiz = (sb->mode & 1) != 0;
    g.ix = g.x + g.wh;
    g.iy = g.y + g.wh;
    g.iw = g.w - 2 * g.wh;
    g.ih = g.h - 2 * g.wh;
    bool want = (sb->mode & 0x10) != 0;
    if (g.horiz) {
        g.t = g.h - 2 * g.wh;
        g.arrows = want && 3 * g.h < g.w;
        g.pl = g.arrows ? g.w + 2 * g.wh - 2 * g.h : g.w - 2 * g.wh;
    } else {
        g.t = g.w - 2 * g.wh;
        g.arrows = want && 3 * g.w < g.h;
        g.pl = g.arrows ? g.h + 2 * g.wh - 2 * g.w : g.h - 2 * g.wh;
    }
    g.p0 = g.arrows ? g.t : 0;
    return g;
}

/* Bring the bar's hit record, when it has one, to the layout g. */
template <typename B> void refresh(B *sb, const Layout &g)
{
    auto *ev = sb->event;
    if (!ev)
        return;
    ev->x = g.ix;
    ev->y = g.iy;
    ev->w = g.iw;
    ev->h = g.ih;
    ev->p0 = g.p0;
    ev->pl = g.pl;
}

inline Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

inline int64_t clamp(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

/* Position along the bar of a pointer event, from the trough's start. */
template <typename E> int along(const E *ev, bool horiz, int x, int y)
{
    return (horiz ? x - ev->x : y - ev->y) - ev->p0;
}

/* The bar's callback with the position bp, after a flush; 0 without
   one. */
template <typename B> int call(Ktcore *core, B *sb, int bp)
{
    if (!sb->sub)
        return 0;
    TKflush(core, 0);
    return sb->sub(core, bp, sb);
}

/* Fill the whole bar with the panel background. */
inline void erase(Ktcore *core, const Layout &g)
{
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, kBack, kBack);
    XFillRectangle(core->dis, target(core), core->gc, g.x, g.y, (unsigned)g.w, (unsigned)g.h);
}

/* Draw one arrow button of the bar from its template. */
template <typename B>
void arrow(Ktcore *core, B *sb, Ktbutn *b, int motif_type, int x, int y, int t, int wh,
           bool down)
{
    b->hed.type = KTmotif ? motif_type : 711;
    b->x = x;
    b->y = y;
    b->w = t;
    b->h = t;
    b->wh = wh;
    b->pc1 = b->pc2 = sb->bc;
    b->hc1 = sb->hc1;
    b->hc2 = sb->hc2;
    b->sc1 = b->sc2 = sb->hc2;
    b->flg = down ? 1 : 0;
    TKbutn(core, 0, b);
}

/* Both arrow buttons of a bar with arrows, the first pressed in mode 1
   and the second in mode 2. */
template <typename B> void draw_arrows(Ktcore *core, B *sb, Arrows &a, const Layout &g, int mode)
{
    if (g.horiz) {
        arrow(core, sb, &a.left, -6, g.ix, g.iy, g.t, g.wh, mode == 1);
        arrow(core, sb, &a.right, -7, g.ix + g.p0 + g.pl, g.iy, g.t, g.wh, mode == 2);
    } else {
        arrow(core, sb, &a.up, -4, g.ix, g.iy, g.t, g.wh, mode == 1);
        arrow(core, sb, &a.down, -5, g.ix, g.iy + g.p0 + g.pl, g.t, g.wh, mode == 2);
    }
}

/* The trough and, when n > 0, the thumb of n pixels at s along it,
   raised (kind 4) or pressed (kind 5). */
template <typename B>
void draw_trough(Ktcore *core, B *sb, const Layout &g, int s, int n, int kind)
{
    if (g.horiz) {
        TKdrawbox(core, 0, g.ix + g.p0, g.iy, g.pl, g.t, 0, sb->pc, sb->hc1, sb->hc2);
        if (n > 0)
            TKdrawbtn(core, kind, g.ix + g.p0 + s, g.iy, n, g.t, g.wh, sb->bc, sb->hc1, sb->hc2);
    } else {
        TKdrawbox(core, 0, g.ix, g.iy + g.p0, g.t, g.pl, 0, sb->pc, sb->hc1, sb->hc2);
        if (n > 0)
            TKdrawbtn(core, kind, g.ix, g.iy + g.p0 + s, g.t, n, g.wh, sb->bc, sb->hc1, sb->hc2);
    }
}

/*
 * enter_hits --
 *      The hit record of bar sb: mode 0 puts a record of event type E with
 *      line step 1 at the head of the panel's hit-area list, typed type,
 *      unless the bar has one already.  Mode 1 stops a pending repeat of
 *      the bar, forgets the panel's outstanding press when it is this
 *      bar's, and takes the record out and frees it.
 */
template <typename E, typename B> void enter_hits(Ktcore *core, int mode, B *sb, int type)
{
    if (mode == 0) {
        if (sb->event)
            return;
        E *ev = (E *)CQenq(&core->evpt, NULL, sizeof(E));
        ev->type = type;
        ev->ic = 1;
        ev->sbar = sb;
        sb->event = ev;
        refresh(sb, layout(core, sb));
        return;
    }
    if (mode != 1)
        return;
    kit::bar_removed(core, (Ktobj *)sb);
    if (!sb->event)
        return;
    kit::drop_hit(core, (QID)sb->event);
    sb->event = NULL;
}

}  // namespace kit::sbar

#endif
