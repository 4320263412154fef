// The new-style rectangle, arc and polygon panels: round trips through
// every choice, field, a tile button, a user tile and a colour target;
// the frame and fill groups following the shape mode; the tile chooser
// with the sample drawn in the chosen tile (pixels read back); the fill
// check; the new polygon's point sub-panel with its messages (27 for the
// point left, then 26 for the point entered).
#include "shapes_rig.h"

namespace {

using pt::str;
using sr::read_record;
using sr::set_colour;
using sr::Shapes;

// Drives the property panel in process: a test writes a shape record to a file, loads it, works
// the panel by clicks and keys, and mostly ends by registering and reading the file back. What the
// panel holds in between is checked through its globals, such as bf_nrect, tb_tile_button and
// pt_keyin. The three record types name their style members alike, so one template fills them from
// a by-value copy and the default tables stay unchanged. Message counts hold for a single
// registration because clear() comes before it. An error panel has to be dismissed before the next
// input.
template <typename T> T shape_fixture(T o, int mode, int tile, int ptn)
{
    o.mode = mode;
    o.func = 3;
    o.fw = 2;
    o.dash = 0;
    o.fmode = 0;
    o.ff = str("#000000000");
    o.fb = str("#255255255");
    o.tile = tile;
    o.ptn = ptn;
    o.pmode = 0;
    o.pf = str("#000000000");
    o.pb = str("#255255255");
    return o;
}

// Starts from the default record and sets a position and size that differ from the values typed
// later, so an edit that never arrived shows up as 1, 2, 30 or 40. With bit left empty the record
// names no user tile.
int write_nrect(FILE *fp, const char *label, int mode, int tile = 1, int ptn = 0,
                const char *bit = "")
{
    Ktnrect r = shape_fixture(tb_nrect_def[0], mode, tile, ptn);
    r.x = 1;
    r.y = 2;
    r.w = 30;
    r.h = 40;
    return pr_nrect_write(fp, &r, str(label), str(bit));
}

// The angles start at 10 and 90, apart from the 360 and 45 that the round trip enters.
int write_narc(FILE *fp, const char *label, int mode)
{
    Ktnarc a = shape_fixture(tb_narc_def[0], mode, 1, 0);
    a.x = 1;
    a.y = 2;
    a.w = 30;
    a.h = 40;
    a.as = 10;
    a.ae = 90;
    return pr_narc_write(fp, &a, str(label), str(""));
}

// pts is a flat list of x, y pairs, so eight numbers make pc 4. The record borrows the vector's
// memory instead of copying it, which holds because the write finishes before the vector goes
// away.
int write_npoly(FILE *fp, const char *label, const std::vector<short> &pts, int mode = 3)
{
    Ktnpoly p = shape_fixture(tb_npoly_def[0], mode, 1, 0);
    p.x = 3;
    p.y = 4;
    p.pc = (int)pts.size() / 2;
    p.pt = (Ktptdt *)pts.data();
    return pr_npoly_write(fp, &p, str(label), str(""));
}

class NShapes : public Shapes {
public:
    // Presses tile button k, counted from 0, at its middle and 10 design points down. Button 0 is
    // the solid fill; the patterned buttons tested are one ahead of their pattern, so button 6
    // stores pattern 5.
    void tile(int k)
    {
        Ktbutn *b = &tb_tile_button[k];
        click(b->x + b->w / 2, b->y + 10);
    }
    // Black pixels of a 16 x 16 block inside the sample.
    int black_in_sample()
    {
        unsigned long black = colour("#000000000");
        int n = 0;
        // The block has 256 pixels, so a solid black fill counts 256 and a pattern that is a
        // quarter black counts 64.
        for (int y = 112; y < 128; y++)
            for (int x = 264; x < 280; x++)
                n += pixel(x, y) == black;
        return n;
    }
};

TEST_F(NShapes, RectangleRoundTrip)
{
    std::string path = load("NR", [](FILE *fp) { return write_nrect(fp, "NR", 3); });
    ASSERT_EQ(fl_edit_mode, KONRECT);
    EXPECT_EQ(tb_tile_button[1].flg, 1) << "tile 1 of pattern 0: the second button";
    // The menu item is not the stored number here: item 3 is stored as func 6, while the fixture's
    // own value is 3. A choice that failed to take would therefore be noticed below.
    choose(NR_FUNC, 3, true);     // ｘｏｒ
    type_into(NR_X, "11");
    type_into(NR_Y, "-12");
    type_into(NR_W, "13");
    type_into(NR_H, "14");
    type_into(NR_FW, "5");
    choose(NR_DASH, 2);           // 点線
    choose(NR_FMODE, 1, true);    // 反転
    choose(NR_PMODE, 2);          // フォアのみ
    tile(6);                      // tile 5
    // The tile buttons exclude one another: pressing button 6 releases the one lit by the loaded
    // record.
    EXPECT_EQ(tb_tile_button[1].flg, 0);
    press(NR_COLOUR);
    set_colour(this, 2, "#000255000");   // 塗りつぶしフォア色
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_record<ST_FIL_NRECT>(path, pr_nrect_read);
    EXPECT_EQ(r.nrect.mode, 3);
    EXPECT_EQ(r.nrect.func, 6);
    EXPECT_EQ(r.nrect.x, 11);
    EXPECT_EQ(r.nrect.y, -12);
    EXPECT_EQ(r.nrect.w, 13);
    EXPECT_EQ(r.nrect.h, 14);
    EXPECT_EQ(r.nrect.fw, 5);
    EXPECT_EQ(r.nrect.dash, 2);
    EXPECT_EQ(r.nrect.fmode, 1);
    EXPECT_EQ(r.nrect.pmode, 2);
    EXPECT_EQ(r.nrect.tile, 1);
    EXPECT_EQ(r.nrect.ptn, 5);
    // The frame colour must still be the fixture's black, which shows that the edit of colour
    // target 2 reached pf alone of these two.
    EXPECT_STREQ(r.ff, "#000000000");
    EXPECT_STREQ(r.pf, "#000255000");
    EXPECT_EQ(r.nrect.bit, nullptr) << "no user tile";
    // a user tile: the tile buttons go off and its name is stored
    press(NR_TILE);
    // The press also moves the keys to the tile name field. That field is empty, so the name can
    // be typed straight away without erasing anything.
    EXPECT_EQ(tb_tile_button[6].flg, 0);
    EXPECT_EQ(bf_nrect.tile, 2);
    keys("my.xbm");
    type_into(NR_LABEL, "NR2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    r = read_record<ST_FIL_NRECT>(path, pr_nrect_read);
    EXPECT_STREQ(r.hed.label, "NR2");
    EXPECT_EQ(r.nrect.tile, 2);
    EXPECT_STREQ(r.bit, "my.xbm");
    EXPECT_TRUE(r.nrect.bit != nullptr);
}

TEST_F(NShapes, ArcRoundTripAndItsAngles)
{
    std::string path = load("NA", [](FILE *fp) { return write_narc(fp, "NA", 3); });
    ASSERT_EQ(fl_edit_mode, KONARC);
    choose(NA_AMODE, 1);          // 扇形
    EXPECT_EQ(tb_narc_sample.amode, 1);
    // The limit is inclusive: 361 is refused and the keys stay in the field, while 360 is accepted
    // further down.
    type_into(NA_AS, "361");
    EXPECT_EQ(error_text(), bf_error_msg7);
    EXPECT_EQ(pt_keyin, field(NA_AS));
    dismiss_error();
    settle();
    // Ends the entry that the refusal kept open, so type_into starts again from a fresh press on
    // the row.
    pr_keyin_off();
    type_into(NA_AS, "360");
    EXPECT_FALSE(error_shown());
    type_into(NA_AE, "45");
    tile(0);                      // solid
    type_into(NA_LABEL, "NA2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_record<ST_FIL_NARC>(path, pr_narc_read);
    EXPECT_STREQ(r.hed.label, "NA2");
    EXPECT_EQ(r.narc.amode, 1);
    EXPECT_EQ(r.narc.as, 360);
    EXPECT_EQ(r.narc.ae, 45);
    EXPECT_EQ(r.narc.tile, 0);
    EXPECT_EQ(r.narc.ptn, 8);
}

// The shape mode enters and removes the frame and fill groups as wholes.
TEST_F(NShapes, ModeSwitchesTheFrameAndFillGroups)
{
    load("G", [](FILE *fp) { return write_nrect(fp, "G", 1); });
    struct Case {
        int item;   // menu item: 0 枠, 1 塗りつぶし, 2 枠付き塗りつぶし
        // The record starts with the frame group alone, and each step changes at least one group:
        // swap, add the frame, drop the fill, swap again. A group left as it was would fail the
        // next check.
        bool frame, fill;
    } cases[] = {{1, false, true}, {2, true, true}, {0, true, false}, {1, false, true}};
    // An object counts as entered in the panel when its id is set, so a null id means the group
    // has been removed.
    auto on = [](Ktobj *o) { return o->id != nullptr; };
    for (auto &c : cases) {
        SCOPED_TRACE(c.item);
        choose(NR_MODE, c.item);
        // Stored modes count from 1 and menu items from 0, so item 2 gives mode 3.
        EXPECT_EQ(bf_nrect.mode, c.item + 1);
        for (int row : {NR_FW, NR_DASH, NR_FMODE})
            EXPECT_EQ(on(&button(row)->hed), c.frame) << row;
        EXPECT_EQ(on(field(NR_FW)), c.frame);
        EXPECT_EQ(on(&built()->displays[NR_DASH].hed), c.frame);
        for (int row : {NR_TILE, NR_FIXED, NR_PMODE})
            EXPECT_EQ(on(&button(row)->hed), c.fill) << row;
        EXPECT_EQ(on(field(NR_TILE)), c.fill);
        for (Ktbutn &b : tb_tile_button)
            EXPECT_EQ(on(&b.hed), c.fill);
    }
}

// The rectangle's and the arc's x and y fields sit in a position text;
// the polygon, which has points instead, has none.
TEST_F(NShapes, PositionText)
{
    struct Case {
        const char *label;
        int type;
        bool text;
    } cases[] = {{"R", KONRECT, true}, {"A", KONARC, true}, {"P", KONPOLY, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        load(c.label, [&](FILE *fp) {
            if (c.type == KONRECT)
                return write_nrect(fp, c.label, 1);
            if (c.type == KONARC)
                return write_narc(fp, c.label, 1);
            return write_npoly(fp, c.label, {0, 0, 10, 0, 10, 10}, 1);
        });
        ASSERT_EQ(fl_edit_mode, c.type);
        unsigned long black = colour("#000000000");
        // Counts black pixels in one character cell, 7 wide and 14 high. The three cells tested
        // start 42 apart, that is six columns.
        auto blacks = [&](int x, int y) {
            int n = 0;
            for (int j = 0; j < 14; j++)
                for (int i = 0; i < 7; i++)
                    n += pixel(x + i, y + j) == black;
            return n;
        };
        EXPECT_EQ(blacks(200, 77) > 3, c.text) << "(";
        // The comma has fewer pixels than a parenthesis, hence the lower threshold. For the
        // polygon the same comparison must come out false, so its cells have to be almost free of
        // black.
        EXPECT_EQ(blacks(242, 77) > 1, c.text) << ",";
        EXPECT_EQ(blacks(284, 77) > 3, c.text) << ")";
    }
}

// Each mode's colour overlay is headed by the mode's name, white on blue.
TEST_F(NShapes, ColourOverlayIsHeadedByItsMode)
{
    struct Case {
        int mode;
        const char *name;
    } cases[] = {{1, kFrame}, {2, kFill}, {3, kFrameFill}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        std::string label = "H" + std::to_string(c.mode);
        load(label, [&](FILE *fp) { return write_nrect(fp, label.c_str(), c.mode); });
        press(NR_COLOUR);
        ASSERT_EQ(fl_color, 1);
        ASSERT_TRUE(core2 && core2 != core);
        XSync(root->dis, False);
        // Reads the overlay's own window in one piece and in real pixels, unlike pixel(), which
        // goes through design points of a panel.
        XImage *img = XGetImage(root->dis, core2->kit, 0, 0, 200, 40, AllPlanes, ZPixmap);
        ASSERT_TRUE(img);
        unsigned long blue = colour("#000000255"), white = colour("#255255255");
        // The bounds start inside out, so the first blue pixel sets all four. If there is no blue,
        // top stays above bottom, the white count never runs and the checks below fail.
        int left = 1000, right = -1, top = 1000, bottom = -1, whites = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 200; x++) {
                unsigned long v = XGetPixel(img, x, y);
                if (v == blue) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        for (int y = top; y <= bottom; y++)
            for (int x = left; x <= right && right >= 0; x++)
                whites += XGetPixel(img, x, y) == white;
        XDestroyImage(img);
        int width = 7 * (int)strlen(c.name);  // a column of the 14-pixel font a byte
        EXPECT_EQ(left, 20);
        EXPECT_EQ(top, 12);
        // The right edge is inclusive: a name of 4 bytes is 28 pixels wide and runs from 20 to 47.
        // One pixel of difference is allowed.
        EXPECT_NEAR(right, 20 + width - 1, 1) << "as wide as the mode's name";
        EXPECT_GT(whites, width) << "the name in white";
        // The overlay is closed before the next case, whose press has to open a new one with its
        // own heading.
        pr_color_end(core);
        settle();
        EXPECT_EQ(fl_color, 0);
    }
}

// The first tile button stores tile 0 with pattern 8, the third tile 1
// with pattern 1; the sample shows the chosen pattern.
TEST_F(NShapes, TileButtonsAndTheSample)
{
    std::string path = load("T", [](FILE *fp) { return write_nrect(fp, "T", 2, 0, 8); });
    EXPECT_EQ(tb_tile_button[0].flg, 1) << "the solid fill on the first button";
    struct Case {
        // The record opens on button 0, so the list begins with button 2 to make the later press
        // of button 0 a real change. The last case leaves button 4 lit, which the steps after the
        // loop rely on.
        int button, tile, ptn, black;   // black pixels of 256 in the sample
    } cases[] = {{2, 1, 1, 64}, {0, 0, 8, 256}, {4, 1, 3, 64}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.button);
        tile(c.button);
        EXPECT_EQ(tb_tile_button[c.button].flg, 1);
        for (int k = 0; k < PE_TILES; k++) {
            if (k != c.button) {
                EXPECT_EQ(tb_tile_button[k].flg, 0) << k;
            }
        }
        EXPECT_EQ(black_in_sample(), c.black);
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_record<ST_FIL_NRECT>(path, pr_nrect_read);
        EXPECT_EQ(r.nrect.tile, c.tile);
        EXPECT_EQ(r.nrect.ptn, c.ptn);
    }
    // the button that is on, pressed again: the user tile takes over;
    // left empty, the last fixed tile comes back
    tile(4);
    EXPECT_EQ(bf_nrect.tile, 2);
    EXPECT_EQ(button(NR_TILE)->flg, 1);
    EXPECT_EQ(pt_keyin, field(NR_TILE));
    press(NR_TILE);               // off, the name empty
    // The fallback remembers the pattern as well as the tile number: tile 1 with pattern 3 lights
    // button 4 again.
    EXPECT_EQ(bf_nrect.tile, 1);
    EXPECT_EQ(tb_tile_button[4].flg, 1);
}

// A fill without a tile is refused; a frame-only shape is stored solid.
TEST_F(NShapes, FillCheck)
{
    // Tile 2 means a user tile, and its name is empty, so the shape has a fill mode but nothing to
    // fill with and no tile button is lit.
    std::string path = load("F2", [](FILE *fp) { return write_nrect(fp, "F2", 2, 2, 0, ""); });
    std::string before = kt::read_file(path);
    for (Ktbutn &b : tb_tile_button)
        EXPECT_EQ(b.flg, 0);
    clear();
    // Marks how many messages dm has had so far. error_seen() looks past this mark for
    // BM_ERROR_OPEN with a BM_ERROR_CLOSE somewhere after it.
    size_t seen = dm.got.size();
    do_register();
    EXPECT_EQ(error_text(), kMsgTile);
    EXPECT_TRUE(error_seen(seen));
    // The refusal leads to the place to mend it: the user tile button is on and its name field has
    // the keys.
    EXPECT_EQ(pt_keyin, field(NR_TILE));
    EXPECT_EQ(button(NR_TILE)->flg, 1);
    dismiss_error();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(path), before);
    pr_keyin_off();

    // The same tile 2 with mode 1 passes the check, since a frame has no fill to miss. Registering
    // then turns the tile into 0 and drops the old name.
    path = load("F1", [](FILE *fp) { return write_nrect(fp, "F1", 1, 2, 0, "old.xbm"); });
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_record<ST_FIL_NRECT>(path, pr_nrect_read);
    EXPECT_EQ(r.nrect.tile, 0) << "a frame-only shape without a fixed tile is stored solid";
    EXPECT_EQ(r.nrect.bit, nullptr) << "and has no user tile";
}

TEST_F(NShapes, DefaultEditingRefusesModePositionAndSize)
{
    load("D", [](FILE *fp) { return write_nrect(fp, "D", 3); });
    fl_default = 1;
    for (int row : {NR_MODE, NR_X, NR_Y, NR_W, NR_H}) {
        SCOPED_TRACE(row);
        // The count is compared after the error panel has gone, so a difference can only come from
        // another panel such as a menu.
        int panels = root->panel.count;
        press(row);
        EXPECT_EQ(error_text(), kMsgDefault);
        dismiss_error();
        settle();
        EXPECT_EQ(root->panel.count, panels) << "no menu";
    }
    // The frame width is not among the refused rows, so its press must open the field as usual.
    press(NR_FW);
    EXPECT_FALSE(error_shown());
    pr_keyin_off();
    // fl_default is a global and would carry the refusals over into the tests that follow.
    fl_default = 0;
}

// ---------------------------------------------------------------------
// The new polygon and its point sub-panel.
// ---------------------------------------------------------------------

TEST_F(NShapes, PolygonRoundTripWithItsPointSubPanel)
{
    // Chooses the sub-panel whose work texts and open state are examined below, so it is set
    // before the editor opens.
    ed = &tb_npoly_ed;
    std::string path = load("NP", [](FILE *fp) {
        return write_npoly(fp, "NP", {1, 2, 3, 4, 5, 6, 7, 8});
    });
    ASSERT_EQ(fl_edit_mode, KONPOLY);
    EXPECT_EQ(text(NP_COUNT), "4");
    type_into(NP_COUNT, "16");
    open_editor(NP_DATA);
    // Fifteen rows show of sixteen points, which gives 93.75, cut to 93.
    EXPECT_EQ(list()->sbar.bl, 93) << "100 / (16 / 15)";
    // work is indexed by column and then by point: column 0 is X, and point 15 is the last of the
    // sixteen.
    EXPECT_STREQ(ed->work[0][15], "7") << "new points copy the last one";
    // Drops the messages sent so far, so the sequence checked below begins with the first click.
    ce.got.clear();
    click_row(0, 0);
    click_row(0, 0);              // the same field: nothing
    retype("10");
    retype("11");
    EXPECT_TRUE(has_keys(1, 0));
    click_row(3, 1);              // leaving row 1's X for row 3's Y
    // Moving from X to Y of one point also counts as leaving and entering it. The first click
    // gives 26:0, the 10 gives 27:0 and 26:0, the 11 gives 27:0 and 26:1, and the click on row 3
    // gives 27:1 and 26:3.
    EXPECT_EQ(point_messages("NP"), (std::vector<std::string>{"26:0", "27:0", "26:0", "27:0",
                                                              "26:1", "27:1", "26:3"}));
    retype("33");
    // Row 3's Y has just been entered, so the keys are on row 4's X. The loop fills both
    // coordinates of points 4 to 14 and ends on point 15, which is beyond the first fifteen rows.
    for (int i = 4; i < 15; i++) {
        retype(std::to_string(i));
        retype(std::to_string(-i));
    }
    EXPECT_EQ(list()->first, 1) << "row 15's Y scrolls";
    // has_keys() counts visible rows: with the list starting at point 1, point 15 stands in row
    // 14.
    EXPECT_TRUE(has_keys(14, 0));
    retype("150");
    retype("151");
    EXPECT_EQ(focused(), nullptr) << "the last point ends the entry";
    // 取消 brings back what 確定 or show left, the sub-panel stays
    std::string kept = ed->work[0][0];
    cancel();
    EXPECT_TRUE(ed->open);
    EXPECT_STREQ(ed->work[0][0], "1");
    EXPECT_EQ(kept, "10");
    EXPECT_EQ(list()->first, 1) << "the rows keep their first point";
    // Calls the scroll bar's handler directly to return to the top. Otherwise the click on row 0
    // would land on point 1 and the 10 would go to the wrong point.
    list()->sbar.sub(core, 0, &list()->sbar);
    EXPECT_EQ(list()->first, 0);
    click_row(0, 0);
    retype("10");
    confirm();
    EXPECT_FALSE(ed->open);
    type_into(NP_LABEL, "NP2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_record<ST_FIL_NPOLY>(path, pr_npoly_read);
    EXPECT_STREQ(r.hed.label, "NP2");
    ASSERT_EQ(r.npoly.pc, 16);
    const short *pt = (const short *)r.npoly.pt;
    EXPECT_EQ(pt[0], 10);
    // The 11 typed before the cancel is gone and the loaded 2 is back. The count of 16 survives,
    // as it was entered in the main panel and not in the sub-panel.
    EXPECT_EQ(pt[1], 2);
    EXPECT_EQ(pt[2], 3);
    EXPECT_EQ(pt[3], 4);
    EXPECT_EQ(pt[6], 7);
    EXPECT_EQ(pt[7], 8);
    // Index 30 is the X of point 15, as point i starts at 2 * i.
    EXPECT_EQ(pt[30], 7) << "the points past the stored ones copy the last";
    pr_free((char *)r.npoly.pt, NULL);
}

TEST_F(NShapes, PolygonThumbAndCount)
{
    ed = &tb_npoly_ed;
    std::string path = load("NT", [](FILE *fp) { return write_npoly(fp, "NT", {1, 2}); });
    set(NP_COUNT, "15");
    open_editor(NP_DATA);
    // Fifteen points just fill the fifteen rows, so the thumb takes the whole bar.
    EXPECT_EQ(list()->sbar.bl, 100);
    confirm();
    std::string before = kt::read_file(path);
    type_into(NP_COUNT, "2001");
    EXPECT_EQ(error_text(), kErr0300);
    EXPECT_EQ(pt_keyin, field(NP_COUNT));
    dismiss_error();
    clear();
    do_register();
    // The refused count is still in the field, so registering meets the same check and stops
    // before anything is written or announced.
    EXPECT_EQ(error_text(), kErr0300);
    dismiss_error();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(path), before);
}

// In process: a polygon raised from 4 to 200 points and registered
// without opening the sub-panel gets 200 points, the new ones copies of
// the last.
TEST_F(NShapes, PolygonRaisedToTwoHundredPoints)
{
    std::string path = load("N200", [](FILE *fp) {
        return write_npoly(fp, "N200", {1, 2, 3, 4, 5, 6, 7, 8});
    });
    set(NP_COUNT, "200");
    // Opens the existing file for update without emptying it, then hands it straight to
    // pe_reentry(), so neither the register button nor its message takes part.
    FILE *fp = fopen(path.c_str(), "r+");
    ASSERT_TRUE(fp);
    EXPECT_EQ(pe_reentry(&pe_npoly_panel, str("N200"), fp), 0);
    // Closing flushes the record, which has to happen before the file is opened again for reading.
    fclose(fp);
    auto r = read_record<ST_FIL_NPOLY>(path, pr_npoly_read);
    ASSERT_EQ(r.npoly.pc, 200);
    const short *pt = (const short *)r.npoly.pt;
    EXPECT_EQ(pt[6], 7);
    // Point 199 is the last of the 200 and starts at index 398; it repeats the 7 and 8 of point 3.
    EXPECT_EQ(pt[398], 7);
    EXPECT_EQ(pt[399], 8);
    pr_free((char *)r.npoly.pt, NULL);
}

TEST_F(NShapes, RegisterWithoutARecordWritesNothing)
{
    struct Case {
        const char *what;
        int type;
        // The writers differ in type and arguments, so each case carries its own load step and the
        // checks below stay common.
        std::function<std::string(NShapes *)> load;
    } cases[] = {
        {"rectangle", KONRECT,
         [](NShapes *t) { return t->load("W1", [](FILE *fp) { return write_nrect(fp, "W1", 3); }); }},
        {"arc", KONARC,
         [](NShapes *t) { return t->load("W2", [](FILE *fp) { return write_narc(fp, "W2", 3); }); }},
        {"polygon", KONPOLY,
         [](NShapes *t) {
             return t->load("W3", [](FILE *fp) { return write_npoly(fp, "W3", {1, 2}); });
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.load(this);
        std::string before = kt::read_file(path);
        ST_FIL *rec = stored(c.type, bf_label.str);
        ASSERT_TRUE(rec);
        std::string label = rec->label;
        // Renaming the record in memory means that a search by the panel's label no longer finds
        // it, although the file still holds it.
        snprintf(rec->label, sizeof rec->label, "Gone");
        // The direct call reports the missing record with 999. Its output would go to stdout, so
        // the file comparison below tests the register button's path.
        EXPECT_EQ(pe_reentry(pe_panel(c.type), str(label.c_str()), stdout), 999);
        clear();
        do_register();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_EQ(kt::read_file(path), before);
        // Gives the record its label back before the next case loads another one.
        snprintf(rec->label, sizeof rec->label, "%s", label.c_str());
    }
}

}  // namespace
