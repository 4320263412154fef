/*
 * defaults.cpp - the default objects of every kind: the toolkit records
 * that new objects of the builder start from, with the point buffers,
 * setting lists, items and empty data areas they point to.
 *
 * The entries of a kind's array are its variants, told apart mostly by
 * their mode.  Every header carries the kind's code and flag 1 (shown);
 * what is not set here is 0 or absent.  Colours are plain texts, not the
 * registry's copies: a record built from a default registers its own.
 */
#include "guilib.h"
#include "gui010.h"

#include <cstring>

namespace {

// Each digit colour is a hash sign and three decimal groups of three digits, so kBlue reads 000,
// 000, 255. These are writable arrays, not literals, because the record fields take plain char
// pointers. Many defaults share one array, so writing through a record's pointer would change the
// colour in every default that uses it.
char kBlack[] = "#000000000";
char kWhite[] = "#255255255";
char kGray[] = "#192192192";
char kLGray[] = "#168168168";
char kDGray[] = "#084084084";
char kBlue[] = "#000000255";
// A word in place of digits. It goes into the same colour fields as the digit texts, so code that
// parses those digits has to tell this word apart.
char kBack[] = "back";
char kPatternBack[] = "#143188143";
char kPatternBack3[] = "#191216216";

char kWinApl[] = "Brevix User's Window";
char kWinTitle[] = "\xa5\xe6\xa1\xbc\xa5\xb6\xa1\xbc\xc4\xea\xb5\xc1\xb2\xe8\xcc\xcc";
char kTextText[] = "TEXT";
char kImagName[] = "../bitmap/moheji";
char kButtonSym[] = "\xa5\xdc\xa5\xbf\xa5\xf3";
char kTitle[] = "TITLE";
char kItem[] = "ITEM";
char kRastName[] = "../raster/aguri";
char kColumnTitle[] = "\xce\xf3 \xb9\xe0 \xcc\xdc";
char kRowTitle[] = "\xb9\xd4 \xb9\xe0 \xcc\xdc";
char kListTitle[] = "LIST";
char kNmenuSym[] = "NEW MENU";
// Six bytes hold exactly five letters and the terminating null; a longer label such as ITEM10
// needs a wider second dimension. mitem_def indexes the rows 0 to 4.
char kItemSym[5][6] = {"ITEM1", "ITEM2", "ITEM3", "ITEM4", "ITEM5"};
char kItemId[] = "0";

// Builds the header by value, zeroing it before setting its two fields, so a header field added
// later starts at 0 without a change here.
Ktobj head(int code)
{
    Ktobj h;
    memset(&h, 0, sizeof h);
    h.type = code;
    h.flag = 1;
    return h;
}

/* A zeroed toolkit record with its header. */
template <typename T> T obj(int code)
{
    T o;
    memset(&o, 0, sizeof o);
    // The header has to be filled in after the memset, which would otherwise wipe it. Clearing raw
    // bytes also means T must stay a plain record, without constructors or virtual functions.
    o.hed = head(code);
    return o;
}

// The panel is zeroed directly instead of through obj, so no kind code or shown flag is written
// for it.
Ktpanel window_def()
{
    Ktpanel o;
    memset(&o, 0, sizeof o);
    o.bw = 3;
    o.fle = o.flt = o.fli = 1;
    o.apl = kWinApl;
    o.title = kWinTitle;
    o.bg = kGray;
    o.bd = kBlack;
    o.tl = kGray;
    o.cid = 60;
    return o;
}

Kttext text_def(int mode)
{
    Kttext o = obj<Kttext>(KOTEXT);
    o.mode = mode;
    o.c = 4;
    o.l = 1;
    o.fc = kBlack;
    o.bc = kBack;
    o.text = kTextText;
    return o;
}

// The three line variants point at the one buffer tb_line_def_dat, so points written through one
// of them appear in the others. A new object that is to be edited on its own needs a buffer of its
// own.
Ktline line_def(int mode)
{
    Ktline o = obj<Ktline>(KOLINE);
    o.mode = mode;
    o.func = 3;
    o.col = kBlack;
    o.pc = 2;
    o.pt = tb_line_def_dat;
    return o;
}

Ktkei kei_def(int mode)
{
    Ktkei o = obj<Ktkei>(KOKEI);
    o.mode = mode;
    o.func = 3;
    o.col = kBlack;
    o.delta = 20;
    return o;
}

// Modes 0 to 2 share one colour set, while 3 and 4 each have their own. Mode 1 gets white, black
// and blue; mode 3 gets "back", black and dark gray; mode 4 gets "back", white and black.
Ktrect rect_def(int mode)
{
    Ktrect o = obj<Ktrect>(KORECT);
    o.mode = mode;
    o.wh = 2;
    if (mode <= 2) {
        o.c1 = kWhite, o.c2 = kBlack, o.c3 = kBlue;
    } else if (mode == 3) {
        o.c1 = kBack, o.c2 = kBlack, o.c3 = kDGray;
    } else {
        // Any mode above 3 lands here, so a sixth variant added to tb_rect_def would take the
        // colours of mode 4 unless it gets its own branch.
        o.c1 = kBack, o.c2 = kWhite, o.c3 = kBlack;
    }
    return o;
}

Ktarc arc_def(int mode)
{
    Ktarc o = obj<Ktarc>(KOARC);
    o.mode = mode;
    o.type = 1;
    o.ae = 360;
    o.c1 = kWhite;
    o.c2 = kBlack;
    return o;
}

// The first colour is a parameter because it differs between the variants and does not follow from
// the mode by a rule. The three results share the point buffer tb_poly_def_dat.
Ktpoly poly_def(int mode, char *fill)
{
    Ktpoly o = obj<Ktpoly>(KOPOLY);
    o.mode = mode;
    o.func = 3;
    o.pt = tb_poly_def_dat;
    o.c1 = fill;
    o.c2 = kBlack;
    return o;
}

Ktimag imag_def()
{
    Ktimag o = obj<Ktimag>(KOIMAG);
    o.fc = kBlack;
    o.bc = kWhite;
    o.name = kImagName;
    return o;
}

Ktboxc boxc_def(int mode)
{
    Ktboxc o = obj<Ktboxc>(KOBOXC);
    o.mode = mode;
    o.col = kBlack;
    o.bak = kBack;
    return o;
}

Ktbutn button_def()
{
    Ktbutn o = obj<Ktbutn>(KOBUTN);
    o.wh = 2;
    o.sym = kButtonSym;
    o.pc1 = kGray;
    o.pc2 = kDGray;
    o.hc1 = kWhite;
    o.hc2 = kBlack;
    o.sc1 = kBlack;
    o.sc2 = kWhite;
    return o;
}

Ktinput input_def(int mode)
{
    Ktinput o = obj<Ktinput>(KOINPUT);
    o.mode = mode;
    o.fc = kBlack;
    o.bc = kWhite;
    return o;
}

Ktsbar sbar_def()
{
    Ktsbar o = obj<Ktsbar>(KOSBAR);
    o.mode = 16;
    o.bl = 30;
    o.bp = 10;
    o.pc = kLGray;
    o.bc = kGray;
    o.hc1 = kWhite;
    o.hc2 = kBlack;
    return o;
}

Ktpoit poit_def()
{
    Ktpoit o = obj<Ktpoit>(KOPOIT);
    o.butn = 256;
    return o;
}

// The item texts come from tb_menu_def_item, a pointer list ended by NULL, so no item count is
// stored here.
Ktmenu menu_def()
{
    Ktmenu o = obj<Ktmenu>(KOMENU);
    o.mask = 1792;
    o.mw = 40;
    o.mh = 80;
    o.ttext = kTitle;
    o.itext = tb_menu_def_item;
    o.mc = kWhite;
    o.tc = kBlack;
    o.ic = kBlack;
    return o;
}

Ktitext itext_def(int mode)
{
    Ktitext o = obj<Ktitext>(KOITEXT);
    o.mode = mode;
    o.fc = kBlack;
    o.bc = kWhite;
    return o;
}

Ktrast rast_def()
{
    Ktrast o = obj<Ktrast>(KORAST);
    o.mode = 1;
    o.name = kRastName;
    return o;
}

// Only the addresses of the column, row and cell lists are stored, not their contents, so the
// lists may be filled before or after this runs. No counts are set here: each list ends with an
// entry holding -1.
Kttable table_def()
{
    Kttable o = obj<Kttable>(KOTABLE);
    o.mw = 7;
    o.mh = 14;
    o.ctc = 2;
    o.ltc = 10;
    o.pc = kGray;
    o.tc = kWhite;
    o.bc = o.vc = o.hc = kBlack;
    o.hp = 2;
    o.cset = tb_table_cset_def;
    o.lset = tb_table_lset_def;
    o.dset = tb_table_def_dset;
    return o;
}

// The five variants differ in mode alone and share the data area tb_idata_dat, so a value stored
// through one is seen by the others.
Ktidata idata_def(int mode)
{
    Ktidata o = obj<Ktidata>(KOIDATA);
    o.mode = mode;
    o.c = 16;
    o.fc = kBlack;
    o.bc = kGray;
    o.hc = kWhite;
    o.sc = kBlack;
    o.type = 8;
    o.prec = 2;
    o.data = tb_idata_dat;
    return o;
}

Ktntext ntext_def(int mode)
{
    Ktntext o = obj<Ktntext>(KONTEXT);
    o.mode = mode;
    o.c = 10;
    o.l = 1;
    o.mc = o.ml = 50;
    o.text = tb_ntext_dat;
    // The size is that of the whole buffer, 256 bytes with room for the terminating null, not the
    // length of "NTEXT". The array is defined further down, so its declaration in the header must
    // give the dimension for sizeof to compile.
    o.size = (int)sizeof tb_ntext_dat;
    o.fc = kBlack;
    o.bc = kGray;
    o.pc = kGray;
    o.hc = kWhite;
    o.sc = kBlack;
    return o;
}

Ktcanv canv_def()
{
    Ktcanv o = obj<Ktcanv>(KOCANV);
    o.mode = 1;
    o.wh = 2;
    o.cw = 1000;
    o.ch = 500;
    o.cc = kBack;
    o.pc = kBack;
    o.hc = kWhite;
    o.bc = kBlack;
    return o;
}

Ktdata2 data2_def()
{
    Ktdata2 o = obj<Ktdata2>(KODATA2);
    o.mode = 17;
    o.c = 16;
    o.fc = kBlack;
    o.bc = kGray;
    o.hc = kWhite;
    o.sc = kBlack;
    o.type = 0x10000020;
    o.cposi = -2;
    o.ctype = 2;
    o.prec = 2;
    o.data = tb_data2_dat;
    return o;
}

Ktlist list_def()
{
    Ktlist o = obj<Ktlist>(KOLIST);
    o.mode = 6;
    o.hl = 5;
    o.wh = 2;
    o.th = 20;
    o.arow = 1;
    o.ds = 2;
    o.title = kListTitle;
    o.item = tb_list_def_dat;
    o.pc = kGray;
    o.hc = kWhite;
    o.sc = kBlack;
    o.lc = kBack;
    o.kc = kBlack;
    o.tc = kBlack;
    o.tbc = kGray;
    return o;
}

// The two size lists hold five entries each before their -1, which gives the 5 x 5 = 25 cells
// described by tb_table2_dtset_def. Changing either list means changing the number of cells too.
Kttable2 table2_def()
{
    Kttable2 o = obj<Kttable2>(KOTABLE2);
    o.wh = 2;
    o.mw = 16;
    o.mh = 16;
    o.cwd = tb_table2_cwd_def;
    o.lhd = tb_table2_lhd_def;
    o.tc = kWhite;
    o.bc = kBlack;
    o.sc = kBack;
    o.dtset = tb_table2_dtset_def;
    return o;
}

Ktdata3 data3_def(int mode)
{
    Ktdata3 o = obj<Ktdata3>(KODATA3);
    o.mode = mode;
    o.c = 16;
    o.line = 1;
    o.fc = kBlack;
    o.bc = kBack;
    o.hc = kWhite;
    o.sc = kBlack;
    o.type = 8;
    o.prec = 2;
    // Set explicitly because the zeroed record would otherwise hold 0 here; the same goes for the
    // -2 below.
    o.idec = -1;
    o.hmdc = kBlack;
    o.imod = 2;
    o.cx = -2;
    o.data = tb_data3_dat;
    return o;
}

/* The shared values of the new shapes. */
template <typename T> T shape_def(int code, int mode, int fw, int variant)
{
    T o = obj<T>(code);
    o.mode = mode;
    o.func = 3;
    o.fw = fw;
    o.ff = kBlack;
    o.fb = kWhite;
    o.tile = 1;
    o.ptn = 5;
    o.pf = kDGray;
    // Only variant 2 gets the other pattern background; 0 and 1 share kPatternBack. The choice
    // follows the variant argument, not the mode: the callers pass variants 0, 1, 2 with modes 2,
    // 1, 3.
    o.pb = variant == 2 ? kPatternBack3 : kPatternBack;
    return o;
}

Ktnarc narc_def(int mode, int variant)
{
    Ktnarc o = shape_def<Ktnarc>(KONARC, mode, 3, variant);
    o.ae = 360;
    return o;
}

// Adds the point buffer to the shared shape values. It is separate from the one used by poly_def,
// but common to the three variants built here.
Ktnpoly npoly_def(int mode, int variant)
{
    Ktnpoly o = shape_def<Ktnpoly>(KONPOLY, mode, 3, variant);
    o.pt = tb_npoly_def_dat;
    return o;
}

Ktnmenu nmenu_def()
{
    Ktnmenu o = obj<Ktnmenu>(KONMENU);
    o.mode = 1;
    o.mask = 1792;
    o.wh = 3;
    o.sym = kNmenuSym;
    o.pc = kGray;
    o.sc = kBlack;
    o.hc = kWhite;
    o.bc = kBlack;
    return o;
}

// Like the panel, this record is zeroed directly and gets no header. It is the pane, not the
// record from nmenu_def, that points at the item list tb_nmenu_item_def.
Ktmpane mpane_def()
{
    Ktmpane o;
    memset(&o, 0, sizeof o);
    o.w = 80;
    o.h = 150;
    o.pc = kGray;
    o.hc = kWhite;
    o.bc = kBlack;
    o.titl = kTitle;
    o.item = tb_nmenu_item_def;
    return o;
}

// Builds an ordinary column entry, or the end marker when end is true. The marker has -1 in clum
// and null pointers for its title and colour, so a walk must test clum before using them.
Ktcset cset_def(bool end)
{
    Ktcset c;
    memset(&c, 0, sizeof c);
    if (end) {
        c.clum = -1;
    } else {
        c.clum = 9;
        c.titl = kColumnTitle;
        c.col = kBlack;
    }
    return c;
}

// The row counterpart of cset_def: the end marker is recognised by -1 in line, and its title and
// colour stay null.
Ktlset lset_def(bool end)
{
    Ktlset l;
    memset(&l, 0, sizeof l);
    if (end) {
        l.line = -1;
    } else {
        l.line = 2;
        l.titl = kRowTitle;
        l.col = kBlack;
    }
    return l;
}

// Describes cell k of the 5 x 5 table and ties it to its own row of tb_table_dat, so cells do not
// share values. For example, k = 7 points at tb_table_dat[7].
Ktdset dset_def(int k)
{
    Ktdset d;
    memset(&d, 0, sizeof d);
    // Index 25 is the end marker. It returns before the data lookup because the areas run only
    // from 0 to 24. This number must change together with the sizes of tb_table_dat and
    // tb_table_def_dset.
    if (k == 25) {
        d.mode = -1;
        return d;
    }
    d.mode = 1;
    d.clum = 8;
    d.col = kBlack;
    d.posi = 2;
    d.prec = 2;
    d.data = tb_table_dat[k];
    return d;
}

// The end marker here is an entirely zero entry, so the list ends at a null sym rather than at -1.
// An ordinary item must therefore always have a text.
Ktlitem litem_def(bool end)
{
    Ktlitem it;
    memset(&it, 0, sizeof it);
    if (!end) {
        it.sym = kItem;
        it.fc = kBlack;
        it.bc = kGray;
        it.sfc = kWhite;
        it.sbc = kDGray;
    }
    return it;
}

// Works like dset_def for the second table: cells 0 to 24 each get their own row of tb_table2_dat,
// and 25 gives the end marker, told by -1 in dmode.
Ktdtset dtset_def(int k)
{
    Ktdtset d;
    memset(&d, 0, sizeof d);
    if (k == 25) {
        d.dmode = -1;
        return d;
    }
    d.dmode = 1;
    d.clum = 8;
    d.line = 1;
    d.col = kBlack;
    d.bcol = kBack;
    d.type = 8;
    d.prec = 2;
    d.idec = -1;
    d.hmdc = kBlack;
    d.imod = 2;
    d.cx = -2;
    d.cy = -2;
    d.vc = kBlack;
    d.hc = kBlack;
    d.data = tb_table2_dat[k];
    return d;
}

Ktmitem mitem_def(int k)
{
    Ktmitem it;
    memset(&it, 0, sizeof it);
    // The sixth entry stays all zero and ends the list, with type 0 where real items have 1.
    // Returning here also keeps k from indexing past the five rows of kItemSym.
    if (k == 5)
        return it;
    it.type = 1;
    it.sc = kBlack;
    it.sym = kItemSym[k];
    // The cast stores the address of the text, not the number 0, so a reader has to cast it back
    // to a char pointer. XID must be wide enough for a pointer for this to survive. The five items
    // share the one text.
    it.id = (XID)(unsigned long)kItemId;   /* the builder keeps ids as names */
    it.flg = 1;
    return it;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Point buffers, lists and data areas                                 */
/* ------------------------------------------------------------------ */

Ktptdt tb_line_def_dat[2000];
// Static storage makes the point buffers start as zeros. The defaults refer to them by address
// only.
Ktptdt tb_poly_def_dat[2000];
Ktptdt tb_npoly_def_dat[2000];

// Three items with the same text, then the NULL that ends the list; without it a walk would run
// past the array.
char *tb_menu_def_item[4] = {kItem, kItem, kItem, NULL};

// These entries are filled by function calls at program start, not at compile time. Initialisers
// in other source files must not read them, as they may still find zeros.
Ktcset tb_table_cset_def[6] = {cset_def(false), cset_def(false), cset_def(false),
                               cset_def(false), cset_def(false), cset_def(true)};
Ktlset tb_table_lset_def[6] = {lset_def(false), lset_def(false), lset_def(false),
                               lset_def(false), lset_def(false), lset_def(true)};
// One row of four ints for each cell, 25 in all, matching the indexes that dset_def accepts before
// its end marker.
int tb_table_dat[25][4];
// Each index from 0 to 25 must appear once and in order: a repeated index would make two cells
// share one data area, and 25 anywhere but last would cut the list short.
Ktdset tb_table_def_dset[26] = {
    dset_def(0),  dset_def(1),  dset_def(2),  dset_def(3),  dset_def(4),  dset_def(5),
    dset_def(6),  dset_def(7),  dset_def(8),  dset_def(9),  dset_def(10), dset_def(11),
    dset_def(12), dset_def(13), dset_def(14), dset_def(15), dset_def(16), dset_def(17),
    dset_def(18), dset_def(19), dset_def(20), dset_def(21), dset_def(22), dset_def(23),
    dset_def(24), dset_def(25),
};

int tb_idata_dat[32];
// The text takes six bytes with its null and the rest of the buffer is zero, leaving room for it
// to grow to 255 characters. The four variants of ntext_def share it.
char tb_ntext_dat[256] = "NTEXT";
int tb_data2_dat[32];
int tb_data3_dat[32];

Ktlitem tb_list_def_dat[6] = {litem_def(false), litem_def(false), litem_def(false),
                              litem_def(false), litem_def(false), litem_def(true)};

// Plain int lists, so the end marker is the value -1 itself and real entries must not be negative.
int tb_table2_cwd_def[6] = {5, 5, 5, 5, 5, -1};
int tb_table2_lhd_def[6] = {2, 2, 2, 2, 2, -1};
/* a cell's area holds a text of its 8 columns: 18 bytes */
int tb_table2_dat[25][8];
Ktdtset tb_table2_dtset_def[26] = {
    dtset_def(0),  dtset_def(1),  dtset_def(2),  dtset_def(3),  dtset_def(4),
    dtset_def(5),  dtset_def(6),  dtset_def(7),  dtset_def(8),  dtset_def(9),
    dtset_def(10), dtset_def(11), dtset_def(12), dtset_def(13), dtset_def(14),
    dtset_def(15), dtset_def(16), dtset_def(17), dtset_def(18), dtset_def(19),
    dtset_def(20), dtset_def(21), dtset_def(22), dtset_def(23), dtset_def(24),
    dtset_def(25),
};

Ktmitem tb_nmenu_item_def[6] = {mitem_def(0), mitem_def(1), mitem_def(2),
                                mitem_def(3), mitem_def(4), mitem_def(5)};

/* ------------------------------------------------------------------ */
/* Default objects                                                     */
/* ------------------------------------------------------------------ */

Ktpanel tb_window_def = window_def();
// Builders run in order of definition within this file, but they store only addresses of the
// arrays above, so these definitions can be reordered freely.
Kttext tb_text_def[3] = {text_def(0), text_def(1), text_def(2)};
Ktline tb_line_def[3] = {line_def(0), line_def(1), line_def(2)};
Ktkei tb_kei_def[2] = {kei_def(0), kei_def(1)};
Ktrect tb_rect_def[5] = {rect_def(0), rect_def(1), rect_def(2), rect_def(3), rect_def(4)};
Ktarc tb_arc_def[3] = {arc_def(0), arc_def(1), arc_def(2)};
// The fills are black, white and blue for modes 0, 1 and 2, each with a black second colour.
Ktpoly tb_poly_def[3] = {poly_def(0, kBlack), poly_def(1, kWhite), poly_def(2, kBlue)};
Ktimag tb_imag_def[1] = {imag_def()};
Ktboxc tb_boxc_def[3] = {boxc_def(0), boxc_def(1), boxc_def(2)};
Ktbutn tb_button_def[1] = {button_def()};
Ktinput tb_input_def[3] = {input_def(0), input_def(1), input_def(2)};
Ktsbar tb_sbar_def[1] = {sbar_def()};
Ktpoit tb_poit_def[1] = {poit_def()};
Ktmove tb_move_def[1] = {obj<Ktmove>(KOMOVE)};
Ktmenu tb_menu_def[1] = {menu_def()};
Ktitext tb_itext_def[3] = {itext_def(0), itext_def(1), itext_def(2)};
Ktrast tb_rast_def[1] = {rast_def()};
Kttable tb_table_def = table_def();
// The modes are 1 alone, then 1 plus one further bit: 2, 4, 8 or 16. tb_data3_def follows the same
// sequence.
Ktidata tb_idata_def[5] = {idata_def(1), idata_def(3), idata_def(5), idata_def(9),
                           idata_def(17)};
// The modes are 49 plus 0, 4, 2 and 6, so the array index is not the order of the mode values;
// pick a variant by its mode, not by assuming they rise.
Ktntext tb_ntext_def[4] = {ntext_def(49), ntext_def(53), ntext_def(51), ntext_def(55)};
Ktcanv tb_canv_def[1] = {canv_def()};
Ktdata2 tb_data2_def[1] = {data2_def()};
Ktlist tb_list_def[1] = {list_def()};
Kttable2 tb_table2_def = table2_def();
Ktdata3 tb_data3_def[5] = {data3_def(1), data3_def(3), data3_def(5), data3_def(9),
                           data3_def(17)};
// Here too the index differs from the mode: entries 0, 1 and 2 have modes 2, 1 and 3. The arcs and
// polygons below keep the same order, but pass 3 instead of 5 for fw.
Ktnrect tb_nrect_def[3] = {shape_def<Ktnrect>(KONRECT, 2, 5, 0),
                           shape_def<Ktnrect>(KONRECT, 1, 5, 1),
                           shape_def<Ktnrect>(KONRECT, 3, 5, 2)};
Ktnarc tb_narc_def[3] = {narc_def(2, 0), narc_def(1, 1), narc_def(3, 2)};
Ktnpoly tb_npoly_def[3] = {npoly_def(2, 0), npoly_def(1, 1), npoly_def(3, 2)};
Ktnmenu tb_nmenu_def[1] = {nmenu_def()};
Ktmpane tb_mpane_def = mpane_def();
