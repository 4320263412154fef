// The vocabulary: every kind's keywords in written order against a list
// written out here, the keyword length that keeps values at column 25,
// the named views, and every enumeration and colour name evaluated by a C
// compiler against the installed public headers.
#include "dftest.h"

#include <sstream>
#include <vector>

namespace {

// One kind of block: its code, the word that names it, and its keywords as one string separated by
// blanks.
struct Expected {
    int code;
    const char *word;
    const char *keys;
};

// Keywords are compared letter by letter and in order, so spellings such as :Height, :Heigth,
// :Heght and :Hight must stay as they are for each kind. Where a list is broken over several
// literals, each piece but the last ends in a blank; without it two keywords would join into one.
const Expected kExpected[] = {
    {0, "WINDOW", ":Label :Mode :X :Y :Width :High :FrameSize :CloseFlag :TitleFlag :IconFlag "
                  ":Name :Title :Bitmap :BackGround :Border :TitleColor :CursorID :NotifyKVABL "
                  ":NotifyKMESG :NotifyKKEY :NotifyKEVNT :NotifyKXEV :NotifyKEXIT"},
    {1, "KOTEXT", ":Label :Mode :X :Y :Column :Line :TextColor :BackColor :Font :String"},
    {3, "KOLINE", ":Label :LineMode :Function :PointMode :LineType :LineColor :PointCount :Data"},
    {4, "KOKEI", ":Label :Function :Mode :LineType :LineColor :X :Y :Length :Count :Delta"},
    {5, "KORECT", ":Label :Mode :X :Y :Width :Height :FrameSize :Color1 :Color2 :Color3"},
    {6, "KOARC", ":Label :Mode :FillType :X :Y :Width :Height :StartAngle :DispAngle "
                 ":PaintColor :FrameColor"},
    {7, "KOPOLY", ":Label :Mode :Function :X :Y :PointCount :PaintColor :FrameColor :Data"},
    {8, "KOIMAG", ":Label :Mode :X :Y :Width :Heigth :Color :BackColor :ImagName"},
    {10, "KOBOXC", ":Label :Mode :X :Y :Width :Height :Color :BackColor"},
    {11, "KOBUTN", ":Label :ButtonMode :X :Y :Width :High :FrameSize :Font :Symbol "
                   ":PanelColor1 :PanelColor2 :HighLightColor1 :HighLightColor2 :SymbolColor1 "
                   ":SymbolColor2 :ButtonID :CallBackON :CallBackOFF :ButtonFlag :Pixmap "
                   ":EventID"},
    {12, "KOINPUT", ":Label :Mode :X :Y :Length :Font :Buff :TextColor :BackColor :Id "
                    ":CallBack1 :CallBack2"},
    {13, "KOSBAR", ":Label :Mode :X :Y :Width :Hight :BarLength :BackColor :BarColor "
                   ":HighLightColor1 :HighLightColor2 :CallBack :BarPosition"},
    {14, "KOPOIT", ":Label :Mask :X :Y :Width :Height :Id :CallBack"},
    {15, "KOMOVE", ":Label :Mask :X :Y :Width :Height :CallBack"},
    {16, "KOMENU", ":Label :Mask :AreaX :AreaY :AreaWidth :AreaHeight :MenuWidth :MenuHeight "
                   ":TitleFont :Title :ItemFont :BitmapWidth :BitmapHeight :BaseColor "
                   ":TitleColor :ItemColor :CallBack :ItemName"},
    {18, "KOITEXT", ":Label :Mode :X :Y :Colum :Line :TextColor :BackColor :Font :Buff :Id "
                    ":CallBack1 :CallBack2"},
    {19, "KORAST", ":Label :Mode :X :Y :Width :Heigth :RasterName"},
    {21, "KOTABLE", ":Label :X :Y :MatrixWidth :MatrixHeigth :ViewWidth :ViewHeigth :ClumUse "
                    ":LineUse :PanelColor :LightColor :DarkColor :tateColor :yokoColor "
                    ":tatePattern :yokoPattern :CallBack1 :CallBack2 :Ccount :Lcount :CsetClum "
                    ":CsetFont :CsetTitle :CsetColor :CsetPosition :Cset :LsetLine :LsetFont "
                    ":LsetTitle :LsetColor :LsetPosition :Lset :DsetMode :DsetClum :DsetFont "
                    ":DsetColor :DsetType1 :DsetType2 :DsetType3 :Dset"},
    {22, "KOIDATA", ":Label :Mode :X :Y :Width :Heght :CharLen :Font :TextColor :BackColor "
                    ":HighLightColor1 :HighLightColor2 :Position :DataType :DataPrecision :Data "
                    ":Id :CallBack1 :CallBack2"},
    {24, "KONTEXT", ":Label :Mode :X :Y :Clum :Line :MaxClum :MaxLine :Font :BuffSize "
                    ":TextColor :BackColor :PanelColor :HighLightColor1 :HighLightColor2 :Id "
                    ":CallBack1 :CallBack2 :Flag :Text"},
    {25, "KONMENU", ":Label :Mode :Mask :X :Y :Width :Height :FrameSize :Font :Symbol "
                    ":PanelColor :SymbolColor :HighLightColor1 :HighLightColor2 :Panel :Id "
                    ":CallBack1 :CallBack2 :MenuFlag"},
    {26, "KOCANV", ":Label :Mode :X :Y :Width :Hight :FrameSize :PaintWidth :PaintHight "
                   ":PaintDispX :PaintDispY :BackColor :PanelColor :HightColor :LightColor"},
    {28, "KODATA2", ":Label :Mode :X :Y :Width :Heght :CharLen :Font :TextColor :BackColor "
                    ":HighLightColor1 :HighLightColor2 :DataType :Position1 :Position2 "
                    ":Attribute1 :Attribute2 :ZeroSuppress :CursorPosition :CursorType "
                    ":DataPrecision :Data :Id :CallBack1 :CallBack2"},
    {29, "KOLIST", ":Label :Mode :X :Y :Width :Heght :DispItemCount :FrameSize :TitleHigh "
                   ":Arow :SelectItemType :Position :TitleFont :Title :ItemFont :StartItem "
                   ":ScrollbarColor :HighLightColor1 :HighLightColor2 :ListBackColor "
                   ":KeisenColor :TitleColor :TitleBackColor :Id :CallBack :ItemCount "
                   ":ItemName :ItemColor :BackColor :SelectItemColor :SelectBackColor :ItemId "
                   ":Item"},
    {31, "KOTABLE2", ":Label :X :Y :FrameSize :MatrixWidth :MatrixHight :ViewWidth :ViewHight "
                     ":CellWide :CellHight :CellWideData :CellHightData :CellClumSymbol "
                     ":CellLineSymbol :FixTitleLine :FixTitleClum :MoveTitleLine "
                     ":MoveTitleClum :DispStartLine :DispStartClum :HightColor :LightColor "
                     ":SbarColor :CallBack1 :CallBack2 :CallBack3 :DataMode :Clum :Line :Font "
                     ":Color :BackColor :Position1 :Position2 :DataType :Prec :LimitCheck "
                     ":LimitMax :LimitMin :DecisionCount :Modify :ModifyLineType :ModifyColor "
                     ":CursorMode :PositionX :PositionY :CharCheck :DispForm :NextCellType "
                     ":NextLine :NextClum :BackLine :BackClum :JointRight :JointUnder "
                     ":VLineType :HLineType :VColor :HColor :UpMargin :DownMargin :LeftMargin "
                     ":RightMargin :Data :CellData"},
    {32, "KODATA3", ":Label :Mode :X :Y :Width :Height :Clum :Line :Font :Color :BackColor "
                    ":HightColor :LightColor :Position1 :Position2 :DataType :Prec :LimitCheck "
                    ":LimitMax :LimitMin :DecisionCount :Modify :ModifyLineType :ModifyColor "
                    ":CursorMode :PositionX :PositionY :CharCheck :DispForm :Data :Id "
                    ":CallBack1 :CallBack2"},
    {49, "KOMPANE", ":Label :Width :Height :PanelColor :HighLightColor1 :HighLightColor2 :Font "
                    ":Title :ItemCount :Type :ItemColor :Symbol :Panel :Id :Flag :ItemNo"},
    {50, "KONRECT", ":Label :Mode :Function :FrameWidth :FrameLineType :FramePaintMode "
                    ":FrameColor :FrameBackColor :TileType :TilePattern :TileBitmap "
                    ":TileBitmapWidth :TileBitmapHight :PaintMode :PaintColor :PaintBackColor "
                    ":X :Y :Width :Height"},
    {51, "KONARC", ":Label :Mode :Function :FrameWidth :FrameLineType :FramePaintMode "
                   ":FrameColor :FrameBackColor :TileType :TilePattern :TileBitmap "
                   ":TileBitmapWidth :TileBitmapHight :PaintMode :PaintColor :PaintBackColor "
                   ":ArcMode :X :Y :Width :Height :StartAngle :DispAngle"},
    {52, "KONPOLY", ":Label :Mode :Function :FrameWidth :FrameLineType :FramePaintMode "
                    ":FrameColor :FrameBackColor :TileType :TilePattern :TileBitmap "
                    ":TileBitmapWidth :TileBitmapHight :PaintMode :PaintColor :PaintBackColor "
                    ":X :Y :PointCount :Data"},
    {-2, "CONFIG", ":ScaleX :ScaleY :ScaleW :ScaleH :ScaleColor :EditInfo :ScaleType :UserColor"},
    {-3, "GROUP", ":Label :GroupType :LabelCount :LabelName"},
};

// Extraction with >> skips runs of blanks, so a list gives exactly its words and an empty string
// gives an empty vector.
std::vector<std::string> split(const std::string &s)
{
    std::istringstream in(s);
    std::vector<std::string> v;
    for (std::string w; in >> w;)
        v.push_back(w);
    return v;
}

// The comparison runs both ways: each listed kind is looked up by code and its keywords compared,
// then the program's table is walked to find kinds that the list lacks. A new kind therefore needs
// a row in kExpected as well.
TEST(Vocabulary, EveryKindHasItsKeywordsInWrittenOrder)
{
    int kinds = 0;
    for (const Expected &e : kExpected) {
        // The trace puts the kind's word into each failure message of this round, as the checks
        // below mostly show only keywords.
        SCOPED_TRACE(e.word);
        const DF_KIND *k = pr_df_kind(e.code);
        // This has to be an ASSERT, because the lines below dereference k.
        ASSERT_NE(k, nullptr);
        EXPECT_STREQ(k->word, e.word);
        std::vector<std::string> want = split(e.keys), got;
        for (int i = 0; i < k->nkeys; i++) {
            got.push_back(k->keys[i].key);
            // The longest keywords, such as :HighLightColor1, have exactly 16 characters with the
            // colon. After an indent of four they end at column 20, which leaves a gap before the
            // values at column 25.
            EXPECT_LE(strlen(k->keys[i].key), 16u) << k->keys[i].key;
            EXPECT_EQ(k->keys[i].key[0], ':');
        }
        EXPECT_EQ(got, want);
        kinds++;
    }
    // no kind beyond the list has a table
    for (const DF_KIND *k = tb_df_kinds; k->keys; k++)
        EXPECT_TRUE(std::any_of(std::begin(kExpected), std::end(kExpected),
                                [&](const Expected &e) { return e.code == k->code; }))
            << k->word;
    // These codes have no keyword table, and the lookup must answer nullptr rather than a
    // neighbouring kind. Code 30 shows the difference between the tables: tb_obj_def knows it as
    // KOOSBAR, yet it has no block kind.
    for (int code : {2, 9, 17, 20, 23, 27, 30})
        EXPECT_EQ(pr_df_kind(code), nullptr) << code;
}

TEST(Vocabulary, NamedViewsNumberFieldsAndSpecialKeywords)
{
    // the views hold each keyword with its place or its special number
    struct {
        // A number of zero or more is the keyword's place in its kind's list, counted from 0:
        // :NotifyKEXIT is the 23rd keyword of WINDOW and so has 22. CONFIG has no :Label, so
        // :ScaleX takes place 0.
        ST_DEFINE *view;
        const char *key;
        // Negative numbers mark keywords that are not plain fields. They belong to a treatment and
        // not to a kind, so two views may share one, as tb_table2 and tb_data3 do with -13 for
        // :Data.
        int number;
    } rows[] = {
        {tb_window, ":Label", -1}, {tb_window, ":Mode", 1}, {tb_window, ":NotifyKEXIT", 22},
        {tb_line, ":Data", -2}, {tb_menu, ":ItemName", -2}, {tb_table, ":Cset", -3},
        {tb_table, ":Lset", -4}, {tb_table, ":Dset", -5}, {tb_idata, ":Data", -6},
        {tb_data2, ":DataType", -7}, {tb_data2, ":Data", -8}, {tb_list, ":Item", -9},
        {tb_list, ":Mode", -10}, {tb_table2, ":CellWideData", -11},
        {tb_table2, ":CellHightData", -12}, {tb_table2, ":Data", -13}, {tb_data3, ":Data", -13},
        {tb_table2, ":CellData", -14}, {tb_group, ":LabelName", -15},
        {tb_data3, ":LimitMax", -16}, {tb_table2, ":LimitMin", -17},
        {tb_conf, ":UserColor", -18}, {tb_mpane, ":ItemNo", -19},
        {tb_table2, ":CellClumSymbol", -20}, {tb_table2, ":CellLineSymbol", -21},
        {tb_conf, ":ScaleX", 0}, {tb_npoly, ":PointCount", 18},
    };
    for (auto &r : rows) {
        // The view is checked before the loop below reads through it.
        ASSERT_NE(r.view, nullptr) << r.key;
        // No row expects 99, so a keyword missing from its view fails the comparison.
        int found = 99;
        for (ST_DEFINE *d = r.view; d->str; d++)
            if (!strcmp(d->str, r.key))
                found = d->def;
        EXPECT_EQ(found, r.number) << r.key;
    }
    // tb_guiinf is indexed by the kind's code: 7 is KOPOLY, 49 is KOMPANE, and 2, which has no
    // kind, holds a null pointer.
    EXPECT_EQ(tb_guiinf[7], tb_poly);
    EXPECT_EQ(tb_guiinf[2], nullptr);
    EXPECT_EQ(tb_guiinf[49], tb_mpane);
}

// Rows with an empty word fill places in the table and must carry code 0. KONOP has code 0 too, so
// the code alone does not tell an empty row from a real one.
TEST(Vocabulary, TypeWordsHaveTheirCodes)
{
    int rows = 0, empty = 0;
    // The loop stops at a null str and not at an empty one, so the 16 empty rows are part of the
    // 61.
    for (ST_DEFINE *d = tb_obj_def; d->str; d++, rows++)
        if (!d->str[0]) {
            empty++;
            EXPECT_EQ(d->def, 0);
        }
    EXPECT_EQ(rows, 61);
    EXPECT_EQ(empty, 16);
    struct {
        const char *word;
        int code;
    } words[] = {{"KONOP", 0}, {"KODATA3", 32}, {"KOMPANE", 49}, {"GROUP", -3},
                 {"CONFIG", -2}, {"KONPOLY", 52}, {"KOOSBAR", 30}};
    for (auto &w : words) {
        // The search returns a row index and not a code, and a negative index means not found. The
        // code has to be read from that row: GROUP has -3, which could never be an index.
        int i = pr_str_search((char *)w.word, tb_obj_def);
        ASSERT_GE(i, 0) << w.word;
        EXPECT_EQ(tb_obj_def[i].def, w.code) << w.word;
    }
}

// Every enumeration and colour name, evaluated by C against the headers
// as an application installs them, equals the table's value.
TEST(Vocabulary, PublicHeadersDefineEveryName)
{
    // The test writes a C program that prints every name's value, compiles and runs it, and
    // compares the output with lines built from the tables. The tables and the public headers thus
    // cannot drift apart unnoticed.
    kt::TempDir tmp;
    // The headers are copied into a directory called KITWIN, so the program can include them as
    // <KITWIN/TK.h>, with include as the only added search path.
    std::string inc = tmp.path() + "/include/KITWIN";
    kt::run("mkdir -p '" + inc + "' && cp '" KIT_SOURCE_DIR "/inc/TK.h' '" KIT_SOURCE_DIR
                 "/inc/Q.h' '" KIT_SOURCE_DIR "/inc/TKusr.h' '" + inc + "'");
    std::string c = "#include <stdio.h>\n#include <KITWIN/TK.h>\n#include <KITWIN/TKusr.h>\n"
                    "int main(void) {\n";
    // The expected text grows in step with the program, one line for each printf and in the same
    // order, because the two are compared line by line at the end.
    std::string want;
    int n = 0;
    for (const DF_ENUM *e = tb_df_enums; e->name; e++)
        for (ST_DEFINE *d = e->rows; d->str; d++) {
            // The table's name is printed as text, while d->str is pasted in as an expression for
            // the compiler to evaluate. The cast to long keeps the argument in line with %ld,
            // since -Wall -Werror turns a format mismatch into a failed build.
            c += "    printf(\"%s %ld\\n\", \"" + std::string(e->name) + "\", (long)(" + d->str +
                 "));\n";
            want += std::string(e->name) + " " + std::to_string((long)d->def) + "\n";
            n++;
        }
    // Colour names stand for strings in C, so they are printed with %s. RED, for example, gives
    // the line "RED #255000000".
    for (ST_DEFINE2 *d = tb_color_def; d->str; d++) {
        c += "    printf(\"%s %s\\n\", \"" + std::string(d->str) + "\", " + d->str + ");\n";
        want += std::string(d->str) + " " + d->def + "\n";
    }
    c += "    printf(\"OFF %d ON %d KBDATA %d\\n\", OFF, ON, KBDATA);\n    return 0;\n}\n";
    want += "OFF 0 ON 1 KBDATA 1\n";
    kt::write_file(tmp.file("names.c"), c);
    int status = -1;
    // The compiler's messages are sent to standard output so that they land in out and show up in
    // the failure below. The && runs the program only after a successful build.
    std::string out = kt::run("cd '" + tmp.path() + "' && cc -std=gnu99 -Wall -Werror -I "
                                   "include -o names names.c 2>&1 && ./names",
                                   &status);
    // Stopping here avoids comparing compiler messages with the expected values line by line.
    ASSERT_EQ(status, 0) << out;
    std::istringstream got(out), exp(want);
    // The expected lines drive the loop, so each value in the tables gets its own comparison and a
    // failure shows both values.
    for (std::string g, w; std::getline(exp, w);) {
        std::getline(got, g);
        EXPECT_EQ(g, w);
    }
}

}  // namespace
