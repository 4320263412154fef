// The work directory on real files: made afresh over whatever had its
// name, removed without following links, refused when it is not a
// private directory of this user, and every file helper kept inside it
// when links are planted there (files outside compared byte for byte and
// by mode before and after).
#include "guitest.h"

#include "gui010.h"

#include <grp.h>
#include <sys/resource.h>

using gt::str;

namespace {

// kW has to spell the name the work directory gets for this id, ".F_" followed by the decimal
// number, so 4242 goes with .F_4242. Many paths below repeat that name as a literal, so a new id
// means changing them too.
const Window kId = 4242;
const char kW[] = ".F_4242";

// A file outside the work directory that must come through unchanged.
struct Victim {
    std::string path, text;
    int mode;
    // chmod comes after the write for two reasons: the mode fopen gives depends on the umask, and
    // a write by an ordinary user clears a set-user-ID bit.
    Victim(const std::string &p, const std::string &t, int m) : path(p), text(t), mode(m)
    {
        kt::write_file(path, text);
        chmod(path.c_str(), (mode_t)mode);
    }
    void expect_unchanged(const char *what) const
    {
        // read_file gives "" for a file it cannot open. As the victims here all hold some text,
        // one that was deleted fails this comparison too.
        EXPECT_EQ(kt::read_file(path), text) << what;
        EXPECT_EQ(gt::mode_of(path), mode) << what;
    }
};

bool private_dir(const std::string &path)
{
    // lstat looks at the name itself, so a link fails S_ISDIR even when it leads to a private
    // directory. The mask 07777 takes in the set-ID and sticky bits, so 02700 is not accepted for
    // 0700.
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 07777) == 0700;
}

// Run body in a child process as user nobody; its text, or "" when the
// switch is not possible here.
std::string as_nobody(const std::function<std::string()> &body)
{
    if (geteuid() != 0)
        return "";
    // Setting the real, effective and saved ids together cannot be undone, hence the child
    // process. The groups go first, then the gid, and the uid last, because without root's uid the
    // other two calls would be refused.
    return gt::in_child({}, [&] {
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0)
            return std::string("<no switch>");
        return body();
    });
}

TEST(WorkDir, MadeAfreshOverWhateverHadItsName)
{
    kt::TempDir top;
    gt::InDir in(top.path());
    // The .F_4242 paths are relative, so the test counts on the temporary directory being the
    // current one. Stopping here keeps it from making or removing anything elsewhere.
    ASSERT_TRUE(in.ok());
    ASSERT_EQ(mkdir(top.file("outside").c_str(), 0755), 0);
    Victim outside(top.file("outside/keep"), "keep me", 0644);
    ASSERT_EQ(symlink(outside.path.c_str(), top.file("outside/keep-link").c_str()), 0);

    // Each case sets up what stands under the work directory's name before it is made. The next
    // case needs that name free again, which the removal at the end of each round sees to.
    struct {
        const char *name;
        std::function<void()> plant;
        mode_t umask;
    } cases[] = {
        {"nothing there", [] {}, 022},
        {"a file", [] { kt::write_file(kW, "x"); }, 022},
        {"a link to a directory outside",
         [&] { ASSERT_EQ(symlink(top.file("outside").c_str(), kW), 0); }, 022},
        {"an old tree with links to the outside",
         [&] {
             ASSERT_EQ(mkdir(kW, 0755), 0);
             ASSERT_EQ(mkdir(".F_4242/OBJ", 0777), 0);
             kt::write_file(".F_4242/OBJ/a", "old");
             ASSERT_EQ(symlink(top.file("outside").c_str(), ".F_4242/OBJ/dir"), 0);
             ASSERT_EQ(symlink(outside.path.c_str(), ".F_4242/file"), 0);
         },
         022},
        {"a umask that takes the owner's bits", [] {}, 0277},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // The umask is changed around the one call, so the planted files do not depend on it. With
        // 0277 a plain mkdir of mode 0700 gives 0700 & ~0277 = 0500, which private_dir rejects, so
        // the modes have to come out right in spite of the umask.
        mode_t old = umask(c.umask);
        int r = pr_work_dir_make(kId);
        // Restored before the first ASSERT, which would leave the test and carry the odd umask
        // into later ones.
        umask(old);
        ASSERT_EQ(r, 0);
        EXPECT_STREQ(pr_work_dir(), kW);
        for (const char *d : {".F_4242", ".F_4242/OBJ", ".F_4242/DEF", ".F_4242/TPL"})
            EXPECT_TRUE(private_dir(d)) << d;
        // The sets must be equal, so a leftover of the old tree, such as OBJ/a or the link named
        // file, fails here.
        EXPECT_EQ(gt::tree(kW), (std::set<std::string>{"DEF/", "OBJ/", "TPL/"}));
        EXPECT_EQ(pr_work_dir_check(), 0);

        // the end of the run takes everything, links themselves only
        ASSERT_EQ(symlink(top.file("outside").c_str(), ".F_4242/TPL/t"), 0);
        ASSERT_EQ(symlink(outside.path.c_str(), ".F_4242/OBJ/l"), 0);
        EXPECT_EQ(pr_work_dir_remove(), 0);
        EXPECT_FALSE(gt::exists(kW));
        outside.expect_unchanged(c.name);
        // A removal that went through the link TPL/t would have emptied this directory.
        EXPECT_EQ(gt::tree(top.file("outside")), (std::set<std::string>{"keep", "keep-link"}));
    }
    EXPECT_EQ(pr_work_dir_check(), -1) << "removed";
    EXPECT_EQ(pr_work_dir_remove(), 0) << "nothing left to remove";
}

TEST(WorkDir, MakingThatFailsLeavesNothing)
{
    kt::TempDir top;
    gt::InDir in(top.path());
    ASSERT_TRUE(in.ok());
    // room for one more descriptor only: the directory is made and
    // opened, its first subdirectory made but not opened
    std::string out = gt::in_child({}, [] {
        // dup gives the lowest free descriptor, and RLIMIT_NOFILE is one more than the highest
        // number allowed. If 0 to 4 are open, next is 5 and the limit becomes 6: one more open
        // gets 5 and the one after it fails.
        int next = dup(0);
        close(next);
        struct rlimit rl = {(rlim_t)next + 1, (rlim_t)next + 1};
        if (setrlimit(RLIMIT_NOFILE, &rl) != 0)
            return std::string("<no limit>");
        // The child inherits the state earlier tests left in this process. It starts from id 0 so
        // that " unset" in the answer speaks for the failed call.
        pr_work_dir_set(0);
        std::string r = std::to_string(pr_work_dir_make(kId));
        return r + (pr_work_dir() ? " set" : " unset");
    });
    EXPECT_EQ(out, "-1 unset");
    // The directory had already been made when the descriptors ran out, so the failing call has to
    // take it away again.
    EXPECT_FALSE(gt::exists(top.file(kW)));

    // another user's entry in a shared sticky directory is neither
    // removed nor used
    ASSERT_EQ(chmod(top.path().c_str(), 01777), 0);
    std::string made = as_nobody([] {
        // The umask may cut the mode given to mkdir, typically to 0755, so chmod sets it in full.
        if (mkdir(kW, 0777) != 0 || chmod(kW, 0777) != 0)
            return std::string("<mkdir>");
        kt::write_file(".F_4242/theirs", "t");
        return std::string("ok");
    });
    if (made.empty())
        GTEST_SKIP() << "not root: no other user to plant the directory";
    ASSERT_EQ(made, "ok");
    out = gt::in_child({}, [] {
        // as a user other than the owner and root: 1 for "daemon"
        if (setresgid(1, 1, 1) != 0 || setresuid(1, 1, 1) != 0)
            return std::string("<no switch>");
        int r = 0;
        std::string text = gt::stdout_of([&] { r = pr_work_dir_make(kId); });
        return std::to_string(r) + " " + text;
    });
    EXPECT_EQ(out, "-1 Work directory refused [.F_4242]\n");
    EXPECT_EQ(kt::read_file(top.file(".F_4242/theirs")), "t");
}

TEST(WorkDir, LinksPlantedInsideAreNeverFollowed)
{
    kt::TempDir top;
    gt::InDir in(top.path());
    ASSERT_TRUE(in.ok());
    ASSERT_EQ(pr_work_dir_make(kId), 0);
    Victim file(top.file("victim"), "the user's own file\n", 0644);
    // With the set-user-ID bit on, a change by an ordinary user shows in the mode as well as in
    // the text.
    Victim setuid(top.file("victim-suid"), "ELF...", 04755);
    ASSERT_EQ(mkdir(top.file("elsewhere").c_str(), 0755), 0);
    kt::write_file(top.file("piece"), "generated line\n");
    // The targets are absolute paths. A relative one would be resolved from the directory holding
    // the link, not from the current one.
    auto plant = [](const std::string &target, const char *at) {
        ASSERT_EQ(symlink(target.c_str(), at), 0) << at;
    };
    // Links stand in both places where they matter: as the last part of a path (lab, LOAD3, rec)
    // and as a directory on the way (tpl, FL.abc). O_NOFOLLOW on a single open covers just the
    // last part, so the second kind needs its own cases.
    plant(file.path, ".F_4242/OBJ/lab");
    plant(file.path, ".F_4242/LOAD3");
    plant(setuid.path, ".F_4242/OBJ/rec");
    plant(top.file("elsewhere"), ".F_4242/TPL/tpl");
    plant(top.file("elsewhere"), ".F_4242/OBJ/FL.abc");

    FILE *fp = nullptr;
    struct {
        const char *what;
        std::function<int()> call;
        // 999 is what the helpers answer when they refuse. The merge case does not look at the
        // helper's result and gives 0 itself, so there the unchanged victims decide.
        int want;
    } cases[] = {
        {"write a record over a link", [&] { return pr_fopen(&fp, str(".F_4242/OBJ/lab"), str("w")); }, 999},
        {"read a record through a link", [&] { return pr_fopen(&fp, str(".F_4242/OBJ/lab"), str("r")); }, 999},
        {"append to a link", [&] { return pr_fopen(&fp, str(".F_4242/LOAD3"), str("a")); }, 999},
        {"a record under a linked template",
         [&] { return pr_fopen(&fp, str(".F_4242/TPL/tpl/A"), str("w")); }, 999},
        {"a record under a linked label level",
         [&] { return pr_fopen(&fp, str(".F_4242/OBJ/FL.abc/d"), str("w")); }, 999},
        {"parents made through a linked level",
         [&] { return pr_make_dir(str(".F_4242/TPL/tpl/FT.x/A")); }, 999},
        {"merge into a link",
         [&] {
             pr_file_marge(str(".F_4242/LOAD3"), str(top.file("piece").c_str()));
             return 0;
         },
         0},
        {"rewrite a linked record",
         [&] {
             char tmp[BRVX_PATH_MAX];
             int r = pr_obj_file_open(str(".F_4242/OBJ/rec"), &fp, tmp);
             // Should the open wrongly succeed, the rewrite is carried through, so that damage to
             // the linked file shows in the checks after the call and not just in the return
             // value.
             if (r == 0) {
                 fputs("new record", fp);
                 pr_obj_file_close(fp, tmp, str(".F_4242/OBJ/rec"), 0);
             }
             return r;
         },
         999},
        {"a rewritten record under a linked template",
         [&] {
             char tmp[BRVX_PATH_MAX];
             int r = pr_obj_file_open(str(".F_4242/TPL/tpl/B"), &fp, tmp);
             if (r == 0)
                 pr_obj_file_close(fp, tmp, str(".F_4242/TPL/tpl/B"), 0);
             return r;
         },
         999},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fp = nullptr;
        EXPECT_EQ(c.call(), c.want);
        EXPECT_EQ(fp, nullptr);
        if (fp)
            fclose(fp);
        file.expect_unchanged(c.what);
        setuid.expect_unchanged(c.what);
        EXPECT_TRUE(gt::tree(top.file("elsewhere")).empty()) << c.what;
    }

    // a file moved onto a link replaces the link itself
    kt::write_file(".F_4242/SAVE", "moved");
    EXPECT_EQ(pr_file_rename(str(".F_4242/SAVE"), str(".F_4242/OBJ/lab")), 0);
    file.expect_unchanged("rename");
    struct stat st;
    ASSERT_EQ(lstat(".F_4242/OBJ/lab", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(kt::read_file(".F_4242/OBJ/lab"), "moved");

    // the helpers still work on the real files
    ASSERT_EQ(pr_fopen(&fp, str(".F_4242/TPL/FT.x/y/A"), str("w")), 0);
    fputs("record", fp);
    fclose(fp);
    EXPECT_TRUE(private_dir(".F_4242/TPL/FT.x/y"));
    char tmp[BRVX_PATH_MAX];
    ASSERT_EQ(pr_obj_file_open(str(".F_4242/TPL/FT.x/y/A"), &fp, tmp), 0);
    // The first 21 characters are the record's whole path and a dot, which puts the temporary file
    // in the same directory as the record it will replace.
    EXPECT_EQ(strncmp(tmp, ".F_4242/TPL/FT.x/y/A.", 21), 0) << tmp;
    char buf[16] = "";
    // Asking for 16 bytes and getting 6 shows that the temporary file holds "record" and nothing
    // more.
    EXPECT_EQ(fread(buf, 1, sizeof buf, fp), 6u) << "the old record to start from";
    // An update stream needs a positioning call between reading and writing. The new text has the
    // same six bytes in length, so nothing of the old record can remain behind it.
    rewind(fp);
    fputs("RECORD", fp);
    EXPECT_EQ(pr_obj_file_close(fp, tmp, str(".F_4242/TPL/FT.x/y/A"), 0), 0);
    EXPECT_EQ(kt::read_file(".F_4242/TPL/FT.x/y/A"), "RECORD");
    EXPECT_FALSE(gt::exists(tmp));
    pr_file_marge(str(".F_4242/LS"), str(top.file("piece").c_str()));
    EXPECT_EQ(kt::read_file(".F_4242/LS"), "generated line\n");
    // Links such as LOAD3 and TPL/tpl are still in place, so this removal is also a test that
    // their targets are left alone.
    EXPECT_EQ(pr_work_dir_remove(), 0);
    file.expect_unchanged("removal");
}

TEST(WorkDir, ForeignOrOpenWorkDirectoryIsRefused)
{
    kt::TempDir top;
    gt::InDir in(top.path());
    ASSERT_TRUE(in.ok());
    Victim file(top.file("victim"), "mine\n", 0600);
    // A mode 0700 directory of this user, so a check that followed the link to it would be
    // satisfied. The link has to be refused for being a link.
    ASSERT_EQ(mkdir(top.file("real").c_str(), 0700), 0);
    struct {
        const char *name;
        std::function<void()> plant;
        bool needs_root;
    } cases[] = {
        {"mode 0755", [] { ASSERT_EQ(mkdir(kW, 0755), 0); chmod(kW, 0755); }, false},
        {"mode 0777 with a planted label",
         [&] {
             ASSERT_EQ(mkdir(kW, 0777), 0);
             chmod(kW, 0777);
             ASSERT_EQ(mkdir(".F_4242/OBJ", 0777), 0);
             ASSERT_EQ(symlink(file.path.c_str(), ".F_4242/OBJ/lab"), 0);
         },
         false},
        {"another user's, mode 0700",
         [&] {
             // The mode is as it should be, which leaves the owner as the ground for refusing.
             // lchown changes the link itself, where chown would hand the victim file to the other
             // user and spoil its check.
             ASSERT_EQ(mkdir(kW, 0700), 0);
             ASSERT_EQ(mkdir(".F_4242/OBJ", 0777), 0);
             ASSERT_EQ(symlink(file.path.c_str(), ".F_4242/OBJ/lab"), 0);
             ASSERT_EQ(lchown(".F_4242/OBJ/lab", 65534, 65534), 0);
             ASSERT_EQ(chown(".F_4242/OBJ", 65534, 65534), 0);
             ASSERT_EQ(chown(kW, 65534, 65534), 0);
         },
         true},
        {"a link to a private directory", [&] { ASSERT_EQ(symlink(top.file("real").c_str(), kW), 0); }, false},
        {"a file", [] { kt::write_file(kW, ""); }, false},
    };
    // This names the directory without making it. pr_work_dir_make would replace what the cases
    // plant, and the refusal could not be seen.
    pr_work_dir_set(kId);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && geteuid() != 0) {
            printf("skipped \"%s\": chown needs root\n", c.name);
            continue;
        }
        c.plant();
        FILE *fp = nullptr;
        int r = 0;
        std::string said = gt::stdout_of([&] { r = pr_fopen(&fp, str(".F_4242/OBJ/lab"), str("w")); });
        EXPECT_EQ(r, 999);
        EXPECT_EQ(fp, nullptr);
        EXPECT_NE(said.find("Work directory refused [.F_4242]"), std::string::npos) << said;
        char name[BRVX_PATH_MAX];
        EXPECT_EQ(pr_tmpfile_open(0, &fp, name), 999);
        EXPECT_EQ(pr_work_dir_check(), -1);
        file.expect_unchanged(c.name);
        EXPECT_TRUE(gt::tree(top.file("real")).empty());
        // The next case needs the name free. The path has no trailing slash, so rm takes away a
        // link itself and leaves the directory real alone.
        kt::run("rm -rf '" + top.file(kW) + "'");
    }
}

TEST(WorkDir, RefusalShowsTheErrorPanel)
{
    kt::TempDir top;
    gt::InDir in(top.path());
    ASSERT_TRUE(in.ok());
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    ASSERT_EQ(mkdir(kW, 0777), 0);
    ASSERT_EQ(chmod(kW, 0777), 0);
    pr_work_dir_set(kId);
    EXPECT_EQ(pr_work_dir_check(), -1);
    // The panel counts as shown once core_err is set. The wait gives it time to appear.
    EXPECT_TRUE(s.until([] { return core_err != nullptr; }));
    EXPECT_TRUE(gt::tree(kW).empty());
}

}  // namespace
