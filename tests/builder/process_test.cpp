// The real designmain with the protocol peer in slots 1 to 3, driven with
// XTest on the private X server: LOAD only after both registrations, save
// requests relayed and the end of editing passed on, dead children
// reported and the builder ended through the exit panel or by SIGINT, with
// nothing of the run left behind.
#include "builder.h"

#include <X11/keysym.h>

namespace {

using bt::js;


TEST(Process, LoadOnlyAfterBothRegistrations)
{
    const struct {
        const char *name;
        const char *script;
        bool load;
    } cases[] = {
        {"propedit never registers", "propedit start drop\n", false},
        {"both registered", "", true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        bt::Run run(c.script);
        run.start();
        Window dm = run.dm_window();
        ASSERT_NE(dm, 0u) << run.output();
        ASSERT_TRUE(run.log().wait([&] { return !run.log().find("designfile", "out", BM_REGISTER).empty(); }));
        if (c.load) {
            ASSERT_TRUE(run.registered());
        }
        run.click_menu(85, 49);
        // the close box after it: once the exit panel shows, the click on
        // LOAD has been handled
        run.quit();
        ASSERT_EQ(run.wait_exit(), 0) << run.output();
        auto shows = run.log().find("designfile", "in", BM_SHOW, "1");
        EXPECT_EQ(shows.size(), c.load ? 1u : 0u);
        run.expect_nothing_left();
    }
}

// The save scripts: designfile starts canvasedit when LOAD shows its
// panel, tells designmain the load is done once canvasedit is in the
// table, then asks for saves; each 10 from canvasedit (the save list) is
// answered with 4 as designfile does after writing the design.
const char *kSaveScript[] = {
    // a temporary save with the design's name, then the end of editing
    // without a name
    "designfile on 99#1 start canvasedit\n"
    "designfile on 20#2 send dm 2 -\n"
    "designfile on 99#2 send dm 77 text:design.inf\n"
    "designfile on 10#1 send dm 4 -\n"
    "designfile on 4#1 send dm 3 -\n"
    "designfile on 10#2 send dm 4 -\n"
    "designfile on 4#2 send dm 35 -\n",
    // the end of editing with a name
    "designfile on 99#1 start canvasedit\n"
    "designfile on 20#2 send dm 2 -\n"
    "designfile on 99#2 send dm 3 text:design.inf\n"
    "designfile on 10#1 send dm 4 -\n"
    "designfile on 4#1 send dm 35 -\n",
};

TEST(Process, SaveRequestsAreRelayedAndTheEndOfEditingPassedOn)
{
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k == 0 ? "77 with a name, then 3 without" : "3 with a name");
        bt::Run run(kSaveScript[k]);
        run.start();
        ASSERT_TRUE(run.registered()) << run.output();
        run.click_menu(85, 49);  // LOAD
        const bt::Log &log = run.log();
        // the last steps: canvasedit ends after the 4 that follows 3,
        // designfile answers its 4 with 35, propedit has its last 4
        size_t pe_done = k == 0 ? 2 : 1;
        ASSERT_TRUE(log.wait([&] {
            return !log.events("canvasedit", "exit").empty() &&
                   !log.find("designfile", "out", BM_SAVE_ENDED).empty() &&
                   log.find("propedit", "in", BM_SAVE_DONE).size() >= pe_done;
        })) << run.output();
        EXPECT_NE(log.events("canvasedit", "exit")[0].find("\"status\":0"), std::string::npos);
        // the table and then the grid settings for canvasedit
        auto ce_in = log.find("canvasedit", "in", BM_REGISTER);
        ASSERT_EQ(ce_in.size(), 1u);
        auto cfg = log.find("canvasedit", "in", BM_CONFIG);
        ASSERT_EQ(cfg.size(), 1u);
        EXPECT_NE(cfg[0].find("\"w\":20,\"h\":20,\"info\":1,\"color\":\"#255000255\""),
                  std::string::npos);
        std::string name = js("design.inf");
        if (k == 0) {
            EXPECT_EQ(log.find("canvasedit", "in", BM_SAVE_TEMP, name).size(), 1u);
            EXPECT_EQ(log.find("propedit", "in", BM_SAVE_END, name).size(), 1u);
            EXPECT_EQ(log.find("canvasedit", "in", BM_SAVE_END, "null").size(), 1u);
            EXPECT_EQ(log.find("propedit", "in", BM_SAVE_END, "null").size(), 1u);
            // after the temporary save designfile and propedit get 4,
            // canvasedit not; after the end of editing all three
            EXPECT_EQ(log.find("designfile", "in", BM_SAVE_DONE).size(), 2u);
            EXPECT_EQ(log.find("propedit", "in", BM_SAVE_DONE).size(), 2u);
        } else {
            EXPECT_EQ(log.find("canvasedit", "in", BM_SAVE_END, name).size(), 1u);
            EXPECT_EQ(log.find("propedit", "in", BM_SAVE_END, name).size(), 1u);
            EXPECT_EQ(log.find("designfile", "in", BM_SAVE_DONE).size(), 1u);
            EXPECT_EQ(log.find("propedit", "in", BM_SAVE_DONE).size(), 1u);
        }
        EXPECT_EQ(log.find("canvasedit", "in", BM_SAVE_DONE).size(), 1u);
        // the save list reached designfile as a path in the work directory
        auto lists = log.find("designfile", "in", BM_RECORD);
        ASSERT_FALSE(lists.empty());
        EXPECT_NE(lists[0].find("\"data\":\".F_"), std::string::npos) << lists[0];
        // designfile is hidden at the end, propedit too
        EXPECT_FALSE(log.find("designfile", "in", BM_SHOW, "0").empty());
        EXPECT_FALSE(log.find("propedit", "in", BM_SHOW, "0").empty());
        run.quit();
        EXPECT_EQ(run.wait_exit(), 0) << run.output();
        run.expect_nothing_left();
    }
}

TEST(Process, KilledChildIsReportedThenTheExitPanelEndsEverything)
{
    for (const char *role : {"designfile", "propedit", "canvasedit"}) {
        SCOPED_TRACE(role);
        bt::Run run("designfile on 99#1 start canvasedit\n");
        run.start();
        ASSERT_TRUE(run.registered()) << run.output();
        run.click_menu(85, 49);  // LOAD: designfile starts canvasedit
        const bt::Log &log = run.log();
        ASSERT_TRUE(log.wait([&] { return !log.find("canvasedit", "in", BM_CONFIG).empty(); }))
            << run.output();
        long pid = -1;
        for (auto &l : log.events(role, "start"))
            pid = bt::number(l, "pid");
        ASSERT_GT(pid, 0);
        kill((pid_t)pid, SIGKILL);
        Window err = 0;
        ASSERT_TRUE(kt::wait_for([&] { return (err = run.find_named("Brevix Error")) != 0; }, 10000))
            << "error panel for the dead " << role;
        run.close_error_panel(err);
        run.quit();
        EXPECT_EQ(run.wait_exit(), 0) << run.output();
        run.expect_nothing_left();
    }
}

TEST(Process, SigintEndsTheBuilderLikeAConfirmedExit)
{
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        bt::Run run;
        run.start();
        ASSERT_TRUE(run.registered()) << run.output();
        kill(run.pid(), sig);
        EXPECT_EQ(run.wait_exit(), 0) << run.output();
        EXPECT_NE(run.output().find("exit\n"), std::string::npos);
        run.expect_nothing_left();
    }
}

// A child that never registers its window is not reached by the closing
// of the main panel: designmain ends it rather than leave it running.
TEST(Process, AChildThatNeverRegisteredEndsWithTheBuilder)
{
    bt::Run run;
    std::string pidfile = run.cwd() + "/propedit.pid";
    run.program("propedit", "#!/bin/sh\necho $$ > '" + pidfile + "'\nexec sleep 300\n");
    run.start();
    ASSERT_NE(run.dm_window(), 0u) << run.output();
    long pid = 0;
    ASSERT_TRUE(kt::wait_for([&] { return (pid = atol(kt::read_file(pidfile).c_str())) > 0; },
                             10000));
    run.quit();
    EXPECT_EQ(run.wait_exit(), 0) << run.output();
    EXPECT_TRUE(kt::wait_for([&] { return !bt::zombie_or_alive(pid); }, 10000))
        << bt::process_state(pid);
    run.expect_nothing_left();
}

TEST(Process, WithoutBrevixhomeEndsWithStatusOne)
{
    kt::TempDir dir;
    int status = -1;
    std::string out = kt::run("cd '" + dir.path() + "' && env -u BREVIXHOME XCOLOR=/etc/X11/rgb.txt '" +
                                  bt::home_tree() + "/bin/designmain' 2>&1",
                              &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("## No Environment"), std::string::npos) << out;
    EXPECT_TRUE(bt::work_dirs(dir.path()).empty());
}

}  // namespace
