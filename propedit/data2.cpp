/*
 * data2.cpp - the second-form data-field panel and its two system
 * dialogs.  The panel is a descriptor for the panel engine; its content
 * field, sample and colour preview are second-form records the toolkit
 * neither draws nor enters, kept in step all the same (the content on
 * the typed content buffers).  The dialogs "データタイプ設定" and
 * "入力属性設定" edit the copy tmp_data2 of the working object, each
 * open once at a time; "確定" takes the copy, "取消" goes back to the
 * working values, closing the window drops the changes.
 */
#include "dpanels.h"
#include "panelkit.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Edits one second-form data field through a table-driven panel and two pop-up dialogs. The engine
// reaches this code through the hooks in pe_data2_panel: data2_show spreads a record over the
// controls, data2_choice and data2_press react to the user, and data2_check and data2_store handle
// registering. The working object is bf_data2, with its typed content in bf_data2_buf. Both
// dialogs share the single copy tmp_data2, which is refilled from bf_data2 when either opens and
// written back whole on confirm. The dialog objects are static, built once, and entered again at
// each opening.
Ktdata2 bf_data2, tmp_data2;
PE_TYPED bf_data2_buf;
// Keyed by the top four bits of a type alone, so mode_show masks the rest off before searching.
// The NULL text ends the table.
ST_DEFINE tb_data2_data_mode_str[] = {{kdModeNum, 0}, {kdModeChar, 0x10000000},
                                      {kdModeSp1, 0x30000000}, {kdModeSp2, 0x40000000},
                                      {NULL, 0}};
char tb_data2_keta_in_dat[8], tb_data2_cposi_in_dat[16];
Ktcore *data2_type_core, *data2_disp_core;

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192",
     kLight[] = "#168168168";
char mode_text[128];

// The order must match the E_ enum below, whose values index the built buttons, fields, texts and
// choices. A row inserted here without its enum entry shifts every later index.
const PE_ROW data2_rows[] = {
    PE_CHO(kInputMode, 30, 32, 0, 0),
    PE_BTN(kContent, 20, 50, 150),
    PE_CHO(kdDspModeMenu, 70, 72, 1, 0),
    PE_CHO(kFontKind, 90, 92, 2, 0),
    PE_BTN(kdAttrMenu, 20, 210, 150),
    PE_INT(kPosX, 20, 110, 75, 230, 112, PE_CHK_INT, 1, Ktdata2, x),
    PE_INT(kPosY, 95, 110, 75, 270, 112, PE_CHK_INT, 1, Ktdata2, y),
    PE_INT(kWidth, 20, 130, 75, 307, 172, PE_CHK_MIN1, 1, Ktdata2, w),
    PE_INT(kHeight, 95, 130, 75, 430, 142, PE_CHK_MIN1, 1, Ktdata2, h),
    {kColourSet, 20, 160, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_BTN(kdDataTypeMenu, 20, 190, 150),
    {kdInputChars, 20, 290, 150, PE_F_KEYIN, 220, 292, 3, 0, PE_CHK_MIN1, 0,
     (int)offsetof(Ktdata2, c), -1},
    PE_TXT(kdDataId, 310, 220, 312, 32, -1, PE_CHK_ANY, ST_FIL_DATA2, id, Ktdata2, id),
    PE_TXT(kCallStart, 330, 220, 332, 32, 5, PE_CHK_CALL, ST_FIL_DATA2, call1, Ktdata2, subb),
    PE_TXT(kCallEnd, 350, 220, 352, 32, 5, PE_CHK_CALL, ST_FIL_DATA2, call2, Ktdata2, sube),
    PE_LBL66(370, 220, 372),
};

// The first two menus share the member mode: input mode uses bit 0 and display mode uses bits 1 to
// 4. data2_choice merges each into its own bits and tells the menus apart by their position here.
const PE_MENU data2_menus[] = {
    {tb_idata_inmode_str, (int)offsetof(Ktdata2, mode), 20, 30, 380, 20, NULL, 1},
    {tb_idata_dspmode_str, (int)offsetof(Ktdata2, mode), 20, 70, 380, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(Ktdata2, font), 20, 90, 380, 20, tb_font_menu_str},
};

Kttext paren = {{KOTEXT, 0, 1}, 0, 222, 112, 13, 1, kBlack, kGray, 0, kdParen5};
Kttext mode_display = {{KOTEXT, 0, 1}, 0, 220, 192, 12, 1, kBlack, kGray, 0, mode_text};
Ktrect sample_rect = {{KORECT, 0, 1}, 2, 220, 130, 200, 40, 1, kWhite, kBlack, kBlack};
Ktobj *data2_extra[] = {&tb_data2_data2.hed, &paren.hed, &mode_display.hed, &sample_rect.hed,
                        NULL};

// Filled by the constructor of colours_init, which is declared after the array and so runs during
// static initialisation, before main.
ST_COLOR_INF data2_colours[6];
struct ColoursInit {
    ColoursInit() { pe_field_colours_fill(data2_colours, false); }
} colours_init;
const int data2_colour_fields[] = {(int)offsetof(Ktdata2, fc), (int)offsetof(Ktdata2, bc),
                                   (int)offsetof(Ktdata2, hc), (int)offsetof(Ktdata2, sc)};

// Positions in data2_rows, not free numbers; keep both in the same order.
enum { E_INMODE, E_CONTENT, E_DSPMODE, E_FONT, E_ATTR, E_X, E_Y, E_W, E_H, E_COLOUR, E_TYPE,
       E_CNT, E_ID, E_CALLB, E_CALLE, E_LABEL };

void redraw(void *obj) { pe_obj_redraw(obj); }

// The comparison is unsigned so that a type with the top bit set, negative as an int, also counts
// as non-numeric. 0x10000020 gives true, 0x00000023 gives false.
bool char_mode(int type) { return (unsigned)type >= 0x10000000u; }

/* The content field aimed at the buffer of a type: the text buffer for
   the character and special modes, else by the numeric type. */
void aim(int type)
{
    // A numeric type may still carry class bits left from another mode, so only its low four bits
    // choose the buffer: 0x23 selects as 3. The other modes pass the full type.
    int t = char_mode(type) ? type : (type & 0xf);
    tb_data2_data_in.type = type;
    tb_data2_data_in.data = pe_typed_ptr(&bf_data2_buf, t);
}

void mode_show(int type)
{
    // When the mode has no entry, as with 0x20000000, mode_text keeps its former text and is
    // merely redrawn.
    int k = pr_def_search(type & (int)0xf0000000u, tb_data2_data_mode_str);
    if (k >= 0)
        snprintf(mode_text, sizeof mode_text, "%s", tb_data2_data_mode_str[k].str);
    redraw(&mode_display);
}

// Splits the packed members over the controls. A mode of 0x05, for example, shows input choice 1
// and display choice 4. The content buffer is loaded before aim() points the content field at it,
// and a type without a family loads nothing.
int data2_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_DATA2 *r = (ST_FIL_DATA2 *)rec;
    Ktdata2 *o = &r->data2;
    PE_BUILT *b = p->built;
    pe_choice_show(core, &b->choices[E_INMODE], o->mode & 1);
    pe_choice_show(core, &b->choices[E_DSPMODE], o->mode & 0x1e);
    tb_data2_data2.mode = o->mode & 0x1e;
    pe_sample_colours(p, o);
    mode_show(o->type);
    snprintf(tb_data2_keta_in_dat, sizeof tb_data2_keta_in_dat, "%d", o->prec);
    int t = char_mode(o->type) ? o->type : (o->type & 0xf);
    if (pe_typed_family(t) != PE_FAM_NONE)
        pe_typed_load(&bf_data2_buf, t, o->data);
    aim(o->type);
    tb_data2_data_in.prec = o->prec;
    // Only the content field is limited to 255; the object keeps its real length.
    tb_data2_data_in.c = o->c > 255 ? 255 : o->c;
    Ktbutn *content = &b->buttons[E_CONTENT];
    // With bit 0 of mode set there is no content button. The id tells whether the button is
    // entered now, which prevents a second entry or deletion. It is entered again only while this
    // panel is the one being edited.
    if (o->mode & 1) {
        if (core && content->hed.id)
            TKdelete(core, 0, content);
    } else if (core && !content->hed.id && fl_edit_mode == KODATA2) {
        TKentry(core, 0, content);
    }
    return 0;
}

// Each menu replaces just its own bits of mode. Starting from 0x04, input value 1 gives 0x05;
// display value 0x02 then gives 0x03. The input menu also adds or removes the content button at
// once, and the display menu keeps the sample in step. The font menu needs nothing here.
int data2_choice(const PE_PANEL *p, int menu, int value)
{
    Ktbutn *content = &p->built->buttons[E_CONTENT];
    if (menu == 0) {
        bf_data2.mode = (bf_data2.mode & ~1) | (value & 1);
        if ((value & 1) && core && content->hed.id)
            TKdelete(core, 0, content);
        else if (!(value & 1) && core && !content->hed.id)
            TKentry(core, 0, content);
    } else if (menu == 1) {
        bf_data2.mode = (bf_data2.mode & ~0x1e) | (value & 0x1e);
        tb_data2_data2.mode = value & 0x1e;
    }
    return 0;
}

// Handles three button rows and answers -2 for the others. The button is let up first; then the
// dialog openers are called with type 5, the release event, because they ignore any other type.
int data2_press(const PE_PANEL *p, int row)
{
    PE_BUILT *b = p->built;
    if (row != E_TYPE && row != E_ATTR && row != E_CONTENT)
        return -2;
    b->buttons[row].flg = 0;
    redraw(&b->buttons[row]);
    if (row == E_TYPE)
        pr_data2_type_button(core, &b->buttons[row], 5, 256, 0, 0);
    else if (row == E_ATTR)
        pr_data2_disp_button(core, &b->buttons[row], 5, 256, 0, 0);
    return 0;
}

// The type is reduced as in aim(), so the length is checked against the same buffer that
// data2_store will read.
int data2_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    int t = char_mode(bf_data2.type) ? bf_data2.type : (bf_data2.type & 0xf);
    return pe_typed_refused(b, E_CNT, t, strtoll(b->texts[E_CNT], NULL, 10), 1);
}

/*
 * data2_store --
 *      Register: a numeric type keeps only its mode and numeric type;
 *      the decimals from the type dialog's text when it is a number; the
 *      data area from the buffer of the type at the record format's size.
 */
int data2_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_DATA2 *r = (ST_FIL_DATA2 *)rec;
    // The class bits mean nothing to a numeric type and are dropped: 0x123 becomes 3. The dialog
    // leaves them in place, so they go only at registration.
    if (!char_mode(bf_data2.type))
        bf_data2.type &= (int)0xf000000f;
    // An empty text or one that does not start with a digit leaves the decimals as they were.
    if (tb_data2_keta_in_dat[0] >= '0' && tb_data2_keta_in_dat[0] <= '9')
        bf_data2.prec = atoi(tb_data2_keta_in_dat);
    int t = char_mode(bf_data2.type) ? bf_data2.type : (bf_data2.type & 0xf);
    int *data = NULL;
    if (pe_typed_family(t) != PE_FAM_NONE)
        pe_typed_make(&bf_data2_buf, t, bf_data2.c, 1, &data);
    // The record's old data area is freed while its pointer is still at hand. Type and data are
    // assigned after pe_object_take, so the record ends with the new area whatever the take put
    // there, or with NULL for a type without a family. Clearing bf_data2.data then leaves the area
    // to the record alone.
    pr_free((char *)r->data2.data, (char *)"DATA2 data");
    pe_object_take(p, &r->data2);
    r->data2.type = bf_data2.type;
    r->data2.data = data;
    bf_data2.data = NULL;
    return pr_data2_write(fp, &r->data2, rec->label, r->id, r->call1, r->call2) == 0 ? 0 : 999;
}

// Reads the display bits from the sample, which data2_show and data2_choice keep equal to those of
// the object.
int data2_variant(const PE_PANEL *p)
{
    (void)p;
    return tb_data2_data2.mode & 0x1e;
}

/* The input length: the ordinary check, then the content field. */
int cnt_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    // A refused length returns -1 before the content field is touched, so that field keeps its
    // last good length.
    if (pe_field_end(c, &field->hed) != 0)
        return -1;
    int n = atoi(pe_data2_panel.built->texts[E_CNT]);
    // The field's length is held within 1 to 255: 300 becomes 255 and 0 becomes 1.
    tb_data2_data_in.c = n > 255 ? 255 : n < 1 ? 1 : n;
    return 0;
}

// Puts cnt_end in as the end callback of the length row; cnt_end calls pe_field_end itself so that
// the ordinary check still takes place.
int data2_ready(const PE_PANEL *p)
{
    p->built->fields[E_CNT].sube = cnt_end;
    return 0;
}

/* ---------------------------------------------------------------- */
/* The two dialogs                                                   */
/* ---------------------------------------------------------------- */

int type_mode_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int type_num_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int type_class_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int type_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int cancel_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int disp_row_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int disp_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
void disp_flags(const Ktdata2 *o);
int keta_begin(Ktcore *c, Ktitext *f);
int keta_end(Ktcore *c, Ktitext *f, int key);
int cposi_begin(Ktcore *c, Ktidata *f, int mask);
int cposi_end(Ktcore *c, Ktidata *f, int key, char *text);
int type_exit(Ktcore *c);
int disp_exit(Ktcore *c);

Ktbutn mode_buttons[4], num_buttons[9], class_buttons[15], type_cancel, type_commit, keta_button,
    heading_t, heading_d, row_labels[7], disp_buttons[7][4], disp_cancel, disp_commit;
Ktitext keta_field;
Ktidata cposi_field;
Ktrect num_frame, class_frame;
int cposi_value;
// Guards dialogs_build: a second run would append every object to the two lists again.
bool dialogs_built;
// Lists of objects entered together at opening, each closed by a NULL. They hold addresses of the
// static objects here, so those must not move.
std::vector<Ktobj *> type_base, disp_base;
const int mode_values[4] = {0, 0x10000000, 0x30000000, 0x40000000};
// One bit for each cell of a grid of three rows by five. The 0 marks the empty cell, which
// type_groups never enters.
const int class_bits[15] = {0x10, 0x100, 0x80, 0x1000, 0x2000, 0x20, 0, 0x40,
                            0x10000, 0x8000, 0x200, 0x800, 0x400, 0x4000, 0x20000};
/* the rows of the attribute dialog: member, values, texts */
struct DispRow {
    // The member that the row sets; values and texts run in parallel and only the first n entries
    // count.
    int Ktdata2::*member;
    int n;
    int values[4];
    const char *texts[4];
    const char *label;
    int y;
};
// Row 5, the cursor position, is addressed by its number in disp_flags, disp_row_cb and the cposi
// callbacks. Moving it means changing them too.
const DispRow disp_rows[7] = {
    {&Ktdata2::posi, 3, {1, 0, 2}, {kdLeftAlign, kdCentre, kdRightAlign}, kdRowPosi, 80},
    {&Ktdata2::iposi, 3, {1, 0, 2}, {kdLeftAlign, kdCentre, kdRightAlign}, kdRowIposi, 110},
    {&Ktdata2::attr, 2, {0, 1}, {kdNormal, kdReverseShow}, kdRowAttr, 160},
    {&Ktdata2::iattr, 2, {0, 1}, {kdNormal, kdReverseShow}, kdRowIattr, 190},
    {&Ktdata2::zero, 4, {0, 1, 2, 3}, {kdZNone, kdZZ9, kdZZZ, kdZPad}, kdRowZero, 240},
    {&Ktdata2::cposi, 3, {-2, -1, 0}, {kdMousePos, kdLast, kdOther}, kdRowCposi, 290},
    {&Ktdata2::ctype, 3, {2, 0, 1}, {kdKeep, kdInsert, kdOverwriteT}, kdRowCtype, 320},
};

// Draws only an object that is entered in an open dialog, so the callers may set toggles while the
// dialog is closed. The cast needs the header to be the first member of the object.
void d_redraw(Ktcore *c, void *obj)
{
    if (c && obj && ((Ktobj *)obj)->id)
        TKdisplay(c, 0, obj);
}

/* A dialog button: the property panel's, with a black dark edge. */
void button_init(Ktbutn *b, const char *text, int x, int y, int w, int mode, long bid, KTfunc on,
                 KTfunc off)
{
    pe_button_init(b, (char *)text, x, y, w, mode);
    b->hc2 = kBlack;
    // bid carries the value that the callback reads back: a mode, a numeric type, a class bit, or
    // a packed row and column.
    b->bid = (XID)bid;
    b->subon = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))on;
    b->suboff = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))off;
}

// Fills in the static objects once, on first use. The type dialog's list holds only what is
// visible in every mode; frames, numeric types, classes and decimals are left out because
// type_groups enters and deletes them.
void dialogs_build(void)
{
    if (dialogs_built)
        return;
    dialogs_built = true;
    button_init(&heading_t, kdDataTypeLabel, 80, 80, 150, 0, 0, NULL, NULL);
    heading_t.pc1 = heading_t.pc2 = kLight;
    type_base.push_back(&heading_t.hed);
    const char *modes[] = {kdModeNum, kdModeChar, kdModeSp1, kdModeSp2};
    for (int i = 0; i < 4; i++) {
        button_init(&mode_buttons[i], modes[i], 100, 140 + 40 * i, 100, 1, mode_values[i],
                    (KTfunc)type_mode_cb, (KTfunc)type_mode_cb);
        type_base.push_back(&mode_buttons[i].hed);
    }
    num_frame = {{KORECT, 0, 1}, 4, 300, 80, 440, 120, 2, kGray, kWhite, kBlack};
    class_frame = {{KORECT, 0, 1}, 4, 300, 200, 440, 160, 2, kGray, kWhite, kBlack};
    const char *nums[] = {kdTypeDec, kdTypeHex, kdTypeOct, kdTypeFix, kdTypeExp,
                          kdTypeG,   kdTypeNum, kdTypeAsciiD2, kdTypeText};
    // The first six buttons form a grid of three columns: button 4 lands at x 400, y 140. The
    // index doubles as the numeric type stored in the low four bits.
    for (int i = 0; i < 9; i++)
        button_init(&num_buttons[i], nums[i], 320 + 80 * (i % 3), i < 6 ? 100 + 40 * (i / 3) : 420,
                    80, 1, i, (KTfunc)type_num_cb, (KTfunc)type_num_cb);
    const char *classes[] = {kdClsAnk,  kdClsKana,  kdClsLower, kdClsPlus,  kdClsMinus,
                             kdClsText, NULL,       kdClsUpper, kdClsStar,  kdClsSlash,
                             kdClsSpecial, kdClsSpace, kdClsDigit, kdClsPoint, kdClsEq};
    // Five columns to a row: cell 7 lands at x 480, y 260. The empty cell gets 9999 in place of a
    // bit, which type_class_cb tests for.
    for (int i = 0; i < 15; i++)
        button_init(&class_buttons[i], classes[i] ? classes[i] : "", 320 + 80 * (i % 5),
                    220 + 40 * (i / 5), 80, 1, class_bits[i] ? class_bits[i] : 9999,
                    (KTfunc)type_class_cb, (KTfunc)type_class_cb);
    button_init(&keta_button, kdDecimals, 580, 120, 140, 1, 11, NULL, NULL);
    pe_field_init(&keta_field, tb_data2_keta_in_dat, 640, 160, 2, 11, keta_begin, keta_end);
    button_init(&type_cancel, kCancel, 620, 40, 60, 0, 0, (KTfunc)cancel_cb, NULL);
    button_init(&type_commit, kConfirm, 680, 40, 60, 0, 0, (KTfunc)type_commit_cb, NULL);
    type_base.push_back(&type_cancel.hed);
    type_base.push_back(&type_commit.hed);
    type_base.push_back(NULL);
    button_init(&heading_d, kdAttrDialog, 80, 40, 150, 0, 0, NULL, NULL);
    heading_d.pc1 = heading_d.pc2 = kLight;
    disp_base.push_back(&heading_d.hed);
    for (int r = 0; r < 7; r++) {
        button_init(&row_labels[r], disp_rows[r].label, 80, disp_rows[r].y, 180, 0, 0, NULL, NULL);
        row_labels[r].pc1 = row_labels[r].pc2 = kLight;
        disp_base.push_back(&row_labels[r].hed);
        for (int k = 0; k < disp_rows[r].n; k++) {
            // Row and column are packed as r * 16 + k, which works as long as a row has no more
            // than 16 buttons; disp_row_cb unpacks them.
            button_init(&disp_buttons[r][k], disp_rows[r].texts[k], 290 + 100 * k, disp_rows[r].y,
                        100, 1, r * 16 + k, (KTfunc)disp_row_cb, (KTfunc)disp_row_cb);
            disp_base.push_back(&disp_buttons[r][k].hed);
        }
    }
    memset(&cposi_field, 0, sizeof cposi_field);
    cposi_field.hed.type = KOIDATA;
    cposi_field.hed.flag = 1;
    cposi_field.mode = 1 | 4;
    cposi_field.x = 610;
    cposi_field.y = 290;
    cposi_field.w = 80;
    cposi_field.h = 20;
    cposi_field.c = 6;
    cposi_field.fc = kBlack;
    cposi_field.bc = kWhite;
    cposi_field.hc = kWhite;
    cposi_field.sc = kBlack;
    cposi_field.posi = 2;
    cposi_field.type = 0;
    // Typing changes cposi_value, not the copy; cposi_end moves the value into tmp_data2.
    cposi_field.data = &cposi_value;
    cposi_field.subb = cposi_begin;
    cposi_field.sube = cposi_end;
    disp_base.push_back(&cposi_field.hed);
    button_init(&disp_cancel, kCancel, 660, 40, 60, 0, 0, (KTfunc)cancel_cb, NULL);
    button_init(&disp_commit, kConfirm, 720, 40, 60, 0, 0, (KTfunc)disp_commit_cb, NULL);
    disp_base.push_back(&disp_cancel.hed);
    disp_base.push_back(&disp_commit.hed);
    disp_base.push_back(NULL);
}

/* The toggles of the type dialog from an object. */
void type_flags(const Ktdata2 *o)
{
    // Sets the flags without drawing, as the callers go on to type_groups, which redraws the whole
    // dialog.
    int mode = o->type & (int)0xf0000000u;
    for (int i = 0; i < 4; i++)
        mode_buttons[i].flg = mode == mode_values[i];
    for (int i = 0; i < 9; i++)
        num_buttons[i].flg = (o->type & 0xf) == i;
    for (int i = 0; i < 15; i++)
        class_buttons[i].flg = class_bits[i] && (o->type & class_bits[i]) ? 1 : 0;
    keta_button.flg = 0;
}

// Enters or deletes an object only if its state differs, judged by its id, so type_groups can be
// run again at any time.
void show_group(Ktcore *c, Ktobj *obj, bool on)
{
    if (!c)
        return;
    if (on && !obj->id)
        TKentry(c, 0, obj);
    else if (!on && obj->id)
        TKdelete(c, 0, obj);
}

/* The groups of the type dialog by the copy's mode. */
void type_groups(void)
{
    // A numeric type shows the number group, with the decimals only for types 3 to 5. Mode
    // 0x10000000 shows the class group, and the two special modes show neither. So type 4 shows
    // numbers and decimals, while 0x10000004 shows just the classes.
    Ktcore *c = data2_type_core;
    int mode = tmp_data2.type & (int)0xf0000000u;
    bool num = (unsigned)tmp_data2.type < 0x10000000u, chr = mode == 0x10000000;
    int t = tmp_data2.type & 0xf;
    show_group(c, &num_frame.hed, num);
    for (int i = 0; i < 6; i++)
        show_group(c, &num_buttons[i].hed, num);
    show_group(c, &keta_button.hed, num && t >= 3 && t <= 5);
    show_group(c, &keta_field.hed, num && t >= 3 && t <= 5);
    show_group(c, &class_frame.hed, chr);
    for (int i = 0; i < 15; i++)
        show_group(c, &class_buttons[i].hed, chr && class_bits[i]);
    if (c)
        TKdisplay(c, 2, NULL);
}

Ktcore *dialog_open(const char *title, Window parent, int (*exit)(Ktcore *))
{
    // Starts from the main panel's settings and overrides size, border, colours and titles in a
    // local copy, leaving kinf unchanged.
    Ktpanel d = kinf;
    d.type = KSDLG;
    d.ww = 800;
    d.wh = 400;
    d.bw = 3;
    d.bg = kGray;
    d.title = (char *)title;
    d.apl = (char *)"Base Window";
    /* over the property panel, inside the screen */
    if (core)
        pr_window_position(root, core, &d, 1);
    Ktcore *c = TKopen(root, parent, &d);
    // The exit callback clears the dialog's global pointer when the window is closed; without it
    // the opener would take the dialog as still open and refuse to open it again.
    if (c)
        TKnotify(c, KEXIT, (KTfunc)exit);
    return c;
}

/* A dialog confirmed: it closes and is open no more. */
void dialog_close(Ktcore **slot)
{
    // The pointer is cleared before TKclose, so anything that runs during the close already finds
    // the dialog gone.
    Ktcore *k = *slot;
    *slot = NULL;
    TKclose(k);
}

// The edits need no undoing here: tmp_data2 was never written back, and the next opening
// overwrites it.
int type_exit(Ktcore *c)
{
    (void)c;
    data2_type_core = NULL;
    return 0;
}

int disp_exit(Ktcore *c)
{
    (void)c;
    data2_disp_core = NULL;
    return 0;
}

// Type 4 makes the buttons exclusive, and type 5 takes the value.
int type_mode_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type == 4) {
        for (Ktbutn &m : mode_buttons) {
            m.flg = &m == b;
            d_redraw(c, &m);
        }
        return 0;
    }
    if (type != 5)
        return 0;
    // Bits 28 to 30 are replaced and the low 28 stay: 0x10000023 with mode 0x30000000 becomes
    // 0x30000023. Numeric type and class bits thus survive a change of mode and are there again on
    // switching back.
    tmp_data2.type = (int)(((unsigned)tmp_data2.type & 0x8fffffffu) | (unsigned)(long)b->bid);
    type_groups();
    return 0;
}

int type_num_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    for (Ktbutn &n : num_buttons) {
        n.flg = &n == b;
        d_redraw(c, &n);
    }
    // Keyboard entry is ended before aim() moves the content field to the buffer of another type.
    pr_keyin_chg(pe_data2_panel.built->button_list, NULL);
    pr_keyin_off();
    int t = (int)(long)b->bid;
    tmp_data2.type = (tmp_data2.type & ~0xf) | t;
    aim(t);
    type_groups();
    return 0;
}

int type_class_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    int bit = (int)(long)b->bid;
    if (bit == 9999) {
        b->flg = 0;
        d_redraw(c, b);
        return 0;
    }
    if (type != 5)
        return 0;
    // At type 5 the flag already holds the new state. Switching on bit 0x20 turns 0x10000010 into
    // 0x10000030; switching it off restores the former value. Classes combine freely, unlike modes
    // and numeric types.
    if (b->flg)
        tmp_data2.type |= bit;
    else
        tmp_data2.type &= ~bit;
    return 0;
}

int keta_begin(Ktcore *c, Ktitext *f)
{
    (void)f;
    keta_button.flg = 1;
    d_redraw(c, &keta_button);
    return 0;
}

int keta_end(Ktcore *c, Ktitext *f, int key)
{
    (void)key;
    keta_button.flg = 0;
    d_redraw(c, &keta_button);
    // Updates only the content field's decimals. The object gets its own from the same text in
    // data2_store.
    if (f->text[0] >= '0' && f->text[0] <= '9')
        tb_data2_data_in.prec = atoi(f->text);
    return 0;
}

int type_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    // An open dialog is required because dialog_close hands the pointer straight to TKclose.
    if (type != 5 || !data2_type_core)
        return 0;
    bf_data2 = tmp_data2;
    // The new type affects controls outside the dialog, so the mode text and the content field's
    // buffer are brought in line at once.
    mode_show(bf_data2.type);
    aim(bf_data2.type);
    dialog_close(&data2_type_core);
    return 0;
}

/* "取消" of either dialog: the copy and the dialog's toggles go back to
   the working object; the dialog stays open. */
int cancel_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    // The two cancel buttons share this callback and are told apart by address; the matching
    // dialog must be open.
    bool typed = b == &type_cancel;
    if (type != 5 || !(typed ? data2_type_core : data2_disp_core))
        return 0;
    tmp_data2 = bf_data2;
    if (typed) {
        type_flags(&bf_data2);
        type_groups();
    } else {
        disp_flags(&bf_data2);
    }
    return 0;
}

void disp_flags(const Ktdata2 *o)
{
    for (int r = 0; r < 7; r++) {
        int v = o->*disp_rows[r].member;
        // Folds the open range of positions onto three toggles: -7 selects -2, -1 selects itself,
        // and 12 selects 0, the one for other positions. The field below still shows the exact
        // number.
        if (r == 5)
            v = v <= -2 ? -2 : v == -1 ? -1 : 0;
        for (int k = 0; k < disp_rows[r].n; k++) {
            disp_buttons[r][k].flg = disp_rows[r].values[k] == v;
            d_redraw(data2_disp_core, &disp_buttons[r][k]);
        }
    }
    cposi_value = o->cposi;
    d_redraw(data2_disp_core, &cposi_field);
}

int disp_row_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    // Undoes the packing of dialogs_build: 82 is row 5, column 2.
    int r = (int)(long)b->bid / 16, k = (int)(long)b->bid % 16;
    if (type == 4) {
        for (int j = 0; j < disp_rows[r].n; j++) {
            disp_buttons[r][j].flg = j == k;
            d_redraw(c, &disp_buttons[r][j]);
        }
        return 0;
    }
    if (type != 5)
        return 0;
    tmp_data2.*disp_rows[r].member = disp_rows[r].values[k];
    // The cursor row has a number field as well, which must show the chosen value; TKkeysw is
    // called for it only while it is entered.
    if (r == 5) {
        cposi_value = disp_rows[r].values[k];
        d_redraw(c, &cposi_field);
        if (c && cposi_field.hed.id)
            TKkeysw(c, &cposi_field.hed, 1, 0, 0);
    }
    return 0;
}

// While a position is being typed the third toggle, for other positions, is lit; cposi_end sets
// the toggles again from the number entered.
int cposi_begin(Ktcore *c, Ktidata *f, int mask)
{
    (void)f;
    (void)mask;
    for (int j = 0; j < 3; j++) {
        disp_buttons[5][j].flg = j == 2;
        d_redraw(c, &disp_buttons[5][j]);
    }
    return 0;
}

/* The cursor position typed: below -2 becomes 0; the toggles follow. */
int cposi_end(Ktcore *c, Ktidata *f, int key, char *text)
{
    (void)key;
    (void)text;
    if (cposi_value < -2) {
        cposi_value = 0;
        d_redraw(c, f);
    }
    // Goes into the copy only, so a typed position reaches the object through confirm. After the
    // correction above, -5 has become 0 and lights the third toggle.
    tmp_data2.cposi = cposi_value;
    int v = cposi_value <= -2 ? -2 : cposi_value == -1 ? -1 : 0;
    for (int j = 0; j < 3; j++) {
        disp_buttons[5][j].flg = disp_rows[5].values[j] == v;
        d_redraw(c, &disp_buttons[5][j]);
    }
    return 0;
}

int disp_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !data2_disp_core)
        return 0;
    // The rows of this dialog do not change the type, so the mode text and the content buffer need
    // no update, unlike in type_commit_cb.
    bf_data2 = tmp_data2;
    dialog_close(&data2_disp_core);
    return 0;
}


}  // namespace

// Has no data until aim() points it at a buffer; data2_show does so for each record.
Ktdata2 tb_data2_data_in = {{KODATA2, 0, 1}, 1, 220, 50, 230, 20, 16, 0, kBlack, kWhite, kWhite,
                            kBlack, 0, 1, 1, 0, 0, 0, -1, 2, 0, NULL, 1, NULL, NULL, 0, NULL,
                            NULL};
Ktdata2 tb_data2_data2 = {{KODATA2, 0, 1}, 0, 220, 130, 200, 40, 12, 1, kBlack, kWhite, kWhite,
                          kBlack, 0x10000020, 1, 1, 0, 0, 0, -1, 2, 0, (int *)kdDataSample, 0,
                          NULL, NULL, 0, NULL, NULL};

// The counts 3 and 4 must agree with data2_menus and data2_colour_fields when those change.
PE_PANEL pe_data2_panel = {KODATA2, "data2", data2_rows,
                           (int)(sizeof data2_rows / sizeof data2_rows[0]), data2_menus, 3,
                           data2_colours, (int)sizeof(Ktdata2),
                           (int)offsetof(ST_FIL_DATA2, data2), (int)offsetof(ST_FIL_DATA2, fc), 4,
                           &bf_data2, data2_extra, pe_write_by_store, data2_show, data2_press,
                           data2_choice, data2_check, NULL, data2_store, data2_ready,
                           data2_colour_fields, data2_variant, nullptr, nullptr, pe_sample_setter};

/*
 * pr_data2_type_button --
 *      "データタイプ▽", on release: the type dialog opens on a copy of
 *      the working object, unless it is open.  Results: 0.
 */
int pr_data2_type_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !c || data2_type_core)
        return 0;
    dialogs_build();
    pr_keyin_off();
    data2_type_core = dialog_open(kdTypeDialog, 0, type_exit);
    // If the window cannot be opened the pointer stays NULL, so a later press tries again, and the
    // copy is not touched.
    if (!data2_type_core)
        return 0;
    tmp_data2 = bf_data2;
    // The flags are set before the objects are entered, and type_groups comes last because it
    // picks the groups from the fresh copy and redraws everything.
    type_flags(&tmp_data2);
    TKentry(data2_type_core, 1, type_base.data());
    type_groups();
    return 0;
}

/*
 * pr_data2_disp_button --
 *      "属性設定▽", on release: the attribute dialog opens on a copy of
 *      the working object, unless it is open.  Results: 0.
 */
int pr_data2_disp_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !c || data2_disp_core)
        return 0;
    dialogs_build();
    pr_keyin_off();
    data2_disp_core = dialog_open(kdAttrDialog, c->kit, disp_exit);
    if (!data2_disp_core)
        return 0;
    tmp_data2 = bf_data2;
    TKentry(data2_disp_core, 1, disp_base.data());
    // Follows the entry because disp_flags draws each toggle itself, and d_redraw skips objects
    // not yet entered.
    disp_flags(&bf_data2);
    return 0;
}

// Builds the objects first, so a button can be had before any dialog was opened. The index is not
// checked and must fit the group; group 4 takes the packed form, so 82 is row 5, column 2.
Ktbutn *pe_data2_dialog_button(int group, int index)
{
    dialogs_build();
    switch (group) {
    case 0: return &mode_buttons[index];
    case 1: return &num_buttons[index];
    case 2: return &class_buttons[index];
    case 3: return index == 0 ? &type_cancel : &type_commit;
    case 4: return &disp_buttons[index / 16][index % 16];
    case 5: return index == 0 ? &disp_cancel : &disp_commit;
    default: return &keta_button;
    }
}
Ktidata *pe_data2_cposi_field(void)
{
    dialogs_build();
    return &cposi_field;
}

int pr_data2_inf_disp(char *label) { return pe_inf_disp(&pe_data2_panel, label); }
int pr_data2_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_data2_panel);
}
int pr_data2_reentry(char *label, FILE *fp) { return pe_reentry(&pe_data2_panel, label, fp); }
