/*
 * kitmod031.cpp - the new-style scroll bar (NSBAR, types -3 and -12): the
 * bar that composite objects build into themselves.
 *
 * A sunken trough with a raised thumb and, when there is room, an arrow
 * button at each end.  Presses page, jump, drag or step; the bar's
 * callback gets each new position.  Auto-repeat goes through the
 * scroll-bar repeat of the classic bar's module; a bar of type -12 routes
 * it through its owner (the record in its id), so that the owner scrolls
 * its content on every step.
 */
#include "kitmod.h"
#include "sbarkit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

KIT_MODULE_VERSION(kitmod031, "Version 3.0.13-080515  Update '08.05.15");

namespace {

using namespace kit::sbar;

Arrows buttons;

int maximum(const Ktnsbar *sb)
{
    return sb->ll > 0 ? sb->ll : 100;
}

int visible(const Ktnsbar *sb)
{
    return std::min(sb->bl, maximum(sb));
}

/* Callback timing, bits 1 to 3 of mode: 0 every change, 1 at releases. */
int timing(const Ktnsbar *sb)
{
    return (sb->mode >> 1) & 7;
}

/* Thumb start and length along the trough. */
void thumb(const Ktnsbar *sb, int pl, int *s, int *n)
{
    int64_t m = maximum(sb), v = visible(sb), p = sb->bp;
    int64_t len = ((int64_t)pl * v + m / 2) / m;
    if (len < 1)
        len = 1;
    int64_t start = (p * pl + m / 2) / m;
    if (start > pl - len)
        start = pl - len;
    *s = (int)start;
    *n = (int)len;
}

void stop_repeat(Ktcore *core)
{
    TKsbrpt_stop(core->root);
}

}  // namespace

/*
 * TKnsbar --
 *      Draw (mode 0 or 2) or erase (1) a new scroll bar.  The hit record
 *      follows the bar's current geometry first; nothing is drawn for an
 *      empty bar.  Drawing paints the sunken frame and then the trough,
 *      thumb and arrows; erasing fills the bar with the panel background.
 */
void TKnsbar(Ktcore *core, int mode, Ktnsbar *sbar)
{
    if (!core || !sbar)
        return;
    Layout g = layout(core, sbar);
    refresh(sbar, g);
    if (g.w < 1 || g.h < 1)
        return;
    if (mode == 1) {
        erase(core, g);
        return;
    }
    TKdrawbtn(core, 5, g.x, g.y, g.w, g.h, g.wh, sbar->pc, sbar->hc1, sbar->hc2);
    TKnsbrect(core, sbar, 0);
}

/*
 * TKnsbrect --
 *      Trough, thumb and arrow buttons: mode 0 normal, 1 first arrow
 *      pressed, 2 second arrow pressed, 3 thumb pressed (arrows left as
 *      they are).  A visible length above the maximum is lowered to it in
 *      the record.
 */
void TKnsbrect(Ktcore *core, Ktnsbar *sbar, int mode)
{
    if (!core || !sbar)
        return;
    Layout g = layout(core, sbar);
    if (g.w < 1 || g.h < 1)
        return;
    if (sbar->bl > maximum(sbar))
        sbar->bl = maximum(sbar);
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
 * TKentnsbar --
 *      Mode 0 puts the bar's hit record (type -3 or -12, line step 1) at
 *      the head of the panel's hit-area list.  Mode 1 stops a pending
 *      repeat of the bar (or of its owner), forgets the panel's
 *      outstanding press when it is this bar's, and takes the record out
 *      and frees it.
 */
void TKentnsbar(Ktcore *core, int mode, Ktnsbar *sbar)
{
    if (!core || !sbar)
        return;
    enter_hits<Ktevnsb>(core, mode, sbar, TKotype(sbar->hed.type));
}

/*
 * TKnsbarinc --
 *      Set the line step of the arrow buttons of an entered, non-empty
 *      bar: count, at least 0 and at most the visible length.
 */
void TKnsbarinc(Ktnsbar *sbar, int count)
{
    if (!sbar || sbar->w <= 0 || sbar->h <= 0 || !sbar->event)
        return;
    if (count < 0)
        count = 0;
    if (count > sbar->bl)
        count = sbar->bl;
    sbar->event->ic = count;
}

/*
 * TKevnsbpt --
 *      Press and release of a new scroll bar.  A press on an arrow button
 *      shows it pressed (the step comes at the release); in the trough it
 *      pages, jumps or starts a drag by the classic or the Motif rules.
 *      The release ends what the press started.  Results: the callback's,
 *      or 0.
 */
int TKevnsbpt(Ktcore *core, XButtonEvent *event, Ktevnsb *evsb)
{
    if (!core || !event || !evsb || !evsb->sbar)
        return 0;
    Ktnsbar *sb = evsb->sbar;
    bool horiz = (sb->mode & 1) != 0;
    int64_t m = maximum(sb), v = visible(sb), p = sb->bp, d = m - v;
    int pl = evsb->pl;
    int q = along(evsb, horiz, event->x, event->y);
    bool wheel = event->button == 4 || event->button == 5;
    int r = 0;

    if (event->type == ButtonPress) {
        if (q < 0 || q >= pl) {
            evsb->bp = (int)p;
            if (wheel) {
                evsb->mode = 0;
            } else {
                bool first = q < 0;
                evsb->mode = first ? 2 : 3;
                TKnsbrect(core, sb, first ? 1 : 2);
                if (KTmotif)
                    TKnsbrpt_start(horiz ? (first ? 5 : 6) : (first ? 1 : 2), core, sb, 600000);
                TKchdraw(core);
            }
            return 0;
        }
        enum { NONE, BACK, FORWARD, DRAG } what = NONE;
        int64_t np = p;
        if (KTmotif) {
            int s, n;
            thumb(sb, pl, &s, &n);
            int64_t end = s + (m / 2 + v * pl) / m;
            if (q < s) {
                what = BACK;
            } else if (q > end) {
                what = FORWARD;
            } else {
                what = DRAG;
                evsb->cp = q;
                evsb->top = s;
            }
        } else {
            switch (event->button) {
            case 1: case 4: what = BACK; break;
            case 3: case 5: what = FORWARD; break;
            case 2:
                what = DRAG;
                np = clamp(m * q / pl, 0, d);
                break;
            default:
                return 0;
            }
        }
        if (what == BACK)
            np = std::max<int64_t>(p - v, 0);
        else if (what == FORWARD)
            np = std::min<int64_t>(p + v, d);
        evsb->mode = what == DRAG ? 1 : 0;
        int shape = what == BACK ? (horiz ? 110 : 114)
                  : what == FORWARD ? (horiz ? 112 : 106) : (horiz ? 108 : 116);
        TKcursor(core, shape);
        evsb->bp = (int)p;
        sb->bp = (int)np;
        TKnsbrect(core, sb, 3);
        if (np != p) {
            int rmode = what == BACK ? (horiz ? 4 : 0) : (horiz ? 7 : 3);
            kit::BarWatch watch(core, (Ktobj *)sb);
            if (timing(sb) != 1)
                r = call(core, sb, (int)np);
            if (watch.gone)
                return r;
            if (what != DRAG)
                TKnsbrpt_start(rmode, core, sb, 600000);
        }
        TKchdraw(core);
        return r;
    }

    if (event->type != ButtonRelease)
        return 0;
    int mode = evsb->mode;
    evsb->mode = 0;
    kit::BarWatch watch(core, (Ktobj *)sb);
    switch (mode) {
    case 0:
        TKnsbrect(core, sb, 0);
        stop_repeat(core);
        if (timing(sb) == 1 && sb->bp != evsb->bp)
            r = call(core, sb, sb->bp);
        break;
    case 1:
        TKnsbrect(core, sb, 0);
        if (timing(sb) == 1 && sb->bp != evsb->bp && (KTmotif || event->button == 2))
            r = call(core, sb, sb->bp);
        break;
    case 2:
    case 3: {
        int64_t np;
        if (KTmotif)
            np = mode == 2 ? std::max<int64_t>(p - evsb->ic, 0) : std::min<int64_t>(p + evsb->ic, d);
        else
            np = mode == 2 ? 0 : d;
        sb->bp = (int)np;
        TKnsbrect(core, sb, 0);
        if (np != evsb->bp)
            r = call(core, sb, (int)np);
        if (watch.gone)
            return r;
        stop_repeat(core);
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
 * TKevnsbmv --
 *      Pointer motion while the bar holds a drag: the position follows the
 *      pointer (with the Motif switch keeping the offset at which the
 *      thumb was grabbed); a changed position is drawn and, for bars that
 *      call back at every change, reported.  The callback's result, or 0.
 */
int TKevnsbmv(Ktcore *core, XMotionEvent *event, Ktevnsb *evsb)
{
    if (!core || !event || !evsb || !evsb->sbar || evsb->mode != 1 || evsb->pl <= 0)
        return 0;
    Ktnsbar *sb = evsb->sbar;
    bool horiz = (sb->mode & 1) != 0;
    int64_t m = maximum(sb), d = m - visible(sb);
    int64_t q = along(evsb, horiz, event->x, event->y);
    if (KTmotif)
        q += evsb->top - evsb->cp;
    int64_t np = clamp(m * q / evsb->pl, 0, d);
    if (np == sb->bp)
        return 0;
    sb->bp = (int)np;
    TKnsbrect(core, sb, 3);
    int r = 0;
    kit::BarWatch watch(core, (Ktobj *)sb);
    if (timing(sb) == 0)
        r = call(core, sb, (int)np);
    if (watch.gone)
        return r;
    TKchdraw(core);
    return r;
}

/*
 * TKnsbrpt_start --
 *      Queue a repeat step of mode after time microseconds: for a bar of
 *      type -12 the step is routed through its owner (the record in id),
 *      else through the bar itself.
 */
void TKnsbrpt_start(int mode, Ktcore *core, Ktnsbar *sbar, int time)
{
    if (!core || !sbar)
        return;
    Ktobj *obj = (Ktobj *)sbar;
    if (TKotype(sbar->hed.type) == -12 && sbar->id)
        obj = (Ktobj *)sbar->id;
    TKsbrpt_start(core->root, mode, core, obj, time);
}

/*
 * TKnsbrept --
 *      One repeat step: modes 1 and 5 a line back, 2 and 6 a line
 *      forward, 0 and 4 a page back, 3 and 7 a page forward.  An unchanged
 *      position ends the chain (0); otherwise the bar is drawn with the
 *      stepped arrow or the thumb pressed, called back when it reports
 *      every change, and the next step armed.  The callback's result, or
 *      0.
 */
int TKnsbrept(int mode, Ktcore *core, Ktnsbar *sbar)
{
    if (!core || !sbar || !sbar->event)
        return 0;
    int64_t m = maximum(sbar), v = visible(sbar), d = m - v, p = sbar->bp;
    int64_t ic = sbar->event->ic;
    int64_t np = p;
    int shown = 3;
    switch (mode) {
    case 1: case 5: np = std::max<int64_t>(p - ic, 0); shown = 1; break;
    case 2: case 6: np = std::min<int64_t>(p + ic, d); shown = 2; break;
    case 3: case 7: np = std::min<int64_t>(p + v, d); break;
    case 0: case 4: np = std::max<int64_t>(p - v, 0); break;
    default: break;
    }
    if (np == p)
        return 0;
    sbar->bp = (int)np;
    TKnsbrect(core, sbar, shown);
    int r = 0;
    kit::BarWatch watch(core, (Ktobj *)sbar);
    if (timing(sbar) == 0)
        r = call(core, sbar, (int)np);
    if (watch.gone)
        return r;
    TKnsbrpt_start(mode, core, sbar, 200000);
    TKchdraw(core);
    return r;
}
