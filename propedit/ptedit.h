/*
 * ptedit.h - the point list editor of the line, polygon and new-style
 * polygon panels (ptedit.cpp).
 *
 * Up to 2000 points (X, Y and, for graph lines, a flag) as decimal texts
 * of 10 bytes, a working list that the 15 rows edit and a committed list
 * that "取消" restores, shown on the 15-row list editor (rowlist.h)
 * inside a screen change with "取消" and "確定".  While a point is being
 * typed the canvas editor is told its number (messages 26 and 27).  Two
 * keyboard flows: the line's (X, Y, flag, 27 when the last column of a
 * point is committed) and the new polygon's (27 for the point left, then
 * 26 for the point entered).
 */
#ifndef BREVIX_PE_PTEDIT_H
#define BREVIX_PE_PTEDIT_H

#include "TK.h"
#include "rowlist.h"

#define PE_PT_MAX  2000     /* entries of a list */
#define PE_PT_SIZE 10       /* bytes of an entry: a decimal number and its NUL */
#define PE_PT_COLS 3

typedef struct PE_PTED PE_PTED;

struct PE_PTED {
    /* set once by the panel */
    int flow;               /* 0 the line's flow, 1 the new polygon's */
    /* what the panel sets before opening */
    int ncols;              /* 2 (X, Y), or 3 with the flag column */
    /* the lists, by column: working and committed */
    char work[PE_PT_COLS][PE_PT_MAX][PE_PT_SIZE];
    char commit[PE_PT_COLS][PE_PT_MAX][PE_PT_SIZE];
    char snap[PE_PT_COLS][PE_PT_MAX][PE_PT_SIZE];   /* unused by the flows */
    int count;              /* entries of the working list */
    /* editing state */
    int open;               /* 1 while the editor is shown */
    int point;              /* entry being edited, -1 none */
    int col;                /* its column, -1 none */
    int last_entry, last_col;   /* the field last entered, -1 none */
    int point_open;         /* a 26 was sent without its 27 */
    int begun;              /* a field's input has begun and not ended */
    int failed;             /* the last check failed */
    /* the editor's objects */
    PE_LIST lists[2];       /* 2 columns, 3 columns */
    PE_LIST *cur;
    Ktbutn ok, cancel;
    Ktrect frame;
    Kttext head[PE_PT_COLS];
    Ktline grid;
    Ktptdt grid_pt[8];
    Ktobj *tree[16];
    /* called after "確定" closed the editor (optional) */
    void (*closed)(PE_PTED *e);
};

/* Make the editor's objects (once).  Results: 0, or -1. */
int pe_pted_build(PE_PTED *e, int flow);
/* Lists emptied, then entries 0 to n - 1 of both lists from the points:
   stride shorts per entry, column k the short at k (k < ncols). */
void pe_pted_load(PE_PTED *e, const short *pt, int n, int stride, int ncols);
/* The line's resize of the working list to n entries (pairs: mode 1,
   whose new entries copy the last segment); the committed list takes a
   changed list. */
void pe_pted_resize(PE_PTED *e, int n, int pairs);
/* The new polygon's resize of the committed list to n points. */
void pe_pted_resize_commit(PE_PTED *e, int n);
/* The value of an entry of a list (working when work), clamped to a
   signed 16-bit value. */
short pe_pted_value(PE_PTED *e, int work, int col, int entry);
/* Open the editor on the panel inside a screen change; count entries
   (working list already sized).  Results: 0. */
int pe_pted_open(PE_PTED *e);
/* The editor's buttons and the end of the editor (tests call them too). */
int pe_pted_confirm(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pe_pted_cancel(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
/* The count text of a count field: a well-formed number clamped to
   0..2000, anything else 0; written back.  Results: the number. */
int pe_pted_take_count(char *text, int size);
/* An editor left open when its screen change was ended from outside
   (the panel hidden) counts as closed from then on. */
void pe_pted_settle(PE_PTED *e);
/* Sends the canvas editor 26 or 27 for entry no with the selected label. */
void pe_pted_message(int id, int no);

#endif
