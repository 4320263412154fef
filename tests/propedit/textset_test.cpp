// The text sub-window in process on the private X server: its field's
// geometry and buffer from the text's columns and lines, typing through
// XTest, cancel and confirm, hiding propedit with the sub-window open,
// and a stored text longer than the columns ask for.
#include "petest.h"

namespace {

using pt::Pe;

// Each test hands pr_text_set the addresses of text_ and disp_, so both must outlive the open
// sub-window, and disp_.text must point at the same buffer as text_.
class TextSet : public Pe {
protected:
    void SetUp() override
    {
        Pe::SetUp();
        // The one-byte payload chooses the state: 1 shows the window here, and 0 hides it in
        // HidingKeepsTheTypedText.
        send(dm, BM_SHOW, std::string(1, '\1'));
        ASSERT_TRUE(kt::wait_viewable(root->dis, core->kit));
        memset(&disp_, 0, sizeof disp_);
        disp_.hed.type = KOTEXT;
        disp_.hed.flag = 1;
        disp_.l = 1;
    }
    void TearDown() override
    {
        pr_free(text_, nullptr);
        text_ = nullptr;
        Pe::TearDown();
    }
    void set_text(const std::string &t)
    {
        // Clearing the pointer between free and copy means a failed copy cannot leave a stale
        // address for TearDown to free again.
        pr_free(text_, nullptr);
        text_ = nullptr;
        ASSERT_EQ(pr_strcpy_malloc(&text_, pt::str(t.c_str())), 0);
        disp_.text = text_;  // the display shows the caller's buffer
    }
    // ox and oy are core3 coordinates before scaling; TKorgtoreal converts them, and the window's
    // root position is then added. core3 must be open.
    void click3(int ox, int oy)
    {
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(core3, ox, oy, &rx, &ry);
        kt::root_position(root->dis, core3->kit, &px, &py);
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
    void type(const std::string &keys)
    {
        int px = 0, py = 0;
        kt::root_position(root->dis, core3->kit, &px, &py);
        kt::move_to(root->dis, px + 200, py + 100);
        // The cast works because printable ASCII characters have KeySyms equal to their codes;
        // control characters such as newline do not.
        for (char c : keys)
            kt::tap(root->dis, (KeySym)c);
        XSync(root->dis, False);
        settle();
    }
    char *text_ = nullptr;
    Kttext disp_;
};

TEST_F(TextSet, GeometryAndBufferFollowColumnsAndLines)
{
    // The minimum size is columns times lines times 2, plus 2, taking mc and ml when they are
    // given: 200x1 needs 402, 50x60 needs 6002. Zero counts as 1, hence 4. disp_c is c times l
    // capped at 32, so 4x2 gives 8. Bit 0x20 appears where the buffer has more columns than are
    // shown, 0x10 where it has more lines.
    const struct {
        int c, l, mc, ml;
        int shown_c, shown_l, mode, disp_c, min_size;
    } cases[] = {
        {200, 1, 0, 0, 107, 1, 35, 32, 402},
        {10, 30, 0, 0, 10, 17, 3 | 0x10, 32, 602},
        {4, 2, 0, 0, 4, 2, 3, 8, 18},
        {0, 0, 0, 0, 1, 1, 3, 1, 4},
        {20, 40, 50, 60, 20, 17, 51, 32, 6002},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.c) + "x" + std::to_string(c.l));
        set_text("abc");
        // Messages from the previous row must go, or the counts of one below would add up across
        // rows.
        clear();
        ASSERT_EQ(pr_text_set(core, c.c, c.l, c.mc, c.ml, &text_, &disp_), 0);
        settle();
        EXPECT_EQ(fl_text_set, 1);
        ASSERT_TRUE(core3);
        EXPECT_EQ(tb_text_in.c, c.shown_c);
        EXPECT_EQ(tb_text_in.l, c.shown_l);
        EXPECT_EQ(tb_text_in.mode, c.mode);
        EXPECT_EQ(disp_.c, c.disp_c);
        EXPECT_GE(bf_text_size, c.min_size);
        EXPECT_LT(tb_text_in.size, bf_text_size) << "room for the terminator";
        EXPECT_STREQ(bf_text_in, "abc");
        EXPECT_EQ(dm.of(BM_SUB_OPENED).size(), 1u);
        pr_text_set_kaku(core, nullptr, 5);
        settle();
        EXPECT_EQ(fl_text_set, 0);
        EXPECT_EQ(core3, nullptr);
        EXPECT_EQ(dm.of(BM_SUB_CLOSED).size(), 1u);
        // The call got the address of text_, so the pointer may have changed; the display has to
        // follow it.
        EXPECT_STREQ(text_, "abc");
        EXPECT_EQ(disp_.text, text_);
    }
}

TEST_F(TextSet, TypingCancelTypingAgainAndConfirmKeepsTheSecondText)
{
    set_text("");
    ASSERT_EQ(pr_text_set(core, 20, 2, 0, 0, &text_, &disp_), 0);
    ASSERT_TRUE(kt::wait_viewable(root->dis, core3->kit));
    type("first");
    EXPECT_STREQ(bf_text_in, "first");
    click3(20 + 20, 20 + 10);  // 取消
    // The stored text was empty at opening, so this does not tell restoring from clearing.
    EXPECT_STREQ(bf_text_in, "");
    EXPECT_EQ(fl_text_set, 1) << "the sub-window stays";
    type("second");
    click3(60 + 20, 20 + 10);  // 確定
    EXPECT_EQ(fl_text_set, 0);
    EXPECT_STREQ(text_, "second");
    EXPECT_EQ(disp_.text, text_);
}

TEST_F(TextSet, HidingKeepsTheTypedText)
{
    set_text("x");
    ASSERT_EQ(pr_text_set(core, 20, 2, 0, 0, &text_, &disp_), 0);
    ASSERT_TRUE(kt::wait_viewable(root->dis, core3->kit));
    type("yz");
    clear();
    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_EQ(fl_text_set, 0);
    EXPECT_EQ(core3, nullptr);
    // Only the typed run is looked for, which leaves open whether it lands before or after the
    // "x".
    EXPECT_NE(std::string(text_).find("yz"), std::string::npos) << text_;
    EXPECT_EQ(dm.of(BM_SUB_CLOSED).size(), 1u) << "28 once";
}

TEST_F(TextSet, AStoredTextLongerThanItsColumnsFitsItsBuffer)
{
    std::string longer(1000, 'k');
    set_text(longer);
    ASSERT_EQ(pr_text_set(core, 4, 1, 0, 0, &text_, &disp_), 0);
    // 4x1 alone would ask for just 10 bytes; the stored 1000 characters and their terminator set
    // the minimum here.
    EXPECT_GE(bf_text_size, 1001);
    EXPECT_EQ(std::string(bf_text_in), longer);
    ASSERT_TRUE(kt::wait_viewable(root->dis, core3->kit));
    type("mm");
    click3(60 + 20, 20 + 10);
    ASSERT_TRUE(text_);
    EXPECT_LE(strlen(text_), (size_t)bf_text_size) << "never past the buffer";
}

}  // namespace
