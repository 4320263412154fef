// The scrolling text STEXT in a real panel: its frame, viewport and bars,
// scrolling by dragging the thumb with XTest, horizontal scrolling through
// a double-width character, re-layout after the text changed, and what
// removing the object takes with it.
#include "../controls/ctl.h"

#include <X11/Xlibint.h>

#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kFace[] = "#255255255";
const char kInk[] = "#000000000";
const char kLight[] = "#200200200";
const char kDark[] = "#100100100";

Ktstext stext(int x, int y, int c, int l, const char *s, const char *bc = kFace)
{
    Ktstext t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOSTEXT;
    t.hed.flag = 1;
    t.mode = 1;
    t.x = x;
    t.y = y;
    t.c = c;
    t.l = l;
    t.fc = str(kInk);
    t.bc = str(bc);
    t.hc = str(kLight);
    t.sc = str(kDark);
    t.font = 0;
    t.text = str(s);
    return t;
}

Ktstinf *inf(const Ktstext &t)
{
    return (Ktstinf *)t.inf;
}

// Restores the Motif switch.
struct Motif {
    explicit Motif(int on) : old(KTmotif) { KTmotif = on; }
    ~Motif() { KTmotif = old; }
    int old;
};

class StextTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    void SetUp() override
    {
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, 50, 50, 400, 300);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
        fw = core->fnt[0].w;
        fh = core->fnt[0].h;
    }
    Ktstext &keep(const Ktstext &t) { return records.keep(t); }
    // Enter a STEXT and wait until its viewport is mapped and drawn.
    void enter(Ktstext &t)
    {
        TKentry(core, 0, &t);
        ASSERT_NE(inf(t), nullptr);
        Ktcore *v = inf(t)->vcore;
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(kt::wait_for([&] {
            ctl::pump(scr->root);
            return v->stat == 1 && v->inf && v->inf->flv == 1;
        }));
        XSync(scr->root->dis, False);
    }
    // The viewport's pixels, row by row.
    std::vector<unsigned long> viewport(const Ktstext &t)
    {
        Ktcore *v = inf(t)->vcore;
        XSync(scr->root->dis, False);
        XImage *im = XGetImage(scr->root->dis, v->kit, 0, 0, (unsigned)v->ww, (unsigned)v->wh,
                               AllPlanes, ZPixmap);
        std::vector<unsigned long> px;
        for (int y = 0; y < v->wh; y++)
            for (int x = 0; x < v->ww; x++)
                px.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        return px;
    }
    // What the viewport should show: the line drawn by the text drawing
    // from one cell left of a scratch window's edge, read back the same
    // way.
    std::vector<unsigned long> expected(const Ktstext &t, const char *line)
    {
        Ktcore *v = inf(t)->vcore;
        Ktpanel d = ctl::panel(KWORK, 600, 50, v->ww, v->wh, kFace);
        Ktcore *s = scr->open(&d);
        EXPECT_NE(s, nullptr);
        TKwtext(s, 1, str(kInk), str(kFace), -fw, 0, 0, str(line), (int)strlen(line));
        XSync(scr->root->dis, False);
        XImage *im = XGetImage(scr->root->dis, s->kit, 0, 0, (unsigned)v->ww, (unsigned)v->wh,
                               AllPlanes, ZPixmap);
        std::vector<unsigned long> px;
        for (int y = 0; y < v->wh; y++)
            for (int x = 0; x < v->ww; x++)
                px.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        TKclose(s);
        return px;
    }
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
};

// The frame, the viewport inside it, and only the bars the text needs,
// sized from the text's extent; the repeat finds them by mode.
TEST_F(StextTest, BarsFollowTheTextsExtent)
{
    struct Case {
        const char *text;
        int c, l;
        bool hbar, vbar;
        int mc, ml;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxyz0123", 10, 2, true, false, 30, 2},
        {"one\ntwo\nthree\nfour\nfive\n", 10, 3, false, true, 10, 5},
        {"\xb4\xc1\xb4\xc1\xb4\xc1\xb4\xc1\xb4\xc1\xb4\xc1\n2\n3", 10, 2, true, true, 12, 3},
        {"short\nlines", 10, 2, false, false, 10, 2},
    };
    for (auto &k : cases) {
        Ktstext &t = keep(stext(20, 30, k.c, k.l, k.text));
        enter(t);
        Ktstinf *r = inf(t);
        EXPECT_EQ(r->mc, k.mc) << k.text;
        EXPECT_EQ(r->ml, k.ml) << k.text;
        int vw = k.c * fw, vh = (fh + 1) * k.l - 1;
        EXPECT_EQ(r->vcore->wx, 21);
        EXPECT_EQ(r->vcore->wy, 31);
        EXPECT_EQ(r->vcore->ww, vw);
        EXPECT_EQ(r->vcore->wh, vh);
        ASSERT_EQ(r->hsbar != nullptr, k.hbar) << k.text;
        ASSERT_EQ(r->vsbar != nullptr, k.vbar) << k.text;
        if (k.hbar) {
            Ktnsbar *b = r->hsbar;
            EXPECT_EQ(b->ll, k.mc);
            EXPECT_EQ(b->bl, k.c);
            EXPECT_EQ((Ktstext *)b->id, &t);
            EXPECT_EQ(b->x, 20);
            EXPECT_EQ(b->y, 30 + vh + 2);
            EXPECT_EQ(b->w, vw + 2);
            EXPECT_EQ(b->h, 16);
            EXPECT_TRUE(TKobjchk(core, (Ktobj *)b));
        }
        if (k.vbar) {
            Ktnsbar *b = r->vsbar;
            EXPECT_EQ(b->ll, k.ml);
            EXPECT_EQ(b->bl, k.l);
            EXPECT_EQ(b->x, 20 + vw + 2);
            EXPECT_EQ(b->h, vh + 2);
            EXPECT_EQ(b->w, 16);
        }
        for (int mode = -1; mode <= 8; mode++) {
            Ktnsbar *want = mode >= 0 && mode <= 3 ? r->vsbar
                          : mode >= 4 && mode <= 7 ? r->hsbar : nullptr;
            EXPECT_EQ(TKstextsbar(&t, mode), want) << mode;
        }
        // the sunken frame: dark top-left, light bottom-right, face inside
        EXPECT_EQ(scr->pixel(core, 20, 30), scr->colour(core, kDark));
        EXPECT_EQ(scr->pixel(core, 20 + vw + 1, 30 + vh + 1), scr->colour(core, kLight));
        TKdelete(core, 0, &t);
    }
}

// Dragging the horizontal bar's thumb with the pointer scrolls the text:
// the viewport shows the line from the bar's new position.
TEST_F(StextTest, DraggingTheThumbScrollsTheText)
{
    Motif on(1);
    const char *line = "0123456789ABCDEFGHIJKLMNOPQRST";
    Ktstext &t = keep(stext(20, 30, 10, 1, line));
    enter(t);
    Ktnsbar *b = inf(t)->hsbar;
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->bl, 10);
    EXPECT_TRUE(viewport(t) == expected(t, " 0123456789A"));
    Ktevnsb *ev = b->event;
    ASSERT_NE(ev, nullptr);
    int y = ev->y + ev->h / 2;
    int x0 = ev->x + ev->p0 + 5;           // on the thumb, which starts at 0
    scr->press(core, x0, y, 1);
    EXPECT_EQ(ev->mode, 1) << "the press grabbed the thumb";
    scr->move(core, x0 + ev->pl / 3, y);
    scr->move(core, x0 + ev->pl / 2, y);
    scr->release(core, x0 + ev->pl / 2, y, 1);
    int sc = 0, sl = -1;
    TKstextposi(&t, &sc, &sl);
    EXPECT_EQ(sc, b->bp);
    EXPECT_EQ(sl, 0);
    EXPECT_GE(sc, 13);
    EXPECT_LE(sc, 17);
    std::string shown = " " + std::string(line + sc, std::min<size_t>(11, strlen(line) - sc));
    EXPECT_TRUE(viewport(t) == expected(t, shown.c_str())) << "from column " << sc;
    TKdelete(core, 0, &t);
}

// Scrolling to column 5 when a kanji covers columns 4 and 5 starts the
// line with the kanji one cell left of the edge: its right half shows in
// the first column.  Scrolling to the shown position draws nothing.
TEST_F(StextTest, ScrollingThroughADoubleWidthCharacter)
{
    const char *line = "abcd\xb4\xc1" "efghijklmnopq";
    Ktstext &t = keep(stext(20, 30, 6, 1, line));
    enter(t);
    Ktnsbar *b = inf(t)->hsbar;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ll, 19);
    EXPECT_EQ(b->sub(core, 5, b), 0);
    EXPECT_STREQ(inf(t)->buff, "\xb4\xc1" "efghij");
    std::vector<unsigned long> got = viewport(t);
    EXPECT_TRUE(got == expected(t, "\xb4\xc1" "efghij"));
    int ink = 0;
    unsigned long black = scr->colour(core, kInk);
    for (int y = 0; y < fh; y++)
        for (int x = 0; x < fw; x++)
            ink += got[(size_t)(y * 6 * fw + x)] == black;
    EXPECT_GT(ink, 3) << "the right half of the kanji";
    // column 4 starts at the kanji with the hidden column in front
    b->sub(core, 4, b);
    EXPECT_STREQ(inf(t)->buff, " \xb4\xc1" "efghi");

    XSync(scr->root->dis, False);
    XFlushGC(scr->root->dis, scr->root->gc);
    unsigned long before = NextRequest(scr->root->dis);
    EXPECT_EQ(b->sub(core, 4, b), 0);
    XFlushGC(scr->root->dis, scr->root->gc);
    EXPECT_EQ(NextRequest(scr->root->dis), before) << "the shown position: nothing drawn";
    b->sub(core, 6, b);
    XFlushGC(scr->root->dis, scr->root->gc);
    EXPECT_GT(NextRequest(scr->root->dis), before) << "another position is drawn";
    TKdelete(core, 0, &t);
}

// The visible part of several lines from a line and column, with lines
// that end before the column and lines past the end of the text.
TEST_F(StextTest, VisibleTextFromLineAndColumn)
{
    Ktstext &t = keep(stext(20, 30, 4, 3, "ab\nabcdefgh\nxy\nabcdefg\n"));
    enter(t);
    Ktstinf *r = inf(t);
    ASSERT_NE(r->vsbar, nullptr);
    ASSERT_NE(r->hsbar, nullptr);
    struct Case {
        int sc, sl;
        const char *buff;
    } cases[] = {
        {0, 0, " ab\n abcde xy\n"},
        {3, 0, "\n defgh\n"},          // a full line needs no newline
        {0, 1, " abcde xy\n abcde"},
        {2, 2, " \n cdefg\n"},
    };
    for (auto &k : cases) {
        r->hsbar->sub(core, k.sc, r->hsbar);
        r->vsbar->sub(core, k.sl, r->vsbar);
        EXPECT_STREQ(r->buff, k.buff) << k.sc << "," << k.sl;
    }
    TKdelete(core, 0, &t);
}

// A redraw after the text changed lays the object out again: a bar that
// is no longer needed goes, the position comes back into range; the
// steps reach the bars.
TEST_F(StextTest, RelayoutAfterTheTextChanged)
{
    Ktstext &t = keep(stext(20, 30, 5, 2, "abcdefghijkl\n2\n3\n4"));
    enter(t);
    Ktstinf *r = inf(t);
    ASSERT_NE(r->hsbar, nullptr);
    ASSERT_NE(r->vsbar, nullptr);
    EXPECT_EQ(TKstextinc(&t, 3, 9), (int *)r);
    EXPECT_EQ(r->hsbar->event->ic, 3);
    EXPECT_EQ(r->vsbar->event->ic, 2) << "at most the visible length";
    r->hsbar->sub(core, 7, r->hsbar);
    r->vsbar->sub(core, 2, r->vsbar);
    r->hsbar->bp = 7;
    r->vsbar->bp = 2;
    t.text = str("abcdefgh\n2\n3\n4");       // 8 columns: at most column 3
    TKdisplay(core, 0, &t);
    EXPECT_EQ(r->sc, 3);
    EXPECT_EQ(r->hsbar->bp, 3);
    EXPECT_EQ(r->hsbar->ll, 8);
    EXPECT_EQ(r->sl, 2);
    t.text = str("abc");                     // fits: both bars go
    TKdisplay(core, 0, &t);
    EXPECT_EQ(r->hsbar, nullptr);
    EXPECT_EQ(r->vsbar, nullptr);
    EXPECT_EQ(r->sc, 0);
    EXPECT_EQ(r->sl, 0);
    EXPECT_EQ(core->data.count, 1) << "only the STEXT is left in the panel";
    t.text = str("abcdefghij");              // a new bar starts at 0
    TKdisplay(core, 0, &t);
    ASSERT_NE(r->hsbar, nullptr);
    EXPECT_EQ(r->hsbar->bp, 0);
    EXPECT_EQ(r->hsbar->event->ic, 3) << "the kept step";
    TKdelete(core, 0, &t);
}

// A "back" viewport on a panel whose background name is too long for the
// copy takes the panel's own name, not a cut one naming another colour.
TEST_F(StextTest, LongBackgroundNameIsNotCut)
{
    // 255, 0, 0 in channels of 22 digits: 67 characters
    std::string red = "#" + std::string(19, '0') + "255" + std::string(22, '0') +
                      std::string(22, '0');
    Ktpanel d = ctl::panel(KWORK, 460, 50, 200, 120, red.c_str());
    Ktcore *c = scr->open(&d);
    ASSERT_NE(c, nullptr);
    Ktstext &t = keep(stext(10, 10, 5, 2, "abcdefghijkl\n2\n3\n4", "back"));
    TKentry(c, 0, &t);
    ASSERT_NE(inf(t), nullptr);
    Ktcore *v = inf(t)->vcore;
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return v->stat == 1 && v->inf && v->inf->flv == 1;
    }));
    XSync(scr->root->dis, False);
    EXPECT_EQ(scr->colour(c, red.c_str()), scr->colour(c, "#255000000"));
    EXPECT_EQ(scr->pixel(v, v->ww - 1, v->wh - 1), scr->colour(c, red.c_str()))
        << "the viewport's background is the panel's red";
    TKdelete(c, 0, &t);
    TKclose(c);
}

// Removing the object closes its viewport and removes its bars; erasing
// an entered one keeps them; "back" takes the panel's background.
TEST_F(StextTest, RemovingTakesViewportAndBars)
{
    auto children = [&] {
        Window r, p, *kids = nullptr;
        unsigned n = 0;
        XQueryTree(scr->root->dis, core->kit, &r, &p, &kids, &n);
        if (kids)
            XFree(kids);
        return (int)n;
    };
    int before = children();
    Ktstext &t = keep(stext(20, 30, 5, 2, "abcdefghijkl\n2\n3\n4", "back"));
    enter(t);
    EXPECT_STREQ(inf(t)->back, "#255255255");
    EXPECT_EQ(inf(t)->vcore->bg, inf(t)->back);
    EXPECT_EQ(children(), before + 1);
    EXPECT_EQ(core->data.count, 3);
    TKerase(core, 0, &t);
    EXPECT_NE(inf(t), nullptr) << "an entered object keeps its parts";
    TKdisplay(core, 0, &t);
    TKdelete(core, 0, &t);
    EXPECT_EQ(t.inf, nullptr);
    EXPECT_EQ(core->data.count, 0);
    EXPECT_EQ(children(), before);
    // a STEXT drawn without being entered frees its parts when erased
    Ktstext &u = keep(stext(20, 30, 5, 1, "abcdefgh"));
    TKdisplay(core, 0, &u);
    ASSERT_NE(u.inf, nullptr);
    EXPECT_EQ(core->data.count, 1) << "its bar";
    TKerase(core, 0, &u);
    EXPECT_EQ(u.inf, nullptr);
    EXPECT_EQ(core->data.count, 0);
    TKdisplay(core, 0, &u);
    ASSERT_NE(u.inf, nullptr);
    u.x = 5000;                              // out of sight: still freed
    TKerase(core, 0, &u);
    EXPECT_EQ(u.inf, nullptr);
    EXPECT_EQ(core->data.count, 0);
    EXPECT_EQ(children(), before);
    // closing the panel with an entered STEXT frees everything
    Ktstext &w = keep(stext(20, 30, 5, 2, "abcdefghijkl\n2\n3\n4"));
    enter(w);
    TKclose(core);
    EXPECT_EQ(w.inf, nullptr);
    EXPECT_EQ(w.hed.id, nullptr);
}

}  // namespace
