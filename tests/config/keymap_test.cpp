// The key map file: accepted lines, every error message with its line
// number, the 128-entry limit and where the file is looked for.
#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs TKkeyload on a fresh root; returns what it printed.
std::string load(Ktroot *root)
{
    // Flushed first so that text printed earlier does not land in the capture.
    fflush(stdout);
    testing::internal::CaptureStdout();
    TKkeyload(root);
    return testing::internal::GetCapturedStdout();
}

// The test's working directory and HOME are an empty directory.
struct Isolated {
    // Must come before home, whose value is this directory's path.
    kt::TempDir dir;
    kt::EnvVar home{"HOME", dir.path().c_str()};
    kt::EnvVar keymap{"KTKEYMAP", nullptr};
    std::string cwd;
    Isolated()
    {
        char buf[4096];
        cwd = getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(chdir(dir.path().c_str()), 0);
    }
    // Runs before dir is destroyed, so the process is no longer inside the directory by then.
    ~Isolated() { EXPECT_EQ(chdir(cwd.c_str()), 0); }
};

TEST(KeyMap, EveryErrorKindIsReportedWithItsLine)
{
    kt::EnvVar path("KTKEYMAP", KIT_TEST_DATA "/keymap_errors");
    // Zeroed, so key starts out null. No display is opened; TKkeyload fills in key, and the test
    // has to free it.
    Ktroot root{};
    std::string out = load(&root);
    // A bad line gives one message and reading goes on, so the messages come in file order and the
    // good lines between them still make entries.
    EXPECT_EQ(out,
              "@@ Keymap file (line 3) separater missing\n"
              "@@ Keymap file (line 4) unknown function\n"
              "@@ Keymap file (line 5) code type missing\n"
              "@@ Keymap file (line 6) unknown code type\n"
              "@@ Keymap file (line 7) code type missmatch\n"
              "@@ Keymap file (line 8) symbol syntax error\n"
              "@@ Keymap file (line 9) unknown symbol\n"
              "@@ Keymap file (line 10) code numeric error\n"
              "@@ Keymap file (line 11) unknown modifier\n"
              "@@ Keymap file (line 12) symbol missing\n"
              "@@ Keymap file (line 15) separater missing\n"
              "@@ Keymap file (line 16) overflow\n"
              "@@ Keymap file (line 18) unknown modifier\n"
              "@@ Keymap file (line 20) overflow\n");
    ASSERT_NE(root.key, nullptr);
    // An entry made from a symbol has type 0 and one made from a keycode has type 1. Modifiers are
    // added up as bits in cntl, such as 4 | 8 = 12.
    struct E {
        int type, sym, cntl, code;
    } want[] = {
        {0, XK_Henkan_Mode, 1, 250},
        {1, 100, 4 | 8, 251},
        {0, XK_Left, 0, 252},     // the rest of the overlong line
        {0, 65535, 0, 127},       // no Shift left from the rejected line before it
    };
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(root.key[i].type, want[i].type) << i;
        EXPECT_EQ(root.key[i].sym, want[i].sym) << i;
        EXPECT_EQ(root.key[i].cntl, want[i].cntl) << i;
        EXPECT_EQ(root.key[i].code, want[i].code) << i;
    }
    // A type of -1 ends the table, here right after the four accepted entries.
    EXPECT_EQ(root.key[4].type, -1);
    free(root.key);
}

TEST(KeyMap, AtMost128Entries)
{
    Isolated iso;
    std::string text;
    // Two lines more than the table holds. The first 128 win: entry 0 has keycode 1 and entry 127
    // has keycode 128, and the surplus is dropped without a message.
    for (int i = 1; i <= 130; i++)
        text += "Nop : keycode " + std::to_string(i) + "\n";
    kt::write_file(iso.dir.file("TK_KEYMAP"), text);
    Ktroot root{};
    EXPECT_EQ(load(&root), "");
    ASSERT_NE(root.key, nullptr);
    for (int i = 0; i < 128; i++) {
        EXPECT_EQ(root.key[i].type, 1);
        EXPECT_EQ(root.key[i].sym, i + 1);
        EXPECT_EQ(root.key[i].code, 0);
    }
    free(root.key);

    // every function name binds its code
    const char *names[] = {"Nihongo", "Henkan", "Muhenkan", "Kakutei", "Zen_hira", "Zen_kana",
                           "Han_kana", "Zen_alpha", "Han_alpha", "Code", "Backspace", "Tab",
                           "Backtab", "Cancel", "Delete", "Insert", "Left", "Right", "Up",
                           "Down", "Escape", "Nop"};
    // Runs parallel to names: codes[i] belongs to names[i], so Kakutei at index 3 gives 243. A new
    // name needs its code at the same place and a higher bound in the loop below.
    const int codes[] = {2, 250, 251, 243, 249, 248, 247, 246, 245, 244, 8, 9,
                         11, 24, 127, 1, 252, 254, 253, 255, 27, 0};
    text.clear();
    // Every line binds the same symbol and modifiers, and all 22 must still get an entry of their
    // own, since equal keys are not merged.
    for (auto n : names)
        text += std::string(n) + " : symbol 0x61 Shift Caps\n";
    kt::write_file(iso.dir.file("TK_KEYMAP"), text);
    Ktroot r2{};
    EXPECT_EQ(load(&r2), "");
    ASSERT_NE(r2.key, nullptr);
    for (int i = 0; i < 22; i++) {
        EXPECT_EQ(r2.key[i].code, codes[i]) << names[i];
        EXPECT_EQ(r2.key[i].sym, 0x61);
        // Shift and Caps together give 3.
        EXPECT_EQ(r2.key[i].cntl, 3);
    }
    EXPECT_EQ(r2.key[22].type, -1);
    free(r2.key);
}

// A NUL byte at the start of a line is a broken line, reported like an
// overlong one; the lines after it are still read.
TEST(KeyMap, NulByteDoesNotEndTheFile)
{
    Isolated iso;
    // The NUL is added as a one-character string because a literal passed as a C string would end
    // at it.
    kt::write_file(iso.dir.file("TK_KEYMAP"), std::string("Tab : keycode 1\n") +
                                                  std::string(1, '\0') + "Up : keycode 2\n" +
                                                  "Escape : keycode 3\n");
    Ktroot root{};
    EXPECT_EQ(load(&root), "@@ Keymap file (line 2) overflow\n");
    ASSERT_NE(root.key, nullptr);
    EXPECT_EQ(root.key[0].code, 9);
    // The Up line is lost with its NUL byte, so Escape, the third line, becomes entry 1.
    EXPECT_EQ(root.key[1].code, 27);
    EXPECT_EQ(root.key[1].sym, 3);
    EXPECT_EQ(root.key[2].type, -1);
    free(root.key);
}

TEST(KeyMap, WhereTheFileIsFound)
{
    Isolated iso;
    Ktroot none{};
    // Neither directory nor KTKEYMAP offers a file: nothing is printed and key stays null.
    EXPECT_EQ(load(&none), "");
    EXPECT_EQ(none.key, nullptr) << "no file: no key map";

    // HOME, then the current directory, then KTKEYMAP
    std::string sub = iso.dir.file("home");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    // Moves HOME away from the working directory; Isolated makes them the same, and then the two
    // places could not be told apart.
    kt::EnvVar home("HOME", sub.c_str());
    kt::write_file(sub + "/TK_KEYMAP", "Tab : keycode 1\n");
    Ktroot a{};
    load(&a);
    ASSERT_NE(a.key, nullptr);
    EXPECT_EQ(a.key[0].code, 9);
    free(a.key);

    // The file in HOME is still there, so reading 27 and not 9 proves that the working directory
    // goes first.
    kt::write_file(iso.dir.file("TK_KEYMAP"), "Escape : keycode 2\n");
    Ktroot b{};
    load(&b);
    ASSERT_NE(b.key, nullptr);
    EXPECT_EQ(b.key[0].code, 27);
    free(b.key);

    kt::write_file(iso.dir.file("mine"), "Up : keycode 3\n");
    // All three files now exist, and 253 shows that the one named by KTKEYMAP wins over both
    // others.
    kt::EnvVar env("KTKEYMAP", iso.dir.file("mine").c_str());
    Ktroot c{};
    load(&c);
    ASSERT_NE(c.key, nullptr);
    EXPECT_EQ(c.key[0].code, 253);
    free(c.key);
}

}  // namespace
