/*
 * tabbulk.cpp - the table's bulk-setting dialog: the attribute toggles
 * of the three kinds with their "全項目", and "実行", which commits the
 * selected heading or cell and copies the ticked attributes (and always
 * the colour) to every heading of its kind, to every cell, or to the
 * cells of the selected column or row.
 */
#include "panelkit.h"
#include "table.h"
#include "tabtexts.h"

#include <cstring>

int fl_ikkatu = -1, fl_table_btn_cnt;
Ktcore *core_tbl3;

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000", kApl[] = "Brevix User's Window";

Ktpanel dlg_inf = {1, 0, 0, 400, 300, 3, 0, 1, 0, kApl, kTkTitle, NULL, kGray, kBlack, kGray, 60};

int tick_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int tick_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

Ktbutn yes_button, no_button;
Ktrect frame = {{KORECT, 0, 1}, 5, 40, 20, 320, 40, 2, kGray, kWhite, kDark};
Kttext prompt = {{KOTEXT, 0, 1}, 0, 60, 35, 38, 1, kBlack, kGray, 0, kTkPrompt};
Ktobj *common[] = {&yes_button.hed, &no_button.hed, &frame.hed, &prompt.hed, NULL};

/* The three sets: "全項目" and the attribute toggles with their bits. */
struct Set {
    int n;
    char *texts[8];
    Ktbutn all;
    Ktbutn toggles[8];
    Ktbutn *list[10];       /* all first, NULL-ended */
    Ktobj *objs[10];
};
Set sets[3] = {
    {4, {kTkFont, kTkPosi, kTkSpan, kTkTitl}, {}, {}, {}, {}},
    {4, {kTkFont, kTkPosi, kTkRows, kTkTitl}, {}, {}, {}, {}},
    {8, {kTkFont, kTkPosi, kTkMode, kTkType, kTkChars, kTkPrec, kTkCellW, kTkCellH}, {}, {}, {}, {}},
};
bool built;

void init(Ktbutn *b, char *text, int x, int y, int w, int h, int mode)
{
    pe_button_init(b, text, x, y, w, mode);
    b->h = h;
}

void build(void)
{
    if (built)
        return;
    init(&yes_button, kTkYes, 240, 80, 120, 100, 0);
    yes_button.subon = pr_table_diag_btn_yes_on;
    init(&no_button, kTkNo, 240, 180, 120, 100, 0);
    no_button.subon = pr_table_diag_btn_no_on;
    for (int k = 0; k < 3; k++) {
        Set *s = &sets[k];
        init(&s->all, kTkAll, 40, 80, 160, 20, 1);
        s->all.subon = tick_on;
        s->all.suboff = tick_off;
        s->all.bid = (XID)-1;
        s->list[0] = &s->all;
        s->objs[0] = &s->all.hed;
        for (int i = 0; i < s->n; i++) {
            Ktbutn *b = &s->toggles[i];
            init(b, s->texts[i], 40, 120 + 20 * i, 160, 20, 1);
            b->subon = tick_on;
            b->suboff = tick_off;
            b->bid = (XID)(1 << i);
            s->list[i + 1] = b;
            s->objs[i + 1] = &b->hed;
        }
        s->list[s->n + 1] = NULL;
        s->objs[s->n + 1] = NULL;
    }
    built = true;
}

int kind_of(int scope) { return scope == 3 ? 0 : scope == 4 ? 1 : 2; }

Set *set_of(const Ktbutn *b)
{
    for (Set &s : sets)
        for (int i = 0; s.list[i]; i++)
            if (s.list[i] == b)
                return &s;
    return NULL;
}

void redraw(Ktobj *o)
{
    if (core_tbl3 && o && o->id)
        TKdisplay(core_tbl3, 0, o);
}

/* Toggles going on or off, on release. */
int tick_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    Set *s = set_of(b);
    if (type != 5 || !s)
        return 0;
    if (b == &s->all) {
        fl_table_btn_cnt = s->n;
        pr_all_button_on(c, s->list);
        return 0;
    }
    if (++fl_table_btn_cnt >= s->n && s->all.flg != 1) {
        fl_table_btn_cnt = s->n;
        s->all.flg = 1;
        redraw(&s->all.hed);
    }
    return 0;
}

int tick_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    Set *s = set_of(b);
    if (type != 5 || !s)
        return 0;
    if (b == &s->all) {
        fl_table_btn_cnt = 0;
        pr_all_button_off(c, s->list);
        return 0;
    }
    if (fl_table_btn_cnt > 0)
        fl_table_btn_cnt--;
    if (fl_table_btn_cnt > 0 && s->all.flg == 1) {
        s->all.flg = 0;
        redraw(&s->all.hed);
    }
    return 0;
}

void close_dialog(Ktbutn *pressed)
{
    if (!core_tbl3)
        return;
    pressed->flg = 0;
    TKdelete(core_tbl3, 1, common);
    TKdelete(core_tbl3, 1, sets[kind_of(fl_ikkatu)].objs);
    TKclose(core_tbl3);
    core_tbl3 = NULL;
}

/* The left edge of column i and the top of row j in the preview. */
int column_x(int i)
{
    const Kttable *t = &tb_table_sub2_table;
    long long x = t->ltc;
    for (int k = 0; k < i; k++)
        x += t->cset[k].clum;
    return (int)(10 + x * t->mw);
}

int row_y(int j)
{
    const Kttable *t = &tb_table_sub2_table;
    long long y = t->ctc;
    for (int k = 0; k < j; k++)
        y += t->lset[k].line;
    return (int)(10 + y * t->mh);
}

}  // namespace

/*
 * pe_table_bulk_open --
 *      Opens the dialog for a scope (0 all cells, 1 the selected column's
 *      cells, 2 the selected row's cells, 3 all column headings, 4 all
 *      row headings) below the middle of the screen, its toggles off.
 *      Results: 0, or -1 when it cannot be opened; nothing while one is
 *      open.
 */
int pe_table_bulk_open(int scope)
{
    if (core_tbl3 || scope < 0 || scope > 4)
        return 0;
    build();
    fl_ikkatu = scope;
    fl_table_btn_cnt = 0;
    pr_window_center(root, &dlg_inf);
    dlg_inf.wy += 150;
    core_tbl3 = TKopen(root, core_tbl ? core_tbl->kit : 0, &dlg_inf);
    if (!core_tbl3) {
        printf("## window not open !! ##\n");
        fflush(stdout);
        return -1;
    }
    Set *s = &sets[kind_of(scope)];
    pr_all_button_off(NULL, s->list);
    TKentry(core_tbl3, 1, common);
    TKentry(core_tbl3, 1, s->objs);
    return 0;
}

Ktbutn **pe_table_bulk_toggles(int kind)
{
    build();
    return kind >= 0 && kind <= 2 ? sets[kind].list : NULL;
}

int pr_table_ikkatu_flg_get(int kind)
{
    if (kind < 0 || kind > 2)
        return 0;
    build();
    Set *s = &sets[kind];
    if (s->all.flg == 1)
        return (1 << s->n) - 1;
    int bits = 0;
    for (int i = 0; i < s->n; i++)
        if (s->toggles[i].flg == 1)
            bits |= 1 << i;
    return bits;
}

namespace {

/* Font (bit 1), position (2), span (4) and title (8) of from to every
   other heading of the array, and always its colour. */
template <typename T> int heading_cpy(T *all, T *from, int bits, int T::*span)
{
    for (T *h = all; h->*span != -1; h++) {
        if (h == from)
            continue;
        if (bits & 1)
            h->font = from->font;
        if (bits & 2)
            h->posi = from->posi;
        if (bits & 4)
            h->*span = from->*span;
        if (bits & 8)
            snprintf(h->titl, TB_TITLE_SLOT, "%s", from->titl);
        h->col = from->col;
    }
    return 0;
}

}  // namespace

int pr_table_cset_cpy(Ktcset *all, Ktcset *from, int bits)
{
    return heading_cpy(all, from, bits, &Ktcset::clum);
}

int pr_table_lset_cpy(Ktlset *all, Ktlset *from, int bits)
{
    return heading_cpy(all, from, bits, &Ktlset::line);
}

/*
 * pr_table_dset_cpy --
 *      Copies the ticked attributes of from to the scope's cells (0
 *      every cell, 1 the selected column's, 2 the selected row's), always
 *      the colour, each cell's data aimed by its type; with bit 64 every
 *      column takes the selected column's span (scopes 0 and 2), with bit
 *      128 every row the selected row's height (scopes 0 and 1).
 */
int pr_table_dset_cpy(Ktcset *cset, Ktlset *lset, Ktdset *all, Ktdset *from, int scope, int bits)
{
    long long cc = tb_table_ccnt_new, lc = tb_table_lcnt_new;
    int nx = t_point.nx, ny = t_point.ny;
    for (long long r = 0; r < lc; r++)
        for (long long c = 0; c < cc; c++) {
            if ((scope == 1 && c != nx) || (scope == 2 && r != ny))
                continue;
            Ktdset *d = &all[r * cc + c];
            if (d == from)
                continue;
            if (bits & 1)
                d->font = from->font;
            if (bits & 2)
                d->posi = from->posi;
            if (bits & 4)
                d->mode = from->mode;
            if (bits & 8)
                d->type = from->type;
            if (bits & 16)
                d->clum = from->clum;
            if (bits & 32)
                d->prec = from->prec;
            d->col = from->col;
            pr_table_void_data_set(&d->data, d->type);
        }
    if ((bits & 64) && (scope == 0 || scope == 2) && nx >= 0)
        for (Ktcset *c = cset; c->clum != -1; c++) {
            c->clum = cset[nx].clum;
            c->col = cset[nx].col;
        }
    if ((bits & 128) && (scope == 0 || scope == 1) && ny >= 0)
        for (Ktlset *l = lset; l->line != -1; l++) {
            l->line = lset[ny].line;
            l->col = lset[ny].col;
        }
    return 0;
}

/*
 * pr_table_diag_btn_yes_on --
 *      実行, on release: the selection's sub-panel is committed with its
 *      checks; when that succeeds the ticked attributes are copied over
 *      the scope and the preview is resized.  The dialog closes in any
 *      case.  Results: the commit's status.
 */
int pr_table_diag_btn_yes_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    Kttable *t = &tb_table_sub2_table;
    int r;
    if (fl_ikkatu <= 2) {
        r = pr_table_data_kakutei();
        if (r == 0) {
            Ktdset *from = &t->dset[(long long)t_point.ny * tb_table_ccnt_new + t_point.nx];
            pr_table_dset_cpy(t->cset, t->lset, t->dset, from, fl_ikkatu,
                              pr_table_ikkatu_flg_get(2));
        }
    } else if (fl_ikkatu == 3) {
        r = pr_table_retu_kakutei();
        if (r == 0)
            pr_table_cset_cpy(t->cset, &t->cset[t_point.nx], pr_table_ikkatu_flg_get(0));
    } else {
        r = pr_table_gyou_kakutei();
        if (r == 0)
            pr_table_lset_cpy(t->lset, &t->lset[t_point.ny], pr_table_ikkatu_flg_get(1));
    }
    if (r == 0) {
        if (t_point.nx >= 0)
            t_point.x = column_x(t_point.nx);
        if (t_point.ny >= 0)
            t_point.y = row_y(t_point.ny);
        pr_table_window_resize();
        pe_table_sub_show();
    }
    close_dialog(b ? b : &yes_button);
    if (r == 0)
        pr_all_button_off(core_tbl, pe_table_sub_buttons(fl_set_type_new > 0 ? fl_set_type_new
                                                                             : 3));
    return r;
}

int pr_table_diag_btn_no_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    int scope = fl_ikkatu;
    close_dialog(b ? b : &no_button);
    pr_all_button_off(core_tbl, pe_table_sub_buttons(scope == 3 ? 1 : scope == 4 ? 2 : 3));
    if (core_tbl)
        TKkeyoff(core_tbl);
    return 0;
}
