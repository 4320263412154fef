// The protocol peer as the canvas editor, with this test playing
// designmain, designfile and propedit on the private X server: a loaded
// design shown (pixels of its rectangle, the panel sized by the window
// record), new objects from the library's default or a default file with
// 10 and 25 to propedit, fresh labels, the save list, the exit after the
// 4 that ends editing, and messages from the wrong sender refused.
#include "builder.h"

#include "toolkit.h"

#include <map>

namespace {

struct Got {
    int id;
    Window from;
    bool has;
    std::string data;
};

std::map<Ktcore *, std::vector<Got>> &inbox()
{
    static std::map<Ktcore *, std::vector<Got>> m;
    return m;
}

int record(Ktcore *core, int id, Window from, char *data)
{
    int len = data ? (int)TKevdata()->xclient.data.l[2] : 0;
    inbox()[core].push_back({id, from, data != nullptr, data ? std::string(data, (size_t)len) : ""});
    return 0;
}

std::string text(const std::string &s) { return std::string(s.c_str(), s.size() + 1); }

// The test as the hub and the other two children, the peer as canvasedit.
class CanvasPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::display24();
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        signal(SIGCHLD, SIG_DFL);
        char buf[4096];
        ASSERT_TRUE(getcwd(buf, sizeof buf));
        old_ = buf;
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        r_ = TKinit();
        ASSERT_TRUE(r_);
        Ktpanel p;
        memset(&p, 0, sizeof p);
        p.type = KPROC;
        p.ww = 50;
        p.wh = 50;
        p.bg = (char *)"#255255255";
        p.bd = (char *)"#000000000";
        p.tl = (char *)"#192192192";
        for (Ktcore **c : {&dm_, &df_, &pe_}) {
            *c = TKuopen(r_, 0, &p);
            ASSERT_TRUE(*c);
            TKnotify(*c, KMESG, (KTfunc)record);
        }
        ASSERT_EQ(pr_work_dir_make(dm_->kit), 0);
        wd_ = pr_work_dir();

        fflush(stdout);
        pid_ = fork();
        if (pid_ == 0) {
            setenv("BREVIX_PEER_LOG", log_.path().c_str(), 1);
            setenv("BREVIXHOME", bt::home_tree().c_str(), 1);
            setenv("XCOLOR", "/etc/X11/rgb.txt", 1);
            std::string prog = bt::home_tree() + "/bin/canvasedit";
            std::string wid = std::to_string((unsigned long)dm_->kit);
            execl(prog.c_str(), prog.c_str(), wid.c_str(), "0", "0", "0", "0", "0", (char *)nullptr);
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
        // its registration, then the table
        ASSERT_TRUE(until([&] {
            for (auto &g : inbox()[dm_])
                if (g.id == BM_REGISTER)
                    ce_ = g.from;
            return ce_ != 0;
        }, 20000));
        Window t[32] = {0};
        t[BM_SLOT_DF] = df_->kit;
        t[BM_SLOT_CE] = ce_;
        t[BM_SLOT_PE] = pe_->kit;
        char b[BM_WIDTAB_SIZE];
        pr_widtab_pack(t, b);
        send(dm_, BM_REGISTER, std::string(b, sizeof b));
        ASSERT_TRUE(until([&] { return !log_.find("canvasedit", "in", BM_REGISTER).empty(); }));
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        inbox().clear();
        pr_work_dir_remove();
        if (r_)
            TKexit(r_);
        if (chdir(old_.c_str()) != 0)
            perror("chdir");
    }
    bool until(const std::function<bool()> &cond, int ms = 10000)
    {
        return kt::wait_for([&] {
            while (XPending(r_->dis)) {
                XEvent *e = TKevdata();
                XNextEvent(r_->dis, e);
                TKevdispatch(r_, e);
            }
            return cond();
        }, ms);
    }
    void send(Ktcore *from, int id, const std::string &payload)
    {
        TKsend(from, ce_, id, (char *)payload.data(), (int)payload.size());
        XFlush(r_->dis);
    }
    void send(Ktcore *from, int id) { TKsend(from, ce_, id, nullptr, 0); XFlush(r_->dis); }
    std::string obj(const char *label) { return wd_ + "/OBJ/" + label; }
    // Messages of an id a panel of the test received.
    std::vector<Got> got(Ktcore *c, int id)
    {
        std::vector<Got> r;
        for (auto &g : inbox()[c])
            if (g.id == id)
                r.push_back(g);
        return r;
    }
    std::string edit(int type, int mode)
    {
        ST_EDIT e;
        memset(&e, 0, sizeof e);
        e.type = type;
        e.mode = mode;
        char b[BM_EDIT_SIZE];
        pr_edit_pack(&e, b);
        return std::string(b, sizeof b);
    }
    // The peer's panel window.
    Window ce_panel()
    {
        Window w = 0;
        for (auto &l : log_.events("canvasedit", "panel"))
            w = (Window)bt::number(l, "window");
        return w;
    }

    kt::TempDir dir_, logdir_;
    bt::Log log_{logdir_.file("peer.log")};
    std::string old_, wd_;
    Ktroot *r_ = nullptr;
    Ktcore *dm_ = nullptr, *df_ = nullptr, *pe_ = nullptr;
    Window ce_ = 0;
    pid_t pid_ = -1;
};

// A record file written with the library.
template <typename F> void write_record(const std::string &path, F body)
{
    FILE *fp = nullptr;
    ASSERT_EQ(pr_fopen(&fp, (char *)path.c_str(), (char *)"w"), 0) << path;
    ASSERT_EQ(body(fp), 0);
    fclose(fp);
}

TEST_F(CanvasPeer, LoadedDesignIsShownAndTheSaveListWritten)
{
    Ktpanel win = tb_window_def;
    win.ww = 400;
    win.wh = 300;
    write_record(obj("Win1"), [&](FILE *fp) {
        return pr_window_write(fp, &win, (char *)"Win1", 0, (char *)"", (char *)"", (char *)"",
                               (char *)"", (char *)"", (char *)"");
    });
    Ktrect rect = tb_rect_def[0];
    rect.x = 50;
    rect.y = 60;
    rect.w = 100;
    rect.h = 80;
    rect.c1 = (char *)"#255000000";
    write_record(obj("Rect1"), [&](FILE *fp) { return pr_rect_write(fp, &rect, (char *)"Rect1"); });
    Ktbutn butn = tb_button_def[0];
    butn.x = 200;
    butn.y = 200;
    butn.w = 80;
    butn.h = 30;
    // callbacks present, as in a design: the record names them, and a
    // reader aims the members at those names
    butn.subon = butn.suboff = [](Ktcore *, Ktbutn *, int, int, int, int) { return 0; };
    write_record(obj("button1"), [&](FILE *fp) {
        return pr_button_write(fp, &butn, (char *)"button1", (char *)"OK", (char *)"on_ok",
                               (char *)"off_ok", (char *)"BT_OK");
    });
    std::string load2 = wd_ + "/LOAD2";
    kt::write_file(load2, obj("Win1") + "\n" + obj("Rect1") + "\n" + obj("button1") + "\n");

    char b256[256];
    send(df_, BM_LOAD_START, std::string(256, '\0'));
    pr_msg_buf_pack((char *)obj("Win1").c_str(), b256, 256);
    send(df_, BM_RECORD, std::string(b256, 256));
    send(df_, BM_LOAD_LIST, text(load2));
    ASSERT_TRUE(until([&] { return !log_.events("canvasedit", "loaded").empty(); }));
    std::string loaded = log_.events("canvasedit", "loaded")[0];
    EXPECT_NE(loaded.find("\"count\":2,\"labels\":[\"Rect1\",\"button1\"]"), std::string::npos)
        << loaded;
    struct stat st;
    EXPECT_NE(lstat(load2.c_str(), &st), 0) << "LOAD2 deleted";

    // the panel takes the window record's size and shows the rectangle
    Window w = ce_panel();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(until([&] {
        XWindowAttributes a = kt::attributes(r_->dis, w);
        return a.map_state == IsViewable && a.width == 400 && a.height == 300;
    }));
    EXPECT_TRUE(until([&] { return kt::pixel(r_->dis, w, 100, 100) == 0xff0000; }))
        << std::hex << kt::pixel(r_->dis, w, 100, 100);
    EXPECT_NE(kt::pixel(r_->dis, w, 30, 30), 0xff0000u) << "outside the rectangle";
    // the button is shown read-only: a click calls nothing
    int rx = 0, ry = 0;
    kt::root_position(r_->dis, w, &rx, &ry);
    kt::click(r_->dis, rx + 240, ry + 215);
    // a label asked for after the click comes back once the click is
    // handled
    char ib[4];
    pr_msg_int_pack(KORECT, ib);
    TKsend(pe_, ce_, BM_LABEL_NEW, ib, 4);
    EXPECT_TRUE(until([&] { return !got(pe_, BM_LABEL_NEW).empty(); }))
        << "the peer survives a click on a loaded button";
    EXPECT_TRUE(bt::alive(pid_));

    // grid settings, then the save that ends editing
    ST_CONFIG c = tb_conf_def;
    c.c = c.color;
    c.w = 7;
    char cb[BM_CONFIG_SIZE];
    pr_config_pack(&c, cb);
    send(dm_, BM_CONFIG, std::string(cb, sizeof cb));
    send(dm_, BM_SAVE_END, text("design.inf"));
    ASSERT_TRUE(until([&] { return !got(df_, BM_RECORD).empty(); }));
    Got list = got(df_, BM_RECORD)[0];
    char path[BRVX_PATH_MAX];
    ASSERT_EQ(pr_msg_path((char *)list.data.data(), (int)list.data.size(), path, sizeof path), 0);
    EXPECT_EQ(bt::mode_of(path), 0600) << path;
    EXPECT_EQ(kt::read_file(path),
              obj("Win1") + "\n" + obj("CONFIG") + "\n" + obj("Rect1") + "\n" + obj("button1") + "\n");
    FILE *fp = nullptr;
    ASSERT_EQ(pr_fopen(&fp, (char *)obj("CONFIG").c_str(), (char *)"r"), 0);
    ST_CONFIG back;
    memset(&back, 0, sizeof back);
    ASSERT_EQ(pr_config_read(fp, &back), 0);
    fclose(fp);
    EXPECT_EQ(back.w, 7);

    // after the 4 that follows 3 it ends with status 0
    send(dm_, BM_SAVE_DONE);
    int status = -1;
    ASSERT_TRUE(kt::wait_for([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 10000));
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(CanvasPeer, EditRequestsMakeRecordsFromDefaultsAndLabelsAreFresh)
{
    // a default file for RECT variant 1
    Ktrect def = tb_rect_def[1];
    def.x = 7;
    def.w = 33;
    char defpath[BRVX_PATH_MAX] = "";
    pr_def_filename_get(defpath, KORECT, 1, dm_->kit);
    write_record(defpath, [&](FILE *fp) { return pr_rect_write(fp, &def, (char *)"RectDef"); });
    // an object that already holds the first label
    write_record(obj("Rect1"), [&](FILE *fp) { return pr_rect_write(fp, &tb_rect_def[0], (char *)"Rect1"); });

    const struct {
        const char *name;
        Ktcore **from;
        int type, mode;
        bool made;
        Ktrect want;
    } cases[] = {
        {"library default, variant 2", &dm_, KORECT, 2, true, tb_rect_def[2]},
        {"default file of variant 1", &dm_, KORECT, 1, true, def},
        {"from propedit: refused", &pe_, KORECT, 0, false, tb_rect_def[0]},
        {"no tool", &dm_, 0, 0, false, tb_rect_def[0]},
    };
    std::set<std::string> labels = {"Rect1"};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = got(pe_, BM_SELECT).size();
        send(*c.from, BM_TOOL_RESET, edit(0, 0));
        send(*c.from, BM_TOOL, edit(c.type, c.mode));
        // a label request after it marks the end of what the edit caused
        char ib[4];
        pr_msg_int_pack(KORECT, ib);
        TKsend(pe_, ce_, BM_LABEL_NEW, ib, 4);
        size_t answers = got(pe_, BM_LABEL_NEW).size();
        ASSERT_TRUE(until([&] { return got(pe_, BM_LABEL_NEW).size() > answers; }));
        std::string fresh = got(pe_, BM_LABEL_NEW).back().data;
        ASSERT_FALSE(fresh.empty());
        fresh.pop_back();
        EXPECT_EQ(labels.count(fresh), 0u) << "fresh label " << fresh;
        labels.insert(fresh);
        auto sel = got(pe_, BM_SELECT);
        if (!c.made) {
            EXPECT_EQ(sel.size(), before);
            continue;
        }
        ASSERT_EQ(sel.size(), before + 1);
        std::string label = sel.back().data;
        label.pop_back();
        EXPECT_EQ(labels.count(label), 0u) << label;
        labels.insert(label);
        auto rec = got(pe_, BM_RECORD);
        ASSERT_FALSE(rec.empty());
        EXPECT_EQ(rec.back().data, text(obj(label.c_str())));
        FILE *fp = nullptr;
        ASSERT_EQ(pr_fopen(&fp, (char *)obj(label.c_str()).c_str(), (char *)"r"), 0);
        ST_FIL_RECT r;
        memset(&r, 0, sizeof r);
        ASSERT_EQ(pr_rect_read(fp, &r), 0);
        fclose(fp);
        EXPECT_STREQ(r.hed.label, label.c_str());
        EXPECT_EQ(r.rect.mode, c.want.mode);
        EXPECT_EQ(r.rect.x, c.want.x);
        EXPECT_EQ(r.rect.w, c.want.w);
        EXPECT_EQ(r.rect.wh, c.want.wh);
        EXPECT_STREQ(r.c1, c.want.c1);
        EXPECT_STREQ(r.c2, c.want.c2);
    }
    // the log shows the edit request decoded
    EXPECT_FALSE(log_.find("canvasedit", "in", BM_TOOL, "{\"type\":5,\"mode\":2,\"label\":\"\"}").empty());
    // and the request from propedit as a message without its form
    bool bad = false;
    for (auto &l : log_.find("canvasedit", "in", BM_TOOL))
        bad = bad || (l.find("\"peer\":\"propedit\"") != std::string::npos &&
                      l.find("\"bad\":true") != std::string::npos);
    EXPECT_TRUE(bad);
}

}  // namespace
