/*
 * wdialog.cpp - the question dialog: a system dialog centred on the
 * screen that sizes itself to its message, answer labels and title,
 * answers to keys as well as to its buttons and hands the answer back to
 * the caller, which waits for it.  It is the engine's overwrite question.
 */
#include "prwin.h"

#include <X11/keysym.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

#include <string>

#define S(x) ((char *)(x))

Ktpanel tb_message_dialog = {1, 0, 0, 360, 160, 3, 1, -1, 1, NULL, NULL, NULL,
                             S("#192192192"), S("#000000000"), S("#192192192"), 60};

Ktdata3 tb_yesno_mesg = {{KODATA3, NULL, 1}, 0, 30, 50, 300, 20, 16, 1, 2,
                         S("#000000000"), S("back"), S("#255255255"), S("#000000000"), 0, 0, 8, 2, 0,
                         0.0, 0.0, -1, 0, 0, S("#000000000"), 2, -2, 0, NULL, NULL, NULL, 0, NULL, NULL,
                         0, NULL, NULL};

#define YESNO_BUTTON(x, sym, bid)                                                                    \
    {{KOBUTN, NULL, 1}, 0, x, 90, 80, 40, 2, 2, S(sym), S("back"), S("#084084084"), S("#255255255"), \
     S("#000000000"), S("#000000000"), S("#255255255"), bid, PR_yesno_button, \
     NULL, 0, NULL, NULL}

Ktbutn tb_yes_button = YESNO_BUTTON(30, "YES", 1);
Ktbutn tb_no_button = YESNO_BUTTON(140, "NO", 2);
Ktbutn tb_cancel_button = YESNO_BUTTON(250, "CANCEL", 3);

namespace {

/* layout values, taken from the templates at the first call */
int head = -1, pitch2 = -1, foot = -1, pitch1 = -1, margin = -1;

Ktcore     *open_dialog = NULL;   /* the dialog that is open, if any */
std::string msg_text;             /* the message shown */
std::string labels[3];            /* the answer labels shown */
std::string title_text;

Ktbutn *const buttons[3] = {&tb_yes_button, &tb_no_button, &tb_cancel_button};

void take_layout_values()
{
    if (head < 0)
        head = tb_yesno_mesg.y;
    if (pitch2 < 0)
        pitch2 = tb_no_button.x - tb_yes_button.x - tb_yes_button.w;
    if (foot < 0)
        foot = tb_message_dialog.wh - tb_yes_button.y - tb_yes_button.h;
    if (pitch1 < 0)
        pitch1 = tb_yes_button.y - head - tb_yesno_mesg.h;
    if (margin < 0)
        margin = tb_yes_button.x;
}

/* Columns (longest line in bytes, a line counting its line end) and lines
   of a message. */
void message_size(const char *msg, int *cols, int *lines)
{
    *cols = *lines = 0;
    if (!msg)
        return;
    int cur = 0;
    *lines = 1;
    for (const char *p = msg; *p; p++) {
        cur++;
        if (*p == '\n') {
            if (cur > *cols)
                *cols = cur;
            cur = 0;
            if (p[1])
                (*lines)++;
        }
    }
    if (cur > *cols)
        *cols = cur;
}

/*
 * key_answer --
 *      Shows the answer's button pressed for half a second (when the
 *      button is there) and returns the answer.
 */
int key_answer(Ktcore *core, int answer)
{
    Ktbutn *b = buttons[answer - 1];
    b->flg = 1;
    TKdisplay(core, 2, NULL);
    TKsync(core);
    XFlush(core->dis);
    PR_msleep(500);
    for (Ktbutn *x : buttons)
        x->flg = 0;
    return answer;
}

Ktroot *ask_root = NULL;

/* The engine's overwrite question. */
int ask_dialog(const char *msg)
{
    if (!ask_root)
        return -1;
    int shown = 0;
    int a = pr_message_dialog2(ask_root, 0, NULL, msg, "はい", "いいえ", NULL, "#192192192", 0, &shown);
    return shown ? a : -1;
}

}  // namespace

/*
 * pr_message_layout --
 *      Sizes and places the dialog's panel description, message field and
 *      buttons for the given texts, from the root's font metrics.  The
 *      labels and message are kept in this module's buffers.
 */
void pr_message_layout(Ktroot *r, int close, const char *title, const char *msg, const char *yes,
                       const char *no, const char *cancel)
{
    take_layout_values();
    const char *ans[3] = {yes, no, cancel};
    Ktfinf *bf = &r->fnt[tb_yes_button.font];
    Ktfinf *mf = &r->fnt[tb_yesno_mesg.font];
    Ktfinf *tf = &r->fnt[0];
    int bevel = tb_yes_button.wh;

    int L = 0, present = 0;
    for (const char *a : ans)
        if (a) {
            present++;
            if (PR_string_len(a) > L)
                L = PR_string_len(a);
        }
    int bw = bf->w * (L + 2) + 2 * bevel;
    int bh = 2 * (bf->h + bevel);
    int row = 0;
    for (int i = 0; i < 3; i++) {
        buttons[i]->w = ans[i] ? bw : 0;
        buttons[i]->h = bh;
        row += buttons[i]->w;
    }
    row += (present > 0 ? present - 1 : 0) * pitch2 + 2 * margin;
    int tw = tf->w * PR_string_len(title);
    if (tw > 0)
        tw += 4;
    if (close)
        tw += 20;
    int minw = row > tw ? row : tw;

    int cols, lines;
    message_size(msg, &cols, &lines);
    tb_yesno_mesg.x = margin;
    tb_yesno_mesg.y = head;
    tb_yesno_mesg.c = cols;
    tb_yesno_mesg.line = lines;
    tb_yesno_mesg.w = lines ? mf->w * cols + 2 : 0;
    tb_yesno_mesg.h = lines ? lines * (mf->h + 2) + 2 : 0;

    Ktpanel *p = &tb_message_dialog;
    p->ww = tb_yesno_mesg.w + 2 * margin;
    if (p->ww < minw) {
        p->ww = minw;
        tb_yesno_mesg.w = minw - 2 * margin;
    }
    p->wh = present ? tb_yesno_mesg.h + head + bh + foot + pitch1 : tb_yesno_mesg.h + head + foot;

    title_text = title ? title : "";
    p->title = title ? S(title_text.c_str()) : NULL;
    p->flt = title ? -1 : 0;
    p->fle = close ? 1 : 0;
    PR_window_center(r, NULL, p);

    tb_yes_button.x = (p->ww - minw + 2 * margin) / 2;
    tb_yes_button.y = p->wh - foot - bh;
    tb_no_button.x = tb_yes_button.x + tb_yes_button.w + pitch2 - (yes ? 0 : pitch2);
    tb_cancel_button.x = tb_no_button.x + tb_no_button.w + pitch2 - (no ? 0 : pitch2);
    tb_no_button.y = tb_cancel_button.y = tb_yes_button.y;
    for (int i = 0; i < 3; i++)
        if (ans[i]) {
            labels[i] = ans[i];
            buttons[i]->sym = S(labels[i].c_str());
        }
    msg_text = msg ? msg : "";
    tb_yesno_mesg.data = (int *)msg_text.c_str();
}

/*
 * pr_message_dialog2 --
 *      Shows the question and waits for the answer: 1 yes, 2 no, 3 cancel
 *      (also for the close request).  When a dialog is already open, or
 *      the panel cannot be opened (another client holds the pointer or
 *      keyboard), the answer is 3 and *shown 0.  Every way out closes the
 *      panel, which releases the pointer and the keyboard.
 */
int pr_message_dialog2(Ktroot *r, int close, const char *title, const char *msg, const char *yes,
                       const char *no, const char *cancel, const char *color, int bell, int *shown)
{
    if (shown)
        *shown = 0;
    if (open_dialog || !r)
        return 3;
    pr_message_layout(r, close, title, msg, yes, no, cancel);
    Ktpanel *p = &tb_message_dialog;
    static std::string colour;
    colour = color ? color : "#192192192";
    p->bg = p->tl = S(colour.c_str());

    Ktcore *core = TKopen(r, 0, p);
    if (!core)
        return 3;
    open_dialog = core;
    if (shown)
        *shown = 1;
    if (getenv("GLWARP"))
        TKwarp(core, core->kit, core->ww / 2, core->wh / 2);
    TKentry(core, 0, &tb_yesno_mesg);
    const char *ans[3] = {yes, no, cancel};
    for (int i = 0; i < 3; i++) {
        buttons[i]->flg = 0;
        if (ans[i])
            TKentry(core, 0, buttons[i]);
    }
    TKnotify(core, KEXIT, (KTfunc)PR_message_exit);
    TKnotify(core, KKEY, (KTfunc)PR_message_key);
    XSetInputFocus(core->dis, core->kit, RevertToParent, CurrentTime);
    if (bell == 1)
        XBell(core->dis, 0);
    XFlush(core->dis);

    int answer = 0;
    while (answer == 0) {
        if (!TKchkcore(r, core))
            break;   /* the panel went away under us */
        int a = TKevent(r);
        if (a >= 1 && a <= 3)
            answer = a;
        else if (a != 0 && !TKchkcore(r, core))
            break;
    }
    if (TKchkcore(r, core))
        TKclose(core);
    for (Ktbutn *b : buttons)
        b->flg = 0;
    open_dialog = NULL;
    XFlush(r->dis);
    return answer ? answer : 3;
}

/*
 * PR_message_dialog --
 *      The question dialog: the answer 1 yes, 2 no or 3 cancel (also when
 *      it cannot be shown).
 */
int PR_message_dialog(Ktroot *r, int close, const char *title, const char *msg, const char *yes,
                      const char *no, const char *cancel, const char *color, int bell)
{
    return pr_message_dialog2(r, close, title, msg, yes, no, cancel, color, bell, NULL);
}

/* The buttons: the button's id at the release, else 0. */
int PR_yesno_button(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    return event == ButtonRelease ? (int)butn->bid : 0;
}

/* The close request: cancel. */
int PR_message_exit(Ktcore *core)
{
    (void)core;
    return 3;
}

/*
 * PR_message_key --
 *      N or n no, Y, y or Return yes, Escape or Control with a lower-case
 *      c cancel; the answer's button is shown pressed for half a second.
 *      Any other key is not taken (0).
 */
int PR_message_key(Ktcore *core, KeySym sym, unsigned int state)
{
    int a = 0;
    if (sym == XK_N || sym == XK_n)
        a = 2;
    else if (sym == XK_Y || sym == XK_y || sym == XK_Return)
        a = 1;
    else if (sym == XK_Escape || (sym == XK_c && (state & ControlMask)))
        a = 3;
    return a ? key_answer(core, a) : 0;
}

/* Centres a panel description on the screen. */
void PR_window_center(Ktroot *r, Ktcore *unused, Ktpanel *p)
{
    (void)unused;
    p->wx = (r->rw - p->ww - 2 * p->bw) / 2;
    p->wy = (r->rh - p->wh - 2 * p->bw) / 2;
    if (p->wx < 0)
        p->wx = 0;
    if (p->wy < 0)
        p->wy = 0;
}

int PR_string_len(const char *text)
{
    return text ? (int)strlen(text) : 0;
}

/*
 * PR_msleep --
 *      Returns after ms milliseconds of wall-clock time, sleeping in short
 *      steps between looks at the time of day.
 */
void PR_msleep(int ms)
{
    struct timeval start, now;
    gettimeofday(&start, NULL);
    for (;;) {
        gettimeofday(&now, NULL);
        long done = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_usec - start.tv_usec) / 1000L;
        if (done >= ms || done < 0)
            return;
        long left = ms - done;
        struct timespec ts = {0, (left > 10 ? 10 : left) * 1000000L};
        nanosleep(&ts, NULL);
    }
}

/* Installs the dialog as the engine's overwrite question. */
void pr_dialog_install(Ktroot *r)
{
    ask_root = r;
    pr_ask_hook = r ? ask_dialog : NULL;
}
