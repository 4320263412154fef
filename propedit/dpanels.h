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

/* Item text. */
extern Ktitext bf_itext;
extern ST_DEFINE tb_itext_mode_str[];
extern Ktrect tb_itext_rect;
extern Kttext tb_itext_input;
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
extern PE_PANEL pe_list_panel;
int pr_list_inf_disp(char *label);
int pr_list_inf_clear(Ktcore *core);
int pr_list_reentry(char *label, FILE *fp);
int pr_list_item_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_list_item_torikeshi_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_list_item_kakutei_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);

/* Field positions shared by the data-field panels' rows. */
enum { ID_INMODE, ID_CONTENT, ID_DSPMODE, ID_FONT, ID_POSI, ID_X, ID_Y, ID_W, ID_H, ID_COLOUR,
       ID_TYPE, ID_PREC, ID_CNT, ID_ID, ID_CALLB, ID_CALLE, ID_LABEL };

#endif
