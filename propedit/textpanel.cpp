/*
 * textpanel.cpp - the text panel: a descriptor for the panel engine with
 * the hooks of what is particular to texts: the content buffer sized from
 * columns and lines (in 64 bits, bounded by the record library's area),
 * its display, the "表示内容" button that hands the buffer to the text
 * entry sub-window, the mode's sample and the register that replaces the
 * stored text with a new copy.
 */
#include "ppanels.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

Kttext bf_text;
char *bf_text_disp_str;

ST_DEFINE tb_text_mode_str[] = {{kOverlay, 0}, {kOverwrite, 1}, {kReverse, 2}, {NULL, 0}};

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192";
char empty_text[2];
int bf_text_size;

enum { T_CONTENT, T_MODE, T_FONT, T_X, T_Y, T_C, T_L, T_COLOUR, T_LABEL };

constexpr ST_KEYIN_CHK CHK_COLS = {7, 0, NULL, 0, 1, 0x0100};
constexpr ST_KEYIN_CHK CHK_LINES = {7, 0, NULL, 0, 1, 0x0101};

const PE_ROW text_rows[] = {
    PE_BTN(kContent, 20, 60, 150),
    PE_CHO(kTextMode, 80, 82, 0, 0),
    PE_CHO(kFontKind, 100, 102, 1, 0),
    PE_INT(kPosX, 20, 120, 75, 214, 122, PE_CHK_INT, 1, Kttext, x),
    PE_INT(kPosY, 95, 120, 75, 256, 122, PE_CHK_INT, 1, Kttext, y),
    PE_INT(kColumns, 20, 140, 75, 289, 176, CHK_COLS, 0, Kttext, c),
    PE_INT(kLines, 95, 140, 75, 408, 149, CHK_LINES, 0, Kttext, l),
    {kColourSel, 20, 160, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_LBL(200, 202),
};

const PE_MENU text_menus[] = {
    {tb_text_mode_str, (int)offsetof(Kttext, mode), 20, 80, 380, 20},
    {tb_text_font_menu_str, (int)offsetof(Kttext, font), 20, 100, 380, 20},
};

int content_point(Ktcore *c, int x, int y, int type, Ktpoit *poit);

Ktpoit content_area = {{KOPOIT, 0, 1}, 256, 200, 60, 256, 20, 0, content_point, NULL};
/* the sample text first: colour editing previews and commits on it */
Ktobj *text_extra[] = {&tb_text_text.hed, &tb_text_box.hed, &tb_text_disp.hed,
                       &content_area.hed, NULL};

/* Colour targets by mode: the reverse mode edits the background as the
   text colour; a fourth variant maps like mode 1. */
const ST_COLOR_INF text_colours[] = {
    {0, 1, {kTextColour}, {0}},
    {1, 2, {kTextColour, kBackColour}, {0, 1}},
    {2, 2, {kTextColour, kBackColour}, {1, 0}},
    {3, 2, {kTextColour, kBackColour}, {0, 1}},
    {0, 0, {NULL}, {0}},
};
const int text_colour_fields[] = {(int)offsetof(Kttext, fc), (int)offsetof(Kttext, bc)};

void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

/* Bytes the buffer of c columns and l lines needs, in 64 bits. */
long long area_of(long long c, long long l) { return c * l * 2 + 1; }

/* The sample box follows the mode: mode 1 filled with the background,
   mode 2 with the text colour, mode 0 not filled. */
void sample_look(int mode)
{
    tb_text_text.mode = mode;
    tb_text_box.mode = mode == 0 ? 1 : 2;
    tb_text_box.c1 = mode == 2 ? tb_text_text.fc : tb_text_text.bc;
    redraw(&tb_text_box);
    redraw(&tb_text_text);
}

void display_size(long long c, long long l)
{
    long long n = c * l;
    tb_text_disp.c = n < 32 ? (int)(n < 1 ? 1 : n) : 32;
}

int text_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_TEXT *r = (ST_FIL_TEXT *)rec;
    const char *stored = r->text.text ? r->text.text : "";
    long long len = (long long)strlen(stored);
    long long size = area_of(r->text.c, r->text.l) - 1;
    if (size < len || size + 1 > BRVX_AREA_MAX)
        size = len;  /* the register refuses such sizes; nothing large is made */
    char *buf = (char *)calloc((size_t)size + 1, 1);
    if (buf) {
        memcpy(buf, stored, (size_t)len);
        free(bf_text_disp_str);
        bf_text_disp_str = buf;
        bf_text_size = (int)size + 1;
    }
    tb_text_disp.text = bf_text_disp_str ? bf_text_disp_str : empty_text;
    display_size(r->text.c, r->text.l);
    tb_text_text.fc = r->text.fc ? r->text.fc : kBlack;
    tb_text_text.bc = r->text.bc ? r->text.bc : kWhite;
    sample_look(r->text.mode);
    redraw(&tb_text_disp);
    return 0;
}

int text_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0)
        sample_look(value);
    else
        redraw(&tb_text_disp);
    return 0;
}

/* The size the columns and lines fields give, refused past the area. */
int size_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    long long c = strtoll(b->texts[T_C], NULL, 10), l = strtoll(b->texts[T_L], NULL, 10);
    if (c >= 1 && l >= 1 && c <= 9999 && l <= 9999 && area_of(c, l) <= BRVX_AREA_MAX)
        return 0;
    if (c < 1 || l < 1)
        return 0;  /* the check rows refuse these */
    return pe_row_refuse(b, T_C, bf_error_msg1);
}

/* Register: a new copy of the buffer replaces the stored text, made
   before the old one is freed (a failed copy leaves the record). */
int text_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_TEXT *r = (ST_FIL_TEXT *)rec;
    const char *now = bf_text_disp_str ? bf_text_disp_str : "";
    char *copy = strdup(now);
    if (!copy)
        return 999;
    Ktobj hed = r->text.hed;
    char *old = r->text.text;
    memcpy(&r->text, p->work, sizeof(Kttext));
    r->text.hed = hed;
    r->text.text = copy;
    if (old != copy)
        free(old);
    return pr_text_write(fp, &r->text, rec->label) == 0 ? 0 : 999;
}

int text_press(const PE_PANEL *p, int row)
{
    if (row != T_CONTENT)
        return -2;
    PE_BUILT *b = p->built;
    pr_text_on1();
    b->buttons[T_CONTENT].flg = 0;
    redraw(&b->buttons[T_CONTENT]);
    return 0;
}

int content_point(Ktcore *c, int x, int y, int type, Ktpoit *poit)
{
    (void)c;
    (void)x;
    (void)y;
    (void)poit;
    if (type != 4 || fl_edit_mode != KOTEXT)
        return -1;
    pr_text_on1();
    return 0;
}

int text_write(FILE *fp, void *obj, char *label) { return pr_text_write(fp, (Kttext *)obj, label); }

}  // namespace

Ktrect tb_text_box = {{KORECT, 0, 1}, 1, 200, 140, 200, 32, 1, kWhite, kBlack, kBlack};
Kttext tb_text_text = {{KOTEXT, 0, 1}, 0, 268, 148, 8, 1, kBlack, kWhite, 0, kTextSample};
Kttext tb_text_disp = {{KOTEXT, 0, 1}, 1, 200, 60, 32, 1, kBlack, kGray, 0, empty_text};

/*
 * pr_text_on1 --
 *      "表示内容": the columns and lines fields are clamped to 1..9999
 *      and written back, key entry ends and the text entry sub-window
 *      opens on the buffer with that size.  Results: 0, or -1 when the
 *      size passes the record library's area (refused on the columns
 *      field) or the sub-window could not be opened.
 */
int pr_text_on1(void)
{
    const PE_PANEL *p = &pe_text_panel;
    PE_BUILT *b = p->built;
    if (!b)
        return -1;
    long long v[2];
    for (int k = 0; k < 2; k++) {
        char *t = b->texts[k == 0 ? T_C : T_L];
        long long n = strtoll(t, NULL, 10);
        v[k] = n > 9998 ? 9999 : n < 1 ? 1 : n;
        snprintf(t, 128, "%lld", v[k]);
        redraw(b->keyin_list[k == 0 ? T_C : T_L]);
    }
    pr_other_button_off(core, b->button_list, NULL);
    pr_keyin_off();
    if (area_of(v[0], v[1]) > BRVX_AREA_MAX)
        return size_check(p);
    display_size(v[0], v[1]);
    int r = -1;
    if (core)
        r = pr_text_set(core, (int)v[0], (int)v[1], 0, 0, &bf_text_disp_str, &tb_text_disp);
    pt_keyin = NULL;
    pt_keyin_button = NULL;
    return r;
}

static int text_check(const PE_PANEL *p) { return size_check(p); }

/* The box's fill follows the colours colour editing gave the sample
   text (which now points at new texts). */
static int text_colour_done(const PE_PANEL *p)
{
    (void)p;
    sample_look(tb_text_text.mode);
    return 0;
}

static int text_ready(const PE_PANEL *p)
{
    pe_text_panel.colour_done = text_colour_done;
    return pe_ppanels_ready(p);
}

PE_PANEL pe_text_panel = {KOTEXT, "text", text_rows, (int)(sizeof text_rows / sizeof text_rows[0]),
                          text_menus, 2, text_colours, (int)sizeof(Kttext),
                          (int)offsetof(ST_FIL_TEXT, text), (int)offsetof(ST_FIL_TEXT, fc), 2,
                          &bf_text, text_extra, text_write, text_show, text_press, text_choice,
                          text_check, NULL, text_store, text_ready, text_colour_fields,
                          NULL};

int pr_text_inf_disp(char *label) { return pe_inf_disp(&pe_text_panel, label); }
int pr_text_inf_clear(Ktcore *c)
{
    (void)c;
    tb_text_text.text = kTextSample;
    return pe_inf_clear(&pe_text_panel);
}
int pr_text_reentry(char *label, FILE *fp) { return pe_reentry(&pe_text_panel, label, fp); }
