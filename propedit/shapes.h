/*
 * shapes.h - the panels of the line, polygon, ruled line, image, raster,
 * box cursor and the new-style rectangle, arc and polygon (linepanel.cpp,
 * keipanel.cpp, imgpanel.cpp, shapepanel.cpp): descriptors, working
 * objects and the particular objects the tests read.
 */
#ifndef BREVIX_PE_SHAPES_H
#define BREVIX_PE_SHAPES_H

#include "choice.h"
#include "propedit.h"
#include "ptedit.h"
#include "rowlist.h"

/* Line (type 3) and polygon (type 7). */
extern Ktline bf_line;
extern Ktpoly bf_poly;
extern int tb_line_sen, tb_line_haba;   /* line kind and width while shown */
extern PE_PTED tb_line_ed, tb_poly_ed;
extern Ktline tb_line_sample;
extern Ktpoly tb_poly_sample;
extern PE_PANEL pe_line_panel, pe_poly_panel;
extern ST_DEFINE tb_line_mode_str[], tb_func_str[], tb_line_kind_str[], tb_poly_mode_str[];
enum { LN_MODE, LN_FUNC, LN_KIND, LN_COLOUR, LN_COUNT, LN_DATA, LN_LABEL, LN_WIDTH };
enum { PL_MODE, PL_FUNC, PL_COLOUR, PL_COUNT, PL_DATA, PL_LABEL };
int pr_line_inf_disp(char *label);
int pr_line_inf_clear(Ktcore *core);
int pr_line_reentry(char *label, FILE *fp);
int pr_poly_inf_disp(char *label);
int pr_poly_inf_clear(Ktcore *core);
int pr_poly_reentry(char *label, FILE *fp);
/* "座標データ" on release: the point list editor opens. */
int pr_line_data_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);

/* Ruled line (type 4) and its spacing list. */
extern Ktkei bf_kei, tb_kei_sample;
extern int tb_kei_sen, tb_kei_haba;
extern char bf_kei_lkankaku[PE_PT_MAX][PE_PT_SIZE];
extern int tb_kei_have;             /* list entries holding spacings */
extern int pe_kei_list_open;        /* 1 while the spacing list is shown */
extern PE_LIST tb_kei_list;
extern PE_PANEL pe_kei_panel;
extern ST_DEFINE tb_kei_mode_str[];
enum { K_MODE, K_FUNC, K_X, K_Y, K_LEN, K_GAP, K_COLOUR, K_COUNT, K_KIND, K_LABEL, K_WIDTH };
int pr_kei_inf_disp(char *label);
int pr_kei_inf_clear(Ktcore *core);
int pr_kei_reentry(char *label, FILE *fp);
/* "確定" of the spacing list. */
int pr_kei_list_confirm(void);

/* Image (type 8), raster (19) and box cursor (10). */
extern Ktimag bf_imag, tb_imag_sample, tb_rast_sample;
extern Ktrast bf_rast;
extern Ktboxc bf_boxc, tb_boxc_sample;
extern Ktsbar tb_rast_vbar, tb_rast_hbar;
extern Ktrect tb_rast_corner, tb_boxc_back;
extern int tb_rast_bars;
extern PE_PANEL pe_imag_panel, pe_rast_panel, pe_boxc_panel;
extern ST_DEFINE tb_imag_mode_str[], tb_rast_mode_str[], tb_boxc_mode_menu_str[];
int pr_imag_inf_disp(char *label);
int pr_imag_inf_clear(Ktcore *core);
int pr_imag_reentry(char *label, FILE *fp);
int pr_rast_inf_disp(char *label);
int pr_rast_inf_clear(Ktcore *core);
int pr_rast_reentry(char *label, FILE *fp);
int pr_boxc_inf_disp(char *label);
int pr_boxc_inf_clear(Ktcore *core);
int pr_boxc_reentry(char *label, FILE *fp);

/* New-style rectangle (50), arc (51) and polygon (52). */
#define PE_TILES 9
extern Ktnrect bf_nrect, tb_nrect_sample;
extern Ktnarc bf_narc, tb_narc_sample;
extern Ktnpoly bf_npoly, tb_npoly_sample;
extern PE_PTED tb_npoly_ed;
extern Ktbutn tb_tile_button[PE_TILES];
extern const int tb_tile_order[PE_TILES];
extern const PE_MENU NRECT_MENU_SET[], NARC_MENU_SET[];
extern PE_PANEL pe_nrect_panel, pe_narc_panel, pe_npoly_panel;
extern ST_DEFINE tb_nshape_mode_str[], tb_narc_amode_str[], tb_nshape_method_str[];
enum { NR_MODE, NR_FUNC, NR_X, NR_Y, NR_W, NR_H, NR_FW, NR_COLOUR, NR_DASH, NR_FMODE, NR_TILE,
       NR_FIXED, NR_PMODE, NR_LABEL };
enum { NA_MODE, NA_FUNC, NA_X, NA_Y, NA_W, NA_H, NA_FW, NA_COLOUR, NA_AS, NA_AE, NA_AMODE,
       NA_DASH, NA_FMODE, NA_TILE, NA_FIXED, NA_PMODE, NA_LABEL };
enum { NP_MODE, NP_FUNC, NP_FW, NP_COLOUR, NP_COUNT, NP_DATA, NP_DASH, NP_FMODE, NP_TILE,
       NP_FIXED, NP_PMODE, NP_LABEL };
int pr_nrect_inf_disp(char *label);
int pr_nrect_inf_clear(Ktcore *core);
int pr_nrect_reentry(char *label, FILE *fp);
int pr_narc_inf_disp(char *label);
int pr_narc_inf_clear(Ktcore *core);
int pr_narc_reentry(char *label, FILE *fp);
int pr_npoly_inf_disp(char *label);
int pr_npoly_inf_clear(Ktcore *core);
int pr_npoly_reentry(char *label, FILE *fp);

/* A refused row keeps its property: its button on, the keys in its
   field (linepanel.cpp). */
void pe_shape_keys(const PE_PANEL *p, int row);

/* Test hook: the next point array a register allocates fails. */
extern int pe_shape_fail_alloc;

#endif
