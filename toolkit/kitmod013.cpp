/*
 * kitmod013.cpp - motion regions (MOVE): invisible rectangles that report
 * pointer motion while chosen buttons are held, or while none is.
 *
 * A region's hit record (Ktevmv, type 15) sits in the panel's hit-area
 * list; the event loop offers it motion (TKevmove).  The toolkit's own
 * title-bar drags and menus use regions that cover the whole plane.
 */
#include "kitmod.h"

#include <cstdlib>

KIT_MODULE_VERSION(kitmod013, "Version 3.0.13-071227  Update '07.12.27");

namespace {

/* Copy the region's current geometry into its hit record. */
void refresh(Ktcore *core, Ktmove *move)
{
    Ktevmv *ev = move->event;
    if (!ev)
        return;
    int x = move->x, y = move->y, w = move->w, h = move->h;
    TKgeometry(core, (Ktobj *)move, &x, &y, &w, &h);
    ev->x = x;
    ev->y = y;
    ev->w = w;
    ev->h = h;
}

}  // namespace

/*
 * TKmove --
 *      The draw entry of a motion region: modes 0 and 2 bring the hit
 *      record's geometry up to date; nothing is drawn.
 */
void TKmove(Ktcore *core, int mode, Ktmove *move)
{
    if (!core || !move || mode == 1)
        return;
    refresh(core, move);
}

/*
 * TKentmove --
 *      Mode 0 puts the region's hit record at the head of the panel's
 *      hit-area list.  Mode 1 forgets the panel's tracked area when it is
 *      this region, and takes the record out and frees it.
 */
void TKentmove(Ktcore *core, int mode, Ktmove *move)
{
    if (!core || !move)
        return;
    if (mode == 0) {
        if (move->event)
            return;
        Ktevmv *ev = (Ktevmv *)CQenq(&core->evpt, NULL, sizeof(Ktevmv));
        ev->type = KOMOVE;
        ev->move = move;
        move->event = ev;
        refresh(core, move);
        return;
    }
    if (mode != 1 || !move->event)
        return;
    QID e = (QID)move->event;
    if (core->move == e)
        core->move = NULL;
    if (e->cont == &core->evpt)
        CQdeq(&core->evpt, e);
    free(e);
    move->event = NULL;
}

/*
 * TKevmove --
 *      Motion in a region: declined (-1) when the region's mask is 0 and
 *      one of buttons 1 to 3 is held, or when the mask is not 0 and none of
 *      its buttons is held; else the callback's result, or 0.
 */
int TKevmove(Ktcore *core, XMotionEvent *event, Ktevmv *evmv)
{
    if (!core || !event || !evmv || !evmv->move)
        return -1;
    Ktmove *move = evmv->move;
    unsigned long m = (unsigned long)(unsigned)move->mask;
    if ((m == 0 && (event->state & 0x700)) || (m != 0 && !(m & event->state)))
        return -1;
    if (!move->sub)
        return 0;
    return move->sub(core, event->x, event->y, move);
}
