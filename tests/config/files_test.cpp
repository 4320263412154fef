// What the key map and font map loaders accept as files: FIFOs and
// devices are skipped instead of hanging start-up, a file in the current
// directory must belong to the user, and what is read from one file and
// printed about it is bounded.
#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

int lines(const std::string &text) { return count(text, "\n"); }

std::string skipped(const std::string &path)
{
    return "@@ Configuration file " + path + ": not a regular file, skipped\n";
}

// TKinit in a child under a watchdog, in an empty working and home
// directory prepared by setup (given that directory), with KTKEYMAP and
// KTFONT as given (NULL: unset).  The child reports what TKinit printed,
// whether a key map was installed and the first font's name.
struct Start {
    kt::Watched run;
    std::string out;
    bool keymap = false;
    std::string font;
};

Start start_in(const std::function<void(const std::string &)> &setup, const char *keymap,
               const char *font)
{
    kt::display24();
    kt::TempDir dir;
    setup(dir.path());
    Start s;
    s.run = kt::watchdog(
        [&] {
            setenv("HOME", dir.path().c_str(), 1);
            if (keymap)
                setenv("KTKEYMAP", keymap, 1);
            else
                unsetenv("KTKEYMAP");
            if (font)
                setenv("KTFONT", font, 1);
            else
                unsetenv("KTFONT");
            if (chdir(dir.path().c_str()) != 0)
                return std::string("chdir");
            testing::internal::CaptureStdout();
            Ktroot *root = TKinit();
            std::string out = testing::internal::GetCapturedStdout();
            if (!root)
                return std::string("no display");
            const char *f = root->fnt && root->fnt[0].fid ? root->fnt[0].name : "";
            return std::string(root->key ? "1" : "0") + f + "\n" + out;
        },
        30000);
    size_t nl = s.run.out.find('\n');
    if (nl != std::string::npos && nl > 0) {
        s.keymap = s.run.out[0] == '1';
        s.font = s.run.out.substr(1, nl - 1);
        s.out = s.run.out.substr(nl + 1);
    }
    return s;
}

// A FIFO or a device as either file, named by the environment or found in
// the current directory: start-up goes on without it, saying so once, with
// no key map and the built-in fonts.
TEST(ConfigFiles, FifosAndDevicesAreSkipped)
{
    struct Kind {
        const char *name;
        std::function<void(const std::string &)> make;   // makes the file at a path
    } kinds[] = {
        {"FIFO", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"/dev/zero", [](const std::string &p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"/dev/urandom",
         [](const std::string &p) { ASSERT_EQ(symlink("/dev/urandom", p.c_str()), 0); }},
    };
    for (auto &k : kinds)
        for (const char *file : {"TK_KEYMAP", "TK_FONT"})
            for (bool by_env : {true, false}) {
                SCOPED_TRACE(std::string(k.name) + " as " + file +
                             (by_env ? " named by the environment" : " in the working directory"));
                bool keymap = std::string(file) == "TK_KEYMAP";
                Start s = start_in(
                    [&](const std::string &dir) {
                        k.make(dir + "/" + (by_env ? "named" : file));
                    },
                    by_env && keymap ? "named" : nullptr, by_env && !keymap ? "named" : nullptr);
                ASSERT_TRUE(s.run.finished) << "start-up hung";
                ASSERT_EQ(s.run.status, 0) << "start-up crashed";
                std::string name = by_env ? "named" : file;
                EXPECT_EQ(count(s.out, skipped(name)), 1) << s.out;
                EXPECT_LT(lines(s.out), 10) << s.out;
                EXPECT_FALSE(s.keymap);
                EXPECT_EQ(s.font, "rk14");
            }
}

// The loaders themselves, on the key map (no display needed).
struct Isolated {
    kt::TempDir dir;
    kt::EnvVar home{"HOME", dir.path().c_str()};
    kt::EnvVar keymap{"KTKEYMAP", nullptr};
    std::string cwd;
    std::string work;
    Isolated()
    {
        char buf[4096];
        cwd = getcwd(buf, sizeof buf) ? buf : "/";
        work = dir.file("work");
        EXPECT_EQ(mkdir(work.c_str(), 0700), 0);
        EXPECT_EQ(chdir(work.c_str()), 0);
    }
    ~Isolated() { EXPECT_EQ(chdir(cwd.c_str()), 0); }
    std::string load(Ktroot *root)
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        TKkeyload(root);
        return testing::internal::GetCapturedStdout();
    }
};

// A key map in the working directory that others may write, or that
// belongs to someone else, is skipped with one message; the one in HOME
// is read instead.
TEST(ConfigFiles, WorkingDirectoryFileMustBeTheUsers)
{
    Isolated iso;
    kt::write_file(iso.dir.file("TK_KEYMAP"), "Up : keycode 3\n");
    std::string here = iso.work + "/TK_KEYMAP";
    kt::write_file(here, "Escape : keycode 2\n");
    const std::string refused =
        "@@ Configuration file TK_KEYMAP: not owned by you or writable by others, skipped\n";

    Ktroot mine{};
    EXPECT_EQ(iso.load(&mine), "");
    ASSERT_NE(mine.key, nullptr);
    EXPECT_EQ(mine.key[0].code, 27) << "the user's own file is read";
    free(mine.key);

    ASSERT_EQ(chmod(here.c_str(), 0666), 0);
    Ktroot open{};
    EXPECT_EQ(iso.load(&open), refused);
    ASSERT_NE(open.key, nullptr);
    EXPECT_EQ(open.key[0].code, 253) << "HOME's file instead";
    free(open.key);

    ASSERT_EQ(chmod(here.c_str(), 0644), 0);
    if (chown(here.c_str(), getuid() + 4242, (gid_t)-1) != 0)
        return;     // only root can give a file away
    Ktroot foreign{};
    EXPECT_EQ(iso.load(&foreign), refused);
    ASSERT_NE(foreign.key, nullptr);
    EXPECT_EQ(foreign.key[0].code, 253);
    free(foreign.key);

    // KTKEYMAP names whatever file the user chose: no owner check
    kt::EnvVar env("KTKEYMAP", here.c_str());
    Ktroot named{};
    EXPECT_EQ(iso.load(&named), "");
    ASSERT_NE(named.key, nullptr);
    EXPECT_EQ(named.key[0].code, 27);
    free(named.key);
}

// Megabytes of bad lines: the first megabyte is read, twenty of its errors
// are shown and one line says that more were not; the good line at the
// start still counts.
TEST(ConfigFiles, HugeFilesAreReadAndReportedWithinBounds)
{
    Isolated iso;
    std::string bad;
    for (int i = 0; bad.size() < 3u << 20; i++)
        bad += "Nop : keycode x" + std::to_string(i) + "\n";
    std::string path = iso.dir.file("huge");
    kt::write_file(path, "Tab : keycode 1\n" + bad);
    kt::EnvVar env("KTKEYMAP", path.c_str());
    Ktroot root{};
    std::string out = iso.load(&root);
    EXPECT_EQ(count(out, "code numeric error\n"), 20);
    EXPECT_EQ(count(out, "@@ Configuration file " + path + ": more errors, not shown\n"), 1);
    EXPECT_EQ(count(out, "@@ Configuration file " + path +
                             ": longer than 1048576 bytes, the rest is ignored\n"),
              1);
    EXPECT_EQ(lines(out), 22) << out.substr(0, 2000);
    ASSERT_NE(root.key, nullptr);
    EXPECT_EQ(root.key[0].code, 9);
    EXPECT_EQ(root.key[1].type, -1);
    free(root.key);
}

}  // namespace
