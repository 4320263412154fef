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

struct Case {
    const char *label;
    std::string block;
    Check check;
};

std::string kv(const char *k, const std::string &v)
{
    char buf[64];
    snprintf(buf, sizeof buf, "    %-20s", k);
    return buf + v + "\n";
}

std::vector<Case> cases()
{
    std::vector<Case> v;
    v.push_back({"t1", dt::block("KOTEXT",
        kv(":Label", "\"t1\"") + kv(":Mode", "KTREV") + kv(":X", "11") + kv(":Y", "12") +
        kv(":Column", "13") + kv(":Line", "14") + kv(":TextColor", "RED") +
        kv(":BackColor", "\"#001002003\"") + kv(":Font", "LKANJI") +
        kv(":String", "\"a\\tb\\\"c\""))
        , [](FILE *fp) {
            ST_FIL_TEXT d = {};
            ASSERT_EQ(pr_text_read(fp, &d), 0);
            EXPECT_STREQ(d.hed.label, "t1");
            EXPECT_EQ(d.text.mode, 2);
            EXPECT_EQ(d.text.x, 11);
            EXPECT_EQ(d.text.y, 12);
            EXPECT_EQ(d.text.c, 13);
            EXPECT_EQ(d.text.l, 14);
            EXPECT_STREQ(d.fc, "#255000000");
            EXPECT_STREQ(d.bc, "#001002003");
            EXPECT_EQ(d.text.font, 5);
            EXPECT_STREQ(d.text.text, "a\tb\"c");
        }});
    v.push_back({"l1", dt::block("KOLINE",
        kv(":Label", "\"l1\"") + kv(":LineMode", "KLGRPH") + kv(":Function", "GXxor") +
        kv(":PointMode", "KLPRV") + kv(":LineType", "65537") + kv(":LineColor", "BLUE") +
        kv(":PointCount", "2") + kv(":Data", "  10   20 1") + kv(":Data", " -30   40 2")),
        [](FILE *fp) {
            ST_FIL_LINE d = {};
            ASSERT_EQ(pr_line_read(fp, &d), 0);
            EXPECT_EQ(d.line.mode, 2);
            EXPECT_EQ(d.line.func, 6);
            EXPECT_EQ(d.line.pmode, 1);
            EXPECT_EQ(d.line.ptn, 65537);
            EXPECT_STREQ(d.col, "#000000255");
            EXPECT_EQ(d.line.pc, 2);
            ASSERT_EQ(d.len, 12);
            Ktptgr *p = (Ktptgr *)d.line.pt;
            EXPECT_EQ(p[0].x, 10); EXPECT_EQ(p[0].y, 20); EXPECT_EQ(p[0].flg, 1);
            EXPECT_EQ(p[1].x, -30); EXPECT_EQ(p[1].y, 40); EXPECT_EQ(p[1].flg, 2);
        }});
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
            EXPECT_STREQ(d.c2, "back");
            EXPECT_EQ(d.poly.pt[2].x, 5);
            EXPECT_EQ(d.poly.pt[2].y, 6);
        }});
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
            EXPECT_STREQ(d.symbol, "O\\K");
            EXPECT_STREQ(d.pc1, "#255255255");
            EXPECT_STREQ(d.sc2, "#255255000");
            EXPECT_STREQ(d.bid, "BID");
            EXPECT_STREQ(d.call1, "on_cb");
            EXPECT_STREQ(d.call2, "");
            EXPECT_EQ(d.butn.flg, 7);
        }});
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
            EXPECT_EQ(d.menu.mask, 0x500);
            EXPECT_EQ(d.menu.mh, 6);
            EXPECT_EQ(d.menu.ifont, 1);
            EXPECT_STREQ(d.title, "menu");
            EXPECT_STREQ(d.mc, "#216191216");
            EXPECT_STREQ(d.call, "mcb");
            ASSERT_EQ(d.cnt, 2);
            EXPECT_STREQ(d.menu.itext[0], "one");
            EXPECT_STREQ(d.menu.itext[1], "two words");
            EXPECT_EQ(d.menu.itext[2], nullptr);
        }});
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
            EXPECT_EQ(d.data3.mode, 8);
            EXPECT_EQ(d.data3.line, 2);
            EXPECT_EQ(d.data3.posi, 2);
            EXPECT_EQ(d.data3.posi2, 2);
            EXPECT_EQ(d.data3.type, 10);
            EXPECT_EQ(d.data3.limit, 3);
            EXPECT_DOUBLE_EQ(d.data3.max, 10.5);
            EXPECT_DOUBLE_EQ(d.data3.min, -2.25);
            EXPECT_EQ(d.data3.hmd, 0x30006);
            EXPECT_EQ(d.data3.imod, 2);
            EXPECT_STREQ(d.chk, "0-9");
            EXPECT_STREQ(d.hmdc, "#000000255");
            EXPECT_STREQ(d.id, "D3");
            ASSERT_EQ(d.size, 2);
            // the 16-bit value widened on writing reads back as its 16 bits
            int16_t h;
            memcpy(&h, d.data3.data, 2);
            EXPECT_EQ(h, -1);
        }});
    v.push_back({"d2", dt::block("KODATA2",
        kv(":Label", "\"d2\"") + kv(":Mode", "KION") + kv(":CharLen", "8") +
        kv(":DataType", "KDTM|KNANK|KNSUU") + kv(":Position1", "KPL") +
        kv(":Position2", "KPR") + kv(":Attribute1", "KDREV") + kv(":ZeroSuppress", "KDZP") +
        kv(":CursorType", "KFOVR") + kv(":Data", "\"ab\\tc\"")),
        [](FILE *fp) {
            ST_FIL_DATA2 d = {};
            ASSERT_EQ(pr_data2_read(fp, &d), 0);
            EXPECT_EQ(d.data2.type, 0x10000000 | 0x10 | 0x400);
            EXPECT_EQ(d.data2.iposi, 1);
            EXPECT_EQ(d.data2.posi, 2);
            EXPECT_EQ(d.data2.iattr, 1);
            EXPECT_EQ(d.data2.zero, 3);
            EXPECT_EQ(d.data2.ctype, 1);
            EXPECT_STREQ((char *)d.data2.data, "ab\tc");
        }});
    v.push_back({"li", dt::block("KOLIST",
        kv(":Label", "\"li\"") + kv(":Mode", "KLK|KLS") + kv(":SelectItemType", "KLSH") +
        kv(":Title", "\"T\"") + kv(":ItemCount", "2") +
        kv(":ItemName", "\"first\"") + kv(":ItemColor", "RED") + kv(":BackColor", "WHITE") +
        kv(":SelectItemColor", "BLUE") + kv(":SelectBackColor", "GRAY") +
        kv(":ItemId", "41") + kv(":Item", "0") + kv(":ItemName", "\"second\"") +
        kv(":ItemId", "42") + kv(":Item", "1")),
        [](FILE *fp) {
            ST_FIL_LIST d = {};
            ASSERT_EQ(pr_list_read(fp, &d), 0);
            EXPECT_EQ(d.list.mode, 5);
            EXPECT_EQ(d.list.ds, 6);
            ASSERT_EQ(d.cnt, 2);
            EXPECT_STREQ(d.list.item[0].sym, "first");
            EXPECT_EQ(d.list.item[0].id, 41u);
            EXPECT_STREQ(d.list.item[1].sym, "second");
            // a keyword a row does not give keeps the value of the row before
            EXPECT_STREQ(d.list.item[1].fc, "#255000000");
            EXPECT_EQ(d.list.item[1].id, 42u);
        }});
    v.push_back({"tb", dt::block("KOTABLE",
        kv(":Label", "\"tb\"") + kv(":Ccount", "2") + kv(":Lcount", "1") +
        kv(":CsetClum", "3") + kv(":CsetTitle", "\"c0\"") + kv(":Cset", "0") +
        kv(":CsetClum", "4") + kv(":CsetTitle", "\"c1\"") + kv(":Cset", "1") +
        kv(":LsetLine", "5") + kv(":LsetPosition", "KPR") + kv(":Lset", "0") +
        kv(":DsetMode", "KIDEXP") + kv(":DsetType2", "KDTXT") + kv(":Dset", "0") +
        kv(":DsetMode", "KIDIN") + kv(":Dset", "1")),
        [](FILE *fp) {
            ST_FIL_TABLE d = {};
            ASSERT_EQ(pr_table_read(fp, &d), 0);
            ASSERT_EQ(d.ccnt, 2);
            ASSERT_EQ(d.lcnt, 1);
            EXPECT_EQ(d.table.cset[0].clum, 3);
            EXPECT_STREQ(d.table.cset[1].titl, "c1");
            EXPECT_EQ(d.table.cset[2].clum, -1);
            EXPECT_EQ(d.table.lset[0].posi, 2);
            EXPECT_EQ(d.table.dset[0].mode, 256);
            EXPECT_EQ(d.table.dset[1].mode, 1);
            EXPECT_EQ(d.table.dset[1].type, 8);
            EXPECT_EQ(d.table.dset[2].mode, -1);
        }});
    v.push_back({"t2", dt::block("KOTABLE2",
        kv(":Label", "\"t2\"") + kv(":CellWide", "12") + kv(":CellHight", "1") +
        kv(":CellWideData", "1 2 3 4 5 6 7 8 9 10 ") + kv(":CellWideData", "11 12 ") +
        kv(":CellHightData", "20 ") + kv(":CellClumSymbol", "3\t\"sym3\"") +
        kv(":CellLineSymbol", "0\t\"row\"") + kv(":Position1", "KPR") +
        kv(":Position2", "KTBUP") + kv(":DataType", "KDDOUBL") + kv(":LimitMax", "4.5") +
        kv(":UpMargin", "1") + kv(":DownMargin", "2") + kv(":LeftMargin", "3") +
        kv(":RightMargin", "4") + kv(":Data", "\"1.250000000\"") + kv(":CellData", "0")),
        [](FILE *fp) {
            ST_FIL_TABLE2 d = {};
            ASSERT_EQ(pr_table2_read(fp, &d), 0);
            ASSERT_EQ(d.ccnt, 12);
            ASSERT_EQ(d.lcnt, 1);
            EXPECT_EQ(d.table2.cwd[9], 10);
            EXPECT_EQ(d.table2.cwd[11], 12);
            EXPECT_EQ(d.table2.cwd[12], -1);
            EXPECT_EQ(d.table2.lhd[0], 20);
            ASSERT_NE(d.csym, nullptr);
            EXPECT_STREQ(d.csym[3], "sym3");
            EXPECT_STREQ(d.csym[0], "");
            EXPECT_STREQ(d.lsym[0], "row");
            Ktdtset &c = d.table2.dtset[0];
            EXPECT_EQ(c.posi, (3 * 256 + 4) << 16 | 2);
            EXPECT_EQ(c.posi2, (1 * 256 + 2) << 16 | 1);
            EXPECT_DOUBLE_EQ(c.max, 4.5);
            double v;
            memcpy(&v, c.data, sizeof v);
            EXPECT_DOUBLE_EQ(v, 1.25);
        }});
    v.push_back({"mp", dt::block("KOMPANE",
        kv(":Label", "\"mp\"") + kv(":Width", "30") + kv(":Title", "\"\"") +
        kv(":ItemCount", "2") + kv(":Type", "KMSUB") + kv(":ItemColor", "RED") +
        kv(":Symbol", "\"s\"") + kv(":Panel", "\"sub\"") + kv(":Id", "'I1'") +
        kv(":Flag", "ON") + kv(":ItemNo", "0") + kv(":Type", "KMTEXT") + kv(":Panel", "NULL") +
        kv(":Id", "0") + kv(":ItemNo", "1")),
        [](FILE *fp) {
            ST_FIL_MPANE d = {};
            ASSERT_EQ(pr_mpane_read(fp, &d), 0);
            EXPECT_EQ(d.mpane.w, 30);
            ASSERT_EQ(d.count, 2);
            EXPECT_EQ(d.mpane.item[0].type, 3);
            EXPECT_STREQ((char *)d.mpane.item[0].pane, "sub");
            EXPECT_EQ(d.mpane.item[0].flg, 1);
            EXPECT_EQ(d.mpane.item[1].type, 1);
        }});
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
    return v;
}

TEST(Records, EveryKindReadsBackFromItsRecord)
{
    kt::TempDir tmp;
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
        list += "W/OBJ/" + std::string(c.label) + "\n";
    }
    dt::Run r = dt::load(tmp.path(), design);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kt::read_file(tmp.file("W/LOAD2")), list);
    struct stat st;
    ASSERT_EQ(stat(tmp.file("W").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    FILE *fp = fopen(tmp.file("W/OBJ/win").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ST_FIL_WINDOW w = {};
    ASSERT_EQ(pr_window_read(fp, &w), 0);
    fclose(fp);
    EXPECT_EQ(w.win.type, 2);
    EXPECT_EQ(w.mode, 2);
    EXPECT_EQ(w.win.ww, 300);
    EXPECT_EQ(w.win.wh, 200);
    EXPECT_EQ(w.win.fle, 0);
    EXPECT_EQ(w.win.flt, 1);
    EXPECT_STREQ(w.apl_name, "app");
    EXPECT_STREQ(w.title, "title");
    EXPECT_STREQ(w.panel, "#216216191");
    EXPECT_STREQ(w.bar, "#192192192");
    EXPECT_EQ(w.win.cid, 152);
    EXPECT_STREQ(w.kvabl, "kv");
    EXPECT_STREQ(w.kkey, "");
    EXPECT_STREQ(w.kexit, "kq");

    for (const Case &c : all) {
        SCOPED_TRACE(c.label);
        FILE *f = fopen(tmp.file("W/OBJ/" + std::string(c.label)).c_str(), "r");
        ASSERT_NE(f, nullptr);
        c.check(f);
        fclose(f);
    }
}

TEST(Records, FirstBlockNotAWindowGivesTheDefaultWindow)
{
    for (const char *first : {"CONFIG", "KONOP"}) {
        kt::TempDir tmp;
        std::string d = dt::block(first, kv(":Label", "\"w\"")) +
                        dt::block("WINDOW", kv(":Label", "\"later\""));
        dt::Run r = dt::load(tmp.path(), d);
        ASSERT_EQ(r.status, 0) << r.err;
        FILE *fp = fopen(tmp.file("W/OBJ/9999").c_str(), "r");
        ASSERT_NE(fp, nullptr) << first;
        ST_FIL_WINDOW w = {};
        ASSERT_EQ(pr_window_read(fp, &w), 0);
        fclose(fp);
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

TEST(Records, SkippedKindsAndUnknownKeywords)
{
    kt::TempDir tmp;
    std::string d = dt::block("WINDOW", kv(":Label", "\"w\"")) +
                    dt::block("KOCOMB", kv(":Label", "\"c\"") + kv(":Whatever", "1")) +
                    dt::block("KOBARG", kv(":Label", "\"g\"")) +
                    dt::block("KOOSBAR", kv(":Label", "\"o\"")) +
                    "{\n    :Type\n    :Label \"notype\"\n}\n" +
                    dt::block("KORECT", kv(":Label", "\"r\"") + kv(":Unknown", "5 :Colour RED") +
                                            kv(":Width", "9"));
    dt::Run r = dt::load(tmp.path(), d);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kt::read_file(tmp.file("W/LOAD2")), "W/OBJ/r\n");
    FILE *fp = fopen(tmp.file("W/OBJ/r").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ST_FIL_RECT rc = {};
    ASSERT_EQ(pr_rect_read(fp, &rc), 0);
    fclose(fp);
    EXPECT_EQ(rc.rect.w, 9);
}

// A colour a design recorded for a user colour follows the user colour
// file once the :UserColor entry was read, and stays before it.
TEST(Records, UserColoursBeforeAndAfterTheirEntry)
{
    kt::TempDir tmp;
    kt::write_file(tmp.file("BREVIX.RGB"), "1 2 3 sky blue\n200 100 50 rust\n");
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
    EXPECT_STREQ(a.c1, "#001002003");
    EXPECT_STREQ(a.c2, "#200100050");   // no entry recorded it
}

// A template file: each block's :Template line names its template, the
// records go under TPL/<name>/, and the definition reader's variants.
TEST(Records, TemplateFilesAndVariants)
{
    kt::TempDir tmp;
    std::string d =
        "{\n    :Type KONTEXT\n    :Template tplA\n" + kv(":Label", "\"n\"") +
        kv(":Mode", "KION|KITW") + kv(":Text", "\"x\\ny\"") + "}\n" +
        "{\n    :Type KONPOLY\n    :Template tplB\n" + kv(":Label", "\"p\"") +
        kv(":Mode", "KPF") + "}\n" + dt::block("KOIDATA", kv(":Label", "\"i\"") +
                                                             kv(":Mode", "KIOFF|KIDINU"));
    kt::write_file(tmp.file("t.inf"), d);
    FILE *fp = fopen(tmp.file("t.inf").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    pr_inf_begin(fp, "t.inf");
    fl_tnp_load = 1;
    bf_tenp_name[0] = '\0';
    struct {
        int type, mode;
        const char *tpl, *label;
    } want[] = {{KONTEXT, 3, "tplA", "n"}, {KONPOLY, 1, "tplB", "p"}, {KOIDATA, 8, "tplB", "i"}};
    for (auto &w : want) {
        int type, mode;
        char *label;
        ASSERT_EQ(pr_inf_read(fp, &type, &mode, &label), 0);
        EXPECT_EQ(type, w.type);
        EXPECT_EQ(mode, w.mode);
        EXPECT_STREQ(bf_tenp_name, w.tpl);
        EXPECT_STREQ(label, w.label);
        std::string path = tmp.file(std::string("TPL/") + w.tpl + "/" + w.label);
        ASSERT_EQ(pr_file_tmp_write(type, label, (char *)path.c_str()), 0);
        EXPECT_TRUE(dt::exists(path));
    }
    int type, mode;
    char *label;
    EXPECT_EQ(pr_inf_read(fp, &type, &mode, &label), DF_END);
    EXPECT_EQ(pr_inf_read(fp, &type, &mode, &label), DF_END);
    fl_tnp_load = 0;
    bf_tenp_name[0] = '\0';
    fclose(fp);
    fp = fopen(tmp.file("TPL/tplA/n").c_str(), "r");
    ST_FIL_NTEXT n = {};
    ASSERT_EQ(pr_ntext_read(fp, &n), 0);
    fclose(fp);
    EXPECT_STREQ(n.ntext.text, "x\ny");
}

}  // namespace
