// Panels: kinds and their windows, design-screen scaling (from a C
// program), mapping, modal locks, system dialogs, the child-window
// messages, description changes, shaping, pixmap and message-only panels.
#include <gtest/gtest.h>

#include "client.h"
#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <sys/shm.h>

namespace {

const long kPanelEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                          EnterWindowMask | LeaveWindowMask | PointerMotionMask |
                          KeymapStateMask | ExposureMask | VisibilityChangeMask |
                          StructureNotifyMask | FocusChangeMask;

Ktpanel describe(int type, int x, int y, int w, int h, const char *bg = "#255255255",
                 const char *apl = nullptr)
{
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = type;
    p.wx = x;
    p.wy = y;
    p.ww = w;
    p.wh = h;
    p.bw = 1;
    p.apl = (char *)apl;
    p.bg = (char *)bg;
    p.bd = (char *)"#000000000";
    p.cid = 68;
    return p;
}

// Errors of a second client looking at windows that may be gone.
int quiet(Display *, XErrorEvent *) { return 0; }

// A toolkit display plus a second, plain Xlib client on the same server
// that watches windows and plays the other program.
class Panels : public testing::Test {
protected:
    void SetUp() override
    {
        name_ = kt::display24();
        root = TKinit();
        ASSERT_NE(root, nullptr);
        watch = XOpenDisplay(name_);
        ASSERT_NE(watch, nullptr);
        msg = XInternAtom(watch, "_ZRN_MESSAGE", False);
    }
    void TearDown() override
    {
        TKexit(root);
        if (watch)
            XCloseDisplay(watch);
    }

    // A window of the other client that hears StructureNotify (where
    // messages arrive), mapped unless asked otherwise.
    Window foreign(bool map = true)
    {
        Window w = XCreateSimpleWindow(watch, DefaultRootWindow(watch), 700, 10, 40, 40, 0, 0, 0);
        XSelectInput(watch, w, StructureNotifyMask);
        if (map) {
            XMapWindow(watch, w);
            kt::wait_viewable(watch, w);
        }
        XSync(watch, False);
        return w;
    }

    // Next toolkit message that reached w.
    bool message(Window w, XClientMessageEvent *out, int timeout_ms = 3000)
    {
        XSync(root->dis, False);
        return kt::wait_for(
            [&] {
                XEvent ev;
                if (!XCheckTypedWindowEvent(watch, w, ClientMessage, &ev))
                    return false;
                *out = ev.xclient;
                return true;
            },
            timeout_ms);
    }

    bool no_message(Window w)
    {
        XSync(root->dis, False);
        XSync(watch, False);
        XEvent ev;
        return !XCheckTypedWindowEvent(watch, w, ClientMessage, &ev);
    }

    void expect_message(Window w, Window from, long id)
    {
        XClientMessageEvent m;
        ASSERT_TRUE(message(w, &m)) << "no message " << id;
        EXPECT_EQ(m.message_type, msg);
        EXPECT_EQ(m.format, 32);
        EXPECT_TRUE(m.send_event);
        EXPECT_EQ((Window)m.data.l[0], from);
        EXPECT_EQ(m.data.l[1], id);
        EXPECT_EQ(m.data.l[2], 0);
        EXPECT_EQ(m.data.l[3], 0);
    }

    bool exists(Window w)
    {
        XSync(root->dis, False);
        XErrorHandler old = XSetErrorHandler(quiet);
        XWindowAttributes a;
        bool ok = XGetWindowAttributes(watch, w, &a);
        XSync(watch, False);
        XSetErrorHandler(old);
        return ok;
    }

    std::set<Window> top_level()
    {
        XSync(root->dis, False);
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        XQueryTree(watch, DefaultRootWindow(watch), &r, &p, &ch, &n);
        std::set<Window> s(ch, ch + n);
        if (ch)
            XFree(ch);
        return s;
    }

    // Register a window of the other client as a child window of core, as
    // message -1 would.
    void register_child(Ktcore *core, Window w)
    {
        KtwidQ *e = (KtwidQ *)CQenq(&core->child, CQTAIL, sizeof(KtwidQ));
        e->wid = w;
    }

    const char *name_ = nullptr;
    Ktroot *root = nullptr;
    Display *watch = nullptr;
    Atom msg = None;
};

// ------------------------------------------------------------ C program

// A C application opens a kind-0 panel described for a 1280x1024 design
// screen on a 1024x768 server: the window is placed and sized for the
// real screen, the design geometry is kept, a pop-up is not scaled.
TEST(CProgram, DesignScreenScaling)
{
    const char *name = kt::display1024();
    kt_core::Client c({"scale"}, {{"DISPLAY", name}, {"KTORIGINAL_ROOT", "1280x1024"}});
    ASSERT_TRUE(c.started());
    EXPECT_EQ(c.line(), "screen 1024 768 design 1280 1024");
    unsigned long pw = 0, qw = 0;
    int v[8], u[4];
    std::string l = c.line();
    ASSERT_EQ(sscanf(l.c_str(), "panel 0x%lx %d %d %d %d design %d %d %d %d", &pw, &v[0], &v[1],
                     &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]),
              9)
        << l;
    EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{512, 384, 256, 192, 640, 512, 320, 256}));
    l = c.line();
    ASSERT_EQ(sscanf(l.c_str(), "popup 0x%lx %d %d %d %d", &qw, &u[0], &u[1], &u[2], &u[3]), 5) << l;
    EXPECT_EQ(std::vector<int>(u, u + 4), (std::vector<int>{640, 512, 320, 256}));

    // what the server has
    Display *d = XOpenDisplay(name);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(kt::wait_viewable(d, pw));
    XWindowAttributes a = kt::attributes(d, pw);
    EXPECT_EQ(a.x, 512);
    EXPECT_EQ(a.y, 384);
    EXPECT_EQ(a.width, 256);
    EXPECT_EQ(a.height, 192);
    EXPECT_EQ(a.border_width, 1);
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.root, DefaultRootWindow(d));
    ASSERT_TRUE(kt::wait_viewable(d, qw));
    a = kt::attributes(d, qw);
    EXPECT_EQ(a.x, 640);
    EXPECT_EQ(a.y, 512);
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.height, 256);
    EXPECT_TRUE(a.override_redirect);

    std::string rest;
    EXPECT_EQ(c.finish(&rest), 0) << rest;
    EXPECT_EQ(rest, "open after exit 0\n");
    // TKexit took the windows with it
    XErrorHandler old = XSetErrorHandler(quiet);
    XWindowAttributes gone;
    EXPECT_FALSE(XGetWindowAttributes(d, pw, &gone));
    EXPECT_FALSE(XGetWindowAttributes(d, qw, &gone));
    XSetErrorHandler(old);
    XCloseDisplay(d);
}

// ------------------------------------------------------------ kinds

struct KindCase {
    int type;
    int w, h;
    const char *bg;
    bool in_parent;         // opened with a parent window
    int want_w, want_h;     // written back into the description
    int stored;             // Ktcore.type
    bool override_redirect;
    bool back_buffer;
    int fixed;
    bool child_of_parent;   // X child of the parent window
};

TEST_F(Panels, KindsMakeTheirWindows)
{
    // back buffers as the kinds give them, without the KTPIXMAP switch
    // (which an earlier opening in this process may have turned on)
    struct NoPixmapSwitch {
        int old = KTpix;
        NoPixmapSwitch() { KTpix = 0; }
        ~NoPixmapSwitch() { KTpix = old; }
    } no_pixmap_switch;
    Window par = foreign();
    const KindCase cases[] = {
        {0, 10, 10, "#255255255", false, 20, 20, 0, true, false, 0, false},
        {0, 21, 20, "#255255255", false, 21, 20, 0, true, false, 0, false},
        {6, 10, 10, "#255255255", true, 10, 10, 6, true, false, 0, true},
        {3, 10, 15, "#255255255", true, 10, 15, 3, true, false, 0, true},
        {3, 30, 30, "#255255255", false, 30, 30, 3, true, false, 0, false},
        {4, 30, 40, "#255255255", false, 30, 40, 4, true, false, 0, false},
        {-1, 5, 5, "#255255255", false, 20, 20, -1, true, false, 0, false},
        {-2, 50, 50, "#255255255", false, 50, 50, -2, false, false, 0, false},
        {1, 60, 40, "#255255255", false, 60, 40, 1, true, false, 0, false},
        {2, 60, 40, "#255255255", false, 60, 40, 2, true, false, 0, false},
        {100, 50, 50, "#255000000", false, 50, 50, 100, true, true, 0, false},
        {102, 50, 50, "#255000000", false, 50, 50, 102, true, true, 0, false},
        {1102, 50, 50, "#255000000", false, 50, 50, 102, true, true, 1, false},
        {102, 50, 50, nullptr, false, 50, 50, 102, true, false, 0, false},
        {102, 50, 50, "back", false, 50, 50, 102, true, false, 0, false},
        {-1001, 50, 50, "#255255255", false, 50, 50, -1, true, false, 1, false},
        {2000, 50, 50, "#255255255", false, 50, 50, 0, true, false, 1, false},
    };
    Atom protocols[3] = {XInternAtom(watch, "WM_DELETE_UNKNOWN", False),
                         XInternAtom(watch, "WM_DELETE_WINDOW", False),
                         XInternAtom(watch, "WM_SAVE_YOURSELF", False)};
    for (const KindCase &k : cases) {
        SCOPED_TRACE("type " + std::to_string(k.type) + (k.bg ? std::string(" bg ") + k.bg : ""));
        Ktpanel desc = describe(k.type, 5, 6, k.w, k.h, k.bg, "kinds");
        Ktcore *core = TKuopen(root, k.in_parent ? par : 0, &desc);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(desc.ww, k.want_w);
        EXPECT_EQ(desc.wh, k.want_h);
        EXPECT_EQ(core->type, k.stored);
        EXPECT_EQ(core->stat, 3);
        EXPECT_EQ(core->ww, k.want_w);
        EXPECT_EQ(core->inf->OW, k.want_w);
        EXPECT_EQ(core->inf->OH, k.want_h);
        EXPECT_EQ(core->inf->cw, k.want_w);
        EXPECT_EQ(core->inf->flfix, k.fixed);
        EXPECT_EQ(core->inf->m_type, XInternAtom(watch, "_ZRN_MESSAGE", True));
        EXPECT_EQ(core->par, 0u) << "only kinds 0, 4 and -2 keep a parent";
        EXPECT_TRUE(TKchkcore(root, core));

        XSync(root->dis, False);
        XWindowAttributes a = kt::attributes(watch, core->kit);
        EXPECT_EQ(a.width, k.want_w);
        EXPECT_EQ(a.height, k.want_h);
        EXPECT_EQ(a.x, 5);
        EXPECT_EQ(a.border_width, 1);
        EXPECT_EQ(a.map_state, IsUnmapped);
        EXPECT_EQ((bool)a.override_redirect, k.override_redirect);
        EXPECT_EQ(a.colormap, root->cmap);
        EXPECT_EQ(kt::attributes(root->dis, core->kit).your_event_mask, kPanelEvents);
        Window r, p, *ch = nullptr;
        unsigned n = 0;
        ASSERT_TRUE(XQueryTree(watch, core->kit, &r, &p, &ch, &n));
        EXPECT_EQ(p, k.child_of_parent ? par : DefaultRootWindow(watch));
        // the dummy child window
        ASSERT_EQ(n, 1u);
        EXPECT_EQ(ch[0], core->inf->dum);
        XFree(ch);
        XWindowAttributes da = kt::attributes(watch, core->inf->dum);
        EXPECT_EQ(da.x, -10);
        EXPECT_EQ(da.width, 10);

        EXPECT_EQ(core->draw != 0, k.back_buffer);
        if (k.back_buffer) {
            XSync(root->dis, False);
            EXPECT_EQ(kt::pixel(watch, core->draw, 3, 3), 0xff0000u);
        }

        Atom *got = nullptr;
        int count = 0;
        ASSERT_TRUE(XGetWMProtocols(watch, core->kit, &got, &count));
        EXPECT_EQ(std::vector<Atom>(got, got + count), std::vector<Atom>(protocols, protocols + 3));
        XFree(got);
        char *wname = nullptr;
        ASSERT_TRUE(XFetchName(watch, core->kit, &wname));
        EXPECT_STREQ(wname, "kinds");
        XFree(wname);
        XSizeHints sh;
        long supplied;
        ASSERT_TRUE(XGetWMNormalHints(watch, core->kit, &sh, &supplied));
        EXPECT_EQ(sh.flags & (PPosition | PSize), PPosition | PSize);
        TKclose(core);
    }
}

// KTPIXMAP gives every panel with a background of its own a back buffer.
TEST_F(Panels, PixmapSwitchGivesBackBuffers)
{
    KTpix = 1;
    Ktpanel a = describe(0, 0, 0, 40, 40, "#000255000");
    Ktpanel b = describe(0, 0, 0, 40, 40, nullptr);
    Ktcore *ca = TKuopen(root, 0, &a), *cb = TKuopen(root, 0, &b);
    KTpix = 0;
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca->draw, 0u);
    XSync(root->dis, False);
    EXPECT_EQ(kt::pixel(watch, ca->draw, 1, 1), 0x00ff00u);
    EXPECT_EQ(cb->draw, 0u);
    // shown once mapped: the buffer becomes the window's background
    ASSERT_EQ(TKmapping(ca, 1), 0);
    ASSERT_TRUE(kt::wait_viewable(watch, ca->kit));
    TKchdraw(ca);
    XSync(root->dis, False);
    EXPECT_EQ(kt::pixel(watch, ca->kit, 20, 20), 0x00ff00u);
}

// ------------------------------------------------------------ mapping

TEST_F(Panels, MappingStates)
{
    Ktpanel d = describe(0, 100, 100, 80, 60);
    Ktcore *c = TKuopen(root, 0, &d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->stat, 3);
    EXPECT_EQ(TKmapping(c, 1), 0);
    EXPECT_EQ(c->stat, 1);
    EXPECT_TRUE(kt::wait_viewable(watch, c->kit));
    EXPECT_EQ(TKmapping(c, 0), 0);
    EXPECT_EQ(c->stat, 3);
    EXPECT_TRUE(kt::wait_for([&] { return kt::attributes(watch, c->kit).map_state == IsUnmapped; }));
    EXPECT_EQ(TKmapping(c, 1), 0);
    EXPECT_TRUE(kt::wait_viewable(watch, c->kit));

    Ktcore stray;
    memset(&stray, 0, sizeof stray);
    EXPECT_EQ(TKmapping(&stray, 1), -1);
    EXPECT_EQ(TKmapping(nullptr, 1), -1);

    // TKopen maps; the state follows with the MapNotify
    Ktpanel e = describe(0, 300, 100, 80, 60);
    Ktcore *o = TKopen(root, 0, &e);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->stat, 0);
    EXPECT_TRUE(kt::wait_viewable(watch, o->kit));

    // a kind-0 panel opened with a parent window that is not viewable is
    // not mapped yet
    Window hidden = foreign(false);
    Ktpanel f = describe(0, 400, 100, 80, 60);
    Ktcore *h = TKopen(root, hidden, &f);
    ASSERT_NE(h, nullptr);
    XSync(root->dis, False);
    EXPECT_EQ(kt::attributes(watch, h->kit).map_state, IsUnmapped);

    // opened iconified: the toolkit has no icon window for it yet, so the
    // panel stays unmapped in state 0
    Ktpanel g = describe(0, 500, 100, 80, 60);
    Ktcore *i = TKiopen(root, 0, &g, 10, 10);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->ico, 0u);
    EXPECT_EQ(i->stat, 0);
    XSync(root->dis, False);
    EXPECT_EQ(kt::attributes(watch, i->kit).map_state, IsUnmapped);

    // a window-manager panel opened iconified asks for the iconic state
    Ktpanel m = describe(-2, 600, 100, 80, 60);
    Ktcore *w = TKiopen(root, 0, &m, 0, 0);
    ASSERT_NE(w, nullptr);
    XSync(root->dis, False);
    XWMHints *hints = XGetWMHints(watch, w->kit);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->flags & StateHint);
    EXPECT_EQ(hints->initial_state, IconicState);
    XFree(hints);
    EXPECT_TRUE(kt::wait_viewable(watch, w->kit)) << "no window manager here: it maps";
}

// ------------------------------------------------------------ system dialog

// While another program holds a pointer grab, a system dialog cannot open
// and leaves nothing behind; once the grab is gone it opens with its
// shield and holds the grab until it is hidden or closed.
TEST_F(Panels, SystemDialogAndForeignGrab)
{
    Window holder = foreign();
    ASSERT_EQ(XGrabPointer(watch, holder, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XSync(watch, False);
    std::set<Window> before = top_level();
    int panels = root->panel.count;

    Ktpanel d = describe(1, 300, 300, 200, 100);
    KTdebug = 1;
    testing::internal::CaptureStdout();
    Ktcore *c = TKopen(root, 0, &d);
    std::string out = testing::internal::GetCapturedStdout();
    KTdebug = 0;
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(out, "### System dialog open error !!\n"
                   "### Another process opened system dialog panel\n");
    EXPECT_EQ(top_level(), before);
    EXPECT_EQ(root->panel.count, panels);

    XUngrabPointer(watch, CurrentTime);
    XSync(watch, False);
    c = TKopen(root, 0, &d);
    ASSERT_NE(c, nullptr);
    Window shield = c->inf->mask;
    ASSERT_NE(shield, 0u);
    EXPECT_EQ(c->inf->cursor, root->id->fcur[255]);
    EXPECT_NE(root->id->fcur[255], 0u);
    ASSERT_TRUE(kt::wait_viewable(watch, shield));
    XWindowAttributes s = kt::attributes(watch, shield);
    EXPECT_EQ(s.c_class, InputOnly);
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 1024);
    EXPECT_TRUE(s.override_redirect);
    ASSERT_TRUE(kt::wait_viewable(watch, c->kit));
    // the dialog is above its shield
    std::set<Window> now = top_level();
    Window r, p, *ch = nullptr;
    unsigned n = 0;
    XQueryTree(watch, DefaultRootWindow(watch), &r, &p, &ch, &n);
    ASSERT_GE(n, 2u);
    EXPECT_EQ(ch[n - 1], c->kit);
    EXPECT_EQ(ch[n - 2], shield);
    XFree(ch);
    EXPECT_EQ(XGrabPointer(watch, holder, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              AlreadyGrabbed);

    // hiding releases the grabs and removes the shield
    EXPECT_EQ(TKmapping(c, 0), 0);
    EXPECT_EQ(c->stat, 3);
    EXPECT_EQ(c->inf->mask, 0u);
    EXPECT_EQ(c->inf->cursor, 0u);
    EXPECT_FALSE(exists(shield));
    EXPECT_EQ(XGrabPointer(watch, holder, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(watch, CurrentTime);
    XSync(watch, False);

    // shown again, then closed: the grab goes with it
    EXPECT_EQ(TKmapping(c, 1), 0);
    shield = c->inf->mask;
    EXPECT_TRUE(exists(shield));
    TKclose(c);
    EXPECT_FALSE(exists(shield));
    EXPECT_EQ(XGrabPointer(watch, holder, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(watch, CurrentTime);

    // TKmapping of a hidden dialog under a foreign grab fails; the window
    // is destroyed
    Ktcore *h = TKuopen(root, 0, &d);
    ASSERT_NE(h, nullptr);
    Window hw = h->kit;
    ASSERT_EQ(XGrabPointer(watch, holder, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XSync(watch, False);
    std::set<Window> hidden = top_level();
    EXPECT_EQ(TKmapping(h, 1), -1);
    EXPECT_FALSE(exists(hw));
    EXPECT_EQ(h->stat, -1) << "closed, without touching the window again";
    EXPECT_TRUE(TKchkcore(root, h));
    hidden.erase(hw);
    EXPECT_EQ(top_level(), hidden) << "no shield left behind";
    XUngrabPointer(watch, CurrentTime);
    XSync(watch, False);
}

// ------------------------------------------------------------ modal locks

// Nested modal dialogs count the lock of the other panels up and down;
// the first lock shows the no-entry cursor, the last unlock gives the
// user cursor back; hidden panels and panels inside the dialog are not
// locked; child windows of other programs hear -6 and -7.
TEST_F(Panels, NestedModalDialogs)
{
    Window other = foreign();
    Ktpanel pd = describe(0, 10, 10, 200, 150);
    Ktcore *p = TKopen(root, 0, &pd);
    ASSERT_NE(p, nullptr);
    register_child(p, other);
    Cursor user = p->inf->ucursor;
    EXPECT_EQ(p->cur, user);
    Ktpanel hd = describe(0, 10, 200, 100, 50);
    Ktcore *hidden = TKuopen(root, 0, &hd);
    ASSERT_NE(hidden, nullptr);

    Ktpanel d1d = describe(2, 300, 10, 200, 150);
    Ktcore *d1 = TKopen(root, 0, &d1d);
    ASSERT_NE(d1, nullptr);
    Cursor lock = root->id->fcur[254];
    ASSERT_NE(lock, 0u);
    EXPECT_EQ(p->mflg, 1);
    EXPECT_EQ(p->cur, lock);
    EXPECT_EQ(p->inf->ucursor, user);
    EXPECT_EQ(hidden->mflg, 0);
    EXPECT_EQ(d1->mflg, 0);
    expect_message(other, p->kit, -6);

    // a panel inside the first dialog is not locked by it
    Ktpanel sd = describe(3, 5, 5, 50, 50);
    Ktcore *sub = TKopen(root, d1->kit, &sd);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mflg, 0);

    Ktpanel d2d = describe(2, 600, 10, 200, 150);
    Ktcore *d2 = TKopen(root, 0, &d2d);
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(p->mflg, 2);
    EXPECT_EQ(d1->mflg, 1);
    EXPECT_EQ(sub->mflg, 1);
    EXPECT_EQ(d1->cur, lock);
    EXPECT_EQ(hidden->mflg, 0);
    EXPECT_EQ(d2->mflg, 0);
    expect_message(other, p->kit, -6);

    TKclose(d2);
    EXPECT_EQ(p->mflg, 1);
    EXPECT_EQ(p->cur, lock);
    EXPECT_EQ(d1->mflg, 0);
    EXPECT_EQ(d1->cur, d1->inf->ucursor);
    EXPECT_EQ(sub->mflg, 0);
    expect_message(other, p->kit, -7);

    TKclose(d1);
    EXPECT_EQ(p->mflg, 0);
    EXPECT_EQ(p->cur, user);
    expect_message(other, p->kit, -7);
    EXPECT_TRUE(no_message(other));
    EXPECT_EQ(hidden->mflg, 0);
}

// ------------------------------------------------------------ child registry

// Kinds 0, 4 and -2 opened with a parent window register with it (-1) and
// say goodbye on closing (-2), but only while the parent still exists.
TEST_F(Panels, ChildRegistryMessages)
{
    Window parent = foreign();
    for (int kind : {0, 4, -2}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Ktpanel d = describe(kind, 50, 50, 60, 60);
        Ktcore *c = TKopen(root, parent, &d);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->par, parent);
        Window w = c->kit;
        expect_message(parent, w, -1);
        TKclose(c);
        EXPECT_EQ(c->stat, -1);
        expect_message(parent, w, -2);
    }
    // other kinds do not register
    for (int kind : {2, 3, 6, -1}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Ktpanel d = describe(kind, 5, 5, 30, 30);
        Ktcore *c = TKopen(root, parent, &d);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->par, 0u);
        TKclose(c);
        EXPECT_TRUE(no_message(parent));
    }

    // the parent is gone before the child closes: no -2 is attempted
    Window brief = foreign();
    Ktpanel d = describe(0, 50, 50, 60, 60);
    Ktcore *c = TKopen(root, brief, &d);
    ASSERT_NE(c, nullptr);
    expect_message(brief, c->kit, -1);
    XDestroyWindow(watch, brief);
    XSync(watch, False);
    KTdebug = 1;
    testing::internal::CaptureStdout();
    TKclose(c);
    std::string out = testing::internal::GetCapturedStdout();
    // a send to the vanished window would have been reported
    testing::internal::CaptureStdout();
    int r = TKsend(nullptr, brief, -2, nullptr, 0);
    std::string tried = testing::internal::GetCapturedStdout();
    KTdebug = 0;
    EXPECT_EQ(out.find("TKsend error"), std::string::npos) << out;
    EXPECT_EQ(r, -1);
    EXPECT_NE(tried.find("### TKsend error unknow'n Window id ###\n"), std::string::npos) << tried;
    EXPECT_NE(tried.find("### TKsend error [-1] id : -2 ###\n"), std::string::npos) << tried;
}

// A child program's panel registered under a panel follows it: hiding the
// panel (unmapping or iconifying it) hides the child, showing it (mapping
// or restoring it) shows the child again, with one -4 or -5 each time; a
// child registered under a panel opened hidden appears when that panel is
// first shown.
TEST_F(Panels, ChildProgramFollowsItsParent)
{
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "opened hidden" : "opened mapped");
        Ktpanel d = describe(0, 20, 300, 200, 150);
        d.isym = (char *)KIT_SOURCE_DIR "/data/icon";
        Ktcore *p = hidden ? TKuopen(root, 0, &d) : TKopen(root, 0, &d);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->ico, 0u);
        if (!hidden) {
            ASSERT_TRUE(kt::wait_for([&] {
                kt::pump(root);
                return p->stat == 1;
            }));
        }
        char par[32];
        snprintf(par, sizeof par, "0x%lx", (unsigned long)p->kit);
        kt_core::Client c({"child", par}, {{"DISPLAY", name_}});
        ASSERT_TRUE(c.started());
        unsigned long cw = 0;
        std::string l = c.line();
        ASSERT_EQ(sscanf(l.c_str(), "child 0x%lx", &cw), 1) << l;
        ASSERT_TRUE(kt::wait_for([&] {
            kt::pump(root);
            return p->child.count == 1;
        })) << "the child registers";
        EXPECT_EQ(((KtwidQ *)p->child.top)->wid, cw);

        auto child_mapped = [&](bool want) {
            return kt::wait_for([&] {
                kt::pump(root);
                return (kt::attributes(watch, cw).map_state != IsUnmapped) == want;
            });
        };
        auto step = [&](const char *what, const std::function<void()> &act, bool shown) {
            SCOPED_TRACE(what);
            act();
            EXPECT_TRUE(child_mapped(shown));
            EXPECT_EQ(c.line(5000), shown ? "message -5" : "message -4");
        };
        auto map = [&] { EXPECT_EQ(TKmapping(p, 1), 0); };
        auto unmap = [&] { EXPECT_EQ(TKmapping(p, 0), 0); };
        if (hidden) {
            EXPECT_EQ(kt::attributes(watch, cw).map_state, IsUnmapped);
            step("shown", map, true);
        } else {
            ASSERT_TRUE(child_mapped(true));
            step("hidden", unmap, false);
            step("shown again", map, true);
            step("iconified", [&] { TKiconning(p, 1); }, false);
            step("restored", [&] { TKiconning(p, 0); }, true);
        }
        step("hidden at the end", unmap, false);
        XSync(root->dis, False);
        std::string rest;
        EXPECT_EQ(c.finish(&rest), 0);
        EXPECT_EQ(rest, "");
        TKclose(p);
        kt::pump(root);
    }
}

// Closing: registered child windows hear -3 and are forgotten, panels
// inside the window close with it, the window goes, the core stays on the
// list as closed; a second close does nothing.
TEST_F(Panels, ClosingAndChildWindows)
{
    Window a = foreign(), b = foreign(), c = foreign();
    Ktpanel pd = describe(0, 20, 20, 200, 150);
    Ktcore *p = TKopen(root, 0, &pd);
    ASSERT_NE(p, nullptr);
    Window pw = p->kit;
    register_child(p, a);
    register_child(p, b);
    register_child(p, c);

    TKchildunmap(p);
    TKchildmap(p);
    for (Window w : {a, b, c}) {
        expect_message(w, pw, -4);
        expect_message(w, pw, -5);
    }
    TKkill(p, b);
    expect_message(b, pw, -3);
    EXPECT_EQ(p->child.count, 2);
    TKkill(p, b);    // no longer registered
    EXPECT_TRUE(no_message(b));

    Ktpanel sd = describe(3, 10, 10, 50, 50);
    Ktcore *sub = TKopen(root, pw, &sd);
    ASSERT_NE(sub, nullptr);
    Ktpanel od = describe(0, 400, 20, 50, 50);
    Ktcore *outside = TKopen(root, 0, &od);
    ASSERT_NE(outside, nullptr);

    TKclose(p);
    expect_message(a, pw, -3);
    expect_message(c, pw, -3);
    EXPECT_EQ(p->child.count, 0);
    EXPECT_EQ(p->stat, -1);
    EXPECT_EQ(p->inf, nullptr);
    EXPECT_EQ(sub->stat, -1);
    EXPECT_EQ(outside->stat, 0);
    EXPECT_TRUE(TKchkcore(root, p)) << "freed when the DestroyNotify arrives";
    EXPECT_FALSE(exists(pw));
    TKclose(p);
    EXPECT_EQ(p->stat, -1);
    for (Window w : {a, b, c})
        EXPECT_TRUE(no_message(w));

    Ktcore stray;
    memset(&stray, 0, sizeof stray);
    stray.type = 0;
    TKclose(&stray);    // not on any list: nothing
    EXPECT_EQ(stray.stat, 0);
}

// ------------------------------------------------------------ description

TEST_F(Panels, ChangingTheDescription)
{
    Ktpanel d = describe(0, 10, 10, 100, 80, "#255255255");
    Ktcore *c = TKopen(root, 0, &d);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(kt::wait_viewable(watch, c->kit));
    c->stat = 1;    // what the MapNotify sets

    // only the background: the window is cleared to the new colour
    Ktpanel red = d;
    red.bg = (char *)"#255000000";
    TKchginf(c, &red);
    EXPECT_EQ(c->bg, red.bg);
    EXPECT_EQ(c->inf->flsz, 0);
    EXPECT_TRUE(kt::wait_for([&] { return kt::pixel(watch, c->kit, 50, 40) == 0xff0000u; }));

    // geometry and border; a bg of -1 keeps the background string
    Ktpanel moved = describe(0, 30, 40, 150, 10);
    moved.bw = 3;
    moved.bg = (char *)-1;
    TKchginf(c, &moved);
    EXPECT_EQ(moved.wh, 20) << "the minimum size is written into the description";
    EXPECT_EQ(c->bg, red.bg);
    EXPECT_EQ(c->wx, 30);
    EXPECT_EQ(c->wy, 40);
    EXPECT_EQ(c->ww, 150);
    EXPECT_EQ(c->wh, 20);
    EXPECT_EQ(c->bw, 3);
    EXPECT_EQ(c->inf->flsz, 1);
    EXPECT_EQ(c->inf->OX, 10);
    EXPECT_EQ(c->inf->OW, 100);
    EXPECT_EQ(c->inf->cw, 150);
    XSync(root->dis, False);
    XWindowAttributes a = kt::attributes(watch, c->kit);
    EXPECT_EQ(a.x, 30);
    EXPECT_EQ(a.y, 40);
    EXPECT_EQ(a.width, 150);
    EXPECT_EQ(a.height, 20);
    EXPECT_EQ(a.border_width, 3);
    EXPECT_EQ(kt::pixel(watch, c->kit, 100, 10), 0xff0000u);

    // a panel with a back buffer gets a new one of the new size
    Ktpanel bd = describe(100, 300, 300, 60, 40, "#000000255");
    Ktcore *b = TKopen(root, 0, &bd);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(kt::wait_viewable(watch, b->kit));
    b->stat = 1;
    Ktpanel bigger = bd;
    bigger.ww = 90;
    bigger.wh = 70;
    TKchginf(b, &bigger);
    XSync(root->dis, False);   // the new pixmap exists before another client looks
    Window r;
    int x, y;
    unsigned w, h, bw, dep;
    ASSERT_TRUE(XGetGeometry(watch, b->draw, &r, &x, &y, &w, &h, &bw, &dep));
    EXPECT_EQ(w, 90u);
    EXPECT_EQ(h, 70u);
    EXPECT_EQ(kt::pixel(watch, b->draw, 85, 65), 0x0000ffu);
    EXPECT_TRUE(kt::wait_for([&] { return kt::pixel(watch, b->kit, 85, 65) == 0x0000ffu; }));

    // a closed panel is left alone
    TKclose(c);
    Ktpanel again = describe(0, 0, 0, 300, 300);
    TKchginf(c, &again);
    EXPECT_EQ(c->ww, 150);
}

// ------------------------------------------------------------ shaping

std::vector<XRectangle> shape_of(Display *d, Window w, int kind)
{
    int count = 0, ordering = 0;
    XRectangle *r = XShapeGetRectangles(d, w, kind, &count, &ordering);
    std::vector<XRectangle> v(r, r + count);
    if (r)
        XFree(r);
    return v;
}

TEST_F(Panels, Shaping)
{
    Ktpanel d = describe(0, 100, 100, 100, 60);
    Ktcore *c = TKopen(root, 0, &d);
    ASSERT_NE(c, nullptr);

    EXPECT_EQ(TKshape(c, 2, None), 0);
    XSync(root->dis, False);
    for (int kind : {ShapeBounding, ShapeClip}) {
        auto r = shape_of(watch, c->kit, kind);
        ASSERT_EQ(r.size(), 1u) << kind;
        EXPECT_EQ(r[0].x, 10);
        EXPECT_EQ(r[0].y, 10);
        EXPECT_EQ(r[0].width, 80);
        EXPECT_EQ(r[0].height, 40);
    }
    EXPECT_EQ(c->inf->shape, 1u);

    // an ellipse: many bands, none reaching the corners
    EXPECT_EQ(TKshape(c, 1, None), 0);
    XSync(root->dis, False);
    auto e = shape_of(watch, c->kit, ShapeBounding);
    EXPECT_GT(e.size(), 4u);
    for (auto &r : e) {
        bool top_left = r.x == 0 && r.y == 0;
        EXPECT_FALSE(top_left);
        EXPECT_LE(r.x + r.width, 100);
        EXPECT_LE(r.y + r.height, 60);
    }

    // the caller's mask
    Pixmap mask = XCreatePixmap(root->dis, c->kit, 100, 60, 1);
    GC gc = XCreateGC(root->dis, mask, 0, nullptr);
    XSetForeground(root->dis, gc, 0);
    XFillRectangle(root->dis, mask, gc, 0, 0, 100, 60);
    XSetForeground(root->dis, gc, 1);
    XFillRectangle(root->dis, mask, gc, 5, 7, 30, 20);
    XFreeGC(root->dis, gc);
    EXPECT_EQ(TKshape(c, 0, mask), 0);
    XSync(root->dis, False);
    auto m = shape_of(watch, c->kit, ShapeBounding);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].x, 5);
    EXPECT_EQ(m[0].y, 7);
    EXPECT_EQ(m[0].width, 30);
    EXPECT_EQ(m[0].height, 20);
    EXPECT_EQ(c->inf->shape, mask);

    // other modes do nothing
    EXPECT_EQ(TKshape(c, 3, None), 0);
    XSync(root->dis, False);
    EXPECT_EQ(shape_of(watch, c->kit, ShapeBounding).size(), 1u);
    EXPECT_EQ(c->inf->shape, mask);
    XFreePixmap(root->dis, mask);
}

// ------------------------------------------------------------ pixmap panels

TEST_F(Panels, PixmapPanel)
{
    Window parent = foreign();
    int before = root->panel.count;
    Ktpanel d = describe(5, 7, 8, 10, 10, "#255000000");
    Ktcore *c = TKopen(root, parent, &d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(d.ww, 10) << "no minimum size";
    EXPECT_EQ(c->type, 5);
    EXPECT_EQ(c->stat, 1);
    EXPECT_EQ(c->par, parent);
    EXPECT_EQ(c->wx, 7);
    EXPECT_EQ(c->inf->OW, 10);
    EXPECT_EQ(c->inf->ch, 10);
    EXPECT_EQ(root->panel.count, before);
    EXPECT_FALSE(TKchkcore2(c));
    XSync(root->dis, False);
    Window r;
    int x, y;
    unsigned w, h, bw, dep;
    ASSERT_TRUE(XGetGeometry(watch, c->kit, &r, &x, &y, &w, &h, &bw, &dep));
    EXPECT_EQ(w, 10u);
    EXPECT_EQ(dep, 24u);
    EXPECT_EQ(kt::pixel(watch, c->kit, 9, 9), 0xff0000u);
    Pixmap pm = c->kit;
    TKclose(c);    // frees the core
    XSync(root->dis, False);
    XErrorHandler old = XSetErrorHandler(quiet);
    EXPECT_FALSE(XGetGeometry(watch, pm, &r, &x, &y, &w, &h, &bw, &dep));
    XSync(watch, False);
    XSetErrorHandler(old);
}

// ------------------------------------------------------------ messages

TEST_F(Panels, SendingAndWindowChecks)
{
    Window to = foreign();
    Ktcore *dm = TKDMcore((char *)name_);
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->kit, 0u);
    errno = 1234;
    EXPECT_EQ(TKsend(dm, to, 7, nullptr, 0), 0);
    EXPECT_EQ(errno, 1234);
    expect_message(to, 0, 7);

    // without a panel: a connection of its own, sender 0
    EXPECT_EQ(TKsend(nullptr, to, 8, nullptr, 10), 0);
    expect_message(to, 0, 8);
    // a payload travels in a segment that the receiver removes; this
    // window has no panel, so the test removes it
    EXPECT_EQ(TKsend(dm, to, 9, (char *)"abc", 4), 0);
    XClientMessageEvent pm;
    ASSERT_TRUE(message(to, &pm));
    EXPECT_EQ(pm.data.l[1], 9);
    EXPECT_EQ(pm.data.l[2], 4);
    EXPECT_EQ(shmctl((int)pm.data.l[3], IPC_RMID, nullptr), 0);
    EXPECT_TRUE(no_message(to));

    Window gone = foreign();
    XDestroyWindow(watch, gone);
    XSync(watch, False);
    errno = 77;
    EXPECT_EQ(TKsend(dm, gone, 1, nullptr, 0), -1);
    EXPECT_EQ(errno, 77);
    EXPECT_EQ(TKchkw(root->dis, to), 0);
    EXPECT_EQ(TKchkw(root->dis, gone), -1);

    Window mid = XCreateSimpleWindow(watch, to, 0, 0, 5, 5, 0, 0, 0);
    Window deep = XCreateSimpleWindow(watch, mid, 0, 0, 5, 5, 0, 0, 0);
    Window sibling = foreign(false);
    XSync(watch, False);
    EXPECT_EQ(TKchkwind(root->dis, to, deep), 1);
    EXPECT_EQ(TKchkwind(root->dis, root->root, deep), 1);
    EXPECT_EQ(TKchkwind(root->dis, to, sibling), 0);
    EXPECT_EQ(TKchkwind(root->dis, deep, to), 0);
    EXPECT_EQ(TKchkwind(root->dis, gone, to), 0);
    Ktpanel d = describe(0, 0, 0, 30, 30);
    Ktcore *c = TKopen(root, 0, &d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(TKchkchild(c, to, deep), 1);
    EXPECT_EQ(TKchkchild(c, deep, to), 0);

    TKDMfree(dm);
    testing::internal::CaptureStdout();
    EXPECT_EQ(TKDMcore((char *)"unix:31999"), nullptr);
    testing::internal::GetCapturedStdout();
}

// The window-manager, window-check and X error calls given no connection,
// no panel, no description or no error record: each does nothing and gives
// its failure result, and leaves the windows as they were; the same calls
// with the real connection and records still do their work afterwards.
TEST_F(Panels, CallsWithoutAConnectionOrRecordDoNothing)
{
    Ktpanel d = describe(0, 0, 0, 30, 30, "#255255255", "named");
    Ktcore *c = TKuopen(root, 0, &d);
    ASSERT_NE(c, nullptr);
    Window w = foreign(false);
    XStoreName(root->dis, c->kit, "other");
    XSync(root->dis, False);
    XErrorEvent err;
    memset(&err, 0, sizeof err);
    err.type = 0;
    err.display = root->dis;
    err.error_code = BadValue;
    err.request_code = 1;

    unsigned int gw = 77;
    struct Case {
        const char *call;
        std::function<long()> run;
        long want;
    } cases[] = {
        {"TKenv(NULL)", [] { return (long)(TKenv(nullptr) != nullptr); }, 0},
        {"TKchkw(NULL, w)", [&] { return (long)TKchkw(nullptr, w); }, -1},
        {"TKchkwind(NULL, root, w)", [&] { return (long)TKchkwind(nullptr, root->root, w); }, 0},
        {"TKGetGeometry(NULL, ...)", [&] {
             TKGetGeometry(nullptr, c->kit, nullptr, nullptr, nullptr, &gw, nullptr, nullptr,
                           nullptr);
             return (long)gw;
         }, 77},
        {"TKwmprotocol(NULL, w)", [&] {
             TKwmprotocol(nullptr, w);
             Atom *a = nullptr;
             int n = 0;
             XGetWMProtocols(watch, w, &a, &n);
             if (a)
                 XFree(a);
             return (long)n;
         }, 0},
        {"TKwmhints(NULL, desc)", [&] { TKwmhints(nullptr, &d, 0); return 0L; }, 0},
        {"TKwmhints(panel, NULL)", [&] {
             TKwmhints(c, nullptr, 0);
             XSync(root->dis, False);
             char *nm = nullptr;
             XFetchName(watch, c->kit, &nm);
             long same = nm && strcmp(nm, "other") == 0;
             if (nm)
                 XFree(nm);
             return same;
         }, 1},
        {"TKerrorhand(NULL, error)", [&] { return (long)TKerrorhand(nullptr, &err); }, 0},
        {"TKerrorhand(dis, NULL)", [&] { return (long)TKerrorhand(root->dis, nullptr); }, 0},
        {"TKxerrlog(dis, NULL)", [&] {
             testing::internal::CaptureStderr();
             TKxerrlog(root->dis, nullptr);
             return (long)testing::internal::GetCapturedStderr().size();
         }, 0},
    };
    int before = KTrootQ.count;
    for (const Case &k : cases)
        EXPECT_EQ(k.run(), k.want) << k.call;
    EXPECT_EQ(KTrootQ.count, before);

    // with the connection and the records
    EXPECT_EQ(TKchkw(root->dis, w), 0);
    TKGetGeometry(root->dis, c->kit, nullptr, nullptr, nullptr, &gw, nullptr, nullptr, nullptr);
    EXPECT_EQ(gw, (unsigned)c->ww);
    TKwmprotocol(root->dis, w);
    TKwmhints(c, &d, 0);
    XSync(root->dis, False);
    Atom *a = nullptr;
    int n = 0;
    XGetWMProtocols(watch, w, &a, &n);
    if (a)
        XFree(a);
    EXPECT_EQ(n, 3);
    char *nm = nullptr;
    XFetchName(watch, c->kit, &nm);
    ASSERT_NE(nm, nullptr);
    EXPECT_STREQ(nm, "named");
    XFree(nm);
}

}  // namespace
