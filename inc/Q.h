/*
 * Q.h - counted doubly linked queues.
 *
 * Every list the toolkit keeps is a CQcnt head with elements that begin
 * with a CQhed header; the element's own data follows the header.
 * Elements are allocated zero-filled by CQenq and freed by whoever takes
 * them out with CQdeq.
 */
#ifndef BREVIX_Q_H
#define BREVIX_Q_H

struct CQhed;
struct CQcnt;

/* A pointer to a queue element (any record that begins with CQhed). */
typedef struct CQhed *QID;

/* Queue head. */
typedef struct CQcnt {
    int count;          /* number of elements */
    QID top;            /* first element or NULL */
    QID end;            /* last element or NULL */
} CQcnt;

/* Element header. */
typedef struct CQhed {
    struct CQcnt *cont; /* queue the element belongs to */
    QID back;           /* previous element or NULL */
    QID fore;           /* next element or NULL */
} CQhed;

/* Position arguments of CQenq/CQdeq: NULL is the head, CQTAIL the tail. */
#ifndef CQTAIL
#define CQTAIL ((QID)-1L)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Makes q empty (count 0, no elements); returns 0, or -1 when q is NULL. */
int CQini(CQcnt *q);
/* Inserts a new zero-filled element of size bytes (its CQhed included):
   point NULL at the head, CQTAIL at the tail, otherwise right after that
   element of q.  Returns the element, or NULL when point is not in q or q
   is NULL. */
QID CQenq(CQcnt *q, QID point, int size);
/* Takes an element out of q: point NULL the head, CQTAIL the tail,
   otherwise that element.  Returns it for the caller to free, or NULL
   when q is empty or point is not in q.  The element's own links are left
   as they were, so a walk may go on from it.  NULL also when q is NULL. */
QID CQdeq(CQcnt *q, QID point);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_Q_H */
