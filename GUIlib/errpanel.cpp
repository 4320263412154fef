/*
 * errpanel.cpp - the builder's error panel with its pointer cue, and the
 * yes/no dialog.
 *
 * The error panel is a system dialog sized to its message and centred on
 * the screen; while it is open a full-screen overlay frames it and points
 * from the pointer's position to it with triangles, so that the panel is
 * seen coming out of the pointer.  At most one error panel is open at a
 * time; it stays until the user presses its button (or Control-c).
 */
#include "guilib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char kBack[] = "back";
char kBlack[] = "#000000000";
char kWhite[] = "#255255255";
char kRed[] = "#255000000";
char kErrBg[] = "#216191216";

/* "確　認" */
char kConfirm[] = "\xb3\xce\xa1\xa1\xc7\xa7";

/* The open panels, with their windows: a panel the toolkit has closed
   behind our back (TKexit) is no longer ours even if its address comes
   back for another panel. */
Window err_win = 0, cue_win = 0;

/* The error panel's own copy of its message: the caller's text may be
   gone before the panel is redrawn. */
char *err_text = NULL;

bool alive(Ktcore *core, Window win)
{
    return core && TKchkcore2(core) && core->kit == win;
}

void forget_dead()
{
    if (core_err && !alive(core_err, err_win))
        core_err = NULL;
    if (core3D && !alive(core3D, cue_win))
        core3D = NULL;
}

/* Lines of a message and its longest line in bytes, every line but the
   last counting its newline. */
void measure(const char *msg, int *cols, int *lines)
{
    int n = 1, longest = 0, cur = 0;
    for (const char *p = msg; *p; p++) {
        cur++;
        if (*p == '\n') {
            if (cur > longest)
                longest = cur;
            cur = 0;
            n++;
        }
    }
    if (cur > longest)
        longest = cur;
    *cols = longest;
    *lines = n;
}

void close_error_panel()
{
    forget_dead();
    if (core_err)
        TKclose(core_err);
    core_err = NULL;
    err_win = 0;
    pr_3D_close();
}

/* A message whose panel could not open yet, for pr_error_retry. */
std::string pending_text;
Ktroot *pending_root = NULL;

void keep_pending(Ktroot *root, const char *text)
{
    pending_root = root;
    if (pending_text.c_str() != text)
        pending_text = text;
}

Ktptdt pt_up[3], pt_right[3], pt_down[3], pt_left[3];

}  // namespace

/* The button callbacks here read only the first three arguments of a
   button callback. */
#define BUTTON_CALLBACK(fn) \
    ((int (*)(Ktcore *, Ktbutn *, int, int, int, int))(void (*)(void))(fn))

/* ------------------------------------------------------------------ */
/* Static panels                                                       */
/* ------------------------------------------------------------------ */

Ktpanel panel_error = {KSDLG, 0, 0, 0, 0, 0, 0, 0, 0, (char *)"Brevix Error", (char *)"", NULL,
                       kErrBg, kBlack, (char *)"#192192192", 60};
Ktrect tb_error_base = {{KORECT, NULL, 1}, 4, 0, 0, 0, 0, 3, kErrBg, kWhite, kRed};
Kttext tb_error_mesg = {{KOTEXT, NULL, 1}, 0, 0, 0, 0, 0, kBlack, kBack, 1, NULL};
Ktbutn tb_error_button = {{KOBUTN, NULL, 1}, 0, 0, 0, 80, 25, 2, 1, kConfirm,
                          kRed, kRed, kWhite, (char *)"#084084084", kWhite, kBlack,
                          1, BUTTON_CALLBACK(pr_error_button),
                          NULL, 0, NULL, NULL};
Ktobj *tb_error_msg[] = {&tb_error_base.hed, &tb_error_mesg.hed, &tb_error_button.hed, NULL};
Ktcore *core_err = NULL;

Ktpanel dialog_panel = {KPROC, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, kBack, kBack, kBack, 60};
Ktrect dialog_frame = {{KORECT, NULL, 1}, 4, 0, 0, 0, 0, 0, (char *)"#192192192", kWhite, kBlack};

#define CUE_POLY(tile, ptn, pmode, pts) \
    {{KONPOLY, NULL, 1}, 3, 3, 1, 0, 0, kBlack, kWhite, tile, ptn, NULL, 0, 0, pmode, \
     kBlack, kRed, 0, 0, 3, pts}

Ktnpoly dialog_poly_up = CUE_POLY(0, 8, 1, pt_up);
Ktnpoly dialog_poly_right = CUE_POLY(1, 7, 0, pt_right);
Ktnpoly dialog_poly_down = CUE_POLY(1, 7, 1, pt_down);
Ktnpoly dialog_poly_left = CUE_POLY(1, 7, 0, pt_left);
Ktobj *dialog_panel_tree[] = {&dialog_frame.hed, &dialog_poly_up.hed, &dialog_poly_right.hed,
                              &dialog_poly_down.hed, &dialog_poly_left.hed, NULL};
Ktcore *core3D = NULL;

Ktpanel tb_yes_no_dialog = {KSDLG, 0, 0, 0, 0, 5, 0, 1, 0, NULL, (char *)"", NULL,
                            (char *)"#210175130", kBlack, kBack, 60};
Kttext tb_yes_no_mesg = {{KOTEXT, NULL, 1}, 0, 40, 40, 0, 0, kBlack, kBack, 1, NULL};
#define YES_NO_BUTTON(label, id) \
    {{KOBUTN, NULL, 1}, 0, 0, 0, 60, 30, 2, 1, (char *)label, (char *)"#192192192", \
     (char *)"#192192192", kWhite, (char *)"#084084084", kBlack, kBlack, id, \
     BUTTON_CALLBACK(pr_yes_no_button), NULL, 0, NULL, NULL}
Ktbutn tb_yes_button = YES_NO_BUTTON("YES", 1);
Ktbutn tb_no_button = YES_NO_BUTTON("NO", 2);

/* ------------------------------------------------------------------ */
/* Helpers shared with the other modules                               */
/* ------------------------------------------------------------------ */

/* "指定ファイルは取り扱いできません。" */
char gl::kFileRefused[] =
    "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf\xbc\xe8\xa4\xea\xb0\xb7\xa4\xa4"
    "\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";

Ktroot *gl::first_root()
{
    QID top = KTrootQ.top;
    return top ? ((Ktrootq *)top)->root : NULL;
}

void gl::report(const char *msg)
{
    Ktroot *root = first_root();
    if (root)
        pr_error_message(NULL, root, (char *)msg);
}

/* ------------------------------------------------------------------ */
/* Error panel                                                         */
/* ------------------------------------------------------------------ */

void pr_beep(void)
{
    fputc(7, stderr);
    fflush(stderr);
}

/*
 * pr_mouse_root_point --
 *      The pointer's position on the root window in *x, *y; the result of
 *      the pointer query (true when the pointer is on that screen).
 */
int pr_mouse_root_point(Ktroot *root, int *x, int *y)
{
    if (!root || !root->dis)
        return 0;
    Window r, child;
    int rx = 0, ry = 0, wx, wy;
    unsigned int mask;
    Bool on = XQueryPointer(root->dis, root->root, &r, &child, &rx, &ry, &wx, &wy, &mask);
    if (x)
        *x = rx;
    if (y)
        *y = ry;
    return on;
}

/*
 * pr_3D_open --
 *      The pointer cue for a panel about to open at its description's
 *      position, with the pointer at px, py: a full-screen overlay with
 *      the panel's frame and a triangle from the pointer to each edge of
 *      the panel that the pointer lies beyond.  Returns the overlay (the
 *      one already open, now following the new values at its next
 *      redraw), or NULL when it cannot be opened.
 */
Ktcore *pr_3D_open(Ktroot *root, Ktpanel *panel, int px, int py)
{
    forget_dead();
    if (!root || !panel)
        return NULL;
    Ktnpoly *tri[4] = {&dialog_poly_up, &dialog_poly_right, &dialog_poly_down, &dialog_poly_left};
    for (Ktnpoly *t : tri) {
        t->ff = panel->bd;
        t->pb = panel->bg;
    }
    dialog_panel.wx = dialog_panel.wy = 0;
    dialog_panel.ww = root->rw;
    dialog_panel.wh = root->rh;
    int x = panel->wx, y = panel->wy, w = panel->ww, h = panel->wh, b = panel->bw;
    dialog_frame.x = x;
    dialog_frame.y = y;
    dialog_frame.w = w;
    dialog_frame.h = h;
    dialog_frame.wh = b;

    int left = x - 1, top = y - 1, right = x + w + 2 * b, bottom = y + h + 2 * b;
    auto set = [&](Ktptdt *pt, int x1, int y1, int x2, int y2) {
        pt[0].x = (short)px;
        pt[0].y = (short)py;
        pt[1].x = (short)x1;
        pt[1].y = (short)y1;
        pt[2].x = (short)x2;
        pt[2].y = (short)y2;
    };
    set(pt_up, left, top, right, top);
    set(pt_down, left, bottom, right, bottom);
    set(pt_right, right, top, right, bottom);
    set(pt_left, left, top, left, bottom);
    bool show[4] = {py < top, px > right, py > bottom, px < left};
    for (int i = 0; i < 4; i++)
        tri[i]->hed.flag = show[i] ? (tri[i]->hed.flag | 1) : (tri[i]->hed.flag & ~1L);

    if (core3D)
        return core3D;
    core3D = TKopen(root, 0, &dialog_panel);
    if (!core3D)
        return NULL;
    cue_win = core3D->kit;
    TKentry(core3D, KARRAY, dialog_panel_tree);
    return core3D;
}

/* pr_3D_close -- close the pointer cue, if it is open. */
void pr_3D_close(void)
{
    forget_dead();
    if (core3D)
        TKclose(core3D);
    core3D = NULL;
    cue_win = 0;
}

/*
 * pr_error_message --
 *      Show msg (lines separated by newlines) in the error panel and
 *      return at once; the panel stays until the user dismisses it.
 *      While one is open, another message only beeps.  Always 0.
 */
int pr_error_message(Ktcore *core, Ktroot *root, char *msg)
{
    (void)core;
    forget_dead();
    if (core_err) {
        pr_beep();
        return 0;
    }
    if (!root)
        return 0;
    const char *text = msg ? msg : "";
    int cols, lines;
    measure(text, &cols, &lines);

    int bw = (cols + 5) * 8, bh = (lines + 5) * 16;
    if (bw < tb_error_button.w + 40)
        bw = tb_error_button.w + 40;
    if (bh < tb_error_button.h + 80)
        bh = tb_error_button.h + 80;
    tb_error_base.w = panel_error.ww = bw;
    tb_error_base.h = panel_error.wh = bh;
    tb_error_button.x = tb_error_base.x + 20;
    tb_error_button.y = tb_error_base.y + 20;
    tb_error_mesg.x = tb_error_base.x + 20;
    tb_error_mesg.y = tb_error_base.y + 60;
    tb_error_mesg.c = cols;
    tb_error_mesg.l = lines;
    char *copy = NULL;
    if (pr_strcpy_malloc(&copy, (char *)text) == 0) {
        pr_free(err_text, NULL);
        err_text = copy;
    }
    tb_error_mesg.text = err_text;

    pr_window_center(root, &panel_error);
    pr_beep();
    int px = 0, py = 0;
    pr_mouse_root_point(root, &px, &py);

    if (!pr_3D_open(root, &panel_error, px, py)) {
        keep_pending(root, text);
        return 0;
    }
    core_err = TKopen(root, 0, &panel_error);
    if (!core_err) {
        /* most often another program's dialog holds the pointer (the
           menu's wait panel during a save): shown once it lets go */
        pr_3D_close();
        keep_pending(root, text);
        return 0;
    }
    pending_text.clear();
    pending_root = NULL;
    err_win = core_err->kit;
    TKnotify(core_err, KKEY, (KTfunc)pr_error_keyin);
    TKentry(core_err, KARRAY, tb_error_msg);
    return 0;
}

/*
 * pr_error_retry --
 *      Try again to show a message whose error panel could not open
 *      (another program held the pointer).  For a program's loop to call
 *      now and then.  Returns 1 while a message still waits, else 0.
 */
int pr_error_retry(void)
{
    if (pending_text.empty() || !pending_root)
        return 0;
    forget_dead();
    if (core_err) {
        pending_text.clear();
        pending_root = NULL;
        return 0;
    }
    std::string text = pending_text;
    pr_error_message(NULL, pending_root, (char *)text.c_str());
    return pending_text.empty() ? 0 : 1;
}

/* pr_error_button -- on release, close the error panel and its cue. */
int pr_error_button(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    (void)button;
    if (event == 5)
        close_error_panel();
    return 0;
}

/* pr_error_keyin -- Control-c dismisses the error panel; 0 for every key. */
int pr_error_keyin(Ktcore *core, KeySym sym, int stat)
{
    (void)core;
    if (sym == 99 && stat == 4)
        close_error_panel();
    return 0;
}

/* ------------------------------------------------------------------ */
/* Yes/no dialog                                                       */
/* ------------------------------------------------------------------ */

int pr_yes_no_button(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    return event == 5 && button ? (int)button->bid : 0;
}

/*
 * pr_yes_no_dialog --
 *      Ask a question in a centred system dialog with YES and NO buttons
 *      (yes, no, when given, replace their labels; color the background)
 *      and run one TKevent call.  Returns its result, the id of the
 *      button released (1 yes, 2 no), or 0 when the dialog cannot be
 *      opened.
 */
int pr_yes_no_dialog(Ktroot *root, char *msg, char *yes, char *no, char *color)
{
    if (!root)
        return 0;
    static Ktobj *tree[] = {&tb_yes_no_mesg.hed, &tb_yes_button.hed, &tb_no_button.hed, NULL};
    static std::string text;
    text = msg ? msg : "";
    int cols, lines;
    measure(text.c_str(), &cols, &lines);
    Ktfinf *f = root->fnt ? &root->fnt[1] : NULL;
    int cw = f ? f->w : 14, ch = f ? f->h : 14;
    int w = cw * cols / 2 + 80, h = ch * lines + 120;
    if (w < 320)
        w = 320;
    tb_yes_no_mesg.c = cols;
    tb_yes_no_mesg.l = lines;
    tb_yes_no_mesg.text = &text[0];
    tb_yes_no_dialog.ww = w;
    tb_yes_no_dialog.wh = h;
    static char kDialogBg[] = "#210175130";
    tb_yes_no_dialog.bg = color ? color : kDialogBg;
    pr_window_center(root, &tb_yes_no_dialog);
    tb_yes_button.x = w / 2 - 80;
    tb_no_button.x = w / 2 + 20;
    tb_yes_button.y = tb_no_button.y = h - 50;
    tb_yes_button.sym = yes ? yes : (char *)"YES";
    tb_no_button.sym = no ? no : (char *)"NO";
    tb_yes_button.flg = tb_no_button.flg = 0;

    Ktcore *core = TKopen(root, 0, &tb_yes_no_dialog);
    if (!core)
        return 0;
    Window win = core->kit;
    TKentry(core, KARRAY, tree);
    int r = TKevent(root);
    if (alive(core, win))
        TKclose(core);
    return r;
}
