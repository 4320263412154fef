/*
 * queue_program.c - a program with one panel that answers every message
 * with id 1 by sending its payload back to the sender with id 100 (101 when
 * the payload came through a message queue rather than a segment; a
 * message sent without a panel is not answered), and
 * ends at message 9 in the way its argument says:
 *
 *   tkexit   shuts its display down, then _exit (no exit handlers)
 *   exit     exit() without shutting anything down
 *   close    closes its display connection itself, then _exit
 *   kill     goes on until it is killed
 *
 * It prints "panel <window id>" when its panel is there.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "TK.h"

static const char *mode = "";
static Ktroot *root;

static int on_message(Ktcore *core, int id, Window from, char *info)
{
    XClientMessageEvent *ev = &TKevdata()->xclient;
    if (id == 1) {
        int queued = (int)ev->data.l[3] < 0;
        if (from == 0)
            return 0;   /* sent without a panel: nowhere to answer */
        TKsend(core, from, 100 + queued, info, info ? (int)ev->data.l[2] : 0);
        return 0;
    }
    if (id != 9)
        return 0;
    if (strcmp(mode, "tkexit") == 0) {
        TKexit(root);
        _exit(0);
    }
    if (strcmp(mode, "exit") == 0)
        exit(0);
    if (strcmp(mode, "close") == 0) {
        XCloseDisplay(root->dis);
        _exit(0);
    }
    return 0;
}

int main(int argc, char **argv)
{
    Ktpanel d;
    Ktcore *c;

    if (argc < 2)
        return 2;
    mode = argv[1];
    root = TKinit();
    if (!root)
        return 3;
    memset(&d, 0, sizeof d);
    d.type = KWORK;
    d.ww = 30;
    d.wh = 30;
    c = TKuopen(root, 0, &d);
    if (!c)
        return 4;
    TKnotify(c, KMESG, (KTfunc)on_message);
    XSync(root->dis, False);
    printf("panel %lu\n", (unsigned long)c->kit);
    fflush(stdout);
    TKevent(root);
    return 0;
}
