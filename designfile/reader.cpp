/*
 * reader.cpp - the block reader of design text files.
 *
 * A block's keyword lines are taken word by word; a keyword takes its
 * value from its own line only.  The kind's keyword table (vocab.cpp)
 * says where each value goes in the work area and in which form; the
 * special numbers build the arrays of the repeated keywords, bounded by
 * the counts that the block gave before them.  Every text the reader
 * makes for a block is kept in one pool and released with the block; a
 * block that fails carries its line and reason.
 */
#include "designfile.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

DF_WORK df_work;
char bf_tenp_name[256];
int fl_tnp_load;
char fname[256];
signed char w_type;
ST_Q_HEAD bf_user_color;

namespace {

/* ------------------------------------------------------------------ */
/* The pool of the block's areas                                       */
/* ------------------------------------------------------------------ */

struct Area {
    char *p;
    size_t n;
};
std::vector<Area> pool;
std::unordered_map<const void *, size_t> pool_index;   /* area to its place */

/* A zero-filled area of n bytes kept until the block is released; NULL
   when n passes the record files' limit or no memory is left. */
char *pool_new(size_t n)
{
    if (n == 0)
        n = 1;
    if (n > (size_t)BRVX_AREA_MAX + 1)
        return NULL;
    char *p = NULL;
    if (pr_malloc(&p, (int)n, (char *)"Design Read") != 0 || !p)
        return NULL;
    pool_index[p] = pool.size();
    pool.push_back({p, n});
    return p;
}

const Area *pool_find(const void *p)
{
    auto i = pool_index.find(p);
    return i == pool_index.end() ? NULL : &pool[i->second];
}

char *pool_text(const char *s, size_t n)
{
    char *p = pool_new(n + 1);
    if (p)
        memcpy(p, s, n);
    return p;
}

/* ------------------------------------------------------------------ */
/* The source: lines and words                                         */
/* ------------------------------------------------------------------ */

FILE *src_fp;
std::string src_name = "design";
std::string line;
size_t pos;
long lineno;
bool at_end;
std::vector<char> wbuf;

int err_line;
std::string err_reason;

int fail(const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    err_line = (int)lineno;
    err_reason = buf;
    return DF_FAILED;
}

/* Read the next whole line; false at the end of the file or for a line
   longer than the record files' limit (then failed). */
bool next_line(bool *too_long)
{
    *too_long = false;
    line.clear();
    pos = 0;
    if (!src_fp || at_end)
        return false;
    int c;
    bool any = false;
    while ((c = getc(src_fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() >= (size_t)BRVX_AREA_MAX) {
            lineno++;
            *too_long = true;
            at_end = true;
            return false;
        }
        line.push_back((char)c);
    }
    if (!any) {
        at_end = true;
        return false;
    }
    lineno++;
    /* a NUL byte ends the line's text */
    line.resize(strlen(line.c_str()));
    return true;
}

/*
 * word --
 *      The next word: 1 with it in w; 0 when same_line and the line has
 *      no more; -1 at the end of the file; -2 for a line too long.
 */
int word(std::string &w, bool same_line)
{
    for (;;) {
        if (pos < line.size()) {
            if (wbuf.size() < line.size() + 1)
                wbuf.resize(line.size() + 1);
            int n = pr_get_word(&line[pos], (int)(line.size() - pos), tb_check, wbuf.data());
            pos = n > 0 ? pos + (size_t)n : line.size();
            if (wbuf[0]) {
                w = wbuf.data();
                return 1;
            }
            continue;
        }
        if (same_line)
            return 0;
        bool too_long;
        if (!next_line(&too_long)) {
            if (too_long) {
                fail("line longer than %d bytes", BRVX_AREA_MAX);
                return -2;
            }
            return -1;
        }
    }
}

/* The value of a keyword: the next word of its line, or empty. */
std::string value()
{
    std::string v;
    if (word(v, true) != 1)
        v.clear();
    return v;
}

/* ------------------------------------------------------------------ */
/* Value conversion                                                    */
/* ------------------------------------------------------------------ */

bool is_null_word(const std::string &v)
{
    for (ST_DEFINE *d = tb_null_def; d->str; d++)
        if (v == d->str)
            return true;
    return false;
}

bool numeric(const std::string &v)
{
    return !v.empty() && (v[0] == '+' || v[0] == '-' || (v[0] >= '0' && v[0] <= '9'));
}

/* "%d" of a word: its leading decimal integer, wrapped to 32 bits. */
int to_int(const std::string &v)
{
    errno = 0;
    long long n = strtoll(v.c_str(), NULL, 10);
    return (int)(uint32_t)(unsigned long long)n;
}

/* The user colour whose recorded colour equals the 10 characters of c. */
const ST_USER_COLOR *user_colour_of_old(const char *c)
{
    for (ST_Q_RECORD *q = bf_user_color.top; q; q = q->next) {
        const ST_USER_COLOR *u = (const ST_USER_COLOR *)q->dat;
        if (u->rgb_old[0] && strncmp(u->rgb_old, c, 10) == 0 && strlen(c) >= 10)
            return u;
    }
    return NULL;
}

/* A colour value: a colour name becomes its colour string; a recorded
   user colour becomes the user colour file's colour now. */
std::string colour_word(const std::string &v)
{
    std::string r = v;
    for (ST_DEFINE2 *c = tb_color_def; c->str; c++)
        if (v == c->str) {
            r = std::string("\"") + c->def + "\"";
            break;
        }
    if (r.size() > 1 && r[1] == '#')
        if (const ST_USER_COLOR *u = user_colour_of_old(r.c_str() + 1))
            r = std::string("\"") + u->rgb_new + "\"";
    return r;
}

/*
 * text_of --
 *      A text value into *out: 'x' the characters up to the next single
 *      quote, "x" without its quotes, NULL (and a number 0) no text, any
 *      other word as it stands.  false when no memory is left.
 */
bool text_of(const std::string &v, char **out)
{
    *out = NULL;
    if (is_null_word(v))
        return true;
    if (numeric(v) && to_int(v) == 0 && v.find_first_not_of("+-0") == std::string::npos)
        return true;
    std::string t = v;
    if (!v.empty() && v[0] == '\'') {
        size_t e = v.find('\'', 1);
        t = v.substr(1, e == std::string::npos ? std::string::npos : e - 1);
    } else if (!v.empty() && v[0] == '"') {
        t = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
    }
    *out = pool_text(t.data(), t.size());
    return *out != NULL;
}

/* An integer value: a number, NULL, or a name of the table. */
int int_of(const DF_KEY *k, const std::string &v, int *out)
{
    if (v.empty())
        return fail("%s without a value", k->key);
    if (numeric(v)) {
        *out = to_int(v);
        return 0;
    }
    if (is_null_word(v)) {
        *out = 0;
        return 0;
    }
    if (k->names) {
        for (const ST_DEFINE *d = k->names; d->str; d++)
            if (v == d->str) {
                *out = d->def;
                return 0;
            }
        return fail("unknown name '%s' for %s", v.c_str(), k->key);
    }
    return fail("%s expects a number, not '%s'", k->key, v.c_str());
}

char *at(size_t off) { return (char *)&df_work + off; }
void put_text(size_t off, char *t) { memcpy(at(off), &t, sizeof t); }

/* ------------------------------------------------------------------ */
/* The block being read                                                */
/* ------------------------------------------------------------------ */

const DF_KIND *kind;
char *blk_label;
bool have_label;
std::set<size_t> given;         /* counts the block gave */
std::set<size_t> locked;        /* counts whose elements have begun */
std::vector<char *> menu_items;

struct Arr {
    char *p = NULL;
    int cap = 0;                /* elements before the end entry */
    int n = 0;                  /* elements stored */
};
Arr a_pt, a_cset, a_lset, a_dset, a_item, a_mitem, a_cell, a_cwd, a_lhd, a_label, a_csym,
    a_lsym;

bool count_given(size_t off) { return given.count(off) != 0; }
int &count_at(size_t off) { return *(int *)at(off); }

/*
 * start_array --
 *      At the first element of a repeated group: check that the block
 *      gave the count, make cap + extra elements of size bytes, lock the
 *      counts it depends on.  0 or DF_FAILED.
 */
int start_array(Arr &a, const DF_KEY *k, long long cap, int extra, size_t size,
                std::initializer_list<size_t> counts)
{
    if (a.p)
        return 0;
    for (size_t c : counts)
        if (!count_given(c))
            return fail("%s before the block gave its count", k->key);
    if (cap < 0)
        return fail("negative count for %s", k->key);
    long long bytes = (cap + extra) * (long long)size;
    if (cap > BRVX_AREA_MAX || bytes > BRVX_AREA_MAX)
        return fail("count of %s beyond the limit of %d bytes", k->key, BRVX_AREA_MAX);
    a.p = pool_new((size_t)bytes);
    if (!a.p)
        return fail("no memory for %s", k->key);
    a.cap = (int)cap;
    a.n = 0;
    for (size_t c : counts)
        locked.insert(c);
    return 0;
}

int next_index(Arr &a, const DF_KEY *k)
{
    if (a.n >= a.cap)
        return fail("%s beyond its count %d", k->key, a.cap);
    return 0;
}

/* A closer's value: the element's index, within the count. */
int check_index(const DF_KEY *k, const std::string &v, int cap)
{
    if (v.empty() || !numeric(v))
        return 0;
    long long i = strtoll(v.c_str(), NULL, 10);
    if (i < 0 || i >= cap)
        return fail("index %s of %s outside 0 to %d", v.c_str(), k->key, cap - 1);
    return 0;
}

/* Make an area of the pool at least need bytes (plus a final NUL),
   keeping its bytes; areas the reader did not make are left alone. */
int fit(int **data, long long need, const char *what)
{
    const Area *a = pool_find(*data);
    if (!a)
        return 0;
    if (need < 0 || need > BRVX_AREA_MAX)
        return fail("%s beyond the limit of %d bytes", what, BRVX_AREA_MAX);
    if ((long long)a->n >= need + 1)
        return 0;
    char *p = pool_new((size_t)need + 1);
    if (!p)
        return fail("no memory for %s", what);
    memcpy(p, a->p, a->n);
    *data = (int *)p;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Data values                                                         */
/* ------------------------------------------------------------------ */

/* Convert a quoted data value by its data type into area (size bytes). */
void data_value(int type, const std::string &v, char *area, size_t size)
{
    if (v.empty() || type < 0 || type > 20)
        return;
    const char *s = v.c_str();
    if (*s == '"')
        s++;
    int32_t i = 0;
    switch (type) {
    case 0: case 15: case 9: case 18:
        i = (int32_t)(uint32_t)strtoull(s, NULL, 10);
        if (*s == '-')
            i = (int32_t)strtoll(s, NULL, 10);
        break;
    case 1: case 16: case 10: case 19:
        if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
            i = (int32_t)(uint32_t)strtoull(s + 2, NULL, 16);
        break;
    case 2: case 17: case 11: case 20:
        if (s[0] == '0')
            i = (int32_t)(uint32_t)strtoull(s + 1, NULL, 8);
        break;
    case 3: case 4: case 5: {
        float f = strtof(s, NULL);
        if (size >= sizeof f)
            memcpy(area, &f, sizeof f);
        return;
    }
    case 6: case 7: case 8: {
        std::string t = v.size() >= 2 && v[0] == '"' ? v.substr(1, v.size() - 2) : v;
        size_t n = t.size() < size ? t.size() : size - 1;
        memcpy(area, t.data(), n);
        return;
    }
    default: {
        double d = strtod(s, NULL);
        if (size >= sizeof d)
            memcpy(area, &d, sizeof d);
        return;
    }
    }
    if ((type >= 9 && type <= 11) || type >= 18) {
        int16_t h = (int16_t)(uint16_t)(uint32_t)i;
        if (size >= sizeof h)
            memcpy(area, &h, sizeof h);
    } else if (size >= sizeof i) {
        memcpy(area, &i, sizeof i);
    }
}

/* A data area for a value of type with clum x line characters. */
int data_area(const DF_KEY *k, int type, int clum, int line_, const std::string &v, int **out)
{
    long long size = pr_idata_size(type, clum, line_, (char *)v.c_str());
    if (size >= INT_MAX || size > BRVX_AREA_MAX)
        return fail("data of %s beyond the limit of %d bytes", k->key, BRVX_AREA_MAX);
    char *p = pool_new((size_t)size + 1);
    if (!p)
        return fail("no memory for %s", k->key);
    *out = (int *)p;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Keywords                                                            */
/* ------------------------------------------------------------------ */

int pt_per;                     /* numbers per point of the block's area */

int points(const DF_KEY *k, const std::string &v)
{
    if (!a_pt.p) {
        long long n;
        size_t cnt;
        if (kind->code == KOLINE) {
            cnt = offsetof(DF_WORK, line.pc);
            n = count_given(cnt) ? pr_line_pc(&df_work.line) : 0;
            pt_per = (df_work.line.mode & 0xffff) == 2 ? 3 : 2;
            if ((df_work.line.mode & 0xffff) > 2)
                n = 0;
        } else {
            cnt = kind->code == KOPOLY ? offsetof(DF_WORK, poly.pc) : offsetof(DF_WORK, npoly.pc);
            n = count_at(cnt);
            pt_per = 2;
        }
        if (start_array(a_pt, k, n, 0, (size_t)pt_per * sizeof(short), {cnt}) != 0)
            return DF_FAILED;
        put_text(k->off, a_pt.p);
    }
    if (next_index(a_pt, k) != 0)
        return DF_FAILED;
    short xyz[3] = {0, 0, 0};
    std::string w = v;
    for (int i = 0; i < pt_per; i++) {
        if (i > 0 && word(w, true) != 1)
            w.clear();
        if (!numeric(w))
            return fail("%s needs %d numbers", k->key, pt_per);
        xyz[i] = (short)to_int(w);
    }
    memcpy(a_pt.p + (size_t)a_pt.n * pt_per * sizeof(short), xyz, pt_per * sizeof(short));
    a_pt.n++;
    return 0;
}

int closer(const DF_KEY *k, const std::string &v)
{
    DF_WORK &w = df_work;
    switch (k->special) {
    case -3:
        if (start_array(a_cset, k, w.ct_cset, 1, sizeof(Ktcset), {offsetof(DF_WORK, ct_cset)}) ||
            next_index(a_cset, k) || check_index(k, v, a_cset.cap))
            return DF_FAILED;
        w.table.cset = (Ktcset *)a_cset.p;
        w.table.cset[a_cset.n] = w.cset;
        w.table.cset[++a_cset.n].clum = -1;
        return 0;
    case -4:
        if (start_array(a_lset, k, w.ct_lset, 1, sizeof(Ktlset), {offsetof(DF_WORK, ct_lset)}) ||
            next_index(a_lset, k) || check_index(k, v, a_lset.cap))
            return DF_FAILED;
        w.table.lset = (Ktlset *)a_lset.p;
        w.table.lset[a_lset.n] = w.lset;
        w.table.lset[++a_lset.n].line = -1;
        return 0;
    case -5:
        if (start_array(a_dset, k, (long long)w.ct_cset * w.ct_lset, 1, sizeof(Ktdset),
                        {offsetof(DF_WORK, ct_cset), offsetof(DF_WORK, ct_lset)}) ||
            next_index(a_dset, k) || check_index(k, v, a_dset.cap))
            return DF_FAILED;
        w.table.dset = (Ktdset *)a_dset.p;
        w.table.dset[a_dset.n] = w.dset;
        w.table.dset[++a_dset.n].mode = -1;
        return 0;
    case -9:
        if (start_array(a_item, k, w.ct_litem, 1, sizeof(Ktlitem),
                        {offsetof(DF_WORK, ct_litem)}) ||
            next_index(a_item, k) || check_index(k, v, a_item.cap))
            return DF_FAILED;
        w.list.item = (Ktlitem *)a_item.p;
        w.litem.sel = 0;
        w.list.item[a_item.n] = w.litem;
        w.list.item[++a_item.n].sym = NULL;
        return 0;
    case -19:
        if (start_array(a_mitem, k, w.ct_mitem, 1, sizeof(Ktmitem),
                        {offsetof(DF_WORK, ct_mitem)}) ||
            next_index(a_mitem, k) || check_index(k, v, a_mitem.cap))
            return DF_FAILED;
        w.mpane.item = (Ktmitem *)a_mitem.p;
        w.mpane.item[a_mitem.n] = w.mitem;
        w.mpane.item[++a_mitem.n].type = 0;
        return 0;
    case -14: {
        if (start_array(a_cell, k, (long long)w.ct_table2_clum * w.ct_table2_line, 1,
                        sizeof(Ktdtset),
                        {offsetof(DF_WORK, ct_table2_clum), offsetof(DF_WORK, ct_table2_line)}) ||
            next_index(a_cell, k) || check_index(k, v, a_cell.cap))
            return DF_FAILED;
        w.table2.dtset = (Ktdtset *)a_cell.p;
        Ktdtset c = w.dtset;
        c.posi = (int)((uint32_t)c.posi +
                       (((w.bf_left_margin * 256u + w.bf_right_margin) & 0xffffu) << 16));
        c.posi2 = (int)((uint32_t)c.posi2 +
                        (((w.bf_up_margin * 256u + w.bf_down_margin) & 0xffffu) << 16));
        if (fit(&c.data, pr_idata_size(c.type, c.clum, c.line, NULL), k->key) != 0)
            return DF_FAILED;
        w.table2.dtset[a_cell.n] = c;
        w.table2.dtset[++a_cell.n].dmode = -1;
        w.bf_up_margin = w.bf_down_margin = w.bf_left_margin = w.bf_right_margin = 0;
        return 0;
    }
    }
    return 0;
}

int introw(const DF_KEY *k, const std::string &v)
{
    bool wide = k->special == -11;
    Arr &a = wide ? a_cwd : a_lhd;
    size_t cnt = wide ? offsetof(DF_WORK, ct_table2_clum) : offsetof(DF_WORK, ct_table2_line);
    if (!a.p) {
        if (start_array(a, k, count_at(cnt), 1, sizeof(int), {cnt}) != 0)
            return DF_FAILED;
        ((int *)a.p)[0] = -1;
        if (wide)
            df_work.table2.cwd = (int *)a.p;
        else
            df_work.table2.lhd = (int *)a.p;
    }
    std::string w = v;
    for (bool first = true;; first = false) {
        if (!first && word(w, true) != 1)
            break;
        if (w.empty())
            break;
        if (w[0] == ':')
            continue;
        if (!numeric(w))
            return fail("%s expects numbers, not '%s'", k->key, w.c_str());
        if (next_index(a, k) != 0)
            return DF_FAILED;
        ((int *)a.p)[a.n++] = to_int(w);
        ((int *)a.p)[a.n] = -1;
    }
    return 0;
}

int symbol(const DF_KEY *k, const std::string &v)
{
    bool clum = k->special == -20;
    Arr &a = clum ? a_csym : a_lsym;
    size_t cnt = clum ? offsetof(DF_WORK, ct_table2_clum) : offsetof(DF_WORK, ct_table2_line);
    if (!a.p) {
        if (start_array(a, k, count_at(cnt), 1, sizeof(char *), {cnt}) != 0)
            return DF_FAILED;
        /* the columns without a symbol share one empty text */
        char **s = (char **)a.p;
        char *empty = pool_text("", 0);
        if (!empty)
            return fail("no memory for %s", k->key);
        for (int i = 0; i < a.cap; i++)
            s[i] = empty;
        put_text(k->off, a.p);
    }
    if (!numeric(v))
        return fail("%s needs an index", k->key);
    long long i = strtoll(v.c_str(), NULL, 10);
    if (i < 0 || i >= a.cap)
        return fail("index %s of %s outside 0 to %d", v.c_str(), k->key, a.cap - 1);
    std::string s;
    if (word(s, true) != 1)
        s.clear();
    char *t;
    if (!text_of(s, &t))
        return fail("no memory for %s", k->key);
    ((char **)a.p)[i] = t ? t : pool_text("", 0);
    return 0;
}

int data(const DF_KEY *k, const std::string &v)
{
    DF_WORK &w = df_work;
    int *area = NULL;
    switch (k->special) {
    case -6:
        if (data_area(k, w.idata.type, w.idata.c, 1, v, &area) != 0)
            return DF_FAILED;
        w.idata.data = area;
        if (w.idata.type >= 0 && w.idata.type <= 8)
            data_value(w.idata.type, v, (char *)area, pool_find(area)->n);
        return 0;
    case -8:
        if (data_area(k, w.data2.type, w.data2.c, 1, v, &area) != 0)
            return DF_FAILED;
        w.data2.data = area;
        if ((unsigned)w.data2.type & 0xF0000000u) {
            std::string t = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
            memcpy(area, t.data(), t.size());
        } else if ((w.data2.type & 0xF) <= 8) {
            data_value(w.data2.type & 0xF, v, (char *)area, pool_find(area)->n);
        }
        return 0;
    default:
        if (kind->code == KODATA3) {
            w.dtset.type = w.data3.type;
            w.dtset.clum = w.data3.c;
            w.dtset.line = w.data3.line;
        }
        if (data_area(k, w.dtset.type, w.dtset.clum, w.dtset.line, v, &area) != 0)
            return DF_FAILED;
        w.dtset.data = area;
        if (kind->code == KODATA3)
            w.data3.data = area;
        data_value(w.dtset.type, v, (char *)area, pool_find(area)->n);
        return 0;
    }
}

/* The OR of every row of t whose name occurs in v. */
int names_in(const std::string &v, const ST_DEFINE *t, bool first_only)
{
    int r = 0;
    for (; t->str; t++)
        if (strstr(v.c_str(), t->str)) {
            r |= t->def;
            if (first_only)
                break;
        }
    return r;
}

int user_colour(const DF_KEY *k, const std::string &v)
{
    (void)k;
    std::string c = v.size() > 1 ? v.substr(1, 10) : std::string();
    std::string n;
    if (word(n, true) != 1)
        n.clear();
    if (n.size() >= 2 && n[0] == '"')
        n = n.substr(1, n.size() - 2);
    for (ST_Q_RECORD *q = bf_user_color.top; q; q = q->next) {
        ST_USER_COLOR *u = (ST_USER_COLOR *)q->dat;
        if (n == u->name) {
            snprintf(u->rgb_old, sizeof u->rgb_old, "%s", c.c_str());
            break;
        }
    }
    return 0;
}

/*
 * keyword --
 *      Handle one keyword of the block with its value.  0 or DF_FAILED.
 */
int keyword(const DF_KEY *k, const std::string &v)
{
    DF_WORK &w = df_work;
    switch (k->special) {
    case -1: {
        char *t;
        if (!text_of(v, &t))
            return fail("no memory for %s", k->key);
        blk_label = t;
        have_label = true;
        return 0;
    }
    case -2:
        if (kind->code == KOMENU) {
            if (v == tb_null_def[0].str) {
                char **items = (char **)pool_new((menu_items.size() + 1) * sizeof(char *));
                if (!items)
                    return fail("no memory for %s", k->key);
                for (size_t i = 0; i < menu_items.size(); i++)
                    items[i] = menu_items[i];
                w.menu.itext = items;
                menu_items.clear();
                return 0;
            }
            int id = (int)menu_items.size();
            if (pr_menu_item_load(&id, (char *)v.c_str()) == 0)
                return 0;
            return err_line ? DF_FAILED : fail("no memory for %s", k->key);
        }
        return points(k, v);
    case -3: case -4: case -5: case -9: case -14: case -19:
        return closer(k, v);
    case -6: case -8: case -13:
        return data(k, v);
    case -7: {
        int t = names_in(v, tb_data2_mode_def, false);
        if ((unsigned)t & 0xF0000000u)
            t |= names_in(v, tb_data2_type_def, false);
        else
            t |= names_in(v, tb_table_dat_def, true);
        w.data2.type = numeric(v) ? to_int(v) : t;
        return 0;
    }
    case -10:
        w.list.mode = numeric(v) ? to_int(v) : names_in(v, tb_list_mode_def, false);
        return 0;
    case -11: case -12:
        return introw(k, v);
    case -15: {
        size_t cnt = offsetof(DF_WORK, group.cnt);
        if (start_array(a_label, k, w.group.cnt, 0, sizeof(char *), {cnt}) ||
            next_index(a_label, k))
            return DF_FAILED;
        char *t;
        if (!text_of(v, &t))
            return fail("no memory for %s", k->key);
        w.group.label = (char **)a_label.p;
        w.group.label[a_label.n++] = t;
        return 0;
    }
    case -18:
        return user_colour(k, v);
    case -20: case -21:
        return symbol(k, v);
    }

    switch (k->slot) {
    case DF_S_NONE:
        return 0;
    case DF_S_DOUBLE: {
        char *end = NULL;
        double d = strtod(v.c_str(), &end);
        if (v.empty() || end == v.c_str())
            return fail("%s expects a number, not '%s'", k->key, v.c_str());
        memcpy(at(k->off), &d, sizeof d);
        return 0;
    }
    case DF_S_TEXT: {
        char *t;
        if (!text_of(k->form == DF_F_COLOUR ? colour_word(v) : v, &t))
            return fail("no memory for %s", k->key);
        /* a list item is never null: a null one would end the list */
        if (!t && k->form == DF_F_QUOTED && !(t = pool_text("", 0)))
            return fail("no memory for %s", k->key);
        put_text(k->off, t);
        return 0;
    }
    default: {
        int n = 0;
        if (int_of(k, v, &n) != 0)
            return DF_FAILED;
        if (k->form == DF_F_COUNT) {
            if (n < 0)
                return fail("negative count %d for %s", n, k->key);
            if (n > BRVX_AREA_MAX / 8)
                return fail("count %d of %s beyond the limit", n, k->key);
            if (locked.count(k->off))
                return fail("%s given again after its elements", k->key);
            given.insert(k->off);
        }
        if (k->slot == DF_S_LONG) {
            long l = n;
            memcpy(at(k->off), &l, sizeof l);
        } else {
            memcpy(at(k->off), &n, sizeof n);
        }
        return 0;
    }
    }
}

/* The default object of a kind, or NULL. */
const void *default_of(int code)
{
    static Ktpanel base_window = {
        0, 0, 0, 646, 406, 3, 1, 1, 1, (char *)"Brevix User's Window",
        (char *)"\xa5\xe6\xa1\xbc\xa5\xb6\xa1\xbc\xc4\xea\xb5\xc1\xb2\xe8\xcc\xcc", NULL,
        (char *)"#192192192", (char *)"#000000000", (char *)"#192192192", 60};
    switch (code) {
    case 0: return &base_window;
    case KOTEXT: return &tb_text_def[0];
    case KOLINE: return &tb_line_def[0];
    case KOKEI: return &tb_kei_def[0];
    case KORECT: return &tb_rect_def[0];
    case KOARC: return &tb_arc_def[0];
    case KOPOLY: return &tb_poly_def[0];
    case KOIMAG: return &tb_imag_def[0];
    case KOBOXC: return &tb_boxc_def[0];
    case KOBUTN: return &tb_button_def[0];
    case KOINPUT: return &tb_input_def[0];
    case KOSBAR: return &tb_sbar_def[0];
    case KOPOIT: return &tb_poit_def[0];
    case KOMOVE: return &tb_move_def[0];
    case KOMENU: return &tb_menu_def[0];
    case KOITEXT: return &tb_itext_def[0];
    case KORAST: return &tb_rast_def[0];
    case KOTABLE: return &tb_table_def;
    case KOIDATA: return &tb_idata_def[0];
    case KONTEXT: return &tb_ntext_def[0];
    case KONMENU: return &tb_nmenu_def[0];
    case KOCANV: return &tb_canv_def[0];
    case KODATA2: return &tb_data2_def[0];
    case KOLIST: return &tb_list_def[0];
    case KOTABLE2: return &tb_table2_def;
    case KODATA3: return &tb_data3_def[0];
    case KOMPANE: return &tb_mpane_def;
    case KONRECT: return &tb_nrect_def[0];
    case KONARC: return &tb_narc_def[0];
    case KONPOLY: return &tb_npoly_def[0];
    case BRVX_CONFIG: return &tb_conf_def;
    default: return NULL;
    }
}

/* Entries of an int array before its -1. */
long long ints_before_end(const int *a)
{
    long long n = 0;
    while (a && a[n] != -1)
        n++;
    return n;
}

/* The checks that keep what the record writers read inside the arrays
   the block made. */
int finish_block()
{
    DF_WORK &w = df_work;
    switch (kind->code) {
    case KOLINE:
        if (!a_pt.p)
            w.line.pt = NULL;
        else if (fit((int **)&w.line.pt, pr_line_dat_size(&w.line), ":Data") != 0)
            return DF_FAILED;
        break;
    case KOPOLY:
        if (!a_pt.p)
            w.poly.pt = NULL;
        else if (fit((int **)&w.poly.pt, 4LL * (w.poly.pc > 0 ? w.poly.pc : 0), ":Data") != 0)
            return DF_FAILED;
        break;
    case KONPOLY:
        if (!a_pt.p)
            w.npoly.pt = NULL;
        else if (fit((int **)&w.npoly.pt, 4LL * (w.npoly.pc > 0 ? w.npoly.pc : 0), ":Data"))
            return DF_FAILED;
        break;
    case KOIDATA:
        if (fit(&w.idata.data, pr_idata_size(w.idata.type, w.idata.c, 1, NULL), ":Data"))
            return DF_FAILED;
        break;
    case KODATA2:
        if (fit(&w.data2.data, pr_idata_size(w.data2.type, w.data2.c, 1, NULL), ":Data"))
            return DF_FAILED;
        break;
    case KODATA3:
        if (fit(&w.data3.data, pr_idata_size(w.data3.type, w.data3.c, w.data3.line, NULL),
                ":Data"))
            return DF_FAILED;
        break;
    case KONTEXT:
        if (w.ntext.size > BRVX_AREA_MAX)
            return fail(":BuffSize %d beyond the limit of %d bytes", w.ntext.size,
                        BRVX_AREA_MAX);
        break;
    case KOTABLE2: {
        long long cc = w.table2.cwd ? ints_before_end(w.table2.cwd) : 0;
        long long lc = w.table2.lhd ? ints_before_end(w.table2.lhd) : 0;
        if (w.table2.dtset) {
            long long have = w.table2.dtset == tb_table2_dtset_def ? 26 : a_cell.cap + 1;
            if (cc * lc + 1 > have)
                return fail("cells of the table beyond its %lld", have - 1);
        }
        if ((w.clum_symbol && cc > a_csym.cap) || (w.line_symbol && lc > a_lsym.cap))
            return fail("symbols of the table beyond its count");
        break;
    }
    case BRVX_GROUP:
        if (w.group.cnt < 0)
            w.group.cnt = 0;
        if ((long long)w.group.cnt * 120 > BRVX_AREA_MAX)
            return fail(":LabelCount beyond the limit of %d bytes", BRVX_AREA_MAX);
        break;
    }
    return 0;
}

void reset_block(int code)
{
    pr_inf_release();
    DF_WORK &w = df_work;
    kind = pr_df_kind(code);
    blk_label = NULL;
    have_label = false;
    given.clear();
    locked.clear();
    menu_items.clear();
    for (Arr *a : {&a_pt, &a_cset, &a_lset, &a_dset, &a_item, &a_mitem, &a_cell, &a_cwd,
                   &a_lhd, &a_label, &a_csym, &a_lsym})
        *a = Arr();
    if (const void *d = default_of(code))
        memcpy(at(kind->rec), d, kind->size);
    if (code == BRVX_GROUP) {
        memset(&w.group, 0, sizeof w.group);
        w.group.mode = BRVX_GROUP;
        w.group.cnt = -1;
    }
    w.window_kvabl = w.window_kmesg = w.window_kkey = NULL;
    w.window_kevnt = w.window_kxev = w.window_kexit = NULL;
    w.butn_id = w.nmenu_pane = w.conf_color = NULL;
    memset(&w.cset, 0, sizeof w.cset);
    memset(&w.lset, 0, sizeof w.lset);
    memset(&w.dset, 0, sizeof w.dset);
    memset(&w.litem, 0, sizeof w.litem);
    memset(&w.mitem, 0, sizeof w.mitem);
    memset(&w.dtset, 0, sizeof w.dtset);
    w.ct_cset = w.ct_lset = w.ct_litem = w.ct_mitem = -1;
    w.ct_table2_clum = w.ct_table2_line = -1;
    w.bf_up_margin = w.bf_down_margin = w.bf_left_margin = w.bf_right_margin = 0;
    w.clum_symbol = w.line_symbol = NULL;
}

int variant(int code)
{
    DF_WORK &w = df_work;
    switch (code) {
    case KOLINE: return w.line.mode;
    case KOKEI: return w.kei.mode;
    case KORECT: return w.rect.mode;
    case KOARC: return w.arc.mode;
    case KOPOLY: return w.poly.mode;
    case KOBOXC: return w.boxc.mode;
    case KOINPUT: return w.input.mode;
    case KOITEXT: return w.itext.mode;
    case KOIDATA: return w.idata.mode;
    case KONTEXT: return w.ntext.mode;
    case KODATA3: return w.data3.mode;
    case KONRECT: return w.nrect.mode;
    case KONARC: return w.narc.mode;
    case KONPOLY: return w.npoly.mode;
    default: return 0;
    }
}

/* Find the next "{" and ":Type": the type word, "" when its line has
   none; 0, -1 at the end of the file, DF_FAILED. */
int block_head(std::string &type_word)
{
    std::string w;
    int r;
    while ((r = word(w, false)) == 1 && w != "{")
        ;
    if (r != 1)
        return r;
    while ((r = word(w, false)) == 1 && w != tb_type)
        ;
    if (r == -1)
        return fail("end of the file inside a block");
    if (r != 1)
        return r;
    if (word(type_word, true) != 1)
        type_word.clear();
    return 0;
}

int type_code(const std::string &w, bool *known)
{
    *known = false;
    for (ST_DEFINE *d = tb_obj_def; d->str; d++)
        if (d->str[0] && w == d->str) {
            *known = true;
            return d->def;
        }
    return -1;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Interfaces                                                          */
/* ------------------------------------------------------------------ */

void pr_inf_begin(FILE *fp, const char *name)
{
    src_fp = fp;
    src_name = name ? name : "design";
    line.clear();
    pos = 0;
    lineno = 0;
    at_end = false;
    err_line = 0;
    err_reason.clear();
}

int pr_inf_line(void)
{
    return (int)lineno;
}

int pr_inf_error(const char **reason)
{
    if (reason)
        *reason = err_reason.c_str();
    return err_line;
}

/*
 * pr_str_get --
 *      Read words until one equals str.  The index of the next word in
 *      the line, or -1 at the end of the file.
 */
int pr_str_get(FILE *fp, char *str)
{
    if (fp != src_fp)
        pr_inf_begin(fp, NULL);
    std::string w;
    int r;
    while ((r = word(w, false)) == 1 && w != str)
        ;
    return r == 1 ? (int)pos : -1;
}

/*
 * pr_inf_type_word --
 *      The type word of the next block's ":Type" line into word (size
 *      bytes; empty when the line has none): 0, or -1 when no block head
 *      follows.
 */
int pr_inf_type_word(FILE *fp, char *out, int size)
{
    if (fp != src_fp)
        pr_inf_begin(fp, NULL);
    std::string tw;
    if (block_head(tw) != 0 || !out || size <= 0)
        return -1;
    snprintf(out, (size_t)size, "%s", tw.c_str());
    return 0;
}

/*
 * pr_inf_read --
 *      Read the next block of fp into its kind's work record.  *type the
 *      type code (-1 when none), *mode the variant, *label a new text
 *      (the caller frees it with pr_free).  0 for a block read up to its
 *      "}", DF_END at the end of the file (and after), DF_FAILED for a
 *      block that failed (pr_inf_error tells line and reason).  Blocks of
 *      unknown type words and of kinds without a keyword table are passed
 *      over.
 */
int pr_inf_read(FILE *fp, int *type, int *mode, char **label)
{
    fname[0] = '\0';
    if (type)
        *type = -1;
    if (label)
        *label = NULL;
    if (fp != src_fp)
        pr_inf_begin(fp, NULL);
    for (;;) {
        if (at_end)
            return DF_END;
        std::string tw;
        int r = block_head(tw);
        if (r == -1)
            return DF_END;
        if (r != 0)
            return DF_FAILED;
        bool known;
        int code = type_code(tw, &known);
        if (!known || !pr_df_kind(code))
            continue;
        if (type)
            *type = code;
        return pr_object_load(fp, code, mode, label);
    }
}

/*
 * pr_object_load --
 *      Read the body of a block of kind type, whose ":Type" line was
 *      taken, into the kind's work record (reset from its default).
 *      Results as pr_inf_read's.
 */
int pr_object_load(FILE *fp, int type, int *mode, char **label)
{
    if (fp != src_fp)
        pr_inf_begin(fp, NULL);
    if (label)
        *label = NULL;
    if (mode)
        *mode = 0;
    if (!pr_df_kind(type))
        return fail("no keywords for type %d", type);
    reset_block(type);
    err_line = 0;
    for (;;) {
        std::string w;
        int r = word(w, false);
        if (r == -1)
            return fail("end of the file inside the block");
        if (r != 1)
            return DF_FAILED;
        if (w[0] == '}')
            break;
        if (w == tb_tenp && fl_tnp_load) {
            std::string v = value();
            if (v.size() >= sizeof bf_tenp_name)
                return fail("template name longer than %d bytes", (int)sizeof bf_tenp_name - 1);
            strcpy(bf_tenp_name, v.c_str());
            continue;
        }
        const DF_KEY *k = NULL;
        for (int i = 0; i < kind->nkeys; i++)
            if (w == kind->keys[i].key) {
                k = &kind->keys[i];
                break;
            }
        if (!k)
            continue;
        std::string v = value();
        if (err_line)
            return DF_FAILED;
        if (keyword(k, v) != 0)
            return DF_FAILED;
    }
    if (finish_block() != 0)
        return DF_FAILED;
    if (type == BRVX_CONFIG) {
        blk_label = pool_text(tb_config_fname, strlen(tb_config_fname));
    } else if (type == BRVX_GROUP && blk_label) {
        snprintf(df_work.group.name, sizeof df_work.group.name, "%s", blk_label);
    }
    if (mode)
        *mode = variant(type);
    if (label && blk_label) {
        if (pr_strcpy_malloc(label, blk_label) != 0)
            return fail("no memory for the label");
    }
    return 0;
}

/*
 * pr_load_window --
 *      Read the body of a window block into a new panel record (the
 *      caller frees it) and set the design's window type from ":Mode".
 */
int pr_load_window(Ktpanel **obj, char **label)
{
    if (obj)
        *obj = NULL;
    int mode;
    int r = pr_object_load(src_fp, 0, &mode, label);
    if (r != 0)
        return r;
    w_type = (signed char)df_work.window.type;
    if (obj) {
        char *p = NULL;
        if (pr_malloc(&p, sizeof(Ktpanel), (char *)"Window Object") != 0)
            return fail("no memory for the window");
        memcpy(p, &df_work.window, sizeof(Ktpanel));
        *obj = (Ktpanel *)p;
    }
    return 0;
}

/*
 * pr_set_data --
 *      Convert one value word into the 4-byte slot buf: with a colour
 *      table a colour name becomes its colour; a number is stored as
 *      such, NULL as 0; with tb_str any other word, also a quoted one,
 *      is a name of tb_str and its value is stored (999 when tb_str does
 *      not hold it), since an enumerated slot holds a number and no
 *      text; without tb_str the value becomes a new text whose address
 *      is stored (buf must then be a pointer-sized slot).
 */
int pr_set_data(int *buf, char *dat, ST_DEFINE *tb_str, ST_DEFINE2 *tb_str2)
{
    if (!buf || !dat)
        return 999;
    std::string v = tb_str2 ? colour_word(dat) : std::string(dat);
    if (numeric(v) || is_null_word(v)) {
        *buf = numeric(v) ? to_int(v) : 0;
        return 0;
    }
    if (tb_str) {
        for (ST_DEFINE *d = tb_str; d->str; d++)
            if (v == d->str) {
                *buf = d->def;
                return 0;
            }
        return 999;
    }
    char *t;
    if (!text_of(v, &t))
        return 999;
    memcpy(buf, &t, sizeof t);
    return 0;
}

/*
 * pr_menu_item_load --
 *      One pop-up menu item: the text of word is kept as item *id_dat.
 *      0, or 999 when no memory is left.
 */
int pr_menu_item_load(int *id_dat, char *word_)
{
    (void)id_dat;
    char *t;
    if (!word_ || !text_of(word_, &t))
        return 999;
    if ((menu_items.size() + 2) * sizeof(char *) > (size_t)BRVX_AREA_MAX) {
        fail("items of the menu beyond the limit");
        return 999;
    }
    menu_items.push_back(t ? t : pool_text("", 0));
    return 0;
}

/*
 * pr_text_str_read --
 *      Undo the text escapes of text in place.
 */
void pr_text_str_read(char *text)
{
    if (!text)
        return;
    char *o = text;
    for (char *p = text; *p;) {
        unsigned char c = (unsigned char)*p;
        if (ismoji(c) && p[1]) {
            *o++ = *p++;
            *o++ = *p++;
            continue;
        }
        if (c != '\\') {
            *o++ = *p++;
            continue;
        }
        char e = p[1];
        if (!e) {
            p++;
            break;
        }
        p += 2;
        switch (e) {
        case '"': *o++ = '"'; break;
        case '\'': *o++ = '\''; break;
        case '\\': *o++ = '\\'; break;
        case 'b': *o++ = '\b'; break;
        case 'f': *o++ = '\f'; break;
        case 'n': *o++ = '\n'; break;
        case 'r': *o++ = '\r'; break;
        case 't': *o++ = '\t'; break;
        case 'v': *o++ = '\v'; break;
        default: break;
        }
    }
    *o = '\0';
}

/*
 * pr_inf_release --
 *      Release every area the reader made for the last block.
 */
void pr_inf_release(void)
{
    for (Area &a : pool)
        pr_free(a.p, (char *)"Design Read");
    pool.clear();
    pool_index.clear();
}

/*
 * pr_window_default --
 *      Reset the window's work record to the default window, without
 *      callbacks, as for a design whose first block is not a window.
 */
void pr_window_default(void)
{
    reset_block(0);
}

/* Whether p is an area of the block (escapes are undone only there). */
int pr_inf_owns(const void *p)
{
    return pool_find(p) != NULL;
}

/* ------------------------------------------------------------------ */
/* The user colour file                                                */
/* ------------------------------------------------------------------ */

namespace {
FILE *uc_fp;
}

int pr_user_color_open(void)
{
    const char *home = getenv("HOME");
    if (!home)
        return -1;
    std::string path = std::string(home) + "/BREVIX.RGB";
    uc_fp = pr_fopen_regular(path.c_str(), NULL);
    return uc_fp ? 0 : -1;
}

/*
 * pr_user_color_read --
 *      The next line of the user colour file (at most 63 bytes): red,
 *      green, blue and the name (the rest of the line from its first
 *      word, without the newline that ends it, or without the last byte
 *      kept of a longer line).  0, or -1 at the end.
 */
int pr_user_color_read(int *r, int *g, int *b, char *name)
{
    if (!uc_fp)
        return -1;
    char buf[64];
    for (;;) {
        if (!fgets(buf, sizeof buf, uc_fp))
            return -1;
        size_t len = strlen(buf);
        /* the last character is the newline, or the last one kept of an
           over-long line; a last line without a newline keeps its name
           whole */
        bool cut = len && buf[len - 1] != '\n';
        if (cut) {
            /* the rest of an over-long line belongs to it */
            int c = getc(uc_fp);
            if (c == EOF) {
                cut = false;
            } else {
                while (c != EOF && c != '\n')
                    c = getc(uc_fp);
            }
        }
        int n = 0;
        if (sscanf(buf, "%d %d %d %n", r, g, b, &n) < 3 || n <= 0)
            continue;
        const char *s = buf + n;
        size_t l = strlen(s);
        if (l && (cut || s[l - 1] == '\n'))
            l--;
        memcpy(name, s, l);
        name[l] = '\0';
        return 0;
    }
}

void pr_user_color_close(void)
{
    if (uc_fp)
        fclose(uc_fp);
    uc_fp = NULL;
}

void pr_user_color_free(void)
{
    char *d;
    bf_user_color.look = NULL;
    while (bf_user_color.top && pr_deq(&bf_user_color, &d) == 0 && d)
        pr_free(d, (char *)"User Color");
    pr_initq(&bf_user_color);
}

void pr_user_color_load(void)
{
    pr_user_color_free();
    if (pr_user_color_open() != 0)
        return;
    int r, g, b;
    char name[64];
    while (pr_user_color_read(&r, &g, &b, name) == 0) {
        char *p = NULL;
        if (pr_malloc(&p, sizeof(ST_USER_COLOR), (char *)"User Color") != 0)
            break;
        ST_USER_COLOR *u = (ST_USER_COLOR *)p;
        auto ch = [](int v) { return v < 0 ? 0 : v > 999 ? 999 : v; };
        snprintf(u->rgb_new, sizeof u->rgb_new, "#%03d%03d%03d", ch(r), ch(g), ch(b));
        snprintf(u->name, sizeof u->name, "%s", name);
        if (pr_enq(-1, &bf_user_color, p) != 0)
            pr_free(p, (char *)"User Color");
    }
    pr_user_color_close();
}
