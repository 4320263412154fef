/*
 * ptedit.cpp - the point list editor of the line, polygon and new-style
 * polygon panels: the working and committed point lists as decimal
 * texts, their resize rules, the editor shown on the 15-row list editor
 * inside a screen change, the two keyboard flows with the point messages
 * 26 and 27 to the canvas editor, and "取消" and "確定".
 */
#include "ptedit.h"
#include "propedit.h"
#include "shapetexts.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000";

const int kColX[PE_PT_COLS] = {316, 401, 484};
const int kColW[PE_PT_COLS] = {80, 78, 74};

std::vector<PE_PTED *> *editors;

PE_PTED *editor_of(const void *obj)
{
    if (!editors)
        return NULL;
    for (PE_PTED *e : *editors) {
        if (obj == &e->ok || obj == &e->cancel)
            return e;
        for (PE_LIST &l : e->lists)
            if (obj == &l)
                return e;
    }
    return NULL;
}

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id) {
        TKerase(core, 0, obj);
        TKdisplay(core, 0, obj);
    }
}

void copy_entry(char *dst, const char *src)
{
    if (dst != src)
        snprintf(dst, PE_PT_SIZE, "%s", src);
}

/* The field of an entry's column when it is shown, else NULL. */
Ktidata *field_of(PE_PTED *e, int entry, int col)
{
    PE_LIST *l = e->cur;
    int r = entry - l->first;
    if (!l || r < 0 || r >= PE_LIST_ROWS || entry >= l->count || col < 0 || col >= l->ncols)
        return NULL;
    return &l->field[r][col];
}

/* Key entry to an entry's field when it is shown. */
void focus(PE_PTED *e, int entry, int col)
{
    pe_list_focus(core, e->cur, entry, col);
}

/*
 * check_store --
 *      Check the working text of an entry's column: a well-formed integer
 *      (the flag 0, 1 or 2); a good one is stored back as the decimal
 *      text of its value clamped to a signed 16-bit value.  Results: 0,
 *      or -1 after the error panel.
 */
int check_store(PE_PTED *e, int entry, int col)
{
    if (entry < 0 || entry >= PE_PT_MAX || col < 0 || col >= PE_PT_COLS)
        return 0;
    char buf[PE_PT_SIZE + 2];
    snprintf(buf, sizeof buf, "%s", e->work[col][entry]);
    int n = pr_in_str_chk(0, buf);
    if (n <= 0) {
        pr_err_message(core, NULL, n < 0 ? bf_error_msg1 : bf_error_msg2);
        e->failed = 1;
        return -1;
    }
    long long v = strtoll(buf, NULL, 10);
    if (col == 2 && (v < 0 || v > 2)) {
        pr_err_message(core, NULL, kMsgFlag);
        e->failed = 1;
        return -1;
    }
    if (v > 32767)
        v = 32767;
    if (v < -32768)
        v = -32768;
    snprintf(e->work[col][entry], PE_PT_SIZE, "%d", (int)v);
    e->failed = 0;
    Ktidata *f = field_of(e, entry, col);
    if (f)
        redraw(&f->hed);
    return 0;
}

/* Show the rows from first and move the bar's thumb to pos. */
void scroll_to(PE_PTED *e, int first, int pos)
{
    PE_LIST *l = e->cur;
    pe_list_rows(core, l, first);
    if (pos > 100 - l->sbar.bl)
        pos = 100 - l->sbar.bl;
    l->sbar.bp = pos < 0 ? 0 : pos;
    redraw(&l->sbar.hed);
    if (l->moved)
        l->moved(l);
}

/* ---------------------------------------------------------------- */
/* The line's flow                                                   */
/* ---------------------------------------------------------------- */

/*
 * line_begin --
 *      A row field begins.  Another field than the one last entered: the
 *      last one is checked and stored (a refusal keeps it with the keys);
 *      the entry becomes the point being edited and 26 goes out.
 */
int line_begin(PE_PTED *e, int entry, int col)
{
    e->begun = 1;
    if (entry == e->last_entry && col == e->last_col)
        return 0;
    if (e->last_entry >= 0 && check_store(e, e->last_entry, e->last_col) != 0) {
        focus(e, e->last_entry, e->last_col);
        return -1;
    }
    e->point = entry;
    e->col = col;
    pe_pted_message(BM_POINT_EDIT, entry);
    e->point_open = 1;
    e->last_entry = entry;
    e->last_col = col;
    return 0;
}

/* Commit an entry's column: check, store, 27 after Y or the flag. */
int line_commit(PE_PTED *e, int entry, int col)
{
    if (check_store(e, entry, col) != 0)
        return -1;
    e->begun = 0;
    if (col >= 1) {
        pe_pted_message(BM_POINT_DONE, entry);
        e->point_open = 0;
    }
    return 0;
}

/*
 * line_end --
 *      Enter in a row field: commit it, then walk X, Y (flag) and the
 *      next row; the last column of the last visible row scrolls by one
 *      row; the last column of the last entry ends the entry.
 */
int line_end(PE_PTED *e, int row, int col)
{
    PE_LIST *l = e->cur;
    int entry = l->first + row;
    if (line_commit(e, entry, col) != 0) {
        focus(e, entry, col);
        return 1;
    }
    /* a commit leaves no field entered: the next field begun, whichever
       it is, counts as a new entry */
    e->last_entry = e->last_col = -1;
    int lastcol = e->ncols - 1;
    if (entry == e->count - 1 && col == lastcol) {
        pe_pted_message(BM_POINT_DONE, entry);
        e->point_open = 0;
        e->point = e->col = -1;
        l->editing = -1;
        return 1;
    }
    if (row == PE_LIST_ROWS - 1 && col == lastcol) {
        int first = l->first + 1;
        scroll_to(e, first, (first + 1) * 100 / (e->count > 0 ? e->count : 1));
        focus(e, first + PE_LIST_ROWS - 1, 0);
        return 1;
    }
    if (col < lastcol)
        focus(e, entry, col + 1);
    else
        focus(e, entry + 1, 0);
    return 1;
}

/* ---------------------------------------------------------------- */
/* The new polygon's flow                                            */
/* ---------------------------------------------------------------- */

/* Check the field being edited: 27 first, then the integer check. */
int npoly_check(PE_PTED *e)
{
    if (e->last_entry < 0)
        return 0;
    pe_pted_message(BM_POINT_DONE, e->point);
    e->point_open = 0;
    return check_store(e, e->last_entry, e->last_col);
}

int npoly_begin(PE_PTED *e, int entry, int col)
{
    if (entry == e->last_entry && col == e->last_col)
        return 0;
    if (npoly_check(e) != 0) {
        focus(e, e->last_entry, e->last_col);
        return -1;
    }
    e->point = entry;
    pe_pted_message(BM_POINT_EDIT, entry);
    e->point_open = 1;
    e->col = col;
    e->last_entry = entry;
    e->last_col = col;
    return 0;
}

int npoly_end(PE_PTED *e, int row, int col)
{
    PE_LIST *l = e->cur;
    int entry = l->first + row;
    e->last_entry = entry;
    e->last_col = col;
    if (npoly_check(e) != 0) {
        focus(e, entry, col);
        return 1;
    }
    /* the field left is checked: the next one entered begins anew */
    e->last_entry = e->last_col = -1;
    if (col == 0) {
        focus(e, entry, 1);
    } else if (entry >= e->count - 1) {
        e->point = e->col = -1;
        l->editing = -1;
    } else if (row == PE_LIST_ROWS - 1) {
        int first = l->first + 1;
        scroll_to(e, first, (first + 1) * 100 / (e->count > 0 ? e->count : 1));
        focus(e, first + PE_LIST_ROWS - 1, 0);
    } else {
        focus(e, entry + 1, 0);
    }
    return 1;
}

/* ---------------------------------------------------------------- */
/* List hooks                                                        */
/* ---------------------------------------------------------------- */

int list_begin(PE_LIST *l, int row, int col)
{
    PE_PTED *e = (PE_PTED *)l->data;
    int entry = l->first + row;
    return e->flow == 0 ? line_begin(e, entry, col) : npoly_begin(e, entry, col);
}

int list_end(PE_LIST *l, int row, int col, int key)
{
    PE_PTED *e = (PE_PTED *)l->data;
    if (key == 0 || key == 225)
        return 1;  /* another object or the program took the keys */
    return e->flow == 0 ? line_end(e, row, col) : npoly_end(e, row, col);
}

/*
 * sbar_moved --
 *      The bar moved to p: key entry ends; the first row shows entry
 *      p x count / 100 (at most count - 15, at least 0); the point being
 *      edited, when still shown, gets the keys back in its column.
 */
int sbar_moved(Ktcore *c, int bp, Ktsbar *bar)
{
    PE_PTED *e = NULL;
    PE_LIST *l = NULL;
    if (editors)
        for (PE_PTED *x : *editors)
            for (PE_LIST &k : x->lists)
                if (bar == &k.sbar) {
                    e = x;
                    l = &k;
                }
    if (!e || l != e->cur)
        return 0;
    if (c)
        TKkeyoff(c);
    l->editing = -1;
    int first = bp * e->count / 100;
    if (first > e->count - PE_LIST_ROWS)
        first = e->count - PE_LIST_ROWS;
    if (first < 0)
        first = 0;
    if (first != l->first)
        pe_list_rows(c, l, first);
    l->sbar.bp = bp;
    if (e->point >= first && e->point < first + PE_LIST_ROWS && e->point < e->count &&
        e->col >= 0)
        focus(e, e->point, e->col);
    else
        e->begun = 0;
    return 0;
}

void make_text(Kttext *t, int x, int y, char *text)
{
    memset(t, 0, sizeof *t);
    t->hed.type = KOTEXT;
    t->hed.flag = 1;
    t->x = x;
    t->y = y;
    t->c = 10;
    t->l = 1;
    t->fc = kBlack;
    t->bc = kGray;
    t->text = text;
}

void make_button(Ktbutn *b, char *text, int x)
{
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->x = x;
    b->y = 48;
    b->w = 80;
    b->h = 20;
    b->wh = 2;
    b->sym = text;
    b->pc1 = b->pc2 = kGray;
    b->hc1 = kWhite;
    b->hc2 = kDark;
    b->sc1 = b->sc2 = kBlack;
}

/* Take the editor off the panel and end its screen change. */
void close_editor(PE_PTED *e)
{
    PE_LIST *l = e->cur;
    if (core) {
        TKkeyoff(core);
        pe_list_remove(core, l);
        for (int i = 0; e->tree[i]; i++)
            if (e->tree[i]->id)
                TKdelete(core, 0, e->tree[i]);
        pr_crt_change_off(core);
    } else if (fl_change > 0) {
        fl_change--;
    }
    l->sbar.bp = 0;
    l->sbar.bl = 100;
    l->first = 0;
    l->editing = -1;
    e->open = 0;
}

}  // namespace

void pe_pted_settle(PE_PTED *e)
{
    if (!e->open || fl_change > 0)
        return;
    /* the screen change was ended from outside (the panel was hidden) */
    e->open = 0;
    e->point = e->col = e->last_entry = e->last_col = -1;
    e->point_open = e->begun = e->failed = 0;
    if (e->cur) {
        e->cur->first = 0;
        e->cur->editing = -1;
        e->cur->sbar.bp = 0;
        e->cur->sbar.bl = 100;
    }
}

void pe_pted_message(int id, int no)
{
    ST_MSG_POINT pt;
    memset(&pt, 0, sizeof pt);
    pt.no = no;
    /* the label bounded and NUL-terminated */
    snprintf(pt.label, sizeof pt.label, "%.119s", bf_label.str);
    char buf[BM_POINT_SIZE];
    int n = pr_point_pack(&pt, buf);
    pe_send_slot(BM_SLOT_CE, id, buf, n);
}

int pe_pted_build(PE_PTED *e, int flow)
{
    if (!editors)
        editors = new std::vector<PE_PTED *>;
    for (PE_PTED *x : *editors)
        if (x == e)
            return 0;
    e->flow = flow;
    e->ncols = 2;
    for (int li = 0; li < 2; li++) {
        PE_LIST *l = &e->lists[li];
        l->ncols = li == 0 ? 2 : 3;
        for (int k = 0; k < l->ncols; k++) {
            PE_LIST_COL *c = &l->col[k];
            c->x = kColX[k];
            c->w = kColW[k];
            c->cols = PE_PT_SIZE - 1;
            c->dtype = 7;
            c->edit = e->work[k][0];
            c->commit = e->commit[k][0];
            c->snap = e->snap[k][0];
            c->size = PE_PT_SIZE;
            c->filler = NULL;
        }
        for (int r = 0; r < PE_LIST_ROWS; r++)
            l->row_y[r] = 112 + 17 * r;
        l->h = 17;
        l->max = PE_PT_MAX;
        l->frame_x = 313;
        l->frame_y = 110;
        l->frame_w = li == 0 ? 172 : 250;
        l->frame_h = 258;
        l->sbar_x = li == 0 ? 484 : 561;
        l->sbar_y = 109;
        l->sbar_w = 16;
        l->sbar_h = 259;
        l->fc = kBlack;
        l->bc = kWhite;
        l->pc = kGray;
        l->begin = list_begin;
        l->end = list_end;
        l->data = e;
        if (pe_list_build(l) != 0)
            return -1;
        l->sbar.sub = sbar_moved;
    }
    e->cur = &e->lists[0];
    make_button(&e->cancel, kEdCancel, 313);
    e->cancel.subon = pe_pted_cancel;
    make_button(&e->ok, kEdConfirm, 393);
    e->ok.subon = pe_pted_confirm;
    memset(&e->frame, 0, sizeof e->frame);
    e->frame.hed.type = KORECT;
    e->frame.hed.flag = 1;
    e->frame.mode = 1;
    e->frame.x = 313;
    e->frame.y = 88;
    e->frame.w = 188;
    e->frame.h = 281;
    e->frame.wh = 1;
    e->frame.c1 = kGray;
    e->frame.c2 = kBlack;
    e->frame.c3 = kBlack;
    make_text(&e->head[0], 314, 91, kHeadX);
    make_text(&e->head[1], 398, 91, kHeadY);
    make_text(&e->head[2], 481, 91, kHeadFlag);
    memset(&e->grid, 0, sizeof e->grid);
    e->grid.hed.type = KOLINE;
    e->grid.hed.flag = 1;
    e->grid.mode = 1;
    e->grid.func = 3;
    e->grid.col = kBlack;
    e->grid.pt = e->grid_pt;
    e->last_entry = e->last_col = e->point = e->col = -1;
    editors->push_back(e);
    return 0;
}

void pe_pted_load(PE_PTED *e, const short *pt, int n, int stride, int ncols)
{
    memset(e->work, 0, sizeof e->work);
    memset(e->commit, 0, sizeof e->commit);
    if (n > PE_PT_MAX)
        n = PE_PT_MAX;
    if (n < 0 || !pt)
        n = 0;
    for (int i = 0; i < n; i++)
        for (int k = 0; k < ncols && k < PE_PT_COLS; k++) {
            snprintf(e->work[k][i], PE_PT_SIZE, "%d", pt[(size_t)i * (size_t)stride + (size_t)k]);
            copy_entry(e->commit[k][i], e->work[k][i]);
        }
    e->count = n;
}

/*
 * pe_pted_resize --
 *      The working list to n entries.  Grown from none: "0"; grown in
 *      pairs (line mode 1): the last segment repeated; else the last
 *      entry repeated.  A changed length is committed.
 */
void pe_pted_resize(PE_PTED *e, int n, int pairs)
{
    if (n > PE_PT_MAX)
        n = PE_PT_MAX;
    if (n < 0)
        n = 0;
    int L = e->count;
    for (int i = L; i < n; i++)
        for (int k = 0; k < PE_PT_COLS; k++) {
            const char *src = "0";
            if (L > 0)
                src = pairs && L >= 2 ? e->work[k][L - 2 + ((i - L) & 1)] : e->work[k][L - 1];
            copy_entry(e->work[k][i], src);
        }
    if (n == L)
        return;
    memcpy(e->commit, e->work, sizeof e->commit);
    e->count = n;
}

void pe_pted_resize_commit(PE_PTED *e, int n)
{
    if (n > PE_PT_MAX)
        n = PE_PT_MAX;
    if (n < 0)
        n = 0;
    int L = e->count;
    for (int i = L; i < n; i++)
        for (int k = 0; k < PE_PT_COLS; k++)
            copy_entry(e->commit[k][i], L > 0 ? e->commit[k][L - 1] : "0");
    e->count = n;
}

short pe_pted_value(PE_PTED *e, int work, int col, int entry)
{
    if (entry < 0 || entry >= PE_PT_MAX || col < 0 || col >= PE_PT_COLS)
        return 0;
    long long v = strtoll(work ? e->work[col][entry] : e->commit[col][entry], NULL, 10);
    return (short)(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

int pe_pted_take_count(char *text, int size)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%s", text);
    long long v = pr_in_str_chk(0, buf) > 0 ? strtoll(buf, NULL, 10) : 0;
    if (v < 0)
        v = 0;
    if (v > PE_PT_MAX)
        v = PE_PT_MAX;
    snprintf(text, (size_t)size, "%d", (int)v);
    return (int)v;
}

/*
 * pe_pted_open --
 *      Show the editor over the panel: a screen change in grey, the
 *      frame, headings, "取消", "確定", the rows from entry 0, the bar
 *      and the blocker over the rows past the count.
 */
int pe_pted_open(PE_PTED *e)
{
    e->cur = &e->lists[e->ncols == 3 ? 1 : 0];
    PE_LIST *l = e->cur;
    e->open = 1;
    e->point = e->col = -1;
    e->last_entry = e->last_col = -1;
    e->point_open = e->begun = e->failed = 0;
    l->count = e->count;
    l->first = 0;
    l->row = l->editing = -1;
    bool graph = e->ncols == 3;
    e->frame.w = graph ? 266 : 188;
    int n = 0, t = 0;
    auto seg = [&](int x1, int y1, int x2, int y2) {
        e->grid_pt[n++] = {(short)x1, (short)y1};
        e->grid_pt[n++] = {(short)x2, (short)y2};
    };
    seg(313, 108, 313 + e->frame.w - 1, 108);
    seg(398, 88, 398, 368);
    if (graph)
        seg(481, 88, 481, 368);
    e->grid.pc = n / 2;
    e->tree[t++] = &e->frame.hed;
    e->tree[t++] = &e->grid.hed;
    for (int k = 0; k < e->ncols; k++)
        e->tree[t++] = &e->head[k].hed;
    e->tree[t++] = &e->cancel.hed;
    e->tree[t++] = &e->ok.hed;
    e->tree[t] = NULL;
    if (core) {
        pr_crt_change_on(core, kGray);
        TKentry(core, 1, e->tree);
        pe_list_enter(core, l);
    } else {
        fl_change++;
    }
    pe_list_rows(core, l, 0);
    pe_list_bound(core, l);
    return 0;
}

/*
 * pe_pted_confirm --
 *      "確定", on release.  The field being typed is committed first (a
 *      refusal keeps it and the editor); then the editor goes, the
 *      committed list takes the working one and an open 26 gets its 27.
 */
int pe_pted_confirm(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    PE_PTED *e = editor_of(button);
    if (type != 5 || !e || !e->open)
        return 0;
    if (e->flow == 0) {
        if (e->begun && e->last_entry >= 0) {
            if (core)
                TKkeyoff(core);
            if (line_commit(e, e->last_entry, e->last_col) != 0) {
                focus(e, e->last_entry, e->last_col);
                return 0;
            }
        }
        close_editor(e);
        memcpy(e->commit, e->work, sizeof e->commit);
        if (e->point_open) {
            pe_pted_message(BM_POINT_DONE, e->point);
            e->point_open = 0;
        }
    } else {
        if (e->last_entry >= 0) {
            if (core)
                TKkeyoff(core);
            if (npoly_check(e) != 0) {
                focus(e, e->last_entry, e->last_col);
                return 0;
            }
        }
        close_editor(e);
        for (int k = 0; k < PE_PT_COLS; k++)
            for (int i = 0; i < e->count && i < PE_PT_MAX; i++)
                copy_entry(e->commit[k][i], e->work[k][i]);
    }
    e->point = e->col = e->last_entry = e->last_col = -1;
    e->begun = 0;
    if (e->closed)
        e->closed(e);
    return 0;
}

/*
 * pe_pted_cancel --
 *      "取消", on release: the working list goes back to the committed
 *      one and the rows are shown again from the same first entry; the
 *      editor stays open.
 */
int pe_pted_cancel(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    PE_PTED *e = editor_of(button);
    if (type != 5 || !e || !e->open)
        return 0;
    PE_LIST *l = e->cur;
    if (core)
        TKkeyoff(core);
    l->editing = -1;
    memcpy(e->work, e->commit, sizeof e->work);
    pe_list_rows(core, l, l->first);
    e->failed = 0;
    e->begun = 0;
    if (e->flow == 1 && e->last_entry >= 0) {
        pe_pted_message(BM_POINT_DONE, e->point);
        e->point_open = 0;
        e->last_entry = e->last_col = -1;
    }
    return 0;
}
