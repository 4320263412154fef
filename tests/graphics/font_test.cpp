// Font slots: loading pairs, reusing them, falling back from empty slots.
#include "gfx.h"

#include <cstring>
#include <string>

namespace {

// Exercises the font slots in root->fnt, where a single-byte font and its wide partner sit in
// neighbouring slots. TKldfont loads into given slots, TKaddfont finds a matching pair or the
// first free one, TKfontset selects a slot and reports its metrics, and TKwchar replaces the
// standard pairs. Each test opens its own screen, so slot changes do not carry over, but KTwchar
// is global and is saved and put back. An unnamed slot reads as an empty string here, which keeps
// NULL out of std::string.
std::string name(Ktroot *root, int slot)
{
    const char *n = root->fnt[slot].name;
    return n ? n : "";
}

TEST(Fonts, StandardSmallPairMetrics)
{
    // Set before the screen opens, so that the fonts come from the built-in defaults and not from
    // a file the user's KTFONT names.
    kt::EnvVar font("KTFONT", "/nonexistent/TK_FONT");
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktfinf *f = s.root->fnt;
    // rk14 and k14: 7 and 14 pixels wide, 14 high, baseline 12
    EXPECT_EQ(f[0].flg, 0);
    EXPECT_EQ(f[1].flg, 1);
    EXPECT_EQ(f[0].w, 7);
    EXPECT_EQ(f[1].w, 14);
    EXPECT_EQ(f[0].h, 14);
    EXPECT_EQ(f[0].oy, 12);
    EXPECT_EQ(f[0].ox, 0);
    EXPECT_NE(f[0].fid, 0u);
    EXPECT_EQ(f[0].finf->fid, f[0].fid);
}

TEST(Fonts, FailedLoadLeavesBothSlots)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    ASSERT_EQ(TKldfont(root, 6, (char *)"8x16", (char *)"k14"), 0);
    Font a = root->fnt[6].fid, k = root->fnt[7].fid;
    ASSERT_NE(a, 0u);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(root->fnt[6].w, 8);

    // Here the first font exists and its partner does not, below it is the other way round; in
    // both cases neither slot may change.
    EXPECT_EQ(TKldfont(root, 6, (char *)"fixed", (char *)"no-such-font-here"), -1);
    EXPECT_EQ(TKldfont(root, 6, (char *)"no-such-font-here", (char *)"kanji16"), -1);
    EXPECT_EQ(root->fnt[6].fid, a);
    EXPECT_EQ(root->fnt[7].fid, k);
    EXPECT_EQ(name(root, 6), "8x16");
    EXPECT_EQ(name(root, 7), "k14");

    // one name alone leaves the other slot as it is
    EXPECT_EQ(TKldfont(root, 8, (char *)"fixed", NULL), 0);
    EXPECT_NE(root->fnt[8].fid, 0u);
    EXPECT_EQ(root->fnt[9].fid, 0u);
    EXPECT_EQ(TKldfont(root, 10, NULL, NULL), 0);

    // ids outside the table: nothing loaded; a partner past slot 255 refused
    EXPECT_EQ(TKldfont(root, 256, (char *)"fixed", NULL), 0);
    EXPECT_EQ(TKldfont(root, -2, (char *)"fixed", NULL), 0);
    EXPECT_EQ(TKldfont(root, 255, (char *)"fixed", (char *)"k14"), -1);
    EXPECT_EQ(root->fnt[255].fid, 0u);
    EXPECT_EQ(TKldfont(root, 255, (char *)"fixed", NULL), 0);
    EXPECT_NE(root->fnt[255].fid, 0u);
    TKdelfont(root, 255);      // a loaded slot is not freed by loading over it
    EXPECT_EQ(TKldfont(root, 254, (char *)"fixed", (char *)"k14"), 0);
    EXPECT_EQ(name(root, 255), "k14");
}

TEST(Fonts, AddfontReusesAPairOrTakesTheFirstFree)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    ASSERT_FALSE(name(root, 0).empty());
    std::string a0 = name(root, 0), k0 = name(root, 1);

    unsigned long n0 = gfx::requests(root);
    EXPECT_EQ(TKaddfont(root, (char *)a0.c_str(), (char *)k0.c_str()), 0);
    EXPECT_EQ(gfx::requests(root), n0) << "a matching pair is not loaded again";

    EXPECT_EQ(TKaddfont(root, (char *)"8x16", (char *)"kanji16"), 6);
    EXPECT_EQ(TKaddfont(root, (char *)"8x16", (char *)"kanji16"), 6);
    // a NULL name matches only an empty slot name
    EXPECT_EQ(TKaddfont(root, (char *)"8x16", NULL), 8);
    EXPECT_EQ(TKaddfont(root, (char *)"8x16", NULL), 8);
    EXPECT_EQ(TKaddfont(root, NULL, NULL), -1);
    EXPECT_EQ(TKaddfont(root, (char *)"no-such-font-here", (char *)"k14"), -1);
    EXPECT_EQ(root->fnt[10].fid, 0u);
    EXPECT_EQ(root->fnt[11].fid, 0u);

    // a deleted pair is reused
    TKdelfont(root, 7);
    EXPECT_EQ(root->fnt[6].fid, 0u);
    EXPECT_EQ(root->fnt[7].fid, 0u);
    EXPECT_EQ(root->fnt[6].name, nullptr);
    EXPECT_EQ(TKaddfont(root, (char *)"fixed", (char *)"k14"), 6);
    TKdelfont(root, 300);      // ignored
}

TEST(Fonts, FontsetFallbackAndBaseline)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    int w, h, ox, oy;
    // The result is the slot really used: the empty slot 7 falls back to 1 and the empty slot 6 to
    // 0, so odd stays odd and even stays even.
    EXPECT_EQ(TKfontset(s.core, 7, &w, &h, &ox, &oy), 1);
    EXPECT_EQ(w, root->fnt[1].w);
    EXPECT_EQ(root->val->font, root->fnt[1].fid);
    EXPECT_EQ(TKfontset(s.core, 6, &w, &h, &ox, &oy), 0);
    EXPECT_EQ(w, root->fnt[0].w);
    EXPECT_EQ(root->val->font, root->fnt[0].fid);
    // Slot 6 falls back to slot 0, whose font the GC already holds, so neither call sends
    // anything.
    unsigned long n0 = gfx::requests(root);
    TKfontset(s.core, 6, &w, &h, &ox, &oy);
    TKfontset(s.core, 0, &w, &h, &ox, &oy);
    EXPECT_EQ(gfx::requests(root), n0);

    // GB and Big5 raise every slot but 0 by one pixel
    ASSERT_EQ(TKldfont(root, 8, root->fnt[0].name, root->fnt[1].name), 0);
    int oy0, oy8;
    int saved = KTwchar;
    KTwchar = 10;
    TKfontset(s.core, 0, &w, &h, &ox, &oy0);
    TKfontset(s.core, 8, &w, &h, &ox, &oy8);
    EXPECT_EQ(oy8, oy0 - 1);
    KTwchar = 1;
    TKfontset(s.core, 8, &w, &h, &ox, &oy8);
    EXPECT_EQ(oy8, oy0);
    KTwchar = saved;
}

TEST(Fonts, WcharReplacesPairsAndStopsAtAFailure)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    Font medium = root->fnt[2].fid, large = root->fnt[4].fid;
    std::string large_name = name(root, 4);
    char *names[6] = {(char *)"8x16", (char *)"kanji16", NULL, NULL, (char *)"fixed",
                      (char *)"no-such-font-here"};
    int saved = KTwchar;
    // The six names are pairs for slots 0, 2 and 4. The third pair fails and gives -1, but the
    // first stays replaced and KTwchar stays set: nothing is rolled back.
    EXPECT_EQ(TKwchar(1, root, names), -1);
    EXPECT_EQ(KTwchar, 1);
    EXPECT_EQ(name(root, 0), "8x16");
    EXPECT_EQ(name(root, 1), "kanji16");
    EXPECT_EQ(root->fnt[2].fid, medium) << "a pair without a single-byte name is left alone";
    EXPECT_EQ(root->fnt[4].fid, large) << "a pair that fails keeps its fonts";
    EXPECT_EQ(name(root, 4), large_name);
    EXPECT_EQ(TKwchar(2, NULL, NULL), 0);
    EXPECT_EQ(KTwchar, 2);
    KTwchar = saved;
}

}  // namespace
