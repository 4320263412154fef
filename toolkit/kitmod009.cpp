/*
 * kitmod009.cpp - buttons: push and toggle buttons with rectangular,
 * elliptic, diamond and arrow-shaped bodies, text, image and mark faces,
 * their hit areas and their press, release and tracking handlers.
 *
 * A button is an application record (Ktbutn) entered into a panel.  Its
 * hit record (Ktevbt, type 11 for every body) sits in the panel's hit-area
 * list; the event loop hands it presses, releases and, while it holds the
 * outstanding press, pointer motion.  flg is the state: 0 released, 1
 * pressed, -1 disabled.
 */
#include "kitmod.h"

#include <cstdlib>
#include <cstring>

KIT_MODULE_VERSION(kitmod009, "Version 3.0.13-071227  Update '07.12.27");

namespace {

char kBack[] = "back";

/* KTHANBUTTON: -1 until the first button is drawn, then 1 for "on". */
int hanbutton = -1;

Drawable target(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

int code_of(const Ktbutn *b)
{
    return TKotype(b->hed.type);
}

bool is_arrow_body(int code)
{
    return code >= -7 && code <= -4;
}

bool pressed(const Ktbutn *b)
{
    return b->flg == 1;
}

char *face_colour(const Ktbutn *b)
{
    return pressed(b) ? b->pc2 : b->pc1;
}

char *mark_colour(const Ktbutn *b)
{
    return pressed(b) ? b->sc2 : b->sc1;
}

bool toggle(const Ktbutn *b)
{
    return (b->mode & 0x7FFFFFFF) != 0;
}

bool tracking(const Ktbutn *b)
{
    return (b->mode & (int)0x80000000) != 0;
}

/* The mask of a pointer button as the callbacks get it. */
int button_mask(unsigned button)
{
    return (button >= 1 && button <= 5) ? 256 << (button - 1) : 0;
}

/* Label of a text face, laid out: its place, columns, lines and font
   slot with the slot's cell size; plain when it is one line of
   single-byte characters only. */
struct Label {
    int left, top, c, l, font;
    int fw, fh;
    bool plain;
};

/*
 * layout_label --
 *      Lay out the text face of a button of geometry x, y, w, h: column
 *      and line budgets from the inner size and the even font slot, the
 *      widest line and the number of lines, the label's left and top.
 *      False when the label does not fit one column or one line.
 */
bool layout_label(Ktcore *core, const Ktbutn *b, int x, int y, int w, int h, Label *lab)
{
    int iw = w - 2 * b->wh, ih = h - 2 * b->wh;
    int slot = b->font / 2 * 2;
    int fw = 0, fh = 0;
    TKfontset(core, slot, &fw, &fh, NULL, NULL);
    if (fw <= 0 || fh < 0)
        return false;
    int cols = iw / fw;
    if (hanbutton != 1)
        cols = cols / 2 * 2;
    int lines = (ih + 1) / (fh + 1);
    if (cols < 1 || lines < 1)
        return false;
    char *text = b->sym;
    int c = 0, n = 0;
    lab->plain = false;
    if (strchr(text, '\n')) {
        int e = 0;
        char *p = text;
        while (n < lines && *p) {
            int len = TKltext(p, cols);
            if (len <= 0)
                break;
            int width = chrnlen(p, len);
            bool nl = p[len - 1] == '\n';
            if (width > c) {
                c = width;
                e = nl ? 1 : 0;
            } else if (width == c && !nl) {
                e = 0;
            }
            n++;
            p += len;
        }
        lab->left = x + (w - (c - e) * fw) / 2;
    } else {
        int bytes = 0;
        while ((unsigned char)text[bytes] - 1u < 0x7fu)     /* bytes 0x01 to 0x7F */
            bytes++;
        bool single = text[bytes] == '\0';
        int width = single ? bytes : chrlen(text);
        if (width > cols) {
            char *p = text;
            while (n < lines && *p) {
                int len = TKltext(p, cols);
                if (len <= 0)
                    break;
                n++;
                p += len;
            }
            c = cols;
        } else {
            c = width;
            n = 1;
            lab->plain = single;
        }
        lab->left = x + (w - c * fw) / 2;
    }
    if (c <= 0 || n <= 0)
        return false;
    lab->top = y + (h - (fh + 1) * n + 1) / 2;
    lab->c = c;
    lab->l = n;
    lab->font = slot;
    lab->fw = fw;
    lab->fh = fh;
    return true;
}

/* Draw a laid-out label as a transient TEXT: foreground only, over the
   body's face.  A plain label is the single run of one font that the
   TEXT would draw, and goes to the run drawing directly. */
void draw_label(Ktcore *core, Ktbutn *b, const Label &lab)
{
    if (lab.plain && lab.font <= 254) {
        if (TKcripchk(core, lab.left, lab.top, lab.c * lab.fw, lab.fh - 1))
            TKdrawtext(core, 0, mark_colour(b), face_colour(b), lab.left, lab.top, lab.font,
                       b->sym, lab.c);
        return;
    }
    Kttext t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOTEXT;
    t.hed.flag = 261;
    t.mode = 0;
    t.x = lab.left;
    t.y = lab.top;
    t.c = lab.c;
    t.l = lab.l;
    t.fc = mark_colour(b);
    t.bc = face_colour(b);
    t.font = lab.font;
    t.text = b->sym;
    TKtext(core, 0, &t);
}

/*
 * prepare_image --
 *      The loaded face image of an image button (font -1 or -2), loading it
 *      on first use; NULL when there is none.
 */
Ktim *prepare_image(Ktcore *core, Ktbutn *b, int iw, int ih)
{
    if (!b->sym)
        return NULL;
    if (b->pix)
        return b->pix;
    if (b->font == -2) {
        int w = 0, h = 0;
        b->pix = TKmkimag(core, b->sym, 0, &w, &h);
    } else {
        int w = iw, h = ih;
        if (iw <= 0 || ih <= 0)
            return NULL;
        b->pix = TKmkimag(core, b->sym, 1, &w, &h);
    }
    return b->pix;
}

/* Show an image centred in the face, or its middle part when larger. */
void draw_image(Ktcore *core, Ktbutn *b, Ktim *im, int x, int y, int iw, int ih)
{
    if (iw <= 0 || ih <= 0 || im->w <= 0 || im->h <= 0)
        return;
    int sx = 0, dx = 0, cw = im->w, sy = 0, dy = 0, ch = im->h;
    if (im->w < iw)
        dx = (iw - im->w) / 2;
    else if (im->w > iw) {
        sx = (im->w - iw) / 2;
        cw = iw;
    }
    if (im->h < ih)
        dy = (ih - im->h) / 2;
    else if (im->h > ih) {
        sy = (im->h - ih) / 2;
        ch = ih;
    }
    TKcolorset(core, mark_colour(b), face_colour(b));
    int fx = x + b->wh + dx, fy = y + b->wh + dy;
    if (im->type == 0) {
        if (im->pix)
            XCopyPlane(core->dis, im->pix, target(core), core->gc, sx, sy, (unsigned)cw,
                       (unsigned)ch, fx, fy, 1);
    } else if (im->imag) {
        XPutImage(core->dis, target(core), core->gc, im->imag, sx, sy, fx, fy, (unsigned)cw,
                  (unsigned)ch);
    }
}

/* The filled arrow mark of fonts -5 to -8. */
void draw_arrow(Ktcore *core, Ktbutn *b, int x, int y, int w, int h)
{
    int sw = w - 2 * b->wh, sh = h - 2 * b->wh;
    if (sw <= 0 || sh <= 0)
        return;
    int X = x + b->wh, Y = y + b->wh;
    int ox = (sw * 10 / 6 + 5) / 10, oy = (sh * 10 / 6 + 5) / 10;
    int right = X + sw - ox - 1, bottom = Y + sh - oy - 1;
    int a = (sw - 1) / 2, c = (sh - 1) / 2;
    XPoint p[5];
    auto set = [&](int i, int px, int py) {
        p[i].x = (short)px;
        p[i].y = (short)py;
    };
    switch (b->font) {
    case -8:
        set(0, right, bottom);
        set(1, X + sw - a - 1, Y + oy);
        set(2, X + a, Y + oy);
        set(3, X + ox, bottom);
        break;
    case -7:
        set(0, X + a, bottom);
        set(1, X + ox, Y + oy);
        set(2, right, Y + oy);
        set(3, X + sw - a - 1, bottom);
        break;
    case -6:
        set(0, X + ox, Y + c);
        set(1, X + ox, Y + sh - c - 1);
        set(2, right, bottom);
        set(3, right, Y + oy);
        break;
    default:
        set(0, right, Y + c);
        set(1, right, Y + sh - c - 1);
        set(2, X + ox, bottom);
        set(3, X + ox, Y + oy);
        break;
    }
    p[4] = p[0];
    TKcolorset(core, mark_colour(b), face_colour(b));
    XFillPolygon(core->dis, target(core), core->gc, p, 4, Complex, CoordModeOrigin);
    XDrawLines(core->dis, target(core), core->gc, p, 5, CoordModeOrigin);
}

void segment(Ktcore *core, int x1, int y1, int x2, int y2)
{
    XDrawLine(core->dis, target(core), core->gc, x1, y1, x2, y2);
}

/* The engraved X of the exit mark (font -4) on a 4 by 4 grid. */
void draw_exit(Ktcore *core, Ktbutn *b, int x, int y, int w, int h)
{
    int sw = w - 2 * b->wh, sh = h - 2 * b->wh;
    int m = (sw - 4) / 4;
    int fx = (sw - 4 * m) / 2, fy = (sh - 4 * m) / 2;
    int X0 = x + b->wh + fx, Y0 = y + b->wh + fy;
    auto X = [=](int k) { return X0 + k * m; };
    auto Y = [=](int k) { return Y0 + k * m; };
    TKcolorset(core, b->hc2, b->pc1);
    segment(core, X(1), Y(0), X(2) - 1, Y(1) - 1);
    segment(core, X(2), Y(1) - 1, X(3) - 1, Y(0));
    segment(core, X(3), Y(0), X(4) - 1, Y(1) - 1);
    segment(core, X(3), Y(2), X(4) - 1, Y(3) - 1);
    segment(core, X(3) - 1, Y(4) - 1, X(2), Y(3));
    segment(core, X(1) - 1, Y(4) - 1, X(0), Y(3));
    segment(core, X(0), Y(3) - 1, X(1) - 1, Y(2));
    segment(core, X(1) - 1, Y(2) - 1, X(0), Y(1));
    segment(core, X(0), Y(1) - 1, X(1) - 1, Y(0));
    TKcolorset(core, b->hc1, b->pc1);
    segment(core, X(1), Y(4) - 1, X(2) - 1, Y(3));
    segment(core, X(3), Y(4) - 1, X(4) - 1, Y(3));
    segment(core, X(3), Y(2) - 1, X(4) - 1, Y(1));
}

/* The small engraved square of the iconify mark (font -3). */
void draw_iconify(Ktcore *core, Ktbutn *b, int x, int y, int w)
{
    int sw = w - 2 * b->wh;
    int m = (sw - 2) / 2;
    int X = x + b->wh, Y = y + b->wh;
    TKcolorset(core, b->hc2, b->pc1);
    segment(core, X + 1, Y + m - 1, X + 1, Y + 2);
    segment(core, X + 2, Y + 1, X + m - 1, Y + 1);
    TKcolorset(core, b->hc1, b->pc1);
    segment(core, X + m, Y + 2, X + m, Y + m - 1);
    segment(core, X + m - 1, Y + m, X + 2, Y + m);
}

/* The body of the button's type. */
void draw_body(Ktcore *core, Ktbutn *b, int code, int x, int y, int w, int h)
{
    int mode = pressed(b) ? 5 : 4;
    char *face = face_colour(b);
    switch (code) {
    case 111:
        TKdrawabtn(core, mode, x, y, w, h, b->wh, face, b->hc1, b->hc2);
        break;
    case 211:
        TKdrawpbtn(core, mode, x, y, w, h, b->wh, face, b->hc1, b->hc2);
        break;
    case -4: case -5: case -6: case -7:
        TKarrowbtn(core, mode, x, y, w, h, b->wh, face, b->hc1, b->hc2, -4 - code);
        break;
    default:
        TKdrawbtn(core, mode, x, y, w, h, b->wh, face, b->hc1, b->hc2);
        break;
    }
}

/* Whether the point lies in the button: the diamond for 211, else the
   hit rectangle. */
bool inside(Ktcore *core, Ktevbt *ev, int px, int py)
{
    Ktbutn *b = ev->butn;
    if (code_of(b) == 211)
        return TKpbtnchk(core, b, px, py) != 0;
    return TKpchk(px, py, ev->x, ev->y, ev->w, ev->h) != 0;
}

}  // namespace

/*
 * TKbutn --
 *      Draw (mode 0 or 2) or erase (mode 1) a button.  Drawing paints the
 *      body by state and type and the face over it (label, image, mark or
 *      arrow), greyed when disabled, when the button meets the panel's clip
 *      area; the hit record always takes the current geometry.  Erasing
 *      frees a loaded face image and fills the rectangle with the panel
 *      background.
 */
void TKbutn(Ktcore *core, int mode, Ktbutn *butn)
{
    if (!core || !butn)
        return;
    if (hanbutton < 0) {
        const char *v = getenv("KTHANBUTTON");
        hanbutton = (v && strcmp(v, "on") == 0) ? 1 : 0;
    }
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    int x = butn->x, y = butn->y, w = butn->w, h = butn->h;
    TKgeometry(core, (Ktobj *)butn, &x, &y, &w, &h);

    if (mode == 1) {
        if (butn->pix) {
            TKdelimag(core, butn->pix);
            butn->pix = NULL;
        }
        if (TKcripchk(core, x, y, w, h)) {
            TKcolorset(core, kBack, kBack);
            if (w > 0 && h > 0)
                XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
        }
        return;
    }

    if (TKcripchk(core, x, y, w, h)) {
        int code = code_of(butn);
        int iw = w - 2 * butn->wh, ih = h - 2 * butn->wh;
        Label lab;
        bool has_label = false;
        Ktim *im = NULL;
        if (!is_arrow_body(code)) {
            if (butn->font == -1 || butn->font == -2)
                im = prepare_image(core, butn, iw, ih);
            else if (butn->font >= 0 && butn->sym)
                has_label = layout_label(core, butn, x, y, w, h, &lab);
        }
        draw_body(core, butn, code, x, y, w, h);
        if (!is_arrow_body(code)) {
            if (has_label)
                draw_label(core, butn, lab);
            else if (im)
                draw_image(core, butn, im, x, y, iw, ih);
            else if (butn->font <= -5 && butn->font >= -8)
                draw_arrow(core, butn, x, y, w, h);
            else if (butn->font == -4)
                draw_exit(core, butn, x, y, w, h);
            else if (butn->font == -3)
                draw_iconify(core, butn, x, y, w);
        }
        if (butn->flg == -1) {
            TKfunctionset(core, GXcopy);
            TKcolorset(core, kBack, kBack);
            TKfillset(core, FillStippled, core->ptn ? core->ptn[5] : (Pixmap)~0UL);
            if (w > 0 && h > 0)
                XFillRectangle(core->dis, target(core), core->gc, x, y, (unsigned)w, (unsigned)h);
            TKfillset(core, FillSolid, core->ptn ? core->ptn[0] : (Pixmap)~0UL);
        }
    }
    if (butn->event) {
        Ktevbt *ev = butn->event;
        ev->x = x;
        ev->y = y;
        ev->w = w;
        ev->h = h;
    }
}

/*
 * TKentbutn --
 *      Mode 0 puts a hit record for the button at the head of the panel's
 *      hit-area list.  Mode 1 frees the face image, forgets the panel's
 *      outstanding press when it is this button's, and takes the record
 *      out and frees it.
 */
void TKentbutn(Ktcore *core, int mode, Ktbutn *butn)
{
    if (!core || !butn)
        return;
    if (mode == 0) {
        if (butn->event)
            return;
        Ktevbt *ev = (Ktevbt *)CQenq(&core->evpt, NULL, sizeof(Ktevbt));
        ev->type = KOBUTN;
        int x = butn->x, y = butn->y, w = butn->w, h = butn->h;
        TKgeometry(core, (Ktobj *)butn, &x, &y, &w, &h);
        ev->x = x;
        ev->y = y;
        ev->w = w;
        ev->h = h;
        ev->butn = butn;
        butn->event = ev;
        return;
    }
    if (mode != 1)
        return;
    if (butn->pix) {
        TKdelimag(core, butn->pix);
        butn->pix = NULL;
    }
    if (!butn->event)
        return;
    kit::drop_hit(core, (QID)butn->event);
    butn->event = NULL;
}

/*
 * TKevbutn --
 *      Press (event type 4) and release (5) of a button's hit area.  A
 *      press sets or flips the state and calls the on- or off-callback; a
 *      release of a push button releases it and calls the on-callback
 *      again, a toggle button's release calls the callback of its state.
 *      Results: the callback's (a negative press result declines the
 *      press), 0 without callback, for a disabled button and for a
 *      tracking button released outside; -1 for a press outside a
 *      diamond.
 */
int TKevbutn(Ktcore *core, XButtonEvent *event, Ktevbt *evbt)
{
    if (!core || !event || !evbt || !evbt->butn)
        return 0;
    Ktbutn *b = evbt->butn;
    int mask = button_mask(event->button);
    int x = event->x, y = event->y;
    int r = 0;
    if (event->type == ButtonPress) {
        if (b->flg == -1) {
            TKchdraw(core);
            return 0;
        }
        if (code_of(b) == 211 && !TKpbtnchk(core, b, x, y))
            return -1;
        evbt->flg = b->flg;
        int (*fn)(Ktcore *, Ktbutn *, int, int, int, int);
        if (!toggle(b)) {
            b->flg = 1;
            fn = b->subon;
        } else {
            b->flg = b->flg == 1 ? 0 : 1;
            fn = b->flg == 1 ? b->subon : b->suboff;
        }
        TKbutn(core, 2, b);
        if (fn) {
            TKflush(core, 0);
            r = fn(core, b, ButtonPress, mask, x, y);
        }
        TKchdraw(core);
        return r;
    }
    if (event->type != ButtonRelease)
        return 0;
    if (b->flg == -1)
        return 0;
    if (tracking(b) && !inside(core, evbt, x, y))
        return 0;
    int (*fn)(Ktcore *, Ktbutn *, int, int, int, int);
    if (!toggle(b)) {
        b->flg = 0;
        TKbutn(core, 2, b);
        fn = b->subon;
    } else {
        fn = b->flg == 1 ? b->subon : b->suboff;
    }
    if (fn) {
        TKflush(core, 0);
        /* the callback may free the button (a close button closes the
           panel): nothing of it is touched afterwards */
        r = fn(core, b, ButtonRelease, mask, x, y);
    }
    TKchdraw(core);
    return r;
}

/*
 * TKmvbutn --
 *      Pointer motion while a tracking button holds the press: the button
 *      shows pressed (a toggle button: the opposite of its state at the
 *      press) while the pointer is inside and its press-time state
 *      outside.  0, or -1 for a disabled button or one that does not
 *      track.
 */
int TKmvbutn(Ktcore *core, XMotionEvent *event, Ktevbt *evbt)
{
    if (!core || !event || !evbt || !evbt->butn)
        return -1;
    Ktbutn *b = evbt->butn;
    if (b->flg == -1 || !tracking(b))
        return -1;
    bool in = inside(core, evbt, event->x, event->y);
    int shown;
    if ((b->mode & 0x7FFFFFFF) == 1)
        shown = in ? (evbt->flg == 1 ? 0 : 1) : evbt->flg;
    else
        shown = in ? 1 : 0;
    if (shown != b->flg) {
        b->flg = shown;
        TKbutn(core, 2, b);
        TKchdraw(core);
    }
    return 0;
}

/*
 * TKpbtnchk --
 *      1 when the panel point (x, y) lies in the diamond of the button's
 *      current geometry (edges included), else 0.
 */
int TKpbtnchk(Ktcore *core, Ktbutn *butn, int x, int y)
{
    if (!core || !butn)
        return 0;
    int bx = butn->x, by = butn->y, w = butn->w, h = butn->h;
    TKgeometry(core, (Ktobj *)butn, &bx, &by, &w, &h);
    if (w % 2 == 0)
        w--;
    if (h % 2 == 0)
        h--;
    if (w < 3 || h < 3)
        return TKpchk(x, y, bx, by, w, h);
    int tx = bx + w / 2, ty = by;
    int rx = bx + w - 1, ry = by + h / 2;
    int btx = bx + w / 2, bty = by + h - 1;
    int lx = bx, ly = by + h / 2;
    return pr_chkline(x, y, tx, ty, rx, ry) >= 0 && pr_chkline(x, y, lx, ly, btx, bty) <= 0 &&
           pr_chkline(x, y, lx, ly, tx, ty) >= 0 && pr_chkline(x, y, btx, bty, rx, ry) <= 0;
}

/*
 * TKstrcl --
 *      Measure a label: *l the number of lines, *c the longest line in
 *      bytes (its newline included).  0 and 0 for an empty text.
 */
void TKstrcl(char *text, int *c, int *l)
{
    int cols = 0, lines = 0;
    if (text && *text) {
        int t = chrlen(text);
        for (char *p = text; *p;) {
            int n = TKltext(p, t);
            if (n <= 0)
                break;
            lines++;
            if (n > cols)
                cols = n;
            p += n;
        }
    }
    if (c)
        *c = cols;
    if (l)
        *l = lines;
}
