// Callbacks that take down what the toolkit is dispatching through: a
// button, region or message callback that closes its own panel, deletes
// its own object or shuts the whole display down, under real pointer
// input and real messages.  Run under AddressSanitizer these catch any
// record touched after it was freed.
#include "ctl.h"

#include <X11/extensions/XTest.h>


using ctl::str;

namespace {

// What a callback does to the toolkit before it returns.
enum Act {
    NOTHING, CLOSE_PANEL, DELETE_OBJECT, EXIT_DISPLAY, CLOSE_OTHER, CLOSE_NESTED,
    WM_CLOSE_NESTED
};

void send_close_request(Display *from, Window to);

bool on_list(Ktroot *root, Ktcore *core);

struct Plan {
    Act act = NOTHING;
    int when = 0;          // event type that triggers it (ButtonPress, EnterNotify...)
    int result = 0;        // the callback's result when it acts
    Ktroot *root = nullptr;
    Ktcore *other = nullptr;
    Display *input = nullptr;   // the other client that sends close requests
    int calls = 0;
};
Plan plan;

int act(Ktcore *core, Ktobj *obj)
{
    switch (plan.act) {
    case CLOSE_PANEL: TKclose(core); break;
    case DELETE_OBJECT: TKdelete(core, 0, obj); break;
    case EXIT_DISPLAY: TKexit(plan.root); break;
    case CLOSE_OTHER: TKclose(plan.other); break;
    case CLOSE_NESTED:
        // close the panel and run a loop of our own until its window's
        // destruction has been dispatched, as a modal dialog's loop would
        TKclose(core);
        kt::wait_for([&] {
            ctl::pump(plan.root);
            return !on_list(plan.root, core);
        });
        break;
    case WM_CLOSE_NESTED:
        // a modal loop of our own, during which the window manager asks
        // for the panel to be closed and the close callback agrees
        send_close_request(plan.input, core->kit);
        kt::wait_for([&] {
            ctl::pump(plan.root);
            return !on_list(plan.root, core);
        });
        break;
    case NOTHING: break;
    }
    return plan.result;
}

int butn_cb(Ktcore *core, Ktbutn *b, int type, int, int, int)
{
    plan.calls++;
    return type == plan.when ? act(core, (Ktobj *)b) : 0;
}

int poit_cb(Ktcore *core, int, int, int type, Ktpoit *p)
{
    plan.calls++;
    return type == plan.when ? act(core, (Ktobj *)p) : 0;
}

int exit_cb(Ktcore *core)
{
    plan.calls++;
    return act(core, nullptr);
}

int mesg_cb(Ktcore *core, int, Window, char *)
{
    plan.calls++;
    return act(core, nullptr);
}

Ktbutn make_button(int mode, int x, int y, int w, int h)
{
    Ktbutn b;
    memset(&b, 0, sizeof b);
    b.hed.type = KOBUTN;
    b.hed.flag = 1;
    b.mode = mode;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.wh = 2;
    b.font = 0;
    b.pc1 = b.pc2 = str("#255000000");
    b.hc1 = str("#255255255");
    b.hc2 = str("#084084084");
    b.sc1 = b.sc2 = str("#000000000");
    b.bid = (XID) "b";
    b.subon = butn_cb;
    b.suboff = butn_cb;
    return b;
}

Ktpoit region(int butn, int x, int y, int w, int h)
{
    return ctl::region(butn, x, y, w, h, "r", poit_cb);
}

// WM_PROTOCOLS with WM_DELETE_WINDOW, as a window manager sends it.
void send_close_request(Display *from, Window to)
{
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = to;
    ev.xclient.message_type = XInternAtom(from, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(from, "WM_DELETE_WINDOW", False);
    XSendEvent(from, to, False, 0, &ev);
    XSync(from, False);
}

int agree_cb(Ktcore *)
{
    return 0;
}

bool on_list(Ktroot *root, Ktcore *core)
{
    for (QID p = root->panel.top; p; p = p->fore)
        if (((KtpanQ *)p)->core == core)
            return true;
    return false;
}

class LifetimeTest : public ::testing::Test {
protected:
    ctl::Records records;   // before scr: outlives the panels
    void SetUp() override
    {
        plan = Plan();
        ASSERT_NE(scr.root, nullptr);
        plan.root = scr.root;
        desc = ctl::panel(KWORK, 100, 100, 300, 200);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
        // input from a connection of our own, for the loops that may
        // close the toolkit's connection under us
        input = XOpenDisplay(NULL);
        ASSERT_NE(input, nullptr);
        kt::root_position(scr.root->dis, core->kit, &ox, &oy);
    }
    void TearDown() override
    {
        if (input)
            XCloseDisplay(input);
        if (!TKchkroot(scr.root))
            scr.root = nullptr;     // a callback took the display down
    }
    // XTest input from our own connection, in panel coordinates.
    void move(int x, int y)
    {
        XTestFakeMotionEvent(input, -1, ox + x, oy + y, CurrentTime);
        XSync(input, False);
    }
    void button(int b, bool press)
    {
        XTestFakeButtonEvent(input, (unsigned)b, press ? True : False, CurrentTime);
        XSync(input, False);
    }
    // Wait until the panel's window is destroyed and the core freed.
    bool gone(Ktcore *c)
    {
        return kt::wait_for([&] {
            ctl::pump(scr.root);
            return !on_list(scr.root, c);
        });
    }
    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    Display *input = nullptr;
    int ox = 0, oy = 0;
};

}  // namespace

// A push or toggle button whose press or release callback closes its own
// panel or deletes itself: the panel goes, or the button, and nothing
// freed is touched, whatever the callback returns.
TEST_F(LifetimeTest, ButtonCallbackClosesPanelOrDeletesButton)
{
    // another panel keeps the display's list from running empty
    Ktpanel kd = ctl::panel(KWORK, 600, 100, 50, 50);
    ASSERT_NE(scr.open(&kd), nullptr);
    struct Case {
        int mode, when;
        Act act;
        int result;
    } cases[] = {
        {0, ButtonPress, CLOSE_PANEL, 0},    {0, ButtonRelease, CLOSE_PANEL, 0},
        {0, ButtonPress, CLOSE_NESTED, 0},   {1, ButtonRelease, CLOSE_NESTED, 0},
        {1, ButtonPress, CLOSE_PANEL, 0},    {0, ButtonPress, CLOSE_PANEL, 2},
        {0, ButtonPress, DELETE_OBJECT, 0},  {0, ButtonRelease, DELETE_OBJECT, 0},
        {1, ButtonPress, DELETE_OBJECT, 0},  {0, ButtonPress, DELETE_OBJECT, -1},
        {(int)0x80000000, ButtonPress, DELETE_OBJECT, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " when " << c.when << " act "
                                        << c.act << " result " << c.result);
        Ktcore *p = core;
        if (!on_list(scr.root, p) || p->stat != 1) {
            p = core = scr.open(&desc);
            ASSERT_NE(p, nullptr);
            kt::root_position(scr.root->dis, p->kit, &ox, &oy);
        }
        Ktbutn &b = records.keep(make_button(c.mode, 40, 40, 60, 30));
        TKentry(p, 0, &b);
        plan.act = c.act;
        plan.when = c.when;
        plan.result = c.result;
        plan.calls = 0;
        move(70, 55);
        ctl::pump(scr.root);
        button(1, true);
        int r1 = ctl::pump(scr.root);
        button(1, false);
        int r2 = ctl::pump(scr.root);
        EXPECT_GE(plan.calls, 1);
        EXPECT_EQ(r1 ? r1 : r2, c.result > 0 ? c.result : 0);
        if (c.act == CLOSE_PANEL || c.act == CLOSE_NESTED) {
            if (on_list(scr.root, p)) {
                EXPECT_EQ(p->stat, -1);
            }
            EXPECT_TRUE(gone(p));
        } else {
            EXPECT_EQ(p->stat, 1);
            EXPECT_EQ(b.event, nullptr);
            EXPECT_EQ(p->point, nullptr);
            EXPECT_FALSE(TKobjchk(p, (Ktobj *)&b));
        }
    }
}

// A button callback that shuts the display down and ends the loop, under
// both loops: the loop returns the callback's result (or 1) and nothing of
// the freed display is touched afterwards.
TEST_F(LifetimeTest, ButtonCallbackExitsTheDisplay)
{
    struct Case {
        int mode, when;
        bool multi;
    } cases[] = {
        {0, ButtonPress, false}, {0, ButtonRelease, false}, {1, ButtonPress, false},
        {1, ButtonRelease, true}, {0, ButtonPress, true},   {0, ButtonRelease, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " when " << c.when << " multi "
                                        << c.multi);
        if (!TKchkroot(scr.root)) {
            scr.root = TKinit();
            ASSERT_NE(scr.root, nullptr);
            core = scr.open(&desc);
            ASSERT_NE(core, nullptr);
            kt::root_position(scr.root->dis, core->kit, &ox, &oy);
        }
        TKentry(core, 0, &records.keep(make_button(c.mode, 40, 40, 60, 30)));
        plan = Plan();
        plan.root = scr.root;
        plan.act = EXIT_DISPLAY;
        plan.when = c.when;
        plan.result = 3;
        move(70, 55);
        button(1, true);
        button(1, false);
        // TKevent ends with 1 for a display left without panels, the
        // loop over displays with the callback's result
        int r = c.multi ? TKRevent() : TKevent(scr.root);
        EXPECT_EQ(r, c.multi ? 3 : 1);
        EXPECT_FALSE(TKchkroot(scr.root));
        EXPECT_EQ(plan.calls, c.when == ButtonPress ? 1 : 2);
    }
    scr.root = nullptr;
}

// The close button's close callback (KEXIT) that closes another panel, or
// shuts the display down; a window-manager close request whose callback
// does the same.
TEST_F(LifetimeTest, CloseCallbackClosesAnotherPanelOrExits)
{
    for (Act a : {CLOSE_OTHER, EXIT_DISPLAY}) {
        for (int kind : {KPROC, KOTHER}) {
            SCOPED_TRACE(testing::Message() << "act " << a << " kind " << kind);
            if (!TKchkroot(scr.root)) {
                scr.root = TKinit();
                ASSERT_NE(scr.root, nullptr);
            }
            Ktpanel od = ctl::panel(KWORK, 500, 100, 100, 100);
            Ktcore *other = scr.open(&od);
            ASSERT_NE(other, nullptr);
            Ktpanel d = ctl::panel(kind, 100, 300, 300, 150);
            d.fle = 1;
            d.flt = 1;
            d.title = str("T");
            Ktcore *c = scr.open(&d);
            ASSERT_NE(c, nullptr);
            TKnotify(c, KEXIT, (KTfunc)exit_cb);
            plan = Plan();
            plan.root = scr.root;
            plan.other = other;
            plan.act = a;
            int r;
            if (kind == KPROC) {
                kt::root_position(scr.root->dis, c->kit, &ox, &oy);
                move(10, 10);
                button(1, true);
                button(1, false);
            } else {
                send_close_request(input, c->kit);
            }
            if (a == EXIT_DISPLAY) {
                plan.result = 1;
                r = TKevent(scr.root);
                EXPECT_EQ(r, 1);
                EXPECT_FALSE(TKchkroot(scr.root));
                EXPECT_EQ(plan.calls, 1);
                continue;
            }
            EXPECT_TRUE(kt::wait_for([&] {
                ctl::pump(scr.root);
                return plan.calls == 1 && !on_list(scr.root, other);
            }));
            EXPECT_TRUE(gone(c)) << "the panel itself closes too";
        }
    }
    if (!TKchkroot(scr.root))
        scr.root = nullptr;
}

// A message callback that closes its own panel or shuts the display down.
TEST_F(LifetimeTest, MessageCallbackClosesPanelOrExits)
{
    TKnotify(core, KMESG, (KTfunc)mesg_cb);
    plan.act = CLOSE_PANEL;
    char text[] = "payload";
    ASSERT_EQ(TKsend(core, core->kit, 7, text, (int)sizeof text), 0);
    EXPECT_TRUE(kt::wait_for([&] {
        ctl::pump(scr.root);
        return plan.calls == 1;
    }));
    if (on_list(scr.root, core)) {
        EXPECT_EQ(core->stat, -1);
    }
    EXPECT_TRUE(gone(core));

    core = scr.open(&desc);
    ASSERT_NE(core, nullptr);
    TKnotify(core, KMESG, (KTfunc)mesg_cb);
    plan = Plan();
    plan.root = scr.root;
    plan.act = EXIT_DISPLAY;
    plan.result = 1;
    ASSERT_EQ(TKsend(core, core->kit, 7, text, (int)sizeof text), 0);
    EXPECT_EQ(TKRevent(), 1);
    EXPECT_FALSE(TKchkroot(scr.root));
    scr.root = nullptr;
}

// A window-manager-managed panel (with and without a back buffer) whose
// button opens a modal loop, during which the window manager's close
// request arrives and the close callback agrees: the panel is gone when
// the loop returns, and the button's handlers that go on drawing after
// it touch nothing freed.
TEST_F(LifetimeTest, CloseRequestDuringNestedLoop)
{
    Ktpanel kd = ctl::panel(KWORK, 600, 100, 50, 50);
    ASSERT_NE(scr.open(&kd), nullptr);
    struct Case {
        bool buffer;
        int mode, when;
    } cases[] = {
        {false, 0, ButtonPress}, {false, 0, ButtonRelease}, {true, 0, ButtonPress},
        {true, 1, ButtonPress},  {true, 1, ButtonRelease},
    };
    const int pix = KTpix;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.buffer << " mode " << c.mode
                                        << " when " << c.when);
        Ktpanel d = ctl::panel(KOTHER, 100, 300, 300, 150);
        KTpix = c.buffer ? 1 : 0;   // every panel gets a back buffer
        Ktcore *p = scr.open(&d);
        KTpix = pix;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->draw != 0, c.buffer);
        TKnotify(p, KEXIT, (KTfunc)agree_cb);
        kt::root_position(scr.root->dis, p->kit, &ox, &oy);
        TKentry(p, 0, &records.keep(make_button(c.mode, 40, 40, 60, 30)));
        plan = Plan();
        plan.root = scr.root;
        plan.input = input;
        plan.act = WM_CLOSE_NESTED;
        plan.when = c.when;
        move(70, 55);
        ctl::pump(scr.root);
        button(1, true);
        ctl::pump(scr.root);
        button(1, false);
        ctl::pump(scr.root);
        EXPECT_GE(plan.calls, 1);
        EXPECT_FALSE(on_list(scr.root, p)) << "the close request took the panel away";
        // the display goes on working
        Ktcore *q = scr.open(&desc);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->stat, 1);
        TKclose(q);
        EXPECT_TRUE(gone(q));
    }
}

// A tracking region whose enter, motion or leave callback deletes the
// region or closes the panel: the region stops reporting and the next
// motion does not reach the freed record.
TEST_F(LifetimeTest, RegionCallbackDeletesRegionOrClosesPanel)
{
    Ktpanel kd = ctl::panel(KWORK, 600, 100, 50, 50);
    ASSERT_NE(scr.open(&kd), nullptr);
    const int TRACK = (int)0x80000000;
    struct Case {
        int when;
        Act act;
        int result;
    } cases[] = {
        {EnterNotify, DELETE_OBJECT, 0},  {EnterNotify, DELETE_OBJECT, -1},
        {MotionNotify, DELETE_OBJECT, 0}, {MotionNotify, DELETE_OBJECT, -1},
        {LeaveNotify, DELETE_OBJECT, 0},  {EnterNotify, CLOSE_PANEL, 0},
        {LeaveNotify, CLOSE_PANEL, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "when " << c.when << " act " << c.act << " result "
                                        << c.result);
        Ktcore *p = core;
        if (!on_list(scr.root, p) || p->stat != 1) {
            p = core = scr.open(&desc);
            ASSERT_NE(p, nullptr);
            kt::root_position(scr.root->dis, p->kit, &ox, &oy);
        }
        move(290, 190);
        ctl::pump(scr.root);
        // a second region below, so that a declined motion goes on
        Ktpoit &below = records.keep(region(TRACK, 0, 0, 200, 150));
        below.sub = nullptr;
        Ktpoit &r = records.keep(region(TRACK, 40, 40, 100, 60));
        TKentry(p, 0, &below);
        TKentry(p, 0, &r);
        plan.act = c.act;
        plan.when = c.when;
        plan.result = c.result;
        plan.calls = 0;
        move(60, 60);
        ctl::pump(scr.root);
        move(70, 65);
        ctl::pump(scr.root);
        move(250, 180);
        ctl::pump(scr.root);
        move(70, 65);
        ctl::pump(scr.root);
        move(290, 190);
        ctl::pump(scr.root);
        EXPECT_GE(plan.calls, 1);
        if (c.act == CLOSE_PANEL) {
            if (on_list(scr.root, p)) {
                EXPECT_EQ(p->stat, -1);
            }
            EXPECT_TRUE(gone(p));
            continue;
        }
        EXPECT_EQ(r.event, nullptr);
        EXPECT_TRUE(p->move == nullptr || p->move == (QID)below.event);
        int seen = plan.calls;
        move(70, 65);
        ctl::pump(scr.root);
        EXPECT_EQ(plan.calls, seen) << "a deleted region reports nothing";
        TKdelete(p, 0, &below);
    }
}

// A panel closed in the middle of a title-bar drag: the outline the drag
// drew on the screen is taken away with the panel.
TEST_F(LifetimeTest, PanelClosedDuringTitleDrag)
{
    Ktpanel d = ctl::panel(KPROC, 200, 400, 300, 150);
    d.fle = 1;
    d.flt = 1;
    d.title = str("T");
    Ktcore *c = scr.open(&d);
    ASSERT_NE(c, nullptr);
    Display *dis = scr.root->dis;
    Window rootw = scr.root->root;
    // a point of the outline's right edge once moved by (+25, +15),
    // outside the window's place
    unsigned long before = kt::pixel(dis, rootw, 524, 420);
    kt::move_to(dis, 350, 410);
    ctl::pump(scr.root);
    kt::button(dis, 1, true);
    ctl::pump(scr.root);
    kt::move_to(dis, 375, 425);
    ctl::pump(scr.root);
    ASSERT_NE(kt::pixel(dis, rootw, 524, 420), before) << "the outline is drawn";
    // the panel closes (as a message callback would) with button 1 held
    TKnotify(c, KMESG, (KTfunc)mesg_cb);
    plan.act = CLOSE_PANEL;
    ASSERT_EQ(TKsend(c, c->kit, 1, NULL, 0), 0);
    EXPECT_TRUE(kt::wait_for([&] {
        ctl::pump(scr.root);
        return plan.calls == 1;
    }));
    if (on_list(scr.root, c)) {
        EXPECT_EQ(c->stat, -1);
    }
    EXPECT_TRUE(gone(c));
    EXPECT_EQ(kt::pixel(dis, rootw, 524, 420), before) << "the outline went with the panel";
    kt::button(dis, 1, false);
    ctl::pump(scr.root);
    EXPECT_EQ(kt::pixel(dis, rootw, 524, 420), before);
    // the next drag of another panel starts clean
    Ktcore *c2 = scr.open(&d);
    ASSERT_NE(c2, nullptr);
    kt::move_to(dis, 350, 410);
    kt::button(dis, 1, true);
    ctl::pump(scr.root);
    kt::move_to(dis, 360, 410);
    ctl::pump(scr.root);
    kt::button(dis, 1, false);
    ctl::pump(scr.root);
    XSync(dis, False);
    EXPECT_EQ(c2->wx, 210);
    EXPECT_EQ(kt::pixel(dis, rootw, 524, 420), before);
}
