/*
 * nmenu.h - the new-style menu family: the new-menu panel (nmenu.cpp),
 * the menu-pane editor with its pane list and the propagation of pane
 * labels (pane.cpp).  The family's screens share one current-screen flag:
 * 0 the new-menu panel, 1 the pane editor, 2 the pane item editor.
 */
#ifndef BREVIX_PE_NMENU_H
#define BREVIX_PE_NMENU_H

#include "ppanels.h"

/* ------------------------------------------------------------------ */
/* New-menu panel (nmenu.cpp)                                          */
/* ------------------------------------------------------------------ */

#define PE_NMENU_LABEL 66   /* bytes of the selected-pane display's text */

extern Ktnmenu bf_nmenu;
extern PE_PANEL pe_nmenu_panel;
extern int fl_nmenu_gamen;          /* 0 new menu, 1 pane editor, 2 item editor */
extern Ktcore *nmenu_syousai_core;  /* the property panel the family is shown on */
extern char tb_nmenu_menu_select_txt_dat[PE_NMENU_LABEL];
extern Kttext tb_nmenu_menu_select_txt;
/* The label of the pane the menu opens, whole ("" none); the display
   shows it cut.  Only a pick from the pane list or the new-pane dialog
   changes it. */
extern char tb_nmenu_pane_label[256];
extern Ktbutn bf_nmenu_nmenu_button;        /* the sample button */
extern Ktbutn tb_nmenu_flg_button[2];       /* "表示しない", "表示する" */
extern PE_MASK_TABLE tb_nmenu_mask;

/* Row numbers of the panel's descriptor. */
enum { NM_MODE, NM_MASK, NM_X, NM_Y, NM_W, NM_H, NM_WH, NM_COLOUR, NM_SYM, NM_FONT, NM_ID,
       NM_INIT, NM_EDIT, NM_SELECT, NM_SUBB, NM_SUBE, NM_LABEL, NM_ROWS };

int pr_nmenu_inf_disp(char *label);
int pr_nmenu_inf_clear(Ktcore *core);
int pr_nmenu_reentry(char *label, FILE *fp);
/* Enter (flg 0) or remove (flg 1) the objects of a menu mode. */
int pr_nmenu_mode_ent_del(int mode, int flg);
int pr_nmenu_flg_select_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_nmenu_not_button_off(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
/* The menu's pane label becomes text; its display shows it cut to its
   size and is redrawn. */
void pe_nmenu_select_text(const char *text);
/* The panel's objects entered on core again (after a screen over it). */
void pe_nmenu_reenter(Ktcore *core);

/* ------------------------------------------------------------------ */
/* Menu-pane editor (pane.cpp)                                         */
/* ------------------------------------------------------------------ */

/* One item's text buffers in the buffered form of an item table. */
typedef struct NMENU_ITEM_DATA {
    char sym[513];
    char pane[513];
    char id[161];
} NMENU_ITEM_DATA;

typedef struct NMENU_SELECT_LABEL {
    int  top;           /* first pane shown in the list */
    int  id;            /* selected pane's position, -1 none */
    int  cnt;           /* live panes */
    char str[256];      /* the selected pane's label */
} NMENU_SELECT_LABEL;

/* The working pane and its title flag. */
typedef struct PE_MPANE_WORK {
    Ktmpane pane;
    int     title;
} PE_MPANE_WORK;

extern PE_MPANE_WORK bf_nmenu_panel_work;
#define bf_nmenu_panel (bf_nmenu_panel_work.pane)
#define fl_nmenu_panel_title (bf_nmenu_panel_work.title)
extern PE_PANEL pe_mpane_panel;
extern NMENU_SELECT_LABEL bf_nmenu_panel_label;
extern Ktmitem *tb_nmenu_item;
extern NMENU_ITEM_DATA *tb_nmenu_item2;
extern int tb_nmenu_item_cnt;
extern Ktlist tb_nmenu_panel_list1;
extern Ktsbar tb_nmenu_panel_sbar1;
extern Ktbutn tb_mpane_back, tb_mpane_delete, tb_mpane_cancel, tb_mpane_register, tb_mpane_new;
extern int pe_mpane_fail_alloc;     /* test hook: the next item-array allocation fails */

/* Row numbers of the pane editor's descriptor. */
enum { MP_TITLE_FLAG, MP_TITLE, MP_W, MP_H, MP_COLOUR, MP_FONT, MP_ITEMS, MP_LABEL, MP_ROWS };

int pr_nmenu_menu_make_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_back_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_del_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_cansel_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_entry_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_new_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_reentry(char *label, FILE *fp, char *path);
int pr_mpane_new_make(char *label);
int pr_mpane_obj_delete(char *label);
int pr_mpane_new_label_set(char *old_label, char *new_label);
int pr_nmenu_inf_panel_disp(char *label);
int pr_nmenu_inf_panel_set(ST_FIL_MPANE *rec);
int pr_mpane_label_cnt(void);
int pr_mpane_buff_clear(void);
int pr_mpane_list_set(Ktlist *list, int top);
int pr_mpane_list_color_set(void);
int pr_mpane_sbar_length_set(Ktsbar *bar);
int pr_mpane_sbar_on(Ktcore *core, int position, Ktsbar *bar);
int pr_mpane_list_on(Ktcore *core, Ktlist *list, int row, int item_id, int event);
int pr_sub_panel_close(int edit_mode);
/* The colour button of the three screens (release). */
int pr_nmenu_color_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
/* The item colour colour editing ended with (the item screen's slot). */
const char *pe_mpane_item_colour(void);

/* ------------------------------------------------------------------ */
/* Pane selection list and new-pane dialog (panelist.cpp)              */
/* ------------------------------------------------------------------ */

extern Ktcore *nmenu_panel_list_core;   /* the open selection list, or NULL */
extern Ktcore *dialog_core;             /* the open new-pane dialog, or NULL */
extern int tb_nmenu_panel_list_top2;
extern Ktlist tb_nmenu_panel_list2;
extern Ktsbar tb_nmenu_panel_sbar2;
extern Ktpanel nmenu_panel_list_pnl, nmenu_new_label_pnl;
extern Ktidata tb_nmenu_new_label_data;
extern char tb_nmenu_new_label_buf[66];
extern Ktbutn tb_mpane_dialog_run, tb_mpane_dialog_cancel;

int pr_mpane_list_open(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_list_point(Ktcore *core, int x, int y, int type, Ktpoit *poit);
int pr_mpane_list_close(Ktcore *core);
int pr_mpane_list_exit(Ktcore *core);
/* Keeps a description on the screen: 0 unchanged, 1 x corrected, 2 y
   corrected, -1 without a description. */
int pr_panel_xy_hosei(Ktpanel *panel);
int pr_mpane_new_label_off(Ktcore *core, Ktidata *field, int code, char *text);
int pr_mpane_dialog_run_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_mpane_dialog_cansel_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x,
                                     int y);
/* A row of the selection list picked (list id 1). */
int pe_mpane_select_pick(Ktcore *core, int row, int item_id, int event);
/* The label a pane-editor "新規" or the new-pane dialog may use: a fresh
   answer, not empty, an identifier and not a live label.  0 or -1. */
int pe_mpane_label_usable(const char *label);

/* Item tables. */
int pr_mitem_cnt_get(Ktmitem *table);
int pr_mitem_malloc(Ktmitem **table, NMENU_ITEM_DATA **buffers, int count);
int pr_mitem_free(Ktmitem **table, NMENU_ITEM_DATA **buffers);
int pr_nmenu_item_copy(Ktmitem *to, Ktmitem *from);

/* ------------------------------------------------------------------ */
/* Pane item editor and pane image (itemedit.cpp)                      */
/* ------------------------------------------------------------------ */

#define PE_MPANE_ITEMS 999  /* items a pane may have */

/* One item of the image. */
typedef struct NMENU_IMAGE_ITEM {
    Ktdata3 sym;            /* the text */
    char    data[256];      /* the text as shown (cut) */
    Ktline  sub1, sub2;     /* a cascade's arrow */
    XPoint  pt1[3], pt2[2];
    Ktbutn  bit;            /* bitmap, blank and column-break cells */
    Ktpoit  point;          /* selects the item (pid: its index) */
    Ktnrect messyu;         /* the mesh over a greyed item */
    int     inside;         /* 0: a column break below the frame */
} NMENU_IMAGE_ITEM;

typedef struct NMENU_IMAGE_DATA {
    Ktrect waku;            /* the frame */
    Ktbutn title;
    NMENU_IMAGE_ITEM *item; /* one per item of the working table */
    int    count;
    Ktmove move;            /* the drag area */
} NMENU_IMAGE_DATA;

extern Ktmitem *tb_nmenu_w_item;
extern NMENU_ITEM_DATA *tb_nmenu_w_item2;
extern int tb_nmenu_item_list_select_id;
extern Ktmitem *bf_nmenu_item;
extern int nmenu_item_type, nmenu_item_flg, fl_item_err_chk;
extern Ktcore *nmenu_canv_core;
extern NMENU_IMAGE_DATA tb_image_data;
extern int fl_nmenu_image_free, tb_item_w;
extern char tb_nmenu_item_cnt_in_dat[8], tb_nmenu_item_sym_in_dat[514],
    tb_nmenu_item_id_in_dat[162], tb_nmenu_item_sub_txt_dat[PE_NMENU_LABEL];

int pr_mpane_item_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_nmenu_item_kakutei_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x,
                                    int y);
int pr_nmenu_item_in_del_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x,
                                   int y);
int pr_nmenu_item_cnt_end(Ktcore *core, Ktitext *field);
int pr_nmenu_item_sym_end(Ktcore *core, Ktidata *field, int code, char *text);
int pr_nmenu_item_id_end(Ktcore *core, Ktidata *field);
int pr_nmenu_item_disp_set(int item);
int pr_nmenu_item_disp_type_change(int type, int flg);
int pr_nmenu_item_select(Ktcore *core, int x, int y, int event, Ktpoit *area);
int pr_nmenu_item_select2(Ktcore *core, int x, int y);
int pr_nmenu_item_tbl_hosei(int count);
int pr_nmenu_item_image_malloc(NMENU_IMAGE_DATA *image, int count);
int pr_nmenu_item_image_free(NMENU_IMAGE_DATA *image);
int pr_nmenu_item_image_make(void);
int pr_nmenu_item_image_entry(Ktcore *panel);
int pr_nmenu_item_image_delete(Ktcore *panel);
int pr_nmenu_item_image_xywh_set(int W, int H, int *cols, int *rows, int *bw, int *wr, int *bh,
                                 int *hr);
int pr_nmenu_item_image_sym_make(Ktmitem *item, NMENU_IMAGE_ITEM *im, int x, int y, int w,
                                 int h);
int pr_nmenu_item_image_sub_make(NMENU_IMAGE_ITEM *im, int x, int y, int w, int h);
int pr_nmenu_item_image_sub_hosei(NMENU_IMAGE_ITEM *im, int a);
int pr_nmenu_item_image_bit_make(Ktmitem *item, NMENU_IMAGE_ITEM *im, int x, int y, int w,
                                 int h);
int pr_nmenu_item_cursor_make(int x, int y, int w, int h);
int pr_nmenu_item_font_size_get(int font);
/* The end of colour editing on the item screen: the selected item takes
   the chosen colour and the image follows; key entry ends. */
int pr_nmenu_item_color_set(void);
/* The sub-pane picked on the item screen becomes the selected item's. */
void pe_item_subpane_set(const char *label);
Ktbutn *pe_item_sub_button(void);
Ktbutn *pe_item_id_button(void);
Ktbutn *pe_item_sym_button(void);
Ktbutn *pe_item_type_toggles(void);     /* the seven type toggles */
Ktbutn *pe_item_flg_toggles(void);      /* "可", "不可" */
Ktbutn *pe_item_controls(void);         /* 戻る, 列挿入, 挿入, 削除, 取消 */
Ktcanv *pe_item_canvas(void);
/* The pane editor's objects entered on core again (after the item
   editor). */
void pe_mpane_reenter(Ktcore *core);

#endif
