/*
 * charts.c - the chart objects on one panel: a line chart, two step
 * charts, marker line charts upright and on their side, zone-coloured
 * line charts upright and on their side and a line in colour bands; bars
 * plain and patterned, from 0 and from a zero line, standing and lying;
 * cylinders and stacked cylinders; stacked bars of unsigned and of signed
 * parts; pies, one with pulled-out slices; an indicator moving its
 * pointer along a scale; an area chart, stacked areas and a radar chart
 * with labelled axes; all drawn over framed, ruled backgrounds with
 * captions: every chart kind.  A timer
 * process ticks five times a second; each tick moves every series on by
 * one value and redraws the background and all charts.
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
#define CELLS 26
#define LINE_CELLS 8
#define COLUMNS 6
#define CELL_W 180
#define CELL_H 140
#define BAND_W 160
#define BAND_H 120
#define BARS 5          /* bars, cylinders or stacks per cell */
#define PARTS 3         /* parts per stack */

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
    20, 20, 1160, 890,      /* wx, wy, ww, wh */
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
static int cell_x(int i) { return 10 + (i % COLUMNS) * (CELL_W + 10); }
static int cell_y(int i) { return 44 + (i / COLUMNS) * (CELL_H + 30); }

/* Cells whose charts lie (values along x). */
static int lying(int i)
{
    return i == 4 || i == 6 || i == 9 || i == 11 || i == 13 || i == 15 || i == 17 || i == 19;
}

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
static Ktgrhed *all_charts[LINE_CELLS + 12 * BARS + 6 + 1];

/* Bands inside cell i: columns x .. x + BAND_W - 1, rows y - BAND_H + 1
   .. y. */
static void band(int i, int *x, int *y)
{
    *x = cell_x(i) + 10;
    *y = cell_y(i) + 10 + BAND_H - 1;
}

static void set_line(Ktgrline *d, int kind, int i, int step, char *col)
{
    int x, y;
    band(i, &x, &y);
    d->hed.kind = kind;
    d->x = x;
    d->y = y;
    d->w = BAND_W;
    d->h = kind == 1 ? BAND_H : BAND_H - 1;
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
    d->y = kind == 11 ? y : y - BAND_H + 1;
    d->w = BAND_W;
    d->h = BAND_H;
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
    d->y = kind == 20 ? y - BAND_H + 1 : y;
    d->w = BAND_W;
    d->h = BAND_H;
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

/* ---- bars, cylinders and stacks: BARS per cell, from the cell's series ---- */

static Ktgrbar bar6[BARS], bar12[BARS];
static Ktgrbar2 bar16[BARS], bar24[BARS];
static Ktgrencyu1 cyl8[BARS], cyl22[BARS];
static Ktgrencyu2 cyl9[BARS], cyl23[BARS];
static Ktgrtumi stack7[BARS], stack21[BARS];
static Ktgrtumi2 stack17[BARS], stack25[BARS];
static Ktgrdt parts9[BARS][PARTS], parts23[BARS][PARTS], parts7[BARS][PARTS],
    parts21[BARS][PARTS];
static Ktgrndt parts17[BARS][PARTS], parts25[BARS][PARTS];
static char *bar_colours[PARTS] = {"#200060040", "#240180040", "#040100200"};

/* The area of cell i as the bar kinds take it: x, the base row (standing)
   or the top row (lying), and the slot of each position. */
static void bar_area(int i, int *x, int *y, int *bw, int *gap)
{
    band(i, x, y);
    if (lying(i))
        *y -= BAND_H - 1;
    *bw = lying(i) ? 16 : 20;
    *gap = lying(i) ? 8 : 12;
}

#define SET_AREA(d, kind_, i, sub_, max_, min_)                                  \
    do {                                                                         \
        int x_, y_, bw_, gap_;                                                   \
        bar_area(i, &x_, &y_, &bw_, &gap_);                                      \
        (d)->hed.kind = (kind_);                                                 \
        (d)->sub = (sub_);                                                       \
        (d)->x = x_;                                                             \
        (d)->y = y_;                                                             \
        (d)->w = BAND_W;                                                         \
        (d)->h = BAND_H;                                                         \
        (d)->max = (max_);                                                       \
        (d)->min = (min_);                                                       \
        (d)->bw = bw_;                                                           \
        (d)->gap = gap_;                                                         \
        (d)->depth = 8;                                                          \
    } while (0)

static void set_bars(void)
{
    int j, k;
    for (j = 0; j < BARS; j++) {
        SET_AREA(&bar6[j], 6, 8, 1, 100, 0);
        SET_AREA(&bar16[j], 16, 9, 5, 100, 0);
        SET_AREA(&bar12[j], 12, 10, 2, 50, -50);
        SET_AREA(&bar24[j], 24, 11, 4, 50, -50);
        SET_AREA(&cyl8[j], 8, 12, 0, 100, 0);
        SET_AREA(&cyl22[j], 22, 13, 1, 50, -50);
        SET_AREA(&cyl9[j], 9, 14, 0, 100, 0);
        SET_AREA(&cyl23[j], 23, 15, 1, 60, -60);
        SET_AREA(&stack7[j], 7, 16, 2, 100, 0);
        SET_AREA(&stack17[j], 17, 17, 5, 100, 0);
        SET_AREA(&stack21[j], 21, 18, 1, 60, -60);
        SET_AREA(&stack25[j], 25, 19, 4, 60, -60);
        bar6[j].angle = bar16[j].angle = bar12[j].angle = bar24[j].angle = 45.0;
        stack7[j].angle = stack17[j].angle = stack21[j].angle = stack25[j].angle = 45.0;
        cyl8[j].depth = cyl22[j].depth = cyl9[j].depth = cyl23[j].depth = 6;
        bar6[j].pos = bar16[j].pos = bar12[j].pos = bar24[j].pos = j + 1;
        cyl8[j].pos = cyl22[j].pos = cyl9[j].pos = cyl23[j].pos = j + 1;
        stack7[j].pos = stack17[j].pos = stack21[j].pos = stack25[j].pos = j + 1;
        bar6[j].col = bar12[j].col = "#200060040";
        cyl8[j].col = "#040140200";
        cyl22[j].col = "#200140040";
        bar16[j].ptn = bar24[j].ptn = j % 4;
        bar16[j].pf = bar24[j].pf = "#040100200";
        bar16[j].pb = bar24[j].pb = "#255255255";
        cyl9[j].cnt = cyl23[j].cnt = PARTS;
        stack7[j].cnt = stack17[j].cnt = stack21[j].cnt = stack25[j].cnt = PARTS;
        cyl9[j].data = parts9[j];
        cyl23[j].data = parts23[j];
        stack7[j].data = parts7[j];
        stack21[j].data = parts21[j];
        stack17[j].data = parts17[j];
        stack25[j].data = parts25[j];
        for (k = 0; k < PARTS; k++) {
            parts9[j][k].col = parts23[j][k].col = bar_colours[k];
            parts7[j][k].col = parts21[j][k].col = bar_colours[k];
            parts17[j][k].ptn = parts25[j][k].ptn = k == 0 ? -1 : k + 1;
            parts17[j][k].pf = parts25[j][k].pf = bar_colours[k];
            parts17[j][k].pb = parts25[j][k].pb = "#255255255";
        }
    }
}

/* The values of cell i's bar or part j, k from its series. */
static int value(int i, int j, int k) { return series[i].data[j * PARTS + k]; }

static void update_bars(void)
{
    int j, k;
    for (j = 0; j < BARS; j++) {
        bar6[j].val = value(8, j, 0);
        bar16[j].val = value(9, j, 0);
        bar12[j].val = value(10, j, 0);
        bar24[j].val = value(11, j, 0);
        cyl8[j].val = value(12, j, 0);
        cyl22[j].val = value(13, j, 0);
        for (k = 0; k < PARTS; k++) {
            parts9[j][k].val = value(14, j, k);
            parts23[j][k].val = value(15, j, k);
            parts7[j][k].val = value(16, j, k);
            parts17[j][k].val = value(17, j, k);
            parts21[j][k].val = value(18, j, k);
            parts25[j][k].val = value(19, j, k);
        }
    }
}

/* ---- pies and the indicator ---- */

#define PIE_SLICES 5

static Ktgrarc1 pie5, pie15;
static Ktgrdt pie5_items[PIE_SLICES];
static Ktgrndt2 pie15_items[PIE_SLICES];
static Ktgrindicator meter;
static char *pie_colours[PIE_SLICES] = {"#200060040", "#240180040", "#040100200",
                                        "#040160080", "#160080200"};

static void set_pies(void)
{
    int i;
    pie5.hed.kind = 5;
    pie15.hed.kind = 15;
    pie5.sub = 0;
    pie15.sub = 1;
    pie5.x = cell_x(20) + 30;
    pie15.x = cell_x(21) + 30;
    pie5.y = pie15.y = cell_y(20) + 10;
    pie5.w = pie5.h = pie15.w = pie15.h = 120;
    pie5.cnt = pie15.cnt = PIE_SLICES;
    pie5.data = pie5_items;
    pie15.data = pie15_items;
    for (i = 0; i < PIE_SLICES; i++) {
        pie5_items[i].col = pie_colours[i];
        pie15_items[i].ptn = i == 0 ? -1 : i + 1;
        pie15_items[i].pf = pie_colours[i];
        pie15_items[i].pb = "#255255255";
        pie15_items[i].pull = i == 0;
    }
    /* the indicator: a pointer over the middle rule, 0 at the left end
       of the cell's band and 100 at its right end */
    meter.hed.kind = 18;
    meter.step = 4;
    meter.min = 0;
    meter.max = 100;
    meter.minx = cell_x(22) + 10;
    meter.maxx = cell_x(22) + 10 + BAND_W - 1;
    meter.miny = meter.maxy = cell_y(22) + 10 + BAND_H / 2;
    meter.shape = 2;
}

static void update_pies(void)
{
    int i;
    for (i = 0; i < PIE_SLICES; i++) {
        pie5_items[i].val = series[20].data[i];
        pie15_items[i].val = series[21].data[i];
    }
    meter.val = series[22].data[1];
}

/* ---- area charts and the radar chart ---- */

#define AREA_VALUES 21
#define AREA_SERIES 3
#define AXES 6

static Ktgrarea1 area;
static Ktgrarea2 stacked;
static Ktgrsdt stacked_series[AREA_SERIES];
static Ktgrlader radar;
static char *axis_labels[AXES] = {"cost", "time", "risk", "size", "load", "heat"};
static char *area_fills[AREA_SERIES] = {"#120170230", "#240180040", "#200060040"};

static void set_areas(void)
{
    int i, x, y;
    band(23, &x, &y);
    area.hed.kind = 2;
    area.x = x;
    area.y = y;
    area.w = BAND_W;
    area.h = BAND_H - 1;
    area.max = 100;
    area.min = 0;
    area.step = 8;
    area.c1 = "#120170230";
    area.c2 = "#000060140";
    area.cnt = AREA_VALUES;
    area.data = series[23].data;
    band(24, &x, &y);
    stacked.hed.kind = 3;
    stacked.x = x;
    stacked.y = y;
    stacked.w = BAND_W;
    stacked.h = BAND_H - 1;
    stacked.max = 100;
    stacked.min = 0;
    stacked.step = 8;
    stacked.scnt = AREA_SERIES;
    stacked.cnt = AREA_VALUES;
    stacked.data = stacked_series;
    for (i = 0; i < AREA_SERIES; i++) {
        stacked_series[i].c1 = area_fills[i];
        stacked_series[i].c2 = "#060060060";
        stacked_series[i].data = series[24].data + i * AREA_VALUES;
    }
    /* the radar chart: a square of 84 pixels in the middle of its cell */
    radar.hed.kind = 4;
    radar.x = cell_x(25) + 48;
    radar.y = cell_y(25) + 24;
    radar.size = 84;
    radar.max = 100;
    radar.min = 0;
    radar.ptn = 2 << 16;
    radar.col = "#200040040";
    radar.cnt = AXES;
    radar.lbl = axis_labels;
    radar.data = series[25].data;
}

/* ---- the background: a framed white box and light rules per cell ---- */

static Ktrect boxes[CELLS];
static Ktkei rules[CELLS];
static Ktobj *background[2 * CELLS + 1];
/* spacings of the threshold rules: rows 35 and 83 below the top of
   the zone chart, columns 47 and 112 right of the side one */
static int zone_rows[2] = {48, 0}, zone_columns[2] = {65, 0};

static void set_background(void)
{
    int i, k = 0;
    for (i = 0; i < CELLS; i++) {
        int side = lying(i);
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
            r->len = BAND_H - 1;
            r->lc = 5;
            r->delta = BAND_W / 4;
        } else {
            r->mode = 0;
            r->x = cell_x(i) + 10;
            r->y = cell_y(i) + 10;
            r->len = BAND_W - 1;
            r->lc = 5;
            r->delta = BAND_H / 4;
        }
        if (i == 5 || i == 6) {
            /* the zone charts: rules on their thresholds only */
            r->mode = i == 5 ? 2 : 3;
            r->lc = 2;
            if (i == 5) {
                r->y = cell_y(i) + 10 + 35;
                r->delta = (long)zone_rows;
            } else {
                r->x = cell_x(i) + 10 + 47;
                r->delta = (long)zone_columns;
            }
        }
        if (i == 20 || i == 21 || i == 25)
            r->lc = 0;              /* no rules behind the pies and the radar */
        background[k++] = &b->hed;
        background[k++] = &r->hed;
    }
    background[k] = NULL;
}

/* ---- captions above the cells ---- */

static char *names[CELLS] = {
    "1: line", "10: step chart", "14: steps with pens", "11: markers",
    "19: markers, on the side", "13: zones", "20: zones, on the side", "26: colour bands",
    "6: bars", "16: patterned bars", "12: bars from zero", "24: patterned, from zero",
    "8: cylinders", "22: cylinders from zero", "9: stacked cylinders", "23: signed cylinders",
    "7: stacked bars", "17: patterned stacks", "21: signed stacks", "25: signed, patterned",
    "5: pie", "15: pie, pulled out", "18: indicator", "2: area", "3: stacked areas",
    "4: radar"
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
    update_bars();
    update_pies();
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
    side_marker_chart.step = 11;
    set_line3(&zone_chart, 13, 5);
    set_line3(&side_zone_chart, 20, 6);
    side_zone_chart.step = 6;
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
    init_series(&series[8], BARS * PARTS, 0, 0, 110, 0);      /* bars */
    init_series(&series[9], BARS * PARTS, 0, 0, 110, 0);
    init_series(&series[10], BARS * PARTS, 0, -60, 60, 0);   /* from zero */
    init_series(&series[11], BARS * PARTS, 0, -60, 60, 0);
    init_series(&series[12], BARS * PARTS, 0, 0, 110, 0);     /* cylinders */
    init_series(&series[13], BARS * PARTS, 0, -60, 60, 0);
    init_series(&series[14], BARS * PARTS, 0, 0, 40, 0);      /* stacks */
    init_series(&series[15], BARS * PARTS, 0, -30, 30, 0);
    init_series(&series[16], BARS * PARTS, 0, 0, 40, 0);
    init_series(&series[17], BARS * PARTS, 0, 0, 40, 0);
    init_series(&series[18], BARS * PARTS, 0, -30, 30, 0);
    init_series(&series[19], BARS * PARTS, 0, -30, 30, 0);
    set_bars();
    update_bars();
    {
        int j, k = LINE_CELLS;
        for (j = 0; j < BARS; j++) {
            all_charts[k++] = &bar6[j].hed;
            all_charts[k++] = &bar16[j].hed;
            all_charts[k++] = &bar12[j].hed;
            all_charts[k++] = &bar24[j].hed;
            all_charts[k++] = &cyl8[j].hed;
            all_charts[k++] = &cyl22[j].hed;
            all_charts[k++] = &cyl9[j].hed;
            all_charts[k++] = &cyl23[j].hed;
            all_charts[k++] = &stack7[j].hed;
            all_charts[k++] = &stack17[j].hed;
            all_charts[k++] = &stack21[j].hed;
            all_charts[k++] = &stack25[j].hed;
        }
        init_series(&series[20], PIE_SLICES, 0, 5, 60, 0);   /* pies */
        init_series(&series[21], PIE_SLICES, 0, 5, 60, 0);
        init_series(&series[22], 2, 0, 0, 100, 0);           /* indicator */
        set_pies();
        update_pies();
        all_charts[k++] = &pie5.hed;
        all_charts[k++] = &pie15.hed;
        all_charts[k++] = &meter.hed;
        init_series(&series[23], AREA_VALUES, 0, -15, 115, 0);   /* area: leaves the band */
        init_series(&series[24], AREA_SERIES * AREA_VALUES, 0, 5, 40, 0);   /* stacked */
        init_series(&series[25], AXES, 0, 20, 100, 0);           /* radar */
        set_areas();
        all_charts[k++] = &area.hed;
        all_charts[k++] = &stacked.hed;
        all_charts[k++] = &radar.hed;
        all_charts[k] = NULL;
    }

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
