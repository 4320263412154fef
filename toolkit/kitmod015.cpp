/*
 * kitmod015.cpp - the event loop, the per-panel dispatch of X events, the
 * pointer dispatch to hit areas, the panel callbacks, input blocking and
 * the clip area of panels.
 *
 * Every handler and callback returns an int; the loop goes on while the
 * result is 0 and returns the first other result (negative results are
 * turned into 0 on the way up, so they never end a loop).
 */
#include "kitmod.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/select.h>


KIT_MODULE_VERSION(kitmod015, "Version 3.0.13-081120  Update '08.11.20");

/* Input events that TKevmask can block. */
#define Mask1 0x277FL   /* keys and pointer */
#define Mask2 0x277CL   /* pointer: buttons, crossing, motion */
#define Mask3 0x0003L   /* keys */

namespace {

/* The event being dispatched; TKevdata hands out its address. */
XEvent KTevent;

int kind_of(const Ktcore *core)
{
    return core->type % 100;
}

bool root_open(const Ktroot *root)
{
    if (!root)
        return false;
    for (QID q = KTrootQ.top; q; q = q->fore)
        if (((Ktrootq *)q)->root == root)
            return true;
    return false;
}

bool queue_has(const CQcnt *q, QID e)
{
    for (QID x = q->top; x; x = x->fore)
        if (x == e)
            return true;
    return false;
}

/* Whether win lies below top in the window tree (at any depth). */
bool descendant(Display *dis, Window top, Window win)
{
    if (top == 0 || win == 0 || top == win)
        return false;
    Window r, parent, *kids = NULL;
    unsigned n = 0;
    Window w = win;
    /* walk up from win: cheaper than walking down a whole tree */
    for (int depth = 0; depth < 256; depth++) {
        if (!XQueryTree(dis, w, &r, &parent, &kids, &n))
            return false;
        if (kids)
            XFree(kids);
        kids = NULL;
        if (parent == top)
            return true;
        if (parent == 0 || parent == r)
            return false;
        w = parent;
    }
    return false;
}

/* Take a panel that is gone off its display's list and free it. */
void free_panel(Ktcore *core)
{
    Ktroot *root = core->root;
    if (root && core->panel && core->panel->cont == &root->panel) {
        QID e = CQdeq(&root->panel, core->panel);
        free(e);
    }
    free(core);
}

/* ------------------------------------------------------------------ */
/* Per-type pointer handlers                                           */
/* ------------------------------------------------------------------ */

bool wheel(unsigned button)
{
    return button == 4 || button == 5;
}

/* Offer a press or release to a hit area by its type; a negative result
   declines it. */
int pointer_handler(Ktcore *core, Ktpevnt *area, XButtonEvent *ev)
{
    (void)core;
    (void)ev;
    switch (area->type) {
    default:
        return -1;
    }
}

/* Motion while a press is outstanding, by the pressed area's type.
   Sets *taken when the type handles it. */
int pressed_motion(Ktcore *core, Ktpevnt *area, XMotionEvent *ev, bool *taken)
{
    (void)core;
    (void)ev;
    *taken = false;
    switch (area->type) {
    default:
        return 0;
    }
}

/* Button condition of a pointer-tracking area: 0 means "no button". */
unsigned long tracking_buttons(Ktpevnt *area)
{
    switch (area->type) {
    default:
        return 0;
    }
}

/* Whether a hit area tracks the pointer. */
bool tracking_type(int type)
{
    switch (type) {
    default:
        return false;
    }
}

/* The pointer left a tracking area. */
void leave_area(Ktcore *core, Ktpevnt *area)
{
    (void)core;
    switch (area->type) {
    default:
        break;
    }
}

/* The pointer moved in a tracking area; entering tells whether it was
   not the tracked area before. */
int track_area(Ktcore *core, Ktpevnt *area, XMotionEvent *ev, bool entering)
{
    (void)core;
    (void)ev;
    (void)entering;
    switch (area->type) {
    default:
        return -1;
    }
}

/* Motion over a raster image area. */
void raster_motion(Ktcore *core, Ktpevnt *area, XMotionEvent *ev)
{
    (void)core;
    (void)area;
    (void)ev;
}

/* Hand a toolkit key code to the object that holds keyboard input. */
int key_to_input(Ktcore *core, int code, Ktpevnt *input, unsigned state, int result)
{
    (void)core;
    (void)code;
    (void)state;
    switch (input->type) {
    default:
        return result;
    }
}

/* Turn a key into a toolkit key code (0: the key is dropped). */
int translate_key(Ktcore *core, XKeyEvent *ev, KeySym sym)
{
    (void)core;
    (void)ev;
    (void)sym;
    return 0;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Loops                                                               */
/* ------------------------------------------------------------------ */

/* TKevdata -- the address of the event being dispatched. */
XEvent *TKevdata(void)
{
    return &KTevent;
}

/*
 * TKevent --
 *      The event loop of one display: reads and dispatches events until a
 *      dispatch gives a non-zero result, which is returned.  1 when the
 *      display has (or is left with) no panel.
 */
int TKevent(Ktroot *root)
{
    int r = 0;
    while (r == 0) {
        if (!root_open(root) || root->panel.count <= 0)
            return 1;
        XNextEvent(root->dis, &KTevent);
        kit::trace("@@@ Event.type = %d\n", KTevent.type);
        r = TKevdispatch(root, &KTevent);
    }
    return r;
}

namespace {

/* The input method sees every event first; true when it took it. */
bool im_filter(Ktroot *root, XEvent *event)
{
    if (!root->xim)
        return false;
    return XFilterEvent(event, None) == True;
}

/* Hand an event to the panel that owns its window. */
int dispatch_panels(Ktroot *root, XEvent *event)
{
    Window w = event->xany.window;
    if (w != 0) {
        for (QID p = root->panel.top; p; p = p->fore) {
            Ktcore *core = ((KtpanQ *)p)->core;
            if (core->kit == w)
                return TKevchk(core, event);
            if (core->ico != 0 && core->ico == w)
                return TKevico(core, event);
        }
        return 0;
    }
    std::vector<Ktcore *> v;
    for (QID p = root->panel.top; p; p = p->fore)
        v.push_back(((KtpanQ *)p)->core);
    for (Ktcore *core : v) {
        bool live = false;
        for (QID p = root->panel.top; p && !live; p = p->fore)
            live = ((KtpanQ *)p)->core == core;
        if (!live)
            continue;
        int r = TKevchk(core, event);
        if (r > 0)
            return r;
    }
    return 0;
}

}  // namespace

/*
 * TKevdispatch --
 *      Dispatch one event of root: the input method first, then the
 *      panel that owns the event's window.  1 when the display has no
 *      panel (before or after), else the dispatch result.
 */
int TKevdispatch(Ktroot *root, XEvent *event)
{
    if (!root || !event)
        return 1;
    if (im_filter(root, event))
        return 0;
    if (root->panel.count <= 0)
        return 1;
    int r = dispatch_panels(root, event);
    if (!root_open(root) || root->panel.count <= 0)
        return 1;
    return r;
}

/*
 * TKdispatch --
 *      As TKevdispatch, for the loop over several displays: the connection
 *      is flushed after every event, a display without panels gives 0, and
 *      when the event took the display's last panel the display callback
 *      (TKRnotify) gives the result.
 */
int TKdispatch(Ktroot *root, XEvent *event)
{
    if (!root || !event)
        return 0;
    Display *dis = root->dis;
    if (im_filter(root, event)) {
        XFlush(dis);
        return 0;
    }
    if (root->panel.count <= 0) {
        XFlush(dis);
        return 0;
    }
    int r = dispatch_panels(root, event);
    if (!root_open(root))
        return r;
    XFlush(dis);
    if (root->panel.count <= 0 && root->id && root->id->sub)
        r = root->id->sub(root);
    return r;
}

namespace {

/* Dispatch what is queued on one display; the first non-zero result. */
int drain(Ktroot *root)
{
    while (root_open(root) && XEventsQueued(root->dis, QueuedAfterReading) > 0) {
        XNextEvent(root->dis, &KTevent);
        int r = TKdispatch(root, &KTevent);
        if (r != 0)
            return r;
    }
    return 0;
}

/* Drain the displays, all of them or those whose descriptor is ready. */
int drain_displays(const fd_set *ready)
{
    std::vector<Ktroot *> roots;
    for (QID q = KTrootQ.top; q; q = q->fore)
        roots.push_back(((Ktrootq *)q)->root);
    for (Ktroot *root : roots) {
        if (!root_open(root))
            continue;
        if (ready && !FD_ISSET(root->id->fd, ready))
            continue;
        int r = drain(root);
        if (r != 0)
            return r;
    }
    return 0;
}

}  // namespace

/*
 * TKRevent --
 *      The event loop over every open display: dispatches what is queued,
 *      then waits on all connections (at most 100 ms at a time) until a
 *      dispatch gives a non-zero result, which is returned; 1 when no
 *      display is open.
 */
int TKRevent(void)
{
    int r = drain_displays(NULL);
    while (r == 0) {
        if (KTrootQ.count <= 0)
            return 1;
        fd_set set;
        FD_ZERO(&set);
        int maxfd = -1;
        for (QID q = KTrootQ.top; q; q = q->fore) {
            int fd = ((Ktrootq *)q)->fd;
            if (fd >= 0 && fd < FD_SETSIZE) {
                FD_SET(fd, &set);
                maxfd = std::max(maxfd, fd);
            }
        }
        struct timeval tv = {0, 100000};
        int n = select(maxfd + 1, &set, NULL, NULL, &tv);
        r = drain_displays(n > 0 ? &set : NULL);
    }
    return r;
}

/* ------------------------------------------------------------------ */
/* Per-panel dispatch                                                  */
/* ------------------------------------------------------------------ */

/*
 * TKevchk --
 *      Dispatch one event to one panel: its raw-event callback first, then
 *      the toolkit's handler for the event type.  A closed panel only
 *      frees itself on the DestroyNotify of its window and drops the
 *      payload of a message.  Never negative.
 */
int TKevchk(Ktcore *core, XEvent *event)
{
    if (!core || !event)
        return 0;
    if (core->stat < 0) {
        if (event->type == DestroyNotify && event->xdestroywindow.window == core->kit)
            free_panel(core);
        else if (event->type == ClientMessage)
            TKeventMessagedel(core, &event->xclient);
        return 0;
    }
    int r = 0;
    if (core->xsub) {
        r = core->xsub(core, event);
        if (r != 0)
            return r < 0 ? 0 : r;
    }
    bool blocked = core->mflg > 0 || core->stat == 2 || core->stat == 3;
    switch (event->type) {
    case KeyPress: {
        Ktcore *target = core;
        if (kind_of(core) != 1 && core->root && core->root->incore)
            target = core->root->incore;
        if (target->mflg == 0 && target->stat != 2 && target->stat != 3)
            r = TKeventKey(target, &event->xkey);
        break;
    }
    case ButtonPress:
        if (!blocked)
            r = TKeventButton(core, &event->xbutton);
        break;
    case ButtonRelease:
        r = TKeventButton(core, &event->xbutton);
        break;
    case MotionNotify:
        if (!blocked)
            r = TKeventMotion(core, &event->xmotion);
        break;
    case EnterNotify:
        TKeventEnter(core, &event->xcrossing);
        break;
    case LeaveNotify:
        TKeventLeave(core, &event->xcrossing);
        break;
    case FocusIn:
        TKeventFocusIn(core, &event->xfocus);
        break;
    case Expose:
        r = TKeventExpose(core, &event->xexpose);
        break;
    case DestroyNotify:
        if (event->xdestroywindow.window == core->kit) {
            core->stat = -2;
            TKclose(core);
            free_panel(core);
        }
        return 0;
    case UnmapNotify:
        if (event->xunmap.window == core->kit)
            r = TKeventUnmap(core, &event->xunmap);
        break;
    case MapNotify:
        if (event->xmap.window == core->kit)
            r = TKeventMap(core, &event->xmap);
        break;
    case ConfigureNotify:
        if (event->xconfigure.window == core->kit)
            r = TKeventConfigure(core, &event->xconfigure);
        break;
    case ClientMessage:
        r = TKeventMessage(core, &event->xclient);
        break;
    case MappingNotify:
        if (event->xmapping.request == MappingModifier ||
            event->xmapping.request == MappingKeyboard)
            XRefreshKeyboardMapping(&event->xmapping);
        break;
    default:
        break;
    }
    return r < 0 ? 0 : r;
}

/* ------------------------------------------------------------------ */
/* Pointer                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKeventButton --
 *      A press goes to the hit areas of the panel in queue order until one
 *      accepts it (result 0 or more), which becomes the outstanding press;
 *      a press while another is outstanding is ignored.  A release goes to
 *      the area of the outstanding press, on whichever panel of the
 *      display holds it, when the button matches; otherwise, with KTIEND
 *      on, it ends keyboard input.
 */
int TKeventButton(Ktcore *core, XButtonEvent *ev)
{
    if (!core || !ev)
        return 0;
    if (ev->type == ButtonPress) {
        if (core->point)
            return 0;
        QID e = core->evpt.top;
        while (e) {
            Ktpevnt *a = (Ktpevnt *)e;
            QID next = e->fore;
            if (TKpchk(ev->x, ev->y, a->x, a->y, a->w, a->h)) {
                core->point = e;
                core->mask = ev->button;
                int r = pointer_handler(core, a, ev);
                if (r >= 0)
                    return r;
                core->point = NULL;
                core->mask = 0;
                /* the handler may have changed the list */
                if (next && !queue_has(&core->evpt, next))
                    break;
            }
            e = next;
        }
        return 0;
    }
    if (ev->type != ButtonRelease)
        return 0;
    Ktcore *target = core;
    if (!core->point && core->root) {
        for (QID p = core->root->panel.end; p; p = p->back) {
            Ktcore *c = ((KtpanQ *)p)->core;
            if (c->stat >= 0 && c->point) {
                target = c;
                break;
            }
        }
    }
    if (target->point && ev->button == target->mask) {
        Ktpevnt *a = (Ktpevnt *)target->point;
        target->point = NULL;
        target->mask = 0;
        return pointer_handler(target, a, ev);
    }
    if (KTiend && !wheel(ev->button))
        TKkeyoff(core);
    return 0;
}

/*
 * TKeventMotion --
 *      Pointer motion, compressed to the last queued position: first to
 *      the area of an outstanding press when its type follows drags, then
 *      to raster images under the pointer, then to the first
 *      pointer-tracking area that accepts it.  Keeps `move`, the tracked
 *      area, up to date (leaving the old one).
 */
int TKeventMotion(Ktcore *core, XMotionEvent *ev)
{
    if (!core || !ev)
        return 0;
    XEvent later;
    while (XCheckTypedWindowEvent(core->dis, core->kit, MotionNotify, &later))
        *ev = later.xmotion;

    if (core->point) {
        bool taken = false;
        int r = pressed_motion(core, (Ktpevnt *)core->point, ev, &taken);
        if (taken)
            return r;
    }
    for (QID e = core->evpt.top; e; e = e->fore) {
        Ktpevnt *a = (Ktpevnt *)e;
        if (a->type == KORAST && TKpchk(ev->x, ev->y, a->x, a->y, a->w, a->h)) {
            raster_motion(core, a, ev);
            break;
        }
    }
    int r = 0;
    QID took = NULL;
    for (QID e = core->evpt.top; e; e = e->fore) {
        Ktpevnt *a = (Ktpevnt *)e;
        if (!tracking_type(a->type))
            continue;
        if (!TKpchk(ev->x, ev->y, a->x, a->y, a->w, a->h))
            continue;
        unsigned long cond = tracking_buttons(a);
        if (cond == 0 && (ev->state & 0x1F00))
            continue;
        if (cond != 0 && !(cond & ev->state))
            continue;
        if (core->move && core->move != e) {
            leave_area(core, (Ktpevnt *)core->move);
            core->move = NULL;
        }
        r = track_area(core, a, ev, core->move != e);
        if (r >= 0) {
            took = e;
            break;
        }
        r = 0;
    }
    if (!took && core->move) {
        leave_area(core, (Ktpevnt *)core->move);
        core->move = NULL;
    }
    core->move = took;
    return r;
}

/* ------------------------------------------------------------------ */
/* Keys                                                                */
/* ------------------------------------------------------------------ */

/*
 * TKeventKey --
 *      A key press on the panel that holds keyboard input: the key
 *      callback of the panel (or of the nearest ancestor with one, for a
 *      child panel) sees the KeySym first and consumes the key with a
 *      non-zero result; otherwise the key becomes a toolkit key code for
 *      the object that holds input.
 */
int TKeventKey(Ktcore *core, XKeyEvent *ev)
{
    if (!core || !ev)
        return 0;
    char buf[32];
    KeySym sym = NoSymbol;
    XLookupString(ev, buf, sizeof buf, &sym, NULL);

    int r = 0;
    if (core->ksub) {
        r = core->ksub(core, sym, ev->state);
    } else {
        int k = kind_of(core);
        if (k == 3 || k == 6) {
            Ktcore *anc = TKksub(core);
            if (anc && anc->ksub)
                r = anc->ksub(anc, sym, ev->state);
        }
    }
    if (r != 0 || core->stat < 0)
        return r;
    Ktroot *root = core->root;
    if (!root || !root->input || root->incore != core)
        return r;
    int code = translate_key(core, ev, sym) & 0xFF;
    if (code == 0)
        return r;
    return key_to_input(core, code, (Ktpevnt *)root->input, ev->state, r);
}

/* ------------------------------------------------------------------ */
/* Exposure, mapping, geometry                                         */
/* ------------------------------------------------------------------ */

/*
 * TKeventExpose --
 *      Exposure, compressed to one per burst: a panel without back buffer
 *      is redrawn (everything on the first exposure or after a size
 *      change, else an expose redraw); then the geometry callback with
 *      mode 1, and on the first exposure the first-expose callback.  The
 *      result is that of the last callback called, else 0.
 */
int TKeventExpose(Ktcore *core, XExposeEvent *ev)
{
    (void)ev;
    if (!core || !core->inf)
        return 0;
    XEvent later;
    while (XCheckTypedWindowEvent(core->dis, core->kit, Expose, &later))
        ;
    XSetWindowColormap(core->dis, core->kit, core->cmap);
    if (core->draw == 0) {
        if (core->inf->flv == 0 || core->inf->flsz == 1) {
            core->inf->flsz = 0;
            TKdisplay(core, 2, NULL);
        } else {
            TKexpose(core);
        }
    }
    int r = 0;
    if (core->psub) {
        TKflush(core, 0);
        r = core->psub(core, 1, NULL);
        if (core->stat < 0 || !core->inf)
            return r;
    }
    if (core->inf->flv == 0) {
        core->inf->flv = 1;
        TKflush(core, 0);
        if (core->vsub) {
            r = core->vsub(core);
            if (core->stat < 0)
                return r;
        }
    }
    if (core->stat >= 0 && kind_of(core) != 1)
        XDefineCursor(core->dis, core->kit, core->cur);
    return r;
}

/*
 * TKeventMap --
 *      The panel window was mapped: clip area, child windows shown, state
 *      1, cursor; a back-buffered panel is redrawn now, any other at its
 *      next exposure.
 */
int TKeventMap(Ktcore *core, XMapEvent *ev)
{
    (void)ev;
    if (!core)
        return 0;
    TKcriparea(core);
    if (core->stat != 1) {
        TKchildmap(core);
        core->stat = 1;
    }
    if (kind_of(core) != 1)
        XDefineCursor(core->dis, core->kit, core->cur);
    if (core->draw != 0)
        TKdisplay(core, 2, NULL);
    else if (core->inf)
        core->inf->flsz = 1;
    return 0;
}

/* TKeventUnmap -- the panel window was unmapped: child windows hidden. */
int TKeventUnmap(Ktcore *core, XUnmapEvent *ev)
{
    (void)ev;
    if (!core)
        return 0;
    TKchildunmap(core);
    if (core->stat == 1)
        core->stat = 0;
    return 0;
}

/*
 * TKeventConfigure --
 *      The panel window moved or changed size: the stored geometry follows
 *      the server's, the title-bar buttons follow a new width, a size
 *      change is handed to TKchsize, and the geometry callback gets mode 0
 *      with the new geometry; its result is the result.
 */
int TKeventConfigure(Ktcore *core, XConfigureEvent *ev)
{
    if (!core || !ev)
        return 0;
    TKcriparea(core);
    Window r;
    int x = core->wx, y = core->wy;
    unsigned w = (unsigned)core->ww, h = (unsigned)core->wh, bw, depth;
    if (!XGetGeometry(core->dis, core->kit, &r, &x, &y, &w, &h, &bw, &depth))
        return 0;
    bool sized = false;
    if (x != core->wx)
        core->wx = x;
    if (y != core->wy)
        core->wy = y;
    if ((int)w != core->ww) {
        Ktbutn *close = (Ktbutn *)core->titl.clos;
        Ktbutn *title = (Ktbutn *)core->titl.titl;
        Ktbutn *icon = (Ktbutn *)core->titl.icon;
        if (title) {
            title->w = (int)w - (close ? close->w : 0) - (icon ? icon->w : 0);
            if (title->event)
                title->event->w = title->w;
        }
        if (icon) {
            icon->x = (int)w - icon->w;
            if (icon->event)
                icon->event->x = icon->x;
        }
        core->ww = (int)w;
        sized = true;
    }
    if ((int)h != core->wh) {
        core->wh = (int)h;
        sized = true;
    }
    if (sized) {
        if (core->inf)
            core->inf->flsz = 1;
        TKchsize(core, core->ww, core->wh);
    }
    if (core->psub && core->stat >= 0) {
        TKflush(core, 0);
        Ktconfig c;
        c.wx = x;
        c.wy = y;
        c.ww = (int)w;
        c.wh = (int)h;
        c.above = ev->above;
        return core->psub(core, 0, &c);
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Crossing and focus                                                  */
/* ------------------------------------------------------------------ */

namespace {

/* The top-level window under the pointer. */
Window child_under_pointer(Ktcore *core)
{
    Window root, child = 0;
    int rx, ry, wx, wy;
    unsigned mask;
    if (!core->root)
        return 0;
    if (!XQueryPointer(core->dis, core->root->root, &root, &child, &rx, &ry, &wx, &wy, &mask))
        return 0;
    return child;
}

/* Put the focus on win unless it is there or follows the pointer. */
void focus_to(Ktcore *core)
{
    Window f = 0;
    int rev;
    XGetInputFocus(core->dis, &f, &rev);
    if (f == PointerRoot || f == core->kit)
        return;
    TKSetInputFocus(core->dis, core->kit, RevertToParent, CurrentTime);
}

}  // namespace

/*
 * TKeventEnter --
 *      The pointer entered the panel (ev may be NULL): cursor of a system
 *      dialog, border highlight and colormap of top-level panels, and the
 *      input focus to the panel holding keyboard input.
 */
void TKeventEnter(Ktcore *core, XCrossingEvent *ev)
{
    if (!core || core->stat < 0)
        return;
    int k = kind_of(core);
    if (!ev || ev->mode == NotifyNormal || ev->mode == NotifyUngrab) {
        if (k == 1 && child_under_pointer(core) == core->kit)
            XDefineCursor(core->dis, core->kit, core->cur);
        if (k != 3 && k != 6 && k != -1 && (!ev || ev->detail != NotifyInferior)) {
            TKsetborder(core, 1);
            if (core->root && core->cmap != DefaultColormap(core->dis, core->root->scr))
                XInstallColormap(core->dis, core->cmap);
        }
    }
    Ktroot *root = core->root;
    if (root && root->input) {
        Ktcore *cand = core;
        if (root->incore && root->incore != core &&
            TKchkwind(core->dis, core->kit, root->incore->kit))
            cand = root->incore;
        if (cand->stat == 1)
            focus_to(cand);
    }
}

/*
 * TKeventLeave --
 *      The pointer left the panel: the tracked area is left, a system
 *      dialog shows its shield cursor again, the border loses its
 *      highlight.
 */
void TKeventLeave(Ktcore *core, XCrossingEvent *ev)
{
    if (!core || core->stat < 0)
        return;
    if (core->move) {
        leave_area(core, (Ktpevnt *)core->move);
        core->move = NULL;
    }
    int k = kind_of(core);
    if (k == 1 && core->inf) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(core->dis, core->kit, &wa) && wa.map_state == IsViewable &&
            child_under_pointer(core) != core->kit)
            XDefineCursor(core->dis, core->kit, core->inf->cursor);
    }
    if (k != 3 && k != -1 && (!ev || ev->detail != NotifyInferior))
        TKsetborder(core, 0);
}

/*
 * TKeventFocusIn --
 *      Keep the input focus on the panel that holds keyboard input.
 */
void TKeventFocusIn(Ktcore *core, XFocusChangeEvent *ev)
{
    if (!core || !core->root)
        return;
    Ktroot *root = core->root;
    Ktcore *in = root->incore;
    if (!root->input || !in || in->stat != 1)
        return;
    if (ev && ev->window == in->kit)
        return;
    focus_to(in);
}

/* ------------------------------------------------------------------ */
/* Icon window                                                         */
/* ------------------------------------------------------------------ */

namespace {

/* Draw (or remove: XOR) the outline of a dragged icon on the root. */
void icon_outline(Ktcore *core)
{
    Ktinf *inf = core->inf;
    Ktroot *root = core->root;
    static char white[] = "#255255255";
    static char black[] = "#000000000";
    char *c = BlackPixel(core->dis, root->scr) == 0 ? white : black;
    TKfunctionset(core, GXxor);
    TKpatternset(core, 0);
    TKcolorset(core, c, c);
    XSetSubwindowMode(core->dis, core->gc, IncludeInferiors);
    XDrawRectangle(core->dis, root->root, core->gc, inf->wx, inf->wy,
                   (unsigned)(inf->ww + 2 * inf->bw - 1), (unsigned)(inf->wh + 2 * inf->bw - 1));
    XSetSubwindowMode(core->dis, core->gc, ClipByChildren);
}

}  // namespace

/*
 * TKevico --
 *      Events of a panel's icon window: button 1 drags the icon with an
 *      outline; a release within 4 pixels of where it started restores
 *      the panel, elsewhere moves the icon.  Always 0.
 */
int TKevico(Ktcore *core, XEvent *ev)
{
    if (!core || !ev || !core->inf || !core->root || core->ico == 0)
        return 0;
    Ktinf *inf = core->inf;
    if (ev->type == ButtonPress && ev->xbutton.button == Button1) {
        Window r;
        int x, y;
        unsigned w, h, bw, d;
        if (!XGetGeometry(core->dis, core->ico, &r, &x, &y, &w, &h, &bw, &d))
            return 0;
        inf->flic = 1;
        inf->ox = ev->xbutton.x_root;
        inf->oy = ev->xbutton.y_root;
        inf->wx = x;
        inf->wy = y;
        inf->ww = (int)w;
        inf->wh = (int)h;
        inf->bw = (int)bw;
        icon_outline(core);
    } else if (ev->type == MotionNotify && (ev->xmotion.state & Button1Mask) && inf->flic == 1) {
        XEvent later;
        XMotionEvent m = ev->xmotion;
        while (XCheckTypedEvent(core->dis, MotionNotify, &later))
            m = later.xmotion;
        icon_outline(core);
        inf->wx += m.x_root - inf->ox;
        inf->wy += m.y_root - inf->oy;
        icon_outline(core);
        inf->ox = m.x_root;
        inf->oy = m.y_root;
    } else if (ev->type == ButtonRelease && ev->xbutton.button == Button1 && inf->flic == 1) {
        icon_outline(core);
        inf->wx += ev->xbutton.x_root - inf->ox;
        inf->wy += ev->xbutton.y_root - inf->oy;
        if (abs(inf->wx - core->ix) <= 4 && abs(inf->wy - core->iy) <= 4) {
            XUnmapWindow(core->dis, core->ico);
            XMapWindow(core->dis, core->kit);
        } else {
            core->ix = inf->wx;
            core->iy = inf->wy;
            XMoveWindow(core->dis, core->ico, core->ix, core->iy);
        }
        inf->flic = 0;
        XFlush(core->dis);
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Callbacks                                                           */
/* ------------------------------------------------------------------ */

/*
 * TKnotify --
 *      Store a panel callback: 0 close request, 1 message, 2 geometry and
 *      exposure, 3 key, 4 raw event, 5 first exposure.  Other kinds are
 *      ignored; NULL empties the slot.
 */
void TKnotify(Ktcore *core, int kind, KTfunc fn)
{
    if (!core)
        return;
    switch (kind) {
    case KEXIT:
        core->esub = (int (*)(Ktcore *))fn;
        break;
    case KMESG:
        core->msub = (int (*)(Ktcore *, int, Window, char *))fn;
        break;
    case KEVNT:
        core->psub = (int (*)(Ktcore *, int, Ktconfig *))fn;
        break;
    case KKEY:
        core->ksub = (int (*)(Ktcore *, KeySym, unsigned int))fn;
        break;
    case KXEV:
        core->xsub = (int (*)(Ktcore *, XEvent *))fn;
        break;
    case KVABL:
        core->vsub = (int (*)(Ktcore *))fn;
        break;
    default:
        break;
    }
}

/* TKRnotify -- store the display callback, run when the display's last
   panel has gone (under TKRevent). */
void TKRnotify(Ktroot *root, int (*fn)(Ktroot *))
{
    if (root && root->id)
        root->id->sub = fn;
}

/* ------------------------------------------------------------------ */
/* Input blocking                                                      */
/* ------------------------------------------------------------------ */

namespace {

void block_one(Ktcore *core, int mode, int type)
{
    if (core->stat < 0 || !core->inf || core->type == 5)
        return;
    XSetWindowAttributes sa;
    if (mode == 1) {
        if (core->inf->emask != 0)
            return;
        XWindowAttributes wa;
        if (!XGetWindowAttributes(core->dis, core->kit, &wa))
            return;
        long saved = wa.your_event_mask;
        long blocked;
        if (type == 0) {
            blocked = saved;
        } else {
            blocked = ((type & 1) ? Mask2 : 0) | ((type & 2) ? Mask3 : 0);
            if (blocked == 0)
                blocked = Mask1;
        }
        core->inf->emask = saved;
        sa.event_mask = saved & ~blocked;
        sa.do_not_propagate_mask = ButtonPressMask;
        XChangeWindowAttributes(core->dis, core->kit, CWEventMask | CWDontPropagate, &sa);
    } else if (core->inf->emask != 0) {
        sa.event_mask = core->inf->emask;
        sa.do_not_propagate_mask = 0;
        core->inf->emask = 0;
        XChangeWindowAttributes(core->dis, core->kit, CWEventMask | CWDontPropagate, &sa);
    }
}

}  // namespace

/*
 * TKevmask --
 *      Block (mode 1) or restore (other modes) the input events of a panel
 *      and the panels inside its window, or of every panel of every
 *      display when core is NULL.  Type 0 blocks every event the window
 *      selects; bit 0 the pointer events, bit 1 the keys.  The first block
 *      saves the selection; restoring puts it back.
 */
void TKevmask(Ktcore *core, int mode, int type)
{
    if (core == NULL) {
        for (QID q = KTrootQ.top; q; q = q->fore) {
            Ktroot *root = ((Ktrootq *)q)->root;
            for (QID p = root->panel.top; p; p = p->fore)
                block_one(((KtpanQ *)p)->core, mode, type);
            XSync(root->dis, False);
        }
        return;
    }
    if (core->stat < 0 || !core->root)
        return;
    block_one(core, mode, type);
    for (QID p = core->root->panel.top; p; p = p->fore) {
        Ktcore *c = ((KtpanQ *)p)->core;
        if (c != core && c->stat >= 0 && descendant(core->dis, core->kit, c->kit))
            block_one(c, mode, type);
    }
    XSync(core->dis, False);
}

/* ------------------------------------------------------------------ */
/* Raising                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKraisepanel --
 *      Raise a mapped panel, and the modal dialogs above it when it is
 *      locked.  -1 when core is not a live panel or not mapped.
 */
int TKraisepanel(Ktcore *core)
{
    if (!core || !root_open(core->root) || !queue_has(&core->root->panel, core->panel) ||
        core->stat != 1)
        return -1;
    XRaiseWindow(core->dis, core->kit);
    if (core->mflg > 0)
        TKraiseapldialog(core->root);
    return 0;
}

/*
 * TKraiseapldialog --
 *      Raise the display's mapped modal dialogs, the one with the
 *      smallest lock count last (on top).  -1 when root is not open or no
 *      dialog is mapped.
 */
int TKraiseapldialog(Ktroot *root)
{
    if (!root_open(root))
        return -1;
    std::vector<Ktcore *> v;
    for (QID p = root->panel.top; p && v.size() < 256; p = p->fore) {
        Ktcore *c = ((KtpanQ *)p)->core;
        if (c->type == 2 && c->stat == 1)
            v.push_back(c);
    }
    if (v.empty())
        return -1;
    std::stable_sort(v.begin(), v.end(),
                     [](const Ktcore *a, const Ktcore *b) { return a->mflg > b->mflg; });
    for (Ktcore *c : v)
        XRaiseWindow(root->dis, c->kit);
    XFlush(root->dis);
    return 0;
}

/*
 * TKeventVisibility --
 *      For an unlocked modal dialog that became obscured, raise the
 *      display's modal dialogs.  Applications call it from their raw-event
 *      callback.  Always 0.
 */
int TKeventVisibility(Ktcore *core, XVisibilityEvent *ev)
{
    if (!core || !ev || core->stat < 0)
        return 0;
    if (core->type == 2 && core->mflg == 0 &&
        (ev->state == VisibilityPartiallyObscured || ev->state == VisibilityFullyObscured))
        TKraiseapldialog(core->root);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Clip area                                                           */
/* ------------------------------------------------------------------ */

namespace {

/* Set the clip area from the window's place in a parent of pw by ph. */
void clip_from(Ktcore *core, int x, int y, int w, int h, int bw, int pw, int ph)
{
    Ktinf *inf = core->inf;
    int dx = x + bw, dy = y + bw;
    if (dx + w <= 0 || dx >= pw || dy + h <= 0 || dy >= ph) {
        inf->cx = inf->cy = inf->cw = inf->ch = 0;
        return;
    }
    if (dx < 0) {
        inf->cx = -dx;
        inf->cw = std::min(w + dx, pw);
    } else {
        inf->cx = 0;
        inf->cw = std::min(w, pw - dx);
    }
    if (dy < 0) {
        inf->cy = -dy;
        inf->ch = std::min(h + dy, ph);
    } else {
        inf->cy = 0;
        inf->ch = std::min(h, ph - dy);
    }
}

/* Size of the window that holds the panel's window. */
bool parent_size(Ktcore *core, int *pw, int *ph)
{
    Window r, parent, *kids = NULL;
    unsigned n = 0;
    if (!XQueryTree(core->dis, core->kit, &r, &parent, &kids, &n))
        return false;
    if (kids)
        XFree(kids);
    int x, y;
    unsigned w, h, bw, d;
    if (!XGetGeometry(core->dis, parent ? parent : r, &r, &x, &y, &w, &h, &bw, &d))
        return false;
    *pw = (int)w;
    *ph = (int)h;
    return true;
}

bool has_window(const Ktcore *core)
{
    return core && core->inf && core->stat >= 0 && core->type != 5 && core->kit != 0;
}

}  // namespace

/*
 * TKcriparea --
 *      Recompute the clip area (the part of the panel window that its
 *      parent shows) from the window's geometry on the server.
 */
void TKcriparea(Ktcore *core)
{
    if (!has_window(core))
        return;
    Window r;
    int x, y;
    unsigned w, h, bw, d;
    int pw, ph;
    if (!XGetGeometry(core->dis, core->kit, &r, &x, &y, &w, &h, &bw, &d))
        return;
    if (!parent_size(core, &pw, &ph))
        return;
    clip_from(core, x, y, (int)w, (int)h, (int)bw, pw, ph);
}

/*
 * TKcripcore --
 *      Recompute the clip area from the panel's stored geometry.
 */
void TKcripcore(Ktcore *core)
{
    if (!has_window(core))
        return;
    int pw, ph;
    if (!parent_size(core, &pw, &ph))
        return;
    clip_from(core, core->wx, core->wy, core->ww, core->wh, core->bw, pw, ph);
}

/*
 * TKcripchk --
 *      1 when the rectangle meets the panel's clip area, else 0.
 */
int TKcripchk(Ktcore *core, int x, int y, int w, int h)
{
    if (!core || !core->inf)
        return 0;
    Ktinf *inf = core->inf;
    return pr_chkcrip(x, y, w, h, inf->cx, inf->cy, inf->cw, inf->ch);
}

/* TKpchk -- 1 when (px, py) lies in the rectangle (right and bottom
   edges excluded). */
int TKpchk(int px, int py, int x, int y, int w, int h)
{
    return x <= px && px < x + w && y <= py && py < y + h;
}
