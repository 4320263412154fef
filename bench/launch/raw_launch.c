/*
 * raw_launch.c - the launch benchmark's baseline: a plain Xlib program
 * that draws the same pixels as kit_launch (a window with 1000 raised
 * buttons: face, light and dark bevels, a centred label) and ends after
 * its first full paint.  With --check it prints a digest of the painted
 * window and its resident set before it ends.
 *
 * With --load followed by font names it first loads those fonts as the
 * toolkit's start-up must (XLoadQueryFont, which gives a font slot's
 * XFontStruct); with --open instead it only opens them, in the cheapest
 * way Xlib has (XLoadFont, a request without a reply).  The benchmark
 * passes the fonts that the toolkit's start-up loaded.  The label font,
 * when it is among them, is the one loaded there.
 */
#include "launch.h"

#include <stdlib.h>

static unsigned long colour(Display *d, const char *spec)
{
    XColor c;
    Colormap cmap = DefaultColormap(d, DefaultScreen(d));
    if (!XParseColor(d, cmap, spec, &c) || !XAllocColor(d, cmap, &c))
        return BlackPixel(d, DefaultScreen(d));
    return c.pixel;
}

int main(int argc, char **argv)
{
    int check = argc > 1 && strcmp(argv[1], "--check") == 0;
    Display *d = XOpenDisplay(NULL);
    XFontStruct *f = NULL;
    if (!d)
        return 2;
    int first = check ? 2 : 1;
    int load = first < argc && strcmp(argv[first], "--load") == 0;
    int open = first < argc && strcmp(argv[first], "--open") == 0;
    for (int i = first + 1; (load || open) && i < argc; i++)
        if (!f && strcmp(argv[i], LAUNCH_FONT) == 0) {
            if (!(f = XLoadQueryFont(d, argv[i])))
                return 2;
        } else if (open) {
            XLoadFont(d, argv[i]);
        } else if (!XLoadQueryFont(d, argv[i])) {
            return 2;
        }
    int scr = DefaultScreen(d);
    unsigned long white = WhitePixel(d, scr), black = BlackPixel(d, scr);
    unsigned long face = colour(d, LAUNCH_X_FACE), dark = colour(d, LAUNCH_X_DARK);
    if (!f)
        f = XLoadQueryFont(d, LAUNCH_FONT);
    if (!f)
        return 2;
    /* the cell of a fixed-width font and where its baseline starts */
    int lb = f->min_bounds.lbearing;
    int fw = lb < 0 ? f->max_bounds.rbearing : f->max_bounds.rbearing - lb;
    int fh = f->max_bounds.ascent + f->max_bounds.descent;
    int ox = lb < 0 ? 0 : -lb, oy = f->max_bounds.ascent;

    XSetWindowAttributes a;
    a.background_pixel = white;
    a.override_redirect = True;
    a.event_mask = ExposureMask;
    Window w = XCreateWindow(d, RootWindow(d, scr), 0, 0, LAUNCH_W, LAUNCH_H, 0, CopyFromParent,
                             InputOutput, CopyFromParent,
                             CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
    GC gc = XCreateGC(d, w, 0, NULL);
    XSetFont(d, gc, f->fid);
    XMapWindow(d, w);
    XEvent e;
    do
        XNextEvent(d, &e);
    while (e.type != Expose);

    for (int i = 0; i < LAUNCH_BUTTONS; i++) {
        int x, y, wd = LAUNCH_BW, h = LAUNCH_BH, wh = LAUNCH_WH;
        char label[8];
        launch_place(i, &x, &y);
        launch_label(i, label, sizeof label);
        XSetForeground(d, gc, face);
        XFillRectangle(d, w, gc, x + wh, y + wh, wd - 2 * wh, h - 2 * wh);
        XPoint tl[6] = {{x, y + h}, {x, y}, {x + wd, y}, {x + wd - wh, y + wh},
                        {x + wh, y + wh}, {x + wh, y + h - wh}};
        XSetForeground(d, gc, white);
        XFillPolygon(d, w, gc, tl, 6, Complex, CoordModeOrigin);
        XPoint br[6] = {{x, y + h}, {x + wd, y + h}, {x + wd, y}, {x + wd - wh, y + wh},
                        {x + wd - wh, y + h - wh}, {x + wh, y + h - wh}};
        XSetForeground(d, gc, dark);
        XFillPolygon(d, w, gc, br, 6, Complex, CoordModeOrigin);
        int n = (int)strlen(label);
        int left = x + (wd - n * fw) / 2, top = y + (h - (fh + 1) + 1) / 2;
        XSetForeground(d, gc, black);
        XDrawString(d, w, gc, left + ox, top + oy, label, n);
    }
    XSync(d, False);
    if (check)
        launch_report(d, w);
    XCloseDisplay(d);
    return 0;
}
