// The colour chooser on the private X server, opened under a stand-in
// parent that records its messages, with a temporary HOME: the user
// colour file read into its list (one table of files), the thumbs of the
// list and the matrix, the custom view's bars and inputs through XTest,
// registering, the duplicate name, recolouring with its change message,
// renaming and deleting, each rewrite in the file's layout with its
// comments in place; a file read only in part, or one that cannot be
// written, stays byte-identical.
#include "petest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using pt::str;

class Chooser : public pt::Pe {
protected:
    void TearDown() override
    {
        pe_chooser_close();
        Pe::TearDown();
    }
    std::string rgb_path() { return dir_.path() + "/BREVIX.RGB"; }
    // Open the chooser under the stand-in dm; its stdout while reading.
    std::string open(const std::string *file)
    {
        if (file)
            kt::write_file(rgb_path(), *file);
        ::testing::internal::CaptureStdout();
        int r = pr_color_panel_open(root, dm.win(), 100, 100, 14, 1234, 16);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, 0);
        if (r == 0) {
            EXPECT_TRUE(kt::wait_viewable(root->dis, pe_chooser_core()->kit));
            settle();
        }
        return out;
    }
    std::string open(const std::string &file) { return open(&file); }
    std::vector<Color_data> users()
    {
        std::vector<Color_data> v;
        auto &l = pe_chooser_list(1);
        for (size_t i = 16; i < l.size(); i++)
            v.push_back(l[i].c);
        return v;
    }
    Ktcore *cc() { return pe_chooser_core(); }
    template <typename T> T *obj(const char *name) { return (T *)pe_chooser_object(name); }
    void click(int ox, int oy, int b = 1)
    {
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(cc(), ox, oy, &rx, &ry);
        kt::root_position(root->dis, cc()->kit, &px, &py);
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry, b);
        XSync(root->dis, False);
        settle();
    }
    void press(const char *name)
    {
        Ktbutn *b = obj<Ktbutn>(name);
        click(b->x + b->w / 2, b->y + b->h / 2);
    }
    void type_into(const char *field, const std::string &keys)
    {
        Ktitext *f = obj<Ktitext>(field);
        click(f->x + 4, f->y + 4);
        for (int k = 0; k < 4; k++) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
        for (char c : keys)
            kt::tap(root->dis, (KeySym)c);
        kt::tap(root->dis, XK_Return);
        XSync(root->dis, False);
        settle();
    }
    int cur(int c)
    {
        int v[3], d;
        pe_chooser_peek(v, &d);
        return v[c];
    }
    int dialogs()
    {
        int v[3], d;
        pe_chooser_peek(v, &d);
        return d;
    }
    // The operate menu's item k, as its choice callback gets it.
    void operate(int k)
    {
        Ktmenu *m = obj<Ktmenu>("operate");
        m->sub(cc(), k, 0, 0, m);
        settle();
    }
    // Select user entry k in the matrix form (entries 0 to 29 shown).
    void select_user(int k)
    {
        press("user");
        press("matrix");
        click(51 + 40 * (k % 6) + 20, 120 + 40 * (k / 6) + 20);
    }
};

TEST_F(Chooser, UserFilesGiveTheirListsAndMessages)
{
    const struct {
        const char *name;
        std::string file;
        std::vector<std::pair<std::string, std::string>> want;  // rgb, name
        std::string out;
    } cases[] = {
        {"red above 255", "300 0 0 red\n", {{"#255000000", "red"}}, "RGB File Format Error 2!!"},
        {"a line starting with a letter", "1 2 3 a\nb 1 2 x\n4 5 6 c\n", {{"#001002003", "a"}},
         "RGB File Format Error 1!!"},
        {"three numbers without name", "1 2 3\nname on the next line\n",
         {{"#001002003", "name on the next line"}}, ""},
        {"a 65-character name", "7 8 9 " + std::string(65, 'n') + "\n1 1 1 " + std::string(64, 'm') + "\n",
         {{"#001001001", std::string(64, 'm')}}, ""},
        {"comments and empty lines", "! mine\n\n   \n10 20 30 \tmy colour\n!end\n",
         {{"#010020030", "my colour"}}, ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = open(c.file);
        auto u = users();
        ASSERT_EQ(u.size(), c.want.size());
        for (size_t i = 0; i < u.size(); i++) {
            EXPECT_EQ(u[i].rgb, c.want[i].first);
            EXPECT_EQ(u[i].name, c.want[i].second);
            EXPECT_EQ(u[i].change, 0);
        }
        if (!c.out.empty())
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
        else
            EXPECT_EQ(out.find("Error"), std::string::npos) << out;
        EXPECT_EQ(kt::read_file(rgb_path()), c.file) << "reading changes nothing";
        pe_chooser_close();
    }
}

TEST_F(Chooser, AMissingFileIsCreatedEmptyAndTheThumbsFollowTheCounts)
{
    open(nullptr);
    EXPECT_TRUE(pt::exists(rgb_path()));
    EXPECT_EQ(kt::read_file(rgb_path()), "");
    auto &l = pe_chooser_list(1);
    ASSERT_EQ(l.size(), 16u);
    EXPECT_STREQ(l[0].c.rgb, "back");
    EXPECT_STREQ(l[15].c.name, "WHEAT");
    EXPECT_GT(pe_chooser_list(0).size(), 700u) << "the X colour list";
    // the open message carries the chooser's window
    auto opened = dm.of(1234);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].data, pt::int_payload((int)cc()->kit));
    EXPECT_EQ(obj<Ktsbar>("list_bar")->bl, 93) << "1500 / 16";
    pe_chooser_close();

    std::string fourteen;
    for (int i = 0; i < 14; i++)
        fourteen += std::to_string(i) + " 0 0 c" + std::to_string(i) + "\n";
    open(fourteen);
    press("user");
    press("matrix");
    EXPECT_EQ(obj<Ktsbar>("matrix_bar")->bl, 100) << "30 colours, 5 rows";
    open(fourteen + "99 0 0 more\n");
    press("user");
    press("matrix");
    EXPECT_EQ(obj<Ktsbar>("matrix_bar")->bl, 83) << "31 colours, 6 rows";
}

// Closing the chooser by its close box tells the parent with the close
// id and the 17 characters "color_panel close", no terminator after them.
TEST_F(Chooser, ClosingSendsTheCloseTextToTheParent)
{
    open(nullptr);
    ASSERT_NE(cc()->titl.clos, nullptr) << "the chooser has a close box";
    int x = 0, y = 0, w = 0, h = 0, px = 0, py = 0;
    TKgeometry(cc(), cc()->titl.clos, &x, &y, &w, &h);
    kt::root_position(root->dis, cc()->kit, &px, &py);
    clear();
    kt::move_to(root->dis, px + x + w / 2, py + y + h / 2);
    settle();
    kt::click(root->dis, px + x + w / 2, py + y + h / 2, 1);
    XSync(root->dis, False);
    ASSERT_TRUE(until([&] { return !dm.of(16).empty(); }));
    settle();
    auto closed = dm.of(16);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].data, std::string("color_panel close"));
    EXPECT_EQ(closed[0].data.size(), 17u);
}

TEST_F(Chooser, CustomViewBarsAndInputs)
{
    open(nullptr);
    press("custom");
    ASSERT_TRUE(obj<Ktsbar>("red")->hed.id);
    // the middle button jumps the bar to where it is pressed
    Ktsbar *red = obj<Ktsbar>("red");
    clear();
    click(red->x + red->w - 2, red->y + red->h / 2, 2);
    EXPECT_EQ(red->bp, 99);
    EXPECT_EQ(cur(0), 255);
    ASSERT_FALSE(dm.of(14).empty());
    EXPECT_EQ(pt::text_of(dm.of(14).back()), "#255128128");
    bool hit50 = false;
    for (int dx = -4; dx <= 4 && !hit50; dx++) {
        click(red->x + red->w / 2 + dx, red->y + red->h / 2, 2);
        hit50 = red->bp == 50;
    }
    ASSERT_TRUE(hit50);
    EXPECT_EQ(cur(0), 128);

    // typed values: clamped, the bar follows, the keys move on
    type_into("in_red", "300");
    EXPECT_EQ(cur(0), 255);
    EXPECT_EQ(red->bp, 99);
    type_into("in_green", "64");
    EXPECT_EQ(cur(1), 64);
    EXPECT_EQ(obj<Ktsbar>("green")->bp, 25) << "64 x 99 / 255 rounded";
    type_into("in_blue", "0");
    EXPECT_EQ(cur(2), 0);

    // contrast: 99 makes every component 255, 0 makes it 0
    Ktsbar *con = obj<Ktsbar>("contrast");
    click(con->x + con->w - 2, con->y + con->h / 2, 2);
    ASSERT_EQ(con->bp, 99);
    EXPECT_EQ(cur(0), 255);
    EXPECT_EQ(cur(1), 255);
    EXPECT_EQ(cur(2), 255);
    click(con->x + 1, con->y + con->h / 2, 2);
    ASSERT_EQ(con->bp, 0);
    EXPECT_EQ(cur(0), 0);
    EXPECT_EQ(cur(1), 0);
    EXPECT_EQ(cur(2), 0);
    press("center");
    EXPECT_EQ(cur(0), 255);
    EXPECT_EQ(cur(1), 64);
}

TEST_F(Chooser, RegisterRecolourRenameAndDeleteKeepTheFileWhole)
{
    std::string file = "! my colours\n1 2 3 first\n\n4 5 6 second\n";
    open(file);
    // the parent gives its change id
    std::string id = pt::text_payload("1235");
    TKsend(dm.core, cc()->kit, 1234, (char *)id.data(), (int)id.size());
    settle();

    // register a mixed colour under a name: its line is appended
    press("custom");
    type_into("in_red", "10");
    type_into("in_green", "20");
    type_into("in_blue", "30");
    press("userdef");
    snprintf(obj<Ktitext>("name")->text, 66, "%s", "  mine");
    obj<Ktitext>("name")->sube(cc(), obj<Ktitext>("name"), XK_Return);
    ASSERT_EQ(dialogs(), 2) << "the registration question";
    obj<Ktbutn>("reg_yes")->subon(pe_chooser_dialog(2), obj<Ktbutn>("reg_yes"), 5, 256, 0, 0);
    settle();
    file += " 10  20  30 \tmine\n";
    EXPECT_EQ(kt::read_file(rgb_path()), file);
    EXPECT_EQ(users().back().name, std::string("mine"));
    // the same name again: the duplicate dialog, nothing written
    obj<Ktitext>("name")->sube(cc(), obj<Ktitext>("name"), XK_Return);
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(kt::read_file(rgb_path()), file);
    obj<Ktbutn>("dup_ok")->subon(pe_chooser_dialog(1), obj<Ktbutn>("dup_ok"), 5, 256, 0, 0);
    press("palette");

    // recolour "first": 1235 with the old and the new colour, the file rewritten
    select_user(16);
    ASSERT_FALSE(dm.of(14).empty());
    EXPECT_EQ(pt::text_of(dm.of(14).back()), "#001002003");
    operate(2);
    ASSERT_TRUE(obj<Ktbutn>("confirm")->hed.id) << "取消 and 確定 while recolouring";
    type_into("in_red", "9");
    clear();
    // colours sent by the parent are ignored while recolouring
    std::string other = pt::text_payload("#200200200");
    TKsend(dm.core, cc()->kit, 14, (char *)other.data(), (int)other.size());
    settle();
    EXPECT_EQ(cur(0), 9);
    press("confirm");
    auto change = dm.of(1235);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].data, pt::text_payload("#001002003 #009002003"));
    std::string want = "! my colours\n  9   2   3 \tfirst\n\n  4   5   6 \tsecond\n 10  20  30 \tmine\n";
    EXPECT_EQ(kt::read_file(rgb_path()), want);

    // rename "second"
    select_user(17);
    operate(3);
    ASSERT_EQ(dialogs(), 4);
    Ktitext *rn = obj<Ktitext>("rename");
    rn->text[0] = '\0';
    rn->sube(pe_chooser_dialog(4), rn, XK_Return);
    EXPECT_EQ(dialogs(), 4) << "an empty name keeps the dialog";
    snprintf(rn->text, 66, "%s", "2nd");
    rn->sube(pe_chooser_dialog(4), rn, XK_Return);
    EXPECT_EQ(dialogs(), 0);
    want = "! my colours\n  9   2   3 \tfirst\n\n  4   5   6 \t2nd\n 10  20  30 \tmine\n";
    EXPECT_EQ(kt::read_file(rgb_path()), want);

    // delete "first": the comment and the empty line stay
    select_user(16);
    operate(4);
    want = "! my colours\n  4   5   6 \t2nd\n\n 10  20  30 \tmine\n";
    EXPECT_EQ(kt::read_file(rgb_path()), want);
    EXPECT_EQ(users().size(), 2u);
}

TEST_F(Chooser, AFileReadInPartIsNeverWritten)
{
    std::string file = "1 2 3 first\n4 5 6 " + std::string(70, 'x') + "\n7 8 9 third\n";
    open(file);
    ASSERT_EQ(users().size(), 2u);
    select_user(16);
    ::testing::internal::CaptureStdout();
    operate(4);  // delete
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(users().size(), 1u) << "the change stays in memory";
    EXPECT_EQ(kt::read_file(rgb_path()), file);
    EXPECT_NE(out.find("failed in write to " + rgb_path() + " file"), std::string::npos) << out;
}

// The file helpers alone, where the write itself fails: past the file
// size limit, and in a directory the writer may not write.
TEST(RgbFile, AFailedWriteLeavesTheFileByteIdentical)
{
    kt::TempDir home;
    kt::EnvVar h("HOME", home.path().c_str());
    std::string path = home.path() + "/BREVIX.RGB";
    std::string file = "! keep\n1 2 3 first\n" + std::string(200, '!') + "\n4 5 6 second\n";
    kt::write_file(path, file);
    chmod(path.c_str(), 0640);
    auto in_child = [&](const std::function<int()> &body) {
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0)
            _exit(body());
        int st = 0;
        waitpid(pid, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : 100 + WTERMSIG(st);
    };
    auto rewrite = []() {
        PE_RGB_FILE f;
        std::vector<PE_COLOR> l;
        if (pe_rgb_user(&f, &l) != 0 || l.size() != 2)
            return 2;
        snprintf(l[0].c.name, sizeof l[0].c.name, "%s", "renamed");
        return pe_rgb_rewrite(&f, l) == 0 ? 0 : 1;
    };
    auto append = []() {
        PE_RGB_FILE f;
        std::vector<PE_COLOR> l;
        if (pe_rgb_user(&f, &l) != 0)
            return 2;
        PE_COLOR c;
        memset(&c.c, 0, sizeof c.c);
        snprintf(c.c.rgb, sizeof c.c.rgb, "#001001001");
        snprintf(c.c.name, sizeof c.c.name, "%s", std::string(60, 'z').c_str());
        c.uid = f.next_uid++;
        return pe_rgb_append(&f, c) == 0 ? 0 : 1;
    };
    auto limited = [&](const std::function<int()> &body) {
        return [&, body]() {
            struct rlimit rl = {(rlim_t)file.size() + 5, (rlim_t)file.size() + 5};
            setrlimit(RLIMIT_FSIZE, &rl);
            return body();
        };
    };
    EXPECT_EQ(in_child(limited(rewrite)), 1) << "the rewrite is refused, not the program killed";
    EXPECT_EQ(kt::read_file(path), file);
    EXPECT_EQ(in_child(limited(append)), 1);
    EXPECT_EQ(kt::read_file(path), file) << "the partial line is cut back";

    // a directory the user may not write: the new file cannot be made
    if (chown(path.c_str(), 65534, 65534) != 0 || chmod(home.path().c_str(), 0755) != 0)
        GTEST_SKIP() << "cannot hand the file to another user";
    int r = in_child([&]() {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 3;
        return rewrite();
    });
    if (r == 3)
        GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(r, 1);
    EXPECT_EQ(kt::read_file(path), file);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // a sound rewrite keeps the file's mode
    EXPECT_EQ(in_child(rewrite), 0);
    EXPECT_NE(kt::read_file(path).find("renamed"), std::string::npos);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A user file that is not a regular file, and no HOME: nothing is read,
// made or written, and nothing waits on a pipe.
TEST(RgbFile, OnlyARegularFileOfHomeIsUsed)
{
    kt::TempDir home;
    std::string path = home.path() + "/BREVIX.RGB";
    const struct {
        const char *name;
        std::function<void()> make;
        const char *home;
    } cases[] = {
        {"a directory", [&] { mkdir(path.c_str(), 0700); }, "set"},
        {"a FIFO", [&] { mkfifo(path.c_str(), 0600); }, "set"},
        {"a link", [&] { symlink("/etc/passwd", path.c_str()); }, "set"},
        {"no HOME", [] {}, nullptr},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        rmdir(path.c_str());
        unlink(path.c_str());
        c.make();
        kt::EnvVar h("HOME", c.home ? home.path().c_str() : nullptr);
        PE_RGB_FILE f;
        std::vector<PE_COLOR> l;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(pe_rgb_user(&f, &l), -1);
        PE_COLOR e;
        memset(&e.c, 0, sizeof e.c);
        snprintf(e.c.rgb, sizeof e.c.rgb, "#001001001");
        snprintf(e.c.name, sizeof e.c.name, "x");
        e.uid = 0;
        l.push_back(e);
        EXPECT_EQ(pe_rgb_append(&f, e), -1);
        EXPECT_EQ(pe_rgb_rewrite(&f, l), -1);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(out.empty());
        EXPECT_EQ(kt::read_file("/etc/passwd").find("#001001001"), std::string::npos);
        if (!c.home) {
            EXPECT_FALSE(pt::exists(path)) << "nothing made without HOME";
        }
    }
}

}  // namespace
