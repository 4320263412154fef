// Editing a rectangle and an arc on the shown panel with XTest: the key
// entry with its checks and error panels, the frame width that mode 0
// has not, register with a rename, cancel, delete; and the key-entry
// checks as one table on the panels' real fields.
#include "petest.h"

namespace {

using pt::Pe;

class Edit : public Pe {
protected:
    void SetUp() override
    {
        Pe::SetUp();
        show();
    }
    // designmain shows the panel; it is on the screen.
    void show()
    {
        send(dm, BM_SHOW, std::string(1, '\1'));
        ASSERT_TRUE(until([] {
            XWindowAttributes a;
            return XGetWindowAttributes(root->dis, core->kit, &a) && a.map_state == IsViewable;
        }));
    }
    // A press and release at a design point of the panel, handled.
    void click(int ox, int oy)
    {
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(core, ox, oy, &rx, &ry);
        kt::root_position(root->dis, core->kit, &px, &py);
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
    void type(const std::string &keys)
    {
        for (char c : keys)
            kt::tap(root->dis, c == ' ' ? XK_space : c == '-' ? XK_minus : (KeySym)c);
        kt::tap(root->dis, XK_Return);
        XSync(root->dis, False);
        settle();
    }
    void select(const std::string &label)
    {
        send(ce, BM_SELECT, pt::text_payload(label));
        ASSERT_EQ(std::string(bf_label.str), label);
    }
    // The text of a row's field on the shown panel.
    std::string text(int row) { return pe_text(pe_panel(fl_edit_mode), row); }
    Ktobj *field(int row) { return pe_panel(fl_edit_mode)->built->keyin_list[row]; }
    void set(int row, const std::string &t) { snprintf(pe_text(pe_panel(fl_edit_mode), row), 128, "%s", t.c_str()); }
    Ktbutn *button(int row) { return &pe_panel(fl_edit_mode)->built->buttons[row]; }
    void press(int row)
    {
        Ktbutn *b = button(row);
        click(b->x + b->w / 2, b->y + 10);
    }
    // The pixel of the panel at a design point.
    unsigned long pixel_at(int ox, int oy)
    {
        int rx = 0, ry = 0;
        TKorgtoreal(core, ox, oy, &rx, &ry);
        XSync(root->dis, False);
        return kt::pixel(root->dis, core->kit, rx, ry);
    }
    bool error_seen(size_t before)
    {
        auto ids = dm.ids();
        std::vector<int> tail(ids.begin() + (long)std::min(before, ids.size()), ids.end());
        auto o = std::find(tail.begin(), tail.end(), BM_ERROR_OPEN);
        return o != tail.end() && std::find(o, tail.end(), BM_ERROR_CLOSE) != tail.end();
    }
};

enum { R_MODE, R_WH, R_X, R_Y, R_W, R_H, R_COLOUR, R_LABEL };
enum { A_MODE, A_TYPE, A_X, A_Y, A_W, A_H, A_COLOUR, A_AS, A_AE, A_LABEL };

TEST_F(Edit, WidthZeroOpensTheErrorPanelAndKeepsTheField)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("A")));
    select("A");
    press(R_W);
    ASSERT_EQ(pt_keyin, field(R_W)) << "the width field has the keys";
    set(R_W, "");
    size_t before = dm.got.size();
    type("0");
    EXPECT_TRUE(error_shown());
    EXPECT_TRUE(error_seen(before)) << "31 then 32 to designmain";
    EXPECT_EQ(pt_keyin, field(R_W)) << "the field keeps the keys";
    dismiss_error();
    settle();

    // " 12 " is taken as "12"
    set(R_W, " 12 ");
    EXPECT_EQ(pr_keyin_check(core, (Ktitext *)field(R_W), XK_Return), 0);
    EXPECT_EQ(text(R_W), "12");
}

TEST_F(Edit, FrameWidthIsRefusedInModeZero)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("Z", 1, 2, 3, 4, 0, 7)));
    select("Z");
    EXPECT_FALSE(field(R_WH)->id) << "no frame-width field in mode 0";
    // nor drawn: no white box beside the others, and no runtime record of
    // this panel left in the field
    EXPECT_EQ(((Ktitext *)field(R_WH))->event, nullptr);
    EXPECT_NE(pixel_at(440, 172), pixel_at(234, 92)) << "the frame-width box is not drawn";
    press(R_WH);
    EXPECT_TRUE(error_shown());
    EXPECT_EQ(button(R_WH)->flg, 0);
    EXPECT_EQ(pt_keyin, nullptr);
    dismiss_error();
    // registering in mode 0 keeps the stored frame width
    press(R_LABEL);
    clear();
    click(732 + 25, 50);
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(((ST_FIL_RECT *)stored(KORECT, "Z"))->rect.wh, 7);
}

TEST_F(Edit, RegisterRenamesCancelRestoresDeleteSends12)
{
    std::string path_a = write_rect("A", 10, 20, 30, 40);
    send(ce, BM_RECORD, pt::text_payload(path_a));
    select("A");
    EXPECT_EQ(text(R_X), "10");
    set(R_X, "55");
    set(R_W, "66");
    set(R_LABEL, "B");
    clear();
    click(732 + 25, 50);  // 登録
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]), path_a);
    ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), "B");
    auto ids = ce.ids();
    EXPECT_LT(std::find(ids.begin(), ids.end(), BM_RECORD_CHANGED) - ids.begin(),
              std::find(ids.begin(), ids.end(), BM_SELECT) - ids.begin());

    ST_FIL_RECT back;
    memset(&back, 0, sizeof back);
    FILE *fp = fopen(path_a.c_str(), "r");
    ASSERT_TRUE(fp);
    ASSERT_EQ(pr_rect_read(fp, &back), 0);
    fclose(fp);
    EXPECT_STREQ(back.hed.label, "B");
    EXPECT_EQ(back.rect.x, 55);
    EXPECT_EQ(back.rect.w, 66);
    EXPECT_EQ(back.rect.y, 20);
    EXPECT_EQ(bf_label_rows[0], std::string("B"));
    EXPECT_EQ(pr_label_search(pt::str("A"), nullptr), 1);

    // 取消 puts back what is stored
    set(R_Y, "999");
    click(682 + 25, 50);
    EXPECT_EQ(text(R_Y), "20");

    // 削除 tells the canvas editor
    clear();
    click(632 + 25, 50);
    ASSERT_EQ(ce.of(BM_DELETE).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_DELETE)[0]), "B");
    EXPECT_EQ(stored(KORECT, "B")->flag, 0);
}

TEST_F(Edit, ArcTakes360AndRefuses361)
{
    std::string path = write_arc("C", 0, 90);
    send(ce, BM_RECORD, pt::text_payload(path));
    select("C");
    EXPECT_EQ(text(A_AE), "90");
    set(A_AE, "360");
    clear();
    click(732 + 25, 50);
    EXPECT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(((ST_FIL_ARC *)stored(KOARC, "C"))->arc.ae, 360);

    std::string before = kt::read_file(path);
    set(A_AE, "361");
    clear();
    click(732 + 25, 50);
    EXPECT_TRUE(error_shown());
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "nothing sent after a refusal";
    EXPECT_EQ(kt::read_file(path), before) << "the record file is as it was";
    EXPECT_EQ(pt_keyin, field(A_AE));
}

// The checks when a key entry ends, on the panels' real fields with their
// check rows, and the checks of the field kinds before registering.
TEST_F(Edit, KeyEntryChecks)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("R")));
    send(ce, BM_RECORD, pt::text_payload(write_arc("C")));
    const struct {
        int type, row;
        const char *in;
        int code;
        const char *after;
    } cases[] = {
        {KORECT, R_W, "0", 0x0005, "0"},
        {KORECT, R_W, " 12 ", 0, "12"},
        {KORECT, R_WH, "-1", 0x0004, "-1"},
        {KORECT, R_WH, "0", 0, "0"},
        {KORECT, R_X, "1 2", 3, "1 2"},
        {KORECT, R_X, "", 2, ""},
        {KORECT, R_X, "+7", 0, "+7"},
        {KORECT, R_X, "7a", 3, "7a"},
        {KORECT, R_W, "99999999999", 0, "99999999999"},
        {KOARC, A_AS, "361", 0x0600, "361"},
        {KOARC, A_AS, "-0", 0, "-0"},
        {KOARC, A_AS, "-1", 0x0600, "-1"},
        {KOARC, A_AE, "360", 0, "360"},
        {KOARC, A_AE, "361", 0x0601, "361"},
        {KOARC, A_LABEL, "1abc", 3, "1abc"},
        {KOARC, A_LABEL, " good_1 ", 0, "good_1"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.type == KORECT ? "rect " : "arc ") + std::to_string(c.row) +
                     " '" + c.in + "'");
        select(c.type == KORECT ? "R" : "C");
        set(c.row, c.in);
        const PE_PANEL *p = pe_panel(c.type);
        EXPECT_EQ(pr_indat_check(field(c.row), p->built->button_list, p->built->keyin_list,
                                 p->built->check),
                  c.code);
        EXPECT_EQ(text(c.row), c.after);
        if (c.code > 3) {
            ASSERT_TRUE(pe_error_text(c.code));
        }
    }
    EXPECT_STREQ(pe_error_text(0x0005), "\xa3\xb1\xb0\xca\xbe\xe5\xa4\xce\xc3\xcd\xa4\xf2\xc6\xfe"
                                         "\xce\xcf\xa4\xb7\xa4\xc6\xa4\xaf\xa4\xc0\xa4\xb5\xa4\xa4\xa1\xa3");

    // kinds before registering: callback names and ANK texts
    char name[128], ank[128];
    Ktitext f1, f2;
    memset(&f1, 0, sizeof f1);
    memset(&f2, 0, sizeof f2);
    f1.hed.type = f2.hed.type = KOITEXT;
    f1.text = name;
    f2.text = ank;
    Ktobj *list[] = {&f1.hed, &f2.hed, nullptr};
    int kinds[] = {5, 10};
    const struct {
        const char *name, *ank;
        int want;
    } kcases[] = {
        {"", "", -1}, {"on_press", "a b c", -1}, {"1abc", "x", 0}, {"ok", "\xa4\xa2", 1},
    };
    for (auto &k : kcases) {
        snprintf(name, sizeof name, "%s", k.name);
        snprintf(ank, sizeof ank, "%s", k.ank);
        EXPECT_EQ(pr_entry_moji_chk(list, kinds), k.want) << k.name << " / " << k.ank;
        dismiss_error();
    }
}

// The sample is drawn again whenever its panel is entered, before the
// next show gives it new colours: a record released meanwhile (deleted,
// then purged when the next record arrives) leaves it its own copies.
TEST_F(Edit, TheSampleOutlivesTheRecordItShowed)
{
    Ktrect a = tb_rect_def[0];
    a.w = 30;
    a.h = 40;
    a.c1 = pt::str("#001002003");
    send(ce, BM_RECORD, pt::text_payload(write_record("A", [&](FILE *fp) {
             return pr_rect_write(fp, &a, pt::str("A"));
         })));
    select("A");
    clear();
    click(732 + 25, 50);  // 登録: the record's object points at its own colour texts
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    select("A");          // and the sample shows them
    Ktrect *sample = (Ktrect *)pe_panel(KORECT)->extra[0];
    ASSERT_STREQ(sample->c1, "#001002003");
    uintptr_t lo = (uintptr_t)stored(KORECT, "A"), hi = lo + sizeof(ST_FIL_RECT);
    clear();
    click(632 + 25, 50);  // 削除: the only rectangle, the panel's objects go
    ASSERT_EQ(stored(KORECT, "A")->flag, 0);
    send(ce, BM_RECORD, pt::text_payload(write_rect("C")));
    ASSERT_EQ(stored(KORECT, "A"), nullptr) << "A's record is released";
    for (char *c : {sample->c1, sample->c2, sample->c3})
        ASSERT_FALSE((uintptr_t)c >= lo && (uintptr_t)c < hi) << "the sample points into A's record";
    EXPECT_STREQ(sample->c1, "#001002003");
    select("C");  // enters the panel again, the sample drawn first
    EXPECT_STREQ(sample->c1, tb_rect_def[0].c1);
}

// propedit's display ends and a new one starts in the same process: the
// panels are shown and edited on the new display, a field that a mode
// took away on the old one included.
TEST_F(Edit, ANewDisplayTakesThePanelsAgain)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("Z", 1, 2, 3, 4, 0, 7)));
    select("Z");
    stop();
    start();
    show();
    send(ce, BM_RECORD, pt::text_payload(write_rect("Y", 1, 2, 3, 4, 2, 7)));
    select("Y");
    ASSERT_TRUE(field(R_WH)->id) << "mode 2 has the frame-width field";
    press(R_WH);
    ASSERT_EQ(pt_keyin, field(R_WH));
    set(R_WH, "");
    type("9");
    EXPECT_EQ(text(R_WH), "9");
    EXPECT_EQ(pt_keyin, nullptr);
}

TEST_F(Edit, SwitchingToTheShownTypeKeepsTheSelection)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("A")));
    send(ce, BM_RECORD, pt::text_payload(write_rect("B")));
    select("B");
    int type = KORECT;
    pr_base_disp(&fl_edit_mode, &type);
    EXPECT_EQ(std::string(bf_label.str), "B");
    EXPECT_EQ(bf_label.id, 1);
    // the only object deleted: the panel's objects go, 25 builds them again
    send(ce, BM_RECORD, pt::text_payload(write_arc("C")));
    select("C");
    clear();
    click(632 + 25, 50);
    EXPECT_FALSE(pe_panel(KOARC)->built->tree1[0]->id);
    EXPECT_TRUE(ce.of(BM_SELECT).empty());
    send(ce, BM_UNDO, pt::int_payload(2));
    select("C");
    EXPECT_TRUE(pe_panel(KOARC)->built->tree1[0]->id);
}

}  // namespace
