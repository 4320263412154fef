/*
 * table.h - the table panel (table.cpp), its data-attribute window
 * (tabattr.cpp) and bulk-setting dialog (tabbulk.cpp): what the three
 * share.
 *
 * The headings and cells of a table live in three copies while the panel
 * is in use: the stored record's arrays, the work copy (taken when the
 * panel is shown and when the data-attribute window closes) and the
 * preview copy that the window shows, rebuilt for the requested counts.
 * In the work and preview copies every heading title has a slot of
 * TB_TITLE_SLOT bytes in one block per array; a slot holds a stored
 * title whole.
 */
#ifndef BREVIX_PROPEDIT_TABLE_H
#define BREVIX_PROPEDIT_TABLE_H

#include "propedit.h"

#define TB_TITLE_SLOT   128
#define TB_COUNT_MAX    99999
#define TB_PREVIEW_MAX  32767   /* the X server's window size limit */

/* The working object: the table and the two counts, laid out as in the
   stored record, so that show copies them in one piece. */
typedef struct TB_WORK {
    Kttable table;
    int     ccnt, lcnt;
} TB_WORK;

/* The diagram's colours (the colour targets): texts the samples show. */
enum { TB_C_PANEL, TB_C_LIGHT, TB_C_DARK, TB_C_VRULE, TB_C_HRULE, TB_C_COLHEAD, TB_C_ROWHEAD,
       TB_C_DATA, TB_C_COUNT };

/* Rows of the panel, in button-id order. */
enum { TB_X, TB_Y, TB_MW, TB_MH, TB_VW, TB_VH, TB_LTC, TB_CTC, TB_COLOUR, TB_ATTR, TB_LCNT,
       TB_CCNT, TB_VP, TB_HP, TB_LABEL, TB_SUBB, TB_SUBE, TB_ROWS };

extern TB_WORK tb_table_work;
extern Kttable &bf_table;
extern PE_PANEL pe_table_panel;
extern char tb_table_colour[TB_C_COUNT][32];
extern ST_DEFINE tb_sensyu_str_def[], tb_ichi_mode_str_def[], tb_data_mode_str_def[];
/* The table's font menu is the text font menu of the other panels. */
extern ST_DEFINE tb_text_font_menu_str[];
#define tb_font_str tb_text_font_menu_str
extern Ktbutn **tb_table_button;
extern Ktobj **tb_table_keyin;
extern int *tb_table_flg, *tb_table_default;
extern ST_KEYIN_CHK *tb_table_check;

/* The work copy and the preview copy with their counts. */
extern Kttable tb_table_w_table, tb_table_sub2_table;
extern int tb_table_ccnt_w, tb_table_lcnt_w, tb_table_ccnt_new, tb_table_lcnt_new;

/* The allocator the table's copies and register use (pr_malloc; tests
   put a failing one in its place). */
extern int (*pe_table_malloc)(char **ptr, int size, char *tag);

int pr_table_inf_disp(char *label);
int pr_table_inf_clear(Ktcore *core);
int pr_table_reentry(char *label, FILE *fp);
int pr_table_set(void);
int pr_table_work_cpy(Kttable *src, Kttable *dst);
int pr_table_void_data_set(int **data, int type);
/* Frees the heading and cell arrays of a work or preview copy. */
void pe_table_copy_free(Kttable *t);
/* Bytes the record library needs for a table of lc rows and cc columns
   (64-bit); the largest count of one side that fits with the other. */
long long pe_table_bytes(long long lc, long long cc);
int pe_table_fit(long long other);
/* The span or height sums of a copy's headings. */
long long pe_table_col_sum(const Kttable *t);
long long pe_table_row_sum(const Kttable *t);
/* Sets one diagram colour (a colour target) and redraws the samples. */
int pe_table_colour(int target, const char *text);

/* Data-attribute window (tabattr.cpp). */
typedef struct T_POINT {
    int x, y, w, h;     /* the selected part in preview pixels */
    int nx, ny;         /* column and row index; -1 the heading band */
    int type;           /* 1 column heading, 2 row heading, 3 cell, -1 none */
} T_POINT;

extern T_POINT t_point;
extern Ktcore *core_tbl, *core_tbl1, *core_tbl2;
extern int fl_set_type_new, fl_set_type_old;
extern Ktboxc tb_table_box;
extern Ktcset tb_table_wcset;
extern Ktlset tb_table_wlset;
extern Ktdset tb_table_wdset;

int pr_table_ichiran_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_table_ichiran_exit(Ktcore *core);
int pr_table_close(void);
/* Closes an open window with its dialog when propedit is hidden. */
int pe_table_attr_hide(void);
int pr_table_sub2_point(Ktcore *core, int x, int y, int event, Ktpoit *area);
int pr_table_dataset_sbar1(Ktcore *core, int bp, Ktsbar *sbar);
int pr_table_dataset_sbar2(Ktcore *core, int bp, Ktsbar *sbar);
int pr_table_window_resize(void);
/* Where a preview pixel falls: 1 column heading, 2 row heading, 3 cell,
   0 nothing; the selection it gives in *pt. */
int pe_table_hit(int x, int y, T_POINT *pt);
/* Key entry in the sub-panels: property buttons on and off, a field's
   begin and end (the end checks the text with the field's check row:
   -1 keeps the field after its error panel). */
int pr_keyin_button_on_tbl(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_keyin_button_off_tbl(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_keyin_start_tbl(Ktcore *core, Ktitext *field);
int pr_keyin_end_tbl(Ktcore *core, Ktitext *field, int key);
/* The cell's type buttons: the pressed one the only one on, the digits
   field only for the float types ("2" again when one is left). */
int pr_table_data_type_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_table_data_type_off(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
/* The commits of the three sub-panels: 0, or -1 after a refused field. */
int pr_table_retu_kakutei(void);
int pr_table_gyou_kakutei(void);
int pr_table_data_kakutei(void);
/* Shows the sub-panel of the selection again (after a commit). */
int pe_table_sub_show(void);
/* The sub-panels' buttons, fields and texts (for the bulk dialog and
   tests): kind 1 column heading, 2 row heading, 3 cell. */
Ktbutn **pe_table_sub_buttons(int kind);
char *pe_table_sub_text(int kind, int row);
Ktobj *pe_table_sub_field(int kind, int row);
Ktbutn *pe_table_type_button(int type);
struct PE_CHOICE *pe_table_sub_choice(int kind, int row);

/* Bulk-setting dialog (tabbulk.cpp). */
extern int fl_ikkatu, fl_table_btn_cnt;
extern Ktcore *core_tbl3;
int pe_table_bulk_open(int scope);
int pr_table_ikkatu_flg_get(int kind);
int pr_table_diag_btn_yes_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_table_diag_btn_no_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_table_cset_cpy(Ktcset *all, Ktcset *from, int bits);
int pr_table_lset_cpy(Ktlset *all, Ktlset *from, int bits);
int pr_table_dset_cpy(Ktcset *cset, Ktlset *lset, Ktdset *all, Ktdset *from, int scope, int bits);
/* The dialog's attribute toggles of a kind (0 columns, 1 rows, 2
   cells), "全項目" first, NULL-ended. */
Ktbutn **pe_table_bulk_toggles(int kind);

#endif
