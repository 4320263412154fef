/*
 * kitmod019.cpp - the new-style menu (NMENU, type 25): menu bars, menu
 * buttons and pop-up menus whose panes hold a grid of items, with
 * cascades, headings, separators, blank cells, greyed and checked items.
 *
 * The menu object is an invisible region, a menu button with a down
 * arrow, a bar button, or nothing (a pop-up the application opens).  Its
 * panes open in pop-up panels of their own: the root pane grabs pointer
 * and keyboard and holds two regions covering the whole plane, so that
 * every press, release and motion reaches the menu; cascade panes open
 * from cascade items to any depth.  A press-drag-release and a
 * click-move-click both choose.  The callbacks subb (a pane is about to
 * open, or is active again) and sube (the menu closed, with the chosen
 * item's id or -1) report to the application.
 *
 * Each open pane has a runtime record (Ktminf): its panel, the objects
 * of its cells, a cell table (column-major) and the links to its parent
 * and child pane.
 */
#include "kitmod.h"

#include <cstdlib>
#include <cstring>

KIT_MODULE_VERSION(kitmod019, "Version 3.0.13-071227  Update '07.12.27");

static int TKnmpoit(Ktcore *core, int x, int y, int type, Ktpoit *poit);
static int TKnmmove(Ktcore *core, int x, int y, Ktmove *move);
static int TKnmtpoit(Ktcore *core, int x, int y, int type, Ktpoit *poit);
static int TKnmtmove(Ktcore *core, int x, int y, Ktmove *move);
static int TKnmbutn(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
static Ktminf *TKnmsel(int type, Ktminf *minf, int x, int y);

namespace {

char kBack[] = "back";
char kBlack[] = "#000000000";
char kWhite[] = "#255255255";
char kAppName[] = "menu";
char kEmpty[] = "";

/* Templates of a pane's objects. */
Ktrect cell_org = {{KORECT, NULL, 261}, 4, 0, 0, 0, 0, 1, NULL, NULL, NULL};
Ktrect grey_org = {{KORECT, NULL, 261}, 7, 0, 0, 0, 0, 5, NULL, NULL, NULL};
Kttext text_org = {{KOTEXT, NULL, 261}, 1, 0, 0, 0, 1, NULL, NULL, 0, NULL};
Ktimag imag_org = {{KOIMAG, NULL, 261}, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, NULL};
Ktpoly check_org = {{KOPOLY, NULL, 261}, 2, GXcopy, 0, 0, 10, NULL, NULL, NULL};
Ktline arrow_org = {{KOLINE, NULL, 261}, 0, GXcopy, 0, 0, NULL, 2, NULL};
Ktbutn title_org = {{711, NULL, 261}, 0, 0, 0, 0, 20, 2, 0, NULL, NULL, NULL, NULL, NULL,
                    NULL, NULL, 0, TKnmbutn, NULL, 0, NULL, NULL};
Ktpoit pane_poit_org = {{KOPOIT, NULL, 261}, 0, -1280, -1024, 2560, 2048, 0, TKnmpoit, NULL};
Ktmove2 pane_move_org = {{KOMOVE, NULL, 261}, 0, -1280, -1024, 2560, 2048, TKnmmove, NULL, NULL};
Ktpoit title_poit_org = {{KOPOIT, NULL, 261}, 256, 0, 0, 0, 20, 0, TKnmtpoit, NULL};
Ktmove2 title_move_org = {{KOMOVE, NULL, 261}, 256, -1280, -1024, 2560, 2048, TKnmtmove, NULL,
                          NULL};
Ktpanel panel_org = {-1, 0, 0, 0, 0, 1, 0, 0, 0, kAppName, NULL, NULL, NULL, kBlack, NULL, 0};

/* The check mark, relative to its origin. */
const Ktptdt check_points[10] = {{1, 6}, {1, 8}, {5, 12}, {9, 6}, {12, 2},
                                 {9, 5}, {8, 5}, {5, 8}, {4, 8}, {2, 6}};

using kit::copy_of;

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

bool takes_cell(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 7;
}

/* Items that can be highlighted and chosen. */
bool choosable(const Ktmitem *it)
{
    return it && it->type >= 1 && it->type <= 3 && it->flg != 0;
}

/* Screen position of a pane's window inside its border, and its size. */
void pane_box(const Ktminf *p, int *x, int *y, int *w, int *h)
{
    Ktcore *m = p->mcore;
    *x = m->wx + m->bw;
    *y = m->wy + m->bw;
    *w = m->ww;
    *h = m->wh;
}

Ktminf *root_of(Ktminf *p)
{
    while (p && p->back)
        p = p->back;
    return p;
}

bool panel_alive(Ktcore *core)
{
    return core && TKchkcore2(core) && core->stat >= 0;
}

/* The cell background of a cell: flat, or raised when highlighted. */
void shade(Ktminf *p, Ktmtree *cell, bool on)
{
    Ktrect *r = (Ktrect *)cell->obj[0];
    Ktmpane *pane = p->pane;
    r->c2 = on ? pane->hc : pane->pc;
    r->c3 = on ? pane->bc : pane->pc;
}

/* Screen size of the menu's display. */
void screen(Ktcore *core, int *sw, int *sh)
{
    *sw = core->root->rw;
    *sh = core->root->rh;
}

/* Hold an anchor on the screen for a pane of pw x ph centred on it. */
void hold_on_screen(Ktcore *core, int pw, int ph, int *ax, int *ay)
{
    int sw, sh;
    screen(core, &sw, &sh);
    if (*ay + ph > sh)
        *ay = sh - ph;
    if (*ax - pw / 2 < 0)
        *ax = pw / 2;
    else if (*ax + pw / 2 > sw)
        *ax = sw - pw / 2;
}

/* Draw (or, drawn again, take away) the outline of a pane being dragged
   by its title: XOR on the root window over every window. */
void drag_outline(Ktminf *p)
{
    Ktcore *m = p->mcore;
    Ktinf *inf = m->inf;
    char *c = BlackPixel(m->dis, m->root->scr) != 0 ? kBlack : kWhite;
    TKfunctionset(m, GXxor);
    TKpatternset(m, 0);
    TKcolorset(m, c, c);
    XSetSubwindowMode(m->dis, m->gc, IncludeInferiors);
    XDrawRectangle(m->dis, m->root->root, m->gc, inf->wx, inf->wy, (unsigned)inf->ww,
                   (unsigned)inf->wh);
    XSetSubwindowMode(m->dis, m->gc, ClipByChildren);
    TKfunctionset(m, GXcopy);
}

/* Close the menu from outside a choice: panes closed, the owner panel's
   cursor back and its press forgotten when it is the menu's.  The item
   that was highlighted (or NULL) is returned. */
Ktmitem *close_panes(Ktcore *core, Ktnmenu *menu)
{
    Ktmitem *item = NULL;
    if (menu->inf)
        TKdelmenu(core, menu->inf);
    if (menu->event) {
        item = menu->event->item;
        menu->event->item = NULL;
    }
    if (panel_alive(core)) {
        TKusrcursor(core);
        if (core->point && menu->event && core->point == (QID)menu->event) {
            core->point = NULL;
            core->mask = 0;
        }
    }
    menu->flg = 0;
    menu->inf = NULL;
    return item;
}

/* Redraw the menu object when it is still entered in a live panel. */
void redraw(Ktcore *core, Ktnmenu *menu)
{
    if (panel_alive(core) && TKobjchk(core, (Ktobj *)menu))
        TKdisplay(core, 0, menu);
}

}  // namespace

/*
 * TKbtmask --
 *      Grey a rectangle: the panel background through stipple 5, with the
 *      copy function; solid filling again afterwards.
 */
void TKbtmask(Ktcore *core, int x, int y, int w, int h)
{
    if (!core || w <= 0 || h <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKcolorset(core, kBack, kBack);
    TKfillset(core, FillStippled, core->ptn ? core->ptn[5] : (Pixmap)~0UL);
    XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
    TKfillset(core, FillSolid, core->ptn ? core->ptn[0] : (Pixmap)~0UL);
}

/*
 * TKnmenu --
 *      Draw (0, 2) or erase (1) the menu object.  A menu button (mode 1)
 *      is a raised button, sunken while open, with a down arrow and its
 *      label; a bar button (mode 3) a button with a centred label; both
 *      are greyed when disabled.  A pop-up (mode 2) set open by the
 *      application (flg 1) opens its root pane here, centred on the
 *      object's x at its y.  Erasing closes open panes and reports the
 *      highlighted item (or -1) to sube.  The hit record follows the
 *      object's geometry.
 */
void TKnmenu(Ktcore *core, int mode, Ktnmenu *menu)
{
    if (!core || !menu)
        return;
    int x = menu->x, y = menu->y, w = menu->w, h = menu->h;
    TKgeometry(core, &menu->hed, &x, &y, &w, &h);
    if (menu->event) {
        menu->event->x = x;
        menu->event->y = y;
        menu->event->w = w;
        menu->event->h = h;
    }
    if (mode == 1) {
        if ((menu->mode == 1 || menu->mode == 3) && w > 0 && h > 0) {
            TKfunctionset(core, GXcopy);
            TKpatternset(core, 0);
            TKcolorset(core, kBack, kBack);
            XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
        }
        if (menu->inf) {
            Ktmitem *item = close_panes(core, menu);
            if (menu->sube)
                menu->sube(core, item ? (int)item->id : -1, menu, menu->pane);
        }
        return;
    }

    bool open = menu->flg == 1;
    int fw, fh;
    kit::font_cell(core, menu->font, &fw, &fh);
    int xi = x + menu->wh, yi = y + menu->wh, wi = w - 2 * menu->wh, hi = h - 2 * menu->wh;
    if (menu->mode == 1) {
        TKdrawbtn(core, open ? 5 : 4, x, y, w, h, menu->wh, menu->pc, menu->hc, menu->bc);
        int r = xi + wi, A = yi + (hi - fh) / 2;
        if (fw > 0 && 2 * fw < wi && fh < hi) {
            TKfunctionset(core, GXcopy);
            TKpatternset(core, 0);
            TKcolorset(core, menu->hc, menu->hc);
            XDrawLine(core->dis, target(core), core->gc, r - 3, A + 1, r - fw - 1, A + fh - 2);
            XPoint pts[3] = {{(short)(r - fw - 2), (short)(A + fh - 2)},
                             {(short)(r - 2 * fw), (short)(A + 1)},
                             {(short)(r - 3), (short)(A + 1)}};
            TKcolorset(core, menu->bc, menu->bc);
            XDrawLines(core->dis, target(core), core->gc, pts, 3, CoordModeOrigin);
        }
        if (menu->sym && fw > 0) {
            int l = chrlen(menu->sym);
            if (l > wi / fw - 2)
                l = wi / fw - 2;
            if (l > 0)
                TKwtext(core, 0, menu->sc, menu->pc, xi + (wi - (l + 2) * fw) / 2, A,
                        menu->font, menu->sym, TKctext(menu->sym, l));
        }
    } else if (menu->mode == 3) {
        bool flat = open && menu->wh < 1;
        TKdrawbtn(core, open ? 5 : 4, x, y, w, h, menu->wh, flat ? menu->hc : menu->pc, menu->hc,
                  menu->bc);
        if (menu->sym && fw > 0) {
            int l = chrlen(menu->sym);
            if (l > wi / fw)
                l = wi / fw;
            if (l > 0)
                TKwtext(core, 0, flat ? menu->bc : menu->sc, flat ? menu->hc : menu->pc,
                        xi + (wi - l * fw) / 2, yi + (hi - fh) / 2, menu->font, menu->sym,
                        TKctext(menu->sym, l));
        }
    }
    if ((menu->mode == 1 || menu->mode == 3) && menu->flg == -1)
        TKbtmask(core, x, y, w, h);

    if (menu->mode == 2 && menu->flg == 1 && menu->pane && !menu->inf &&
        TKobjchk(core, (Ktobj *)menu)) {
        Window r = 0;
        int gx = 0, gy = 0;
        unsigned gw = 0, gh = 0, gb = 0, gd = 0;
        TKGetGeometry(core->dis, core->kit, &r, &gx, &gy, &gw, &gh, &gb, &gd);
        int ax = gx + (int)gb + x, ay = gy + (int)gb + y;
        hold_on_screen(core, menu->pane->w, menu->pane->h, &ax, &ay);
        Ktminf *p = TKmkmenu(0, core, menu, menu->pane, ax - menu->pane->w / 2, ay, 0);
        if (p) {
            TKcursor(core, KTmenucur);
            p->sel = NULL;
            p->id = (XID)-1;
            menu->inf = p;
            if (menu->event)
                menu->event->item = NULL;
            if (core->point) {
                core->point = NULL;
                core->mask = 0;
                p->mode = 0;
            } else {
                p->mcore->point = NULL;
                p->mcore->mask = 0;
                p->mode = 1;
            }
        }
    }
}

/*
 * TKentnmenu --
 *      Mode 0 puts the menu's hit record (type 25) at the head of the
 *      panel's hit areas.  Mode 1 closes open panes without reporting,
 *      gives the panel its cursor back, forgets the panel's press when it
 *      is the menu's, and takes the record out and frees it.
 */
void TKentnmenu(Ktcore *core, int mode, Ktnmenu *menu)
{
    if (!core || !menu)
        return;
    if (mode == 0) {
        if (menu->event)
            return;
        Ktevnmn *ev = (Ktevnmn *)CQenq(&core->evpt, NULL, sizeof(Ktevnmn));
        ev->type = KONMENU;
        ev->menu = menu;
        menu->event = ev;
        int x = menu->x, y = menu->y, w = menu->w, h = menu->h;
        TKgeometry(core, &menu->hed, &x, &y, &w, &h);
        ev->x = x;
        ev->y = y;
        ev->w = w;
        ev->h = h;
        return;
    }
    if (mode != 1 || !menu->event)
        return;
    close_panes(core, menu);
    kit::drop_hit(core, (QID)menu->event);
    menu->event = NULL;
}

/*
 * TKevnmenu --
 *      Press and release on the menu object.  A press with one of the
 *      menu's buttons opens the root pane: at the pointer (region), below
 *      the button and centred on it (menu button), or below it from its
 *      left edge (bar button), held on the screen; subb may refuse with a
 *      non-zero result, which is then the result.  Pop-ups and disabled
 *      menus decline presses (-1).  A release reaches the object only when
 *      the pane's grab did not take it: it chooses the highlighted item,
 *      if any, else it lets the pane wait for the next press.  sube's
 *      result, or 0.
 */
int TKevnmenu(Ktcore *core, XEvent *event, Ktevnmn *evmn)
{
    if (!core || !event || !evmn || !evmn->menu)
        return -1;
    Ktnmenu *menu = evmn->menu;
    XButtonEvent *ev = &event->xbutton;
    if (ev->type == ButtonPress) {
        if (menu->flg == -1 || (menu->mode != 0 && menu->mode != 1 && menu->mode != 3))
            return -1;
        if (!menu->pane)
            return 0;
        unsigned long bit = kit::button_bit(ev->button);
        if (menu->flg != 0 || !(bit & (unsigned long)(unsigned)menu->mask))
            return 0;
        Ktmpane *pane = menu->pane;
        int ox = ev->x_root - ev->x, oy = ev->y_root - ev->y;
        int ax, ay;
        switch (menu->mode) {
        case 1:
            ax = ox + evmn->x + evmn->w / 2;
            ay = oy + evmn->y + evmn->h;
            break;
        case 3:
            ax = ox + evmn->x + pane->w / 2;
            ay = oy + evmn->y + evmn->h;
            break;
        default:
            ax = ev->x_root;
            ay = ev->y_root;
            break;
        }
        hold_on_screen(core, pane->w, pane->h, &ax, &ay);
        if (menu->subb) {
            int r = menu->subb(core, -1, menu, pane);
            if (r != 0)
                return r;
        }
        Ktminf *p = TKmkmenu(0, core, menu, pane, ax - pane->w / 2, ay, 0);
        if (p)
            p->id = (XID)-1;
        TKcursor(core, KTmenucur);
        menu->inf = p;
        menu->flg = 1;
        evmn->item = NULL;
        redraw(core, menu);
        return 0;
    }
    if (ev->type != ButtonRelease)
        return 0;
    int r = 0;
    if (menu->flg == 1 && evmn->item) {
        Ktmitem *item = evmn->item;
        evmn->item = NULL;
        if (menu->inf)
            TKdelmenu(core, menu->inf);
        menu->inf = NULL;
        if (panel_alive(core))
            TKusrcursor(core);
        menu->flg = 0;
        if (menu->sube)
            r = menu->sube(core, (int)item->id, menu, menu->pane);
    } else if (menu->inf) {
        menu->inf->mcore->point = NULL;
        menu->inf->mcore->mask = 0;
    } else {
        menu->flg = 0;
        if (panel_alive(core))
            TKusrcursor(core);
    }
    redraw(core, menu);
    return r;
}

/*
 * TKmkmenu --
 *      Open one pane at root position x, y and return its runtime record:
 *      the items laid out in equal cells, one column per column break,
 *      with a title bar when the pane has a title.  The root pane (type 0)
 *      grabs pointer and keyboard and holds the regions that see every
 *      press, release and motion; its outstanding press is the pane region
 *      with the button held on the menu's panel, so that the release of
 *      the opening press reaches it.  NULL when the pane has no items, no
 *      row (only column breaks), or cells less than a pixel in size.
 */
Ktminf *TKmkmenu(int type, Ktcore *core, Ktnmenu *menu, Ktmpane *pane, int x, int y, int nest)
{
    if (!core || !core->root || !menu || !pane || !pane->item)
        return NULL;
    int wc = 1, hc = 0, rows = 0;
    for (Ktmitem *it = pane->item; it->type != 0; it++) {
        if (it->type == 5) {
            wc++;
            rows = 0;
        } else if (takes_cell(it->type)) {
            rows++;
            if (rows > hc)
                hc = rows;
        }
    }
    int oy = pane->titl ? 20 : 0;
    if (hc == 0 || pane->w / wc < 1 || (pane->h - oy) / hc < 1)
        return NULL;
    int w = pane->w / wc, h = (pane->h - oy) / hc;
    int fw, fh;
    kit::font_cell(core, pane->font, &fw, &fh);
    int cw = fw > 0 ? (w - 4) / fw : 0;

    Ktminf *p = (Ktminf *)TKmalloc(sizeof(Ktminf));
    p->tree = (Ktmtree *)TKmalloc((int)sizeof(Ktmtree) * wc * hc);
    p->obj = (Ktobj **)TKmalloc((int)sizeof(Ktobj *) * (6 * wc * hc + 4));
    p->menu = menu;
    p->pane = pane;
    p->ocore = core;
    p->oy = oy;
    p->w = w;
    p->h = h;
    p->wc = wc;
    p->hc = hc;
    p->ino = -1;
    p->type = type;
    p->nest = nest;
    Ktobj **o = p->obj;
    int n = 0;

    auto text = [&](Ktmitem *it, int px, int py, int most) {
        Kttext *t = copy_of(text_org);
        int len = it->sym ? chrlen(it->sym) : 0;
        int l = len < most ? len : most;
        if (l < 0)
            l = 0;
        t->x = px + (w - l * fw) / 2;
        t->y = py + (h - fh) / 2;
        t->c = l;
        t->fc = it->sc;
        t->bc = pane->pc;
        t->font = pane->font;
        t->text = it->sym ? it->sym : kEmpty;
        o[n++] = (Ktobj *)t;
        return t;
    };
    auto rect = [&](int mode, int rx, int ry, int rw, int rh, char *c2, char *c3) {
        Ktrect *r = copy_of(mode == 7 ? grey_org : cell_org);
        r->mode = mode;
        r->x = rx;
        r->y = ry;
        r->w = rw;
        r->h = rh;
        r->c1 = pane->pc;
        r->c2 = c2;
        r->c3 = c3;
        o[n++] = (Ktobj *)r;
    };
    auto line = [&](char *col, int np, const int *xy) {
        Ktline *l = copy_of(arrow_org);
        l->col = col;
        l->pc = np;
        l->pt = (Ktptdt *)TKmalloc((int)sizeof(Ktptdt) * np);
        for (int i = 0; i < np; i++) {
            l->pt[i].x = (short)xy[2 * i];
            l->pt[i].y = (short)xy[2 * i + 1];
        }
        o[n++] = (Ktobj *)l;
    };

    int col = 0, row = 0;
    for (Ktmitem *it = pane->item; it->type != 0; it++) {
        if (it->type == 5) {
            col++;
            row = 0;
            continue;
        }
        if (!takes_cell(it->type))
            continue;
        int px = col * w, py = row * h + oy;
        if (it->type <= 3) {
            Ktmtree *cell = &p->tree[col * hc + row];
            cell->item = it;
            cell->obj = &o[n];
            rect(4, px + 1, py + 1, w - 2, h - 2, pane->pc, pane->pc);
        }
        switch (it->type) {
        case 1:
            text(it, px, py, cw);
            break;
        case 2: {
            Ktbitmap *bm = (Ktbitmap *)it->sym;
            int bw = 0, bh = 0;
            if (bm)
                TKbitmapsize(core, bm, &bw, &bh, NULL, NULL);
            if (bm && w > 4 && h > 4) {
                Ktimag *im = copy_of(imag_org);
                im->mode = bm->type;
                im->name = bm->data;
                im->x = px + (w - bw) / 2;
                im->y = bh > h - 4 ? py + 2 : py + (h - bh) / 2;
                im->w = bw;
                im->h = bh;
                im->fc = it->sc;
                im->bc = pane->pc;
                o[n++] = (Ktobj *)im;
            }
            break;
        }
        case 3: {
            Kttext *t = text(it, px, py, cw - 2);
            if (it->sym && chrlen(it->sym) > cw - 2)
                t->x = px + (w - cw * fw) / 2;
            int A = py + (h - fh) / 2, R = px + w - 4, L = px + w - 2 * fw - 1;
            int Y = A + fh / 2 - (fh % 2 == 0 ? 1 : 0);
            int l1[] = {L, A + fh - 2, R, A + fh / 2};
            int l2[] = {R, Y, L, A + 1, L, A + fh - 2};
            line(pane->hc, 2, l1);
            line(pane->bc, 3, l2);
            break;
        }
        case 4:
            text(it, px, py, cw);
            rect(4, px + 1, py + h - 3, w - 2, 2, pane->hc, pane->bc);
            break;
        case 7:
            rect(5, px + 2, py + h / 2 - 1, w - 4, 2, pane->hc, pane->bc);
            break;
        default:
            break;
        }
        if (it->type <= 3 && it->flg == 0)
            rect(7, px + 1, py + 1, w - 2, h - 2, NULL, NULL);
        if ((it->type == 1 || it->type == 2) && it->flg == 2) {
            Ktpoly *c = copy_of(check_org);
            c->x = px + 2;
            c->y = py + h / 2 - 7;
            c->pt = (Ktptdt *)TKmalloc((int)sizeof(check_points));
            memcpy(c->pt, check_points, sizeof(check_points));
            c->c1 = c->c2 = it->sc;
            o[n++] = (Ktobj *)c;
        }
        row++;
    }

    if (pane->titl) {
        Ktbutn *b = copy_of(title_org);
        b->w = pane->w;
        b->sym = pane->titl;
        b->pc1 = b->pc2 = pane->pc;
        b->hc1 = pane->hc;
        b->hc2 = pane->bc;
        b->sc1 = b->sc2 = menu->sc;
        p->butn = b;
        o[n++] = (Ktobj *)b;
    }
    Ktpoit *ppoit = NULL;
    if (type == 0) {
        ppoit = copy_of(pane_poit_org);
        ppoit->butn = menu->mask;
        ppoit->pid = (XID)p;
        Ktmove2 *pmove = copy_of(pane_move_org);
        pmove->mask = menu->mask;
        pmove->inf = p;
        o[n++] = (Ktobj *)ppoit;
        o[n++] = (Ktobj *)pmove;
    }
    o[n] = NULL;

    Ktpanel pd = panel_org;
    pd.wx = x;
    pd.wy = y;
    pd.ww = pane->w;
    pd.wh = pane->h;
    pd.bg = pane->pc;
    pd.tl = pane->pc;
    pd.cid = KTmenucur;
    Ktcore *m = TKopen(core->root, 0, &pd);
    p->mcore = m;
    if (!m) {
        for (int i = 0; i < n; i++) {
            int t = TKotype(o[i]->type);
            if (t == KOLINE)
                free(((Ktline *)o[i])->pt);
            else if (t == KOPOLY)
                free(((Ktpoly *)o[i])->pt);
            free(o[i]);
        }
        free(p->obj);
        free(p->tree);
        free(p);
        return NULL;
    }
    TKentry(m, 1, p->obj);

    if (type == 0) {
        XGrabKeyboard(m->dis, m->kit, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XGrabPointer(m->dis, m->kit, False, 0x207C, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime);
        m->point = (QID)ppoit->event;
        m->mask = core->mask;
    }

    if (pane->titl) {
        Ktpoit *tp = copy_of(title_poit_org);
        tp->w = pane->w;
        tp->pid = (XID)p;
        Ktmove2 *tm = copy_of(title_move_org);
        tm->inf = p;
        p->poit = tp;
        p->move = (Ktmove *)tm;
        /* a cascade's title lies in the root pane's panel, where every
           event of the grab arrives */
        Ktcore *rm = m;
        if (type != 0) {
            Ktminf *rootp = menu->inf;
            rm = rootp ? rootp->mcore : NULL;
            if (rm) {
                tp->x = x - rm->wx;
                tp->y = y - rm->wy;
            }
        }
        if (rm)
            TKentry(rm, 0, tp);
    }
    XFlush(m->dis);
    return p;
}

/*
 * TKdelmenu --
 *      Close a pane and every pane opened from it, deepest first: panels,
 *      objects, cell tables, title regions and records.  The parent, if
 *      any, is in use again with nothing highlighted; closing the root pane
 *      leaves the menu without panes (and ends the grabs).
 */
void TKdelmenu(Ktcore *core, Ktminf *minf)
{
    (void)core;
    if (!minf)
        return;
    Ktminf *parent = minf->back;
    Ktminf *rootp = root_of(minf);
    Ktnmenu *menu = minf->menu;
    Ktcore *rm = rootp->mcore;
    Ktminf *p = minf;
    while (p->fore)
        p = p->fore;
    for (;;) {
        Ktminf *back = p->back;
        bool last = p == minf;
        bool alive = panel_alive(p->mcore);
        Ktmove *tm = p->move;
        if (tm && tm->hed.id && alive && panel_alive(rm)) {
            /* a drag by the title was under way: its outline goes */
            drag_outline(p);
        }
        if (alive) {
            TKdelete(p->mcore, 1, p->obj);
            TKclose(p->mcore);
        }
        for (Ktobj **o = p->obj; *o; o++) {
            int t = TKotype((*o)->type);
            if (t == KOLINE)
                free(((Ktline *)*o)->pt);
            else if (t == KOPOLY)
                free(((Ktpoly *)*o)->pt);
            free(*o);
        }
        free(p->obj);
        free(p->tree);
        if (panel_alive(rm)) {
            if (p->poit && TKobjchk(rm, (Ktobj *)p->poit))
                TKdelete(rm, 0, p->poit);
            if (tm && TKobjchk(rm, (Ktobj *)tm))
                TKdelete(rm, 0, tm);
        }
        free(p->poit);
        free(tm);
        free(p);
        if (last)
            break;
        p = back;
    }
    if (parent) {
        parent->fore = NULL;
        parent->mode = 1;
        parent->ino = -1;
        if (parent->sel) {
            shade(parent, parent->sel, false);
            if (panel_alive(parent->mcore))
                TKdisplay(parent->mcore, 1, parent->sel->obj);
            parent->sel = NULL;
        }
    } else if (menu) {
        menu->inf = NULL;
    }
}

/*
 * TKnmsel --
 *      Follow the pointer (root coordinates x, y) over the open panes of
 *      the menu whose root pane is minf, for a press (4), release (5) or
 *      motion (6).  Cascades the pointer went back out of are closed (to
 *      the left of a cascade for presses and motion, outside it for a
 *      release) and subb told which pane is active again; the cell under
 *      the pointer in the active pane is highlighted when its item can be
 *      chosen, and becomes the menu's item; a cascade item opens its pane
 *      on a release or when the pointer passes its arrow end.  Returns the
 *      active pane.
 */
static Ktminf *TKnmsel(int type, Ktminf *minf, int x, int y)
{
    Ktnmenu *menu = minf->menu;
    Ktcore *core = minf->ocore;
    Ktevnmn *evmn = menu->event;
    Ktminf *p = minf;
    while (p->fore)
        p = p->fore;
    bool closed = false;
    while (p != minf) {
        int wx, wy, ww, wh;
        pane_box(p, &wx, &wy, &ww, &wh);
        bool stop = type == ButtonRelease
                        ? (wx <= x && x < wx + ww && wy <= y && y < wy + wh)
                        : x >= wx;
        if (stop)
            break;
        Ktminf *back = p->back;
        TKdelmenu(core, p);
        closed = true;
        p = back;
    }
    if (closed && menu->subb)
        menu->subb(core, (int)p->id, menu, p->pane);
    if (type != ButtonRelease)
        p->mode = 1;

    int wx, wy, ww, wh;
    pane_box(p, &wx, &wy, &ww, &wh);
    int idx = -1, column = 0, row = 0;
    if (wx <= x && x < wx + ww && wy <= y && y < wy + wh) {
        column = (x - wx) / p->w;
        row = (y - p->oy - wy) / p->h;
        if (column >= 0 && column < p->wc && row >= 0 && row < p->hc)
            idx = column * p->hc + row;
    }
    if (idx != p->ino) {
        int old = p->ino;
        p->ino = idx;
        if (old >= 0 && choosable(p->tree[old].item)) {
            shade(p, &p->tree[old], false);
            if (evmn)
                evmn->item = NULL;
            p->sel = NULL;
        }
        if (idx >= 0 && choosable(p->tree[idx].item)) {
            shade(p, &p->tree[idx], true);
            if (evmn)
                evmn->item = p->tree[idx].item;
            p->sel = &p->tree[idx];
        }
        TKdisplay(p->mcore, 1, p->obj);
    }
    if (idx < 0) {
        if (evmn)
            evmn->item = NULL;
        return p;
    }
    Ktmitem *it = evmn ? evmn->item : NULL;
    if (it && it->type == 3 && it->pane) {
        int fw, fh;
        kit::font_cell(core, p->pane->font, &fw, &fh);
        int b = wx + (column + 1) * p->w - 2 * fw - 2;
        if (type == ButtonRelease || x > b) {
            /* placed by the outer corners: the cascade's inside is level
               with the row */
            Ktmpane *cp = (Ktmpane *)it->pane;
            int bw = p->mcore->bw;
            int left = b - bw, top = wy - bw + row * p->h + p->oy;
            int sw, sh;
            screen(core, &sw, &sh);
            if (top + cp->h > sh)
                top = sh - cp->h;
            if (left < 0)
                left = 0;
            else if (left + cp->w > sw)
                left = sw - cp->w;
            if (menu->subb && menu->subb(core, (int)it->id, menu, cp) != 0)
                return p;
            Ktminf *c = TKmkmenu(1, core, menu, cp, left, top, p->nest + 1);
            if (c) {
                c->id = it->id;
                p->fore = c;
                c->back = p;
                p->mode = 2;
                evmn->item = NULL;
            }
        }
    }
    return p;
}

/*
 * TKnmpoit --
 *      The root pane's region callback, for every press and release of
 *      the menu's buttons on the screen.  A release that completes the
 *      opening click leaves the menu open; a release in use chooses the
 *      highlighted item (or nothing, -1), closes every pane and reports to
 *      sube; with a cascade just opened nothing closes.  sube's result, or
 *      0.
 */
static int TKnmpoit(Ktcore *core, int x, int y, int type, Ktpoit *poit)
{
    Ktminf *rootp = (Ktminf *)poit->pid;
    if (!rootp)
        return 0;
    int rx = x + core->wx + core->bw, ry = y + core->wy + core->bw;
    if (type == ButtonPress) {
        TKnmsel(ButtonPress, rootp, rx, ry);
        return 0;
    }
    if (type != ButtonRelease)
        return 0;
    Ktnmenu *menu = rootp->menu;
    Ktcore *owner = rootp->ocore;
    Ktminf *p = TKnmsel(ButtonRelease, rootp, rx, ry);
    int r = 0;
    if (p->mode == 0) {
        p->mode = 1;
    } else if (p->mode == 1 && menu->flg == 1) {
        Ktmpane *pane = p->pane;
        TKdelmenu(owner, rootp);
        Ktmitem *item = menu->event ? menu->event->item : NULL;
        if (menu->event)
            menu->event->item = NULL;
        if (panel_alive(owner)) {
            TKusrcursor(owner);
            owner->point = NULL;
            owner->mask = 0;
        }
        /* closed before sube runs, which may open the menu again */
        menu->flg = 0;
        menu->inf = NULL;
        if (menu->sube)
            r = menu->sube(owner, item ? (int)item->id : -1, menu, pane);
    }
    redraw(owner, menu);
    return r;
}

/*
 * TKnmmove --
 *      The root pane's motion region: while a button of the menu is held,
 *      the pointer is followed over the panes.  0.
 */
static int TKnmmove(Ktcore *core, int x, int y, Ktmove *move)
{
    Ktminf *rootp = (Ktminf *)((Ktmove2 *)move)->inf;
    if (rootp)
        TKnmsel(MotionNotify, rootp, x + core->wx + core->bw, y + core->wy + core->bw);
    return 0;
}

/*
 * TKnmtpoit --
 *      A pane's title region (in the root pane's panel), button 1: the
 *      press starts a drag, with the title button drawn pressed and the
 *      pane's outline on the screen; the release moves the pane by the
 *      pointer's movement (a cascade's title region along with it).  0.
 */
static int TKnmtpoit(Ktcore *core, int x, int y, int type, Ktpoit *poit)
{
    Ktminf *p = (Ktminf *)poit->pid;
    if (!p || !panel_alive(p->mcore))
        return 0;
    Ktcore *m = p->mcore;
    Ktinf *inf = m->inf;
    int rx = x + core->wx + core->bw, ry = y + core->wy + core->bw;
    if (type == ButtonPress) {
        TKentry(core, 0, p->move);
        if (p->butn) {
            p->butn->flg = 1;
            TKdisplay(m, 0, p->butn);
        }
        inf->bx = rx;
        inf->by = ry;
        inf->wx = m->wx;
        inf->wy = m->wy;
        inf->ww = m->ww + 1;
        inf->wh = m->wh + 1;
        drag_outline(p);
        XFlush(m->dis);
        return 0;
    }
    if (type != ButtonRelease)
        return 0;
    if (p->move && p->move->hed.id) {
        drag_outline(p);
        TKdelete(core, 0, p->move);
    }
    int dx = rx - inf->bx, dy = ry - inf->by;
    m->wx += dx;
    m->wy += dy;
    XMoveWindow(m->dis, m->kit, m->wx, m->wy);
    if (p->type != 0) {
        poit->x += dx;
        poit->y += dy;
        TKdisplay(core, 0, poit);
    }
    if (p->butn) {
        p->butn->flg = 0;
        TKdisplay(m, 0, p->butn);
    }
    XFlush(m->dis);
    return 0;
}

/*
 * TKnmtmove --
 *      Motion while a pane is dragged by its title: the outline follows
 *      the pointer.  0.
 */
static int TKnmtmove(Ktcore *core, int x, int y, Ktmove *move)
{
    Ktminf *p = (Ktminf *)((Ktmove2 *)move)->inf;
    if (!p || !panel_alive(p->mcore))
        return 0;
    Ktcore *m = p->mcore;
    Ktinf *inf = m->inf;
    int rx = x + core->wx + core->bw, ry = y + core->wy + core->bw;
    drag_outline(p);
    inf->wx = m->wx + rx - inf->bx;
    inf->wy = m->wy + ry - inf->by;
    drag_outline(p);
    XFlush(m->dis);
    return 0;
}

/*
 * TKnmbutn --
 *      The title button's own press: the button is shown released again
 *      (the title region does the dragging).  0.
 */
static int TKnmbutn(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type == ButtonPress) {
        butn->flg = 0;
        TKdisplay(core, 0, butn);
    }
    return 0;
}
