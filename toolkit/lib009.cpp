/*
 * lib009.cpp - the timer process and the message-queue calls it uses.
 *
 * A timer is a child process that owns a private System V message queue.
 * The program sends it commands (one-shot, periodic, stop, exit) through
 * the queue; on each SIGALRM of its ITIMER_REAL interval timer the child
 * sends an inter-window message with a long value to a window over a
 * display connection of its own, so that ticks reach the program's event
 * loop like any other message.
 *
 * Queues are created with mode 0600, and only queues this code created are
 * ever removed.  The child never returns into the program, never runs the
 * program's exit handlers and never flushes its stdio buffers.
 *
 * The child remembers the payload segments of the ticks it sent.  When its
 * program is gone (it ends with it, by a parent-death signal) or shuts its
 * display down, the ticks not taken yet are removed with it.
 */
#include "kitmod.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <ctime>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

KIT_MODULE_VERSION(lib009, "Version 3.0.13-071227  Update '07.12.27");

namespace {

/* Longest text taken from the queue: 1024 bytes and one native long. */
constexpr int kReceiveLimit = 1024 + (int)sizeof(long);

/* A queue message: its type, then the text. */
struct QueueMessage {
    long mtype;
    char mtext[kReceiveLimit];
};

/* The state of the timer process (one per process). */
Ktm_timer KTtimer;

/* BadWindow of the last tick's send, seen by the timer's error handler. */
volatile sig_atomic_t KTtickLost = 0;

/*
 * The ticks in flight: payload segments this timer sent that its program
 * may not have taken yet.  A program that reads no events for this many
 * ticks gets no more until it takes some.
 */
constexpr int kMaxTicks = 128;
kit::Payload KTticks[kMaxTicks];
volatile sig_atomic_t KTnticks = 0;

/* The tick being sent (smid -1 between sends). */
kit::Payload KTsending = {-1, 0, 0};

/* The ticks in flight whose segment still exists. */
void prune_ticks()
{
    int n = 0;
    for (int i = 0; i < KTnticks; i++) {
        struct shmid_ds ds;
        if (shmctl(KTticks[i].smid, IPC_STAT, &ds) == 0 && ds.shm_cpid == getpid())
            KTticks[n++] = KTticks[i];
    }
    KTnticks = n;
}

/*
 * take_back_ticks --
 *      Remove the ticks in flight, when the timer ends because its program
 *      is gone or shuts its display down.  One still attached goes too (with
 *      its last detach): a program that has just ended may still be shown
 *      as attached for a moment.  Only system calls: used by the handler of
 *      the parent-death signal.
 */
void take_back_ticks()
{
    for (int i = 0; i < KTnticks; i++)
        kit::remove_unclaimed(KTticks[i], true);
    KTnticks = 0;
    kit::remove_unclaimed(KTsending, true);
    KTsending.smid = -1;
}

/* The queue of a timer process whose program has gone: removed on the way
   out with the ticks not taken, so that nothing is left behind. */
volatile int orphan_queue = -1;

void timer_orphaned(int)
{
    take_back_ticks();
    if (orphan_queue >= 0)
        msgctl(orphan_queue, IPC_RMID, NULL);
    _exit(0);
}

/*
 * catch_signal --
 *      Install handler (or, when handler is NULL, action) for sig; while it
 *      runs, the timer's other signal (SIGALRM or SIGTERM) waits, so that
 *      the tick list is never seen half changed.
 */
void catch_signal(int sig, void (*handler)(int), void (*action)(int, siginfo_t *, void *) = NULL)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    if (handler) {
        sa.sa_handler = handler;
        sa.sa_flags = SA_RESTART;
    } else {
        sa.sa_sigaction = action;
        sa.sa_flags = SA_RESTART | SA_SIGINFO;
    }
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGALRM);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaction(sig, &sa, NULL);
}

/* Whether a command waits in the timer's queue. */
bool command_waiting()
{
    struct msqid_ds ds;
    return msgctl(KTtimer.msfd, IPC_STAT, &ds) == 0 && ds.msg_qnum > 0;
}

/*
 * alarm_entry --
 *      SIGALRM as installed: the tick, and then, when a command waits in
 *      the queue, SIGALRM stays blocked on the way back until the loop has
 *      taken the command.  Ticks that take longer than their period would
 *      otherwise follow each other without end, and the loop would never
 *      see a stop or exit command.
 */
void alarm_entry(int sig, siginfo_t *info, void *context)
{
    (void)info;
    TKtm_sig_timer(sig);
    /* the program is gone: ticks that follow each other without end must
       not hold back the signal saying so (the lower-numbered SIGALRM is
       always delivered first) */
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGTERM))
        timer_orphaned(SIGTERM);
    if (context && command_waiting())
        sigaddset(&((ucontext_t *)context)->uc_sigmask, SIGALRM);
}

void catch_alarm()
{
    catch_signal(SIGALRM, NULL, alarm_entry);
}

/* The timer's display connection is lost (the server went away): its
   ticks can no longer arrive.  Ends the process without the program's exit
   handlers, which Xlib's own handler would run. */
int tick_io_error(Display *dis)
{
    (void)dis;
    take_back_ticks();
    TKmsg_del(KTtimer.msfd);
    _exit(0);
}

int tick_errors(Display *dis, XErrorEvent *err)
{
    (void)dis;
    if (err->error_code == BadWindow && err->request_code == X_SendEvent)
        KTtickLost = 1;
    return 0;
}

void disarm()
{
    struct itimerval off;
    memset(&off, 0, sizeof off);
    setitimer(ITIMER_REAL, &off, NULL);
}

/* End the timer process: timer off, queue removed, connection closed. */
[[noreturn]] void timer_end()
{
    KTtimer.fl_tm = 0;
    disarm();
    TKmsg_del(KTtimer.msfd);
    if (KTtimer.dcore)
        TKDMfree(KTtimer.dcore);
    KTtimer.dcore = NULL;
    _exit(0);
}

Ktm_tminf *handle_of(XID id)
{
    return (Ktm_tminf *)(uintptr_t)id;
}

int command(XID id, int type)
{
    if (id == 0)
        return -1;
    Ktm_tmset set;
    memset(&set, 0, sizeof set);
    set.type = type;
    return TKmsg_snd(handle_of(id)->msfd, (char *)&set, (int)sizeof set);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Message queues                                                      */
/* ------------------------------------------------------------------ */

/*
 * TKmsg_get --
 *      Create a queue under key id (IPC_PRIVATE: always a new one), mode
 *      0600, and put its id in *msfd.  A queue that already exists under
 *      a public key belongs to someone else: it is left alone and the
 *      result is EEXIST.  0 or the errno of the failing call; *msfd is
 *      negative on failure.  A private queue whose id has nowhere to go
 *      could never be reached or removed: it is not made (EINVAL).
 */
int TKmsg_get(int id, int *msfd)
{
    if (!msfd && (key_t)id == IPC_PRIVATE)
        return EINVAL;
    int q = msgget((key_t)id, IPC_CREAT | IPC_EXCL | 0600);
    int r = q < 0 ? errno : 0;
    if (msfd)
        *msfd = q;
    return r;
}

/*
 * TKmsg_at --
 *      The id of the existing queue under key id, in *msfd (negative when
 *      there is none).  0 or the errno of msgget.  No existing queue goes
 *      by the private key, for which msgget would make a new one: ENOENT.
 */
int TKmsg_at(int id, int *msfd)
{
    int q = -1, r = ENOENT;
    if ((key_t)id != IPC_PRIVATE) {
        q = msgget((key_t)id, 0);
        r = q < 0 ? errno : 0;
    }
    if (msfd)
        *msfd = q;
    return r;
}

/* TKmsg_del -- remove a queue; 0 or the errno of msgctl. */
int TKmsg_del(int msfd)
{
    return msgctl(msfd, IPC_RMID, NULL) == 0 ? 0 : errno;
}

/*
 * TKmsg_snd --
 *      Send len bytes of msg as one message of type 1, waiting while the
 *      queue is full.  0 or the errno of msgsnd (EINVAL for a negative
 *      length).
 */
int TKmsg_snd(int msfd, char *msg, int len)
{
    if (len < 0 || (len > 0 && !msg))
        return EINVAL;
    std::vector<char> buf(sizeof(long) + (size_t)len);
    long type = 1;
    memcpy(buf.data(), &type, sizeof type);
    if (len > 0)
        memcpy(buf.data() + sizeof type, msg, (size_t)len);
    for (;;) {
        if (msgsnd(msfd, buf.data(), (size_t)len, 0) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

/*
 * TKmsg_rcv --
 *      Wait for the first message of type 1 and copy its text (cut to
 *      1024 bytes and a long) to msg, its length to *len.  A wait
 *      interrupted by a signal is repeated.  0, or the errno of msgrcv with
 *      *len 0.
 */
int TKmsg_rcv(int msfd, char *msg, int *len)
{
    QueueMessage m;
    for (;;) {
        ssize_t n = msgrcv(msfd, &m, sizeof m.mtext, 1, MSG_NOERROR);
        if (n >= 0) {
            if (n > 0 && msg)
                memcpy(msg, m.mtext, (size_t)n);
            if (len)
                *len = (int)n;
            return 0;
        }
        if (errno != EINTR) {
            int r = errno;
            if (len)
                *len = 0;
            return r;
        }
    }
}

/* ------------------------------------------------------------------ */
/* Timers                                                              */
/* ------------------------------------------------------------------ */

/*
 * TKtm_create --
 *      Start a timer process with a private queue.  Returns its handle, or
 *      0 when the queue or the process could not be made (nothing is left
 *      behind then).
 */
XID TKtm_create(void)
{
    int msfd = -1;
    if (TKmsg_get(IPC_PRIVATE, &msfd) != 0)
        return 0;
    fflush(NULL);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        TKmsg_del(msfd);
        return 0;
    }
    if (pid == 0) {
        /* the timer ends with its program, even when that one is killed */
        orphan_queue = msfd;
        KTnticks = 0;
        catch_signal(SIGTERM, timer_orphaned);
        /* the terminal's signals are for the program (Ctrl-C reaches the
           whole process group): the timer ends when its program does */
        signal(SIGINT, SIG_IGN);
        signal(SIGQUIT, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        /* a lost display connection is seen as an error of its own */
        signal(SIGPIPE, SIG_IGN);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            timer_orphaned(0);
        /*
         * The program's display connections stay the program's: holding
         * them open here would keep its windows alive after it ended.
         */
        for (QID q = KTrootQ.top; q; q = q->fore)
            close(((Ktrootq *)q)->fd);
        TKtm_main(msfd);
    }
    Ktm_tminf *h = (Ktm_tminf *)TKmalloc(sizeof(Ktm_tminf));
    h->pid = pid;
    h->msfd = msfd;
    return (XID)(uintptr_t)h;
}

/*
 * TKtm_set --
 *      Arm the timer: mode 0 one tick after *time, mode 1 a tick every
 *      *time; each tick sends message mid with the long data to window wid.
 *      -1 for handle 0, else 0 or the errno of the send.
 */
int TKtm_set(XID id, int mode, Window wid, int mid, struct timeval *time, long data)
{
    if (id == 0)
        return -1;
    Ktm_tmset set;
    memset(&set, 0, sizeof set);
    set.type = mode;
    set.wid = wid;
    set.mid = mid;
    set.data = data;
    if (time)
        set.time = *time;
    return TKmsg_snd(handle_of(id)->msfd, (char *)&set, (int)sizeof set);
}

/* TKtm_stop -- disarm the timer; -1 for handle 0, else the send result. */
int TKtm_stop(XID id)
{
    return command(id, 2);
}

/* TKtm_exit -- end the timer process; -1 for handle 0, else the send
   result. */
int TKtm_exit(XID id)
{
    return command(id, 3);
}

namespace kit {

/*
 * timer_shutdown --
 *      End the timer process of a display that shuts down, and free the
 *      handle: the process takes back the ticks its program has not taken
 *      and ends; this waits (a short while at most) until it has, so that
 *      no tick is sent after the call.  Then its queue is removed.
 */
void timer_shutdown(XID id)
{
    if (id == 0)
        return;
    Ktm_tminf *h = handle_of(id);
    Ktm_tmset set;
    memset(&set, 0, sizeof set);
    set.type = 3;
    set.data = 1;   /* take back the ticks */
    if (TKmsg_snd(h->msfd, (char *)&set, (int)sizeof set) == 0) {
        for (int i = 0; i < 2000; i++) {
            struct msqid_ds ds;
            if (msgctl(h->msfd, IPC_STAT, &ds) != 0)
                break;      /* its last step: the queue is gone */
            siginfo_t info;
            memset(&info, 0, sizeof info);
            if (waitid(P_PID, (id_t)h->pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid == h->pid)
                break;      /* ended (left for the program to reap), or not ours */
            struct timespec ms = {0, 1000000};
            nanosleep(&ms, NULL);
        }
    }
    TKmsg_del(h->msfd);
    free(h);
}

}  // namespace kit

/*
 * TKtm_delete --
 *      End the timer process and free the handle.  The queue is removed
 *      here too, so that it does not outlive a timer process that died
 *      before it could read the command (a live one ends either way).  The
 *      process is not waited for.  The result is that of TKtm_exit.
 */
int TKtm_delete(XID id)
{
    if (id == 0)
        return -1;
    int r = TKtm_exit(id);
    Ktm_tminf *h = handle_of(id);
    TKmsg_del(h->msfd);
    free(h);
    return r;
}

/*
 * TKtm_sig_timer --
 *      SIGALRM of the timer process: send the armed message with its long
 *      value, unless a send is already running or the program has not yet
 *      taken kMaxTicks earlier ticks (that tick is dropped).  A tick whose
 *      window is gone removes its payload and disarms the timer.
 */
void TKtm_sig_timer(int sig)
{
    (void)sig;
    if (KTtimer.fl_tm != 1)
        return;
    int saved = errno;
    if (KTtimer.mode == 1)
        catch_alarm();
    /* a full list is looked through again only every so many ticks */
    static int since_prune = 0;
    if (KTnticks == kMaxTicks && ++since_prune >= 16) {
        since_prune = 0;
        prune_ticks();
    }
    if (KTtimer.fl_sd != 1 && KTtimer.dcore && KTnticks < kMaxTicks) {
        KTtimer.fl_sd = 1;
        long data = KTtimer.data;
        kit::Payload &sent = KTsending;
        KTtickLost = 0;
        int r = kit::send_message(KTtimer.dcore, KTtimer.wid, KTtimer.mid, (char *)&data,
                                  (int)sizeof data, false, &sent);
        if (r == 0) {
            XSync(KTtimer.dcore->dis, False);
            if (KTtickLost) {
                if (sent.smid >= 0)
                    shmctl(sent.smid, IPC_RMID, NULL);
                KTtimer.fl_tm = 0;
                disarm();
            } else if (sent.smid >= 0) {
                KTticks[KTnticks] = sent;
                KTnticks = KTnticks + 1;
            }
        }
        sent.smid = -1;
        KTtimer.fl_sd = 0;
    }
    if (KTtimer.mode == 0)
        KTtimer.fl_tm = 0;
    errno = saved;
}

/*
 * TKtm_main --
 *      The loop of the timer process: take commands from queue msfd until
 *      command 3 or a receive error, then end the process.  Never returns.
 */
void TKtm_main(int msfd)
{
    memset(&KTtimer, 0, sizeof KTtimer);
    KTtimer.msfd = msfd;
    KTtimer.dcore = TKDMcore(NULL);
    if (KTtimer.dcore) {
        XSetErrorHandler(tick_errors);
        XSetIOErrorHandler(tick_io_error);
    }

    static char buf[kReceiveLimit];
    for (;;) {
        int len = 0;
        int r = TKmsg_rcv(msfd, buf, &len);
        if (r != 0) {
            if (KTdebug) {
                char line[64];
                int n = snprintf(line, sizeof line, "timer recv error (%d)\n", r);
                if (write(STDOUT_FILENO, line, (size_t)n) < 0) {
                    /* nothing to do about it */
                }
            }
            timer_end();
        }
        /* ticks held back while the command waited go on */
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        sigprocmask(SIG_UNBLOCK, &alarm, NULL);
        if (len == 0)
            continue;
        Ktm_tmset set;
        memset(&set, 0, sizeof set);
        memcpy(&set, buf, (size_t)len < sizeof set ? (size_t)len : sizeof set);
        switch (set.type) {
        case 0:
        case 1: {
            if (KTtimer.fl_tm == 1) {
                KTtimer.fl_tm = 0;
                disarm();
            }
            KTtimer.wid = set.wid;
            KTtimer.mid = set.mid;
            KTtimer.data = set.data;
            KTtimer.mode = set.type;
            KTtimer.fl_tm = 1;
            struct itimerval it;
            it.it_value = set.time;
            if (set.type == 1)
                it.it_interval = set.time;
            else
                memset(&it.it_interval, 0, sizeof it.it_interval);
            catch_alarm();
            setitimer(ITIMER_REAL, &it, NULL);
            break;
        }
        case 2:
            KTtimer.fl_tm = 0;
            disarm();
            break;
        case 3:
            /* a display shutting down: its ticks are of no use any more */
            if (set.data == 1) {
                sigset_t block, old;
                sigemptyset(&block);
                sigaddset(&block, SIGALRM);
                sigaddset(&block, SIGTERM);
                sigprocmask(SIG_BLOCK, &block, &old);
                KTtimer.fl_tm = 0;
                disarm();
                take_back_ticks();
            }
            timer_end();
        default:
            break;
        }
    }
}
