// Round trips of a toolkit message with a 256-byte payload between two
// panels on separate connections, against a bare ClientMessage round trip
// between two plain windows measured in the same run.  Prints the ratio
// (toolkit time / Xlib time), never bare times.
//
// A toolkit round trip: panel A sends to panel B, B's message callback
// answers A with the same payload, A's callback sees the answer and checks
// it.  Each message carries its payload in a shared-memory segment besides
// the X traffic.  Every timed section starts and ends with the server idle
// on all four connections (XSync); the two contenders run interleaved and
// the figure is the median of the per-round ratios.
#include "bench.h"
#include "harness.h"
#include "TK.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const int kTrips = 200;
const int kRounds = 15;
const int kPayload = 256;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";

using bench::median_ratio;
using bench::timed_idle;

char g_payload[kPayload];
Ktcore *g_a = nullptr;
int g_answers = 0;
int g_questions = 0;

int b_heard(Ktcore *core, int id, Window from, char *info)
{
    (void)from;
    if (id == 1 && info) {
        g_questions++;
        TKsend(core, g_a->kit, 2, info, kPayload);
    }
    return 0;
}

int a_heard(Ktcore *core, int id, Window from, char *info)
{
    (void)core;
    (void)from;
    if (id == 2 && info && memcmp(info, g_payload, kPayload) == 0)
        g_answers++;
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

}  // namespace

int main()
{
    const char *name = kt::display24();
    Ktroot *r1 = TKRinit(const_cast<char *>(name));
    Ktroot *r2 = TKRinit(const_cast<char *>(name));
    if (!r1 || !r2) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Ktcore *a = panel(r1, 0), *b = panel(r2, 100);
    if (!a || !b) {
        fprintf(stderr, "cannot open the panels\n");
        return 1;
    }
    g_a = a;
    TKnotify(a, KMESG, (KTfunc)a_heard);
    TKnotify(b, KMESG, (KTfunc)b_heard);
    for (int i = 0; i < kPayload; i++)
        g_payload[i] = (char)(i * 31 + 7);

    // the bare round trip: two plain windows, one per connection
    Display *d1 = XOpenDisplay(name), *d2 = XOpenDisplay(name);
    if (!d1 || !d2) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Window w1 = XCreateSimpleWindow(d1, DefaultRootWindow(d1), 0, 0, 5, 5, 0, 0, 0);
    Window w2 = XCreateSimpleWindow(d2, DefaultRootWindow(d2), 0, 0, 5, 5, 0, 0, 0);
    XSync(d1, False);
    XSync(d2, False);
    Atom type = XInternAtom(d1, "_KT_BENCH", False);
    auto bare = [&](Display *from, Window to, Display *at) {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[1] = 1;
        e.xclient.data.l[2] = kPayload;
        XSendEvent(from, to, False, NoEventMask, &e);
        XFlush(from);
        XNextEvent(at, &e);
    };

    std::vector<double> raw, kit;
    for (int round = 0; round < kRounds; round++) {
        raw.push_back(timed_idle({d1, d2, r1->dis, r2->dis}, [&] {
            for (int i = 0; i < kTrips; i++) {
                bare(d1, w2, d2);
                bare(d2, w1, d1);
            }
        }));
        int before = g_answers;
        kit.push_back(timed_idle({d1, d2, r1->dis, r2->dis}, [&] {
            for (int i = 0; i < kTrips; i++) {
                int q = g_questions, n = g_answers;
                TKsend(a, b->kit, 1, g_payload, kPayload);
                while (g_questions == q)
                    one(r2);
                while (g_answers == n)
                    one(r1);
            }
        }));
        if (g_answers - before != kTrips) {
            fprintf(stderr, "answers lost\n");
            return 1;
        }
    }
    printf("round trips per round: %d, rounds: %d, payload %d bytes (medians of per-round"
           " ratios)\n", kTrips, kRounds, kPayload);
    printf("TKsend round trip / bare ClientMessage round trip: %.2f\n", median_ratio(kit, raw));
    XCloseDisplay(d1);
    XCloseDisplay(d2);
    TKexit(r2);
    TKexit(r1);
    return 0;
}
