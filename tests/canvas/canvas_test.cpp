// The canvas on a real X server: objects on its drawing panel are clipped
// to the view, scrolling by the bars and by the record moves them by
// exactly the offset, the offset is kept in range and written back, bars
// appear only where the content is larger, an erased canvas comes back
// with its objects, and a canvas on a pixmap panel copies its shown part.
#include "../controls/ctl.h"

using ctl::str;

namespace {

const char kContent[] = "#255255200";
const char kFace[] = "#192192192";
const char kRed[] = "#255000000";

Ktcanv canvas(int mode, int x, int y, int w, int h, int wh, int cw, int ch, int dx, int dy)
{
    Ktcanv c;
    memset(&c, 0, sizeof c);
    c.hed.type = KOCANV;
    c.hed.flag = 1;
    c.mode = mode;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.wh = wh;
    c.cw = cw;
    c.ch = ch;
    c.dx = dx;
    c.dy = dy;
    c.cc = str(kContent);
    c.pc = str(kFace);
    c.hc = str("#255255255");
    c.bc = str("#084084084");
    return c;
}

// A solid rectangle.
Ktrect box(int x, int y, int w, int h, const char *c)
{
    Ktrect r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORECT;
    r.hed.flag = 1;
    r.mode = 0;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.c1 = r.c2 = r.c3 = str(c);
    return r;
}

class CanvasTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    template <class T> T &keep(const T &v) { return records.keep(v); }
    void SetUp() override
    {
        ASSERT_NE(scr.root, nullptr);
        desc = ctl::panel(KWORK, 100, 100, 500, 400);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
    }
    // Dispatch until the pixel at (x, y) of the panel has colour c.
    bool shows(int x, int y, const char *c)
    {
        unsigned long want = scr.colour(core, c);
        return kt::wait_for([&] {
            kt::pump(scr.root);
            XSync(scr.root->dis, False);
            return scr.pixel(core, x, y) == want;
        }, 3000);
    }
    bool red(int x, int y) { return scr.pixel(core, x, y) == scr.colour(core, kRed); }
    // Wait until the drawing panel of c is mapped and exposed.
    Ktcore *drawing(Ktcanv &c)
    {
        Ktcore *d = TKcanvcore(&c);
        if (!d)
            return nullptr;
        EXPECT_TRUE(kt::wait_for([&] {
            kt::pump(scr.root);
            return d->stat == 1 && d->inf && d->inf->flv == 1;
        }));
        return d;
    }
    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// A 200 x 150 canvas with a 2-pixel frame over a 400 x 300 content: the
// view is 196 x 146 from (22, 22).  A box straddling the view's right edge
// is cut there; paging the horizontal bar forward by its visible length
// moves the content left by exactly that; offsets set in the record are
// kept in range and written back.
TEST_F(CanvasTest, ClippedAndScrolledByTheOffset)
{
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 300, 0, 0));
    TKentry(core, 0, &c);
    Ktcore *d = drawing(c);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(TKclipcore(&c), nullptr);
    Ktnsbar *hb = TKcanvsbar(&c, 4), *vb = TKcanvsbar(&c, 0);
    ASSERT_NE(hb, nullptr);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(TKcanvsbar(&c, 7), hb);
    EXPECT_EQ(TKcanvsbar(&c, 3), vb);
    EXPECT_EQ(TKcanvsbar(&c, 8), nullptr);
    EXPECT_EQ(hb->ll, 400);
    EXPECT_EQ(hb->bl, 196);
    EXPECT_EQ(vb->bl, 146);

    Ktrect &b = keep(box(150, 40, 100, 30, kRed));
    TKentry(d, 0, &b);
    ASSERT_TRUE(shows(22 + 150, 22 + 40, kRed));
    EXPECT_FALSE(red(22 + 149, 22 + 40));
    EXPECT_TRUE(red(22 + 195, 22 + 69));
    EXPECT_FALSE(red(22 + 150, 22 + 70));
    // cut at the view's edge: the frame and the bar beside it stay
    EXPECT_FALSE(red(22 + 196, 22 + 50));
    EXPECT_FALSE(red(22 + 205, 22 + 50));
    EXPECT_FALSE(red(230, 22 + 50));

    // button 3 in the horizontal bar's trough pages forward by 196
    int tx = hb->event->x + hb->event->p0 + hb->event->pl / 2, ty = hb->event->y + 2;
    scr.press(core, tx, ty, 3);
    scr.release(core, tx, ty, 3);
    EXPECT_EQ(c.dx, 196);
    // content 196 .. 249 of the box now at 22 .. 75
    ASSERT_TRUE(shows(22 + 53, 22 + 40, kRed));
    EXPECT_TRUE(red(22, 22 + 40));
    EXPECT_FALSE(red(22 + 54, 22 + 40));

    // offsets from the record: cut to the content, written back
    c.dx = 1000;
    c.dy = 30;
    TKdisplay(core, 0, &c);
    EXPECT_EQ(c.dx, 400 - 196);
    EXPECT_EQ(c.dy, 30);
    hb = TKcanvsbar(&c, 4);
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(hb->bp, 204);
    // content (204 .. 249, 40 .. 69) at (22 .. 67, 32 .. 61)
    ASSERT_TRUE(shows(22 + 45, 22 + 10, kRed));
    EXPECT_FALSE(red(22 + 46, 22 + 10));
    EXPECT_FALSE(red(22 + 10, 22 + 9));
    EXPECT_TRUE(red(22 + 10, 22 + 39));
    EXPECT_FALSE(red(22 + 10, 22 + 40));
    TKdelete(d, 0, &b);
    TKdelete(core, 0, &c);
}

// Bars only where the content is larger than the view, and only when
// mode bit 0 asks; offsets kept in range either way.
TEST_F(CanvasTest, BarsAndOffsets)
{
    struct Case {
        int mode, cw, ch, dx, dy;
        bool hbar, vbar;
        int wdx, wdy;
    } cases[] = {
        {1, 100, 300, 50, 500, false, true, 0, 300 - 146},
        {1, 400, 100, -5, 20, true, false, 0, 0},
        {0, 400, 300, 50, 60, false, false, 50, 60},
        {1, 196, 146, 1, 1, false, false, 0, 0},
        {1, 197, 147, 9, 9, true, true, 1, 1},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " " + std::to_string(k.cw) + "x" +
                     std::to_string(k.ch));
        Ktcanv &c = keep(canvas(k.mode, 20, 20, 200, 150, 2, k.cw, k.ch, k.dx, k.dy));
        TKentry(core, 0, &c);
        EXPECT_EQ(TKcanvsbar(&c, 4) != nullptr, k.hbar);
        EXPECT_EQ(TKcanvsbar(&c, 0) != nullptr, k.vbar);
        EXPECT_EQ(c.dx, k.wdx);
        EXPECT_EQ(c.dy, k.wdy);
        Ktcore *d = TKcanvcore(&c);
        ASSERT_NE(d, nullptr);
        XSync(scr.root->dis, False);
        int x, y;
        kt::root_position(scr.root->dis, d->kit, &x, &y);
        int cx, cy;
        kt::root_position(scr.root->dis, TKclipcore(&c)->kit, &cx, &cy);
        EXPECT_EQ(cx - x, k.wdx);
        EXPECT_EQ(cy - y, k.wdy);
        TKdelete(core, 0, &c);
        EXPECT_EQ(TKcanvcore(&c), nullptr);
    }
}

// Erasing hides the canvas (frame and bars out of the panel, the view
// unmapped); drawing it again, changed or not, brings it back with the
// drawing panel's objects; removing it deletes them.
TEST_F(CanvasTest, EraseDrawAgainAndRemove)
{
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 300, 0, 0));
    TKentry(core, 0, &c);
    Ktcore *d = drawing(c);
    ASSERT_NE(d, nullptr);
    Ktrect &b = keep(box(10, 10, 40, 40, kRed));
    TKentry(d, 0, &b);
    ASSERT_TRUE(shows(40, 40, kRed));
    Ktnsbar *vb = TKcanvsbar(&c, 0);
    ASSERT_NE(vb, nullptr);
    int bx = vb->x + 8, by = vb->y + vb->h / 2;
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        // seen before the panel's exposure is dispatched, which draws the
        // canvas again as it does every entered object
        TKerase(core, 0, &c);
        XSync(scr.root->dis, False);
        unsigned long white = scr.colour(core, "#255255255");
        EXPECT_EQ(scr.pixel(core, 40, 40), white) << "the view is hidden";
        EXPECT_EQ(scr.pixel(core, bx, by), white) << "the bar is erased";
        EXPECT_EQ(TKcanvsbar(&c, 0)->event, nullptr) << "the bar is out of the panel";
        if (change)
            c.dy = 5;
        TKdisplay(core, 0, &c);
        EXPECT_TRUE(shows(40, change ? 36 : 40, kRed)) << "the box is back";
        EXPECT_NE(TKcanvsbar(&c, 0)->event, nullptr) << "the bar is back";
        EXPECT_NE(scr.pixel(core, bx, by), scr.colour(core, "#255255255"));
        EXPECT_NE(b.hed.id, nullptr);
    }
    TKdelete(core, 0, &c);
    EXPECT_EQ(b.hed.id, nullptr) << "removing the canvas deletes its objects";
    EXPECT_TRUE(shows(40, 40, "#255255255"));
}

// A canvas still entered when the program ends: its clip window and
// drawing panel, opened after its panel, are closed first; closing the
// panel then removes the canvas without reading them.
TEST_F(CanvasTest, EnteredWhenTheProgramEnds)
{
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 300, 0, 0));
    TKentry(core, 0, &c);
    Ktcore *d = drawing(c);
    ASSERT_NE(d, nullptr);
    Ktrect &b = keep(box(10, 10, 40, 40, kRed));
    TKentry(d, 0, &b);
    ASSERT_TRUE(shows(40, 40, kRed));
    TKexit(scr.root);
    scr.root = nullptr;
    EXPECT_EQ(b.hed.id, nullptr) << "the drawing panel's objects are deleted";
    EXPECT_EQ(c.inf, nullptr) << "the canvas's runtime record is freed";
}

// Changing only the face colour repaints the bars in it; the clip window
// keeps the background it was opened with (seen where the content does
// not reach), also after the server repaints it.
TEST_F(CanvasTest, FaceColourChangeLeavesTheClipWindow)
{
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 100, 0, 0));
    TKentry(core, 0, &c);
    ASSERT_NE(drawing(c), nullptr);
    Ktcore *clip = TKclipcore(&c);
    ASSERT_NE(clip, nullptr);
    Ktnsbar *hb = TKcanvsbar(&c, 4);
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(TKcanvsbar(&c, 0), nullptr) << "the content is not higher than the view";
    // the trough right of the thumb, and the view below the content
    int tx = hb->event->x + hb->event->p0 + hb->event->pl - 3, ty = hb->y + 8;
    ASSERT_TRUE(shows(tx, ty, kFace));
    ASSERT_TRUE(shows(22 + 50, 22 + 120, kFace));
    const char *green = "#000200000";
    c.pc = str(green);
    TKdisplay(core, 0, &c);
    EXPECT_TRUE(shows(tx, ty, green));
    XClearArea(scr.root->dis, clip->kit, 0, 0, 0, 0, True);
    EXPECT_TRUE(shows(22 + 50, 22 + 120, kFace));
    TKdelete(core, 0, &c);
}

// With KTSBREP on and the Motif rules, holding the vertical bar's second
// arrow repeats through the canvas: the content scrolls by the arrow step
// while the arrow is held, and once more at the release.
TEST_F(CanvasTest, HeldArrowRepeats)
{
    kt::EnvVar rep("KTSBREP", "on");
    int motif = KTmotif;
    KTmotif = 1;
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 196, 600, 0, 0));
    TKentry(core, 0, &c);
    Ktcore *d = drawing(c);
    ASSERT_NE(d, nullptr);
    Ktrect &b = keep(box(10, 100, 40, 20, kRed));
    TKentry(d, 0, &b);
    Ktnsbar *vb = TKcanvsbar(&c, 0);
    ASSERT_NE(vb, nullptr);
    TKcanvinc(&c, 0, 10);
    int bx = vb->x + vb->w / 2, by = vb->y + vb->h - 4;
    scr.press(core, bx, by);
    EXPECT_EQ(c.dy, 0) << "the press itself does not step";
    bool repeated = kt::wait_for([&] {
        kt::pump(scr.root);
        return c.dy >= 30;
    });
    scr.release(core, bx, by);
    KTmotif = motif;
    ASSERT_TRUE(repeated);
    int dy = c.dy;
    EXPECT_EQ(dy % 10, 0);
    EXPECT_GE(dy, 40) << "one step more at the release";
    EXPECT_EQ(vb->bp, dy);
    // the box's top row, content y 100, now at view y 100 - dy
    EXPECT_TRUE(shows(22 + 20, 22 + 100 - dy, kRed));
    EXPECT_FALSE(red(22 + 20, 22 + 99 - dy));
    TKdelete(d, 0, &b);
    TKdelete(core, 0, &c);
}

// Colour pointers of -1 ("keep") give the canvas's panels the panel's own
// background and draw the frame and bars in it; nothing reads them as
// strings.
TEST_F(CanvasTest, KeepColours)
{
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 300, 0, 0));
    c.cc = c.pc = c.hc = c.bc = (char *)-1;
    TKentry(core, 0, &c);
    Ktcore *d = drawing(c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->bg, core->bg);
    EXPECT_EQ(TKclipcore(&c)->bg, core->bg);
    EXPECT_TRUE(shows(60, 60, "#255255255"));
    c.dx = 30;
    TKdisplay(core, 0, &c);
    c.dx = 0;
    TKdisplay(core, 0, &c);
    EXPECT_EQ(d->bg, core->bg);
    TKdelete(core, 0, &c);
}

// On a pixmap panel there is no clip window: the drawing pixmap's shown
// part is copied onto the panel's pixmap, and scrolling copies the new
// part.
TEST_F(CanvasTest, OnAPixmapPanel)
{
    Ktpanel pd = ctl::panel(5, 0, 0, 300, 250);
    Ktcore *pm = TKopen(scr.root, 0, &pd);
    ASSERT_NE(pm, nullptr);
    Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 300, 0, 0));
    TKentry(pm, 0, &c);
    EXPECT_EQ(TKclipcore(&c), nullptr);
    Ktcore *d = TKcanvcore(&c);
    ASSERT_NE(d, nullptr);
    Ktrect &b = keep(box(150, 40, 100, 30, kRed));
    TKentry(d, 0, &b);
    XSync(scr.root->dis, False);
    unsigned long red = scr.colour(pm, kRed), content = scr.colour(pm, kContent);
    auto at = [&](int x, int y) { return kt::pixel(scr.root->dis, pm->kit, x, y); };
    EXPECT_EQ(at(22 + 150, 22 + 40), red);
    EXPECT_EQ(at(22 + 149, 22 + 40), content);
    EXPECT_NE(at(22 + 196, 22 + 40), red) << "cut at the view";
    c.dx = 100;
    TKdisplay(pm, 0, &c);
    XSync(scr.root->dis, False);
    EXPECT_EQ(at(22 + 50, 22 + 40), red);
    EXPECT_EQ(at(22 + 49, 22 + 40), content);
    EXPECT_EQ(at(22 + 149, 22 + 69), red);
    EXPECT_EQ(at(22 + 150, 22 + 69), content);
    TKdelete(pm, 0, &c);
    EXPECT_EQ(b.hed.id, nullptr);
    TKclose(pm);
}

}  // namespace

// A canvas whose size or content height changes after it is entered but
// before its panel's first exposure: that exposure redraws every object of
// the panel, and drawing the canvas makes its bars and frame again, which
// stood later in the panel's list.  The redraw goes on with the new bars
// and frame (drawn, entered) and never touches the ones it dropped.
TEST_F(CanvasTest, ChangedBeforeThePanelsFirstExposure)
{
    struct Case {
        const char *what;
        int w, h, ch;
    } cases[] = {
        {"content height", 200, 150, 100},
        {"size", 240, 180, 300},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Ktpanel &pd = keep(ctl::panel(KWORK, 150, 120, 400, 300));
        Ktcore *p = TKopen(scr.root, 0, &pd);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->inf ? p->inf->flv : 1, 0) << "not exposed yet";
        Ktcanv &c = keep(canvas(1, 20, 20, 200, 150, 2, 400, 300, 0, 0));
        TKentry(p, 0, &c);
        ASSERT_NE(TKcanvsbar(&c, 0), nullptr);
        c.w = k.w;
        c.h = k.h;
        c.ch = k.ch;
        ASSERT_TRUE(kt::wait_for([&] {
            kt::pump(scr.root);
            return p->stat == 1 && p->inf && p->inf->flv == 1;
        })) << "panel mapped and exposed";
        Ktnsbar *hb = TKcanvsbar(&c, 4);
        ASSERT_NE(hb, nullptr);
        EXPECT_NE(hb->hed.id, nullptr) << "the new bar is entered";
        Ktnsbar *vb = TKcanvsbar(&c, 0);
        EXPECT_EQ(vb != nullptr, k.ch > k.h - 4) << "a vertical bar only where the content is taller";
        if (vb) {
            EXPECT_NE(vb->hed.id, nullptr);
        }
        // the bar is drawn over the panel's white
        unsigned long white = scr.colour(p, "#255255255");
        EXPECT_TRUE(kt::wait_for([&] {
            kt::pump(scr.root);
            XSync(scr.root->dis, False);
            return scr.pixel(p, hb->x + hb->w / 2, hb->y + hb->h / 2) != white;
        }, 3000)) << "the new bar is drawn";
        TKclose(p);
    }
}
