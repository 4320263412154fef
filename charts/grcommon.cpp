/*
 * grcommon.cpp - what chart entry and chart display share: registration
 * of a descriptor in its context, growing result and point arrays, the
 * batch queue's drain, the full redisplay pass, and the conversion of
 * computed positions to pixels.  Compiled into both chart objects, each
 * keeping its own local copy.
 */
#include "chart.h"

#include <math.h>
#include <string.h>
#include <limits.h>

namespace chart {

char kBack[] = "back";
char kBlack[] = "#000000000";

/*
 * enqueue --
 *      Registration shared by the kinds: appends a queue element with the
 *      library's words to the context queue, links it and the descriptor
 *      both ways and gives the descriptor a result array of slots
 *      pointers from the application's allocator.
 */
Ktobj **enqueue(Ktgrcnt *cnt, Ktgrhed *desc, int kind, long long slots)
{
    if (slots < 1)
        slots = 1;
    ChartQ *e = (ChartQ *)CQenq(&cnt->que, CQTAIL, (int)sizeof(ChartQ));
    e->q.obj = desc;
    e->kind = kind;
    e->slots = (int)slots;
    desc->id = &e->q;
    desc->obj = make<Ktobj *>(slots);
    return desc->obj;
}

ChartQ *built_as(Ktgrhed *desc, int kind)
{
    ChartQ *st = state(desc);
    return st && st->built && st->kind == kind ? st : NULL;
}

/*
 * grow_slots --
 *      Result: desc's result array with room for slots pointers.  A
 *      bigger array replaces a smaller one; the objects in it move over
 *      and the new slots are NULL.  The old array is released.
 */
Ktobj **grow_slots(Ktgrhed *desc, long long slots)
{
    ChartQ *st = state(desc);
    if (slots <= st->slots)
        return desc->obj;
    Ktobj **res = make<Ktobj *>(slots);
    memset(res, 0, sizeof(Ktobj *) * (size_t)slots);
    memcpy(res, desc->obj, sizeof(Ktobj *) * (size_t)st->slots);
    free(desc->obj);
    desc->obj = res;
    st->slots = (int)slots;
    return res;
}

/*
 * ensure_points --
 *      A graph point array with room for need points (need below 0 counts
 *      as 0).  A new array replaces one that is too small; the old one is
 *      released, so the caller refills the points.
 */
Ktptgr *ensure_points(Ktptdt **pt, int *cap, long long need)
{
    if (need > *cap) {
        Ktptgr *p = make<Ktptgr>(need);
        free(*pt);
        *pt = (Ktptdt *)p;
        *cap = need > 0 ? (int)need : 0;
    }
    return (Ktptgr *)*pt;
}

/* ------------------------------------------------------------------ */
/* The batch queue                                                     */
/* ------------------------------------------------------------------ */

void batch_add(Ktobj *obj)
{
    treeq = (KtobjQ *)CQenq(&tree_cnt, CQTAIL, (int)sizeof(KtobjQ));
    treeq->obj = obj;
}

/*
 * batch_drain --
 *      Moves every queued object, in queue order, into a NULL-terminated
 *      array, releasing the queue's elements, and enters (enter true) or
 *      draws the array in cnt's panel with one toolkit call; an empty
 *      array is handed over too.  The array is released afterwards.
 */
void batch_drain(Ktgrcnt *cnt, bool enter)
{
    Ktobj **arr = make<Ktobj *>((long long)tree_cnt.count + 1);
    int i = 0;
    treeq = (KtobjQ *)tree_cnt.top;
    while (treeq) {
        KtobjQ *next = (KtobjQ *)treeq->hed.fore;
        arr[i++] = treeq->obj;
        free(CQdeq(&tree_cnt, &treeq->hed));
        treeq = next;
    }
    arr[i] = NULL;
    if (enter)
        TKentry(cnt->core, 1, arr);
    else
        TKdisplay(cnt->core, 1, arr);
    free(arr);
}

/*
 * redisplay_all --
 *      Draws the context's background objects (unless there are none)
 *      and displays again every registered chart whose flag is 1, in
 *      registration order.  The count is taken before the walk.
 */
void redisplay_all(Ktgrcnt *cnt)
{
    if (cnt->back != KTGRNOBACK && cnt->back != NULL)
        TKdisplay(cnt->core, 1, cnt->back);
    int count = cnt->que.count;
    KtgrQ *e = (KtgrQ *)cnt->que.top;
    for (int i = 0; i < count && e; i++) {
        KtgrQ *next = (KtgrQ *)e->hed.fore;
        if (e->obj->flag == 1)
            TKgrdisplay(cnt, 0, e->obj, 0);
        e = next;
    }
}

/* ------------------------------------------------------------------ */
/* Numbers                                                             */
/* ------------------------------------------------------------------ */

int trunc_int(long double v)
{
    if (!(v > -(long double)INT_MAX))
        return -INT_MAX;
    if (!(v < (long double)INT_MAX))
        return INT_MAX;
    return (int)v;
}

bool crossing(long long u0, long long v0, long long u1, long long v1, long long edge, int *u)
{
    if (u0 == u1 || v0 == v1)
        return false;
    long double s = (long double)(v1 - v0) / (long double)(u1 - u0);
    long double b = (long double)v0 - s * (long double)u0;
    *u = trunc_int(((long double)edge - b) / s);
    return true;
}

int clamp_int(long long v)
{
    return v < -(long long)INT_MAX ? -INT_MAX : v > INT_MAX ? INT_MAX : (int)v;
}

}  // namespace chart
