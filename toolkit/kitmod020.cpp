/*
 * kitmod020.cpp - inter-window messages.
 *
 * A message is an X ClientMessage of type "_ZRN_MESSAGE", format 32, whose
 * data words are the sender's window, the message id, the payload length
 * and the payload's shared-memory id.  This module sends messages without
 * payload (the panels' child-window bookkeeping, show, hide, close and lock
 * messages) and checks that windows exist.  Messages that carry a payload
 * are refused, and messages that arrive are not acted on yet.
 */
#include "kitmod.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

KIT_MODULE_VERSION(kitmod020, "Version 3.0.13-071227  Update '07.12.27");

namespace {

/*
 * The window checks must survive the BadWindow of a vanished window, so
 * the toolkit's error handler is installed the first time they run.
 */
void error_handler_once()
{
    static bool installed = false;
    if (!installed) {
        kit::install_error_handler();
        installed = true;
    }
}

bool below(Display *dis, Window wid, Window cid)
{
    Window r, p, *ch = NULL;
    unsigned int n = 0;
    if (!XQueryTree(dis, wid, &r, &p, &ch, &n))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; i++)
        found = ch[i] == cid || below(dis, ch[i], cid);
    if (ch)
        XFree(ch);
    return found;
}

}  // namespace

/*
 * TKchkw --
 *      0 when the window exists, -1 otherwise (with the debug switch on,
 *      the failure is printed).
 */
int TKchkw(Display *disp, Window wid)
{
    error_handler_once();
    Window r, p, *ch = NULL;
    unsigned int n = 0;
    if (XQueryTree(disp, wid, &r, &p, &ch, &n)) {
        if (ch)
            XFree(ch);
        return 0;
    }
    if (KTdebug) {
        printf("### TKsend error unknow'n Window id ###\n");
        fflush(stdout);
    }
    return -1;
}

/*
 * TKchkwind --
 *      1 when window cid lies below window wid at any depth, else 0.  The
 *      tree is walked depth first.
 */
int TKchkwind(Display *disp, Window wid, Window cid)
{
    error_handler_once();
    return below(disp, wid, cid) ? 1 : 0;
}

/*
 * TKsend --
 *      Send message id to window d from panel core (from no panel, window
 *      0, on a connection of its own to DISPLAY, when core is NULL).
 *      Returns 0 when sent, -1 when d does not exist, the display cannot be
 *      opened, XSendEvent fails, or a payload (info with len > 0) is asked
 *      for: payloads are not carried.  errno is the same after the call as
 *      before it.
 */
int TKsend(Ktcore *core, Window d, int id, char *info, int len)
{
    int saved = errno;
    int r = 0;
    if (info && len > 0) {
        r = -1;
    } else {
        Display *dis;
        Window from;
        Atom atom;
        bool own = false;
        if (core) {
            dis = core->dis;
            from = core->kit;
            if (!core->inf)
                core->inf = (Ktinf *)TKmalloc(sizeof(Ktinf));
            if (!core->inf->m_type)
                core->inf->m_type = XInternAtom(dis, "_ZRN_MESSAGE", False);
            atom = core->inf->m_type;
        } else {
            dis = XOpenDisplay(NULL);
            from = 0;
            atom = dis ? XInternAtom(dis, "_ZRN_MESSAGE", False) : None;
            own = true;
        }
        if (!dis) {
            r = -1;
        } else if (TKchkw(dis, d) != 0) {
            r = -1;
        } else {
            XEvent ev;
            memset(&ev, 0, sizeof ev);
            ev.xclient.type = ClientMessage;
            ev.xclient.send_event = True;
            ev.xclient.display = dis;
            ev.xclient.window = d;
            ev.xclient.message_type = atom;
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = (long)from;
            ev.xclient.data.l[1] = id;
            ev.xclient.data.l[2] = 0;
            ev.xclient.data.l[3] = 0;
            ev.xclient.data.l[4] = 0;
            r = XSendEvent(dis, d, True, StructureNotifyMask, &ev) ? 0 : -1;
            XFlush(dis);
        }
        if (own && dis)
            XCloseDisplay(dis);
    }
    if (r != 0 && KTdebug) {
        printf("### TKsend error [%d] id : %d ###\n", r, id);
        fflush(stdout);
    }
    errno = saved;
    return r;
}

/*
 * TKmsgfree --
 *      Release the payload of a message event taken off the queue without
 *      being delivered.  Messages sent by this library carry no payload
 *      segment, so there is nothing to release.
 */
void TKmsgfree(Display *disp, XClientMessageEvent *event)
{
    (void)disp;
    (void)event;
}

/*
 * TKeventMessage --
 *      The receiver of ClientMessage events of a live panel, called by the
 *      event loop.  Messages are not acted on yet (neither the toolkit's
 *      own ids nor the application's): the result is 0.
 */
int TKeventMessage(Ktcore *core, XClientMessageEvent *event)
{
    (void)core;
    (void)event;
    return 0;
}

/*
 * TKeventMessagedel --
 *      Release the payload of a message that reached a closed panel.
 *      Messages carry no payload segment yet, so there is nothing to
 *      release; the result is 0.
 */
int TKeventMessagedel(Ktcore *core, XClientMessageEvent *event)
{
    (void)core;
    (void)event;
    return 0;
}
