// Round trips of a toolkit message with a 256-byte payload between two
// programs, against a bare ClientMessage round trip between two plain
// windows of the same two programs, measured in the same run.  Prints
// ratios (toolkit time / Xlib time), never bare times.
//
// The answering program is a child process with two connections: panel B,
// whose message callback answers panel A with the same payload, and a
// plain window that sends every ClientMessage it gets straight back.  A
// toolkit round trip: A sends to B, B answers, A's callback sees the
// answer and checks it.  Each toolkit message carries its payload in a
// shared-memory segment besides the X traffic.  The same trips without a
// payload show what the X side of a message costs alone.
//
// Every timed section starts and ends with the server idle on the
// measuring program's connections (XSync), and the answering program has
// answered everything by then; the contenders run interleaved and the
// figures are medians of the per-round ratios.
#include "bench.h"
#include "harness.h"
#include "TK.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int kTrips = 200;
const int kRounds = 15;
const int kPayload = 256;
const long kQuit = -1;     /* bare message word 1: the answering program ends */

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";

using bench::median_ratio;
using bench::timed_idle;

char g_payload[kPayload];
int g_answers = 0;
int g_empty_answers = 0;

/* Panel B: every message goes back to its sender with its payload. */
int b_heard(Ktcore *core, int id, Window from, char *info)
{
    if (id == 1)
        TKsend(core, from, 2, info, info ? kPayload : 0);
    return 0;
}

/* Panel A: counts the answers whose payload came back intact. */
int a_heard(Ktcore *core, int id, Window from, char *info)
{
    (void)core;
    (void)from;
    if (id == 2 && info && memcmp(info, g_payload, kPayload) == 0)
        g_answers++;
    else if (id == 2 && !info)
        g_empty_answers++;
    return 0;
}

// Block for and dispatch one event of root.
void one(Ktroot *root)
{
    XEvent *e = TKevdata();
    XNextEvent(root->dis, e);
    TKevdispatch(root, e);
}

Ktcore *panel(Ktroot *root, int x)
{
    Ktpanel d;
    memset(&d, 0, sizeof d);
    d.type = KWORK;
    d.wx = x;
    d.wy = 0;
    d.ww = 50;
    d.wh = 50;
    d.bg = kWhite;
    d.bd = kBlack;
    Ktcore *c = TKopen(root, 0, &d);
    if (!c || !kt::wait_for([&] {
            while (XPending(root->dis))
                one(root);
            return c->stat == 1;
        }))
        return nullptr;
    return c;
}

XEvent bare_event(Window to, Atom type, long word)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[1] = word;
    e.xclient.data.l[2] = kPayload;
    return e;
}

/*
 * The answering program: panel B and a plain window, their ids written to
 * fd; answers until the plain window gets kQuit.  Its exit status is 0
 * when everything went as planned.
 */
int answer(const char *name, int fd)
{
    Ktroot *root = TKRinit(const_cast<char *>(name));
    Display *d = XOpenDisplay(name);
    if (!root || !d)
        return 1;
    Ktcore *b = panel(root, 100);
    if (!b)
        return 1;
    TKnotify(b, KMESG, (KTfunc)b_heard);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 5, 5, 0, 0, 0);
    XSync(d, False);
    Window ids[2] = {b->kit, w};
    if (write(fd, ids, sizeof ids) != (ssize_t)sizeof ids)
        return 1;
    close(fd);
    for (;;) {
        while (XPending(root->dis))
            one(root);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != ClientMessage)
                continue;
            if (e.xclient.data.l[1] == kQuit) {
                XCloseDisplay(d);
                TKexit(root);
                return 0;
            }
            Window back = (Window)e.xclient.data.l[0];
            XEvent r = bare_event(back, e.xclient.message_type, 2);
            XSendEvent(d, back, False, NoEventMask, &r);
            XFlush(d);
        }
        struct pollfd p[2] = {{ConnectionNumber(root->dis), POLLIN, 0},
                              {ConnectionNumber(d), POLLIN, 0}};
        poll(p, 2, -1);
    }
}

}  // namespace

int main()
{
    const char *name = kt::display24();
    for (int i = 0; i < kPayload; i++)
        g_payload[i] = (char)(i * 31 + 7);

    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        close(fds[0]);
        _exit(answer(name, fds[1]));
    }
    close(fds[1]);
    Window far[2];
    if (read(fds[0], far, sizeof far) != (ssize_t)sizeof far) {
        fprintf(stderr, "the answering program did not start\n");
        return 1;
    }
    close(fds[0]);
    Window far_panel = far[0], far_window = far[1];

    Ktroot *r1 = TKRinit(const_cast<char *>(name));
    Display *d1 = XOpenDisplay(name);
    if (!r1 || !d1) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Ktcore *a = panel(r1, 0);
    if (!a) {
        fprintf(stderr, "cannot open the panel\n");
        return 1;
    }
    TKnotify(a, KMESG, (KTfunc)a_heard);
    Window w1 = XCreateSimpleWindow(d1, DefaultRootWindow(d1), 0, 0, 5, 5, 0, 0, 0);
    XSync(d1, False);
    Atom type = XInternAtom(d1, "_KT_BENCH", False);

    auto bare_trip = [&] {
        XEvent e = bare_event(far_window, type, 1);
        e.xclient.data.l[0] = (long)w1;
        XSendEvent(d1, far_window, False, NoEventMask, &e);
        XFlush(d1);
        do
            XNextEvent(d1, &e);
        while (e.type != ClientMessage);
    };
    auto kit_trips = [&](char *payload, int len, int *answers) {
        for (int i = 0; i < kTrips; i++) {
            int n = *answers;
            TKsend(a, far_panel, 1, payload, len);
            while (*answers == n)
                one(r1);
        }
    };

    std::vector<double> raw, kit, raw2, empty;
    for (int round = 0; round < kRounds; round++) {
        raw.push_back(timed_idle({d1, r1->dis}, [&] {
            for (int i = 0; i < kTrips; i++)
                bare_trip();
        }));
        int before = g_answers;
        kit.push_back(timed_idle({d1, r1->dis}, [&] { kit_trips(g_payload, kPayload, &g_answers); }));
        raw2.push_back(timed_idle({d1, r1->dis}, [&] {
            for (int i = 0; i < kTrips; i++)
                bare_trip();
        }));
        int before_empty = g_empty_answers;
        empty.push_back(timed_idle({d1, r1->dis}, [&] { kit_trips(nullptr, 0, &g_empty_answers); }));
        if (g_answers - before != kTrips || g_empty_answers - before_empty != kTrips) {
            fprintf(stderr, "answers lost\n");
            return 1;
        }
    }

    XEvent quit = bare_event(far_window, type, kQuit);
    XSendEvent(d1, far_window, False, NoEventMask, &quit);
    XFlush(d1);
    int st = -1;
    bool clean = waitpid(child, &st, 0) == child && WIFEXITED(st) && WEXITSTATUS(st) == 0;

    printf("round trips per round: %d, rounds: %d, payload %d bytes, between two programs"
           " (medians of per-round ratios)\n", kTrips, kRounds, kPayload);
    printf("TKsend round trip / bare ClientMessage round trip: %.2f\n", median_ratio(kit, raw));
    printf("  the same without a payload (the X side alone): %.2f\n", median_ratio(empty, raw2));
    XCloseDisplay(d1);
    TKexit(r1);
    if (!clean) {
        fprintf(stderr, "the answering program failed (status %d)\n", st);
        return 1;
    }
    return 0;
}
