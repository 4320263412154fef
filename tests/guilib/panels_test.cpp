// Panel helpers on a real X server: placement, the screen margins, radio
// groups of static buttons, the input masks and the hide-on-close mask
// under XTest input, show and hide, the covering paint, the colour-string
// registry reaching drawn objects, bitmap reading, the pointer query and
// the signal handlers.
#include "guitest.h"

#include <cerrno>
#include <csignal>

using gt::str;

namespace {

// The expected coordinates are worked out for a 1280 by 1024 screen, so the width is asserted
// before anything is placed.
TEST(Placement, CentredAndOverAPanel)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    ASSERT_EQ(s.root->rw, 1280);
    Ktpanel near_d = gt::panel(KWORK, 1100, 900, 300, 200);
    Ktpanel mid_d = gt::panel(KWORK, 100, 100, 400, 300);
    Ktpanel off_d = gt::panel(KWORK, -300, -200, 100, 100);
    Ktcore *near_edge = TKuopen(s.root, 0, &near_d);
    Ktcore *mid = TKuopen(s.root, 0, &mid_d);
    Ktcore *off = TKuopen(s.root, 0, &off_d);
    ASSERT_TRUE(near_edge && mid && off);

    // Centring takes the border off on both sides: (1280 - 200 - 2 * 2) / 2 = 538 across and (1024
    // - 100 - 2 * 2) / 2 = 460 down. Mode 1 centres on the given panel instead, so over mid x is
    // 100 + (400 - 200) / 2 = 200. Over near_edge the middle would be near 1150, 950, too far out,
    // so the result is held at 1280 - 200 - 2 * 1 = 1078 and 1024 - 100 - 2 * 1 = 922. Results
    // below zero become 0.
    struct {
        const char *what;
        Ktroot *root;
        Ktcore *core;
        int mode, w, h, bw;
        int x, y;       // expected; -1 -1: unchanged from 7, 9
    } cases[] = {
        {"centred", s.root, nullptr, 0, 200, 100, 2, 538, 460},
        {"larger than the screen", s.root, nullptr, 0, 1400, 1100, 0, 0, 0},
        {"over a panel", s.root, mid, 1, 200, 100, 0, 200, 200},
        {"over a panel near the right edge", s.root, near_edge, 1, 200, 100, 1, 1078, 922},
        {"over a panel partly off the screen", s.root, off, 1, 50, 50, 0, 0, 0},
        {"mode 1 without a panel", s.root, nullptr, 1, 200, 100, 0, 7, 9},
        {"unknown mode", s.root, mid, 2, 200, 100, 0, 7, 9},
        {"no display", nullptr, mid, 0, 200, 100, 0, 7, 9},
    };
    for (auto &c : cases) {
        Ktpanel p = gt::panel(KWORK, 7, 9, c.w, c.h);
        p.bw = c.bw;
        pr_window_position(c.root, c.core, &p, c.mode);
        EXPECT_EQ(p.wx, c.x) << c.what;
        EXPECT_EQ(p.wy, c.y) << c.what;
    }
    Ktpanel p = gt::panel(KWORK, 7, 9, 100, 50);
    // The short form gives the same centring without a core or a mode: (1280 - 100) / 2 = 590 and
    // (1024 - 50) / 2 = 487.
    pr_window_center(s.root, &p);
    EXPECT_EQ(p.wx, 590);
    EXPECT_EQ(p.wy, 487);
}

TEST(Placement, ScreenMargins)
{
    // The margins count when the switch is exactly "on", or when it is unset and the GNOME
    // variable is present; "off" and "ON" both give zeros even with that variable set. Once they
    // count, an unset top is 28, an unset bottom 33 and an unset side 0. A given text is read as a
    // number, so "x" gives 0 and "-2" stays negative.
    struct {
        const char *sw, *gnome, *top, *left, *right, *bottom;
        int t, l, r, b;
    } cases[] = {
        {"off", "123", nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0},
        {"on", nullptr, "40", nullptr, nullptr, nullptr, 40, 0, 0, 33},
        {nullptr, "123", nullptr, nullptr, nullptr, nullptr, 28, 0, 0, 33},
        {nullptr, nullptr, "40", "5", "5", "5", 0, 0, 0, 0},
        {"on", nullptr, "x", "3", "-2", "0", 0, 3, -2, 0},
        {"ON", "123", "40", nullptr, nullptr, nullptr, 0, 0, 0, 0},
    };
    for (auto &c : cases) {
        kt::EnvVar a("BREVIX_ROOT_MARGIN", c.sw), g("GNOME_KEYRING_PID", c.gnome),
            t("BREVIX_ROOT_MARGIN_TOP", c.top), l("BREVIX_ROOT_MARGIN_LEFT", c.left),
            r("BREVIX_ROOT_MARGIN_RIGHT", c.right), b("BREVIX_ROOT_MARGIN_BOTTOM", c.bottom);
        // The rows share one process, so the call has to read the environment anew each time and
        // overwrite all four globals, zeros included, or margins from the row before would show
        // through.
        pr_get_root_margine();
        EXPECT_EQ((std::vector<int>{RootMarginTop, RootMarginLeft, RootMarginRight, RootMarginBottom}),
                  (std::vector<int>{c.t, c.l, c.r, c.b}))
            << (c.sw ? c.sw : "-") << " " << (c.gnome ? "gnome" : "-");
    }
}

TEST(Placement, DisplaySizeFromItsOwnConnection)
{
    kt::EnvVar d("DISPLAY", kt::display24());
    int w = -1, h = -1;
    pr_display_getinf(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    // A null width pointer must be tolerated.
    pr_display_getinf(nullptr, &h);
    kt::EnvVar none("DISPLAY", ":9999");
    // With a display that cannot be opened both outputs are left alone, which a caller can detect
    // only by presetting them, as done here with -1.
    w = h = -1;
    pr_display_getinf(&w, &h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

// IsViewable needs the window and all its ancestors mapped, so this is stricter than asking
// whether the window itself is mapped.
bool viewable(Display *d, Window w)
{
    return kt::attributes(d, w).map_state == IsViewable;
}

// ------------------------------------------------------------ buttons

int presses = 0;
// A click reaches the callback as a press and a release; counting the press alone makes one click
// add exactly one.
int count_press(Ktcore *, Ktbutn *, int type, int, int, int)
{
    if (type == ButtonPress)
        presses++;
    return 0;
}

// Builds a 40 by 30 static button at y 30, zeroed first so that members not named here are 0. It
// shows pc1 (red) when released and pc2 (blue) when pressed, which lets a test read its state from
// a pixel. Its two callbacks are the same counter.
Ktbutn button(int x, int flg, XID bid)
{
    Ktbutn b;
    memset(&b, 0, sizeof b);
    b.hed.type = KOBUTN;
    b.hed.flag = 1;
    b.mode = 1;
    b.x = x;
    b.y = 30;
    b.w = 40;
    b.h = 30;
    b.wh = 2;
    b.sym = str("");
    b.pc1 = str("#255000000");
    b.pc2 = str("#000000255");
    b.hc1 = b.hc2 = str("#128128128");
    b.sc1 = b.sc2 = str("#000000000");
    b.bid = bid;
    b.subon = b.suboff = count_press;
    b.flg = flg;
    return b;
}

TEST(Buttons, RadioGroupAndIdChange)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktbutn a = button(10, 1, 1), b = button(60, 1, 2), c = button(110, -1, 1), d = button(160, 0, 3);
    Ktrect r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORECT;
    r.hed.flag = 1;
    r.w = r.h = 5;
    r.c1 = str("#000000000");
    // The list ends at a null pointer and may hold other object types, so code walking it must
    // check hed.type before treating an entry as a button. The rectangle is there to prove that.
    Ktbutn *group[] = {&a, (Ktbutn *)&r, &b, &c, &d, nullptr};
    Ktpanel pd = gt::panel(KWORK, 50, 50, 220, 80);
    Ktcore *core = s.open(&pd);
    ASSERT_NE(core, nullptr);
    // Only a and b are put on the panel. The states of c and d must change all the same, as they
    // are members of the list.
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    XSync(s.root->dis, False);
    // The point 30, 45 is the middle of a: 10 + 40 / 2 across and 30 + 30 / 2 down.
    EXPECT_EQ(s.pixel(core, 30, 45), s.colour(core, "#000000255")) << "a drawn pressed";

    EXPECT_EQ(pr_other_button_off(core, group, &b), 0);
    EXPECT_EQ(a.flg, 0);
    EXPECT_EQ(b.flg, 1) << "the chosen one stays";
    EXPECT_EQ(c.flg, 0) << "every other state goes to 0";
    EXPECT_EQ(d.flg, 0);
    EXPECT_EQ(r.hed.type, KORECT);
    XSync(s.root->dis, False);
    EXPECT_EQ(s.pixel(core, 30, 45), s.colour(core, "#255000000")) << "a redrawn released";
    EXPECT_EQ(pr_other_button_off(core, nullptr, &b), 0);

    // The change by id sets the state of every button whose bid is 1, here a and c, and clears
    // nobody else: b keeps the 1 it had and d its 0. No core is needed for the states to change.
    EXPECT_EQ(pr_id_button_chg(nullptr, group, 1, 1), 0);
    EXPECT_EQ(a.flg, 1);
    EXPECT_EQ(c.flg, 1);
    EXPECT_EQ(b.flg, 1);
    EXPECT_EQ(d.flg, 0);
    EXPECT_EQ(pr_nop(), 0);
}

TEST(Masks, SwallowThePointerButLeaveTheCloseBox)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktbutn b = button(20, 0, 1);
    b.mode = 0;
    Ktpanel pd = gt::panel(KWORK, 300, 300, 200, 120);
    Ktcore *core = s.open(&pd);
    ASSERT_NE(core, nullptr);
    TKentry(core, 0, &b);
    presses = 0;
    s.click(core, 40, 45);
    EXPECT_EQ(presses, 1) << "the button without the mask";

    // The mask is a single library object shared by all panels, so each set is paired with a reset
    // before another panel uses it. Its y tells where the covered area starts.
    pr_window_mask_set(core);
    EXPECT_EQ(tb_window_point_mask.y, -10) << "an untitled panel";
    s.click(core, 40, 45);
    EXPECT_EQ(presses, 1) << "the mask takes the press";
    pr_window_mask_reset(core);
    s.click(core, 40, 45);
    EXPECT_EQ(presses, 2);

    // The error mask is a separate object from the window mask but blocks the button in the same
    // way.
    pr_error_mask_set(core);
    EXPECT_EQ(tb_error_point_mask.y, -10);
    s.click(core, 40, 45);
    EXPECT_EQ(presses, 2);
    pr_error_mask_reset(core);
    s.click(core, 40, 45);
    EXPECT_EQ(presses, 3);

    // a titled panel with a close box keeps its title bar usable
    Ktpanel td = gt::panel(KPROC, 600, 300, 200, 120);
    td.fle = 1;
    td.flt = 1;
    td.title = str("t");
    Ktcore *titled = s.open(&td);
    ASSERT_NE(titled, nullptr);
    pr_window_mask_set(titled);
    EXPECT_EQ(tb_window_point_mask.y, 20);
    EXPECT_EQ(tb_window_move_mask[1].y, 20);
    pr_window_mask_reset(titled);
    pr_error_mask_set(titled);
    EXPECT_EQ(tb_error_point_mask.y, 0) << "the error mask covers the title bar";
    pr_error_mask_reset(titled);

    pr_window_mask_set(titled);
    // The close box is an object of the panel itself, so its coordinates can be passed to click as
    // they are.
    Ktbutn *close = (Ktbutn *)titled->titl.clos;
    ASSERT_NE(close, nullptr);
    // The window id is kept because the core alone cannot tell a closed panel from a core that now
    // has a different window.
    Window win = titled->kit;
    s.click(titled, close->x + close->w / 2, close->y + close->h / 2);
    // The order inside the condition matters: the core's window is read only after the toolkit has
    // confirmed that it still knows the core.
    EXPECT_TRUE(s.until([&] { return !(TKchkcore(s.root, titled) && titled->kit == win); }))
        << "closed through its close box";
}

struct Seen {
    int id;
    std::string bytes;
};
std::vector<Seen> seen;
// Negative ids are skipped. The payload length is taken from the event being dispatched, so this
// works only while the toolkit's own event record is current, as it is under pump. The length also
// keeps zero bytes, which a plain C string would lose.
int note(Ktcore *, int id, Window, char *info)
{
    if (id >= 0)
        seen.push_back({id, info ? std::string(info, (size_t)TKevdata()->xclient.data.l[2]) : "-"});
    return 0;
}

TEST(Masks, HideOnCloseSendsItselfMessage99)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel td = gt::panel(KPROC, 600, 300, 200, 120);
    td.fle = 1;
    td.flt = 1;
    td.title = str("t");
    Ktcore *core = s.open(&td);
    ASSERT_NE(core, nullptr);
    TKnotify(core, KMESG, (KTfunc)note);
    // The list is global and outlives a test, so it is emptied before the click whose messages are
    // counted.
    seen.clear();
    pr_end_mask(core);
    Ktbutn *close = (Ktbutn *)core->titl.clos;
    ASSERT_NE(close, nullptr);
    int cx = close->x + close->w / 2, cy = close->y + close->h / 2;
    s.click(core, cx, cy);
    ASSERT_TRUE(s.until([&] { return !seen.empty(); }));
    // The close click has become a message and nothing more: note merely records it, and the panel
    // stays on the screen.
    EXPECT_TRUE(TKchkcore(s.root, core) && viewable(s.root->dis, core->kit)) << "still open";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, 99);
    // The payload is one zero byte, not an empty one.
    EXPECT_EQ(seen[0].bytes, std::string(1, '\0'));
    EXPECT_EQ(pr_end_button(core), -1);

    pr_end_mask_reset(core);
    // The same click is repeated at the same place, so the mask is the one thing that differs
    // between staying open and closing.
    Window win = core->kit;
    s.click(core, cx, cy);
    EXPECT_TRUE(s.until([&] { return !(TKchkcore(s.root, core) && core->kit == win); }))
        << "closes again without the mask";
}

// ------------------------------------------------------------ show, hide, paint

TEST(ShowHide, MoveByModeByte)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel pd = gt::panel(KWORK, 100, 120, 150, 100);
    Ktcore *core = s.open(&pd);
    ASSERT_NE(core, nullptr);
    // Hiding depends on where the panel stands: at x 100 it is right of 50, so the first call
    // neither hides it nor stores a position. With off_x at 500 it is left of the limit; it is
    // hidden and its position, 100, 120, is stored in on_x and on_y. The mode is read through a
    // pointer: 0 hides, 1 shows.
    int on_x = -1, on_y = -1, off_x = 50, off_y = 0;
    char hide = 0, show = 1;
    pr_window_move(core, &on_x, &on_y, &off_x, &off_y, &hide);
    EXPECT_EQ(on_x, -1) << "right of off_x: left alone";
    EXPECT_TRUE(viewable(s.root->dis, core->kit));

    off_x = 500;
    pr_window_move(core, &on_x, &on_y, &off_x, &off_y, &hide);
    EXPECT_EQ(on_x, 100);
    EXPECT_EQ(on_y, 120);
    // A window merely moved off the screen would still be viewable, so this proves it was
    // unmapped. The server's state is polled, with events dispatched in between.
    EXPECT_TRUE(kt::wait_for([&] { gt::pump(s.root); return !viewable(s.root->dis, core->kit); }));

    pr_window_move(core, &on_x, &on_y, &off_x, &off_y, &show);
    EXPECT_TRUE(kt::wait_for([&] { gt::pump(s.root); return viewable(s.root->dis, core->kit); }));
    // All null arguments must be accepted.
    pr_window_move(core, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(ShowHide, PaintCoversThePanel)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel pd = gt::panel(KWORK, 100, 100, 120, 80);
    Ktcore *core = s.open(&pd);
    ASSERT_NE(core, nullptr);
    pr_window_paint(core, str("#000255000"));
    // Drawing requests are buffered, so XSync makes the server finish them before a pixel is read
    // back.
    XSync(s.root->dis, False);
    EXPECT_EQ(s.pixel(core, 2, 2), s.colour(core, "#000255000"));
    // Near the far corner of the 120 by 80 panel, to show that the paint reaches the whole area.
    EXPECT_EQ(s.pixel(core, 118, 78), s.colour(core, "#000255000"));
    pr_window_paint_clear(core);
    XSync(s.root->dis, False);
    // Clearing brings back the panel's own background, the default colour of gt::panel.
    EXPECT_EQ(s.pixel(core, 60, 40), s.colour(core, "#255255255"));

    Ktpanel td = gt::panel(KPROC, 400, 100, 120, 80);
    td.flt = 1;
    td.title = str("t");
    Ktcore *titled = s.open(&td);
    ASSERT_NE(titled, nullptr);
    pr_window_paint(titled, str("#000255000"));
    XSync(s.root->dis, False);
    EXPECT_EQ(tb_window_paint.y, 20);
    EXPECT_EQ(s.pixel(titled, 60, 30), s.colour(titled, "#000255000"));
    EXPECT_NE(s.pixel(titled, 60, 5), s.colour(titled, "#000255000")) << "the title bar stays";
    pr_window_paint_clear(titled);
}

// ------------------------------------------------------------ colours

COLOR_REC *record_of(char *str)
{
    // Records are matched by pointer, not by text, so this finds a string only if the registry
    // handed it out. An equal text held elsewhere gives null.
    for (ST_Q_RECORD *r = tb_color_head.top; r; r = r->next)
        if (((COLOR_REC *)r->dat)->str == str)
            return (COLOR_REC *)r->dat;
    return nullptr;
}

TEST(Colours, SharedStringsAndChanges)
{
    char *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(pr_color_alloc(&a, str("#012034056")), 0);
    ASSERT_EQ(pr_color_alloc(&b, str("#012034056")), 0);
    ASSERT_EQ(pr_color_alloc(&c, str("#099099099")), 0);
    EXPECT_EQ(a, b) << "one copy per text";
    EXPECT_NE(a, c);
    EXPECT_STREQ(a, "#012034056");
    ASSERT_NE(record_of(a), nullptr);
    EXPECT_EQ(record_of(a)->cnt, 2);
    // A caller that passes no place for the pointer still takes a reference, so the count goes
    // from 2 to 3.
    EXPECT_EQ(pr_color_alloc(nullptr, str("#012034056")), 0);
    EXPECT_EQ(record_of(a)->cnt, 3);

    // a text equal to a registered one is not that record's pointer
    char same[] = "#012034056";
    EXPECT_EQ(pr_color_free(same), 0);
    EXPECT_EQ(record_of(a)->cnt, 3);
    pr_color_free(a);
    EXPECT_EQ(record_of(a)->cnt, 2);

    // The message is the old text, one or more spaces, then the new text. The record is rewritten
    // in place, so a and b, which point into it, show the new colour without being assigned again.
    EXPECT_EQ(pr_color_chg(nullptr, str("#012034056   #056034012")), 0);
    EXPECT_STREQ(a, "#056034012");
    EXPECT_EQ(a, b);
    char *again = nullptr;
    pr_color_alloc(&again, str("#056034012"));
    EXPECT_EQ(again, a) << "the new text is found in the changed record";

    // a change of a text nobody has made yet registers it
    EXPECT_EQ(pr_color_chg(nullptr, str("#001001001 #002002002")), 0);
    char *n = nullptr;
    pr_color_alloc(&n, str("#002002002"));
    ASSERT_NE(record_of(n), nullptr);

    struct {
        // Refused are a lone colour, an empty text, blanks only, and a first word of 35
        // characters.
        const char *msg;
    } bad[] = {{"#001001001"}, {""}, {"   "}, {"#0123456789012345678901234567890123 #000000000"}};
    for (auto &x : bad)
        EXPECT_EQ(pr_color_chg(nullptr, str(x.msg)), 999) << x.msg;
    EXPECT_EQ(pr_color_chg(nullptr, nullptr), 999);

    pr_color_name_entry(str("#099099099"), str("grey39"));
    EXPECT_STREQ(record_of(c)->name, "grey39");
    pr_color_name_entry(str("#099099099"), str("other"));
    EXPECT_STREQ(record_of(c)->name, "grey39") << "only a record without a name";

    // Colour values are clamped to 0 to 255.
    EXPECT_EQ(pr_color_hosei(-3), 0);
    EXPECT_EQ(pr_color_hosei(300), 255);
    EXPECT_EQ(pr_color_hosei(17), 17);
    // An array and not a literal, because strLower changes the text in place. Characters other
    // than letters stay as they are.
    char mixed[] = "AbC#9z";
    EXPECT_EQ(strLower(mixed), 0);
    EXPECT_STREQ(mixed, "abc#9z");
    EXPECT_EQ(strLower(nullptr), 0);
}

TEST(Colours, AChangeReachesEveryObjectOnThePanel)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel pd = gt::panel(KWORK, 100, 100, 120, 80);
    Ktcore *core = s.open(&pd);
    ASSERT_NE(core, nullptr);
    Ktrect r[2];
    memset(r, 0, sizeof r);
    for (int i = 0; i < 2; i++) {
        r[i].hed.type = KORECT;
        r[i].hed.flag = 1;
        r[i].x = 10 + 50 * i;
        r[i].y = 10;
        r[i].w = r[i].h = 30;
        // Both rectangles receive the registry's shared pointer, so one change of the record
        // alters the colour of both; passing the core to the change also gets them redrawn.
        ASSERT_EQ(pr_color_alloc(&r[i].c1, str("#200010010")), 0);
        TKentry(core, 0, &r[i]);
    }
    XSync(s.root->dis, False);
    EXPECT_EQ(s.pixel(core, 20, 20), s.colour(core, "#200010010"));
    EXPECT_EQ(pr_color_chg(core, str("#200010010 #010010200")), 0);
    XSync(s.root->dis, False);
    EXPECT_EQ(s.pixel(core, 20, 20), s.colour(core, "#010010200"));
    EXPECT_EQ(s.pixel(core, 70, 20), s.colour(core, "#010010200"));
    TKdelete(core, 2, nullptr);
}

// ------------------------------------------------------------ bitmaps

TEST(Bitmaps, PackedInFileBitOrder)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel pd = gt::panel(KWORK, 10, 10, 40, 40);
    Ktcore *core = s.open(&pd);
    ASSERT_NE(core, nullptr);
    kt::TempDir dir;
    std::string file = dir.file("b.xbm");
    // Rows are padded to whole bytes: 10 pixels need 2 bytes, so 3 rows make the 6 bytes compared
    // below. The lowest bit of a byte is the leftmost pixel.
    kt::write_file(file, "#define b_width 10\n#define b_height 3\n"
                         "static char b_bits[] = {\n   0x01, 0x02, 0xff, 0x03, 0x80, 0x00};\n");
    char *data = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(pr_get_bitmap(core, &file[0], &data, &w, &h), 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 6), std::string("\x01\x02\xff\x03\x80\x00", 6));
    pr_free(data, nullptr);

    // an image whose server order is most significant bit first
    XImage *img = XCreateImage(s.root->dis, DefaultVisual(s.root->dis, 0), 1, XYBitmap, 0, nullptr,
                               9, 2, 8, 0);
    ASSERT_NE(img, nullptr);
    img->bitmap_bit_order = MSBFirst;
    // The pixel memory belongs to this vector, not to the image.
    std::vector<char> bits((size_t)img->bytes_per_line * 2, 0);
    img->data = bits.data();
    // Each byte has its bits reversed: 0x80 becomes 0x01, 0x40 becomes 0x02, and 0x01 at the start
    // of the second row becomes 0x80. The second bit lies past the 9 pixel width and is carried
    // over too.
    bits[0] = (char)0x80;
    bits[1] = (char)0x40;
    bits[(size_t)img->bytes_per_line] = 0x01;
    // Filled with a value that is not expected anywhere, so a byte left unwritten would show, even
    // where 0 is expected.
    char packed[4] = {9, 9, 9, 9};
    pr_bitmap_data(img, packed);
    EXPECT_EQ(std::string(packed, 4), std::string("\x01\x02\x80\x00", 4));
    // XDestroyImage frees the data it finds in the image, so the vector's memory must be detached
    // first.
    img->data = nullptr;
    XDestroyImage(img);

    // without the file: the default image's file, whose size is not given
    std::string missing = dir.file("none.xbm");
    data = nullptr;
    w = h = -7;
    EXPECT_EQ(pr_get_bitmap(core, &missing[0], &data, &w, &h), -1);
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(mkdir(dir.file("bitmap").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("run").c_str(), 0700), 0);
    kt::write_file(dir.file("bitmap/moheji"), "#define m_width 8\n#define m_height 1\n"
                                              "static char m_bits[] = {\n   0x5a};\n");
    // The default image is found relative to the current directory, in a bitmap directory beside
    // it, hence the move into run. Being declared after dir, this object goes back to the old
    // directory before dir is destroyed.
    gt::InDir in(dir.file("run"));
    // The result is still -1 although data was filled in, and the size stays at the preset -7. A
    // caller must therefore look at data, not just the result, to know whether there is something
    // to free.
    EXPECT_EQ(pr_get_bitmap(core, &missing[0], &data, &w, &h), -1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 0x5a);
    EXPECT_EQ(w, -7);
    pr_free(data, nullptr);
}

// ------------------------------------------------------------ pointer, beep, signals

TEST(Pointer, RootPositionAndBeep)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    kt::move_to(s.root->dis, 123, 456);
    int x = -1, y = -1;
    EXPECT_TRUE(pr_mouse_root_point(s.root, &x, &y));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 456);
    // The beep is the bell character written to standard error, so descriptor 2 is captured.
    EXPECT_EQ(gt::capture(2, [] { pr_beep(); }), "\a");
}

TEST(Signals, ChildrenAreReapedAndRecorded)
{
    // Children recorded earlier in this process would mix with the three below, so the record is
    // drained first; 0 means it is empty.
    while (pr_child_reaped() != 0) {
    }
    // Installed before the first fork, so that no child can end unnoticed.
    signal(SIGCHLD, sigchild);
    std::set<int> pids;
    for (int i = 0; i < 3; i++) {
        pid_t p = fork();
        if (p == 0)
            _exit(i);
        pids.insert(p);
    }
    std::set<int> got;
    // Exits close together may arrive as a single SIGCHLD, so the handler has to reap all that
    // have ended, not one per signal. The pids are collected over several polls because they need
    // not come together.
    EXPECT_TRUE(kt::wait_for([&] {
        for (int p; (p = pr_child_reaped()) != 0;)
            got.insert(p);
        return got.size() >= 3;
    }));
    signal(SIGCHLD, SIG_DFL);
    EXPECT_EQ(got, pids);
    for (int p : pids) {
        errno = 0;
        // ECHILD shows that the handler already waited for this child; a result of 0 or the pid
        // would mean it was still there to be waited for.
        EXPECT_EQ(waitpid(p, nullptr, WNOHANG), -1) << "already reaped";
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_EQ(pr_child_reaped(), 0);
}

TEST(Signals, AlarmTickReArmsItself)
{
    // The handler is called directly, so the test does not wait for a real tick.
    sigalrm(SIGALRM);
    // alarm(0) returns the seconds that were left, which shows the handler set a new alarm, and
    // cancels it so that it cannot go off in a later test.
    unsigned left = alarm(0);
    EXPECT_GE(left, 1u);
    EXPECT_LE(left, 10u);
    struct sigaction sa;
    // A null new action only queries, so this sees the handler that the call itself installed.
    sigaction(SIGALRM, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, sigalrm);
    signal(SIGALRM, SIG_DFL);
}

}  // namespace
