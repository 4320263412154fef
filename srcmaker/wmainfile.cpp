/*
 * wmainfile.cpp - the main-file window: the output directory and file, the
 * path and main toggles, and a scrolling canvas that lists the design
 * files of the current directory (each with an include toggle and a
 * main-panel toggle) or its subdirectories (each with a button that
 * enters it, and a button that goes up).  The choices are kept in the
 * selection list, which outlives directory changes; the run writes the
 * main source through the engine.
 */
#include "prwin.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#define S(x) ((char *)(x))

Ktcore *No2_core = NULL, *No2_canv = NULL;
char    bf_path[4096];
int     fg_sentaku = 1, fg_mainct = 1, fg_kyoka = 0;
char    bf_No2_path[PR_FIELD_SIZE], bf_No2_file[PR_FIELD_SIZE], bf_No2_curent[PR_FIELD_SIZE];

static int No2_pr_Idata(Ktcore *core, Ktidata *idata, int type, char *text);
static int No2_pr_butn_exec(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int No2_pr_butn_path1(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int No2_pr_butn_path2(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int No2_pr_butn_hina(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int No2_pr_butn_sen1(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int No2_pr_butn_sen2(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_s1_butn1(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_s1_butn2(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_s3_butn1(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_s3_butn2(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_s2_butn(Ktcore *core, Ktbutn *butn, int event, int, int, int);
static int pr_s2_butndir(Ktcore *core, Ktbutn *butn, int event, int, int, int);

/* ---------------------------------------------------------------- objects */

static Ktpanel No2 = {0, 100, 100, 490, 350, 2, 1, -1, 1, S("Brevix User's Window"), S("メインファイル作成"),
                      NULL, S("#192192192"), S("#000000000"), S("#192192192"), 60};

#define LABEL(x, y, w, h, text)                                                                     \
    {{KOIDATA, NULL, 1}, 16, x, y, w, h, 16, 0, S("#000000000"), S("#192192192"), S("#255255255"), \
     S("#000000000"), 0, 8, 2, (int *)S(text), 0, NULL, NULL, 0, NULL, NULL}
#define FIELD(mode, x, y, w, h, posi, buf, id, end)                                                 \
    {{KOIDATA, NULL, 1}, mode, x, y, w, h, PR_FIELD_COLS, 0, S("#000000000"), S("#192192192"),      \
     S("#255255255"), S("#000000000"), posi, 8, 2, (int *)(buf), id, NULL, end, 0, NULL, NULL}
#define FRAME(mode, x, y, w, h) \
    {{KORECT, NULL, 1}, mode, x, y, w, h, 1, S("back"), S("#255255255"), S("#000000000")}
#define BUTTON(mode, x, y, w, h, text, id, on, off)                                                   \
    {{KOBUTN, NULL, 1}, mode, x, y, w, h, 1, 0, S(text), S("#192192192"), S("#084084084"),           \
     S("#255255255"), S("#000000000"), S("#000000000"), S("#255255255"), id, on, off, 0, NULL, NULL}

static Ktrect  No2_Rect1 = FRAME(4, 10, 20, 470, 320);
static Ktidata No2_Idt1 = LABEL(20, 30, 120, 20, "Include 指定");
Ktcanv         Canvas1 = {{KOCANV, NULL, 1}, 1, 20, 180, 430, 142, 1, 430, 142, 0, 0,
                          S("back"), S("back"), S("#255255255"), S("#000000000"), NULL};
static Ktrect  No2_Rect2 = FRAME(5, 310, 30, 160, 20);
static Ktidata No2_Idt3 = LABEL(20, 80, 120, 20, "ファイルパス");
static Ktidata No2_Idt4 = LABEL(20, 100, 120, 20, "出力ファイル");
static Ktidata No2_Idt5 = LABEL(20, 150, 120, 20, "カレント表示");
static Ktidata No2_Idt2 = LABEL(20, 50, 120, 20, "main 関数作成");
Ktidata        No2_Idata_curent = FIELD(16, 140, 150, 330, 20, 0, bf_No2_curent, 0, NULL);
static Ktidata No2_Idt6 = LABEL(20, 130, 120, 20, "項目選択エリア");
static Ktrect  No2_Rect3 = FRAME(5, 140, 30, 160, 20);
static Ktrect  No2_Rect4 = FRAME(5, 140, 50, 160, 20);
static Ktrect  No2_Rect5 = FRAME(5, 140, 130, 330, 20);
Ktidata        No2_Idata_path = FIELD(3, 140, 80, 330, 20, 0, bf_No2_path, 1, No2_pr_Idata);
Ktidata        No2_Idata_file = FIELD(3, 140, 100, 330, 20, 0, bf_No2_file, 2, No2_pr_Idata);
Ktbutn         No2_butn_exec = BUTTON(0, 311, 31, 158, 18, "メイン作成実行", 0, No2_pr_butn_exec, NULL);
Ktbutn         No2_butn_zpath = BUTTON(1, 141, 31, 78, 18, "絶対パス", 0, No2_pr_butn_path1,
                                       No2_pr_butn_path2);
Ktbutn         No2_butn_spath = BUTTON(1, 220, 31, 79, 18, "相対パス", 1, No2_pr_butn_path1,
                                       No2_pr_butn_path2);
Ktbutn         No2_butn_hina = BUTTON(1, 141, 51, 158, 18, "main 作成 有／無", 10, No2_pr_butn_hina,
                                      No2_pr_butn_hina);
Ktbutn         No2_butn_sentaku = BUTTON(1, 141, 131, 164, 18, "項目選択", 20, No2_pr_butn_sen1,
                                         No2_pr_butn_sen2);
Ktbutn         No2_butn_dir = BUTTON(1, 306, 131, 163, 18, "ディレクトリ変更", 30, No2_pr_butn_sen1,
                                     No2_pr_butn_sen2);

static Ktobj *No2_tree[] = {
    (Ktobj *)&No2_Rect1,        (Ktobj *)&No2_Idt1,         (Ktobj *)&Canvas1,       (Ktobj *)&No2_Rect2,
    (Ktobj *)&No2_Idt3,         (Ktobj *)&No2_Idt4,         (Ktobj *)&No2_Idt5,      (Ktobj *)&No2_Idt2,
    (Ktobj *)&No2_Idata_curent, (Ktobj *)&No2_Idt6,         (Ktobj *)&No2_Rect3,     (Ktobj *)&No2_Rect4,
    (Ktobj *)&No2_Rect5,        (Ktobj *)&No2_Idata_path,   (Ktobj *)&No2_Idata_file, (Ktobj *)&No2_butn_exec,
    (Ktobj *)&No2_butn_zpath,   (Ktobj *)&No2_butn_spath,   (Ktobj *)&No2_butn_hina, (Ktobj *)&No2_butn_sentaku,
    (Ktobj *)&No2_butn_dir,     NULL};

/* ---- row templates ---- */

static Ktptdt S1_Line1_pt[] = {{40, 10}, {90, 10}, {40, 10}, {40, 35}, {35, 30}, {40, 35}, {45, 30}, {40, 35}};
static Kttext S1_Text1 = {{KOTEXT, NULL, 1}, 0, 90, 5, 32, 1, S("#000000000"), S("back"), 0,
                          S("メイン・パネルファイル選択ボタン")};
static Ktline S1_Line1 = {{KOLINE, NULL, 1}, 1, 3, 0, 2 << 16, S("#000000000"), 4, S1_Line1_pt};
static const Ktrect S3_Rect = FRAME(5, 20, 20, 70, 20);
static const Ktrect S1_Rect = FRAME(5, 40, 20, 50, 20);
static const Ktidata S1_Idata = {{KOIDATA, NULL, 1}, 16, 90, 20, 300, 20, PR_FIELD_COLS, 0, S("#000000000"),
                                 S("#192192192"), S("#255255255"), S("#000000000"), 1, 8, 2, NULL, 0,
                                 NULL, NULL, 0, NULL, NULL};
static const Ktbutn S3_button = {{111, NULL, 1}, 1, 26, 21, 28, 18, 2, 0, S(""), S("#168168168"),
                                 S("#084084084"), S("#255255255"), S("#000000000"), S("#168168168"),
                                 S("#000000000"), 0, pr_s3_butn1, pr_s3_butn2, 0, NULL, NULL};
static const Ktbutn S1_button = {{211, NULL, 1}, 1, 66, 21, 18, 18, 2, 0, S(""), S("#192192192"),
                                 S("#084084084"), S("#255255255"), S("#000000000"), S("#192192192"),
                                 S("#000000000"), 0, pr_s1_butn1, pr_s1_butn2, 0, NULL, NULL};
static const Ktbutn S2_button = {{111, NULL, 1}, 0, 56, 21, 18, 18, 2, 0, S(""), S("#192192192"),
                                 S("#084084084"), S("#255255255"), S("#000000000"), S("#192192192"),
                                 S("#000000000"), 0, pr_s2_butn, NULL, 0, NULL, NULL};
static Ktbutn S2_butndir = {{KOBUTN, NULL, 1}, 0, 40, 8, 140, 22, 2, 0, S("../(上位へ)"), S("#192192192"),
                            S("#084084084"), S("#255255255"), S("#000000000"), S("#000000000"),
                            S("#255255255"), 0, pr_s2_butndir, NULL, 0, NULL, NULL};

/* ---------------------------------------------------------------- helpers */

namespace {

/* A copy of a template for row i, moved down by 20 x i + 20. */
template <class T>
int row_copy(const T &tmpl, int i, T **out)
{
    int st = PR_malloc((void **)out, sizeof(T), "row object");
    if (st != 0)
        return st;
    **out = tmpl;
    (*out)->y += 20 * i + 20;
    return 0;
}

int dup(const std::string &s, int size, char **out)
{
    int st = PR_malloc((void **)out, size > (int)s.size() + 1 ? size : (int)s.size() + 1, "row text");
    if (st == 0)
        memcpy(*out, s.c_str(), s.size() + 1);
    return st;
}

/* The row record of list kind (1, 2) under the cursor position id. */
void *row_at(Q_HEAD *list, int id)
{
    void *d = NULL;
    list->look = NULL;
    for (int i = 0; i <= id; i++)
        if (PR_lookq(1, list, &d) != 0)
            return NULL;
    return d;
}

void redraw(Ktcore *core, void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

/* A directory text fits the window's fields. */
bool fits(const std::string &dir)
{
    return dir.size() <= PR_FIELD_COLS;
}

/* The current directory's text into the current-directory field. */
void show_current(void)
{
    size_t n = strnlen(bf_path, PR_FIELD_COLS + 1);
    if (n > PR_FIELD_COLS)
        n = 0;   /* never cut: such a directory was refused before */
    memcpy(bf_No2_curent, bf_path, n);
    bf_No2_curent[n] = '\0';
    if (No2_core && No2_Idata_curent.hed.id) {
        TKerase(No2_core, 0, &No2_Idata_curent);
        TKchidata(No2_core, &No2_Idata_curent);
    }
}

void set_list_toggles(int kind)
{
    No2_butn_sentaku.flg = kind == 1;
    No2_butn_dir.flg = kind == 2;
    redraw(No2_core, &No2_butn_sentaku);
    redraw(No2_core, &No2_butn_dir);
}

}  // namespace

int pr_field_copy(char *dst, const char *src)
{
    size_t n = strnlen(src, PR_FIELD_SIZE);
    if (n >= PR_FIELD_SIZE)
        n = 0;
    memcpy(dst, src, n);
    dst[n] = '\0';
    return n > 0 || !src[0];
}

/* ---------------------------------------------------------------- lists */

/* 0 for a subdirectory of path other than "." and "..", 1 otherwise. */
int pr_dirchk(int mode, const char *path, const char *name)
{
    (void)mode;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return 1;
    std::string p = std::string(path) + "/" + name + "/";
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : 1;
}

/* 1 when the text from the name's last "." is exactly ".inf". */
int pr_inf_filename_chk(const char *name)
{
    const char *d = strrchr(name, '.');
    return d && strcmp(d, ".inf") == 0;
}

/* Appends a new record of list kind (flag 0) for a directory and name. */
static int pr_queent(int kind, const char *path, const char *name, Q_HEAD *list)
{
    void *rec;
    int size = kind == 1 ? (int)sizeof(Q_REC_INFC) : kind == 2 ? (int)sizeof(Q_REC_INFD) : (int)sizeof(Q_REC_INFI);
    int st = PR_malloc(&rec, size, "list record");
    if (st != 0)
        return st;
    char *p = NULL, *n = NULL;
    if ((st = dup(path, 0, &p)) != 0 || (st = dup(name, PR_FIELD_SIZE, &n)) != 0) {
        PR_free(p, "path");
        PR_free(rec, "record");
        return st;
    }
    /* the three records begin alike: flag, path, name */
    ((Q_REC_INFI *)rec)->path = p;
    ((Q_REC_INFI *)rec)->name = n;
    if ((st = PR_enq(-1, list, rec)) != 0) {
        PR_free(p, "path");
        PR_free(n, "name");
        PR_free(rec, "record");
    }
    return st;
}

/* The content height for a number of rows. */
int pr_canv_cntchg(Ktcore *core, Ktcanv *canv, int count)
{
    (void)core;
    canv->ch = count <= 5 ? canv->h : canv->h * ((count - 6) / 7 + 2);
    return 0;
}

/* The selection entry of a directory and name: its flag, -1 when none. */
int pr_infi_entchk(Q_HEAD *list, const char *path, const char *name)
{
    void *d;
    list->look = NULL;
    for (int i = 0; i < list->cnt; i++) {
        if (PR_lookq(1, list, &d) != 0)
            return -1;
        Q_REC_INFI *r = (Q_REC_INFI *)d;
        if (strcmp(r->path, path) == 0 && strcmp(r->name, name) == 0)
            return r->flag;
    }
    return -1;
}

/* Sets the flag of the selection entry of a directory and name. */
int pr_infi_flgset(int flag, Q_HEAD *list, const char *path, const char *name)
{
    void *d;
    list->look = NULL;
    for (int i = 0; i < list->cnt; i++) {
        int st = PR_lookq(1, list, &d);
        if (st != 0)
            return st;
        Q_REC_INFI *r = (Q_REC_INFI *)d;
        if (strcmp(r->path, path) == 0 && strcmp(r->name, name) == 0) {
            r->flag = flag;
            return 0;
        }
    }
    return 0;
}

/* The selection's first entry with flag 2 gets flag 1. */
int pr_s3flag_erase(Q_HEAD *list)
{
    void *d;
    list->look = NULL;
    for (int i = 0; i < list->cnt; i++) {
        int st = PR_lookq(1, list, &d);
        if (st != 0)
            return st;
        Q_REC_INFI *r = (Q_REC_INFI *)d;
        if (r->flag == 2) {
            r->flag = 1;
            return 0;
        }
    }
    return 0;
}

/*
 * PR_bid_nameget --
 *      The directory and name of row id of list kind (1, 2); the row's
 *      flag becomes flag unless flag is -1.  0, -100 or -120.
 */
int PR_bid_nameget(int kind, int flag, int id, Q_HEAD *list, char **path, char **name)
{
    if (kind != 1 && kind != 2)
        return -120;
    void *d = row_at(list, id);
    if (!d)
        return -100;
    Q_REC_INFI *r = (Q_REC_INFI *)d;
    if (flag != -1)
        r->flag = flag;
    *path = r->path;
    *name = r->name;
    return 0;
}

/* The state a row's main-panel toggle shows for its flag. */
static int s3_state(int flag)
{
    if (flag == 1)
        return fg_mainct ? 0 : -1;
    if (flag == 2)
        return fg_mainct ? 1 : -1;
    return -1;
}

/* Refreshes every main-panel toggle of the design-file rows. */
int PR_s3btchk(Ktcore *canvas, Q_HEAD *rows)
{
    void *d;
    rows->look = NULL;
    for (int i = 0; i < rows->cnt; i++) {
        int st = PR_lookq(1, rows, &d);
        if (st != 0)
            return st;
        Q_REC_INFC *r = (Q_REC_INFC *)d;
        r->s3bt->flg = s3_state(r->flag);
        redraw(canvas, r->s3bt);
    }
    return 0;
}

/*
 * pr_inf_fileget / pr_dir_fileget --
 *      The rows of the design files / subdirectories of path, in the
 *      directory's own order, entered into the canvas.  0, -121 when the
 *      directory cannot be read, -5.
 */
static int pr_inf_read(const char *path)
{
    DIR *dir = opendir(path);
    if (!dir)
        return -121;
    int st = 0;
    while (struct dirent *e = readdir(dir)) {
        if (pr_dirchk(0, path, e->d_name) == 0 || !pr_inf_filename_chk(e->d_name))
            continue;
        if ((st = pr_queent(1, path, e->d_name, &bf_headinfc)) != 0)
            break;
    }
    closedir(dir);
    return st;
}

static int pr_inf_build(Ktcore *canvas, int *count)
{
    int st;
    if (bf_headinfc.cnt > 0) {
        TKentry(canvas, 0, &S1_Line1);
        TKentry(canvas, 0, &S1_Text1);
    }
    void *d;
    bf_headinfc.look = NULL;
    for (int i = 0; i < bf_headinfc.cnt; i++) {
        if ((st = PR_lookq(1, &bf_headinfc, &d)) != 0)
            return st;
        Q_REC_INFC *r = (Q_REC_INFC *)d;
        if ((st = row_copy(S3_Rect, i, &r->s1rt)) != 0 || (st = row_copy(S1_button, i, &r->s1bt)) != 0 ||
            (st = row_copy(S3_button, i, &r->s3bt)) != 0 || (st = row_copy(S1_Idata, i, &r->s1dt)) != 0)
            return st;
        r->s1bt->bid = r->s3bt->bid = i;
        r->s1dt->data = (int *)r->name;
        int sel = pr_infi_entchk(&bf_headinfi, r->path, r->name);
        r->flag = sel <= 0 ? 0 : (!fg_mainct ? 1 : sel);
        r->s1bt->flg = sel > 0;
        r->s3bt->flg = s3_state(r->flag);
        TKentry(canvas, 0, r->s1rt);
        TKentry(canvas, 0, r->s1bt);
        TKentry(canvas, 0, r->s3bt);
        TKentry(canvas, 0, r->s1dt);
        (*count)++;
    }
    return 0;
}

static int pr_inf_fileget(const char *path, Ktcore *canvas, int *count)
{
    *count = 0;
    int st = pr_inf_read(path);
    return st != 0 ? st : pr_inf_build(canvas, count);
}

static int pr_dir_fileget(const char *path, Ktcore *canvas, int *count)
{
    *count = 0;
    DIR *dir = opendir(path);
    if (!dir)
        return -121;
    int st = 0;
    while (struct dirent *e = readdir(dir)) {
        if (pr_dirchk(0, path, e->d_name) != 0)
            continue;
        if ((st = pr_queent(2, path, e->d_name, &bf_headinfd)) != 0)
            break;
    }
    closedir(dir);
    if (st != 0)
        return st;
    TKentry(canvas, 0, &S2_butndir);
    void *d;
    bf_headinfd.look = NULL;
    for (int i = 0; i < bf_headinfd.cnt; i++) {
        if ((st = PR_lookq(1, &bf_headinfd, &d)) != 0)
            return st;
        Q_REC_INFD *r = (Q_REC_INFD *)d;
        if ((st = row_copy(S1_Rect, i, &r->s1rt)) != 0 || (st = row_copy(S2_button, i, &r->s1bt)) != 0 ||
            (st = row_copy(S1_Idata, i, &r->s1dt)) != 0)
            return st;
        r->s1bt->bid = i;
        r->s1dt->data = (int *)r->name;
        TKentry(canvas, 0, r->s1rt);
        TKentry(canvas, 0, r->s1bt);
        TKentry(canvas, 0, r->s1dt);
        (*count)++;
    }
    return 0;
}

/*
 * PR_bc1_entry --
 *      Lists the design files (kind 1) or subdirectories (kind 2) of the
 *      current directory in the canvas, scrolled back to its top.  0 or a
 *      status (-120 for another kind).
 */
int PR_bc1_entry(int kind)
{
    if (kind != 1 && kind != 2)
        return -120;
    if (!No2_canv)
        return -124;
    int count = 0;
    No2_canv->stat = 0;
    int st = kind == 1 ? pr_inf_fileget(bf_path, No2_canv, &count) : pr_dir_fileget(bf_path, No2_canv, &count);
    No2_canv->stat = 1;
    pr_canv_cntchg(No2_core, &Canvas1, count);
    Canvas1.dx = Canvas1.dy = 0;
    TKdisplay(No2_core, 0, &Canvas1);
    TKdisplay(No2_canv, 2, NULL);
    return st;
}

/*
 * PR_bc1_delete --
 *      Removes the rows of kind 1 or 2 (and the heading, arrow or up
 *      button) from the canvas and frees them; kind 0 does nothing.
 */
int PR_bc1_delete(int kind)
{
    if (kind == 0)
        return 0;
    if (kind != 1 && kind != 2)
        return -120;
    Q_HEAD *list = kind == 1 ? &bf_headinfc : &bf_headinfd;
    if (No2_canv) {
        if (kind == 1) {
            TKdelete(No2_canv, 0, &S1_Text1);
            TKdelete(No2_canv, 0, &S1_Line1);
        } else {
            TKdelete(No2_canv, 0, &S2_butndir);
        }
        void *d;
        list->look = NULL;
        for (int i = 0; i < list->cnt; i++) {
            if (PR_lookq(1, list, &d) != 0)
                break;
            Q_REC_INFC *r = (Q_REC_INFC *)d;   /* the kinds share their first fields */
            Ktobj *objs[] = {(Ktobj *)r->s1rt, (Ktobj *)r->s1bt, (Ktobj *)r->s1dt,
                             kind == 1 ? (Ktobj *)r->s3bt : NULL};
            for (Ktobj *o : objs)
                if (o)
                    TKdelete(No2_canv, 0, o);
        }
    }
    return PR_initq(kind, list);
}

void pr_rows_free(void)
{
    PR_initq(1, &bf_headinfc);
    PR_initq(2, &bf_headinfd);
}

/* ---------------------------------------------------------------- permission */

/*
 * pr_kyoka_chk --
 *      The run is permitted when the output directory and file are given
 *      and the selection holds the main panel (main generated) or any
 *      chosen design (not).  1 when the permission changed.
 */
int pr_kyoka_chk(Q_HEAD *list, const char *path, const char *name)
{
    int ok = 0;
    if (path[0] && name[0]) {
        void *d;
        list->look = NULL;
        for (int i = 0; i < list->cnt && !ok; i++) {
            if (PR_lookq(1, list, &d) != 0)
                break;
            int f = ((Q_REC_INFI *)d)->flag;
            ok = fg_mainct ? f == 2 : f != 0;
        }
    }
    int changed = ok != fg_kyoka;
    fg_kyoka = ok;
    return changed;
}

void pr_kyoka(Ktcore *core)
{
    No2_butn_exec.flg = fg_kyoka ? 0 : -1;
    redraw(core, &No2_butn_exec);
}

static void recheck(void)
{
    if (pr_kyoka_chk(&bf_headinfi, bf_No2_path, bf_No2_file))
        pr_kyoka(No2_core);
}

/* ---------------------------------------------------------------- directories */

/*
 * pr_current_chg --
 *      Makes path the current directory and lists its subdirectories.  A
 *      text that does not fit the fields is refused: -121 printed, the
 *      bell, nothing changed.
 */
static int pr_current_chg(Ktcore *core, const std::string &path)
{
    if (!fits(path)) {
        PR_err_msg(-121);
        TKbell(core);
        return -121;
    }
    PR_bc1_delete(2);
    snprintf(bf_path, sizeof bf_path, "%s", path.c_str());
    show_current();
    int st = PR_bc1_entry(2);
    if (st != 0)
        PR_err_msg(st);
    return st;
}

/* The up button: the current directory's parent. */
int pr_bc1_chgdir(Ktcore *core)
{
    std::string cur = bf_path;
    size_t s = cur.rfind('/');
    if (s == std::string::npos || s == cur.size() - 1) {
        TKbell(core);
        TKbell(core);
        TKsync(core);
        return 0;
    }
    cur.erase(s);
    if (cur.empty())
        cur = "/";
    return pr_current_chg(core, cur);
}

/* The enter button of a subdirectory row. */
int pr_bc2_chgdir(Ktcore *core, const char *name)
{
    std::string cur = bf_path;
    std::string next = cur.size() == 1 ? "/" + std::string(name) : cur + "/" + name;
    return pr_current_chg(core, next);
}

/* ---------------------------------------------------------------- callbacks */

static int pr_s2_butn(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease)
        return 0;
    char *path, *name;
    int st = PR_bid_nameget(2, -1, (int)butn->bid, &bf_headinfd, &path, &name);
    if (st != 0) {
        PR_err_msg(st);
        return 0;
    }
    std::string n = name;   /* the rows are rebuilt */
    pr_bc2_chgdir(core, n.c_str());
    return 0;
}

static int pr_s2_butndir(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)butn;
    if (event == ButtonRelease)
        pr_bc1_chgdir(core);
    return 0;
}

/* Include toggle on / off. */
static int pr_s1_include(Ktcore *core, Ktbutn *butn, bool on)
{
    Q_REC_INFC *r = (Q_REC_INFC *)row_at(&bf_headinfc, (int)butn->bid);
    int st = -100;
    if (r) {
        r->flag = on ? 1 : 0;
        st = PR_s3btchk(core, &bf_headinfc);
        if (st == 0 && on && pr_infi_entchk(&bf_headinfi, r->path, r->name) < 0)
            st = pr_queent(3, r->path, r->name, &bf_headinfi);
        if (st == 0)
            st = pr_infi_flgset(on ? 1 : 0, &bf_headinfi, r->path, r->name);
    }
    if (st != 0)
        PR_err_msg(st);
    else
        recheck();
    return 0;
}

static int pr_s1_butn1(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    return event == ButtonRelease ? pr_s1_include(core, butn, true) : 0;
}

static int pr_s1_butn2(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    return event == ButtonRelease ? pr_s1_include(core, butn, false) : 0;
}

/* Main-panel toggle on / off: at most one design is the main panel. */
static int pr_s3_main(Ktcore *core, Ktbutn *butn, bool on)
{
    Q_REC_INFC *me = (Q_REC_INFC *)row_at(&bf_headinfc, (int)butn->bid);
    if (!me) {
        PR_err_msg(-100);
        return 0;
    }
    if (on) {
        void *d;
        bf_headinfc.look = NULL;
        for (int i = 0; i < bf_headinfc.cnt; i++) {
            if (PR_lookq(1, &bf_headinfc, &d) != 0)
                break;
            Q_REC_INFC *r = (Q_REC_INFC *)d;
            if (r != me && (r->s3bt->flg == 1 || r->flag == 2)) {
                r->flag = 1;
                r->s3bt->flg = 0;
                redraw(core, r->s3bt);
            }
        }
    }
    pr_s3flag_erase(&bf_headinfi);
    me->flag = on ? 2 : 1;
    pr_infi_flgset(me->flag, &bf_headinfi, me->path, me->name);
    recheck();
    return 0;
}

static int pr_s3_butn1(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    return event == ButtonRelease ? pr_s3_main(core, butn, true) : 0;
}

static int pr_s3_butn2(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    return event == ButtonRelease ? pr_s3_main(core, butn, false) : 0;
}

/* The path toggles: exactly one is on. */
static int No2_pr_butn_path1(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease)
        return 0;
    Ktbutn *other = butn == &No2_butn_zpath ? &No2_butn_spath : &No2_butn_zpath;
    other->flg = 0;
    redraw(core, other);
    fg_sotai = butn == &No2_butn_spath;
    return 0;
}

static int No2_pr_butn_path2(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    if (event != ButtonRelease)
        return 0;
    Ktbutn *other = butn == &No2_butn_zpath ? &No2_butn_spath : &No2_butn_zpath;
    other->flg = 1;
    redraw(core, other);
    fg_sotai = other == &No2_butn_spath;
    return 0;
}

/* main generated or not. */
static int No2_pr_butn_hina(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    if (event != ButtonRelease)
        return 0;
    if (butn->flg == 1) {
        fg_mainct = 1;
    } else {
        fg_mainct = 0;
        pr_s3flag_erase(&bf_headinfi);
        void *d;
        bf_headinfc.look = NULL;
        for (int i = 0; i < bf_headinfc.cnt; i++) {
            if (PR_lookq(1, &bf_headinfc, &d) != 0)
                break;
            Q_REC_INFC *r = (Q_REC_INFC *)d;
            if (r->s3bt->flg == 1) {
                r->flag = 1;
                r->s3bt->flg = 0;
                break;
            }
        }
    }
    int st = PR_s3btchk(No2_canv, &bf_headinfc);
    if (st != 0)
        PR_err_msg(st);
    recheck();
    return 0;
}

/* The list toggles: exactly one is on; kind 1 design files, 2 directories. */
static int pr_switch_list(int kind)
{
    PR_bc1_delete(fg_sentaku);
    fg_sentaku = kind;
    int st = PR_bc1_entry(kind);
    if (st != 0) {
        PR_err_msg(st);
        return 0;
    }
    set_list_toggles(kind);
    return 0;
}

static int No2_pr_butn_sen1(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    if (event != ButtonRelease)
        return 0;
    return pr_switch_list(butn->bid == 20 ? 1 : 2);
}

static int No2_pr_butn_sen2(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    if (event != ButtonRelease)
        return 0;
    return pr_switch_list(butn->bid == 20 ? 2 : 1);
}

/*
 * No2_pr_Idata --
 *      End of an entry in the output directory or file: the run permission
 *      is recomputed, and a non-empty text goes into the open make-file
 *      window's field of the same meaning.  Always accepts.
 */
static int No2_pr_Idata(Ktcore *core, Ktidata *idata, int type, char *text)
{
    (void)core;
    (void)type;
    (void)text;
    recheck();
    const char *t = (const char *)idata->data;
    if (No3_core && t && t[0]) {
        bool dir = idata->id == 1;
        pr_field_copy(dir ? bf_No3_path : bf_No3_file, t);
        pr_No3_field_changed(dir ? 1 : 2);
    }
    return 0;
}

/*
 * No2_pr_butn_exec --
 *      The run: the main source named by the output file with its
 *      extension made ".c" is written in the output directory from the
 *      selection; then the window closes, whatever the outcome.
 */
static int No2_pr_butn_exec(Ktcore *core, Ktbutn *butn, int event, int, int, int)
{
    (void)core;
    (void)butn;
    if (event != ButtonRelease)
        return 0;
    if (fg_kyoka) {
        std::string name = bf_No2_file;
        std::string path = bf_No2_path;
        std::vector<char> buf(name.size() + 3);
        memcpy(buf.data(), name.c_str(), name.size() + 1);
        PR_infi_symset(1, buf.data());
        pr_sgen_main(path.c_str(), buf.data(), &bf_headinfi, fg_mainct);
    }
    pr_M_file_close();
    pr_No1_off(1);
    return 0;
}

/* ---------------------------------------------------------------- open and close */

/*
 * No2_m --
 *      Opens the main-file window under core with the given icon, reset,
 *      listing the design files of the working directory.  0 or a status,
 *      printed.
 */
int No2_m(Ktcore *core, char *icon)
{
    fg_kyoka = 0;
    No2_butn_exec.flg = -1;
    fg_mainct = 1;
    No2_butn_hina.flg = 1;
    fg_sotai = 1;
    No2_butn_spath.flg = 1;
    No2_butn_zpath.flg = 0;
    bf_No2_path[0] = bf_No2_file[0] = bf_No2_curent[0] = '\0';
    bf_path[0] = '\0';
    char cwd[4096];
    int st = 0;
    if (getcwd(cwd, sizeof cwd) && fits(cwd)) {
        pr_field_copy(bf_path, cwd);
        pr_field_copy(bf_No2_path, cwd);
        pr_field_copy(bf_No2_curent, cwd);
    } else {
        st = -121;   /* a directory is never cut to fit */
    }
    fg_sentaku = 1;
    No2_butn_sentaku.flg = 1;
    No2_butn_dir.flg = 0;
    PR_initq(1, &bf_headinfc);
    PR_initq(2, &bf_headinfd);
    PR_initq(3, &bf_headinfi);

    /* The design files are read before the canvas is entered, so that it
       is built with its content height: a canvas whose size changes
       before the panel's first expose is not redrawn safely. */
    if (st == 0)
        st = pr_inf_read(bf_path);
    pr_canv_cntchg(NULL, &Canvas1, bf_headinfc.cnt);
    Canvas1.dx = Canvas1.dy = 0;

    No2.isym = icon;
    No2_core = TKopen(root, core->kit, &No2);
    if (!No2_core) {
        pr_rows_free();
        return 0;
    }
    TKentry(No2_core, KARRAY, No2_tree);
    No2_canv = TKcanvcore(&Canvas1);
    if (!No2_canv) {
        st = -124;
    } else if (st == 0) {
        int count = 0;
        No2_canv->stat = 0;
        st = pr_inf_build(No2_canv, &count);
        No2_canv->stat = 1;
        TKdisplay(No2_canv, 2, NULL);
    } else {
        TKbell(No2_core);
    }
    TKnotify(No2_core, KEXIT, (KTfunc)pr_M_file_exit);
    if (st != 0)
        PR_err_msg(st);
    return st;
}

/* Closes the main-file window and frees its rows. */
void pr_M_file_close(void)
{
    if (No2_core && TKchkcore(root, No2_core))
        TKclose(No2_core);
    No2_core = NULL;
    No2_canv = NULL;
    pr_rows_free();
}

/* The close request of the main-file window: accepted. */
int pr_M_file_exit(Ktcore *core)
{
    (void)core;
    pr_No1_off(1);
    No2_core = NULL;
    No2_canv = NULL;
    return 0;
}
