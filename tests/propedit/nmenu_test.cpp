// The new-style menu panel and the menu-pane editor, edited end to end on
// the private X server: the canvas editor's stand-in writes records with
// the record library and sends 10 and 25, XTest presses buttons, types
// into fields and picks choices, and the records read back after "登録"
// hold the values set.  The pane editor's label requests (91) are
// answered by the stand-in, as the canvas editor answers them.
#include "panels_rig.h"
#include "nmenu.h"
#include "nmtexts.h"

namespace {

using pp::Panels;
using pt::str;

// Most menu tests start from this one record. Its size 100 by 30, wh 3 and font 0 matter later:
// they are the values expected back when a mode hides the rows that would have changed them. The
// mask 1792 has the left button's 256 in it.
Ktnmenu nmenu_fixture(int mode = 1)
{
    Ktnmenu n = tb_nmenu_def[0];
    n.mode = mode;
    n.mask = 1792;
    n.x = 5;
    n.y = 6;
    n.w = 100;
    n.h = 30;
    n.wh = 3;
    n.font = 0;
    n.flg = 0;
    return n;
}

// The menu is taken by value, so setting its pane pointer leaves the caller's copy alone. A pane
// label is given twice, as the record's pane pointer cast from text and as the label argument;
// without one both stay as they are for a menu that opens nothing.
int write_nmenu(FILE *fp, const std::string &label, Ktnmenu n, const char *pane = nullptr)
{
    if (pane)
        n.pane = (Ktmpane *)pane;
    return pr_nmenu_write(fp, &n, str(label.c_str()), nullptr, nullptr, str(""),
                          pane ? str(pane) : nullptr);
}

// A pane record: the library's default pane with one text item per entry,
// each opening the sub-pane named (empty: none).
int write_pane(FILE *fp, const std::string &label, const std::vector<std::string> &subs,
               const char *pc = nullptr)
{
    // Working on a copy keeps the library's default pane unchanged for later tests; only the pane
    // colour and the item table are replaced.
    Ktmpane p = tb_mpane_def;
    if (pc)
        p.pc = str(pc);
    static char black[] = "#000000000", zero[] = "0";
    // One item more than asked for is allocated, because the table ends with an item of zeros,
    // filled in after the loop. Both vectors get their full size beforehand, so nothing moves
    // while the items point into them.
    std::vector<Ktmitem> items(subs.size() + 1);
    std::vector<std::string> texts(subs.size());
    for (size_t i = 0; i < subs.size(); i++) {
        memset(&items[i], 0, sizeof items[i]);
        texts[i] = "A" + std::to_string(i);
        // Type 1 is a plain text item and type 3 one that opens a sub-pane. Thus {"", "P3"} gives
        // A0 of type 1 without a pane and A1 of type 3 whose pane is P3.
        items[i].type = subs[i].empty() ? 1 : 3;
        items[i].sc = black;
        items[i].sym = str(texts[i].c_str());
        // The id field holds the address of a text, not a number. That is why the tests cast it
        // back to char * before comparing it with \"0\" or \"42\".
        items[i].id = (XID)(uintptr_t)zero;
        items[i].flg = 1;
        items[i].pane = subs[i].empty() ? nullptr : str(subs[i].c_str());
    }
    memset(&items.back(), 0, sizeof items.back());
    p.item = items.data();
    return pr_mpane_write(fp, &p, str(label.c_str()));
}

// Builds an item from zeros with just the type, colour, text and flag set. The text goes into one
// of four static buffers used in turn, so a result stays good until the fourth call after it;
// texts longer than 599 bytes are cut.
Ktmitem tb_item_base_copy(int type, const std::string &text)
{
    static char black[] = "#000000000";
    static char buf[4][600];
    static int k;
    char *b = buf[k++ % 4];
    snprintf(b, 600, "%s", text.c_str());
    Ktmitem it;
    memset(&it, 0, sizeof it);
    it.type = type;
    it.sc = black;
    it.sym = b;
    it.flg = 1;
    return it;
}

class Nmenu : public Panels {
public:
    // The editor state is global, so a test that ends or fails inside the pane or item editor has
    // to leave it before the base class takes the rig down. Otherwise the next test would start
    // with fl_nmenu_gamen still set.
    void TearDown() override
    {
        if (fl_nmenu_gamen)
            pr_sub_panel_close(49);
        fl_nmenu_gamen = 0;
        Panels::TearDown();
    }
    std::string load_nmenu(const std::string &label, Ktnmenu n = nmenu_fixture(),
                           const char *pane = nullptr)
    {
        return load(label, [&](FILE *fp) { return write_nmenu(fp, label, n, pane); });
    }
    void click_button(Ktbutn *b) { click(b->x + b->w / 2, b->y + 10); }
    // A control has an id only while it is entered in a panel, so a null id is how the tests see
    // that a row or button is hidden.
    static bool entered(Ktobj *o) { return o->id != nullptr; }
    // A choice whose pick opens the error panel: as choose, but the menu
    // closes into one more panel.
    void choose_warned(int row, int item)
    {
        PE_CHOICE *c = &built()->choices[row];
        int x, y;
        at(c->button->x + c->button->w / 2, c->button->y + 10, &x, &y);
        // The count is taken before the press, because the menu is known to be open when one more
        // panel exists. Moving the pointer earlier would miss the choice, as the menu takes the
        // drag.
        int before = root->panel.count;
        XTestFakeMotionEvent(root->dis, -1, x, y, 0);
        XTestFakeButtonEvent(root->dis, 1, True, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([&] { return root->panel.count > before; })) << "the menu opened";
        int n = 0;
        while (c->table[n].str)
            n++;
        // The items share the menu's height evenly, each 14 pixels high with a gap around it, and
        // the pointer must land mid-row. With mh 100 and 5 items the gap would be 5 and the pitch
        // 19, which puts item 4 at 1 + 2 + 76 + 9 = 88 below the press.
        int fh = 14, mh = c->menu->mh;
        int gap = (mh - n * fh) / (n + 1), yi = gap + fh;
        XTestFakeMotionEvent(root->dis, -1, x, y + 1 + (yi - fh) / 2 + yi * item + yi / 2, 0);
        XSync(root->dis, False);
        settle();
        // The release makes the pick. The test then waits for the error panel itself, since
        // counting panels would not do while the menu is closing and the error panel opening.
        XTestFakeButtonEvent(root->dis, 1, False, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([&] { return core_err != nullptr; })) << "the error panel opened";
        settle();
    }
    bool row_shown(int row) { return entered(&pe_nmenu_panel.built->buttons[row].hed); }
    // A pane record sent as the canvas editor sends records; its path.
    std::string add_pane(const std::string &label, const std::vector<std::string> &subs,
                         const char *pc = nullptr)
    {
        // The record is written first and then announced, as the message carries nothing but the
        // path. The path is returned so that a test can compare or read back the file later.
        std::string path =
            write_record(label, [&](FILE *fp) { return write_pane(fp, label, subs, pc); });
        send(ce, BM_RECORD, pt::text_payload(path));
        return path;
    }
    // The canvas editor's stand-in answers every label request with the
    // next of answers (nothing once they are used up).
    void answer_labels(std::vector<std::string> answers)
    {
        // The list is copied into the fixture because the handler runs later, when the caller's
        // argument is gone. A new call replaces both the handler and whatever answers were left.
        answers_ = answers;
        ce.react = [this](const pt::Msg &m) {
            // With the answers used up the request is left without a reply, which is how the tests
            // play a canvas editor that does not answer. Other messages are ignored.
            if (m.id != BM_LABEL_NEW || answers_.empty())
                return;
            std::string a = pt::text_payload(answers_.front());
            // The answer is taken off the list before it is sent, so a further request arriving
            // during the send gets the next one.
            answers_.erase(answers_.begin());
            TKsend(ce.core, core->kit, BM_LABEL_NEW, (char *)a.data(), (int)a.size());
        };
    }
    void open_editor()
    {
        ASSERT_EQ(fl_edit_mode, KONMENU);
        press(NM_EDIT);
        ASSERT_EQ(fl_nmenu_gamen, 1);
        ASSERT_EQ(fl_edit_mode, 49);
    }
    void new_pane() { click(20 + 75, 30); }
    void pane_register() { click(730 + 25, 50); }
    void pane_delete() { click(630 + 25, 50); }
    void pane_cancel() { click(680 + 25, 50); }
    void pane_back() { click(730 + 25, 30); }
    // Rows are 18 pixels apart from y 94 and the click goes to the middle: row 2 is hit at 94 + 36
    // + 9 = 139. The row is the visible one, so after a scroll it is another pane.
    void pick_row(int row) { click(600, 94 + 18 * row + 9); }
    std::string path_of(const std::string &label)
    {
        // The buffer starts as an empty string, so a lookup that writes nothing yields an empty
        // path. A renamed pane keeps its file: after P1 becomes P2 its record is still read
        // through the path of P1.
        char path[BRVX_PATH_MAX] = "";
        pr_file_name_get(path, str(label.c_str()), dm.win());
        return path;
    }
    std::vector<std::string> answers_;
    // A click at a design point of another of propedit's panels.
    void click_in(Ktcore *c, int ox, int oy)
    {
        // The point goes through two conversions: from design units to the pixels of that panel's
        // window, then by the window's place on the root, since the synthetic click needs screen
        // coordinates.
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(c, ox, oy, &rx, &ry);
        kt::root_position(root->dis, c->kit, &px, &py);
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
    void open_list()
    {
        press(NM_SELECT);
        // The list is a window of its own, so the press is followed by a wait for its core before
        // a row can be clicked.
        ASSERT_TRUE(until([] { return nmenu_panel_list_core != nullptr; }));
        settle();
    }
    // Rows are 22 pixels high from y 30, so row 2 is clicked at 30 + 44 + 11 = 85. Row 0 makes a
    // new pane; the existing ones start at row 1.
    void pick_select_row(int row) { click_in(nmenu_panel_list_core, 140, 30 + 22 * row + 11); }
    void open_items()
    {
        click(20 + 75, 310);
        ASSERT_EQ(fl_nmenu_gamen, 2);
        ASSERT_TRUE(nmenu_canv_core);
    }
    // A key-in button of the item screen pressed, its field emptied and
    // text typed with Return.
    void item_type_into(int button_y, const char *buffer, const std::string &text)
    {
        click(20 + 75, button_y + 10);
        // The length is taken once, before deleting, because the buffer shrinks with each key. One
        // Delete more than the length and a BackSpace empty the field even when the cursor does
        // not stand at its start.
        size_t n = strlen(buffer);
        for (size_t i = 0; i < n + 1; i++)
            kt::tap(root->dis, XK_Delete);
        kt::tap(root->dis, XK_BackSpace);
        keys(text);
    }
    void set_count(const std::string &n) { item_type_into(40, tb_nmenu_item_cnt_in_dat, n); }
    void select_item(int i)
    {
        // The click point comes from the laid-out image, so the image must match the working
        // table. After changing the table directly, call rebuild first, or the click lands on an
        // old cell.
        Ktpoit *p = &tb_image_data.item[i].point;
        click_in(nmenu_canv_core, p->x + p->w / 2, p->y + p->h / 2);
        ASSERT_EQ(tb_nmenu_item_list_select_id, i);
    }
    // The index follows the controls as the tests use them: 0 goes back, 1 inserts a column, 2
    // inserts an item and 3 deletes one.
    void item_button(int k) { click(pe_item_controls()[k].x + 25, pe_item_controls()[k].y + 10); }
    void toggle(Ktbutn *b) { click(b->x + 45, b->y + 10); }
    void default_edit(int type)
    {
        ST_EDIT e;
        memset(&e, 0, sizeof e);
        e.type = type;
        char b[BM_EDIT_SIZE];
        pr_edit_pack(&e, b);
        // The packed bytes may contain zeros, so the string is made with its length; built from
        // the pointer alone it would stop at the first zero.
        send(dm, BM_DEF_EDIT, std::string(b, sizeof b));
    }
    // A table of items written into the working table (the editor open).
    void set_types(const std::vector<int> &t)
    {
        // The old image goes before the table is resized, so that no image item is left describing
        // a table of another length. The resize must return 0 before the types are written, as the
        // loop relies on there being t.size() entries.
        pr_nmenu_item_image_delete(nmenu_canv_core);
        ASSERT_EQ(pr_nmenu_item_tbl_hosei((int)t.size()), 0);
        for (size_t i = 0; i < t.size(); i++)
            tb_nmenu_w_item[i].type = t[i];
        // The former selection may lie past the end of a shorter table; item 0 exists in any table
        // the tests set.
        tb_nmenu_item_list_select_id = 0;
        rebuild();
    }
    // The image built again from the working table and drawn.
    void rebuild()
    {
        // The order matters: the image is removed, laid out from the table, the canvas on the main
        // panel redrawn at the new size, and only then are the image's parts entered in the canvas
        // window and drawn. The sync and settle at the end let pixel reads see the result.
        pr_nmenu_item_image_delete(nmenu_canv_core);
        pr_nmenu_item_image_make();
        TKdisplay(core, 0, pe_item_canvas());
        pr_nmenu_item_image_entry(nmenu_canv_core);
        TKdisplay(nmenu_canv_core, 2, nullptr);
        XSync(root->dis, False);
        settle();
    }
    // A pixel of one of propedit's panels at a point of its window.
    static unsigned long pixel_in(Ktcore *c, int x, int y)
    {
        // The sync sends out the drawing requests still queued, so the pixel read back is the
        // current one. If no image comes back the result is 0.
        XSync(root->dis, False);
        XImage *img = XGetImage(root->dis, c->kit, x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long v = img ? XGetPixel(img, 0, 0) : 0;
        if (img)
            XDestroyImage(img);
        return v;
    }
    // Pixels of a colour in a box of a panel's window.
    static int count_in(Ktcore *c, int x, int y, int w, int h, unsigned long want)
    {
        XSync(root->dis, False);
        // The box is fetched in one request and scanned locally, instead of asking the server for
        // each pixel. It has to lie within the window, because XGetImage fails with BadMatch
        // outside it; without an image the count is 0.
        XImage *img = XGetImage(root->dis, c->kit, x, y, (unsigned)w, (unsigned)h, AllPlanes,
                                ZPixmap);
        int n = 0;
        for (int j = 0; img && j < h; j++)
            for (int i = 0; i < w; i++)
                n += XGetPixel(img, i, j) == want;
        if (img)
            XDestroyImage(img);
        return n;
    }
    // The colour overlay's target k picked, a colour chosen for it.
    void pick_target(int k, const char *colour_text)
    {
        Ktbutn *target = (Ktbutn *)pt_color_entry[k];
        click_in(core2, target->x + target->w / 2, target->y + 10);
        // Targets count from 1 in fl_color_mode, because 0 means that none is selected. The check
        // comes before the colour is set, since the colour goes to the selected target.
        ASSERT_EQ(fl_color_mode, k + 1) << "the target is selected";
        pr_color_set(core, str(colour_text));
    }
    void confirm_colours()
    {
        click_in(core2, 300 + 40, 20 + 20);  // 確定
        // Colour editing ends when the flag falls back to 0, which may come after the click has
        // returned, hence the wait.
        ASSERT_TRUE(until([] { return fl_color == 0; }));
        settle();
    }
    std::vector<int> types()
    {
        std::vector<int> t;
        for (int i = 0; i < tb_nmenu_item_cnt; i++)
            t.push_back(tb_nmenu_w_item[i].type);
        return t;
    }
};

// ---------------------------------------------------------------------
// The new-menu panel in its three modes.
// ---------------------------------------------------------------------

TEST_F(Nmenu, RoundTripInEachMode)
{
    struct Case {
        int mode;
        const char *label;
    } cases[] = {{0, "NM0"}, {1, "NM1"}, {2, "NM2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The record is loaded in mode 1 each time and the mode then chosen in the panel, so the
        // rows that go away have been shown before.
        std::string path = load_nmenu(c.label);
        ASSERT_EQ(fl_edit_mode, KONMENU);
        if (c.mode == 2) {
            // a width typed while the field is shown is dropped with it
            type_into(NM_W, "999");
        }
        if (c.mode != 1)
            choose(NM_MODE, c.mode);
        EXPECT_EQ(bf_nmenu.mode, c.mode);
        // Mode 2 drops the width and height rows, and the symbol, font and wh rows exist in mode 1
        // alone. Id, label and pane selection remain in all three modes.
        EXPECT_EQ(row_shown(NM_W), c.mode != 2);
        EXPECT_EQ(row_shown(NM_WH), c.mode == 1);
        EXPECT_EQ(row_shown(NM_SYM), c.mode == 1);
        EXPECT_EQ(row_shown(NM_FONT), c.mode == 1);
        EXPECT_EQ(entered(&bf_nmenu_nmenu_button.hed), c.mode == 1);
        EXPECT_EQ(entered(&tb_nmenu_flg_button[1].hed), c.mode == 2);
        EXPECT_TRUE(row_shown(NM_ID) && row_shown(NM_LABEL) && row_shown(NM_SELECT));
        type_into(NM_X, "12");
        type_into(NM_Y, "34");
        if (c.mode != 2) {
            type_into(NM_W, "150");
            type_into(NM_H, "40");
        }
        if (c.mode == 1) {
            type_into(NM_WH, "5");
            choose(NM_FONT, 2);
        }
        if (c.mode == 2) {
            // "表示する" twice: it stays pressed
            click_button(&tb_nmenu_flg_button[1]);
            click_button(&tb_nmenu_flg_button[1]);
            EXPECT_EQ(tb_nmenu_flg_button[1].flg, 1);
            EXPECT_EQ(tb_nmenu_flg_button[0].flg, 0);
        }
        choose(NM_MASK, 0);  // the left button off: 1792 - 256
        type_into(NM_ID, "id7");
        type_into(NM_SUBB, "on_open");
        type_into(NM_SUBE, "on_end");
        std::string renamed = std::string(c.label) + "b";
        type_into(NM_LABEL, renamed);
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_NMENU>(path, pr_nmenu_read);
        EXPECT_STREQ(r.hed.label, renamed.c_str());
        EXPECT_EQ(r.nmenu.mode, c.mode);
        EXPECT_EQ(r.nmenu.x, 12);
        EXPECT_EQ(r.nmenu.y, 34);
        // In mode 2 the fixture's 100 by 30 comes back, not the 999 typed before the switch: a
        // field's text is lost with its row and never reaches the record.
        EXPECT_EQ(r.nmenu.w, c.mode == 2 ? 100 : 150);
        EXPECT_EQ(r.nmenu.h, c.mode == 2 ? 30 : 40);
        EXPECT_EQ(r.nmenu.wh, c.mode == 1 ? 5 : 3);
        // The font field stores a code and not the position in the choice: choice 2 reads back as
        // 4. In the pane editor choice 1 likewise reads back as 2.
        EXPECT_EQ(r.nmenu.font, c.mode == 1 ? 4 : 0);
        EXPECT_EQ(r.nmenu.flg, c.mode == 2 ? 1 : 0);
        EXPECT_EQ(r.nmenu.mask, 1536);
        EXPECT_STREQ(r.id, "id7");
        EXPECT_STREQ(r.subb, "on_open");
        EXPECT_STREQ(r.sube, "on_end");
        EXPECT_TRUE(r.nmenu.subb && r.nmenu.sube);
        // no pane chosen: no pane pointer and an empty pane label
        EXPECT_STREQ(r.pane, "");
        EXPECT_EQ(r.nmenu.pane, nullptr);
        EXPECT_STREQ(r.sym, "NEW MENU") << "the symbol stays whatever the mode";
    }
}

TEST_F(Nmenu, AllButtonsOffWarnsByModeAndIsKept)
{
    struct Case {
        int mode;
        const char *label;
        const char *warning;
    } cases[] = {{1, "WB", kNmWarnOther}, {2, "WP", kNmWarnPopup}, {0, "WD", kNmWarnOther}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = load_nmenu(c.label, nmenu_fixture(c.mode));
        size_t before = dm.got.size();
        // With the mask at 0 no button would open the menu, so the panel warns. It is a warning
        // and not a refusal: the value is kept and must survive the register below.
        choose_warned(NM_MASK, 4);  // "全ボタン　　無効"
        EXPECT_EQ(bf_nmenu.mask, 0);
        EXPECT_TRUE(error_seen(before));
        EXPECT_EQ(error_text(), c.warning);
        dismiss_error();
        settle();
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_NMENU>(path, pr_nmenu_read);
        EXPECT_EQ(r.nmenu.mask, 0);
    }
}

// The x and y fields sit in the position text in every mode.
TEST_F(Nmenu, PositionText)
{
    load_nmenu("NM", nmenu_fixture(0));
    unsigned long black = colour("#000000000");
    // Counts black pixels in a cell 7 wide and 14 high, the room of one half-width character. The
    // limits are low because a comma has far fewer pixels than a bracket.
    auto blacks = [&](int x, int y) {
        int n = 0;
        for (int j = 0; j < 14; j++)
            for (int i = 0; i < 7; i++)
                n += pixel(x + i, y + j) == black;
        return n;
    };
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        choose(NM_MODE, mode);
        EXPECT_GT(blacks(200, 80), 3) << "(";
        EXPECT_GT(blacks(242, 80), 1) << ",";
        EXPECT_GT(blacks(284, 80), 3) << ")";
    }
}

TEST_F(Nmenu, StoredFlagOutsideTheTogglesShowsNeither)
{
    Ktnmenu n = nmenu_fixture(2);
    // Seven is neither of the values the two toggles stand for, so the panel cannot show it but
    // must not replace it either.
    n.flg = 7;
    std::string path = load_nmenu("F7", n);
    EXPECT_EQ(tb_nmenu_flg_button[0].flg, 0);
    EXPECT_EQ(tb_nmenu_flg_button[1].flg, 0);
    clear();
    do_register();
    auto r = read_back<ST_FIL_NMENU>(path, pr_nmenu_read);
    EXPECT_EQ(r.nmenu.flg, 7) << "nothing pressed, nothing changed";
}

TEST_F(Nmenu, ColoursByMode)
{
    // The targets do not follow the order of the colours in the record: in mode 1 target 0 sets
    // hc, 2 sets pc and 3 sets sc. The other two modes offer a single target, which sets sc.
    struct Case {
        int mode, targets, target;
        const char *label;
        int field;      // 0 pc, 1 sc, 2 hc, 3 bc
    } cases[] = {{1, 4, 3, "CB", 1}, {1, 4, 2, "CP", 0}, {1, 4, 0, "CH", 2},
                 {2, 1, 0, "CU", 1}, {0, 1, 0, "CD", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = load_nmenu(c.label, nmenu_fixture(c.mode));
        press(NM_COLOUR);
        ASSERT_EQ(fl_color, 1) << "colour editing runs";
        int n = 0;
        // The overlay's buttons are numbered from 1 and come first in the entry table, so the
        // count stops at the first entry that is missing, not a button or out of number.
        while (pt_color_entry[n] && pt_color_entry[n]->type == KOBUTN &&
               ((Ktbutn *)pt_color_entry[n])->bid == (XID)(n + 1))
            n++;
        EXPECT_EQ(n, c.targets);
        // headed by the overlay's name, white on blue
        EXPECT_GT(count_in(core2, 20, 70, 140, 14, colour("#000000255")), 140 * 14 / 2);
        Ktbutn *target = (Ktbutn *)pt_color_entry[c.target];
        click_in(core2, target->x + target->w / 2, target->y + 10);
        ASSERT_EQ(fl_color_mode, c.target + 1) << "the target is selected";
        pr_color_set(core, str("#255000000"));
        pr_color_end(core);
        settle();
        EXPECT_EQ(fl_color, 0);
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_NMENU>(path, pr_nmenu_read);
        const char *got[4] = {r.pc, r.sc, r.hc, r.bc};
        const char *was[4] = {"#192192192", "#000000000", "#255255255", "#000000000"};
        // Besides the colour chosen, the three others are compared with their old values, so a
        // target that wrote into the wrong field, or into two, is caught.
        for (int k = 0; k < 4; k++)
            EXPECT_STREQ(got[k], k == c.field ? "#255000000" : was[k]) << k;
    }
}

// ---------------------------------------------------------------------
// The menu-pane editor.
// ---------------------------------------------------------------------

TEST_F(Nmenu, NewPaneIsSetAndRegistered)
{
    load_nmenu("NM");
    clear();
    // The label request is answered only once answer_labels has been called, so opening the editor
    // on a menu without a pane must not ask for one.
    open_editor();
    EXPECT_EQ(dm.of(BM_SUB_OPENED).size(), 1u);
    EXPECT_FALSE(entered(&pe_mpane_panel.built->buttons[MP_W].hed)) << "no pane shown yet";
    answer_labels({"P1"});
    new_pane();
    // The label comes from the canvas editor because it must be new among all objects. The request
    // carries 49, the type number under which panes are stored.
    ASSERT_EQ(ce.of(BM_LABEL_NEW).size(), 1u);
    EXPECT_EQ(ce.of(BM_LABEL_NEW)[0].data, pt::int_payload(49));
    ASSERT_NE(stored(49, "P1"), nullptr);
    ASSERT_TRUE(pt::exists(path_of("P1")));
    // Making a pane writes its file and reports it at once, before anything is registered by hand.
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]), path_of("P1"));
    EXPECT_STREQ(bf_nmenu_panel_label.str, "P1");
    EXPECT_STREQ(tb_nmenu_panel_list1.item[0].sym, "P1");
    EXPECT_EQ(tb_nmenu_item_cnt, 5) << "the default pane's five items";
    ASSERT_TRUE(entered(&pe_mpane_panel.built->buttons[MP_W].hed));
    EXPECT_EQ(fl_nmenu_panel_title, 1);

    type_into(MP_W, "120");
    type_into(MP_H, "90");
    choose(MP_FONT, 1);
    type_into(MP_TITLE, "Head");
    clear();
    pane_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    // A rename is announced only when the label differs from the stored one; registering the same
    // pane again must not send it.
    EXPECT_TRUE(ce.of(BM_PANE_RENAME).empty());
    auto r = read_back<ST_FIL_MPANE>(path_of("P1"), pr_mpane_read);
    EXPECT_STREQ(r.hed.label, "P1");
    EXPECT_EQ(r.mpane.w, 120);
    EXPECT_EQ(r.mpane.h, 90);
    EXPECT_EQ(r.mpane.font, 2);
    EXPECT_STREQ(r.titl, "Head");
    ASSERT_EQ(r.count, 5);
    EXPECT_STREQ(r.mpane.item[4].sym, "ITEM5");

    // the title switched off: the title field goes and the record has none
    choose(MP_TITLE_FLAG, 1);
    // The flag decides and not the text: \"Head\" was registered a moment ago, yet the next record
    // must have a null title once the row is gone.
    EXPECT_FALSE(entered(&pe_mpane_panel.built->buttons[MP_TITLE].hed));
    pane_register();
    auto r2 = read_back<ST_FIL_MPANE>(path_of("P1"), pr_mpane_read);
    EXPECT_EQ(r2.mpane.titl, nullptr);

    clear();
    pane_back();
    EXPECT_EQ(fl_nmenu_gamen, 0);
    EXPECT_EQ(fl_edit_mode, KONMENU);
    EXPECT_EQ(dm.of(BM_SUB_CLOSED).size(), 1u);
    // The menu and the pane editor share the label field, so leaving the editor has to put the
    // menu's own label back.
    EXPECT_STREQ(bf_label.str, "NM");
    EXPECT_TRUE(row_shown(NM_EDIT));
}

TEST_F(Nmenu, HidingLeavesTheEditorsWithoutRegistering)
{
    std::string pane = add_pane("P1", {""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    // The changed count sits in the working table alone. Hiding from the item screen has to step
    // out through both levels and drop it.
    set_count("2");
    std::string before = kt::read_file(pane);
    clear();
    // The payload is one zero byte. A plain \"\" would send no byte at all, hence the explicit
    // length.
    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_EQ(fl_nmenu_gamen, 0);
    EXPECT_EQ(fl_change, 0);
    EXPECT_EQ(dm.of(BM_SUB_CLOSED).size(), 1u) << "28 once";
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(pane), before);
    EXPECT_EQ(nmenu_canv_core, nullptr);
}

TEST_F(Nmenu, RenamedPaneIsRewrittenIntoItsReferrers)
{
    // P1 refers to itself and to P3, and P3 refers back to P1. Together with the menu NA this
    // covers the three places a pane label can stand: a menu, another pane and the pane's own
    // items. P4 and NB must stay untouched.
    add_pane("P1", {"", "P1", "P3"});
    std::string p3 = add_pane("P3", {"P1", ""});
    add_pane("P4", {""});
    // a menu whose label names no file: passed over
    std::string odd = write_record("my-menu", [&](FILE *fp) {
        return write_nmenu(fp, "my-menu", nmenu_fixture(), "P1");
    });
    send(ce, BM_RECORD, pt::text_payload(odd));
    std::string other = write_record("NB", [&](FILE *fp) {
        return write_nmenu(fp, "NB", nmenu_fixture(), "P4");
    });
    send(ce, BM_RECORD, pt::text_payload(other));
    std::string na = load_nmenu("NA", nmenu_fixture(), "P1");
    EXPECT_STREQ(tb_nmenu_menu_select_txt_dat, "P1");
    open_editor();
    EXPECT_STREQ(bf_nmenu_panel_label.str, "P1") << "the editor opens on the menu's pane";
    EXPECT_EQ(bf_nmenu_panel_label.id, 0);
    // The two files are kept as bytes, so that even a rewrite with the same meaning would show.
    std::string odd_before = kt::read_file(odd), other_before = kt::read_file(other);

    type_into(MP_LABEL, "P2");
    clear();
    pane_register();
    auto log = ce.got;
    ASSERT_GE(log.size(), 4u);
    // The rename goes out ahead of the changed records, so the canvas editor knows the new label
    // before it reads a record that uses it. The renamed pane's own record comes next and its
    // referrers last.
    EXPECT_EQ(log[0].id, BM_PANE_RENAME);
    EXPECT_EQ(pt::text_of(log[0]), "P1 P2");
    EXPECT_EQ(log[1].id, BM_RECORD_CHANGED);
    EXPECT_EQ(pt::text_of(log[1]), path_of("P1"));
    std::vector<std::string> rewritten;
    // The scan starts at 2 because entry 1 is the pane's own report. What remains must be the menu
    // first and then the pane P3, each once.
    for (size_t i = 2; i < log.size(); i++)
        if (log[i].id == BM_RECORD_CHANGED)
            rewritten.push_back(pt::text_of(log[i]));
    EXPECT_EQ(rewritten, (std::vector<std::string>{na, p3}));
    EXPECT_EQ(kt::read_file(odd), odd_before);
    EXPECT_EQ(kt::read_file(other), other_before);
    auto pane = read_back<ST_FIL_MPANE>(path_of("P1"), pr_mpane_read);
    EXPECT_STREQ(pane.hed.label, "P2");
    // The reference to itself is part of the record being written, so it has to change before that
    // write, not with the other referrers afterwards.
    EXPECT_STREQ((char *)pane.mpane.item[1].pane, "P2") << "the item that opened itself";
    EXPECT_STREQ((char *)pane.mpane.item[2].pane, "P3");
    auto menu = read_back<ST_FIL_NMENU>(na, pr_nmenu_read);
    EXPECT_STREQ(menu.pane, "P2");
    auto sub = read_back<ST_FIL_MPANE>(p3, pr_mpane_read);
    EXPECT_STREQ((char *)sub.mpane.item[0].pane, "P2");
    EXPECT_STREQ(tb_nmenu_pane_label, "P2");

    // deleting it: 12 before the referrers' 13, and their references empty
    clear();
    pane_delete();
    ASSERT_FALSE(ce.got.empty());
    EXPECT_EQ(ce.got[0].id, BM_DELETE);
    EXPECT_EQ(pt::text_of(ce.got[0]), "P2");
    rewritten.clear();
    // Here the scan starts at the beginning: a deleted pane has no record of its own to report, so
    // just the two referrers may appear.
    for (auto &m : ce.got)
        if (m.id == BM_RECORD_CHANGED)
            rewritten.push_back(pt::text_of(m));
    EXPECT_EQ(rewritten, (std::vector<std::string>{na, p3}));
    EXPECT_EQ(stored(49, "P2"), nullptr);
    auto menu2 = read_back<ST_FIL_NMENU>(na, pr_nmenu_read);
    EXPECT_STREQ(menu2.pane, "");
    // A reference is cleared in both forms, an empty label and a null pointer, so that the menu
    // counts as having no pane.
    EXPECT_EQ(menu2.nmenu.pane, nullptr);
    auto sub2 = read_back<ST_FIL_MPANE>(p3, pr_mpane_read);
    EXPECT_EQ(sub2.mpane.item[0].pane, nullptr);
    EXPECT_STREQ(bf_nmenu_panel_label.str, "P3") << "the next pane is shown";
    EXPECT_EQ(kt::read_file(odd), odd_before);
}

// ---------------------------------------------------------------------
// The item editor.
// ---------------------------------------------------------------------

TEST_F(Nmenu, ItemsAreEditedAndRegistered)
{
    // P7 has to exist before the list is opened further down, where it is picked as a sub-pane.
    // The test then follows one pane of five default items through the editor, and the table at
    // the end holds the sum of all steps.
    add_pane("P7", {""});
    load_nmenu("NM");
    open_editor();
    answer_labels({"P1"});
    new_pane();
    ASSERT_STREQ(bf_nmenu_panel_label.str, "P1");
    open_items();
    EXPECT_EQ(tb_nmenu_item_cnt, 5);
    EXPECT_EQ(tb_item_w, 80);

    // the count: 5 -> 3 keeps the first three, 3 -> 5 appends copies of the third
    set_count("3");
    ASSERT_EQ(tb_nmenu_item_cnt, 3);
    EXPECT_STREQ(tb_nmenu_w_item[2].sym, "ITEM3");
    // The entries cut off by the smaller count are gone: growing to 5 fills up with copies of the
    // last item left, ITEM3, and does not bring ITEM4 and ITEM5 back.
    set_count("5");
    ASSERT_EQ(tb_nmenu_item_cnt, 5);
    EXPECT_STREQ(tb_nmenu_w_item[3].sym, "ITEM3");
    EXPECT_STREQ(tb_nmenu_w_item[4].sym, "ITEM3");
    EXPECT_EQ(tb_nmenu_item_list_select_id, 0) << "growing keeps the selection";

    // insert after item 1, a column at the end, delete the copy
    select_item(1);
    // The copy of item 1 goes behind it and the selection stays on the original, so the copy has
    // to be selected before it can be deleted.
    item_button(2);  // 挿入
    ASSERT_EQ(tb_nmenu_item_cnt, 6);
    EXPECT_STREQ(tb_nmenu_w_item[2].sym, "ITEM2");
    EXPECT_EQ(tb_nmenu_item_list_select_id, 1);
    item_button(1);  // 列挿入 without a later break: a break and a blank at the end
    // Type 5 is a column break and type 6 a blank. The break needs an item after it to begin the
    // new column, so two entries are added and the count goes from 6 to 8.
    EXPECT_EQ(types(), (std::vector<int>{1, 1, 1, 1, 1, 1, 5, 6}));
    EXPECT_EQ(tb_nmenu_item_list_select_id, 1);
    select_item(2);
    item_button(3);  // 削除
    EXPECT_EQ(types(), (std::vector<int>{1, 1, 1, 1, 1, 5, 6}));
    EXPECT_EQ(tb_nmenu_item_list_select_id, 2);

    // every type toggle on item 0, with the groups each type shows
    select_item(0);
    Ktbutn *t = pe_item_type_toggles();
    struct Want {
        int toggle, type;
        bool symbol, state;
    } wants[] = {{1, 2, true, true},   {3, 4, true, false},  {4, 7, true, false},
                 {5, 6, false, false}, {6, 5, false, false}, {0, 1, true, true},
                 {2, 3, true, true}};
    for (const Want &w : wants) {
        SCOPED_TRACE(w.type);
        // The toggles do not stand in the order of the type numbers: toggle 3 gives type 4, 4
        // gives 7, and 5 and 6 give 6 and 5. The table is therefore by toggle and type together.
        toggle(&t[w.toggle]);
        ASSERT_EQ(tb_nmenu_w_item[0].type, w.type);
        EXPECT_EQ(t[w.toggle].flg, 1);
        EXPECT_EQ(entered(&t[0].hed), true);
        EXPECT_EQ(entered(&tb_image_data.item[0].point.hed), true);
        // The two state toggles go away for types 4 to 7; items of those types offer no choice of
        // being selectable.
        EXPECT_EQ(pe_item_flg_toggles()[0].hed.id != nullptr, w.state);
        EXPECT_EQ(pe_item_sub_button()->hed.id != nullptr, w.type == 3);
        (void)w.symbol;
    }
    // its id: "-1" is refused, then 42
    size_t before = dm.got.size();
    item_type_into(240, tb_nmenu_item_id_in_dat, "-1");
    EXPECT_TRUE(error_seen(before));
    EXPECT_EQ(error_text(), kMiMinus);
    dismiss_error();
    settle();
    EXPECT_EQ(pe_item_id_button()->flg, 1) << "the field keeps the keys";
    // \"-1\" is still in the field after the refusal. Three rounds of both keys remove it wherever
    // the cursor stands, as there are just two characters.
    for (int i = 0; i < 3; i++) {
        kt::tap(root->dis, XK_BackSpace);
        kt::tap(root->dis, XK_Delete);
    }
    keys("42");
    // The accepted id is in the working item already; no register is needed for that, and the
    // item's id field points to text.
    EXPECT_STREQ((char *)(uintptr_t)tb_nmenu_w_item[0].id, "42");
    // its sub-pane from the list
    click(20 + 75, 330);
    ASSERT_TRUE(until([] { return nmenu_panel_list_core != nullptr; }));
    settle();
    EXPECT_STREQ(tb_nmenu_panel_list2.item[1].sym, "P7");
    pick_select_row(1);
    EXPECT_STREQ((char *)tb_nmenu_w_item[0].pane, "P7");
    EXPECT_STREQ(tb_nmenu_item_sub_txt_dat, "P7");
    EXPECT_STREQ((char *)tb_nmenu_w_item[1].pane, "") << "the selected item only";

    // item 1 not selectable: its id group goes
    select_item(1);
    toggle(&pe_item_flg_toggles()[1]);
    // The second state toggle clears flg to 0. The expected table below has this 0 at index 1
    // alone.
    EXPECT_EQ(tb_nmenu_w_item[1].flg, 0);
    EXPECT_EQ(pe_item_sub_button()->hed.id, nullptr);
    // item 2 a cascade whose sub-pane is made in the dialog
    select_item(2);
    toggle(&t[2]);
    answer_labels({"P9"});
    click(20 + 75, 330);
    ASSERT_TRUE(until([] { return nmenu_panel_list_core != nullptr; }));
    settle();
    // Row 0 opens the new-pane dialog, whose field already holds P9 from the answer, so confirming
    // it both makes the pane and puts it into item 2.
    pick_select_row(0);
    ASSERT_TRUE(dialog_core);
    click_in(dialog_core, 181 + 34, 71 + 14);
    EXPECT_STREQ((char *)tb_nmenu_w_item[2].pane, "P9");
    ASSERT_NE(stored(49, "P9"), nullptr);
    // item 3's text
    select_item(3);
    item_type_into(100, tb_nmenu_item_sym_in_dat, "Uno");
    EXPECT_STREQ(tb_nmenu_w_item[3].sym, "Uno");

    item_button(0);  // 戻る
    ASSERT_EQ(fl_nmenu_gamen, 1);
    EXPECT_EQ(tb_nmenu_item_cnt, 7);
    clear();
    pane_register();
    // One report is enough here: P9 was reported when it was made, before the messages were
    // cleared.
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_MPANE>(path_of("P1"), pr_mpane_read);
    ASSERT_EQ(r.count, 7);
    // After the deletion the types were 1, 1, 1, 1, 1, 5, 6; items 0 and 2 have since become 3.
    // The break and the blank are stored like other items, so the record counts 7.
    int want_types[] = {3, 1, 3, 1, 1, 5, 6};
    int want_flg[] = {1, 0, 1, 1, 1, 1, 1};
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.mpane.item[i].type, want_types[i]);
        EXPECT_EQ(r.mpane.item[i].flg, want_flg[i]);
        EXPECT_STREQ(r.mpane.item[i].sc, "#000000000");
    }
    EXPECT_STREQ((char *)(uintptr_t)r.mpane.item[0].id, "42");
    // Item 1 was made not selectable without its id being touched, so the text \"0\" is kept.
    EXPECT_STREQ((char *)(uintptr_t)r.mpane.item[1].id, "0");
    EXPECT_STREQ(r.mpane.item[3].sym, "Uno");
    EXPECT_STREQ(r.mpane.item[1].sym, "ITEM2");
    EXPECT_STREQ((char *)r.mpane.item[0].pane, "P7");
    EXPECT_STREQ((char *)r.mpane.item[2].pane, "P9");
    EXPECT_EQ(r.mpane.item[1].pane, nullptr);
}

// ---------------------------------------------------------------------
// Refusals: the text reaches the error panel, designmain sees 31 then 32,
// the field keeps the keys, and nothing is written.
// ---------------------------------------------------------------------

TEST_F(Nmenu, Refusals)
{
    // A case gives the action, the text expected in the error panel and a check of what must have
    // stayed. The loop adds the parts common to all: the error was sent, nothing was reported and
    // the pane's file did not change.
    struct Refusal {
        const char *what;
        std::function<void(Nmenu *)> act;
        const char *text;
        std::function<bool()> keeps;   // the field that keeps the keys, or no check
    };
    auto items = [](Nmenu *t) { t->open_items(); };
    Refusal cases[] = {
        {"width 0 on 戻る",
         [](Nmenu *t) {
             t->set(MP_W, "0");
             t->pane_back();
             EXPECT_EQ(fl_nmenu_gamen, 1) << "the editor stays";
         },
         kErr0005, [] { return pt_keyin == pe_mpane_panel.built->keyin_list[MP_W]; }},
        {"item id -1",
         [&](Nmenu *t) {
             items(t);
             t->item_type_into(240, tb_nmenu_item_id_in_dat, "-1");
         },
         kMiMinus, [] { return pe_item_id_button()->flg == 1; }},
        {"empty item text",
         [&](Nmenu *t) {
             items(t);
             t->item_type_into(100, tb_nmenu_item_sym_in_dat, "");
         },
         kMiEmpty,
         [] { return pe_item_sym_button()->flg == 1 && !strcmp(tb_nmenu_w_item[0].sym, "A0"); }},
        {"delete from one item",
         [&](Nmenu *t) {
             items(t);
             // The count is brought to 1 first, because the last item left must not be deleted; a
             // pane has at least one.
             t->set_count("1");
             t->item_button(3);
         },
         kMiNoDelete, [] { return tb_nmenu_item_cnt == 1; }},
        {"insert at 999",
         [&](Nmenu *t) {
             items(t);
             // 999 is the largest table, so one more insertion is refused. The count is checked
             // before the insert, or a failed set_count would let the case pass for the wrong
             // reason.
             t->set_count("999");
             ASSERT_EQ(tb_nmenu_item_cnt, 999);
             t->item_button(2);
         },
         kMiNoIns, [] { return tb_nmenu_item_cnt == 999; }},
    };
    add_pane("P1", {""});
    std::string pane = path_of("P1");
    load_nmenu("NM", nmenu_fixture(), "P1");
    for (Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        // The editor is opened afresh in each round and reads the stored pane again. As nothing
        // was registered, a case does not see the count or texts left by the one before it.
        open_editor();
        ASSERT_STREQ(bf_nmenu_panel_label.str, "P1");
        std::string before = kt::read_file(pane);
        clear();
        size_t seen = dm.got.size();
        c.act(this);
        EXPECT_TRUE(error_seen(seen));
        EXPECT_EQ(error_text(), c.text);
        EXPECT_TRUE(c.keeps());
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_EQ(kt::read_file(pane), before);
        dismiss_error();
        settle();
        // Closing directly avoids the checks that pane_back runs, which would refuse again while
        // the width is still 0.
        pr_sub_panel_close(49);  // back to the new menu without registering
        ASSERT_EQ(fl_nmenu_gamen, 0);
    }
}

TEST_F(Nmenu, SelectionListIsRefusedInDefaultEditing)
{
    default_edit(KONMENU);
    ASSERT_EQ(fl_default, 1);
    ASSERT_EQ(fl_edit_mode, KONMENU);
    size_t seen = dm.got.size();
    press(NM_SELECT);
    EXPECT_TRUE(error_seen(seen));
    EXPECT_EQ(error_text(), kMsgDefault);
    EXPECT_EQ(nmenu_panel_list_core, nullptr);
    // The button must spring back after the refusal; left pressed, it would stand for a list that
    // is not open.
    EXPECT_EQ(pe_nmenu_panel.built->buttons[NM_SELECT].flg, 0);
}

TEST_F(Nmenu, PaneColoursAreEditedOnTheirOverlay)
{
    // the targets are named after what they colour: the title's
    // highlights, or the cursor's when the pane has no title
    struct Case {
        const char *label;
        bool titled;
        int target;
        const char *light, *dark;
        int field;  // 0 pc, 1 hc, 2 bc
    } cases[] = {{"PA", true, 2, kNmHiLight, kNmHiDark, 0},
                 {"PB", true, 0, kNmHiLight, kNmHiDark, 1},
                 {"PC", false, 1, kMpCurLight, kMpCurDark, 2}};
    // The three panes have labels of their own because earlier ones stay loaded. For PC the title
    // is switched off in the editor, which turns the two highlight targets into those of the
    // cursor.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        add_pane(c.label, {"", ""});
        load_nmenu("NM", nmenu_fixture(), c.label);
        open_editor();
        if (!c.titled)
            choose(MP_TITLE_FLAG, 1);
        ASSERT_EQ(fl_nmenu_panel_title, c.titled ? 1 : 0);
        clear();
        press(MP_COLOUR);
        ASSERT_EQ(fl_color, 1) << "colour editing runs";
        ASSERT_TRUE(core2);
        const char *names[3] = {c.light, c.dark, kNmPanelCol};
        for (int k = 0; k < 3; k++) {
            ASSERT_EQ(pt_color_entry[k]->type, KOBUTN);
            EXPECT_STREQ(((Ktbutn *)pt_color_entry[k])->sym, names[k]) << k;
        }
        // The entry after the last target must not be a button; that is how the table shows that
        // there are three targets here.
        EXPECT_NE(pt_color_entry[3]->type, KOBUTN) << "three targets";
        // the overlay's heading: white text on blue at 20,70
        int blue = count_in(core2, 20, 70, 140, 14, colour("#000000255"));
        int white = count_in(core2, 20, 70, 140, 14, colour("#255255255"));
        EXPECT_GT(blue, 140 * 14 / 2) << "a blue band";
        EXPECT_GT(white, 20) << "white text on it";
        EXPECT_EQ(count_in(core2, 20, 50, 140, 14, colour("#000000255")), 0) << "only there";

        pick_target(c.target, "#255000000");
        confirm_colours();
        EXPECT_EQ(fl_nmenu_gamen, 1) << "the pane editor stays";
        EXPECT_EQ(fl_change, 1) << "its screen change stays open";
        // The colour overlay reports a change of its own, so the editor's is closed and another
        // opened. The two ids in this order also prove that the end of colour editing sends
        // nothing while the editor is still open.
        EXPECT_EQ(dm.ids(), (std::vector<int>{BM_SUB_CLOSED, BM_SUB_OPENED}))
            << "28 before colour editing opens its own, none when it ends";
        if (c.field == 0) {
            EXPECT_EQ(pixel(205, 200), colour("#255000000")) << "the preview takes the colour";
        }
        // the editor answers the pointer again: register writes the colours
        clear();
        pane_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_MPANE>(path_of(c.label), pr_mpane_read);
        const char *got[3] = {r.pc, r.hc, r.bc};
        const char *was[3] = {"#192192192", "#255255255", "#000000000"};
        for (int k = 0; k < 3; k++)
            EXPECT_STREQ(got[k], k == c.field ? "#255000000" : was[k]) << k;
        // Leaves the editor without another register; the record has just been checked and the
        // next case loads a new menu.
        pr_sub_panel_close(49);
        ASSERT_EQ(fl_nmenu_gamen, 0);
    }
}

TEST_F(Nmenu, ItemColourIsEditedOnTheItemScreen)
{
    add_pane("P1", {"", "", ""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    select_item(1);
    clear();
    click(20 + 75, 140 + 10);  // 項目表示色設定
    ASSERT_EQ(fl_color, 1);
    ASSERT_EQ(pt_color_entry[0]->type, KOBUTN);
    EXPECT_STREQ(((Ktbutn *)pt_color_entry[0])->sym, kMpItemCol);
    EXPECT_NE(pt_color_entry[1]->type, KOBUTN) << "one target";
    EXPECT_GT(count_in(core2, 20, 70, 120, 14, colour("#000000255")), 120 * 14 / 2);

    // cancel gives the preview the item's colour back and editing goes on
    pick_target(0, "#000200000");
    click_in(core2, 220 + 40, 20 + 20);  // 取消
    EXPECT_EQ(fl_color, 1);
    // Cancel drops the target selection as well as the colour, so the target has to be picked
    // again before the next colour is set.
    EXPECT_EQ(fl_color_mode, 0);
    EXPECT_STREQ(*pt_color_set[0].color, "#000000000");

    pick_target(0, "#255000000");
    confirm_colours();
    EXPECT_EQ(fl_nmenu_gamen, 2) << "the item editor stays";
    EXPECT_EQ(fl_change, 1);
    EXPECT_EQ(dm.ids(), (std::vector<int>{BM_SUB_CLOSED, BM_SUB_OPENED}));
    // The colour pointer is asserted before its text is read. The two neighbours are checked too,
    // because the items could share one colour text.
    ASSERT_TRUE(tb_nmenu_w_item[1].sc);
    EXPECT_STREQ(tb_nmenu_w_item[1].sc, "#255000000");
    EXPECT_STREQ(tb_nmenu_w_item[0].sc, "#000000000");
    EXPECT_STREQ(tb_nmenu_w_item[2].sc, "#000000000");
    // the image draws item 1's text in red, the others' in black
    Ktpoit *cell = &tb_image_data.item[1].point;
    // Some ten red pixels are enough to show text in a small cell. The count of exactly 0 in item
    // 0's cell shows that the colour is not applied to the whole image.
    EXPECT_GT(count_in(nmenu_canv_core, cell->x, cell->y, cell->w, cell->h, colour("#255000000")),
              10);
    Ktpoit *cell0 = &tb_image_data.item[0].point;
    EXPECT_EQ(count_in(nmenu_canv_core, cell0->x, cell0->y, cell0->w, cell0->h,
                       colour("#255000000")),
              0);

    item_button(0);  // 戻る
    ASSERT_EQ(fl_nmenu_gamen, 1);
    pane_register();
    auto r = read_back<ST_FIL_MPANE>(path_of("P1"), pr_mpane_read);
    ASSERT_EQ(r.count, 3);
    EXPECT_STREQ(r.mpane.item[0].sc, "#000000000");
    EXPECT_STREQ(r.mpane.item[1].sc, "#255000000");
    EXPECT_STREQ(r.mpane.item[2].sc, "#000000000");

    // the pane shown again holds new item tables: colour editing on the
    // pane screen reads no item of the editor left behind
    press(MP_COLOUR);
    ASSERT_EQ(fl_color, 1);
    EXPECT_STREQ(((Ktbutn *)pt_color_entry[0])->sym, kNmHiLight);
    // Ends colour editing without choosing anything; the screen change has to stay open because
    // the pane editor is still shown.
    pr_color_end(core);
    settle();
    EXPECT_EQ(fl_change, 1);
}

TEST_F(Nmenu, DefaultPaneIsEditedThroughMenuEditing)
{
    // In default editing the menu has no record of its own, and the pane reached through it is the
    // default pane, the template for new ones.
    default_edit(KONMENU);
    ASSERT_EQ(fl_default, 1);
    clear();
    press(NM_EDIT);
    ASSERT_EQ(fl_nmenu_gamen, 1);
    ASSERT_EQ(fl_edit_mode, 49);
    EXPECT_EQ(dm.of(BM_SUB_OPENED).size(), 1u);
    // no list, no 新規 and 削除; the default pane's properties shown
    EXPECT_FALSE(entered(&tb_nmenu_panel_list1.hed));
    EXPECT_FALSE(entered(&tb_mpane_new.hed));
    EXPECT_FALSE(entered(&tb_mpane_delete.hed));
    EXPECT_TRUE(entered(&tb_mpane_register.hed));
    ASSERT_TRUE(entered(&pe_mpane_panel.built->buttons[MP_W].hed));
    EXPECT_EQ(text(MP_W), "80");
    EXPECT_EQ(text(MP_H), "150");
    EXPECT_EQ(tb_nmenu_item_cnt, 5);

    type_into(MP_W, "130");
    type_into(MP_LABEL, "DefPane");
    clear();
    pane_register();
    // The default pane is reported by a message of its own with the path of its file. A change
    // report here would make the canvas editor look for an object that does not exist.
    ASSERT_EQ(ce.of(BM_DEF_RECORD).size(), 1u);
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "no object record";
    std::string def = pt::text_of(ce.of(BM_DEF_RECORD)[0]);
    auto d = read_back<ST_FIL_MPANE>(def, pr_mpane_read);
    EXPECT_EQ(d.mpane.w, 130);
    EXPECT_STREQ(d.hed.label, "DefPane");
    EXPECT_EQ(d.count, 5);
    EXPECT_STREQ(tb_object_name[49].name, "DefPane") << "new panes' label";

    // leaving and opening again shows the stored default pane
    pane_back();
    ASSERT_EQ(fl_nmenu_gamen, 0);
    EXPECT_EQ(fl_edit_mode, KONMENU);
    EXPECT_EQ(fl_default, 1);
    press(NM_EDIT);
    ASSERT_EQ(fl_nmenu_gamen, 1);
    EXPECT_EQ(text(MP_W), "130");
    // a change dropped by 取消 comes back from the stored default
    type_into(MP_W, "99");
    pane_cancel();
    // Cancel goes back to the stored default, which by now is the 130 registered above and not the
    // library's 80.
    EXPECT_EQ(text(MP_W), "130");
    // hiding ends default editing (and leaves the editor)
    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_EQ(fl_nmenu_gamen, 0);
    send(dm, BM_SHOW, std::string(1, '\1'));

    // a pane made in ordinary editing takes the stored default as template
    load_nmenu("NM");
    ASSERT_EQ(fl_default, 0);
    open_editor();
    answer_labels({"P1"});
    new_pane();
    // New panes copy the stored default, so the width is 130. The label still comes from the
    // answer, P1, not from DefPane.
    ST_FIL_MPANE *p = (ST_FIL_MPANE *)stored(49, "P1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mpane.w, 130);
}

TEST_F(Nmenu, DraggingOverTheImageSelectsTheItemUnderThePointer)
{
    add_pane("P1", {"", "", "", ""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    ASSERT_EQ(tb_nmenu_item_list_select_id, 0);
    // Gives the screen position of the middle of an item's cell, since the drag is made of raw
    // motion events that click_in cannot produce.
    auto root_of = [&](int i, int *x, int *y) {
        Ktpoit *p = &tb_image_data.item[i].point;
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(nmenu_canv_core, p->x + p->w / 2, p->y + p->h / 2, &rx, &ry);
        kt::root_position(root->dis, nmenu_canv_core->kit, &px, &py);
        *x = px + rx;
        *y = py + ry;
    };
    int x, y;
    root_of(0, &x, &y);
    XTestFakeMotionEvent(root->dis, -1, x, y, 0);
    // The button stays down until after the loop, so whatever is selected in between comes from
    // motion alone.
    XTestFakeButtonEvent(root->dis, 1, True, 0);
    XSync(root->dis, False);
    settle();
    // the pointer is dragged down over items 1, 2 and 3, then back up to 2
    for (int i : {1, 2, 3, 2}) {
        int tx, ty;
        root_of(i, &tx, &ty);
        // The way is split in four so that the pointer passes between the cells as a hand would;
        // step 4 of 4 lands exactly on the target. Going back from 3 to 2 shows that the selection
        // follows upwards too.
        for (int step = 1; step <= 4; step++)
            XTestFakeMotionEvent(root->dis, -1, x + (tx - x) * step / 4, y + (ty - y) * step / 4,
                                 0);
        XSync(root->dis, False);
        settle();
        x = tx;
        y = ty;
        EXPECT_EQ(tb_nmenu_item_list_select_id, i) << "while dragging over " << i;
        // The text field has to follow the selection as well, not just the index.
        EXPECT_EQ(std::string(tb_nmenu_item_sym_in_dat), "A" + std::to_string(i));
    }
    XTestFakeButtonEvent(root->dis, 1, False, 0);
    XSync(root->dis, False);
    settle();
    EXPECT_EQ(tb_nmenu_item_list_select_id, 2);
    // the cursor's raised frame around item 2's cell, not item 0's
    Ktpoit *c2 = &tb_image_data.item[2].point, *c0 = &tb_image_data.item[0].point;
    unsigned long light = colour("#255255255");
    EXPECT_EQ(pixel_in(nmenu_canv_core, c2->x + c2->w / 2, c2->y), light) << "top edge";
    // Item 0 was selected when the drag began, so a light top edge there would mean that its frame
    // had not been erased.
    EXPECT_NE(pixel_in(nmenu_canv_core, c0->x + c0->w / 2, c0->y), light) << "left item 0";
    // a drag outside the image changes nothing
    int ox = 0, oy = 0;
    root_of(3, &ox, &oy);
    XTestFakeMotionEvent(root->dis, -1, ox, oy, 0);
    XTestFakeButtonEvent(root->dis, 1, True, 0);
    // The press has selected item 3; 200 pixels further on both axes is past the image, where
    // there is no cell to take the selection.
    XTestFakeMotionEvent(root->dis, -1, ox + 200, oy + 200, 0);
    XTestFakeButtonEvent(root->dis, 1, False, 0);
    XSync(root->dis, False);
    settle();
    EXPECT_EQ(tb_nmenu_item_list_select_id, 3);
}

// ---------------------------------------------------------------------
// Edge cases.
// ---------------------------------------------------------------------

TEST_F(Nmenu, TwentyPanesListFromTheMenusPane)
{
    for (int i = 1; i <= 20; i++)
        add_pane("Q" + std::to_string(i), {""});
    load_nmenu("NM", nmenu_fixture(), "Q18");
    open_editor();
    // The bar's length is the visible share: 15 of 20 rows is 75 percent.
    EXPECT_EQ(tb_nmenu_panel_sbar1.bl, 75);
    // The list scrolls just far enough to show the menu's pane in its last row: Q18 is index 17,
    // and 17 - 14 = 3, so the first row is Q4.
    EXPECT_EQ(bf_nmenu_panel_label.top, 3);
    EXPECT_STREQ(tb_nmenu_panel_list1.item[0].sym, "Q4");
    EXPECT_STREQ(tb_nmenu_panel_list1.item[14].sym, "Q18");
    // The sixteenth entry has no text and ends the 15 visible rows, although two more panes follow
    // Q18.
    EXPECT_EQ(tb_nmenu_panel_list1.item[15].sym, nullptr);
    EXPECT_STREQ(tb_nmenu_panel_list1.item[14].fc, "#192192192") << "the last row selected";
    EXPECT_STREQ(tb_nmenu_panel_list1.item[13].fc, "#000000000");
    // a press on a row selects and shows that pane
    pick_row(2);
    // Row 2 with top 3 is index 5, which is Q6. Both the list's label and the label field of the
    // panel must change.
    EXPECT_STREQ(bf_nmenu_panel_label.str, "Q6");
    EXPECT_STREQ(bf_label.str, "Q6");
}

TEST_F(Nmenu, ImageLaysOutTheGrid)
{
    add_pane("P1", {"", "", "", "", "", ""}, "#255255000");
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    // The break at index 2 closes the first column and takes up a cell in it, so the six entries
    // form two columns of three.
    set_types({1, 1, 5, 1, 1, 1});
    // two columns of 40, rows of 44, 43, 43 under the 20-pixel title
    struct Cell {
        int item, x, y, w, h;
    } cells[] = {{0, 21, 41, 40, 44}, {1, 21, 85, 40, 43}, {2, 21, 128, 40, 43},
                 {3, 61, 41, 40, 44}, {4, 61, 85, 40, 43}, {5, 61, 128, 40, 43}};
    // The pane is 80 by 150: 80 / 2 gives the width 40, and 150 - 20 leaves 130 for three rows, 43
    // each with the odd pixel going to the first. The rows begin at 41, 41 + 44 = 85 and 85 + 43 =
    // 128.
    for (const Cell &c : cells) {
        Ktpoit *p = &tb_image_data.item[c.item].point;
        EXPECT_EQ(p->x, c.x) << c.item;
        EXPECT_EQ(p->y, c.y) << c.item;
        EXPECT_EQ(p->w, c.w) << c.item;
        EXPECT_EQ(p->h, c.h) << c.item;
    }
    EXPECT_EQ(tb_image_data.item[2].inside, 1) << "the break lies inside the frame";
    // on the canvas: the frame's edge and the pane colour inside it
    auto pix = [&](int x, int y) {
        XImage *img = XGetImage(root->dis, nmenu_canv_core->kit, x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long v = img ? XGetPixel(img, 0, 0) : 0;
        if (img)
            XDestroyImage(img);
        return v;
    };
    EXPECT_EQ(pix(20, 100), colour("#000000000")) << "the frame";
    EXPECT_EQ(pix(101, 100), colour("#000000000")) << "the frame's right edge, 80 wide";
    EXPECT_EQ(pix(23, 150), colour("#255255000")) << "the pane colour in the bottom row";
    EXPECT_EQ(pix(23, 172), pix(5, 5)) << "below the frame: the canvas";
    // Canvas points are compared with the pixel at 5,5, a place outside the frame, so the test
    // needs no colour value for the background. The next check makes sure that it differs from the
    // pane colour at all.
    EXPECT_EQ(pix(110, 100), pix(5, 5)) << "outside the frame: the canvas";
    EXPECT_NE(pix(110, 100), pix(23, 150));
    EXPECT_EQ(pe_item_canvas()->cw, 82 + 40) << "frame width + 40";
    EXPECT_EQ(pe_item_canvas()->ch, 152 + 40) << "frame height + 40";

    // a break below the tallest column: not drawn, the canvas grows a cell
    set_types({1, 1, 1, 5, 1, 1});
    // The break is now the fourth entry of a column while the tallest real column has three, so it
    // falls below the frame. It gets no drawn part, but the canvas is one cell of 44 higher to
    // hold its place.
    EXPECT_EQ(tb_image_data.item[3].inside, 0);
    EXPECT_EQ(tb_image_data.item[3].bit.hed.id, nullptr) << "not drawn";
    EXPECT_EQ(pe_item_canvas()->ch, 152 + 40 + 44);
}

TEST_F(Nmenu, TextsAreFittedToTheirColumns)
{
    add_pane("P1", {"", ""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    int a = pr_nmenu_item_font_size_get(0);
    ASSERT_GT(a, 0);
    // Two pixels on each side are kept free, and what remains is divided by the width of a
    // character. If a were 7, 76 / 7 would give 10 columns, and a type 3 item would show 8
    // characters and two spaces.
    int cols = (80 - 4) / a;
    std::string longtext(40, 'x');
    // half-width katakana: two bytes and one column each
    std::string kana;
    for (int i = 0; i < cols; i++)
        kana += "\x8e\xb1";
    struct Case {
        int type;
        std::string text, want;
        int capacity;   // columns the field is given
    } cases[] = {
        {1, longtext, std::string((size_t)cols, 'x'), cols},
        {3, longtext, std::string((size_t)cols - 2, 'x') + "  ", cols},
        {1, kana, kana, cols},      // fits whole: its width, not its bytes
        {1, "ab", "ab", 2},
    };
    for (const Case &c : cases) {
        Ktmitem it = tb_item_base_copy(c.type, c.text);
        NMENU_IMAGE_ITEM im;
        memset(&im, 0, sizeof im);
        // The column width is a global that the layout normally sets. It is set by hand here
        // because the function is called without a layout.
        tb_item_w = 80;
        pr_nmenu_item_image_sym_make(&it, &im, 21, 41, 80, 26);
        // A type 3 item gives its last two columns to blanks, so its text is cut two columns
        // earlier, while the field still gets the full capacity.
        EXPECT_EQ(std::string(im.data), c.want) << c.type << " " << c.text.size();
        EXPECT_EQ(im.sym.c, c.capacity) << c.type << " " << c.text.size();
    }
    // a cell of 4 pixels or less shows nothing
    tb_item_w = 4;
    Ktmitem it = tb_item_base_copy(1, "ab");
    NMENU_IMAGE_ITEM im;
    memset(&im, 0, sizeof im);
    // 4 - 4 leaves no room for even one column, so the result must be an empty text and not a
    // negative length.
    pr_nmenu_item_image_sym_make(&it, &im, 21, 41, 4, 26);
    EXPECT_STREQ(im.data, "");
}

TEST_F(Nmenu, InsertAndColumnInsertRules)
{
    add_pane("P1", {"", "", "", ""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    // "挿入" on a break: the break becomes a text, its copy stays the break
    set_types({1, 1, 5, 1});
    // The mark shows which of the two entries is which after the insertion: the one at index 2
    // keeps the text and the selection, while the break has moved to index 3.
    snprintf(tb_nmenu_w_item[2].sym, 513, "%s", "BRK");
    select_item(2);
    item_button(2);
    EXPECT_EQ(types(), (std::vector<int>{1, 1, 1, 5, 1}));
    EXPECT_STREQ(tb_nmenu_w_item[2].sym, "BRK");
    EXPECT_EQ(tb_nmenu_item_list_select_id, 2);
    // "列挿入" before a later break: a copy of that break after it
    select_item(0);
    item_button(1);
    // With item 0 selected the next break is at index 3; its copy goes to index 4. The new column
    // between the two breaks is empty but for the break itself, and no blank is needed.
    EXPECT_EQ(types(), (std::vector<int>{1, 1, 1, 5, 5, 1}));
    // "次列" is disabled on the last item
    select_item(5);
    // A flg of -1 marks a toggle as disabled. A break needs an item after it, so the last item may
    // not become one.
    EXPECT_EQ(pe_item_type_toggles()[6].flg, -1);
    select_item(0);
    EXPECT_NE(pe_item_type_toggles()[6].flg, -1);
    // deleting the last item selects the new last one, a break there becomes a blank
    select_item(5);
    item_button(3);
    // Deleting index 5 leaves the break at index 4 as the last item, where it may not stand, so it
    // turns from type 5 into 6.
    EXPECT_EQ(types(), (std::vector<int>{1, 1, 1, 5, 6}));
    EXPECT_EQ(tb_nmenu_item_list_select_id, 4);
}

// ---------------------------------------------------------------------
// Register reports only what it wrote; labels from outside are checked.
// ---------------------------------------------------------------------

TEST_F(Nmenu, RegisterWithoutARecordWritesNothing)
{
    add_pane("P1", {""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    std::string path = wd_ + "/scratch";
    kt::write_file(path, "old");
    // The file is opened for update without being emptied, so an unchanged \"old\" afterwards
    // proves that nothing was written through fp.
    FILE *fp = fopen(path.c_str(), "r+");
    ASSERT_TRUE(fp);
    clear();
    // No pane is called ghost, so there is nothing to write. The result 999 tells the caller so,
    // and no change may be reported for the path.
    EXPECT_EQ(pr_mpane_reentry(str("ghost"), fp, str(path.c_str())), 999);
    fclose(fp);
    EXPECT_EQ(kt::read_file(path), "old");
    EXPECT_TRUE(ce.got.empty());
}

TEST_F(Nmenu, NewPaneTakesOnlyAFreshUsableLabel)
{
    // The menu NM is loaded so that one of the answers below is a label already in use, by an
    // object that is not a pane.
    load_nmenu("NM");
    open_editor();
    struct Case {
        const char *what;
        std::vector<std::string> answers;
    } cases[] = {
        {"empty", {""}},
        {"a live label", {"NM"}},
        {"a path", {"../x"}},
        {"no answer", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answer_labels(c.answers);
        clear();
        size_t seen = dm.got.size();
        new_pane();
        EXPECT_EQ(pr_mpane_label_cnt(), 0);
        EXPECT_TRUE(error_seen(seen));
        EXPECT_EQ(error_text(), kMsgLabel);
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        // For the answer with a path in it, the file would land outside the object directory; both
        // places where it could appear are looked at.
        EXPECT_FALSE(pt::exists(wd_ + "/x"));
        EXPECT_FALSE(pt::exists(wd_ + "/OBJ/x"));
        dismiss_error();
        settle();
    }
    // a fresh answer makes the pane; the same answer again is taken
    answer_labels({"P1", "P1"});
    new_pane();
    // The first request makes the pane. The second gets the same label, which is now taken, so the
    // count stays at 1 and the error comes up.
    EXPECT_EQ(pr_mpane_label_cnt(), 1);
    new_pane();
    EXPECT_EQ(pr_mpane_label_cnt(), 1);
    EXPECT_EQ(error_text(), kMsgLabel);
    dismiss_error();
    settle();
    // once the pane is deleted its label is free: the same answer to a
    // later request makes a pane again
    pane_delete();
    ASSERT_EQ(pr_mpane_label_cnt(), 0);
    answer_labels({"P1"});
    new_pane();
    EXPECT_EQ(pr_mpane_label_cnt(), 1);
    EXPECT_STREQ(bf_nmenu_panel_label.str, "P1");
}

TEST_F(Nmenu, ColumnInsertStopsAtNineHundredNinetyNine)
{
    add_pane("P1", {""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    open_items();
    // A column insert without a later break adds two items, so it needs room for both: 998 + 2 is
    // refused as a whole rather than adding the break alone.
    set_count("998");
    ASSERT_EQ(tb_nmenu_item_cnt, 998);
    size_t seen = dm.got.size();
    item_button(1);  // a break and a blank would make 1000
    EXPECT_EQ(tb_nmenu_item_cnt, 998);
    EXPECT_TRUE(error_seen(seen));
    EXPECT_EQ(error_text(), kMiNoColIns);
    dismiss_error();
    settle();
    set_count("997");
    item_button(1);
    // 997 + 2 just reaches the limit; the break is at index 997 and the blank at 998.
    EXPECT_EQ(tb_nmenu_item_cnt, 999);
    EXPECT_EQ(tb_nmenu_w_item[997].type, 5);
    EXPECT_EQ(tb_nmenu_w_item[998].type, 6);
}

TEST_F(Nmenu, PaneRegisterKeepsItsItemsWhenAllocationFails)
{
    std::string path = add_pane("P1", {"", ""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    open_editor();
    ST_FIL_MPANE *rec = (ST_FIL_MPANE *)stored(49, "P1");
    ASSERT_TRUE(rec);
    // The address itself is kept and compared later: equal contents in a new table would not show
    // that the old one was left in place.
    Ktmitem *items = rec->mpane.item;
    std::string before = kt::read_file(path);
    type_into(MP_W, "99");
    clear();
    // Makes one allocation fail. The flag is not put back here, and the second register below must
    // work, so it has to be used up by the first.
    pe_mpane_fail_alloc = 1;
    pane_register();
    EXPECT_EQ(rec->mpane.item, items) << "the old items stay";
    EXPECT_EQ(rec->count, 2);
    EXPECT_STREQ(rec->mpane.item[1].sym, "A1");
    // The file must be as before as well: the new items are needed before writing may begin, so a
    // failed allocation leaves neither a half record nor a report.
    EXPECT_EQ(kt::read_file(path), before);
    EXPECT_TRUE(ce.got.empty());
    // the next register writes
    pane_register();
    auto r = read_back<ST_FIL_MPANE>(path, pr_mpane_read);
    EXPECT_EQ(r.mpane.w, 99);
    EXPECT_EQ(r.count, 2);
}

// ---------------------------------------------------------------------
// The pane selection list and the new-pane dialog.
// ---------------------------------------------------------------------

TEST_F(Nmenu, PanesArePickedFromTheListAndTheDialog)
{
    add_pane("P1", {""});
    add_pane("P2", {""});
    std::string path = load_nmenu("NM");
    open_list();
    EXPECT_EQ(pe_nmenu_panel.built->buttons[NM_SELECT].flg, 1);
    Ktlitem *rows = tb_nmenu_panel_list2.item;
    // The first row has an id that belongs to no pane, and by it a pick is known to ask for a new
    // one. The row without text ends the list.
    EXPECT_EQ(rows[0].id, (XID)-1) << "the new-pane row first";
    EXPECT_STREQ(rows[1].sym, "P1");
    EXPECT_STREQ(rows[2].sym, "P2");
    EXPECT_EQ(rows[3].sym, nullptr);
    pick_select_row(2);
    EXPECT_EQ(nmenu_panel_list_core, nullptr) << "a pick closes the list";
    EXPECT_EQ(pe_nmenu_panel.built->buttons[NM_SELECT].flg, 0);
    EXPECT_STREQ(tb_nmenu_menu_select_txt_dat, "P2");

    // the new-pane row: the dialog holds the label the canvas editor gave
    answer_labels({"P5"});
    // The answer must be ready before the row is picked, because the dialog asks for a label as it
    // opens.
    open_list();
    pick_select_row(0);
    ASSERT_TRUE(dialog_core);
    EXPECT_STREQ(tb_nmenu_new_label_buf, "P5");
    EXPECT_EQ(tb_nmenu_new_label_data.flg, 1) << "the field has the keys";
    clear();
    click_in(dialog_core, 181 + 34, 71 + 14);  // "決定"
    EXPECT_EQ(dialog_core, nullptr);
    EXPECT_EQ(nmenu_panel_list_core, nullptr);
    ASSERT_NE(stored(49, "P5"), nullptr);
    EXPECT_TRUE(pt::exists(path_of("P5")));
    // The new pane is written and reported when the dialog is confirmed; the menu that now refers
    // to it waits for its own register.
    EXPECT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_STREQ(tb_nmenu_menu_select_txt_dat, "P5");
    clear();
    do_register();
    auto r = read_back<ST_FIL_NMENU>(path, pr_nmenu_read);
    EXPECT_STREQ(r.pane, "P5");
    EXPECT_NE(r.nmenu.pane, nullptr);
}

TEST_F(Nmenu, NewPaneDialogRefusesATakenLabelAndTakesAnEmptyOne)
{
    add_pane("P1", {""});
    load_nmenu("NM", nmenu_fixture(), "P1");
    answer_labels({});  // no answer: the field starts empty
    open_list();
    pick_select_row(0);
    ASSERT_TRUE(dialog_core);
    // The label buffer is global, so an answer from an earlier request could still be in it when
    // none comes this time.
    EXPECT_STREQ(tb_nmenu_new_label_buf, "") << "no stale answer";
    size_t before = dm.got.size();
    keys("P1");
    ASSERT_TRUE(dialog_core) << "a taken label keeps the dialog";
    EXPECT_TRUE(error_seen(before));
    EXPECT_EQ(error_text(), kMsgTaken);
    EXPECT_EQ(tb_nmenu_new_label_data.flg, 1) << "the field has the keys again";
    dismiss_error();
    settle();
    int panes = pr_mpane_label_cnt();
    // The field is emptied through its buffer, since the refused P1 is still there. An empty label
    // is taken as the wish for no pane, and thus also clears the P1 the menu had.
    tb_nmenu_new_label_buf[0] = '\0';
    click_in(dialog_core, 181 + 34, 71 + 14);  // "決定" on an empty field
    EXPECT_EQ(dialog_core, nullptr);
    EXPECT_EQ(pr_mpane_label_cnt(), panes) << "no pane made";
    EXPECT_STREQ(tb_nmenu_menu_select_txt_dat, "") << "the menu has no pane";
}

TEST_F(Nmenu, ListWindowIsKeptOnTheScreen)
{
    struct Case {
        int x, y, want_x, want_y, result;
    } cases[] = {
        {100, 100, 100, 100, 0},
        {100, -200, 100, 0, 2},       // a button near the top: the window at y 0
        {-5, 100, 0, 100, 1},
        {5000, 100, 1280 - 304 - 2, 100, 1},
        {100, 5000, 100, 1024 - 374 - 2, 2},
    };
    for (const Case &c : cases) {
        // Each round changes a copy, so the list's real panel keeps its position for other tests.
        Ktpanel p = nmenu_panel_list_pnl;
        p.wx = c.x;
        p.wy = c.y;
        // The result names the axis that was corrected: 0 for none, 1 for x and 2 for y. Too large
        // a position is moved back to the screen size less the window size less 2, which gives 974
        // across and 648 down.
        EXPECT_EQ(pr_panel_xy_hosei(&p), c.result) << c.x << "," << c.y;
        EXPECT_EQ(p.wx, c.want_x);
        EXPECT_EQ(p.wy, c.want_y);
    }
    EXPECT_EQ(pr_panel_xy_hosei(nullptr), -1);
}

}  // namespace
