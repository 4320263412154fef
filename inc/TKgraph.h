/*
 * TKgraph.h - chart objects: the chart context, the descriptor head, the
 * descriptor record of every chart kind, and chart entry and display.
 *
 * An application describes each chart in a descriptor of its own (a kind
 * number in the head, then the kind's fields) and hands descriptors to
 * TKgrentry, which builds ordinary toolkit drawing objects from them and
 * enters them into the context's panel, and later to TKgrdisplay, which
 * recomputes those objects in place from the descriptor's current values
 * and draws them again.  Charts are never removed.
 *
 * Linking: chartent.o and chartdsp.o (always both) beside -lkitwin and
 * -lm.  The application defines pr_malloc below; the chart code keeps
 * every block it gets for the life of the program except scratch arrays,
 * which it releases with free().
 */
#ifndef BREVIX_TKGRAPH_H
#define BREVIX_TKGRAPH_H

#include <stddef.h>
#include "TK.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The allocator the application supplies: a zero-filled block of at least
   size bytes, from the heap free() releases; it must never return NULL
   (ending the program on exhaustion is allowed).  Sizes of 0 occur. */
void *pr_malloc(size_t size);

/* ------------------------------------------------------------------ */
/* Context and descriptor head                                         */
/* ------------------------------------------------------------------ */

struct Ktgrhed;

/* Element of a context's queue of registered charts. */
typedef struct KtgrQ {
    CQhed           hed;  /* queue links */
    struct Ktgrhed *obj;    /* the chart's descriptor */
} KtgrQ;

/* The value of Ktgrcnt.back that means "no background objects". */
#define KTGRNOBACK ((Ktobj **)0xfffffL)

/* Chart context: one per panel that shows charts, owned by the
   application.  que must be empty (zeroed) before the first entry. */
typedef struct Ktgrcnt {
    CQcnt   que;            /* registered charts, in registration order */
    Ktcore *core;           /* panel every chart object is entered into */
    Ktobj **back;           /* NULL-terminated background objects drawn
                               before the charts on a full redisplay, or
                               KTGRNOBACK */
} Ktgrcnt;

/* Head of every descriptor.  The application sets kind and id NULL;
   the library writes the rest. */
typedef struct Ktgrhed {
    int     kind;           /* chart kind number */
    KtgrQ  *id;             /* queue element once entered, else NULL */
    int     flag;           /* 1 after every entry and display; only
                               charts with 1 take part in a full
                               redisplay */
    Ktobj **obj;            /* the toolkit objects built for the chart,
                               NULL-terminated */
} Ktgrhed;

/* ------------------------------------------------------------------ */
/* Descriptors                                                         */
/* ------------------------------------------------------------------ */

/* Kinds 1 (line), 10 (step chart) and 14 (step chart with pen flags).
   The band: columns x to x + w - 1; kind 1 rows y - h + 1 (max) to y
   (min), kinds 10 and 14 rows y - h to y.  data: kinds 1 and 10 n values,
   kind 14 n pairs (value, pen: 0 missing, 1 draw, 2 end the line). */
typedef struct Ktgrline {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    /* x: column of the first value; y: bottom row of the plotting band (rows grow downwards) */
    int     x, y;
    /* w: width of the plotting band in pixels; h: height of the plotting band in pixels */
    int     w, h;
    /* max: the value drawn on the band's top row; min: the value drawn on the band's bottom row */
    int     max, min;
    int     step;           /* pixels between neighbouring values */
    int     ptn;            /* line width << 16 | dash pattern */
    char   *col;            /* line colour */
    int     n;  /* number of values */
    /* kinds 1 and 10: n values; kind 14: n pairs of ints, the value and its pen flag (0 the
       value is missing, 1 draw, 2 end the line at this value) */
    int    *data;
} Ktgrline;
typedef Ktgrline Ktgrchart;
typedef Ktgrline Ktgrchart2;

/* Kinds 11 (line with markers) and 19 (the same turned on its side:
   values along x, the first one on row y).  mark: marker kind in the low
   16 bits (1 outlined circle, 2 filled circle, 3 cross, 4 outlined
   square, 5 filled square), size in pixels in the high 16 bits.  xmode 1:
   data holds n pairs (value, pen) a fixed step apart; 2: n triples
   (value, pen, offset from the origin); 3: n triples (value, pen,
   increment from the previous value). */
typedef struct Ktgrline2 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    /* x: kind 11: column of the first value and left edge of the band, and the origin of
       per-value positions; kind 19: left column of the band, where min lands; y: kind 11:
       bottom row of the band, where min lands; kind 19: row of the first value and top row of
       the band, and the origin of per-value positions */
    int     x, y;
    /* w: width of the band; its last column is x + w - 1; h: height of the band; kind 11: its
       top row is y - h + 1; kind 19: its last row is y + h - 1 */
    int     w, h;
    /* max: kind 11: the value drawn on the top row; kind 19: on the last column; min: kind 11:
       the value drawn on the bottom row; kind 19: on the left column */
    int     max, min;
    /* the marker word: low 16 bits the marker kind, high 16 bits (signed) the marker size in
       pixels. Kinds: 1 outlined circle, 2 filled circle, 3 cross, 4 outlined square, 5 filled
       square; 0 or a size of 0 means no markers; kinds 6 and above make none either */
    int     mark;
    char   *mcol;           /* marker colour */
    /* 1 the values sit at a fixed step; 2 each value carries its position as an offset from the
       origin; 3 each value carries its position as an increment from the previous value */
    int     xmode;
    /* distance between neighbouring values in x mode 1 (not read in x modes 2 and 3) */
    int     step;
    int     ptn;  /* the toolkit's dash and line-width word of the line */
    char   *col;  /* colour string of the line */
    int     n;  /* number of values */
    /* x mode 1: n pairs (value, pen); x modes 2 and 3: n triples (value, pen, position). Pen 0
       marks a missing value, 1 draws on, 2 ends the line at this value */
    int    *data;
} Ktgrline2;
typedef Ktgrline2 Ktgrtline2;

/* Kinds 13 (line in zone colours, one segment object each), 20 (the same
   on its side) and 26 (one line graph in three colour bands).  Values
   above high take hptn and hcol, below low lptn and lcol, the others ptn
   and col.  data holds n pairs (value, pen). */
typedef struct Ktgrline3 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    /* x: kinds 13 and 26: column of the first value and left edge of the band; kind 20: left
       column of the band, where min lands; y: kinds 13 and 26: bottom row of the band, where
       min lands; kind 20: row of the first value and top row of the band */
    int     x, y;
    int     w, h;  /* width and height of the band */
    int     max, min;  /* the value range */
    int     high;  /* the upper threshold value */
    int     low;  /* the lower threshold value */
    /* distance between neighbouring values along the category axis (kind 26 uses its low 16
       bits) */
    int     step;
    /* the toolkit dash and line-width word of the middle zone (kind 26: of the whole line, low
       16 bits the dash pattern, high 16 bits the line width) */
    int     ptn;
    char   *col;  /* colour string of the middle zone */
    int     hptn;  /* dash word and colour of the upper zone (kind 26 reads only hcol) */
    char   *hcol;  /* dash word and colour of the upper zone (kind 26 reads only hcol) */
    int     lptn;  /* dash word and colour of the lower zone (kind 26 reads only lcol) */
    char   *lcol;  /* dash word and colour of the lower zone (kind 26 reads only lcol) */
    /* number of values, at least 1 for kinds 13 and 20 (their result array has 6n - 5 slots) */
    int     n;
    /* n pairs (value, pen); pen 0 marks a missing value, 1 draws on, 2 ends the line at this
       value */
    int    *data;
} Ktgrline3;
typedef Ktgrline3 Ktgrtline3;
typedef Ktgrline3 Ktgrline4;

/* Kind 2 (area): the area under cnt values filled in c1 and outlined in
   c2.  Value i stands on column x + i * step; values right of x + w are
   left out.  The band: rows y - h (max) to y (min, the baseline); the
   outline runs along the band's edges where the values leave it. */
typedef struct Ktgrarea1 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    /* x: the column of the first value and the left end of the baseline; y: the baseline row;
       the value min lands on it */
    int     x, y;
    /* w: the width of the plotting area in pixels; no value is drawn to the right of column x +
       w; h: the height in pixels; the top row of the band is y - h, where the value max lands */
    int     w, h;
    int     max, min;  /* the value band */
    /* the distance in pixels between the columns of neighbouring values; value i stands at
       column x + i x step */
    int     step;
    char   *c1;             /* fill colour */
    char   *c2;             /* outline colour */
    int     cnt;  /* the number of values */
    int    *data;  /* the values */
} Ktgrarea1;

/* One series of kind 3: its fill and outline colours and cnt values. */
typedef struct Ktgrsdt {
    char   *c1;  /* fill colour of the series */
    char   *c2;  /* outline colour of the series */
    int    *data;  /* its cnt values */
} Ktgrsdt;

/* Kind 3 (stacked areas): scnt series of cnt values each, series 0 at
   the bottom; each series is filled between the running totals of the
   series up to it and of those below it.  Band as for kind 2. */
typedef struct Ktgrarea2 {
    Ktgrhed  hed;  /* the descriptor head: kind and the chart's state */
    /* x: the column of the first value and the left end of the baseline; y: the baseline row;
       the value min lands on it */
    int      x, y;
    /* w: the width of the plotting area in pixels; no value is drawn to the right of column x +
       w; h: the height in pixels; the top row of the band is y - h, where the value max lands */
    int      w, h;
    int      max, min;  /* the value band */
    /* the distance in pixels between the columns of neighbouring values; value i stands at
       column x + i x step */
    int      step;
    int      scnt;  /* the number of series, counted from the bottom of the stack */
    int      cnt;  /* the number of values in every series */
    Ktgrsdt *data;  /* the series, series 0 at the bottom of the stack */
} Ktgrarea2;

/* Kind 4 (radar chart): cnt axes from the centre of the square x, y,
   size x size, clockwise from 12 o'clock at 360 / cnt degrees, each with
   the label lbl[i] (NULL: none) beyond its end; a closed line in col
   (ptn as Ktline's) through the value points, value i on axis i at its
   place between min (the centre) and max (the axis end).  Values below
   min are raised to min in data itself; labels are referenced, not
   copied. */
typedef struct Ktgrlader {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     x, y;  /* the top-left corner of the chart's square */
    /* max: the value that reaches the end of an axis; min: the value at the centre; the chart
       requires max greater than min */
    int     max, min;
    int     size;  /* the side of the square, the diameter of the chart */
    /* the dash setting of the data line, copied into its Ktline.ptn (line width in the high 16
       bits, dash pattern in the low 16 bits, as the toolkit reads it) */
    int     ptn;
    char   *col;  /* the colour of the data line */
    int     cnt;  /* the number of axes and values */
    /* the label of each axis; a null entry means no label. The strings are referenced, not
       copied, and must live as long as the chart */
    char  **lbl;
    /* the values. Entry and display raise every value below min to min in this array itself;
       values above max are left as they are */
    int    *data;
} Ktgrlader;

/* One part of a stacked bar or stacked cylinder (kinds 7, 9, 21, 121,
   23) and of a pie (kinds 5, 15).  val is read unsigned by kinds 5, 7,
   15 and 17, signed by the others. */
typedef struct Ktgrdt {
    int     val;  /* the part's value */
    char   *col;  /* its colour string */
} Ktgrdt;

/* One part of a patterned stacked bar (kinds 17 and 25): ptn -1 fills
   solid in pf, otherwise with the toolkit's built-in tile ptn in pf on
   pb. */
typedef struct Ktgrndt {
    int     val;  /* the part's value */
    int     ptn;  /* -1 solid fill in pf, otherwise the built-in tile ptn in pf on pb */
    char   *pf;  /* fill (foreground) colour string */
    char   *pb;  /* background colour string of the tile */
} Ktgrndt;

/* Kinds 6 (bar), 12 and 112 (bar from a zero line; 112 frames the front
   only in sub-kinds 2 and 5).  sub 0-2 stand (y is the area's last row),
   3-5 lie (y is its first row); 0 and 3 flat, 1 and 4 with black depth
   faces, 2 and 5 with faces in the bar's colour.  Kind 6 measures val
   from 0 over max - min; kinds 12 and 112 from the zero line between min
   and max.  pos counts bar positions from 1, each bw + gap wide; the
   depth faces are depth pixels long at angle degrees. */
typedef struct Ktgrbar {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     sub;  /* sub-kind, 0 to 2 vertical, 3 to 5 horizontal */
    /* x: left column of the plotting area; y: vertical form: the base row (the area's last row,
       on which the bars stand); horizontal form: the area's first (top) row */
    int     x, y;
    int     w, h;  /* w: width of the area in pixels; h: height of the area in pixels */
    int     max, min;  /* the value range; only the span max - min is used */
    int     bw;             /* thickness of the bar */
    int     gap;            /* space between bar positions */
    int     depth;          /* length of the depth faces */
    double  angle;          /* their direction in degrees */
    int     pos;  /* 1-based position number of this bar along the category axis */
    int     val;  /* the bar's value */
    char   *col;  /* the bar's colour string */
} Ktgrbar;
typedef Ktgrbar Ktgrbar3;

/* Kinds 16 and 24: kinds 6 and 12 filled with a pattern (ptn -1 solid in
   pf, otherwise the built-in tile ptn in pf on pb) and framed in black. */
typedef struct Ktgrbar2 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     sub;  /* sub-kind, 0 to 2 vertical, 3 to 5 horizontal */
    /* x: left column of the plotting area; y: vertical form: the base row (the area's last row,
       on which the bars stand); horizontal form: the area's first (top) row */
    int     x, y;
    int     w, h;  /* w: width of the area in pixels; h: height of the area in pixels */
    int     max, min;  /* the value range; only the span max - min is used */
    int     bw;  /* thickness of the bar (width of a vertical bar, height of a horizontal one) */
    int     gap;  /* space between neighbouring bar positions */
    int     depth;  /* length of the depth faces in pixels */
    double  angle;  /* direction of the depth faces in degrees */
    int     pos;  /* 1-based position number of this bar along the category axis */
    int     val;  /* the bar's value */
    /* fill pattern: -1 a solid fill in pf, otherwise one of the toolkit's built-in tiles */
    int     ptn;
    char   *pf;  /* fill foreground colour string */
    char   *pb;  /* fill background colour string */
} Ktgrbar2;
typedef Ktgrbar2 Ktgrbar4;

/* Kinds 8 (cylinder measured from 0 over max - min) and 22 (cylinder from
   a zero line).  sub 0 stands (y is the area's last row), 1 lies (y is
   its first row).  bw is the cylinder's diameter, depth the small axis of
   its end ellipses. */
typedef struct Ktgrencyu1 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     sub;  /* 0 vertical, 1 horizontal */
    /* x: left column of the plotting area; y: vertical form: the base row (the area's last
       row); horizontal form: the area's first row */
    int     x, y;
    int     w, h;  /* width and height of the area */
    int     max, min;  /* the value range (kind 8 uses only the span) */
    int     bw;  /* diameter of the cylinder (width of a vertical one, height of a horizontal one) */
    int     gap;  /* space between neighbouring positions */
    /* the small axis of the end ellipses, in pixels (their height in the vertical form, their
       width in the horizontal form) */
    int     depth;
    int     pos;  /* 1-based position number along the category axis */
    int     val;  /* the value */
    char   *col;  /* colour string of body and ellipses */
} Ktgrencyu1;
typedef Ktgrencyu1 Ktgrencyu3;

/* Kinds 9 (stacked cylinder of non-negative parts) and 23 (parts rising
   from and hanging below a zero line, cut at min and max): cnt parts. */
typedef struct Ktgrencyu2 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     sub;  /* 0 vertical, 1 horizontal */
    /* x: left column of the plotting area; y: vertical form: the base row (the area's last
       row); horizontal form: the area's first row */
    int     x, y;
    int     w, h;  /* width and height of the area */
    int     max, min;  /* the value range (kind 8 uses only the span) */
    int     bw;  /* diameter of the cylinder (width of a vertical one, height of a horizontal one) */
    int     gap;  /* space between neighbouring positions */
    /* the small axis of the end ellipses, in pixels (their height in the vertical form, their
       width in the horizontal form) */
    int     depth;
    int     pos;  /* 1-based position number along the category axis */
    int     cnt;  /* number of parts */
    /* array of cnt Ktgrdt parts, each val (32-bit value, read by these kinds as a signed int)
       and col (char*, its colour string) */
    Ktgrdt *data;
} Ktgrencyu2;
typedef Ktgrencyu2 Ktgrencyu4;

/* Kinds 7 (stacked bar of unsigned parts over max - min), 21 and 121
   (signed parts from the zero line, cut at min and max; 121 frames the
   fronts only in sub-kinds 2 and 5).  Sub-kinds, position and depth
   faces as for Ktgrbar. */
typedef struct Ktgrtumi {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     sub;  /* sub-kind, 0 to 2 vertical, 3 to 5 horizontal */
    /* x: left column of the plotting area; y: vertical form: the base row (the area's last row,
       on which the stack stands); horizontal form: the area's first (top) row */
    int     x, y;
    int     w, h;  /* w: width of the area in pixels; h: height of the area in pixels */
    int     max, min;  /* the value range; only the span s = max - min is used */
    int     bw;  /* thickness of the stack (width of a vertical stack, height of a horizontal one) */
    int     gap;  /* space between neighbouring bar positions */
    int     depth;  /* length of the depth faces in pixels */
    double  angle;  /* direction of the depth faces in degrees */
    int     pos;  /* 1-based position number of this stack along the category axis */
    int     cnt;  /* number of parts */
    /* array of cnt part records, part 0 first: Ktgrdt for kind 7, Ktgrndt for kind 17 */
    Ktgrdt *data;
} Ktgrtumi;
typedef Ktgrtumi Ktgrtumi3;

/* Kinds 17 and 25: kinds 7 and 21 with patterned parts. */
typedef struct Ktgrtumi2 {
    Ktgrhed  hed;  /* the descriptor head: kind and the chart's state */
    int      sub;  /* sub-kind, 0 to 2 vertical, 3 to 5 horizontal */
    /* x: left column of the plotting area; y: vertical form: the base row (the area's last row,
       on which the stack stands); horizontal form: the area's first (top) row */
    int      x, y;
    int      w, h;  /* w: width of the area in pixels; h: height of the area in pixels */
    int      max, min;  /* the value range; only the span s = max - min is used */
    /* thickness of the stack (width of a vertical stack, height of a horizontal one) */
    int      bw;
    int      gap;  /* space between neighbouring bar positions */
    int      depth;  /* length of the depth faces in pixels */
    double   angle;  /* direction of the depth faces in degrees */
    int      pos;  /* 1-based position number of this stack along the category axis */
    int      cnt;  /* number of parts */
    /* array of cnt part records, part 0 first: Ktgrdt for kind 7, Ktgrndt for kind 17 */
    Ktgrndt *data;
} Ktgrtumi2;
typedef Ktgrtumi2 Ktgrtumi4;

/* Kinds 5 (pie, a colour per slice) and 15 (pie, a pattern per slice):
   cnt slices in the ellipse of the box x, y, w, h, clockwise from 12
   o'clock.  data holds cnt items: for kind 5 Ktgrdt (sub 0) or Ktgrdt2
   (sub 1), for kind 15 Ktgrndt (sub 0) or Ktgrndt2 (sub 1); in sub-kind
   1 an item with pull 1 is drawn 10 pixels out of the pie. */
typedef struct Ktgrarc1 {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     sub;  /* 0 plain slices, 1 slices with pull-out; any other value builds nothing */
    int     x, y;  /* the bounding box of the whole ellipse (top-left corner, width, height) */
    int     w, h;  /* the bounding box of the whole ellipse (top-left corner, width, height) */
    int     cnt;  /* the number of slices */
    void   *data;  /* the slices' values and styles; the item record depends on kind and sub-kind: */
} Ktgrarc1;
typedef Ktgrarc1 Ktgrarc2;

/* A slice of kind 5 that can be pulled out. */
typedef struct Ktgrdt2 {
    int     val;  /* the slice's value */
    char   *col;  /* its colour string */
    int     pull;  /* non-zero: the slice is pulled out of the pie */
} Ktgrdt2;

/* A patterned slice of kind 15 that can be pulled out. */
typedef struct Ktgrndt2 {
    int     val;  /* the slice's value */
    int     ptn;  /* -1 solid fill in pf, otherwise the built-in tile ptn in pf on pb */
    char   *pf;  /* fill colour string */
    char   *pb;  /* background colour string of the tile */
    int     pull;  /* non-zero: the slice is pulled out of the pie */
} Ktgrndt2;

/* Kind 18 (indicator): a pointer on a scale the application draws, at
   the position val takes between (minx, miny) for min and (maxx, maxy)
   for max.  shape 1-8 builds a triangle pointer (1, 2 tip down; 3, 4 up;
   5, 6 right; 7, 8 left; the even ones filled); shape 0 moves the
   application's group mark, which the chart enters.  A display moves the
   pointer from last to val in steps of step (0: in one jump), erasing it
   at each step. */
typedef struct Ktgrindicator {
    Ktgrhed hed;  /* the descriptor head: kind and the chart's state */
    int     step;  /* the display routine's step in value units; 0 moves the pointer in one jump */
    int     max, maxx, maxy;  /* the value at one end of the scale and the pointer position for it */
    /* the value at the other end and the pointer position for it. max and min need not be in
       order: the pointer stands at (maxx, maxy) for the value max and at (minx, miny) for min
       either way */
    int     min, minx, miny;
    /* 0 uses the application's pointer object in mark; 1 to 8 let the chart build a triangle
       pointer */
    int     shape;
    /* the application's pointer object, read only when shape is 0. The chart sets its x and y
       and enters it itself, so the application must not enter it */
    Ktcomb *mark;
    int     val;  /* the value to show */
    int     last;           /* the value last shown, written by the chart */
} Ktgrindicator;

/* ------------------------------------------------------------------ */
/* Entry and display                                                   */
/* ------------------------------------------------------------------ */

/* mode 0: desc is one descriptor; 1: a NULL-terminated array of them;
   TKgrdisplay also 2: every chart of the context (desc not read).
   redisp 1 draws the background and every chart again afterwards. */
void TKgrentry(Ktgrcnt *cnt, int mode, void *desc, int redisp);
void TKgrdisplay(Ktgrcnt *cnt, int mode, void *desc, int redisp);

/* Fixed-mode forms: ...S and ...Single take one descriptor, ...A and
   ...Array a NULL-terminated array (their mode argument is not read),
   TKgrdisplayAll every chart of the context. */
void TKgrentryS(Ktgrcnt *cnt, int mode, Ktgrhed *desc, int redisp);
void TKgrentrySingle(Ktgrcnt *cnt, Ktgrhed *desc, int redisp);
void TKgrentryA(Ktgrcnt *cnt, int mode, Ktgrhed **descs, int redisp);
void TKgrentryArray(Ktgrcnt *cnt, Ktgrhed **descs, int redisp);
void TKgrdisplayS(Ktgrcnt *cnt, int mode, Ktgrhed *desc, int redisp);
void TKgrdisplaySingle(Ktgrcnt *cnt, Ktgrhed *desc, int redisp);
void TKgrdisplayA(Ktgrcnt *cnt, int mode, Ktgrhed **descs, int redisp);
void TKgrdisplayArray(Ktgrcnt *cnt, Ktgrhed **descs, int redisp);
void TKgrdisplayAll(Ktgrcnt *cnt, int redisp);

/* One chart: build it (once), or recompute and draw it. */
void TK_grentry(Ktgrcnt *cnt, Ktgrhed *desc);
void TK_grdisplay(Ktgrcnt *cnt, Ktgrhed *desc, int redisp);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_TKGRAPH_H */
