/*
 * builder-driver.c - takes the builder through a session on an X server
 * for make run: waits until designmain shows its LOAD button, and ends
 * designmain as a user does (its close box, then the exit panel's
 * "終　了"), with XTest.
 *
 *   builder-driver load PEERLOG   wait (at most 60 s) for the LOAD button
 *   builder-driver edit PEERLOG NAME
 *                                 load the design NAME as a user does (LOAD,
 *                                 the name typed into designfile's panel,
 *                                 Return), wait until the canvas peer has
 *                                 it, then save it over itself and end the
 *                                 editing ("編集終了", the first way to
 *                                 save, "実行") until the LOAD button is
 *                                 back
 *   builder-driver quit PEERLOG   press the close box and confirm the exit
 *
 * designmain's window is read from the protocol peers' log (PEERLOG, the
 * file named by BREVIX_PEER_LOG), whose start events name it, or, when no
 * peer runs (the real designfile and propedit write no log), it is the
 * viewable top-level window named "brevix".  Exit status 0 when done, 1
 * when the window or the panel did not show in time.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display *dis;

static int ignore(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static void pause_briefly(void)
{
    usleep(20000);
}

static Window find_named(const char *name, int must_view);

/* designmain's window from the peers' log, or by its name. */
static Window dm_window(const char *log)
{
    FILE *fp = fopen(log, "r");
    char line[4096];
    Window w = 0;
    if (!fp)
        return find_named("brevix", 1);
    while (fgets(line, sizeof line, fp)) {
        char *p = strstr(line, "\"designmain\":");
        if (p)
            w = (Window)strtoul(p + 13, NULL, 10);
    }
    fclose(fp);
    return w ? w : find_named("brevix", 1);
}

static int viewable(Window w, XWindowAttributes *a);

/* A top-level window of this name (viewable only when asked), 0 when
   none. */
static Window find_named(const char *name, int must_view)
{
    Window r, p, *ch = NULL, found = 0;
    unsigned n = 0;
    XWindowAttributes a;
    if (!XQueryTree(dis, DefaultRootWindow(dis), &r, &p, &ch, &n))
        return 0;
    for (unsigned i = 0; i < n; i++) {
        char *wn = NULL;
        if (XFetchName(dis, ch[i], &wn) && wn) {
            if (strcmp(wn, name) == 0 && (!must_view || viewable(ch[i], &a)))
                found = ch[i];
            XFree(wn);
        }
    }
    if (ch)
        XFree(ch);
    return found;
}

/* Whether the peers' log shows designfile's window table. */
static int log_registered(const char *log)
{
    FILE *fp = fopen(log, "r");
    char line[4096];
    int df = 0;
    if (!fp)
        return 0;
    while (fgets(line, sizeof line, fp)) {
        if (!strstr(line, "\"dir\":\"in\"") || !strstr(line, "\"id\":20,"))
            continue;
        df |= strstr(line, "\"role\":\"designfile\"") != NULL;
    }
    fclose(fp);
    return df;
}

/* Whether both children have registered: designfile has received the
   window table, which designmain sends from the second registration on;
   or, with the real programs, which write no log, both their panels are
   open (each registers as soon as its panel is). */
static int registered(const char *log)
{
    return (find_named("Brevix File Window", 0) && find_named("Brevix Detail", 0)) ||
           log_registered(log);
}

static int viewable(Window w, XWindowAttributes *a)
{
    return w && XGetWindowAttributes(dis, w, a) && a->map_state == IsViewable;
}

static void root_xy(Window w, int x, int y, int *rx, int *ry)
{
    Window child;
    XTranslateCoordinates(dis, w, DefaultRootWindow(dis), x, y, rx, ry, &child);
}

static void click(Window w, int x, int y)
{
    int rx, ry;
    root_xy(w, x, y, &rx, &ry);
    XTestFakeMotionEvent(dis, -1, rx, ry, CurrentTime);
    XSync(dis, False);
    XTestFakeButtonEvent(dis, 1, True, CurrentTime);
    XSync(dis, False);
    XTestFakeButtonEvent(dis, 1, False, CurrentTime);
    XSync(dis, False);
}

/* Whether the LOAD button's light top edge is drawn (the panel itself is
   plain grey there).  Menus are laid out for a panel 740 high. */
static int load_drawn(Window w, XWindowAttributes *a)
{
    int y = 35 * a->height / 740;
    XImage *img = XGetImage(dis, w, 18, y - 2, 12, 6, AllPlanes, ZPixmap);
    int white = 0;
    if (!img)
        return 0;
    for (int i = 0; i < 12; i++)
        for (int j = 0; j < 6; j++)
            white |= (XGetPixel(img, i, j) & 0xffffff) == 0xffffff;
    XDestroyImage(img);
    return white;
}

/* A viewable top-level window of this size, 0 when none. */
static Window find_window(int width, int height)
{
    Window r, p, *ch = NULL, found = 0;
    unsigned n = 0;
    XWindowAttributes a;
    if (!XQueryTree(dis, DefaultRootWindow(dis), &r, &p, &ch, &n))
        return 0;
    for (unsigned i = 0; i < n; i++)
        if (viewable(ch[i], &a) && a.width == width && a.height == height)
            found = ch[i];
    if (ch)
        XFree(ch);
    return found;
}

/* Whether the peers' log holds an event of a role. */
static int log_event(const char *log, const char *role, const char *event)
{
    FILE *fp = fopen(log, "r");
    char line[4096], r[64], e[64];
    int found = 0;
    if (!fp)
        return 0;
    snprintf(r, sizeof r, "\"role\":\"%s\"", role);
    snprintf(e, sizeof e, "\"event\":\"%s\"", event);
    while (fgets(line, sizeof line, fp))
        found |= strstr(line, r) && strstr(line, e);
    fclose(fp);
    return found;
}

/* Whether the keyboard reaches window w: the focus follows the pointer,
   or is w or a window inside it. */
static int keys_reach(Window w)
{
    Window f = 0;
    int rev;
    XGetInputFocus(dis, &f, &rev);
    for (int depth = 0; f && f != PointerRoot && depth < 8; depth++) {
        Window r, p, *ch = NULL;
        unsigned n = 0;
        if (f == w)
            return 1;
        if (!XQueryTree(dis, f, &r, &p, &ch, &n))
            return 0;
        if (ch)
            XFree(ch);
        f = p;
    }
    return f == PointerRoot;
}

static void tap(KeySym sym)
{
    KeyCode k = XKeysymToKeycode(dis, sym);
    XTestFakeKeyEvent(dis, k, True, CurrentTime);
    XTestFakeKeyEvent(dis, k, False, CurrentTime);
    XSync(dis, False);
}

static int until(double end, int (*cond)(void *), void *arg)
{
    while (now() < end) {
        if (cond(arg))
            return 1;
        pause_briefly();
    }
    return 0;
}

struct edit_state {
    const char *log;
    Window dm, panel;
};

static int panel_open(void *a)
{
    struct edit_state *s = a;
    return (s->panel = find_named("Brevix File Window", 1)) != 0;
}
static int panel_keys(void *a) { return keys_reach(((struct edit_state *)a)->panel); }
static int loaded(void *a)
{
    struct edit_state *s = a;
    XWindowAttributes wa;
    /* the canvas has the design, designmain's wait panel is gone and
       designfile's panel hidden */
    return log_event(s->log, "canvasedit", "loaded") && !find_window(300, 105) &&
           !viewable(s->panel, &wa);
}
static int question(void *a) { (void)a; return find_window(400, 200) != 0; }
static int panel_back(void *a)
{
    XWindowAttributes wa;
    return !find_window(400, 200) && viewable(((struct edit_state *)a)->panel, &wa);
}
static int ended(void *a)
{
    struct edit_state *s = a;
    XWindowAttributes wa;
    return log_event(s->log, "canvasedit", "exit") && !find_window(300, 105) &&
           viewable(s->dm, &wa) && load_drawn(s->dm, &wa);
}

/* Load a design and save it over itself, ending the editing.  0 when
   done, 1 with a line on standard error when a step did not come. */
static int edit(Window w, const char *log, const char *name)
{
    struct edit_state s = {log, w, 0};
    XWindowAttributes a;
    double end = now() + 60;
    int rx, ry;
    XGetWindowAttributes(dis, w, &a);
    click(w, 85, 49 * a.height / 740);  /* LOAD */
    if (!until(end, panel_open, &s)) {
        fprintf(stderr, "builder-driver: designfile's panel did not show\n");
        return 1;
    }
    root_xy(s.panel, 700, 300, &rx, &ry);
    XTestFakeMotionEvent(dis, -1, rx, ry, CurrentTime);
    XSync(dis, False);
    if (!until(end, panel_keys, &s)) {
        fprintf(stderr, "builder-driver: designfile's panel did not take the keyboard\n");
        return 1;
    }
    for (const char *c = name; *c; c++)
        tap(*c == '.' ? XK_period : *c == '_' ? XK_minus : (KeySym)(unsigned char)*c);
    tap(XK_Return);
    if (!until(end, loaded, &s)) {
        fprintf(stderr, "builder-driver: the design did not reach the canvas\n");
        return 1;
    }
    /* SAVE; a press that comes while designmain still ends the load's
       wait is not taken, so the user presses again */
    int asked = 0;
    while (!asked && now() < end) {
        click(w, 85, 49 * a.height / 740);
        double again = now() + 5;
        asked = until(again < end ? again : end, question, &s);
    }
    if (!asked) {
        fprintf(stderr, "builder-driver: the save question did not show\n");
        return 1;
    }
    Window q = find_window(400, 200);
    click(q, 270, 140);  /* end the editing */
    if (!until(end, panel_back, &s)) {
        fprintf(stderr, "builder-driver: the ways to save did not show\n");
        return 1;
    }
    click(s.panel, 100, 156);  /* write over the design */
    click(s.panel, 690, 85);   /* execute */
    if (!until(end, ended, &s)) {
        fprintf(stderr, "builder-driver: the editing did not end\n");
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    int is_edit = argc == 4 && strcmp(argv[1], "edit") == 0;
    if (!is_edit &&
        (argc != 3 || (strcmp(argv[1], "load") != 0 && strcmp(argv[1], "quit") != 0))) {
        fprintf(stderr, "usage: builder-driver load|quit PEERLOG, or edit PEERLOG NAME\n");
        return 2;
    }
    dis = XOpenDisplay(NULL);
    if (!dis) {
        fprintf(stderr, "builder-driver: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore);
    double end = now() + 60;
    Window w = 0;
    XWindowAttributes a;
    /* viewable, and moved from outside the screen to its right edge */
    for (;;) {
        int rx = 0, ry = 0;
        if ((w = dm_window(argv[2])) && viewable(w, &a)) {
            root_xy(w, 0, 0, &rx, &ry);
            if (rx < DisplayWidth(dis, DefaultScreen(dis)))
                break;
        }
        if (now() >= end) {
            w = 0;
            break;
        }
        pause_briefly();
    }
    if (!w) {
        fprintf(stderr, "builder-driver: designmain's window did not show\n");
        return 1;
    }
    if (strcmp(argv[1], "load") == 0) {
        while (now() < end && !(registered(argv[2]) && viewable(w, &a) && load_drawn(w, &a)))
            pause_briefly();
        if (now() >= end) {
            fprintf(stderr, "builder-driver: the LOAD button did not show\n");
            return 1;
        }
        return 0;
    }
    if (is_edit) {
        int r = edit(w, argv[2], argv[3]);
        XCloseDisplay(dis);
        return r;
    }
    click(w, 8, 8);
    Window ex = 0;
    while (now() < end && !(ex = find_window(400, 200)))
        pause_briefly();
    if (!ex) {
        fprintf(stderr, "builder-driver: the exit panel did not show\n");
        return 1;
    }
    /* designmain moves the pointer to the panel's centre once it is open:
       a click before that move lands would be moved with it */
    for (;;) {
        Window rr, cc;
        int rx, ry, wx = -1, wy = -1;
        unsigned m;
        if (XQueryPointer(dis, ex, &rr, &cc, &rx, &ry, &wx, &wy, &m) && wx == 200 && wy == 100)
            break;
        if (now() >= end) {
            fprintf(stderr, "builder-driver: the exit panel did not take the pointer\n");
            return 1;
        }
        pause_briefly();
    }
    click(ex, 200 + 60, 120 + 20);
    XCloseDisplay(dis);
    return 0;
}
