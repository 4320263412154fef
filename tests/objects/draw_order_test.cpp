// What the registry draws, read back from the server: entering draws,
// erasing and removing all run from the last object to the first and
// redraw kept objects, back buffers receive drawing of unmapped panels.
#include <gtest/gtest.h>

#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <cstring>
#include <vector>

namespace {

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kRed[] = "#255000000";
char kBlue[] = "#000000255";
char kGreen[] = "#000255000";

const unsigned long WHITE = 0xFFFFFF, RED = 0xFF0000, BLUE = 0x0000FF, GREEN = 0x00FF00;

using kt::pump;

// A filled rectangle (RECT style 0).
Ktrect box(int x, int y, int w, int h, char *colour, long flag = 1)
{
    Ktrect r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORECT;
    r.hed.flag = flag;
    r.mode = 0;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.c1 = r.c2 = r.c3 = colour;
    return r;
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::display24();
        root = TKinit();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->dep, 24);
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
    }
    Ktcore *open(int type, bool map = true)
    {
        memset(&desc, 0, sizeof desc);
        desc.type = type;
        desc.wx = 40;
        desc.wy = 40;
        desc.ww = 200;
        desc.wh = 150;
        desc.bg = kWhite;
        desc.bd = kBlack;
        Ktcore *c = map ? TKopen(root, 0, &desc) : TKuopen(root, 0, &desc);
        if (c && map) {
            EXPECT_TRUE(kt::wait_for([&] {
                pump(root);
                return c->stat == 1 && c->inf->flv == 1;
            }));
        }
        return c;
    }
    unsigned long at(Ktcore *c, int x, int y)
    {
        return kt::pixel(root->dis, c->draw ? c->draw : c->kit, x, y);
    }
    Ktroot *root = nullptr;
    Ktpanel desc;
};

// A is kept and entered first, B overlaps it, C stands apart.  Walking
// from the last object, B is erased before A is redrawn, so the overlap
// shows A; a walk from the first would leave it white.
TEST_F(DrawTest, EraseAndDeleteAllRunBackwards)
{
    Ktcore *c = open(KWORK);
    ASSERT_NE(c, nullptr);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "erase all" : "delete all");
        Ktrect a = box(10, 10, 60, 60, kRed, 0x1 | 0x8);
        Ktrect b = box(40, 40, 60, 60, kBlue);
        Ktrect g = box(120, 10, 30, 30, kGreen);
        TKentry(c, 0, &a);
        TKentry(c, 0, &b);
        TKentry(c, 0, &g);
        EXPECT_EQ(at(c, 50, 50), BLUE) << "drawn in entry order";
        EXPECT_EQ(at(c, 130, 20), GREEN);
        if (mode == 0)
            TKerase(c, 2, NULL);
        else
            TKdelete(c, 2, NULL);
        EXPECT_EQ(at(c, 50, 50), RED) << "the kept object is redrawn last";
        EXPECT_EQ(at(c, 20, 20), RED);
        EXPECT_EQ(at(c, 90, 90), WHITE);
        EXPECT_EQ(at(c, 130, 20), WHITE);
        EXPECT_EQ(a.hed.id != NULL, true);
        EXPECT_EQ(b.hed.id != NULL, mode == 0);
        TKdelete(c, 3, NULL);
        XClearWindow(root->dis, c->kit);
    }
}

// Entering draws once: a second entry draws nothing; an inactive object
// of an array is neither entered nor drawn.  Removing erases.
TEST_F(DrawTest, EnterDrawsRemoveErases)
{
    Ktcore *c = open(KWORK);
    ASSERT_NE(c, nullptr);
    Ktrect a = box(10, 10, 30, 30, kRed);
    Ktrect b = box(50, 10, 30, 30, kBlue, 0);
    Ktrect g = box(90, 10, 30, 30, kGreen);
    Ktobj *arr[] = {&a.hed, &b.hed, &g.hed, NULL};
    TKentry(c, KARRAY, arr);
    EXPECT_EQ(at(c, 20, 20), RED);
    EXPECT_EQ(at(c, 60, 20), WHITE);
    EXPECT_EQ(at(c, 100, 20), GREEN);
    XClearWindow(root->dis, c->kit);
    TKentry(c, 0, &a);
    EXPECT_EQ(at(c, 20, 20), WHITE) << "entering twice draws nothing";
    TKdisplay(c, 0, &a);
    EXPECT_EQ(at(c, 20, 20), RED);
    TKdelete(c, 0, &g);
    TKdisplay(c, 0, &g);        // not entered, but still drawn on request
    EXPECT_EQ(at(c, 100, 20), GREEN);
    TKerase(c, 0, &g);
    EXPECT_EQ(at(c, 100, 20), WHITE);
    TKdelete(c, 0, &a);
    EXPECT_EQ(at(c, 20, 20), WHITE) << "removing erases";
}

// A full redraw draws the list in order (the later object on top) and
// goes through group members; TKexpose does the same after a clear.
TEST_F(DrawTest, FullRedrawFollowsTheList)
{
    Ktcore *c = open(KWORK);
    ASSERT_NE(c, nullptr);
    Ktrect a = box(10, 10, 60, 60, kRed);
    Ktrect b = box(40, 40, 60, 60, kBlue);
    Ktobj *m[] = {&b.hed, NULL};
    Ktcomb g;
    memset(&g, 0, sizeof g);
    g.hed.type = KOCOMB;
    g.hed.flag = 1;
    g.x = 5;
    g.y = 5;
    g.obj = m;
    TKentry(c, 0, &a);
    TKentry(c, 0, &g);
    EXPECT_EQ(at(c, 50, 50), BLUE);
    EXPECT_EQ(at(c, 102, 102), BLUE) << "the member is placed by its group";
    XClearWindow(root->dis, c->kit);
    EXPECT_EQ(at(c, 50, 50), WHITE);
    TKdisplay(c, 2, NULL);
    EXPECT_EQ(at(c, 50, 50), BLUE);
    EXPECT_EQ(at(c, 20, 20), RED);
    XClearWindow(root->dis, c->kit);
    TKexpose(c);
    EXPECT_EQ(at(c, 50, 50), BLUE);
    EXPECT_EQ(at(c, 20, 20), RED);
    XClearWindow(root->dis, c->kit);
    TKredisplay(c, 2, NULL);
    EXPECT_EQ(at(c, 102, 102), BLUE);
    TKerase(c, 0, &g);
    EXPECT_EQ(at(c, 102, 102), WHITE) << "erasing a group erases its members";
    EXPECT_EQ(at(c, 20, 20), RED);
    TKclose(c);   // the records end with this test
}

// A group that is drawn without being entered draws its members offset
// by its position, and erases them there; nothing is entered.
TEST_F(DrawTest, GroupDrawnWithoutEntering)
{
    Ktcore *c = open(KWORK);
    ASSERT_NE(c, nullptr);
    Ktrect a = box(10, 10, 20, 20, kRed);
    Ktrect b = box(40, 10, 20, 20, kBlue);
    Ktobj *m[] = {&a.hed, &b.hed, NULL};
    Ktcomb g;
    memset(&g, 0, sizeof g);
    g.hed.type = KOCOMB;
    g.hed.flag = 1;
    g.x = 100;
    g.y = 60;
    g.obj = m;
    TKdisplay(c, 0, &g);
    EXPECT_EQ(g.hed.id, nullptr);
    EXPECT_EQ(c->data.count, 0);
    EXPECT_EQ(at(c, 120, 80), RED) << "member a at (110, 70)";
    EXPECT_EQ(at(c, 150, 80), BLUE) << "member b at (140, 70)";
    EXPECT_EQ(at(c, 20, 20), WHITE) << "nothing at the members' own positions";
    EXPECT_EQ(at(c, 50, 20), WHITE);
    TKerase(c, 0, &g);
    EXPECT_EQ(at(c, 120, 80), WHITE);
    EXPECT_EQ(at(c, 150, 80), WHITE);
}

// The points of a line in a group move with the group: absolute points,
// a polyline of steps from the first point, and segments; drawn again
// after the group moved, they leave the old place.
TEST_F(DrawTest, GroupLinesMoveWithTheGroup)
{
    Ktcore *c = open(KWORK);
    ASSERT_NE(c, nullptr);
    auto line = [](int mode, int pmode, char *col, std::vector<Ktptdt> &pts) {
        Ktline l;
        memset(&l, 0, sizeof l);
        l.hed.type = KOLINE;
        l.hed.flag = 1;
        l.mode = mode;
        l.func = GXcopy;
        l.pmode = pmode;
        l.col = col;
        l.pc = mode == 1 ? (int)pts.size() / 2 : (int)pts.size();
        l.pt = pts.data();
        return l;
    };
    std::vector<Ktptdt> pa = {{0, 0}, {30, 0}};
    std::vector<Ktptdt> pb = {{0, 10}, {30, 0}, {0, 10}};    // steps
    std::vector<Ktptdt> pc = {{0, 40}, {30, 40}};
    Ktline a = line(0, 0, kRed, pa), b = line(0, 1, kBlue, pb), s = line(1, 0, kGreen, pc);
    Ktobj *m[] = {&a.hed, &b.hed, &s.hed, NULL};
    Ktcomb g;
    memset(&g, 0, sizeof g);
    g.hed.type = KOCOMB;
    g.hed.flag = 1;
    g.x = 100;
    g.y = 60;
    g.obj = m;
    TKentry(c, 0, &g);
    struct Spot {
        int x, y;
        unsigned long want;
    } at_first[] = {{115, 60, RED}, {115, 70, BLUE}, {130, 75, BLUE}, {115, 100, GREEN},
                    {15, 10, WHITE}, {115, 80, WHITE}};
    for (const Spot &p : at_first)
        EXPECT_EQ(at(c, p.x, p.y), p.want) << p.x << ", " << p.y;
    TKerase(c, 0, &g);
    g.x = 40;
    g.y = 20;
    TKdisplay(c, 0, &g);
    Spot moved[] = {{55, 20, RED}, {55, 30, BLUE}, {70, 35, BLUE}, {55, 60, GREEN},
                    {115, 60, WHITE}, {115, 70, WHITE}, {115, 100, WHITE}};
    for (const Spot &p : moved)
        EXPECT_EQ(at(c, p.x, p.y), p.want) << p.x << ", " << p.y;
    TKclose(c);   // the records end with this test
}

// A panel with a back buffer receives drawing while unmapped; clearing
// fills the back buffer with the background.
TEST_F(DrawTest, BackBuffer)
{
    Ktcore *c = open(100 + KWORK, false);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->draw, 0u);
    ASSERT_NE(c->stat, 1);
    Ktrect a = box(10, 10, 30, 30, kRed);
    TKentry(c, 0, &a);
    EXPECT_EQ(kt::pixel(root->dis, c->draw, 20, 20), RED);
    TKclear(c);
    EXPECT_EQ(kt::pixel(root->dis, c->draw, 20, 20), WHITE);
    EXPECT_NE(a.hed.id, nullptr) << "clearing keeps the objects entered";
    TKmapping(c, 1);
    EXPECT_TRUE(kt::wait_for([&] {
        pump(root);
        return kt::pixel(root->dis, c->kit, 20, 20) == RED;
    })) << "a map redraws a back buffer and shows it";
    TKclose(c);   // the records end with this test
}

// Without a back buffer an unmapped panel is not drawn; mapping it
// brings the objects up at the first exposure.
TEST_F(DrawTest, UnmappedPanelDrawsAtExposure)
{
    Ktcore *c = open(KWORK, false);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->draw, 0u);
    Ktrect a = box(10, 10, 30, 30, kRed);
    TKentry(c, 0, &a);
    EXPECT_NE(a.hed.id, nullptr);
    TKmapping(c, 1);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return c->stat == 1 && c->inf->flv == 1;
    }));
    EXPECT_EQ(at(c, 20, 20), RED);
    TKclear(c);
    EXPECT_EQ(at(c, 20, 20), WHITE);
    TKclose(c);   // the records end with this test
}

// An off-screen panel shows the visible part of its pixmap in the window
// it belongs to after every drawing, once its owner has set that part.
TEST_F(DrawTest, OffscreenPanelShowsInItsParent)
{
    Ktcore *c = open(KWORK);
    ASSERT_NE(c, nullptr);
    Ktpanel pd;
    memset(&pd, 0, sizeof pd);
    pd.type = 5;
    pd.wx = 50;
    pd.wy = 40;
    pd.ww = 100;
    pd.wh = 80;
    pd.bg = kWhite;
    Ktcore *pc = TKopen(root, c->kit, &pd);
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(pc->stat, 1);
    Ktrect a = box(10, 10, 30, 30, kRed);
    TKentry(pc, 0, &a);
    EXPECT_EQ(kt::pixel(root->dis, pc->kit, 20, 20), RED);
    EXPECT_EQ(at(c, 70, 60), WHITE) << "nothing shown before the visible part is set";
    pc->ix = 5;
    pc->iy = 5;
    pc->iw = 60;
    pc->ih = 50;
    Ktrect b = box(30, 30, 20, 20, kBlue);
    TKentry(pc, 0, &b);
    EXPECT_EQ(at(c, 50 + 15, 40 + 15), RED) << "pixmap (20, 20) lands at (65, 55)";
    EXPECT_EQ(at(c, 50 + 30, 40 + 30), BLUE);
    EXPECT_EQ(at(c, 50 + 60, 40 + 10), WHITE) << "outside the visible part";
    TKdelete(pc, 0, &b);
    EXPECT_EQ(at(c, 50 + 30, 40 + 30), WHITE) << "erasing is shown too";
    TKclose(pc);
}

}  // namespace
