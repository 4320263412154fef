/*
 * chart.h - the chart objects' internal header.
 *
 * Every chart module includes this instead of TKgraph.h.  The public
 * declarations and the per-kind functions keep default visibility; the
 * helpers in namespace chart are hidden, and the build makes them local
 * to each of the two relocatable objects (chartent.o, chartdsp.o), so an
 * application sees only the chart library's own names.
 *
 * The chart code uses no part of the C++ runtime (no exceptions, no
 * operator new, no standard containers), so that a C application links
 * the objects with cc.
 */
#ifndef BREVIX_CHART_H
#define BREVIX_CHART_H

#pragma GCC visibility push(default)
#include "TKgraph.h"
#pragma GCC visibility pop

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#pragma GCC visibility push(default)
extern "C" {

/* The batch queue: objects waiting to be entered or drawn in one toolkit
   call, and the element last queued (the walking cursor while it is
   drained).  Defined in chartent. */
extern CQcnt tree_cnt;
extern KtobjQ *treeq;

/* Per-kind registration, entry and display (kinds 1, 10, 14). */
Ktobj **TKenq_line(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_chart(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_chart2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_line(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_chart(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_chart2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_line(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_chart(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_chart2(Ktgrcnt *cnt, Ktgrhed *desc);

/* Kinds 11 and 19, by x mode: _1 fixed step, _2 offsets or increments. */
Ktobj **TKenq_line2(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_tline2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_line2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_line2_1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_line2_2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tline2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tline2_1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tline2_2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_line2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_line2_1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_line2_2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tline2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tline2_1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tline2_2(Ktgrcnt *cnt, Ktgrhed *desc);

/* Markers of kinds 11 and 19: made into, and updated in, slot of res. */
void pr_ent_symbol_arc(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                       int slot, int kind, int shown);
void pr_ent_symbol_batsu(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                         int slot, int shown);
void pr_ent_symbol_square(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                          int slot, int kind, int shown);
void pr_disp_symbol_arc(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                        int slot, int kind, int shown);
void pr_disp_symbol_batsu(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                          int slot, int shown);
void pr_disp_symbol_square(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                           int slot, int kind, int shown);

/* Kinds 13, 20 and 26. */
Ktobj **TKenq_line3(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_tline3(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_line4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_line3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tline3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_line4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_line3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tline3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_line4(Ktgrcnt *cnt, Ktgrhed *desc);

/* Bars, cylinders and stacks (kinds 6, 7, 8, 9, 12/112, 16, 17, 21/121,
   22, 23, 24, 25): registration, entry and display, and the two forms
   of each (tate standing, yoko lying). */
Ktobj **TKenq_bar(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_bar(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_bar(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_bar(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_bar(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_bar(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_bar(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_bar2(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_bar3(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_bar4(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_encyu1(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_encyu2(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_encyu3(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_encyu4(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_tumi(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_tumi2(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_tumi3(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_tate_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_yoko_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_tate_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_yoko_tumi4(Ktgrcnt *cnt, Ktgrhed *desc);

/* Pies (kinds 5 and 15): _1 slices in place, _2 with pulled-out
   slices. */
Ktobj **TKenq_arc1(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_arc2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_arc1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_arc2(Ktgrcnt *cnt, Ktgrhed *desc);
int TKgrentry_arc1_1(Ktgrcnt *cnt, Ktgrhed *desc);
int TKgrentry_arc1_2(Ktgrcnt *cnt, Ktgrhed *desc);
int TKgrentry_arc2_1(Ktgrcnt *cnt, Ktgrhed *desc);
int TKgrentry_arc2_2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_arc1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_arc2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_arc1_1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_arc1_2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_arc2_1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_arc2_2(Ktgrcnt *cnt, Ktgrhed *desc);

/* The indicator (kind 18); its display takes the redisplay flag. */
Ktobj **TKenq_indicator(Ktgrcnt *cnt, Ktgrhed *desc);
int TKgrentry_indicator(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_indicator(Ktgrcnt *cnt, Ktgrhed *desc, int redisp);

/* The area charts (kinds 2 and 3). */
Ktobj **TKenq_area1(Ktgrcnt *cnt, Ktgrhed *desc);
Ktobj **TKenq_area2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_area1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_area2(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_area1(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_area2(Ktgrcnt *cnt, Ktgrhed *desc);

/* The radar chart (kind 4). */
Ktobj **TKenq_lader(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrentry_lader(Ktgrcnt *cnt, Ktgrhed *desc);
void TKgrdisplay_lader(Ktgrcnt *cnt, Ktgrhed *desc);

}  // extern "C"
#pragma GCC visibility pop

namespace chart {

/* ---- the kind table ---- */

typedef void (*Builder)(Ktgrcnt *, Ktgrhed *);
typedef void (*Display)(Ktgrcnt *, Ktgrhed *);
typedef void (*Display18)(Ktgrcnt *, Ktgrhed *, int);

/* ---- the library's words in a chart's queue element ---- */

/* The context queue element of a chart, with what the library keeps
   about the objects it made: the result array's slot count and the
   point capacity of the chart's line, so that a display after the
   application raised a count grows them instead of writing past them. */
struct ChartQ {
    KtgrQ q;
    int kind;           /* the kind whose builder registered it */
    int built;          /* the kind's builder ran (not a rejected sub-kind) */
    int slots;          /* slots of the result array, the final NULL included */
    int npts;           /* points the chart's line or graph array holds */
    int nobj;           /* kinds 13, 20: segments made; stacks,
                           pies and area stacks: parts made; radar:
                           axes made */
    int sub;            /* pies: the sub-kind they were built in */
    int axes;           /* radar: the axes the result array is laid
                           out for (the data line in slot 2 axes) */
};

/* Inline helpers and templates have internal linkage: merged sections
   of shared code would not survive making the helpers local to each
   chart object. */
namespace {

/* The element of an entered descriptor (desc->id). */
inline ChartQ *state(Ktgrhed *desc) { return (ChartQ *)desc->id; }

}  // namespace

/* Register desc in cnt: a new element at the end of the context queue,
   cross-linked with desc, and a result array of slots pointers (slots
   below 1 count as 1).  Returns the array, also stored in desc->obj. */
Ktobj **enqueue(Ktgrcnt *cnt, Ktgrhed *desc, int kind, long long slots);

/* The element of desc when a builder of kind made its objects, else NULL
   (a display routine then does nothing). */
ChartQ *built_as(Ktgrhed *desc, int kind);

/* Make desc's result array hold at least slots pointers, copying what
   it holds into a bigger array when it does not.  Returns the array. */
Ktobj **grow_slots(Ktgrhed *desc, long long slots);

/* ---- memory ---- */

namespace {

/* count zero-filled T from the application's allocator (count below 0
   counts as 0). */
template <class T> T *make(long long count = 1)
{
    size_t n = count > 0 ? (size_t)count : 0;
    return (T *)pr_malloc(sizeof(T) * n);
}

}  // namespace

/* A graph point array of at least need points: *pt itself when *cap
   covers need, else a new one (the old one released) with *cap updated. */
Ktptgr *ensure_points(Ktptdt **pt, int *cap, long long need);

/* ---- the batch queue ---- */

/* Append obj to the batch queue. */
void batch_add(Ktobj *obj);

/* Drain the batch queue into one array and hand it to the toolkit:
   entered (enter true) or drawn into cnt's panel. */
void batch_drain(Ktgrcnt *cnt, bool enter);

/* The full redisplay after an entry or display asked for it: the
   background, then every chart of cnt whose flag is 1, in registration
   order. */
void redisplay_all(Ktgrcnt *cnt);

/* ---- numbers ---- */

/* Truncation toward zero of a finite value, limited to the int range
   (symmetric, so that the result can be negated). */
int trunc_int(long double v);

/* Limit a 64-bit value to the symmetric int range. */
int clamp_int(long long v);

/* Where the line through (u0, v0) and (u1, v1) reaches v = edge: sets
   *u and returns true; false (nothing computed) when the two points share
   a coordinate. */
bool crossing(long long u0, long long v0, long long u1, long long v1, long long edge, int *u);

/* ---- kinds 1, 10 and 14 ---- */

/* One corner of a step line: column, row and pen. */
struct Corner {
    int c, r, f;
};

int line_points(const Ktgrline *d, Ktptgr *out);
int step_corners(const Ktgrline *d, bool pens, Corner *out);
int step_points(const Corner *cs, int nc, long long top, long long bottom, bool pens,
                Ktptgr *out);

/* ---- kinds 11, 19, 13 and 20: a category axis u and a value axis v ---- */

/* Kinds 11 and 13 put u along the columns and v down the rows; kinds 19
   and 20 (side true) u down the rows and v = -column, so that in both
   larger values have smaller v.  The band is u0 to ulast along u and
   vtop (max) to vbot (min) along v. */
struct Frame {
    bool side;
    long long u0, ulast;
    long long vtop, vbot;
};

/* A point in a frame, with its pen flag. */
struct Mpt {
    int u, v, f;
};

Frame line2_frame(const Ktgrline2 *d, bool side);
int line2_points(const Ktgrline2 *d, const Frame &g, int xmode, Mpt *out);
bool marker_shown(const Frame &g, const Mpt *p, int k, int i);
void frame_xy(const Frame &g, const Mpt &p, int *x, int *y);

void set_arc(Ktarc *a, int cx, int cy, int size, char *col, int kind, int shown);
void set_cross(Ktline *l, int cx, int cy, int size, char *col, int shown);
void set_square(Ktpoly *q, int cx, int cy, int size, char *col, int kind, int shown);
int mark_kind(int mark);
int mark_size(int mark);
int mark_type(int kind);
void copy_points(const Frame &g, const Mpt *p, int k, Ktptgr *out);

/* ---- kinds 13, 20 and 26 ---- */

Frame line3_frame(const Ktgrline3 *d, bool side);
bool line3_empty(const Ktgrline3 *d);
int line3_points(const Ktgrline3 *d, const Frame &g, long long *o, long long *u, Mpt *out);
void line3_segment(const Ktgrline3 *d, const Frame &g, const Mpt *p, int k, long long m,
                   long long o, long long u, Ktline *seg);
void line3_placeholder(const Ktgrline3 *d, Ktline *seg);
long long line3_count(const Ktgrline3 *d);
Ktline *line3_new(const Ktgrline3 *d);
void line4_set(const Ktgrline3 *d, Ktgline *gl, Ktcldt *cl);
int line4_points(const Ktgrline3 *d, Ktptgr *out);

/* Colour strings the charts use. */
extern char kBack[];
extern char kBlack[];

namespace {

/* A new toolkit record of type T with its header set (type, id 0,
   flag 1). */
template <class T> T *record(int type)
{
    T *r = make<T>();
    r->hed.type = type;
    r->hed.id = NULL;
    r->hed.flag = 1;
    return r;
}

}  // namespace

/* ---- bars, cylinders and stacks ---- */

/* A coordinate or size limited to the 16 bits X carries. */
int clamp16(long long v);

/* A point of a face or outline, limited to the toolkit's 16-bit
   coordinates. */
void set_pt(Ktptdt *p, long long x, long long y);

/* The four corners x0, y0 .. x3, y3 into pt. */
void set_quad(Ktptdt *pt, const long long (&q)[8]);

/* Offsets of depth faces depth pixels long at angle degrees: dx along
   the columns, dy up the rows (0, 0 for an angle that is not finite). */
void face_offsets(int depth, double angle, long long *dx, long long *dy);

/* New records of the shapes the bar kinds build, their fixed members
   set: a plain front (Ktrect), a plain face (Ktpoly with 4 points,
   filled "back" and outlined black), and the styled front and face
   (Ktnrect, Ktnpoly with 4 points, framed black, solid black fill). */
Ktrect *new_front();
Ktpoly *new_face();
Ktnrect *new_nfront();
Ktnpoly *new_nface();

/* A styled record's fill: ptn -1 solid pf, otherwise built-in tile ptn
   in pf on pb. */
namespace {
template <class R> void set_fill(R *r, int ptn, char *pf, char *pb)
{
    r->tile = ptn == -1 ? 0 : 1;
    r->ptn = ptn == -1 ? 0 : ptn;
    r->pf = pf;
    r->pb = pb;
}
template <class R> void set_black(R *r)
{
    r->tile = 0;
    r->ptn = 0;
    r->pf = kBlack;
    r->pb = kBlack;
}
}  // namespace

/* The fields the bar kinds share (Ktgrbar, Ktgrbar2). */
struct BarIn {
    int sub, x, y, w, h, max, min, bw, gap, depth;
    double angle;
    int pos, val;
};
namespace {
template <class D> BarIn bar_in(const D *d)
{
    BarIn b = {d->sub, d->x, d->y, d->w, d->h, d->max, d->min, d->bw, d->gap, d->depth,
               d->angle, d->pos, d->val};
    return b;
}
}  // namespace

/* A front rectangle and two faces of four corners each; a face with
   shown false gets no points. */
struct BarShape {
    long long X, Y, W, H;
    long long f1[8];
    bool s1;
    long long f2[8];
    bool s2;
};

/* Kinds 6 (styled false) and 16: one bar measured from 0 over the span,
   standing (tate) or lying.  entry: the shape the builder makes (a
   standing bar out of the area loses its X and W there, not on
   display). */
void bar_flat(const BarIn &b, bool tate, bool styled, bool entry, BarShape *o);

/* Kinds 12, 112 and 24: one bar from the zero line. */
void bar_zero(const BarIn &b, bool tate, BarShape *o);

/* The shape into a plain front and its faces, or into styled ones. */
void put_front(Ktrect *r, const BarShape &g);
void put_front(Ktnrect *r, const BarShape &g);
void put_faces(Ktpoly *a, Ktpoly *b, const BarShape &g);
void put_faces(Ktnpoly *a, Ktnpoly *b, const BarShape &g);

/* The bar kinds' records (res[0] front, res[1] and res[2] faces) from
   the current descriptor; entry also sets the members displays keep. */
void bar6_set(Ktgrbar *d, bool tate, bool entry, Ktobj **res);
void bar12_set(Ktgrbar *d, bool tate, bool entry, Ktobj **res);
void bar16_set(Ktgrbar2 *d, bool tate, bool zero, bool entry, Ktobj **res);

/* ---- cylinders ---- */

/* One cylinder or cylinder segment: base ellipse, body, outline, far
   ellipse. */
struct CylShape {
    long long base[4];
    bool bshow;
    long long X, Y, W, H;
    long long ol[10];
    int on;
    long long far[4];
    bool fshow;
};

/* The fields the cylinder kinds share. */
struct CylIn {
    int sub, x, y, w, h, max, min, bw, gap, depth, pos;
};
namespace {
template <class D> CylIn cyl_in(const D *d)
{
    CylIn c = {d->sub, d->x, d->y, d->w, d->h, d->max, d->min, d->bw, d->gap, d->depth,
               d->pos};
    return c;
}
}  // namespace

/* Kind 8 (zero false) or 22: one cylinder of value val. */
void cylinder(const CylIn &c, int val, bool zero, CylShape *o);

/* Kind 9 (zero false) or 23: the cnt parts of data in drawing order into
   o, with the index of the part each shows in src. */
void cylinder_stack(const CylIn &c, int cnt, const Ktgrdt *data, bool zero, CylShape *o,
                    int *src);

/* New records of one cylinder: ellipses, body (its frame colours in
   c23), outline. */
Ktarc *new_ellipse();
Ktrect *new_body(char *c23);
Ktline *new_outline();

/* A shape into a cylinder's four records, in colour col. */
void put_cylinder(Ktobj **slot, const CylShape &g, char *col);

/* Kind 8 or 22 (single) and kind 9 or 23 (stack), standing (tate) or
   lying: at entry the records are made from the descriptor and entered,
   on display recomputed and drawn. */
void encyu_single(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate, bool entry);
void encyu_stack(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate, bool entry);

/* ---- pies ---- */

/* One slice: its start angle and extent in degrees and its box (moved
   for a pulled slice). */
struct Slice {
    int as, ae;
    long long x, y;
};

/* The slices of a pie of cnt values at the box x, y into o; pulls[i]
   true pulls slice i out (pulls NULL: none). */
void pie_slices(int cnt, const unsigned *vals, const bool *pulls, int x, int y, Slice *o);

/* Kinds 5 and 15, slices in place or pulled out (pulls): at entry the
   slices are made from the descriptor and entered, on display
   recomputed and drawn.  Returns the number of slices. */
int pie_run(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool pulls, bool entry);

/* ---- area charts ---- */

/* Kinds 2 and 3: at entry the polygons are made from the descriptor and
   entered, on display recomputed and drawn. */
void area_run(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool entry);

/* ---- the radar chart ---- */

/* Kind 4: at entry the axes, labels and data line are made from the
   descriptor and entered, on display recomputed and drawn. */
void lader_run(Ktgrcnt *cnt, Ktgrhed *desc, bool entry);

/* ---- the indicator ---- */

/* v limited to the scale of d. */
long long indicator_limit(const Ktgrindicator *d, long long v);

/* The pointer p placed at the limited value c (nothing for a scale whose
   two values are equal). */
void indicator_place(const Ktgrindicator *d, long long c, Ktcomb *p);

/* ---- stacks ---- */

/* The fields the stacked bar kinds share (Ktgrtumi, Ktgrtumi2). */
struct StackIn {
    int sub, x, y, w, h, max, min, bw, gap, depth;
    double angle;
    int pos, cnt;
};
namespace {
template <class D> StackIn stack_in(const D *d)
{
    StackIn s = {d->sub, d->x, d->y, d->w, d->h, d->max, d->min, d->bw, d->gap, d->depth,
                 d->angle, d->pos, d->cnt};
    return s;
}
}  // namespace

/* One part of a stack: its front, the face along it (f1) and the face
   that closes the stack (f2, the last part's only), and the index of the
   descriptor's part it shows. */
struct StackPart {
    long long X, Y, W, H;
    long long f1[8];
    bool s1;
    long long f2[8];
    bool s2;
    int src;
};

/* Kind 7 (styled false) or 17: the parts of vals (cnt unsigned values)
   stacked in order. */
void stack_plain(const StackIn &s, bool tate, bool styled, const unsigned *vals, StackPart *o);

/* Kinds 21, 121 and 25: the parts of vals (cnt signed values) in drawing
   order, cut at min and max. */
void stack_signed(const StackIn &s, bool tate, const int *vals, StackPart *o);

/* Kinds 7, 17, 21 (121) and 25, standing (tate) or lying: at entry the
   records are made from the descriptor and entered, on display
   recomputed and drawn. */
void tumi_run(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate, bool entry);

/* Makes the empty records of one part into slot[0 .. per - 1]. */
typedef void (*PartMaker)(Ktobj **slot);

/* A stacked kind's records for parts parts of per slots each: parts
   beyond those made so far get new records (make), entered into the
   panel when enter is true, and the slot after the last part made is
   NULL.  Returns the result array. */
Ktobj **grow_parts(Ktgrcnt *cnt, Ktgrhed *desc, int per, long long parts, PartMaker make,
                   bool enter);

}  // namespace chart

#endif
