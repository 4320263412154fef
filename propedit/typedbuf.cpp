/*
 * typedbuf.cpp - the typed content buffers shared by the data-field
 * panels: per-family buffers, their room for the field's size, loading
 * from a record and the record's data area at the record format's size.
 */
#include "typedbuf.h"
#include "propedit.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kTag[] = "Typed Data";

// Gives 0 to 2 only for PE_FAM_NUM, PE_FAM_ANK and PE_FAM_TXT, which must stay consecutive and in
// this order in the enum; any other family would index outside chars and size.
int char_slot(int fam) { return fam - PE_FAM_NUM; }

/* Format button and storage choice of each type 0 to 20. */
const signed char kButtons[21][2] = {
    {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, -1}, {17, -1}, {18, -1},
    {10, 2}, {11, 2}, {12, 2}, {13, 1}, {14, 1}, {15, 1}, {10, 1}, {11, 1}, {12, 1},
    {10, 3}, {11, 3}, {12, 3}};

}  // namespace

// Scans for the row whose two entries match, so the row index is the type: format 10 with storage
// 2 gives 9. A stored -1 matches any storage, so format 17 gives 7 whatever the second argument.
int pe_typed_of_buttons(int fmt, int storage)
{
    for (int t = 0; t < 21; t++)
        if (kButtons[t][0] == fmt && (kButtons[t][1] < 0 || kButtons[t][1] == storage))
            return t;
    return -1;
}

void pe_typed_buttons(int t, int *fmt, int *storage)
{
    bool known = t >= 0 && t <= 20;
    *fmt = known ? kButtons[t][0] : 0;
    *storage = known ? kButtons[t][1] : -1;
}

int pe_typed_family(int type)
{
    if (type >= 0x10000000)
        return PE_FAM_TXT;
    if ((type >= 0 && type <= 2) || (type >= 15 && type <= 17))
        return PE_FAM_INT;
    if (type >= 3 && type <= 5)
        return PE_FAM_FLOAT;
    if (type == 6)
        return PE_FAM_NUM;
    if (type == 7)
        return PE_FAM_ANK;
    if (type == 8)
        return PE_FAM_TXT;
    if ((type >= 9 && type <= 11) || (type >= 18 && type <= 20))
        return PE_FAM_SHORT;
    if (type >= 12 && type <= 14)
        return PE_FAM_DOUBLE;
    return PE_FAM_NONE;
}

// For 10 columns and 3 lines the result is 2 x 10 x 3 + 2 = 62.
long long pe_typed_need(int type, long long c, long long lines)
{
    int fam = pe_typed_family(type);
    if (fam < PE_FAM_NUM || fam > PE_FAM_TXT)
        return 0;
    // Negative columns count as 0 and fewer than one line as 1, so a character type needs at least
    // 2 bytes.
    if (c < 0)
        c = 0;
    if (lines < 1)
        lines = 1;
    // Each factor is bounded before the multiplication; one past the limit yields a value just
    // over it, which pe_typed_room refuses.
    if (c > BRVX_AREA_MAX || lines > BRVX_AREA_MAX)
        return (long long)BRVX_AREA_MAX + 1;
    return 2 * c * lines + 2;
}

/*
 * grow --
 *      Make character slot k at least n bytes, keeping its text.
 *      Results: 0, or -1 when memory ran out (the old buffer stays).
 */
static int grow(PE_TYPED *t, int k, long long n)
{
    if (n < PE_TYPED_MIN)
        n = PE_TYPED_MIN;
    // Slots never shrink, so a smaller field keeps its longer text.
    if (t->chars[k] && t->size[k] >= n)
        return 0;
    // The new block is obtained before the old one is freed, so a failure leaves the slot intact.
    // Zero filling makes a first-time slot an empty string.
    char *p = (char *)calloc((size_t)n, 1);
    if (!p)
        return -1;
    if (t->chars[k])
        memcpy(p, t->chars[k], strlen(t->chars[k]) + 1);
    // Growth moves the buffer: a pointer taken earlier from pe_typed_ptr is dead after this and
    // must be fetched again.
    free(t->chars[k]);
    t->chars[k] = p;
    t->size[k] = (int)n;
    return 0;
}

int pe_typed_room(PE_TYPED *t, int type, long long c, long long lines)
{
    int fam = pe_typed_family(type);
    if (fam < PE_FAM_NUM || fam > PE_FAM_TXT)
        return 0;
    long long n = pe_typed_need(type, c, lines);
    if (n > BRVX_AREA_MAX)
        return -1;
    return grow(t, char_slot(fam), n);
}

// Numeric results point into t itself, character results into a heap slot created on first use.
// NULL means that allocation failed; a type of no family gets ival.
int *pe_typed_ptr(PE_TYPED *t, int type)
{
    switch (pe_typed_family(type)) {
    case PE_FAM_INT:
        return &t->ival;
    case PE_FAM_SHORT:
        return (int *)&t->sval;
    case PE_FAM_FLOAT:
        return (int *)&t->fval;
    case PE_FAM_DOUBLE:
        return (int *)&t->dval;
    case PE_FAM_NUM:
    case PE_FAM_ANK:
    case PE_FAM_TXT: {
        int k = char_slot(pe_typed_family(type));
        if (!t->chars[k] && grow(t, k, PE_TYPED_MIN) != 0)
            return NULL;
        return (int *)t->chars[k];
    }
    default:
        return &t->ival;
    }
}

int pe_typed_load(PE_TYPED *t, int type, const int *data)
{
    int fam = pe_typed_family(type);
    switch (fam) {
    case PE_FAM_INT:
        // Cleared first, so that NULL data leaves 0.
        t->ival = 0;
        if (data)
            memcpy(&t->ival, data, sizeof t->ival);
        return 0;
    case PE_FAM_SHORT:
        t->sval = 0;
        if (data)
            memcpy(&t->sval, data, sizeof t->sval);
        return 0;
    case PE_FAM_FLOAT:
        t->fval = 0;
        if (data)
            memcpy(&t->fval, data, sizeof t->fval);
        return 0;
    case PE_FAM_DOUBLE:
        t->dval = 0;
        if (data)
            memcpy(&t->dval, data, sizeof t->dval);
        return 0;
    case PE_FAM_NUM:
    case PE_FAM_ANK:
    case PE_FAM_TXT: {
        int k = char_slot(fam);
        /* the record reader ends every stored text with a NUL */
        const char *text = data ? (const char *)data : "";
        // Room follows the text's own length, not the field's columns.
        long long n = (long long)strlen(text) + 1;
        if (grow(t, k, n) != 0) {
            // The old buffer survived the failed growth; it is emptied so the previous text is not
            // taken for this record's.
            if (t->chars[k])
                t->chars[k][0] = '\0';
            return -1;
        }
        memcpy(t->chars[k], text, (size_t)n);
        return 0;
    }
    default:
        return 0;
    }
}

int pe_typed_make(PE_TYPED *t, int type, int c, int lines, int **data)
{
    *data = NULL;
    int fam = pe_typed_family(type);
    const char *text = NULL;
    // A slot not yet allocated counts as empty text; nothing is allocated for it here.
    if (fam >= PE_FAM_NUM && fam <= PE_FAM_TXT)
        text = t->chars[char_slot(fam)] ? t->chars[char_slot(fam)] : "";
    int size = pr_idata_size(type, c, lines, (char *)text);
    // Returns with *data still NULL. Past this point the default case below is reached only by
    // character families, so text is not NULL there.
    if (size <= 0 || fam == PE_FAM_NONE)
        return 0;
    char *area = NULL;
    if (pr_malloc(&area, size, (char *)kTag) != 0 || !area)
        return 999;
    switch (fam) {
    case PE_FAM_INT:
        memcpy(area, &t->ival, sizeof t->ival);
        break;
    case PE_FAM_SHORT:
        memcpy(area, &t->sval, sizeof t->sval);
        break;
    case PE_FAM_FLOAT:
        memcpy(area, &t->fval, sizeof t->fval);
        break;
    case PE_FAM_DOUBLE:
        memcpy(area, &t->dval, sizeof t->dval);
        break;
    default: {
        size_t n = strlen(text);
        // Keeps the last byte out of the copy: with size 10, a 12-byte text is cut to 9. No NUL is
        // written, so the ending relies on the area being zero-filled.
        if (n > (size_t)size - 1)
            n = (size_t)size - 1;
        memcpy(area, text, n);
        break;
    }
    }
    *data = (int *)area;
    return 0;
}
