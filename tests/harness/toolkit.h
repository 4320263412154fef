/*
 * toolkit.h - what tests and benchmarks of the toolkit share on top of the
 * harness: handing the server's queued events to the toolkit.
 */
#ifndef BREVIX_TEST_TOOLKIT_H
#define BREVIX_TEST_TOOLKIT_H

#include "TK.h"

namespace kt {

/* Dispatch every event the server has sent so far through the toolkit;
   the last non-zero dispatch result, else 0. */
inline int pump(Ktroot *root)
{
    int r = 0;
    while (XPending(root->dis)) {
        XEvent e;
        XNextEvent(root->dis, &e);
        int x = TKevdispatch(root, &e);
        if (x)
            r = x;
    }
    return r;
}

}  // namespace kt

#endif
