// Sizes and positions beyond what X can address: panels whose description
// or design screen asks for more than 32767 pixels open at the most X
// allows, and an absurd design screen is refused; none of it ends the
// program with an X error.  Each case runs in a child of its own, with its
// own start-up environment.
#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string size_of(Display *d, Drawable dr)
{
    Window r;
    int x, y;
    unsigned w = 0, h = 0, b, dep;
    if (!dr || !XGetGeometry(d, dr, &r, &x, &y, &w, &h, &b, &dep))
        return "none";
    return std::to_string(w) + "x" + std::to_string(h);
}

struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> env;
    int type, x, w, h;
    const char *want;   // "design ORWxORH window WxH at X buffer WxH"
};

// Start the toolkit with env, open a panel of the given type and size at
// (x, 10) and report its design screen, window and back buffer.
kt::Watched open_panel(const Case &k)
{
    kt::display24();
    return kt::watchdog(
        [&] {
            unsetenv("KTORIGINAL_ROOT");
            unsetenv("KTPIXMAP");
            for (auto &e : k.env)
                setenv(e.first, e.second, 1);
            Ktroot *root = TKinit();
            if (!root)
                return std::string("no display");
            Ktpanel desc{};
            desc.type = k.type;
            desc.wx = k.x;
            desc.wy = 10;
            desc.ww = k.w;
            desc.wh = k.h;
            desc.bg = (char *)"#255255255";
            desc.bd = (char *)"#000000000";
            desc.apl = (char *)"limits";
            Ktcore *core = TKopen(root, 0, &desc);
            if (!core)
                return std::string("no panel");
            XSync(root->dis, False);
            std::string out = "design " + std::to_string(root->id->ORW) + "x" +
                              std::to_string(root->id->ORH) + " window " +
                              size_of(root->dis, core->kit);
            if (k.type % 100 != 5) {
                Window child;
                int rx = 0, ry = 0;
                XTranslateCoordinates(root->dis, core->kit, DefaultRootWindow(root->dis), 0, 0,
                                      &rx, &ry, &child);
                out += " at " + std::to_string(rx);
                out += " buffer " + size_of(root->dis, core->draw);
            }
            if (core->ww > 32767 || core->wh > 32767 || core->inf->cw > 32767)
                out += " recorded " + std::to_string(core->ww) + "x" + std::to_string(core->wh);
            // a later change of the description to a size beyond the limit
            if (k.type % 100 != 5) {
                desc.ww = 50000;
                TKchginf(core, &desc);
                XSync(root->dis, False);
                if (size_of(root->dis, core->kit) != "32767x" + std::to_string(core->wh))
                    out += " changed to " + size_of(root->dis, core->kit);
            }
            return out;
        },
        30000);
}

TEST(XLimits, PanelsBeyondSixteenBitsOpenClampedOrScaledSensibly)
{
    const int BUF = KWORK + 100;
    const Case cases[] = {
        {"1x1 design", {{"KTORIGINAL_ROOT", "1x1"}}, BUF, 10, 200, 100,
         "design 0x0 window 200x100 at 10 buffer 200x100"},
        {"10x10 design", {{"KTORIGINAL_ROOT", "10x10"}}, BUF, 10, 200, 100,
         "design 0x0 window 200x100 at 10 buffer 200x100"},
        {"2147483647x1 design", {{"KTORIGINAL_ROOT", "2147483647x1"}}, BUF, 10, 200, 100,
         "design 0x0 window 200x100 at 10 buffer 200x100"},
        {"1x1 design with KTPIXMAP", {{"KTORIGINAL_ROOT", "1x1"}, {"KTPIXMAP", "on"}}, KWORK, 10,
         200, 100, "design 0x0 window 200x100 at 10 buffer 200x100"},
        {"design 64 times smaller", {{"KTORIGINAL_ROOT", "20x16"}}, BUF, 1, 2, 1,
         "design 20x16 window 1280x1280 at 64 buffer 1280x1280"},
        {"design beyond 64 times smaller", {{"KTORIGINAL_ROOT", "19x16"}}, BUF, 10, 30, 30,
         "design 0x0 window 30x30 at 10 buffer 30x30"},
        {"40000 wide", {}, BUF, 10, 40000, 100, "design 0x0 window 32767x100 at 10 buffer 32767x100"},
        {"40000 wide with KTPIXMAP", {{"KTPIXMAP", "on"}}, KWORK, 10, 40000, 100,
         "design 0x0 window 32767x100 at 10 buffer 32767x100"},
        {"scaled beyond the limit", {{"KTORIGINAL_ROOT", "100x100"}}, BUF, 3000, 3000, 20,
         "design 100x100 window 32767x205 at 32767 buffer 32767x205"},
        {"off-screen pixmap panel", {}, KWORK + 1, 0, 40000, 30, "design 0x0 window 32767x30"},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        kt::Watched run = open_panel(k);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 0) << "the program ended (an X error?)";
        EXPECT_EQ(run.out, k.want);
    }
}

}  // namespace
