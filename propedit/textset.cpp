/*
 * textset.cpp - the text entry sub-window: a multi-line field over the
 * property panel in which a long display text is typed, with cancel and
 * confirm buttons.  Confirming (or hiding propedit) replaces the
 * caller's text buffer and its display.
 *
 * The field edits a work buffer of the size the text's columns and lines
 * ask for (at least the text itself); the field's capacity leaves room
 * for the terminator, so typing never writes past the buffer.
 */
#include "propedit.h"

#include <cstring>

Ktntext tb_text_in;
int bf_text_size;
char *bf_text_in, *bf_text_sv;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kLGray[] = "#168168168",
     kWhite[] = "#255255255";
char kTag[] = "Set of Text Window";
/* "取消", "確定" */
char kCancel[] = "\xbc\xe8\xbe\xc3", kConfirm[] = "\xb3\xce\xc4\xea";

char **bf_text_com;
Kttext *tb_hyouji_com;
Ktpanel panle_dummy;
Ktbutn tb_text_can, tb_text_kaku;
Ktobj *hyouji_kinf_tree[4];

int can_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return pr_text_set_can(c, b, type);
}

int kaku_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return pr_text_set_kaku(c, b, type);
}

void init_button(Ktbutn *b, char *text, int x, int sub_mode,
                 int (*sub)(Ktcore *, Ktbutn *, int, int, int, int))
{
    (void)sub_mode;
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->x = x;
    b->y = 20;
    b->w = 40;
    b->h = 20;
    b->wh = 2;
    b->sym = text;
    b->pc1 = b->pc2 = kGray;
    b->hc1 = kWhite;
    b->hc2 = kBlack;
    b->sc1 = b->sc2 = kBlack;
    b->subon = sub;
}

void release_work()
{
    pr_free(bf_text_in, kTag);
    pr_free(bf_text_sv, kTag);
    bf_text_in = bf_text_sv = NULL;
}

}  // namespace

/*
 * pr_text_set --
 *      Open the sub-window for *text (its display disp) with a field of
 *      the given columns and lines; max columns or lines other than 0
 *      make a field of those maxima with scrolling.  Results: 0, or -1
 *      after "## window not open !! ##" (the text is unchanged).
 */
int pr_text_set(Ktcore *c, int clum, int line, int mclum, int mline, char **text, Kttext *disp)
{
    if (!c || !text)
        return -1;
    fl_text_set = 1;
    bf_text_com = text;
    tb_hyouji_com = disp;
    pr_crt_change_on(c, kGray);
    if (clum < 1)
        clum = 1;
    if (line < 1)
        line = 1;
    memset(&tb_text_in, 0, sizeof tb_text_in);
    tb_text_in.hed.type = KONTEXT;
    tb_text_in.hed.flag = 1;
    tb_text_in.x = 20;
    tb_text_in.y = 60;
    if (mclum || mline) {
        tb_text_in.mc = mclum > 0 ? mclum : clum;
        tb_text_in.ml = mline > 0 ? mline : line;
        tb_text_in.mode = 51;
        tb_text_in.c = clum < 107 ? clum : 107;
        tb_text_in.l = line < 17 ? line : 17;
    } else {
        tb_text_in.mc = clum;
        tb_text_in.ml = line;
        tb_text_in.mode = clum <= 107 ? 3 : 35;
        tb_text_in.c = clum <= 107 ? clum : 107;
        tb_text_in.l = line <= 17 ? line : 17;
        if (line > 17)
            tb_text_in.mode |= 0x10;
    }
    if (disp) {
        int n = clum * line;
        disp->c = n < 32 ? n : 32;
    }
    long long want = ((long long)tb_text_in.mc * tb_text_in.ml + 1) * 2;
    long long have = *text ? (long long)strlen(*text) + 1 : 1;
    long long size = want > have ? want : have;
    if (size > 0x7ffffff0)
        size = 0x7ffffff0;
    bf_text_size = (int)size;
    tb_text_in.size = bf_text_size - 1;  /* the terminator's byte stays free */
    tb_text_in.font = 0;
    tb_text_in.fc = kBlack;
    tb_text_in.bc = kGray;
    tb_text_in.pc = kLGray;
    tb_text_in.hc = kWhite;
    tb_text_in.sc = kBlack;
    panle_dummy = kinf;
    panle_dummy.type = KSUBP;
    panle_dummy.wx = 0;
    panle_dummy.wy = 20;
    panle_dummy.ww = c->ww;
    panle_dummy.wh = c->wh - 20;
    panle_dummy.bw = 0;
    panle_dummy.bg = kGray;
    panle_dummy.bd = kBlack;
    panle_dummy.tl = kGray;
    panle_dummy.cid = 60;
    core3 = TKopen(root, c->kit, &panle_dummy);
    if (core3) {
        if (pr_malloc(&bf_text_in, bf_text_size, kTag) != 0 ||
            pr_malloc(&bf_text_sv, bf_text_size, kTag) != 0 || !bf_text_in || !bf_text_sv) {
            release_work();
            TKclose(core3);
            core3 = NULL;
        } else {
            snprintf(bf_text_in, (size_t)bf_text_size, "%s", *text ? *text : "");
            memcpy(bf_text_sv, bf_text_in, (size_t)bf_text_size);
        }
    }
    if (!core3) {
        printf("## window not open !! ##\n");
        fflush(stdout);
        return -1;
    }
    tb_text_in.text = bf_text_in;
    init_button(&tb_text_can, kCancel, 20, 4, can_cb);
    init_button(&tb_text_kaku, kConfirm, 60, 5, kaku_cb);
    hyouji_kinf_tree[0] = &tb_text_can.hed;
    hyouji_kinf_tree[1] = &tb_text_kaku.hed;
    hyouji_kinf_tree[2] = &tb_text_in.hed;
    hyouji_kinf_tree[3] = NULL;
    TKentry(core3, 1, hyouji_kinf_tree);
    TKkeysw(core3, &tb_text_in.hed, 1, 0, 0);
    return 0;
}

/* Cancel, on press: the field takes the text as it was at opening. */
int pr_text_set_can(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    if (event != 4 || !core3 || !bf_text_in)
        return 0;
    TKkeysw(core3, &tb_text_in.hed, 0, 0, 0);
    TKerase(core3, 0, &tb_text_in);
    memcpy(bf_text_in, bf_text_sv, (size_t)bf_text_size);
    TKdisplay(core3, 0, &tb_text_in);
    TKkeysw(core3, &tb_text_in.hed, 1, 0, 0);
    return 0;
}

/*
 * pr_text_set_kaku --
 *      Confirm, on release: the caller's text buffer is replaced by a
 *      new one holding the typed text, the display shows it, the
 *      sub-window closes.  Results: 0, or 999 when the new buffer could
 *      not be had (the text pointer is then empty).
 */
int pr_text_set_kaku(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    if (event != 5 || !fl_text_set)
        return 0;
    if (core3)
        TKkeysw(core3, &tb_text_in.hed, 0, 0, 0);
    pr_crt_change_off(core);
    if (tb_hyouji_com && core && tb_hyouji_com->hed.id)
        TKerase(core, 0, tb_hyouji_com);
    int r = 0;
    if (bf_text_com && bf_text_in) {
        pr_free(*bf_text_com, kTag);
        *bf_text_com = NULL;
        char *buf = NULL;
        r = pr_malloc(&buf, bf_text_size, kTag);
        if (r == 0 && buf) {
            if (bf_text_in) {
                memcpy(buf, bf_text_in, (size_t)bf_text_size);
                buf[bf_text_size - 1] = '\0';
            }
            *bf_text_com = buf;
        } else {
            r = 999;
        }
        if (tb_hyouji_com)
            tb_hyouji_com->text = *bf_text_com;
    }
    if (tb_hyouji_com && core && tb_hyouji_com->hed.id)
        TKdisplay(core, 0, tb_hyouji_com);
    fl_text_set = 0;
    if (core3) {
        Ktcore *k = core3;
        core3 = NULL;
        TKclose(k);
    }
    release_work();
    return r;
}

/* Hiding propedit: as the confirm button, the text typed so far kept. */
int pr_text_set_end(Ktcore *c) { return pr_text_set_kaku(c, NULL, 5); }
