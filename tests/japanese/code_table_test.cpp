// Code-table input: the exported JIS row table, pages and the cursor,
// four-digit codes in the four notations, deleting, choosing, and the
// Shift-JIS display code.  No conversion server is involved.
#include <gtest/gtest.h>

#include "jtest.h"

#include <cstring>
#include <memory>
#include <sstream>

extern "C" const char kitmod030_vers[];

namespace {

class CodeTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        dis_ = XOpenDisplay(kt::display24());
        ASSERT_NE(dis_, nullptr);
        bells_.reset(new kt::BellWatch(kt::display24()));
        jpn_ = (Wjpn *)calloc(1, sizeof(Wjpn));
        jpn_->dis = dis_;
        jpn_->ct_dou_c = 34;        // (34 - 4) / 3: ten cells a page
        ASSERT_EQ(TKjpn(2, jpn_), 0);
    }
    void TearDown() override
    {
        KTwchar = 1;
        TKjpn(3, jpn_);
        free(jpn_);
        bells_.reset();
        XCloseDisplay(dis_);
    }
    void enter()
    {
        ASSERT_EQ(TKjpn(244, jpn_), 0);
        ASSERT_EQ(jpn_->fg_mode, 4);
    }
    int key(int k) { return TKjpn(k, jpn_); }
    int keys(const std::string &s)
    {
        int r = 0;
        for (char c : s)
            r = key((unsigned char)c);
        return r;
    }
    int bells()
    {
        XSync(dis_, False);
        return bells_->count();
    }
    Wcode *code() { return jpn_->code; }
    /* Page cell i as its two display bytes. */
    std::string cell(int i) { return std::string((char *)&code()->dat[i], 2); }
    std::string chosen() { return jt::clause_text(jpn_, 0); }
    std::string digits()
    {
        if (jpn_->ct_bun < 2)
            return "";
        return jt::clause_text(jpn_, 1);
    }

    Display *dis_ = nullptr;
    std::unique_ptr<kt::BellWatch> bells_;
    Wjpn *jpn_ = nullptr;
};

TEST(CodeTableData, RowsOfTheExportedTable)
{
    EXPECT_EQ(TK_tb_code.entsu, 94);
    for (int r = 0; r < 94; r++) {
        int ku = r + 1;
        const TK_CODEDAT &d = TK_tb_code.dat[r];
        SCOPED_TRACE(ku);
        EXPECT_EQ(d.flag, ku % 2);
        EXPECT_EQ(d.hani, 94);
        EXPECT_EQ(d.kuten, ku * 100 + 1);
        EXPECT_EQ(d.jis, (0x20 + ku) * 256 + 0x21);
        EXPECT_EQ(d.euc, d.jis + 0x8080);
        int lead = ku <= 62 ? 0x81 + (ku - 1) / 2 : 0xE0 + (ku - 63) / 2;
        EXPECT_EQ(d.sjis, lead * 256 + (ku % 2 ? 0x40 : 0x9F));
        // where glibc knows the row's first character, it agrees
        std::string e = {(char)(d.euc >> 8), (char)(d.euc & 0xFF)};
        std::string s = jt::conv("EUC-JP", "SHIFT_JIS", e);
        if (s.size() == 2) {
            EXPECT_EQ((unsigned char)s[0] * 256 + (unsigned char)s[1], d.sjis);
        }
    }
    EXPECT_EQ(TK_tb_code.dat[0].sjis, 0x8140);
    EXPECT_EQ(TK_tb_code.dat[1].sjis, 0x819F);
    EXPECT_EQ(TK_tb_code.dat[10].sjis, 0x8640);
    EXPECT_EQ(TK_tb_code.dat[93].sjis, 0xEF9F);

    // the module's version text is 31 bytes
    int st;
    std::string sym = kt::run("nm -D -S --defined-only '" KIT_LIBRARY "' | grep ' kitmod030_vers$'",
                              &st);
    ASSERT_EQ(st, 0);
    std::istringstream f(sym);
    std::string addr, size;
    f >> addr >> size;
    EXPECT_EQ(strtoul(size.c_str(), nullptr, 16), 31u) << sym;
    EXPECT_STREQ(kitmod030_vers, "Version 3.0.9  Update '95.7.10");
}

TEST_F(CodeTable, EnteringShowsTheFirstPage)
{
    enter();
    EXPECT_EQ(code()->dspcnt, 10);
    EXPECT_EQ(code()->head.out_mod, 2);
    EXPECT_EQ(code()->head.cd_mod, 2);
    EXPECT_EQ(cell(0), "\xA1\xA1");     // ideographic space
    EXPECT_EQ(cell(1), "\xA1\xA2");     // 、
    EXPECT_EQ(cell(2), "\xA1\xA3");     // 。
    EXPECT_EQ(code()->curdat, 0xA1A1);
    EXPECT_EQ(jpn_->ct_bun, 1);
    EXPECT_EQ(chosen(), "");
}

TEST_F(CodeTable, KutenCodeChoosesAndMovesThePage)
{
    enter();
    ASSERT_EQ(key(245), 0);             // kuten
    EXPECT_EQ(code()->curdat, 101);
    EXPECT_EQ(keys("160"), 0);
    EXPECT_EQ(digits(), "160");
    EXPECT_EQ(key('1'), 0);
    EXPECT_EQ(jt::utf8(chosen()), "亜");
    EXPECT_EQ(digits(), "");
    EXPECT_EQ(jpn_->ct_bun, 2);
    EXPECT_EQ(cell(0), "\xB0\xA1");
    EXPECT_EQ(code()->head.tb_cnt, 15);
    EXPECT_EQ(code()->head.tb_off, 0);
    EXPECT_EQ(code()->offset, 0);
    EXPECT_EQ(code()->curdat, 1601);
    // a letter is no kuten digit
    EXPECT_EQ(key('a'), 1);
    EXPECT_EQ(digits(), "");
    EXPECT_EQ(bells(), 0);
}

TEST_F(CodeTable, InvalidCodesStayTyped)
{
    enter();
    struct Case {
        int notation;
        const char *typed;
    } cases[] = {
        {245, "0001"},      // row 0
        {245, "0195"},      // cell 95
        {248, "7f21"},      // JIS byte out of range
        {246, "3021"},      // an EUC code without the high bits
        {246, "a121"},      // a JIS trail byte in EUC
        {247, "3021"},      // a Shift-JIS code equal to its JIS form
        {247, "817f"},      // no Shift-JIS trail byte
    };
    int b = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(key(c.notation), 0);
        EXPECT_EQ(keys(std::string(c.typed).substr(0, 3)), 0);
        EXPECT_EQ(key(c.typed[3]), 1);
        EXPECT_EQ(digits(), c.typed);
        EXPECT_EQ(chosen(), "");
        EXPECT_EQ(key('1'), 0);         // a fifth digit: bell
        EXPECT_EQ(bells(), ++b);
        EXPECT_EQ(digits(), c.typed);
    }
}

TEST_F(CodeTable, CodesInEveryNotation)
{
    enter();
    struct Case {
        int notation;
        const char *typed;
    } cases[] = {{245, "1601"}, {248, "3021"}, {246, "B0A1"}, {247, "889f"}, {249, "b0a1"}};
    std::string want;
    for (auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(key(c.notation), 0);
        EXPECT_EQ(keys(c.typed), 0);
        want += "\xB0\xA1";
        EXPECT_EQ(chosen(), want);
    }
}

// Deleting takes back the last character as its code less one digit.
TEST_F(CodeTable, DeleteTakesTheLastCharacterBackAsDigits)
{
    enter();
    struct Case {
        int notation;
        const char *left;
    } cases[] = {{248, "302"}, {245, "160"}, {246, "b0a"}, {247, "889"}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_EQ(key(245), 0);
        ASSERT_EQ(keys("1601"), 0);
        ASSERT_EQ(jt::utf8(chosen()), "亜");
        ASSERT_EQ(key(c.notation), 0);
        EXPECT_EQ(key(127), 0);
        EXPECT_EQ(chosen(), "");
        EXPECT_EQ(digits(), c.left);
        EXPECT_EQ(jpn_->ct_bun, 2);
        // the digits go one by one, then the bell
        EXPECT_EQ(key(8), 0);
        EXPECT_EQ(key(8), 0);
        EXPECT_EQ(key(8), 0);
        EXPECT_EQ(digits(), "");
        EXPECT_EQ(bells(), 0);
        EXPECT_EQ(key(8), 0);
        EXPECT_EQ(bells(), 1);
        bells_.reset(new kt::BellWatch(kt::display24()));
    }
}

TEST_F(CodeTable, PagesAndCursorWrap)
{
    enter();
    // previous page from row 1 cell 1: row 94 from cell 85
    ASSERT_EQ(key(253), 0);
    EXPECT_EQ(code()->head.tb_cnt, 93);
    EXPECT_EQ(code()->head.tb_off, 84);
    EXPECT_EQ(cell(0), "\xFE\xF5");
    EXPECT_EQ(cell(9), "\xFE\xFE");
    // next page wraps from row 94 to row 1
    ASSERT_EQ(key(255), 0);
    EXPECT_EQ(code()->head.tb_cnt, 0);
    EXPECT_EQ(code()->head.tb_off, 0);
    // a page that passes the end of a row runs on into the next row
    for (int i = 0; i < 9; i++)
        ASSERT_EQ(key(255), 0);
    EXPECT_EQ(code()->head.tb_off, 90);
    EXPECT_EQ(cell(3), "\xA1\xFE");
    EXPECT_EQ(cell(4), "\xA2\xA1");
    ASSERT_EQ(key(255), 0);
    EXPECT_EQ(code()->head.tb_cnt, 1);
    EXPECT_EQ(code()->head.tb_off, 6);
    ASSERT_EQ(key(253), 0);
    EXPECT_EQ(code()->head.tb_cnt, 0);
    EXPECT_EQ(code()->head.tb_off, 90);
    for (int i = 0; i < 9; i++)
        ASSERT_EQ(key(253), 0);
    EXPECT_EQ(code()->head.tb_off, 0);
    // the cursor crosses page ends
    ASSERT_EQ(key(252), 0);
    EXPECT_EQ(code()->head.tb_cnt, 93);
    EXPECT_EQ(code()->offset, 9);
    EXPECT_EQ(code()->curdat, 0xFEFE);
    ASSERT_EQ(key(254), 0);
    EXPECT_EQ(code()->head.tb_cnt, 0);
    EXPECT_EQ(code()->head.tb_off, 0);
    EXPECT_EQ(code()->offset, 0);
    for (int i = 0; i < 12; i++)
        key(254);
    EXPECT_EQ(code()->head.tb_off, 10);
    EXPECT_EQ(code()->offset, 2);
    EXPECT_EQ(code()->curdat, 0xA1AD);
    // choosing takes the cursor character; Return chooses too
    EXPECT_EQ(key(240), 0);
    EXPECT_EQ(key(13), 0);
    EXPECT_EQ(chosen(), "\xA1\xAD\xA1\xAD");
    EXPECT_EQ(jpn_->ct_bun, 1);
    // leaving keeps the position for the next entry; the notation resets
    ASSERT_EQ(key(245), 0);
    ASSERT_EQ(key(27), 0);
    EXPECT_EQ(jpn_->fg_mode, 1);
    EXPECT_EQ(jpn_->ct_bun, 0);
    enter();
    EXPECT_EQ(code()->head.tb_off, 10);
    EXPECT_EQ(code()->offset, 2);
    EXPECT_EQ(code()->head.cd_mod, 2);
    EXPECT_EQ(chosen(), "");
    EXPECT_EQ(bells(), 0);
}

TEST_F(CodeTable, ShiftJisDisplayCode)
{
    KTwchar = 2;
    enter();
    EXPECT_EQ(code()->head.out_mod, 3);
    EXPECT_EQ(code()->curdat, 0x8140);
    for (int i = 0; i < 7; i++)
        key(255);
    EXPECT_EQ(code()->head.tb_off, 70);
    EXPECT_EQ(cell(0), "\x81\x87");     // 0x817F is never shown
    ASSERT_EQ(key(248), 0);
    EXPECT_EQ(code()->curdat, 0x2167);
    ASSERT_EQ(keys("3021"), 0);
    EXPECT_EQ(chosen(), "\x88\x9F");
    EXPECT_EQ(jt::utf8_sjis(chosen()), "亜");
}

TEST_F(CodeTable, ChosenTextIsBounded)
{
    enter();
    for (int i = 0; i < 1024; i++)
        ASSERT_EQ(key(13), 0);
    EXPECT_EQ(chosen().size(), 2048u);
    EXPECT_EQ(bells(), 0);
    EXPECT_EQ(key(13), 0);
    EXPECT_EQ(key('1'), 0);
    EXPECT_EQ(bells(), 2);
    EXPECT_EQ(chosen().size(), 2048u);
    EXPECT_EQ(key(8), 0);
    EXPECT_EQ(chosen().size(), 2046u);
}

}  // namespace
