// propedit's start, show and hide, and its message dispatch, in process
// on the private X server: registration, the panel waiting off-screen,
// the show position from the screen and designmain's menu, moving the
// shown panel, the close request, unknown modes and payloads that do
// not have their form.
#include "petest.h"

namespace {

using pt::Pe;

// The panel's position on the screen (its outer corner: no window
// manager reparents it).
void position(int *x, int *y)
{
    Window r;
    unsigned w, h, bw, depth;
    XGetGeometry(root->dis, core->kit, &r, x, y, &w, &h, &bw, &depth);
}

bool at(int x, int y)
{
    return Pe::until([&] {
        int px = -1, py = -1;
        position(&px, &py);
        return px == x && py == y;
    });
}

TEST_F(Pe, RegistersWaitsOffScreenShowsAndHides)
{
    auto reg = dm.of(BM_REGISTER);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].data, pt::int_payload(3));
    int sw = 0, sh = 0;
    pr_display_getinf(&sw, &sh);
    EXPECT_TRUE(at(sw, sh)) << "off-screen until shown";

    // designmain's menu is 100 wide: left of it, above the bottom margin
    int want_x = sw - 800 - 100 - 6 - RootMarginRight, want_y = sh - 400 - 6 - RootMarginBottom;
    clear();
    send(dm, BM_SHOW, std::string(1, '\1'));
    EXPECT_TRUE(at(want_x, want_y));
    ASSERT_EQ(dm.of(BM_PE_SHOWN).size(), 1u);
    EXPECT_EQ(dm.of(BM_PE_SHOWN)[0].data, pt::int_payload(3));

    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_TRUE(at(sw, sh));
    ASSERT_EQ(dm.of(BM_PE_HIDDEN).size(), 1u);
    EXPECT_EQ(dm.of(BM_PE_HIDDEN)[0].data, pt::int_payload(3));

    // moved while shown: the next show goes there; an off-screen
    // position is never remembered
    send(dm, BM_SHOW, std::string(1, '\1'));
    Ktconfig moved, away;
    memset(&moved, 0, sizeof moved);
    moved.wx = 40;
    moved.wy = 50;
    pr_panel_event(core, 0, &moved);
    away = moved;
    away.wx = sw;
    away.wy = sh;
    pr_panel_event(core, 0, &away);
    send(dm, BM_SHOW, std::string(1, '\0'));
    send(dm, BM_SHOW, std::string(1, '\1'));
    EXPECT_TRUE(at(40, 50));

    // a close request hides it and leaves it open
    clear();
    EXPECT_NE(core->esub(core), 0);
    settle();
    EXPECT_TRUE(at(sw, sh));
    EXPECT_EQ(dm.of(BM_PE_HIDDEN).size(), 1u);
    EXPECT_EQ(core->stat, 1);
}

class NoArguments : public ::testing::Test, public pt::Rig {
protected:
    void SetUp() override { start(1); }
    void TearDown() override { stop(); }
};

TEST_F(NoArguments, ShowsAtThePanelsOwnPosition)
{
    // without arguments there is no designmain to tell: the show position
    // is the panel description's own
    send(dm, BM_SHOW, std::string(1, '\1'));
    EXPECT_TRUE(at(bf_def_wx, bf_def_wy));
}

TEST_F(Pe, UnknownModesAndMalformedPayloadsAreIgnored)
{
    ::testing::internal::CaptureStdout();
    send(ce, 4711);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Set of Abnomal Message RECV 4711\n"), std::string::npos) << out;

    Window before[32];
    memcpy(before, tb_window_id, sizeof before);
    const struct {
        const char *name;
        int id;
        std::string payload;
    } cases[] = {
        {"short table", BM_REGISTER, std::string(10, '\1')},
        {"slot 99", BM_REGISTER_QUIET, pt::int_payload(99)},
        {"slot -1", BM_REGISTER_QUIET, pt::int_payload(-1)},
        {"label of 200 bytes without NUL", BM_SELECT, std::string(200, 'A')},
        {"show without payload byte", BM_SHOW, ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        if (c.payload.empty())
            send(ce, c.id);
        else
            send(ce, c.id, c.payload);
        std::string o = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(memcmp(before, tb_window_id, sizeof before), 0);
        EXPECT_EQ(fl_edit_mode, -1);
        EXPECT_EQ(std::count(o.begin(), o.end(), '\n'), 1) << "one trace line: " << o;
    }
    // a good 21 takes the slot
    send(ce, BM_REGISTER_QUIET, pt::int_payload(7));
    EXPECT_EQ(tb_window_id[7], ce.win());
}

// designmain's table and the canvas editor's first message travel by
// different connections: a message from a window not yet in the table
// waits for the next table and is handled then; one whose sender the new
// table does not hold either is dropped.
TEST_F(Pe, AMessageFromAWindowNotYetInTheTableWaitsForTheTable)
{
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = KWORK;
    p.ww = 40;
    p.wh = 30;
    p.bg = pt::str("#255255255");
    p.bd = pt::str("#000000000");
    p.tl = pt::str("#160160160");
    Ktcore *late = TKopen(root, 0, &p), *stranger = TKopen(root, 0, &p);
    ASSERT_TRUE(late && stranger);
    int sw = 0, sh = 0;
    pr_display_getinf(&sw, &sh);

    // the new canvas editor's 99 arrives before the table that names it
    clear();
    char show = 1;
    TKsend(late, core->kit, BM_SHOW, &show, 1);
    settle();
    EXPECT_TRUE(dm.of(BM_PE_SHOWN).empty()) << "not handled before the table";
    EXPECT_TRUE(at(sw, sh));
    // a stranger's hide waits as well
    char hide = 0;
    TKsend(stranger, core->kit, BM_SHOW, &hide, 1);
    settle();

    Window table[32] = {0};
    table[BM_SLOT_DF] = df.win();
    table[BM_SLOT_CE] = late->kit;
    table[BM_SLOT_PE] = core->kit;
    char b[BM_WIDTAB_SIZE];
    pr_widtab_pack(table, b);
    ::testing::internal::CaptureStdout();
    send(dm, BM_REGISTER, std::string(b, sizeof b));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(dm.of(BM_PE_SHOWN).size(), 1u) << "the held 99 is handled with the table";
    EXPECT_TRUE(dm.of(BM_PE_HIDDEN).empty()) << "the stranger's 99 is dropped";
    EXPECT_NE(out.find("Set of Refused Message RECV 99 (sender)"), std::string::npos) << out;
    int px = 0, py = 0;
    position(&px, &py);
    EXPECT_FALSE(px == sw && py == sh) << "shown";

    // once known, its messages are handled at once; a second table
    // replays nothing
    clear();
    TKsend(late, core->kit, BM_SHOW, &hide, 1);
    settle();
    EXPECT_EQ(dm.of(BM_PE_HIDDEN).size(), 1u);
    send(dm, BM_REGISTER, std::string(b, sizeof b));
    EXPECT_EQ(dm.of(BM_PE_SHOWN).size(), 0u);
    TKclose(late);
    TKclose(stranger);
}

TEST(Limits, TableLimitsAreClampedAndOffRemovesThem)
{
    const struct {
        const char *value;
        int def, max, want;
    } cases[] = {
        {nullptr, 50, 99999, 50}, {"OFF", 50, 99999, -1},      {"oFf", 50, 999, -1},
        {"120", 50, 99999, 120},  {"x120", 50, 99999, 50},      {"99999999999999", 50, 99999, 99999},
        {"1000", 50, 999, 999},   {"4294967297", 50, 999, 999},
    };
    for (auto &c : cases)
        EXPECT_EQ(pr_table_limit(c.value, c.def, c.max), c.want) << (c.value ? c.value : "unset");
    pr_table_message_chg(120);
    EXPECT_NE(std::string(pe_error_text(0x1500)).find("120"), std::string::npos);
}

}  // namespace
