/*
 * copy.cpp - copying a stored record over another and releasing a
 * record's own parts.
 *
 * A record as its reader made it points into itself (colours, names and
 * titles aimed at its text fields) and owns its heap parts (text and data
 * buffers, point arrays, item lists, table settings).  pr_fil_copy makes
 * the destination a record of its own: every pointer into the source
 * record is aimed at the same field of the destination, buffers that move
 * pass to the destination (the source's pointer is cleared, so each part
 * keeps one owner), and the rest is duplicated.  pr_fil_free releases what
 * a record owns, moved buffers included, exactly once.
 */
#include "propedit.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

char kTag[] = "Set of Record Part";

/* Aim every pointer of dst (a copy of src, size bytes) that pointed into
   src at the same offset of dst. */
void rebase(char *src, char *dst, int size)
{
    uintptr_t lo = (uintptr_t)src, hi = lo + (uintptr_t)size;
    for (int off = 0; off + (int)sizeof(void *) <= size; off += (int)alignof(void *)) {
        uintptr_t v;
        memcpy(&v, dst + off, sizeof v);
        if (v >= lo && v < hi) {
            v = (uintptr_t)dst + (v - lo);
            memcpy(dst + off, &v, sizeof v);
        }
    }
}

template <typename T> void move_part(T &from, T &to)
{
    to = from;
    from = T();
}

int dup_bytes(char **dst, const void *src, long long n)
{
    *dst = NULL;
    if (!src || n <= 0)
        return 0;
    if (n > 0x7fffffff || pr_malloc(dst, (int)n, kTag) != 0 || !*dst)
        return 999;
    memcpy(*dst, src, (size_t)n);
    return 0;
}

int dup_text(char **dst, const char *src)
{
    *dst = NULL;
    return src ? pr_strcpy_malloc(dst, (char *)src) : 0;
}

bool kei_list(int mode) { return mode == 2 || mode == 3; }

/* An XID that holds a text pointer of the record's own (menus). */
char *xid_text(XID id) { return (char *)(uintptr_t)id; }

int dup_points(Ktptdt *&dst, const Ktptdt *src, int pc)
{
    char *p = NULL;
    int r = (src && pc > 0) ? dup_bytes(&p, src, 4LL * pc) : 0;
    dst = (Ktptdt *)p;
    return r;
}

int copy_menu_items(Ktmenu *dst, const Ktmenu *src, int cnt)
{
    dst->itext = NULL;
    if (!src->itext || cnt < 0)
        return 0;
    char *p = NULL;
    if (pr_malloc(&p, (int)(((long long)cnt + 1) * sizeof(char *)), kTag) != 0)
        return 999;
    dst->itext = (char **)p;
    for (int k = 0; k < cnt; k++)
        if (dup_text(&dst->itext[k], src->itext[k]) != 0)
            return 999;
    return 0;
}

int list_count(const Ktlitem *item)
{
    int n = 0;
    while (item && item[n].sym)
        n++;
    return n;
}

int copy_list_items(Ktlist *dst, const Ktlist *src, int cnt)
{
    dst->item = NULL;
    if (!src->item)
        return 0;
    char *p = NULL;
    if (pr_malloc(&p, (int)(((long long)cnt + 1) * sizeof(Ktlitem)), kTag) != 0)
        return 999;
    dst->item = (Ktlitem *)p;
    for (int k = 0; k < cnt; k++) {
        const Ktlitem *s = &src->item[k];
        Ktlitem *d = &dst->item[k];
        d->sel = s->sel;
        d->id = s->id;
        if (dup_text(&d->sym, s->sym) != 0)
            return 999;
        pr_color_alloc(&d->fc, s->fc);
        pr_color_alloc(&d->bc, s->bc);
        pr_color_alloc(&d->sfc, s->sfc);
        pr_color_alloc(&d->sbc, s->sbc);
    }
    return 0;
}

void free_list_items(Ktlitem *item)
{
    if (!item)
        return;
    for (Ktlitem *it = item; it->sym; it++) {
        pr_free(it->sym, kTag);
        for (char *c : {it->fc, it->bc, it->sfc, it->sbc})
            if (c)
                pr_color_free(c);
    }
    pr_free((char *)item, kTag);
}

template <typename S> int copy_sets(S *&dst, const S *src, int S::*num)
{
    dst = NULL;
    if (!src)
        return 0;
    int n = 0;
    while (src[n].*num != -1)
        n++;
    char *p = NULL;
    if (pr_malloc(&p, (int)(((long long)n + 1) * sizeof(S)), kTag) != 0)
        return 999;
    dst = (S *)p;
    for (int k = 0; k <= n; k++) {
        dst[k] = src[k];
        dst[k].titl = NULL;
        dst[k].col = NULL;
        if (k == n)
            break;
        if (dup_text(&dst[k].titl, src[k].titl) != 0)
            return 999;
        if (src[k].col)
            pr_color_alloc(&dst[k].col, src[k].col);
    }
    return 0;
}

int copy_dsets(Kttable *dst, const Kttable *src)
{
    dst->dset = NULL;
    if (!src->dset)
        return 0;
    int n = 0;
    while (src->dset[n].mode != -1)
        n++;
    char *p = NULL;
    if (pr_malloc(&p, (int)(((long long)n + 1) * sizeof(Ktdset)), kTag) != 0)
        return 999;
    dst->dset = (Ktdset *)p;
    for (int k = 0; k <= n; k++) {
        Ktdset *d = &dst->dset[k];
        *d = src->dset[k];
        d->col = NULL;
        d->data = NULL;
        if (k == n)
            break;
        if (src->dset[k].col)
            pr_color_alloc(&d->col, src->dset[k].col);
        char *a = NULL;
        if (src->dset[k].data &&
            dup_bytes(&a, src->dset[k].data, pr_idata_size(d->type, d->clum, 1, NULL)) != 0)
            return 999;
        d->data = (int *)a;
    }
    return 0;
}

int copy_symbols(char **&dst, char **src, int n)
{
    dst = NULL;
    if (!src || n < 0)
        return 0;
    char *p = NULL;
    if (pr_malloc(&p, (int)(((long long)n + 1) * sizeof(char *)), kTag) != 0)
        return 999;
    dst = (char **)p;
    for (int k = 0; k < n; k++)
        if (dup_text(&dst[k], src[k]) != 0)
            return 999;
    return 0;
}

void free_symbols(char **sym, int n)
{
    if (!sym)
        return;
    for (int k = 0; k < n; k++)
        pr_free(sym[k], kTag);
    pr_free((char *)sym, kTag);
}

}  // namespace

/*
 * pr_fil_copy --
 *      Copy the record src over dst (the size of src's type) and make
 *      the copy's parts its own (see the module comment).  Results: 0, or
 *      999 when an allocation failed (the copy is then partly done, and
 *      what it holds is its own).  Absent records or a type without a
 *      record: nothing is copied, 0.
 */
int pr_fil_copy(ST_FIL *src, ST_FIL *dst)
{
    if (!src || !dst || src == dst)
        return 0;
    int type = src->type;
    if (type < 0 || type > PE_LAST_OBJECT || tb_obj_load[type].size <= 0)
        return 0;
    int size = tb_obj_load[type].size;
    memcpy(dst, src, (size_t)size);
    rebase((char *)src, (char *)dst, size);
    int r = 0;
    switch (type) {
    case KOTEXT:
        move_part(((ST_FIL_TEXT *)src)->text.text, ((ST_FIL_TEXT *)dst)->text.text);
        break;
    case KOLINE: {
        ST_FIL_LINE *s = (ST_FIL_LINE *)src, *d = (ST_FIL_LINE *)dst;
        r = dup_points(d->line.pt, s->line.pt, s->len / 4);
        if (s->len % 4 && d->line.pt) {
            /* a point buffer of odd length is copied whole */
            pr_free((char *)d->line.pt, kTag);
            char *p = NULL;
            r = dup_bytes(&p, s->line.pt, s->len);
            d->line.pt = (Ktptdt *)p;
        }
        break;
    }
    case KOKEI:
        /* in modes 2 and 3 delta is the address of the spacing list */
        if (kei_list(((ST_FIL_KEI *)src)->kei.mode))
            move_part(((ST_FIL_KEI *)src)->kei.delta, ((ST_FIL_KEI *)dst)->kei.delta);
        break;
    case KOPOLY:
        r = dup_points(((ST_FIL_POLY *)dst)->poly.pt, ((ST_FIL_POLY *)src)->poly.pt,
                       ((ST_FIL_POLY *)src)->poly.pc);
        break;
    case KONPOLY:
        r = dup_points(((ST_FIL_NPOLY *)dst)->npoly.pt, ((ST_FIL_NPOLY *)src)->npoly.pt,
                       ((ST_FIL_NPOLY *)src)->npoly.pc);
        break;
    case KOINPUT:
        move_part(((ST_FIL_INPUT *)src)->input.buff, ((ST_FIL_INPUT *)dst)->input.buff);
        break;
    case KOITEXT:
        move_part(((ST_FIL_ITEXT *)src)->itext.text, ((ST_FIL_ITEXT *)dst)->itext.text);
        break;
    case KOMENU:
        r = copy_menu_items(&((ST_FIL_MENU *)dst)->menu, &((ST_FIL_MENU *)src)->menu,
                            ((ST_FIL_MENU *)src)->cnt);
        break;
    case KOIDATA:
        move_part(((ST_FIL_IDATA *)src)->idata.data, ((ST_FIL_IDATA *)dst)->idata.data);
        break;
    case KONTEXT:
        move_part(((ST_FIL_NTEXT *)src)->ntext.text, ((ST_FIL_NTEXT *)dst)->ntext.text);
        break;
    case KODATA2:
        move_part(((ST_FIL_DATA2 *)src)->data2.data, ((ST_FIL_DATA2 *)dst)->data2.data);
        break;
    case KODATA3:
        move_part(((ST_FIL_DATA3 *)src)->data3.data, ((ST_FIL_DATA3 *)dst)->data3.data);
        break;
    case KOLIST: {
        ST_FIL_LIST *s = (ST_FIL_LIST *)src, *d = (ST_FIL_LIST *)dst;
        r = copy_list_items(&d->list, &s->list, list_count(s->list.item));
        break;
    }
    case KOTABLE: {
        Kttable *s = &((ST_FIL_TABLE *)src)->table, *d = &((ST_FIL_TABLE *)dst)->table;
        d->lset = NULL;
        d->cset = NULL;
        r = copy_sets(d->lset, s->lset, &Ktlset::line);
        if (!r)
            r = copy_sets(d->cset, s->cset, &Ktcset::clum);
        if (!r)
            r = copy_dsets(d, s);
        else
            d->dset = NULL;
        break;
    }
    case KOTABLE2: {
        ST_FIL_TABLE2 *s = (ST_FIL_TABLE2 *)src, *d = (ST_FIL_TABLE2 *)dst;
        char *p = NULL;
        int nc = pr_table2_cwd_cnt(s->table2.cwd), nl = pr_table2_lhd_cnt(s->table2.lhd);
        r = dup_bytes(&p, s->table2.cwd, 4LL * (nc + 1));
        d->table2.cwd = (int *)p;
        p = NULL;
        r = r ? r : dup_bytes(&p, s->table2.lhd, 4LL * (nl + 1));
        d->table2.lhd = (int *)p;
        d->csym = d->lsym = NULL;
        d->table2.dtset = NULL;
        r = r ? r : copy_symbols(d->csym, s->csym, s->ccnt);
        r = r ? r : copy_symbols(d->lsym, s->lsym, s->lcnt);
        r = r ? r : pr_table2_dtset_copy(&s->table2, &d->table2);
        break;
    }
    case KONMENU: {
        ST_FIL_NMENU *s = (ST_FIL_NMENU *)src, *d = (ST_FIL_NMENU *)dst;
        char *id = NULL;
        r = dup_text(&id, xid_text(s->nmenu.id));
        d->nmenu.id = (XID)(uintptr_t)id;
        r = r ? r : dup_text(&d->nmenu.sym, s->nmenu.sym);
        break;
    }
    case 49: {
        ST_FIL_MPANE *s = (ST_FIL_MPANE *)src, *d = (ST_FIL_MPANE *)dst;
        d->mpane.item = NULL;
        r = dup_text(&d->mpane.titl, s->mpane.titl);
        r = r ? r : pr_mpanel_item_copy(&s->mpane, &d->mpane);
        break;
    }
    default:
        break;
    }
    return r;
}

/*
 * detach_colours --
 *      A record is about to be freed.  A panel's show aims the colour
 *      pointers of its working object and of its sample at the record's
 *      colour texts, and they stay so until the next show, while the
 *      sample is drawn again whenever its panel is entered.  Every such
 *      pointer takes a shared copy of its text instead (pr_color_alloc),
 *      so that nothing reads the freed record.  (Colour masters are the
 *      panel's own buffers.)
 */
static void detach_colours(ST_FIL *dat)
{
    for (int k = 0; tb_panels[k]; k++) {
        const PE_PANEL *p = tb_panels[k];
        if (p->type != dat->type || !p->colour_fields || p->ncolours <= 0)
            continue;
        uintptr_t lo = (uintptr_t)dat, hi = lo + (uintptr_t)(p->colour_offset + 32 * p->ncolours);
        auto detach = [&](char **slot) {
            uintptr_t v = (uintptr_t)*slot;
            if (v < lo || v >= hi)
                return;
            char text[32];
            snprintf(text, sizeof text, "%.31s", *slot);
            pr_color_alloc(slot, text);
        };
        for (int c = 0; c < p->ncolours; c++) {
            if (p->work)
                detach((char **)((char *)p->work + p->colour_fields[c]));
            if (!p->colour_masters && p->extra && p->extra[0])
                detach((char **)((char *)p->extra[0] + p->colour_fields[c]));
        }
    }
}

/*
 * pr_fil_free --
 *      Release what the record owns; then, with mode 0, the record
 *      itself (mode 1 keeps it for a following copy).  Results: 0.
 */
int pr_fil_free(ST_FIL *dat, int mode)
{
    if (!dat)
        return 0;
    switch (dat->type) {
    case KOTEXT:
        pr_free(((ST_FIL_TEXT *)dat)->text.text, kTag);
        ((ST_FIL_TEXT *)dat)->text.text = NULL;
        break;
    case KOLINE:
        pr_free((char *)((ST_FIL_LINE *)dat)->line.pt, kTag);
        ((ST_FIL_LINE *)dat)->line.pt = NULL;
        break;
    case KOKEI:
        if (kei_list(((ST_FIL_KEI *)dat)->kei.mode)) {
            pr_free((char *)(uintptr_t)((ST_FIL_KEI *)dat)->kei.delta, kTag);
            ((ST_FIL_KEI *)dat)->kei.delta = 0;
        }
        break;
    case KOPOLY:
        pr_free((char *)((ST_FIL_POLY *)dat)->poly.pt, kTag);
        ((ST_FIL_POLY *)dat)->poly.pt = NULL;
        break;
    case KONPOLY:
        pr_free((char *)((ST_FIL_NPOLY *)dat)->npoly.pt, kTag);
        ((ST_FIL_NPOLY *)dat)->npoly.pt = NULL;
        break;
    case KOINPUT:
        pr_free(((ST_FIL_INPUT *)dat)->input.buff, kTag);
        ((ST_FIL_INPUT *)dat)->input.buff = NULL;
        break;
    case KOITEXT:
        pr_free(((ST_FIL_ITEXT *)dat)->itext.text, kTag);
        ((ST_FIL_ITEXT *)dat)->itext.text = NULL;
        break;
    case KOMENU: {
        Ktmenu *m = &((ST_FIL_MENU *)dat)->menu;
        if (m->itext) {
            for (int k = 0; k < ((ST_FIL_MENU *)dat)->cnt; k++)
                pr_free(m->itext[k], kTag);
            pr_free((char *)m->itext, kTag);
            m->itext = NULL;
        }
        break;
    }
    case KOIDATA:
        pr_free((char *)((ST_FIL_IDATA *)dat)->idata.data, kTag);
        ((ST_FIL_IDATA *)dat)->idata.data = NULL;
        break;
    case KONTEXT:
        pr_free(((ST_FIL_NTEXT *)dat)->ntext.text, kTag);
        ((ST_FIL_NTEXT *)dat)->ntext.text = NULL;
        break;
    case KODATA2:
        pr_free((char *)((ST_FIL_DATA2 *)dat)->data2.data, kTag);
        ((ST_FIL_DATA2 *)dat)->data2.data = NULL;
        break;
    case KODATA3:
        pr_free((char *)((ST_FIL_DATA3 *)dat)->data3.data, kTag);
        ((ST_FIL_DATA3 *)dat)->data3.data = NULL;
        break;
    case KOLIST:
        free_list_items(((ST_FIL_LIST *)dat)->list.item);
        ((ST_FIL_LIST *)dat)->list.item = NULL;
        break;
    case KOTABLE: {
        Kttable *t = &((ST_FIL_TABLE *)dat)->table;
        pr_table_lset_free(t->lset);
        pr_table_cset_free(t->cset);
        pr_table_dset_free(t->dset);
        t->lset = NULL;
        t->cset = NULL;
        t->dset = NULL;
        break;
    }
    case KOTABLE2: {
        ST_FIL_TABLE2 *t = (ST_FIL_TABLE2 *)dat;
        pr_free((char *)t->table2.cwd, kTag);
        pr_free((char *)t->table2.lhd, kTag);
        free_symbols(t->csym, t->ccnt);
        free_symbols(t->lsym, t->lcnt);
        pr_table2_dtset_free(t->table2.dtset, -1);
        t->table2.cwd = t->table2.lhd = NULL;
        t->csym = t->lsym = NULL;
        t->table2.dtset = NULL;
        break;
    }
    case KONMENU: {
        Ktnmenu *m = &((ST_FIL_NMENU *)dat)->nmenu;
        pr_free(xid_text(m->id), kTag);
        pr_free(m->sym, kTag);
        m->id = 0;
        m->sym = NULL;
        break;
    }
    case 49: {
        Ktmpane *m = &((ST_FIL_MPANE *)dat)->mpane;
        pr_free(m->titl, kTag);
        pr_nmenu_item_free(m->item);
        m->titl = NULL;
        m->item = NULL;
        break;
    }
    default:
        break;
    }
    if (mode == 0) {
        detach_colours(dat);
        pr_free((char *)dat, kTag);
    }
    return 0;
}

int pr_table_lset_free(Ktlset *lset)
{
    if (!lset)
        return 0;
    for (Ktlset *l = lset; l->line != -1; l++) {
        pr_free(l->titl, kTag);
        if (l->col)
            pr_color_free(l->col);
    }
    return pr_free((char *)lset, kTag);
}

int pr_table_cset_free(Ktcset *cset)
{
    if (!cset)
        return 0;
    for (Ktcset *c = cset; c->clum != -1; c++) {
        pr_free(c->titl, kTag);
        if (c->col)
            pr_color_free(c->col);
    }
    return pr_free((char *)cset, kTag);
}

int pr_table_dset_free(Ktdset *dset)
{
    if (!dset)
        return 0;
    for (Ktdset *d = dset; d->mode != -1; d++) {
        if (d->col)
            pr_color_free(d->col);
        pr_free((char *)d->data, kTag);
    }
    return pr_free((char *)dset, kTag);
}

int pr_table2_dtset_free(Ktdtset *dtset, int cnt)
{
    if (!dtset)
        return 0;
    for (int k = 0; cnt < 0 || k < cnt; k++) {
        Ktdtset *c = &dtset[k];
        if (c->dmode == -1)
            break;
        for (char *col : {c->col, c->bcol, c->hmdc, c->vc, c->hc})
            if (col)
                pr_color_free(col);
        pr_free(c->chk, kTag);
        pr_free((char *)c->data, kTag);
    }
    return pr_free((char *)dtset, kTag);
}

int pr_nmenu_item_free(Ktmitem *item)
{
    if (!item)
        return 0;
    for (Ktmitem *it = item; it->type != 0; it++) {
        pr_free(xid_text(it->id), kTag);
        if (it->sc)
            pr_color_free(it->sc);
        pr_free(it->sym, kTag);
        pr_free((char *)it->pane, kTag);
    }
    return pr_free((char *)item, kTag);
}
