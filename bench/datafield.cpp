// The cost of one typed character in a single-line data field: an XTest
// key press and release, its key event read and dispatched, the character
// inserted and the field redrawn, against raw Xlib drawing the field's
// new text (a filled box and an image string) in the same run.  Prints the
// median of per-round ratios (toolkit time / Xlib time), never bare times.
// Every timed section starts and ends with the server idle.
#include "bench.h"
#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kChars = 30;      // characters typed per round
const int kRounds = 15;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kLight[] = "#230230230";
char kDark[] = "#100100100";

using bench::median;
using kt::pump;

}  // namespace

int main()
{
    kt::display24();
    Ktroot *root = TKinit();
    if (!root) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Ktpanel desc;
    memset(&desc, 0, sizeof desc);
    desc.type = KWORK;
    desc.ww = 400;
    desc.wh = 120;
    desc.bg = kWhite;
    desc.bd = kBlack;
    Ktcore *core = TKopen(root, 0, &desc);
    if (!core || !kt::wait_for([&] {
            pump(root);
            return core->stat == 1 && core->inf->flv == 1;
        })) {
        fprintf(stderr, "cannot open the panel\n");
        return 1;
    }
    Display *dis = root->dis;
    static char var[128] = "";
    Ktidata f;
    memset(&f, 0, sizeof f);
    f.hed.type = KOIDATA;
    f.hed.flag = 1;
    f.mode = 1 | 16;
    f.x = 10;
    f.y = 10;
    f.w = 360;
    f.h = 22;
    f.c = 48;
    f.fc = kBlack;
    f.bc = kWhite;
    f.hc = kLight;
    f.sc = kDark;
    f.posi = 1;
    f.type = 7;
    f.data = (int *)var;
    TKentry(core, 0, &f);
    TKswid(core, 1, &f, -1, 0, 225);
    if (root->input != (QID)f.event) {
        fprintf(stderr, "the field did not take the input\n");
        return 1;
    }

    // the baseline draws into a plain window of the same size
    Window plain = XCreateSimpleWindow(dis, root->root, 0, 200, 400, 120, 0, 0,
                                       WhitePixel(dis, root->scr));
    XMapWindow(dis, plain);
    kt::wait_viewable(dis, plain);
    GC gc = XCreateGC(dis, plain, 0, NULL);
    Ktfinf *font = &root->fnt[0];
    XSetFont(dis, gc, font->fid);
    unsigned long black = BlackPixel(dis, root->scr), white = WhitePixel(dis, root->scr);

    KeyCode key = XKeysymToKeycode(dis, XK_a);
    KeyCode back = XKeysymToKeycode(dis, XK_BackSpace);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; round++) {
        double tk = 0, xlib = 0;
        for (int i = 0; i < kChars; i++) {
            size_t want = strlen(f.inf->text) + 1;
            XSync(dis, False);
            double t0 = bench::now();
            XTestFakeKeyEvent(dis, key, True, CurrentTime);
            XTestFakeKeyEvent(dis, key, False, CurrentTime);
            XSync(dis, False);
            while (strlen(f.inf->text) < want) {
                XEvent e;
                XNextEvent(dis, &e);
                TKevdispatch(root, &e);
            }
            pump(root);
            XSync(dis, False);
            tk += bench::now() - t0;

            std::string text(f.inf->text);
            XSync(dis, False);
            t0 = bench::now();
            XSetForeground(dis, gc, white);
            XFillRectangle(dis, plain, gc, 10, 10, 360, 22);
            XSetForeground(dis, gc, black);
            XSetBackground(dis, gc, white);
            XDrawRectangle(dis, plain, gc, 10, 10, 359, 21);
            XDrawImageString(dis, plain, gc, 11, 14 + font->oy, text.c_str(), (int)text.size());
            XDrawRectangle(dis, plain, gc, 11 + (int)text.size() * font->w, 14, font->w - 1,
                           font->h - 1);
            XSync(dis, False);
            xlib += bench::now() - t0;
        }
        ratios.push_back(tk / xlib);
        // empty the field again, untimed
        for (int i = 0; i < kChars; i++) {
            XTestFakeKeyEvent(dis, back, True, CurrentTime);
            XTestFakeKeyEvent(dis, back, False, CurrentTime);
        }
        XSync(dis, False);
        kt::wait_for([&] {
            pump(root);
            return f.inf->text[0] == '\0';
        });
    }
    printf("characters per round: %d, rounds: %d (median of per-round ratios)\n", kChars, kRounds);
    printf("typed character, key event to redrawn field / Xlib drawing the text: %.2f\n",
           median(ratios));
    TKswid(core, -1, &f, 0, 0, 0);
    TKdelete(core, 0, &f);
    XFreeGC(dis, gc);
    XDestroyWindow(dis, plain);
    TKexit(root);
    return 0;
}
