// designfile's file panel in process on the private X server, driven with
// XTest: the listing of a directory (what it shows and leaves out, in
// byte order), the 24 cells, the scroll bar, the highlight under the
// pointer read back in pixels, presses on the list, the SAVE displays and
// their choices, bad input as another user, and the write check against
// the system's own answer.
#include "dfproc_test.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

namespace {

/* "指定ファイルは、既にロードされています。" and the other refusals */
const std::string kLoaded =
    "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf\xa1\xa2\xb4\xfb\xa4\xcb\xa5\xed"
    "\xa1\xbc\xa5\xc9\xa4\xb5\xa4\xec\xa4\xc6\xa4\xa4\xa4\xde\xa4\xb9\xa1\xa3";
const std::string kRefused =
    "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf\xbc\xe8\xa4\xea\xb0\xb7\xa4\xa4"
    "\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
const std::string kBadName =
    "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc0\xb5\xa4\xb7\xa4\xaf\xa4\xa2\xa4\xea"
    "\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
const std::string kTooLong =
    "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc4\xb9\xa4\xb9\xa4\xae\xa4\xde\xa4\xb9"
    "\xa1\xa3";
const std::string kNoList =
    "\xa5\xc7\xa5\xa3\xa5\xec\xa5\xaf\xa5\xc8\xa5\xea\xa4\xf2\xc6\xc9\xa4\xdf\xb9\xfe\xa4\xe1"
    "\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3\n";
const std::string kNoChoice =
    "\xb9\xe0\xcc\xdc\xa4\xac\xc1\xaa\xc2\xf2\xa4\xb5\xa4\xec\xa4\xc6\xa4\xa4\xa4\xde\xa4\xbb"
    "\xa4\xf3\xa1\xa3";
const std::string kNoName =
    "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc6\xfe\xce\xcf\xa4\xb5\xa4\xec\xa4\xc6"
    "\xa4\xa4\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";

const unsigned long kGrey = 0xc0c0c0;

// A directory whose listing holds 30 entries besides "../" and also
// everything that is never listed.  Returns the 31 entries expected, in
// order: "Z.inf" (capitals before small letters), a01.inf .. a17.inf,
// b01/ .. b11/, then the EUC-JP name (bytes above ASCII last).
std::vector<std::string> make_listing_fixture(const std::string &dir)
{
    std::vector<std::string> want = {"../", "Z.inf"};
    kt::write_file(dir + "/Z.inf", "");
    for (int i = 1; i <= 17; i++) {
        char n[16];
        snprintf(n, sizeof n, "a%02d.inf", i);
        kt::write_file(dir + "/" + n, "");
        want.push_back(n);
    }
    for (int i = 1; i <= 11; i++) {
        char n[16];
        snprintf(n, sizeof n, "b%02d", i);
        mkdir((dir + "/" + n).c_str(), 0755);
        want.push_back(std::string(n) + "/");
    }
    kt::write_file(dir + "/\xa4\xa2.inf", "");
    want.push_back("\xa4\xa2.inf");
    // never listed
    kt::write_file(dir + "/notes.txt", "");
    kt::write_file(dir + "/inf", "");
    kt::write_file(dir + "/.hidden.inf", "");
    mkdir((dir + "/.hdir").c_str(), 0755);
    symlink((dir + "/b01").c_str(), (dir + "/ldir").c_str());
    symlink((dir + "/a01.inf").c_str(), (dir + "/link.inf").c_str());
    mkfifo((dir + "/x.inf").c_str(), 0644);
    return want;
}

void list_dir(const std::string &dir)
{
    snprintf(bf_pathname, sizeof bf_pathname, "%s/", dir.c_str());
    f_head = 0;
    pr_file();
}

// The centre of list cell i (0 to 23).
void cell_xy(int i, int *x, int *y)
{
    *x = (i % 2 == 0 ? 45 : 301) + 120;
    *y = 78 + 20 * (i / 2) + 8;
}

TEST(Listing, ShowsDirectoriesAndDesignsInByteOrderAndNothingElse)
{
    dp::Panel p;
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(fl_file_mode, 1);
    kt::TempDir dir;
    std::vector<std::string> want = make_listing_fixture(dir.path());
    list_dir(dir.path());
    EXPECT_EQ(p.error_text(), "");
    EXPECT_EQ(dp::listing(), want);
    EXPECT_EQ(ld_cnt, 31);
    // 24 cells shown, from the first entry; the bar 2400 / 32 percent
    for (int i = 0; i < DF_LIST_CELLS; i++)
        EXPECT_EQ(std::string(ttext_ld[i].text), want[i]) << i;
    EXPECT_EQ(tsbar_t.bl & 0xffff, 75);
    EXPECT_EQ(tsbar_t.bp, 0);

    // a short directory: the cells past the end are empty, the bar whole
    kt::TempDir small;
    kt::write_file(small.file("one.inf"), "");
    list_dir(small.path());
    EXPECT_EQ(dp::listing(), (std::vector<std::string>{"../", "one.inf"}));
    EXPECT_EQ(std::string(ttext_ld[1].text), "one.inf");
    EXPECT_EQ(std::string(ttext_ld[2].text), "");
    EXPECT_EQ(tsbar_t.bl & 0xffff, 100);
}

TEST(Listing, ScrollBarPositionsPickTheFirstRowShown)
{
    dp::Panel p;
    ASSERT_TRUE(p.ok());
    kt::TempDir dir;
    std::vector<std::string> want = make_listing_fixture(dir.path());
    list_dir(dir.path());
    const struct {
        int bp, first;
    } cases[] = {{0, 0}, {3, 0}, {7, 2}, {20, 6}, {25, 8}, {0, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.bp);
        pr_sbar_t(core_file, c.bp, &tsbar_t);
        EXPECT_EQ(f_head, c.first);
        for (int i = 0; i < DF_LIST_CELLS; i++) {
            std::string shown = c.first + i < 31 ? want[c.first + i] : "";
            ASSERT_EQ(std::string(ttext_ld[i].text), shown) << i;
        }
    }
    // dragged with the pointer (the middle button drags the bar): the
    // callback gets the bar's position and the list follows it, always
    // from the start of a row
    int sx = 561 + 10, sy = 65 + 40;
    p.move(sx, sy);
    kt::button(p.dis(), 2, true);
    p.settle();
    p.move(sx, sy + 60);
    kt::button(p.dis(), 2, false);
    p.settle();
    EXPECT_GT(tsbar_t.bp, 0);
    EXPECT_EQ(f_head, (tsbar_t.bp * 16 / 100) * 2);
    EXPECT_GT(f_head, 0);
    EXPECT_EQ(std::string(ttext_ld[0].text), want[f_head]);
    // a directory of at most 24 entries never scrolls
    kt::TempDir small;
    kt::write_file(small.file("one.inf"), "");
    list_dir(small.path());
    pr_sbar_t(core_file, 50, &tsbar_t);
    EXPECT_EQ(f_head, 0);
}

TEST(Listing, PointerMovesTheHighlightAndAPressChoosesItsEntry)
{
    dp::Panel p;
    ASSERT_TRUE(p.ok());
    kt::TempDir dir;
    std::vector<std::string> want = make_listing_fixture(dir.path());
    list_dir(dir.path());
    // the highlight box at the cell's right end, where no text is drawn
    auto lit = [&](int cell) {
        int x = (cell % 2) * 256 + 42 + 250, y = (cell / 2) * 20 + 75 + 9;
        return p.pixel(x, y) != kGrey;
    };
    EXPECT_FALSE(lit(5));
    for (int cell : {5, 0, 23, 10}) {
        SCOPED_TRACE(cell);
        int x, y;
        cell_xy(cell, &x, &y);
        p.move(x, y);
        EXPECT_EQ(inno_ld, cell);
        EXPECT_EQ(tcur_ld.x, (cell % 2) * 256 + 42);
        EXPECT_EQ(tcur_ld.y, (cell / 2) * 20 + 75);
        EXPECT_TRUE(lit(cell));
        EXPECT_FALSE(lit(cell == 0 ? 1 : 0)) << "one highlight at a time";
    }
    // off the list: parked
    p.move(600, 200);
    EXPECT_EQ(inno_ld, -1);
    EXPECT_EQ(tcur_ld.x, -100);
    EXPECT_FALSE(lit(10));

    // a press on the right half of the third row chooses f_head + 5
    for (int bp : {0, 20}) {
        SCOPED_TRACE(bp);
        pr_sbar_t(core_file, bp, &tsbar_t);
        p.click(400, 78 + 40 + 8);
        EXPECT_EQ(std::string(bf_in), want[f_head + 5]);
        EXPECT_EQ(p.error_text(), "");
    }
    // past the last entry: nothing happens
    list_dir(dir.path());
    pr_sbar_t(core_file, 25, &tsbar_t);
    ASSERT_EQ(f_head, 8);
    snprintf(bf_in, sizeof bf_in, "%s", "kept");
    int x, y;
    cell_xy(23, &x, &y);
    p.click(x, y);
    EXPECT_EQ(std::string(bf_in), "kept");

    // a design loaded before is refused when chosen again
    list_dir(dir.path());
    char *path = nullptr;
    std::string loaded = dir.path() + "/a04.inf";
    pr_strcpy_malloc(&path, (char *)loaded.c_str());
    pr_enq(-1, &tb_ldfile_head, path);
    bf_in[0] = '\0';
    cell_xy(5, &x, &y);
    p.click(x, y);
    EXPECT_EQ(p.error_text(), kLoaded);
    EXPECT_EQ(std::string(bf_in), "");
    p.close_error();
}

TEST(Listing, DirectoriesAndTheParentAreEntered)
{
    dp::Panel p;
    ASSERT_TRUE(p.ok());
    kt::TempDir dir;
    std::vector<std::string> want = make_listing_fixture(dir.path());
    kt::write_file(dir.file("b01/inner.inf"), "");
    list_dir(dir.path());
    // b01/ is entry 19: the bar at 50 shows from entry 16 on
    pr_sbar_t(core_file, 50, &tsbar_t);
    ASSERT_EQ(f_head, 16);
    int x, y;
    cell_xy(19 - 16, &x, &y);
    p.click(x, y);
    EXPECT_EQ(std::string(bf_pathname), dir.path() + "/b01/");
    EXPECT_EQ(dp::listing(), (std::vector<std::string>{"../", "inner.inf"}));
    EXPECT_EQ(f_head, 0);
    EXPECT_EQ(tsbar_t.bp, 0);
    // "../" goes up one level; at "/" it stays at "/"
    const struct {
        std::string from, to;
    } ups[] = {{dir.path() + "/b01/", dir.path() + "/"}, {"/usr/", "/"}, {"/", "/"}};
    for (auto &u : ups) {
        SCOPED_TRACE(u.from);
        snprintf(bf_pathname, sizeof bf_pathname, "%s", u.from.c_str());
        pr_file();
        cell_xy(0, &x, &y);
        p.click(x, y);
        EXPECT_EQ(std::string(bf_pathname), u.to);
        EXPECT_EQ(dp::listing()[0], "../");
        EXPECT_EQ(p.error_text(), "");
    }
    // "/" lists its own directories
    std::vector<std::string> top = dp::listing();
    EXPECT_NE(std::find(top.begin(), top.end(), "usr/"), top.end());
}

TEST(SaveDisplay, ChoicesNewNameInputAndRefusals)
{
    dp::Panel p;
    ASSERT_TRUE(p.ok());
    kt::TempDir dir;
    std::string loaded = dir.path() + "/design.inf";
    char *path = nullptr;
    pr_strcpy_malloc(&path, (char *)loaded.c_str());
    pr_enq(-1, &tb_ldfile_head, path);

    auto choose = [&](int i) { p.click(80 + 20, 145 + 40 * i + 11); };
    auto marked = [&](int i) { return p.pixel(80 + 20, 145 + 40 * i + 11) == 0; };
    auto execute = [&] { p.click(640 + 50, 65 + 20); };
    auto inputs_entered = [&] {
        int n = 0;
        for (KtobjQ *q = (KtobjQ *)core_file->data.top; q; q = (KtobjQ *)q->hed.fore)
            n += q->obj == (Ktobj *)&tinput_sv;
        return n;
    };

    // a temporary save offers two ways, the end of editing three
    for (int mode : {4, 2}) {
        SCOPED_TRACE(mode);
        fl_file_mode = mode;
        if (mode == 2)
            pr_bchg_load1();
        else
            pr_bchg_load2();
        p.settle();
        EXPECT_EQ(fg_choice, -1);
        EXPECT_TRUE(tree_cho[0]->hed.id && tree_cho[1]->hed.id);
        EXPECT_EQ(tree_cho[2]->hed.id != nullptr, mode == 2);
        EXPECT_EQ(ttext_svdsp[4].hed.id != nullptr, mode == 2);
        EXPECT_FALSE(tinput.hed.id) << "the browser is gone";
        EXPECT_EQ(std::string(bf_pathname), dir.path() + "/");
        EXPECT_EQ(std::string(bf_in), "design.inf");
        EXPECT_FALSE(marked(0));
        execute();
        EXPECT_EQ(p.error_text(), kNoChoice);
        p.close_error();
    }

    // the new-file choice twice keeps one input; overwrite removes it and
    // shows the loaded design's name again
    choose(1);
    EXPECT_EQ(fg_choice, 1);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(inputs_entered(), 1);
    EXPECT_EQ(std::string(bf_in), "");
    choose(1);
    EXPECT_EQ(inputs_entered(), 1);
    EXPECT_TRUE(marked(1));
    // executing without a name is refused
    execute();
    EXPECT_EQ(p.error_text(), kNoName);
    p.close_error();
    choose(0);
    EXPECT_EQ(fg_choice, 0);
    EXPECT_EQ(inputs_entered(), 0);
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(std::string(bf_in), "design.inf");
    // nothing was written by any of it
    EXPECT_EQ(kt::run("ls -A '" + dir.path() + "'"), "");
    // back to LOAD: the browser of the working directory
    pr_bchg(core_file, &tb_load_button, 4);
    EXPECT_EQ(fl_file_mode, 1);
    EXPECT_TRUE(tinput.hed.id);
    EXPECT_FALSE(tree_cho[0]->hed.id);
    EXPECT_EQ(dp::listing()[0], "../");
}

// designmain's stand-in for the load tests: a panel of designfile's
// display whose messages are kept, made designfile's main window.
std::vector<int> dm_got;
int dm_received(Ktcore *, int id, Window, char *)
{
    dm_got.push_back(id);
    return 0;
}

Ktcore *open_dm_stand_in()
{
    Ktpanel desc;
    memset(&desc, 0, sizeof desc);
    desc.type = KWORK;
    desc.ww = 40;
    desc.wh = 30;
    desc.bg = (char *)"#255255255";
    desc.bd = desc.tl = (char *)"#000000000";
    Ktcore *dm = TKopen(root, 0, &desc);
    if (!dm)
        return nullptr;
    TKnotify(dm, KMESG, (KTfunc)dm_received);
    main_wid = dm->kit;
    dm_got.clear();
    return dm;
}

// Bad input typed into the LOAD input, run as another user so that
// permissions count: each gives its message, changes no file, and the
// panel goes on working.
TEST(BadInput, EachRefusalHasItsMessageAndChangesNothing)
{
    kt::display24();
    kt::TempDir base;
    chmod(base.path().c_str(), 0755);
    std::string d = base.path();
    mkfifo((d + "/p.inf").c_str(), 0666);
    symlink("/dev/null", (d + "/dev.inf").c_str());
    mkdir((d + "/d.inf").c_str(), 0777);
    kt::write_file(d + "/good.inf", "{\n}\n");
    chmod((d + "/good.inf").c_str(), 0666);
    // a design that opens but does not read: its window names no mode
    kt::write_file(d + "/bad.inf", "{\n:Type WINDOW\n:Label \"w\"\n:Mode NOSUCH\n}\n");
    chmod((d + "/bad.inf").c_str(), 0666);
    mkdir((d + "/closed").c_str(), 0700);  // root's, unreadable to others
    mkdir((d + "/ro").c_str(), 0555);
    chmod((d + "/ro").c_str(), 0555);
    // a directory whose path and a typed name pass 255 bytes together
    std::string deep = d;
    while (deep.size() + 21 < 240) {
        deep += "/dddddddddddddddddddd";
        mkdir(deep.c_str(), 0755);
    }
    std::string before = kt::run("cd '" + d + "' && find . -printf '%p %y %m %s %T@\\n' | sort");

    dp::AsUser r = dp::as_nobody([&]() -> std::string {
        std::string out;
        if (chdir(d.c_str()) != 0)
            return "chdir\n";
        dp::Panel p;
        if (!p.ok())
            return "panel\n";
        // designmain, which must not hear that the panel closed while it
        // stays shown with the refusal over it
        Ktcore *dm = open_dm_stand_in();
        if (!dm)
            return "stand-in\n";
        const struct {
            const char *name;
            std::string dir, typed, message;
        } cases[] = {
            {"fifo", d, "p.inf", kRefused},
            {"device", d, "dev.inf", kRefused},
            {"directory", d, "d.inf", kRefused},
            {"blank inside", d, "a b.inf", kBadName},
            {"outside the allowed set", d, "a;b.inf", kBadName},
            {"path of 256 bytes or more", deep, "abcdefghijklmnopqrstuvwxyz0123456789abcde.inf",
             kTooLong},
            {"read-only directory", d + "/ro", "new.inf", kRefused},
            {"design that does not read", d, "bad.inf",
             "The design was not loaded: " + d + "/bad.inf:4: unknown name 'NOSUCH' for :Mode"},
        };
        for (auto &c : cases) {
            snprintf(bf_pathname, sizeof bf_pathname, "%s/", c.dir.c_str());
            bf_in[0] = '\0';
            p.type(c.typed);
            std::string got = p.pump_until([] { return core_err != nullptr; }, 5000)
                                  ? p.error_text() : "(no error panel)";
            if (got != c.message)
                out += std::string(c.name) + ": got '" + got + "'\n";
            p.close_error();
            if (fl_file_mode != 1 || !tinput.hed.id)
                out += std::string(c.name) + ": the browser is gone\n";
            XWindowAttributes a;
            if (!XGetWindowAttributes(root->dis, core_file->kit, &a) ||
                a.map_state != IsViewable)
                out += std::string(c.name) + ": the panel hid\n";
            if (std::count(dm_got.begin(), dm_got.end(), BM_DF_CLOSED))
                out += std::string(c.name) + ": designmain was told the panel closed\n";
            if (fl_mode != 0 || df_ld_first())
                out += std::string(c.name) + ": a load is left behind\n";
            dm_got.clear();
        }
        TKclose(dm);
        main_wid = 0;
        // an unreadable directory names itself
        snprintf(bf_pathname, sizeof bf_pathname, "%s/closed/", d.c_str());
        pr_file();
        std::string got = p.error_text();
        if (got != kNoList + d + "/closed/")
            out += "unreadable: got '" + got + "'\n";
        if (ld_cnt != 1)
            out += "unreadable: entries listed\n";
        p.close_error();
        // still usable: the good design is chosen from the list
        list_dir(d);
        std::vector<std::string> l = dp::listing();
        auto it = std::find(l.begin(), l.end(), "good.inf");
        if (it == l.end()) {
            out += "good.inf not listed\n";
        } else {
            int x, y;
            cell_xy((int)(it - l.begin()), &x, &y);
            p.click(x, y);
            if (std::string(bf_in) != "good.inf")
                out += "good.inf not chosen\n";
        }
        return out;
    });
    if (!r.available)
        GTEST_SKIP() << "cannot switch to user nobody here";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(kt::run("cd '" + d + "' && find . -printf '%p %y %m %s %T@\\n' | sort"), before)
        << "no file changed";
}

// canvasedit cannot be started (no process may be made: user nobody with
// no process allowed): the load that step 1 prepared ends as when
// canvasedit dies before it registers.  Nothing is left waiting for it,
// the design leaves the loaded list, its records leave the work
// directory, and designmain hears of the loss once (100) and tells the
// user; designfile takes a load again.
TEST(LoadStart, AFailedForkEndsTheLoadAsCanvaseditsDeath)
{
    kt::display24();
    kt::TempDir base;
    chmod(base.path().c_str(), 0777);
    std::string d = base.path();
    dp::AsUser r = dp::as_nobody([&]() -> std::string {
        if (chdir(d.c_str()) != 0)
            return "chdir\n";
        struct rlimit none = {0, 0};
        if (setrlimit(RLIMIT_NPROC, &none) != 0)
            return "setrlimit\n";
        pid_t t = fork();
        if (t == 0)
            _exit(0);
        if (t > 0) {
            waitpid(t, nullptr, 0);
            return "fork works\n";
        }
        dp::Panel p;
        if (!p.ok())
            return "panel\n";
        if (!open_dm_stand_in())
            return "stand-in\n";
        if (pr_work_dir_make(main_wid) != 0)
            return "work directory\n";
        std::string obj = std::string(pr_work_dir()) + "/OBJ";
        auto records = [&] {
            int n = 0;
            if (DIR *dir = opendir(obj.c_str())) {
                while (struct dirent *e = readdir(dir))
                    n += e->d_name[0] != '.';
                closedir(dir);
            }
            return n;
        };
        auto deaths = [] { return std::count(dm_got.begin(), dm_got.end(), BM_CHILD_DEAD); };
        std::string out;
        for (int round : {1, 2}) {
            list_dir(d);
            bf_in[0] = '\0';
            p.type("new.inf");
            if (!p.pump_until([&] { return deaths() == round; }, 5000))
                out += "round " + std::to_string(round) + ": designmain got " +
                       std::to_string(deaths()) + " deaths\n";
            if (fl_mode != 0)
                out += "round " + std::to_string(round) + ": the load waits\n";
            if (df_ld_first())
                out += "round " + std::to_string(round) + ": still in the loaded list\n";
            if (records() != 0)
                out += "round " + std::to_string(round) + ": records left in OBJ\n";
            // designfile is shown again as designmain shows it for a load
            df_panel_show(1);
            pr_bchg(core_file, &tb_load_button, 4);
            p.settle();
        }
        return out;
    });
    if (!r.available)
        GTEST_SKIP() << "cannot switch to user nobody here";
    if (r.out == "fork works\n")
        GTEST_SKIP() << "a process limit of 0 does not stop fork here";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

// The write check asks the system: a table of directories and files as
// user nobody, each answer compared with what access() says.
TEST(WriteCheck, FollowsTheSystemsAnswer)
{
    kt::TempDir base;
    chmod(base.path().c_str(), 0755);
    std::string d = base.path();
    for (auto m : {std::make_pair("/open", 0777), std::make_pair("/shut", 0755),
                   std::make_pair("/noexec", 0666)}) {
        mkdir((d + m.first).c_str(), 0700);
        chmod((d + m.first).c_str(), (mode_t)m.second);
    }
    kt::write_file(d + "/open/mine.inf", "");
    chmod((d + "/open/mine.inf").c_str(), 0666);
    kt::write_file(d + "/open/theirs.inf", "");
    chmod((d + "/open/theirs.inf").c_str(), 0644);
    kt::write_file(d + "/shut/x.inf", "");
    chmod((d + "/shut/x.inf").c_str(), 0666);
    kt::write_file(d + "/plain", "");
    const struct {
        std::string dir, file;
        int want;
    } cases[] = {
        {d + "/open", d + "/open/new.inf", 0},
        {d + "/open", d + "/open/mine.inf", 0},
        {d + "/open", d + "/open/theirs.inf", -1},
        {d + "/shut", d + "/shut/x.inf", -1},
        {d + "/shut", d + "/shut/new.inf", -1},
        {d + "/noexec", d + "/noexec/new.inf", -1},
        {d + "/gone", d + "/gone/new.inf", ENOENT},
        {d + "/plain", d + "/plain/new.inf", ENOTDIR},
    };
    dp::AsUser r = dp::as_nobody([&]() -> std::string {
        std::string out;
        for (auto &c : cases) {
            int got = df_write_check(c.dir.c_str(), c.file.c_str());
            if (got != c.want)
                out += c.file + ": " + std::to_string(got) + "\n";
            // when the directory exists, the check agrees with access()
            struct stat st;
            if (stat(c.dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                bool ok = access(c.dir.c_str(), W_OK | X_OK) == 0 &&
                          (access(c.file.c_str(), F_OK) != 0 || access(c.file.c_str(), W_OK) == 0);
                if (ok != (got == 0))
                    out += c.file + ": differs from access()\n";
            }
        }
        return out;
    });
    if (!r.available)
        GTEST_SKIP() << "cannot switch to user nobody here";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

}  // namespace
