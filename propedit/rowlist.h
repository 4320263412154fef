/*
 * rowlist.h - the 15-row list editor of the property panels (rowlist.cpp).
 *
 * A list of up to `max` entries edited through 15 rows of data fields
 * (one to four columns a row) over backing tables: each column has a
 * working table (the texts being edited, which the row fields edit in
 * place), a committed table and a snapshot table, `size` bytes a row.
 * Beside the rows lie a scroll bar whose thumb is 100 % up to 14 entries
 * and 100 / (count / 15) % beyond, and a blocker (a pointer area without
 * callback) over the rows beyond the count so that they cannot be
 * entered.  The user's panel keeps the count field and its rules; it
 * plugs its keyboard flow and commit rules in through the hooks.
 */
#ifndef BREVIX_PE_ROWLIST_H
#define BREVIX_PE_ROWLIST_H

#include "TK.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PE_LIST_ROWS 15
#define PE_LIST_COLS 4

typedef struct PE_LIST_COL {
    int   x, w;             /* field x and width in pixels */
    int   cols;             /* capacity in columns */
    int   dtype;            /* data type of the field (8 Japanese text, 7 ASCII) */
    char *edit;             /* working table: max rows of size bytes */
    char *commit;           /* committed table */
    char *snap;             /* snapshot table */
    int   size;             /* bytes a row */
    const char *filler;     /* text of a row that grows back empty, or NULL */
} PE_LIST_COL;

typedef struct PE_LIST PE_LIST;

struct PE_LIST {
    /* layout */
    int   ncols;
    PE_LIST_COL col[PE_LIST_COLS];
    int   row_y[PE_LIST_ROWS];  /* y of each row's fields */
    int   h;                    /* row field height */
    int   max;                  /* entries the tables hold */
    int   frame_x, frame_y, frame_w, frame_h;  /* the rows' frame */
    int   sbar_x, sbar_y, sbar_w, sbar_h;
    char *fc, *bc, *hc, *sc;    /* field colours */
    char *pc;                   /* scroll bar colour */
    /* state */
    int   count;                /* entries now */
    int   first;                /* entry shown in row 0 */
    int   row;                  /* row of the field last begun, -1 none */
    int   editing;              /* entry being edited, -1 none */
    /* hooks, all optional */
    /* A row field begins (col its column): before the list's own work;
       non-zero refuses the entry. */
    int (*begin)(PE_LIST *l, int row, int col);
    /* A row field ended with key (13 Return ...): 0 lets the list advance
       to the next row (the default flow), non-zero leaves the focus
       where the hook put it. */
    int (*end)(PE_LIST *l, int row, int col, int key);
    /* After the shown rows moved (scroll bar or advance). */
    void (*moved)(PE_LIST *l);
    void *data;             /* the user's */
    /* objects, made by pe_list_build */
    Ktidata field[PE_LIST_ROWS][PE_LIST_COLS];
    Ktsbar  sbar;
    Ktpoit  blocker;
    Ktobj  *tree[PE_LIST_ROWS * PE_LIST_COLS + 1];  /* the row fields, NULL-ended */
};

/* Make the objects from the layout.  Results: 0, -1 on a bad layout. */
int pe_list_build(PE_LIST *l);
/* Enter the rows, scroll bar and blocker, or remove them. */
void pe_list_enter(Ktcore *core, PE_LIST *l);
void pe_list_remove(Ktcore *core, PE_LIST *l);
/* The thumb in percent for count entries. */
int pe_list_thumb(int count);
/* Show the rows from entry first; with first 0 the working rows at and
   beyond the count are emptied and the scroll bar goes to 0. */
void pe_list_rows(Ktcore *core, PE_LIST *l, int first);
/* The blocker and scroll bar for the count. */
void pe_list_bound(Ktcore *core, PE_LIST *l);
/* Table rows 0 to count - 1 copied, the rest up to max emptied. */
void pe_list_copy(char *dst, const char *src, int size, int count, int max);
/* The working rows of every column into the snapshot, rows 0 to count - 1. */
void pe_list_snapshot(PE_LIST *l);
/* Working to committed and committed to working, count rows (the rest
   emptied). */
void pe_list_commit(PE_LIST *l);
void pe_list_revert(PE_LIST *l);
/* After the count went from old to count: grown, every row up to the new
   count takes its snapshot text, or the column's filler when that is
   empty; shrunk, the rows dropped take the filler. */
void pe_list_adjust(PE_LIST *l, int old);
/* Take key entry from the row fields; no entry is edited any more. */
void pe_list_keyoff(Ktcore *core, PE_LIST *l);
/* Give the field of entry, column col, key entry when it is shown and
   within the count.  Results: 0, or -1 when it is not. */
int pe_list_focus(Ktcore *core, PE_LIST *l, int entry, int col);
/* The working text of entry, column col. */
char *pe_list_text(PE_LIST *l, int entry, int col);

/* The toolkit callbacks the rows and the bar use. */
int pe_list_begin_cb(Ktcore *core, Ktidata *field, int mask);
int pe_list_end_cb(Ktcore *core, Ktidata *field, int key, char *text);
int pe_list_sbar_cb(Ktcore *core, int bp, Ktsbar *bar);

#ifdef __cplusplus
}
#endif

#endif
