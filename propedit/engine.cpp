/*
 * engine.cpp - the panel engine.  Every property panel is a descriptor
 * (PE_PANEL); this module builds each descriptor's toolkit objects once,
 * fills the per-type tables from them, switches the property panel to a
 * type, and shows, clears and registers any panel.  The control buttons
 * (delete, cancel, register) and the record rewrite live here too.
 */
#include "propedit.h"
#include "choice.h"
#include "panelkit.h"
#include "ppanels.h"
#include "texts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000";

Kttext nop_text = {{KOTEXT, 0, 1}, 0, 0, 0, 0, 0, kBlack, kGray, 0, NULL};
int fl_panel_built;

template <typename T> T *zalloc(int n)
{
    return (T *)calloc((size_t)(n > 0 ? n : 1), sizeof(T));
}

void init_button(Ktbutn *b, const char *text, int x, int y, int w, int mode)
{
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->mode = mode;
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = 20;
    b->wh = 2;
    b->font = 0;
    b->sym = (char *)text;
    b->pc1 = kGray;
    b->pc2 = kGray;
    b->hc1 = kWhite;
    b->hc2 = kDark;
    b->sc1 = kBlack;
    b->sc2 = kBlack;
}

int push_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int colour_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int choice_picked(PE_CHOICE *c, int item, int value);
int item_begin(Ktcore *c, Ktitext *field);
int item_end(Ktcore *c, Ktitext *field, int key);
int data_begin(Ktcore *c, Ktidata *field, int mask);
int data_end(Ktcore *c, Ktidata *field, int key, char *text);

/* Bytes of a row's text buffer: 128, or room for twice the record
   field (two-byte text typed past its end is seen, not cut). */
int row_size(const PE_ROW *r)
{
    int n = r->form == PE_F_TEXT ? 2 * r->tsize + 2 : 0;
    return n > 128 ? n : 128;
}

/* The panel and row a button, menu or pointer area belongs to. */
const PE_PANEL *owner(const void *obj, int *row)
{
    for (int k = 0; tb_panels[k]; k++) {
        const PE_PANEL *p = tb_panels[k];
        PE_BUILT *b = p->built;
        if (!b)
            continue;
        for (int i = 0; i < p->nrows; i++)
            if (obj == &b->buttons[i] || obj == &b->points[i]) {
                *row = i;
                return p;
            }
        for (int m = 0; m < p->nmenus; m++)
            if (obj == &b->menus[m]) {
                *row = m;
                return p;
            }
    }
    return NULL;
}

/*
 * build --
 *      Make the objects of one descriptor and its lists.  Results: 0, or
 *      -1 when memory ran out.
 */
int build(const PE_PANEL *p)
{
    PE_BUILT *b = zalloc<PE_BUILT>(1);
    int n = p->nrows, nm = p->nmenus, nextra = 0;
    while (p->extra && p->extra[nextra])
        nextra++;
    b->buttons = zalloc<Ktbutn>(n);
    b->fields = zalloc<Ktitext>(n);
    b->displays = zalloc<Kttext>(n);
    b->points = zalloc<Ktpoit>(n);
    b->menus = zalloc<Ktmenu>(nm);
    b->texts = zalloc<char *>(n + 1);
    b->saved = zalloc<char *>(n + 1);
    b->shown = zalloc<char *>(n + 1);
    b->size = zalloc<int>(n + 1);
    b->datas = zalloc<Ktidata>(n);
    b->choices = zalloc<PE_CHOICE>(n);
    for (int i = 0; b->texts && b->saved && b->shown && b->size && i < n; i++) {
        b->size[i] = row_size(&p->rows[i]);
        b->texts[i] = zalloc<char>(b->size[i]);
        b->saved[i] = zalloc<char>(b->size[i]);
        b->shown[i] = zalloc<char>(b->size[i]);
        if (!b->texts[i] || !b->saved[i] || !b->shown[i])
            return -1;
    }
    b->button_list = zalloc<Ktbutn *>(n + 1);
    b->keyin_list = zalloc<Ktobj *>(n + 1);
    b->tree1 = zalloc<Ktobj *>(3 * n + nm + nextra + 1);
    b->tree2 = zalloc<Ktobj *>(n + 1);
    b->check = zalloc<ST_KEYIN_CHK>(n + 1);
    b->def = zalloc<int>(n + 1);
    b->kind = zalloc<int>(n + 1);
    if (!b->buttons || !b->fields || !b->displays || !b->points || !b->menus || !b->texts ||
        !b->saved || !b->button_list || !b->keyin_list || !b->tree1 || !b->tree2 || !b->check ||
        !b->def || !b->kind || !b->datas || !b->choices)
        return -1;
    int t1 = 0, t2 = 0;
    /* menus first: a declined press on a choice button reaches them */
    for (int m = 0; m < nm; m++) {
        const PE_MENU *pm = &p->menus[m];
        Ktmenu *menu = &b->menus[m];
        int items = 0;
        while (pm->table[items].str)
            items++;
        char **itext = zalloc<char *>(items + 1);
        if (!itext)
            return -1;
        for (int k = 0; k < items; k++)
            itext[k] = pm->table[k].str;
        menu->hed.type = KOMENU;
        menu->hed.flag = 1;
        menu->mask = 256;
        menu->x = pm->x;
        menu->y = pm->y;
        menu->w = pm->w;
        menu->h = pm->h;
        menu->mw = pm->w;
        menu->mh = 20 * items + 4;
        menu->ifont = 0;
        menu->itext = itext;
        menu->mc = kGray;
        menu->tc = kBlack;
        menu->ic = kBlack;
        b->tree1[t1++] = &menu->hed;
    }
    for (int i = 0; i < n; i++) {
        const PE_ROW *r = &p->rows[i];
        Ktbutn *button = &b->buttons[i];
        b->check[i] = r->chk;
        b->def[i] = r->def_meaningless;
        b->kind[i] = r->kind;
        b->button_list[i] = button;
        switch (r->form) {
        case PE_F_KEYIN:
        case PE_F_LABEL:
        case PE_F_TEXT: {
            init_button(button, r->text, r->bx, r->by, r->bw, 1);
            button->subon = pr_keyin_button_on;
            button->suboff = pr_keyin_button_off;
            bool shared_label = r->form == PE_F_LABEL && r->tsize == 0;
            if (r->dw > 0) {
                Ktidata *d = &b->datas[i];
                d->hed.type = KOIDATA;
                d->hed.flag = 1;
                d->mode = 1;
                d->x = r->fx;
                d->y = r->fy;
                d->w = r->dw;
                d->h = 17;
                d->c = r->cols;
                d->fc = kBlack;
                d->bc = kWhite;
                d->hc = kWhite;
                d->sc = kBlack;
                d->posi = 1;
                d->type = r->dtype ? r->dtype : 8;
                d->data = (int *)(shared_label ? bf_label_name : b->texts[i]);
                d->id = (XID)i;
                d->subb = data_begin;
                d->sube = data_end;
                b->keyin_list[i] = &d->hed;
                b->tree2[t2++] = &d->hed;
                break;
            }
            Ktitext *f = &b->fields[i];
            pe_field_init(f, shared_label ? bf_label_name : b->texts[i], r->fx, r->fy, r->cols,
                          (XID)i, item_begin, shared_label ? pr_label_in : item_end);
            b->keyin_list[i] = &f->hed;
            b->tree2[t2++] = &f->hed;
            break;
        }
        case PE_F_CHOICE: {
            init_button(button, r->text, r->bx, r->by, r->bw, 0);
            Kttext *d = &b->displays[i];
            d->hed.type = KOTEXT;
            d->hed.flag = 1;
            d->x = r->fx;
            d->y = r->fy;
            d->c = r->cols > 0 ? r->cols : 24;
            d->l = 1;
            d->fc = kBlack;
            d->bc = kGray;
            d->text = b->texts[i];
            Ktpoit *pt = &b->points[i];
            pt->hed.type = KOPOIT;
            pt->hed.flag = 1;
            pt->butn = 256;
            pt->x = r->bx + 150;
            pt->y = r->by;
            pt->w = 230;
            pt->h = 20;
            PE_CHOICE *ch = &b->choices[i];
            const PE_MENU *pm = &p->menus[r->menu];
            ch->button = button;
            ch->display = d;
            ch->point = pt;
            ch->menu = &b->menus[r->menu];
            ch->table = pm->table;
            ch->shown = pm->shown;
            ch->buttons = b->button_list;
            ch->row = i;
            ch->value = pm->bind >= 0 && !pm->hook_only ? pe_bound(p, pm->bind) : NULL;
            ch->pick = choice_picked;
            ch->data = (void *)p;
            pe_choice_init(ch);
            b->keyin_list[i] = tb_nop;
            b->tree1[t1++] = &d->hed;
            b->tree1[t1++] = &pt->hed;
            break;
        }
        case PE_F_COLOR:
            init_button(button, r->text, r->bx, r->by, r->bw, 0);
            button->subon = colour_button;
            b->keyin_list[i] = tb_nop;
            break;
        default:
            init_button(button, r->text, r->bx, r->by, r->bw, 0);
            button->subon = push_button;
            b->keyin_list[i] = tb_nop;
            break;
        }
        button->bid = (XID)i;
        b->tree1[t1++] = &button->hed;
    }
    for (int k = 0; k < nextra; k++)
        b->tree1[t1++] = p->extra[k];
    const_cast<PE_PANEL *>(p)->built = b;
    int t = p->type;
    tb_base_object[t].tree1 = b->tree1;
    tb_base_object[t].tree2 = t2 ? b->tree2 : NULL;
    tb_keyin_check[t] = {b->button_list, b->keyin_list, b->check, b->def, b->kind};
    tb_color_inf[t] = p->colors;
    if (p->colors)
        pe_colour_build(p);
    return p->ready ? p->ready(p) : 0;
}

int push_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    int row = 0;
    const PE_PANEL *p = owner(button, &row);
    if (type != 4 || !p)
        return 0;
    pr_keyin_chg(p->built->button_list, NULL);
    /* colour editing opens here once it is part of the program */
    return p->press ? (p->press(p, row) == -2 ? 0 : 0) : 0;
}

/*
 * choice_picked --
 *      A pick of a panel's choice menu, the bound int already set (unless
 *      the menu leaves it to the hook): the panel's choice hook.
 */
int choice_picked(PE_CHOICE *c, int item, int value)
{
    (void)item;
    const PE_PANEL *p = (const PE_PANEL *)c->data;
    int m = (int)(c->menu - p->built->menus);
    if (p->choice)
        p->choice(p, m, value);
    return 0;
}

/* The colour button: a press ends key entry, the release opens colour
   editing. */
int colour_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    int row = 0;
    const PE_PANEL *p = owner(button, &row);
    if (!p)
        return 0;
    if (type == 4) {
        pr_keyin_chg(p->built->button_list, NULL);
        return 0;
    }
    return pr_color_start(c, button, type);
}

int item_begin(Ktcore *c, Ktitext *field) { return pr_keyin_start(c, field); }

int item_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    return pe_field_end(c, &field->hed);
}

/* Data fields take the item texts' entry protocol: begin through the
   shared start (the field's id is its row), end through pe_field_end; a
   refused text stays in the field, which keeps the keys. */
int data_begin(Ktcore *c, Ktidata *field, int mask)
{
    (void)mask;
    Ktitext probe;
    memset(&probe, 0, sizeof probe);
    probe.hed.type = KOITEXT;
    probe.id = field->id;
    int r = pr_keyin_start(c, &probe);
    if (r == 0 && pt_keyin == &probe.hed)
        pt_keyin = &field->hed;
    return r;
}

int data_end(Ktcore *c, Ktidata *field, int key, char *text)
{
    (void)key;
    (void)text;
    if (pe_field_end(c, &field->hed) != 0 && c) {
        TKkeysw(c, &field->hed, 1, 0, 0);
        return 0x12345678;
    }
    return 0;
}

}  // namespace

Ktobj *tb_nop = &nop_text.hed;
ST_BASE_OBJECT tb_base_object[PE_LAST_OBJECT + 2];
ST_KEYIN_TREE tb_keyin_check[PE_LAST_OBJECT + 2];
const ST_COLOR_INF *tb_color_inf[PE_LAST_OBJECT + 2];

#define LOAD(fn, rec) {(int (*)(FILE *, void *))fn, (int)sizeof(rec)}
ST_LOAD tb_obj_load[PE_LAST_OBJECT + 2] = {
    /* 0 */ LOAD(pr_window_read, ST_FIL_WINDOW), LOAD(pr_text_read, ST_FIL_TEXT), {NULL, 0},
    LOAD(pr_line_read, ST_FIL_LINE), LOAD(pr_kei_read, ST_FIL_KEI),
    /* 5 */ LOAD(pr_rect_read, ST_FIL_RECT), LOAD(pr_arc_read, ST_FIL_ARC),
    LOAD(pr_poly_read, ST_FIL_POLY), LOAD(pr_imag_read, ST_FIL_IMAG), {NULL, 0},
    /* 10 */ LOAD(pr_boxc_read, ST_FIL_BOXC), LOAD(pr_button_read, ST_FIL_BUTN),
    LOAD(pr_input_read, ST_FIL_INPUT), LOAD(pr_sbar_read, ST_FIL_SBAR),
    LOAD(pr_poit_read, ST_FIL_POIT),
    /* 15 */ LOAD(pr_move_read, ST_FIL_MOVE), LOAD(pr_menu_read, ST_FIL_MENU), {NULL, 0},
    LOAD(pr_itext_read, ST_FIL_ITEXT), LOAD(pr_rast_read, ST_FIL_RAST),
    /* 20 */ {NULL, 0}, LOAD(pr_table_read, ST_FIL_TABLE), LOAD(pr_idata_read, ST_FIL_IDATA),
    {NULL, 0}, LOAD(pr_ntext_read, ST_FIL_NTEXT),
    /* 25 */ LOAD(pr_nmenu_read, ST_FIL_NMENU), LOAD(pr_canv_read, ST_FIL_CANV), {NULL, 0},
    LOAD(pr_data2_read, ST_FIL_DATA2), LOAD(pr_list_read, ST_FIL_LIST),
    /* 30 */ {NULL, 0}, LOAD(pr_table2_read, ST_FIL_TABLE2), LOAD(pr_data3_read, ST_FIL_DATA3),
    {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0},
    /* 40 */ {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0},
    {NULL, 0}, {NULL, 0}, LOAD(pr_mpane_read, ST_FIL_MPANE),
    /* 50 */ LOAD(pr_nrect_read, ST_FIL_NRECT), LOAD(pr_narc_read, ST_FIL_NARC),
    LOAD(pr_npoly_read, ST_FIL_NPOLY), {NULL, 0}};
#undef LOAD

Ktbutn tb_entry_delete, tb_entry_cancel, tb_entry_register;
Ktobj *tb_entry_contrl[4];

extern PE_PANEL pe_table_panel;
extern PE_PANEL pe_line_panel, pe_poly_panel, pe_kei_panel, pe_imag_panel, pe_rast_panel,
    pe_boxc_panel, pe_nrect_panel, pe_narc_panel, pe_npoly_panel;
extern PE_PANEL pe_nmenu_panel, pe_mpane_panel;
extern PE_PANEL pe_itext_panel, pe_idata_panel, pe_ntext_panel, pe_list_panel, pe_data3_panel, pe_data2_panel;
extern PE_PANEL pe_table2_panel;
const PE_PANEL *tb_panels[] = {&pe_window_panel, &pe_text_panel,  &pe_rect_panel,
                               &pe_arc_panel,    &pe_button_panel, &pe_input_panel,
                               &pe_sbar_panel,   &pe_poit_panel,  &pe_move_panel,
                               &pe_menu_panel,   &pe_table_panel, &pe_canv_panel,
                               &pe_itext_panel,  &pe_idata_panel, &pe_ntext_panel, &pe_list_panel, &pe_data3_panel, &pe_data2_panel,
                               &pe_nmenu_panel,
                               &pe_mpane_panel,
                               &pe_line_panel, &pe_poly_panel, &pe_kei_panel,
                               &pe_imag_panel, &pe_rast_panel, &pe_boxc_panel,
                               &pe_nrect_panel, &pe_narc_panel, &pe_npoly_panel,
                               &pe_table2_panel, NULL};

void pe_row_keep(PE_BUILT *b, int row)
{
    Ktbutn *button = &b->buttons[row];
    pr_other_button_off(core, b->button_list, button);
    button->flg = 1;
    if (core && button->hed.id)
        TKdisplay(core, 0, button);
    pt_keyin_button = button;
    pt_keyin = b->keyin_list[row];
    if (core && pt_keyin->id)
        TKkeysw(core, pt_keyin, 1, 0, 0);
}

int pe_row_refuse(PE_BUILT *b, int row, char *text)
{
    pr_err_message(core, NULL, text);
    pe_row_keep(b, row);
    return -1;
}

const PE_PANEL *pe_panel(int type)
{
    for (int k = 0; tb_panels[k]; k++)
        if (tb_panels[k]->type == type)
            return tb_panels[k];
    return NULL;
}

int *pe_bound(const PE_PANEL *p, int offset)
{
    return (int *)((char *)p->work + offset);
}

char *pe_text(const PE_PANEL *p, int row)
{
    if (!p->built || row < 0 || row >= p->nrows)
        return NULL;
    const PE_ROW *r = &p->rows[row];
    return r->form == PE_F_LABEL && r->tsize == 0 ? bf_label_name : p->built->texts[row];
}

/*
 * pe_cut_text --
 *      Copy src into dst keeping at most max bytes, cut at a character
 *      boundary (EUC-JP: two bytes from 0x80 up, three after 0x8F).
 */
void pe_cut_text(char *dst, const char *src, int max)
{
    int n = 0;
    while (src[n]) {
        unsigned char ch = (unsigned char)src[n];
        int w = ch == 0x8f ? 3 : ch >= 0x80 ? 2 : 1;
        int k = 1;
        while (k < w && src[n + k])
            k++;
        if (n + k > max)
            break;
        n += k;
    }
    memmove(dst, src, (size_t)n);
    dst[n] = '\0';
}

/* Rows whose text goes to a record field of a bounded size. */
static int text_limit(const PE_ROW *r)
{
    if (r->form == PE_F_TEXT || (r->form == PE_F_LABEL && r->tsize > 0))
        return r->tsize - 1;
    return -1;
}

char *pe_row_refusal(const PE_PANEL *p, int row)
{
    const PE_ROW *r = &p->rows[row];
    PE_BUILT *b = p->built;
    if (r->form != PE_F_KEYIN && r->form != PE_F_LABEL && r->form != PE_F_TEXT)
        return NULL;
    if (b->kind[row] == -1 && r->kind != -1)
        return NULL;  /* the panel has taken the field away */
    if (fl_default && b->def[row] == 1)
        return NULL;  /* meaningless on a default object, never edited */
    char *text = pe_text(p, row);
    if (!text)
        return NULL;
    int code = pe_check_text(text, &b->check[row]);
    if (code == 2)
        return bf_error_msg2;
    if (code == 3)
        return r->kind == 5 ? kMsgCall : r->kind == 4 ? kMsgLabel : bf_error_msg1;
    if (code != 0)
        return pe_error_text(code) ? pe_error_text(code) : bf_error_msg1;
    int limit = text_limit(r);
    if (limit >= 0 && (int)strlen(text) > limit)
        return r->kind == 5 ? kMsgCall : bf_error_msg1;
    return NULL;
}

/*
 * pe_field_end --
 *      End of an engine field's entry: the check row, then the record
 *      field's length.  Results: 0 accepted (the button released), -1
 *      refused (its text shown, the field keeps the keys).
 */
int pe_field_end(Ktcore *c, Ktobj *field)
{
    const PE_PANEL *p = pe_panel(fl_edit_mode);
    if (!p || !p->built)
        return 0;
    PE_BUILT *b = p->built;
    int idx = -1;
    for (int i = 0; i < p->nrows; i++)
        if (b->keyin_list[i] == field)
            idx = i;
    if (idx < 0)
        return 0;
    int code = pr_indat_check(field, b->button_list, b->keyin_list, b->check);
    if (code != 0)
        return pr_keyin_end(idx, code);
    int limit = text_limit(&p->rows[idx]);
    char *text = pe_text(p, idx);
    if (limit >= 0 && text && (int)strlen(text) > limit) {
        pr_err_message(c, NULL, p->rows[idx].kind == 5 ? kMsgCall : bf_error_msg1);
        pt_keyin = field;
        return -1;
    }
    return pr_keyin_end(idx, 0);
}

/*
 * pe_engine_init --
 *      Build every descriptor (once) and the control buttons.  Results:
 *      0, or -1 when memory ran out.
 */
int pe_engine_init(void)
{
    init_button(&tb_entry_delete, kBtnDelete, 632, 40, 50, 0);
    tb_entry_delete.subon = pr_delete_button;
    init_button(&tb_entry_cancel, kBtnCancel, 682, 40, 50, 0);
    tb_entry_cancel.subon = pr_cancel_button;
    init_button(&tb_entry_register, kBtnRegister, 732, 40, 50, 0);
    tb_entry_register.subon = pr_reentry_button;
    tb_entry_contrl[0] = &tb_entry_delete.hed;
    tb_entry_contrl[1] = &tb_entry_cancel.hed;
    tb_entry_contrl[2] = &tb_entry_register.hed;
    tb_entry_contrl[3] = NULL;
    fl_panel_built = 0;
    pe_rect_arc_bind();
    for (int k = 0; tb_panels[k]; k++)
        if (!tb_panels[k]->built && build(tb_panels[k]) != 0)
            return -1;
    pe_rect_arc_bind();
    return 0;
}

/* ------------------------------------------------------------------ */
/* Switching, show, clear                                              */
/* ------------------------------------------------------------------ */

int pr_base_disp(int *edit_mode, int *type)
{
    if (*edit_mode == *type && fl_panel_built)
        return 0;
    if (*edit_mode >= 0)
        pr_keyin_off();
    fl_panel_built = 1;
    *edit_mode = *type;
    if (!core)
        return 0;
    TKdeleteAll(core);
    if (*type >= 0 && *type <= PE_LAST_OBJECT && tb_base_object[*type].tree1) {
        TKentry(core, 1, tb_base_object[*type].tree1);
        if (tb_base_object[*type].tree2)
            TKentry(core, 1, tb_base_object[*type].tree2);
    }
    TKentry(core, 1, tb_entry_contrl);
    if (fl_default) {
        TKdelete(core, 0, &tb_entry_delete);
        return 0;
    }
    extern void pe_label_enter(void);
    char *d;
    tb_label_head.look = tb_label_head.top;
    while (tb_label_head.cnt > 0 && pr_deq(&tb_label_head, &d) == 0) {
    }
    bf_label.cnt = 0;
    bf_label.id = -1;
    bf_label.str[0] = '\0';
    bf_label.bp = -1;
    bf_label.list = NULL;
    for (auto &row : bf_label_rows)
        row[0] = '\0';
    pe_label_enter();
    pr_label_entry(*type);
    return pr_label_disp(*type);
}

int pr_object_disp(int type, char *label)
{
    if (type != fl_edit_mode)
        return 0;
    const PE_PANEL *p = pe_panel(type);
    return p ? pe_inf_disp(p, label) : 0;
}

int pr_object_cls(int type)
{
    if (type != fl_edit_mode || type < 0 || type > PE_LAST_OBJECT)
        return 0;
    if (tb_base_object[type].tree2) {
        pr_keyin_chg(tb_keyin_check[type].button, NULL);
        if (core)
            TKerase(core, 1, tb_base_object[type].tree2);
        pr_in_buff_clear(tb_base_object[type].tree2);
    }
    const PE_PANEL *p = pe_panel(type);
    return p ? pe_inf_clear(p) : 0;
}

int pr_in_buff_clear(Ktobj **list)
{
    for (int i = 0; list && list[i]; i++) {
        switch (list[i]->type & 0xffff) {
        case KOITEXT:
            if (((Ktitext *)list[i])->text)
                ((Ktitext *)list[i])->text[0] = '\0';
            break;
        case KOTEXT:
            if (((Kttext *)list[i])->text)
                ((Kttext *)list[i])->text[0] = '\0';
            break;
        case KOIDATA:
            if (((Ktidata *)list[i])->data)
                *(char *)((Ktidata *)list[i])->data = '\0';
            break;
        default:
            break;
        }
    }
    return 0;
}

char *pr_get_text(Ktobj *obj, int line, int clum)
{
    if (!obj || line < 0 || clum < 0)
        return NULL;
    switch (obj->type & 0xffff) {
    case KOITEXT:
        return ((Ktitext *)obj)->text;
    case KOTEXT:
        return ((Kttext *)obj)->text;
    case KOINPUT:
        return ((Ktinput *)obj)->buff;
    case KOIDATA:
        return (char *)((Ktidata *)obj)->data;
    case KODATA2:
        return (char *)((Ktdata2 *)obj)->data;
    case KODATA3:
        return (char *)((Ktdata3 *)obj)->data;
    case KONTEXT:
        return ((Ktntext *)obj)->text;
    default:
        return NULL;
    }
}

/* Redraw the objects of a list that are on the panel.  A field the show
   hook took away (TKdelete has erased it) stays away: drawn only, an
   item text would be shown without taking input and keep a runtime
   record of the panel that nothing removes when the panel closes. */
static void redraw_entered(Ktobj **list)
{
    std::vector<Ktobj *> on;
    for (int i = 0; list && list[i]; i++)
        if (list[i]->id)
            on.push_back(list[i]);
    on.push_back(NULL);
    TKdisplay(core, 1, on.data());
}

/*
 * pe_inf_disp --
 *      Fill the panel from the stored record of label: the working
 *      object, the bound fields as "%d", the choice displays, the label
 *      field; then the panel's show hook.  Nothing while a screen change
 *      is open or when no record has the label.
 */
int pe_inf_disp(const PE_PANEL *p, char *label)
{
    ST_FIL *rec = NULL;
    if (fl_change > 0 || !p->built || pr_obj_search(p->type, label, &rec) != 0 || !rec)
        return 0;
    PE_BUILT *b = p->built;
    memcpy(p->work, (char *)rec + p->obj_offset, (size_t)p->obj_size);
    for (int i = 0; i < p->nrows; i++) {
        const PE_ROW *r = &p->rows[i];
        if (r->form == PE_F_KEYIN && r->bind >= 0)
            snprintf(b->texts[i], 128, "%d", *pe_bound(p, r->bind));
        else if (r->form == PE_F_LABEL && r->tsize == 0)
            snprintf(bf_label_name, sizeof bf_label_name, "%s", rec->label);
        else if (r->form == PE_F_LABEL) {
            /* a label longer than the field is shown cut; it stays whole
               in the record unless the field is edited */
            pe_cut_text(b->texts[i], rec->label, r->tsize - 1);
            snprintf(b->shown[i], (size_t)b->size[i], "%s", b->texts[i]);
        } else if (r->form == PE_F_TEXT) {
            char field[1024];
            int n = r->tsize < (int)sizeof field ? r->tsize : (int)sizeof field - 1;
            memcpy(field, (char *)rec + r->toff, (size_t)n);
            field[n] = '\0';
            pe_cut_text(b->texts[i], field, b->size[i] - 1);
            snprintf(b->shown[i], (size_t)b->size[i], "%s", b->texts[i]);
        } else if (r->form == PE_F_CHOICE && p->menus[r->menu].bind >= 0) {
            /* a value without a text leaves the display as it was */
            pe_choice_show(NULL, &b->choices[i], *pe_bound(p, p->menus[r->menu].bind));
        }
        b->kind[i] = r->kind;
    }
    pe_colour_show(p, rec);
    if (p->show)
        p->show(p, rec);
    if (core) {
        redraw_entered(b->tree1);
        redraw_entered(b->tree2);
    }
    return 0;
}

/*
 * pe_inf_clear --
 *      The panel's own part of clear, after the generic part of
 *      pr_object_cls: its clear hook, when it has one.  Results: the
 *      hook's, else 0.
 */
int pe_inf_clear(const PE_PANEL *p)
{
    return p && p->clear ? p->clear(p) : 0;
}

/*
 * pe_reentry --
 *      Register: check every field, then the panel's own checks; copy
 *      the fields into the stored record and write it into fp.  Results:
 *      0 written, -1 refused (the failing field has the keys), 999 when
 *      the record is missing or the writer failed.
 */
int pe_reentry(const PE_PANEL *p, char *label, FILE *fp)
{
    PE_BUILT *b = p->built;
    if (!b || pr_entry_chk(b->keyin_list, b->button_list, b->kind) != 0)
        return -1;
    /* every field again against its check row, bounds and the record
       field's length included: a value refused at the end of its entry
       is never written */
    for (int i = 0; i < p->nrows; i++) {
        char *why = pe_row_refusal(p, i);
        if (!why)
            continue;
        return pe_row_refuse(b, i, why);
    }
    int checked = p->check ? p->check(p) : 0;
    if (checked != 0)
        return checked > 0 ? checked : -1;
    ST_FIL *rec = NULL;
    if (pr_obj_search(p->type, label, &rec) != 0 || !rec)
        return 999;
    for (int i = 0; i < p->nrows; i++) {
        const PE_ROW *r = &p->rows[i];
        if (r->form != PE_F_KEYIN || r->bind < 0 || b->kind[i] != 0)
            continue;
        if (b->texts[i][0])
            *pe_bound(p, r->bind) = (int)strtol(b->texts[i], NULL, 10);
    }
    for (int i = 0; i < p->nrows; i++) {
        const PE_ROW *r = &p->rows[i];
        if (r->form == PE_F_TEXT) {
            char *field = (char *)rec + r->toff;
            snprintf(field, (size_t)r->tsize, "%s", b->texts[i]);
            if (r->tptr > 0)
                *(char **)((char *)p->work + r->tptr) = field[0] ? field : NULL;
        } else if (r->form == PE_F_LABEL && r->tsize > 0) {
            if (strcmp(b->texts[i], b->shown[i]) != 0)
                snprintf(rec->label, sizeof rec->label, "%s", b->texts[i]);
            /* the label the register button looks the record up by */
            snprintf(bf_label_name, sizeof bf_label_name, "%s", rec->label);
        } else if (r->form == PE_F_LABEL && r->tsize == 0) {
            snprintf(rec->label, sizeof rec->label, "%.119s", bf_label_name);
        }
    }
    /* the colours are the sample's, or the masters the samples draw with
       (colour editing puts them there); the record keeps its own copies
       of the texts */
    if (p->colour_fields && (p->colour_masters || (p->extra && p->extra[0])))
        for (int k = 0; k < p->ncolours; k++) {
            char *text = p->colour_masters
                             ? p->colour_masters[k]
                             : *(char **)((char *)p->extra[0] + p->colour_fields[k]);
            char *field = (char *)rec + p->colour_offset + 32 * k;
            if (text && text != field)
                snprintf(field, 32, "%s", text);
            *(char **)((char *)p->work + p->colour_fields[k]) = field;
        }
    if (p->store)
        return p->store(p, rec, fp);
    char *obj = (char *)rec + p->obj_offset;
    /* the stored object's own header stays (its list entry and flags) */
    Ktobj hed;
    memcpy(&hed, obj, sizeof hed);
    memcpy(obj, p->work, (size_t)p->obj_size);
    memcpy(obj, &hed, sizeof hed);
    return p->write(fp, obj, rec->label) == 0 ? 0 : 999;
}

/* ------------------------------------------------------------------ */
/* Control buttons                                                     */
/* ------------------------------------------------------------------ */

/*
 * pr_reentry_button --
 *      登録, on release: register the shown object.  The record file is
 *      rewritten whole beside itself, so a refused or failed register
 *      leaves it as it was; 13 and 25 go to the canvas editor only after
 *      a complete write.  Results: the register's status (999 when the
 *      file could not be written), or the error panel's.
 */
int pr_reentry_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    pr_keyin_off();
    if (!fl_default) {
        if (tb_label_head.cnt == 0)
            return pr_err_message(c, NULL, kMsgNoChange);
        if (bf_label.id < 0 || !bf_label.str[0])
            return pr_err_message(c, NULL, kMsgNoSelect);
    }
    const PE_PANEL *p = pe_panel(fl_edit_mode);
    if (!p)
        return 0;
    char path[BRVX_PATH_MAX] = "", tmp[BRVX_PATH_MAX] = "";
    char label[128];
    snprintf(label, sizeof label, "%s", bf_label.str);
    if (fl_default)
        pe_default_path(path);  /* DEF/<type name><variant> */
    else
        pr_file_name_get(path, label, main_wid);
    if (!path[0])
        return 999;
    FILE *fp = NULL;
    if (pr_obj_file_open(path, &fp, tmp) != 0 || !fp)
        return 999;
    int r = pe_reentry(p, label, fp);
    if (pr_obj_file_close(fp, tmp, path, r) != 0 && r == 0)
        r = 999;
    if (fl_default) {
        /* the canvas editor takes the new default; every variant of the
           type takes its label */
        if (r == 0) {
            pe_send_slot(BM_SLOT_CE, BM_DEF_RECORD, path, (int)strlen(path) + 1);
            pr_default_label_set(def.type, def.mode);
        } else if (r == 999) {
            pr_object_disp(p->type, label);
        }
        return r == -1 ? 0 : r;
    }
    if (r == 0) {
        ST_FIL *rec = NULL;
        pr_obj_search(p->type, bf_label_name, &rec);
        pe_send_slot(BM_SLOT_CE, BM_RECORD_CHANGED, path, (int)strlen(path) + 1);
        if (rec) {
            snprintf(bf_label.str, sizeof bf_label.str, "%s", rec->label);
            pe_send_slot(BM_SLOT_CE, BM_SELECT, rec->label, (int)strlen(rec->label) + 1);
        }
    } else if (r == 999) {
        /* the stored record keeps what the file holds */
        pr_object_disp(p->type, label);
    }
    pr_label_disp(fl_edit_mode);
    return r == -1 ? 0 : r;
}

int pr_cancel_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    if (!fl_default && tb_label_head.cnt == 0)
        return pr_err_message(c, NULL, kMsgNoCancel);
    pr_keyin_off();
    return pr_object_disp(fl_edit_mode, bf_label.str);
}

int pr_delete_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    pr_keyin_off();
    if (tb_label_head.cnt == 0)
        return pr_err_message(c, NULL, kMsgNoDelete);
    if (fl_edit_mode == 0)
        return pr_err_message(c, NULL, kMsgNoWindowDelete);
    char label[128];
    snprintf(label, sizeof label, "%s", bf_label.str);
    if (!label[0])
        return pr_err_message(c, NULL, kMsgNoSelect);
    pe_send_slot(BM_SLOT_CE, BM_DELETE, label, (int)strlen(label) + 1);
    pr_delobj_delete();
    return pr_object_delete(label);
}

/*
 * pe_self_check --
 *      Check every descriptor: a row per id, a check row and a kind per
 *      key-in row, a text for every error code, choice rows naming a
 *      menu whose values are in its table, objects inside the panel.
 */
int pe_check_panel(const PE_PANEL *p, char *why, int size)
{
    {
        auto fail = [&](const char *what, int row) {
            snprintf(why, (size_t)size, "%s row %d: %s", p->stem, row, what);
            return -1;
        };
        for (int i = 0; i < p->nrows; i++) {
            const PE_ROW *r = &p->rows[i];
            if (!r->text || !*r->text)
                return fail("button without text", i);
            if (r->bx < 0 || r->by < 0 || r->bx + r->bw > kinf.ww || r->by + 20 > kinf.wh)
                return fail("button outside the panel", i);
            if (r->form == PE_F_KEYIN || r->form == PE_F_LABEL || r->form == PE_F_TEXT) {
                if (r->cols <= 0 || (r->cols + 1) * 2 > row_size(r))
                    return fail("field size", i);
                int fw = r->dw > 0 ? r->dw : 8 * r->cols;
                if (r->fx < 0 || r->fy < 0 || r->fx + fw > kinf.ww || r->fy > kinf.wh)
                    return fail("field outside the panel", i);
                if (r->form == PE_F_TEXT &&
                    (r->tsize < 2 || r->toff < (int)sizeof(ST_FIL) ||
                     r->toff + r->tsize > tb_obj_load[p->type].size ||
                     r->tptr < 0 || r->tptr + (int)sizeof(char *) > p->obj_size))
                    return fail("record text outside the record", i);
                if (r->form == PE_F_LABEL && r->tsize != 0 && r->tsize != 66)
                    return fail("label buffer", i);
                if (r->chk.flag < -1 || r->chk.flag > 11)
                    return fail("check class", i);
                if (r->form == PE_F_LABEL && r->kind != 4 && r->kind != 11)
                    return fail("label field kind", i);
                if (r->kind == 0 && r->chk.flag != 0 && (r->chk.flag < 6 || r->chk.flag > 8))
                    return fail("number field without an integer check", i);
                if (r->form == PE_F_KEYIN && r->kind == 0 && r->bind < 0)
                    return fail("number field not bound", i);
            } else if (r->kind != -1) {
                return fail("kind on a row without field", i);
            }
            if (r->chk.err_no && !pe_error_text(r->chk.err_no))
                return fail("error code without text", i);
            if (r->bind >= p->obj_size)
                return fail("binding outside the object", i);
            if (r->form == PE_F_CHOICE) {
                if (r->menu < 0 || r->menu >= p->nmenus)
                    return fail("choice without menu", i);
            }
        }
        for (int m = 0; m < p->nmenus; m++) {
            const PE_MENU *pm = &p->menus[m];
            if (!pm->table || !pm->table[0].str)
                return fail("menu without items", m);
            for (int j = 0; pm->table[j].str; j++)
                if (pr_def_search(pm->table[j].def, pm->table) != j ||
                    pr_str_search(pm->table[j].str, pm->table) != j)
                    return fail("menu value or text repeated", m);
            if (pm->bind < 0 || pm->bind >= p->obj_size)
                return fail("menu binding outside the object", m);
            if (pm->x + pm->w > kinf.ww || pm->y + pm->h > kinf.wh)
                return fail("menu outside the panel", m);
        }
        for (const ST_COLOR_INF *ci = p->colors; ci && ci->cnt; ci++) {
            if (ci->cnt > PE_COLOUR_TARGETS)
                return fail("colour targets", ci->mode);
            for (int j = 0; j < ci->cnt; j++)
                if (!ci->name[j] || ci->slot[j] < 0 || ci->slot[j] >= p->ncolours)
                    return fail("colour target", ci->mode);
        }
    }
    return 0;
}

int pe_self_check(char *why, int size)
{
    for (int k = 0; tb_panels[k]; k++) {
        if (pe_panel(tb_panels[k]->type) != tb_panels[k]) {
            snprintf(why, (size_t)size, "%s: type served twice", tb_panels[k]->stem);
            return -1;
        }
        if (pe_check_panel(tb_panels[k], why, size) != 0)
            return -1;
    }
    return 0;
}
