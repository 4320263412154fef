// The second-form table's cell model in process: cell states built from
// the join flags, the drawn boxes with the heading separators, the hit
// test, the drag limits, the title strips' lists, the resize for new
// counts, join commits and heading changes on both copies.
#include <gtest/gtest.h>

#include "table2.h"

#include <cstring>
#include <vector>

namespace {

// A table of rows x columns, every width w and height h, grid 10 x 10,
// frame width wh, headings as given: the working copy, and the preview
// copy at (30, 30).
class Model : public ::testing::Test {
protected:
    void make(int rows, int cols, int wh = 1, int ctl = 0, int ltc = 0, int mctl = 0,
              int mltc = 0, std::vector<int> widths = {}, std::vector<int> heights = {})
    {
        release();
        if (widths.empty())
            widths.assign((size_t)cols, 2);
        if (heights.empty())
            heights.assign((size_t)rows, 1);
        widths.push_back(-1);
        heights.push_back(-1);
        std::vector<Ktdtset> cells((size_t)rows * cols + 1);
        for (size_t k = 0; k + 1 < cells.size(); k++) {
            cells[k].dmode = 1;
            cells[k].clum = (int)k;  // tells the cells apart
            cells[k].line = 1;
        }
        cells.back().dmode = -1;
        Kttable2 src;
        memset(&src, 0, sizeof src);
        src.hed.type = KOTABLE2;
        src.wh = wh;
        src.mw = src.mh = 10;
        src.ctl = ctl;
        src.ltc = ltc;
        src.mctl = mctl;
        src.mltc = mltc;
        src.cwd = widths.data();
        src.lhd = heights.data();
        src.dtset = cells.data();
        ASSERT_EQ(pe_table2_dup(&src, rows, cols, &bf_table2), 0);
        tb_table2_lcnt_new = tb_table2_lcnt_old = rows;
        tb_table2_ccnt_new = tb_table2_ccnt_old = cols;
        tb_table2_serusu_new = tb_table2_serusu_old = rows * cols;
        ASSERT_EQ(pe_table2_preview_sync(), 0);
        fl_table2_ketugou_on = 0;
    }
    void release()
    {
        pe_table2_release(&bf_table2);
        pe_table2_release(&tb_table2_sub2_table);
        memset(&bf_table2, 0, sizeof bf_table2);
        memset(&tb_table2_sub2_table, 0, sizeof tb_table2_sub2_table);
    }
    void TearDown() override
    {
        release();
        pe_table2_malloc = pr_malloc;
    }
    // A join flag on both copies, as the window's commits set them.
    static void flag(int line, int clum, bool right, int v)
    {
        for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
            Ktdtset &c = t->dtset[line * tb_table2_ccnt_new + clum];
            (right ? c.rjoin : c.djoin) = v;
        }
    }
    static const SERU_JYOUTAI &st(int line, int clum)
    {
        return tb_table2_seru_jyoutai[line * tb_table2_ccnt_new + clum];
    }
    static std::vector<int> states()
    {
        std::vector<int> v;
        for (int k = 0; k < tb_table2_serusu_new; k++)
            v.push_back(tb_table2_seru_jyoutai[k].seru_jyoutai);
        return v;
    }
    static std::vector<int> box(int line, int clum)
    {
        pr_table2_seru_calc(line, clum);
        return {bf_table2_ato_x, bf_table2_ato_y, bf_table2_ato_w, bf_table2_ato_h};
    }
};

TEST_F(Model, JoinFlagsGiveStartCoveredAndPlainCells)
{
    // 4 x 4; a join of 2 rows x 3 columns from (0, 0): rjoin along the
    // first row, djoin down the first column
    make(4, 4);
    flag(0, 0, true, 1);
    flag(0, 1, true, 1);
    flag(0, 0, false, 1);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(states(), (std::vector<int>{2, 3, 3, 1, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    for (int k : {1, 2, 4, 5, 6})
        EXPECT_EQ(tb_table2_seru_jyoutai[k].kaisi_seruno, 0) << k;
    EXPECT_EQ(st(0, 0).owari_line, 1);
    EXPECT_EQ(st(0, 0).owari_clum, 2);
    EXPECT_EQ(st(0, 0).owari_seruno, 6);
    EXPECT_EQ(tb_table2_seru_jyoutai[16].seru_jyoutai, -1);
    // the join's box runs from the first cell's corner to the last's
    std::vector<int> first = box(0, 0), last = box(1, 2);
    EXPECT_EQ(st(0, 0).ato_x, first[0]);
    EXPECT_EQ(st(0, 0).ato_y, first[1]);
    EXPECT_EQ(st(0, 0).ato_x + st(0, 0).ato_w, last[0] + last[2]);
    EXPECT_EQ(st(0, 0).ato_y + st(0, 0).ato_h, last[1] + last[3]);
    EXPECT_EQ(st(0, 1).ato_w, 0) << "covered cells keep a zero box";

    // a cell of row 2 under the join, asking to join with its right
    // neighbour that an earlier join covers, stays plain; a cell asking
    // past the last column or row joins nothing
    make(3, 3);
    flag(0, 1, false, 1);           // (0,1)-(1,1) vertical
    flag(1, 0, true, 1);            // (1,0) -> (1,1), already covered
    flag(2, 2, true, 1);            // last column
    flag(2, 1, false, 1);           // last row
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(states(), (std::vector<int>{1, 2, 1, 1, 3, 1, 1, 1, 1}));
    EXPECT_EQ(st(0, 1).owari_line, 1);
    EXPECT_EQ(st(0, 1).owari_clum, 1);
}

TEST_F(Model, BoxesShareTheHeadingSeparators)
{
    // ctl 1, ltc 1, mltc 1, rule width 1, widths 2 (20 px), heights 1
    make(3, 4, 1, 1, 1, 0, 1);
    struct Case {
        int line, clum;
        std::vector<int> box;
    } cases[] = {
        // fixed row: corner, the moving heading column 1 pixel wider, the
        // first body column 1 pixel into the separator and 1 wider
        {0, 0, {31, 31, 20, 10}},
        {0, 1, {53, 31, 21, 10}},
        {0, 2, {74, 31, 21, 10}},
        // body cells after both column separators (4 pixels) and the row one
        {1, 2, {75, 43, 20, 10}},
        {2, 3, {95, 53, 20, 10}},
        {1, 1, {53, 43, 20, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(box(c.line, c.clum), c.box) << c.line << "," << c.clum;

    // moving heading rows across a fixed heading column: the last moving
    // row taller, the first body row starting wh higher
    make(4, 2, 2, 0, 1, 1, 0);
    EXPECT_EQ(box(0, 0), (std::vector<int>{32, 32, 20, 12}));
    EXPECT_EQ(box(1, 0), (std::vector<int>{32, 44, 20, 12}));
    EXPECT_EQ(box(1, 1), (std::vector<int>{56, 46, 20, 10}));

    // no headings, no separators
    make(2, 3, 3);
    EXPECT_EQ(box(1, 2), (std::vector<int>{73, 43, 20, 10}));
}

TEST_F(Model, HitTestAndDragLimits)
{
    // ltc 1 only: one separator of 2 x wh after column 0
    make(3, 3, 2, 0, 1, 0, 0);
    struct Case {
        int x, y, line, clum;
    } cases[] = {
        {33, 33, 0, 0},
        {52, 41, 0, 0},     // x 52 is column 0's edge, y 41 row 0's
        {53, 43, 1, 0},     // inside the separator: still column 0
        {56, 43, 1, 0},     // the separator's last pixel
        {57, 53, 2, 1},
        {200, 35, 0, 0},    // beyond the last column: column 0
        {40, 300, 0, 0},    // below the last row: row 0
    };
    for (const Case &c : cases) {
        int line = -1, clum = -1;
        pr_table2_seru_calc2(c.x, c.y, &line, &clum);
        EXPECT_EQ(line, c.line) << c.x << "," << c.y;
        EXPECT_EQ(clum, c.clum) << c.x << "," << c.y;
    }
    // a press in the fixed heading column may drag to its edge only; in
    // the body to the table's edge with the separator
    pr_table2_midasi_um_check(1, 0);
    EXPECT_EQ(bf_table2_x_limit, 32 + 20);
    EXPECT_EQ(bf_table2_y_limit, 32 + 30);
    pr_table2_midasi_um_check(1, 2);
    EXPECT_EQ(bf_table2_x_limit, 32 + 60 + 4);

    // ctl 1, mltc 1: a press in the fixed row's moving heading column
    // goes to the table's edge (mode 4 widened to 5)
    make(3, 3, 1, 1, 0, 0, 1);
    pr_table2_midasi_um_check(0, 0);
    EXPECT_EQ(bf_table2_x_limit, 31 + 60 + 2);
    pr_table2_midasi_um_check(1, 0);
    EXPECT_EQ(bf_table2_x_limit, 31 + 20);
    EXPECT_EQ(bf_table2_y_limit, 31 + 30 + 2);

    // no headings: the cell region's size
    make(2, 2, 1);
    pr_table2_midasi_um_check(0, 0);
    EXPECT_EQ(bf_table2_x_limit, 31 + 40);
    EXPECT_EQ(bf_table2_y_limit, 31 + 20);
}

TEST_F(Model, HeadingConfigurationsAndKinds)
{
    // ctl, mctl, ltc, mltc -> code
    const int table[16][5] = {
        {1, 0, 0, 0, 1},  {0, 1, 0, 0, 2},  {1, 1, 0, 0, 3},  {0, 0, 1, 0, 4},
        {0, 0, 0, 1, 5},  {0, 0, 1, 1, 6},  {1, 0, 1, 0, 7},  {1, 0, 0, 1, 8},
        {1, 0, 1, 1, 9},  {0, 1, 1, 0, 10}, {0, 1, 0, 1, 11}, {0, 1, 1, 1, 12},
        {1, 1, 1, 0, 13}, {1, 1, 0, 1, 14}, {1, 1, 1, 1, 15}, {0, 0, 0, 0, 16},
    };
    for (auto &r : table)
        EXPECT_EQ(pr_table2_midasi_type(r[0] * 2, r[1] * 3, r[2], r[3] * 5), r[4]);
    make(4, 4, 1, 1, 1, 1, 1);
    EXPECT_EQ(pr_table2_seru_type(0, 3), 1);
    EXPECT_EQ(pr_table2_seru_type(3, 0), 1);
    EXPECT_EQ(pr_table2_seru_type(1, 3), 2);
    EXPECT_EQ(pr_table2_seru_type(3, 1), 2);
    EXPECT_EQ(pr_table2_seru_type(2, 2), 3);
}

TEST_F(Model, TitleStripsLineUpWithThePreview)
{
    // unequal widths, both column groups, rule width 2; the strip starts
    // at preview x + wh - 1 with a frame of 1 and 1-pixel units
    make(2, 5, 2, 0, 1, 0, 2, {1, 3, 2, 4, 1});
    const Kttable2 &p = tb_table2_sub2_table;
    std::vector<int> list(7, 0);
    pr_table2_title_cwd_set(list.data(), &p);
    EXPECT_EQ(list, (std::vector<int>{12, 32, 22, 42, 10, -1, 0}));
    int x = p.x + p.wh - 1 + 1;
    for (int c = 0; c < 5; c++) {
        // body-row boxes: each strip cell begins where the column does,
        // give or take the separator half it carries
        std::vector<int> b = box(1, c);
        int carry = c == 1 || c == 3 ? p.wh : 0;
        EXPECT_EQ(x + carry, b[0]) << "column " << c;
        x += list[c];
    }
    make(3, 1, 1, 1, 0, 1, 0, {}, {2, 1, 3});
    std::vector<int> rows(4, 0);
    pr_table2_title_lhd_set(rows.data(), &tb_table2_sub2_table);
    EXPECT_EQ(rows, (std::vector<int>{21, 12, 31, -1}));
}

TEST_F(Model, ResizeRepeatsTheLastRowAndColumnAndClearsTheEdges)
{
    make(3, 2, 1, 0, 0, 0, 0, {2, 4}, {1, 2, 5});
    flag(2, 0, true, 1);    // row 2 joins across
    flag(1, 1, false, 1);   // column 1 joins down
    flag(0, 1, true, 1);    // a stray rjoin in the last column
    flag(2, 1, false, 1);   // and a stray djoin in the last row
    Kttable2 w;
    ASSERT_EQ(pe_table2_resized(&bf_table2, 3, 2, 5, 3, &w), 0);
    EXPECT_EQ(std::vector<int>(w.lhd, w.lhd + 6), (std::vector<int>{1, 2, 5, 5, 5, -1}));
    EXPECT_EQ(std::vector<int>(w.cwd, w.cwd + 4), (std::vector<int>{2, 4, 4, -1}));
    // new rows repeat row 2, new columns column 1; the new last row has
    // djoin 0 and the new last column rjoin 0
    EXPECT_EQ(w.dtset[3 * 3 + 0].clum, 4);
    EXPECT_EQ(w.dtset[4 * 3 + 2].clum, 5);
    EXPECT_EQ(w.dtset[2 * 3 + 0].rjoin, 1);
    EXPECT_EQ(w.dtset[3 * 3 + 0].rjoin, 1);
    EXPECT_EQ(w.dtset[1 * 3 + 1].djoin, 1);
    EXPECT_EQ(w.dtset[0 * 3 + 1].rjoin, 1) << "column 1 is no longer the last";
    EXPECT_EQ(w.dtset[3 * 3 + 1].djoin, 1) << "row 3 repeats row 2";
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(w.dtset[4 * 3 + c].djoin, 0) << c;
    for (int r = 0; r < 5; r++)
        EXPECT_EQ(w.dtset[r * 3 + 2].rjoin, 0) << r;
    EXPECT_EQ(w.dtset[15].dmode, -1);
    pe_table2_release(&w);

    // down to one column: no rjoin anywhere; unchanged counts still
    // clear the edges
    ASSERT_EQ(pe_table2_resized(&bf_table2, 3, 2, 3, 1, &w), 0);
    for (int r = 0; r < 3; r++)
        EXPECT_EQ(w.dtset[r].rjoin, 0);
    pe_table2_release(&w);
    flag(2, 1, true, 1);
    ASSERT_EQ(pe_table2_resized(&bf_table2, 3, 2, 3, 2, &w), 0);
    EXPECT_EQ(w.dtset[5].rjoin, 0);
    EXPECT_EQ(w.dtset[5].djoin, 0);
    EXPECT_EQ(w.dtset[1 * 2 + 1].djoin, 1);
    pe_table2_release(&w);

    // a failed allocation gives 999 and nothing
    pe_table2_malloc = [](char **p, int, char *) {
        *p = nullptr;
        return 999;
    };
    memset(&w, 0, sizeof w);
    EXPECT_EQ(pe_table2_resized(&bf_table2, 3, 2, 4, 4, &w), 999);
    EXPECT_EQ(w.dtset, nullptr);
    EXPECT_EQ(w.cwd, nullptr);
}

TEST_F(Model, JoinCommitsCutsAndDissolves)
{
    make(4, 4);
    // drag from (1,0) to (2,2): 2 x 3
    pe_table2_join_commit(1, 0, 2, 2, 0);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(st(1, 0).seru_jyoutai, 2);
    EXPECT_EQ(st(1, 0).owari_line, 2);
    EXPECT_EQ(st(1, 0).owari_clum, 2);
    EXPECT_EQ(bf_table2.dtset[1 * 4 + 1].rjoin, 1) << "the working copy too";
    // shortened back to column 1 (a column cut at the end column)
    pe_table2_join_commit(1, 0, 2, 1, 1);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(st(1, 0).owari_clum, 1);
    EXPECT_EQ(st(1, 2).seru_jyoutai, 1);
    EXPECT_EQ(st(2, 2).seru_jyoutai, 1);
    // a row cut back to the start row leaves one row
    pe_table2_join_commit(1, 0, 1, 1, 2);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(st(1, 0).owari_line, 1);
    EXPECT_EQ(st(2, 0).seru_jyoutai, 1);
    // a cut ending on the start cell dissolves the join
    pe_table2_join_commit(1, 0, 1, 0, 3);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    for (int s : states())
        EXPECT_EQ(s, 1);
    for (Kttable2 *t : {&bf_table2, &tb_table2_sub2_table})
        for (int k = 0; k < 16; k++) {
            EXPECT_EQ(t->dtset[k].rjoin, 0);
            EXPECT_EQ(t->dtset[k].djoin, 0);
        }
}

TEST_F(Model, HeadingChangesDissolveJoinsAcrossTheNewBoundaries)
{
    // a vertical join over rows 1 to 3 in column 0, a horizontal one in
    // row 4 over columns 0 to 2
    make(5, 3);
    pe_table2_join_commit(1, 0, 3, 0, 0);
    pe_table2_join_commit(4, 0, 4, 2, 0);
    // ctl 0 -> 2: row 1's djoin goes; rows 2 and 3 stay joined
    pe_table2_heading_set(2, 0, 0, 0);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(st(1, 0).seru_jyoutai, 1);
    EXPECT_EQ(st(2, 0).seru_jyoutai, 2);
    EXPECT_EQ(st(2, 0).owari_line, 3);
    EXPECT_EQ(bf_table2.ctl, 2);
    EXPECT_EQ(tb_table2_sub2_table.ctl, 2);
    // ltc 0 -> 1 cuts row 4's join after column 0
    pe_table2_heading_set(2, 1, 0, 0);
    ASSERT_EQ(pr_table2_jyoutai_dataset(), 0);
    EXPECT_EQ(st(4, 0).seru_jyoutai, 1);
    EXPECT_EQ(st(4, 1).seru_jyoutai, 2);
    // a heading count at the row count or more changes no join flag
    pe_table2_heading_set(5, 1, 0, 0);
    EXPECT_EQ(bf_table2.dtset[2 * 3].djoin, 1);
    EXPECT_EQ(bf_table2.ctl, 5);
}

}  // namespace
