/*
 * hello.c - the smallest toolkit program: one panel on the display.
 *
 * With KIT_EXAMPLE_ONESHOT set it prints "ready" once the panel is shown
 * and ends when its standard input closes (the screenshot script uses
 * this); otherwise it runs until the panel is closed.
 */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "TK.h"

static Ktpanel hello_panel = {
    KPROC,                  /* type */
    100, 100, 400, 240,     /* wx, wy, ww, wh */
    2,                      /* bw */
    1, 1, 1,                /* fle, flt, fli */
    "hello",                /* apl */
    "Brevix",               /* title */
    NULL,                   /* isym: default icon */
    "#192208255",           /* bg */
    "#000000000",           /* bd */
    "#160160160",           /* tl */
    68                      /* cid: left_ptr */
};

int main(void)
{
    Ktroot *root = TKinit();
    if (root == NULL)
        return 1;
    Ktcore *core = TKopen(root, 0, &hello_panel);
    if (core == NULL) {
        TKexit(root);
        return 1;
    }
    XSync(root->dis, False);
    if (getenv("KIT_EXAMPLE_ONESHOT")) {
        XEvent ev;
        /* wait for the first expose, so that the screenshot shows the panel */
        XWindowEvent(root->dis, core->kit, ExposureMask, &ev);
        XSync(root->dis, False);
        printf("ready\n");
        fflush(stdout);
        char buf[64];
        while (read(0, buf, sizeof buf) > 0)
            ;
    } else {
        XEvent ev;
        for (;;)
            XNextEvent(root->dis, &ev);
    }
    TKexit(root);
    return 0;
}
