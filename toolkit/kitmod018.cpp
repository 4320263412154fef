/*
 * kitmod018.cpp - the pop-up menu (MENU, type 16) and the menu cursor.
 *
 * The menu object is an invisible press area.  A press with one of its
 * buttons opens a single-column menu of text or image items in a pop-up
 * panel of its own, centred under the pointer, which grabs pointer and
 * keyboard.  While the button is held the item under the pointer is shown
 * reversed; the release chooses it and closes the menu.
 *
 * The open menu is built from toolkit objects in its own panel: a
 * pointer region over the items (the release), a motion region over the
 * whole plane (highlighting during the grab), the title text and its
 * rule, and one text or image object per item.
 */
#include "kitmod.h"

#include <cstdlib>
#include <cstring>

KIT_MODULE_VERSION(kitmod018, "Version 3.0.15-180731  Update '18.07.31");

#define KIT_DATA __attribute__((visibility("default")))

/* The X cursor-font shape of menus (the hand). */
KIT_DATA int KTmenucur = 60;

static int TKmpoit(Ktcore *core, int x, int y, int type, Ktpoit *poit);
static int TKmmove(Ktcore *core, int x, int y, Ktmove *move);

namespace {

/* An open pop-up menu. */
struct PopMenu {
    Ktmenu  *menu;
    Ktcore  *pcore;     /* the panel of the menu object */
    Ktcore  *mcore;     /* the menu's own pop-up panel */
    Ktobj  **tree;      /* region, motion region, title, rule, items, NULL */
    int      ino;       /* highlighted item, -1 none */
    int      fh;        /* item height */
    int      yl, yh;    /* item area: top and bottom */
    int      yi;        /* item pitch */
    int      ic;        /* number of items */
};

/* Positions of the fixed members of the object array. */
enum { kPoit, kMove, kTitle, kRule, kItems };

char kBlack[] = "#000000000";
char kWhite[] = "#255255255";
char kAppName[] = "menu";

Ktpoit poit_org = {{KOPOIT, NULL, 261}, 0, 0, 0, 0, 0, 0, TKmpoit, NULL};
Ktmove2 move_org = {{KOMOVE, NULL, 261}, 0, -1280, -1024, 2560, 2048, TKmmove, NULL, NULL};
Kttext text_org = {{KOTEXT, NULL, 261}, 1, 0, 0, 0, 1, NULL, NULL, 0, NULL};
Ktline rule_org = {{KOLINE, NULL, 261}, 0, GXcopy, 1, 0, kBlack, 2, NULL};
Ktimag imag_org = {{KOIMAG, NULL, 261}, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0, NULL};
Ktpanel panel_org = {-1, 0, 0, 0, 0, 1, 0, 0, 0, kAppName, NULL, NULL, NULL, kBlack, kWhite, 0};

using kit::copy_of;

/* Place a one-line text in a width of mw pixels: centred when it fits in
   whole cells, else from (mw mod fw)/2 cut to the cells that fit. */
void place_text(Kttext *t, char *text, int mw, int fw)
{
    int len = text ? chrlen(text) : 0;
    if (fw <= 0) {
        t->x = 0;
        t->c = len;
        return;
    }
    if (len < mw / fw) {
        t->x = (mw - len * fw) / 2;
        t->c = len;
    } else {
        t->x = (mw % fw) / 2;
        t->c = mw / fw;
    }
}

PopMenu *open_menu(const Ktmenu *menu)
{
    return menu && menu->event ? (PopMenu *)menu->event->inf : NULL;
}

/* The open menu whose panel is mcore: its pointer region comes first in
   the panel's object list. */
PopMenu *menu_of_panel(Ktcore *mcore)
{
    if (!mcore || !mcore->data.top)
        return NULL;
    Ktobj *first = ((KtobjQ *)mcore->data.top)->obj;
    if (!first || TKotype(first->type) != KOPOIT || ((Ktpoit *)first)->sub != TKmpoit)
        return NULL;
    return (PopMenu *)((Ktpoit *)first)->pid;
}

/*
 * close_without_choice --
 *      Close the open menu of menu (if any) with no choice: the owner
 *      panel gets its own cursor back and forgets a press that the menu
 *      object holds.
 */
void close_without_choice(Ktcore *core, Ktmenu *menu)
{
    if (!open_menu(menu))
        return;
    TKdrawmenu(core, 1, menu, 0, 0);
    if (TKchkcore2(core) && core->stat >= 0) {
        TKusrcursor(core);
        if (core->point && core->point == (QID)menu->event) {
            core->point = NULL;
            core->mask = 0;
        }
    }
}

/*
 * menu_press --
 *      Raw-event callback of the menu panel.  A press that arrives while
 *      the panel holds no button of its own (the menu was opened without a
 *      press, or the opening button was let go before the grab) either
 *      starts a choice, inside the menu, or closes the menu without one,
 *      outside it; so that the grab never outlives the user's intent.
 */
int menu_press(Ktcore *mcore, XEvent *ev)
{
    if (ev->type != ButtonPress || mcore->mask != 0)
        return 0;
    PopMenu *inf = menu_of_panel(mcore);
    if (!inf)
        return 0;
    XButtonEvent *b = &ev->xbutton;
    if (b->x < 0 || b->y < 0 || b->x >= mcore->ww || b->y >= mcore->wh) {
        close_without_choice(inf->pcore, inf->menu);
        return -1;
    }
    mcore->mask = b->button;
    return 0;
}

}  // namespace

/*
 * TKmenucursor --
 *      Set the cursor shape of menus; -1 restores the hand (60).
 */
void TKmenucursor(int id)
{
    KTmenucur = id == -1 ? 60 : id;
}

/*
 * TKmenu --
 *      Draw entry of the menu object, which shows nothing: modes 0 and 2
 *      bring the hit record's geometry up to date.  Erasing (mode 1) an
 *      object whose menu is open closes the menu without a choice.
 */
void TKmenu(Ktcore *core, int mode, Ktmenu *menu)
{
    if (!core || !menu)
        return;
    if (mode == 1) {
        close_without_choice(core, menu);
        return;
    }
    Ktevmn *ev = menu->event;
    if (!ev)
        return;
    int x = menu->x, y = menu->y, w = menu->w, h = menu->h;
    TKgeometry(core, &menu->hed, &x, &y, &w, &h);
    ev->x = x;
    ev->y = y;
    ev->w = w;
    ev->h = h;
}

/*
 * TKentmenu --
 *      Mode 0 puts the menu's hit record (type 16) at the head of the
 *      panel's hit areas.  Mode 1 closes an open menu without a choice,
 *      forgets the panel's outstanding press when it is the menu's, and
 *      takes the record out and frees it.
 */
void TKentmenu(Ktcore *core, int mode, Ktmenu *menu)
{
    if (!core || !menu)
        return;
    if (mode == 0) {
        if (menu->event)
            return;
        Ktevmn *ev = (Ktevmn *)CQenq(&core->evpt, NULL, sizeof(Ktevmn));
        ev->type = KOMENU;
        ev->menu = menu;
        menu->event = ev;
        TKmenu(core, 0, menu);
        return;
    }
    if (mode != 1 || !menu->event)
        return;
    close_without_choice(core, menu);
    kit::drop_hit(core, (QID)menu->event);
    menu->event = NULL;
}

/*
 * TKevmenu --
 *      Press and release on the menu area.  A press with one of the menu's
 *      buttons opens the menu centred under the pointer, moved onto the
 *      screen (the pointer is warped along when it had to be); other
 *      buttons are declined (-1).  A release that reaches the area itself
 *      (the grab did not take it) closes the menu and chooses the item
 *      highlighted so far, reported in root coordinates.  The choice
 *      callback's result, or 0.
 */
int TKevmenu(Ktcore *core, XEvent *event, Ktevmn *evmn)
{
    if (!core || !event || !evmn || !evmn->menu)
        return -1;
    Ktmenu *menu = evmn->menu;
    XButtonEvent *ev = &event->xbutton;
    if (ev->type == ButtonPress) {
        unsigned long bit = kit::button_bit(ev->button);
        if (!(bit & (unsigned long)(unsigned)menu->mask))
            return -1;
        if (evmn->inf)
            return 0;
        int px = ev->x_root, py = ev->y_root;
        int sw = core->root->rw, sh = core->root->rh;
        bool moved = false;
        if (py + menu->mh > sh) {
            py = sh - menu->mh;
            moved = true;
        }
        if (px - menu->mw / 2 < 0) {
            px = menu->mw / 2;
            moved = true;
        } else if (px + menu->mw / 2 > sw) {
            px = sw - menu->mw / 2;
            moved = true;
        }
        if (moved)
            TKwarp(core, core->root->root, px, py);
        TKcursor(core, KTmenucur);
        TKdrawmenu(core, 0, menu, px - menu->mw / 2, py);
        PopMenu *inf = (PopMenu *)evmn->inf;
        if (inf)
            inf->mcore->mask = ev->button;
        return 0;
    }
    if (ev->type != ButtonRelease)
        return 0;
    PopMenu *inf = (PopMenu *)evmn->inf;
    if (!inf)
        return 0;
    int ino = inf->ino;
    TKdrawmenu(core, 1, menu, 0, 0);
    TKusrcursor(core);
    if (ino >= 0 && menu->sub) {
        TKflush(core, 0);
        return menu->sub(core, ino, ev->x_root, ev->y_root, menu);
    }
    return 0;
}

/*
 * TKdrawmenu --
 *      Mode 0 opens the menu of an entered menu object with its top-left
 *      corner at root position x, y: a pop-up panel of mw by mh with the
 *      title, its rule and the items, grabbing keyboard and pointer, whose
 *      outstanding press is the item region (so that the release of the
 *      opening press reaches it).  Nothing happens when the menu is
 *      already open.  Mode 1 closes it: the panel and its objects go, and
 *      with the window the grabs.
 */
void TKdrawmenu(Ktcore *core, int mode, Ktmenu *menu, int x, int y)
{
    if (!core || !menu || !menu->event)
        return;
    Ktevmn *evmn = menu->event;
    if (mode == 1) {
        PopMenu *inf = (PopMenu *)evmn->inf;
        if (!inf)
            return;
        evmn->inf = NULL;
        Ktcore *mcore = inf->mcore;
        if (TKchkcore(core->root, mcore) && mcore->stat >= 0) {
            TKdelete(mcore, 1, inf->tree);
            TKclose(mcore);
        }
        free(((Ktline *)inf->tree[kRule])->pt);
        for (Ktobj **o = inf->tree; *o; o++)
            free(*o);
        free(inf->tree);
        free(inf);
        return;
    }
    if (mode != 0 || evmn->inf || !core->root)
        return;

    int ic = 0;
    if (menu->itext)
        while (menu->itext[ic])
            ic++;
    int mw = menu->mw, mh = menu->mh;

    PopMenu *inf = (PopMenu *)TKmalloc(sizeof(PopMenu));
    Ktobj **tree = (Ktobj **)TKmalloc((int)sizeof(Ktobj *) * (kItems + ic + 1));
    inf->menu = menu;
    inf->pcore = core;
    inf->tree = tree;

    /* title and its rule */
    Kttext *title = copy_of(text_org);
    Ktline *rule = copy_of(rule_org);
    Ktptdt *pts = (Ktptdt *)TKmalloc(2 * (int)sizeof(Ktptdt));
    rule->pt = pts;
    int oy = 0;
    if (menu->ttext) {
        int fw, fh;
        kit::font_cell(core, menu->tfont, &fw, &fh);
        place_text(title, menu->ttext, mw, fw);
        title->y = 8;
        title->fc = menu->tc;
        title->bc = menu->mc;
        title->font = menu->tfont;
        title->text = menu->ttext;
        oy = fh + 15;
        pts[0].x = 0;
        pts[0].y = (short)oy;
        pts[1].x = (short)mw;
        pts[1].y = 0;
    } else {
        title->hed.type = 0;
        rule->hed.type = 0;
    }

    /* the item region and the motion region */
    Ktpoit *poit = copy_of(poit_org);
    poit->butn = menu->mask;
    poit->x = 0;
    poit->y = oy;
    poit->w = mw;
    poit->h = mh - oy;
    poit->pid = (XID)inf;
    Ktmove2 *move = copy_of(move_org);
    move->mask = menu->mask;
    move->inf = inf;

    tree[kPoit] = (Ktobj *)poit;
    tree[kMove] = (Ktobj *)move;
    tree[kTitle] = (Ktobj *)title;
    tree[kRule] = (Ktobj *)rule;

    /* the items on an even grid */
    bool images = menu->ifont < 0;
    int fw, fh;
    if (images) {
        fw = menu->iw;
        fh = menu->ih;
    } else {
        kit::font_cell(core, menu->ifont, &fw, &fh);
    }
    int gap = (mh - oy - ic * fh) / (ic + 1);
    int yi = gap < 0 ? fh : gap + fh;
    for (int i = 0; i < ic; i++) {
        int top = oy + yi * (i + 1) - fh;
        if (images) {
            Ktimag *im = copy_of(imag_org);
            im->mode = menu->ifont == -2 ? 0 : 1;
            im->x = (mw - menu->iw) / 2;
            im->y = top;
            im->w = menu->iw;
            im->h = menu->ih;
            im->fc = menu->ic;
            im->bc = menu->mc;
            im->name = menu->itext[i];
            tree[kItems + i] = (Ktobj *)im;
        } else {
            Kttext *t = copy_of(text_org);
            place_text(t, menu->itext[i], mw, fw);
            t->y = top;
            t->fc = menu->ic;
            t->bc = menu->mc;
            t->font = menu->ifont;
            t->text = menu->itext[i];
            tree[kItems + i] = (Ktobj *)t;
        }
    }
    tree[kItems + ic] = NULL;

    Ktpanel pd = panel_org;
    pd.wx = x;
    pd.wy = y;
    pd.ww = mw;
    pd.wh = mh;
    pd.bg = menu->mc;
    pd.cid = KTmenucur;
    Ktcore *mcore = TKopen(core->root, 0, &pd);
    if (!mcore) {
        free(pts);
        for (Ktobj **o = tree; *o; o++)
            free(*o);
        free(tree);
        free(inf);
        return;
    }
    inf->mcore = mcore;
    mcore->xsub = menu_press;
    XGrabKeyboard(mcore->dis, mcore->kit, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(mcore->dis, mcore->kit, False, 0x207C, GrabModeAsync, GrabModeAsync, None, None,
                 CurrentTime);
    TKentry(mcore, 1, tree);
    mcore->point = (QID)poit->event;

    inf->ino = -1;
    inf->fh = fh;
    inf->yl = oy;
    inf->yh = mh;
    inf->yi = yi;
    inf->ic = ic;
    evmn->inf = inf;
    XFlush(mcore->dis);
}

/*
 * TKmmove --
 *      Motion over the open menu while its button is held: the item at the
 *      pointer's height (x does not count) becomes the highlighted one,
 *      shown reversed; the items are redrawn when that changes.  0.
 */
static int TKmmove(Ktcore *core, int x, int y, Ktmove *move)
{
    (void)x;
    PopMenu *inf = (PopMenu *)((Ktmove2 *)move)->inf;
    if (!inf || inf->yi <= 0)
        return 0;
    int ino = -1;
    if (y >= inf->yl && y <= inf->yh) {
        ino = (y - inf->yl - (inf->yi - inf->fh) / 2) / inf->yi;
        if (ino >= inf->ic)
            ino = -1;
    }
    if (ino == inf->ino)
        return 0;
    inf->ino = ino;
    Ktmenu *menu = inf->menu;
    for (int i = 0; i < inf->ic; i++) {
        Ktobj *o = inf->tree[kItems + i];
        bool on = i == ino;
        if (TKotype(o->type) == KOTEXT) {
            ((Kttext *)o)->mode = on ? 2 : 1;
        } else {
            Ktimag *im = (Ktimag *)o;
            im->fc = on ? menu->mc : menu->ic;
            im->bc = on ? menu->ic : menu->mc;
        }
    }
    TKdisplay(core, 1, &inf->tree[kItems]);
    return 0;
}

/*
 * TKmpoit --
 *      The item region's callback.  Presses are ignored; the release
 *      closes the menu, gives the owner panel its cursor back, and, when
 *      an item is highlighted, reports it to the menu's callback with the
 *      release position in menu coordinates.  With KTMENUAFTERREDRAW on
 *      the owner panel is redrawn afterwards.  The callback's result, or 0.
 */
static int TKmpoit(Ktcore *core, int x, int y, int type, Ktpoit *poit)
{
    (void)core;
    if (type != ButtonRelease)
        return 0;
    PopMenu *inf = (PopMenu *)poit->pid;
    if (!inf)
        return 0;
    Ktcore *owner = inf->pcore;
    Ktmenu *menu = inf->menu;
    int ino = inf->ino;
    TKdrawmenu(owner, 1, menu, 0, 0);
    TKusrcursor(owner);
    owner->point = NULL;
    owner->mask = 0;
    int r = 0;
    if (ino >= 0 && menu->sub) {
        TKflush(owner, 0);
        r = menu->sub(owner, ino, x, y, menu);
    }
    if (KTmenuAfterReDraw && TKchkcore2(owner) && owner->stat >= 0)
        TKdisplay(owner, 2, NULL);
    return r;
}
