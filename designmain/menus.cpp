/*
 * menus.cpp - the edit menu of the main panel with its commands, the
 * test menu and the reorder menu, the mode check that refuses edit
 * commands while an edit operation is unfinished, and the echoes with
 * which canvasedit and propedit keep the buttons in step.
 *
 * Every command is a message to canvasedit (slot 2) unless another
 * receiver is named; a refused command turns its button back, shows
 * "編集操作が完了していません" and sends nothing.
 */
#include "designmain.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

/* "移　動", "変　形", "写し取り", "貼り込み", "削　除", "ＵＮＤＯ",
   "方眼表示", "方眼合わせ", "デフォルト設定", "テンプレート登録",
   "詳細設定", "テスト", "イベント部品", "表示部品", "テンプレート",
   "パネル設定", "登録順変更", "グループ化", "グループ編集" */
char kMove[] = "\xb0\xdc\xa1\xa1\xc6\xb0";
char kResize[] = "\xca\xd1\xa1\xa1\xb7\xc1";
char kCopy[] = "\xbc\xcc\xa4\xb7\xbc\xe8\xa4\xea";
char kPaste[] = "\xc5\xbd\xa4\xea\xb9\xfe\xa4\xdf";
char kDelete[] = "\xba\xef\xa1\xa1\xbd\xfc";
char kUndo[] = "\xa3\xd5\xa3\xce\xa3\xc4\xa3\xcf";
char kSection[] = "\xca\xfd\xb4\xe3\xc9\xbd\xbc\xa8";
char kRevise[] = "\xca\xfd\xb4\xe3\xb9\xe7\xa4\xef\xa4\xbb";
char kDefault[] = "\xa5\xc7\xa5\xd5\xa5\xa9\xa5\xeb\xa5\xc8\xc0\xdf\xc4\xea";
char kTenpReg[] = "\xa5\xc6\xa5\xf3\xa5\xd7\xa5\xec\xa1\xbc\xa5\xc8\xc5\xd0\xcf\xbf";
char kSettei[] = "\xbe\xdc\xba\xd9\xc0\xdf\xc4\xea";
char kTest[] = "\xa5\xc6\xa5\xb9\xa5\xc8";
char kEvent[] = "\xa5\xa4\xa5\xd9\xa5\xf3\xa5\xc8\xc9\xf4\xc9\xca";
char kGraph[] = "\xc9\xbd\xbc\xa8\xc9\xf4\xc9\xca";
char kTenp[] = "\xa5\xc6\xa5\xf3\xa5\xd7\xa5\xec\xa1\xbc\xa5\xc8";
char kPanelSettei[] = "\xa5\xd1\xa5\xcd\xa5\xeb\xc0\xdf\xc4\xea";
char kReentry[] = "\xc5\xd0\xcf\xbf\xbd\xe7\xca\xd1\xb9\xb9";
char kArrayCreate[] = "\xa5\xb0\xa5\xeb\xa1\xbc\xa5\xd7\xb2\xbd";
char kArrayEdit[] = "\xa5\xb0\xa5\xeb\xa1\xbc\xa5\xd7\xca\xd4\xbd\xb8";
/* "編　集", "画面印刷" */
char kEditMode[] = "\xca\xd4\xa1\xa1\xbd\xb8";
char kPrint[] = "\xb2\xe8\xcc\xcc\xb0\xf5\xba\xfe";
/* "一番上へ", "上へ", "下へ", "一番下へ", "範囲指定", "画面全体" */
char kTop[] = "\xb0\xec\xc8\xd6\xbe\xe5\xa4\xd8";
char kUp[] = "\xbe\xe5\xa4\xd8";
char kDown[] = "\xb2\xbc\xa4\xd8";
char kBottom[] = "\xb0\xec\xc8\xd6\xb2\xbc\xa4\xd8";
char kArea[] = "\xc8\xcf\xb0\xcf\xbb\xd8\xc4\xea";
char kAll[] = "\xb2\xe8\xcc\xcc\xc1\xb4\xc2\xce";

/* A push button whose press was refused: its release does nothing. */
Ktbutn *refused_press = NULL;

void send_ce(Ktcore *core, int id)
{
    if (tb_window_id[BM_SLOT_CE])
        pr_send(core1 ? core1 : core, tb_window_id[BM_SLOT_CE], id, NULL, 0, NULL);
}

void send_ce_int(Ktcore *core, int id, int v)
{
    (void)core;
    dm_send_int(core1, BM_SLOT_CE, id, v);
}

/* Show a button's state. */
void set_state(Ktbutn *b, int flg)
{
    b->flg = flg;
    dm_redraw(core1, b);
}

/* The press (refused: -1) or release of a push button run by the mode
   check at its press. */
bool checked_press(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4) {
        refused_press = NULL;
        if (pr_mode_check(core, button) != 0) {
            refused_press = button;
            return false;
        }
        return true;
    }
    return false;
}

/* The reorder menu on: the edit menu leaves, the reorder button stays. */
void reorder_on(Ktcore *core)
{
    if (tb_move_button.flg || tb_resize_button.flg) {
        tb_move_button.flg = tb_resize_button.flg = 0;
        send_ce_int(core, BM_EDIT_MODE, -1);
    }
    pr_other_win_close(core1);
    TKdelete(core1, KARRAY, kinf_menu_tree);
    TKentry(core1, 0, &tb_reentry_button);
    tb_arr_area.flg = 0;
    tb_arr_all.flg = 1;
    TKentry(core1, KARRAY, reentry_menu_tree);
    send_ce(core, BM_ORDER_ON);
}

void reorder_off(Ktcore *core)
{
    TKdelete(core1, KARRAY, reentry_menu_tree);
    TKdelete(core1, 0, &tb_reentry_button);
    TKentry(core1, KARRAY, kinf_menu_tree);
    send_ce(core, BM_ORDER_OFF);
}

/* The reorder area pair: choice 0 "範囲指定" (71), 1 "画面全体" (72). */
void area_choose(Ktcore *core, int choice)
{
    set_state(&tb_arr_area, choice == 0);
    set_state(&tb_arr_all, choice == 1);
    send_ce(core, choice == 0 ? BM_ORDER_AREA : BM_ORDER_SCREEN);
}

/* A button drawn pressed and then released (canvasedit's 73 to 76). */
void flash(Ktbutn *b)
{
    if (!core1 || !b->hed.id)
        return;
    set_state(b, 1);
    XFlush(core1->dis);
    set_state(b, 0);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* The menus                                                           */
/* ------------------------------------------------------------------ */

Ktbutn tb_move_button = MENU_BUTTON(1, 1, 20, 77, 65, 28, kMove, pr_move_resize_button_on,
                                    pr_move_resize_button_off);
Ktbutn tb_resize_button = MENU_BUTTON(1, 2, 85, 77, 65, 28, kResize, pr_move_resize_button_on,
                                      pr_move_resize_button_off);
Ktbutn tb_copy_button = MENU_BUTTON(0, 0, 20, 112, 130, 28, kCopy, pr_copy_button, NULL);
Ktbutn tb_paste_button =
    MENU_BUTTON(1, 0, 20, 140, 130, 28, kPaste, pr_paste_button, pr_paste_button);
Ktbutn tb_delete_button = MENU_BUTTON(0, 0, 20, 168, 130, 28, kDelete, pr_delete_button, NULL);
Ktbutn tb_undo_button = MENU_BUTTON(0, 0, 20, 196, 130, 28, kUndo, pr_undo_button, NULL);
Ktbutn tb_section_button =
    MENU_BUTTON(1, 0, 20, 266, 130, 28, kSection, pr_section_button, pr_section_button);
Ktbutn tb_revise_button =
    MENU_BUTTON(1, 0, 20, 294, 130, 28, kRevise, pr_revise_button, pr_revise_button);
Ktbutn tb_default_button =
    MENU_BUTTON(1, 0, 20, 567, 130, 28, kDefault, pr_def_button, pr_def_button);
Ktbutn tb_tenplate_button =
    MENU_BUTTON(1, 0, 20, 539, 130, 28, kTenpReg, pr_tenp_button, pr_tenp_button);
Ktbutn tb_settei_button =
    MENU_BUTTON(1, 1, 20, 609, 130, 28, kSettei, pr_settei_button, pr_settei_button);
Ktbutn tb_test_button = MENU_BUTTON(0, 1, 20, 686, 130, 28, kTest, pr_test_button, NULL);
Ktbutn tb_event_button = MENU_BUTTON(1, 1, 20, 329, 130, 42, kEvent, pr_sub_menu_button_on,
                                     pr_sub_menu_button_off);
Ktbutn tb_graph_button = MENU_BUTTON(1, 2, 20, 371, 130, 42, kGraph, pr_sub_menu_button_on,
                                     pr_sub_menu_button_off);
Ktbutn tb_tenp_button = MENU_BUTTON(1, 3, 20, 413, 130, 42, kTenp, pr_sub_menu_button_on,
                                    pr_sub_menu_button_off);
Ktbutn tb_panel_settei_button =
    MENU_BUTTON(0, 0, 20, 637, 130, 28, kPanelSettei, pr_settei_button, NULL);
Ktbutn tb_reentry_button =
    MENU_BUTTON(1, 0, 20, 231, 130, 28, kReentry, pr_reentry_button, pr_reentry_button);
Ktbutn tb_array_create_button =
    MENU_BUTTON(0, 0, 20, 469, 130, 28, kArrayCreate, pr_array_create_button, NULL);
Ktbutn tb_array_edit_button =
    MENU_BUTTON(1, 0, 20, 497, 130, 28, kArrayEdit, pr_array_edit_button, pr_array_edit_button);

Ktobj *kinf_menu_tree[] = {
    &tb_save_button.hed,        &tb_move_button.hed,         &tb_resize_button.hed,
    &tb_copy_button.hed,        &tb_paste_button.hed,        &tb_delete_button.hed,
    &tb_undo_button.hed,        &tb_section_button.hed,      &tb_revise_button.hed,
    &tb_default_button.hed,     &tb_tenplate_button.hed,     &tb_settei_button.hed,
    &tb_test_button.hed,        &tb_event_button.hed,        &tb_graph_button.hed,
    &tb_tenp_button.hed,        &tb_panel_settei_button.hed, &tb_reentry_button.hed,
    &tb_array_create_button.hed, &tb_array_edit_button.hed,  NULL};

Ktbutn tb_test_end_button = MENU_BUTTON(0, 2, 20, 686, 130, 28, kEditMode, pr_test_button, NULL);
Ktbutn tb_print_button =
    MENU_BUTTON(1, 0, 20, 637, 130, 28, kPrint, pr_print_button, pr_print_button);
Ktobj *kinf_test_tree[] = {&tb_test_end_button.hed, &tb_print_button.hed, NULL};

Ktbutn tb_arr_top = MENU_BUTTON(0, 1, 20, 320, 128, 30, kTop, pr_arrange_button, NULL);
Ktbutn tb_arr_up = MENU_BUTTON(0, 2, 20, 350, 128, 30, kUp, pr_arrange_button, NULL);
Ktbutn tb_arr_down = MENU_BUTTON(0, 3, 20, 380, 128, 30, kDown, pr_arrange_button, NULL);
Ktbutn tb_arr_bottom = MENU_BUTTON(0, 4, 20, 410, 128, 30, kBottom, pr_arrange_button, NULL);
Ktbutn tb_arr_area = MENU_BUTTON(1, 0, 20, 460, 64, 30, kArea, pr_arrange_area, pr_arrange_area);
Ktbutn tb_arr_all = MENU_BUTTON(1, 1, 84, 460, 64, 30, kAll, pr_arrange_area, pr_arrange_area);
Ktobj *reentry_menu_tree[] = {&tb_arr_top.hed,    &tb_arr_up.hed,   &tb_arr_down.hed,
                              &tb_arr_bottom.hed, &tb_arr_area.hed, &tb_arr_all.hed, NULL};

/* ------------------------------------------------------------------ */
/* Mode check                                                          */
/* ------------------------------------------------------------------ */

/*
 * pr_mode_check --
 *      An edit command may run while propedit shows no error panel and no
 *      tool is selected.  Otherwise the button is turned back, redrawn,
 *      and the error panel says why.  Results: 0 allowed, -1 refused.
 */
int pr_mode_check(Ktcore *core, Ktbutn *button)
{
    if (fl_error == 0 && edit.type == 0)
        return 0;
    dm_refuse(core, button);
    return -1;
}

/* ------------------------------------------------------------------ */
/* Edit menu commands                                                  */
/* ------------------------------------------------------------------ */

/* Move (id 1, 0 to canvasedit) and resize (id 2, 1): at most one on;
   switched off: -1. */
int pr_move_resize_button_on(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    set_state(button == &tb_move_button ? &tb_resize_button : &tb_move_button, 0);
    send_ce_int(core, BM_EDIT_MODE, button->bid == 1 ? 0 : 1);
    return 0;
}

int pr_move_resize_button_off(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4 && button)
        send_ce_int(core, BM_EDIT_MODE, -1);
    return 0;
}

int pr_copy_button(Ktcore *core, Ktbutn *button, int event)
{
    if (checked_press(core, button, event))
        send_ce(core, BM_COPY);
    return 0;
}

/* Paste (release): on, after the mode check, the paste marker is the
   tool and canvasedit gets 43; off: no tool, 44. */
int pr_paste_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 5 || !button)
        return 0;
    if (button->flg) {
        if (pr_mode_check(core, button) != 0)
            return 0;
        edit.type = DM_PASTE_MARKER;
        send_ce(core, BM_PASTE_ON);
    } else {
        edit.type = 0;
        send_ce(core, BM_PASTE_OFF);
    }
    return 0;
}

int pr_delete_button(Ktcore *core, Ktbutn *button, int event)
{
    if (checked_press(core, button, event))
        send_ce_int(core, BM_EDIT_MODE, 4);
    return 0;
}

int pr_undo_button(Ktcore *core, Ktbutn *button, int event)
{
    if (checked_press(core, button, event))
        send_ce(core, BM_UNDO);
    return 0;
}

int pr_section_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4 && button)
        send_ce(core, button->flg ? BM_GRID_ON : BM_GRID_OFF);
    return 0;
}

int pr_revise_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4 && button)
        send_ce(core, button->flg ? BM_SNAP_ON : BM_SNAP_OFF);
    return 0;
}

/* The default-settings button (release): refused while propedit shows
   an error; the panel opens or closes with it. */
int pr_def_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 5 || !button)
        return 0;
    if (fl_error != 0) {
        dm_refuse(core, button);
        return 0;
    }
    if (button->flg)
        pr_def_set_open(core);
    else
        pr_def_set_close(core);
    return 0;
}

/* Template registration (press): 45 on, 46 off, while propedit shows no
   error and no template is edited; else turned back (with the message
   unless the reorder mode is on). */
int pr_tenp_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    if (fl_error == 0 && fl_tenp_edit == 0) {
        send_ce(core, button->flg ? BM_TPL_REG_ON : BM_TPL_REG_OFF);
        return 0;
    }
    if (tb_reentry_button.flg) {
        set_state(button, !button->flg);
        return 0;
    }
    dm_refuse(core, button);
    return 0;
}

/* Detail settings (toggle: on 8 with 7, off propedit hides) and panel
   settings (push: 8 with 8), at press after the mode check. */
int pr_settei_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    if (pr_mode_check(core, button) != 0)
        return 0;
    if (button == &tb_panel_settei_button)
        send_ce_int(core, BM_EDIT_MODE, 8);
    else if (button->flg)
        send_ce_int(core, BM_EDIT_MODE, 7);
    else
        dm_send_byte(core1, BM_SLOT_PE, BM_SHOW, 0);
    return 0;
}

/*
 * pr_test_button --
 *      "テスト" (id 1) and "編　集" (id 2), at release, while canvasedit
 *      is registered: refused while a tool is selected, propedit shows an
 *      error or a template is edited.  Test: what hangs off the edit menu
 *      closes and the test menu replaces it; edit: the edit menu returns.
 *      canvasedit gets 24 with the id.
 */
int pr_test_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 5 || !button || tb_window_id[BM_SLOT_CE] == 0)
        return 0;
    if (edit.type != 0 || fl_error != 0 || fl_tenp_edit) {
        dm_refuse(core, button);
        return 0;
    }
    if (button->bid == 1) {
        pr_other_win_close(core1);
        TKdelete(core1, KARRAY, kinf_menu_tree);
        tb_print_button.flg = 0;
        TKentry(core1, KARRAY, kinf_test_tree);
    } else {
        TKdelete(core1, KARRAY, kinf_test_tree);
        TKentry(core1, KARRAY, kinf_menu_tree);
    }
    send_ce_int(core, BM_TEST_MODE, (int)button->bid);
    return 0;
}

/* The reorder mode (release, after the mode check). */
int pr_reentry_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 5 || !button)
        return 0;
    if (pr_mode_check(core, button) != 0)
        return 0;
    if (button->flg)
        reorder_on(core);
    else
        reorder_off(core);
    return 0;
}

/* Top, up, down, bottom (press): 73 to 76. */
int pr_arrange_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4 && button && button->bid >= 1 && button->bid <= 4)
        send_ce(core, BM_ORDER_TOP + (int)button->bid - 1);
    return 0;
}

/* The area pair (press): the one switched on is chosen; the one switched
   off gives the choice to the other. */
int pr_arrange_area(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    int choice = (int)button->bid;
    area_choose(core, button->flg ? choice : !choice);
    return 0;
}

/* Group (mode check at press, 80 at release). */
int pr_array_create_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 4) {
        checked_press(core, button, event);
    } else if (event == 5) {
        if (refused_press == button)
            refused_press = NULL;
        else
            send_ce(core, BM_GROUP);
    }
    return 0;
}

int pr_array_edit_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 5 && button)
        send_ce(core, button->flg ? BM_GROUP_EDIT_ON : BM_GROUP_EDIT_OFF);
    return 0;
}

int pr_print_button(Ktcore *core, Ktbutn *button, int event)
{
    if (event == 5 && button && button->flg)
        send_ce(core, BM_PRINT);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Echoes                                                              */
/* ------------------------------------------------------------------ */

/* Message 8 from canvasedit: 1 move on, 2 resize on, the other off. */
int pr_edit_recv(Ktcore *core, int *mode)
{
    (void)core;
    if (mode && *mode == 1) {
        tb_move_button.flg = 1;
        tb_resize_button.flg = 0;
    } else if (mode && *mode == 2) {
        tb_move_button.flg = 0;
        tb_resize_button.flg = 1;
    }
    dm_redraw(core1, &tb_move_button);
    dm_redraw(core1, &tb_resize_button);
    return 0;
}

/*
 * pr_other_win_close --
 *      Close what hangs off the edit menu: the three palettes, propedit's
 *      panel (99 with a 4-byte 0), template registration (46), the
 *      default-settings panel and group editing (82).
 */
void pr_other_win_close(Ktcore *core)
{
    dm_palettes_close(core);
    if (tb_window_id[BM_SLOT_PE])
        dm_send_int(core1 ? core1 : core, BM_SLOT_PE, BM_SHOW, 0);
    if (tb_tenplate_button.flg && fl_tenp_edit == 0) {
        set_state(&tb_tenplate_button, 0);
        pr_tenp_button(core1, &tb_tenplate_button, 4);
    }
    if (tb_default_button.flg) {
        set_state(&tb_default_button, 0);
        pr_def_set_close(core1);
    }
    if (tb_array_edit_button.flg) {
        set_state(&tb_array_edit_button, 0);
        send_ce(core1, BM_GROUP_EDIT_OFF);
    }
}

/*
 * dm_menu_recv --
 *      The echoes for the menus, palettes and templates; see
 *      designmain.h.  Results: 1 handled, 0 not one of them.
 */
int dm_menu_recv(Ktcore *core, int id, char *data, int len)
{
    int v = 0;
    switch (id) {
    case BM_PE_HIDDEN:
    case BM_PE_SHOWN:
        if (pr_msg_int(data, len, &v) == 0 && v == BM_SLOT_PE)
            set_state(&tb_settei_button, id == BM_PE_SHOWN);
        return 1;
    case BM_LOAD_START:
        pr_tenp_delete();
        return 1;
    case BM_EDIT_MODE:
        if (pr_msg_int(data, len, &v) == 0)
            pr_edit_recv(core, &v);
        return 1;
    case BM_TOOL_RESET:
        pr_tool_button_on(core, NULL);
        return 1;
    case BM_PASTE_ON:
    case BM_PASTE_OFF:
        edit.type = id == BM_PASTE_ON ? 255 : 0;
        set_state(&tb_paste_button, id == BM_PASTE_ON);
        return 1;
    case BM_TPL_REG_OFF:
        set_state(&tb_tenplate_button, 0);
        return 1;
    case BM_TPL_ADDED:
        /* a name that ends within the payload; the button takes a copy */
        if (data && len > 0 && memchr(data, '\0', (size_t)len))
            pr_tenp_name_entry(core, data);
        return 1;
    case BM_TPL_RENAME: {
        ST_TENP_MSG t;
        if (pr_tenp_unpack(data, len, &t) == 0)
            pr_tenp_name_chg(core, &t);
        return 1;
    }
    case BM_TPL_NOTICE:
        return 1;
    case BM_TPL_LOAD:
        pr_tenp_delete();
        return 1;
    case BM_TPL_EDIT_ON:
    case BM_TPL_EDIT_OFF:
        fl_tenp_edit = id == BM_TPL_EDIT_ON;
        return 1;
    case BM_ORDER_OFF:
        if (tb_reentry_button.flg) {
            set_state(&tb_reentry_button, 0);
            reorder_off(core1);
        }
        return 1;
    case BM_ORDER_AREA:
    case BM_ORDER_SCREEN:
        area_choose(core1, id == BM_ORDER_AREA ? 0 : 1);
        return 1;
    case BM_ORDER_TOP:
    case BM_ORDER_UP:
    case BM_ORDER_DOWN:
    case BM_ORDER_BOTTOM: {
        Ktbutn *b[] = {&tb_arr_top, &tb_arr_up, &tb_arr_down, &tb_arr_bottom};
        flash(b[id - BM_ORDER_TOP]);
        return 1;
    }
    case BM_GROUP:
        set_state(&tb_array_create_button, 1);
        return 1;
    case BM_GROUP_EDIT_OFF:
        set_state(&tb_array_edit_button, 0);
        return 1;
    case BM_PALETTES:
        for (Ktbutn *b : {&tb_event_button, &tb_graph_button}) {
            set_state(b, 1);
            dm_palette(core1, (int)b->bid, 1);
        }
        return 1;
    case BM_PRINT_DONE:
        set_state(&tb_print_button, 0);
        return 1;
    }
    return 0;
}
