/*
 * designmain.h - designmain's state and functions, shared by its modules
 * and by the tests that drive it in process.
 *
 * designmain is the builder program the user starts: it opens the main
 * menu at the right edge of the screen, makes the work directory, starts
 * designfile and propedit, keeps the window-id table through which the
 * programs address each other, relays save requests, reports dead child
 * programs and, on the user's confirmation or a terminating signal, ends
 * the builder and removes the work directory.
 */
#ifndef BREVIX_DESIGNMAIN_H
#define BREVIX_DESIGNMAIN_H

#include <sys/types.h>

#include "gui000.h"
#include "gui090.h"
#include "gui010.h"

/* The builder's version line, printed at start. */
extern const char Version[];

/* ------------------------------------------------------------------ */
/* Process-wide state                                                  */
/* ------------------------------------------------------------------ */

extern Ktroot *root;            /* the display */
extern Ktcore *core1;           /* the main panel */
extern pid_t tb_process_id[8];  /* slot 1 designfile, 3 propedit */
extern int ct_child_window;     /* registrations (20) received */
extern int edit_mode;           /* 0 idle, 1 loading, 2 saving */
extern int fl_save_mode;        /* 3 or 77: the last save relayed */
extern int fl_menu_mode;        /* 1 LOAD menu, 2 edit menu */
extern int fl_error;            /* error panels open in propedit */
extern int fl_tenp_edit;        /* 1 while canvasedit edits a template */
extern int fl_cursor;           /* cursor-position display, 1 on */
extern ST_EDIT edit;            /* the current tool request */
/* bf_config (gui010.h): the grid and cursor settings, at start a copy of
   the library's builder default tb_conf_def */
extern char bf_default_tmp[256];/* defaults list to delete at exit */
extern int fl_ending_mode;      /* 1 while designmain ends */
extern int fl_save_pending;     /* a save was relayed and its 4 not seen */
extern Ktcore *core_exit;       /* the exit confirmation panel, or NULL */
extern Ktcore *core_wait;       /* the wait panel, or NULL */
extern char tb_icon_path[256];  /* "%s/raster/Brevix" */
extern char tb_log_file[256];   /* the log file, empty when none */

/* ------------------------------------------------------------------ */
/* Static panels and menus                                             */
/* ------------------------------------------------------------------ */

extern Ktpanel kinf;                /* the main panel */
extern Ktobj *kinf_frame_tree[];    /* its three-dimensional frame */
extern Ktbutn tb_load_button;
extern Ktobj *kinf_load_tree[];     /* the LOAD menu */
extern Ktbutn tb_save_button;
extern Ktobj *kinf_edit_tree[];     /* the edit menu: SAVE first */
extern Ktpanel exit_panel;
extern Ktbutn bt_exit_cancel, bt_exit_ok;
extern Ktobj *exit_panel_tree[];
extern Ktpanel panel_wait;
extern Ktobj *panel_wait_tree[];

/* EUC-JP texts shown to the user. */
extern char kNotDone[];             /* "編集操作が完了していません" */

/* ------------------------------------------------------------------ */
/* Start-up, loop and ending                                           */
/* ------------------------------------------------------------------ */

int pr_initial(int argc, char **argv);
void pr_menu_arrange(Ktobj **tree);
Ktcore *pr_w_open(Ktroot *root);
int pr_initial2(Ktcore *core);
void pr_callbacks(Ktcore *core);
void pr_child_window_open(Ktcore *core, int argc);
void pr_ending(Ktcore *core);
void pr_sigchild(int sig);

/* Steps 1 to 11 of the start: 0 ready (root and core1 set), 1 end with
   status 1 (no BREVIXHOME, no work directory), 2 end with status 0 (no
   display or no main panel). */
int dm_startup(int argc, char **argv);
/* The event loop: returns when the builder is to end (confirmed exit, a
   terminating signal, or the display has no panel left).  Dead children
   reach the hub as message 100 within a quarter of a second. */
void dm_loop(Ktroot *root);
/* Dispatch what the server has sent so far and post the reaped children;
   1 when a callback asked to end the builder. */
int dm_pump(Ktroot *root);
/* The whole program; its exit status. */
int dm_main(int argc, char **argv);
/* After the display is closed: wait (at most timeout_ms) for the children
   designmain started, reaping them. */
void dm_wait_children(int timeout_ms);
/* Have the toolkit remove the queues of dead processes of this user. */
void dm_sweep_queues(void);

/* A terminating signal seen (SIGINT, SIGTERM, SIGHUP), 0 when none. */
extern volatile int fl_signal;

/* ------------------------------------------------------------------ */
/* The hub                                                             */
/* ------------------------------------------------------------------ */

int pr_msg_recv(Ktcore *core, int id, Window wid, char *data);
int pr_window_id_set(Ktcore *core, Window wid, int *wno, int type);
int pr_default_read(Ktcore *core);
int pr_file_save(Ktcore *core, char *data, int len);
int pr_window_close(Ktcore *core, int *window_no);
int pr_child_window_disp(Ktcore *core, int slot);
int pr_child_window_kill(Ktcore *core, int slot);
void pr_other_win_close(Ktcore *core);
/* The participant (BM_P_*) that window wid is for designmain's panel
   core, 0 when it is none of them. */
int dm_sender(Ktcore *core, Window wid);
/* Send message id with an int payload to a slot of the table. */
int dm_send_int(Ktcore *core, int slot, int id, int value);
int dm_send_byte(Ktcore *core, int slot, int id, int value);

/* ------------------------------------------------------------------ */
/* Panels and buttons                                                  */
/* ------------------------------------------------------------------ */

int pr_exit(Ktcore *core);
int pr_exit_select(Ktcore *core, Ktbutn *button, int event);
int pr_menu_event(Ktcore *core, int type, Ktconfig *info);
int pr_wait_keyin(Ktcore *core, KeySym sym, int stat);
int pr_file_button1(Ktcore *core, Ktbutn *button, int event);
int pr_file_button2(Ktcore *core, Ktbutn *button, int event);
void dm_wait_open(Ktcore *core);
void dm_wait_close(void);
/* The LOAD menu leaves the main panel and the edit menu enters (mode 2),
   or the other way round (mode 1). */
void dm_menu_swap(Ktcore *core, int mode);

#endif
