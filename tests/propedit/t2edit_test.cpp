// The second-form table's edit operations: insert, delete, paste and the
// symbol lists as pure operations on one table (join flags, heading
// counts, sizes, allocation failures); then on the private X server the
// cell-attribute window's edit mode: cells, joined areas, whole columns
// and rows selected with XTest through the preview and the title strips,
// copy, paste, delete and the insert dialog, the refusals, register and
// the record read back; the pixels of the cell frame, the selection
// boxes and the strips' numbers.
#include "t2rig.h"

#include <algorithm>

namespace {

using pt::str;
using t2::T2Spec;

// ------------------------------------------------------------------
// Pure operations
// ------------------------------------------------------------------

// A table of rows x cols cells, widths and heights as given (2 and 1 by
// default), cell k with clum k so that cells are told apart, headings as
// given.
class T2Ops : public ::testing::Test {
protected:
    Kttable2 src{}, out{};
    int rows = 0, cols = 0;
    void make(int r, int c, int ctl = 0, int ltc = 0, int mctl = 0, int mltc = 0,
              std::vector<int> widths = {}, std::vector<int> heights = {})
    {
        pe_table2_release(&src);
        rows = r;
        cols = c;
        if (widths.empty())
            widths.assign((size_t)c, 2);
        if (heights.empty())
            heights.assign((size_t)r, 1);
        widths.push_back(-1);
        heights.push_back(-1);
        std::vector<Ktdtset> cells((size_t)r * c + 1);
        for (size_t k = 0; k + 1 < cells.size(); k++) {
            cells[k].dmode = 1;
            cells[k].clum = (int)k;
            cells[k].line = 1;
            cells[k].bcol = str("#010020030");
        }
        cells.back().dmode = -1;
        Kttable2 t;
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE2;
        t.x = 7;
        t.wh = 1;
        t.mw = t.mh = 10;
        t.ctl = ctl;
        t.ltc = ltc;
        t.mctl = mctl;
        t.mltc = mltc;
        t.cwd = widths.data();
        t.lhd = heights.data();
        t.dtset = cells.data();
        ASSERT_EQ(pe_table2_dup(&t, r, c, &src), 0);
    }
    void TearDown() override
    {
        pe_table2_release(&src);
        pe_table2_release(&out);
        pe_table2_malloc = pr_malloc;
    }
    Ktdtset &cell(int line, int clum) { return src.dtset[line * cols + clum]; }
    static std::vector<int> list(const int *l)
    {
        std::vector<int> v;
        for (int i = 0; l && l[i] != -1; i++)
            v.push_back(l[i]);
        return v;
    }
    // Per cell of a table of nc columns: clum, rjoin and djoin.
    static std::vector<int> field(const Kttable2 &t, int n, int Ktdtset::*f)
    {
        std::vector<int> v;
        for (int k = 0; k < n; k++)
            v.push_back(t.dtset[k].*f);
        return v;
    }
};

// The insert rules as one table: rows or columns, before or after, with
// and without inheritance, around joins and heading groups.
TEST_F(T2Ops, InsertSizesCellsJoinsAndHeadings)
{
    struct Case {
        const char *what;
        int r, c, ctl, ltc;
        std::vector<std::pair<int, int>> rj, dj;   // join flags set before
        int rows, id, after, count, inherit;
        std::vector<int> clum, rjoin, djoin, sizes;  // sizes: the list that grew
        int ctl_after, ltc_after;
    } cases[] = {
        // 2 rows after the last fixed heading row (row 1 of ctl 2) become
        // fixed heading rows; they repeat row 1's cells and height
        {"rows after the last fixed heading row", 3, 2, 2, 0, {}, {}, 1, 1, 1, 2, 1,
         {0, 1, 2, 3, 2, 3, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, 4, 0},
        // 3 columns before column 0 without inheritance: width 5 and the
        // default cell (clum 8)
        {"columns before column 0, no inheritance", 2, 2, 0, 1, {}, {}, 0, 0, 0, 3, 0,
         {8, 8, 8, 0, 1, 8, 8, 8, 2, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, 5, 5, 2, 2}, 0, 4},
        // a row after row 1 inside a vertical join of rows 0..2 carries it on
        {"row after, inside a join, inherited", 3, 1, 0, 0, {}, {{0, 0}, {1, 0}}, 1, 1, 1, 1, 1,
         {0, 1, 1, 2}, {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, 0, 0},
        // the same without inheritance ends the join at the marked row
        {"row after, inside a join, not inherited", 3, 1, 0, 0, {}, {{0, 0}, {1, 0}}, 1, 1, 1,
         1, 0, {0, 1, 8, 2}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 2, 1}, 0, 0},
        // rows before row 2 of that join without inheritance cut it at row 1
        {"row before, not inherited", 3, 1, 0, 0, {}, {{0, 0}, {1, 0}}, 1, 2, 0, 1, 0,
         {0, 1, 8, 2}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 2, 1}, 0, 0},
        // with inheritance the new row takes the join reaching row 2
        {"row before, inherited", 3, 1, 0, 0, {}, {{0, 0}, {1, 0}}, 1, 2, 0, 1, 1,
         {0, 1, 2, 2}, {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, 0, 0},
        // 2 columns after the last column of a join of columns 0..1 join it
        {"columns after a join's last column", 1, 3, 0, 0, {{0, 0}}, {}, 0, 1, 1, 2, 1,
         {0, 1, 1, 1, 2}, {1, 1, 1, 0, 0}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, 0, 0},
        // a column before column 1 without inheritance ends column 0's join
        {"column before, not inherited", 1, 3, 0, 0, {{0, 0}}, {}, 0, 1, 0, 1, 0,
         {0, 8, 1, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 5, 2, 2}, 0, 0},
        // inherited, the new column takes the join that reached column 1
        {"column before, inherited", 1, 3, 0, 0, {{0, 0}}, {}, 0, 1, 0, 1, 1,
         {0, 1, 1, 2}, {1, 1, 0, 0}, {0, 0, 0, 0}, {2, 2, 2, 2}, 0, 0},
        // a moving heading column grows when its column is marked
        {"column inside the moving heading group", 1, 3, 0, 1, {}, {}, 0, 1, 1, 1, 1,
         {0, 1, 1, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 2, 2}, 0, 1},
    };
    for (const Case &k : cases) {
        make(k.r, k.c, k.ctl, k.ltc);
        if (std::string(k.what).find("moving") != std::string::npos) {
            src.ltc = 0;
            src.mltc = 2;
        }
        for (auto p : k.rj)
            cell(p.first, p.second).rjoin = 1;
        for (auto p : k.dj)
            cell(p.first, p.second).djoin = 1;
        ASSERT_EQ(pe_table2_table_insert(&src, rows, cols, k.rows, k.id, k.after, k.count,
                                         k.inherit, &out), 0)
            << k.what;
        int nl = rows + (k.rows ? k.count : 0), nc = cols + (k.rows ? 0 : k.count);
        int n = nl * nc;
        EXPECT_EQ(out.dtset[n].dmode, -1) << k.what;
        EXPECT_EQ(field(out, n, &Ktdtset::clum), k.clum) << k.what;
        EXPECT_EQ(field(out, n, &Ktdtset::rjoin), k.rjoin) << k.what;
        EXPECT_EQ(field(out, n, &Ktdtset::djoin), k.djoin) << k.what;
        EXPECT_EQ(list(k.rows ? out.lhd : out.cwd), k.sizes) << k.what;
        EXPECT_EQ((int)list(k.rows ? out.cwd : out.lhd).size(), k.rows ? nc : nl) << k.what;
        if (std::string(k.what).find("moving") != std::string::npos)
            EXPECT_EQ(out.mltc, 3) << k.what;
        else {
            EXPECT_EQ(out.ctl, k.ctl_after) << k.what;
            EXPECT_EQ(out.ltc, k.ltc_after) << k.what;
        }
        EXPECT_EQ(out.x, 7) << k.what << ": the other fields kept";
        // every cell is the table's own copy
        EXPECT_NE(out.dtset[0].bcol, nullptr);
        EXPECT_NE((void *)out.dtset, (void *)src.dtset);
        pe_table2_release(&out);
    }
}

// Delete: kept widths and heights in order, cells unchanged, the new
// last column and row lose their outward joins, heading counts lowered
// by the deleted heading items; nothing left is refused.
TEST_F(T2Ops, DeleteKeepsOrderAndLowersHeadings)
{
    // 3 x 3, ltc 1, mctl 1 (after ctl 1); joins across columns 1-2 and
    // rows 1-2
    make(3, 3, 1, 1, 1, 0, {2, 3, 4}, {1, 2, 3});
    cell(0, 1).rjoin = 1;
    cell(1, 0).djoin = 1;
    cell(1, 0).rjoin = 1;
    const char no_row[3] = {0, 0, 0}, last_col[3] = {0, 0, 1};
    ASSERT_EQ(pe_table2_table_delete(&src, 3, 3, no_row, last_col, &out), 0);
    EXPECT_EQ(list(out.cwd), (std::vector<int>{2, 3}));
    EXPECT_EQ(list(out.lhd), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(field(out, 6, &Ktdtset::clum), (std::vector<int>{0, 1, 3, 4, 6, 7}));
    EXPECT_EQ(field(out, 6, &Ktdtset::rjoin), (std::vector<int>{0, 0, 1, 0, 0, 0}))
        << "the new last column loses rjoin";
    EXPECT_EQ(out.dtset[6].dmode, -1);
    EXPECT_EQ(out.ltc, 1);
    pe_table2_release(&out);

    // the fixed heading column and the moving heading row go
    const char mid_row[3] = {0, 1, 0}, first_col[3] = {1, 0, 0};
    ASSERT_EQ(pe_table2_table_delete(&src, 3, 3, mid_row, first_col, &out), 0);
    EXPECT_EQ(out.ltc, 0);
    EXPECT_EQ(out.mctl, 0);
    EXPECT_EQ(out.ctl, 1);
    EXPECT_EQ(list(out.cwd), (std::vector<int>{3, 4}));
    EXPECT_EQ(list(out.lhd), (std::vector<int>{1, 3}));
    EXPECT_EQ(field(out, 4, &Ktdtset::clum), (std::vector<int>{1, 2, 7, 8}));
    EXPECT_EQ(field(out, 4, &Ktdtset::djoin), (std::vector<int>{0, 0, 0, 0}));
    pe_table2_release(&out);

    // a row that joins down keeps djoin unless it becomes the last row
    const char last_row[3] = {0, 0, 1};
    ASSERT_EQ(pe_table2_table_delete(&src, 3, 3, last_row, no_row, &out), 0);
    EXPECT_EQ(field(out, 6, &Ktdtset::djoin), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    pe_table2_release(&out);

    const char all[3] = {1, 1, 1};
    EXPECT_EQ(pe_table2_table_delete(&src, 3, 3, all, no_row, &out), 999);
    EXPECT_EQ(out.dtset, nullptr);
}

// Paste: every selected cell takes the source's settings and keeps its
// own join flags; a 2 x 2 block's first cell over a 3 x 3 selection.
TEST_F(T2Ops, PasteKeepsEachCellsJoinFlags)
{
    make(4, 4);
    // the 3 x 3 target from (1, 1) holds a join of (1, 1)-(2, 2)
    cell(1, 1).rjoin = 1;
    cell(1, 1).djoin = 1;
    cell(3, 3).djoin = 1;  // the selection's corner, at the table's edge
    Ktdtset from = cell(0, 0);
    from.clum = 77;
    from.idec = 5;
    from.rjoin = 1;
    from.djoin = 1;
    from.bcol = str("#001002003");
    std::vector<char> sel(16, 0);
    for (int l = 1; l < 4; l++)
        for (int c = 1; c < 4; c++)
            sel[(size_t)(l * 4 + c)] = 1;
    ASSERT_EQ(pe_table2_cells_paste(&src, 16, sel.data(), &from), 0);
    for (int k = 0; k < 16; k++) {
        const Ktdtset &d = src.dtset[k];
        bool in = sel[(size_t)k] != 0;
        EXPECT_EQ(d.clum, in ? 77 : k) << k;
        EXPECT_EQ(d.rjoin, k == 5 ? 1 : 0) << k << ": its own rjoin";
        EXPECT_EQ(d.djoin, k == 5 || k == 15 ? 1 : 0) << k << ": its own djoin";
        EXPECT_STREQ(d.bcol, in ? "#001002003" : "#010020030") << k;
        EXPECT_NE(d.bcol, from.bcol) << k << ": its own colour";
    }
}

// Failed allocations anywhere in insert, delete and paste leave the
// table as it was and nothing allocated (the sanitizer build sees
// leaks).
TEST_F(T2Ops, AllocationFailuresChangeNothing)
{
    make(3, 3);
    static int allowed;
    for (int after : {0, 1, 2, 3, 5, 9, 14}) {
        for (int op = 0; op < 3; op++) {
            allowed = after;
            pe_table2_malloc = [](char **p, int size, char *tag) {
                if (allowed-- <= 0) {
                    *p = nullptr;
                    return 999;
                }
                return pr_malloc(p, size, tag);
            };
            std::vector<int> before = field(src, 9, &Ktdtset::clum);
            int r;
            const char rows_m[3] = {0, 1, 0}, cols_m[3] = {0, 0, 0};
            std::vector<char> sel(9, 1);
            Ktdtset from = cell(2, 2);
            char data[256] = "1234567";
            from.type = 8;
            from.clum = 3;
            from.data = (int *)data;
            if (op == 0)
                r = pe_table2_table_insert(&src, 3, 3, 1, 1, 1, 2, 1, &out);
            else if (op == 1)
                r = pe_table2_table_delete(&src, 3, 3, rows_m, cols_m, &out);
            else
                r = pe_table2_cells_paste(&src, 9, sel.data(), &from);
            pe_table2_malloc = pr_malloc;
            if (r == 0) {
                pe_table2_release(&out);
                continue;
            }
            EXPECT_EQ(r, 999) << op << " " << after;
            EXPECT_EQ(field(src, 9, &Ktdtset::clum), before) << op << " " << after;
            EXPECT_EQ(out.dtset, nullptr);
        }
    }
}

// The symbol lists follow: deleted entries leave (the rest move down,
// "" after them); inserted ones are "" at b, the last entries dropped.
TEST(T2OpsSymbols, DeleteAndInsert)
{
    auto make = [](std::vector<std::string> v) {
        char **l = (char **)calloc(v.size() + 1, sizeof(char *));
        for (size_t i = 0; i < v.size(); i++)
            l[i] = strdup(v[i].c_str());
        return l;
    };
    auto text = [](char **l, int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; i++)
            v.push_back(l[i]);
        return v;
    };
    char **l = make({"A", "B", "C", "D", "", ""});
    const char marks[4] = {0, 1, 0, 1};
    ASSERT_EQ(pe_table2_symbols_delete(l, 6, marks, 4), 0);
    EXPECT_EQ(text(l, 6), (std::vector<std::string>{"A", "C", "", "", "", ""}));
    ASSERT_EQ(pe_table2_symbols_insert(l, 6, 1, 2), 0);
    EXPECT_EQ(text(l, 6), (std::vector<std::string>{"A", "", "", "C", "", ""}));
    ASSERT_EQ(pe_table2_symbols_insert(l, 6, 4, 2), 0);
    EXPECT_EQ(text(l, 6), (std::vector<std::string>{"A", "", "", "C", "", ""}));
    for (int i = 0; i < 6; i++)
        free(l[i]);
    free(l);
}

// The insert count against the limit (and its bound while the limit is
// off) and against what a record can hold, in 64 bits.
TEST(T2OpsLimit, InsertCountChecks)
{
    int saved_max = table2_max;
    int l = tb_table2_lcnt_new, c = tb_table2_ccnt_new;
    Kttable2 saved = bf_table2;
    memset(&bf_table2, 0, sizeof bf_table2);
    tb_table2_lcnt_new = 3;
    tb_table2_ccnt_new = 60;
    table2_max = 50;
    struct Case {
        int max;
        long long count;
        int rows, want;
    } cases[] = {
        {50, 0, 1, 1},  {50, -2, 1, 1}, {50, 47, 1, 0}, {50, 48, 1, 2},
        {50, 1, 0, 2},  // 60 columns are past the limit already
        {999, 936, 0, 0}, {999, 940, 0, 2}, {-1, 5000, 1, 2}, {-1, 100, 1, 0},
        {-1, 0x7fffffffLL * 4, 1, 2},
    };
    for (const Case &k : cases) {
        table2_max = k.max;
        EXPECT_EQ(pe_table2_insert_check(k.count, k.rows), k.want)
            << k.max << " " << k.count << " " << k.rows;
    }
    table2_max = saved_max;
    bf_table2 = saved;
    tb_table2_lcnt_new = l;
    tb_table2_ccnt_new = c;
}

// ------------------------------------------------------------------
// The window's edit mode on the X server
// ------------------------------------------------------------------

class T2Edit : public t2::Rig {
protected:
    void edit_mode()
    {
        press_in(core_table2, pe_table2_area_button(T2B_EDIT));
        ASSERT_EQ(fl_table2_ketugou_on, 0);
        ASSERT_EQ(fl_table2_hensyu_on, 0);
        ASSERT_EQ(pe_table2_edit_button(0)->flg, 0) << "the edit buttons enabled";
    }
    void edit_press(int i) { press_in(core_table2, pe_table2_edit_button(i)); }
    // The middle of a column (row) of the title strip.
    static void strip_point(int which, int k, int *x, int *y)
    {
        const Kttable2 &s = which == 0 ? tb_table2_sub2_clum_title : tb_table2_sub2_line_title;
        int a = (which == 0 ? s.x : s.y) + s.wh;
        const int *l = which == 0 ? s.cwd : s.lhd;
        for (int i = 0; i < k; i++)
            a += l[i];
        a += l[k] / 2;
        int b = (which == 0 ? s.y : s.x) + s.wh + 8;
        *x = which == 0 ? a : b;
        *y = which == 0 ? b : a;
    }
    void strip_click(int which, int k)
    {
        int x, y;
        strip_point(which, k, &x, &y);
        click_in(core_table2_prev, x, y);
    }
    void strip_drag(int which, int k0, int k1)
    {
        int x0, y0, x1, y1;
        strip_point(which, k0, &x0, &y0);
        strip_point(which, k1, &x1, &y1);
        drag(x0, y0, x1, y1);
    }
    static std::vector<int> marks(int which)
    {
        const Kttable2 &s = which == 0 ? tb_table2_sub2_clum_title : tb_table2_sub2_line_title;
        std::vector<int> v;
        for (int k = 0; s.dtset[k].dmode != -1; k++)
            v.push_back(s.dtset[k].hmd == 0x10000 ? 1 : 0);
        return v;
    }
    // The cells whose selection box is entered, by cell number.
    static std::vector<int> boxed()
    {
        std::vector<int> v;
        for (int l = 0; l < tb_table2_lcnt_new; l++)
            for (int c = 0; c < tb_table2_ccnt_new; c++) {
                Ktboxc *b = pe_table2_select_box(l, c);
                if (b && b->hed.id)
                    v.push_back(l * tb_table2_ccnt_new + c);
            }
        return v;
    }
    // The dialog's count keyed: the pointer into the dialog, the field
    // cleared, the value and Return.
    void key_count(const std::string &v)
    {
        ASSERT_TRUE(core_table2_add_select) << "the dialog is open";
        Ktitext *f = (Ktitext *)pe_table2_add_count_field();
        int x, y;
        at_in(core_table2_add_select, f->x + 2, f->y + 2, &x, &y);
        kt::move_to(root->dis, x, y);
        settle();
        for (size_t i = 0; i < 4; i++) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
        keys(v);
    }
    unsigned long pixel_in(Ktcore *c, int ox, int oy)
    {
        XSync(root->dis, False);
        int rx = 0, ry = 0;
        TKorgtoreal(c, ox, oy, &rx, &ry);
        return kt::pixel(root->dis, c->kit, rx, ry);
    }
    unsigned long ppixel(int ox, int oy) { return pixel_in(core_table2_prev, ox, oy); }
};

// The round trip: a 2 x 2 join made in join mode; in edit mode two cells
// copied, a click inside the join selecting the whole join and the paste
// filling its four cells (each keeping its join flags); column 1 marked
// on the strip and deleted; row 0 (the fixed heading row) marked and 2
// rows inserted after it inheriting it; register writes what a table
// written from the rules holds.
TEST_F(T2Edit, SelectCopyPasteDeleteInsertRegister)
{
    T2Spec s;
    s.ctl = 1;
    std::string path = write_t2("T", s);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    open_window();
    EXPECT_EQ(pe_table2_edit_button(0)->flg, -1) << "disabled outside edit mode";
    drag_cells(1, 2, 2, 3);
    ASSERT_EQ(st(1, 2).seru_jyoutai, 2);
    edit_mode();

    // two cells of row 1 dragged and copied
    drag_cells(1, 0, 1, 1);
    EXPECT_EQ(boxed(), (std::vector<int>{4, 5}));
    ASSERT_TRUE(tb_table2_past.top);
    EXPECT_EQ(tb_table2_past.top->ct_clum, 2);
    EXPECT_EQ(tb_table2_past.top->ct_line, 1);
    edit_press(2);
    EXPECT_EQ(error_text(), "");
    ASSERT_EQ(tb_table2_copy_head.cnt, 2);
    const ST_TABLE2_COPY *second = (const ST_TABLE2_COPY *)tb_table2_copy_head.end->dat;
    EXPECT_EQ(second->x, 1);
    EXPECT_EQ(second->y, 0);
    EXPECT_EQ(second->cell.clum, 4 + 5);

    // a click on a covered cell selects the whole join
    click_cell(2, 3);
    EXPECT_EQ(boxed(), (std::vector<int>{6, 7, 10, 11}));
    edit_press(3);
    EXPECT_EQ(error_text(), "");
    EXPECT_TRUE(boxed().empty()) << "the paste ends the selection";
    for (int k : {6, 7, 10, 11}) {
        EXPECT_EQ(bf_table2.dtset[k].clum, 4 + 4) << k;
        EXPECT_EQ(bf_table2.dtset[k].idec, 4) << k;
        EXPECT_EQ(tb_table2_sub2_table.dtset[k].clum, 4 + 4) << k;
        EXPECT_EQ(bf_table2.dtset[k].rjoin, k == 6 ? 1 : 0) << k;
        EXPECT_EQ(bf_table2.dtset[k].djoin, k == 6 ? 1 : 0) << k;
    }
    EXPECT_EQ(st(1, 2).seru_jyoutai, 2) << "the join stays";

    // a press on a strip replaces the selection; column 1 goes
    strip_drag(1, 0, 1);
    EXPECT_EQ(marks(1), (std::vector<int>{1, 1, 0}));
    strip_click(0, 1);
    EXPECT_EQ(marks(0), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(marks(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(boxed(), (std::vector<int>{1, 5, 9}));
    edit_press(1);
    EXPECT_EQ(error_text(), "");
    ASSERT_EQ(tb_table2_ccnt_new, 3);
    EXPECT_EQ(text(T2_CCNT), "3");
    EXPECT_EQ(marks(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(st(1, 1).seru_jyoutai, 2) << "the join moved with its column";

    // row 0 marked, 2 rows after it inheriting it: fixed heading rows
    strip_click(1, 0);
    edit_press(0);
    ASSERT_TRUE(core_table2_add_select) << "the dialog opened";
    EXPECT_EQ(pe_table2_add_button(0)->flg, 1) << "前に追加 on the first time";
    EXPECT_EQ(pe_table2_add_button(2)->flg, 1) << "属性を継承する on the first time";
    EXPECT_STREQ(pe_table2_add_count_text(), "1");
    press_in(core_table2_add_select, pe_table2_add_button(1));
    EXPECT_EQ(pe_table2_add_button(0)->flg, 0) << "a radio pair";
    EXPECT_EQ(pe_table2_add_button(1)->flg, 1);
    key_count("2");
    press_in(core_table2_add_select, pe_table2_add_button(3));
    EXPECT_EQ(core_table2_add_select, nullptr);
    ASSERT_EQ(tb_table2_lcnt_new, 5);
    EXPECT_EQ(text(T2_LCNT), "5");
    EXPECT_EQ(bf_table2.ctl, 3) << "ctl + 2";
    EXPECT_EQ(tb_table2_sub2_table.ctl, 3);

    close_window();
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_EQ(r.lcnt, 5);
    EXPECT_EQ(r.ccnt, 3);
    EXPECT_EQ(r.table2.ctl, 3);
    EXPECT_EQ(r.table2.ltc, 0);
    // the table written from the rules: columns 0, 2, 3 of the old
    // table; rows 0, 0, 0, 1, 2; the pasted cells (old 6, 7, 10, 11 =
    // new (1, 1), (1, 2), (2, 1), (2, 2) of the old rows) hold old cell 4
    EXPECT_EQ(std::vector<int>(r.table2.cwd, r.table2.cwd + 4), (std::vector<int>{2, 2, 4, -1}));
    EXPECT_EQ(std::vector<int>(r.table2.lhd, r.table2.lhd + 6),
              (std::vector<int>{1, 1, 1, 2, 1, -1}));
    const int old_rows[5] = {0, 0, 0, 1, 2}, old_cols[3] = {0, 2, 3};
    for (int l = 0; l < 5; l++)
        for (int c = 0; c < 3; c++) {
            int k = old_rows[l] * 4 + old_cols[c];
            bool pasted = k == 6 || k == 7 || k == 10 || k == 11;
            const Ktdtset &d = r.table2.dtset[l * 3 + c];
            EXPECT_EQ(d.clum, pasted ? 8 : 4 + k) << l << "," << c;
            EXPECT_EQ(*d.data, 100 + (pasted ? 4 : k)) << l << "," << c;
            EXPECT_EQ(d.rjoin, l == 3 && c == 1 ? 1 : 0) << l << "," << c;
            EXPECT_EQ(d.djoin, l == 3 && c == 1 ? 1 : 0) << l << "," << c;
        }
    EXPECT_EQ(r.table2.dtset[15].dmode, -1);
    ASSERT_TRUE(r.csym && r.lsym);
    EXPECT_EQ(std::vector<std::string>(r.csym, r.csym + 3),
              (std::vector<std::string>{"C0", "C2", ""}));
    EXPECT_EQ(std::vector<std::string>(r.lsym, r.lsym + 5),
              (std::vector<std::string>{"", "", "", "R1", ""}));
}

// A 2 x 2 block copied and pasted over a 3 x 3 selection that holds a
// join: all nine cells take the block's first cell, each keeping its own
// join flags, so the join stays.
TEST_F(T2Edit, TwoByTwoCopyIntoThreeByThree)
{
    T2Spec s;
    s.rows = 4;
    s.heights = {1, 1, 1, 1};
    s.lsym = {"", "", "", ""};
    std::string path = write_t2("T", s);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    open_window();
    drag_cells(2, 2, 3, 3);     // a join inside the target
    ASSERT_EQ(st(2, 2).seru_jyoutai, 2);
    edit_mode();
    drag_cells(0, 0, 1, 1);
    edit_press(2);
    ASSERT_EQ(tb_table2_copy_head.cnt, 4);
    drag_cells(1, 1, 3, 3);
    ASSERT_EQ(boxed().size(), 9u);
    edit_press(3);
    EXPECT_EQ(error_text(), "");
    for (int l = 0; l < 4; l++)
        for (int c = 0; c < 4; c++) {
            int k = l * 4 + c;
            bool in = l >= 1 && c >= 1;
            for (const Kttable2 *t : {&bf_table2, &tb_table2_sub2_table}) {
                EXPECT_EQ(t->dtset[k].clum, in ? 4 : 4 + k) << l << "," << c;
                EXPECT_EQ(t->dtset[k].rjoin, k == 10 ? 1 : 0) << l << "," << c;
                EXPECT_EQ(t->dtset[k].djoin, k == 10 ? 1 : 0) << l << "," << c;
            }
        }
    EXPECT_EQ(st(2, 2).seru_jyoutai, 2) << "the join stays";
    EXPECT_EQ(st(3, 3).seru_jyoutai, 3);
}

// The refusals, one table: the text in the error panel, 31 and 32 to
// designmain, the tables and the record file as they were.
TEST_F(T2Edit, Refusals)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    std::string bytes = kt::read_file(path);
    open_window();
    edit_mode();
    auto table_now = [] {
        std::vector<int> v = {tb_table2_lcnt_new, tb_table2_ccnt_new};
        for (int k = 0; k < tb_table2_serusu_new; k++)
            v.push_back(bf_table2.dtset[k].clum);
        return v;
    };
    const std::vector<int> table0 = table_now();
    struct Case {
        const char *what;
        std::function<void()> select, act;
        const char *text;
    } cases[] = {
        {"paste with nothing copied", [&] { drag_cells(0, 0, 0, 1); }, [&] { edit_press(3); },
         kT2eNoCopied},
        // a mode change ends the selection
        {"copy with nothing selected",
         [&] {
             strip_click(0, 1);
             press_in(core_table2, pe_table2_area_button(T2B_ATTR));
             edit_mode();
         },
         [&] { edit_press(2); }, kT2eNoCopySel},
        {"paste with nothing selected",
         [&] {
             drag_cells(0, 0, 0, 0);
             edit_press(2);
             press_in(core_table2, pe_table2_area_button(T2B_JOIN));
             edit_mode();
         },
         [&] { edit_press(3); }, kT2eNoPasteSel},
        {"delete with nothing marked", [&] { drag_cells(0, 0, 1, 1); }, [&] { edit_press(1); },
         kT2eDelNone},
        {"delete of every row", [&] { strip_drag(1, 0, 2); }, [&] { edit_press(1); },
         kT2eDelAll},
        {"insert with two columns marked", [&] { strip_drag(0, 1, 2); },
         [&] { edit_press(0); }, kT2eAddOne},
        {"insert with a cell range", [&] { drag_cells(1, 1, 1, 1); }, [&] { edit_press(0); },
         kT2eAddOne},
    };
    for (const Case &k : cases) {
        k.select();
        size_t before = dm.got.size();
        k.act();
        EXPECT_TRUE(error_seen(before)) << k.what;
        EXPECT_EQ(error_text(), std::string(k.text)) << k.what;
        dismiss_error();
        settle();
        EXPECT_EQ(table_now(), table0) << k.what;
        EXPECT_EQ(core_table2_add_select, nullptr) << k.what;
    }

    // the dialog's count: 0 and one past the limit (3 rows + 48 > 50)
    // refused at Return and at 実行, the dialog staying open
    strip_click(1, 2);
    edit_press(0);
    ASSERT_TRUE(core_table2_add_select);
    struct Count {
        std::string value;
        const char *text;
    } counts[] = {{"0", kT2eAddMin}, {"48", kT2eAddMax}};
    for (const Count &k : counts) {
        size_t before = dm.got.size();
        key_count(k.value);
        EXPECT_TRUE(error_seen(before)) << k.value;
        EXPECT_EQ(error_text(), std::string(k.text)) << k.value;
        dismiss_error();
        settle();
        before = dm.got.size();
        press_in(core_table2_add_select, pe_table2_add_button(3));
        EXPECT_EQ(error_text(), std::string(k.text)) << k.value << " at 実行";
        dismiss_error();
        settle();
        EXPECT_TRUE(core_table2_add_select != nullptr) << k.value << ": the dialog stays";
        EXPECT_EQ(table_now(), table0) << k.value;
    }
    // 47 fits: 50 rows
    key_count("47");
    EXPECT_EQ(error_text(), "");
    press_in(core_table2_add_select, pe_table2_add_button(4));
    EXPECT_EQ(core_table2_add_select, nullptr) << "取消 closes it";
    EXPECT_EQ(table_now(), table0);
    close_window();
    clear();
    EXPECT_EQ(kt::read_file(path), bytes);
}

// Pixels: the heading sub-panel's areas; the cell frame round a clicked
// cell; the selection boxes; the strips' numbers in each cell, reversed
// while their column is marked.
TEST_F(T2Edit, FrameBoxesAndStripPixels)
{
    T2Spec s;
    s.mw = s.mh = 16;
    std::string path = write_t2("P", s);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("P");
    open_window();
    unsigned long black = colour("#000000000"), white = colour("#255255255");
    // the heading areas: shaded corners, the headings and the data area,
    // each part's name in black inside its own area
    press_in(core_table2, pe_table2_area_button(T2B_HEAD));
    Ktcore *hc = pe_table2_head_core();
    ASSERT_TRUE(hc);
    ASSERT_TRUE(kt::wait_viewable(root->dis, hc->kit));
    settle();
    struct Spot {
        int x, y;
        const char *colour;
    } spots[] = {{425, 85, "#168168168"}, {485, 115, "#168168168"}, {650, 65, "#224224224"},
                 {425, 170, "#224224224"}, {650, 115, "#224224224"}, {530, 170, "#224224224"},
                 {650, 170, "#255255255"}};
    for (const Spot &p : spots)
        EXPECT_TRUE(until([&] { return pixel_in(hc, p.x, p.y) == colour(p.colour); }))
            << p.x << "," << p.y;
    const int labels[5][2] = {{488, 68}, {428, 98}, {548, 98}, {488, 128}, {548, 128}};
    for (const auto &l : labels) {
        int inked = 0;
        for (int y = l[1]; y < l[1] + 14; y++)
            for (int x = l[0]; x < l[0] + 40; x++)
                inked += pixel_in(hc, x, y) == black;
        EXPECT_GT(inked, 10) << "a name at " << l[0] << "," << l[1];
    }
    press_in(hc, pe_table2_head_button(T2H_BACK));
    ASSERT_EQ(pe_table2_head_core(), nullptr);
    // the preview table is drawn: cell (1, 1) shows its datum 105
    pr_table2_seru_calc(1, 1);
    int bx = bf_table2_ato_x, by = bf_table2_ato_y + bf_table2_ato_h / 2;
    int datum = 0;
    for (int y = bf_table2_ato_y + 2; y < bf_table2_ato_y + bf_table2_ato_h - 2; y++)
        for (int x = bx + 2; x < bx + bf_table2_ato_w - 2; x++)
            datum += ppixel(x, y) == black;
    EXPECT_GT(datum, 10) << "the cell's datum in black";
    // the frame: the left edge of cell (1, 1) turns black when clicked
    EXPECT_EQ(ppixel(bx, by), white) << "the cell's background before";
    press_in(core_table2, pe_table2_area_button(T2B_ATTR));
    click_cell(1, 1);
    EXPECT_TRUE(until([&] { return ppixel(bx, by) == black; })) << "the frame's edge";
    EXPECT_EQ(ppixel(bx + 2, bf_table2_ato_y + bf_table2_ato_h - 3), white)
        << "the frame is an outline";

    // the strip: every column's cell holds its number in black ink, and
    // the numbers differ
    edit_mode();
    const Kttable2 &cs = tb_table2_sub2_clum_title;
    auto ink = [&](int k, unsigned long colour_of_ink) {
        int x0 = cs.x + cs.wh, y0 = cs.y + cs.wh + 1;
        for (int i = 0; i < k; i++)
            x0 += cs.cwd[i];
        std::vector<int> dots;
        for (int y = y0; y < y0 + 14; y++)
            for (int x = x0 + 1; x < x0 + cs.cwd[k] - 1; x++)
                dots.push_back(ppixel(x, y) == colour_of_ink);
        return dots;
    };
    auto count = [](const std::vector<int> &v) { return std::count(v.begin(), v.end(), 1); };
    std::vector<int> n0 = ink(0, black), n1 = ink(1, black);
    EXPECT_GT(count(n0), 4) << "0 is drawn";
    EXPECT_GT(count(n1), 2) << "1 is drawn";
    EXPECT_NE(n0, n1) << "different numbers";
    // column 2 marked: its cell reversed, mostly black; the boxes round
    // the column's cells
    int x, y, w, h;
    pr_table2_cell_point(&tb_table2_sub2_table, 2, 1, &x, &y, &w, &h);
    EXPECT_EQ(ppixel(x, y + h / 2), white) << "the cell's background before";
    strip_click(0, 2);
    std::vector<int> r2 = ink(2, black);
    EXPECT_GT(count(r2), (long)r2.size() / 2) << "reversed";
    EXPECT_EQ(boxed(), (std::vector<int>{2, 6, 10}));
    EXPECT_EQ(ppixel(x, y + h / 2), black) << "the box's left edge";
    // a cell press elsewhere clears the mark and the boxes
    click_cell(0, 0);
    EXPECT_EQ(boxed(), (std::vector<int>{0}));
    EXPECT_LT(count(ink(2, black)), (long)r2.size() / 2) << "no longer reversed";
}

// With the limit off, inserts grow the table past 50 rows: the strips
// and selection boxes are made again for the new counts, and a later
// delete brings the scrolled vertical bar back into range.
class T2EditOff : public T2Edit {
protected:
    void SetUp() override
    {
        env_ = new kt::EnvVar("BREVIX_TABLE2", "off");
        T2Edit::SetUp();
    }
    void TearDown() override
    {
        T2Edit::TearDown();
        delete env_;
    }
    kt::EnvVar *env_ = nullptr;
};

TEST_F(T2EditOff, InsertPastFiftyAndDeleteBack)
{
    std::string path = write_t2("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    select("T");
    ASSERT_LT(table2_max, 0);
    open_window();
    edit_mode();
    strip_click(1, 2);
    edit_press(0);
    ASSERT_TRUE(core_table2_add_select);
    key_count("60");
    press_in(core_table2_add_select, pe_table2_add_button(3));
    ASSERT_EQ(tb_table2_lcnt_new, 63);
    const Kttable2 &ls = tb_table2_sub2_line_title;
    EXPECT_EQ(ls.dtset[62].dmode, 0);
    EXPECT_EQ(*ls.dtset[62].data, 62);
    EXPECT_EQ(ls.dtset[63].dmode, -1);
    EXPECT_GE(tb_table2_symbol_cnt, 63);
    EXPECT_STREQ(pt_table2_line_symbol[1], "R1");
    // the last rows selected on the strip (the preview scrolled down)
    Ktsbar *bar = pe_table2_bar(0);
    bar->sub(core_table2, 100 - bar->bl, bar);
    settle();
    drag_cells(62, 0, 62, 3);
    EXPECT_EQ(boxed(), (std::vector<int>{248, 249, 250, 251}));
    // rows 3 to 62 marked in process (they do not fit the viewport) and
    // deleted: the bar comes back into range with the preview
    pr_table2_past_clear(nullptr);
    pr_table2_select_cell_disp(nullptr, &tb_table2_sub2_table, 0, 3, -1, 62);
    edit_press(1);
    EXPECT_EQ(error_text(), "");
    ASSERT_EQ(tb_table2_lcnt_new, 3);
    EXPECT_LE(bar->bp + bar->bl, 100);
    int w, h, x, y;
    pe_table2_preview_size(&w, &h, &x, &y);
    EXPECT_EQ(y, -(int)(((long long)bar->bp * h + 50) / 100)) << "the bar applied";
    close_window();
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE2 r = back(path);
    EXPECT_EQ(r.lcnt, 3);
    EXPECT_EQ(std::vector<int>(r.table2.lhd, r.table2.lhd + 4), (std::vector<int>{1, 2, 1, -1}));
}

}  // namespace
