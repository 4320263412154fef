/*
 * hello.c - the smallest toolkit program: one panel with a raised and a
 * sunken box, run by the toolkit's event loop.
 *
 * With KIT_EXAMPLE_ONESHOT set it prints "ready" once the panel has been
 * drawn and ends when its standard input closes (the screenshot script
 * uses this); otherwise it runs until the panel is closed.
 */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "TK.h"

static Ktpanel hello_panel = {
    KPROC,                  /* type */
    100, 100, 400, 240,     /* wx, wy, ww, wh */
    2,                      /* bw */
    1, 1, 1,                /* fle, flt, fli: close, title bar, iconify */
    "hello",                /* apl */
    "Brevix",               /* title */
    NULL,                   /* isym: default icon */
    "#192192192",           /* bg */
    "#000000000",           /* bd */
    "#160160160",           /* tl */
    68                      /* cid: left_ptr */
};

/* mode 4 raised, 5 sunken; face, light and dark bevel colours */
static Ktrect raised = {{KORECT, NULL, 1}, 4, 40, 60, 140, 120, 4,
                        "#080160255", "#192224255", "#000064128"};
static Ktrect sunken = {{KORECT, NULL, 1}, 5, 220, 60, 140, 120, 4,
                        "#255208064", "#255240192", "#128080000"};
static Ktobj *objects[] = {(Ktobj *)&raised, (Ktobj *)&sunken, NULL};

static int shown;

static int first_expose(Ktcore *core)
{
    (void)core;
    shown = 1;
    return 2;   /* hand control back to main */
}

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
    TKentry(core, KARRAY, objects);

    if (getenv("KIT_EXAMPLE_ONESHOT")) {
        TKnotify(core, KVABL, (KTfunc)first_expose);
        while (!shown && TKevent(root) != 1)
            ;
        TKdisplay(core, 2, NULL);
        XSync(root->dis, False);
        printf("ready\n");
        fflush(stdout);
        char buf[64];
        while (read(0, buf, sizeof buf) > 0)
            ;
    } else {
        while (TKevent(root) != 1)
            ;
    }
    TKexit(root);
    return 0;
}
