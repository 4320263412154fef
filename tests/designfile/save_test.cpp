// Saving designs: a corpus of every kind goes from text to records and
// back byte for byte through brevix-design's roundtrip, and its generated
// source compiles, as does every source written after names of it changed
// at random; the source's formats and edge cases as one table; the
// failures that must leave the earlier files alone; a save killed at many
// moments; the backup rule, the companion names and the list of a save
// driven in process.
#include "dftest.h"
#include "dfsave.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef DF_CC_FLAGS
#define DF_CC_FLAGS ""
#endif

namespace {

const std::string kData = KIT_SOURCE_DIR "/tests/designfile/data";

struct Dir {
    kt::TempDir tmp;
    Dir()
    {
        kt::run("cp -r '" + kData + "/.' '" + tmp.path() + "/'");
        kt::write_file(tmp.file("BREVIX.RGB"), "10 20 30 mine\n");
    }
    std::string file(const std::string &n) const { return tmp.file(n); }
    // The shell command of brevix-design roundtrip, its output going
    // nowhere: one simple command, to be run in the directory.
    std::string tool(const std::string &design, const std::string &out) const
    {
        return "env HOME='" + tmp.path() + "' XCOLOR=/etc/X11/rgb.txt DISPLAY=" + kt::display24() +
               " " DF_TOOL " roundtrip '" + design + "' '" + out + "' >/dev/null";
    }
    // brevix-design roundtrip in the directory; its status and standard error.
    int roundtrip(const std::string &design, const std::string &out, std::string *err = nullptr,
                  const std::string &prefix = "") const
    {
        int status = -1;
        std::string cmd = "cd '" + tmp.path() + "' && " + prefix + " " + tool(design, out) + " 2>'" +
                          tmp.path() + "/errors'";
        kt::run(cmd, &status);
        if (err)
            *err = kt::read_file(tmp.file("errors"));
        return status;
    }
    // Files left by a save that are neither outputs nor inputs.
    std::string leftovers(const std::string &sub = ".") const
    {
        return kt::run("cd '" + tmp.path() + "/" + sub +
                       "' && ls -A | grep -E '^\\.F_|\\.new$|\\.(tmp|inc|top|tre|lab)$' || true");
    }
};

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST(SaveRoundTrip, CorpusComesBackByteForByteAndItsSourceCompiles)
{
    Dir d;
    std::string corpus = kt::read_file(d.file("corpus.inf"));
    std::string err;
    ASSERT_EQ(d.roundtrip("corpus.inf", "out", &err), 0) << err;
    EXPECT_EQ(kt::read_file(d.file("out.inf")), corpus);
    EXPECT_FALSE(dt::exists(d.file("out.BAK")));   // another name: no backup
    EXPECT_EQ(d.leftovers(), "");

    // saved over the file it loaded: the backup holds the file as loaded
    std::string c = kt::read_file(d.file("out.c"));
    ASSERT_EQ(d.roundtrip("out.inf", "out", &err), 0) << err;
    EXPECT_EQ(kt::read_file(d.file("out.inf")), corpus);
    EXPECT_EQ(kt::read_file(d.file("out.BAK")), corpus);
    EXPECT_EQ(kt::read_file(d.file("out.c")), c);

    int status = -1;
    std::string out = kt::run("cd '" + d.tmp.path() + "' && cc -std=gnu99 -Wall -DID_PT=7 -I '" DF_HOME
                              "/include' -c out.c -o out.o 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
}

// The generated source of the corpus, in the formats of its kinds.
TEST(SaveSource, FormatsAndEdgeCases)
{
    Dir d;
    // beyond the corpus: a long text, a table of three columns and seven
    // cell settings, a list without items
    std::string extra =
        dt::block("KOTEXT", "    :Label              \"tl\"\n    :Mode               KTOR\n"
                            "    :X                  0\n    :Y                  0\n"
                            "    :Column             2\n    :Line               1\n"
                            "    :TextColor          BLACK\n    :BackColor          WHITE\n"
                            "    :Font               SKANA\n    :String             \"abcdefghij\"\n");
    std::string table = "    :Label              \"t7\"\n";
    for (const char *k : {":X", ":Y", ":MatrixWidth", ":MatrixHeigth", ":ViewWidth",
                          ":ViewHeigth", ":ClumUse", ":LineUse"})
        table += "    " + std::string(k) + std::string(20 - strlen(k), ' ') + "1\n";
    for (const char *k : {":PanelColor", ":LightColor", ":DarkColor", ":tateColor", ":yokoColor"})
        table += "    " + std::string(k) + std::string(20 - strlen(k), ' ') + "GRAY\n";
    table += "    :tatePattern        0\n    :yokoPattern        0\n"
             "    :CallBack1          NULL\n    :CallBack2          NULL\n"
             "    :Ccount             3\n    :Lcount             3\n";
    for (int i = 0; i < 3; i++)
        table += "    :CsetClum           10\n    :CsetFont           SKANA\n"
                 "    :CsetTitle          NULL\n    :CsetColor          BLACK\n"
                 "    :CsetPosition       KPM\n    :Cset               " + std::to_string(i) + "\n";
    for (int i = 0; i < 3; i++)
        table += "    :LsetLine           1\n    :LsetFont           SKANA\n"
                 "    :LsetTitle          NULL\n    :LsetColor          BLACK\n"
                 "    :LsetPosition       KPM\n    :Lset               " + std::to_string(i) + "\n";
    for (int i = 0; i < 7; i++)
        table += "    :DsetMode           KIDIN\n    :DsetClum           10\n"
                 "    :DsetFont           SKANA\n    :DsetColor          BLACK\n"
                 "    :DsetType1          KPM\n    :DsetType2          KDTXT\n"
                 "    :DsetType3          0\n    :Dset               " + std::to_string(i) + "\n";
    extra += dt::block("KOTABLE", table);
    std::string corpus = kt::read_file(d.file("corpus.inf"));
    kt::write_file(d.file("x.inf"), corpus + extra);
    std::string err;
    ASSERT_EQ(d.roundtrip("x.inf", "x", &err), 0) << err;
    EXPECT_EQ(kt::read_file(d.file("x.inf")), corpus + extra);
    std::string c = kt::read_file(d.file("x.c")), h = kt::read_file(d.file("x.h"));

    struct Want {
        const char *what;
        const std::string *in;
        std::string text;
        int times;      // -1 absent, 0 at least once, else exactly
    };
    const Want wants[] = {
        {"source header and own header", &c,
         "/*  This source file is created by Brevix.                         */\n"
         "/*  Don't modify this.                                             */\n\n"
         "#include    <KITWIN/TK.h>\n#include    <KITWIN/TKusr.h>\n#include    \"x.h\"\n", 1},
        {"header guard", &h, "#ifndef _win_h\n#define _win_h\n", 1},
        {"header ends", &h, "#endif\n", 1},
        {"a callback of three objects is declared once", &c, "    extern  int on_cb();\n", 1},
        {"a bitmap of several objects is included once", &c,
         "#include    \"bitmaps/star.xbm\"\n", 1},
        {"window record", &c,
         "    Ktpanel win =\n    {   KSDLG,10,-20,640,480,1,ON,ON,OFF,\n"
         "        win_apl,win_title,NULL,\n        GRAY,BLACK,\"#001002003\", XC_num_glyphs\n    };\n", 1},
        {"segment line: six points, count 3", &c,
         "    Ktptdt  l2_dat[] =\n    {   {0,0}, {1,2}, {2,4}, {3,6}, {4,8},\n        {5,10}\n    };\n"
         "    Ktline  l2 =\n    {   {KOLINE,0,1}, KLSING,GXcopy,KLORG,0,BLACK,3,\n", 1},
        {"graph line points", &c, "    Ktptgr  l1_dat[] =\n    {   {10,20,1}, {-30,40,2}\n    };\n", 1},
        {"line without points", &c, "        (Ktptdt *)NULL\n", 1},
        {"no extern of a missing array", &h, "l3_dat", -1},
        {"eleven points break after the fifth and tenth", &c,
         "    {   {0,0}, {3,-1}, {6,-2}, {9,-3}, {12,-4},\n        {15,-5}, {18,-6}, {21,-7}, "
         "{24,-8}, {27,-9},\n        {30,-10}\n    };\n", 1},
        {"button with a symbol text", &c, "    static char b1_sym[] = {\"O\\\\K\"};\n", 1},
        {"button with a bitmap", &c,
         "        KFIMD,(char*)star_bits,WHITE,DGRAY,LGRAY,GRAY,GREEN,YELLOW,\n"
         "        0,on_cb,off_cb,1,0,0\n", 1},
        {"image file path", &c,
         "    static char i1_path[] = {\"/usr/include/X11/bitmaps/xlogo32\"};\n", 1},
        {"image data", &c, "        (char*)star_bits, 0, 0\n", 1},
        {"long text gets its length + 1", &c, "    char    tl_dat[11] = { \"abcdefghij\" };\n", 1},
        {"text escapes", &c, "    char    t1_dat[54] = { \"a\\tb\\\"c\\\\d\\n\" };\n", 1},
        {"float data field", &c, "    float   id1_dat = { 1.500000000 };\n", 1},
        {"text data field", &c, "    char    id2_dat[18] = { \"a\\tq\" };\n", 1},
        {"empty text of a text mode", &c, "    char    d21_dat[22] = { \"\" };\n", 1},
        {"new menu refers to its pane", &c, "        NULL,GRAY,BLACK,WHITE,DGRAY,&pane1,\n", 1},
        {"pane bitmap item", &c,
         "    Ktbitmap    pane1_bit2 =\n    {    KBDATA,star_width,star_height,0,0,(char*)star_bits\n    };\n", 1},
        {"pane items", &c,
         "        { KMSUB,BLACK,pane1_mitem_sym_1,(char*)&pane2,0,ON },\n", 1},
        {"empty pane title", &c, "    static char pane2_mpane_titl[] = {\"\"};\n", 1},
        {"panes and pop-up menus stay out of the tree", &c, "&pane1.hed", -1},
        {"pop-up new menu not in the tree", &c, "&nm2.hed", -1},
        {"button new menu in the tree", &c, "        &nm1.hed,\n", 1},
        {"group of type 0 has no casts", &c, "    Ktobj *grp0[] =\n    {\n        &a1.hed,\n        NULL\n    };\n", 1},
        {"group with a type casts", &c, "(Ktobj *)", -1},
        {"list items", &c, "        { ls1_item_sym_1,BLACK,WHITE,WHITE,BLUE,OFF,-6 },\n", 1},
        {"list mode flags", &c, "    {   {KOLIST,0,1}, KLK|KLS,1,2,100,16,4,2,16,0,\n", 1},
        {"table cell groups of three", &c,
         "        { KIDIN,10,SKANA,BLACK,KPM,KDTXT,0,(int *)&t7_2[0] }\n      },\n      {\n", 1},
        {"seventh setting with the end row", &c,
         "        { KIDIN,10,SKANA,BLACK,KPM,KDTXT,0,(int *)&t7_6[0] },\n"
         "        { -1,0,0,NULL,0,0,0,NULL }\n      }\n    };\n", 1},
        {"text cell of ten columns", &c, "    static  char    t7_0[22];\n", 1},
        {"table2 margins and positions", &c, "0x2030000+KPL,0x1000000+KTBMI,", 2},
        {"table2 16-bit cell", &c, "    static  unsigned short  t2_0 = (unsigned short)0xFFFFFFFF;\n", 1},
        {"table2 column symbol", &c, "    int     COL_B = 1;\n", 1},
        {"table2 symbol extern", &h, "    extern  int     COL_B;\n", 1},
        {"data3 limits with six decimals", &c, "        KTBLUP,10.250000,0.000000,0,KTBREV,0x2,RED,KFNO,-1,0,\n", 1},
        {"labels table", &c, "        { \"r1\",\t&r1.hed },\n", 1},
        {"tables closed", &c, "        { NULL,\tNULL }\n    };\n", 1},
        {"tree closed", &c, "        NULL\n    };\n", 0},
    };
    for (const Want &w : wants) {
        size_t n = count(*w.in, w.text);
        if (w.times < 0)
            EXPECT_EQ(n, 0u) << w.what;
        else if (w.times)
            EXPECT_EQ(n, (size_t)w.times) << w.what;
        else
            EXPECT_GE(n, 1u) << w.what;
    }

    int status = -1;
    std::string out = kt::run("cd '" + d.tmp.path() + "' && cc -std=gnu99 -Wall -DID_PT=7 -I '" DF_HOME
                              "/include' -c x.c -o x.o 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");

    // with BREVIXMAKE the source takes the kit's headers from ../inc and
    // drops its own, and still compiles
    kt::run("mkdir -p '" + d.tmp.path() + "/m/inc' && cp '" DF_HOME "/include/KITWIN/'*.h '" +
            d.tmp.path() + "/m/inc/' && cp -r '" + d.tmp.path() + "/bitmaps' '" + d.tmp.path() +
            "/m/'");
    ASSERT_EQ(d.roundtrip("x.inf", "m/y", &err, "BREVIXMAKE=1"), 0) << err;
    std::string mc = kt::read_file(d.file("m/y.c"));
    EXPECT_EQ(count(mc, "#include    \"../inc/TK.h\"\n#include    \"../inc/TKusr.h\"\n"), 1u);
    EXPECT_EQ(count(mc, "y.h"), 0u);
    EXPECT_EQ(count(kt::read_file(d.file("m/y.h")), "#include    <KITWIN/TK.h>\n"), 1u);
    out = kt::run("cd '" + d.tmp.path() + "/m' && mkdir -p src && cp y.c src/ && cp -r bitmaps src/ && "
                  "cd src && cc -std=gnu99 -Wall -DID_PT=7 -c y.c -o y.o 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
}

// Texts that a save writes and a load reads back come back the same any
// number of times: empty list and menu items keep their places and the
// list its count, and the text cells of second-form tables keep their
// escapes as they are, in the design text and in the source.
TEST(SaveRoundTrip, TextsAndCountsStayOverRepeatedRoundTrips)
{
    const std::string item = "    :ItemColor          BLACK\n    :BackColor          WHITE\n"
                             "    :SelectItemColor    WHITE\n    :SelectBackColor    BLUE\n";
    std::string list = "    :Label              \"ls\"\n    :ItemCount          3\n";
    int id = 0;
    for (const char *t : {"\"a\"", "\"\"", "\"c\""}) {
        list += "    :ItemName           " + std::string(t) + "\n" + item +
                "    :ItemId             " + std::to_string(id) + "\n"
                "    :Item               " + std::to_string(id) + "\n";
        id++;
    }
    std::string table2 = "    :Label              \"t2\"\n    :CellWide           3\n"
                         "    :CellHight          1\n    :CellWideData       6 6 6 \n"
                         "    :CellHightData      1 \n";
    const char *cells[][2] = {{"KDTXT", "\"a\\tb\""}, {"KDANK", "\"q\\\"x\\\\y\""},
                              {"KDNUM", "\"12\""}};
    for (int i = 0; i < 3; i++)
        table2 += "    :DataMode           KIDIN\n    :Clum               6\n"
                  "    :Line               1\n    :Color              BLACK\n"
                  "    :BackColor          WHITE\n    :ModifyColor        BLACK\n"
                  "    :VColor             BLACK\n    :HColor             BLACK\n"
                  "    :DataType           " + std::string(cells[i][0]) + "\n"
                  "    :Data               " + cells[i][1] + "\n"
                  "    :CellData           " + std::to_string(i) + "\n";
    // a cell without a value of its own takes the one of the cell before
    std::string shared = "    :Label              \"t3\"\n    :CellWide           2\n"
                         "    :CellHight          1\n    :CellWideData       4 4 \n"
                         "    :CellHightData      1 \n    :Clum               4\n"
                         "    :Line               1\n    :DataType           KDTXT\n"
                         "    :Data               \"p\\\\q\"\n    :CellData           0\n"
                         "    :CellData           1\n";
    // doubles of any size keep every digit: "%.9f" of 1e300 has 301 of them
    auto fixed9 = [](double v) {
        char b[400];
        snprintf(b, sizeof b, "%.9f", v);
        return std::string(b);
    };
    std::string big = dt::block("KODATA3", "    :Label              \"dd\"\n"
                                           "    :DataType           KDDOUBL\n"
                                           "    :Data               \"1e300\"\n") +
                      dt::block("KODATA3", "    :Label              \"dn\"\n"
                                           "    :DataType           KDDOUBL\n"
                                           "    :Data               \"-2.5e250\"\n");
    struct Case {
        const char *name;
        std::string block;
        std::vector<std::string> design;     // lines of the first save, as often as listed
        std::vector<std::string> source;     // pieces of its source, as often as listed
    };
    const Case cases[] = {
        {"data fields holding large doubles", big,
         {"    :Data               \"" + fixed9(1e300) + "\"\n",
          "    :Data               \"" + fixed9(-2.5e250) + "\"\n"},
         {"{ " + fixed9(1e300) + " }", "{ " + fixed9(-2.5e250) + " }"}},
        {"list with an empty item", dt::block("KOLIST", list),
         {"    :ItemCount          3\n", "    :ItemName           \"a\"\n",
          "    :ItemName           \"\"\n", "    :ItemName           \"c\"\n",
          "    :Item               2\n"},
         {"    static char ls_item_sym_1[] = {\"\"};\n",
          "        { ls_item_sym_2,BLACK,WHITE,WHITE,BLUE,OFF,2 },\n"}},
        {"pop-up menu with an empty item",
         dt::block("KOMENU", "    :Label              \"mn\"\n    :ItemName           \"x\"\n"
                             "    :ItemName           \"\"\n    :ItemName           \"y\"\n"
                             "    :ItemName           NULL\n"),
         {"    :ItemName           \"x\"\n    :ItemName           \"\"\n"
          "    :ItemName           \"y\"\n    :ItemName           NULL\n"},
         {"    static char mn_item_sym_1[] = {\"\"};\n", "        mn_item_sym_2,\n"}},
        {"second-form table with text cells", dt::block("KOTABLE2", table2),
         {"    :Data               \"a\\tb\"\n", "    :Data               \"q\\\"x\\\\y\"\n",
          "    :Data               \"12\"\n"},
         {"    static  char    t2_0[14] = { \"a\\tb\" };\n",
          "    static  char    t2_1[14] = { \"q\\\"x\\\\y\" };\n",
          "    static  char    t2_2[14] = { \"12\" };\n"}},
        {"second-form table cells sharing a text", dt::block("KOTABLE2", shared),
         {"    :Data               \"p\\\\q\"\n", "    :Data               \"p\\\\q\"\n"},
         {"    static  char    t3_0[10] = { \"p\\\\q\" };\n",
          "    static  char    t3_1[10] = { \"p\\\\q\" };\n"}},
    };
    const std::string window = dt::block("WINDOW", "    :Label              \"win\"\n");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Dir d;
        kt::write_file(d.file("a.inf"), window + k.block);
        // each save under the same name, in a directory of its own
        kt::run("cd '" + d.tmp.path() + "' && mkdir 1 2 3");
        std::string err;
        ASSERT_EQ(d.roundtrip("a.inf", "1/o", &err), 0) << err;
        ASSERT_EQ(d.roundtrip("1/o.inf", "2/o", &err), 0) << err;
        ASSERT_EQ(d.roundtrip("2/o.inf", "3/o", &err), 0) << err;
        std::string inf = kt::read_file(d.file("1/o.inf")), c = kt::read_file(d.file("1/o.c"));
        for (const std::string &l : k.design)
            EXPECT_EQ(count(inf, l), (size_t)std::count(k.design.begin(), k.design.end(), l)) << l;
        for (const std::string &s : k.source)
            EXPECT_EQ(count(c, s), (size_t)std::count(k.source.begin(), k.source.end(), s)) << s;
        for (const char *o : {"2/o", "3/o"}) {
            EXPECT_EQ(kt::read_file(d.file(std::string(o) + ".inf")), inf) << o;
            EXPECT_EQ(kt::read_file(d.file(std::string(o) + ".c")), c) << o;
        }
    }
}

// A null colour is reported once in a save, where its block and its
// source both write it as BLACK.
TEST(SaveSource, NullColourReportedOncePerColour)
{
    const std::string window = dt::block("WINDOW", "    :Label              \"win\"\n");
    const struct {
        const char *c1, *c2;
        size_t reports;
        const char *record;     // the colours in the source's record
    } cases[] = {
        {"NULL", "RED", 1, "        BLACK,RED,BLUE\n    };\n"},
        {"NULL", "\"\"", 2, "        BLACK,BLACK,BLUE\n    };\n"},
        {"GRAY", "RED", 0, "        GRAY,RED,BLUE\n    };\n"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.c1) + " " + k.c2);
        Dir d;
        kt::write_file(d.file("a.inf"),
                       window + dt::block("KORECT", "    :Label              \"r1\"\n"
                                                    "    :Color1             " + std::string(k.c1) +
                                                    "\n    :Color2             " + k.c2 +
                                                    "\n    :Color3             BLUE\n"));
        std::string out = kt::run("cd '" + d.tmp.path() + "' && env HOME='" + d.tmp.path() +
                                  "' XCOLOR=/etc/X11/rgb.txt DISPLAY=" + kt::display24() +
                                  " " DF_TOOL " roundtrip a.inf o 2>/dev/null");
        EXPECT_EQ(count(out, "** Abnormal COLOR code exist. This code had been changed BLACK !!\n"),
                  k.reports)
            << out;
        std::string inf = kt::read_file(d.file("o.inf")), c = kt::read_file(d.file("o.c"));
        EXPECT_EQ(count(inf, "    :Color1             BLACK\n"), k.reports ? 1u : 0u) << inf;
        EXPECT_EQ(count(c, k.record), 1u) << c;
    }
}

// In Shift-JIS a character's second byte may be 0x5C, which the design
// text keeps as it is but which C reads as a backslash: the source escapes
// it, so that it compiles and the program gets the character's bytes.
TEST(SaveSource, ShiftJisSecondByteBackslash)
{
    const std::string hyou = "\x95\x5c";     // one character, its second byte 0x5C
    Dir d;
    std::string item = "    :ItemColor          BLACK\n    :BackColor          WHITE\n"
                       "    :SelectItemColor    WHITE\n    :SelectBackColor    BLUE\n";
    kt::write_file(d.file("s.inf"),
                   dt::block("WINDOW", "    :Label              \"win\"\n") +
                   dt::block("KOTEXT", "    :Label              \"tx\"\n    :Column             4\n"
                                       "    :Line               1\n    :String             \"" +
                                           hyou + "\"\n") +
                   dt::block("KOLIST", "    :Label              \"ls\"\n    :ItemCount          1\n"
                                       "    :ItemName           \"" + hyou + "\"\n" + item +
                                       "    :ItemId             0\n    :Item               0\n"));
    std::string err;
    ASSERT_EQ(d.roundtrip("s.inf", "o", &err, "KTWCHAR=2"), 0) << err;
    std::string inf = kt::read_file(d.file("o.inf")), c = kt::read_file(d.file("o.c"));
    EXPECT_NE(inf.find("\"" + hyou + "\"\n"), std::string::npos) << "the design text keeps the bytes";
    EXPECT_EQ(count(c, "\"\x95\\\\\""), 2u) << c;
    int status = -1;
    std::string out = kt::run("cd '" + d.tmp.path() + "' && cc -std=gnu99 -Wall -DID_PT=7 -I '" DF_HOME
                              "/include' -c o.c -o o.o 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    // the compiled strings hold the character's two bytes
    std::string strings = kt::run("cd '" + d.tmp.path() + "' && objcopy -O binary -j .data o.o data.bin"
                                  " && od -An -tx1 data.bin | tr -d ' \\n'");
    EXPECT_NE(strings.find("955c00"), std::string::npos) << strings;
}

// A failed save leaves the earlier design, .c, .h and .BAK byte for byte
// and nothing beside them; a refused source keeps the earlier .c and .h.
TEST(SaveFailures, EarlierFilesStay)
{
    struct Case {
        const char *name;
        std::string design;     // "" the corpus
        std::string out;        // OUTBASE
        std::string prefix;     // before the tool
        int status;
        bool design_written;
        const char *says = nullptr;     // in the error, when given
    };
    std::string corpus = kt::read_file(kData + "/corpus.inf");
    std::string bad_string = corpus;
    bad_string.replace(bad_string.find("\"on_exit\""), 9, "\"on_exit\\\"");
    std::string bad_item = corpus;
    bad_item.replace(bad_item.find("\"pear\""), 6, "\"pear\\\"");
    std::string bad_name = corpus;
    bad_name.replace(bad_name.find("\"r1\""), 4, "\"r-1\"");
    // labels the headers declare: a function, a typedef name, a variable
    std::vector<std::string> declared;
    for (const char *n : {"\"remove\"", "\"Window\"", "\"stdin\""}) {
        declared.push_back(corpus);
        declared.back().replace(declared.back().find("\"r1\""), 4, n);
    }
    // callbacks the headers declare as a function of another type, a
    // variable (on_exit, a function returning int, stays usable)
    std::vector<std::string> clashing;
    for (const char *n : {"\"exit\"", "\"stdin\""}) {
        clashing.push_back(corpus);
        clashing.back().replace(clashing.back().find("\"on_exit\""), 9, n);
    }
    // names the source would give twice, which the compiler refuses:
    // button b1's text, a callback, a bitmap's size macro, the header's
    // guard, a table's symbol
    std::vector<std::string> twice;
    for (const char *n : {"\"b1_sym\"", "\"on_cb\"", "\"star_width\"", "\"_win_h\"", "\"COL_B\""}) {
        twice.push_back(corpus);
        twice.back().replace(twice.back().find("\"r1\""), 4, n);
    }
    std::string group_twice = corpus;
    group_twice.replace(group_twice.find(":Label              grp\n"), 24, ":Label              b1_sym\n");
    std::string lost_member = corpus;
    lost_member.replace(lost_member.find(":LabelName          r1\n"), 23, ":LabelName          gone\n");
    std::string window_member = corpus;
    window_member.replace(window_member.find(":LabelName          r1\n"), 23, ":LabelName          win\n");
    std::string infinite = corpus;
    infinite.replace(infinite.find("    :LimitMax           10.250000000"), 36,
                     "    :LimitMax           inf");
    bool root = geteuid() == 0;
    const Case cases[] = {
        {"file size limit", "", "out/x", "ulimit -f 8 &&", 1, false},
        {"missing directory", "", "nodir/x", "", 1, false},
        {"string the format cannot carry", bad_string, "out/x", "", 1, false},
        {"list item the format cannot carry", bad_item, "out/x", "", 1, false},
        {"label that is no C name", bad_name, "out/x", "", 2, true},
        {"limit with no C constant", infinite, "out/x", "", 2, true},
        {"label a header declares as a function", declared[0], "out/x", "", 2, true},
        {"label a header declares as a type", declared[1], "out/x", "", 2, true},
        {"label a header declares as a variable", declared[2], "out/x", "", 2, true},
        {"callback a header declares as a void function", clashing[0], "out/x", "", 2, true},
        {"callback a header declares as a variable", clashing[1], "out/x", "", 2, true},
        {"label equal to another object's text array", twice[0], "out/x", "", 2, true,
         "\"b1\": \"b1_sym\" (C name) is given by \"b1_sym\" too"},
        {"label equal to a callback", twice[1], "out/x", "", 2, true,
         "\"on_cb\" (C name) is also a callback"},
        {"label equal to a bitmap's size", twice[2], "out/x", "", 2, true,
         "\"star_width\" (C name) is also a macro"},
        {"label equal to the header's guard", twice[3], "out/x", "", 2, true,
         "\"_win_h\" (C name) is also a macro"},
        {"label equal to a table's symbol", twice[4], "out/x", "", 2, true,
         "\"t2\": \"COL_B\" (C name) is given by \"COL_B\" too"},
        {"group named like another object's text array", group_twice, "out/x", "", 2, true,
         "\"b1_sym\": \"b1_sym\" (C name) is given by \"b1\" too"},
        {"group member naming no object", lost_member, "out/x", "", 2, true,
         "\"grp\": \"gone\" (group member) names no object a group can hold"},
        {"group member naming the window", window_member, "out/x", "", 2, true,
         "\"grp\": \"win\" (group member) names no object a group can hold"},
        {"read-only directory", "", "out/x",
         root ? "chmod 755 out && chmod 777 . && setpriv --reuid=65534 --regid=65534 --clear-groups" : "chmod 555 out &&",
         1, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Dir d;
        kt::run("mkdir '" + d.tmp.path() + "/out'");
        const char *earlier[] = {"x.inf", "x.c", "x.h", "x.BAK"};
        for (const char *e : earlier)
            kt::write_file(d.file(std::string("out/") + e), std::string("earlier ") + e + "\n");
        if (!k.design.empty())
            kt::write_file(d.file("corpus.inf"), k.design);
        if (std::string(k.name) == "read-only directory")
            kt::run("chmod -R a+rX '" + d.tmp.path() + "'");
        std::string err;
        int st = d.roundtrip("corpus.inf", k.out, &err, k.prefix);
        if (std::string(k.name) == "read-only directory" && root && st != 1 &&
            err.find("setpriv") != std::string::npos) {
            GTEST_SKIP() << "setpriv is not permitted here: " << err;
        }
        EXPECT_EQ(st, k.status) << err;
        EXPECT_NE(err, "");
        if (k.says) {
            EXPECT_NE(err.find(k.says), std::string::npos) << err;
        }
        for (const char *e : earlier) {
            std::string got = kt::read_file(d.file(std::string("out/") + e));
            if (k.design_written && std::string(e) == "x.inf")
                EXPECT_EQ(got, k.design) << e;
            else
                EXPECT_EQ(got, std::string("earlier ") + e + "\n") << e;
        }
        EXPECT_EQ(d.leftovers("out"), "");
        EXPECT_EQ(d.leftovers(), "");
        EXPECT_FALSE(dt::exists(d.file("nodir")));
        kt::run("chmod -R u+w '" + d.tmp.path() + "'");
    }
}

// Names of the corpus changed at random (a fixed sequence) into other
// labels, the C names the source makes beside objects, callbacks,
// symbols and names of the headers: whenever the source pair is written,
// it compiles, and whenever it is refused, the design is written and the
// reason given.
TEST(SaveSource, SourceWrittenWithAnyNamesCompiles)
{
    Dir d;
    std::string corpus = kt::read_file(kData + "/corpus.inf");
    std::vector<std::string> lines;
    for (size_t at = 0; at < corpus.size();) {
        size_t end = corpus.find('\n', at);
        end = end == std::string::npos ? corpus.size() : end;
        lines.push_back(corpus.substr(at, end - at));
        at = end + 1;
    }
    const std::regex slot_re("    :(Label|CallBack\\w*|Notify\\w+|Cell\\w*Symbol|LabelName)\\s.*");
    const std::regex value_re("(    :\\S+\\s+(?:\\d+\\s+)?)(\"?)([^\"]*)(\"?)(.*)");
    std::vector<size_t> slots;
    std::vector<std::string> pool = {"_win_h", "star_bits", "star_width", "remove", "stdin", "Window",
                                     "None", "exit", "y0", "main", "COL_B", "on_cb", "off_cb", "on_end",
                                     "on_menu", "win", "pane1", "grp", "grp0", "leaf"};
    const char *sufs[] = {"_sym", "_dat", "_path", "_chk", "_ttext", "_item", "_item_sym_0",
                          "_mitem_sym_0", "_mpane_titl", "_title", "_apl", "_0", "_1", "_cset",
                          "_lset", "_cell", "_cdat", "_ldat", "_tree", "_labels"};
    for (size_t i = 0; i < lines.size(); i++) {
        if (!std::regex_match(lines[i], slot_re))
            continue;
        slots.push_back(i);
        std::smatch m;
        if (lines[i].compare(0, 10, "    :Label") == 0 && lines[i].compare(0, 14, "    :LabelName") != 0 &&
            std::regex_match(lines[i], m, value_re) && !m[3].str().empty())
            for (const char *s : sufs)
                pool.push_back(m[3].str() + s);
    }
    ASSERT_GT(slots.size(), 40u);
    std::mt19937 rng(20261218);
    int written = 0, refused = 0;
    for (int trial = 0; trial < 60; trial++) {
        std::vector<std::string> changed = lines;
        std::string what;
        for (int k = 0, n = 1 + (int)(rng() % 3); k < n; k++) {
            size_t i = slots[rng() % slots.size()];
            std::smatch m;
            std::string line = changed[i];
            ASSERT_TRUE(std::regex_match(line, m, value_re)) << line;
            std::string name = pool[rng() % pool.size()];
            changed[i] = m[1].str() + m[2].str() + name + m[4].str() + m[5].str();
            what += lines[i] + " -> " + name + "; ";
        }
        SCOPED_TRACE(what);
        std::string text;
        for (const std::string &l : changed)
            text += l + "\n";
        text.pop_back();
        kt::write_file(d.file("c.inf"), text);
        kt::run("cd '" + d.tmp.path() + "' && rm -f o.c o.h o.inf");
        std::string err;
        int st = d.roundtrip("c.inf", "o", &err);
        if (st == 1)
            continue;   // a design the reader refuses (a label given twice)
        ASSERT_TRUE(st == 0 || st == 2) << err;
        EXPECT_TRUE(dt::exists(d.file("o.inf")));
        if (st == 2) {
            refused++;
            EXPECT_NE(err.find("the C source and header are not written"), std::string::npos) << err;
            EXPECT_FALSE(dt::exists(d.file("o.c")));
            continue;
        }
        written++;
        int status = -1;
        std::string out = kt::run("cd '" + d.tmp.path() + "' && cc -std=gnu99 -fsyntax-only -DID_PT=7 -I '" DF_HOME
                                  "/include' o.c 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
    }
    // the sequence reaches both outcomes
    EXPECT_GT(written, 10);
    EXPECT_GT(refused, 5);
}

// A save killed at 50 moments spread over its whole run leaves each of
// the design file, .c and .h as it was or as the complete new one.  The
// kills run five at a time, each in a directory of its own, so that the
// test takes about a fifth of fifty runs' time.
TEST(SaveCrash, KilledSaveLeavesEarlierOrNewFiles)
{
    const int kLanes = 5, kKills = 50;
    std::vector<std::unique_ptr<Dir>> lanes;
    // a design large enough that the save takes a while
    std::string big = kt::read_file(kData + "/corpus.inf");
    for (int i = 0; i < 150; i++)
        big += dt::block("KORECT", "    :Label              \"rr" + std::to_string(i) +
                                       "\"\n    :Mode               KRBOX\n"
                                       "    :X                  " + std::to_string(i) + "\n");
    for (int l = 0; l < kLanes; l++) {
        lanes.push_back(std::make_unique<Dir>());
        kt::write_file(lanes[l]->file("big.inf"), big);
    }
    std::string err;
    ASSERT_EQ(lanes[0]->roundtrip("big.inf", "x", &err), 0) << err;
    const char *ext[] = {".inf", ".c", ".h"};
    std::string fresh[3], old[3];
    for (int i = 0; i < 3; i++) {
        fresh[i] = kt::read_file(lanes[0]->file(std::string("x") + ext[i]));
        old[i] = "earlier" + std::string(ext[i]) + "\n";
    }
    // the tool itself is the process killed
    auto killed_run = [&](const Dir &d, long delay_us) {
        return "(cd '" + d.tmp.path() + "' && { " + d.tool("big.inf", "x") + " 2>&1 & p=$!; sleep " +
               std::to_string(delay_us / 1e6) +
               "; kill -9 $p 2>/dev/null; wait $p 2>/dev/null; true; }) & ";
    };
    // one run in each lane at once, as the kills will run: the time of one
    // whole run so, to spread the kills over it
    std::string probe;
    for (auto &d : lanes)
        probe += "(cd '" + d->tmp.path() + "' && " + d->tool("big.inf", "probe") +
                 " 2>&1; echo $? >probe.status) & ";
    auto t0 = std::chrono::steady_clock::now();
    kt::run(probe + "wait");
    long whole = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now() - t0).count();
    for (auto &d : lanes)
        ASSERT_EQ(kt::read_file(d->file("probe.status")), "0\n");
    int kept = 0, replaced = 0;
    for (int round = 0; round < kKills / kLanes; round++) {
        std::string cmd;
        for (int l = 0; l < kLanes; l++) {
            for (int i = 0; i < 3; i++)
                kt::write_file(lanes[l]->file(std::string("x") + ext[i]), old[i]);
            cmd += killed_run(*lanes[l], whole * (round * kLanes + l) / kKills);
        }
        kt::run(cmd + "wait");
        for (int l = 0; l < kLanes; l++) {
            int n = round * kLanes + l;
            for (int i = 0; i < 3; i++) {
                std::string got = kt::read_file(lanes[l]->file(std::string("x") + ext[i]));
                EXPECT_TRUE(got == old[i] || got == fresh[i])
                    << "kill " << n << ": x" << ext[i] << " is a mixture (" << got.size() << " bytes)";
                (got == old[i] ? kept : replaced)++;
            }
            // the private work directory of a killed run is the only thing
            // that may stay, and only in the current directory
            kt::run("cd '" + lanes[l]->tmp.path() + "' && rm -rf .F_*");
            EXPECT_EQ(lanes[l]->leftovers(), "") << "kill " << n;
        }
    }
    RecordProperty("kept", kept);
    RecordProperty("replaced", replaced);
}

// The companion names of a chosen name.
TEST(SaveNames, Companions)
{
    struct Case {
        const char *name, *inf, *c, *path;
    };
    const Case cases[] = {
        {"x.inf", "x.inf", "x.c", "."},
        {"x", "x.inf", "x.c", "."},
        {"x.txt", "x.txt.inf", "x.txt.c", "."},
        {"dir.d/x", "dir.d/x.inf", "dir.d/x.c", "dir.d"},
        {"a/b.inf", "a/b.inf", "a/b.c", "a"},
    };
    for (const Case &k : cases) {
        ASSERT_EQ(pr_filename_set((char *)k.name), 0) << k.name;
        EXPECT_STREQ(gui_filename, k.inf) << k.name;
        EXPECT_STREQ(src_filename, k.c) << k.name;
        EXPECT_STREQ(path_filename, k.path) << k.name;
    }
    std::string long_name(300, 'a');
    EXPECT_EQ(pr_filename_set((char *)long_name.c_str()), 999);
}

// The save driven in process as the messages drive it: the backup is made
// once per editing, at its first save over the loaded file; a list naming
// a missing record fails the save and keeps everything; a list whose last
// line has no newline saves that line too.
class InProcess : public ::testing::Test {
protected:
    kt::TempDir tmp;
    char cwd[4096];
    Window id = 77001;
    void SetUp() override
    {
        kt::display24();
        ASSERT_NE(TKinit(), nullptr);
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(tmp.path().c_str()), 0);
        kt::write_file(tmp.file("a.inf"), kt::read_file(kData + "/corpus.inf"));
        kt::write_file(tmp.file("BREVIX.RGB"), "10 20 30 mine\n");
        ASSERT_EQ(pr_work_dir_make(id), 0);
        main_wid = id;
        df_core = NULL;
        df_start_canvas = 0;
        fl_mode = 0;
        fl_hozon = 0;
        setenv("HOME", tmp.path().c_str(), 1);
    }
    void TearDown() override
    {
        pr_work_dir_remove();
        pr_work_dir_set(0);
        if (chdir(cwd) != 0)
            ADD_FAILURE() << "chdir back";
    }
    // Load a.inf; the save list of its window and objects.
    std::string load()
    {
        snprintf(gui_filename, sizeof gui_filename, "a.inf");
        EXPECT_EQ(pr_designfile_load1(NULL), 0);
        EXPECT_EQ(pr_designfile_load2(NULL), 0);
        char l2[BRVX_PATH_MAX];
        pr_load_filename_get(l2, id, 2);
        return std::string(df_window_record()) + "\n" + kt::read_file(l2);
    }
    // One save of the list under name: pr_save_object's result.
    int save(const char *name, int mode, const std::string &list)
    {
        fl_file_mode = mode;
        EXPECT_EQ(pr_designfile_save((char *)name), -2);
        char path[BRVX_PATH_MAX];
        pr_save_filename_get(path, id);
        unlink(path);
        int fd = pr_work_open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, list.data(), list.size()), (ssize_t)list.size());
        close(fd);
        int r = pr_save_object(path);
        pr_save_end();
        EXPECT_FALSE(dt::exists(path));
        return r;
    }
};

TEST_F(InProcess, BackupOncePerEditingOfTheLoadedFile)
{
    std::string loaded = kt::read_file(tmp.file("a.inf"));
    std::string list = load();
    kt::write_file(tmp.file("a.inf"), loaded + "\n");  // not the same bytes as a save
    ASSERT_EQ(save("a", 4, list), 0);
    EXPECT_EQ(kt::read_file(tmp.file("a.BAK")), loaded + "\n");
    EXPECT_EQ(kt::read_file(tmp.file("a.inf")), loaded);
    kt::write_file(tmp.file("a.BAK"), "mark\n");
    ASSERT_EQ(save("a", 4, list), 0);     // second temporary save: no new backup
    EXPECT_EQ(kt::read_file(tmp.file("a.BAK")), "mark\n");
    ASSERT_EQ(save("b", 2, list), 0);     // another name: none either
    EXPECT_FALSE(dt::exists(tmp.file("b.BAK")));
    EXPECT_EQ(kt::read_file(tmp.file("b.inf")), loaded);
    // the end of the editing deleted the records
    EXPECT_FALSE(dt::exists(df_window_record()));
}

TEST_F(InProcess, ListNamingAMissingRecordFailsAndKeepsEverything)
{
    std::string loaded = kt::read_file(tmp.file("a.inf"));
    std::string list = load();
    kt::write_file(tmp.file("b.inf"), "earlier\n");
    char err[1024] = "";
    df_error_text = err;
    df_error_size = sizeof err;
    EXPECT_EQ(save("b", 2, list + "nosuch\n"), 999);
    df_error_text = NULL;
    EXPECT_NE(std::string(err).find("nosuch"), std::string::npos) << err;
    EXPECT_EQ(kt::read_file(tmp.file("b.inf")), "earlier\n");
    EXPECT_FALSE(dt::exists(tmp.file("b.c")));
    EXPECT_TRUE(dt::exists(df_window_record()));   // records kept
    EXPECT_EQ(fl_mode, 0);
    // the last line counts without its newline
    std::string cut = list.substr(0, list.size() - 1);
    ASSERT_EQ(save("b", 2, cut), 0);
    EXPECT_EQ(kt::read_file(tmp.file("b.inf")), loaded);
}

}  // namespace

namespace {

// The generated source, compiled with a small main against the home
// tree's kitwin, opens its panel on the X server and shows its objects.
TEST(SaveSource, GeneratedPanelRunsAndShowsItsObjects)
{
    Dir d;
    std::string design =
        dt::block("WINDOW", "    :Label              \"pw\"\n    :Mode               KPROC\n"
                            "    :X                  0\n    :Y                  0\n"
                            "    :Width              200\n    :High               150\n"
                            "    :FrameSize          0\n    :CloseFlag          OFF\n"
                            "    :TitleFlag          OFF\n    :IconFlag           OFF\n"
                            "    :Name               \"pw\"\n    :Title              NULL\n"
                            "    :Bitmap             NULL\n    :BackGround         WHITE\n"
                            "    :Border             BLACK\n    :TitleColor         BLACK\n"
                            "    :CursorID           XC_arrow\n") +
        dt::block("KORECT", "    :Label              \"red\"\n    :Mode               KRBAR\n"
                            "    :X                  20\n    :Y                  30\n"
                            "    :Width              60\n    :Height             40\n"
                            "    :FrameSize          0\n    :Color1             RED\n"
                            "    :Color2             RED\n    :Color3             RED\n") +
        dt::block("KORECT", "    :Label              \"blue\"\n    :Mode               KRBAR\n"
                            "    :X                  110\n    :Y                  30\n"
                            "    :Width              60\n    :Height             40\n"
                            "    :FrameSize          0\n    :Color1             BLUE\n"
                            "    :Color2             BLUE\n    :Color3             BLUE\n");
    kt::write_file(d.file("p.inf"), design);
    std::string err;
    ASSERT_EQ(d.roundtrip("p.inf", "p", &err), 0) << err;
    kt::write_file(d.file("main.c"),
                   "#include <stdio.h>\n#include <time.h>\n#include <KITWIN/TK.h>\n"
                   "#include <KITWIN/TKusr.h>\n#include \"p.h\"\n"
                   "static unsigned long at(Ktroot *r, Ktcore *c, int x, int y) {\n"
                   "    XImage *i = XGetImage(r->dis, c->kit, x, y, 1, 1, AllPlanes, ZPixmap);\n"
                   "    unsigned long p = i ? XGetPixel(i, 0, 0) : 1;\n"
                   "    if (i) XDestroyImage(i);\n    return p;\n}\n"
                   "int main(void) {\n    Ktroot *r = TKinit();\n    if (!r) return 3;\n"
                   "    Ktcore *c = TKopen(r, 0, &pw);\n    if (!c) return 4;\n"
                   "    struct timespec t = {0, 10000000};\n"
                   "    for (int n = 0; n < 500 && c->stat != 1; n++) {\n"
                   "        XSync(r->dis, False);\n"
                   "        while (XPending(r->dis)) {\n"
                   "            XEvent e;\n            XNextEvent(r->dis, &e);\n"
                   "            TKevdispatch(r, &e);\n        }\n"
                   "        nanosleep(&t, NULL);\n    }\n"
                   "    TKentry(c, 1, pw_tree);\n"
                   "    for (int n = 0; n < 500; n++) {\n"
                   "        XSync(r->dis, False);\n"
                   "        if (at(r, c, 50, 50) == 0xff0000 && at(r, c, 140, 50) == 0xff) break;\n"
                   "        nanosleep(&t, NULL);\n    }\n"
                   "    printf(\"%06lx %06lx %06lx\\n\", at(r, c, 50, 50), at(r, c, 140, 50),"
                   " at(r, c, 95, 100));\n    return 0;\n}\n");
    bool m32 = sizeof(void *) == 4;
    int status = -1;
    std::string out = kt::run("cd '" + d.tmp.path() + "' && cc " DF_CC_FLAGS " " + (m32 ? "-m32 " : "") +
                              "-std=gnu99 -Wall -I '" DF_HOME "/include' -o p main.c p.c -L '"
                              DF_HOME "/lib' -Wl,-rpath,'" DF_HOME "/lib' -lkitwin -lX11 "
                              "-lXext -lwnn -lm 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
    out = kt::run("cd '" + d.tmp.path() + "' && DISPLAY=" + kt::display24() + " " +
                  (m32 ? "qemu-i386 " : "") + "./p", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "ff0000 0000ff ffffff\n");
}

}  // namespace

namespace {

// The block of the corpus that holds a label line.
std::string corpus_block(const std::string &corpus, const std::string &label_line)
{
    size_t at = corpus.find(label_line);
    size_t b = corpus.rfind("{\n", at), e = corpus.find("}\n", at);
    return corpus.substr(b, e + 2 - b);
}

// Definition files: every block becomes DEF/<type name><variant> (CONFIG
// OBJ/CONFIG), whole or not at all, and the saved list writes the same
// blocks back; a file whose save never gets its list keeps its bytes.
TEST_F(InProcess, DefinitionFileLoadsWholeAndSavesBack)
{
    std::string corpus = kt::read_file(tmp.file("a.inf"));
    std::string def = corpus_block(corpus, ":Type               CONFIG") +
                      corpus_block(corpus, "\"id1\"") + corpus_block(corpus, "\"nt1\"") +
                      corpus_block(corpus, "\"np1\"");
    kt::write_file(tmp.file("d.inf"), def);
    ASSERT_EQ(pr_deffile_load(NULL, (char *)"d.inf"), 0);
    std::string w = pr_work_dir();
    std::vector<std::string> recs = {w + "/OBJ/CONFIG", w + "/DEF/IDATA3", w + "/DEF/NTEXT2",
                                     w + "/DEF/NPOLY2"};
    std::string list;
    for (const std::string &r : recs) {
        EXPECT_TRUE(dt::exists(r)) << r;
        list += r + "\n";
    }
    // saved back from the list of those records
    ASSERT_EQ(pr_deffile_save(NULL, (char *)"d2.inf"), 0);
    std::string lp = w + "/DEFSAVE";
    kt::write_file(lp, list);
    ASSERT_EQ(pr_deffile_list(NULL, (char *)lp.c_str()), 0);
    EXPECT_EQ(kt::read_file(tmp.file("d2.inf")), def);
    EXPECT_FALSE(dt::exists(lp));
    // a save whose list never comes leaves the earlier file
    kt::write_file(tmp.file("d3.inf"), "earlier\n");
    ASSERT_EQ(pr_deffile_save(NULL, (char *)"d3.inf"), 0);
    EXPECT_EQ(kt::read_file(tmp.file("d3.inf")), "earlier\n");
    // a file that fails in its last block loads nothing
    kt::run("rm -f '" + w + "/DEF/'*");
    kt::write_file(tmp.file("bad.inf"), corpus_block(corpus, "\"id1\"") + "{\n:Type KOTEXT\n");
    EXPECT_EQ(pr_deffile_load(NULL, (char *)"bad.inf"), -1);
    EXPECT_EQ(kt::run("ls -A '" + w + "/DEF'"), "");
    EXPECT_EQ(pr_deffile_load(NULL, (char *)"nosuch.inf"), -1);
}

// Template files: each block goes under the template its ":Template" line
// names, and the template save writes the blocks back from the list.
TEST_F(InProcess, TemplateFileLoadsUnderItsNamesAndSavesBack)
{
    std::string corpus = kt::read_file(tmp.file("a.inf"));
    auto with = [](std::string b, const char *name) {
        size_t at = b.find('\n', b.find(":Type")) + 1;
        return b.insert(at, "    :Template           " + std::string(name) + "\n");
    };
    std::string tpl = with(corpus_block(corpus, "\"r1\""), "T1") +
                      with(corpus_block(corpus, "\"a1\""), "T2");
    kt::write_file(tmp.file("t.inf"), tpl);
    ASSERT_EQ(pr_tnpfile_load(NULL, (char *)"t.inf"), 0);
    std::string w = pr_work_dir();
    EXPECT_TRUE(dt::exists(w + "/TPL/T1/r1"));
    EXPECT_TRUE(dt::exists(w + "/TPL/T2/a1"));
    std::string lp = w + "/TPLSAVE";
    kt::write_file(lp, tmp.file("t2.inf") + "\n:T1\nr1\n:T2\na1\n");
    ASSERT_EQ(pr_tnpfile_save(NULL, (char *)lp.c_str()), 0);
    EXPECT_EQ(kt::read_file(tmp.file("t2.inf")), tpl);
    EXPECT_TRUE(dt::exists(w + "/TPL/T1/r1"));      // records kept
    // a template file that fails loads nothing
    kt::run("rm -rf '" + w + "/TPL/'*");
    kt::write_file(tmp.file("bad.inf"), tpl + "{\n:Type KORECT\n:Label \"z\"\n:Mode HUGE\n}\n");
    EXPECT_EQ(pr_tnpfile_load(NULL, (char *)"bad.inf"), -1);
    EXPECT_EQ(kt::run("ls -A '" + w + "/TPL'"), "");
}

// A design that fails in any block loads nothing: no record stays and no
// load waits for canvasedit.
TEST_F(InProcess, FailingDesignLoadsNothing)
{
    std::string corpus = kt::read_file(tmp.file("a.inf"));
    kt::write_file(tmp.file("a.inf"), corpus + "{\n:Type KORECT\n:Label \"z\"\n:Mode HUGE\n}\n");
    char err[1024] = "";
    df_error_text = err;
    df_error_size = sizeof err;
    snprintf(gui_filename, sizeof gui_filename, "a.inf");
    EXPECT_EQ(pr_designfile_load1(NULL), -1);
    df_error_text = NULL;
    EXPECT_NE(std::string(err).find("a.inf:"), std::string::npos) << err;
    EXPECT_NE(std::string(err).find("HUGE"), std::string::npos) << err;
    EXPECT_EQ(kt::run("cd '" + std::string(pr_work_dir()) + "' && find OBJ -type f"), "");
    EXPECT_EQ(pr_designfile_load2(NULL), -1);
    EXPECT_EQ(fl_mode, 0);
    EXPECT_EQ(load_filename[0], '\0');
}

// A load dropped before canvasedit registers leaves the work directory as
// it found it: its own records go, and the records it wrote over (the
// grid settings' OBJ/CONFIG, a window label an earlier design has) come
// back byte for byte; in an empty work directory nothing stays.
TEST_F(InProcess, CancelledLoadGivesBackWhatItWroteOver)
{
    std::string obj = std::string(pr_work_dir()) + "/OBJ";
    auto files = [&] {
        std::map<std::string, std::string> m;
        if (DIR *d = opendir(obj.c_str())) {
            while (struct dirent *e = readdir(d))
                if (e->d_name[0] != '.')
                    m[e->d_name] = kt::read_file(obj + "/" + e->d_name);
            closedir(d);
        }
        return m;
    };
    kt::write_file(tmp.file("b.inf"),
                   "{\n    :Type WINDOW\n    :Label \"win\"\n    :Width 99\n}\n"
                   "{\n    :Type CONFIG\n    :ScaleW 30\n    :ScaleH 40\n}\n"
                   "{\n    :Type KORECT\n    :Label \"only_b\"\n}\n");
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "after a loaded design" : "in an empty work directory");
        if (earlier)
            load();
        std::map<std::string, std::string> before = files();
        ASSERT_EQ(before.count("CONFIG"), earlier ? 1u : 0u);
        snprintf(gui_filename, sizeof gui_filename, "b.inf");
        ASSERT_EQ(pr_designfile_load1(NULL), 0);
        std::map<std::string, std::string> written = files();
        ASSERT_EQ(written.count("only_b"), 1u);
        ASSERT_EQ(written.count("CONFIG"), 1u);
        if (earlier) {
            EXPECT_NE(written["CONFIG"], before["CONFIG"]) << "the load wrote over it";
            EXPECT_NE(written["win"], before["win"]);
        }
        ASSERT_EQ(pr_designfile_load_cancel(), 0);
        EXPECT_EQ(fl_mode, 0);
        std::map<std::string, std::string> after = files();
        EXPECT_EQ(after.size(), before.size());
        for (auto &f : before)
            EXPECT_TRUE(after.count(f.first) && after[f.first] == f.second) << f.first;
        EXPECT_EQ(after.count("only_b"), 0u);
        pr_work_dir_remove();
        ASSERT_EQ(pr_work_dir_make(id), 0);
    }
}

}  // namespace

namespace {

// Every entry under root, by its path from root: "dir", "link" or the
// file's bytes.
std::map<std::string, std::string> tree(const std::string &root, const std::string &sub = "")
{
    std::map<std::string, std::string> m;
    DIR *d = opendir((root + sub).c_str());
    if (!d)
        return m;
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        std::string rel = sub + "/" + n;
        struct stat st;
        if (lstat((root + rel).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            m[rel] = "dir";
            auto inner = tree(root, rel);
            m.insert(inner.begin(), inner.end());
        } else {
            m[rel] = S_ISLNK(st.st_mode) ? "link" : "file:" + kt::read_file(root + rel);
        }
    }
    closedir(d);
    return m;
}

// The differences between two trees, one line each.
std::string tree_diff(const std::map<std::string, std::string> &a,
                      const std::map<std::string, std::string> &b)
{
    std::string out;
    for (auto &e : a)
        if (!b.count(e.first))
            out += "gone: " + e.first + "\n";
        else if (b.at(e.first) != e.second)
            out += "changed: " + e.first + "\n";
    for (auto &e : b)
        if (!a.count(e.first))
            out += "new: " + e.first + "\n";
    return out;
}

// A load that fails part-way, after it has written over records of a
// work directory that holds a design, definitions and templates, leaves
// every file of the work directory as it was byte for byte: the records
// it wrote over have their old bytes, those it made are gone with the
// directories it made for them, and no temporary file stays; the error
// names the file.  The same loads that succeeded before give the same
// records again afterwards.
TEST_F(InProcess, FailedLoadsLeaveEveryRecordAsItWas)
{
    std::string corpus = kt::read_file(tmp.file("a.inf"));
    auto with = [](std::string b, const char *name) {
        size_t at = b.find('\n', b.find(":Type")) + 1;
        return b.insert(at, "    :Template           " + std::string(name) + "\n");
    };
    auto replace = [](std::string s, const std::string &from, const std::string &to) {
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    std::string config = corpus_block(corpus, ":Type               CONFIG");
    std::string r1 = corpus_block(corpus, "\"r1\""), a1 = corpus_block(corpus, "\"a1\"");
    std::string def = config + corpus_block(corpus, "\"id1\"") + corpus_block(corpus, "\"nt1\"");
    std::string tpl = with(r1, "T1") + with(a1, "T2");
    kt::write_file(tmp.file("d.inf"), def);
    kt::write_file(tmp.file("t.inf"), tpl);

    load();
    ASSERT_EQ(pr_deffile_load(NULL, (char *)"d.inf"), 0);
    ASSERT_EQ(pr_tnpfile_load(NULL, (char *)"t.inf"), 0);
    std::string w = pr_work_dir();
    // record paths taken by directories: writing there fails
    ASSERT_EQ(mkdir((w + "/DEF/NPOLY2").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((w + "/OBJ/blocked").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((w + "/TPL/T4").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((w + "/TPL/T4/a1").c_str(), 0700), 0);
    const auto before = tree(w);
    ASSERT_TRUE(before.count("/OBJ/CONFIG") && before.count("/DEF/IDATA3") &&
                before.count("/TPL/T1/r1"));

    // what each load writes before it fails: records over old ones with
    // new bytes, and new records (DEF/IDATA0, TPL/T3/)
    std::string config2 = replace(config, ":ScaleW             8", ":ScaleW             24");
    std::string def2 = config2 + corpus_block(corpus, "\"id2\"") +
                       replace(corpus_block(corpus, "\"id1\""), ":X                  1",
                               ":X                  9");
    std::string tpl2 = with(replace(r1, ":Width              70", ":Width              7"),
                            "T1") +
                       with(a1, "T3");
    std::string design2 = replace(corpus, ":Width              70", ":Width              71");
    enum { Design, Definition, Template };
    struct Case {
        const char *what;
        int load;
        std::string text;
        long fsize = 0;  // a file size limit the load runs under (in a child), or 0
    } cases[] = {
        {"design: an unknown mode in its last block", Design,
         design2 + "{\n:Type KORECT\n:Label \"z\"\n:Mode HUGE\n}\n"},
        {"design: a record path taken by a directory", Design,
         design2 + dt::block("KORECT", "    :Label \"blocked\"\n")},
        {"definition: an unknown mode in its last block", Definition,
         def2 + "{\n:Type KORECT\n:Label \"z\"\n:Mode HUGE\n}\n"},
        {"definition: a group, which has no default record", Definition,
         def2 + corpus_block(corpus, ":Label              grp0")},
        {"definition: a record path taken by a directory", Definition,
         def2 + corpus_block(corpus, "\"np1\"")},
        // the records above are well under 1024 bytes, the table's over
        {"definition: a record larger than the file size limit", Definition,
         def2 + corpus_block(corpus, "\"t2\""), 1024},
        {"template: a label that cannot name a record", Template,
         tpl2 + with(replace(a1, "\"a1\"", "\"FL.x\""), "T3")},
        {"template: a CONFIG block", Template, tpl2 + config2},
        {"template: a record path taken by a directory", Template, tpl2 + with(a1, "T4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kt::write_file(tmp.file("bad.inf"), c.text);
        char err[1024] = "";
        // the load's result, and its error naming the file
        auto run = [&] {
            df_error_text = err;
            df_error_size = sizeof err;
            int r = 0;
            if (c.load == Design) {
                snprintf(gui_filename, sizeof gui_filename, "bad.inf");
                r = pr_designfile_load1(NULL);
                if (fl_mode != 0)
                    r = -9;
            } else if (c.load == Definition) {
                r = pr_deffile_load(NULL, (char *)"bad.inf");
            } else {
                r = pr_tnpfile_load(NULL, (char *)"bad.inf");
            }
            df_error_text = NULL;
            return r == -1 && strstr(err, "bad.inf") != NULL;
        };
        if (!c.fsize) {
            EXPECT_TRUE(run()) << err;
        } else {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                signal(SIGXFSZ, SIG_IGN);
                struct rlimit rl = {(rlim_t)c.fsize, (rlim_t)c.fsize};
                _exit(setrlimit(RLIMIT_FSIZE, &rl) == 0 && run() ? 0 : 1);
            }
            int status = -1;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(tree_diff(before, tree(w)), "");
    }

    // the same loads succeed and write the same records again
    load();
    ASSERT_EQ(pr_deffile_load(NULL, (char *)"d.inf"), 0);
    ASSERT_EQ(pr_tnpfile_load(NULL, (char *)"t.inf"), 0);
    auto after = tree(w);
    auto record = [](const std::string &p) {
        return p.compare(0, 5, "/OBJ/") == 0 || p.compare(0, 5, "/DEF/") == 0 ||
               p.compare(0, 5, "/TPL/") == 0;
    };
    for (auto &e : before) {
        if (record(e.first)) {
            EXPECT_TRUE(after.count(e.first) && after[e.first] == e.second) << e.first;
        }
    }
    for (auto &e : after) {
        if (record(e.first)) {
            EXPECT_TRUE(before.count(e.first)) << "new after the reload: " << e.first;
        }
    }
}

}  // namespace
