/*
 * peer.c - a second builder process for the message tests.
 *
 * Started with CWexec by the test, which plays designmain: the first
 * argument is its window.  The peer opens one panel for each participant
 * (designmain, designfile, canvas editor, propedit, colour chooser), sends
 * their windows to the test in a window table (message 20), takes the
 * test's table in return, and from then on answers every message: it
 * works out the payload form from the sender's and the receiver's part,
 * unpacks the payload with the library, prints one line about it and
 * sends it back, packed again, to the sender with the same id (without a
 * payload when the library refused it).  It ends when the test closes its
 * panel, which closes the peer's panels.
 */
#include "payload.h"

#include <stdio.h>
#include <stdlib.h>

#define ROLES 5
static const int role_bit[ROLES] = {BM_P_DM, BM_P_DF, BM_P_CE, BM_P_PE, BM_P_CP};

static Ktcore *panels[ROLES];
static Window theirs[32];
static int have_table = 0;
static Window test_window;

static int role_of_core(Ktcore *core)
{
    int i;
    for (i = 0; i < ROLES; i++)
        if (panels[i] == core)
            return i;
    return -1;
}

static int role_of_window(Window w)
{
    int i;
    for (i = 0; i < ROLES; i++)
        if (theirs[i] == w)
            return i;
    return -1;
}

static int received(Ktcore *core, int id, Window from, char *info)
{
    int len = info ? (int)TKevdata()->xclient.data.l[2] : 0;
    int to = role_of_core(core);
    char buf[300], line[1200];
    PL pl;
    int n, form, sender;

    if (!have_table) {
        if (id == BM_REGISTER && pr_widtab_unpack(info, len, theirs) == 0) {
            have_table = 1;
            printf("table\n");
            fflush(stdout);
        }
        return 0;
    }
    sender = role_of_window(from);
    if (sender < 0 || to < 0) {
        printf("unknown sender %lx\n", (unsigned long)from);
        fflush(stdout);
        return 0;
    }
    form = pr_msg_form(id, role_bit[sender], role_bit[to]);
    if (form < 0 || pl_unpack(form, info, len, &pl) != 0) {
        printf("R %d %d>%d refused\n", id, sender, to);
        fflush(stdout);
        pr_send(core, from, id, NULL, 0, NULL);
        return 0;
    }
    pl_dump(&pl, line, sizeof line);
    printf("R %d %d>%d %s\n", id, sender, to, line);
    fflush(stdout);
    n = pl_pack(&pl, buf);
    pr_send(core, from, id, n ? buf : NULL, n, NULL);
    return 0;
}

int main(int argc, char **argv)
{
    Ktroot *root;
    Ktpanel desc;
    Window table[32];
    char buf[BM_WIDTAB_SIZE];
    int x = 0, y = 0, w = 0, h = 0, data = 0, i;

    CWgetarg(argc, argv, &test_window, &x, &y, &w, &h, &data);
    pr_work_dir_set(test_window);
    root = TKinit();
    if (!root)
        return 2;
    memset(&desc, 0, sizeof desc);
    desc.type = KWORK;
    desc.ww = 60;
    desc.wh = 40;
    desc.bg = (char *)"#255255255";
    desc.bd = (char *)"#000000000";
    memset(table, 0, sizeof table);
    for (i = 0; i < ROLES; i++) {
        desc.wx = 900 + 70 * i;
        /* the first belongs to the test's window, the others to the first */
        panels[i] = TKuopen(root, i == 0 ? test_window : panels[0]->kit, &desc);
        if (!panels[i])
            return 3;
        TKnotify(panels[i], KMESG, (KTfunc)received);
        table[i] = panels[i]->kit;
    }
    pr_widtab_pack(table, buf);
    pr_send(panels[0], test_window, BM_REGISTER, buf, sizeof buf, (char *)"register");
    while (root->panel.count > 0)
        if (TKevent(root) == 1)
            break;
    TKexit(root);
    return 0;
}
