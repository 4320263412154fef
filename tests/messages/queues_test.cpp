// Payload queues: between two programs of this library a small payload
// travels through the receiver's message queue.  The payloads and their
// order as the callbacks see them, the queues a sender may use, what a
// receiver takes out of its queue, payloads that are not delivered, and
// that no queue outlives its program however it ends, or its parent's
// queue a forked child.
#include <gtest/gtest.h>

#include "msgtest.h"

#include <X11/Xatom.h>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using mt::inbox;

// Keys of the toolkit's queues: a prefix, a slot number and the owner's pid.
const key_t kPrefix = 0x48000000;
const key_t kPrefixMask = (key_t)0xFC000000u;
const key_t kPidMask = (1 << 22) - 1;
key_t toolkit_key(pid_t pid, int slot) { return kPrefix | (slot << 22) | pid; }

// The largest payload that goes through a queue.
const int kQueueMax = 4096;

// The byte limit the toolkit gives its queues, which tells them from other
// programs' queues with keys in the same range.
const msglen_t kQueueBytes = 16381;

// Give queue qid the toolkit's marks: its byte limit, and the PID
// namespace its key's pid belongs to as its group; true when it took them.
bool mark(int qid)
{
    struct msqid_ds ds;
    if (msgctl(qid, IPC_STAT, &ds) != 0)
        return false;
    ds.msg_qbytes = kQueueBytes;
    ds.msg_perm.gid = (gid_t)mt::pid_ns();
    return msgctl(qid, IPC_SET, &ds) == 0;
}

// A queue message as the toolkit files it: tag, message id, sender window,
// payload.
struct Filed {
    long type;
    int32_t id;
    uint32_t from;
    char data[64];
};

// The queue and owner pid that window w names; qid -1 when none.
struct Advert {
    int qid = -1;
    long pid = 0;
};

Advert advertised(Display *d, Window w)
{
    Advert a;
    Atom name = XInternAtom(d, "_ZRN_MESSAGE_QUEUE", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, name, 0, 8, False, XA_INTEGER, &type, &format, &n, &after,
                           &data) == Success &&
        type == XA_INTEGER && format == 32 && n == 2) {
        a.qid = (int)((long *)data)[0];
        a.pid = ((long *)data)[1];
    }
    if (data)
        XFree(data);
    return a;
}

void advertise(Display *d, Window w, const std::vector<long> &v, Atom type = XA_INTEGER)
{
    XChangeProperty(d, w, XInternAtom(d, "_ZRN_MESSAGE_QUEUE", False), type, 32,
                    PropModeReplace, (const unsigned char *)v.data(), (int)v.size());
    XSync(d, False);
}

bool queue_exists(int qid)
{
    struct msqid_ds ds;
    return msgctl(qid, IPC_STAT, &ds) == 0;
}

// Messages in queue qid (-1 when it does not exist).
long queued(int qid)
{
    struct msqid_ds ds;
    return msgctl(qid, IPC_STAT, &ds) == 0 ? (long)ds.msg_qnum : -1;
}

// The toolkit's queues of this user whose key carries pid.
std::vector<int> queues_of(pid_t pid)
{
    std::vector<int> out;
    FILE *f = fopen("/proc/sysvipc/msg", "r");
    if (!f)
        return out;
    char line[512];
    if (fgets(line, sizeof line, f)) {
        while (fgets(line, sizeof line, f)) {
            long long key;
            int qid;
            if (sscanf(line, "%lld %d", &key, &qid) == 2 &&
                ((key_t)key & kPrefixMask) == kPrefix && ((key_t)key & kPidMask) == pid)
                out.push_back(qid);
        }
    }
    fclose(f);
    return out;
}

// A pid that no process has: one of a child that has been reaped.
pid_t dead_pid()
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    int st;
    waitpid(pid, &st, 0);
    return pid;
}

std::string pattern(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)((i * 13 + (size_t)seed + i / 7) & 0xFF);   // zeros included
    return s;
}

// queue_program: a panel in a program of its own (see queue_program.c).
struct Peer {
    pid_t pid = -1;
    Window win = 0;
};

Peer start_peer(const char *mode, const std::vector<std::string> &prefix = {})
{
    Peer p;
    int fds[2];
    if (pipe(fds) != 0)
        return p;
    std::vector<std::string> argv = prefix;
    std::istringstream emu(KIT_TIMER_EMULATOR);
    for (std::string w; emu >> w;)
        argv.push_back(w);
    argv.push_back(KIT_QUEUE_PROGRAM);
    argv.push_back(mode);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char *> v;
        for (auto &a : argv)
            v.push_back(const_cast<char *>(a.c_str()));
        v.push_back(nullptr);
        execvp(v[0], v.data());
        _exit(127);
    }
    close(fds[1]);
    FILE *out = fdopen(fds[0], "r");
    unsigned long w = 0;
    if (out && fscanf(out, "panel %lu", &w) == 1) {
        p.pid = pid;
        p.win = (Window)w;
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (out)
        fclose(out);
    return p;
}

// Run sender_program (see sender_program.c) with the command in front
// of it (empty: none); its output, its exit status in *st and its pid in
// *pid (the pid of the command in front, when there is one).
std::string run_sender(const std::string &front, const char *mode, Window to, int count,
                       const char *text, int *st, pid_t *pid = nullptr)
{
    std::string cmd = front + " " + KIT_TIMER_EMULATOR + " " + KIT_SENDER_PROGRAM + " " + mode +
                      " " + std::to_string((unsigned long)to) + " " + std::to_string(count) + " " +
                      text;
    kt::Program prog;
    if (!prog.Start(cmd, {}))
        return "<not started>";
    if (pid)
        *pid = prog.pid;
    int status = -1;
    if (!kt::wait_for([&] { return prog.Exited(&status); }, 30000))
        return "<still running>";
    prog.Drain();
    prog.pid = -1;  // reaped
    *st = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return prog.text;
}

int wait_exit(pid_t pid)
{
    int st = -1;
    if (waitpid(pid, &st, 0) != pid)
        return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
}

class PayloadQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        mt::note_segments();
        name_ = kt::display24();    // queue_program talks to DISPLAY
        root = TKRinit(const_cast<char *>(name_));
        ASSERT_NE(root, nullptr);
        watch = XOpenDisplay(name_);
        ASSERT_NE(watch, nullptr);
        inbox() = mt::Inbox();
        panel = open(40, 40);
        ASSERT_NE(panel, nullptr);
        mine = advertised(watch, panel->kit);
        ASSERT_GE(mine.qid, 0) << "a panel names its program's queue";
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
        if (watch)
            XCloseDisplay(watch);
        EXPECT_FALSE(queue_exists(mine.qid)) << "the queue goes with its display";
        EXPECT_TRUE(mt::segments_of_me().empty()) << "a segment of this test was left";
    }

    Ktcore *open(int x, int y)
    {
        Ktpanel d = mt::describe(KWORK, x, y, 40, 40);
        Ktcore *c = TKopen(root, 0, &d);
        if (!c)
            return nullptr;
        TKnotify(c, KMESG, (KTfunc)mt::record);
        EXPECT_TRUE(mt::pump_until(root, [&] { return c->stat == 1; }));
        return c;
    }

    // A window of the other connection that hears StructureNotify.
    Window foreign()
    {
        Window w = XCreateSimpleWindow(watch, DefaultRootWindow(watch), 900, 10, 30, 30, 0, 0, 0);
        XSelectInput(watch, w, StructureNotifyMask);
        XSync(watch, False);
        return w;
    }

    // The toolkit messages that reached w on the other connection; their
    // segments are removed (nobody there takes them).
    std::vector<XClientMessageEvent> heard(Window w)
    {
        XSync(root->dis, False);
        XSync(watch, False);
        std::vector<XClientMessageEvent> evs;
        XEvent e;
        while (XCheckTypedWindowEvent(watch, w, ClientMessage, &e)) {
            evs.push_back(e.xclient);
            int word3 = (int)e.xclient.data.l[3];
            if (e.xclient.data.l[2] > 0 && word3 >= 0)
                shmctl(word3, IPC_RMID, nullptr);
        }
        return evs;
    }

    // Send a payload to window to and wait for the answer of the
    // queue_program there; the answer's id (100 or 101) or 0.
    int ask(Window to, const std::string &payload)
    {
        size_t n = inbox().got.size();
        if (TKsend(panel, to, 1, const_cast<char *>(payload.data()), (int)payload.size()) != 0)
            return 0;
        if (!mt::pump_until(root, [&] { return inbox().got.size() > n; }))
            return 0;
        return inbox().got.back().id;
    }

    const char *name_ = nullptr;
    Ktroot *root = nullptr;
    Display *watch = nullptr;
    Ktcore *panel = nullptr;
    Advert mine;
};

// ------------------------------------------------------------ main path

// Payloads both ways between this program and another: every one arrives
// whole, NUL-terminated and in order, whichever way it travelled; from the
// second message to a window on, payloads up to the queue's limit go
// through the receiver's queue (a private one of this user under a key of
// the toolkit's, named on the receiver's panel), larger ones and empty ones
// as before.  Nothing of either program is left when the other one ends.
TEST_F(PayloadQueues, PayloadsBetweenProgramsInOrder)
{
    struct msqid_ds ds;
    ASSERT_EQ(msgctl(mine.qid, IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.msg_perm.mode & 0777, 0600);
    EXPECT_EQ(ds.msg_perm.uid, geteuid());
    EXPECT_EQ(mine.pid, (long)getpid());
    EXPECT_EQ(ds.msg_perm.__key & ~(kPidMask | (15 << 22)), kPrefix);
    EXPECT_EQ(ds.msg_perm.__key & kPidMask, getpid());

    Peer peer = start_peer("tkexit");
    ASSERT_GT(peer.pid, 0);
    Advert theirs = advertised(watch, peer.win);
    ASSERT_GE(theirs.qid, 0);
    EXPECT_EQ(theirs.pid, (long)peer.pid);
    EXPECT_NE(theirs.qid, mine.qid);

    struct Case {
        size_t size;
        bool queued;    // both ways (the first message of each way takes a segment)
    } cases[] = {{256, false}, {256, true}, {1, true}, {kQueueMax, true},
                 {kQueueMax + 1, false}, {3000, true}, {0, false}};
    std::vector<std::string> sent;
    int seed = 0;
    for (auto &c : cases) {
        sent.push_back(pattern(c.size, seed++));
        EXPECT_EQ(TKsend(panel, peer.win, 1, c.size ? const_cast<char *>(sent.back().data()) : nullptr,
                         (int)c.size),
                  0);
    }
    ASSERT_TRUE(mt::pump_until(root, [&] { return inbox().got.size() >= sent.size(); }));
    auto &got = inbox().got;
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); i++) {
        SCOPED_TRACE(testing::Message() << "message " << i << ", " << cases[i].size << " bytes");
        EXPECT_EQ(got[i].from, peer.win);
        EXPECT_EQ(got[i].id, 100 + (cases[i].queued ? 1 : 0)) << "how it reached the other program";
        EXPECT_EQ(got[i].payload, cases[i].size > 0);
        EXPECT_TRUE(got[i].bytes == sent[i]) << "payload differs";
        if (got[i].payload) {
            EXPECT_TRUE(got[i].nul_after);
        }
        if (cases[i].queued)
            EXPECT_EQ(~(int)got[i].word3, mine.qid) << "the answer came through this queue";
        else
            EXPECT_GE(got[i].word3, 0);
    }
    EXPECT_EQ(queued(mine.qid), 0);
    EXPECT_EQ(queued(theirs.qid), 0);

    ASSERT_EQ(TKsend(panel, peer.win, 9, nullptr, 0), 0);
    EXPECT_EQ(wait_exit(peer.pid), 0);
    EXPECT_FALSE(queue_exists(theirs.qid));
    EXPECT_TRUE(queues_of(peer.pid).empty());
    EXPECT_TRUE(mt::segments({getpid(), peer.pid}, mt::earlier_segments()).empty());

    // its window is gone: the send fails and leaves nothing anywhere
    EXPECT_EQ(TKsend(panel, peer.win, 1, (char *)"late", 5), -1);
    EXPECT_EQ(queued(mine.qid), 0);
}

// ------------------------------------------------------------ ends

// However the other program ends, its queue goes: with its display
// (TKexit, or the connection closed by the program itself), at exit, and
// after a kill with the next start of a program of this user, or as soon
// as a sender finds the owner of the queue it knew gone.  A send to the
// ended program's window then fails and leaves nothing.
TEST_F(PayloadQueues, NoQueueOutlivesItsProgram)
{
    struct Case {
        const char *mode;
        bool killed;
        bool send_first;    // after the kill: a send to it before the next start
    } cases[] = {{"tkexit", false, false}, {"close", false, false}, {"exit", false, false},
                 {"kill", true, false}, {"kill", true, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.send_first ? ", a send first" : ""));
        Peer peer = start_peer(c.mode);
        ASSERT_GT(peer.pid, 0);
        Advert theirs = advertised(watch, peer.win);
        ASSERT_GE(theirs.qid, 0);
        // two answers: this program then knows the other's queue, and uses it
        const std::string p = pattern(100, 3);
        EXPECT_EQ(ask(peer.win, p), 100);
        EXPECT_EQ(ask(peer.win, p), 101);

        if (c.killed) {
            kill(peer.pid, SIGKILL);
            EXPECT_EQ(wait_exit(peer.pid), 128 + SIGKILL);
        } else {
            ASSERT_EQ(TKsend(panel, peer.win, 9, nullptr, 0), 0);
            EXPECT_EQ(wait_exit(peer.pid), 0);
            EXPECT_FALSE(queue_exists(theirs.qid));
        }
        ASSERT_TRUE(kt::wait_for([&] { return TKchkw(watch, peer.win) != 0; })) << "its window goes";
        if (c.killed && !c.send_first) {
            // another program's queues with keys in the toolkit's range
            // and no live process behind the pid part: as made, and with
            // the toolkit's byte limit but readable by others
            int other = msgget(toolkit_key(dead_pid(), 9), IPC_CREAT | IPC_EXCL | 0600);
            ASSERT_GE(other, 0);
            int open = msgget(toolkit_key(dead_pid(), 10), IPC_CREAT | IPC_EXCL | 0640);
            ASSERT_GE(open, 0);
            ASSERT_TRUE(mark(open));
            Peer next = start_peer("tkexit");
            ASSERT_GT(next.pid, 0);
            EXPECT_FALSE(queue_exists(theirs.qid)) << "removed by the next start";
            EXPECT_TRUE(queue_exists(other)) << "another program's queue is left alone";
            EXPECT_TRUE(queue_exists(open)) << "another program's queue is left alone";
            msgctl(other, IPC_RMID, nullptr);
            msgctl(open, IPC_RMID, nullptr);
            ASSERT_EQ(TKsend(panel, next.win, 9, nullptr, 0), 0);
            EXPECT_EQ(wait_exit(next.pid), 0);
        }
        EXPECT_EQ(TKsend(panel, peer.win, 1, const_cast<char *>(p.data()), (int)p.size()), -1);
        EXPECT_FALSE(queue_exists(theirs.qid));
        EXPECT_TRUE(queues_of(peer.pid).empty());
        EXPECT_TRUE(mt::segments({getpid(), peer.pid}, mt::earlier_segments()).empty());
        mt::pump(root);
    }
}

// A forked child makes its own queue for its own panels and never takes
// anything out of its parent's, nor removes it when it ends: the parent's
// queued payloads arrive whole after the child has ended.
TEST_F(PayloadQueues, ForkedChildLeavesTheParentsQueueAlone)
{
    // two messages to this program's own panel: the second is queued
    EXPECT_EQ(TKsend(panel, panel->kit, 5, (char *)"first", 6), 0);
    EXPECT_EQ(TKsend(panel, panel->kit, 6, (char *)"parent's", 9), 0);
    XSync(root->dis, False);
    std::vector<XEvent> held;
    XEvent e;
    while (XCheckTypedWindowEvent(root->dis, panel->kit, ClientMessage, &e))
        held.push_back(e);
    ASSERT_EQ(held.size(), 2u);
    ASSERT_LT((int)held[1].xclient.data.l[3], 0);
    ASSERT_EQ(queued(mine.qid), 1);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char *name = name_;
    XClientMessageEvent ev = held[1].xclient;
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // a result per check, written before the child's exit runs
        std::string r;
        Ktroot *r2 = TKRinit(const_cast<char *>(name));
        Ktpanel d = mt::describe(KWORK, 0, 0, 20, 20);
        Ktcore *c = r2 ? TKuopen(r2, 0, &d) : nullptr;
        if (!c) {
            r = "no panel";
        } else {
            Advert own = advertised(r2->dis, c->kit);
            if (own.qid < 0 || own.qid == mine.qid || own.pid != (long)getpid())
                r += "the child's panel names no queue of its own; ";
            TKnotify(c, KMESG, (KTfunc)mt::record);
            ev.window = c->kit;
            TKeventMessage(c, &ev);     // delivered without payload
            if (inbox().got.size() != 1 || inbox().got[0].payload)
                r += "the child took the parent's payload; ";
            TKmsgfree(r2->dis, &ev);
            if (queued(mine.qid) != 1)
                r += "the parent's payload was taken; ";
            TKexit(r2);
            if (queue_exists(own.qid))
                r += "the child's queue is left; ";
        }
        if (r.empty())
            r = "ok";
        if (write(fds[1], r.data(), r.size()) != (ssize_t)r.size())
            _exit(1);
        close(fds[1]);
        exit(0);    // exit handlers run in the child too
    }
    close(fds[1]);
    std::string said;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        said.append(buf, (size_t)n);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(said, "ok");
    EXPECT_TRUE(queue_exists(mine.qid));
    EXPECT_EQ(queued(mine.qid), 1);

    for (auto &h : held) {
        *TKevdata() = h;
        TKevdispatch(root, TKevdata());
    }
    ASSERT_EQ(inbox().got.size(), 2u);
    EXPECT_EQ(inbox().got[0].bytes, std::string("first", 6));
    EXPECT_EQ(inbox().got[1].bytes, std::string("parent's", 9));
    EXPECT_EQ(queued(mine.qid), 0);
}

// ------------------------------------------------------------ the sender's choice

// What a window's property must name for a sender to put a payload into
// it: a queue of this user, private to it, under a key of the toolkit's
// whose pid is the one named and alive, with room.  Anything else (a window
// id now used by another program, a queue of another user or open to
// others, an owner that is gone, a full queue) and the payload takes a
// segment; a queue whose owner is gone is removed.
TEST_F(PayloadQueues, SenderUsesOnlyAQueueLikeTheToolkits)
{
    enum Prep { kNone, kOthersRead, kGroupWrite, kPrivateKey, kOtherUser, kOtherPid, kDeadOwner,
                kRemovedSince, kFull, kBadShape, kUnmarked, kUnmarkedDead };
    struct Case {
        const char *name;
        Prep prep;
        bool used;
    } cases[] = {
        {"made as the toolkit makes it", kNone, true},
        {"readable by others", kOthersRead, false},
        {"writable by the group", kGroupWrite, false},
        {"a private key", kPrivateKey, false},
        {"another user's", kOtherUser, false},
        {"the key of another pid than named", kOtherPid, false},
        {"its owner is gone", kDeadOwner, false},
        {"removed since it was named (the window id reused)", kRemovedSince, false},
        {"full", kFull, false},
        {"named in another shape", kBadShape, false},
        {"without the toolkit's byte limit", kUnmarked, false},
        {"without the toolkit's byte limit, its pid gone", kUnmarkedDead, false},
    };
    const std::string p = pattern(32, 9);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prep == kOtherUser && geteuid() != 0)
            continue;   // only root can give a queue away
        pid_t owner = c.prep == kDeadOwner || c.prep == kUnmarkedDead ? dead_pid() : getpid();
        key_t key = c.prep == kPrivateKey ? IPC_PRIVATE : toolkit_key(owner, 15);
        int mode = c.prep == kOthersRead ? 0644 : c.prep == kGroupWrite ? 0620 : 0600;
        int qid = msgget(key, IPC_CREAT | IPC_EXCL | mode);
        ASSERT_GE(qid, 0) << strerror(errno);
        if (c.prep != kUnmarked && c.prep != kUnmarkedDead) {
            ASSERT_TRUE(mark(qid));
        }
        if (c.prep == kOtherUser) {
            struct msqid_ds ds;
            ASSERT_EQ(msgctl(qid, IPC_STAT, &ds), 0);
            ds.msg_perm.uid = 65534;
            ASSERT_EQ(msgctl(qid, IPC_SET, &ds), 0);
        }
        long named = c.prep == kOtherPid ? (long)getppid() : (long)owner;
        Window w = foreign();
        if (c.prep == kBadShape)
            advertise(watch, w, {qid, named}, XA_CARDINAL);
        else
            advertise(watch, w, {qid, named});
        if (c.prep == kFull) {
            Filed f;
            memset(&f, 0, sizeof f);
            f.type = 1;
            for (size_t size : {sizeof f - sizeof f.type, (size_t)1}) {
                while (msgsnd(qid, &f, size, IPC_NOWAIT) == 0)
                    ;
                ASSERT_EQ(errno, EAGAIN);
            }
        }
        long before = queued(qid);
        // the first send reads the property, the second may use it
        EXPECT_EQ(TKsend(panel, w, 60, const_cast<char *>(p.data()), (int)p.size()), 0);
        if (c.prep == kRemovedSince) {
            ASSERT_EQ(msgctl(qid, IPC_RMID, nullptr), 0);
            qid = msgget(key, IPC_CREAT | IPC_EXCL | 0600);    // same key, another queue
            ASSERT_GE(qid, 0);
        }
        EXPECT_EQ(TKsend(panel, w, 61, const_cast<char *>(p.data()), (int)p.size()), 0);
        std::vector<XClientMessageEvent> evs = heard(w);
        ASSERT_EQ(evs.size(), 2u);
        EXPECT_GE((int)evs[0].data.l[3], 0) << "the first message takes a segment";
        int word3 = (int)evs[1].data.l[3];
        if (c.used) {
            EXPECT_EQ(~word3, qid);
            Filed f;
            ASSERT_EQ(msgrcv(qid, &f, sizeof f - sizeof f.type, (long)(uint32_t)evs[1].data.l[4],
                             IPC_NOWAIT),
                      (ssize_t)(8 + p.size()));
            EXPECT_EQ(f.id, 61);
            EXPECT_EQ(f.from, (uint32_t)panel->kit);
            EXPECT_EQ(std::string(f.data, p.size()), p);
        } else {
            EXPECT_GE(word3, 0) << "a segment";
            if (c.prep == kDeadOwner) {
                EXPECT_FALSE(queue_exists(qid)) << "a queue whose owner is gone is removed";
            } else if (c.prep == kUnmarkedDead) {
                EXPECT_TRUE(queue_exists(qid)) << "another program's queue is left alone";
            } else {
                EXPECT_EQ(queued(qid), c.prep == kRemovedSince ? 0 : before);
            }
        }
        msgctl(qid, IPC_RMID, nullptr);
        XDestroyWindow(watch, w);
    }
}

// ------------------------------------------------------------ the receiver

// A message that names this program's queue is taken only when the queue
// holds, under the message's tag, exactly the announced length after the
// message's own id and sender window; a message naming a queue that is not
// this program's own gets nothing out of it, even one of the toolkit's.
TEST_F(PayloadQueues, ReceiverTakesOnlyWhatWasFiledForTheMessage)
{
    const uint32_t tag = 0x2bad5eed;
    const Window from = 0x1234567;
    struct Case {
        const char *name;
        bool own_queue;
        uint32_t carried;   // tag in the message
        long id, announced; // in the message
        Window sender;
        bool taken;
        bool left;          // the filed message is still there after
    } cases[] = {
        {"as a sender files it", true, tag, 70, 20, from, true, false},
        {"another tag", true, tag ^ 4, 70, 20, from, false, true},
        {"a tag with the top bit", true, tag | 0x80000000u, 70, 20, from, false, true},
        {"another id", true, tag, 71, 20, from, false, false},
        {"another sender window", true, tag, 70, 20, from + 1, false, false},
        {"announced shorter", true, tag, 70, 19, from, false, false},
        {"announced far shorter", true, tag, 70, 1, from, false, false},
        {"announced longer", true, tag, 70, 21, from, false, false},
        {"not this program's queue", false, tag, 70, 20, from, false, true},
    };
    Atom type = XInternAtom(watch, "_ZRN_MESSAGE", False);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        int qid = c.own_queue ? mine.qid : msgget(toolkit_key(getpid(), 14), IPC_CREAT | IPC_EXCL | 0600);
        ASSERT_GE(qid, 0);
        Filed f;
        memset(&f, 0, sizeof f);
        f.type = (long)tag;
        f.id = 70;
        f.from = (uint32_t)from;
        strcpy(f.data, "filed for message 70");
        ASSERT_EQ(msgsnd(qid, &f, 8 + 20, IPC_NOWAIT), 0);

        inbox().got.clear();
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = panel->kit;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)c.sender;
        e.xclient.data.l[1] = c.id;
        e.xclient.data.l[2] = c.announced;
        e.xclient.data.l[3] = (long)~qid;
        e.xclient.data.l[4] = (long)(int32_t)c.carried;
        XSendEvent(watch, panel->kit, True, StructureNotifyMask, &e);
        XSync(watch, False);
        ASSERT_TRUE(mt::pump_until(root, [] { return !inbox().got.empty(); }));
        EXPECT_EQ(inbox().got[0].payload, c.taken);
        if (c.taken) {
            EXPECT_EQ(inbox().got[0].bytes, std::string("filed for message 70"));
        }
        EXPECT_EQ(queued(qid), c.left ? 1 : 0);
        if (c.own_queue) {
            Filed drain;
            while (msgrcv(qid, &drain, sizeof drain - sizeof drain.type, 0, IPC_NOWAIT) >= 0)
                ;
        } else {
            msgctl(qid, IPC_RMID, nullptr);
        }
    }
}

// Payloads that are not delivered leave the queue: one for a panel closed
// before it arrived, one a sender takes back because the window vanished
// (its BadWindow reaches no error handler of the application), and those
// unread when the display shuts down go with the queue.
TEST_F(PayloadQueues, UndeliveredPayloadsLeaveTheQueue)
{
    // a second panel of this program; the first message teaches the sender
    // its queue, the second is queued, then the panel closes unread
    Ktcore *other = open(200, 40);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TKsend(panel, other->kit, 80, (char *)"taught", 7), 0);
    EXPECT_EQ(TKsend(panel, other->kit, 81, (char *)"queued", 7), 0);
    XSync(root->dis, False);
    EXPECT_EQ(queued(mine.qid), 1);
    TKclose(other);
    mt::pump(root);
    EXPECT_TRUE(inbox().got.empty());
    EXPECT_EQ(queued(mine.qid), 0) << "the closed panel's payload";

    // a window that names this program's queue, then vanishes
    static int app_errors;
    app_errors = 0;
    TKsetxerrorhandler(+[](Display *, XErrorEvent *) {
        app_errors++;
        return 0;
    });
    Window w = foreign();
    advertise(watch, w, {mine.qid, (long)getpid()});
    EXPECT_EQ(TKsend(panel, w, 82, (char *)"taught", 7), 0);
    heard(w);
    XDestroyWindow(watch, w);
    XSync(watch, False);
    errno = 1234;
    EXPECT_EQ(TKsend(panel, w, 83, (char *)"taken back", 11), -1);
    EXPECT_EQ(errno, 1234);
    EXPECT_EQ(queued(mine.qid), 0) << "the sender takes its payload back";
    XSync(root->dis, False);
    EXPECT_EQ(app_errors, 0);
    TKsetxerrorhandler(nullptr);

    // unread at shut-down
    EXPECT_EQ(TKsend(panel, panel->kit, 84, (char *)"unread", 7), 0);
    EXPECT_EQ(TKsend(panel, panel->kit, 85, (char *)"unread", 7), 0);
    XSync(root->dis, False);
    EXPECT_EQ(queued(mine.qid), 1);
    TKexit(root);
    root = nullptr;
    EXPECT_TRUE(inbox().got.empty());
    EXPECT_FALSE(queue_exists(mine.qid));
}

// ------------------------------------------------------------ whose queue

// Any client may rewrite a panel's "_ZRN_MESSAGE_QUEUE".  One that names
// another program of the same user (its queue and pid) on R1's panel gets
// nothing redirected: the sender puts a payload only into the queue of
// the process the X server says owns the window, so R1 still receives
// every payload whole and nothing lands in R2's queue.  The rewriting
// client is a second connection of this user, and one of another user.
TEST_F(PayloadQueues, AQueueNamedByAnotherClientGetsNoPayload)
{
    struct Case {
        const char *name;
        bool other_user;
    } cases[] = {{"rewritten by a client of this user", false},
                 {"rewritten by a client of another user", true}};
    const std::string secret("secret-for-R1-only", 19);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.other_user && geteuid() != 0) {
            printf("skipped \"%s\": needs root to run a client as user nobody\n", c.name);
            continue;
        }
        Peer r1 = start_peer("tkexit"), r2 = start_peer("tkexit");
        ASSERT_GT(r1.pid, 0);
        ASSERT_GT(r2.pid, 0);
        Advert q1 = advertised(watch, r1.win), q2 = advertised(watch, r2.win);
        ASSERT_GE(q1.qid, 0);
        ASSERT_GE(q2.qid, 0);
        // the sender learns R1's queue and uses it
        EXPECT_EQ(ask(r1.win, secret), 100);
        EXPECT_EQ(ask(r1.win, secret), 101);

        std::vector<long> redirect = {q2.qid, q2.pid};
        if (!c.other_user) {
            advertise(watch, r1.win, redirect);
        } else {
            const char *name = name_;
            Window target = r1.win;
            fflush(nullptr);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(77);
                Display *d = XOpenDisplay(name);
                if (!d)
                    _exit(78);
                advertise(d, target, redirect);
                XCloseDisplay(d);
                _exit(0);
            }
            int st = wait_exit(pid);
            if (st == 77 || st == 78) {
                printf("skipped \"%s\": %s\n", c.name,
                       st == 77 ? "cannot switch to user nobody" : "nobody cannot open the display");
                TKsend(panel, r1.win, 9, nullptr, 0);
                TKsend(panel, r2.win, 9, nullptr, 0);
                wait_exit(r1.pid);
                wait_exit(r2.pid);
                continue;
            }
            ASSERT_EQ(st, 0);
        }
        Advert now = advertised(watch, r1.win);
        ASSERT_EQ(now.qid, q2.qid) << "the property names R2's queue";

        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(testing::Message() << "payload " << i);
            size_t n = inbox().got.size();
            ASSERT_EQ(TKsend(panel, r1.win, 1, const_cast<char *>(secret.data()), (int)secret.size()), 0);
            ASSERT_TRUE(mt::pump_until(root, [&] { return inbox().got.size() > n; }));
            EXPECT_EQ(inbox().got.back().from, r1.win);
            EXPECT_TRUE(inbox().got.back().bytes == secret) << "R1 got its payload";
        }
        EXPECT_EQ(queued(q2.qid), 0) << "nothing went into R2's queue";
        EXPECT_EQ(queued(q1.qid), 0);

        ASSERT_EQ(TKsend(panel, r1.win, 9, nullptr, 0), 0);
        ASSERT_EQ(TKsend(panel, r2.win, 9, nullptr, 0), 0);
        EXPECT_EQ(wait_exit(r1.pid), 0);
        EXPECT_EQ(wait_exit(r2.pid), 0);
        mt::pump(root);
    }
}

// A program of this user in another PID namespace (sharing the IPC
// namespace, as sandboxes do) sees no process of this one: it neither
// removes a live program's queue at its start nor when it sends to that
// program, and the two payloads waiting there arrive whole.
TEST_F(PayloadQueues, AnotherPidNamespaceRemovesNoLiveQueue)
{
    int st = -1;
    kt::run("unshare --pid --fork --mount-proc true", &st);
    if (st != 0)
        GTEST_SKIP() << "unshare --pid is not permitted here";
    Peer r = start_peer("tkexit");
    ASSERT_GT(r.pid, 0);
    Advert rq = advertised(watch, r.win);
    ASSERT_GE(rq.qid, 0);
    const std::string p = pattern(100, 5);
    EXPECT_EQ(ask(r.win, p), 100);   // the sender learns R's queue

    // R stops: two payloads wait in its queue
    ASSERT_EQ(kill(r.pid, SIGSTOP), 0);
    size_t n = inbox().got.size();
    for (int i = 0; i < 2; i++)
        ASSERT_EQ(TKsend(panel, r.win, 1, const_cast<char *>(p.data()), (int)p.size()), 0);
    ASSERT_EQ(queued(rq.qid), 2);

    std::string out = run_sender("unshare --pid --fork --mount-proc", "panel", r.win, 2,
                                 "from-inside", &st);
    EXPECT_EQ(st, 0) << out;
    EXPECT_EQ(out, "sent 2\n");
    EXPECT_TRUE(queue_exists(rq.qid)) << "the live program's queue is left";
    EXPECT_EQ(queued(rq.qid), 2);

    ASSERT_EQ(kill(r.pid, SIGCONT), 0);
    ASSERT_TRUE(mt::pump_until(root, [&] { return inbox().got.size() >= n + 2; }));
    for (size_t i = n; i < n + 2; i++) {
        EXPECT_EQ(inbox().got[i].id, 101) << "through R's queue";
        EXPECT_TRUE(inbox().got[i].bytes == p) << "the waiting payload arrives whole";
    }
    ASSERT_EQ(TKsend(panel, r.win, 9, nullptr, 0), 0);
    EXPECT_EQ(wait_exit(r.pid), 0);
    EXPECT_FALSE(queue_exists(rq.qid));
}

// ------------------------------------------------------------ segments nobody takes

// Payload segments that nobody can take any more are removed, whichever
// way their sender and receiver ended: the next program of this user
// removes those whose sender and receiver are both gone.  Counted in
// /proc/sysvipc/shm by the sender's pid while the receiver lives (no
// program removes them then); once both have ended any program of this
// user that starts may remove them, another test's as well as the next
// one here.
TEST_F(PayloadQueues, SegmentsNobodyCanTakeAreRemoved)
{
    struct Case {
        const char *name;
        const char *sender;     // sender_program's mode
        bool other_user;        // the receiver runs as user nobody and ends itself
        size_t size;            // of each payload
    } cases[] = {
        {"no panel, a receiver of another user", "nopanel", true, 14},
        {"no panel, a receiver killed before reading", "nopanel", false, 14},
        // too large for a queue: all five take segments
        {"a panel, a receiver killed before reading", "panel", false, (size_t)kQueueMax + 100},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> front;
        if (c.other_user) {
            int st = -1;
            kt::run("setpriv --reuid=65534 --regid=65534 --clear-groups true", &st);
            if (geteuid() != 0 || st != 0) {
                printf("skipped \"%s\": cannot run a receiver as user nobody\n", c.name);
                continue;
            }
            front = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        Peer r = start_peer(c.other_user ? "tkexit" : "kill", front);
        ASSERT_GT(r.pid, 0) << "receiver started";
        if (!c.other_user) {
            ASSERT_EQ(kill(r.pid, SIGSTOP), 0);
        }

        int st = -1;
        pid_t sender = -1;
        std::string text(c.size - 1, 'p');
        std::string out = run_sender("", c.sender, r.win, 5, text.c_str(), &st, &sender);
        EXPECT_EQ(st, 0) << out;
        EXPECT_EQ(out, "sent 5\n");
        std::vector<mt::Ipc> left = mt::segments({sender}, mt::earlier_segments());
        EXPECT_EQ(left.size(), 5u) << "the sender has ended, its receiver not";
        for (auto &seg : left)
            EXPECT_EQ(seg.perms, 600);
        if (c.other_user) {
            // it reads all five (without their payloads) and ends
            ASSERT_EQ(TKsend(panel, r.win, 9, nullptr, 0), 0);
            EXPECT_EQ(wait_exit(r.pid), 0);
        } else {
            kill(r.pid, SIGKILL);
            EXPECT_EQ(wait_exit(r.pid), 128 + SIGKILL);
        }

        // the next program of this user
        Peer next = start_peer("tkexit");
        ASSERT_GT(next.pid, 0);
        EXPECT_TRUE(kt::wait_for([&] { return mt::segments({sender}, mt::earlier_segments()).empty(); },
                                 5000))
            << "both ended: removed by the next program's start";
        EXPECT_TRUE(queues_of(r.pid).empty());
        ASSERT_EQ(TKsend(panel, next.win, 9, nullptr, 0), 0);
        EXPECT_EQ(wait_exit(next.pid), 0);
        mt::pump(root);
    }
}

// Payloads a program has not taken when it ends go with it, though their
// sender lives on (as when two programs end at once): the receiver, held
// stopped, has 9 and then two payloads too large for a queue waiting, and
// ends at the 9 without reading them.
TEST_F(PayloadQueues, PayloadsLeftForAnEndingProgramGoWithIt)
{
    Peer r = start_peer("exit");
    ASSERT_GT(r.pid, 0);
    ASSERT_EQ(kill(r.pid, SIGSTOP), 0);
    ASSERT_EQ(TKsend(panel, r.win, 9, nullptr, 0), 0);
    std::string text(kQueueMax + 100, 'q');
    for (int k = 0; k < 2; k++)
        ASSERT_EQ(TKsend(panel, r.win, 5, const_cast<char *>(text.data()), (int)text.size()), 0);
    XSync(root->dis, False);
    EXPECT_EQ(mt::segments_of_me().size(), 2u) << "both waiting for the receiver";
    ASSERT_EQ(kill(r.pid, SIGCONT), 0);
    EXPECT_EQ(wait_exit(r.pid), 0);
    EXPECT_TRUE(mt::segments_of_me().empty()) << "removed by the receiver as it ended";
    mt::pump(root);
}

// A payload from a program that exits right after sending is still there
// for its live receiver, whatever other programs of this user start and
// end in the meantime.
TEST_F(PayloadQueues, APayloadFromAProgramThatEndedStillArrives)
{
    int st = -1;
    pid_t sender = -1;
    std::string out = run_sender("", "nopanel", panel->kit, 1, "sent-and-gone", &st, &sender);
    EXPECT_EQ(out, "sent 1\n");
    ASSERT_EQ(mt::segments({sender}, mt::earlier_segments()).size(), 1u);
    Peer next = start_peer("tkexit");
    ASSERT_GT(next.pid, 0);
    ASSERT_EQ(TKsend(nullptr, next.win, 9, nullptr, 0), 0);
    EXPECT_EQ(wait_exit(next.pid), 0);

    ASSERT_TRUE(mt::pump_until(root, [] { return !inbox().got.empty(); }));
    EXPECT_EQ(inbox().got[0].id, 1);
    EXPECT_EQ(inbox().got[0].from, 0u);
    EXPECT_TRUE(inbox().got[0].bytes == std::string("sent-and-gone", 14));
    EXPECT_TRUE(mt::segments({sender}, mt::earlier_segments()).empty());
}

}  // namespace
