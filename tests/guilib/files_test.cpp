// The builder's file helpers on real files: opening with parents made,
// directory modes, temporary list files, merging, moving a file by copy
// (with failures that must leave both files alone), line reading,
// chunked writing and the C string writer.
#include "guitest.h"

#include <csignal>
#include <sys/resource.h>

using gt::str;

namespace {

TEST(Files, OpenMakesParentsPrivately)
{
    kt::TempDir dir;
    std::string path = dir.file("w/OBJ/FL.abc/def");
    FILE *fp = (FILE *)1;
    ASSERT_EQ(pr_fopen(&fp, &path[0], str("w")), 0);
    ASSERT_NE(fp, nullptr);
    fputs("record", fp);
    fclose(fp);
    EXPECT_EQ(kt::read_file(path), "record");
    for (const char *d : {"w", "w/OBJ", "w/OBJ/FL.abc"})
        EXPECT_EQ(gt::mode_of(dir.file(d)), 0700) << d;
    EXPECT_EQ(pr_dir_check(str(dir.file("w/OBJ").c_str())), 0);
    EXPECT_EQ(pr_dir_check(&path[0]), 1);
    EXPECT_EQ(pr_dir_check(str(dir.file("none").c_str())), 1);

    // reading what is not there, a null path, a parent that is a file
    fp = (FILE *)1;
    std::string missing = dir.file("missing");
    EXPECT_EQ(pr_fopen(&fp, &missing[0], str("r")), 999);
    EXPECT_EQ(fp, nullptr);
    EXPECT_EQ(pr_fopen(&fp, nullptr, str("w")), 999);
    std::string under_file = path + "/x";
    EXPECT_EQ(pr_fopen(&fp, &under_file[0], str("w")), 999);
    EXPECT_EQ(fp, nullptr);
    EXPECT_FALSE(gt::exists(under_file));

    // make_dir: every prefix before a slash, a failure does not stop the walk
    EXPECT_EQ(pr_make_dir(nullptr), 999);
    std::string blocked = dir.file("w/OBJ/FL.abc/def/x/y/");
    EXPECT_EQ(pr_make_dir(&blocked[0]), 999);
    std::string deep = dir.file("a/b/c/file");
    EXPECT_EQ(pr_make_dir(&deep[0]), 0);
    EXPECT_EQ(pr_dir_check(str(dir.file("a/b/c").c_str())), 0);
    EXPECT_FALSE(gt::exists(deep)) << "the last component is the file";
}

gt::FreshBody open14_body("open14", [] {
    std::string dir = getenv("GUILIB_DIR");
    std::string ok = dir + "/abcdefghijklmn", tooLong = dir + "/abcdefghijklmno";
    FILE *fp = nullptr;
    std::string r = std::to_string(pr_fopen(&fp, &tooLong[0], str("w")));
    if (fp)
        fclose(fp);
    r += " " + std::to_string(pr_fopen(&fp, &ok[0], str("w")));
    if (fp)
        fclose(fp);
    return r;
});

TEST(Files, ComponentLimitRefusesTheOpen)
{
    kt::TempDir dir;
    // the temporary directory's own name is short enough
    std::string out = gt::fresh("open14", {{"BRVX_FSIZE", "14"}, {"GUILIB_DIR", dir.path().c_str()}});
    EXPECT_EQ(out, "999 0");
    EXPECT_FALSE(gt::exists(dir.file("abcdefghijklmno")));
    EXPECT_TRUE(gt::exists(dir.file("abcdefghijklmn")));
}

TEST(Files, TemporaryListFilesAreNewFilesInTheWorkDirectory)
{
    kt::TempDir top;
    gt::InDir in(top.path());
    ASSERT_TRUE(in.ok());
    pr_work_dir_set(31337);
    ASSERT_EQ(mkdir(".F_31337", 0700), 0);
    // taken names: a file, and a link to a file outside, not there yet,
    // that must not be made through the link
    kt::write_file(".F_31337/ZRNDEL0", "taken");
    kt::write_file(top.file("outside"), "outside");
    ASSERT_EQ(symlink(top.file("planted").c_str(), ".F_31337/ZRNDEL1"), 0);

    FILE *fp = nullptr;
    char name[BRVX_PATH_MAX] = "";
    ASSERT_EQ(pr_tmpfile_open(0, &fp, name), 0);
    ASSERT_NE(fp, nullptr);
    EXPECT_STREQ(name, ".F_31337/ZRNDEL2");
    fputs(".F_31337/OBJ/a\n", fp);
    fclose(fp);
    EXPECT_EQ(gt::mode_of(name), 0600);
    EXPECT_FALSE(gt::exists(top.file("planted")));
    EXPECT_EQ(kt::read_file(".F_31337/ZRNDEL0"), "taken");

    ASSERT_EQ(pr_tmpfile_open(1, &fp, name), 0);
    fclose(fp);
    EXPECT_STREQ(name, ".F_31337/ZRNSAVE0");
    EXPECT_EQ(pr_tmpfile_open(2, &fp, name), 999);
    EXPECT_EQ(fp, nullptr);
    EXPECT_STREQ(name, ".F_31337/ZRNSAVE0");

    // a work directory that cannot be written
    ASSERT_EQ(chmod(".F_31337", 0500), 0);
    if (access(".F_31337", W_OK) != 0) {   // root may write anyway
        EXPECT_EQ(pr_tmpfile_open(0, &fp, name), 999);
    }
    chmod(".F_31337", 0700);

    // without a work directory there is nowhere to put them
    EXPECT_EQ(gt::in_child({}, [] {
                  pr_work_dir_set(0);
                  FILE *f = nullptr;
                  char n[BRVX_PATH_MAX];
                  return std::to_string(pr_tmpfile_open(0, &f, n));
              }),
              "999");
}

TEST(Files, MergeAndLines)
{
    kt::TempDir dir;
    std::string master = dir.file("master"), piece = dir.file("piece");
    kt::write_file(master, "head\n");
    std::string longline(600, 'x');
    kt::write_file(piece, "one\n" + longline + "\nlast");
    pr_file_marge(&master[0], &piece[0]);
    EXPECT_EQ(kt::read_file(master), "head\none\n" + longline + "\nlast");
    EXPECT_TRUE(gt::exists(piece));
    pr_file_marge(nullptr, &piece[0]);
    std::string nodir = dir.file("no/master");
    pr_file_marge(&nodir[0], &piece[0]);
    EXPECT_FALSE(gt::exists(nodir));

    FILE *fp = fopen(piece.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    char buf[8];
    EXPECT_EQ(pr_read(fp, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "one\n");
    EXPECT_EQ(pr_read(fp, buf, sizeof buf), 7) << "at most cnt - 1 bytes";
    while (pr_read(fp, buf, sizeof buf) > 0 && strcmp(buf, "last") != 0) {
    }
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(pr_read(fp, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    fclose(fp);
}

TEST(Files, RenameCopiesThenRemoves)
{
    kt::TempDir dir;
    std::string data;
    for (int i = 0; i < 1000; i++)
        data.push_back((char)(i * 7));
    std::string old = dir.file("old"), dst = dir.file("sub/new");
    kt::write_file(old, data);
    EXPECT_EQ(pr_file_rename(&old[0], &dst[0]), 0);
    EXPECT_EQ(kt::read_file(dst), data);
    EXPECT_FALSE(gt::exists(old));
    EXPECT_EQ(gt::tree(dir.path()), (std::set<std::string>{"sub/", "sub/new"}));

    // an existing target is replaced
    kt::write_file(old, "second");
    EXPECT_EQ(pr_file_rename(&old[0], &dst[0]), 0);
    EXPECT_EQ(kt::read_file(dst), "second");

    // onto itself: nothing lost
    EXPECT_EQ(pr_file_rename(&dst[0], &dst[0]), 0);
    EXPECT_EQ(kt::read_file(dst), "second");

    EXPECT_EQ(pr_file_rename(nullptr, &dst[0]), 0);
    EXPECT_EQ(pr_file_rename(&dst[0], nullptr), 0);
    EXPECT_TRUE(gt::exists(dst));
}

TEST(Files, RenameFailuresLeaveBothFiles)
{
    kt::TempDir dir;
    std::string old = dir.file("old"), dst = dir.file("dst");
    kt::write_file(old, std::string(2000, 'o'));
    kt::write_file(dst, "previous");

    // the source is missing: the target keeps its text
    std::string none = dir.file("none");
    EXPECT_EQ(pr_file_rename(&none[0], &dst[0]), 999);
    EXPECT_EQ(kt::read_file(dst), "previous");

    // the target cannot be created
    std::string blocked = dir.file("dst/inside");
    EXPECT_EQ(pr_file_rename(&old[0], &blocked[0]), 999);
    EXPECT_EQ(kt::read_file(old), std::string(2000, 'o'));

    // the copy fails half-way (file size limit): neither file changes and
    // no piece is left behind
    std::string r = gt::in_child({}, [&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        return std::to_string(pr_file_rename(&old[0], &dst[0]));
    });
    EXPECT_EQ(r, "999");
    EXPECT_EQ(kt::read_file(old), std::string(2000, 'o'));
    EXPECT_EQ(kt::read_file(dst), "previous");
    EXPECT_EQ(gt::tree(dir.path()), (std::set<std::string>{"old", "dst"}));
}

TEST(Files, ChunkedWriteStopsAtTheFirstFailedPiece)
{
    kt::TempDir dir;
    std::string data(600, 'd');
    std::string path = dir.file("out");
    FILE *fp = fopen(path.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(pr_file_write(&data[0], 100, 6, fp), 600);
    fclose(fp);
    EXPECT_EQ(kt::read_file(path), data);

    std::string r = gt::in_child({}, [&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {300, 300};
        setrlimit(RLIMIT_FSIZE, &lim);
        FILE *f = fopen(path.c_str(), "w");
        setvbuf(f, nullptr, _IONBF, 0);
        int n = pr_file_write(&data[0], 1, 600, f);
        fclose(f);
        return std::to_string(n);
    });
    EXPECT_EQ(r, "256") << "the second piece of 256 bytes did not fit";
    EXPECT_EQ(pr_file_write(&data[0], 1, 0, stdout), 0);
}

TEST(Files, CStringWriter)
{
    struct {
        const char *in, *out;
    } cases[] = {
        {"a\tb\"", "a\\tb\\\""},
        {"\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
        {"back\\slash", "back\\\\slash"},
        {"\xb4\xc1\xbb\xfa", "\xb4\xc1\xbb\xfa"},
        {"\x95\\", "\x95\\"},           // a second byte equal to a backslash stays single
        {"end\xa4", "end\xa4"},         // a lead byte at the very end is written alone
        {"\x01raw\x7f", "\x01raw\x7f"},
        {"", ""},
    };
    kt::TempDir dir;
    for (auto &c : cases) {
        std::string path = dir.file("c");
        FILE *fp = fopen(path.c_str(), "w");
        ASSERT_NE(fp, nullptr);
        pr_text_str_write(fp, str(c.in));
        fclose(fp);
        EXPECT_EQ(kt::read_file(path), c.out) << c.in;
    }
}

}  // namespace
