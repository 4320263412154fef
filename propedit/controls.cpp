/*
 * controls.cpp - the panels of the simple controls: button, scroll bar,
 * input, pointer area, move area and canvas.  Each is a descriptor for
 * the panel engine plus the hooks of what is particular to it: the
 * button's momentary rule for its release callback, the scroll bar's
 * three menus on the bits of its mode with the live sample, the mask
 * menus of the two areas, the canvas's scroll-bar switch.
 */
#include "ppanels.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Supplies six control panels to the panel engine as data: row tables, menus, colour targets and
// sample objects, gathered into one PE_PANEL descriptor per control. Each panel edits its own bf_
// work object, and the hooks named in the descriptor step in where a control needs more than the
// tables can say. Show hooks bring the live sample into line with a record, choice hooks fold a
// menu pick into the work object or the sample, and write hooks go from the object back to its
// enclosing record for the strings. The ready hooks run on a built panel and publish its arrays
// under the tb_ names. The pr_ functions at the end pass a fixed descriptor to the engine.
Ktbutn bf_button;
Ktsbar bf_sbar;
Ktinput bf_input;
Ktpoit bf_poit;
Ktmove bf_move;
Ktcanv bf_canv;
// State of the canvas's scroll-bar switch, 0 or 1. pr_canv_scroll_set stores it and canv_write
// copies it into the object, so a switch change does not touch bf_canv.mode before writing.
int bf_scroll_mode;

// Text and value pairs closed by a NULL text. The second number is the font value itself and not
// the item position: the third item gives 4, and the two data sources have negative values.
ST_DEFINE tb_font_menu_str[] = {{kSmall, 0}, {kMiddle, 2}, {kLarge, 4}, {kFileData, -2},
                           {kMemoryData, -1}, {NULL, 0}};
ST_DEFINE tb_text_font_menu_str[] = {{kSmall, 0}, {kMiddle, 2}, {kLarge, 4}, {NULL, 0}};
ST_DEFINE tb_button_mode_str[] = {{kMomentary, 0}, {kAlternate, 1}, {NULL, 0}};
// This table and the next two name the same mode value from three sides: bit 0 is the orientation,
// bit 1 the start of the call, bit 4 the buttons. That gives the eight values 0 to 3 and 16 to 19.
// Mode 18 is 16 + 2, so it reads vertical, with buttons, on release.
ST_DEFINE tb_sbar_mode_str[] = {{kVertical, 0}, {kHorizontal, 1}, {kVertical, 2},
                                {kHorizontal, 3}, {kVertical, 16}, {kHorizontal, 17},
                                {kVertical, 18}, {kHorizontal, 19}, {NULL, 0}};
ST_DEFINE tb_sbar_bmode_str[] = {{kNoButtons, 0}, {kNoButtons, 1}, {kNoButtons, 2},
                                 {kNoButtons, 3}, {kWithButtons, 16}, {kWithButtons, 17},
                                 {kWithButtons, 18}, {kWithButtons, 19}, {NULL, 0}};
ST_DEFINE tb_sbar_kmode_str[] = {{kOnMove, 0}, {kOnMove, 1}, {kOnRelease, 2}, {kOnRelease, 3},
                                 {kOnMove, 16}, {kOnMove, 17}, {kOnRelease, 18},
                                 {kOnRelease, 19}, {NULL, 0}};
ST_DEFINE tb_input_mode_str[] = {{kNoFrame, 0}, {kWithFrame, 1}, {NULL, 0}};
// Filled by MaskInit at program start; the two area menus point at them from then on.
PE_MASK_TABLE tb_poit_mode, tb_move_mode;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255";

/* The menus of the scroll bar act by item position. */
ST_DEFINE sbar_orient_items[] = {{kVertical, 0}, {kHorizontal, 1}, {NULL, 0}};
// Position 0 is the choice that sets the mode bit, here and in the next table, so the position
// runs opposite to the bit. sbar_choice depends on this order.
ST_DEFINE sbar_button_items[] = {{kWithButtons, 0}, {kNoButtons, 1}, {NULL, 0}};
ST_DEFINE sbar_start_items[] = {{kOnRelease, 0}, {kOnMove, 1}, {NULL, 0}};

void redraw(void *obj)
{
    // An id of 0 is taken as not entered on the core, and such an object is skipped. The cast
    // needs the Ktobj header to be the first member of whatever is passed.
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

// Goes from an object embedded in a record back to the record, by taking off the member's offset.
// It holds only when obj really is that member of an R; a free-standing object such as bf_button
// would give a pointer to unrelated memory.
template <typename R> R *record_of(void *obj, size_t offset)
{
    return (R *)((char *)obj - offset);
}

/* ---------------------------------------------------------------- */
/* Button                                                            */
/* ---------------------------------------------------------------- */

enum { B_SYM, B_X, B_Y, B_W, B_H, B_WH, B_COLOUR, B_FONT, B_MODE, B_BID, B_CALL1, B_CALL2, B_LABEL };

// The rows stand in the order of the B_ constants, which index the built buttons, fields and
// texts. A row added or moved here needs the same change in the enum, or the release-callback rule
// lands on another row.
const PE_ROW button_rows[] = {
    PE_DTXT(kSymbolName, 60, 200, 61, 127, -1, PE_CHK_ANY, ST_FIL_BUTN, symbol, Ktbutn, sym, 230, 8),
    PE_INT(kPosX, 20, 80, 75, 214, 82, PE_CHK_INT, 1, Ktbutn, x),
    PE_INT(kPosY, 95, 80, 75, 256, 82, PE_CHK_INT, 1, Ktbutn, y),
    PE_INT(kWidth, 20, 100, 75, 285, 183, PE_CHK_MIN1, 1, Ktbutn, w),
    PE_INT(kHeight, 95, 100, 75, 413, 119, PE_CHK_MIN1, 1, Ktbutn, h),
    PE_INT(kFrameWidth, 20, 120, 150, 420, 162, PE_CHK_MIN0, 0, Ktbutn, wh),
    PE_COL(kColourSet, 140),
    PE_CHO(kFontKind, 200, 202, 0, 0),
    PE_CHO(kButtonMode, 220, 222, 1, 0),
    PE_TXT(kButtonId, 240, 200, 242, 32, -1, PE_CHK_ANY, ST_FIL_BUTN, bid, Ktbutn, bid),
    PE_TXT(kCallPress, 260, 200, 262, 32, 5, PE_CHK_CALL, ST_FIL_BUTN, call1, Ktbutn, subon),
    PE_TXT(kCallRelease, 280, 200, 282, 32, 5, PE_CHK_CALL, ST_FIL_BUTN, call2, Ktbutn, suboff),
    PE_LBL(300, 302),
};

const PE_MENU button_menus[] = {
    {tb_font_menu_str, (int)offsetof(Ktbutn, font), 20, 200, 380, 20},
    {tb_button_mode_str, (int)offsetof(Ktbutn, mode), 20, 220, 380, 20},
};

/* The six colours (panel off and on, light and dark highlight, symbol
   off and on) the sample draws with and colour editing sets. */
char button_colour[6][32];
// The sample's colour pointers lead to these same buffers, so a colour written into a master shows
// at the sample's next redraw.
char *button_masters[6] = {button_colour[0], button_colour[1], button_colour[2],
                           button_colour[3], button_colour[4], button_colour[5]};
// Runs parallel to button_masters and button_colour_fields: index 2, for instance, is the light
// edge in all three, with white as its default and hc1 as its field.
const char *const button_defaults[6] = {kGray, kGray, kWhite, kBlack, kBlack, kBlack};
const int button_colour_fields[6] = {(int)offsetof(Ktbutn, pc1), (int)offsetof(Ktbutn, pc2),
                                     (int)offsetof(Ktbutn, hc1), (int)offsetof(Ktbutn, hc2),
                                     (int)offsetof(Ktbutn, sc1), (int)offsetof(Ktbutn, sc2)};

Ktbutn button_sample = {{KOBUTN, 0, 1}, 0, 200, 100, 200, 50, 2, 0, kSymbolSample,
                        button_colour[0], button_colour[1], button_colour[2], button_colour[3],
                        button_colour[4], button_colour[5], 0, NULL, NULL, 0, NULL, NULL};
// Objects shown beside the rows, closed by NULL.
Ktobj *button_extra[] = {&button_sample.hed, NULL};

/* Colour editing's preview: the button off (raised) and on (sunken),
   each labelled, with the targets beside the part they colour (all left
   of the chooser, which opens over the panel's right half). */
const ST_COLOR_INF button_colours[] = {
    {0, 6, {kPanelColour, kPanelColour, kLightEdge, kDarkEdge, kColSymbol, kColSymbol},
     {0, 1, 2, 3, 4, 5},
     {{200, 90, 130}, {200, 220, 130}, {200, 150, 130}, {200, 175, 130}, {200, 115, 130},
      {200, 245, 130}}},
    {0, 0, {NULL}, {0}},
};
Kttext button_off_caption = {{KOTEXT, 0, 1}, 0, 40, 70, 14, 1, kBlack, kGray, 0, kColButtonOff};
Kttext button_on_caption = {{KOTEXT, 0, 1}, 0, 40, 200, 14, 1, kBlack, kGray, 0, kColButtonOn};
Ktbutn button_off_preview, button_on_preview;
// Room for two captions, two buttons and the closing NULL.
Ktobj *button_preview_list[5];

// Builds both buttons from the current sample, so symbol and frame width follow it, then overrides
// place, state and colours. The returned list is static and is filled again by the next call.
// There is one colour variant, so v plays no part.
Ktobj **button_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    (void)v;
    // The off button stands at y 90; the step of 130 puts the on button at 220, each 20 below its
    // caption at 70 and 200.
    int y = 90;
    for (Ktbutn *b : {&button_off_preview, &button_on_preview}) {
        *b = button_sample;
        // The copy brings the sample's id along, which would make the preview pass for an object
        // already entered.
        b->hed.id = 0;
        b->x = 40;
        b->y = y;
        b->w = 120;
        b->h = 50;
        b->mode = 1;
        b->flg = b == &button_on_preview;   /* the on sample drawn pressed */
        // The preview must not run callbacks taken over from the sample.
        b->subon = b->suboff = NULL;
        // The index in work is the target number of button_colours, in the same order as the
        // masters.
        b->pc1 = work[0];
        b->pc2 = work[1];
        b->hc1 = work[2];
        b->hc2 = work[3];
        b->sc1 = work[4];
        b->sc2 = work[5];
        y += 130;
    }
    int n = 0;
    for (Ktobj *o : {&button_off_caption.hed, &button_off_preview.hed, &button_on_caption.hed,
                     &button_on_preview.hed})
        button_preview_list[n++] = o;
    // Ends the list for whoever walks it; n is 4 here, the last slot.
    button_preview_list[n] = NULL;
    return button_preview_list;
}

/* The release callback cannot change while the button is momentary. */
int momentary_refusal(const PE_PANEL *p)
{
    // Serves both ways into the field, the row's button and the field itself, so it undoes the
    // traces of either: key-in is turned off, the button released and the record of the active
    // field cleared.
    PE_BUILT *b = p->built;
    pr_keyin_off();
    pr_err_message(core, NULL, bf_error_msg6);
    // The press has already set the button, so it is put back and redrawn, or it would stay down
    // with no field open.
    b->buttons[B_CALL2].flg = 0;
    redraw(&b->buttons[B_CALL2]);
    // With these three cleared no field counts as being typed in, so later key-in code does not
    // act on the refused one.
    pt_keyin_button = NULL;
    pt_keyin = NULL;
    fl_keyin = 0;
    return 0;
}

// Returns -2 for a row it leaves alone and 0 once it has dealt with the press. The
// release-callback row is dealt with here just while the mode is 0, momentary.
int button_press(const PE_PANEL *p, int row)
{
    if (row != B_CALL2 || bf_button.mode != 0)
        return -2;
    return momentary_refusal(p);
}

/* Begin of the release-callback field: the usual start, then the
   momentary rule. */
int button_call2_in1(Ktcore *c, Ktitext *field)
{
    // The usual start comes first and a nonzero result of it goes back unchanged. In momentary
    // mode the refusal then takes the start back, and -1 reports that the field did not open.
    int r = pr_keyin_start(c, field);
    if (r != 0 || bf_button.mode != 0)
        return r;
    // The hook receives a core and a field but no panel, so it names the button's descriptor
    // directly.
    momentary_refusal(&pe_button_panel);
    return -1;
}

/* A release callback typed in while momentary is refused at register too. */
int button_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    // Compares the typed text with the text last shown, so a name that was there before does no
    // harm. A button read with the callback "stop" and switched to momentary still registers;
    // changing the name to "stop2" as well gives -1.
    if (bf_button.mode == 0 && strcmp(b->texts[B_CALL2], b->shown[B_CALL2]) != 0) {
        pr_err_message(core, NULL, bf_error_msg6);
        return -1;
    }
    return 0;
}

// The object holds the numbers and colours, but the strings come from the buffers of the enclosing
// record. obj must therefore be the butn member of an ST_FIL_BUTN.
int button_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_BUTN *r = record_of<ST_FIL_BUTN>(obj, offsetof(ST_FIL_BUTN, butn));
    Ktbutn *b = (Ktbutn *)obj;
    // The symbol goes out as NULL when the object has none, whatever text its buffer holds.
    return pr_button_write(fp, b, label, b->sym ? r->symbol : NULL, r->call1, r->call2, r->bid);
}

int button_ready(const PE_PANEL *p)
{
    // Replaces the field's start hook in the built panel, so p->built must exist by now. A fresh
    // build needs this hook to run again.
    p->built->fields[B_CALL2].subb = button_call2_in1;
    return pe_ppanels_ready(p);
}

/* ---------------------------------------------------------------- */
/* Scroll bar                                                        */
/* ---------------------------------------------------------------- */

enum { S_MODE, S_X, S_Y, S_W, S_H, S_COLOUR, S_BL, S_CALL, S_LABEL, S_BUTTONS, S_START };

constexpr ST_KEYIN_CHK CHK_SLIDER = {8, 0, NULL, 100, 1, 0x0d00};

// Row order is that of the S_ constants and not the order on the screen: the button and start rows
// come last but appear at y 80 and 320. The places of the width and height fields are those of a
// vertical bar; pr_sbar_mode_chg moves them.
const PE_ROW sbar_rows[] = {
    PE_CHO(kBarMode, 60, 62, 0, 1),
    PE_INT(kPosX, 20, 100, 75, 214, 102, PE_CHK_INT, 1, Ktsbar, x),
    PE_INT(kPosY, 95, 100, 75, 256, 102, PE_CHK_INT, 1, Ktsbar, y),
    PE_INT(kWidth, 20, 120, 75, 240, 273, PE_CHK_MIN1, 1, Ktsbar, w),
    PE_INT(kHeight, 95, 120, 75, 239, 192, PE_CHK_MIN1, 1, Ktsbar, h),
    {kColourSel, 20, 140, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    {kSliderLen, 20, 300, 150, PE_F_KEYIN, 200, 302, 32, 0, CHK_SLIDER, 0, (int)offsetof(Ktsbar, bl), -1},
    PE_TXT(kCallName, 340, 200, 342, 32, 5, PE_CHK_CALL, ST_FIL_SBAR, call, Ktsbar, sub),
    PE_LBL(360, 362),
    PE_CHO(kBarButton, 80, 82, 1, 0),
    PE_CHO(kBarStart, 320, 322, 2, 0),
};

// All three menus work on the one mode field. The items say what can be picked, by position, while
// the tb_ table turns the whole mode value into the text to display. sbar_choice's menu number
// follows this order.
const PE_MENU sbar_menus[] = {
    {sbar_orient_items, (int)offsetof(Ktsbar, mode), 20, 60, 380, 20, tb_sbar_mode_str, 1},
    {sbar_button_items, (int)offsetof(Ktsbar, mode), 20, 80, 380, 20, tb_sbar_bmode_str, 1},
    {sbar_start_items, (int)offsetof(Ktsbar, mode), 20, 320, 380, 20, tb_sbar_kmode_str, 1},
};

const ST_COLOR_INF sbar_colours[] = {
    {0, 4, {kBackplate, kSliderColour, kLightEdge, kDarkEdge}, {0, 1, 2, 3}},
    {0, 0, {NULL}, {0}},
};
// Same order as the targets in sbar_colours: backplate, slider, light edge, dark edge.
const int sbar_colour_fields[] = {(int)offsetof(Ktsbar, pc), (int)offsetof(Ktsbar, bc),
                                  (int)offsetof(Ktsbar, hc1), (int)offsetof(Ktsbar, hc2)};

/* One colour setting, whatever the mode. */
int one_variant(const PE_PANEL *p)
{
    (void)p;
    return 0;
}

// Callback of the live sample that does nothing on a drag. The slider position is taken from the
// sample's bp when sbar_write runs.
int sbar_drag(Ktcore *c, int bp, Ktsbar *bar)
{
    (void)c;
    (void)bar;
    (void)bp;
    return 0;
}

int bl_high;    /* the scale maximum of the shown bar, kept by a register */

// Splits the packed bl, then dresses the live sample in the record's colours, length and position.
// The sample leaves the core first, and pr_sbar_mode_chg at the end lays it out and enters it
// again.
int sbar_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_SBAR *r = (ST_FIL_SBAR *)rec;
    PE_BUILT *b = p->built;
    // The upper 16 bits are put aside because the panel edits the lower 16 alone. With bl
    // 0x00C8000A the field shows 10 and bl_high keeps 0x00C80000. The mask is taken on an unsigned
    // value so the top bit needs no special care.
    bl_high = (int)((unsigned)r->sbar.bl & 0xffff0000u);
    snprintf(b->texts[S_BL], 128, "%d", r->sbar.bl & 0xffff);
    if (core && tb_sbar_sbar.hed.id)
        TKdelete(core, 0, &tb_sbar_sbar);
    // A record may carry no colour; the sample still needs one to draw with, so each missing
    // pointer falls back to a fixed colour.
    tb_sbar_sbar.pc = r->sbar.pc ? r->sbar.pc : kGray;
    tb_sbar_sbar.bc = r->sbar.bc ? r->sbar.bc : kGray;
    tb_sbar_sbar.hc1 = r->sbar.hc1 ? r->sbar.hc1 : kWhite;
    tb_sbar_sbar.hc2 = r->sbar.hc2 ? r->sbar.hc2 : kBlack;
    tb_sbar_sbar.bl = r->sbar.bl & 0xffff;
    tb_sbar_sbar.bp = r->sbar.bp;
    // Must come last: it enters the bar on the core, which should find the fields above already
    // set.
    pr_sbar_mode_chg(r->sbar.mode);
    return 0;
}

// Changes one bit of the mode and leaves the other two choices as they are. From 17 (horizontal,
// with buttons, on move), picking on release, position 0 of menu 2, gives 19; picking no buttons,
// position 1 of menu 1, then gives 3.
int sbar_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    int mode = bf_sbar.mode;
    if (menu == 0)
        mode = value == 0 ? mode & ~1 : mode | 1;
    else if (menu == 1)
        mode = value == 0 ? mode | 16 : mode & ~16;
    else
        mode = value == 0 ? mode | 2 : mode & ~2;
    bf_sbar.mode = mode;
    // Reads the text in the field rather than bf_sbar.bl, so a length typed but not yet registered
    // already shows in the sample.
    long bl = strtol(p->built->texts[S_BL], NULL, 10);
    // Text that is no number gives 0 from strtol and fails this test like any other value outside
    // 1 to 100; the sample then keeps its former length.
    if (bl >= 1 && bl <= 100)
        tb_sbar_sbar.bl = (int)bl;
    pr_sbar_mode_chg(mode);
    return 0;
}

// Puts the two halves of bl together again before writing. bl_high is the one left by the latest
// sbar_show, so that must have been for this same bar.
int sbar_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_SBAR *r = record_of<ST_FIL_SBAR>(obj, offsetof(ST_FIL_SBAR, sbar));
    Ktsbar *s = (Ktsbar *)obj;
    // Continuing the example of 0x00C8000A: a new length of 20 gives 0x00C80000 | 0x14, which is
    // 0x00C80014. Masking the low half keeps old upper bits in s->bl from mixing in.
    s->bl = bl_high | (s->bl & 0xffff);
    // The position has no row in the panel; it is set by dragging the sample.
    s->bp = tb_sbar_sbar.bp;
    return pr_sbar_write(fp, s, label, r->call);
}

/* ---------------------------------------------------------------- */
/* Input                                                             */
/* ---------------------------------------------------------------- */

enum { I_MODE, I_X, I_Y, I_LEN, I_FONT, I_COLOUR, I_ID, I_CALLB, I_CALLE, I_LABEL };

constexpr ST_KEYIN_CHK CHK_COLUMNS = {7, 0, NULL, 0, 1, 0x0100};

// Follows the I_ constants. The length row stands at y 100, above the position rows at 120, though
// it comes after them here.
const PE_ROW input_rows[] = {
    PE_CHO(kInputMode, 60, 62, 0, 1),
    PE_INT(kPosX, 20, 120, 75, 214, 102, PE_CHK_INT, 1, Ktinput, x),
    PE_INT(kPosY, 95, 120, 75, 256, 102, PE_CHK_INT, 1, Ktinput, y),
    PE_INT(kInputLen, 20, 100, 150, 260, 142, CHK_COLUMNS, 1, Ktinput, len),
    PE_CHO(kFontKind, 80, 82, 1, 0),
    PE_COL(kColourSel, 140),
    PE_TXT(kInputId, 160, 200, 160, 32, -1, PE_CHK_ANY, ST_FIL_INPUT, id, Ktinput, id),
    PE_TXT(kCallStart, 180, 200, 182, 32, 5, PE_CHK_CALL, ST_FIL_INPUT, callb, Ktinput, subb),
    PE_TXT(kCallEnd, 200, 200, 202, 32, 5, PE_CHK_CALL, ST_FIL_INPUT, calle, Ktinput, sube),
    PE_LBL(220, 222),
};

const PE_MENU input_menus[] = {
    {tb_input_mode_str, (int)offsetof(Ktinput, mode), 20, 60, 380, 20},
    {tb_text_font_menu_str, (int)offsetof(Ktinput, font), 20, 80, 380, 20},
};

/* The text and background colours the sample draws with. */
char input_colour[2][32];
// The box and text samples below point into these two buffers, so they take up a new colour at
// their next redraw.
char *input_masters[2] = {input_colour[0], input_colour[1]};
const char *const input_defaults[2] = {kBlack, kWhite};
const int input_colour_fields[2] = {(int)offsetof(Ktinput, fc), (int)offsetof(Ktinput, bc)};

// Starts without a frame: c1 and c2 are both the background colour. input_look turns c2 to the
// text colour when a frame is wanted.
Ktrect input_box = {{KORECT, 0, 1}, 0, 200, 120, 130, 18, 1, input_colour[1], input_colour[1],
                    kBlack};
Kttext input_text = {{KOTEXT, 0, 1}, 1, 201, 121, 8, 1, input_colour[0], input_colour[1], 0,
                     kInputSample};
// The box comes before the text, which lies inside it, one pixel in from its corner.
Ktobj *input_extra[] = {&input_box.hed, &input_text.hed, NULL};

/* Colour targets by mode: without a frame the background colour fills
   the box and draws its frame, with a frame the text colour draws it. */
const ST_COLOR_INF input_colours[] = {
    {0, 2, {kColShow, kBackColour}, {0, 1}, {{270, 100, 120}, {270, 160, 120}}},
    {1, 2, {kColShow, kBackColour}, {0, 1}, {{270, 100, 120}, {270, 160, 120}}},
    {0, 0, {NULL}, {0}},
};
// One set per input mode, indexed by the variant, so building the preview of one mode leaves the
// list of the other intact.
Ktrect input_box_preview[2];
Kttext input_text_preview[2];
Ktobj *input_preview_list[2][3];

// Copies the two samples and gives them the colours being edited: work[0] is the text colour,
// work[1] the background. v indexes arrays of two, so it must be 0 or 1.
Ktobj **input_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    Ktrect *box = &input_box_preview[v];
    Kttext *text = &input_text_preview[v];
    *box = input_box;
    *text = input_text;
    // The copies must not keep the ids of the samples they came from.
    box->hed.id = text->hed.id = 0;
    // The rectangle's mode is not the input's: input mode 1, with frame, becomes rectangle mode 2,
    // as in input_look.
    box->mode = v == 0 ? 0 : 2;
    box->x = 80;
    box->y = 130;
    text->x = 81;
    text->y = 131;
    box->c1 = work[1];
    // Without a frame the edge takes the background colour and disappears into the box; with one
    // it takes the text colour.
    box->c2 = v == 0 ? work[1] : work[0];
    text->fc = work[0];
    text->bc = work[1];
    input_preview_list[v][0] = &box->hed;
    input_preview_list[v][1] = &text->hed;
    input_preview_list[v][2] = NULL;
    return input_preview_list[v];
}

// Applies an input mode to the sample. Mode 0 draws the edge in the background colour, another
// mode in the text colour. The text is redrawn after the box because the box covers its place.
void input_look(int mode)
{
    input_box.mode = mode == 0 ? 0 : 2;
    input_box.c2 = mode == 0 ? input_colour[1] : input_colour[0];
    redraw(&input_box);
    redraw(&input_text);
}

// Takes the mode from the record being shown, not from bf_input, so it does not depend on the work
// object.
int input_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    input_look(((ST_FIL_INPUT *)rec)->input.mode);
    return 0;
}

// Only the frame menu, number 0, alters the sample; a font choice leaves it as it is.
int input_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0)
        input_look(value);
    return 0;
}

// Identifier and both callback names come from the record's buffers, so obj must be the input
// member of an ST_FIL_INPUT.
int input_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_INPUT *r = record_of<ST_FIL_INPUT>(obj, offsetof(ST_FIL_INPUT, input));
    return pr_input_write(fp, (Ktinput *)obj, label, r->id, r->callb, r->calle);
}

/* ---------------------------------------------------------------- */
/* Pointer area and move area                                        */
/* ---------------------------------------------------------------- */

enum { P_MASK, P_X, P_Y, P_W, P_H, P_ID, P_CALL, P_LABEL };
// The move area has no identifier row, so its callback is row 5 where the pointer area's is row 6.
// The two sets of constants cannot stand in for each other.
enum { M_MASK, M_X, M_Y, M_W, M_H, M_CALL, M_LABEL };

const PE_ROW poit_rows[] = {
    PE_CHO(kMaskButton, 60, 62, 0, 0),
    PE_INT(kPosX, 20, 80, 75, 214, 82, PE_CHK_INT, 1, Ktpoit, x),
    PE_INT(kPosY, 95, 80, 75, 256, 82, PE_CHK_INT, 1, Ktpoit, y),
    PE_INT(kWidth, 20, 100, 75, 285, 183, PE_CHK_MIN1, 1, Ktpoit, w),
    PE_INT(kHeight, 95, 100, 75, 413, 120, PE_CHK_MIN1, 1, Ktpoit, h),
    PE_TXT(kPointerId, 200, 200, 202, 32, -1, PE_CHK_ANY, ST_FIL_POIT, id, Ktpoit, pid),
    PE_TXT(kCallName, 220, 200, 222, 32, 5, PE_CHK_CALL, ST_FIL_POIT, call, Ktpoit, sub),
    PE_LBL(240, 242),
};

const PE_ROW move_rows[] = {
    PE_CHO(kMaskButton, 60, 62, 0, 0),
    PE_INT(kPosX, 20, 80, 75, 214, 82, PE_CHK_INT, 1, Ktmove, x),
    PE_INT(kPosY, 95, 80, 75, 256, 82, PE_CHK_INT, 1, Ktmove, y),
    PE_INT(kWidth, 20, 100, 75, 285, 183, PE_CHK_MIN1, 1, Ktmove, w),
    PE_INT(kHeight, 95, 100, 75, 413, 120, PE_CHK_MIN1, 1, Ktmove, h),
    PE_TXT(kCallName, 200, 200, 202, 32, 5, PE_CHK_CALL, ST_FIL_MOVE, call, Ktmove, sub),
    PE_LBL(220, 222),
};

// Not const, unlike the other menus: the table pointer is NULL here until MaskInit sets it. The
// move menu below works the same way.
PE_MENU poit_menus[] = {
    {NULL, (int)offsetof(Ktpoit, butn), 20, 60, 380, 20, NULL, 1},
};
PE_MENU move_menus[] = {
    {NULL, (int)offsetof(Ktmove, mask), 20, 60, 380, 20, NULL, 1},
};

// One rectangle, with a single id, serves the pointer panel and the move panel alike.
Ktrect area_sample = {{KORECT, 0, 1}, 1, 200, 100, 200, 50, 5, kGray, kBlack, kBlack};
Ktobj *poit_extra[] = {&area_sample.hed, NULL};
Ktobj *move_extra[] = {&area_sample.hed, NULL};

/* The mask display and the menu's offers for a mask. */
void mask_show(const PE_PANEL *p, int mask)
{
    PE_BUILT *b = p->built;
    // The mask menu is the first and sole menu of both area panels, hence index 0.
    PE_CHOICE *c = &b->choices[0];
    // The offers depend on the mask, so they are renewed together with the text; otherwise the
    // open menu could disagree with the mask on display.
    pr_mouse_menu_chg(mask, c->menu, c->table);
    char text[128];
    pr_mouse_ctrl_msg(mask, text);
    pe_choice_text(core, c, text);
}

int poit_show(const PE_PANEL *p, ST_FIL *rec)
{
    mask_show(p, ((ST_FIL_POIT *)rec)->poit.butn);
    return 0;
}

int move_show(const PE_PANEL *p, ST_FIL *rec)
{
    mask_show(p, ((ST_FIL_MOVE *)rec)->move.mask);
    return 0;
}

// The picked value is not a mask but a change to one: pe_mask_apply combines it with the present
// mask. The result is stored before it is shown, so text and offers both follow the new mask.
int poit_choice(const PE_PANEL *p, int menu, int value)
{
    (void)menu;
    bf_poit.butn = pe_mask_apply(bf_poit.butn, value);
    mask_show(p, bf_poit.butn);
    return 0;
}

// As poit_choice, on the mask field of the move area.
int move_choice(const PE_PANEL *p, int menu, int value)
{
    (void)menu;
    bf_move.mask = pe_mask_apply(bf_move.mask, value);
    mask_show(p, bf_move.mask);
    return 0;
}

// obj must be the poit member of an ST_FIL_POIT, whose buffers hold the identifier and callback
// name.
int poit_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_POIT *r = record_of<ST_FIL_POIT>(obj, offsetof(ST_FIL_POIT, poit));
    return pr_poit_write(fp, (Ktpoit *)obj, label, r->id, r->call);
}

int move_write(FILE *fp, void *obj, char *label)
{
    ST_FIL_MOVE *r = record_of<ST_FIL_MOVE>(obj, offsetof(ST_FIL_MOVE, move));
    return pr_move_write(fp, (Ktmove *)obj, label, r->call);
}

/* ---------------------------------------------------------------- */
/* Canvas                                                            */
/* ---------------------------------------------------------------- */

enum { C_DX, C_DY, C_CW, C_CH, C_X, C_Y, C_W, C_H, C_WH, C_COLOUR, C_SCROLL, C_LABEL };

// Two groups share the same labels: dx, dy, cw and ch describe the canvas and stand under the
// heading at y 40; x, y, w and h describe the frame under the heading at y 110. The C_ constants
// follow this order.
const PE_ROW canv_rows[] = {
    PE_INT(kPosX, 20, 60, 75, 212, 63, PE_CHK_INT, 0, Ktcanv, dx),
    PE_INT(kPosY, 95, 60, 75, 251, 63, PE_CHK_INT, 0, Ktcanv, dy),
    PE_INT(kWidth, 20, 80, 75, 302, 288, PE_CHK_MIN1, 0, Ktcanv, cw),
    PE_INT(kHeight, 95, 80, 75, 448, 173, PE_CHK_MIN1, 0, Ktcanv, ch),
    PE_INT(kPosX, 20, 130, 75, 212, 133, PE_CHK_INT, 1, Ktcanv, x),
    PE_INT(kPosY, 95, 130, 75, 251, 133, PE_CHK_INT, 1, Ktcanv, y),
    PE_INT(kWidth, 20, 150, 75, 337, 128, PE_CHK_MIN1, 1, Ktcanv, w),
    PE_INT(kHeight, 95, 150, 75, 242, 180, PE_CHK_MIN1, 1, Ktcanv, h),
    PE_INT(kFrameWidth, 20, 170, 150, 265, 255, PE_CHK_MIN0, 0, Ktcanv, wh),
    PE_COL(kColourSet, 240),
    PE_BTN(kScrollBar, 20, 320, 150),
    PE_LBL66(360, 202, 363),
};

// A button without callbacks, used as a heading; the next one heads the frame's group.
Ktbutn canv_head1 = {{KOBUTN, 0, 1}, 0, 20, 40, 150, 20, 2, 0, kCanvasHead, kGray, kGray,
                     kWhite, kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Ktbutn canv_head2 = {{KOBUTN, 0, 1}, 0, 20, 110, 150, 20, 2, 0, kFrameHead, kGray, kGray,
                     kWhite, kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
/* The canvas background, panel colour and the light and dark highlight
   the sample frame and its scroll bars draw with. */
char canv_colour[4][32];
// Shared by the sample frame and the two sample bars, so one edited colour reaches all of them at
// the next redraw.
char *canv_masters[4] = {canv_colour[0], canv_colour[1], canv_colour[2], canv_colour[3]};
const char *const canv_defaults[4] = {kWhite, kGray, kWhite, kBlack};
const int canv_colour_fields[4] = {(int)offsetof(Ktcanv, cc), (int)offsetof(Ktcanv, pc),
                                   (int)offsetof(Ktcanv, hc), (int)offsetof(Ktcanv, bc)};
/* sunken as the canvas draws its frame: c2 the light edge (bottom and
   right), c3 the dark one (top and left) */
Ktrect canv_frame = {{KORECT, 0, 1}, 5, 290, 150, 120, 80, 8, canv_colour[0], canv_colour[2],
                     canv_colour[3]};

const ST_COLOR_INF canv_colours[] = {
    {0, 4, {kColCanvas, kPanelColour, kLightEdge, kDarkEdge}, {0, 1, 2, 3},
     {{230, 90, 150}, {230, 130, 150}, {230, 170, 150}, {230, 210, 150}}},
    {0, 0, {NULL}, {0}},
};
Ktrect canv_frame_preview;
Ktsbar canv_vbar_preview, canv_hbar_preview;
Ktobj *canv_preview_list[4];

int canv_toggle(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);

// The two sample scroll bars are left out on purpose: pr_canv_scroll_set enters and removes them
// by the switch, and listing them would show them in either state.
Ktobj *canv_extra[] = {&canv_head1.hed, &canv_head2.hed, &canv_frame.hed, &tb_canv_on.hed,
                       &tb_canv_off.hed, NULL};

int canv_toggle(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    // Events of other types come through the same callback and are ignored.
    if (type != 4)
        return 0;
    pr_keyin_off();
    const PE_PANEL *p = &pe_canv_panel;
    // The panel may not have been built yet, and the button list comes from the build.
    if (p->built)
        pr_other_button_off(core, p->built->button_list, NULL);
    /* the one that is off switches to its state, the one that is on to
       the other */
    int state;
    // Either button flips the switch. With mode 1, pressing the on button gives 0 and pressing the
    // off button gives 0 too; with mode 0 both give 1.
    if (button == &tb_canv_on)
        state = bf_scroll_mode == 1 ? 0 : 1;
    else
        state = bf_scroll_mode == 0 ? 1 : 0;
    pr_canv_scroll_set(state);
    return 0;
}

// Sets the switch from bit 0 of the record's mode, which also brings in or takes out the sample
// bars.
int canv_show(const PE_PANEL *p, ST_FIL *rec)
{
    (void)p;
    ST_FIL_CANV *r = (ST_FIL_CANV *)rec;
    redraw(&canv_frame);
    pr_canv_scroll_set(r->canv.mode & 1);
    return 0;
}

/* Colour editing's preview: the frame with both scroll bars. */
Ktobj **canv_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    (void)v;
    // Starts from the sample so that size and line width match, then moves it into the preview's
    // place and puts in the edited colours.
    canv_frame_preview = canv_frame;
    canv_frame_preview.x = 60;
    canv_frame_preview.y = 100;
    canv_frame_preview.c1 = work[0];
    canv_frame_preview.c2 = work[2];
    canv_frame_preview.c3 = work[3];
    canv_vbar_preview = tb_canv_vbar;
    // The bars touch the frame: the vertical one at x 180 is 60 plus the frame's width of 120, the
    // horizontal one at y 180 is 100 plus its height of 80.
    canv_vbar_preview.x = 180;
    canv_vbar_preview.y = 100;
    canv_hbar_preview = tb_canv_hbar;
    canv_hbar_preview.x = 60;
    canv_hbar_preview.y = 180;
    for (Ktsbar *s : {&canv_vbar_preview, &canv_hbar_preview}) {
        s->pc = s->bc = work[1];
        s->hc1 = work[2];
        s->hc2 = work[3];
    }
    int n = 0;
    for (Ktobj *o : {&canv_frame_preview.hed, &canv_vbar_preview.hed, &canv_hbar_preview.hed}) {
        // Clears the ids that came with the copies, so no preview object is taken for its sample.
        o->id = 0;
        canv_preview_list[n++] = o;
    }
    canv_preview_list[n] = NULL;
    return canv_preview_list;
}

// The scroll-bar row's button is no more than a caption for the two switch buttons, so a press is
// released at once and reported as handled with 0. Other rows get -2.
int canv_press(const PE_PANEL *p, int row)
{
    if (row != C_SCROLL)
        return -2;
    PE_BUILT *b = p->built;
    b->buttons[row].flg = 0;
    redraw(&b->buttons[row]);
    return 0;
}

/* The panel's part of clear: the sample's scroll bars leave the panel
   (showing a canvas enters them again by its scroll-bar state). */
int canv_clear(const PE_PANEL *p)
{
    (void)p;
    // The id test leaves out bars that are not on the core, as when the switch is off.
    for (Ktsbar *s : {&tb_canv_vbar, &tb_canv_hbar})
        if (core && s->hed.id)
            TKdelete(core, 0, s);
    return 0;
}

// PANEL_COLOURED has no parameter for a clear hook, so it is put in here. The global descriptor is
// written because p is const.
int canv_ready(const PE_PANEL *p)
{
    pe_canv_panel.clear = canv_clear;
    return pe_ppanels_ready(p);
}

int canv_write(FILE *fp, void *obj, char *label)
{
    Ktcanv *cv = (Ktcanv *)obj;
    // The whole mode is replaced by the switch state, so what is written is 0 or 1.
    cv->mode = bf_scroll_mode;
    return pr_canv_write(fp, cv, label);
}

}  // namespace

// Starts out with the vertical layout; pr_sbar_mode_chg sets position and size anew for each mode.
// It stands outside the unnamed namespace so that it has external linkage.
Ktsbar tb_sbar_sbar = {{KOSBAR, 0, 1}, 0, 200, 120, 25, 150, 10, kGray, kGray, kWhite, kBlack,
                       sbar_drag, 0, NULL};
// The two switch buttons lie side by side, at x 200 and 250 with a width of 50, and share
// canv_toggle, which tells them apart by address.
Ktbutn tb_canv_on = {{KOBUTN, 0, 1}, 1, 200, 320, 50, 20, 2, 0, kValid, kGray, kGray, kWhite,
                     kBlack, kBlack, kBlack, 0, canv_toggle, canv_toggle, 0, NULL, NULL};
Ktbutn tb_canv_off = {{KOBUTN, 0, 1}, 1, 250, 320, 50, 20, 2, 0, kInvalid, kGray, kGray, kWhite,
                      kBlack, kBlack, kBlack, 0, canv_toggle, canv_toggle, 0, NULL, NULL};
// Lies along the right edge of the sample frame: 290 + 120 is 410. The horizontal bar below lies
// along its lower edge at 150 + 80, which is 230.
Ktsbar tb_canv_vbar = {{KOSBAR, 0, 1}, 0, 410, 150, 15, 80, 30, canv_colour[1], canv_colour[1],
                       canv_colour[2], canv_colour[3], NULL, 0, NULL};
Ktsbar tb_canv_hbar = {{KOSBAR, 0, 1}, 1, 290, 230, 120, 15, 30, canv_colour[1], canv_colour[1],
                       canv_colour[2], canv_colour[3], NULL, 0, NULL};

namespace {
Ktobj *sbar_extra[] = {&tb_sbar_sbar.hed, NULL};
}

/*
 * pr_sbar_mode_chg --
 *      Lay the sample and the width and height fields out for mode's
 *      orientation (bit 1 horizontal) and redraw them.  Results: 0.
 */
int pr_sbar_mode_chg(int mode)
{
    // NULL before the engine has built the panel; then the sample alone is laid out and the fields
    // are left for a later call.
    PE_BUILT *b = pe_sbar_panel.built;
    bool horizontal = (mode & 1) != 0;
    // The bar leaves the core while its old place and size still hold, since the lines below
    // overwrite them.
    if (core && tb_sbar_sbar.hed.id)
        TKdelete(core, 0, &tb_sbar_sbar);
    // 0x13 keeps the bits 0, 1 and 4, the three the menus edit; other bits do not reach the
    // sample.
    tb_sbar_sbar.mode = mode & 0x13;
    tb_sbar_sbar.x = 200;
    tb_sbar_sbar.y = 120;
    tb_sbar_sbar.w = horizontal ? 200 : 25;
    tb_sbar_sbar.h = horizontal ? 25 : 150;
    if (b) {
        // Each field is erased where it stands before it gets new coordinates. Moving it first
        // would leave the old text on the screen.
        Ktitext *w = &b->fields[S_W], *h = &b->fields[S_H];
        if (core && w->hed.id)
            TKerase(core, 0, w);
        if (core && h->hed.id)
            TKerase(core, 0, h);
        w->x = horizontal ? 291 : 240;
        w->y = horizontal ? 160 : 273;
        h->x = horizontal ? 407 : 239;
        h->y = horizontal ? 126 : 192;
        redraw(w);
        redraw(h);
    }
    // The sample is entered only while the scroll bar panel is the one being edited. At other
    // times the layout is merely prepared.
    if (core && fl_edit_mode == KOSBAR)
        TKentry(core, 0, &tb_sbar_sbar);
    return 0;
}

/*
 * pr_canv_scroll_set --
 *      The canvas's scroll-bar switch: state 1 shows "有効" on and the
 *      sample's bars, state 0 "無効" on and no bars.  Results: 0.
 */
int pr_canv_scroll_set(int state)
{
    // Reduces a nonzero state to 1, since the value is later written as the canvas's mode and
    // compared with 1 in canv_toggle.
    bf_scroll_mode = state ? 1 : 0;
    tb_canv_on.flg = bf_scroll_mode;
    tb_canv_off.flg = !bf_scroll_mode;
    redraw(&tb_canv_on);
    redraw(&tb_canv_off);
    for (Ktsbar *s : {&tb_canv_vbar, &tb_canv_hbar}) {
        // Outside the canvas panel the switch state still changes, but no bar is entered or
        // removed.
        if (!core || fl_edit_mode != KOCANV)
            continue;
        // The id tells whether the bar is already on the core, so repeated calls with the same
        // state neither enter it twice nor remove it twice.
        if (bf_scroll_mode && !s->hed.id)
            TKentry(core, 0, s);
        else if (!bf_scroll_mode && s->hed.id)
            TKdelete(core, 0, s);
    }
    return 0;
}

// Has nothing to do and reports success.
int pr_button_delete(void) { return 0; }

/* The named tables of the panels (tb_<t>_button, _keyin, _flg, _check,
   _default), as views of what the engine built for their descriptors. */
#define PE_VIEWS(t)                                                                                \
    Ktbutn **tb_##t##_button;                                                                      \
    Ktobj **tb_##t##_keyin;                                                                        \
    int *tb_##t##_flg, *tb_##t##_default;                                                          \
    ST_KEYIN_CHK *tb_##t##_check;
// As globals these pointers start out NULL; they become usable for a panel once pe_ppanels_ready
// has run for it.
PE_VIEWS(window)
PE_VIEWS(button)
PE_VIEWS(sbar)
PE_VIEWS(text)
PE_VIEWS(input)
PE_VIEWS(poit)
PE_VIEWS(move)
PE_VIEWS(canv)
PE_VIEWS(menu)
#undef PE_VIEWS

int pe_ppanels_ready(const PE_PANEL *p)
{
#define PE_BIND(t)                                                                                 \
    {&pe_##t##_panel, &tb_##t##_button, &tb_##t##_keyin, &tb_##t##_flg, &tb_##t##_default,         \
     &tb_##t##_check}
    // Ties each descriptor to the addresses of its five view pointers, so one loop serves every
    // panel.
    const struct {
        const PE_PANEL *panel;
        Ktbutn ***button;
        Ktobj ***keyin;
        int **flg, **def;
        ST_KEYIN_CHK **check;
    } views[] = {PE_BIND(window), PE_BIND(button), PE_BIND(sbar), PE_BIND(text), PE_BIND(input),
                 PE_BIND(poit),   PE_BIND(move),   PE_BIND(canv), PE_BIND(menu)};
#undef PE_BIND
    PE_BUILT *b = p->built;
    // Binds the views of the matching panel and leaves the others alone; with nothing built,
    // nothing changes. The views point into the engine's own arrays and copy nothing, so a change
    // through a view changes the panel, and a new build calls for binding again.
    for (auto &v : views)
        if (v.panel == p && b) {
            *v.button = b->button_list;
            *v.keyin = b->keyin_list;
            *v.flg = b->kind;
            *v.def = b->def;
            *v.check = b->check;
        }
    return 0;
}

// Fills PE_PANEL by position, so the arguments must keep the order of its members. rows must be an
// array and not a pointer, or the count from sizeof is wrong; work is the object itself, as both
// its size and address are taken.
#define PANEL(T, stem, rows, menus, nmenus, R, member, work, extra, write, show, press, choice,   \
              check, ready)                                                                        \
    {T,     stem,  rows,  (int)(sizeof rows / sizeof rows[0]), menus, nmenus, NULL,               \
     (int)sizeof(work), (int)offsetof(R, member), 0, 0, &work, extra, write, show, press,        \
     choice, check, NULL, NULL, ready, NULL, NULL}

/* A panel whose samples draw with colour masters: its colour targets,
   the record's first colour field and the count, then the object's
   colour pointers, the preview, the masters and their defaults. */
#define PANEL_COLOURED(T, stem, rows, menus, nmenus, R, member, work, extra, write, show, press,   \
                       choice, check, ready, colours, first, n, fields, variant, preview, masters, \
                       defaults)                                                                   \
    {T,      stem,  rows,     (int)(sizeof rows / sizeof rows[0]), menus, nmenus, colours,        \
     (int)sizeof(work), (int)offsetof(R, member), (int)offsetof(R, first), n, &work, extra, write, \
     show,   press, choice,   check, NULL, NULL, ready, fields, variant, preview, masters, NULL,   \
     defaults}

PE_PANEL pe_button_panel = PANEL_COLOURED(
    KOBUTN, "button", button_rows, button_menus, 2, ST_FIL_BUTN, butn, bf_button, button_extra,
    button_write, NULL, button_press, NULL, button_check, button_ready, button_colours, pc1, 6,
    button_colour_fields, one_variant, button_preview, button_masters, button_defaults);
// Written out without the macro because it has no preview, masters or defaults: sbar_show gives
// the sample its colours straight from the record. The members left off the end are zero.
PE_PANEL pe_sbar_panel = {KOSBAR, "sbar", sbar_rows, (int)(sizeof sbar_rows / sizeof sbar_rows[0]),
                          sbar_menus, 3, sbar_colours, (int)sizeof(Ktsbar),
                          (int)offsetof(ST_FIL_SBAR, sbar), (int)offsetof(ST_FIL_SBAR, pc), 4,
                          &bf_sbar, sbar_extra, sbar_write, sbar_show, NULL, sbar_choice, NULL,
                          NULL, NULL, pe_ppanels_ready, sbar_colour_fields, one_variant};
// The variant hook is NULL here, unlike in the other coloured panels, as the input's colour table
// has one entry for each mode.
PE_PANEL pe_input_panel = PANEL_COLOURED(
    KOINPUT, "input", input_rows, input_menus, 2, ST_FIL_INPUT, input, bf_input, input_extra,
    input_write, input_show, NULL, input_choice, NULL, pe_ppanels_ready, input_colours, fc, 2,
    input_colour_fields, NULL, input_preview, input_masters, input_defaults);
PE_PANEL pe_poit_panel = PANEL(KOPOIT, "poit", poit_rows, poit_menus, 1, ST_FIL_POIT, poit,
                               bf_poit, poit_extra, poit_write, poit_show, NULL, poit_choice,
                               NULL, pe_ppanels_ready);
PE_PANEL pe_move_panel = PANEL(KOMOVE, "move", move_rows, move_menus, 1, ST_FIL_MOVE, move,
                               bf_move, move_extra, move_write, move_show, NULL, move_choice,
                               NULL, pe_ppanels_ready);
// Has no menus, hence NULL and 0; the scroll-bar choice is made with the two switch buttons
// instead.
PE_PANEL pe_canv_panel = PANEL_COLOURED(
    KOCANV, "canv", canv_rows, NULL, 0, ST_FIL_CANV, canv, bf_canv, canv_extra, canv_write,
    canv_show, canv_press, NULL, NULL, canv_ready, canv_colours, cc, 4, canv_colour_fields,
    one_variant, canv_preview, canv_masters, canv_defaults);

/* The mask menus' tables are filled before the engine builds them. */
static struct MaskInit {
    // Runs during static initialisation, after the menus defined above it, and fills the table
    // pointers they left NULL.
    MaskInit()
    {
        poit_menus[0].table = pe_mask_table(&tb_poit_mode);
        move_menus[0].table = pe_mask_table(&tb_move_mode);
    }
} mask_init;

// This and the functions below bind one descriptor to an engine call and return its result
// unchanged.
int pr_button_inf_disp(char *label) { return pe_inf_disp(&pe_button_panel, label); }
int pr_button_reentry(char *label, FILE *fp) { return pe_reentry(&pe_button_panel, label, fp); }
int pr_sbar_inf_disp(char *label) { return pe_inf_disp(&pe_sbar_panel, label); }
// The core argument is part of the signature but has no effect; the engine call takes the panel
// alone. The other clear functions do the same.
int pr_sbar_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_sbar_panel);
}
int pr_sbar_reentry(char *label, FILE *fp) { return pe_reentry(&pe_sbar_panel, label, fp); }
int pr_input_inf_disp(char *label) { return pe_inf_disp(&pe_input_panel, label); }
int pr_input_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_input_panel);
}
int pr_input_reentry(char *label, FILE *fp) { return pe_reentry(&pe_input_panel, label, fp); }
int pr_poit_inf_disp(char *label) { return pe_inf_disp(&pe_poit_panel, label); }
int pr_poit_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_poit_panel);
}
int pr_poit_reentry(char *label, FILE *fp) { return pe_reentry(&pe_poit_panel, label, fp); }
int pr_move_inf_disp(char *label) { return pe_inf_disp(&pe_move_panel, label); }
int pr_move_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_move_panel);
}
int pr_move_reentry(char *label, FILE *fp) { return pe_reentry(&pe_move_panel, label, fp); }
int pr_canv_inf_disp(char *label) { return pe_inf_disp(&pe_canv_panel, label); }
int pr_canv_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_canv_panel);
}
int pr_canv_reentry(char *label, FILE *fp) { return pe_reentry(&pe_canv_panel, label, fp); }
