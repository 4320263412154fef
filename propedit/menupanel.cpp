/*
 * menupanel.cpp - the pop-up menu panel and its item list sub-panel.  The
 * panel is a descriptor for the panel engine with hooks for the mask
 * menu, the titled and untitled schematic and the register that rebuilds
 * the item array; the sub-panel puts the item texts on the 15-row list
 * editor (working, committed and snapshot tables of 50 rows), with the
 * count field and its name adjustment, the item font's two object sets
 * and the bitmap size of image items.
 */
#include "ppanels.h"
#include "panelkit.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Working copy of the menu being edited. The panel descriptor names it as its work area, so
// menu_store copies it whole into the record; the item font picked in the sub-panel also goes
// straight into it.
Ktmenu bf_menu;
PE_MASK_TABLE tb_mask_mode;
// tb_item holds the rows as edited, tb_item_work the committed texts and tb_item_work2 the
// snapshot. Opening the list copies committed to edited, and a cancel does so again. Each row
// takes 255 bytes and a terminator.
char tb_item[PE_MENU_ITEMS + 1][256], tb_item_work[PE_MENU_ITEMS + 1][256],
    tb_item_work2[PE_MENU_ITEMS + 1][256];
// now_item_cnt is the current row count, tb_item_cnt the count before the latest adjustment, and
// before_item_cnt the count when the list was opened, which a cancel goes back to.
int tb_item_cnt, now_item_cnt, before_item_cnt;
// Committed numbers, set on display and on commit and read by the register. They stay apart from
// the field texts below, which may hold an entry still being typed.
int tb_menu_item_suu, tb_menu_item_bmw, tb_menu_item_bmh;
// 1 for a titled menu and 0 for an untitled one. It picks the schematic form and, through
// menu_colour_variant, indexes menu_colours and the preview arrays, so no other value may be
// stored.
int tb_menu_title_flg;
char tb_menu_item_suu_in_dat[8], tb_menu_item_bmw_in_dat[8], tb_menu_item_bmh_in_dat[8];
PE_LIST tb_menu_item_list;
// Set while the item list covers the panel. It keeps the schematic from being entered, holds back
// pr_menu_inf_disp and makes the cancel and commit handlers work.
int pe_menu_item_open;
// Set non-zero to make the next menu_store report an allocation failure. It is cleared as it is
// read, so one register is affected.
int pe_menu_fail_alloc;

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kBlue[] = "#000000255", kLight[] = "#168168168";
char kItem[] = "ITEM", kColon[] = ":", kTitleWord[] = "TITLE";
char kUntitled[] = "ITEM :   :   :  ITEM";
char kTag[] = "Menu Item TBL";

// Indexes of the entries of menu_rows, in the same order. The built texts, fields, buttons and
// choices are reached by these numbers, so a row inserted in the table needs its name inserted
// here too.
enum { N_MASK, N_X, N_Y, N_W, N_H, N_MW, N_MH, N_COLOUR, N_TFONT, N_TITLE, N_ITEMS, N_CALL,
       N_LABEL };

// The two text rows name three places: the text buffer in ST_FIL_MENU, its size, and the pointer
// in Ktmenu that tells whether the text is there. menu_show and menu_store test that pointer for
// null.
const PE_ROW menu_rows[] = {
    {kMaskButton, 20, 60, 150, PE_F_CHOICE, 202, 61, 24, -1, PE_CHK_NONE, 0, -1, 0},
    PE_INT(kPosX, 20, 80, 75, 213, 82, PE_CHK_INT, 1, Ktmenu, x),
    PE_INT(kPosY, 95, 80, 75, 257, 82, PE_CHK_INT, 1, Ktmenu, y),
    PE_INT(kAreaW, 20, 100, 75, 275, 234, PE_CHK_MIN1, 1, Ktmenu, w),
    PE_INT(kAreaH, 95, 100, 75, 384, 152, PE_CHK_MIN1, 1, Ktmenu, h),
    {kMenuW, 20, 140, 75, PE_F_KEYIN, 263, 200, 3, 0, PE_CHK_MIN1, 0, (int)offsetof(Ktmenu, mw), -1},
    {kMenuH, 95, 140, 75, PE_F_KEYIN, 317, 137, 3, 0, PE_CHK_MIN1, 0, (int)offsetof(Ktmenu, mh), -1},
    PE_COL(kColourSet, 160),
    {kTitleFont, 20, 260, 150, PE_F_CHOICE, 202, 261, 24, -1, PE_CHK_NONE, 0, -1, 1},
    {kTitleText, 20, 280, 150, PE_F_TEXT, 202, 282, 32, -1, PE_CHK_ANY, 0, -1, -1,
     (int)offsetof(ST_FIL_MENU, title), (int)sizeof(((ST_FIL_MENU *)0)->title),
     (int)offsetof(Ktmenu, ttext)},
    PE_BTN(kItemList, 20, 300, 150),
    {kCallName, 20, 320, 150, PE_F_TEXT, 202, 322, 32, 5, PE_CHK_CALL, 0, -1, -1,
     (int)offsetof(ST_FIL_MENU, call), (int)sizeof(((ST_FIL_MENU *)0)->call),
     (int)offsetof(Ktmenu, sub)},
    PE_LBL66(340, 202, 342),
};

// Entry 0 is the mask menu and entry 1 the title font, the numbers menu_choice receives. The table
// is not const because MenuInit fills in the mask table at start-up.
PE_MENU menu_menus[] = {
    {NULL, (int)offsetof(Ktmenu, mask), 20, 60, 435, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(Ktmenu, tfont), 20, 260, 435, 20},
};

/* The menu, title and item colours the schematic (and the item list's
   sample image) draw with. */
char menu_colour[3][32];
// The order is background, title, item, and it must be the same in menu_defaults and
// menu_colour_fields. The index lists in menu_colours and the work array of menu_preview count by
// it.
char *menu_masters[3] = {menu_colour[0], menu_colour[1], menu_colour[2]};
const char *const menu_defaults[3] = {kWhite, kWhite, kBlue};
const int menu_colour_fields[3] = {(int)offsetof(Ktmenu, mc), (int)offsetof(Ktmenu, tc),
                                   (int)offsetof(Ktmenu, ic)};
// These point at the buffers themselves, so the drawing objects below share them: a new colour
// text written to a buffer shows at the next redraw without touching the objects.
char *const kMc = menu_colour[0], *const kTc = menu_colour[1], *const kIc = menu_colour[2];

/* The schematic. */
Ktrect menu_area = {{KORECT, 0, 1}, 1, 202, 101, 172, 124, 1, kWhite, kBlack, kBlack};
// Shared by the titled and the untitled form, which is why form_enter takes both forms off before
// it enters one.
Ktrect menu_body = {{KORECT, 0, 1}, 3, 242, 105, 60, 82, 1, kMc, kBlack, kBlack};
Ktrect menu_rule = {{KORECT, 0, 1}, 0, 243, 127, 58, 1, 0, kBlack, kBlack, kBlack};
Kttext menu_title_word = {{KOTEXT, 0, 1}, 0, 251, 110, 5, 1, kTc, kGray, 0, kTitleWord};
Kttext menu_item1 = {{KOTEXT, 0, 1}, 0, 257, 131, 4, 1, kIc, kGray, 0, kItem};
Kttext menu_colon = {{KOTEXT, 0, 1}, 0, 268, 148, 1, 1, kIc, kGray, 0, kColon};
Kttext menu_item2 = {{KOTEXT, 0, 1}, 0, 256, 167, 4, 1, kIc, kGray, 0, kItem};
Kttext menu_untitled = {{KOTEXT, 0, 1}, 0, 257, 110, 4, 5, kIc, kGray, 0, kUntitled};

/* Colour editing: the titled menu (title, background and item colours)
   or the untitled one (background and items), chosen by the title. */
const ST_COLOR_INF menu_colours[] = {
    {0, 2, {kBackColour, kColItem}, {0, 2}, {{270, 160, 100}, {270, 290, 100}}},
    {1, 3, {kColTitle, kBackColour, kColItem}, {1, 0, 2},
     {{270, 80, 100}, {270, 160, 100}, {270, 290, 100}}},
    {0, 0, {NULL}, {0}},
};
Ktrect menu_preview_body[2];
Ktrect menu_preview_rule = {{KORECT, 0, 1}, 0, 121, 148, 98, 1, 0, kBlack, kBlack, kBlack};
Kttext menu_preview_title = {{KOTEXT, 0, 1}, 0, 142, 126, 8, 1, kBlack, kGray, 0, kColTitleSample};
Kttext menu_preview_items[2];
// Five slots fit the longest case: body, rule, title, items and the closing NULL.
Ktobj *menu_preview_list[2][5];

// The result indexes menu_colours, whose entry 0 is the untitled set and entry 1 the titled one.
int menu_colour_variant(const PE_PANEL *p)
{
    (void)p;
    return tb_menu_title_flg;
}

// Builds the colour editor's sample for variant v from the colours being edited, not from the
// masters. work is indexed by master number, so work[1], the title colour, is used for the titled
// variant alone. The lists are static and are refilled at each call.
Ktobj **menu_preview(const PE_PANEL *p, int v, char **work)
{
    (void)p;
    Ktrect *body = &menu_preview_body[v];
    // Both bodies end at y 270: the titled one starts at 120 and is 150 high, the untitled one
    // starts at 140 and is 130 high. The taller one makes room for the title above the rule.
    Kttext *items = &menu_preview_items[v];
    *body = {{KORECT, 0, 1}, 2, 120, v ? 120 : 140, 100, v ? 150 : 130, 1, work[0], kBlack,
             kBlack};
    *items = {{KOTEXT, 0, 1}, 0, 142, v ? 156 : 150, 8, 7, work[2], work[0], 0, kColItemSample};
    int n = 0;
    menu_preview_list[v][n++] = &body->hed;
    if (v) {
        menu_preview_title.fc = work[1];
        menu_preview_title.bc = work[0];
        menu_preview_list[v][n++] = &menu_preview_rule.hed;
        menu_preview_list[v][n++] = &menu_preview_title.hed;
    }
    menu_preview_list[v][n++] = &items->hed;
    menu_preview_list[v][n] = NULL;
    return menu_preview_list[v];
}
Ktobj *menu_extra[] = {&menu_area.hed, NULL};
Ktobj *titled_form[] = {&menu_body.hed, &menu_rule.hed, &menu_title_word.hed, &menu_item1.hed,
                        &menu_colon.hed, &menu_item2.hed, NULL};
Ktobj *untitled_form[] = {&menu_body.hed, &menu_untitled.hed, NULL};

// A zero header id is taken to mean that the object is not entered, so a call for a hidden object
// or without a core does nothing.
void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

// The schematic may be entered while the menu panel is the one being edited and its item list is
// not over it.
bool shown(void) { return core && fl_edit_mode == KOMENU && !pe_menu_item_open; }

// Goes through both forms because the flag may already have changed: title_switch sets it before
// calling form_enter, so it no longer tells which form is on the screen.
void form_remove(void)
{
    for (Ktobj **l : {titled_form, untitled_form})
        for (int i = 0; l[i]; i++)
            if (core && l[i]->id)
                TKdelete(core, 0, l[i]);
}

// When the panel is not shown the old form is still removed but no new one entered. Once the item
// list has closed, the same function is called again to bring the form back.
void form_enter(void)
{
    form_remove();
    if (shown())
        TKentry(core, 1, tb_menu_title_flg ? titled_form : untitled_form);
}

/* The title form switch: an emptied title gives the untitled form, a
   title the titled one. */
void title_switch(void)
{
    const char *t = pe_panel(KOMENU)->built->texts[N_TITLE];
    int want = t[0] ? 1 : 0;
    if (want != tb_menu_title_flg) {
        tb_menu_title_flg = want;
        form_enter();
    }
}

// End of entry in the title field. Fields with another id go to the common handler; for the title
// the entry is closed and the buttons released before the form is switched.
int title_end(Ktcore *c, Ktitext *field, int key)
{
    (void)c;
    (void)key;
    PE_BUILT *b = pe_menu_panel.built;
    if ((int)field->id != N_TITLE)
        return pe_field_end(c, &field->hed);
    pr_keyin_end(N_TITLE, 0);
    pr_other_button_off(core, b->button_list, NULL);
    title_switch();
    return 0;
}

// The title button's off handler, the other way to leave the title field. Without the switch here,
// a title emptied and left by the button would keep the titled form.
int title_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    title_switch();
    return pr_keyin_button_off(c, button, type, mask, x, y);
}

// Brings the mask menu's entries and the text beside the button in line with one mask value, so it
// is called after each change to the mask.
void mask_show(int mask)
{
    PE_CHOICE *c = &pe_menu_panel.built->choices[N_MASK];
    pr_mouse_menu_chg(mask, c->menu, c->table);
    char text[128];
    pr_mouse_ctrl_msg(mask, text);
    pe_choice_text(core, c, text);
}

// The picked value is combined with the present mask by pe_mask_apply, not stored as it is. The
// result is then shown again. Menu 1, the title font, needs nothing more here.
int menu_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0) {
        bf_menu.mask = pe_mask_apply(bf_menu.mask, value);
        mask_show(bf_menu.mask);
    }
    return 0;
}

/* ---------------------------------------------------------------- */
/* Item list sub-panel                                               */
/* ---------------------------------------------------------------- */

enum { K_COUNT = 1, K_BMW = 2, K_BMH = 3 };

// before_keyin_id is the field whose entry has begun but is not yet applied to the list, or -1.
// Whatever takes the keys elsewhere must first apply it through pending_apply or drop it by
// setting -1.
int before_keyin_id = -1, old_keyin_id = -1;
// Field texts and font as they were when the list was opened, put back by a cancel.
char w_item_suu[8], w_bitmap_w[8], w_bitmap_h[8];
int w_item_font_mode;
char item_font_text[128];

int count_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int count_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y);
int count_begin(Ktcore *c, Ktitext *field);
int count_end(Ktcore *c, Ktitext *field, int key);

Ktrect cover = {{KORECT, 0, 1}, 0, 0, 20, 800, 380, 0, kGray, kGray, kGray};
Ktbutn caption = {{KOBUTN, 0, 1}, 0, 20, 60, 150, 20, 2, 0, kItemList, kLight, kLight, kWhite,
                  kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Ktbutn font_button = {{KOBUTN, 0, 1}, 0, 60, 110, 130, 20, 2, 0, kItemFont, kLight, kLight,
                      kWhite, kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Kttext font_display = {{KOTEXT, 0, 1}, 0, 220, 112, 23, 1, kBlack, kGray, 0, item_font_text};
Ktpoit font_point = {{KOPOIT, 0, 1}, 256, 191, 110, 185, 20, 0, NULL, NULL};
// Room for the five font names and the closing NULL that MenuInit writes.
char *font_items[6];
Ktmenu font_menu = {{KOMENU, 0, 1}, 256, 60, 110, 315, 20, 180, 100, 0, NULL, 0, font_items,
                    0, 0, kGray, kBlack, kBlack, NULL, 0, NULL};
Ktbutn bmw_button = {{KOBUTN, 0, 1}, 1, 60, 190, 130, 20, 2, 0, kBitmapW, kLight, kLight,
                     kWhite, kBlack, kBlack, kBlack, K_BMW, count_on, count_off, 0, NULL, NULL};
Ktbutn bmh_button = {{KOBUTN, 0, 1}, 1, 60, 210, 130, 20, 2, 0, kBitmapH, kLight, kLight,
                     kWhite, kBlack, kBlack, kBlack, K_BMH, count_on, count_off, 0, NULL, NULL};
Ktitext bmw_field = {{KOITEXT, 0, 1}, 1, 277, 346, 3, 1, kBlack, kWhite, 0,
                     tb_menu_item_bmw_in_dat, K_BMW, count_begin, count_end, 0, NULL};
Ktitext bmh_field = {{KOITEXT, 0, 1}, 1, 376, 257, 3, 1, kBlack, kWhite, 0,
                     tb_menu_item_bmh_in_dat, K_BMH, count_begin, count_end, 0, NULL};
Ktrect sample_image = {{KORECT, 0, 1}, 2, 208, 191, 161, 145, 4, kMc, kIc, kIc};
Ktrect list_frame = {{KORECT, 0, 1}, 1, 418, 99, 357, 260, 1, kGray, kBlack, kBlack};
Ktbutn list_header = {{KOBUTN, 0, 1}, 0, 418, 77, 376, 21, 2, 0, kItemHeader, kLight, kLight,
                      kWhite, kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
PE_CHOICE font_choice;

// set1 is entered whenever the list opens. set2_extra holds the bitmap size controls and sample,
// which come and go with an image font.
Ktobj *set1[] = {&caption.hed, &tb_menu_item_cancel.hed, &tb_menu_item_commit.hed,
                 &list_frame.hed, &list_header.hed, &font_button.hed, &font_display.hed,
                 &font_point.hed, &tb_menu_item_count_button.hed, &tb_menu_item_count.hed, NULL};
Ktobj *set2_extra[] = {&bmw_button.hed, &bmh_button.hed, &sample_image.hed, &bmw_field.hed,
                       &bmh_field.hed, NULL};
// Lists the buttons of both sets, so one call releases them all whether or not the bitmap buttons
// are on the screen.
Ktbutn *set2_buttons[] = {&font_button, &tb_menu_item_count_button, &bmw_button, &bmh_button,
                          &tb_menu_item_cancel, &tb_menu_item_commit, NULL};
Ktitext *key_fields[4] = {NULL, &tb_menu_item_count, &bmw_field, &bmh_field};
Ktbutn *key_buttons[4] = {NULL, &tb_menu_item_count_button, &bmw_button, &bmh_button};
const ST_KEYIN_CHK set2_check[4] = {{-1, 0, NULL, 0, 0, 0},
                                    {8, 0, NULL, 50, 0, 0x1000},
                                    {7, 0, NULL, 0, 0, 0x0004},
                                    {7, 0, NULL, 0, 0, 0x0004}};

// A negative font number marks image items, which have a bitmap width and height.
bool image_font(int font) { return font < 0; }

// Objects with no header id are skipped on removal, since the set may not have been entered.
void sub_enter_set(bool image)
{
    if (!core)
        return;
    if (image)
        TKentry(core, 1, set2_extra);
    else
        for (int i = 0; set2_extra[i]; i++)
            if (set2_extra[i]->id)
                TKdelete(core, 0, set2_extra[i]);
}

void list_count(int count) { pe_list_count(core, &tb_menu_item_list, count); }

/* Read a number field: an integer of 0 or more, else 0 (written back). */
int read_number(char *text, int size, int max)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%s", text);
    int n = pr_in_str_chk(0, buf);
    // Any result of 0 or less counts as no number. The copy holds at most 15 characters, so the
    // conversion cannot overflow a long long.
    long long v = n > 0 ? strtoll(buf, NULL, 10) : 0;
    if (v < 0)
        v = 0;
    if (max >= 0 && v > max)
        v = max;
    // Six digits and the terminator fit the 8-byte field buffers and the int result.
    if (v > 999999)
        v = 999999;
    char out[24];
    snprintf(out, sizeof out, "%lld", v);
    snprintf(text, (size_t)size, "%.7s", out);
    return (int)v;
}

void field_redraw(Ktitext *f) { pe_field_redraw(core, f); }

// Applies the waiting entry, if there is one, and returns its id so that row_begin can tell
// whether the count was involved. The id is cleared first, so the same entry is not applied twice.
int pending_apply(void)
{
    int id = before_keyin_id;
    before_keyin_id = -1;
    if (id > 0)
        pr_menu_item_keyin_hosei(core, id);
    return id;
}

/* Release every button of the shown set. */
void buttons_off(Ktbutn *except)
{
    pr_other_button_off(core, set2_buttons, except);
}

int count_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    // The button's bid is the same K_ number as its field's id, so it finds the field directly.
    int id = (int)button->bid;
    pe_list_count_on(c, &tb_menu_item_list, set2_buttons, button, key_fields[id]);
    return 0;
}

int count_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    // Releasing the button ends the entry without passing through count_end, so the number is
    // applied here, clamped instead of being refused with a message.
    pe_list_count_off(c, &tb_menu_item_list);
    pending_apply();
    return 0;
}

int count_begin(Ktcore *c, Ktitext *field)
{
    (void)c;
    int id = (int)field->id;
    // Moving straight from one field to another skips count_end. If the count was being typed and
    // the width field begins, before_keyin_id is 1 and id is 2, so the count is applied before the
    // width becomes the pending entry.
    if (before_keyin_id > 0 && before_keyin_id != id && before_keyin_id != old_keyin_id)
        pending_apply();
    old_keyin_id = before_keyin_id;
    pe_list_snapshot(&tb_menu_item_list);
    // Releases the other buttons, then marks this field's own as pressed, so button and field
    // agree even when the field was entered without its button.
    buttons_off(key_buttons[id]);
    key_buttons[id]->flg = 1;
    redraw(key_buttons[id]);
    pt_keyin = &field->hed;
    before_keyin_id = id;
    // No list row is being edited while a number field has the keys.
    tb_menu_item_list.editing = -1;
    return 0;
}

// Checks a copy of the text. On an error the field keeps the keys, its button stays pressed and -1
// is returned with nothing applied; otherwise the button is released and the number taken over.
int count_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    int id = (int)field->id;
    char buf[16];
    snprintf(buf, sizeof buf, "%s", field->text);
    int code = pe_check_text(buf, &set2_check[id]);
    if (code != 0) {
        pr_error_msg(c, code);
        pt_keyin = &field->hed;
        return -1;
    }
    key_buttons[id]->flg = 0;
    redraw(key_buttons[id]);
    field_redraw(field);
    // Set again so that pending_apply acts on this field even if the pending id has meanwhile been
    // cleared.
    before_keyin_id = id;
    pending_apply();
    // first is the index of the top visible row; the list goes back to its start after a number
    // entry.
    tb_menu_item_list.first = 0;
    pt_keyin = NULL;
    return 0;
}

/* The rows moved (scroll bar or Return in the last row): the buttons of
   the shown set are released, as the count field has lost the keys; a
   count button left pressed would take its next press as the release. */
void rows_moved(PE_LIST *l)
{
    (void)l;
    buttons_off(NULL);
}

/* A row begins: a pending count or bitmap entry is applied first; a row
   beyond a count that just shrank is refused. */
int row_begin(PE_LIST *l, int row, int col)
{
    (void)col;
    buttons_off(NULL);
    int id = pending_apply();
    // For example, with the count cut from 10 to 5 and the list at its top, a click on row 7 gives
    // 0 + 7 >= 5 and is refused. Without this the user would type into a row that no longer
    // exists.
    if (id == K_COUNT && l->first + row >= l->count)
        return -1;
    return 0;
}

void font_display_set(int font)
{
    int k = pr_def_search(font, tb_font_menu_str);
    // A font number not in the table leaves the previous name on display.
    if (k >= 0)
        snprintf(item_font_text, sizeof item_font_text, "%s", tb_font_menu_str[k].str);
    redraw(&font_display);
}

// Runs before a font is picked. Applying the pending entry now matters because
// pr_menu_item_keyin_hosei reads the bitmap fields only while the font is still an image font.
int font_before(PE_CHOICE *c)
{
    (void)c;
    pe_list_keyoff(core, &tb_menu_item_list);
    pending_apply();
    pe_list_rows(core, &tb_menu_item_list, 0);
    pe_list_bound(core, &tb_menu_item_list);
    buttons_off(NULL);
    return 0;
}

int font_pick(PE_CHOICE *c, int item, int value)
{
    (void)c;
    (void)item;
    // The old kind must be read before the font is overwritten. The bitmap controls are entered or
    // removed when the kind changes, not when one image font replaces another.
    bool was = image_font(bf_menu.ifont);
    bf_menu.ifont = value;
    if (was != image_font(value))
        sub_enter_set(image_font(value));
    return 0;
}

int sub_cancel_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_menu_item_torikeshi_on(c, b, type, mask, x, y);
}

int sub_commit_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    return pr_menu_item_kakutei_on(c, b, type, mask, x, y);
}

/* ---------------------------------------------------------------- */
/* Panel hooks                                                       */
/* ---------------------------------------------------------------- */

int menu_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_MENU *r = (ST_FIL_MENU *)rec;
    PE_BUILT *b = p->built;
    mask_show(r->menu.mask);
    font_display_set(r->menu.ifont);
    snprintf(tb_menu_item_suu_in_dat, sizeof tb_menu_item_suu_in_dat, "%d", r->cnt);
    snprintf(tb_menu_item_bmw_in_dat, sizeof tb_menu_item_bmw_in_dat, "%d", r->menu.iw);
    snprintf(tb_menu_item_bmh_in_dat, sizeof tb_menu_item_bmh_in_dat, "%d", r->menu.ih);
    tb_menu_item_bmw = r->menu.iw;
    tb_menu_item_bmh = r->menu.ih;
    // Keeps the record's count unclamped, unlike the row tables. A record with 60 items shows 50
    // rows but leaves 60 here, so menu_check refuses to register it and drop the rest.
    tb_menu_item_suu = r->cnt;
    // The pointer decides, not the text buffer: without a title pointer the field is emptied, so
    // that title_switch later sees the same state as the flag.
    tb_menu_title_flg = r->menu.ttext ? 1 : 0;
    if (!r->menu.ttext)
        b->texts[N_TITLE][0] = '\0';
    // Cleared in full so that rows past the new record's items do not show texts of the one
    // before.
    memset(tb_item, 0, sizeof tb_item);
    memset(tb_item_work, 0, sizeof tb_item_work);
    memset(tb_item_work2, 0, sizeof tb_item_work2);
    /* only what the rows hold is read: at most 50 items of 255 bytes */
    int n = r->cnt < 0 ? 0 : r->cnt > PE_MENU_ITEMS ? PE_MENU_ITEMS : r->cnt;
    // Stops at a missing array or a NULL entry too. With a count of 5 and only three entries, rows
    // 3 and 4 stay empty while the row count remains 5.
    for (int i = 0; i < n && r->menu.itext && r->menu.itext[i]; i++) {
        pe_cut_text(tb_item[i], r->menu.itext[i], 255);
        memcpy(tb_item_work[i], tb_item[i], sizeof tb_item[i]);
    }
    // Both counts start equal, so the first adjustment compares with what the tables really hold.
    tb_item_cnt = now_item_cnt = n;
    form_enter();
    return 0;
}

/* The count stored in the record must fit the rows before a register. */
int menu_check(const PE_PANEL *p)
{
    (void)p;
    if (tb_menu_item_suu >= 0 && tb_menu_item_suu <= PE_MENU_ITEMS)
        return 0;
    pr_err_message(core, NULL, kErr1000);
    return -1;
}

/*
 * menu_store --
 *      Register: the new item array (count + 1 entries, the committed
 *      texts, an emptied row as an empty item) is built before the old
 *      one is freed; an allocation failure leaves the record's items as
 *      they were (999).
 */
int menu_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_MENU *r = (ST_FIL_MENU *)rec;
    int cnt = tb_menu_item_suu;
    if (cnt < 0 || cnt > PE_MENU_ITEMS)
        return -1;
    char *block = NULL;
    bool fail = pe_menu_fail_alloc != 0;
    pe_menu_fail_alloc = 0;
    if (fail || pr_malloc(&block, (int)(sizeof(char *) * (size_t)(cnt + 1)), kTag) != 0)
        return 999;
    char **items = (char **)block;
    for (int i = 0; i < cnt; i++) {
        // The committed text is stored, not the edited one; tb_item only tells whether the row has
        // been emptied.
        const char *t = tb_item[i][0] ? tb_item_work[i] : "";
        items[i] = NULL;
        if (pr_strcpy_malloc(&items[i], (char *)t) != 0) {
            // Frees the texts copied so far and the array. The record has not been touched yet, so
            // it still owns its old items.
            for (int k = 0; k < i; k++)
                pr_free(items[k], kTag);
            pr_free(block, kTag);
            return 999;
        }
    }
    // The entry after the last item ends the array for readers that stop at NULL, as menu_show
    // does.
    items[cnt] = NULL;
    // Taken before the structure copy below, which overwrites the record's item pointer and would
    // lose the old array.
    char **old = r->menu.itext;
    int old_cnt = r->cnt;
    // The sizes go into bf_menu first because the work area copied next is bf_menu.
    bf_menu.iw = tb_menu_item_bmw;
    bf_menu.ih = tb_menu_item_bmh;
    // The object header belongs to the record and is carried across the copy. The new item array
    // is set after the copy for the same reason: the work area's own pointer would replace it.
    Ktobj hed = r->menu.hed;
    memcpy(&r->menu, p->work, sizeof(Ktmenu));
    r->menu.hed = hed;
    r->menu.itext = items;
    r->cnt = cnt;
    // Freed once the record points at the new array. The loop is bounded by the old count and by
    // NULL, since the old array may hold fewer texts than its count says.
    if (old) {
        for (int k = 0; k < old_cnt && old[k]; k++)
            pr_free(old[k], kTag);
        pr_free((char *)old, kTag);
    }
    tb_menu_title_flg = r->menu.ttext ? 1 : 0;
    form_enter();
    // The call name is passed only when the menu has one. A failed write also gives 999, but by
    // then the record already holds the new values.
    return pr_menu_write(fp, &r->menu, rec->label, r->menu.sub ? r->call : NULL) == 0 ? 0 : 999;
}

// Handles the item list row and answers -2 for the others. pr_menu_item_on acts on type 5, a
// release, so the press is passed on as one after the button's flag is cleared.
int menu_press(const PE_PANEL *p, int row)
{
    if (row != N_ITEMS)
        return -2;
    p->built->buttons[row].flg = 0;
    pr_menu_item_on(core, &p->built->buttons[row], 5, 256, 0, 0);
    return 0;
}

// Puts the title row's own handlers in place of the common ones, so that both ways of leaving the
// field reach title_switch. The common preparation follows.
int menu_ready(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    b->fields[N_TITLE].sube = title_end;
    b->buttons[N_TITLE].suboff = title_off;
    return pe_ppanels_ready(p);
}

int menu_write(FILE *fp, void *obj, char *label)
{
    (void)fp;
    (void)obj;
    (void)label;
    return 999;  /* the store hook writes the menu */
}

}  // namespace

Ktbutn tb_menu_item_cancel = {{KOBUTN, 0, 1}, 0, 680, 40, 50, 20, 2, 0, kCancel, kLight, kLight,
                              kWhite, kBlack, kBlack, kBlack, 4, sub_cancel_cb, NULL, 0, NULL,
                              NULL};
Ktbutn tb_menu_item_commit = {{KOBUTN, 0, 1}, 0, 730, 40, 50, 20, 2, 0, kConfirm, kLight, kLight,
                              kWhite, kBlack, kBlack, kBlack, 5, sub_commit_cb, NULL, 0, NULL,
                              NULL};
Ktbutn tb_menu_item_count_button = {{KOBUTN, 0, 1}, 1, 60, 150, 130, 20, 2, 0, kItemCount, kLight,
                                    kLight, kWhite, kBlack, kBlack, kBlack, K_COUNT, count_on,
                                    count_off, 0, NULL, NULL};
Ktitext tb_menu_item_count = {{KOITEXT, 0, 1}, 1, 220, 151, 2, 1, kBlack, kGray, 0,
                              tb_menu_item_suu_in_dat, K_COUNT, count_begin, count_end, 0, NULL};

// Let other modules reach the font choice and the width button, which are local to this file.
PE_CHOICE *pe_menu_item_font = &font_choice;
Ktbutn *pe_menu_item_bmw_button = &bmw_button;

// Copies count rows of 256 bytes, with PE_MENU_ITEMS as the limit handed to the list editor.
int pr_item_table_cpy(char (*dst)[256], char (*src)[256], int count)
{
    pe_list_copy(dst[0], src[0], 256, count, PE_MENU_ITEMS);
    return 0;
}

/*
 * pr_menu_item_keyin_hosei --
 *      Apply a count (id 1), bitmap width (2) or height (3) entry, or all
 *      three (0): the count clamped to 0..50 and the rows adjusted to it;
 *      sizes below 0 or malformed become 0.  Results: 0.
 */
int pr_menu_item_keyin_hosei(Ktcore *c, int id)
{
    PE_LIST *l = &tb_menu_item_list;
    // Keeps the count from before this entry, which pe_list_adjust needs. If 10 becomes "60",
    // tb_item_cnt is 10 and now_item_cnt is 50.
    tb_item_cnt = now_item_cnt;
    if (id == 0 || id == K_COUNT) {
        now_item_cnt = read_number(tb_menu_item_suu_in_dat, sizeof tb_menu_item_suu_in_dat,
                                   PE_MENU_ITEMS);
        field_redraw(&tb_menu_item_count);
    }
    // The bitmap fields are left alone for text fonts. Here just their texts are put in order; the
    // numbers are taken from them at commit.
    if (image_font(bf_menu.ifont)) {
        if (id == 0 || id == K_BMW) {
            read_number(tb_menu_item_bmw_in_dat, sizeof tb_menu_item_bmw_in_dat, -1);
            field_redraw(&bmw_field);
        }
        if (id == 0 || id == K_BMH) {
            read_number(tb_menu_item_bmh_in_dat, sizeof tb_menu_item_bmh_in_dat, -1);
            field_redraw(&bmh_field);
        }
    }
    if (id == 0 || id == K_COUNT) {
        // The new count must be in the list before the adjustment, which is given the old one;
        // rows and count display follow from the result.
        l->count = now_item_cnt;
        pe_list_adjust(l, tb_item_cnt);
        pe_list_rows(c, l, 0);
        list_count(now_item_cnt);
    }
    return 0;
}

/*
 * pr_menu_item_on --
 *      "項目一覧", on release: the item list replaces the panel's content
 *      during a screen change.  Results: 0.
 */
int pr_menu_item_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    // Ignored while the list is already open or a screen change is running. A second opening would
    // replace the values saved for a cancel with edited ones.
    if (type != 5 || pe_menu_item_open || fl_change > 0)
        return 0;
    const PE_PANEL *p = &pe_menu_panel;
    pr_other_button_off(c, p->built->button_list, NULL);
    pr_keyin_off();
    pr_crt_change_on(c, kGray);
    pe_menu_item_open = 1;
    PE_LIST *l = &tb_menu_item_list;
    before_item_cnt = tb_item_cnt = now_item_cnt;
    // Edited rows and snapshot both start from the committed texts, so edits given up earlier do
    // not reappear.
    pr_item_table_cpy(tb_item, tb_item_work, now_item_cnt);
    pr_item_table_cpy(tb_item_work2, tb_item_work, now_item_cnt);
    l->count = now_item_cnt;
    snprintf(w_item_suu, sizeof w_item_suu, "%s", tb_menu_item_suu_in_dat);
    snprintf(w_bitmap_w, sizeof w_bitmap_w, "%s", tb_menu_item_bmw_in_dat);
    snprintf(w_bitmap_h, sizeof w_bitmap_h, "%s", tb_menu_item_bmh_in_dat);
    w_item_font_mode = bf_menu.ifont;
    before_keyin_id = old_keyin_id = -1;
    /* the sub-panel's buttons start released: one left pressed when the
       last list was committed (its count refused at the field) would
       take the next press as its release and give no keys */
    pr_other_button_off(NULL, set2_buttons, NULL);
    font_display_set(bf_menu.ifont);
    if (c) {
        // The panel's objects are all removed, then the cover is entered first, ahead of the
        // controls that lie over its area. The bitmap controls are added for an image font.
        TKdeleteAll(c);
        TKentry(c, 0, &cover);
        TKentry(c, 0, &font_menu);
        TKentry(c, 1, set1);
        sub_enter_set(image_font(bf_menu.ifont));
        pe_list_enter(c, l);
    }
    pe_list_rows(c, l, 0);
    list_count(now_item_cnt);
    l->editing = -1;
    return 0;
}

// Puts back the values the list was opened with. The sub-panel stays open; leaving it takes a
// commit.
int pr_menu_item_torikeshi_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !pe_menu_item_open)
        return 0;
    PE_LIST *l = &tb_menu_item_list;
    pe_list_keyoff(c, l);
    if (c)
        TKkeyoff(c);
    buttons_off(NULL);
    // Drops a pending entry instead of applying it, or its number would later be applied over the
    // restored values.
    before_keyin_id = -1;
    pr_item_table_cpy(tb_item, tb_item_work, before_item_cnt);
    now_item_cnt = before_item_cnt;
    l->count = before_item_cnt;
    snprintf(tb_menu_item_suu_in_dat, sizeof tb_menu_item_suu_in_dat, "%s", w_item_suu);
    snprintf(tb_menu_item_bmw_in_dat, sizeof tb_menu_item_bmw_in_dat, "%s", w_bitmap_w);
    snprintf(tb_menu_item_bmh_in_dat, sizeof tb_menu_item_bmh_in_dat, "%s", w_bitmap_h);
    // The kind of the edited font is compared with that of the restored one, so the bitmap
    // controls return or vanish when the cancel crosses between text and image items.
    bool was = image_font(bf_menu.ifont);
    bf_menu.ifont = w_item_font_mode;
    font_display_set(w_item_font_mode);
    if (was != image_font(w_item_font_mode))
        sub_enter_set(image_font(w_item_font_mode));
    for (Ktitext *f : {&tb_menu_item_count, &bmw_field, &bmh_field})
        field_redraw(f);
    pe_list_rows(c, l, 0);
    list_count(before_item_cnt);
    return 0;
}

/*
 * pr_menu_item_kakutei_on --
 *      "確定", on release: the count (and the bitmap size of image items)
 *      must be integers; the committed rows take the edited ones and the
 *      sub-panel gives way to the menu panel.  Results: 0.
 */
int pr_menu_item_kakutei_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || !pe_menu_item_open)
        return 0;
    PE_LIST *l = &tb_menu_item_list;
    // All shown fields are checked before anything is taken over. The first bad one gets the keys
    // back and the list stays open; the bitmap fields are skipped for text fonts, where they are
    // not shown.
    for (int id = K_COUNT; id <= K_BMH; id++) {
        if (id != K_COUNT && !image_font(bf_menu.ifont))
            continue;
        char buf[16];
        snprintf(buf, sizeof buf, "%s", key_fields[id]->text);
        int n = pr_in_str_chk(0, buf);
        if (n <= 0) {
            pr_err_message(c, NULL, n < 0 ? bf_error_msg1 : bf_error_msg2);
            if (c && key_fields[id]->hed.id)
                TKkeysw(c, &key_fields[id]->hed, 1, 0, 0);
            pt_keyin = &key_fields[id]->hed;
            return 0;
        }
    }
    // Must come before the numbers are read below. A pending "75" is first written back as "50",
    // so tb_menu_item_suu becomes 50; read earlier it would be 75 and menu_check would refuse the
    // register.
    if (before_keyin_id > 0)
        pending_apply();
    tb_menu_item_bmw = atoi(tb_menu_item_bmw_in_dat);
    tb_menu_item_bmh = atoi(tb_menu_item_bmh_in_dat);
    tb_menu_item_suu = atoi(tb_menu_item_suu_in_dat);
    l->count = now_item_cnt;
    // Cleared before the sub-panel closes, because form_enter is handed over to that call and
    // enters no schematic while the flag is set.
    pe_menu_item_open = 0;
    pe_list_sub_close(c, l, &pe_menu_panel, form_enter);
    // Ends the screen change begun when the list was opened; the two calls are paired across the
    // handlers.
    pr_crt_change_off(c);
    return 0;
}

// The initialiser goes by position, so hooks and tables must follow the field order of PE_PANEL.
// The 3 is the number of colours, matching menu_masters and menu_defaults.
PE_PANEL pe_menu_panel = {KOMENU, "menu", menu_rows, (int)(sizeof menu_rows / sizeof menu_rows[0]),
                          menu_menus, 2, menu_colours, (int)sizeof(Ktmenu),
                          (int)offsetof(ST_FIL_MENU, menu), (int)offsetof(ST_FIL_MENU, mc), 3,
                          &bf_menu, menu_extra, menu_write, menu_show, menu_press, menu_choice,
                          menu_check, NULL, menu_store, menu_ready, menu_colour_fields,
                          menu_colour_variant, menu_preview, menu_masters, NULL, menu_defaults};

// Fills in at start-up what the static tables leave open. It stands after the objects it links
// because objects in one file are initialised in the order of their definitions.
static struct MenuInit {
    MenuInit()
    {
        menu_menus[0].table = pe_mask_table(&tb_mask_mode);
        for (int i = 0; i < 5; i++)
            font_items[i] = tb_font_menu_str[i].str;
        font_items[5] = NULL;
        font_choice.button = &font_button;
        font_choice.display = &font_display;
        font_choice.point = &font_point;
        font_choice.menu = &font_menu;
        font_choice.table = tb_font_menu_str;
        font_choice.buttons = set2_buttons;
        font_choice.row = -1;
        font_choice.before = font_before;
        font_choice.pick = font_pick;
        pe_choice_init(&font_choice);
        PE_LIST *l = &tb_menu_item_list;
        l->ncols = 1;
        // The column is tied to the edited, committed and snapshot tables in that order, with 256
        // bytes from one row to the next.
        l->col[0] = {422, 350, 127, 8, tb_item[0], tb_item_work[0], tb_item_work2[0], 256, kItem};
        // The rows lie 17 apart except between 168 and 187, so positions come from this table and
        // not from a formula.
        const int ys[PE_LIST_ROWS] = {100, 117, 134, 151, 168, 187, 204, 221,
                                      238, 255, 272, 289, 306, 323, 340};
        memcpy(l->row_y, ys, sizeof ys);
        pe_list_frame(l, 418, 99, 357, 260, PE_MENU_ITEMS);
        l->begin = row_begin;
        l->moved = rows_moved;
        // Called last, when the column, row positions, frame and hooks are all in place.
        pe_list_build(l);
    }
} menu_init;

int pr_menu_inf_disp(char *label)
{
    // A display request during item editing is ignored with result 0, since menu_show would
    // overwrite the row tables and field texts being edited.
    if (pe_menu_item_open)
        return 0;
    return pe_inf_disp(&pe_menu_panel, label);
}
int pr_menu_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_menu_panel);
}
int pr_menu_reentry(char *label, FILE *fp) { return pe_reentry(&pe_menu_panel, label, fp); }
