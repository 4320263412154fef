/*
 * queue.cpp - the builder's doubly linked queues with a look cursor.
 *
 * Object stores, label lists, the colour registry and file lists are all
 * ST_Q_HEAD queues of caller data.  The head's look cursor is the queue's
 * only iteration state: a walk sets it to none and steps with positive
 * looks until 999.  Records are allocated and released one by one with
 * pr_malloc; the data they carry is never copied or freed here.
 */
#include "guilib.h"

#include <cstring>

namespace {

char kTag[] = "Queue Record";

ST_Q_RECORD *new_record(char *data)
{
    char *p = NULL;
    if (pr_malloc(&p, (int)sizeof(ST_Q_RECORD), kTag) != 0 || !p)
        return NULL;
    ST_Q_RECORD *r = (ST_Q_RECORD *)p;
    r->dat = data;
    return r;
}

/* Link r in before at (at the end when at is NULL). */
void link_before(ST_Q_HEAD *head, ST_Q_RECORD *r, ST_Q_RECORD *at)
{
    if (!at) {
        r->back = head->end;
        r->next = NULL;
        if (head->end)
            head->end->next = r;
        else
            head->top = r;
        head->end = r;
    } else {
        r->next = at;
        r->back = at->back;
        if (at->back)
            at->back->next = r;
        else
            head->top = r;
        at->back = r;
    }
    head->cnt++;
}

/* Link r in after at (at the top when at is NULL). */
void link_after(ST_Q_HEAD *head, ST_Q_RECORD *r, ST_Q_RECORD *at)
{
    if (!at) {
        link_before(head, r, head->top);
        return;
    }
    link_before(head, r, at->next);
}

void unlink_record(ST_Q_HEAD *head, ST_Q_RECORD *r)
{
    if (r->back)
        r->back->next = r->next;
    else
        head->top = r->next;
    if (r->next)
        r->next->back = r->back;
    else
        head->end = r->back;
    head->cnt--;
}

}  // namespace

/*
 * pr_initq --
 *      Empty the queue: release every record (the data stay the caller's)
 *      and clear the head.  Always 0.
 */
int pr_initq(ST_Q_HEAD *head)
{
    if (!head)
        return 0;
    if (head->cnt > 0) {
        ST_Q_RECORD *r = head->top;
        while (r) {
            ST_Q_RECORD *next = r->next;
            pr_free((char *)r, kTag);
            r = next;
        }
    }
    head->top = head->end = head->look = NULL;
    head->cnt = 0;
    return 0;
}

/*
 * pr_enq --
 *      Add a record for data: mode 1 at the top, -1 at the end, 0 just
 *      before the cursor (at the top without one).  The cursor stays.
 *      999 when no record can be allocated or the mode is not one of
 *      these three.
 */
int pr_enq(int mode, ST_Q_HEAD *head, char *data)
{
    if (!head || (mode != 1 && mode != -1 && mode != 0))
        return 999;
    ST_Q_RECORD *r = new_record(data);
    if (!r)
        return 999;
    if (mode == 1)
        link_before(head, r, head->top);
    else if (mode == -1)
        link_before(head, r, NULL);
    else
        link_before(head, r, head->look ? head->look : head->top);
    return 0;
}

/*
 * pr_insq --
 *      Add a record next to the cursor and put the cursor on it: mode -1
 *      before the cursor (at the end without one), 1 after it (at the top
 *      without one).  999 when no record can be allocated or the mode is
 *      neither.
 */
int pr_insq(int mode, ST_Q_HEAD *head, char *data)
{
    if (!head || (mode != 1 && mode != -1))
        return 999;
    ST_Q_RECORD *r = new_record(data);
    if (!r)
        return 999;
    if (mode == -1)
        link_before(head, r, head->look);
    else
        link_after(head, r, head->look);
    head->look = r;
    return 0;
}

/*
 * pr_lookq --
 *      Move the cursor and return the data under it in *data (when data
 *      is not NULL): mode 0 stays (the top without a cursor), a positive
 *      mode steps toward the end (the top without a cursor), a negative
 *      mode toward the top (the end without a cursor).  999 when the
 *      queue is empty or the step runs off an end; the cursor is then
 *      none and *data is left alone.
 */
int pr_lookq(int mode, ST_Q_HEAD *head, char **data)
{
    if (!head)
        return 999;
    if (head->cnt <= 0 || !head->top) {
        head->look = NULL;
        return 999;
    }
    ST_Q_RECORD *at;
    if (mode == 0)
        at = head->look ? head->look : head->top;
    else if (mode > 0)
        at = head->look ? head->look->next : head->top;
    else
        at = head->look ? head->look->back : head->end;
    head->look = at;
    if (!at)
        return 999;
    if (data)
        *data = at->dat;
    return 0;
}

/*
 * pr_deq --
 *      Remove the record under the cursor (the top without one), return
 *      its data in *data and release the record.  The cursor moves to the
 *      record that followed it, or to the one before it when it was the
 *      last.  999 when the queue is empty.
 */
int pr_deq(ST_Q_HEAD *head, char **data)
{
    if (!head || head->cnt <= 0 || !head->top)
        return 999;
    ST_Q_RECORD *r = head->look ? head->look : head->top;
    ST_Q_RECORD *after = r->next ? r->next : r->back;
    unlink_record(head, r);
    head->look = after;
    if (data)
        *data = r->dat;
    pr_free((char *)r, kTag);
    if (head->cnt <= 0) {
        head->top = head->end = head->look = NULL;
        head->cnt = 0;
    }
    return 0;
}
