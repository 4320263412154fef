/*
 * harness.cpp - private X servers, XTest input and readback for the tests.
 */
#include "harness.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kt {

namespace {

/* fork for a server that ends with the test process, even when that one
   crashes.  In the child (0 returned) standard output and error, and
   standard input too unless keep_input, go to /dev/null.  Throws when
   there is no child. */
pid_t fork_server(bool keep_input)
{
    // Taken before the fork for the check in the child. The death signal covers a parent that ends
    // after prctl; one that ended earlier has already been replaced as parent, so getppid differs
    // and the child leaves. The signal follows the thread that forked, so a server should be
    // started from a thread that lives as long as it is needed.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            if (!keep_input)
                dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
    }
    return pid;
}

}  // namespace

// Xvfb picks a free display number itself and writes it with a newline to the descriptor named by
// -displayfd. The constructor blocks on the other end of that pipe, so on return the server has
// reported its number: "99\n" becomes the name ":99".
Xvfb::Xvfb(const std::string &screen, const std::vector<std::string> &extra)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    owner_ = getpid();
    pid_ = fork_server(true);
    if (pid_ == 0) {
        close(fds[0]);
        // The write end keeps its number across exec, as pipe() does not set close-on-exec, so it
        // can be passed as text.
        std::string fd = std::to_string(fds[1]);
        /* clients reach it through its abstract socket only: no socket
           file, and no /tmp/.X11-unix left behind; no key repeats by
           itself, as a test that stalls between a key's press and its
           release for longer than the repeat delay (660 ms) on a loaded
           machine would otherwise see the key again */
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                         "-nolisten", "tcp", "-nolisten", "unix", "-noreset",
                                         "-r"};
        args.insert(args.end(), extra.begin(), extra.end());
        // argv points into the strings of args, so args must not change from here on. The null
        // pointer ends the list for execvp.
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With this copy open the loop below would never see end of file, and an Xvfb that fails to
    // start would hang the test.
    close(fds[1]);
    std::string num;
    char c;
    ssize_t n;
    while ((n = read(fds[0], &c, 1)) == 1 || (n < 0 && errno == EINTR)) {
        if (n == 1) {
            if (c == '\n')
                break;
            num += c;
        }
    }
    close(fds[0]);
    // No digit arrived, so the server ended or closed the pipe. It is reaped here because the
    // destructor does not run for an object whose constructor throws.
    if (num.empty()) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + num;
}

Xvfb::~Xvfb()
{
    /* a forked child that ends through exit() must not stop its parent's server */
    if (pid_ > 0 && getpid() == owner_) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

namespace {
// Servers shared by the whole test process, one for each screen type. They are started at first
// use and stopped when static objects are destroyed at exit.
std::unique_ptr<Xvfb> s24, s1024, s8;

const char *start(std::unique_ptr<Xvfb> &slot, const char *screen,
                  const std::vector<std::string> &extra)
{
    // If the constructor throws, the slot stays empty and the next call tries again. Once it is
    // filled, screen and extra are no longer looked at. The returned pointer stays good as long as
    // the server object does.
    if (!slot)
        slot.reset(new Xvfb(screen, extra));
    return slot->name().c_str();
}
}  // namespace

const char *display24()
{
    const char *n = start(s24, "1280x1024x24", {});
    // Code under test that opens the default display finds this server. The other two display
    // functions leave DISPLAY alone, so their callers have to pass the name on.
    setenv("DISPLAY", n, 1);
    return n;
}

const char *display1024()
{
    return start(s1024, "1024x768x24", {});
}

const char *display8()
{
    // Visual class 3 is PseudoColor in X.h: eight planes with a colormap that clients can change.
    return start(s8, "1024x768x8", {"-cc", "3"});
}

// Polls about every 2 ms on the monotonic clock, so setting the system time does not disturb it.
// cond runs at least once, even with a timeout of 0, and not again after it has returned true, so
// callers may give it side effects such as reaping a child.
bool wait_for(const std::function<bool()> &cond, int timeout_ms)
{
    struct timespec t0, t;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (;;) {
        if (cond())
            return true;
        clock_gettime(CLOCK_MONOTONIC, &t);
        // The nanosecond part may be negative and still adds up: from 1.9 s to 3.1 s gives 2000 -
        // 800 = 1200 ms.
        long ms = (t.tv_sec - t0.tv_sec) * 1000 + (t.tv_nsec - t0.tv_nsec) / 1000000;
        // One last try after the deadline, for a condition that came true while this process was
        // held up.
        if (ms > timeout_ms)
            return cond();
        usleep(2000);
    }
}

XWindowAttributes attributes(Display *d, Window w)
{
    XWindowAttributes a;
    // If the call fails and the X error handler returns, the zeros remain. map_state then reads as
    // IsUnmapped, so wait_viewable goes on waiting.
    memset(&a, 0, sizeof a);
    XGetWindowAttributes(d, w, &a);
    return a;
}

bool wait_viewable(Display *d, Window w, int timeout_ms)
{
    // IsViewable asks more than a mapped window: its ancestors must be mapped too.
    return wait_for([&] { return attributes(d, w).map_state == IsViewable; }, timeout_ms);
}

void move_to(Display *d, int x, int y)
{
    // Screen -1 stands for the one the pointer is on. XSync here and in the functions below
    // returns after the server has handled the request, so the input has taken effect before the
    // test goes on.
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void button(Display *d, int b, bool press)
{
    XTestFakeButtonEvent(d, b, press, CurrentTime);
    XSync(d, False);
}

void click(Display *d, int x, int y, int b)
{
    move_to(d, x, y);
    button(d, b, true);
    button(d, b, false);
}

void key(Display *d, KeySym sym, bool press)
{
    // The keycode says nothing of modifiers. For a symbol on the shifted level, such as XK_A on a
    // usual layout, the caller has to hold Shift down with key() first.
    KeyCode kc = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, kc, press, CurrentTime);
    XSync(d, False);
}

void tap(Display *d, KeySym sym)
{
    key(d, sym, true);
    key(d, sym, false);
}

unsigned long pixel(Display *d, Drawable dr, int x, int y)
{
    // Reads a single pixel back from the server. When no image can be had the result is all ones,
    // which a 24-bit or 8-bit pixel value cannot equal.
    XImage *im = XGetImage(d, dr, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!im)
        return ~0UL;
    unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    return p;
}

void root_position(Display *d, Window w, int *x, int *y)
{
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, x, y, &child);
}

TempDir::TempDir()
{
    // mkdtemp writes the chosen name into this array, so it cannot be a string constant. The
    // directory gets mode 0700.
    char tmpl[] = "/tmp/kittest.XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::string cmd = "rm -rf '" + path_ + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", path_.c_str());
}

// Gives the standard output of a shell command; its standard error stays that of the test. *status
// becomes the exit code, or -1 when the command could not be started or a signal ended the shell.
std::string run(const std::string &cmd, int *status)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    // Reads to end of file before pclose, so a command with much output is neither blocked on a
    // full pipe nor cut off.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int st = pclose(p);
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

void write_file(const std::string &path, const std::string &text)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string read_file(const std::string &path)
{
    // A file that cannot be opened reads as "", the same as an empty one. Callers that care about
    // the difference have to test for existence themselves.
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

EnvVar::EnvVar(const char *name, const char *value) : name_(name)
{
    // The old value is copied, because the setenv below may invalidate the pointer from getenv. A
    // variable that was not set is remembered as such, so the destructor removes it again instead
    // of leaving it empty.
    const char *o = getenv(name);
    if (o) {
        had_ = true;
        old_ = o;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvVar::~EnvVar()
{
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}  // namespace kt

/* ---- Wnn conversion server, bell events, private namespaces ---- */

#include <X11/XKBlib.h>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace kt {

namespace {

/* The dictionaries a private server reads and the system holds. */
const char kWnnDic[] = "/var/lib/wnn/ja_JP/dic";

std::string sbin(const char *prog)
{
    std::string p = std::string("/usr/sbin/") + prog;
    return access(p.c_str(), X_OK) == 0 ? p : std::string(prog);
}

/* Socket inodes listening on a TCP port. */
std::vector<std::string> listening_inodes(int port)
{
    // Each line of these tables carries the local address as hex address:port, the state, and as
    // tenth field the inode. State 0A is LISTEN. For port 22373 the local address ends in ":5765",
    // which strtol reads in base 16. The first line is the heading and is skipped.
    std::vector<std::string> out;
    for (const char *f : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(f);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream l(line);
            std::string sl, local, remote, st, q, tr, rt, uid, timeout, inode;
            l >> sl >> local >> remote >> st >> q >> tr >> rt >> uid >> timeout >> inode;
            size_t colon = local.rfind(':');
            if (colon == std::string::npos || st != "0A")
                continue;
            if (strtol(local.c_str() + colon + 1, nullptr, 16) == port)
                out.push_back(inode);
        }
    }
    return out;
}

/* Whether process pid holds a socket listening on port. */
bool holds_port(pid_t pid, int port)
{
    // Joins two views of /proc: the inodes listening on the port, and the process's descriptors,
    // whose links read "socket:[inode]". It tells a server of our own from a foreign one that took
    // the same port.
    std::vector<std::string> inodes = listening_inodes(port);
    if (inodes.empty())
        return false;
    std::string fddir = "/proc/" + std::to_string(pid) + "/fd";
    DIR *d = opendir(fddir.c_str());
    if (!d)
        return false;
    bool found = false;
    while (struct dirent *e = readdir(d)) {
        char link[256];
        std::string p = fddir + "/" + e->d_name;
        ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
        if (n <= 0)
            continue;
        // readlink does not end its result with a null byte, which is why one byte of the buffer
        // was held back.
        link[n] = 0;
        for (auto &i : inodes)
            if (std::string(link) == "socket:[" + i + "]")
                found = true;
    }
    closedir(d);
    return found;
}

}  // namespace

// Builds a private dictionary directory with links to the system's dictionaries and an empty usr
// of its own, writes a configuration pointing there, and starts a server on a port nobody listens
// on. A number of 0 or more is tried once; a negative one lets the constructor search for a free
// number.
Jserver::Jserver(int number)
{
    char tmpl[] = "/tmp/kitjserver.XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    std::string dic = dir_ + "/dic";
    mkdir(dic.c_str(), 0700);
    mkdir((dic + "/usr").c_str(), 0700);
    for (const char *sub : {"pubdic", "gerodic"}) {
        std::string src = std::string(kWnnDic) + "/" + sub;
        if (symlink(src.c_str(), (dic + "/" + sub).c_str()) != 0) {
            // Called by hand, since the destructor does not run when the constructor throws and
            // the directory would stay behind.
            stop();
            throw std::runtime_error("cannot link " + src);
        }
    }
    std::string rc = dir_ + "/jserverrc";
    std::string text = "max_client 64\njserver_dir " + dic + "\n";
    for (const char *f : {"pubdic/kihon.dic", "pubdic/setsuji.dic", "pubdic/koyuu.dic",
                          "pubdic/chimei.dic", "pubdic/jinmei.dic", "pubdic/special.dic",
                          "pubdic/computer.dic", "pubdic/symbol.dic", "pubdic/tankan.dic",
                          "pubdic/bio.dic", "gerodic/g-jinmei.dic", "pubdic/full.fzk"})
        text += std::string("readfile ") + f + "\n";
    text += "def_param 2 10 2 45 100 200 5 1 40 -100 200 -100 200 80 200 200 200\n";
    write_file(rc, text);

    std::string jserver = sbin("jserver"), wnnstat = sbin("wnnstat");
    for (int attempt = 0; attempt < 40 && name_.empty(); attempt++) {
        if (number >= 0 && attempt > 0)
            break;
        // The numbers run from 100 to 4099 and start from the process id, so that tests running
        // side by side tend to try different ones. For pid 1000 the first is 100 + 7000 % 4000 =
        // 3100, port 25373, and the second is 3231. The 40 attempts do not repeat a number.
        int n = number >= 0 ? number : 100 + (int)((getpid() * 7 + attempt * 131) % 4000);
        int port = 22273 + n;
        // A port in use moves the search to the next number. With a fixed number the loop then
        // ends, and the constructor throws.
        if (!listening_inodes(port).empty())
            continue;
        std::string log = dir_ + "/log";
        std::string num = std::to_string(n);
        /* the server is kept in the foreground */
        pid_ = fork_server(false);
        if (pid_ == 0) {
            execl(jserver.c_str(), "jserver", "-D", "-f", rc.c_str(), "-s", log.c_str(),
                  "-N", num.c_str(), (char *)nullptr);
            _exit(127);
        }
        bool dead = false;
        bool up = wait_for(
            [&] {
                // The order matters. First a server that ended is noticed and reaped. Then the
                // port must be held by this very process, as another one may have taken it since
                // the check above. Last, wnnstat has to get an answer, since a listening socket
                // alone does not show that the server is ready.
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    dead = true;
                    return true;
                }
                if (!holds_port(pid_, port))
                    return false;
                int st;
                run(wnnstat + " localhost:" + num + " >/dev/null 2>&1", &st);
                return st == 0;
            },
            30000);
        if (dead || !up) {
            // A dead server was reaped inside the wait, and its pid may by now belong to another
            // process, so it must not be signalled.
            if (!dead) {
                kill(pid_, SIGTERM);
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
            continue;
        }
        name_ = "localhost:" + num;
    }
    if (name_.empty()) {
        stop();
        throw std::runtime_error("no private jserver could be started");
    }
}

void Jserver::stop()
{
    // The test for a positive pid matters: kill(-1) would signal every process this user may
    // signal. Resetting pid_ and dir_ makes a second call, such as the destructor's after an
    // explicit stop, do nothing. The server goes before the directory it works in.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (!dir_.empty()) {
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (system(cmd.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir_.c_str());
        dir_.clear();
    }
}

Jserver::~Jserver()
{
    stop();
}

namespace {
std::unique_ptr<Jserver> s_jserver;
}  // namespace

std::string jserver()
{
    const char *e = getenv("JSERVER");
    // A server named by the caller's environment is used as it is. Once a private one runs,
    // JSERVER holds the value set below, so the s_jserver test keeps that from being taken for the
    // caller's.
    if (e && *e && !s_jserver)
        return e;
    if (!s_jserver)
        s_jserver.reset(new Jserver());
    setenv("JSERVER", s_jserver->name().c_str(), 1);
    return s_jserver->name();
}

WnnLock::WnnLock()
{
    const char *path = access("/dev/shm", W_OK) == 0 ? "/dev/shm/brevix-wnn-open.lock"
                                                     : "/tmp/brevix-wnn-open.lock";
    // The lock is shared between processes through this file, so all of them have to come to the
    // same path. It belongs to the open file, which a forked child shares; O_CLOEXEC ends the
    // child's hold at exec. If the file cannot be opened, the object holds no lock and the caller
    // goes on without one.
    fd_ = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0)
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

WnnLock::~WnnLock()
{
    // Closing the last descriptor of the open file releases the lock.
    if (fd_ >= 0)
        close(fd_);
}

BellWatch::BellWatch(const char *display, Display *rings) : rings_(rings)
{
    d_ = XOpenDisplay(display);
    if (!d_)
        throw std::runtime_error("cannot open display for bell events");
    int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(d_, &opcode, &event_, &error, &major, &minor))
        throw std::runtime_error("no XKEYBOARD extension");
    XkbSelectEvents(d_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // The server must know of the selection before the constructor returns, or a bell rung right
    // afterwards would not be counted.
    XSync(d_, False);
}

BellWatch::~BellWatch()
{
    if (d_)
        XCloseDisplay(d_);
}

int BellWatch::count()
{
    // The ringing connection is synced first, so that bells still in its buffer reach the server.
    // Syncing the watching one afterwards brings their events into its queue before XPending
    // looks.
    if (rings_)
        XSync(rings_, False);
    XSync(d_, False);
    while (XPending(d_)) {
        XEvent ev;
        XNextEvent(d_, &ev);
        // The XKEYBOARD extension uses one event code for its events, and the kind is in xkb_type.
        // n_ is not reset, so the result is the total since construction, and a test compares it
        // with an earlier count.
        if (ev.type == event_ && ((XkbEvent *)&ev)->any.xkb_type == XkbBellNotify)
            n_++;
    }
    return n_;
}

namespace {

bool write_all(int fd, const std::string &s)
{
    size_t off = 0;
    while (off < s.size()) {
        // write may take just part of the text, as it does on a nearly full pipe, so the loop goes
        // on from the offset reached.
        ssize_t n = write(fd, s.data() + off, s.size() - off);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        off += n;
    }
    return true;
}

/* Enter new namespaces; with a user namespace when not privileged. */
bool enter_namespaces(int flags)
{
    if (unshare(flags) == 0)
        return true;
    // Both ids are read before the new user namespace exists. Inside it, until the maps are
    // written, getuid and getgid would give the overflow ids.
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(flags | CLONE_NEWUSER) != 0)
        return false;
    char map[64];
    snprintf(map, sizeof map, "%u %u 1\n", (unsigned)uid, (unsigned)uid);
    try {
        // A map line reads id inside, id outside, count: "1000 1000 1" keeps user 1000 as it is.
        // Without privilege the kernel accepts gid_map only after setgroups has been set to
        // "deny", hence the order.
        write_file("/proc/self/uid_map", map);
        write_file("/proc/self/setgroups", "deny");
        snprintf(map, sizeof map, "%u %u 1\n", (unsigned)gid, (unsigned)gid);
        write_file("/proc/self/gid_map", map);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

// Runs body in a forked child with mounts of its own, and without a network if asked, and brings
// its text back through a pipe. Nothing else that body changes in memory reaches the caller. Exit
// status 77 is reserved for a setup that failed and becomes available = false.
Isolated isolated(const std::function<std::string()> &body,
                  const std::vector<std::pair<std::string, std::string>> &binds,
                  const std::vector<std::string> &tmpfs, bool no_network)
{
    Isolated r;
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        close(fds[0]);
        int flags = CLONE_NEWNS | (no_network ? CLONE_NEWNET : 0);
        // Making the mounts private keeps those below from spreading to the rest of the system.
        bool ok = enter_namespaces(flags) &&
                  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        /*
         * The fresh /tmp must not hide the trees the test runs from (a
         * checkout may well live under /tmp), nor the sources of the bind
         * mounts: both are held open here and mounted again through
         * /proc/self/fd once /tmp is replaced.
         */
        auto top_in_tmp = [](const std::string &path) -> std::string {
            // Gives the top entry below /tmp: "/tmp/build/x/test" becomes "/tmp/build", while
            // "/tmp/build" stays as it is. A path outside /tmp gives "", which the loop below
            // passes over.
            if (path.compare(0, 5, "/tmp/") != 0)
                return "";
            size_t slash = path.find('/', 5);
            return slash == std::string::npos ? path : path.substr(0, slash);
        };
        std::vector<std::string> keep;
        char here[4096];
        ssize_t len = readlink("/proc/self/exe", here, sizeof here - 1);
        if (len > 0) {
            here[len] = 0;
            keep.push_back(top_in_tmp(here));
        }
        if (getcwd(here, sizeof here))
            keep.push_back(top_in_tmp(here));
        std::vector<std::pair<int, std::string>> kept;
        // unique drops only neighbours that are equal, so the list is sorted first. The program
        // and the current directory often share one tree, which is then mounted once.
        std::sort(keep.begin(), keep.end());
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        for (auto &k : keep) {
            if (k.empty())
                continue;
            // O_DIRECTORY leaves out a program that lies directly in /tmp, where the top entry is
            // a file and not a tree.
            int fd = open(k.c_str(), O_PATH | O_DIRECTORY);
            if (fd >= 0)
                kept.push_back({fd, k});
        }
        std::vector<std::pair<int, std::string>> sources;
        for (auto &b : binds) {
            int fd = open(b.first.c_str(), O_PATH);
            ok = ok && fd >= 0;
            sources.push_back({fd, b.second});
        }
        ok = ok && mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") == 0;
        // The new /tmp is empty, so each mount point is made first. The kept trees come before the
        // binds, so that a bind may have its target inside one of them.
        for (auto &k : kept) {
            std::string via = "/proc/self/fd/" + std::to_string(k.first);
            ok = ok && (mkdir(k.second.c_str(), 0755) == 0 || errno == EEXIST) &&
                 mount(via.c_str(), k.second.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
            close(k.first);
        }
        for (auto &b : sources) {
            std::string via = "/proc/self/fd/" + std::to_string(b.first);
            ok = ok && mount(via.c_str(), b.second.c_str(), nullptr, MS_BIND, nullptr) == 0;
            close(b.first);
        }
        // These come last, so a tmpfs covers whatever the steps above put at the same place.
        for (auto &t : tmpfs)
            ok = ok && mount("tmpfs", t.c_str(), "tmpfs", 0, "mode=0755") == 0;
        if (!ok)
            _exit(77);
        std::string out;
        try {
            out = body();
        } catch (std::exception &e) {
            out = std::string("exception: ") + e.what();
        }
        // _exit does not write out stdio buffers, so what body printed is flushed here.
        fflush(stdout);
        write_all(fds[1], out);
        // exit() would run the static destructors, and that of s_jserver would stop a server the
        // parent still uses.
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    // Reads to the end before waiting, since a child with more text than the pipe holds would
    // block and never exit. A process that body leaves running with the pipe open delays the end
    // of file.
    while ((n = read(fds[0], buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        r.out.append(buf, n);
    }
    close(fds[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // A child ended by a signal has status -1 and still counts as available, so a crash is not
    // mistaken for missing namespaces.
    r.available = r.status != 77;
    return r;
}

}  // namespace kt

/* ------------------------------------------------------------------ */
/* Watchdog                                                            */
/* ------------------------------------------------------------------ */

#include <chrono>
#include <poll.h>

namespace kt {

bool have_kinput2()
{
    return access("/usr/bin/kinput2", X_OK) == 0;
}

bool xim_server_listed(const char *display, const char *server)
{
    Display *d = XOpenDisplay(display);
    if (!d)
        return false;
    bool found = false;
    // With True the atom is looked up and not created. None means that no client has used the name
    // on this server yet, so there is nothing to find.
    Atom prop = XInternAtom(d, "XIM_SERVERS", True);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    if (prop != None &&
        XGetWindowProperty(d, DefaultRootWindow(d), prop, 0, 1024, False, XA_ATOM, &type, &format,
                           &n, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 data as an array of long, also where long has 64 bits, and Atom
        // has that size.
        Atom *atoms = (Atom *)data;
        for (unsigned long i = 0; i < n && !found; i++) {
            char *name = XGetAtomName(d, atoms[i]);
            if (name && strcmp(name, server) == 0)
                found = true;
            if (name)
                XFree(name);
        }
    }
    if (data)
        XFree(data);
    XCloseDisplay(d);
    return found;
}

namespace {
/* Whether a client owns kinput2's server selection on the display. */
bool xim_server_owned(const char *display)
{
    Display *d = XOpenDisplay(display);
    if (!d)
        return false;
    // The selection loses its owner when the owning client's connection closes, while the property
    // on the root window may outlive its server. This is why a start waits for both.
    Atom a = XInternAtom(d, "@server=kinput2", True);
    bool owned = a != None && XGetSelectionOwner(d, a) != None;
    XCloseDisplay(d);
    return owned;
}
}  // namespace

Kinput2::Kinput2(const char *display) : Kinput2(display, jserver())
{
}

Kinput2::Kinput2(const char *display, const std::string &js)
{
    std::string disp = display;
    /* the selection of a server stopped just before must be gone, or its
       stale entry would pass for this one */
    wait_for([&] { return !xim_server_owned(disp.c_str()); }, 10000);
    /* kinput2 opens its Wnn environment, named after the user as the
       tests' are, while it starts */
    WnnLock lock;
    // The child shares the lock's open file, which exec closes. The lock is thus held by this
    // process alone, until the constructor returns or throws.
    pid_ = fork_server(false);
    if (pid_ == 0) {
        setenv("LC_ALL", "ja_JP.eucJP", 1);
        setenv("DISPLAY", disp.c_str(), 1);
        unsetenv("XMODIFIERS");
        /* the input method talks over the X connection only: no socket
           of its own, and no /tmp/.ki2-unix left behind */
        execl("/usr/bin/kinput2", "kinput2", "-wnn", "-xim", "-jserver", js.c_str(), "-xrm",
              "*transports: x", (char *)nullptr);
        _exit(127);
    }
    bool dead = false;
    bool up = wait_for(
        [&] {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                dead = true;
                return true;
            }
            return xim_server_listed(disp.c_str(), "@server=kinput2") &&
                   xim_server_owned(disp.c_str());
        },
        30000);
    // The wait has already reaped the process, so there is nothing left to stop. Resetting pid_
    // keeps the old number from being signalled.
    if (dead) {
        pid_ = -1;
        throw std::runtime_error("kinput2 ended while starting");
    }
    if (!up) {
        stop();
        throw std::runtime_error("kinput2 did not register in XIM_SERVERS");
    }
}

void Kinput2::kill9()
{
    // SIGKILL leaves the server no chance to tidy up, so its entry in XIM_SERVERS may stay while
    // its selection goes with the connection.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

void Kinput2::stop()
{
    if (pid_ > 0) {
        /* kinput2 may sit in a call to its Wnn server and not take SIGTERM */
        kill(pid_, SIGTERM);
        // The condition itself reaps the process, so a second waitpid is needed only after
        // SIGKILL.
        if (!wait_for([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 5000)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
}

Kinput2::~Kinput2()
{
    stop();
}

// Runs body in a forked child for at most limit_ms and collects its text through a pipe. The end
// of file on the pipe, and not the child's exit, is taken as the sign that body is over. Text
// received before a timeout is kept in the result.
Watched watchdog(const std::function<std::string()> &body, int limit_ms)
{
    Watched r;
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        try {
            out = body();
        } catch (std::exception &e) {
            out = std::string("exception: ") + e.what();
        }
        fflush(stdout);
        write_all(fds[1], out);
        _exit(0);
    }
    close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    bool eof = false;
    while (!eof) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0)
            break;
        struct pollfd p = {fds[0], POLLIN, 0};
        // The wait is cut into pieces of at most a second, which also keeps the value within an
        // int. After each piece the time left is worked out anew from the fixed deadline.
        int n = poll(&p, 1, (int)std::min<long long>(left, 1000));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        if (n == 0)
            continue;
        char buf[4096];
        ssize_t got = read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            eof = true;
        else
            r.out.append(buf, (size_t)got);
    }
    close(fds[0]);
    int st = 0;
    if (eof) {
        /* the body is done or dead: the child ends by itself */
        while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        // finished means that the child was not stopped for time. A body that crashed also gets
        // here, and shows in the status.
        r.finished = true;
    } else {
        kill(pid, SIGKILL);
        while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }
    // Follows the shell's convention for signals: a segmentation fault, signal 11, gives 139, and
    // the SIGKILL of a timeout gives 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
    return r;
}

}  // namespace kt

namespace kt {

// Starts a shell command with its three standard streams on pipes. The variables in env are set in
// the child alone, so the test's own environment stays as it is.
bool Program::Start(const std::string &command,
                    const std::vector<std::pair<std::string, std::string>> &env)
{
    int pin[2], pout[2], perr[2];
    if (pipe(pin) || pipe(pout) || pipe(perr))
        return false;
    pid = fork();
    if (pid == 0) {
        dup2(pin[0], 0);
        dup2(pout[1], 1);
        dup2(perr[1], 2);
        // The child must not keep pin[1], the write end of its own input, or it would not see end
        // of file when the test closes its side.
        for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]})
            close(fd);
        for (const auto &e : env)
            setenv(e.first.c_str(), e.second.c_str(), 1);
        // exec puts the program in the shell's place, so pid is the program itself, and signals
        // and the exit status are its own. command is therefore a single command, quoted for the
        // shell.
        std::string cmd = "exec " + command;
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char *)nullptr);
        _exit(127);
    }
    close(pin[0]);
    close(pout[1]);
    close(perr[1]);
    in = pin[1];
    out = pout[0];
    err = perr[0];
    // Drain relies on this: a read from an empty pipe returns at once instead of waiting for the
    // program.
    fcntl(out, F_SETFL, O_NONBLOCK);
    fcntl(err, F_SETFL, O_NONBLOCK);
    return pid > 0;
}

void Program::Drain()
{
    // Both pipes are emptied each time, as a program that fills either of them would block. A loop
    // ends on an empty pipe as well as at end of file.
    char buf[4096];
    ssize_t n;
    while ((n = read(out, buf, sizeof buf)) > 0)
        text.append(buf, (size_t)n);
    while ((n = read(err, buf, sizeof buf)) > 0)
        errors.append(buf, (size_t)n);
}

bool Program::Exited(int *status)
{
    return waitpid(pid, status, WNOHANG) == pid;
}

bool Program::WaitLine(const std::string &line, int timeout_ms)
{
    int st;
    // The wait also ends when the program exits, so the text is searched once more to tell the two
    // apart. Output that came before the call counts too, and the match may be the end of a longer
    // line: "ready" is found in "not ready\n".
    return wait_for([&] {
        Drain();
        return text.find(line + "\n") != std::string::npos || Exited(&st);
    }, timeout_ms) && text.find(line + "\n") != std::string::npos;
}

int Program::Stop(int timeout_ms)
{
    // End of input is the request to finish; no signal is sent unless the time runs out.
    close(in);
    in = -1;
    int st = -1;
    // Output is drained during the wait, because a program still writing could otherwise block and
    // never exit. st is the raw value from waitpid, to be read with WIFEXITED and its like.
    if (!wait_for([&] { Drain(); return Exited(&st); }, timeout_ms)) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
    }
    // Picks up what the program wrote between the last drain and its end.
    Drain();
    pid = -1;
    return st;
}

Program::~Program()
{
    // For a program that Stop did not end, as when an ASSERT left the test early. It is killed at
    // once, without the chance to finish that Stop gives.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (int fd : {in, out, err})
        if (fd >= 0)
            close(fd);
}

}  // namespace kt
