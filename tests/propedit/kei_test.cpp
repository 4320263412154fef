// The ruled-line panel: the fixed spacing in its field, the variable
// spacings in the spacing list (edits go straight into the list), the
// spacings written after the record in modes 2 and 3, and the line
// count's limit of the variable-spacing modes.
#include "shapes_rig.h"

namespace {

using pt::str;
using sr::Shapes;

// Starts from the default record and overwrites the fields these tests compare. Below mode 2 the
// record carries delta as a plain number, 20 unless the caller gives another, and gaps may then be
// empty. The result is whatever pr_kei_write returns.
int write_kei(FILE *fp, const char *label, int mode, int lc, const std::vector<int> &gaps,
              long delta = 20)
{
    Ktkei k = tb_kei_def[0];
    k.mode = mode;
    k.func = 3;
    // The high half of ptn is the line width and the low half the line kind: this value shows as
    // width 1 in the panel, and width 3 with choice 4 reads back as (3 << 16) | 4.
    k.ptn = (1 << 16) | 1;
    k.x = 10;
    k.y = 20;
    k.len = 100;
    k.lc = lc;
    // From mode 2 up, delta holds the address of the spacings instead of a number, so the vector
    // must stay alive until the write is done and hold lc entries.
    k.delta = mode >= 2 ? (long)(uintptr_t)gaps.data() : delta;
    return pr_kei_write(fp, &k, str(label));
}

// The reverse of write_kei: delta is taken as an address and lc entries are copied out. It fits
// modes 2 and 3 only, since in modes 0 and 1 delta is a number that must not be followed. A zero
// delta gives an empty vector.
std::vector<int> kei_gaps(const ST_FIL_KEI &r)
{
    std::vector<int> v;
    const int *d = (const int *)(uintptr_t)r.kei.delta;
    for (int i = 0; d && i < r.kei.lc; i++)
        v.push_back(d[i]);
    return v;
}

class Kei : public Shapes {
public:
    PE_LIST *klist() { return &tb_kei_list; }
    // The row counts from the top of the visible part, not from the first entry: with the list
    // scrolled to first 4, row 14 edits entry 18.
    void click_gap_row(int row)
    {
        Ktidata *f = &klist()->field[row][0];
        click(f->x + f->w - 6, f->y + 8);
    }
    bool gap_keys(int row) { return klist()->field[row][0].flg == 1; }
};

TEST_F(Kei, FixedSpacingRoundTrip)
{
    std::string path = load("K", [](FILE *fp) { return write_kei(fp, "K", 0, 3, {}); });
    ASSERT_EQ(fl_edit_mode, KOKEI);
    EXPECT_STREQ(button(K_GAP)->sym, kKeiGap);
    EXPECT_EQ(text(K_GAP), "20");
    EXPECT_EQ(text(K_WIDTH), "1");
    choose(K_MODE, 1);            // 縦線
    choose(K_FUNC, 1, true);      // ａｎｄ
    type_into(K_X, "-5");
    type_into(K_Y, "6");
    type_into(K_LEN, "70");
    type_into(K_GAP, "33");
    type_into(K_COUNT, "4");
    choose(K_KIND, 4);            // 二点破線
    type_into(K_WIDTH, "3");
    type_into(K_LABEL, "K2");
    // The messages so far are dropped here, so the single change report expected below can only
    // come from this register.
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_KEI>(path, pr_kei_read);
    EXPECT_STREQ(r.hed.label, "K2");
    EXPECT_EQ(r.kei.mode, 1);
    EXPECT_EQ(r.kei.func, 1);
    EXPECT_EQ(r.kei.x, -5);
    EXPECT_EQ(r.kei.y, 6);
    EXPECT_EQ(r.kei.len, 70);
    EXPECT_EQ(r.kei.delta, 33);
    EXPECT_EQ(r.kei.lc, 4);
    EXPECT_EQ(r.kei.ptn, (3 << 16) | 4);
}

// The position text and the sample's dimension figure (spacing between
// the two lines, length below them) stay as drawn whatever the mode and
// line kind chosen; the sample stays a pair of horizontal lines.
TEST_F(Kei, SampleCarriesItsPositionTextAndDimensionFigure)
{
    load("K", [](FILE *fp) { return write_kei(fp, "K", 0, 3, {}); });
    ASSERT_EQ(fl_edit_mode, KOKEI);
    unsigned long black = colour("#000000000");
    auto blacks = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                n += pixel(x + i, y + j) == black;
        return n;
    };
    auto figure = [&] {
        EXPECT_GT(blacks(200, 102, 14, 14), 3) << "（";
        EXPECT_GT(blacks(242, 102, 14, 14), 1) << "、";
        EXPECT_GT(blacks(284, 102, 14, 14), 3) << "）";
        for (int y : {122, 128, 150, 158})
            EXPECT_EQ(pixel(305, y), black) << "the spacing at y " << y;
        EXPECT_EQ(pixel(302, 126), black) << "its upper arrowhead";
        EXPECT_EQ(pixel(308, 154), black) << "its lower arrowhead";
        for (int x : {200, 250, 286, 324, 400})
            EXPECT_EQ(pixel(x, 176), black) << "the length at x " << x;
        EXPECT_EQ(pixel(200, 172), black) << "its left tick";
        EXPECT_EQ(pixel(410, 180), black) << "its right tick";
        EXPECT_GT(blacks(200, 160, 211, 1), 60) << "the sample's second line";
        EXPECT_EQ(blacks(240, 125, 1, 20), 0) << "no vertical line between them";
    };
    {
        SCOPED_TRACE("shown");
        figure();
    }
    choose(K_MODE, 1);  // 縦線
    choose(K_KIND, 4);  // 二点破線
    {
        SCOPED_TRACE("after the mode and kind");
        // The chosen kind reaches the sample but the chosen mode does not, which is why the figure
        // can stay horizontal after 縦線.
        EXPECT_EQ(tb_kei_sample.mode, 0);
        EXPECT_EQ(tb_kei_sample.ptn, 4);
        figure();
    }
}

TEST_F(Kei, SpacingListOfAStoredVariableLine)
{
    // Twenty lines have nineteen spacings between them, so the list shows 19 rows although 20
    // values are stored. The twentieth, gaps[19] = 20, is out of reach of the list at this count.
    std::vector<int> gaps;
    for (int i = 0; i < 20; i++)
        gaps.push_back(i + 1);
    std::string path = load("KV", [&](FILE *fp) { return write_kei(fp, "KV", 3, 20, gaps); });
    EXPECT_STREQ(button(K_GAP)->sym, kKeiGapList);
    EXPECT_EQ(text(K_GAP), "XXXX");
    // a click on the spacing field opens the list: 19 rows, no error
    Ktitext *gap = &built()->fields[K_GAP];
    click(gap->x + 8, gap->y + 8);
    ASSERT_EQ(pe_kei_list_open, 1);
    EXPECT_FALSE(error_shown());
    EXPECT_EQ(klist()->count, 19);
    EXPECT_EQ(klist()->sbar.bl, 78) << "100 / (19 / 15)";
    EXPECT_EQ(fl_change, 1);
    click_gap_row(0);
    retype("7");
    EXPECT_TRUE(gap_keys(1)) << "Return goes on to the next row";
    retype("8");
    // Scrolling to 100 percent must stop where the 15 visible rows end on the last entry, so first
    // is 4 and not 19.
    klist()->sbar.sub(core, 100, &klist()->sbar);
    EXPECT_EQ(klist()->first, 4) << "at most 19 - 15";
    click_gap_row(14);            // entry 18, the last shown
    retype("99");
    pr_kei_list_confirm();
    EXPECT_EQ(pe_kei_list_open, 0);
    EXPECT_EQ(fl_change, 0);
    // two lines more: their spacings copy the last one
    type_into(K_COUNT, "22");
    press(K_GAP);
    ASSERT_EQ(pe_kei_list_open, 1);
    EXPECT_EQ(klist()->count, 21);
    // The added spacings copy the last stored value, gaps[19] = 20, and not the 99 typed into
    // entry 18, the last one the list showed before.
    EXPECT_STREQ(bf_kei_lkankaku[20], "20");
    pr_kei_list_confirm();
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_KEI>(path, pr_kei_read);
    EXPECT_EQ(r.kei.mode, 3);
    std::vector<int> want = gaps;
    want[0] = 7;
    want[1] = 8;
    want[18] = 99;
    want.push_back(20);
    want.push_back(20);
    EXPECT_EQ(kei_gaps(r), want);
}

// Switched to fixed spacing, a variable line keeps its first spacing.
TEST_F(Kei, VariableLineSwitchedToFixedKeepsItsFirstSpacing)
{
    std::string path = load("KS", [](FILE *fp) { return write_kei(fp, "KS", 2, 3, {9, 8, 7}); });
    choose(K_MODE, 0);
    EXPECT_STREQ(button(K_GAP)->sym, kKeiGap);
    // In mode 2 delta was an address; the switch has to replace it with the first value of the
    // list, here 9, or the field would show and register a pointer.
    EXPECT_EQ(text(K_GAP), "9");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_KEI>(path, pr_kei_read);
    EXPECT_EQ(r.kei.mode, 0);
    EXPECT_EQ(r.kei.delta, 9);
}

TEST_F(Kei, Refusals)
{
    auto variable = [](Kei *t) {
        return t->load("KR", [](FILE *fp) { return write_kei(fp, "KR", 2, 3, {5, 6, 7}); });
    };
    struct Case {
        const char *what;
        std::function<void(Kei *)> act;
        const char *text;
        bool in_list;
    } cases[] = {
        {"spacing 1a", [](Kei *t) {
             t->press(K_GAP);
             t->click_gap_row(1);
             t->retype("1a");
         }, bf_error_msg1, true},
        {"2002 lines at the field", [](Kei *t) { t->type_into(K_COUNT, "2002"); }, kMsgKeiCount,
         false},
        {"2002 lines at the spacing list", [](Kei *t) {
             // Here the text is put in without the field's own check, so the refusal has to come
             // from the step that follows, opening the list or registering.
             t->set(K_COUNT, "2002");
             t->press(K_GAP);
         }, kMsgKeiCount, false},
        {"2002 lines at register", [](Kei *t) {
             t->set(K_COUNT, "2002");
             t->do_register();
         }, kMsgKeiCount, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A case leaves the keys with the field it was refused at; they are taken away before the
        // next record is loaded.
        pr_keyin_off();
        std::string path = variable(this);
        std::string before = kt::read_file(path);
        // Remembering how many messages have arrived lets error_seen look at those of this case
        // alone.
        size_t seen = dm.got.size();
        c.act(this);
        EXPECT_EQ(error_text(), c.text);
        EXPECT_TRUE(error_seen(seen));
        if (c.in_list) {
            EXPECT_TRUE(gap_keys(1)) << "the row keeps the keys";
        } else {
            EXPECT_EQ(pt_keyin, field(K_COUNT));
            EXPECT_EQ(pe_kei_list_open, 0);
        }
        dismiss_error();
        settle();
        if (pe_kei_list_open) {
            pr_kei_list_confirm();
            EXPECT_EQ(error_text(), c.text) << "確定 checks the row too";
            dismiss_error();
            EXPECT_EQ(pe_kei_list_open, 1);
            // The bad row is put right behind the field's back, with the stored value 6, so that
            // the second confirm can close the list for the next case.
            strcpy(bf_kei_lkankaku[1], "6");
            pr_kei_list_confirm();
        } else {
            clear();
            // The refused 2002 is still in the field, so registering must fail again and report no
            // change.
            do_register();
            EXPECT_EQ(error_text(), c.text);
            dismiss_error();
            EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        }
        EXPECT_EQ(kt::read_file(path), before);
    }
}

// A stored mode-2 line of 3000 lines loads 2000 spacings and is refused
// until lowered; at 2001 lines the last spacing repeats the list's last.
TEST_F(Kei, StoredLineOfThreeThousandLines)
{
    std::vector<int> gaps;
    for (int i = 0; i < 3000; i++)
        gaps.push_back(i + 1);
    std::string path = load("K3", [&](FILE *fp) { return write_kei(fp, "K3", 2, 3000, gaps); });
    EXPECT_EQ(text(K_COUNT), "3000");
    EXPECT_EQ(tb_kei_have, 2000);
    clear();
    do_register();
    EXPECT_EQ(error_text(), kMsgKeiCount);
    dismiss_error();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    set(K_COUNT, "2001");
    // 2001 lines is the highest count accepted, having 2000 spacings between them. The record
    // still stores 2001 values, so entry 2000 repeats entry 1999.
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_KEI>(path, pr_kei_read);
    auto got = kei_gaps(r);
    ASSERT_EQ(got.size(), 2001u);
    EXPECT_EQ(got[1999], 2000);
    EXPECT_EQ(got[2000], 2000);
}

TEST_F(Kei, DefaultEditingRefusesModePositionLengthAndCount)
{
    load("KD", [](FILE *fp) { return write_kei(fp, "KD", 0, 3, {}); });
    // The flag is set directly instead of by a message, and as a global it has to be put back to 0
    // at the end.
    fl_default = 1;
    for (int row : {K_MODE, K_X, K_Y, K_LEN, K_COUNT}) {
        SCOPED_TRACE(row);
        press(row);
        EXPECT_EQ(error_text(), kMsgDefault);
        dismiss_error();
        settle();
    }
    // Spacing and width stay editable in default editing: a press gives the field the keys without
    // an error.
    for (int row : {K_GAP, K_WIDTH}) {
        SCOPED_TRACE(row);
        press(row);
        EXPECT_FALSE(error_shown());
        EXPECT_EQ(pt_keyin, field(row));
        pr_keyin_off();
    }
    fl_default = 0;
}


}  // namespace
