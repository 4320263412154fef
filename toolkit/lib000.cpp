/*
 * lib000.cpp - the allocator, the counted doubly linked queue and the
 * byte-order probe.  Every list of the toolkit is a CQcnt.
 */
#include "kitmod.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

KIT_MODULE_VERSION(lib000, "Version 3.0.13-071227  Update '07.12.27");

static const char kNoMemory[] = "### Memory empty error !! ###\n";

static void no_memory_message(void)
{
    ssize_t r = write(2, kNoMemory, sizeof kNoMemory - 1);
    (void)r;
}

/*
 * TKmalloc --
 *      Allocate size bytes (8 when size is 0), all zero.  Never returns NULL:
 *      when memory is exhausted the message goes to standard error and the
 *      program ends with a failure status.
 */
char *TKmalloc(int size)
{
    /* a negative size is a computation that overflowed: treat as exhausted */
    void *p = size < 0 ? NULL : calloc(1, size == 0 ? 8 : (size_t)size);
    if (!p) {
        no_memory_message();
        exit(1);
    }
    return (char *)p;
}

/*
 * TKjmalloc --
 *      Allocate exactly size bytes, all zero; NULL after the message when
 *      memory is exhausted.
 */
char *TKjmalloc(int size)
{
    if (size < 0) {
        no_memory_message();
        return NULL;
    }
    /* calloc(0) may give NULL legitimately; ask for one byte then */
    void *p = calloc(1, size ? (size_t)size : 1);
    if (!p) {
        no_memory_message();
        return NULL;
    }
    return (char *)p;
}

/* Makes q empty; -1 when there is no queue. */
int CQini(CQcnt *q)
{
    if (!q)
        return -1;
    q->count = 0;
    q->top = NULL;
    q->end = NULL;
    return 0;
}

/*
 * kit::queue_link --
 *      Link the element e (not in any queue; its own bytes past the links
 *      are left as they are) into q: at the head when point is NULL, at
 *      the tail when point is CQTAIL, else right after point, which must
 *      belong to q.  Returns e.
 */
QID kit::queue_link(CQcnt *q, QID point, QID e)
{
    e->cont = q;
    if (point == CQTAIL)
        point = q->end;            /* after the last one, or the head of an empty queue */
    if (point == NULL) {
        e->back = NULL;
        e->fore = q->top;
        if (q->top)
            q->top->back = e;
        q->top = e;
        if (!q->end)
            q->end = e;
    } else {
        e->back = point;
        e->fore = point->fore;
        if (point->fore)
            point->fore->back = e;
        else
            q->end = e;
        point->fore = e;
    }
    q->count++;
    return e;
}

/*
 * CQenq --
 *      Insert a new zero-filled element of size bytes: at the head when
 *      point is NULL, at the tail when point is CQTAIL, else right after
 *      point, which must belong to q.  Returns the new element, or NULL
 *      when point is an element of another queue or there is no queue.
 */
QID CQenq(CQcnt *q, QID point, int size)
{
    if (!q)
        return NULL;
    if (point != NULL && point != CQTAIL && point->cont != q)
        return NULL;
    if (size < (int)sizeof(CQhed))
        size = sizeof(CQhed);
    return kit::queue_link(q, point, (QID)TKmalloc(size));
}

/*
 * CQdeq --
 *      Unlink an element: the head for NULL, the tail for CQTAIL, else
 *      point itself, which must belong to q.  The element's own links are
 *      left as they were, so a walker may still read its fore; the caller
 *      frees it.  NULL when there is nothing to take or no queue.
 */
QID CQdeq(CQcnt *q, QID point)
{
    if (!q || q->count <= 0)
        return NULL;
    QID e;
    if (point == NULL)
        e = q->top;
    else if (point == CQTAIL)
        e = q->end;
    else
        e = point;
    if (e == NULL || e->cont != q)
        return NULL;
    if (e->back)
        e->back->fore = e->fore;
    else
        q->top = e->fore;
    if (e->fore)
        e->fore->back = e->back;
    else
        q->end = e->back;
    q->count--;
    return e;
}

int E_type(void)
{
    const unsigned int one = 1;
    return *(const unsigned char *)&one == 1;
}
