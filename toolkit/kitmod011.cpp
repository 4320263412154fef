/*
 * kitmod011.cpp - the scroll bar (SBAR, type 13) and the auto-repeat of
 * every scroll bar of the toolkit.
 *
 * The scroll bar is a sunken trough with a raised thumb and, when there is
 * room, an arrow button at each end; styles 4 to 7 draw it as a level
 * gauge filled from one end.  Presses page, jump, drag or step by the
 * classic rules or, with the Motif switch on, by the Motif rules; the
 * bar's callback gets each new position.
 *
 * While a trough or an arrow button is held, the display's timer process
 * sends the panel message -10 after 600 ms and then every 200 ms (only
 * when KTSBREP is "on"); each tick names a repeat element queued on the
 * display, and the element's object (a scroll bar, a new scroll bar or a
 * composite object that owns new scroll bars) is stepped once more.  A
 * repeat never outlives what it steps: a bar, an owner or a panel that
 * goes away takes the pending repeat of its display with it.
 */
#include "kitmod.h"
#include "sbarkit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

KIT_MODULE_VERSION(kitmod011, "Version 3.0.13-081202  Update '08.12.02");

/* The owners' bar functions live in the owners' modules; an owner type
   that is not built has no bars to step. */
#pragma weak TKrastsbar
#pragma weak TKtablsbar
#pragma weak TKstextsbar
#pragma weak TKntextsbar
#pragma weak TKcanvsbar
#pragma weak TKlistsbar
#pragma weak TKtbl2sbar

namespace {

using namespace kit::sbar;

Arrows buttons;

/* ------------------------------------------------------------------ */
/* Geometry and scale                                                  */
/* ------------------------------------------------------------------ */

int style_of(const Ktsbar *sb)
{
    return sb->mode & 0xF;
}

/* Level filled from the start (5, 6) and from the far end (4, 7). */
bool level_start(int style)
{
    return style == 5 || style == 6;
}

bool level_end(int style)
{
    return style == 4 || style == 7;
}

/* Styles 2 and 3 report only at the release. */
bool at_release(int style)
{
    return style == 2 || style == 3;
}

/* The bar's numbers: maximum m (high half of bl, 0 meaning 100), visible
   length v (low half, at most m), position p, and the plain styles'
   largest position d. */
struct Scale {
    int64_t m, v, p, d;
    int style;
};

int64_t maximum(const Ktsbar *sb)
{
    int64_t m = (int64_t)((unsigned)sb->bl >> 16);
    return m > 0 ? m : 100;
}

Scale scale(const Ktsbar *sb)
{
    Scale s;
    s.m = maximum(sb);
    s.v = std::min<int64_t>((unsigned)sb->bl & 0xFFFFu, s.m);
    s.p = sb->bp;
    s.d = s.m - s.v;
    s.style = style_of(sb);
    return s;
}

/* The steps of the trough and the arrows, by style: the level styles run
   to the maximum, and 4 and 7 count from the far end. */
int64_t step_back(const Scale &s, int64_t by)
{
    return level_end(s.style) ? std::min(s.p + by, s.m) : std::max<int64_t>(s.p - by, 0);
}

int64_t step_forward(const Scale &s, int64_t by)
{
    if (level_start(s.style))
        return std::min(s.p + by, s.m);
    if (level_end(s.style))
        return std::max<int64_t>(s.p - by, 0);
    return std::min(s.p + by, s.d);
}

/* The position for a value x = m * q / pl read off the trough. */
int64_t jump_to(const Scale &s, int64_t x)
{
    if (level_start(s.style))
        return clamp(x, 0, s.m);
    if (level_end(s.style))
        return clamp(s.m - x, 0, s.m);
    return clamp(x, 0, s.d);
}

/* Thumb start and length along a trough of pl pixels. */
void thumb(const Ktsbar *sb, int pl, int *s, int *n)
{
    Scale k = scale(sb);
    int64_t m = k.m, p = k.p;
    int64_t start, len;
    if (level_start(k.style) || level_end(k.style)) {
        len = p > 0 ? ((int64_t)pl * std::min(p, m) + m / 2) / m : 0;
        start = level_end(k.style) && len > 0 ? pl - len : 0;
    } else {
        len = ((int64_t)pl * k.v + m / 2) / m;
        if (len < 1)
            len = 1;
        start = (p * pl + m / 2) / m;
        if (start > pl - len)
            start = pl - len;
    }
    *s = (int)start;
    *n = (int)len;
}

/* ------------------------------------------------------------------ */
/* Repeat bookkeeping                                                  */
/* ------------------------------------------------------------------ */

/* The watches of the callbacks now running, innermost first. */
kit::BarWatch *watches = NULL;

/* The repeat queue of an open display, NULL when it is not open. */
Ktrootq *queue_of(Ktroot *root)
{
    if (!root)
        return NULL;
    for (QID e = KTrootQ.top; e; e = e->fore)
        if (((Ktrootq *)e)->root == root)
            return (Ktrootq *)e;
    return NULL;
}

Ktsbrpt *find_element(Ktrootq *q, long data)
{
    for (QID e = q->sbrpt.top; e; e = e->fore)
        if ((long)(intptr_t)e == data)
            return (Ktsbrpt *)e;
    return NULL;
}

/* The owner that a bar of type -12 routes its repeat through. */
Ktobj *owner_of(const Ktobj *bar)
{
    if (bar && TKotype(bar->type) == -12)
        return (Ktobj *)((const Ktnsbar *)bar)->id;
    return NULL;
}

/* The bar that a composite object returns for a repeat mode. */
Ktnsbar *owned_bar(Ktobj *obj, int mode)
{
    switch (TKotype(obj->type)) {
    case KORAST: return TKrastsbar ? TKrastsbar((Ktrast *)obj, mode) : NULL;
    case KOTABLE: return TKtablsbar ? TKtablsbar((Kttable *)obj, mode) : NULL;
    case KOSTEXT: return TKstextsbar ? TKstextsbar((Ktstext *)obj, mode) : NULL;
    case KONTEXT: case -11:
        return TKntextsbar ? TKntextsbar((Ktntext *)obj, mode) : NULL;
    case KOCANV: return TKcanvsbar ? TKcanvsbar((Ktcanv *)obj, mode) : NULL;
    case KOLIST: return TKlistsbar ? TKlistsbar((Ktlist *)obj, mode) : NULL;
    case KOTABLE2: return TKtbl2sbar ? TKtbl2sbar((Kttable2 *)obj, mode) : NULL;
    default: return NULL;
    }
}

bool repeat_on()
{
    const char *v = getenv("KTSBREP");
    return v && strcmp(v, "on") == 0;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Watches and removal                                                 */
/* ------------------------------------------------------------------ */

namespace kit {

BarWatch::BarWatch(Ktcore *c, Ktobj *b)
    : core(c), bar(b), owner(owner_of(b)), gone(false), next(watches)
{
    watches = this;
}

BarWatch::~BarWatch()
{
    for (BarWatch **w = &watches; *w; w = &(*w)->next) {
        if (*w == this) {
            *w = next;
            break;
        }
    }
}

/*
 * bar_removed --
 *      obj leaves the panel core (obj NULL: the panel closes).  The
 *      callbacks now running learn that their bar is gone when obj is the
 *      bar or its owner (or the panel is theirs), and a pending repeat of
 *      the display that would step obj, or anything of the panel, is
 *      stopped.
 */
void bar_removed(Ktcore *core, Ktobj *obj)
{
    if (!core)
        return;
    Ktobj *owner = owner_of(obj);
    for (BarWatch *w = watches; w; w = w->next) {
        if (obj ? (w->bar == obj || (w->owner && w->owner == obj))
                : w->core == core)
            w->gone = true;
    }
    Ktrootq *q = queue_of(core->root);
    if (!q || q->sbrpt.count == 0)
        return;
    for (QID e = q->sbrpt.top; e; e = e->fore) {
        Ktsbrpt *r = (Ktsbrpt *)e;
        bool hit = obj ? (r->obj == obj || (owner && r->obj == owner)) : r->core == core;
        if (hit) {
            TKsbrpt_stop(core->root);
            return;
        }
    }
}

}  // namespace kit

/* ------------------------------------------------------------------ */
/* Drawing and entering                                                */
/* ------------------------------------------------------------------ */

/*
 * TKsbar --
 *      Draw (mode 0 or 2) or erase (1) a scroll bar.  The hit record
 *      follows the bar's current geometry first; nothing is drawn for an
 *      empty bar or one outside the panel's clip area.  Drawing paints the
 *      sunken frame and then the trough, thumb and arrows; erasing fills
 *      the bar with the panel background.
 */
void TKsbar(Ktcore *core, int mode, Ktsbar *sbar)
{
    if (!core || !sbar)
        return;
    Layout g = layout(core, sbar);
    refresh(sbar, g);
    if (g.w < 1 || g.h < 1)
        return;
    if (!TKcripchk(core, g.x, g.y, g.w, g.h))
        return;
    if (mode == 1) {
        erase(core, g);
        return;
    }
    TKdrawbtn(core, 5, g.x, g.y, g.w, g.h, g.wh, sbar->pc, sbar->hc1, sbar->hc2);
    TKsbrect(core, sbar, 0);
}

/*
 * TKsbrect --
 *      Trough, thumb and arrow buttons: mode 0 normal, 1 first arrow
 *      pressed, 2 second arrow pressed, 3 thumb pressed (arrows left as
 *      they are).  A visible length above the maximum is lowered to it in
 *      the record.  An empty level shows no thumb.
 */
void TKsbrect(Ktcore *core, Ktsbar *sbar, int mode)
{
    if (!core || !sbar)
        return;
    Layout g = layout(core, sbar);
    if (g.w < 1 || g.h < 1)
        return;
    int64_t m = maximum(sbar);
    if ((int64_t)((unsigned)sbar->bl & 0xFFFFu) > m)
        sbar->bl = (int)(((unsigned)sbar->bl & 0xFFFF0000u) | (unsigned)m);
    if (g.arrows && mode != 3)
        draw_arrows(core, sbar, buttons, g, mode);
    if (g.pl < 1 || g.t < 1)
        return;
    int s, n;
    thumb(sbar, g.pl, &s, &n);
    int kind = mode == 3 ? 5 : 4;
    draw_trough(core, sbar, g, s, n, kind);
}

/*
 * TKentsbar --
 *      Mode 0 puts the bar's hit record (type 13, line step 1) at the head
 *      of the panel's hit-area list.  Mode 1 stops a repeat of the bar,
 *      forgets the panel's outstanding press when it is this bar's, and
 *      takes the record out and frees it.
 */
void TKentsbar(Ktcore *core, int mode, Ktsbar *sbar)
{
    if (!core || !sbar)
        return;
    enter_hits<Ktevsb>(core, mode, sbar, KOSBAR);
}

/*
 * TKsbarinc --
 *      Set the line step of the arrow buttons of an entered, non-empty
 *      bar: count, at least 0 and at most the visible length.
 */
void TKsbarinc(Ktsbar *sbar, int count)
{
    if (!sbar || sbar->w <= 0 || sbar->h <= 0 || !sbar->event)
        return;
    if (count < 0)
        count = 0;
    int v = (int)((unsigned)sbar->bl & 0xFFFFu);
    if (count > v)
        count = v;
    sbar->event->ic = count;
}

/* ------------------------------------------------------------------ */
/* Pointer                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKevsbpt --
 *      Press and release of a scroll bar.  A press on an arrow button
 *      shows it pressed (the step comes at the release; with the Motif
 *      switch the held button repeats); in the trough it pages, jumps or
 *      starts a drag by the classic or the Motif rules, and a page step
 *      repeats while held.  The release ends what the press started.
 *      Results: the callback's, or 0.
 */
int TKevsbpt(Ktcore *core, XButtonEvent *event, Ktevsb *evsb)
{
    if (!core || !event || !evsb || !evsb->sbar)
        return 0;
    Ktsbar *sb = evsb->sbar;
    bool horiz = (sb->mode & 1) != 0;
    Scale k = scale(sb);
    int pl = evsb->pl;
    int q = along(evsb, horiz, event->x, event->y);
    bool wheel = event->button == 4 || event->button == 5;
    int r = 0;

    if (event->type == ButtonPress) {
        if (q < 0 || q >= pl) {
            evsb->bp = (int)k.p;
            if (wheel) {
                evsb->mode = 0;
            } else {
                bool first = q < 0;
                evsb->mode = first ? 2 : 3;
                TKsbrect(core, sb, first ? 1 : 2);
                if (KTmotif)
                    TKsbrpt_start(core->root, horiz ? (first ? 5 : 6) : (first ? 1 : 2), core,
                                  (Ktobj *)sb, 600000);
                TKchdraw(core);
            }
            return 0;
        }
        enum { BACK, FORWARD, DRAG } what;
        int64_t np = k.p;
        if (KTmotif) {
            int s, n;
            thumb(sb, pl, &s, &n);
            int lo = s, hi = s + n;
            if (level_end(k.style)) {
                lo = pl - n;
                hi = pl;
            } else if (level_start(k.style)) {
                lo = 0;
                hi = n;
            }
            if (q < lo) {
                what = BACK;
            } else if (q > hi) {
                what = FORWARD;
            } else {
                what = DRAG;
                evsb->cp = q;
                evsb->top = level_start(k.style) ? hi : lo;
            }
        } else {
            switch (event->button) {
            case 1: case 4: what = BACK; break;
            case 3: case 5: what = FORWARD; break;
            case 2:
                what = DRAG;
                np = jump_to(k, k.m * q / pl);
                break;
            default:
                return 0;
            }
        }
        if (what == BACK)
            np = step_back(k, k.v);
        else if (what == FORWARD)
            np = step_forward(k, k.v);
        evsb->mode = what == DRAG ? 1 : 0;
        int shape = what == BACK ? (horiz ? 110 : 114)
                  : what == FORWARD ? (horiz ? 112 : 106) : (horiz ? 108 : 116);
        TKcursor(core, shape);
        evsb->bp = (int)k.p;
        sb->bp = (int)np;
        TKsbrect(core, sb, 3);
        if (np != k.p) {
            kit::BarWatch watch(core, (Ktobj *)sb);
            if (!at_release(k.style))
                r = call(core, sb, (int)np);
            if (watch.gone)
                return r;
            if (what != DRAG) {
                int rmode = what == BACK ? (horiz ? 4 : 0) : (horiz ? 7 : 3);
                TKsbrpt_start(core->root, rmode, core, (Ktobj *)sb, 600000);
            }
        }
        TKchdraw(core);
        return r;
    }

    if (event->type != ButtonRelease)
        return 0;
    int mode = evsb->mode;
    evsb->mode = 0;
    int64_t was = evsb->bp;
    kit::BarWatch watch(core, (Ktobj *)sb);
    switch (mode) {
    case 0:
        TKsbrect(core, sb, 0);
        TKsbrpt_stop(core->root);
        if (at_release(k.style) && sb->bp != was)
            r = call(core, sb, sb->bp);
        break;
    case 1:
        TKsbrect(core, sb, 0);
        if (at_release(k.style) && sb->bp != was && (KTmotif || event->button == 2))
            r = call(core, sb, sb->bp);
        break;
    case 2:
    case 3: {
        int64_t np;
        if (KTmotif) {
            int64_t ic = evsb->ic;
            np = mode == 2 ? step_back(k, ic) : step_forward(k, ic);
        } else if (mode == 2) {
            np = level_end(k.style) ? k.m : 0;
        } else {
            np = level_start(k.style) ? k.m : level_end(k.style) ? 0 : k.d;
        }
        sb->bp = (int)np;
        TKsbrect(core, sb, 0);
        if (np != was)
            r = call(core, sb, (int)np);
        if (watch.gone)
            return r;
        TKsbrpt_stop(core->root);
        break;
    }
    default:
        break;
    }
    if (watch.gone)
        return r;
    TKusrcursor(core);
    TKchdraw(core);
    return r;
}

/*
 * TKevsbmv --
 *      Pointer motion while the bar holds a drag: the position follows the
 *      pointer (with the Motif switch keeping the offset at which the
 *      thumb was grabbed); a changed position is drawn and, unless the
 *      bar reports only at the release, reported.  The callback's result,
 *      or 0.
 */
int TKevsbmv(Ktcore *core, XMotionEvent *event, Ktevsb *evsb)
{
    if (!core || !event || !evsb || !evsb->sbar || evsb->mode != 1 || evsb->pl <= 0)
        return 0;
    Ktsbar *sb = evsb->sbar;
    bool horiz = (sb->mode & 1) != 0;
    Scale k = scale(sb);
    int64_t q = along(evsb, horiz, event->x, event->y);
    if (KTmotif)
        q += evsb->top - evsb->cp;
    int64_t np = jump_to(k, k.m * q / evsb->pl);
    if (np == sb->bp)
        return 0;
    sb->bp = (int)np;
    TKsbrect(core, sb, 3);
    int r = 0;
    kit::BarWatch watch(core, (Ktobj *)sb);
    if (!at_release(k.style))
        r = call(core, sb, (int)np);
    if (watch.gone)
        return r;
    TKchdraw(core);
    return r;
}

/* ------------------------------------------------------------------ */
/* Auto-repeat                                                         */
/* ------------------------------------------------------------------ */

/*
 * TKsbrpt_start --
 *      With KTSBREP "on": queue a repeat element {mode, core, obj} on the
 *      display and arm its timer (started on first use) to send the panel
 *      message -10 with the element's address after time microseconds.
 *      A timer that cannot be reached is replaced once.  The newest
 *      command replaces the one armed before.
 */
void TKsbrpt_start(Ktroot *root, int mode, Ktcore *core, Ktobj *obj, int time)
{
    if (!repeat_on() || !core || !obj)
        return;
    Ktrootq *q = queue_of(root);
    if (!q)
        return;
    if (q->timer == 0)
        q->timer = TKtm_create();
    Ktsbrpt *el = (Ktsbrpt *)CQenq(&q->sbrpt, CQTAIL, sizeof(Ktsbrpt));
    el->mode = mode;
    el->core = core;
    el->obj = obj;
    struct timeval tv;
    tv.tv_sec = time / 1000000;
    tv.tv_usec = time % 1000000;
    long data = (long)(intptr_t)el;
    if (TKtm_set(q->timer, 0, core->kit, -10, &tv, data) != 0) {
        if (q->timer)
            TKtm_delete(q->timer);
        q->timer = TKtm_create();
        TKtm_set(q->timer, 0, core->kit, -10, &tv, data);
    }
}

/*
 * TKsbrpt_stop --
 *      Cancel every repeat of a display: the timer is disarmed (a timer
 *      that cannot be reached is deleted) and the repeat elements freed.
 *      Nothing happens on a display without a timer.
 */
void TKsbrpt_stop(Ktroot *root)
{
    Ktrootq *q = queue_of(root);
    if (!q || q->timer == 0)
        return;
    if (TKtm_stop(q->timer) != 0) {
        TKtm_delete(q->timer);
        q->timer = 0;
    }
    for (QID e; (e = CQdeq(&q->sbrpt, NULL)) != NULL;)
        free(e);
}

/*
 * TKsbrpt_recv --
 *      The -10 tick: the repeat element at address data steps its object
 *      once (a scroll bar, a new scroll bar, or the bar a composite object
 *      returns for the element's mode) and is freed.  A tick whose element
 *      is no longer queued does nothing.
 */
void TKsbrpt_recv(Ktroot *root, long data)
{
    Ktrootq *q = queue_of(root);
    if (!q)
        return;
    Ktsbrpt *el = find_element(q, data);
    if (!el)
        return;
    int mode = el->mode;
    Ktcore *core = el->core;
    Ktobj *obj = el->obj;
    switch (TKotype(obj->type)) {
    case KOSBAR:
        TKsbrept(mode, core, (Ktsbar *)obj);
        break;
    case -3: case -12:
        TKnsbrept(mode, core, (Ktnsbar *)obj);
        break;
    default:
        if (Ktnsbar *b = owned_bar(obj, mode))
            TKnsbrept(mode, core, b);
        break;
    }
    /* the step may have stopped the repeat, or closed the display */
    q = queue_of(root);
    if (q && find_element(q, data) == el) {
        CQdeq(&q->sbrpt, (QID)el);
        free(el);
    }
}

/*
 * TKsbrept --
 *      One repeat step of a scroll bar: modes 1 and 5 a line back, 2 and
 *      6 a line forward, 0 and 4 a page back, 3 and 7 a page forward, in
 *      the direction the bar's style gives them.  An unchanged position
 *      ends the chain (0); otherwise the bar is drawn with the stepped
 *      arrow or the thumb pressed, called back unless it reports only at
 *      the release, and the next step armed.  The callback's result, or 0.
 */
int TKsbrept(int mode, Ktcore *core, Ktsbar *sbar)
{
    if (!core || !sbar || !sbar->event)
        return 0;
    Scale k = scale(sbar);
    int64_t ic = sbar->event->ic;
    int64_t np = k.p;
    int shown = 3;
    switch (mode) {
    case 1: case 5: np = step_back(k, ic); shown = 1; break;
    case 2: case 6: np = step_forward(k, ic); shown = 2; break;
    case 3: case 7: np = step_forward(k, k.v); break;
    case 0: case 4: np = step_back(k, k.v); break;
    default: break;
    }
    if (np == k.p)
        return 0;
    sbar->bp = (int)np;
    TKsbrect(core, sbar, shown);
    int r = 0;
    kit::BarWatch watch(core, (Ktobj *)sbar);
    if (!at_release(k.style))
        r = call(core, sbar, (int)np);
    if (watch.gone)
        return r;
    TKsbrpt_start(core->root, mode, core, (Ktobj *)sbar, 200000);
    TKchdraw(core);
    return r;
}
