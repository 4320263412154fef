// Inter-window messages: payloads between processes, what happens to
// segments that are not delivered, segments the receiver must not trust,
// the toolkit's own message ids and the window manager's close request.
#include <gtest/gtest.h>

#include "msgtest.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <dlfcn.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <grp.h>
#include <thread>
#include <cstdlib>
#include <string>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

/* the request buffer of a display, to see what it holds unsent */
#include <X11/Xlibint.h>
#undef min
#undef max

// The scroll-bar module's receiver of repeat ticks, recorded here.
std::vector<mt::Tick> &mt::ticks()
{
    static std::vector<mt::Tick> seen;
    return seen;
}

extern "C" void TKsbrpt_recv(Ktroot *root, long data)
{
    mt::ticks().push_back({root, data});
}

// A window that goes between a send and the check behind it, as the
// window of a receiver that ends as soon as it has the message does.
// Armed with a window of the watching connection, the first
// XGetWindowProperty, XQueryTree or XSync (the round trips a check can
// make) on another connection whose last request,
// still unsent, is an XSendEvent flushes that connection, waits until the
// watcher has the message at the window (the server has taken the send)
// and destroys the window there, before the call itself goes on.
namespace vanish {
Display *watcher = nullptr;
Window window = 0;
XEvent heard;           // the message the window had
bool had = false;

void now(Display *dpy)
{
    if (!window || dpy == watcher || dpy->bufptr == dpy->buffer ||
        ((xReq *)dpy->last_req)->reqType != X_SendEvent)
        return;
    XFlush(dpy);
    had = kt::wait_for([] {
        XSync(watcher, False);
        return XCheckTypedWindowEvent(watcher, window, ClientMessage, &heard) == True;
    }, 10000);
    Window w = window;
    window = 0;
    XDestroyWindow(watcher, w);
    XSync(watcher, False);
}
}  // namespace vanish

extern "C" int XGetWindowProperty(Display *dpy, Window w, Atom property, long offset, long length,
                                  Bool del, Atom req_type, Atom *actual_type, int *actual_format,
                                  unsigned long *nitems, unsigned long *bytes_after,
                                  unsigned char **prop)
{
    using Fn = int (*)(Display *, Window, Atom, long, long, Bool, Atom, Atom *, int *,
                       unsigned long *, unsigned long *, unsigned char **);
    static Fn real = (Fn)dlsym(RTLD_NEXT, "XGetWindowProperty");
    vanish::now(dpy);
    return real(dpy, w, property, offset, length, del, req_type, actual_type, actual_format, nitems,
                bytes_after, prop);
}

extern "C" Status XQueryTree(Display *dpy, Window w, Window *root, Window *parent, Window **children,
                             unsigned int *n)
{
    using Fn = Status (*)(Display *, Window, Window *, Window *, Window **, unsigned int *);
    static Fn real = (Fn)dlsym(RTLD_NEXT, "XQueryTree");
    vanish::now(dpy);
    return real(dpy, w, root, parent, children, n);
}

extern "C" int XSync(Display *dpy, Bool discard)
{
    using Fn = int (*)(Display *, Bool);
    static Fn real = (Fn)dlsym(RTLD_NEXT, "XSync");
    vanish::now(dpy);
    return real(dpy, discard);
}

namespace {

using mt::inbox;

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        mt::note_segments();
        name_ = kt::display24();
        root = TKRinit(const_cast<char *>(name_));
        ASSERT_NE(root, nullptr);
        watch = XOpenDisplay(name_);
        ASSERT_NE(watch, nullptr);
        msg = XInternAtom(watch, "_ZRN_MESSAGE", False);
        inbox() = mt::Inbox();
        mt::ticks().clear();
        panel = open(KWORK, 40, 40, 120, 90);
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
        if (watch)
            XCloseDisplay(watch);
        EXPECT_TRUE(mt::segments_of_me().empty()) << "a segment of this test was left";
    }

    Ktcore *open(int type, int x, int y, int w, int h, Window parent = 0, bool map = true)
    {
        Ktpanel d = mt::describe(type, x, y, w, h);
        Ktcore *c = map ? TKopen(root, parent, &d) : TKuopen(root, parent, &d);
        if (!c)
            return nullptr;
        TKnotify(c, KMESG, (KTfunc)mt::record);
        if (map) {
            EXPECT_TRUE(mt::pump_until(root, [&] { return c->stat == 1; }));
        }
        return c;
    }

    // A toolkit message written by hand on the other connection.
    void post(Window to, Window from, long id, long len = 0, long smid = 0, long tag = 0,
              bool sync = true)
    {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = msg;
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)from;
        e.xclient.data.l[1] = id;
        e.xclient.data.l[2] = len;
        e.xclient.data.l[3] = smid;
        e.xclient.data.l[4] = tag;
        XSendEvent(watch, to, True, StructureNotifyMask, &e);
        if (sync)
            XSync(watch, False);
    }

    // Post and dispatch until the server has delivered it.
    int deliver(Window to, Window from, long id, long len = 0, long smid = 0, long tag = 0)
    {
        post(to, from, id, len, smid, tag);
        XSync(root->dis, False);
        return mt::pump(root);
    }

    // A window of the other connection that hears StructureNotify.
    Window foreign()
    {
        Window w = XCreateSimpleWindow(watch, DefaultRootWindow(watch), 900, 10, 30, 30, 0, 0, 0);
        XSelectInput(watch, w, StructureNotifyMask);
        XSync(watch, False);
        return w;
    }

    // The toolkit messages that reached w on the other connection, in order.
    std::vector<long> heard(Window w)
    {
        XSync(root->dis, False);
        XSync(watch, False);
        std::vector<long> ids;
        XEvent e;
        while (XCheckTypedWindowEvent(watch, w, ClientMessage, &e))
            if (e.xclient.message_type == msg)
                ids.push_back(e.xclient.data.l[1]);
        return ids;
    }

    bool segment_exists(int smid)
    {
        struct shmid_ds ds;
        return shmctl(smid, IPC_STAT, &ds) == 0;
    }

    const char *name_ = nullptr;
    Ktroot *root = nullptr;
    Display *watch = nullptr;
    Atom msg = None;
    Ktcore *panel = nullptr;
};

std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)((i * 7 + i / 251) & 0xFF);    // zeros included
    return s;
}

// ------------------------------------------------------------ payloads

// Another process sends from a panel of its own and from no panel: the
// callback gets the exact bytes, NUL-terminated, the sender's window (0
// without panel) and no payload where none was given; no segment of
// either process is left.
TEST_F(Messages, PayloadsBetweenProcesses)
{
    const std::string big = pattern(70000);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Window target = panel->kit;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Ktroot *mine = TKRinit(const_cast<char *>(name_));
        if (!mine)
            _exit(1);
        Ktpanel d = mt::describe(KWORK, 0, 0, 20, 20);
        Ktcore *q = TKuopen(mine, 0, &d);
        if (!q)
            _exit(2);
        int r = TKsend(q, target, 11, const_cast<char *>(big.data()), (int)big.size());
        r |= TKsend(q, target, 12, (char *)"hello", 5);
        r |= TKsend(q, target, 13, nullptr, 10);
        r |= TKsend(nullptr, target, 14, (char *)"abc", 4);
        long w = (long)q->kit;
        if (write(fds[1], &w, sizeof w) != sizeof w)
            _exit(3);
        TKexit(mine);
        _exit(r == 0 ? 0 : 4);
    }
    close(fds[1]);
    long sender = 0;
    ASSERT_EQ(read(fds[0], &sender, sizeof sender), (ssize_t)sizeof sender);
    close(fds[0]);
    int st = -1;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st)) << st;
    ASSERT_EQ(WEXITSTATUS(st), 0);

    ASSERT_TRUE(mt::pump_until(root, [] { return inbox().got.size() >= 4; }));
    auto &got = inbox().got;
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].core, panel);
    EXPECT_EQ(got[0].id, 11);
    EXPECT_EQ(got[0].from, (Window)sender);
    ASSERT_TRUE(got[0].payload);
    EXPECT_TRUE(got[0].bytes == big) << "payload differs";
    EXPECT_TRUE(got[0].nul_after);
    EXPECT_EQ(got[1].id, 12);
    EXPECT_EQ(got[1].bytes, "hello");
    EXPECT_TRUE(got[1].nul_after) << "string payloads are safe to read";
    EXPECT_EQ(got[2].id, 13);
    EXPECT_FALSE(got[2].payload);
    EXPECT_EQ(got[3].id, 14);
    EXPECT_EQ(got[3].from, 0u);
    EXPECT_EQ(got[3].bytes, std::string("abc", 4));
    EXPECT_TRUE(mt::segments({getpid(), pid}, mt::earlier_segments()).empty());
}

// What a sender puts on the wire: no segment without payload; a segment
// private to its user holding the payload and then the message's tag, a
// random word that the message carries in its fifth word.
TEST_F(Messages, SegmentsArePrivate)
{
    Window w = foreign();
    EXPECT_EQ(TKsend(panel, w, 5, (char *)"xyz", 0), 0);
    EXPECT_EQ(TKsend(panel, w, 6, nullptr, 10), 0);
    EXPECT_EQ(TKsend(panel, w, 7, (char *)"payload", 8), 0);
    EXPECT_EQ(TKsend(panel, w, 8, (char *)"payload", 8), 0);
    XSync(root->dis, False);
    std::vector<XClientMessageEvent> evs;
    XEvent e;
    while (XCheckTypedWindowEvent(watch, w, ClientMessage, &e))
        evs.push_back(e.xclient);
    ASSERT_EQ(evs.size(), 4u);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(evs[i].data.l[0], (long)panel->kit);
        EXPECT_EQ(evs[i].data.l[2], 0) << "no payload, no length";
        EXPECT_EQ(evs[i].data.l[3], 0) << "no payload, no segment";
        EXPECT_EQ(evs[i].data.l[4], 0) << "no payload, no tag";
    }
    for (int i = 2; i < 4; i++) {
        EXPECT_EQ(evs[i].data.l[2], 8);
        int smid = (int)evs[i].data.l[3];
        uint32_t tag = (uint32_t)evs[i].data.l[4];
        EXPECT_NE(tag, 0u);
        struct shmid_ds ds;
        ASSERT_EQ(shmctl(smid, IPC_STAT, &ds), 0);
        EXPECT_EQ(ds.shm_perm.mode & 0777, 0600);
        EXPECT_EQ(ds.shm_perm.uid, geteuid());
        EXPECT_EQ(ds.shm_segsz, 8u + mt::kTrailer);
        EXPECT_EQ(ds.shm_nattch, 0u);
        char *p = (char *)shmat(smid, nullptr, SHM_RDONLY);
        ASSERT_NE(p, (char *)-1);
        EXPECT_EQ(memcmp(p, "payload", 8), 0);
        // the tag, the mark, the namespace and the process that owns w
        uint32_t stored[4];
        memcpy(stored, p + 8, sizeof stored);
        EXPECT_EQ(stored[0], tag);
        EXPECT_EQ(stored[1], mt::kSegmentMark);
        EXPECT_EQ(stored[2], mt::pid_ns());
        EXPECT_EQ(stored[3], (uint32_t)getpid()) << "w is a window of this process";
        shmdt(p);
        // a window without a panel never removes it: the test does
        EXPECT_EQ(shmctl(smid, IPC_RMID, nullptr), 0);
    }
    EXPECT_NE(evs[2].data.l[4], evs[3].data.l[4]) << "a tag per message";
}

// A send that fails takes its segment back: a vanished window, a display
// that cannot be opened, a segment that cannot be attached.
TEST_F(Messages, FailedSendsLeaveNoSegment)
{
    Window gone = foreign();
    XDestroyWindow(watch, gone);
    XSync(watch, False);
    errno = 4321;
    EXPECT_EQ(TKsend(panel, gone, 3, (char *)"lost", 5), -1);
    EXPECT_EQ(errno, 4321);
    EXPECT_EQ(TKsend(nullptr, gone, 3, (char *)"lost", 5), -1);
    EXPECT_TRUE(mt::segments_of_me().empty());
    {
        kt::EnvVar nowhere("DISPLAY", "unix:4095");
        EXPECT_EQ(TKsend(nullptr, panel->kit, 3, (char *)"lost", 5), -1);
    }
    EXPECT_TRUE(mt::segments_of_me().empty());

    // TKsend2 sends without looking: the payload is then the receiver's
    EXPECT_EQ(TKsend2(panel, gone, 3, nullptr, 0), 0);

    // no room to attach the segment: the errno of shmat, nothing left
    if (std::string(KIT_VARIANT_NAME) == "native") {
        const int len = 256 << 20;
        Window target = panel->kit;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // the payload itself fits (untouched pages), its segment does not
            char *data = (char *)malloc(len);
            if (!data)
                _exit(89);
            long pages = 0;
            FILE *f = fopen("/proc/self/statm", "r");
            if (!f || fscanf(f, "%ld", &pages) != 1)
                _exit(90);
            fclose(f);
            struct rlimit rl;
            rl.rlim_cur = rl.rlim_max = (rlim_t)pages * sysconf(_SC_PAGESIZE) + (64 << 20);
            if (setrlimit(RLIMIT_AS, &rl) != 0)
                _exit(91);
            int r = TKsend(nullptr, target, 3, data, len);
            _exit(r == ENOMEM ? 0 : (r & 0x3F) + 1);
        }
        int st = -1;
        ASSERT_EQ(waitpid(pid, &st, 0), pid);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "status " << st;
        EXPECT_TRUE(mt::segments({pid}, mt::earlier_segments()).empty());
    }
}

// A window that goes right after the server took a message for it (its
// program ends as soon as it has the message) had the message: the send
// is not reported as failed, from a panel or from none.
TEST_F(Messages, AWindowThatGoesAfterTheSendHadTheMessage)
{
    for (Ktcore *from : {panel, (Ktcore *)nullptr}) {
        SCOPED_TRACE(from ? "from a panel" : "from no panel");
        Window w = foreign();
        vanish::watcher = watch;
        vanish::window = w;
        vanish::had = false;
        int r = TKsend(from, w, 42, (char *)"bye", 4);
        vanish::window = 0;
        ASSERT_TRUE(vanish::had) << "the window had the message before it went";
        EXPECT_EQ(vanish::heard.xclient.data.l[1], 42);
        EXPECT_EQ(r, 0);
        // nobody takes the payload at the window now
        int smid = (int)vanish::heard.xclient.data.l[3];
        if (vanish::heard.xclient.data.l[2] > 0 && smid >= 0)
            shmctl(smid, IPC_RMID, nullptr);
    }
    // a window that is gone before the send still fails it
    Window gone = foreign();
    XDestroyWindow(watch, gone);
    XSync(watch, False);
    EXPECT_EQ(TKsend(panel, gone, 42, (char *)"bye", 4), -1);
    EXPECT_EQ(TKsend(nullptr, gone, 42, (char *)"bye", 4), -1);
}

// A message for a panel that is already closed, and one still queued when
// the display shuts down, lose their payload with them.
TEST_F(Messages, UndeliveredPayloadsAreRemoved)
{
    EXPECT_EQ(TKsend(nullptr, panel->kit, 30, (char *)"closed", 7), 0);
    ASSERT_TRUE(kt::wait_for([&] { return XPending(root->dis) > 0; }));
    XSync(root->dis, False);
    ASSERT_EQ(mt::segments_of_me().size(), 1u);
    TKclose(panel);
    EXPECT_EQ(panel->stat, -1);
    mt::pump(root);
    EXPECT_TRUE(inbox().got.empty());
    EXPECT_TRUE(mt::segments_of_me().empty()) << "message to a closed panel";

    Ktcore *other = open(KWORK, 200, 40, 50, 50);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TKsend(nullptr, other->kit, 31, (char *)"exit", 5), 0);
    EXPECT_EQ(TKsend(nullptr, other->kit, 32, (char *)"exit too", 9), 0);
    XSync(root->dis, False);
    ASSERT_TRUE(kt::wait_for([&] { return XPending(root->dis) > 0; }));
    ASSERT_EQ(mt::segments_of_me().size(), 2u);
    TKexit(root);
    root = nullptr;
    EXPECT_TRUE(inbox().got.empty());
    EXPECT_TRUE(mt::segments_of_me().empty()) << "messages drained at shut-down";
}

// A segment of this user that a toolkit message names by its id.  It holds
// "do not touch" and, at offset `at`, the word `tag`.
int make_segment(size_t size, int mode, size_t at, uint32_t tag)
{
    int smid = shmget(IPC_PRIVATE, size, IPC_CREAT | mode);
    if (smid < 0)
        return -1;
    char *p = (char *)shmat(smid, nullptr, 0);
    if (p == (char *)-1)
        return -1;
    strcpy(p, "do not touch");
    if (at + sizeof tag <= size)
        memcpy(p + at, &tag, sizeof tag);
    shmdt(p);
    return smid;
}

bool untouched(int smid)
{
    char *p = (char *)shmat(smid, nullptr, SHM_RDONLY);
    if (p == (char *)-1)
        return false;
    bool same = strcmp(p, "do not touch") == 0;
    shmdt(p);
    return same;
}

// Another client names a segment of this user by its id (ids are public).
// Only a segment exactly like one a sender makes for that message is taken:
// this user's, mode 0600, the announced length followed by the message's
// tag, attached by nobody.  Anything else arrives without payload and is
// left whole, delivered or not; so is a message that carries no tag.
TEST_F(Messages, ForgedPayloadsAreLeftAlone)
{
    const uint32_t tag = 0x5a17c0de;
    struct Case {
        const char *name;
        int mode;
        size_t size;        // of the segment
        long announced;     // length in the message
        uint32_t held;      // tag in the segment, after the announced length
        uint32_t carried;   // tag in the message
        bool attached;      // someone has it attached
        bool foreign_owner;
        bool taken;
    } cases[] = {
        {"as a sender makes it", 0600, 64 + mt::kTrailer, 64, tag, tag, false, false, true},
        {"no tag in the message, the length exact", 0600, 64, 64, 0, 0, false, false, false},
        {"no tag in the message", 0600, 64 + mt::kTrailer, 64, 0, 0, false, false, false},
        {"another tag", 0600, 64 + mt::kTrailer, 64, tag, tag ^ 1, false, false, false},
        {"larger than announced", 0600, 200, 64, tag, tag, false, false, false},
        {"smaller than announced", 0600, 16, 64, tag, tag, false, false, false},
        {"only a tag after the payload", 0600, 64 + 4, 64, tag, tag, false, false, false},
        {"attached by another", 0600, 64 + mt::kTrailer, 64, tag, tag, true, false, false},
        {"readable by others", 0644, 64 + mt::kTrailer, 64, tag, tag, false, false, false},
        {"writable by the group", 0620, 64 + mt::kTrailer, 64, tag, tag, false, false, false},
        {"owned by another user", 0600, 64 + mt::kTrailer, 64, tag, tag, false, true, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign_owner && geteuid() != 0)
            continue;   // only root can give a segment away
        int smid = make_segment(c.size, c.mode, (size_t)c.announced, c.held);
        ASSERT_GE(smid, 0);
        if (c.foreign_owner) {
            struct shmid_ds ds;
            ASSERT_EQ(shmctl(smid, IPC_STAT, &ds), 0);
            ds.shm_perm.uid = 65534;
            ASSERT_EQ(shmctl(smid, IPC_SET, &ds), 0);
        }
        void *hold = c.attached ? shmat(smid, nullptr, SHM_RDONLY) : nullptr;
        ASSERT_NE(hold, (void *)-1);
        inbox().got.clear();
        deliver(panel->kit, 0, 40, c.announced, smid, (long)(int32_t)c.carried);
        ASSERT_EQ(inbox().got.size(), 1u);
        EXPECT_EQ(inbox().got[0].payload, c.taken);
        if (c.taken) {
            EXPECT_EQ(inbox().got[0].bytes.substr(0, 13), std::string("do not touch", 13));
            EXPECT_FALSE(segment_exists(smid)) << "the receiver removes what it took";
            continue;
        }
        EXPECT_TRUE(segment_exists(smid));
        EXPECT_TRUE(untouched(smid));

        // undelivered: to a closed panel, and at shut-down
        Ktcore *gone = open(KWORK, 300, 40, 40, 40);
        ASSERT_NE(gone, nullptr);
        post(gone->kit, 0, 41, c.announced, smid, (long)(int32_t)c.carried);
        XSync(root->dis, False);
        TKclose(gone);
        mt::pump(root);
        EXPECT_TRUE(segment_exists(smid));
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.message_type = msg;
        e.xclient.format = 32;
        e.xclient.data.l[1] = 42;
        e.xclient.data.l[2] = c.announced;
        e.xclient.data.l[3] = smid;
        e.xclient.data.l[4] = (long)(int32_t)c.carried;
        TKmsgfree(root->dis, &e.xclient);
        EXPECT_TRUE(segment_exists(smid));
        EXPECT_TRUE(untouched(smid));
        if (hold)
            shmdt(hold);
        EXPECT_EQ(shmctl(smid, IPC_RMID, nullptr), 0);
    }
    // a segment that does not exist
    inbox().got.clear();
    deliver(panel->kit, 0, 43, 10, INT_MAX, 1);
    ASSERT_EQ(inbox().got.size(), 1u);
    EXPECT_FALSE(inbox().got[0].payload);
}

// Run fn in a child process under user nobody, with its standard error
// going to err_fd (unless -1).  The child ends with 77 when the switch is
// refused, else with fn's result.
const uid_t kNobody = 65534;

pid_t fork_as_nobody(const std::function<int()> &fn, int err_fd = -1)
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (err_fd >= 0)
        dup2(err_fd, 2);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 ||
        getuid() != kNobody)
        _exit(77);
    _exit(fn());
}

int wait_child(pid_t pid)
{
    int st = -1;
    if (waitpid(pid, &st, 0) != pid)
        return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
}

// A client of another user names this user's segments: a toolkit-like one
// with a guessed tag and one whose size is the announced length.  Neither
// is handed over nor removed.
TEST_F(Messages, ForgedIdFromAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as user nobody";
    int tagged = make_segment(32 + 4, 0600, 32, 0x1234567);
    int plain = make_segment(32, 0600, 32, 0);
    ASSERT_GE(tagged, 0);
    ASSERT_GE(plain, 0);
    Window to = panel->kit;
    const char *name = name_;
    pid_t pid = fork_as_nobody([&] {
        Display *d = XOpenDisplay(name);
        if (!d)
            return 78;
        Atom a = XInternAtom(d, "_ZRN_MESSAGE", False);
        long forged[][3] = {{tagged, 32, 0x7654321}, {tagged, 32, 0}, {plain, 32, 0}};
        for (auto &f : forged) {
            XEvent e;
            memset(&e, 0, sizeof e);
            e.xclient.type = ClientMessage;
            e.xclient.window = to;
            e.xclient.message_type = a;
            e.xclient.format = 32;
            e.xclient.data.l[1] = 50;
            e.xclient.data.l[2] = f[1];
            e.xclient.data.l[3] = f[0];
            e.xclient.data.l[4] = f[2];
            XSendEvent(d, to, True, StructureNotifyMask, &e);
        }
        XSync(d, False);
        XCloseDisplay(d);
        return 0;
    });
    ASSERT_GT(pid, 0);
    int st = wait_child(pid);
    if (st == 77 || st == 78) {
        shmctl(tagged, IPC_RMID, nullptr);
        shmctl(plain, IPC_RMID, nullptr);
        GTEST_SKIP() << (st == 77 ? "cannot switch to user nobody"
                                  : "user nobody cannot open the test display");
    }
    ASSERT_EQ(st, 0);
    XSync(root->dis, False);
    ASSERT_TRUE(mt::pump_until(root, [] { return inbox().got.size() >= 3; }));
    for (auto &r : inbox().got) {
        EXPECT_EQ(r.id, 50);
        EXPECT_FALSE(r.payload);
    }
    for (int smid : {tagged, plain}) {
        EXPECT_TRUE(segment_exists(smid));
        EXPECT_TRUE(untouched(smid));
        EXPECT_EQ(shmctl(smid, IPC_RMID, nullptr), 0);
    }
}

// A payload that its receiver cannot take (a receiver of another user: the
// segment is closed to it) is reported by the receiver and delivered
// without payload; the sender takes it back when it shuts its display down
// once the payload is older than the time a live receiver needs.  A
// payload sent just before that shut-down to a live receiver still arrives
// whole after the sender has ended.
TEST_F(Messages, PayloadNobodyCanTakeIsRemovedAtSenderExit)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a receiver as user nobody";
    const double grace = 5.0;   // the sender's grace time, in seconds
    const std::string big = pattern(70000);
    const char *name = name_;

    // the receiver of another user: reports its window, then each message
    // as "<id> <1 with payload, else 0>", and ends at message 99
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    static int report_fd;
    report_fd = out[1];
    pid_t rcv = fork_as_nobody(
        [&] {
            close(out[0]);
            close(err[0]);
            Ktroot *r = TKRinit(const_cast<char *>(name));
            if (!r)
                return 78;
            Ktpanel d = mt::describe(KWORK, 0, 0, 20, 20);
            Ktcore *c = TKuopen(r, 0, &d);
            if (!c)
                return 79;
            TKnotify(c, KMESG, (KTfunc)+[](Ktcore *, int id, Window, char *info) {
                char line[32];
                int n = snprintf(line, sizeof line, "%d %d\n", id, info ? 1 : 0);
                if (write(report_fd, line, (size_t)n) != n)
                    return 1;
                return id == 99 ? 1 : 0;
            });
            char line[32];
            int n = snprintf(line, sizeof line, "%lu\n", (unsigned long)c->kit);
            if (write(report_fd, line, (size_t)n) != n)
                return 80;
            TKevent(r);
            TKexit(r);
            return 0;
        },
        err[1]);
    ASSERT_GT(rcv, 0);
    close(out[1]);
    close(err[1]);
    FILE *reports = fdopen(out[0], "r");
    ASSERT_NE(reports, nullptr);
    unsigned long other = 0;
    if (fscanf(reports, "%lu", &other) != 1) {
        fclose(reports);
        close(err[0]);
        int st = wait_child(rcv);
        if (st == 77)
            GTEST_SKIP() << "cannot switch to user nobody";
        if (st == 78)
            GTEST_SKIP() << "user nobody cannot open the test display";
        FAIL() << "receiver ended with " << st;
    }

    // the sender: one payload to the other user's panel; on "go" one to
    // ours, then the shut-down at once
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    Window ours = panel->kit;
    std::set<int> before = mt::segment_ids();
    fflush(nullptr);
    pid_t snd = fork();
    ASSERT_GE(snd, 0);
    if (snd == 0) {
        close(go[1]);
        Ktroot *r = TKRinit(const_cast<char *>(name));
        if (!r)
            _exit(1);
        Ktpanel d = mt::describe(KWORK, 0, 0, 20, 20);
        Ktcore *c = TKuopen(r, 0, &d);
        if (!c)
            _exit(2);
        if (TKsend(c, (Window)other, 21, (char *)"refused", 8) != 0)
            _exit(3);
        char b;
        if (read(go[0], &b, 1) != 1)
            _exit(4);
        if (TKsend(c, ours, 22, const_cast<char *>(big.data()), (int)big.size()) != 0)
            _exit(5);
        TKexit(r);
        _exit(0);
    }
    close(go[0]);

    // the receiver gets the message without payload and says so
    int id = 0, with = -1;
    ASSERT_EQ(fscanf(reports, "%d %d", &id, &with), 2);
    auto sent_at = std::chrono::steady_clock::now();    // the payload is older
    EXPECT_EQ(id, 21);
    EXPECT_EQ(with, 0);
    std::vector<mt::Ipc> refused;
    ASSERT_TRUE(kt::wait_for([&] {
        refused = mt::segments({snd}, before);
        return refused.size() == 1;
    }));
    EXPECT_EQ(refused[0].size, 8 + (long)mt::kTrailer);

    // once the payload is older than the grace time, the sender sends one
    // more to a live receiver and shuts down
    std::this_thread::sleep_until(sent_at + std::chrono::milliseconds((int)(grace * 1000) + 500));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    EXPECT_EQ(wait_child(snd), 0);
    EXPECT_FALSE(segment_exists(refused[0].id)) << "the refused payload is gone";
    ASSERT_TRUE(mt::pump_until(root, [] { return !inbox().got.empty(); }));
    ASSERT_EQ(inbox().got.size(), 1u);
    EXPECT_EQ(inbox().got[0].id, 22);
    EXPECT_TRUE(inbox().got[0].bytes == big) << "the last payload arrives whole";
    EXPECT_TRUE(mt::segments({snd}, before).empty());

    EXPECT_EQ(TKsend(nullptr, (Window)other, 99, nullptr, 0), 0);
    EXPECT_EQ(fscanf(reports, "%d %d", &id, &with), 2);
    EXPECT_EQ(id, 99);
    fclose(reports);
    EXPECT_EQ(wait_child(rcv), 0);
    std::string said;
    char buf[512];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0)
        said.append(buf, (size_t)n);
    close(err[0]);
    // one line for the payload it could not take
    size_t first = said.find("not taken");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("not taken", first + 1), std::string::npos) << said;
    EXPECT_NE(said.find("payload of message 21"), std::string::npos) << said;
}

// Any client may send a ClientMessage whose type is an atom the server
// never handed out.  The panel ignores it (and the shut-down release of
// such an event does nothing) instead of dying of a BadAtom; messages
// after it still arrive.
TEST_F(Messages, UnknownMessageTypesAreIgnored)
{
    const Atom bogus = 0x1ffffff0;
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = panel->kit;
    e.xclient.message_type = bogus;
    e.xclient.format = 32;
    e.xclient.data.l[1] = 44;
    XSendEvent(watch, panel->kit, True, StructureNotifyMask, &e);
    XSync(watch, False);
    XSync(root->dis, False);
    mt::pump(root);
    EXPECT_TRUE(inbox().got.empty());
    TKmsgfree(root->dis, &e.xclient);

    deliver(panel->kit, 0, 45);
    ASSERT_EQ(inbox().got.size(), 1u);
    EXPECT_EQ(inbox().got[0].id, 45);
    EXPECT_EQ(panel->stat, 1);
}

// ------------------------------------------------------------ toolkit ids

std::vector<Window> children(Ktcore *c)
{
    std::vector<Window> kids;
    for (QID e = c->child.top; e; e = e->fore)
        kids.push_back(((KtwidQ *)e)->wid);
    return kids;
}

// -1 registers a child window at the tail, once, and only a window that
// exists; -2 forgets it.
TEST_F(Messages, ChildWindowRegistry)
{
    Window a = foreign(), b = foreign(), gone = foreign();
    XDestroyWindow(watch, gone);
    XSync(watch, False);
    for (Window w : {a, b, a, gone, (Window)0})
        EXPECT_EQ(deliver(panel->kit, w, -1), 0);
    EXPECT_EQ(children(panel), (std::vector<Window>{a, b}));
    deliver(panel->kit, a, -2);
    deliver(panel->kit, 12345, -2);     // not registered: nothing
    EXPECT_EQ(children(panel), (std::vector<Window>{b}));
    EXPECT_TRUE(inbox().got.empty()) << "toolkit ids never reach the callback";
}

// Another client floods a panel with registrations: repeats of one window,
// windows that do not exist and more real windows than any parent has.
// The list stays bounded, and closing the panel sends close requests only
// to the windows on it.
TEST_F(Messages, RegistrationFloodIsBounded)
{
    const size_t bound = 4096;
    std::vector<Window> real;
    for (size_t i = 0; i < bound + 600; i++) {
        Window w = XCreateSimpleWindow(watch, DefaultRootWindow(watch), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(watch, w, StructureNotifyMask);
        real.push_back(w);
    }
    XSync(watch, False);
    Window gone = foreign();
    XDestroyWindow(watch, gone);
    for (int i = 0; i < 20000; i++)
        post(panel->kit, real[0], -1, 0, 0, 0, false);
    for (int i = 0; i < 2000; i++)
        post(panel->kit, gone + 1000 + (Window)i * 7, -1, 0, 0, 0, false);
    for (Window w : real)
        post(panel->kit, w, -1, 0, 0, 0, false);
    post(panel->kit, 0, 99);
    ASSERT_TRUE(mt::pump_until(root, [&] { return !inbox().got.empty(); }, 60000));

    std::vector<Window> kids = children(panel);
    ASSERT_EQ(kids.size(), bound);
    EXPECT_EQ((size_t)panel->child.count, bound);
    EXPECT_TRUE(std::equal(kids.begin(), kids.end(), real.begin())) << "the first windows, once each";

    TKclose(panel);
    XSync(root->dis, False);
    XSync(watch, False);
    size_t closes = 0;
    XEvent e;
    while (XPending(watch)) {
        XNextEvent(watch, &e);
        if (e.type == ClientMessage && e.xclient.message_type == msg && e.xclient.data.l[1] == -3)
            closes++;
    }
    EXPECT_EQ(closes, bound);
    EXPECT_EQ(panel->child.count, 0);
}

// -3 closes the panel's own child windows first, then the panel, without
// telling its parent.
TEST_F(Messages, CloseYourselfClosesChildrenFirst)
{
    Window parent = foreign();
    XMapWindow(watch, parent);
    XSync(watch, False);
    Ktcore *c = open(KPROC, 10, 10, 80, 60, parent);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(heard(parent), std::vector<long>{-1});
    Window kid = foreign();
    deliver(c->kit, kid, -1);
    Window cw = c->kit;
    XSelectInput(watch, cw, StructureNotifyMask);
    XSync(watch, False);

    deliver(cw, 0, -3);
    XSync(root->dis, False);
    XSync(watch, False);
    // the child window hears -3 before the panel's window goes
    std::vector<std::string> order;
    XEvent e;
    while (XPending(watch)) {
        XNextEvent(watch, &e);
        if (e.type == ClientMessage && e.xclient.window == kid && e.xclient.message_type == msg)
            order.push_back("child " + std::to_string(e.xclient.data.l[1]));
        else if (e.type == DestroyNotify && e.xdestroywindow.window == cw)
            order.push_back("destroyed");
        else if (e.type == ClientMessage && e.xclient.window == parent)
            order.push_back("parent " + std::to_string(e.xclient.data.l[1]));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"child -3", "destroyed"}));
    mt::pump(root);     // the DestroyNotify frees the core
    bool listed = false;
    for (QID p = root->panel.top; p; p = p->fore)
        listed |= ((KtpanQ *)p)->core == c;
    EXPECT_FALSE(listed);
}

// -4 hides a mapped panel and its child windows, -5 shows an unmapped one
// and its child windows, which hear -5 once; either does nothing in the
// other state.
TEST_F(Messages, HideAndShow)
{
    Window kid = foreign();
    deliver(panel->kit, kid, -1);
    heard(kid);
    deliver(panel->kit, 0, -4);
    ASSERT_TRUE(mt::pump_until(root, [&] { return panel->stat == 0; }));
    EXPECT_EQ(kt::attributes(watch, panel->kit).map_state, IsUnmapped);
    std::vector<long> ids = heard(kid);
    ASSERT_FALSE(ids.empty());
    for (long id : ids)
        EXPECT_EQ(id, -4);

    deliver(panel->kit, 0, -4);     // already hidden
    EXPECT_TRUE(heard(kid).empty());
    EXPECT_EQ(panel->stat, 0);

    deliver(panel->kit, 0, -5);
    ASSERT_TRUE(mt::pump_until(root, [&] { return panel->stat == 1; }));
    EXPECT_TRUE(kt::wait_viewable(watch, panel->kit));
    EXPECT_EQ(heard(kid), std::vector<long>{-5}) << "shown once";
    deliver(panel->kit, 0, -5);     // already shown
    EXPECT_TRUE(heard(kid).empty());
}

// -6 and -7 count locks of a mapped panel; the lock cursor comes with the
// first lock and goes with the last unlock.  An unmapped panel ignores -6.
TEST_F(Messages, LockCounting)
{
    Cursor user = panel->inf->ucursor;
    ASSERT_EQ(panel->cur, user);
    deliver(panel->kit, 0, -6);
    EXPECT_EQ(panel->mflg, 1);
    Cursor lock = panel->cur;
    EXPECT_NE(lock, user);
    deliver(panel->kit, 0, -6);
    EXPECT_EQ(panel->mflg, 2);
    EXPECT_EQ(panel->cur, lock) << "a second lock only counts";
    deliver(panel->kit, 0, -7);
    EXPECT_EQ(panel->mflg, 1);
    EXPECT_EQ(panel->cur, lock);
    deliver(panel->kit, 0, -7);
    EXPECT_EQ(panel->mflg, 0);
    EXPECT_EQ(panel->cur, user);
    deliver(panel->kit, 0, -7);
    EXPECT_EQ(panel->mflg, 0) << "never below 0";

    Ktcore *hidden = open(KWORK, 300, 300, 40, 40, 0, false);
    ASSERT_NE(hidden, nullptr);
    Cursor before = hidden->cur;
    deliver(hidden->kit, 0, -6);
    EXPECT_EQ(hidden->mflg, 0);
    EXPECT_EQ(hidden->cur, before);
    deliver(hidden->kit, 0, -7);
    EXPECT_EQ(hidden->mflg, 0);
}

// -8, -9 and ids below -10 are accepted and their payload removed; -10
// hands one native long to the scroll-bar module when the payload holds
// one.  Application ids reach the callback, whose result is the
// dispatch result.
TEST_F(Messages, OtherIdsAndResults)
{
    for (int id : {-8, -9, -11, -100}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(TKsend(nullptr, panel->kit, id, (char *)"junk", 5), 0);
        XSync(root->dis, False);
        ASSERT_TRUE(mt::pump_until(root, [] { return mt::segments_of_me().empty(); }));
    }
    EXPECT_TRUE(inbox().got.empty());
    EXPECT_TRUE(mt::ticks().empty());

    long value = (long)0x6d2c1b0aL;
    EXPECT_EQ(TKsend(nullptr, panel->kit, -10, (char *)&value, (int)sizeof value), 0);
    ASSERT_TRUE(mt::pump_until(root, [] { return !mt::ticks().empty(); }));
    ASSERT_EQ(mt::ticks().size(), 1u);
    EXPECT_EQ(mt::ticks()[0].root, root);
    EXPECT_EQ(mt::ticks()[0].value, value);
    EXPECT_TRUE(mt::segments_of_me().empty());
    // too short for a long, or no payload: no tick
    EXPECT_EQ(TKsend(nullptr, panel->kit, -10, (char *)&value, (int)sizeof value - 1), 0);
    EXPECT_EQ(TKsend(nullptr, panel->kit, -10, nullptr, 0), 0);
    XSync(root->dis, False);
    ASSERT_TRUE(mt::pump_until(root, [] { return mt::segments_of_me().empty(); }));
    EXPECT_EQ(mt::ticks().size(), 1u);

    inbox().result = 1;
    EXPECT_EQ(deliver(panel->kit, 0, 0), 1);
    inbox().result = -5;
    EXPECT_EQ(deliver(panel->kit, 0, 1), 0) << "negative results count as 0";
    TKnotify(panel, KMESG, nullptr);
    EXPECT_EQ(TKsend(nullptr, panel->kit, 2, (char *)"nobody", 7), 0);
    XSync(root->dis, False);
    ASSERT_TRUE(mt::pump_until(root, [] { return mt::segments_of_me().empty(); }));
    EXPECT_EQ(inbox().got.size(), 2u);
}

// ------------------------------------------------------------ close request

struct Closes {
    int calls = 0;
    int result = 0;
} g_close;

int on_close(Ktcore *)
{
    g_close.calls++;
    return g_close.result;
}

// WM_PROTOCOLS closes a window-manager-managed panel only with
// WM_DELETE_WINDOW, and only when the close callback returns 0: the panel
// is then gone from its display at once.
TEST_F(Messages, WindowManagerCloseRequest)
{
    Atom protocols = XInternAtom(watch, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(watch, "WM_DELETE_WINDOW", False);
    Atom save = XInternAtom(watch, "WM_SAVE_YOURSELF", False);
    auto request = [&](Ktcore *c, Atom what) {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = c->kit;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)what;
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(watch, c->kit, False, NoEventMask, &e);
        XSync(watch, False);
        XSync(root->dis, False);
        return mt::pump(root);
    };
    auto listed = [&](Ktcore *c) {
        for (QID p = root->panel.top; p; p = p->fore)
            if (((KtpanQ *)p)->core == c)
                return true;
        return false;
    };
    g_close = Closes();
    Ktcore *managed = open(-2, 100, 100, 80, 60);
    ASSERT_NE(managed, nullptr);
    EXPECT_EQ(request(managed, del), 0) << "no close callback: nothing";
    EXPECT_TRUE(listed(managed));

    TKnotify(managed, KEXIT, (KTfunc)on_close);
    EXPECT_EQ(request(managed, save), 0);
    EXPECT_EQ(g_close.calls, 0) << "WM_SAVE_YOURSELF is no close request";
    EXPECT_EQ(managed->stat, 1);

    g_close.result = 7;
    EXPECT_EQ(request(managed, del), 7);
    EXPECT_EQ(g_close.calls, 1);
    EXPECT_TRUE(listed(managed));
    EXPECT_EQ(managed->stat, 1);

    Ktcore *plain = open(KPROC, 200, 100, 80, 60);
    ASSERT_NE(plain, nullptr);
    TKnotify(plain, KEXIT, (KTfunc)on_close);
    g_close.result = 0;
    EXPECT_EQ(request(plain, del), 0);
    EXPECT_EQ(g_close.calls, 1) << "only window-manager-managed panels";

    int before = root->panel.count;
    Window w = managed->kit;
    EXPECT_EQ(request(managed, del), 0);
    EXPECT_EQ(g_close.calls, 2);
    EXPECT_FALSE(listed(managed));
    EXPECT_EQ(root->panel.count, before - 1);
    // its window is gone; later events for it find no panel
    XSync(root->dis, False);
    mt::pump(root);
    XErrorHandler old = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    XWindowAttributes a;
    EXPECT_FALSE(XGetWindowAttributes(watch, w, &a));
    XSync(watch, False);
    XSetErrorHandler(old);
}

}  // namespace
