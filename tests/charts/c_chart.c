/*
 * c_chart.c - a chart application written in C, built with cc against the
 * installed headers and linked with chartent.o chartdsp.o -lkitwin -lX11
 * -lXext -lwnn -lm, with its own pr_malloc.
 *
 * It enters a line chart of 5 values into a back-buffered panel, then
 * prints the points of the line the chart built ("point X Y FLAG"), the
 * pixel read back at each ("pixel X Y RRGGBB"), and "done".
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <KITWIN/TK.h>
#include <KITWIN/TKgraph.h>

static Ktpanel panel = {
    KWORK + 100, 0, 0, 300, 200, 0, 0, 0, 0,
    "c_chart", NULL, NULL, "#255255255", "#000000000", NULL, 68
};

static int values[5] = {100, 0, 50, 75, 33};

/* columns 20..219, rows 21 (max 100) to 120 (min 0) */
static Ktgrline chart = {
    {1, NULL, 0, NULL}, 20, 120, 200, 100, 100, 0, 40, 0, "#255000000", 5, values
};

static Ktgrcnt context;

void *pr_malloc(size_t size)
{
    void *p = calloc(1, size ? size : 1);
    if (p == NULL) {
        fprintf(stderr, "out of memory\n");
        exit(3);
    }
    return p;
}

static int shown;

static int first_expose(Ktcore *core)
{
    (void)core;
    shown = 1;
    return 2;
}

int main(void)
{
    Ktroot *root = TKinit();
    Ktcore *core;
    Ktline *line;
    Ktptgr *pt;
    XImage *im;
    int i;

    if (root == NULL)
        return 2;
    core = TKopen(root, 0, &panel);
    if (core == NULL)
        return 2;
    TKnotify(core, KVABL, (KTfunc)first_expose);
    while (!shown && TKevent(root) != 1)
        ;
    context.core = core;
    context.back = KTGRNOBACK;
    TKgrentry(&context, 0, &chart, 0);
    if (chart.hed.id == NULL || chart.hed.obj == NULL || chart.hed.obj[0] == NULL)
        return 4;
    line = (Ktline *)chart.hed.obj[0];
    pt = (Ktptgr *)line->pt;
    XSync(root->dis, False);
    im = XGetImage(root->dis, core->draw, 0, 0, 300, 200, AllPlanes, ZPixmap);
    if (im == NULL)
        return 5;
    for (i = 0; i < line->pc; i++) {
        printf("point %d %d %d\n", pt[i].x, pt[i].y, pt[i].flg);
        printf("pixel %d %d %06lx\n", pt[i].x, pt[i].y,
               XGetPixel(im, pt[i].x, pt[i].y) & 0xFFFFFF);
    }
    XDestroyImage(im);
    printf("done\n");
    fflush(stdout);
    TKexit(root);
    return 0;
}
