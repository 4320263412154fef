/*
 * vocab.cpp - the vocabulary of design text files.
 *
 * The type words, the colour names, the enumeration tables and, for every
 * kind, the one keyword table in written order that the reader and the
 * block writers walk.  The named keyword tables (tb_guiinf, tb_window,
 * tb_conf ...) are built from these once, as (keyword, number) views.
 */
#include "designfile.h"

#include <cstring>
#include <vector>

// Ties each keyword of a design block to a value form, an optional enumeration table and a byte
// offset in DF_WORK, so that code walking the tables needs no knowledge of single blocks. The rows
// of a block form one array, tb_df_kinds gathers the arrays with their type code and record, and
// pr_df_kind finds an entry by code. During static initialization the object views flattens the
// arrays into the older (keyword, number) lists and sets the tb_ pointers to them; all else is
// constant data. S drops the const of a literal, so the strings must never be written to.
#define S(x) (char *)(x)

/* ------------------------------------------------------------------ */
/* Type words                                                          */
/* ------------------------------------------------------------------ */

ST_DEFINE tb_obj_def[] = {
    {S("CONFIG"), -2}, {S("GROUP"), -3}, {S("WINDOW"), 0}, {S("KPROC"), 0},
    {S("KWORK"), 0}, {S("KSDLG"), 0}, {S("KADLG"), 0}, {S("KDIAG"), 0}, {S("KONOP"), 0},
    {S("KOTEXT"), 1}, {S("KORTEXT"), 2}, {S("KOLINE"), 3}, {S("KOKEI"), 4},
    {S("KORECT"), 5}, {S("KOARC"), 6}, {S("KOPOLY"), 7}, {S("KOIMAG"), 8},
    {S("KOBARC"), 9}, {S("KOBOXC"), 10}, {S("KOBUTN"), 11}, {S("KOINPUT"), 12},
    {S("KOSBAR"), 13}, {S("KOPOIT"), 14}, {S("KOMOVE"), 15}, {S("KOMENU"), 16},
    {S("KOBARG"), 17}, {S("KOITEXT"), 18}, {S("KORAST"), 19}, {S("KOCOMB"), 20},
    {S("KOTABLE"), 21}, {S("KOIDATA"), 22}, {S("KOSTEXT"), 23}, {S("KONTEXT"), 24},
    {S("KONMENU"), 25}, {S("KOCANV"), 26}, {S("KOOMENU"), 27}, {S("KODATA2"), 28},
    {S("KOLIST"), 29}, {S("KOOSBAR"), 30}, {S("KOTABLE2"), 31}, {S("KODATA3"), 32},
    {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0},
    {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0}, {S(""), 0},
    {S(""), 0}, {S(""), 0},
    {S("KOMPANE"), 49}, {S("KONRECT"), 50}, {S("KONARC"), 51}, {S("KONPOLY"), 52},
    {NULL, 0},
};

/* ------------------------------------------------------------------ */
/* Colours                                                             */
/* ------------------------------------------------------------------ */

ST_DEFINE2 tb_color_def[] = {
    {S("BLACK"), S("#000000000")}, {S("WHITE"), S("#255255255")},
    {S("DGRAY"), S("#084084084")}, {S("LGRAY"), S("#168168168")},
    {S("GRAY"), S("#192192192")}, {S("RED"), S("#255000000")},
    {S("GREEN"), S("#035147035")}, {S("BLUE"), S("#000000255")},
    {S("YELLOW"), S("#255255000")}, {S("CYAN"), S("#000255255")},
    {S("MAGENTA"), S("#255000255")}, {S("PINK"), S("#216191216")},
    {S("PGREEN"), S("#143188143")}, {S("LBLUE"), S("#191216216")},
    {S("WHEAT"), S("#216216191")}, {S("BACK"), S("back")}, {S("KBACK"), S("back")},
    {S("KBLACK"), S("#000000000")}, {S("KWHITE"), S("#255255255")},
    {S("KDGRAY"), S("#084084084")}, {S("KLGRAY"), S("#168168168")},
    {S("KGRAY"), S("#192192192")}, {NULL, NULL},
};

/* ------------------------------------------------------------------ */
/* Enumerations                                                        */
/* ------------------------------------------------------------------ */

ST_DEFINE tb_font_def[] = {
    {S("KFIMF"), -2}, {S("KFIMD"), -1}, {S("SKANA"), 0}, {S("SKANJI"), 1}, {S("MKANA"), 2},
    {S("MKANJI"), 3}, {S("LKANA"), 4}, {S("LKANJI"), 5}, {S("KANA"), 0}, {S("KANJI"), 1},
    {S("KFKANA"), 0}, {S("KFKANJI"), 1}, {NULL, 0},
};
// The value 1 has two names. pr_define_get stops at the first row that matches, so 1 comes out as
// KSDLG and KDIAG is never produced; changing the order of these two rows changes what is written.
ST_DEFINE tb_window_mode_def[] = {
    {S("KPROC"), 0}, {S("KSDLG"), 1}, {S("KADLG"), 2}, {S("KDIAG"), 1}, {S("KSUBP"), 3},
    {S("KWORK"), 4}, {S("KOTHER"), -2}, {NULL, 0},
};
// Any number other than 0 and 1 has no name here, so pr_define_get gives it in decimal: 2 becomes
// "2".
ST_DEFINE tb_onoff_def[] = {{S("ON"), 1}, {S("OFF"), 0}, {NULL, 0}};
// The numbers are those of the X cursor font. Shapes have even numbers because the odd glyph after
// each one is its mask. XC_num_glyphs, 154, is the size of the font and not a shape, but it has a
// row so that the value has a name.
ST_DEFINE tb_cursor_def[] = {
    {S("XC_num_glyphs"), 154}, {S("XC_X_cursor"), 0}, {S("XC_arrow"), 2},
    {S("XC_based_arrow_down"), 4}, {S("XC_based_arrow_up"), 6}, {S("XC_boat"), 8},
    {S("XC_bogosity"), 10}, {S("XC_bottom_left_corner"), 12},
    {S("XC_bottom_right_corner"), 14}, {S("XC_bottom_side"), 16}, {S("XC_bottom_tee"), 18},
    {S("XC_box_spiral"), 20}, {S("XC_center_ptr"), 22}, {S("XC_circle"), 24},
    {S("XC_clock"), 26}, {S("XC_coffee_mug"), 28}, {S("XC_cross"), 30},
    {S("XC_cross_reverse"), 32}, {S("XC_crosshair"), 34}, {S("XC_diamond_cross"), 36},
    {S("XC_dot"), 38}, {S("XC_dotbox"), 40}, {S("XC_double_arrow"), 42},
    {S("XC_draft_large"), 44}, {S("XC_draft_small"), 46}, {S("XC_draped_box"), 48},
    {S("XC_exchange"), 50}, {S("XC_fleur"), 52}, {S("XC_gobbler"), 54}, {S("XC_gumby"), 56},
    {S("XC_hand1"), 58}, {S("XC_hand2"), 60}, {S("XC_heart"), 62}, {S("XC_icon"), 64},
    {S("XC_iron_cross"), 66}, {S("XC_left_ptr"), 68}, {S("XC_left_side"), 70},
    {S("XC_left_tee"), 72}, {S("XC_leftbutton"), 74}, {S("XC_ll_angle"), 76},
    {S("XC_lr_angle"), 78}, {S("XC_man"), 80}, {S("XC_middlebutton"), 82},
    {S("XC_mouse"), 84}, {S("XC_pencil"), 86}, {S("XC_pirate"), 88}, {S("XC_plus"), 90},
    {S("XC_question_arrow"), 92}, {S("XC_right_ptr"), 94}, {S("XC_right_side"), 96},
    {S("XC_right_tee"), 98}, {S("XC_rightbutton"), 100}, {S("XC_rtl_logo"), 102},
    {S("XC_sailboat"), 104}, {S("XC_sb_down_arrow"), 106}, {S("XC_sb_h_double_arrow"), 108},
    {S("XC_sb_left_arrow"), 110}, {S("XC_sb_right_arrow"), 112}, {S("XC_sb_up_arrow"), 114},
    {S("XC_sb_v_double_arrow"), 116}, {S("XC_shuttle"), 118}, {S("XC_sizing"), 120},
    {S("XC_spider"), 122}, {S("XC_spraycan"), 124}, {S("XC_star"), 126},
    {S("XC_target"), 128}, {S("XC_tcross"), 130}, {S("XC_top_left_arrow"), 132},
    {S("XC_top_left_corner"), 134}, {S("XC_top_right_corner"), 136}, {S("XC_top_side"), 138},
    {S("XC_top_tee"), 140}, {S("XC_trek"), 142}, {S("XC_ul_angle"), 144},
    {S("XC_umbrella"), 146}, {S("XC_ur_angle"), 148}, {S("XC_watch"), 150},
    {S("XC_xterm"), 152}, {NULL, 0},
};
// The X raster operations, where the row position equals the code. All sixteen values of the
// four-bit code are named, so a valid function never falls back to decimal; 3 gives GXcopy and 6
// gives GXxor.
ST_DEFINE tb_function_def[] = {
    {S("GXclear"), 0}, {S("GXand"), 1}, {S("GXandReverse"), 2}, {S("GXcopy"), 3},
    {S("GXandInverted"), 4}, {S("GXnoop"), 5}, {S("GXxor"), 6}, {S("GXor"), 7},
    {S("GXnor"), 8}, {S("GXequiv"), 9}, {S("GXinvert"), 10}, {S("GXorReverse"), 11},
    {S("GXcopyInverted"), 12}, {S("GXorInverted"), 13}, {S("GXnand"), 14}, {S("GXset"), 15},
    {NULL, 0},
};
ST_DEFINE tb_text_mode_def[] = {
    {S("KTOR"), 0}, {S("KTSET"), 1}, {S("KTREV"), 2}, {S("KTANG"), 3}, {NULL, 0}};
ST_DEFINE tb_line_mode_def[] = {{S("KLMODE"), 0}, {S("KLSING"), 1}, {S("KLGRPH"), 2}, {NULL, 0}};
ST_DEFINE tb_line_type_def[] = {{S("KLORG"), 0}, {S("KLPRV"), 1}, {NULL, 0}};
ST_DEFINE tb_kei_mode_def[] = {
    {S("KKYOKO"), 0}, {S("KKTATE"), 1}, {S("KKYOKOV"), 2}, {S("KKTATEV"), 3}, {NULL, 0}};
ST_DEFINE tb_rect_mode_def[] = {
    {S("KRBAR"), 0}, {S("KRWAK"), 1}, {S("KRBOX"), 2}, {S("KRFLW"), 3}, {S("KRUPB"), 4},
    {S("KRDWB"), 5}, {NULL, 0}};
ST_DEFINE tb_arc_mode_def[] = {{S("KAPNT"), 0}, {S("KAWAK"), 1}, {S("KACMB"), 2}, {NULL, 0}};
ST_DEFINE tb_arc_type_def[] = {{S("KCHOR"), 0}, {S("KSLIC"), 1}, {NULL, 0}};
ST_DEFINE tb_poly_mode_def[] = {{S("KPPNT"), 0}, {S("KPWAK"), 1}, {S("KPCMB"), 2}, {NULL, 0}};
ST_DEFINE tb_imag_mode_def[] = {{S("KIFIL"), 0}, {S("KIDAT"), 1}, {NULL, 0}};
// pr_define_get compares whole numbers and doesn't take bits apart, so each combination with KBBT
// needs a row of its own. KBBT adds 16: 16 + 1 is 17, "KBBT|KBYOKO". KBTATE is 0, so a plain 16 is
// already "KBBT|KBTATE".
ST_DEFINE tb_sbar_mode_def[] = {
    {S("KBTATE"), 0}, {S("KBYOKO"), 1}, {S("KBTATE2"), 2}, {S("KBYOKO2"), 3},
    {S("KBBT|KBTATE"), 16}, {S("KBBT|KBYOKO"), 17}, {S("KBBT|KBTATE2"), 18},
    {S("KBBT|KBYOKO2"), 19}, {NULL, 0}};
ST_DEFINE tb_button_mode_def[] = {{S("KBMOM"), 0}, {S("KBALT"), 1}, {NULL, 0}};
ST_DEFINE tb_input_mode_def[] = {{S("KINOM"), 0}, {S("KIWAK"), 1}, {NULL, 0}};
ST_DEFINE tb_itext_mode_def[] = {{S("KINOM"), 0}, {S("KIWAK"), 1}, {S("KIKEI"), 2}, {NULL, 0}};
ST_DEFINE tb_boxc_mode_def[] = {{S("KCBOX"), 0}, {S("KCREC"), 1}, {S("KCARC"), 2}, {NULL, 0}};
ST_DEFINE tb_rast_mode_def[] = {{S("KRNORM"), 0}, {S("KRSBAR"), 1}, {NULL, 0}};
ST_DEFINE tb_canv_mode_def[] = {{S("KCNORM"), 0}, {S("KCSBAR"), 1}, {NULL, 0}};
// Combined masks are rows of their own because the lookup is by equality: 0x100 + 0x400 is 0x500,
// "Button1Mask|Button3Mask", while all three together, 0x700, have the single name Button123Mask.
// Zero has two names, and the first, "0", is the one pr_define_get returns.
ST_DEFINE tb_mask_def[] = {
    {S("0"), 0}, {S("NULL"), 0}, {S("Button1Mask"), 0x100}, {S("Button2Mask"), 0x200},
    {S("Button3Mask"), 0x400}, {S("Button1Mask|Button2Mask"), 0x300},
    {S("Button1Mask|Button3Mask"), 0x500}, {S("Button2Mask|Button3Mask"), 0x600},
    {S("Button123Mask"), 0x700}, {NULL, 0}};
// The middle position is 0 and the left one 1, so the numbers don't follow the row order. Take the
// value from the row, not from its index.
ST_DEFINE tb_table_posi_def[] = {{S("KPL"), 1}, {S("KPM"), 0}, {S("KPR"), 2}, {NULL, 0}};
ST_DEFINE tb_table_dset_def[] = {{S("KIDDSP"), 0}, {S("KIDIN"), 1}, {S("KIDEXP"), 256}, {NULL, 0}};
// The numbers are the types that pr_data_value_get switches on: 0 to 2 and 15 to 17 are 32-bit
// integers, 3 to 5 float, 6 to 8 text, 9 to 11 and 18 to 20 16-bit integers, 12 to 14 double. A
// new type needs a row here and a case there. pr_data2_type_get looks up only the low four bits,
// so it can reach no more than rows 0 to 15.
ST_DEFINE tb_table_dat_def[] = {
    {S("KDDEC"), 0}, {S("KDHEX"), 1}, {S("KDOCT"), 2}, {S("KDFLOAT"), 3}, {S("KDEXP"), 4},
    {S("KDGFORM"), 5}, {S("KDNUM"), 6}, {S("KDANK"), 7}, {S("KDTXT"), 8}, {S("KDSDEC"), 9},
    {S("KDSHEX"), 10}, {S("KDSOCT"), 11}, {S("KDDOUBL"), 12}, {S("KDDEXP"), 13},
    {S("KDDGFRM"), 14}, {S("KDUDEC"), 15}, {S("KDUHEX"), 16}, {S("KDUOCT"), 17},
    {S("KDUSDEC"), 18}, {S("KDUSHEX"), 19}, {S("KDUSOCT"), 20}, {NULL, 0}};
// Each row is a base (KIOFF 0, KION 1, KIDEXP 256) plus at most one of KIDINL 2, KIDINR 4, KIDINU
// 8 and KIDIND 16. KIDEXP with KIDINR is 256 + 4 = 260. Two directions at once have no row: 1 + 2
// + 4 = 7 comes out of pr_define_get as "7".
ST_DEFINE tb_idata_mode_def[] = {
    {S("KION"), 1}, {S("KION|KIDINL"), 3}, {S("KION|KIDINR"), 5}, {S("KION|KIDINU"), 9},
    {S("KION|KIDIND"), 17}, {S("KIOFF"), 0}, {S("KIOFF|KIDINL"), 2}, {S("KIOFF|KIDINR"), 4},
    {S("KIOFF|KIDINU"), 8}, {S("KIOFF|KIDIND"), 16}, {S("KIDEXP"), 256},
    {S("KIDEXP|KIDINL"), 258}, {S("KIDEXP|KIDINR"), 260}, {S("KIDEXP|KIDINU"), 264},
    {S("KIDEXP|KIDIND"), 272}, {NULL, 0}};
// All 32 sums of KION 1, KITW 2, KITK 4, KITVS 16 and KITHS 32 are spelled out, since the lookup
// needs an equal number. 37 = 1 + 32 + 4 gives "KION|KITHS|KITK". Names are joined in the order
// KITVS, KITHS, KITW, KITK, whatever their bit order. A value with bit 8 set has no row and comes
// out in decimal.
ST_DEFINE tb_ntext_mode_def[] = {
    {S("KIOFF"), 0}, {S("KIOFF|KITW"), 2}, {S("KIOFF|KITK"), 4}, {S("KIOFF|KITW|KITK"), 6},
    {S("KIOFF|KITVS"), 16}, {S("KIOFF|KITVS|KITW"), 18}, {S("KIOFF|KITVS|KITK"), 20},
    {S("KIOFF|KITVS|KITW|KITK"), 22}, {S("KIOFF|KITHS"), 32}, {S("KIOFF|KITHS|KITW"), 34},
    {S("KIOFF|KITHS|KITK"), 36}, {S("KIOFF|KITHS|KITW|KITK"), 38},
    {S("KIOFF|KITVS|KITHS"), 48}, {S("KIOFF|KITVS|KITHS|KITW"), 50},
    {S("KIOFF|KITVS|KITHS|KITK"), 52}, {S("KIOFF|KITVS|KITHS|KITW|KITK"), 54},
    {S("KION"), 1}, {S("KION|KITW"), 3}, {S("KION|KITK"), 5}, {S("KION|KITW|KITK"), 7},
    {S("KION|KITVS"), 17}, {S("KION|KITVS|KITW"), 19}, {S("KION|KITVS|KITK"), 21},
    {S("KION|KITVS|KITW|KITK"), 23}, {S("KION|KITHS"), 33}, {S("KION|KITHS|KITW"), 35},
    {S("KION|KITHS|KITK"), 37}, {S("KION|KITHS|KITW|KITK"), 39}, {S("KION|KITVS|KITHS"), 49},
    {S("KION|KITVS|KITHS|KITW"), 51}, {S("KION|KITVS|KITHS|KITK"), 53},
    {S("KION|KITVS|KITHS|KITW|KITK"), 55}, {NULL, 0}};
ST_DEFINE tb_keyin_mode_def[] = {{S("KIOFF"), 0}, {S("KION"), 1}, {NULL, 0}};
// The modes sit in the top four bits, clear of the flags of tb_data2_type_def and of the low four
// bits that hold a numeric type. KDTS must stay the first row: pr_data2_type_get takes the name of
// the numeric mode from row 0 without a search.
ST_DEFINE tb_data2_mode_def[] = {
    {S("KDTS"), 0}, {S("KDTM"), 0x10000000}, {S("KDTT1"), 0x30000000},
    {S("KDTT2"), 0x40000000}, {NULL, 0}};
// Single bits, tested one at a time, unlike the tables of whole values. pr_data2_type_get appends
// the names in row order: 0x10000030 gives KDTM for the top bits, then 0x10 and 0x20 match, so the
// result is "KDTM|KNANK|KNTXT". A new flag must stay between the low four and the top four bits.
ST_DEFINE tb_data2_type_def[] = {
    {S("KNANK"), 0x10}, {S("KNTXT"), 0x20}, {S("KNLAZ"), 0x40}, {S("KNSAZ"), 0x80},
    {S("KNKANA"), 0x100}, {S("KNTOK"), 0x200}, {S("KNSUU"), 0x400}, {S("KNSPA"), 0x800},
    {S("KNPLU"), 0x1000}, {S("KNMIN"), 0x2000}, {S("KNPER"), 0x4000}, {S("KNSLA"), 0x8000},
    {S("KNAST"), 0x10000}, {S("KNEQU"), 0x20000}, {NULL, 0}};
ST_DEFINE tb_data2_attr_def[] = {{S("KDNREV"), 0}, {S("KDREV"), 1}, {NULL, 0}};
ST_DEFINE tb_data2_zero_def[] = {
    {S("KDZN"), 0}, {S("KDZ9"), 1}, {S("KDZZ"), 2}, {S("KDZP"), 3}, {NULL, 0}};
ST_DEFINE tb_key_mode_def[] = {{S("KFINS"), 0}, {S("KFOVR"), 1}, {S("KFNO"), 2}, {NULL, 0}};
// Single bits again, joined by pr_list_mode_get in row order: 19 = 1 + 2 + 16 gives "KLK|KLW|KLF".
// Bit 8 has no row, and a bit without a row adds nothing to the text.
ST_DEFINE tb_list_mode_def[] = {
    {S("KLK"), 1}, {S("KLW"), 2}, {S("KLS"), 4}, {S("KLF"), 16}, {NULL, 0}};
ST_DEFINE tb_list_ds_def[] = {
    {S("KLSN"), 0}, {S("KLSR"), 1}, {S("KLSP"), 2}, {S("KLSB"), 3}, {S("KLSW"), 4},
    {S("KLSK"), 5}, {S("KLSH"), 6}, {NULL, 0}};
ST_DEFINE tb_table2_next_def[] = {{S("KTBORG"), 1}, {S("KTBPRV"), 2}, {S("KTBDEF"), 0}, {NULL, 0}};
ST_DEFINE tb_data3_posi2_def[] = {{S("KTBUP"), 1}, {S("KTBMI"), 0}, {S("KTBDW"), 2}, {NULL, 0}};
// The third row is the sum of the first two, 1 + 2. There is no row for 0, so a value with neither
// limit is written by pr_define_get as the plain number "0".
ST_DEFINE tb_data3_limit_def[] = {
    {S("KTBLUP"), 1}, {S("KTBLDWN"), 2}, {S("KTBLUP|KTBLDWN"), 3}, {NULL, 0}};
// The upper half of the number selects the kind of decoration and the lower half a variant of it:
// KTBMES3 is 0x30000 + 2. The lookup compares both halves at once, so each variant needs its own
// row; 0x30007 would come out in decimal.
ST_DEFINE tb_data3_hmd_def[] = {
    {S("KTBNON"), 0}, {S("KTBREV"), 0x10000}, {S("KTBLINE"), 0x20000},
    {S("KTBMES1"), 0x30000}, {S("KTBMES2"), 0x30001}, {S("KTBMES3"), 0x30002},
    {S("KTBMES4"), 0x30003}, {S("KTBMES5"), 0x30004}, {S("KTBMES6"), 0x30005},
    {S("KTBMES7"), 0x30006}, {S("KTBSLA1"), 0x40000}, {S("KTBSLA2"), 0x40001},
    {S("KTBSLA3"), 0x40002}, {S("KTBUBTN"), 0x50000}, {S("KTBDBTN"), 0x50001}, {NULL, 0}};
// Bits 1 and 2 with a row for their sum. The combined name is spelled with KPP first, and 0 has no
// name and becomes "0".
ST_DEFINE tb_nobj_mode_def[] = {{S("KPF"), 1}, {S("KPP"), 2}, {S("KPP|KPF"), 3}, {NULL, 0}};
ST_DEFINE tb_nobj_dash_def[] = {
    {S("KDSOLID"), 0}, {S("KDDASH"), 1}, {S("KDDOTED"), 2}, {S("KDSDOT"), 3},
    {S("KDDDOT"), 4}, {NULL, 0}};
ST_DEFINE tb_nobj_paint_mode_def[] = {
    {S("KPNORMAL"), 0}, {S("KPREVERSE"), 1}, {S("KPFORE"), 2}, {NULL, 0}};
ST_DEFINE tb_nobj_tile_def[] = {{S("KTSOLID"), 0}, {S("KTFIX"), 1}, {S("KTUSR"), 2}, {NULL, 0}};
ST_DEFINE tb_nmenu_mode_def[] = {{S("KMPUL"), 0}, {S("KMBTN"), 1}, {S("KMPOP"), 2}, {NULL, 0}};
// Item types start at 1, so a cleared item, type 0, has no name and is written as "0".
ST_DEFINE tb_nmenu_item_type_def[] = {
    {S("KMTEXT"), 1}, {S("KMBMAP"), 2}, {S("KMSUB"), 3}, {S("KMTITL"), 4}, {S("KMNEXT"), 5},
    {S("KMNOP"), 6}, {S("KMSEP"), 7}, {NULL, 0}};

// Pairs each enumeration with its own variable name: the # operator turns E(tb_font_def) into
// {"tb_font_def", tb_font_def}. The list is kept by hand, so a new enumeration table stays out of
// it until a line is added here. A pair of NULLs ends it. The type words and the colours aren't
// listed.
const DF_ENUM tb_df_enums[] = {
#define E(t) {#t, t}
    E(tb_font_def), E(tb_window_mode_def), E(tb_onoff_def), E(tb_cursor_def),
    E(tb_function_def), E(tb_text_mode_def), E(tb_line_mode_def), E(tb_line_type_def),
    E(tb_kei_mode_def), E(tb_rect_mode_def), E(tb_arc_mode_def), E(tb_arc_type_def),
    E(tb_poly_mode_def), E(tb_imag_mode_def), E(tb_sbar_mode_def), E(tb_button_mode_def),
    E(tb_input_mode_def), E(tb_itext_mode_def), E(tb_boxc_mode_def), E(tb_rast_mode_def),
    E(tb_canv_mode_def), E(tb_mask_def), E(tb_table_posi_def), E(tb_table_dset_def),
    E(tb_table_dat_def), E(tb_idata_mode_def), E(tb_ntext_mode_def), E(tb_keyin_mode_def),
    E(tb_data2_mode_def), E(tb_data2_type_def), E(tb_data2_attr_def), E(tb_data2_zero_def),
    E(tb_key_mode_def), E(tb_list_mode_def), E(tb_list_ds_def), E(tb_table2_next_def),
    E(tb_data3_posi2_def), E(tb_data3_limit_def), E(tb_data3_hmd_def), E(tb_nobj_mode_def),
    E(tb_nobj_dash_def), E(tb_nobj_paint_mode_def), E(tb_nobj_tile_def),
    E(tb_nmenu_mode_def), E(tb_nmenu_item_type_def),
#undef E
    {NULL, NULL},
};

/* ------------------------------------------------------------------ */
/* Keyword tables                                                      */
/* ------------------------------------------------------------------ */

namespace {

// Rows hold offsets and not addresses, so one constant table serves whichever DF_WORK the caller
// has. The offset is counted from the start of DF_WORK, even for a member inside a record such as
// window.wx.
#define O(m) offsetof(DF_WORK, m)
// A row's fields are keyword, form, enumeration table, special number, storage, offset and flags.
// The label has storage DF_S_NONE and offset 0, so its row names no target member; its special
// number -1 marks it.
#define LBL {":Label", DF_F_LABEL, NULL, -1, DF_S_NONE, 0, 0}
// The special number 0 means that there is none, and view_of then numbers the row by its position.
// DF_S_INT must agree with the member: offsetof drops the type, so the compiler can't notice a row
// that names a long or a short.
#define INT(k, m) {k, DF_F_INT, NULL, 0, DF_S_INT, O(m), 0}
// Stored like a plain integer, but with a form of its own that marks it as the length of a
// repeated group. In the tables below a count always stands ahead of the rows it counts.
#define CNT(k, m) {k, DF_F_COUNT, NULL, 0, DF_S_INT, O(m), 0}
// The table t gives the names for the number; the member itself is an int, as with INT.
#define NAM(k, t, m) {k, DF_F_NAME, t, 0, DF_S_INT, O(m), 0}
#define COL(k, m) {k, DF_F_COLOUR, NULL, 0, DF_S_TEXT, O(m), 0}
#define STR(k, m) {k, DF_F_STRING, NULL, 0, DF_S_TEXT, O(m), 0}
#define IDN(k, m) {k, DF_F_IDENT, NULL, 0, DF_S_TEXT, O(m), 0}
#define TXT(k, m) {k, DF_F_TEXT, NULL, 0, DF_S_TEXT, O(m), 0}
// Text storage like STR, but with the form DF_F_BUFNAME. Only the :Buff rows of KOINPUT and
// KOITEXT use it.
#define BUF(k, m) {k, DF_F_BUFNAME, NULL, 0, DF_S_TEXT, O(m), 0}
// For a value that the plain forms can't express. Storage is DF_S_NONE, so the row gives only the
// place, and the form f together with the negative number n says how to treat it.
#define SPC(k, f, n, m) {k, f, NULL, n, DF_S_NONE, O(m), 0}
/* the same inside a repeated group */
#define E_INT(k, m) {k, DF_F_INT, NULL, 0, DF_S_INT, O(m), DF_K_ELEM}
// For a member that is a long. With E_INT only an int's worth of it would be described.
#define E_LNG(k, m) {k, DF_F_INT, NULL, 0, DF_S_LONG, O(m), DF_K_ELEM}
#define E_NAM(k, t, m) {k, DF_F_NAME, t, 0, DF_S_INT, O(m), DF_K_ELEM}
// A name whose number occupies only the low 16 bits of the member, as DF_S_LOW16 says. It must not
// be replaced by E_NAM, which describes the whole int.
#define E_LOW(k, t, m) {k, DF_F_NAME, t, 0, DF_S_LOW16, O(m), DF_K_ELEM}
#define E_COL(k, m) {k, DF_F_COLOUR, NULL, 0, DF_S_TEXT, O(m), DF_K_ELEM}
#define E_STR(k, m) {k, DF_F_STRING, NULL, 0, DF_S_TEXT, O(m), DF_K_ELEM}
#define E_QUO(k, m) {k, DF_F_QUOTED, NULL, 0, DF_S_TEXT, O(m), DF_K_ELEM}
#define E_IDN(k, m) {k, DF_F_IDENT, NULL, 0, DF_S_TEXT, O(m), DF_K_ELEM}
// Used both for a repeated line and for the line that closes a group. The offset is then that of
// the list in the block's record, while the rows before it point to the one element being worked
// on.
#define E_SPC(k, f, n, m) {k, f, NULL, n, DF_S_NONE, O(m), DF_K_ELEM}

// The order of the rows is the order of the lines in the file. The six :Notify rows go to members
// of DF_WORK outside the window record, so clearing or copying the record alone, by the offset and
// size in tb_df_kinds, leaves them as they were.
const DF_KEY k_window[] = {
    LBL,
    NAM(":Mode", tb_window_mode_def, window.type),
    INT(":X", window.wx), INT(":Y", window.wy), INT(":Width", window.ww),
    INT(":High", window.wh), INT(":FrameSize", window.bw),
    NAM(":CloseFlag", tb_onoff_def, window.fle), NAM(":TitleFlag", tb_onoff_def, window.flt),
    NAM(":IconFlag", tb_onoff_def, window.fli),
    STR(":Name", window.apl), STR(":Title", window.title), STR(":Bitmap", window.isym),
    COL(":BackGround", window.bg), COL(":Border", window.bd), COL(":TitleColor", window.tl),
    NAM(":CursorID", tb_cursor_def, window.cid),
    STR(":NotifyKVABL", window_kvabl), STR(":NotifyKMESG", window_kmesg),
    STR(":NotifyKKEY", window_kkey), STR(":NotifyKEVNT", window_kevnt),
    STR(":NotifyKXEV", window_kxev), STR(":NotifyKEXIT", window_kexit),
};

// :String has the text form and not the string form. In the string form of pr_srcstr_set an empty
// value is written as NULL and no character is escaped.
const DF_KEY k_text[] = {
    LBL, NAM(":Mode", tb_text_mode_def, text.mode), INT(":X", text.x), INT(":Y", text.y),
    INT(":Column", text.c), INT(":Line", text.l), COL(":TextColor", text.fc),
    COL(":BackColor", text.bc), NAM(":Font", tb_font_def, text.font),
    TXT(":String", text.text),
};

// :PointCount comes before :Data, so the number of points is known when the point lines begin.
// :Data is row 7, but its special number -2 is what appears in tb_line.
const DF_KEY k_line[] = {
    LBL, NAM(":LineMode", tb_line_mode_def, line.mode),
    NAM(":Function", tb_function_def, line.func),
    NAM(":PointMode", tb_line_type_def, line.pmode), INT(":LineType", line.ptn),
    COL(":LineColor", line.col), CNT(":PointCount", line.pc),
    E_SPC(":Data", DF_F_POINT, -2, line.pt),
};

// :Delta is written out in full because kei.delta has long storage and is not part of a repeated
// group; INT describes an int, and E_LNG would add the element flag.
const DF_KEY k_kei[] = {
    LBL, NAM(":Function", tb_function_def, kei.func), NAM(":Mode", tb_kei_mode_def, kei.mode),
    INT(":LineType", kei.ptn), COL(":LineColor", kei.col), INT(":X", kei.x), INT(":Y", kei.y),
    INT(":Length", kei.len), INT(":Count", kei.lc),
    {":Delta", DF_F_INT, NULL, 0, DF_S_LONG, O(kei.delta), 0},
};

const DF_KEY k_rect[] = {
    LBL, NAM(":Mode", tb_rect_mode_def, rect.mode), INT(":X", rect.x), INT(":Y", rect.y),
    INT(":Width", rect.w), INT(":Height", rect.h), INT(":FrameSize", rect.wh),
    COL(":Color1", rect.c1), COL(":Color2", rect.c2), COL(":Color3", rect.c3),
};

const DF_KEY k_arc[] = {
    LBL, NAM(":Mode", tb_arc_mode_def, arc.mode), NAM(":FillType", tb_arc_type_def, arc.type),
    INT(":X", arc.x), INT(":Y", arc.y), INT(":Width", arc.w), INT(":Height", arc.h),
    INT(":StartAngle", arc.as), INT(":DispAngle", arc.ae), COL(":PaintColor", arc.c1),
    COL(":FrameColor", arc.c2),
};

// The same pair as in k_line: a count, then point lines with form DF_F_POINT and number -2. The
// two colours stand between them, so the points don't follow the count at once.
const DF_KEY k_poly[] = {
    LBL, NAM(":Mode", tb_poly_mode_def, poly.mode), NAM(":Function", tb_function_def, poly.func),
    INT(":X", poly.x), INT(":Y", poly.y), CNT(":PointCount", poly.pc),
    COL(":PaintColor", poly.c1), COL(":FrameColor", poly.c2),
    E_SPC(":Data", DF_F_POINT, -2, poly.pt),
};

// The keywords are the words found in the files, spelling included. :Heigth here, :Heght in
// k_idata and :High in k_button are different keywords for the tables, and altering one would
// change the file format for that block.
const DF_KEY k_imag[] = {
    LBL, NAM(":Mode", tb_imag_mode_def, imag.mode), INT(":X", imag.x), INT(":Y", imag.y),
    INT(":Width", imag.w), INT(":Heigth", imag.h), COL(":Color", imag.fc),
    COL(":BackColor", imag.bc), STR(":ImagName", imag.name),
};

const DF_KEY k_boxc[] = {
    LBL, NAM(":Mode", tb_boxc_mode_def, boxc.mode), INT(":X", boxc.x), INT(":Y", boxc.y),
    INT(":Width", boxc.w), INT(":Height", boxc.h), COL(":Color", boxc.col),
    COL(":BackColor", boxc.bak),
};

// :ButtonID goes to butn_id, outside the button record. The last two rows have DF_S_NONE and
// DF_K_NEVER, yet view_of doesn't look at flags, so they appear in tb_button as numbers 19 and 20.
// Rows added in front of them shift these numbers.
const DF_KEY k_button[] = {
    LBL, NAM(":ButtonMode", tb_button_mode_def, button.mode), INT(":X", button.x),
    INT(":Y", button.y), INT(":Width", button.w), INT(":High", button.h),
    INT(":FrameSize", button.wh), NAM(":Font", tb_font_def, button.font),
    TXT(":Symbol", button.sym), COL(":PanelColor1", button.pc1),
    COL(":PanelColor2", button.pc2), COL(":HighLightColor1", button.hc1),
    COL(":HighLightColor2", button.hc2), COL(":SymbolColor1", button.sc1),
    COL(":SymbolColor2", button.sc2), IDN(":ButtonID", butn_id),
    STR(":CallBackON", button.subon), STR(":CallBackOFF", button.suboff),
    INT(":ButtonFlag", button.flg),
    /* a run-time member: read and dropped, never written */
    {":Pixmap", DF_F_INT, NULL, 0, DF_S_NONE, O(button.pix), DF_K_NEVER},
    {":EventID", DF_F_INT, NULL, 0, DF_S_NONE, O(button.event), DF_K_NEVER},
};

// :Buff and :Id name things in the generated program and have forms of their own, DF_F_BUFNAME and
// DF_F_IDENT; the callbacks use the ordinary string form.
const DF_KEY k_input[] = {
    LBL, NAM(":Mode", tb_input_mode_def, input.mode), INT(":X", input.x), INT(":Y", input.y),
    INT(":Length", input.len), NAM(":Font", tb_font_def, input.font),
    BUF(":Buff", input.buff), COL(":TextColor", input.fc), COL(":BackColor", input.bc),
    IDN(":Id", input.id), STR(":CallBack1", input.subb), STR(":CallBack2", input.sube),
};

// Don't infer the member from the keyword: :BackColor belongs to sbar.pc, while sbar.bc takes
// :BarColor. In several other blocks :BackColor goes to a member named bc.
const DF_KEY k_sbar[] = {
    LBL, NAM(":Mode", tb_sbar_mode_def, sbar.mode), INT(":X", sbar.x), INT(":Y", sbar.y),
    INT(":Width", sbar.w), INT(":Hight", sbar.h), INT(":BarLength", sbar.bl),
    COL(":BackColor", sbar.pc), COL(":BarColor", sbar.bc),
    COL(":HighLightColor1", sbar.hc1), COL(":HighLightColor2", sbar.hc2),
    STR(":CallBack", sbar.sub), INT(":BarPosition", sbar.bp),
};

// :Mask is stored in poit.butn here, but in a member named mask in k_move, k_menu and k_nmenu. All
// four share tb_mask_def.
const DF_KEY k_poit[] = {
    LBL, NAM(":Mask", tb_mask_def, poit.butn), INT(":X", poit.x), INT(":Y", poit.y),
    INT(":Width", poit.w), INT(":Height", poit.h), IDN(":Id", poit.pid),
    STR(":CallBack", poit.sub),
};

const DF_KEY k_move[] = {
    LBL, NAM(":Mask", tb_mask_def, move.mask), INT(":X", move.x), INT(":Y", move.y),
    INT(":Width", move.w), INT(":Height", move.h), STR(":CallBack", move.sub),
};

// :ItemName is the only row with the form DF_F_ITEMS. It shares the number -2 with the point lines
// of other blocks, so the number alone doesn't identify the form; the kind or the form must be
// considered too.
const DF_KEY k_menu[] = {
    LBL, NAM(":Mask", tb_mask_def, menu.mask), INT(":AreaX", menu.x), INT(":AreaY", menu.y),
    INT(":AreaWidth", menu.w), INT(":AreaHeight", menu.h), INT(":MenuWidth", menu.mw),
    INT(":MenuHeight", menu.mh), NAM(":TitleFont", tb_font_def, menu.tfont),
    STR(":Title", menu.ttext), NAM(":ItemFont", tb_font_def, menu.ifont),
    INT(":BitmapWidth", menu.iw), INT(":BitmapHeight", menu.ih), COL(":BaseColor", menu.mc),
    COL(":TitleColor", menu.tc), COL(":ItemColor", menu.ic), STR(":CallBack", menu.sub),
    E_SPC(":ItemName", DF_F_ITEMS, -2, menu.itext),
};

const DF_KEY k_itext[] = {
    LBL, NAM(":Mode", tb_itext_mode_def, itext.mode), INT(":X", itext.x), INT(":Y", itext.y),
    INT(":Colum", itext.c), INT(":Line", itext.l), COL(":TextColor", itext.fc),
    COL(":BackColor", itext.bc), NAM(":Font", tb_font_def, itext.font),
    BUF(":Buff", itext.text), IDN(":Id", itext.id), STR(":CallBack1", itext.subb),
    STR(":CallBack2", itext.sube),
};

const DF_KEY k_rast[] = {
    LBL, NAM(":Mode", tb_rast_mode_def, rast.mode), INT(":X", rast.x), INT(":Y", rast.y),
    INT(":Width", rast.w), INT(":Heigth", rast.h), STR(":RasterName", rast.name),
};

// Three groups follow the single values. Their rows fill the working elements cset, lset and dset,
// and the closing line of each (:Cset -3, :Lset -4, :Dset -5) names the list in the table record
// that the element belongs to. A closer must stay last in its group. Only the first two groups
// have a count keyword, kept outside the record in ct_cset and ct_lset; there is none for :Dset.
const DF_KEY k_table[] = {
    LBL, INT(":X", table.x), INT(":Y", table.y), INT(":MatrixWidth", table.mw),
    INT(":MatrixHeigth", table.mh), INT(":ViewWidth", table.vw), INT(":ViewHeigth", table.vh),
    INT(":ClumUse", table.ctc), INT(":LineUse", table.ltc), COL(":PanelColor", table.pc),
    COL(":LightColor", table.tc), COL(":DarkColor", table.bc), COL(":tateColor", table.vc),
    COL(":yokoColor", table.hc), INT(":tatePattern", table.vp), INT(":yokoPattern", table.hp),
    STR(":CallBack1", table.subb), STR(":CallBack2", table.sube),
    CNT(":Ccount", ct_cset), CNT(":Lcount", ct_lset),
    E_INT(":CsetClum", cset.clum), E_NAM(":CsetFont", tb_font_def, cset.font),
    E_STR(":CsetTitle", cset.titl), E_COL(":CsetColor", cset.col),
    E_NAM(":CsetPosition", tb_table_posi_def, cset.posi),
    E_SPC(":Cset", DF_F_CLOSER, -3, table.cset),
    E_INT(":LsetLine", lset.line), E_NAM(":LsetFont", tb_font_def, lset.font),
    E_STR(":LsetTitle", lset.titl), E_COL(":LsetColor", lset.col),
    E_NAM(":LsetPosition", tb_table_posi_def, lset.posi),
    E_SPC(":Lset", DF_F_CLOSER, -4, table.lset),
    E_NAM(":DsetMode", tb_table_dset_def, dset.mode), E_INT(":DsetClum", dset.clum),
    E_NAM(":DsetFont", tb_font_def, dset.font), E_COL(":DsetColor", dset.col),
    E_NAM(":DsetType1", tb_table_posi_def, dset.posi),
    E_NAM(":DsetType2", tb_table_dat_def, dset.type), E_INT(":DsetType3", dset.prec),
    E_SPC(":Dset", DF_F_CLOSER, -5, table.dset),
};

// :DataType and :DataPrecision stand ahead of :Data because the value can't be interpreted without
// its type: pr_data_value_get needs the type to know how many bytes to take and how to print them.
const DF_KEY k_idata[] = {
    LBL, NAM(":Mode", tb_idata_mode_def, idata.mode), INT(":X", idata.x), INT(":Y", idata.y),
    INT(":Width", idata.w), INT(":Heght", idata.h), INT(":CharLen", idata.c),
    NAM(":Font", tb_font_def, idata.font), COL(":TextColor", idata.fc),
    COL(":BackColor", idata.bc), COL(":HighLightColor1", idata.hc),
    COL(":HighLightColor2", idata.sc), NAM(":Position", tb_table_posi_def, idata.posi),
    NAM(":DataType", tb_table_dat_def, idata.type), INT(":DataPrecision", idata.prec),
    SPC(":Data", DF_F_DATA, -6, idata.data), IDN(":Id", idata.id),
    STR(":CallBack1", idata.subb), STR(":CallBack2", idata.sube),
};

// The text comes last, after the sizes and colours, and in the text form.
const DF_KEY k_ntext[] = {
    LBL, NAM(":Mode", tb_ntext_mode_def, ntext.mode), INT(":X", ntext.x), INT(":Y", ntext.y),
    INT(":Clum", ntext.c), INT(":Line", ntext.l), INT(":MaxClum", ntext.mc),
    INT(":MaxLine", ntext.ml), NAM(":Font", tb_font_def, ntext.font),
    INT(":BuffSize", ntext.size), COL(":TextColor", ntext.fc), COL(":BackColor", ntext.bc),
    COL(":PanelColor", ntext.pc), COL(":HighLightColor1", ntext.hc),
    COL(":HighLightColor2", ntext.sc), IDN(":Id", ntext.id), STR(":CallBack1", ntext.subb),
    STR(":CallBack2", ntext.sube), NAM(":Flag", tb_keyin_mode_def, ntext.flg),
    TXT(":Text", ntext.text),
};

// :Panel goes to nmenu_pane in DF_WORK and not into the nmenu record, so code that handles the
// record by its offset and size must deal with this string separately.
const DF_KEY k_nmenu[] = {
    LBL, NAM(":Mode", tb_nmenu_mode_def, nmenu.mode), NAM(":Mask", tb_mask_def, nmenu.mask),
    INT(":X", nmenu.x), INT(":Y", nmenu.y), INT(":Width", nmenu.w), INT(":Height", nmenu.h),
    INT(":FrameSize", nmenu.wh), NAM(":Font", tb_font_def, nmenu.font),
    STR(":Symbol", nmenu.sym), COL(":PanelColor", nmenu.pc), COL(":SymbolColor", nmenu.sc),
    COL(":HighLightColor1", nmenu.hc), COL(":HighLightColor2", nmenu.bc),
    STR(":Panel", nmenu_pane), IDN(":Id", nmenu.id), STR(":CallBack1", nmenu.subb),
    STR(":CallBack2", nmenu.sube), NAM(":MenuFlag", tb_onoff_def, nmenu.flg),
};

// The colour keywords and members don't match by letter: :BackColor is canv.cc, :LightColor is
// canv.bc, and :HightColor is canv.hc.
const DF_KEY k_canv[] = {
    LBL, NAM(":Mode", tb_canv_mode_def, canv.mode), INT(":X", canv.x), INT(":Y", canv.y),
    INT(":Width", canv.w), INT(":Hight", canv.h), INT(":FrameSize", canv.wh),
    INT(":PaintWidth", canv.cw), INT(":PaintHight", canv.ch), INT(":PaintDispX", canv.dx),
    INT(":PaintDispY", canv.dy), COL(":BackColor", canv.cc), COL(":PanelColor", canv.pc),
    COL(":HightColor", canv.hc), COL(":LightColor", canv.bc),
};

// :DataType isn't a plain name but the joined form built by pr_data2_type_get, hence
// DF_F_DATATYPE2. For the numeric mode with type 3 it reads "KDTS|KDFLOAT". :Position1 and
// :Attribute1 go to the members with a leading i, the second ones to those without. :Data has its
// own number, -8, apart from the -6 of k_idata.
const DF_KEY k_data2[] = {
    LBL, NAM(":Mode", tb_idata_mode_def, data2.mode), INT(":X", data2.x), INT(":Y", data2.y),
    INT(":Width", data2.w), INT(":Heght", data2.h), INT(":CharLen", data2.c),
    NAM(":Font", tb_font_def, data2.font), COL(":TextColor", data2.fc),
    COL(":BackColor", data2.bc), COL(":HighLightColor1", data2.hc),
    COL(":HighLightColor2", data2.sc), SPC(":DataType", DF_F_DATATYPE2, -7, data2.type),
    NAM(":Position1", tb_table_posi_def, data2.iposi),
    NAM(":Position2", tb_table_posi_def, data2.posi),
    NAM(":Attribute1", tb_data2_attr_def, data2.iattr),
    NAM(":Attribute2", tb_data2_attr_def, data2.attr),
    NAM(":ZeroSuppress", tb_data2_zero_def, data2.zero), INT(":CursorPosition", data2.cposi),
    NAM(":CursorType", tb_key_mode_def, data2.ctype), INT(":DataPrecision", data2.prec),
    SPC(":Data", DF_F_DATA, -8, data2.data), IDN(":Id", data2.id),
    STR(":CallBack1", data2.subb), STR(":CallBack2", data2.sube),
};

// :Mode is a set of bits and so has the form DF_F_LISTMODE in place of a lookup for the whole
// number. From :ItemName on, the rows describe one item in litem, and :Item closes it; the count
// is held in ct_litem, outside the record. :ItemId is the only row using long storage through
// E_LNG.
const DF_KEY k_list[] = {
    LBL, SPC(":Mode", DF_F_LISTMODE, -10, list.mode), INT(":X", list.x), INT(":Y", list.y),
    INT(":Width", list.w), INT(":Heght", list.h), INT(":DispItemCount", list.hl),
    INT(":FrameSize", list.wh), INT(":TitleHigh", list.th), INT(":Arow", list.arow),
    NAM(":SelectItemType", tb_list_ds_def, list.ds),
    NAM(":Position", tb_table_posi_def, list.posi), NAM(":TitleFont", tb_font_def, list.tfont),
    STR(":Title", list.title), NAM(":ItemFont", tb_font_def, list.ifont),
    INT(":StartItem", list.stl), COL(":ScrollbarColor", list.pc),
    COL(":HighLightColor1", list.hc), COL(":HighLightColor2", list.sc),
    COL(":ListBackColor", list.lc), COL(":KeisenColor", list.kc), COL(":TitleColor", list.tc),
    COL(":TitleBackColor", list.tbc), IDN(":Id", list.id), STR(":CallBack", list.sub),
    CNT(":ItemCount", ct_litem),
    E_QUO(":ItemName", litem.sym), E_COL(":ItemColor", litem.fc),
    E_COL(":BackColor", litem.bc), E_COL(":SelectItemColor", litem.sfc),
    E_COL(":SelectBackColor", litem.sbc), E_LNG(":ItemId", litem.id),
    E_SPC(":Item", DF_F_CLOSER, -9, list.item),
};

// The counts :CellWide and :CellHight come first because the width, height and symbol lines after
// them are per column and per line. The cell rows, from :DataMode to the closer :CellData, fill
// the one working element dtset, apart from the four margins, which go to bf_ members outside it.
// The two positions use only the low 16 bits. :DataType precedes :Data, as the type decides how
// the value is read.
const DF_KEY k_table2[] = {
    LBL, INT(":X", table2.x), INT(":Y", table2.y), INT(":FrameSize", table2.wh),
    INT(":MatrixWidth", table2.mw), INT(":MatrixHight", table2.mh),
    INT(":ViewWidth", table2.vw), INT(":ViewHight", table2.vh),
    CNT(":CellWide", ct_table2_clum), CNT(":CellHight", ct_table2_line),
    E_SPC(":CellWideData", DF_F_INTROW, -11, table2.cwd),
    E_SPC(":CellHightData", DF_F_INTROW, -12, table2.lhd),
    E_SPC(":CellClumSymbol", DF_F_SYMBOL, -20, clum_symbol),
    E_SPC(":CellLineSymbol", DF_F_SYMBOL, -21, line_symbol),
    INT(":FixTitleLine", table2.ctl), INT(":FixTitleClum", table2.ltc),
    INT(":MoveTitleLine", table2.mctl), INT(":MoveTitleClum", table2.mltc),
    INT(":DispStartLine", table2.stal), INT(":DispStartClum", table2.stac),
    COL(":HightColor", table2.tc), COL(":LightColor", table2.bc), COL(":SbarColor", table2.sc),
    STR(":CallBack1", table2.subs), STR(":CallBack2", table2.subb),
    STR(":CallBack3", table2.sube),
    E_NAM(":DataMode", tb_table_dset_def, dtset.dmode), E_INT(":Clum", dtset.clum),
    E_INT(":Line", dtset.line), E_NAM(":Font", tb_font_def, dtset.font),
    E_COL(":Color", dtset.col), E_COL(":BackColor", dtset.bcol),
    E_LOW(":Position1", tb_table_posi_def, dtset.posi),
    E_LOW(":Position2", tb_data3_posi2_def, dtset.posi2),
    E_NAM(":DataType", tb_table_dat_def, dtset.type), E_INT(":Prec", dtset.prec),
    E_NAM(":LimitCheck", tb_data3_limit_def, dtset.limit),
    {":LimitMax", DF_F_REAL, NULL, -16, DF_S_DOUBLE, O(dtset.max), DF_K_ELEM},
    {":LimitMin", DF_F_REAL, NULL, -17, DF_S_DOUBLE, O(dtset.min), DF_K_ELEM},
    E_INT(":DecisionCount", dtset.idec), E_NAM(":Modify", tb_data3_hmd_def, dtset.hmd),
    E_INT(":ModifyLineType", dtset.sp), E_COL(":ModifyColor", dtset.hmdc),
    E_NAM(":CursorMode", tb_key_mode_def, dtset.imod), E_INT(":PositionX", dtset.cx),
    E_INT(":PositionY", dtset.cy), E_STR(":CharCheck", dtset.chk),
    {":DispForm", DF_F_NULL, NULL, 0, DF_S_TEXT, O(dtset.fmd), DF_K_ELEM},
    E_NAM(":NextCellType", tb_table2_next_def, dtset.next), E_INT(":NextLine", dtset.ncell),
    E_INT(":NextClum", dtset.ncelc), E_INT(":BackLine", dtset.bcell),
    E_INT(":BackClum", dtset.bcelc), E_NAM(":JointRight", tb_onoff_def, dtset.rjoin),
    E_NAM(":JointUnder", tb_onoff_def, dtset.djoin), E_INT(":VLineType", dtset.vp),
    E_INT(":HLineType", dtset.hp), E_COL(":VColor", dtset.vc), E_COL(":HColor", dtset.hc),
    E_INT(":UpMargin", bf_up_margin), E_INT(":DownMargin", bf_down_margin),
    E_INT(":LeftMargin", bf_left_margin), E_INT(":RightMargin", bf_right_margin),
    E_SPC(":Data", DF_F_DATA, -13, dtset.data),
    E_SPC(":CellData", DF_F_CLOSER, -14, table2.dtset),
};

// Mostly the keywords of a single KOTABLE2 cell, but as plain rows without DF_K_ELEM, since the
// block has just one value. The storage differs too: both positions are full ints here and low
// halves there. The numbers -13, -16 and -17 are shared with the cell rows, so a change to how one
// of them is handled concerns both blocks.
const DF_KEY k_data3[] = {
    LBL, NAM(":Mode", tb_idata_mode_def, data3.mode), INT(":X", data3.x), INT(":Y", data3.y),
    INT(":Width", data3.w), INT(":Height", data3.h), INT(":Clum", data3.c),
    INT(":Line", data3.line), NAM(":Font", tb_font_def, data3.font), COL(":Color", data3.fc),
    COL(":BackColor", data3.bc), COL(":HightColor", data3.hc), COL(":LightColor", data3.sc),
    NAM(":Position1", tb_table_posi_def, data3.posi),
    NAM(":Position2", tb_data3_posi2_def, data3.posi2),
    NAM(":DataType", tb_table_dat_def, data3.type), INT(":Prec", data3.prec),
    NAM(":LimitCheck", tb_data3_limit_def, data3.limit),
    {":LimitMax", DF_F_REAL, NULL, -16, DF_S_DOUBLE, O(data3.max), 0},
    {":LimitMin", DF_F_REAL, NULL, -17, DF_S_DOUBLE, O(data3.min), 0},
    INT(":DecisionCount", data3.idec), NAM(":Modify", tb_data3_hmd_def, data3.hmd),
    INT(":ModifyLineType", data3.sp), COL(":ModifyColor", data3.hmdc),
    NAM(":CursorMode", tb_key_mode_def, data3.imod), INT(":PositionX", data3.cx),
    INT(":PositionY", data3.cy), STR(":CharCheck", data3.chk),
    {":DispForm", DF_F_NULL, NULL, 0, DF_S_TEXT, O(data3.fmt), 0},
    SPC(":Data", DF_F_DATA, -13, data3.data), IDN(":Id", data3.id),
    STR(":CallBack1", data3.subb), STR(":CallBack2", data3.sube),
};

// The rows from :Type on describe one item in mitem and :ItemNo, -19, closes it. The number of
// items is kept in ct_mitem and not in the mpane record.
const DF_KEY k_mpane[] = {
    LBL, INT(":Width", mpane.w), INT(":Height", mpane.h), COL(":PanelColor", mpane.pc),
    COL(":HighLightColor1", mpane.hc), COL(":HighLightColor2", mpane.bc),
    NAM(":Font", tb_font_def, mpane.font), STR(":Title", mpane.titl),
    CNT(":ItemCount", ct_mitem),
    E_NAM(":Type", tb_nmenu_item_type_def, mitem.type), E_COL(":ItemColor", mitem.sc),
    E_STR(":Symbol", mitem.sym), E_STR(":Panel", mitem.pane), E_IDN(":Id", mitem.id),
    E_NAM(":Flag", tb_onoff_def, mitem.flg),
    E_SPC(":ItemNo", DF_F_CLOSER, -19, mpane.item),
};

// The sixteen rows that begin the three blocks below. The argument r is pasted into the member
// path, so NOBJ(nrect) yields offsets such as that of nrect.fw; it works for any record having all
// these member names. Rows after it start at number 16: :X is 16 in k_nrect, but 17 in k_narc,
// where :ArcMode comes first.
#define NOBJ(r)                                                                            \
    LBL, NAM(":Mode", tb_nobj_mode_def, r.mode), NAM(":Function", tb_function_def, r.func),  \
        INT(":FrameWidth", r.fw), NAM(":FrameLineType", tb_nobj_dash_def, r.dash),          \
        NAM(":FramePaintMode", tb_nobj_paint_mode_def, r.fmode), COL(":FrameColor", r.ff),  \
        COL(":FrameBackColor", r.fb), NAM(":TileType", tb_nobj_tile_def, r.tile),           \
        INT(":TilePattern", r.ptn), STR(":TileBitmap", r.bit),                              \
        INT(":TileBitmapWidth", r.bw), INT(":TileBitmapHight", r.bh),                       \
        NAM(":PaintMode", tb_nobj_paint_mode_def, r.pmode), COL(":PaintColor", r.pf),        \
        COL(":PaintBackColor", r.pb)

const DF_KEY k_nrect[] = {
    NOBJ(nrect), INT(":X", nrect.x), INT(":Y", nrect.y), INT(":Width", nrect.w),
    INT(":Height", nrect.h),
};

const DF_KEY k_narc[] = {
    NOBJ(narc), NAM(":ArcMode", tb_arc_type_def, narc.amode), INT(":X", narc.x),
    INT(":Y", narc.y), INT(":Width", narc.w), INT(":Height", narc.h),
    INT(":StartAngle", narc.as), INT(":DispAngle", narc.ae),
};

// Ends with the count and the point lines, as k_poly does, with the same form and the same number
// -2.
const DF_KEY k_npoly[] = {
    NOBJ(npoly), INT(":X", npoly.x), INT(":Y", npoly.y), CNT(":PointCount", npoly.pc),
    E_SPC(":Data", DF_F_POINT, -2, npoly.pt),
};

// The only block without a label row. Its first row, :ScaleX, therefore gets the number 0 in
// tb_conf, the same number as the closing row; only the NULL keyword tells the end. :ScaleColor is
// held in conf_color, outside the conf record.
const DF_KEY k_conf[] = {
    INT(":ScaleX", conf.x), INT(":ScaleY", conf.y), INT(":ScaleW", conf.w),
    INT(":ScaleH", conf.h), COL(":ScaleColor", conf_color),
    NAM(":EditInfo", tb_onoff_def, conf.info), INT(":ScaleType", conf.type),
    E_SPC(":UserColor", DF_F_USERCOLOR, -18, conf.color),
};

// The label is a bare word with a place to go, group.name, and so isn't LBL, which names no
// target. It keeps the number -1, so a search by number finds the label as in other blocks.
// :LabelCount precedes the :LabelName lines it counts.
const DF_KEY k_group[] = {
    {":Label", DF_F_WORD, NULL, -1, DF_S_NONE, O(group.name), 0},
    INT(":GroupType", group.type), CNT(":LabelCount", group.cnt),
    E_SPC(":LabelName", DF_F_WORD, -15, group.label),
};

// The division gives the number of rows, so keys must be the array itself; with a pointer it would
// compile and give a wrong count. The last two values are where the record starts in DF_WORK and
// how long it is, which lets generic code clear or copy a record without knowing its type.
#define KIND(code, word, keys, rec) \
    {code, word, keys, (int)(sizeof keys / sizeof keys[0]), O(rec), sizeof(DF_WORK::rec)}

}  // namespace

// The end is marked by NULL keys and not by the code, as 0 is WINDOW's own. The codes 2, 9, 17,
// 20, 23, 27 and 30 have a type word in tb_obj_def but no entry here, so a known word doesn't
// guarantee a keyword table.
const DF_KIND tb_df_kinds[] = {
    KIND(0, "WINDOW", k_window, window), KIND(1, "KOTEXT", k_text, text),
    KIND(3, "KOLINE", k_line, line), KIND(4, "KOKEI", k_kei, kei),
    KIND(5, "KORECT", k_rect, rect), KIND(6, "KOARC", k_arc, arc),
    KIND(7, "KOPOLY", k_poly, poly), KIND(8, "KOIMAG", k_imag, imag),
    KIND(10, "KOBOXC", k_boxc, boxc), KIND(11, "KOBUTN", k_button, button),
    KIND(12, "KOINPUT", k_input, input), KIND(13, "KOSBAR", k_sbar, sbar),
    KIND(14, "KOPOIT", k_poit, poit), KIND(15, "KOMOVE", k_move, move),
    KIND(16, "KOMENU", k_menu, menu), KIND(18, "KOITEXT", k_itext, itext),
    KIND(19, "KORAST", k_rast, rast), KIND(21, "KOTABLE", k_table, table),
    KIND(22, "KOIDATA", k_idata, idata), KIND(24, "KONTEXT", k_ntext, ntext),
    KIND(25, "KONMENU", k_nmenu, nmenu), KIND(26, "KOCANV", k_canv, canv),
    KIND(28, "KODATA2", k_data2, data2), KIND(29, "KOLIST", k_list, list),
    KIND(31, "KOTABLE2", k_table2, table2), KIND(32, "KODATA3", k_data3, data3),
    KIND(49, "KOMPANE", k_mpane, mpane), KIND(50, "KONRECT", k_nrect, nrect),
    KIND(51, "KONARC", k_narc, narc), KIND(52, "KONPOLY", k_npoly, npoly),
    KIND(-2, "CONFIG", k_conf, conf), KIND(-3, "GROUP", k_group, group),
    {0, NULL, NULL, 0, 0, 0},
};

// Searches tb_df_kinds from the start and returns the address of the constant entry, which stays
// valid for the whole run and is not to be freed.
const DF_KIND *pr_df_kind(int code)
{
    // The code can't serve as an index: the list has gaps and ends with the negative codes -2 and
    // -3.
    for (const DF_KIND *k = tb_df_kinds; k->keys; k++)
        if (k->code == code)
            return k;
    // Reached for codes such as 2 or 9 as well as for numbers out of range, so a caller must check
    // for NULL before using the entry.
    return NULL;
}

/* ------------------------------------------------------------------ */
/* The named views                                                     */
/* ------------------------------------------------------------------ */

ST_DEFINE *tb_guiinf[53];
// These two stand outside tb_guiinf because their type codes are negative and can't index an
// array.
ST_DEFINE *tb_conf, *tb_group;
// Second names for the lists in tb_guiinf and not copies: tb_line and tb_guiinf[3] are the same
// address. They are null until the constructor of views has run.
ST_DEFINE *tb_window, *tb_text, *tb_line, *tb_kei, *tb_rect, *tb_arc, *tb_poly, *tb_imag,
    *tb_boxc, *tb_button, *tb_input, *tb_sbar, *tb_poit, *tb_move, *tb_menu, *tb_itext,
    *tb_rast, *tb_table, *tb_idata, *tb_ntext, *tb_nmenu, *tb_canv, *tb_data2, *tb_list,
    *tb_table2, *tb_data3, *tb_mpane, *tb_nrect, *tb_narc, *tb_npoly;

namespace {

/* (keyword, number) rows of a kind, ended by a NULL keyword. */
ST_DEFINE *view_of(const DF_KIND *k)
{
    // Keeps all lists alive until the program ends, since only bare pointers are handed out. When
    // the outer vector grows, the inner ones are moved and take their row buffers along, so
    // pointers returned earlier stay good. Being local to the function, it is constructed by the
    // first call.
    static std::vector<std::vector<ST_DEFINE>> store;
    std::vector<ST_DEFINE> rows;
    // A row gets its special number if it has one, else its position. For k_line this gives :Label
    // -1, :LineMode 1 and so on to :PointCount 6, then :Data -2 in place of 7. Inserting a row
    // thus renumbers the ordinary rows below it, but leaves the special ones alone.
    for (int i = 0; i < k->nkeys; i++)
        rows.push_back({(char *)k->keys[i].key, k->keys[i].special ? k->keys[i].special : i});
    // Walkers have no length to go by and must stop at the NULL keyword; the 0 beside it means
    // nothing.
    rows.push_back({NULL, 0});
    // Moving, not copying, hands the buffer over to store. No row may be added to a list after
    // this, because a reallocation would leave the returned pointer dangling.
    store.push_back(std::move(rows));
    return store.back().data();
}

// Exists only for its constructor, which runs once when the static objects are initialized. Static
// objects of other source files may be constructed earlier and would then find the tb_ pointers
// null, so the views are to be used only once main has begun.
struct Views {
    Views()
    {
        // One list is made per kind. Codes 0 to 52 fill their slot in tb_guiinf, whose 53 elements
        // set the upper bound; a larger code would be passed over without a message. Slots without
        // a kind stay null.
        for (const DF_KIND *k = tb_df_kinds; k->keys; k++) {
            ST_DEFINE *v = view_of(k);
            if (k->code >= 0 && k->code < 53)
                tb_guiinf[k->code] = v;
            else if (k->code == BRVX_CONFIG)
                tb_conf = v;
            else if (k->code == BRVX_GROUP)
                tb_group = v;
        }
        // The position in this array is the type code, so the NULLs are needed as fillers: without
        // the one at 2, tb_line would receive the list of code 2, and all later names would shift
        // as well.
        ST_DEFINE **named[] = {&tb_window, &tb_text, NULL, &tb_line, &tb_kei, &tb_rect,
                               &tb_arc, &tb_poly, &tb_imag, NULL, &tb_boxc, &tb_button,
                               &tb_input, &tb_sbar, &tb_poit, &tb_move, &tb_menu, NULL,
                               &tb_itext, &tb_rast, NULL, &tb_table, &tb_idata, NULL,
                               &tb_ntext, &tb_nmenu, &tb_canv, NULL, &tb_data2, &tb_list,
                               NULL, &tb_table2, &tb_data3};
        // Must follow the loop above, which fills tb_guiinf. The fillers are skipped; the array
        // covers the codes 0 to 32.
        for (int c = 0; c < (int)(sizeof named / sizeof named[0]); c++)
            if (named[c])
                *named[c] = tb_guiinf[c];
        // These four are set singly, since the codes 33 to 48 in between have no kinds and would
        // need sixteen more fillers.
        tb_mpane = tb_guiinf[49];
        tb_nrect = tb_guiinf[50];
        tb_narc = tb_guiinf[51];
        tb_npoly = tb_guiinf[52];
    }
} views;

}  // namespace

// Four blanks, the keyword padded to 20 columns, then the value, which so begins at column 25.
// ":X" is followed by 18 blanks. A keyword of 20 characters or more would run into its value;
// those in the tables are shorter.
char tb_gui_form_s[] = "    %-20s%s\n";
char tb_gui_form_d[] = "    %-20s%d\n";
// Nine decimals, as pr_data_value_get prints floating values, but without the quotes.
char tb_gui_form_f[] = "    %-20s%.9f\n";
// Opens a quoted value and leaves the line unfinished: whoever prints it must add the text, the
// closing quote and the line end.
char tb_gui_form_l[] = "    %-20s\"";
char tb_type[] = ":Type";
// Passed as the keyword to tb_gui_form_s by pr_tenp_name_write. It belongs to no keyword table, so
// a search through the rows of a block doesn't find it.
char tb_tenp[] = ":Template";
