/*
 * ppanels.h - the panels of the window, button, scroll bar, text, input,
 * pointer area, move area, canvas and pop-up menu (window.cpp,
 * controls.cpp, textpanel.cpp, menupanel.cpp): their descriptors, working
 * objects and the named views of what the engine built for them.
 */
#ifndef BREVIX_PE_PPANELS_H
#define BREVIX_PE_PPANELS_H

#include "choice.h"
#include "propedit.h"
#include "rowlist.h"
#include "texts.h"
#include "ptexts.h"

#include <cstddef>

/* Check rows the descriptors share. */
constexpr ST_KEYIN_CHK PE_CHK_INT = {0, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK PE_CHK_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK PE_CHK_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
constexpr ST_KEYIN_CHK PE_CHK_CALL = {5, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK PE_CHK_ANY = {9, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK PE_CHK_LABEL = {4, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK PE_CHK_NONE = {-1, 0, NULL, 0, 0, 0};

/* Rows: a number field bound to an int of the object; a text bound to a
   char array of the record (item text of cols columns, or a data field
   dw wide); a choice; a push button; the shared label. */
#define PE_INT(text, bx, by, bw, fx, fy, chk, def, T, m)                                           \
    {text, bx, by, bw, PE_F_KEYIN, fx, fy, 4, 0, chk, def, (int)offsetof(T, m), -1}
#define PE_TXT(text, by, fx, fy, cols, kind, chk, R, field, T, ptr)                                \
    {text, 20, by, 150, PE_F_TEXT, fx, fy, cols, kind, chk, 0, -1, -1, (int)offsetof(R, field),    \
     (int)sizeof(((R *)0)->field), (int)offsetof(T, ptr)}
#define PE_DTXT(text, by, fx, fy, cols, kind, chk, R, field, T, ptr, dw, dtype)                    \
    {text, 20, by, 150, PE_F_TEXT, fx, fy, cols, kind, chk, 0, -1, -1, (int)offsetof(R, field),    \
     (int)sizeof(((R *)0)->field), (int)offsetof(T, ptr), dw, dtype}
#define PE_CHO(text, by, fy, menu, def) {text, 20, by, 150, PE_F_CHOICE, 200, fy, 24, -1, PE_CHK_NONE, def, -1, menu}
#define PE_BTN(text, bx, by, bw) {text, bx, by, bw, PE_F_NONE, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1}
#define PE_COL(text, by) {text, 20, by, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1}
#define PE_LBL(by, fy) {kLabelName, 20, by, 150, PE_F_LABEL, 200, fy, 32, 4, PE_CHK_LABEL, 0, -1, -1}
#define PE_LBL66(by, fx, fy)                                                                       \
    {kLabelName, 20, by, 150, PE_F_LABEL, fx, fy, 32, 4, PE_CHK_LABEL, 0, -1, -1, 0, 66, 0}

/* Value tables. */
extern ST_DEFINE tb_font_menu_str[], tb_text_font_menu_str[];
extern ST_DEFINE tb_button_mode_str[];
extern ST_DEFINE tb_sbar_mode_str[], tb_sbar_bmode_str[], tb_sbar_kmode_str[];
extern ST_DEFINE tb_text_mode_str[], tb_input_mode_str[];
extern ST_DEFINE tb_window_panel_mode_str[], tb_window_tiflg_mode_str[];
extern ST_DEFINE tb_cursor_def[];
extern PE_MASK_TABLE tb_poit_mode, tb_move_mode, tb_mask_mode;
#define tb_poit_mode_str (tb_poit_mode.table)
#define tb_move_mode_str (tb_move_mode.table)
#define tb_mask_mode_str (tb_mask_mode.table)

/* Working objects. */
extern Ktpanel bf_window;
extern Ktbutn bf_button;
extern Ktsbar bf_sbar;
extern Kttext bf_text;
extern Ktinput bf_input;
extern Ktpoit bf_poit;
extern Ktmove bf_move;
extern Ktcanv bf_canv;
extern Ktmenu bf_menu;
extern int bf_scroll_mode;
extern char *bf_text_disp_str;
extern char bf_kvabl[64], bf_kmesg[64], bf_kkey[64], bf_kevnt[64], bf_kxev[64], bf_kexit[64];

extern PE_PANEL pe_window_panel, pe_button_panel, pe_sbar_panel, pe_text_panel,
    pe_input_panel, pe_poit_panel, pe_move_panel, pe_canv_panel, pe_menu_panel;

/* Samples and particular objects the tests read. */
extern Ktsbar tb_sbar_sbar;
extern Ktrect tb_text_box;
extern Kttext tb_text_text, tb_text_disp;
extern Ktbutn tb_canv_on, tb_canv_off;
extern Ktsbar tb_canv_vbar, tb_canv_hbar;
extern Ktrect tb_window_rect, tb_window_close, tb_window_icon;
extern Ktrect tb_window_title[4];
extern Ktbutn tb_window_resize_on, tb_window_resize_off;
extern int tb_window_title_no, tb_window_paneltype;
extern Ktcore *pe_notify_core;      /* the open notify sub-panel, NULL */
extern Ktidata tb_notify_field[6];
extern Ktbutn tb_notify_back;

/* The panel contract, as the rest of the program names it. */
int pr_window_inf_disp(char *label);
int pr_window_inf_clear(Ktcore *core);
int pr_window_reentry(char *label, FILE *fp);
int pr_button_inf_disp(char *label);
int pr_button_reentry(char *label, FILE *fp);
int pr_sbar_inf_disp(char *label);
int pr_sbar_inf_clear(Ktcore *core);
int pr_sbar_reentry(char *label, FILE *fp);
int pr_text_inf_disp(char *label);
int pr_text_inf_clear(Ktcore *core);
int pr_text_reentry(char *label, FILE *fp);
int pr_input_inf_disp(char *label);
int pr_input_inf_clear(Ktcore *core);
int pr_input_reentry(char *label, FILE *fp);
int pr_poit_inf_disp(char *label);
int pr_poit_inf_clear(Ktcore *core);
int pr_poit_reentry(char *label, FILE *fp);
int pr_move_inf_disp(char *label);
int pr_move_inf_clear(Ktcore *core);
int pr_move_reentry(char *label, FILE *fp);
int pr_canv_inf_disp(char *label);
int pr_canv_inf_clear(Ktcore *core);
int pr_canv_reentry(char *label, FILE *fp);
int pr_menu_inf_disp(char *label);
int pr_menu_inf_clear(Ktcore *core);
int pr_menu_reentry(char *label, FILE *fp);
int pr_button_delete(void);

/* Particulars. */
void pr_window_titlebar_disp(int parts, int kind);
int pr_window_title_no_get(const Ktpanel *w);
void pr_window_title_flag_get(Ktpanel *w, int parts);
int pr_sbar_mode_chg(int mode);
/* "表示内容": columns and lines clamped to 1..9999 and written back;
   refused (-1) when the text would pass the record library's area. */
int pr_text_on1(void);
int pr_canv_scroll_set(int state);
int pr_notify_open(void);
int pr_notify_back(void);

/* The pop-up menu's items (menupanel.cpp). */
#define PE_MENU_ITEMS 50
extern char tb_item[PE_MENU_ITEMS + 1][256], tb_item_work[PE_MENU_ITEMS + 1][256],
    tb_item_work2[PE_MENU_ITEMS + 1][256];
extern int tb_item_cnt, now_item_cnt, before_item_cnt;
extern int tb_menu_item_suu, tb_menu_item_bmw, tb_menu_item_bmh;
extern int tb_menu_title_flg;
extern char tb_menu_item_suu_in_dat[8], tb_menu_item_bmw_in_dat[8], tb_menu_item_bmh_in_dat[8];
extern PE_LIST tb_menu_item_list;
extern Ktbutn tb_menu_item_cancel, tb_menu_item_commit, tb_menu_item_count_button;
extern Ktitext tb_menu_item_count;
extern int pe_menu_item_open;       /* 1 while the item list sub-panel is shown */
extern PE_CHOICE *pe_menu_item_font;  /* the item-font choice of the sub-panel */
extern Ktbutn *pe_menu_item_bmw_button;
int pr_menu_item_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_menu_item_kakutei_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_menu_item_torikeshi_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_menu_item_keyin_hosei(Ktcore *core, int id);
int pr_item_table_cpy(char (*dst)[256], char (*src)[256], int count);
/* Test hook: the next allocation of the menu's register fails. */
extern int pe_menu_fail_alloc;

/* The named per-panel tables, views of the engine's lists. */
#define PE_VIEWS_DECL(t)                                                                           \
    extern Ktbutn **tb_##t##_button;                                                               \
    extern Ktobj **tb_##t##_keyin;                                                                 \
    extern int *tb_##t##_flg, *tb_##t##_default;                                                   \
    extern ST_KEYIN_CHK *tb_##t##_check;
PE_VIEWS_DECL(window)
PE_VIEWS_DECL(button)
PE_VIEWS_DECL(sbar)
PE_VIEWS_DECL(text)
PE_VIEWS_DECL(input)
PE_VIEWS_DECL(poit)
PE_VIEWS_DECL(move)
PE_VIEWS_DECL(canv)
PE_VIEWS_DECL(menu)
#undef PE_VIEWS_DECL

/* Binds the named per-panel tables once the engine has built them. */
int pe_ppanels_ready(const PE_PANEL *p);

#endif
