/*
 * alloc.cpp - the builder's checked allocator.
 *
 * Every builder allocation goes through pr_malloc, which hands out
 * zero-filled blocks and, while the free check is on (BREVIXFREE set at
 * start-up), remembers each address so that pr_free can report a release
 * of something it never handed out.  The list's own records come from the
 * C allocator directly.
 */
#include "guilib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

ST_FREE_CHECK_HEAD tb_free_check_head = {NULL, NULL};
int fl_free_check = 0;

namespace {

/* Append an address to the free-check list; false when no record could
   be allocated for it. */
bool remember(char *adr)
{
    ST_FREE_CHECK_REC *rec = (ST_FREE_CHECK_REC *)calloc(1, sizeof *rec);
    if (!rec)
        return false;
    rec->adr = adr;
    if (tb_free_check_head.end)
        tb_free_check_head.end->next = rec;
    else
        tb_free_check_head.top = rec;
    tb_free_check_head.end = rec;
    return true;
}

/* Unlink and release the first record holding adr; false when the list
   does not know the address. */
bool forget(char *adr)
{
    ST_FREE_CHECK_REC *prev = NULL;
    for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; prev = r, r = r->next) {
        if (r->adr != adr)
            continue;
        if (prev)
            prev->next = r->next;
        else
            tb_free_check_head.top = r->next;
        if (tb_free_check_head.end == r)
            tb_free_check_head.end = prev;
        free(r);
        return true;
    }
    return false;
}

}  // namespace

/*
 * pr_malloc --
 *      Store a new zero-filled block of size bytes in *ptr.  A null ptr
 *      does nothing; a size of 0 or less stores NULL.  Results: 0, or 999
 *      with *ptr NULL and a message on standard output when the C
 *      allocator fails.  msg names the allocation for diagnostics only.
 */
int pr_malloc(char **ptr, int size, char *msg)
{
    (void)msg;
    if (!ptr)
        return 0;
    if (size <= 0) {
        *ptr = NULL;
        return 0;
    }
    char *p = (char *)calloc(1, (size_t)size);
    if (!p) {
        *ptr = NULL;
        printf("<< Can not Memory alocate. ( %d size ) >>\n", size);
        fflush(stdout);
        return 999;
    }
    if (fl_free_check == 1 && !remember(p)) {
        printf("<< Can not Memory alocate. >>\n");
        fflush(stdout);
    }
    *ptr = p;
    return 0;
}

/*
 * pr_strcpy_malloc --
 *      *pt_str becomes a new copy of str (NULL for a null str).  Results:
 *      0, or 999 with *pt_str NULL when no memory is left.
 */
int pr_strcpy_malloc(char **pt_str, char *str)
{
    if (!pt_str)
        return 0;
    if (!str) {
        *pt_str = NULL;
        return 0;
    }
    size_t n = strlen(str) + 1;
    if (n > 0x7fffffff) {
        *pt_str = NULL;
        return 999;
    }
    if (pr_malloc(pt_str, (int)n, str) != 0)
        return 999;
    memcpy(*pt_str, str, n);
    return 0;
}

/*
 * pr_free --
 *      Release a block from pr_malloc; NULL does nothing.  With the free
 *      check on, an address the check does not know is reported on
 *      standard output and left alone: releasing it could corrupt the
 *      heap.  Always 0.
 */
int pr_free(char *ptr, char *msg)
{
    (void)msg;
    if (!ptr)
        return 0;
    if (fl_free_check == 1 && !forget(ptr)) {
        /* "==> malloc していないアドレスをフリーしようとしました。" */
        printf("==> malloc \xa4\xb7\xa4\xc6\xa4\xa4\xa4\xca\xa4\xa4\xa5\xa2\xa5\xc9\xa5\xec\xa5\xb9"
               "\xa4\xf2\xa5\xd5\xa5\xea\xa1\xbc\xa4\xb7\xa4\xe8\xa4\xa6\xa4\xc8\xa4\xb7\xa4\xde"
               "\xa4\xb7\xa4\xbf\xa1\xa3\n");
        fflush(stdout);
        return 0;
    }
    free(ptr);
    return 0;
}

/*
 * pr_strcpy --
 *      Copy src into dst.  999 and nothing copied when either is NULL.
 */
int pr_strcpy(char *dst, char *src)
{
    if (!dst || !src)
        return 999;
    memmove(dst, src, strlen(src) + 1);
    return 0;
}
