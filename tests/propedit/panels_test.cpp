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

int write_window(FILE *fp, const char *label, Ktpanel w = window_fixture())
{
    return pr_window_write(fp, &w, str(label), w.type, str("init"), str(""), str(""), str(""),
                           str(""), str("bye"));
}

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

Ktsbar sbar_fixture(int mode = 19)
{
    Ktsbar s = tb_sbar_def[0];
    s.mode = mode;
    s.x = 1;
    s.y = 2;
    s.w = 20;
    s.h = 100;
    s.bl = (200 << 16) | 30;
    s.bp = 10;
    return s;
}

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

char *menu_items3[] = {str("one"), str("two"), str("three"), nullptr};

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
    choose(0, 1);                 // middle: 256 ^ 512
    choose(0, 0, true);           // left, through the display: 768 ^ 256
    type_into(7, "P2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]), path);
    ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), "P2");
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

}  // namespace
