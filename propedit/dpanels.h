/*
 * dpanels.h - the panels of the item text, the data fields of the three
 * forms, the multi-line text and the list (itext.cpp, datafield.cpp,
 * ntext.cpp, listpanel.cpp, data3.cpp): their descriptors, working
 * objects, content buffers and the objects the tests read.
 */
#ifndef BREVIX_PE_DPANELS_H
#define BREVIX_PE_DPANELS_H

#include "ppanels.h"
#include "dtexts.h"
#include "typedbuf.h"

/* Shared by these panels (panelkit.cpp). */
extern char *const pe_field_colour_default[5];
void pe_obj_redraw(void *obj);              /* drawn again when on the panel */
bool pe_obj_shown(void *obj);               /* on the panel */
void pe_obj_enter(void *obj, int type);     /* entered while type's panel shows */
void pe_obj_remove(void *obj);
void pe_obj_renew(void *obj);               /* erased and drawn again */
int pe_write_by_store(FILE *fp, void *obj, char *label);
void pe_field_colours_fill(ST_COLOR_INF *table, bool deco);
void pe_sample_colours(const PE_PANEL *p, const void *obj);
int pe_sample_setter(const PE_PANEL *p, int slot, const char *text);
void pe_content_press(PE_BUILT *b, int row, Ktobj *field);
void pe_content_begin(Ktcore *c, PE_BUILT *b, int row, Ktobj *field);
int pe_typed_refused(PE_BUILT *b, int row, int type, long long c, long long lines);
void pe_object_take(const PE_PANEL *p, void *obj);

/* Item text. */
extern Ktitext bf_itext;
extern ST_DEFINE tb_itext_mode_str[];
extern Ktrect tb_itext_rect;
extern Kttext &tb_itext_input;
extern Ktline tb_itext_under;
extern PE_PANEL pe_itext_panel;
int pr_itext_inf_disp(char *label);
int pr_itext_inf_clear(Ktcore *core);
int pr_itext_reentry(char *label, FILE *fp);

/* Data field. */
extern Ktidata bf_idata;
extern PE_TYPED bf_idata_buf;
extern ST_DEFINE tb_idata_data_type_str[], tb_idata_inmode_str[], tb_idata_dspmode_str[],
    tb_ichi_mode_str_def[];
extern Ktidata tb_idata_data_in, tb_idata_idata;
extern Ktbutn tb_idata_data_type_array[9];
extern PE_PANEL pe_idata_panel;
int pr_idata_inf_disp(char *label);
int pr_idata_inf_clear(Ktcore *core);
int pr_idata_reentry(char *label, FILE *fp);
/* The content field of the data-field panels in the panel: 1 entered. */
int pe_idata_content_shown(void);

/* Multi-line text. */
extern Ktntext bf_ntext, tb_ntext_ntext;
extern char *pt_ntext_text_disp;
extern Ktsbar tb_ntext_v_sbar, tb_ntext_h_sbar;
extern Kttext tb_ntext_text_disp;
extern Ktbutn tb_ntext_dspmode_array[4];
extern PE_PANEL pe_ntext_panel;
int pr_ntext_inf_disp(char *label);
int pr_ntext_inf_clear(Ktcore *core);
int pr_ntext_reentry(char *label, FILE *fp);

/* List and its item sub-panel. */
#define PE_LIST_ITEMS 512
#define PE_LIST_SLOTS (PE_LIST_ITEMS + 1)
extern Ktlist bf_list;
extern ST_DEFINE tb_list_mode_str[], tb_list_item_type_str[], tb_list_item_posi_str[];
extern char bf_item_sym[PE_LIST_SLOTS][200], bf_item_id[PE_LIST_SLOTS][200];
extern char bf_item_sym_bak[PE_LIST_SLOTS][200], bf_item_id_bak[PE_LIST_SLOTS][200];
extern char bf_item_sym_bak2[PE_LIST_SLOTS][200], bf_item_id_bak2[PE_LIST_SLOTS][200];
extern int now_list_item_cnt, tb_list_item_cnt, before_list_item_cnt, tb_list_item_suu;
extern char tb_list_item_suu_in_dat[16];
extern PE_LIST tb_list_item_list;
extern Ktbutn tb_list_mode_array[3], tb_list_item_count_button;
extern Ktitext tb_list_item_count;
extern int pe_list_item_open;       /* 1 while the item sub-panel is shown */
extern int bf_list_color_mode;      /* colour editing's variant, 0-15 */
int pr_mode_check(int mode);
extern PE_PANEL pe_list_panel;
int pr_list_inf_disp(char *label);
int pr_list_inf_clear(Ktcore *core);
int pr_list_reentry(char *label, FILE *fp);
int pr_list_item_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_list_item_torikeshi_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_list_item_kakutei_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_list_item_sbar(Ktcore *core, int pos, Ktsbar *bar);

/* Third-form data field and its attribute sub-panel. */
extern Ktdata3 bf_data3, tmp_data3, tb_data3_data_in, tb_data3_data3;
extern PE_TYPED bf_data3_buf;
extern ST_DEFINE tb_data3_inmode_str[], tb_data3_posi_str[], tb_data3_sp_str[];
extern char tb_data3_keta_in_dat[8];
extern Ktcore *data3_attr_core;     /* the open attribute sub-panel, NULL */
extern PE_PANEL pe_data3_panel;
int pr_data3_inf_disp(char *label);
int pr_data3_inf_clear(Ktcore *core);
int pr_data3_reentry(char *label, FILE *fp);
int pr_data3_type_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_data3_attrib_kakutei(void);
/* The sub-panel's toggles by group (0 format, 1 integer storage, 2 real
   storage, 3 limits, 4 insert mode, 5 input start, 6 decoration, 7 key-in
   buttons, 8 cancel/back) and its key-in fields (0 decimals, 1 row, 2
   column, 3 width, 4 upper, 5 lower). */
Ktbutn *pe_data3_attr_button(int group, int index);
Ktitext *pe_data3_attr_field(int k);
PE_CHOICE *pe_data3_sp_choice(void);
enum { D3_CONTENT, D3_X, D3_Y, D3_W, D3_H, D3_C, D3_LINE, D3_ID, D3_CALLB, D3_CALLE, D3_LABEL,
       D3_IDEC, D3_CHK, D3_INMODE, D3_DSPMODE, D3_FONT, D3_POSI, D3_COLOUR, D3_ATTR, D3_AUTO };

/* Second-form data field and its two dialogs. */
extern Ktdata2 bf_data2, tmp_data2, tb_data2_data_in, tb_data2_data2;
extern PE_TYPED bf_data2_buf;
extern ST_DEFINE tb_data2_data_mode_str[];
extern char tb_data2_keta_in_dat[8], tb_data2_cposi_in_dat[16];
extern Ktcore *data2_type_core, *data2_disp_core;   /* the open dialogs, NULL */
extern PE_PANEL pe_data2_panel;
int pr_data2_inf_disp(char *label);
int pr_data2_inf_clear(Ktcore *core);
int pr_data2_reentry(char *label, FILE *fp);
int pr_data2_type_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_data2_disp_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
/* The dialogs' toggles: 0 modes, 1 numeric types, 2 classes, 3 the type
   dialog's cancel/confirm, 4 attribute rows (row x 16 + toggle), 5 the
   attribute dialog's cancel/confirm; and the cursor-position field. */
Ktbutn *pe_data2_dialog_button(int group, int index);
Ktidata *pe_data2_cposi_field(void);

/* Field positions shared by the data-field panels' rows. */
enum { ID_INMODE, ID_CONTENT, ID_DSPMODE, ID_FONT, ID_POSI, ID_X, ID_Y, ID_W, ID_H, ID_COLOUR,
       ID_TYPE, ID_PREC, ID_CNT, ID_ID, ID_CALLB, ID_CALLE, ID_LABEL };

#endif
