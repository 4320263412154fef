// designmain's hub driven in process: registrations and the window-id
// table, the dispatch rows with what goes out and the state they leave,
// messages refused by the protocol table, dead children, the LOAD button
// and the exit panel.
#include "dmtest.h"

#include <csignal>
#include <map>

using dt::Child;
using dt::Msg;
using dt::int_payload;

namespace {

// Builds the payload a registration answer should carry: the named slots filled, the rest of the
// 32 left 0, packed by the program's own pr_widtab_pack so that the tests can compare whole
// strings. Slot numbers must stay below 32, since they index the array unchecked.
std::string table_of(std::initializer_list<std::pair<int, Window>> slots)
{
    Window t[32] = {0};
    for (auto &s : slots)
        t[s.first] = s.second;
    char b[BM_WIDTAB_SIZE];
    pr_widtab_pack(t, b);
    // The length is given explicitly because the packed table contains zero bytes, at which a
    // plain C string would end.
    return std::string(b, sizeof b);
}

// Packs a local copy because the argument is const while pr_config_pack is handed a plain pointer.
std::string config_payload(const ST_CONFIG &c)
{
    char b[BM_CONFIG_SIZE];
    ST_CONFIG copy = c;
    pr_config_pack(&copy, b);
    return std::string(b, sizeof b);
}

class HubTest : public dt::Hub {};

// ------------------------------------------------------------ registration

TEST_F(HubTest, RegistrationsInEitherOrderGiveEachChildOneTable)
{
    // Both orders run in one started designmain, so the second round has to undo by hand what the
    // first one registered.
    for (int order = 0; order < 2; order++) {
        SCOPED_TRACE(order ? "propedit first" : "designfile first");
        if (order) {
            // a fresh table for the second round
            memset(tb_window_id, 0, sizeof tb_window_id);
            // The count must go back together with the table: LOAD and the table messages come
            // once both programs are counted, and a count left from the first round would upset
            // the check that one registration alone sends nothing.
            ct_child_window = 0;
            // Takes the LOAD menu off the main panel, which makes tb_load_button.hed.id null again
            // for the check after the first registration.
            TKdelete(core1, KARRAY, kinf_load_tree);
            clear();
        }
        Child &first = order ? pe : df;
        Child &second = order ? df : pe;
        reg(first, order ? BM_SLOT_PE : BM_SLOT_DF);
        EXPECT_TRUE(first.got.empty()) << "nothing after the first registration";
        EXPECT_EQ(tb_load_button.hed.id, nullptr) << "no LOAD before both registered";
        reg(second, order ? BM_SLOT_DF : BM_SLOT_PE);
        // Slot 2 stays 0 here, because canvasedit has not registered yet.
        std::string t = table_of({{1, df.win()}, {3, pe.win()}});
        for (Child *c : {&df, &pe}) {
            ASSERT_EQ(c->of(BM_REGISTER).size(), 1u);
            EXPECT_EQ(c->of(BM_REGISTER)[0].data, t);
            EXPECT_EQ(c->of(BM_REGISTER)[0].from, core1->kit);
        }
        EXPECT_NE(tb_load_button.hed.id, nullptr) << "LOAD entered after both";
        EXPECT_TRUE(ce.got.empty());
    }

    // canvasedit registers later: the table, then the grid settings;
    // the others get the table again
    clear();
    // A count other than 0 is planted so that the check further down can see canvasedit's
    // registration reset it.
    fl_error = 2;
    reg(ce, BM_SLOT_CE);
    std::string t = table_of({{1, df.win()}, {2, ce.win()}, {3, pe.win()}});
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_REGISTER, BM_CONFIG}));
    EXPECT_EQ(ce.got[0].data, t);
    ST_CONFIG want = tb_conf_def;
    want.c = want.color;
    EXPECT_EQ(ce.got[1].data, config_payload(want));
    // The comparison above takes its expectation from tb_conf_def and so would pass with other
    // defaults too; unpacking pins the values that canvasedit really gets.
    ST_CONFIG got;
    ASSERT_EQ(pr_config_unpack((char *)ce.got[1].data.data(), 96, &got), 0);
    EXPECT_EQ(got.mode, -2);
    EXPECT_EQ(got.w, 20);
    EXPECT_STREQ(got.color, "#255000255");
    EXPECT_EQ(fl_error, 0);
    for (Child *c : {&df, &pe}) {
        ASSERT_EQ(c->ids(), (std::vector<int>{BM_REGISTER}));
        EXPECT_EQ(c->got[0].data, t);
    }
}

// Walks one slot through its cases: a claim by a second window while the owner lives, which is
// refused, and a claim after the owner's window is closed, which is accepted.
TEST_F(HubTest, RegistrationDoesNotTakeALiveWindowsSlotAndOffersTheDefaultsFile)
{
    // the defaults file in HOME is offered to designfile once both are up
    kt::write_file(dir_.file("BREVIX.DEF"), "");
    reg(df, BM_SLOT_DF);
    // another window claims designfile's slot while designfile lives
    reg(pe, BM_SLOT_DF);
    // The claim came from propedit's window, so a table that accepted it would now hold pe.win()
    // here.
    EXPECT_EQ(tb_window_id[BM_SLOT_DF], df.win());
    EXPECT_EQ(ct_child_window, 1) << "the refused registration is not counted";
    reg(pe, BM_SLOT_PE);
    auto offer = df.of(BM_DEF_LOAD);
    ASSERT_EQ(offer.size(), 1u);
    // The path travels in a fixed field of 256 bytes; the string comparison below reads it up to
    // its first NUL.
    EXPECT_EQ(offer[0].data.size(), 256u);
    EXPECT_STREQ(offer[0].data.c_str(), dir_.file("BREVIX.DEF").c_str());

    // a slot whose window is gone may be taken again
    Window old = ce.win();
    reg(ce, BM_SLOT_CE);
    // The panel is closed without telling designmain, so its table still names the old window when
    // the new claim arrives. Nothing may be sent through ce.core until it is opened again.
    TKclose(ce.core);
    ce.core = TKuopen(root, 0, &kinf);
    ASSERT_TRUE(ce.core);
    // The new panel needs its own message callback. The Child itself is still listed in
    // children(), and child_received finds it by the new core.
    TKnotify(ce.core, KMESG, (KTfunc)dt::child_received);
    reg(ce, BM_SLOT_CE);
    // Were the server to hand out the same window id again, the next check would prove nothing.
    EXPECT_NE(old, ce.win());
    EXPECT_EQ(tb_window_id[BM_SLOT_CE], ce.win());
    EXPECT_EQ(df.of(BM_DEF_LOAD).size(), 1u) << "the defaults file is offered once";
}

TEST_F(HubTest, WithoutHomeNoDefaultsFileIsOffered)
{
    // HOME is taken away after start() has set it, so startup itself still ran with a home
    // directory.
    kt::EnvVar nohome("HOME", nullptr);
    reg(df, BM_SLOT_DF);
    // Capturing starts just before the second registration, as the defaults file is looked for
    // once designfile and propedit are both up.
    testing::internal::CaptureStdout();
    reg(pe, BM_SLOT_PE);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("## HOME not found !! ##"), std::string::npos) << printed;
    EXPECT_TRUE(df.of(BM_DEF_LOAD).empty());
}

// ------------------------------------------------------------ dispatch rows

struct Row {
    const char *name;
    std::function<void(dt::Rig &)> setup;  // after all three registered
    char from;                             // 'd' designfile, 'c', 'p', 'x' a stranger
    int id;
    // Tells a message without payload from one with an empty payload; the two are sent through
    // different overloads of send() and recorded differently in Msg.
    bool has;
    std::string payload;
    // (who, id, has payload, payload) expected, in order, per child
    std::vector<std::tuple<char, int, bool, std::string>> out;
    // Optional check of designmain's globals, run after the messages have been compared.
    std::function<void()> state;
};

// One row from designmain's start state with all three registered.
void run_row(dt::Rig &h, const Row &r)
{
    // Leaves ct_child_window at 3, which the row with the three-byte registration relies on.
    h.reg(h.df, BM_SLOT_DF);
    h.reg(h.pe, BM_SLOT_PE);
    h.reg(h.ce, BM_SLOT_CE);
    h.clear();
    if (r.setup)
        r.setup(h);
    // Drops what the setup caused, so that the comparison sees the answers to the row's own
    // message and nothing earlier.
    h.clear();
    Child stranger;
    if (r.from == 'x') {
        // This window is in no slot of the table, which is what makes its sender a stranger. It is
        // not put into children() either.
        stranger.core = TKuopen(root, 0, &kinf);
        ASSERT_TRUE(stranger.core);
    }
    Child &from = r.from == 'x' ? stranger : h.child(r.from);
    if (r.has)
        h.send(from, r.id, r.payload);
    else
        h.send(from, r.id);
    for (char c : {'d', 'c', 'p'}) {
        // Order is compared within one child, not between children, so a row may list its expected
        // messages interleaved. A child that the row does not mention must have received nothing.
        std::vector<std::tuple<char, int, bool, std::string>> want, got;
        for (auto &o : r.out)
            if (std::get<0>(o) == c)
                want.push_back(o);
        for (auto &m : h.child(c).got)
            got.emplace_back(c, m.id, m.has, m.data);
        EXPECT_EQ(got, want) << "messages to " << c;
    }
    if (r.state)
        r.state();
    if (stranger.core)
        TKclose(stranger.core);
}

// Counts the terminating NUL into the payload: "design.inf" gives 11 bytes. The row that sends the
// bare 10 characters is refused.
std::string name_payload(const char *s) { return std::string(s, strlen(s) + 1); }
std::string byte_payload(int b) { return std::string(1, (char)b); }

// A plain TEST rather than a HubTest, because the loop below starts and stops a Rig of its own for
// each row.
TEST(Dispatch, Rows)
{
    const std::string design = name_payload("design.inf");
    // Makes a setup step that has designfile send a message first. The id and payload are captured
    // by value, so the returned function does not depend on the arguments still existing.
    auto save_relayed = [](int id, const std::string &p) {
        return [id, p](dt::Rig &h) { h.send(h.df, id, p); };
    };
    // The out column is the relay rule in data form. Two things are easy to miss: a temporary save
    // reaches propedit as BM_SAVE_END, and in these rows BM_SHOW carries a four-byte int to
    // propedit but a single byte to designfile.
    const std::vector<Row> rows = {
        {"save and end editing with a name", nullptr, 'd', BM_SAVE_END, true, design,
         {{'c', BM_SAVE_END, true, design}, {'p', BM_SAVE_END, true, design}},
         [] { EXPECT_EQ(fl_save_mode, 3); }},
        {"save without a name", nullptr, 'd', BM_SAVE_END, false, "",
         {{'c', BM_SAVE_END, false, ""}, {'p', BM_SAVE_END, false, ""}}, nullptr},
        {"temporary save", nullptr, 'd', BM_SAVE_TEMP, true, design,
         {{'c', BM_SAVE_TEMP, true, design}, {'p', BM_SAVE_END, true, design}},
         [] { EXPECT_EQ(fl_save_mode, 77); }},
        {"end of a temporary save", save_relayed(BM_SAVE_TEMP, design), 'd', BM_SAVE_DONE,
         false, "",
         {{'d', BM_SAVE_DONE, false, ""}, {'p', BM_SAVE_DONE, false, ""}},
         [] {
             // The same BM_SAVE_DONE ends editing in the next row. What differs is the save that
             // came before it: BM_SAVE_TEMP left fl_save_mode at 77, BM_SAVE_END leaves it at 3.
             EXPECT_EQ(edit_mode, 0);
             EXPECT_NE(tb_window_id[BM_SLOT_CE], 0u) << "editing goes on";
         }},
        {"end of a save that ends editing",
         [](dt::Rig &h) {
             // The load brings in the edit menu first; without it the return to the LOAD menu
             // checked below would not show.
             h.send(h.df, BM_LOAD_LIST);
             h.send(h.df, BM_SAVE_END, name_payload("design.inf"));
         },
         'd', BM_SAVE_DONE, false, "",
         {{'p', BM_SHOW, true, int_payload(0)}, {'c', BM_SAVE_DONE, false, ""},
          {'d', BM_SAVE_DONE, false, ""}, {'p', BM_SAVE_DONE, false, ""},
          {'d', BM_SHOW, true, byte_payload(0)}},
         [] {
             // Ending the editing empties canvasedit's slot, so a new canvasedit can register in
             // it later.
             EXPECT_EQ(tb_window_id[BM_SLOT_CE], 0u);
             EXPECT_EQ(fl_menu_mode, 1);
             EXPECT_NE(tb_load_button.hed.id, nullptr) << "LOAD back";
             EXPECT_EQ(tb_save_button.hed.id, nullptr);
         }},
        {"a failed save: designfile ends it without 4",
         [](dt::Rig &h) {
             h.send(h.df, BM_LOAD_LIST);
             h.send(h.df, BM_SAVE_START);
             // Set by hand, as if SAVE had been pressed, so that the check can see BM_SAVE_ENDED
             // switch it off.
             tb_save_button.flg = 1;
             h.send(h.df, BM_SAVE_END, name_payload("design.inf"));
         },
         'd', BM_SAVE_ENDED, false, "", {{'p', BM_SAVE_DONE, false, ""}},
         [] {
             // Unlike BM_SAVE_DONE after a finished save, this message keeps the edit menu and
             // canvasedit's slot, so the user can go on and save again.
             EXPECT_EQ(edit_mode, 0);
             EXPECT_EQ(tb_save_button.flg, 0) << "SAVE off";
             EXPECT_NE(tb_save_button.hed.id, nullptr) << "edit menu stays";
             EXPECT_NE(tb_window_id[BM_SLOT_CE], 0u) << "canvasedit stays";
         }},
        {"load done with canvasedit registered", nullptr, 'd', BM_LOAD_LIST, false, "",
         {{'d', BM_SHOW, true, byte_payload(0)}},
         [] {
             EXPECT_EQ(fl_menu_mode, 2);
             EXPECT_EQ(edit_mode, 0);
             EXPECT_EQ(tb_load_button.hed.id, nullptr);
             EXPECT_NE(tb_save_button.hed.id, nullptr);
         }},
        {"load done without canvasedit",
         [](dt::Rig &) { tb_window_id[BM_SLOT_CE] = 0; }, 'd', BM_LOAD_LIST, false, "", {},
         [] {
             // With no canvasedit in the table the load must not lead into the edit menu, whose
             // commands would have no receiver.
             EXPECT_EQ(fl_menu_mode, 1);
             EXPECT_NE(tb_load_button.hed.id, nullptr);
         }},
        {"a load starts", nullptr, 'd', BM_LOAD_START, true, std::string(256, '\0'), {},
         [] { EXPECT_EQ(edit_mode, 1); }},
        {"sub-window closed is relayed", nullptr, 'p', BM_SUB_CLOSED, false, "",
         {{'c', BM_SUB_CLOSED, false, ""}}, nullptr},
        {"sub-window opened is relayed", nullptr, 'p', BM_SUB_OPENED, false, "",
         {{'c', BM_SUB_OPENED, false, ""}}, nullptr},
        {"error count up", nullptr, 'p', BM_ERROR_OPEN, false, "", {},
         [] { EXPECT_EQ(fl_error, 1); }},
        {"error count never below 0", nullptr, 'p', BM_ERROR_CLOSE, false, "", {},
         [] { EXPECT_EQ(fl_error, 0); }},
        {"cursor display asked", [](dt::Rig &) { fl_cursor = 1; }, 'c', BM_CURSOR_POS, false, "",
         {{'c', BM_CURSOR_POS, true, int_payload(1)}}, nullptr},
        {"saving starts", nullptr, 'd', BM_SAVE_START, false, "", {},
         [] {
             // Mode 1 is a load and mode 2 a save; both return to 0 when the work is done.
             EXPECT_EQ(edit_mode, 2);
             EXPECT_NE(core_wait, nullptr) << "wait panel open";
         }},
        {"wait panel closed", [](dt::Rig &) { dm_wait_open(core1); }, 'd', BM_WAIT_CLOSE, false,
         "", {}, [] { EXPECT_EQ(core_wait, nullptr); }},
        {"a child's panel hidden clears its slot", nullptr, 'p', BM_PE_HIDDEN, true,
         int_payload(1), {}, [] { EXPECT_EQ(tb_window_id[1], 0u); }},
        {"a defaults list inside the work directory is kept", nullptr, 'd', BM_DEF_LOADLIST,
         true, "", {}, nullptr},
        // refused by the protocol table: nothing goes out, nothing changes
        {"save request from propedit", nullptr, 'p', BM_SAVE_END, true, design, {},
         [] { EXPECT_EQ(fl_save_mode, 0); }},
        {"save request from a stranger", nullptr, 'x', BM_SAVE_TEMP, true, design, {},
         [] { EXPECT_EQ(fl_save_mode, 0); }},
        {"a save name without its NUL", nullptr, 'd', BM_SAVE_END, true, "design.inf", {},
         [] { EXPECT_EQ(fl_save_mode, 0); }},
        {"a registration of three bytes", nullptr, 'x', BM_REGISTER, true, std::string(3, '\1'),
         {}, [] { EXPECT_EQ(ct_child_window, 3); }},
        {"a load start with a non-zero byte", nullptr, 'd', BM_LOAD_START, true,
         std::string(255, '\0') + "x", {}, [] { EXPECT_EQ(edit_mode, 0); }},
        {"a defaults list outside the work directory", nullptr, 'd', BM_DEF_LOADLIST, true,
         name_payload("../outside"), {}, [] { EXPECT_STREQ(bf_default_tmp, ""); }},
        {"load done from canvasedit", nullptr, 'c', BM_LOAD_LIST, false, "", {},
         [] { EXPECT_EQ(fl_menu_mode, 1); }},
    };
    for (const Row &r0 : rows) {
        SCOPED_TRACE(r0.name);
        Row r = r0;
        // The accepted path is composed from pr_work_dir(), so its payload and expectation are
        // filled in here. The empty payload marks the row; the refused one with "../outside" has
        // the same id but keeps its own values.
        if (r.id == BM_DEF_LOADLIST && r.payload.empty()) {
            std::string p = std::string(pr_work_dir()) + "/DEFLIST";
            r.payload = name_payload(p.c_str());
            r.state = [p] { EXPECT_EQ(std::string(bf_default_tmp), p); };
        }
        // each row from the start state
        dt::Rig h;
        h.start();
        // An ASSERT inside start() returns from start() alone, so the failure has to be asked for
        // here before the row runs on a half-started designmain.
        if (!::testing::Test::HasFatalFailure())
            run_row(h, r);
        // Runs after a failure too, because it restores the working directory and the environment
        // variables.
        h.stop();
        // HasFatalFailure stays true for the rest of the test, so the remaining rows would be
        // started and then skipped.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// ------------------------------------------------------------ logs

TEST_F(HubTest, LogLinesWithoutALogFileArePrinted)
{
    reg(df, BM_SLOT_DF);
    testing::internal::CaptureStdout();
    send(df, BM_LOG, name_payload("a line of the log"));
    std::string printed = testing::internal::GetCapturedStdout();
    // The newline is designmain's addition; the payload ends with its NUL.
    EXPECT_NE(printed.find("a line of the log\n"), std::string::npos) << printed;
}

// ------------------------------------------------------------ dead children

TEST_F(HubTest, EachChildsDeathShowsTheErrorPanelNamingIt)
{
    reg(df, BM_SLOT_DF);
    reg(pe, BM_SLOT_PE);
    // Slot 0 marks canvasedit, whose death is not noticed through a process id here but arrives as
    // a message from designfile.
    const struct {
        int slot;
        const char *name;  // EUC-JP
    } cases[] = {
        {BM_SLOT_DF, "\xa1\xca\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xb4\xc9\xcd\xfd\xa1\xcb"},
        {BM_SLOT_PE, "\xa1\xca\xbe\xdc\xba\xd9\xc0\xdf\xc4\xea\xb2\xe8\xcc\xcc\xa1\xcb"},
        {0, "\xa1\xca\xca\xd4\xbd\xb8\xb2\xe8\xcc\xcc\xa1\xcb"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.slot);
        // Closes the panel of the previous round. If it stayed open, the wait below would succeed
        // at once without a new report.
        pr_error_button(nullptr, nullptr, 5);
        settle();
        ASSERT_EQ(core_err, nullptr);
        if (c.slot) {
            // a real child of this process, killed: the handler reaps it
            // and the loop reports it without any X event arriving
            pid_t pid = fork();
            if (pid == 0) {
                // The forked copy just waits for its signal. Should pause() return, _exit leaves
                // without running the test program's exit handlers a second time.
                pause();
                _exit(0);
            }
            ASSERT_GT(pid, 0);
            // The pid must be in the table before the kill: the death may be handled at once, and
            // it could not be matched to a slot otherwise.
            tb_process_id[c.slot] = pid;
            kill(pid, SIGKILL);
        } else {
            // canvasedit's death as designfile reports it
            TKsend(df.core, core1->kit, BM_CHILD_DEAD, (char *)int_payload(99999).data(), 4);
        }
        ASSERT_TRUE(until([] { return core_err != nullptr; }, 3000)) << "error panel shown";
        ASSERT_NE(tb_error_mesg.text, nullptr);
        std::string text = tb_error_mesg.text;
        EXPECT_NE(text.find(c.name), std::string::npos);
        // rfind with position 0 can match at the start alone, so this tests for a prefix.
        EXPECT_EQ(text.rfind("\xbd\xc5\xcd\xd7\xa4\xca\xa5\xd7\xa5\xed\xa5\xbb\xa5\xb9", 0), 0u)
            << "starts with the fixed text";
    }
    // while ending, deaths are not reported
    pr_error_button(nullptr, nullptr, 5);
    settle();
    fl_ending_mode = 1;
    TKsend(df.core, core1->kit, BM_CHILD_DEAD, (char *)int_payload(12345).data(), 4);
    // The message must have been dispatched before the absence of a panel means anything.
    settle();
    EXPECT_EQ(core_err, nullptr);
    // Put back before TearDown, which runs the real ending through pr_ending.
    fl_ending_mode = 0;
}

// ------------------------------------------------------------ LOAD and exit

// Press and release at a point of a panel.
void click(Ktcore *c, int x, int y)
{
    // x and y are relative to the panel, while the pointer is moved in root coordinates. The press
    // is fully dispatched before the release goes out, so a button sees them as two separate
    // steps.
    int rx = 0, ry = 0;
    kt::root_position(root->dis, c->kit, &rx, &ry);
    kt::move_to(root->dis, rx + x, ry + y);
    kt::button(root->dis, 1, true);
    dt::Rig::settle();
    kt::button(root->dis, 1, false);
    dt::Rig::settle();
}

TEST_F(HubTest, LoadButtonShowsDesignfilesPanelOrIsRefused)
{
    reg(df, BM_SLOT_DF);
    reg(pe, BM_SLOT_PE);
    ASSERT_NE(tb_load_button.hed.id, nullptr);
    // Before the panel is viewable a click would land on whatever lies at that place of the
    // screen.
    ASSERT_TRUE(until([] { return kt::wait_viewable(root->dis, core1->kit, 100); }));
    int bx = 0, by = 0, bw = 0, bh = 0;
    TKgeometry(core1, &tb_load_button.hed, &bx, &by, &bw, &bh);
    click(core1, bx + bw / 2, by + bh / 2);
    EXPECT_EQ(tb_load_button.flg, 1);
    ASSERT_EQ(df.of(BM_SHOW).size(), 1u);
    EXPECT_EQ(df.of(BM_SHOW)[0].data, byte_payload(1));
    EXPECT_EQ(core_err, nullptr);
    click(core1, bx + bw / 2, by + bh / 2);
    EXPECT_EQ(tb_load_button.flg, 0);
    // The list was not cleared in between, so index 0 is the show from the first click and index 1
    // the hide from the second.
    ASSERT_EQ(df.of(BM_SHOW).size(), 2u);
    EXPECT_EQ(df.of(BM_SHOW)[1].data, byte_payload(0));

    // a tool selected: switching on is refused and the button turned back
    edit.type = 11;
    df.got.clear();
    click(core1, bx + bw / 2, by + bh / 2);
    EXPECT_EQ(tb_load_button.flg, 0);
    EXPECT_TRUE(df.of(BM_SHOW).empty());
    ASSERT_NE(core_err, nullptr);
    EXPECT_STREQ(tb_error_mesg.text, kNotDone);
    // edit is a global of the program and outlives this test, so the selected tool is taken back.
    edit.type = 0;
}

// designfile's word that its panel closed can answer a hide asked for
// before the user pressed LOAD or SAVE (a slow designfile at the end of
// a load or a save): arriving between the press and the release, it no
// longer turns the pressed button off, whose release would then hide the
// panel instead of showing it.  With nothing held it turns the button off.
TEST_F(HubTest, ACloseArrivingWhileTheFileButtonIsHeldLeavesItToTheRelease)
{
    // The second round goes on in the same designmain. df and pe register again with the windows
    // that already hold their slots, and whatever that sends designfile is cleared below.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "SAVE" : "LOAD");
        Ktbutn *b = editing ? &tb_save_button : &tb_load_button;
        reg(df, BM_SLOT_DF);
        reg(pe, BM_SLOT_PE);
        if (editing) {
            reg(ce, BM_SLOT_CE);
            send(df, BM_LOAD_LIST);  // the load done: the edit menu
        }
        df.got.clear();
        ASSERT_NE(b->hed.id, nullptr);
        ASSERT_TRUE(until([] { return kt::wait_viewable(root->dis, core1->kit, 100); }));
        int bx = 0, by = 0, bw = 0, bh = 0, rx = 0, ry = 0;
        TKgeometry(core1, &b->hed, &bx, &by, &bw, &bh);
        kt::root_position(root->dis, core1->kit, &rx, &ry);
        kt::move_to(root->dis, rx + bx + bw / 2, ry + by + bh / 2);
        // Pressed without click(), since the close message has to arrive between press and
        // release.
        kt::button(root->dis, 1, true);
        settle();
        // The button switches on at the press already; the message to designfile goes out at the
        // release.
        ASSERT_EQ(b->flg, 1);
        send(df, BM_DF_CLOSED, int_payload(1));
        EXPECT_EQ(b->flg, 1) << "held";
        kt::button(root->dis, 1, false);
        settle();
        EXPECT_EQ(b->flg, 1);
        ASSERT_EQ(df.of(BM_SHOW).size(), 1u);
        EXPECT_EQ(df.of(BM_SHOW)[0].data, byte_payload(1)) << "shown, not hidden";

        // The same message again, now with the mouse button up, must have the opposite effect.
        send(df, BM_DF_CLOSED, int_payload(1));
        EXPECT_EQ(b->flg, 0) << "a close with nothing held";
        if (editing) {
            EXPECT_NE(kinf_menu_tree[1]->id, nullptr) << "the edit commands back";
        }
    }
}

// A click on the panel's close box.
void close_box(Ktcore *c)
{
    // A failed ASSERT leaves this helper but not the test that called it; the caller notices by
    // its own checks.
    ASSERT_NE(c->titl.clos, nullptr) << "the panel has a close box";
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(kt::wait_viewable(root->dis, c->kit));
    TKgeometry(c, c->titl.clos, &x, &y, &w, &h);
    click(c, x + w / 2, y + h / 2);
}

TEST_F(HubTest, CloseBoxDuringASaveDoesNothingThenContinueKeepsAndQuitEnds)
{
    reg(df, BM_SLOT_DF);
    send(df, BM_SAVE_START);
    ASSERT_EQ(edit_mode, 2);
    // (the wait panel, which takes the input while it is open, closed
    // so that the close box itself is pressed)
    send(df, BM_WAIT_CLOSE);
    ASSERT_EQ(core_wait, nullptr);
    close_box(core1);
    EXPECT_EQ(core_exit, nullptr) << "no exit panel during a save";
    // Brings edit_mode from 2 back to 0, which is the condition for the close box to work again.
    send(df, BM_SAVE_ENDED);
    ASSERT_EQ(edit_mode, 0);

    close_box(core1);
    ASSERT_NE(core_exit, nullptr) << "exit panel after the save";
    // The pointer is tested again inside the condition because pumping the loop may close the
    // panel and clear it.
    ASSERT_TRUE(until([] { return core_exit && core_exit->stat == 1; }));
    ASSERT_TRUE(kt::wait_viewable(root->dis, core_exit->kit));
    // The point is 140, 140 inside the exit panel; the other button is pressed at 260, 140 below.
    click(core_exit, 80 + 60, 120 + 20);  // 継　続
    EXPECT_EQ(core_exit, nullptr);
    EXPECT_FALSE(ended_) << "the builder goes on";
    EXPECT_TRUE(TKchkcore2(core1));

    close_box(core1);
    ASSERT_NE(core_exit, nullptr);
    ASSERT_TRUE(kt::wait_viewable(root->dis, core_exit->kit));
    // until() only ever turns this flag on, so an old true would satisfy the wait below at once.
    ended_ = false;
    // 終　了: the loop is told to end at the release
    int rx = 0, ry = 0;
    kt::root_position(root->dis, core_exit->kit, &rx, &ry);
    kt::move_to(root->dis, rx + 200 + 60, ry + 120 + 20);
    kt::button(root->dis, 1, true);
    kt::button(root->dis, 1, false);
    EXPECT_TRUE(until([] { return ended_; })) << "the loop is told to end";
    EXPECT_EQ(core_exit, nullptr);
    // The flag is static and shared by all Rigs, so it is cleared for the tests that follow.
    ended_ = false;
}

}  // namespace
