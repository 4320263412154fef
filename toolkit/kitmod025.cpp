/*
 * kitmod025.cpp - the item text ITEXT (type 18): a multi-line text input
 * of a fixed block of columns and lines over the application's buffer.
 * Like the input field it draws nothing itself: an inner multi-line text
 * (type -11) over the same buffer does the drawing and editing, and the
 * item text makes, updates and removes it and turns a point in the panel
 * into the caret's line and column when it takes the keyboard.
 */
#include "kitmod.h"

#include <cstdint>
#include <cstdlib>

KIT_MODULE_VERSION(kitmod025, "Version 3.0.13-071227  Update '97.12.27");

namespace {

const int kInner = -11;

/* The inner text's type code, kept in the low half of its type word. */
void inner_type(Ktntext *t)
{
    t->hed.type = (int)(((uint32_t)t->hed.type & 0xffff0000u) | (uint16_t)kInner);
}

int TKitsubb(Ktcore *core, Ktntext *ntext);
int TKitsube(Ktcore *core, Ktntext *ntext, int key);

/*
 * fill --
 *      Fill the inner text and the runtime record from the item text: its
 *      geometry (the frame 2 pixels up and left of the text), columns and
 *      lines, buffer and colours.  The buffer's capacity comes from the
 *      record's own c and l, never from the scaled block, so that a text
 *      shown larger than designed cannot write past the application's
 *      buffer.  At creation the bevel is white and black and the input
 *      flag is taken over; later updates draw the bevel in the text colour.
 */
void fill(Ktcore *core, Ktitext *itext, Ktitinf *inf, bool first)
{
    Ktntext *t = inf->ntext;
    int x = itext->x, y = itext->y, w = itext->c, h = itext->l;
    TKgeometry(core, &itext->hed, &x, &y, &w, &h);
    int own = itext->c * itext->l;

    inner_type(t);
    t->hed.flag = 0x105;
    t->mode = itext->mode == 0 ? 513 : itext->mode == 1 ? 515 : 517;
    t->x = x - 2;
    t->y = y - 2;
    t->c = t->mc = w;
    t->l = t->ml = h;
    t->font = itext->font;
    t->text = itext->text;
    t->size = KTwchar ? 2 * own : own;
    t->fc = itext->fc;
    t->bc = itext->bc;
    t->pc = const_cast<char *>("back");
    if (first) {
        t->hc = const_cast<char *>("#255255255");
        t->sc = const_cast<char *>("#000000000");
        t->flg = itext->flg;
    } else {
        t->hc = itext->fc;
        t->sc = itext->fc;
    }
    t->id = (XID)(uintptr_t)itext;
    t->subb = TKitsubb;
    t->sube = TKitsube;

    inf->mode = t->mode;
    inf->x = t->x;
    inf->y = t->y;
    inf->c = t->c;
    inf->l = t->l;
}

/* Nothing is made or drawn for an item text without size or buffer. */
bool usable(const Ktitext *itext)
{
    return itext && itext->c > 0 && itext->l > 0 && itext->text;
}

/* Free the runtime record and the inner text of an item text that is
   not entered: the inner text was only drawn, never entered, and erasing
   it has freed its own runtime record (unless the panel could not be
   drawn, when the inner text is erased here directly). */
void release(Ktcore *core, Ktitext *itext)
{
    Ktitinf *inf = itext->event;
    itext->event = NULL;
    if (inf->ntext) {
        if (inf->ntext->inf)
            TKntext(core, 1, inf->ntext);
        free(inf->ntext);
    }
    free(inf);
}

/* The inner callbacks: the item text's own, with the item text in place
   of the inner text; 0 when it has none. */
int TKitsubb(Ktcore *core, Ktntext *ntext)
{
    Ktitext *itext = (Ktitext *)(uintptr_t)ntext->id;
    return itext && itext->subb ? itext->subb(core, itext) : 0;
}

int TKitsube(Ktcore *core, Ktntext *ntext, int key)
{
    Ktitext *itext = (Ktitext *)(uintptr_t)ntext->id;
    return itext && itext->sube ? itext->sube(core, itext, key) : 0;
}

}  // namespace

/*
 * TKitinf --
 *      Mode 0: make the runtime record and the inner text and fill them;
 *      the inner text is entered into the panel when the item text is
 *      entered, else only drawn.  Mode 1: remove the inner text from the
 *      panel and free both records.
 */
void TKitinf(Ktcore *core, int mode, Ktitext *itext)
{
    if (!core || !itext)
        return;
    if (mode == 0) {
        if (itext->event || !usable(itext))
            return;
        Ktitinf *inf = (Ktitinf *)TKmalloc(sizeof(Ktitinf));
        inf->ntext = (Ktntext *)TKmalloc(sizeof(Ktntext));
        itext->event = inf;
        fill(core, itext, inf, true);
        if (itext->hed.id)
            TKentry(core, 0, inf->ntext);
        else
            TKdisplay(core, 0, inf->ntext);
    } else if (mode == 1) {
        Ktitinf *inf = itext->event;
        if (!inf)
            return;
        itext->event = NULL;
        if (inf->ntext) {
            inner_type(inf->ntext);
            TKdelete(core, 0, inf->ntext);
            free(inf->ntext);
        }
        free(inf);
    }
}

/*
 * TKitchg --
 *      Update the inner text from the item text and redraw it with a new
 *      layout of the buffer.  For an entered item text an inner text that
 *      is not entered is entered; otherwise it is only redrawn.
 */
void TKitchg(Ktcore *core, Ktitext *itext)
{
    if (!core || !itext || !itext->event || !itext->event->ntext)
        return;
    Ktntext *t = itext->event->ntext;
    fill(core, itext, itext->event, false);
    if (itext->hed.id && !t->hed.id)
        TKentry(core, 0, t);
    else
        TKdisplay(core, 0, t);
}

/*
 * TKitext --
 *      Draw function of ITEXT: modes 0 and 2 update the inner text (made
 *      first when missing); mode 1 erases it in the item text's
 *      background, and for an item text that is not entered also frees
 *      it, so that the next drawing makes a new one.
 */
void TKitext(Ktcore *core, int mode, Ktitext *itext)
{
    if (!core || !usable(itext))
        return;
    if (mode == 1) {
        if (itext->event && itext->event->ntext) {
            Ktntext *t = itext->event->ntext;
            t->bc = itext->bc;
            inner_type(t);
            TKerase(core, 0, t);
            if (!itext->hed.id)
                release(core, itext);
        }
        return;
    }
    if (itext->event)
        TKitchg(core, itext);
    else
        TKitinf(core, 0, itext);
}

/*
 * TKentitext --
 *      Hit-area function of ITEXT: entering (mode 0) makes the inner text
 *      when missing; removing (mode 1) removes and frees it.
 */
void TKentitext(Ktcore *core, int mode, Ktitext *itext)
{
    if (!core || !itext)
        return;
    if (mode == 0) {
        if (!itext->event)
            TKitinf(core, 0, itext);
    } else if (mode == 1) {
        if (itext->event)
            TKitinf(core, 1, itext);
    }
}

/*
 * TKswit --
 *      Focus switch of ITEXT.  Mode 1 gives the item text the keyboard:
 *      a point (x, y) in the panel with x or y above 0 gives the caret's
 *      line and column (0 above or left of the text); otherwise the caret
 *      goes to the last visible line and column, which the inner text
 *      clamps into the text.  Any other mode ends its input with end code
 *      0, when it holds the input.  The result is the inner text's
 *      switch's; 0 for an object that is not an entered ITEXT of core.
 */
int TKswit(Ktcore *core, int mode, Ktitext *itext, int x, int y)
{
    if (!core || !itext || TKotype(itext->hed.type) != KOITEXT || !TKobjchk(core, &itext->hed))
        return 0;
    if (!itext->event || !itext->event->ntext)
        return 0;
    Ktntext *t = itext->event->ntext;
    inner_type(t);
    if (mode != 1)
        return itext->flg == 1 ? TKswnt(core, 0, t, 0, 0) : 0;

    int gx = itext->x, gy = itext->y, gw = itext->c, gh = itext->l;
    TKgeometry(core, &itext->hed, &gx, &gy, &gw, &gh);
    int line, clum;
    if (x > 0 || y > 0) {
        int slot = itext->font / 2 * 2;
        Ktfinf *fnt = core->fnt ? core->fnt : (core->root ? core->root->fnt : NULL);
        int fw = 1, fh = 0;
        if (fnt && slot >= 0 && slot < 256) {
            fw = fnt[slot].w > 0 ? fnt[slot].w : 1;
            fh = fnt[slot].h > 0 ? fnt[slot].h : 0;
        }
        line = y > gy ? (y - gy) / (fh + 3) : 0;
        clum = x > gx ? (x - gx) / fw : 0;
    } else {
        line = gh - 1;
        clum = gw - 1;
    }
    return TKswnt(core, 1, t, line, clum);
}

/*
 * TKitcplp --
 *      Caret column and line of the item text in *cp and *lp; -1 for an
 *      object that is not an ITEXT or has no inner text.
 */
int TKitcplp(Ktitext *itext, int *cp, int *lp)
{
    if (!itext || TKotype(itext->hed.type) != KOITEXT || !itext->event || !itext->event->ntext)
        return -1;
    int c = 0, l = 0;
    int r = TKntcplp(itext->event->ntext, &c, &l);
    if (r == 0) {
        if (cp)
            *cp = c;
        if (lp)
            *lp = l;
    }
    return r;
}
