/*
 * kitmod010.cpp - the input field INPUT (type 12): a one-line text input
 * over the application's buffer.  The field itself draws nothing: on its
 * first drawing or entry it makes an inner multi-line text of one line
 * (type -10) over the same buffer, enters that into the panel, and passes
 * drawing, keyboard focus and callbacks through it.
 */
#include "kitmod.h"

#include <cstdint>
#include <cstdlib>

KIT_MODULE_VERSION(kitmod010, "Version 3.0.13-071227  Update '07.12.27");

namespace {

const int kInner = -10;

/* The inner text's type code, kept in the low half of its type word. */
void inner_type(Ktntext *t)
{
    t->hed.type = (int)(((uint32_t)t->hed.type & 0xffff0000u) | (uint16_t)kInner);
}

/* 1 when font slot font of core's display holds a two-byte font. */
bool two_byte_font(Ktcore *core, int font)
{
    Ktfinf *fnt = core->fnt ? core->fnt : (core->root ? core->root->fnt : NULL);
    return fnt && font >= 0 && font < 256 && fnt[font].flg == 1;
}

int TKinsubb(Ktcore *core, Ktntext *ntext);
int TKinsube(Ktcore *core, Ktntext *ntext, int key);

/*
 * fill --
 *      Fill the inner text and the runtime record from the field: its
 *      geometry (the frame lies 2 pixels up and left of the text), one
 *      line of the field's width in columns (doubled for a two-byte
 *      font), its buffer and colours.  The buffer's capacity comes from
 *      the record's own len, never from the scaled width, so that a field
 *      shown wider than designed cannot write past the application's
 *      buffer.  At creation the bevel is white and black and the input
 *      flag is taken over; later updates draw the bevel in the text colour.
 */
void fill(Ktcore *core, Ktinput *input, Ktininf *inf, bool first)
{
    Ktntext *t = inf->ntext;
    int x = input->x, y = input->y, w = input->len, h = 1;
    TKgeometry(core, &input->hed, &x, &y, &w, &h);
    bool wide = two_byte_font(core, input->font);
    int c = wide ? 2 * w : w;
    int own = wide ? 2 * input->len : input->len;

    inner_type(t);
    t->hed.flag = 0x105;
    t->mode = input->mode == 0 ? 257 : input->mode == 1 ? 259 : 261;
    t->x = x - 2;
    t->y = y - 2;
    t->c = t->mc = c;
    t->l = t->ml = 1;
    t->font = input->font;
    t->text = input->buff;
    t->size = KTwchar ? 2 * own : own;
    t->fc = input->fc;
    t->bc = input->bc;
    t->pc = const_cast<char *>("back");
    if (first) {
        t->hc = const_cast<char *>("#255255255");
        t->sc = const_cast<char *>("#000000000");
        t->flg = input->flg;
    } else {
        t->hc = input->fc;
        t->sc = input->fc;
    }
    t->id = (XID)(uintptr_t)input;
    t->subb = TKinsubb;
    t->sube = TKinsube;

    inf->mode = t->mode;
    inf->x = t->x;
    inf->y = t->y;
    inf->c = t->c;
    inf->l = t->l;
}

/* Nothing is made or drawn for a field without width or buffer. */
bool usable(const Ktinput *input)
{
    return input && input->len > 0 && input->buff;
}

/* The inner callbacks: the field's own, with the field in place of the
   inner text; 0 when the field has none. */
int TKinsubb(Ktcore *core, Ktntext *ntext)
{
    Ktinput *input = (Ktinput *)(uintptr_t)ntext->id;
    return input && input->subb ? input->subb(core, input) : 0;
}

int TKinsube(Ktcore *core, Ktntext *ntext, int key)
{
    Ktinput *input = (Ktinput *)(uintptr_t)ntext->id;
    return input && input->sube ? input->sube(core, input, key) : 0;
}

}  // namespace

/*
 * TKininf --
 *      Mode 0: make the field's runtime record and inner text, fill them
 *      and enter the inner text into the panel (which draws it).  Mode 1:
 *      remove the inner text from the panel and free both records.
 */
void TKininf(Ktcore *core, int mode, Ktinput *input)
{
    if (!core || !input)
        return;
    if (mode == 0) {
        if (input->event || !usable(input))
            return;
        Ktininf *inf = (Ktininf *)TKmalloc(sizeof(Ktininf));
        inf->ntext = (Ktntext *)TKmalloc(sizeof(Ktntext));
        input->event = inf;
        fill(core, input, inf, true);
        TKentry(core, 0, inf->ntext);
    } else if (mode == 1) {
        Ktininf *inf = input->event;
        if (!inf)
            return;
        input->event = NULL;
        if (inf->ntext) {
            inner_type(inf->ntext);
            TKdelete(core, 0, inf->ntext);
            free(inf->ntext);
        }
        free(inf);
    }
}

/*
 * TKinchg --
 *      Update the inner text from the field and redraw it with a new
 *      layout of the buffer; an inner text that is not entered is entered.
 */
void TKinchg(Ktcore *core, Ktinput *input)
{
    if (!core || !input || !input->event || !input->event->ntext)
        return;
    Ktntext *t = input->event->ntext;
    fill(core, input, input->event, false);
    if (t->hed.id)
        TKdisplay(core, 0, t);
    else
        TKentry(core, 0, t);
}

/*
 * TKinput --
 *      Draw function of INPUT: modes 0 and 2 update the inner text (made
 *      first when missing); mode 1 erases it in the field's background.
 */
void TKinput(Ktcore *core, int mode, Ktinput *input)
{
    if (!core || !usable(input))
        return;
    if (mode == 1) {
        if (input->event && input->event->ntext) {
            Ktntext *t = input->event->ntext;
            t->bc = input->bc;
            inner_type(t);
            TKerase(core, 0, t);
        }
        return;
    }
    if (input->event)
        TKinchg(core, input);
    else
        TKininf(core, 0, input);
}

/*
 * TKentinput --
 *      Hit-area function of INPUT: entering (mode 0) makes the inner text
 *      when missing; removing (mode 1) removes and frees it.
 */
void TKentinput(Ktcore *core, int mode, Ktinput *input)
{
    if (!core || !input)
        return;
    if (mode == 0) {
        if (!input->event)
            TKininf(core, 0, input);
    } else if (mode == 1) {
        if (input->event)
            TKininf(core, 1, input);
    }
}

/*
 * TKswin --
 *      Focus switch of INPUT.  Mode 1 gives the field the keyboard with
 *      the caret at its last column (clamped to the end of the text); any
 *      other mode ends its input with end code 0, when it holds the input.
 *      The result is the inner text's switch's; 0 for a field that is not
 *      an entered INPUT of core.
 */
int TKswin(Ktcore *core, int mode, Ktinput *input)
{
    if (!core || !input || TKotype(input->hed.type) != KOINPUT || !TKobjchk(core, &input->hed))
        return 0;
    if (!input->event || !input->event->ntext)
        return 0;
    Ktntext *t = input->event->ntext;
    inner_type(t);
    if (mode == 1)
        return TKswnt(core, 1, t, 0, t->c);
    if (input->flg != 1)
        return 0;
    return TKswnt(core, 0, t, 0, 0);
}

/*
 * TKincp --
 *      Caret column of the field in *cp; -1 for an object that is not an
 *      INPUT or has no inner text.
 */
int TKincp(Ktinput *input, int *cp)
{
    if (!input || TKotype(input->hed.type) != KOINPUT || !input->event || !input->event->ntext)
        return -1;
    int c = 0, l = 0;
    int r = TKntcplp(input->event->ntext, &c, &l);
    if (r == 0 && cp)
        *cp = c;
    return r;
}
