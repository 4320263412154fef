/*
 * kitmod020.cpp - inter-window messages.
 *
 * A message is an X ClientMessage of type "_ZRN_MESSAGE", format 32, whose
 * data words are the sender's window, the message id, the payload length
 * and the payload's shared-memory id.  The payload travels in a System V
 * segment that the sender creates and the receiver removes.  Negative ids
 * are the toolkit's own (child windows, close, hide, show, locks and the
 * scroll-bar repeat tick); the others go to the panel's message callback.
 *
 * Segments are private to their user (mode 0600) and hold the payload
 * followed by a random tag, which the message carries in its fifth data
 * word.  A receiver touches a segment only when it looks exactly like one
 * a sender made for this message: its own user's, mode 0600, the announced
 * length and the tag, attached by nobody, and the tag in it equal to the
 * message's.  Anything else (a segment another client named by guessing,
 * a message without tag) is delivered without payload and left alone.
 *
 * A sender remembers the segments it handed out: one that no receiver can
 * take (a receiver of another user, a window without a panel) is removed
 * when the sender shuts its display down, once it is older than a live
 * receiver ever needs.
 */
#include "kitmod.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/random.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>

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

/* Bytes of the tag that follows the payload in its segment. */
constexpr size_t kTagSize = sizeof(uint32_t);

/* The words of a toolkit message. */
struct Words {
    Window from;
    int id;
    int len;
    int smid;
    unsigned int tag;
};

Words words_of(const XClientMessageEvent *ev)
{
    Words w;
    w.from = (Window)(unsigned long)(unsigned int)(int)ev->data.l[0];
    w.id = (int)ev->data.l[1];
    w.len = (int)ev->data.l[2];
    w.smid = (int)ev->data.l[3];
    w.tag = (unsigned int)(uint32_t)ev->data.l[4];
    return w;
}

/*
 * new_tag --
 *      A random non-zero word from the kernel.  Only system calls (the
 *      timer process sends from a signal handler).
 */
unsigned int new_tag()
{
    uint32_t t = 0;
    if (getrandom(&t, sizeof t, GRND_NONBLOCK) != (ssize_t)sizeof t) {
        int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd < 0 || read(fd, &t, sizeof t) != (ssize_t)sizeof t) {
            struct timespec ts;
            clock_gettime(CLOCK_MONOTONIC, &ts);
            t = (uint32_t)ts.tv_nsec * 2654435761u ^ (uint32_t)getpid() ^ (uint32_t)ts.tv_sec;
        }
        if (fd >= 0)
            close(fd);
    }
    return t ? t : 1;
}

/*
 * attach_payload --
 *      Attach (read-only) the payload segment that message w names, when it
 *      looks exactly like one a sender made for this message: this user's,
 *      mode 0600, the announced length plus the tag, attached by nobody,
 *      and holding the message's tag after the payload.  NULL otherwise;
 *      such a segment is left as it is.
 */
const char *attach_payload(const Words &w)
{
    if (w.len <= 0 || w.tag == 0)
        return NULL;
    struct shmid_ds ds;
    if (shmctl(w.smid, IPC_STAT, &ds) != 0)
        return NULL;
    if (ds.shm_perm.uid != geteuid() || (ds.shm_perm.mode & 0777) != 0600 ||
        ds.shm_segsz != (size_t)w.len + kTagSize || ds.shm_nattch != 0)
        return NULL;
    void *at = shmat(w.smid, NULL, SHM_RDONLY);
    if (at == (void *)-1)
        return NULL;
    uint32_t tag;
    memcpy(&tag, (const char *)at + w.len, sizeof tag);
    if (tag != w.tag) {
        shmdt(at);
        return NULL;
    }
    return (const char *)at;
}

/* Detach a payload segment and remove it. */
void release_payload(const Words &w, const char *at)
{
    shmdt(at);
    shmctl(w.smid, IPC_RMID, NULL);
}

/* Seconds on the monotonic clock. */
double now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* A payload this process sent, and when. */
struct Sent {
    kit::Payload p;
    double at;
};

std::vector<Sent> &sent_payloads()
{
    static std::vector<Sent> *v = new std::vector<Sent>;
    return *v;
}

/* Whether p's segment still exists as this process made it. */
bool still_ours(const kit::Payload &p)
{
    struct shmid_ds ds;
    return shmctl(p.smid, IPC_STAT, &ds) == 0 && ds.shm_cpid == getpid() &&
           ds.shm_segsz == (size_t)p.len + kTagSize;
}

/*
 * track --
 *      Remember a payload segment handed to a receiver.  Now and then the
 *      list forgets the segments that are gone (their receivers took them),
 *      so that it stays as long as the payloads in flight.
 */
void track(const kit::Payload &p)
{
    static size_t prune_at = 64;
    std::vector<Sent> &v = sent_payloads();
    if (v.size() >= prune_at) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const Sent &e) { return !still_ours(e.p); }),
                v.end());
        prune_at = std::max<size_t>(64, 2 * v.size());
    }
    v.push_back(Sent{p, now()});
}

/*
 * name_is --
 *      Whether the message type of ev is the atom named name.  The panel's
 *      message atom is compared without asking the server.  The type comes
 *      from another client and need not be an atom at all, so the name is
 *      looked up (never created) rather than the type's name fetched: a
 *      BadAtom would end the program.
 */
bool name_is(Display *dis, Atom known, const XClientMessageEvent *ev, const char *name)
{
    if (known != None && ev->message_type == known)
        return strcmp(name, "_ZRN_MESSAGE") == 0;
    Atom a = XInternAtom(dis, name, True);
    return a != None && ev->message_type == a;
}

/*
 * drop_undelivered --
 *      Remove the payload segment of a toolkit message that will not be
 *      delivered (panel closed, display shutting down).
 */
void drop_undelivered(Display *dis, XClientMessageEvent *ev)
{
    if (!dis || !ev || ev->type != ClientMessage || ev->format != 32)
        return;
    if (!name_is(dis, None, ev, "_ZRN_MESSAGE"))
        return;
    Words w = words_of(ev);
    if (const char *at = attach_payload(w))
        release_payload(w, at);
}

/*
 * take_payload --
 *      Copy the payload of a message into private memory that ends with a
 *      NUL byte beyond the announced length, then detach and remove the
 *      segment.  NULL when there is no payload or the segment cannot be
 *      used; such a segment is left where it is and the refusal reported
 *      on standard error.  A payload too large for memory is reported and
 *      dropped.
 */
char *take_payload(const Words &w)
{
    if (w.len <= 0)
        return NULL;
    const char *at = attach_payload(w);
    if (!at) {
        fprintf(stderr,
                "### TKevent : payload of message %d from window 0x%lx not taken "
                "(segment %d, %d bytes) ###\n",
                w.id, (unsigned long)w.from, w.smid, w.len);
        return NULL;
    }
    char *copy = (char *)malloc((size_t)w.len + 1);
    if (copy) {
        memcpy(copy, at, (size_t)w.len);
        copy[w.len] = '\0';
    }
    release_payload(w, at);
    if (!copy)
        fprintf(stderr, "### Memory empty error !! ###\n");
    return copy;
}

/*
 * close_request --
 *      Close request of a window-manager-managed panel (WM_DELETE_WINDOW).
 *      When the close callback agrees, the panel is closed and taken off
 *      its display at once; its record is freed only when the outermost
 *      dispatch returns, because the request may arrive in a loop nested
 *      inside one of the panel's own callbacks, which goes on using the
 *      record once that loop ends.
 */
int close_request(Ktcore *core, XClientMessageEvent *ev)
{
    if (core->type % 100 != -2)
        return 0;
    Atom del = XInternAtom(core->dis, "WM_DELETE_WINDOW", False);
    if ((Atom)(unsigned long)ev->data.l[0] != del)
        return 0;
    if (!core->esub)
        return 0;
    Ktroot *root = core->root;
    TKflush(core, 0);
    int r = core->esub(core);
    if (r != 0)
        return r;
    /* the callback may have taken the panel or the display down itself */
    if (!TKchkroot(root))
        return r;
    QID e = NULL;
    for (QID p = root->panel.top; p && !e; p = p->fore)
        if (((KtpanQ *)p)->core == core)
            e = p;
    if (!e)
        return r;
    TKclose(core);
    CQdeq(&root->panel, e);
    free(e);
    core->panel = NULL;
    kit::free_after_dispatch(core);
    return r;
}

/*
 * Registered child windows per panel.  Any client can send registrations,
 * so the list is bounded; a legitimate parent has far fewer children.
 */
constexpr int kMaxChildren = 4096;

/*
 * register_child --
 *      Add window wid to the panel's child windows (message -1), unless it
 *      is registered already, does not exist or the list is full.
 */
void register_child(Ktcore *core, Window wid)
{
    if (wid == 0 || core->child.count >= kMaxChildren)
        return;
    for (QID e = core->child.top; e; e = e->fore)
        if (((KtwidQ *)e)->wid == wid)
            return;
    if (TKchkw(core->dis, wid) != 0)
        return;
    KtwidQ *e = (KtwidQ *)CQenq(&core->child, CQTAIL, sizeof(KtwidQ));
    if (e)
        e->wid = wid;
}

/* The toolkit's own messages.  Always 0. */
int toolkit_message(Ktcore *core, const Words &w, const char *payload)
{
    switch (w.id) {
    case -1:
        register_child(core, w.from);
        break;
    case -2:
        for (QID e = core->child.top; e; e = e->fore) {
            if (((KtwidQ *)e)->wid == w.from) {
                CQdeq(&core->child, e);
                free(e);
                break;
            }
        }
        break;
    case -3:
        TKchildkill(core);
        core->par = 0;
        TKclose(core);
        break;
    case -4:
        if (core->stat == 1) {
            XUnmapWindow(core->dis, core->kit);
            TKchildunmap(core);
        } else if (core->stat == 2 && core->ico) {
            XUnmapWindow(core->dis, core->ico);
        }
        XFlush(core->dis);
        break;
    case -5:
        /* the window's MapNotify shows its child windows, once */
        if (core->stat == 0)
            XMapWindow(core->dis, core->kit);
        else if (core->stat == 2 && core->ico)
            XMapWindow(core->dis, core->ico);
        XFlush(core->dis);
        break;
    case -6:
        if (core->stat == 1) {
            if (core->mflg == 0) {
                bool small = TKvendor(core->root) == 18;
                TKbcursor(core, small ? &KTstops : &KTstop, small ? &KTstopms : &KTstopm,
                          (char *)"#255000000", (char *)"#255255255");
                XFlush(core->dis);
            }
            core->mflg++;
        }
        break;
    case -7:
        if (core->mflg > 0) {
            core->mflg--;
            if (core->mflg == 0) {
                TKusrcursor(core);
                XFlush(core->dis);
            }
        }
        break;
    case -10:
        if (payload && w.len >= (int)sizeof(long)) {
            /* the scroll-bar module looks the value up among its own
               repeat elements */
            long value;
            memcpy(&value, payload, sizeof value);
            TKsbrpt_recv(core->root, value);
        }
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

namespace kit {

/*
 * send_message --
 *      TKsend (check true) or TKsend2 (check false).  With the check, the
 *      message goes out first and the window's existence is asked right
 *      behind it, one round trip that overlaps the receiver's work; a
 *      window that does not exist makes the result -1.  The payload segment
 *      handed to the receiver is remembered here for sweep_payloads, or,
 *      when sent is given, put in *sent (smid -1 when none was) for the
 *      caller to look after; *sent names the segment from its making on, so
 *      that it is known even when the send never returns (a lost display
 *      connection ends the timer process inside it).
 */
int send_message(Ktcore *core, Window d, int id, char *info, int len, bool check, Payload *sent)
{
    int saved = errno;
    int r = 0;
    int smid = -1;
    unsigned int tag = 0;
    if (sent)
        *sent = Payload{-1, 0, 0};

    if (len > 0 && info) {
        tag = new_tag();
        smid = shmget(IPC_PRIVATE, (size_t)len + kTagSize, IPC_CREAT | 0600);
        if (smid < 0) {
            r = errno;
        } else {
            void *at = shmat(smid, NULL, 0);
            if (at == (void *)-1) {
                r = errno;
            } else {
                uint32_t t = tag;
                memcpy(at, info, (size_t)len);
                memcpy((char *)at + len, &t, sizeof t);
                if (shmdt(at) != 0)
                    r = errno;
            }
            /* known to the caller already while the send is under way */
            if (sent && r == 0)
                *sent = Payload{smid, len, tag};
        }
    } else {
        len = 0;
    }

    if (r == 0) {
        Display *dis;
        Window from;
        Atom atom = None;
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
            if (dis)
                atom = XInternAtom(dis, "_ZRN_MESSAGE", False);
            own = true;
        }
        if (!dis) {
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
            ev.xclient.data.l[0] = (long)(int)from;
            ev.xclient.data.l[1] = id;
            ev.xclient.data.l[2] = len;
            ev.xclient.data.l[3] = smid >= 0 ? smid : 0;
            ev.xclient.data.l[4] = smid >= 0 ? (long)(int32_t)tag : 0;
            r = XSendEvent(dis, d, True, StructureNotifyMask, &ev) ? 0 : -1;
            /*
             * The check that d exists follows the message in the same
             * write, so that the receiver has the message while the
             * server answers the check.  A message to a window that is not
             * there went nowhere (the server refuses it); -1 then, and the
             * segment goes below.
             */
            if (r == 0 && check)
                r = TKchkw(dis, d);
            else
                XFlush(dis);
        }
        if (own && dis)
            XCloseDisplay(dis);
    }

    if (smid >= 0) {
        if (r != 0) {
            shmctl(smid, IPC_RMID, NULL);
            if (sent)
                sent->smid = -1;
        } else if (!sent) {
            track(Payload{smid, len, tag});
        }
    }
    if (r != 0 && KTdebug) {
        printf("### TKsend error [%d] id : %d ###\n", r, id);
        fflush(stdout);
    }
    errno = saved;
    return r;
}

/*
 * remove_unclaimed --
 *      Remove the segment of payload p when this process made it, it still
 *      holds p's tag and nobody has it attached, or attached_too is set (a
 *      segment still attached then goes with its last detach, so that an
 *      attacher keeps what it has).  True when removed.
 */
bool remove_unclaimed(const Payload &p, bool attached_too)
{
    if (p.smid < 0)
        return false;
    struct shmid_ds ds;
    if (shmctl(p.smid, IPC_STAT, &ds) != 0 || ds.shm_cpid != getpid() ||
        (ds.shm_nattch != 0 && !attached_too) || ds.shm_segsz != (size_t)p.len + kTagSize)
        return false;
    void *at = shmat(p.smid, NULL, SHM_RDONLY);
    if (at == (void *)-1)
        return false;
    uint32_t tag;
    memcpy(&tag, (const char *)at + p.len, sizeof tag);
    shmdt(at);
    return tag == p.tag && shmctl(p.smid, IPC_RMID, NULL) == 0;
}

/*
 * sweep_payloads --
 *      Take back the payloads this process sent that no receiver took
 *      within min_age seconds; forget those that are gone.  Younger ones
 *      stay: their receivers may still be about to take them.
 */
void sweep_payloads(double min_age)
{
    std::vector<Sent> &v = sent_payloads();
    double t = now();
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Sent &e) {
                               if (!still_ours(e.p))
                                   return true;
                               return t - e.at >= min_age && remove_unclaimed(e.p);
                           }),
            v.end());
}

}  // namespace kit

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
 *      0, on a connection of its own to DISPLAY, when core is NULL), with
 *      len bytes of info as payload (none when len is 0 or info NULL).
 *      Results: 0 sent; the errno of a failing shared-memory call; -1 when
 *      d does not exist, the display cannot be opened or XSendEvent fails.
 *      A payload that was not sent is removed again.  errno is the same
 *      after the call as before it.
 */
int TKsend(Ktcore *core, Window d, int id, char *info, int len)
{
    return kit::send_message(core, d, id, info, len, true, NULL);
}

/*
 * TKsend2 --
 *      TKsend without the check that d exists: a message to a vanished
 *      window is reported by the server (and ignored by the toolkit's
 *      error handler) while the call itself succeeds.
 */
int TKsend2(Ktcore *core, Window d, int id, char *info, int len)
{
    return kit::send_message(core, d, id, info, len, false, NULL);
}

/*
 * TKmsgfree --
 *      Release the payload of a message event taken off the queue without
 *      being delivered (at shut-down).
 */
void TKmsgfree(Display *disp, XClientMessageEvent *event)
{
    drop_undelivered(disp, event);
}

/*
 * TKeventMessagedel --
 *      Release the payload of a message that reached a closed panel.
 *      Always 0.
 */
int TKeventMessagedel(Ktcore *core, XClientMessageEvent *event)
{
    if (core)
        drop_undelivered(core->dis, event);
    return 0;
}

/*
 * TKeventMessage --
 *      The receiver of ClientMessage events of a live panel.
 *
 *      WM_PROTOCOLS with WM_DELETE_WINDOW to a window-manager-managed panel
 *      is its close request: the close callback decides, and a result of 0
 *      closes the panel and takes it off its display at once (the record
 *      itself is freed when the outermost dispatch returns).
 *
 *      "_ZRN_MESSAGE": the payload is copied out of its segment (the copy
 *      ends with a NUL byte beyond the announced length) and the segment
 *      removed; toolkit ids (negative) are acted on here with result 0,
 *      the others go to the message callback, whose result is returned.
 *      Other messages give 0.
 */
int TKeventMessage(Ktcore *core, XClientMessageEvent *event)
{
    if (!core || !event)
        return 0;
    if (core->stat < 0)
        return TKeventMessagedel(core, event);
    Atom mine = core->inf ? core->inf->m_type : None;
    bool message = event->format == 32 && name_is(core->dis, mine, event, "_ZRN_MESSAGE");
    if (!message) {
        if (event->format == 32 && name_is(core->dis, None, event, "WM_PROTOCOLS"))
            return close_request(core, event);
        return 0;
    }

    Words w = words_of(event);
    char *payload = take_payload(w);
    int r = 0;
    if (w.id < 0) {
        r = toolkit_message(core, w, payload);
    } else if (core->msub) {
        TKflush(core, 0);
        r = core->msub(core, w.id, w.from, payload);
    }
    free(payload);
    return r;
}
