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
extern Ktpanel exit_panel;
extern Ktbutn bt_exit_cancel, bt_exit_ok;
extern Ktobj *exit_panel_tree[];
extern Ktpanel panel_wait;
extern Ktobj *panel_wait_tree[];

/* EUC-JP texts shown to the user. */
extern char kNotDone[];             /* "編集操作が完了していません" */

/* Colours the panels share. */
extern char kGray[], kBlack[], kWhite[], kRed[], kDark[], kOnGray[];

/* Button callbacks are called with (panel, button, event type, mouse
   button mask, x, y); the ones here read the first three. */
typedef int (*dm_butn_fn)(Ktcore *, Ktbutn *, int, int, int, int);
#define BUTTON_CALLBACK(fn) ((dm_butn_fn)(void (*)(void))(fn))
#define MENU_BUTTON(mode, id, x, y, w, h, label, on, off) \
    {{KOBUTN, NULL, 1}, mode, x, y, w, h, 2, 0, label, kGray, kOnGray, kWhite, kDark, kBlack, \
     kBlack, id, BUTTON_CALLBACK(on), BUTTON_CALLBACK(off), 0, NULL, NULL}

/* Whether a panel we opened is still the one on window win (the toolkit
   may have closed it, and its address may come back for another). */
bool dm_alive(Ktcore *core, Window win);
/* Turn a pressed button back (toggle: its state before the press),
   redrawn, and show "編集操作が完了していません". */
void dm_refuse(Ktcore *core, Ktbutn *button);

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
   designmain started, reaping them; end with SIGTERM those still there. */
void dm_wait_children(int timeout_ms);
/* Reap the children as they end, waiting at most timeout_ms. */
void dm_reap_children(int timeout_ms);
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
int pr_file_button(Ktcore *core, Ktbutn *button, int event);
void dm_wait_open(Ktcore *core);
void dm_wait_close(void);
/* The LOAD menu leaves the main panel and the edit menu enters (mode 2),
   or the other way round (mode 1). */
void dm_menu_swap(Ktcore *core, int mode);

/* ------------------------------------------------------------------ */
/* Edit, test and reorder menus (menus.cpp)                            */
/* ------------------------------------------------------------------ */

extern Ktbutn tb_move_button, tb_resize_button, tb_copy_button, tb_paste_button,
    tb_delete_button, tb_undo_button, tb_section_button, tb_revise_button, tb_default_button,
    tb_tenplate_button, tb_settei_button, tb_test_button, tb_event_button, tb_graph_button,
    tb_tenp_button, tb_panel_settei_button, tb_reentry_button, tb_array_create_button,
    tb_array_edit_button;
extern Ktobj *kinf_menu_tree[];     /* the edit menu: SAVE first */
extern Ktbutn tb_test_end_button, tb_print_button;
extern Ktobj *kinf_test_tree[];
extern Ktbutn tb_arr_top, tb_arr_up, tb_arr_down, tb_arr_bottom, tb_arr_area, tb_arr_all;
extern Ktobj *reentry_menu_tree[];

/* The tool type of a paste. */
#define DM_PASTE_MARKER 65535

int pr_mode_check(Ktcore *core, Ktbutn *button);
int pr_move_resize_button_on(Ktcore *core, Ktbutn *button, int event);
int pr_move_resize_button_off(Ktcore *core, Ktbutn *button, int event);
int pr_copy_button(Ktcore *core, Ktbutn *button, int event);
int pr_paste_button(Ktcore *core, Ktbutn *button, int event);
int pr_delete_button(Ktcore *core, Ktbutn *button, int event);
int pr_undo_button(Ktcore *core, Ktbutn *button, int event);
int pr_section_button(Ktcore *core, Ktbutn *button, int event);
int pr_revise_button(Ktcore *core, Ktbutn *button, int event);
int pr_def_button(Ktcore *core, Ktbutn *button, int event);
int pr_tenp_button(Ktcore *core, Ktbutn *button, int event);
int pr_settei_button(Ktcore *core, Ktbutn *button, int event);
int pr_test_button(Ktcore *core, Ktbutn *button, int event);
int pr_sub_menu_button_on(Ktcore *core, Ktbutn *button, int event);
int pr_sub_menu_button_off(Ktcore *core, Ktbutn *button, int event);
int pr_reentry_button(Ktcore *core, Ktbutn *button, int event);
int pr_arrange_button(Ktcore *core, Ktbutn *button, int event);
int pr_arrange_area(Ktcore *core, Ktbutn *button, int event);
int pr_array_create_button(Ktcore *core, Ktbutn *button, int event);
int pr_array_edit_button(Ktcore *core, Ktbutn *button, int event);
int pr_print_button(Ktcore *core, Ktbutn *button, int event);
int pr_edit_recv(Ktcore *core, int *edit);
/* The echoes of canvasedit and propedit for the menus, palettes and
   templates (ids 0, 1, 8, 19, 43, 44, 46 to 49, 59, 66, 67, 70 to 76,
   78, 80, 82, 86, 88), payload already checked.  1 when handled. */
int dm_menu_recv(Ktcore *core, int id, char *data, int len);
/* Draw a button of the main panel when it is entered. */
void dm_redraw(Ktcore *core, Ktbutn *button);

/* ------------------------------------------------------------------ */
/* Parts palettes and templates (tools.cpp)                            */
/* ------------------------------------------------------------------ */

#define DM_TOOL_SIZE    68      /* tool buttons and their rows */
#define DM_ICON_SIZE    64
#define DM_EVENT_TOOLS  26
#define DM_GRAPH_TOOLS  32
#define DM_TENP_MAX     300

/* One tool of a palette: its place and what it selects. */
typedef struct DM_TOOL {
    int row, col;
    int type, variant;
} DM_TOOL;

extern const DM_TOOL tb_event_tools[DM_EVENT_TOOLS];
extern const DM_TOOL tb_graph_tools[DM_GRAPH_TOOLS];

extern Ktpanel asi_ev_menu, graph_menu, tenp_menu, tenp_frame;
extern Ktcanv tb_event_canvas, tb_graph_canvas;
extern Ktbutn tb_event_tool[DM_EVENT_TOOLS + 1];   /* + the palettes' reference button */
extern Ktbutn tb_graph_tool[DM_GRAPH_TOOLS];
extern Ktobj *event_tool_tree[], *graph_tool_tree[];
extern Ktsbar tb_tenp_sbar;
extern Ktcomb tb_tenp_menu;
extern Ktbutn tb_tenp_tool_button;
extern Ktobj *tenp_butn_tree[DM_TENP_MAX + 1];
extern int ct_tenp_button, ct_line;
extern Ktcore *core_event, *core_graph, *core_tenp, *core_tenp_frame;

/* The 64 x 64 one-bit picture of a tool (X bitmap bit order, 512
   bytes), the same for every call. */
char *dm_tool_icon(int type, int variant);

int pr_tool_button_on(Ktcore *core, Ktbutn *button);
int pr_tool_button_off(Ktcore *core, Ktbutn *button, int event);
int pr_event_button_on(Ktcore *core, Ktbutn *button, int event);
int pr_graph_button_on(Ktcore *core, Ktbutn *button, int event);
int pr_tenp_button_on(Ktcore *core, Ktbutn *button, int event);
int pr_event_end(Ktcore *core);
int pr_graph_end(Ktcore *core);
int pr_tenp_end(Ktcore *core);
int pr_event_evnt(Ktcore *core, int type, Ktconfig *info);
int pr_graph_evnt(Ktcore *core, int type, Ktconfig *info);
int pr_tenp_evnt(Ktcore *core, int type, Ktconfig *info);
int pr_tenp_sbar(Ktcore *core, int bp, Ktsbar *sbar);
/* Snap a parts palette's requested height to whole rows: the palette
   height, and the canvas height in *canvas_h (unchanged when no snap);
   -1 when the height is not snapped. */
int pr_panel_snap(int requested, int content_h, int canvas_y, int bevel, int *canvas_h);
int pr_tenp_name_entry(Ktcore *core, char *name);
int pr_tenp_name_chg(Ktcore *core, ST_TENP_MSG *name_inf);
int pr_tenp_bitmap_set(void);
int pr_tenp_delete(void);
/* Place the two parts palettes and centre the template palette. */
void dm_palette_place(void);
/* Open (on 1) or close (0) a palette: 1 event parts, 2 display parts,
   3 templates (the menu buttons' ids). */
void dm_palette(Ktcore *core, int which, int on);
/* Close every open palette, their menu buttons off. */
void dm_palettes_close(Ktcore *core);
/* Every tool button of the palettes and the template palette off. */
void dm_tools_off(Ktbutn *except);

/* ------------------------------------------------------------------ */
/* Default-settings panel (defaults.cpp)                               */
/* ------------------------------------------------------------------ */

#define DM_DEF_BUTTONS  59

extern Ktpanel tb_def_panel, tb_def_subp1, tb_def_subp2, tb_def_diag;
extern Ktbutn tb_def_button[DM_DEF_BUTTONS];
extern Ktobj *tb_def_button_tree[DM_DEF_BUTTONS + 1];
extern Ktinput tb_def_in_haba, tb_def_in_takasa, tb_def_in_dir, tb_def_in_file;
extern Ktsbar tb_def_sbar, tb_def_haba_sbar, tb_def_takasa_sbar;
extern Ktkei tb_def_kei_haba, tb_def_kei_takasa;
extern Ktline tb_def_hougan;
extern Ktbutn tb_def_line_button, tb_def_dot_button, tb_def_color_button[8];
extern Ktbutn tb_def_cur_on, tb_def_cur_off, tb_def_torikeshi, tb_def_kakutei;
extern Ktbutn tb_def_load_button, tb_def_save_button, tb_diag_torikeshi, tb_diag_jikkou;
extern Ktcore *core_def1, *core_def2, *core_def3, *core_def4;
extern char tb_def_file[256], tb_def_dir[256];
extern int fl_save_load, fl_default_set, fl_def_flg, tb_def_sbar_bp;

/* designmain's current grid line records. */
typedef struct DM_SECTION {
    int delta;      /* spacing */
    int lc;         /* number of lines in the sample */
    char *col;      /* colour */
} DM_SECTION;
extern DM_SECTION tb_section_tate, tb_section_yoko;

int pr_def_set_open(Ktcore *core);
int pr_def_set_close(Ktcore *wcore);
int pr_def_button_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_button_off(Ktcore *core, Ktbutn *button, int event);
int pr_def_sbar(Ktcore *core, int bp, Ktsbar *sbar);
int pr_def_hougan_haba_sbar(Ktcore *core, int bp, Ktsbar *sbar);
int pr_def_hougan_takasa_sbar(Ktcore *core, int bp, Ktsbar *sbar);
int pr_def_keyin_end(Ktcore *core, Ktinput *input, int key);
int pr_def_button_hougan_line(Ktcore *core, Ktbutn *button, int event);
int pr_def_button_hougan_dot(Ktcore *core, Ktbutn *button, int event);
int pr_def_section_color_butn_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_section_color_butn_off(Ktcore *core, Ktbutn *button, int event);
int pr_def_hougan_torikeshi_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_hougan_kakutei_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_button_cur_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_button_cur_off(Ktcore *core, Ktbutn *button, int event);
int pr_def_panel_load_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_panel_save_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_diag_torikeshi_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_diag_jikkou_on(Ktcore *core, Ktbutn *button, int event);
int pr_def_diag_keyin_start(Ktcore *core, Ktinput *input);
int pr_def_diag_keyin_end(Ktcore *core, Ktinput *input, int key);
int pr_def_diag_dirin_start(Ktcore *core, Ktinput *input);
int pr_def_diag_dirin_end(Ktcore *core, Ktinput *input, int key);
int pr_def_diag_close(Ktcore *core);
void pr_def_hougan_set(int w, int h);
int pr_def_objmsg_recv(Ktcore *core);
int pr_def_endmsg_recv(Ktcore *core);
int pr_def_load_req(Ktcore *core);
int pr_def_load_end(Ktcore *core, int *data);
int pr_def_save_end(Ktcore *core);
int pr_def_config_set(ST_CONFIG *pt_config);
/* The defaults file's path from the remembered directory (else HOME and
   "/") and a file name ("BREVIX" when empty, ".DEF" appended unless it
   ends so; the name completed in place when name_size is not 0): 0;
   -1 with path empty when HOME is unset, -2 when the path would not fit
   in 256 bytes (it is never cut). */
int dm_def_path(char *name, int name_size, char *path);
/* Back to the start state (a test may run designmain more than once). */
void dm_def_reset(void);

#endif
