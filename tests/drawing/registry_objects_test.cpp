// The drawn objects through the object registry: entering draws them,
// removing erases them, and a full redraw first cleans up what XOR drew so
// that every object shows exactly once afterwards.
#include "canvas.h"

using cv::Canvas;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen;

TEST(RegistryObjects, FullRedrawKeepsXorObjectsOnce)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();

    // a bar area in the empty colour, then a bar graph over it
    Ktrect back;
    memset(&back, 0, sizeof back);
    back.hed.type = KORECT;
    back.hed.flag = 1;
    back.mode = 0;
    back.x = 20;
    back.y = 20;
    back.w = 30;
    back.h = 100;
    back.c1 = back.c2 = back.c3 = S("#000255000");
    Ktbarg bar;
    memset(&bar, 0, sizeof bar);
    bar.hed.type = KOBARG;
    bar.hed.flag = 1;
    bar.x = 20;
    bar.y = 20;
    bar.w = 30;
    bar.h = 100;
    bar.fc = S("#255000000");
    bar.bc = S("#000255000");
    bar.val = 40.0f;

    // an XOR line and a bar marker
    std::vector<Ktptdt> pts = {{100, 50}, {250, 50}};
    Ktline line;
    memset(&line, 0, sizeof line);
    line.hed.type = KOLINE;
    line.hed.flag = 1;
    line.mode = 0x10000;
    line.func = GXxor;
    line.col = S("#255000000");
    line.pc = 2;
    line.pt = pts.data();
    Ktbarc mark;
    memset(&mark, 0, sizeof mark);
    mark.hed.type = KOBARC;
    mark.hed.flag = 1;
    mark.mode = 0;
    mark.x = 200;
    mark.y = 100;
    mark.l = 50;
    mark.col = S("#000000255");

    // a rubber-band XOR polygon
    std::vector<Ktptdt> tri = {{0, 0}, {40, 0}, {0, 40}};
    Ktpoly poly;
    memset(&poly, 0, sizeof poly);
    poly.hed.type = KOPOLY;
    poly.hed.flag = 1;
    poly.mode = 0x10000;
    poly.func = GXxor;
    poly.x = 100;
    poly.y = 150;
    poly.pc = 3;
    poly.pt = tri.data();
    poly.c1 = S("#000255000");

    Ktobj *objs[] = {&back.hed, &bar.hed, &line.hed, &mark.hed, &poly.hed, nullptr};
    TKentry(c.core, KARRAY, objs);
    auto first = c.grab();
    EXPECT_EQ(first.at(35, 80), R);
    EXPECT_EQ(first.at(35, 79), G);
    EXPECT_EQ(first.at(150, 50), R);
    EXPECT_NE(first.at(200, 120), W);
    EXPECT_EQ(first.at(110, 160), G);
    for (int round = 0; round < 2; round++) {
        TKdisplay(c.core, 2, NULL);
        EXPECT_TRUE(c.grab() == first) << "round " << round;
        TKredisplay(c.core, 2, NULL);
        EXPECT_TRUE(c.grab() == first) << "round " << round;
    }
    // removing everything leaves the background
    TKdelete(c.core, 2, NULL);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

TEST(RegistryObjects, ImagesAreReleasedWithTheirObjects)
{
    Canvas c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktimag im;
    memset(&im, 0, sizeof im);
    im.hed.type = KOIMAG;
    im.hed.flag = 1;
    im.x = 10;
    im.y = 10;
    im.fc = S("#255000000");
    im.bc = S("#255255255");
    im.name = S("/usr/include/X11/bitmaps/xlogo32");
    TKentry(c.core, 0, &im.hed);
    EXPECT_EQ(im.flg, 1);
    EXPECT_GT(c.grab(10, 10, 32, 32).count(R), 100);
    // removed: freed and painted over
    TKdelete(c.core, 0, &im.hed);
    EXPECT_EQ(im.flg, 0);
    EXPECT_EQ(im.pix, nullptr);
    EXPECT_EQ(c.grab().count(W), 320 * 240);
    // unregistered without erasing (as when the panel closes): the image
    // is freed all the same
    TKentry(c.core, 0, &im.hed);
    ASSERT_EQ(im.flg, 1);
    KtobjQ *e = TKobjfree(c.core, &im.hed);
    ASSERT_NE(e, nullptr);
    free(e);
    EXPECT_EQ(im.flg, 0);
    EXPECT_EQ(im.pix, nullptr);
    // and an image still entered when the panel closes is released by the
    // close (leaks would show under the sanitizers)
    TKentry(c.core, 0, &im.hed);
    ASSERT_EQ(im.flg, 1);
    TKclose(c.core);
    EXPECT_EQ(im.flg, 0);
    c.core = nullptr;
}

}  // namespace
