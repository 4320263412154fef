/*
 * engine.cpp - the panel engine.  Every property panel is a descriptor
 * (PE_PANEL); this module builds each descriptor's toolkit objects once,
 * fills the per-type tables from them, switches the property panel to a
 * type, and shows, clears and registers any panel.  The control buttons
 * (delete, cancel, register) and the record rewrite live here too.
 */
#include "propedit.h"
#include "texts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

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
int menu_choice(Ktcore *c, int index, int x, int y, Ktmenu *menu);
int menu_point(Ktcore *c, int x, int y, int event, Ktpoit *poit);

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
    b->texts = (char(*)[128])calloc((size_t)n + 1, 128);
    b->saved = (char(*)[128])calloc((size_t)n + 1, 128);
    b->button_list = zalloc<Ktbutn *>(n + 1);
    b->keyin_list = zalloc<Ktobj *>(n + 1);
    b->tree1 = zalloc<Ktobj *>(3 * n + nm + nextra + 1);
    b->tree2 = zalloc<Ktobj *>(n + 1);
    b->check = zalloc<ST_KEYIN_CHK>(n + 1);
    b->def = zalloc<int>(n + 1);
    b->kind = zalloc<int>(n + 1);
    if (!b->buttons || !b->fields || !b->displays || !b->points || !b->menus || !b->texts ||
        !b->saved || !b->button_list || !b->keyin_list || !b->tree1 || !b->tree2 || !b->check ||
        !b->def || !b->kind)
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
        menu->sub = menu_choice;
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
        case PE_F_LABEL: {
            init_button(button, r->text, r->bx, r->by, r->bw, 1);
            button->subon = pr_keyin_button_on;
            button->suboff = pr_keyin_button_off;
            Ktitext *f = &b->fields[i];
            f->hed.type = KOITEXT;
            f->hed.flag = 1;
            f->mode = 1;
            f->x = r->fx;
            f->y = r->fy;
            f->c = r->cols;
            f->l = 1;
            f->fc = kBlack;
            f->bc = kWhite;
            f->text = r->form == PE_F_LABEL ? bf_label_name : b->texts[i];
            f->id = (XID)i;
            f->subb = pr_keyin_start;
            f->sube = r->form == PE_F_LABEL ? pr_label_in : pr_keyin_check;
            b->keyin_list[i] = &f->hed;
            b->tree2[t2++] = &f->hed;
            break;
        }
        case PE_F_CHOICE: {
            init_button(button, r->text, r->bx, r->by, r->bw, 0);
            button->subon = pr_select_button;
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
            pt->sub = menu_point;
            b->keyin_list[i] = tb_nop;
            b->tree1[t1++] = &d->hed;
            b->tree1[t1++] = &pt->hed;
            break;
        }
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
 * menu_choice --
 *      A choice of a panel's menu: the item's text is looked up in the
 *      menu's table and the value goes into the working object, the
 *      display and the panel's hook.
 */
int menu_choice(Ktcore *c, int index, int x, int y, Ktmenu *menu)
{
    (void)c;
    (void)x;
    (void)y;
    int m = 0;
    const PE_PANEL *p = owner(menu, &m);
    if (!p || index < 0 || !menu->itext)
        return 0;
    const PE_MENU *pm = &p->menus[m];
    int items = 0;
    while (pm->table[items].str)
        items++;
    if (index >= items)
        return 0;
    int k = pr_str_search(menu->itext[index], pm->table);
    if (k < 0)
        return 0;
    int value = pm->table[k].def;
    *pe_bound(p, pm->bind) = value;
    for (int i = 0; i < p->nrows; i++)
        if (p->rows[i].form == PE_F_CHOICE && p->rows[i].menu == m) {
            snprintf(p->built->texts[i], 128, "%s", pm->table[k].str);
            if (core && p->built->displays[i].hed.id)
                TKdisplay(core, 0, &p->built->displays[i]);
        }
    if (p->choice)
        p->choice(p, m, value);
    return 0;
}

/* The pointer area over a choice display: acts as the choice button. */
int menu_point(Ktcore *c, int x, int y, int event, Ktpoit *poit)
{
    int row = 0;
    const PE_PANEL *p = owner(poit, &row);
    if (event != 4 || !p)
        return -1;
    Ktbutn *b = &p->built->buttons[row];
    return pr_select_button(c, b, 4, 256, x, y) == 0 ? 0 : -1;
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

const PE_PANEL *tb_panels[] = {&pe_rect_panel, &pe_arc_panel, NULL};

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
    return p->rows[row].form == PE_F_LABEL ? bf_label_name : p->built->texts[row];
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
        else if (r->form == PE_F_LABEL)
            snprintf(bf_label_name, sizeof bf_label_name, "%s", rec->label);
        else if (r->form == PE_F_CHOICE) {
            const PE_MENU *pm = &p->menus[r->menu];
            int k = pr_def_search(*pe_bound(p, pm->bind), pm->table);
            snprintf(b->texts[i], 128, "%s", k >= 0 ? pm->table[k].str : "");
        }
        b->kind[i] = r->kind;
    }
    if (p->show)
        p->show(p, rec);
    if (core) {
        TKdisplay(core, 1, b->tree1);
        TKdisplay(core, 1, b->tree2);
    }
    return 0;
}

int pe_inf_clear(const PE_PANEL *p)
{
    (void)p;
    return 0;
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
    if (p->check && p->check(p) != 0)
        return -1;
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
    if (p->store)
        return p->store(p, rec, fp);
    char *obj = (char *)rec + p->obj_offset;
    /* the stored object's own header stays (its list entry and flags) */
    Ktobj hed;
    memcpy(&hed, obj, sizeof hed);
    memcpy(obj, p->work, (size_t)p->obj_size);
    memcpy(obj, &hed, sizeof hed);
    for (int i = 0; i < p->nrows; i++)
        if (p->rows[i].form == PE_F_LABEL)
            snprintf(rec->label, sizeof rec->label, "%.119s", bf_label_name);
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
    pr_file_name_get(path, label, main_wid);
    if (!path[0])
        return 999;
    FILE *fp = NULL;
    if (pr_obj_file_open(path, &fp, tmp) != 0 || !fp)
        return 999;
    int r = pe_reentry(p, label, fp);
    if (pr_obj_file_close(fp, tmp, path, r) != 0 && r == 0)
        r = 999;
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
            if (r->form == PE_F_KEYIN || r->form == PE_F_LABEL) {
                if (r->cols <= 0 || (r->cols + 1) * 2 > 128)
                    return fail("field size", i);
                if (r->fx < 0 || r->fy < 0 || r->fx + 8 * r->cols > kinf.ww || r->fy > kinf.wh)
                    return fail("field outside the panel", i);
                if (r->chk.flag < -1 || r->chk.flag > 11)
                    return fail("check class", i);
                if (r->form == PE_F_LABEL && r->kind != 4 && r->kind != 11)
                    return fail("label field kind", i);
                if (r->kind == 0 && r->chk.flag != 0 && (r->chk.flag < 6 || r->chk.flag > 8))
                    return fail("number field without an integer check", i);
                if (r->form == PE_F_KEYIN && r->bind < 0)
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
        for (const ST_COLOR_INF *ci = p->colors; ci && ci->cnt; ci++)
            for (int j = 0; j < ci->cnt; j++)
                if (!ci->name[j] || ci->slot[j] < 0 || ci->slot[j] >= p->ncolours)
                    return fail("colour target", ci->mode);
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
