/*
 * defaults.cpp - the default-settings panel: the default-object buttons
 * (propedit shows the default object, canvasedit marks it), the grid
 * (lines or dots, spacings 1 to 100, eight colours) with its samples, the
 * cursor-position display, and the dialog that has designfile load or
 * save the defaults file (BREVIX.DEF in HOME unless the user names
 * another).
 *
 * The grid settings live in bf_config and the two grid line records for
 * the whole run; canvasedit gets them at its registration and at every
 * "確定".  Spacings from a defaults file are clamped to 1 to 100 as the
 * inputs clamp them, before anything divides by them.
 */
#include "designmain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char kApl[] = "Brevix User's Window";
char kBack[] = "back";
char kTitle[] = "\xa5\xc7\xa5\xd5\xa5\xa9\xa5\xeb\xa5\xc8\xc0\xdf\xc4\xea";
char kBadForm[] = "\xc6\xfe\xce\xcf\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xce\xb7\xc1\xbc\xb0\xa4\xac\xb0\xe3"
                  "\xa4\xa4\xa4\xde\xa4\xb9\xa1\xa3";
char kEmpty[] = "\xc6\xfe\xce\xcf\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xac\xc0\xdf\xc4\xea\xa4\xb5\xa4\xec"
                "\xa4\xc6\xa4\xa4\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
char kBadPath[] = "\xc0\xb5\xa4\xb7\xa4\xa4\xa3\xf0\xa3\xe1\xa3\xf4\xa3\xe8\xa4\xf2\xc6\xfe\xce\xcf"
                  "\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3";
char kTooLong[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc4\xb9\xa4\xb9\xa4\xae\xa4\xde"
                  "\xa4\xb9\xa1\xa3";
char kBadName[] = "\xc0\xb5\xa4\xb7\xa4\xa4\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xf2\xc6\xfe"
                  "\xce\xcf\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3";
char kNotFound[] = "\xbb\xd8\xc4\xea\xa4\xb5\xa4\xec\xa4\xbf\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xac"
                   "\xb8\xab\xa4\xc4\xa4\xab\xa4\xea\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
// This is the kNotFound text with a newline at its end. pr_def_load_end shows it for a failed
// load, while diag_run uses the plain one.
char kNotFoundNl[] = "\xbb\xd8\xc4\xea\xa4\xb5\xa4\xec\xa4\xbf\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xac"
                     "\xb8\xab\xa4\xc4\xa4\xab\xa4\xea\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3\n";
char kLoadTitle[] = "\xa5\xc7\xa5\xd5\xa5\xa9\xa5\xeb\xa5\xc8\xa3\xcc\xa3\xcf\xa3\xc1\xa3\xc4";
char kSaveTitle[] = "\xa5\xc7\xa5\xd5\xa5\xa9\xa5\xeb\xa5\xc8\xa3\xd3\xa3\xc1\xa3\xd6\xa3\xc5";

char kHPanel[] = "\xa5\xd1\xa5\xcd\xa5\xeb";
char kHEvent[] = "\xa5\xa4\xa5\xd9\xa5\xf3\xa5\xc8\xc9\xf4\xc9\xca";
char kHGraph[] = "\xc9\xbd\xbc\xa8\xc9\xf4\xc9\xca";
char kHGrid[] = "\xca\xfd\xb4\xe3\xc0\xdf\xc4\xea";
char kHInfo[] = "\xca\xd4\xbd\xb8\xbe\xf0\xca\xf3";
char kWidth[] = "\xca\xfd\xb4\xe3\xc9\xfd";
char kHeight[] = "\xca\xfd\xb4\xe3\xb9\xe2\xa4\xb5";
char kKind[] = "\xbc\xef\xca\xcc";
char kLine[] = "\xc0\xfe";
char kDot[] = "\xc5\xc0";
char kColour[] = "\xca\xfd\xb4\xe3\xbf\xa7";
char kCancel[] = "\xbc\xe8\xbe\xc3";
char kConfirm[] = "\xb3\xce\xc4\xea";
char kShow[] = "\xc9\xbd\xbc\xa8";
char kHide[] = "\xc8\xf3\xc9\xbd\xbc\xa8";
char kLoad[] = "\xc6\xc9\xb9\xfe";
char kSave[] = "\xca\xdd\xc2\xb8";
char kPathLabel[] = "\xa3\xf0\xa3\xe1\xa3\xf4\xa3\xe8\xa1\xa1\xa1\xa7";
char kFileLabel[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa1\xa1\xa1\xa7";
char kRun[] = "\xbc\xc2\xb9\xd4";

/* The grid colours, in the colour row's order (the buttons' ids). */
char kGridColour[8][12] = {"#000000000", "#000000255", "#255000000", "#255000255",
                           "#035147035", "#000255255", "#255255000", "#255255255"};
// The starting colour of both grid records, and the colour dm_def_reset gives the samples. It
// equals the fourth entry of kGridColour, so one button of the colour row matches it.
char TB_MAGENTA[32] = "#255000255";

/* The samples' colour. */
char sample_colour[64] = "#255000255";

/* Input buffers: columns x 2 + 2 bytes. */
char buf_haba[8], buf_takasa[8];
// The dialog's inputs are 62 columns wide, hence 62 x 2 + 2 = 126 bytes. load_save refuses a
// directory of 126 bytes or more before copying it here.
char buf_dir[126], buf_file[126];

// Height of the scrolled content, of which 294 pixels show at a time. Scroll positions are
// percentages of this height, so objects placed lower down need it raised.
const int kContentH = 1946;
// The samples start just inside the 2-pixel frame of tb_def_rect1 (68 + 2, 1454 + 2). The length
// 125 spans offsets 0 to 125, the 126 pixels inside that frame.
const int kSampleX = 70, kSampleY = 1456, kSampleLen = 125;

/* The dots: graph points that each end their run, so that every one is
   drawn as a point (a segment from a point to itself draws nothing on
   servers that leave zero-length thin lines out). */
Ktptgr hougan_pt[33800];

// The windows of the panel and the dialog, noted when they open and passed to dm_alive together
// with the core pointers. Core and window are set and cleared together.
Window def1_win = 0, def4_win = 0;
// Keeps the HOME message to one printing until dm_def_reset clears it, since def_directory runs
// again for each path that is built.
bool home_reported = false;

#define HEADING(x, y, text, n) \
    {{KOTEXT, NULL, 1}, 0, x, y, n, 1, kBlack, kBack, 1, text}
// Takes the same x, y and n as the HEADING it surrounds: 16 pixels a character plus a margin of 4
// on each side. For n = 6 the box is 6 * 16 + 8 = 104 wide.
#define FRAME(x, y, n) {{KORECT, NULL, 1}, 1, x - 4, y - 4, n * 16 + 8, 24, 1, kGray, kBlack, kBlack}
// A push button has mode 0 and a single callback; the handlers given to it here act on event 5 and
// ignore the rest.
#define PUSH(x, y, w, h, label, fn) \
    {{KOBUTN, NULL, 1}, 0, x, y, w, h, 2, 1, label, kGray, kOnGray, kWhite, kDark, kBlack, \
     kBlack, 0, BUTTON_CALLBACK(fn), NULL, 0, NULL, NULL}
// A toggle has mode 1 and the same function for switching on and off, called with event 4. The
// handler therefore has to look at button->flg, or set the flags afresh, to cope with both.
#define TOGGLE(x, y, w, h, label, id, fn) \
    {{KOBUTN, NULL, 1}, 1, x, y, w, h, 2, 1, label, kGray, kOnGray, kWhite, kDark, kBlack, \
     kBlack, id, BUTTON_CALLBACK(fn), BUTTON_CALLBACK(fn), 0, NULL, NULL}

}  // namespace

/* ------------------------------------------------------------------ */
/* Panels and objects                                                  */
/* ------------------------------------------------------------------ */

Ktpanel tb_def_panel = {KPROC, 0, 0, 517, 400, 3, 1, 1, 0, kApl, kTitle, NULL,
                        kGray, kBlack, kGray, 60};
Ktpanel tb_def_subp1 = {KSUBP, 20, 80, 436, 294, 3, 0, 0, 0, NULL, NULL, NULL,
                        kGray, kBlack, kGray, 60};
Ktpanel tb_def_subp2 = {KSUBP, 0, 0, 440, kContentH, 0, 0, 0, 0, NULL, NULL, NULL,
                        kGray, kBlack, kGray, 60};
// The title here is only a start value: load_save puts in the one for loading or saving before it
// opens the dialog.
Ktpanel tb_def_diag = {KSDLG, 0, 0, 600, 200, 3, 1, 1, 1, kApl, kLoadTitle, NULL,
                       kGray, kBlack, kGray, 60};

Ktsbar tb_def_sbar = {{KOSBAR, NULL, 1}, 0, 469, 80, 30, 300, 15, kGray, kOnGray, kWhite, kDark,
                      pr_def_sbar, 0, NULL};
Ktbutn tb_def_load_button = PUSH(20, 35, 130, 30, kLoad, pr_def_panel_load_on);
Ktbutn tb_def_save_button = PUSH(151, 35, 130, 30, kSave, pr_def_panel_save_on);
Ktobj *tb_def_panel_tree[] = {&tb_def_sbar.hed, &tb_def_load_button.hed,
                              &tb_def_save_button.hed, NULL};

Kttext tb_def_head[5] = {HEADING(33, 40, kHPanel, 3), HEADING(30, 180, kHEvent, 6),
                         HEADING(30, 652, kHGraph, 4), HEADING(30, 1386, kHGrid, 4),
                         HEADING(30, 1692, kHInfo, 4)};
Ktrect tb_def_head_frame[5] = {FRAME(33, 40, 3), FRAME(30, 180, 6), FRAME(30, 652, 4),
                               FRAME(30, 1386, 4), FRAME(30, 1692, 4)};

// Empty until make_buttons has run, so each entry point that may come first calls it before using
// these buttons or their tree.
Ktbutn tb_def_button[DM_DEF_BUTTONS];
Ktobj *tb_def_button_tree[DM_DEF_BUTTONS + 1];

Ktrect tb_def_rect1 = {{KORECT, NULL, 1}, 5, 68, 1454, 130, 130, 2, kWhite, kWhite, kDark};
// Starts with 7 lines at a spacing of 20, from 125 / 20 + 1 = 7. set_spacing rewrites both numbers
// whenever the spacing changes.
Ktkei tb_def_kei_haba = {{KOKEI, NULL, 1}, 3, 1, 0, sample_colour, kSampleX, kSampleY,
                         kSampleLen, 7, 20};
Ktkei tb_def_kei_takasa = {{KOKEI, NULL, 1}, 3, 0, 0, sample_colour, kSampleX, kSampleY,
                           kSampleLen, 7, 20};
// The object refers to hougan_pt itself, so pr_def_hougan_set changes the picture by refilling the
// array and setting the count, which is 0 until then.
Ktline tb_def_hougan = {{KOLINE, NULL, 1}, 2, 3, 0, 0, sample_colour, 0, (Ktptdt *)hougan_pt};
// The bar's position is the spacing less one: 19 stands for 20, and positions 0 to 99 cover
// spacings 1 to 100.
Ktsbar tb_def_haba_sbar = {{KOSBAR, NULL, 1}, 1, 68, 1590, 130, 15, 1, kGray, kOnGray, kWhite,
                           kDark, pr_def_hougan_haba_sbar, 19, NULL};
Ktsbar tb_def_takasa_sbar = {{KOSBAR, NULL, 1}, 0, 204, 1454, 15, 130, 1, kGray, kOnGray,
                             kWhite, kDark, pr_def_hougan_takasa_sbar, 19, NULL};
Kttext tb_def_haba_label = HEADING(250, 1525, kWidth, 3);
Kttext tb_def_takasa_label = HEADING(250, 1550, kHeight, 4);
Ktinput tb_def_in_haba = {{KOINPUT, NULL, 1}, 1, 366, 1525, 3, 0, buf_haba, kBlack, kWhite,
                          1, NULL, pr_def_keyin_end, 0, NULL};
Ktinput tb_def_in_takasa = {{KOINPUT, NULL, 1}, 1, 366, 1550, 3, 0, buf_takasa, kBlack, kWhite,
                            0, NULL, pr_def_keyin_end, 0, NULL};
Kttext tb_def_kind_label = HEADING(240, 1448, kKind, 2);
Ktbutn tb_def_line_button = TOGGLE(280, 1468, 20, 20, NULL, 0, pr_def_button_hougan_line);
Ktbutn tb_def_dot_button = TOGGLE(280, 1488, 20, 20, NULL, 1, pr_def_button_hougan_dot);
Kttext tb_def_line_label = HEADING(306, 1470, kLine, 1);
Kttext tb_def_dot_label = HEADING(306, 1490, kDot, 1);
Kttext tb_def_colour_label = HEADING(240, 1586, kColour, 3);
Ktbutn tb_def_color_button[8];
Ktbutn tb_def_torikeshi = PUSH(274, 1388, 68, 34, kCancel, pr_def_hougan_torikeshi_on);
Ktbutn tb_def_kakutei = PUSH(342, 1388, 68, 34, kConfirm, pr_def_hougan_kakutei_on);
Ktbutn tb_def_cur_on = TOGGLE(66, 1763, 136, 68, kShow, 0, pr_def_button_cur_on);
Ktbutn tb_def_cur_off = TOGGLE(202, 1763, 136, 68, kHide, 1, pr_def_button_cur_off);

// The two line samples and the dot sample are left out on purpose: sample_kind enters whichever
// the kind calls for. The colour row and the default-object buttons have trees of their own.
Ktobj *tb_def_content_tree[] = {
    &tb_def_head_frame[0].hed, &tb_def_head[0].hed, &tb_def_head_frame[1].hed,
    &tb_def_head[1].hed, &tb_def_head_frame[2].hed, &tb_def_head[2].hed,
    &tb_def_head_frame[3].hed, &tb_def_head[3].hed, &tb_def_head_frame[4].hed,
    &tb_def_head[4].hed, &tb_def_rect1.hed, &tb_def_haba_sbar.hed, &tb_def_takasa_sbar.hed,
    &tb_def_haba_label.hed, &tb_def_takasa_label.hed, &tb_def_in_haba.hed,
    &tb_def_in_takasa.hed, &tb_def_kind_label.hed, &tb_def_line_button.hed,
    &tb_def_dot_button.hed, &tb_def_line_label.hed, &tb_def_dot_label.hed,
    &tb_def_colour_label.hed, &tb_def_torikeshi.hed, &tb_def_kakutei.hed, &tb_def_cur_on.hed,
    &tb_def_cur_off.hed, NULL};
Ktobj *tb_def_colour_tree[9];

Ktrect tb_diag_sep1 = {{KORECT, NULL, 1}, 0, 20, 120, 560, 2, 0, kDark, kDark, kDark};
Ktrect tb_diag_sep2 = {{KORECT, NULL, 1}, 0, 20, 150, 560, 2, 0, kDark, kDark, kDark};
Kttext tb_diag_path_label = HEADING(25, 102, kPathLabel, 6);
Kttext tb_diag_file_label = HEADING(25, 132, kFileLabel, 6);
Ktinput tb_def_in_dir = {{KOINPUT, NULL, 1}, 1, 130, 102, 62, 0, buf_dir, kBlack, kGray, 1,
                         pr_def_diag_dirin_start, pr_def_diag_dirin_end, 0, NULL};
Ktinput tb_def_in_file = {{KOINPUT, NULL, 1}, 1, 130, 132, 62, 0, buf_file, kBlack, kWhite, 0,
                          pr_def_diag_keyin_start, pr_def_diag_keyin_end, 0, NULL};
Ktbutn tb_diag_torikeshi = PUSH(400, 40, 80, 30, kCancel, pr_def_diag_torikeshi_on);
Ktbutn tb_diag_jikkou = PUSH(480, 40, 80, 30, kRun, pr_def_diag_jikkou_on);
Ktobj *tb_def_diag_tree[] = {&tb_diag_sep1.hed, &tb_diag_sep2.hed, &tb_diag_path_label.hed,
                             &tb_diag_file_label.hed, &tb_def_in_dir.hed, &tb_def_in_file.hed,
                             &tb_diag_torikeshi.hed, &tb_diag_jikkou.hed, NULL};

// In order: the outer panel, its viewport, the scrolled content inside that, and the dialog. The
// grid objects are entered in core_def3, so they must be drawn through that one.
Ktcore *core_def1 = NULL, *core_def2 = NULL, *core_def3 = NULL, *core_def4 = NULL;
// The file name offered when the dialog opens. It changes in remember, once a result has come
// back, so a refused name is not kept.
char tb_def_file[256] = "BREVIX.DEF";
char tb_def_dir[256] = "";
// 0 when the dialog loads, 1 when it saves. It is set as the dialog opens and read by diag_run.
int fl_save_load = 0;
// Becomes 1 once a load or save request has gone to designfile; from then on pr_def_load_req sends
// nothing.
int fl_default_set = 0;
// 1 while a default-object button is on. load_save does nothing during that time.
int fl_def_flg = 0;
// The scroll position in percent. It outlives the panel, so a reopened panel shows the same part
// of the content.
int tb_def_sbar_bp = 0;
// The confirmed spacings, as against the ones being tried in the inputs. This record goes with
// tb_def_in_haba and bf_config.w, the next with tb_def_in_takasa and bf_config.h; cancelling reads
// them back.
DM_SECTION tb_section_tate = {20, 7, TB_MAGENTA};
DM_SECTION tb_section_yoko = {20, 7, TB_MAGENTA};

/* ------------------------------------------------------------------ */
/* Helpers                                                             */
/* ------------------------------------------------------------------ */

namespace {

// The content core is tested too, because the helpers that rely on this go on to draw in
// core_def3.
bool panel_open() { return dm_alive(core_def1, def1_win) && core_def3; }
bool diag_open() { return dm_alive(core_def4, def4_win); }

int clamp(int v) { return v < 1 ? 1 : v > 100 ? 100 : v; }

/* Copy a text into a buffer of size bytes, cut to fit. */
void put(char *dst, size_t size, const char *src)
{
    // At most size - 1 bytes are taken, leaving room for the terminator. The size must be at least
    // 1, as the subtraction is unsigned.
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// Fills the button tables on the first call and returns at once on later ones, so flags set in
// between are not wiped by the memset. Resetting the flags is left to dm_def_reset and
// pr_def_set_open.
void make_buttons()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    auto make = [](Ktbutn *b, int x, int y, int type, int variant) {
        memset(b, 0, sizeof *b);
        b->hed.type = KOBUTN;
        b->hed.flag = 1;
        b->mode = 1;
        b->x = x;
        b->y = y;
        b->w = b->h = DM_TOOL_SIZE;
        b->wh = 2;
        b->font = -1;
        b->sym = dm_tool_icon(type, variant);
        b->pc1 = kGray;
        b->pc2 = kOnGray;
        b->hc1 = kWhite;
        b->hc2 = kDark;
        b->sc1 = kBlack;
        b->sc2 = kBlack;
        // The type goes in the low byte and the variant above it, and pr_def_button_on takes them
        // apart again. Type 5 with variant 1 gives 0x105, so a type has to stay below 256.
        b->bid = (XID)((variant << 8) | type);
        b->subon = BUTTON_CALLBACK(pr_def_button_on);
        b->suboff = BUTTON_CALLBACK(pr_def_button_off);
    };
    int n = 0;
    make(&tb_def_button[n++], 60, 80, 0, 0);
    // Positions in the table are counted in n without a bound: DM_DEF_BUTTONS has to equal 1 plus
    // the lengths of tb_event_tools and tb_graph_tools. Adding a tool means changing it as well.
    for (const DM_TOOL &t : tb_event_tools)
        make(&tb_def_button[n++], 64 + DM_TOOL_SIZE * t.col, 220 + DM_TOOL_SIZE * t.row, t.type,
             t.variant);
    for (const DM_TOOL &t : tb_graph_tools)
        make(&tb_def_button[n++], 64 + DM_TOOL_SIZE * t.col, 696 + DM_TOOL_SIZE * t.row, t.type,
             t.variant);
    for (int i = 0; i < DM_DEF_BUTTONS; i++)
        tb_def_button_tree[i] = &tb_def_button[i].hed;
    // The NULL ends the list both for TKentry and for pr_other_button_off, which gets this same
    // array.
    tb_def_button_tree[DM_DEF_BUTTONS] = NULL;
    for (int i = 0; i < 8; i++) {
        Ktbutn *b = &tb_def_color_button[i];
        memset(b, 0, sizeof *b);
        b->hed.type = KOBUTN;
        b->hed.flag = 1;
        b->mode = 1;
        b->x = 240 + 20 * i;
        b->y = 1608;
        b->w = b->h = 20;
        b->wh = 2;
        b->font = 1;
        // Both face colours are the same, so a colour button keeps showing its colour whether it
        // is on or off.
        b->pc1 = b->pc2 = kGridColour[i];
        b->hc1 = kWhite;
        b->hc2 = kDark;
        b->sc1 = b->sc2 = kBlack;
        // The id carries the address of the colour's text, which pr_def_section_color_butn_on
        // casts back. That works because kGridColour lasts for the whole run.
        b->bid = (XID)kGridColour[i];
        b->subon = BUTTON_CALLBACK(pr_def_section_color_butn_on);
        b->suboff = BUTTON_CALLBACK(pr_def_section_color_butn_off);
        tb_def_colour_tree[i] = &b->hed;
    }
    tb_def_colour_tree[8] = NULL;
}

// Redraws an object only if the panel is open and the object is entered in it. Callers can thus
// change the structures at any time; what is not on screen is picked up at the next opening.
void show(Ktobj *o)
{
    if (panel_open() && TKobjchk(core_def3, o))
        TKdisplay(core_def3, 0, o);
}

void set_flg(Ktbutn *b, int flg)
{
    // The flag is stored even when nothing can be drawn, so the buttons are right when the panel
    // opens later.
    b->flg = flg;
    show(&b->hed);
}

/* The samples: the square, then what the kind shows. */
void show_samples()
{
    // The square has to come first: its white face covers the old lines or dots. Samples of the
    // other kind are not entered, so show passes over them.
    show(&tb_def_rect1.hed);
    show(&tb_def_kei_haba.hed);
    show(&tb_def_kei_takasa.hed);
    show(&tb_def_hougan.hed);
}

/* Show the line samples (kind 0) or the dot sample (1): the samples of
   the kind are entered in the content panel, the others taken out (the
   square is drawn again over what they leave). */
void sample_kind(int kind)
{
    // Looks up whether the object is entered before acting, so that none is entered twice or
    // deleted when absent. With the panel closed it does nothing and only the two button flags
    // below change.
    auto vis = [](Ktobj *o, bool on) {
        if (!panel_open())
            return;
        bool in = TKobjchk(core_def3, o);
        if (on && !in)
            TKentry(core_def3, 0, o);
        else if (!on && in)
            TKdelete(core_def3, 0, o);
    };
    vis(&tb_def_kei_haba.hed, kind == 0);
    vis(&tb_def_kei_takasa.hed, kind == 0);
    vis(&tb_def_hougan.hed, kind != 0);
    tb_def_line_button.flg = kind == 0;
    tb_def_dot_button.flg = kind != 0;
    show(&tb_def_line_button.hed);
    show(&tb_def_dot_button.hed);
}

/* A spacing in one input, its scroll bar and its line sample. */
void set_spacing(Ktinput *in, int v)
{
    // Clamping comes before the division further down, which would fail on 0. The dots are not
    // touched here, since they depend on both spacings; callers follow up with pr_def_hougan_set.
    v = clamp(v);
    // The 8 is the size of buf_haba and buf_takasa, so only those two inputs may be passed.
    // Writing the number back also tidies the text: 007 becomes 7 and 300 becomes 100.
    snprintf(in->buff, 8, "%d", v);
    Ktsbar *sb = in == &tb_def_in_haba ? &tb_def_haba_sbar : &tb_def_takasa_sbar;
    Ktkei *kei = in == &tb_def_in_haba ? &tb_def_kei_haba : &tb_def_kei_takasa;
    sb->bp = v - 1;
    kei->delta = v;
    // One line at the start plus one for each whole spacing that fits: 126 lines for spacing 1, 7
    // for 20, 2 for 100.
    kei->lc = kSampleLen / v + 1;
    show(&in->hed);
    show(&sb->hed);
}

int spacing_of(Ktinput *in)
{
    // The text may be half typed or empty; atoi then gives 0 and the clamp makes it 1, so the
    // result can be used as a divisor or loop step.
    return clamp(atoi(in->buff));
}

/* The samples' colour and the colour row following it. */
void set_colour(const char *colour)
{
    // The samples refer to this buffer, so copying into it recolours lines and dots at their next
    // drawing. A colour that is not one of the eight is still used, but leaves each button of the
    // row off.
    snprintf(sample_colour, sizeof sample_colour, "%s", colour);
    for (int i = 0; i < 8; i++)
        set_flg(&tb_def_color_button[i], strcmp(kGridColour[i], sample_colour) == 0);
}

void cursor_pair(int on)
{
    // A value other than 1 counts as hidden, so exactly one of the two buttons is on whatever a
    // defaults file held.
    set_flg(&tb_def_cur_on, on == 1);
    set_flg(&tb_def_cur_off, on != 1);
}

void end_grid_keyin()
{
    if (!panel_open())
        return;
    TKswin(core_def3, 0, &tb_def_in_haba);
    TKswin(core_def3, 0, &tb_def_in_takasa);
}

void send_edit(int slot, int id, ST_EDIT *e)
{
    // A slot without a window has no program to receive the message, so the request is dropped
    // without an error.
    if (!tb_window_id[slot])
        return;
    char buf[BM_EDIT_SIZE];
    pr_edit_pack(e, buf);
    pr_send(core1, tb_window_id[slot], id, buf, sizeof buf, NULL);
}

void def_buttons_off()
{
    for (int i = 0; i < DM_DEF_BUTTONS; i++)
        if (tb_def_button[i].flg)
            set_flg(&tb_def_button[i], 0);
}

/* The error panel over the default-settings panel. */
void error(const char *msg)
{
    // The main panel stands in as parent when the default-settings panel is not open, as can
    // happen when canvasedit asks for the defaults file.
    pr_error_message(core_def1 ? core_def1 : core1, root, (char *)msg);
}

/* Check a grid input: -1 refused (the message shown, the input active
   again), else its clamped value written back and applied. */
int grid_check(Ktcore *core, Ktinput *in)
{
    // pr_in_str_chk tells two refusals apart: a negative result gives the message about the form
    // of the input, 0 the one for an empty input.
    int r = pr_in_str_chk(0, in->buff);
    if (r <= 0) {
        error(r < 0 ? kBadForm : kEmpty);
        if (core)
            TKswin(core, 1, in);
        return -1;
    }
    set_spacing(in, atoi(in->buff));
    // The dots need both spacings, so the other input is read too. It may hold text that has not
    // been checked yet, which is why spacing_of is used rather than a bare atoi.
    pr_def_hougan_set(spacing_of(&tb_def_in_haba), spacing_of(&tb_def_in_takasa));
    show_samples();
    return 0;
}

/* The directory of the defaults file: the remembered one, else HOME and
   "/"; empty when neither is known. */
std::string def_directory()
{
    // A remembered directory is returned as it stands, with no slash added; dir_ok has put one on
    // in the dialog. Only the HOME case below adds its own.
    if (tb_def_dir[0])
        return tb_def_dir;
    const char *home = getenv("HOME");
    if (!home || !*home) {
        if (!home_reported) {
            printf("## HOME not found !! ##\n");
            fflush(stdout);
            home_reported = true;
        }
        return "";
    }
    std::string d = home;
    // The caller joins directory and name directly, so the slash must be there: /home/u becomes
    // /home/u/, while a HOME of / stays as it is.
    if (d.back() != '/')
        d += '/';
    return d;
}

/* The dialog's directory: an existing directory, "/" appended. */
bool dir_ok()
{
    // The empty test comes first and also protects the indexing by n - 1 below.
    if (buf_dir[0] == '\0' || pr_dir_check(buf_dir) != 0)
        return false;
    size_t n = strlen(buf_dir);
    // Slash and terminator both need room. With 124 characters they take bytes 124 and 125, the
    // last two; with 125 nothing is added.
    if (buf_dir[n - 1] != '/' && n + 1 < sizeof buf_dir) {
        buf_dir[n] = '/';
        buf_dir[n + 1] = '\0';
    }
    if (diag_open())
        TKdisplay(core_def4, 0, &tb_def_in_dir);
    // Fails when the slash did not fit above, so a directory that would run into the file name is
    // refused.
    return buf_dir[strlen(buf_dir) - 1] == '/';
}

void diag_close()
{
    if (diag_open())
        TKclose(core_def4);
    core_def4 = NULL;
    def4_win = 0;
}

/* Remember what the dialog names. */
void remember()
{
    snprintf(tb_def_file, sizeof tb_def_file, "%s", buf_file);
    snprintf(tb_def_dir, sizeof tb_def_dir, "%s", buf_dir);
}

/* Load or save from the dialog: the checks, then 54 or 56 to
   designfile.  0, or -1 with the file-name input active again. */
int diag_run(Ktcore *core)
{
    if (!diag_open())
        return -1;
    // Both inputs are switched off for the checks, and each refusal switches one on again so that
    // the user can correct it.
    TKswin(core_def4, 0, &tb_def_in_dir);
    TKswin(core_def4, 0, &tb_def_in_file);
    // A bad directory makes the path input active, unlike the later refusals, which go back to the
    // file name.
    if (!dir_ok()) {
        error(kBadPath);
        TKswin(core_def4, 1, &tb_def_in_dir);
        return -1;
    }
    pr_spcon(buf_file);
    char path[256];
    int r = dm_def_path(buf_file, sizeof buf_file, path);
    // dm_def_path may have added the .DEF suffix to buf_file, so the input is drawn again to show
    // the name really used.
    TKdisplay(core_def4, 0, &tb_def_in_file);
    const char *msg = NULL;
    // On failure the path is empty; testing r first keeps that empty path from being judged by its
    // length.
    if (r != 0 || pr_file_length_check(path))
        msg = kTooLong;
    else if (strchr(buf_file, '/') || pr_filename_chk(buf_file) != 0)
        msg = kBadName;
    if (msg) {
        error(msg);
        TKswin(core_def4, 1, &tb_def_in_file);
        return -1;
    }
    // Saving leaves the question of an existing or unwritable target to pr_fileopen_check. Its
    // non-zero result ends the attempt without a further message from here.
    if (fl_save_load == 1) {
        if (pr_fileopen_check(root, core ? core : core_def4, path) != 0) {
            TKswin(core_def4, 1, &tb_def_in_file);
            return -1;
        }
    } else {
        // Opened only as a test and closed at once, as designfile does the reading. Mode r+
        // creates nothing and needs the file to exist and be both readable and writable.
        FILE *fp = fopen(path, "r+");
        if (!fp) {
            error(kNotFound);
            TKswin(core_def4, 1, &tb_def_in_file);
            return -1;
        }
        fclose(fp);
    }
    char buf[256];
    pr_msg_buf_pack(path, buf, sizeof buf);
    // Sending does not wait for the outcome. The dialog stays open until pr_def_load_end or
    // pr_def_save_end is called with the answer.
    pr_send(core1, tb_window_id[BM_SLOT_DF], fl_save_load == 1 ? BM_DEF_SAVE : BM_DEF_LOAD, buf,
            sizeof buf, NULL);
    fl_default_set = 1;
    return 0;
}

/* "読込" (mode 0) and "保存" (1) released. */
int load_save(Ktcore *core, int mode)
{
    (void)core;
    // A default object is being edited, so the button has no effect until that ends.
    if (fl_def_flg)
        return 0;
    def_buttons_off();
    end_grid_keyin();
    std::string dir = def_directory();
    if (dir.empty() || dir.size() >= sizeof buf_dir) {
        error(kBadPath);
        return -1;
    }
    // Only a new dialog gets its mode, title and texts here; one already open keeps what the user
    // has typed.
    if (!diag_open()) {
        pr_window_center(root, &tb_def_diag);
        fl_save_load = mode;
        // The title has to be in place before TKopen, which is given this panel description.
        tb_def_diag.title = mode ? kSaveTitle : kLoadTitle;
        put(buf_file, sizeof buf_file, tb_def_file);
        snprintf(buf_dir, sizeof buf_dir, "%s", dir.c_str());
        core_def4 = panel_open() ? TKopen(root, core_def1->kit, &tb_def_diag) : NULL;
        if (!core_def4)
            return -1;
        def4_win = core_def4->kit;
        TKnotify(core_def4, KEXIT, (KTfunc)pr_def_diag_close);
    }
    TKentry(core_def4, KARRAY, tb_def_diag_tree);
    TKswin(core_def4, 1, &tb_def_in_dir);
    return 0;
}

/* Default editing ends: no request, every default-object button off. */
void def_end()
{
    // edit is cleared first because callers send it right afterwards: the end message is meant to
    // carry type 0 and mode 0.
    edit.type = 0;
    edit.mode = 0;
    fl_def_flg = 0;
    def_buttons_off();
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Paths                                                               */
/* ------------------------------------------------------------------ */

int dm_def_path(char *name, int name_size, char *path)
{
    // path must have room for 256 bytes. It is emptied first, so it holds an empty text on both
    // failures: -1 when no directory is known, -2 when the result is too long.
    path[0] = '\0';
    std::string dir = def_directory();
    if (dir.empty())
        return -1;
    std::string n = name ? name : "";
    if (n.empty())
        n = "BREVIX";
    // The suffix test is case-sensitive: grid becomes grid.DEF, grid.DEF stays, and grid.def
    // becomes grid.def.DEF.
    if (n.size() < 4 || n.compare(n.size() - 4, 4, ".DEF") != 0)
        n += ".DEF";
    // The completed name goes back to the caller only if it fits; otherwise name keeps its old
    // text while path still gets the suffix. A name_size of 0 leaves name alone.
    if (name && name_size > 0 && n.size() < (size_t)name_size)
        strcpy(name, n.c_str());
    std::string p = dir + n;
    // 255 characters is the most that fits with the terminator into the 256-byte buffers the
    // callers use.
    if (p.size() >= 256)
        return -2;
    strcpy(path, p.c_str());
    return 0;
}

void dm_def_reset(void)
{
    // The panel pointers below are dropped without closing anything, so this belongs at the start
    // of a run or after the panels have gone. bf_config and fl_cursor are not changed here.
    make_buttons();
    core_def1 = core_def2 = core_def3 = core_def4 = NULL;
    def1_win = def4_win = 0;
    snprintf(tb_def_file, sizeof tb_def_file, "BREVIX.DEF");
    tb_def_dir[0] = '\0';
    fl_save_load = fl_default_set = fl_def_flg = tb_def_sbar_bp = 0;
    tb_section_tate = {20, 7, TB_MAGENTA};
    tb_section_yoko = {20, 7, TB_MAGENTA};
    snprintf(sample_colour, sizeof sample_colour, "%s", TB_MAGENTA);
    for (Ktbutn &b : tb_def_button)
        b.flg = 0;
    home_reported = false;
}

/* ------------------------------------------------------------------ */
/* Opening and closing                                                 */
/* ------------------------------------------------------------------ */

/*
 * pr_def_set_open --
 *      Open the panel centred as a child of the main panel, with its
 *      viewport and scrolled content, filled from the grid settings.
 *      Results: 0, or -1 when a panel cannot be opened (none is left
 *      open).
 */
int pr_def_set_open(Ktcore *core)
{
    make_buttons();
    // A panel already open counts as success. Without the main panel there is no parent to open it
    // under, and that returns 0 too.
    if (panel_open() || !core1)
        return 0;
    (void)core;
    pr_window_center(root, &tb_def_panel);
    core_def1 = TKopen(root, core1->kit, &tb_def_panel);
    core_def2 = core_def1 ? TKopen(root, core_def1->kit, &tb_def_subp1) : NULL;
    // Moves the content up by the scrolled percentage of its height, the 50 rounding to the
    // nearest pixel: for 25 it is (25 * 1946 + 50) / 100 = 487. It must be set before the content
    // panel is opened with it.
    tb_def_subp2.wy = -((tb_def_sbar_bp * kContentH + 50) / 100);
    core_def3 = core_def2 ? TKopen(root, core_def2->kit, &tb_def_subp2) : NULL;
    // Each step needs the one before, so a null core_def3 stands for a failure at any of the
    // three.
    if (!core_def3) {
        if (core_def1)
            TKclose(core_def1);
        core_def1 = core_def2 = core_def3 = NULL;
        def1_win = 0;
        return -1;
    }
    def1_win = core_def1->kit;
    TKnotify(core_def1, KEXIT, (KTfunc)pr_def_set_close);

    /* the colour the samples have */
    snprintf(bf_config.color, sizeof bf_config.color, "%s", sample_colour);
    // c must point at this structure's own colour array, which is where the text was just written.
    bf_config.c = bf_config.color;
    // The flags are written directly, without set_flg, because the buttons are not entered yet and
    // there is nothing to redraw.
    for (int i = 0; i < 8; i++)
        tb_def_color_button[i].flg = strcmp(kGridColour[i], sample_colour) == 0;
    // The bar's handle shows the visible share of the content in percent: 294 * 100 / 1946 = 15.
    tb_def_sbar.bl = 294 * 100 / kContentH;
    tb_def_sbar.bp = tb_def_sbar_bp;
    set_spacing(&tb_def_in_haba, tb_section_tate.delta);
    set_spacing(&tb_def_in_takasa, tb_section_yoko.delta);
    tb_def_line_button.flg = bf_config.type == 0;
    tb_def_dot_button.flg = bf_config.type != 0;
    pr_def_hougan_set(bf_config.w, bf_config.h);
    tb_def_cur_on.flg = fl_cursor == 1;
    tb_def_cur_off.flg = fl_cursor != 1;

    TKentry(core_def1, KARRAY, tb_def_panel_tree);
    TKentry(core_def3, KARRAY, tb_def_content_tree);
    TKentry(core_def3, KARRAY, tb_def_button_tree);
    TKentry(core_def3, KARRAY, tb_def_colour_tree);
    // Comes after the trees: the square is entered by then, and the samples are drawn over its
    // white face.
    sample_kind(bf_config.type);
    return 0;
}

/*
 * pr_def_set_close --
 *      Close the panel (also its close request): a default object or
 *      another tool being selected ends (53 to canvasedit and propedit),
 *      the dialog and the three panels close, the menu button goes off.
 */
int pr_def_set_close(Ktcore *wcore)
{
    if (edit.type != 0) {
        def_end();
        ST_EDIT e = edit;
        send_edit(BM_SLOT_CE, BM_DEF_END, &e);
        send_edit(BM_SLOT_PE, BM_DEF_END, &e);
        edit.type = 0;
    }
    diag_close();
    // On the panel's own close request the toolkit does the closing, so TKclose is skipped here to
    // avoid closing twice. Called from elsewhere, this function has to do it.
    bool request = wcore && wcore == core_def1;
    if (!request && dm_alive(core_def1, def1_win))
        TKclose(core_def1);
    core_def1 = core_def2 = core_def3 = NULL;
    def1_win = 0;
    tb_default_button.flg = 0;
    dm_redraw(core1, &tb_default_button);
    /* a close request: the toolkit closes the panel on our 0 */
    return 0;
}

/* ------------------------------------------------------------------ */
/* Default objects                                                     */
/* ------------------------------------------------------------------ */

int pr_def_button_on(Ktcore *core, Ktbutn *button, int event)
{
    if (event != 4 || !button)
        return 0;
    // While fl_error is set the press goes to dm_refuse, and neither the flags nor edit change.
    if (fl_error != 0) {
        dm_refuse(core, button);
        return 0;
    }
    end_grid_keyin();
    fl_def_flg = 1;
    // Only one default object can be selected, so the rest of the tree is switched off.
    pr_other_button_off(core, (Ktbutn **)tb_def_button_tree, button);
    int id = (int)button->bid;
    // Undoes the packing from make_buttons: 0x105 gives type 5 and mode 1. The request stays in
    // edit, so pr_def_objmsg_recv can send it again when canvasedit asks.
    edit.type = id & 0xFF;
    edit.mode = (id >> 8) & 0xFF;
    send_edit(BM_SLOT_PE, BM_DEF_EDIT, &edit);
    send_edit(BM_SLOT_CE, BM_DEF_EDIT, &edit);
    return 0;
}

int pr_def_button_off(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    if (event != 4 || !button)
        return 0;
    fl_def_flg = 0;
    ST_EDIT e;
    memset(&e, 0, sizeof e);
    send_edit(BM_SLOT_PE, BM_DEF_END, &e);
    send_edit(BM_SLOT_CE, BM_DEF_END, &e);
    return 0;
}

/* Message 53 from propedit: default editing has ended. */
int pr_def_endmsg_recv(Ktcore *core)
{
    (void)core;
    // def_end has to run before the send, as it clears the type and mode that go out. Only
    // canvasedit is told, since propedit sent the message that led here.
    def_end();
    send_edit(BM_SLOT_CE, BM_DEF_END, &edit);
    return 0;
}

/* Message 52 from canvasedit: the current request. */
int pr_def_objmsg_recv(Ktcore *core)
{
    (void)core;
    send_edit(BM_SLOT_CE, BM_DEF_RECORD, &edit);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Grid                                                                */
/* ------------------------------------------------------------------ */

/*
 * pr_def_hougan_set --
 *      The dot sample for spacings w and h: a dot (a graph point that ends
 *      its run) at every multiple of the spacings within the sample's 126
 *      pixels; the sample's count is the number of dots.
 */
void pr_def_hougan_set(int w, int h)
{
    w = clamp(w);
    h = clamp(h);
    // The frame is taken off both sides: 130 - 2 * 2 = 126.
    int inner = tb_def_rect1.w - 2 * tb_def_rect1.wh;
    int n = 0;
    for (int y = 0; y < inner; y += h)
        for (int x = 0; x < inner; x += w) {
            // Keeps the writes inside the array. At spacing 1 the square needs 126 * 126 = 15876
            // points, well under the 33800 there are; a larger sample square would have to be
            // checked against this.
            if (n >= (int)(sizeof hougan_pt / sizeof hougan_pt[0]))
                break;
            hougan_pt[n].x = (short)(kSampleX + x);
            hougan_pt[n].y = (short)(kSampleY + y);
            // The value 2 ends the run at this point, which makes it a dot of its own instead of a
            // corner in a line.
            hougan_pt[n].flg = 2;
            n++;
        }
    // With both spacings 20, offsets 0 to 120 give 7 columns and 7 rows, so the count is 49.
    tb_def_hougan.pc = n;
}

int pr_def_keyin_end(Ktcore *core, Ktinput *input, int key)
{
    (void)key;
    if (!input)
        return 0;
    return grid_check(core, input);
}

namespace {
int grid_sbar(Ktinput *in, int bp)
{
    // Turns the bar's position back into a spacing, the reverse of set_spacing. Only the inputs
    // and samples change; the grid records wait for the confirm button.
    set_spacing(in, bp + 1);
    pr_def_hougan_set(spacing_of(&tb_def_in_haba), spacing_of(&tb_def_in_takasa));
    show_samples();
    return 0;
}
}  // namespace

int pr_def_hougan_haba_sbar(Ktcore *core, int bp, Ktsbar *sbar)
{
    (void)core;
    (void)sbar;
    return grid_sbar(&tb_def_in_haba, bp);
}

int pr_def_hougan_takasa_sbar(Ktcore *core, int bp, Ktsbar *sbar)
{
    (void)core;
    (void)sbar;
    return grid_sbar(&tb_def_in_takasa, bp);
}

/* The kind pair: the one switched on chooses; switching the chosen one
   off turns it on again. */
int pr_def_button_hougan_line(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    if (event == 4 && button) {
        // sample_kind sets both flags of the pair afresh, so it does not matter whether this press
        // switched the button on or off.
        sample_kind(0);
        // Must follow sample_kind: redrawing the square removes what the samples just taken out
        // have left on the screen.
        show_samples();
    }
    return 0;
}

int pr_def_button_hougan_dot(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    if (event == 4 && button) {
        sample_kind(1);
        show_samples();
    }
    return 0;
}

int pr_def_section_color_butn_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    if (event == 4 && button) {
        set_colour((const char *)button->bid);
        show_samples();
    }
    return 0;
}

int pr_def_section_color_butn_off(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    // A press on the chosen colour would switch it off; it is lit again so that the row keeps a
    // choice.
    if (event == 4 && button)
        set_flg(button, 1);
    return 0;
}

/* "取消": the samples, inputs and bars return to the grid records. */
int pr_def_hougan_torikeshi_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    (void)button;
    if (event != 5)
        return 0;
    end_grid_keyin();
    set_spacing(&tb_def_in_haba, tb_section_tate.delta);
    set_spacing(&tb_def_in_takasa, tb_section_yoko.delta);
    // bf_config still holds the confirmed colour and kind, because trying out others changes only
    // sample_colour and the button flags.
    set_colour(bf_config.color);
    sample_kind(bf_config.type);
    pr_def_hougan_set(spacing_of(&tb_def_in_haba), spacing_of(&tb_def_in_takasa));
    show_samples();
    return 0;
}

/* "確定": both inputs checked, the grid records and bf_config take them,
   canvasedit gets 50. */
int pr_def_hougan_kakutei_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    (void)button;
    if (event != 5)
        return 0;
    end_grid_keyin();
    // Both checks pass before any record is written, so a refusal leaves the confirmed grid as it
    // was. The height is checked first, and if it is refused the width is not looked at.
    if (grid_check(core_def3, &tb_def_in_takasa) != 0 ||
        grid_check(core_def3, &tb_def_in_haba) != 0)
        return -1;
    int w = spacing_of(&tb_def_in_haba), h = spacing_of(&tb_def_in_takasa);
    tb_section_tate.delta = w;
    tb_section_tate.lc = kSampleLen / w + 1;
    tb_section_yoko.delta = h;
    tb_section_yoko.lc = kSampleLen / h + 1;
    // The kind being tried is held only in the button pair, so it is read from there.
    bf_config.type = tb_def_dot_button.flg ? 1 : 0;
    bf_config.x = bf_config.y = 0;
    bf_config.w = w;
    bf_config.h = h;
    snprintf(bf_config.color, sizeof bf_config.color, "%s", sample_colour);
    bf_config.c = bf_config.color;
    // The records are already updated at this point, so the new grid is kept even if canvasedit
    // has no window to send it to.
    if (tb_window_id[BM_SLOT_CE]) {
        char buf[BM_CONFIG_SIZE];
        pr_config_pack(&bf_config, buf);
        pr_send(core1, tb_window_id[BM_SLOT_CE], BM_CONFIG, buf, sizeof buf, NULL);
    }
    return 0;
}

/* The cursor pair: "表示" 1, "非表示" 0, to canvasedit with 33. */
namespace {
int cursor_choose(Ktbutn *button, int on)
{
    // The flag is off after a press on the button that was already chosen. It is lit again and
    // nothing is sent, as the setting has not changed.
    if (!button->flg) {
        set_flg(button, 1);
        return 0;
    }
    fl_cursor = on;
    // Takes effect at once, without the confirm button. Storing it in bf_config as well makes a
    // later grid message carry the same cursor setting.
    bf_config.info = on;
    cursor_pair(on);
    dm_send_int(core1, BM_SLOT_CE, BM_CURSOR_POS, on);
    return 0;
}
}  // namespace

int pr_def_button_cur_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    return event == 4 && button ? cursor_choose(button, 1) : 0;
}

int pr_def_button_cur_off(Ktcore *core, Ktbutn *button, int event)
{
    (void)core;
    return event == 4 && button ? cursor_choose(button, 0) : 0;
}

/* The content scrolled to p (0 to 100). */
int pr_def_sbar(Ktcore *core, int bp, Ktsbar *sbar)
{
    (void)core;
    (void)sbar;
    // Kept before the test, so the position is used at the next opening even if there is no panel
    // to move now.
    tb_def_sbar_bp = bp;
    if (!panel_open())
        return 0;
    Ktpanel p = tb_def_subp2;
    // The same rounding as in pr_def_set_open; the two have to agree, or the content would jump
    // when the panel is reopened.
    p.wy = -((bp * kContentH + 50) / 100);
    tb_def_subp2.wy = p.wy;
    TKchgpanel(core_def3, &p);
    return 0;
}

/*
 * pr_def_config_set --
 *      Message 85: grid settings from the defaults file.  Spacings are
 *      clamped to 1 to 100; the records, samples, bars, inputs, colour
 *      row and cursor pair follow, whether or not the panel is open.
 */
int pr_def_config_set(ST_CONFIG *c)
{
    // This message can arrive before the panel was ever opened. Building the buttons later would
    // wipe the colour flags that set_colour sets below.
    make_buttons();
    bf_config = *c;
    // Done before the divisions below: a spacing of 0 in the file becomes 1.
    bf_config.w = clamp(c->w);
    bf_config.h = clamp(c->h);
    // The colour comes from a message and may fill the whole array, so an end is forced before it
    // is used as text.
    bf_config.color[sizeof bf_config.color - 1] = '\0';
    // The structure copy above also took over the sender's pointer; it has to be turned to our own
    // array, or it would depend on how long *c lasts.
    bf_config.c = bf_config.color;
    int w = bf_config.w, h = bf_config.h;
    tb_section_tate.delta = w;
    tb_section_tate.lc = kSampleLen / w + 1;
    tb_section_yoko.delta = h;
    tb_section_yoko.lc = kSampleLen / h + 1;
    set_spacing(&tb_def_in_haba, w);
    set_spacing(&tb_def_in_takasa, h);
    set_colour(bf_config.color);
    fl_cursor = bf_config.info;
    cursor_pair(fl_cursor);
    pr_def_hougan_set(w, h);
    show_samples();
    return 0;
}

/* ------------------------------------------------------------------ */
/* The defaults file                                                   */
/* ------------------------------------------------------------------ */

int pr_def_panel_load_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)button;
    return event == 5 ? load_save(core, 0) : 0;
}

int pr_def_panel_save_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)button;
    return event == 5 ? load_save(core, 1) : 0;
}

int pr_def_diag_dirin_start(Ktcore *core, Ktinput *input)
{
    (void)core;
    (void)input;
    return 0;
}

int pr_def_diag_dirin_end(Ktcore *core, Ktinput *input, int key)
{
    (void)input;
    (void)key;
    if (!dir_ok()) {
        error(kBadPath);
        TKswin(core, 1, &tb_def_in_dir);
        return -1;
    }
    // With the directory accepted, the keyboard goes on to the file name.
    TKswin(core, 1, &tb_def_in_file);
    return 0;
}

int pr_def_diag_keyin_start(Ktcore *core, Ktinput *input)
{
    (void)input;
    // Checked again when the file name is begun, so a bad directory is caught even if the user
    // came here without finishing the path input.
    if (!dir_ok()) {
        error(kBadPath);
        TKswin(core, 1, &tb_def_in_dir);
        return -1;
    }
    return 0;
}

int pr_def_diag_keyin_end(Ktcore *core, Ktinput *input, int key)
{
    (void)input;
    (void)key;
    // Finishing the file name starts the load or save, just as the run button does.
    return diag_run(core);
}

int pr_def_diag_jikkou_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)button;
    return event == 5 ? diag_run(core) : 0;
}

int pr_def_diag_torikeshi_on(Ktcore *core, Ktbutn *button, int event)
{
    (void)button;
    if (event != 5 || !diag_open())
        return 0;
    // Cancelling puts the remembered name and directory back and leaves the dialog open; unsaved
    // typing is lost.
    put(buf_file, sizeof buf_file, tb_def_file);
    std::string dir = def_directory();
    snprintf(buf_dir, sizeof buf_dir, "%s", dir.c_str());
    TKdisplay(core_def4, 0, &tb_def_in_file);
    TKdisplay(core_def4, 0, &tb_def_in_dir);
    TKswin(core ? core : core_def4, 1, &tb_def_in_dir);
    return 0;
}

int pr_def_diag_close(Ktcore *core)
{
    (void)core;
    /* the toolkit closes the dialog on our 0 */
    core_def4 = NULL;
    // Only the references are dropped. Calling diag_close here would close the dialog a second
    // time.
    def4_win = 0;
    return 0;
}

/* Message 55: the result of a load. */
int pr_def_load_end(Ktcore *core, int *data)
{
    (void)core;
    // A load asked for by canvasedit has no dialog, so its result needs nothing done here.
    if (!diag_open())
        return 0;
    if (data && *data != 0) {
        error(kNotFoundNl);
        // After a failure the dialog stays open on the file name, and neither name nor directory
        // is remembered.
        TKswin(core_def4, 1, &tb_def_in_file);
        return 0;
    }
    remember();
    diag_close();
    if (panel_open())
        TKdisplay(core_def3, 2, NULL);
    return 0;
}

/* Message 58: the defaults file was written (or could not be). */
int pr_def_save_end(Ktcore *core)
{
    (void)core;
    // The dialog's buffers are worth remembering only while it is open; if the user has closed it
    // meanwhile, the earlier name stays.
    if (diag_open())
        remember();
    diag_close();
    return 0;
}

/* Message 54 from canvasedit: the defaults file, once per run. */
int pr_def_load_req(Ktcore *core)
{
    (void)core;
    if (fl_default_set == 1)
        return 0;
    char name[256];
    snprintf(name, sizeof name, "%s", tb_def_file);
    char path[256];
    // A copy of the name is passed, and the size 0 stops dm_def_path from writing the suffix back.
    int r = dm_def_path(name, 0, path);
    // Only the over-long path gets an error panel; for an unknown directory def_directory has its
    // own printed message.
    if (r == -2)
        error(kTooLong);
    if (r != 0)
        return -1;
    char buf[256];
    pr_msg_buf_pack(path, buf, sizeof buf);
    pr_send(core1, tb_window_id[BM_SLOT_DF], BM_DEF_LOAD, buf, sizeof buf, NULL);
    // Set only after the request has gone out, so a failure above leaves a later request free to
    // try again.
    fl_default_set = 1;
    return 0;
}
