/*
 * panels.cpp - designmain's panels and the buttons it owns here: the main
 * panel with its frame, the LOAD button and the SAVE button that heads the
 * edit menu, the exit confirmation panel and the wait panel.
 *
 * The panels are static toolkit records; their objects are entered when
 * they open.  Menu objects are laid out in the main panel's design
 * coordinates (170 wide) and scale with the panel.
 */
#include "designmain.h"

#include <cstdio>
#include <cstring>

char kGray[] = "#192192192";
char kBlack[] = "#000000000";
char kWhite[] = "#255255255";
char kRed[] = "#255000000";
char kDark[] = "#084084084";
char kOnGray[] = "#168168168";

namespace {

/* the library's colour buffers of the wait panel */
char TB_LGRAY[32] = "#168168168";
char TB_BLACK[32] = "#000000000";
char TB_GRAY[32] = "#192192192";

/* "Ｂｒｅｖｉｘ" */
char kTitle[] = "\xa3\xc2\xa3\xf2\xa3\xe5\xa3\xf6\xa3\xe9\xa3\xf8";
/* "ＬＯＡＤ", "ＳＡＶＥ" */
char kLoad[] = "\xa3\xcc\xa3\xcf\xa3\xc1\xa3\xc4";
char kSave[] = "\xa3\xd3\xa3\xc1\xa3\xd6\xa3\xc5";
/* "Ｂｒｅｖｉｘを終了します。\nよろしいですか？\n" */
char kExitText[] =
    "\xa3\xc2\xa3\xf2\xa3\xe5\xa3\xf6\xa3\xe9\xa3\xf8\xa4\xf2\xbd\xaa\xce\xbb\xa4\xb7\xa4\xde"
    "\xa4\xb9\xa1\xa3\n"
    "\xa4\xe8\xa4\xed\xa4\xb7\xa4\xa4\xa4\xc7\xa4\xb9\xa4\xab\xa1\xa9\n";
/* "継　続", "終　了" */
char kContinue[] = "\xb7\xd1\xa1\xa1\xc2\xb3";
char kQuit[] = "\xbd\xaa\xa1\xa1\xce\xbb";
/* "しばらく、お待ちください。" */
char kWaitText[] =
    "\xa4\xb7\xa4\xd0\xa4\xe9\xa4\xaf\xa1\xa2\xa4\xaa\xc2\xd4\xa4\xc1\xa4\xaf\xa4\xc0\xa4\xb5"
    "\xa4\xa4\xa1\xa3";

/* The frame of the main panel: light top and left, dark bottom and right
   (design coordinates; the panel's height is the design height). */
const int kDesignHeight = 740;
Ktptdt frame_light[3] = {{2, kDesignHeight - 3}, {2, 2}, {167, 2}};
Ktptdt frame_dark[3] = {{167, 2}, {167, kDesignHeight - 3}, {2, kDesignHeight - 3}};

/* The windows of the open panels: a panel the toolkit closed behind our
   back is no longer ours, even when its address comes back. */
Window exit_win = 0, wait_win = 0;

bool alive(Ktcore *core, Window win)
{
    return dm_alive(core, win);
}

}  // namespace

bool dm_alive(Ktcore *core, Window win)
{
    return core && win && TKchkcore2(core) && core->stat >= 0 && core->kit == win;
}

void dm_refuse(Ktcore *core, Ktbutn *button)
{
    if (button) {
        button->flg = (button->mode & 0x7FFFFFFF) == 1 ? !button->flg : 0;
        dm_redraw(core, button);
    }
    pr_error_message(core, root, kNotDone);
}

void dm_redraw(Ktcore *core, Ktbutn *button)
{
    if (core && button && button->hed.id && TKchkcore2(core) && TKobjchk(core, &button->hed))
        TKdisplay(core, 0, button);
}

/* "編集操作が完了していません" */
char kNotDone[] =
    "\xca\xd4\xbd\xb8\xc1\xe0\xba\xee\xa4\xac\xb4\xb0\xce\xbb\xa4\xb7\xa4\xc6\xa4\xa4\xa4\xde"
    "\xa4\xbb\xa4\xf3";

Ktpanel kinf = {KPROC, 0, 0, 170, kDesignHeight, 3, 1, 1, 1, (char *)"brevix", kTitle,
                NULL, kGray, kBlack, kGray, 60};
Ktline tb_frame_light = {{KOLINE, NULL, 1}, 0, 3, 0, 0, kWhite, 3, frame_light};
Ktline tb_frame_dark = {{KOLINE, NULL, 1}, 0, 3, 0, 0, kBlack, 3, frame_dark};
Ktobj *kinf_frame_tree[] = {&tb_frame_light.hed, &tb_frame_dark.hed, NULL};

Ktbutn tb_load_button =
    MENU_BUTTON(1, 0, 20, 35, 130, 28, kLoad, pr_file_button1, pr_file_button2);
Ktobj *kinf_load_tree[] = {&tb_load_button.hed, NULL};

/* SAVE heads the edit menu (menus.cpp). */
Ktbutn tb_save_button =
    MENU_BUTTON(1, 1, 20, 35, 130, 28, kSave, pr_file_button1, pr_file_button2);

Ktpanel exit_panel = {KSDLG, 0, 0, 400, 200, 3, 0, 0, 0, NULL, NULL, NULL, kGray, kRed, kGray,
                      60};
Ktrect tb_exit_frame = {{KORECT, NULL, 1}, 5, 20, 20, 360, 160, 2, kGray, kWhite, kDark};
Kttext tb_exit_text = {{KOTEXT, NULL, 1}, 0, 120, 60, 28, 2, kBlack, (char *)"back", 1, kExitText};
Ktbutn bt_exit_cancel = MENU_BUTTON(0, 1, 80, 120, 120, 40, kContinue, pr_exit_select, NULL);
Ktbutn bt_exit_ok = MENU_BUTTON(0, 0, 200, 120, 120, 40, kQuit, pr_exit_select, NULL);
Ktobj *exit_panel_tree[] = {&tb_exit_frame.hed, &tb_exit_text.hed, &bt_exit_cancel.hed,
                            &bt_exit_ok.hed, NULL};

Ktpanel panel_wait = {KSDLG, 0, 0, 300, 105, 1, 0, 0, 0, NULL, NULL, NULL, TB_LGRAY, TB_BLACK,
                      TB_GRAY, 150};
Ktrect tb_wait_frame = {{KORECT, NULL, 1}, 4, 0, 0, 300, 105, 3, TB_LGRAY, kWhite, kDark};
Ktidata tb_wait_text = {{KOIDATA, NULL, 1}, 0, 15, 15, 270, 75, 26, 1, kBlack, TB_LGRAY, kWhite,
                        kBlack, 0, 8, 0, (int *)kWaitText, 0, NULL, NULL, 0, NULL, NULL};
Ktobj *panel_wait_tree[] = {&tb_wait_frame.hed, &tb_wait_text.hed, NULL};

/* ------------------------------------------------------------------ */
/* Main panel                                                          */
/* ------------------------------------------------------------------ */

/*
 * pr_menu_arrange --
 *      Have every object of a menu tree scale its position and size with
 *      its panel (object flag bits 0x10 to 0x80).
 */
void pr_menu_arrange(Ktobj **tree)
{
    for (int i = 0; tree && tree[i]; i++)
        tree[i]->flag |= 0x10 | 0x20 | 0x40 | 0x80;
}

/*
 * pr_w_open --
 *      Open the main panel as a top-level panel and enter its frame.
 *      Results: the panel, or NULL.
 */
Ktcore *pr_w_open(Ktroot *root)
{
    Ktcore *core = TKopen(root, 0, &kinf);
    if (!core)
        return NULL;
    DEBUGP((char *)"BREVIXWID", "MAIN wid = %X\n", (unsigned)core->kit);
    TKentry(core, KARRAY, kinf_frame_tree);
    return core;
}

/*
 * pr_menu_event --
 *      Geometry callback of the main panel: a panel moved into the top
 *      margin comes back below it, one moved to the bottom edge comes back
 *      20 pixels above the bottom margin.  With margins that leave no room
 *      between them the place it would come back to is in a margin too,
 *      and the panel stays where it is (moving it would only bring the
 *      next move back, for ever).
 */
int pr_menu_event(Ktcore *core, int type, Ktconfig *info)
{
    if (!core || !info || type != 0 || !root)
        return 0;
    int low = root->rh - RootMarginBottom;
    int y = info->wy;
    if (y <= RootMarginTop)
        y = core->bw + RootMarginTop;
    else if (y >= low)
        y = low - 20;
    else
        return 0;
    if (y <= RootMarginTop || y >= low)
        return 0;
    Ktpanel p = kinf;
    p.wx = info->wx;
    p.wy = y;
    p.ww = core->ww;
    p.wh = core->wh;
    TKchgpanel(core, &p);
    return 0;
}

/*
 * dm_menu_swap --
 *      mode 2: the LOAD button leaves the main panel and the edit menu
 *      enters; mode 1: the other way round.
 */
void dm_menu_swap(Ktcore *core, int mode)
{
    if (!core)
        return;
    if (mode == 2) {
        TKdelete(core, KARRAY, kinf_load_tree);
        TKentry(core, KARRAY, kinf_menu_tree);
    } else {
        TKdelete(core, KARRAY, kinf_menu_tree);
        TKentry(core, KARRAY, kinf_load_tree);
    }
}

/* ------------------------------------------------------------------ */
/* LOAD and SAVE                                                       */
/* ------------------------------------------------------------------ */

namespace {

/* Turn a button back off, redrawn, and show why. */
void refuse(Ktcore *core, Ktbutn *button)
{
    button->flg = 0;
    TKdisplay(core, 0, button);
    pr_error_message(core, root, kNotDone);
}

void edit_items(Ktcore *core, bool enter)
{
    for (int i = 1; kinf_menu_tree[i]; i++) {
        if (enter)
            TKentry(core, 0, kinf_menu_tree[i]);
        else
            TKdelete(core, 0, kinf_menu_tree[i]);
    }
}

}  // namespace

/*
 * pr_file_button1 --
 *      LOAD (id 0) or SAVE (id 1) switched on, acted on at release:
 *      refused while designfile is not registered, a tool is selected or
 *      canvasedit edits a template; else designfile shows its panel (99,
 *      byte 1).  For SAVE the edit commands leave the panel until
 *      designfile's panel closes.
 */
int pr_file_button1(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 5 || !core || !button)
        return 0;
    if (tb_window_id[BM_SLOT_DF] == 0 || edit.type != 0 || fl_tenp_edit) {
        refuse(core, button);
        return 0;
    }
    dm_send_byte(core, BM_SLOT_DF, BM_SHOW, 1);
    if (button->bid == 1) {
        edit_items(core, false);
        fl_menu_mode = 2;
    } else {
        fl_menu_mode = 1;
    }
    return 0;
}

/*
 * pr_file_button2 --
 *      LOAD or SAVE switched off, at release: refused while designfile is
 *      not registered or canvasedit edits a template; else designfile
 *      hides its panel (99, byte 0) and, for SAVE, the edit commands
 *      return.
 */
int pr_file_button2(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 5 || !core || !button)
        return 0;
    if (tb_window_id[BM_SLOT_DF] == 0 || fl_tenp_edit) {
        refuse(core, button);
        return 0;
    }
    dm_send_byte(core, BM_SLOT_DF, BM_SHOW, 0);
    if (button->bid == 1)
        edit_items(core, true);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Exit                                                                */
/* ------------------------------------------------------------------ */

/*
 * pr_exit --
 *      Close request of the main panel.  While a save runs nothing
 *      happens; otherwise the exit panel opens centred, as the main
 *      panel's child, with the pointer cue, and the pointer moves to its
 *      centre.  Always -1: the toolkit never closes the main panel here.
 */
int pr_exit(Ktcore *core)
{
    if (edit_mode == 2 || !core)
        return -1;
    pr_window_center(root, &exit_panel);
    if (alive(core_exit, exit_win))
        return -1;
    int px = 0, py = 0;
    pr_mouse_root_point(root, &px, &py);
    pr_3D_open(root, &exit_panel, px, py);
    pr_beep();
    core_exit = TKopen(root, core->kit, &exit_panel);
    if (!core_exit) {
        exit_win = 0;
        pr_3D_close();
        return -1;
    }
    exit_win = core_exit->kit;
    TKentry(core_exit, KARRAY, exit_panel_tree);
    TKwarp(core_exit, core_exit->kit, exit_panel.ww / 2, exit_panel.wh / 2);
    return -1;
}

/*
 * pr_exit_select --
 *      The exit panel's buttons, at release: the panel and the cue close;
 *      "終　了" (id 0) returns 1, which ends the builder, "継　続" 0.
 */
int pr_exit_select(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    if (event != 5 || !button)
        return 0;
    if (alive(core_exit, exit_win))
        TKclose(core_exit);
    core_exit = NULL;
    exit_win = 0;
    pr_3D_close();
    return button->bid == 0 ? 1 : 0;
}

/* ------------------------------------------------------------------ */
/* Wait panel                                                          */
/* ------------------------------------------------------------------ */

/* Open the wait panel centred, as a child of the main panel, unless it
   is open. */
void dm_wait_open(Ktcore *core)
{
    if (alive(core_wait, wait_win) || !core)
        return;
    pr_window_center(root, &panel_wait);
    core_wait = TKopen(root, core->kit, &panel_wait);
    if (!core_wait) {
        wait_win = 0;
        return;
    }
    wait_win = core_wait->kit;
    TKnotify(core_wait, KKEY, (KTfunc)pr_wait_keyin);
    TKentry(core_wait, KARRAY, panel_wait_tree);
}

void dm_wait_close(void)
{
    if (alive(core_wait, wait_win))
        TKclose(core_wait);
    core_wait = NULL;
    wait_win = 0;
}

/*
 * pr_wait_keyin --
 *      Key callback of the wait panel: Control-c closes it.
 */
int pr_wait_keyin(Ktcore *core, KeySym sym, int stat)
{
    (void)core;
    if (sym == 99 && stat == 4) {
        printf("Dialog Panel Close.\n");
        fflush(stdout);
        dm_wait_close();
    }
    return 0;
}
