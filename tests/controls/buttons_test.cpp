// Buttons under real pointer input: push, toggle and tracking behaviour,
// declined and swallowed presses, the diamond's hit test, label layout,
// image and mark faces, and the label measure.
#include "ctl.h"


#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

using ctl::Call;
using ctl::str;

namespace {

std::vector<Call> calls;
int press_result = 0;       // what the on-callback returns for a press

int on(Ktcore *, Ktbutn *b, int type, int mask, int, int)
{
    calls.push_back({std::string("on:") + (char *)b->bid, type, mask});
    return type == ButtonPress ? press_result : 0;
}

int off(Ktcore *, Ktbutn *b, int type, int mask, int, int)
{
    calls.push_back({std::string("off:") + (char *)b->bid, type, mask});
    return 0;
}

int region(Ktcore *, int, int, int type, Ktpoit *p)
{
    calls.push_back({std::string("poit:") + (char *)p->pid, type, 0});
    return 0;
}

const char kUp[] = "#255000000";     // released face
const char kDown[] = "#000000255";   // pressed face

Ktbutn make_button(int type, int mode, int x, int y, int w, int h, const char *name)
{
    Ktbutn b;
    memset(&b, 0, sizeof b);
    b.hed.type = type;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.wh = 2;
    b.font = 0;
    b.pc1 = str(kUp);
    b.pc2 = str(kDown);
    b.hc1 = str("#255255255");
    b.hc2 = str("#084084084");
    b.sc1 = str("#000000000");
    b.sc2 = str("#255255255");
    b.bid = (XID)name;
    b.subon = on;
    b.suboff = off;
    return b;
}

Ktpoit make_region(int butn, int x, int y, int w, int h, const char *name)
{
    return ctl::region(butn, x, y, w, h, name, region);
}

class ButtonTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void SetUp() override
    {
        calls.clear();
        press_result = 0;
        ASSERT_NE(scr.root, nullptr);
        desc = ctl::panel(KWORK, 100, 100, 300, 200);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
    }
    // Face colour at the button's centre: 0 released, 1 pressed, -1 other.
    int face(const Ktbutn &b)
    {
        unsigned long p = scr.pixel(core, b.x + b.w / 2, b.y + b.h / 2);
        if (p == scr.colour(core, kUp))
            return 0;
        if (p == scr.colour(core, kDown))
            return 1;
        return -1;
    }
    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// Press, drag out, drag in and release sequences for push, toggle and
// tracking buttons: callbacks, state and the face drawn after each step.
TEST_F(ButtonTest, PressDragReleaseTable)
{
    enum Op { PRESS, OUT, IN, RELEASE_IN, RELEASE_OUT };
    struct Step {
        Op op;
        int flg;    // state (and face) after the step
    };
    const int TRACK = (int)0x80000000;
    struct Case {
        const char *name;
        int mode;
        int start;      // flg before the sequence
        int button;
        std::vector<Step> steps;
        std::vector<Call> want;
    } cases[] = {
        {"push", 0, 0, 1, {{PRESS, 1}, {RELEASE_IN, 0}},
         {{"on:b", 4, 256}, {"on:b", 5, 256}}},
        {"push released outside", 0, 0, 1, {{PRESS, 1}, {OUT, 1}, {RELEASE_OUT, 0}},
         {{"on:b", 4, 256}, {"on:b", 5, 256}}},
        {"push with button 3", 0, 0, 3, {{PRESS, 1}, {RELEASE_IN, 0}},
         {{"on:b", 4, 1024}, {"on:b", 5, 1024}}},
        {"tracking push out and back", TRACK, 0, 1,
         {{PRESS, 1}, {OUT, 0}, {IN, 1}, {OUT, 0}, {IN, 1}, {RELEASE_IN, 0}},
         {{"on:b", 4, 256}, {"on:b", 5, 256}}},
        {"tracking push released outside", TRACK, 0, 1,
         {{PRESS, 1}, {OUT, 0}, {IN, 1}, {OUT, 0}, {RELEASE_OUT, 0}},
         {{"on:b", 4, 256}}},
        {"toggle on", 1, 0, 1, {{PRESS, 1}, {OUT, 1}, {RELEASE_OUT, 1}},
         {{"on:b", 4, 256}, {"on:b", 5, 256}}},
        {"toggle off", 1, 1, 1, {{PRESS, 0}, {RELEASE_IN, 0}},
         {{"off:b", 4, 256}, {"off:b", 5, 256}}},
        {"tracking toggle released outside", TRACK | 1, 0, 1,
         {{PRESS, 1}, {OUT, 0}, {RELEASE_OUT, 0}},
         {{"on:b", 4, 256}}},
        {"tracking toggle that was on", TRACK | 1, 1, 1,
         {{PRESS, 0}, {OUT, 1}, {IN, 0}, {RELEASE_IN, 0}},
         {{"off:b", 4, 256}, {"off:b", 5, 256}}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Ktbutn &b = keep(make_button(KOBUTN, c.mode, 40, 40, 60, 30, "b"));
        b.flg = c.start;
        TKentry(core, 0, &b);
        ctl::pump(scr.root);
        EXPECT_EQ(face(b), c.start);
        int step = 0;
        for (auto &s : c.steps) {
            SCOPED_TRACE(step++);
            switch (s.op) {
            case PRESS: scr.press(core, 70, 55, c.button); break;
            case OUT: scr.move(core, 200, 150); break;
            case IN: scr.move(core, 72, 57); break;
            case RELEASE_IN: scr.release(core, 70, 55, c.button); break;
            case RELEASE_OUT: scr.release(core, 200, 150, c.button); break;
            }
            EXPECT_EQ(b.flg, s.flg);
            EXPECT_EQ(face(b), s.flg);
        }
        EXPECT_EQ(calls, c.want);
        EXPECT_EQ(core->point, nullptr);
        TKdelete(core, 0, &b);
        EXPECT_EQ(b.event, nullptr);
    }
}

// A press callback returning a negative value passes the press on to the
// next area under the pointer; the button stays drawn pressed and never
// sees the release.  A disabled button swallows the press.
TEST_F(ButtonTest, DeclinedAndSwallowedPresses)
{
    Ktpoit &below = keep(make_region(0x1F00, 20, 20, 200, 100, "below"));
    Ktbutn &b = keep(make_button(KOBUTN, 0, 40, 40, 60, 30, "b"));
    TKentry(core, 0, &below);
    TKentry(core, 0, &b);

    press_result = -1;
    scr.press(core, 70, 55);
    EXPECT_EQ(core->point, (QID)below.event) << "the press went on to the region";
    EXPECT_EQ(b.flg, 1);
    EXPECT_EQ(face(b), 1);
    scr.release(core, 70, 55);
    EXPECT_EQ(calls, (std::vector<Call>{{"on:b", 4, 256}, {"poit:below", 4, 0},
                                        {"poit:below", 5, 0}}));
    EXPECT_EQ(b.flg, 1);
    EXPECT_EQ(face(b), 1);

    // disabled: the press is taken and nothing reaches the region
    calls.clear();
    b.flg = -1;
    TKdisplay(core, 0, &b);
    scr.press(core, 70, 55);
    EXPECT_EQ(core->point, (QID)b.event);
    scr.release(core, 70, 55);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(core->point, nullptr);
    EXPECT_EQ(b.flg, -1);
    // the face is greyed with the every-other-pixel stipple in "back"
    unsigned long white = scr.colour(core, "#255255255"), blue = scr.colour(core, kUp);
    unsigned long p0 = scr.pixel(core, 70, 55), p1 = scr.pixel(core, 71, 55);
    EXPECT_TRUE((p0 == white && p1 == blue) || (p0 == blue && p1 == white))
        << std::hex << p0 << " " << p1;

    // a wheel press is not for buttons: the region below takes it
    calls.clear();
    b.flg = 0;
    TKdisplay(core, 0, &b);
    scr.click(core, 70, 55, 4);
    EXPECT_EQ(calls, (std::vector<Call>{{"poit:below", 4, 0}, {"poit:below", 5, 0}}));
    TKdelete(core, 0, &b);
    TKdelete(core, 0, &below);
}

// A diamond button takes presses inside the diamond only; a press in a
// corner of its rectangle goes to the next area.
TEST_F(ButtonTest, DiamondCornerGoesToNextArea)
{
    Ktpoit &below = keep(make_region(0x1F00, 20, 20, 200, 100, "below"));
    Ktbutn &d = keep(make_button(211, 0, 40, 40, 41, 41, "d"));
    TKentry(core, 0, &below);
    TKentry(core, 0, &d);
    scr.click(core, 42, 42);
    scr.click(core, 60, 60);
    scr.click(core, 79, 79);
    scr.click(core, 60, 41);
    EXPECT_EQ(calls, (std::vector<Call>{{"poit:below", 4, 0}, {"poit:below", 5, 0},
                                        {"on:d", 4, 256}, {"on:d", 5, 256},
                                        {"poit:below", 4, 0}, {"poit:below", 5, 0},
                                        {"on:d", 4, 256}, {"on:d", 5, 256}}));
    // the diamond's vertices and edges, and the even sizes that lose a pixel
    Ktbutn &e = keep(make_button(211, 0, 100, 100, 20, 10, "e"));   // taken as 19 by 9
    TKentry(core, 0, &e);
    struct P {
        int x, y, in;
    } pts[] = {{118, 104, 1}, {109, 108, 1}, {100, 104, 1}, {119, 101, 0}, {100, 100, 0},
               {104, 103, 1}, {104, 101, 0}, {114, 106, 1}, {114, 107, 0}, {105, 106, 1}};
    for (auto &p : pts)
        EXPECT_EQ(TKpbtnchk(core, &e, p.x, p.y), p.in) << p.x << "," << p.y;
    TKdelete(core, 0, &e);
    TKdelete(core, 0, &d);
    TKdelete(core, 0, &below);
}

// Removing a button forgets the press it holds: the release reaches
// nothing.
TEST_F(ButtonTest, RemovedButtonGetsNoRelease)
{
    Ktbutn &b = keep(make_button(KOBUTN, 0, 40, 40, 60, 30, "b"));
    TKentry(core, 0, &b);
    scr.press(core, 70, 55);
    ASSERT_EQ(core->point, (QID)b.event);
    TKdelete(core, 0, &b);
    EXPECT_EQ(core->point, nullptr);
    scr.release(core, 70, 55);
    EXPECT_EQ(calls, (std::vector<Call>{{"on:b", 4, 256}}));
}

// ---------------------------------------------------------------- faces

// Pixels of colour c in a w by h area of an image.
std::vector<bool> mask_of(XImage *im, unsigned long c)
{
    std::vector<bool> m((size_t)im->width * im->height);
    for (int y = 0; y < im->height; y++)
        for (int x = 0; x < im->width; x++)
            m[(size_t)y * im->width + x] = XGetPixel(im, x, y) == c;
    return m;
}

struct LabelCase {
    const char *text;
    int w, h;
    // expected layout: lines drawn, left and top relative to the button
    std::vector<std::string> lines;
    int left, top;
};

// Column and line budgets of text labels in an 8 by 16 font with bevel 2:
// columns (w - 4) / 8, even unless KTHANBUTTON is "on"; lines
// (h - 4 + 1) / 17; wrapped and centred as laid out.
const std::vector<LabelCase> kEvenBudget = {
    // 36 / 8 = 4 columns, 1 line: the first four letters at x + 4, y + 2
    {"ABCDEFG", 40, 20, {"ABCD"}, 4, 2},
    // 38 / 8 = 4
    {"ABCDEFG", 42, 20, {"ABCD"}, 5, 2},
    // 46 / 8 = 5, even: 4
    {"ABCDEFG", 50, 20, {"ABCD"}, 9, 2},
    // two lines fit: wrapped at the budget
    {"ABCDEFG", 40, 40, {"ABCD", "EFG"}, 4, 3},
    // short text: its own width, centred
    {"AB", 40, 20, {"AB"}, 12, 2},
    // a control byte is drawn as a space
    {"A\tB", 40, 20, {"A B"}, 8, 2},
    // newlines: widest line 4 without newline, centred on 4 columns
    {"AB\nCDEF", 60, 40, {"AB", "CDEF"}, 14, 3},
    // widest line ends with its newline: centred on one column less
    {"ABC\nDE", 60, 40, {"ABC", "DE"}, 18, 3},
    // a label that fits no line is not drawn: only the face
    {"ABCDEFG", 40, 14, {}, 0, 0},
};
const std::vector<LabelCase> kOddBudget = {
    {"ABCDEFG", 42, 20, {"ABCD"}, 5, 2},
    {"ABCDEFG", 50, 20, {"ABCDE"}, 5, 2},
};

// Draw each label button and compare its text pixels inside the bevel
// with the expected lines drawn by Xlib at the expected place.  "" when
// all agree, else the first difference.
std::string compare_labels(const std::vector<LabelCase> &cases)
{
    Ktroot *root = TKinit();
    if (!root)
        return "no display";
    Display *dis = root->dis;
    std::string out;
    Ktpanel d = ctl::panel(KWORK, 50, 50, 400, 300);
    Ktcore *core = TKopen(root, 0, &d);
    for (int i = 0; core && i < 2000 && !(core->stat == 1 && core->inf->flv == 1); i++) {
        ctl::pump(root);
        usleep(2000);
    }
    int slot = core ? TKaddfont(root, str("8x16"), NULL) : -1;
    if (!core || core->stat != 1 || slot < 0)
        out = "no panel or font";
    Ktfinf *f = slot >= 0 ? &root->fnt[slot] : nullptr;
    if (out.empty() && (f->w != 8 || f->h != 16))
        out = "8x16 is " + std::to_string(f->w) + "x" + std::to_string(f->h);
    for (size_t i = 0; out.empty() && i < cases.size(); i++) {
        const LabelCase &c = cases[i];
        Ktbutn b = make_button(KOBUTN, 0, 20, 20, c.w, c.h, "l");
        b.font = slot;
        b.sym = str(c.text);
        TKentry(core, 0, &b);
        XSync(dis, False);
        XImage *im = XGetImage(dis, core->kit, 20, 20, c.w, c.h, AllPlanes, ZPixmap);
        unsigned long fg = TKgetcolor(core, str("#000000000"));
        unsigned long bg = TKgetcolor(core, str(kUp));
        Pixmap pm = XCreatePixmap(dis, core->kit, c.w, c.h, root->dep);
        GC gc = XCreateGC(dis, pm, 0, NULL);
        XSetForeground(dis, gc, bg);
        XFillRectangle(dis, pm, gc, 0, 0, c.w, c.h);
        XSetForeground(dis, gc, fg);
        XSetFont(dis, gc, f->fid);
        for (size_t l = 0; l < c.lines.size(); l++)
            XDrawString(dis, pm, gc, c.left + f->ox, c.top + (int)l * (f->h + 1) + f->oy,
                        c.lines[l].c_str(), (int)c.lines[l].size());
        XImage *ref = XGetImage(dis, pm, 0, 0, c.w, c.h, AllPlanes, ZPixmap);
        std::vector<bool> got = mask_of(im, fg), want = mask_of(ref, fg);
        for (int y = 2; y < c.h - 2 && out.empty(); y++)
            for (int x = 2; x < c.w - 2 && out.empty(); x++)
                if (got[(size_t)y * c.w + x] != want[(size_t)y * c.w + x])
                    out = std::string(c.text) + " w " + std::to_string(c.w) + " h " +
                          std::to_string(c.h) + ": pixel " + std::to_string(x) + "," +
                          std::to_string(y);
        size_t n = 0;
        for (bool v : got)
            n += v;
        if (out.empty() && c.lines.empty() != (n == 0))
            out = std::string(c.text) + ": " + std::to_string(n) + " text pixels";
        XDestroyImage(im);
        XDestroyImage(ref);
        XFreeGC(dis, gc);
        XFreePixmap(dis, pm);
        TKdelete(core, 0, &b);
    }
    TKexit(root);
    return out;
}

// KTHANBUTTON is read once per process, at the first button drawn: each
// setting runs in a process of its own, this test program started again
// with KT_LABEL_CHILD naming the table; it prints its verdict and ends
// before the tests would run.
struct LabelChild {
    LabelChild()
    {
        const char *v = getenv("KT_LABEL_CHILD");
        if (!v)
            return;
        std::string r = compare_labels(strcmp(v, "odd") == 0 ? kOddBudget : kEvenBudget);
        printf("%s\n", r.empty() ? "OK" : r.c_str());
        fflush(stdout);
        _exit(0);
    }
} label_child;

std::string run_labels(const char *table, const char *han)
{
    kt::display24();
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "no /proc/self/exe";
    exe[n] = 0;
    std::string cmd = std::string("KT_LABEL_CHILD=") + table + " ";
    cmd += han ? std::string("KTHANBUTTON=") + han + " " : std::string("KTHANBUTTON= ");
    if (sizeof(void *) == 4)
        cmd += "qemu-i386 -L / ";
    cmd += std::string("'") + exe + "'";
    int status = -1;
    std::string out = kt::run(cmd, &status);
    if (status != 0)
        return "child status " + std::to_string(status) + ": " + out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(ButtonLabel, BudgetsWithoutHanbutton)
{
    EXPECT_EQ(run_labels("even", nullptr), "OK");
    // any value but "on" keeps the even budget
    EXPECT_EQ(run_labels("even", "yes"), "OK");
}

TEST(ButtonLabel, BudgetsWithHanbutton)
{
    EXPECT_EQ(run_labels("odd", "on"), "OK");
    // and the even table then fails where the budget is odd
    EXPECT_NE(run_labels("even", "on"), "OK");
}

// Image faces: X bitmap bits held in memory as large as the face, drawn
// in the mark colour on the face colour; erasing and drawing again loads
// the image again.  The exit mark's engraving.
TEST_F(ButtonTest, ImageAndMarkFaces)
{
    // 12 x 12 bits: left four columns set on every row
    static char bits[24];
    for (int i = 0; i < 24; i += 2) {
        bits[i] = 0x0F;
        bits[i + 1] = 0x00;
    }
    Ktbutn &b = keep(make_button(KOBUTN, 0, 40, 40, 16, 16, "i"));
    b.font = -1;
    b.sym = bits;
    TKentry(core, 0, &b);
    XSync(scr.root->dis, False);
    ASSERT_NE(b.pix, nullptr);
    EXPECT_EQ(b.pix->w, 12);
    EXPECT_EQ(b.pix->h, 12);
    unsigned long ink = scr.colour(core, "#000000000"), face_up = scr.colour(core, kUp);
    EXPECT_EQ(scr.pixel(core, 42, 42), ink);
    EXPECT_EQ(scr.pixel(core, 45, 53), ink);
    EXPECT_EQ(scr.pixel(core, 46, 42), face_up);
    EXPECT_EQ(scr.pixel(core, 53, 53), face_up);
    // pressed: sc2 on pc2
    scr.press(core, 48, 48);
    EXPECT_EQ(scr.pixel(core, 42, 42), scr.colour(core, "#255255255"));
    EXPECT_EQ(scr.pixel(core, 50, 50), scr.colour(core, kDown));
    scr.release(core, 48, 48);
    Ktim *first = b.pix;
    TKerase(core, 0, &b);
    EXPECT_EQ(b.pix, nullptr);
    EXPECT_EQ(scr.pixel(core, 42, 42), scr.colour(core, "#255255255")) << "erased to back";
    TKdisplay(core, 0, &b);
    XSync(scr.root->dis, False);
    EXPECT_NE(b.pix, nullptr) << "loaded again";
    (void)first;
    EXPECT_EQ(scr.pixel(core, 42, 42), ink);
    TKdelete(core, 0, &b);

    // exit mark, 24 x 24, bevel 2: m = 4, margins 2; the first engraved
    // segment starts at (X1, Y0) = (x + 8, y + 4) in the dark colour
    Ktbutn &x = keep(make_button(711, 0, 100, 40, 24, 24, "x"));
    x.font = -4;
    TKentry(core, 0, &x);
    XSync(scr.root->dis, False);
    unsigned long dark = scr.colour(core, "#084084084"), light = scr.colour(core, "#255255255");
    EXPECT_EQ(scr.pixel(core, 108, 44), dark);
    EXPECT_EQ(scr.pixel(core, 111, 47), dark);      // (X2 - 1, Y1 - 1)
    EXPECT_EQ(scr.pixel(core, 108, 59), light);     // (X1, Y4 - 1)
    EXPECT_EQ(scr.pixel(core, 112, 52), face_up);   // the middle of the X stays face
    TKdelete(core, 0, &x);
}

// Arrow-shaped bodies and arrow marks take the press like any button.
TEST_F(ButtonTest, ArrowButtonsTakePresses)
{
    Ktbutn &a = keep(make_button(-5, 0, 40, 40, 30, 30, "a"));
    Ktbutn &m = keep(make_button(KOBUTN, 0, 100, 40, 30, 30, "m"));
    m.font = -8;
    TKentry(core, 0, &a);
    TKentry(core, 0, &m);
    scr.click(core, 55, 55);
    scr.click(core, 115, 55);
    EXPECT_EQ(calls, (std::vector<Call>{{"on:a", 4, 256}, {"on:a", 5, 256},
                                        {"on:m", 4, 256}, {"on:m", 5, 256}}));
    // the up arrow of a 30 x 30 face: ox = oy = 4 (26 / 6 rounded); its
    // apex row at y' + oy is ink, the corner of the face is not
    unsigned long ink = scr.colour(core, "#000000000");
    EXPECT_EQ(scr.pixel(core, 100 + 2 + 12, 40 + 2 + 4), ink);
    EXPECT_EQ(scr.pixel(core, 100 + 2 + 1, 40 + 2 + 1), scr.colour(core, kUp));
    EXPECT_EQ(scr.pixel(core, 100 + 2 + 12, 40 + 2 + 20), ink);
    TKdelete(core, 0, &a);
    TKdelete(core, 0, &m);
}

// The label measure: lines and the longest line in bytes, newline
// included.
TEST(ButtonLabel, Strcl)
{
    struct Case {
        const char *text;
        int c, l;
    } cases[] = {
        {"", 0, 0},
        {"ABC", 3, 1},
        {"AB\nCDEF", 4, 2},
        {"ABCD\nE\n", 5, 2},
        {"\xB4\xC1" "A\nB", 4, 2},  // a kanji is two bytes
    };
    for (auto &c : cases) {
        int cols = -1, lines = -1;
        TKstrcl(str(c.text), &cols, &lines);
        EXPECT_EQ(cols, c.c) << c.text;
        EXPECT_EQ(lines, c.l) << c.text;
    }
}

}  // namespace
