// The event loops and the per-panel dispatch: the result rule, the panel
// callbacks, panels that go away, exposure, configuration, keys, input
// blocking, clip areas and the loop over several displays.
#include <gtest/gtest.h>

#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";

Ktpanel work(int type, int x, int y, int w, int h)
{
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = type;
    p.wx = x;
    p.wy = y;
    p.ww = w;
    p.wh = h;
    p.bg = kWhite;
    p.bd = kBlack;
    return p;
}

using kt::pump;

// A client message from another connection, so that it arrives as an event
// of the panel's window; `tag` is its first data word.
void poke(Display *other, Window w, long tag)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(other, "KT_POKE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = tag;
    XSendEvent(other, w, False, NoEventMask, &e);
    XSync(other, False);
}

bool is_poke(XEvent *e, long *tag)
{
    if (e->type != ClientMessage)
        return false;
    char *n = XGetAtomName(e->xclient.display, e->xclient.message_type);
    bool ok = n && strcmp(n, "KT_POKE") == 0;
    if (n)
        XFree(n);
    if (ok)
        *tag = e->xclient.data.l[0];
    return ok;
}

// What the callbacks saw; one record per test (callbacks are plain
// functions, so they reach it through a global).
struct Seen {
    std::vector<long> pokes;
    std::vector<int> results;       // xsub results to hand out, in order
    std::vector<int> psub_modes;
    std::vector<Ktconfig> configs;
    int vsub = 0;
    int vsub_flv = -1;
    std::vector<KeySym> keys;
    std::vector<unsigned> states;
    std::vector<Ktcore *> key_panels;
    int buttons = 0;
    XEvent *xsub_event = nullptr;
    std::vector<Ktroot *> subs;
    int sub_result = 0;
    int ksub_result = 0;
} seen;

int xsub(Ktcore *core, XEvent *e)
{
    (void)core;
    long tag;
    if (e->type == ButtonPress)
        seen.buttons++;
    if (!is_poke(e, &tag))
        return 0;
    seen.pokes.push_back(tag);
    seen.xsub_event = e;
    if (seen.results.empty())
        return 0;
    int r = seen.results.front();
    seen.results.erase(seen.results.begin());
    return r;
}

int psub(Ktcore *core, int mode, Ktconfig *c)
{
    (void)core;
    seen.psub_modes.push_back(mode);
    if (mode == 0 && c)
        seen.configs.push_back(*c);
    if (mode == 1) {
        EXPECT_EQ(c, nullptr);
    }
    return 0;
}

int vsub(Ktcore *core)
{
    seen.vsub++;
    seen.vsub_flv = core->inf ? core->inf->flv : -1;
    return 0;
}

int ksub(Ktcore *core, KeySym sym, unsigned state)
{
    seen.keys.push_back(sym);
    seen.states.push_back(state);
    seen.key_panels.push_back(core);
    return seen.ksub_result;
}

int rsub(Ktroot *root)
{
    seen.subs.push_back(root);
    return seen.sub_result;
}

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen = Seen();
        kt::display24();
        root = TKinit();
        ASSERT_NE(root, nullptr);
        other = XOpenDisplay(kt::display24());
        ASSERT_NE(other, nullptr);
        p = work(KWORK, 100, 100, 300, 200);
        core = open(&p);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
        if (other)
            XCloseDisplay(other);
    }
    Ktcore *open(Ktpanel *d)
    {
        Ktcore *c = TKopen(root, 0, d);
        if (c) {
            EXPECT_TRUE(kt::wait_for([&] {
                pump(root);
                return c->stat == 1 && c->inf && c->inf->flv == 1;
            })) << "panel mapped and exposed";
        }
        return c;
    }
    Ktroot *root = nullptr;
    Display *other = nullptr;
    Ktcore *core = nullptr;
    Ktpanel p;
};

// A display without panels ends the loop at once, reading nothing.
TEST(Loop, NoPanelReturnsOneWithoutReading)
{
    kt::display24();
    Ktroot *root = TKinit();
    ASSERT_NE(root, nullptr);
    Window w = XCreateSimpleWindow(root->dis, root->root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(root->dis, w, StructureNotifyMask);
    XMapWindow(root->dis, w);
    XSync(root->dis, False);
    int queued = XEventsQueued(root->dis, QueuedAlready);
    ASSERT_GT(queued, 0);
    EXPECT_EQ(TKevent(root), 1);
    EXPECT_EQ(XEventsQueued(root->dis, QueuedAlready), queued);
    XEvent e;
    XNextEvent(root->dis, &e);
    EXPECT_EQ(TKevdispatch(root, &e), 1);
    EXPECT_EQ(TKdispatch(root, &e), 0) << "the multi-display dispatch gives 0 without panels";
    XDestroyWindow(root->dis, w);
    TKexit(root);
}

// Negative results never end the loop; the first positive one does and
// is returned.  The raw-event callback sees the event TKevdata names.
TEST_F(LoopTest, ResultRule)
{
    TKnotify(core, KXEV, (KTfunc)xsub);
    seen.results = {-5, 0, 2, 7};
    for (long t : {1, 2, 3, 4})
        poke(other, core->kit, t);
    EXPECT_EQ(TKevent(root), 2);
    EXPECT_EQ(seen.pokes, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(seen.xsub_event, TKevdata());
    EXPECT_EQ(TKevent(root), 7);

    // TKevchk passes no negative result up
    seen.results = {-1};
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = root->dis;
    e.xclient.window = core->kit;
    e.xclient.message_type = XInternAtom(root->dis, "KT_POKE", False);
    e.xclient.format = 32;
    EXPECT_EQ(TKevchk(core, &e), 0);
    EXPECT_EQ(seen.pokes.size(), 5u);
}

// An event without a window goes to every panel until one gives a
// positive result; an event of a window nobody owns gives 0.
TEST_F(LoopTest, WindowlessEventsAndStrangers)
{
    Ktpanel d2 = work(KWORK, 500, 100, 100, 100);
    Ktcore *second = open(&d2);
    ASSERT_NE(second, nullptr);
    TKnotify(core, KXEV, (KTfunc)xsub);
    TKnotify(second, KXEV, (KTfunc)xsub);
    seen.results = {0, 4};
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = root->dis;
    e.xclient.window = 0;
    e.xclient.message_type = XInternAtom(root->dis, "KT_POKE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 9;
    EXPECT_EQ(TKevdispatch(root, &e), 4);
    EXPECT_EQ(seen.pokes, (std::vector<long>{9, 9}));
    e.xclient.window = root->root;
    seen.results = {5};
    EXPECT_EQ(TKevdispatch(root, &e), 0);
    EXPECT_EQ(seen.pokes.size(), 2u);
}

// Closing the last panel: the loop frees it at its DestroyNotify and
// returns 1 because no panel is left.
TEST_F(LoopTest, NoPanelLeftGivesOne)
{
    TKclose(core);
    EXPECT_EQ(core->stat, -1);
    EXPECT_EQ(root->panel.count, 1) << "the core waits for its DestroyNotify";
    EXPECT_EQ(TKevent(root), 1);
    EXPECT_EQ(root->panel.count, 0);
}

// A panel whose window another client destroys is closed and freed; the
// other panel keeps working.
TEST_F(LoopTest, DestroyedByAnotherClient)
{
    Ktpanel d2 = work(KWORK, 500, 100, 100, 100);
    Ktcore *second = open(&d2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(root->panel.count, 2);
    Ktobj o;
    o.type = KOOMENU;
    o.id = NULL;
    o.flag = 1;
    TKentry(core, 0, &o);
    XDestroyWindow(other, core->kit);
    XSync(other, False);
    TKnotify(second, KXEV, (KTfunc)xsub);
    seen.results = {3};
    poke(other, second->kit, 1);
    EXPECT_EQ(TKevent(root), 3);
    EXPECT_EQ(root->panel.count, 1);
    EXPECT_EQ(((KtpanQ *)root->panel.top)->core, second);
    EXPECT_EQ(o.id, nullptr) << "the destroyed panel's objects are unregistered";
    core = nullptr;
}

// The first exposure draws everything and calls the first-expose callback
// once; later exposures call only the geometry callback; a map makes the
// next exposure a full one again.
TEST_F(LoopTest, ExposeSequence)
{
    Ktpanel d2 = work(KWORK, 500, 100, 100, 100);
    Ktcore *c = TKuopen(root, 0, &d2);
    ASSERT_NE(c, nullptr);
    TKnotify(c, KEVNT, (KTfunc)psub);
    TKnotify(c, KVABL, (KTfunc)vsub);
    EXPECT_EQ(c->inf->flv, 0);
    TKmapping(c, 1);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.vsub == 1;
    }));
    EXPECT_EQ(c->inf->flv, 1);
    EXPECT_EQ(seen.vsub_flv, 1) << "flv is set before the callback";
    EXPECT_EQ(seen.psub_modes, std::vector<int>{1});
    EXPECT_EQ(c->inf->flsz, 0);

    XClearArea(other, c->kit, 0, 0, 0, 0, True);
    XSync(other, False);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.psub_modes.size() == 2;
    }));
    EXPECT_EQ(seen.vsub, 1);

    TKmapping(c, 0);
    XSync(root->dis, False);
    pump(root);
    EXPECT_EQ(c->stat, 3);
    TKmapping(c, 1);
    XSync(root->dis, False);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return c->stat == 1 && seen.psub_modes.size() >= 3;
    }));
    EXPECT_EQ(c->inf->flsz, 0) << "the exposure after the map redrew everything";
    EXPECT_EQ(seen.vsub, 1);
}

// Moving and resizing a panel: the stored geometry follows, the geometry
// callback gets mode 0 with the new geometry.
TEST_F(LoopTest, ConfigureCallback)
{
    TKnotify(core, KEVNT, (KTfunc)psub);
    XMoveResizeWindow(other, core->kit, 150, 160, 320, 210);
    XSync(other, False);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return !seen.configs.empty() && seen.configs.back().ww == 320;
    }));
    Ktconfig c = seen.configs.back();
    EXPECT_EQ(c.wx, 150);
    EXPECT_EQ(c.wy, 160);
    EXPECT_EQ(c.wh, 210);
    EXPECT_EQ(core->wx, 150);
    EXPECT_EQ(core->wy, 160);
    EXPECT_EQ(core->ww, 320);
    EXPECT_EQ(core->wh, 210);
}

// The key callback sees the KeySym and the modifiers of every key pressed
// in the panel; a child panel's keys go to its nearest ancestor's.
TEST_F(LoopTest, KeyCallback)
{
    TKnotify(core, KKEY, (KTfunc)ksub);
    kt::move_to(root->dis, core->wx + 50, core->wy + 50);
    kt::tap(other, XK_a);
    kt::key(other, XK_Shift_L, true);
    kt::tap(other, XK_b);
    kt::key(other, XK_Shift_L, false);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.keys.size() == 3;
    }));
    EXPECT_EQ(seen.keys[0], (KeySym)XK_a);
    EXPECT_EQ(seen.states[0] & ShiftMask, 0u);
    EXPECT_EQ(seen.keys[1], (KeySym)XK_Shift_L);
    EXPECT_EQ(seen.keys[2], (KeySym)XK_B);
    EXPECT_TRUE(seen.states[2] & ShiftMask);

    Ktpanel d2 = work(KSUBP, 10, 10, 80, 60);
    Ktcore *child = TKopen(root, core->kit, &d2);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return child->stat == 1;
    }));
    seen = Seen();
    kt::move_to(other, core->wx + 30, core->wy + 30);
    kt::tap(other, XK_c);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.keys.size() == 1;
    }));
    EXPECT_EQ(seen.keys[0], (KeySym)XK_c);
    EXPECT_EQ(seen.key_panels[0], core);
}

// Slots of TKnotify: each kind fills its own slot, NULL empties it,
// other kinds are ignored.
TEST_F(LoopTest, NotifySlots)
{
    int (*fn)(Ktcore *) = vsub;
    for (int k = 0; k <= 5; k++)
        TKnotify(core, k, (KTfunc)fn);
    EXPECT_EQ((void *)core->esub, (void *)fn);
    EXPECT_EQ((void *)core->msub, (void *)fn);
    EXPECT_EQ((void *)core->psub, (void *)fn);
    EXPECT_EQ((void *)core->ksub, (void *)fn);
    EXPECT_EQ((void *)core->xsub, (void *)fn);
    EXPECT_EQ((void *)core->vsub, (void *)fn);
    TKnotify(core, 6, NULL);
    TKnotify(core, -1, NULL);
    EXPECT_EQ((void *)core->vsub, (void *)fn);
    for (int k = 0; k <= 5; k++)
        TKnotify(core, k, NULL);
    EXPECT_EQ(core->esub, nullptr);
    EXPECT_EQ(core->msub, nullptr);
    EXPECT_EQ(core->psub, nullptr);
    EXPECT_EQ(core->ksub, nullptr);
    EXPECT_EQ(core->xsub, nullptr);
    EXPECT_EQ(core->vsub, nullptr);
}

// Blocking input: the selection loses the blocked events until restored,
// and a blocked panel gets no presses.
TEST_F(LoopTest, InputBlocking)
{
    long full = kt::attributes(root->dis, core->kit).your_event_mask;
    ASSERT_NE(full & ButtonPressMask, 0);
    struct {
        int type;
        long gone;
    } cases[] = {
        {0, full}, {1, 0x277C}, {2, 0x0003}, {3, 0x277F}, {4, 0x277F},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.type);
        TKevmask(core, 1, c.type);
        XWindowAttributes a = kt::attributes(root->dis, core->kit);
        EXPECT_EQ(a.your_event_mask, full & ~c.gone);
        EXPECT_EQ(a.do_not_propagate_mask, ButtonPressMask);
        TKevmask(core, 1, 0);       // already blocked: the saved mask stays
        TKevmask(core, 0, 0);
        a = kt::attributes(root->dis, core->kit);
        EXPECT_EQ(a.your_event_mask, full);
        EXPECT_EQ(a.do_not_propagate_mask, 0);
        EXPECT_EQ(core->inf->emask, 0);
    }

    TKnotify(core, KXEV, (KTfunc)xsub);
    TKevmask(NULL, 1, 1);
    kt::click(other, core->wx + 20, core->wy + 20);
    poke(other, core->kit, 1);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.pokes.size() == 1;
    }));
    EXPECT_EQ(seen.buttons, 0);
    TKevmask(NULL, 0, 0);
    kt::click(other, core->wx + 20, core->wy + 20);
    EXPECT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.buttons == 1;
    }));
}

// The clip area that learn (TKcripcore or TKcriparea) finds for a panel
// whose area was forgotten.
void expect_clip(Ktcore *sub, void (*learn)(Ktcore *), int cx, int cy, int cw, int ch)
{
    sub->inf->cx = sub->inf->cy = sub->inf->cw = sub->inf->ch = -1;
    learn(sub);
    EXPECT_EQ(sub->inf->cx, cx);
    EXPECT_EQ(sub->inf->cy, cy);
    EXPECT_EQ(sub->inf->cw, cw);
    EXPECT_EQ(sub->inf->ch, ch);
}

// The clip area of a window partly outside its parent.
TEST_F(LoopTest, ClipArea)
{
    struct {
        int x, y, w, h;
        int cx, cy, cw, ch;
    } cases[] = {
        {250, -20, 100, 60, 0, 20, 50, 40},
        {-30, 10, 100, 60, 30, 0, 70, 60},
        {10, 150, 100, 60, 0, 0, 100, 50},
        {400, 10, 100, 60, 0, 0, 0, 0},
        {-100, 10, 100, 60, 0, 0, 0, 0},
        {-10, -10, 400, 400, 10, 10, 300, 200},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Ktpanel d = work(KSUBP, c.x, c.y, c.w, c.h);
        Ktcore *sub = TKopen(root, core->kit, &d);
        ASSERT_NE(sub, nullptr);
        expect_clip(sub, TKcripcore, c.cx, c.cy, c.cw, c.ch);
        expect_clip(sub, TKcriparea, c.cx, c.cy, c.cw, c.ch);
        if (c.cw > 0) {
            EXPECT_EQ(TKcripchk(sub, c.cx, c.cy, 1, 1), 1);
            EXPECT_EQ(TKcripchk(sub, c.cx + c.cw, c.cy, 5, 5), 0);
            EXPECT_EQ(TKcripchk(sub, c.cx - 5, c.cy - 5, 5, 5), 0);
        }
        TKclose(sub);
    }
}

int clip_errors;
int count_clip_error(Display *, XErrorEvent *)
{
    clip_errors++;
    return 0;
}

// The clip area follows the parent the server gives, not the one the panel
// was made in or last found under: a window moved under another parent is
// clipped by it, and the parent it left being gone reports no error.
TEST_F(LoopTest, ClipAreaUnderAnotherParent)
{
    Display *dis = root->dis;
    Ktpanel d = work(KSUBP, 10, 10, 100, 60);
    Ktcore *sub = TKopen(root, core->kit, &d);
    ASSERT_NE(sub, nullptr);
    struct {
        int px, py, pw, ph;   // the new parent's place and size in core
        int x, y;             // the panel's place in it
        int cx, cy, cw, ch;
    } cases[] = {
        {0, 0, 50, 30, 5, 5, 0, 0, 45, 25},
        {60, 40, 80, 40, -10, 5, 10, 0, 80, 35},
        {0, 0, 300, 200, 0, 0, 0, 0, 100, 60},
    };
    Window gone = 0;
    XErrorHandler old = XSetErrorHandler(count_clip_error);
    clip_errors = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph));
        Window p = XCreateSimpleWindow(dis, core->kit, c.px, c.py, (unsigned)c.pw,
                                       (unsigned)c.ph, 0, 0, 0);
        XReparentWindow(dis, sub->kit, p, c.x, c.y);
        if (gone)
            XDestroyWindow(dis, gone);
        gone = p;
        XSync(dis, False);
        expect_clip(sub, TKcriparea, c.cx, c.cy, c.cw, c.ch);
    }
    EXPECT_EQ(clip_errors, 0);
    XSetErrorHandler(old);
    XReparentWindow(dis, sub->kit, core->kit, 10, 10);
    XDestroyWindow(dis, gone);
    pump(root);
    TKclose(sub);
}

TEST_F(LoopTest, PointInArea)
{
    EXPECT_EQ(TKpchk(10, 10, 10, 10, 5, 5), 1);
    EXPECT_EQ(TKpchk(14, 14, 10, 10, 5, 5), 1);
    EXPECT_EQ(TKpchk(15, 14, 10, 10, 5, 5), 0);
    EXPECT_EQ(TKpchk(14, 15, 10, 10, 5, 5), 0);
    EXPECT_EQ(TKpchk(9, 12, 10, 10, 5, 5), 0);
}

// A press over the panel where no hit area takes it leaves no outstanding
// press; a release then finds nothing to deliver.
TEST_F(LoopTest, PressWithoutTaker)
{
    kt::click(other, core->wx + 20, core->wy + 20);
    poke(other, core->kit, 1);
    TKnotify(core, KXEV, (KTfunc)xsub);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return seen.pokes.size() == 1;
    }));
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(core->point, nullptr);
    EXPECT_EQ(core->mask, 0u);
}

// Stacking order of the root window's children, bottom first.
std::vector<Window> stacking(Display *d)
{
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    std::vector<Window> v;
    if (XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) {
        v.assign(kids, kids + n);
        XFree(kids);
    }
    return v;
}

int level(const std::vector<Window> &v, Window w)
{
    auto it = std::find(v.begin(), v.end(), w);
    return it == v.end() ? -1 : (int)(it - v.begin());
}

// Raising a locked panel brings the modal dialogs back above it, the one
// with the smallest lock count on top.
TEST_F(LoopTest, RaisingKeepsDialogsOnTop)
{
    Ktpanel d1 = work(KADLG, 150, 150, 100, 80), d2 = work(KADLG, 170, 170, 100, 80);
    Ktcore *a = TKopen(root, 0, &d1);
    ASSERT_NE(a, nullptr);
    Ktcore *b = TKopen(root, 0, &d2);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(kt::wait_for([&] {
        pump(root);
        return a->stat == 1 && b->stat == 1;
    }));
    ASSERT_GT(core->mflg, 0);
    ASSERT_GT(a->mflg, b->mflg);
    EXPECT_EQ(TKraiseapldialog(NULL), -1);

    XRaiseWindow(other, core->kit);
    XSync(other, False);
    auto v = stacking(root->dis);
    ASSERT_GT(level(v, core->kit), level(v, b->kit));
    EXPECT_EQ(TKraisepanel(core), 0);
    XSync(root->dis, False);
    v = stacking(root->dis);
    EXPECT_LT(level(v, core->kit), level(v, a->kit));
    EXPECT_LT(level(v, a->kit), level(v, b->kit));

    // an obscured unlocked dialog raises the dialogs; a locked one does not
    XRaiseWindow(other, core->kit);
    XSync(other, False);
    XVisibilityEvent ve;
    memset(&ve, 0, sizeof ve);
    ve.type = VisibilityNotify;
    ve.state = VisibilityFullyObscured;
    EXPECT_EQ(TKeventVisibility(a, &ve), 0);
    XSync(root->dis, False);
    v = stacking(root->dis);
    EXPECT_GT(level(v, core->kit), level(v, b->kit)) << "a locked dialog raises nothing";
    EXPECT_EQ(TKeventVisibility(b, &ve), 0);
    XSync(root->dis, False);
    v = stacking(root->dis);
    EXPECT_LT(level(v, core->kit), level(v, a->kit));
    EXPECT_LT(level(v, a->kit), level(v, b->kit));

    TKclose(b);
    TKclose(a);
    EXPECT_EQ(TKraiseapldialog(root), -1) << "no dialog mapped";
    EXPECT_EQ(TKraisepanel(a), -1) << "a closed panel";
    TKmapping(core, 0);
    EXPECT_EQ(TKraisepanel(core), -1) << "an unmapped panel";
}

// The loop over several displays runs the display callback when the last
// panel of one display has gone, and keeps serving the other display.
TEST(MultiDisplay, LastPanelRunsDisplayCallback)
{
    seen = Seen();
    std::string n1 = kt::display24(), n2 = kt::display1024();
    Ktroot *r1 = TKRinit(const_cast<char *>(n1.c_str()));
    Ktroot *r2 = TKRinit(const_cast<char *>(n2.c_str()));
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    Ktpanel p1 = work(KWORK, 10, 10, 100, 100), p2 = work(KWORK, 10, 10, 100, 100);
    Ktcore *c1 = TKopen(r1, 0, &p1);
    Ktcore *c2 = TKopen(r2, 0, &p2);
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c2, nullptr);
    TKRnotify(r2, rsub);
    EXPECT_EQ((void *)r2->id->sub, (void *)rsub);

    // TKevent never runs the display callback
    Ktpanel p3 = work(KWORK, 200, 10, 50, 50);
    Ktcore *c3 = TKopen(r2, 0, &p3);
    ASSERT_NE(c3, nullptr);
    TKclose(c2);
    TKnotify(c3, KXEV, (KTfunc)xsub);
    Display *o2 = XOpenDisplay(n2.c_str());
    ASSERT_NE(o2, nullptr);
    seen.results = {6};
    poke(o2, c3->kit, 1);
    EXPECT_EQ(TKevent(r2), 6);
    TKclose(c3);
    EXPECT_EQ(TKevent(r2), 1);
    EXPECT_TRUE(seen.subs.empty());
    c2 = TKopen(r2, 0, &p2);
    ASSERT_NE(c2, nullptr);

    // events queued on display 1 are served; closing display 2's last
    // panel runs its callback, whose result ends the loop
    TKnotify(c1, KXEV, (KTfunc)xsub);
    Display *o1 = XOpenDisplay(n1.c_str());
    ASSERT_NE(o1, nullptr);
    seen.pokes.clear();
    seen.results = {0};
    poke(o1, c1->kit, 11);
    TKclose(c2);
    seen.sub_result = 2;
    EXPECT_EQ(TKRevent(), 2);
    EXPECT_EQ(seen.subs, std::vector<Ktroot *>{r2});
    EXPECT_EQ(r2->panel.count, 0);
    EXPECT_EQ(r1->panel.count, 1);

    // a message that arrives while the loop waits in select
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Display *d = XOpenDisplay(n1.c_str());
        if (!d)
            _exit(1);
        Atom ready = XInternAtom(d, "KT_READY", False);
        bool ok = kt::wait_for([&] {
            Atom t;
            int f;
            unsigned long n, after;
            unsigned char *data = nullptr;
            bool has = XGetWindowProperty(d, c1->kit, ready, 0, 1, False, AnyPropertyType, &t,
                                          &f, &n, &after, &data) == Success && t != None;
            if (data)
                XFree(data);
            return has;
        }, 10000);
        if (!ok)
            _exit(2);
        poke(d, c1->kit, 42);
        XCloseDisplay(d);
        _exit(0);
    }
    seen.results = {5};
    seen.pokes.clear();
    Atom ready = XInternAtom(r1->dis, "KT_READY", False);
    XChangeProperty(r1->dis, c1->kit, ready, XA_INTEGER, 32, PropModeReplace,
                    (unsigned char *)&ready, 1);
    XFlush(r1->dis);
    EXPECT_EQ(TKRevent(), 5);
    EXPECT_EQ(seen.pokes, std::vector<long>{42});
    int st = -1;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);

    XCloseDisplay(o1);
    XCloseDisplay(o2);
    TKRexit();
    EXPECT_EQ(TKRevent(), 1) << "no display open";
}

}  // namespace
