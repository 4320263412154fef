/*
 * builder-driver.c - takes the builder through a session on an X server
 * for make run: waits until designmain shows its LOAD button, and ends
 * designmain as a user does (its close box, then the exit panel's
 * "終　了"), with XTest.
 *
 *   builder-driver load PEERLOG   wait (at most 60 s) for the LOAD button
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

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "load") != 0 && strcmp(argv[1], "quit") != 0)) {
        fprintf(stderr, "usage: builder-driver load|quit PEERLOG\n");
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
