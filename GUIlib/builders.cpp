/*
 * builders.cpp - object records built in memory from live toolkit
 * objects, deep copies of tables, second-form tables and menu panes, and
 * the counts of a table's setting lists.
 *
 * A built record has the layout of a record read from a file, but its
 * texts come from the object: each present text or colour is copied into
 * the record's own field (cut at a character boundary to fit), and where
 * a file would carry a tail, the record points at a heap copy of the
 * object's data.  Pointers the builder does not replace keep pointing into
 * the object.  Everything allocated here comes from pr_malloc; colours of
 * deep copies are the registry's shared copies.
 */
#include "recio.h"

#include <cstring>

using namespace gl;

namespace {

/* Copy s into a host text field, cut to fit with its NUL. */
void put(char *field, size_t size, const char *s)
{
    put_text((unsigned char *)field, size, s);
}

template <size_t N> void opt(char (&field)[N], const char *s)
{
    if (s)
        put(field, N, s);
}

/* Zero the record and set its kind and label. */
template <typename R> void start(R *dat, int code, const char *label)
{
    memset(dat, 0, sizeof *dat);
    dat->hed.type = code;
    opt(dat->hed.label, label);
}

/* Whether a data type's value is a text. */
bool text_type(int type)
{
    return type < 0 || type >= 0x10000000 || (type >= 6 && type <= 8);
}

/*
 * A new area of n bytes holding a copy of a data value of the given
 * type: a text up to its NUL (the area ends in one), a number as it
 * lies.  NULL for n <= 0; a zeroed area without data.  Counts a failed
 * allocation in *failed.
 */
int *copy_data(const int *data, int type, int n, const char *msg, int *failed)
{
    char *p = NULL;
    if (n <= 0)
        return NULL;
    if (pr_malloc(&p, n, (char *)msg) != 0 || !p) {
        (*failed)++;
        return NULL;
    }
    if (data) {
        size_t k = (size_t)n;
        if (text_type(type)) {
            k = strnlen((const char *)data, (size_t)n - 1);
            memcpy(p, data, k);
        } else {
            memcpy(p, data, k);
        }
    }
    return (int *)p;
}

/* A heap copy of a text into *dst (NULL for none). */
void dup(char **dst, const char *s, int *failed)
{
    *dst = NULL;
    if (s && pr_strcpy_malloc(dst, (char *)s) != 0)
        (*failed)++;
}

/* *dst becomes the registry's copy of src (NULL for none). */
void reg(char **dst, char *src, int *failed)
{
    *dst = NULL;
    if (src && pr_color_alloc(dst, src) != 0)
        (*failed)++;
}

/* A heap copy of n points (NULL when there are none). */
Ktptdt *copy_points(const void *pt, long long bytes, const char *msg)
{
    char *p = NULL;
    if (!pt || bytes <= 0 || bytes > 0x7fffffff)
        return NULL;
    if (pr_malloc(&p, (int)bytes, (char *)msg) != 0 || !p)
        return NULL;
    memcpy(p, pt, (size_t)bytes);
    return (Ktptdt *)p;
}

/* The tile bitmap of a new shape: the bit name when the shape has a tile
   bitmap and a name is given, else none. */
template <typename R, typename O> void tile(R *dat, O *o, const char *bit)
{
    if (o->bit && bit && bit[0]) {
        put(dat->bit, sizeof dat->bit, bit);
        aim(o->bit, dat->bit);
    } else {
        dat->bit[0] = '\0';
        o->bit = NULL;
    }
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Window and drawing objects                                          */
/* ------------------------------------------------------------------ */

/*
 * pr_window_filget --
 *      The window record of a panel: its texts and colours copied, the
 *      window kind (type) in the panel record and in mode.
 */
void pr_window_filget(ST_FIL_WINDOW *dat, Ktpanel *win, char *label, int type)
{
    start(dat, 0, label);
    if (!win)
        return;
    dat->win = *win;
    dat->win.type = type;
    dat->mode = type;
    opt(dat->apl_name, win->apl);
    opt(dat->title, win->title);
    opt(dat->bitmap, win->isym);
    opt(dat->panel, win->bg);
    opt(dat->frame, win->bd);
    opt(dat->bar, win->tl);
}

/* pr_text_filget -- colours copied; text a heap copy, len its bytes with
   the NUL (0 and no text without one). */
void pr_text_filget(ST_FIL_TEXT *dat, Kttext *text, char *label)
{
    start(dat, KOTEXT, label);
    if (!text)
        return;
    dat->text = *text;
    opt(dat->fc, text->fc);
    opt(dat->bc, text->bc);
    dat->text.text = NULL;
    if (text->text) {
        int failed = 0;
        dup(&dat->text.text, text->text, &failed);
        if (dat->text.text)
            dat->len = (int)strlen(text->text) + 1;
    }
}

/* pr_line_filget -- colour copied; len the bytes of the line's point
   data and pt a heap copy of them (zeros when the line has no points). */
void pr_line_filget(ST_FIL_LINE *dat, Ktline *line, char *label)
{
    start(dat, KOLINE, label);
    if (!line)
        return;
    dat->line = *line;
    opt(dat->col, line->col);
    dat->len = pr_line_dat_size(line);
    dat->line.pt = NULL;
    char *p = NULL;
    if (dat->len > 0 && pr_malloc(&p, dat->len, (char *)"Line Data") == 0 && p) {
        if (line->pt)
            memcpy(p, line->pt, (size_t)dat->len);
        dat->line.pt = (Ktptdt *)p;
    }
}

/* pr_kei_filget -- colour copied; the spacing word is kept as it is. */
void pr_kei_filget(ST_FIL_KEI *dat, Ktkei *kei, char *label)
{
    start(dat, KOKEI, label);
    if (!kei)
        return;
    dat->kei = *kei;
    opt(dat->col, kei->col);
}

void pr_rect_filget(ST_FIL_RECT *dat, Ktrect *rect, char *label)
{
    start(dat, KORECT, label);
    if (!rect)
        return;
    dat->rect = *rect;
    opt(dat->c1, rect->c1);
    opt(dat->c2, rect->c2);
    opt(dat->c3, rect->c3);
}

void pr_arc_filget(ST_FIL_ARC *dat, Ktarc *arc, char *label)
{
    start(dat, KOARC, label);
    if (!arc)
        return;
    dat->arc = *arc;
    opt(dat->c1, arc->c1);
    opt(dat->c2, arc->c2);
}

/* pr_poly_filget -- colours copied; pt a heap copy of the pc points, or
   NULL (and pc 0) when the polygon has none. */
void pr_poly_filget(ST_FIL_POLY *dat, Ktpoly *poly, char *label)
{
    start(dat, KOPOLY, label);
    if (!poly)
        return;
    dat->poly = *poly;
    opt(dat->c1, poly->c1);
    opt(dat->c2, poly->c2);
    if (poly->pc <= 0)
        dat->poly.pc = 0;
    dat->poly.pt = copy_points(poly->pt, (long long)dat->poly.pc * 4, "Poly Data");
}

/* pr_imag_filget -- colours and the image file copied, name aimed at it. */
void pr_imag_filget(ST_FIL_IMAG *dat, Ktimag *imag, char *label)
{
    start(dat, KOIMAG, label);
    if (!imag)
        return;
    dat->imag = *imag;
    opt(dat->fc, imag->fc);
    opt(dat->bc, imag->bc);
    if (imag->name) {
        put(dat->str, sizeof dat->str, imag->name);
        dat->imag.name = dat->str;
    }
}

void pr_boxc_filget(ST_FIL_BOXC *dat, Ktboxc *boxc, char *label)
{
    start(dat, KOBOXC, label);
    if (!boxc)
        return;
    dat->boxc = *boxc;
    opt(dat->col, boxc->col);
    opt(dat->bak, boxc->bak);
}

void pr_barg_filget(ST_FIL_BARG *dat, Ktbarg *barg, char *label)
{
    start(dat, KOBARG, label);
    if (!barg)
        return;
    dat->barg = *barg;
    opt(dat->fc, barg->fc);
    opt(dat->bc, barg->bc);
}

/* pr_rast_filget -- the raster file copied, name aimed at it. */
void pr_rast_filget(ST_FIL_RAST *dat, Ktrast *rast, char *label)
{
    start(dat, KORAST, label);
    if (!rast)
        return;
    dat->rast = *rast;
    if (rast->name) {
        put(dat->str, sizeof dat->str, rast->name);
        dat->rast.name = dat->str;
    }
}

void pr_canv_filget(ST_FIL_CANV *dat, Ktcanv *canv, char *label)
{
    start(dat, KOCANV, label);
    if (!canv)
        return;
    dat->canv = *canv;
    opt(dat->cc, canv->cc);
    opt(dat->pc, canv->pc);
    opt(dat->hc, canv->hc);
    opt(dat->bc, canv->bc);
}

/*
 * pr_nrect_filget, pr_narc_filget, pr_npoly_filget --
 *      The four colours copied; a shape with a tile bitmap takes the bit
 *      name into its field and aims bit at it, a shape without one (or
 *      without a name to give it) has no tile bitmap.  NPOLY: pt a heap
 *      copy of its points, as POLY.
 */
void pr_nrect_filget(ST_FIL_NRECT *dat, Ktnrect *nrect, char *label, char *bit)
{
    start(dat, KONRECT, label);
    if (!nrect)
        return;
    dat->nrect = *nrect;
    opt(dat->ff, nrect->ff);
    opt(dat->fb, nrect->fb);
    opt(dat->pf, nrect->pf);
    opt(dat->pb, nrect->pb);
    tile(dat, &dat->nrect, bit);
}

void pr_narc_filget(ST_FIL_NARC *dat, Ktnarc *narc, char *label, char *bit)
{
    start(dat, KONARC, label);
    if (!narc)
        return;
    dat->narc = *narc;
    opt(dat->ff, narc->ff);
    opt(dat->fb, narc->fb);
    opt(dat->pf, narc->pf);
    opt(dat->pb, narc->pb);
    tile(dat, &dat->narc, bit);
}

void pr_npoly_filget(ST_FIL_NPOLY *dat, Ktnpoly *npoly, char *label, char *bit)
{
    start(dat, KONPOLY, label);
    if (!npoly)
        return;
    dat->npoly = *npoly;
    opt(dat->ff, npoly->ff);
    opt(dat->fb, npoly->fb);
    opt(dat->pf, npoly->pf);
    opt(dat->pb, npoly->pb);
    tile(dat, &dat->npoly, bit);
    if (npoly->pc <= 0)
        dat->npoly.pc = 0;
    dat->npoly.pt = copy_points(npoly->pt, (long long)dat->npoly.pc * 4, "NEW Poly Data");
}

/* ------------------------------------------------------------------ */
/* Controls                                                            */
/* ------------------------------------------------------------------ */

/*
 * pr_button_filget --
 *      The label text (or image file) copied into symbol and sym aimed at
 *      it; a button drawn from X bitmap data (font -1) has no text and its
 *      sym is aimed at the empty symbol.  The id, when given, goes to bid
 *      and bid is aimed at it (else absent); callback names and the six
 *      colours copied.
 */
void pr_button_filget(ST_FIL_BUTN *dat, Ktbutn *button, char *label, char *call1, char *call2,
                      char *button_id)
{
    start(dat, KOBUTN, label);
    if (!button)
        return;
    dat->butn = *button;
    if (button->font == -1) {
        dat->butn.sym = dat->symbol;
    } else if (button->sym) {
        put(dat->symbol, sizeof dat->symbol, button->sym);
        dat->butn.sym = dat->symbol;
    }
    dat->butn.bid = 0;
    if (button_id) {
        put(dat->bid, sizeof dat->bid, button_id);
        aim(dat->butn.bid, dat->bid);
    }
    opt(dat->call1, call1);
    opt(dat->call2, call2);
    opt(dat->pc1, button->pc1);
    opt(dat->pc2, button->pc2);
    opt(dat->hc1, button->hc1);
    opt(dat->hc2, button->hc2);
    opt(dat->sc1, button->sc1);
    opt(dat->sc2, button->sc2);
}

/* pr_input_filget -- the id, callback names and colours copied; the
   input's buffer and id word are kept. */
void pr_input_filget(ST_FIL_INPUT *dat, Ktinput *input, char *label, char *id, char *callb,
                     char *calle)
{
    start(dat, KOINPUT, label);
    if (!input)
        return;
    dat->input = *input;
    opt(dat->id, id);
    opt(dat->callb, callb);
    opt(dat->calle, calle);
    opt(dat->fc, input->fc);
    opt(dat->bc, input->bc);
}

void pr_sbar_filget(ST_FIL_SBAR *dat, Ktsbar *sbar, char *label, char *call)
{
    start(dat, KOSBAR, label);
    if (!sbar)
        return;
    dat->sbar = *sbar;
    opt(dat->call, call);
    opt(dat->pc, sbar->pc);
    opt(dat->bc, sbar->bc);
    opt(dat->hc1, sbar->hc1);
    opt(dat->hc2, sbar->hc2);
}

/* pr_poit_filget -- the callback name copied; an id copied with pid
   aimed at it. */
void pr_poit_filget(ST_FIL_POIT *dat, Ktpoit *poit, char *label, char *id, char *call)
{
    start(dat, KOPOIT, label);
    if (!poit)
        return;
    dat->poit = *poit;
    opt(dat->call, call);
    if (id) {
        put(dat->id, sizeof dat->id, id);
        aim(dat->poit.pid, dat->id);
    }
}

void pr_move_filget(ST_FIL_MOVE *dat, Ktmove *move, char *label, char *call)
{
    start(dat, KOMOVE, label);
    if (!move)
        return;
    dat->move = *move;
    opt(dat->call, call);
}

/*
 * pr_menu_filget --
 *      The callback name, the title (zeros without one) and the three
 *      colours copied, mc, tc and ic aimed at the colours; cnt the item
 *      count and itext a new null-ended array of heap copies of the items.
 *      Without memory for the array the record keeps no items.
 */
void pr_menu_filget(ST_FIL_MENU *dat, Ktmenu *menu, char *label, char *call)
{
    start(dat, KOMENU, label);
    if (!menu)
        return;
    dat->menu = *menu;
    opt(dat->call, call);
    opt(dat->title, menu->ttext);
    if (menu->mc) {
        put(dat->mc, sizeof dat->mc, menu->mc);
        dat->menu.mc = dat->mc;
    }
    if (menu->tc) {
        put(dat->tc, sizeof dat->tc, menu->tc);
        dat->menu.tc = dat->tc;
    }
    if (menu->ic) {
        put(dat->ic, sizeof dat->ic, menu->ic);
        dat->menu.ic = dat->ic;
    }
    int cnt = 0;
    while (menu->itext && menu->itext[cnt])
        cnt++;
    dat->menu.itext = NULL;
    char *p = NULL;
    if (pr_malloc(&p, (cnt + 1) * (int)sizeof(char *), (char *)"Menu Item TBL") != 0 || !p)
        return;
    dat->cnt = cnt;
    dat->menu.itext = (char **)p;
    int failed = 0;
    for (int k = 0; k < cnt; k++)
        dup(&dat->menu.itext[k], menu->itext[k], &failed);
}

/* pr_itext_filget -- callback names and colours copied; an id copied
   with id aimed at it; the text buffer is kept. */
void pr_itext_filget(ST_FIL_ITEXT *dat, Ktitext *itext, char *label, char *id, char *callb,
                     char *calle)
{
    start(dat, KOITEXT, label);
    if (!itext)
        return;
    dat->itext = *itext;
    opt(dat->callb, callb);
    opt(dat->calle, calle);
    opt(dat->fc, itext->fc);
    opt(dat->bc, itext->bc);
    if (id) {
        put(dat->id, sizeof dat->id, id);
        aim(dat->itext.id, dat->id);
    }
}

/* pr_list_filget -- the callback name, the title and seven colours
   copied; an id copied with id aimed at it.  The items stay the list's
   own (cnt 0). */
void pr_list_filget(ST_FIL_LIST *dat, Ktlist *list, char *label, char *id, char *call)
{
    start(dat, KOLIST, label);
    if (!list)
        return;
    dat->list = *list;
    opt(dat->call, call);
    opt(dat->title, list->title);
    opt(dat->pc, list->pc);
    opt(dat->hc, list->hc);
    opt(dat->sc, list->sc);
    opt(dat->lc, list->lc);
    opt(dat->kc, list->kc);
    opt(dat->tc, list->tc);
    opt(dat->tbc, list->tbc);
    if (id) {
        put(dat->id, sizeof dat->id, id);
        aim(dat->list.id, dat->id);
    }
}

/* pr_nmenu_filget -- the label text, four colours, callback names, id
   and top pane's label copied; the pointers are kept. */
void pr_nmenu_filget(ST_FIL_NMENU *dat, Ktnmenu *nmenu, char *label, char *subb, char *sube,
                     char *nmenu_id, char *panel)
{
    start(dat, KONMENU, label);
    if (!nmenu)
        return;
    dat->nmenu = *nmenu;
    opt(dat->sym, nmenu->sym);
    opt(dat->pc, nmenu->pc);
    opt(dat->sc, nmenu->sc);
    opt(dat->hc, nmenu->hc);
    opt(dat->bc, nmenu->bc);
    opt(dat->subb, subb);
    opt(dat->sube, sube);
    opt(dat->id, nmenu_id);
    opt(dat->pane, panel);
}

/* ------------------------------------------------------------------ */
/* Data fields                                                         */
/* ------------------------------------------------------------------ */

namespace {

template <typename R, typename O> void data_texts(R *dat, O *o, char *id, char *call1,
                                                  char *call2)
{
    opt(dat->call1, call1);
    opt(dat->call2, call2);
    if (id) {
        put(dat->id, sizeof dat->id, id);
        aim(o->id, dat->id);
    }
}

}  // namespace

/*
 * pr_idata_filget, pr_data2_filget, pr_data3_filget --
 *      Callback names and colours copied, an id copied with id aimed at
 *      it; data a new area of the size the field's type and columns (and
 *      lines) need, holding a copy of the value.  size stays 0.
 */
void pr_idata_filget(ST_FIL_IDATA *dat, Ktidata *idata, char *label, char *id, char *call1,
                     char *call2)
{
    start(dat, KOIDATA, label);
    if (!idata)
        return;
    dat->idata = *idata;
    data_texts(dat, &dat->idata, id, call1, call2);
    opt(dat->fc, idata->fc);
    opt(dat->bc, idata->bc);
    opt(dat->hc, idata->hc);
    opt(dat->sc, idata->sc);
    int failed = 0;
    dat->idata.data = copy_data(idata->data, idata->type,
                                pr_idata_size(idata->type, idata->c, 1, (char *)idata->data),
                                "IDATA data", &failed);
}

void pr_data2_filget(ST_FIL_DATA2 *dat, Ktdata2 *data2, char *label, char *id, char *call1,
                     char *call2)
{
    start(dat, KODATA2, label);
    if (!data2)
        return;
    dat->data2 = *data2;
    data_texts(dat, &dat->data2, id, call1, call2);
    opt(dat->fc, data2->fc);
    opt(dat->bc, data2->bc);
    opt(dat->hc, data2->hc);
    opt(dat->sc, data2->sc);
    int failed = 0;
    dat->data2.data = copy_data(data2->data, data2->type,
                                pr_idata_size(data2->type, data2->c, 1, (char *)data2->data),
                                "DATA2 data", &failed);
}

void pr_data3_filget(ST_FIL_DATA3 *dat, Ktdata3 *data3, char *label, char *id, char *call1,
                     char *call2)
{
    start(dat, KODATA3, label);
    if (!data3)
        return;
    dat->data3 = *data3;
    data_texts(dat, &dat->data3, id, call1, call2);
    opt(dat->fc, data3->fc);
    opt(dat->bc, data3->bc);
    opt(dat->hc, data3->hc);
    opt(dat->sc, data3->sc);
    int failed = 0;
    dat->data3.data = copy_data(
        data3->data, data3->type,
        pr_idata_size(data3->type, data3->c, data3->line, (char *)data3->data), "DATA3 data",
        &failed);
}

/*
 * pr_ntext_filget --
 *      Callback names and five colours copied, an id copied with id aimed
 *      at it; text a new buffer of the text's size bytes holding the text
 *      (cut to the buffer, ending in a NUL; a text without a size gets a
 *      buffer of its own length).  len stays 0.
 */
void pr_ntext_filget(ST_FIL_NTEXT *dat, Ktntext *ntext, char *label, char *id, char *call1,
                     char *call2)
{
    start(dat, KONTEXT, label);
    if (!ntext)
        return;
    dat->ntext = *ntext;
    data_texts(dat, &dat->ntext, id, call1, call2);
    opt(dat->fc, ntext->fc);
    opt(dat->bc, ntext->bc);
    opt(dat->pc, ntext->pc);
    opt(dat->hc, ntext->hc);
    opt(dat->sc, ntext->sc);
    int failed = 0;
    int size = ntext->size;
    if (size <= 0 && ntext->text)
        size = (int)strnlen(ntext->text, 0x7ffffffe) + 1;
    dat->ntext.text = (char *)copy_data((int *)ntext->text, 8, size, "NTEXTstring", &failed);
}

/* ------------------------------------------------------------------ */
/* Counts                                                              */
/* ------------------------------------------------------------------ */

namespace {
template <typename T> int with_end(const T *a, int T::*span)
{
    if (!a)
        return -1;
    int n = 0;
    while (a[n].*span != -1)
        n++;
    return n + 1;
}
}  // namespace

int pr_table_cset_cnt(Ktcset *cset) { return with_end(cset, &Ktcset::clum); }
int pr_table_lset_cnt(Ktlset *lset) { return with_end(lset, &Ktlset::line); }
int pr_table_dset_cnt(Ktdset *dset) { return with_end(dset, &Ktdset::mode); }

/* ------------------------------------------------------------------ */
/* Deep copies                                                         */
/* ------------------------------------------------------------------ */

namespace {

/* A new copy of n entries of a, or NULL (counted in *failed). */
template <typename T> T *copy_array(const T *a, int n, const char *msg, int *failed)
{
    char *p = NULL;
    if (!a || n <= 0)
        return NULL;
    if (pr_malloc(&p, n * (int)sizeof(T), (char *)msg) != 0 || !p) {
        (*failed)++;
        return NULL;
    }
    memcpy(p, a, (size_t)n * sizeof(T));
    return (T *)p;
}

/* Row or column settings: each entry before the end with its own title
   and registered colour. */
template <typename T> T *copy_titles(const T *a, int n, int T::*span, const char *msg,
                                     int *failed)
{
    T *c = copy_array(a, n, msg, failed);
    for (int k = 0; c && c[k].*span != -1; k++) {
        dup(&c[k].titl, a[k].titl, failed);
        reg(&c[k].col, a[k].col, failed);
    }
    return c;
}

}  // namespace

/*
 * pr_table_copy --
 *      dst becomes a copy of the table src with its own colours from the
 *      registry, no run-time record, and its own row, column and data
 *      setting arrays: titles copied, colours registered, and every data
 *      setting a new empty area of the size its type needs (values are not
 *      copied).  0, or 999 when an allocation failed; what failed is NULL.
 */
int pr_table_copy(Kttable *src, Kttable *dst)
{
    if (!src || !dst)
        return 0;
    int failed = 0;
    *dst = *src;
    reg(&dst->pc, src->pc, &failed);
    reg(&dst->tc, src->tc, &failed);
    reg(&dst->bc, src->bc, &failed);
    reg(&dst->vc, src->vc, &failed);
    reg(&dst->hc, src->hc, &failed);
    dst->inf = NULL;
    dst->cset = copy_titles(src->cset, pr_table_cset_cnt(src->cset), &Ktcset::clum,
                            "Table Column Set", &failed);
    dst->lset = copy_titles(src->lset, pr_table_lset_cnt(src->lset), &Ktlset::line,
                            "Table Line Set", &failed);
    dst->dset = copy_array(src->dset, pr_table_dset_cnt(src->dset), "Table Data Set", &failed);
    for (int k = 0; dst->dset && dst->dset[k].mode != -1; k++) {
        Ktdset *d = &dst->dset[k];
        reg(&d->col, src->dset[k].col, &failed);
        d->data = copy_data(NULL, d->type, pr_table_data_size(&src->dset[k]), "Table Data",
                            &failed);
    }
    return failed ? 999 : 0;
}

/* pr_table_obj_copy -- *new_table becomes a new table copied from table
   (NULL when none could be made).  0 or 999. */
int pr_table_obj_copy(Kttable *table, Kttable **new_table)
{
    if (!new_table)
        return 0;
    char *p = NULL;
    *new_table = NULL;
    if (pr_malloc(&p, (int)sizeof(Kttable), (char *)"Table") != 0 || !p)
        return 999;
    *new_table = (Kttable *)p;
    return pr_table_copy(table, *new_table);
}

/*
 * pr_dtset_copy --
 *      dst becomes a copy of the second-form table cell src; unless it is
 *      the end cell, with its five colours from the registry, its own
 *      128-byte check text (when it has one) and its own data area of the
 *      size its type needs, holding a copy of the value.  Nothing for a
 *      null src or dst.  0 or 999.
 */
int pr_dtset_copy(Ktdtset *src, Ktdtset *dst)
{
    if (!src || !dst)
        return 0;
    *dst = *src;
    if (src->dmode == -1)
        return 0;
    int failed = 0;
    reg(&dst->col, src->col, &failed);
    reg(&dst->bcol, src->bcol, &failed);
    reg(&dst->hmdc, src->hmdc, &failed);
    reg(&dst->vc, src->vc, &failed);
    reg(&dst->hc, src->hc, &failed);
    dst->chk = NULL;
    if (src->chk) {
        char *p = NULL;
        if (pr_malloc(&p, 128, (char *)"Table2 Check") == 0 && p) {
            put(p, 128, src->chk);
            dst->chk = p;
        } else {
            failed++;
        }
    }
    dst->data = copy_data(src->data, src->type, pr_table2_data_size(src), "Table2 Data", &failed);
    return failed ? 999 : 0;
}

/*
 * pr_kttable2_copy --
 *      dst becomes a copy of the second-form table src without cells or
 *      run-time record, its three colours from the registry, and its own
 *      width and height arrays (with their -1 ends) when they have
 *      entries; an array without entries stays shared.  0 or 999.
 */
int pr_kttable2_copy(Kttable2 *src, Kttable2 *dst)
{
    if (!src || !dst)
        return 0;
    int failed = 0;
    *dst = *src;
    reg(&dst->tc, src->tc, &failed);
    reg(&dst->bc, src->bc, &failed);
    reg(&dst->sc, src->sc, &failed);
    dst->inf = NULL;
    dst->dtset = NULL;
    int cc = pr_table2_cwd_cnt(src->cwd), lc = pr_table2_lhd_cnt(src->lhd);
    if (cc > 0)
        dst->cwd = copy_array(src->cwd, cc + 1, "Table2 Width", &failed);
    if (lc > 0)
        dst->lhd = copy_array(src->lhd, lc + 1, "Table2 Height", &failed);
    return failed ? 999 : 0;
}

/*
 * pr_table2_dtset_copy --
 *      dst gets its own array of columns x rows + 1 cells copied from
 *      src's (pr_dtset_copy), when src has cells and both a width and a
 *      height; else no cells.  0 or 999.
 */
int pr_table2_dtset_copy(Kttable2 *src, Kttable2 *dst)
{
    if (!src || !dst)
        return 0;
    dst->dtset = NULL;
    long long cc = pr_table2_cwd_cnt(src->cwd), lc = pr_table2_lhd_cnt(src->lhd);
    if (cc <= 0 || lc <= 0 || !src->dtset)
        return 0;
    long long n = cc * lc + 1;
    char *p = NULL;
    if (n * (long long)sizeof(Ktdtset) > 0x7fffffff ||
        pr_malloc(&p, (int)(n * (long long)sizeof(Ktdtset)), (char *)"Table2 Cell") != 0 || !p)
        return 999;
    dst->dtset = (Ktdtset *)p;
    int failed = 0;
    for (long long k = 0; k < n; k++)
        if (pr_dtset_copy(&src->dtset[k], &dst->dtset[k]) != 0)
            failed++;
    return failed ? 999 : 0;
}

int pr_table2_copy(Kttable2 *src, Kttable2 *dst)
{
    int r = pr_kttable2_copy(src, dst);
    int s = pr_table2_dtset_copy(src, dst);
    return r ? r : s;
}

int pr_table2_obj_copy(Kttable2 *table2, Kttable2 **new_table2)
{
    if (!new_table2)
        return 0;
    char *p = NULL;
    *new_table2 = NULL;
    if (pr_malloc(&p, (int)sizeof(Kttable2), (char *)"Table2") != 0 || !p)
        return 999;
    *new_table2 = (Kttable2 *)p;
    return pr_table2_copy(table2, *new_table2);
}

/*
 * pr_mpanel_item_copy --
 *      When the pane src has an array of items, dst gets its own: each
 *      item with its own id, text and pane label and its colour from the
 *      registry, then an end item of type 0 (an array of the end item
 *      alone is copied too, so that the copy never shares the source's).
 *      Nothing when src has no array.  0 or 999.
 */
int pr_mpanel_item_copy(Ktmpane *src, Ktmpane *dst)
{
    if (!src || !dst || !src->item)
        return 0;
    int n = 0;
    while (src->item[n].type != 0)
        n++;
    char *p = NULL;
    if (pr_malloc(&p, (n + 1) * (int)sizeof(Ktmitem), (char *)"Menu Pane Item") != 0 || !p) {
        dst->item = NULL;
        return 999;
    }
    Ktmitem *it = (Ktmitem *)p;
    int failed = 0;
    for (int k = 0; k < n; k++) {
        const Ktmitem *s = &src->item[k];
        it[k] = *s;
        char *id = NULL;
        dup(&id, (const char *)s->id, &failed);
        aim(it[k].id, id);
        dup(&it[k].sym, s->sym, &failed);
        char *pane = NULL;
        dup(&pane, (const char *)s->pane, &failed);
        it[k].pane = pane;
        reg(&it[k].sc, s->sc, &failed);
    }
    dst->item = it;     /* the end item is zero: type 0 */
    return failed ? 999 : 0;
}

/* pr_mpanel_copy -- dst becomes a copy of the pane src with its own
   title, colours from the registry and its own items.  0 or 999. */
int pr_mpanel_copy(Ktmpane *src, Ktmpane *dst)
{
    if (!src || !dst)
        return 0;
    int failed = 0;
    *dst = *src;
    dup(&dst->titl, src->titl, &failed);
    reg(&dst->pc, src->pc, &failed);
    reg(&dst->hc, src->hc, &failed);
    reg(&dst->bc, src->bc, &failed);
    if (pr_mpanel_item_copy(src, dst) != 0)
        failed++;
    return failed ? 999 : 0;
}

int pr_mpanel_obj_copy(Ktmpane *mpanel, Ktmpane **new_mpanel)
{
    if (!new_mpanel)
        return 0;
    char *p = NULL;
    *new_mpanel = NULL;
    if (pr_malloc(&p, (int)sizeof(Ktmpane), (char *)"Menu Pane") != 0 || !p)
        return 999;
    *new_mpanel = (Ktmpane *)p;
    return pr_mpanel_copy(mpanel, *new_mpanel);
}

/* ------------------------------------------------------------------ */
/* Tables and panes                                                    */
/* ------------------------------------------------------------------ */

/*
 * pr_table_filget --
 *      The table deep-copied (pr_table_copy); callback names and five
 *      colours copied; lcnt and ccnt the row and column settings before
 *      their ends, flt (fly) 1 when the rows' (columns') spans add up to
 *      more than the view.
 */
void pr_table_filget(ST_FIL_TABLE *dat, Kttable *table, char *label, char *subb, char *sube)
{
    start(dat, KOTABLE, label);
    if (!table)
        return;
    pr_table_copy(table, &dat->table);
    opt(dat->subb, subb);
    opt(dat->sube, sube);
    opt(dat->pc, table->pc);
    opt(dat->tc, table->tc);
    opt(dat->bc, table->bc);
    opt(dat->vc, table->vc);
    opt(dat->hc, table->hc);
    long long sum = 0;
    int n = 0;
    for (; table->lset && table->lset[n].line != -1; n++)
        sum += table->lset[n].line;
    dat->lcnt = n;
    dat->flt = sum > table->vh ? 1 : 0;
    sum = 0;
    n = 0;
    for (; table->cset && table->cset[n].clum != -1; n++)
        sum += table->cset[n].clum;
    dat->ccnt = n;
    dat->fly = sum > table->vw ? 1 : 0;
}

/* pr_table2_filget -- the table deep-copied (pr_table2_copy); callback
   names and three colours copied; ccnt and lcnt its columns and rows;
   csym and lsym the given arrays themselves. */
void pr_table2_filget(ST_FIL_TABLE2 *dat, Kttable2 *table2, char *label, char *subb,
                      char *sube, char *subs, char **csym, char **lsym)
{
    start(dat, KOTABLE2, label);
    if (!table2)
        return;
    pr_table2_copy(table2, &dat->table2);
    opt(dat->subb, subb);
    opt(dat->sube, sube);
    opt(dat->subs, subs);
    opt(dat->tc, table2->tc);
    opt(dat->bc, table2->bc);
    opt(dat->sc, table2->sc);
    int cc = pr_table2_cwd_cnt(table2->cwd), lc = pr_table2_lhd_cnt(table2->lhd);
    dat->ccnt = cc > 0 ? cc : 0;
    dat->lcnt = lc > 0 ? lc : 0;
    dat->csym = csym;
    dat->lsym = lsym;
}

/* pr_mpane_filget -- the pane deep-copied (pr_mpanel_copy); title and
   three colours copied; count stays 0. */
void pr_mpane_filget(ST_FIL_MPANE *dat, Ktmpane *mpane, char *label)
{
    start(dat, KOMPANE, label);
    if (!mpane)
        return;
    pr_mpanel_copy(mpane, &dat->mpane);
    opt(dat->titl, mpane->titl);
    opt(dat->pc, mpane->pc);
    opt(dat->hc, mpane->hc);
    opt(dat->bc, mpane->bc);
}
