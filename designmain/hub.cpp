/*
 * hub.cpp - designmain's message hub: the window-id table and its
 * broadcast, the relays between designfile, propedit and canvasedit, the
 * load and save states, the reports of dead children and the log.
 *
 * Every message is checked against the protocol table before it is used:
 * its sender must be the participant the table names for its id (the
 * window in the sender's slot, or designmain's own window), and its
 * payload must have the id's form.  Registrations are taken from any
 * window, but a slot held by a live window is not given to another.
 */
#include "designmain.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace {

/* "（ファイル管理）", "（詳細設定画面）", "（編集画面）" */
char kNameDF[] = "\xa1\xca\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xb4\xc9\xcd\xfd\xa1\xcb";
char kNamePE[] = "\xa1\xca\xbe\xdc\xba\xd9\xc0\xdf\xc4\xea\xb2\xe8\xcc\xcc\xa1\xcb";
char kNameCE[] = "\xa1\xca\xca\xd4\xbd\xb8\xb2\xe8\xcc\xcc\xa1\xcb";
/* "重要なプロセス%sが異常終了しました。\n強制終了させて下さい。" */
const char kDeadFormat[] =
    "\xbd\xc5\xcd\xd7\xa4\xca\xa5\xd7\xa5\xed\xa5\xbb\xa5\xb9%s\xa4\xac\xb0\xdb\xbe\xef\xbd\xaa"
    "\xce\xbb\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf\xa1\xa3\n"
    "\xb6\xaf\xc0\xa9\xbd\xaa\xce\xbb\xa4\xb5\xa4\xbb\xa4\xc6\xb2\xbc\xa4\xb5\xa4\xa4\xa1\xa3";

/* The payload length of the message being handled. */
void abnormal(int id)
{
    printf("Menu of Abnomal Message RECV %d\n", id);
    fflush(stdout);
}

int send_slot(Ktcore *core, int slot, int id, char *data, int len)
{
    return pr_send(core, tb_window_id[slot], id, data, len, NULL);
}

void send_self(Ktcore *core, int id)
{
    pr_send(core, core->kit, id, NULL, 0, NULL);
}

void send_table(Ktcore *core, int slot)
{
    char buf[BM_WIDTAB_SIZE];
    pr_widtab_pack(tb_window_id, buf);
    send_slot(core, slot, BM_REGISTER, buf, sizeof buf);
}

/*
 * child_dead --
 *      A child program died: name it (designfile, propedit, or else
 *      canvasedit, which designfile started), move the pointer into the
 *      main panel and show the error panel asking the user to end the
 *      builder.
 */
void child_dead(Ktcore *core, int pid)
{
    if (fl_ending_mode)
        return;
    const char *name = kNameCE;
    if (pid > 0 && pid == tb_process_id[BM_SLOT_DF])
        name = kNameDF;
    else if (pid > 0 && pid == tb_process_id[BM_SLOT_PE])
        name = kNamePE;
    char msg[512];
    snprintf(msg, sizeof msg, kDeadFormat, name);
    TKwarp(core, core->kit, 10, 10);
    pr_error_message(core, root, msg);
}

/* Append a log line to the log file, or print it when there is none. */
void log_line(const char *text)
{
    if (tb_log_file[0]) {
        FILE *fp = fopen(tb_log_file, "a");
        if (!fp) {
            printf("<< LOG file OPEN error!! >>\n");
        } else {
            fprintf(fp, "%s\n", text);
            fclose(fp);
        }
    } else {
        printf("%s\n", text);
    }
    fflush(stdout);
}

/*
 * load_done --
 *      Message 2 from designfile while canvasedit is registered: LOAD off,
 *      designfile hides its panel, and the edit menu takes the LOAD
 *      button's place.
 */
void load_done(Ktcore *core)
{
    if (tb_window_id[BM_SLOT_CE] == 0)
        return;
    tb_load_button.flg = 0;
    fl_menu_mode = 2;
    edit_mode = 0;
    dm_send_byte(core, BM_SLOT_DF, BM_SHOW, 0);
    dm_menu_swap(core, 2);
}

/*
 * save_done --
 *      Message 4 from designfile.  After a temporary save editing goes on:
 *      the save ends (35 and 65 to ourselves) and designfile and propedit
 *      get 4.  After a save that ends editing, 4 goes to canvasedit,
 *      designfile and propedit, canvasedit's slot is cleared, designfile
 *      hides and the LOAD button returns.
 */
void save_done(Ktcore *core)
{
    fl_save_pending = 0;
    if (fl_save_mode == BM_SAVE_TEMP) {
        edit_mode = 0;
        send_self(core, BM_SAVE_ENDED);
        send_self(core, BM_WAIT_CLOSE);
        send_slot(core, BM_SLOT_DF, BM_SAVE_DONE, NULL, 0);
        /* propedit masked its panel at the relayed save: unmask it */
        if (tb_window_id[BM_SLOT_PE])
            send_slot(core, BM_SLOT_PE, BM_SAVE_DONE, NULL, 0);
        return;
    }
    tb_save_button.flg = 0;
    fl_menu_mode = 1;
    pr_other_win_close(core);
    for (int slot : {BM_SLOT_CE, BM_SLOT_DF, BM_SLOT_PE})
        if (tb_window_id[slot])
            send_slot(core, slot, BM_SAVE_DONE, NULL, 0);
    tb_window_id[BM_SLOT_CE] = 0;
    dm_send_byte(core, BM_SLOT_DF, BM_SHOW, 0);
    for (int i = 1; kinf_menu_tree[i]; i++)
        if (kinf_menu_tree[i]->type == KOBUTN)
            ((Ktbutn *)kinf_menu_tree[i])->flg = 0;
    dm_menu_swap(core, 1);
    send_self(core, BM_WAIT_CLOSE);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Helpers                                                             */
/* ------------------------------------------------------------------ */

int dm_sender(Ktcore *core, Window wid)
{
    if (wid == 0)
        return 0;
    if (core && wid == core->kit)
        return BM_P_DM;
    if (wid == tb_window_id[BM_SLOT_DF])
        return BM_P_DF;
    if (wid == tb_window_id[BM_SLOT_CE])
        return BM_P_CE;
    if (wid == tb_window_id[BM_SLOT_PE])
        return BM_P_PE;
    return 0;
}

int dm_send_int(Ktcore *core, int slot, int id, int value)
{
    char buf[4];
    pr_msg_int_pack(value, buf);
    return send_slot(core, slot, id, buf, 4);
}

int dm_send_byte(Ktcore *core, int slot, int id, int value)
{
    char b = (char)value;
    return send_slot(core, slot, id, &b, 1);
}

/* ------------------------------------------------------------------ */
/* Registration                                                        */
/* ------------------------------------------------------------------ */

/*
 * pr_window_id_set --
 *      Registration of window wid in slot *wno (type 0: message 20, type
 *      1: message 21).  A slot held by another window that still exists
 *      is not taken over.  From the second registration on the table goes
 *      to canvasedit (followed by the grid settings), designfile and
 *      propedit; after the second, the LOAD button enters and the
 *      defaults file is offered to designfile.  Results: 0, -1 refused.
 */
int pr_window_id_set(Ktcore *core, Window wid, int *wno, int type)
{
    int slot = *wno;
    if (slot < 0 || slot > 31)
        return -1;
    Window held = tb_window_id[slot];
    if (held != 0 && held != wid && TKchkw(core->dis, held) == 0) {
        printf("Menu of Refused Registration: slot %d held by %lX\n", slot, (unsigned long)held);
        fflush(stdout);
        return -1;
    }
    tb_window_id[slot] = wid;
    if (type == 1)
        return 0;
    ct_child_window++;
    if (ct_child_window < 2)
        return 0;
    if (tb_window_id[BM_SLOT_CE]) {
        send_table(core, BM_SLOT_CE);
        char buf[BM_CONFIG_SIZE];
        pr_config_pack(&bf_config, buf);
        send_slot(core, BM_SLOT_CE, BM_CONFIG, buf, sizeof buf);
        fl_error = 0;
    }
    for (int s : {BM_SLOT_DF, BM_SLOT_PE})
        if (tb_window_id[s])
            send_table(core, s);
    if (ct_child_window == 2) {
        TKentry(core, KARRAY, kinf_load_tree);
        pr_default_read(core);
    }
    return 0;
}

/*
 * pr_default_read --
 *      Offer the defaults file $HOME/BREVIX.DEF to designfile (54, in a
 *      256-byte buffer) when it can be opened for reading and writing.
 *      Without HOME ("## HOME not found !! ##", printed once a run) or
 *      with a path of 256 bytes or more nothing is offered.
 */
int pr_default_read(Ktcore *core)
{
    char name[] = "BREVIX.DEF";
    char path[256];
    if (dm_def_path(name, 0, path) != 0)
        return -1;
    FILE *fp = fopen(path, "r+");
    if (!fp)
        return -1;
    fclose(fp);
    char buf[256];
    pr_msg_buf_pack(path, buf, sizeof buf);
    send_slot(core, BM_SLOT_DF, BM_DEF_LOAD, buf, sizeof buf);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Saves and panels of the children                                    */
/* ------------------------------------------------------------------ */

/*
 * pr_file_save --
 *      Relay a save request (3 or 77, the design's name or no payload):
 *      canvasedit gets the same id, propedit 3, each with the same
 *      payload, when registered.
 */
int pr_file_save(Ktcore *core, char *data, int len)
{
    fl_save_pending = 1;
    if (tb_window_id[BM_SLOT_CE])
        send_slot(core, BM_SLOT_CE, fl_save_mode, data, len);
    if (tb_window_id[BM_SLOT_PE])
        send_slot(core, BM_SLOT_PE, BM_SAVE_END, data, len);
    return 0;
}

namespace {

/* Whether button b holds the panel's outstanding press.  designfile's
   word that its panel closed may answer a hide asked for before that
   press (the end of a load or a save); turning the button off under the
   press would have its release hide the panel again instead of showing
   it, so the release decides. */
bool held(Ktcore *core, Ktbutn *b)
{
    if (!core || !core->point || !b->hed.id)
        return false;
    const Ktevbt *area = (const Ktevbt *)core->point;
    return area->type == b->hed.type && area->butn == b;
}

}  // namespace

/*
 * pr_window_close --
 *      designfile's panel closed (slot 1): LOAD off in the LOAD menu;
 *      SAVE off in the edit menu, redrawn with the edit commands back
 *      unless a save is running.  A button held pressed is left to its
 *      release.
 */
int pr_window_close(Ktcore *core, int *window_no)
{
    if (!window_no || *window_no != BM_SLOT_DF)
        return 0;
    if (fl_menu_mode == 1) {
        if (!held(core, &tb_load_button)) {
            tb_load_button.flg = 0;
            if (tb_load_button.hed.id)
                TKdisplay(core, 0, &tb_load_button);
        }
        return 0;
    }
    bool save_held = held(core, &tb_save_button);
    if (!save_held)
        tb_save_button.flg = 0;
    if (edit_mode != 2) {
        if (tb_save_button.hed.id && !save_held)
            TKdisplay(core, 0, &tb_save_button);
        for (int i = 1; kinf_menu_tree[i]; i++)
            if (!kinf_menu_tree[i]->id)
                TKentry(core, 0, kinf_menu_tree[i]);
    }
    return 0;
}

/* Message 78: a child's panel was shown (propedit's turns the
   detail-settings button on, dm_menu_recv). */
int pr_child_window_disp(Ktcore *core, int slot)
{
    (void)core;
    (void)slot;
    return 0;
}

/* Message 0: a child's panel was hidden; a slot other than propedit's is
   cleared from the table (propedit's turns the detail-settings button
   off, dm_menu_recv). */
int pr_child_window_kill(Ktcore *core, int slot)
{
    (void)core;
    if (slot != BM_SLOT_PE && slot >= 0 && slot < 32)
        tb_window_id[slot] = 0;
    return 0;
}

/* ------------------------------------------------------------------ */
/* The hub                                                             */
/* ------------------------------------------------------------------ */

/*
 * pr_msg_recv --
 *      The main panel's message callback.  Traces the message under RECV,
 *      checks its sender and payload against the protocol table (a
 *      message that fails is reported as abnormal and dropped) and acts on
 *      it.  Results: 0.
 */
int pr_msg_recv(Ktcore *core, int id, Window wid, char *data)
{
    int len = pr_msg_recv_trace("Menu", id, data);

    int from = dm_sender(core, wid);
    if (id == BM_REGISTER || id == BM_REGISTER_QUIET)
        from = BM_P_DF;  /* any window may register; the slot says who */
    int form = from ? pr_msg_form(id, from, BM_P_DM) : -1;
    if (form < 0 || pr_msg_check(form, data, len) != 0) {
        abnormal(id);
        return 0;
    }

    int value = 0;
    switch (id) {
    case BM_PE_HIDDEN:
        pr_msg_int(data, len, &value);
        pr_child_window_kill(core, value);
        dm_menu_recv(core, id, data, len);
        break;
    case BM_LOAD_START:
        edit_mode = 1;
        dm_menu_recv(core, id, data, len);
        break;
    case BM_LOAD_LIST:
        load_done(core);
        break;
    case BM_SAVE_END:
    case BM_SAVE_TEMP:
        fl_save_mode = id;
        pr_file_save(core, data, len);
        break;
    case BM_SAVE_DONE:
        save_done(core);
        break;
    case BM_REGISTER:
    case BM_REGISTER_QUIET:
        pr_msg_int(data, len, &value);
        pr_window_id_set(core, wid, &value, id == BM_REGISTER ? 0 : 1);
        break;
    case BM_SUB_CLOSED:
    case BM_SUB_OPENED:
        if (tb_window_id[BM_SLOT_CE])
            send_slot(core, BM_SLOT_CE, id, NULL, 0);
        break;
    case BM_DF_CLOSED:
        pr_msg_int(data, len, &value);
        pr_window_close(core, &value);
        break;
    case BM_ERROR_OPEN:
        fl_error++;
        break;
    case BM_ERROR_CLOSE:
        if (fl_error > 0)
            fl_error--;
        break;
    case BM_CURSOR_POS: {
        char buf[4];
        pr_msg_int_pack(fl_cursor, buf);
        pr_send(core, wid, BM_CURSOR_POS, buf, 4, NULL);
        break;
    }
    case BM_SAVE_START:
        edit_mode = 2;
        send_self(core, BM_WAIT_OPEN);
        break;
    case BM_SAVE_ENDED: {
        edit_mode = 0;
        int slot = BM_SLOT_DF;
        pr_window_close(core, &slot);
        /* a save that failed ends without 4: propedit still masks its
           panel, so it gets the 4 that ends the save */
        if (fl_save_pending && from == BM_P_DF) {
            fl_save_pending = 0;
            if (tb_window_id[BM_SLOT_PE])
                send_slot(core, BM_SLOT_PE, BM_SAVE_DONE, NULL, 0);
        }
        break;
    }
    case BM_WAIT_OPEN:
        dm_wait_open(core);
        break;
    case BM_WAIT_CLOSE:
        dm_wait_close();
        break;
    case BM_DEF_LOADLIST:
        pr_msg_path(data, len, bf_default_tmp, sizeof bf_default_tmp);
        break;
    case BM_PE_SHOWN:
        pr_msg_int(data, len, &value);
        pr_child_window_disp(core, value);
        dm_menu_recv(core, id, data, len);
        break;
    case BM_DEF_RECORD:
        pr_def_objmsg_recv(core);
        break;
    case BM_DEF_END:
        pr_def_endmsg_recv(core);
        break;
    case BM_DEF_LOAD:
        pr_def_load_req(core);
        break;
    case BM_DEF_LOADED:
        pr_msg_int(data, len, &value);
        pr_def_load_end(core, &value);
        break;
    case BM_DEF_SAVED:
        pr_def_save_end(core);
        break;
    case BM_GRID_SETTINGS: {
        ST_CONFIG c;
        if (pr_config_unpack(data, len, &c) == 0)
            pr_def_config_set(&c);
        break;
    }
    case BM_CHILD_DEAD:
        pr_msg_int(data, len, &value);
        child_dead(core, value);
        break;
    case BM_LOG:
        log_line(data);
        break;
    case BM_ACCEPTED:
    case BM_SHOW:
        break;
    default:
        /* the echoes of the menus, palettes and templates */
        dm_menu_recv(core, id, data, len);
        break;
    }
    return 0;
}
