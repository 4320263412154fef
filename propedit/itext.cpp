/*
 * itext.cpp - the item-text panel: a descriptor for the panel engine and
 * the hooks of its sample (a rectangle, the caption and an underline
 * coloured by the input mode) and of its colour editing.
 */
#include "dpanels.h"

#include <cstdlib>
#include <cstring>

Ktitext bf_itext;
ST_DEFINE tb_itext_mode_str[] = {{kNoFrame, 0}, {kWithFrame, 1}, {kdUnderline, 2}, {NULL, 0}};

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192";

enum { IT_MODE, IT_X, IT_Y, IT_C, IT_L, IT_FONT, IT_COLOUR, IT_ID, IT_CALLB, IT_CALLE,
       IT_LABEL };

const PE_ROW itext_rows[] = {
    PE_CHO(kInputMode, 60, 62, 0, 1),
    PE_INT(kPosX, 20, 100, 75, 214, 102, PE_CHK_INT, 1, Ktitext, x),
    PE_INT(kPosY, 95, 100, 75, 256, 102, PE_CHK_INT, 1, Ktitext, y),
    PE_INT(kColumns, 20, 120, 75, 283, 184, PE_CHK_MIN1, 1, Ktitext, c),
    PE_INT(kLines, 95, 120, 75, 397, 142, PE_CHK_MIN1, 1, Ktitext, l),
    PE_CHO(kFontKind, 80, 82, 1, 0),
    {kColourSel, 20, 160, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_TXT(kInputId, 200, 200, 202, 32, -1, PE_CHK_ANY, ST_FIL_ITEXT, id, Ktitext, id),
    PE_TXT(kCallStart, 220, 200, 222, 32, 5, PE_CHK_CALL, ST_FIL_ITEXT, callb, Ktitext, subb),
    PE_TXT(kCallEnd, 240, 200, 242, 32, 5, PE_CHK_CALL, ST_FIL_ITEXT, calle, Ktitext, sube),
    PE_LBL(260, 262),
};

const PE_MENU itext_menus[] = {
    {tb_itext_mode_str, (int)offsetof(Ktitext, mode), 20, 60, 380, 20},
    {tb_text_font_menu_str, (int)offsetof(Ktitext, font), 20, 80, 380, 20, tb_font_menu_str},
};

XPoint under_pts[2] = {{231, 160}, {359, 160}};
Kttext paren = {{KOTEXT, 0, 1}, 0, 200, 102, 14, 1, kBlack, kGray, 0, kdItextParen};
/* the caption first: colour editing previews and commits on it */
Ktobj *itext_extra[] = {&tb_itext_input.hed, &tb_itext_rect.hed, &tb_itext_under.hed,
                        &paren.hed, NULL};

const ST_COLOR_INF itext_colours[] = {
    {0, 2, {kdShowColour, kBackColour}, {0, 1}},
    {1, 2, {kdShowColour, kBackColour}, {0, 1}},
    {2, 2, {kdShowColour, kBackColour}, {0, 1}},
    {0, 0, {NULL}, {0}},
};
const int itext_colour_fields[] = {(int)offsetof(Kttext, fc), (int)offsetof(Kttext, bc)};

void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

/*
 * sample_look --
 *      Colour the sample by mode: the fill is the background; the frame
 *      takes the text colour in mode 1, the underline in mode 2, and
 *      both take the background otherwise.  The caption comes last, over
 *      the rectangle.
 */
void sample_look(int mode)
{
    char *fc = tb_itext_input.fc, *bc = tb_itext_input.bc;
    tb_itext_rect.c1 = bc;
    tb_itext_rect.c2 = tb_itext_rect.c3 = mode == 1 ? fc : bc;
    tb_itext_under.col = mode == 2 ? fc : bc;
    redraw(&tb_itext_rect);
    redraw(&tb_itext_under);
    redraw(&tb_itext_input);
}

int itext_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_ITEXT *r = (ST_FIL_ITEXT *)rec;
    tb_itext_input.fc = r->itext.fc ? r->itext.fc : kBlack;
    tb_itext_input.bc = r->itext.bc ? r->itext.bc : kWhite;
    sample_look(r->itext.mode);
    return 0;
}

int itext_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0)
        sample_look(value);
    return 0;
}

/* Colour editing ends: the caption takes the colour, the rectangle and
   underline follow the mode. */
int itext_setter(const PE_PANEL *p, int slot, const char *text)
{
    char **master = (char **)((char *)p->extra[0] + p->colour_fields[slot]);
    int r = pr_color_alloc(master, (char *)text);
    sample_look(bf_itext.mode);
    return r;
}

int itext_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_ITEXT *r = (ST_FIL_ITEXT *)((char *)obj - offsetof(ST_FIL_ITEXT, itext));
    return pr_itext_write(fp, (Ktitext *)obj, label, r->id, r->callb, r->calle);
}

}  // namespace

Ktrect tb_itext_rect = {{KORECT, 0, 1}, 2, 200, 120, 190, 60, 1, kWhite, kWhite, kWhite};
/* The caption is the colour sample, which colour editing copies at the
   size of the panel's object: its storage has room for an item text. */
union Caption {
    Kttext text;
    Ktitext room;
};
Caption caption = {{{KOTEXT, 0, 1}, 0, 231, 142, 8, 1, kBlack, kWhite, 1, kInputSample}};
Kttext &tb_itext_input = caption.text;
Ktline tb_itext_under = {{KOLINE, 0, 1}, 0, GXcopy, 0, 0, kWhite, 2, under_pts};

PE_PANEL pe_itext_panel = {KOITEXT, "itext", itext_rows,
                           (int)(sizeof itext_rows / sizeof itext_rows[0]), itext_menus, 2,
                           itext_colours, (int)sizeof(Ktitext),
                           (int)offsetof(ST_FIL_ITEXT, itext), (int)offsetof(ST_FIL_ITEXT, fc), 2,
                           &bf_itext, itext_extra, itext_write, itext_show, NULL, itext_choice,
                           NULL, NULL, NULL, NULL, itext_colour_fields, NULL, nullptr, nullptr,
                           itext_setter};

int pr_itext_inf_disp(char *label) { return pe_inf_disp(&pe_itext_panel, label); }
int pr_itext_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_itext_panel);
}
int pr_itext_reentry(char *label, FILE *fp) { return pe_reentry(&pe_itext_panel, label, fp); }
