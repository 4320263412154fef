/*
 * chooser.cpp - the colour chooser: a panel of propedit opened beside
 * the property panel during colour editing.
 *
 * It shows the user colours (sixteen built-ins, then BREVIX.RGB's) and
 * the system colours (the X colour list) as a 15-row list or a 6 x 5
 * matrix, mixes colours from red, green and blue bars, inputs and a
 * contrast bar in its custom view, registers a mixed colour under a name
 * and recolours, renames or deletes user colours (rgbfile.cpp keeps the
 * file).  It talks to its parent only through messages: the select id
 * with a colour, the open id with its window, the change id with an old
 * and a new colour, the close id when it closes.
 */
#include "propedit.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <cstring>

namespace {

// The toolkit structures hold plain char pointers, so these texts are writable arrays. A colour is
// "#" and three decimal digits per channel, red first: "#255000000" is full red.
char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000", kLGray[] = "#168168168", kBack[] = "back";
char kApl[] = "color";
/* "ＣＯＬＯＲ" */
char kTitle[] = "\xa3\xc3\xa3\xcf\xa3\xcc\xa3\xcf\xa3\xd2";
char kPalette[] = "Palette", kCustom[] = "Custom", kOperate[] = "operate >";
char kSystem[] = "system", kUser[] = "user", kList[] = "list", kMatrix[] = "matrix";
// operate recognises a picked item by the address of these arrays, not by their text, so a menu
// list must point at these same arrays.
char kCopy[] = "Copy", kPast[] = "Past", kColorChange[] = "Color Change",
     kNameChange[] = "Name Change", kDelete[] = "Delete";
char *kOperateItems[] = {kCopy, kPast, kColorChange, kNameChange, kDelete, NULL};
char kContrast[] = "Contrast", kDarkT[] = "Dark ", kLight[] = "Light", kCenter[] = "CENTER";
char kRed[] = "Red", kGreen[] = "Green", kBlue[] = "Blue";
/* "ユーザー定義", "名称", "取消", "確定" */
char kUserDef[] = "\xa5\xe6\xa1\xbc\xa5\xb6\xa1\xbc\xc4\xea\xb5\xc1";
char kNameLabel[] = "\xcc\xbe\xbe\xce";
char kCancel[] = "\xbc\xe8\xbe\xc3", kConfirm[] = "\xb3\xce\xc4\xea";
/* "色名称が重複しています", "確認" */
char kDuplicate[] = "\xbf\xa7\xcc\xbe\xbe\xce\xa4\xac\xbd\xc5\xca\xa3\xa4\xb7\xa4\xc6\xa4\xa4"
                    "\xa4\xde\xa4\xb9";
char kCheck[] = "\xb3\xce\xc7\xa7";
char kMessage[] = "message";
/* "ユーザー色設定", "色を登録してもよろしいですか？", "登録" */
char kRegTitle[] = "\xa5\xe6\xa1\xbc\xa5\xb6\xa1\xbc\xbf\xa7\xc0\xdf\xc4\xea";
char kRegAsk[] = "\xbf\xa7\xa4\xf2\xc5\xd0\xcf\xbf\xa4\xb7\xa4\xc6\xa4\xe2\xa4\xe8\xa4\xed\xa4"
                 "\xb7\xa4\xa4\xa4\xc7\xa4\xb9\xa4\xab\xa1\xa9";
char kRegister[] = "\xc5\xd0\xcf\xbf";
/* "名称入力" */
char kNameTitle[] = "\xcc\xbe\xbe\xce\xc6\xfe\xce\xcf";

// The third value goes into the change field: selected_user and enable_operations accept an entry
// as editable when it is 0, so these sixteen can be selected but not recoloured, renamed or
// deleted.
const Color_data kBuiltins[16] = {
    {"back", "BACK", 1},       {"#000000000", "BLACK", 1},   {"#255255255", "WHITE", 1},
    {"#084084084", "DGRAY", 1}, {"#168168168", "LGRAY", 1},  {"#192192192", "GRAY", 1},
    {"#255000000", "RED", 1},   {"#035147035", "GREEN", 1},  {"#000000255", "BLUE", 1},
    {"#255255000", "YELLOW", 1}, {"#000255255", "CYAN", 1},  {"#255000255", "MAGENTA", 1},
    {"#216191216", "PINK", 1},  {"#143188143", "PGREEN", 1}, {"#191216216", "LBLUE", 1},
    {"#216216191", "WHEAT", 1},
};

// The number 15 is also written out in list_thumb, fill_list and list_scroll, and fifteen rows of
// 16 pixels fit the 246-pixel frame; a change here has to be carried through all of them.
const int kRows = 15;

// The whole state of one chooser. pr_color_panel_open replaces it with a fresh copy, so the values
// below are what each opening starts from. Toolkit objects and dialogs live outside it.
struct Chooser {
    Ktcore *core = nullptr;
    Window parent = 0;
    // The first three ids are overwritten at opening. change_id stays 0 until the parent sends a
    // positive number under the open id, and while it is 0 no change message goes out.
    int sel_id = 14, open_id = 1234, close_id = 16, change_id = 0;
    int view = 0;           /* 0 palette, 1 custom */
    int form = 0;           /* 0 list, 1 matrix */
    int which = 1;          /* 0 system, 1 user */
    // The unit depends on the form: for the list it is the first entry shown, for the matrix the
    // first row of six, so 2 means entry 2 in the list but entry 12 in the matrix.
    int first[2][2] = {{0, 0}, {0, 0}};  /* [list][form] first row */
    // Index into the list of the same number, -1 for no selection. System and user colours keep
    // separate selections.
    int selected[2] = {-1, -1};
    // base is the colour at neutral contrast, cur the mix on show. The contrast is computed from
    // base each time, so moving its bar to and fro does not pile up rounding losses.
    int base[3] = {128, 128, 128}, cur[3] = {128, 128, 128};
    // The RGB text last loaded into the mixer or confirmed, which the cancel button sends again.
    // Ten characters and the terminator fit.
    char before[12] = "";
    char copied[256] = "";
    // The last colour sent to the parent or received from it; the Copy item takes its text from
    // here.
    char shown_colour[256] = "";
    // While recolouring is set, select messages from the parent are ignored and the custom view
    // offers cancel and confirm in place of user definition.
    bool recolouring = false, user_def = false, in_inputs = false;
    std::vector<PE_COLOR> lists[2];
    PE_RGB_FILE file;
};
// One instance serves the program, together with the file-level objects below, so a second chooser
// cannot be open beside the first.
Chooser ch;

/* Objects. */
Ktpanel panel = {0, 0, 0, 360, 360, 2, 1, 1, 0, kApl, kTitle, NULL, kGray, kBlack, kGray, 60};
Ktbutn b_palette, b_custom, b_system, b_user, b_list, b_matrix, b_userdef, b_cancel, b_confirm,
    b_center;
Ktmenu m_operate;
char name_text[66];
Kttext t_name = {{KOTEXT, 0, 1}, 0, 20, 68, 32, 1, kBlack, kWhite, 0, name_text};
Ktrect r_frame = {{KORECT, 0, 1}, 1, 20, 100, 300, 246, 1, kWhite, kBlack, kBlack};
Ktrect r_sw[kRows];
// Each swatch rectangle points at its own buffer here, and swatch rewrites that buffer in place.
// The size 40 is repeated as a literal inside swatch.
char sw_colour[kRows][40];
Kttext t_row[kRows];
char row_text[kRows][66];
Ktrect r_selbar = {{KORECT, 0, 1}, 0, 22, 0, 296, 16, 0, kLGray, kLGray, kLGray};
Ktpoit p_rows;
Ktsbar s_list, s_matrix;
Ktrect r_mbase = {{KORECT, 0, 1}, 1, 49, 118, 244, 204, 1, kGray, kBlack, kBlack};
Ktbutn b_cell[30];
char cell_colour[30][40];
/* custom view */
char sample_colour[16] = "#128128128";
Ktrect r_sample = {{KORECT, 0, 1}, 0, 40, 96, 280, 40, 0, sample_colour, kBlack, kBlack};
Kttext t_contrast = {{KOTEXT, 0, 1}, 0, 150, 144, 8, 1, kBlack, kGray, 0, kContrast};
Kttext t_dark = {{KOTEXT, 0, 1}, 0, 10, 162, 5, 1, kBlack, kGray, 0, kDarkT};
Kttext t_light = {{KOTEXT, 0, 1}, 0, 310, 162, 5, 1, kBlack, kGray, 0, kLight};
Ktsbar s_contrast, s_rgb[3];
Kttext t_rgb[3] = {{{KOTEXT, 0, 1}, 0, 10, 207, 5, 1, kBlack, kGray, 0, kRed},
                   {{KOTEXT, 0, 1}, 0, 10, 237, 5, 1, kBlack, kGray, 0, kGreen},
                   {{KOTEXT, 0, 1}, 0, 10, 267, 5, 1, kBlack, kGray, 0, kBlue}};
char in_text[3][8];
Ktitext i_rgb[3];
char user_name[66];
Ktitext i_name;
Kttext t_namelabel = {{KOTEXT, 0, 1}, 0, 15, 323, 4, 1, kBlack, kGray, 0, kNameLabel};
Ktrect r_namebase = {{KORECT, 0, 1}, 0, 10, 316, 340, 26, 0, kLGray, kLGray, kLGray};

/* Dialogs. */
Ktcore *dlg_dup, *dlg_reg, *dlg_name;
Ktpanel dup_panel = {1, 0, 0, 270, 130, 2, 1, 1, 0, kApl, kMessage, NULL, kGray, kBlack, kGray, 60};
Ktpanel reg_panel = {1, 0, 0, 270, 130, 2, 1, 1, 0, kApl, kRegTitle, NULL, kGray, kBlack, kGray, 60};
Ktpanel name_panel = {1, 0, 0, 340, 70, 2, 1, 1, 0, kApl, kNameTitle, NULL, kGray, kBlack, kGray, 60};
Kttext t_dup = {{KOTEXT, 0, 1}, 0, 20, 85, 24, 1, kBlack, kGray, 0, kDuplicate};
Ktbutn b_dup_ok, b_reg_yes, b_reg_no;
Kttext t_reg = {{KOTEXT, 0, 1}, 0, 20, 40, 30, 1, kBlack, kGray, 0, kRegAsk};
char rename_text[66];
Ktitext i_rename;

void button(Ktbutn *b, char *text, int x, int y, int w, int h, int mode,
            int (*sub)(Ktcore *, Ktbutn *, int, int, int, int))
{
    // Clearing the structure also sets the id to 0, so after build_objects show enters the button
    // into the new panel instead of merely redrawing it.
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->mode = mode;
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = h;
    b->wh = 2;
    b->sym = text;
    b->pc1 = b->pc2 = kGray;
    b->hc1 = kWhite;
    b->hc2 = kDark;
    b->sc1 = b->sc2 = kBlack;
    b->subon = sub;
    // A button with a non-zero mode calls its handler when switched off as well as on.
    // userdef_button relies on this and reads flg to tell the two apart.
    b->suboff = mode ? sub : NULL;
}

void show(Ktobj *o)
{
    // An id of 0 means the object is not in the panel yet, so it is entered; otherwise a redraw is
    // enough. Calling show twice therefore does not enter an object twice.
    if (ch.core && o && !o->id)
        TKentry(ch.core, 0, o);
    else if (ch.core && o)
        TKdisplay(ch.core, 0, o);
}

void hide(Ktobj *o)
{
    // Objects that are not in the panel are skipped, so the views can hide whole lists without
    // knowing what is on show.
    if (ch.core && o && o->id)
        TKdelete(ch.core, 0, o);
}

void redraw(Ktobj *o)
{
    // Nothing happens for an object outside the panel, so callers may change the fields of hidden
    // controls freely; the new values appear when show enters them.
    if (ch.core && o && o->id)
        TKdisplay(ch.core, 0, o);
}

void set_flag(Ktbutn *b, int flg)
{
    // The state is stored even when the button is hidden, and is then drawn with it later.
    b->flg = flg;
    redraw(&b->hed);
}

// A reference into ch.lists, so the result follows ch.which; entries taken from it become invalid
// when a colour is added or deleted.
std::vector<PE_COLOR> &cur_list() { return ch.lists[ch.which]; }

/* The text sent for an entry: the RGB text of a user colour, the name
   of a system colour. */
const char *send_text(int which, const PE_COLOR &e) { return which == 1 ? e.c.rgb : e.c.name; }

void send_parent(int id, const char *text, int len)
{
    // With core already null nothing is sent, so a closing message has to go out before core is
    // cleared.
    if (!ch.parent || !ch.core)
        return;
    pr_send(ch.core, ch.parent, id, (char *)text, len, NULL);
}

void send_colour(const char *text)
{
    if (!ch.parent)
        return;
    // The colour is remembered before it is sent, so Copy offers what the parent was last told.
    // The length passed on counts the terminator, which chooser_message likewise demands of
    // incoming texts.
    snprintf(ch.shown_colour, sizeof ch.shown_colour, "%s", text);
    send_parent(ch.sel_id, text, (int)strlen(text) + 1);
}

int clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Writes eleven bytes, terminator included, as long as the values lie in 0 to 255. For example 35,
// 147, 35 becomes "#035147035".
void rgb_text(char *buf, const int *v) { snprintf(buf, 12, "#%03d%03d%03d", v[0], v[1], v[2]); }

/* The custom controls show cur (bars and inputs) and the sample. */
void show_custom_values(bool bars)
{
    for (int c = 0; c < 3; c++) {
        snprintf(in_text[c], sizeof in_text[c], "%d", ch.cur[c]);
        // Maps 0 to 255 onto bar positions 0 to 99, rounded to the nearest: 128 gives (128 * 198 +
        // 255) / 510 = 50. Without bars the positions stay as they were, so merely opening the
        // view moves no bar.
        if (bars)
            s_rgb[c].bp = (ch.cur[c] * 99 * 2 + 255) / (2 * 255);
        redraw(&i_rgb[c].hed);
        redraw(&s_rgb[c].hed);
    }
    rgb_text(sample_colour, ch.cur);
    redraw(&r_sample.hed);
}

/* An RGB text into the custom controls. */
void take_rgb(const char *text)
{
    int v[3];
    // Exactly ten characters with three numbers are accepted. "back" or a text of another form
    // leaves the mixer and the colour to return to untouched.
    if (sscanf(text, "#%3d%3d%3d", &v[0], &v[1], &v[2]) != 3 || strlen(text) != 10)
        return;
    snprintf(ch.before, sizeof ch.before, "%s", text);
    for (int c = 0; c < 3; c++) {
        // Values above 255, such as those of "#999000000", are cut to the range. base and cur
        // start equal, which matches the contrast bar at its middle, 50.
        ch.base[c] = ch.cur[c] = clamp(v[c]);
        snprintf(in_text[c], sizeof in_text[c], "%d", ch.cur[c]);
        s_rgb[c].bp = ch.cur[c] * 99 / 255;
    }
    s_contrast.bp = 50;
    rgb_text(sample_colour, ch.cur);
    // In the palette view the fields are just filled; custom_view draws them when it enters the
    // controls.
    if (ch.view == 1) {
        for (int c = 0; c < 3; c++) {
            redraw(&i_rgb[c].hed);
            redraw(&s_rgb[c].hed);
        }
        redraw(&s_contrast.hed);
        redraw(&r_sample.hed);
    }
}

/* The current mix applied: sample redrawn and sent. */
void apply_current()
{
    char text[12];
    // cur must be final by now: the sample and the parent both get the ten-character RGB text made
    // from it, even if the colour started as a named system colour.
    rgb_text(text, ch.cur);
    rgb_text(sample_colour, ch.cur);
    redraw(&r_sample.hed);
    send_colour(text);
}

/* ------------------------------------------------------------------ */
/* Palette: list and matrix                                            */
/* ------------------------------------------------------------------ */

int list_thumb() { int t = (int)cur_list().size(); return 1500 / (t > 15 ? t : 15); }
// Rounded up, so a partly filled last row counts: 31 entries make 6 rows, and an empty list makes
// none.
int matrix_rows() { return ((int)cur_list().size() + 5) / 6; }
// The visible share of the rows in percent, for 5 rows on show: up to 5 rows give 100, 8 rows give
// 62. The lower bound of 5 also keeps the divisor from being zero.
int matrix_thumb() { int r = matrix_rows(); return 500 / (r > 5 ? r : 5); }

void swatch(int slot, char *colour_buf, const char *colour)
{
    (void)slot;
    char want[40];
    // "back" names the background and is not an RGB text, so it is stored as it is, without the
    // "!" that marks a colour obtained here.
    if (strcmp(colour, "back") == 0) {
        snprintf(colour_buf, 40, "%s", kBack);
        return;
    }
    snprintf(want, sizeof want, "!%s", colour);
    // An unchanged colour is skipped, which spares the toolkit calls when a view is refilled
    // without scrolling.
    if (ch.core && strcmp(colour_buf, want) != 0) {
        // A buffer that already begins with "!" holds a colour from an earlier call, which is
        // changed to the new one; any other content means a colour must first be obtained.
        long px = colour_buf[0] == '!' ? (long)TKrecolor(ch.core, colour_buf, want)
                                       : (long)TKgetcolor(ch.core, want);
        // If no colour could be had the swatch turns black. That text has no "!", so the next fill
        // asks for a new colour rather than recolouring.
        snprintf(colour_buf, 40, "%s", px < 0 ? kBlack : want);
    }
}

void fill_list()
{
    auto &l = cur_list();
    // Fills the rows from the scroll position and can run before the row objects are in the panel,
    // since redraw passes over those that are not.
    int first = ch.first[ch.which][0];
    for (int r = 0; r < kRows; r++) {
        int k = first + r;
        if (k < (int)l.size()) {
            swatch(r, sw_colour[r], send_text(ch.which, l[(size_t)k]));
            // Padded with blanks to 64 characters, so that a short name also covers the remains of
            // a longer one drawn in the same row.
            snprintf(row_text[r], sizeof row_text[r], "%-64s", l[(size_t)k].c.name);
        } else {
            snprintf(sw_colour[r], sizeof sw_colour[r], "%s", kBack);
            snprintf(row_text[r], sizeof row_text[r], "%-64s", "");
        }
        r_sw[r].c1 = sw_colour[r];
    }
    int sel = ch.selected[ch.which];
    int thumb = list_thumb(), total = (int)l.size();
    s_list.bl = thumb;
    // Scales the first entry to the free travel of the bar, the reverse of list_scroll. With 20
    // entries the thumb is 75, so first entry 2 gives 2 * 25 / 5 = 10. The tests avoid a division
    // by zero at 15 entries.
    s_list.bp = thumb == 100 || total <= 15 ? 0 : first * (100 - thumb) / (total - 15);
    // The selection bar exists only while the selected entry is among the fifteen visible rows;
    // scrolling it out of sight hides the bar but keeps the selection.
    bool bar = sel >= first && sel < first + kRows;
    for (int r = 0; r < kRows; r++)
        t_row[r].bc = bar && sel == first + r ? (char *)kBack : kWhite;
    if (bar) {
        // The third visible row, for instance, puts the bar at 102 + 32 = 134, two pixels above
        // the row's text.
        r_selbar.y = 102 + 16 * (sel - first);
        show(&r_selbar.hed);
    } else {
        hide(&r_selbar.hed);
    }
    if (ch.core) {
        // Drawn from back to front: the white frame covers the whole area, then comes the
        // selection bar, then swatches and names. Another order would hide what was drawn before.
        redraw(&r_frame.hed);
        if (bar)
            redraw(&r_selbar.hed);
        for (int r = 0; r < kRows; r++) {
            redraw(&r_sw[r].hed);
            redraw(&t_row[r].hed);
        }
        redraw(&s_list.hed);
    }
}

void fill_matrix()
{
    auto &l = cur_list();
    int first = ch.first[ch.which][1];
    for (int k = 0; k < 30; k++) {
        // first counts rows of six, so with first 2 the top left cell shows entry 12.
        int e = first * 6 + k;
        if (e < (int)l.size()) {
            swatch(k, cell_colour[k], send_text(ch.which, l[(size_t)e]));
        } else {
            // Cells past the end of the list take the panel's grey and so look empty; cell_press
            // refuses them.
            snprintf(cell_colour[k], sizeof cell_colour[k], "%s", kGray);
        }
        b_cell[k].pc1 = b_cell[k].pc2 = cell_colour[k];
        // The pressed state marks the selection. As it is set anew for all thirty cells, the
        // previously selected one is released here too.
        b_cell[k].flg = e == ch.selected[ch.which] ? 1 : 0;
        redraw(&b_cell[k].hed);
    }
    int rows = matrix_rows(), thumb = matrix_thumb();
    s_matrix.bl = thumb;
    // The same scaling as in the list, with rows beyond the five visible ones: 8 rows and first
    // row 3 give 3 * 38 / 3 = 38, the end of the bar's travel.
    s_matrix.bp = thumb == 100 || rows <= 5 ? 0 : first * (100 - thumb) / (rows - 5);
    redraw(&s_matrix.hed);
}

// These arrays end in NULL and are filled by build_objects; adding an object means checking the
// size. The selection bar is deliberately not listed, since fill_list decides whether it is on
// show.
Ktobj *list_objs[2 + 2 * kRows + 2];
Ktobj *matrix_objs[1 + 30 + 1 + 1];
Ktobj *palette_objs[5];
Ktobj *custom_objs[20];

void palette_forms()
{
    // Both forms are taken away first, whichever was on show, so this also serves as the refresh
    // after the list or the form was switched.
    for (Ktobj **o = list_objs; *o; o++)
        hide(*o);
    for (Ktobj **o = matrix_objs; *o; o++)
        hide(*o);
    hide(&r_selbar.hed);
    if (ch.view != 0)
        return;
    if (ch.form == 0) {
        // The first fill gives the objects their contents before they are entered, and may enter
        // the selection bar ahead of the frame. The second fill redraws everything in the right
        // order.
        fill_list();
        for (Ktobj **o = list_objs; *o; o++)
            show(*o);
        fill_list();
    } else {
        for (Ktobj **o = matrix_objs; *o; o++)
            show(*o);
        fill_matrix();
    }
}

void enable_operations()
{
    // The same conditions as in selected_user: the three editing items are offered just for an
    // existing user colour that is not built in.
    bool user = ch.which == 1 && ch.selected[1] >= 0 && ch.selected[1] < (int)ch.lists[1].size() &&
                ch.lists[1][(size_t)ch.selected[1]].c.change == 0;
    // The menu keeps a pointer to the list, so both lists are static. They hold the shared item
    // arrays, whose addresses operate compares.
    static char *all[] = {kCopy, kPast, kColorChange, kNameChange, kDelete, NULL};
    static char *fixed[] = {kCopy, kPast, NULL};
    m_operate.itext = user ? all : fixed;
    // Twenty pixels per item and 4 for the border: 104 with five items, 44 with two. It must
    // change together with the item list.
    m_operate.mh = 20 * (user ? 5 : 2) + 4;
}

/* Selecting entry k of the current list. */
void select_entry(int k)
{
    auto &l = cur_list();
    if (k < 0 || k >= (int)l.size())
        return;
    // Set before enable_operations and the fills below, which all read the selection from here.
    ch.selected[ch.which] = k;
    const PE_COLOR &e = l[(size_t)k];
    snprintf(name_text, sizeof name_text, "%s", e.c.name);
    redraw(&t_name.hed);
    // The parent gets the RGB text for a user colour and the name for a system colour, while the
    // mixer below needs the RGB text in both cases.
    send_colour(send_text(ch.which, e));
    if (ch.which == 1) {
        take_rgb(e.c.rgb);
    } else {
        // The first system entry with this name supplies the RGB text, the same lookup
        // chooser_message makes for a name sent by the parent.
        for (const PE_COLOR &s : ch.lists[0])
            if (strcmp(s.c.name, e.c.name) == 0) {
                take_rgb(s.c.rgb);
                break;
            }
    }
    enable_operations();
    if (ch.form == 0)
        fill_list();
    else
        fill_matrix();
}

int rows_point(Ktcore *c, int x, int y, int type, Ktpoit *p)
{
    (void)c;
    (void)x;
    (void)p;
    // Type 4 selects even the current row again and so resends its colour; type 6 selects only
    // when the row differs from the selection, so repeated events over one row send nothing more.
    if (type != 4 && type != 6)
        return 0;
    // Rows start at 102 and are 16 high, so y = 150 is row 3. The two pixels of border above also
    // give row 0, and y = 342 gives 15 and is refused.
    int row = (y - 102) / 16;
    if (row < 0 || row >= kRows)
        return 0;
    int k = ch.first[ch.which][0] + row;
    if (k < (int)cur_list().size() && (type == 4 || k != ch.selected[ch.which]))
        select_entry(k);
    return 0;
}

int list_scroll(Ktcore *c, int bp, Ktsbar *s)
{
    (void)c;
    (void)s;
    int thumb = list_thumb(), total = (int)cur_list().size();
    if (thumb == 100 || total <= 15)
        return 0;
    // Turns the bar position into the first entry: with 20 entries the thumb is 75 and position 10
    // gives 10 * 5 / 25 = 2. The return above keeps the divisor from being zero.
    int first = bp * (total - 15) / (100 - thumb);
    // Held within 0 and total - 15, so the last page stays full. fill_list then sets the bar
    // position from this entry.
    ch.first[ch.which][0] = first < 0 ? 0 : first > total - 15 ? total - 15 : first;
    fill_list();
    return 0;
}

int matrix_scroll(Ktcore *c, int bp, Ktsbar *s)
{
    (void)c;
    (void)s;
    int thumb = matrix_thumb(), rows = matrix_rows();
    if (thumb == 100 || rows <= 5)
        return 0;
    // Counts rows, not entries: with 8 rows the thumb is 62, and position 38 gives 38 * 3 / 38 =
    // 3, the last possible first row.
    int first = bp * (rows - 5) / (100 - thumb);
    ch.first[ch.which][1] = first < 0 ? 0 : first > rows - 5 ? rows - 5 : first;
    fill_matrix();
    return 0;
}

int cell_press(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    // The cell number is the button's distance from the start of the array, so this callback suits
    // elements of b_cell alone.
    int k = (int)(b - b_cell);
    int e = ch.first[ch.which][1] * 6 + k;
    if (e >= (int)cur_list().size()) {
        // The press has nothing to select, so the button is put back to the released state.
        set_flag(b, 0);
        return 0;
    }
    select_entry(e);
    // Keeps the chosen cell pressed, also when it was the selected one already and the press would
    // have switched it off.
    set_flag(b, 1);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Views                                                               */
/* ------------------------------------------------------------------ */

void custom_view();

void palette_view()
{
    // Must precede palette_forms, which shows nothing while another view is set.
    ch.view = 0;
    set_flag(&b_palette, 1);
    set_flag(&b_custom, 0);
    for (Ktobj **o = custom_objs; *o; o++)
        hide(*o);
    hide(&b_cancel.hed);
    hide(&b_confirm.hed);
    hide(&b_userdef.hed);
    hide(&i_name.hed);
    hide(&t_namelabel.hed);
    hide(&r_namebase.hed);
    // Switches key_filter off, since the colour inputs are gone from the panel.
    ch.in_inputs = false;
    // The four states are derived from ch before the buttons are entered, so they appear with the
    // right one of each pair pressed.
    b_system.flg = ch.which == 0;
    b_user.flg = ch.which == 1;
    b_list.flg = ch.form == 0;
    b_matrix.flg = ch.form == 1;
    for (Ktobj **o = palette_objs; *o; o++)
        show(*o);
    palette_forms();
}

void custom_view()
{
    ch.view = 1;
    set_flag(&b_palette, 0);
    set_flag(&b_custom, 1);
    for (Ktobj **o = palette_objs; *o; o++)
        hide(*o);
    for (Ktobj **o = list_objs; *o; o++)
        hide(*o);
    for (Ktobj **o = matrix_objs; *o; o++)
        hide(*o);
    hide(&r_selbar.hed);
    // The name field starts empty and closed on each entry into this view, with user_def and the
    // button state reset to match.
    user_name[0] = '\0';
    hide(&i_name.hed);
    hide(&t_namelabel.hed);
    hide(&r_namebase.hed);
    ch.user_def = false;
    b_userdef.flg = 0;
    for (Ktobj **o = custom_objs; *o; o++)
        show(*o);
    // Cancel and confirm together fill the same 120 by 24 area as the user-definition button, so
    // this branch enters one set or the other.
    if (ch.recolouring) {
        show(&b_cancel.hed);
        show(&b_confirm.hed);
    } else {
        show(&b_userdef.hed);
    }
    // The bars keep the positions that take_rgb or the user gave them; take_rgb rounds down, so
    // computing them again could shift a bar by one step.
    show_custom_values(false);
}

int view_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    // Both views set the states of the two buttons themselves, so pressing the active one again
    // leaves it pressed and just rebuilds the view.
    if (b == &b_palette)
        palette_view();
    else
        custom_view();
    return 0;
}

int list_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    // One handler serves two independent pairs: the list shown and its form. A press changes one
    // of them, and all four button states are then set from ch.
    if (b == &b_system || b == &b_user)
        ch.which = b == &b_user;
    else
        ch.form = b == &b_matrix;
    b_system.flg = ch.which == 0;
    b_user.flg = ch.which == 1;
    b_list.flg = ch.form == 0;
    b_matrix.flg = ch.form == 1;
    for (Ktbutn *k : {&b_system, &b_user, &b_list, &b_matrix})
        redraw(&k->hed);
    // The menu depends on the list shown: switching to the system colours takes the editing items
    // away, and switching back restores them if an editable colour is selected.
    enable_operations();
    palette_forms();
    return 0;
}

/* ------------------------------------------------------------------ */
/* Custom view: bars, inputs, contrast, registration                   */
/* ------------------------------------------------------------------ */

int rgb_bar(Ktcore *c, int bp, Ktsbar *s)
{
    (void)c;
    int k = (int)(s - s_rgb);
    if (k < 0 || k > 2)
        return 0;
    s->bp = bp;
    // Maps 0 to 99 onto 0 to 255, rounded down: 99 gives 255 and 50 gives 128. The multiplication
    // comes first, as dividing first would lose the fraction.
    ch.cur[k] = clamp(255 * bp * 100 / 99 / 100);
    // The whole current mix becomes the new base, so a contrast set earlier is kept in all three
    // channels and the contrast bar can return to its middle.
    for (int i = 0; i < 3; i++)
        ch.base[i] = ch.cur[i];
    snprintf(in_text[k], sizeof in_text[k], "%d", ch.cur[k]);
    redraw(&i_rgb[k].hed);
    s_contrast.bp = 50;
    redraw(&s_contrast.hed);
    apply_current();
    return 0;
}

int contrast_apply(int p)
{
    bool changed = false;
    for (int c = 0; c < 3; c++) {
        int b = ch.base[c];
        // The middle, 50, gives base itself, 0 gives black and 99 white. With base 100, position
        // 25 gives 50 and position 75 gives 100 + 155 * 25 / 49 = 179.
        int v = p >= 50 ? b + (255 - b) * (p - 50) / 49 : p * b / 50;
        v = clamp(v);
        if (v != ch.cur[c]) {
            ch.cur[c] = v;
            changed = true;
        }
    }
    // An unchanged mix is not sent, so small moves of the bar without effect do not burden the
    // parent.
    if (changed) {
        show_custom_values(true);
        apply_current();
    }
    return 0;
}

int contrast_bar(Ktcore *c, int bp, Ktsbar *s)
{
    (void)c;
    s->bp = bp;
    return contrast_apply(bp);
}

int center_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    // The handlers of the buttons built with mode 0 act on type 5, those built with mode 1 on type
    // 4.
    if (type != 5)
        return 0;
    s_contrast.bp = 50;
    redraw(&s_contrast.hed);
    // At 50 the formula yields base, so the colour from before the contrast change comes back and
    // is sent if it differs.
    return contrast_apply(50);
}

int input_begin(Ktcore *c, Ktitext *f)
{
    (void)c;
    (void)f;
    // From here key_filter drops everything but digits and editing keys, until name_begin,
    // input_end or a return to the palette clears it.
    ch.in_inputs = true;
    return 0;
}

int input_end(Ktcore *c, Ktitext *f, int key)
{
    // The channel follows from the field's place in i_rgb: 0 red, 1 green, 2 blue.
    int k = (int)(f - i_rgb);
    if (k < 0 || k > 2)
        return 0;
    // Ending the input in another way than with Return leaves the mix as it was.
    if (key != XK_Return && key != '\r' && key != 0x0d)
        return 0;
    int v = 0, n = 0;
    // Reads at most three digits, skipping blanks and stopping at any other character: "12a" gives
    // 12 and an empty field gives 0. Larger numbers such as 999 are cut to 255 below.
    for (const char *p = f->text; *p && n < 3; p++) {
        if (*p == ' ')
            continue;
        if (*p < '0' || *p > '9')
            break;
        v = v * 10 + (*p - '0');
        n++;
    }
    ch.cur[k] = clamp(v);
    for (int i = 0; i < 3; i++)
        ch.base[i] = ch.cur[i];
    // The field shows the value really taken, not what was typed, so 999 turns into 255.
    snprintf(in_text[k], sizeof in_text[k], "%d", ch.cur[k]);
    s_rgb[k].bp = (ch.cur[k] * 99 * 2 + 255) / (2 * 255);
    redraw(&f->hed);
    redraw(&s_rgb[k].hed);
    s_contrast.bp = 50;
    redraw(&s_contrast.hed);
    apply_current();
    // Return leads from red to green to blue, and from there to the name field if user definition
    // is on.
    if (k < 2) {
        TKkeysw(c, &i_rgb[k + 1].hed, 1, 0, 0);
    } else if (ch.user_def) {
        // Cleared before the keyboard moves to the name field, as letters would otherwise be held
        // back by key_filter.
        ch.in_inputs = false;
        TKkeysw(c, &i_name.hed, 1, 0, 0);
    }
    return 0;
}

/* Only digits and the editing keys reach the colour inputs. */
int key_filter(Ktcore *c, KeySym sym, int state)
{
    (void)c;
    (void)state;
    // A result of 0 lets the key through and 1 drops it. Outside the colour inputs all keys pass,
    // so names can be typed.
    if (!ch.in_inputs || ch.view != 1)
        return 0;
    if ((sym >= XK_0 && sym <= XK_9) || (sym >= XK_KP_0 && sym <= XK_KP_9) || sym == XK_BackSpace ||
        sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_Left ||
        sym == XK_Right || sym == XK_Delete)
        return 0;
    return 1;
}

bool name_taken(const char *name)
{
    // Both lists are searched, so a system colour's name is refused as well. The comparison is
    // exact and heeds upper and lower case: "Red" does not clash with the built-in "RED".
    for (auto &l : ch.lists)
        for (const PE_COLOR &e : l)
            if (strcmp(e.c.name, name) == 0)
                return true;
    return false;
}

void close_dialog(Ktcore **d)
{
    if (*d) {
        // The pointer is cleared before the dialog is closed, so code that runs during TKclose
        // already finds it gone and does not close it a second time.
        Ktcore *k = *d;
        *d = nullptr;
        TKclose(k);
    }
}

int dup_ok(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)b;
    (void)mask;
    (void)x;
    (void)y;
    if (type == 5)
        close_dialog(&dlg_dup);
    return 0;
}

// The name as it stood when the question was asked; typing on in the name field while the dialog
// is open does not alter what is registered.
char pending_name[66];

int reg_answer(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    if (b == &b_reg_yes) {
        PE_COLOR e;
        memset(&e.c, 0, sizeof e.c);
        // The colour is the mix at the moment of the answer, unlike the name, which was fixed when
        // the dialog opened.
        rgb_text(e.c.rgb, ch.cur);
        snprintf(e.c.name, sizeof e.c.name, "%s", pending_name);
        // Marks the new colour as editable, so it can later be recoloured, renamed and deleted.
        e.c.change = 0;
        // The number comes from the file's counter, which moves on so that the next registered
        // colour gets another one.
        e.uid = ch.file.next_uid++;
        // The entry goes to the end of the list in memory and to the file. The list is not redrawn
        // here, as palette_view fills it anew.
        ch.lists[1].push_back(e);
        pe_rgb_append(&ch.file, e);
    }
    close_dialog(&dlg_reg);
    return 0;
}

void open_dialog(Ktcore **d, Ktpanel *p, Ktobj **objs, int mode)
{
    // A dialog still open under the same pointer is closed first, so there is at most one of each
    // kind.
    close_dialog(d);
    // Mode 0 places the dialog by the root alone, any other mode in relation to the chooser's
    // panel.
    if (mode == 0)
        pr_window_center(root, p);
    else
        pr_window_position(root, ch.core, p, 1);
    *d = TKopen(root, 0, p);
    // If the dialog could not be opened its pointer is null, which callers can test, and no
    // objects are entered.
    if (*d)
        TKentry(*d, 1, objs);
}

int name_end(Ktcore *c, Ktitext *f, int key)
{
    (void)c;
    (void)f;
    if (key != XK_Return && key != 0x0d)
        return 0;
    // Leading blanks and tabs are removed before the tests below, so a name of blanks alone counts
    // as empty. The regions overlap, hence memmove, and the terminator moves along.
    char *s = user_name;
    while (*s == ' ' || *s == '\t')
        s++;
    memmove(user_name, s, strlen(s) + 1);
    redraw(&i_name.hed);
    if (!user_name[0])
        return 0;
    // A name in use opens the notice and leaves the field as it is, so the user can correct it;
    // nothing has been registered yet.
    if (name_taken(user_name)) {
        static Ktobj *objs[] = {&t_dup.hed, &b_dup_ok.hed, NULL};
        open_dialog(&dlg_dup, &dup_panel, objs, 0);
        return 0;
    }
    snprintf(pending_name, sizeof pending_name, "%s", user_name);
    static Ktobj *objs[] = {&t_reg.hed, &b_reg_yes.hed, &b_reg_no.hed, NULL};
    open_dialog(&dlg_reg, &reg_panel, objs, 1);
    return 0;
}

int name_begin(Ktcore *c, Ktitext *f)
{
    (void)c;
    (void)f;
    // Names need letters, so the digit filter is switched off when the field gets the keyboard.
    ch.in_inputs = false;
    return 0;
}

int userdef_button(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    // The handler runs for both directions of the switch, and flg tells which one it was.
    ch.user_def = b->flg != 0;
    if (ch.user_def) {
        // The grey base goes in first because the label and the input field lie on top of it.
        show(&r_namebase.hed);
        show(&t_namelabel.hed);
        show(&i_name.hed);
        TKkeysw(c, &i_name.hed, 1, 0, 0);
    } else {
        hide(&i_name.hed);
        hide(&t_namelabel.hed);
        hide(&r_namebase.hed);
        TKdisplay(c, 2, NULL);
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Operations                                                          */
/* ------------------------------------------------------------------ */

PE_COLOR *selected_user()
{
    // Gives null when the system colours are on show, nothing is selected, the index is out of
    // range or the colour is built in. The pointer leads into the vector, so it must not be kept
    // across adding or deleting a colour.
    int k = ch.selected[1];
    if (ch.which != 1 || k < 0 || k >= (int)ch.lists[1].size() || ch.lists[1][(size_t)k].c.change)
        return nullptr;
    return &ch.lists[1][(size_t)k];
}

int recolour_answer(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    // Cancel sends the earlier colour to the parent again and stays in recolouring, so mixing can
    // go on; leaving that state is up to confirm.
    if (b == &b_cancel) {
        take_rgb(ch.before);
        send_colour(ch.before);
        return 0;
    }
    PE_COLOR *e = selected_user();
    ch.recolouring = false;
    if (e) {
        char old[12];
        // The old text is saved before the entry is overwritten, since the parent needs both to
        // find and replace the colour.
        snprintf(old, sizeof old, "%s", e->c.rgb);
        rgb_text(e->c.rgb, ch.cur);
        char text[32];
        // For example "#255000000 #250010000": old colour, a blank, new colour, 21 characters and
        // the terminator.
        snprintf(text, sizeof text, "%s %s", old, e->c.rgb);
        if (ch.change_id)
            send_parent(ch.change_id, text, (int)strlen(text) + 1);
        snprintf(ch.before, sizeof ch.before, "%s", e->c.rgb);
        // A changed entry needs the file written anew from the whole list, whereas a new colour is
        // just appended.
        pe_rgb_rewrite(&ch.file, ch.lists[1]);
    }
    palette_view();
    return 0;
}

int rename_end(Ktcore *c, Ktitext *f, int key)
{
    (void)c;
    (void)f;
    if (key != XK_Return && key != 0x0d)
        return 0;
    // An empty name is refused with a beep and the dialog stays open.
    if (!rename_text[0]) {
        pr_beep();
        return 0;
    }
    PE_COLOR *e = selected_user();
    // An unchanged name skips the file and closes the dialog. Otherwise the entry, the file, the
    // name display and, in the palette view, the visible list follow.
    if (e && strcmp(e->c.name, rename_text) != 0) {
        snprintf(e->c.name, sizeof e->c.name, "%s", rename_text);
        pe_rgb_rewrite(&ch.file, ch.lists[1]);
        snprintf(name_text, sizeof name_text, "%s", e->c.name);
        redraw(&t_name.hed);
        if (ch.view == 0)
            palette_forms();
    }
    close_dialog(&dlg_name);
    return 0;
}

int operate(Ktcore *c, int index, int x, int y, Ktmenu *m)
{
    (void)c;
    (void)x;
    (void)y;
    if (index < 0 || !m->itext)
        return 0;
    int n = 0;
    // The item list has two or five entries depending on the selection, so the index is checked
    // against the one the menu holds now.
    while (m->itext[n])
        n++;
    if (index >= n)
        return 0;
    char *item = m->itext[index];
    // Compared by address, which works because all item lists share the same arrays.
    if (item == kCopy) {
        snprintf(ch.copied, sizeof ch.copied, "%s", ch.shown_colour);
    } else if (item == kPast) {
        snprintf(name_text, sizeof name_text, "%.65s", ch.copied);
        redraw(&t_name.hed);
        // Before the first Copy there is nothing to send, and the name display merely becomes
        // empty.
        if (ch.copied[0])
            send_colour(ch.copied);
    } else if (item == kColorChange && selected_user()) {
        // Set before custom_view, which decides by it whether cancel and confirm are shown.
        ch.recolouring = true;
        custom_view();
    } else if (item == kNameChange && selected_user()) {
        snprintf(rename_text, sizeof rename_text, "%s", selected_user()->c.name);
        static Ktobj *objs[] = {&i_rename.hed, NULL};
        open_dialog(&dlg_name, &name_panel, objs, 1);
        // Gives the keyboard to the field at once, provided the dialog could be opened.
        if (dlg_name)
            TKkeysw(dlg_name, &i_rename.hed, 1, 0, 0);
    } else if (item == kDelete && selected_user()) {
        ch.lists[1].erase(ch.lists[1].begin() + ch.selected[1]);
        // The next colour has moved up into this index, so the selection is dropped rather than
        // passed on to it. The menu then falls back to Copy and Past.
        ch.selected[1] = -1;
        pe_rgb_rewrite(&ch.file, ch.lists[1]);
        enable_operations();
        palette_view();
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Messages and closing                                                */
/* ------------------------------------------------------------------ */

int chooser_message(Ktcore *c, int id, Window wid, char *data)
{
    (void)c;
    int len = data ? (int)TKevdata()->xclient.data.l[2] : 0;
    // Messages from windows other than the parent are ignored, as are texts without a terminator
    // within their stated length, since the code below treats data as a string.
    if (wid != ch.parent || !data || len <= 0 || !memchr(data, '\0', (size_t)len))
        return 0;
    if (id == ch.open_id) {
        // The parent answers the open message with its change id as decimal text. Zero, negative
        // numbers and texts without a number are ignored.
        int v = atoi(data);
        if (v > 0)
            ch.change_id = v;
        return 0;
    }
    // A selection arriving during recolouring would replace the mix being edited.
    if (id != ch.sel_id || ch.recolouring)
        return 0;
    // Stored without send_colour, so a colour received from the parent is not echoed back to it.
    snprintf(ch.shown_colour, sizeof ch.shown_colour, "%s", data);
    const char *rgb = nullptr;
    if (data[0] == '#' || strcmp(data, "back") == 0) {
        snprintf(name_text, sizeof name_text, "%.65s", data);
        auto &u = ch.lists[1];
        // Searched from the end, so a registered colour with the same RGB text as a built-in one
        // is shown under its own, later name.
        for (size_t k = u.size(); k-- > 0;)
            if (strcmp(u[k].c.rgb, data) == 0) {
                snprintf(name_text, sizeof name_text, "%s", u[k].c.name);
                ch.selected[1] = (int)k;
                break;
            }
        rgb = data;
    } else {
        snprintf(name_text, sizeof name_text, "%.65s", data);
        for (const PE_COLOR &s : ch.lists[0])
            if (strcmp(s.c.name, data) == 0) {
                rgb = s.c.rgb;
                break;
            }
    }
    redraw(&t_name.hed);
    // A system name that is not in the list still appears in the name display, but the mixer keeps
    // its values.
    if (rgb)
        take_rgb(rgb);
    return 0;
}

int chooser_close(Ktcore *c)
{
    (void)c;
    /* the 17 characters alone: the close text goes without terminator */
    static char text[] = "color_panel close";
    // Sent while core is still set, as send_parent drops messages without it. The dialogs are
    // closed next and core is cleared last.
    send_parent(ch.close_id, text, (int)sizeof text - 1);
    close_dialog(&dlg_dup);
    close_dialog(&dlg_reg);
    close_dialog(&dlg_name);
    ch.core = nullptr;
    return 0;
}

void build_objects()
{
    // Runs before the panel is opened, at each opening. The handlers find their button by its
    // address, so the objects stay at fixed places.
    button(&b_palette, kPalette, 220, 40, 60, 24, 1, view_button);
    button(&b_custom, kCustom, 280, 40, 60, 24, 1, view_button);
    button(&b_system, kSystem, 20, 40, 60, 24, 1, list_button);
    button(&b_user, kUser, 80, 40, 60, 24, 1, list_button);
    button(&b_list, kList, 220, 64, 60, 24, 1, list_button);
    button(&b_matrix, kMatrix, 280, 64, 60, 24, 1, list_button);
    button(&b_userdef, kUserDef, 220, 64, 120, 24, 1, userdef_button);
    button(&b_cancel, kCancel, 220, 64, 60, 24, 0, recolour_answer);
    button(&b_confirm, kConfirm, 280, 64, 60, 24, 0, recolour_answer);
    button(&b_center, kCenter, 171, 182, 17, 16, 0, center_button);
    button(&b_dup_ok, kCheck, 20, 40, 70, 25, 0, dup_ok);
    button(&b_reg_yes, kRegister, 20, 85, 70, 25, 0, reg_answer);
    button(&b_reg_no, kCancel, 110, 85, 70, 25, 0, reg_answer);
    memset(&m_operate, 0, sizeof m_operate);
    m_operate.hed.type = KOMENU;
    m_operate.hed.flag = 1;
    m_operate.mask = 256;
    m_operate.x = 140;
    m_operate.y = 40;
    m_operate.w = 80;
    m_operate.h = 24;
    m_operate.mw = 110;
    m_operate.ttext = kOperate;
    m_operate.ifont = 0;
    m_operate.itext = kOperateItems;
    m_operate.mc = kGray;
    m_operate.tc = kBlack;
    m_operate.ic = kBlack;
    m_operate.sub = operate;
    // Replaces the full item list set above by the one that fits the current selection, and sets
    // the menu height, which is still 0.
    enable_operations();
    int n = 0;
    list_objs[n++] = &r_frame.hed;
    for (int r = 0; r < kRows; r++) {
        // Row r lies 16 pixels below the one before; the swatch is 10 high and starts at 106,
        // which centres it roughly in the row beginning at 102.
        r_sw[r] = {{KORECT, 0, 1}, 0, 25, 106 + 16 * r, 45, 10, 0, sw_colour[r], kBlack, kBlack};
        snprintf(sw_colour[r], sizeof sw_colour[r], "%s", kBack);
        t_row[r] = {{KOTEXT, 0, 1}, 0, 70, 104 + 16 * r, 35, 1, kBlack, kWhite, 0, row_text[r]};
        list_objs[n++] = &r_sw[r].hed;
        list_objs[n++] = &t_row[r].hed;
    }
    memset(&p_rows, 0, sizeof p_rows);
    p_rows.hed.type = KOPOIT;
    p_rows.hed.flag = 1;
    p_rows.butn = (int)(0x80000000u | 256u);
    p_rows.x = 20;
    p_rows.y = 100;
    p_rows.w = 300;
    p_rows.h = 246;
    p_rows.sub = rows_point;
    list_objs[n++] = &p_rows.hed;
    // Fills in what the scroll bars share. The position starts at 0 through the clearing, and the
    // size bl of the two palette bars is corrected by the fill functions.
    auto bar = [](Ktsbar *s, int mode, int x, int y, int w, int h, int bl,
                  int (*sub)(Ktcore *, int, Ktsbar *)) {
        memset(s, 0, sizeof *s);
        s->hed.type = KOSBAR;
        s->hed.flag = 1;
        s->mode = mode;
        s->x = x;
        s->y = y;
        s->w = w;
        s->h = h;
        s->bl = bl;
        s->pc = kLGray;
        s->bc = kGray;
        s->hc1 = kWhite;
        s->hc2 = kBlack;
        s->sub = sub;
    };
    bar(&s_list, 0x10, 320, 100, 20, 246, 100, list_scroll);
    list_objs[n++] = &s_list.hed;
    list_objs[n] = NULL;
    n = 0;
    matrix_objs[n++] = &r_mbase.hed;
    for (int k = 0; k < 30; k++) {
        // Column k % 6 and row k / 6, 40 pixels apart: cell 7 sits at (91, 160).
        button(&b_cell[k], NULL, 51 + 40 * (k % 6), 120 + 40 * (k / 6), 40, 40, 1, cell_press);
        b_cell[k].font = 0;
        b_cell[k].sym = (char *)"";
        snprintf(cell_colour[k], sizeof cell_colour[k], "%s", kGray);
        b_cell[k].pc1 = b_cell[k].pc2 = cell_colour[k];
        matrix_objs[n++] = &b_cell[k].hed;
    }
    bar(&s_matrix, 0x10, 293, 118, 20, 204, 100, matrix_scroll);
    matrix_objs[n++] = &s_matrix.hed;
    matrix_objs[n] = NULL;
    palette_objs[0] = &b_system.hed;
    palette_objs[1] = &b_user.hed;
    palette_objs[2] = &b_list.hed;
    palette_objs[3] = &b_matrix.hed;
    palette_objs[4] = NULL;
    bar(&s_contrast, 1, 50, 160, 256, 20, 1, contrast_bar);
    for (int c = 0; c < 3; c++) {
        bar(&s_rgb[c], 1, 50, 205 + 30 * c, 256, 20, 1, rgb_bar);
        memset(&i_rgb[c], 0, sizeof i_rgb[c]);
        i_rgb[c].hed.type = KOITEXT;
        i_rgb[c].hed.flag = 1;
        i_rgb[c].mode = 1;
        i_rgb[c].x = 310;
        i_rgb[c].y = 206 + 30 * c;
        i_rgb[c].c = 3;
        i_rgb[c].l = 1;
        i_rgb[c].fc = kBlack;
        i_rgb[c].bc = kWhite;
        i_rgb[c].text = in_text[c];
        i_rgb[c].subb = input_begin;
        i_rgb[c].sube = input_end;
    }
    memset(&i_name, 0, sizeof i_name);
    i_name.hed.type = KOITEXT;
    i_name.hed.flag = 1;
    i_name.mode = 1;
    i_name.x = 55;
    i_name.y = 321;
    i_name.c = 32;
    i_name.l = 1;
    i_name.fc = kBlack;
    i_name.bc = kWhite;
    i_name.text = user_name;
    i_name.subb = name_begin;
    i_name.sube = name_end;
    // The rename field is a copy of the finished name field with place, text and callbacks
    // changed, so this must follow the assignments above.
    i_rename = i_name;
    i_rename.x = 70;
    i_rename.y = 35;
    i_rename.text = rename_text;
    i_rename.subb = NULL;
    i_rename.sube = rename_end;
    n = 0;
    custom_objs[n++] = &r_sample.hed;
    custom_objs[n++] = &t_contrast.hed;
    custom_objs[n++] = &t_dark.hed;
    custom_objs[n++] = &t_light.hed;
    custom_objs[n++] = &s_contrast.hed;
    custom_objs[n++] = &b_center.hed;
    for (int c = 0; c < 3; c++) {
        custom_objs[n++] = &t_rgb[c].hed;
        custom_objs[n++] = &s_rgb[c].hed;
        custom_objs[n++] = &i_rgb[c].hed;
    }
    custom_objs[n] = NULL;
}

}  // namespace

/*
 * pr_color_panel_open --
 *      Open the chooser at (x, y) under parent with its three message
 *      ids, read the user and system colours and tell the parent its
 *      window.  Results: 0, or -1 when the panel cannot be opened.
 */
int pr_color_panel_open(Ktroot *rt, Window parent, int x, int y, int sel_id, int open_id,
                        int close_id)
{
    // An open chooser is closed before its state is overwritten, since its panel could not be
    // reached afterwards.
    if (ch.core)
        pe_chooser_close();
    Chooser fresh;
    // Resets selections, scroll positions, lists and change id in one step. It must come before
    // build_objects, which reads the selection to set up the menu.
    ch = fresh;
    ch.parent = parent;
    ch.sel_id = sel_id;
    ch.open_id = open_id;
    ch.close_id = close_id;
    build_objects();
    panel.wx = x;
    panel.wy = y;
    ch.core = TKopen(rt, parent, &panel);
    // On failure core stays null, so the functions below report a closed chooser and the parent is
    // told nothing.
    if (!ch.core)
        return -1;
    for (int c = 0; c < 3; c++) {
        snprintf(in_text[c], sizeof in_text[c], "128");
        s_rgb[c].bp = 50;
    }
    s_contrast.bp = 50;
    snprintf(sample_colour, sizeof sample_colour, "#128128128");
    name_text[0] = '\0';
    // The built-ins come first and the colours of the file are added after them. They carry the
    // number -1, apart from the file's own numbering, which starts at 0.
    for (const Color_data &b : kBuiltins)
        ch.lists[1].push_back({b, -1});
    ch.file.next_uid = 0;
    pe_rgb_user(&ch.file, &ch.lists[1]);
    pe_rgb_system(&ch.lists[0]);
    // Just the parts common to both views; palette_view enters the rest.
    static Ktobj *top[] = {&b_palette.hed, &b_custom.hed, &m_operate.hed, &t_name.hed, NULL};
    TKentry(ch.core, 1, top);
    TKnotify(ch.core, KMESG, (KTfunc)chooser_message);
    TKnotify(ch.core, KKEY, (KTfunc)key_filter);
    TKnotify(ch.core, 0, (KTfunc)chooser_close);
    // Comes after the panel is open and the lists are read, as show needs core and the rows need
    // their colours.
    palette_view();
    char b[4];
    // The window number travels as four packed bytes, not as text. It is sent last, when the panel
    // and its message handler are ready for the parent's answer.
    pr_msg_int_pack((int)ch.core->kit, b);
    send_parent(open_id, b, 4);
    return 0;
}

Ktcore *pe_chooser_core(void) { return ch.core; }

/* A new start of the program (its display opened afresh): the chooser
   and its dialogs are gone with the old display. */
void pe_chooser_forget(void)
{
    // The pointers are dropped without TKclose, because what they led to no longer exists.
    ch.core = nullptr;
    dlg_dup = dlg_reg = dlg_name = nullptr;
}

Window pe_chooser_window(void) { return ch.core ? ch.core->kit : 0; }

void pe_chooser_close(void)
{
    close_dialog(&dlg_dup);
    close_dialog(&dlg_reg);
    close_dialog(&dlg_name);
    if (ch.core) {
        Ktcore *k = ch.core;
        // Cleared before TKclose, so if chooser_close runs during the closing it sends no close
        // text to the parent.
        ch.core = nullptr;
        TKclose(k);
    }
}

/* Views of the chooser's state for the tests and the colour editor. */
const std::vector<PE_COLOR> &pe_chooser_list(int which) { return ch.lists[which ? 1 : 0]; }

/* The chooser's objects by name, for whoever drives it from outside (the
   tests): bars, inputs, buttons, the menu, the row area; NULL unknown. */
Ktobj *pe_chooser_object(const char *name)
{
    // The addresses stay the same across openings, and an object can be returned even when it is
    // hidden, its id being 0 then.
    const struct {
        const char *name;
        Ktobj *obj;
    } table[] = {
        {"palette", &b_palette.hed}, {"custom", &b_custom.hed},   {"system", &b_system.hed},
        {"user", &b_user.hed},       {"list", &b_list.hed},       {"matrix", &b_matrix.hed},
        {"userdef", &b_userdef.hed}, {"cancel", &b_cancel.hed},   {"confirm", &b_confirm.hed},
        {"center", &b_center.hed},   {"operate", &m_operate.hed}, {"rows", &p_rows.hed},
        {"list_bar", &s_list.hed},   {"matrix_bar", &s_matrix.hed},
        {"contrast", &s_contrast.hed}, {"red", &s_rgb[0].hed},    {"green", &s_rgb[1].hed},
        {"blue", &s_rgb[2].hed},     {"in_red", &i_rgb[0].hed},   {"in_green", &i_rgb[1].hed},
        {"in_blue", &i_rgb[2].hed},  {"name", &i_name.hed},       {"name_text", &t_name.hed},
        {"sample", &r_sample.hed},   {"rename", &i_rename.hed},   {"dup_ok", &b_dup_ok.hed},
        {"reg_yes", &b_reg_yes.hed}, {"reg_no", &b_reg_no.hed},
    };
    for (auto &t : table)
        if (strcmp(t.name, name) == 0)
            return t.obj;
    return NULL;
}

/* The current mix (red, green, blue) and which dialogs are open. */
void pe_chooser_peek(int cur[3], int *dialogs)
{
    for (int c = 0; c < 3; c++)
        cur[c] = ch.cur[c];
    *dialogs = (dlg_dup ? 1 : 0) | (dlg_reg ? 2 : 0) | (dlg_name ? 4 : 0);
}

// 0 until the parent has sent a valid number.
int pe_chooser_change_id(void) { return ch.change_id; }

Ktcore *pe_chooser_dialog(int which)
{
    // Takes a single bit of the dialogs value from pe_chooser_peek: 1 duplicate notice, 2
    // registration question, 4 rename. A sum such as 3 gives NULL.
    return which == 1 ? dlg_dup : which == 2 ? dlg_reg : which == 4 ? dlg_name : NULL;
}
