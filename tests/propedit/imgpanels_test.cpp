// The image, raster and box-cursor panels: round trips with every field,
// choice and a colour target, the raster sample's scroll bars, the box
// cursor's sample on its background, and their labels checked when
// registering.
#include "shapes_rig.h"

#include <functional>

namespace {

using pp::Panels;
using pt::str;
using sr::read_record;
using sr::set_colour;

// The empty subclass only gives these tests their own suite name; set-up and helpers come from
// Panels.
class Images : public Panels {};

TEST_F(Images, ImageRoundTrip)
{
    // Each start value that the panel will change differs from what is typed later, so a field
    // that register fails to carry over shows up as its old value.
    Ktimag i = tb_imag_def[0];
    i.mode = 0;
    i.x = 1;
    i.y = 2;
    i.w = 30;
    i.h = 40;
    i.fc = str("#000000000");
    i.bc = str("#255255255");
    std::string path = load("I", [&](FILE *fp) {
        return pr_imag_write(fp, &i, str("I"), str("a.xbm"));
    });
    ASSERT_EQ(fl_edit_mode, KOIMAG);
    // The file name is a separate argument of pr_imag_write, not a member of Ktimag, so this shows
    // that loading brought it into row 0.
    EXPECT_EQ(text(0), "a.xbm");
    EXPECT_EQ(button(0)->font, 0) << "small-font buttons";
    type_into(0, "pics/b.xbm");
    choose(1, 1);                 // メモリー・データ
    type_into(2, "11");
    // A negative y has to pass the key-entry check and the file format: -12 is read back as -12
    // below.
    type_into(3, "-12");
    type_into(4, "13");
    type_into(5, "14");
    // The colour row is pressed before set_colour picks a target. Target 1 lands in bc, while fc
    // is left alone and must come back as it was loaded.
    press(6);
    set_colour(this, 1, "#255000000");   // 背景色
    // Earlier messages are dropped here, so that the count of 1 after the register belongs to this
    // register alone.
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    // The values are read from the record file, not from the panel or the stored record, so they
    // prove what register wrote.
    auto r = read_record<ST_FIL_IMAG>(path, pr_imag_read);
    EXPECT_STREQ(r.str, "pics/b.xbm");
    EXPECT_EQ(r.imag.mode, 1);
    EXPECT_EQ(r.imag.x, 11);
    EXPECT_EQ(r.imag.y, -12);
    EXPECT_EQ(r.imag.w, 13);
    EXPECT_EQ(r.imag.h, 14);
    EXPECT_STREQ(r.fc, "#000000000");
    EXPECT_STREQ(r.bc, "#255000000");
    // an empty name is registered empty
    choose(1, 0, true);
    type_into(0, "");
    type_into(7, "I2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    // The object is now called I2 but is read from the same path: the rename changes the label
    // inside the file, not the file's name.
    r = read_record<ST_FIL_IMAG>(path, pr_imag_read);
    EXPECT_STREQ(r.hed.label, "I2");
    EXPECT_STREQ(r.str, "");
    EXPECT_EQ(r.imag.mode, 0);
}

TEST_F(Images, RasterRoundTripAndItsSampleBars)
{
    Ktrast a = tb_rast_def[0];
    a.mode = 0;
    a.x = 1;
    a.y = 2;
    a.w = 30;
    a.h = 40;
    // Unlike the image, the raster carries its file name in the struct itself, so the writer takes
    // no extra argument.
    a.name = str("a.ras");
    std::string path = load("A", [&](FILE *fp) { return pr_rast_write(fp, &a, str("A")); });
    ASSERT_EQ(fl_edit_mode, KORAST);
    EXPECT_FALSE(tb_rast_vbar.hed.id);
    choose(1, 1);                 // スクロールバーあり
    EXPECT_TRUE(tb_rast_vbar.hed.id && tb_rast_hbar.hed.id && tb_rast_corner.hed.id);
    // Counted while the three bar objects exist. Repeating the choice must leave this number, and
    // taking the bars away must leave three fewer.
    int objects = core->data.count;
    // a mark painted over the sample tells whether a pick draws it again
    auto mark = [&] {
        int rx = 0, ry = 0;
        // The design point 300,250 is converted to window pixels for the fill. The test reads back
        // 301,251, one design unit in from the corner, to stay off the square's edge.
        TKorgtoreal(core, 300, 250, &rx, &ry);
        XGCValues v;
        v.foreground = colour("#255000255");
        GC gc = XCreateGC(root->dis, core->kit, GCForeground, &v);
        XFillRectangle(root->dis, core->kit, gc, rx, ry, 4, 4);
        XFreeGC(root->dis, gc);
        XSync(root->dis, False);
        // The result says whether the mark can really be seen. Without that, a later "still
        // marked" or "no longer marked" check could pass for the wrong reason.
        return pixel(301, 251) == colour("#255000255");
    };
    ASSERT_TRUE(mark());
    choose(1, 1, true);           // again: a choice that changes nothing does nothing
    // An unchanged count shows that picking the same mode twice did not make a second set of bars.
    EXPECT_EQ(core->data.count, objects);
    EXPECT_EQ(pixel(301, 251), colour("#255000255")) << "the sample is not drawn again";
    choose(1, 0);
    EXPECT_FALSE(tb_rast_vbar.hed.id || tb_rast_hbar.hed.id || tb_rast_corner.hed.id);
    EXPECT_EQ(core->data.count, objects - 3);
    EXPECT_NE(pixel(301, 251), colour("#255000255")) << "a change draws the sample again";
    // The change to mode 0 has just wiped the mark, so it is painted anew before the repeated
    // choice is tried without bars.
    ASSERT_TRUE(mark());
    choose(1, 0, true);
    EXPECT_EQ(pixel(301, 251), colour("#255000255")) << "nor without its bars";
    // Back to mode 1, so the registered mode differs from the 0 that was loaded.
    choose(1, 1);
    type_into(0, "b.ras");
    type_into(2, "21");
    type_into(3, "22");
    type_into(4, "23");
    type_into(5, "24");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_record<ST_FIL_RAST>(path, pr_rast_read);
    EXPECT_STREQ(r.str, "b.ras");
    EXPECT_EQ(r.rast.mode, 1);
    EXPECT_EQ(r.rast.x, 21);
    EXPECT_EQ(r.rast.y, 22);
    EXPECT_EQ(r.rast.w, 23);
    EXPECT_EQ(r.rast.h, 24);
    // The empty name and the new label go through one register, and both are read back from the
    // unchanged path.
    type_into(0, "");
    type_into(6, "A2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    r = read_record<ST_FIL_RAST>(path, pr_rast_read);
    EXPECT_STREQ(r.hed.label, "A2");
    EXPECT_STREQ(r.str, "") << "an empty name is registered empty";
}

// Each sample has its position text around the x and y fields and its
// width and height dimension lines, broken where their fields sit.
TEST_F(Images, SamplesHavePositionTextsAndDimensionLines)
{
    // One row for each panel. For "I" the width line runs along y 288 from x 201 to its gap at
    // 264, so x 201, 211 and 263 are tested, and its tick at y 284. The height line runs along x
    // 380 from y 132, tested at y 132, 142 and 185.
    struct Case {
        const char *label;
        int type;
        int px, py;              // the position text
        int wy, x0, g0;          // the width line: along y from x0, its gap at g0
        int hx, y0, h0;          // the height line: along x from y0, its gap at h0
    } cases[] = {{"I", KOIMAG, 200, 112, 288, 201, 264, 380, 132, 186},
                 {"R", KORAST, 200, 120, 298, 199, 263, 378, 141, 195},
                 {"B", KOBOXC, 200, 100, 259, 230, 271, 390, 141, 166}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        load(c.label, [&](FILE *fp) {
            if (c.type == KOIMAG) {
                Ktimag i = tb_imag_def[0];
                i.w = i.h = 30;
                return pr_imag_write(fp, &i, str(c.label), str("a.xbm"));
            }
            if (c.type == KORAST) {
                Ktrast r = tb_rast_def[0];
                r.w = r.h = 30;
                r.name = str("a.ras");
                return pr_rast_write(fp, &r, str(c.label));
            }
            Ktboxc b = tb_boxc_def[0];
            b.w = b.h = 30;
            return pr_boxc_write(fp, &b, str(c.label));
        });
        // The right panel must be up before pixels are read, or the points would be tested against
        // another panel's sample.
        ASSERT_EQ(fl_edit_mode, c.type);
        unsigned long black = colour("#000000000");
        // Counts the black pixels in a box, so a character is recognised by having some ink rather
        // than by its exact shape.
        auto blacks = [&](int x, int y, int w, int h) {
            int n = 0;
            for (int j = 0; j < h; j++)
                for (int i = 0; i < w; i++)
                    n += pixel(x + i, y + j) == black;
            return n;
        };
        // The boxes are 7 wide and 14 high, one character each: offsets 0, 42, 70 and 84 are
        // columns 0, 6, 10 and 12. The comma has less ink than a bracket, hence its lower limit.
        EXPECT_GT(blacks(c.px, c.py, 7, 14), 3) << "(";
        EXPECT_GT(blacks(c.px + 42, c.py, 7, 14), 1) << ",";
        EXPECT_GT(blacks(c.px + 84, c.py, 7, 14), 3) << ")";
        EXPECT_EQ(blacks(c.px + 70, c.py, 7, 14), 0) << "blanks for the y field";
        for (int x : {c.x0, c.x0 + 10, c.g0 - 1})
            EXPECT_EQ(pixel(x, c.wy), black) << "width line at x " << x;
        EXPECT_EQ(pixel(c.x0, c.wy - 4), black) << "its tick";
        for (int y : {c.y0, c.y0 + 10, c.h0 - 1})
            EXPECT_EQ(pixel(c.hx, y), black) << "height line at y " << y;
        EXPECT_EQ(pixel(c.hx + 4, c.y0), black) << "its tick";
        // Ten rows below the start the tick is out of the way, so black three pixels beside the
        // line would mean that the line is too thick.
        EXPECT_NE(pixel(c.hx + 3, c.y0 + 10), black) << "a line, not a band";
    }
}

TEST_F(Images, BoxCursorRoundTrip)
{
    Ktboxc b = tb_boxc_def[0];
    b.mode = 0;
    b.x = 1;
    b.y = 2;
    b.w = 30;
    b.h = 40;
    b.col = str("#000000000");
    b.bak = str("#255255255");
    std::string path = load("B", [&](FILE *fp) { return pr_boxc_write(fp, &b, str("B")); });
    ASSERT_EQ(fl_edit_mode, KOBOXC);
    // the sample lies on its background square in the background colour
    EXPECT_EQ(pixel(205, 126), colour("#255255255"));
    choose(0, 2, true);           // 円
    // The sample follows the choice at once, before anything is registered.
    EXPECT_EQ(tb_boxc_sample.mode, 2);
    // A second choice after the circle: the file must hold the last one, 1, and not the 2 seen in
    // the sample.
    choose(0, 1);                 // 塗りつぶし
    type_into(1, "31");
    type_into(2, "32");
    type_into(3, "33");
    type_into(4, "34");
    press(5);
    // Target 0 is col here; bak is not edited and must be read back as loaded.
    set_colour(this, 0, "#000000255");   // 表示色
    type_into(6, "B2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_record<ST_FIL_BOXC>(path, pr_boxc_read);
    EXPECT_STREQ(r.hed.label, "B2");
    EXPECT_EQ(r.boxc.mode, 1);
    EXPECT_EQ(r.boxc.x, 31);
    EXPECT_EQ(r.boxc.y, 32);
    EXPECT_EQ(r.boxc.w, 33);
    EXPECT_EQ(r.boxc.h, 34);
    EXPECT_STREQ(r.col, "#000000255");
    EXPECT_STREQ(r.bak, "#255255255");
}

// A colour set through colour editing reaches the samples' fills that
// follow it: the box cursor's background square takes the background
// colour, the text's box the background colour (overwrite) or the text
// colour (reverse), as soon as editing ends.
TEST_F(Images, ColourEditingRecoloursTheSampleFills)
{
    Ktboxc b = tb_boxc_def[0];
    b.col = str("#000000000");
    b.bak = str("#255255255");
    Kttext t = tb_text_def[0];
    t.c = 8;
    t.l = 1;
    t.text = str("x");
    t.fc = str("#000000000");
    t.bc = str("#255255255");
    // The loaders capture b and t by reference and run inside the loop, so one t serves both text
    // cases, each setting its own mode just before writing.
    const struct {
        const char *what;
        std::function<void(Images *)> load;
        int colour_row, target;
        int x, y;               // a point of the fill, off the sample
    } cases[] = {
        {"box cursor's background square",
         [&](Images *i) { i->load("B", [&](FILE *fp) { return pr_boxc_write(fp, &b, str("B")); }); },
         5, 1, 205, 126},
        {"overwriting text's box",
         [&](Images *i) {
             t.mode = 1;
             i->load("T1", [&](FILE *fp) { return pr_text_write(fp, &t, str("T1")); });
         },
         7, 1, 205, 150},
        {"reversed text's box",
         [&](Images *i) {
             t.mode = 2;
             i->load("T2", [&](FILE *fp) { return pr_text_write(fp, &t, str("T2")); });
         },
         7, 1, 205, 150},
    };
    const char *red = "#255000000";
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.load(this);
        // The fill must not be red beforehand, or the wait below would succeed without any
        // recolouring.
        ASSERT_NE(pixel(c.x, c.y), colour(red));
        press(c.colour_row);
        set_colour(this, c.target, red);
        // The redraw may come a little after editing ends, so the pixel is polled instead of being
        // read once.
        EXPECT_TRUE(until([&] { return pixel(c.x, c.y) == colour(red); })) << "the fill";
    }
}

// The own-buffer labels are checked when registering; a default box
// cursor refuses its type.
TEST_F(Images, ImagePanelsCheckTheirLabelsAtRegister)
{
    Ktboxc b = tb_boxc_def[0];
    b.w = b.h = 10;
    // "Taken" is loaded first, so its label is already in use when the second record, B, tries to
    // take it.
    load("Taken", [&](FILE *fp) { return pr_boxc_write(fp, &b, str("Taken")); });
    std::string path = load("B", [&](FILE *fp) { return pr_boxc_write(fp, &b, str("B")); });
    std::string before = kt::read_file(path);
    // The number of panels before the press on the type row; a menu opened there would raise it.
    int panels = root->panel.count;
    type_into(6, "Taken");
    EXPECT_FALSE(error_shown()) << "the label field ends with its ordinary check";
    clear();
    do_register();
    EXPECT_EQ(error_text(), kMsgTaken);
    dismiss_error();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_EQ(kt::read_file(path), before);
    // Key entry is ended before the field's text is put back directly, without typing.
    pr_keyin_off();
    set(6, "B");
    // With this flag set, a press on the type row must give the default message instead of a menu.
    fl_default = 1;
    press(0);
    EXPECT_EQ(error_text(), kMsgDefault);
    dismiss_error();
    settle();
    EXPECT_EQ(root->panel.count, panels) << "no menu";
    // The flag is a global, so it is cleared for the tests that follow. Only EXPECT checks stand
    // in between, and a failed one still reaches this line.
    fl_default = 0;
}


}  // namespace

namespace {

using pp::Panels;
using pt::str;

class NoRecord : public Panels {};

// Register of a record that no longer carries the label: 999, no 13,
// the record file as it was.
TEST_F(NoRecord, ImageRasterBoxCursorAndRuledLineWriteNothing)
{
    struct Case {
        const char *what;
        int type;
        // The write functions take different arguments, so each case wraps its own behind one
        // signature of file and label.
        std::function<int(FILE *, const char *)> writer;
    } cases[] = {
        {"image", KOIMAG,
         [](FILE *fp, const char *l) {
             Ktimag o = tb_imag_def[0];
             o.w = o.h = 10;
             return pr_imag_write(fp, &o, str(l), str("a"));
         }},
        {"raster", KORAST,
         [](FILE *fp, const char *l) {
             Ktrast o = tb_rast_def[0];
             o.w = o.h = 10;
             return pr_rast_write(fp, &o, str(l));
         }},
        {"box cursor", KOBOXC,
         [](FILE *fp, const char *l) {
             Ktboxc o = tb_boxc_def[0];
             o.w = o.h = 10;
             return pr_boxc_write(fp, &o, str(l));
         }},
        {"ruled line", KOKEI,
         [](FILE *fp, const char *l) {
             Ktkei o = tb_kei_def[0];
             // A ruled line is sized by len, where the other three have w and h.
             o.len = 10;
             o.lc = 2;
             return pr_kei_write(fp, &o, str(l));
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The type number makes the label different in each case, so the records loaded one after
        // another do not clash.
        std::string label = std::string("W") + std::to_string(c.type);
        std::string path = load(label, [&](FILE *fp) { return c.writer(fp, label.c_str()); });
        ASSERT_EQ(fl_edit_mode, c.type);
        std::string before = kt::read_file(path);
        ST_FIL *rec = stored(c.type, label);
        ASSERT_TRUE(rec);
        // Only the stored record's label is changed; the panel still holds the old one. The lookup
        // at register then finds no match, as if the record had gone.
        snprintf(rec->label, sizeof rec->label, "Gone");
        // Called directly for its return value, 999; the register button is then tried as well,
        // for its messages and the file.
        EXPECT_EQ(pe_reentry(pe_panel(c.type), str(label.c_str()), stdout), 999);
        clear();
        do_register();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_EQ(kt::read_file(path), before);
        // The label is put back so that the next case does not start with a "Gone" record in the
        // list.
        snprintf(rec->label, sizeof rec->label, "%s", label.c_str());
    }
}

}  // namespace
