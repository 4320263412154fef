// designmain's default-settings panel driven in process on the private X
// server with XTest: the grid inputs and their checks, the dot sample's
// pixels, "確定" and the cursor pair, the default-object buttons with
// propedit and canvasedit, and the file dialog that asks designfile to
// load or save the defaults file, HOME unset included.
#include "dmtest.h"

#include <X11/keysym.h>

using dt::Child;
using dt::int_payload;

namespace {

// "入力データの形式が違います。", "指定されたファイルが見つかりません。"
const char kBadForm[] = "\xc6\xfe\xce\xcf\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xce\xb7\xc1\xbc\xb0\xa4\xac"
                        "\xb0\xe3\xa4\xa4\xa4\xde\xa4\xb9\xa1\xa3";
// Shown when the directory and the file name together do not fit the path buffer; the last test
// reaches it with a long HOME.
const char kTooLong[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc4\xb9\xa4\xb9\xa4\xae"
                        "\xa4\xde\xa4\xb9\xa1\xa3";
const char kNotFound[] = "\xbb\xd8\xc4\xea\xa4\xb5\xa4\xec\xa4\xbf\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb"
                         "\xa4\xac\xb8\xab\xa4\xc4\xa4\xab\xa4\xea\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";

// Unpacks a request so that a test can look at its fields. The record is zeroed first, and the
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
ST_EDIT edit_of(const dt::Msg &m)
{
    ST_EDIT e;
    memset(&e, 0, sizeof e);
    EXPECT_EQ(pr_edit_unpack((char *)m.data.data(), (int)m.data.size(), &e), 0);
    return e;
}

// Builds the bytes of a grid settings message. It starts from a copy of tb_conf_def, so fields
// that are not passed in keep their defaults.
std::string config_payload(int w, int h, int info, const char *colour)
{
    ST_CONFIG c = tb_conf_def;
    c.w = w;
    c.h = h;
    c.info = info;
    strcpy(c.color, colour);
    // The copied record still has the pointer of tb_conf_def; it must point at this record's own
    // colour before packing.
    c.c = c.color;
    char b[BM_CONFIG_SIZE];
    pr_config_pack(&c, b);
    // The length is given explicitly because the packed bytes may contain zeros, at which a plain
    // C string would end.
    return std::string(b, sizeof b);
}

// Fixture that plays designfile, propedit and canvasedit as three registered children and opens
// the default-settings panel. Tests press buttons or type, then look at what each child received
// in got.
class Defaults : public dt::Hub {
public:
    void SetUp() override
    {
        dt::Hub::SetUp();
        reg(df, BM_SLOT_DF);
        reg(pe, BM_SLOT_PE);
        reg(ce, BM_SLOT_CE);
        // The main window appears only after the list has been asked for, and its button can be
        // pressed only once the window is viewable.
        send(df, BM_LOAD_LIST);
        ASSERT_TRUE(until([] { return kt::wait_viewable(root->dis, core1->kit, 100); }));
        press(&tb_default_button);
        ASSERT_NE(core_def3, nullptr) << "the panel opened";
        // Messages from opening the panel are dropped, so each test counts only those it causes
        // itself.
        clear();
    }
    void TearDown() override
    {
        // An error panel left open by a failed test is closed before the base class takes the
        // windows down.
        pr_error_button(nullptr, nullptr, 5);
        dt::Hub::TearDown();
    }
    // The content scrolled to p (the scroll bar's callback).
    void scroll(int p)
    {
        // p is a percentage of the 1946 pixels that the content can move. The 50 rounds to the
        // nearest pixel: 70 gives (136220 + 50) / 100, so the content sits at y = -1362.
        pr_def_sbar(core_def1, p, &tb_def_sbar);
        settle();
        ASSERT_TRUE(until([&] {
            return kt::attributes(root->dis, core_def3->kit).y == -((p * 1946 + 50) / 100);
        }));
    }
    // Type a text into an input: a click at its end, the old text
    // deleted, the keys, Return.
    void type_into(Ktcore *c, Ktinput *in, const std::string &text)
    {
        ASSERT_TRUE(until([&] { return kt::wait_viewable(root->dis, c->kit, 50); }));
        // the text area: columns of the font's cells from x, y
        int fw = c->fnt[in->font].w, fh = c->fnt[in->font].h;
        int rx = 0, ry = 0;
        kt::root_position(root->dis, c->kit, &rx, &ry);
        // The click lands two pixels inside the right edge of the last column and half a cell
        // down, so it hits the text area whatever the font.
        kt::click(root->dis, rx + in->x + in->len * fw - 2, ry + in->y + fh / 2);
        settle();
        ASSERT_EQ(in->flg, 1) << "the input takes the keys";
        // Each round deletes on both sides of the cursor, so the old text goes wherever the click
        // put the cursor. The count is taken once, before the text shrinks: "20" gives three
        // rounds.
        for (size_t i = strlen(in->buff) + 1; i > 0; i--) {
            kt::tap(root->dis, XK_BackSpace);
            kt::tap(root->dis, XK_Delete);
        }
        settle();
        for (char ch : text) {
            // For letters and digits the X keysym equals the character code, so the cast is enough
            // for them.
            KeySym k = ch == '.' ? XK_period : ch == '/' ? XK_slash : ch == '_' ? XK_underscore
                                                                               : (KeySym)ch;
            // A capital is typed as Shift with the small letter's key: 'B' becomes Shift and XK_a
            // + 1. Shift is released at once, or it would change the keys that follow.
            if (ch >= 'A' && ch <= 'Z') {
                kt::key(root->dis, XK_Shift_L, true);
                kt::tap(root->dis, XK_a + (ch - 'A'));
                kt::key(root->dis, XK_Shift_L, false);
            } else if (ch == '_') {
                kt::key(root->dis, XK_Shift_L, true);
                kt::tap(root->dis, XK_minus);
                kt::key(root->dis, XK_Shift_L, false);
            } else {
                kt::tap(root->dis, k);
            }
        }
        // Return makes the input check its text; callers look at buff and core_err only after
        // this.
        kt::tap(root->dis, XK_Return);
        settle();
    }
    unsigned long pixel_at(int x, int y)
    {
        // XSync waits until the server has carried out the drawing, since an earlier read could
        // see the old picture. The mask keeps the 24 colour bits.
        XSync(root->dis, False);
        return kt::pixel(root->dis, core_def3->kit, x, y) & 0xffffff;
    }
};

// ------------------------------------------------------------ grid

TEST_F(Defaults, GridInputsClampAndRefuseAndTheDotSampleFollows)
{
    // The inputs are operated with real pointer events, so the grid part of the panel must be
    // scrolled into view first.
    scroll(70);
    // Numbers outside 1 to 100 are pulled to the nearer limit and accepted. Text that is no
    // number, or none at all, is refused and stays as typed.
    const struct {
        Ktinput *in;
        const char *typed;
        const char *shown;
        bool refused;
    } cases[] = {
        {&tb_def_in_haba, "0", "1", false},
        {&tb_def_in_haba, "250", "100", false},
        {&tb_def_in_haba, "a", "a", true},
        {&tb_def_in_takasa, "", "", true},
        {&tb_def_in_takasa, "37", "37", false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.in == &tb_def_in_haba ? " width" : " height"));
        type_into(core_def3, c.in, c.typed);
        EXPECT_STREQ(c.in->buff, c.shown);
        EXPECT_EQ(core_err != nullptr, c.refused);
        if (c.refused) {
            EXPECT_EQ(c.in->flg, 1) << "the input stays active";
            if (c.typed[0]) {
                EXPECT_STREQ(tb_error_mesg.text, kBadForm);
            }
            // The error panel is closed before the next row, otherwise core_err would still be set
            // there.
            pr_error_button(nullptr, nullptr, 5);
            settle();
        }
    }
    // The last row left the height at 37. The 125-pixel sample then takes 125 / 37 + 1 = 4 lines,
    // and the scroll bar stands at 36 because its positions start at 0 for a height of 1.
    EXPECT_EQ(tb_def_kei_takasa.delta, 37);
    EXPECT_EQ(tb_def_kei_takasa.lc, 125 / 37 + 1);
    EXPECT_EQ(tb_def_takasa_sbar.bp, 36);
    EXPECT_TRUE(ce.got.empty()) << "nothing reaches canvasedit before 確定";

    // dots: 20 and 20 give 7 x 7, 1 and 1 give 126 x 126, drawn in the
    // samples' colour on the white square
    press(core_def3, &tb_def_dot_button);
    EXPECT_EQ(tb_def_dot_button.flg, 1);
    EXPECT_EQ(tb_def_line_button.flg, 0);
    for (int s : {20, 1}) {
        SCOPED_TRACE(s);
        type_into(core_def3, &tb_def_in_haba, std::to_string(s));
        type_into(core_def3, &tb_def_in_takasa, std::to_string(s));
        // For a spacing of 20 this is 6 + 1 = 7, so 49 points; for 1 it is 126, so 15876 points,
        // the largest number the sample can need.
        int n = (125 / s + 1);
        EXPECT_EQ(tb_def_hougan.pc, n * n);
        // The sample's corner is at 70, 1456 in the content, and dots lie at multiples of the
        // spacing from there.
        EXPECT_EQ(pixel_at(70 + s, 1456 + s), 0xff00ffu) << "a dot";
        // With a spacing of 1 each pixel in the square is a dot, so there is no gap to look at.
        if (s == 20) {
            EXPECT_EQ(pixel_at(70 + 21, 1456 + 20), 0xffffffu) << "between dots";
        }
    }
    // the line kind hides the dots again; pressing it while on keeps it on
    type_into(core_def3, &tb_def_in_haba, "20");
    type_into(core_def3, &tb_def_in_takasa, "20");
    press(core_def3, &tb_def_line_button);
    press(core_def3, &tb_def_line_button);
    EXPECT_EQ(tb_def_line_button.flg, 1);
    EXPECT_EQ(tb_def_dot_button.flg, 0);
    // The dots must be gone from the window's objects and not merely painted over, or the next
    // redraw would bring them back.
    EXPECT_FALSE(TKobjchk(core_def3, &tb_def_hougan.hed));
    EXPECT_EQ(pixel_at(70 + 1, 1456 + 1), 0xffffffu) << "between the lines";
    // The point is one pixel right of the first vertical line, so its colour can come only from
    // the horizontal line at 20.
    EXPECT_EQ(pixel_at(70 + 1, 1456 + 20), 0xff00ffu) << "a line";
}

TEST_F(Defaults, ConfirmSendsTheGridAndTheCursorPairSends33)
{
    scroll(70);
    press(core_def3, &tb_def_dot_button);
    press(core_def3, &tb_def_color_button[1]);  // blue
    EXPECT_EQ(tb_def_color_button[3].flg, 0) << "magenta went off";
    // The colour buttons work as a group with one always on, so pressing the active one must leave
    // it on.
    press(core_def3, &tb_def_color_button[1]);
    EXPECT_EQ(tb_def_color_button[1].flg, 1) << "switching it off turns it on again";
    type_into(core_def3, &tb_def_in_haba, "30");
    type_into(core_def3, &tb_def_in_takasa, "45");
    // Messages caused by the typing and the colour buttons are cleared, so the check below sees
    // only what confirming sends.
    clear();
    press(core_def3, &tb_def_kakutei);
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_CONFIG}));
    ST_CONFIG c;
    ASSERT_EQ(pr_config_unpack((char *)ce.got[0].data.data(), BM_CONFIG_SIZE, &c), 0);
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(c.w, 30);
    EXPECT_EQ(c.h, 45);
    EXPECT_EQ(c.x, 0);
    EXPECT_STREQ(c.color, "#000000255");
    // Confirming also changes the program's own grid lines: the width goes to tb_section_tate and
    // the height to tb_section_yoko.
    EXPECT_EQ(tb_section_tate.delta, 30);
    EXPECT_EQ(tb_section_yoko.delta, 45);

    // "取消" brings back the records after a change that was not confirmed
    type_into(core_def3, &tb_def_in_haba, "5");
    press(core_def3, &tb_def_color_button[2]);
    // Cancelling returns to the values last confirmed, 30 and blue, and not to those the panel
    // opened with.
    press(core_def3, &tb_def_torikeshi);
    EXPECT_STREQ(tb_def_in_haba.buff, "30");
    EXPECT_EQ(tb_def_color_button[1].flg, 1);
    EXPECT_EQ(tb_def_color_button[2].flg, 0);

    // an input refused at 確定 stops it
    type_into(core_def3, &tb_def_in_takasa, "x");
    // Closing the error panel does not make the input valid; the "x" is still there when the
    // confirm button is pressed.
    pr_error_button(nullptr, nullptr, 5);
    clear();
    press(core_def3, &tb_def_kakutei);
    EXPECT_TRUE(ce.got.empty());
    // The refused confirmation may have opened the error panel again, so it is closed before the
    // test goes on.
    pr_error_button(nullptr, nullptr, 5);
    settle();

    scroll(90);
    clear();
    press(core_def3, &tb_def_cur_off);
    press(core_def3, &tb_def_cur_off);  // on already: stays on, nothing sent
    EXPECT_EQ(tb_def_cur_off.flg, 1);
    press(core_def3, &tb_def_cur_on);
    // Three presses give only two messages, since pressing the button that is already on changes
    // nothing. The payloads are 0 for off and 1 for on.
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_CURSOR_POS, BM_CURSOR_POS}));
    EXPECT_EQ(ce.got[0].data, int_payload(0));
    EXPECT_EQ(ce.got[1].data, int_payload(1));
    EXPECT_EQ(fl_cursor, 1);
    EXPECT_EQ(tb_def_cur_off.flg, 0);
}

TEST_F(Defaults, GridSettingsFromTheDefaultsFileAreClamped)
{
    // Values from a file do not pass the inputs' checks, so they are clamped on arrival: 0 becomes
    // 1 and 500 becomes 100. The line counts follow as 125 / 1 + 1 = 126 and 125 / 100 + 1 = 2.
    send(df, BM_GRID_SETTINGS, config_payload(0, 500, 0, "#255000000"));
    EXPECT_EQ(bf_config.w, 1);
    EXPECT_EQ(bf_config.h, 100);
    EXPECT_EQ(tb_section_tate.delta, 1);
    EXPECT_EQ(tb_section_yoko.delta, 100);
    EXPECT_EQ(tb_def_kei_haba.lc, 126);
    EXPECT_EQ(tb_def_kei_takasa.lc, 2);
    EXPECT_STREQ(tb_def_in_haba.buff, "1");
    EXPECT_STREQ(tb_def_in_takasa.buff, "100");
    // The info value 0 in the message switches the cursor setting off, in the variable as well as
    // on the button.
    EXPECT_EQ(fl_cursor, 0);
    EXPECT_EQ(tb_def_cur_off.flg, 1);
    EXPECT_EQ(tb_def_color_button[2].flg, 1);
    EXPECT_STREQ(bf_config.c, "#255000000");
    // negative spacings too, with the panel closed
    press(&tb_default_button);
    ASSERT_EQ(core_def1, nullptr);
    send(df, BM_GRID_SETTINGS, config_payload(-7, 100, 1, "#000000000"));
    EXPECT_EQ(bf_config.w, 1);
    // The sample's data are kept up to date without a window: 126 columns by 2 rows of dots.
    EXPECT_EQ(tb_def_hougan.pc, 126 * 2);
}

// ------------------------------------------------------------ default objects

TEST_F(Defaults, DefaultObjectButtonsGoToPropeditThenCanvasedit)
{
    Ktbutn *b = &tb_def_button[9];  // the third IDATA variant: (22, 0)
    // This pins the order of the button table, as the tests pick buttons by index.
    ASSERT_EQ((int)b->bid, 22);
    b = &tb_def_button[2];          // the scroll bar (13, 0)
    press(core_def3, b);
    ASSERT_EQ(pe.ids(), (std::vector<int>{BM_DEF_EDIT}));
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_DEF_EDIT}));
    // seq orders messages across the children, which the separate got lists cannot show.
    EXPECT_LT(pe.got[0].seq, ce.got[0].seq) << "propedit first";
    EXPECT_EQ(edit_of(pe.got[0]).type, 13);
    EXPECT_EQ(edit_of(ce.got[0]).type, 13);
    EXPECT_EQ(fl_def_flg, 1);

    // canvasedit's 52 is answered with the request
    clear();
    // The content of this message does not matter; the answer carries the request that is current,
    // here type 13.
    send(ce, BM_DEF_RECORD, std::string("x", 1));
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_DEF_RECORD}));
    EXPECT_EQ(edit_of(ce.got[0]).type, 13);

    // "読込" while one is on does nothing
    clear();
    press(core_def1, &tb_def_load_button);
    EXPECT_EQ(core_def4, nullptr);
    EXPECT_TRUE(df.got.empty());

    // a second one switches the first off
    clear();
    press(core_def3, &tb_def_button[0]);
    EXPECT_EQ(b->flg, 0);
    // Type 0 is a real request, that of the first button, so a zero type must not be read as
    // "nothing selected".
    EXPECT_EQ(edit_of(ce.got[0]).type, 0);
    EXPECT_EQ(edit.type, 0);

    // off: 53 with nothing to both; propedit's 53 ends it
    clear();
    press(core_def3, &tb_def_button[0]);
    ASSERT_EQ(pe.ids(), (std::vector<int>{BM_DEF_END}));
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_DEF_END}));
    // The end message has the size of a normal request but is all zeros.
    EXPECT_EQ(pe.got[0].data, std::string(BM_EDIT_SIZE, '\0'));
    clear();
    // Propedit's own end message is passed on to canvasedit, and afterwards fl_def_flg is 0 again.
    send(pe, BM_DEF_END);
    ASSERT_EQ(ce.ids(), (std::vector<int>{BM_DEF_END}));
    EXPECT_EQ(edit.type, 0);
    EXPECT_EQ(fl_def_flg, 0);

    // refused while propedit shows an error
    send(pe, BM_ERROR_OPEN);
    clear();
    press(core_def3, b);
    // The refused button must go off again, otherwise the panel would show an edit that neither
    // child was told about.
    EXPECT_EQ(b->flg, 0);
    EXPECT_NE(core_err, nullptr);
    EXPECT_TRUE(pe.got.empty());
    EXPECT_TRUE(ce.got.empty());
}

// ------------------------------------------------------------ the file

TEST_F(Defaults, TheDialogNamesTheFileAndAsksDesignfile)
{
    std::string home = dir_.path();
    // Both files exist beforehand, so loading can find them; their contents later show whether
    // saving touched them.
    kt::write_file(home + "/mydefs.DEF", "keep me\n");
    kt::write_file(home + "/BREVIX.DEF", "and me\n");

    press(core_def1, &tb_def_load_button);
    ASSERT_NE(core_def4, nullptr);
    EXPECT_EQ(std::string(tb_def_in_dir.buff), home + "/");
    EXPECT_EQ(tb_def_in_dir.flg, 1) << "the directory input is active";

    struct Case {
        const char *typed, *shown;
        const char *error;  // NULL: designfile gets 54 with home/shown
    };
    // A missing .DEF is added and an empty name becomes BREVIX.DEF. A file that does not exist is
    // reported by the dialog itself, without asking designfile.
    const std::vector<Case> cases = {
        {"mydefs", "mydefs.DEF", nullptr},
        {"", "BREVIX.DEF", nullptr},
        {"absent", "absent.DEF", kNotFound},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.typed);
        clear();
        type_into(core_def4, &tb_def_in_file, c.typed);
        EXPECT_STREQ(tb_def_in_file.buff, c.shown);
        if (c.error) {
            ASSERT_NE(core_err, nullptr);
            EXPECT_STREQ(tb_error_mesg.text, c.error);
            EXPECT_TRUE(df.got.empty());
            pr_error_button(nullptr, nullptr, 5);
            settle();
        } else {
            ASSERT_EQ(df.ids(), (std::vector<int>{BM_DEF_LOAD}));
            // The path travels in a fixed block of 256 bytes, so it is compared as a C string up
            // to its terminator.
            EXPECT_EQ(df.got[0].data.size(), 256u);
            EXPECT_STREQ(df.got[0].data.c_str(), (home + "/" + c.shown).c_str());
        }
    }
    // designfile could not load it: the dialog stays with the message
    send(df, BM_DEF_LOADED, int_payload(1));
    EXPECT_NE(core_err, nullptr);
    EXPECT_NE(core_def4, nullptr);
    pr_error_button(nullptr, nullptr, 5);
    settle();
    // loaded: the dialog closes and remembers the names
    type_into(core_def4, &tb_def_in_file, "mydefs.DEF");
    send(df, BM_DEF_LOADED, int_payload(0));
    EXPECT_EQ(core_def4, nullptr);
    EXPECT_STREQ(tb_def_file, "mydefs.DEF");
    // a request 54 of canvasedit after a load through the dialog: ignored
    clear();
    // A load through the dialog counts as the one load that canvasedit may ask for, so its request
    // must not replace the chosen defaults.
    send(ce, BM_DEF_LOAD);
    EXPECT_TRUE(df.got.empty());

    // saving asks designfile (56) and writes nothing itself
    press(core_def1, &tb_def_save_button);
    ASSERT_NE(core_def4, nullptr);
    clear();
    type_into(core_def4, &tb_def_in_file, "new");
    // Saving accepts a name that does not exist yet, unlike loading. The dialog stays open until
    // designfile reports that it has saved.
    ASSERT_EQ(df.ids(), (std::vector<int>{BM_DEF_SAVE}));
    EXPECT_STREQ(df.got[0].data.c_str(), (home + "/new.DEF").c_str());
    EXPECT_FALSE(dt::exists(home + "/new.DEF"));
    clear();
    type_into(core_def4, &tb_def_in_file, "BREVIX");
    ASSERT_EQ(df.ids(), (std::vector<int>{BM_DEF_SAVE}));
    EXPECT_EQ(kt::read_file(home + "/BREVIX.DEF"), "and me\n") << "not truncated";
    send(df, BM_DEF_SAVED);
    EXPECT_EQ(core_def4, nullptr);

    // a name with a slash, or a directory that is none, is refused
    press(core_def1, &tb_def_load_button);
    clear();
    type_into(core_def4, &tb_def_in_file, "a/b");
    EXPECT_NE(core_err, nullptr);
    EXPECT_TRUE(df.got.empty());
    pr_error_button(nullptr, nullptr, 5);
    settle();
    type_into(core_def4, &tb_def_in_dir, home + "/nodir");
    EXPECT_NE(core_err, nullptr);
    EXPECT_EQ(tb_def_in_dir.flg, 1);
    EXPECT_TRUE(df.got.empty());
}

TEST_F(Defaults, CanvaseditsRequestLoadsTheDefaultsFileOnce)
{
    // The first request names BREVIX.DEF in the home directory; the second is dropped, so defaults
    // changed since then are not overwritten.
    send(ce, BM_DEF_LOAD);
    ASSERT_EQ(df.ids(), (std::vector<int>{BM_DEF_LOAD}));
    EXPECT_STREQ(df.got[0].data.c_str(), dir_.file("BREVIX.DEF").c_str());
    clear();
    send(ce, BM_DEF_LOAD);
    EXPECT_TRUE(df.got.empty());
}

TEST_F(Defaults, WithoutHomeNoPathIsMade)
{
    kt::EnvVar nohome("HOME", nullptr);
    // The capture starts before the first attempt, because the message is expected only once over
    // all three.
    testing::internal::CaptureStdout();
    send(ce, BM_DEF_LOAD);
    press(core_def1, &tb_def_load_button);
    EXPECT_EQ(core_def4, nullptr) << "no dialog";
    EXPECT_NE(core_err, nullptr);
    pr_error_button(nullptr, nullptr, 5);
    settle();
    press(core_def1, &tb_def_save_button);
    EXPECT_EQ(core_def4, nullptr);
    pr_error_button(nullptr, nullptr, 5);
    settle();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(df.got.empty());
    // A second search from just behind the first hit must find nothing, which proves the message
    // appeared exactly once.
    size_t first = out.find("## HOME not found !! ##");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("## HOME not found !! ##", first + 1), std::string::npos) << "once";
    EXPECT_EQ(out.find("(null)"), std::string::npos);

    // a HOME too long for a path of 256 bytes: refused, never cut
    kt::EnvVar longhome("HOME", ("/" + std::string(250, 'h')).c_str());
    // The earlier request without HOME did not use up the single load: this one is still handled
    // and ends in an error, not in silence.
    send(ce, BM_DEF_LOAD);
    EXPECT_TRUE(df.got.empty());
    ASSERT_NE(core_err, nullptr);
    EXPECT_STREQ(tb_error_mesg.text, kTooLong);
}

}  // namespace
