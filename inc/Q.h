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

int CQini(CQcnt *q);
QID CQenq(CQcnt *q, QID point, int size);
QID CQdeq(CQcnt *q, QID point);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_Q_H */
