// Well-formed design files, one block per kind with every keyword in
// written order and distinct values, loaded by brevix-design as a child
// process; each record is read back with the builder library's readers
// and compared member by member.  Then the reader's own rules: skipped
// kinds, user colours, repeated groups and template files.
#include "dftest.h"

#include <cmath>
#include <functional>

namespace {

using Check = std::function<void(FILE *)>;

// One entry of the table that EveryKindReadsBackFromItsRecord works through. The text goes into a
// single large design, and the check later opens the record which that text produced, so an
// entry's parts have to describe the same object.
struct Case {
    // Doubles as the file name under W/OBJ and as the line expected in LOAD2, so it has to equal
    // the value of the block's :Label. Labels must also differ between entries, because the loader
    // refuses one that is used twice. The CONFIG entry has no :Label, and its record takes the
    // name of the kind.
    const char *label;
    std::string block;
    // Gets the record's open stream at its start and does not close it; the caller does. It
    // returns void because a gtest ASSERT leaves a function with a bare return. A failed ASSERT
    // therefore ends this check but not the loop that runs the others.
    Check check;
};

// Builds one keyword line: four blanks, the keyword padded to 20 columns, the value, a newline.
// The value is written as it stands, so quotes and backslashes the design needs must already be in
// it. kv(":X", "11") gives ":X", 18 blanks and "11".
std::string kv(const char *k, const std::string &v)
{
    // With the four blanks and the closing zero, 59 characters of a keyword fit; snprintf would
    // cut a longer one. A keyword of 20 characters or more would also run straight into its value,
    // because the padding is the sole separator.
    char buf[64];
    snprintf(buf, sizeof buf, "    %-20s", k);
    return buf + v + "\n";
}

// Builds the blocks together with their checks. The order of the pushes is the order of the blocks
// in the design and of the lines expected in LOAD2, so a new kind can go anywhere as long as its
// label is new. Numbers mostly differ within a block, so that a value landing in a neighbouring
// member shows up.
std::vector<Case> cases()
{
    // A block's keyword spellings belong to its kind: the height alone is written :High, :Height,
    // :Heigth, :Heght or :Hight. An unknown keyword is passed over without an error, so a wrong
    // spelling here does not fail the load and shows only in a member comparison.
    std::vector<Case> v;
    // The value of :String passes two levels of escaping. C++ turns the literal into "a\tb\"c"
    // with its backslashes, which is what stands in the design, and the loader turns that into
    // five characters: a, tab, b, quote, c.
    v.push_back({"t1", dt::block("KOTEXT",
        kv(":Label", "\"t1\"") + kv(":Mode", "KTREV") + kv(":X", "11") + kv(":Y", "12") +
        kv(":Column", "13") + kv(":Line", "14") + kv(":TextColor", "RED") +
        kv(":BackColor", "\"#001002003\"") + kv(":Font", "LKANJI") +
        kv(":String", "\"a\\tb\\\"c\""))
        , [](FILE *fp) {
            // Zeroed first, so that a member the reader does not fill compares as zero instead of
            // as whatever lay on the stack. The other checks start the same way.
            ST_FIL_TEXT d = {};
            // The readers return 0 on success. An ASSERT is used here because comparing the
            // members of a record that was not read would just add misleading failures.
            ASSERT_EQ(pr_text_read(fp, &d), 0);
            EXPECT_STREQ(d.hed.label, "t1");
            EXPECT_EQ(d.text.mode, 2);
            EXPECT_EQ(d.text.x, 11);
            EXPECT_EQ(d.text.y, 12);
            EXPECT_EQ(d.text.c, 13);
            EXPECT_EQ(d.text.l, 14);
            // A colour name becomes "#" and three decimal numbers of three digits, so RED is 255,
            // 0, 0. The background was given in that form already and comes back unchanged.
            EXPECT_STREQ(d.fc, "#255000000");
            EXPECT_STREQ(d.bc, "#001002003");
            EXPECT_EQ(d.text.font, 5);
            EXPECT_STREQ(d.text.text, "a\tb\"c");
        }});
    // In this line mode a :Data line holds three numbers, x, y and a flag, where the polygon
    // blocks have two. :PointCount has to stand before the first :Data, or the loader refuses the
    // block.
    v.push_back({"l1", dt::block("KOLINE",
        kv(":Label", "\"l1\"") + kv(":LineMode", "KLGRPH") + kv(":Function", "GXxor") +
        kv(":PointMode", "KLPRV") + kv(":LineType", "65537") + kv(":LineColor", "BLUE") +
        kv(":PointCount", "2") + kv(":Data", "  10   20 1") + kv(":Data", " -30   40 2")),
        [](FILE *fp) {
            ST_FIL_LINE d = {};
            ASSERT_EQ(pr_line_read(fp, &d), 0);
            EXPECT_EQ(d.line.mode, 2);
            // The drawing functions are Xlib's GX constants: GXxor is 6 here, and further down
            // GXcopy is 3, GXand 1, GXinvert 10, GXset 15 and GXnoop 5.
            EXPECT_EQ(d.line.func, 6);
            EXPECT_EQ(d.line.pmode, 1);
            // 65537 is one more than 16 bits can hold plus one, so a pattern cut to 16 bits
            // anywhere on the way would come back as 1.
            EXPECT_EQ(d.line.ptn, 65537);
            EXPECT_STREQ(d.col, "#000000255");
            EXPECT_EQ(d.line.pc, 2);
            // Two points give a length of 12, six for each. It is asserted before the cast below,
            // since p[0] and p[1] may be read only when both points are there.
            ASSERT_EQ(d.len, 12);
            // The points are kept behind a pointer of a general type, and the line mode decides
            // their layout. With KLGRPH they are read as Ktptgr, which has the flag beside x and
            // y.
            Ktptgr *p = (Ktptgr *)d.line.pt;
            EXPECT_EQ(p[0].x, 10); EXPECT_EQ(p[0].y, 20); EXPECT_EQ(p[0].flg, 1);
            EXPECT_EQ(p[1].x, -30); EXPECT_EQ(p[1].y, 40); EXPECT_EQ(p[1].flg, 2);
        }});
    // Two colour lines stand between :PointCount and the first :Data, which shows that the count
    // has to come earlier but not directly before the points.
    v.push_back({"p1", dt::block("KOPOLY",
        kv(":Label", "\"p1\"") + kv(":Mode", "KPCMB") + kv(":Function", "GXcopy") +
        kv(":X", "5") + kv(":Y", "6") + kv(":PointCount", "3") + kv(":PaintColor", "CYAN") +
        kv(":FrameColor", "BACK") + kv(":Data", "1 2") + kv(":Data", "3 4") +
        kv(":Data", "5 6")),
        [](FILE *fp) {
            ST_FIL_POLY d = {};
            ASSERT_EQ(pr_poly_read(fp, &d), 0);
            EXPECT_EQ(d.poly.mode, 2);
            EXPECT_EQ(d.poly.func, 3);
            EXPECT_EQ(d.poly.x, 5);
            EXPECT_EQ(d.poly.pc, 3);
            EXPECT_STREQ(d.c1, "#000255255");
            // BACK is a name without numbers of its own. It is stored as the word "back", so code
            // that reads a colour member cannot count on a leading "#".
            EXPECT_STREQ(d.c2, "back");
            // The third point is the one compared, because it is right only if the two before it
            // were counted and stored in their places.
            EXPECT_EQ(d.poly.pt[2].x, 5);
            EXPECT_EQ(d.poly.pt[2].y, 6);
        }});
    // Three ways to write text meet in this block: a quoted string with an escaped backslash, an
    // id in single quotes, and the bare word NULL for a callback that is not set.
    v.push_back({"b1", dt::block("KOBUTN",
        kv(":Label", "\"b1\"") + kv(":ButtonMode", "KBALT") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":High", "4") + kv(":FrameSize", "5") + kv(":Font", "MKANA") +
        kv(":Symbol", "\"O\\\\K\"") + kv(":PanelColor1", "WHITE") +
        kv(":PanelColor2", "DGRAY") + kv(":HighLightColor1", "LGRAY") +
        kv(":HighLightColor2", "GRAY") + kv(":SymbolColor1", "GREEN") +
        kv(":SymbolColor2", "YELLOW") + kv(":ButtonID", "'BID'") +
        kv(":CallBackON", "\"on_cb\"") + kv(":CallBackOFF", "NULL") + kv(":ButtonFlag", "7")),
        [](FILE *fp) {
            ST_FIL_BUTN d = {};
            ASSERT_EQ(pr_button_read(fp, &d), 0);
            EXPECT_EQ(d.butn.mode, 1);
            EXPECT_EQ(d.butn.h, 4);
            EXPECT_EQ(d.butn.wh, 5);
            EXPECT_EQ(d.butn.font, 2);
            // The design holds two backslashes between O and K, and the record's text has one.
            EXPECT_STREQ(d.symbol, "O\\K");
            EXPECT_STREQ(d.pc1, "#255255255");
            EXPECT_STREQ(d.sc2, "#255255000");
            // The single quotes mark an id in the design and are not part of the text that is read
            // back.
            EXPECT_STREQ(d.bid, "BID");
            EXPECT_STREQ(d.call1, "on_cb");
            // A callback given as NULL reads back as an empty string and not as a null pointer, so
            // the member can be compared as text.
            EXPECT_STREQ(d.call2, "");
            EXPECT_EQ(d.butn.flg, 7);
        }});
    // A menu block has no item count. Its items are the :ItemName lines in their order, and a last
    // one with NULL closes the list.
    v.push_back({"m1", dt::block("KOMENU",
        kv(":Label", "\"m1\"") + kv(":Mask", "Button1Mask|Button3Mask") + kv(":AreaX", "1") +
        kv(":AreaY", "2") + kv(":AreaWidth", "3") + kv(":AreaHeight", "4") +
        kv(":MenuWidth", "5") + kv(":MenuHeight", "6") + kv(":TitleFont", "KANA") +
        kv(":Title", "\"menu\"") + kv(":ItemFont", "KFKANJI") + kv(":BitmapWidth", "7") +
        kv(":BitmapHeight", "8") + kv(":BaseColor", "PINK") + kv(":TitleColor", "PGREEN") +
        kv(":ItemColor", "LBLUE") + kv(":CallBack", "\"mcb\"") + kv(":ItemName", "\"one\"") +
        kv(":ItemName", "\"two words\"") + kv(":ItemName", "NULL")),
        [](FILE *fp) {
            ST_FIL_MENU d = {};
            ASSERT_EQ(pr_menu_read(fp, &d), 0);
            // Mask names joined by "|" are combined bit by bit. Xlib's Button1Mask is 0x100 and
            // Button3Mask 0x400, which together make 0x500.
            EXPECT_EQ(d.menu.mask, 0x500);
            EXPECT_EQ(d.menu.mh, 6);
            EXPECT_EQ(d.menu.ifont, 1);
            EXPECT_STREQ(d.title, "menu");
            EXPECT_STREQ(d.mc, "#216191216");
            EXPECT_STREQ(d.call, "mcb");
            // The closing NULL is not counted: three :ItemName lines give 2. The assertion also
            // guards the indexes used below.
            ASSERT_EQ(d.cnt, 2);
            EXPECT_STREQ(d.menu.itext[0], "one");
            EXPECT_STREQ(d.menu.itext[1], "two words");
            // The entry after the last item is a null pointer, so code can walk the items without
            // the count.
            EXPECT_EQ(d.menu.itext[2], nullptr);
        }});
    // This block has the value with a type of its own: :DataType decides how the quoted :Data is
    // turned into bytes, and the check looks at those bytes instead of at text.
    v.push_back({"d3", dt::block("KODATA3",
        kv(":Label", "\"d3\"") + kv(":Mode", "KIOFF|KIDINU") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Height", "4") + kv(":Clum", "5") + kv(":Line", "2") +
        kv(":Font", "SKANJI") + kv(":Color", "RED") + kv(":BackColor", "WHITE") +
        kv(":HightColor", "GRAY") + kv(":LightColor", "DGRAY") + kv(":Position1", "KPR") +
        kv(":Position2", "KTBDW") + kv(":DataType", "KDSHEX") + kv(":Prec", "3") +
        kv(":LimitCheck", "KTBLUP|KTBLDWN") + kv(":LimitMax", "10.500000000") +
        kv(":LimitMin", "-2.250000000") + kv(":DecisionCount", "9") +
        kv(":Modify", "KTBMES7") + kv(":ModifyLineType", "8") + kv(":ModifyColor", "BLUE") +
        kv(":CursorMode", "KFNO") + kv(":PositionX", "6") + kv(":PositionY", "7") +
        kv(":CharCheck", "\"0-9\"") + kv(":DispForm", "NULL") + kv(":Data", "\"0xFFFFFFFF\"") +
        kv(":Id", "'D3'") + kv(":CallBack1", "\"b\"") + kv(":CallBack2", "\"e\"")),
        [](FILE *fp) {
            ST_FIL_DATA3 d = {};
            ASSERT_EQ(pr_data3_read(fp, &d), 0);
            // KIOFF|KIDINU gives 8, the same value the template test expects for it; the first
            // name adds no further bit.
            EXPECT_EQ(d.data3.mode, 8);
            EXPECT_EQ(d.data3.line, 2);
            EXPECT_EQ(d.data3.posi, 2);
            EXPECT_EQ(d.data3.posi2, 2);
            EXPECT_EQ(d.data3.type, 10);
            // Both limits are switched on: KTBLUP and KTBLDWN together give 3. The KOTABLE2 cell
            // below names KTBLDWN alone and expects 2.
            EXPECT_EQ(d.data3.limit, 3);
            EXPECT_DOUBLE_EQ(d.data3.max, 10.5);
            EXPECT_DOUBLE_EQ(d.data3.min, -2.25);
            // The value needs more than 16 bits. Stored in a narrower member, 0x30006 would be cut
            // to 6.
            EXPECT_EQ(d.data3.hmd, 0x30006);
            EXPECT_EQ(d.data3.imod, 2);
            EXPECT_STREQ(d.chk, "0-9");
            EXPECT_STREQ(d.hmdc, "#000000255");
            EXPECT_STREQ(d.id, "D3");
            // A size of 2 says the value is kept as 16 bits, and the copy below takes just that
            // many. Asserting it first keeps memcpy inside the data.
            ASSERT_EQ(d.size, 2);
            // the 16-bit value widened on writing reads back as its 16 bits
            int16_t h;
            // Copied out instead of read through a cast pointer, since the data is a plain area
            // that need not be aligned for the type. 0xFFFFFFFF leaves the bits 0xFFFF, which are
            // -1 as a signed 16-bit number.
            memcpy(&h, d.data3.data, 2);
            EXPECT_EQ(h, -1);
        }});
    // This KODATA2 block carries text as its data and the next one a number, so that both ways of
    // storing :Data in this kind are covered.
    v.push_back({"d2", dt::block("KODATA2",
        kv(":Label", "\"d2\"") + kv(":Mode", "KION") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Heght", "4") + kv(":CharLen", "8") + kv(":Font", "MKANJI") +
        kv(":TextColor", "RED") + kv(":BackColor", "GREEN") + kv(":HighLightColor1", "BLUE") +
        kv(":HighLightColor2", "CYAN") + kv(":DataType", "KDTM|KNANK|KNSUU") +
        kv(":Position1", "KPL") + kv(":Position2", "KPR") + kv(":Attribute1", "KDREV") +
        kv(":Attribute2", "KDNREV") + kv(":ZeroSuppress", "KDZP") +
        kv(":CursorPosition", "5") + kv(":CursorType", "KFOVR") + kv(":DataPrecision", "6") +
        kv(":Data", "\"ab\\tc\"") + kv(":Id", "'D2'") + kv(":CallBack1", "\"b2\"") +
        kv(":CallBack2", "\"e2\"")),
        [](FILE *fp) {
            ST_FIL_DATA2 d = {};
            ASSERT_EQ(pr_data2_read(fp, &d), 0);
            EXPECT_EQ(d.data2.mode, 1);
            EXPECT_EQ(d.data2.x, 1);
            EXPECT_EQ(d.data2.h, 4);
            EXPECT_EQ(d.data2.c, 8);
            EXPECT_EQ(d.data2.font, 3);
            EXPECT_STREQ(d.fc, "#255000000");
            EXPECT_STREQ(d.sc, "#000255255");
            // KDTM, KNANK and KNSUU set separate bits of one member, here 0x10000000, 0x10 and
            // 0x400. The expectation is written as an OR to keep the parts visible.
            EXPECT_EQ(d.data2.type, 0x10000000 | 0x10 | 0x400);
            EXPECT_EQ(d.data2.iposi, 1);
            EXPECT_EQ(d.data2.posi, 2);
            EXPECT_EQ(d.data2.iattr, 1);
            // KDNREV has the value 0, and the record was zeroed before the read, so this line
            // tells "off" from "on" but not from "not filled in". The attribute compared above it
            // has the value 1 and does show that its member was read.
            EXPECT_EQ(d.data2.attr, 0);
            EXPECT_EQ(d.data2.zero, 3);
            EXPECT_EQ(d.data2.cposi, 5);
            EXPECT_EQ(d.data2.ctype, 1);
            EXPECT_EQ(d.data2.prec, 6);
            EXPECT_STREQ((char *)d.data2.data, "ab\tc");
            EXPECT_STREQ(d.id, "D2");
            EXPECT_STREQ(d.call1, "b2");
            EXPECT_STREQ(d.call2, "e2");
        }});
    // A short block on purpose: it leaves out the position, size, font and colours, and still has
    // to load and give a readable record.
    v.push_back({"d2n", dt::block("KODATA2",
        kv(":Label", "\"d2n\"") + kv(":DataType", "KDTS|KDHEX") + kv(":Data", "\"0x1F\"")),
        [](FILE *fp) {
            ST_FIL_DATA2 d = {};
            ASSERT_EQ(pr_data2_read(fp, &d), 0);
            EXPECT_EQ(d.data2.type, 1);
            // The text "0x1F" was converted: the first element is the number 31. Had the
            // characters been stored, it would be the digit '0', which is 0x30.
            EXPECT_EQ(d.data2.data[0], 0x1F);
        }});
    // The item lines work in groups. The keywords before an :Item line describe a row, and :Item
    // with its number stores that row. :ItemCount has to come first, and an :Item beyond it is an
    // error. The second group gives only a name and an id.
    v.push_back({"li", dt::block("KOLIST",
        kv(":Label", "\"li\"") + kv(":Mode", "KLK|KLS") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Heght", "4") + kv(":DispItemCount", "5") +
        kv(":FrameSize", "6") + kv(":TitleHigh", "7") + kv(":Arow", "8") +
        kv(":SelectItemType", "KLSH") + kv(":Position", "KPR") + kv(":TitleFont", "KANJI") +
        kv(":Title", "\"T\"") + kv(":ItemFont", "MKANA") + kv(":StartItem", "9") +
        kv(":ScrollbarColor", "RED") + kv(":HighLightColor1", "GREEN") +
        kv(":HighLightColor2", "BLUE") + kv(":ListBackColor", "CYAN") +
        kv(":KeisenColor", "MAGENTA") + kv(":TitleColor", "YELLOW") +
        kv(":TitleBackColor", "PINK") + kv(":Id", "'LI'") + kv(":CallBack", "\"lcb\"") +
        kv(":ItemCount", "2") +
        kv(":ItemName", "\"first\"") + kv(":ItemColor", "RED") + kv(":BackColor", "WHITE") +
        kv(":SelectItemColor", "BLUE") + kv(":SelectBackColor", "GRAY") +
        kv(":ItemId", "41") + kv(":Item", "0") + kv(":ItemName", "\"second\"") +
        kv(":ItemId", "42") + kv(":Item", "1")),
        [](FILE *fp) {
            ST_FIL_LIST d = {};
            ASSERT_EQ(pr_list_read(fp, &d), 0);
            // KLK and KLS combine to 5, so the two names are bits of one mode and their order in
            // the design does not matter.
            EXPECT_EQ(d.list.mode, 5);
            EXPECT_EQ(d.list.x, 1);
            EXPECT_EQ(d.list.hl, 5);
            EXPECT_EQ(d.list.wh, 6);
            EXPECT_EQ(d.list.th, 7);
            EXPECT_EQ(d.list.arow, 8);
            EXPECT_EQ(d.list.ds, 6);
            EXPECT_EQ(d.list.posi, 2);
            EXPECT_EQ(d.list.tfont, 1);
            EXPECT_STREQ(d.title, "T");
            EXPECT_EQ(d.list.ifont, 2);
            EXPECT_EQ(d.list.stl, 9);
            EXPECT_STREQ(d.pc, "#255000000");
            // The list's own background comes from :ListBackColor. The :BackColor further down in
            // the same block belongs to a row, so the two must not be mixed up when keywords are
            // added.
            EXPECT_STREQ(d.lc, "#000255255");
            EXPECT_STREQ(d.kc, "#255000255");
            EXPECT_STREQ(d.tbc, "#216191216");
            EXPECT_STREQ(d.id, "LI");
            EXPECT_STREQ(d.call, "lcb");
            // The count comes from the two rows, and the indexes 0 and 1 below depend on it.
            ASSERT_EQ(d.cnt, 2);
            EXPECT_STREQ(d.list.item[0].sym, "first");
            EXPECT_STREQ(d.list.item[0].sbc, "#192192192");
            // Unlike the quoted ids of other blocks, a row's id is written as a bare number and
            // kept as an unsigned one.
            EXPECT_EQ(d.list.item[0].id, 41u);
            EXPECT_STREQ(d.list.item[1].sym, "second");
            // a keyword a row does not give keeps the value of the row before
            EXPECT_STREQ(d.list.item[1].fc, "#255000000");
            // The second row gives its own id, so 42 replaces the 41 it would otherwise have kept.
            EXPECT_EQ(d.list.item[1].id, 42u);
        }});
    // Three groups follow the table's own settings: columns closed by :Cset, lines closed by :Lset
    // and cells closed by :Dset. Two columns and one line allow 2 * 1 = 2 cells, and both are
    // given. The second column and the second cell leave out most keywords and take those values
    // from the group before.
    v.push_back({"tb", dt::block("KOTABLE",
        kv(":Label", "\"tb\"") + kv(":X", "1") + kv(":Y", "2") + kv(":MatrixWidth", "3") +
        kv(":MatrixHeigth", "4") + kv(":ViewWidth", "5") + kv(":ViewHeigth", "6") +
        kv(":ClumUse", "7") + kv(":LineUse", "8") + kv(":PanelColor", "RED") +
        kv(":LightColor", "GREEN") + kv(":DarkColor", "BLUE") + kv(":tateColor", "CYAN") +
        kv(":yokoColor", "YELLOW") + kv(":tatePattern", "9") + kv(":yokoPattern", "10") +
        kv(":CallBack1", "\"tb1\"") + kv(":CallBack2", "\"tb2\"") +
        kv(":Ccount", "2") + kv(":Lcount", "1") +
        kv(":CsetClum", "3") + kv(":CsetFont", "KANJI") + kv(":CsetTitle", "\"c0\"") +
        kv(":CsetColor", "RED") + kv(":CsetPosition", "KPL") + kv(":Cset", "0") +
        kv(":CsetClum", "4") + kv(":CsetTitle", "\"c1\"") + kv(":Cset", "1") +
        kv(":LsetLine", "5") + kv(":LsetFont", "LKANA") + kv(":LsetTitle", "\"l0\"") +
        kv(":LsetColor", "BLUE") + kv(":LsetPosition", "KPR") + kv(":Lset", "0") +
        kv(":DsetMode", "KIDEXP") + kv(":DsetClum", "6") + kv(":DsetFont", "SKANJI") +
        kv(":DsetColor", "GREEN") + kv(":DsetType1", "KPR") + kv(":DsetType2", "KDTXT") +
        kv(":DsetType3", "2") + kv(":Dset", "0") +
        kv(":DsetMode", "KIDIN") + kv(":Dset", "1")),
        [](FILE *fp) {
            // The three arrays read here end with an extra entry marked -1, which makes it legal
            // to look at the index equal to the count, as the checks of cset[2] and dset[2] do.
            ST_FIL_TABLE d = {};
            ASSERT_EQ(pr_table_read(fp, &d), 0);
            EXPECT_EQ(d.table.x, 1);
            EXPECT_EQ(d.table.mh, 4);
            EXPECT_EQ(d.table.vh, 6);
            EXPECT_EQ(d.table.ctc, 7);
            EXPECT_EQ(d.table.ltc, 8);
            EXPECT_STREQ(d.pc, "#255000000");
            EXPECT_STREQ(d.hc, "#255255000");
            EXPECT_EQ(d.table.vp, 9);
            EXPECT_EQ(d.table.hp, 10);
            EXPECT_STREQ(d.subb, "tb1");
            EXPECT_STREQ(d.sube, "tb2");
            // Both counts are asserted before the arrays are touched; the indexes below, the
            // closing entries included, are right only for 2 columns and 1 line.
            ASSERT_EQ(d.ccnt, 2);
            ASSERT_EQ(d.lcnt, 1);
            EXPECT_EQ(d.table.cset[0].clum, 3);
            EXPECT_EQ(d.table.cset[0].font, 1);
            EXPECT_STREQ(d.table.cset[0].col, "#255000000");
            EXPECT_EQ(d.table.cset[0].posi, 1);
            EXPECT_STREQ(d.table.cset[1].titl, "c1");
            // Index 2 is the entry after the two columns. Its -1 ends the array for code that
            // walks it without the count.
            EXPECT_EQ(d.table.cset[2].clum, -1);
            EXPECT_EQ(d.table.lset[0].line, 5);
            EXPECT_EQ(d.table.lset[0].font, 4);
            EXPECT_STREQ(d.table.lset[0].titl, "l0");
            EXPECT_EQ(d.table.lset[0].posi, 2);
            EXPECT_EQ(d.table.dset[0].mode, 256);
            EXPECT_EQ(d.table.dset[0].clum, 6);
            EXPECT_EQ(d.table.dset[0].font, 1);
            // GREEN is not the full green one might expect: the names stand for fixed values, and
            // this one is 35, 147, 35.
            EXPECT_STREQ(d.table.dset[0].col, "#035147035");
            // The names of the :DsetType keywords do not tell where they go: :DsetType1 ends up in
            // posi, :DsetType2 in type and :DsetType3 in prec.
            EXPECT_EQ(d.table.dset[0].posi, 2);
            EXPECT_EQ(d.table.dset[0].prec, 2);
            EXPECT_EQ(d.table.dset[1].mode, 1);
            // The second cell gave just :DsetMode, so the 8 is the KDTXT of the first cell carried
            // over. Its own mode replaced the 256 of that cell.
            EXPECT_EQ(d.table.dset[1].type, 8);
            // The cell array is closed in the same way, here by a mode of -1 at index 2.
            EXPECT_EQ(d.table.dset[2].mode, -1);
        }});
    // The fullest block of the table. Twelve column widths are spread over two :CellWideData
    // lines, the symbols are given by index, and a single cell out of the 12 * 1 possible ones is
    // described, with its margins after its positions.
    v.push_back({"t2", dt::block("KOTABLE2",
        kv(":Label", "\"t2\"") + kv(":X", "1") + kv(":Y", "2") + kv(":FrameSize", "3") +
        kv(":MatrixWidth", "4") + kv(":MatrixHight", "5") + kv(":ViewWidth", "6") +
        kv(":ViewHight", "7") + kv(":CellWide", "12") + kv(":CellHight", "1") +
        kv(":CellWideData", "1 2 3 4 5 6 7 8 9 10 ") + kv(":CellWideData", "11 12 ") +
        kv(":CellHightData", "20 ") + kv(":CellClumSymbol", "3\t\"sym3\"") +
        kv(":CellLineSymbol", "0\t\"row\"") + kv(":FixTitleLine", "8") +
        kv(":FixTitleClum", "9") + kv(":MoveTitleLine", "10") + kv(":MoveTitleClum", "11") +
        kv(":DispStartLine", "12") + kv(":DispStartClum", "13") + kv(":HightColor", "RED") +
        kv(":LightColor", "GREEN") + kv(":SbarColor", "BLUE") + kv(":CallBack1", "\"s\"") +
        kv(":CallBack2", "\"b\"") + kv(":CallBack3", "\"e\"") +
        kv(":DataMode", "KIDIN") + kv(":Clum", "4") + kv(":Line", "1") + kv(":Font", "LKANJI") +
        kv(":Color", "CYAN") + kv(":BackColor", "YELLOW") + kv(":Position1", "KPR") +
        kv(":Position2", "KTBUP") + kv(":DataType", "KDDOUBL") + kv(":Prec", "2") +
        kv(":LimitCheck", "KTBLDWN") + kv(":LimitMax", "4.500000000") +
        kv(":LimitMin", "-1.000000000") + kv(":DecisionCount", "3") +
        kv(":Modify", "KTBSLA2") + kv(":ModifyLineType", "4") + kv(":ModifyColor", "PINK") +
        kv(":CursorMode", "KFOVR") + kv(":PositionX", "5") + kv(":PositionY", "6") +
        kv(":CharCheck", "\"abc\"") + kv(":DispForm", "NULL") + kv(":NextCellType", "KTBPRV") +
        kv(":NextLine", "7") + kv(":NextClum", "8") + kv(":BackLine", "9") +
        kv(":BackClum", "10") + kv(":JointRight", "ON") + kv(":JointUnder", "OFF") +
        kv(":VLineType", "11") + kv(":HLineType", "12") + kv(":VColor", "WHEAT") +
        kv(":HColor", "LBLUE") + kv(":UpMargin", "1") + kv(":DownMargin", "2") +
        kv(":LeftMargin", "3") + kv(":RightMargin", "4") + kv(":Data", "\"1.250000000\"") +
        kv(":CellData", "0")),
        [](FILE *fp) {
            ST_FIL_TABLE2 d = {};
            ASSERT_EQ(pr_table2_read(fp, &d), 0);
            EXPECT_EQ(d.table2.x, 1);
            EXPECT_EQ(d.table2.wh, 3);
            EXPECT_EQ(d.table2.mh, 5);
            EXPECT_EQ(d.table2.vh, 7);
            EXPECT_EQ(d.table2.ctl, 8);
            EXPECT_EQ(d.table2.ltc, 9);
            EXPECT_EQ(d.table2.mctl, 10);
            EXPECT_EQ(d.table2.mltc, 11);
            EXPECT_EQ(d.table2.stal, 12);
            EXPECT_EQ(d.table2.stac, 13);
            EXPECT_STREQ(d.tc, "#255000000");
            EXPECT_STREQ(d.sc, "#000000255");
            EXPECT_STREQ(d.subs, "s");
            EXPECT_STREQ(d.subb, "b");
            EXPECT_STREQ(d.sube, "e");
            // Twelve columns are more than one :CellWideData line of this block holds, so the
            // second line has to continue where the first stopped instead of starting at 0 again.
            ASSERT_EQ(d.ccnt, 12);
            ASSERT_EQ(d.lcnt, 1);
            // Index 9 is the last width of the first line and index 11 the last of the second;
            // together they show that no width was lost or written twice at the break.
            EXPECT_EQ(d.table2.cwd[9], 10);
            EXPECT_EQ(d.table2.cwd[11], 12);
            // The entry after the twelfth width closes the array.
            EXPECT_EQ(d.table2.cwd[12], -1);
            EXPECT_EQ(d.table2.lhd[0], 20);
            // Asserted because the next lines index the array. A symbol line gives an index, a tab
            // and the text, so "3", tab, "sym3" fills index 3.
            ASSERT_NE(d.csym, nullptr);
            EXPECT_STREQ(d.csym[3], "sym3");
            // A column without a symbol line has an empty string in its place, so an entry can be
            // read as text without first testing the pointer.
            EXPECT_STREQ(d.csym[0], "");
            EXPECT_STREQ(d.lsym[0], "row");
            // The one cell described by the block, stored by :CellData 0. The members compared
            // below all belong to it.
            Ktdtset &c = d.table2.dtset[0];
            EXPECT_EQ(c.dmode, 1);
            EXPECT_EQ(c.clum, 4);
            EXPECT_EQ(c.line, 1);
            EXPECT_EQ(c.font, 5);
            EXPECT_STREQ(c.col, "#000255255");
            EXPECT_STREQ(c.bcol, "#255255000");
            // Position and side margins share one number: the left margin 3 times 256 plus the
            // right margin 4 is 772, which moved up by 16 bits and joined with KPR, 2, gives
            // 0x03040002. The margins come later in the block than :Position1, so packing has to
            // wait until the cell is complete.
            EXPECT_EQ(c.posi, (3 * 256 + 4) << 16 | 2);
            // The vertical position is packed alike: the upper margin 1 times 256 plus the lower
            // margin 2 is 258, and with KTBUP, 1, in the low half this makes 0x01020001.
            EXPECT_EQ(c.posi2, (1 * 256 + 2) << 16 | 1);
            EXPECT_EQ(c.type, 12);
            EXPECT_EQ(c.prec, 2);
            EXPECT_EQ(c.limit, 2);
            // The limits 4.5 and -1.0 and the data 1.25 below can be held exactly in binary, so
            // the comparison does not depend on rounding.
            EXPECT_DOUBLE_EQ(c.max, 4.5);
            EXPECT_DOUBLE_EQ(c.min, -1.0);
            EXPECT_EQ(c.idec, 3);
            EXPECT_EQ(c.hmd, 0x40001);
            EXPECT_EQ(c.sp, 4);
            EXPECT_STREQ(c.hmdc, "#216191216");
            EXPECT_EQ(c.imod, 1);
            EXPECT_EQ(c.cx, 5);
            EXPECT_EQ(c.cy, 6);
            EXPECT_STREQ(c.chk, "abc");
            EXPECT_EQ(c.next, 2);
            EXPECT_EQ(c.ncell, 7);
            EXPECT_EQ(c.ncelc, 8);
            EXPECT_EQ(c.bcell, 9);
            EXPECT_EQ(c.bcelc, 10);
            // ON and OFF are stored as 1 and 0. The join to the right is on and the one downward
            // off, so exchanging the two would fail.
            EXPECT_EQ(c.rjoin, 1);
            EXPECT_EQ(c.djoin, 0);
            EXPECT_EQ(c.vp, 11);
            EXPECT_EQ(c.hp, 12);
            EXPECT_STREQ(c.vc, "#216216191");
            EXPECT_STREQ(c.hc, "#191216216");
            double v;
            // The cell's data holds the bytes of a double for KDDOUBL, not the quoted digits, and
            // is copied out for the same reason of alignment as in the KODATA3 check.
            memcpy(&v, c.data, sizeof v);
            EXPECT_DOUBLE_EQ(v, 1.25);
            // The array ends after the cells that were given, not after the 12 the grid could
            // hold: one :CellData line puts the closing -1 at index 1.
            EXPECT_EQ(d.table2.dtset[1].dmode, -1);
        }});
    // The word :Type has two uses in this block. The first names the kind of the block; a later
    // one names the type of an item and must not start or change a block. :ItemNo stores the item
    // whose keywords stand before it.
    v.push_back({"mp", dt::block("KOMPANE",
        kv(":Label", "\"mp\"") + kv(":Width", "30") + kv(":Height", "40") +
        kv(":PanelColor", "RED") + kv(":HighLightColor1", "GREEN") +
        kv(":HighLightColor2", "BLUE") + kv(":Font", "LKANA") + kv(":Title", "\"\"") +
        kv(":ItemCount", "2") + kv(":Type", "KMSUB") + kv(":ItemColor", "RED") +
        kv(":Symbol", "\"s\"") + kv(":Panel", "\"sub\"") + kv(":Id", "'I1'") +
        kv(":Flag", "ON") + kv(":ItemNo", "0") + kv(":Type", "KMTEXT") + kv(":Panel", "NULL") +
        kv(":Id", "0") + kv(":Flag", "OFF") + kv(":ItemNo", "1")),
        [](FILE *fp) {
            ST_FIL_MPANE d = {};
            ASSERT_EQ(pr_mpane_read(fp, &d), 0);
            EXPECT_EQ(d.mpane.w, 30);
            EXPECT_EQ(d.mpane.h, 40);
            EXPECT_STREQ(d.pc, "#255000000");
            EXPECT_STREQ(d.bc, "#000000255");
            EXPECT_EQ(d.mpane.font, 4);
            EXPECT_STREQ(d.titl, "");
            ASSERT_EQ(d.count, 2);
            // KMSUB gives 3 and, for the other item, KMTEXT gives 1, although both were written
            // with the keyword that also opens the block.
            EXPECT_EQ(d.mpane.item[0].type, 3);
            EXPECT_STREQ(d.mpane.item[0].sc, "#255000000");
            EXPECT_STREQ(d.mpane.item[0].sym, "s");
            EXPECT_STREQ((char *)d.mpane.item[0].pane, "sub");
            // An id written in single quotes is kept as the address of its text, which is why the
            // number is cast to a pointer here. The second item has a plain 0 instead, so code
            // must know which of the two it has before following it.
            EXPECT_STREQ((char *)d.mpane.item[0].id, "I1");
            EXPECT_EQ(d.mpane.item[0].flg, 1);
            EXPECT_EQ(d.mpane.item[1].type, 1);
            // A panel given as NULL is a null pointer here, where the callbacks of other kinds
            // read back as empty strings.
            EXPECT_EQ(d.mpane.item[1].pane, nullptr);
            EXPECT_EQ(d.mpane.item[1].id, 0u);
            EXPECT_EQ(d.mpane.item[1].flg, 0);
        }});
    // A group's label and its members are written without quotes. :LabelCount comes before the
    // names, and a name beyond the count is refused. The members t1 and l1 are objects of the same
    // design.
    v.push_back({"gr", dt::block("GROUP",
        kv(":Label", "gr") + kv(":GroupType", "2") + kv(":LabelCount", "2") +
        kv(":LabelName", "t1") + kv(":LabelName", "l1")),
        [](FILE *fp) {
            ST_FIL_GROUP d = {};
            ASSERT_EQ(pr_group_read(fp, &d), 0);
            EXPECT_STREQ(d.name, "gr");
            EXPECT_EQ(d.type, 2);
            ASSERT_EQ(d.cnt, 2);
            EXPECT_STREQ(d.label[1], "l1");
        }});
    // The grid settings have no :Label. Their record is W/OBJ/CONFIG, which is why the loader does
    // not let an ordinary object take that label.
    v.push_back({"CONFIG", dt::block("CONFIG",
        kv(":ScaleX", "3") + kv(":ScaleY", "4") + kv(":ScaleW", "5") + kv(":ScaleH", "6") +
        kv(":ScaleColor", "MAGENTA") + kv(":EditInfo", "ON") + kv(":ScaleType", "1")),
        [](FILE *fp) {
            ST_CONFIG d = {};
            ASSERT_EQ(pr_config_read(fp, &d), 0);
            EXPECT_EQ(d.x, 3);
            EXPECT_EQ(d.h, 6);
            EXPECT_EQ(d.info, 1);
            EXPECT_EQ(d.type, 1);
            EXPECT_STREQ(d.color, "#255000255");
        }});
    v.push_back({"k1", dt::block("KOKEI",
        kv(":Label", "\"k1\"") + kv(":Function", "GXand") + kv(":Mode", "KKTATE") +
        kv(":LineType", "3") + kv(":LineColor", "GREEN") + kv(":X", "4") + kv(":Y", "5") +
        kv(":Length", "6") + kv(":Count", "7") + kv(":Delta", "8")),
        [](FILE *fp) {
            ST_FIL_KEI d = {};
            ASSERT_EQ(pr_kei_read(fp, &d), 0);
            EXPECT_EQ(d.kei.func, 1);
            EXPECT_EQ(d.kei.mode, 1);
            EXPECT_EQ(d.kei.ptn, 3);
            EXPECT_STREQ(d.col, "#035147035");
            EXPECT_EQ(d.kei.x, 4);
            EXPECT_EQ(d.kei.y, 5);
            EXPECT_EQ(d.kei.len, 6);
            EXPECT_EQ(d.kei.lc, 7);
            EXPECT_EQ(d.kei.delta, 8);
        }});
    // The third colour is given by its numbers and the first two by name, so both ways of writing
    // a colour are mixed within one block.
    v.push_back({"r1", dt::block("KORECT",
        kv(":Label", "\"r1\"") + kv(":Mode", "KRDWB") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Height", "4") + kv(":FrameSize", "5") +
        kv(":Color1", "RED") + kv(":Color2", "GREEN") + kv(":Color3", "\"#009008007\"")),
        [](FILE *fp) {
            ST_FIL_RECT d = {};
            ASSERT_EQ(pr_rect_read(fp, &d), 0);
            EXPECT_EQ(d.rect.mode, 5);
            EXPECT_EQ(d.rect.x, 1);
            EXPECT_EQ(d.rect.y, 2);
            EXPECT_EQ(d.rect.w, 3);
            EXPECT_EQ(d.rect.h, 4);
            EXPECT_EQ(d.rect.wh, 5);
            EXPECT_STREQ(d.c1, "#255000000");
            EXPECT_STREQ(d.c2, "#035147035");
            EXPECT_STREQ(d.c3, "#009008007");
        }});
    v.push_back({"a1", dt::block("KOARC",
        kv(":Label", "\"a1\"") + kv(":Mode", "KACMB") + kv(":FillType", "KSLIC") +
        kv(":X", "1") + kv(":Y", "2") + kv(":Width", "3") + kv(":Height", "4") +
        kv(":StartAngle", "45") + kv(":DispAngle", "90") + kv(":PaintColor", "YELLOW") +
        kv(":FrameColor", "MAGENTA")),
        [](FILE *fp) {
            ST_FIL_ARC d = {};
            ASSERT_EQ(pr_arc_read(fp, &d), 0);
            EXPECT_EQ(d.arc.mode, 2);
            EXPECT_EQ(d.arc.type, 1);
            EXPECT_EQ(d.arc.h, 4);
            EXPECT_EQ(d.arc.as, 45);
            EXPECT_EQ(d.arc.ae, 90);
            EXPECT_STREQ(d.c1, "#255255000");
            EXPECT_STREQ(d.c2, "#255000255");
        }});
    // The test does not create the bitmap named here, and the load still succeeds: the name goes
    // into the record as text.
    v.push_back({"im", dt::block("KOIMAG",
        kv(":Label", "\"im\"") + kv(":Mode", "KIDAT") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Heigth", "4") + kv(":Color", "BLACK") +
        kv(":BackColor", "WHITE") + kv(":ImagName", "\"/tmp/x.xbm\"")),
        [](FILE *fp) {
            ST_FIL_IMAG d = {};
            ASSERT_EQ(pr_imag_read(fp, &d), 0);
            EXPECT_EQ(d.imag.mode, 1);
            EXPECT_EQ(d.imag.h, 4);
            EXPECT_STREQ(d.fc, "#000000000");
            EXPECT_STREQ(d.bc, "#255255255");
            EXPECT_STREQ(d.str, "/tmp/x.xbm");
        }});
    v.push_back({"bx", dt::block("KOBOXC",
        kv(":Label", "\"bx\"") + kv(":Mode", "KCARC") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Height", "4") + kv(":Color", "RED") +
        kv(":BackColor", "BLUE")),
        [](FILE *fp) {
            ST_FIL_BOXC d = {};
            ASSERT_EQ(pr_boxc_read(fp, &d), 0);
            EXPECT_EQ(d.boxc.mode, 2);
            EXPECT_EQ(d.boxc.w, 3);
            EXPECT_STREQ(d.col, "#255000000");
            EXPECT_STREQ(d.bak, "#000000255");
        }});
    v.push_back({"in", dt::block("KOINPUT",
        kv(":Label", "\"in\"") + kv(":Mode", "KIWAK") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Length", "20") + kv(":Font", "SKANJI") + kv(":Buff", "\"in_dat\"") +
        kv(":TextColor", "RED") + kv(":BackColor", "WHITE") + kv(":Id", "'IN'") +
        kv(":CallBack1", "\"ib\"") + kv(":CallBack2", "\"ie\"")),
        [](FILE *fp) {
            ST_FIL_INPUT d = {};
            ASSERT_EQ(pr_input_read(fp, &d), 0);
            EXPECT_EQ(d.input.mode, 1);
            EXPECT_EQ(d.input.len, 20);
            EXPECT_EQ(d.input.font, 1);
            EXPECT_STREQ(d.fc, "#255000000");
            EXPECT_STREQ(d.id, "IN");
            EXPECT_STREQ(d.callb, "ib");
            EXPECT_STREQ(d.calle, "ie");
        }});
    v.push_back({"sb", dt::block("KOSBAR",
        kv(":Label", "\"sb\"") + kv(":Mode", "KBBT|KBYOKO2") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Hight", "4") + kv(":BarLength", "5") +
        kv(":BackColor", "RED") + kv(":BarColor", "GREEN") + kv(":HighLightColor1", "BLUE") +
        kv(":HighLightColor2", "CYAN") + kv(":CallBack", "\"scb\"") + kv(":BarPosition", "6")),
        [](FILE *fp) {
            ST_FIL_SBAR d = {};
            ASSERT_EQ(pr_sbar_read(fp, &d), 0);
            // KBBT and KBYOKO2 together give 19. More than one bit is set, so the member has to be
            // taken apart with masks and not compared with a single name.
            EXPECT_EQ(d.sbar.mode, 19);
            EXPECT_EQ(d.sbar.h, 4);
            EXPECT_EQ(d.sbar.bl, 5);
            EXPECT_EQ(d.sbar.bp, 6);
            EXPECT_STREQ(d.pc, "#255000000");
            EXPECT_STREQ(d.hc2, "#000255255");
            EXPECT_STREQ(d.call, "scb");
        }});
    v.push_back({"po", dt::block("KOPOIT",
        kv(":Label", "\"po\"") + kv(":Mask", "Button123Mask") + kv(":X", "1") +
        kv(":Y", "2") + kv(":Width", "3") + kv(":Height", "4") + kv(":Id", "'PO'") +
        kv(":CallBack", "\"pcb\"")),
        [](FILE *fp) {
            ST_FIL_POIT d = {};
            ASSERT_EQ(pr_poit_read(fp, &d), 0);
            // Button123Mask stands for the three button bits together: 0x100, 0x200 and 0x400 make
            // 0x700.
            EXPECT_EQ(d.poit.butn, 0x700);
            EXPECT_EQ(d.poit.h, 4);
            EXPECT_STREQ(d.id, "PO");
            EXPECT_STREQ(d.call, "pcb");
        }});
    v.push_back({"mv", dt::block("KOMOVE",
        kv(":Label", "\"mv\"") + kv(":Mask", "Button2Mask") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Height", "4") + kv(":CallBack", "\"mcb\"")),
        [](FILE *fp) {
            ST_FIL_MOVE d = {};
            ASSERT_EQ(pr_move_read(fp, &d), 0);
            EXPECT_EQ(d.move.mask, 0x200);
            EXPECT_EQ(d.move.w, 3);
            EXPECT_STREQ(d.call, "mcb");
        }});
    v.push_back({"it", dt::block("KOITEXT",
        kv(":Label", "\"it\"") + kv(":Mode", "KIKEI") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Colum", "10") + kv(":Line", "3") + kv(":TextColor", "RED") +
        kv(":BackColor", "WHITE") + kv(":Font", "MKANJI") + kv(":Buff", "\"it_dat\"") +
        kv(":Id", "'IT'") + kv(":CallBack1", "\"b\"") + kv(":CallBack2", "\"e\"")),
        [](FILE *fp) {
            ST_FIL_ITEXT d = {};
            ASSERT_EQ(pr_itext_read(fp, &d), 0);
            EXPECT_EQ(d.itext.mode, 2);
            EXPECT_EQ(d.itext.c, 10);
            EXPECT_EQ(d.itext.l, 3);
            EXPECT_EQ(d.itext.font, 3);
            EXPECT_STREQ(d.fc, "#255000000");
            EXPECT_STREQ(d.id, "IT");
            EXPECT_STREQ(d.callb, "b");
        }});
    v.push_back({"ra", dt::block("KORAST",
        kv(":Label", "\"ra\"") + kv(":Mode", "KRSBAR") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "3") + kv(":Heigth", "4") + kv(":RasterName", "\"pic.ras\"")),
        [](FILE *fp) {
            ST_FIL_RAST d = {};
            ASSERT_EQ(pr_rast_read(fp, &d), 0);
            EXPECT_EQ(d.rast.mode, 1);
            EXPECT_EQ(d.rast.h, 4);
            EXPECT_STREQ(d.str, "pic.ras");
        }});
    // The text has three characters once its doubled backslash is read as one, which fits the
    // :CharLen of 6 that stands before it.
    v.push_back({"id", dt::block("KOIDATA",
        kv(":Label", "\"id\"") + kv(":Mode", "KIDEXP|KIDIND") + kv(":X", "1") +
        kv(":Y", "2") + kv(":Width", "3") + kv(":Heght", "4") + kv(":CharLen", "6") +
        kv(":Font", "LKANA") + kv(":TextColor", "RED") + kv(":BackColor", "WHITE") +
        kv(":HighLightColor1", "GRAY") + kv(":HighLightColor2", "DGRAY") +
        kv(":Position", "KPL") + kv(":DataType", "KDTXT") + kv(":DataPrecision", "2") +
        kv(":Data", "\"x\\\\y\"") + kv(":Id", "'ID'") + kv(":CallBack1", "\"b\"") +
        kv(":CallBack2", "\"e\"")),
        [](FILE *fp) {
            ST_FIL_IDATA d = {};
            ASSERT_EQ(pr_idata_read(fp, &d), 0);
            // 272 is 256 + 16. The 256 is KIDEXP, as in the first cell of the KOTABLE block, so
            // KIDIND adds the 16.
            EXPECT_EQ(d.idata.mode, 272);
            EXPECT_EQ(d.idata.c, 6);
            EXPECT_EQ(d.idata.font, 4);
            EXPECT_EQ(d.idata.posi, 1);
            EXPECT_EQ(d.idata.type, 8);
            EXPECT_EQ(d.idata.prec, 2);
            EXPECT_STREQ(d.sc, "#084084084");
            EXPECT_STREQ((char *)d.idata.data, "x\\y");
            EXPECT_STREQ(d.id, "ID");
        }});
    // The text comes last in this block, after :BuffSize, and holds a line break written as a
    // backslash and an n.
    v.push_back({"nt", dt::block("KONTEXT",
        kv(":Label", "\"nt\"") + kv(":Mode", "KION|KITVS|KITK") + kv(":X", "1") +
        kv(":Y", "2") + kv(":Clum", "3") + kv(":Line", "4") + kv(":MaxClum", "5") +
        kv(":MaxLine", "6") + kv(":Font", "SKANA") + kv(":BuffSize", "100") +
        kv(":TextColor", "RED") + kv(":BackColor", "WHITE") + kv(":PanelColor", "GRAY") +
        kv(":HighLightColor1", "BLUE") + kv(":HighLightColor2", "CYAN") + kv(":Id", "'NT'") +
        kv(":CallBack1", "\"b\"") + kv(":CallBack2", "\"e\"") + kv(":Flag", "KION") +
        kv(":Text", "\"line1\\nline2\"")),
        [](FILE *fp) {
            ST_FIL_NTEXT d = {};
            ASSERT_EQ(pr_ntext_read(fp, &d), 0);
            // The three names give 21, which is 16 + 4 + 1. KION is the 1, as the :Flag line of
            // this block shows by itself.
            EXPECT_EQ(d.ntext.mode, 21);
            EXPECT_EQ(d.ntext.ml, 6);
            EXPECT_EQ(d.ntext.size, 100);
            EXPECT_EQ(d.ntext.flg, 1);
            // The length is that of the buffer, 100 as in :BuffSize, and not that of the text,
            // which has 5 + 1 + 5 = 11 characters.
            EXPECT_EQ(d.len, 100);
            EXPECT_STREQ(d.pc, "#192192192");
            EXPECT_STREQ(d.ntext.text, "line1\nline2");
            EXPECT_STREQ(d.call2, "e");
        }});
    // :Panel names the KOMPANE block of this design by its label.
    v.push_back({"nm", dt::block("KONMENU",
        kv(":Label", "\"nm\"") + kv(":Mode", "KMPOP") + kv(":Mask", "Button3Mask") +
        kv(":X", "1") + kv(":Y", "2") + kv(":Width", "3") + kv(":Height", "4") +
        kv(":FrameSize", "5") + kv(":Font", "KANJI") + kv(":Symbol", "\"File\"") +
        kv(":PanelColor", "RED") + kv(":SymbolColor", "GREEN") +
        kv(":HighLightColor1", "BLUE") + kv(":HighLightColor2", "CYAN") +
        kv(":Panel", "\"mp\"") + kv(":Id", "'NM'") + kv(":CallBack1", "\"b\"") +
        kv(":CallBack2", "\"e\"") + kv(":MenuFlag", "ON")),
        [](FILE *fp) {
            ST_FIL_NMENU d = {};
            ASSERT_EQ(pr_nmenu_read(fp, &d), 0);
            EXPECT_EQ(d.nmenu.mode, 2);
            EXPECT_EQ(d.nmenu.mask, 0x400);
            EXPECT_EQ(d.nmenu.wh, 5);
            EXPECT_EQ(d.nmenu.flg, 1);
            EXPECT_STREQ(d.pane, "mp");
            // Compares addresses, not text: equal text in a second place would not pass.
            EXPECT_EQ((void *)d.nmenu.pane, (void *)d.pane) << "the pane member names the pane";
            EXPECT_STREQ(d.sym, "File");
            EXPECT_STREQ(d.id, "NM");
            EXPECT_STREQ(d.bc, "#000255255");
        }});
    // The visible size and the size of the painted area are both given, 300 by 400 and 600 by 700,
    // with different numbers so that taking one for the other fails.
    v.push_back({"cv", dt::block("KOCANV",
        kv(":Label", "\"cv\"") + kv(":Mode", "KCSBAR") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "300") + kv(":Hight", "400") + kv(":FrameSize", "5") +
        kv(":PaintWidth", "600") + kv(":PaintHight", "700") + kv(":PaintDispX", "8") +
        kv(":PaintDispY", "9") + kv(":BackColor", "RED") + kv(":PanelColor", "GREEN") +
        kv(":HightColor", "BLUE") + kv(":LightColor", "CYAN")),
        [](FILE *fp) {
            ST_FIL_CANV d = {};
            ASSERT_EQ(pr_canv_read(fp, &d), 0);
            EXPECT_EQ(d.canv.mode, 1);
            EXPECT_EQ(d.canv.h, 400);
            EXPECT_EQ(d.canv.ch, 700);
            EXPECT_EQ(d.canv.dy, 9);
            EXPECT_STREQ(d.cc, "#255000000");
            EXPECT_STREQ(d.bc, "#000255255");
        }});
    // The frame and the paint each have a mode and two colours, and this block gives the two sides
    // different values throughout. The KONARC and KONPOLY blocks after it repeat the same keywords
    // with other names, so that more of the named values are covered.
    v.push_back({"nr", dt::block("KONRECT",
        kv(":Label", "\"nr\"") + kv(":Mode", "KPP|KPF") + kv(":Function", "GXinvert") +
        kv(":FrameWidth", "2") + kv(":FrameLineType", "KDDDOT") +
        kv(":FramePaintMode", "KPFORE") + kv(":FrameColor", "RED") +
        kv(":FrameBackColor", "GREEN") + kv(":TileType", "KTUSR") + kv(":TilePattern", "5") +
        kv(":TileBitmap", "\"tile.xbm\"") + kv(":TileBitmapWidth", "16") +
        kv(":TileBitmapHight", "8") + kv(":PaintMode", "KPREVERSE") +
        kv(":PaintColor", "BLUE") + kv(":PaintBackColor", "CYAN") + kv(":X", "1") +
        kv(":Y", "2") + kv(":Width", "3") + kv(":Height", "4")),
        [](FILE *fp) {
            ST_FIL_NRECT d = {};
            ASSERT_EQ(pr_nrect_read(fp, &d), 0);
            // KPP|KPF is 3. The two kinds that follow use the names singly and expect 1 for KPF
            // and 2 for KPP.
            EXPECT_EQ(d.nrect.mode, 3);
            EXPECT_EQ(d.nrect.func, 10);
            EXPECT_EQ(d.nrect.fw, 2);
            EXPECT_EQ(d.nrect.dash, 4);
            EXPECT_EQ(d.nrect.fmode, 2);
            EXPECT_EQ(d.nrect.tile, 2);
            EXPECT_EQ(d.nrect.ptn, 5);
            EXPECT_EQ(d.nrect.bw, 16);
            EXPECT_EQ(d.nrect.bh, 8);
            EXPECT_EQ(d.nrect.pmode, 1);
            EXPECT_EQ(d.nrect.h, 4);
            EXPECT_STREQ(d.fb, "#035147035");
            EXPECT_STREQ(d.pb, "#000255255");
            EXPECT_STREQ(d.bit, "tile.xbm");
        }});
    // Besides the keywords shared with the rectangle, :ArcMode and the two angles are set. The
    // bitmap is NULL with a size of 0 by 0, the form for a tile that needs none.
    v.push_back({"na", dt::block("KONARC",
        kv(":Label", "\"na\"") + kv(":Mode", "KPF") + kv(":Function", "GXset") +
        kv(":FrameWidth", "1") + kv(":FrameLineType", "KDDASH") +
        kv(":FramePaintMode", "KPNORMAL") + kv(":FrameColor", "RED") +
        kv(":FrameBackColor", "GREEN") + kv(":TileType", "KTFIX") + kv(":TilePattern", "3") +
        kv(":TileBitmap", "NULL") + kv(":TileBitmapWidth", "0") +
        kv(":TileBitmapHight", "0") + kv(":PaintMode", "KPNORMAL") +
        kv(":PaintColor", "BLUE") + kv(":PaintBackColor", "CYAN") + kv(":ArcMode", "KSLIC") +
        kv(":X", "1") + kv(":Y", "2") + kv(":Width", "3") + kv(":Height", "4") +
        kv(":StartAngle", "30") + kv(":DispAngle", "270")),
        [](FILE *fp) {
            ST_FIL_NARC d = {};
            ASSERT_EQ(pr_narc_read(fp, &d), 0);
            EXPECT_EQ(d.narc.mode, 1);
            EXPECT_EQ(d.narc.func, 15);
            EXPECT_EQ(d.narc.dash, 1);
            EXPECT_EQ(d.narc.tile, 1);
            EXPECT_EQ(d.narc.amode, 1);
            EXPECT_EQ(d.narc.as, 30);
            EXPECT_EQ(d.narc.ae, 270);
            // A bitmap given as NULL reads back as an empty string.
            EXPECT_STREQ(d.bit, "");
        }});
    // The point lines are written with leading blanks and a minus sign, as columns of numbers
    // would be, and have to be read as plain signed numbers.
    v.push_back({"np", dt::block("KONPOLY",
        kv(":Label", "\"np\"") + kv(":Mode", "KPP") + kv(":Function", "GXnoop") +
        kv(":FrameWidth", "1") + kv(":FrameLineType", "KDSOLID") +
        kv(":FramePaintMode", "KPREVERSE") + kv(":FrameColor", "RED") +
        kv(":FrameBackColor", "GREEN") + kv(":TileType", "KTSOLID") +
        kv(":TilePattern", "0") + kv(":TileBitmap", "NULL") + kv(":TileBitmapWidth", "0") +
        kv(":TileBitmapHight", "0") + kv(":PaintMode", "KPFORE") + kv(":PaintColor", "BLUE") +
        kv(":PaintBackColor", "CYAN") + kv(":X", "7") + kv(":Y", "8") +
        kv(":PointCount", "2") + kv(":Data", "  -1   -2") + kv(":Data", "   3    4")),
        [](FILE *fp) {
            ST_FIL_NPOLY d = {};
            ASSERT_EQ(pr_npoly_read(fp, &d), 0);
            EXPECT_EQ(d.npoly.mode, 2);
            EXPECT_EQ(d.npoly.func, 5);
            EXPECT_EQ(d.npoly.fmode, 1);
            EXPECT_EQ(d.npoly.pmode, 2);
            // X and Y are the block's own position. The points keep the values written in the
            // design, so the 7 is not added to them.
            EXPECT_EQ(d.npoly.x, 7);
            ASSERT_EQ(d.npoly.pc, 2);
            EXPECT_EQ(d.npoly.pt[0].x, -1);
            EXPECT_EQ(d.npoly.pt[0].y, -2);
            EXPECT_EQ(d.npoly.pt[1].y, 4);
        }});
    return v;
}

// Puts the window block and all the blocks from cases() into one design, loads it once in a child
// process, and then reads the records in this process. Loading them together also shows that
// values and counts of one block do not disturb the next.
TEST(Records, EveryKindReadsBackFromItsRecord)
{
    // Has to be declared before the first reader runs: it notes the areas that exist now and
    // leaves those alone at the end. The records are locals whose pointers are not freed one by
    // one.
    dt::Release release;
    kt::TempDir tmp;
    // The window block has to be the first of the design; a design that starts with another kind
    // gets a default window instead.
    std::string design = dt::block("WINDOW",
        kv(":Label", "\"win\"") + kv(":Mode", "KADLG") + kv(":X", "1") + kv(":Y", "2") +
        kv(":Width", "300") + kv(":High", "200") + kv(":FrameSize", "4") +
        kv(":CloseFlag", "OFF") + kv(":TitleFlag", "ON") + kv(":IconFlag", "OFF") +
        kv(":Name", "\"app\"") + kv(":Title", "\"title\"") + kv(":Bitmap", "NULL") +
        kv(":BackGround", "WHEAT") + kv(":Border", "BLACK") + kv(":TitleColor", "KGRAY") +
        kv(":CursorID", "XC_xterm") + kv(":NotifyKVABL", "\"kv\"") +
        kv(":NotifyKMESG", "\"km\"") + kv(":NotifyKKEY", "NULL") +
        kv(":NotifyKEVNT", "\"ke\"") + kv(":NotifyKXEV", "\"kx\"") +
        kv(":NotifyKEXIT", "\"kq\""));
    std::vector<Case> all = cases();
    std::string list;
    for (const Case &c : all) {
        design += c.block;
        // Built in the same loop as the design, so the expected list follows the order of the
        // blocks. The window is left out: its record is written, but LOAD2 does not name it.
        list += "W/OBJ/" + std::string(c.label) + "\n";
    }
    dt::Run r = dt::load(tmp.path(), design);
    // If the load failed there would be no records to compare, so the test stops here and shows
    // the tool's own message.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kt::read_file(tmp.file("W/LOAD2")), list);
    struct stat st;
    ASSERT_EQ(stat(tmp.file("W").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. The directory must be open to
    // its owner and to nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    FILE *fp = fopen(tmp.file("W/OBJ/win").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ST_FIL_WINDOW w = {};
    ASSERT_EQ(pr_window_read(fp, &w), 0);
    fclose(fp);
    // The window's :Mode shows up in two members of the record, and both have to hold the 2 of
    // KADLG.
    EXPECT_EQ(w.win.type, 2);
    EXPECT_EQ(w.mode, 2);
    EXPECT_EQ(w.win.ww, 300);
    EXPECT_EQ(w.win.wh, 200);
    // The two flags are given opposite values, :CloseFlag OFF and :TitleFlag ON, so members
    // exchanged with each other would be noticed.
    EXPECT_EQ(w.win.fle, 0);
    EXPECT_EQ(w.win.flt, 1);
    EXPECT_STREQ(w.apl_name, "app");
    EXPECT_STREQ(w.title, "title");
    EXPECT_STREQ(w.panel, "#216216191");
    EXPECT_STREQ(w.bar, "#192192192");
    // XC_xterm is a name from the X cursor font, where it has the number 152.
    EXPECT_EQ(w.win.cid, 152);
    EXPECT_STREQ(w.kvabl, "kv");
    // A notify routine given as NULL is stored as an empty name.
    EXPECT_STREQ(w.kkey, "");
    EXPECT_STREQ(w.kexit, "kq");

    for (const Case &c : all) {
        // A failure inside a check would otherwise not tell which record it came from.
        SCOPED_TRACE(c.label);
        FILE *f = fopen(tmp.file("W/OBJ/" + std::string(c.label)).c_str(), "r");
        ASSERT_NE(f, nullptr);
        c.check(f);
        // Reached also when the check gave up early, because an ASSERT inside it returns from the
        // check alone.
        fclose(f);
    }
}

// A design need not begin with its window. The loader then writes a window with values of its own
// under the name 9999 and treats the blocks, a WINDOW that comes later included, as objects.
TEST(Records, FirstBlockNotAWindowGivesTheDefaultWindow)
{
    dt::Release release;
    for (const char *first : {"CONFIG", "KONOP"}) {
        // A new directory for each turn, because the loader refuses a work directory W that
        // already exists.
        kt::TempDir tmp;
        // Both designs give the first block the label "w", yet the CONFIG block ignores it and
        // takes its fixed name. That is why the expected list below differs between the two turns.
        std::string d = dt::block(first, kv(":Label", "\"w\"")) +
                        dt::block("WINDOW", kv(":Label", "\"later\""));
        dt::Run r = dt::load(tmp.path(), d);
        ASSERT_EQ(r.status, 0) << r.err;
        FILE *fp = fopen(tmp.file("W/OBJ/9999").c_str(), "r");
        ASSERT_NE(fp, nullptr) << first;
        ST_FIL_WINDOW w = {};
        ASSERT_EQ(pr_window_read(fp, &w), 0);
        fclose(fp);
        // This size and the title below come from the loader, since the design does not set them.
        // The later WINDOW block gives no size either, and it does not replace the default.
        EXPECT_EQ(w.win.ww, 646);
        EXPECT_EQ(w.win.wh, 406);
        EXPECT_EQ(w.win.cid, 60);
        EXPECT_STREQ(w.apl_name, "Brevix User's Window");
        // every block of the file, the later window included, is an object
        std::string want = std::string("W/OBJ/") + (first[0] == 'C' ? "CONFIG" : "w") +
                           "\nW/OBJ/later\n";
        EXPECT_EQ(kt::read_file(tmp.file("W/LOAD2")), want);
    }
}

// What the loader does not know or does not store must not stop it: the design mixes such blocks
// with one ordinary rectangle, and the load has to end with status 0.
TEST(Records, SkippedKindsAndUnknownKeywords)
{
    dt::Release release;
    kt::TempDir tmp;
    // The block with the empty :Type line is written by hand because dt::block puts a type there.
    // In the rectangle, the text after :Unknown contains a second colon word, which has to be
    // skipped with the rest of that line and not taken as a keyword.
    std::string d = dt::block("WINDOW", kv(":Label", "\"w\"")) +
                    dt::block("KOCOMB", kv(":Label", "\"c\"") + kv(":Whatever", "1")) +
                    dt::block("KOBARG", kv(":Label", "\"g\"")) +
                    dt::block("KOOSBAR", kv(":Label", "\"o\"")) +
                    "{\n    :Type\n    :Label \"notype\"\n}\n" +
                    dt::block("KORECT", kv(":Label", "\"r\"") + kv(":Unknown", "5 :Colour RED") +
                                            kv(":Width", "9"));
    dt::Run r = dt::load(tmp.path(), d);
    ASSERT_EQ(r.status, 0) << r.err;
    // The rectangle is the one object left; none of the skipped blocks appears, not even the one
    // that has a label but no type.
    EXPECT_EQ(kt::read_file(tmp.file("W/LOAD2")), "W/OBJ/r\n");
    FILE *fp = fopen(tmp.file("W/OBJ/r").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ST_FIL_RECT rc = {};
    ASSERT_EQ(pr_rect_read(fp, &rc), 0);
    fclose(fp);
    // :Width stands after the unknown keyword, so a 9 shows that reading went on properly with the
    // next line.
    EXPECT_EQ(rc.rect.w, 9);
}

// A keyword's line is read whole however long it is, and a keyword
// written without a value takes nothing from the next line.
TEST(Records, LongLinesAndKeywordsWithoutValue)
{
    dt::Release release;
    kt::TempDir tmp;
    std::string longtext(9000, 'x');
    // A blank inside the long run checks that the quoted value goes on past it and that it
    // survives at its place.
    longtext[4095] = ' ';
    // The :Data line is written by hand, since kv would pad it with blanks; here nothing stands
    // between the keyword and the end of the line. The :X after it is the line that would be
    // swallowed if the value were looked for further on.
    std::string d = dt::block("WINDOW", kv(":Label", "\"w\"")) +
                    dt::block("KOTEXT", kv(":Label", "\"t\"") +
                                            kv(":String", "\"" + longtext + "\"")) +
                    dt::block("KOIDATA", kv(":Label", "\"i\"") + kv(":DataType", "KDDEC") +
                                             "    :Data\n" + kv(":X", "77"));
    dt::Run r = dt::load(tmp.path(), d);
    ASSERT_EQ(r.status, 0) << r.err;
    FILE *fp = fopen(tmp.file("W/OBJ/t").c_str(), "r");
    ST_FIL_TEXT t = {};
    ASSERT_EQ(pr_text_read(fp, &t), 0);
    fclose(fp);
    // Compared as whole strings, so a missing character, a changed blank or a wrong length fails
    // alike.
    EXPECT_EQ(std::string(t.text.text), longtext);
    fp = fopen(tmp.file("W/OBJ/i").c_str(), "r");
    ST_FIL_IDATA i = {};
    ASSERT_EQ(pr_idata_read(fp, &i), 0);
    fclose(fp);
    // 77 shows that the :X line was read as a keyword of its own, and the 0 below that :Data was
    // left without a value.
    EXPECT_EQ(i.idata.x, 77);
    EXPECT_EQ(i.idata.data[0], 0);
}

// A colour a design recorded for a user colour follows the user colour
// file once the :UserColor entry was read, and stays before it.
TEST(Records, UserColoursBeforeAndAfterTheirEntry)
{
    dt::Release release;
    kt::TempDir tmp;
    // The load finds this file because dt::load makes the directory both the current one and HOME.
    // A line has three numbers and then a name, which may contain blanks.
    kt::write_file(tmp.file("BREVIX.RGB"), "1 2 3 sky blue\n200 100 50 rust\n");
    // The same colour, #010020030, is used before and after the CONFIG block that ties it to "sky
    // blue", so the position of the entry is all that differs between the two rectangles.
    std::string d =
        dt::block("WINDOW", kv(":Label", "\"w\"")) +
        dt::block("KORECT", kv(":Label", "\"before\"") + kv(":Color1", "\"#010020030\"")) +
        dt::block("CONFIG", kv(":ScaleX", "1") +
                                kv(":UserColor", "\"#010020030\"\t\"sky blue\"")) +
        dt::block("KORECT", kv(":Label", "\"after\"") + kv(":Color1", "\"#010020030\"") +
                                kv(":Color2", "\"#200100050\""));
    dt::Run r = dt::load(tmp.path(), d);
    ASSERT_EQ(r.status, 0) << r.err;
    ST_FIL_RECT a = {}, b = {};
    FILE *fp = fopen(tmp.file("W/OBJ/before").c_str(), "r");
    ASSERT_EQ(pr_rect_read(fp, &b), 0);
    fclose(fp);
    fp = fopen(tmp.file("W/OBJ/after").c_str(), "r");
    ASSERT_EQ(pr_rect_read(fp, &a), 0);
    fclose(fp);
    EXPECT_STREQ(b.c1, "#010020030");
    // The entry leads from #010020030 to the name "sky blue", and the file gives that name 1 2 3,
    // which is written as #001002003.
    EXPECT_STREQ(a.c1, "#001002003");
    EXPECT_STREQ(a.c2, "#200100050");   // no entry recorded it
}

// The name on the last line of a user colour file is whole also when the
// file does not end with a newline: only a newline is cut from a name.
TEST(Records, UserColourOnALastLineWithoutNewline)
{
    dt::Release release;
    kt::TempDir tmp;
    kt::write_file(tmp.file("BREVIX.RGB"), "1 2 3 sky blue\n200 100 50 rust");
    // The entries stand in the opposite order to the lines of the colour file, so a match by
    // position instead of by name would give the wrong colours.
    std::string d =
        dt::block("WINDOW", kv(":Label", "\"w\"")) +
        dt::block("CONFIG", kv(":ScaleX", "1") +
                                kv(":UserColor", "\"#007008009\"\t\"rust\"") +
                                kv(":UserColor", "\"#010020030\"\t\"sky blue\"")) +
        dt::block("KORECT", kv(":Label", "\"r\"") + kv(":Color1", "\"#007008009\"") +
                                kv(":Color2", "\"#010020030\""));
    dt::Run r = dt::load(tmp.path(), d);
    ASSERT_EQ(r.status, 0) << r.err;
    ST_FIL_RECT a = {};
    FILE *fp = fopen(tmp.file("W/OBJ/r").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(pr_rect_read(fp, &a), 0);
    fclose(fp);
    // With one letter cut off, "rust" would not be found in the file and the colour would have
    // stayed #007008009. The next line checks the other name, whose line does end with a newline.
    EXPECT_STREQ(a.c1, "#200100050");
    EXPECT_STREQ(a.c2, "#001002003");
}

// A template file: each block's :Template line names its template, the
// records go under TPL/<name>/, and the definition reader's variants.
TEST(Records, TemplateFilesAndVariants)
{
    dt::Release release;
    kt::TempDir tmp;
    // The third block has no :Template line. It checks that such a block stays with the template
    // named last, tplB.
    std::string d =
        "{\n    :Type KONTEXT\n    :Template tplA\n" + kv(":Label", "\"n\"") +
        kv(":Mode", "KION|KITW") + kv(":Text", "\"x\\ny\"") + "}\n" +
        "{\n    :Type KONPOLY\n    :Template tplB\n" + kv(":Label", "\"p\"") +
        kv(":Mode", "KPF") + "}\n" + dt::block("KOIDATA", kv(":Label", "\"i\"") +
                                                             kv(":Mode", "KIOFF|KIDINU"));
    kt::write_file(tmp.file("t.inf"), d);
    FILE *fp = fopen(tmp.file("t.inf").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    // Tells the reader which stream it is about to read and under what name, before the first
    // pr_inf_read.
    pr_inf_begin(fp, "t.inf");
    fl_tnp_load = 1;
    // The name is carried from block to block, so it has to be empty at the start; otherwise one
    // left by earlier use could be taken for the first block.
    bf_tenp_name[0] = '\0';
    struct {
        // The mode is expected as a number: KION|KITW is 3, KPF is 1 and KIOFF|KIDINU is 8.
        int type, mode;
        const char *tpl, *label;
    } want[] = {{KONTEXT, 3, "tplA", "n"}, {KONPOLY, 1, "tplB", "p"}, {KOIDATA, 8, "tplB", "i"}};
    for (auto &w : want) {
        int type, mode;
        char *label;
        // One call reads one whole block and returns its kind, mode and label. The template's name
        // comes back through the global bf_tenp_name, so it must be looked at before the next
        // call.
        ASSERT_EQ(pr_inf_read(fp, &type, &mode, &label), 0);
        EXPECT_EQ(type, w.type);
        EXPECT_EQ(mode, w.mode);
        EXPECT_STREQ(bf_tenp_name, w.tpl);
        EXPECT_STREQ(label, w.label);
        std::string path = tmp.file(std::string("TPL/") + w.tpl + "/" + w.label);
        // The test does not make the TPL directories itself; the path is expected to exist after
        // the call. The KONPOLY block has no points and has to be written all the same.
        ASSERT_EQ(pr_file_tmp_write(type, label, (char *)path.c_str()), 0);
        EXPECT_TRUE(dt::exists(path));
    }
    int type, mode;
    char *label;
    // After the last block the reader reports DF_END, and asking a second time gives the same
    // answer, so a loop that reads once too often does no harm.
    EXPECT_EQ(pr_inf_read(fp, &type, &mode, &label), DF_END);
    EXPECT_EQ(pr_inf_read(fp, &type, &mode, &label), DF_END);
    // Both globals belong to the process and would otherwise switch later tests in the same
    // program to templates.
    fl_tnp_load = 0;
    bf_tenp_name[0] = '\0';
    fclose(fp);
    // The first record is read after the other two were written, so it also shows that they did
    // not overwrite it. Its line break went through the same unescaping as in an ordinary design.
    fp = fopen(tmp.file("TPL/tplA/n").c_str(), "r");
    ST_FIL_NTEXT n = {};
    ASSERT_EQ(pr_ntext_read(fp, &n), 0);
    fclose(fp);
    EXPECT_STREQ(n.ntext.text, "x\ny");
}

}  // namespace
