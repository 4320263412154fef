/*
 * records2.cpp - object record files of the kinds whose records carry lists
 * or data areas: pop-up menus, tables, data fields, multi-line texts, new
 * menus, lists, second-form tables and menu panes, with the data-size rule
 * that the data fields and the tables share.
 *
 * Every list a reader builds ends as the toolkit expects (a NULL entry,
 * a -1 row, a type-0 item), whatever the file holds, and a data area is
 * never smaller than its field's type and columns need.
 */
#include "recio.h"

#include <climits>
#include <cstring>
#include <vector>

using namespace gl;

namespace {

int cap(long long v)
{
    return v > INT_MAX ? INT_MAX : v < 0 ? 0 : (int)v;
}

/* Whether a data type's value is a text. */
bool text_type(int type)
{
    return type < 0 || type >= 0x10000000 || (type >= 6 && type <= 8);
}

/* n bytes of a data area as the tail: a text value up to its NUL and
   zeros after it (the area may be no longer than the text), a number as
   it lies; zeros without an area. */
void add_data(Rec &r, int type, const void *data, int n)
{
    if (n <= 0)
        return;
    size_t at = r.tail.size();
    r.tail.resize(at + (size_t)n, 0);
    if (!data)
        return;
    size_t k = (size_t)n;
    if (text_type(type)) {
        const char *t = (const char *)data;
        size_t len = strlen(t) + 1;
        if (len < k)
            k = len;
    }
    memcpy(r.tail.data() + at, data, k);
}

/* Read a data area of a field: size bytes of the tail, byte for byte,
   into a new zero-filled area of at least need bytes.  A text value
   always ends in a NUL: one that fills its whole area gets a byte more
   for the terminator, so that none of its characters is lost. */
int read_data(In &in, int size, int need, int type, int **data, const char *msg)
{
    *data = NULL;
    if (size < 0 || size > in.left)
        return 999;
    if (size == 0)
        return 0;
    long long whole = text_type(type) ? (long long)size + 1 : size;
    long long n = whole > need ? whole : need;
    char *p = NULL;
    if (in.area(&p, n, msg) != 0)
        return 999;
    *data = (int *)p;
    if (!in.read(p, size))
        return 999;
    if (text_type(type))
        p[n - 1] = '\0';
    return 0;
}

/* A heap copy of a text field, cut at its size when it has no NUL. */
int copy_text(char **dst, const unsigned char *field, int size)
{
    std::vector<char> t((size_t)size);
    get_text(t.data(), field, (size_t)size);
    return pr_strcpy_malloc(dst, t.data());
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Sizes, counts and clamps                                            */
/* ------------------------------------------------------------------ */

/*
 * pr_idata_size --
 *      Bytes of a field's data area by its value type: a text of
 *      (clum + 1) x 2 bytes for the negative types and those of 0x10000000
 *      and above, (clum x line + 1) x 2 for types 6 to 8 (either larger
 *      when data holds a longer text), 4, 2 or 8 bytes for the numbers and
 *      0 for types 21 to 0x0FFFFFFF.  Never negative.
 */
int pr_idata_size(int type, int clum, int line, char *data)
{
    long long n;
    if (type < 0 || type >= 0x10000000)
        n = ((long long)clum + 1) * 2;
    else if (type <= 5 || (type >= 15 && type <= 17))
        return 4;
    else if (type <= 8)
        n = ((long long)clum * line + 1) * 2;
    else if (type <= 11 || (type >= 18 && type <= 20))
        return 2;
    else if (type <= 14)
        return 8;
    else
        return 0;
    if (data) {
        long long t = (long long)strlen(data) + 1;
        if (t > n)
            n = t;
    }
    return cap(n);
}

int pr_table_data_size(Ktdset *dset)
{
    return dset ? pr_idata_size(dset->type, dset->clum, 1, (char *)dset->data) : 0;
}

int pr_table2_data_size(Ktdtset *dtset)
{
    return dtset ? pr_idata_size(dtset->type, dtset->clum, dtset->line, (char *)dtset->data)
                 : 0;
}

namespace {
int count_to_end(const int *a)
{
    if (!a)
        return -1;
    int n = 0;
    while (a[n] != -1)
        n++;
    return n;
}
}  // namespace

int pr_table2_cwd_cnt(int *cwd) { return count_to_end(cwd); }
int pr_table2_lhd_cnt(int *lhd) { return count_to_end(lhd); }

namespace {
void at_least_1(int *v)
{
    if (*v <= 0)
        *v = 1;
}
void not_below_0(int *v)
{
    if (*v < 0)
        *v = 0;
}
}  // namespace

void pr_idata_hosei(Ktidata *o)
{
    at_least_1(&o->w);
    at_least_1(&o->h);
    at_least_1(&o->c);
    not_below_0(&o->prec);
}

void pr_data2_hosei(Ktdata2 *o)
{
    at_least_1(&o->w);
    at_least_1(&o->h);
    at_least_1(&o->c);
    not_below_0(&o->prec);
}

void pr_data3_hosei(Ktdata3 *o)
{
    at_least_1(&o->w);
    at_least_1(&o->h);
    at_least_1(&o->c);
    at_least_1(&o->line);
    not_below_0(&o->prec);
}

void pr_ntext_hosei(Ktntext *o)
{
    at_least_1(&o->c);
    at_least_1(&o->l);
    if (o->mc < o->c)
        o->mc = o->c;
    if (o->ml < o->l)
        o->ml = o->l;
}

/*
 * pr_list_hosei --
 *      A list's height is raised to the height of its item font (the slot
 *      ifont of the first open display, when there is one and the slot
 *      exists) plus 1; w and hl at least 1, wh below 0 becomes 1, th and
 *      stl not below 0.
 */
void pr_list_hosei(Ktlist *o)
{
    Ktroot *root = first_root();
    if (root && root->fnt && o->ifont >= 0 && o->ifont < 256) {
        int least = root->fnt[o->ifont].h + 1;
        if (o->h < least)
            o->h = least;
    }
    at_least_1(&o->w);
    at_least_1(&o->hl);
    if (o->wh < 0)
        o->wh = 1;
    not_below_0(&o->th);
    not_below_0(&o->stl);
}

void pr_nmenu_hosei(Ktnmenu *o)
{
    at_least_1(&o->w);
    at_least_1(&o->h);
}

void pr_mpane_hosei(Ktmpane *o)
{
    at_least_1(&o->w);
    at_least_1(&o->h);
}

/* ------------------------------------------------------------------ */
/* Pop-up menu                                                         */
/* ------------------------------------------------------------------ */

namespace {
const int kMenuItem = 256;      /* an item text with its NUL, at most */
}

/*
 * pr_menu_write --
 *      Write a pop-up menu: the callback name, the title (zeros without
 *      one), three colours, the item count and the item texts with their
 *      NULs, each cut to 255 bytes.  0 or 999.
 */
int pr_menu_write(FILE *fp, Ktmenu *menu, char *label, char *call)
{
    if (!menu)
        return 999;
    Rec r;
    begin(fp, r, KOMENU, 508, label);
    pack(menu, L_MENU, r.p(128));
    r.opt(216, 64, call);
    r.s(280, 128, menu->ttext ? menu->ttext : "");
    r.opt(408, 32, menu->mc);
    r.opt(440, 32, menu->tc);
    r.opt(472, 32, menu->ic);
    int cnt = 0;
    for (; menu->itext && menu->itext[cnt]; cnt++) {
        unsigned char item[kMenuItem];
        put_text(item, sizeof item, menu->itext[cnt]);
        r.add(item, strlen((char *)item) + 1);
    }
    r.i(504, cnt);
    return finish(fp, r);
}

int pr_menu_read(FILE *fp, ST_FIL_MENU *dat)
{
    In in;
    if (!dat || !load(fp, in, 508))
        return 999;
    head(&dat->hed, in);
    unpack(&dat->menu, L_MENU, in.p(128));
    in.s(dat->call, 216, 64);
    in.s(dat->title, 280, 128);
    in.s(dat->mc, 408, 32);
    in.s(dat->tc, 440, 32);
    in.s(dat->ic, 472, 32);
    dat->cnt = in.i(504);
    Ktmenu *o = &dat->menu;
    auto h = [&](size_t off) { return has(in, 128, L_MENU, off); };
    if (h(offsetof(Ktmenu, sub)))
        aim(o->sub, dat->call);
    if (h(offsetof(Ktmenu, ttext)))
        o->ttext = dat->title;
    colour(&o->mc, dat->mc, h(offsetof(Ktmenu, mc)));
    colour(&o->tc, dat->tc, h(offsetof(Ktmenu, tc)));
    colour(&o->ic, dat->ic, h(offsetof(Ktmenu, ic)));
    /* every item takes at least its NUL */
    if (dat->cnt < 0 || dat->cnt > in.left)
        return 999;
    char *p = NULL;
    if (in.area(&p, ((long long)dat->cnt + 1) * (long long)sizeof(char *), "Menu Item TBL") != 0)
        return 999;
    o->itext = (char **)p;
    for (int k = 0; k < dat->cnt; k++) {
        char item[kMenuItem];
        int n = 0;
        for (;;) {
            int c = getc(fp);
            if (c == EOF || n == kMenuItem)
                return 999;
            in.left--;
            item[n++] = (char)c;
            if (c == 0)
                break;
        }
        if (pr_strcpy_malloc(&o->itext[k], item) != 0)
            return 999;
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Table                                                               */
/* ------------------------------------------------------------------ */

namespace {

/* Rows before the -1 row of a setting list, and the sum of their spans. */
template <typename T> int rows(const T *a, int T::*span, long long *sum)
{
    int n = 0;
    *sum = 0;
    for (; a && a[n].*span != -1; n++)
        *sum += a[n].*span;
    return n;
}

/* A row or column setting chain: each row with its -1 row; only the -1
   row without a list. */
template <typename T> void add_titles(Rec &r, const T *a, int T::*span)
{
    for (int k = 0;; k++) {
        unsigned char row[176] = {0};
        put32(row, (uint32_t)(a ? a[k].*span : -1));
        if (a) {
            put32(row + 4, (uint32_t)a[k].font);
            put32(row + 8, (uint32_t)a[k].posi);
            if (a[k].titl)
                put_text(row + 16, 128, a[k].titl);
            if (a[k].col)
                put_text(row + 144, 32, a[k].col);
        }
        r.add(row, sizeof row);
        if (!a || a[k].*span == -1)
            return;
    }
}

/* Read a row or column chain into an array of n entries: rows up to the
   -1 row, which ends the array in any case.  999 when the chain does not
   end within the array or the file. */
template <typename T> int read_titles(In &in, T *a, int n, int T::*span)
{
    for (int k = 0; k < n; k++) {
        unsigned char row[176];
        if (!in.read(row, sizeof row))
            break;
        a[k].*span = geti(row);
        a[k].font = geti(row + 4);
        a[k].posi = geti(row + 8);
        if (a[k].*span == -1)
            return 0;
        if (copy_text(&a[k].titl, row + 16, 128) != 0)
            return 999;
        char col[32];
        get_text(col, row + 144, 32);
        pr_color_alloc(&a[k].col, col);
    }
    return 999;
}

}  // namespace

/*
 * pr_table_write --
 *      Write a table: the callback names, five colours, the row and column
 *      counts with their span flags (1 when the spans add up to more than
 *      the view), then the row, column and data setting chains, each with
 *      its -1 row (a missing list is written as its -1 row alone, count
 *      0).  0 or 999.
 */
int pr_table_write(FILE *fp, Kttable *table, char *label, char *subb, char *sube)
{
    if (!table)
        return 999;
    Rec r;
    begin(fp, r, KOTABLE, 528, label);
    pack(table, L_TABLE, r.p(128));
    r.opt(400, 64, subb);
    r.opt(464, 64, sube);
    r.opt(240, 32, table->pc);
    r.opt(272, 32, table->tc);
    r.opt(304, 32, table->bc);
    r.opt(336, 32, table->vc);
    r.opt(368, 32, table->hc);
    long long lsum, csum;
    r.i(228, rows(table->lset, &Ktlset::line, &lsum));
    r.i(232, lsum > table->vh ? 1 : 0);
    r.i(224, rows(table->cset, &Ktcset::clum, &csum));
    r.i(236, csum > table->vw ? 1 : 0);
    add_titles(r, table->lset, &Ktlset::line);
    add_titles(r, table->cset, &Ktcset::clum);
    for (int k = 0;; k++) {
        const Ktdset *d = table->dset ? &table->dset[k] : NULL;
        unsigned char row[64] = {0};
        put32(row, (uint32_t)(d ? d->mode : -1));
        if (d) {
            put32(row + 4, (uint32_t)d->clum);
            put32(row + 8, (uint32_t)d->font);
            put32(row + 12, (uint32_t)d->posi);
            put32(row + 16, (uint32_t)d->type);
            put32(row + 20, (uint32_t)d->prec);
            if (d->col)
                put_text(row + 32, 32, d->col);
        }
        r.add(row, sizeof row);
        if (!d || d->mode == -1)
            break;
    }
    return finish(fp, r);
}

/*
 * pr_table_read --
 *      Read a table with its three setting chains into new arrays of lcnt
 *      + 1 rows, ccnt + 1 columns and at least lcnt x ccnt + 1 data
 *      settings (more when the data chain is longer), each ending with its
 *      -1 entry; every data setting gets a new empty area.  999 for a short
 *      record, counts the file cannot hold, a chain without its end, or a
 *      failed allocation (the arrays made so far stay attached).
 */
int pr_table_read(FILE *fp, ST_FIL_TABLE *dat)
{
    In in;
    if (!dat || !load(fp, in, 528))
        return 999;
    head(&dat->hed, in);
    Kttable *o = &dat->table;
    unpack(o, L_TABLE, in.p(128));
    dat->ccnt = in.i(224);
    dat->lcnt = in.i(228);
    dat->flt = in.i(232);
    dat->fly = in.i(236);
    in.s(dat->pc, 240, 32);
    in.s(dat->tc, 272, 32);
    in.s(dat->bc, 304, 32);
    in.s(dat->vc, 336, 32);
    in.s(dat->hc, 368, 32);
    in.s(dat->subb, 400, 64);
    in.s(dat->sube, 464, 64);
    auto h = [&](size_t off) { return has(in, 128, L_TABLE, off); };
    if (h(offsetof(Kttable, subb)))
        aim(o->subb, dat->subb);
    if (h(offsetof(Kttable, sube)))
        aim(o->sube, dat->sube);
    colour(&o->pc, dat->pc, h(offsetof(Kttable, pc)));
    colour(&o->tc, dat->tc, h(offsetof(Kttable, tc)));
    colour(&o->bc, dat->bc, h(offsetof(Kttable, bc)));
    colour(&o->vc, dat->vc, h(offsetof(Kttable, vc)));
    colour(&o->hc, dat->hc, h(offsetof(Kttable, hc)));
    long long lc = dat->lcnt, cc = dat->ccnt;
    if (lc < 0 || cc < 0 || (lc + 1) * 176 + (cc + 1) * 176 + 64 > in.left)
        return 999;

    char *p = NULL;
    if (in.area(&p, (lc + 1) * (long long)sizeof(Ktlset), "Table Line Set") != 0)
        return 999;
    o->lset = (Ktlset *)p;
    if (read_titles(in, o->lset, (int)lc + 1, &Ktlset::line) != 0)
        return 999;
    if (in.area(&p, (cc + 1) * (long long)sizeof(Ktcset), "Table Column Set") != 0)
        return 999;
    o->cset = (Ktcset *)p;
    if (read_titles(in, o->cset, (int)cc + 1, &Ktcset::clum) != 0)
        return 999;

    /* the data chain, as long as it is */
    std::vector<Ktdset> rows;
    std::vector<std::string> cols;
    bool ended = false;
    unsigned char row[64];
    while (!ended && in.read(row, sizeof row)) {
        Ktdset d;
        memset(&d, 0, sizeof d);
        d.mode = geti(row);
        d.clum = geti(row + 4);
        d.font = geti(row + 8);
        d.posi = geti(row + 12);
        d.type = geti(row + 16);
        d.prec = geti(row + 20);
        char col[32];
        get_text(col, row + 32, 32);
        rows.push_back(d);
        cols.push_back(col);
        ended = d.mode == -1;
    }
    long long n = lc * cc + 1;
    if ((long long)rows.size() + (ended ? 0 : 1) > n)
        n = (long long)rows.size() + (ended ? 0 : 1);
    if (in.area(&p, n * (long long)sizeof(Ktdset), "Table Data Set") != 0)
        return 999;
    o->dset = (Ktdset *)p;
    for (size_t k = 0; k < rows.size(); k++) {
        Ktdset *d = &o->dset[k];
        *d = rows[k];
        if (d->mode == -1)
            break;
        pr_color_alloc(&d->col, &cols[k][0]);
        char *a = NULL;
        if (in.area(&a, pr_idata_size(d->type, d->clum, 1, NULL), "Table Data") != 0)
            return 999;
        d->data = (int *)a;
    }
    if (!ended)
        o->dset[rows.size()].mode = -1;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Data fields                                                         */
/* ------------------------------------------------------------------ */

/*
 * pr_idata_write --
 *      Write a data field: the identifier (made present), the callback
 *      names, four colours, size (pr_idata_size of its type and columns,
 *      one line) and that many bytes of its data area.  0 or 999.
 */
int pr_idata_write(FILE *fp, Ktidata *idata, char *label, char *id, char *call1, char *call2)
{
    if (!idata)
        return 999;
    Rec r;
    begin(fp, r, KOIDATA, 564, label);
    pack(idata, L_IDATA, r.p(128));
    r.opt(224, 32, idata->fc);
    r.opt(256, 32, idata->bc);
    r.opt(288, 32, idata->hc);
    r.opt(320, 32, idata->sc);
    if (id) {
        r.s(352, 80, id);
        set_word(r, 128, L_IDATA, offsetof(Ktidata, id), true);
    }
    r.opt(432, 64, call1);
    r.opt(496, 64, call2);
    int size = pr_idata_size(idata->type, idata->c, 1, (char *)idata->data);
    r.i(560, size);
    add_data(r, idata->type, idata->data, size);
    return finish(fp, r);
}

int pr_idata_read(FILE *fp, ST_FIL_IDATA *dat)
{
    In in;
    if (!dat || !load(fp, in, 564))
        return 999;
    head(&dat->hed, in);
    Ktidata *o = &dat->idata;
    unpack(o, L_IDATA, in.p(128));
    in.s(dat->fc, 224, 32);
    in.s(dat->bc, 256, 32);
    in.s(dat->hc, 288, 32);
    in.s(dat->sc, 320, 32);
    in.s(dat->id, 352, 80);
    in.s(dat->call1, 432, 64);
    in.s(dat->call2, 496, 64);
    dat->size = in.i(560);
    pr_idata_hosei(o);
    auto h = [&](size_t off) { return has(in, 128, L_IDATA, off); };
    if (h(offsetof(Ktidata, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktidata, subb)))
        aim(o->subb, dat->call1);
    if (h(offsetof(Ktidata, sube)))
        aim(o->sube, dat->call2);
    colour(&o->fc, dat->fc, h(offsetof(Ktidata, fc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktidata, bc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktidata, hc)));
    colour(&o->sc, dat->sc, h(offsetof(Ktidata, sc)));
    return read_data(in, dat->size, pr_idata_size(o->type, o->c, 1, NULL), o->type, &o->data,
                     "IDATA data");
}

int pr_data2_write(FILE *fp, Ktdata2 *data2, char *label, char *id, char *call1, char *call2)
{
    if (!data2)
        return 999;
    Rec r;
    begin(fp, r, KODATA2, 588, label);
    pack(data2, L_DATA2, r.p(128));
    r.opt(248, 32, data2->fc);
    r.opt(280, 32, data2->bc);
    r.opt(312, 32, data2->hc);
    r.opt(344, 32, data2->sc);
    if (id) {
        r.s(376, 80, id);
        set_word(r, 128, L_DATA2, offsetof(Ktdata2, id), true);
    }
    r.opt(456, 64, call1);
    r.opt(520, 64, call2);
    int size = pr_idata_size(data2->type, data2->c, 1, (char *)data2->data);
    r.i(584, size);
    add_data(r, data2->type, data2->data, size);
    return finish(fp, r);
}

int pr_data2_read(FILE *fp, ST_FIL_DATA2 *dat)
{
    In in;
    if (!dat || !load(fp, in, 588))
        return 999;
    head(&dat->hed, in);
    Ktdata2 *o = &dat->data2;
    unpack(o, L_DATA2, in.p(128));
    in.s(dat->fc, 248, 32);
    in.s(dat->bc, 280, 32);
    in.s(dat->hc, 312, 32);
    in.s(dat->sc, 344, 32);
    in.s(dat->id, 376, 80);
    in.s(dat->call1, 456, 64);
    in.s(dat->call2, 520, 64);
    dat->size = in.i(584);
    pr_data2_hosei(o);
    auto h = [&](size_t off) { return has(in, 128, L_DATA2, off); };
    if (h(offsetof(Ktdata2, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktdata2, subb)))
        aim(o->subb, dat->call1);
    if (h(offsetof(Ktdata2, sube)))
        aim(o->sube, dat->call2);
    colour(&o->fc, dat->fc, h(offsetof(Ktdata2, fc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktdata2, bc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktdata2, hc)));
    colour(&o->sc, dat->sc, h(offsetof(Ktdata2, sc)));
    return read_data(in, dat->size, pr_idata_size(o->type, o->c, 1, NULL), o->type, &o->data,
                     "DATA2 data");
}

int pr_data3_write(FILE *fp, Ktdata3 *data3, char *label, char *id, char *call1, char *call2,
                   char *chk)
{
    if (!data3)
        return 999;
    Rec r;
    begin(fp, r, KODATA3, 916, label);
    pack(data3, L_DATA3, r.p(128));
    r.opt(288, 32, data3->fc);
    r.opt(320, 32, data3->bc);
    r.opt(352, 32, data3->hc);
    r.opt(384, 32, data3->sc);
    r.opt(416, 32, data3->hmdc);
    r.opt(448, 128, chk);
    if (id) {
        r.s(704, 80, id);
        set_word(r, 128, L_DATA3, offsetof(Ktdata3, id), true);
    }
    r.opt(784, 64, call1);
    r.opt(848, 64, call2);
    int size = pr_idata_size(data3->type, data3->c, data3->line, (char *)data3->data);
    r.i(912, size);
    add_data(r, data3->type, data3->data, size);
    return finish(fp, r);
}

int pr_data3_read(FILE *fp, ST_FIL_DATA3 *dat)
{
    In in;
    if (!dat || !load(fp, in, 916))
        return 999;
    head(&dat->hed, in);
    Ktdata3 *o = &dat->data3;
    unpack(o, L_DATA3, in.p(128));
    in.s(dat->fc, 288, 32);
    in.s(dat->bc, 320, 32);
    in.s(dat->hc, 352, 32);
    in.s(dat->sc, 384, 32);
    in.s(dat->hmdc, 416, 32);
    in.s(dat->chk, 448, 128);
    in.s(dat->fmt, 576, 128);
    in.s(dat->id, 704, 80);
    in.s(dat->call1, 784, 64);
    in.s(dat->call2, 848, 64);
    dat->size = in.i(912);
    pr_data3_hosei(o);
    auto h = [&](size_t off) { return has(in, 128, L_DATA3, off); };
    if (h(offsetof(Ktdata3, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktdata3, subb)))
        aim(o->subb, dat->call1);
    if (h(offsetof(Ktdata3, sube)))
        aim(o->sube, dat->call2);
    if (h(offsetof(Ktdata3, chk)))
        o->chk = dat->chk;
    colour(&o->fc, dat->fc, h(offsetof(Ktdata3, fc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktdata3, bc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktdata3, hc)));
    colour(&o->sc, dat->sc, h(offsetof(Ktdata3, sc)));
    colour(&o->hmdc, dat->hmdc, h(offsetof(Ktdata3, hmdc)));
    return read_data(in, dat->size, pr_idata_size(o->type, o->c, o->line, NULL), o->type,
                     &o->data, "DATA3 data");
}

/* ------------------------------------------------------------------ */
/* Multi-line text                                                     */
/* ------------------------------------------------------------------ */

/*
 * pr_ntext_write --
 *      Write a multi-line text: identifier, callback names, five colours,
 *      len (the larger of the text with its NUL and the buffer size) and
 *      the text with its NUL (an empty text without one).  0 or 999.
 */
int pr_ntext_write(FILE *fp, Ktntext *ntext, char *label, char *id, char *call1, char *call2)
{
    if (!ntext)
        return 999;
    const char *text = ntext->text ? ntext->text : "";
    size_t n = strlen(text) + 1;
    if (n > (size_t)INT_MAX)
        return 999;
    Rec r;
    begin(fp, r, KONTEXT, 596, label);
    pack(ntext, L_NTEXT, r.p(128));
    r.opt(224, 32, ntext->fc);
    r.opt(256, 32, ntext->bc);
    r.opt(288, 32, ntext->pc);
    r.opt(320, 32, ntext->hc);
    r.opt(352, 32, ntext->sc);
    if (id) {
        r.s(384, 80, id);
        set_word(r, 128, L_NTEXT, offsetof(Ktntext, id), true);
    }
    r.opt(464, 64, call1);
    r.opt(528, 64, call2);
    r.i(592, (int)n > ntext->size ? (int)n : ntext->size);
    r.add(text, n);
    return finish(fp, r);
}

/*
 * pr_ntext_read --
 *      Read a multi-line text into a new buffer of max(len, size) bytes
 *      (the stored text is shorter: the rest stays zero and the buffer
 *      ends in a NUL); an empty constant text when that is 0.  999 for a
 *      short record or a negative or too large len or size.
 */
int pr_ntext_read(FILE *fp, ST_FIL_NTEXT *dat)
{
    static char empty[1];
    In in;
    if (!dat || !load(fp, in, 596))
        return 999;
    head(&dat->hed, in);
    Ktntext *o = &dat->ntext;
    unpack(o, L_NTEXT, in.p(128));
    in.s(dat->fc, 224, 32);
    in.s(dat->bc, 256, 32);
    in.s(dat->pc, 288, 32);
    in.s(dat->hc, 320, 32);
    in.s(dat->sc, 352, 32);
    in.s(dat->id, 384, 80);
    in.s(dat->call1, 464, 64);
    in.s(dat->call2, 528, 64);
    dat->len = in.i(592);
    pr_ntext_hosei(o);
    auto h = [&](size_t off) { return has(in, 128, L_NTEXT, off); };
    if (h(offsetof(Ktntext, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktntext, subb)))
        aim(o->subb, dat->call1);
    if (h(offsetof(Ktntext, sube)))
        aim(o->sube, dat->call2);
    colour(&o->fc, dat->fc, h(offsetof(Ktntext, fc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktntext, bc)));
    colour(&o->pc, dat->pc, h(offsetof(Ktntext, pc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktntext, hc)));
    colour(&o->sc, dat->sc, h(offsetof(Ktntext, sc)));
    if (dat->len < 0 || o->size < 0)
        return 999;
    int n = dat->len > o->size ? dat->len : o->size;
    if (n == 0) {
        o->text = empty;
        return 0;
    }
    if (in.area(&o->text, n, "NTEXTstring") != 0)
        return 999;
    long long k = n < in.left ? n : in.left;
    if (!in.read(o->text, k))
        return 999;
    /* what follows the text's NUL in the file is not the text's */
    char *end = (char *)memchr(o->text, 0, (size_t)n);
    if (end)
        memset(end, 0, (size_t)(o->text + n - end));
    o->text[n - 1] = '\0';
    return 0;
}

/* ------------------------------------------------------------------ */
/* List                                                                */
/* ------------------------------------------------------------------ */

int pr_list_write(FILE *fp, Ktlist *list, char *label, char *id, char *call)
{
    if (!list)
        return 999;
    Rec r;
    begin(fp, r, KOLIST, 1132, label);
    pack(list, L_LIST, r.p(128));
    r.opt(248, 512, list->title);
    r.opt(760, 32, list->pc);
    r.opt(792, 32, list->hc);
    r.opt(824, 32, list->sc);
    r.opt(856, 32, list->lc);
    r.opt(888, 32, list->kc);
    r.opt(920, 32, list->tc);
    r.opt(952, 32, list->tbc);
    if (id) {
        r.s(984, 80, id);
        set_word(r, 128, L_LIST, offsetof(Ktlist, id), true);
    }
    r.opt(1064, 64, call);
    int cnt = 0;
    for (; list->item && list->item[cnt].sym; cnt++) {
        const Ktlitem &it = list->item[cnt];
        unsigned char row[280] = {0};
        put_text(row, 144, it.sym);
        if (it.fc)
            put_text(row + 144, 32, it.fc);
        if (it.bc)
            put_text(row + 176, 32, it.bc);
        if (it.sfc)
            put_text(row + 208, 32, it.sfc);
        if (it.sbc)
            put_text(row + 240, 32, it.sbc);
        put32(row + 272, (uint32_t)it.sel);
        put32(row + 276, (uint32_t)it.id);
        r.add(row, sizeof row);
    }
    r.i(1128, cnt);
    return finish(fp, r);
}

int pr_list_read(FILE *fp, ST_FIL_LIST *dat)
{
    In in;
    if (!dat || !load(fp, in, 1132))
        return 999;
    head(&dat->hed, in);
    Ktlist *o = &dat->list;
    unpack(o, L_LIST, in.p(128));
    in.s(dat->title, 248, 512);
    in.s(dat->pc, 760, 32);
    in.s(dat->hc, 792, 32);
    in.s(dat->sc, 824, 32);
    in.s(dat->lc, 856, 32);
    in.s(dat->kc, 888, 32);
    in.s(dat->tc, 920, 32);
    in.s(dat->tbc, 952, 32);
    in.s(dat->id, 984, 80);
    in.s(dat->call, 1064, 64);
    dat->cnt = in.i(1128);
    pr_list_hosei(o);
    auto h = [&](size_t off) { return has(in, 128, L_LIST, off); };
    if (h(offsetof(Ktlist, id)))
        aim(o->id, dat->id);
    if (h(offsetof(Ktlist, sub)))
        aim(o->sub, dat->call);
    if (h(offsetof(Ktlist, title)))
        o->title = dat->title;
    colour(&o->pc, dat->pc, h(offsetof(Ktlist, pc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktlist, hc)));
    colour(&o->sc, dat->sc, h(offsetof(Ktlist, sc)));
    colour(&o->lc, dat->lc, h(offsetof(Ktlist, lc)));
    colour(&o->kc, dat->kc, h(offsetof(Ktlist, kc)));
    colour(&o->tc, dat->tc, h(offsetof(Ktlist, tc)));
    colour(&o->tbc, dat->tbc, h(offsetof(Ktlist, tbc)));
    if (dat->cnt < 0 || 280LL * dat->cnt > in.left)
        return 999;
    if (dat->cnt == 0)
        return 0;
    char *p = NULL;
    if (in.area(&p, ((long long)dat->cnt + 1) * (long long)sizeof(Ktlitem), "List Item") != 0)
        return 999;
    o->item = (Ktlitem *)p;
    for (int k = 0; k < dat->cnt; k++) {
        unsigned char row[280];
        if (!in.read(row, sizeof row))
            return 999;
        Ktlitem *it = &o->item[k];
        char t[32];
        if (copy_text(&it->sym, row, 144) != 0)
            return 999;
        if (!it->sym)
            return 999;
        get_text(t, row + 144, 32);
        pr_color_alloc(&it->fc, t);
        get_text(t, row + 176, 32);
        pr_color_alloc(&it->bc, t);
        get_text(t, row + 208, 32);
        pr_color_alloc(&it->sfc, t);
        get_text(t, row + 240, 32);
        pr_color_alloc(&it->sbc, t);
        it->sel = geti(row + 272);
        it->id = (XID)(long)geti(row + 276);
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Second-form table                                                   */
/* ------------------------------------------------------------------ */

/*
 * pr_table2_write --
 *      Write a second-form table: callback names, three colours, the
 *      column and row counts (0 without widths or heights), the presence
 *      of the symbol lists, then the widths and heights with their -1
 *      ends, the symbol slots and, when the table has cells, its lcnt x
 *      ccnt + 1 cells, each followed by its data.  0 or 999.
 */
int pr_table2_write(FILE *fp, Kttable2 *table2, char *label, char *subb, char *sube, char *subs,
                    char **csym, char **lsym)
{
    if (!table2)
        return 999;
    Kttable2 *o = table2;
    int cc = o->cwd ? pr_table2_cwd_cnt(o->cwd) : 0;
    int lc = o->lhd ? pr_table2_lhd_cnt(o->lhd) : 0;
    Rec r;
    begin(fp, r, KOTABLE2, 548, label);
    pack(o, L_TABLE2, r.p(128));
    r.opt(236, 32, o->tc);
    r.opt(268, 32, o->bc);
    r.opt(300, 32, o->sc);
    r.opt(332, 64, subb);
    r.opt(396, 64, sube);
    r.opt(460, 64, subs);
    r.i(532, cc);
    r.i(536, lc);
    r.word(540, csym != NULL);
    r.word(544, lsym != NULL);
    for (int k = 0; k < cc; k++)
        r.add_int(o->cwd[k]);
    r.add_int(-1);
    for (int k = 0; k < lc; k++)
        r.add_int(o->lhd[k]);
    r.add_int(-1);
    for (int pass = 0; pass < 2; pass++) {
        char **sym = pass == 0 ? csym : lsym;
        int n = pass == 0 ? cc : lc;
        for (int k = 0; sym && k < n; k++) {
            unsigned char slot[120];
            put_text(slot, sizeof slot, sym[k] ? sym[k] : "");
            r.add(slot, sizeof slot);
        }
    }
    if (o->dtset) {
        long long cells = (long long)lc * cc + 1;
        for (long long k = 0; k < cells; k++) {
            Ktdtset *c = &o->dtset[k];
            unsigned char cell[440] = {0};
            pack(c, L_DTSET, cell);
            int size = 0;
            if (c->dmode != -1) {
                if (c->col)
                    put_text(cell + 148, 32, c->col);
                if (c->bcol)
                    put_text(cell + 180, 32, c->bcol);
                if (c->hmdc)
                    put_text(cell + 212, 32, c->hmdc);
                if (c->vc)
                    put_text(cell + 244, 32, c->vc);
                if (c->hc)
                    put_text(cell + 276, 32, c->hc);
                if (c->chk)
                    put_text(cell + 308, 128, c->chk);
                size = pr_table2_data_size(c);
            }
            put32(cell + 436, (uint32_t)size);
            r.add(cell, sizeof cell);
            add_data(r, c->type, c->data, size);
        }
    }
    return finish(fp, r);
}

/*
 * pr_table2_read --
 *      Read a second-form table: new arrays of the widths and heights
 *      (ending in -1), of the symbol texts when stored (ending in NULL),
 *      and of the lcnt x ccnt + 1 cells when stored, the last of dmode -1;
 *      each cell's data in a new area of at least what its type needs.
 *      999 for a short record, counts or sizes the file cannot hold, or a
 *      failed allocation (the arrays made so far stay attached).
 */
int pr_table2_read(FILE *fp, ST_FIL_TABLE2 *dat)
{
    In in;
    if (!dat || !load(fp, in, 548))
        return 999;
    head(&dat->hed, in);
    Kttable2 *o = &dat->table2;
    unpack(o, L_TABLE2, in.p(128));
    in.s(dat->tc, 236, 32);
    in.s(dat->bc, 268, 32);
    in.s(dat->sc, 300, 32);
    in.s(dat->subb, 332, 64);
    in.s(dat->sube, 396, 64);
    in.s(dat->subs, 460, 64);
    dat->flt = in.i(524);
    dat->fly = in.i(528);
    dat->ccnt = in.i(532);
    dat->lcnt = in.i(536);
    bool csym = in.word(540), lsym = in.word(544);
    dat->csym = dat->lsym = NULL;
    auto h = [&](size_t off) { return has(in, 128, L_TABLE2, off); };
    if (h(offsetof(Kttable2, subb)))
        aim(o->subb, dat->subb);
    if (h(offsetof(Kttable2, sube)))
        aim(o->sube, dat->sube);
    if (h(offsetof(Kttable2, subs)))
        aim(o->subs, dat->subs);
    colour(&o->tc, dat->tc, h(offsetof(Kttable2, tc)));
    colour(&o->bc, dat->bc, h(offsetof(Kttable2, bc)));
    colour(&o->sc, dat->sc, h(offsetof(Kttable2, sc)));
    bool cells = h(offsetof(Kttable2, dtset));
    long long cc = dat->ccnt, lc = dat->lcnt;
    if (cc < 0 || lc < 0 || (cc + 1) * 4 + (lc + 1) * 4 > in.left)
        return 999;
    /* every cell takes 440 bytes of the file */
    if (cells && lc > 0 && cc > in.left / 440 / lc)
        return 999;
    long long ncell = lc * cc + 1;
    long long need = (cc + 1) * 4 + (lc + 1) * 4 + (csym ? cc * 120 : 0) +
                     (lsym ? lc * 120 : 0) + (cells ? ncell * 440 : 0);
    if (need > in.left)
        return 999;

    for (int pass = 0; pass < 2; pass++) {
        long long n = (pass == 0 ? cc : lc) + 1;
        char *p = NULL;
        if (in.area(&p, n * 4, pass == 0 ? "Table2 Width" : "Table2 Height") != 0)
            return 999;
        int *a = (int *)p;
        (pass == 0 ? o->cwd : o->lhd) = a;
        for (long long k = 0; k < n; k++) {
            unsigned char w[4];
            if (!in.read(w, 4))
                return 999;
            a[k] = geti(w);
        }
        a[n - 1] = -1;
    }
    for (int pass = 0; pass < 2; pass++) {
        if (!(pass == 0 ? csym : lsym))
            continue;
        long long n = pass == 0 ? cc : lc;
        char *p = NULL;
        if (in.area(&p, (n + 1) * (long long)sizeof(char *), "Table2 Symbol") != 0)
            return 999;
        char **a = (char **)p;
        (pass == 0 ? dat->csym : dat->lsym) = a;
        for (long long k = 0; k < n; k++) {
            unsigned char slot[120];
            if (!in.read(slot, sizeof slot) || copy_text(&a[k], slot, 120) != 0)
                return 999;
        }
    }
    if (!cells)
        return 0;
    char *p = NULL;
    if (in.area(&p, ncell * (long long)sizeof(Ktdtset), "Table2 Cell") != 0)
        return 999;
    o->dtset = (Ktdtset *)p;
    for (long long k = 0; k < ncell; k++) {
        unsigned char cell[440];
        if (!in.read(cell, sizeof cell))
            return 999;
        Ktdtset *c = &o->dtset[k];
        unpack(c, L_DTSET, cell);
        int size = geti(cell + 436);
        if (c->dmode == -1) {
            /* an end cell has no data; what a writer put there is skipped */
            if (size < 0 || size > in.left)
                return 999;
            std::vector<unsigned char> skip((size_t)size);
            if (size > 0 && !in.read(skip.data(), size))
                return 999;
            continue;
        }
        char t[32];
        const int at[5] = {148, 180, 212, 244, 276};
        char **dst[5] = {&c->col, &c->bcol, &c->hmdc, &c->vc, &c->hc};
        for (int j = 0; j < 5; j++) {
            get_text(t, cell + at[j], 32);
            pr_color_alloc(dst[j], t);
        }
        if (geti(cell + L_DTSET.at(offsetof(Ktdtset, chk))) != 0) {
            if (in.area(&c->chk, 128, "Table2 Check") != 0)
                return 999;
            get_text(c->chk, cell + 308, 128);
        }
        if (read_data(in, size, pr_idata_size(c->type, c->clum, c->line, NULL), c->type,
                      &c->data, "Table2 Data") != 0)
            return 999;
    }
    o->dtset[ncell - 1].dmode = -1;
    return 0;
}

/* ------------------------------------------------------------------ */
/* New menu and menu pane                                              */
/* ------------------------------------------------------------------ */

int pr_nmenu_write(FILE *fp, Ktnmenu *nmenu, char *label, char *subb, char *sube,
                   char *nmenu_id, char *panel)
{
    if (!nmenu)
        return 999;
    Rec r;
    begin(fp, r, KONMENU, 1068, label);
    pack(nmenu, L_NMENU, r.p(128));
    r.opt(220, 256, panel);
    if (nmenu_id)
        r.s(476, 80, nmenu_id);
    set_word(r, 128, L_NMENU, offsetof(Ktnmenu, id), nmenu_id != NULL);
    r.opt(556, 64, subb);
    r.opt(620, 64, sube);
    r.opt(684, 256, nmenu->sym);
    r.opt(940, 32, nmenu->pc);
    r.opt(972, 32, nmenu->sc);
    r.opt(1004, 32, nmenu->hc);
    r.opt(1036, 32, nmenu->bc);
    return finish(fp, r);
}

int pr_nmenu_read(FILE *fp, ST_FIL_NMENU *dat)
{
    In in;
    if (!dat || !load(fp, in, 1068))
        return 999;
    head(&dat->hed, in);
    Ktnmenu *o = &dat->nmenu;
    unpack(o, L_NMENU, in.p(128));
    in.s(dat->pane, 220, 256);
    in.s(dat->id, 476, 80);
    in.s(dat->subb, 556, 64);
    in.s(dat->sube, 620, 64);
    in.s(dat->sym, 684, 256);
    in.s(dat->pc, 940, 32);
    in.s(dat->sc, 972, 32);
    in.s(dat->hc, 1004, 32);
    in.s(dat->bc, 1036, 32);
    auto h = [&](size_t off) { return has(in, 128, L_NMENU, off); };
    if (h(offsetof(Ktnmenu, pane)))
        aim(o->pane, dat->pane);
    if (h(offsetof(Ktnmenu, subb)))
        aim(o->subb, dat->subb);
    if (h(offsetof(Ktnmenu, sube)))
        aim(o->sube, dat->sube);
    colour(&o->pc, dat->pc, h(offsetof(Ktnmenu, pc)));
    colour(&o->sc, dat->sc, h(offsetof(Ktnmenu, sc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktnmenu, hc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktnmenu, bc)));
    if (h(offsetof(Ktnmenu, id))) {
        char *c = NULL;
        if (pr_strcpy_malloc(&c, dat->id) != 0)
            return 999;
        aim(o->id, c);
    }
    if (h(offsetof(Ktnmenu, sym)) && pr_strcpy_malloc(&o->sym, dat->sym) != 0)
        return 999;
    return 0;
}

int pr_mpane_write(FILE *fp, Ktmpane *mpane, char *label)
{
    if (!mpane)
        return 999;
    Rec r;
    begin(fp, r, KOMPANE, 516, label);
    pack(mpane, L_MPANE, r.p(128));
    r.opt(160, 256, mpane->titl);
    r.opt(416, 32, mpane->pc);
    r.opt(448, 32, mpane->hc);
    r.opt(480, 32, mpane->bc);
    int count = 0;
    for (; mpane->item && mpane->item[count].type != 0; count++) {
        const Ktmitem &it = mpane->item[count];
        unsigned char row[632] = {0};
        put32(row, (uint32_t)it.type);
        put32(row + 4, (uint32_t)it.flg);
        if (it.id)
            put_text(row + 8, 80, (const char *)it.id);
        if (it.sc)
            put_text(row + 88, 32, it.sc);
        if (it.sym)
            put_text(row + 120, 256, it.sym);
        if (it.pane)
            put_text(row + 376, 256, (const char *)it.pane);
        r.add(row, sizeof row);
    }
    r.i(512, count);
    return finish(fp, r);
}

int pr_mpane_read(FILE *fp, ST_FIL_MPANE *dat)
{
    In in;
    if (!dat || !load(fp, in, 516))
        return 999;
    head(&dat->hed, in);
    Ktmpane *o = &dat->mpane;
    unpack(o, L_MPANE, in.p(128));
    in.s(dat->titl, 160, 256);
    in.s(dat->pc, 416, 32);
    in.s(dat->hc, 448, 32);
    in.s(dat->bc, 480, 32);
    dat->count = in.i(512);
    auto h = [&](size_t off) { return has(in, 128, L_MPANE, off); };
    colour(&o->pc, dat->pc, h(offsetof(Ktmpane, pc)));
    colour(&o->hc, dat->hc, h(offsetof(Ktmpane, hc)));
    colour(&o->bc, dat->bc, h(offsetof(Ktmpane, bc)));
    if (h(offsetof(Ktmpane, titl)) && pr_strcpy_malloc(&o->titl, dat->titl) != 0)
        return 999;
    if (dat->count < 0 || 632LL * dat->count > in.left)
        return 999;
    if (dat->count == 0)
        return 0;
    char *p = NULL;
    if (in.area(&p, ((long long)dat->count + 1) * (long long)sizeof(Ktmitem), "MPane Item") != 0)
        return 999;
    o->item = (Ktmitem *)p;
    for (int k = 0; k < dat->count; k++) {
        unsigned char row[632];
        if (!in.read(row, sizeof row))
            return 999;
        Ktmitem *it = &o->item[k];
        it->type = geti(row);
        it->flg = geti(row + 4);
        char id[80], sc[32], sym[256], pane[256];
        get_text(id, row + 8, 80);
        get_text(sc, row + 88, 32);
        get_text(sym, row + 120, 256);
        get_text(pane, row + 376, 256);
        char *c = NULL;
        if (*id) {
            if (pr_strcpy_malloc(&c, id) != 0)
                return 999;
            aim(it->id, c);
        }
        if (*sym && pr_strcpy_malloc(&it->sym, sym) != 0)
            return 999;
        if (*pane) {
            if (pr_strcpy_malloc(&c, pane) != 0)
                return 999;
            it->pane = c;
        }
        if (*sc)
            pr_color_alloc(&it->sc, sc);
    }
    return 0;
}
