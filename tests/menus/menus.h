// What the menu tests share on top of the control tests' screen: the
// toolkit's own pop-up panels, pixels read from them, and a second client
// that tries to take the pointer.
#ifndef BREVIX_TESTS_MENUS_H
#define BREVIX_TESTS_MENUS_H

#include "../controls/ctl.h"

#include <X11/Xlib.h>
#include <array>
#include <vector>

namespace mn {

using ctl::str;

// The open pop-up panels (kind -1) of the display, in opening order.
inline std::vector<Ktcore *> popups(Ktroot *root)
{
    std::vector<Ktcore *> v;
    for (QID p = root->panel.top; p; p = p->fore) {
        Ktcore *c = ((KtpanQ *)p)->core;
        if (c->stat >= 0 && c->type % 100 == -1)
            v.push_back(c);
    }
    return v;
}

// Wait until n pop-up panels are open, mapped and exposed (dispatching
// what arrives); the newest, or NULL.
inline Ktcore *wait_popups(ctl::Screen &scr, size_t n)
{
    Ktcore *last = nullptr;
    bool ok = kt::wait_for([&] {
        scr.root ? kt::pump(scr.root) : 0;
        std::vector<Ktcore *> v = popups(scr.root);
        if (v.size() != n)
            return false;
        for (Ktcore *c : v)
            if (c->stat != 1 || !c->inf || c->inf->flv != 1)
                return false;
        last = n ? v.back() : nullptr;
        return true;
    });
    EXPECT_TRUE(ok) << "waiting for " << n << " pop-up panels";
    return last;
}

// Whether another client can take the pointer now (it lets go again).
inline bool other_client_can_grab(Ktroot *root)
{
    XSync(root->dis, False);
    Display *d = XOpenDisplay(DisplayString(root->dis));
    if (!d)
        return false;
    int r = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XCloseDisplay(d);
    return r == GrabSuccess;
}

// Same for the keyboard.
inline bool other_client_can_grab_keyboard(Ktroot *root)
{
    XSync(root->dis, False);
    Display *d = XOpenDisplay(DisplayString(root->dis));
    if (!d)
        return false;
    int r = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync,
                          CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    XCloseDisplay(d);
    return r == GrabSuccess;
}

// XTest input at root coordinates on the toolkit's connection, then a
// dispatch of what it caused.
inline void root_move(ctl::Screen &scr, int x, int y)
{
    kt::move_to(scr.root->dis, x, y);
    kt::pump(scr.root);
}

inline void root_button(ctl::Screen &scr, int b, bool press)
{
    kt::button(scr.root->dis, b, press);
    kt::pump(scr.root);
}

// The pointer's root position.
inline void pointer_at(Display *d, int *x, int *y)
{
    Window r, c;
    int wx, wy;
    unsigned m;
    XQueryPointer(d, DefaultRootWindow(d), &r, &c, x, y, &wx, &wy, &m);
}

}  // namespace mn

#endif
