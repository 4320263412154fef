/*
 * process.cpp - designfile as a builder process: start-up and
 * registration in slot 1, the message table and its dispatch, the
 * save-choice dialog, and the reports of canvasedit's death.
 *
 * Every message is traced, then checked against the builder's protocol
 * table: it is handled only when it comes from the participant the
 * protocol names for its id and its payload has the id's form (paths
 * inside the work directory, the 128-byte window table, one byte for a
 * show or hide); anything else is printed as abnormal and dropped.
 *
 * The event loop waits on the X connection with a short timeout, so that
 * a child reaped by the SIGCHLD handler is reported to designmain within
 * a fraction of a second, and so that designfile ends once designmain's
 * window is gone even if designmain was killed.
 */
#include "dfproc.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

Ktroot *root = NULL;
Ktcore *core_file = NULL;
Ktcore *core_select = NULL;
int bf_on_wx = 0, bf_on_wy = 0;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kDark[] = "#084084084", kBack[] = "back";
char kApl[] = "Brevix File Window";
/* "ファイル管理" */
char kTitle[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xb4\xc9\xcd\xfd";
/* "編集を終了しますか？" */
char kAskEnd[] = "\xca\xd4\xbd\xb8\xa4\xf2\xbd\xaa\xce\xbb\xa4\xb7\xa4\xde\xa4\xb9\xa4\xab\xa1\xa9";
/* "一時保存", "編集終了" */
char kTempSave[] = "\xb0\xec\xbb\xfe\xca\xdd\xc2\xb8";
char kEndEdit[] = "\xca\xd4\xbd\xb8\xbd\xaa\xce\xbb";

/* A canvasedit whose exit the end of editing announced: its death is
   not reported unless the save then fails. */
int expected_pid = 0;
bool expected_dead = false;

/* The save-choice dialog is to close once the current event is done. */
bool select_closing = false;

void abnormal(Window wid, int id)
{
    printf("File of Abnomal Message RECV wid=%ld id=%d \n", (long)wid, id);
    fflush(stdout);
}

/* The participant a sender window is, 0 when unknown. */
int sender_of(Window wid)
{
    if (!wid)
        return 0;
    if (main_wid && wid == main_wid)
        return BM_P_DM;
    if (core_file && wid == core_file->kit)
        return BM_P_DF;
    if (wid == tb_window_id[BM_SLOT_CE])
        return BM_P_CE;
    if (wid == tb_window_id[BM_SLOT_PE])
        return BM_P_PE;
    return 0;
}

int send_slot(int slot, int id, char *data, int len)
{
    return pr_send(core_file, tb_window_id[slot], id, data, len, NULL);
}

/* A text payload of a fixed 256-byte buffer or of a text, into buf. */
void text_of(char *data, int len, char *buf, size_t size)
{
    size_t n = data ? strnlen(data, (size_t)len) : 0;
    if (n >= size)
        n = size - 1;
    memcpy(buf, data ? data : "", n);
    buf[n] = '\0';
}

/* ---- the save-choice dialog ---- */

Ktpanel panel_save_select = {1, 0, 0, 400, 200, 3, 1, 1, 0, NULL, NULL, NULL,
                             kGray, kBlack, kGray, 60};
Ktrect select_frame = {{KORECT, 0, 1}, 5, 20, 40, 360, 140, 2, kBack, kWhite, kBlack};
Kttext select_text = {{KOTEXT, 0, 1}, 0, 120, 80, 20, 1, kBlack, kBack, 0, kAskEnd};
Ktbutn select_temp = {{KOBUTN, 0, 1}, 0, 60, 120, 140, 40, 2, 0, kTempSave, kGray, kDark,
                      kWhite, kBlack, kBlack, kWhite, 4, pr_save_select_button, NULL, 0,
                      NULL, NULL};
Ktbutn select_end = {{KOBUTN, 0, 1}, 0, 200, 120, 140, 40, 2, 0, kEndEdit, kGray, kDark,
                     kWhite, kBlack, kBlack, kWhite, 2, pr_save_select_button, NULL, 0,
                     NULL, NULL};
Ktobj *panel_save_select_tree[] = {(Ktobj *)&select_frame, (Ktobj *)&select_text,
                                   (Ktobj *)&select_temp, (Ktobj *)&select_end, NULL};

/*
 * select_xevent --
 *      Every event of the save-choice dialog before the toolkit's own
 *      handling.  The dialog's window announces WM_DELETE_WINDOW, but the
 *      toolkit takes that request only from panels a window manager
 *      manages, which the dialog is not: a WM_DELETE_WINDOW sent to it is
 *      taken as its close box (pr_select_exit), and the dialog closes once
 *      the event is handled.  Results: -1 for that request (handled), else
 *      0.
 */
int select_xevent(Ktcore *core, XEvent *ev)
{
    if (ev->type != ClientMessage || ev->xclient.format != 32 || core != core_select ||
        ev->xclient.message_type != XInternAtom(core->dis, "WM_PROTOCOLS", False) ||
        (Atom)ev->xclient.data.l[0] != XInternAtom(core->dis, "WM_DELETE_WINDOW", False))
        return 0;
    pr_select_exit(core);
    core_select = core;
    select_closing = true;
    return -1;
}

void select_open()
{
    if (core_select)
        return;
    pr_window_center(root, &panel_save_select);
    core_select = TKopen(root, core_file->kit, &panel_save_select);
    if (!core_select)
        return;
    TKentry(core_select, KARRAY, panel_save_select_tree);
    TKnotify(core_select, KEXIT, (KTfunc)pr_select_exit);
    TKnotify(core_select, KXEV, (KTfunc)select_xevent);
}

/* ---- messages ---- */

typedef int (*Handler)(Ktcore *core, Window wid, char *data, int len);

/* 4: the end of a save passed on by designmain. */
int on_save_done(Ktcore *core, Window, char *, int)
{
    int r = 0;
    if (fl_mode == 2)
        r = pr_save_end();
    if (expected_pid) {
        /* the editing ended: canvasedit's exit is expected unless the
           design could not be written */
        if (r != 0) {
            if (expected_dead)
                df_send_dm_int(BM_CHILD_DEAD, expected_pid);
            else
                bf_base_pid = expected_pid;
        }
        expected_pid = 0;
        expected_dead = false;
    }
    if (fl_file_mode == 2) {
        pr_bchg(core, &tb_load_button, 4);
        df_send_dm(BM_SAVE_ENDED, NULL, 0);
    }
    return r == 1 ? 0 : r;
}

/* 10: canvasedit's list of record files for the save. */
int on_record(Ktcore *, Window, char *data, int len)
{
    char path[BRVX_PATH_MAX];
    if (pr_msg_path(data, len, path, sizeof path) != 0)
        return 0;
    int r = pr_save_object(path);
    if (r != 0)
        return 0;   /* designmain has had 35 and 65; the editing goes on */
    if (fl_file_mode == 2 && bf_base_pid) {
        expected_pid = bf_base_pid;
        expected_dead = false;
        bf_base_pid = 0;
    }
    df_send_dm(BM_SAVE_DONE, NULL, 0);
    return 0;
}

/* 20: the window-id table; once canvasedit is in it, the waiting load
   goes on. */
int on_table(Ktcore *core, Window, char *data, int len)
{
    if (data && pr_widtab_unpack(data, len, tb_window_id) != 0)
        return 0;
    if (tb_window_id[BM_SLOT_CE] && fl_mode == 1) {
        if (pr_designfile_load2(core) == 0)
            pr_bchg(core, &tb_save_button, 4);  /* the next show asks how to save */
    }
    return 0;
}

/* 54: load the definition file. */
int on_def_load(Ktcore *core, Window, char *data, int len)
{
    char path[BRVX_PATH_MAX];
    text_of(data, len, path, sizeof path);
    df_send_dm(BM_WAIT_OPEN, NULL, 0);
    pr_deffile_load(core, path);
    df_send_dm(BM_WAIT_CLOSE, NULL, 0);
    return 0;
}

/* 56: save the definition file. */
int on_def_save(Ktcore *core, Window, char *data, int len)
{
    char path[BRVX_PATH_MAX];
    text_of(data, len, path, sizeof path);
    df_send_dm(BM_WAIT_OPEN, NULL, 0);
    pr_deffile_save(core, path);
    return 0;
}

/* 57: propedit's list of default records: the definition save ends
   (the file put in place, 58 and 65 to designmain). */
int on_def_list(Ktcore *core, Window, char *data, int len)
{
    char path[BRVX_PATH_MAX];
    if (pr_msg_path(data, len, path, sizeof path) != 0)
        return 0;
    pr_deffile_list(core, path);
    return 0;
}

/* 59: load a template file. */
int on_tpl_load(Ktcore *core, Window, char *data, int len)
{
    char path[BRVX_PATH_MAX];
    text_of(data, len, path, sizeof path);
    fl_tnp_load = 1;
    df_send_dm(BM_WAIT_OPEN, NULL, 0);
    pr_tnpfile_load(core, path);
    send_slot(BM_SLOT_CE, BM_TPL_LOADED, NULL, 0);
    df_send_dm(BM_WAIT_CLOSE, NULL, 0);
    fl_tnp_load = 0;
    bf_tenp_name[0] = '\0';
    return 0;
}

/* 62: save templates from canvasedit's list (64, the save, 63 to
   canvasedit and 65, the marks set and cleared around it). */
int on_tpl_save(Ktcore *core, Window, char *data, int len)
{
    char path[BRVX_PATH_MAX];
    if (pr_msg_path(data, len, path, sizeof path) != 0)
        return 0;
    pr_tnpfile_save(core, path);
    return 0;
}

/* 99: show or hide; while a design is edited, showing asks how to save. */
int on_show(Ktcore *core, Window, char *data, int len)
{
    int byte = 0;
    if (!data || pr_msg_byte(data, len, &byte) != 0)
        return 0;
    if (byte == 0) {
        df_panel_show(0);
        df_send_dm_int(BM_DF_CLOSED, 1);
    } else if (fl_file_mode == 1) {
        df_panel_show(1);
        TKswin(core, 1, &tinput);
    } else {
        select_open();
    }
    return 0;
}

const struct {
    int id;
    Handler fn;
} kHandlers[] = {
    {BM_SAVE_DONE, on_save_done},
    {BM_RECORD, on_record},
    {BM_REGISTER, on_table},
    {BM_DEF_LOAD, on_def_load},
    {BM_DEF_SAVE, on_def_save},
    {BM_DEF_LIST, on_def_list},
    {BM_TPL_LOAD, on_tpl_load},
    {BM_TPL_SAVE, on_tpl_save},
    {BM_SHOW, on_show},
};

/* The load that waits for canvasedit ends without it. */
void end_waiting_load()
{
    pr_designfile_load_cancel();
    fl_mode = 0;
    df_ld_drop_last();
}

/* A reaped child: canvasedit's death goes to designmain once. */
void child_gone(int pid)
{
    if (expected_pid && pid == expected_pid) {
        expected_dead = true;
        return;
    }
    if (!bf_base_pid || pid != bf_base_pid)
        return;
    bf_base_pid = 0;
    if (fl_mode == 1) {
        /* it died before it registered: the load it was to take ends,
           and the records it wrote go */
        end_waiting_load();
        pr_bchg(core_file, &tb_load_button, 4);
    }
    df_send_dm_int(BM_CHILD_DEAD, pid);
}

}  // namespace

/*
 * df_canvas_start_failed --
 *      canvasedit could not be started (its fork failed) for the load
 *      that step 1 has prepared: that load ends as when canvasedit dies
 *      before it registers (its records go, the design leaves the loaded
 *      list) and designmain gets 100, which reports the loss to the user,
 *      so that nothing is left waiting for a canvasedit that never comes.
 */
void df_canvas_start_failed(void)
{
    bf_base_pid = 0;
    if (fl_mode == 1)
        end_waiting_load();
    df_send_dm_int(BM_CHILD_DEAD, -1);
}

Ktpanel kinf = {0, 0, 0, 800, 400, 3, 1, 1, 0, kApl, kTitle, NULL, kGray, kBlack, kGray, 60};

void df_panel_show(char byte)
{
    pr_window_move(core_file, &bf_on_wx, &bf_on_wy, &bf_clear_wx, &bf_clear_wy, &byte);
}

int df_send_dm(int id, char *data, int len)
{
    return pr_send(core_file, main_wid, id, data, data ? len : 0, NULL);
}

int df_send_dm_int(int id, int value)
{
    char b[4];
    pr_msg_int_pack(value, b);
    return df_send_dm(id, b, 4);
}

/*
 * pr_msg_recv --
 *      The file panel's message callback: trace, check the sender and the
 *      payload against the protocol table, and run the id's handler.
 *      Results: the handler's status (never 1, so no message ends the
 *      loop).
 */
int pr_msg_recv(Ktcore *core, int id, Window wid, char *data)
{
    int len = pr_msg_recv_trace("File", id, data);
    Handler fn = NULL;
    for (auto &h : kHandlers)
        if (h.id == id)
            fn = h.fn;
    int from = sender_of(wid);
    int form = from ? pr_msg_form(id, from, BM_P_DF) : -1;
    if (fn == on_show && form >= 0 && !data)
        return 0;  /* show or hide without its byte: nothing */
    if (!fn || form < 0 || pr_msg_check(form, data, len) != 0) {
        abnormal(wid, id);
        return 0;
    }
    int r = fn(core, wid, data, len);
    return r == 1 ? 0 : r;
}

/*
 * pr_w_init --
 *      Register in slot 1 with designmain (alone: show ourselves), make a
 *      close request hide the panel, and start in LOAD mode.
 */
int pr_w_init(Ktcore *core)
{
    tb_window_id[BM_SLOT_DF] = core->kit;
    if (main_wid) {
        df_send_dm_int(BM_REGISTER, BM_SLOT_DF);
    } else {
        char one = 1;
        pr_send(core, core->kit, BM_SHOW, &one, 1, NULL);
    }
    pr_end_mask(core);
    pr_bchg(core, &tb_load_button, 4);
    return 0;
}

/*
 * pr_save_select_button --
 *      A button of the save-choice dialog, on release: its id (2 end of
 *      editing, 4 temporary save) becomes the file mode, the SAVE display
 *      is built with three or two choices and shown, and the dialog
 *      closes.
 */
int pr_save_select_button(Ktcore *core, Ktbutn *button, int event, int, int, int)
{
    (void)core;
    if (event == 4)
        return 0;
    fl_file_mode = (int)button->bid;
    if (fl_file_mode == 2)
        pr_bchg_load1();
    else
        pr_bchg_load2();
    df_panel_show(1);
    /* the dialog closes once this press is handled: its button is still
       in use until then */
    select_closing = true;
    return 0;
}

/*
 * pr_select_exit --
 *      The dialog's close request: the file panel is told to hide, which
 *      tells designmain that it is closed; the dialog closes (0).
 */
int pr_select_exit(Ktcore *core)
{
    (void)core;
    char zero = 0;
    pr_send(core_file, tb_window_id[BM_SLOT_DF], BM_SHOW, &zero, 1, NULL);
    core_select = NULL;
    return 0;
}

/* pr_sigchild -- SIGCHLD: reap and record (the loop reports). */
void pr_sigchild(int sig)
{
    sigchild(sig);
}

/*
 * df_startup --
 *      Signals, margins, the command line, the show position, the display
 *      and the file panel, opened unmapped under designmain's window, then
 *      registration.  Results: 0, or 1 when the display or the panel could
 *      not be opened.
 */
int df_startup(int argc, char **argv)
{
    signal(SIGCHLD, pr_sigchild);
    if (getenv("BREVIXFREE"))
        fl_free_check = 1;
    pr_get_root_margine();
    CWgetarg(argc, argv, &main_wid, &menu_ww, &menu_wh, NULL, NULL, NULL);
    menu_ww = pr_coord_clamp(menu_ww);
    menu_wh = pr_coord_clamp(menu_wh);
    int sw = 0, sh = 0;
    pr_display_getinf(&sw, &sh);
    if (argc > 2) {
        kinf.wx = sw - kinf.ww - menu_ww - 6 - RootMarginRight;
        kinf.wy = sh - kinf.wh - 6 - RootMarginBottom;
    }
    bf_clear_wx = sw - 1;
    bf_clear_wy = sh - 1;
    if (main_wid)
        pr_work_dir_set(main_wid);
    if (!root)
        root = TKinit();
    if (!root)
        return 1;
    if (pr_main_window_missing(root, main_wid)) {
        TKexit(root);
        root = NULL;
        return 1;
    }
    core_file = TKuopen(root, main_wid, &kinf);
    if (!core_file) {
        TKexit(root);
        root = NULL;
        return 1;
    }
    df_core = core_file;
    df_root = root;
    df_start_canvas = 1;
    DEBUGP((char *)"BREVIXWID", "File Window ID = %X\n", (unsigned)core_file->kit);
    TKnotify(core_file, KMESG, (KTfunc)pr_msg_recv);
    pr_w_init(core_file);
    return 0;
}

/*
 * df_pump --
 *      Report reaped children, then handle every event that has arrived.
 *      Results: 1 when designfile is to end (no panel left, or
 *      designmain's window gone), else 0.
 */
int df_pump(void)
{
    int pid;
    while ((pid = pr_child_reaped()) > 0)
        child_gone(pid);
    if (!root || root->panel.count <= 0)
        return 1;
    if (main_wid && TKchkw(root->dis, main_wid) != 0)
        return 1;
    int ended = 0;
    while (root->panel.count > 0 && XPending(root->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(root->dis, e);
        if (TKevdispatch(root, e) == 1)
            ended = 1;
        if (select_closing && core_select) {
            Ktcore *c = core_select;
            core_select = NULL;
            TKclose(c);
        }
        select_closing = false;
        df_panel_after_event();
    }
    while ((pid = pr_child_reaped()) > 0)
        child_gone(pid);
    /* an error shown while designmain's wait panel held the pointer */
    if (!ended && root->panel.count > 0)
        pr_error_retry();
    return ended || root->panel.count <= 0 ? 1 : 0;
}

int df_main(int argc, char **argv)
{
    if (df_startup(argc, argv) != 0)
        return 0;
    while (df_pump() == 0) {
        struct pollfd pfd = {ConnectionNumber(root->dis), POLLIN, 0};
        if (!XPending(root->dis))
            poll(&pfd, 1, 200);
    }
    TKexit(root);
    root = NULL;
    return 0;
}
