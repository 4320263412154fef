/*
 * table2.h - the second-form table's panel (table2.cpp), its cell model
 * (cellmodel.cpp) and its cell-attribute window (cellattr.cpp): what the
 * three share.
 *
 * While a second-form table is shown, propedit keeps two owned copies of
 * it: the working table bf_table2, which register writes, and the
 * preview table tb_table2_sub2_table, which the cell-attribute window
 * draws at (30, 30).  Every change of cells, join flags, widths,
 * heights or headings goes into both.  The join flags are read from the
 * preview; the per-cell state array is derived from them and rebuilt
 * whole after every change.
 */
#ifndef BREVIX_PROPEDIT_TABLE2_H
#define BREVIX_PROPEDIT_TABLE2_H

#include "propedit.h"

#include <cstddef>

/* One cell's state in the preview: plain, first cell of a join or
   covered by one, with the drawn box of the cell or of the whole join. */
typedef struct SERU_JYOUTAI {
    int seru_jyoutai;       /* 1 plain, 2 join start, 3 covered; -1 the end record */
    int seru_jyoutai_mae;
    int kaisi_line, kaisi_clum;
    int owari_line, owari_clum;
    int ato_x, ato_y, ato_w, ato_h;
    int kaisi_seruno;       /* 2: itself; 3: the join's first cell */
    int owari_seruno;       /* 2: the join's last cell */
    int kaisi_seruno_mae, owari_seruno_mae, daburi, mae_rjoin, mae_djoin;
} SERU_JYOUTAI;

/* The engine's working object: the record from the table through the
   counts, so that show copies it in one piece.  Only the key-in fields
   bind into it; the owned working table is bf_table2. */
typedef struct T2_WORK {
    Kttable2 table2;
    char     tc[32], bc[32], sc[32];
    char     subb[64], sube[64], subs[64];
    int      flt, fly;
    int      ccnt, lcnt;
} T2_WORK;

/* Rows of the main panel, in button-id order. */
enum { T2_X, T2_Y, T2_WH, T2_MW, T2_MH, T2_VW, T2_VH, T2_LCNT, T2_CCNT, T2_COLOUR, T2_ATTR,
       T2_STAL, T2_STAC, T2_DTYPE, T2_SUBS, T2_SUBB, T2_SUBE, T2_LABEL, T2_ROWS };

#define T2_PREVIEW_X 30
#define T2_PREVIEW_Y 30
#define T2_COUNT_MAX 99999  /* the counts' bound while the limit is off */

/* ------------------------------------------------------------------ */
/* Cell model (cellmodel.cpp)                                          */
/* ------------------------------------------------------------------ */

extern Kttable2 bf_table2, tb_table2_sub2_table;
extern int tb_table2_lcnt_new, tb_table2_ccnt_new, tb_table2_serusu_new;
extern int tb_table2_lcnt_old, tb_table2_ccnt_old, tb_table2_serusu_old;
extern SERU_JYOUTAI *tb_table2_seru_jyoutai;
extern int bf_table2_ato_x, bf_table2_ato_y, bf_table2_ato_w, bf_table2_ato_h;
extern int bf_table2_k_boxc_x, bf_table2_k_boxc_y;
extern int bf_table2_x_limit, bf_table2_y_limit;
extern int fl_table2_ketugou_on, fl_table2_hensyu_on;
extern int fl_table2_seru_type;

/* The allocator of the table2 copies and of register (pr_malloc; tests
   put a failing one in its place). */
extern int (*pe_table2_malloc)(char **ptr, int size, char *tag);

/* Cell kind of (line, clum) by the preview's headings: 1 fixed heading,
   2 moving heading, 3 body. */
int pr_table2_seru_type(int line, int clum);
/* The heading configuration code (1 to 16) of the four counts. */
int pr_table2_midasi_type(int ctl, int mctl, int ltc, int mltc);
/* The drawn box of one cell of the preview into bf_table2_ato_*; in
   join mode (outside a state build) its origin also becomes the rubber
   band's origin.  Results: 0. */
int pr_table2_seru_calc(int line, int clum);
/* The drawn box of the join from (l0, c0) to (l1, c1) into *box. */
void pe_table2_join_box(int l0, int c0, int l1, int c1, int box[4]);
/* Rebuilds the state array from the preview's join flags.  Results: 0,
   or 999 when memory ran out (the old array stays). */
int pr_table2_jyoutai_dataset(void);
/* The selected cell's box (its join's box when covered or a start). */
int pr_table2_boxc_calc(int seruno, int box[4]);
/* Hit test: the row and column under a preview pixel (row 0 / column 0
   beyond the last).  Results: 0. */
int pr_table2_seru_calc2(int x, int y, int *line, int *clum);
/* The drag limits of a join pressed at (line, clum) into
   bf_table2_x_limit and bf_table2_y_limit. */
int pr_table2_midasi_um_check(int line, int clum);
int pr_table2_limit_calc(int mode);
/* The cell region's size: mw x (sum of widths), plus 2 x wh per
   non-empty column group and 10 when any; the same for the height. */
long long pe_table2_region_w(const Kttable2 *t);
long long pe_table2_region_h(const Kttable2 *t);
/* Sums of the width and height lists up to their -1. */
long long pe_table2_width_sum(const Kttable2 *t);
long long pe_table2_height_sum(const Kttable2 *t);
/* A title strip's list from a table's widths (cwd) or heights (lhd):
   each entry in pixels, a heading separator shared by its two sides.
   out holds at least as many entries as the table + 1. */
int pr_table2_title_cwd_set(int *out, const Kttable2 *t);
int pr_table2_title_lhd_set(int *out, const Kttable2 *t);

/* A copy of src resized to nl rows and nc columns (src holds ol x oc):
   widths and heights kept, added ones repeating the old last; cell
   (r, c) a deep copy of old (min(r, ol-1), min(c, oc-1)); rjoin 0 in
   the last column and djoin 0 in the last row.  dst owns everything it
   holds.  Results: 0, or 999 with dst empty. */
int pe_table2_resized(const Kttable2 *src, int ol, int oc, int nl, int nc, Kttable2 *dst);
/* An owned deep copy of src (the end cell included); 0 or 999 with dst
   empty.  pe_table2_release frees what such a copy owns. */
int pe_table2_dup(const Kttable2 *src, int nl, int nc, Kttable2 *dst);
void pe_table2_release(Kttable2 *t);
/* dst becomes src's own copy (colours, check text, data); 0, or 999
   with dst owning only what it got (free it with pe_table2_cell_free).
   pe_table2_cell_free releases a cell's parts, the cell stays. */
int pe_table2_cell_copy(const Ktdtset *src, Ktdtset *dst);
void pe_table2_cell_free(Ktdtset *cell);
/* The preview becomes a copy of the working table at (30, 30), keeping
   its own header.  0 or 999 (the preview as it was). */
int pe_table2_preview_sync(void);

/* The join drag's commit on both tables: cuts (bit 1 columns, 2 rows)
   of the join starting at the start cell, or its dissolving when the
   end cell is the start cell, then the new join flags.  The caller
   rebuilds the state array. */
void pe_table2_join_commit(int sl, int sc, int el, int ec, int cut);
/* New heading counts: join flags across the new boundaries cleared in
   both tables, then the counts stored in both. */
void pe_table2_heading_set(int ctl, int ltc, int mctl, int mltc);

/* ------------------------------------------------------------------ */
/* Main panel (table2.cpp)                                             */
/* ------------------------------------------------------------------ */

extern T2_WORK tb_table2_work;
extern PE_PANEL pe_table2_panel;
extern char **pt_table2_clum_symbol, **pt_table2_line_symbol;
extern int tb_table2_symbol_cnt;    /* entries of each symbol list */
extern int fl_table2_cnt_touch_lhd, fl_table2_cnt_touch_cwd;
extern int tb_table2_flt, tb_table2_fly;
extern char bf_table2_label[128], bf_table2_call1[128], bf_table2_call2[128],
    bf_table2_call3[128];
extern char tb_table2_colour[3][32];    /* tc, bc, sc as the schematic holds them */

int pr_table2_inf_disp(char *label);
int pr_table2_inf_clear(Ktcore *core);
int pr_table2_reentry(char *label, FILE *fp);
int pr_table2_keyin_mae(Ktcore *core, Ktobj *field);
int pr_table2_main_data_chk(Ktcore *core);
int pr_table2_main_color_disp(void);
int pr_table2_symbol_get(ST_FIL_TABLE2 *rec);
int pr_table2_symbol_put(ST_FIL_TABLE2 *rec, int columns, int rows);
int pr_table2_symbol_free(void);
/* Makes sure the symbol lists hold at least n entries each; 0 or 999. */
int pe_table2_symbol_room(int n);
/* Bytes the record library needs to read back a table of lc rows and
   cc columns whose cells are like src's; the largest count of one side
   that fits with the other. */
long long pe_table2_bytes(long long lc, long long cc, const Kttable2 *src);
int pe_table2_fit(long long other, const Kttable2 *src);
/* The main panel's scroll-bar previews: 0 vertical, 1 horizontal. */
Ktsbar *pe_table2_sbar_preview(int which);
/* The main panel's text of a row. */
char *pe_table2_text(int row);
/* The row's field gets the keys after a refusal. */
void pe_table2_focus(int row);
/* The panel's colour setter of the table's three colours: 0 tc, 1 bc,
   2 sc.  0, or -1 for a text the record cannot hold. */
int pe_table2_colour(int which, const char *text);

/* ------------------------------------------------------------------ */
/* Cell-attribute window (cellattr.cpp)                                */
/* ------------------------------------------------------------------ */

/* Positions in the cell settings area's button list; a key-in field
   carries its button's position as its id. */
enum { T2B_JOIN, T2B_ATTR, T2B_HEAD, T2B_COLW, T2B_ROWH, T2B_MODE, T2B_LINES, T2B_DIGITS,
       T2B_IDEC, T2B_LR, T2B_UD, T2B_RULE, T2B_CONTENT, T2B_NEXT, T2B_COLOUR, T2B_CANCEL,
       T2B_COMMIT, T2B_COLBULK, T2B_ROWBULK, T2B_ALLBULK, T2B_EDIT, T2B_MTOP, T2B_MBOTTOM,
       T2B_MRIGHT, T2B_MLEFT, T2B_RSYM, T2B_CSYM, T2B_COUNT };
/* The area's choice menus: display mode, left-right, up-down. */
enum { T2M_MODE, T2M_LR, T2M_UD, T2M_COUNT };
/* The heading sub-panel's buttons. */
enum { T2H_CTL, T2H_LTC, T2H_MCTL, T2H_MLTC, T2H_CANCEL, T2H_BACK, T2H_COUNT };

extern int fl_table2, fl_table2_clic_ok, fl_table2_seru_moni, fl_table2_clic,
    fl_table2_butncell;
extern int bf_table2_seru_line, bf_table2_seru_clum, bf_table2_seru_no;
extern int bf_table2_hyouji, bf_table2_sayuu, bf_table2_jyouge;
extern Ktdtset tmp_dtset;               /* the working cell */
extern Ktboxc tb_table2_sub2_boxc;      /* the cell frame */
extern Kttable2 tb_table2_sub2_clum_title, tb_table2_sub2_line_title;
extern Ktcore *core_table2, *core_table2_view, *core_table2_prev;

int pr_table2_ichiran_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_table2_ichiran_exit(Ktcore *core);
int pr_table2_close(void);
int pr_table2_cell_symbol_kakutei(Ktcore *core, int clum, int line);
/* The area's and the heading sub-panel's objects by position, the
   field that has the keys, the preview area's size and offset, the
   scroll bars (0 vertical, 1 horizontal). */
char *pe_table2_area_text(int pos);
Ktbutn *pe_table2_area_button(int pos);
Ktobj *pe_table2_area_field(int pos);
struct PE_CHOICE *pe_table2_area_choice(int menu);
Ktcore *pe_table2_head_core(void);
Ktbutn *pe_table2_head_button(int i);
char *pe_table2_head_text(int i);
Ktobj *pe_table2_keyin_now(void);
void pe_table2_preview_size(int *w, int *h, int *x, int *y);
Ktsbar *pe_table2_bar(int which);

/* ------------------------------------------------------------------ */
/* Edit operations (t2edit.cpp)                                        */
/* ------------------------------------------------------------------ */

/* A selected area: ct_line rows and ct_clum columns from (top_line,
   top_clum); ct_line -1 whole columns, ct_clum -1 whole rows. */
typedef struct ST_TABLE2_PAST {
    struct ST_TABLE2_PAST *next, *back;
    int top_clum, top_line, ct_clum, ct_line;
} ST_TABLE2_PAST;
typedef struct ST_TABLE2_PAST_HEAD {
    ST_TABLE2_PAST *top, *end;
} ST_TABLE2_PAST_HEAD;
/* One cell of the copy buffer: its offset in the copied block, its copy. */
typedef struct ST_TABLE2_COPY {
    int x, y;
    Ktdtset cell;
} ST_TABLE2_COPY;

extern ST_TABLE2_PAST_HEAD tb_table2_past;
extern ST_Q_HEAD tb_table2_copy_head;
/* Empty the copied cells. */
void pe_table2_copy_clear(void);
extern int fl_select_title, fl_select_cell;
extern Ktcore *core_table2_add_select;
extern int id_select_clum, id_select_line, tb_table2_edit_add_count_in_dat;

/* Pure operations on one table of lc rows and cc columns.  Each builds
   dst as a new owned table (the other fields copied from src) and
   returns 0, or 999 with dst empty and src untouched. */
/* Rows (columns) whose mark is non-zero leave; heading counts follow;
   the new last column loses rjoin, the new last row djoin. */
int pe_table2_table_delete(const Kttable2 *src, int lc, int cc, const char *drow,
                           const char *dcol, Kttable2 *dst);
/* count rows (rows 1) or columns inserted before (after 0) or after the
   item id, from its sizes and cells (inherit 1) or from the built-in
   default table's; join flags and heading counts as the insert rules. */
int pe_table2_table_insert(const Kttable2 *src, int lc, int cc, int rows, int id, int after,
                           int count, int inherit, Kttable2 *dst);
/* Every cell (line, clum) of t (cc columns) with sel[line * cc + clum]
   non-zero becomes a copy of from, keeping its own rjoin and djoin. */
int pe_table2_cells_paste(Kttable2 *t, long long cells, const char *sel, const Ktdtset *from);
/* Symbol lists of n entries: marked entries removed (the rest moved
   down, "" after them); count "" entries made at b (the last count
   dropped).  0, or 999 with the list as it was. */
int pe_table2_symbols_delete(char **list, int n, const char *marks, int cnt);
int pe_table2_symbols_insert(char **list, int n, int b, int count);
/* Whether count more rows (rows 1) or columns fit the limit and the
   record beside the other count: 0, 1 for a count below 1, 2 for too
   many. */
int pe_table2_insert_check(long long count, int rows);

/* The window's edit mode: selection through the preview and the strips,
   the four edit buttons and the insert dialog. */
int pr_table2_select_cell_disp(Ktcore *c, Kttable2 *table, int sx, int sy, int ex, int ey);
int pr_table2_past_clear(Ktcore *c);
int pr_table2_clum_get(Kttable2 *strip, int x);
int pr_table2_line_get(Kttable2 *strip, int y);
int pr_table2_cell_point(Kttable2 *table, int clum, int line, int *x, int *y, int *w, int *h);
int pr_table2_select_cell_clic(Ktcore *c, int x, int y, int type, Ktpoit *p);
int pr_table2_select_cell_move(Ktcore *c, int x, int y, Ktmove *m);
int pr_table2_joint_cell_check(Kttable2 *table, int *sx, int *sy, int *ex, int *ey);
int pr_table2_edit_table_add(Ktcore *c, int rows, int id, int after, int count, int inherit);
int pr_table2_edit_add(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int pr_table2_edit_delete(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int pr_table2_edit_copy(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int pr_table2_edit_paste(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int pr_table2_edit_buttn_chg(Ktcore *c, int mode);
int pr_table2_cell_free(Ktdtset *cell);
/* The window opens (edit buttons, strip regions) and closes (selection,
   regions, dialog gone); a mode change clears the selection (edit 1
   enables the edit buttons, 0 disables them). */
void pe_table2_edit_open(void);
void pe_table2_edit_close(void);
void pe_table2_edit_mode(int edit);
/* The strips' regions sized from the preview, and taken out of / put
   back into the preview area with the preview's objects. */
void pe_table2_strip_regions_set(void);
void pe_table2_strip_regions(int enter);
/* What tests reach: an edit button (0 add, 1 delete, 2 copy, 3 paste),
   the insert dialog's toggles (0 before, 1 after, 2 inherit), its count
   text, 実行 and 取消 (3, 4 as buttons), the selection box of a cell. */
Ktbutn *pe_table2_edit_button(int i);
Ktbutn *pe_table2_add_button(int i);
char *pe_table2_add_count_text(void);
Ktobj *pe_table2_add_count_field(void);
Ktboxc *pe_table2_select_box(int line, int clum);
extern char kT2eNoCopySel[], kT2eNoCopied[], kT2eNoPasteSel[], kT2eDelAll[], kT2eDelNone[],
    kT2eAddOne[], kT2eAddMin[], kT2eAddMax[];

/* The window's preview after its table changed size (cellattr.cpp):
   objects out; then the strips made again, the layout redone, the
   objects entered again. */
void pe_table2_preview_out(void);
int pe_table2_preview_renew(void);

/* ------------------------------------------------------------------ */
/* Cell sub-panels: rules and decoration, display content, next cell   */
/* (cellsub.cpp)                                                       */
/* ------------------------------------------------------------------ */

/* The key lists of the part that has the keys. */
typedef struct PE_T2KEYS {
    Ktcore *core;
    Ktbutn **buttons;       /* NULL-ended */
    Ktobj **keyins;         /* by id, tb_nop where a button has no field */
    ST_KEYIN_CHK *check;    /* by id */
    int n;
} PE_T2KEYS;

/* 1 when a cell was clicked while a sub-panel was open (cellattr.cpp). */
extern int fl_table2_seru_clic;
/* Pending choices of the sub-panels, 100 unchanged. */
extern int bf_table2_tatekei, bf_table2_yokokei, bf_table2_sya, fl_seru_syusyoku;
extern int bf_table2_font, bf_table2_sounyu, bf_table2_tugi_mode;
extern int fl_data_type, fl_data_type1, fl_data_type2, fl_limit_check;

/* The area's key entry, shared with the sub-panels (cellattr.cpp). */
int pr_table2_keyin_button_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int pr_table2_keyin_button_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int pr_table2_keyin_start(Ktcore *c, Ktitext *f);
int pr_table2_keyin_check(Ktcore *c, Ktitext *f, int key);
void pe_table2_keys_off(void);
/* The field of id in the current part gets its button and the keys. */
void pe_table2_refocus(int id);
int pr_table2_seru_disp(void);
/* The area's buttons released, but the mode buttons. */
void pe_table2_area_release(void);
/* The main panel's rule samples: 0 vertical, 1 to 3 horizontal
   (table2.cpp). */
Ktline *pe_table2_rule_sample(int which);

/* The lists of the open sub-panel named by fl_set_type_new: 0, or -1. */
int pe_t2sub_keys(PE_T2KEYS *k);
/* T2B_RULE, T2B_CONTENT or T2B_NEXT released: its sub-panel opens.
   0, or -1 refused or not opened. */
int pe_t2sub_open(int button);
/* The sub-panels' pending choices back to 100 (a cell click). */
void pe_t2sub_pending_reset(void);
/* A cell clicked while a sub-panel is open: it is filled again. */
int pe_t2sub_clicked(void);
/* Any open sub-panel closes without writing (the window closes). */
void pe_t2sub_close(void);
/* The area's display rows or columns (id) whose text buffer would pass
   the record library's area limit: 3, else 0. */
int pe_t2sub_size_code(int id);
/* A key-in field of the current part ended its entry. */
void pe_t2sub_key_end(int id);
int pr_table2_kei_disp(void);
int pr_table2_hyou_disp(void);
int pr_table2_tugi_disp(void);
int pr_table2_jk_dataset(void);
int pr_table2_prec_ent(void);
int pr_table2_minmax_set(void);
/* What tests reach: the open sub-panel, a key-list button or text of a
   sub-panel (2 rules, 3 content, 4 next) by id, a type or limit toggle
   (10 to 27), a decoration by value, a value field (0 upper, 1 lower,
   2 content, 3 allowed characters), a menu (0 vertical, 1 horizontal,
   2 line, 3 font, 4 insert, 5 next). */
Ktcore *pe_t2sub_core(void);
Ktbutn *pe_t2sub_button(int sub, int id);
char *pe_t2sub_text(int sub, int id);
Ktbutn *pe_t2sub_toggle(int id);
Ktbutn *pe_t2sub_deco(int value);
Ktdata3 *pe_t2sub_value(int k);
struct PE_CHOICE *pe_t2sub_choice(int m);

/* ------------------------------------------------------------------ */
/* Colours (t2colour.cpp) and bulk settings (t2bulk.cpp)               */
/* ------------------------------------------------------------------ */

/* 0: the main panel's colour editing edits the table's three colours;
   1: the cell colour sub-panel's, the working cell's five. */
extern int bf_table2_color_mode;
/* The panel's colour list (both variants), the masters of the running
   variant's slots, and its hooks for colour editing. */
extern ST_COLOR_INF pe_table2_colours[];
extern char *pe_table2_colour_masters[5];
int pe_table2_colour_variant(const PE_PANEL *p);
Ktobj **pe_table2_colour_preview(const PE_PANEL *p, int v, char **work);
int pe_table2_colour_setter(const PE_PANEL *p, int slot, const char *text);
int pe_table2_colour_done(const PE_PANEL *p);
/* 色設定 of the cell settings area, and the end of its colour editing. */
int pr_table2_color2_start(Ktcore *c, Ktbutn *button, int event);
int pr_table2_color2_kakutei(Ktcore *c, Ktbutn *button, int event);
/* A cell clicked while the cell colour sub-panel is open. */
int pe_table2_colour_click(void);
/* The cell colour sub-panel while it is open. */
Ktcore *pe_table2_colour_core(void);

/* The bulk dialog: its items by id (0 all, 1 to 35), the flags of the
   chosen ones, its range (1 column, 2 row, 3 all, 0 none), the template
   and the values taken from the area and the working cell. */
#define T2_BULK_ITEMS 36
extern int fl_table2_diag_button[T2_BULK_ITEMS];
extern int fl_diag;
extern Ktdtset motodtset;
extern int bf_table2_cwd_ikkatu, bf_table2_lhd_ikkatu;
extern int bf_table2_tatesen_syu_ikkatu, bf_table2_tatesen_futosa_ikkatu,
    bf_table2_yokosen_syu_ikkatu, bf_table2_yokosen_futosa_ikkatu, bf_table2_sya_syu_ikkatu,
    bf_table2_sya_futosa_ikkatu;
extern char kT2bTextCol[], kT2bTextBcol[], kT2bTextVc[], kT2bTextHc[], kT2bTextHmdc[];
/* The three bulk toggles (on at release opens the dialog; pressed again
   they stay on), the item toggles, 実行 and 中止. */
int pr_table2_ikkatu_on(Ktcore *c, Ktbutn *button, int event);
int pr_table2_ikkatu_off(Ktcore *c, Ktbutn *button, int event);
int pr_table2_diag_button_on(Ktcore *c, Ktbutn *button, int event);
int pr_table2_diag_button_off(Ktcore *c, Ktbutn *button, int event);
int pr_table2_diag_btn_yes_on(Ktcore *c, Ktbutn *button, int event);
int pr_table2_diag_btn_no_on(Ktcore *c, Ktbutn *button, int event);
/* The chosen items over the column, the row, every cell of both tables. */
int pr_table2_diag_retu_ikkatu(void);
int pr_table2_diag_gyou_ikkatu(void);
int pr_table2_diag_zen_ikkatu(void);
/* Cell cnt of both tables: max and min 0; its text cut to the
   template's display size; its data reset by the template's type (flg 1
   with the template's value).  Results: 0, or 999 when a buffer could
   not be made (that cell keeps its data). */
int pr_table2_ikkatu_minmax_clear(int cnt);
int pr_table2_ikkatu_mojicut(int cnt);
int pr_table2_ikkatu_dataset(int no, int flg);
/* The area's fields checked before a commit or a bulk setting
   (cellattr.cpp): 0, or -1 with the keys in the refused field. */
int pr_table2_seru_data_chk(Ktcore *c);
/* The dialog closes without a change (the window closes). */
void pe_table2_bulk_close(void);
/* What tests reach: the open dialog, an item toggle by id, 実行 (1) or
   中止 (0). */
Ktcore *pe_table2_bulk_core(void);
Ktbutn *pe_table2_bulk_toggle(int id);
Ktbutn *pe_table2_bulk_button(int yes);

#endif
