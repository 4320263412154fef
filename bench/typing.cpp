// Typing N keys (500, 1000, 2000 and 4000) into a single-line text field,
// end to end: the XTest key presses and releases queued at once, read and
// dispatched until the field holds all N characters and has drawn them.
// The baseline is FLTK's Fl_Input typed the same way in the same run,
// where the build found FLTK; without it the field's cost per key is
// compared across N (a constant cost per key gives ratios near 1).
// Rounds are interleaved; prints medians of per-round ratios, never bare
// times.  Every timed section starts and ends with the server idle.
#include "bench.h"
#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef BENCH_FLTK
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#endif

namespace {

const int kRounds = 7;
const int kMost = 4000;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kLight[] = "#230230230";
char kDark[] = "#100100100";

using bench::median;
using kt::pump;

void type_keys(Display *d, KeyCode key, int n)
{
    for (int i = 0; i < n; i++) {
        XTestFakeKeyEvent(d, key, True, CurrentTime);
        XTestFakeKeyEvent(d, key, False, CurrentTime);
    }
    XFlush(d);
}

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
    desc.wx = 0;
    desc.wy = 0;
    desc.ww = 400;
    desc.wh = 60;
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
    static char var[kMost + 8] = "";
    Ktidata f;
    memset(&f, 0, sizeof f);
    f.hed.type = KOIDATA;
    f.hed.flag = 1;
    f.mode = 1 | 16;
    f.x = 10;
    f.y = 10;
    f.w = 360;
    f.h = 22;
    f.c = kMost + 2;
    f.fc = kBlack;
    f.bc = kWhite;
    f.hc = kLight;
    f.sc = kDark;
    f.posi = 1;
    f.type = 7;
    f.data = (int *)var;
    TKentry(core, 0, &f);
    KeyCode key = XKeysymToKeycode(dis, XK_a);

#ifdef BENCH_FLTK
    fl_open_display();
    Display *fd = fl_display;
    Fl_Window *win = new Fl_Window(0, 200, 400, 60);
    Fl_Input *in = new Fl_Input(10, 10, 360, 22);
    in->maximum_size(kMost + 2);
    win->end();
    win->show();
    while (!win->shown() || !win->visible_r())
        Fl::wait(0.01);
    Fl::check();
    Fl::flush();
#endif

    printf("typing N keys into a single-line field, end to end; medians of per-round ratios\n");
    std::vector<double> per_key_500;
    for (int n : {500, 1000, 2000, 4000}) {
        std::vector<double> kit, fl, ratio;
        for (int round = 0; round < kRounds; round++) {
            // the toolkit's field, emptied and holding the input
            TKswid(core, -1, &f, 0, 0, 0);
            var[0] = '\0';
            TKchidata(core, &f);
            TKswid(core, 1, &f, -1, 0, 225);
            pump(root);
            XSync(dis, False);
            pump(root);
            double t = bench::timed_idle({dis}, [&] {
                type_keys(dis, key, n);
                if (!kt::wait_for([&] {
                        pump(root);
                        return (int)strlen(f.inf->text) >= n;
                    }, 60000)) {
                    fprintf(stderr, "the field took %d of %d keys\n", (int)strlen(f.inf->text),
                            n);
                    exit(1);
                }
                pump(root);
            });
            kit.push_back(t);
#ifdef BENCH_FLTK
            in->value("");
            XSetInputFocus(fd, fl_xid(win), RevertToParent, CurrentTime);
            in->take_focus();
            Fl::check();
            Fl::flush();
            XSync(fd, False);
            Fl::check();
            fl.push_back(bench::timed_idle({fd}, [&] {
                type_keys(fd, key, n);
                double t0 = bench::now();
                while (in->size() < n) {
                    Fl::wait(0.001);
                    if (bench::now() - t0 > 60) {
                        fprintf(stderr, "Fl_Input took %d of %d keys\n", in->size(), n);
                        exit(1);
                    }
                }
                Fl::flush();
            }));
            // back to the toolkit's panel
            XSetInputFocus(dis, core->kit, RevertToParent, CurrentTime);
            XSync(dis, False);
#endif
        }
        if (n == 500)
            for (double t : kit)
                per_key_500.push_back(t / 500);
        std::vector<double> per_key;
        for (size_t i = 0; i < kit.size(); i++)
            per_key.push_back(kit[i] / n);
        printf("%5d keys: cost per key / at 500 keys %.2f", n,
               bench::median_ratio(per_key, per_key_500));
#ifdef BENCH_FLTK
        printf(", / Fl_Input %.2f", bench::median_ratio(kit, fl));
#endif
        printf("\n");
        fflush(stdout);
    }
    TKswid(core, -1, &f, 0, 0, 0);
    TKexit(root);
    return 0;
}
