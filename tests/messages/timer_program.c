/*
 * timer_program.c - a program whose periodic timer (every 0.5 ms, to its own
 * panel) is still ticking when the program ends, in the way its argument
 * says, at its third tick:
 *
 *   exit     exit() from the message callback
 *   return   the callback ends the event loop and main returns
 *   tkexit   the callback shuts the display down, main returns
 *   kill     it prints "ready" and goes on until it is killed (by SIGKILL,
 *            or by SIGINT to its process group, as Ctrl-C does)
 *
 * It prints "timer <pid>" first, the process id of its timer.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>

#include "TK.h"

static const char *mode = "";
static Ktroot *root;
static int ticks;

static int on_message(Ktcore *core, int id, Window from, char *info)
{
    (void)core;
    (void)from;
    (void)info;
    if (id != 7 || ++ticks != 3)
        return 0;
    if (strcmp(mode, "exit") == 0)
        exit(0);
    if (strcmp(mode, "kill") == 0) {
        printf("ready\n");
        fflush(stdout);
        return 0;
    }
    if (strcmp(mode, "tkexit") == 0)
        TKexit(root);
    return 1;
}

int main(int argc, char **argv)
{
    Ktpanel d;
    Ktcore *c;
    XID t;
    struct timeval every = {0, 500};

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
    t = TKtm_create();
    if (!t)
        return 5;
    root->id->timer = t;
    printf("timer %d\n", ((Ktm_tminf *)t)->pid);
    fflush(stdout);
    if (TKtm_set(t, 1, c->kit, 7, &every, 0) != 0)
        return 6;
    TKevent(root);
    return 0;
}
