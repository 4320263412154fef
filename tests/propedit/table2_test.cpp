// The second-form table's panel on the private X server: a record
// written with the record library, sent with 10 and 25, every field of
// the main panel keyed with XTest, the counts resizing the working
// table, a table colour through the chooser, register and the record
// read back; the cell-attribute window with its preview, scroll bars and
// title strips, joins dragged and cut, headings, cell settings and the
// one-cell commit; the refusals; and register's decisions in process.
#include "t2rig.h"
#include "t2texts.h"
#include "texts.h"

namespace {

using pt::str;
using t2::T2Spec;

// "項目数は 1 〜 50 個までです。"
const std::string kCount50 = "\xb9\xe0\xcc\xdc\xbf\xf4\xa4\xcf 1 \xa1\xc1 50 \xb8\xc4\xa4\xde\xa4\xc7\xa4\xc7\xa4\xb9\xa1\xa3";

class Tab2 : public t2::Rig {};

// Every field of the main panel keyed, the rows raised from 3 to 5, the
// callbacks (one emptied), register: the record read back holds them,
// rows 3 and 4 repeat row 2 with djoin 0 in the new last row, the empty
// callback is stored as no name, the symbols stay with their rows and
// columns.
TEST_F(Tab2, MainPanelFieldsCountsAndRegister)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    ASSERT_EQ(fl_edit_mode, KOTABLE2);
    EXPECT_EQ(text(T2_LCNT), "3");
    EXPECT_EQ(text(T2_CCNT), "4");
    EXPECT_EQ(text(T2_SUBS), "on_scroll");
    EXPECT_EQ(text(T2_LABEL), "T");
    ASSERT_EQ(tb_table2_lcnt_new, 3);
    ASSERT_NE(bf_table2.dtset, tb_table2_sub2_table.dtset) << "owned copies";

    struct Key {
        int row;
        std::string value;
    } keys_in[] = {{T2_X, "11"},   {T2_Y, "12"},    {T2_WH, "2"},       {T2_MW, "12"},
                   {T2_MH, "11"},  {T2_VW, "7"},    {T2_VH, "5"},       {T2_LCNT, "5"},
                   {T2_STAL, "1"}, {T2_STAC, "2"},  {T2_SUBS, "scroll2"}, {T2_SUBB, ""},
                   {T2_SUBE, "end_2"}};
    for (const Key &k : keys_in) {
        type_into(k.row, k.value);
        EXPECT_EQ(text(k.row), k.value) << "row " << k.row;
        EXPECT_EQ(error_text(), "") << "row " << k.row;
    }
    // the rows took effect at once in both tables
    EXPECT_EQ(tb_table2_lcnt_new, 5);
    EXPECT_EQ(fl_table2_cnt_touch_lhd, 1);
    EXPECT_EQ(std::vector<int>(bf_table2.lhd, bf_table2.lhd + 6),
              (std::vector<int>{1, 2, 1, 1, 1, -1}));
    EXPECT_EQ(tb_table2_sub2_table.dtset[4 * 4 + 3].clum, 4 + 11);
    EXPECT_EQ(tb_table2_sub2_table.x, 30);

    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_EQ(r.table2.x, 11);
    EXPECT_EQ(r.table2.y, 12);
    EXPECT_EQ(r.table2.wh, 2);
    EXPECT_EQ(r.table2.mw, 12);
    EXPECT_EQ(r.table2.mh, 11);
    EXPECT_EQ(r.table2.vw, 7);
    EXPECT_EQ(r.table2.vh, 5);
    EXPECT_EQ(r.table2.stal, 1);
    EXPECT_EQ(r.table2.stac, 2);
    EXPECT_EQ(r.lcnt, 5);
    EXPECT_EQ(r.ccnt, 4);
    EXPECT_EQ(std::vector<int>(r.table2.lhd, r.table2.lhd + 6),
              (std::vector<int>{1, 2, 1, 1, 1, -1}));
    EXPECT_EQ(std::vector<int>(r.table2.cwd, r.table2.cwd + 5), (std::vector<int>{2, 3, 2, 4, -1}));
    for (int row = 3; row < 5; row++)
        for (int c = 0; c < 4; c++) {
            const Ktdtset &d = r.table2.dtset[row * 4 + c];
            EXPECT_EQ(d.clum, 4 + 8 + c) << row << "," << c;
            EXPECT_EQ(d.idec, 8 + c);
            EXPECT_EQ(*d.data, 100 + 8 + c);
            EXPECT_STREQ(d.bcol, "#255255255");
        }
    EXPECT_EQ(r.table2.dtset[20].dmode, -1);
    EXPECT_STREQ(r.subs, "scroll2");
    EXPECT_STREQ(r.subb, "");
    EXPECT_EQ((void *)r.table2.subb, nullptr) << "an empty callback stores no name";
    EXPECT_NE((void *)r.table2.subs, nullptr);
    EXPECT_STREQ(r.sube, "end_2");
    ASSERT_TRUE(r.csym && r.lsym);
    EXPECT_STREQ(r.csym[0], "C0");
    EXPECT_STREQ(r.csym[2], "C2");
    EXPECT_STREQ(r.lsym[1], "R1");
    EXPECT_STREQ(r.lsym[4], "");
    EXPECT_STREQ(r.table2.tc, "#200200200");
    EXPECT_STREQ(r.table2.sc, "#100100100");
}

// The schematic: areas coloured from the top-left cells of the table's
// parts; with mctl 1, mltc 2 and no fixed headings the moving row-heading
// area takes row 1, column 0; the scroll-bar previews follow flt and fly.
TEST_F(Tab2, SchematicTakesTheTableAreasColours)
{
    T2Spec s;
    s.mctl = 1;
    s.mltc = 2;
    std::string path = write_t2("S", s);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("S");
    ASSERT_EQ(fl_edit_mode, KOTABLE2);
    // one cell of row 1, column 0 gets its own background
    pr_color_free(bf_table2.dtset[4].bcol);
    pr_color_alloc(&bf_table2.dtset[4].bcol, str("#010020030"));
    pr_table2_main_color_disp();
    // the moving row-heading area lies at (280, 148) 40 x 80
    EXPECT_TRUE(until([&] { return pixel(300, 200) == colour("#010020030"); }));
    EXPECT_NE(pixel(370, 200), colour("#010020030")) << "the data area keeps its own";
}

// The cell-attribute window end to end: it opens over the working table
// with its preview, strips and bars; the heading sub-panel sets a moving
// heading column; a 2 x 3 join is dragged, a second join shortened and
// dissolved; cells are clicked and every field, choice, margin and symbol
// of the cell settings is committed with "１セル設定"; a covered cell
// commits its join's first cell; the window closes and register writes
// it all.
TEST_F(Tab2, CellWindowJoinsHeadingsAndOneCellCommit)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    open_window();
    // preview: 11 columns of 10 and 4 rows of 10, frame 1, at (30, 30)
    int w, h, x, y;
    pe_table2_preview_size(&w, &h, &x, &y);
    EXPECT_EQ(w, 11 * 10 + 8 + 30);
    EXPECT_EQ(h, 4 * 10 + 8 + 30);
    EXPECT_EQ(fl_table2_ketugou_on, 1) << "opens in join mode";
    EXPECT_EQ(fl_table2_clic_ok, 1);
    EXPECT_EQ(std::vector<int>(tb_table2_sub2_clum_title.cwd, tb_table2_sub2_clum_title.cwd + 5),
              (std::vector<int>{20, 30, 20, 40, -1}));

    // headings: one moving heading column
    press_in(core_table2, pe_table2_area_button(T2B_HEAD));
    ASSERT_TRUE(pe_table2_head_core());
    EXPECT_EQ(std::string(pe_table2_head_text(T2H_MLTC)), "0");
    key_head(T2H_MLTC, "1");
    press_in(pe_table2_head_core(), pe_table2_head_button(T2H_BACK));
    EXPECT_EQ(pe_table2_head_core(), nullptr);
    EXPECT_EQ(bf_table2.mltc, 1);
    EXPECT_EQ(tb_table2_sub2_table.mltc, 1);
    // the strip shares the separator after column 0
    EXPECT_EQ(std::vector<int>(tb_table2_sub2_clum_title.cwd, tb_table2_sub2_clum_title.cwd + 5),
              (std::vector<int>{21, 31, 20, 40, -1}));

    // a 2 x 3 join from (0, 1) to (1, 3)
    drag_cells(0, 1, 1, 3);
    EXPECT_EQ(st(0, 1).seru_jyoutai, 2);
    EXPECT_EQ(st(0, 1).owari_line, 1);
    EXPECT_EQ(st(0, 1).owari_clum, 3);
    int covered = 0;
    for (int k = 0; k < 12; k++)
        covered += tb_table2_seru_jyoutai[k].seru_jyoutai == 3 &&
                   tb_table2_seru_jyoutai[k].kaisi_seruno == 1;
    EXPECT_EQ(covered, 5);
    // row 2: a join over columns 1 to 3, shortened from inside to 1 to 2,
    // then dissolved by dragging back onto its first cell
    drag_cells(2, 1, 2, 3);
    EXPECT_EQ(st(2, 1).owari_clum, 3);
    drag_cells(2, 3, 2, 2);
    EXPECT_EQ(st(2, 1).seru_jyoutai, 2);
    EXPECT_EQ(st(2, 1).owari_clum, 2);
    EXPECT_EQ(st(2, 3).seru_jyoutai, 1);
    drag_cells(2, 2, 2, 1);
    EXPECT_EQ(st(2, 1).seru_jyoutai, 1);
    EXPECT_EQ(st(2, 2).seru_jyoutai, 1);

    // cell attributes: cell (2, 2) shows its settings
    press_in(core_table2, pe_table2_area_button(T2B_ATTR));
    EXPECT_EQ(fl_table2_hensyu_on, 1);
    click_cell(2, 2);
    ASSERT_EQ(fl_table2_seru_moni, 2) << "the full cell settings";
    EXPECT_EQ(bf_table2_seru_no, 10);
    EXPECT_EQ(std::string(pe_table2_area_text(T2B_COLW)), "2");
    EXPECT_EQ(std::string(pe_table2_area_text(T2B_DIGITS)), "14");
    EXPECT_EQ(std::string(pe_table2_area_text(T2B_MLEFT)), "1");
    EXPECT_EQ(std::string(pe_table2_area_text(T2B_MBOTTOM)), "4");
    EXPECT_EQ(std::string(pe_table2_area_choice(T2M_UD)->display->text), "\xbe\xe5\xb4\xf3\xa4\xbb");
    // every field, choice, margin and symbol
    struct Key {
        int pos;
        std::string value;
    } keys_in[] = {{T2B_COLW, "3"},   {T2B_ROWH, "2"},   {T2B_LINES, "2"},  {T2B_DIGITS, "6"},
                   {T2B_IDEC, "5"},   {T2B_MTOP, "7"},   {T2B_MBOTTOM, "8"}, {T2B_MRIGHT, "9"},
                   {T2B_MLEFT, "10"}, {T2B_RSYM, "ROWA"}, {T2B_CSYM, "COLB"}};
    for (const Key &k : keys_in) {
        key_area(k.pos, k.value);
        EXPECT_EQ(std::string(pe_table2_area_text(k.pos)), k.value);
        EXPECT_EQ(error_text(), "") << "position " << k.pos;
    }
    choose_in(pe_table2_area_choice(T2M_MODE), 2);
    EXPECT_EQ(bf_table2_hyouji, 256);
    choose_in(pe_table2_area_choice(T2M_LR), 2);
    choose_in(pe_table2_area_choice(T2M_UD), 2);
    EXPECT_EQ(bf_table2_jyouge, 2);
    press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
    EXPECT_EQ(error_text(), "");
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
        const Ktdtset &d = t->dtset[10];
        EXPECT_EQ(d.dmode, 256);
        EXPECT_EQ(d.line, 2);
        EXPECT_EQ(d.clum, 6);
        EXPECT_EQ(d.idec, 5);
        EXPECT_EQ(d.posi, (10 << 24) + (9 << 16) + 2);
        EXPECT_EQ(d.posi2, (7 << 24) + (8 << 16) + 2);
        EXPECT_EQ(t->cwd[2], 3);
        EXPECT_EQ(t->lhd[2], 2);
    }
    EXPECT_STREQ(pt_table2_line_symbol[2], "ROWA");
    EXPECT_STREQ(pt_table2_clum_symbol[2], "COLB");
    // the preview grew by a unit each way
    pe_table2_preview_size(&w, &h, &x, &y);
    EXPECT_EQ(w, 12 * 10 + 8 + 30);
    EXPECT_EQ(h, 5 * 10 + 8 + 30);

    // a covered cell selects and commits its join's first cell; with no
    // menu used its mode and positions stay, the margins come from the
    // fields
    click_cell(1, 2);
    EXPECT_EQ(bf_table2_seru_no, 1);
    EXPECT_EQ(bf_table2_hyouji, 100);
    key_area(T2B_MTOP, "5");
    press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
    EXPECT_EQ(bf_table2.dtset[1].dmode, 1);
    EXPECT_EQ(bf_table2.dtset[1].posi2, (5 << 24) + (4 << 16) + 1);

    close_window();
    EXPECT_EQ(fl_table2, 0);
    EXPECT_EQ(core_table2, nullptr);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_EQ(r.table2.mltc, 1);
    EXPECT_EQ(std::vector<int>(r.table2.cwd, r.table2.cwd + 5), (std::vector<int>{2, 3, 3, 4, -1}));
    EXPECT_EQ(std::vector<int>(r.table2.lhd, r.table2.lhd + 4), (std::vector<int>{1, 2, 2, -1}));
    // join flags: rjoin on (0,1), (0,2); djoin on (0,1); nothing else
    for (int k = 0; k < 12; k++) {
        EXPECT_EQ(r.table2.dtset[k].rjoin, k == 1 || k == 2 ? 1 : 0) << k;
        EXPECT_EQ(r.table2.dtset[k].djoin, k == 1 ? 1 : 0) << k;
    }
    EXPECT_EQ(r.table2.dtset[10].dmode, 256);
    EXPECT_EQ(r.table2.dtset[10].posi, (10 << 24) + (9 << 16) + 2);
    EXPECT_EQ(r.table2.dtset[10].idec, 5);
    EXPECT_EQ(r.table2.dtset[1].posi2, (5 << 24) + (4 << 16) + 1);
    ASSERT_TRUE(r.csym && r.lsym);
    EXPECT_STREQ(r.csym[2], "COLB");
    EXPECT_STREQ(r.lsym[2], "ROWA");
    EXPECT_STREQ(r.csym[0], "C0");
}

// The refusals, one table: the refusal's text in the error panel with 31
// and 32 to designmain, the keys kept in the field, the record file as it
// was.
TEST_F(Tab2, Refusals)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    std::string bytes = kt::read_file(path);
    auto refused = [&](const std::string &what, size_t before, const std::string &text) {
        EXPECT_TRUE(error_seen(before)) << what << ": 31 and 32 to designmain";
        EXPECT_EQ(error_text(), text) << what;
        dismiss_error();
        settle();
        EXPECT_EQ(kt::read_file(path), bytes) << what << ": the record as it was";
    };
    // main panel: the counts
    struct Count {
        int row;
        std::string value;
    } counts[] = {{T2_LCNT, "0"}, {T2_LCNT, "51"}, {T2_CCNT, "0"}, {T2_CCNT, "51"}};
    for (const Count &c : counts) {
        size_t before = dm.got.size();
        type_into(c.row, c.value);
        EXPECT_EQ(pt_keyin, field(c.row)) << c.value << ": the keys stay";
        refused("count " + c.value, before, kCount50);
        // register refuses it again and writes nothing
        ce.got.clear();
        before = dm.got.size();
        do_register();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        refused("register with count " + c.value, before, kCount50);
        // the field still has the keys: the count keyed again
        EXPECT_EQ(pt_keyin, field(c.row));
        key_main(c.row, c.row == T2_LCNT ? "3" : "4");
        EXPECT_EQ(error_text(), "");
    }
    EXPECT_EQ(tb_table2_lcnt_new, 3);
    EXPECT_EQ(tb_table2_ccnt_new, 4);
    // the data-type button is not there
    size_t before = dm.got.size();
    press(T2_DTYPE);
    refused("data type", before, kT2NotSupported);

    // the window: a cell's fields, a heading count, the symbols
    press(T2_ATTR);
    ASSERT_EQ(fl_table2, 1);
    press_in(core_table2, pe_table2_area_button(T2B_ATTR));
    click_cell(1, 1);
    struct Field {
        int pos;
        std::string value, text;
    } fields[] = {{T2B_COLW, "0", kErr0005}, {T2B_MTOP, "256", kErr1f01},
                  {T2B_MLEFT, "256", kErr1f01}, {T2B_LINES, "x", bf_error_msg1}};
    for (const Field &f : fields) {
        before = dm.got.size();
        key_area(f.pos, f.value);
        EXPECT_EQ(pe_table2_keyin_now(), pe_table2_area_field(f.pos)) << f.value;
        refused("field " + std::to_string(f.pos), before, f.text);
        snprintf(pe_table2_area_text(f.pos), 128, "1");
    }
    // a row symbol equal to the table's own label; one symbol for both
    struct Sym {
        std::string row, col;
        int refused_pos;
    } syms[] = {{"T", "", T2B_RSYM}, {"SAME", "SAME", T2B_CSYM}};
    for (const Sym &y : syms) {
        snprintf(pe_table2_area_text(T2B_RSYM), 128, "%s", y.row.c_str());
        snprintf(pe_table2_area_text(T2B_CSYM), 128, "%s", y.col.c_str());
        before = dm.got.size();
        int width = tb_table2_sub2_table.cwd[1];
        press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
        EXPECT_EQ(pe_table2_keyin_now(), pe_table2_area_field(y.refused_pos)) << y.row;
        refused("symbol " + y.row, before, kMsgTaken);
        EXPECT_EQ(tb_table2_sub2_table.cwd[1], width) << "the cell is not committed";
    }
    pe_table2_area_text(T2B_RSYM)[0] = '\0';
    pe_table2_area_text(T2B_CSYM)[0] = '\0';
    // a heading count of -1
    press_in(core_table2, pe_table2_area_button(T2B_HEAD));
    ASSERT_TRUE(pe_table2_head_core());
    before = dm.got.size();
    key_head(T2H_CTL, "-1");
    refused("heading -1", before, kErr0004);
    before = dm.got.size();
    press_in(pe_table2_head_core(), pe_table2_head_button(T2H_BACK));
    EXPECT_TRUE(pe_table2_head_core() != nullptr) << "戻る refuses it too and stays";
    refused("heading -1 at 戻る", before, kErr0004);
    EXPECT_EQ(bf_table2.ctl, 0);
}

// Edge cases of the window, one table of small fixtures: a
// table whose heading rows are all its rows takes no cell clicks; a bar
// at 50 over a 501-pixel preview puts it at y -251; the title strip's
// cells number the columns from 0 and line up with the preview's across
// a double frame.
TEST_F(Tab2, WindowEdgeCases)
{
    T2Spec all;
    all.ctl = 3;
    std::string path = write_t2("H", all);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("H");
    open_window();
    EXPECT_EQ(fl_table2_clic_ok, 0);
    press_in(core_table2, pe_table2_area_button(T2B_ATTR));
    click_cell(1, 1);
    EXPECT_EQ(bf_table2_seru_no, -1) << "no cell taken";
    EXPECT_EQ(fl_table2_seru_moni, 1);
    close_window();

    // one row 463 units of 1 pixel, frame 1: 463 + 8 + 30 = 501
    T2Spec tall;
    tall.rows = 1;
    tall.mh = 1;
    tall.heights = {463};
    tall.lsym = {""};
    path = write_t2("V", tall);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("V");
    open_window();
    int w, h, x, y;
    pe_table2_preview_size(&w, &h, &x, &y);
    ASSERT_EQ(h, 501);
    Ktsbar *bar = pe_table2_bar(0);
    EXPECT_EQ(bar->bl, 276 * 100 / 501);
    bar->sub(core_table2, 50, bar);
    pe_table2_preview_size(&w, &h, &x, &y);
    EXPECT_EQ(y, -251);
    XWindowAttributes a = kt::attributes(root->dis, core_table2_prev->kit);
    int rx = 0, ry = 0;
    TKorgtoreal(core_table2_view, 0, -251, &rx, &ry);
    EXPECT_EQ(a.y, ry) << "the preview's window moved";
    close_window();

    // the column strip: frame 1, 1-pixel units, numbers from 0 in cells
    // lined up with the preview's columns after the fixed heading column
    T2Spec head;
    head.ltc = 1;
    head.wh = 2;
    path = write_t2("L", head);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("L");
    open_window();
    const Kttable2 &strip = tb_table2_sub2_clum_title;
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(*strip.dtset[c].data, c);
    EXPECT_EQ(strip.dtset[4].dmode, -1) << "the list ends after the last column";
    int sx = strip.x + strip.wh;
    for (int c = 0; c < 4; c++) {
        pr_table2_seru_calc(1, c);
        EXPECT_EQ(sx + (c == 1 ? 2 : 0), bf_table2_ato_x) << "column " << c;
        sx += strip.cwd[c];
    }
}

// The scroll-bar previews follow the record's flt and fly: only the
// vertical one for flt 1 and fly 0, after show, after register and
// until clear.
TEST_F(Tab2, ScrollBarPreviewsFollowTheFlags)
{
    std::string path = write_t2("F");
    // flt and fly are kept by the writer: set them in the file
    std::string b = kt::read_file(path);
    std::string lcnt = b.substr(536, 4), one = lcnt, zero = lcnt;
    // the count 3 tells the byte order
    bool big = (unsigned char)lcnt[3] == 3;
    for (int i = 0; i < 4; i++) {
        one[(size_t)i] = (char)(i == (big ? 3 : 0) ? 1 : 0);
        zero[(size_t)i] = 0;
    }
    b.replace(524, 4, one);
    b.replace(528, 4, zero);
    kt::write_file(path, b);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("F");
    auto shown = [](int which) { return pe_table2_sbar_preview(which)->hed.id != 0; };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(until([&] { return pixel(427, 171) == colour("#100100100"); }))
        << "the vertical preview in the table's sc";
    do_register();
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    pr_table2_inf_clear(core);
    EXPECT_FALSE(shown(0));
}

// Register never reports what it did not write: without a stored record
// it gives 999 and writes nothing; an allocation failure at the first or
// a later copy leaves the stored record and its file whole.
TEST_F(Tab2, RegisterWithoutRecordOrMemoryWritesNothing)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    std::string bytes = kt::read_file(path);
    // the stored record gone from under the shown panel
    ST_FIL *gone = stored(KOTABLE2, "T");
    ASSERT_TRUE(gone);
    snprintf(gone->label, sizeof gone->label, "gone");
    FILE *fp = tmpfile();
    ASSERT_TRUE(fp);
    EXPECT_EQ(pr_table2_reentry(str("T"), fp), 999);
    EXPECT_EQ(ftell(fp), 0L) << "nothing written";
    fclose(fp);
    clear();
    do_register();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "nothing sent";
    EXPECT_EQ(kt::read_file(path), bytes);
    snprintf(gone->label, sizeof gone->label, "T");
    select("T");

    type_into(T2_X, "99");
    type_into(T2_LCNT, "4");
    ST_FIL_TABLE2 *rec = (ST_FIL_TABLE2 *)stored(KOTABLE2, "T");
    ASSERT_TRUE(rec);
    Ktdtset *cells = rec->table2.dtset;
    static int allowed;
    // failures at the first allocation and at later ones, wherever they
    // fall (the count's resize, the copy for the record, its symbols)
    for (int after : {0, 20, 43, 58, 62}) {
        allowed = after;
        pe_table2_malloc = [](char **p, int size, char *tag) {
            if (allowed-- <= 0) {
                *p = nullptr;
                return 999;
            }
            return pr_malloc(p, size, tag);
        };
        clear();
        do_register();
        pe_table2_malloc = pr_malloc;
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << after;
        EXPECT_EQ(kt::read_file(path), bytes) << after;
        EXPECT_EQ(rec->table2.dtset, cells) << after << ": the record keeps its cells";
        EXPECT_EQ(rec->lcnt, 3);
        EXPECT_EQ(rec->table2.x, 5);
        type_into(T2_X, "99");
        type_into(T2_LCNT, "4");
    }
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_EQ(r.table2.x, 99);
    EXPECT_EQ(r.lcnt, 4);
}

// A field of the main panel or of the cell settings refused at the end of
// its entry keeps the keys: the next keys typed, with nothing pressed in
// between, go into it.
TEST_F(Tab2, RefusedCellFieldKeepsTheKeys)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    struct Field {
        int pos;
        std::string bad, why;
    } fields[] = {{T2B_COLW, "0", kErr0005}, {T2B_MTOP, "256", kErr1f01},
                  {T2B_LINES, "x", bf_error_msg1}};
    // a field of the main panel likewise
    type_into(T2_WH, "-1");
    EXPECT_EQ(error_text(), kErr0004);
    dismiss_error();
    settle();
    kt::tap(root->dis, XK_Delete);
    kt::tap(root->dis, XK_Delete);
    keys("4");
    EXPECT_EQ(text(T2_WH), "4");
    EXPECT_EQ(error_text(), "");

    open_window();
    press_in(core_table2, pe_table2_area_button(T2B_ATTR));
    click_cell(2, 2);
    for (const Field &f : fields) {
        SCOPED_TRACE(f.bad);
        key_area(f.pos, f.bad);
        EXPECT_EQ(error_text(), f.why);
        dismiss_error();
        settle();
        EXPECT_EQ(pe_table2_area_button(f.pos)->flg, 1);
        // the caret stands at the start of the refused text
        for (size_t i = f.bad.size(); i > 0; i--)
            kt::tap(root->dis, XK_Delete);
        keys("3");
        EXPECT_EQ(std::string(pe_table2_area_text(f.pos)), "3");
        EXPECT_EQ(error_text(), "");
        EXPECT_EQ(pe_table2_area_button(f.pos)->flg, 0);
    }
    close_window();
}

// A refused symbol puts the row's and column's old symbols back into the
// name list, so that they stay taken.
TEST_F(Tab2, RefusedSymbolKeepsTheOldOnesTaken)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    open_window();
    press_in(core_table2, pe_table2_area_button(T2B_ATTR));
    click_cell(2, 2);
    key_area(T2B_RSYM, "ROWA");
    key_area(T2B_CSYM, "COLB");
    press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
    ASSERT_STREQ(pt_table2_line_symbol[2], "ROWA");
    EXPECT_EQ(pr_label_search(str("ROWA"), nullptr), 0);
    click_cell(2, 2);
    key_area(T2B_RSYM, "T");
    press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
    EXPECT_EQ(error_text(), std::string(kMsgTaken));
    dismiss_error();
    settle();
    EXPECT_STREQ(pt_table2_line_symbol[2], "ROWA");
    int type = 0;
    EXPECT_EQ(pr_label_search(str("ROWA"), &type), 0) << "still taken";
    EXPECT_EQ(type, -1);
    EXPECT_EQ(pr_label_search(str("COLB"), nullptr), 0);
    // keying the symbols the cell already has passes
    key_area(T2B_RSYM, "ROWA");
    press_in(core_table2, pe_table2_area_button(T2B_COMMIT));
    EXPECT_EQ(error_text(), "");
}

// "表影明色" through the chooser gives the table's tc: the preview takes
// it when the window opens, and register writes it.
TEST_F(Tab2, TableColourThroughTheChooser)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    press(T2_COLOUR);
    ASSERT_EQ(fl_color, 1);
    ASSERT_TRUE(pe_chooser_core());
    ASSERT_TRUE(kt::wait_viewable(root->dis, pe_chooser_core()->kit));
    ASSERT_TRUE(until([] { return color_wid != 0; }));
    // the targets in order: 表影暗色, 表影明色, スクロ―ルバ―色
    Ktbutn *light = (Ktbutn *)pt_color_entry[1];
    ASSERT_EQ(std::string(light->sym), std::string(kT2CLight));
    click_in(core2, light->x + light->w / 2, light->y + 10);
    click_in(pe_chooser_core(), 100, 104 + 16 * 6 + 6);  // RED
    EXPECT_STREQ(set_color, "!#255000000");
    click_in(core2, 300 + 40, 20 + 20);  // 確定
    ASSERT_EQ(fl_color, 0);
    EXPECT_STREQ(tb_table2_colour[0], "#255000000");
    open_window();
    EXPECT_STREQ(tb_table2_sub2_table.tc, "#255000000");
    EXPECT_STREQ(bf_table2.tc, "#255000000");
    close_window();
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_STREQ(r.table2.tc, "#255000000");
    EXPECT_STREQ(r.tc, "#255000000");
    EXPECT_STREQ(r.table2.bc, "#050050050");
}

// The row and column limit from BREVIX_TABLE2 with a stored table of 60
// rows and 60 columns: unset (50) it shows whole and register refuses
// the counts; "999" and "off" take it, its strips and symbol lists hold
// every row and column, and the last row's and column's symbols reach
// the record.
class Tab2Limit : public Tab2, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        if (*GetParam())
            env_ = new kt::EnvVar("BREVIX_TABLE2", GetParam());
        else
            unsetenv("BREVIX_TABLE2");
        Tab2::SetUp();
    }
    void TearDown() override
    {
        Tab2::TearDown();
        delete env_;
    }
    kt::EnvVar *env_ = nullptr;
};

TEST_P(Tab2Limit, SixtyBySixty)
{
    T2Spec big;
    big.rows = big.cols = 60;
    big.widths = {1};
    big.heights = {1};
    big.csym = std::vector<std::string>(60, "");
    big.lsym = std::vector<std::string>(60, "");
    big.csym[59] = "LASTC";
    big.lsym[59] = "LASTR";
    std::string path = write_t2("B", big);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("B");
    ASSERT_EQ(tb_table2_lcnt_new, 60);
    EXPECT_GE(tb_table2_symbol_cnt, 60);
    EXPECT_STREQ(pt_table2_line_symbol[59], "LASTR");
    if (!*GetParam()) {
        std::string bytes = kt::read_file(path);
        do_register();
        EXPECT_EQ(error_text(), kCount50);
        dismiss_error();
        settle();
        EXPECT_EQ(kt::read_file(path), bytes);
        return;
    }
    if (std::string(GetParam()) == "off") {

        // no upper bound, but a table the record cannot hold is refused
        // with the largest row count that fits beside 60 columns
        type_into(T2_LCNT, "99999");
        char want[128];
        snprintf(want, sizeof want, kErr1500, pe_table2_fit(60, &bf_table2));
        EXPECT_EQ(error_text(), std::string(want));
        EXPECT_LT(pe_table2_fit(60, &bf_table2), 99999);
        EXPECT_EQ(tb_table2_lcnt_new, 60);
        dismiss_error();
        settle();
        key_main(T2_LCNT, "60");
    }
    open_window();
    EXPECT_EQ(tb_table2_sub2_clum_title.dtset[59].dmode, 0);
    EXPECT_EQ(*tb_table2_sub2_clum_title.dtset[59].data, 59);
    EXPECT_EQ(tb_table2_sub2_clum_title.dtset[60].dmode, -1);
    EXPECT_EQ(*tb_table2_sub2_line_title.dtset[59].data, 59);
    // the last row's and column's symbols, as the commit stores them
    snprintf(pe_table2_area_text(T2B_RSYM), 128, "ROW59");
    snprintf(pe_table2_area_text(T2B_CSYM), 128, "COL59");
    EXPECT_EQ(pr_table2_cell_symbol_kakutei(core_table2, 59, 59), 0);
    close_window();
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_EQ(r.lcnt, 60);
    EXPECT_EQ(r.ccnt, 60);
    ASSERT_TRUE(r.csym && r.lsym);
    EXPECT_STREQ(r.csym[59], "COL59");
    EXPECT_STREQ(r.lsym[59], "ROW59");
    EXPECT_EQ(r.csym[60], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Limits, Tab2Limit, ::testing::Values("", "999", "off"));

}  // namespace
