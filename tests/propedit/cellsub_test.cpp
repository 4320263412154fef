// The second-form table's cell sub-panels on the private X server: the
// rule and decoration sub-panel, the display-content sub-panel with its
// data types, limits and value fields, and the next-cell sub-panel,
// driven with XTest over cells set up in the working table; "戻る" into
// the working cell, the one-cell commit, register and the record read
// back; the refusals, the cell click refilling an open sub-panel, and the
// decisions on text sizes, the formula's length and the display size.
#include "t2rig.h"
#include "dtexts.h"
#include "t2subtexts.h"
#include "t2texts.h"
#include "table.h"
#include "texts.h"

#include <functional>

namespace {

using pt::str;

const std::string kMin0 = kErr0004;                 // "０以上の値を入力してください。"
enum { RULE = 2, CONTENT = 3, NEXT = 4 };
enum { V_UPPER, V_LOWER, V_CONTENT, V_CHECK };
enum { M_VRULE, M_HRULE, M_LINE, M_FONT, M_INS, M_NEXT };

class CellSub : public t2::Rig {
protected:
    void TearDown() override
    {
        unsetenv("BUTNCELL");
        t2::Rig::TearDown();
    }
    // The table "T" (3 x 4) selected, its working cells changed by fn
    // (data given with set_data).
    std::string load_t2(const std::function<void(int k, Ktdtset &c)> &fn = nullptr)
    {
        path_ = write_t2("T");
        send(ce, BM_RECORD, pt::text_payload(path_));
        select("T");
        EXPECT_EQ(fl_edit_mode, KOTABLE2);
        for (int k = 0; fn && k < 12; k++)
            fn(k, bf_table2.dtset[k]);
        return path_;
    }
    // A cell's data replaced by n bytes of a buffer of at least size bytes.
    static void set_data(Ktdtset &c, const void *bytes, size_t n, size_t size = 0)
    {
        pr_free((char *)c.data, str("t"));
        char *p = nullptr;
        size_t s = size > n ? size : n;
        ASSERT_EQ(pr_malloc(&p, (int)s, str("t")), 0);
        memset(p, 0, s);
        memcpy(p, bytes, n);
        c.data = (int *)p;
    }
    static void set_text(Ktdtset &c, const std::string &t)
    {
        set_data(c, t.c_str(), t.size() + 1, ((size_t)c.clum * (size_t)c.line + 1) * 2);
    }
    void open_at(int line, int clum)
    {
        if (!fl_table2)
            open_window();
        if (!fl_table2_hensyu_on)
            press_in(core_table2, pe_table2_area_button(T2B_ATTR));
        click_cell(line, clum);
        ASSERT_EQ(bf_table2_seru_line, line);
        ASSERT_EQ(bf_table2_seru_clum, clum);
    }
    void open_sub(int sub)
    {
        int pos = sub == RULE ? T2B_RULE : sub == CONTENT ? T2B_CONTENT : T2B_NEXT;
        press_in(core_table2, pe_table2_area_button(pos));
        ASSERT_EQ(fl_set_type_new, sub);
        ASSERT_TRUE(pe_t2sub_core());
        ASSERT_TRUE(kt::wait_viewable(root->dis, pe_t2sub_core()->kit));
        settle();
    }
    void press_sub(Ktbutn *b)
    {
        ASSERT_TRUE(b && b->hed.id) << "the button is on the sub-panel";
        press_in(pe_t2sub_core(), b);
    }
    void sub_back(int sub) { press_sub(pe_t2sub_button(sub, sub == CONTENT ? 12 : 6)); }
    void cancel(int sub) { press_sub(pe_t2sub_button(sub, sub == CONTENT ? 11 : 5)); }
    void erase(size_t n)
    {
        for (size_t i = 0; i < n; i++) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
    }
    // A key-in field of a sub-panel keyed through its button.
    void key_sub(int sub, int id, const std::string &value)
    {
        press_sub(pe_t2sub_button(sub, id));
        erase(strlen(pe_t2sub_text(sub, id)));
        keys(value);
    }
    // A value field keyed through its button (id 4, 5, 9, 10); one that
    // has the keys already (after a refusal) is keyed as it is.
    void key_value(int id, const std::string &value, size_t old = 16)
    {
        Ktdata3 *f = pe_t2sub_value(id == 4 ? V_UPPER : id == 5 ? V_LOWER : id == 9 ? V_CONTENT
                                                                                     : V_CHECK);
        if (f->flg != 1) {
            press_sub(pe_t2sub_button(CONTENT, id));
        } else {
            int x, y;
            at_in(pe_t2sub_core(), f->x + 2, f->y + 2, &x, &y);
            kt::move_to(root->dis, x, y);
            settle();
        }
        erase(old);
        keys(value);
    }
    void choose_sub(int m, int item) { choose_in(pe_t2sub_choice(m), item, pe_t2sub_core()); }
    static std::string shown(int m) { return pe_t2sub_choice(m)->display->text; }
    void commit() { press_in(core_table2, pe_table2_area_button(T2B_COMMIT)); }
    ST_FIL_TABLE2 registered()
    {
        close_window();
        ce.got.clear();
        do_register();
        EXPECT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        return t2::Rig::back(path_);
    }
    static std::vector<int> lit_types()
    {
        std::vector<int> ids;
        for (int id = 10; id <= 24; id++) {
            Ktbutn *b = pe_t2sub_toggle(id);
            if (b->hed.id && b->flg == 1)
                ids.push_back(id);
        }
        return ids;
    }
    static int limit_mark()
    {
        return (pe_t2sub_toggle(25)->flg == 1 ? 1 : 0) | (pe_t2sub_toggle(26)->flg == 1 ? 2 : 0) |
               (pe_t2sub_toggle(27)->flg == 1 ? 4 : 0);
    }
    std::string path_;
};

// Rules and decoration: a cell's vp 2 x 65536 + 1 shows "破線" and 2;
// "一点破線" gives 2 x 65536 + 3 (the main panel's vertical sample takes
// the pattern, the line type changes no sample); horizontal rule, line
// and decoration set, the decoration pressed again staying on; "戻る",
// the one-cell commit and register write them; the other cells keep
// theirs.
TEST_F(CellSub, RulesAndDecorationRoundTrip)
{
    load_t2([](int k, Ktdtset &c) {
        if (k == 5) {
            c.vp = 2 * 65536 + 1;
            c.hp = 1 * 65536 + 0;
            c.sp = 3 * 65536 + 2;
            c.hmd = 0x30002;
        }
    });
    open_at(1, 1);
    open_sub(RULE);
    EXPECT_EQ(std::string(pe_t2sub_text(RULE, 2)), "2");
    EXPECT_EQ(std::string(pe_t2sub_text(RULE, 3)), "1");
    EXPECT_EQ(std::string(pe_t2sub_text(RULE, 17)), "3");
    EXPECT_EQ(shown(M_VRULE), kdDashed);
    EXPECT_EQ(shown(M_HRULE), kdSolid);
    EXPECT_EQ(shown(M_LINE), kdDotted);
    EXPECT_EQ(pe_t2sub_deco(0x30002)->flg, 1);
    EXPECT_EQ(pe_t2sub_deco(0)->flg, 0);

    int hsample = pe_table2_rule_sample(1)->ptn;
    choose_sub(M_VRULE, 3);
    EXPECT_EQ(shown(M_VRULE), kdDashDot);
    EXPECT_EQ(pe_table2_rule_sample(0)->ptn & 0xffff, 3);
    EXPECT_EQ(pe_table2_rule_sample(1)->ptn, hsample) << "the horizontal samples keep theirs";
    choose_sub(M_HRULE, 4);
    for (int k = 1; k <= 3; k++)
        EXPECT_EQ(pe_table2_rule_sample(k)->ptn & 0xffff, 4) << k;
    choose_sub(M_LINE, 5);
    EXPECT_EQ(shown(M_LINE), kdClear);
    EXPECT_EQ(pe_table2_rule_sample(0)->ptn & 0xffff, 3) << "the line type sets no sample";
    EXPECT_EQ(pe_table2_rule_sample(2)->ptn & 0xffff, 4);
    key_sub(RULE, 3, "4");
    key_sub(RULE, 17, "5");
    EXPECT_EQ(error_text(), "");
    press_sub(pe_t2sub_deco(0x40002));
    EXPECT_EQ(pe_t2sub_deco(0x40002)->flg, 1);
    EXPECT_EQ(pe_t2sub_deco(0x30002)->flg, 0);
    press_sub(pe_t2sub_deco(0x40002));
    EXPECT_EQ(pe_t2sub_deco(0x40002)->flg, 1) << "pressed again it stays on";
    int lit = 0;
    for (int v : {0, 0x10000, 0x20000, 0x30000, 0x30001, 0x30002, 0x30003, 0x30004, 0x30005,
                  0x30006, 0x40000, 0x40001, 0x40002})
        lit += pe_t2sub_deco(v)->flg == 1;
    EXPECT_EQ(lit, 1) << "one decoration on";

    sub_back(RULE);
    EXPECT_EQ(pe_t2sub_core(), nullptr);
    EXPECT_EQ(fl_set_type_new, 1);
    EXPECT_EQ(tmp_dtset.vp, 2 * 65536 + 3);
    EXPECT_EQ(tmp_dtset.hp, 4 * 65536 + 4);
    EXPECT_EQ(tmp_dtset.sp, 5 * 65536 + 5);
    EXPECT_EQ(tmp_dtset.hmd, 0x40002);
    EXPECT_EQ(bf_table2.dtset[5].vp, 2 * 65536 + 1) << "the cell waits for the commit";
    commit();
    ST_FIL_TABLE2 r = registered();
    const Ktdtset &d = r.table2.dtset[5];
    EXPECT_EQ(d.vp, 2 * 65536 + 3);
    EXPECT_EQ(d.hp, 4 * 65536 + 4);
    EXPECT_EQ(d.sp, 5 * 65536 + 5);
    EXPECT_EQ(d.hmd, 0x40002);
    EXPECT_EQ(r.table2.dtset[6].vp, 0);
    EXPECT_EQ(r.table2.dtset[6].hmd, 0);
}

// The rule sub-panel's edges: "戻る" with no menu used keeps the types,
// widths and decoration; the raised-button decoration without BUTNCELL
// lights nothing and is kept, with BUTNCELL "on" it lights; a width of
// -1 is refused at its entry and again at "戻る", which then changes
// nothing and keeps the sub-panel; "取消" brings back the cell's types.
TEST_F(CellSub, RulesKeepAndRefuse)
{
    load_t2([](int k, Ktdtset &c) {
        c.vp = (k + 1) * 65536 + 1;
        c.hp = 2 * 65536 + 4;
        c.sp = 65536 + 3;
        c.hmd = k == 0 ? 0x50000 : 0x50001;
    });
    open_at(0, 0);
    open_sub(RULE);
    EXPECT_FALSE(pe_t2sub_deco(0x50000)->hed.id) << "no up/down buttons without BUTNCELL";
    for (int v : {0, 0x10000, 0x30000, 0x40002})
        EXPECT_EQ(pe_t2sub_deco(v)->flg, 0) << v;
    sub_back(RULE);
    EXPECT_EQ(tmp_dtset.vp, 65536 + 1);
    EXPECT_EQ(tmp_dtset.hp, 2 * 65536 + 4);
    EXPECT_EQ(tmp_dtset.sp, 65536 + 3);
    EXPECT_EQ(tmp_dtset.hmd, 0x50000) << "kept without a button";

    // refusals
    open_sub(RULE);
    for (int id : {2, 3, 17}) {
        size_t before = dm.got.size();
        key_sub(RULE, id, "-1");
        EXPECT_TRUE(error_seen(before)) << id;
        EXPECT_EQ(error_text(), kMin0) << id;
        ASSERT_TRUE(pe_table2_keyin_now()) << "the keys stay in the field";
        EXPECT_EQ((int)((Ktitext *)pe_table2_keyin_now())->id, id);
        dismiss_error();
        settle();
        before = dm.got.size();
        sub_back(RULE);
        EXPECT_TRUE(error_seen(before)) << "戻る refuses it again";
        EXPECT_EQ(error_text(), kMin0);
        dismiss_error();
        settle();
        EXPECT_TRUE(pe_t2sub_core()) << "the sub-panel stays";
        EXPECT_EQ(tmp_dtset.vp, 65536 + 1);
        snprintf(pe_t2sub_text(RULE, id), 128, "1");
    }
    choose_sub(M_VRULE, 0);
    cancel(RULE);
    EXPECT_EQ(shown(M_VRULE), kdDashed) << "取消 shows the cell's type";
    EXPECT_EQ(std::string(pe_t2sub_text(RULE, 2)), "1");
    sub_back(RULE);
    EXPECT_EQ(tmp_dtset.vp, 65536 + 1);

    // with BUTNCELL on (read when the window opens)
    close_window();
    setenv("BUTNCELL", "on", 1);
    open_at(0, 1);
    open_sub(RULE);
    ASSERT_TRUE(pe_t2sub_deco(0x50001)->hed.id);
    EXPECT_EQ(pe_t2sub_deco(0x50001)->flg, 1);
    press_sub(pe_t2sub_deco(0x50000));
    sub_back(RULE);
    EXPECT_EQ(tmp_dtset.hmd, 0x50000);
}

// The display-content sub-panel shows a cell by its type: the format and
// storage buttons lit, the limit fields typed and holding the bounds, the
// value field sized from the display (a 3 x 40 text cell: 120 columns,
// a 242-byte edit buffer showing at most 241 bytes of a longer text, no
// storage group).
TEST_F(CellSub, ContentShowsTheCellByItsType)
{
    std::string long_text(300, 'x');
    load_t2([&](int k, Ktdtset &c) {
        c.dmode = 0;
        c.idec = 0;
        if (k == 0) {
            c.type = 10;
            short v = 0x1f;
            set_data(c, &v, sizeof v);
            c.limit = 3;
            c.max = 100;
            c.min = -5;
        } else if (k == 1) {
            c.type = 4;
            float v = 1.5f;
            set_data(c, &v, sizeof v);
            c.limit = 1;
            c.max = 2.25;
        } else if (k == 2) {
            c.type = 8;
            c.line = 3;
            c.clum = 40;
            c.idec = 0;
            set_data(c, long_text.c_str(), long_text.size() + 1);
        } else if (k == 3) {
            c.type = 18;
            unsigned short v = 65000;
            set_data(c, &v, sizeof v);
            c.limit = 2;
            c.min = 7;
        }
    });
    struct Row {
        int line, clum;
        std::vector<int> lit;
        int limit_type, mark;
        int columns;
    } rows[] = {
        {0, 0, {11, 21}, 10, 3, 4},
        {0, 1, {14, 23}, 13, 1, 5},
        {0, 2, {18}, 0, 4, 120},
        {0, 3, {10, 22}, 18, 2, 7},
    };
    for (const Row &w : rows) {
        open_at(w.line, w.clum);
        open_sub(CONTENT);
        EXPECT_EQ(lit_types(), w.lit) << w.clum;
        EXPECT_EQ(pe_t2sub_value(V_UPPER)->type, w.limit_type) << w.clum;
        EXPECT_EQ(pe_t2sub_value(V_LOWER)->type, w.limit_type) << w.clum;
        EXPECT_EQ(limit_mark(), w.mark) << w.clum;
        Ktdata3 *cf = pe_t2sub_value(V_CONTENT);
        EXPECT_EQ(cf->c, w.columns) << w.clum;
        ASSERT_TRUE(cf->inf) << "the content field is on the sub-panel";
        if (w.clum == 0) {
            EXPECT_EQ(*(short *)cf->data, 0x1f);
            EXPECT_EQ(*(short *)pe_t2sub_value(V_UPPER)->data, 100);
            EXPECT_EQ(*(short *)pe_t2sub_value(V_LOWER)->data, -5);
            EXPECT_EQ(cf->max, 100);
            EXPECT_EQ(cf->min, -5);
        } else if (w.clum == 1) {
            EXPECT_EQ(*(double *)pe_t2sub_value(V_UPPER)->data, 2.25);
            EXPECT_EQ(*(float *)cf->data, 1.5f);
        } else if (w.clum == 2) {
            EXPECT_EQ(cf->inf->textsize, 242);
            EXPECT_LE(strlen(cf->inf->text), 241u) << "the field shows what it holds";
            EXPECT_FALSE(pe_t2sub_toggle(19)->hed.id);
            EXPECT_FALSE(pe_t2sub_toggle(23)->hed.id);
        } else {
            EXPECT_EQ(*(unsigned short *)cf->data, 65000);
            EXPECT_EQ(*(unsigned short *)pe_t2sub_value(V_LOWER)->data, 7);
        }
        sub_back(CONTENT);
        EXPECT_EQ(pe_t2sub_core(), nullptr);
    }
}

// The data-type buttons retype the value fields: "１６進" then
// "unsigned short" gives 19 with 2-byte fields, "指数表示" then "double"
// 13, with "float" 4 and limit fields of 13; "テキスト" on a display of
// 2 rows x 10 columns a 20-column field (a 42-byte buffer) and integer
// limits.  A type press sets the limits to "無効"; an active button
// pressed again stays on.
TEST_F(CellSub, TypeButtonsRetypeTheValueFields)
{
    load_t2([](int k, Ktdtset &c) {
        c.dmode = 0;
        c.idec = 0;
        c.limit = 3;
        c.max = 9;
        (void)k;
    });
    open_at(1, 2);
    key_area(T2B_LINES, "2");
    key_area(T2B_DIGITS, "10");
    open_sub(CONTENT);
    EXPECT_EQ(limit_mark(), 3);
    struct Step {
        std::vector<int> press;
        int type, limit_type;
        std::vector<int> lit;
    } steps[] = {
        {{11, 22}, 19, 19, {11, 22}},
        {{14, 24}, 13, 13, {14, 24}},
        {{13, 14}, 4, 13, {14, 23}},
        {{18}, 8, 0, {18}},
        {{10}, 0, 0, {10, 19}},
        {{10, 21, 21}, 9, 9, {10, 21}},
    };
    for (const Step &s : steps) {
        for (int id : s.press)
            press_sub(pe_t2sub_toggle(id));
        EXPECT_EQ(fl_data_type, s.type);
        EXPECT_EQ(pe_t2sub_value(V_CONTENT)->type, s.type);
        EXPECT_EQ(pe_t2sub_value(V_UPPER)->type, s.limit_type);
        EXPECT_EQ(lit_types(), s.lit) << s.type;
        EXPECT_EQ(limit_mark(), 4) << "無効 after a type press";
        EXPECT_EQ(fl_limit_check, 0);
        ASSERT_TRUE(pe_t2sub_value(V_CONTENT)->inf) << "the field entered again";
    }
    press_sub(pe_t2sub_toggle(18));
    Ktdata3 *cf = pe_t2sub_value(V_CONTENT);
    EXPECT_EQ(cf->c, 20);
    EXPECT_EQ(cf->inf->textsize, 42);
    EXPECT_EQ(pe_t2sub_value(V_UPPER)->c, 11) << "limit fields at most 11 columns";
    sub_back(CONTENT);
    EXPECT_EQ(tmp_dtset.type, 8);
    EXPECT_EQ(tmp_dtset.limit, 0);
}

// Every control of the display-content sub-panel into the record: font,
// insert mode, decimals, cursor, both limits with their values, and the
// content of an int, a short, a double and a text cell at their type's
// width; the allowed characters of an input cell and the formula of a
// spreadsheet cell (its label reads "表計算式").
TEST_F(CellSub, ContentRoundTrip)
{
    load_t2([](int k, Ktdtset &c) {
        c.dmode = k < 4 ? 0 : k == 4 ? 1 : 256;
        c.idec = 0;
        if (k == 1)
            c.type = 9;
        if (k == 2)
            c.type = 12;
        if (k == 3) {
            c.type = 8;
            c.clum = 10;
        }
        if (k == 1 || k == 2 || k == 3) {
            long long zero = 0;
            set_data(c, &zero, sizeof zero, (size_t)(c.clum + 1) * 2);
        }
    });
    // cell (0, 0): an int with everything set
    open_at(0, 0);
    open_sub(CONTENT);
    choose_sub(M_FONT, 1);
    EXPECT_EQ(bf_table2_font, 2);
    choose_sub(M_INS, 1);
    EXPECT_EQ(bf_table2_sounyu, 1);
    key_sub(CONTENT, 6, "1");
    key_sub(CONTENT, 7, "3");
    press_sub(pe_t2sub_toggle(25));
    press_sub(pe_t2sub_toggle(26));
    EXPECT_EQ(limit_mark(), 3);
    key_value(4, "50");
    key_value(5, "10");
    EXPECT_EQ(pe_t2sub_value(V_CONTENT)->max, 50);
    EXPECT_EQ(pe_t2sub_value(V_CONTENT)->min, 10);
    key_value(9, "42");
    EXPECT_EQ(error_text(), "");
    sub_back(CONTENT);
    EXPECT_EQ(*tmp_dtset.data, 42);
    commit();
    // the short, the double and the text
    struct Value {
        int clum;
        std::string keyed;
    } values[] = {{1, "-7"}, {2, "2.5"}, {3, "abc"}};
    for (const Value &v : values) {
        open_at(0, v.clum);
        open_sub(CONTENT);
        key_value(9, v.keyed);
        sub_back(CONTENT);
        commit();
    }
    // (1, 0): allowed characters of an input cell; (1, 1): a formula
    open_at(1, 0);
    open_sub(CONTENT);
    EXPECT_EQ(std::string(pe_t2sub_button(CONTENT, 10)->sym), kdAllowed);
    key_value(10, "abc", 0);
    sub_back(CONTENT);
    commit();
    open_at(1, 1);
    open_sub(CONTENT);
    EXPECT_EQ(std::string(pe_t2sub_button(CONTENT, 10)->sym), kdFormula);
    key_value(10, "a1", 0);
    key_sub(CONTENT, 2, "3");
    sub_back(CONTENT);
    commit();

    ST_FIL_TABLE2 r = registered();
    const Ktdtset *d = r.table2.dtset;
    EXPECT_EQ(d[0].type, 0);
    EXPECT_EQ(*d[0].data, 42);
    EXPECT_EQ(d[0].font, 2);
    EXPECT_EQ(d[0].imod, 1);
    EXPECT_EQ(d[0].cy, 1);
    EXPECT_EQ(d[0].cx, 3);
    EXPECT_EQ(d[0].limit, 3);
    EXPECT_EQ(d[0].max, 50);
    EXPECT_EQ(d[0].min, 10);
    EXPECT_EQ(d[1].type, 9);
    EXPECT_EQ(*(short *)d[1].data, -7);
    EXPECT_EQ(d[2].type, 12);
    EXPECT_EQ(*(double *)d[2].data, 2.5);
    EXPECT_EQ(d[3].type, 8);
    EXPECT_STREQ((char *)d[3].data, "abc");
    ASSERT_TRUE(d[4].chk);
    EXPECT_STREQ(d[4].chk, "abc");
    ASSERT_TRUE(d[5].chk);
    EXPECT_STREQ(d[5].chk, "a1");
    EXPECT_EQ(d[5].prec, 3);
    EXPECT_EQ(d[6].chk, nullptr) << "untouched cells keep no check text";
}

// The display mode decides which value field takes the keys: the content
// is refused while the mode is 1 or 256, the allowed characters while it
// is 0 (the pending mode of the area counts); each refusal tells
// designmain 31 and 32 and changes nothing.
TEST_F(CellSub, DisplayModeRefusals)
{
    load_t2([](int k, Ktdtset &c) { c.dmode = k == 0 ? 1 : k == 1 ? 256 : 0; });
    struct Row {
        int clum, id;
        std::string text;
    } rows[] = {{0, 9, kT2sRefInput}, {1, 9, kT2sRefCalc}, {2, 10, kT2sRefShow}};
    for (const Row &w : rows) {
        open_at(0, w.clum);
        open_sub(CONTENT);
        size_t before = dm.got.size();
        press_sub(pe_t2sub_button(CONTENT, w.id));
        EXPECT_TRUE(error_seen(before)) << w.clum;
        EXPECT_EQ(error_text(), w.text) << w.clum;
        dismiss_error();
        settle();
        EXPECT_EQ(pe_t2sub_button(CONTENT, w.id)->flg, 0);
        EXPECT_NE(pe_t2sub_value(w.id == 9 ? V_CONTENT : V_CHECK)->flg, 1) << "no keys";
        // the other field takes them
        press_sub(pe_t2sub_button(CONTENT, w.id == 9 ? 10 : 9));
        EXPECT_EQ(error_text(), "");
        EXPECT_EQ(pe_t2sub_value(w.id == 9 ? V_CHECK : V_CONTENT)->flg, 1);
        sub_back(CONTENT);
    }
    // "表示のみ" pending in the area lets the content of an input cell in
    open_at(0, 0);
    choose_in(pe_table2_area_choice(T2M_MODE), 1);
    EXPECT_EQ(bf_table2_hyouji, 0);
    open_sub(CONTENT);
    EXPECT_EQ(std::string(pe_t2sub_button(CONTENT, 10)->sym), kdAllowed);
    press_sub(pe_t2sub_button(CONTENT, 9));
    EXPECT_EQ(error_text(), "");
    EXPECT_EQ(pe_t2sub_value(V_CONTENT)->flg, 1);
}

// "取消" of the display-content sub-panel brings back the font and the
// insert mode but keeps a changed data type; "戻る" then stores the type.
TEST_F(CellSub, ContentCancelKeepsTheType)
{
    load_t2([](int k, Ktdtset &c) {
        c.dmode = 0;
        c.font = 0;
        c.imod = 0;
        (void)k;
    });
    open_at(2, 1);
    open_sub(CONTENT);
    choose_sub(M_FONT, 2);
    choose_sub(M_INS, 2);
    EXPECT_EQ(shown(M_FONT), kLarge);
    press_sub(pe_t2sub_toggle(17));
    cancel(CONTENT);
    EXPECT_TRUE(pe_t2sub_core()) << "the sub-panel stays";
    EXPECT_EQ(shown(M_FONT), kSmall);
    EXPECT_EQ(shown(M_INS), kdInsert);
    EXPECT_EQ(bf_table2_font, 0);
    EXPECT_EQ(bf_table2_sounyu, 0);
    EXPECT_EQ(lit_types(), std::vector<int>{17});
    EXPECT_EQ(pe_t2sub_value(V_CONTENT)->type, 7);
    sub_back(CONTENT);
    EXPECT_EQ(tmp_dtset.type, 7);
    EXPECT_EQ(tmp_dtset.font, 0);
    EXPECT_EQ(tmp_dtset.imod, 0);
}

// The next-cell sub-panel: mode and four positions (negative ones too)
// into the record; "取消" brings back the cell's mode.
TEST_F(CellSub, NextCellRoundTrip)
{
    load_t2([](int k, Ktdtset &c) {
        c.next = 1;
        c.ncell = k;
    });
    open_at(2, 3);
    open_sub(NEXT);
    EXPECT_EQ(shown(M_NEXT), kT2sAbsolute);
    EXPECT_EQ(std::string(pe_t2sub_text(NEXT, 1)), "11");
    choose_sub(M_NEXT, 2);
    EXPECT_EQ(shown(M_NEXT), kT2sNoNext);
    cancel(NEXT);
    EXPECT_EQ(shown(M_NEXT), kT2sAbsolute);
    choose_sub(M_NEXT, 1);
    key_sub(NEXT, 1, "-1");
    key_sub(NEXT, 2, "2");
    key_sub(NEXT, 3, "3");
    key_sub(NEXT, 4, "-4");
    EXPECT_EQ(error_text(), "") << "negative positions pass";
    sub_back(NEXT);
    commit();
    ST_FIL_TABLE2 r = registered();
    const Ktdtset &d = r.table2.dtset[11];
    EXPECT_EQ(d.next, 2);
    EXPECT_EQ(d.ncell, -1);
    EXPECT_EQ(d.ncelc, 2);
    EXPECT_EQ(d.bcell, 3);
    EXPECT_EQ(d.bcelc, -4);
    EXPECT_EQ(r.table2.dtset[10].next, 1);
}

// A cell clicked while a sub-panel is open fills it from that cell; its
// "戻る" then fills the cell settings area with the cell too.  The
// precision keyed in the display-content sub-panel reformats its value
// fields at once.  Closing the window closes an open sub-panel.
TEST_F(CellSub, ClickRefillsTheOpenSubPanel)
{
    load_t2([](int k, Ktdtset &c) {
        c.dmode = 0;
        c.vp = (k + 1) * 65536;
        c.ncell = 10 * k;
        if (k == 6) {
            c.type = 7;
            set_text(c, "hi");
        }
    });
    open_at(0, 0);
    open_sub(RULE);
    EXPECT_EQ(std::string(pe_t2sub_text(RULE, 2)), "1");
    click_cell(1, 2);
    EXPECT_EQ(fl_table2_seru_clic, 1);
    EXPECT_EQ(std::string(pe_t2sub_text(RULE, 2)), "7");
    sub_back(RULE);
    EXPECT_EQ(std::string(pe_table2_area_text(T2B_DIGITS)), "10") << "the area shows (1, 2)";

    click_cell(0, 0);
    open_sub(CONTENT);
    EXPECT_EQ(lit_types(), (std::vector<int>{10, 19}));
    click_cell(1, 2);
    EXPECT_EQ(lit_types(), std::vector<int>{17});
    EXPECT_EQ(std::string((char *)pe_t2sub_value(V_CONTENT)->data), "hi");
    key_sub(CONTENT, 2, "3");
    for (int k : {V_UPPER, V_LOWER, V_CONTENT})
        EXPECT_EQ(pe_t2sub_value(k)->prec, 3) << k;
    sub_back(CONTENT);

    open_sub(NEXT);
    click_cell(2, 1);
    EXPECT_EQ(std::string(pe_t2sub_text(NEXT, 1)), "90");
    sub_back(NEXT);

    // the window closed over an open sub-panel takes it along; opened
    // again, the sub-panel opens anew
    open_sub(CONTENT);
    close_window();
    EXPECT_EQ(pe_t2sub_core(), nullptr);
    EXPECT_EQ(fl_set_type_new, 0);
    open_at(0, 0);
    open_sub(CONTENT);
    EXPECT_EQ(lit_types(), (std::vector<int>{10, 19}));
}

// Opening the display content checks the area's display rows first; an
// empty field is refused there and the sub-panel stays shut.
TEST_F(CellSub, ContentNeedsTheDisplaySize)
{
    load_t2();
    open_at(0, 1);
    pe_table2_area_text(T2B_LINES)[0] = '\0';
    size_t before = dm.got.size();
    press_in(core_table2, pe_table2_area_button(T2B_CONTENT));
    EXPECT_TRUE(error_seen(before));
    EXPECT_EQ(error_text(), std::string(bf_error_msg2));
    dismiss_error();
    settle();
    EXPECT_EQ(pe_t2sub_core(), nullptr);
    EXPECT_EQ(fl_set_type_new, 1);
    EXPECT_EQ(pe_table2_keyin_now(), pe_table2_area_field(T2B_LINES));
}

// The decisions: a text cell stores its text whole (the 241 bytes of a
// 3 x 40 cell reach the record, not cut at 199, and survive a commit
// that widens the display); a formula of 128 bytes is refused when its entry ends and at
// "戻る", 127 pass; display rows and columns whose buffer a record
// cannot hold (9999 x 9999, 100000 x 100000) are refused at the second
// field, at the commit and at the display content.
TEST_F(CellSub, TextSizesAndTheFormulaLimit)
{
    load_t2([](int k, Ktdtset &c) {
        c.dmode = k == 1 ? 256 : 0;
        c.idec = 0;
        if (k == 0) {
            c.type = 8;
            c.line = 3;
            c.clum = 40;
            c.idec = 0;
            std::string t;
            for (int i = 0; i < 241; i++)
                t += (char)('a' + i % 26);
            set_text(c, t);
        }
    });
    std::string text((char *)bf_table2.dtset[0].data);
    ASSERT_EQ(text.size(), 241u);
    open_at(0, 0);
    open_sub(CONTENT);
    sub_back(CONTENT);
    ASSERT_TRUE(tmp_dtset.data);
    EXPECT_EQ(std::string((char *)tmp_dtset.data), text) << "stored whole, not cut at 199";
    key_area(T2B_LINES, "4");
    commit();

    open_at(0, 1);
    open_sub(CONTENT);
    std::string formula(128, 'b');
    size_t before = dm.got.size();
    key_value(10, formula, 0);
    EXPECT_TRUE(error_seen(before));
    EXPECT_EQ(error_text(), std::string(bf_error_msg1));
    dismiss_error();
    settle();
    before = dm.got.size();
    sub_back(CONTENT);
    EXPECT_TRUE(error_seen(before)) << "戻る refuses it too";
    dismiss_error();
    settle();
    ASSERT_TRUE(pe_t2sub_core());
    EXPECT_EQ(tmp_dtset.chk, nullptr);
    key_value(10, formula.substr(0, 127), 130);
    EXPECT_EQ(error_text(), "");
    sub_back(CONTENT);
    ASSERT_TRUE(tmp_dtset.chk);
    EXPECT_EQ(strlen(tmp_dtset.chk), 127u);
    commit();

    // display rows and columns: 9999 x 6 fits, 9999 x 9999 does not
    open_at(0, 2);
    key_area(T2B_LINES, "9999");
    EXPECT_EQ(error_text(), "");
    open_sub(CONTENT);
    EXPECT_EQ(pe_t2sub_value(V_CONTENT)->c, 9999 * 6);
    sub_back(CONTENT);
    before = dm.got.size();
    key_area(T2B_DIGITS, "9999");
    EXPECT_TRUE(error_seen(before));
    EXPECT_EQ(error_text(), std::string(bf_error_msg1));
    EXPECT_EQ(pe_table2_keyin_now(), pe_table2_area_field(T2B_DIGITS)) << "the keys stay";
    dismiss_error();
    settle();
    // 100000 and 100000 (texts no keys can give): the commit and the
    // display content refuse them, the cell keeps its size
    snprintf(pe_table2_area_text(T2B_LINES), 128, "100000");
    snprintf(pe_table2_area_text(T2B_DIGITS), 128, "100000");
    int lines = bf_table2.dtset[2].line;
    for (int pos : {T2B_COMMIT, T2B_CONTENT}) {
        before = dm.got.size();
        press_in(core_table2, pe_table2_area_button(pos));
        EXPECT_TRUE(error_seen(before)) << pos;
        EXPECT_EQ(error_text(), std::string(bf_error_msg1)) << pos;
        dismiss_error();
        settle();
        EXPECT_EQ(pe_t2sub_core(), nullptr);
        EXPECT_EQ(bf_table2.dtset[2].line, lines);
    }
    snprintf(pe_table2_area_text(T2B_LINES), 128, "1");
    snprintf(pe_table2_area_text(T2B_DIGITS), 128, "6");

    ST_FIL_TABLE2 r = registered();
    EXPECT_EQ(r.table2.dtset[0].line, 4);
    EXPECT_EQ(std::string((char *)r.table2.dtset[0].data), text);
    ASSERT_TRUE(r.table2.dtset[1].chk);
    EXPECT_EQ(std::string(r.table2.dtset[1].chk), formula.substr(0, 127));
}

}  // namespace
