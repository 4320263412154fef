/*
 * imgpanel.cpp - the image, raster and box-cursor panels: descriptors of
 * the own-buffer layout (labels of their own 66-byte buffers, checked
 * when registering; small-font buttons), the raster sample's scroll bars
 * that follow its mode, and the box cursor's sample on its background;
 * each sample with its position text and dimension lines.
 */
#include "ppanels.h"
#include "shapes.h"
#include "shapetexts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

Ktimag bf_imag;
Ktrast bf_rast;
Ktboxc bf_boxc;
int tb_rast_bars;       /* 1 while the raster sample shows its scroll bars */

ST_DEFINE tb_imag_mode_str[] = {{kImgFile, 0}, {kImgMemory, 1}, {NULL, 0}};
ST_DEFINE tb_rast_mode_str[] = {{kRastNoBar, 0}, {kRastBar, 1}, {NULL, 0}};
ST_DEFINE tb_boxc_mode_menu_str[] = {{kBoxcFrame, 0}, {kBoxcFill, 1}, {kBoxcCircle, 2},
                                     {NULL, 0}};

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kBlack[] = "#000000000";
char sample_bitmap[512];

const PE_ROW imag_rows[] = {
    PE_DTXT(kImgName, 60, 201, 62, 127, -1, PE_CHK_ANY, ST_FIL_IMAG, str, Ktimag, name, 230, 7),
    PE_CHO(kImgMode, 80, 82, 0, 0),
    PE_INT(kPosX, 20, 120, 75, 212, 112, PE_CHK_INT, 1, Ktimag, x),
    PE_INT(kPosY, 95, 120, 75, 251, 112, PE_CHK_INT, 1, Ktimag, y),
    PE_INT(kWidth, 20, 140, 75, 268, 281, PE_CHK_MIN1, 1, Ktimag, w),
    PE_INT(kHeight, 95, 140, 75, 366, 190, PE_CHK_MIN1, 1, Ktimag, h),
    {kImgColour, 20, 180, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_LBL66(300, 201, 302),
};
const PE_MENU imag_menus[] = {{tb_imag_mode_str, (int)offsetof(Ktimag, mode), 20, 80, 410, 20}};
const ST_COLOR_INF imag_colours[] = {
    {0, 2, {kShowColour, kBackColour2}, {0, 1}},
    {1, 2, {kShowColour, kBackColour2}, {0, 1}},
    {0, 0, {NULL}, {0}},
};
const int imag_colour_fields[] = {(int)offsetof(Ktimag, fc), (int)offsetof(Ktimag, bc)};

const PE_ROW rast_rows[] = {
    PE_DTXT(kRastName, 60, 201, 62, 127, -1, PE_CHK_ANY, ST_FIL_RAST, str, Ktrast, name, 230, 7),
    PE_CHO(kImgMode, 80, 82, 0, 0),
    PE_INT(kPosX, 20, 120, 75, 214, 120, PE_CHK_INT, 1, Ktrast, x),
    PE_INT(kPosY, 95, 120, 75, 251, 120, PE_CHK_INT, 1, Ktrast, y),
    PE_INT(kWidth, 20, 140, 75, 267, 291, PE_CHK_MIN1, 1, Ktrast, w),
    PE_INT(kHeight, 95, 140, 75, 364, 199, PE_CHK_MIN1, 1, Ktrast, h),
    PE_LBL66(320, 201, 322),
};
const PE_MENU rast_menus[] = {{tb_rast_mode_str, (int)offsetof(Ktrast, mode), 20, 80, 410, 20}};

const PE_ROW boxc_rows[] = {
    {kBoxcType, 20, 60, 150, PE_F_CHOICE, 202, 60, 32, -1, PE_CHK_NONE, 1, -1, 0},
    PE_INT(kPosX, 20, 100, 75, 212, 100, PE_CHK_INT, 1, Ktboxc, x),
    PE_INT(kPosY, 95, 100, 75, 251, 100, PE_CHK_INT, 1, Ktboxc, y),
    PE_INT(kWidth, 20, 120, 75, 275, 252, PE_CHK_MIN1, 1, Ktboxc, w),
    PE_INT(kHeight, 95, 120, 75, 376, 170, PE_CHK_MIN1, 1, Ktboxc, h),
    {kImgColour, 20, 160, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_LBL66(280, 201, 281),
};
const PE_MENU boxc_menus[] = {
    {tb_boxc_mode_menu_str, (int)offsetof(Ktboxc, mode), 20, 60, 410, 20}};
const ST_COLOR_INF boxc_colours[] = {
    {0, 2, {kShowColour, kBackColour2}, {0, 1}},
    {1, 2, {kShowColour, kBackColour2}, {0, 1}},
    {2, 2, {kShowColour, kBackColour2}, {0, 1}},
    {0, 0, {NULL}, {0}},
};
const int boxc_colour_fields[] = {(int)offsetof(Ktboxc, col), (int)offsetof(Ktboxc, bak)};

}  // namespace

/* The samples. */
Ktimag tb_imag_sample = {{KOIMAG, 0, 1}, 0, 201, 132, 161, 145, kBlack, kWhite, sample_bitmap,
                         0, NULL};
Ktimag tb_rast_sample = {{KOIMAG, 0, 1}, 0, 199, 141, 161, 145, kBlack, kWhite, sample_bitmap,
                         0, NULL};
Ktsbar tb_rast_vbar = {{KOSBAR, 0, 1}, 0, 347, 141, 14, 131, 50, kGray, kGray, kWhite, kBlack,
                       NULL, 0, NULL};
Ktsbar tb_rast_hbar = {{KOSBAR, 0, 1}, 1, 199, 273, 147, 14, 50, kGray, kGray, kWhite, kBlack,
                       NULL, 0, NULL};
Ktrect tb_rast_corner = {{KORECT, 0, 1}, 0, 346, 272, 14, 14, 0, kGray, kGray, kGray};
Ktrect tb_boxc_back = {{KORECT, 0, 1}, 0, 200, 121, 172, 124, 0, kWhite, kWhite, kWhite};
Ktboxc tb_boxc_sample = {{KOBOXC, 0, 1}, 0, 230, 141, 109, 82, kBlack, kWhite, 0, 0, 0, 0, 0};

namespace {

/* Each sample's position text, which the x and y fields sit in, and its
   dimension lines: the width below the sample and the height at its
   right, each broken where its field sits and ended by ticks. */
char kParens[] = "(     ,     )";
Kttext imag_parens = {{KOTEXT, 0, 1}, 0, 200, 112, 13, 1, kBlack, kGray, 0, kParens};
Kttext rast_parens = {{KOTEXT, 0, 1}, 0, 200, 120, 13, 1, kBlack, kGray, 0, kParens};
Kttext boxc_parens = {{KOTEXT, 0, 1}, 0, 200, 100, 13, 1, kBlack, kGray, 0, kParens};

/* The segments of a width line along y from x0 to x1 with a gap from g0
   to g1, and of a height line along x from y0 to y1 with a gap. */
#define DIMS(y, x0, g0, g1, x1, x, y0, h0, h1, y1)                                                 \
    {{x0, y}, {g0, y}, {g1, y}, {x1, y}, {x0, y - 5}, {x0, y + 5}, {x1, y - 5}, {x1, y + 5},      \
     {x, y0}, {x, h0}, {x, h1}, {x, y1}, {x - 5, y0}, {x + 5, y0}, {x - 5, y1}, {x + 5, y1}}
XPoint imag_dim_pts[] = DIMS(288, 201, 264, 300, 362, 380, 132, 186, 208, 277);
XPoint rast_dim_pts[] = DIMS(298, 199, 263, 299, 360, 378, 141, 195, 217, 286);
XPoint boxc_dim_pts[] = DIMS(259, 230, 271, 307, 339, 390, 141, 166, 188, 223);
#undef DIMS
Ktline imag_dims = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 8, imag_dim_pts};
Ktline rast_dims = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 8, rast_dim_pts};
Ktline boxc_dims = {{KOLINE, 0, 1}, 1, GXcopy, 0, 0, kBlack, 8, boxc_dim_pts};

Ktobj *imag_extra[] = {&tb_imag_sample.hed, &imag_parens.hed, &imag_dims.hed, NULL};
Ktobj *rast_extra[] = {&tb_rast_sample.hed, &rast_parens.hed, &rast_dims.hed, NULL};
Ktobj *boxc_extra[] = {&tb_boxc_sample.hed, &boxc_parens.hed, &boxc_dims.hed, NULL};
Ktobj *rast_bars[] = {&tb_rast_vbar.hed, &tb_rast_hbar.hed, &tb_rast_corner.hed, NULL};

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id) {
        TKerase(core, 0, obj);
        TKdisplay(core, 0, obj);
    }
}

/* The raster sample with or without its scroll bars; nothing when it
   already is so. */
void rast_bars_set(bool on)
{
    if ((tb_rast_bars == 1) == on)
        return;
    tb_rast_bars = on ? 1 : 0;
    if (!core || !fl_edit_mode_is(KORAST))
        return;
    if (on) {
        TKentry(core, 1, rast_bars);
    } else {
        for (int i = 0; rast_bars[i]; i++)
            if (rast_bars[i]->id)
                TKdelete(core, 0, rast_bars[i]);
    }
    redraw(&tb_rast_sample.hed);
}

int imag_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_IMAG *r = (ST_FIL_IMAG *)rec;
    tb_imag_sample.fc = r->imag.fc ? r->imag.fc : kBlack;
    tb_imag_sample.bc = r->imag.bc ? r->imag.bc : kWhite;
    redraw(&tb_imag_sample.hed);
    return 0;
}

int rast_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    (void)rec;
    /* the bars are entered again by the switch to the type */
    tb_rast_bars = 0;
    if (core)
        for (int i = 0; rast_bars[i]; i++)
            if (rast_bars[i]->id)
                TKdelete(core, 0, rast_bars[i]);
    rast_bars_set(bf_rast.mode == 1);
    return 0;
}

int rast_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    (void)menu;
    rast_bars_set(value == 1);
    return 0;
}

int boxc_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_BOXC *r = (ST_FIL_BOXC *)rec;
    tb_boxc_sample.mode = r->boxc.mode;
    tb_boxc_sample.col = r->boxc.col ? r->boxc.col : kBlack;
    tb_boxc_sample.bak = r->boxc.bak ? r->boxc.bak : kWhite;
    tb_boxc_back.c1 = tb_boxc_back.c2 = tb_boxc_back.c3 = tb_boxc_sample.bak;
    redraw(&tb_boxc_back.hed);
    redraw(&tb_boxc_sample.hed);
    return 0;
}

int boxc_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    (void)menu;
    tb_boxc_sample.mode = value;
    redraw(&tb_boxc_back.hed);
    redraw(&tb_boxc_sample.hed);
    return 0;
}

/* The record's name field goes into the file, an empty name included. */
int imag_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_IMAG *r = (ST_FIL_IMAG *)((char *)obj - offsetof(ST_FIL_IMAG, imag));
    r->imag.name = r->str;
    return pr_imag_write(fp, &r->imag, label, r->str);
}

int rast_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_RAST *r = (ST_FIL_RAST *)((char *)obj - offsetof(ST_FIL_RAST, rast));
    r->rast.name = r->str;
    return pr_rast_write(fp, &r->rast, label);
}

int boxc_write(FILE *fp, void *obj, char *label) { return pr_boxc_write(fp, (Ktboxc *)obj, label); }

int sample_ready(const PE_PANEL *p)
{
    (void)p;
    const char *home = getenv("BREVIXHOME");
    snprintf(sample_bitmap, sizeof sample_bitmap, "%s/bitmap/moheji", home ? home : ".");
    return 0;
}

/* The background square takes the background colour colour editing
   gave the sample (which now points at a new text). */
int boxc_colour_done(const PE_PANEL *p)
{
    (void)p;
    tb_boxc_back.c1 = tb_boxc_back.c2 = tb_boxc_back.c3 = tb_boxc_sample.bak;
    return 0;
}

/* The box cursor's background square goes in just before its sample,
   so that the sample is drawn over it (the sample stays the colour
   editing's first extra object). */
int boxc_ready(const PE_PANEL *p)
{
    Ktobj **t = p->built->tree1;
    int n = 0, at = -1;
    while (t[n]) {
        if (t[n] == &tb_boxc_sample.hed)
            at = n;
        n++;
    }
    if (at < 0)
        return -1;
    for (int i = n; i > at; i--)
        t[i] = t[i - 1];
    t[at] = &tb_boxc_back.hed;
    t[n + 1] = NULL;
    pe_boxc_panel.colour_done = boxc_colour_done;
    return 0;
}

}  // namespace

PE_PANEL pe_imag_panel = {
    KOIMAG, "imag", imag_rows, (int)(sizeof imag_rows / sizeof imag_rows[0]), imag_menus, 1,
    imag_colours, (int)sizeof(Ktimag), (int)offsetof(ST_FIL_IMAG, imag),
    (int)offsetof(ST_FIL_IMAG, fc), 2, &bf_imag, imag_extra, imag_write, imag_show, NULL, NULL,
    NULL, NULL, NULL, sample_ready, imag_colour_fields, NULL};

PE_PANEL pe_rast_panel = {
    KORAST, "rast", rast_rows, (int)(sizeof rast_rows / sizeof rast_rows[0]), rast_menus, 1,
    NULL, (int)sizeof(Ktrast), (int)offsetof(ST_FIL_RAST, rast), 0, 0, &bf_rast, rast_extra,
    rast_write, rast_show, NULL, rast_choice, NULL, NULL, NULL, sample_ready, NULL, NULL};

PE_PANEL pe_boxc_panel = {
    KOBOXC, "boxc", boxc_rows, (int)(sizeof boxc_rows / sizeof boxc_rows[0]), boxc_menus, 1,
    boxc_colours, (int)sizeof(Ktboxc), (int)offsetof(ST_FIL_BOXC, boxc),
    (int)offsetof(ST_FIL_BOXC, col), 2, &bf_boxc, boxc_extra, boxc_write, boxc_show, NULL,
    boxc_choice, NULL, NULL, NULL, boxc_ready, boxc_colour_fields, NULL};

int pr_imag_inf_disp(char *label) { return pe_inf_disp(&pe_imag_panel, label); }
int pr_imag_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_imag_panel);
}
int pr_imag_reentry(char *label, FILE *fp) { return pe_reentry(&pe_imag_panel, label, fp); }
int pr_rast_inf_disp(char *label) { return pe_inf_disp(&pe_rast_panel, label); }
int pr_rast_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_rast_panel);
}
int pr_rast_reentry(char *label, FILE *fp) { return pe_reentry(&pe_rast_panel, label, fp); }
int pr_boxc_inf_disp(char *label) { return pe_inf_disp(&pe_boxc_panel, label); }
int pr_boxc_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_boxc_panel);
}
int pr_boxc_reentry(char *label, FILE *fp) { return pe_reentry(&pe_boxc_panel, label, fp); }
