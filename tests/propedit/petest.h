// What propedit's in-process tests share: propedit started in this
// process on the private X server with the six arguments designmain
// gives, in a fresh current directory holding the work directory, with
// two panels of the test standing in for designmain and the canvas
// editor; every message they receive is recorded.  Records are written
// with the record library, as designfile and the canvas editor write
// them.
#ifndef BREVIX_TESTS_PETEST_H
#define BREVIX_TESTS_PETEST_H

#include <gtest/gtest.h>

#include "harness.h"
#include "propedit.h"

#include <X11/keysym.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pt {

inline char *str(const char *s) { return const_cast<char *>(s); }

struct Msg {
    int id;
    bool has;
    std::string data;
};

struct Stand;
inline std::vector<Stand *> &stands()
{
    static std::vector<Stand *> v;
    return v;
}

// A stand-in panel recording what arrives.
struct Stand {
    Ktcore *core = nullptr;
    std::vector<Msg> got;
    std::function<void(const Msg &)> react;  // answers, as the real program would
    Window win() const { return core ? core->kit : 0; }
    std::vector<Msg> of(int id) const
    {
        std::vector<Msg> r;
        for (auto &m : got)
            if (m.id == id)
                r.push_back(m);
        return r;
    }
    std::vector<int> ids() const
    {
        std::vector<int> r;
        for (auto &m : got)
            r.push_back(m.id);
        return r;
    }
};

inline int stand_received(Ktcore *c, int id, Window, char *data)
{
    int len = data ? (int)TKevdata()->xclient.data.l[2] : 0;
    for (Stand *s : stands())
        if (s->core == c) {
            s->got.push_back({id, data != nullptr, data ? std::string(data, (size_t)len) : ""});
            if (s->react) {
                Msg m = s->got.back();
                s->react(m);
            }
        }
    return 0;
}

inline std::string int_payload(int v)
{
    char b[4];
    pr_msg_int_pack(v, b);
    return std::string(b, 4);
}
inline std::string text_payload(const std::string &s) { return std::string(s.c_str(), s.size() + 1); }

// A text as it comes out of a message payload (up to its NUL).
inline std::string text_of(const Msg &m) { return std::string(m.data.c_str()); }

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Whether a window is still there and viewable (a window gone is not).
inline int ignore_x_error(Display *, XErrorEvent *) { return 0; }
inline bool viewable(Display *d, Window w)
{
    XSync(d, False);
    auto old = XSetErrorHandler(ignore_x_error);
    XWindowAttributes a;
    bool v = XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
    XSync(d, False);
    XSetErrorHandler(old);
    return v;
}

// Whether another client can take the pointer (no grab is held).
inline bool pointer_free()
{
    Display *d = XOpenDisplay(kt::display24());
    if (!d)
        return false;
    int g = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XCloseDisplay(d);
    return g == GrabSuccess;
}

class Rig {
public:
    void start(int argc = 7)
    {
        kt::display24();
        if (display_)
            setenv("DISPLAY", display_, 1);
        char buf[4096];
        ASSERT_TRUE(getcwd(buf, sizeof buf));
        old_cwd_ = buf;
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        home_ = new kt::EnvVar("HOME", dir_.path().c_str());
        xcolor_ = new kt::EnvVar("XCOLOR", "/etc/X11/rgb.txt");
        brevixhome_ = new kt::EnvVar("BREVIXHOME", (std::string(KIT_BINARY_DIR) + "/brevix").c_str());
        root = TKinit();
        ASSERT_TRUE(root);
        Ktpanel p;
        memset(&p, 0, sizeof p);
        p.type = KWORK;
        p.ww = 40;
        p.wh = 30;
        p.bg = str("#255255255");
        p.bd = str("#000000000");
        p.tl = str("#160160160");
        for (Stand *s : {&dm, &df, &ce}) {
            s->core = TKopen(root, 0, &p);  // mapped: the panel maps under a viewable parent
            ASSERT_TRUE(s->core);
            TKnotify(s->core, KMESG, (KTfunc)stand_received);
            stands().push_back(s);
        }
        ASSERT_EQ(pr_work_dir_make(dm.win()), 0);
        wd_ = pr_work_dir();
        std::string wid = std::to_string((unsigned long)dm.win());
        char *argv[] = {str("propedit"), str(wid.c_str()), str("100"), str("200"),
                        str("0"), str("0"), str("0"), nullptr};
        ASSERT_EQ(pe_startup(argc, argv), 0);
        ASSERT_TRUE(core);
        if (argc < 2)
            return;  // no designmain to register with
        ASSERT_TRUE(until([&] { return !dm.of(BM_REGISTER).empty(); }));
        // designmain's table: designfile in 1, canvas editor in 2, propedit in 3
        Window table[32] = {0};
        table[BM_SLOT_DF] = df.win();
        table[BM_SLOT_CE] = ce.win();
        table[BM_SLOT_PE] = core->kit;
        char b[BM_WIDTAB_SIZE];
        pr_widtab_pack(table, b);
        send(dm, BM_REGISTER, std::string(b, sizeof b));
    }
    void stop()
    {
        stands().clear();
        if (root) {
            pr_error_button(nullptr, nullptr, 5);
            TKexit(root);
            root = nullptr;
            core = set_core = nullptr;
        }
        pr_delobj_delete();
        for (int t = 0; t < PE_TYPES; t++) {
            bf_label.str[0] = '\0';
            fl_edit_mode = -1;
            for (ST_Q_RECORD *q = tb_obj_head[t].top; q; q = q->next)
                ((ST_FIL *)q->dat)->flag = 0;
        }
        pr_delobj_delete();
        main_wid = 0;
        // the next test's propedit starts out of default editing, as a
        // new process would
        fl_default = 0;
        memset(&def, 0, sizeof def);
        bf_on_wx = bf_on_wy = 0;
        memset(tb_window_id, 0, sizeof tb_window_id);
        pr_work_dir_set(0);
        delete xcolor_;
        delete home_;
        delete brevixhome_;
        xcolor_ = home_ = brevixhome_ = nullptr;
        if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
            perror("chdir");
    }
    static bool until(const std::function<bool()> &cond, int ms = 5000)
    {
        return kt::wait_for([&] {
            pe_pump(root);
            return cond();
        }, ms);
    }
    // Everything sent so far handled: a marker to a stand-in comes back.
    void settle()
    {
        for (int k = 0; k < 3; k++) {
            static int mark = 0;
            int want = ++mark;
            size_t before = dm.got.size();
            TKsend(dm.core, dm.core->kit, kMarker, (char *)int_payload(want).data(), 4);
            XSync(root->dis, False);
            EXPECT_TRUE(until([&] {
                for (size_t i = before; i < dm.got.size(); i++)
                    if (dm.got[i].id == kMarker && dm.got[i].data == int_payload(want))
                        return true;
                return false;
            }));
            for (size_t i = dm.got.size(); i-- > before;)
                if (dm.got[i].id == kMarker)
                    dm.got.erase(dm.got.begin() + (long)i);
        }
    }
    static constexpr int kMarker = 424243;
    void send(Stand &from, int id, const std::string *payload)
    {
        TKsend(from.core, core->kit, id, payload ? (char *)payload->data() : nullptr,
               payload ? (int)payload->size() : 0);
        settle();
    }
    void send(Stand &from, int id, const std::string &payload) { send(from, id, &payload); }
    void send(Stand &from, int id) { send(from, id, nullptr); }
    void clear()
    {
        for (Stand *s : stands())
            s->got.clear();
    }

    // A record file OBJ/<label> of the work directory, written by the
    // record library; its path.
    std::string write_rect(const std::string &label, int x = 10, int y = 20, int w = 30,
                           int h = 40, int mode = 2, int wh = 3)
    {
        Ktrect r = tb_rect_def[0];
        r.mode = mode;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.wh = wh;
        return write_record(label, [&](FILE *fp) { return pr_rect_write(fp, &r, str(label.c_str())); });
    }
    std::string write_arc(const std::string &label, int as = 0, int ae = 90)
    {
        Ktarc a = tb_arc_def[0];
        a.w = 30;  // the default's 0 is refused by a register
        a.h = 40;
        a.as = as;
        a.ae = ae;
        return write_record(label, [&](FILE *fp) { return pr_arc_write(fp, &a, str(label.c_str())); });
    }
    std::string write_record(const std::string &label, const std::function<int(FILE *)> &writer)
    {
        char path[BRVX_PATH_MAX] = "";
        pr_file_name_get(path, str(label.c_str()), dm.win());
        FILE *fp = nullptr;
        EXPECT_EQ(pr_fopen(&fp, path, str("w+")), 0) << path;
        if (!fp)
            return path;
        EXPECT_EQ(writer(fp), 0);
        fclose(fp);
        return path;
    }
    // A list file in the work directory naming the paths, one a line.
    std::string write_list(const std::string &name, const std::vector<std::string> &lines,
                           bool final_newline = true)
    {
        std::string path = wd_ + "/" + name, text;
        for (size_t i = 0; i < lines.size(); i++)
            text += lines[i] + (i + 1 < lines.size() || final_newline ? "\n" : "");
        kt::write_file(path, text);
        return path;
    }
    // The stored record of a label, or NULL.
    static ST_FIL *stored(int type, const std::string &label)
    {
        ST_FIL *r = nullptr;
        pr_obj_search(type, str(label.c_str()), &r);
        return r;
    }
    // The error panel is open / dismissed.
    static bool error_shown() { return core_err != nullptr; }
    static void dismiss_error() { pr_error_button(nullptr, nullptr, 5); }

    kt::TempDir dir_;
    Stand dm, df, ce;
    std::string wd_;

private:
    std::string old_cwd_;
    kt::EnvVar *home_ = nullptr, *xcolor_ = nullptr, *brevixhome_ = nullptr;

protected:
    const char *display_ = nullptr;  // another server than the depth-24 one
};

class Pe : public ::testing::Test, public Rig {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

}  // namespace pt

#endif
