/*
 * prwin.h - srcmaker's windows: the question dialog, the first window,
 * the main-file window with its design-file and directory lists, and the
 * make-file window.  The windows' objects are static records; the list
 * rows are the row's own copies of static templates.
 */
#ifndef SRCMAKER_PRWIN_H
#define SRCMAKER_PRWIN_H

#include "TK.h"
#include "srcmaker.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of a window field's text buffer: 256 columns, two bytes for a
   column at most, and the terminator. */
#define PR_FIELD_COLS 256
#define PR_FIELD_SIZE (2 * PR_FIELD_COLS + 1)

/* Copies a text into a field buffer of PR_FIELD_SIZE bytes; a text that
   does not fit leaves the buffer empty (a name is never cut into another
   one).  1 when it was copied. */
int pr_field_copy(char *dst, const char *src);

/* ---- question dialog ---- */

extern Ktpanel tb_message_dialog;
extern Ktdata3 tb_yesno_mesg;
extern Ktbutn  tb_yes_button, tb_no_button, tb_cancel_button;

int  PR_message_dialog(Ktroot *root, int close, const char *title, const char *msg, const char *yes,
                       const char *no, const char *cancel, const char *color, int bell);
/* The same; *shown is 0 when the dialog could not be shown (answer 3). */
int  pr_message_dialog2(Ktroot *root, int close, const char *title, const char *msg, const char *yes,
                        const char *no, const char *cancel, const char *color, int bell, int *shown);
int  PR_yesno_button(Ktcore *core, Ktbutn *butn, int event, int, int, int);
int  PR_message_exit(Ktcore *core);
int  PR_message_key(Ktcore *core, KeySym sym, unsigned int state);
void PR_window_center(Ktroot *root, Ktcore *unused, Ktpanel *panel);
int  PR_string_len(const char *text);
void PR_msleep(int ms);
/* The layout of a question without showing it: the panel description and
   the objects get their sizes and places. */
void pr_message_layout(Ktroot *root, int close, const char *title, const char *msg, const char *yes,
                       const char *no, const char *cancel);
/* The overwrite question of the engine, asked in the dialog on root:
   1 yes, 2 no, 3 cancel, -1 when it could not be shown. */
void pr_dialog_install(Ktroot *root);

/* ---- first window and start-up ---- */

extern Ktroot *root;
extern Ktcore *No1_core, *No3_core;
extern char    bf_path0[128];
extern Ktbutn  No1_button1, No1_button2;

int  pr_srcmaker_main(void);
int  pr_exit(Ktcore *core);
int  pr_No1butn(Ktcore *core, Ktbutn *butn, int event, int, int, int);
/* Turns a first-window toggle off and redraws it (1 main file, 2 make file). */
void pr_No1_off(int id);

/* ---- main-file window ---- */

extern Ktcore *No2_core, *No2_canv;
extern char    bf_path[4096];
extern int     fg_sentaku, fg_mainct, fg_kyoka;
extern char    bf_No2_path[PR_FIELD_SIZE], bf_No2_file[PR_FIELD_SIZE], bf_No2_curent[PR_FIELD_SIZE];
extern Ktidata No2_Idata_path, No2_Idata_file, No2_Idata_curent;
extern Ktbutn  No2_butn_exec, No2_butn_hina, No2_butn_sentaku, No2_butn_dir, No2_butn_zpath, No2_butn_spath;
extern Ktcanv  Canvas1;

int  No2_m(Ktcore *core, char *icon);
void pr_M_file_close(void);
int  pr_M_file_exit(Ktcore *core);
int  pr_kyoka_chk(Q_HEAD *list, const char *path, const char *name);
void pr_kyoka(Ktcore *core);
int  PR_bc1_entry(int kind);
int  PR_bc1_delete(int kind);
int  pr_canv_cntchg(Ktcore *core, Ktcanv *canv, int count);
int  pr_dirchk(int mode, const char *path, const char *name);
int  pr_inf_filename_chk(const char *name);
int  PR_bid_nameget(int kind, int flag, int id, Q_HEAD *list, char **path, char **name);
int  pr_infi_entchk(Q_HEAD *list, const char *path, const char *name);
int  pr_infi_flgset(int flag, Q_HEAD *list, const char *path, const char *name);
int  pr_s3flag_erase(Q_HEAD *list);
int  PR_s3btchk(Ktcore *canvas, Q_HEAD *rows);
int  pr_bc1_chgdir(Ktcore *core);
int  pr_bc2_chgdir(Ktcore *core, const char *name);
/* Frees the rows of both lists (their panel is closed or gone). */
void pr_rows_free(void);

/* ---- make-file window ---- */

extern char    bf_No3_path[PR_FIELD_SIZE], bf_No3_file[PR_FIELD_SIZE], bf_No3_exec[PR_FIELD_SIZE],
               bf_No3_make[PR_FIELD_SIZE];
extern Ktidata No3_Idata_path, No3_Idata_file, No3_Idata_exec, No3_Idata_Make;
extern Ktbutn  No3_butn_exec, No3_butn_cc, No3_butn_gcc;
extern Ktbutn *S_Tree0[5];

int  No3_m(Ktcore *core, char *icon);
void No3_initial(void);
void pr_M_make_close(void);
int  pr_M_make_exit(Ktcore *core);
int  pr_M_name_chk(const char *path, const char *name, const char *exe, const char *make);
/* Redraws a make-file field whose text the main-file window changed. */
void pr_No3_field_changed(int id);

#ifdef __cplusplus
}
#endif

#endif
