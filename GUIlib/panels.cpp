/*
 * panels.cpp - panel-level helpers of the builder's programs: radio
 * groups of static buttons, input masks that make a panel ignore the
 * pointer, the hide-on-close mask, panel placement, show and hide, the
 * covering paint and the screen margins kept free for a desktop's panels.
 */
#include "guilib.h"

#include <cstdlib>
#include <cstring>

int RootMarginTop = 0, RootMarginLeft = 0, RootMarginRight = 0, RootMarginBottom = 0;

int pr_nop(void)
{
    return 0;
}

int pr_poit_nop(Ktcore *, int, int, int, Ktpoit *)
{
    return 0;
}

int pr_move_nop(Ktcore *, int, int, Ktmove *)
{
    return 0;
}

#define MASK_POINT {{KOPOIT, NULL, 1}, 0x700, -10, -10, 1280, 1024, 0, pr_poit_nop, NULL}
#define MASK_MOVE(m) {{KOMOVE, NULL, 1}, m, -10, -10, 1280, 1024, pr_move_nop, NULL}

Ktpoit tb_window_point_mask = MASK_POINT;
Ktmove tb_window_move_mask[2] = {MASK_MOVE(0), MASK_MOVE(0x700)};
Ktpoit tb_error_point_mask = MASK_POINT;
Ktmove tb_error_move_mask[2] = {MASK_MOVE(0), MASK_MOVE(0x700)};

Ktrect tb_window_paint = {{KORECT, NULL, 1}, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL};

namespace {

bool is_button(Ktobj *obj)
{
    return obj && TKotype(obj->type) == KOBUTN;
}

/* Whether the panel has the toolkit's title bar (with a close box). */
bool titled(Ktcore *core)
{
    return core->titl.titl != NULL;
}

bool titled_with_close(Ktcore *core)
{
    return core->titl.titl != NULL && core->titl.clos != NULL;
}

void mask_enter(Ktcore *core, Ktpoit *point, Ktmove *move, int y)
{
    point->y = y;
    move[0].y = y;
    move[1].y = y;
    TKentry(core, 0, point);
    TKentry(core, 0, &move[0]);
    TKentry(core, 0, &move[1]);
}

void mask_delete(Ktcore *core, Ktpoit *point, Ktmove *move)
{
    TKdelete(core, 0, point);
    TKdelete(core, 0, &move[0]);
    TKdelete(core, 0, &move[1]);
}

/* A margin variable: its decimal number (0 when it is not one), or def
   when it is unset. */
int margin(const char *name, int def)
{
    const char *v = getenv(name);
    return v ? pr_coord_clamp(strtol(v, NULL, 10)) : def;
}

}  // namespace

/*
 * pr_other_button_off --
 *      Make a radio group of a NULL-terminated object array: every button
 *      other than button whose state is not 0 is switched off and, when
 *      core is given, redrawn.  Other objects are skipped.  0.
 */
int pr_other_button_off(Ktcore *core, Ktbutn **tb_buttons, Ktbutn *button)
{
    if (!tb_buttons)
        return 0;
    for (Ktbutn **b = tb_buttons; *b; b++) {
        if (!is_button(&(*b)->hed) || *b == button || (*b)->flg == 0)
            continue;
        (*b)->flg = 0;
        if (core)
            TKdisplay(core, 0, *b);
    }
    return 0;
}

/*
 * pr_id_button_chg --
 *      Give every button of the array whose id is bid the state flg,
 *      redrawn when core is given.  0.
 */
int pr_id_button_chg(Ktcore *core, Ktbutn **tb_buttons, int bid, int flg)
{
    if (!tb_buttons)
        return 0;
    for (Ktbutn **b = tb_buttons; *b; b++) {
        if (!is_button(&(*b)->hed) || (*b)->bid != (XID)bid)
            continue;
        (*b)->flg = flg;
        if (core)
            TKdisplay(core, 0, *b);
    }
    return 0;
}

/*
 * pr_window_mask_set, pr_window_mask_reset --
 *      Enter / delete the window mask: a pointer area and two motion
 *      areas over the whole panel that swallow the pointer.  Below the
 *      title bar when the panel has one with a close box, so that it can
 *      still be moved and closed.
 */
int pr_window_mask_set(Ktcore *core)
{
    if (!core)
        return 0;
    mask_enter(core, &tb_window_point_mask, tb_window_move_mask,
               titled_with_close(core) ? 20 : -10);
    return 0;
}

int pr_window_mask_reset(Ktcore *core)
{
    if (core)
        mask_delete(core, &tb_window_point_mask, tb_window_move_mask);
    return 0;
}

/* The same with the error mask, which covers a title bar too. */
int pr_error_mask_set(Ktcore *core)
{
    if (!core)
        return 0;
    mask_enter(core, &tb_error_point_mask, tb_error_move_mask, titled(core) ? 0 : -10);
    return 0;
}

int pr_error_mask_reset(Ktcore *core)
{
    if (core)
        mask_delete(core, &tb_error_point_mask, tb_error_move_mask);
    return 0;
}

/*
 * pr_end_button --
 *      Close request of a panel with the hide-on-close mask: the panel
 *      sends itself message 99 with the byte 0 (hide) and stays open
 *      (-1).
 */
int pr_end_button(Ktcore *core)
{
    char hide = 0;
    if (core)
        pr_send(core, core->kit, 99, &hide, 1, (char *)"hide");
    return -1;
}

int pr_end_mask(Ktcore *core)
{
    if (core)
        TKnotify(core, KEXIT, (KTfunc)pr_end_button);
    return 0;
}

int pr_end_mask_reset(Ktcore *core)
{
    if (core)
        TKnotify(core, KEXIT, NULL);
    return 0;
}

/*
 * pr_window_position --
 *      Set the position of a panel description before it is opened: mode
 *      0 centres it on the screen, mode 1 over the open panel core and
 *      then back inside the screen; negative coordinates become 0.  Other
 *      modes, no root, or mode 1 without core change nothing.
 */
void pr_window_position(Ktroot *root, Ktcore *core, Ktpanel *panel, int mode)
{
    if (!root || !panel || (mode != 0 && mode != 1) || (mode == 1 && !core))
        return;
    int b2 = 2 * panel->bw;
    int x, y;
    if (mode == 0) {
        x = (root->rw - panel->ww - b2) / 2;
        y = (root->rh - panel->wh - b2) / 2;
    } else {
        x = (core->ww - panel->ww - b2) / 2 + core->wx;
        y = (core->wh - panel->wh - b2) / 2 + core->wy;
        if (x > root->rw - panel->ww - b2)
            x = root->rw - panel->ww - b2;
        if (y > root->rh - panel->wh - b2)
            y = root->rh - panel->wh - b2;
    }
    panel->wx = x < 0 ? 0 : x;
    panel->wy = y < 0 ? 0 : y;
}

void pr_window_center(Ktroot *root, Ktpanel *window)
{
    pr_window_position(root, NULL, window, 0);
}

/*
 * pr_display_getinf --
 *      The default screen's size from a connection of its own to the
 *      default display; nothing is stored when it cannot be opened.
 */
void pr_display_getinf(int *width, int *hight)
{
    Display *d = XOpenDisplay(NULL);
    if (!d)
        return;
    int scr = DefaultScreen(d);
    if (width)
        *width = DisplayWidth(d, scr);
    if (hight)
        *hight = DisplayHeight(d, scr);
    XCloseDisplay(d);
}

/*
 * pr_window_move --
 *      Show or hide a panel by a mode byte: non-zero maps and raises it;
 *      0 unmaps it when its x is left of *off_x, keeping its position in
 *      *on_x, *on_y.  Then the whole panel is redrawn (only that when
 *      mode is NULL).
 */
void pr_window_move(Ktcore *core, int *on_x, int *on_y, int *off_x, int *off_y, char *mode)
{
    (void)off_y;
    if (!core)
        return;
    if (mode) {
        if (*mode) {
            TKmapping(core, 1);
            XRaiseWindow(core->dis, core->kit);
        } else if (off_x && core->wx < *off_x) {
            if (on_x)
                *on_x = core->wx;
            if (on_y)
                *on_y = core->wy;
            TKmapping(core, 0);
        }
    }
    TKdisplay(core, 2, NULL);
}

/*
 * pr_window_paint, pr_window_paint_clear --
 *      Cover the panel (below its title bar) with one colour / take the
 *      cover away and redraw the panel.
 */
void pr_window_paint(Ktcore *core, char *color)
{
    if (!core)
        return;
    tb_window_paint.mode = 0;
    tb_window_paint.x = 0;
    tb_window_paint.y = titled(core) ? 20 : 0;
    tb_window_paint.w = core->ww;
    tb_window_paint.h = core->wh;
    tb_window_paint.c1 = color;
    TKentry(core, 0, &tb_window_paint);
}

void pr_window_paint_clear(Ktcore *core)
{
    if (!core)
        return;
    TKdelete(core, 0, &tb_window_paint);
    TKdisplay(core, 2, NULL);
}

/*
 * pr_main_window_missing --
 *      Whether a program started for designmain's window wid finds no such
 *      window on root's display (it is gone, or the id was never one); it
 *      then says so.  0 without an id.
 */
int pr_main_window_missing(Ktroot *root, Window wid)
{
    if (!root || !wid || TKchkw(root->dis, wid) == 0)
        return 0;
    printf("## No window %lu of designmain ##\n", (unsigned long)wid);
    fflush(stdout);
    return 1;
}

/*
 * pr_coord_clamp --
 *      A screen coordinate or size from outside (an environment variable,
 *      a program argument) brought into the range X can express, -32768
 *      to 32767, so that placement sums of a few of them never overflow.
 */
int pr_coord_clamp(long v)
{
    return v < -32768 ? -32768 : v > 32767 ? 32767 : (int)v;
}

/*
 * pr_get_root_margine --
 *      Read the screen margins: on when BREVIX_ROOT_MARGIN is "on", off
 *      for any other value, and when it is unset on exactly when
 *      GNOME_KEYRING_PID is set.  On: top, left, right and bottom from
 *      BREVIX_ROOT_MARGIN_TOP, _LEFT, _RIGHT, _BOTTOM, else 28, 0, 0, 33.
 */
void pr_get_root_margine(void)
{
    const char *sw = getenv("BREVIX_ROOT_MARGIN");
    bool on = sw ? strcmp(sw, "on") == 0 : getenv("GNOME_KEYRING_PID") != NULL;
    if (!on) {
        RootMarginTop = RootMarginLeft = RootMarginRight = RootMarginBottom = 0;
        return;
    }
    RootMarginTop = margin("BREVIX_ROOT_MARGIN_TOP", 28);
    RootMarginLeft = margin("BREVIX_ROOT_MARGIN_LEFT", 0);
    RootMarginRight = margin("BREVIX_ROOT_MARGIN_RIGHT", 0);
    RootMarginBottom = margin("BREVIX_ROOT_MARGIN_BOTTOM", 33);
}
