// Displaying a line chart of 10,000 values (kind 1: the points recomputed
// from the values, clipped and drawn as one graph line) against raw Xlib
// drawing the same polyline with XDrawLines, in the same run.  Checks once
// that both leave the same pixels, then prints the median of the
// interleaved per-round ratios (chart display time / XDrawLines time),
// never bare times.  Every timed section starts and ends with the server
// idle; both draw with a GC of the same line width, style and function
// and send the polyline as one request.
#include "bench.h"
#include "harness.h"
#include "toolkit.h"
#include "TKgraph.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" void *pr_malloc(size_t size)
{
    void *p = calloc(1, size ? size : 1);
    if (!p)
        abort();
    return p;
}

namespace {

const int kValues = 10000;
const int kRounds = 31;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kColour[] = "#000000255";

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
    desc.ww = 1200;
    desc.wh = 400;
    desc.bg = kWhite;
    desc.bd = kBlack;
    Ktcore *core = TKopen(root, 0, &desc);
    if (!core || !kt::wait_for([&] {
            kt::pump(root);
            return core->stat == 1 && core->inf->flv == 1;
        })) {
        fprintf(stderr, "cannot open the panel\n");
        return 1;
    }
    Display *dis = root->dis;
    Window win = core->kit;

    // a wave across 10,000 columns (the window shows the first 1200),
    // inside the band rows 20..379
    static int values[kValues];
    for (int i = 0; i < kValues; i++)
        values[i] = (int)(500 + 450 * std::sin(i / 37.0) * std::cos(i / 511.0));
    static Ktgrcnt cnt;
    cnt.core = core;
    cnt.back = KTGRNOBACK;
    static Ktgrline chart;
    chart.hed.kind = 1;
    chart.x = 0;
    chart.y = 379;
    chart.w = kValues;
    chart.h = 360;
    chart.max = 1000;
    chart.min = 0;
    chart.step = 1;
    chart.col = kColour;
    chart.n = kValues;
    chart.data = values;
    TKgrentry(&cnt, 0, &chart, 0);
    Ktline *line = (Ktline *)chart.hed.obj[0];
    if (!line || line->pc != kValues) {
        fprintf(stderr, "the chart did not build %d points\n", kValues);
        return 1;
    }

    // the raw contender draws the same polyline
    std::vector<XPoint> pts((size_t)kValues);
    const Ktptgr *gp = (const Ktptgr *)line->pt;
    for (int i = 0; i < kValues; i++) {
        pts[(size_t)i].x = gp[i].x;
        pts[(size_t)i].y = gp[i].y;
    }
    GC gc = XCreateGC(dis, win, 0, NULL);
    XColor c;
    XParseColor(dis, root->cmap, "#0000ff", &c);
    XAllocColor(dis, root->cmap, &c);
    XSetForeground(dis, gc, c.pixel);

    // the same pixels: the raw drawing kept in a pixmap against what the
    // chart leaves in the window
    Pixmap kept = XCreatePixmap(dis, win, (unsigned)desc.ww, (unsigned)desc.wh,
                                (unsigned)root->dep);
    XClearWindow(dis, win);
    XDrawLines(dis, win, gc, pts.data(), kValues, CoordModeOrigin);
    XCopyArea(dis, win, kept, gc, 0, 0, (unsigned)desc.ww, (unsigned)desc.wh, 0, 0);
    XClearWindow(dis, win);
    TKgrdisplay(&cnt, 0, &chart, 0);
    int fx = 0, fy = 0;
    long diff = bench::pixel_differences(dis, win, 0, 0, kept, 0, 0, (unsigned)desc.ww,
                                         (unsigned)desc.wh, &fx, &fy);
    XFreePixmap(dis, kept);
    if (diff) {
        fprintf(stderr, "the baseline's pixels differ from the chart's in %ld places"
                        " (first at %d, %d)\n", diff, fx, fy);
        return 1;
    }

    // each round times both on a cleared window, the raw drawing first in
    // even rounds and second in odd ones, so neither always follows the
    // other's work
    // the chart's GC as its display leaves it draws lines as the raw one
    XGCValues mine, theirs;
    const unsigned long kLineState = GCFunction | GCPlaneMask | GCLineWidth | GCLineStyle |
                                     GCCapStyle | GCJoinStyle | GCFillStyle;
    if (!XGetGCValues(dis, core->gc, kLineState, &mine) ||
        !XGetGCValues(dis, gc, kLineState, &theirs) || mine.function != theirs.function ||
        mine.plane_mask != theirs.plane_mask || mine.line_width != theirs.line_width ||
        mine.line_style != theirs.line_style || mine.cap_style != theirs.cap_style ||
        mine.join_style != theirs.join_style || mine.fill_style != theirs.fill_style) {
        fprintf(stderr, "the chart draws with other line settings than the baseline\n");
        return 1;
    }

    std::vector<double> raw, shown;
    auto time_raw = [&] {
        XClearWindow(dis, win);
        raw.push_back(bench::timed_idle({dis}, [&] {
            XDrawLines(dis, win, gc, pts.data(), kValues, CoordModeOrigin);
        }));
    };
    auto time_chart = [&] {
        XClearWindow(dis, win);
        shown.push_back(bench::timed_idle({dis}, [&] { TKgrdisplay(&cnt, 0, &chart, 0); }));
    };
    for (int round = 0; round < kRounds; round++) {
        if (round % 2 == 0) {
            time_raw();
            time_chart();
        } else {
            time_chart();
            time_raw();
        }
        kt::pump(root);
    }
    printf("line chart of %d values, %d rounds (median of per-round ratios)\n", kValues,
           kRounds);
    printf("display / XDrawLines: %.2f\n", bench::median_ratio(shown, raw));
    XFreeGC(dis, gc);
    TKexit(root);
    return 0;
}
