/*
 * panel.cpp - designfile's file panel: the directory browser of LOAD
 * mode (PATH line, two columns of twelve list cells with a box-cursor
 * highlight, scroll bar, file-name input, Execute button), the three ways
 * to save of SAVE mode (overwrite, new file, discard) with their choice
 * buttons, the load and save runs, the list of designs loaded and the
 * write check.
 *
 * The panel's objects are static records entered and removed as the mode
 * changes.  The listing never follows a symbolic link and sorts names by
 * their bytes; a design file must be a regular file (or not exist yet),
 * so nothing that could block, such as a FIFO, is ever opened.
 */
#include "dfproc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

char bf_pathname[256] = "";
char bf_in[256] = "";
ST_Q_HEAD tb_lsfile_head = {NULL, NULL, 0, NULL};
int ld_cnt = 0, f_head = 0;
ST_Q_HEAD tb_ldfile_head = {NULL, NULL, 0, NULL};
int sv_cnt = 0;
int inno_ld = -1;
int fg_choice = -1;
int fg_initial = 1;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kDark[] = "#084084084", kBar[] = "#168168168", kBack[] = "back";

/* "実行", "ファイル名：", "PATH:" */
char kExec[] = "\xbc\xc2\xb9\xd4";
char kName[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa1\xa7";
char kPath[] = "PATH:";
/* "パス名：　　　", "ファイル名：　" */
char kSvPath[] = "\xa5\xd1\xa5\xb9\xcc\xbe\xa1\xa7\xa1\xa1\xa1\xa1\xa1\xa1";
char kSvName[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa1\xa7\xa1\xa1";
/* "・ファイルデータを書き換えて保存します。　　　" */
char kChoOver[] =
    "\xa1\xa6\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xf2\xbd\xf1\xa4\xad"
    "\xb4\xb9\xa4\xa8\xa4\xc6\xca\xdd\xc2\xb8\xa4\xb7\xa4\xde\xa4\xb9\xa1\xa3\xa1\xa1\xa1\xa1"
    "\xa1\xa1";
/* "・新しいファイルを作りデータを保存します。　　" */
char kChoNew[] =
    "\xa1\xa6\xbf\xb7\xa4\xb7\xa4\xa4\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xf2\xba\xee\xa4\xea"
    "\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xf2\xca\xdd\xc2\xb8\xa4\xb7\xa4\xde\xa4\xb9\xa1\xa3\xa1\xa1"
    "\xa1\xa1";
/* "・編集データを廃棄し、元のデータを保存します。" */
char kChoDiscard[] =
    "\xa1\xa6\xca\xd4\xbd\xb8\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xf2\xc7\xd1\xb4\xfe\xa4\xb7\xa1\xa2"
    "\xb8\xb5\xa4\xce\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xf2\xca\xdd\xc2\xb8\xa4\xb7\xa4\xde\xa4\xb9"
    "\xa1\xa3";

/* Refusals shown in the error panel. */
/* "指定ファイルは、既にロードされています。" */
char kMsgLoaded[] =
    "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf\xa1\xa2\xb4\xfb\xa4\xcb\xa5\xed"
    "\xa1\xbc\xa5\xc9\xa4\xb5\xa4\xec\xa4\xc6\xa4\xa4\xa4\xde\xa4\xb9\xa1\xa3";
/* "ファイル名が正しくありません。" */
char kMsgBadName[] =
    "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc0\xb5\xa4\xb7\xa4\xaf\xa4\xa2\xa4\xea"
    "\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* "このディレクトリでは編集できません。" */
char kMsgBadDir[] =
    "\xa4\xb3\xa4\xce\xa5\xc7\xa5\xa3\xa5\xec\xa5\xaf\xa5\xc8\xa5\xea\xa4\xc7\xa4\xcf\xca\xd4"
    "\xbd\xb8\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* "指定ファイルは取り扱いできません。" */
char kMsgRefused[] =
    "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf\xbc\xe8\xa4\xea\xb0\xb7\xa4\xa4"
    "\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* "項目が選択されていません。" */
char kMsgNoChoice[] =
    "\xb9\xe0\xcc\xdc\xa4\xac\xc1\xaa\xc2\xf2\xa4\xb5\xa4\xec\xa4\xc6\xa4\xa4\xa4\xde\xa4\xbb"
    "\xa4\xf3\xa1\xa3";
/* "ファイル名が入力されていません。" */
char kMsgNoName[] =
    "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc6\xfe\xce\xcf\xa4\xb5\xa4\xec\xa4\xc6"
    "\xa4\xa4\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
/* "ファイル名が長すぎます。" */
char kMsgTooLong[] =
    "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc4\xb9\xa4\xb9\xa4\xae\xa4\xde\xa4\xb9"
    "\xa1\xa3";
/* "ディレクトリを読み込めません。" and the directory's path */
const char kMsgNoList[] =
    "\xa5\xc7\xa5\xa3\xa5\xec\xa5\xaf\xa5\xc8\xa5\xea\xa4\xf2\xc6\xc9\xa4\xdf\xb9\xfe\xa4\xe1"
    "\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3\n%s";

/* The new-name input is to be removed once the current event is done. */
bool input_sv_leaving = false;

/* The texts of the 24 list cells. */
char cell_text[DF_LIST_CELLS][BRVX_PATH_MAX];

void refuse(char *msg)
{
    pr_error_message(core_file, root, msg);
}

bool entered(void *obj)
{
    return ((Ktobj *)obj)->id != NULL;
}

void enter(void *obj)
{
    if (core_file && !entered(obj))
        TKentry(core_file, 0, obj);
}

void remove_obj(void *obj)
{
    if (core_file && entered(obj))
        TKdelete(core_file, 0, obj);
}

void redraw(void *obj)
{
    if (core_file && entered(obj))
        TKdisplay(core_file, 0, obj);
}

/* Change what a text shows: erase, change, draw. */
void set_text(Kttext *t, char *text)
{
    if (core_file && entered(t))
        TKerase(core_file, 0, t);
    t->text = text;
    redraw(t);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* The objects                                                         */
/* ------------------------------------------------------------------ */

Ktbutn tb_load_button = {{KOBUTN, 0, 1}, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL,
                         NULL, NULL, 1, NULL, NULL, 0, NULL, NULL};
Ktbutn tb_save_button = {{KOBUTN, 0, 1}, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL, NULL,
                         NULL, NULL, 2, NULL, NULL, 0, NULL, NULL};
Ktbutn tb_load_save_button = {{KOBUTN, 0, 1}, 0, 640, 65, 100, 40, 2, 1, kExec, kGray, kGray,
                              kWhite, kDark, kBlack, kBlack, 0, pr_load_save, NULL, 0, NULL,
                              NULL};

namespace {
Ktrect trect[2] = {
    {{KORECT, 0, 1}, 5, 32, 65, 528, 260, 2, kGray, kWhite, kDark},
    {{KORECT, 0, 1}, 5, 40, 73, 512, 240, 1, kGray, kWhite, kDark},
};
Ktrect trect_in[2] = {
    {{KORECT, 0, 1}, 5, 32, 346, 549, 25, 1, kGray, kWhite, kDark},
    {{KORECT, 0, 1}, 5, 32, 345, 528, 26, 1, kGray, kWhite, kDark},
};
Kttext ttext_inp = {{KOTEXT, 0, 1}, 0, 45, 350, 6, 1, kBlack, kGray, 1, kName};
Ktrect trect_path = {{KORECT, 0, 1}, 5, 32, 326, 549, 20, 1, kGray, kWhite, kDark};
Ktrect trect_sv[2] = {
    {{KORECT, 0, 1}, 5, 72, 65, 528, 22, 2, kGray, kWhite, kDark},
    {{KORECT, 0, 1}, 5, 72, 87, 528, 22, 2, kGray, kWhite, kDark},
};
}  // namespace

Ktsbar tsbar_t = {{KOSBAR, 0, 1}, 0, 561, 65, 20, 260, 25, kGray, kBar, kWhite, kBlack,
                  pr_sbar_t, 0, NULL};
Ktboxc tcur_ld = {{KOBOXC, 0, 1}, 1, -100, -100, 255, 19, kBlack, kBack, 0, 0, 0, 0, 0};
Kttext ttext_ld[DF_LIST_CELLS];
Kttext ttext_path[2] = {
    {{KOTEXT, 0, 1}, 0, 93, 327, 60, 1, kBlack, kGray, 0, bf_pathname},
    {{KOTEXT, 0, 1}, 0, 45, 327, 5, 1, kBlack, kGray, 0, kPath},
};
Ktinput tinput = {{KOINPUT, 0, 1}, 0, 141, 349, 54, 0, bf_in, kBlack, kGray, 0, prr_kin,
                  pr_kin, 0, NULL};
Ktinput tinput_sv = {{KOINPUT, 0, 1}, 0, 184, 91, 50, 0, bf_in, kBlack, kGray, 0, prr_kin,
                     pr_kin, 0, NULL};
Ktmove tmove_ld = {{KOMOVE, 0, 1}, 0, 0, 5, 640, 360, pr_ld_mv, NULL};
Ktpoit tpoit_ld = {{KOPOIT, 0, 1}, 0x100, 40, 73, 512, 240, 0, pr_point_ld, NULL};
Kttext ttext_svdsp[5] = {
    {{KOTEXT, 0, 1}, 0, 88, 67, 7, 1, kBlack, kGray, 1, kSvPath},
    {{KOTEXT, 0, 1}, 0, 88, 89, 7, 1, kBlack, kGray, 1, kSvName},
    {{KOTEXT, 0, 1}, 0, 136, 145, 23, 1, kBlack, kGray, 1, kChoOver},
    {{KOTEXT, 0, 1}, 0, 136, 185, 23, 1, kBlack, kGray, 1, kChoNew},
    {{KOTEXT, 0, 1}, 0, 136, 225, 23, 1, kBlack, kGray, 1, kChoDiscard},
};
Kttext ttext_svdsp_dt[2] = {
    {{KOTEXT, 0, 1}, 0, 184, 69, 50, 1, kBlack, kGray, 0, bf_pathname},
    {{KOTEXT, 0, 1}, 0, 184, 91, 50, 1, kBlack, kGray, 0, bf_in},
};

/* The choice mark: a dot in the middle of the button's 36 x 18 face. */
unsigned char cho_bits[90] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x80, 0x1f, 0x00, 0x00, 0x00, 0xc0, 0x3f, 0x00, 0x00,
    0x00, 0xe0, 0x7f, 0x00, 0x00, 0x00, 0xe0, 0x7f, 0x00, 0x00,
    0x00, 0xe0, 0x7f, 0x00, 0x00, 0x00, 0xe0, 0x7f, 0x00, 0x00,
    0x00, 0xe0, 0x7f, 0x00, 0x00, 0x00, 0xe0, 0x7f, 0x00, 0x00,
    0x00, 0xc0, 0x3f, 0x00, 0x00, 0x00, 0x80, 0x1f, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

namespace {
Ktbutn butnarea[3];
}
Ktbutn *tree_cho[4] = {&butnarea[0], &butnarea[1], &butnarea[2], NULL};
Ktchoice tb_cho = {0, 1, tree_cho, 80, 145, 40, 22, 2, 40, kGray, kGray, kBlack, kBlack,
                   kGray, kGray, pr_butn_check};

namespace {

/* The objects of each mode, in the order they are entered (the
   highlight last, over the cells). */
std::vector<Ktobj *> load_objects()
{
    std::vector<Ktobj *> v = {(Ktobj *)&tb_load_save_button, (Ktobj *)&trect[0],
                              (Ktobj *)&trect[1], (Ktobj *)&trect_in[0], (Ktobj *)&trect_in[1],
                              (Ktobj *)&tsbar_t, (Ktobj *)&ttext_inp, (Ktobj *)&trect_path,
                              (Ktobj *)&ttext_path[0], (Ktobj *)&ttext_path[1],
                              (Ktobj *)&tinput};
    for (int i = 0; i < DF_LIST_CELLS; i++)
        v.push_back((Ktobj *)&ttext_ld[i]);
    v.push_back((Ktobj *)&tcur_ld);
    v.push_back((Ktobj *)&tmove_ld);
    v.push_back((Ktobj *)&tpoit_ld);
    return v;
}

std::vector<Ktobj *> save_objects()
{
    std::vector<Ktobj *> v = {(Ktobj *)&tb_load_save_button, (Ktobj *)&trect_sv[0],
                              (Ktobj *)&trect_sv[1]};
    for (auto &t : ttext_svdsp)
        v.push_back((Ktobj *)&t);
    v.push_back((Ktobj *)&ttext_svdsp_dt[0]);
    v.push_back((Ktobj *)&ttext_svdsp_dt[1]);
    return v;
}

void init_cells()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int i = 0; i < DF_LIST_CELLS; i++) {
        Kttext &t = ttext_ld[i];
        memset(&t, 0, sizeof t);
        t.hed.type = KOTEXT;
        t.hed.flag = 1;
        t.mode = 0;
        t.x = i % 2 == 0 ? 45 : 301;
        t.y = 78 + 20 * (i / 2);
        t.c = 32;
        t.l = 1;
        t.fc = kBlack;
        t.bc = kGray;
        t.font = 0;
        cell_text[i][0] = '\0';
        t.text = cell_text[i];
    }
}

/* The highlight (an XOR box): taken off and put back around every
   change of what lies under it; drawing it again moves it. */
void cursor_off()
{
    if (core_file && entered(&tcur_ld))
        TKerase(core_file, 0, &tcur_ld);
}

void cursor_on()
{
    redraw(&tcur_ld);
}

void cursor_move(int x, int y)
{
    tcur_ld.x = x;
    tcur_ld.y = y;
    redraw(&tcur_ld);
}

void cursor_park()
{
    cursor_move(-100, -100);
    inno_ld = -1;
}

int shown_count()
{
    int n = ld_cnt - f_head;
    return n < 0 ? 0 : n > DF_LIST_CELLS ? DF_LIST_CELLS : n;
}

void free_texts(ST_Q_HEAD *q)
{
    char *p;
    q->look = NULL;
    while (q->cnt > 0 && pr_deq(q, &p) == 0)
        pr_free(p, (char *)"File List");
    pr_initq(q);
}

void enq_text(ST_Q_HEAD *q, const char *text)
{
    char *p = NULL;
    if (pr_strcpy_malloc(&p, (char *)text) == 0 && p)
        pr_enq(-1, q, p);
}

void focus(Ktinput *in)
{
    if (core_file && entered(in))
        TKkeysw(core_file, (Ktobj *)in, 1, -1, -1);
}

void focus_mode_input()
{
    focus(fl_file_mode == 1 ? &tinput : &tinput_sv);
}

void set_sbar()
{
    int n = ld_cnt + (ld_cnt & 1);
    tsbar_t.bl = ld_cnt > DF_LIST_CELLS ? 2400 / n : 100;
    tsbar_t.bp = 0;
    redraw(&tsbar_t);
}

void set_input_text(const char *text)
{
    snprintf(bf_in, sizeof bf_in, "%s", text);
    redraw(&tinput);
    redraw(&ttext_svdsp_dt[1]);
    redraw(&tinput_sv);
}

/* The directory part (with its last "/") and the name of a path. */
void split_path(const char *path, std::string *dir, std::string *name)
{
    const char *slash = strrchr(path, '/');
    if (slash) {
        dir->assign(path, (size_t)(slash - path + 1));
        name->assign(slash + 1);
    } else {
        dir->clear();
        name->assign(path);
    }
}

/* SAVE display step 2: the first loaded design in the two fields. */
void show_first_loaded()
{
    const char *first = df_ld_first();
    std::string dir, name;
    split_path(first ? first : "", &dir, &name);
    snprintf(bf_pathname, sizeof bf_pathname, "%s", dir.c_str());
    set_text(&ttext_svdsp_dt[0], bf_pathname);
    if (core_file && entered(&ttext_svdsp_dt[1]))
        TKerase(core_file, 0, &ttext_svdsp_dt[1]);
    set_input_text(name.c_str());
}

bool in_loaded_list(const char *path)
{
    for (ST_Q_RECORD *r = tb_ldfile_head.top; r; r = r->next)
        if (r->dat && strcmp(r->dat, path) == 0)
            return true;
    return false;
}

/* bf_pathname followed by name into out (256 bytes): false when it does
   not fit. */
bool join_path(const char *name, char *out)
{
    int n = snprintf(out, BRVX_PATH_MAX, "%s%s", bf_pathname, name);
    return n >= 0 && n < BRVX_PATH_MAX;
}

/* The save display for a temporary save or the end of editing. */
void save_display(bool temporary)
{
    if (!core_file)
        return;
    TKdelete(core_file, 2, NULL);
    tcur_ld.x = tcur_ld.y = -100;
    inno_ld = -1;
    show_first_loaded();
    for (Ktobj *o : save_objects())
        enter(o);
    fg_choice = -1;
    pr_choice_create(core_file, &tb_cho);
    TKkeyoff(core_file);
    if (temporary) {
        remove_obj(&ttext_svdsp[4]);
        remove_obj(tree_cho[2]);
    }
}

}  // namespace

/* After every event: what could not be removed during it goes. */
void df_panel_after_event(void)
{
    if (input_sv_leaving) {
        input_sv_leaving = false;
        remove_obj(&tinput_sv);
    }
}

/* ------------------------------------------------------------------ */
/* Lists                                                               */
/* ------------------------------------------------------------------ */

const char *df_ls_entry(int n)
{
    int i = 0;
    for (ST_Q_RECORD *r = tb_lsfile_head.top; r; r = r->next, i++)
        if (i == n)
            return r->dat;
    return NULL;
}

const char *df_ld_first(void)
{
    return tb_ldfile_head.top ? tb_ldfile_head.top->dat : NULL;
}

int df_ld_drop_first(void)
{
    char *p = NULL;
    tb_ldfile_head.look = NULL;
    if (tb_ldfile_head.cnt <= 0 || pr_deq(&tb_ldfile_head, &p) != 0) {
        printf("DEQ ERROR  !! FILE CNTROL !!\n");
        fflush(stdout);
        return -1;
    }
    pr_free(p, (char *)"File List");
    sv_cnt = tb_ldfile_head.cnt;
    return 0;
}

/* Start a save (NULL discards); once it has started the panel hides
   until the save ends. */
static void start_save(char *path)
{
    if (pr_designfile_save(path) != 0)
        df_panel_show(0);
}

/* Forget the most recent loaded design (a load that did not start or
   did not end). */
void df_ld_drop_last(void)
{
    char *p = NULL;
    tb_ldfile_head.look = tb_ldfile_head.end;
    if (tb_ldfile_head.end && pr_deq(&tb_ldfile_head, &p) == 0)
        pr_free(p, (char *)"File List");
    tb_ldfile_head.look = NULL;
    sv_cnt = tb_ldfile_head.cnt;
}

/* ------------------------------------------------------------------ */
/* Mode switches                                                       */
/* ------------------------------------------------------------------ */

/*
 * pr_bchg --
 *      Switch modes by a mode button: on anything but a release the file
 *      mode becomes the button's id, and LOAD (1) builds the browser with
 *      a fresh listing of the current working directory.  Results: 0.
 */
int pr_bchg(Ktcore *core, Ktbutn *butn, int kind)
{
    (void)core;
    if (kind == 5 || !butn)
        return 0;
    fl_file_mode = (int)butn->bid;
    if (fl_file_mode != 1 || !core_file)
        return 0;
    init_cells();
    if (fg_choice != -1)
        pr_choice_delete(core_file, &tb_cho);
    fg_choice = -1;
    if (!fg_initial)
        TKdelete(core_file, 2, NULL);
    tcur_ld.x = tcur_ld.y = -100;
    inno_ld = -1;
    for (int i = 0; i < DF_LIST_CELLS; i++)
        cell_text[i][0] = '\0';
    bf_in[0] = '\0';
    for (Ktobj *o : load_objects())
        enter(o);
    TKswin(core_file, 1, &tinput);
    fg_initial = 0;
    pr_chgint();
    return 0;
}

int pr_bchg_load1(void)
{
    save_display(false);
    return 0;
}

int pr_bchg_load2(void)
{
    save_display(true);
    return 0;
}

/*
 * pr_chgint --
 *      List the current working directory from its top: it becomes the
 *      PATH line, the list is read again, the bar goes to the top and the
 *      input is cleared.  Results: 0.
 */
int pr_chgint(void)
{
    f_head = 0;
    char cwd[BRVX_PATH_MAX];
    if (!getcwd(cwd, sizeof cwd - 1))
        strcpy(cwd, "/");
    size_t n = strlen(cwd);
    if (n == 0 || cwd[n - 1] != '/')
        strcat(cwd, "/");
    if (core_file && entered(&ttext_path[0]))
        TKerase(core_file, 0, &ttext_path[0]);
    snprintf(bf_pathname, sizeof bf_pathname, "%s", cwd);
    free_texts(&tb_lsfile_head);
    ld_cnt = 0;
    redraw(&ttext_path[0]);
    pr_file();
    set_sbar();
    set_input_text("");
    return 0;
}

/*
 * pr_file --
 *      List bf_pathname: "../", then its subdirectories (with "/") and
 *      its regular files ending in ".inf", in byte order of their names;
 *      names beginning with "." and symbolic links are left out, and
 *      nothing is followed or opened but the directory itself.  A
 *      directory that cannot be read is named in the error panel.
 *      Results: 0, or -1 when the directory could not be read.
 */
int pr_file(void)
{
    free_texts(&tb_lsfile_head);
    enq_text(&tb_lsfile_head, "../");
    ld_cnt = 1;
    int status = 0;
    int fd = open(bf_pathname, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    DIR *d = fd >= 0 ? fdopendir(fd) : NULL;
    if (!d) {
        if (fd >= 0)
            close(fd);
        char msg[BRVX_PATH_MAX + 128];
        snprintf(msg, sizeof msg, kMsgNoList, bf_pathname);
        refuse(msg);
        status = -1;
    } else {
        std::vector<std::string> names;
        while (struct dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            unsigned char type = e->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            size_t len = strlen(e->d_name);
            if (type == DT_DIR)
                names.push_back(std::string(e->d_name) + "/");
            else if (type == DT_REG && len > 4 && strcmp(e->d_name + len - 4, ".inf") == 0)
                names.push_back(e->d_name);
        }
        closedir(d);
        /* by the names' bytes; a directory's "/" does not take part */
        std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
            std::string x = a.back() == '/' ? a.substr(0, a.size() - 1) : a;
            std::string y = b.back() == '/' ? b.substr(0, b.size() - 1) : b;
            return strcmp(x.c_str(), y.c_str()) < 0;
        });
        for (auto &n : names)
            enq_text(&tb_lsfile_head, n.c_str());
        ld_cnt = tb_lsfile_head.cnt;
    }
    pr_text_ld();
    set_sbar();
    return status;
}

/*
 * pr_text_ld --
 *      Show the list from entry f_head in the 24 cells (the cells past the
 *      last entry empty), with the highlight taken off around the change.
 *      Results: 0.
 */
int pr_text_ld(void)
{
    init_cells();
    cursor_off();
    int n = shown_count();
    for (int i = 0; i < DF_LIST_CELLS; i++) {
        const char *e = i < n ? df_ls_entry(f_head + i) : "";
        if (core_file && entered(&ttext_ld[i]))
            TKerase(core_file, 0, &ttext_ld[i]);
        snprintf(cell_text[i], sizeof cell_text[i], "%s", e ? e : "");
        redraw(&ttext_ld[i]);
    }
    cursor_on();
    return 0;
}

/* ------------------------------------------------------------------ */
/* Pointer and scroll bar                                              */
/* ------------------------------------------------------------------ */

int pr_sbar_t(Ktcore *core, int bp, Ktsbar *sbar)
{
    (void)core;
    (void)sbar;
    int first = ld_cnt <= DF_LIST_CELLS ? 0 : (bp * ((ld_cnt + 1) / 2) / 100) * 2;
    if (first != f_head) {
        f_head = first;
        pr_text_ld();
    }
    return 0;
}

/* The list cell at a point of the panel, -1 outside the list. */
static int cell_at(int x, int y)
{
    if (x < 41 || x > 551 || y < 74 || y > 312)
        return -1;
    return ((y - 73) / 20) * 2 + (x > 296 ? 1 : 0);
}

int pr_ld_mv(Ktcore *core, int x, int y, Ktmove *mv)
{
    (void)core;
    (void)mv;
    int cell = cell_at(x, y);
    if (cell >= shown_count())
        cell = -1;
    if (cell == inno_ld)
        return 0;
    inno_ld = cell;
    if (cell < 0)
        cursor_move(-100, -100);
    else
        cursor_move((cell % 2) * 256 + 42, (cell / 2) * 20 + 75);
    return 0;
}

/*
 * pr_point_ld --
 *      A press on the list: a directory is listed (for "../" the parent
 *      of bf_pathname, "/" at the top); a design file goes into the input,
 *      unless it was loaded before.  Results: 0.
 */
int pr_point_ld(Ktcore *core, int x, int y, int kind, Ktpoit *poit)
{
    (void)core;
    (void)poit;
    int cell = cell_at(x, y);
    if (kind != 4 || cell < 0)
        return 0;
    int n = f_head + cell;
    if (n >= ld_cnt)
        return 0;
    std::string entry = df_ls_entry(n) ? df_ls_entry(n) : "";
    char path[BRVX_PATH_MAX];
    if (entry == "../") {
        std::string p = bf_pathname;
        size_t last = p.size() > 1 ? p.rfind('/', p.size() - 2) : std::string::npos;
        p = last == std::string::npos ? "/" : p.substr(0, last + 1);
        snprintf(path, sizeof path, "%s", p.c_str());
    } else if (!join_path(entry.c_str(), path)) {
        refuse(kMsgTooLong);
        return 0;
    }
    if (!entry.empty() && entry.back() == '/') {
        cursor_park();
        if (core_file && entered(&ttext_path[0]))
            TKerase(core_file, 0, &ttext_path[0]);
        free_texts(&tb_lsfile_head);
        ld_cnt = f_head = 0;
        snprintf(bf_pathname, sizeof bf_pathname, "%s", path);
        redraw(&ttext_path[0]);
        pr_file();
        set_sbar();
        set_input_text("");
        focus(&tinput);
        return 0;
    }
    if (in_loaded_list(path)) {
        refuse(kMsgLoaded);
        return 0;
    }
    set_input_text(entry.c_str());
    focus(&tinput);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Checks                                                              */
/* ------------------------------------------------------------------ */

int df_design_path_check(const char *path)
{
    if (!path || strlen(path) >= BRVX_PATH_MAX) {
        refuse(kMsgTooLong);
        return -1;
    }
    struct stat st;
    if (stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            refuse(kMsgRefused);
            return -1;
        }
    } else if (errno != ENOENT) {
        refuse(kMsgRefused);
        return -1;
    }
    return 0;
}

int df_write_check(const char *dir, const char *file)
{
    struct stat st;
    if (stat(dir && *dir ? dir : ".", &st) != 0)
        return errno ? errno : -1;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (access(dir && *dir ? dir : ".", W_OK | X_OK) != 0)
        return -1;
    if (file && *file && stat(file, &st) == 0 && access(file, W_OK) != 0)
        return -1;
    return 0;
}

/*
 * pr_save_check --
 *      The write check of the companion names formed last: their
 *      directory must exist and take new files, and the design file,
 *      when it exists, must be writable, for this process as the system
 *      judges it.  Results: 0, -1 when denied, or the error number of a
 *      directory that cannot be examined.
 */
int pr_save_check(void)
{
    return df_write_check(path_filename, gui_filename);
}

/* ------------------------------------------------------------------ */
/* Runs                                                                */
/* ------------------------------------------------------------------ */

/*
 * pr_load_jikkou --
 *      The load run: the typed name is checked, joined to bf_pathname,
 *      its companion names formed, the directory and the design file
 *      checked; then the design is listed as loaded and load step 1
 *      starts.  Results: 0.
 */
int pr_load_jikkou(void)
{
    if (pr_filename_chk(bf_in) != 0) {
        refuse(kMsgBadName);
        focus(&tinput);
        return 0;
    }
    redraw(&tinput);
    char path[BRVX_PATH_MAX];
    if (!join_path(bf_in, path)) {
        refuse(kMsgTooLong);
        focus(&tinput);
        return 0;
    }
    if (pr_dir_check(bf_pathname) != 0) {
        refuse(kMsgBadDir);
        focus(&tinput);
        return 0;
    }
    if (df_design_path_check(path) != 0) {
        focus(&tinput);
        return 0;
    }
    if (pr_filename_set(path) != 0) {
        focus(&tinput);
        return 0;
    }
    if (df_design_path_check(gui_filename) != 0 ||
        pr_fileopen_check(root, core_file, gui_filename) != 0) {
        focus(&tinput);
        return 0;
    }
    enq_text(&tb_ldfile_head, path);
    sv_cnt = tb_ldfile_head.cnt;
    focus(&tinput);
    if (pr_designfile_load1(core_file) != 0)
        df_ld_drop_last();
    else
        df_panel_show(0);
    pr_load_end();
    return 0;
}

/*
 * pr_save_jikkou2 --
 *      The save run of the chosen way (mode is the file mode: 2 the end of
 *      editing, 4 a temporary save).  Results: 0.
 */
int pr_save_jikkou2(int mode)
{
    if (fg_choice == -1) {
        refuse(kMsgNoChoice);
        return 0;
    }
    if (pr_filename_chk(bf_in) != 0) {
        refuse(kMsgBadName);
        focus(&tinput_sv);
        return 0;
    }
    char path[BRVX_PATH_MAX];
    switch (fg_choice) {
    case 0: {
        const char *first = df_ld_first();
        if (!first)
            return 0;
        snprintf(path, sizeof path, "%s", first);
        if (pr_filename_set(path) != 0 || pr_save_check() != 0)
            return 0;
        if (mode == 2)
            df_ld_drop_first();
        start_save(path);
        break;
    }
    case 1:
        if (!bf_in[0]) {
            tb_load_save_button.flg = 0;
            redraw(&tb_load_save_button);
            refuse(kMsgNoName);
            return 0;
        }
        if (!join_path(bf_in, path)) {
            refuse(kMsgTooLong);
            focus(&tinput_sv);
            return 0;
        }
        if (pr_filename_set(path) != 0 || df_design_path_check(path) != 0 ||
            df_design_path_check(gui_filename) != 0 || pr_save_check() != 0) {
            focus(&tinput_sv);
            return 0;
        }
        if (mode == 2)
            df_ld_drop_first();
        /* the input may be the one whose end of key-in runs this: it goes
           once the event is handled */
        input_sv_leaving = true;
        start_save(path);
        break;
    case 2:
        df_ld_drop_first();
        start_save(NULL);
        break;
    }
    return 0;
}

int pr_load_save(Ktcore *core, Ktbutn *butn, int kind, int, int, int)
{
    (void)core;
    (void)butn;
    if (kind != 5)
        return 0;
    if (fl_file_mode != 1) {
        pr_save_jikkou2(fl_file_mode);
    } else if (bf_in[0]) {
        pr_load_jikkou();
    } else {
        refuse(kMsgNoName);
        focus(&tinput);
    }
    return 0;
}

int prr_kin(Ktcore *core, Ktinput *input)
{
    (void)core;
    (void)input;
    return 0;
}

int pr_kin(Ktcore *core, Ktinput *input, int key)
{
    (void)core;
    (void)input;
    (void)key;
    if (!bf_in[0]) {
        refuse(kMsgNoName);
        focus_mode_input();
        return 0;
    }
    if (fl_file_mode == 1)
        pr_load_jikkou();
    else
        pr_save_jikkou2(fl_file_mode);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Choice buttons                                                      */
/* ------------------------------------------------------------------ */

int pr_choice_create(Ktcore *core, Ktchoice *choice)
{
    if (!choice || !choice->butn)
        return 0;
    for (int i = 0; choice->butn[i]; i++) {
        Ktbutn *b = choice->butn[i];
        if (core && b->hed.id)
            TKdelete(core, 0, b);
        memset(b, 0, sizeof *b);
        b->hed.type = KOBUTN;
        b->hed.flag = 1;
        b->mode = 0;
        b->x = choice->x + (choice->mode == 0 ? 0 : i * choice->span);
        b->y = choice->y + (choice->mode == 0 ? i * choice->span : 0);
        b->w = choice->w;
        b->h = choice->h;
        b->wh = choice->wh;
        b->font = -1;
        b->sym = (char *)cho_bits;
        b->pc1 = choice->pc1;
        b->pc2 = choice->pc2;
        b->hc1 = choice->hc1;
        b->hc2 = choice->bmode == 1 ? choice->hc1 : choice->hc2;
        b->sc1 = choice->sc2;  /* unchosen: the mark in the panel's grey */
        b->sc2 = choice->sc2;
        b->bid = (XID)i;
        b->subon = choice->sub;
        if (core)
            TKentry(core, 0, b);
    }
    return 0;
}

int pr_choice_delete(Ktcore *core, Ktchoice *choice)
{
    if (!core || !choice || !choice->butn)
        return 0;
    for (int i = 0; choice->butn[i]; i++)
        if (choice->butn[i]->hed.id)
            TKdelete(core, 0, choice->butn[i]);
    return 0;
}

/*
 * pr_butn_check --
 *      A press on a choice button: the earlier choice is unmarked (the
 *      new-name input taken away and the loaded design's name shown
 *      again), the pressed one marked; the new-file choice opens the
 *      new-name input with the focus.  Results: 0.
 */
int pr_butn_check(Ktcore *core, Ktbutn *butn, int kind, int, int, int)
{
    (void)core;
    if (kind != 4 || !butn)
        return 0;
    if (fg_choice != -1) {
        if (fg_choice == 1) {
            input_sv_leaving = false;
            remove_obj(&tinput_sv);
            show_first_loaded();
        }
        if (fg_choice >= 0 && fg_choice < 3) {
            tree_cho[fg_choice]->sc1 = tb_cho.sc2;
            redraw(tree_cho[fg_choice]);
        }
    }
    butn->sc1 = kBlack;
    redraw(butn);
    fg_choice = (int)butn->bid;
    if (fg_choice == 1) {
        if (core_file && entered(&ttext_svdsp_dt[1]))
            TKerase(core_file, 0, &ttext_svdsp_dt[1]);
        bf_in[0] = '\0';
        enter(&tinput_sv);
        focus(&tinput_sv);
    }
    return 0;
}
