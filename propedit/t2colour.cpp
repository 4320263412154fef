/*
 * t2colour.cpp - colour editing of the second-form table.  Two
 * variants share the panel's colour lists: variant 0, started by the
 * main panel's "色設定", edits the table's three colours on a picture of
 * the table's parts; variant 1, started by "色設定" of the cell settings
 * area, edits the five colours of the working cell on a sample cell in
 * the cell colour sub-panel of the cell-attribute window, with the
 * chooser placed beside it.  Colour editing itself (targets, chooser
 * messages, cancel, confirm) is colour.cpp's; this file gives the
 * previews, the masters and setters of both variants, and the start and
 * end of variant 1.
 */
#include "table2.h"
#include "table.h"
#include "t2texts.h"
#include "texts.h"

#include <cstring>

int bf_table2_color_mode;

namespace {

char kFace[] = "#168168168", kBlack[] = "#000000000", kGray[] = "#192192192";

/* variant 1's slots in the working cell, by slot */
char **cell_slot(int slot)
{
    switch (slot) {
    case 0: return &tmp_dtset.col;
    case 1: return &tmp_dtset.vc;
    case 2: return &tmp_dtset.hc;
    case 3: return &tmp_dtset.bcol;
    case 4: return &tmp_dtset.hmdc;
    default: return NULL;
    }
}

char no_colour[] = "#000000000";

/* ---------------------------------------------------------------- */
/* Variant 0: the table's parts                                       */
/* ---------------------------------------------------------------- */

/* The seven parts (fixed corner, top strip, left strip, moving corner,
   moving column headings, moving row headings, data) between (20, 180)
   and (300, 300). */
const int kParts[7][4] = {{20, 180, 40, 20},  {60, 180, 240, 20}, {20, 200, 40, 100},
                          {60, 200, 40, 20},  {100, 200, 200, 20}, {60, 220, 40, 80},
                          {100, 220, 200, 80}};
Ktrect v0_rect[7];
Kttext v0_text[4];
Ktptdt v0_vpts[2] = {{180, 181}, {180, 199}};
Ktptdt v0_hpts[3][2] = {{{21, 260}, {59, 260}}, {{61, 260}, {99, 260}}, {{101, 260}, {299, 260}}};
/* from "表影暗色" to the parts' dark edges, from "表影明色" to their
   light edges, from "スクロ―ルバ―色" to the sample bar */
Ktptdt v0_lead[10] = {{141, 100}, {320, 100}, {320, 100}, {320, 296}, {161, 140},
                      {200, 140}, {200, 140}, {200, 180}, {274, 340}, {274, 315}};
Ktline v0_vrule, v0_hrule[3], v0_leader;
Ktsbar v0_bar[2];
Ktpoit v0_bar_point[2];
Ktobj *v0_list[24];

/* ---------------------------------------------------------------- */
/* Variant 1: a sample cell                                           */
/* ---------------------------------------------------------------- */

char kSample[] = "\xa3\xc1\xa3\xc2\xa3\xc3\xa3\xc4\xa3\xc5";
Ktrect v1_rect;
/* the cell's own rules (right, bottom) first, then the left and top */
Ktptdt v1_rule_pts[4][2] = {{{160, 140}, {160, 200}}, {{40, 200}, {160, 200}},
                            {{40, 140}, {40, 200}},   {{40, 140}, {160, 140}}};
Ktline v1_rule[4];
Kttext v1_text;
Ktptdt v1_diag_pts[2] = {{40, 140}, {160, 200}};
Ktline v1_diag;
Ktptdt v1_lead[10] = {{240, 130}, {134, 170}, {240, 160}, {161, 160}, {240, 210},
                      {150, 201}, {240, 240}, {120, 190}, {240, 270}, {140, 190}};
Ktline v1_leader;
Ktobj *v1_list[12];

void line_init(Ktline *l, int mode, char *col, int pc, Ktptdt *pts, int ptn = 0)
{
    memset(l, 0, sizeof *l);
    l->hed.type = KOLINE;
    l->hed.flag = 1;
    l->mode = mode;
    l->func = GXcopy;
    l->ptn = ptn;
    l->col = col;
    l->pc = pc;
    l->pt = pts;
}

void text_init(Kttext *t, int x, int y, int c, int l, char *text, char *fc, char *bc)
{
    memset(t, 0, sizeof *t);
    t->hed.type = KOTEXT;
    t->hed.flag = 1;
    t->x = x;
    t->y = y;
    t->c = c;
    t->l = l;
    t->fc = fc;
    t->bc = bc;
    t->text = text;
}

Ktobj **table_preview(char **work)
{
    int n = 0;
    for (int a = 0; a < 7; a++) {
        Ktrect *r = &v0_rect[a];
        *r = {{KORECT, 0, 1}, 4, kParts[a][0], kParts[a][1], kParts[a][2], kParts[a][3], 1,
              kFace, work[0], work[1]};
        v0_list[n++] = &r->hed;
    }
    text_init(&v0_text[0], 64, 183, (int)strlen(kT2Fixed), 1, kT2Fixed, kBlack, kFace);
    text_init(&v0_text[1], 104, 203, (int)strlen(kT2Moving), 1, kT2Moving, kBlack, kFace);
    text_init(&v0_text[2], 170, 253, (int)strlen(kT2Data), 1, kT2Data, kBlack, kFace);
    text_init(&v0_text[3], 24, 232, 2, 2, kT2Fixed, kBlack, kFace);
    for (Kttext &t : v0_text)
        v0_list[n++] = &t.hed;
    line_init(&v0_vrule, 1, kBlack, 1, v0_vpts);
    v0_list[n++] = &v0_vrule.hed;
    for (int k = 0; k < 3; k++) {
        line_init(&v0_hrule[k], 1, kBlack, 1, v0_hpts[k], 2);
        v0_list[n++] = &v0_hrule[k].hed;
    }
    line_init(&v0_leader, 1, kBlack, 5, v0_lead);
    v0_list[n++] = &v0_leader.hed;
    v0_bar[0] = {{KOSBAR, 0, 1}, 0, 300, 241, 14, 59, 30, NULL, NULL, NULL, NULL, NULL, 0, NULL};
    v0_bar[1] = {{KOSBAR, 0, 1}, 1, 140, 300, 160, 14, 30, NULL, NULL, NULL, NULL, NULL, 0, NULL};
    for (int k = 0; k < 2; k++) {
        Ktsbar &s = v0_bar[k];
        s.pc = s.bc = work[2];
        s.hc1 = work[0];
        s.hc2 = work[1];
        v0_list[n++] = &s.hed;
        /* the sample bars take no presses: a region without callback
           over each */
        Ktpoit &p = v0_bar_point[k];
        memset(&p, 0, sizeof p);
        p.hed.type = KOPOIT;
        p.hed.flag = 1;
        p.butn = 1792;
        p.x = s.x;
        p.y = s.y;
        p.w = s.w;
        p.h = s.h;
        v0_list[n++] = &p.hed;
    }
    v0_list[n] = NULL;
    return v0_list;
}

Ktobj **cell_preview(char **work)
{
    int n = 0;
    v1_rect = {{KORECT, 0, 1}, 0, 41, 141, 119, 59, 0, work[3], work[3], work[3]};
    v1_list[n++] = &v1_rect.hed;
    for (int k = 0; k < 4; k++) {
        line_init(&v1_rule[k], 1, k == 0 ? work[1] : k == 1 ? work[2] : kBlack, 1,
                  v1_rule_pts[k]);
        v1_list[n++] = &v1_rule[k].hed;
    }
    text_init(&v1_text, 63, 163, (int)strlen(kSample), 1, kSample, work[0], work[3]);
    v1_list[n++] = &v1_text.hed;
    line_init(&v1_diag, 1, work[4], 1, v1_diag_pts);
    v1_list[n++] = &v1_diag.hed;
    line_init(&v1_leader, 1, kBlack, 5, v1_lead);
    v1_list[n++] = &v1_leader.hed;
    v1_list[n] = NULL;
    return v1_list;
}

/* ---------------------------------------------------------------- */
/* The cell colour sub-panel                                          */
/* ---------------------------------------------------------------- */

Ktpanel sub_inf = {3, 0, 370, 800, 390, 0, 0, 0, 0, NULL, NULL, NULL, kGray, kBlack, kGray, 60};
Ktcore *core_sub;       /* the sub-panel while variant 1 runs */
Ktcore *core2_before;   /* the cover the window's opening made */

/* The masters of the variant: the table's colours, or the working
   cell's colour texts. */
void masters_set(int mode)
{
    for (int k = 0; k < 5; k++) {
        if (mode == 1) {
            char *c = *cell_slot(k);
            pe_table2_colour_masters[k] = c ? c : no_colour;
        } else {
            pe_table2_colour_masters[k] = k < 3 ? tb_table2_colour[k] : no_colour;
        }
    }
}

void area_redraw(Ktobj *o)
{
    if (core_table2 && o && o->id)
        TKdisplay(core_table2, 0, o);
}

}  // namespace

/* The colour list: variant 0's targets on slots 1 (bc), 0 (tc) and 2
   (sc); variant 1's on the working cell's col, vc, hc, bcol and hmdc. */
ST_COLOR_INF pe_table2_colours[] = {
    {0, 3, {kT2CDark, kT2CLight, kT2CBar}, {1, 0, 2}, {{61, 90, 80}, {81, 130, 80}, {201, 340, 146}}},
    {1, 5, {kT2bTextCol, kT2bTextVc, kT2bTextHc, kT2bTextBcol, kT2bTextHmdc}, {0, 1, 2, 3, 4},
     {{240, 120, 100}, {240, 150, 100}, {240, 200, 100}, {240, 230, 100}, {240, 260, 100}}},
    {0, 0, {NULL}, {0}},
};
char *pe_table2_colour_masters[5] = {tb_table2_colour[0], tb_table2_colour[1], tb_table2_colour[2],
                                     no_colour, no_colour};

/*
 * pe_table2_colour_variant --
 *      The variant colour editing starts with (bf_table2_color_mode);
 *      the masters become that variant's.  Results: the variant.
 */
int pe_table2_colour_variant(const PE_PANEL *p)
{
    (void)p;
    masters_set(bf_table2_color_mode);
    return bf_table2_color_mode;
}

/* The preview of variant v over the working colours of its slots. */
Ktobj **pe_table2_colour_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    return v == 0 ? table_preview(work) : cell_preview(work);
}

/*
 * pe_table2_colour_setter --
 *      The end of colour editing gives slot's colour: variant 0 to the
 *      table's colours, variant 1 to the working cell through the
 *      colour-string registry (a colour unchanged keeps its text).
 *      Results: 0, or 999 when it could not be taken.
 */
int pe_table2_colour_setter(const PE_PANEL *p, int slot, const char *text)
{
    (void)p;
    if (bf_table2_color_mode != 1)
        return slot < 3 ? (pe_table2_colour(slot, text) == 0 ? 0 : 999) : 0;
    char **field = cell_slot(slot);
    if (!field || !text)
        return 0;
    if (*field ? strcmp(*field, text) == 0 : strcmp(text, no_colour) == 0)
        return 0;
    char *n = NULL;
    if (pr_color_alloc(&n, (char *)text) != 0 || !n)
        return 999;
    if (*field)
        pr_color_free(*field);
    *field = n;
    return 0;
}

/*
 * pe_table2_colour_done --
 *      Colour editing has ended and given its colours: variant 1 ends
 *      in the window (its cover of the main panel stays).  Results: 1
 *      when it was variant 1, else 0.
 */
int pe_table2_colour_done(const PE_PANEL *p)
{
    (void)p;
    if (bf_table2_color_mode != 1)
        return 0;
    pr_table2_color2_kakutei(core_table2, NULL, 5);
    return 1;
}

/*
 * pr_table2_color2_start --
 *      "色設定" of the cell settings area, on release: the area let go,
 *      the cell colour sub-panel opened over it as the overlay of colour
 *      editing with the working cell's colours, the chooser beside it.
 *      Results: 0 (also when the sub-panel or the chooser cannot be
 *      opened: then nothing stays of it).
 */
int pr_table2_color2_start(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    if (event != 5 || fl_color || core_sub || !core_table2 || !core)
        return 0;
    bf_table2_color_mode = 1;
    pe_table2_area_release();
    sub_inf.ww = core_table2->ww;
    sub_inf.wh = core_table2->wh - 370;
    core_sub = TKopen(root, core_table2->kit, &sub_inf);
    if (!core_sub || pr_color_initial() != 0 || !pt_color_entry) {
        if (core_sub)
            TKclose(core_sub);
        core_sub = NULL;
        bf_table2_color_mode = 0;
        masters_set(0);
        return 0;
    }
    TKnotify(core_sub, KMESG, (KTfunc)pr_msg_recv);
    fl_color = 1;
    PE_BUILT *b = pe_table2_panel.built;
    if (b)
        pr_other_button_off(NULL, b->button_list, NULL);
    pr_keyin_off();
    core_color_par = core_table2;
    core2_before = core2;
    core2 = core_sub;
    for (Ktobj **e = pt_color_entry; *e; e++)
        if (((*e)->type & 0xffff) == KOBUTN)
            ((Ktbutn *)*e)->flg = 0;
    /* the chooser belongs to the main panel, whose window its messages
       name; it stands beside the sub-panel */
    int opened = pr_color_panel_open(root, core->kit, core_table2->wx + 420, core_table2->wy + 390,
                                     BM_COLOR, BM_CP_OPEN, BM_COLOR_CLOSE);
    pr_color_entry(core_sub);
    pr_color_reset();
    TKentry(core_sub, 1, pt_color_entry);
    if (opened != 0) {
        pr_color_end(core);
        return 0;
    }
    fl_set_type_new = 6;
    fl_table2_seru_clic = 0;
    return 0;
}

/*
 * pr_table2_color2_kakutei --
 *      The end of variant 1, after the working cell took the colours and
 *      the sub-panel closed: "セル属性" on again, the area has the keys,
 *      refilled when a cell was clicked meanwhile; the next colour
 *      editing of the main panel is variant 0.  Results: 0.
 */
int pr_table2_color2_kakutei(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    (void)event;
    core_sub = NULL;
    core2 = core2_before;
    core2_before = NULL;
    Ktbutn *attr = pe_table2_area_button(T2B_ATTR);
    if (attr) {
        attr->flg = 1;
        area_redraw(&attr->hed);
    }
    if (fl_set_type_new == 6)
        fl_set_type_new = 1;
    if (fl_table2_seru_clic) {
        fl_table2_seru_clic = 0;
        pr_table2_seru_disp();
    }
    bf_table2_color_mode = 0;
    masters_set(0);
    return 0;
}

/*
 * pe_table2_colour_click --
 *      A cell clicked while the cell colour sub-panel is open (the
 *      working cell is now that cell's copy): the colour editing is
 *      cancelled, so that the sample shows the new cell's colours.
 *      Results: 0.
 */
int pe_table2_colour_click(void)
{
    if (!fl_color || bf_table2_color_mode != 1)
        return 0;
    fl_table2_seru_clic = 1;
    masters_set(1);
    return pr_color_cancel(core);
}

Ktcore *pe_table2_colour_core(void) { return core_sub; }
