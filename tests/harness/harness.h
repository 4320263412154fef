/*
 * harness.h - what the toolkit's tests share: private X servers, XTest
 * input, pixel readback and waiting for a condition with a deadline.
 *
 * A test process starts its own Xvfb the first time it asks for a display
 * (display numbers come from -displayfd, never fixed) and stops it when the
 * process ends.  The depth-8 PseudoColor server is a separate one.
 */
#ifndef BREVIX_TEST_HARNESS_H
#define BREVIX_TEST_HARNESS_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace kt {

/* One private X server.  Stopped (SIGTERM, then reaped) by its destructor. */
class Xvfb {
public:
    /* screen: the -screen 0 argument, e.g. "1280x1024x24"; extra: more args */
    explicit Xvfb(const std::string &screen, const std::vector<std::string> &extra = {});
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;
    const std::string &name() const { return name_; }   /* ":N" */
    pid_t pid() const { return pid_; }
private:
    pid_t pid_ = -1;
    pid_t owner_ = -1;
    std::string name_;
};

/* The process's 1280x1024x24 server, started on first use; DISPLAY is set
   to it so that TKinit() finds it. */
const char *display24();
/* A 1024x768 depth-24 server (design-screen scaling tests). */
const char *display1024();
/* A 1024x768 depth-8 PseudoColor server. */
const char *display8();

/* Poll cond every few milliseconds, processing nothing else, until it holds
   or timeout_ms has passed.  Returns the last value of cond. */
bool wait_for(const std::function<bool()> &cond, int timeout_ms = 5000);

/* Wait until the server has the window mapped and viewable. */
bool wait_viewable(Display *d, Window w, int timeout_ms = 5000);

/* XTest input; every call flushes and syncs. */
void move_to(Display *d, int x, int y);
void button(Display *d, int button, bool press);
void click(Display *d, int x, int y, int button = 1);
void key(Display *d, KeySym sym, bool press);
void tap(Display *d, KeySym sym);

/* Pixel readback from any drawable (window or pixmap). */
unsigned long pixel(Display *d, Drawable dr, int x, int y);
/* Root-relative position of a window's origin (inside its border). */
void root_position(Display *d, Window w, int *x, int *y);
/* Window attributes, synchronously. */
XWindowAttributes attributes(Display *d, Window w);

/* A temporary directory removed with its contents by the destructor. */
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
private:
    std::string path_;
};

/* Run a shell command, capture its standard output; *status gets the
   exit status when not NULL. */
std::string run(const std::string &cmd, int *status = nullptr);

/* Write text to a file (truncating). */
void write_file(const std::string &path, const std::string &text);
std::string read_file(const std::string &path);

/* A program run by /bin/sh as "exec command" with the given environment
   added, its standard input kept open until Stop and its standard output
   and error collected into text and errors (Drain reads what has come).
   The destructor kills it when it still runs. */
struct Program {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    std::string text, errors;

    bool Start(const std::string &command,
               const std::vector<std::pair<std::string, std::string>> &env);
    void Drain();
    bool Exited(int *status);
    /* Waits until the program has written the line (or ended). */
    bool WaitLine(const std::string &line, int timeout_ms = 10000);
    /* Closes its input (it then ends; killed after timeout_ms) and returns
       its exit status. */
    int Stop(int timeout_ms);
    ~Program();
};

/* Sets an environment variable for the lifetime of the object, then puts
   back the previous value (or unsets it). */
class EnvVar {
public:
    EnvVar(const char *name, const char *value);   /* value NULL: unset */
    ~EnvVar();
private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace kt

/* ---- Wnn conversion server, bell events, private namespaces ---- */
namespace kt {

/* The Wnn server of this test run: JSERVER when it is set (tools/
   with-services.sh starts one for the whole run), else a private jserver
   started on first use for this process (a temporary jserver_dir with the
   system dictionaries linked and an empty usr/, a free server number) and
   stopped when the process ends.  JSERVER is set to the name returned,
   e.g. "localhost:117".  Throws when no server can be started. */
std::string jserver();

/* A private jserver of its own (what jserver() uses): started by the
   constructor on the given server number (TCP port 22273 + number; a free
   one when negative), which throws when it cannot start one; stopped by
   stop() or the destructor, and in any case when the test process ends. */
class Jserver {
public:
    explicit Jserver(int number = -1);
    ~Jserver();
    Jserver(const Jserver &) = delete;
    Jserver &operator=(const Jserver &) = delete;
    const std::string &name() const { return name_; }   /* "localhost:N" */
    std::string log() const { return dir_ + "/log"; }    /* the server's log */
    void stop();
private:
    pid_t pid_ = -1;
    std::string dir_;
    std::string name_;
};

/* Held while a test opens or closes a Wnn environment.  jserver shares an
   environment among the clients that name it and sets it up (dictionaries,
   frequency files) only for the first, so a client that opens it while
   another is still setting it up, or taking it down, gets a half-made one;
   and every test names it after the same user.  The lock (flock on a file
   in /dev/shm, else /tmp) is shared by all test processes on the machine,
   also those with a private /tmp. */
class WnnLock {
public:
    WnnLock();
    ~WnnLock();
    WnnLock(const WnnLock &) = delete;
    WnnLock &operator=(const WnnLock &) = delete;
private:
    int fd_ = -1;
};

/* Counts XKB bell notifications of a display, seen on a connection of
   its own. */
class BellWatch {
public:
    /* rings: the connection whose bells are counted, synced by count()
       (a bell rung while dispatching can still sit in its output buffer,
       or be unread by the server when this watcher's own sync returns);
       NULL when the caller syncs that connection itself. */
    explicit BellWatch(const char *display, Display *rings = nullptr);
    ~BellWatch();
    BellWatch(const BellWatch &) = delete;
    BellWatch &operator=(const BellWatch &) = delete;
    /* Bells received so far; syncs first, so every request that other
       connections have flushed and synced has been counted. */
    int count();
private:
    Display *rings_ = nullptr;
    Display *d_ = nullptr;
    int event_ = -1;
    int n_ = 0;
};

/* What a body run by isolated() returned. */
struct Isolated {
    bool available = false;     /* namespaces could be made */
    int status = -1;            /* exit status of the child */
    std::string out;            /* the body's result */
};

/* Run body in a forked child that has a mount namespace of its own:
   every (source, target) of binds is bind-mounted over target, a fresh
   tmpfs is mounted over each directory of tmpfs, and /tmp is an empty
   tmpfs.  With no_network the child also has its own network namespace
   (loopback down: nothing is reachable).  Uses a user namespace when the
   process is not privileged.  The result has available false when the
   namespaces cannot be made here. */
Isolated isolated(const std::function<std::string()> &body,
                  const std::vector<std::pair<std::string, std::string>> &binds = {},
                  const std::vector<std::string> &tmpfs = {}, bool no_network = false);

}  // namespace kt

/* ---- X input method server ---- */
namespace kt {

/* An X input method server (kinput2 converting through the run's Wnn
   server) on one X display.  The constructor starts it in the ja_JP.eucJP
   locale and waits until the display's XIM_SERVERS lists
   "@server=kinput2"; it throws when the server cannot be started or does
   not register in time.  Clients reach it with XMODIFIERS=@im=kinput2.
   Stopped by stop() or the destructor, in any case with the test
   process. */
class Kinput2 {
public:
    explicit Kinput2(const char *display);
    /* The same, converting through the Wnn server named (e.g. the name of
       a kt::Jserver of the test's own, which the test can stop). */
    Kinput2(const char *display, const std::string &jserver);
    ~Kinput2();
    Kinput2(const Kinput2 &) = delete;
    Kinput2 &operator=(const Kinput2 &) = delete;
    pid_t pid() const { return pid_; }
    /* SIGKILL, then reaped: the server goes away without a word. */
    void kill9();
    void stop();
private:
    pid_t pid_ = -1;
};

/* Whether the display's XIM_SERVERS property lists the server name,
   e.g. "@server=kinput2". */
bool xim_server_listed(const char *display, const char *server);

/* Whether kinput2 is installed here. */
bool have_kinput2();

}  // namespace kt

/* ---- Running a body that may hang or crash ---- */
namespace kt {

/* What a body run by watchdog() did. */
struct Watched {
    bool finished = false;      /* it returned before the limit */
    int status = -1;            /* exit status, or 128 + signal when killed */
    std::string out;            /* the body's result */
};

/* Run body in a forked child and wait for it at most limit_ms; a child
   still running then is killed (finished false).  A crash of the body
   ends only the child.  The child leaves with _exit: it never touches the
   parent's X connections or servers on its way out, and should open its
   own connection when it needs one. */
Watched watchdog(const std::function<std::string()> &body, int limit_ms = 60000);

}  // namespace kt

#endif
