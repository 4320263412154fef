/*
 * kitmod012.cpp - pointer regions (POIT): invisible rectangles that report
 * presses and releases of chosen buttons and, when asked, the pointer
 * entering, moving in and leaving them.
 *
 * A region's hit record (Ktevpt, type 14) sits in the panel's hit-area
 * list.  The event loop hands it presses and releases (TKevpoit) and, for
 * regions with bit 31 of butn, enter, motion and leave (TKmvpoit).
 */
#include "kitmod.h"

#include <cstdlib>

KIT_MODULE_VERSION(kitmod012, "Version 3.0.13-071227  Update '07.12.27");

namespace {

/* Copy the region's current geometry into its hit record. */
void refresh(Ktcore *core, Ktpoit *poit)
{
    Ktevpt *ev = poit->event;
    if (!ev)
        return;
    int x = poit->x, y = poit->y, w = poit->w, h = poit->h;
    TKgeometry(core, (Ktobj *)poit, &x, &y, &w, &h);
    ev->x = x;
    ev->y = y;
    ev->w = w;
    ev->h = h;
}

}  // namespace

/*
 * TKpoit --
 *      The draw entry of a pointer region: modes 0 and 2 bring the hit
 *      record's geometry up to date; nothing is drawn.
 */
void TKpoit(Ktcore *core, int mode, Ktpoit *poit)
{
    if (!core || !poit || mode == 1)
        return;
    refresh(core, poit);
}

/*
 * TKentpoit --
 *      Mode 0 puts the region's hit record at the head of the panel's
 *      hit-area list.  Mode 1 forgets the outstanding press and the tracked
 *      area of the panel when they are this region, and takes the record
 *      out and frees it.
 */
void TKentpoit(Ktcore *core, int mode, Ktpoit *poit)
{
    if (!core || !poit)
        return;
    if (mode == 0) {
        if (poit->event)
            return;
        Ktevpt *ev = (Ktevpt *)CQenq(&core->evpt, NULL, sizeof(Ktevpt));
        ev->type = KOPOIT;
        ev->poit = poit;
        poit->event = ev;
        refresh(core, poit);
        return;
    }
    if (mode != 1 || !poit->event)
        return;
    QID e = (QID)poit->event;
    if (core->point == e) {
        core->point = NULL;
        core->mask = 0;
    }
    if (core->move == e)
        core->move = NULL;
    if (e->cont == &core->evpt)
        CQdeq(&core->evpt, e);
    free(e);
    poit->event = NULL;
}

/*
 * TKevpoit --
 *      Press or release: the callback gets (x, y, 4 or 5) when the
 *      event's button is one of the region's; -1 otherwise, so that the
 *      press goes on to the next hit area.  The callback's result, or 0
 *      without callback.
 */
int TKevpoit(Ktcore *core, XButtonEvent *event, Ktevpt *evpt)
{
    if (!core || !event || !evpt || !evpt->poit)
        return -1;
    Ktpoit *poit = evpt->poit;
    unsigned long mask = (event->button >= 1 && event->button <= 5)
                             ? 256UL << (event->button - 1) : 0;
    if (!(mask & (unsigned long)(unsigned)poit->butn))
        return -1;
    if (!poit->sub)
        return 0;
    return poit->sub(core, event->x, event->y, event->type, poit);
}

/*
 * TKmvpoit --
 *      Enter (mode 0, reported as 7), motion (1, the event's own type) and
 *      leave (2, reported as 8) of a region that tracks the pointer (bit
 *      31).  The event is a motion or a crossing event.  Declined (-1) for
 *      a region that does not track, and when the held buttons do not
 *      meet the region's condition: none held for a condition of 0, one
 *      of its buttons otherwise.  Else the callback's result, or 0.
 */
int TKmvpoit(Ktcore *core, XMotionEvent *event, Ktevpt *evpt, int mode)
{
    if (!core || !evpt || !evpt->poit)
        return -1;
    Ktpoit *poit = evpt->poit;
    unsigned long butn = (unsigned long)(unsigned)poit->butn;
    if (!(butn & 0x80000000UL))
        return -1;
    unsigned long state = 0;
    int x = 0, y = 0, type = MotionNotify;
    if (event) {
        x = event->x;
        y = event->y;
        type = event->type;
        if (type == EnterNotify || type == LeaveNotify)
            state = ((XCrossingEvent *)event)->state;
        else
            state = event->state;
    }
    unsigned long held = state & 0x1F00;
    unsigned long cond = butn & 0x7FFFFFFFUL;
    if ((cond == 0 && held) || (cond != 0 && !(cond & held)))
        return -1;
    if (mode == 0)
        type = EnterNotify;
    else if (mode == 2)
        type = LeaveNotify;
    if (!poit->sub)
        return 0;
    return poit->sub(core, x, y, type, poit);
}
