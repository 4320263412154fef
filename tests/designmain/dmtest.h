// What the in-process designmain tests share: designmain started in this
// process (without its children) in a fresh working directory and home,
// with three panels of the test standing in for designfile, canvasedit
// and propedit, recording every message they receive.
#ifndef BREVIX_TESTS_DMTEST_H
#define BREVIX_TESTS_DMTEST_H

#include <gtest/gtest.h>

#include "designmain.h"
#include "harness.h"

#include <X11/Xatom.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dt {

inline char *str(const char *s) { return const_cast<char *>(s); }

// One message a stand-in received: id, sender and payload (none: has
// false).
struct Msg {
    int id;
    Window from;
    bool has;
    std::string data;
    long seq = 0;  // order of arrival over all stand-ins
};

inline long &msg_seq()
{
    static long n = 0;
    return n;
}

struct Child;
inline std::vector<Child *> &children()
{
    static std::vector<Child *> v;
    return v;
}

// A stand-in for a child program: a panel of this process whose message
// callback records what arrives.
struct Child {
    Ktcore *core = nullptr;
    std::vector<Msg> got;
    Window win() const { return core ? core->kit : 0; }
    // messages of one id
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

inline int child_received(Ktcore *core, int id, Window from, char *data)
{
    int len = data ? (int)TKevdata()->xclient.data.l[2] : 0;
    for (Child *c : children())
        if (c->core == core)
            c->got.push_back({id, from, data != nullptr, data ? std::string(data, (size_t)len) : "",
                              ++msg_seq()});
    return 0;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline int mode_of(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

// Names in a directory that start with prefix.
inline std::vector<std::string> entries(const std::string &dir, const std::string &prefix)
{
    std::vector<std::string> r;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return r;
    while (struct dirent *e = readdir(d))
        if (std::string(e->d_name).rfind(prefix, 0) == 0)
            r.push_back(e->d_name);
    closedir(d);
    return r;
}

inline std::string int_payload(int v)
{
    char b[4];
    pr_msg_int_pack(v, b);
    return std::string(b, 4);
}

// designmain started in process, its children played by panels.
class Rig {
public:
    void start()
    {
        kt::display24();
        char buf[4096];
        ASSERT_TRUE(getcwd(buf, sizeof buf));
        old_cwd_ = buf;
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        home_ = new kt::EnvVar("BREVIXHOME", dir_.path().c_str());
        user_home_ = new kt::EnvVar("HOME", dir_.path().c_str());
        xcolor_ = new kt::EnvVar("XCOLOR", "/etc/X11/rgb.txt");
        char *argv[] = {str("designmain"), nullptr};
        ASSERT_EQ(dm_startup(1, argv), 0);
        ASSERT_TRUE(root && core1);
        ASSERT_TRUE(until([] { return core1->stat == 1; }));
        Ktpanel p;
        memset(&p, 0, sizeof p);
        p.type = KWORK;
        p.ww = 40;
        p.wh = 30;
        p.bg = str("#255255255");
        p.bd = str("#000000000");
        p.tl = str("#160160160");
        for (Child *c : {&df, &ce, &pe}) {
            c->core = TKuopen(root, 0, &p);
            ASSERT_TRUE(c->core);
            TKnotify(c->core, KMESG, (KTfunc)child_received);
            children().push_back(c);
        }
    }
    void stop()
    {
        children().clear();
        if (root) {
            pr_error_button(nullptr, nullptr, 5);
            pr_ending(core1);
            TKexit(root);
            root = nullptr;
            core1 = nullptr;
        }
        delete xcolor_;
        delete user_home_;
        delete home_;
        if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
            perror("chdir");
    }

    // Pump designmain's loop (and so the stand-ins') until cond holds.
    static bool until(const std::function<bool()> &cond, int ms = 5000)
    {
        return kt::wait_for([&] {
            ended_ = ended_ || dm_pump(root) == 1;
            return cond();
        }, ms);
    }
    // Pump until the server has nothing more for us: a message of a
    // stand-in to itself marks the end of what was sent before it; three
    // rounds cover designmain's answers and what it sent itself.
    static void settle()
    {
        for (int k = 0; k < 3; k++)
            settle_once();
    }
    static void settle_once()
    {
        static int mark = 0;
        Child *c = children().empty() ? nullptr : children().front();
        if (!c)
            return;
        int want = ++mark;
        size_t before = c->got.size();
        char b[4];
        pr_msg_int_pack(want, b);
        TKsend(c->core, c->core->kit, kMarker, b, 4);
        bool seen = until([&] {
            for (size_t i = before; i < c->got.size(); i++) {
                int v = 0;
                if (c->got[i].id == kMarker && c->got[i].has &&
                    pr_msg_int((char *)c->got[i].data.data(), 4, &v) == 0 && v == want)
                    return true;
            }
            return false;
        });
        EXPECT_TRUE(seen) << "marker message came back";
        for (size_t i = c->got.size(); i-- > before;)
            if (c->got[i].id == kMarker)
                c->got.erase(c->got.begin() + (long)i);
    }
    static constexpr int kMarker = 424242;
    // A child sends designmain a message and everything it caused is
    // dispatched.
    void send(Child &from, int id, const std::string *payload)
    {
        TKsend(from.core, core1->kit, id, payload ? (char *)payload->data() : nullptr,
               payload ? (int)payload->size() : 0);
        settle();
    }
    void send(Child &from, int id, const std::string &payload) { send(from, id, &payload); }
    void send(Child &from, int id) { send(from, id, nullptr); }
    void reg(Child &c, int slot) { send(c, BM_REGISTER, int_payload(slot)); }
    void clear()
    {
        for (Child *c : children())
            c->got.clear();
    }

    Child &child(char c) { return c == 'd' ? df : c == 'c' ? ce : pe; }

    // A click in the middle of an object of a panel (its geometry as the
    // panel shows it), pumped until what it caused is done.
    static void press(Ktcore *c, void *obj)
    {
        ASSERT_TRUE(c);
        ASSERT_TRUE(until([&] { return kt::wait_viewable(root->dis, c->kit, 50); }));
        int x = 0, y = 0, w = 0, h = 0;
        TKgeometry(c, (Ktobj *)obj, &x, &y, &w, &h);
        int rx = 0, ry = 0;
        kt::root_position(root->dis, c->kit, &rx, &ry);
        kt::move_to(root->dis, rx + x + w / 2, ry + y + h / 2);
        kt::button(root->dis, 1, true);
        settle();
        kt::button(root->dis, 1, false);
        settle();
    }
    static void press(void *obj) { press(core1, obj); }

    kt::TempDir dir_;
    Child df, ce, pe;
    static bool ended_;

private:
    std::string old_cwd_;
    kt::EnvVar *home_ = nullptr, *user_home_ = nullptr, *xcolor_ = nullptr;
};

inline bool Rig::ended_ = false;

class Hub : public ::testing::Test, public Rig {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

}  // namespace dt

#endif
