/*
 * kitmod029.cpp - the canvas (CANV, type 26): a scrolling drawing surface
 * inside a panel.
 *
 * A canvas is a sunken frame, a clip window of the frame's inner size
 * (a kind-6 child panel) and inside it a drawing panel as large as the
 * content, on which the application enters its own objects (TKcanvcore).
 * Scrolling moves the drawing panel inside the clip window: the X server
 * clips, and the drawing panel's clip rectangle tells the drawing code
 * which part is visible.  On a pixmap panel the drawing surface is a
 * pixmap panel whose shown part is copied onto the parent, without a clip
 * window.  New-style scroll bars below and right of the frame appear when
 * the content is larger than the view.
 */
#include "kitmod.h"

#include <cstdlib>
#include <cstring>

KIT_MODULE_VERSION(kitmod029, "Version 3.0.13-071227  Update '07.12.27");

static Ktcvinf *TKcvinf(Ktcore *core, int mode, Ktcanv *canv);
static void TKcvchng(Ktcore *core, Ktcanv *canv);
static int TKcv_vsb(Ktcore *core, int bp, Ktnsbar *sbar);
static int TKcv_hsb(Ktcore *core, int bp, Ktnsbar *sbar);
static void TKcripset(Ktcore *core, int x, int y, int w, int h);

namespace {

char kBack[] = "back";
char kBlack[] = "#000000000";
char kName[] = "canvas_win";
char kTrough[] = "#168168168";
char kThumb[] = "#192192192";
char kLight[] = "#255255255";
char kDark[] = "#084084084";

const Ktrect rect_org = {{KORECT, NULL, 261}, 5, 0, 0, 0, 0, 0, kBack, kBack, kBack};
const Ktnsbar v_org = {{-12, NULL, 261}, 16, 0, 0, 16, 0, 100, 100, 0, kTrough, kThumb,
                       kLight, kDark, 0, TKcv_vsb, NULL};
const Ktnsbar h_org = {{-12, NULL, 261}, 17, 0, 0, 0, 16, 100, 100, 0, kTrough, kThumb,
                       kLight, kDark, 0, TKcv_hsb, NULL};
const Ktpanel panel_org = {6, 0, 0, 0, 0, 0, 0, 0, 0, kName, NULL, NULL, NULL, kBlack, NULL, 0};

char *const kKeep = (char *)-1;

Ktcvinf *inf_of(const Ktcanv *canv)
{
    return (Ktcvinf *)canv->inf;
}

bool is_back(const char *c)
{
    return c && c != kKeep && strcmp(c, "back") == 0;
}

/* A panel background from a colour of the record: "back" is the panel's
   own background; -1 (keep) is passed on as it is. */
char *panel_colour(Ktcore *core, char *c)
{
    return is_back(c) ? core->bg : c;
}

/* A colour for drawing: -1 has no meaning there and draws in "back". */
char *draw_colour(char *c)
{
    return c == kKeep ? kBack : c;
}

bool pixmap_panel(const Ktcore *core)
{
    return core->type % 100 == 5;
}

bool panel_alive(Ktcore *core)
{
    return core && TKchkcore2(core) && core->stat >= 0;
}

/* The canvas's geometry now, with the view inside the frame, and the
   offset brought into range (and written back into the record). */
struct Geo {
    int x, y, w, h, dw, dh;
};

Geo layout(Ktcore *core, Ktcanv *canv)
{
    Geo g;
    g.x = canv->x;
    g.y = canv->y;
    g.w = canv->w;
    g.h = canv->h;
    TKgeometry(core, &canv->hed, &g.x, &g.y, &g.w, &g.h);
    g.dw = g.w - 2 * canv->wh;
    g.dh = g.h - 2 * canv->wh;
    if (canv->dx < 0 || canv->cw <= g.dw)
        canv->dx = 0;
    else if (canv->dx > canv->cw - g.dw)
        canv->dx = canv->cw - g.dw;
    if (canv->dy < 0 || canv->ch <= g.dh)
        canv->dy = 0;
    else if (canv->dy > canv->ch - g.dh)
        canv->dy = canv->ch - g.dh;
    return g;
}

void bar_colours(Ktnsbar *b, Ktcanv *canv)
{
    b->pc = b->bc = draw_colour(canv->pc);
    TKsbcolor(&b->bc, &b->pc);
    b->hc1 = draw_colour(canv->hc);
    b->hc2 = draw_colour(canv->bc);
}

/* A new bar for the layout, or NULL when it is not wanted. */
Ktnsbar *make_bar(Ktcanv *canv, bool vertical, const Geo &g)
{
    if (!(canv->mode & 1))
        return NULL;
    if (vertical ? !(g.dh < canv->ch) : !(g.dw < canv->cw))
        return NULL;
    Ktnsbar *b = (Ktnsbar *)TKmalloc(sizeof(Ktnsbar));
    *b = vertical ? v_org : h_org;
    bar_colours(b, canv);
    if (vertical) {
        b->x = g.x + g.w;
        b->y = g.y;
        b->w = TKsbwidth(16);
        b->h = g.h;
        b->ll = canv->ch;
        b->bl = g.dh;
        b->bp = canv->dy;
    } else {
        b->x = g.x;
        b->y = g.y + g.h;
        b->w = g.w;
        b->h = TKsbwidth(16);
        b->ll = canv->cw;
        b->bl = g.dw;
        b->bp = canv->dx;
    }
    b->id = (XID)canv;
    return b;
}

Ktrect *make_frame(Ktcanv *canv, const Geo &g)
{
    if (canv->wh <= 0)
        return NULL;
    Ktrect *r = (Ktrect *)TKmalloc(sizeof(Ktrect));
    *r = rect_org;
    r->x = g.x;
    r->y = g.y;
    r->w = g.w;
    r->h = g.h;
    r->wh = canv->wh;
    r->c1 = draw_colour(canv->pc);
    r->c2 = draw_colour(canv->hc);
    r->c3 = draw_colour(canv->bc);
    return r;
}

/* Take an object of the canvas out of the panel (when entered) and free
   it. */
template <class T> void drop(Ktcore *core, T **slot)
{
    if (!*slot)
        return;
    if ((*slot)->hed.id)
        TKdelete(core, 0, *slot);
    free(*slot);
    *slot = NULL;
}

/* Close a panel the canvas on owner made, deleting the objects on it.
   On a window panel the canvas made window panels, which are on the
   display's list and may have been closed and freed already (the end of
   the program closes panels newest first): those are looked up, never
   read, before they are closed.  On a pixmap panel it made one pixmap
   panel, which is on no list and belongs to the canvas alone. */
void close_panel(Ktcore *owner, Ktcore *c)
{
    if (!c)
        return;
    if (pixmap_panel(owner)) {
        TKdelete(c, 2, NULL);
        TKclose(c);
        return;
    }
    if (panel_alive(c)) {
        TKdelete(c, 2, NULL);
        TKclose(c);
    }
}

/* A pixmap drawing panel on a new pixmap of its size, filled with its
   background, its objects drawn again and its shown part copied on. */
void new_pixmap(Ktcore *c)
{
    XFreePixmap(c->dis, c->kit);
    c->kit = XCreatePixmap(c->dis, c->par ? c->par : c->root->root,
                           (unsigned)(c->ww > 0 ? c->ww : 1), (unsigned)(c->wh > 0 ? c->wh : 1),
                           (unsigned)c->root->dep);
    TKfunctionset(c, GXcopy);
    TKpatternset(c, 0);
    TKcolorset(c, c->bg, c->bg);
    XFillRectangle(c->dis, c->kit, c->gc, 0, 0, (unsigned)(c->ww > 0 ? c->ww : 1),
                   (unsigned)(c->wh > 0 ? c->wh : 1));
    TKdisplay(c, 2, NULL);
}

/* Copy the shown part of a pixmap drawing panel onto its parent, over
   the frame that fills the view. */
void show_pixmap(Ktcore *c)
{
    if (!c || !pixmap_panel(c) || !c->par || c->iw <= 0 || c->ih <= 0)
        return;
    TKfunctionset(c, GXcopy);
    TKpatternset(c, 0);
    XCopyArea(c->dis, c->kit, c->par, c->gc, c->ix, c->iy, (unsigned)c->iw, (unsigned)c->ih, c->wx,
              c->wy);
}

void set_shown(Ktcore *c, int x, int y, int w, int h)
{
    c->ix = x;
    c->iy = y;
    c->iw = w;
    c->ih = h;
}

}  // namespace

/*
 * TKcripset --
 *      Set a panel's clip rectangle: the part of it the drawing code
 *      treats as visible.
 */
static void TKcripset(Ktcore *core, int x, int y, int w, int h)
{
    if (!core || !core->inf)
        return;
    core->inf->cx = x;
    core->inf->cy = y;
    core->inf->cw = w;
    core->inf->ch = h;
}

/*
 * TKcvinf --
 *      Mode 0 builds the canvas's runtime record: the frame and the
 *      wanted bars entered on the panel, the clip window and in it the
 *      drawing panel at the scroll offset (on a pixmap panel a drawing
 *      pixmap panel showing the offset's part); returns it.  Mode 1
 *      removes and frees all of it, deleting the objects of the drawing
 *      panel, and returns NULL.
 */
static Ktcvinf *TKcvinf(Ktcore *core, int mode, Ktcanv *canv)
{
    if (mode == 1) {
        Ktcvinf *inf = inf_of(canv);
        if (!inf)
            return NULL;
        drop(core, &inf->rect);
        drop(core, &inf->vsbar);
        drop(core, &inf->hsbar);
        close_panel(core, inf->ccore);
        close_panel(core, inf->mcore);
        free(inf);
        canv->inf = NULL;
        return NULL;
    }
    Geo g = layout(core, canv);
    Ktcvinf *inf = (Ktcvinf *)TKmalloc(sizeof(Ktcvinf));
    canv->inf = (int *)inf;
    inf->x = g.x;
    inf->y = g.y;
    inf->w = g.w;
    inf->h = g.h;
    inf->cw = canv->cw;
    inf->ch = canv->ch;
    inf->dx = canv->dx;
    inf->dy = canv->dy;
    inf->dw = g.dw;
    inf->dh = g.dh;
    inf->iw = inf->ih = 1;
    inf->rect = make_frame(canv, g);
    if (inf->rect)
        TKentry(core, 0, inf->rect);
    inf->hsbar = make_bar(canv, false, g);
    if (inf->hsbar)
        TKentry(core, 0, inf->hsbar);
    inf->vsbar = make_bar(canv, true, g);
    if (inf->vsbar)
        TKentry(core, 0, inf->vsbar);

    if (!pixmap_panel(core)) {
        Ktpanel p = panel_org;
        p.wx = g.x + canv->wh;
        p.wy = g.y + canv->wh;
        p.ww = g.dw;
        p.wh = g.dh;
        p.bg = panel_colour(core, canv->pc);
        if (p.bg == kKeep)
            p.bg = core->bg;
        p.cid = core->ucid;
        inf->mcore = TKopen(core->root, core->kit, &p);
        if (inf->mcore) {
            TKparcursor(core, inf->mcore);
            Ktpanel d = panel_org;
            d.type = core->type < 100 ? 6 : 106;
            d.wx = -canv->dx;
            d.wy = -canv->dy;
            d.ww = canv->cw;
            d.wh = canv->ch;
            d.bg = panel_colour(core, canv->cc);
            if (d.bg == kKeep)
                d.bg = core->bg;
            d.cid = core->ucid;
            inf->ccore = TKopen(core->root, inf->mcore->kit, &d);
            if (inf->ccore) {
                TKparcursor(core, inf->ccore);
                TKcripset(inf->ccore, canv->dx, canv->dy, g.dw, g.dh);
            }
        }
    } else {
        Ktpanel d = panel_org;
        d.type = 5;
        d.wx = g.x + canv->wh;
        d.wy = g.y + canv->wh;
        d.ww = canv->cw;
        d.wh = canv->ch;
        d.bg = panel_colour(core, canv->cc);
        if (d.bg == kKeep)
            d.bg = core->bg;
        inf->ccore = TKopen(core->root, core->kit, &d);
        if (inf->ccore) {
            set_shown(inf->ccore, canv->dx, canv->dy, g.dw, g.dh);
            show_pixmap(inf->ccore);
        }
    }
    inf->flg = 1;
    return inf;
}

/*
 * TKcvchng --
 *      Bring a built canvas up to date with its record.  When the layout,
 *      the content size or the offset changed, or the canvas was hidden,
 *      the bars are made again, the canvas shown, the drawing and clip
 *      panels moved and sized and the frame made again; otherwise only
 *      the colours of the bars, the drawing panel and the frame follow the
 *      record.
 */
static void TKcvchng(Ktcore *core, Ktcanv *canv)
{
    Ktcvinf *inf = inf_of(canv);
    if (!inf)
        return;
    Geo g = layout(core, canv);
    Ktcore *cc = inf->ccore;
    bool changed = g.x != inf->x || g.y != inf->y || g.w != inf->w || g.h != inf->h ||
                   canv->cw != inf->cw || canv->ch != inf->ch || canv->dx != inf->dx ||
                   canv->dy != inf->dy || inf->flg == 0;
    if (changed) {
        inf->x = g.x;
        inf->y = g.y;
        inf->w = g.w;
        inf->h = g.h;
        inf->cw = canv->cw;
        inf->ch = canv->ch;
        inf->dx = canv->dx;
        inf->dy = canv->dy;
        inf->dw = g.dw;
        inf->dh = g.dh;
        drop(core, &inf->hsbar);
        inf->hsbar = make_bar(canv, false, g);
        if (inf->hsbar) {
            TKentry(core, 0, inf->hsbar);
            TKnsbarinc(inf->hsbar, inf->iw);
        }
        drop(core, &inf->vsbar);
        inf->vsbar = make_bar(canv, true, g);
        if (inf->vsbar) {
            TKentry(core, 0, inf->vsbar);
            TKnsbarinc(inf->vsbar, inf->ih);
        }
        if (inf->flg == 0) {
            if (inf->mcore && panel_alive(inf->mcore))
                TKmapping(inf->mcore, 1);
            inf->flg = 1;
        }
        if (cc && pixmap_panel(cc)) {
            char *bg = panel_colour(core, canv->cc);
            if (bg != kKeep)
                cc->bg = bg;
            cc->wx = g.x + canv->wh;
            cc->wy = g.y + canv->wh;
            cc->ww = canv->cw;
            cc->wh = canv->ch;
            set_shown(cc, canv->dx, canv->dy, g.dw, g.dh);
            new_pixmap(cc);
        } else if (cc && panel_alive(cc) && inf->mcore && panel_alive(inf->mcore)) {
            Ktpanel d = panel_org;
            d.type = cc->type;
            d.wx = -canv->dx;
            d.wy = -canv->dy;
            d.ww = canv->cw;
            d.wh = canv->ch;
            d.bg = panel_colour(core, canv->cc);
            d.cid = -1;
            TKchgpanel(cc, &d);
            Ktpanel p = panel_org;
            p.wx = g.x + canv->wh;
            p.wy = g.y + canv->wh;
            p.ww = g.dw;
            p.wh = g.dh;
            p.bg = panel_colour(core, canv->pc);
            p.cid = -1;
            TKchgpanel(inf->mcore, &p);
            TKcripset(cc, canv->dx, canv->dy, g.dw, g.dh);
        }
        drop(core, &inf->rect);
        inf->rect = make_frame(canv, g);
        if (inf->rect)
            TKentry(core, 0, inf->rect);
        show_pixmap(cc);
        return;
    }

    Ktnsbar *bars[2] = {inf->hsbar, inf->vsbar};
    for (Ktnsbar *b : bars) {
        if (!b)
            continue;
        bar_colours(b, canv);
        TKdisplay(core, 0, b);
    }
    char *bg = panel_colour(core, canv->cc);
    if (cc && pixmap_panel(cc)) {
        if (bg != kKeep && bg != cc->bg) {
            cc->bg = bg;
            new_pixmap(cc);
        }
    } else if (cc && panel_alive(cc)) {
        if (bg != cc->bg) {
            Ktpanel d = panel_org;
            d.type = cc->type;
            d.wx = cc->wx;
            d.wy = cc->wy;
            d.ww = cc->ww;
            d.wh = cc->wh;
            d.bg = bg;
            d.cid = -1;
            TKchgpanel(cc, &d);
        }
        TKcripset(cc, canv->dx, canv->dy, g.dw, g.dh);
    }
    if (inf->rect) {
        inf->rect->c1 = draw_colour(canv->pc);
        inf->rect->c2 = draw_colour(canv->hc);
        inf->rect->c3 = draw_colour(canv->bc);
        TKdisplay(core, 0, inf->rect);
    }
    show_pixmap(cc);
}

/*
 * TKcanv --
 *      Draw (0), erase (1) or redraw (2) an entered canvas.  The first
 *      draw builds it, later mode-0 draws bring it up to date.  Erasing
 *      hides it: the clip window is unmapped and the frame and bars are
 *      taken out of the panel, all kept for the next draw.  A redraw does
 *      nothing: the canvas's panels redraw themselves.
 */
void TKcanv(Ktcore *core, int mode, Ktcanv *canv)
{
    if (!core || !canv || !canv->hed.id)
        return;
    int x = canv->x, y = canv->y, w = canv->w, h = canv->h;
    TKgeometry(core, &canv->hed, &x, &y, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    Ktcvinf *inf = inf_of(canv);
    if (mode == 1) {
        if (!inf || inf->flg != 1)
            return;
        if (inf->mcore && panel_alive(inf->mcore))
            TKmapping(inf->mcore, 0);
        inf->flg = 0;
        if (inf->rect && inf->rect->hed.id)
            TKdelete(core, 0, inf->rect);
        if (inf->vsbar && inf->vsbar->hed.id)
            TKdelete(core, 0, inf->vsbar);
        if (inf->hsbar && inf->hsbar->hed.id)
            TKdelete(core, 0, inf->hsbar);
        return;
    }
    if (!inf) {
        TKcvinf(core, 0, canv);
        return;
    }
    if (mode == 0)
        TKcvchng(core, canv);
    else if (inf->flg == 1)
        show_pixmap(inf->ccore);
}

/*
 * TKentcanv --
 *      Enter (0: the canvas is built when it is not yet) or remove (1: it
 *      is freed with everything on its drawing panel) a canvas.
 */
void TKentcanv(Ktcore *core, int mode, Ktcanv *canv)
{
    if (!core || !canv)
        return;
    int x = canv->x, y = canv->y, w = canv->w, h = canv->h;
    TKgeometry(core, &canv->hed, &x, &y, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    if (mode == 0) {
        if (!canv->inf)
            TKcvinf(core, 0, canv);
    } else if (mode == 1) {
        TKcvinf(core, 1, canv);
    }
}

/* The drawing panel, NULL before the canvas is built. */
Ktcore *TKcanvcore(Ktcanv *canv)
{
    return canv && inf_of(canv) ? inf_of(canv)->ccore : NULL;
}

/* The clip window, NULL before building or on a pixmap panel. */
Ktcore *TKclipcore(Ktcanv *canv)
{
    return canv && inf_of(canv) ? inf_of(canv)->mcore : NULL;
}

/* The vertical bar for repeat modes 0 to 3, the horizontal for 4 to 7. */
Ktnsbar *TKcanvsbar(Ktcanv *canv, int mode)
{
    Ktcvinf *inf = canv ? inf_of(canv) : NULL;
    if (!inf)
        return NULL;
    if (mode >= 0 && mode <= 3)
        return inf->vsbar;
    if (mode >= 4 && mode <= 7)
        return inf->hsbar;
    return NULL;
}

/*
 * TKcanvinc --
 *      Set the arrow steps of the horizontal (iw) and vertical (ih) bars
 *      of a built canvas: cut to 0 .. the bar's visible length when the
 *      bar exists, handed to it and kept for bars made later.
 */
void TKcanvinc(Ktcanv *canv, int iw, int ih)
{
    Ktcvinf *inf = canv ? inf_of(canv) : NULL;
    if (!inf)
        return;
    if (inf->vsbar) {
        if (ih < 0)
            ih = 0;
        if (ih > inf->vsbar->bl)
            ih = inf->vsbar->bl;
        TKnsbarinc(inf->vsbar, ih);
    }
    inf->ih = ih;
    if (inf->hsbar) {
        if (iw < 0)
            iw = 0;
        if (iw > inf->hsbar->bl)
            iw = inf->hsbar->bl;
        TKnsbarinc(inf->hsbar, iw);
    }
    inf->iw = iw;
}

namespace {

/* Scroll to bp along one axis; the bar's id is the canvas. */
int scroll(int bp, Ktnsbar *sbar, bool vertical)
{
    Ktcanv *canv = sbar ? (Ktcanv *)sbar->id : NULL;
    Ktcvinf *inf = canv ? inf_of(canv) : NULL;
    if (!inf)
        return 0;
    int *cur = vertical ? &inf->dy : &inf->dx;
    if (bp == *cur)
        return 0;
    *cur = bp;
    if (vertical)
        canv->dy = bp;
    else
        canv->dx = bp;
    Ktcore *cc = inf->ccore;
    if (!cc)
        return 0;
    if (pixmap_panel(cc)) {
        cc->ix = inf->dx;
        cc->iy = inf->dy;
        TKdisplay(cc, 2, NULL);
    } else if (panel_alive(cc)) {
        cc->wx = -inf->dx;
        cc->wy = -inf->dy;
        XMoveWindow(cc->dis, cc->kit, -inf->dx, -inf->dy);
        TKcripset(cc, inf->dx, inf->dy, inf->dw, inf->dh);
    }
    return 0;
}

}  // namespace

/* The vertical bar's callback: the content follows the new position. */
static int TKcv_vsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return scroll(bp, sbar, true);
}

/* The horizontal bar's callback. */
static int TKcv_hsb(Ktcore *core, int bp, Ktnsbar *sbar)
{
    (void)core;
    return scroll(bp, sbar, false);
}
