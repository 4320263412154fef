// The line and polygon panels with their point list editor, edited end to
// end: the canvas editor's stand-in writes a record with the record
// library and sends 10 and 25; XTest picks choices, types into the fields
// and into the editor's rows (walking X, Y, flag and scrolling), uses
// "取消" and "確定"; after "登録" the stand-in sees 13 and 25 and the
// record read back holds the values set, its point tail included.  While
// a point is typed the stand-in receives 26 and 27 with its number.
#include "shapes_rig.h"

namespace {

using pp::Panels;
using pt::str;
using sr::Shapes;

struct Point {
    int x, y, flag;
};

int write_line(FILE *fp, const char *label, int mode, const std::vector<short> &tail, int pc,
               int ptn = (2 << 16) | 1)
{
    Ktline l = tb_line_def[0];
    l.mode = mode;
    l.func = 3;
    l.ptn = ptn;
    l.col = str("#000000000");
    l.pc = pc;
    l.pt = (Ktptdt *)tail.data();
    return pr_line_write(fp, &l, str(label));
}

int write_poly(FILE *fp, const char *label, const std::vector<short> &tail, int pc)
{
    Ktpoly p = tb_poly_def[0];
    p.mode = 2;
    p.func = 3;
    p.x = 5;
    p.y = 6;
    p.pc = pc;
    p.pt = (Ktptdt *)tail.data();
    p.c1 = str("#216191216");
    p.c2 = str("#000000000");
    return pr_poly_write(fp, &p, str(label));
}

// The points of a line record's tail, by its mode (4, 8 or 6 bytes).
std::vector<Point> line_points(const ST_FIL_LINE &r)
{
    std::vector<Point> v;
    const short *s = (const short *)r.line.pt;
    int mode = r.line.mode, stride = mode == 2 ? 3 : 2;
    int n = r.line.pc * (mode == 1 ? 2 : 1);
    for (int i = 0; s && i < n; i++)
        v.push_back({s[i * stride], s[i * stride + 1], mode == 2 ? s[i * stride + 2] : 0});
    return v;
}

// ---------------------------------------------------------------------
// Round trips.
// ---------------------------------------------------------------------

TEST_F(Shapes, LineRoundTripWithThePointEditor)
{
    ed = &tb_line_ed;
    std::string path = load("L", [](FILE *fp) {
        return write_line(fp, "L", 0, {1, 2, 3, 4, 5, 6}, 3);
    });
    ASSERT_EQ(fl_edit_mode, KOLINE);
    EXPECT_EQ(text(LN_COUNT), "3");
    EXPECT_EQ(text(LN_WIDTH), "2") << "the width is ptn's high half";
    EXPECT_STREQ(built()->displays[LN_KIND].text, kDashDash) << "the kind its low half";
    choose(LN_FUNC, 3);           // ｘｏｒ
    choose(LN_KIND, 2, true);     // 点線, through the display
    type_into(LN_WIDTH, "4");
    type_into(LN_COUNT, "20");
    EXPECT_EQ(ed->count, 20);
    EXPECT_STREQ(ed->work[0][19], "5") << "new entries copy the last one";
    EXPECT_STREQ(ed->work[1][19], "6");

    size_t seen = dm.got.size();
    open_editor(LN_DATA);
    EXPECT_EQ(dm.got.size() > seen ? dm.got[seen].id : 0, BM_SUB_OPENED);
    EXPECT_EQ(list()->sbar.bl, 75) << "100 / (20 / 15)";

    // 取消 brings back the list as the resize committed it
    click_row(0, 0);
    ASSERT_TRUE(has_keys(0, 0));
    retype("999");
    EXPECT_STREQ(ed->work[0][0], "999");
    cancel();
    EXPECT_TRUE(ed->open) << "the editor stays";
    EXPECT_STREQ(ed->work[0][0], "1");

    // X and Y of sixteen points walked with Return: the Y of row 15
    // scrolls by one row and gives the keys to row 15's X
    click_row(0, 0);
    for (int i = 0; i < 16; i++) {
        ASSERT_TRUE(has_keys(i - list()->first, 0)) << "entry " << i << " X";
        retype(std::to_string(i * 10));
        retype(std::to_string(i * 10 + 1));
        if (i == 14) {
            EXPECT_EQ(list()->first, 1) << "scrolled by one row";
            EXPECT_EQ(list()->sbar.bp, 10) << "(1 + 1) x 100 / 20";
            EXPECT_TRUE(has_keys(14, 0));
        }
    }
    // the bar to its end: the rows show entries 5 to 19
    list()->sbar.sub(core, 25, &list()->sbar);
    EXPECT_EQ(list()->first, 5);
    click_row(14, 0);             // entry 19
    retype("40000");
    ce.got.clear();
    retype("-40000");
    EXPECT_EQ(focused(), nullptr) << "the last point ends the entry";
    EXPECT_EQ(point_messages("L"), (std::vector<std::string>{"27:19", "27:19"}));
    seen = dm.got.size();
    confirm();
    EXPECT_FALSE(ed->open);
    EXPECT_EQ(dm.got.size() > seen ? dm.got.back().id : 0, BM_SUB_CLOSED);
    type_into(LN_LABEL, "L2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), "L2");
    auto r = read_back<ST_FIL_LINE>(path, pr_line_read);
    EXPECT_STREQ(r.hed.label, "L2");
    EXPECT_EQ(r.line.func, 6);
    EXPECT_EQ(r.line.ptn, (4 << 16) | 2);
    EXPECT_EQ(r.line.pc, 20);
    EXPECT_EQ(r.len, 80) << "4 bytes a point in mode 0";
    std::vector<Point> want;
    for (int i = 0; i < 16; i++)
        want.push_back({i * 10, i * 10 + 1, 0});
    for (int i = 16; i < 19; i++)
        want.push_back({5, 6, 0});
    want.push_back({32767, -32768, 0});
    auto got = line_points(r);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
    }
}

// Modes 1 and 2: the tail's segments of 8 bytes and graph points of 6
// bytes with their flags, the flag column walked after Y.
TEST_F(Shapes, LineTailsBySegmentAndGraphMode)
{
    ed = &tb_line_ed;
    struct Case {
        const char *what;
        int mode;
        std::vector<short> tail;
        int pc;
        std::string count;
        std::vector<std::string> typed;   // entry 0's columns
        int len;
        std::vector<Point> want;
    } cases[] = {
        {"segments, 4 to 6 copies the last segment", 1, {1, 2, 3, 4, 5, 6, 7, 8}, 2, "6",
         {"11", "12"}, 24,
         {{11, 12, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}, {5, 6, 0}, {7, 8, 0}}},
        {"graph", 2, {1, 2, 0, 3, 4, 1}, 2, "3", {"21", "22", "2"}, 18,
         {{21, 22, 2}, {3, 4, 1}, {3, 4, 1}}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string label = std::string("T") + std::to_string(c.mode);
        std::string path = load(label, [&](FILE *fp) {
            return write_line(fp, label.c_str(), c.mode, c.tail, c.pc);
        });
        EXPECT_EQ(text(LN_COUNT), std::to_string(c.tail.size() / (c.mode == 2 ? 3 : 2)));
        type_into(LN_COUNT, c.count);
        open_editor(LN_DATA);
        EXPECT_EQ(list()->ncols, c.mode == 2 ? 3 : 2);
        EXPECT_EQ(list()->sbar.x, c.mode == 2 ? 561 : 484);
        click_row(0, 0);
        for (auto &t : c.typed)
            retype(t);
        EXPECT_TRUE(has_keys(1, 0)) << "the last column moves to the next row's X";
        confirm();
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_LINE>(path, pr_line_read);
        EXPECT_EQ(r.len, c.len);
        auto got = line_points(r);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].x, c.want[i].x) << i;
            EXPECT_EQ(got[i].y, c.want[i].y) << i;
            EXPECT_EQ(got[i].flag, c.want[i].flag) << i;
        }
    }
}

TEST_F(Shapes, PolygonRoundTrip)
{
    ed = &tb_poly_ed;
    std::string path = load("P", [](FILE *fp) { return write_poly(fp, "P", {1, 2, 3, 4}, 2); });
    ASSERT_EQ(fl_edit_mode, KOPOLY);
    choose(PL_MODE, 1);           // 枠
    EXPECT_EQ(tb_poly_sample.mode, 1);
    choose(PL_FUNC, 5, true);     // ｓｅｔ
    type_into(PL_COUNT, "4");
    open_editor(PL_DATA);
    click_row(1, 0);
    retype("-7");
    retype("8");
    EXPECT_TRUE(has_keys(2, 0));
    retype("9");
    cancel();                     // back to the list of the resize
    EXPECT_STREQ(ed->work[0][1], "3");
    click_row(3, 1);
    retype("70000");
    confirm();
    type_into(PL_LABEL, "P2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_POLY>(path, pr_poly_read);
    EXPECT_STREQ(r.hed.label, "P2");
    EXPECT_EQ(r.poly.mode, 1);
    EXPECT_EQ(r.poly.func, 15);
    EXPECT_EQ(r.poly.x, 5) << "the origin stays";
    ASSERT_EQ(r.poly.pc, 4);
    const short want[] = {1, 2, 3, 4, 3, 4, 3, 32767};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(((short *)r.poly.pt)[i], want[i]) << i;
}

// ---------------------------------------------------------------------
// Point messages: 26 when a point's field is entered, 27 when its last
// column is committed (again when it was the last point), with the
// point's number and the object's label; nothing for the same field.
// ---------------------------------------------------------------------

TEST_F(Shapes, LinePointMessages)
{
    ed = &tb_line_ed;
    load("Msg", [](FILE *fp) { return write_line(fp, "Msg", 0, {1, 2, 3, 4}, 2); });
    open_editor(LN_DATA);
    ce.got.clear();
    click_row(0, 0);
    click_row(0, 0);              // the same field again: nothing
    retype("7");
    retype("8");
    retype("9");
    retype("10");
    EXPECT_EQ(point_messages("Msg"),
              (std::vector<std::string>{"26:0", "26:0", "27:0", "26:1", "26:1", "27:1", "27:1"}));
    // a field left unfinished: 確定 closes the open 26 with a 27
    ce.got.clear();
    click_row(1, 0);
    retype("11", false);
    confirm();
    EXPECT_FALSE(ed->open);
    EXPECT_EQ(point_messages("Msg"), (std::vector<std::string>{"26:1", "27:1"}));
    EXPECT_STREQ(ed->commit[0][1], "11") << "the field typed is committed";
}

// ---------------------------------------------------------------------
// Refusals: the text in the error panel, 31 and 32 to designmain, the
// keys where they were, and the record file byte for byte as it was.
// ---------------------------------------------------------------------

struct Refusal {
    const char *what;
    std::function<std::string(Shapes *)> load;
    std::function<void(Shapes *)> act;
    const char *text;
    int keeps;   // the row whose field keeps the keys; -1 none; -2 an editor row
    bool held;   // the panel still holds what was refused: register refuses it too
};

TEST_F(Shapes, Refusals)
{
    auto line0 = [](Shapes *t) {
        t->ed = &tb_line_ed;
        return t->load("R0", [](FILE *fp) { return write_line(fp, "R0", 0, {1, 2}, 1); });
    };
    auto line1 = [](Shapes *t) {
        t->ed = &tb_line_ed;
        return t->load("R1", [](FILE *fp) { return write_line(fp, "R1", 1, {1, 2, 3, 4}, 1); });
    };
    auto graph = [](Shapes *t) {
        t->ed = &tb_line_ed;
        return t->load("R2", [](FILE *fp) { return write_line(fp, "R2", 2, {1, 2, 0}, 1); });
    };
    auto poly = [](Shapes *t) {
        t->ed = &tb_poly_ed;
        return t->load("RP", [](FILE *fp) { return write_poly(fp, "RP", {1, 2}, 1); });
    };
    auto count_button = [](int row) {
        return [row](Shapes *t) {
            t->press(row);
            for (int i = 0; i < 6; i++)
                kt::tap(root->dis, XK_Delete);
            t->keys("2001", false);
            t->press(row);        // off
        };
    };
    auto at_register = [](int row) {
        return [row](Shapes *t) {
            t->set(row, "2001");
            t->do_register();
        };
    };
    const Refusal cases[] = {
        {"line count 2001 at the field", line0, [](Shapes *t) { t->type_into(LN_COUNT, "2001"); },
         kErr0300, LN_COUNT, true},
        {"line count 2001 at the button", line0, count_button(LN_COUNT), kErr0300, LN_COUNT, true},
        {"line count 2001 at register", line0, at_register(LN_COUNT), kErr0300, LN_COUNT, true},
        {"odd count in mode 1 at the field", line1,
         [](Shapes *t) { t->type_into(LN_COUNT, "5"); }, kMsgOdd, LN_COUNT, true},
        {"odd count in mode 1 at register", line1,
         [](Shapes *t) {
             t->set(LN_COUNT, "3");
             t->do_register();
         },
         kMsgOdd, LN_COUNT, true},
        {"the line mode button", line0, [](Shapes *t) { t->press(LN_MODE); }, bf_error_msg4, -1, false},
        {"the line mode display", line0,
         [](Shapes *t) {
             Ktpoit *a = &t->built()->points[LN_MODE];
             t->click(a->x + a->w / 2, a->y + 10);
         },
         bf_error_msg4, -1, false},
        {"flag 3", graph,
         [](Shapes *t) {
             t->open_editor(LN_DATA);
             t->click_row(0, 2);
             t->retype("3");
         },
         kMsgFlag, -2, false},
        {"coordinate 1a", line0,
         [](Shapes *t) {
             t->open_editor(LN_DATA);
             t->click_row(0, 1);
             t->retype("1a");
         },
         bf_error_msg1, -2, false},
        {"polygon count 2001 at the field", poly,
         [](Shapes *t) { t->type_into(PL_COUNT, "2001"); }, kErr0300, PL_COUNT, true},
        {"polygon count 2001 at the button", poly, count_button(PL_COUNT), kErr0300, PL_COUNT, true},
        {"polygon count 2001 at register", poly, at_register(PL_COUNT), kErr0300, PL_COUNT, true},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        pr_keyin_off();
        std::string path = c.load(this);
        std::string before = kt::read_file(path);
        size_t seen = dm.got.size();
        c.act(this);
        EXPECT_TRUE(error_shown());
        EXPECT_EQ(error_text(), c.text);
        EXPECT_TRUE(error_seen(seen)) << "31 then 32 to designmain";
        if (c.keeps >= 0)
            EXPECT_EQ(pt_keyin, field(c.keeps)) << "the field keeps the keys";
        else if (c.keeps == -1)
            EXPECT_EQ(pt_keyin, nullptr);
        else
            EXPECT_TRUE(has_keys(0, c.text == kMsgFlag ? 2 : 1)) << "the row keeps the keys";
        dismiss_error();
        settle();
        if (ed->open) {
            // 確定 commits the field first and is refused the same way
            confirm();
            EXPECT_EQ(error_text(), c.text);
            EXPECT_TRUE(ed->open) << "the editor stays";
            dismiss_error();
            cancel();
            confirm();
        }
        EXPECT_EQ(kt::read_file(path), before) << "the record file is as it was";
        if (!c.held)
            continue;
        clear();
        do_register();
        EXPECT_EQ(error_text(), c.text);
        dismiss_error();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "no 13 after the refusal";
        EXPECT_EQ(kt::read_file(path), before) << "the record file is as it was";
        pr_keyin_off();
        settle();
    }
}

// In default editing the count and the point data (and the polygon's
// mode) mean nothing.
TEST_F(Shapes, DefaultEditingRefusesCountAndPoints)
{
    struct Case {
        const char *what;
        std::function<void(Shapes *)> load;
        std::vector<int> rows;
    } cases[] = {
        {"line", [](Shapes *t) { t->load("D", [](FILE *fp) { return write_line(fp, "D", 0, {1, 2}, 1); }); },
         {LN_COUNT, LN_DATA}},
        {"polygon",
         [](Shapes *t) { t->load("DP", [](FILE *fp) { return write_poly(fp, "DP", {1, 2}, 1); }); },
         {PL_MODE, PL_COUNT, PL_DATA}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.load(this);
        fl_default = 1;
        for (int row : c.rows) {
            SCOPED_TRACE(row);
            int panels = root->panel.count;
            press(row);
            EXPECT_TRUE(error_shown());
            EXPECT_EQ(error_text(), kMsgDefault);
            dismiss_error();
            settle();
            EXPECT_EQ(root->panel.count, panels) << "no menu";
            EXPECT_FALSE(tb_line_ed.open || tb_poly_ed.open) << "no editor";
            EXPECT_EQ(fl_change, 0);
        }
        fl_default = 0;
    }
}

// ---------------------------------------------------------------------
// Edge cases.
// ---------------------------------------------------------------------

TEST_F(Shapes, EditorThumbAndRowsFollowTheCount)
{
    ed = &tb_line_ed;
    load("E", [](FILE *fp) { return write_line(fp, "E", 0, {1, 2, 3, 4, 5, 6}, 3); });
    struct Case {
        const char *count;
        int thumb;
        int blocked;   // the blocker covers the rows past the count
    } cases[] = {{"30", 50, 0}, {"14", 100, 1}, {"15", 100, 0}, {"2000", 0, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.count);
        set(LN_COUNT, c.count);
        open_editor(LN_DATA);
        EXPECT_EQ(list()->sbar.bl, c.thumb);
        EXPECT_EQ(list()->blocker.h > 0, c.blocked == 1);
        if (c.blocked) {
            // with fewer than 15 entries the bar keeps entry 0 on top
            list()->sbar.sub(core, 50, &list()->sbar);
            EXPECT_EQ(list()->first, 0);
        }
        confirm();
    }
    // 3 to 5 copies entry 3; from 0 the new entries are "0"
    pe_pted_resize(ed, 3, 0);
    set(LN_COUNT, "0");
    open_editor(LN_DATA);
    confirm();
    EXPECT_EQ(ed->count, 0);
    set(LN_COUNT, "2");
    open_editor(LN_DATA);
    EXPECT_STREQ(ed->work[0][1], "0");
    EXPECT_STREQ(ed->work[1][1], "0");
    confirm();
    // a malformed count opens the editor with none, written back
    set(LN_COUNT, "x");
    open_editor(LN_DATA);
    EXPECT_EQ(text(LN_COUNT), "0");
    confirm();
}

TEST_F(Shapes, PolygonModeChangesTheColourTargets)
{
    ed = &tb_poly_ed;
    load("C", [](FILE *fp) { return write_poly(fp, "C", {1, 2}, 1); });
    choose(PL_MODE, 1);           // 枠
    press(PL_COLOUR);
    ASSERT_EQ(fl_color, 1);
    ASSERT_TRUE(pt_color_entry && pt_color_entry[0]);
    EXPECT_STREQ(((Ktbutn *)pt_color_entry[0])->sym, kFrameColour);
    pr_color_end(core);
    settle();
    ASSERT_EQ(fl_color, 0);
    choose(PL_MODE, 0);           // 塗りつぶし
    press(PL_COLOUR);
    ASSERT_EQ(fl_color, 1);
    EXPECT_STREQ(((Ktbutn *)pt_color_entry[0])->sym, kFillColour);
    pr_color_end(core);
    settle();
}

// ---------------------------------------------------------------------
// In process: the register's refusals of what it cannot write and the
// lists' 2000 entries.
// ---------------------------------------------------------------------

TEST_F(Shapes, RegisterWithoutARecordWritesNothing)
{
    struct Case {
        const char *what;
        int type;
        std::function<std::string(Shapes *)> load;
    } cases[] = {
        {"line", KOLINE,
         [](Shapes *t) { return t->load("W", [](FILE *fp) { return write_line(fp, "W", 0, {1, 2}, 1); }); }},
        {"polygon", KOPOLY,
         [](Shapes *t) { return t->load("WP", [](FILE *fp) { return write_poly(fp, "WP", {1, 2}, 1); }); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.load(this);
        std::string before = kt::read_file(path);
        ST_FIL *rec = stored(c.type, bf_label.str);
        ASSERT_TRUE(rec);
        std::string label = rec->label;
        snprintf(rec->label, sizeof rec->label, "Gone");
        EXPECT_EQ(pe_reentry(pe_panel(c.type), str(label.c_str()), stdout), 999);
        clear();
        do_register();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_EQ(kt::read_file(path), before);
        snprintf(rec->label, sizeof rec->label, "%s", label.c_str());
    }
}

// A stored line of 2500 points loads the lists' 2000 and shows 2500,
// which register refuses until the count is lowered; then 2000 points
// are written.  The same in mode 1 with 1500 segments (3000 entries).
TEST_F(Shapes, LongStoredLinesLoadTwoThousandEntries)
{
    ed = &tb_line_ed;
    struct Case {
        int mode, pc;
        const char *shown;
        int written_pc;
    } cases[] = {{0, 2500, "2500", 2000}, {1, 1500, "3000", 1000}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<short> tail;
        int entries = c.pc * (c.mode == 1 ? 2 : 1);
        for (int i = 0; i < entries; i++) {
            tail.push_back((short)i);
            tail.push_back((short)-i);
        }
        std::string label = "Long" + std::to_string(c.mode);
        std::string path = load(label, [&](FILE *fp) {
            return write_line(fp, label.c_str(), c.mode, tail, c.pc);
        });
        EXPECT_EQ(text(LN_COUNT), c.shown);
        EXPECT_EQ(ed->count, PE_PT_MAX);
        EXPECT_STREQ(ed->work[0][1999], "1999");
        std::string before = kt::read_file(path);
        clear();
        do_register();
        EXPECT_EQ(error_text(), kErr0300);
        dismiss_error();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_EQ(kt::read_file(path), before);
        set(LN_COUNT, "2000");
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_LINE>(path, pr_line_read);
        EXPECT_EQ(r.line.pc, c.written_pc);
        auto got = line_points(r);
        ASSERT_EQ(got.size(), 2000u);
        EXPECT_EQ(got[1999].x, 1999);
        EXPECT_EQ(got[1999].y, -1999);
    }
}

// An editor left open when propedit is hidden (its screen change ends
// there) opens again once propedit is shown again.
TEST_F(Shapes, EditorLeftOpenByAHideOpensAgain)
{
    ed = &tb_line_ed;
    load("H", [](FILE *fp) { return write_line(fp, "H", 0, {1, 2, 3, 4}, 2); });
    open_editor(LN_DATA);
    send(dm, BM_SHOW, std::string(1, '\0'));
    EXPECT_EQ(fl_change, 0);
    send(dm, BM_SHOW, std::string(1, '\1'));
    ASSERT_TRUE(until([] {
        XWindowAttributes a;
        return XGetWindowAttributes(root->dis, core->kit, &a) && a.map_state == IsViewable;
    }));
    load("H2", [](FILE *fp) { return write_line(fp, "H2", 0, {5, 6, 7, 8, 9, 10}, 3); });
    ASSERT_EQ(fl_edit_mode, KOLINE);
    open_editor(LN_DATA);
    EXPECT_EQ(fl_change, 1);
    EXPECT_EQ(list()->count, 3);
    confirm();
    EXPECT_FALSE(ed->open);
    EXPECT_EQ(fl_change, 0);
}

// A failed allocation on register stores the line without points.
TEST_F(Shapes, FailedPointAllocationStoresNoPoints)
{
    std::string path = load("F", [](FILE *fp) { return write_line(fp, "F", 0, {1, 2, 3, 4}, 2); });
    pe_shape_fail_alloc = 1;
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_LINE>(path, pr_line_read);
    EXPECT_EQ(r.line.pc, 0);
    EXPECT_EQ(r.len, 0);
}

}  // namespace
