// The timer process and its message queue, and child programs started
// with their six numbers.
#include <gtest/gtest.h>

#include "msgtest.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using mt::inbox;
using Clock = std::chrono::steady_clock;

// Forked children must never run this process's exit handlers: one that
// does leaves a mark in the file.
std::string g_mark;
pid_t g_parent = 0;

void mark_foreign_exit()
{
    if (getpid() != g_parent && !g_mark.empty()) {
        int fd = open(g_mark.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            if (write(fd, "exit handler ran\n", 17) < 0) {
            }
            close(fd);
        }
    }
}

void watch_exit_handlers(const kt::TempDir &dir)
{
    static bool registered = false;
    g_parent = getpid();
    g_mark = dir.file("exit-mark");
    if (!registered)
        atexit(mark_foreign_exit);
    registered = true;
}

bool marked()
{
    return access(g_mark.c_str(), F_OK) == 0;
}

// Wait (without blocking) for a child to end; its status in *st.
bool reaped(pid_t pid, int *st, int timeout_ms = 5000)
{
    return kt::wait_for([&] { return waitpid(pid, st, WNOHANG) == pid; }, timeout_ms);
}

long payload_long(const mt::Received &r)
{
    long v = 0;
    if (r.bytes.size() == sizeof v)
        memcpy(&v, r.bytes.data(), sizeof v);
    return v;
}

class Timer : public ::testing::Test {
protected:
    void SetUp() override
    {
        mt::note_segments();
        kt::display24();    // the timer talks to DISPLAY
        root = TKinit();
        ASSERT_NE(root, nullptr);
        inbox() = mt::Inbox();
        mt::ticks().clear();
        Ktpanel d = mt::describe(KWORK, 20, 20, 60, 60);
        panel = TKuopen(root, 0, &d);
        ASSERT_NE(panel, nullptr);
        TKnotify(panel, KMESG, (KTfunc)mt::record);
        watch_exit_handlers(dir);
        id = TKtm_create();
        ASSERT_NE(id, 0u);
        pid = ((Ktm_tminf *)id)->pid;
        msfd = ((Ktm_tminf *)id)->msfd;
    }
    void TearDown() override
    {
        if (id)
            TKtm_delete(id);
        int st;
        if (pid > 0) {
            EXPECT_TRUE(reaped(pid, &st)) << "the timer process did not end";
        }
        TKexit(root);
        EXPECT_FALSE(mt::queue(msfd)) << "the timer's queue was left";
        EXPECT_TRUE(mt::segments({getpid(), pid}, mt::earlier_segments()).empty());
        EXPECT_FALSE(marked()) << "a child ran the parent's exit handlers";
    }
    int count(int mid)
    {
        int n = 0;
        for (auto &r : inbox().got)
            n += r.id == mid;
        return n;
    }

    kt::TempDir dir;
    Ktroot *root = nullptr;
    Ktcore *panel = nullptr;
    XID id = 0;
    pid_t pid = -1;
    int msfd = -1;
};

// A 200 ms periodic timer ticks about every 200 ms with its long value
// until it is stopped.
TEST_F(Timer, PeriodicTicksUntilStopped)
{
    Ktm_tminf *h = (Ktm_tminf *)id;
    mt::Ipc q;
    ASSERT_TRUE(mt::queue(h->msfd, &q));
    EXPECT_EQ(q.perms, 600);

    struct timeval period = {0, 200000};
    auto t0 = Clock::now();
    ASSERT_EQ(TKtm_set(id, 1, panel->kit, 7, &period, 0x2468ACEL), 0);
    ASSERT_TRUE(mt::pump_until(root, [&] { return count(7) >= 5; }, 10000));
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_GE(secs, 0.9) << "five ticks of 200 ms came too fast";
    EXPECT_LE(secs, 3.0) << "five ticks of 200 ms came too slowly";
    for (auto &r : inbox().got) {
        EXPECT_EQ(r.from, 0u) << "the timer sends from no window";
        EXPECT_EQ(r.bytes.size(), sizeof(long));
        EXPECT_EQ(payload_long(r), 0x2468ACEL);
    }

    // stop; a one-shot marker then proves every earlier tick has arrived
    EXPECT_EQ(TKtm_stop(id), 0);
    struct timeval soon = {0, 1000};
    EXPECT_EQ(TKtm_set(id, 0, panel->kit, 8, &soon, 0), 0);
    ASSERT_TRUE(mt::pump_until(root, [&] { return count(8) == 1; }));
    int ticks = count(7);
    EXPECT_FALSE(mt::pump_until(root, [&] { return count(7) > ticks || count(8) > 1; }, 700))
        << "ticks after the stop";
}

// The second of two one-shot commands replaces the first.
TEST_F(Timer, OneShotReplacesOneShot)
{
    struct timeval late = {0, 300000}, early = {0, 100000};
    EXPECT_EQ(TKtm_set(id, 0, panel->kit, 21, &late, 1), 0);
    EXPECT_EQ(TKtm_set(id, 0, panel->kit, 22, &early, 2), 0);
    ASSERT_TRUE(mt::pump_until(root, [&] { return count(22) == 1; }));
    EXPECT_FALSE(mt::pump_until(root, [&] { return inbox().got.size() > 1; }, 700));
    EXPECT_EQ(count(21), 0);
    EXPECT_EQ(payload_long(inbox().got[0]), 2);

    // a time of zero arms nothing
    struct timeval zero = {0, 0};
    EXPECT_EQ(TKtm_set(id, 1, panel->kit, 23, &zero, 3), 0);
    EXPECT_EQ(TKtm_set(id, 0, panel->kit, 24, &early, 4), 0);
    ASSERT_TRUE(mt::pump_until(root, [&] { return count(24) == 1; }));
    EXPECT_EQ(count(23), 0);
}

// The scroll-bar repeat tick is a message -10 whose payload is one native
// long (4 bytes in the 32-bit build, 8 in the 64-bit one).
TEST_F(Timer, RepeatTickCarriesALong)
{
    struct timeval soon = {0, 20000};
    long value = (long)(sizeof(long) == 4 ? 0x7ead1234L : 0x1234567890abL);
    EXPECT_EQ(TKtm_set(id, 0, panel->kit, -10, &soon, value), 0);
    ASSERT_TRUE(mt::pump_until(root, [] { return !mt::ticks().empty(); }));
    EXPECT_EQ(mt::ticks()[0].root, root);
    EXPECT_EQ(mt::ticks()[0].value, value);
    EXPECT_TRUE(inbox().got.empty());
}

// Ticks to a window that has gone take their payload back and stop the
// timer, instead of leaving a segment per tick.
TEST_F(Timer, TicksToAVanishedWindowLeaveNothing)
{
    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 5, 5, 0, 0, 0);
    XDestroyWindow(other, w);
    XCloseDisplay(other);
    struct timeval fast = {0, 30000};
    EXPECT_EQ(TKtm_set(id, 1, w, 9, &fast, 9), 0);
    // (a tick's segment lives for the moment of its send)
    auto made = [&] { return mt::segments({pid}, mt::earlier_segments()); };
    EXPECT_FALSE(kt::wait_for([&] { return made().size() > 1; }, 600))
        << "segments of lost ticks were left";
    EXPECT_TRUE(kt::wait_for([&] { return made().empty(); }));
    // the timer still takes commands
    EXPECT_EQ(TKtm_set(id, 0, panel->kit, 10, &fast, 10), 0);
    ASSERT_TRUE(mt::pump_until(root, [&] { return count(10) == 1; }));
}

// TKtm_delete ends the timer process and its queue; handle 0 is refused.
TEST_F(Timer, DeleteEndsTheProcess)
{
    EXPECT_EQ(TKtm_delete(id), 0);
    id = 0;
    int st = -1;
    ASSERT_TRUE(reaped(pid, &st));
    pid = -1;
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    EXPECT_FALSE(mt::queue(msfd));

    struct timeval t = {0, 1000};
    EXPECT_EQ(TKtm_set(0, 0, panel->kit, 1, &t, 0), -1);
    EXPECT_EQ(TKtm_stop(0), -1);
    EXPECT_EQ(TKtm_exit(0), -1);
    EXPECT_EQ(TKtm_delete(0), -1);
}

// A timer whose process was killed: deleting it still removes its queue,
// and reports the send.
TEST_F(Timer, DeleteAfterTheProcessDied)
{
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int st = -1;
    ASSERT_TRUE(reaped(pid, &st));
    pid = -1;
    EXPECT_EQ(TKtm_delete(id), 0) << "the command still fits in the queue";
    id = 0;
    EXPECT_FALSE(mt::queue(msfd));
}

// A program killed outright takes its timer process and queue with it.
TEST(TimerOrphan, KilledProgramLeavesNoTimerOrQueue)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t prog = fork();
    ASSERT_GE(prog, 0);
    if (prog == 0) {
        close(fds[0]);
        XID id = TKtm_create();
        if (id == 0)
            _exit(2);
        Ktm_tminf *h = (Ktm_tminf *)id;
        int words[2] = {(int)h->pid, h->msfd};
        if (write(fds[1], words, sizeof words) != (ssize_t)sizeof words)
            _exit(3);
        pause();
        _exit(0);
    }
    close(fds[1]);
    int words[2] = {-1, -1};
    ASSERT_EQ(read(fds[0], words, sizeof words), (ssize_t)sizeof words);
    close(fds[0]);
    ASSERT_TRUE(mt::queue(words[1]));
    ASSERT_EQ(kill(prog, SIGKILL), 0);
    int st;
    ASSERT_EQ(waitpid(prog, &st, 0), prog);
    // the timer was the killed program's child: it is not ours to reap
    EXPECT_TRUE(kt::wait_for([&] { return kill(words[0], 0) != 0 && errno == ESRCH; }, 5000))
        << "the timer process outlived its program";
    EXPECT_TRUE(kt::wait_for([&] { return !mt::queue(words[1]); }, 5000))
        << "the timer's queue was left";
}

// A program whose periodic timer is still ticking ends: by exit() from a
// callback, by returning from main, by its display's shut-down, killed,
// or interrupted from its terminal (SIGINT to the whole process group).
// Twenty runs of each leave none of the tick segments of the program or of
// its timer behind (five runs in the slower builds).
class TimerProgramEnds : public ::testing::TestWithParam<const char *> {
protected:
    // Whether a process that is not ours to reap has ended (it is gone, or
    // a zombie that its new parent has not reaped yet).
    static bool ended(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' ||
               text[close + 2] == 'X';
    }

    // Start the program; its standard output is read from *out.
    pid_t start(const char *mode, FILE **out)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        std::vector<std::string> argv;
        std::istringstream emu(KIT_TIMER_EMULATOR);
        for (std::string w; emu >> w;)
            argv.push_back(w);
        argv.push_back(KIT_TIMER_PROGRAM);
        argv.push_back(mode);
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);  // a process group of its own, as a shell gives it
            // and Ctrl-C's default action, which a test run started in the
            // background of a script would otherwise pass on as ignored
            signal(SIGINT, SIG_DFL);
            signal(SIGQUIT, SIG_DFL);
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
        *out = fdopen(fds[0], "r");
        return pid;
    }
};

TEST_P(TimerProgramEnds, LeavesNoTickSegment)
{
    const std::string mode = GetParam();
    kt::display24();    // the program and its timer talk to DISPLAY
    // a program under the sanitizer or the emulator takes a second to start
    const int runs = std::string(KIT_VARIANT_NAME) == "native" ? 20 : 5;
    for (int run = 0; run < runs; run++) {
        SCOPED_TRACE(testing::Message() << mode << " run " << run);
        std::set<int> before = mt::segment_ids();
        FILE *out = nullptr;
        bool killed = mode == "kill" || mode == "interrupt";
        pid_t prog = start(killed ? "kill" : mode.c_str(), &out);
        ASSERT_GT(prog, 0);
        ASSERT_NE(out, nullptr);
        int timer = -1;
        bool started = fscanf(out, " timer %d", &timer) == 1;
        if (started && killed) {
            char word[16] = "";
            started = fscanf(out, " %15s", word) == 1 && strcmp(word, "ready") == 0;
            if (mode == "kill")
                kill(prog, SIGKILL);
            else
                kill(-prog, SIGINT);
        }
        fclose(out);
        int st = -1;
        ASSERT_EQ(waitpid(prog, &st, 0), prog);
        ASSERT_TRUE(started) << "status " << st;
        if (killed) {
            EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == (mode == "kill" ? SIGKILL : SIGINT))
                << st;
        } else {
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
        }
        // the timer ends with its program
        EXPECT_TRUE(kt::wait_for([&] { return ended(timer); }))
            << "the timer process outlived its program";
        std::vector<mt::Ipc> left = mt::segments({prog, (pid_t)timer}, before);
        EXPECT_TRUE(left.empty()) << left.size() << " tick segments left, the first made by "
                                  << (left.empty() || left[0].creator == prog ? "the program"
                                                                              : "its timer");
        for (auto &seg : left)
            shmctl(seg.id, IPC_RMID, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, TimerProgramEnds,
                         ::testing::Values("exit", "return", "tkexit", "kill", "interrupt"),
                         [](const testing::TestParamInfo<const char *> &i) {
                             return std::string(i.param);
                         });

// The timer's X server goes away while ticks wait unread: the timer takes
// them back and ends, without running its program's exit handlers (as
// Xlib's own handler of a lost connection would).
TEST(TimerServerGone, TimerEndsAndTakesItsTicksBack)
{
    kt::TempDir dir;
    watch_exit_handlers(dir);
    mt::note_segments();
    auto server = std::make_unique<kt::Xvfb>("320x240x24");
    kt::EnvVar where("DISPLAY", server->name().c_str());
    // a window on that server, of a client that reads nothing
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        Display *d = XOpenDisplay(nullptr);
        if (!d)
            _exit(1);
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XSync(d, False);
        if (write(fds[1], &w, sizeof w) != (ssize_t)sizeof w)
            _exit(2);
        pause();
        _exit(0);
    }
    close(fds[1]);
    Window w = 0;
    ASSERT_EQ(read(fds[0], &w, sizeof w), (ssize_t)sizeof w);
    close(fds[0]);

    XID id = TKtm_create();
    ASSERT_NE(id, 0u);
    pid_t timer = ((Ktm_tminf *)id)->pid;
    int msfd = ((Ktm_tminf *)id)->msfd;
    struct timeval every = {0, 5000};
    ASSERT_EQ(TKtm_set(id, 1, w, 3, &every, 3), 0);
    auto made = [&] { return mt::segments({timer}, mt::earlier_segments()); };
    ASSERT_TRUE(kt::wait_for([&] { return made().size() >= 3; })) << "ticks wait unread";

    server.reset();
    int st = -1;
    EXPECT_TRUE(reaped(timer, &st));
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    EXPECT_TRUE(made().empty()) << made().size() << " ticks left";
    EXPECT_FALSE(mt::queue(msfd));
    EXPECT_FALSE(marked()) << "the timer ran its program's exit handlers";
    TKtm_delete(id);
    kill(holder, SIGKILL);
    waitpid(holder, &st, 0);
}

// A display shut-down ends the display's timer.
TEST_F(Timer, ExitDeletesTheDisplaysTimer)
{
    root->id->timer = id;
    id = 0;
    TKexit(root);
    root = TKinit();
    ASSERT_NE(root, nullptr);
    int st = -1;
    ASSERT_TRUE(reaped(pid, &st));
    pid = -1;
    EXPECT_FALSE(mt::queue(msfd));
}

// ------------------------------------------------------------ queues

TEST(Queues, SendReceiveAndLimits)
{
    int q = -1;
    ASSERT_EQ(TKmsg_get(IPC_PRIVATE, &q), 0);
    ASSERT_GE(q, 0);
    mt::Ipc info;
    ASSERT_TRUE(mt::queue(q, &info));
    EXPECT_EQ(info.perms, 600);

    char out[2048];
    for (int i = 0; i < 2048; i++)
        out[i] = (char)(i * 13);
    const int limit = 1024 + (int)sizeof(long);
    std::vector<char> in(4096, 'x');
    int len = -1;
    EXPECT_EQ(TKmsg_snd(q, out, 10), 0);
    EXPECT_EQ(TKmsg_snd(q, out, 0), 0);
    EXPECT_EQ(TKmsg_snd(q, out, 2000), 0);
    EXPECT_EQ(TKmsg_rcv(q, in.data(), &len), 0);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(memcmp(in.data(), out, 10), 0);
    EXPECT_EQ(TKmsg_rcv(q, in.data(), &len), 0);
    EXPECT_EQ(len, 0) << "an empty text";
    EXPECT_EQ(TKmsg_rcv(q, in.data(), &len), 0);
    EXPECT_EQ(len, limit) << "a longer text is cut";
    EXPECT_EQ(memcmp(in.data(), out, limit), 0);
    EXPECT_EQ(in[limit], 'x');

    EXPECT_EQ(TKmsg_del(q), 0);
    EXPECT_FALSE(mt::queue(q));
    len = 99;
    EXPECT_NE(TKmsg_rcv(q, in.data(), &len), 0);
    EXPECT_EQ(len, 0);
    EXPECT_NE(TKmsg_snd(q, out, 4), 0);
    EXPECT_NE(TKmsg_del(q), 0);
}

// A queue under a public key that exists already is not ours to remove.
TEST(Queues, PublicKeys)
{
    key_t key = (key_t)(0x4b540000 | (getpid() & 0xffff));
    int q = -1;
    EXPECT_EQ(TKmsg_at(key, &q), ENOENT);
    EXPECT_LT(q, 0);
    int theirs = msgget(key, IPC_CREAT | IPC_EXCL | 0600);
    ASSERT_GE(theirs, 0);
    EXPECT_EQ(TKmsg_get(key, &q), EEXIST);
    EXPECT_LT(q, 0);
    EXPECT_TRUE(mt::queue(theirs)) << "someone else's queue was removed";
    EXPECT_EQ(TKmsg_at(key, &q), 0);
    EXPECT_EQ(q, theirs);
    EXPECT_EQ(msgctl(theirs, IPC_RMID, nullptr), 0);
    EXPECT_EQ(TKmsg_get(key, &q), 0);
    EXPECT_GE(q, 0);
    EXPECT_EQ(TKmsg_del(q), 0);
}

// The private key names no existing queue: looking one up under it finds
// none (msgget would make a new one, left to nobody); nor is a private
// queue made whose id could not be given back.
TEST(Queues, PrivateKeyIsNeverAnExistingQueue)
{
    int q = 12345;
    int r = TKmsg_at(IPC_PRIVATE, &q);
    if (q >= 0)
        msgctl(q, IPC_RMID, nullptr);
    EXPECT_EQ(r, ENOENT);
    EXPECT_LT(q, 0);
    EXPECT_EQ(TKmsg_at(IPC_PRIVATE, nullptr), ENOENT);
    EXPECT_EQ(TKmsg_get(IPC_PRIVATE, nullptr), EINVAL);
    // a private queue with its id given back is made as before
    q = -1;
    ASSERT_EQ(TKmsg_get(IPC_PRIVATE, &q), 0);
    EXPECT_TRUE(mt::queue(q));
    EXPECT_EQ(TKmsg_del(q), 0);
}

// ------------------------------------------------------------ child programs

// A program that writes its arguments, one per line, to $BREVIX_ARGS.
std::string args_program(const kt::TempDir &dir)
{
    std::string path = dir.file("brevix-args");
    kt::write_file(path, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > \"$BREVIX_ARGS\"\n");
    chmod(path.c_str(), 0755);
    return path;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos)
            e = text.size();
        out.push_back(text.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

// CWexec passes the window as %ld and five numbers as %d, which CWgetarg
// reads back; a program name without slash is looked up in PATH.
TEST(Children, ExecPassesSixNumbers)
{
    kt::TempDir dir;
    watch_exit_handlers(dir);
    std::string prog = args_program(dir);
    std::string out = dir.file("args");
    kt::EnvVar where("BREVIX_ARGS", out.c_str());
    std::string path = dir.path() + ":" + (getenv("PATH") ? getenv("PATH") : "/bin");
    kt::EnvVar search("PATH", path.c_str());

    struct {
        const char *how;
        std::string path;
    } runs[] = {{"by path", prog}, {"through PATH", "brevix-args"}};
    for (auto &run : runs) {
        SCOPED_TRACE(run.how);
        unlink(out.c_str());
        int pid = CWexec(const_cast<char *>(run.path.c_str()), (Window)0x2a00007, -5, 0, 700,
                         INT_MAX, INT_MIN);
        ASSERT_GT(pid, 0);
        int st = -1;
        ASSERT_TRUE(reaped(pid, &st));
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
        std::vector<std::string> a = lines(kt::read_file(out));
        ASSERT_EQ(a.size(), 7u) << kt::read_file(out);
        EXPECT_EQ(a[0], prog) << "the program found";
        EXPECT_EQ(a[1], "44040199");
        EXPECT_EQ(a[2], "-5");
        EXPECT_EQ(a[6], std::to_string(INT_MIN));

        std::vector<char *> argv;
        for (auto &s : a)
            argv.push_back(const_cast<char *>(s.c_str()));
        Window wid = 0;
        int x = 1, y = 1, w = 1, h = 1, data = 1;
        EXPECT_EQ(CWgetarg((int)argv.size(), argv.data(), &wid, &x, &y, &w, &h, &data), 6);
        EXPECT_EQ(wid, (Window)0x2a00007);
        EXPECT_EQ(x, -5);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 700);
        EXPECT_EQ(h, INT_MAX);
        EXPECT_EQ(data, INT_MIN);
    }
    EXPECT_FALSE(marked());
}

TEST(Children, GetargTable)
{
    char p[] = "prog", a[] = "12", b[] = "-3", c[] = "x7", d[] = "40", e[] = "5", f[] = "6",
         g[] = "99";
    char *argv[] = {p, a, b, c, d, e, f, g, nullptr};
    Window wid = 77;
    int x = 77, y = 77, w = 77, h = 77, data = 77;

    // argc 3: only the window and x
    EXPECT_EQ(CWgetarg(3, argv, &wid, &x, &y, &w, &h, &data), 2);
    EXPECT_EQ(wid, 12u);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 77);
    EXPECT_EQ(data, 77);

    // NULL skips, an argument that is not a number gives 0, the eighth is
    // ignored
    wid = 77;
    x = 77;
    EXPECT_EQ(CWgetarg(8, argv, nullptr, &x, &y, nullptr, &h, &data), 7);
    EXPECT_EQ(wid, 77u);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(data, 6);
    EXPECT_EQ(CWgetarg(1, argv, &wid, &x, &y, &w, &h, &data), 0);
}

// A program that cannot be executed: the child says so with the path and
// errno and ends with status 127, without the parent's exit handlers.
TEST(Children, MissingProgram)
{
    kt::TempDir dir;
    watch_exit_handlers(dir);
    std::string log = dir.file("stdout");
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    char missing[] = "/nonexistent/brevix-prog";
    int pid = CWexec(missing, 1, 2, 3, 4, 5, 6);
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    ASSERT_GT(pid, 0);
    int st = -1;
    ASSERT_TRUE(reaped(pid, &st));
    EXPECT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 127);
    EXPECT_EQ(kt::read_file(log),
              "!!! child process execl error (/nonexistent/brevix-prog) [2] !!!\n");
    EXPECT_FALSE(marked());
}

}  // namespace
