// The second-form table's bulk settings and colours on the private X
// server: the bulk dialog of the cell settings area driven with XTest
// (ranges, items, "全項目", 中止) with both tables and the registered
// record read back; texts cut at a character boundary and data buffers
// that follow a larger display size, in process; the cell's five colours
// through the cell colour sub-panel and the chooser, and the table's
// three through the main panel's, read back from the record.
#include "t2rig.h"
#include "t2texts.h"
#include "table.h"
#include "texts.h"

#include <algorithm>

namespace {

using pt::str;
using t2::T2Spec;

// Rows of the chooser's user list.
enum { RED = 6, GREEN = 7, BLUE = 8, YELLOW = 9, CYAN = 10, MAGENTA = 11 };
const char *const kRowColour[] = {"", "", "", "", "", "", "#255000000", "#035147035",
                                  "#000000255", "#255255000", "#000255255", "#255000255"};

class T2Bulk : public t2::Rig {
protected:
    void TearDown() override
    {
        if (pe_table2_bulk_core())
            pr_table2_diag_btn_no_on(pe_table2_bulk_core(), nullptr, 5);
        if (fl_color)
            pr_color_end(core);
        t2::Rig::TearDown();
    }
    void load(const std::string &label, const T2Spec &s)
    {
        path_ = write_t2(label, s);
        send(ce, BM_RECORD, pt::text_payload(path_));
        select(label);
        ASSERT_EQ(fl_edit_mode, KOTABLE2);
    }
    // The window opened in cell-attribute mode with (line, clum) clicked.
    void attr_cell(int line, int clum)
    {
        if (!fl_table2)
            open_window();
        if (!fl_table2_hensyu_on)
            press_in(core_table2, pe_table2_area_button(T2B_ATTR));
        click_cell(line, clum);
        ASSERT_EQ(fl_table2_seru_moni, 2);
        ASSERT_EQ(bf_table2_seru_line, line);
        ASSERT_EQ(bf_table2_seru_clum, clum);
    }
    // A bulk toggle released: its dialog opens.
    void open_bulk(int pos)
    {
        press_in(core_table2, pe_table2_area_button(pos));
        ASSERT_TRUE(pe_table2_bulk_core()) << "the dialog opened";
        ASSERT_TRUE(kt::wait_viewable(root->dis, pe_table2_bulk_core()->kit));
        settle();
    }
    void tick(int id) { press_in(pe_table2_bulk_core(), pe_table2_bulk_toggle(id)); }
    // The dialog of pos with the items ticked, then 実行.
    void bulk(int pos, std::initializer_list<int> ids)
    {
        open_bulk(pos);
        for (int id : ids)
            tick(id);
        press_in(pe_table2_bulk_core(), pe_table2_bulk_button(1));
        ASSERT_EQ(pe_table2_bulk_core(), nullptr) << "実行 closes the dialog";
    }
    // The window closed and the table registered: the record read back.
    ST_FIL_TABLE2 registered()
    {
        close_window();
        clear();
        do_register();
        EXPECT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        return back(path_);
    }
    static std::string text_of(const Ktdtset &d) { return d.data ? (const char *)d.data : ""; }
    std::string path_;
};

// ------------------------------------------------------------------
// The bulk dialog
// ------------------------------------------------------------------

// A 3 x 4 table whose cell k has a vertical rule of width k + 1 and
// kind k % 6: only "縦罫線太さ" applied over each range gives the
// range's cells the current cell's width and keeps their kinds; every
// other cell keeps its rule.  The column bulk from (1, 2) is read back
// from the registered record.
TEST_F(T2Bulk, RuleWidthOverEachRange)
{
    struct Case {
        int pos, line, clum;
        std::vector<int> cells;
    } cases[] = {
        {T2B_ROWBULK, 2, 0, {8, 9, 10, 11}},
        {T2B_ROWBULK, 0, 3, {0, 1, 2, 3}},
        {T2B_ALLBULK, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {T2B_COLBULK, 1, 2, {2, 6, 10}},
    };
    T2Spec s;
    s.cell = [](int k, Ktdtset &c) {
        c.vp = (k + 1) * 65536 + k % 6;
        c.hp = 7 * 65536 + 1;
    };
    int n = 0;
    for (const Case &cs : cases) {
        SCOPED_TRACE(n);
        load("Q" + std::to_string(n++), s);
        attr_cell(cs.line, cs.clum);
        int width = cs.line * 4 + cs.clum + 1;
        bulk(cs.pos, {9});
        for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
            for (int k = 0; k < 12; k++) {
                bool in = std::find(cs.cells.begin(), cs.cells.end(), k) != cs.cells.end();
                EXPECT_EQ(t->dtset[k].vp, (in ? width : k + 1) * 65536 + k % 6) << "cell " << k;
                EXPECT_EQ(t->dtset[k].hp, 7 * 65536 + 1) << "cell " << k;
            }
        EXPECT_EQ(pe_table2_area_button(cs.pos)->flg, 0) << "the toggle goes off";
        EXPECT_EQ(tmp_dtset.vp, width * 65536 + (cs.line * 4 + cs.clum) % 6);
        if (cs.pos == T2B_COLBULK) {
            ST_FIL_TABLE2 r = registered();
            for (int k = 0; k < 12; k++)
                EXPECT_EQ(r.table2.dtset[k].vp, (k == 2 || k == 6 || k == 10 ? 7 : k + 1) * 65536 + k % 6)
                    << "record cell " << k;
        } else {
            close_window();
        }
    }
}

// The dialog itself: the column dialog lacks "列セル幅" and has "行セル高さ"
// in its place; "全項目" in the row dialog ticks everything but "行セル高さ"
// and off again clears all; a bulk toggle pressed while a dialog is open
// opens nothing; 中止 closes it with every cell as it was.
TEST_F(T2Bulk, DialogItemsAllAndCancel)
{
    load("D", T2Spec());
    attr_cell(1, 1);
    open_bulk(T2B_COLBULK);
    EXPECT_EQ(fl_diag, 1);
    EXPECT_FALSE(pe_table2_bulk_toggle(16)->hed.id) << "no column width in the column dialog";
    EXPECT_TRUE(pe_table2_bulk_toggle(17)->hed.id);
    EXPECT_EQ(pe_table2_bulk_toggle(17)->y, 410);
    tick(0);
    for (int id = 0; id < T2_BULK_ITEMS; id++)
        EXPECT_EQ(fl_table2_diag_button[id], id == 16 ? 0 : 1) << id;
    press_in(pe_table2_bulk_core(), pe_table2_bulk_button(0));
    EXPECT_EQ(pe_table2_bulk_core(), nullptr);
    EXPECT_EQ(fl_diag, 0);

    open_bulk(T2B_ROWBULK);
    EXPECT_TRUE(pe_table2_bulk_toggle(16)->hed.id);
    EXPECT_FALSE(pe_table2_bulk_toggle(17)->hed.id) << "no row height in the row dialog";
    tick(0);
    for (int id = 0; id < T2_BULK_ITEMS; id++) {
        EXPECT_EQ(fl_table2_diag_button[id], id == 17 ? 0 : 1) << id;
        if (id != 17) {
            EXPECT_EQ(pe_table2_bulk_toggle(id)->flg, 1) << id;
        }
    }
    tick(0);
    for (int id = 0; id < T2_BULK_ITEMS; id++) {
        EXPECT_EQ(fl_table2_diag_button[id], 0) << id;
        EXPECT_EQ(pe_table2_bulk_toggle(id)->flg, 0) << id;
    }
    // a second bulk toggle while the dialog grabs the input
    Ktcore *dlg = pe_table2_bulk_core();
    EXPECT_EQ(pr_table2_ikkatu_on(core_table2, pe_table2_area_button(T2B_COLBULK), 5), 0);
    EXPECT_EQ(pe_table2_bulk_core(), dlg);
    EXPECT_EQ(fl_diag, 2);
    tick(1);
    tick(9);
    press_in(pe_table2_bulk_core(), pe_table2_bulk_button(0));
    EXPECT_EQ(pe_table2_bulk_core(), nullptr);
    EXPECT_EQ(pe_table2_area_button(T2B_ROWBULK)->flg, 0);
    EXPECT_EQ(pe_table2_area_button(T2B_ATTR)->flg, 1) << "セル属性 stays on";
    for (int id = 0; id < T2_BULK_ITEMS; id++)
        EXPECT_EQ(fl_table2_diag_button[id], 0);
    // 中止 changed nothing
    ST_FIL_TABLE2 r = registered();
    for (int k = 0; k < 12; k++) {
        EXPECT_EQ(r.table2.dtset[k].dmode, 1);
        EXPECT_EQ(r.table2.dtset[k].clum, 4 + k);
    }
}

// The cell-attribute window with its bulk dialog open goes when propedit
// is hidden, as the other sub-windows do: the dialog does not outlive
// it, no grab is left on the display and designmain hears the screen
// change end once; the window opens again once propedit is shown.
TEST_F(T2Bulk, HideTakesTheWindowAndItsDialog)
{
    load("H", T2Spec());
    attr_cell(1, 1);
    open_bulk(T2B_ALLBULK);
    Window outer = core_table2->kit, dialog = pe_table2_bulk_core()->kit;
    size_t n = dm.got.size();
    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_FALSE(pe_table2_bulk_core());
    EXPECT_FALSE(core_table2);
    EXPECT_EQ(fl_table2, 0);
    EXPECT_EQ(fl_change, 0);
    auto ids = dm.ids();
    EXPECT_EQ(std::count(ids.begin() + (long)n, ids.end(), BM_SUB_CLOSED), 1)
        << "designmain hears the screen change end once";
    EXPECT_TRUE(until([&] { return !pt::viewable(root->dis, outer); })) << "the window is gone";
    EXPECT_TRUE(until([&] { return !pt::viewable(root->dis, dialog); })) << "the dialog is gone";
    EXPECT_TRUE(until([] { return pt::pointer_free(); })) << "a grab was left behind";
    send(dm, BM_SHOW, std::string(1, '\1'));
    settle();
    select("H");
    open_window();
    EXPECT_TRUE(core_table2);
}

// Items over text and number cells of a 4 x 4 table (row bulks, then the
// record read back):
//   row 0, texts of 30 bytes, template 2 x 10: "表示行数" alone cuts
//     them to 20 bytes and sets line 2, clum staying;
//   row 1, from a decimal cell: "タイプ" makes the text and double cells
//     decimal with value 0 and max and min 0; a decimal cell keeps its
//     value and limits;
//   row 2, from a double of 2.1: "表示内容" copies all 8 bytes into the
//     double cell of display mode 0 and skips those of mode 1 and 256;
//   row 3, texts of 30 bytes, template 2 x 10: "全項目" cuts nothing.
//   Row bulk of "列セル幅" sets every column's width, column bulk of
//   "行セル高さ" every row's height.
TEST_F(T2Bulk, ItemsOverTextAndNumberCells)
{
    const std::string t30 = "abcdefghijklmnopqrstuvwxyz0123";
    static double dv[16];
    static char texts[16][64];
    T2Spec s;
    s.rows = s.cols = 4;
    s.widths = {2, 3, 2, 4};
    s.heights = {1, 2, 1, 1};
    s.csym = {"", "", "", ""};
    s.lsym = {"", "", "", ""};
    s.cell = [&](int k, Ktdtset &c) {
        int row = k / 4;
        if (row == 0 || row == 3 || k == 5) {
            c.type = 6;
            c.line = 1;
            c.clum = 30;
            snprintf(texts[k], sizeof texts[k], "%s", k == 5 ? "hello" : t30.c_str());
            c.data = (int *)texts[k];
        }
        if (k == 6 || row == 2) {
            c.type = 12;
            dv[k] = k == 8 ? 2.1 : k + 0.5;
            c.data = (int *)&dv[k];
        }
        if (row == 1) {
            c.max = 9;
            c.min = 1;
        }
        if (k == 9)
            c.dmode = 0;
        if (k == 11)
            c.dmode = 256;
    };
    load("I", s);

    attr_cell(0, 0);
    key_area(T2B_LINES, "2");
    key_area(T2B_DIGITS, "10");
    bulk(T2B_ROWBULK, {2});
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(text_of(bf_table2.dtset[k]), t30.substr(0, 20)) << k;
        EXPECT_EQ(text_of(tb_table2_sub2_table.dtset[k]), t30.substr(0, 20)) << k;
        EXPECT_EQ(bf_table2.dtset[k].line, 2);
        EXPECT_EQ(bf_table2.dtset[k].clum, 30);
    }
    EXPECT_EQ(tmp_dtset.clum, 10) << "the working cell is the template";

    attr_cell(1, 0);
    bulk(T2B_ROWBULK, {15});
    for (int k : {5, 6}) {
        EXPECT_EQ(bf_table2.dtset[k].type, 0) << k;
        EXPECT_EQ(*bf_table2.dtset[k].data, 0) << k;
        EXPECT_EQ(bf_table2.dtset[k].max, 0) << k;
        EXPECT_EQ(bf_table2.dtset[k].min, 0) << k;
    }
    EXPECT_EQ(*bf_table2.dtset[7].data, 107);
    EXPECT_EQ(bf_table2.dtset[7].max, 9);

    attr_cell(2, 0);
    bulk(T2B_ROWBULK, {25});
    double want = 2.1;
    EXPECT_EQ(memcmp(bf_table2.dtset[9].data, &want, 8), 0) << "all 8 bytes";
    EXPECT_EQ(memcmp(tb_table2_sub2_table.dtset[9].data, &want, 8), 0);
    EXPECT_EQ(*(double *)bf_table2.dtset[10].data, 10.5) << "display mode 1 skipped";
    EXPECT_EQ(*(double *)bf_table2.dtset[11].data, 11.5) << "display mode 256 skipped";

    attr_cell(3, 0);
    key_area(T2B_LINES, "2");
    key_area(T2B_DIGITS, "10");
    key_area(T2B_COLW, "5");
    bulk(T2B_ROWBULK, {0});
    for (int k = 12; k < 16; k++) {
        EXPECT_EQ(text_of(bf_table2.dtset[k]).size(), 30u) << k;
        EXPECT_EQ(bf_table2.dtset[k].line, 2);
    }
    EXPECT_EQ(std::vector<int>(bf_table2.cwd, bf_table2.cwd + 5), (std::vector<int>{5, 5, 5, 5, -1}));

    attr_cell(1, 1);
    key_area(T2B_ROWH, "3");
    bulk(T2B_COLBULK, {17});
    EXPECT_EQ(std::vector<int>(bf_table2.lhd, bf_table2.lhd + 5), (std::vector<int>{3, 3, 3, 3, -1}));
    EXPECT_EQ(std::vector<int>(tb_table2_sub2_table.lhd, tb_table2_sub2_table.lhd + 5),
              (std::vector<int>{3, 3, 3, 3, -1}));

    ST_FIL_TABLE2 r = registered();
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(text_of(r.table2.dtset[k]), t30.substr(0, 20)) << k;
    EXPECT_EQ(r.table2.dtset[5].type, 0);
    EXPECT_EQ(*r.table2.dtset[6].data, 0);
    EXPECT_EQ(memcmp(r.table2.dtset[9].data, &want, 8), 0);
    EXPECT_EQ(text_of(r.table2.dtset[13]).size(), 30u);
    EXPECT_EQ(std::vector<int>(r.table2.lhd, r.table2.lhd + 5), (std::vector<int>{3, 3, 3, 3, -1}));
}

// ------------------------------------------------------------------
// Texts and data buffers, in process
// ------------------------------------------------------------------

// The cut keeps whole characters: a two-byte EUC-JP character, a
// half-width kana (0x8e) and a three-byte supplementary one (0x8f) that
// would straddle the limit go as a whole.  A display size raised past
// the text's buffer gives the cell a buffer of the new size, which
// register writes whole.
TEST_F(T2Bulk, TextCutAtCharacterBoundaries)
{
    struct Case {
        const char *text;
        int limit;
        const char *want;
    } cases[] = {
        {"\xa4\xa2\xa4\xa4\xa4\xa6", 5, "\xa4\xa2\xa4\xa4"},            // あいう -> あい
        {"a\xa4\xa2\xa4\xa4\xa4\xa6", 5, "a\xa4\xa2\xa4\xa4"},          // aあいう -> aあい
        {"ab\x8e\xb1\x8e\xb2", 5, "ab\x8e\xb1"},                      // ab + two kana
        {"a\x8f\xb0\xa1\x62", 3, "a"},                                // a + 3-byte + b
        {"a\x8f\xb0\xa1\x62", 4, "a\x8f\xb0\xa1"},
        {"\xa4\xa2", 1, ""},
        {"abc", 5, "abc"},
    };
    const int n = (int)(sizeof cases / sizeof cases[0]);
    static char texts[12][32];
    T2Spec s;
    s.cell = [&](int k, Ktdtset &c) {
        c.type = 7;
        c.line = 1;
        c.clum = 4;  // 10 bytes of data
        snprintf(texts[k], sizeof texts[k], "%s", k < n ? cases[k].text : "xy");
        c.data = (int *)texts[k];
    };
    load("X", s);
    attr_cell(0, 0);
    for (int k = 0; k < n; k++) {
        memset(&motodtset, 0, sizeof motodtset);
        motodtset.line = 1;
        motodtset.clum = cases[k].limit;
        EXPECT_EQ(pr_table2_ikkatu_mojicut(k), 0);
        for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
            EXPECT_EQ(text_of(t->dtset[k]), std::string(cases[k].want)) << "case " << k;
    }
    memset(&motodtset, 0, sizeof motodtset);

    // row 2 (texts "xy" in 10-byte buffers) raised to 3 x 40: 242 bytes
    attr_cell(2, 0);
    key_area(T2B_LINES, "3");
    key_area(T2B_DIGITS, "40");
    bulk(T2B_ROWBULK, {2, 3});
    for (int k = 8; k < 12; k++) {
        EXPECT_EQ(pr_table2_data_size(&bf_table2.dtset[k]), 242);
        EXPECT_EQ(text_of(bf_table2.dtset[k]), "xy");
        // the buffer holds the whole display size (the sanitizer build
        // stops on a read past a smaller one)
        for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
            const char *p = (const char *)t->dtset[k].data;
            EXPECT_EQ(std::count(p + 2, p + 242, '\0'), 240) << k;
        }
    }
    ST_FIL_TABLE2 r = registered();
    for (int k = 8; k < 12; k++) {
        EXPECT_EQ(r.table2.dtset[k].clum, 40);
        EXPECT_EQ(text_of(r.table2.dtset[k]), "xy");
    }
    EXPECT_EQ(text_of(r.table2.dtset[0]), "\xa4\xa2\xa4\xa4");
}

// ------------------------------------------------------------------
// Colours
// ------------------------------------------------------------------

// The colour of a pixel of a panel, as "#RRRGGGBBB".
std::string colour_text(Ktcore *c, int ox, int oy)
{
    int rx = 0, ry = 0;
    TKorgtoreal(c, ox, oy, &rx, &ry);
    XColor xc;
    memset(&xc, 0, sizeof xc);
    xc.pixel = kt::pixel(root->dis, c->kit, rx, ry);
    XQueryColor(root->dis, c->cmap, &xc);
    char b[16];
    snprintf(b, sizeof b, "#%03d%03d%03d", xc.red >> 8, xc.green >> 8, xc.blue >> 8);
    return b;
}

class T2Colour : public T2Bulk {
protected:
    void start_cell_colours()
    {
        press_in(core_table2, pe_table2_area_button(T2B_COLOUR));
        ASSERT_EQ(fl_color, 1);
        ASSERT_TRUE(pe_table2_colour_core());
        ASSERT_TRUE(pe_chooser_core());
        ASSERT_TRUE(kt::wait_viewable(root->dis, pe_chooser_core()->kit));
        ASSERT_TRUE(until([] { return color_wid != 0; }));
        ASSERT_EQ(fl_set_type_new, 6);
    }
    Ktbutn *target(int j) { return (Ktbutn *)pt_color_entry[j]; }
    void pick(Ktcore *overlay, int j, int row)
    {
        Ktbutn *b = target(j);
        click_in(overlay, b->x + b->w / 2, b->y + 10);
        ASSERT_EQ(fl_color_mode, j + 1);
        click_in(pe_chooser_core(), 100, 104 + 16 * row + 6);
        ASSERT_EQ(std::string(set_color), std::string("!") + kRowColour[row]);
    }
};

// The cell's five colours: the sub-panel fills the window below y 370
// (390 high in a window of 760), each target picked in the chooser
// shows on the sample cell, 確定 gives the working cell the colours and
// ends in the window (its cover of the main panel stays), １セル設定 puts
// them into the cell, and the registered record holds them with the
// other cells' colours as they were.
TEST_F(T2Colour, CellColoursThroughTheChooser)
{
    load("C", T2Spec());
    attr_cell(1, 2);
    ASSERT_EQ(fl_change, 1);
    start_cell_colours();
    Ktcore *sub = pe_table2_colour_core();
    EXPECT_EQ(sub->wh, core_table2->wh - 370);
    EXPECT_EQ(sub->wh, 390);
    const int rows[5] = {RED, GREEN, BLUE, YELLOW, CYAN};
    // targets: 文字表示色, 縦罫線色, 横罫線色, 背景色, セル修飾色
    for (int j = 0; j < 5; j++)
        pick(sub, j, rows[j]);
    // the sample's fill is the chosen background, its right rule the
    // chosen vertical rule colour
    EXPECT_TRUE(until([&] { return colour_text(sub, 100, 190) == kRowColour[YELLOW]; }));
    EXPECT_TRUE(until([&] { return colour_text(sub, 160, 170) == kRowColour[GREEN]; }));
    click_in(sub, 300 + 40, 20 + 20);  // 確定
    EXPECT_EQ(fl_color, 0);
    EXPECT_EQ(pe_table2_colour_core(), nullptr);
    EXPECT_EQ(bf_table2_color_mode, 0);
    EXPECT_EQ(fl_set_type_new, 1);
    EXPECT_EQ(fl_change, 1) << "the main panel stays covered";
    EXPECT_EQ(pe_table2_area_button(T2B_ATTR)->flg, 1);
    EXPECT_STREQ(tmp_dtset.col, kRowColour[RED]);
    EXPECT_STREQ(tmp_dtset.vc, kRowColour[GREEN]);
    EXPECT_STREQ(tmp_dtset.hc, kRowColour[BLUE]);
    EXPECT_STREQ(tmp_dtset.bcol, kRowColour[YELLOW]);
    EXPECT_STREQ(tmp_dtset.hmdc, kRowColour[CYAN]);
    EXPECT_STREQ(bf_table2.dtset[6].col, "#000000000") << "not in the cell before the commit";
    press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
    EXPECT_STREQ(tb_table2_sub2_table.dtset[6].bcol, kRowColour[YELLOW]);
    ST_FIL_TABLE2 r = registered();
    const Ktdtset &d = r.table2.dtset[6];
    EXPECT_STREQ(d.col, kRowColour[RED]);
    EXPECT_STREQ(d.vc, kRowColour[GREEN]);
    EXPECT_STREQ(d.hc, kRowColour[BLUE]);
    EXPECT_STREQ(d.bcol, kRowColour[YELLOW]);
    EXPECT_STREQ(d.hmdc, kRowColour[CYAN]);
    EXPECT_STREQ(r.table2.dtset[5].bcol, "#255255255");
    EXPECT_STREQ(r.table2.dtset[7].col, "#000000000");
}

// A cell clicked during the cell's colour editing cancels it: the
// sample takes the clicked cell's colours and editing goes on; 確定
// without a change then leaves that cell's colours as they were and
// shows it in the area.
TEST_F(T2Colour, CellClickCancelsAndConfirmKeeps)
{
    T2Spec s;
    s.cell = [](int k, Ktdtset &c) {
        if (k == 9) {
            c.col = str("#000255255");
            c.bcol = str("#255000255");
            c.vc = str("#255255000");
        }
    };
    load("K", s);
    attr_cell(0, 0);
    start_cell_colours();
    Ktcore *sub = pe_table2_colour_core();
    pick(sub, 3, RED);
    EXPECT_TRUE(until([&] { return colour_text(sub, 100, 190) == kRowColour[RED]; }));
    click_cell(2, 1);
    EXPECT_EQ(fl_color, 1) << "editing goes on";
    EXPECT_EQ(bf_table2_seru_no, 9);
    EXPECT_EQ(fl_color_mode, 0) << "the target let go";
    EXPECT_TRUE(until([&] { return colour_text(sub, 100, 190) == "#255000255"; }));
    click_in(sub, 300 + 40, 20 + 20);  // 確定
    EXPECT_EQ(fl_color, 0);
    EXPECT_STREQ(tmp_dtset.col, "#000255255");
    EXPECT_STREQ(tmp_dtset.bcol, "#255000255");
    EXPECT_STREQ(tmp_dtset.vc, "#255255000");
    auto same = [](const char *a, const char *b) { return (!a && !b) || (a && b && !strcmp(a, b)); };
    EXPECT_TRUE(same(tmp_dtset.hc, bf_table2.dtset[9].hc));
    EXPECT_TRUE(same(tmp_dtset.hmdc, bf_table2.dtset[9].hmdc));
    EXPECT_EQ(std::string(pe_table2_area_text(T2B_DIGITS)), "13") << "the area shows cell 9";
    // the main panel's colour editing is the table's again
    close_window();
    press(T2_COLOUR);
    ASSERT_EQ(fl_color, 1);
    EXPECT_EQ(std::string(target(0)->sym), std::string(kT2CDark));
    pr_color_end(core);
}

// The table's three colours through the main panel's colour editing:
// each target reaches its own colour (表影暗色 bc, 表影明色 tc,
// スクロ―ルバ―色 sc) in the registered record; the picture of the
// table's parts reaches x 300 and its sample bars take no presses.
TEST_F(T2Colour, TableColoursThroughTheChooser)
{
    load("T", T2Spec());
    press(T2_COLOUR);
    ASSERT_EQ(fl_color, 1);
    ASSERT_TRUE(until([] { return color_wid != 0; }));
    Ktcore *o = core2;
    EXPECT_EQ(colour_text(o, 280, 280), "#168168168") << "the data part";
    Ktsbar *bar = (Ktsbar *)pt_color_redraw[0];
    for (int k = 0; pt_color_redraw[k]; k++)
        if ((pt_color_redraw[k]->type & 0xffff) == KOSBAR) {
            bar = (Ktsbar *)pt_color_redraw[k];
            break;
        }
    int bp = bar->bp;
    click_in(o, bar->x + bar->w / 2, bar->y + bar->h - 3);
    EXPECT_EQ(bar->bp, bp) << "the sample bar stays";
    pick(o, 0, MAGENTA);
    pick(o, 1, YELLOW);
    pick(o, 2, CYAN);
    click_in(o, 300 + 40, 20 + 20);  // 確定
    ASSERT_EQ(fl_color, 0);
    EXPECT_EQ(fl_change, 0);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path_);
    EXPECT_STREQ(r.table2.bc, kRowColour[MAGENTA]);
    EXPECT_STREQ(r.table2.tc, kRowColour[YELLOW]);
    EXPECT_STREQ(r.table2.sc, kRowColour[CYAN]);
    EXPECT_STREQ(r.table2.dtset[0].col, "#000000000") << "cells untouched";
}

}  // namespace
