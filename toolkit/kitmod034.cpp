/*
 * kitmod034.cpp - the list (LIST, type 29): a column of text items with
 * an optional title, frame, ruled lines and vertical scroll bar.
 *
 * A list is a composite of toolkit objects that it makes and owns: one
 * single-line data field per row (drawn, never entered), a button as the
 * title, a rectangle as the frame, a ruled-lines object and a new-style
 * scroll bar, the only part entered into the panel.  The list's own hit
 * area covers the rows: presses, releases and the item under the moving
 * pointer go to the application's callback, and the item under the
 * pointer can be highlighted.  Every draw brings the parts up to date with
 * the record, so the application changes its items, colours, first item
 * or row count in place and draws again.
 */
#include "kitmod.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

KIT_MODULE_VERSION(kitmod034, "Version 3.0.13-071227  Update '07.12.27");

/* The data-field module draws the rows and owns their runtime records;
   without it the rows stay blank. */
#pragma weak TKidinf

static void TKitemdisp(Ktcore *core, Ktlist *list, Ktlinf *linf);
static int TKli_vsb(Ktcore *core, int position, Ktnsbar *sbar);

namespace {

char kGrey[] = "#192192192";
char kTrough[] = "#168168168";
char kLight[] = "#255255255";
char kDark[] = "#084084084";
char kBlack[] = "#000000000";
char kEmpty[] = "";
char kBlank[] = " ";

/* Templates of the parts, copied for every list. */
const Ktidata idataorg = {{KOIDATA, NULL, 0x105}, 0, 0, 0, 0, 0, 0, 0, kGrey, kGrey, kGrey, kGrey,
                          0, 8, 2, NULL, 0, NULL, NULL, 0, NULL, NULL};
const Ktnsbar sbarorg = {{-12, NULL, 0x105}, 16, 0, 0, 16, 0, 100, 100, 0, kTrough, kGrey,
                         kLight, kDark, 0, TKli_vsb, NULL};
const Ktkei keiorg = {{KOKEI, NULL, 0x105}, 3, 0, 0x10000, kBlack, 0, 0, 0, 0, 0};
const Ktrect rectorg = {{KORECT, NULL, 0x105}, 5, 0, 0, 0, 0, 0, kGrey, kLight, kBlack};
const Ktbutn butnorg = {{711, NULL, 0x105}, 0, 0, 0, 0, 0, 0, 0, kEmpty, kBlack, kBlack, kBlack,
                        kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};

/* The list's layout in panel pixels. */
struct Geo {
    int x, y, w;
    int hl;         /* rows shown */
    int f;          /* 1 with a frame */
    int T;          /* title height with its bevel, 0 without a title */
    int px, py;     /* the row area's top left */
};

Ktfinf *font_slot(Ktcore *core, int font)
{
    Ktfinf *fnt = core->fnt ? core->fnt : (core->root ? core->root->fnt : NULL);
    int slot = font / 2 * 2;
    if (!fnt || slot < 0 || slot > 254)
        return NULL;
    return &fnt[slot];
}

Geo geometry(Ktcore *core, Ktlist *list)
{
    Geo g;
    g.x = list->x;
    g.y = list->y;
    g.w = list->w;
    g.hl = list->hl;
    TKgeometry(core, &list->hed, &g.x, &g.y, &g.w, &g.hl);
    if (g.hl < 1)
        g.hl = 1;
    g.f = (list->mode & 2) ? 1 : 0;
    g.T = list->th >= 1 ? list->th + 2 * list->wh : 0;
    g.px = g.x + list->wh * g.f;
    g.py = g.y + g.T + list->wh * g.f;
    return g;
}

/* Raise the row height to the item font's height + 1. */
void fit_height(Ktcore *core, Ktlist *list)
{
    Ktfinf *f = font_slot(core, list->ifont);
    if (f && list->h < f->h + 1)
        list->h = f->h + 1;
}

int count_items(const Ktlist *list)
{
    int n = 0;
    if (list->item)
        while (list->item[n].sym)
            n++;
    return n;
}

/* The first item shown, in range for imax items in hl rows, written back
   into the record. */
int first_shown(Ktlist *list, int imax, int hl)
{
    int sl = list->stl;
    if (sl < 0 || imax <= hl)
        sl = 0;
    else if (sl > imax - hl)
        sl = imax - hl;
    list->stl = sl;
    return sl;
}

bool entered(const Ktlist *list)
{
    return list->event != NULL;
}

/* Take a part out of the panel: deleted when it was entered, else erased;
   then freed. */
template <class T> void drop(Ktcore *core, T **slot)
{
    if (!*slot)
        return;
    if ((*slot)->hed.id)
        TKdelete(core, 0, *slot);
    else
        TKdisp(core, 1, &(*slot)->hed);
    free(*slot);
    *slot = NULL;
}

void drop_row(Ktcore *core, Ktidata *row)
{
    TKdisp(core, 1, &row->hed);
    if (TKidinf)
        TKidinf(core, 1, row);
    free(row);
}

void drop_rows(Ktcore *core, Ktlinf *inf)
{
    if (!inf->tree)
        return;
    for (Ktidata **r = inf->tree; *r; r++)
        drop_row(core, *r);
    free(inf->tree);
    inf->tree = NULL;
}

/* A row's text and width for the item it shows: the text cut to the
   columns that fit, a blank when none does. */
void row_text(Ktcore *core, Ktlist *list, Ktidata *row, char *text)
{
    int n = chrlen(text);
    Ktfinf *f = font_slot(core, list->ifont);
    int fw = f ? f->w : 0;
    if (fw > 0 && fw * n > row->w - 2)
        n = (row->w - 2) / fw;
    if (n <= 0) {
        row->data = (int *)kBlank;
        row->c = 1;
    } else {
        row->data = (int *)text;
        row->c = n;
    }
}

/* Fill a row from item k (none when k is out of range); with plain set
   the item's own colours, else the selection rule of ds. */
void fill_row(Ktcore *core, Ktlist *list, Ktlinf *inf, Ktidata *row, int k, bool plain)
{
    row->posi = list->posi;
    row->font = list->ifont;
    if (k < 0 || k >= inf->imax) {
        row->data = (int *)kBlank;
        row->c = 1;
        row->fc = row->bc = list->lc;
        return;
    }
    Ktlitem *it = &list->item[k];
    row_text(core, list, row, it->sym);
    if (!plain && it->sel && list->ds == 1) {
        row->fc = it->bc;
        row->bc = it->fc;
    } else if (!plain && it->sel && list->ds == 2) {
        row->fc = it->sfc;
        row->bc = it->sbc;
    } else {
        row->fc = it->fc;
        row->bc = it->bc;
    }
}

/* Place row i of the row area. */
void place_row(Ktlist *list, Ktlinf *inf, Ktidata *row, int i)
{
    row->x = inf->px;
    row->y = inf->py + i * list->h;
    row->w = inf->pw;
    row->h = (list->mode & 1) ? list->h - 1 : list->h;
}

/*
 * make_parts --
 *      Bring the runtime's parts in line with the record: the row area,
 *      the title, the scroll bar, the frame, the ruled lines and the rows
 *      are made, kept or dropped as the record now asks, and given their
 *      geometry, texts and colours.
 */
void make_parts(Ktcore *core, Ktlist *list, Ktlinf *inf, const Geo &g)
{
    int h = list->h;
    inf->px = g.px;
    inf->py = g.py;
    inf->pw = g.w;
    inf->ph = h * g.hl;

    if (list->th >= 1) {
        if (!inf->butn) {
            inf->butn = (Ktbutn *)TKmalloc(sizeof(Ktbutn));
            *inf->butn = butnorg;
        }
        Ktbutn *b = inf->butn;
        b->x = g.x;
        b->y = g.y;
        b->w = g.w + 2 * list->wh * g.f;
        b->h = list->th + 2 * list->wh;
        b->wh = list->wh;
        b->font = list->tfont;
        b->sym = list->title ? list->title : kEmpty;
        b->pc1 = list->tbc;
        b->hc1 = list->sc;
        b->hc2 = list->hc;
        b->sc1 = list->tc;
    } else {
        drop(core, &inf->butn);
    }

    if ((list->mode & 4) && inf->imax > g.hl) {
        bool fresh = !inf->sbar;
        if (fresh) {
            inf->sbar = (Ktnsbar *)TKmalloc(sizeof(Ktnsbar));
            *inf->sbar = sbarorg;
            inf->sbar->id = (XID)(uintptr_t)list;
        }
        Ktnsbar *s = inf->sbar;
        s->x = g.x + g.w + 2 * list->wh * g.f;
        s->y = g.y + g.T;
        s->w = TKsbwidth(16);
        s->h = h * g.hl + 2 * list->wh * g.f;
        s->ll = inf->imax;
        s->bl = g.hl;
        s->bp = inf->sl;
        s->pc = s->bc = list->pc;
        s->hc1 = list->hc;
        s->hc2 = list->sc;
        TKsbcolor(&s->bc, &s->pc);
    } else {
        drop(core, &inf->sbar);
    }

    if (g.f) {
        if (!inf->rect) {
            inf->rect = (Ktrect *)TKmalloc(sizeof(Ktrect));
            *inf->rect = rectorg;
        }
        Ktrect *r = inf->rect;
        r->x = g.x;
        r->y = g.y + g.T;
        r->w = g.w + 2 * list->wh;
        r->h = h * g.hl + 2 * list->wh;
        r->wh = list->wh;
        r->c1 = (char *)"back";
        r->c2 = list->hc;
        r->c3 = list->sc;
    } else {
        drop(core, &inf->rect);
    }

    if (list->mode & 1) {
        if (!inf->kei) {
            inf->kei = (Ktkei *)TKmalloc(sizeof(Ktkei));
            *inf->kei = keiorg;
        }
        Ktkei *k = inf->kei;
        k->x = g.px;
        k->y = g.py + h - 1;
        k->len = g.w;
        k->lc = g.hl;
        k->delta = h;
        k->col = list->kc;
    } else {
        drop(core, &inf->kei);
    }

    if (inf->tree && inf->hl != g.hl)
        drop_rows(core, inf);
    if (!inf->tree) {
        inf->tree = (Ktidata **)TKmalloc((int)sizeof(Ktidata *) * (g.hl + 1));
        for (int i = 0; i < g.hl; i++) {
            inf->tree[i] = (Ktidata *)TKmalloc(sizeof(Ktidata));
            *inf->tree[i] = idataorg;
        }
        inf->tree[g.hl] = NULL;
    }
    inf->hl = g.hl;
    for (int i = 0; i < g.hl; i++) {
        place_row(list, inf, inf->tree[i], i);
        fill_row(core, list, inf, inf->tree[i], inf->sl + i, false);
    }
}

/* The counts a build and a rebuild share: items and first item shown. */
void count(Ktlist *list, Ktlinf *inf, const Geo &g)
{
    inf->imax = count_items(list);
    inf->sl = inf->slbak = first_shown(list, inf->imax, g.hl);
    /* a highlight that no longer names a shown row is given up */
    if (inf->ino >= g.hl || inf->realno >= inf->imax) {
        if (inf->realno >= 0 && inf->realno < inf->imax)
            list->item[inf->realno].sel = 0;
        inf->ino = inf->realno = -1;
    }
}

void show_parts(Ktcore *core, Ktlinf *inf)
{
    if (inf->butn)
        TKdisp(core, 0, &inf->butn->hed);
    if (inf->rect)
        TKdisp(core, 0, &inf->rect->hed);
    if (inf->kei)
        TKdisp(core, 0, &inf->kei->hed);
    for (Ktidata **r = inf->tree; r && *r; r++)
        TKdisp(core, 0, &(*r)->hed);
}

/* Apply a kept arrow step to the (entered) bar. */
void apply_inc(Ktlinf *inf)
{
    if (inf->sbar && inf->inc != 0)
        TKnsbarinc(inf->sbar, inf->inc);
}

/* Row and item under a pointer position; -1, -1 off the rows. */
void locate(const Ktlist *list, const Ktlinf *inf, int y, int *row, int *item)
{
    *row = *item = -1;
    if (list->h <= 0 || y < inf->py)
        return;
    int r = (y - inf->py) / list->h;
    if (r >= inf->hl)
        return;
    *row = r;
    *item = inf->sl + r;
}

Ktlinf *runtime_of(Ktlist *list, Ktevlist *evls)
{
    if (evls && evls->inf)
        return evls->inf;
    return list ? list->inf : NULL;
}

/* Redisplay row i with the item it shows, by the selection rule. */
void redraw_row(Ktcore *core, Ktlist *list, Ktlinf *inf, int i)
{
    if (i < 0 || i >= inf->hl || !inf->tree)
        return;
    Ktidata *row = inf->tree[i];
    fill_row(core, list, inf, row, inf->sl + i, false);
    TKdisp(core, 0, &row->hed);
}

}  // namespace

/*
 * TKlistinf --
 *      Mode 0 or 2 builds the list's runtime record and its parts (the
 *      record is brought up to date when it exists) and returns it; NULL
 *      for a list without width.  Mode 1 erases and frees the parts and
 *      the record (the entered scroll bar is deleted) and returns NULL.
 */
Ktlinf *TKlistinf(Ktcore *core, int mode, Ktlist *list)
{
    if (!core || !list)
        return NULL;
    if (mode == 1) {
        Ktlinf *inf = list->inf;
        if (!inf)
            return NULL;
        drop(core, &inf->sbar);
        drop(core, &inf->butn);
        drop(core, &inf->rect);
        drop(core, &inf->kei);
        drop_rows(core, inf);
        if (list->event && list->event->inf == inf)
            list->event->inf = NULL;
        free(inf);
        list->inf = NULL;
        return NULL;
    }
    if (list->inf) {
        TKlistchg(core, list);
        return list->inf;
    }
    Geo g = geometry(core, list);
    if (g.w < 1)
        return NULL;
    fit_height(core, list);
    Ktlinf *inf = (Ktlinf *)TKmalloc(sizeof(Ktlinf));
    inf->list = list;
    inf->pcore = core;
    inf->ino = inf->realno = -1;
    list->inf = inf;
    count(list, inf, g);
    make_parts(core, list, inf, g);
    return inf;
}

/*
 * TKlistchg --
 *      Rebuild a built list in place from its record: parts no longer
 *      wanted are taken out and freed, new ones made, all placed and
 *      coloured again; the rows are made anew when the row count changed.
 *      A highlight still on a shown row is kept.
 */
void TKlistchg(Ktcore *core, Ktlist *list)
{
    if (!core || !list || !list->inf)
        return;
    Geo g = geometry(core, list);
    if (g.w < 1)
        return;
    fit_height(core, list);
    Ktlinf *inf = list->inf;
    inf->pcore = core;
    count(list, inf, g);
    make_parts(core, list, inf, g);
}

/*
 * TKlist --
 *      Draw (0), erase (1) or redraw (2) a list.  Drawing builds or
 *      rebuilds the parts, gives the hit area the row area, and shows the
 *      title, frame, ruled lines and rows, then the scroll bar (entered
 *      when the list is and the bar is not yet).  Erasing an entered list
 *      erases its parts and keeps them; a list that is not entered is
 *      erased and its parts freed.
 */
void TKlist(Ktcore *core, int mode, Ktlist *list)
{
    if (!core || !list)
        return;
    Geo g = geometry(core, list);
    if (g.w < 1)
        return;
    if (mode == 1) {
        Ktlinf *inf = list->inf;
        if (!inf)
            return;
        if (!entered(list)) {
            TKlistinf(core, 1, list);
            return;
        }
        if (inf->butn)
            TKdisp(core, 1, &inf->butn->hed);
        if (inf->rect)
            TKdisp(core, 1, &inf->rect->hed);
        if (inf->kei)
            TKdisp(core, 1, &inf->kei->hed);
        for (Ktidata **r = inf->tree; r && *r; r++)
            TKdisp(core, 1, &(*r)->hed);
        if (inf->sbar)
            TKdisp(core, 1, &inf->sbar->hed);
        return;
    }
    Ktlinf *inf = TKlistinf(core, 0, list);
    if (!inf)
        return;
    Ktevlist *ev = list->event;
    if (ev) {
        ev->x = inf->px;
        ev->y = inf->py;
        ev->w = inf->pw;
        ev->h = inf->ph;
        ev->inf = inf;
    }
    show_parts(core, inf);
    if (inf->sbar) {
        if (ev && !inf->sbar->hed.id) {
            TKentry(core, 0, inf->sbar);
            apply_inc(inf);
        } else {
            TKdisp(core, 0, &inf->sbar->hed);
        }
    }
}

/*
 * TKentlist --
 *      Enter (0) or remove (1) a list.  Entering puts its hit area at the
 *      head of the panel's hit areas (over the rows once it is drawn),
 *      builds it and enters its scroll bar.  Removing forgets the panel's
 *      press or pointer tracking on the list, frees the hit area and
 *      erases and frees the parts.
 */
void TKentlist(Ktcore *core, int mode, Ktlist *list)
{
    if (!core || !list)
        return;
    if (mode == 0) {
        Geo g = geometry(core, list);
        if (g.w < 1 || list->event)
            return;
        Ktevlist *ev = (Ktevlist *)CQenq(&core->evpt, NULL, sizeof(Ktevlist));
        ev->type = KOLIST;
        ev->x = g.x;
        ev->y = g.y;
        ev->w = g.w;
        ev->h = list->h * g.hl;
        ev->list = list;
        list->event = ev;
        Ktlinf *inf = TKlistinf(core, 0, list);
        if (inf && inf->sbar && !inf->sbar->hed.id) {
            TKentry(core, 0, inf->sbar);
            apply_inc(inf);
        }
        return;
    }
    if (mode != 1)
        return;
    Ktevlist *ev = list->event;
    if (ev) {
        QID e = (QID)ev;
        if (core->point == e) {
            core->point = NULL;
            core->mask = 0;
        }
        if (core->move == e)
            core->move = NULL;
        if (e->cont == &core->evpt)
            CQdeq(&core->evpt, e);
        free(ev);
        list->event = NULL;
    }
    TKlistinf(core, 1, list);
}

/*
 * TKptlist --
 *      A press or release on the rows: the callback gets the row on
 *      screen, the id of the item in it and kind 4 (press) or 5
 *      (release).  Nothing off the items.  The callback's result, or 0.
 */
int TKptlist(Ktcore *core, XButtonEvent *event, Ktevlist *evls)
{
    if (!core || !event || !evls || !evls->list)
        return 0;
    Ktlist *list = evls->list;
    Ktlinf *inf = runtime_of(list, evls);
    if (!inf || list->w == 0 || inf->pw < 1)
        return 0;
    int row, item;
    locate(list, inf, event->y, &row, &item);
    if (row < 0 || item >= inf->imax || !list->sub)
        return 0;
    if (event->type != ButtonPress && event->type != ButtonRelease)
        return 0;
    int kind = event->type == ButtonPress ? 4 : 5;
    return list->sub(core, list, row, list->item[item].id, kind);
}

/*
 * TKmvlist --
 *      The pointer moved over the rows (mode 0) or left them (mode 1).
 *      When the item under it changed, the highlight (ds 1: colours
 *      swapped, ds 2: selection colours) leaves the old row and goes to
 *      the new one, keeping the items' sel flags, and the callback gets
 *      the new row and item with kind 1 (no button held) or 0.  The
 *      callback's result, or 0.
 */
int TKmvlist(Ktcore *core, XMotionEvent *event, Ktevlist *evls, int mode)
{
    if (!core || !evls || !evls->list)
        return 0;
    Ktlist *list = evls->list;
    Ktlinf *inf = runtime_of(list, evls);
    if (!inf)
        return 0;
    int row = -1, item = -1;
    unsigned state = 0;
    if (event) {
        if (event->type == EnterNotify || event->type == LeaveNotify)
            state = ((XCrossingEvent *)event)->state;
        else
            state = event->state;
    }
    if (mode == 0 && event) {
        locate(list, inf, event->y, &row, &item);
        if (event->x < inf->px || event->x >= inf->px + inf->pw || item >= inf->imax)
            row = item = -1;
    }
    if (item == inf->realno)
        return 0;
    int old_row = inf->ino, old_item = inf->realno;
    inf->ino = row;
    inf->realno = item;
    if (list->ds == 1 || list->ds == 2) {
        if (old_item >= 0 && old_item < inf->imax)
            list->item[old_item].sel = 0;
        redraw_row(core, list, inf, old_row);
        if (item >= 0) {
            list->item[item].sel = 1;
            redraw_row(core, list, inf, row);
        }
        TKchdraw(core);
    }
    if (!list->sub || item < 0)
        return 0;
    TKflush(core, 0);
    int kind = (state & (Button1Mask | Button2Mask | Button3Mask)) ? 0 : 1;
    return list->sub(core, list, row, list->item[item].id, kind);
}

/*
 * TKchglist --
 *      Mode 0: show again the item at index line after the application
 *      changed it, when it is shown.  cnt and item are not read.
 */
void TKchglist(Ktcore *core, Ktlist *list, int mode, int line, int cnt, Ktlitem *item)
{
    (void)cnt;
    (void)item;
    if (!core || !list || mode != 0 || !list->inf)
        return;
    Ktlinf *inf = list->inf;
    if (line < inf->sl || line >= inf->sl + inf->hl || line >= inf->imax)
        return;
    redraw_row(core, list, inf, line - inf->sl);
    TKchdraw(core);
}

/*
 * TKlistinc --
 *      Set the step of the scroll bar's arrows: with a bar, cut to 0 ..
 *      the bar's visible rows and handed to it.  The step is kept and
 *      given to every bar the list makes later; 0 leaves a new bar's own
 *      step of 1.
 */
void TKlistinc(Ktlist *list, int ct)
{
    if (!list || !list->inf)
        return;
    Ktlinf *inf = list->inf;
    if (inf->sbar) {
        if (ct < 0)
            ct = 0;
        if (ct > inf->sbar->bl)
            ct = inf->sbar->bl;
        TKnsbarinc(inf->sbar, ct);
    }
    inf->inc = ct;
}

/* The list's scroll bar, whatever the repeat mode, or NULL. */
Ktnsbar *TKlistsbar(Ktlist *list, int mode)
{
    (void)mode;
    return list && list->inf ? list->inf->sbar : NULL;
}

/*
 * TKitemdisp --
 *      Show the items from the current first item: every row is erased,
 *      placed and given the text and plain colours of its new item (a
 *      blank in the list's empty colour without one), then drawn.
 */
static void TKitemdisp(Ktcore *core, Ktlist *list, Ktlinf *linf)
{
    for (int i = 0; i < linf->hl && linf->tree && linf->tree[i]; i++) {
        Ktidata *row = linf->tree[i];
        TKdisp(core, 1, &row->hed);
        place_row(list, linf, row, i);
        fill_row(core, list, linf, row, linf->sl + i, true);
        TKdisp(core, 0, &row->hed);
    }
}

/*
 * TKli_vsb --
 *      The scroll bar's callback: the bar's position becomes the first
 *      item shown and the rows follow.  Only an entered, drawn list
 *      scrolls.  Always 0.
 */
static int TKli_vsb(Ktcore *core, int position, Ktnsbar *sbar)
{
    Ktlist *list = sbar ? (Ktlist *)(uintptr_t)sbar->id : NULL;
    if (!core || !list || !list->event || !list->event->inf)
        return 0;
    Ktlinf *inf = list->event->inf;
    if (position == inf->sl)
        return 0;
    list->stl = inf->sl = inf->slbak = position;
    TKitemdisp(core, list, inf);
    return 0;
}
