// The panels of the window, the simple controls and the pop-up menu, edited
// end to end: the canvas editor's stand-in writes a record with the record
// library and sends 10 and 25; XTest presses the property buttons, types
// into the fields, picks choices through their buttons and value displays
// and switches toggles; "登録" makes the stand-in see 13 and 25, and the
// record read back holds the values set, field by field.
#include "panels_rig.h"

namespace {

using pp::Panels;
using pt::str;

// Writers of the fixtures.
Ktpanel window_fixture()
{
    // Callers get the struct by value, so each test may alter its copy. The memory is zeroed first
    // because the whole struct goes to the record library, and the members not named here must
    // arrive as zero or null.
    Ktpanel w;
    memset(&w, 0, sizeof w);
    w.type = 0;
    w.wx = 10;
    w.wy = 20;
    w.ww = 300;
    w.wh = 200;
    w.bw = 1;
    w.fle = 1;
    w.flt = 1;
    w.fli = 1;
    w.bg = str("#192192192");
    w.bd = str("#000000000");
    w.tl = str("#000000255");
    w.cid = 60;
    return w;
}

// Taking the window by value gives each call a fresh default fixture. The kind is handed over
// twice, inside the struct and as its own argument, and WindowRoundTrip checks both on reading.
// "init" and "bye" come back as kvabl and kexit; the empty strings between them include kmesg,
// which that test fills through the notify sub-panel.
int write_window(FILE *fp, const char *label, Ktpanel w = window_fixture())
{
    return pr_window_write(fp, &w, str(label), w.type, str("init"), str(""), str(""), str(""),
                           str(""), str("bye"));
}

// Starts from a copy of the default entry, so the shared table keeps its values and members not
// set here hold the defaults. Mode 1 is the alternating button; Refusals sets 0 to get the
// momentary one.
Ktbutn button_fixture()
{
    Ktbutn b = tb_button_def[0];
    b.mode = 1;
    b.x = 5;
    b.y = 6;
    b.w = 70;
    b.h = 30;
    b.wh = 2;
    b.font = 0;
    b.sym = str("OK");
    return b;
}

// The mode is a set of bits: 1 makes the bar horizontal, 16 gives it arrow buttons, and 2 is the
// bit that the "on move" choice clears. The default 19 is 16 + 2 + 1, so ScrollBarRoundTrip can
// switch off one bit at a time: 19, 18, 2, 0.
Ktsbar sbar_fixture(int mode = 19)
{
    Ktsbar s = tb_sbar_def[0];
    s.mode = mode;
    s.x = 1;
    s.y = 2;
    s.w = 20;
    s.h = 100;
    // Two numbers share this value: 200 in the upper 16 bits and 30 in the lower 16. The panel
    // shows and edits just the lower half, so a register has to put the upper half back unchanged.
    s.bl = (200 << 16) | 30;
    s.bp = 10;
    return s;
}

// Mode 1 is the framed field; InputRoundTrip picks the frameless choice and expects 0.
Ktinput input_fixture()
{
    Ktinput i = tb_input_def[0];
    i.mode = 1;
    i.x = 3;
    i.y = 4;
    i.len = 10;
    i.font = 0;
    return i;
}

// The button mask starts at 256, the left button alone. The middle button is 512 and the right one
// 1024, and each menu item of the mask flips its own bit.
Ktpoit poit_fixture()
{
    Ktpoit p = tb_poit_def[0];
    p.butn = 256;
    p.x = 1;
    p.y = 2;
    p.w = 30;
    p.h = 40;
    return p;
}

// Mode 1 switches the scroll bars on, so the panel's sample has its two bars as soon as the canvas
// is loaded. CanvasClearTakesTheScrollBarSamples depends on this.
Ktcanv canv_fixture()
{
    Ktcanv c = tb_canv_def[0];
    c.mode = 1;
    c.x = 10;
    c.y = 20;
    c.w = 200;
    c.h = 100;
    c.wh = 2;
    c.cw = 400;
    c.ch = 300;
    c.dx = 0;
    c.dy = 0;
    return c;
}

Kttext text_fixture()
{
    Kttext t = tb_text_def[0];
    t.mode = 0;
    t.x = 1;
    t.y = 2;
    t.c = 10;
    t.l = 2;
    t.font = 0;
    t.text = str("hello");
    return t;
}

// The list ends with a null pointer, since menu_fixture passes no count along with it.
// MenuRegisterKeepsItsItemsWhenAllocationFails compares the stored items with this same array.
char *menu_items3[] = {str("one"), str("two"), str("three"), nullptr};

// Any null-terminated list may replace the three default items. The struct holds the caller's
// pointer, not a copy, so the array has to stay alive until the record is written.
Ktmenu menu_fixture(char **items = menu_items3)
{
    Ktmenu m = tb_menu_def[0];
    m.mask = 256;
    m.x = 1;
    m.y = 2;
    m.w = 50;
    m.h = 40;
    m.mw = 100;
    m.mh = 80;
    m.tfont = 0;
    m.ttext = str("Title");
    m.ifont = 0;
    m.itext = items;
    return m;
}

// ---------------------------------------------------------------------
// Round trips, one panel each: every property button pressed and its
// field typed, every choice picked through its button and its display.
// ---------------------------------------------------------------------

TEST_F(Panels, PointerAreaRoundTrip)
{
    Ktpoit p = poit_fixture();
    std::string path = load("P", [&](FILE *fp) {
        return pr_poit_write(fp, &p, str("P"), str("pid1"), str("onp"));
    });
    ASSERT_EQ(fl_edit_mode, KOPOIT);
    type_into(1, "11");
    type_into(2, "-12");
    type_into(3, "13");
    type_into(4, "14");
    type_into(5, "ptr9");
    type_into(6, "on_point");
    // Each pick flips one bit of the mask: 256 becomes 768, and the next pick takes 256 out again
    // and leaves 512. The second pick goes through the value display, so both ways into the menu
    // are used.
    choose(0, 1);                 // middle: 256 ^ 512
    choose(0, 0, true);           // left, through the display: 768 ^ 256
    type_into(7, "P2");
    // Messages recorded while loading and editing are dropped here, so the counts below cover the
    // register alone.
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]), path);
    ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), "P2");
    // The values are taken from the file on disk through the library's reader, not from the
    // panel's memory, so the check covers the writing as well.
    auto r = read_back<ST_FIL_POIT>(path, pr_poit_read);
    EXPECT_STREQ(r.hed.label, "P2");
    EXPECT_EQ(r.poit.butn, 512);
    EXPECT_EQ(r.poit.x, 11);
    EXPECT_EQ(r.poit.y, -12);
    EXPECT_EQ(r.poit.w, 13);
    EXPECT_EQ(r.poit.h, 14);
    EXPECT_STREQ(r.id, "ptr9");
    EXPECT_STREQ(r.call, "on_point");
    EXPECT_TRUE(r.poit.sub != nullptr);
}

// The mask starts at 0, so "all on" has to set every bit: 256 + 512 + 1024 = 1792. Switching the
// left button off afterwards leaves 1536, which is the value expected in the file.
TEST_F(Panels, MoveAreaRoundTrip)
{
    Ktmove m = tb_move_def[0];
    m.mask = 0;
    m.x = 1;
    m.y = 2;
    m.w = 3;
    m.h = 4;
    std::string path = load("M", [&](FILE *fp) { return pr_move_write(fp, &m, str("M"), str("")); });
    ASSERT_EQ(fl_edit_mode, KOMOVE);
    choose(0, 3);                 // all on
    choose(0, 0, true);           // left off again: 1792 ^ 256
    type_into(1, "21");
    type_into(2, "22");
    type_into(3, "23");
    type_into(4, "24");
    type_into(5, "on_move");
    type_into(6, "M2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_MOVE>(path, pr_move_read);
    EXPECT_STREQ(r.hed.label, "M2");
    EXPECT_EQ(r.move.mask, 1536);
    EXPECT_EQ(r.move.x, 21);
    EXPECT_EQ(r.move.y, 22);
    EXPECT_EQ(r.move.w, 23);
    EXPECT_EQ(r.move.h, 24);
    EXPECT_STREQ(r.call, "on_move");
}

TEST_F(Panels, ButtonRoundTrip)
{
    Ktbutn b = button_fixture();
    std::string path = load("B", [&](FILE *fp) {
        return pr_button_write(fp, &b, str("B"), str("OK"), str(""), str(""), str(""));
    });
    ASSERT_EQ(fl_edit_mode, KOBUTN);
    type_into(0, "Go");
    type_into(1, "7");
    type_into(2, "8");
    type_into(3, "90");
    type_into(4, "25");
    type_into(5, "3");
    choose(7, 3);                 // file data
    choose(8, 0, true);           // momentary, then alternate again
    // The mode has to be alternating again before row 11 is typed, because a momentary button
    // refuses a release callback, as the momentary case in Refusals shows.
    choose(8, 1);
    type_into(9, "b7");
    type_into(10, "on_down");
    type_into(11, "on_up");
    type_into(12, "B2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT).at(0)), "B2");
    auto r = read_back<ST_FIL_BUTN>(path, pr_button_read);
    EXPECT_STREQ(r.hed.label, "B2");
    EXPECT_STREQ(r.symbol, "Go");
    EXPECT_TRUE(r.butn.sym != nullptr);
    EXPECT_EQ(r.butn.x, 7);
    EXPECT_EQ(r.butn.y, 8);
    EXPECT_EQ(r.butn.w, 90);
    EXPECT_EQ(r.butn.h, 25);
    EXPECT_EQ(r.butn.wh, 3);
    // The fourth font choice, file data, is stored as -2 and not as an index; the item list's
    // image font gives the same number.
    EXPECT_EQ(r.butn.font, -2);
    EXPECT_EQ(r.butn.mode, 1);
    EXPECT_STREQ(r.bid, "b7");
    EXPECT_STREQ(r.call1, "on_down");
    EXPECT_STREQ(r.call2, "on_up");
    EXPECT_TRUE(r.butn.subon != nullptr);
    EXPECT_TRUE(r.butn.suboff != nullptr);
}

// The numeric fields are typed first and the three mode choices follow, each checked in bf_sbar at
// once. A wrong bit therefore shows at the choice that caused it and not just in the final record.
TEST_F(Panels, ScrollBarRoundTrip)
{
    Ktsbar s = sbar_fixture(19);
    std::string path = load("S", [&](FILE *fp) { return pr_sbar_write(fp, &s, str("S"), str("")); });
    ASSERT_EQ(fl_edit_mode, KOSBAR);
    EXPECT_EQ(text(6), "30") << "the slider length without the scale maximum";
    type_into(1, "31");
    type_into(2, "32");
    type_into(3, "33");
    type_into(4, "34");
    type_into(6, "45");
    type_into(7, "on_bar");
    choose(0, 0);                 // vertical: 19 -> 18
    EXPECT_EQ(bf_sbar.mode, 18);
    choose(9, 1, true);           // no buttons: 18 -> 2
    EXPECT_EQ(bf_sbar.mode, 2);
    choose(10, 1);                // on move: 2 -> 0
    EXPECT_EQ(bf_sbar.mode, 0);
    type_into(8, "S2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_SBAR>(path, pr_sbar_read);
    EXPECT_STREQ(r.hed.label, "S2");
    EXPECT_EQ(r.sbar.mode, 0);
    EXPECT_EQ(r.sbar.x, 31);
    EXPECT_EQ(r.sbar.y, 32);
    EXPECT_EQ(r.sbar.w, 33);
    EXPECT_EQ(r.sbar.h, 34);
    // Typing 45 replaces the lower 16 bits, which held 30, while the 200 above them comes through
    // although the panel does not show it.
    EXPECT_EQ(r.sbar.bl, (200 << 16) | 45) << "the scale maximum stays";
    EXPECT_EQ(r.sbar.bp, 10);
    EXPECT_STREQ(r.call, "on_bar");
}

TEST_F(Panels, InputRoundTrip)
{
    Ktinput in = input_fixture();
    std::string path = load("I", [&](FILE *fp) {
        return pr_input_write(fp, &in, str("I"), str("id0"), str("cb"), str("ce"));
    });
    ASSERT_EQ(fl_edit_mode, KOINPUT);
    choose(0, 0);                 // without frame
    type_into(1, "41");
    type_into(2, "42");
    type_into(3, "12");
    // Item 2 of the font menu is stored as 4, twice its index; in the same way
    // DefaultInputRefusesItsMode picks item 1 and gets 2.
    choose(4, 2, true);           // large
    type_into(6, "in1");
    type_into(7, "on_b");
    // The fixture stored "ce" here, so this empties an existing callback. The record must then
    // hold an empty name and a null function pointer, while the begin callback keeps both.
    type_into(8, "");
    type_into(9, "I2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_INPUT>(path, pr_input_read);
    EXPECT_STREQ(r.hed.label, "I2");
    EXPECT_EQ(r.input.mode, 0);
    EXPECT_EQ(r.input.x, 41);
    EXPECT_EQ(r.input.y, 42);
    EXPECT_EQ(r.input.len, 12);
    EXPECT_EQ(r.input.font, 4);
    EXPECT_STREQ(r.id, "in1");
    EXPECT_STREQ(r.callb, "on_b");
    EXPECT_STREQ(r.calle, "");
    EXPECT_TRUE(r.input.subb != nullptr);
    EXPECT_TRUE(r.input.sube == nullptr) << "an empty end callback is none";
}

TEST_F(Panels, CanvasRoundTrip)
{
    Ktcanv c = canv_fixture();
    std::string path = load("C", [&](FILE *fp) { return pr_canv_write(fp, &c, str("C")); });
    ASSERT_EQ(fl_edit_mode, KOCANV);
    EXPECT_EQ(tb_canv_on.flg, 1);
    EXPECT_TRUE(tb_canv_vbar.hed.id) << "the sample's bars in state 1";
    // One value for each of the text rows 0 to 8, all different, so two swapped fields would show
    // in the record. Rows 9 and 10 are left out because they are the colour button and the scroll
    // toggles.
    const char *values[] = {"5", "6", "500", "600", "15", "16", "250", "150", "3"};
    for (int row = 0; row < 9; row++)
        type_into(row, values[row]);
    click(250 + 25, 330);         // "無効"
    EXPECT_EQ(bf_scroll_mode, 0);
    EXPECT_FALSE(tb_canv_vbar.hed.id);
    click(200 + 25, 330);         // "有効"
    EXPECT_EQ(bf_scroll_mode, 1);
    click(200 + 25, 330);         // "有効" while on: off
    EXPECT_EQ(bf_scroll_mode, 0);
    // The toggles show the state as a pair: once scrolling is off, the "off" toggle is the one
    // that is lit. The register below writes this state as mode 0.
    EXPECT_EQ(tb_canv_off.flg, 1);
    type_into(11, "C2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT).at(0)), "C2");
    auto r = read_back<ST_FIL_CANV>(path, pr_canv_read);
    EXPECT_STREQ(r.hed.label, "C2");
    EXPECT_EQ(r.canv.mode, 0);
    EXPECT_EQ(r.canv.dx, 5);
    EXPECT_EQ(r.canv.dy, 6);
    EXPECT_EQ(r.canv.cw, 500);
    EXPECT_EQ(r.canv.ch, 600);
    EXPECT_EQ(r.canv.x, 15);
    EXPECT_EQ(r.canv.y, 16);
    EXPECT_EQ(r.canv.w, 250);
    EXPECT_EQ(r.canv.h, 150);
    EXPECT_EQ(r.canv.wh, 3);
}

// The canvas sample's display frame is sunken as the toolkit's canvas
// draws it: the dark highlight along its top and left edges, the light
// one along its bottom and right edges, the canvas background inside;
// colour editing's preview the same.
TEST_F(Panels, CanvasSampleFrameIsSunken)
{
    // The three colours differ from one another, so the colour of a pixel tells which member it
    // was drawn from.
    Ktcanv c = canv_fixture();
    c.cc = str("#000200000");
    c.hc = str("#255000000");
    c.bc = str("#000000255");
    load("C", [&](FILE *fp) { return pr_canv_write(fp, &c, str("C")); });
    const unsigned long light = colour("#255000000"), dark = colour("#000000255");
    // Drawing reaches the screen some time after the load, so the first read is retried until the
    // fill appears. The edges are then read once each.
    EXPECT_TRUE(until([&] { return pixel(350, 190) == colour("#000200000"); })) << "the fill";
    EXPECT_EQ(pixel(292, 190), dark) << "left edge";
    EXPECT_EQ(pixel(350, 152), dark) << "top edge";
    EXPECT_EQ(pixel(407, 190), light) << "right edge";
    EXPECT_EQ(pixel(350, 227), light) << "bottom edge";
    press(9);
    ASSERT_EQ(fl_color, 1);
    ASSERT_TRUE(pt_color_redraw && pt_color_redraw[0]);
    // The cast comes before the check, but up to the assertion only the common header is read. The
    // kind sits in the low 16 bits of the type, so the upper bits are masked off before the
    // comparison.
    auto *f = (Ktrect *)pt_color_redraw[0];
    ASSERT_EQ(f->hed.type & 0xffff, KORECT);
    EXPECT_TRUE(until([&] { return pixel(f->x + 2, f->y + f->h / 2, core2) == dark; })) << "preview's left edge";
    EXPECT_EQ(pixel(f->x + f->w - 3, f->y + f->h / 2, core2), light) << "preview's right edge";
    // Colour editing started by press(9) is ended here, because its state lives in globals such as
    // fl_color and would otherwise still be on when the test ends.
    pr_color_end(core);
    settle();
}

// The engine's clear (the shown canvas deleted by the canvas editor's
// list) takes the sample's scroll bars off the panel with the fields; the
// canvas shown again puts them back.
TEST_F(Panels, CanvasClearTakesTheScrollBarSamples)
{
    Ktcanv c = canv_fixture();  // mode 1: the sample has its bars
    c.pc = str("#000200000");   // the bars' fill
    load("C", [&](FILE *fp) { return pr_canv_write(fp, &c, str("C")); });
    ASSERT_EQ(fl_edit_mode, KOCANV);
    const unsigned long fill = colour("#000200000");
    // inside the vertical bar right of the frame and the horizontal one
    // below it, away from their sliders
    auto drawn = [&](bool v, bool h) {
        // True only if both bars are in the wanted state: a bar counts as drawn when its sample
        // pixel has the fill colour. One call can so ask for both present or both gone.
        return (pixel(417, 222) == fill) == v && (pixel(400, 237) == fill) == h;
    };
    ASSERT_TRUE(until([&] { return drawn(true, true); }));
    std::string del = write_list("ZRNDEL0", {"C"});
    send(ce, BM_DELETE, pt::text_payload(del));
    // Deleting keeps the record in storage and sets its flag to 0, which is why the undo below can
    // bring it back without loading the file again.
    ASSERT_EQ(stored(KOCANV, "C")->flag, 0);
    EXPECT_TRUE(until([&] { return drawn(false, false); })) << "the bars left the panel";
    EXPECT_FALSE(tb_canv_vbar.hed.id || tb_canv_hbar.hed.id);
    // The undo has to come before the select, so that the canvas is a live record again when it is
    // asked to be shown.
    send(ce, BM_UNDO, pt::int_payload(2));
    send(ce, BM_SELECT, pt::text_payload("C"));
    ASSERT_EQ(fl_edit_mode, KOCANV);
    EXPECT_TRUE(until([&] { return drawn(true, true); })) << "the bars are back";
}

// The text itself is not edited, so "hello" must come through a register that changes everything
// around it. Reverse is stored as mode 2, the index of its item, and the middle font as 2, twice
// its index.
TEST_F(Panels, TextRoundTrip)
{
    Kttext t = text_fixture();
    std::string path = load("T", [&](FILE *fp) { return pr_text_write(fp, &t, str("T")); });
    ASSERT_EQ(fl_edit_mode, KOTEXT);
    EXPECT_STREQ(bf_text_disp_str, "hello");
    // The sample shows both lines as one row of characters, so its length is 10 * 2 = 20.
    EXPECT_EQ(tb_text_disp.c, 20) << "10 columns by 2 lines";
    choose(1, 2);                 // reverse
    choose(2, 1, true);           // middle
    type_into(3, "51");
    type_into(4, "52");
    type_into(5, "20");
    type_into(6, "3");
    type_into(8, "T2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_TEXT>(path, pr_text_read);
    EXPECT_STREQ(r.hed.label, "T2");
    EXPECT_EQ(r.text.mode, 2);
    EXPECT_EQ(r.text.font, 2);
    EXPECT_EQ(r.text.x, 51);
    EXPECT_EQ(r.text.y, 52);
    EXPECT_EQ(r.text.c, 20);
    EXPECT_EQ(r.text.l, 3);
    ASSERT_TRUE(r.text.text);
    EXPECT_STREQ(r.text.text, "hello");
}

TEST_F(Panels, WindowRoundTrip)
{
    std::string path = load("W", [&](FILE *fp) { return write_window(fp, "W"); });
    ASSERT_EQ(fl_edit_mode, 0);
    // The record holds the number and the field shows the name from the X cursor font. The way
    // back is checked below, where "XC_watch" is written as 150.
    EXPECT_EQ(text(11), "XC_hand2") << "cursor 60 by name";
    type_into(2, "-5");
    type_into(3, "61");
    type_into(4, "640");
    type_into(5, "480");
    type_into(6, "2");
    type_into(8, "Hello");
    type_into(9, "icon.xbm");
    type_into(10, "app");
    type_into(11, "XC_watch");
    choose(0, 2);                 // application dialog
    choose(1, 5, true);           // title only
    click(200 + 40, 90);          // "有効": resizing prohibited
    EXPECT_EQ(tb_window_resize_on.flg, 1);
    type_into(12, "W2");
    press(13);                    // the notify sub-panel
    ASSERT_TRUE(pe_notify_core);
    // The sub-panel exists before the server has mapped it. A click sent by XTest goes to whatever
    // window is on top at that point, so the test waits until the sub-panel is viewable.
    ASSERT_TRUE(until([] {
        XWindowAttributes a;
        return XGetWindowAttributes(root->dis, pe_notify_core->kit, &a) && a.map_state == IsViewable;
    }));
    EXPECT_EQ(dm.of(BM_SUB_OPENED).size(), 1u);
    int x, y;
    // This is row 1 by the arithmetic of notify_type: 20 + 80 + 40 * 1 + 20 = 160, the same height
    // as 20 + 120 + 20 here.
    at(300 + 190, 20 + 120 + 20, &x, &y);  // the KMESG field
    kt::click(root->dis, x, y);
    XSync(root->dis, False);
    settle();
    keys("on_msg");
    at(680 + 40, 20 + 20 + 20, &x, &y);    // "戻  る"
    kt::click(root->dis, x, y);
    XSync(root->dis, False);
    settle();
    EXPECT_FALSE(pe_notify_core);
    EXPECT_EQ(dm.of(BM_SUB_CLOSED).size(), 1u);
    EXPECT_EQ(fl_change, 0) << "the screen change ended";
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT).at(0)), "W2");
    auto r = read_back<ST_FIL_WINDOW>(path, pr_window_read);
    EXPECT_STREQ(r.hed.label, "W2");
    EXPECT_EQ(r.win.type, 2);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.win.wx, -5);
    EXPECT_EQ(r.win.wy, 61);
    EXPECT_EQ(r.win.ww, 640);
    EXPECT_EQ(r.win.wh, 480);
    EXPECT_EQ(r.win.bw, 2);
    EXPECT_EQ(r.win.fle, 0);
    // With the title alone and resizing prohibited the title flag is written as -1.
    // WindowKindKeepsTheTitleBarParts keeps all three parts, leaves the resize toggle alone and
    // reads 1.
    EXPECT_EQ(r.win.flt, -1);
    EXPECT_EQ(r.win.fli, 0);
    EXPECT_EQ(r.win.cid, 150);
    EXPECT_STREQ(r.title, "Hello");
    EXPECT_STREQ(r.bitmap, "icon.xbm");
    EXPECT_STREQ(r.apl_name, "app");
    // kvabl and kexit were set by write_window and not touched in the sub-panel, so they show that
    // editing one notify name leaves the others as they were.
    EXPECT_STREQ(r.kvabl, "init");
    EXPECT_STREQ(r.kmesg, "on_msg");
    EXPECT_STREQ(r.kexit, "bye");
}

// Two panels take part: the rows of the main panel are typed first, then the item list is opened,
// edited and confirmed. The list has to be closed with "確定" before the register, so that its four
// items are the ones written.
TEST_F(Panels, PopupMenuRoundTrip)
{
    Ktmenu m = menu_fixture();
    std::string path = load("N", [&](FILE *fp) { return pr_menu_write(fp, &m, str("N"), str("")); });
    ASSERT_EQ(fl_edit_mode, KOMENU);
    EXPECT_EQ(tb_menu_title_flg, 1);
    choose(0, 2);                 // right button on: 256 | 1024
    // The first entry only fills the place of row 0, which is the button mask and not a text
    // field; the loop starts at row 1 so that row and index agree.
    const char *values[] = {"", "61", "62", "63", "64", "65", "66"};
    for (int row = 1; row <= 6; row++)
        type_into(row, values[row]);
    choose(8, 1, true);           // title font middle
    type_into(9, "Menu");
    type_into(11, "on_menu");
    type_into(12, "N2");
    press(10);                    // the item list
    ASSERT_EQ(pe_menu_item_open, 1);
    EXPECT_EQ(dm.of(BM_SUB_OPENED).size(), 1u);
    click(60 + 65, 160);          // "項目数"
    ASSERT_EQ(pt_keyin, &tb_menu_item_count.hed);
    // One Delete removes the single digit of the old count 3. keys ends its text with Return,
    // which makes the new count take effect, so the next line can test it straight away.
    kt::tap(root->dis, XK_Delete);
    keys("4");
    EXPECT_EQ(now_item_cnt, 4);
    // Growing from 3 to 4 creates a row that had no stored text, and such a row gets the
    // placeholder "ITEM".
    EXPECT_STREQ(tb_item[3], "ITEM");
    click(422 + 100, 100 + 8);    // row 0, the caret after its text
    // Three presses remove "one", letter by letter, before "uno" is typed in its place.
    for (int i = 0; i < 3; i++)
        kt::tap(root->dis, XK_BackSpace);
    keys("uno");
    EXPECT_EQ(tb_menu_item_list.editing, 1) << "Return moves to the next row";
    click(730 + 25, 50);          // "確定"
    EXPECT_EQ(pe_menu_item_open, 0);
    EXPECT_EQ(tb_menu_item_suu, 4);
    EXPECT_EQ(dm.of(BM_SUB_CLOSED).size(), 1u) << "the screen change ended";
    EXPECT_EQ(fl_change, 0);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_MENU>(path, pr_menu_read);
    EXPECT_STREQ(r.hed.label, "N2");
    EXPECT_EQ(r.menu.mask, 1280);
    EXPECT_EQ(r.menu.x, 61);
    EXPECT_EQ(r.menu.y, 62);
    EXPECT_EQ(r.menu.w, 63);
    EXPECT_EQ(r.menu.h, 64);
    EXPECT_EQ(r.menu.mw, 65);
    EXPECT_EQ(r.menu.mh, 66);
    EXPECT_EQ(r.menu.tfont, 2);
    EXPECT_STREQ(r.title, "Menu");
    EXPECT_TRUE(r.menu.ttext != nullptr);
    EXPECT_STREQ(r.call, "on_menu");
    ASSERT_EQ(r.cnt, 4);
    const char *items[] = {"uno", "two", "three", "ITEM"};
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(r.menu.itext[i], items[i]) << i;
}

// ---------------------------------------------------------------------
// Refusals: the text reaches the error panel, designmain sees 31 then 32,
// the field keeps the keys, and "登録" afterwards sends no 13 and leaves
// the record file as it was.
// ---------------------------------------------------------------------

std::string notify_type(pp::Panels *t, int row, const std::string &value);

// One row of the refusal table: how to load a record, what to do wrong, which text must appear and
// where the key entry must be afterwards. The functions take the fixture as an argument, so the
// table can hold plain actions and the loop runs them with its own object.
struct Refusal {
    const char *what;
    std::function<std::string(Panels *)> load;   // the record's path
    std::function<void(Panels *)> act;
    const char *text;
    // The pop-up case uses -3, which reaches the last branch of the check, where the item list's
    // count field holds the keys.
    int keeps;                  // the row whose field keeps the keys, -1 none, -2 notify
};

// Each case runs the same course: load a record, keep its bytes, do the refused action, check the
// error and the key entry, then register with the bad value still there. At the end whatever
// sub-panel is open gets closed, because all cases share one run of the program.
TEST_F(Panels, Refusals)
{
    auto window = [](Panels *t) {
        return t->load("RW", [](FILE *fp) { return write_window(fp, "RW"); });
    };
    // Mode 0 makes the button momentary, the state in which row 11, the release callback, cannot
    // be entered.
    auto button_momentary = [](Panels *t) {
        Ktbutn b = button_fixture();
        b.mode = 0;
        return t->load("RB", [&](FILE *fp) {
            return pr_button_write(fp, &b, str("RB"), str("OK"), str(""), str(""), str(""));
        });
    };
    auto sbar = [](Panels *t) {
        Ktsbar s = sbar_fixture();
        return t->load("RS", [&](FILE *fp) { return pr_sbar_write(fp, &s, str("RS"), str("")); });
    };
    auto input = [](Panels *t) {
        Ktinput in = input_fixture();
        return t->load("RI", [&](FILE *fp) {
            return pr_input_write(fp, &in, str("RI"), str(""), str(""), str(""));
        });
    };
    auto menu = [](Panels *t) {
        Ktmenu m = menu_fixture();
        return t->load("RM", [&](FILE *fp) { return pr_menu_write(fp, &m, str("RM"), str("")); });
    };
    // This string has to outlive the table, because the 64-character case captures it by reference
    // and reads it when the loop runs.
    std::string long_name(64, 'a');
    // The numbers lie just outside what is accepted: 0 for a width whose lower limit is 1, 0 and
    // 101 around a slider range of 1 to 100, and 51 for a list of 50 rows. XC_hand is close to the
    // real names XC_hand1 and XC_hand2 but is not a cursor itself.
    const Refusal cases[] = {
        {"window width 0", window, [](Panels *t) { t->type_into(4, "0"); }, kErr0005, 4},
        {"frame width -1", window, [](Panels *t) { t->type_into(6, "-1"); }, kErr0004, 6},
        {"cursor XC_hand", window, [](Panels *t) { t->type_into(11, "XC_hand"); }, kNoCursor, 11},
        {"icon name with a two-byte character", window,
         [](Panels *t) {
             // The text is put straight into the field, without key events, so no check at entry
             // takes place and the register is the one that has to refuse it.
             t->set(9, "\xa4\xa2.xbm");
             t->do_register();
         },
         kMsgAnk, 9},
        {"notify name 1abc", window, [](Panels *t) { notify_type(t, 0, "1abc"); }, kMsgCall, -2},
        {"64-character notify name", window,
         [&](Panels *t) { notify_type(t, 3, long_name); }, kMsgCall, -2},
        {"release callback while momentary", button_momentary, [](Panels *t) { t->press(11); },
         bf_error_msg6, -1},
        {"slider 0", sbar, [](Panels *t) { t->type_into(6, "0"); }, bf_error_msg5, 6},
        {"slider 101", sbar, [](Panels *t) { t->type_into(6, "101"); }, bf_error_msg5, 6},
        {"input length 0", input, [](Panels *t) { t->type_into(3, "0"); }, kErr0100, 3},
        {"pop-up count 51", menu,
         [](Panels *t) {
             t->press(10);
             t->click(60 + 65, 160);
             kt::tap(root->dis, XK_Delete);
             t->keys("51");
         },
         kErr1000, -3},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.load(this);
        std::string before = kt::read_file(path);
        // The number of messages so far marks where this case begins, so that 31 and 32 left by an
        // earlier case cannot satisfy the check.
        size_t seen = dm.got.size();
        c.act(this);
        EXPECT_TRUE(error_shown());
        EXPECT_EQ(error_text(), c.text);
        EXPECT_TRUE(error_seen(seen)) << "31 then 32 to designmain";
        if (c.keeps >= 0) {
            EXPECT_EQ(pt_keyin, field(c.keeps)) << "the field keeps the keys";
        } else if (c.keeps == -1) {
            EXPECT_EQ(pt_keyin, nullptr);
        } else if (c.keeps == -2) {
            ASSERT_TRUE(pe_notify_core) << "the sub-panel stays open";
            // The refused name is still in its field, so closing is tried with it. -1 means the
            // sub-panel did not close, and the error this raises is dismissed next.
            EXPECT_EQ(pr_notify_back(), -1) << "and refuses to close";
            dismiss_error();
        } else {
            EXPECT_EQ(pt_keyin, &tb_menu_item_count.hed);
            EXPECT_EQ(pe_menu_item_open, 1);
        }
        dismiss_error();
        settle();
        if (c.keeps == -1)  // the name typed in anyway, as a register sees it
            set(11, "on_up");
        // The register runs with the refused value still in place. An empty list of 13s and
        // unchanged file bytes together show that nothing was written and nothing was reported.
        clear();
        do_register();
        dismiss_error();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "no 13 after the refusal";
        EXPECT_EQ(kt::read_file(path), before) << "the record file is as it was";
        if (pe_notify_core) {
            // pr_notify_back refuses while a bad name is in a field, so the two rows used by the
            // cases, 0 and 3, are emptied first. The field's data pointer is typed as int but
            // refers to text, hence the cast.
            for (int *d : {tb_notify_field[0].data, tb_notify_field[3].data})
                *(char *)d = 0;
            pr_notify_back();
        }
        // Cancelling alone leaves the list open; it only brings the stored count back in place of
        // 51. Confirming afterwards then has a valid count and closes the list.
        if (pe_menu_item_open)
            pr_menu_item_torikeshi_on(core, nullptr, 5, 256, 0, 0),
                pr_menu_item_kakutei_on(core, nullptr, 5, 256, 0, 0);
        // Key entry may still be on in the field that refused its value, so it is ended before the
        // next case loads another record.
        pr_keyin_off();
        settle();
    }
}

// Type into a field of the notify sub-panel (opened first).
std::string notify_type(pp::Panels *t, int row, const std::string &value)
{
    // The sub-panel is opened only when it is not there yet, so several fields can be filled one
    // after another.
    if (!pe_notify_core)
        t->press(13);
    // The function returns a value, so the fatal ASSERT macros cannot be used in it. The failure
    // is recorded here, and the plain test below returns before the null pointer is used.
    EXPECT_TRUE(pe_notify_core);
    if (!pe_notify_core)
        return "";
    EXPECT_TRUE(pt::Rig::until([] {
        XWindowAttributes a;
        return XGetWindowAttributes(root->dis, pe_notify_core->kit, &a) && a.map_state == IsViewable;
    }));
    int x, y;
    // The rows are 40 pixels apart: row 0 is clicked at y = 120 and row 3 at 240.
    t->at(300 + 190, 20 + 80 + 40 * row + 20, &x, &y);
    kt::click(root->dis, x, y);
    XSync(root->dis, False);
    t->settle();
    // As many BackSpaces as the field has bytes empty it, given that the caret stands after the
    // text. The count is taken before the first tap, so the shrinking text does not cut the loop
    // short.
    for (size_t i = strlen((char *)tb_notify_field[row].data); i > 0; i--)
        kt::tap(root->dis, XK_BackSpace);
    t->keys(value);
    return value;
}

// ---------------------------------------------------------------------
// Edge cases.
// ---------------------------------------------------------------------

// The title-bar preview read back in pixels: a panel with all three parts
// shows the close box, title and icon in the title-bar colour; a
// sub-panel none of them, its resize toggles inactive and its title-bar
// menu refused; a system dialog a close box and a 120-pixel title.
TEST_F(Panels, WindowPreviewByKindAndParts)
{
    load("W", [](FILE *fp) { return write_window(fp, "W"); });
    unsigned long bar = colour("#000000255"), fill = colour("#192192192");
    // Counts title-bar pixels on a 3-pixel grid over the bar, 6 rows of 46 points or 276 in all. A
    // zero therefore rules out any part that is at least 3 pixels wide and high within the grid.
    auto bar_pixels = [&] {
        int n = 0;
        for (int y = 146; y < 164; y += 3)
            for (int x = 206; x < 344; x += 3)
                n += pixel(x, y) == bar;
        return n;
    };
    ASSERT_TRUE(until([&] { return pixel(207, 160) == bar; })) << "close box";
    EXPECT_EQ(pixel(335, 155), bar) << "icon box";
    EXPECT_EQ(pixel(275, 155), bar) << "title";
    choose(0, 1);                 // sub-panel
    EXPECT_EQ(bar_pixels(), 0) << "no title-bar pixels";
    EXPECT_EQ(pixel(275, 155), fill);
    // For a toggle, -1 means inactive, as opposed to 1 for lit. Both have to be inactive, because
    // a sub-panel has no resize setting to choose.
    EXPECT_EQ(tb_window_resize_on.flg, -1);
    EXPECT_EQ(tb_window_resize_off.flg, -1);
    press(1);                     // the title-bar menu
    EXPECT_TRUE(error_shown());
    EXPECT_EQ(error_text(), kSubRefused);
    dismiss_error();
    settle();
    // The kind has to change before the parts do: the title-bar menu is refused as long as the
    // sub-panel is chosen.
    choose(0, 3);                 // system dialog
    choose(1, 0);                 // all three parts
    EXPECT_TRUE(tb_window_close.hed.id);
    // The third title object is the one for this form. It begins at 225 and is 120 wide, so its
    // last pixel is 344, and the read at 340 lies inside it.
    EXPECT_TRUE(tb_window_title[2].hed.id) << "120 pixels at 225";
    EXPECT_FALSE(tb_window_icon.hed.id);
    EXPECT_EQ(pixel(207, 160), bar);
    EXPECT_EQ(pixel(340, 155), bar) << "the title reaches 344";
}

// The close box's cross (a white cross over its dark shadow) comes and
// goes with the close box; the dimension lines stay around the preview.
TEST_F(Panels, WindowPreviewCrossAndDimensionLines)
{
    load("W", [](FILE *fp) { return write_window(fp, "W"); });
    unsigned long bar = colour("#000000255"), white = colour("#255255255"),
                  dark = colour("#084084084"), black = colour("#000000000"),
                  gray = colour("#192192192");
    // Each point carries the colour expected with the close box and the one expected without it.
    // Points whose two colours are equal must not change at all, which shows that redrawing the
    // title bar leaves the rest alone.
    const struct {
        const char *what;
        int x, y;
        unsigned long with_close, without;
    } points[] = {
        {"the cross's centre", 215, 155, white, bar},
        {"a white stroke", 211, 151, white, bar},
        {"the shadow of the other stroke", 220, 152, dark, bar},
        {"the box beside the cross", 207, 160, bar, bar},
        {"the width line under the window", 275, 245, black, black},
        {"its end mark", 200, 248, black, black},
        {"the height line at the right", 356, 185, black, black},
        {"beside the width line", 275, 242, gray, gray},
    };
    ASSERT_TRUE(until([&] { return pixel(215, 155) == white; })) << "the cross is drawn";
    for (auto &p : points)
        EXPECT_EQ(pixel(p.x, p.y), p.with_close) << p.what;
    // A title of 140 from 205 covers x = 205 to 344, so it runs over the place where the close box
    // was. This is why the four points in the box are all expected in the bar colour afterwards.
    choose(1, 5);                 // title only: a title of 140 at 205, no close box
    ASSERT_FALSE(tb_window_close.hed.id);
    for (auto &p : points)
        EXPECT_EQ(pixel(p.x, p.y), p.without) << p.what << ", without the close box";
}

// "Notify登録" opens its sub-panel when the button is released: the
// press only ends the key entry.
TEST_F(Panels, NotifySubPanelOpensOnRelease)
{
    load("W", [](FILE *fp) { return write_window(fp, "W"); });
    // A field is given the keys first, so that the end of the key entry can be seen when the
    // button goes down.
    press(2);
    ASSERT_EQ(pt_keyin, field(2));
    Ktbutn *b = button(13);
    int x, y;
    at(b->x + b->w / 2, b->y + 10, &x, &y);
    kt::move_to(root->dis, x, y);
    settle();
    // Press and release are sent as separate events, with checks between them. The pointer stays
    // on the button, so the release counts as a click on it.
    XTestFakeButtonEvent(root->dis, 1, True, 0);
    XSync(root->dis, False);
    settle();
    EXPECT_FALSE(pe_notify_core) << "not on the press";
    EXPECT_EQ(pt_keyin, nullptr) << "the press ends the key entry";
    EXPECT_TRUE(dm.of(BM_SUB_OPENED).empty());
    XTestFakeButtonEvent(root->dis, 1, False, 0);
    XSync(root->dis, False);
    ASSERT_TRUE(until([] { return pe_notify_core != nullptr; })) << "on the release";
    EXPECT_EQ(dm.of(BM_SUB_OPENED).size(), 1u);
}

// A window kind chosen keeps the title-bar parts chosen before: a
// sub-panel hides them, a later panel or dialog shows them again as the
// title-bar display still names them, and the register writes them.
TEST_F(Panels, WindowKindKeepsTheTitleBarParts)
{
    std::string path = load("W", [](FILE *fp) { return write_window(fp, "W"); });
    // Copied into a string, because the display's own text buffer may be rewritten by the choices
    // made in the loop.
    std::string parts = built()->choices[1].display->text;
    ASSERT_EQ(parts, tb_window_tiflg_mode_str[0].str) << "all three parts";
    // The sub-panel stands between the other kinds, so each of them has to bring the parts back
    // from what was kept. For the system dialog, preview and record differ on purpose: the icon
    // box is not drawn, but its flag is still written as 1.
    const struct {
        int item;               // of the kind menu
        bool close, icon;       // in the preview
        int fle, flt, fli;      // written
    } steps[] = {
        {1, false, false, 0, 0, 0},     // sub-panel: no parts, no flags
        {0, true, true, 1, 1, 1},       // panel: the three parts again
        {1, false, false, 0, 0, 0},
        {3, true, false, 1, 1, 1},      // system dialog: no icon box, its flag kept
    };
    for (auto &s : steps) {
        choose(0, s.item);
        EXPECT_EQ(std::string(built()->choices[1].display->text), parts) << "kind " << s.item;
        EXPECT_EQ(tb_window_close.hed.id != 0, s.close) << "kind " << s.item;
        EXPECT_EQ(tb_window_icon.hed.id != 0, s.icon) << "kind " << s.item;
        // Without this the messages of earlier steps would add up and the count of one would hold
        // for the first kind only.
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u) << "kind " << s.item;
        auto r = read_back<ST_FIL_WINDOW>(path, pr_window_read);
        EXPECT_EQ(r.win.type, tb_window_panel_mode_str[s.item].def);
        EXPECT_EQ(r.win.fle, s.fle) << "kind " << s.item;
        EXPECT_EQ(r.win.flt, s.flt) << "kind " << s.item;
        EXPECT_EQ(r.win.fli, s.fli) << "kind " << s.item;
    }
}

// The live sample's slider dragged with the pointer: register stores the
// position the bar shows, not the record's.
TEST_F(Panels, ScrollBarDraggedPositionIsRegistered)
{
    // Mode 1 without arrow buttons leaves the full 200 pixels to the thumb, so pixels turn into
    // positions without any allowance for buttons.
    Ktsbar s = sbar_fixture(1);   // horizontal, no buttons: 200 x 25 at 200,120
    s.bl = 30;
    s.bp = 10;
    std::string path = load("S", [&](FILE *fp) { return pr_sbar_write(fp, &s, str("S"), str("")); });
    ASSERT_EQ(fl_edit_mode, KOSBAR);
    ASSERT_TRUE(tb_sbar_sbar.hed.id);
    ASSERT_EQ(tb_sbar_sbar.bp, 10);
    // the classic bar drags with the middle button: the press takes the
    // thumb to the pointer, the motion carries it 80 pixels of 200 on
    int x, y;
    at(250, 132, &x, &y);
    kt::move_to(root->dis, x, y);
    settle();
    XTestFakeButtonEvent(root->dis, 2, True, 0);
    XSync(root->dis, False);
    settle();
    // The pointer moves in eight steps of 10 pixels, with the events handled after each, so the
    // bar follows a real drag and not a single jump.
    for (int dx = 10; dx <= 80; dx += 10) {
        XTestFakeMotionEvent(root->dis, -1, x + dx, y, 0);
        XSync(root->dis, False);
        settle();
    }
    XTestFakeButtonEvent(root->dis, 2, False, 0);
    XSync(root->dis, False);
    settle();
    // Saved before the register and compared with the record afterwards. The exact position
    // depends on how the bar places the thumb, so only a range is demanded: 80 of 200 pixels is 40
    // in 100, and a thumb 30 long cannot start beyond 70.
    int dragged = tb_sbar_sbar.bp;
    EXPECT_GE(dragged, 40) << "the thumb followed the pointer";
    EXPECT_LE(dragged, 70);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_SBAR>(path, pr_sbar_read);
    EXPECT_EQ(r.sbar.bp, dragged) << "the dragged position";
    EXPECT_EQ(r.sbar.bl, 30);
}

// Colour editing of a scroll bar previews a horizontal bar, whatever the
// edited orientation, with arrow buttons exactly when the edited bar has
// them; the overlay shows it so.
TEST_F(Panels, ScrollBarColourPreviewIsHorizontal)
{
    // Both orientations are tried with and without bit 16, the arrow buttons. The vertical modes
    // 18 and 2 show that the preview turns the bar, while 19 and 1 are horizontal already.
    const struct {
        int mode;
        bool buttons;
    } cases[] = {{18, true}, {2, false}, {19, true}, {1, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Ktsbar s = sbar_fixture(c.mode);
        s.pc = str("#000200000");
        s.bc = str("#200000000");
        // A label of its own for every mode keeps the four records apart, since they are all
        // loaded in one test.
        std::string label = "CP" + std::to_string(c.mode);
        load(label, [&](FILE *fp) { return pr_sbar_write(fp, &s, str(label.c_str()), str("")); });
        press(5);
        ASSERT_EQ(fl_color, 1) << "colour editing runs";
        ASSERT_TRUE(core2 && pt_color_redraw && pt_color_redraw[0]);
        ASSERT_EQ(pt_color_redraw[0]->type & 0xffff, KOSBAR);
        auto *v = (Ktsbar *)pt_color_redraw[0];
        EXPECT_EQ(v->mode & 1, 1) << "horizontal";
        EXPECT_EQ((v->mode & 16) != 0, c.buttons) << "arrow buttons";
        EXPECT_GT(v->w, v->h);
        // the thumb covers one end at most: the back plate shows at an end
        // exactly when the bar has no arrow buttons
        unsigned long plate = colour("#000200000");
        int mid = v->y + v->h / 2;
        // The centre of the preview keeps the panel's background until the bar is drawn, so a
        // change there shows that the end pixels can be read.
        ASSERT_TRUE(until([&] { return pixel(v->x + v->w / 2, mid, core2) != colour("#192192192"); }))
            << "the preview is drawn";
        // The samples lie half the bar's height in from each end, the middle of a square arrow
        // button. Both must differ from the plate, because a thumb resting at one end could hide
        // the plate there even without buttons.
        bool ends = pixel(v->x + v->h / 2, mid, core2) != plate &&
                    pixel(v->x + v->w - v->h / 2, mid, core2) != plate;
        EXPECT_EQ(ends, c.buttons) << "arrow buttons at both ends";
        // The overlay has to be gone before the next bar is loaded and its colour button pressed;
        // the assertion below makes sure of it.
        pr_color_end(core);
        settle();
        ASSERT_EQ(fl_color, 0);
    }
}

// The texts work in opposite directions: an item names what picking it would do, while the display
// names the present state. The mask goes from 256 through 768, 1792 and 1536 to 0, and the texts
// are compared after each step.
TEST_F(Panels, MaskMenuTexts)
{
    Ktpoit p = poit_fixture();
    load("P", [&](FILE *fp) { return pr_poit_write(fp, &p, str("P"), str(""), str("")); });
    PE_CHOICE *c = &built()->choices[0];
    // The last four bytes of an item are two two-byte characters, the "on" or "off" word. An item
    // shorter than that would make the subtraction wrap around and substr throw.
    auto tail = [&](int i) { return std::string(c->menu->itext[i]).substr(strlen(c->menu->itext[i]) - 4); };
    EXPECT_EQ(tail(0), kInvalid) << "left is in the mask: the item offers to switch it off";
    EXPECT_EQ(tail(1), kValid);
    EXPECT_EQ(tail(2), kValid);
    choose(0, 1);
    EXPECT_EQ(bf_poit.butn, 768);
    std::string lm = std::string(kMouseLeft) + kMouseMiddle + kMouseOn;
    EXPECT_EQ(std::string(c->display->text), lm);
    EXPECT_EQ(tail(1), kInvalid);
    choose(0, 3);                 // all on
    EXPECT_EQ(bf_poit.butn, 1792);
    EXPECT_EQ(std::string(c->display->text), kMouseAllOn);
    choose(0, 0);                 // left off
    EXPECT_EQ(bf_poit.butn, 1536);
    EXPECT_EQ(std::string(c->display->text), std::string(kMouseMiddle) + kMouseRight + kMouseOn);
    choose(0, 4);                 // all off
    EXPECT_EQ(bf_poit.butn, 0);
    EXPECT_EQ(std::string(c->display->text), kMouseAllOff);
    char text[64];
    // The text function is called directly here, for a pair the menu steps do not pass through:
    // 0x500 is 1024 + 256, the right and left buttons.
    pr_mouse_ctrl_msg(0x500, text);
    EXPECT_EQ(std::string(text), std::string(kMouseLeft) + kMouseRight + kMouseOn);
}

// The same field object is looked at before and after the change, so it must be moved and not
// replaced. The sample goes from 200 wide to 150 high along with it.
TEST_F(Panels, ScrollBarLayoutFollowsTheOrientation)
{
    Ktsbar s = sbar_fixture(1);
    load("S", [&](FILE *fp) { return pr_sbar_write(fp, &s, str("S"), str("")); });
    auto *w = (Ktitext *)field(3);
    EXPECT_EQ(w->x, 291);
    EXPECT_EQ(tb_sbar_sbar.w, 200);
    choose(0, 0);
    EXPECT_EQ(w->x, 240);
    EXPECT_EQ(w->y, 273);
    EXPECT_EQ(tb_sbar_sbar.h, 150);
    EXPECT_EQ(bf_sbar.mode, 0);
    // 100 is the last value allowed; Refusals has 101 turned down.
    type_into(6, "100");
    EXPECT_FALSE(error_shown()) << "100 is accepted";
}

TEST_F(Panels, TextContentSizes)
{
    // Fifty characters are more than the 10 by 2 area can show. The buffer must keep them all
    // while the sample is limited to 20.
    Kttext t = text_fixture();
    std::string fifty(50, 'x');
    t.text = str(fifty.c_str());
    load("T", [&](FILE *fp) { return pr_text_write(fp, &t, str("T")); });
    EXPECT_EQ(std::string(bf_text_disp_str), fifty);
    EXPECT_EQ(tb_text_disp.c, 20) << "10 x 2 characters shown";
    choose(1, 2);                 // reverse: the box takes the text colour
    EXPECT_EQ(tb_text_box.mode, 2);
    EXPECT_EQ(tb_text_box.c1, tb_text_text.fc);
    choose(1, 0);                 // overlay: no fill
    EXPECT_EQ(tb_text_box.mode, 1);
    set(5, "0");
    set(6, "20000");
    // Opening the text sub-window corrects sizes out of range and does not refuse them: 0 columns
    // become 1 and 20000 lines become 9999. The fields are rewritten so that they show the values
    // in use.
    EXPECT_EQ(pr_text_on1(), 0);
    EXPECT_EQ(text(5), "1");
    EXPECT_EQ(text(6), "9999");
    EXPECT_EQ(fl_text_set, 1) << "the text sub-window is open";
    // With 1 column and 9999 lines the buffer must hold (9999 + 1) * 2 = 20000 bytes. It has to
    // grow with the corrected sizes, not with those typed in.
    EXPECT_GE(bf_text_size, (1 * 9999 + 1) * 2);
}

TEST_F(Panels, DefaultInputRefusesItsMode)
{
    Ktinput in = input_fixture();
    load("I", [&](FILE *fp) { return pr_input_write(fp, &in, str("I"), str(""), str(""), str("")); });
    // Set only after the load, so the record comes in normally and just the button presses meet
    // the default mode.
    fl_default = 1;
    // An open menu would add a panel to the root's list, so an unchanged count shows that the
    // press was refused before a menu appeared.
    int panels = root->panel.count;
    press(0);
    EXPECT_TRUE(error_shown());
    EXPECT_EQ(error_text(), kMsgDefault);
    dismiss_error();
    settle();
    EXPECT_EQ(root->panel.count, panels) << "no menu";
    // Only rows flagged as meaningless for a default are refused. In the table checked by
    // NamedTablesHoldTheKindsAndDefaultFlags, row 0 of the input panel has 1 and row 4, the font,
    // has 0.
    choose(4, 1);                 // the font menu still opens
    EXPECT_EQ(bf_input.font, 2);
    // The flag is a global and would make later edits behave as those of a default, so it is put
    // back.
    fl_default = 0;
}

// The form changes as soon as the entry ends, without waiting for a register. The record then
// holds an empty title, and its three items are not affected.
TEST_F(Panels, MenuTitleFormFollowsTheTitle)
{
    Ktmenu m = menu_fixture();
    std::string path = load("N", [&](FILE *fp) { return pr_menu_write(fp, &m, str("N"), str("")); });
    EXPECT_EQ(tb_menu_title_flg, 1);
    type_into(9, "");
    EXPECT_EQ(tb_menu_title_flg, 0) << "the untitled form at once";
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_MENU>(path, pr_menu_read);
    EXPECT_STREQ(r.title, "");
    EXPECT_EQ(r.cnt, 3);
}

// The item list: count 5 -> 2 -> 4 brings rows 2 and 3 back; an item
// emptied before a count change comes back as "ITEM"; 20 items scroll;
// Return in row 14 moves the list; the font's two object sets; "取消";
// "確定" with an empty count.
TEST_F(Panels, ItemListCounts)
{
    char *five[] = {str("a"), str("b"), str("c"), str("d"), str("e"), nullptr};
    Ktmenu m = menu_fixture(five);
    load("N", [&](FILE *fp) { return pr_menu_write(fp, &m, str("N"), str("")); });
    press(10);
    ASSERT_EQ(pe_menu_item_open, 1);
    // Two Deletes are sent because the old count may have two digits. The Return that keys adds
    // applies the new one.
    auto count = [&](const std::string &n) {
        click(60 + 65, 160);
        kt::tap(root->dis, XK_Delete);
        kt::tap(root->dis, XK_Delete);
        keys(n);
    };
    count("2");
    EXPECT_EQ(now_item_cnt, 2);
    EXPECT_STREQ(tb_item[2], "") << "rows beyond the count are emptied";
    EXPECT_GT(tb_menu_item_list.blocker.h, 0) << "the blocker covers the rows beyond";
    count("4");
    EXPECT_STREQ(tb_item[2], "c");
    EXPECT_STREQ(tb_item[3], "d");
    // The row is emptied behind the list's back, inside the count, to tell two cases apart: rows
    // cut off by a smaller count return with their text, but an empty one gets the placeholder.
    tb_item[1][0] = '\0';
    count("6");
    EXPECT_STREQ(tb_item[1], "ITEM") << "an emptied item grows back as ITEM";
    EXPECT_STREQ(tb_item[5], "ITEM");

    count("20");
    // The list shows 15 rows at a time, so with 20 items the thumb covers 15 * 100 / 20 = 75
    // percent of the bar.
    EXPECT_EQ(pe_list_thumb(20), 75);
    EXPECT_EQ(tb_menu_item_list.sbar.bl, 75);
    EXPECT_EQ(tb_menu_item_list.blocker.h, 0);
    snprintf(tb_item[5], 256, "five");
    // Position 25 of 100 in a list of 20 items makes item 5 the first one shown, the lowest
    // position that brings the last item, 19, into the last of the 15 rows.
    pe_list_sbar_cb(core, 25, &tb_menu_item_list.sbar);
    EXPECT_EQ(tb_menu_item_list.first, 5);
    EXPECT_STREQ((char *)tb_menu_item_list.field[0][0].data, "five");
    // This compares addresses, not texts: a visible field points into the item table itself, so
    // typing in it changes the item directly and scrolling only moves the pointers.
    EXPECT_EQ((char *)tb_menu_item_list.field[14][0].data, tb_item[19]);

    // Return in row 14 with items below scrolls by one and keeps row 14
    pe_list_sbar_cb(core, 0, &tb_menu_item_list.sbar);
    click(422 + 100, 340 + 8);
    // An empty string sends the Return alone. The item being edited is counted over the whole
    // list, so row 14 of a list that now starts at item 1 is item 15.
    keys("");
    EXPECT_EQ(tb_menu_item_list.first, 1);
    EXPECT_EQ(tb_menu_item_list.editing, 15);

    // the image font shows the bitmap fields; "取消" brings back the text font
    EXPECT_FALSE(pe_menu_item_bmw_button->hed.id);
    choose(pe_menu_item_font, 3);
    EXPECT_EQ(bf_menu.ifont, -2);
    EXPECT_TRUE(pe_menu_item_bmw_button->hed.id) << "the image font's set";
    // Cancelling restores the font, the count and the items of the stored record together: the
    // count returns from 20 to 5 and item 1 from "ITEM" to "b". The list stays open, so the steps
    // below can go on in it.
    click(680 + 25, 50);          // "取消"
    EXPECT_EQ(bf_menu.ifont, 0);
    EXPECT_FALSE(pe_menu_item_bmw_button->hed.id);
    EXPECT_EQ(now_item_cnt, 5);
    EXPECT_STREQ(tb_item[1], "b");

    // "確定" with an empty count stays open
    click(60 + 65, 160);
    kt::tap(root->dis, XK_Delete);
    kt::tap(root->dis, XK_Delete);
    tb_menu_item_suu_in_dat[0] = '\0';
    pr_keyin_off();
    TKkeyoff(core);
    settle();
    // The count is emptied again because ending the key entry may have put a corrected number into
    // the buffer. "確定" has to meet an empty one.
    tb_menu_item_suu_in_dat[0] = '\0';
    click(730 + 25, 50);
    EXPECT_TRUE(error_shown());
    EXPECT_EQ(error_text(), bf_error_msg2);
    EXPECT_EQ(pe_menu_item_open, 1);
    dismiss_error();
}

// ---------------------------------------------------------------------
// Registers never report what they did not write, never write a value
// refused at entry, never cut a stored text silently and never read or
// write beyond the panel's tables (run under the sanitizers too).
// ---------------------------------------------------------------------

TEST_F(Panels, RegisterWithoutARecordWritesNothing)
{
    Ktpoit p = poit_fixture();
    std::string path = load("P", [&](FILE *fp) {
        return pr_poit_write(fp, &p, str("P"), str(""), str(""));
    });
    std::string before = kt::read_file(path);
    ST_FIL *rec = stored(KOPOIT, "P");
    ASSERT_TRUE(rec);
    // Renaming the stored record in memory leaves the panel showing "P" with nothing to write it
    // to. The register must then send neither 13 nor 25, since designmain's side would take them
    // as a finished write.
    snprintf(rec->label, sizeof rec->label, "Gone");  // no stored record has the label now
    EXPECT_EQ(pe_reentry(&pe_poit_panel, str("P"), stdout), 999);
    clear();
    do_register();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_TRUE(ce.of(BM_SELECT).empty());
    EXPECT_EQ(kt::read_file(path), before);
}

// The limit is checked from both sides: 300 bytes are refused and leave the file alone, 254 bytes
// are written whole. Refusing matters because a cut title would lose text without a word to the
// user.
TEST_F(Panels, WindowTitleOverItsFieldIsRefused)
{
    std::string path = load("W", [](FILE *fp) { return write_window(fp, "W"); });
    std::string before = kt::read_file(path);
    std::string title;
    for (int i = 0; i < 150; i++)
        title += "\xa4\xa2";        // 300 bytes of two-byte text
    set(8, title);
    clear();
    do_register();
    EXPECT_TRUE(error_shown());
    EXPECT_EQ(error_text(), bf_error_msg1);
    EXPECT_EQ(pt_keyin, field(8));
    dismiss_error();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(path), before);
    // 127 two-byte characters (254 bytes) fit
    set(8, title.substr(0, 254));
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_WINDOW>(path, pr_window_read);
    EXPECT_EQ(std::string(r.title), title.substr(0, 254));
}

// The field holds fewer characters than the stored label. A register that copied the field back
// would shorten the label, so it may only do so when the field was edited; here it was not, and
// all 100 characters must survive.
TEST_F(Panels, LongStoredLabelStaysWholeUnlessEdited)
{
    std::string label(100, 'L');
    label[0] = 'c';
    Ktcanv c = canv_fixture();
    std::string path = load(label, [&](FILE *fp) { return pr_canv_write(fp, &c, str(label.c_str())); });
    ASSERT_EQ(fl_edit_mode, KOCANV);
    EXPECT_EQ(text(11), label.substr(0, 65)) << "shown cut to the field";
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT).at(0)), label);
    auto r = read_back<ST_FIL_CANV>(path, pr_canv_read);
    EXPECT_EQ(std::string(r.hed.label), label) << "whole in the record";

    // a two-byte label is cut at a character boundary
    char cut[80];
    std::string kana;
    for (int i = 0; i < 40; i++)
        kana += "\xa4\xa2";
    // Each character takes two bytes, so 65 bytes would end in the middle of the 33rd. The cut
    // falls back to 32 characters, 64 bytes.
    pe_cut_text(cut, kana.c_str(), 65);
    EXPECT_EQ(strlen(cut), 64u);
}

// The table has 50 rows and the record 60 items. Loading fills the rows and stops there, a
// register is refused so that ten items are not lost unnoticed, and only after the item list has
// corrected the count to 50 does the register go through.
TEST_F(Panels, MenuWithSixtyItemsLoadsTheRowsAndRefusesRegister)
{
    std::vector<std::string> texts;
    std::vector<char *> items;
    for (int i = 0; i < 60; i++)
        texts.push_back("i" + std::to_string(i));
    // The pointers are collected in a second loop, when texts no longer grows. A growing vector
    // moves its strings, and pointers taken earlier could refer to places that are gone.
    for (auto &t : texts)
        items.push_back(str(t.c_str()));
    items.push_back(nullptr);
    Ktmenu m = menu_fixture(items.data());
    std::string path = load("N", [&](FILE *fp) { return pr_menu_write(fp, &m, str("N"), str("")); });
    std::string before = kt::read_file(path);
    EXPECT_EQ(std::string(tb_menu_item_suu_in_dat), "60") << "the stored count shown";
    EXPECT_STREQ(tb_item[49], "i49");
    EXPECT_STREQ(tb_item[50], "") << "nothing beyond the rows";
    clear();
    do_register();
    EXPECT_TRUE(error_shown());
    EXPECT_EQ(error_text(), kErr1000);
    dismiss_error();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(path), before);

    // the item list clamps the count to 50; then the register writes 50
    pr_menu_item_on(core, nullptr, 5, 256, 0, 0);
    // The correction that normally follows a typed count is called directly and brings 60 down to
    // 50. Confirming the list then makes this the count that the register uses.
    pr_menu_item_keyin_hosei(core, 1);
    EXPECT_EQ(std::string(tb_menu_item_suu_in_dat), "50");
    pr_menu_item_kakutei_on(core, nullptr, 5, 256, 0, 0);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_MENU>(path, pr_menu_read);
    EXPECT_EQ(r.cnt, 50);
    EXPECT_STREQ(r.menu.itext[49], "i49");

    // an item longer than a row is cut at a character boundary on show
    ST_FIL_MENU *rec = (ST_FIL_MENU *)stored(KOMENU, "N");
    ASSERT_TRUE(rec);
    std::string big;
    for (int i = 0; i < 150; i++)
        big += "\xa4\xa2";
    // The record's own pointer is kept and put back at the end, so the long text is only lent to
    // the record for one display.
    char *old = rec->menu.itext[0];
    rec->menu.itext[0] = str(big.c_str());
    pr_object_disp(KOMENU, str("N"));
    // 300 bytes do not fit into a row of 256. With the closing null 255 remain, and the last whole
    // two-byte character ends at 254.
    EXPECT_EQ(strlen(tb_item[0]), 254u);
    rec->menu.itext[0] = old;
}

TEST_F(Panels, MenuRegisterKeepsItsItemsWhenAllocationFails)
{
    Ktmenu m = menu_fixture();
    std::string path = load("N", [&](FILE *fp) { return pr_menu_write(fp, &m, str("N"), str("")); });
    std::string before = kt::read_file(path);
    ST_FIL_MENU *rec = (ST_FIL_MENU *)stored(KOMENU, "N");
    ASSERT_TRUE(rec);
    // The address of the item array is remembered, not just its contents: a register that fails
    // must not have freed or replaced the array before it had the new one.
    char **items = rec->menu.itext;
    // Makes the register's allocation fail. The test does not clear the switch itself, and it
    // expects the second register below to succeed.
    pe_menu_fail_alloc = 1;
    clear();
    do_register();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(path), before);
    rec = (ST_FIL_MENU *)stored(KOMENU, "N");
    EXPECT_EQ(rec->menu.itext, items);
    ASSERT_EQ(rec->cnt, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(rec->menu.itext[i], menu_items3[i]) << "item " << i << " as it was";
    // with memory the same register goes through, count 0 included
    pr_menu_item_on(core, nullptr, 5, 256, 0, 0);
    // An empty menu is allowed: 0 passes the correction and the confirmation, unlike the empty
    // count that ItemListCounts sees refused.
    snprintf(tb_menu_item_suu_in_dat, sizeof tb_menu_item_suu_in_dat, "0");
    pr_menu_item_keyin_hosei(core, 1);
    pr_menu_item_kakutei_on(core, nullptr, 5, 256, 0, 0);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_MENU>(path, pr_menu_read);
    EXPECT_EQ(r.cnt, 0);
}

// The named tables are views of the engine's lists and hold the kinds and
// default-meaningless flags of the property tables, row by row.
TEST_F(Panels, NamedTablesHoldTheKindsAndDefaultFlags)
{
    // The tables are reached through the address of their pointers, so the pointers are read when
    // the loop runs. Both lists of a row need the same length, because the size of kinds bounds
    // the reading of defaults too.
    struct Want {
        const char *panel;
        int *const *flg, *const *def;
        std::vector<int> kinds, defaults;
    } wants[] = {
        {"button", &tb_button_flg, &tb_button_default,
         {-1, 0, 0, 0, 0, 0, -1, -1, -1, -1, 5, 5, 4}, {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"sbar", &tb_sbar_flg, &tb_sbar_default,
         {-1, 0, 0, 0, 0, -1, 0, 5, 4, -1, -1}, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"input", &tb_input_flg, &tb_input_default,
         {-1, 0, 0, 0, -1, -1, -1, 5, 5, 4}, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"poit", &tb_poit_flg, &tb_poit_default,
         {-1, 0, 0, 0, 0, -1, 5, 4}, {0, 1, 1, 1, 1, 0, 0, 0}},
        {"canv", &tb_canv_flg, &tb_canv_default,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 4}, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"menu", &tb_menu_flg, &tb_menu_default,
         {-1, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 5, 4}, {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (auto &w : wants) {
        SCOPED_TRACE(w.panel);
        ASSERT_TRUE(*w.flg && *w.def);
        // In these tables the numeric fields have kind 0, the label rows 4 and the callback rows
        // 5, while buttons, choices and free texts have -1. A row moved in a panel therefore shows
        // up as a wrong kind at its index.
        for (size_t i = 0; i < w.kinds.size(); i++) {
            EXPECT_EQ((*w.flg)[i], w.kinds[i]) << "kind of row " << i;
            EXPECT_EQ((*w.def)[i], w.defaults[i]) << "default flag of row " << i;
        }
    }
    EXPECT_EQ(tb_window_button, pe_window_panel.built->button_list);
    // These limits are the ones the refusals rest on: a window width of 0 falls below 1, and a
    // slider of 101 exceeds 100.
    EXPECT_EQ(tb_window_check[4].lower, 1);
    EXPECT_EQ(tb_window_check[4].err_no, 0x0005);
    EXPECT_EQ(tb_sbar_check[6].upper, 100);
    EXPECT_EQ(tb_sbar_check[6].err_no, 0x0d00);
}

// Colour editing through the panels' colour buttons: a target pressed
// on the overlay, a colour from the chooser, confirm; the register
// writes it into the record.
TEST_F(Panels, ColourTargetsReachTheRecord)
{
    // stored reads one colour back from the file and differs between the cases, because the record
    // type does and because a reversed text keeps its text colour in another member.
    struct Case {
        const char *what;
        int colour_row, target;
        std::function<std::string(Panels *)> load;
        std::function<std::string(const std::string &)> stored;
    } cases[] = {
        {"scroll bar back plate", 5, 0,
         [](Panels *t) {
             Ktsbar s = sbar_fixture();
             return t->load("CS", [&](FILE *fp) { return pr_sbar_write(fp, &s, str("CS"), str("")); });
         },
         [](const std::string &path) {
             FILE *fp = fopen(path.c_str(), "r");
             ST_FIL_SBAR r;
             // Zeroed so that a file that cannot be opened yields an empty colour, which fails the
             // comparison, instead of leftover memory.
             memset(&r, 0, sizeof r);
             if (fp) {
                 pr_sbar_read(fp, &r);
                 fclose(fp);
             }
             return std::string(r.pc);
         }},
        {"reversed text's text colour is its background", 7, 0,
         [](Panels *t) {
             Kttext x = text_fixture();
             x.mode = 2;
             return t->load("CT", [&](FILE *fp) { return pr_text_write(fp, &x, str("CT")); });
         },
         [](const std::string &path) {
             FILE *fp = fopen(path.c_str(), "r");
             ST_FIL_TEXT r;
             memset(&r, 0, sizeof r);
             if (fp) {
                 pr_text_read(fp, &r);
                 fclose(fp);
             }
             // The reader allocates the text, so it is released here. When the file could not be
             // opened the pointer is still null from the memset, and free accepts that.
             free(r.text.text);
             return std::string(r.bc);
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.load(this);
        press(c.colour_row);
        ASSERT_EQ(fl_color, 1) << "colour editing runs";
        ASSERT_TRUE(core2 && pt_color_entry && pt_color_entry[c.target]);
        Ktbutn *target = (Ktbutn *)pt_color_entry[c.target];
        int rx = 0, ry = 0, px = 0, py = 0;
        // XTest needs positions on the root window. The target's place on the overlay is converted
        // to real pixels first, and the overlay's own position on the root is then added.
        TKorgtoreal(core2, target->x + target->w / 2, target->y + 10, &rx, &ry);
        kt::root_position(root->dis, core2->kit, &px, &py);
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
        // The mode counts the targets from 1, so target 0 gives 1 and 0 is left for none selected.
        ASSERT_EQ(fl_color_mode, c.target + 1) << "the target is selected";
        // The chooser's result is handed over by a direct call. It applies to the target selected
        // last, so the click above has to be handled first, and ending the colour editing passes
        // the colour on to the panel that the register reads.
        pr_color_set(core, str("#255000000"));
        pr_color_end(core);
        settle();
        EXPECT_EQ(fl_color, 0);
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        EXPECT_EQ(c.stored(path), "#255000000");
    }
}

}  // namespace
