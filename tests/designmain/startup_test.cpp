// designmain's start and end in process: no BREVIXHOME, a work directory
// that cannot be made, a stale work directory holding a link to an
// outside directory, and the end that removes the work directory.
#include "dmtest.h"

#include <csignal>
#include <fcntl.h>

namespace {

// Run designmain's whole program in a forked child in directory dir with
// the environment changes given; its exit status and what it printed.
int run_designmain(const std::string &dir,
                   const std::vector<std::pair<const char *, const char *>> &env,
                   std::string *printed, bool remove_dir_first = false)
{
    kt::display24();
    // (an earlier test of this process left designmain's reaper installed)
    signal(SIGCHLD, SIG_DFL);
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        if (chdir(dir.c_str()) != 0)
            _exit(90);
        if (remove_dir_first && rmdir(dir.c_str()) != 0)
            _exit(91);
        for (auto &e : env) {
            if (e.second)
                setenv(e.first, e.second, 1);
            else
                unsetenv(e.first);
        }
        char *argv[] = {dt::str("designmain"), nullptr};
        int r = dm_main(1, argv);
        fflush(stdout);
        _exit(r);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        printed->append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Startup, WithoutBrevixhomeStatusOneAndNoWorkDirectory)
{
    kt::TempDir dir;
    std::string out;
    EXPECT_EQ(run_designmain(dir.path(), {{"BREVIXHOME", nullptr}}, &out), 1);
    EXPECT_NE(out.find("## No Environment\xa1\xa1of 'BREVIXHOME'\n"), std::string::npos) << out;
    EXPECT_TRUE(dt::entries(dir.path(), ".F_").empty());
}

TEST(Startup, WorkDirectoryThatCannotBeMadeEndsBeforeAnyChildStarts)
{
    // the working directory is gone: nothing can be made in it
    kt::TempDir home, parent;
    std::string cwd = parent.file("gone");
    ASSERT_EQ(mkdir(cwd.c_str(), 0700), 0);
    std::string marker = home.file("started");
    ASSERT_EQ(mkdir(home.file("bin").c_str(), 0755), 0);
    for (const char *prog : {"designfile", "propedit"}) {
        std::string p = home.file(std::string("bin/") + prog);
        kt::write_file(p, "#!/bin/sh\ntouch '" + marker + "'\n");
        chmod(p.c_str(), 0755);
    }
    std::string out;
    EXPECT_EQ(run_designmain(cwd, {{"BREVIXHOME", home.path().c_str()},
                                   {"XCOLOR", "/etc/X11/rgb.txt"}},
                             &out, true),
              1)
        << out;
    EXPECT_FALSE(dt::exists(marker)) << "no child started";
}

class WorkDir : public dt::Hub {};

TEST_F(WorkDir, StaleEntryWithALinkOutsideBecomesAFreshPrivateTree)
{
    std::string wd = pr_work_dir();
    ASSERT_EQ(wd, ".F_" + std::to_string((long)core1->kit));
    for (const char *sub : {"", "/OBJ", "/DEF", "/TPL"})
        EXPECT_EQ(dt::mode_of(wd + sub), 0700) << sub;

    // a stale tree of the same name: a file, and OBJ a link to a
    // directory outside holding a file
    kt::TempDir outside;
    kt::write_file(outside.file("keep"), "outside data");
    ASSERT_EQ(chmod(outside.path().c_str(), 0755), 0);
    ASSERT_EQ(pr_work_dir_remove(), 0);
    ASSERT_EQ(mkdir(wd.c_str(), 0755), 0);
    kt::write_file(wd + "/stale", "old");
    ASSERT_EQ(symlink(outside.path().c_str(), (wd + "/OBJ").c_str()), 0);

    ASSERT_EQ(pr_initial2(core1), 0);
    std::set<std::string> want = {"DEF", "OBJ", "TPL"};
    std::vector<std::string> got = dt::entries(wd, "");
    std::set<std::string> names;
    for (auto &n : got)
        if (n != "." && n != "..")
            names.insert(n);
    EXPECT_EQ(names, want);
    for (const char *sub : {"", "/OBJ", "/DEF", "/TPL"}) {
        struct stat st;
        ASSERT_EQ(lstat((wd + sub).c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << sub << " is a directory, not a link";
        EXPECT_EQ(st.st_mode & 07777, 0700u) << sub;
    }
    EXPECT_EQ(kt::read_file(outside.file("keep")), "outside data");
    EXPECT_EQ(dt::mode_of(outside.path()), 0755);

    // the end removes it, and a defaults list kept inside it
    std::string list = wd + "/DEFLIST";
    kt::write_file(list, "1 0 x\n");
    snprintf(bf_default_tmp, sizeof bf_default_tmp, "%s", list.c_str());
    pr_ending(core1);
    EXPECT_FALSE(dt::exists(wd));
    EXPECT_EQ(kt::read_file(outside.file("keep")), "outside data");
}

}  // namespace
