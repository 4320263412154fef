// The indicator (kind 18): the pointer the builder makes or takes, its
// place on the scale in every orientation, what display erases and draws
// when the value moves in steps or in one jump.
#include "charts.h"

#include <string>
#include <vector>

using ch::Chart;

namespace {

const unsigned long W = cv::kWhite, K = cv::kBlack;

Ktgrindicator *ind(int max, int maxx, int maxy, int min, int minx, int miny, int val,
                   int shape = 2, int step = 0)
{
    Ktgrindicator *d = ch::keep<Ktgrindicator>();
    *d = Ktgrindicator{{18, nullptr, 0, nullptr}, step, max, maxx, maxy, min, minx, miny,
                       shape, nullptr, val, 0};
    return d;
}

Ktcomb *pointer(Ktgrindicator *d) { return (Ktcomb *)d->hed.obj[0]; }

struct Place {
    const char *name;
    Ktgrindicator *d;
    int x, y, last;
};

// Where the pointer stands after entry and what last holds.
TEST(Indicator, Places)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    const Place cases[] = {
        {"min on the left", ind(100, 300, 50, 0, 100, 50, 25), 150, 50, 25},
        {"limited to max", ind(100, 300, 50, 0, 100, 50, 150), 300, 50, 100},
        {"limited to min", ind(100, 300, 50, 0, 100, 50, -7), 100, 50, 0},
        {"the scale the other way", ind(100, 100, 50, 0, 300, 50, 25), 250, 50, 25},
        {"the smaller value in max", ind(0, 100, 50, 100, 300, 50, 25), 150, 50, 25},
        {"upright: only y moves", ind(100, 80, 20, 0, 80, 220, 25), 80, 170, 25},
        {"slanted, truncated", ind(3, 10, 10, 0, 0, 0, 1), 3, 3, 1},
    };
    for (const Place &k : cases) {
        SCOPED_TRACE(k.name);
        TKgrentry(c.cnt, 0, k.d, 0);
        ASSERT_NE(k.d->hed.obj[0], nullptr);
        EXPECT_EQ(pointer(k.d)->x, k.x);
        EXPECT_EQ(pointer(k.d)->y, k.y);
        EXPECT_EQ(k.d->last, k.last);
        EXPECT_NE(pointer(k.d)->hed.id, nullptr);
        // a display with the same value keeps the place; last becomes val
        TKgrdisplay(c.cnt, 0, k.d, 0);
        EXPECT_EQ(pointer(k.d)->x, k.x);
        EXPECT_EQ(pointer(k.d)->y, k.y);
        EXPECT_EQ(k.d->last, k.d->val);
    }
    // equal ends: made but not entered, at 0, 0, and not moved by a display
    Ktgrindicator *e = ind(5, 300, 50, 5, 100, 50, 5);
    TKgrentry(c.cnt, 0, e, 0);
    ASSERT_NE(e->hed.obj[0], nullptr);
    EXPECT_EQ(pointer(e)->hed.id, nullptr);
    EXPECT_EQ(pointer(e)->x, 0);
    EXPECT_EQ(pointer(e)->y, 0);
    e->val = 9;
    TKgrdisplay(c.cnt, 0, e, 0);
    EXPECT_EQ(pointer(e)->x, 0);
}

// The pointers: shapes 1 to 8 build a group of one black triangle (slot 2
// 0xFF00); shape 0 moves and enters the application's group (slot 2
// 0xFF).
TEST(Indicator, Pointers)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    const std::vector<std::vector<int>> corners = {
        {-8, -16, 8, -16, 0, 0}, {-8, 16, 8, 16, 0, 0}, {0, 0, -16, -8, -16, 8},
        {0, 0, 16, -8, 16, 8}};
    for (int shape = 1; shape <= 8; shape++) {
        SCOPED_TRACE(shape);
        Ktgrindicator *d = ind(100, 300, 50, 0, 100, 50, 50, shape);
        TKgrentry(c.cnt, 0, d, 0);
        Ktcomb *g = pointer(d);
        EXPECT_EQ(g->hed.type, KOCOMB);
        EXPECT_EQ((long)d->hed.obj[2], 0xFF00);
        ASSERT_NE(g->obj[0], nullptr);
        EXPECT_EQ(g->obj[1], nullptr);
        Ktpoly *t = (Ktpoly *)g->obj[0];
        EXPECT_EQ(t->hed.type & 0xFFFF, KOPOLY);   // the toolkit marks group members above
        EXPECT_EQ(t->mode, shape % 2 ? 1 : 2);
        EXPECT_EQ(t->pc, 3);
        EXPECT_STREQ(t->c1, "#000000000");
        EXPECT_STREQ(t->c2, "#000000000");
        std::vector<int> got;
        for (int i = 0; i < 3; i++) {
            got.push_back(t->pt[i].x);
            got.push_back(t->pt[i].y);
        }
        EXPECT_EQ(got, corners[(shape - 1) / 2]);
    }
    Ktcomb *mine = ch::keep<Ktcomb>();
    Ktrect *r = ch::keep<Ktrect>();
    *r = Ktrect{{KORECT, nullptr, 1}, 0, -3, -3, 7, 7, 0, cv::S("#000000000"),
                cv::S("back"), cv::S("back")};
    Ktobj **members = (Ktobj **)ch::keep_block(sizeof(Ktobj *) * 2);
    members[0] = &r->hed;
    *mine = Ktcomb{{KOCOMB, nullptr, 1}, 0, 0, members, nullptr};
    Ktgrindicator *d = ind(100, 300, 50, 0, 100, 50, 50, 0);
    d->mark = mine;
    TKgrentry(c.cnt, 0, d, 0);
    EXPECT_EQ(d->hed.obj[0], &mine->hed);
    EXPECT_EQ((long)d->hed.obj[2], 0xFF);
    EXPECT_NE(mine->hed.id, nullptr);
    EXPECT_EQ(mine->x, 200);
    EXPECT_EQ(mine->y, 50);
}

// Moving the value: with a step the pointer is erased and drawn on the
// way, so its old place returns to the background; without one the new
// place is drawn over the old picture.  A full redisplay draws the
// background and leaves the pointer at the value.
TEST(Indicator, MovesOnThePanel)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    // filled triangles tip up at row 50, on a scale from x 50 (0) to 250
    // (100)
    Ktgrindicator *d = ind(100, 250, 50, 0, 50, 50, 0, 4, 10);
    TKgrentry(c.cnt, 0, d, 0);
    EXPECT_EQ(c.pixel(50, 60), K);
    d->val = 35;
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(pointer(d)->x, 120);
    EXPECT_EQ(c.pixel(120, 60), K);
    EXPECT_EQ(c.pixel(50, 60), W);    // erased on the way
    EXPECT_EQ(c.pixel(70, 60), W);    // the steps too
    EXPECT_EQ(d->last, 35);
    // back to 0: through 25, 15, 5 and 0
    d->val = 0;
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(c.pixel(50, 60), K);
    EXPECT_EQ(c.pixel(120, 60), W);

    // no step: one draw, the old place stays
    d->step = 0;
    d->val = 100;
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(c.pixel(250, 60), K);
    EXPECT_EQ(c.pixel(50, 60), K);

    // a full redisplay with a background: the background is drawn and the
    // pointer stands at the new value
    Ktrect *bg = ch::keep<Ktrect>();
    *bg = Ktrect{{KORECT, nullptr, 1}, 0, 0, 100, 320, 20, 0, cv::S("#000000255"),
                 cv::S("back"), cv::S("back")};
    Ktobj **back = (Ktobj **)ch::keep_block(sizeof(Ktobj *) * 2);
    back[0] = &bg->hed;
    c.cnt->back = back;
    d->step = 50;
    d->val = 50;
    c.clear();
    TKgrdisplayAll(c.cnt, 1);
    EXPECT_EQ(c.pixel(10, 110), cv::kBlue);
    EXPECT_EQ(pointer(d)->x, 150);
    EXPECT_EQ(c.pixel(150, 60), K);
    EXPECT_EQ(d->last, 50);
}

}  // namespace
