/*
 * dfproc.h - designfile as one of the builder's processes: its start-up
 * and registration, the handling of every message it receives, the
 * save-choice dialog, the reports of canvasedit's death, and the file
 * panel (the directory browser of LOAD mode and the three ways to save of
 * SAVE mode).
 *
 * The panel's objects are static records; the code switches them in and
 * out of the one file panel as the mode changes.  Everything here runs in
 * designfile's one thread; the SIGCHLD handler only records.
 */
#ifndef BREVIX_DFPROC_H
#define BREVIX_DFPROC_H

#include <sys/types.h>
#include "designfile.h"
#include "gui090.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* The process                                                         */
/* ------------------------------------------------------------------ */

/* main_wid, menu_ww, menu_wh, bf_clear_wx, bf_clear_wy and fl_file_mode
   (1 LOAD, 2 SAVE at the end of editing, 4 SAVE for a temporary save)
   are shared with the loads and saves (designfile.h). */
extern Ktroot *root;
extern Ktcore *core_file;       /* the file panel */
extern Ktcore *core_select;     /* the save-choice dialog while open */
extern Ktpanel kinf;            /* the file panel's description */
extern int bf_on_wx, bf_on_wy;          /* where the panel shows */

int pr_w_init(Ktcore *core);
int pr_msg_recv(Ktcore *core, int id, Window wid, char *data);
void pr_sigchild(int sig);
int pr_save_select_button(Ktcore *core, Ktbutn *button, int event, int mask, int x, int y);
int pr_select_exit(Ktcore *core);

/* Start-up (arguments, geometry, display, panel, registration): 0, or 1
   when the display or the panel could not be opened.  df_pump handles
   what has arrived and reports a dead canvasedit: 1 once designfile is
   to end (its last panel closed, or designmain's window gone), else 0.
   df_main is the whole program. */
int df_startup(int argc, char **argv);
int df_pump(void);
int df_main(int argc, char **argv);

/* Show (byte non-zero: mapped and raised) or hide the file panel. */
void df_panel_show(char byte);

/* Send message id to designmain (window 0 when designfile runs alone). */
int df_send_dm(int id, char *data, int len);
int df_send_dm_int(int id, int value);

/* ------------------------------------------------------------------ */
/* The file panel                                                      */
/* ------------------------------------------------------------------ */

#define DF_LIST_CELLS 24        /* list cells shown at once */

extern char bf_pathname[256];   /* current directory, ending with "/" */
extern char bf_in[256];         /* text of the file-name inputs */
extern ST_Q_HEAD tb_lsfile_head;        /* the directory list (texts) */
extern int ld_cnt, f_head;
extern ST_Q_HEAD tb_ldfile_head;        /* design files loaded (paths) */
extern int sv_cnt;
extern int inno_ld;             /* cell under the pointer, -1 none */
extern int fg_choice;           /* -1 none, 0 overwrite, 1 new, 2 discard */
extern int fg_initial;

extern Ktbutn tb_load_button, tb_save_button;   /* mode carriers, never shown */
extern Ktbutn tb_load_save_button;              /* the Execute button */
extern Ktsbar tsbar_t;
extern Ktboxc tcur_ld;
extern Kttext ttext_ld[DF_LIST_CELLS];
extern Kttext ttext_path[2];
extern Ktinput tinput, tinput_sv;
extern Ktmove tmove_ld;
extern Ktpoit tpoit_ld;
extern Kttext ttext_svdsp[5];
extern Kttext ttext_svdsp_dt[2];

/* A row of choice buttons made from one description. */
typedef struct Ktchoice {
    int      mode;      /* 0 a vertical row, else a horizontal one */
    int      bmode;     /* 1: both highlight colours are hc1 */
    Ktbutn **butn;      /* NULL-terminated button records to fill */
    int      x, y, w, h, wh;
    int      span;      /* distance from one button to the next */
    char    *pc1, *pc2, *hc1, *hc2, *sc1, *sc2;
    int    (*sub)(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
} Ktchoice;

extern Ktchoice tb_cho;
extern Ktbutn *tree_cho[4];
extern unsigned char cho_bits[90];

int pr_bchg(Ktcore *core, Ktbutn *butn, int kind);
int pr_bchg_load1(void);
int pr_bchg_load2(void);
int pr_chgint(void);
int pr_file(void);
int pr_text_ld(void);
int pr_load_save(Ktcore *core, Ktbutn *butn, int kind, int mask, int x, int y);
int prr_kin(Ktcore *core, Ktinput *input);
int pr_kin(Ktcore *core, Ktinput *input, int key);
int pr_ld_mv(Ktcore *core, int x, int y, Ktmove *mv);
int pr_point_ld(Ktcore *core, int x, int y, int kind, Ktpoit *poit);
int pr_sbar_t(Ktcore *core, int bp, Ktsbar *sbar);
int pr_butn_check(Ktcore *core, Ktbutn *butn, int kind, int mask, int x, int y);
int pr_choice_create(Ktcore *core, Ktchoice *choice);
int pr_choice_delete(Ktcore *core, Ktchoice *choice);
int pr_load_jikkou(void);
int pr_save_jikkou2(int mode);
int pr_save_check(void);

/* Run after every event: removes what could not go while its own
   callback ran (the new-name input after its end of key-in). */
void df_panel_after_event(void);

/* The n-th entry of the directory list (NULL past its end). */
const char *df_ls_entry(int n);
/* The first loaded design's path, NULL when none; forget it (0, or -1
   after "DEQ ERROR  !! FILE CNTROL !!" when the list is empty). */
const char *df_ld_first(void);
int df_ld_drop_first(void);
/* Forget the design loaded last (its load did not come to an end). */
void df_ld_drop_last(void);

/* The write check of a directory and a file in it (the file need not
   exist), as the process's user: 0, -1 when denied, else the error
   number of a directory that cannot be examined. */
int df_write_check(const char *dir, const char *file);

/* A design file that may be opened: a regular file (through links) or
   nothing yet, its path under 256 bytes; 0, or -1 after the error panel
   named the refusal. */
int df_design_path_check(const char *path);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_DFPROC_H */
