/*
 * lib008.cpp - labels, the dependency index and expressions.
 *
 * So far only the release of a display's dependency index at shut-down.
 */
#include "kitmod.h"

#include <cstdlib>

KIT_MODULE_VERSION(lib008, "Version 3.0.13-071227  Update '07.12.27");

namespace {

void free_queue(CQcnt *q)
{
    for (QID e; (e = CQdeq(q, NULL)) != NULL;)
        free(e);
}

}  // namespace

/*
 * TKindexfree --
 *      Free the whole dependency index of an open display: every source
 *      entry with its per-cell lists and its dependents.
 */
void TKindexfree(Ktroot *root)
{
    if (!TKchkroot(root))
        return;
    CQcnt *index = &root->id->index;
    for (QID e; (e = CQdeq(index, NULL)) != NULL;) {
        Ktindexq *x = (Ktindexq *)e;
        for (QID c; (c = CQdeq(&x->cell, NULL)) != NULL;) {
            free_queue(&((Ktcellq *)c)->dist);
            free(c);
        }
        free_queue(&x->dist);
        free(e);
    }
}
