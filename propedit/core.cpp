/*
 * core.cpp - propedit's start-up, show and hide, the panel callbacks and
 * the message dispatcher.
 *
 * Every message is checked against the builder's protocol table before a
 * handler reads it: the payload must have the form the table gives for
 * its id (the length taken from the event being handled); a message that
 * fails is ignored with one trace line.
 *
 * A message from a window that propedit does not know yet (not in the
 * window table, not designmain, not its own chooser) is held until the
 * next window table arrives: designmain's table and a peer's first
 * message travel by different connections and may arrive in either
 * order.  With the new table the held messages are handled in their
 * order when their sender is now known and dropped otherwise.  Only the
 * canvas editor's 21 is taken from an unknown window (it introduces
 * itself); the chooser's 1234 only from the chooser propedit opened.
 * Started without designmain (no window id given), propedit takes every
 * message, as no table will ever come.
 */
#include "propedit.h"
#include "nmenu.h"
#include "table.h"
#include "table2.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <vector>

Ktroot *root;
Ktcore *core, *set_core, *core2, *core3;
Window main_wid;
int menu_ww, menu_wh;
int bf_clear_wx, bf_clear_wy, bf_on_wx, bf_on_wy, bf_def_wx, bf_def_wy;
int fl_edit_mode = -1, fl_default, fl_color, fl_text_set, fl_change;
char bf_new_label[64];
Window color_wid;
int table_max = 50, table2_max = 50;
int fl_label_wait;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000";
char kApl[] = "Brevix Detail";
/* "詳細設定" */
char kTitle[] = "\xbe\xdc\xba\xd9\xc0\xdf\xc4\xea";

void refused(int mode, const char *why)
{
    printf("Set of Refused Message RECV %d (%s)\n", mode, why);
    fflush(stdout);
}

/* The participant a sender window is: by its slot, designmain's window,
   our own window (messages to ourselves), or the colour chooser. */
int sender_of(Window wid)
{
    if (wid == main_wid)
        return BM_P_DM;
    if (core && wid == core->kit)
        return BM_P_PE;
    if (color_wid && wid == color_wid)
        return BM_P_CP;
    if (wid == tb_window_id[BM_SLOT_DF])
        return BM_P_DF;
    if (wid == tb_window_id[BM_SLOT_CE])
        return BM_P_CE;
    return 0;
}

/* The form of message mode from its sender; -1 when the table does
   not allow it. */
int form_of(int mode, int from)
{
    if (from)
        return pr_msg_form(mode, from, BM_P_PE);
    if (mode == BM_REGISTER_QUIET)
        return pr_msg_form(mode, BM_P_CE, BM_P_PE);
    return -1;
}

/* Whether any sender may send propedit message mode. */
bool known_mode(int mode)
{
    for (int bit = 1; bit <= BM_P_ALL; bit <<= 1)
        if (pr_msg_form(mode, bit, BM_P_PE) >= 0)
            return true;
    return false;
}

/* Messages of windows not known yet, in arrival order (bounded: a
   flood from a stranger drops its oldest). */
struct Held {
    int mode;
    Window wid;
    bool has;
    std::string data;
};
std::vector<Held> held;
const size_t kHeldMax = 64;

int dispatch(Ktcore *c, int mode, Window wid, char *data, int len);

/* After a new window table: the held messages whose sender is now
   known are handled, the others dropped with one trace line each. */
void replay_held(Ktcore *c)
{
    std::vector<Held> now;
    now.swap(held);
    for (Held &h : now) {
        if (!sender_of(h.wid)) {
            refused(h.mode, "sender");
            continue;
        }
        std::string copy = h.data;
        dispatch(c, h.mode, h.wid, h.has ? &copy[0] : NULL, (int)h.data.size());
    }
}

}  // namespace

Ktpanel kinf = {0, 0, 0, 800, 400, 3, 1, 1, 0, kApl, kTitle, NULL, kGray, kBlack, kGray, 60};

int pe_send_slot(int slot, int mode, char *data, int len)
{
    if (!core || slot < 0 || slot > 31 || !tb_window_id[slot])
        return 999;
    return pr_send(core, tb_window_id[slot], mode, data, len, NULL);
}

static int send_main(int mode, char *data, int len)
{
    if (!core || !main_wid)
        return 999;
    return pr_send(core, main_wid, mode, data, len, NULL);
}

int pe_send_slot_main(int mode) { return send_main(mode, NULL, 0); }

int pr_table_limit(const char *value, int def, int max)
{
    if (!value)
        return def;
    std::string v(value);
    for (auto &ch : v)
        ch = (char)tolower((unsigned char)ch);
    if (v == "off")
        return -1;
    if (!v.empty() && isdigit((unsigned char)v[0])) {
        long long n = 0;
        for (char ch : v) {
            if (!isdigit((unsigned char)ch))
                break;
            n = n * 10 + (ch - '0');
            if (n > max)
                return max;
        }
        return (int)n;
    }
    return def;
}

/*
 * pr_initial --
 *      Everything after the panel is open: hide on close, registration
 *      (20 with slot 3), the store, the table limits.  Results: 0 or the
 *      status of the registration.
 */
int pr_initial(void)
{
    pr_end_mask(core);
    char b[4];
    pr_msg_int_pack(BM_SLOT_PE, b);
    int r = send_main(BM_REGISTER, b, 4);
    fl_edit_mode = -1;
    pe_store_init();
    pe_engine_init();
    pr_def_init();
    fl_change = fl_text_set = 0;
    core2 = core3 = NULL;
    pr_color_ini_reset();
    table_max = pr_table_limit(getenv("BREVIX_TABLE"), 50, 99999);
    pr_table_message_chg(table_max < 0 ? 50 : table_max);
    table2_max = pr_table_limit(getenv("BREVIX_TABLE2"), 50, 999);
    pr_table2_message_chg(table2_max < 0 ? 50 : table2_max);
    return r;
}

int pr_ending(void) { return 0; }

int pr_panel_event(Ktcore *c, int event, Ktconfig *geom)
{
    (void)c;
    if (event == 0 && geom) {
        int x = geom->wx, y = geom->wy;
        if (x < bf_clear_wx && y < bf_clear_wy) {
            bf_on_wx = x;
            bf_on_wy = y;
        }
    }
    return 0;
}

int pr_wopen(Ktcore *c)
{
    (void)c;
    char b[4];
    pr_msg_int_pack(BM_SLOT_PE, b);
    return send_main(BM_PE_SHOWN, b, 4);
}

int pr_wclose(Ktcore *c)
{
    if (c)
        TKchildkill(c);
    char b[4];
    pr_msg_int_pack(BM_SLOT_PE, b);
    return send_main(BM_PE_HIDDEN, b, 4);
}

int pr_show(Ktcore *c)
{
    if (bf_on_wx == 0 && bf_on_wy == 0) {
        bf_on_wx = bf_def_wx;
        bf_on_wy = bf_def_wy;
    }
    pr_wopen(c);
    XRaiseWindow(c->dis, c->kit);
    XMoveWindow(c->dis, c->kit, bf_on_wx, bf_on_wy);
    XFlush(c->dis);
    pr_send(c, c->kit, BM_REDRAW, NULL, 0, NULL);
    return 0;
}

int pr_hide(Ktcore *c)
{
    pr_keyin_off();
    /* an open pane editor is left first, without registering */
    pr_sub_panel_close(fl_edit_mode);
    pe_table_attr_hide();
    pr_table2_close();      /* with its sub-panels and bulk dialog */
    /* colours chosen and text typed so far are kept */
    if (fl_color)
        pr_color_end(c);
    if (fl_text_set)
        pr_text_set_end(c);
    if (core3) {
        TKclose(core3);
        core3 = NULL;
    }
    if (fl_change > 0) {
        fl_change = 0;
        send_main(BM_SUB_CLOSED, NULL, 0);
    }
    pr_wclose(c);
    bf_label.bp = 0;
    bf_label.list = NULL;
    bf_label.id = -1;
    bf_label.cnt = 0;
    bf_label.str[0] = '\0';
    fl_edit_mode = -1;
    if (fl_default) {
        fl_default = 0;
        send_main(BM_DEF_END, NULL, 0);
    }
    XMoveWindow(c->dis, c->kit, bf_clear_wx, bf_clear_wy);
    XFlush(c->dis);
    TKdeleteAll(c);
    tb_label_sbar.bp = 0;
    return 0;
}

/*
 * pr_msg_recv --
 *      The message callback.  Traces the message under RECV, checks its
 *      payload against its form and dispatches it.  Results: 91 when a
 *      new-label answer ends a wait, the handler's status otherwise
 *      (never 1).
 */
int pr_msg_recv(Ktcore *c, int mode, Window wid, char *data)
{
    int len = pr_msg_recv_trace("Set", mode, data);
    return dispatch(c, mode, wid, data, len);
}

namespace {

/*
 * dispatch --
 *      Check a message's sender and payload and handle it; a known mode
 *      from a window not known yet is held for the next window table.
 *      Results: as pr_msg_recv.
 */
int dispatch(Ktcore *c, int mode, Window wid, char *data, int len)
{
    int from = sender_of(wid);
    if (!from && mode == BM_CP_OPEN && pe_chooser_window() && wid == pe_chooser_window())
        from = BM_P_CP;
    int form = form_of(mode, from);
    /* started without designmain no table will come: a message is taken
       in any form the table allows it to reach propedit */
    for (int bit = 1; form < 0 && !from && !main_wid && mode != BM_CP_OPEN && bit <= BM_P_ALL;
         bit <<= 1)
        form = pr_msg_form(mode, bit, BM_P_PE);
    if (form < 0) {
        if (!from && known_mode(mode) && mode != BM_CP_OPEN) {
            if (held.size() >= kHeldMax) {
                refused(held.front().mode, "sender");
                held.erase(held.begin());
            }
            held.push_back({mode, wid, data != NULL, data ? std::string(data, (size_t)len) : ""});
            return 0;
        }
        if (known_mode(mode))
            refused(mode, "sender");
        else {
            printf("Set of Abnomal Message RECV %d\n", mode);
            fflush(stdout);
        }
        return 0;
    }
    if (pr_msg_check(form, data, len) != 0) {
        refused(mode, "payload");
        return 0;
    }
    char text[BRVX_PATH_MAX + 8];
    int value = 0, r = 0;
    switch (mode) {
    case BM_LOAD_START:
    case BM_CE_NOTICE:
        break;
    case BM_LOAD_LIST:
        if (data && pr_msg_path(data, len, text, sizeof text) == 0)
            r = pr_obj_init_load(c, text);
        break;
    case BM_SAVE_END:
        pr_window_mask_set(c);
        break;
    case BM_SAVE_DONE:
        pr_delobj_delete();
        pr_window_mask_reset(c);
        break;
    case BM_RECORD:
        if (pr_msg_path(data, len, text, sizeof text) == 0) {
            pr_delobj_delete();
            r = pr_object_recv(text);
        }
        break;
    case BM_DELETE:
        if (pr_msg_path(data, len, text, sizeof text) == 0)
            r = pr_delete_recv(text);
        break;
    case BM_REGISTER:
        if (pr_widtab_unpack(data, len, tb_window_id) == 0)
            replay_held(c);
        break;
    case BM_REGISTER_QUIET:
        if (pr_msg_int(data, len, &value) == 0) {
            if (value >= 0 && value <= 31)
                tb_window_id[value] = wid;
            else
                refused(mode, "slot");
        }
        break;
    case BM_SELECT:
        if (pr_msg_text(data, len, text, 128) == 0)
            r = pr_select_label_recv(c, text);
        else
            refused(mode, "label");
        break;
    case BM_UNDO:
        if (pr_msg_int(data, len, &value) == 0)
            r = pr_undo(c, &value);
        break;
    case BM_DEF_END: {
        char hide = 0;
        pr_send(c, c->kit, BM_SHOW, &hide, 1, NULL);
        break;
    }
    case BM_CLOSE_CHILDREN:
        if (!fl_color)
            TKchildkill(c);
        break;
    case BM_GRID_SETTINGS:
        pr_config_unpack(data, len, &bf_config);
        break;
    case BM_LABEL_NEW:
        if (!fl_label_wait) {
            refused(mode, "no request");
            break;
        }
        if (pr_msg_text(data, len, text, sizeof bf_new_label) != 0) {
            refused(mode, "too long");
            break;
        }
        memcpy(bf_new_label, text, sizeof bf_new_label);
        return BM_LABEL_NEW;
    case BM_REDRAW:
        TKdisplay(c, 2, NULL);
        break;
    case BM_SHOW:
        if (pr_msg_byte(data, len, &value) == 0) {
            if (value)
                pr_show(c);
            else
                pr_hide(c);
        }
        break;
    case BM_DEF_EDIT: {
        ST_EDIT e;
        if (pr_edit_unpack(data, len, &e) == 0)
            pr_default_start(c, &e);
        break;
    }
    case BM_DEF_RECORD:
        if (pr_msg_path(data, len, text, sizeof text) == 0)
            r = pr_default_object(c, text);
        break;
    case BM_DEF_SAVE:
        r = pr_def_tmpfile_make();
        break;
    case BM_COLOR:
        if (pe_chooser_colour(c, data, len) != 0)
            refused(mode, "colour");
        break;
    case BM_COLOR_CANCEL:
        pr_color_cancel(c);
        break;
    case BM_COLOR_CLOSE:
        pr_color_end(c);
        break;
    case BM_CP_OPEN:
        if (pe_chooser_opened(c, wid, data, len) != 0)
            refused(mode, "chooser");
        break;
    case BM_CP_REDEFINE:
        if (pe_chooser_redefine(c, data, len) != 0)
            refused(mode, "colours");
        break;
    default:
        printf("Set of Abnomal Message RECV %d\n", mode);
        fflush(stdout);
        break;
    }
    return r == 1 ? 0 : r;
}

}  // namespace

/*
 * pe_pump --
 *      Dispatch what the server has sent.  Results: 1 when the last
 *      panel is gone, else 0.
 */
int pe_pump(Ktroot *rt)
{
    while (rt->panel.count > 0 && XPending(rt->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(rt->dis, e);
        TKevdispatch(rt, e);
    }
    return rt->panel.count > 0 ? 0 : 1;
}

/*
 * pe_startup --
 *      Signals, margins, the command line, the positions, the panel
 *      (on the display root when one is open already, else a new one).
 *      Results: 0 with the panel open, 1 when the display or the panel
 *      could not be opened (the display is then closed).
 */
int pe_startup(int argc, char **argv)
{
    signal(SIGCHLD, sigchild);
    signal(SIGALRM, sigalrm);
    if (getenv("BREVIXFREE"))
        fl_free_check = 1;
    pr_get_root_margine();
    bf_def_wx = kinf.wx;
    bf_def_wy = kinf.wy;
    CWgetarg(argc, argv, &main_wid, &menu_ww, &menu_wh, NULL, NULL, NULL);
    menu_ww = pr_coord_clamp(menu_ww);
    menu_wh = pr_coord_clamp(menu_wh);
    pr_display_getinf(&bf_clear_wx, &bf_clear_wy);
    if (argc > 2) {
        bf_on_wx = bf_clear_wx - kinf.ww - menu_ww - 6 - RootMarginRight;
        bf_on_wy = bf_clear_wy - kinf.wh - 6 - RootMarginBottom;
    }
    kinf.wx = bf_clear_wx;
    kinf.wy = bf_clear_wy;
    if (main_wid)
        pr_work_dir_set(main_wid);
    if (!root)
        root = TKinit();  /* tests open the display first, for their stand-ins */
    if (!root)
        return 1;
    if (pr_main_window_missing(root, main_wid)) {
        TKexit(root);
        root = NULL;
        return 1;
    }
    core = set_core = TKopen(root, main_wid, &kinf);
    if (!core) {
        TKexit(root);
        root = NULL;
        return 1;
    }
    DEBUGP((char *)"BREVIXWID", "Set Window ID = %X\n", (unsigned)core->kit);
    TKnotify(core, KMESG, (KTfunc)pr_msg_recv);
    TKnotify(core, KEVNT, (KTfunc)pr_panel_event);
    pr_initial();
    return 0;
}

/*
 * pe_main --
 *      The program.  The loop ends when a handler returns 1, when the
 *      last panel is gone, or when designmain's window is: a designmain
 *      that ended without closing it (killed, crashed) leaves no propedit
 *      behind.  Results: 0.
 */
int pe_main(int argc, char **argv)
{
    if (pe_startup(argc, argv) != 0)
        return 0;
    for (;;) {
        if (root->panel.count <= 0 || (main_wid && TKchkw(root->dis, main_wid) != 0))
            break;
        int r = 0;
        while (r != 1 && root->panel.count > 0 && XPending(root->dis)) {
            XEvent *e = TKevdata();
            XNextEvent(root->dis, e);
            r = TKevdispatch(root, e);
        }
        if (r == 1)
            break;
        struct pollfd pfd = {ConnectionNumber(root->dis), POLLIN, 0};
        poll(&pfd, 1, 200);
    }
    pr_ending();
    TKexit(root);
    root = NULL;
    return 0;
}
