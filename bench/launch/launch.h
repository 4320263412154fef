/*
 * launch.h - what the two start-up programs of the launch benchmark share:
 * the panel, the 1000 push buttons with text labels and their colours, and
 * the report a program prints about itself after its first paint when it is
 * run with --check (a digest of its window's pixels and its resident set).
 */
#ifndef BREVIX_BENCH_LAUNCH_H
#define BREVIX_BENCH_LAUNCH_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define LAUNCH_BUTTONS 1000
#define LAUNCH_COLUMNS 25
#define LAUNCH_BW 48                /* button width, height and bevel */
#define LAUNCH_BH 22
#define LAUNCH_WH 2
#define LAUNCH_W (LAUNCH_COLUMNS * LAUNCH_BW)
#define LAUNCH_H (LAUNCH_BUTTONS / LAUNCH_COLUMNS * LAUNCH_BH)

/* The toolkit's colour strings and the same colours in X notation. */
#define LAUNCH_BG "#255255255"
#define LAUNCH_FACE "#192192192"
#define LAUNCH_LIGHT "#255255255"
#define LAUNCH_DARK "#128128128"
#define LAUNCH_TEXT "#000000000"
#define LAUNCH_X_FACE "#c0c0c0"
#define LAUNCH_X_DARK "#808080"

/* The font of the labels: the toolkit's small single-byte font here. */
#define LAUNCH_FONT "rk14"

static inline void launch_place(int i, int *x, int *y)
{
    *x = i % LAUNCH_COLUMNS * LAUNCH_BW;
    *y = i / LAUNCH_COLUMNS * LAUNCH_BH;
}

static inline void launch_label(int i, char *buf, size_t size)
{
    snprintf(buf, size, "B%03d", i);
}

/* Resident set size in kB, from /proc/self/status; -1 when unknown. */
static inline long launch_rss(void)
{
    FILE *fp = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    if (!fp)
        return -1;
    while (fgets(line, sizeof line, fp))
        if (sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    fclose(fp);
    return kb;
}

/* Print "digest <hex> rss <kB>": FNV-1a over the window's pixel values. */
static inline void launch_report(Display *d, Window w)
{
    long rss = launch_rss();
    XImage *im;
    uint64_t hash = 1469598103934665603ull;
    int i, j, k;
    XSync(d, False);
    im = XGetImage(d, w, 0, 0, LAUNCH_W, LAUNCH_H, AllPlanes, ZPixmap);
    if (im) {
        for (j = 0; j < LAUNCH_H; j++)
            for (i = 0; i < LAUNCH_W; i++) {
                unsigned long p = XGetPixel(im, i, j);
                for (k = 0; k < 4; k++) {
                    hash ^= (p >> (8 * k)) & 0xff;
                    hash *= 1099511628211ull;
                }
            }
        XDestroyImage(im);
    }
    printf("digest %016llx rss %ld\n", (unsigned long long)hash, rss);
    fflush(stdout);
}

#endif
