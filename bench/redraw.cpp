// Entering and redrawing 1000 objects through the registry, against the
// same drawing done with raw Xlib calls in the same run.  Prints ratios
// (toolkit time / Xlib time), never bare times.
//
// Kinds measured: filled rectangles (RECT style 0), two-point lines
// (LINE), filled ellipses (ARC mode 0), filled triangles (POLY mode 0) and
// filled circle marks (MARK), one-line image texts (TEXT mode 1) and
// scrolling texts (STEXT: frame, child-window viewport and horizontal
// scroll bar, against raw Xlib drawing the string they show).  Each round
// ends with a round trip, so the server's work is inside the measurement
// on both sides.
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

using bench::median;
using bench::timed;

using kt::pump;

struct Place {
    int x, y;
};

Place place(int i)
{
    return {(i * 37) % 560, (i * 53) % 360};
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
    GC gc = XCreateGC(dis, win, 0, NULL);
    XColor c;
    XParseColor(dis, root->cmap, "#0000ff", &c);
    XAllocColor(dis, root->cmap, &c);
    unsigned long pixel = c.pixel;

    std::vector<Ktrect> rects(kObjects);
    std::vector<Ktline> lines(kObjects);
    std::vector<Ktptdt> points(2 * kObjects);
    std::vector<Ktarc> arcs(kObjects);
    std::vector<Ktpoly> polys(kObjects);
    std::vector<Ktmark> marks(kObjects);
    std::vector<Kttext> texts(kObjects);
    std::vector<Ktstext> stexts(kObjects);
    Ktfinf *font = &root->fnt[0];
    XColor white;
    XParseColor(dis, root->cmap, "#ffffff", &white);
    XAllocColor(dis, root->cmap, &white);
    Ktptdt triangle[3] = {{0, 0}, {40, 0}, {20, 30}};
    std::vector<XPoint> tripts(3 * kObjects);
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
    }

    struct Kind {
        const char *name;
        std::function<Ktobj *(int)> obj;
        std::function<void(int)> raw;
        std::function<bool()> settled = nullptr;     /* ready for the redraw */
    } kinds[] = {
        {"RECT", [&](int i) { return &rects[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetForeground(dis, gc, pixel);
             XFillRectangle(dis, win, gc, rects[i].x, rects[i].y, 40, 30);
         }},
        {"LINE", [&](int i) { return &lines[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetLineAttributes(dis, gc, 0, LineSolid, CapButt, JoinMiter);
             XSetForeground(dis, gc, pixel);
             XDrawLines(dis, win, gc, &points[2 * i], 2, CoordModeOrigin);
         }},
        {"ARC", [&](int i) { return &arcs[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetArcMode(dis, gc, ArcChord);
             XSetForeground(dis, gc, pixel);
             XFillArc(dis, win, gc, arcs[i].x, arcs[i].y, 40, 30, 0, 360 * 64);
         }},
        {"POLY", [&](int i) { return &polys[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetForeground(dis, gc, pixel);
             XFillPolygon(dis, win, gc, &tripts[3 * i], 3, Complex, CoordModeOrigin);
         }},
        {"MARK", [&](int i) { return &marks[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetForeground(dis, gc, pixel);
             XFillArc(dis, win, gc, marks[i].x - 10, marks[i].y - 10, 20, 20, 0, 360 * 64);
         }},
        {"TEXT", [&](int i) { return &texts[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetFont(dis, gc, font->fid);
             XSetForeground(dis, gc, pixel);
             XSetBackground(dis, gc, white.pixel);
             XDrawImageString(dis, win, gc, texts[i].x + font->ox, texts[i].y + font->oy, kLabel,
                              (int)strlen(kLabel));
         }},
        {"STEXT", [&](int i) { return &stexts[i].hed; },
         [&](int i) {
             XSetFunction(dis, gc, GXcopy);
             XSetFillStyle(dis, gc, FillSolid);
             XSetFont(dis, gc, font->fid);
             XSetForeground(dis, gc, pixel);
             XSetBackground(dis, gc, white.pixel);
             XDrawImageString(dis, win, gc, stexts[i].x + 1 + font->ox,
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
         }},
    };

    printf("objects per round: %d, rounds: %d (medians)\n", kObjects, kRounds);
    printf("%-6s %22s %22s\n", "kind", "enter / Xlib draw", "redraw all / Xlib");
    for (auto &k : kinds) {
        std::vector<double> raw, enter, redraw;
        for (int round = 0; round < kRounds; round++) {
            XClearWindow(dis, win);
            raw.push_back(timed([&] {
                for (int i = 0; i < kObjects; i++)
                    k.raw(i);
                XSync(dis, False);
            }));
            XClearWindow(dis, win);
            enter.push_back(timed([&] {
                for (int i = 0; i < kObjects; i++)
                    TKentry(core, 0, k.obj(i));
                XSync(dis, False);
            }));
            if (k.settled)
                kt::wait_for([&] {
                    pump(root);
                    return k.settled();
                }, 60000);
            redraw.push_back(timed([&] {
                TKdisplay(core, 2, NULL);
                XSync(dis, False);
            }));
            TKdelete(core, 2, NULL);
            pump(root);
        }
        double base = median(raw);
        printf("%-6s %22.2f %22.2f\n", k.name, median(enter) / base, median(redraw) / base);
    }
    XFreeGC(dis, gc);
    TKexit(root);
    return 0;
}
