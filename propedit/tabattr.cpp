/*
 * tabattr.cpp - the table's data-attribute window: the outer window with
 * its viewport and the preview of the whole table, scrolling, the hit
 * test of the preview and the selection box, the three sub-panels
 * (column heading, row heading, cell) with their choices, type buttons
 * and key entry, their cancel copies and commits, and the preview
 * resize after a commit.
 */
#include "choice.h"
#include "panelkit.h"
#include "table.h"
#include "tabtexts.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

T_POINT t_point = {0, 0, 0, 0, -1, -1, -1};
Ktcore *core_tbl, *core_tbl1, *core_tbl2;
int fl_set_type_new = -1, fl_set_type_old = -1;
Ktcset tb_table_wcset;
Ktlset tb_table_wlset;
Ktdset tb_table_wdset;

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000", kApl[] = "Brevix User's Window";

}  // namespace

Ktboxc tb_table_box = {{KOBOXC, 0, 1}, 0, -1000, -1000, 1, 1, kBlack, kWhite, 0, 0, 0, 0, 0};

namespace {

Ktpanel outer_inf = {0, 0, 0, 800, 760, 3, 1, 1, 0, kApl, kTaTitle, NULL, kGray, kBlack, kGray, 60};
Ktpanel view_inf = {3, 20, 45, 721, 296, 2, 0, 0, 0, NULL, NULL, NULL, kWhite, kBlack, kGray, 60};
Ktpanel prev_inf = {3, 0, 0, 100, 100, 0, 0, 0, 0, NULL, NULL, NULL, kWhite, kBlack, kGray, 60};
Ktpoit prev_point = {{KOPOIT, 0, 1}, 256 | 512 | 1024, 0, 0, 100, 100, 0,
                     pr_table_sub2_point, NULL};
Kttext prompt = {{KOTEXT, 0, 1}, 0, 20, 25, 34, 1, kBlack, kGray, 0, kTaPrompt};
Ktsbar vbar = {{KOSBAR, 0, 1}, 0, 750, 45, 30, 300, 100, kGray, kGray, kWhite, kDark,
               pr_table_dataset_sbar1, 0, NULL};
Ktsbar hbar = {{KOSBAR, 0, 1}, 1, 20, 350, 725, 30, 100, kGray, kGray, kWhite, kDark,
               pr_table_dataset_sbar2, 0, NULL};
Ktobj *outer_objs[] = {&prompt.hed, &vbar.hed, &hbar.hed, NULL};
Ktobj *prev_objs[] = {&tb_table_sub2_table.hed, &prev_point.hed, &tb_table_box.hed, NULL};
int prev_w = 100, prev_h = 100;   /* the preview window's size */
int prev_x, prev_y;               /* its offset in the viewport */
int fl_open_change;               /* 1 while this window's screen change is on */

/* ---------------------------------------------------------------- */
/* The sub-panels, built once                                         */
/* ---------------------------------------------------------------- */

enum { F_PUSH, F_KEYIN, F_CHOICE, F_CAPTION, F_BULK };
enum { M_FONT, M_POSI, M_MODE };

struct SubRow {
    char *text;
    int bx, by, bw;
    int form;
    int fx, fy, cols;
    ST_KEYIN_CHK chk;
    int menu;           /* F_CHOICE: which table; the menu lies at bx, by */
    int mw;             /* the menu's width */
};

constexpr ST_KEYIN_CHK K_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK K_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
constexpr ST_KEYIN_CHK K_ANY = {9, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK K_NONE = {-1, 0, NULL, 0, 0, 0};

/* Rows of the heading sub-panels (the row heading's texts differ). */
enum { H_FONT, H_POSI, H_SPAN, H_TITL, H_CANCEL, H_COMMIT, H_BULK, H_ROWS };
enum { C_FONT, C_POSI, C_MODE, C_CHARS, C_TYPE, C_PREC, C_CANCEL, C_COMMIT, C_COLBULK,
       C_ROWBULK, C_ALLBULK, C_CELLW, C_CELLH, C_ROWS };

const SubRow col_rows[H_ROWS] = {
    {kTaFont, 60, 510, 130, F_CHOICE, 220, 512, 32, K_NONE, M_FONT, 382},
    {kTaPosi, 60, 550, 130, F_CHOICE, 220, 552, 32, K_NONE, M_POSI, 380},
    {kTaSpan, 60, 589, 130, F_KEYIN, 220, 592, 2, K_MIN1, 0, 0},
    {kTaTitl, 60, 626, 130, F_KEYIN, 220, 630, 32, K_ANY, 0, 0},
    {kTaCancel, 680, 440, 50, F_PUSH, 0, 0, 0, K_NONE, 0, 0},
    {kTaCommit, 730, 440, 50, F_PUSH, 0, 0, 0, K_NONE, 0, 0},
    {kTaColBulk, 650, 500, 130, F_BULK, 0, 0, 0, K_NONE, 3, 0},
};
const SubRow row_rows[H_ROWS] = {
    {kTaFont, 60, 510, 130, F_CHOICE, 220, 512, 32, K_NONE, M_FONT, 382},
    {kTaPosi, 60, 550, 130, F_CHOICE, 220, 552, 32, K_NONE, M_POSI, 380},
    {kTaHeight, 60, 589, 130, F_KEYIN, 220, 592, 2, K_MIN1, 0, 0},
    {kTaTitl, 60, 626, 130, F_KEYIN, 220, 630, 32, K_ANY, 0, 0},
    {kTaCancel, 680, 440, 50, F_PUSH, 0, 0, 0, K_NONE, 0, 0},
    {kTaCommit, 730, 440, 50, F_PUSH, 0, 0, 0, K_NONE, 0, 0},
    {kTaRowBulk, 650, 500, 130, F_BULK, 0, 0, 0, K_NONE, 4, 0},
};
const SubRow cell_rows[C_ROWS] = {
    {kTaFont, 60, 560, 130, F_CHOICE, 220, 562, 32, K_NONE, M_FONT, 382},
    {kTaPosi, 60, 580, 130, F_CHOICE, 220, 582, 32, K_NONE, M_POSI, 380},
    {kTaMode, 60, 600, 130, F_CHOICE, 220, 602, 32, K_NONE, M_MODE, 380},
    {kTaChars, 60, 620, 130, F_KEYIN, 220, 622, 3, K_MIN0, 0, 0},
    {kTaType, 60, 660, 130, F_CAPTION, 0, 0, 0, K_NONE, 0, 0},
    {kTaPrec, 60, 720, 130, F_KEYIN, 220, 722, 1, K_MIN0, 0, 0},
    {kTaCancel, 680, 440, 50, F_PUSH, 0, 0, 0, K_NONE, 0, 0},
    {kTaCommit, 730, 440, 50, F_PUSH, 0, 0, 0, K_NONE, 0, 0},
    {kTaCellColBulk, 655, 500, 130, F_BULK, 0, 0, 0, K_NONE, 1, 0},
    {kTaCellRowBulk, 655, 520, 130, F_BULK, 0, 0, 0, K_NONE, 2, 0},
    {kTaAllBulk, 655, 540, 130, F_BULK, 0, 0, 0, K_NONE, 0, 0},
    {kTaCellW, 60, 500, 130, F_KEYIN, 220, 502, 3, K_MIN0, 0, 0},
    {kTaCellH, 60, 520, 130, F_KEYIN, 220, 522, 3, K_MIN0, 0, 0},
};
char *type_texts[9] = {kTaT0, kTaT1, kTaT2, kTaT3, kTaT4, kTaT5, kTaT6, kTaT7, kTaT8};

struct Sub {
    int kind;                   /* 1, 2, 3 */
    const SubRow *rows;
    int n;
    Ktbutn buttons[C_ROWS];
    Ktitext fields[C_ROWS];
    Kttext displays[C_ROWS];
    Ktpoit points[C_ROWS];
    Ktmenu menus[C_ROWS];
    PE_CHOICE choices[C_ROWS];
    char texts[C_ROWS][128];
    char shown_titl[128];       /* the title as the field showed it */
    Ktbutn types[9];
    Ktbutn *button_list[C_ROWS + 1];
    Ktobj *fields_list[C_ROWS + 1];
    ST_KEYIN_CHK check[C_ROWS];
    Ktrect title_box;
    Kttext title, line, num1, num2;
    char num1_text[16], num2_text[16];
    Ktobj *objs[8 * C_ROWS + 16];   /* what enters, NULL-ended */
    bool built;
};

Sub subs[4];
Ktbutn *type_list[10];
Ktbutn *pt_keyin_button_tbl;
Ktobj *pt_keyin_tbl;

int sub_push(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int sub_bulk_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int sub_bulk_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int choice_before(PE_CHOICE *ch);

ST_DEFINE *menu_table(int m)
{
    return m == M_FONT ? tb_font_str : m == M_POSI ? tb_ichi_mode_str_def : tb_data_mode_str_def;
}

void button_init(Ktbutn *b, char *text, int x, int y, int w, int mode)
{
    pe_button_init(b, text, x, y, w, mode);
}

Sub *sub_of(int kind) { return kind >= 1 && kind <= 3 ? &subs[kind] : NULL; }

/* The sub-panel and row an object belongs to. */
Sub *owner(const void *obj, int *row)
{
    for (int k = 1; k <= 3; k++) {
        Sub *s = &subs[k];
        for (int i = 0; s->built && i < s->n; i++)
            if (obj == &s->buttons[i] || obj == &s->fields[i]) {
                *row = i;
                return s;
            }
    }
    return NULL;
}

void build_sub(int kind)
{
    Sub *s = &subs[kind];
    if (s->built)
        return;
    s->kind = kind;
    s->rows = kind == 1 ? col_rows : kind == 2 ? row_rows : cell_rows;
    s->n = kind == 3 ? (int)C_ROWS : (int)H_ROWS;
    int no = 0, nb = 0, nf = 0;
    s->title_box = {{KORECT, 0, 1}, 4, 20, 460, 150, 20, 2, kGray, kWhite, kDark};
    s->objs[no++] = &s->title_box.hed;
    char *title = kind == 1 ? kTaColTitle : kind == 2 ? kTaRowTitle : kTaCellTitle;
    pe_text_init(&s->title, 40, 462, (int)strlen(title), title, kGray);
    s->objs[no++] = &s->title.hed;
    char *line = kind == 1 ? kTaColLine : kind == 2 ? kTaRowLine : kTaCellLine;
    pe_text_init(&s->line, 220, 462, (int)strlen(line), line, kGray);
    s->objs[no++] = &s->line.hed;
    pe_text_init(&s->num1, kind == 1 ? 275 : 220, 462, 5, s->num1_text, kGray);
    s->objs[no++] = &s->num1.hed;
    if (kind == 3) {
        pe_text_init(&s->num2, 275, 462, 5, s->num2_text, kGray);
        s->objs[no++] = &s->num2.hed;
    }
    /* menus first: a declined press reaches them */
    for (int i = 0; i < s->n; i++) {
        const SubRow *r = &s->rows[i];
        if (r->form != F_CHOICE)
            continue;
        ST_DEFINE *t = menu_table(r->menu);
        int items = 0;
        while (t[items].str)
            items++;
        static char *itexts[3][4];
        for (int k = 0; k < items; k++)
            itexts[r->menu][k] = t[k].str;
        Ktmenu *m = &s->menus[i];
        pe_menu_init(m, r->bx, r->by, r->mw, r->mw, 20 * items + 4, itexts[r->menu], kGray, kBlack);
        s->objs[no++] = &m->hed;
    }
    for (int i = 0; i < s->n; i++) {
        const SubRow *r = &s->rows[i];
        Ktbutn *b = &s->buttons[i];
        s->check[i] = r->chk;
        switch (r->form) {
        case F_KEYIN: {
            button_init(b, r->text, r->bx, r->by, r->bw, 1);
            b->subon = pr_keyin_button_on_tbl;
            b->suboff = pr_keyin_button_off_tbl;
            Ktitext *f = &s->fields[i];
            pe_field_init(f, s->texts[i], r->fx, r->fy, r->cols, (XID)i, pr_keyin_start_tbl,
                          pr_keyin_end_tbl);
            s->fields_list[nf++] = &f->hed;
            if (!(kind == 3 && i == C_PREC))
                s->objs[no++] = &f->hed;
            break;
        }
        case F_CHOICE: {
            button_init(b, r->text, r->bx, r->by, r->bw, 0);
            Kttext *d = &s->displays[i];
            pe_text_init(d, r->fx, r->fy, r->cols, s->texts[i], kGray);
            Ktpoit *pt = &s->points[i];
            memset(pt, 0, sizeof *pt);
            pt->hed.type = KOPOIT;
            pt->hed.flag = 1;
            pt->butn = 256;
            pt->x = 191;
            pt->y = r->by;
            pt->w = 250;
            pt->h = 20;
            s->objs[no++] = &d->hed;
            s->objs[no++] = &pt->hed;
            PE_CHOICE *ch = &s->choices[i];
            memset(ch, 0, sizeof *ch);
            ch->button = b;
            ch->display = d;
            ch->point = pt;
            ch->menu = &s->menus[i];
            ch->table = menu_table(r->menu);
            ch->buttons = s->button_list;
            ch->row = -1;
            ch->before = choice_before;
            ch->data = s;
            pe_choice_init(ch);
            break;
        }
        case F_BULK:
            button_init(b, r->text, r->bx, r->by, r->bw, 1);
            b->subon = sub_bulk_on;
            b->suboff = sub_bulk_off;
            break;
        case F_CAPTION:
            button_init(b, r->text, r->bx, r->by, r->bw, 0);
            break;
        default:
            button_init(b, r->text, r->bx, r->by, r->bw, 0);
            b->subon = sub_push;
            break;
        }
        b->bid = (XID)i;
        s->button_list[nb++] = b;
        if (!(kind == 3 && i == C_PREC))
            s->objs[no++] = &b->hed;
    }
    if (kind == 3)
        for (int t = 0; t < 9; t++) {
            Ktbutn *b = &s->types[t];
            button_init(b, type_texts[t], 220 + 80 * (t % 3), 660 + 20 * (t / 3), 80, 1);
            b->bid = (XID)t;
            b->subon = pr_table_data_type_on;
            b->suboff = pr_table_data_type_off;
            type_list[t] = b;
            s->objs[no++] = &b->hed;
        }
    s->button_list[nb] = NULL;
    s->fields_list[nf] = NULL;
    s->objs[no] = NULL;
    s->built = true;
}

void redraw(Ktobj *obj)
{
    if (core_tbl && obj && obj->id)
        TKdisplay(core_tbl, 0, obj);
}

int field_int(Sub *s, int row) { return (int)strtol(s->texts[row], NULL, 10); }

void set_int(Sub *s, int row, int v)
{
    snprintf(s->texts[row], sizeof s->texts[row], "%d", v);
    redraw(&s->fields[row].hed);
}

/* Ends the key entry of the sub-panels and releases their buttons. */
void keys_off(Sub *s)
{
    if (s)
        pr_all_button_off(core_tbl, s->button_list);
    if (core_tbl && pt_keyin_tbl)
        TKkeyoff(core_tbl);
    pt_keyin_tbl = NULL;
    pt_keyin_button_tbl = NULL;
}

int choice_before(PE_CHOICE *ch)
{
    (void)ch;
    keys_off(NULL);
    return 0;
}

/* A refused field: its button on and the keys back in it. */
void refocus(Sub *s, int row)
{
    pr_other_button_off(core_tbl, s->button_list, &s->buttons[row]);
    s->buttons[row].flg = 1;
    redraw(&s->buttons[row].hed);
    pt_keyin_button_tbl = &s->buttons[row];
    pt_keyin_tbl = &s->fields[row].hed;
    if (core_tbl && s->fields[row].hed.id)
        TKkeysw(core_tbl, &s->fields[row].hed, 1, 0, 0);
}

/* The integer check of a commit; 0 when refused. */
bool checked(Sub *s, int row)
{
    if (pr_table_in_check(core_tbl, &s->fields[row].hed) > 0)
        return true;
    refocus(s, row);
    return false;
}

/* The value of a display's text in its table; keep when unknown. */
int display_value(Sub *s, int row, int keep)
{
    int k = pr_str_search(s->texts[row], menu_table(s->rows[row].menu));
    return k >= 0 ? menu_table(s->rows[row].menu)[k].def : keep;
}

/* A display takes the text of value, or nothing when the table lacks it. */
void display_set(Sub *s, int row, int value)
{
    ST_DEFINE *t = menu_table(s->rows[row].menu);
    int k = pr_def_search(value, t);
    snprintf(s->texts[row], sizeof s->texts[row], "%s", k >= 0 ? t[k].str : "");
}

/* A title cut for the 66-byte field at a character boundary. */
void title_set(Sub *s, const char *titl)
{
    pe_cut_text(s->texts[H_TITL], titl ? titl : "", 65);
    memcpy(s->shown_titl, s->texts[H_TITL], sizeof s->shown_titl);
}

void digits_field(Sub *s, bool on)
{
    if (!core_tbl || fl_set_type_new != 3)
        return;
    Ktbutn *b = &s->buttons[C_PREC];
    Ktitext *f = &s->fields[C_PREC];
    if (on && !b->hed.id) {
        TKentry(core_tbl, 0, b);
        TKentry(core_tbl, 0, f);
    } else if (!on && b->hed.id) {
        TKdelete(core_tbl, 0, f);
        TKdelete(core_tbl, 0, b);
    }
}

bool float_type(int t) { return t >= 3 && t <= 5; }

/*
 * show_sub --
 *      Show the sub-panel of kind for the selection from the cancel
 *      copies: displays, fields, position numbers; the type buttons and
 *      the digits field of a cell.
 */
int show_sub(int kind)
{
    build_sub(kind);
    Sub *s = &subs[kind];
    keys_off(s);
    Sub *old = sub_of(fl_set_type_old);
    if (old && old != s && core_tbl) {
        TKdelete(core_tbl, 1, old->objs);
        if (old->kind == 3 && old->buttons[C_PREC].hed.id) {
            TKdelete(core_tbl, 0, &old->fields[C_PREC]);
            TKdelete(core_tbl, 0, &old->buttons[C_PREC]);
        }
    }
    if (kind == 1 || kind == 2) {
        bool col = kind == 1;
        int font = col ? tb_table_wcset.font : tb_table_wlset.font;
        int posi = col ? tb_table_wcset.posi : tb_table_wlset.posi;
        display_set(s, H_FONT, font);
        display_set(s, H_POSI, posi);
        snprintf(s->texts[H_SPAN], 128, "%d", col ? tb_table_wcset.clum : tb_table_wlset.line);
        title_set(s, col ? tb_table_wcset.titl : tb_table_wlset.titl);
        snprintf(s->num1_text, sizeof s->num1_text, "%d", (col ? t_point.nx : t_point.ny) + 1);
    } else {
        display_set(s, C_FONT, tb_table_wdset.font);
        display_set(s, C_POSI, tb_table_wdset.posi);
        display_set(s, C_MODE, tb_table_wdset.mode);
        snprintf(s->texts[C_CHARS], 128, "%d", tb_table_wdset.clum);
        snprintf(s->texts[C_PREC], 128, "%d", tb_table_wdset.prec);
        snprintf(s->texts[C_CELLW], 128, "%d", tb_table_sub2_table.cset[t_point.nx].clum);
        snprintf(s->texts[C_CELLH], 128, "%d", tb_table_sub2_table.lset[t_point.ny].line);
        snprintf(s->num1_text, sizeof s->num1_text, "%d", t_point.ny + 1);
        snprintf(s->num2_text, sizeof s->num2_text, "%d", t_point.nx + 1);
    }
    fl_set_type_new = kind;
    if (core_tbl) {
        if (old == s)
            TKdisplay(core_tbl, 1, s->objs);
        else
            TKentry(core_tbl, 1, s->objs);
    }
    if (kind == 3) {
        for (int t = 0; t < 9; t++) {
            s->types[t].flg = t == tb_table_wdset.type ? 1 : 0;
            redraw(&s->types[t].hed);
        }
        digits_field(s, float_type(tb_table_wdset.type));
    }
    return 0;
}

/* The cancel copies from the selected heading or cell. */
void cancel_copy(void)
{
    Kttable *t = &tb_table_sub2_table;
    if (t_point.type == 1 && t_point.nx >= 0)
        tb_table_wcset = t->cset[t_point.nx];
    else if (t_point.type == 2 && t_point.ny >= 0)
        tb_table_wlset = t->lset[t_point.ny];
    else if (t_point.type == 3 && t_point.nx >= 0 && t_point.ny >= 0)
        tb_table_wdset = t->dset[(long long)t_point.ny * tb_table_ccnt_new + t_point.nx];
}

/* Locates the part under a preview pixel (not a hit test: a point left
   of the columns or above the rows gives the heading band). */
void locate(int x, int y, T_POINT *pt)
{
    const Kttable *t = &tb_table_sub2_table;
    long long cmin = 10 + (long long)t->ltc * t->mw, lmin = 10 + (long long)t->ctc * t->mh;
    if (x < cmin) {
        pt->x = 10;
        pt->w = t->ltc * t->mw;
        pt->nx = -1;
    } else {
        long long left = cmin;
        int i = 0;
        for (; t->cset[i].clum != -1; i++) {
            long long w = (long long)t->cset[i].clum * t->mw;
            if (x < left + w || t->cset[i + 1].clum == -1)
                break;
            left += w;
        }
        pt->x = (int)left;
        pt->w = t->cset[i].clum * t->mw;
        pt->nx = i;
    }
    if (y < lmin) {
        pt->y = 10;
        pt->h = t->ctc * t->mh;
        pt->ny = -1;
    } else {
        long long top = lmin;
        int j = 0;
        for (; t->lset[j].line != -1; j++) {
            long long h = (long long)t->lset[j].line * t->mh;
            if (y < top + h || t->lset[j + 1].line == -1)
                break;
            top += h;
        }
        pt->y = (int)top;
        pt->h = t->lset[j].line * t->mh;
        pt->ny = j;
    }
}

/* The box over the selection: 3 pixels in from a column's or row's
   edge, 1 when there is no heading band on that side. */
void place_box(void)
{
    int ltc = (int)strtol(pe_table_panel.built->texts[TB_LTC], NULL, 10);
    int ctc = (int)strtol(pe_table_panel.built->texts[TB_CTC], NULL, 10);
    tb_table_box.x = t_point.x + (t_point.nx >= 0 ? (ltc > 0 ? 3 : 1) : 0);
    tb_table_box.y = t_point.y + (t_point.ny >= 0 ? (ctc > 0 ? 3 : 1) : 0);
    tb_table_box.w = t_point.w;
    tb_table_box.h = t_point.h;
    if (core_tbl2) {
        if (tb_table_box.hed.id)
            TKdelete(core_tbl2, 0, &tb_table_box);
        TKentry(core_tbl2, 0, &tb_table_box);
    }
}

/* The preview's size and the sliders' lengths from the preview table. */
void size_preview(bool keep)
{
    Kttable *t = &tb_table_sub2_table;
    prev_w = t->vw * t->mw + 24;
    prev_h = t->vh * t->mh + 24;
    prev_point.w = prev_w;
    prev_point.h = prev_h;
    int vl = 296 * 100 / prev_h, hl = 721 * 100 / prev_w;
    vbar.bl = vl >= 100 ? 100 : vl;
    hbar.bl = hl >= 100 ? 100 : hl;
    if (vl >= 100 || !keep) {
        vbar.bp = 0;
        prev_y = 0;
    }
    if (hl >= 100 || !keep) {
        hbar.bp = 0;
        prev_x = 0;
    }
    if (vbar.bp > 100 - vbar.bl)
        vbar.bp = 100 - vbar.bl;
    if (hbar.bp > 100 - hbar.bl)
        hbar.bp = 100 - hbar.bl;
    prev_inf.wx = prev_x;
    prev_inf.wy = prev_y;
    prev_inf.ww = prev_w;
    prev_inf.wh = prev_h;
}

/* The preview fits the X server's window size limit. */
bool preview_fits(void)
{
    const Kttable *t = &tb_table_sub2_table;
    long long w = (long long)t->vw * t->mw + 24, h = (long long)t->vh * t->mh + 24;
    if (w <= TB_PREVIEW_MAX && h <= TB_PREVIEW_MAX)
        return true;
    pr_err_message(core_tbl ? core_tbl : core, NULL, bf_error_msg1);
    return false;
}

/* The screen change over the main panel while the window is open. */
void change_on(void)
{
    if (fl_open_change || !core)
        return;
    fl_open_change = 1;
    pr_crt_change_on(core, kGray);
}

void change_off(void)
{
    if (!fl_open_change)
        return;
    fl_open_change = 0;
    if (core)
        pr_crt_change_off(core);
}

}  // namespace

/*
 * pr_table_ichiran_on --
 *      データ属性設定, on release: the counts checked and the preview
 *      rebuilt, the main panel masked, the window opened with the preview
 *      of the whole table.  Results: 0, the failure of the count check,
 *      or -1 when a window cannot be opened or the preview would pass
 *      the X server's size limit.
 */
int pr_table_ichiran_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || core_tbl)
        return 0;
    if (button) {
        button->flg = 0;
        if (core && button->hed.id)
            TKdisplay(core, 0, button);
    }
    int r = pr_table_set();
    if (r != 0)
        return r;
    if (!preview_fits())
        return -1;
    pr_keyin_off();
    pr_all_button_off(core, tb_table_button);
    change_on();
    size_preview(true);
    pr_window_center(root, &outer_inf);
    core_tbl = TKopen(root, core ? core->kit : 0, &outer_inf);
    core_tbl1 = core_tbl ? TKopen(root, core_tbl->kit, &view_inf) : NULL;
    core_tbl2 = core_tbl1 ? TKopen(root, core_tbl1->kit, &prev_inf) : NULL;
    if (!core_tbl2) {
        for (Ktcore **k : {&core_tbl1, &core_tbl})
            if (*k) {
                TKclose(*k);
                *k = NULL;
            }
        printf("## window not open !! ##\n");
        fflush(stdout);
        change_off();
        return -1;
    }
    fl_set_type_new = fl_set_type_old = -1;
    TKnotify(core_tbl, KEXIT, (KTfunc)pr_table_ichiran_exit);
    TKentry(core_tbl, 1, outer_objs);
    TKentry(core_tbl2, 1, prev_objs);
    return 0;
}

int pr_table_ichiran_exit(Ktcore *c)
{
    (void)c;
    pr_table_close();
    return 0;
}

/*
 * pr_table_close --
 *      The window closes: its bulk dialog closes as by 中止, the work copy
 *      takes the preview, the preview's objects leave, the sub-panel goes
 *      and the screen change ends.
 */
int pr_table_close(void)
{
    /* the bulk dialog never outlives the window (nor keeps its grab) */
    if (core_tbl3)
        pr_table_diag_btn_no_on(core_tbl3, NULL, 5, 256, 0, 0);
    pr_table_work_cpy(&tb_table_sub2_table, &tb_table_w_table);
    tb_table_ccnt_w = tb_table_ccnt_new;
    tb_table_lcnt_w = tb_table_lcnt_new;
    if (core_tbl2)
        TKdelete(core_tbl2, 1, prev_objs);
    tb_table_box.x = tb_table_box.y = -1000;
    keys_off(sub_of(fl_set_type_new));
    Sub *s = sub_of(fl_set_type_new);
    if (s && core_tbl) {
        TKdelete(core_tbl, 1, s->objs);
        if (s->kind == 3 && s->buttons[C_PREC].hed.id) {
            TKdelete(core_tbl, 0, &s->fields[C_PREC]);
            TKdelete(core_tbl, 0, &s->buttons[C_PREC]);
        }
    }
    fl_set_type_new = fl_set_type_old = -1;
    change_off();
    if (core_tbl2)
        TKclose(core_tbl2);
    if (core_tbl1)
        TKclose(core_tbl1);
    core_tbl2 = core_tbl1 = NULL;
    core_tbl = NULL;
    return 0;
}

/*
 * pe_table_attr_hide --
 *      propedit is hidden: an open data-attribute window closes as on its
 *      close request, with its bulk dialog.
 */
int pe_table_attr_hide(void)
{
    Ktcore *outer = core_tbl;
    if (!outer)
        return 0;
    pr_table_close();
    TKclose(outer);
    return 0;
}

int pr_table_dataset_sbar1(Ktcore *c, int bp, Ktsbar *sbar)
{
    (void)c;
    sbar->bp = bp;
    prev_y = -(int)(((long long)prev_h * bp + 50) / 100);
    prev_inf.wy = prev_y;
    if (core_tbl2)
        TKchginf(core_tbl2, &prev_inf);
    return 0;
}

int pr_table_dataset_sbar2(Ktcore *c, int bp, Ktsbar *sbar)
{
    (void)c;
    sbar->bp = bp;
    prev_x = -(int)(((long long)prev_w * bp + 50) / 100);
    prev_inf.wx = prev_x;
    if (core_tbl2)
        TKchginf(core_tbl2, &prev_inf);
    return 0;
}

int pe_table_hit(int x, int y, T_POINT *pt)
{
    const Kttable *t = &tb_table_sub2_table;
    if (!t->cset || !t->lset)
        return 0;
    long long cmin = 10 + (long long)t->ltc * t->mw;
    long long cmax = 10 + ((long long)t->ltc + pe_table_col_sum(t)) * t->mw;
    long long lmin = 10 + (long long)t->ctc * t->mh;
    long long lmax = 10 + ((long long)t->ctc + pe_table_row_sum(t)) * t->mh;
    int kind = 0;
    if (cmin <= x && x < cmax && 9 < y && y < lmin)
        kind = 1;
    else if (9 < x && x < cmin && lmin <= y && y < lmax)
        kind = 2;
    else if (cmin <= x && x < cmax && lmin <= y && y < lmax)
        kind = 3;
    if (kind) {
        locate(x, y, pt);
        pt->type = kind;
    }
    return kind;
}

/*
 * pr_table_sub2_point --
 *      A press in the preview selects the column heading, row heading or
 *      cell under it: box placed, cancel copy taken, sub-panel shown.
 *      The corner, the margin and beyond the table select nothing.
 */
int pr_table_sub2_point(Ktcore *c, int x, int y, int event, Ktpoit *area)
{
    (void)c;
    (void)area;
    if (event != 4)
        return 0;
    T_POINT pt = t_point;
    int kind = pe_table_hit(x, y, &pt);
    if (!kind)
        return 0;
    t_point = pt;
    place_box();
    keys_off(sub_of(fl_set_type_new));
    cancel_copy();
    show_sub(kind);
    fl_set_type_old = fl_set_type_new;
    return 0;
}

/*
 * pr_table_window_resize --
 *      After a commit: the preview's geometry, window and sliders again,
 *      the selection located at its old top-left pixel, the box placed.
 */
int pr_table_window_resize(void)
{
    Kttable *t = &tb_table_sub2_table;
    if (core_tbl2) {
        TKerase(core_tbl2, 0, t);
        TKdelete(core_tbl2, 0, &tb_table_box);
        TKdelete(core_tbl2, 0, &prev_point);
    }
    long long vw = t->ltc + pe_table_col_sum(t), vh = t->ctc + pe_table_row_sum(t);
    t->vw = vw > 0x7fffffff ? 0x7fffffff : (int)vw;
    t->vh = vh > 0x7fffffff ? 0x7fffffff : (int)vh;
    size_preview(true);
    int type = t_point.type;
    locate(t_point.x, t_point.y, &t_point);
    t_point.type = type;
    if (core_tbl2) {
        TKchginf(core_tbl2, &prev_inf);
        TKdisplay(core_tbl2, 0, t);
        TKentry(core_tbl2, 0, &prev_point);
    }
    place_box();
    if (core_tbl)
        TKdisplay(core_tbl, 1, outer_objs);
    return 0;
}

/*
 * The commits.  Each checks its integers first (a refusal shows its
 * error, gives the field the keys and stores nothing more), then stores
 * into the selected heading or cell of the preview copy; a display whose
 * text its table lacks keeps the value; a title is taken from the field
 * only when it was edited, so a title longer than the field stays whole.
 */
namespace {

/* A heading's commit: the span checked, below 1 stored as 1; the title
   only when edited; font and position from the displays. */
template <typename T> int heading_commit(Sub *s, T *h, int T::*span)
{
    if (!checked(s, H_SPAN))
        return -1;
    keys_off(s);
    int v = field_int(s, H_SPAN);
    if (v < 1) {
        v = 1;
        set_int(s, H_SPAN, 1);
    }
    h->*span = v;
    if (strcmp(s->texts[H_TITL], s->shown_titl) != 0)
        snprintf(h->titl, TB_TITLE_SLOT, "%s", s->texts[H_TITL]);
    h->font = display_value(s, H_FONT, h->font);
    h->posi = display_value(s, H_POSI, h->posi);
    return 0;
}

}  // namespace

int pr_table_retu_kakutei(void)
{
    if (t_point.nx < 0 || !subs[1].built)
        return -1;
    return heading_commit(&subs[1], &tb_table_sub2_table.cset[t_point.nx], &Ktcset::clum);
}

int pr_table_gyou_kakutei(void)
{
    if (t_point.ny < 0 || !subs[2].built)
        return -1;
    return heading_commit(&subs[2], &tb_table_sub2_table.lset[t_point.ny], &Ktlset::line);
}

int pr_table_data_kakutei(void)
{
    Sub *s = &subs[3];
    if (t_point.nx < 0 || t_point.ny < 0 || !s->built)
        return -1;
    Kttable *t = &tb_table_sub2_table;
    Ktdset *d = &t->dset[(long long)t_point.ny * tb_table_ccnt_new + t_point.nx];
    if (!checked(s, C_CHARS))
        return -1;
    d->clum = field_int(s, C_CHARS) < 0 ? 0 : field_int(s, C_CHARS);
    if (!checked(s, C_PREC))
        return -1;
    d->prec = field_int(s, C_PREC) < 0 ? 0 : field_int(s, C_PREC);
    if (!checked(s, C_CELLW))
        return -1;
    t->cset[t_point.nx].clum = field_int(s, C_CELLW) < 1 ? 1 : field_int(s, C_CELLW);
    if (!checked(s, C_CELLH))
        return -1;
    t->lset[t_point.ny].line = field_int(s, C_CELLH) < 1 ? 1 : field_int(s, C_CELLH);
    keys_off(s);
    d->font = display_value(s, C_FONT, d->font);
    d->posi = display_value(s, C_POSI, d->posi);
    d->mode = display_value(s, C_MODE, d->mode);
    d->type = -1;
    for (int k = 0; k < 9; k++)
        if (s->types[k].flg == 1)
            d->type = k;
    pr_table_void_data_set(&d->data, d->type);
    return 0;
}

int pe_table_sub_show(void)
{
    cancel_copy();
    return fl_set_type_new > 0 ? show_sub(fl_set_type_new) : 0;
}

Ktbutn **pe_table_sub_buttons(int kind)
{
    build_sub(kind);
    return subs[kind].button_list;
}

char *pe_table_sub_text(int kind, int row)
{
    build_sub(kind);
    return subs[kind].texts[row];
}

Ktobj *pe_table_sub_field(int kind, int row)
{
    build_sub(kind);
    return &subs[kind].fields[row].hed;
}

PE_CHOICE *pe_table_sub_choice(int kind, int row)
{
    build_sub(kind);
    Sub *s = &subs[kind];
    return row >= 0 && row < s->n && s->rows[row].form == F_CHOICE ? &s->choices[row] : NULL;
}

Ktbutn *pe_table_type_button(int type)
{
    build_sub(3);
    return type >= 0 && type < 9 ? &subs[3].types[type] : NULL;
}

namespace {

/* 確定 and 取消 of a sub-panel, on release. */
int sub_push(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    int row = 0;
    Sub *s = owner(b, &row);
    if (type != 5 || !s)
        return 0;
    bool commit = (s->kind == 3 ? row == C_COMMIT : row == H_COMMIT);
    if (!commit) {
        keys_off(s);
        return show_sub(s->kind);
    }
    int r = s->kind == 1 ? pr_table_retu_kakutei()
            : s->kind == 2 ? pr_table_gyou_kakutei() : pr_table_data_kakutei();
    if (r != 0)
        return 0;
    pr_table_window_resize();
    return pe_table_sub_show();
}

int sub_bulk_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    int row = 0;
    Sub *s = owner(b, &row);
    if (type != 5 || !s)
        return 0;
    keys_off(NULL);
    int r = pe_table_bulk_open(s->rows[row].menu);
    if (r != 0 && s->kind != 3) {
        b->flg = 0;
        redraw(&b->hed);
    }
    return r;
}

int sub_bulk_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    b->flg = 1;
    redraw(&b->hed);
    return 0;
}

}  // namespace

int pr_keyin_button_on_tbl(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    int row = 0;
    Sub *s = owner(b, &row);
    if (!s)
        return 0;
    pr_other_button_off(c, s->button_list, b);
    if (pt_keyin_tbl && pt_keyin_tbl != &s->fields[row].hed && c)
        TKkeyoff(c);
    pt_keyin_button_tbl = b;
    pt_keyin_tbl = &s->fields[row].hed;
    if (c && s->fields[row].hed.id)
        TKkeysw(c, &s->fields[row].hed, 1, 0, 0);
    return 0;
}

int pr_keyin_button_off_tbl(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)b;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    if (c)
        TKkeyoff(c);
    pt_keyin_tbl = NULL;
    pt_keyin_button_tbl = NULL;
    return 0;
}

int pr_keyin_start_tbl(Ktcore *c, Ktitext *f)
{
    int row = 0;
    Sub *s = owner(f, &row);
    if (!s)
        return 0;
    Ktbutn *b = &s->buttons[row];
    b->flg = 1;
    redraw(&b->hed);
    pr_other_button_off(c, s->button_list, b);
    pt_keyin_button_tbl = b;
    pt_keyin_tbl = &f->hed;
    return 0;
}

int pr_keyin_end_tbl(Ktcore *c, Ktitext *f, int key)
{
    (void)key;
    int row = 0;
    Sub *s = owner(f, &row);
    if (!s)
        return 0;
    int code = pe_check_text(f->text, &s->check[row]);
    if (code != 0) {
        char *msg = pe_error_text(code);
        if (msg)
            pr_err_message(c, NULL, msg);
        /* the toolkit has ended the entry before asking: start it again */
        pt_keyin_tbl = &f->hed;
        if (c && f->hed.id)
            TKkeysw(c, &f->hed, 1, 0, 0);
        return -1;
    }
    redraw(&f->hed);
    s->buttons[row].flg = 0;
    redraw(&s->buttons[row].hed);
    pt_keyin_tbl = NULL;
    pt_keyin_button_tbl = NULL;
    return 0;
}

/* A type button pressed: the only one on; the digits field only for the
   float types, its text "2" again when a float type is left. */
int pr_table_data_type_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    Sub *s = &subs[3];
    int was = -1;
    for (int k = 0; k < 9; k++)
        if (&s->types[k] != b && s->types[k].flg == 1)
            was = k;
    pr_other_button_off(c, type_list, b);
    keys_off(s);
    int now = (int)b->bid;
    digits_field(s, false);
    if (float_type(was) && !float_type(now))
        snprintf(s->texts[C_PREC], 128, "2");
    if (float_type(now))
        digits_field(s, true);
    return 0;
}

int pr_table_data_type_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    b->flg = 1;
    redraw(&b->hed);
    return 0;
}
