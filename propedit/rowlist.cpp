/*
 * rowlist.cpp - the 15-row list editor: rows of data fields over backing
 * tables with working, committed and snapshot copies, the scroll bar with
 * its thumb rule and the blocker over the rows beyond the count.
 */
#include "rowlist.h"
#include "propedit.h"

#include <cstring>
#include <vector>

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kBlack[] = "#000000000";
// Stands in for the text of a shown row whose entry lies past max, so that pe_list_rows does not
// leave a NULL data pointer in a field.
char empty_row[4];

// The registry keeps plain pointers, so a PE_LIST must stay alive at its address once it is built.
// The local static is made on first use, before the first list is added.
std::vector<PE_LIST *> &lists()
{
    static std::vector<PE_LIST *> v;
    return v;
}

// The callbacks receive just the toolkit object, so the list is found by comparing addresses. The
// bar and the blocker give row and col -1; an unknown object gives NULL and leaves both untouched.
PE_LIST *owner(const void *obj, int *row, int *col)
{
    for (PE_LIST *l : lists()) {
        if (obj == &l->sbar || obj == &l->blocker) {
            *row = *col = -1;
            return l;
        }
        for (int r = 0; r < PE_LIST_ROWS; r++)
            for (int c = 0; c < l->ncols; c++)
                if (obj == &l->field[r][c]) {
                    *row = r;
                    *col = c;
                    return l;
                }
    }
    return NULL;
}

// The cast relies on the object beginning with its Ktobj header. An id of 0 means not entered, and
// such an object is skipped.
void redraw(Ktcore *c, void *obj)
{
    if (c && obj && ((Ktobj *)obj)->id)
        TKdisplay(c, 0, obj);
}

}  // namespace

char *pe_list_text(PE_LIST *l, int entry, int col)
{
    if (entry < 0 || entry >= l->max || col < 0 || col >= l->ncols)
        return NULL;
    // The product is taken in size_t so that a large table cannot overflow int.
    return l->col[col].edit + (size_t)entry * (size_t)l->col[col].size;
}

int pe_list_build(PE_LIST *l)
{
    if (l->ncols < 1 || l->ncols > PE_LIST_COLS || l->max < 1)
        return -1;
    // Two bytes are the least that hold one character and its terminator.
    for (int c = 0; c < l->ncols; c++)
        if (!l->col[c].edit || !l->col[c].commit || !l->col[c].snap || l->col[c].size < 2)
            return -1;
    // t packs the fields row by row without gaps, so with 2 columns tree[5] is row 2, column 1 and
    // the NULL lands at index 30. The array has room for 60 fields and the NULL.
    int t = 0;
    for (int r = 0; r < PE_LIST_ROWS; r++)
        for (int c = 0; c < l->ncols; c++) {
            Ktidata *f = &l->field[r][c];
            const PE_LIST_COL *k = &l->col[c];
            memset(f, 0, sizeof *f);
            f->hed.type = KOIDATA;
            f->hed.flag = 1;
            f->mode = 1;
            f->x = k->x;
            f->y = l->row_y[r];
            f->w = k->w;
            f->h = l->h;
            f->c = k->cols;
            f->font = 0;
            f->fc = l->fc ? l->fc : kBlack;
            f->bc = l->bc ? l->bc : kGray;
            f->hc = l->hc ? l->hc : kWhite;
            f->sc = l->sc ? l->sc : kBlack;
            f->posi = 1;
            f->type = k->dtype;
            // The field points straight into the working table, so what is typed there changes the
            // table without a copy step.
            f->data = (int *)pe_list_text(l, r, c);
            f->id = (XID)r;
            f->subb = pe_list_begin_cb;
            f->sube = pe_list_end_cb;
            l->tree[t++] = &f->hed;
        }
    l->tree[t] = NULL;
    memset(&l->sbar, 0, sizeof l->sbar);
    l->sbar.hed.type = KOSBAR;
    l->sbar.hed.flag = 1;
    l->sbar.mode = 0;
    l->sbar.x = l->sbar_x;
    l->sbar.y = l->sbar_y;
    l->sbar.w = l->sbar_w;
    l->sbar.h = l->sbar_h;
    l->sbar.bl = 100;
    l->sbar.pc = l->pc ? l->pc : kGray;
    l->sbar.bc = l->pc ? l->pc : kGray;
    l->sbar.hc1 = kWhite;
    l->sbar.hc2 = kBlack;
    l->sbar.sub = pe_list_sbar_cb;
    memset(&l->blocker, 0, sizeof l->blocker);
    l->blocker.hed.type = KOPOIT;
    l->blocker.hed.flag = 1;
    l->blocker.butn = 256 | 512 | 1024;
    // Just the horizontal extent is fixed here; y and h depend on the count and are set by
    // pe_list_bound.
    l->blocker.x = l->frame_x;
    l->blocker.w = l->frame_w;
    l->row = -1;
    l->editing = -1;
    // A list built again stays registered once.
    for (PE_LIST *o : lists())
        if (o == l)
            return 0;
    lists().push_back(l);
    return 0;
}

void pe_list_enter(Ktcore *c, PE_LIST *l)
{
    if (!c)
        return;
    TKentry(c, 1, l->tree);
    TKentry(c, 0, &l->sbar);
    // Has to follow the entry of the rows: pe_list_bound enters the blocker only when the first
    // row field has an id.
    pe_list_bound(c, l);
}

void pe_list_remove(Ktcore *c, PE_LIST *l)
{
    if (!c)
        return;
    // Key entry is ended before the field that may hold it is deleted.
    pe_list_keyoff(c, l);
    for (int i = 0; l->tree[i]; i++)
        if (l->tree[i]->id)
            TKdelete(c, 0, l->tree[i]);
    if (l->sbar.hed.id)
        TKdelete(c, 0, &l->sbar);
    if (l->blocker.hed.id)
        TKdelete(c, 0, &l->blocker);
}

int pe_list_thumb(int count)
{
    if (count <= 14)
        return 100;
    // For 30 entries this is 100 / 2 = 50, for 40 it is 37.5, cut to 37.
    return (int)(100.0 / ((double)count / PE_LIST_ROWS));
}

/*
 * pe_list_rows --
 *      Show the rows from entry first: row i edits entry first + i.  With
 *      first 0 the shown working rows at and beyond the count are
 *      emptied and the bar goes back to 0.
 */
void pe_list_rows(Ktcore *c, PE_LIST *l, int first)
{
    if (first < 0)
        first = 0;
    l->first = first;
    for (int r = 0; r < PE_LIST_ROWS; r++)
        for (int k = 0; k < l->ncols; k++) {
            Ktidata *f = &l->field[r][k];
            // The old text is erased before the data pointer moves to another entry.
            if (c && f->hed.id)
                TKerase(c, 0, f);
            char *text = pe_list_text(l, first + r, k);
            // This writes to the working table, not just the display: with count 5, entries 5 to
            // 14 lose their text. Entries from 15 on are left alone, as is everything when first
            // is above 0.
            if (first == 0 && r >= l->count && text)
                text[0] = '\0';
            f->data = (int *)(text ? text : empty_row);
        }
    if (first == 0) {
        l->sbar.bp = 0;
        redraw(c, &l->sbar);
    }
    for (int r = 0; r < PE_LIST_ROWS; r++)
        for (int k = 0; k < l->ncols; k++)
            redraw(c, &l->field[r][k]);
}

void pe_list_bound(Ktcore *c, PE_LIST *l)
{
    // The blocker is taken out before its place changes and entered again below.
    if (c && l->blocker.hed.id)
        TKdelete(c, 0, &l->blocker);
    int thumb = pe_list_thumb(l->count);
    if (l->count <= 14) {
        // With count 5 the blocker starts 3 pixels above row 5 and reaches the bottom of the
        // frame. A negative count is treated as 0, covering all rows.
        int y = l->row_y[l->count < 0 ? 0 : l->count] - 3;
        l->blocker.y = y;
        l->blocker.h = l->frame_y + l->frame_h - y;
    } else {
        l->blocker.y = l->frame_y + l->frame_h;
        l->blocker.h = 0;
    }
    l->sbar.bl = thumb;
    // Keeps position plus thumb within 100: at 30 entries the thumb is 50, so a position of 70
    // becomes 50.
    if (l->sbar.bp > 100 - thumb)
        l->sbar.bp = 100 - thumb;
    if (c && l->tree[0] && l->tree[0]->id) {
        TKentry(c, 0, &l->blocker);
        if (l->sbar.hed.id) {
            TKerase(c, 0, &l->sbar);
            TKdisplay(c, 0, &l->sbar);
        }
    }
}

// dst may equal src: the copy is then skipped, but the rows are still terminated and the rest
// cleared. A NULL src clears the whole table, and a count above max copies max rows.
void pe_list_copy(char *dst, const char *src, int size, int count, int max)
{
    for (int i = 0; i < max; i++) {
        char *d = dst + (size_t)i * (size_t)size;
        if (i < count && src) {
            const char *s = src + (size_t)i * (size_t)size;
            if (d != s)
                memmove(d, s, (size_t)size);
            d[size - 1] = '\0';
        } else {
            memset(d, 0, (size_t)size);
        }
    }
}

// Rows at and beyond the count keep their earlier snapshot, which is where pe_list_adjust finds
// the text of rows that were dropped and come back.
void pe_list_snapshot(PE_LIST *l)
{
    for (int k = 0; k < l->ncols; k++) {
        PE_LIST_COL *c = &l->col[k];
        for (int i = 0; i < l->count && i < l->max; i++)
            memcpy(c->snap + (size_t)i * (size_t)c->size, c->edit + (size_t)i * (size_t)c->size,
                   (size_t)c->size);
    }
}

void pe_list_commit(PE_LIST *l)
{
    for (int k = 0; k < l->ncols; k++)
        pe_list_copy(l->col[k].commit, l->col[k].edit, l->col[k].size, l->count, l->max);
}

// Uses l->count as it stands, so the count belonging to the committed table must be set first;
// working rows beyond it are cleared.
void pe_list_revert(PE_LIST *l)
{
    for (int k = 0; k < l->ncols; k++)
        pe_list_copy(l->col[k].edit, l->col[k].commit, l->col[k].size, l->count, l->max);
}

/*
 * pe_list_adjust --
 *      The rows after a count change from old to l->count.  Grown: every
 *      row up to the new count takes its snapshot text, or the filler
 *      when that is empty.  Shrunk: the rows dropped take the filler.
 */
void pe_list_adjust(PE_LIST *l, int old)
{
    int now = l->count;
    if (now == old)
        return;
    for (int k = 0; k < l->ncols; k++) {
        PE_LIST_COL *c = &l->col[k];
        const char *fill = c->filler ? c->filler : "";
        size_t sz = (size_t)c->size;
        if (now > old) {
            // Starts at 0, not at old, so going from 3 to 5 rewrites rows 0 to 4. Edits made since
            // the last pe_list_snapshot are replaced by the snapshot text.
            for (int i = 0; i < now && i < l->max; i++) {
                const char *s = c->snap + (size_t)i * sz;
                snprintf(c->edit + (size_t)i * sz, sz, "%s", s[0] ? s : fill);
            }
        } else {
            // Going from 5 to 3 rewrites rows 3 and 4.
            for (int i = now; i < old && i < l->max; i++)
                snprintf(c->edit + (size_t)i * sz, sz, "%s", fill);
        }
    }
}

void pe_list_keyoff(Ktcore *c, PE_LIST *l)
{
    if (c) {
        for (int r = 0; r < PE_LIST_ROWS; r++)
            for (int k = 0; k < l->ncols; k++)
                if (l->field[r][k].flg) {
                    // TKkeyoff is not told which field had the keys, so the field's flag is
                    // cleared by hand.
                    TKkeyoff(c);
                    l->field[r][k].flg = 0;
                }
    }
    l->editing = -1;
}

int pe_list_focus(Ktcore *c, PE_LIST *l, int entry, int col)
{
    int r = entry - l->first;
    // A refused entry leaves row and editing as they were.
    if (entry < 0 || entry >= l->count || r < 0 || r >= PE_LIST_ROWS || col < 0 ||
        col >= l->ncols)
        return -1;
    l->row = r;
    l->editing = entry;
    if (c && l->field[r][col].hed.id)
        TKkeysw(c, &l->field[r][col].hed, 1, 0, 0);
    return 0;
}

int pe_list_begin_cb(Ktcore *c, Ktidata *field, int mask)
{
    (void)mask;
    int row = 0, col = 0;
    PE_LIST *l = owner(field, &row, &col);
    if (!l)
        return 0;
    // The hook runs before row and editing change, so a refusal keeps the former state.
    if (l->begin && l->begin(l, row, col) != 0)
        return -1;
    (void)c;
    l->row = row;
    l->editing = l->first + row;
    return 0;
}

/*
 * pe_list_end_cb --
 *      A row field ended.  Unless the end hook keeps the focus, the list
 *      advances: from row 14 with more entries below, the rows move up by
 *      one; from rows 0 to 13 the next row; the row reached is edited
 *      when it holds an entry, else no entry is edited any more.
 */
int pe_list_end_cb(Ktcore *c, Ktidata *field, int key, char *text)
{
    (void)text;
    int row = 0, col = 0;
    PE_LIST *l = owner(field, &row, &col);
    if (!l)
        return 0;
    l->row = row;
    if (l->end && l->end(l, row, col, key) != 0)
        return 0;
    if (key != 13) {
        l->editing = -1;
        return 0;
    }
    bool moved = false;
    // From here on l->row counts, not the local row, so a hook that returned 0 may have changed
    // it. With count 20 and first 3, row 14 shows entry 17 and the list scrolls to first 4; at
    // first 5 it shows the last entry, 19, and editing ends.
    if (l->row == PE_LIST_ROWS - 1 && l->first + PE_LIST_ROWS - 1 < l->count - 1) {
        pe_list_rows(c, l, l->first + 1);
        // Set after pe_list_rows, from the new first: 4 of 20 entries gives 20.
        l->sbar.bp = l->count > 0 ? l->first * 100 / l->count : 0;
        if (c && l->sbar.hed.id) {
            TKerase(c, 0, &l->sbar);
            TKdisplay(c, 0, &l->sbar);
        }
        moved = true;
        if (l->moved)
            l->moved(l);
    } else if (l->row <= PE_LIST_ROWS - 2) {
        l->row++;
        moved = true;
    }
    // Row 13 of a 14-entry list steps to row 14, which holds no entry, so editing ends below.
    if (moved && l->first + l->row < l->count) {
        pe_list_focus(c, l, l->first + l->row, col);
        return 0x12345678;
    }
    l->editing = -1;
    return 0;
}

/*
 * pe_list_sbar_cb --
 *      The bar moved: the first shown entry becomes position x count /
 *      100; when it changed the rows are shown from it and the entry
 *      being edited, when still shown, keeps its row's key entry.
 */
int pe_list_sbar_cb(Ktcore *c, int bp, Ktsbar *bar)
{
    int row = 0, col = 0;
    PE_LIST *l = owner(bar, &row, &col);
    if (!l)
        return 0;
    // Position 50 of 40 entries gives 20. With 20 entries it gives 10, which the next test lowers
    // to 5 so that the last page stays full.
    int first = bp * l->count / 100;
    if (first > l->count - PE_LIST_ROWS)
        first = l->count - PE_LIST_ROWS;
    // Comes second because fewer than 15 entries make the upper limit negative.
    if (first < 0)
        first = 0;
    // A small move that keeps the same first entry leaves key entry undisturbed.
    if (first == l->first)
        return 0;
    int editing = l->editing;
    // The fields are about to show other entries, so key entry ends before they are switched.
    if (c)
        TKkeyoff(c);
    pe_list_rows(c, l, first);
    l->editing = -1;
    // Entry 22 edited in row 4 at first 18 goes on in row 2 at first 20, in column 0 whichever
    // column it was in. An editing value of -1 fails the test, since first is at least 0.
    if (editing >= first && editing < first + PE_LIST_ROWS)
        pe_list_focus(c, l, editing, 0);
    if (l->moved)
        l->moved(l);
    return 0;
}
