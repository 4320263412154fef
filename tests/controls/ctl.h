// What the control tests share: a display with one or more panels, XTest
// input on the toolkit's own connection (so that every event the input
// causes is queued before the call returns), dispatching what is queued,
// and a log of callbacks.
#ifndef BREVIX_TESTS_CTL_H
#define BREVIX_TESTS_CTL_H

#include <gtest/gtest.h>

#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ctl {

inline char *str(const char *s) { return const_cast<char *>(s); }

// Records entered into panels must stay at their addresses while the panels
// hold them: a fixture declares its Records before its Screen, so that the
// records are destroyed after the panels.
class Records {
public:
    template <class T> T &keep(const T &v)
    {
        std::shared_ptr<T> p = std::make_shared<T>(v);
        items_.push_back(p);
        return *p;
    }
private:
    std::deque<std::shared_ptr<void>> items_;
};

// A pointer region with button mask butn, named by pid.
inline Ktpoit region(int butn, int x, int y, int w, int h, const char *name,
                     int (*sub)(Ktcore *, int, int, int, Ktpoit *))
{
    Ktpoit p;
    memset(&p, 0, sizeof p);
    p.hed.type = KOPOIT;
    p.hed.flag = 1;
    p.butn = butn;
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    p.pid = (XID)name;
    p.sub = sub;
    return p;
}

inline Ktpanel panel(int type, int x, int y, int w, int h, const char *bg = "#255255255")
{
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = type;
    p.wx = x;
    p.wy = y;
    p.ww = w;
    p.wh = h;
    p.bg = str(bg);
    p.bd = str("#000000000");
    p.tl = str("#160160160");
    return p;
}

using kt::pump;

// A test display: the toolkit's root and panels opened and waited for.
class Screen {
public:
    Screen()
    {
        kt::display24();
        root = TKinit();
    }
    ~Screen()
    {
        if (root)
            TKexit(root);
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // Open a panel and wait until it is mapped and has had its first
    // exposure.
    Ktcore *open(Ktpanel *d)
    {
        Ktcore *c = TKopen(root, 0, d);
        if (!c)
            return nullptr;
        bool ok = kt::wait_for([&] {
            pump(root);
            return c->stat == 1 && c->inf && c->inf->flv == 1;
        });
        EXPECT_TRUE(ok) << "panel mapped and exposed";
        return c;
    }

    // XTest input in panel coordinates of c, each followed by a dispatch
    // of everything it caused.
    int move(Ktcore *c, int x, int y) { return at(c, x, y, 0, false); }
    int press(Ktcore *c, int x, int y, int b = 1) { return at(c, x, y, b, true); }
    int release(Ktcore *c, int x, int y, int b = 1)
    {
        move(c, x, y);
        kt::button(root->dis, b, false);
        return pump(root);
    }
    int click(Ktcore *c, int x, int y, int b = 1)
    {
        int r = press(c, x, y, b);
        int s = release(c, x, y, b);
        return s ? s : r;
    }
    // Screen coordinates of a panel point (inside its border).
    void to_root(Ktcore *c, int x, int y, int *rx, int *ry)
    {
        int ox = 0, oy = 0;
        kt::root_position(root->dis, c->kit, &ox, &oy);
        *rx = ox + x;
        *ry = oy + y;
    }
    unsigned long pixel(Ktcore *c, int x, int y) { return kt::pixel(root->dis, c->kit, x, y); }
    unsigned long colour(Ktcore *c, const char *name) { return TKgetcolor(c, str(name)); }

    Ktroot *root = nullptr;

private:
    int at(Ktcore *c, int x, int y, int b, bool press)
    {
        int rx, ry;
        to_root(c, x, y, &rx, &ry);
        kt::move_to(root->dis, rx, ry);
        if (b)
            kt::button(root->dis, b, press);
        return pump(root);
    }
};

// One callback as a test saw it.
struct Call {
    std::string who;
    int type;
    int mask;
    bool operator==(const Call &o) const
    {
        return who == o.who && type == o.type && mask == o.mask;
    }
};

inline std::ostream &operator<<(std::ostream &os, const Call &c)
{
    return os << c.who << ":" << c.type << "/" << c.mask;
}

// How many times e is in the panel's hit-area list.
inline int listed(Ktcore *on, QID e)
{
    int n = 0;
    for (QID q = on->evpt.top; q; q = q->fore)
        n += q == e;
    return n;
}

// Take field f out of panel on alone: its hit record leaves the list and a
// click(x, y) where it lay is heard by nobody (heard() stays false); then,
// after meanwhile(), enter it again: it is listed once.
template <typename F, typename Click, typename Heard, typename Meanwhile>
void out_and_back(Ktcore *on, F *f, Click click, Heard heard, Meanwhile meanwhile)
{
    auto *ev = f->event;
    ASSERT_NE(ev, nullptr);
    int x = ev->x + ev->w / 2, y = ev->y + ev->h / 2;
    TKdelete(on, 0, f);
    EXPECT_EQ(f->event, nullptr);
    EXPECT_EQ(listed(on, (QID)ev), 0);
    click(x, y);
    EXPECT_FALSE(heard());
    meanwhile();
    TKentry(on, 0, f);
    ASSERT_NE(f->event, nullptr);
    EXPECT_EQ(listed(on, (QID)f->event), 1);
}

// One page forward (button 3) or back (button 1) in the trough of the
// vertical bar of a table's runtime record i (either form), until its top
// line has moved; the top line after it.
template <typename Info>
int page_trough(Screen &scr, Ktcore *on, Info *i, unsigned button)
{
    Ktevnsb *ev = i->vsbar->event;
    int before = i->lpt;
    scr.click(on, ev->x + ev->w / 2, ev->y + ev->p0 + ev->pl / 2, button);
    EXPECT_TRUE(kt::wait_for([&] {
        pump(scr.root);
        return i->lpt != before;
    })) << "the bar did not page from " << before;
    return i->lpt;
}

}  // namespace ctl

#endif
