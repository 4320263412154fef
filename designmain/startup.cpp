/*
 * startup.cpp - designmain's start, event loop and end: the environment of
 * the children, the log, the main panel's placement, the work directory,
 * starting designfile and propedit, the signal handlers, and the ending
 * that leaves nothing of the run behind.
 *
 * The signal handlers only record: SIGCHLD reaps into the library's ring
 * (sigchild), SIGINT, SIGTERM and SIGHUP set fl_signal.  The loop waits on
 * the display connection at most a quarter of a second at a time, so a
 * dead child reaches the hub (message 100 to the main panel) and a
 * terminating signal ends the builder without waiting for an X event.
 */
#include "designmain.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

const char Version[] = "Brevix Version 3.0.15";

Ktroot *root = NULL;
Ktcore *core1 = NULL;
pid_t tb_process_id[8];
int ct_child_window = 0;
int edit_mode = 0;
int fl_save_mode = 0;
int fl_menu_mode = 1;
int fl_error = 0;
int fl_tenp_edit = 0;
int fl_cursor = 1;
ST_EDIT edit;
char bf_default_tmp[256];
int fl_ending_mode = 0;
int fl_save_pending = 0;
Ktcore *core_exit = NULL;
Ktcore *core_wait = NULL;
char tb_icon_path[256];
char tb_log_file[256];
volatile int fl_signal = 0;

namespace {

void on_terminate(int sig)
{
    fl_signal = sig;
}

/* Put every bit of designmain's state back to its start value (a test
   may run designmain more than once in one process). */
void reset_state()
{
    root = NULL;
    core1 = NULL;
    memset(tb_window_id, 0, sizeof tb_window_id);
    memset(tb_process_id, 0, sizeof tb_process_id);
    ct_child_window = 0;
    edit_mode = 0;
    fl_save_mode = 0;
    fl_menu_mode = 1;
    fl_error = 0;
    fl_tenp_edit = 0;
    fl_cursor = 1;
    memset(&edit, 0, sizeof edit);
    bf_config = tb_conf_def;
    bf_config.c = bf_config.color;
    bf_default_tmp[0] = '\0';
    fl_ending_mode = 0;
    fl_save_pending = 0;
    core_exit = NULL;
    core_wait = NULL;
    tb_load_button.flg = 0;
    for (Ktobj **tree : {kinf_menu_tree, kinf_test_tree, reentry_menu_tree})
        for (int i = 0; tree[i]; i++)
            ((Ktbutn *)tree[i])->flg = 0;
    pr_tenp_delete();
    dm_tools_off(NULL);
    core_event = core_graph = core_tenp = core_tenp_frame = NULL;
    dm_def_reset();
    fl_signal = 0;
}

}  // namespace

/*
 * pr_sigchild --
 *      SIGCHLD: reap and record through the library's handler; the loop
 *      reports what was reaped.  Makes no toolkit or X call.
 */
void pr_sigchild(int sig)
{
    int saved = errno;
    sigchild(sig);
    signal(SIGCHLD, pr_sigchild);
    errno = saved;
}

/*
 * pr_initial --
 *      The log (first argument, BREVIXLOG "on"), the icon path, the tables
 *      cleared, the main panel placed off the right edge of the screen,
 *      the menus made to scale with the panel and the grid settings set
 *      to the builder default.  Results: 0.
 */
int pr_initial(int argc, char **argv)
{
    tb_log_file[0] = '\0';
    fl_debuglog = 0;
    const char *log = getenv("BREVIXLOG");
    if (argc > 1 && argv[1] && log && strcmp(log, "on") == 0) {
        fl_debuglog = 1;
        /* a name too long to keep is refused before the file is emptied */
        FILE *fp = strlen(argv[1]) < sizeof tb_log_file ? fopen(argv[1], "w") : NULL;
        if (!fp) {
            printf("<< LOG FILE CEATE ERROR!! >>\n");
        } else {
            fputc('\n', fp);
            fclose(fp);
            strcpy(tb_log_file, argv[1]);
        }
    }
    snprintf(tb_icon_path, sizeof tb_icon_path, "%s/raster/Brevix", getenv("BREVIXHOME"));
    kinf.isym = tb_icon_path;
    memset(tb_window_id, 0, sizeof tb_window_id);
    memset(tb_process_id, 0, sizeof tb_process_id);
    ct_child_window = 0;
    kinf.wy = RootMarginTop;
    kinf.wx = root ? root->rw : 0;
    pr_menu_arrange(kinf_frame_tree);
    pr_menu_arrange(kinf_load_tree);
    pr_menu_arrange(kinf_menu_tree);
    pr_menu_arrange(kinf_test_tree);
    pr_menu_arrange(reentry_menu_tree);
    dm_palette_place();
    bf_config = tb_conf_def;
    bf_config.c = bf_config.color;
    return 0;
}

/*
 * pr_initial2 --
 *      Make the work directory afresh (.F_<main window id>, with OBJ, DEF
 *      and TPL, mode 0700, no link followed) and move the main panel to
 *      the right edge of the screen at full height.  Results: 0, or -1
 *      when the work directory cannot be made (nothing of it is left).
 */
int pr_initial2(Ktcore *core)
{
    if (pr_work_dir_make(core->kit) != 0) {
        printf("## Work directory .F_%ld cannot be made ##\n", (long)core->kit);
        fflush(stdout);
        return -1;
    }
    Ktpanel p = kinf;
    p.wx = root->rw - kinf.ww - 6 - RootMarginRight;
    p.wy = RootMarginTop;
    p.ww = kinf.ww;
    p.wh = root->rh - RootMarginBottom - RootMarginTop - 6;
    TKchgpanel(core, &p);
    return 0;
}

/* Install the main panel's callbacks: message, close request, geometry. */
void pr_callbacks(Ktcore *core)
{
    TKnotify(core, KMESG, (KTfunc)pr_msg_recv);
    TKnotify(core, KEXIT, (KTfunc)pr_exit);
    TKnotify(core, KEVNT, (KTfunc)pr_menu_event);
}

/*
 * pr_child_window_open --
 *      Start designfile and then propedit from $BREVIXHOME/bin with the
 *      main panel's window id and its width and height plus 6; their
 *      process ids go into slots 1 and 3 of tb_process_id.
 */
void pr_child_window_open(Ktcore *core, int argc)
{
    (void)argc;
    const char *home = getenv("BREVIXHOME");
    const char *names[2] = {"designfile", "propedit"};
    const int slots[2] = {BM_SLOT_DF, BM_SLOT_PE};
    for (int i = 0; i < 2; i++) {
        char path[1024];
        snprintf(path, sizeof path, "%s/bin/%s", home ? home : "", names[i]);
        int pid = CWexec(path, core->kit, core->ww + 6, core->wh + 6, 0, 0, 0);
        tb_process_id[slots[i]] = pid > 0 ? pid : 0;
    }
}

/*
 * dm_startup --
 *      Steps of the start up to the callbacks; see designmain.h.
 */
int dm_startup(int argc, char **argv)
{
    reset_state();
    pr_get_root_margine();
    const char *home = getenv("BREVIXHOME");
    if (!home) {
        pr_beep();
        printf("## No Environment\xa1\xa1of '%s'\n", "BREVIXHOME");
        fflush(stdout);
        return 1;
    }
    const char *iend = getenv("KTIEND");
    if (iend && strcmp(iend, "on") == 0)
        setenv("BREVIX_IEND_ON", "on", 1);
    setenv("KTISUB", "", 1);
    setenv("KTIEND", "", 1);
    setenv("KTTBERR", "off", 1);
    setenv("KTMENUAFTERREDRAW", "on", 1);
    printf("%s\n", Version);
    fflush(stdout);
    if (getenv("BREVIXFREE"))
        fl_free_check = 1;

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_terminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, NULL);
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGHUP, &sa, NULL);
    signal(SIGCHLD, pr_sigchild);

    root = TKinit();
    if (!root)
        return 2;
    pr_initial(argc, argv);
    core1 = pr_w_open(root);
    if (!core1) {
        TKexit(root);
        root = NULL;
        return 2;
    }
    if (pr_initial2(core1) != 0) {
        TKexit(root);
        root = NULL;
        core1 = NULL;
        return 1;
    }
    pr_callbacks(core1);
    return 0;
}

/*
 * dm_pump --
 *      Post every child reaped since the last call to the main panel as
 *      message 100 (not while ending), then dispatch what the server has
 *      sent.  Results: 1 when a callback asked to end the builder, else 0.
 */
int dm_pump(Ktroot *rt)
{
    int pid;
    while ((pid = pr_child_reaped()) > 0) {
        if (fl_ending_mode || !core1)
            continue;
        char buf[4];
        pr_msg_int_pack(pid, buf);
        pr_send(core1, core1->kit, BM_CHILD_DEAD, buf, 4, NULL);
    }
    while (rt->panel.count > 0 && XPending(rt->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(rt->dis, e);
        if (TKevdispatch(rt, e) == 1)
            return 1;
    }
    return 0;
}

void dm_loop(Ktroot *rt)
{
    for (;;) {
        if (fl_signal)
            return;
        if (dm_pump(rt) == 1)
            return;
        if (rt->panel.count <= 0)
            return;
        struct pollfd pfd = {ConnectionNumber(rt->dis), POLLIN, 0};
        poll(&pfd, 1, 250);
    }
}

/*
 * pr_ending --
 *      The end of the run: no more child reports, the work directory
 *      removed (with the defaults list in it) and the SIGCHLD handler
 *      installed again.
 */
void pr_ending(Ktcore *core)
{
    (void)core;
    signal(SIGCHLD, SIG_DFL);
    fl_ending_mode = 1;
    if (bf_default_tmp[0] && pr_work_path_chk(bf_default_tmp) == 0)
        unlink(bf_default_tmp);
    pr_work_dir_remove();
    signal(SIGCHLD, pr_sigchild);
}

/*
 * dm_wait_children --
 *      Wait up to timeout_ms for designfile and propedit to end, reaping
 *      them.  A child still there then (one that never registered its
 *      window, so closing the main panel did not reach it) is sent
 *      SIGTERM and waited for a little longer: the builder leaves none
 *      of its programs behind.
 */
void dm_wait_children(int timeout_ms)
{
    dm_reap_children(timeout_ms);
    bool left = false;
    for (int slot : {BM_SLOT_DF, BM_SLOT_PE})
        if (tb_process_id[slot] > 0 && kill(tb_process_id[slot], SIGTERM) == 0)
            left = true;
    if (left)
        dm_reap_children(2000);
}

void dm_reap_children(int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        bool left = false;
        for (int slot : {BM_SLOT_DF, BM_SLOT_PE}) {
            pid_t pid = tb_process_id[slot];
            if (pid <= 0)
                continue;
            pid_t r = waitpid(pid, NULL, WNOHANG);
            if (r == pid || (r < 0 && errno == ECHILD))
                tb_process_id[slot] = 0;
            else
                left = true;
        }
        if (!left || std::chrono::steady_clock::now() >= end)
            return;
        poll(NULL, 0, 20);
    }
}

/*
 * dm_sweep_queues --
 *      The toolkit removes the payload queues that processes of this user
 *      left behind when they died without removing them (a child killed
 *      during the run), by its own rules, whenever a process makes its
 *      queue.  A short-lived connection with one unmapped panel has that
 *      done now, once designmain's children are gone.
 */
void dm_sweep_queues(void)
{
    Ktroot *r = TKinit();
    if (!r)
        return;
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = KPROC;
    p.ww = 1;
    p.wh = 1;
    p.bg = (char *)"#192192192";
    p.bd = (char *)"#000000000";
    p.tl = (char *)"#192192192";
    TKuopen(r, 0, &p);
    TKexit(r);
}

/*
 * dm_main --
 *      The program: start, children, loop, end.  Results: the exit
 *      status (1 without BREVIXHOME or work directory, else 0).
 */
int dm_main(int argc, char **argv)
{
    int r = dm_startup(argc, argv);
    if (r == 1)
        return 1;
    if (r == 2)
        return 0;
    pr_child_window_open(core1, argc);
    dm_loop(root);
    pr_ending(core1);
    /* closing the main panel tells the registered children to close */
    TKexit(root);
    root = NULL;
    core1 = NULL;
    dm_wait_children(5000);
    dm_sweep_queues();
    printf("exit\n");
    fflush(stdout);
    return 0;
}
