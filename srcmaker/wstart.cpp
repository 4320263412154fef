/*
 * wstart.cpp - srcmaker's start and end, its first window with the two
 * toggles that open the main-file and make-file windows, and the
 * make-file window: directory, main source, executable and makefile
 * fields, platform and compiler toggles, and the run that writes the
 * makefile through the engine.
 */
#include "prwin.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#define S(x) ((char *)(x))

Ktroot *root = NULL;
Ktcore *No1_core = NULL, *No3_core = NULL;
char    bf_path0[128];
char    bf_No3_path[PR_FIELD_SIZE], bf_No3_file[PR_FIELD_SIZE], bf_No3_exec[PR_FIELD_SIZE],
        bf_No3_make[PR_FIELD_SIZE];

static int pr_Make_mae(Ktcore *core, Ktidata *idata, int mask);
static int pr_Make_ato(Ktcore *core, Ktidata *idata, int type, char *text);
static int pr_Make_exec(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_Make_opton(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_Make_optoff(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_Make_cmpon(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_Make_cmpoff(Ktcore *core, Ktbutn *butn, int event, int, int, int);

/* ---------------------------------------------------------------- first window */

static Ktpanel No1 = {0, 100, 10, 400, 80, 2, 1, 1, 1, S("Brevix User's Window"), S("Ｓｒｃｍａｋｅｒ"), NULL,
                      S("#192192192"), S("#000000000"), S("#192192192"), 60};

#define FRAME(mode, x, y, w, h, wh) \
    {{KORECT, NULL, 1}, mode, x, y, w, h, wh, S("back"), S("#255255255"), S("#000000000")}
#define BUTTON(mode, x, y, w, h, wh, text, id, on, off, pc2, sc2)                                 \
    {{KOBUTN, NULL, 1}, mode, x, y, w, h, wh, 0, S(text), S("#192192192"), S(pc2), S("#255255255"), \
     S("#000000000"), S("#000000000"), S(sc2), id, on, off, 0, NULL, NULL}

static Ktrect No1_Rect1 = FRAME(4, 10, 20, 380, 50, 2);
static Ktrect No1_Rect2 = FRAME(5, 20, 30, 360, 30, 2);
Ktbutn No1_button1 = BUTTON(1, 22, 32, 178, 26, 2, "メインファイル作成", 1, pr_No1butn, pr_No1butn,
                            "#084084084", "#255255255");
Ktbutn No1_button2 = BUTTON(1, 200, 32, 178, 26, 2, "Ｍａｋｅファイル作成", 2, pr_No1butn,
                            pr_No1butn, "#084084084", "#255255255");
static Ktobj *No1_tree[] = {(Ktobj *)&No1_Rect1, (Ktobj *)&No1_Rect2, (Ktobj *)&No1_button1,
                            (Ktobj *)&No1_button2, NULL};

/* ---------------------------------------------------------------- make-file window */

static Ktpanel No3 = {0, 100, 100, 490, 220, 3, 1, 1, 1, S("Brevix User's Window"),
                      S("Ｍａｋｅファイル作成画面"), NULL, S("#192192192"), S("#000000000"), S("#192192192"), 60};

#define LABEL(c, x, y, w, h, text)                                                                  \
    {{KOIDATA, NULL, 1}, 16, x, y, w, h, c, 0, S("#000000000"), S("#192192192"), S("#255255255"), \
     S("#000000000"), 0, 8, 2, (int *)S(text), 0, NULL, NULL, 0, NULL, NULL}
#define FIELD(x, y, buf, id)                                                                         \
    {{KOIDATA, NULL, 1}, 17, x, y, 320, 20, PR_FIELD_COLS, 0, S("#000000000"), S("#192192192"),      \
     S("#255255255"), S("#000000000"), 1, 8, 2, (int *)(buf), id, pr_Make_mae, pr_Make_ato, 0, NULL, \
     NULL}
#define OPTION(x, w, text, id, on, off) \
    BUTTON(1, x, 61, w, 18, 1, text, id, on, off, "#143188143", "#000000000")

static Ktidata No3_Idt2 = LABEL(16, 20, 60, 130, 20, "オプション指定");
static Ktidata No3_Idt3 = LABEL(20, 20, 90, 130, 20, "出力ファイルパス");
static Ktidata No3_Idt4 = LABEL(20, 20, 120, 130, 20, "出力ファイル");
static Ktidata No3_Idt5 = LABEL(20, 20, 150, 130, 20, "実行モジュール");
static Ktidata No3_Idt6 = LABEL(20, 20, 180, 130, 20, "Ｍａｋｅｆｉｌｅ");
Ktidata No3_Idata_path = FIELD(150, 90, bf_No3_path, 1);
Ktidata No3_Idata_file = FIELD(150, 120, bf_No3_file, 2);
Ktidata No3_Idata_exec = FIELD(150, 150, bf_No3_exec, 3);
Ktidata No3_Idata_Make = FIELD(150, 180, bf_No3_make, 4);
static Ktrect No3_Rect2M = FRAME(5, 150, 60, 320, 20, 1);
static Ktrect No3_Rect3M = FRAME(5, 384, 30, 87, 20, 1);
Ktbutn No3_butn_exec = BUTTON(0, 385, 31, 85, 18, 1, "実行", 1, pr_Make_exec, NULL, "#084084084",
                              "#255255255");
static char bf_opt_label[4][256];
static Ktbutn No3_butn_opt1 = OPTION(151, 79, "ＳＵＮ", 1, pr_Make_opton, pr_Make_optoff);
static Ktbutn No3_butn_opt2 = OPTION(230, 80, "ＨＰ", 2, pr_Make_opton, pr_Make_optoff);
static Ktbutn No3_butn_opt3 = OPTION(310, 80, "ＩＢＭ", 3, pr_Make_opton, pr_Make_optoff);
static Ktbutn No3_butn_opt4 = OPTION(390, 79, "ユーザ定義", 4, pr_Make_opton, pr_Make_optoff);
static Ktptdt No3_pt1[] = {{10, 20}, {10, 210}}, No3_pt2[] = {{10, 20}, {530, 20}},
              No3_pt3[] = {{480, 20}, {480, 210}}, No3_pt4[] = {{10, 210}, {480, 210}};
static Ktpoly No3_Poly1M = {{KOPOLY, NULL, 1}, 1, 3, 0, 0, 2, No3_pt1, S("#255255255"), S("#255255255")};
static Ktpoly No3_Poly2M = {{KOPOLY, NULL, 1}, 1, 3, 0, 0, 2, No3_pt2, S("#255255255"), S("#255255255")};
static Ktpoly No3_Poly3M = {{KOPOLY, NULL, 1}, 1, 3, 0, 0, 2, No3_pt3, S("#255255255"), S("#000000000")};
static Ktpoly No3_Poly4M = {{KOPOLY, NULL, 1}, 1, 3, 0, 0, 2, No3_pt4, S("#255255255"), S("#000000000")};
static Ktidata No3_Idt1 = LABEL(16, 20, 30, 130, 20, "コンパイラ指定");
static Ktrect No3_Rect4M = FRAME(5, 150, 30, 222, 20, 1);
Ktbutn No3_butn_cc = BUTTON(1, 151, 31, 110, 18, 1, "ｃｃ", 1, pr_Make_cmpon, pr_Make_cmpoff,
                            "#143188143", "#000000000");
Ktbutn No3_butn_gcc = BUTTON(1, 261, 31, 110, 18, 1, "ｇｃｃ", 2, pr_Make_cmpon, pr_Make_cmpoff,
                             "#143188143", "#000000000");

Ktbutn *S_Tree0[5] = {&No3_butn_opt1, &No3_butn_opt2, &No3_butn_opt3, &No3_butn_opt4, NULL};
static const char *const tb_opt_default[4] = {"ＳＵＮ", "ＨＰ", "ＩＢＭ", "ユーザ定義"};
static char *const tb_opt_name[4] = {bf_name1, bf_name2, bf_name3, bf_name4};

static Ktobj *No3_tree[] = {
    (Ktobj *)&No3_Idt2,       (Ktobj *)&No3_Idt3,       (Ktobj *)&No3_Idt4,       (Ktobj *)&No3_Idt5,
    (Ktobj *)&No3_Idt6,       (Ktobj *)&No3_Idata_path, (Ktobj *)&No3_Idata_file, (Ktobj *)&No3_Idata_exec,
    (Ktobj *)&No3_Idata_Make, (Ktobj *)&No3_Rect2M,     (Ktobj *)&No3_Rect3M,     (Ktobj *)&No3_butn_exec,
    (Ktobj *)&No3_butn_opt1,  (Ktobj *)&No3_butn_opt2,  (Ktobj *)&No3_butn_opt3,  (Ktobj *)&No3_butn_opt4,
    (Ktobj *)&No3_Poly1M,     (Ktobj *)&No3_Poly2M,     (Ktobj *)&No3_Poly3M,     (Ktobj *)&No3_Poly4M,
    (Ktobj *)&No3_Idt1,       (Ktobj *)&No3_Rect4M,     (Ktobj *)&No3_butn_cc,    (Ktobj *)&No3_butn_gcc,
    NULL};

/* the fields in focus order */
static Ktidata *const tb_No3_fields[4] = {&No3_Idata_path, &No3_Idata_file, &No3_Idata_exec, &No3_Idata_Make};

namespace {

void redraw(Ktcore *core, void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

/* The run button follows the four fields: usable when all are filled. */
void run_state(Ktcore *core)
{
    int want = pr_M_name_chk(bf_No3_path, bf_No3_file, bf_No3_exec, bf_No3_make) == 0 ? 0 : -1;
    if (No3_butn_exec.flg != want) {
        No3_butn_exec.flg = want;
        redraw(core, &No3_butn_exec);
    }
}

}  // namespace

/* Turns a first-window toggle off and redraws it. */
void pr_No1_off(int id)
{
    Ktbutn *b = id == 1 ? &No1_button1 : &No1_button2;
    b->flg = 0;
    if (No1_core && TKchkcore(root, No1_core))
        redraw(No1_core, b);
}

/* 0 when all four texts are given, -112 otherwise. */
int pr_M_name_chk(const char *path, const char *name, const char *exe, const char *make)
{
    return path[0] && name[0] && exe[0] && make[0] ? 0 : -112;
}

/*
 * No3_initial --
 *      Resets the make-file window: no platform, cc, the run disabled, the
 *      fields from the main-file window's output (the working directory
 *      when it gave none, unless that does not fit the field).
 */
void No3_initial(void)
{
    fg_M_option = 0;
    for (int i = 0; i < 4; i++) {
        S_Tree0[i]->flg = 0;
        const char *n = tb_opt_name[i][0] ? tb_opt_name[i] : tb_opt_default[i];
        snprintf(bf_opt_label[i], sizeof bf_opt_label[i], "%s", n);
        S_Tree0[i]->sym = bf_opt_label[i];
    }
    No3_butn_cc.flg = 1;
    No3_butn_gcc.flg = 0;
    fg_M_cc = 0;
    No3_butn_exec.flg = -1;
    bf_No3_path[0] = bf_No3_file[0] = bf_No3_exec[0] = bf_No3_make[0] = '\0';
    if (bf_No2_file[0])
        pr_field_copy(bf_No3_file, bf_No2_file);
    if (bf_No2_path[0])
        pr_field_copy(bf_No3_path, bf_No2_path);
    if (!bf_No3_path[0]) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) && strlen(cwd) <= PR_FIELD_COLS)
            pr_field_copy(bf_No3_path, cwd);
    }
}

/*
 * No3_m --
 *      Opens the make-file window under core: the flag file is read first
 *      (a broken one keeps the window closed, its status printed), then the
 *      window is reset, opened and the focus put into its first empty field.
 */
int No3_m(Ktcore *core, char *icon)
{
    int st = pr_usr_read();
    if (st != 0) {
        PR_err_msg(st);
        return st;
    }
    No3_initial();
    No3.isym = icon;
    No3_core = TKopen(root, core->kit, &No3);
    if (!No3_core)
        return 0;
    TKentry(No3_core, KARRAY, No3_tree);
    TKnotify(No3_core, KEXIT, (KTfunc)pr_M_make_exit);
    for (Ktidata *f : tb_No3_fields)
        if (!((char *)f->data)[0]) {
            TKkeysw(No3_core, (Ktobj *)f, 1, 0, 0);
            break;
        }
    return 0;
}

void pr_M_make_close(void)
{
    if (No3_core && TKchkcore(root, No3_core))
        TKclose(No3_core);
    No3_core = NULL;
}

int pr_M_make_exit(Ktcore *core)
{
    (void)core;
    pr_No1_off(2);
    No3_core = NULL;
    return 0;
}

/* A field of the open make-file window whose text was changed elsewhere. */
void pr_No3_field_changed(int id)
{
    if (!No3_core || id < 1 || id > 4)
        return;
    Ktidata *f = tb_No3_fields[id - 1];
    if (f->hed.id) {
        TKerase(No3_core, 0, f);
        TKchidata(No3_core, f);
    }
    run_state(No3_core);
}

static int pr_Make_mae(Ktcore *core, Ktidata *idata, int mask)
{
    (void)idata;
    (void)mask;
    run_state(core);
    return 0;
}

/* End of a field's entry: the focus moves on to the next field, and the
   run button follows the fields. */
static int pr_Make_ato(Ktcore *core, Ktidata *idata, int type, char *text)
{
    (void)type;
    (void)text;
    for (int i = 0; i < 3; i++)
        if (tb_No3_fields[i] == idata) {
            TKkeysw(core, (Ktobj *)tb_No3_fields[i + 1], 1, -1, -1);
            break;
        }
    run_state(core);
    return 0;
}

/* The run: the makefile is written when the form is complete; the window
   closes in every case. */
static int pr_Make_exec(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    (void)butn;
    if (event != ButtonRelease)
        return 0;
    if (pr_M_name_chk(bf_No3_path, bf_No3_file, bf_No3_exec, bf_No3_make) == 0) {
        std::string d = bf_No3_path, n = bf_No3_file, e = bf_No3_exec, m = bf_No3_make;
        int st = pr_M_make_exec(d.c_str(), n.c_str(), e.c_str(), d.c_str(), m.c_str());
        if (st != 0)
            PR_err_msg(st);
    }
    pr_M_make_close();
    pr_No1_off(2);
    return 0;
}

/* Platform toggles: at most one is on; the lit one pressed again leaves no
   platform. */
static int pr_Make_opton(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease || (int)butn->bid == fg_M_option)
        return 0;
    for (int i = 0; i < 4; i++)
        S_Tree0[i]->flg = 0;
    butn->flg = 1;
    fg_M_option = (int)butn->bid;
    TKdisplay(core, KARRAY, S_Tree0);
    return 0;
}

static int pr_Make_optoff(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    (void)butn;
    if (event == ButtonRelease)
        fg_M_option = 0;
    return 0;
}

/* Compiler toggles: exactly one is on. */
static int pr_Make_cmpon(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease)
        return 0;
    Ktbutn *other = butn == &No3_butn_cc ? &No3_butn_gcc : &No3_butn_cc;
    other->flg = 0;
    redraw(core, other);
    fg_M_cc = butn == &No3_butn_gcc;
    return 0;
}

static int pr_Make_cmpoff(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease)
        return 0;
    Ktbutn *other = butn == &No3_butn_cc ? &No3_butn_gcc : &No3_butn_cc;
    other->flg = 1;
    redraw(core, other);
    fg_M_cc = other == &No3_butn_gcc;
    return 0;
}

/* ---------------------------------------------------------------- first window */

/*
 * pr_No1butn --
 *      The first window's toggles, on release: turned on, the toggle opens
 *      its window (1 main file, 2 make file) when it is not open; turned
 *      off, closes it.
 */
int pr_No1butn(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease)
        return 0;
    bool on = butn->flg == 1;
    if (butn->bid == 1) {
        if (on && !No2_core)
            No2_m(core, bf_path0[0] ? bf_path0 : NULL);
        else if (!on && No2_core)
            pr_M_file_close();
    } else {
        if (on && !No3_core)
            No3_m(core, bf_path0[0] ? bf_path0 : NULL);
        else if (!on && No3_core)
            pr_M_make_close();
    }
    return 0;
}

/* The first window's close request: always accepted. */
int pr_exit(Ktcore *core)
{
    (void)core;
    No1_core = NULL;
    No2_core = No2_canv = No3_core = NULL;
    return 0;
}

/*
 * pr_srcmaker_main --
 *      The program: the banner, the first window, the event loop until no
 *      window is left.  The exit status, 0.
 */
int pr_srcmaker_main(void)
{
    bf_path0[0] = '\0';
    const char *home = getenv("BREVIXHOME");
    if (home) {
        int n = snprintf(bf_path0, sizeof bf_path0, "%s/bitmap/XSGEN", home);
        if (n < 0 || n >= (int)sizeof bf_path0)
            bf_path0[0] = '\0';   /* too long: the toolkit's default icon */
    }
    printf("srcmaker Ver. 1.1.5\n");
    fflush(stdout);
    root = TKinit();
    if (!root)
        return 0;
    pr_dialog_install(root);
    No1.isym = bf_path0[0] ? bf_path0 : NULL;
    No1_core = TKopen(root, 0, &No1);
    if (No1_core) {
        TKnotify(No1_core, KEXIT, (KTfunc)pr_exit);
        TKentry(No1_core, KARRAY, No1_tree);
        while (TKevent(root) != 1)
            ;
    }
    pr_dialog_install(NULL);
    TKexit(root);
    root = NULL;
    pr_rows_free();
    PR_initq(3, &bf_headinfi);
    fflush(stdout);
    return 0;
}
