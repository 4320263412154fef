// A table of N lines by 10 columns of integer cells (N = 100, 1000 and
// 4000), in both table forms: the first form, and the second form with a
// fixed heading line and a moving heading column that scrolls with the
// body.  One page step of its vertical bar, an XTest press and release in
// the bar's trough read and dispatched until the body has moved and been
// drawn; and entering the table into an open panel until its first paint.
// Baselines measured in the same run, interleaved round by round: raw Xlib
// drawing the same page of cell texts with its rules, and, where the build
// found it, FLTK's Fl_Table scrolled by a press in its own bar's trough.
// Prints medians of per-round ratios, never bare times; every timed section
// starts and ends with the server idle.  A step that costs the same at
// every N shows that the work follows the screen, not the table.
#include "bench.h"
#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef BENCH_FLTK
#include <FL/Fl.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#endif

namespace {

const int kCols = 10;
const int kShown = 20;      // body lines in view
const int kSteps = 3;       // page steps per round, from the top
const int kRounds = 15;
const int kLaunchRounds = 9;

char kFace[] = "#255255255";
char kLight[] = "#220220220";
char kDark[] = "#100100100";
char kRule[] = "#000000255";
char kInk[] = "#000000000";
char kEmpty[] = "";

using bench::median_ratio;
using kt::pump;

int value_of(int line, int clum) { return line * 37 + clum * 1009 - 4000; }

// The table record with its settings and variables.
struct Grid {
    std::vector<Ktcset> cols;
    std::vector<Ktlset> lines;
    std::vector<Ktdset> cells;
    std::vector<int> data;
    Kttable t;

    explicit Grid(int n)
    {
        for (int i = 0; i < kCols; i++)
            cols.push_back({8, 0, kEmpty, kInk, 0});
        cols.push_back({-1, 0, nullptr, nullptr, 0});
        for (int j = 0; j < n; j++)
            lines.push_back({1, 0, kEmpty, kInk, 1});
        lines.push_back({-1, 0, nullptr, nullptr, 0});
        data.resize((size_t)n * kCols);
        for (int j = 0; j < n; j++)
            for (int i = 0; i < kCols; i++) {
                data[(size_t)j * kCols + i] = value_of(j, i);
                cells.push_back({1, 8, 0, kInk, 2, 0, 0, &data[(size_t)j * kCols + i]});
            }
        cells.push_back({-1, 0, 0, nullptr, 0, 0, 0, nullptr});
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.x = 10;
        t.y = 10;
        t.mw = 10;
        t.mh = 20;
        t.vw = 3 + 8 * kCols;
        t.vh = 1 + kShown;
        t.ctc = 1;
        t.ltc = 3;
        t.pc = kFace;
        t.tc = kLight;
        t.bc = kDark;
        t.vc = kRule;
        t.hc = kRule;
        t.cset = cols.data();
        t.lset = lines.data();
        t.dset = cells.data();
    }
};

// The second form: a fixed heading line, a moving heading column of 3
// units that scrolls with the body, and N lines by 10 columns of integer
// cells below and beside them, every cell with its right and bottom rule.
struct Grid2 {
    std::vector<int> cwd, lhd;
    std::vector<Ktdtset> cells;
    std::vector<int> data;
    Kttable2 t;

    explicit Grid2(int n)
    {
        cwd.push_back(3);
        for (int i = 0; i < kCols; i++)
            cwd.push_back(8);
        cwd.push_back(-1);
        for (int j = 0; j <= n; j++)
            lhd.push_back(1);
        lhd.push_back(-1);
        data.resize((size_t)(n + 1) * (kCols + 1));
        for (int j = 0; j <= n; j++)
            for (int i = 0; i <= kCols; i++) {
                size_t k = (size_t)j * (kCols + 1) + i;
                data[k] = j == 0 ? i : i == 0 ? j : value_of(j - 1, i - 1);
                Ktdtset d;
                memset(&d, 0, sizeof d);
                d.dmode = j > 0 && i > 0;
                d.clum = i == 0 ? 3 : 8;
                d.line = 1;
                d.col = kInk;
                d.bcol = j == 0 || i == 0 ? kLight : kFace;
                d.posi = 2;
                d.vc = kRule;
                d.hc = kRule;
                d.data = &data[k];
                cells.push_back(d);
            }
        Ktdtset end;
        memset(&end, 0, sizeof end);
        end.dmode = -1;
        cells.push_back(end);
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE2;
        t.hed.flag = 1;
        t.x = 10;
        t.y = 10;
        t.wh = 1;
        t.mw = 10;
        t.mh = 20;
        t.vw = 3 + 8 * kCols;
        t.vh = 1 + kShown;
        t.cwd = cwd.data();
        t.lhd = lhd.data();
        t.ctl = 1;
        t.mltc = 1;
        t.tc = kLight;
        t.bc = kDark;
        t.sc = kDark;
        t.dtset = cells.data();
    }
};

// What the workload asks of a table of either form.
struct Subject {
    virtual ~Subject() {}
    virtual Ktobj *obj() = 0;
    virtual Ktnsbar *bar() = 0;
    virtual int lpt() = 0;          // the body line shown at the top
    virtual bool built() = 0;
    virtual std::vector<Ktcore *> children() = 0;

    bool painted(Ktroot *root)
    {
        pump(root);
        if (!built())
            return false;
        for (Ktcore *c : children())
            if (c && !(c->stat == 1 && c->inf && c->inf->flv == 1))
                return false;
        return true;
    }
};

struct First : Subject {
    Grid g;
    explicit First(int n) : g(n) {}
    Kttbinf *inf() { return (Kttbinf *)g.t.inf; }
    Ktobj *obj() override { return &g.t.hed; }
    Ktnsbar *bar() override { return TKtablsbar(&g.t, 0); }
    int lpt() override { return inf()->lpt; }
    bool built() override { return inf() != nullptr; }
    std::vector<Ktcore *> children() override
    {
        return {inf()->ctcore, inf()->ltcore, inf()->tbcore};
    }
};

struct Second : Subject {
    Grid2 g;
    explicit Second(int n) : g(n) {}
    Kttb2inf *inf() { return (Kttb2inf *)g.t.inf; }
    Ktobj *obj() override { return &g.t.hed; }
    Ktnsbar *bar() override { return TKtbl2sbar(&g.t, 0); }
    int lpt() override { return inf()->lpt; }
    bool built() override { return inf() != nullptr; }
    std::vector<Ktcore *> children() override
    {
        return {inf()->ctcore, inf()->ltcore, inf()->tbcore};
    }
};

// Press and release a button at the root position of (x, y) in window w.
void press_at(Display *d, Window w, int x, int y, unsigned button = 1)
{
    int rx = 0, ry = 0;
    kt::root_position(d, w, &rx, &ry);
    XTestFakeMotionEvent(d, -1, rx + x, ry + y, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XFlush(d);
}

// The raw contender: the same page of texts and rules drawn with Xlib
// into a pixmap of the body's size (nothing of it clipped away).
struct Raw {
    Display *d;
    Pixmap w;
    GC gc;
    XFontStruct *font;
    unsigned long ink, rule, face;
    int top = 0;

    Raw(Display *dis, Window parent, Ktfinf *f) : d(dis)
    {
        w = XCreatePixmap(d, parent, 830, 20 + 20 * kShown, (unsigned)DefaultDepth(d, 0));
        gc = XCreateGC(d, w, 0, NULL);
        font = XQueryFont(d, f->fid);
        XSetFont(d, gc, f->fid);
        XColor c;
        XParseColor(d, DefaultColormap(d, 0), "#0000ff", &c);
        XAllocColor(d, DefaultColormap(d, 0), &c);
        rule = c.pixel;
        ink = BlackPixel(d, 0);
        face = WhitePixel(d, 0);
    }
    ~Raw()
    {
        XFreeFontInfo(NULL, font, 0);
        XFreeGC(d, gc);
        XFreePixmap(d, w);
    }
    void page(int first)
    {
        XSetForeground(d, gc, face);
        XFillRectangle(d, w, gc, 30, 20, 800, 20 * kShown);
        XSetForeground(d, gc, ink);
        char buf[32];
        for (int j = 0; j < kShown; j++)
            for (int i = 0; i < kCols; i++) {
                int n = snprintf(buf, sizeof buf, "%d", value_of(first + j, i));
                int tw = XTextWidth(font, buf, n);
                XDrawString(d, w, gc, 30 + i * 80 + 79 - tw, 20 + j * 20 + 15, buf, n);
            }
        XSetForeground(d, gc, rule);
        for (int i = 0; i <= kCols; i++)
            XDrawLine(d, w, gc, 30 + i * 80 - 1, 20, 30 + i * 80 - 1, 19 + 20 * kShown);
        for (int j = 0; j <= kShown; j++)
            XDrawLine(d, w, gc, 30, 20 + j * 20 - 1, 829, 20 + j * 20 - 1);
    }
};

#ifdef BENCH_FLTK
// FLTK's table: the same grid of right-aligned numbers with rules.
class FlGrid : public Fl_Table {
public:
    FlGrid(int x, int y, int w, int h, int n) : Fl_Table(x, y, w, h)
    {
        rows(n);
        cols(kCols);
        col_width_all(80);
        row_height_all(20);
        col_header(1);
        row_header(1);
        row_header_width(30);
        col_header_height(20);
        end();
    }
    Fl_Scrollbar *bar() { return vscrollbar; }

protected:
    void draw_cell(TableContext context, int r, int c, int x, int y, int w, int h) override
    {
        switch (context) {
        case CONTEXT_STARTPAGE:
            fl_font(FL_HELVETICA, 12);
            return;
        case CONTEXT_COL_HEADER:
        case CONTEXT_ROW_HEADER:
            fl_push_clip(x, y, w, h);
            fl_draw_box(FL_THIN_UP_BOX, x, y, w, h, FL_GRAY);
            fl_pop_clip();
            return;
        case CONTEXT_CELL: {
            char buf[32];
            snprintf(buf, sizeof buf, "%d", value_of(r, c));
            fl_push_clip(x, y, w, h);
            fl_color(FL_WHITE);
            fl_rectf(x, y, w, h);
            fl_color(FL_BLACK);
            fl_draw(buf, x, y, w - 1, h, FL_ALIGN_RIGHT);
            fl_color(FL_BLUE);
            fl_rect(x, y, w, h);
            fl_pop_clip();
            return;
        }
        default:
            return;
        }
    }
};

void fl_pump()
{
    Fl::check();
    Fl::flush();
}
#endif

}  // namespace

int main()
{
    kt::display24();
    Ktroot *root = TKinit();
    if (!root) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Display *dis = root->dis;
    Ktpanel desc;
    memset(&desc, 0, sizeof desc);
    desc.type = KWORK;
    desc.wx = 0;
    desc.wy = 0;
    desc.ww = 880;
    desc.wh = 40 + 20 * (kShown + 1);
    desc.bg = kFace;
    desc.bd = kInk;
    Ktcore *core = TKopen(root, 0, &desc);
    if (!core || !kt::wait_for([&] {
            pump(root);
            return core->stat == 1 && core->inf->flv == 1;
        })) {
        fprintf(stderr, "cannot open the panel\n");
        return 1;
    }
    // the raw program's pixmap and GC go before the display closes
    std::unique_ptr<Raw> raw_program(new Raw(dis, root->root, &root->fnt[0]));
    Raw &raw = *raw_program;
#ifdef BENCH_FLTK
    fl_open_display();
    Display *fd = fl_display;
    Fl_Window *flwin = new Fl_Window(0, desc.wh + 40, 880, desc.wh);
    flwin->end();
    flwin->show();
    while (!flwin->shown() || !flwin->visible_r())
        Fl::wait(0.01);
    fl_pump();
#endif

    printf("table of N lines by %d integer cells, %d lines in view; medians of per-round "
           "ratios\n", kCols, kShown);
    for (int form : {1, 2})
    for (int n : {100, 1000, 4000}) {
        std::unique_ptr<Subject> g(form == 1 ? (Subject *)new First(n) : new Second(n));
        std::vector<double> kit_step, raw_step, kit_launch, raw_launch;
#ifdef BENCH_FLTK
        std::vector<double> fl_step, fl_launch;
        FlGrid *flt = nullptr;
#endif
        // launch: entering the table into the open panel until its first
        // paint, against the raw program's first page (and FLTK's table
        // added to its open window and shown)
        for (int round = 0; round < kLaunchRounds; round++) {
            if (round > 0) {
                TKdelete(core, 0, g->obj());
                pump(root);
            }
            kit_launch.push_back(bench::timed_idle({dis}, [&] {
                TKentry(core, 0, g->obj());
                bench::wait_events(dis, [&] { return g->painted(root); });
            }));
            raw_launch.push_back(bench::timed_idle({dis}, [&] { raw.page(0); }));
#ifdef BENCH_FLTK
            if (flt) {
                flwin->remove(flt);
                delete flt;
                fl_pump();
            }
            fl_launch.push_back(bench::timed_idle({fd}, [&] {
                flt = new FlGrid(10, 10, 830 + 17, 20 * (kShown + 1) + 2, n);
                flwin->add(flt);
                flt->redraw();
                fl_pump();
            }));
#endif
        }
        Ktnsbar *bar = g->bar();
        if (!bar || !bar->event) {
            fprintf(stderr, "the table has no vertical bar\n");
            return 1;
        }
        for (int round = 0; round < kRounds; round++) {
            for (int s = 0; s < kSteps; s++) {
                int before = g->lpt();
                // the kit's bar pages forward with button 3 anywhere in its
                // trough
                Ktevnsb *ev = bar->event;
                int y = ev->y + ev->p0 + ev->pl / 2;
                kit_step.push_back(bench::timed_idle({dis}, [&] {
                    press_at(dis, core->kit, ev->x + ev->w / 2, y, 3);
                    if (!bench::wait_events(dis, [&] {
                            pump(root);
                            return g->lpt() != before;
                        }, 2000)) {
                        fprintf(stderr, "the table did not scroll (bar area %d,%d %dx%d)\n",
                                ev->x, ev->y, ev->w, ev->h);
                        exit(1);
                    }
                    pump(root);
                }));
                // let the release arrive and stop the repeat, untimed
                XSync(dis, False);
                pump(root);
                int first = g->lpt();
                raw_step.push_back(bench::timed_idle({dis}, [&] { raw.page(first); }));
#ifdef BENCH_FLTK
                // FLTK's bar pages forward with button 1 below its thumb
                Fl_Scrollbar *fb = flt->bar();
                int fbefore = (int)fb->value();
                int fy = fb->y() + fb->h() - fb->w() - 2;
                fl_step.push_back(bench::timed_idle({fd}, [&] {
                    press_at(fd, fl_xid(flwin), fb->x() + fb->w() / 2, fy);
                    double t0 = bench::now();
                    while ((int)fb->value() == fbefore) {
                        Fl::wait(0.001);
                        if (bench::now() - t0 > 2) {
                            fprintf(stderr, "the FLTK table did not scroll (bar %d,%d %dx%d, "
                                    "value %d, press at %d)\n", fb->x(), fb->y(), fb->w(),
                                    fb->h(), fbefore, fy);
                            exit(1);
                        }
                    }
                    fl_pump();
                }));
                XSync(fd, False);
                fl_pump();
#endif
            }
            // back to the top, untimed: the kit's bar with button 1, FLTK's
            // table by its position
            Ktevnsb *ev = bar->event;
            while (g->lpt() > 0) {
                int before = g->lpt();
                press_at(dis, core->kit, ev->x + ev->w / 2, ev->y + ev->p0 + ev->pl / 2, 1);
                kt::wait_for([&] {
                    pump(root);
                    return g->lpt() != before;
                }, 2000);
                XSync(dis, False);
                pump(root);
            }
#ifdef BENCH_FLTK
            flt->row_position(0);
            fl_pump();
            XSync(fd, False);
#endif
        }
        printf("%s form, %5d lines: page step / raw Xlib page %.2f", form == 1 ? "first" : "second",
               n, median_ratio(kit_step, raw_step));
#ifdef BENCH_FLTK
        printf(", / Fl_Table step %.2f", median_ratio(kit_step, fl_step));
#endif
        printf("; entry to first paint / raw Xlib page %.2f", median_ratio(kit_launch, raw_launch));
#ifdef BENCH_FLTK
        printf(", / Fl_Table %.2f", median_ratio(kit_launch, fl_launch));
        flwin->remove(flt);
        delete flt;
        fl_pump();
#endif
        printf("\n");
        fflush(stdout);
        TKdelete(core, 0, g->obj());
        pump(root);
    }
    raw_program.reset();
    TKexit(root);
    return 0;
}
