/*
 * data3.cpp - the third-form data-field panel and its attribute
 * sub-panel.  The panel is a descriptor for the panel engine with hooks
 * for the content field (on the typed content buffers, display-only
 * fields) or the allowed-characters / formula field (input and
 * spreadsheet fields), the position menu that sets both alignments, the
 * auto-confirm group and the register that writes the data at the
 * record format's size.  The sub-panel edits a copy of the working
 * object: format x storage type, decimals, limits, insert mode, input
 * start and decoration.
 */
#include "dpanels.h"
#include "panelkit.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// The panel engine drives the hooks collected in pe_data3_panel: data3_show spreads a record over
// the controls, the choice, press and key-in hooks keep bf_data3 and the content field in step,
// and data3_store puts the result back into the record and writes it. Content lives in
// bf_data3_buf, and aim points the content field at the part for the current type. The attribute
// sub-panel works on tmp_data3, copied from bf_data3 on opening and copied back by
// pr_data3_attrib_kakutei, which then reads the typed texts. A non-NULL data3_attr_core means that
// the sub-panel is open, and it holds back several actions of the property panel meanwhile.
Ktdata3 bf_data3, tmp_data3;
PE_TYPED bf_data3_buf;
// These values are the bits of mode under the mask 0x101; the display mode has the bits under 0x1e
// of the same field.
ST_DEFINE tb_data3_inmode_str[] = {{kdDispOnly, 0}, {kdWithInput, 1}, {kdSheet, 256}, {NULL, 0}};
// Each value is posi2 * 16 + posi: 33 stands for posi2 = 2 and posi = 1. data3_show builds the
// code and data3_choice splits it again, so the two must change together with this table.
ST_DEFINE tb_data3_posi_str[] = {{kdPosTL, 17}, {kdPosT, 16}, {kdPosTR, 18}, {kdPosL, 1},
                                 {kdCentre, 0}, {kdPosR, 2}, {kdPosBL, 33}, {kdPosB, 32},
                                 {kdPosBR, 34}, {NULL, 0}};
// The value goes into the low 16 bits of sp; the line width has the high 16 bits.
ST_DEFINE tb_data3_sp_str[] = {{kdSolid, 0}, {kdDashed, 1}, {kdDotted, 2}, {kdDashDot, 3},
                               {kdDashDotDot, 4}, {kdClear, 5}, {NULL, 0}};
// Set only between a successful TKopen and the closing of the sub-panel, so the code tests it as
// the "sub-panel is open" flag.
Ktcore *data3_attr_core;

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192",
     kLight[] = "#168168168";

// The order of the rows is part of the interface: the hooks reach buttons, texts and fields by the
// D3_ indices, the allowed-characters row, thirteenth here, being button 12. A row put in between
// shifts every index after it.
const PE_ROW data3_rows[] = {
    PE_BTN(kContent, 20, 60, 150),
    PE_INT(kPosX, 20, 120, 75, 230, 122, PE_CHK_INT, 1, Ktdata3, x),
    PE_INT(kPosY, 95, 120, 75, 270, 122, PE_CHK_INT, 1, Ktdata3, y),
    PE_INT(kWidth, 20, 140, 75, 307, 182, PE_CHK_MIN1, 1, Ktdata3, w),
    PE_INT(kHeight, 95, 140, 75, 430, 152, PE_CHK_MIN1, 1, Ktdata3, h),
    {kdDigits, 20, 200, 75, PE_F_KEYIN, 220, 202, 3, 0, PE_CHK_MIN1, 0,
     (int)offsetof(Ktdata3, c), -1},
    {kdLinesIn, 95, 200, 75, PE_F_KEYIN, 279, 202, 3, 0, PE_CHK_MIN1, 0,
     (int)offsetof(Ktdata3, line), -1},
    PE_TXT(kdIdShort, 300, 220, 302, 32, -1, PE_CHK_ANY, ST_FIL_DATA3, id, Ktdata3, id),
    PE_TXT(kCallStart, 320, 220, 322, 32, 5, PE_CHK_CALL, ST_FIL_DATA3, call1, Ktdata3, subb),
    PE_TXT(kCallEnd, 340, 220, 342, 32, 5, PE_CHK_CALL, ST_FIL_DATA3, call2, Ktdata3, sube),
    PE_LBL66(360, 220, 362),
    {kdCountChars, 350, 220, 80, PE_F_KEYIN, 440, 221, 3, 0, PE_CHK_MIN1, 0,
     (int)offsetof(Ktdata3, idec), -1},
    PE_DTXT(kdAllowed, 60, 220, 61, 127, -1, PE_CHK_ANY, ST_FIL_DATA3, chk, Ktdata3, chk, 270, 8),
    PE_CHO(kInputMode, 40, 42, 0, 0),
    PE_CHO(kdDspModeMenu, 80, 82, 1, 1),
    PE_CHO(kFontKind, 100, 102, 2, 0),
    PE_CHO(kdPosiMenu, 240, 242, 3, 0),
    {kColourSet, 20, 170, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_BTN(kdDataAttr, 20, 270, 150),
    PE_BTN(kdAutoConfirm, 20, 220, 150),
};

// The first two menus name the same field, mode, and differ only in the bits they own, so their
// values have to be masked in and out by the hooks. data3_choice tells the menus apart by their
// index in this table.
const PE_MENU data3_menus[] = {
    {tb_data3_inmode_str, (int)offsetof(Ktdata3, mode), 20, 40, 380, 20, NULL, 1},
    {tb_idata_dspmode_str, (int)offsetof(Ktdata3, mode), 20, 80, 380, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(Ktdata3, font), 20, 100, 380, 20, tb_font_menu_str},
    {tb_data3_posi_str, (int)offsetof(Ktdata3, posi), 20, 240, 380, 20, NULL, 1},
};

int content_begin(Ktcore *c, Ktdata3 *field, int mask);
int content_end(Ktcore *c, Ktdata3 *field, int key, char *text);
int idec_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

Kttext paren = {{KOTEXT, 0, 1}, 0, 222, 122, 13, 1, kBlack, kGray, 0, kdParen5};
Kttext digits_caption = {{KOTEXT, 0, 1}, 0, 246, 202, 5, 1, kBlack, kGray, 1, kdDigitsLines};
char no_text[2];
// The list ends at the NULL, so a new object goes before it.
Ktobj *data3_extra[] = {&tb_data3_data3.hed, &paren.hed, &digits_caption.hed, NULL};

// The button's bid carries the count it stands for, which idec_on reads back. The same hook serves
// on and off, so that a press on the lit toggle also arrives there and can light it again.
#define IDEC_TOGGLE(v, x, text)                                                                    \
    {{KOBUTN, 0, 1}, 1, x, 220, 80, 20, 2, 0, text, kGray, kGray, kWhite, kBlack, kBlack, kBlack,  \
     (XID)(v), idec_on, idec_on, 0, NULL, NULL}
Ktbutn idec_none = IDEC_TOGGLE(-1, 190, kdNone), idec_full = IDEC_TOGGLE(0, 270, kdWhenFull);
#undef IDEC_TOGGLE

ST_COLOR_INF data3_colours[6];
// The constructor fills the colour table during static initialisation, so the descriptor can point
// at it without a set-up call.
struct ColoursInit {
    ColoursInit() { pe_field_colours_fill(data3_colours, true); }
} colours_init;
// Offsets into Ktdata3; their number has to agree with the 5 given in the descriptor.
const int data3_colour_fields[] = {(int)offsetof(Ktdata3, fc), (int)offsetof(Ktdata3, bc),
                                   (int)offsetof(Ktdata3, hc), (int)offsetof(Ktdata3, sc),
                                   (int)offsetof(Ktdata3, hmdc)};

void redraw(void *obj) { pe_obj_redraw(obj); }
bool on_panel(void *obj) { return pe_obj_shown(obj); }
void remove(void *obj) { pe_obj_remove(obj); }

/* Nothing is entered under the attribute sub-panel. */
void enter(void *obj)
{
    // Under the sub-panel the object is simply left out, so callers need no test of their own.
    if (!data3_attr_core)
        pe_obj_enter(obj, KODATA3);
}

PE_BUILT *built() { return pe_data3_panel.built; }

/* The chk field's place in the key-in tree: the field, or an empty text
   while the content field has its place. */
Kttext chk_stand_in = {{KOTEXT, 0, 1}, 0, 0, 0, 0, 0, kBlack, kGray, 0, no_text};

void chk_tree(PE_BUILT *b, bool shown)
{
    // The entry is exchanged in place rather than taken out, so the list keeps its length and
    // key-in order. Either occupant is recognised, so a repeated call with the same argument
    // changes nothing.
    for (int i = 0; b->tree2[i]; i++)
        if (b->tree2[i] == b->keyin_list[D3_CHK] || b->tree2[i] == &chk_stand_in.hed)
            b->tree2[i] = shown ? b->keyin_list[D3_CHK] : &chk_stand_in.hed;
}

/* The content field aimed at the buffer of its type, sized for its
   digits and lines. */
void aim(int type, int c, int line)
{
    // When the room asked for is refused, one digit by one line is asked for instead, before the
    // pointer is fetched below.
    if (pe_typed_room(&bf_data3_buf, type, c, line) != 0)
        pe_typed_room(&bf_data3_buf, type, 1, 1);
    tb_data3_data_in.type = type;
    // The field's own digit count stays within 1 to 127 whatever the buffer was asked to hold: 200
    // digits ask for room for 200 but give c = 127, and 0 gives 1.
    tb_data3_data_in.c = c > 127 ? 127 : c < 1 ? 1 : c;
    tb_data3_data_in.line = line < 1 ? 1 : line;
    // Fetched after the room call, so that the field points at the buffer as that call left it.
    tb_data3_data_in.data = pe_typed_ptr(&bf_data3_buf, type);
}

void content_rebuild(void)
{
    // A content field that is not on the panel, as in input and spreadsheet mode, needs nothing
    // here: its new size counts when place_fields enters it. When it is shown, key-in has to end
    // before the object is deleted, since pt_keyin may still point at it.
    if (on_panel(&tb_data3_data_in)) {
        if (pt_keyin == &tb_data3_data_in.hed)
            pr_keyin_off();
        TKdelete(core, 0, &tb_data3_data_in);
        TKentry(core, 0, &tb_data3_data_in);
    }
}

/* The label of button 12 in input mode, as the panel had it when it was
   first shown: the spreadsheet mode's label replaces it for a while. */
const char *allowed_label;

/*
 * place_fields --
 *      Display-only: "表示内容" and the content field; input and
 *      spreadsheet: button 12, labelled by the mode, and the
 *      allowed-characters (formula) field, which is then checked.
 */
void place_fields(int inmode)
{
    PE_BUILT *b = built();
    // True for both input (1) and spreadsheet (256), which share the field and differ only in the
    // button's label.
    bool chk = inmode != 0;
    // Either field may be about to leave the panel, so the keys are taken from it first.
    if (pt_keyin == &tb_data3_data_in.hed || pt_keyin == b->keyin_list[D3_CHK])
        pr_keyin_off();
    chk_tree(b, chk);
    // Caught before the assignment below can replace the label, and only once; caught later it
    // could be the spreadsheet's label, and input mode would never get its own back.
    if (!allowed_label)
        allowed_label = b->buttons[D3_CHK].sym;
    b->buttons[D3_CHK].sym = inmode == 256 ? kdFormula : (char *)allowed_label;
    if (chk) {
        remove(&b->buttons[D3_CONTENT]);
        remove(&tb_data3_data_in);
        // Going from input to spreadsheet mode finds the button already shown. It is deleted and
        // entered again so that it appears with its new label.
        if (on_panel(&b->buttons[D3_CHK]))
            TKdelete(core, 0, &b->buttons[D3_CHK]);
        enter(&b->buttons[D3_CHK]);
        enter(b->keyin_list[D3_CHK]);
    } else {
        remove(&b->buttons[D3_CHK]);
        remove(b->keyin_list[D3_CHK]);
        enter(&b->buttons[D3_CONTENT]);
        enter(&tb_data3_data_in);
    }
}

/* The auto-confirm group from a count: "なし" -1, "全て入力時" 0,
   "指定文字数" 1 or more (its field then checked). */
void idec_look(int idec)
{
    PE_BUILT *b = built();
    Ktbutn *count = &b->buttons[D3_IDEC];
    // Exactly one of the three is lit for any count: -1 lights the first, 0 the second and 3 the
    // third. Callers pass 1 when they only mean "some positive count".
    idec_none.flg = idec < 0;
    idec_full.flg = idec == 0;
    count->flg = idec > 0;
    // The kind is 0 only while a typed count applies. data3_store tests it to decide whether the
    // toggles or the count field give the value.
    b->kind[D3_IDEC] = idec > 0 ? 0 : -1;
    for (Ktbutn *t : {&idec_none, &idec_full, count})
        redraw(t);
}

void sample_mode(int bits)
{
    // Besides the display bits 0x1e the mask clears 0x100, so the sample never carries the
    // spreadsheet bit: bits = 0x102 leaves only 0x02 of it. Bit 0x01 is left as it was.
    tb_data3_data3.mode = (tb_data3_data3.mode & ~0x11e) | (bits & 0x1e);
    pe_obj_renew(&tb_data3_data3);
}

// Fills the controls from the record in an order that matters: the content is loaded before aim
// points the field at it, and the count toggles are entered before idec_look lights one.
// place_fields then decides which of the two fields is on the panel.
int data3_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_DATA3 *r = (ST_FIL_DATA3 *)rec;
    PE_BUILT *b = p->built;
    Ktdata3 *o = &r->data3;
    if (!allowed_label)
        allowed_label = b->buttons[D3_CHK].sym;
    pe_choice_show(core, &b->choices[D3_INMODE], o->mode & 0x101);
    pe_choice_show(core, &b->choices[D3_DSPMODE], o->mode & 0x1e);
    // Both alignments packed into one menu value: posi2 = 2 and posi = 1 give 33, the entry for
    // bottom left.
    pe_choice_show(core, &b->choices[D3_POSI], (o->posi2 & 0xffff) * 16 + (o->posi & 0xffff));
    sample_mode(o->mode);
    tb_data3_data3.posi = o->posi;
    tb_data3_data3.posi2 = o->posi2;
    pe_sample_colours(p, o);
    snprintf(tb_data3_keta_in_dat, sizeof tb_data3_keta_in_dat, "%d", o->prec);
    // Only types 0 to 20 are loaded into the typed buffers.
    if (o->type >= 0 && o->type <= 20)
        pe_typed_load(&bf_data3_buf, o->type, o->data);
    aim(o->type, o->c, o->line);
    tb_data3_data_in.prec = o->prec;
    // A record without allowed characters has a NULL chk, and its field is shown empty.
    if (!o->chk)
        b->texts[D3_CHK][0] = '\0';
    enter(&idec_none);
    enter(&idec_full);
    idec_look(o->idec);
    place_fields(o->mode & 0x101);
    redraw(&tb_data3_data_in);
    redraw(&tb_data3_data3);
    return 0;
}

// Brings a menu choice into the working object and whatever shows it; menu 2, the font, needs
// nothing here.
int data3_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0) {
        // Only the input-mode bits are replaced: mode 0x003 with spreadsheet (256) chosen becomes
        // 0x102, the display bit 0x002 staying.
        bf_data3.mode = (bf_data3.mode & ~0x101) | (value & 0x101);
        place_fields(value & 0x101);
    } else if (menu == 1) {
        bf_data3.mode = (bf_data3.mode & ~0x1e) | (value & 0x1e);
        sample_mode(value);
    } else if (menu == 3) {
        // The reverse of the packing in data3_show: 33 gives posi = 33 % 16 = 1 and posi2 = 33 /
        // 16 = 2. The sample takes the same pair so that it shows the choice at once.
        bf_data3.posi = tb_data3_data3.posi = value % 16;
        bf_data3.posi2 = tb_data3_data3.posi2 = value / 16;
        pe_obj_renew(&tb_data3_data3);
    }
    return 0;
}

/*
 * idec_on --
 *      The auto-confirm group: a press on the lit toggle lights it again;
 *      "なし" and "全て入力時" write -1 and 0 into the count, "指定文字数"
 *      1 when the count is 0 or less and gives its field the keys.
 */
int idec_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    // Type 4 is X's ButtonPress; the toggles act on the press and ignore other events.
    if (type != 4)
        return 0;
    PE_BUILT *pb = built();
    Ktbutn *count = &pb->buttons[D3_IDEC];
    char *text = pb->texts[D3_IDEC];
    // Any key-in going on elsewhere in the panel ends before the group changes, as the count field
    // may be given the keys below.
    pr_keyin_chg(pb->button_list, NULL);
    pr_keyin_off();
    if (b == count) {
        // atoi gives 0 for an empty or non-numeric text, so these become 1 as well, like the "-1"
        // and "0" the other two toggles write.
        if (atoi(text) <= 0)
            snprintf(text, 128, "1");
        bf_data3.idec = atoi(text);
        idec_look(1);
        // Done after pr_keyin_off, so that the count's button is again the one tied to the key-in
        // and stays lit while the field has the keys.
        pt_keyin_button = count;
        count->flg = 1;
        redraw(count);
        // An id of 0 means the field is not on the screen, and then it cannot take the keys.
        if (c && pb->keyin_list[D3_IDEC]->id) {
            TKkeysw(c, pb->keyin_list[D3_IDEC], 1, 0, 0);
            pt_keyin = pb->keyin_list[D3_IDEC];
        }
    } else {
        // The XID holds the value as an unsigned number; going back through long restores -1 for
        // the "none" toggle.
        bf_data3.idec = (int)(long)b->bid;
        snprintf(text, 128, "%d", bf_data3.idec);
        idec_look(bf_data3.idec);
    }
    redraw(pb->keyin_list[D3_IDEC]);
    return 0;
}

/* The digits and lines: the ordinary check, then the content field
   takes them and is rebuilt; the count's end keeps its toggle lit. */
int field_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    // A text refused by the ordinary check stops here, so the content field keeps its former size.
    if (pe_field_end(c, &field->hed) != 0)
        return -1;
    PE_BUILT *b = built();
    int id = (int)field->id;
    if (id == D3_C || id == D3_LINE) {
        // Read as long long, so that the digits and lines reach the size calculation before being
        // narrowed to int.
        long long cc = strtoll(b->texts[D3_C], NULL, 10), ll = strtoll(b->texts[D3_LINE], NULL, 10);
        // Above the area limit the content field stays as it is. The cast to int below is made
        // only for values that passed this test.
        if (pe_typed_need(bf_data3.type, cc, ll) <= BRVX_AREA_MAX) {
            aim(tb_data3_data_in.type, (int)cc, (int)ll);
            content_rebuild();
        }
    } else if (id == D3_IDEC) {
        idec_look(1);
    }
    return 0;
}

// Handles the rows that act as push buttons: they are put out again at once, as their lit state
// means nothing. Rows without an action here return -2.
int data3_press(const PE_PANEL *p, int row)
{
    PE_BUILT *b = p->built;
    if (row == D3_AUTO) {
        b->buttons[row].flg = 0;
        redraw(&b->buttons[row]);
        return 0;
    }
    if (row == D3_ATTR) {
        b->buttons[row].flg = 0;
        redraw(&b->buttons[row]);
        // The sub-panel opens only on a release, so the call passes type 5 itself; mask and
        // position are ignored there.
        pr_data3_type_button(core, &b->buttons[row], 5, 256, 0, 0);
        return 0;
    }
    if (row != D3_CONTENT)
        return -2;
    pe_content_press(b, D3_CONTENT, &tb_data3_data_in.hed);
    return 0;
}

// Key-in started in the content field itself is passed on with the row of its button, so that the
// engine can treat the two as a pair.
int content_begin(Ktcore *c, Ktdata3 *field, int mask)
{
    (void)mask;
    pe_content_begin(c, built(), D3_CONTENT, &field->hed);
    return 0;
}

int content_end(Ktcore *c, Ktdata3 *field, int key, char *text)
{
    (void)c;
    (void)field;
    (void)key;
    (void)text;
    pr_keyin_end(-1, 0);
    return 0;
}

/* Digits x lines within the record library's area. */
int data3_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    // Works on the texts as they stand, not on the numbers in bf_data3, and hands over the digits
    // row as the one to blame.
    return pe_typed_refused(b, D3_C, bf_data3.type, strtoll(b->texts[D3_C], NULL, 10),
                            strtoll(b->texts[D3_LINE], NULL, 10));
}

/*
 * data3_store --
 *      Register: decimals from the attribute sub-panel's text, the
 *      auto-confirm count of the lit toggle, the data area from the
 *      buffer of the working type at the record format's size.
 */
int data3_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_DATA3 *r = (ST_FIL_DATA3 *)rec;
    PE_BUILT *b = p->built;
    char buf[16];
    // The check gets a copy, so the text shared with the sub-panel stays untouched. If the check
    // does not return a positive result, prec keeps its working value.
    snprintf(buf, sizeof buf, "%s", tb_data3_keta_in_dat);
    if (pr_in_str_chk(0, buf) > 0)
        bf_data3.prec = atoi(buf);
    // When a typed count applies the kind is 0 and the count already in bf_data3 stays; otherwise
    // the lit toggle gives -1 or 0.
    if (b->kind[D3_IDEC] != 0)
        bf_data3.idec = idec_none.flg ? -1 : 0;
    int *data = NULL;
    // The new area is made before the old one is freed and is held in a local until the record can
    // own it.
    pe_typed_make(&bf_data3_buf, bf_data3.type, bf_data3.c, bf_data3.line, &data);
    pr_free((char *)r->data3.data, (char *)"DATA3 data");
    // The data pointer is set after this call, so whatever the call leaves there gives way to the
    // new area. Set before, the area could be overwritten and lost.
    pe_object_take(p, &r->data3);
    r->data3.data = data;
    r->data3.fmt = NULL;
    // The record now owns the data area. The working object must not keep a pointer to data that
    // the next register frees.
    bf_data3.data = NULL;
    // The allowed characters are written only when the record's object has a chk; otherwise NULL
    // goes out in their place. A failed write is reported as 999.
    return pr_data3_write(fp, &r->data3, rec->label, r->id, r->call1, r->call2,
                          r->data3.chk ? r->chk : NULL) == 0
               ? 0
               : 999;
}

int data3_variant(const PE_PANEL *p)
{
    (void)p;
    // Taken from the sample, which sample_mode keeps at the current display mode, whether that
    // came from the record or from the menu.
    return tb_data3_data3.mode & 0x1e;
}

// Puts this panel's own hooks on controls that the engine has built from the rows, so it can run
// only when those exist. Digits, lines and count share field_end, which tells them apart by id.
int data3_ready(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    for (int row : {D3_C, D3_LINE, D3_IDEC})
        b->fields[row].sube = field_end;
    b->buttons[D3_IDEC].subon = idec_on;
    b->buttons[D3_IDEC].suboff = idec_on;
    b->buttons[D3_CONTENT].mode = 0;
    return 0;
}

/* ---------------------------------------------------------------- */
/* Attribute sub-panel                                               */
/* ---------------------------------------------------------------- */

enum { K_PREC, K_ROW, K_COL, K_WIDTH, K_UPPER, K_LOWER, K_FIELDS };

// Declared ahead because attr_build ties these hooks to the buttons and fields before their
// definitions.
int fmt_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int store_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int limit_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int radio_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int key_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int key_begin(Ktcore *c, Ktitext *field);
int key_end(Ktcore *c, Ktitext *field, int key);
int attr_cancel(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int attr_back(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

char kInt[] = "int", kUInt[] = "unsigned int", kShort[] = "short", kUShort[] = "unsigned short",
     kFloat[] = "float", kDouble[] = "double";
/*
 * The faces of the patterned decoration toggles: X bitmaps as large as a
 * 70 x 20 toggle's face inside its 2-pixel bevel, each showing its
 * decoration the way a field draws it: the line through the middle, the
 * mesh in the toolkit's stipple of that mesh, the diagonals from corner
 * to corner, and a small raised or pressed button.
 */
enum { kFaceW = 66, kFaceH = 16, kFaceRow = (kFaceW + 7) / 8 };
// A row of 66 pixels takes 9 bytes, so a face has 9 * 16 = 144 bytes. The arrays are static
// because the buttons keep pointing at them.
unsigned char deco_faces[17][kFaceRow * kFaceH];

// Says whether one pixel of a face is set. Each group of hmd values has its own test, and a value
// outside them leaves the face empty.
bool deco_ink(int hmd, int x, int y)
{
    // The margins leave x from 3 to 62 and y from 2 to 13 for the drawing, so w = 59 and h = 11.
    const int l = 3, r = kFaceW - 4, t = 2, b = kFaceH - 3, w = r - l, h = b - t;
    if (x < l || x > r || y < t || y > b)
        return false;
    if (hmd == 0x20000)
        return y == kFaceH / 2;
    if (hmd >= 0x30000 && hmd <= 0x30006) {
        // The meshes do not follow the order of the toolkit's patterns: 0x30003 uses entry 13 and
        // 0x30004 entry 12.
        static const int stipple[7] = {8, 9, 10, 13, 12, 14, 15};
        const unsigned char *p = (const unsigned char *)Ktpatn[stipple[hmd - 0x30000]];
        // The pattern repeats every 16 pixels, with two bytes a row and the lowest bit leftmost.
        // For x = 20, y = 18 that is column 4 of row 2: byte 4, bit 4.
        return p && ((p[(y % 16) * 2 + (x % 16) / 8] >> (x % 8)) & 1);
    }
    if (hmd >= 0x40000 && hmd <= 0x40002) {
        // The drop of the diagonal at this column; adding w / 2 rounds to the nearest row. x = 3
        // gives 0 and x = 62 gives (649 + 29) / 59 = 11, so the line runs exactly from the top row
        // to the bottom one.
        int along = ((x - l) * h + w / 2) / w;
        return ((hmd == 0x40000 || hmd == 0x40002) && y == t + along) ||
               ((hmd == 0x40001 || hmd == 0x40002) && y == b - along);
    }
    if (hmd == 0x50000 || hmd == 0x50001) {
        // The small button is 18 pixels wide and 10 high, in the middle of the face.
        const int bl = 24, br = 41, bt = 3, bb = 12;
        if (x < bl || x > br || y < bt || y > bb)
            return false;
        bool edge = x == bl || x == br || y == bt || y == bb;
        /* the shadow side twice as thick: below and right when raised,
           above and left when pressed */
        bool thick = hmd == 0x50000 ? (x == br - 1 || y == bb - 1) : (x == bl + 1 || y == bt + 1);
        return edge || thick;
    }
    return false;
}

/* The face of a patterned toggle: the button shows the bitmap, not text. */
void deco_face(Ktbutn *b, int i, int hmd)
{
    unsigned char *bits = deco_faces[i];
    memset(bits, 0, sizeof deco_faces[i]);
    // Packs the pixels as an X bitmap, lowest bit leftmost: x = 10 sets bit 2 of the second byte
    // of its row.
    for (int y = 0; y < kFaceH; y++)
        for (int x = 0; x < kFaceW; x++)
            if (deco_ink(hmd, x, y))
                bits[y * kFaceRow + x / 8] |= (unsigned char)(1u << (x % 8));
    // With font -1 the sym of this button is bitmap data of fixed size, without a closing zero, so
    // nothing may treat it as a string.
    b->font = -1;
    b->sym = (char *)bits;
}
char key_text[K_FIELDS][32];
char sp_text[128];

/* Groups of radio toggles, by the value each stands for. */
enum { G_FMT, G_INT, G_REAL, G_LIMIT, G_IMOD, G_START, G_DECO, G_GROUPS };

// Each group has room for 20 toggles; the largest, the decorations, uses 15. group_n holds the
// number in use.
Ktbutn *group_of[G_GROUPS][20];
int group_n[G_GROUPS];
// Holds the addresses of the static objects below, so growth of the vector moves no object.
// attr_build closes it with a NULL, as TKentry is given the bare array.
std::vector<Ktobj *> attr_objects;
std::vector<Ktbutn *> attr_buttons;
Ktbutn key_buttons[K_FIELDS];
Ktitext key_fields[K_FIELDS];
Ktbutn fmt_buttons[9], int_buttons[4], real_buttons[2], limit_buttons[3], imod_buttons[3],
    start_buttons[3], deco_buttons[17], labels[10], cancel_b, back_b, sp_button;
Ktrect frames[2];
Kttext sp_display, rowcol_caption;
Ktpoit sp_point;
Ktmenu sp_menu;
char *sp_items[7];
PE_CHOICE sp_choice;
// One check per key-in row, in the order of the K_ names; key_refused picks the entry by the same
// index as the field.
const ST_KEYIN_CHK key_check[K_FIELDS] = {
    {0, 0, NULL, 0, 0, 0},    {7, 0, NULL, 0, 0, 0x0004}, {7, 0, NULL, 0, 0, 0x0004},
    {7, 0, NULL, 0, 0, 0x0004}, {9, 0, NULL, 0, 0, 0},  {9, 0, NULL, 0, 0, 0},
};
bool attr_built;

void attr_redraw(void *obj)
{
    // A closed sub-panel, or an object with id 0 because it is not entered, makes this do nothing.
    // The helpers can therefore change a toggle without asking whether it is visible.
    if (data3_attr_core && obj && ((Ktobj *)obj)->id)
        TKdisplay(data3_attr_core, 0, obj);
}

/* A toggle of the sub-panel: the property panel's, with a black dark
   edge. */
void toggle(Ktbutn *b, const char *text, int x, int y, int w, long value, KTfunc on, KTfunc off)
{
    // The value a toggle stands for is kept in its bid, and light and lit compare it there. Labels
    // and push buttons are made here too, with mode set to 0 afterwards.
    pe_button_init(b, (char *)text, x, y, w, 1);
    b->hc2 = kBlack;
    b->bid = (XID)value;
    b->subon = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))on;
    b->suboff = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))off;
}

// Appends without looking for duplicates, so it relies on attr_build running its body only once.
void add_to(int g, Ktbutn *b)
{
    group_of[g][group_n[g]++] = b;
    attr_buttons.push_back(b);
}

/*
 * attr_build --
 *      The sub-panel's objects, once: the labels, the format and storage
 *      toggles, the key-in rows, limits, insert mode, input start,
 *      decorations and the line-type menu.
 */
void attr_build(void)
{
    if (attr_built)
        return;
    attr_built = true;
    const char *row_labels[] = {kdTypeRow, kdLimitChk, kdInsMode, kdInStart, kdDeco};
    const int row_y[] = {40, 120, 170, 190, 260};
    for (int i = 0; i < 5; i++) {
        toggle(&labels[i], row_labels[i], 50, row_y[i], 130, 0, NULL, NULL);
        labels[i].mode = 0;
        labels[i].pc1 = labels[i].pc2 = kLight;
        attr_objects.push_back(&labels[i].hed);
    }
    frames[0] = {{KORECT, 0, 1}, 4, 20, 30, 770, 190, 2, kGray, kWhite, kBlack};
    frames[1] = {{KORECT, 0, 1}, 4, 20, 250, 770, 120, 2, kGray, kWhite, kBlack};
    // Put at the head of the list, before the labels already there; the line-type menu later goes
    // in front of the frames.
    attr_objects.insert(attr_objects.begin(), {&frames[0].hed, &frames[1].hed});
    const char *fmts[] = {kdTypeDec, kdTypeHex, kdTypeOct, kdTypeFix, kdTypeExp,
                          kdTypeG,   kdTypeNum, kdTypeAscii, kdTypeText};
    // A grid of three columns whose values run from 10 to 18: i = 4 lands at x = 270, y = 60 with
    // the value 14. The code relies on these ranges: 10 to 12 take integer storage, 13 to 15 real
    // storage and 16 to 18 neither.
    for (int i = 0; i < 9; i++) {
        toggle(&fmt_buttons[i], fmts[i], 190 + 80 * (i % 3), 40 + 20 * (i / 3), 80, 10 + i,
               (KTfunc)fmt_on, (KTfunc)fmt_on);
        add_to(G_FMT, &fmt_buttons[i]);
        attr_objects.push_back(&fmt_buttons[i].hed);
    }
    const char *ints[] = {kInt, kUInt, kShort, kUShort};
    const int ix[] = {440, 500, 610, 670}, iw[] = {60, 110, 60, 110};
    // The integer and real toggles join their groups but not attr_objects: storage_groups enters
    // only those that suit the format.
    for (int i = 0; i < 4; i++) {
        toggle(&int_buttons[i], ints[i], ix[i], 40, iw[i], i, (KTfunc)store_on, (KTfunc)store_on);
        add_to(G_INT, &int_buttons[i]);
    }
    toggle(&real_buttons[0], kFloat, 440, 60, 60, 0, (KTfunc)store_on, (KTfunc)store_on);
    toggle(&real_buttons[1], kDouble, 500, 60, 60, 1, (KTfunc)store_on, (KTfunc)store_on);
    add_to(G_REAL, &real_buttons[0]);
    add_to(G_REAL, &real_buttons[1]);
    const char *lims[] = {kdUpperOn, kdLowerOn, kdInvalidT};
    // 1 and 2 are the bits of limit, and 0 stands for neither.
    const int lv[] = {1, 2, 0};
    for (int i = 0; i < 3; i++) {
        toggle(&limit_buttons[i], lims[i], 190 + 80 * i, 120, 80, lv[i], (KTfunc)limit_on,
               (KTfunc)limit_on);
        add_to(G_LIMIT, &limit_buttons[i]);
        attr_objects.push_back(&limit_buttons[i].hed);
    }
    const char *imods[] = {kdInsert, kdOver, kdNoChange};
    for (int i = 0; i < 3; i++) {
        toggle(&imod_buttons[i], imods[i], 190 + 80 * i, 170, 80, i, (KTfunc)radio_on,
               (KTfunc)radio_on);
        add_to(G_IMOD, &imod_buttons[i]);
        attr_objects.push_back(&imod_buttons[i].hed);
    }
    const char *starts[] = {kdAtEnd, kdAtMouse, kdAtPos};
    // -1 and -2 are stored in cx as they are; 1 stands for any typed position, and controls_from
    // lights it for every other cx.
    const int sv[] = {-1, -2, 1};
    for (int i = 0; i < 3; i++) {
        toggle(&start_buttons[i], starts[i], 190 + 80 * i, 190, 80, sv[i], (KTfunc)radio_on,
               (KTfunc)radio_on);
        add_to(G_START, &start_buttons[i]);
        attr_objects.push_back(&start_buttons[i].hed);
    }
    const char *deco_text[2] = {kdDecoNone, kdDecoRev};
    const int deco_val[17] = {0, 0x10000, 0x20000, 0x40000, 0x40001, 0x40002, 0x50000, 0x50001,
                              0x30000, 0x30001, 0x30002, 0x30003, 0x30004, 0x30005, 0x30006};
    for (int i = 0; i < 15; i++) {
        // The first eight stand in the upper row and the other seven in the lower: i = 9 goes to x
        // = 260, y = 290.
        int x = i < 8 ? 190 + 70 * i : 190 + 70 * (i - 8);
        int y = i < 8 ? 260 : 290;
        toggle(&deco_buttons[i], i < 2 ? deco_text[i] : "", x, y, 70, deco_val[i],
               (KTfunc)radio_on, (KTfunc)radio_on);
        if (i >= 2)
            deco_face(&deco_buttons[i], i, deco_val[i]);
        add_to(G_DECO, &deco_buttons[i]);
        // The two button-like decorations are built and grouped like the rest but left out of the
        // list; pr_data3_type_button enters them when they are wanted.
        if (i != 6 && i != 7)
            attr_objects.push_back(&deco_buttons[i].hed);
    }
    /* the key-in rows: their button and field */
    struct { const char *text; int bx, by, bw, fx, fy, cols; } keys[K_FIELDS] = {
        {kdDecimals, 50, 100, 130, 210, 102, 2}, {kdAtPos, 350, 190, 80, 442, 193, 4},
        {kdAtPos, 350, 190, 80, 497, 193, 4},    {kdLineWidth, 50, 340, 130, 210, 342, 3},
        {kdUpper, 50, 140, 65, 210, 140, 16},    {kdLower, 115, 140, 65, 300, 140, 16},
    };
    // The index k becomes both the button's bid and the field's id, which is how key_button,
    // key_begin and key_end find the partner of what they are given.
    for (int k = 0; k < K_FIELDS; k++) {
        toggle(&key_buttons[k], keys[k].text, keys[k].bx, keys[k].by, keys[k].bw, k,
               (KTfunc)key_button, (KTfunc)key_button);
        Ktitext *f = &key_fields[k];
        // The decimals field edits tb_data3_keta_in_dat directly, the text that data3_store reads
        // at register; the others have their own key_text.
        pe_field_init(f, k == K_PREC ? tb_data3_keta_in_dat : key_text[k], keys[k].fx, keys[k].fy,
                      keys[k].cols, (XID)k, key_begin, key_end);
        // The buttons of the row and column fields are not entered, since the start toggle of the
        // same label already stands at that place.
        if (k == K_PREC || k == K_WIDTH || k == K_UPPER || k == K_LOWER) {
            attr_objects.push_back(&key_buttons[k].hed);
            attr_buttons.push_back(&key_buttons[k]);
        }
        attr_objects.push_back(&f->hed);
    }
    /* the row and column fields answer to "位置指定" */
    key_buttons[K_ROW].mode = key_buttons[K_COL].mode = 0;
    rowcol_caption = {{KOTEXT, 0, 1}, 0, 476, 193, 5, 1, kBlack, kGray, 1, kdRowsCols};
    attr_objects.push_back(&rowcol_caption.hed);
    /* the line type menu */
    for (int i = 0; i < 6; i++)
        sp_items[i] = tb_data3_sp_str[i].str;
    sp_items[6] = NULL;
    toggle(&sp_button, kdLineType, 50, 320, 130, 0, NULL, NULL);
    sp_button.mode = 0;
    sp_display = {{KOTEXT, 0, 1}, 0, 210, 322, 12, 1, kBlack, kGray, 0, sp_text};
    sp_point = {{KOPOIT, 0, 1}, 256, 190, 320, 200, 20, 0, NULL, NULL};
    // The height is six entries of 20 pixels plus 4.
    pe_menu_init(&sp_menu, 50, 320, 340, 140, 20 * 6 + 4, sp_items, kGray, kBlack);
    attr_objects.insert(attr_objects.begin(), &sp_menu.hed);
    attr_objects.push_back(&sp_display.hed);
    attr_objects.push_back(&sp_point.hed);
    attr_objects.push_back(&sp_button.hed);
    sp_choice.button = &sp_button;
    sp_choice.display = &sp_display;
    sp_choice.point = &sp_point;
    sp_choice.menu = &sp_menu;
    sp_choice.table = tb_data3_sp_str;
    sp_choice.row = -1;
    sp_choice.pick = [](PE_CHOICE *, int, int value) {
        // Replaces the low half of sp and keeps the width above it: 0x00030000 with dotted (2)
        // becomes 0x00030002. The change goes to the copy, so it reaches the working object only
        // on return.
        tmp_data3.sp = (int)((unsigned)tmp_data3.sp & 0xffff0000u) | (value & 0xffff);
        return 0;
    };
    pe_choice_init(&sp_choice);
    toggle(&cancel_b, kCancel, 690, 10, 50, 0, (KTfunc)attr_cancel, NULL);
    toggle(&back_b, kdReturn, 740, 10, 50, 0, (KTfunc)attr_back, NULL);
    cancel_b.mode = back_b.mode = 0;
    attr_objects.push_back(&cancel_b.hed);
    attr_objects.push_back(&back_b.hed);
    attr_objects.push_back(NULL);
    attr_buttons.push_back(NULL);
}

// Lights the toggle with this value and puts out the rest of its group, redrawing only those that
// change. A value no toggle stands for leaves the whole group dark.
void light(int g, long value)
{
    for (int i = 0; i < group_n[g]; i++) {
        Ktbutn *b = group_of[g][i];
        int want = (long)b->bid == value ? 1 : 0;
        if (b->flg != want) {
            b->flg = want;
            attr_redraw(b);
        }
    }
}

long lit(int g)
{
    for (int i = 0; i < group_n[g]; i++)
        if (group_of[g][i]->flg)
            return (long)group_of[g][i]->bid;
    // -99 rather than -1, because -1 and -2 are real values of the input-start group.
    return -99;
}

/* The type from the lit format and storage toggles, 0 when they give
   none. */
int type_get(void)
{
    long f = lit(G_FMT);
    // Formats 13 to 15 look to the real toggles, others to the integer ones: format 14 with
    // "double" lit passes (14, 1).
    long s = f >= 13 && f <= 15 ? lit(G_REAL) : lit(G_INT);
    int t = pe_typed_of_buttons((int)f, (int)s);
    return t < 0 ? 0 : t;
}

/* The storage group shown for a format: integer, real or none. */
void storage_groups(long fmt)
{
    // An object's id tells whether it is on the screen, so a toggle is deleted or entered only
    // when its state is wrong for the format. Formats 16 to 18 leave both groups off.
    Ktcore *c = data3_attr_core;
    for (Ktbutn &b : int_buttons)
        if (c && b.hed.id && !(fmt >= 10 && fmt <= 12))
            TKdelete(c, 0, &b);
        else if (c && !b.hed.id && fmt >= 10 && fmt <= 12)
            TKentry(c, 0, &b);
    for (Ktbutn &b : real_buttons)
        if (c && b.hed.id && !(fmt >= 13 && fmt <= 15))
            TKdelete(c, 0, &b);
        else if (c && !b.hed.id && fmt >= 13 && fmt <= 15)
            TKentry(c, 0, &b);
}

/* Every control from an object (the working one). */
void controls_from(const Ktdata3 *o)
{
    int f, st;
    pe_typed_buttons(o->type, &f, &st);
    // A type that gives no format is shown as 10, the first one.
    long fmt = f ? f : 10;
    light(G_FMT, fmt);
    // The group that does not apply is set to 0 all the same, so that one toggle is already lit
    // when a change of format brings that group up.
    light(G_INT, fmt <= 12 && st > 0 ? st : 0);
    light(G_REAL, fmt >= 13 && fmt <= 15 ? st : 0);
    storage_groups(fmt);
    limit_buttons[0].flg = (o->limit & 1) != 0;
    limit_buttons[1].flg = (o->limit & 2) != 0;
    limit_buttons[2].flg = (o->limit & 3) == 0;
    light(G_IMOD, o->imod);
    light(G_START, o->cx == -1 ? -1 : o->cx == -2 ? -2 : 1);
    light(G_DECO, o->hmd);
    snprintf(tb_data3_keta_in_dat, sizeof tb_data3_keta_in_dat, "%1d", o->prec);
    // Shown with the object's own decimals: prec = 2 and max = 12.5 give "12.50". A negative prec
    // counts as 0, and the value is narrowed to float first.
    snprintf(key_text[K_UPPER], sizeof key_text[0], "%.*f", o->prec < 0 ? 0 : o->prec,
             (double)(float)o->max);
    snprintf(key_text[K_LOWER], sizeof key_text[0], "%.*f", o->prec < 0 ? 0 : o->prec,
             (double)(float)o->min);
    snprintf(key_text[K_ROW], sizeof key_text[0], "%d", o->cy);
    snprintf(key_text[K_COL], sizeof key_text[0], "%d", o->cx);
    // Shifted as unsigned, so that a width with its top bit set does not come out negative.
    // 0x00030002 gives 3.
    snprintf(key_text[K_WIDTH], sizeof key_text[0], "%d", (int)((unsigned)o->sp >> 16));
    // A line type missing from the table leaves the display blank.
    int k = pr_def_search(o->sp & 0xffff, tb_data3_sp_str);
    snprintf(sp_text, sizeof sp_text, "%s", k >= 0 ? tb_data3_sp_str[k].str : "");
    // The flags and texts above were set without drawing, so the whole sub-panel is drawn once
    // here.
    if (data3_attr_core)
        TKdisplay(data3_attr_core, 2, NULL);
}

void keys_off(void)
{
    if (data3_attr_core)
        TKkeyoff(data3_attr_core);
    pt_keyin = NULL;
    // The buttons of the row and column fields have mode 0 and are passed over; the start toggle
    // stands for those fields and must stay lit.
    for (Ktbutn &b : key_buttons)
        if (b.flg && b.mode == 1) {
            b.flg = 0;
            attr_redraw(&b);
        }
}

int fmt_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    keys_off();
    long f = (long)b->bid;
    light(G_FMT, f);
    // Makes sure that a storage toggle is lit before type_get reads the groups; int and float are
    // the defaults.
    if (f >= 10 && f <= 12 && lit(G_INT) < 0)
        light(G_INT, 0);
    if (f >= 13 && f <= 15 && lit(G_REAL) < 0)
        light(G_REAL, 0);
    storage_groups(f);
    tmp_data3.type = type_get();
    return 0;
}

int store_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    keys_off();
    // The group is told by address, as the values 0 and 1 occur in both.
    bool real = b == &real_buttons[0] || b == &real_buttons[1];
    light(real ? G_REAL : G_INT, (long)b->bid);
    tmp_data3.type = type_get();
    return 0;
}

/* Limits: the upper and lower toggles may both be on; "無効" turns both
   off and lights when neither is. */
int limit_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    keys_off();
    // The button's flg is already the new state here. Pressing the third toggle clears both
    // limits; lighting a limit puts the third out, and putting out the last limit lights it.
    if (b == &limit_buttons[2]) {
        limit_buttons[0].flg = limit_buttons[1].flg = 0;
        limit_buttons[2].flg = 1;
    } else if (b->flg) {
        limit_buttons[2].flg = 0;
    } else if (!limit_buttons[0].flg && !limit_buttons[1].flg) {
        limit_buttons[2].flg = 1;
    }
    // Upper alone gives 1, lower alone 2, both 3 and neither 0.
    tmp_data3.limit = (limit_buttons[0].flg ? 1 : 0) | (limit_buttons[1].flg ? 2 : 0);
    for (Ktbutn &l : limit_buttons)
        attr_redraw(&l);
    return 0;
}

int radio_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    int g = -1;
    // Searched by address, because the groups share values: 0 is both an insert mode and a
    // decoration.
    for (int k : {G_IMOD, G_START, G_DECO})
        for (int i = 0; i < group_n[k]; i++)
            if (group_of[k][i] == b)
                g = k;
    if (g < 0)
        return 0;
    keys_off();
    light(g, (long)b->bid);
    b->flg = 1;
    attr_redraw(b);
    int v = (int)(long)b->bid;
    if (g == G_IMOD)
        tmp_data3.imod = v;
    else if (g == G_DECO)
        tmp_data3.hmd = v;
    else {
        // The texts are rewritten along with the copy, because pr_data3_attrib_kakutei takes row
        // and column from the texts and would otherwise bring the old position back.
        tmp_data3.cy = 0;
        tmp_data3.cx = v;
        snprintf(key_text[K_ROW], sizeof key_text[0], "0");
        snprintf(key_text[K_COL], sizeof key_text[0], "%d", v);
        attr_redraw(&key_fields[K_ROW]);
        attr_redraw(&key_fields[K_COL]);
        // Only the "at a position" toggle needs typed numbers, so the keys go straight to the row
        // field.
        if (v == 1 && c && key_fields[K_ROW].hed.id) {
            TKkeysw(c, &key_fields[K_ROW].hed, 1, 0, 0);
            pt_keyin = &key_fields[K_ROW].hed;
        }
    }
    return 0;
}

int key_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    int k = (int)(long)b->bid;
    // The press has just put the button out, which means that key-in is to end.
    if (!b->flg) {
        keys_off();
        return 0;
    }
    keys_off();
    // keys_off has put out this button with the others, so it is lit again afterwards.
    b->flg = 1;
    attr_redraw(b);
    if (c && key_fields[k].hed.id) {
        TKkeysw(c, &key_fields[k].hed, 1, 0, 0);
        pt_keyin = &key_fields[k].hed;
    }
    return 0;
}

// Reached also when a field takes the keys without its button, so the matching toggle is lit here.
// Row and column have no visible button of their own and light the start toggle instead.
int key_begin(Ktcore *c, Ktitext *field)
{
    (void)c;
    int k = (int)field->id;
    if (k == K_ROW || k == K_COL) {
        light(G_START, 1);
    } else {
        key_buttons[k].flg = 1;
        attr_redraw(&key_buttons[k]);
    }
    pt_keyin = &field->hed;
    return 0;
}

/* The check of one key-in row: 0, or its message shown (-1). */
int key_refused(int k)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%s", key_fields[k].text);
    // Code 2 shows bf_error_msg2 and code 3 bf_error_msg1; the numbers do not run alike.
    int code = pe_check_text(buf, &key_check[k]);
    if (code == 0)
        return 0;
    pr_err_message(data3_attr_core, NULL,
                   code == 2 ? bf_error_msg2 : code == 3 ? bf_error_msg1 : pe_error_text(code));
    return -1;
}

int key_end(Ktcore *c, Ktitext *field, int key)
{
    (void)c;
    (void)key;
    int k = (int)field->id;
    // A refused field stays the current one. An accepted text is not stored in the copy here; it
    // stays in the field until pr_data3_attrib_kakutei converts it.
    if (key_refused(k) != 0) {
        pt_keyin = &field->hed;
        return -1;
    }
    attr_redraw(field);
    if (k != K_ROW && k != K_COL) {
        key_buttons[k].flg = 0;
        attr_redraw(&key_buttons[k]);
    }
    pt_keyin = NULL;
    return 0;
}

int attr_cancel(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    // Type 5 is X's ButtonRelease, so cancel acts when the button is let go.
    if (type != 5 || !data3_attr_core)
        return 0;
    keys_off();
    // The sub-panel stays open: copy, toggles and texts are all taken again from the working
    // object.
    tmp_data3 = bf_data3;
    controls_from(&bf_data3);
    return 0;
}

void attr_focus(int k)
{
    if (data3_attr_core && key_fields[k].hed.id)
        TKkeysw(data3_attr_core, &key_fields[k].hed, 1, 0, 0);
    pt_keyin = &key_fields[k].hed;
}

int attr_back(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !data3_attr_core)
        return 0;
    return pr_data3_attrib_kakutei();
}

}  // namespace

// The content field starts without data; aim gives it a buffer and a size before data3_show lets
// it be entered.
Ktdata3 tb_data3_data_in = {{KODATA3, 0, 1}, 1, 220, 61, 270, 20, 127, 1, 0, kBlack, kWhite,
                            kWhite, kBlack, 1, 0, 8, 0, 0, 0, 0, -1, 0, 0, NULL, 0, 0, 0,
                            NULL, NULL, NULL, 0, content_begin, content_end, 0, NULL, NULL};
// The sample has no key-in hooks, and its data is a fixed text handed over as an int pointer.
Ktdata3 tb_data3_data3 = {{KODATA3, 0, 1}, 0, 220, 140, 200, 40, 12, 1, 1, kBlack, kWhite,
                          kWhite, kBlack, 0, 0, 8, 0, 0, 0, 0, -1, 0, 0, kBlack, 0, 0, 0,
                          NULL, NULL, (int *)kdDataSample, 0, NULL, NULL, 0, NULL, NULL};
// Shared by data3_show, the decimals field of the sub-panel and data3_store, so a value typed in
// the sub-panel reaches the record through this text.
char tb_data3_keta_in_dat[8];

// The initialiser goes by position, so the hooks must keep the order of the PE_PANEL members. The
// 4 and the 5 are the numbers of menus and colour fields.
PE_PANEL pe_data3_panel = {KODATA3, "data3", data3_rows,
                           (int)(sizeof data3_rows / sizeof data3_rows[0]), data3_menus, 4,
                           data3_colours, (int)sizeof(Ktdata3),
                           (int)offsetof(ST_FIL_DATA3, data3), (int)offsetof(ST_FIL_DATA3, fc), 5,
                           &bf_data3, data3_extra, pe_write_by_store, data3_show, data3_press,
                           data3_choice, data3_check, NULL, data3_store, data3_ready,
                           data3_colour_fields, data3_variant, nullptr, nullptr, pe_sample_setter};

/*
 * pr_data3_type_button --
 *      "データ属性設定", on release: the attribute sub-panel opens over
 *      the property panel (a screen change) with every control from the
 *      working object; the up and down decorations only with BUTNCELL
 *      "on".  Ignored while a sub-window is open.  Results: 0.
 */
int pr_data3_type_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !c || data3_attr_core || fl_change > 0 || fl_text_set || fl_color)
        return 0;
    attr_build();
    // Key-in on the property panel ends before the screen change covers it.
    pr_keyin_chg(pe_data3_panel.built->button_list, NULL);
    pr_keyin_off();
    const char *cell = getenv("BUTNCELL");
    bool updown = cell && strcmp(cell, "on") == 0;
    pr_crt_change_on(c, kGray);
    // The general panel settings in kinf are copied and then adjusted, so kinf itself stays
    // unchanged.
    Ktpanel sub = kinf;
    sub.type = KSUBP;
    sub.wx = 0;
    sub.wy = 20;
    sub.ww = 800;
    sub.wh = 380;
    sub.bw = 0;
    sub.bg = kGray;
    sub.bd = kBlack;
    sub.tl = kGray;
    data3_attr_core = TKopen(root, c->kit, &sub);
    // If the panel cannot be opened the screen change is undone; data3_attr_core is NULL, so a
    // later press can try again.
    if (!data3_attr_core) {
        pr_crt_change_off(c);
        return 0;
    }
    tmp_data3 = bf_data3;
    TKentry(data3_attr_core, 1, attr_objects.data());
    if (updown) {
        TKentry(data3_attr_core, 0, &deco_buttons[6]);
        TKentry(data3_attr_core, 0, &deco_buttons[7]);
    }
    // Comes after the objects are entered, since it draws them and, through storage_groups, enters
    // the storage toggles into the open sub-panel.
    controls_from(&bf_data3);
    return 0;
}

/*
 * pr_data3_attrib_kakutei --
 *      "戻る": the copy becomes the working object; the decimals, row,
 *      column (with "位置指定") and width fields are checked in that
 *      order, the first refused one keeps the keys and the sub-panel;
 *      the content field takes the decimals and the type, the limits
 *      their values.  Results: 0 closed, -1 refused.
 */
int pr_data3_attrib_kakutei(void)
{
    if (!data3_attr_core)
        return 0;
    keys_off();
    // Done first, because the decimals, row, column and width read below overwrite members of this
    // object; a later copy would wipe them out.
    bf_data3 = tmp_data3;
    bool ok = true;
    if (key_refused(K_PREC) != 0) {
        attr_focus(K_PREC);
        ok = false;
    } else {
        bf_data3.prec = atoi(tb_data3_keta_in_dat);
        if (key_refused(K_ROW) != 0) {
            attr_focus(K_ROW);
            ok = false;
        } else {
            bf_data3.cy = atoi(key_text[K_ROW]);
            // With the other two start toggles the text holds -1 or -2, which radio_on wrote, so
            // the column is checked only for a typed position but read in every case.
            if (start_buttons[2].flg && key_refused(K_COL) != 0) {
                attr_focus(K_COL);
                ok = false;
            } else {
                bf_data3.cx = atoi(key_text[K_COL]);
                if (key_refused(K_WIDTH) != 0) {
                    attr_focus(K_WIDTH);
                    ok = false;
                } else {
                    // Width 3 with line type 2 gives 0x00030002; the low half comes from the
                    // menu's choice.
                    bf_data3.sp = (int)(((unsigned)atoi(key_text[K_WIDTH]) << 16) |
                                        ((unsigned)bf_data3.sp & 0xffffu));
                }
            }
        }
    }
    tb_data3_data_in.prec = bf_data3.prec;
    if (tb_data3_data_in.type != bf_data3.type) {
        // The field is taken off before aim changes its type and data pointer, and goes back only
        // if it was there. The digits and lines are those now in the panel's texts.
        bool shown = on_panel(&tb_data3_data_in);
        if (shown)
            TKdelete(core, 0, &tb_data3_data_in);
        PE_BUILT *b = built();
        aim(bf_data3.type, atoi(b->texts[D3_C]), atoi(b->texts[D3_LINE]));
        if (shown)
            TKentry(core, 0, &tb_data3_data_in);
    }
    // strtod gives 0 for an empty text, so an empty limit becomes 0.
    bf_data3.max = strtod(key_text[K_UPPER], NULL);
    bf_data3.min = strtod(key_text[K_LOWER], NULL);
    if (!ok)
        return -1;
    Ktcore *sub = data3_attr_core;
    // Cleared before TKclose, so that nothing called during the closing still takes the sub-panel
    // for open, and the next press can open it again.
    data3_attr_core = NULL;
    TKclose(sub);
    pr_crt_change_off(core);
    const PE_PANEL *p = &pe_data3_panel;
    // Draws the property panel again once the screen change is over.
    if (core && p->built)
        TKdisplay(core, 1, p->built->tree1);
    return 0;
}

/* The sub-panel's objects the tests press. */
Ktbutn *pe_data3_attr_button(int group, int index)
{
    // Builds the objects if need be, so they can be had without ever opening the sub-panel. The
    // index is used as given and must lie within its group.
    attr_build();
    switch (group) {
    case 0: return &fmt_buttons[index];
    case 1: return &int_buttons[index];
    case 2: return &real_buttons[index];
    case 3: return &limit_buttons[index];
    case 4: return &imod_buttons[index];
    case 5: return &start_buttons[index];
    case 6: return &deco_buttons[index];
    case 7: return &key_buttons[index];
    case 8: return index == 0 ? &cancel_b : &back_b;
    default: return &sp_button;
    }
}
Ktitext *pe_data3_attr_field(int k)
{
    attr_build();
    return &key_fields[k];
}
PE_CHOICE *pe_data3_sp_choice(void)
{
    attr_build();
    return &sp_choice;
}

int pr_data3_inf_disp(char *label)
{
    // Another record is not shown while the sub-panel is open, since its controls still belong to
    // the present working object.
    if (data3_attr_core)
        return 0;
    return pe_inf_disp(&pe_data3_panel, label);
}
int pr_data3_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_data3_panel);
}
int pr_data3_reentry(char *label, FILE *fp) { return pe_reentry(&pe_data3_panel, label, fp); }
