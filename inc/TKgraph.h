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
    CQhed           hed;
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
    Ktgrhed hed;
    int     x, y;
    int     w, h;
    int     max, min;
    int     step;           /* pixels between neighbouring values */
    int     ptn;            /* line width << 16 | dash pattern */
    char   *col;            /* line colour */
    int     n;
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
    Ktgrhed hed;
    int     x, y;
    int     w, h;
    int     max, min;
    int     mark;
    char   *mcol;           /* marker colour */
    int     xmode;
    int     step;
    int     ptn;
    char   *col;
    int     n;
    int    *data;
} Ktgrline2;
typedef Ktgrline2 Ktgrtline2;

/* Kinds 13 (line in zone colours, one segment object each), 20 (the same
   on its side) and 26 (one line graph in three colour bands).  Values
   above high take hptn and hcol, below low lptn and lcol, the others ptn
   and col.  data holds n pairs (value, pen). */
typedef struct Ktgrline3 {
    Ktgrhed hed;
    int     x, y;
    int     w, h;
    int     max, min;
    int     high;
    int     low;
    int     step;
    int     ptn;
    char   *col;
    int     hptn;
    char   *hcol;
    int     lptn;
    char   *lcol;
    int     n;
    int    *data;
} Ktgrline3;
typedef Ktgrline3 Ktgrtline3;
typedef Ktgrline3 Ktgrline4;

/* Kind 2 (area): the area under cnt values filled in c1 and outlined in
   c2.  Value i stands on column x + i * step; values right of x + w are
   left out.  The band: rows y - h (max) to y (min, the baseline); the
   outline runs along the band's edges where the values leave it. */
typedef struct Ktgrarea1 {
    Ktgrhed hed;
    int     x, y;
    int     w, h;
    int     max, min;
    int     step;
    char   *c1;             /* fill colour */
    char   *c2;             /* outline colour */
    int     cnt;
    int    *data;
} Ktgrarea1;

/* One series of kind 3: its fill and outline colours and cnt values. */
typedef struct Ktgrsdt {
    char   *c1;
    char   *c2;
    int    *data;
} Ktgrsdt;

/* Kind 3 (stacked areas): scnt series of cnt values each, series 0 at
   the bottom; each series is filled between the running totals of the
   series up to it and of those below it.  Band as for kind 2. */
typedef struct Ktgrarea2 {
    Ktgrhed  hed;
    int      x, y;
    int      w, h;
    int      max, min;
    int      step;
    int      scnt;
    int      cnt;
    Ktgrsdt *data;
} Ktgrarea2;

/* Kind 4 (radar chart): cnt axes from the centre of the square x, y,
   size x size, clockwise from 12 o'clock at 360 / cnt degrees, each with
   the label lbl[i] (NULL: none) beyond its end; a closed line in col
   (ptn as Ktline's) through the value points, value i on axis i at its
   place between min (the centre) and max (the axis end).  Values below
   min are raised to min in data itself; labels are referenced, not
   copied. */
typedef struct Ktgrlader {
    Ktgrhed hed;
    int     x, y;
    int     max, min;
    int     size;
    int     ptn;
    char   *col;
    int     cnt;
    char  **lbl;
    int    *data;
} Ktgrlader;

/* One part of a stacked bar or stacked cylinder (kinds 7, 9, 21, 121,
   23) and of a pie (kinds 5, 15).  val is read unsigned by kinds 5, 7,
   15 and 17, signed by the others. */
typedef struct Ktgrdt {
    int     val;
    char   *col;
} Ktgrdt;

/* One part of a patterned stacked bar (kinds 17 and 25): ptn -1 fills
   solid in pf, otherwise with the toolkit's built-in tile ptn in pf on
   pb. */
typedef struct Ktgrndt {
    int     val;
    int     ptn;
    char   *pf;
    char   *pb;
} Ktgrndt;

/* Kinds 6 (bar), 12 and 112 (bar from a zero line; 112 frames the front
   only in sub-kinds 2 and 5).  sub 0-2 stand (y is the area's last row),
   3-5 lie (y is its first row); 0 and 3 flat, 1 and 4 with black depth
   faces, 2 and 5 with faces in the bar's colour.  Kind 6 measures val
   from 0 over max - min; kinds 12 and 112 from the zero line between min
   and max.  pos counts bar positions from 1, each bw + gap wide; the
   depth faces are depth pixels long at angle degrees. */
typedef struct Ktgrbar {
    Ktgrhed hed;
    int     sub;
    int     x, y;
    int     w, h;
    int     max, min;
    int     bw;             /* thickness of the bar */
    int     gap;            /* space between bar positions */
    int     depth;          /* length of the depth faces */
    double  angle;          /* their direction in degrees */
    int     pos;
    int     val;
    char   *col;
} Ktgrbar;
typedef Ktgrbar Ktgrbar3;

/* Kinds 16 and 24: kinds 6 and 12 filled with a pattern (ptn -1 solid in
   pf, otherwise the built-in tile ptn in pf on pb) and framed in black. */
typedef struct Ktgrbar2 {
    Ktgrhed hed;
    int     sub;
    int     x, y;
    int     w, h;
    int     max, min;
    int     bw;
    int     gap;
    int     depth;
    double  angle;
    int     pos;
    int     val;
    int     ptn;
    char   *pf;
    char   *pb;
} Ktgrbar2;
typedef Ktgrbar2 Ktgrbar4;

/* Kinds 8 (cylinder measured from 0 over max - min) and 22 (cylinder from
   a zero line).  sub 0 stands (y is the area's last row), 1 lies (y is
   its first row).  bw is the cylinder's diameter, depth the small axis of
   its end ellipses. */
typedef struct Ktgrencyu1 {
    Ktgrhed hed;
    int     sub;
    int     x, y;
    int     w, h;
    int     max, min;
    int     bw;
    int     gap;
    int     depth;
    int     pos;
    int     val;
    char   *col;
} Ktgrencyu1;
typedef Ktgrencyu1 Ktgrencyu3;

/* Kinds 9 (stacked cylinder of non-negative parts) and 23 (parts rising
   from and hanging below a zero line, cut at min and max): cnt parts. */
typedef struct Ktgrencyu2 {
    Ktgrhed hed;
    int     sub;
    int     x, y;
    int     w, h;
    int     max, min;
    int     bw;
    int     gap;
    int     depth;
    int     pos;
    int     cnt;
    Ktgrdt *data;
} Ktgrencyu2;
typedef Ktgrencyu2 Ktgrencyu4;

/* Kinds 7 (stacked bar of unsigned parts over max - min), 21 and 121
   (signed parts from the zero line, cut at min and max; 121 frames the
   fronts only in sub-kinds 2 and 5).  Sub-kinds, position and depth
   faces as for Ktgrbar. */
typedef struct Ktgrtumi {
    Ktgrhed hed;
    int     sub;
    int     x, y;
    int     w, h;
    int     max, min;
    int     bw;
    int     gap;
    int     depth;
    double  angle;
    int     pos;
    int     cnt;
    Ktgrdt *data;
} Ktgrtumi;
typedef Ktgrtumi Ktgrtumi3;

/* Kinds 17 and 25: kinds 7 and 21 with patterned parts. */
typedef struct Ktgrtumi2 {
    Ktgrhed  hed;
    int      sub;
    int      x, y;
    int      w, h;
    int      max, min;
    int      bw;
    int      gap;
    int      depth;
    double   angle;
    int      pos;
    int      cnt;
    Ktgrndt *data;
} Ktgrtumi2;
typedef Ktgrtumi2 Ktgrtumi4;

/* Kinds 5 (pie, a colour per slice) and 15 (pie, a pattern per slice):
   cnt slices in the ellipse of the box x, y, w, h, clockwise from 12
   o'clock.  data holds cnt items: for kind 5 Ktgrdt (sub 0) or Ktgrdt2
   (sub 1), for kind 15 Ktgrndt (sub 0) or Ktgrndt2 (sub 1); in sub-kind
   1 an item with pull 1 is drawn 10 pixels out of the pie. */
typedef struct Ktgrarc1 {
    Ktgrhed hed;
    int     sub;
    int     x, y;
    int     w, h;
    int     cnt;
    void   *data;
} Ktgrarc1;
typedef Ktgrarc1 Ktgrarc2;

/* A slice of kind 5 that can be pulled out. */
typedef struct Ktgrdt2 {
    int     val;
    char   *col;
    int     pull;
} Ktgrdt2;

/* A patterned slice of kind 15 that can be pulled out. */
typedef struct Ktgrndt2 {
    int     val;
    int     ptn;
    char   *pf;
    char   *pb;
    int     pull;
} Ktgrndt2;

/* Kind 18 (indicator): a pointer on a scale the application draws, at
   the position val takes between (minx, miny) for min and (maxx, maxy)
   for max.  shape 1-8 builds a triangle pointer (1, 2 tip down; 3, 4 up;
   5, 6 right; 7, 8 left; the even ones filled); shape 0 moves the
   application's group mark, which the chart enters.  A display moves the
   pointer from last to val in steps of step (0: in one jump), erasing it
   at each step. */
typedef struct Ktgrindicator {
    Ktgrhed hed;
    int     step;
    int     max, maxx, maxy;
    int     min, minx, miny;
    int     shape;
    Ktcomb *mark;
    int     val;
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
