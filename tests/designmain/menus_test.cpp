// designmain's edit, test and reorder menus, the parts palettes and the
// template palette, driven in process on the private X server with XTest
// clicks on the real panels; what the stand-ins for canvasedit, propedit
// and designfile receive is read back.
#include "dmtest.h"

#include <X11/keysym.h>

using dt::Child;
using dt::int_payload;

namespace {

// Reads a recorded tool message back into an ST_EDIT. The struct is zeroed first, so a payload
// that fails to unpack is reported and then reads as zeros, not as leftover stack contents.
ST_EDIT edit_of(const dt::Msg &m)
{
    ST_EDIT e;
    memset(&e, 0, sizeof e);
    EXPECT_EQ(pr_edit_unpack((char *)m.data.data(), (int)m.data.size(), &e), 0);
    return e;
}

// Includes the NUL that the text messages must end with: "T12" becomes 4 bytes.
std::string text_payload(const std::string &s) { return std::string(s.c_str(), s.size() + 1); }

// Packs a pair of template names. With BM_TPL_RENAME the first is the present name and the second
// the new one, an empty second name removing the template. Both must fit their fields, as strcpy
// does not check.
std::string tenp_payload(const char *name1, const char *name2)
{
    ST_TENP_MSG t;
    memset(&t, 0, sizeof t);
    strcpy(t.name1, name1);
    strcpy(t.name2, name2);
    char b[BM_TENP_SIZE];
    pr_tenp_pack(&t, b);
    return std::string(b, sizeof b);
}

// Starts each test in the edit menu with the three children registered and no recorded messages.
// The members are public because open_palette and the case lambdas use them from outside.
class Menus : public dt::Hub {
public:
    void SetUp() override
    {
        dt::Hub::SetUp();
        reg(df, BM_SLOT_DF);
        reg(pe, BM_SLOT_PE);
        // canvasedit has to be in the table before the load is reported done; without it
        // designmain would stay in the LOAD menu.
        reg(ce, BM_SLOT_CE);
        send(df, BM_LOAD_LIST);  // the load is done: the edit menu enters
        ASSERT_NE(tb_move_button.hed.id, nullptr);
        ASSERT_TRUE(until([] { return kt::wait_viewable(root->dis, core1->kit, 100); }));
        // Drops the tables, the grid settings and the other messages of the preparation, so a test
        // sees its own traffic alone.
        clear();
    }
    void TearDown() override
    {
        pr_error_button(nullptr, nullptr, 5);
        dt::Hub::TearDown();
    }

    // The error panel is up with "編集操作が完了していません"; dismissed.
    void expect_refused(const std::string &what)
    {
        // An EXPECT, so that the panel is dismissed below even when a check fails; a panel left
        // open would disturb the next case of a table.
        EXPECT_NE(core_err, nullptr) << what << ": error panel";
        if (core_err) {
            EXPECT_STREQ(tb_error_mesg.text, kNotDone) << what;
        }
        pr_error_button(nullptr, nullptr, 5);
        settle();
    }
    std::vector<int> ce_ids() { return ce.ids(); }
};

// ------------------------------------------------------------ tool buttons

// Open a parts palette by its menu button and make it tall enough to
// show every row: resized to 700, it snaps to the content height plus the
// margin.
Ktcore *open_palette(Menus &m, Ktbutn *menu_button, Ktcore **palette, Ktcanv *canvas)
{
    // The palette is passed as a pointer to the global pointer because that global is null until
    // this press creates the panel. ASSERT is not possible in a function that returns a value,
    // hence the EXPECTs and the explicit null test.
    m.press(menu_button);
    EXPECT_EQ(menu_button->flg, 1);
    EXPECT_NE(*palette, nullptr);
    if (!*palette)
        return nullptr;
    Window w = (*palette)->kit;
    EXPECT_TRUE(dt::Rig::until([&] { return kt::wait_viewable(root->dis, w, 50); }));
    // (moved to the top, so that the rows fit on the screen)
    int x = 0, y = 0;
    kt::root_position(root->dis, w, &x, &y);
    // root_position gives the corner inside the 3-pixel border, so 3 is taken off to keep the
    // window in its column. The event and display palettes thus stay side by side and do not cover
    // each other.
    XMoveResizeWindow(root->dis, w, x - 3, 0, 400, 700);
    // For a content height of 612 with 2 and 40 as the other terms this is 612 + 4 + 40 + 16 =
    // 672, the same result the Palette table below expects.
    int want = canvas->ch + 2 * canvas->wh + canvas->y + 16;
    // Waits for the server's window height and for designmain's own canvas height, since the
    // second follows after the first has been reported back.
    EXPECT_TRUE(dt::Rig::until([&] {
        return kt::attributes(root->dis, w).height == want && canvas->h == canvas->ch + 4;
    })) << "snapped to the content";
    dt::Rig::settle();
    // The tool buttons sit on the canvas's own panel, not on the palette frame, so presses on them
    // must be given this core.
    return TKcanvcore(canvas);
}

TEST_F(Menus, EveryToolButtonSelectsItsKindAndVariantAndGoesOffAgain)
{
    // the palettes where their placement puts them: the display parts
    // left of the main panel at the bottom, the event parts left of it
    press(&tb_event_button);
    press(&tb_graph_button);
    ASSERT_TRUE(core_event && core_graph);
    int rw = root->rw, rh = root->rh;
    // Counted from the right edge: 170 + 6 for the main panel's strip, then 400 + 6 for each
    // palette, the 6 being two 3-pixel borders. On a screen 1280 wide gx is 698 and ex is 292.
    int gx = rw - 400 - 6 - 170 - 6, ex = gx - 400 - 6;
    int x = 0, y = 0;
    ASSERT_TRUE(until([&] { return kt::wait_viewable(root->dis, core_graph->kit, 50); }));
    kt::root_position(root->dis, core_graph->kit, &x, &y);
    EXPECT_EQ(x, gx + 3);  // inside its 3-pixel border
    EXPECT_EQ(y, rh - 400 - 6 + 3);
    ASSERT_TRUE(until([&] { return kt::wait_viewable(root->dis, core_event->kit, 50); }));
    kt::root_position(root->dis, core_event->kit, &x, &y);
    EXPECT_EQ(x, ex + 3);
    EXPECT_EQ(y, rh - 400 - 6 + 3);
    // Closed again because open_palette expects its press to open the palette; on an open one the
    // press would close it.
    press(&tb_event_button);
    press(&tb_graph_button);
    EXPECT_EQ(core_event, nullptr);
    EXPECT_EQ(core_graph, nullptr);
    Ktcore *ec = open_palette(*this, &tb_event_button, &core_event, &tb_event_canvas);
    Ktcore *gc = open_palette(*this, &tb_graph_button, &core_graph, &tb_graph_canvas);
    ASSERT_TRUE(ec && gc);

    // One button with the panel it is pressed on and the type and variant that canvasedit should
    // be told.
    struct Tool {
        Ktcore *c;
        Ktbutn *b;
        int type, variant;
    };
    std::vector<Tool> tools;
    // Button i of the array belongs to entry i of the tool table, so the expectation comes from
    // the same table the program uses.
    for (int i = 0; i < DM_EVENT_TOOLS; i++)
        tools.push_back({ec, &tb_event_tool[i], tb_event_tools[i].type, tb_event_tools[i].variant});
    for (int i = 0; i < DM_GRAPH_TOOLS; i++)
        tools.push_back({gc, &tb_graph_tool[i], tb_graph_tools[i].type, tb_graph_tools[i].variant});
    // Since the expectations come from the program's tables, a tool dropped from them would go
    // unnoticed without this fixed total.
    ASSERT_EQ(tools.size(), 58u);
    for (auto &t : tools) {
        SCOPED_TRACE(std::to_string(t.type) + "/" + std::to_string(t.variant));
        ce.got.clear();
        press(t.c, t.b);
        // Selecting sends two messages: a reset with type 0 and mode 0, then the tool itself.
        // Switching off sends BM_TOOL with type 0 and no reset.
        ASSERT_EQ(ce_ids(), (std::vector<int>{BM_TOOL_RESET, BM_TOOL}));
        ST_EDIT r = edit_of(ce.got[0]), s = edit_of(ce.got[1]);
        EXPECT_EQ(r.type, 0);
        EXPECT_EQ(r.mode, 0);
        EXPECT_EQ(s.type, t.type);
        EXPECT_EQ(s.mode, t.variant);
        EXPECT_EQ(t.b->flg, 1);
        ce.got.clear();
        press(t.c, t.b);
        ASSERT_EQ(ce_ids(), (std::vector<int>{BM_TOOL}));
        EXPECT_EQ(edit_of(ce.got[0]).type, 0);
        EXPECT_EQ(t.b->flg, 0);
        // The shared selection has to be empty again, because edit.type is also what makes other
        // commands refuse.
        EXPECT_EQ(edit.type, 0);
    }

    // a second tool switches the first off, across the palettes
    press(ec, &tb_event_tool[8]);
    ce.got.clear();
    press(gc, &tb_graph_tool[9]);
    // The two tools are on different palettes, so this shows that there is one selection for both
    // and not one per palette.
    EXPECT_EQ(tb_event_tool[8].flg, 0);
    EXPECT_EQ(tb_graph_tool[9].flg, 1);
    ASSERT_EQ(ce_ids(), (std::vector<int>{BM_TOOL_RESET, BM_TOOL}));
    EXPECT_EQ(edit_of(ce.got[1]).type, 5);
    // canvasedit's 19 switches every tool off
    send(ce, BM_TOOL_RESET);
    EXPECT_EQ(tb_graph_tool[9].flg, 0);
    EXPECT_EQ(edit.type, 0);

    // while propedit shows an error a tool is not taken
    send(pe, BM_ERROR_OPEN);
    // Cleared after the error message was sent, so that an empty list proves the press itself sent
    // nothing.
    ce.got.clear();
    press(ec, &tb_event_tool[0]);
    EXPECT_EQ(tb_event_tool[0].flg, 0);
    EXPECT_TRUE(ce.got.empty());

    // the close box of a palette turns its menu button off
    Ktcore *pal = core_event;
    ASSERT_TRUE(pal && pal->titl.clos);
    press(pal, pal->titl.clos);
    EXPECT_EQ(tb_event_button.flg, 0);
    EXPECT_EQ(core_event, nullptr);
}

// Checks the arithmetic of pr_panel_snap alone, without opening a palette. A height that shows n
// rows is 60 + 68n, so the steps are 128, 196, 264 and so on, and the canvas is 56 less than the
// window.
TEST(Palette, SnapsToWholeRows)
{
    // margin 2 x 2 + 40 + 16 = 60; rows of 68
    const struct {
        // A height of -1 means the function asks for no change. For a request of 200 the steps
        // passed are 128 and 196, the next is 264, and the canvas becomes 264 - 56 = 208.
        int requested, content, height, canvas;
    } cases[] = {
        {100, 408, 128, 72},     // below one row: one row
        {128, 408, 196, 140},    // exactly one row: the next
        {200, 408, 264, 208},    // between rows 2 and 3: row 3
        {460, 408, 468, 412},    // past the content's rows, above its end
        {468, 408, -1, 0},       // exactly the content: as requested
        {900, 612, 672, 616},    // taller than the content: the content
        {500, 0, 60, 4},         // no rows: the loop ends, the empty content
        {30, 0, -1, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.requested);
        int ch = 0;
        EXPECT_EQ(pr_panel_snap(c.requested, c.content, 40, 2, &ch), c.height);
        // With no new height there is no canvas height to compare, so the last column is not
        // looked at for the -1 rows.
        if (c.height > 0) {
            EXPECT_EQ(ch, c.canvas);
        }
    }
}

TEST_F(Menus, APaletteResizedBetweenRowsSnapsToTheNextRow)
{
    press(&tb_event_button);
    ASSERT_NE(core_event, nullptr);
    Window w = core_event->kit;
    ASSERT_TRUE(until([&] { return kt::wait_viewable(root->dis, w, 50); }));
    // Asks for 294, which is 30 beyond three rows (264); the next step is four rows, 332, with a
    // canvas of 276.
    XResizeWindow(root->dis, w, 400, 3 * 68 + 60 + 30);
    EXPECT_TRUE(until([&] { return kt::attributes(root->dis, w).height == 4 * 68 + 60; }))
        << kt::attributes(root->dis, w).height;
    // The program's own resize to 332 is reported back as another size change. Fed to
    // pr_panel_snap, a height exactly on a step yields the next one, as 128 gives 196 above, so a
    // second snap would make the palette grow again.
    settle();
    EXPECT_EQ(tb_event_canvas.h, 4 * 68 + 4);
    EXPECT_EQ(kt::attributes(root->dis, w).height, 4 * 68 + 60) << "no further snapping";
}

// ------------------------------------------------------------ refusals

TEST_F(Menus, EditCommandsAreRefusedWhilePropeditShowsAnError)
{
    struct Case {
        const char *name;
        Ktbutn *b;
        std::vector<int> sent;  // to canvasedit once allowed
        int flg_after;          // state once allowed
    };
    // Used twice, first refused and then allowed, and the order matters in the second pass: paste
    // stays on as a tool and would have the others refused, so it comes last.
    const std::vector<Case> cases = {
        {"copy", &tb_copy_button, {BM_COPY}, 0},
        {"delete", &tb_delete_button, {BM_EDIT_MODE}, 0},
        {"undo", &tb_undo_button, {BM_UNDO}, 0},
        {"detail settings", &tb_settei_button, {BM_EDIT_MODE}, 1},
        {"panel settings", &tb_panel_settei_button, {BM_EDIT_MODE}, 0},
        {"group", &tb_array_create_button, {BM_GROUP}, 0},
        {"paste", &tb_paste_button, {BM_PASTE_ON}, 1},
    };
    send(pe, BM_ERROR_OPEN);
    ASSERT_EQ(fl_error, 1);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the lists of all three children, as propedit is checked for silence too.
        clear();
        press(c.b);
        EXPECT_EQ(c.b->flg, 0) << "turned back";
        // Also dismisses the panel, so that the next button can be pressed.
        expect_refused(c.name);
        EXPECT_TRUE(ce.got.empty());
        EXPECT_TRUE(pe.got.empty());
    }
    // the reorder mode likewise (its menu does not come)
    clear();
    press(&tb_reentry_button);
    EXPECT_EQ(tb_reentry_button.flg, 0);
    expect_refused("reorder");
    // The reorder buttons have no id as long as their menu is not entered.
    EXPECT_EQ(tb_arr_top.hed.id, nullptr);
    EXPECT_TRUE(ce.got.empty());

    // propedit's error panel is gone: the commands go out; an extra 32
    // keeps the count at 0
    send(pe, BM_ERROR_CLOSE);
    send(pe, BM_ERROR_CLOSE);
    // One open and two closes: a count that went to -1 would swallow the next error.
    EXPECT_EQ(fl_error, 0);
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        press(c.b);
        EXPECT_EQ(core_err, nullptr);
        EXPECT_EQ(ce_ids(), c.sent);
        EXPECT_EQ(c.b->flg, c.flg_after);
        // what the payloads say: delete 4, detail 7, panel 8
        int want = c.b == &tb_delete_button ? 4 : c.b == &tb_settei_button ? 7 : 8;
        // want is meaningful for the three commands sent as BM_EDIT_MODE; for the others it holds
        // 8 and is not used.
        if (!ce.got.empty() && ce.got[0].id == BM_EDIT_MODE) {
            EXPECT_EQ(ce.got[0].data, int_payload(want));
        }
        if (c.b == &tb_settei_button) {
            // detail settings off: propedit hides
            clear();
            // Detail settings stays on after its first press. It is switched off here, before the
            // next case, and that goes to propedit as a hide, not to canvasedit.
            press(c.b);
            EXPECT_TRUE(ce.got.empty());
            ASSERT_EQ(pe.ids(), (std::vector<int>{BM_SHOW}));
            EXPECT_EQ(pe.got[0].data, std::string(1, '\0'));
        }
    }
    // a paste is a tool: copy is refused while it is on, then off sends 44
    clear();
    // Paste is still on from the last case of the loop, which is what makes copy refuse.
    press(&tb_copy_button);
    expect_refused("copy during a paste");
    EXPECT_TRUE(ce.got.empty());
    press(&tb_paste_button);
    EXPECT_EQ(ce_ids(), (std::vector<int>{BM_PASTE_OFF}));
    EXPECT_EQ(edit.type, 0);
}

// ------------------------------------------------------------ menus

TEST_F(Menus, TestReorderGroupAndPrintSendWhatTheirButtonsSay)
{
    struct Case {
        const char *name;
        std::function<void(Menus &)> act;
        std::vector<std::pair<int, int>> sent;  // (id, int payload or -99 none)
        std::function<void()> state;
    };
    // Marks a message without payload. It must differ from the real values in the table, which
    // include -1.
    const int N = -99;
    // The cases share one designmain and run in this order, so each has to end in the edit menu
    // with its error panel dismissed.
    const std::vector<Case> cases = {
        {"move then resize",
         [](Menus &m) {
             // Move sends 0 and resize 1. Going from one to the other sends no off in between; the
             // -1 comes when the active button is pressed again.
             m.press(&tb_move_button);
             m.press(&tb_resize_button);
             m.press(&tb_resize_button);
         },
         {{BM_EDIT_MODE, 0}, {BM_EDIT_MODE, 1}, {BM_EDIT_MODE, -1}},
         [] {
             EXPECT_EQ(tb_move_button.flg, 0);
             EXPECT_EQ(tb_resize_button.flg, 0);
         }},
        {"grid and snap", [](Menus &m) {
             m.press(&tb_section_button);
             m.press(&tb_section_button);
             m.press(&tb_revise_button);
         },
         {{BM_GRID_ON, N}, {BM_GRID_OFF, N}, {BM_SNAP_ON, N}}, nullptr},
        {"test mode and back",
         [](Menus &m) {
             m.press(&tb_test_button);
             // A button's id tells whether its menu is on the panel: the test menu has come and
             // the edit menu gone.
             EXPECT_EQ(tb_test_end_button.hed.id != nullptr, true);
             EXPECT_EQ(tb_copy_button.hed.id, nullptr) << "the edit menu left";
             m.press(&tb_print_button);
             // The print button stays on until canvasedit reports the end, and no further message
             // answers that report.
             m.send(m.ce, BM_PRINT_DONE);
             EXPECT_EQ(tb_print_button.flg, 0);
             m.press(&tb_test_end_button);
         },
         {{BM_SHOW, N}, {BM_TEST_MODE, 1}, {BM_PRINT, N}, {BM_TEST_MODE, 2}},
         [] {
             EXPECT_NE(tb_copy_button.hed.id, nullptr);
             EXPECT_EQ(tb_test_end_button.hed.id, nullptr);
         }},
        {"reorder mode with both area choices and canvasedit's echoes",
         [](Menus &m) {
             // Move is switched on so that entering the reorder mode has something to switch off;
             // that is the -1 at the head of the expected list. The 0 sent by this press is
             // dropped on the next line.
             m.press(&tb_move_button);
             m.ce.got.clear();
             m.press(&tb_reentry_button);
             EXPECT_EQ(tb_arr_all.flg, 1);
             EXPECT_EQ(tb_arr_area.flg, 0);
             EXPECT_EQ(tb_copy_button.hed.id, nullptr);
             EXPECT_NE(tb_reentry_button.hed.id, nullptr);
             m.press(&tb_arr_area);   // 範囲指定 on: 71
             m.press(&tb_arr_all);    // 画面全体 on: 72
             m.press(&tb_arr_all);    // 画面全体 off: 範囲指定 on, 71
             // The two area buttons exclude each other and one of them is on throughout: switching
             // one off switches the other on and sends its message.
             EXPECT_EQ(tb_arr_area.flg, 1);
             EXPECT_EQ(tb_arr_all.flg, 0);
             m.press(&tb_arr_top);
             m.press(&tb_arr_up);
             m.press(&tb_arr_down);
             m.press(&tb_arr_bottom);
             // This echo finds the other choice active, so it changes the buttons and is answered
             // with BM_ORDER_SCREEN, the second last entry of the expected list.
             m.send(m.ce, BM_ORDER_SCREEN);  // echoed back
             EXPECT_EQ(tb_arr_all.flg, 1);
             // Relies on the four ids from BM_ORDER_TOP to BM_ORDER_BOTTOM being consecutive.
             for (int id = BM_ORDER_TOP; id <= BM_ORDER_BOTTOM; id++)
                 m.send(m.ce, id);           // flashed, nothing sent
             m.send(m.ce, BM_ORDER_OFF);     // reorder ends, 70 back
         },
         {{BM_EDIT_MODE, -1}, {BM_ORDER_ON, N}, {BM_ORDER_AREA, N}, {BM_ORDER_SCREEN, N},
          {BM_ORDER_AREA, N}, {BM_ORDER_TOP, N}, {BM_ORDER_UP, N}, {BM_ORDER_DOWN, N},
          {BM_ORDER_BOTTOM, N}, {BM_ORDER_SCREEN, N}, {BM_ORDER_OFF, N}},
         [] {
             EXPECT_EQ(tb_reentry_button.flg, 0);
             EXPECT_EQ(tb_arr_top.hed.id, nullptr);
             EXPECT_NE(tb_copy_button.hed.id, nullptr);
             EXPECT_EQ(tb_move_button.flg, 0);
         }},
        {"group and group editing",
         [](Menus &m) {
             m.press(&tb_array_create_button);
             m.press(&tb_array_edit_button);
             // Coming from canvasedit, the off is not sent back. The single BM_GROUP_EDIT_OFF in
             // the list belongs to the last press.
             m.send(m.ce, BM_GROUP_EDIT_OFF);
             EXPECT_EQ(tb_array_edit_button.flg, 0);
             m.press(&tb_array_edit_button);
             m.press(&tb_array_edit_button);
         },
         {{BM_GROUP, N}, {BM_GROUP_EDIT_ON, N}, {BM_GROUP_EDIT_ON, N}, {BM_GROUP_EDIT_OFF, N}},
         nullptr},
        {"template registration, refused while a template is edited",
         [](Menus &m) {
             m.press(&tb_tenplate_button);
             m.send(m.ce, BM_TPL_REG_OFF);
             EXPECT_EQ(tb_tenplate_button.flg, 0);
             m.send(m.ce, BM_TPL_EDIT_ON);
             m.press(&tb_tenplate_button);
             EXPECT_EQ(tb_tenplate_button.flg, 0);
             // The panel must be dismissed within the case, because the loop ends each case by
             // checking that none is open.
             m.expect_refused("registration");
             m.send(m.ce, BM_TPL_EDIT_OFF);
         },
         {{BM_TPL_REG_ON, N}}, nullptr},
        {"canvasedit's move and resize echoes",
         [](Menus &m) {
             // The numbers differ by direction: canvasedit reports move as 1 and resize as 2,
             // while the buttons send 0 and 1 for them.
             m.send(m.ce, BM_EDIT_MODE, int_payload(2));
             EXPECT_EQ(tb_resize_button.flg, 1);
             EXPECT_EQ(tb_move_button.flg, 0);
             m.send(m.ce, BM_EDIT_MODE, int_payload(1));
             EXPECT_EQ(tb_resize_button.flg, 0);
             EXPECT_EQ(tb_move_button.flg, 1);
             m.send(m.ce, BM_PASTE_ON);
             EXPECT_EQ(tb_paste_button.flg, 1);
             m.send(m.ce, BM_PASTE_OFF);
             // Value 3 stands for the detail settings panel here; its button follows the panel
             // being shown and hidden without a message to canvasedit.
             m.send(m.pe, BM_PE_SHOWN, int_payload(3));
             EXPECT_EQ(tb_settei_button.flg, 1);
             m.send(m.pe, BM_PE_HIDDEN, int_payload(3));
             EXPECT_EQ(tb_settei_button.flg, 0);
         },
         {}, nullptr},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.act(*this);
        std::vector<std::pair<int, int>> got;
        for (auto &m : ce.got) {
            int v = N;
            if (m.has)
                pr_msg_int((char *)m.data.data(), (int)m.data.size(), &v);
            got.emplace_back(m.id, v);
        }
        std::vector<std::pair<int, int>> want;
        // BM_SHOW in the test mode case goes to propedit, while got holds canvasedit's messages,
        // so it is left out of the comparison.
        for (auto &s : c.sent)
            if (s.first != BM_SHOW)
                want.push_back(s);
        EXPECT_EQ(got, want);
        if (c.state)
            c.state();
        EXPECT_EQ(core_err, nullptr);
    }
}

TEST_F(Menus, TestModeIsRefusedWithAToolAndClosesThePalettes)
{
    press(&tb_event_button);
    ASSERT_NE(core_event, nullptr);
    ASSERT_TRUE(until([] { return kt::wait_viewable(root->dis, core_event->kit, 50); }));
    press(TKcanvcore(&tb_event_canvas), &tb_event_tool[0]);
    ASSERT_EQ(edit.type, 11);
    clear();
    press(&tb_test_button);
    expect_refused("test with a tool");
    EXPECT_TRUE(ce.got.empty());
    // A second press drops the tool, which removes the reason for the refusal.
    press(TKcanvcore(&tb_event_canvas), &tb_event_tool[0]);
    clear();
    press(&tb_test_button);
    EXPECT_EQ(core_event, nullptr) << "the palette closed";
    EXPECT_EQ(tb_event_button.flg, 0);
    ASSERT_EQ(pe.ids(), (std::vector<int>{BM_SHOW}));
    // Here the hide is a four-byte 0, whereas switching detail settings off sends propedit a
    // single zero byte.
    EXPECT_EQ(pe.got[0].data, int_payload(0));
    EXPECT_EQ(ce_ids(), (std::vector<int>{BM_TEST_MODE}));
    // canvasedit's 86 opens both parts palettes
    press(&tb_test_end_button);
    // Sent after the test mode has ended, so both palettes open beside the edit menu with their
    // menu buttons switched on.
    send(ce, BM_PALETTES, text_payload("ON"));
    EXPECT_EQ(tb_event_button.flg, 1);
    EXPECT_EQ(tb_graph_button.flg, 1);
    EXPECT_NE(core_event, nullptr);
    EXPECT_NE(core_graph, nullptr);
}

// ------------------------------------------------------------ templates

TEST_F(Menus, TemplatesComeGoAndAreSelectedByName)
{
    // Sent in one burst and dispatched by the single settle() below, one more than the 300 that
    // are accepted.
    for (int i = 1; i <= 301; i++)
        TKsend(ce.core, core1->kit, BM_TPL_ADDED, (char *)text_payload("T" + std::to_string(i)).c_str(),
               (int)text_payload("T" + std::to_string(i)).size());
    settle();
    ASSERT_EQ(ct_tenp_button, 300) << "the 301st is not added";
    // 300 templates at five to a row.
    EXPECT_EQ(ct_line, 60);
    // Chosen for the edges: first, end of a row, start of the next, both sides of the point where
    // the number in the id wraps, and the last one.
    for (int n : {0, 4, 5, 254, 255, 299}) {
        SCOPED_TRACE(n);
        Ktbutn *b = (Ktbutn *)tenp_butn_tree[n];
        EXPECT_EQ(b->x, (n % 5) * 68);
        EXPECT_EQ(b->y, (n / 5) * 68);
        // The low byte is 255 and the next one n + 1 cut to 8 bits. For n = 4 that is 5 * 256 +
        // 255 = 1535; for n = 299 it is 300 - 256 = 44, giving 11519. The id alone therefore does
        // not identify a template beyond 255 of them.
        EXPECT_EQ((int)b->bid, (((n + 1) & 0xFF) << 8) | 255);
        EXPECT_STREQ(b->sym, ("T" + std::to_string(n + 1)).c_str());
    }
    EXPECT_EQ(((int)((Ktbutn *)tenp_butn_tree[255])->bid >> 8) & 0xFF, 0) << "the 256th";
    EXPECT_EQ(tenp_butn_tree[300], nullptr);
    // Integer division throughout: 60 / 5 is 12 and 100 / 12 is 8.
    EXPECT_EQ(tb_tenp_sbar.bl, 100 / (60 / 5));

    // 59 removes them all
    send(ce, BM_TPL_LOAD);
    EXPECT_EQ(ct_tenp_button, 0);
    EXPECT_EQ(tenp_butn_tree[0], nullptr);

    // five in one row; a name without its NUL is not taken
    for (const char *n : {"A", "B", "C", "D", "E"})
        send(ce, BM_TPL_ADDED, text_payload(n));
    // The explicit length of 1 leaves the NUL out, so the count stays at 5.
    send(ce, BM_TPL_ADDED, std::string("F", 1));
    ASSERT_EQ(ct_tenp_button, 5);
    // The id of "C", noted before the removal of "B" moves it from the third place to the second.
    XID third = ((Ktbutn *)tenp_butn_tree[2])->bid;
    send(ce, BM_TPL_RENAME, tenp_payload("A", "Alpha"));
    send(ce, BM_TPL_RENAME, tenp_payload("B", ""));
    ASSERT_EQ(ct_tenp_button, 4);
    EXPECT_STREQ(((Ktbutn *)tenp_butn_tree[0])->sym, "Alpha");
    Ktbutn *second = (Ktbutn *)tenp_butn_tree[1];
    EXPECT_STREQ(second->sym, "C");
    EXPECT_EQ(second->bid, third) << "keeps its id";
    // Position follows the new index 1, so x is 68, while the id remains the one given when it was
    // added.
    EXPECT_EQ(second->x, 68);
    EXPECT_EQ(second->y, 0);
    EXPECT_EQ(tenp_butn_tree[4], nullptr);
    send(ce, BM_TPL_NOTICE, tenp_payload("C", "X"));
    EXPECT_STREQ(second->sym, "C") << "49 has no effect";

    // the template palette shows them; a template button selects by name
    press(&tb_tenp_button);
    ASSERT_NE(core_tenp_frame, nullptr);
    clear();
    press(core_tenp_frame, second);
    ASSERT_EQ(ce_ids(), (std::vector<int>{BM_TOOL_RESET, BM_TOOL}));
    ST_EDIT e = edit_of(ce.got[1]);
    EXPECT_EQ(e.type, 255);
    // "C" is now the second button but still reports 3, the number it got as the third template
    // added.
    EXPECT_EQ(e.mode, 3);
    EXPECT_STREQ(e.label, "C");
    // a load removes them, the open palette too
    send(df, BM_LOAD_START, std::string(256, '\0'));
    EXPECT_EQ(ct_tenp_button, 0);
    // The button list of the open palette must be emptied along with the templates, or it would go
    // on pointing at removed buttons; second must not be used from here on.
    EXPECT_EQ(tb_tenp_menu.obj[0], nullptr);
}

}  // namespace
