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
#include "jpn.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/select.h>

/* the clip area's batched queries; its min and max macros are not wanted */
#include <X11/Xlibint.h>
#undef min
#undef max

KIT_MODULE_VERSION(kitmod015, "Version 3.0.13-081120  Update '08.11.20");

/* The key consumers of the text-entry modules (see key_to_input). */
#pragma weak TKevidata
#pragma weak TKevdata3
#pragma weak TKkeyvtext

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

/* Take a panel that is gone off its display's list and free it (once the
   dispatch that may still hold it has returned). */
void free_panel(Ktcore *core)
{
    Ktroot *root = core->root;
    if (root && core->panel && core->panel->cont == &root->panel) {
        QID e = CQdeq(&root->panel, core->panel);
        free(e);
    }
    kit::free_after_dispatch(core);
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
    switch (area->type) {
    case KOBUTN: case 111: case 211: case 711: case -4: case -5: case -6: case -7:
        /* buttons leave the wheel to the areas below them */
        if (wheel(ev->button))
            return -1;
        return TKevbutn(core, ev, (Ktevbt *)area);
    case KOPOIT:
        return TKevpoit(core, ev, (Ktevpt *)area);
    case KOMENU:
        if (wheel(ev->button))
            return -1;
        return TKevmenu(core, (XEvent *)ev, (Ktevmn *)area);
    case KONMENU:
        if (wheel(ev->button))
            return -1;
        return TKevnmenu(core, (XEvent *)ev, (Ktevnmn *)area);
    case KOSBAR:
        return TKevsbpt(core, ev, (Ktevsb *)area);
    case KOLIST:
        if (wheel(ev->button))
            return -1;
        return TKptlist(core, ev, (Ktevlist *)area);
    case -3: case -12:
        return TKevnsbpt(core, ev, (Ktevnsb *)area);
    case KOIDATA: case -8:
        return TKptidata(core, (XEvent *)ev, (Ktevid *)area);
    case -2:
        /* the viewport of a multi-line text swallows the wheel */
        if (wheel(ev->button))
            return 0;
        return TKptvtext(core, (XEvent *)ev, (Ktevvt *)area);
    case KODATA3: case -9:
        return TKptdata3(core, (XEvent *)ev, (Ktevd3 *)area);
    default:
        return -1;
    }
}

/* Motion while a press is outstanding, by the pressed area's type.
   Sets *taken when the type handles it. */
int pressed_motion(Ktcore *core, Ktpevnt *area, XMotionEvent *ev, bool *taken)
{
    *taken = false;
    switch (area->type) {
    case KOBUTN: case 111: case 211: case 711: case -4: case -5: case -6: case -7: {
        int r = TKmvbutn(core, ev, (Ktevbt *)area);
        *taken = r >= 0;
        return r;
    }
    case KOSBAR:
        if (!KTmotif && core->mask != 2)
            return 0;
        *taken = true;
        return TKevsbmv(core, ev, (Ktevsb *)area);
    case -3: case -12:
        if (!KTmotif && core->mask != 2)
            return 0;
        *taken = true;
        return TKevnsbmv(core, ev, (Ktevnsb *)area);
    case KOIDATA: case -8:
        *taken = true;
        return TKptidata(core, (XEvent *)ev, (Ktevid *)area);
    case KODATA3: case -9:
        *taken = true;
        return TKptdata3(core, (XEvent *)ev, (Ktevd3 *)area);
    case KOLIST:
        *taken = true;
        return TKmvlist(core, ev, (Ktevlist *)area, 0);
    case -2:
        *taken = true;
        return TKptvtext(core, (XEvent *)ev, (Ktevvt *)area);
    default:
        return 0;
    }
}

/* Button condition of a pointer-tracking area: 0 means "no button". */
unsigned long tracking_buttons(Ktpevnt *area)
{
    switch (area->type) {
    case KOMOVE:
        return (unsigned long)(unsigned)((Ktevmv *)area)->move->mask;
    case KOPOIT:
        return (unsigned long)(unsigned)((Ktevpt *)area)->poit->butn & 0x7FFFFFFFUL;
    default:
        return 0;
    }
}

/* Whether a hit area tracks the pointer. */
bool tracking_type(int type)
{
    switch (type) {
    case KOMOVE: case KOPOIT: case KOLIST:
        return true;
    default:
        return false;
    }
}

/* The pointer left a tracking area; ev is the motion or crossing event
   that took it out (NULL when there is none). */
void leave_area(Ktcore *core, Ktpevnt *area, XEvent *ev)
{
    switch (area->type) {
    case KOPOIT:
        TKmvpoit(core, ev ? &ev->xmotion : NULL, (Ktevpt *)area, 2);
        break;
    case KOLIST:
        TKmvlist(core, ev ? &ev->xmotion : NULL, (Ktevlist *)area, 1);
        break;
    default:
        break;
    }
}

/* The pointer moved in a tracking area; entering tells whether it was
   not the tracked area before. */
int track_area(Ktcore *core, Ktpevnt *area, XMotionEvent *ev, bool entering)
{
    switch (area->type) {
    case KOMOVE:
        return TKevmove(core, ev, (Ktevmv *)area);
    case KOPOIT: {
        int r = 0;
        if (entering)
            r = TKmvpoit(core, ev, (Ktevpt *)area, 0);
        /* the enter callback may have removed the region */
        if (r == 0 && queue_has(&core->evpt, (QID)area))
            r = TKmvpoit(core, ev, (Ktevpt *)area, 1);
        return r;
    }
    case KOLIST:
        return TKmvlist(core, ev, (Ktevlist *)area, 0);
    default:
        return -1;
    }
}

/* Motion over a raster image area: its colormap follows the pointer. */
void raster_motion(Ktcore *core, Ktpevnt *area, XMotionEvent *ev)
{
    TKevrast(core, ev, (Ktevrs *)area);
}

/*
 * key_to_input --
 *      Hand a toolkit key code to the object that holds keyboard input, by
 *      the type of its hit area: the data field and its table-cell form,
 *      the typed data field and its cell form, and the viewport of a
 *      multi-line text.  The consumer's result is returned; other types
 *      keep result.  The consumers live in the text-entry modules; while a
 *      build lacks one, its keys are dropped.
 */
int key_to_input(Ktcore *core, int code, Ktpevnt *input, unsigned state, int result)
{
    switch (input->type) {
    case KOIDATA:
    case -8:
        return TKevidata ? TKevidata(core, code, (Ktevid *)input, state) : result;
    case KODATA3:
    case -9:
        return TKevdata3 ? TKevdata3(core, code, (Ktevd3 *)input, state) : result;
    case -2:
        return TKkeyvtext ? TKkeyvtext(core, code, (Ktevvt *)input, state) : result;
    default:
        return result;
    }
}

/* Turn a key into a toolkit key code (0: the key is dropped) with the
   translator of the display's X server vendor. */
int translate_key(Ktcore *core, XKeyEvent *ev, KeySym sym)
{
    typedef unsigned char (*Translator)(Ktcore *, XKeyEvent *, KeySym);
    static const Translator by_vendor[26] = {
        TKkey_default,   TKkey_news,    TKkey_sun,       TKkey_hp,     TKkey_sun,
        TKkey_jcc,       TKkey_cit,     TKkey_ncd,       TKkey_me,     TKkey_3050,
        TKkey_3050,      TKkey_luna,    TKkey_ibm,       TKkey_ncr,    TKkey_j3100,
        TKkey_sgi,       TKkey_vds,     TKkey_g200,      TKkey_lynx,   TKkey_ews4800,
        TKkey_Tektronix, TKkey_MetroX,  TKkey_ds90,      TKkey_bsd386, TKkey_default,
        TKkey_Xfree86,
    };
    int vendor = TKvendor(core->root);
    Translator t = vendor >= 0 && vendor < 26 ? by_vendor[vendor] : TKkey_default;
    return t(core, ev, sym);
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

/* The input method sees every event first (kit::im_filter: the toolkit's
   check of its switch keys before Xlib's filter); true when it took it. */
bool im_filter(Ktroot *root, XEvent *event)
{
    return kit::im_filter(root, event);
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
    kit::note_fresh_panel(NULL);
    kit::DispatchScope scope;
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
    kit::DispatchScope scope;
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
    /* a data field's redraw put off by typed characters: done before
       anything but its next key, and once no key is queued any more */
    struct Typed {
        ~Typed() { kit::typed_after(); }
    } typed;
    kit::typed_before(core->root, event);
    kit::DispatchScope scope;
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

namespace {

/* The scan of the compression of pointer motion: the motion events of one
   window queued straight behind the one being handled, up to the first
   event of any other kind or window. */
struct MotionRun {
    Window window;
    bool stopped;
};

Bool next_motion_of(Display *, XEvent *e, XPointer arg)
{
    MotionRun *run = (MotionRun *)arg;
    if (run->stopped)
        return False;
    if (e->type == MotionNotify && e->xmotion.window == run->window)
        return True;
    run->stopped = true;
    return False;
}

}  // namespace

/*
 * TKeventMotion --
 *      Pointer motion, compressed to the last position queued straight
 *      behind it (a motion queued after a press, a release or any other
 *      event keeps its place after that event): first to the area of an
 *      outstanding press when its type follows drags, then to raster
 *      images under the pointer, then to the first pointer-tracking area
 *      that accepts it.  Keeps `move`, the tracked area, up to date
 *      (leaving the old one).
 */
int TKeventMotion(Ktcore *core, XMotionEvent *ev)
{
    if (!core || !ev)
        return 0;
    XEvent later;
    for (;;) {
        MotionRun run = {core->kit, false};
        if (!XCheckIfEvent(core->dis, &later, next_motion_of, (XPointer)&run))
            break;
        *ev = later.xmotion;
    }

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
            leave_area(core, (Ktpevnt *)core->move, (XEvent *)ev);
            core->move = NULL;
        }
        /* a callback that removes this area (or closes the panel) ends
           the search: nothing of the area is touched again */
        if (!queue_has(&core->evpt, e))
            break;
        r = track_area(core, a, ev, core->move != e);
        if (!queue_has(&core->evpt, e)) {
            if (r < 0)
                r = 0;
            break;
        }
        if (r >= 0) {
            took = e;
            break;
        }
        r = 0;
    }
    if (!took && core->move) {
        leave_area(core, (Ktpevnt *)core->move, (XEvent *)ev);
        core->move = NULL;
    }
    core->move = took;
    return r;
}

/* ------------------------------------------------------------------ */
/* Keys                                                                */
/* ------------------------------------------------------------------ */

namespace {

/*
 * key_sym --
 *      The KeySym of a key press.  With an input method and an input
 *      context on the panel the key goes through the input method: text
 *      it commits is left in the display's input-method buffer and handed
 *      on as key code 4, and *done is set (the result is then 0).
 *      Otherwise the KeySym comes from XLookupString.
 */
KeySym key_sym(Ktcore *core, XKeyEvent *ev, bool *done)
{
    *done = false;
    KeySym sym = NoSymbol;
    Ktroot *root = core->root;
    XIC ic = core->stat >= 0 && core->inf ? core->inf->ic : NULL;
    if (root && root->xim && ic) {
        Ktxim *x = root->xim;
        Status st = XLookupNone;
        int n = XmbLookupString(ic, ev, x->buff, x->size, &sym, &st);
        if (st == XBufferOverflow) {
            free(x->buff);
            x->buff = TKmalloc(n);
            x->size = n;
            n = XmbLookupString(ic, ev, x->buff, x->size, &sym, &st);
            st = XLookupChars;
        }
        if (st == XLookupNone) {
            *done = true;
        } else if (st == XLookupChars) {
            x->len = n;
            TKkeysim(core, 4);
            *done = true;
        }
        return sym;
    }
    char buf[32];
    XLookupString(ev, buf, sizeof buf, &sym, NULL);
    return sym;
}

}  // namespace

/*
 * TKeventKey --
 *      A key press on the panel that holds keyboard input.  The input
 *      method sees it first (committed text goes on as key code 4); then
 *      the key callback of the panel (or of the nearest ancestor with one,
 *      for a child panel) sees the KeySym and consumes the key with a
 *      non-zero result.  Otherwise the key map, or else the translator of
 *      the server's vendor, makes it a toolkit key code for the object
 *      that holds input, whose result is returned.  A key that gives code
 *      0 is dropped.
 */
int TKeventKey(Ktcore *core, XKeyEvent *ev)
{
    if (!core || !ev)
        return 0;
    bool done = false;
    KeySym sym = key_sym(core, ev, &done);
    if (done)
        return 0;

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
    unsigned char code = 0;
    if (TKkeymodmap(root, ev, sym, &code))
        r = 0;
    else
        code = (unsigned char)translate_key(core, ev, sym);
    if (code == 0)
        return r;
    return key_to_input(core, code, (Ktpevnt *)root->input, ev->state, r);
}

/*
 * TKkeymodmap --
 *      Look the key up in the display's key map.  A KeySym entry matches
 *      its KeySym with any modifiers (cntl 0) or with exactly the modifiers
 *      cntl among Shift, Lock, Control and Mod1; a key-code entry matches
 *      its key code with exactly those modifiers (cntl 0: none held).  The
 *      last matching entry wins.  1 and its code in *code when one
 *      matched, else 0.
 */
int TKkeymodmap(Ktroot *root, XKeyEvent *event, KeySym sym, unsigned char *code)
{
    if (!root || !root->key || !event)
        return 0;
    unsigned mods = event->state & 0xF;
    int found = 0;
    unsigned char c = 0;
    for (int i = 0; i < 128; i++) {
        const Ktkey &k = root->key[i];
        if (k.type == -1)
            break;
        bool match = false;
        if (k.type == 0)
            match = (KeySym)(unsigned int)k.sym == sym &&
                    (k.cntl == 0 || (unsigned)k.cntl == mods);
        else if (k.type == 1)
            match = (unsigned)k.sym == event->keycode && (unsigned)k.cntl == mods;
        if (match) {
            found = 1;
            c = (unsigned char)(k.code & 0xFF);
        }
    }
    if (found && code)
        *code = c;
    return found;
}

/*
 * TKkeysim --
 *      Deliver code to the object that holds keyboard input on core's
 *      display, as if it had been typed (no modifiers), on the panel that
 *      holds the input.  -1 when no object holds input, else the object's
 *      result (0 for input types without a key handler).
 */
int TKkeysim(Ktcore *core, int code)
{
    if (!core || !core->root)
        return -1;
    Ktroot *root = core->root;
    if (!root->input)
        return -1;
    Ktcore *in = root->incore ? root->incore : core;
    return key_to_input(in, code & 0xFF, (Ktpevnt *)root->input, 0, 0);
}

/* ------------------------------------------------------------------ */
/* Key translators, one per X server vendor                            */
/* ------------------------------------------------------------------ */

namespace {

/* Kana lock of the HP translator, shared by every display. */
int KTkana = 0;

bool shifted(const XKeyEvent *ev)
{
    return ev && (ev->state & ShiftMask);
}

bool has_im(const Ktcore *core)
{
    return core && core->root && core->root->xim;
}

/* The code that switches Japanese input: the input method's toggle when
   the display has one, else the toolkit's own. */
unsigned char toggle(const Ktcore *core)
{
    return has_im(core) ? 251 : 2;
}

/*
 * rules --
 *      The default translation.  base leaves out ISO_Left_Tab,
 *      Zenkaku_Hankaku, Muhenkan, Henkan_Mode and Mode_switch (they give
 *      0), the common ground the vendor translators build on.
 */
unsigned char rules(const Ktcore *core, const XKeyEvent *ev, KeySym sym, bool base)
{
    if (sym <= 0xFF)
        return (unsigned char)sym;                 /* Latin-1 */
    if (sym >= 0x401 && sym <= 0x4FF)
        return (unsigned char)(sym & 0xFF);        /* kana */
    if (sym >= 0xFF81 && sym <= 0xFFBD)
        return (unsigned char)((sym - 128) & 0xFF);    /* keypad */
    if (sym >= 0xFFBE && sym <= 0xFFC7)
        return (unsigned char)((sym + 50) & 0xFF);     /* F1 to F10 */
    switch (sym) {
    case XK_BackSpace: return 8;
    case XK_Tab: return shifted(ev) ? 11 : 9;
    case XK_ISO_Left_Tab: return base ? 0 : 11;
    case XK_Return: return 13;
    case XK_Escape: return 27;
    case XK_Kanji: return shifted(ev) ? toggle(core) : 250;
    case XK_Zenkaku_Hankaku: return base ? 0 : toggle(core);
    case XK_F12: return toggle(core);
    case XK_Muhenkan: return base ? 0 : 251;
    case XK_Cancel: return 251;
    case XK_Henkan_Mode: return base ? 0 : 250;
    case XK_Left: return 252;
    case XK_Up: return 253;
    case XK_Right: return 254;
    case XK_Down: return 255;
    case XK_Insert: return 1;
    case XK_Mode_switch: return base ? 0 : 2;
    case XK_F11: return 240;
    case XK_Delete: return 127;
    default: return 0;
    }
}

unsigned char base(const Ktcore *core, const XKeyEvent *ev, KeySym sym)
{
    return rules(core, ev, sym, true);
}

}  // namespace

/*
 * TKkey_default --
 *      The default translation (MIT, SCO and unknown servers): Latin-1 and
 *      kana KeySyms give their byte, the keypad its ASCII character, F1 to
 *      F10 240 to 249, and the editing, arrow and Japanese keys their
 *      toolkit codes.  Anything else gives 0.
 */
unsigned char TKkey_default(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return rules(core, event, sym, false);
}

/*
 * TKkey_Xfree86 --
 *      XFree86 and X.Org servers: the default translation, and Shift+Space
 *      (Control+Space for GB and Big5 text) switches Japanese input when
 *      the display has no input method.
 */
unsigned char TKkey_Xfree86(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    if (sym == XK_space && event && !has_im(core)) {
        unsigned mod = KTwchar == 10 || KTwchar == 11 ? ControlMask : ShiftMask;
        if (event->state & mod)
            return 2;
    }
    return rules(core, event, sym, false);
}

/* Servers whose keys need nothing beyond the common ground. */
unsigned char TKkey_j3100(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

unsigned char TKkey_sgi(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

unsigned char TKkey_vds(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

unsigned char TKkey_g200(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

unsigned char TKkey_lynx(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

unsigned char TKkey_ews4800(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

unsigned char TKkey_MetroX(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    return base(core, event, sym);
}

/* TKkey_news -- Sony: Kanji toggles, Select converts, Execute commits, F11
   to F20 are the ten function codes. */
unsigned char TKkey_news(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Kanji: return toggle(core);
    case XK_Select: return 250;
    case XK_Execute: return 243;
    default: break;
    }
    if (sym >= XK_F11 && sym <= XK_F20)
        return (unsigned char)(240 + (sym - XK_F11));
    return base(core, event, sym);
}

/* TKkey_sun -- Sun and Solbourne. */
unsigned char TKkey_sun(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case 0xFFFB: return 8;
    case XK_Henkan_Mode: case 0x1000FF11: case 0x1005FF11: return toggle(core);
    case XK_Execute: return 243;
    case XK_Help: case 0xFFFA: case 0x1000FF10: case 0x1005FF10: return 240;
    default: return base(core, event, sym);
    }
}

/*
 * TKkey_hp --
 *      Hewlett-Packard.  With the JIS keyboard switch on, Kana_Lock,
 *      Kana_Shift and Meta_R toggle the kana lock (they give 0 in any
 *      case), and while the lock is on the KeySym is read from the kana
 *      columns of the key (2, or 3 with Shift when it has one).
 */
unsigned char TKkey_hp(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    if (sym == XK_Kana_Lock || sym == XK_Kana_Shift || sym == XK_Meta_R) {
        if (KTjiskbd)
            KTkana = !KTkana;
        return 0;
    }
    if (KTjiskbd && KTkana && event) {
        KeySym k = NoSymbol;
        if (shifted(event))
            k = XLookupKeysym(event, 3);
        if (k == NoSymbol)
            k = XLookupKeysym(event, 2);
        sym = k;
    }
    switch (sym) {
    case 0x1000FF74: case 0x1000FF75: return 11;
    case XK_Kanji: case XK_F11: return 250;
    case XK_Henkan_Mode: case XK_Zenkaku_Hankaku: return toggle(core);
    case XK_Muhenkan: case 0x1000FF76: return 251;
    case XK_Meta_L: return KTjiskbd ? 0 : toggle(core);
    case 0x1000FF77: return KTjiskbd ? 0 : 250;
    case 0x1000FF72: return 1;
    case 0x1000FF73: return 127;
    default: return base(core, event, sym);
    }
}

/* TKkey_jcc -- Japan Computer Corp. */
unsigned char TKkey_jcc(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Henkan_Mode: return toggle(core);
    case XK_Execute: return 243;
    case XK_Help: return 240;
    default: return base(core, event, sym);
    }
}

/* TKkey_cit -- C. Itoh. */
unsigned char TKkey_cit(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Henkan_Mode: case 0xFFFB: case 0x1000FF11: return toggle(core);
    case XK_Select: case XK_Help: case 0xFFFA: case 0x1000FF10: return 240;
    case XK_Execute: return 243;
    case XK_F13: return 1;
    default: return base(core, event, sym);
    }
}

/* TKkey_ncd -- Network Computing Devices. */
unsigned char TKkey_ncd(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Henkan_Mode: case XK_F20: case XK_Meta_L: return toggle(core);
    case XK_Execute: return 243;
    case XK_Help: case XK_F19: case XK_Alt_L: return 240;
    default: return base(core, event, sym);
    }
}

/* TKkey_me -- Mitsubishi Electric. */
unsigned char TKkey_me(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case 0xFFFB: case 0x1000FF11: return toggle(core);
    case 0xFFFA: case 0x1000FF10: return 240;
    default: return base(core, event, sym);
    }
}

/* TKkey_3050 -- Hitachi 3050. */
unsigned char TKkey_3050(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Tab: return 9;
    case 0xFF7C: return 11;
    case XK_Kanji: return 0;
    case XK_Henkan_Mode: return shifted(event) ? toggle(core) : 250;
    case 0xFF75: case 0xFFFB: return toggle(core);
    case XK_Muhenkan: return 251;
    case XK_Cancel: return 0;
    case XK_Hiragana: return 249;
    case XK_Katakana: return 248;
    case 0xFFFA: return 240;
    default: return base(core, event, sym);
    }
}

/* TKkey_luna -- OMRON: no Insert key; Shift+Delete switches insert and
   replace. */
unsigned char TKkey_luna(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Insert: return 0;
    case XK_Delete: return shifted(event) ? 1 : 127;
    default: return base(core, event, sym);
    }
}

/* TKkey_ibm -- IBM. */
unsigned char TKkey_ibm(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Zenkaku_Hankaku: case 0x1800FF04: return toggle(core);
    case XK_Hiragana: return 249;
    default: return base(core, event, sym);
    }
}

/* TKkey_ncr -- NCR: Alt_L and the key without symbol convert (toggle with
   Shift). */
unsigned char TKkey_ncr(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case NoSymbol: case XK_Alt_L: return shifted(event) ? toggle(core) : 250;
    case 1: return 0;
    case XK_Kanji: return toggle(core);
    case XK_Henkan_Mode: return 240;
    default: return base(core, event, sym);
    }
}

/* TKkey_Tektronix -- Tektronix: F12 is always the toolkit's own toggle. */
unsigned char TKkey_Tektronix(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Kanji: return toggle(core);
    case XK_Henkan_Mode: return 250;
    case XK_F12: return 2;
    default: return base(core, event, sym);
    }
}

/* TKkey_ds90 -- Fujitsu: Henkan_Mode and F12 are no-convert while an
   input method is open. */
unsigned char TKkey_ds90(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Kanji: return toggle(core);
    case XK_Henkan_Mode: case XK_F12: return has_im(core) ? 251 : 250;
    default: return base(core, event, sym);
    }
}

/* TKkey_bsd386 -- Xi Graphics. */
unsigned char TKkey_bsd386(Ktcore *core, XKeyEvent *event, KeySym sym)
{
    switch (sym) {
    case XK_Zenkaku_Hankaku: return toggle(core);
    case XK_Henkan_Mode: return 240;
    default: return base(core, event, sym);
    }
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
        leave_area(core, (Ktpevnt *)core->move, (XEvent *)ev);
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

/* Windows and the parents they were made in or last found under: a guess
   at a window's parent, always checked against the server's answer; a
   few slots overwritten in turn, so a stale or reused entry only costs
   the guess. */
struct ParentNote {
    Window win, parent;
};
ParentNote parent_notes[64];
unsigned parent_next;

Window parent_guess(Window win)
{
    for (const ParentNote &n : parent_notes)
        if (n.win == win)
            return n.parent;
    return 0;
}

/* What the clip area needs from the server, asked in one round trip: the
   window's geometry, its parent, and the size of the window guessed as
   its parent (used only when the guess is the parent). */
struct ClipFacts {
    unsigned long geo_seq = 0, tree_seq = 0, pgeo_seq = 0;
    bool have_geo = false, have_tree = false, have_pgeo = false;
    bool geo_failed = false;    /* the window's geometry failed: reported */
    int x = 0, y = 0;
    unsigned w = 0, h = 0, bw = 0, pw = 0, ph = 0;
    Window root = 0, parent = 0, guess = 0;
    _XAsyncHandler handler;
};

/* Xlib's handler of the batch's replies, read while the closing round
   trip waits for its own.  An error for the window's geometry goes to the
   error handler, as XGetGeometry's does; the others are dropped, their
   questions then asked the usual way (which reports them as before). */
Bool clip_reply(Display *dpy, xReply *rep, char *buf, int len, XPointer data)
{
    ClipFacts *f = (ClipFacts *)data;
    unsigned long seq = dpy->last_request_read;
    if (seq != f->geo_seq && (f->tree_seq == 0 || seq != f->tree_seq) &&
        (f->pgeo_seq == 0 || seq != f->pgeo_seq))
        return False;
    if (rep->generic.type == X_Error) {
        if (seq == f->geo_seq) {
            f->geo_failed = true;
            return False;
        }
        return True;
    }
    if (seq == f->tree_seq) {
        xQueryTreeReply space;
        xQueryTreeReply *r = (xQueryTreeReply *)_XGetAsyncReply(dpy, (char *)&space, rep, buf,
                                                                len, 0, True);
        f->root = r->root;
        f->parent = r->parent;
        f->have_tree = true;
        return True;
    }
    xGetGeometryReply space;
    xGetGeometryReply *r = (xGetGeometryReply *)_XGetAsyncReply(
        dpy, (char *)&space, rep, buf, len,
        (SIZEOF(xGetGeometryReply) - SIZEOF(xReply)) >> 2, True);
    if (seq == f->geo_seq) {
        f->x = cvtINT16toInt(r->x);
        f->y = cvtINT16toInt(r->y);
        f->w = r->width;
        f->h = r->height;
        f->bw = r->borderWidth;
        f->have_geo = true;
    } else {
        f->pw = r->width;
        f->ph = r->height;
        f->have_pgeo = true;
    }
    return True;
}

/*
 * ask_clip_facts --
 *      Send the clip area's questions about win (and guess, when not 0)
 *      and read their answers into f in one round trip.
 */
void ask_clip_facts(Display *dpy, Window win, Window guess, ClipFacts *f)
{
    f->guess = guess;
    LockDisplay(dpy);
    /* requests still in the buffer (a page of drawing) are sent first:
       sent while a handler is in place, each would be looked at for a
       reply one by one */
    _XFlush(dpy);
    xResourceReq *req;
    GetResReq(GetGeometry, win, req);
    f->geo_seq = dpy->request;
    /* the handler goes in before the next request: a request that fills
       the buffer sends the ones before it, and Xlib looks for the replies
       of requests sent while a handler is in place only */
    f->handler.next = dpy->async_handlers;
    f->handler.handler = clip_reply;
    f->handler.data = (XPointer)f;
    dpy->async_handlers = &f->handler;
    GetResReq(QueryTree, win, req);
    f->tree_seq = dpy->request;
    if (guess) {
        GetResReq(GetGeometry, guess, req);
        f->pgeo_seq = dpy->request;
    }
    xGetInputFocusReply rep;
    xReq *sync;
    GetEmptyReq(GetInputFocus, sync);
    (void)sync;
    (void)_XReply(dpy, (xReply *)&rep, 0, xTrue);
    DeqAsyncHandler(dpy, &f->handler);
    UnlockDisplay(dpy);
    SyncHandle();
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
    ClipFacts f;
    ask_clip_facts(core->dis, core->kit, parent_guess(core->kit), &f);
    if (f.geo_failed)
        return;
    int x = f.x, y = f.y;
    unsigned w = f.w, h = f.h, bw = f.bw;
    if (!f.have_geo) {
        Window r;
        unsigned d;
        if (!XGetGeometry(core->dis, core->kit, &r, &x, &y, &w, &h, &bw, &d))
            return;
    }
    int pw, ph;
    Window parent = f.have_tree ? (f.parent ? f.parent : f.root) : 0;
    if (parent && f.have_pgeo && f.guess == parent) {
        pw = (int)f.pw;
        ph = (int)f.ph;
    } else if (!parent_size(core, &pw, &ph)) {
        return;
    }
    if (f.have_tree)
        kit::note_parent(core->kit, parent);
    clip_from(core, x, y, (int)w, (int)h, (int)bw, pw, ph);
}

/*
 * kit::note_parent --
 *      Remember parent as the parent window of win, the guess the next
 *      clip-area query for win checks.
 */
void kit::note_parent(Window win, Window parent)
{
    for (ParentNote &n : parent_notes)
        if (n.win == win) {
            n.parent = parent;
            return;
        }
    parent_notes[parent_next++ % 64] = {win, parent};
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
