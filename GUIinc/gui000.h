/*
 * gui000.h - the builder common library shared by designmain, designfile
 * and propedit.
 *
 * Runtime basics: the checked allocator with its free check, queues with a
 * look cursor, keyword-table searches, the character-class checks of
 * typed-in values, the word tokenizer of design text files and blank
 * trimming.  Panels and messages: the message call with its trace, radio
 * groups of static buttons, input masks, the error panel with its pointer
 * cue, panel placement and the screen margins, the colour-string registry,
 * the yes/no dialog and the signal handlers.  File names: the component
 * limit, name checks, the paths of the work directory with long labels
 * split into levels, temporary list files and the small file helpers.
 *
 * Results follow one convention: 0 success, 999 failure, -1 not found or
 * refused.  Everything here is single-threaded.
 */
#ifndef BREVIX_GUI000_H
#define BREVIX_GUI000_H

#include <stdio.h>
#include <X11/Xlib.h>
#include "TK.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Allocator                                                           */
/* ------------------------------------------------------------------ */

/* One address handed out by pr_malloc while the free check is on. */
typedef struct ST_FREE_CHECK_REC {
    struct ST_FREE_CHECK_REC *next;
    char *adr;
} ST_FREE_CHECK_REC;

typedef struct ST_FREE_CHECK_HEAD {
    ST_FREE_CHECK_REC *top;
    ST_FREE_CHECK_REC *end;
} ST_FREE_CHECK_HEAD;

extern ST_FREE_CHECK_HEAD tb_free_check_head;
extern int fl_free_check;       /* 1: pr_malloc/pr_free keep the list */

int pr_malloc(char **ptr, int size, char *msg);
int pr_strcpy_malloc(char **pt_str, char *str);
int pr_free(char *ptr, char *msg);
int pr_strcpy(char *dst, char *src);

/* ------------------------------------------------------------------ */
/* Queues with a look cursor                                           */
/* ------------------------------------------------------------------ */

typedef struct ST_Q_RECORD {
    struct ST_Q_RECORD *next;   /* toward end */
    struct ST_Q_RECORD *back;   /* toward top */
    char *dat;                  /* the caller's data, never freed here */
} ST_Q_RECORD;

typedef struct ST_Q_HEAD {
    ST_Q_RECORD *top;
    ST_Q_RECORD *end;
    int cnt;
    ST_Q_RECORD *look;          /* the cursor, or NULL */
} ST_Q_HEAD;

int pr_initq(ST_Q_HEAD *head);
int pr_enq(int mode, ST_Q_HEAD *head, char *data);
int pr_insq(int mode, ST_Q_HEAD *head, char *data);
int pr_lookq(int mode, ST_Q_HEAD *head, char **data);
int pr_deq(ST_Q_HEAD *head, char **data);

/* ------------------------------------------------------------------ */
/* Keyword tables, input checks, tokenizer, blanks                     */
/* ------------------------------------------------------------------ */

typedef struct ST_DEFINE {      /* text to number; ends with str NULL */
    char *str;
    int def;
} ST_DEFINE;

typedef struct ST_DEFINE2 {     /* text to text (colour names) */
    char *str;
    char *def;
} ST_DEFINE2;

extern char tb_check[];         /* " \t\n", designfile's separators */
extern ST_DEFINE tb_null_def[]; /* "NULL" and "NUL" to 0 */

int pr_str_search(char *str, ST_DEFINE *tb_str);
int pr_def_search(int def, ST_DEFINE *tb_str);
int pr_color_str_search(char *def, ST_DEFINE2 *tb_str);
int pr_color_search(char *str, ST_DEFINE2 *tb_str);
int pr_str_str(char *src, char *dst);

int pr_in_str_chk(int type, char *str);
int pr_in_str_space(int type, char *str);
int pr_in_str_num(char moji);
int pr_in_str_alpha(char moji);
int pr_in_str_alnum(char moji);
int pr_in_str_kana(char moji);
int pr_in_str_han(char moji);
int pr_in_str_ank(char moji);

int pr_get_word(char *str, int size, char *check, char *word);
int pr_get_next_word(FILE *fp, char *buff, int size, char *word, int *idx, char *check);

void pr_spcon(char *str);
void pr_spdel(char *str);
void pr_string_check(char *str, char *buff);

/* ------------------------------------------------------------------ */
/* Messages and traces                                                 */
/* ------------------------------------------------------------------ */

extern Window tb_window_id[32]; /* builder windows by slot */
extern int fl_debuglog;         /* designmain keeps a log */

int pr_send(Ktcore *core, Window wid, int mode, char *data, int len, char *msg);
void DEBUGP(char *env, ...);
void DEBUGLOG(Ktcore *core, Window wid, char *str);

/* ------------------------------------------------------------------ */
/* Buttons, masks, error panel, placement                              */
/* ------------------------------------------------------------------ */

int pr_other_button_off(Ktcore *core, Ktbutn **tb_buttons, Ktbutn *button);
int pr_id_button_chg(Ktcore *core, Ktbutn **tb_buttons, int bid, int flg);
int pr_nop(void);
int pr_poit_nop(Ktcore *core, int x, int y, int type, Ktpoit *poit);
int pr_move_nop(Ktcore *core, int x, int y, Ktmove *move);

extern Ktpoit tb_window_point_mask;
extern Ktmove tb_window_move_mask[2];
extern Ktpoit tb_error_point_mask;
extern Ktmove tb_error_move_mask[2];
extern Ktrect tb_window_paint;

int pr_window_mask_set(Ktcore *core);
int pr_window_mask_reset(Ktcore *core);
int pr_error_mask_set(Ktcore *core);
int pr_error_mask_reset(Ktcore *core);
int pr_end_mask(Ktcore *core);
int pr_end_mask_reset(Ktcore *core);
int pr_end_button(Ktcore *core);

/* The error panel and its pointer cue. */
extern Ktpanel panel_error;
extern Ktrect tb_error_base;
extern Kttext tb_error_mesg;
extern Ktbutn tb_error_button;
extern Ktobj *tb_error_msg[];
extern Ktcore *core_err;

extern Ktpanel dialog_panel;
extern Ktrect dialog_frame;
extern Ktnpoly dialog_poly_up, dialog_poly_right, dialog_poly_down, dialog_poly_left;
extern Ktobj *dialog_panel_tree[];
extern Ktcore *core3D;

int pr_error_message(Ktcore *core, Ktroot *root, char *msg);
int pr_error_retry(void);
int pr_error_button(Ktcore *core, Ktbutn *button, int event);
int pr_error_keyin(Ktcore *core, KeySym sym, int stat);
Ktcore *pr_3D_open(Ktroot *root, Ktpanel *panel, int px, int py);
void pr_3D_close(void);
int pr_mouse_root_point(Ktroot *root, int *x, int *y);
void pr_beep(void);

/* Screen margins kept free for a desktop's panels. */
extern int RootMarginTop, RootMarginLeft, RootMarginRight, RootMarginBottom;

void pr_window_position(Ktroot *root, Ktcore *core, Ktpanel *panel, int mode);
void pr_window_center(Ktroot *root, Ktpanel *window);
void pr_display_getinf(int *width, int *hight);
void pr_window_move(Ktcore *core, int *on_x, int *on_y, int *off_x, int *off_y, char *mode);
void pr_window_paint(Ktcore *core, char *color);
void pr_window_paint_clear(Ktcore *core);
void pr_get_root_margine(void);
int pr_main_window_missing(Ktroot *root, Window wid);
int pr_coord_clamp(long v);

/* ------------------------------------------------------------------ */
/* Colour-string registry and the rest                                 */
/* ------------------------------------------------------------------ */

typedef struct COLOR_REC {
    int cnt;            /* users */
    char str[32];       /* the shared colour string */
    char name[32];      /* optional colour name, empty when unset */
} COLOR_REC;

extern ST_Q_HEAD tb_color_head;

int pr_color_alloc(char **adr, char *str);
int pr_color_free(char *str);
int pr_color_chg(Ktcore *core, char *data);
int pr_color_name_entry(char *str, char *name);

int pr_get_bitmap(Ktcore *core, char *filename, char **data, int *w, int *h);
int pr_bitmap_data(XImage *imag, char *bitmap);

extern Ktpanel tb_yes_no_dialog;
extern Kttext tb_yes_no_mesg;
extern Ktbutn tb_yes_button, tb_no_button;

int pr_yes_no_dialog(Ktroot *root, char *msg, char *yes, char *no, char *color);
int pr_yes_no_button(Ktcore *core, Ktbutn *button, int event);
int pr_color_hosei(int col);
int strLower(char *str);

/* Signal handlers: SIGCHLD reaps and records, SIGALRM ticks every 10 s. */
void sigchild(int sig);
void sigalrm(int sig);
/* A child reaped by sigchild that the program has not yet taken: its
   process id, or 0 when none is waiting.  Called from the event loop. */
int pr_child_reaped(void);

/* ------------------------------------------------------------------ */
/* File names, work-directory paths, file helpers                      */
/* ------------------------------------------------------------------ */

#define BRVX_PATH_MAX 256       /* path buffers, NUL included */

/* Object type names of default-object files, by type code (0 to 53). */
extern char *tb_def_fname[54];

int pr_fname_max(void);
int pr_file_length_check(char *path);
int pr_filename_chk(char *fname);
int pr_dir_check(char *path);
int pr_fileopen_check(Ktroot *root, Ktcore *core, char *filename);

/* The work directory of this run: set once at start from designmain's
   main window id (designmain its own, the others from their command
   line); 0 unsets it.  pr_work_dir() is its name, or NULL while it is
   not set. */
void pr_work_dir_set(Window id);
char *pr_work_dir(void);
/* The work directory lies in a directory other users may share, so it is
   used only as a real directory of this user with mode 0700, and nothing
   in it is reached through a symbolic link.
   pr_work_dir_make: make ".F_<id>" afresh in the current directory (an
   entry of that name removed first, links never followed), with OBJ, DEF
   and TPL, all mode 0700, and set it as the work directory; 0, or -1 with
   nothing half-made left.  pr_work_dir_remove: remove the work directory
   recursively without following links; 0 or -1.  pr_work_dir_check: 0
   when the work directory is a directory of this user with mode 0700; -1
   otherwise (the error panel when it exists in another form).
   pr_work_open: open(2) of a path inside a work directory that follows no
   link (O_CREAT makes the missing directories, mode 0700) and refuses a
   work directory that fails the check; the descriptor or -1 with errno. */
int pr_work_dir_make(Window id);
int pr_work_dir_remove(void);
int pr_work_dir_check(void);
int pr_work_open(char *path, int flags, int mode);
/* 0 when path names something inside the work directory (relative, first
   component the work directory, no "." or ".." component), else -1. */
int pr_work_path_chk(char *path);

void pr_work_path_get(char *file_name, Window id);
int pr_path_change(char *file, char *path, int size, char *tell);
void pr_obj_path_get(char *obj_path, char *label);
void pr_file_name_get(char *file_name, char *label, Window id);
void pr_def_filename_get(char *file_name, int type, int mode, Window id);
void pr_tnp_filename_get(char *file_name, char *tnp_label, char *obj_label, Window id);
void pr_load_filename_get(char *file_name, Window id, int type);
void pr_save_filename_get(char *file_name, Window id);
void pr_text_filename_get(char *file_name, char *label, Window id);
void pr_ls_filename_get(char *file_name, Window id);
int pr_fname_analyze(char *path, char *tpl, char *label);

int pr_fopen(FILE **fp, char *pathname, char *mode);
FILE *pr_fopen_regular(const char *path, int *other);
int pr_make_dir(char *path);
int pr_tmpfile_open(int mode, FILE **fp, char *filename);
void pr_file_marge(char *master, char *dst);
int pr_file_rename(char *old, char *new_name);
int pr_read(FILE *fp, char *buff, int cnt);
int pr_file_write(char *buff, int size, int cnt, FILE *fp);
void pr_text_str_write(FILE *fp, char *text);
void pr_c_text_str_write(FILE *fp, const char *text);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_GUI000_H */
