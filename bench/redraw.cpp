// Entering and redrawing 1000 objects through the registry, against the
// same drawing done with raw Xlib calls in the same run.  Prints ratios
// (toolkit time / Xlib time), never bare times.
//
// Kinds measured: filled rectangles (RECT style 0), two-point lines
// (LINE), filled ellipses (ARC mode 0), filled triangles (POLY mode 0) and
// filled circle marks (MARK), one-line image texts (TEXT mode 1) and
// scrolling texts (STEXT: frame, child-window viewport and horizontal
// scroll bar, against raw Xlib drawing the string they show) and push
// buttons with text labels (BUTN: face, two bevels and the label), and a
// 20 x 50 table (TABLE: titles, child windows, bars and 1000 cells,
// against raw Xlib drawing the same grid of numbers and rules), and a
// 50 x 200 second-form table (TABLE2) scrolled a page down and back by its
// vertical bar, against raw Xlib drawing the visible grid of cells (their
// backgrounds, numbers and rules) twice.  Every
// timed section starts and ends with the server idle (XSync), so the
// server's work is inside the measurement on both sides and nothing of one
// section is left for the next.  The contenders run interleaved, round by
// round; the figures are medians of the per-round ratios.  Before timing,
// each kind whose baseline is meant to draw the toolkit's pixels is
// checked once: the raw drawing and the toolkit's drawing must leave the
// same pixels in the window.
//
// Client instructions per object (not part of the run): with
//   valgrind --tool=callgrind --toggle-collect='*baseline_pass*' bench_redraw BUTN
//   valgrind --tool=callgrind --toggle-collect='*redraw_pass*' bench_redraw BUTN
// the collected instructions divided by kObjects * rounds are the client's
// cost per object of the raw drawing and of the toolkit's redraw.
#include "bench.h"
#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const int kObjects = 1000;
const int kRounds = 15;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kColour[] = "#000000255";
char kLabel[] = "Brevix 123";
char kLong[] = "Brevix 1234567890";
char kLight[] = "#230230230";
char kDark[] = "#100100100";
char kFace[] = "#192192192";
char kShade[] = "#128128128";

using bench::median_ratio;
using bench::timed_idle;

using kt::pump;

struct Place {
    int x, y;
};

Place place(int i)
{
    return {(i * 37) % 560, (i * 53) % 360};
}

struct Kind {
    const char *name;
    std::function<Ktobj *(int)> obj;
    std::function<void(int)> raw;
    std::function<bool()> settled;     /* ready for the redraw */
    bool same_pixels;                  /* the baseline draws the toolkit's pixels */
};

/* The timed passes, kept out of line so that callgrind can collect each
   alone (--toggle-collect); the empty statement at the end keeps the last
   call from becoming a jump, which would hide the pass's return. */
#define PASS_END __asm__ __volatile__("" ::: "memory")

__attribute__((noinline)) void baseline_pass(Display *dis, Kind &k)
{
    for (int i = 0; i < kObjects; i++)
        k.raw(i);
    XFlush(dis);
    PASS_END;
}

__attribute__((noinline)) void enter_pass(Ktcore *core, Kind &k)
{
    for (int i = 0; i < kObjects; i++)
        TKentry(core, 0, k.obj(i));
    PASS_END;
}

__attribute__((noinline)) void redraw_pass(Ktcore *core)
{
    TKdisplay(core, 2, NULL);
    PASS_END;
}

/*
 * A table of 20 columns by 50 lines of int cells, larger than its view
 * (title bands, child windows and both bars), entered and redrawn, against
 * raw Xlib drawing the same grid: every cell's right-aligned number and
 * the rules between the columns and the lines.
 */
template <class Clear, class Remove>
void table_section(Ktroot *root, Ktcore *core, Display *dis, Drawable dst, GC gc, Ktfinf *font,
                   unsigned long ink, unsigned long white, Clear clear, Remove remove_all)
{
    const int cols = 20, rows = 50, U = 10, H = 20, cw = 5;
    static char kRuleColour[] = "#000000255";
    std::vector<Ktcset> cset(cols + 1);
    std::vector<Ktlset> lset(rows + 1);
    std::vector<Ktdset> dset(cols * rows + 1);
    std::vector<int> data(cols * rows);
    for (int i = 0; i < cols; i++)
        cset[i] = {cw, 0, nullptr, kBlack, 0};
    cset[cols] = {-1, 0, nullptr, nullptr, 0};
    for (int j = 0; j < rows; j++)
        lset[j] = {1, 0, nullptr, kBlack, 0};
    lset[rows] = {-1, 0, nullptr, nullptr, 0};
    for (int k = 0; k < cols * rows; k++) {
        data[k] = k;
        dset[k] = {1, 6, 0, kColour, 2, 0, 0, &data[k]};
    }
    dset[cols * rows] = {-1, 0, 0, nullptr, 0, 0, 0, nullptr};
    Kttable t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOTABLE;
    t.hed.flag = 1;
    t.x = 0;
    t.y = 0;
    t.mw = U;
    t.mh = H;
    t.vw = 60;
    t.vh = 20;
    t.pc = kWhite;
    t.tc = kLight;
    t.bc = kDark;
    t.vc = kRuleColour;
    t.hc = kRuleColour;
    t.cset = cset.data();
    t.lset = lset.data();
    t.dset = dset.data();
    XColor rc;
    XParseColor(dis, root->cmap, "#0000ff", &rc);
    XAllocColor(dis, root->cmap, &rc);
    std::vector<XSegment> rules;
    for (int i = 1; i < cols; i++)
        rules.push_back({(short)(U * cw * i - 1), 0, (short)(U * cw * i - 1),
                         (short)(H * rows - 2)});
    for (int j = 1; j < rows; j++)
        rules.push_back({0, (short)(H * j - 1), (short)(U * cw * cols - 2), (short)(H * j - 1)});
    auto raw = [&] {
        XSetFunction(dis, gc, GXcopy);
        XSetFillStyle(dis, gc, FillSolid);
        XSetFont(dis, gc, font->fid);
        XSetForeground(dis, gc, rc.pixel);
        XDrawSegments(dis, dst, gc, rules.data(), (int)rules.size());
        XSetForeground(dis, gc, ink);
        XSetBackground(dis, gc, white);
        char buf[16];
        for (int j = 0; j < rows; j++)
            for (int i = 0; i < cols; i++) {
                int n = snprintf(buf, sizeof buf, "%d", data[j * cols + i]);
                int x = U * cw * (i + 1) - 1 - n * font->w - 1;
                XDrawImageString(dis, dst, gc, x + font->ox, H * j + (H - font->h) / 2 + font->oy,
                                 buf, n);
            }
        XFlush(dis);
    };
    auto mapped = [&] {
        Kttbinf *inf = (Kttbinf *)t.inf;
        if (!inf)
            return false;
        for (Ktcore *c : {inf->ctcore, inf->ltcore, inf->tbcore})
            if (c && (c->stat != 1 || !c->inf->flv))
                return false;
        return true;
    };
    std::vector<double> base, enter, redraw;
    for (int round = 0; round < kRounds; round++) {
        clear();
        base.push_back(timed_idle({dis}, raw));
        clear();
        enter.push_back(timed_idle({dis}, [&] { TKentry(core, 0, &t); }));
        kt::wait_for([&] {
            pump(root);
            return mapped();
        }, 60000);
        Ktcore *body = ((Kttbinf *)t.inf)->tbcore;
        redraw.push_back(timed_idle({dis}, [&] {
            TKdisplay(core, 2, NULL);
            TKdisplay(body, 2, NULL);
        }));
        remove_all();
    }
    printf("%-6s %22.2f %22.2f   (a 20 x 50 table against its grid of texts and rules)\n",
           "TABLE", median_ratio(enter, base), median_ratio(redraw, base));
}

/*
 * A second-form table of 50 columns by 200 lines of int cells in a view of
 * 12 columns by 20 lines (child windows and both bars), scrolled a page
 * down and back up by its vertical bar, against raw Xlib drawing the
 * visible grid twice: each cell's background, right-aligned number and
 * its right and bottom rule.
 */
template <class Clear, class Remove>
void table2_section(Ktroot *root, Ktcore *core, Display *dis, Drawable dst, GC gc, Ktfinf *font,
                    unsigned long ink, unsigned long white, Clear clear, Remove remove_all)
{
    const int cols = 50, rows = 200, U = 10, H = 20, cw = 5, vc = 12, vl = 20;
    static char kRuleColour[] = "#000000255";
    std::vector<int> cwd(cols + 1, cw), lhd(rows + 1, 1);
    cwd[cols] = -1;
    lhd[rows] = -1;
    std::vector<Ktdtset> cells(cols * rows + 1);
    std::vector<int> data(cols * rows);
    for (int k = 0; k < cols * rows; k++) {
        data[k] = k;
        Ktdtset &d = cells[k];
        memset(&d, 0, sizeof d);
        d.dmode = 1;
        d.clum = 6;
        d.line = 1;
        d.col = kColour;
        d.bcol = kWhite;
        d.posi = 2;
        d.vc = kRuleColour;
        d.hc = kRuleColour;
        d.data = &data[k];
    }
    memset(&cells[cols * rows], 0, sizeof(Ktdtset));
    cells[cols * rows].dmode = -1;
    Kttable2 t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOTABLE2;
    t.hed.flag = 1;
    t.wh = 1;
    t.mw = U;
    t.mh = H;
    t.vw = cw * vc;
    t.vh = vl;
    t.cwd = cwd.data();
    t.lhd = lhd.data();
    t.tc = kLight;
    t.bc = kDark;
    t.sc = kFace;
    t.dtset = cells.data();
    XColor rc;
    XParseColor(dis, root->cmap, "#0000ff", &rc);
    XAllocColor(dis, root->cmap, &rc);
    std::vector<XSegment> rules;
    std::vector<XRectangle> boxes;
    for (int j = 0; j < vl; j++)
        for (int i = 0; i < vc; i++) {
            short x = (short)(U * cw * i), y = (short)(H * j);
            boxes.push_back({x, y, (unsigned short)(U * cw), (unsigned short)H});
            rules.push_back({(short)(x + U * cw - 1), y, (short)(x + U * cw - 1), (short)(y + H - 1)});
            rules.push_back({x, (short)(y + H - 1), (short)(x + U * cw - 1), (short)(y + H - 1)});
        }
    auto grid = [&](int first) {
        XSetFunction(dis, gc, GXcopy);
        XSetFillStyle(dis, gc, FillSolid);
        XSetFont(dis, gc, font->fid);
        XSetForeground(dis, gc, white);
        XFillRectangles(dis, dst, gc, boxes.data(), (int)boxes.size());
        XSetForeground(dis, gc, ink);
        XSetBackground(dis, gc, white);
        char buf[16];
        for (int j = 0; j < vl; j++)
            for (int i = 0; i < vc; i++) {
                int n = snprintf(buf, sizeof buf, "%d", data[(first + j) * cols + i]);
                int x = U * cw * (i + 1) - 2 - n * font->w;
                XDrawString(dis, dst, gc, x + font->ox, H * j + (H - font->h) / 2 + font->oy, buf,
                            n);
            }
        XSetForeground(dis, gc, rc.pixel);
        XDrawSegments(dis, dst, gc, rules.data(), (int)rules.size());
    };
    auto raw = [&] {
        grid(vl);
        grid(0);
        XFlush(dis);
    };
    auto mapped = [&] {
        Kttb2inf *inf = (Kttb2inf *)t.inf;
        if (!inf)
            return false;
        for (Ktcore *c : {inf->ctcore, inf->ltcore, inf->tbcore})
            if (c && (c->stat != 1 || !c->inf->flv))
                return false;
        return true;
    };
    std::vector<double> base, scroll;
    for (int round = 0; round < kRounds; round++) {
        clear();
        base.push_back(timed_idle({dis}, raw));
        clear();
        TKentry(core, 0, &t);
        kt::wait_for([&] {
            pump(root);
            return mapped();
        }, 60000);
        Ktnsbar *bar = ((Kttb2inf *)t.inf)->vsbar;
        scroll.push_back(timed_idle({dis}, [&] {
            bar->bp = vl;
            bar->sub(core, vl, bar);
            bar->bp = 0;
            bar->sub(core, 0, bar);
        }));
        remove_all();
    }
    printf("%-6s %22s %22.2f   (a page down and back by the bar against drawing its view twice)\n",
           "TABLE2", "", median_ratio(scroll, base));
}

}  // namespace

int main(int argc, char **argv)
{
    /* an argument names the only kind to run (for callgrind) */
    const char *only = argc > 1 ? argv[1] : nullptr;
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
    desc.ww = 640;
    desc.wh = 440;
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
    Window win = core->kit;
    /* where the toolkit draws: the back buffer when the panel has one */
    Drawable dst = core->draw ? core->draw : core->kit;
    GC gc = XCreateGC(dis, win, 0, NULL);
    auto alloc = [&](const char *spec) {
        XColor c;
        XParseColor(dis, root->cmap, spec, &c);
        XAllocColor(dis, root->cmap, &c);
        return c.pixel;
    };
    unsigned long pixel = alloc("#0000ff");
    unsigned long white = alloc("#ffffff");
    unsigned long black = alloc("#000000");
    unsigned long face = alloc("#c0c0c0");
    unsigned long shade = alloc("#808080");

    std::vector<Ktrect> rects(kObjects);
    std::vector<Ktline> lines(kObjects);
    std::vector<Ktptdt> points(2 * kObjects);
    std::vector<Ktarc> arcs(kObjects);
    std::vector<Ktpoly> polys(kObjects);
    std::vector<Ktmark> marks(kObjects);
    std::vector<Kttext> texts(kObjects);
    std::vector<Ktstext> stexts(kObjects);
    std::vector<Ktbutn> butns(kObjects);
    std::vector<std::vector<char>> labels(kObjects);
    Ktfinf *font = &root->fnt[0];
    Ktptdt triangle[3] = {{0, 0}, {40, 0}, {20, 30}};
    std::vector<XPoint> tripts(3 * kObjects);
    const int bw = 60, bh = 22, bwh = 2;     /* button size and bevel */
    for (int i = 0; i < kObjects; i++) {
        Place p = place(i);
        Ktrect &r = rects[i];
        memset(&r, 0, sizeof r);
        r.hed.type = KORECT;
        r.hed.flag = 1;
        r.mode = 0;
        r.x = p.x;
        r.y = p.y;
        r.w = 40;
        r.h = 30;
        r.c1 = r.c2 = r.c3 = kColour;
        Ktline &l = lines[i];
        memset(&l, 0, sizeof l);
        l.hed.type = KOLINE;
        l.hed.flag = 1;
        l.func = GXcopy;
        l.col = kColour;
        l.pc = 2;
        points[2 * i] = {(short)p.x, (short)p.y};
        points[2 * i + 1] = {(short)(p.x + 40), (short)(p.y + 30)};
        l.pt = &points[2 * i];

        Ktarc &a = arcs[i];
        memset(&a, 0, sizeof a);
        a.hed.type = KOARC;
        a.hed.flag = 1;
        a.mode = 0;
        a.x = p.x;
        a.y = p.y;
        a.w = 40;
        a.h = 30;
        a.as = 0;
        a.ae = 360;
        a.c1 = a.c2 = kColour;

        Ktpoly &g = polys[i];
        memset(&g, 0, sizeof g);
        g.hed.type = KOPOLY;
        g.hed.flag = 1;
        g.mode = 0;
        g.func = GXcopy;
        g.x = p.x;
        g.y = p.y;
        g.pc = 3;
        g.pt = triangle;
        g.c1 = g.c2 = kColour;
        for (int k = 0; k < 3; k++)
            tripts[3 * i + k] = {(short)(p.x + triangle[k].x), (short)(p.y + triangle[k].y)};

        Ktmark &m = marks[i];
        memset(&m, 0, sizeof m);
        m.hed.type = 33;   /* MARK */
        m.hed.flag = 1;
        m.type = 0;
        m.mode = 1;
        m.x = p.x + 20;
        m.y = p.y + 15;
        m.w = 20;
        m.h = 20;
        m.cl = kColour;

        Kttext &t = texts[i];
        memset(&t, 0, sizeof t);
        t.hed.type = KOTEXT;
        t.hed.flag = 1;
        t.mode = 1;
        t.x = p.x;
        t.y = p.y;
        t.c = 10;
        t.l = 1;
        t.fc = kColour;
        t.bc = kWhite;
        t.font = 0;
        t.text = kLabel;

        Ktstext &st = stexts[i];
        memset(&st, 0, sizeof st);
        st.hed.type = KOSTEXT;
        st.hed.flag = 1;
        st.mode = 1;
        st.x = p.x;
        st.y = p.y;
        st.c = 10;
        st.l = 1;
        st.fc = kColour;
        st.bc = kWhite;
        st.hc = kLight;
        st.sc = kDark;
        st.font = 0;
        st.text = kLong;

        labels[i].resize(16);
        snprintf(labels[i].data(), 16, "OK %03d", i);
        Ktbutn &b = butns[i];
        memset(&b, 0, sizeof b);
        b.hed.type = KOBUTN;
        b.hed.flag = 1;
        b.mode = 0;
        b.x = p.x;
        b.y = p.y;
        b.w = bw;
        b.h = bh;
        b.wh = bwh;
        b.font = 0;
        b.sym = labels[i].data();
        b.pc1 = b.pc2 = kFace;
        b.hc1 = kWhite;
        b.hc2 = kShade;
        b.sc1 = b.sc2 = kBlack;
    }

    /* A raised button as raw Xlib draws it: the face, the light top-left
       bevel, the dark bottom-right bevel, the label centred on the face. */
    auto raw_button = [&](int i) {
        const Ktbutn &b = butns[i];
        int x = b.x, y = b.y, w = b.w, h = b.h, wh = b.wh;
        XSetForeground(dis, gc, face);
        XFillRectangle(dis, dst, gc, x + wh, y + wh, w - 2 * wh, h - 2 * wh);
        XPoint a[6] = {{(short)x, (short)(y + h)}, {(short)x, (short)y},
                       {(short)(x + w), (short)y}, {(short)(x + w - wh), (short)(y + wh)},
                       {(short)(x + wh), (short)(y + wh)}, {(short)(x + wh), (short)(y + h - wh)}};
        XSetForeground(dis, gc, white);
        XFillPolygon(dis, dst, gc, a, 6, Complex, CoordModeOrigin);
        XPoint c[6] = {{(short)x, (short)(y + h)}, {(short)(x + w), (short)(y + h)},
                       {(short)(x + w), (short)y}, {(short)(x + w - wh), (short)(y + wh)},
                       {(short)(x + w - wh), (short)(y + h - wh)},
                       {(short)(x + wh), (short)(y + h - wh)}};
        XSetForeground(dis, gc, shade);
        XFillPolygon(dis, dst, gc, c, 6, Complex, CoordModeOrigin);
        int n = (int)strlen(b.sym);
        int left = x + (w - n * font->w) / 2;
        int top = y + (h - (font->h + 1) + 1) / 2;
        XSetForeground(dis, gc, black);
        XDrawString(dis, dst, gc, left + font->ox, top + font->oy, b.sym, n);
    };

    Kind kinds[] = {
        {"RECT", [&](int i) { return &rects[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetForeground(dis, gc, pixel);
             XFillRectangle(dis, dst, gc, rects[i].x, rects[i].y, 40, 30);
         },
         nullptr, true},
        {"LINE", [&](int i) { return &lines[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetLineAttributes(dis, gc, 0, LineSolid, CapButt, JoinMiter);
             XSetForeground(dis, gc, pixel);
             XDrawLines(dis, dst, gc, &points[2 * i], 2, CoordModeOrigin);
         },
         nullptr, true},
        {"ARC", [&](int i) { return &arcs[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetArcMode(dis, gc, ArcChord);
             XSetForeground(dis, gc, pixel);
             XFillArc(dis, dst, gc, arcs[i].x, arcs[i].y, 40, 30, 0, 360 * 64);
         },
         nullptr, true},
        {"POLY", [&](int i) { return &polys[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetForeground(dis, gc, pixel);
             XFillPolygon(dis, dst, gc, &tripts[3 * i], 3, Complex, CoordModeOrigin);
         },
         nullptr, true},
        {"MARK", [&](int i) { return &marks[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetForeground(dis, gc, pixel);
             XFillArc(dis, dst, gc, marks[i].x - 10, marks[i].y - 10, 20, 20, 0, 360 * 64);
         },
         nullptr, true},
        {"TEXT", [&](int i) { return &texts[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetFont(dis, gc, font->fid);
             XSetForeground(dis, gc, pixel);
             XSetBackground(dis, gc, white);
             XDrawImageString(dis, dst, gc, texts[i].x + font->ox, texts[i].y + font->oy, kLabel,
                              (int)strlen(kLabel));
         },
         nullptr, true},
        {"STEXT", [&](int i) { return &stexts[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetFont(dis, gc, font->fid);
             XSetForeground(dis, gc, pixel);
             XSetBackground(dis, gc, white);
             XDrawImageString(dis, dst, gc, stexts[i].x + 1 + font->ox,
                              stexts[i].y + 1 + font->oy, kLong, 10);
         },
         [&] {
             /* every viewport mapped and shown once */
             for (auto &st : stexts) {
                 Ktstinf *inf = (Ktstinf *)st.inf;
                 if (!inf || !inf->vcore || inf->vcore->stat != 1 || !inf->vcore->inf->flv)
                     return false;
             }
             return true;
         },
         false},
        {"BUTN", [&](int i) { return &butns[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetFont(dis, gc, font->fid);
             raw_button(i);
         },
         nullptr, true},
    };

    auto clear = [&] {
        if (core->draw) {
            XSetForeground(dis, gc, white);
            XFillRectangle(dis, core->draw, gc, 0, 0, (unsigned)desc.ww, (unsigned)desc.wh);
        }
        XClearWindow(dis, win);
        XSync(dis, False);
    };
    auto settle = [&](Kind &k) {
        if (k.settled)
            kt::wait_for([&] {
                pump(root);
                return k.settled();
            }, 60000);
    };
    auto remove_all = [&] {
        TKdelete(core, 2, NULL);
        pump(root);
        XSync(dis, False);
        pump(root);
    };

    /* The same-pixels check: the raw drawing is kept in a pixmap and
       compared with what the toolkit leaves in the window. */
    Pixmap kept = XCreatePixmap(dis, win, (unsigned)desc.ww, (unsigned)desc.wh,
                                (unsigned)root->dep);
    bool all_same = true;
    for (auto &k : kinds) {
        if (!k.same_pixels || (only && strcmp(only, k.name) != 0))
            continue;
        clear();
        for (int i = 0; i < kObjects; i++)
            k.raw(i);
        XCopyArea(dis, dst, kept, gc, 0, 0, (unsigned)desc.ww, (unsigned)desc.wh, 0, 0);
        clear();
        for (int i = 0; i < kObjects; i++)
            TKentry(core, 0, k.obj(i));
        settle(k);
        int fx = 0, fy = 0;
        long diff = bench::pixel_differences(dis, dst, 0, 0, kept, 0, 0, (unsigned)desc.ww,
                                             (unsigned)desc.wh, &fx, &fy);
        if (diff) {
            fprintf(stderr, "%s: the baseline's pixels differ from the toolkit's in %ld places"
                            " (first at %d, %d)\n", k.name, diff, fx, fy);
            all_same = false;
        }
        remove_all();
    }
    XFreePixmap(dis, kept);
    if (!all_same)
        return 1;

    printf("objects per round: %d, rounds: %d (medians of per-round ratios)\n", kObjects,
           kRounds);
    printf("%-6s %22s %22s\n", "kind", "enter / Xlib draw", "redraw all / Xlib");
    for (auto &k : kinds) {
        if (only && strcmp(only, k.name) != 0)
            continue;
        std::vector<double> raw, enter, redraw;
        for (int round = 0; round < kRounds; round++) {
            clear();
            raw.push_back(timed_idle({dis}, [&] { baseline_pass(dis, k); }));
            clear();
            enter.push_back(timed_idle({dis}, [&] { enter_pass(core, k); }));
            settle(k);
            redraw.push_back(timed_idle({dis}, [&] { redraw_pass(core); }));
            remove_all();
        }
        printf("%-6s %22.2f %22.2f%s\n", k.name, median_ratio(enter, raw),
               median_ratio(redraw, raw),
               k.same_pixels ? "" : "   (baseline: the visible string only)");
    }
    if (!only || strcmp(only, "TABLE") == 0)
        table_section(root, core, dis, dst, gc, font, pixel, white, clear, remove_all);
    if (!only || strcmp(only, "TABLE2") == 0)
        table2_section(root, core, dis, dst, gc, font, pixel, white, clear, remove_all);
    XFreeGC(dis, gc);
    TKexit(root);
    return 0;
}
