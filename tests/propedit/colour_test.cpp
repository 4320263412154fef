// Colour editing of a rectangle on the private X servers, at depth 24
// (TrueColor, the preview redrawn) and depth 8 (PseudoColor, the preview
// cell stored): the colour button opens the overlay and the chooser,
// targets and chooser rows pressed with XTest change the preview, cancel
// restores, confirm puts the colours on the sample and register writes
// them; hiding keeps them.  The table's eight targets previewed on its
// own diagram and written into the record.  Also the channel formula,
// and the chooser's messages checked before anything is forwarded or
// recoloured.
#include "petest.h"
#include "table.h"

#include <X11/Xutil.h>

namespace {

using pt::str;

enum { R_MODE, R_WH, R_X, R_Y, R_W, R_H, R_COLOUR, R_LABEL };

// Press and release at a design point of a panel, handled; the pointer
// enters the panel first, so that the press finds its hit areas.
void click_on(pt::Rig &rig, Ktcore *c, int ox, int oy)
{
    int rx = 0, ry = 0, px = 0, py = 0;
    TKorgtoreal(c, ox, oy, &rx, &ry);
    kt::root_position(root->dis, c->kit, &px, &py);
    kt::move_to(root->dis, px + rx + 1, py + ry + 1);
    rig.settle();
    kt::click(root->dis, px + rx, py + ry);
    XSync(root->dis, False);
    rig.settle();
}

// The colour of a panel's pixel at a design point.
XColor colour_at(Ktcore *c, int ox, int oy)
{
    int rx = 0, ry = 0;
    TKorgtoreal(c, ox, oy, &rx, &ry);
    XColor xc;
    memset(&xc, 0, sizeof xc);
    xc.pixel = kt::pixel(root->dis, c->kit, rx, ry);
    XQueryColor(root->dis, c->cmap, &xc);
    return xc;
}

bool is_rgb(const XColor &x, int r, int g, int b)
{
    return (x.red >> 8) == r && (x.green >> 8) == g && (x.blue >> 8) == b;
}

class ColourEdit : public ::testing::TestWithParam<int>, public pt::Rig {
protected:
    void SetUp() override
    {
        if (GetParam() == 8)
            display_ = kt::display8();
        start();
        send(dm, BM_SHOW, std::string(1, '\1'));
        ASSERT_TRUE(kt::wait_viewable(root->dis, core->kit));
        send(ce, BM_RECORD, pt::text_payload(write_rect("A", 10, 20, 30, 40, 2, 3)));
        send(ce, BM_SELECT, pt::text_payload("A"));
        ASSERT_EQ(fl_edit_mode, KORECT);
    }
    void TearDown() override { stop(); }

    Ktrect *sample() { return (Ktrect *)pe_panel(KORECT)->extra[0]; }
    Ktbutn *target(int j) { return (Ktbutn *)pt_color_entry[j]; }
    // The preview's fill at its centre, on the overlay.
    XColor preview_fill()
    {
        Ktrect *p = (Ktrect *)pt_color_redraw[0];
        return colour_at(core2, p->x + p->w / 2, p->y + p->h / 2);
    }
    void open_editing(int type = KORECT, int row = R_COLOUR)
    {
        Ktbutn *b = &pe_panel(type)->built->buttons[row];
        clear();
        click_on(*this, core, b->x + b->w / 2, b->y + 10);
        ASSERT_EQ(fl_color, 1);
        ASSERT_TRUE(core2 && core2 != core) << "the overlay";
        ASSERT_TRUE(pe_chooser_core()) << "the chooser";
        ASSERT_TRUE(kt::wait_viewable(root->dis, pe_chooser_core()->kit));
        ASSERT_TRUE(until([] { return color_wid != 0; })) << "1234 from the chooser";
        EXPECT_EQ(color_wid, pe_chooser_core()->kit);
        EXPECT_TRUE(until([] { return pe_chooser_change_id() == 1235; })) << "answered with \"1235\"";
    }
    void press_target(int j)
    {
        Ktbutn *b = target(j);
        click_on(*this, core2, b->x + b->w / 2, b->y + 10);
    }
    // A row of the chooser's user list: 6 RED, 8 BLUE, 2 WHITE.
    void press_row(int row) { click_on(*this, pe_chooser_core(), 100, 104 + 16 * row + 6); }
    bool preview_is(int r, int g, int b)
    {
        if (GetParam() == 8) {
            XColor xc;
            memset(&xc, 0, sizeof xc);
            xc.pixel = id_chg_pixel;
            XQueryColor(root->dis, core->cmap, &xc);
            if (!is_rgb(xc, r, g, b))
                return false;
        }
        return is_rgb(preview_fill(), r, g, b);
    }
    int count(int id) { return (int)dm.of(id).size(); }
    // A pixel of the overlay's preview, or of the preview cell where the
    // display has writable cells and the target is selected.
    bool overlay_is(int ox, int oy, int r, int g, int b)
    {
        return is_rgb(colour_at(core2, ox, oy), r, g, b);
    }
    // A table of 3 columns and 2 rows, each kind of part in its own colour.
    std::string write_table(const std::string &label)
    {
        Kttable t;
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.mw = t.mh = 10;
        t.vw = 30;
        t.vh = 8;
        t.ctc = 2;
        t.ltc = 4;
        t.pc = str("#100100100");
        t.tc = str("#200200200");
        t.bc = str("#050050050");
        t.vc = str("#000000000");
        t.hc = str("#000000000");
        Ktcset cs[4] = {};
        Ktlset ls[3] = {};
        Ktdset ds[7] = {};
        for (int i = 0; i < 3; i++)
            cs[i] = {3, 0, str("C"), str("#000255000"), 0};
        cs[3].clum = -1;
        for (int j = 0; j < 2; j++)
            ls[j] = {1, 0, str("R"), str("#000255255"), 0};
        ls[2].line = -1;
        for (int k = 0; k < 6; k++)
            ds[k] = {0, 8, 0, str("#255255000"), 2, 0, 2, nullptr};
        ds[6].mode = -1;
        t.cset = cs;
        t.lset = ls;
        t.dset = ds;
        return write_record(label, [&](FILE *fp) {
            return pr_table_write(fp, &t, str(label.c_str()), str(""), str(""));
        });
    }
};

TEST_P(ColourEdit, TargetsPreviewCancelConfirmAndRegister)
{
    open_editing();
    EXPECT_EQ(count(BM_SUB_OPENED), 1);
    EXPECT_TRUE(is_rgb(preview_fill(), 255, 255, 255)) << "the record's fill";

    // target 1 (the fill), then RED in the chooser
    press_target(0);
    EXPECT_EQ(fl_color_mode, 1);
    press_row(6);
    EXPECT_STREQ(set_color, "!#255000000");
    EXPECT_TRUE(until([&] { return preview_is(255, 0, 0); })) << "the preview shows red";
    if (GetParam() == 8) {
        EXPECT_STREQ(*pt_color_set[0].color, "!#001002003") << "drawn in the preview cell";
    }

    // a second target gives the first its chosen colour back
    press_target(1);
    EXPECT_EQ(fl_color_mode, 2);
    EXPECT_STREQ(*pt_color_set[0].color, "#255000000");
    press_row(8);
    EXPECT_TRUE(until([&] { return is_rgb(preview_fill(), 255, 0, 0); })) << "the fill stays red";

    // cancel after two changes: the opening colours, the overlay stays
    click_on(*this, core2, 220 + 40, 20 + 20);  // 取消
    EXPECT_EQ(fl_color, 1);
    EXPECT_EQ(fl_color_mode, 0);
    EXPECT_STREQ(*pt_color_set[0].color, "#255255255");
    EXPECT_STREQ(*pt_color_set[1].color, "#000000000");
    EXPECT_TRUE(until([&] { return is_rgb(preview_fill(), 255, 255, 255); }));
    EXPECT_EQ(count(BM_SUB_CLOSED), 0);

    // fill WHITE -> RED again, confirm: the sample carries it
    press_target(0);
    press_row(6);
    click_on(*this, core2, 300 + 40, 20 + 20);  // 確定
    EXPECT_EQ(fl_color, 0);
    EXPECT_STREQ(sample()->c1, "#255000000");
    EXPECT_STREQ(sample()->c2, "#000000000");
    EXPECT_EQ(pe_chooser_core(), nullptr) << "the chooser closed";
    EXPECT_EQ(count(BM_SUB_OPENED), 1);
    EXPECT_EQ(count(BM_SUB_CLOSED), 1) << "28 once, when the screen change ended";

    // register writes them into the record
    clear();
    click_on(*this, core, 732 + 25, 50);
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_RECT back;
    memset(&back, 0, sizeof back);
    FILE *fp = fopen(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]).c_str(), "r");
    ASSERT_TRUE(fp);
    ASSERT_EQ(pr_rect_read(fp, &back), 0);
    fclose(fp);
    EXPECT_STREQ(back.c1, "#255000000");
    EXPECT_STREQ(back.c2, "#000000000");

    // editing again starts with no target pressed
    open_editing();
    press_target(0);
    EXPECT_EQ(fl_color_mode, 1);
    EXPECT_TRUE(until([&] { return preview_is(255, 0, 0); })) << "the sample's new fill";
}

TEST_P(ColourEdit, HidingKeepsTheChosenColours)
{
    open_editing();
    press_target(1);
    press_row(6);
    EXPECT_TRUE(until([&] { return fl_color_mode == 2; }));
    clear();
    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_EQ(fl_color, 0);
    EXPECT_STREQ(sample()->c2, "#255000000") << "the frame colour chosen so far";
    EXPECT_EQ(count(BM_SUB_CLOSED), 1);
    EXPECT_EQ(pe_chooser_core(), nullptr);
}

// The table's colour button: eight targets over the target panel's own
// diagram (corner fill at 220,110 and a vertical rule at 280,110 of the
// overlay), a second target giving the first its colour back, cancel,
// confirm onto the panel's diagram, and register writing every target's
// colour where it belongs in the record: the table's own colours, every
// column heading, every row heading, every cell.
TEST_P(ColourEdit, TableTargetsPreviewOnItsDiagramAndReachTheRecord)
{
    std::string path = write_table("T");
    send(ce, BM_RECORD, pt::text_payload(path));
    send(ce, BM_SELECT, pt::text_payload("T"));
    ASSERT_EQ(fl_edit_mode, KOTABLE);
    EXPECT_TRUE(until([&] { return is_rgb(colour_at(core, 220, 130), 100, 100, 100); }))
        << "the panel's diagram in the record's pc";
    open_editing(KOTABLE, TB_COLOUR);
    int targets = 0;
    for (Ktobj **e = pt_color_entry; *e; e++)
        targets += ((*e)->type & 0xffff) == KOBUTN;
    EXPECT_EQ(targets, TB_C_COUNT);
    EXPECT_TRUE(until([&] { return overlay_is(220, 110, 100, 100, 100); })) << "the record's pc";
    EXPECT_TRUE(overlay_is(280, 110, 0, 0, 0)) << "the record's vc";

    // panel colour RED, then the vertical rules BLUE
    press_target(TB_C_PANEL);
    press_row(6);
    EXPECT_TRUE(until([&] { return overlay_is(220, 110, 255, 0, 0); })) << "the fill previews red";
    press_target(TB_C_VRULE);
    EXPECT_STREQ(*pt_color_set[TB_C_PANEL].color, "#255000000") << "given back";
    press_row(8);
    EXPECT_TRUE(until([&] { return overlay_is(280, 110, 0, 0, 255); })) << "the rule previews blue";
    EXPECT_TRUE(overlay_is(220, 110, 255, 0, 0)) << "the fill stays red";

    // cancel: the opening colours again, editing goes on
    click_on(*this, core2, 220 + 40, 20 + 20);  // 取消
    EXPECT_EQ(fl_color, 1);
    EXPECT_STREQ(*pt_color_set[TB_C_PANEL].color, "#100100100");
    EXPECT_STREQ(*pt_color_set[TB_C_VRULE].color, "#000000000");
    EXPECT_TRUE(until([&] { return overlay_is(220, 110, 100, 100, 100); }));

    // panel RED, column headings BLUE, cells WHITE; confirm
    press_target(TB_C_PANEL);
    press_row(6);
    press_target(TB_C_COLHEAD);
    press_row(8);
    press_target(TB_C_DATA);
    press_row(2);
    click_on(*this, core2, 300 + 40, 20 + 20);  // 確定
    ASSERT_EQ(fl_color, 0);
    EXPECT_EQ(count(BM_SUB_CLOSED), 1);
    const char *want[TB_C_COUNT] = {"#255000000", "#200200200", "#050050050", "#000000000",
                                    "#000000000", "#000000255", "#000255255", "#255255255"};
    for (int k = 0; k < TB_C_COUNT; k++)
        EXPECT_STREQ(tb_table_colour[k], want[k]) << "target " << k;
    EXPECT_TRUE(until([&] { return is_rgb(colour_at(core, 220, 130), 255, 0, 0); }))
        << "the panel's diagram took the fill";

    clear();
    click_on(*this, core, 732 + 25, 50);
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE back;
    memset(&back, 0, sizeof back);
    FILE *fp = fopen(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]).c_str(), "r");
    ASSERT_TRUE(fp);
    ASSERT_EQ(pr_table_read(fp, &back), 0);
    fclose(fp);
    EXPECT_STREQ(back.table.pc, "#255000000");
    EXPECT_STREQ(back.table.tc, "#200200200");
    EXPECT_STREQ(back.table.vc, "#000000000");
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(back.table.cset[i].col, "#000000255") << i;
    for (int j = 0; j < 2; j++)
        EXPECT_STREQ(back.table.lset[j].col, "#000255255") << j;
    for (int k = 0; k < 6; k++)
        EXPECT_STREQ(back.table.dset[k].col, "#255255255") << k;
    pr_fil_free(&back.hed, 1);
}

// The colour button of the window, button, input, canvas and pop-up menu
// panels, one case each: the record's colour shows on the overlay's
// preview, a target picked in the chooser previews red, cancel brings the
// record's colour back, blue confirmed lands on the panel's own sample,
// and register writes it into the record's colour field, the others
// unchanged.
TEST_P(ColourEdit, PanelTargetsThroughTheChooserReachTheRecord)
{
    using Colours = std::vector<std::string>;
    // every colour field of a record, in record order
    auto colours_of = [](const std::string &path, int type) {
        Colours out;
        FILE *fp = fopen(path.c_str(), "r");
        if (!fp)
            return out;
        auto take = [&](auto &r, std::initializer_list<const char *> fields) {
            for (const char *f : fields)
                out.push_back(f);
            pr_fil_free(&r.hed, 1);
        };
        if (type == 0) {
            ST_FIL_WINDOW r{};
            if (pr_window_read(fp, &r) == 0)
                take(r, {r.panel, r.frame, r.bar});
        } else if (type == KOBUTN) {
            ST_FIL_BUTN r{};
            if (pr_button_read(fp, &r) == 0)
                take(r, {r.pc1, r.pc2, r.hc1, r.hc2, r.sc1, r.sc2});
        } else if (type == KOINPUT) {
            ST_FIL_INPUT r{};
            if (pr_input_read(fp, &r) == 0)
                take(r, {r.fc, r.bc});
        } else if (type == KOCANV) {
            ST_FIL_CANV r{};
            if (pr_canv_read(fp, &r) == 0)
                take(r, {r.cc, r.pc, r.hc, r.bc});
        } else if (type == KOMENU) {
            ST_FIL_MENU r{};
            if (pr_menu_read(fp, &r) == 0)
                take(r, {r.mc, r.tc, r.ic});
        }
        fclose(fp);
        return out;
    };
    char *items[] = {str("one"), str("two"), nullptr};
    const struct Case {
        const char *what;
        int type, colour_row, target;
        int px, py;     // a pixel of the target on the overlay's preview
        int mx, my;     // and on the panel's sample
        int r, g, b;    // the record's colour there
        int slot;       // the target's colour field
        std::function<int(FILE *, const char *)> write;
        Colours stored;
    } cases[] = {
        {"window title bar", 0, 7, 0, 74, 150, 207, 160, 50, 150, 50, 2,
         [](FILE *fp, const char *l) {
             Ktpanel w{};
             w.ww = 300;
             w.wh = 200;
             w.bw = 1;
             w.fle = w.flt = w.fli = 1;
             w.bg = str("#100100100");
             w.bd = str("#000000000");
             w.tl = str("#050150050");
             return pr_window_write(fp, &w, str(l), 0, str(""), str(""), str(""), str(""),
                                    str(""), str(""));
         },
         {"#100100100", "#000000000", "#050150050"}},
        {"window panel", 0, 7, 1, 134, 200, 275, 200, 100, 100, 100, 0,
         [](FILE *fp, const char *l) {
             Ktpanel w{};
             w.ww = 300;
             w.wh = 200;
             w.fle = w.flt = w.fli = 1;
             w.bg = str("#100100100");
             w.bd = str("#000000000");
             w.tl = str("#050150050");
             return pr_window_write(fp, &w, str(l), 0, str(""), str(""), str(""), str(""),
                                    str(""), str(""));
         },
         {"#100100100", "#000000000", "#050150050"}},
        {"button panel off", KOBUTN, 6, 0, 48, 130, 208, 140, 100, 100, 100, 0,
         [](FILE *fp, const char *l) {
             Ktbutn b{};
             b.hed.type = KOBUTN;
             b.mode = 1;
             b.w = 70;
             b.h = 30;
             b.wh = 2;
             b.sym = str("OK");
             b.pc1 = str("#100100100");
             b.pc2 = str("#200200200");
             b.hc1 = str("#255255255");
             b.hc2 = str("#000000000");
             b.sc1 = str("#000000000");
             b.sc2 = str("#255255000");
             return pr_button_write(fp, &b, str(l), str("OK"), str(""), str(""), str(""));
         },
         {"#100100100", "#200200200", "#255255255", "#000000000", "#000000000", "#255255000"}},
        {"framed input background", KOINPUT, 5, 1, 180, 139, 300, 128, 0, 255, 255, 1,
         [](FILE *fp, const char *l) {
             Ktinput i{};
             i.hed.type = KOINPUT;
             i.mode = 1;
             i.len = 10;
             i.fc = str("#000000000");
             i.bc = str("#000255255");
             return pr_input_write(fp, &i, str(l), str(""), str(""), str(""));
         },
         {"#000000000", "#000255255"}},
        {"canvas background", KOCANV, 9, 0, 120, 140, 350, 190, 0, 100, 0, 0,
         [](FILE *fp, const char *l) {
             Ktcanv c{};
             c.hed.type = KOCANV;
             c.mode = 1;
             c.w = 200;
             c.h = 100;
             c.wh = 2;
             c.cw = 400;
             c.ch = 300;
             c.cc = str("#000100000");
             c.pc = str("#192192192");
             c.hc = str("#255255255");
             c.bc = str("#000000000");
             return pr_canv_write(fp, &c, str(l));
         },
         {"#000100000", "#192192192", "#255255255", "#000000000"}},
        {"titled menu background", KOMENU, 7, 1, 125, 260, 246, 180, 255, 255, 0, 0,
         [&](FILE *fp, const char *l) {
             Ktmenu m{};
             m.hed.type = KOMENU;
             m.mask = 256;
             m.w = 50;
             m.h = 40;
             m.mw = 100;
             m.mh = 80;
             m.ttext = str("Title");
             m.itext = items;
             m.mc = str("#255255000");
             m.tc = str("#000000000");
             m.ic = str("#000000255");
             return pr_menu_write(fp, &m, str(l), str(""));
         },
         {"#255255000", "#000000000", "#000000255"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string label = std::string("P") + std::to_string(&c - cases);
        std::string path = write_record(label, [&](FILE *fp) { return c.write(fp, label.c_str()); });
        send(ce, BM_RECORD, pt::text_payload(path));
        send(ce, BM_SELECT, pt::text_payload(label));
        ASSERT_EQ(fl_edit_mode, c.type);
        EXPECT_TRUE(until([&] { return is_rgb(colour_at(core, c.mx, c.my), c.r, c.g, c.b); }))
            << "the panel's sample in the record's colour";
        open_editing(c.type, c.colour_row);
        EXPECT_TRUE(until([&] { return overlay_is(c.px, c.py, c.r, c.g, c.b); }))
            << "the preview in the record's colour";

        // red previews, cancel restores, editing goes on
        press_target(c.target);
        ASSERT_EQ(fl_color_mode, c.target + 1);
        press_row(6);
        EXPECT_TRUE(until([&] { return overlay_is(c.px, c.py, 255, 0, 0); })) << "red";
        click_on(*this, core2, 220 + 40, 20 + 20);  // 取消
        EXPECT_EQ(fl_color, 1);
        EXPECT_EQ(std::string(*pt_color_set[c.target].color), c.stored[(size_t)c.slot]);
        EXPECT_TRUE(until([&] { return overlay_is(c.px, c.py, c.r, c.g, c.b); })) << "restored";

        // blue confirmed: the panel's sample, then the record
        press_target(c.target);
        press_row(8);
        click_on(*this, core2, 300 + 40, 20 + 20);  // 確定
        ASSERT_EQ(fl_color, 0);
        EXPECT_TRUE(until([&] { return is_rgb(colour_at(core, c.mx, c.my), 0, 0, 255); }))
            << "the panel's sample took it";
        clear();
        click_on(*this, core, 732 + 25, 50);
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        Colours want = c.stored;
        want[(size_t)c.slot] = "#000000255";
        EXPECT_EQ(colours_of(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]), c.type), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Depth, ColourEdit, ::testing::Values(24, 8));

class Colour8 : public ::testing::Test, public pt::Rig {
protected:
    void SetUp() override
    {
        display_ = kt::display8();
        start();
    }
    void TearDown() override { stop(); }
};

TEST_F(Colour8, ChannelsOfALoadedCell)
{
    ASSERT_EQ(TKcolorchk(core), 1);
    const struct {
        const char *text;
        int result;
        unsigned short r, g, b;
    } cases[] = {
        {"#000128255", 0, 0, 33023, 65535},
        {"!#255000128", 0, 65535, 0, 33023},
        {"red", 0, 65535, 0, 0},
        {"no such colour", -1, 65535, 0, 0},  // unchanged
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pr_color_change(id_chg_pixel, str(c.text)), c.result);
        XColor xc;
        memset(&xc, 0, sizeof xc);
        xc.pixel = id_chg_pixel;
        XQueryColor(root->dis, core->cmap, &xc);
        // the server keeps 8 bits a channel: the high bytes are what it took
        EXPECT_EQ(xc.red >> 8, c.r >> 8);
        EXPECT_EQ(xc.green >> 8, c.g >> 8);
        EXPECT_EQ(xc.blue >> 8, c.b >> 8);
    }
    // the channel formula itself: (v * 256) mod 65536, low byte 255 from 128 up
    const int values[][2] = {{0, 0}, {1, 256}, {127, 32512}, {128, 33023}, {254, 65279}, {255, 65535}};
    for (auto &v : values)
        EXPECT_EQ(pr_chg_rgb_value(v[0]), v[1]) << v[0];
}

// The chooser closed by its close box tells propedit with its 17
// characters, and the colour editing ends: the overlay goes, the
// screen change is over.
TEST_P(ColourEdit, ClosingTheChooserByItsCloseBoxEndsTheEditing)
{
    open_editing();
    Ktcore *chooser = pe_chooser_core();
    ASSERT_NE(chooser->titl.clos, nullptr);
    int x = 0, y = 0, w = 0, h = 0, px = 0, py = 0;
    TKgeometry(chooser, chooser->titl.clos, &x, &y, &w, &h);
    kt::root_position(root->dis, chooser->kit, &px, &py);
    clear();
    kt::move_to(root->dis, px + x + w / 2, py + y + h / 2);
    settle();
    kt::click(root->dis, px + x + w / 2, py + y + h / 2, 1);
    XSync(root->dis, False);
    EXPECT_TRUE(until([] { return fl_color == 0; })) << "the editing ended";
    settle();
    EXPECT_EQ(pe_chooser_core(), nullptr);
    EXPECT_EQ(count(BM_SUB_CLOSED), 1);
}

// The chooser's messages to propedit, one table: what is refused is
// neither forwarded to the canvas editor nor recoloured.
TEST_P(ColourEdit, ChooserMessagesAreCheckedBeforeTheyAreUsed)
{
    open_editing();
    Ktcore *chooser = pe_chooser_core();
    char *user = nullptr;
    ASSERT_EQ(pr_color_alloc(&user, str("#010020030")), 0);
    const struct {
        const char *name;
        int id;
        std::string payload;
        bool forwarded;
    } cases[] = {
        {"no blank", BM_CP_REDEFINE, pt::text_payload("#010020030#040050060"), false},
        {"40-byte colours", BM_CP_REDEFINE,
         pt::text_payload(std::string(40, 'a') + " " + std::string(40, 'b')), false},
        {"two blanks", BM_CP_REDEFINE, pt::text_payload("#010020030  #040050060"), false},
        {"without NUL", BM_CP_REDEFINE, std::string("#010020030 #040050060"), false},
        {"a sound pair", BM_CP_REDEFINE, pt::text_payload("#010020030 #040050060"), true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        TKsend(chooser, core->kit, c.id, (char *)c.payload.data(), (int)c.payload.size());
        settle();
        EXPECT_EQ(ce.of(BM_CP_REDEFINE).size(), c.forwarded ? 1u : 0u);
        EXPECT_STREQ(user, c.forwarded ? "#040050060" : "#010020030");
    }
    // 14 with a colour text whose NUL lies past 254 bytes
    press_target(0);
    std::string was = set_color;
    std::string longer = pt::text_payload("#" + std::string(290, '1'));
    TKsend(chooser, core->kit, BM_COLOR, (char *)longer.data(), (int)longer.size());
    settle();
    EXPECT_EQ(std::string(set_color), was);
    std::string fine = pt::text_payload("#001002003");
    TKsend(chooser, core->kit, BM_COLOR, (char *)fine.data(), (int)fine.size());
    settle();
    EXPECT_STREQ(set_color, "!#001002003");
    // 1234 from another window than the chooser
    Window before = color_wid;
    std::string wid = pt::int_payload((int)ce.win());
    clear();
    TKsend(ce.core, core->kit, BM_CP_OPEN, (char *)wid.data(), 4);
    settle();
    EXPECT_EQ(color_wid, before);
    EXPECT_TRUE(ce.of(BM_CP_OPEN).empty()) << "no answer to a stranger";
}

}  // namespace
