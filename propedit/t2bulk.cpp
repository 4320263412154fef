/*
 * t2bulk.cpp - bulk settings of the second-form table: the dialog of
 * the cell settings area's "列一括設定", "行一括設定" and
 * "全データ一括設定" with its 36 item toggles, and "実行", which copies
 * the chosen attributes of a template (the working cell completed by the
 * area's fields) into every cell of the current cell's column, of its
 * row or of the whole table, in the working and the preview table, item
 * by item in id order: the data reset when the type changes or the
 * content is copied, a text cut to the new display size at a character
 * boundary.
 */
#include "panelkit.h"
#include "table.h"
#include "table2.h"
#include "tabtexts.h"

#include <cstdlib>
#include <cstring>

int fl_table2_diag_button[T2_BULK_ITEMS];
int fl_diag;
Ktdtset motodtset;
int bf_table2_cwd_ikkatu, bf_table2_lhd_ikkatu;
int bf_table2_tatesen_syu_ikkatu, bf_table2_tatesen_futosa_ikkatu, bf_table2_yokosen_syu_ikkatu,
    bf_table2_yokosen_futosa_ikkatu, bf_table2_sya_syu_ikkatu, bf_table2_sya_futosa_ikkatu;

/* The colour items' texts, also the cell colour targets' */
char kT2bTextCol[] = "\xca\xb8\xbb\xfa\xc9\xbd\xbc\xa8\xbf\xa7";  /* 文字表示色 */
char kT2bTextBcol[] = "\xc7\xd8\xb7\xca\xbf\xa7";               /* 背景色 */
char kT2bTextVc[] = "\xbd\xc4\xb7\xd3\xc0\xfe\xbf\xa7";         /* 縦罫線色 */
char kT2bTextHc[] = "\xb2\xa3\xb7\xd3\xc0\xfe\xbf\xa7";         /* 横罫線色 */
char kT2bTextHmdc[] = "\xa5\xbb\xa5\xeb\xbd\xa4\xbe\xfe\xbf\xa7"; /* セル修飾色 */

namespace {

char kTag[] = "table2";
char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000", kApl[] = "Brevix User's Window";
/* 一括設定したい項目を選択してください。\n\n */
char kPrompt[] = "\xb0\xec\xb3\xe7\xc0\xdf\xc4\xea\xa4\xb7\xa4\xbf\xa4\xa4\xb9\xe0\xcc\xdc\xa4\xf2"
                 "\xc1\xaa\xc2\xf2\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3\n\n";

char kDmode[] = "\xc9\xbd\xbc\xa8\xa5\xe2\xa1\xbc\xa5\xc9";                 /* 表示モード */
char kLine[] = "\xc9\xbd\xbc\xa8\xb9\xd4\xbf\xf4";                          /* 表示行数 */
char kClum[] = "\xc9\xbd\xbc\xa8\xb7\xe5\xbf\xf4";                          /* 表示桁数 */
char kIdec[] = "\xb3\xce\xc4\xea\xca\xb8\xbb\xfa\xbf\xf4";                  /* 確定文字数 */
char kPosi[] = "\xba\xb8\xb1\xa6\xc9\xbd\xbc\xa8\xb0\xcc\xc3\xd6";          /* 左右表示位置 */
char kPosi2[] = "\xbe\xe5\xb2\xbc\xc9\xbd\xbc\xa8\xb0\xcc\xc3\xd6";         /* 上下表示位置 */
char kVKind[] = "\xbd\xc4\xb7\xd3\xc0\xfe\xbc\xef\xca\xcc";                 /* 縦罫線種別 */
char kHKind[] = "\xb2\xa3\xb7\xd3\xc0\xfe\xbc\xef\xca\xcc";                 /* 横罫線種別 */
char kVWidth[] = "\xbd\xc4\xb7\xd3\xc0\xfe\xc2\xc0\xa4\xb5";                /* 縦罫線太さ */
char kHWidth[] = "\xb2\xa3\xb7\xd3\xc0\xfe\xc2\xc0\xa4\xb5";                /* 横罫線太さ */
char kHmd[] = "\xa5\xbb\xa5\xeb\xbd\xa4\xbe\xfe";                           /* セル修飾 */
char kSKind[] = "\xb2\xa3\xa1\xbf\xbc\xd0\xc0\xfe\xbc\xef\xca\xcc";         /* 横／斜線種別 */
char kSWidth[] = "\xb2\xa3\xa1\xbf\xbc\xd0\xc0\xfe\xc2\xc0\xa4\xb5";        /* 横／斜線太さ */
char kFont[] = "\xa5\xd5\xa5\xa9\xa5\xf3\xa5\xc8\xbc\xef\xca\xcc";          /* フォント種別 */
char kType[] = "\xa5\xbf\xa5\xa4\xa5\xd7";                                  /* タイプ */
char kCwd[] = "\xce\xf3\xa5\xbb\xa5\xeb\xc9\xfd";                           /* 列セル幅 */
char kLhd[] = "\xb9\xd4\xa5\xbb\xa5\xeb\xb9\xe2\xa4\xb5";                   /* 行セル高さ */
char kPrec[] = "\xbe\xae\xbf\xf4\xc5\xc0\xb0\xca\xb2\xbc\xcd\xad\xb8\xfa\xb7\xe5\xbf\xf4"; /* 小数点以下有効桁数 */
char kLimit[] = "\xa5\xea\xa5\xdf\xa5\xc3\xa5\xc8\xa5\xc1\xa5\xa7\xa5\xc3\xa5\xaf"; /* リミットチェック */
char kMax[] = "\xbe\xe5\xb8\xc2\xc3\xcd";                                   /* 上限値 */
char kMin[] = "\xb2\xbc\xb8\xc2\xc3\xcd";                                   /* 下限値 */
char kCy[] = "\xa5\xab\xa1\xbc\xa5\xbd\xa5\xeb\xc6\xfe\xce\xcf\xb0\xcc\xc3\xd6 \xb9\xd4"; /* カーソル入力位置 行 */
char kCx[] = "\xa5\xab\xa1\xbc\xa5\xbd\xa5\xeb\xc6\xfe\xce\xcf\xb0\xcc\xc3\xd6 \xb7\xe5"; /* カーソル入力位置 桁 */
char kImod[] = "\xc1\xde\xc6\xfe\xa1\xbf\xbe\xe5\xbd\xf1\xa4\xad\xa5\xe2\xa1\xbc\xa5\xc9"; /* 挿入／上書きモード */
char kData[] = "\xc9\xbd\xbc\xa8\xc6\xe2\xcd\xc6";                          /* 表示内容 */
char kNext[] = "\xbc\xa1\xc6\xfe\xce\xcf\xa5\xbb\xa5\xeb\xbb\xd8\xc4\xea";  /* 次入力セル指定 */
char kNcell[] = "\xbc\xa1\xc6\xfe\xce\xcf\xa5\xbb\xa5\xeb\xb9\xd4";         /* 次入力セル行 */
char kNcelc[] = "\xbc\xa1\xc6\xfe\xce\xcf\xa5\xbb\xa5\xeb\xce\xf3";         /* 次入力セル列 */
char kBcell[] = "\xc1\xb0\xc6\xfe\xce\xcf\xa5\xbb\xa5\xeb\xb9\xd4";         /* 前入力セル行 */
char kBcelc[] = "\xc1\xb0\xc6\xfe\xce\xcf\xa5\xbb\xa5\xeb\xce\xf3";         /* 前入力セル列 */

/* The items by id, where their toggles sit. */
struct Item {
    char *text;
    int x, y;
};
const Item items[T2_BULK_ITEMS] = {
    {kTkAll, 40, 80},   {kDmode, 40, 110},  {kLine, 40, 130},   {kClum, 40, 150},
    {kIdec, 40, 170},   {kPosi, 40, 190},   {kPosi2, 40, 210},  {kVKind, 40, 230},
    {kHKind, 40, 250},  {kVWidth, 40, 270}, {kHWidth, 40, 290}, {kHmd, 40, 310},
    {kSKind, 40, 330},  {kSWidth, 40, 350}, {kFont, 40, 370},   {kType, 40, 390},
    {kCwd, 40, 410},    {kLhd, 40, 430},    {kPrec, 200, 110},  {kLimit, 200, 130},
    {kMax, 200, 150},   {kMin, 200, 170},   {kCy, 200, 190},    {kCx, 200, 210},
    {kImod, 200, 230},  {kData, 200, 250},  {kNext, 200, 270},  {kNcell, 200, 290},
    {kNcelc, 200, 310}, {kBcell, 200, 330}, {kBcelc, 200, 350}, {kT2bTextCol, 200, 370},
    {kT2bTextBcol, 200, 390}, {kT2bTextVc, 200, 410}, {kT2bTextHc, 200, 430},
    {kT2bTextHmdc, 200, 450},
};
enum { I_ALL, I_DMODE, I_LINE, I_CLUM, I_IDEC, I_POSI, I_POSI2, I_VKIND, I_HKIND, I_VWIDTH,
       I_HWIDTH, I_HMD, I_SKIND, I_SWIDTH, I_FONT, I_TYPE, I_CWD, I_LHD, I_PREC, I_LIMIT, I_MAX,
       I_MIN, I_CY, I_CX, I_IMOD, I_DATA, I_NEXT, I_NCELL, I_NCELC, I_BCELL, I_BCELC, I_COL,
       I_BCOL, I_VC, I_HC, I_HMDC };

Ktpanel dlg_inf = {1, 0, 0, 400, 480, 3, 0, 1, 0, kApl, kTkTitle, NULL, kGray, kBlack, kGray, 60};
Ktcore *core_dlg;
Ktbutn toggles[T2_BULK_ITEMS], yes_button, no_button;
Ktbutn *shown[T2_BULK_ITEMS + 1];       /* the open dialog's toggles */
Ktrect frame = {{KORECT, 0, 1}, 5, 40, 20, 320, 40, 2, kGray, kWhite, kDark};
Kttext prompt = {{KOTEXT, 0, 1}, 0, 60, 35, 38, 1, kBlack, kGray, 0, kPrompt};
Ktobj *objs[T2_BULK_ITEMS + 6];
bool built;

int diag_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int diag_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int yes_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return pr_table2_diag_btn_yes_on(c, b, type);
}
int no_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return pr_table2_diag_btn_no_on(c, b, type);
}

void build(void)
{
    if (built)
        return;
    for (int id = 0; id < T2_BULK_ITEMS; id++) {
        Ktbutn *b = &toggles[id];
        pe_button_init(b, items[id].text, items[id].x, items[id].y, 160, 1);
        b->bid = (XID)id;
        b->subon = diag_on;
        b->suboff = diag_off;
    }
    pe_button_init(&yes_button, kTkYes, 240, 80, 60, 0);
    yes_button.subon = yes_cb;
    pe_button_init(&no_button, kTkNo, 300, 80, 60, 0);
    no_button.subon = no_cb;
    built = true;
}

/* The item offered by the range: the column dialog lacks the column
   width, the row dialog the row height. */
bool offered(int id, int range) { return !(range == 1 && id == I_CWD) && !(range == 2 && id == I_LHD); }

void close_dialog(void)
{
    if (!core_dlg)
        return;
    TKdelete(core_dlg, 1, objs);
    TKclose(core_dlg);
    core_dlg = NULL;
}

/* ---------------------------------------------------------------- */
/* Cells                                                              */
/* ---------------------------------------------------------------- */

/* Texts are the types 6 to 8 (and the field texts of types below 0 and
   from 0x10000000 on, which size by their columns). */
bool cut_type(int type) { return type >= 6 && type <= 8; }
bool text_data(int type) { return type < 0 || cut_type(type) || type >= 0x10000000; }

long long need_of(const Ktdtset *d) { return pr_idata_size(d->type, d->clum, d->line, NULL); }

/* The value width of a number type (0 to 20), 0 for a text or a type
   beyond 20. */
int value_width(int type)
{
    if (type < 0 || type > 20 || cut_type(type))
        return 0;
    if ((type >= 9 && type <= 11) || type >= 18)
        return 2;
    if (type >= 12 && type <= 14)
        return 8;
    return 4;
}

/*
 * data_put --
 *      The cell's data becomes a new zero-filled buffer of at least
 *      least bytes (and of the n bytes of src, with a NUL after them
 *      for a text) holding those bytes; the old buffer is released.
 *      Results: 0, or 999 with the cell as it was.
 */
int data_put(Ktdtset *d, const char *src, size_t n, bool text, long long least)
{
    long long size = least;
    if ((long long)n + (text ? 1 : 0) > size)
        size = (long long)n + (text ? 1 : 0);
    if (size <= 0 || size > 0x7fffffffLL)
        return 999;
    char *p = NULL;
    if (pe_table2_malloc(&p, (int)size, kTag) != 0 || !p)
        return 999;
    memset(p, 0, (size_t)size);
    if (src && n)
        memcpy(p, src, n);
    pr_free((char *)d->data, kTag);
    d->data = (int *)p;
    return 0;
}

/* Bytes of the first characters of the EUC-JP text s (len bytes) that
   fit in limit bytes: a two-byte character (a lead of 0x8e or from
   0xa1) or a three-byte one (0x8f) is kept whole or not at all. */
size_t char_cut(const unsigned char *s, size_t len, long long limit)
{
    size_t i = 0;
    while (i < len) {
        size_t w = s[i] == 0x8f ? 3 : s[i] >= 0x80 ? 2 : 1;
        if (w > len - i)
            w = len - i;
        if ((long long)(i + w) > limit)
            break;
        i += w;
    }
    return i;
}

/*
 * text_fit --
 *      After the display rows or columns of a cell changed (its data
 *      needed old_need bytes before): a text longer than the template's
 *      rows x columns is cut to them at a character boundary when cut is
 *      set, and the data buffer grows when the new display size needs
 *      more.  Results: 0, or 999 with the text and buffer as they were.
 */
int text_fit(Ktdtset *d, long long old_need, bool cut)
{
    if (!text_data(d->type) || !d->data)
        return 0;
    const char *s = (const char *)d->data;
    size_t len = strlen(s);
    size_t keep = len;
    long long limit = (long long)motodtset.line * motodtset.clum;
    if (cut && cut_type(d->type) && (long long)len > limit)
        keep = char_cut((const unsigned char *)s, len, limit < 0 ? 0 : limit);
    long long need = need_of(d);
    if (keep == len && need <= old_need)
        return 0;
    return data_put(d, s, keep, true, need);
}

/*
 * data_reset --
 *      The cell's data by the template's type: a text the template's
 *      (copy 1) or an empty one of at least 200 bytes, a number the
 *      template's value (copy 1) or 0 at the type's width; never smaller
 *      than the cell's data size.  A template type beyond 20 changes
 *      nothing.  Results: 0, or 999 with the cell's data as it was.
 */
int data_reset(Ktdtset *d, int copy)
{
    const Ktdtset &t = motodtset;
    if (t.type < 0 || t.type > 20)
        return 0;
    long long need = need_of(d);
    if (cut_type(t.type)) {
        const char *src = copy == 1 && t.data ? (const char *)t.data : NULL;
        return data_put(d, src, src ? strlen(src) : 0, true, copy == 1 || need > 200 ? need : 200);
    }
    int w = value_width(t.type);
    return data_put(d, copy == 1 && t.data ? (const char *)t.data : NULL, copy == 1 && t.data ? (size_t)w : 0,
                    false, need > w ? need : w);
}

/* A colour field takes the template's text through the registry. */
void colour_put(char **field, char *from)
{
    char *n = NULL;
    if (from && (pr_color_alloc(&n, from) != 0 || !n))
        return;
    if (*field)
        pr_color_free(*field);
    *field = n;
}

int kind_of(int v) { return v % 65536; }
int width_of(int v) { return v / 65536; }
int rule(long long width, long long kind) { return (int)(width * 65536 + kind); }

/* The chosen items, in id order, on one cell. */
void apply_cell(Ktdtset *d)
{
    const Ktdtset &t = motodtset;
    const int *f = fl_table2_diag_button;
    long long old_need = need_of(d);
    if (f[I_DMODE] == 1)
        d->dmode = t.dmode;
    if (f[I_LINE] == 1)
        d->line = t.line;
    if (f[I_CLUM] == 1)
        d->clum = t.clum;
    if (f[I_LINE] == 1 || f[I_CLUM] == 1)
        text_fit(d, old_need, f[I_ALL] != 1);
    if (f[I_IDEC] == 1)
        d->idec = t.idec;
    if (f[I_POSI] == 1)
        d->posi = t.posi;
    if (f[I_POSI2] == 1)
        d->posi2 = t.posi2;
    if (f[I_VKIND] == 1)
        d->vp = rule(width_of(d->vp), bf_table2_tatesen_syu_ikkatu);
    if (f[I_HKIND] == 1)
        d->hp = rule(width_of(d->hp), bf_table2_yokosen_syu_ikkatu);
    if (f[I_VWIDTH] == 1)
        d->vp = rule(bf_table2_tatesen_futosa_ikkatu, kind_of(d->vp));
    if (f[I_HWIDTH] == 1)
        d->hp = rule(bf_table2_yokosen_futosa_ikkatu, kind_of(d->hp));
    if (f[I_HMD] == 1)
        d->hmd = t.hmd;
    if (f[I_SKIND] == 1)
        d->sp = rule(width_of(d->sp), bf_table2_sya_syu_ikkatu);
    if (f[I_SWIDTH] == 1)
        d->sp = rule(bf_table2_sya_futosa_ikkatu, kind_of(d->sp));
    if (f[I_FONT] == 1)
        d->font = t.font;
    if (f[I_TYPE] == 1 && d->type != t.type) {
        d->max = d->min = 0;
        d->type = t.type;
        data_reset(d, 0);
    }
    if (f[I_PREC] == 1)
        d->prec = t.prec;
    if (f[I_LIMIT] == 1)
        d->limit = t.limit;
    if (f[I_MAX] == 1)
        d->max = t.max;
    if (f[I_MIN] == 1)
        d->min = t.min;
    if (f[I_CY] == 1)
        d->cy = t.cy;
    if (f[I_CX] == 1)
        d->cx = t.cx;
    if (f[I_IMOD] == 1)
        d->imod = t.imod;
    if (f[I_DATA] == 1 && d->type == t.type && d->dmode == 0) {
        d->line = t.line;
        d->clum = t.clum;
        data_reset(d, 1);
    }
    if (f[I_NEXT] == 1)
        d->next = t.next;
    if (f[I_NCELL] == 1)
        d->ncell = t.ncell;
    if (f[I_NCELC] == 1)
        d->ncelc = t.ncelc;
    if (f[I_BCELL] == 1)
        d->bcell = t.bcell;
    if (f[I_BCELC] == 1)
        d->bcelc = t.bcelc;
    if (f[I_COL] == 1)
        colour_put(&d->col, t.col);
    if (f[I_BCOL] == 1)
        colour_put(&d->bcol, t.bcol);
    if (f[I_VC] == 1)
        colour_put(&d->vc, t.vc);
    if (f[I_HC] == 1)
        colour_put(&d->hc, t.hc);
    if (f[I_HMDC] == 1)
        colour_put(&d->hmdc, t.hmdc);
}

/*
 * apply --
 *      The chosen items over a range (1 the current cell's column, 2 its
 *      row, 3 every cell) of one table, and the width and height lists
 *      of items 16 and 17.
 */
void apply(Kttable2 *t, int range)
{
    long long lc = tb_table2_lcnt_new, cc = tb_table2_ccnt_new;
    if (!t->dtset || lc <= 0 || cc <= 0)
        return;
    long long line = bf_table2_seru_line, clum = bf_table2_seru_clum;
    for (long long l = 0; l < lc; l++)
        for (long long c = 0; c < cc; c++) {
            if ((range == 1 && c != clum) || (range == 2 && l != line))
                continue;
            apply_cell(&t->dtset[l * cc + c]);
        }
    if (fl_table2_diag_button[I_CWD] == 1 && range != 1)
        for (long long c = 0; t->cwd && c < cc && t->cwd[c] != -1; c++)
            t->cwd[c] = bf_table2_cwd_ikkatu;
    if (fl_table2_diag_button[I_LHD] == 1 && range != 2)
        for (long long l = 0; t->lhd && l < lc && t->lhd[l] != -1; l++)
            t->lhd[l] = bf_table2_lhd_ikkatu;
}

int field_int(int pos)
{
    const char *s = pe_table2_area_text(pos);
    return s ? (int)strtol(s, NULL, 10) : 0;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* The area's toggles and the dialog                                   */
/* ------------------------------------------------------------------ */

/*
 * pr_table2_ikkatu_on --
 *      "列一括設定", "行一括設定" or "全データ一括設定" on release with no
 *      dialog open: the area's fields checked, then the dialog of that
 *      range opened with its toggles off.  Results: 0, the check's
 *      failure, or -1 when the dialog cannot be opened (the toggle off).
 */
int pr_table2_ikkatu_on(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    if (event != 5 || core_dlg || !button || !core_table2)
        return 0;
    int range = button == pe_table2_area_button(T2B_COLBULK)   ? 1
                : button == pe_table2_area_button(T2B_ROWBULK) ? 2 : 3;
    int r = pr_table2_seru_data_chk(core_table2);
    if (r != 0)
        return r;
    build();
    pr_window_center(root, &dlg_inf);
    core_dlg = TKopen(root, core_table2->kit, &dlg_inf);
    if (!core_dlg) {
        printf("## window not open !! ##\n");
        fflush(stdout);
        button->flg = 0;
        if (button->hed.id)
            TKdisplay(core_table2, 0, button);
        return -1;
    }
    int n = 0, k = 0;
    for (int id = 0; id < T2_BULK_ITEMS; id++) {
        toggles[id].flg = 0;
        fl_table2_diag_button[id] = 0;
        if (!offered(id, range))
            continue;
        shown[k++] = &toggles[id];
        objs[n++] = &toggles[id].hed;
    }
    shown[k] = NULL;
    toggles[I_LHD].y = range == 1 ? 410 : 430;
    objs[n++] = &yes_button.hed;
    objs[n++] = &no_button.hed;
    objs[n++] = &frame.hed;
    objs[n++] = &prompt.hed;
    objs[n] = NULL;
    yes_button.flg = no_button.flg = 0;
    TKentry(core_dlg, 1, objs);
    fl_diag = range;
    return 0;
}

/* A bulk toggle pressed again while its dialog is open stays on. */
int pr_table2_ikkatu_off(Ktcore *c, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    button->flg = 1;
    if (c && button->hed.id)
        TKdisplay(c, 0, button);
    return 0;
}

namespace {

/* An item toggle: on at its press, off at its release; "全項目" all of
   the dialog's. */
int diag_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return pr_table2_diag_button_on(c, b, type);
}

int diag_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return pr_table2_diag_button_off(c, b, type);
}

}  // namespace

int pr_table2_diag_button_on(Ktcore *c, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    int id = (int)button->bid;
    if (id < 0 || id >= T2_BULK_ITEMS)
        return 0;
    if (id != I_ALL) {
        fl_table2_diag_button[id] = 1;
        return 0;
    }
    for (int k = 0; k < T2_BULK_ITEMS; k++)
        fl_table2_diag_button[k] = 1;
    pr_all_button_on(c, shown);
    if (fl_diag == 2)
        fl_table2_diag_button[I_LHD] = 0;
    if (fl_diag == 1)
        fl_table2_diag_button[I_CWD] = 0;
    return 0;
}

int pr_table2_diag_button_off(Ktcore *c, Ktbutn *button, int event)
{
    if (event != 5 || !button)
        return 0;
    int id = (int)button->bid;
    if (id < 0 || id >= T2_BULK_ITEMS)
        return 0;
    if (id != I_ALL) {
        fl_table2_diag_button[id] = 0;
        return 0;
    }
    pr_all_button_off(c, shown);
    memset(fl_table2_diag_button, 0, sizeof fl_table2_diag_button);
    return 0;
}

/* 中止: the dialog closes, nothing changed, the area's buttons off. */
int pr_table2_diag_btn_no_on(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    if (event != 5)
        return 0;
    fl_diag = 0;
    memset(fl_table2_diag_button, 0, sizeof fl_table2_diag_button);
    close_dialog();
    pe_table2_area_release();
    return 0;
}

/*
 * pr_table2_diag_btn_yes_on --
 *      実行, on release: the current cell's symbols stored (a refused one
 *      leaves the dialog open and every cell as it was); the template
 *      built from the working cell and the area's fields; the chosen
 *      items applied over the dialog's range in both tables; the dialog
 *      closed, the preview laid out again, the working cell a copy of
 *      the template and the area refilled.  Results: 0, or 999 when a
 *      copy of the template or the working cell failed.
 */
int pr_table2_diag_btn_yes_on(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    if (event != 5 || !core_dlg)
        return 0;
    if (pr_table2_cell_symbol_kakutei(core_table2, bf_table2_seru_clum, bf_table2_seru_line) != 0)
        return 0;
    pe_table2_cell_free(&motodtset);
    memset(&motodtset, 0, sizeof motodtset);
    if (pe_table2_cell_copy(&tmp_dtset, &motodtset) != 0) {
        pe_table2_cell_free(&motodtset);
        memset(&motodtset, 0, sizeof motodtset);
        return 999;
    }
    Ktdtset &t = motodtset;
    bf_table2_cwd_ikkatu = field_int(T2B_COLW);
    bf_table2_lhd_ikkatu = field_int(T2B_ROWH);
    long long before = need_of(&t);
    t.line = field_int(T2B_LINES);
    t.clum = field_int(T2B_DIGITS);
    t.idec = field_int(T2B_IDEC);
    /* a text template holds its new display size too */
    if (text_fit(&t, before, false) != 0) {
        pe_table2_cell_free(&motodtset);
        memset(&motodtset, 0, sizeof motodtset);
        return 999;
    }
    if (bf_table2_hyouji != 100)
        t.dmode = bf_table2_hyouji;
    int lr = bf_table2_sayuu != 100 ? bf_table2_sayuu : t.posi & 0xffff;
    int ud = bf_table2_jyouge != 100 ? bf_table2_jyouge : t.posi2 & 0xffff;
    t.posi = (int)(((unsigned)field_int(T2B_MLEFT) << 24) + ((unsigned)field_int(T2B_MRIGHT) << 16) +
                   (unsigned)lr);
    t.posi2 = (int)(((unsigned)field_int(T2B_MTOP) << 24) +
                    ((unsigned)field_int(T2B_MBOTTOM) << 16) + (unsigned)ud);
    bf_table2_tatesen_syu_ikkatu = kind_of(tmp_dtset.vp);
    bf_table2_tatesen_futosa_ikkatu = width_of(tmp_dtset.vp);
    bf_table2_yokosen_syu_ikkatu = kind_of(tmp_dtset.hp);
    bf_table2_yokosen_futosa_ikkatu = width_of(tmp_dtset.hp);
    bf_table2_sya_syu_ikkatu = kind_of(tmp_dtset.sp);
    bf_table2_sya_futosa_ikkatu = width_of(tmp_dtset.sp);
    if (fl_diag == 1)
        pr_table2_diag_retu_ikkatu();
    else if (fl_diag == 2)
        pr_table2_diag_gyou_ikkatu();
    else if (fl_diag == 3)
        pr_table2_diag_zen_ikkatu();
    memset(fl_table2_diag_button, 0, sizeof fl_table2_diag_button);
    fl_diag = 0;
    close_dialog();
    /* the preview again, its frame on the current cell */
    pe_table2_preview_out();
    pr_table2_jyoutai_dataset();
    int box[4];
    if (bf_table2_seru_no >= 0 && pr_table2_boxc_calc(bf_table2_seru_no, box) == 0) {
        tb_table2_sub2_boxc.x = box[0];
        tb_table2_sub2_boxc.y = box[1];
        tb_table2_sub2_boxc.w = box[2];
        tb_table2_sub2_boxc.h = box[3];
    }
    pe_table2_preview_renew();
    Ktdtset w;
    int r = pe_table2_cell_copy(&motodtset, &w);
    if (r == 0) {
        pe_table2_cell_free(&tmp_dtset);
        tmp_dtset = w;
    } else {
        pe_table2_cell_free(&w);
    }
    pe_table2_cell_free(&motodtset);
    memset(&motodtset, 0, sizeof motodtset);
    pr_table2_seru_disp();
    pe_table2_area_release();
    return r == 0 ? 0 : 999;
}

/* The chosen items over the current column, row or whole table of both
   tables.  Results: 0. */
int pr_table2_diag_retu_ikkatu(void)
{
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        apply(t, 1);
    return 0;
}

int pr_table2_diag_gyou_ikkatu(void)
{
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        apply(t, 2);
    return 0;
}

int pr_table2_diag_zen_ikkatu(void)
{
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        apply(t, 3);
    return 0;
}

/* The per-cell steps on cell cnt of both tables. */
int pr_table2_ikkatu_minmax_clear(int cnt)
{
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        if (t->dtset && cnt >= 0 && cnt < tb_table2_serusu_new)
            t->dtset[cnt].max = t->dtset[cnt].min = 0;
    return 0;
}

int pr_table2_ikkatu_mojicut(int cnt)
{
    int r = 0;
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        if (t->dtset && cnt >= 0 && cnt < tb_table2_serusu_new && text_fit(&t->dtset[cnt], 0x7fffffffffffLL, true) != 0)
            r = 999;
    return r;
}

int pr_table2_ikkatu_dataset(int no, int flg)
{
    int r = 0;
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        if (t->dtset && no >= 0 && no < tb_table2_serusu_new && data_reset(&t->dtset[no], flg) != 0)
            r = 999;
    return r;
}

void pe_table2_bulk_close(void)
{
    fl_diag = 0;
    memset(fl_table2_diag_button, 0, sizeof fl_table2_diag_button);
    close_dialog();
}

/* What tests reach: the dialog, its toggles by id, 実行 and 中止. */
Ktcore *pe_table2_bulk_core(void) { return core_dlg; }
Ktbutn *pe_table2_bulk_toggle(int id)
{
    build();
    return id >= 0 && id < T2_BULK_ITEMS ? &toggles[id] : NULL;
}
Ktbutn *pe_table2_bulk_button(int yes) { return yes ? &yes_button : &no_button; }
