/*
 * rect.cpp - the rectangle and arc panels: their descriptors and the
 * hooks for what the engine does not do itself (the rectangle's frame
 * width, which means nothing in mode 0; the arc's angle checks; the
 * samples).
 */
#include "propedit.h"
#include "texts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Describes the rectangle and arc panels to the panel engine as tables of rows, menus and colour
// sets, with hooks for what is special to each shape. Both descriptors, pe_rect_panel and
// pe_arc_panel, point at the object being edited (bf_rect or bf_arc), and the pr_ functions at the
// end hand them to the engine. The show hooks copy the edited object's look into a sample, and the
// choice hooks change that sample as a menu value is picked. The hooks reach fields, texts and
// buttons through the descriptor's built pointer, so the panel must have been built before they
// run.
Ktrect bf_rect;
Ktarc bf_arc;

// The number beside a text is the mode value that the hooks receive and that rect_colours is keyed
// by; a NULL text ends the list.
ST_DEFINE tb_rect_mode_str[] = {{kFill, 0}, {kFrame, 1}, {kFrameFill, 2}, {kShadowFill, 3},
                                {kUpButton, 4}, {kDownButton, 5}, {NULL, 0}};
ST_DEFINE tb_arc_mode_str[] = {{kFill, 0}, {kFrame, 1}, {kFrameFill, 2}, {NULL, 0}};
ST_DEFINE tb_arc_type_str[] = {{kChord, 0}, {kPie, 1}, {NULL, 0}};

// These own no storage: pe_rect_arc_bind points them into the arrays the engine built, and they
// stay null until then.
Ktbutn **tb_rect_button, **tb_arc_button;
Ktobj **tb_rect_keyin, **tb_arc_keyin;
int *tb_rect_flg, *tb_arc_flg, *tb_rect_default, *tb_arc_default;
ST_KEYIN_CHK *tb_rect_check, *tb_arc_check;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000";

// Row numbers, which must keep the order of rect_rows and arc_rows because the hooks index the
// built arrays with them: R_WH is 1, the second row of rect_rows.
enum { R_MODE, R_WH, R_X, R_Y, R_W, R_H, R_COLOUR, R_LABEL };
enum { A_MODE, A_TYPE, A_X, A_Y, A_W, A_H, A_COLOUR, A_AS, A_AE, A_LABEL };

// A typed number row tied to its struct member by byte offset, which lets one row format serve
// both Ktrect and Ktarc.
#define INT_ROW(text, bx, by, bw, fx, fy, chk, def, obj, member)                                  \
    {text, bx, by, bw, PE_F_KEYIN, fx, fy, 4, 0, chk, def, (int)offsetof(obj, member), -1}
constexpr ST_KEYIN_CHK CHK_INT = {0, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK CHK_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK CHK_MIN1 = {7, 0, NULL, 0, 1, 0x0005};
// The 360 here is separate from the limit tested in arc_check, so a change of range has to be made
// in both places.
constexpr ST_KEYIN_CHK CHK_START = {8, 0, NULL, 360, 0, 0x0600};
constexpr ST_KEYIN_CHK CHK_ANGLE = {8, 0, NULL, 360, 0, 0x0601};
constexpr ST_KEYIN_CHK CHK_LABEL = {4, 0, NULL, 0, 0, 0};
constexpr ST_KEYIN_CHK NO_CHK = {-1, 0, NULL, 0, 0, 0};

const PE_ROW rect_rows[] = {
    {kRectMode, 20, 60, 150, PE_F_CHOICE, 200, 62, 24, -1, NO_CHK, 1, -1, 0},
    INT_ROW(kFrameWidth, 20, 120, 150, 420, 162, CHK_MIN0, 0, Ktrect, wh),
    INT_ROW(kPosX, 20, 80, 75, 214, 82, CHK_INT, 1, Ktrect, x),
    INT_ROW(kPosY, 95, 80, 75, 256, 82, CHK_INT, 1, Ktrect, y),
    INT_ROW(kWidth, 20, 100, 75, 286, 183, CHK_MIN1, 1, Ktrect, w),
    INT_ROW(kHeight, 95, 100, 75, 414, 118, CHK_MIN1, 1, Ktrect, h),
    {kRectColour, 20, 140, 150, PE_F_COLOR, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    {kLabelName, 20, 200, 150, PE_F_LABEL, 200, 202, 32, 4, CHK_LABEL, 0, -1, -1},
};

const PE_MENU rect_menus[] = {
    {tb_rect_mode_str, (int)offsetof(Ktrect, mode), 20, 60, 380, 20},
};

// Each entry gives a mode, the number of colours it uses, their labels and the slot of each label;
// a count of 0 ends the table. Slots index rect_colour_fields, so slot 1 is c2. Mode 5 lists the
// dark edge before the light one but with slots 0, 2, 1, so each edge colour keeps the slot it has
// in mode 4.
const ST_COLOR_INF rect_colours[] = {
    {0, 1, {kFillColour}, {0}},
    {1, 1, {kFrameColour}, {1}},
    {2, 2, {kPanelColour, kFrameColour}, {0, 1}},
    {3, 3, {kPanelColour, kFrameColour, kShadowColour}, {0, 1, 2}},
    {4, 3, {kPanelColour, kLightEdge, kDarkEdge}, {0, 1, 2}},
    {5, 3, {kPanelColour, kDarkEdge, kLightEdge}, {0, 2, 1}},
    {0, 0, {NULL}, {0}},
};

const PE_ROW arc_rows[] = {
    {kArcMode, 20, 60, 150, PE_F_CHOICE, 200, 62, 24, -1, NO_CHK, 1, -1, 0},
    {kFillType, 20, 80, 150, PE_F_CHOICE, 200, 82, 24, -1, NO_CHK, 0, -1, 1},
    INT_ROW(kPosX, 20, 100, 75, 214, 102, CHK_INT, 1, Ktarc, x),
    INT_ROW(kPosY, 95, 100, 75, 256, 102, CHK_INT, 1, Ktarc, y),
    INT_ROW(kWidth, 20, 120, 75, 285, 233, CHK_MIN1, 1, Ktarc, w),
    INT_ROW(kHeight, 95, 120, 75, 418, 163, CHK_MIN1, 1, Ktarc, h),
    {kColourSel, 20, 140, 150, PE_F_COLOR, 0, 0, 0, -1, NO_CHK, 0, -1, -1},
    INT_ROW(kStartAngle, 20, 260, 150, 200, 262, CHK_START, 0, Ktarc, as),
    INT_ROW(kAngle, 20, 280, 150, 200, 282, CHK_ANGLE, 0, Ktarc, ae),
    {kLabelName, 20, 300, 150, PE_F_LABEL, 200, 302, 32, 4, CHK_LABEL, 0, -1, -1},
};

// The order matters: arc_choice takes menu 0 as the mode and any other number as the fill type.
const PE_MENU arc_menus[] = {
    {tb_arc_mode_str, (int)offsetof(Ktarc, mode), 20, 60, 380, 20},
    {tb_arc_type_str, (int)offsetof(Ktarc, type), 20, 80, 380, 20},
};

const ST_COLOR_INF arc_colours[] = {
    {0, 1, {kFillColour}, {0}},
    {1, 1, {kFrameColour}, {1}},
    {2, 2, {kFillColour, kFrameColour}, {0, 1}},
    {0, 0, {NULL}, {0}},
};

/* The colour pointers of the objects, by slot. */
const int rect_colour_fields[] = {(int)offsetof(Ktrect, c1), (int)offsetof(Ktrect, c2),
                                  (int)offsetof(Ktrect, c3)};
const int arc_colour_fields[] = {(int)offsetof(Ktarc, c1), (int)offsetof(Ktarc, c2)};

/* The samples. */
Ktrect tb_rect_rect = {{KORECT, 0, 1}, 2, 200, 100, 200, 50, 10, kGray, kBlack, kBlack};
Ktarc tb_arc_arc = {{KOARC, 0, 1}, 2, 0, 201, 121, 198, 98, 0, 360, kGray, kBlack};
Ktobj *rect_extra[] = {&tb_rect_rect.hed, NULL};
Ktobj *arc_extra[] = {&tb_arc_arc.hed, NULL};

// An object with id 0 counts as not displayed and is skipped, so the hooks may call this whether
// or not their sample is on the screen.
void redraw(Ktobj *obj)
{
    if (core && obj && obj->id)
        TKdisplay(core, 0, obj);
}

/* The frame-width field exists outside mode 0 only. */
void frame_field(const PE_PANEL *p, bool on)
{
    PE_BUILT *b = p->built;
    Ktitext *f = &b->fields[R_WH];
    // Set before the early return, so that the row's kind follows the mode even while this panel
    // is not the one shown.
    b->kind[R_WH] = on ? 0 : -1;
    if (!core || !fl_edit_mode_is(p->type))
        return;
    // The id tests make repeated calls harmless: going from mode 1 to mode 2 finds the field
    // already entered and does nothing.
    if (on && !f->hed.id)
        TKentry(core, 0, f);
    else if (!on && f->hed.id)
        TKdelete(core, 0, f);
}

int rect_show(const PE_PANEL *p, ST_FIL *rec)
{
    PE_BUILT *b = p->built;
    tb_rect_rect.mode = bf_rect.mode;
    // The sample is drawn with a fixed width of 10, or 0 in mode 0, and not with the width of the
    // edited object.
    tb_rect_rect.wh = bf_rect.mode == 0 ? 0 : 10;
    // A colour pointer that is null in the edited object falls back to a default, so the sample
    // has a colour in every slot.
    tb_rect_rect.c1 = bf_rect.c1 ? bf_rect.c1 : kGray;
    tb_rect_rect.c2 = bf_rect.c2 ? bf_rect.c2 : kBlack;
    tb_rect_rect.c3 = bf_rect.c3 ? bf_rect.c3 : kBlack;
    (void)rec;
    // Keeps the width text just shown, so that rect_choice can bring it back after a change to
    // mode 0 and out again.
    snprintf(b->saved[R_WH], 128, "%s", b->texts[R_WH]);
    frame_field(p, bf_rect.mode != 0);
    redraw(&tb_rect_rect.hed);
    return 0;
}

int rect_press(const PE_PANEL *p, int row)
{
    // Only a press on the width row in mode 0 is dealt with here, giving 0; -2 reports that the
    // hook did nothing.
    if (row != R_WH || bf_rect.mode != 0)
        return -2;
    pr_err_message(core, NULL, bf_error_msg9);
    Ktbutn *b = &p->built->buttons[R_WH];
    // Takes back the button's pressed state, since there is no width field to type into in this
    // mode.
    b->flg = 0;
    redraw(&b->hed);
    pr_keyin_off();
    return 0;
}

// Changes the sample and the width field only; the edited object's own mode is located by the
// offset in rect_menus. With width "5" in mode 1, choosing 0 saves "5" and empties the text, and
// choosing 3 then finds the text empty and copies "5" back.
int rect_choice(const PE_PANEL *p, int menu, int value)
{
    (void)menu;
    PE_BUILT *b = p->built;
    tb_rect_rect.mode = value;
    if (value != 0) {
        // A text that is not empty is left alone, so a width typed in mode 1 survives a change to
        // mode 2.
        if (!b->texts[R_WH][0])
            snprintf(b->texts[R_WH], 128, "%s", b->saved[R_WH]);
        tb_rect_rect.wh = 10;
        frame_field(p, true);
        redraw(&b->fields[R_WH].hed);
    } else {
        frame_field(p, false);
        // Choosing mode 0 twice finds the text already empty, and this test keeps the saved width
        // from being overwritten with nothing.
        if (b->texts[R_WH][0])
            snprintf(b->saved[R_WH], 128, "%s", b->texts[R_WH]);
        b->texts[R_WH][0] = '\0';
        tb_rect_rect.wh = 0;
    }
    redraw(&tb_rect_rect.hed);
    return 0;
}

int rect_write(FILE *fp, void *obj, char *label) { return pr_rect_write(fp, (Ktrect *)obj, label); }

int arc_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    (void)rec;
    tb_arc_arc.mode = bf_arc.mode;
    tb_arc_arc.type = bf_arc.type;
    // Unlike the rectangle's width, the angles are taken from the edited object, so the sample
    // shows its real opening.
    tb_arc_arc.as = bf_arc.as;
    tb_arc_arc.ae = bf_arc.ae;
    tb_arc_arc.c1 = bf_arc.c1 ? bf_arc.c1 : kGray;
    tb_arc_arc.c2 = bf_arc.c2 ? bf_arc.c2 : kBlack;
    redraw(&tb_arc_arc.hed);
    return 0;
}

int arc_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0)
        tb_arc_arc.mode = value;
    else
        tb_arc_arc.type = value;
    redraw(&tb_arc_arc.hed);
    return 0;
}

/* The angles again before a register: each 0 to 360. */
int arc_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    const struct {
        int row;
        char *msg;
    } angles[] = {{A_AS, bf_error_msg7}, {A_AE, bf_error_msg8}};
    // The start angle is tested first and the loop returns at the first failure, so two bad angles
    // give one message, for the start.
    for (auto &a : angles) {
        // An empty text reads as 0 and passes; 360 passes too, while -1 and 361 are refused.
        long v = strtol(b->texts[a.row], NULL, 10);
        if (v < 0 || v > 360) {
            pr_err_message(core, NULL, a.msg);
            Ktbutn *button = &b->buttons[a.row];
            // The other buttons go off before this one is set, leaving the failing row as the
            // single selected one; pt_keyin_button and pt_keyin then follow it, so that typing
            // goes to the field to be corrected.
            pr_other_button_off(core, b->button_list, button);
            button->flg = 1;
            redraw(&button->hed);
            pt_keyin_button = button;
            pt_keyin = b->keyin_list[a.row];
            if (core && pt_keyin->id)
                TKkeysw(core, pt_keyin, 1, 0, 0);
            return -1;
        }
    }
    return 0;
}

int arc_write(FILE *fp, void *obj, char *label) { return pr_arc_write(fp, (Ktarc *)obj, label); }

}  // namespace

bool fl_edit_mode_is(int type) { return fl_edit_mode == type; }

// The initialisers go by position, so a NULL must hold the place of each hook not supplied. The 1
// and the 3 are the lengths of rect_menus and rect_colour_fields and must change with them.
PE_PANEL pe_rect_panel = {
    KORECT, "rect", rect_rows, (int)(sizeof rect_rows / sizeof rect_rows[0]), rect_menus, 1,
    rect_colours, (int)sizeof(Ktrect), (int)offsetof(ST_FIL_RECT, rect),
    (int)offsetof(ST_FIL_RECT, c1), 3, &bf_rect,
    rect_extra, rect_write, rect_show, rect_press, rect_choice, NULL, NULL, NULL, NULL,
    rect_colour_fields, NULL};

// There is no press hook, as no arc row depends on the mode; arc_check stands where the rectangle
// has NULL.
PE_PANEL pe_arc_panel = {
    KOARC, "arc", arc_rows, (int)(sizeof arc_rows / sizeof arc_rows[0]), arc_menus, 2,
    arc_colours, (int)sizeof(Ktarc), (int)offsetof(ST_FIL_ARC, arc),
    (int)offsetof(ST_FIL_ARC, c1), 2, &bf_arc, arc_extra,
    arc_write, arc_show, NULL, arc_choice, arc_check, NULL, NULL, NULL, arc_colour_fields, NULL};

/* The named tables of the two panels, as views of what the engine built. */
void pe_rect_arc_bind(void)
{
    // A panel not built yet is skipped and its pointers keep their values, so this has to run
    // again after a later build. The names share the engine's memory: a write through tb_rect_flg
    // changes the kind array that frame_field sets.
    for (const PE_PANEL *p : {&pe_rect_panel, &pe_arc_panel}) {
        PE_BUILT *b = p->built;
        if (!b)
            continue;
        bool rect = p == &pe_rect_panel;
        (rect ? tb_rect_button : tb_arc_button) = b->button_list;
        (rect ? tb_rect_keyin : tb_arc_keyin) = b->keyin_list;
        (rect ? tb_rect_flg : tb_arc_flg) = b->kind;
        (rect ? tb_rect_default : tb_arc_default) = b->def;
        (rect ? tb_rect_check : tb_arc_check) = b->check;
    }
}

int pr_rect_inf_disp(char *label) { return pe_inf_disp(&pe_rect_panel, label); }
int pr_rect_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_rect_panel);
}
int pr_rect_reentry(char *label, FILE *fp) { return pe_reentry(&pe_rect_panel, label, fp); }
int pr_arc_inf_disp(char *label) { return pe_inf_disp(&pe_arc_panel, label); }
int pr_arc_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_arc_panel);
}
int pr_arc_reentry(char *label, FILE *fp) { return pe_reentry(&pe_arc_panel, label, fp); }
