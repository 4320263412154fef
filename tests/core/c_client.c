/*
 * c_client.c - a toolkit application written in C, built with cc against
 * the installed headers and linked with -lkitwin -lX11 -lXext -lwnn -lm.
 * The tests run it as a child process; the first argument picks what it
 * does:
 *
 *   scale           open a kind-0 panel and a pop-up, print their geometry,
 *                   wait until standard input closes, then TKexit
 *   xerror-exit     an X error whose application handler returns 1
 *   xerror-default  an X error with no application handler
 *   xerror-ignored  a BadWindow from QueryTree with a handler returning 1
 *   child WINDOW    open a kind-0 panel with WINDOW as its parent window,
 *                   print "child 0x<window>", then run the event loop
 *                   until standard input closes, printing "message <id>"
 *                   for every toolkit message the panel receives
 *
 * The error modes print "survived" when the program goes on.
 */
#include <stdio.h>
#include <stdlib.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include <KITWIN/TK.h>

static Ktpanel main_panel = {
    KPROC, 640, 512, 320, 256, 1, 0, 0, 0,
    "c_client", "C client", NULL, "#255255255", "#000000000", "#128128128", 68
};

static Ktpanel popup_panel = {
    -1, 640, 512, 320, 256, 1, 0, 0, 0,
    "menu", NULL, NULL, "#255255255", "#000000000", NULL, 68
};

static int ask_to_end(Display *d, XErrorEvent *e)
{
    (void)d;
    printf("handler %d\n", e->error_code);
    fflush(stdout);
    return 1;
}

static Window vanished(Ktroot *root)
{
    Window w = XCreateSimpleWindow(root->dis, root->root, 0, 0, 5, 5, 0, 0, 0);
    XDestroyWindow(root->dis, w);
    XSync(root->dis, False);
    return w;
}

static int scale(void)
{
    Ktroot *root = TKinit();
    Ktcore *p, *q;
    char buf[64];

    if (root == NULL)
        return 2;
    p = TKopen(root, 0, &main_panel);
    q = TKopen(root, 0, &popup_panel);
    if (p == NULL || q == NULL)
        return 3;
    XSync(root->dis, False);
    printf("screen %d %d design %d %d\n", root->rw, root->rh, root->id->ORW, root->id->ORH);
    printf("panel 0x%lx %d %d %d %d design %d %d %d %d\n", (unsigned long)p->kit,
           p->wx, p->wy, p->ww, p->wh, p->inf->OX, p->inf->OY, p->inf->OW, p->inf->OH);
    printf("popup 0x%lx %d %d %d %d\n", (unsigned long)q->kit, q->wx, q->wy, q->ww, q->wh);
    fflush(stdout);
    while (read(0, buf, sizeof buf) > 0)
        ;
    TKexit(root);
    printf("open after exit %d\n", TKchkroot(root));
    return 0;
}

static int xerror(const char *mode)
{
    Ktroot *root = TKinit();
    Window gone;

    if (root == NULL)
        return 2;
    gone = vanished(root);
    if (strcmp(mode, "xerror-default") != 0)
        TKsetxerrorhandler(ask_to_end);
    if (strcmp(mode, "xerror-ignored") == 0) {
        Window r, par, *ch = NULL;
        unsigned int n = 0;
        XQueryTree(root->dis, gone, &r, &par, &ch, &n);
    } else {
        XFillRectangle(root->dis, gone, root->gc, 0, 0, 4, 4);
    }
    XSync(root->dis, False);
    printf("survived\n");
    fflush(stdout);
    TKexit(root);
    return 0;
}

/* Raw-event callback of the child panel: reports toolkit messages and
   leaves every event to the toolkit. */
static Atom message_type;

static int report_message(Ktcore *core, XEvent *e)
{
    (void)core;
    if (e->type == ClientMessage && e->xclient.message_type == message_type &&
        e->xclient.data.l[1] < 0) {
        printf("message %ld\n", e->xclient.data.l[1]);
        fflush(stdout);
    }
    return 0;
}

static int child(const char *parent)
{
    Ktroot *root = TKinit();
    Ktcore *p;
    Window par = (Window)strtoul(parent, NULL, 0);
    struct pollfd f[2];

    if (root == NULL)
        return 2;
    message_type = XInternAtom(root->dis, "_ZRN_MESSAGE", False);
    p = TKopen(root, par, &main_panel);
    if (p == NULL)
        return 3;
    TKnotify(p, KXEV, (KTfunc)report_message);
    XSync(root->dis, False);
    printf("child 0x%lx\n", (unsigned long)p->kit);
    fflush(stdout);
    for (;;) {
        while (XPending(root->dis)) {
            XEvent *e = TKevdata();
            XNextEvent(root->dis, e);
            TKevdispatch(root, e);
        }
        f[0].fd = 0;
        f[0].events = POLLIN;
        f[1].fd = ConnectionNumber(root->dis);
        f[1].events = POLLIN;
        if (poll(f, 2, -1) < 0)
            break;
        if (f[0].revents) {
            char c;
            if (read(0, &c, 1) <= 0)
                break;
        }
    }
    TKexit(root);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    if (strcmp(argv[1], "scale") == 0)
        return scale();
    if (strncmp(argv[1], "xerror-", 7) == 0)
        return xerror(argv[1]);
    if (strcmp(argv[1], "child") == 0 && argc > 2)
        return child(argv[2]);
    return 64;
}
