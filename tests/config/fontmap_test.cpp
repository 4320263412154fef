// The font map file and the built-in font tables, on the X.Org server.
#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string name(Ktroot *root, int slot)
{
    const char *n = root->fnt[slot].name;
    // A slot counts as loaded only if it has a font id, so a name left in a slot without one reads
    // as empty.
    return root->fnt[slot].fid && n ? n : "";
}

// An X.Org display opened in an empty working and home directory.
struct Display24 {
    // Declared before home, which takes its path. Members are destroyed after the destructor body,
    // so the directory is left before it goes away.
    kt::TempDir dir;
    kt::EnvVar home{"HOME", dir.path().c_str()};
    kt::EnvVar font{"KTFONT", nullptr};
    kt::EnvVar keymap{"KTKEYMAP", nullptr};
    kt::EnvVar log{"FONTNAME", nullptr};
    kt::EnvVar wchar{"KTWCHAR", nullptr};
    kt::EnvVar vendor{"KTVENDOR", nullptr};
    std::string cwd;
    Ktroot *root = nullptr;
    Display24()
    {
        char buf[4096];
        cwd = getcwd(buf, sizeof buf) ? buf : "/";
        // Comes before TKinit, so that no font or key map file in the directory the tests were
        // started from can be picked up.
        EXPECT_EQ(chdir(dir.path().c_str()), 0);
        kt::display24();
        root = TKinit();
    }
    ~Display24()
    {
        // The root is null when TKinit failed. The tests then stop at their ASSERT_TRUE, but this
        // destructor still runs.
        if (root)
            TKexit(root);
        EXPECT_EQ(chdir(cwd.c_str()), 0);
    }
    // empty the three standard pairs and load them again, capturing output
    std::string reload()
    {
        // A pair is a single-byte font in the even slot and a multi-byte font in the odd slot
        // after it, so p takes 0, 2 and 4.
        for (int p = 0; p < 6; p += 2)
            TKdelfont(root, p);
        // Text still in the stdio buffer would otherwise end up in the capture and break the exact
        // comparisons.
        fflush(stdout);
        testing::internal::CaptureStdout();
        TKfontload(root);
        return testing::internal::GetCapturedStdout();
    }
};

#define JIS16A "-sony-fixed-medium-r-normal--16-150-75-75-c-80-jisx0201.1976-0"
#define JIS16K "-jis-fixed-medium-r-normal--16-150-75-75-c-160-jisx0208.1983-0"
#define JIS24A "-sony-fixed-medium-r-normal--24-230-75-75-c-120-jisx0201.1976-0"
#define JIS24K "-jis-fixed-medium-r-normal--24-230-75-75-c-240-jisx0208.1983-0"

TEST(FontMap, BuiltInNamesForXOrg)
{
    Display24 d;
    ASSERT_TRUE(d.root);
    // The names below hold for this vendor number only, so the test stops here on any other.
    ASSERT_EQ(TKvendor(d.root), 25);
    EXPECT_EQ(name(d.root, 0), "rk14");
    EXPECT_EQ(name(d.root, 1), "k14");
    // the rom- names of the first set are missing here: the second set
    EXPECT_EQ(name(d.root, 2), JIS16A);
    EXPECT_EQ(name(d.root, 3), JIS16K);
    EXPECT_EQ(name(d.root, 4), JIS24A);
    EXPECT_EQ(name(d.root, 5), JIS24K);
    // Three pairs fill slots 0 to 5; the remaining 250 must be empty.
    for (int s = 6; s < 256; s++)
        ASSERT_EQ(d.root->fnt[s].fid, 0u) << s;

    // Set only after start-up, so that the reload is the load that prints its names.
    kt::EnvVar log("FONTNAME", "on");
    std::string out = d.reload();
    EXPECT_EQ(out,
              "@@@ Load Font 1\n    single \"rk14\"\n    multi  \"k14\"\n"
              "@@@ Load Font 2\n    single \"" JIS16A "\"\n    multi  \"" JIS16K "\"\n"
              "@@@ Load Font 3\n    single \"" JIS24A "\"\n    multi  \"" JIS24K "\"\n");

    // single-byte encoding: the first set of the single-byte table
    int saved = KTwchar;
    // KTwchar is a global that outlives this test, so it must be put back. The checks in between
    // are EXPECTs, which do not return early and skip that.
    KTwchar = 0;
    d.reload();
    EXPECT_EQ(name(d.root, 0), "7x14");
    EXPECT_EQ(name(d.root, 1), "7x14");
    EXPECT_EQ(name(d.root, 2), "9x15");
    EXPECT_EQ(name(d.root, 4), "12x24");
    KTwchar = saved;
}

TEST(FontMap, NoFontsForTheEncoding)
{
    Display24 d;
    ASSERT_TRUE(d.root);
    int saved = KTwchar;
    KTwchar = 10;                      // GB: no such fonts on this server
    std::string out = d.reload();
    // Restored right after the load, before any check.
    KTwchar = saved;
    // Builds the message for one size. All three sets name the same fonts, so the block repeats
    // one pair under the numbers 1 to 3, and the whole output is three such blocks.
    auto block = [](const char *a, const char *n) {
        std::string single = std::string("-misc-fixed-medium-r-normal--") + a + "-iso8859-1";
        std::string multi = std::string("-arphic technology co.-ar pl sungtil gb-medium-r-normal--") +
                            n + "-0-0-0-c-0-gb2312.1980-0";
        std::string b = "@@@ Font load error !!\n";
        for (int set = 1; set <= 3; set++)
            b += "    Font " + std::to_string(set) + "   single \"" + single + "\"\n"
                 "             multi  \"" + multi + "\"\n";
        return b;
    };
    EXPECT_EQ(out, block("14-130-75-75-c-70", "14") + block("16-160-75-75-c-80", "16") +
                       block("24-240-75-75-c-120", "24"));
    for (int s = 0; s < 6; s++)
        EXPECT_EQ(d.root->fnt[s].fid, 0u) << s;
}

TEST(FontMap, UserFontsFromTheFile)
{
    Display24 d;
    ASSERT_TRUE(d.root);
    // Display24 has already started with KTFONT unset, so the file is first read by the reload.
    kt::EnvVar file("KTFONT", KIT_TEST_DATA "/fontmap_mixed");
    kt::EnvVar log("FONTNAME", "on");
    std::string out = d.reload();
    // The second and third pairs fail on their single-byte font. Their k14 exists, as the built-in
    // test shows, but half a pair is not loaded.
    EXPECT_EQ(out,
              "@@@ Load User Font 1\n    single \"8x16\"\n    multi  \"kanji16\"\n"
              "@@@ Font load error !!\n    User Font single \"no such font\"\n"
              "              multi  \"k14\"\n"
              "@@@ Font load error !!\n    User Font single \"nosuchfont\"\n"
              "              multi  \"k14\"\n");
    EXPECT_EQ(name(d.root, 0), "8x16");
    EXPECT_EQ(name(d.root, 1), "kanji16");
    EXPECT_EQ(d.root->fnt[2].fid, 0u) << "a user pair that fails has no built-in fallback";
    EXPECT_EQ(d.root->fnt[4].fid, 0u);
}

TEST(FontMap, HalfAPairAndOverlongLines)
{
    Display24 d;
    ASSERT_TRUE(d.root);
    kt::EnvVar file("KTFONT", KIT_TEST_DATA "/fontmap_single");
    std::string out = d.reload();
    // Half a pair in the file gives one message, and the first slot falls back to its built-in
    // font.
    EXPECT_EQ(out, "@@@ Font define file font pare error !!\n");
    EXPECT_EQ(name(d.root, 0), "rk14");

    // a line longer than the buffer, and a last line without its newline;
    // the file is found in HOME
    kt::write_file(d.dir.file("TK_FONT"),
                   "MKANA: 8x16\n#" + std::string(300, 'x') + "\nMKANJI: kanji16\nLKANA: 8x16");
    // Hides the earlier KTFONT value until the end of the test, so the file is looked for under
    // its standard name.
    kt::EnvVar none("KTFONT", nullptr);
    out = d.reload();
    EXPECT_EQ(out,
              "@@@ Font define file line too long !!\n"
              "@@@ Font define file line too long !!\n");
    // The two M lines stand on either side of the overlong line and both count, so reading goes on
    // after the error. The unfinished LKANA line is dropped and slot 4 keeps its built-in font.
    EXPECT_EQ(name(d.root, 2), "8x16");
    EXPECT_EQ(name(d.root, 3), "kanji16");
    EXPECT_EQ(name(d.root, 4), JIS24A);
}

}  // namespace
