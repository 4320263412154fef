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
 * word, and a record of who may still take it: the library's mark, the
 * sender's PID namespace and the process that owns the receiving window.
 * A receiver touches a segment only when it looks exactly like one a
 * sender made for this message: its own user's, mode 0600, the announced
 * length and the record, attached by nobody, and the tag in it equal to
 * the message's.  Anything else (a segment another client named by
 * guessing, a message without tag) is delivered without payload and left
 * alone.
 *
 * No segment outlives everybody who could take it.  A sender remembers the
 * segments it handed out: one that no receiver can take (a receiver of
 * another user, a window without a panel) is removed when the sender shuts
 * its display down, once it is older than a live receiver ever needs, or
 * at once when its receiving process has ended.  Every program of this
 * user, when it makes its first queue, when it shuts a display down and
 * when it exits, removes the library's segments that nobody has attached
 * and whose sender and receiving process have both certainly ended, so
 * that the payloads of senders without panel, and of programs killed
 * before reading them, go too.  "Certainly": the creator as the kernel
 * records it is visible in this PID namespace and gone, and the receiver
 * was recorded in this namespace and is gone.  From another namespace a
 * live process looks gone, so what another namespace made is left alone.
 *
 * Payload queues.  A segment costs several system calls and two mappings
 * per message, so between two programs of this library a small payload
 * goes through a System V message queue instead.  Each display connection
 * of a process that opens panels owns one queue (mode 0600, its key made
 * of a fixed prefix, a slot number and the owner's pid) and names it, with
 * the owner's pid, in the property "_ZRN_MESSAGE_QUEUE" of every panel
 * window.  TKsend reads that property right behind each message (the read
 * is also its check that the window exists) and remembers it; the next
 * payload to that window is put into the remembered queue under the
 * message's tag, when the queue still is one of this library's queues of
 * this user and its owner is alive, and when the X server confirms that
 * the window belongs to that very process (any client can rewrite the
 * property: see "Who owns a window" below).  The message then carries the bit
 * complement of the queue id in its fourth data word.  The receiver takes
 * the payload by its tag from the queue the message names only when that
 * is one of its own, and checks the message's id and sender window stored
 * in front of the payload.  Anything else (no property, a full queue, a
 * payload too large for a queue, a send without panel or without check)
 * goes through a segment as before, so programs that do not advertise a
 * queue receive what they always did.
 *
 * A queue goes with its display connection (TKexit, XCloseDisplay) and
 * with its process (exit); the queues of processes that died without
 * either are removed by the next process of this user that makes a queue,
 * or by a sender that finds the owner of a remembered queue gone.  The
 * owner's pid in the key is a pid of the owner's PID namespace, which the
 * owner records as the queue's group; only queues of this process's own
 * namespace are ever judged stale.  A forked child never uses its
 * parent's queue: it makes its own.
 */
#include "kitmod.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/random.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

/* XESetCloseDisplay and the request and reply machinery for the one
   X-Resource request spoken here; Xlibint.h defines min and max, which
   the C++ headers above do not need from it */
#include <X11/Xlibint.h>
#include <X11/extensions/XResproto.h>
#undef min
#undef max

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

/*
 * After the tag, a payload segment records who may still take it: the
 * library's mark, the PID namespace of the sender (the inode of its
 * /proc/self/ns/pid) and the process id, in that namespace, of the
 * process that owned the receiving window (0 when not known).  The
 * segment's creator the kernel records itself (shm_cpid, shown in each
 * reader's own namespace, 0 where the creator is not visible).
 */
constexpr uint32_t kSegmentMark = 0x5a524e53;
constexpr size_t kTrailer = kTagSize + 3 * sizeof(uint32_t);

/*
 * own_ns --
 *      The inode of this process's PID namespace, 0 when it cannot be
 *      read.  Only system calls (the timer process sends from a signal
 *      handler).
 */
uint32_t own_ns()
{
    static pid_t for_pid = 0;
    static uint32_t ns = 0;
    pid_t me = getpid();
    if (for_pid != me) {
        struct stat st;
        ns = stat("/proc/self/ns/pid", &st) == 0 ? (uint32_t)st.st_ino : 0;
        for_pid = me;
    }
    return ns;
}

/*
 * pid_gone --
 *      Whether no process has the given pid in this process's namespace.
 *      Callers use it only for pids recorded in this namespace: from
 *      another one, an owner that is alive looks gone.
 */
bool pid_gone(pid_t pid)
{
    return pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH);
}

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
 *      mode 0600, the announced length plus the trailer, attached by nobody,
 *      and holding the message's tag after the payload.  NULL otherwise;
 *      such a segment is left as it is.
 */
const char *attach_payload(const Words &w)
{
    if (w.len <= 0 || w.tag == 0)
        return NULL;
    struct shmid_ds ds;
    /* a program of this user starting up may look at the segment's
       record for a moment (sweep_stale_segments): asked again then */
    for (int tries = 0;; tries++) {
        if (shmctl(w.smid, IPC_STAT, &ds) != 0)
            return NULL;
        if (ds.shm_perm.uid != geteuid() || (ds.shm_perm.mode & 0777) != 0600 ||
            ds.shm_segsz != (size_t)w.len + kTrailer)
            return NULL;
        if (ds.shm_nattch == 0)
            break;
        if (tries >= 20)
            return NULL;
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
    }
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

/* A payload this process sent, when, and the process that owned the
   receiving window (0: not known). */
struct Sent {
    kit::Payload p;
    double at;
    pid_t addressee;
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
           ds.shm_segsz == (size_t)p.len + kTrailer;
}

/*
 * track --
 *      Remember a payload segment handed to a receiver.  Now and then the
 *      list forgets the segments that are gone (their receivers took them),
 *      so that it stays as long as the payloads in flight.
 */
void track(const kit::Payload &p, pid_t addressee)
{
    static size_t prune_at = 64;
    std::vector<Sent> &v = sent_payloads();
    if (v.size() >= prune_at) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const Sent &e) { return !still_ours(e.p); }),
                v.end());
        prune_at = std::max<size_t>(64, 2 * v.size());
    }
    v.push_back(Sent{p, now(), addressee});
}

/* ------------------------------------------------------------------ */
/* Payload queues                                                      */
/* ------------------------------------------------------------------ */

/* Keys of payload queues: prefix, slot (one per display connection of a
   process) and the owner's pid. */
constexpr key_t kQueuePrefix = 0x48000000;
constexpr key_t kQueuePrefixMask = (key_t)0xFC000000u;
constexpr int kQueueSlotShift = 22;
constexpr int kQueueSlots = 16;
constexpr pid_t kQueuePidMask = (1 << kQueueSlotShift) - 1;

/* Largest payload that goes through a queue (the rest take a segment). */
constexpr int kQueuePayloadMax = 4096;

/* The byte limit every payload queue is given when it is made, just under
   the usual default of 16384.  Keys in the library's range can also be
   another program's (ftok with 'H' to 'K', or a key chosen by hand), so a
   queue counts as one of the library's, to be used or removed as stale,
   only with this limit as well as the key, owner and mode. */
constexpr msglen_t kQueueBytes = 16381;

/* What precedes the payload in a queue message: the message's id and
   sender window, checked by the receiver against the X message. */
struct QueueHead {
    int32_t id;
    uint32_t from;
};

/* A queue message as msgsnd and msgrcv see it. */
struct QueueMsg {
    long type;
    QueueHead head;
    char data[kQueuePayloadMax];
};

key_t queue_key(pid_t pid, int slot)
{
    return kQueuePrefix | (key_t)(slot << kQueueSlotShift) | (key_t)pid;
}

/* Whether a queue's key is one of this library's and, if so, its pid. */
bool library_key(key_t key, pid_t *pid)
{
    if ((key & kQueuePrefixMask) != kQueuePrefix)
        return false;
    if (pid)
        *pid = (pid_t)(key & kQueuePidMask);
    return true;
}

/*
 * library_queue --
 *      Whether queue qid is one that this library makes for this user: its
 *      owner and creator this user, mode 0600, a key of the library's and
 *      the library's byte limit.  The owner's pid from the key in *pid;
 *      the PID namespace that pid belongs to, which the owner records as
 *      the queue's group (nobody of the group has access at mode 0600), in
 *      *ns when ns is given.
 */
bool library_queue(int qid, pid_t *pid, uint32_t *ns = NULL)
{
    struct msqid_ds ds;
    if (qid < 0 || msgctl(qid, IPC_STAT, &ds) != 0)
        return false;
    if (ns)
        *ns = (uint32_t)ds.msg_perm.gid;
    return ds.msg_perm.uid == geteuid() && ds.msg_perm.cuid == geteuid() &&
           (ds.msg_perm.mode & 0777) == 0600 && ds.msg_qbytes == kQueueBytes &&
           library_key(ds.msg_perm.__key, pid);
}

/*
 * owner_gone --
 *      Whether the owner pid of a library queue recorded in namespace ns
 *      is certainly gone: only a queue made in this process's own PID
 *      namespace can be judged; any other is taken as alive.
 */
bool owner_gone(pid_t pid, uint32_t ns)
{
    return ns != 0 && ns == own_ns() && pid_gone(pid);
}

/* A queue this process owns for one display connection. */
struct OwnQueue {
    Display *dis;
    int qid;
    int slot;
};

/* A panel window's queue as its property named it when last read (qid
   -1: none), and, once asked (asked set), the process that owns the
   window as the X server told, in this process's numbering (-1: not
   known).  A window's owner does not change while the window exists; the
   record goes when a send finds the window gone. */
struct PeerQueue {
    int qid;
    pid_t pid;
    pid_t owner;
    bool asked;
    bool read;      /* the property has been read */
};

/*
 * The process's queues and the peers' queues it knows.  A forked child
 * finds its parent's records here: they are forgotten (never used, never
 * removed) the first time the child looks.
 */
struct Queues {
    pid_t pid = 0;
    std::vector<OwnQueue> own;
    std::map<std::pair<Display *, Window>, PeerQueue> peers;
    std::vector<Display *> hooked;
    std::map<Display *, int> xres;     /* X-Resource major opcode, 0: none */
    bool swept = false;                 /* the start's sweep is done */
};

Queues &queues()
{
    static Queues *q = new Queues;
    if (q->pid != getpid()) {
        q->own.clear();
        q->peers.clear();
        q->hooked.clear();
        q->xres.clear();
        q->swept = false;
        q->pid = getpid();
    }
    return *q;
}

/* Peers remembered at most, per process. */
constexpr size_t kMaxPeers = 1024;

/*
 * remove_stale_queues --
 *      Remove the payload queues of this user whose owner died without
 *      removing them (killed, or ended without exit): those whose pid is
 *      gone, and those that carry this process's pid without being its
 *      own (an earlier process had the pid).  Only queues with all the
 *      library's marks (library_queue) made in this process's own PID
 *      namespace are touched: from another namespace a live owner would
 *      look gone.
 */
void remove_stale_queues()
{
    FILE *f = fopen("/proc/sysvipc/msg", "re");
    if (!f)
        return;
    char line[512];
    if (!fgets(line, sizeof line, f)) {
        fclose(f);
        return;
    }
    Queues &q = queues();
    while (fgets(line, sizeof line, f)) {
        long long key;
        int qid;
        unsigned perms;
        unsigned long cbytes, qnum;
        long lspid, lrpid;
        unsigned uid, gid, cuid;
        if (sscanf(line, "%lld %d %o %lu %lu %ld %ld %u %u %u", &key, &qid, &perms, &cbytes,
                   &qnum, &lspid, &lrpid, &uid, &gid, &cuid) != 10)
            continue;
        pid_t pid;
        if (!library_key((key_t)key, &pid) || uid != geteuid() || cuid != geteuid() ||
            (perms & 0777) != 0600 || gid != own_ns() || gid == 0)
            continue;
        bool mine = false;
        for (const OwnQueue &o : q.own)
            mine = mine || o.qid == qid;
        if (mine || (pid != getpid() && !pid_gone(pid)))
            continue;
        /* looked at once more through the id, which names this queue only */
        pid_t again;
        uint32_t ns;
        if (library_queue(qid, &again, &ns) && again == pid && ns == own_ns())
            msgctl(qid, IPC_RMID, NULL);
    }
    fclose(f);
}

/*
 * sweep_stale_segments --
 *      Remove the payload segments of this user that nobody can take any
 *      more: made by this library (its mark after the tag), attached by
 *      nobody, and either addressed to this process when self_gone is set
 *      (at its exit; the program that sent them may still live, as when
 *      the two end at once), or with their creator certainly gone (the
 *      kernel's creator pid is seen in this namespace and no process has
 *      it) and their addressee certainly gone (recorded in this
 *      namespace, and no process has it).  Any other segment whose
 *      creator or addressee is unknown, alive or of another PID namespace
 *      is left alone.
 */
void sweep_stale_segments(bool self_gone)
{
    uint32_t ns = own_ns();
    FILE *f = ns ? fopen("/proc/sysvipc/shm", "re") : NULL;
    if (!f)
        return;
    char line[512];
    if (!fgets(line, sizeof line, f)) {
        fclose(f);
        return;
    }
    std::vector<int> candidates;
    while (fgets(line, sizeof line, f)) {
        long long key;
        int smid;
        unsigned perms;
        unsigned long long size;
        long cpid, lpid;
        unsigned long nattch;
        unsigned uid, gid, cuid;
        if (sscanf(line, "%lld %d %o %llu %ld %ld %lu %u %u %u", &key, &smid, &perms, &size,
                   &cpid, &lpid, &nattch, &uid, &gid, &cuid) != 10)
            continue;
        if (uid == geteuid() && cuid == geteuid() && (perms & 0777) == 0600 && nattch == 0 &&
            size >= kTrailer)
            candidates.push_back(smid);
    }
    fclose(f);
    for (int smid : candidates) {
        /* the creator as this namespace sees it: 0 when not visible */
        struct shmid_ds ds;
        if (shmctl(smid, IPC_STAT, &ds) != 0 || ds.shm_perm.uid != geteuid() ||
            ds.shm_perm.cuid != geteuid() || (ds.shm_perm.mode & 0777) != 0600 ||
            ds.shm_nattch != 0 || ds.shm_segsz < kTrailer || ds.shm_cpid <= 0)
            continue;
        bool creator_gone = ds.shm_cpid != getpid() && pid_gone(ds.shm_cpid);
        if (!creator_gone && !self_gone)
            continue;
        const char *at = (const char *)shmat(smid, NULL, SHM_RDONLY);
        if (at == (const char *)-1)
            continue;
        uint32_t rec[3];
        memcpy(rec, at + ds.shm_segsz - sizeof rec, sizeof rec);
        shmdt(at);
        pid_t addressee = (pid_t)rec[2];
        if (rec[0] != kSegmentMark || rec[1] != ns || addressee <= 0)
            continue;
        /* one for this process, which ends, can be taken by nobody,
           whoever made it and whether or not that one lives on */
        bool gone = addressee == getpid() ? self_gone : creator_gone && pid_gone(addressee);
        if (gone)
            shmctl(smid, IPC_RMID, NULL);
    }
}

/* Remove this process's queue of one display (all displays: dis NULL). */
void drop_own_queues(Display *dis)
{
    Queues &q = queues();
    for (auto it = q.own.begin(); it != q.own.end();) {
        if (!dis || it->dis == dis) {
            msgctl(it->qid, IPC_RMID, NULL);
            it = q.own.erase(it);
        } else {
            ++it;
        }
    }
}

/* At exit the process's queues go (only the process's own: see
   queues()), and the payloads nobody can take now that it ends. */
void drop_queues_at_exit()
{
    drop_own_queues(NULL);
    sweep_stale_segments(true);
}

/* A display connection closes: its queue goes, its peers are forgotten. */
int display_closing(Display *dis, XExtCodes *)
{
    drop_own_queues(dis);
    Queues &q = queues();
    q.xres.erase(dis);
    for (auto it = q.peers.begin(); it != q.peers.end();) {
        if (it->first.first == dis)
            it = q.peers.erase(it);
        else
            ++it;
    }
    q.hooked.erase(std::remove(q.hooked.begin(), q.hooked.end(), dis), q.hooked.end());
    return 0;
}

/* Have display_closing called when dis closes (once per connection). */
void hook_display(Display *dis)
{
    Queues &q = queues();
    if (std::find(q.hooked.begin(), q.hooked.end(), dis) != q.hooked.end())
        return;
    XExtCodes *codes = XAddExtension(dis);
    if (!codes)
        return;
    XESetCloseDisplay(dis, codes->extension, display_closing);
    q.hooked.push_back(dis);
}

/*
 * own_queue --
 *      The queue of this process for display dis, made when there is none
 *      yet (the stale queues of dead processes are removed first).  -1 when
 *      no queue can be made: the display's panels then receive payloads in
 *      segments only.
 */
int own_queue(Display *dis)
{
    Queues &q = queues();
    for (const OwnQueue &o : q.own)
        if (o.dis == dis)
            return o.qid;
    static bool at_exit = false;
    if (!at_exit)
        at_exit = atexit(drop_queues_at_exit) == 0;
    if ((getpid() & ~kQueuePidMask) != 0)
        return -1;
    remove_stale_queues();
    if (!q.swept) {
        q.swept = true;
        sweep_stale_segments(false);
    }
    for (int slot = 0; slot < kQueueSlots; slot++) {
        bool used = false;
        for (const OwnQueue &o : q.own)
            used = used || o.slot == slot;
        if (used)
            continue;
        int qid = msgget(queue_key(getpid(), slot), IPC_CREAT | IPC_EXCL | 0600);
        if (qid < 0)
            continue;   /* taken (by another user, say): the next slot */
        /* the library's mark, and the PID namespace its pid belongs to
           as its group; a system whose limit is lower cannot take the
           mark, and its panels receive payloads in segments */
        struct msqid_ds ds;
        if (own_ns() == 0 || msgctl(qid, IPC_STAT, &ds) != 0 ||
            (ds.msg_qbytes = kQueueBytes, ds.msg_perm.gid = (gid_t)own_ns(),
             msgctl(qid, IPC_SET, &ds) != 0)) {
            msgctl(qid, IPC_RMID, NULL);
            return -1;
        }
        q.own.push_back(OwnQueue{dis, qid, slot});
        hook_display(dis);
        return qid;
    }
    return -1;
}

/* ------------------------------------------------------------------ */
/* Who owns a window: the X-Resource extension's client-id query      */
/* ------------------------------------------------------------------ */

/*
 * Any client may change a property of any window, so the queue that a
 * window advertises is used only when the X server confirms that the
 * process owning the window is the one the property and the queue's key
 * name.  The one request needed (QueryClientIds with the local-pid mask)
 * is spoken here over Xlib's request machinery, so that no library is
 * needed for it.  A window's owner is asked once, when a payload for it
 * is first sent, and kept while the window exists.  The query names two
 * clients: the window's owner and
 * this connection itself.  The server gives process ids in its own PID
 * namespace, so an owner is believed only when the server gives this
 * process its own pid back.
 */

/* What one query found (pids -1 when not given). */
struct OwnerQuery {
    _XAsyncHandler handler;
    unsigned long seq = 0;
    bool pending = false;
    XID owner_client = 0, self_client = 0;
    pid_t owner = -1, self = -1;
};

/*
 * xres_major --
 *      The X-Resource extension's major opcode on dpy, 0 when the server
 *      has none.  Asked once per connection when keep is set (the
 *      connection is then hooked, so that the answer goes with it).
 */
int xres_major(Display *dpy, bool keep)
{
    Queues &q = queues();
    auto it = q.xres.find(dpy);
    if (it != q.xres.end())
        return it->second;
    int major = 0, ev = 0, err = 0;
    if (!XQueryExtension(dpy, "X-Resource", &major, &ev, &err))
        major = 0;
    if (keep) {
        q.xres[dpy] = major;
        hook_display(dpy);
    }
    return major;
}

/*
 * owner_reply --
 *      Xlib's handler of replies nobody waits for: the reply to the query
 *      whose sequence is in data.  Reads the pid of each of the two clients
 *      and takes the handler off the display.
 */
Bool owner_reply(Display *dpy, xReply *rep, char *buf, int len, XPointer data)
{
    OwnerQuery *q = (OwnerQuery *)data;
    if (dpy->last_request_read != q->seq || rep->generic.type != X_Reply)
        return False;
    char space[256];
    size_t total = 32 + (size_t)rep->generic.length * 4;
    size_t keep = total < sizeof space ? total : sizeof space;
    /* the reply, in Xlib's buffer or copied into space */
    const unsigned char *reply = (const unsigned char *)_XGetAsyncReply(
        dpy, space, rep, buf, len, (int)((keep - 32) >> 2), True);
    uint32_t ids;
    memcpy(&ids, reply + 8, sizeof ids);
    size_t at = 32;
    for (uint32_t k = 0; k < ids && at + 12 <= keep; k++) {
        uint32_t v[3];
        memcpy(v, reply + at, sizeof v);
        size_t bytes = ((size_t)v[2] + 3) & ~(size_t)3;
        if ((v[1] & X_XResLocalClientPIDMask) && v[2] == 4 && at + 16 <= keep) {
            uint32_t pid;
            memcpy(&pid, reply + at + 12, sizeof pid);
            if (v[0] == q->owner_client)
                q->owner = (pid_t)pid;
            if (v[0] == q->self_client)
                q->self = (pid_t)pid;
        }
        at += 12 + bytes;
    }
    DeqAsyncHandler(dpy, &q->handler);
    q->pending = false;
    return True;
}

/*
 * ask_owner --
 *      Put the client-id query for window d's owner and for this
 *      connection on dpy's request queue, its reply to be read into q by
 *      owner_reply while a later request waits for its own reply.  False
 *      (nothing queued) without the extension.
 */
bool ask_owner(Display *dpy, int major, Window d, OwnerQuery *q)
{
    if (major == 0)
        return false;
    LockDisplay(dpy);
    xXResQueryClientIdsReq *req;
    GetReq(XResQueryClientIds, req);
    req->reqType = (CARD8)major;
    req->XResReqType = X_XResQueryClientIds;
    req->numSpecs = 2;
    req->length += (2 * sz_xXResClientIdSpec) >> 2;
    CARD32 specs[4] = {(CARD32)d, X_XResLocalClientPIDMask, (CARD32)dpy->resource_base,
                       X_XResLocalClientPIDMask};
    Data(dpy, (const char *)specs, sizeof specs);
    q->seq = dpy->request;
    /* the clients as the server names them in its reply */
    q->owner_client = (XID)d & ~dpy->resource_mask;
    q->self_client = dpy->resource_base;
    q->handler.next = dpy->async_handlers;
    q->handler.handler = owner_reply;
    q->handler.data = (XPointer)q;
    dpy->async_handlers = &q->handler;
    q->pending = true;
    UnlockDisplay(dpy);
    SyncHandle();
    return true;
}

/* Take q's handler off dpy when no reply came (the request failed). */
void forget_owner_query(Display *dpy, OwnerQuery *q)
{
    if (!q->pending)
        return;
    LockDisplay(dpy);
    DeqAsyncHandler(dpy, &q->handler);
    UnlockDisplay(dpy);
    q->pending = false;
}

/* The owner q found, in this process's numbering, or -1 when the server
   did not say or does not number processes as this process does. */
pid_t confirmed_owner(const OwnerQuery &q)
{
    return q.self == getpid() && q.owner > 0 ? q.owner : -1;
}

/* The temporary error handler of read_queue_property, query_owner and
   send_refused.  A BadWindow of the send itself means the message went
   nowhere (g_send_refused); one of the requests behind it only that the
   window has gone since (g_window_gone). */
unsigned long g_first_serial = 0;
unsigned long g_query_serial = 0;
bool g_window_gone = false;
bool g_send_refused = false;
XErrorHandler g_prev_handler = NULL;

int property_error(Display *dis, XErrorEvent *err)
{
    if (g_query_serial && err->serial == g_query_serial)
        return 0;   /* the server refused the client-id query: no owner */
    if (err->serial >= g_first_serial && err->error_code == BadWindow &&
        (err->request_code == X_GetProperty || err->request_code == X_SendEvent)) {
        g_window_gone = true;
        if (err->request_code == X_SendEvent)
            g_send_refused = true;
        return 0;
    }
    return g_prev_handler ? g_prev_handler(dis, err) : 0;
}

/*
 * query_owner --
 *      Ask the server at once which process owns window d: one round
 *      trip.  The pid in this process's numbering, or -1 when it cannot
 *      be confirmed.  With keep, the answer is remembered for d.
 */
pid_t query_owner(Display *dis, Window d, bool keep)
{
    OwnerQuery oq;
    int major = xres_major(dis, keep);
    if (major == 0)
        return -1;
    error_handler_once();
    g_first_serial = NextRequest(dis);
    g_window_gone = false;
    g_prev_handler = XSetErrorHandler(property_error);
    if (ask_owner(dis, major, d, &oq)) {
        g_query_serial = oq.seq;
        XSync(dis, False);
    }
    forget_owner_query(dis, &oq);
    XSetErrorHandler(g_prev_handler);
    g_prev_handler = NULL;
    g_query_serial = 0;
    pid_t owner = confirmed_owner(oq);
    if (keep) {
        Queues &q = queues();
        auto it = q.peers.find({dis, d});
        if (it != q.peers.end()) {
            it->second.owner = owner;
            it->second.asked = true;
        } else {
            if (q.peers.size() >= kMaxPeers)
                q.peers.clear();
            q.peers[{dis, d}] = PeerQueue{-1, 0, owner, true, false};
        }
    }
    return owner;
}

/* The owner of window d as kept for it, asked now when it was not yet or
   the kept owner has ended (the window id may be another client's now);
   remembered when keep is set.  -1 when not confirmed. */
pid_t owner_of(Display *dis, Window d, bool keep)
{
    if (keep) {
        Queues &q = queues();
        auto it = q.peers.find({dis, d});
        if (it != q.peers.end() && it->second.asked &&
            (it->second.owner <= 0 || !pid_gone(it->second.owner)))
            return it->second.owner;
    }
    return query_owner(dis, d, keep);
}

/*
 * addressee_of --
 *      The process that owns window d (as kept for it, else asked now),
 *      for the record of a payload segment; 0 when not known.
 */
pid_t addressee_of(Display *dis, Window d, bool keep)
{
    pid_t owner = owner_of(dis, d, keep);
    return owner > 0 ? owner : 0;
}

/*
 * peer_queue --
 *      The queue to put a payload for window d of display dis into, or -1
 *      when the payload takes a segment.  Only a queue that the window's
 *      property named when last read, when the X server says that the
 *      process owning the window is the one the property names; the
 *      queue must still be one of this library's queues of this user,
 *      made in this PID namespace under the key of that pid.  A named
 *      queue whose owner is certainly gone is removed.
 */
int peer_queue(Display *dis, Window d)
{
    Queues &q = queues();
    auto it = q.peers.find({dis, d});
    if (it == q.peers.end() || it->second.qid < 0)
        return -1;
    int qid = it->second.qid;
    pid_t named = it->second.pid;
    pid_t owner = owner_of(dis, d, true);
    pid_t pid;
    uint32_t ns;
    if (library_queue(qid, &pid, &ns) && pid == named) {
        if (owner == named && ns == own_ns() && ns != 0 && !pid_gone(pid))
            return qid;
        if (owner_gone(pid, ns))
            msgctl(qid, IPC_RMID, NULL);
    }
    return -1;
}

/*
 * read_queue_property --
 *      Read the payload queue that window d advertises and remember it (or
 *      forget what was remembered), keeping what is known of d's owner
 *      while the property names the same queue as before;
 *      first_serial is the serial of the first request of this send,
 *      whose BadWindow means the same as the read's.  A temporary error
 *      handler takes those errors; others go to the handler in place.  0
 *      when the window exists, -1 when not (all that was kept for it is
 *      forgotten).
 */
int read_queue_property(Display *dis, Window d, unsigned long first_serial)
{
    Atom name = XInternAtom(dis, "_ZRN_MESSAGE_QUEUE", False);
    g_first_serial = first_serial;
    g_window_gone = false;
    g_send_refused = false;
    g_prev_handler = XSetErrorHandler(property_error);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = NULL;
    int st = XGetWindowProperty(dis, d, name, 0, 2, False, XA_INTEGER, &type, &format, &n, &after,
                                &data);
    XSetErrorHandler(g_prev_handler);
    g_prev_handler = NULL;
    if (st != Success || g_window_gone) {
        if (data)
            XFree(data);
        queues().peers.erase({dis, d});
        return -1;
    }
    Queues &q = queues();
    auto it = q.peers.find({dis, d});
    PeerQueue p = it != q.peers.end() ? it->second : PeerQueue{-1, 0, -1, false, false};
    int qid = -1;
    pid_t pid = 0;
    if (type == XA_INTEGER && format == 32 && n == 2 && after == 0) {
        const long *v = (const long *)data;
        qid = (int)v[0];
        pid = (pid_t)v[1];
    }
    /* another queue named: the window may be another's now (a window id
       is used again after its client has gone), so its owner is asked
       again before the queue is used */
    if (p.read && (qid != p.qid || pid != p.pid))
        p.asked = false;
    p.qid = qid;
    p.pid = pid;
    p.read = true;
    if (q.peers.size() >= kMaxPeers)
        q.peers.clear();
    q.peers[{dis, d}] = p;
    hook_display(dis);
    if (data)
        XFree(data);
    return 0;
}

/*
 * send_refused --
 *      Whether the server refused the XSendEvent whose serial is
 *      first_serial because its window does not exist: one round trip,
 *      the requests since then flushed with it.  A window that goes after
 *      the server took the send (its owner may end as soon as it has the
 *      message) had the message; that is not a refusal.
 */
bool send_refused(Display *dis, unsigned long first_serial)
{
    g_first_serial = first_serial;
    g_window_gone = false;
    g_send_refused = false;
    g_prev_handler = XSetErrorHandler(property_error);
    XSync(dis, False);
    XSetErrorHandler(g_prev_handler);
    g_prev_handler = NULL;
    return g_send_refused;
}

/* Whether a message's fourth word names a queue (else a segment). */
bool names_queue(const Words &w)
{
    return w.smid < 0;
}

char *receive_queued(int qid, const Words &w, bool copy);

/*
 * take_queued --
 *      Take the payload of message w out of the queue it names: only a
 *      queue of this process (never a parent's), only the message filed
 *      under w's tag, and only when it holds w's id and sender window and
 *      exactly the announced length.  A copy with a NUL byte after the
 *      payload (when copy is set), else NULL.  A message under the tag
 *      that does not match is taken out all the same (only a program of
 *      this user can have put it into the queue).
 */
char *take_queued(const Words &w, bool copy)
{
    int qid = ~w.smid;
    long type = (long)w.tag;
    if (w.len <= 0 || w.len > kQueuePayloadMax || type <= 0 || w.tag > 0x7fffffffu)
        return NULL;
    bool mine = false;
    for (const OwnQueue &o : queues().own)
        mine = mine || o.qid == qid;
    return mine ? receive_queued(qid, w, copy) : NULL;
}

/*
 * receive_queued --
 *      take_queued from queue qid, whoever owns it (a sender taking back
 *      what it put into a receiver's queue).
 */
char *receive_queued(int qid, const Words &w, bool copy)
{
    long type = (long)w.tag;
    /* one byte more than the announced length, cut by MSG_NOERROR: a
       longer message under the tag comes out too (as n == want + 1) and
       is refused, instead of staying in the queue with E2BIG */
    QueueMsg *m = (QueueMsg *)malloc(sizeof(QueueMsg) + 1);
    if (!m)
        return NULL;
    size_t want = sizeof(QueueHead) + (size_t)w.len;
    ssize_t n;
    do
        n = msgrcv(qid, m, want + 1, type, IPC_NOWAIT | MSG_NOERROR);
    while (n < 0 && errno == EINTR);
    char *out = NULL;
    if (n == (ssize_t)want && m->head.id == (int32_t)w.id &&
        m->head.from == (uint32_t)w.from && copy) {
        out = (char *)malloc((size_t)w.len + 1);
        if (out) {
            memcpy(out, m->data, (size_t)w.len);
            out[w.len] = '\0';
        }
    }
    free(m);
    return out;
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
    if (names_queue(w))
        take_queued(w, false);
    else if (const char *at = attach_payload(w))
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
    if (names_queue(w)) {
        char *copy = take_queued(w, true);
        if (!copy)
            fprintf(stderr,
                    "### TKevent : payload of message %d from window 0x%lx not taken "
                    "(queue %d, %d bytes) ###\n",
                    w.id, (unsigned long)w.from, ~w.smid, w.len);
        return copy;
    }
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
    int qid = -1;       /* the queue that holds the payload, if one does */
    unsigned int tag = 0;
    if (sent)
        *sent = Payload{-1, 0, 0};

    if (len > 0 && info && core && check && !sent && len <= kQueuePayloadMax) {
        int peer = peer_queue(core->dis, d);
        if (peer >= 0) {
            QueueMsg *m = (QueueMsg *)malloc(sizeof(QueueMsg));
            if (m) {
                tag = new_tag() & 0x7fffffffu;
                if (!tag)
                    tag = 1;
                m->type = (long)tag;
                m->head.id = id;
                m->head.from = (uint32_t)core->kit;
                memcpy(m->data, info, (size_t)len);
                int st;
                do
                    st = msgsnd(peer, m, sizeof(QueueHead) + (size_t)len, IPC_NOWAIT);
                while (st != 0 && errno == EINTR);
                if (st == 0)
                    qid = peer;     /* else (a full queue, say) a segment */
                free(m);
            }
        }
    }

    /* own connection of a send without panel, opened before the payload
       is made, so that its record can name the window's owner */
    Display *own_dis = NULL;
    pid_t addressee = 0;
    if (!core) {
        own_dis = XOpenDisplay(NULL);
        if (!own_dis)
            r = -1;
    }

    if (qid >= 0 || r != 0) {
        /* the payload is queued, or there is no display */
    } else if (len > 0 && info) {
        /* the process that can take it: asked of the X server; the timer
           process, which passes sent and sends from a signal handler,
           sends to the windows of the program that started it */
        if (sent)
            addressee = getppid();
        else
            addressee = core ? addressee_of(core->dis, d, true) : addressee_of(own_dis, d, false);
        tag = new_tag();
        smid = shmget(IPC_PRIVATE, (size_t)len + kTrailer, IPC_CREAT | 0600);
        if (smid < 0) {
            r = errno;
        } else {
            void *at = shmat(smid, NULL, 0);
            if (at == (void *)-1) {
                r = errno;
            } else {
                uint32_t rec[4] = {tag, kSegmentMark, own_ns(), (uint32_t)addressee};
                memcpy(at, info, (size_t)len);
                memcpy((char *)at + len, rec, sizeof rec);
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
        if (core) {
            dis = core->dis;
            from = core->kit;
            if (!core->inf)
                core->inf = (Ktinf *)TKmalloc(sizeof(Ktinf));
            if (!core->inf->m_type)
                core->inf->m_type = XInternAtom(dis, "_ZRN_MESSAGE", False);
            atom = core->inf->m_type;
        } else {
            dis = own_dis;
            from = 0;
            if (dis)
                atom = XInternAtom(dis, "_ZRN_MESSAGE", False);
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
            ev.xclient.data.l[3] = qid >= 0 ? (long)~qid : smid >= 0 ? smid : 0;
            ev.xclient.data.l[4] = (qid >= 0 || smid >= 0) ? (long)(int32_t)tag : 0;
            unsigned long first = NextRequest(dis);
            r = XSendEvent(dis, d, True, StructureNotifyMask, &ev) ? 0 : -1;
            /*
             * The check that d exists follows the message in the same
             * write, so that the receiver has the message while the
             * server answers the check.  A message to a window that is not
             * there went nowhere (the server refuses the send itself); -1
             * then, and the payload is taken back below.  A window that
             * went after the server took the send had the message: its
             * owner may well end as soon as it has it.  From a panel, the
             * check reads the queue the window advertises, for the next
             * payload.
             */
            if (r == 0 && check) {
                error_handler_once();
                bool refused;
                if (core) {
                    read_queue_property(dis, d, first);
                    refused = g_send_refused;
                } else {
                    refused = send_refused(dis, first);
                }
                r = refused ? -1 : 0;
                if (refused && KTdebug) {
                    printf("### TKsend error unknow'n Window id ###\n");
                    fflush(stdout);
                }
            } else {
                XFlush(dis);
            }
        }
    }
    if (own_dis)
        XCloseDisplay(own_dis);

    if (qid >= 0 && r != 0) {
        /* not delivered: the payload is taken back out of the queue */
        Words w{(Window)(uint32_t)core->kit, id, len, ~qid, tag};
        receive_queued(qid, w, false);
    }
    if (smid >= 0) {
        if (r != 0) {
            shmctl(smid, IPC_RMID, NULL);
            if (sent)
                sent->smid = -1;
        } else if (!sent) {
            track(Payload{smid, len, tag}, addressee);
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
        (ds.shm_nattch != 0 && !attached_too) || ds.shm_segsz != (size_t)p.len + kTrailer)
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
 *      within min_age seconds, and those whose receiving process is
 *      certainly gone; forget those that are gone.  Younger ones stay:
 *      their receivers may still be about to take them.
 */
void sweep_payloads(double min_age)
{
    std::vector<Sent> &v = sent_payloads();
    double t = now();
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Sent &e) {
                               if (!still_ours(e.p))
                                   return true;
                               bool useless = e.addressee > 0 && e.addressee != getpid() &&
                                              pid_gone(e.addressee);
                               return (useless || t - e.at >= min_age) && remove_unclaimed(e.p);
                           }),
            v.end());
}

/*
 * advertise_queue --
 *      Name this process's payload queue of dis (made when there is none
 *      yet) in the property "_ZRN_MESSAGE_QUEUE" of panel window w: the
 *      queue id and the owner's pid, two 32-bit integers.  Nothing when no
 *      queue can be made.
 */
void advertise_queue(Display *dis, Window w)
{
    int qid = own_queue(dis);
    if (qid < 0)
        return;
    long v[2] = {qid, (long)getpid()};
    XChangeProperty(dis, w, XInternAtom(dis, "_ZRN_MESSAGE_QUEUE", False), XA_INTEGER, 32,
                    PropModeReplace, (unsigned char *)v, 2);
}

/*
 * drop_queue --
 *      Remove this process's payload queue of dis, with the payloads still
 *      in it (the display shuts down).
 */
void drop_queue(Display *dis)
{
    drop_own_queues(dis);
    sweep_stale_segments(false);
}

}  // namespace kit

/*
 * TKchkw --
 *      0 when the window exists, -1 otherwise (with the debug switch on,
 *      the failure is printed); -1 without a connection.
 */
int TKchkw(Display *disp, Window wid)
{
    if (!disp)
        return -1;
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
 *      1 when window cid lies below window wid at any depth, else 0 (also
 *      without a connection).  The tree is walked depth first.
 */
int TKchkwind(Display *disp, Window wid, Window cid)
{
    if (!disp)
        return 0;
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
