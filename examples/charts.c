/*
 * charts.c - the chart objects on one panel: a line chart, two step
 * charts, marker line charts upright and on their side, zone-coloured
 * line charts upright and on their side and a line in colour bands,
 * drawn over framed, ruled backgrounds with captions.  A timer process ticks five times
 * a second; each tick moves every series on by one value and redraws the
 * background and all charts.
 *
 * With KIT_EXAMPLE_ONESHOT set it prints "ready" once the panel has been
 * drawn and the series have moved a few ticks, and ends when its standard
 * input closes (the screenshot script uses this); otherwise it runs until
 * the panel is closed.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "TK.h"
#include "TKgraph.h"

#define TICK_MESSAGE 1
#define CELLS 8
#define CELL_W 180
#define CELL_H 200

void *pr_malloc(size_t size)
{
    void *p = calloc(1, size ? size : 1);
    if (p == NULL) {
        fprintf(stderr, "charts: out of memory\n");
        exit(1);
    }
    return p;
}

static Ktpanel chart_panel = {
    KPROC,                  /* type */
    40, 40, 780, 500,       /* wx, wy, ww, wh */
    2,                      /* bw */
    1, 1, 1,                /* fle, flt, fli */
    "charts",               /* apl */
    "Brevix charts",        /* title */
    NULL,                   /* isym */
    "#208208208",           /* bg */
    "#000000000",           /* bd */
    "#160160160",           /* tl */
    68                      /* cid */
};

/* Cell i's top left corner. */
static int cell_x(int i) { return 10 + (i % 4) * (CELL_W + 10); }
static int cell_y(int i) { return 44 + (i / 4) * (CELL_H + 30); }

/* ---- the series ---- */

static unsigned long seed = 12345;

static int next_random(int range)
{
    seed = seed * 1103515245UL + 12345UL;
    return (int)((seed >> 16) % (unsigned long)range);
}

/* One series: its values in [lo, hi] walk a little at each step. */
struct Series {
    int n;          /* values */
    int pairs;      /* 1: (value, pen) pairs */
    int lo, hi;     /* the walk stays in [lo, hi] */
    int gaps;       /* pens 0 and 2 now and then */
    int level;
    int data[64];
};

static struct Series series[CELLS];

static void step_series(struct Series *s)
{
    int stride = s->pairs ? 2 : 1;
    int pen = 1;
    memmove(s->data, s->data + stride, sizeof(int) * (size_t)(stride * (s->n - 1)));
    s->level += next_random(25) - 12;
    if (s->level < s->lo)
        s->level = 2 * s->lo - s->level;
    if (s->level > s->hi)
        s->level = 2 * s->hi - s->level;
    if (s->gaps) {
        int r = next_random(12);
        pen = r == 0 ? 0 : r == 1 ? 2 : 1;
    }
    s->data[stride * (s->n - 1)] = s->level;
    if (s->pairs)
        s->data[stride * (s->n - 1) + 1] = pen;
}

static void init_series(struct Series *s, int n, int pairs, int lo, int hi, int gaps)
{
    int i;
    s->n = n;
    s->pairs = pairs;
    s->lo = lo;
    s->hi = hi;
    s->gaps = gaps;
    s->level = (lo + hi) / 2;
    for (i = 0; i < n; i++)
        step_series(s);
}

/* ---- the charts ---- */

static Ktgrcnt context;
static Ktgrline line_chart, step_chart, pen_chart;
static Ktgrline2 marker_chart, side_marker_chart;
static Ktgrline3 zone_chart, side_zone_chart, band_chart;
static Ktgrhed *all_charts[CELLS + 1];

/* Bands inside cell i: columns x .. x + 159, rows y - 179 .. y. */
static void band(int i, int *x, int *y)
{
    *x = cell_x(i) + 10;
    *y = cell_y(i) + 189;
}

static void set_line(Ktgrline *d, int kind, int i, int step, char *col)
{
    int x, y;
    band(i, &x, &y);
    d->hed.kind = kind;
    d->x = x;
    d->y = y;
    d->w = 160;
    d->h = kind == 1 ? 180 : 179;
    d->max = 100;
    d->min = 0;
    d->step = step;
    d->ptn = kind == 1 ? 2 << 16 : 0;
    d->col = col;
    d->n = series[i].n;
    d->data = series[i].data;
}

static void set_line2(Ktgrline2 *d, int kind, int i, int mark, char *col, char *mcol)
{
    int x, y;
    band(i, &x, &y);
    d->hed.kind = kind;
    d->x = x;
    d->y = kind == 11 ? y : y - 179;
    d->w = 160;
    d->h = 180;
    d->max = 100;
    d->min = 0;
    d->mark = mark;
    d->mcol = mcol;
    d->xmode = 1;
    d->step = 16;
    d->ptn = 0;
    d->col = col;
    d->n = series[i].n;
    d->data = series[i].data;
}

static char kHigh[] = "#220040040", kMid[] = "#040080200", kLow[] = "#030150060";

static void set_line3(Ktgrline3 *d, int kind, int i)
{
    int x, y;
    band(i, &x, &y);
    d->hed.kind = kind;
    d->x = x;
    d->y = kind == 20 ? y - 179 : y;
    d->w = 160;
    d->h = 180;
    d->max = 100;
    d->min = 0;
    d->high = 70;
    d->low = 30;
    d->step = 8;
    d->ptn = 2 << 16;
    d->col = kMid;
    d->hptn = 2 << 16;
    d->hcol = kHigh;
    d->lptn = 2 << 16;
    d->lcol = kLow;
    d->n = series[i].n;
    d->data = series[i].data;
}

/* ---- the background: a framed white box and light rules per cell ---- */

static Ktrect boxes[CELLS];
static Ktkei rules[CELLS];
static Ktobj *background[2 * CELLS + 1];
/* spacings of the threshold rules: rows 53 and 125 below the top of
   the zone chart, columns 47 and 112 right of the side one */
static int zone_rows[2] = {72, 0}, zone_columns[2] = {65, 0};

static void set_background(void)
{
    int i, k = 0;
    for (i = 0; i < CELLS; i++) {
        int side = i == 4 || i == 6;
        Ktrect *b = &boxes[i];
        Ktkei *r = &rules[i];
        b->hed.type = KORECT;
        b->hed.flag = 1;
        b->mode = 2;
        b->x = cell_x(i);
        b->y = cell_y(i);
        b->w = CELL_W;
        b->h = CELL_H;
        b->wh = 1;
        b->c1 = "#255255255";
        b->c2 = "#096096096";
        b->c3 = "#096096096";
        r->hed.type = KOKEI;
        r->hed.flag = 1;
        r->func = GXcopy;
        r->ptn = 0;
        r->col = "#200200200";
        if (side) {
            r->mode = 1;            /* upright rules across the values */
            r->x = cell_x(i) + 10;
            r->y = cell_y(i) + 10;
            r->len = 179;
            r->lc = 5;
            r->delta = 40;
        } else {
            r->mode = 0;
            r->x = cell_x(i) + 10;
            r->y = cell_y(i) + 10;
            r->len = 159;
            r->lc = 5;
            r->delta = 45;
        }
        if (i == 5 || i == 6) {
            /* the zone charts: rules on their thresholds only */
            r->mode = i == 5 ? 2 : 3;
            r->lc = 2;
            if (i == 5) {
                r->y = cell_y(i) + 10 + 53;
                r->delta = (long)zone_rows;
            } else {
                r->x = cell_x(i) + 10 + 47;
                r->delta = (long)zone_columns;
            }
        }
        background[k++] = &b->hed;
        background[k++] = &r->hed;
    }
    background[k] = NULL;
}

/* ---- captions above the cells ---- */

static char *names[CELLS] = {
    "1: line", "10: step chart", "14: steps with pens", "11: markers",
    "19: markers, on the side", "13: zones", "20: zones, on the side", "26: colour bands"
};
static Kttext captions[CELLS];
static Ktobj *caption_objects[CELLS + 1];

static void set_captions(void)
{
    int i;
    for (i = 0; i < CELLS; i++) {
        Kttext *t = &captions[i];
        t->hed.type = KOTEXT;
        t->hed.flag = 1;
        t->mode = 0;            /* plain text, no background */
        t->x = cell_x(i) + 2;
        t->y = cell_y(i) - 18;
        t->c = 30;
        t->l = 1;
        t->fc = "#000000000";
        t->bc = "#208208208";
        t->font = 0;
        t->text = names[i];
        caption_objects[i] = &t->hed;
    }
    caption_objects[CELLS] = NULL;
}

/* ---- the loop ---- */

static int ticks;

static int on_message(Ktcore *core, int id, Window from, char *data)
{
    int i;
    (void)core;
    (void)from;
    (void)data;
    if (id != TICK_MESSAGE)
        return 0;
    for (i = 0; i < CELLS; i++)
        step_series(&series[i]);
    TKgrdisplayAll(&context, 1);
    ticks++;
    return 2;   /* hand control back to main, which counts the ticks */
}

int main(void)
{
    struct timeval period = {0, 200000};
    Ktroot *root;
    Ktcore *core;
    XID timer;

    root = TKinit();
    if (root == NULL) {
        fprintf(stderr, "charts: cannot open the display\n");
        return 1;
    }
    core = TKopen(root, 0, &chart_panel);
    if (core == NULL) {
        TKexit(root);
        return 1;
    }

    init_series(&series[0], 21, 0, -15, 115, 0);   /* line: leaves the band now and then */
    init_series(&series[1], 10, 0, 5, 95, 0);      /* step chart */
    init_series(&series[2], 10, 1, 5, 95, 1);      /* step chart with pens */
    init_series(&series[3], 11, 1, -10, 110, 1);   /* markers */
    init_series(&series[4], 11, 1, 0, 100, 0);     /* markers on the side */
    init_series(&series[5], 21, 1, 0, 100, 0);     /* zones */
    init_series(&series[6], 21, 1, 0, 100, 0);     /* zones on the side */
    init_series(&series[7], 21, 1, -10, 110, 0);   /* bands */
    set_line(&line_chart, 1, 0, 8, "#000000200");
    set_line(&step_chart, 10, 1, 16, "#000120000");
    set_line(&pen_chart, 14, 2, 16, "#128000160");
    set_line2(&marker_chart, 11, 3, (6 << 16) | 2, "#200000000", "#255140000");
    set_line2(&side_marker_chart, 19, 4, (7 << 16) | 4, "#000000160", "#000160160");
    side_marker_chart.step = 17;
    set_line3(&zone_chart, 13, 5);
    set_line3(&side_zone_chart, 20, 6);
    side_zone_chart.step = 9;
    set_line3(&band_chart, 26, 7);
    band_chart.ptn = 2 << 16;
    all_charts[0] = &line_chart.hed;
    all_charts[1] = &step_chart.hed;
    all_charts[2] = &pen_chart.hed;
    all_charts[3] = &marker_chart.hed;
    all_charts[4] = &side_marker_chart.hed;
    all_charts[5] = &zone_chart.hed;
    all_charts[6] = &side_zone_chart.hed;
    all_charts[7] = &band_chart.hed;
    all_charts[8] = NULL;

    set_background();
    TKentry(core, KARRAY, background);
    set_captions();
    TKentry(core, KARRAY, caption_objects);
    context.core = core;
    context.back = background;
    TKgrentry(&context, 1, all_charts, 0);

    TKnotify(core, KMESG, (KTfunc)on_message);
    timer = TKtm_create();
    if (timer != 0)
        TKtm_set(timer, 1, core->kit, TICK_MESSAGE, &period, 0);

    if (getenv("KIT_EXAMPLE_ONESHOT")) {
        char buf[64];
        while (ticks < 5 && TKevent(root) != 1)
            ;
        XSync(root->dis, False);
        printf("ready\n");
        fflush(stdout);
        while (read(0, buf, sizeof buf) > 0)
            ;
    } else {
        while (TKevent(root) != 1)
            ;
    }
    if (timer != 0)
        TKtm_delete(timer);
    TKexit(root);
    return 0;
}
