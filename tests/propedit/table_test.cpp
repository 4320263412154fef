// The table panel on the private X server: counts, the preview copy and
// register with the record read back by the record library; the
// data-attribute window clicked with XTest (hit test, selection box
// pixels, sub-panel commits and refusals) and the bulk-setting dialog;
// and the register decisions under allocation failures and huge counts.
#include "panels_rig.h"
#include "table.h"
#include "ptexts.h"
#include "tabtexts.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <initializer_list>

#include "choice.h"

namespace {

// "項目数は 1 〜 50 個までです。"
const std::string kCount50 = "\xb9\xe0\xcc\xdc\xbf\xf4\xa4\xcf 1 \xa1\xc1 50 \xb8\xc4\xa4\xde\xa4\xc7\xa4\xc7\xa4\xb9\xa1\xa3";
// "入力データが設定されていません。" / "入力データの形式が違います。"
const std::string kEmpty = "\xc6\xfe\xce\xcf\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xac\xc0\xdf\xc4\xea\xa4\xb5\xa4\xec\xa4\xc6\xa4\xa4\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";
const std::string kBadForm = "\xc6\xfe\xce\xcf\xa5\xc7\xa1\xbc\xa5\xbf\xa4\xce\xb7\xc1\xbc\xb0\xa4\xac\xb0\xe3\xa4\xa4\xa4\xde\xa4\xb9\xa1\xa3";

// A table as the record library writes it: heading i titled "C<i>" with
// span 3 + i, font 2, position 1; row j "R<j>" height 1 + j, font 4,
// position 2; cell (r, c) mode r % 2, clum 5 + c, font 2, position 1,
// type (r * cc + c) % 9, prec 3.
struct TableSpec {
    int cc = 3, lc = 2, mw = 10, mh = 10, ltc = 4, ctc = 2, vw = 30, vh = 8, vp = 1, hp = 2;
    std::string ctitle0 = "C0", subb = "on_begin", sube = "on_end";
};

class Tab : public pp::Panels {
protected:
    void TearDown() override
    {
        pe_table_malloc = pr_malloc;
        if (core_tbl3)
            pr_table_diag_btn_no_on(core_tbl3, nullptr, 5, 256, 0, 0);
        if (core_tbl) {
            pr_table_close();
        }
        pp::Panels::TearDown();
    }
    std::string write_table(const std::string &label, const TableSpec &s = TableSpec())
    {
        Kttable t;
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.x = 5;
        t.y = 6;
        t.mw = s.mw;
        t.mh = s.mh;
        t.vw = s.vw;
        t.vh = s.vh;
        t.ctc = s.ctc;
        t.ltc = s.ltc;
        t.vp = s.vp;
        t.hp = s.hp;
        t.pc = pt::str("#100100100");
        t.tc = pt::str("#200200200");
        t.bc = pt::str("#050050050");
        t.vc = pt::str("#255000000");
        t.hc = pt::str("#000255000");
        std::vector<Ktcset> cs(s.cc + 1);
        std::vector<Ktlset> ls(s.lc + 1);
        std::vector<Ktdset> ds(s.cc * s.lc + 1);
        std::vector<std::string> titles;
        titles.reserve(s.cc + s.lc);
        for (int i = 0; i < s.cc; i++) {
            titles.push_back(i == 0 ? s.ctitle0 : "C" + std::to_string(i));
            cs[i] = {3 + i, 2, &titles.back()[0], pt::str("#000000255"), 1};
        }
        cs[s.cc].clum = -1;
        for (int j = 0; j < s.lc; j++) {
            titles.push_back("R" + std::to_string(j));
            ls[j] = {1 + j, 4, &titles.back()[0], pt::str("#000255255"), 2};
        }
        ls[s.lc].line = -1;
        for (int r = 0; r < s.lc; r++)
            for (int c = 0; c < s.cc; c++)
                ds[r * s.cc + c] = {r % 2, 5 + c, 2, pt::str("#255255000"), 1,
                                    (r * s.cc + c) % 9, 3, nullptr};
        ds[s.cc * s.lc].mode = -1;
        t.cset = cs.data();
        t.lset = ls.data();
        t.dset = ds.data();
        std::string subb = s.subb, sube = s.sube;
        return write_record(label, [&](FILE *fp) {
            return pr_table_write(fp, &t, pt::str(label.c_str()), &subb[0], &sube[0]);
        });
    }
    std::string show(const std::string &label, const TableSpec &s = TableSpec())
    {
        std::string path = write_table(label, s);
        send(ce, BM_RECORD, pt::text_payload(path));
        send(ce, BM_SELECT, pt::text_payload(label));
        EXPECT_EQ(fl_edit_mode, KOTABLE);
        EXPECT_EQ(std::string(bf_label.str), label);
        return path;
    }
    static ST_FIL_TABLE read_back(const std::string &path)
    {
        ST_FIL_TABLE t;
        memset(&t, 0, sizeof t);
        FILE *fp = fopen(path.c_str(), "r");
        EXPECT_TRUE(fp);
        if (fp) {
            EXPECT_EQ(pr_table_read(fp, &t), 0);
            fclose(fp);
        }
        return t;
    }
    static char *text(int row) { return pe_table_panel.built->texts[row]; }
    static void set(int row, const std::string &t) { snprintf(text(row), 128, "%s", t.c_str()); }
    void press(Ktcore *c, Ktbutn *b) { click_at(c, b->x + b->w / 2, b->y + 10); }
    void type(const std::string &keys)
    {
        for (char ch : keys)
            kt::tap(root->dis, ch == '-' ? XK_minus : (KeySym)ch);
        kt::tap(root->dis, XK_Return);
        XSync(root->dis, False);
        settle();
    }
    void register_click()
    {
        ce.got.clear();
        click_at(core, 732 + 25, 50);
    }
    void open_window()
    {
        Ktbutn *b = &pe_table_panel.built->buttons[TB_ATTR];
        press(core, b);
        ASSERT_TRUE(until([] { return core_tbl2 != nullptr; }));
        ASSERT_TRUE(until([] {
            XWindowAttributes a;
            return XGetWindowAttributes(root->dis, core_tbl2->kit, &a) &&
                   a.map_state == IsViewable;
        }));
        settle();
    }
    // The outer window's close request, as the toolkit runs it: the
    // handler, then the window closes when it answers 0.
    void close_window()
    {
        Ktcore *outer = core_tbl;
        ASSERT_TRUE(outer);
        ASSERT_EQ(pr_table_ichiran_exit(outer), 0);
        TKclose(outer);
        settle();
    }
    // A click in the preview at preview coordinates.
    void pick(int x, int y) { click_at(core_tbl2, x, y); }
    // Preview geometry from the table panel's fields.
    static int col_x(int i)
    {
        const Kttable &t = tb_table_sub2_table;
        int x = t.ltc;
        for (int k = 0; k < i; k++)
            x += t.cset[k].clum;
        return 10 + x * t.mw;
    }
    static int row_y(int j)
    {
        const Kttable &t = tb_table_sub2_table;
        int y = t.ctc;
        for (int k = 0; k < j; k++)
            y += t.lset[k].line;
        return 10 + y * t.mh;
    }
    // Pixel of the preview window at preview coordinates.
    unsigned long pixel(int x, int y)
    {
        XSync(root->dis, False);
        return kt::pixel(root->dis, core_tbl2->kit, x, y);
    }
    // The box is drawn with XOR over what lies under it: the midpoints of
    // its four edges inverted against what they showed before.
    struct Edges {
        int x, y, w, h;
        unsigned long v[4];
    };
    Edges edges(int x, int y, int w, int h)
    {
        Edges e{x, y, w, h, {}};
        int px[4] = {x, x + w / 2, x + w - 1, x + w / 2}, py[4] = {y + h / 2, y, y + h / 2, y + h - 1};
        for (int k = 0; k < 4; k++)
            e.v[k] = pixel(px[k], py[k]);
        return e;
    }
    bool box_drawn_over(const Edges &before)
    {
        Edges now{};
        bool ok = until([&] {
            now = edges(before.x, before.y, before.w, before.h);
            for (int k = 0; k < 4; k++)
                if (now.v[k] != (before.v[k] ^ 0xffffffUL))
                    return false;
            return true;
        }, 3000);
        if (!ok)
            ADD_FAILURE() << std::hex << before.v[0] << "->" << now.v[0] << " " << before.v[1]
                          << "->" << now.v[1] << " " << before.v[2] << "->" << now.v[2] << " "
                          << before.v[3] << "->" << now.v[3];
        return ok;
    }
    static std::string shown_error() { return tb_error_mesg.text ? tb_error_mesg.text : ""; }
    bool refused_with(const std::string &msg, size_t before)
    {
        bool seen = error_shown() && shown_error() == msg;
        bool told = error_seen(before);
        if (!seen || !told)
            ADD_FAILURE() << "shown " << error_shown() << " '" << shown_error() << "' told " << told;
        dismiss_error();
        settle();
        return seen && told;
    }
    Ktbutn *sub_button(int kind, int row) { return pe_table_sub_buttons(kind)[row]; }
    void set_sub(int kind, int row, const std::string &t)
    {
        snprintf(pe_table_sub_text(kind, row), 128, "%s", t.c_str());
    }
};

enum { H_FONT, H_POSI, H_SPAN, H_TITL, H_CANCEL, H_COMMIT, H_BULK };
enum { C_FONT, C_POSI, C_MODE, C_CHARS, C_TYPE, C_PREC, C_CANCEL, C_COMMIT, C_COLBULK,
       C_ROWBULK, C_ALLBULK, C_CELLW, C_CELLH };

// Keys as XTest types them: Delete over the old text, the value, Return.
class Trip : public Tab {
protected:
    void keys(Ktcore *c, Ktbutn *b, const char *old, const std::string &value)
    {
        size_t n = strlen(old);  // the keys begin at the start of the text
        press(c, b);
        for (size_t i = 0; i < n; i++)
            kt::tap(root->dis, XK_Delete);
        for (char ch : value)
            kt::tap(root->dis, ch == '-' ? XK_minus : ch == '_' ? XK_underscore : (KeySym)ch);
        kt::tap(root->dis, XK_Return);
        XSync(root->dis, False);
        settle();
    }
    void main_field(int row, const std::string &value)
    {
        keys(core, &pe_table_panel.built->buttons[row], text(row), value);
        EXPECT_EQ(std::string(text(row)), value) << "row " << row;
    }
    void sub_field(int kind, int row, const std::string &value)
    {
        keys(core_tbl, sub_button(kind, row), pe_table_sub_text(kind, row), value);
        EXPECT_EQ(std::string(pe_table_sub_text(kind, row)), value) << kind << "/" << row;
    }
    // A bulk dialog of a sub-panel's button: the toggles ticked, 実行.
    void bulk(int kind, int row, int set, std::initializer_list<int> ticks)
    {
        press(core_tbl, sub_button(kind, row));
        ASSERT_TRUE(until([] { return core_tbl3 != nullptr; }));
        ASSERT_TRUE(kt::wait_viewable(root->dis, core_tbl3->kit));
        settle();
        for (int t : ticks)
            press(core_tbl3, pe_table_bulk_toggles(set)[t]);
        click_at(core_tbl3, 300, 130);
        ASSERT_TRUE(until([] { return core_tbl3 == nullptr; }));
        settle();
    }
};

// The whole way through with XTest: every main-panel field and both rule
// menus, a column heading, a row heading and a cell set in their
// sub-panels, every bulk scope, the window closed and the table
// registered; the record read back against values worked out by hand.
TEST_F(Trip, EverythingThroughThePointerAndKeys)
{
    std::string path = show("T");
    PE_BUILT *b = pe_table_panel.built;
    main_field(TB_X, "15");
    main_field(TB_Y, "16");
    main_field(TB_MW, "12");
    main_field(TB_MH, "11");
    main_field(TB_VW, "40");
    main_field(TB_VH, "9");
    main_field(TB_LTC, "3");
    main_field(TB_CTC, "2");
    main_field(TB_LCNT, "3");
    main_field(TB_CCNT, "4");
    main_field(TB_SUBB, "gob");
    main_field(TB_SUBE, "goe");
    choose(core, &b->choices[TB_VP], 3);
    EXPECT_STREQ(text(TB_VP), kTbDashDot);
    choose(core, &b->choices[TB_HP], 4, true);
    EXPECT_STREQ(text(TB_HP), kTbDashDotDot);
    pe_table_colour(TB_C_COLHEAD, "#001002003");

    open_window();
    // column heading 1: large, right, span 6, "kol"; then every heading's font
    pick(col_x(1) + 3, 12);
    ASSERT_EQ(fl_set_type_new, 1);
    choose(core_tbl, pe_table_sub_choice(1, H_FONT), 2);
    choose(core_tbl, pe_table_sub_choice(1, H_POSI), 2, true);
    sub_field(1, H_SPAN, "6");
    sub_field(1, H_TITL, "kol");
    press(core_tbl, sub_button(1, H_COMMIT));
    bulk(1, H_BULK, 0, {1});
    // row heading 0: small, centred, height 3, "zeile"; then every title
    pick(12, row_y(0) + 3);
    ASSERT_EQ(fl_set_type_new, 2);
    choose(core_tbl, pe_table_sub_choice(2, H_FONT), 0);
    choose(core_tbl, pe_table_sub_choice(2, H_POSI), 1);
    sub_field(2, H_SPAN, "3");
    sub_field(2, H_TITL, "zeile");
    press(core_tbl, sub_button(2, H_COMMIT));
    bulk(2, H_BULK, 1, {4});
    // cell (1, 2): middle, left, input, 12 characters, exponent with 4
    // digits, width 7, height 2; then its column's type, its row's
    // characters and every cell's mode
    pick(col_x(2) + 3, row_y(1) + 3);
    ASSERT_EQ(fl_set_type_new, 3);
    ASSERT_EQ(t_point.nx, 2);
    ASSERT_EQ(t_point.ny, 1);
    choose(core_tbl, pe_table_sub_choice(3, C_FONT), 1);
    choose(core_tbl, pe_table_sub_choice(3, C_POSI), 0);
    choose(core_tbl, pe_table_sub_choice(3, C_MODE), 1);
    sub_field(3, C_CHARS, "12");
    press(core_tbl, pe_table_type_button(4));
    sub_field(3, C_PREC, "4");
    sub_field(3, C_CELLW, "7");
    sub_field(3, C_CELLH, "2");
    press(core_tbl, sub_button(3, C_COMMIT));
    bulk(3, C_COLBULK, 2, {4});
    bulk(3, C_ROWBULK, 2, {5});
    bulk(3, C_ALLBULK, 2, {3});
    close_window();
    register_click();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);

    ST_FIL_TABLE t = read_back(path);
    const Kttable &o = t.table;
    EXPECT_EQ(o.x, 15);
    EXPECT_EQ(o.y, 16);
    EXPECT_EQ(o.mw, 12);
    EXPECT_EQ(o.mh, 11);
    EXPECT_EQ(o.vw, 40);
    EXPECT_EQ(o.vh, 9);
    EXPECT_EQ(o.ltc, 3);
    EXPECT_EQ(o.ctc, 2);
    EXPECT_EQ(o.vp, 3);
    EXPECT_EQ(o.hp, 4);
    EXPECT_STREQ(t.subb, "gob");
    EXPECT_STREQ(t.sube, "goe");
    ASSERT_EQ(t.ccnt, 4);
    ASSERT_EQ(t.lcnt, 3);
    const struct {
        int span, font, posi;
        std::string titl;
    } cols[] = {{3, 4, 1, "C0"}, {6, 4, 2, "kol"}, {7, 4, 1, "C2"}, {9, 4, 0, kTbNewCol}},
      rows[] = {{3, 0, 0, "zeile"}, {2, 4, 2, "zeile"}, {2, 0, 0, "zeile"}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE("column " + std::to_string(i));
        EXPECT_EQ(o.cset[i].clum, cols[i].span);
        EXPECT_EQ(o.cset[i].font, cols[i].font);
        EXPECT_EQ(o.cset[i].posi, cols[i].posi);
        EXPECT_EQ(o.cset[i].titl, cols[i].titl);
        EXPECT_STREQ(o.cset[i].col, "#001002003");
    }
    EXPECT_EQ(o.cset[4].clum, -1);
    for (int j = 0; j < 3; j++) {
        SCOPED_TRACE("row " + std::to_string(j));
        EXPECT_EQ(o.lset[j].line, rows[j].span);
        EXPECT_EQ(o.lset[j].font, rows[j].font);
        EXPECT_EQ(o.lset[j].posi, rows[j].posi);
        EXPECT_EQ(o.lset[j].titl, rows[j].titl);
    }
    EXPECT_EQ(o.lset[3].line, -1);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) {
            SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
            bool kept = r < 2 && c < 3;
            int mode = 1;  // every cell's mode
            int clum = r == 1 ? 12 : kept ? 5 + c : 8;
            int font = r == 1 && c == 2 ? 2 : kept ? 2 : 0;
            int posi = r == 1 && c == 2 ? 1 : kept ? 1 : 2;
            int type = c == 2 ? 4 : kept ? (r * 3 + c) % 9 : 0;
            int prec = r == 1 && c == 2 ? 4 : kept ? 3 : 2;
            const Ktdset &d = o.dset[r * 4 + c];
            EXPECT_EQ(d.mode, mode);
            EXPECT_EQ(d.clum, clum);
            EXPECT_EQ(d.font, font);
            EXPECT_EQ(d.posi, posi);
            EXPECT_EQ(d.type, type);
            EXPECT_EQ(d.prec, prec);
        }
    EXPECT_EQ(o.dset[12].mode, -1);
    pr_fil_free(&t.hed, 1);
}

// Text cells whose data areas a record cannot hold are refused at
// register as counts past the record are: the count text naming the
// columns that fit with these cells (the form error when not one column
// fits), the keys in the column count, the file untouched; the count
// named is taken and its cells read back.
// A sub-panel field refused at the end of its entry keeps the keys: the
// next keys typed, with nothing pressed in between, go into that field.
TEST_F(Trip, RefusedSubPanelFieldKeepsTheKeys)
{
    show("T");
    open_window();
    struct Case {
        int kind, row;
        int x, y;  // where the preview is clicked
        const char *bad;
        std::string why;
    } cases[] = {
        {1, H_SPAN, col_x(1) + 2, 12, "0", kErr0005},
        {2, H_SPAN, 12, row_y(1) + 2, "x", kBadForm},
        {3, C_CHARS, col_x(0) + 2, row_y(0) + 2, "-1", kErr0004},
    };
    for (Case &k : cases) {
        SCOPED_TRACE(k.bad);
        pick(k.x, k.y);
        ASSERT_EQ(fl_set_type_new, k.kind);
        size_t n = dm.got.size();
        keys(core_tbl, sub_button(k.kind, k.row), pe_table_sub_text(k.kind, k.row), k.bad);
        EXPECT_TRUE(refused_with(k.why, n));
        EXPECT_EQ(sub_button(k.kind, k.row)->flg, 1);
        // the caret stands at the start of the refused text
        for (size_t i = strlen(k.bad); i > 0; i--)
            kt::tap(root->dis, XK_Delete);
        kt::tap(root->dis, XK_5);
        kt::tap(root->dis, XK_Return);
        XSync(root->dis, False);
        settle();
        EXPECT_STREQ(pe_table_sub_text(k.kind, k.row), "5");
        EXPECT_FALSE(error_shown());
        EXPECT_EQ(sub_button(k.kind, k.row)->flg, 0);
    }
    close_window();
}

TEST_F(Trip, TextCellsPastTheRecordAreRefused)
{
    std::string path = show("T");
    set(TB_CCNT, "30");
    set(TB_LCNT, "30");
    open_window();
    pick(col_x(0) + 2, row_y(0) + 2);
    ASSERT_EQ(fl_set_type_new, 3);
    press(core_tbl, pe_table_type_button(8));
    set_sub(3, C_CHARS, "9999");
    bulk(3, C_ALLBULK, 2, {4, 5});  // データタイプ, 表示文字数
    ASSERT_EQ(tb_table_sub2_table.dset[899].type, 8);
    ASSERT_EQ(tb_table_sub2_table.dset[899].clum, 9999);
    close_window();

    // what reading back 30 rows of f such columns takes
    auto bytes = [](long long f) {
        return 31 * (long long)sizeof(Ktlset) + (f + 1) * (long long)sizeof(Ktcset) +
               (30 * f + 1) * (long long)sizeof(Ktdset) + 30 * f * (9999 + 1) * 2;
    };
    long long fit = 0;
    while (bytes(fit + 1) <= BRVX_AREA_MAX)
        fit++;
    ASSERT_GT(fit, 1);
    ASSERT_LT(fit, 30);
    std::string before = kt::read_file(path);
    for (long long cols : {30LL, fit + 1}) {
        SCOPED_TRACE(cols);
        set(TB_CCNT, std::to_string(cols));
        size_t n = dm.got.size();
        register_click();
        EXPECT_TRUE(refused_with("\xb9\xe0\xcc\xdc\xbf\xf4\xa4\xcf 1 \xa1\xc1 " + std::to_string(fit) +
                                     " \xb8\xc4\xa4\xde\xa4\xc7\xa4\xc7\xa4\xb9\xa1\xa3",
                                 n));
        EXPECT_EQ(pt_keyin, pe_table_panel.built->keyin_list[TB_CCNT]);
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_TRUE(kt::read_file(path) == before) << "the file is untouched";
        pr_keyin_off();
    }
    set(TB_CCNT, std::to_string(fit));
    register_click();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE t = read_back(path);
    EXPECT_EQ(t.ccnt, fit);
    EXPECT_EQ(t.lcnt, 30);
    EXPECT_EQ(t.table.dset[30 * fit - 1].type, 8);
    EXPECT_EQ(t.table.dset[30 * fit - 1].clum, 9999);
    pr_fil_free(&t.hed, 1);

    // one cell alone past the record: no count helps
    set(TB_CCNT, "1");
    set(TB_LCNT, "1");
    open_window();
    pick(col_x(0) + 2, row_y(0) + 2);
    ASSERT_EQ(fl_set_type_new, 3);
    set_sub(3, C_CHARS, "9999999");
    press(core_tbl, sub_button(3, C_COMMIT));
    ASSERT_EQ(tb_table_sub2_table.dset[0].clum, 9999999);
    close_window();
    before = kt::read_file(path);
    size_t n = dm.got.size();
    register_click();
    EXPECT_TRUE(refused_with(kBadForm, n));
    EXPECT_EQ(pt_keyin, pe_table_panel.built->keyin_list[TB_CCNT]);
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_TRUE(kt::read_file(path) == before) << "the file is untouched";
}

// The data-attribute window with its bulk dialog open goes when
// propedit is hidden, as the other sub-windows do, and when the window
// gets its close request: the dialog never outlives it, no grab is left
// on the display and the screen change has ended; the window opens
// again once propedit is shown.
TEST_F(Tab, HideAndCloseTakeTheWindowAndItsDialog)
{
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "close request");
        show("T");
        open_window();
        pick(col_x(1) + 2, row_y(0) + 2);
        ASSERT_EQ(fl_set_type_new, 3);
        press(core_tbl, pe_table_sub_buttons(3)[C_ALLBULK]);
        ASSERT_TRUE(until([] { return core_tbl3 != nullptr; }));
        ASSERT_TRUE(kt::wait_viewable(root->dis, core_tbl3->kit));
        Window outer = core_tbl->kit, dialog = core_tbl3->kit;
        size_t n = dm.got.size();
        if (hide) {
            send(dm, BM_SHOW, std::string(1, '\0'));
        } else {
            close_window();
        }
        EXPECT_FALSE(core_tbl3);
        EXPECT_FALSE(core_tbl);
        EXPECT_EQ(fl_change, 0);
        auto ids = dm.ids();
        EXPECT_EQ(std::count(ids.begin() + (long)n, ids.end(), BM_SUB_CLOSED), 1)
            << "designmain hears the screen change end once";
        EXPECT_TRUE(until([&] { return !pt::viewable(root->dis, outer); })) << "the window is gone";
        EXPECT_TRUE(until([&] { return !pt::viewable(root->dis, dialog); })) << "the dialog is gone";
        EXPECT_TRUE(until([] { return pt::pointer_free(); })) << "a grab was left behind";
        if (hide) {
            send(dm, BM_SHOW, std::string(1, '\1'));
            settle();
        }
    }
    show("T");
    open_window();
    EXPECT_TRUE(core_tbl);
}

// The engine's clear (the shown table deleted by the canvas editor's
// list) takes the scroll-bar samples off the panel with the fields; a
// table shown again puts them back.
TEST_F(Tab, ClearTakesTheScrollBarSamples)
{
    TableSpec s;
    s.vw = 5;  // spans 3 + 4 + 5 pass the view: both flags set
    s.vh = 1;
    show("T", s);
    // the samples' fill, the record's panel colour, right of and below
    // the diagram's data area
    const unsigned long fill = 0x646464;
    auto shown = [&](int x, int y) {
        XSync(root->dis, False);
        return kt::pixel(root->dis, core->kit, x, y) == fill;
    };
    ASSERT_TRUE(until([&] { return shown(407, 160) && shown(320, 186); }));
    std::string del = write_list("ZRNDEL0", {"T"});
    send(ce, BM_DELETE, pt::text_payload(del));
    ASSERT_EQ(stored(KOTABLE, "T")->flag, 0);
    EXPECT_TRUE(until([&] { return !shown(407, 160) && !shown(320, 186); }))
        << "the samples left the panel";
    send(ce, BM_UNDO, pt::int_payload(2));
    send(ce, BM_SELECT, pt::text_payload("T"));
    EXPECT_TRUE(until([&] { return shown(407, 160) && shown(320, 186); }));
}

// Show fills the panel from the record; register without the window
// rewrites the same headings and cells, coloured from the diagram, and
// the 13 and 25 follow.
TEST_F(Tab, ShowAndRegisterUntouched)
{
    TableSpec s;
    s.subb = "  on_begin ";
    std::string path = show("T", s);
    EXPECT_STREQ(text(TB_X), "5");
    EXPECT_STREQ(text(TB_CCNT), "3");
    EXPECT_STREQ(text(TB_LCNT), "2");
    EXPECT_STREQ(text(TB_SUBB), "on_begin") << "blanks around a callback name are not shown";
    EXPECT_STREQ(text(TB_VP), kTbDashed);
    EXPECT_STREQ(text(TB_HP), kTbDotted);
    pe_table_colour(TB_C_COLHEAD, "#011022033");
    pe_table_colour(TB_C_DATA, "#044055066");
    register_click();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
    ST_FIL_TABLE t = read_back(path);
    EXPECT_STREQ(t.subb, "on_begin");
    EXPECT_STREQ(t.sube, "on_end");
    ASSERT_EQ(t.ccnt, 3);
    ASSERT_EQ(t.lcnt, 2);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(t.table.cset[i].clum, 3 + i);
        EXPECT_EQ(t.table.cset[i].font, 2);
        EXPECT_EQ(t.table.cset[i].posi, 1);
        EXPECT_STREQ(t.table.cset[i].titl, ("C" + std::to_string(i)).c_str());
        EXPECT_STREQ(t.table.cset[i].col, "#011022033");
    }
    EXPECT_EQ(t.table.cset[3].clum, -1);
    EXPECT_EQ(t.table.lset[1].line, 2);
    EXPECT_STREQ(t.table.lset[1].titl, "R1");
    EXPECT_STREQ(t.table.lset[1].col, "#000255255") << "row headings keep the diagram's colour";
    EXPECT_EQ(t.table.lset[2].line, -1);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(t.table.dset[k].mode, (k / 3) % 2);
        EXPECT_EQ(t.table.dset[k].clum, 5 + k % 3);
        EXPECT_EQ(t.table.dset[k].type, k % 9);
        EXPECT_EQ(t.table.dset[k].prec, 3);
        EXPECT_STREQ(t.table.dset[k].col, "#044055066");
    }
    EXPECT_EQ(t.table.dset[6].mode, -1);
    EXPECT_EQ(t.table.vp, 1);
    EXPECT_EQ(t.table.hp, 2);
    EXPECT_STREQ(t.table.pc, "#100100100");
    pr_fil_free(&t.hed, 1);
}

// Counts and heading sizes through register, read back from the file.
TEST_F(Tab, CountsRebuildTheCopies)
{
    std::string path = show("T");
    const struct {
        const char *cc, *lc, *ltc, *ctc;
        int want_cc, want_lc, want_ltc, want_ctc;
    } cases[] = {
        {"5", "2", "4", "2", 5, 2, 4, 2},
        {"2", "3", "0", "0", 2, 3, 0, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(c.cc) + " x " + c.lc);
        set(TB_CCNT, c.cc);
        set(TB_LCNT, c.lc);
        set(TB_LTC, c.ltc);
        set(TB_CTC, c.ctc);
        register_click();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        ST_FIL_TABLE t = read_back(path);
        EXPECT_EQ(t.ccnt, c.want_cc);
        EXPECT_EQ(t.lcnt, c.want_lc);
        EXPECT_EQ(t.table.ltc, c.want_ltc) << "a negative heading size is stored as 0";
        EXPECT_STREQ(text(TB_LTC), std::to_string(c.want_ltc).c_str());
        pr_fil_free(&t.hed, 1);
    }
    // 3 -> 5 -> 3 -> 2 columns: after 5 the new columns have the defaults;
    // after the cut each row keeps its own cells in their columns
    set(TB_CCNT, "5");
    set(TB_LCNT, "2");
    register_click();
    ST_FIL_TABLE t = read_back(path);
    ASSERT_EQ(t.ccnt, 5);
    EXPECT_EQ(t.table.cset[3].clum, 9);
    EXPECT_STREQ(t.table.cset[4].titl, kTbNewCol);
    EXPECT_STREQ(t.table.cset[1].titl, "C1");
    Ktdset &added = t.table.dset[1 * 5 + 4];
    EXPECT_EQ(added.mode, 0);
    EXPECT_EQ(added.clum, 8);
    EXPECT_EQ(added.posi, 2);
    EXPECT_EQ(added.type, 0);
    EXPECT_EQ(added.prec, 2);
    EXPECT_EQ(t.table.dset[1 * 5 + 1].clum, 6) << "row 1, column 1 stays in place";
    pr_fil_free(&t.hed, 1);
    ST_FIL *rec = stored(KOTABLE, "T");
    ASSERT_TRUE(rec);
    send(ce, BM_SELECT, pt::text_payload("T"));  // the work copy is taken again at show
    set(TB_CCNT, "2");
    register_click();
    t = read_back(path);
    ASSERT_EQ(t.ccnt, 2);
    ASSERT_EQ(t.lcnt, 2);
    EXPECT_EQ(t.table.dset[2].clum, 5) << "row 1 starts with its own column 0";
    EXPECT_EQ(t.table.dset[3].clum, 6);
    EXPECT_EQ(t.table.dset[2].mode, 1);
    EXPECT_EQ(t.table.dset[4].mode, -1);
    pr_fil_free(&t.hed, 1);
}

// The Parts' smaller edge cases of the main panel and the window.
TEST_F(Tab, PanelEdges)
{
    // a rule value outside the table leaves the display as it was
    show("A");
    EXPECT_STREQ(text(TB_VP), kTbDashed);
    TableSpec odd;
    odd.vp = 7;
    show("B", odd);
    EXPECT_STREQ(text(TB_VP), kTbDashed);

    // negative heading sizes reaching the preview rebuild become 0
    set(TB_LTC, "-3");
    set(TB_CTC, "-1");
    ASSERT_EQ(pr_table_set(), 0);
    EXPECT_STREQ(text(TB_LTC), "0");
    EXPECT_STREQ(text(TB_CTC), "0");
    EXPECT_EQ(tb_table_sub2_table.ltc, 0);

    // a preview beyond the X server's window size is refused
    set(TB_MW, "3000");
    size_t n = dm.got.size();
    press(core, &pe_table_panel.built->buttons[TB_ATTR]);
    EXPECT_FALSE(core_tbl);
    EXPECT_TRUE(refused_with(kBadForm, n));
    EXPECT_EQ(fl_change, 0);

    // scrolling moves the preview by the rounded share of its width
    set(TB_MW, "100");
    set(TB_LTC, "4");
    open_window();
    int w = (tb_table_sub2_table.vw * 100 + 24);
    ASSERT_GT(w, 721);
    Ktsbar bar;
    memset(&bar, 0, sizeof bar);
    pr_table_dataset_sbar2(core_tbl, 37, &bar);
    XSync(root->dis, False);
    int x = 0, y = 0;
    Window child;
    ASSERT_TRUE(until([&] {
        XTranslateCoordinates(root->dis, core_tbl2->kit, core_tbl1->kit, 0, 0, &x, &y, &child);
        return x == -((w * 37 + 50) / 100);
    })) << x;
    close_window();
    EXPECT_FALSE(core_tbl);
    EXPECT_EQ(fl_change, 0);
}

// Counts refused with the error panel and 31/32, the keys kept in the
// field, nothing sent and the record file byte-identical.
TEST_F(Tab, CountRefusals)
{
    std::string path = show("T");
    std::string before = kt::read_file(path);
    for (const char *bad : {"0", "51", "x"}) {
        SCOPED_TRACE(bad);
        set(TB_CCNT, bad);
        size_t n = dm.got.size();
        register_click();
        EXPECT_TRUE(refused_with(std::string(bad) == "x" ? kBadForm : kCount50, n));
        EXPECT_EQ(pt_keyin, pe_table_panel.built->keyin_list[TB_CCNT]);
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
        EXPECT_EQ(kt::read_file(path), before);
        pr_keyin_off();
    }
    // with no limit 51 is taken and 0 still names 50
    table_max = -1;
    pr_table_inf_disp(pt::str("T"));
    set(TB_CCNT, "0");
    size_t n = dm.got.size();
    register_click();
    EXPECT_TRUE(refused_with(kCount50, n));
    set(TB_CCNT, "51");
    register_click();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE t = read_back(path);
    EXPECT_EQ(t.ccnt, 51);
    EXPECT_STREQ(t.table.cset[50].titl, kTbNewCol);
    pr_fil_free(&t.hed, 1);
    table_max = 50;
}

// BREVIX_TABLE as propedit reads it at start-up: "off" lifts the bound
// (the text still names 50), a number sets it.
struct LimitCase {
    const char *env;
    const char *taken, *refused;
    int named;
};

class TabLimit : public Tab, public ::testing::WithParamInterface<LimitCase> {
protected:
    void SetUp() override
    {
        env_ = new kt::EnvVar("BREVIX_TABLE", GetParam().env);
        Tab::SetUp();
    }
    void TearDown() override
    {
        Tab::TearDown();
        delete env_;
        table_max = 50;
    }
    kt::EnvVar *env_ = nullptr;
};

TEST_P(TabLimit, CountsFollowTheSetting)
{
    const LimitCase &c = GetParam();
    std::string path = show("T");
    std::string named = "\xb9\xe0\xcc\xdc\xbf\xf4\xa4\xcf 1 \xa1\xc1 " + std::to_string(c.named) +
                        " \xb8\xc4\xa4\xde\xa4\xc7\xa4\xc7\xa4\xb9\xa1\xa3";
    EXPECT_EQ(std::string(pe_error_text(0x1500)), named);
    set(TB_LCNT, c.refused);
    size_t n = dm.got.size();
    register_click();
    EXPECT_TRUE(refused_with(named, n));
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    pr_keyin_off();
    set(TB_LCNT, c.taken);
    register_click();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ST_FIL_TABLE t = read_back(path);
    EXPECT_EQ(t.lcnt, atoi(c.taken));
    pr_fil_free(&t.hed, 1);
}

INSTANTIATE_TEST_SUITE_P(Env, TabLimit,
                         ::testing::Values(LimitCase{"off", "51", "0", 50},
                                           LimitCase{"OFF", "51", "-2", 50},
                                           LimitCase{"7", "7", "8", 7}));

// Register's decisions, in process: no record, counts beyond what a
// record holds, allocation failures, a long stored title.
int g_calls, g_fail_from;
int counting_malloc(char **p, int size, char *tag)
{
    if (++g_calls >= g_fail_from) {
        *p = nullptr;
        return 999;
    }
    return pr_malloc(p, size, tag);
}

TEST_F(Tab, RegisterDecisions)
{
    std::string path = show("T");
    kt::TempDir d;
    std::string out = d.path() + "/out";
    FILE *fp = fopen(out.c_str(), "w+");
    ASSERT_TRUE(fp);
    EXPECT_EQ(pr_table_reentry(pt::str("NONE"), fp), 999) << "no record: never success";
    EXPECT_EQ(ftell(fp), 0);

    // 99999 x 99999 without a limit: refused before anything is allocated,
    // the text naming the largest count that fits
    table_max = -1;
    g_calls = 0;
    g_fail_from = 1 << 30;
    pe_table_malloc = counting_malloc;
    set(TB_CCNT, "99999");
    set(TB_LCNT, "99999");
    EXPECT_EQ(pr_table_set(), -1);
    EXPECT_EQ(g_calls, 0);
    int fit = pe_table_fit(99999);
    EXPECT_GT(fit, 0);
    EXPECT_LE(pe_table_bytes(99999, fit), BRVX_AREA_MAX);
    EXPECT_GT(pe_table_bytes(99999, fit + 1), BRVX_AREA_MAX);
    EXPECT_NE(shown_error().find(" " + std::to_string(fit) + " "), std::string::npos) << shown_error();
    dismiss_error();
    table_max = 50;
    pr_keyin_off();

    // an allocation failing anywhere in register leaves the record's
    // arrays as they were and writes nothing
    set(TB_CCNT, "4");
    set(TB_LCNT, "2");
    g_calls = 0;
    ASSERT_EQ(pr_table_set(), 0);
    int in_set = g_calls;
    ST_FIL_TABLE *rec = (ST_FIL_TABLE *)stored(KOTABLE, "T");
    Ktcset *old_c = rec->table.cset;
    int k = 1;
    for (;; k++) {
        SCOPED_TRACE(k);
        g_calls = 0;
        g_fail_from = k;
        rewind(fp);
        int r = pr_table_reentry(pt::str("T"), fp);
        if (r == 0)
            break;
        ASSERT_LT(k, 100);
        EXPECT_EQ(r, k <= in_set ? 999 : 999);
        EXPECT_EQ(rec->table.cset, old_c);
        EXPECT_EQ(rec->ccnt, 3);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(rec->table.cset[i].clum, 3 + i);
        EXPECT_STREQ(rec->table.cset[2].titl, "C2");
        EXPECT_EQ(rec->table.cset[3].clum, -1);
        EXPECT_EQ(ftell(fp), 0);
        dismiss_error();
    }
    EXPECT_GT(k, in_set + 3) << "register allocates after the preview";
    pe_table_malloc = pr_malloc;
    EXPECT_EQ(rec->ccnt, 4);
    EXPECT_NE(rec->table.cset, old_c);
    EXPECT_GT(ftell(fp), 0);
    fclose(fp);
}

TEST_F(Tab, LongStoredTitleStaysWhole)
{
    TableSpec s;
    s.ctitle0 = std::string(120, 'w');
    std::string path = show("T", s);
    register_click();
    ST_FIL_TABLE t = read_back(path);
    EXPECT_EQ(std::string(t.table.cset[0].titl), s.ctitle0);
    pr_fil_free(&t.hed, 1);

    // through the window: shown cut, committed untouched it stays whole;
    // edited, the field's text is stored
    open_window();
    pick(col_x(0) + 2, 12);
    ASSERT_EQ(t_point.type, 1);
    EXPECT_EQ(std::string(pe_table_sub_text(1, H_TITL)), std::string(65, 'w'));
    press(core_tbl, sub_button(1, H_COMMIT));
    EXPECT_EQ(std::string(tb_table_sub2_table.cset[0].titl), s.ctitle0);
    set_sub(1, H_TITL, "short");
    press(core_tbl, sub_button(1, H_COMMIT));
    EXPECT_STREQ(tb_table_sub2_table.cset[0].titl, "short");
}

// The preview: what a click selects, where the box sits (pixels), and the
// sub-panel shown.
TEST_F(Tab, PreviewHitsAndBox)
{
    show("T");
    open_window();
    EXPECT_EQ(fl_change, 1);
    EXPECT_FALSE(dm.of(BM_SUB_OPENED).empty());
    const Kttable &t = tb_table_sub2_table;
    int right = col_x(3), bottom = row_y(2);
    const struct {
        const char *what;
        int x, y, type, nx, ny;
    } cases[] = {
        {"column 1 heading", col_x(1) + 1, 11, 1, 1, -1},
        {"row 1 heading", 11, row_y(1) + 5, 2, -1, 1},
        {"cell 1,2", col_x(2) + 4, row_y(1) + 1, 3, 2, 1},
        {"corner", 12, 12, 0, 0, 0},
        {"left margin", 5, row_y(0) + 2, 0, 0, 0},
        {"top margin", col_x(0) + 2, 5, 0, 0, 0},
        {"beyond the last column", right + 1, row_y(0) + 2, 0, 0, 0},
        {"below the last row", col_x(0) + 2, bottom + 1, 0, 0, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        T_POINT before = t_point;
        int kind_before = fl_set_type_new;
        T_POINT want{};
        Edges under{};
        if (c.type) {
            pe_table_hit(c.x, c.y, &want);
            under = edges(want.x + (c.nx >= 0 ? 3 : 0), want.y + (c.ny >= 0 ? 3 : 0), want.w,
                          want.h);
        }
        pick(c.x, c.y);
        if (!c.type) {
            EXPECT_EQ(t_point.type, before.type);
            EXPECT_EQ(t_point.nx, before.nx);
            EXPECT_EQ(fl_set_type_new, kind_before) << "the sub-panel stays";
            continue;
        }
        EXPECT_EQ(t_point.type, c.type);
        EXPECT_EQ(t_point.nx, c.nx);
        EXPECT_EQ(t_point.ny, c.ny);
        EXPECT_EQ(fl_set_type_new, c.type);
        int bx = t_point.x + (c.nx >= 0 ? 3 : 0), by = t_point.y + (c.ny >= 0 ? 3 : 0);
        EXPECT_EQ(tb_table_box.x, bx);
        EXPECT_EQ(tb_table_box.y, by);
        EXPECT_TRUE(box_drawn_over(under));
    }
    EXPECT_EQ(t.ltc, 4);
    close_window();
    settle();
    EXPECT_EQ(fl_change, 0);
    EXPECT_FALSE(dm.of(BM_SUB_CLOSED).empty());
}

TEST_F(Tab, NoRowHeadingsPutsTheBoxOnePixelIn)
{
    TableSpec s;
    s.ltc = 0;
    show("T", s);
    open_window();
    pick(col_x(0) + 2, row_y(0) + 2);
    ASSERT_EQ(t_point.nx, 0);
    pick(9, row_y(1) + 2);
    EXPECT_EQ(t_point.ny, 0) << "no row-heading band: nothing left of the first column";
    Edges under = edges(col_x(1) + 1, row_y(1) + 3, 4 * 10, 2 * 10);
    pick(col_x(1) + 2, row_y(1) + 2);
    ASSERT_EQ(t_point.type, 3);
    EXPECT_EQ(tb_table_box.x, col_x(1) + 1);
    EXPECT_EQ(tb_table_box.y, row_y(1) + 3);
    EXPECT_TRUE(box_drawn_over(under));
}

// Commits of the sub-panels through their buttons, with the refusals.
TEST_F(Tab, SubPanelCommits)
{
    std::string path = show("T");
    open_window();

    // column heading: span 0 becomes 1, font and position from the choices
    pick(col_x(1) + 2, 12);
    ASSERT_EQ(fl_set_type_new, 1);
    EXPECT_STREQ(pe_table_sub_text(1, H_FONT), kMiddle);
    EXPECT_STREQ(pe_table_sub_text(1, H_POSI), kTbLeft);
    set_sub(1, H_SPAN, "0");
    set_sub(1, H_POSI, kTbRight);
    set_sub(1, H_FONT, kLarge);
    set_sub(1, H_TITL, "Head");
    press(core_tbl, sub_button(1, H_COMMIT));
    EXPECT_EQ(tb_table_sub2_table.cset[1].clum, 1);
    EXPECT_STREQ(pe_table_sub_text(1, H_SPAN), "1");
    EXPECT_EQ(tb_table_sub2_table.cset[1].posi, 2);
    EXPECT_EQ(tb_table_sub2_table.cset[1].font, 4);
    EXPECT_STREQ(tb_table_sub2_table.cset[1].titl, "Head");

    // a non-numeric span is refused and stores nothing
    set_sub(1, H_SPAN, "a");
    set_sub(1, H_TITL, "Other");
    size_t n = dm.got.size();
    press(core_tbl, sub_button(1, H_COMMIT));
    EXPECT_TRUE(refused_with(kBadForm, n));
    EXPECT_STREQ(tb_table_sub2_table.cset[1].titl, "Head");
    // cancel brings the committed values back
    press(core_tbl, sub_button(1, H_CANCEL));
    EXPECT_STREQ(pe_table_sub_text(1, H_SPAN), "1");
    EXPECT_STREQ(pe_table_sub_text(1, H_TITL), "Head");

    // row heading
    pick(12, row_y(1) + 2);
    ASSERT_EQ(fl_set_type_new, 2);
    set_sub(2, H_SPAN, "3");
    set_sub(2, H_TITL, "Row");
    press(core_tbl, sub_button(2, H_COMMIT));
    EXPECT_EQ(tb_table_sub2_table.lset[1].line, 3);

    // a cell: type buttons, digits, widths; the box still frames the
    // cell after its column grows
    pick(col_x(2) + 2, row_y(0) + 2);
    ASSERT_EQ(fl_set_type_new, 3);
    EXPECT_STREQ(pe_table_sub_text(3, C_MODE), kTbShowOnly);
    press(core_tbl, pe_table_type_button(3));
    EXPECT_TRUE(sub_button(3, C_PREC)->hed.id) << "a float type shows the digits";
    set_sub(3, C_PREC, "5");
    press(core_tbl, pe_table_type_button(0));
    EXPECT_FALSE(sub_button(3, C_PREC)->hed.id);
    EXPECT_STREQ(pe_table_sub_text(3, C_PREC), "2");
    set_sub(3, C_CHARS, "-4");
    set_sub(3, C_CELLW, "9");
    set_sub(3, C_MODE, kTbInput);
    press(core_tbl, sub_button(3, C_COMMIT));
    settle();
    Ktdset &d = tb_table_sub2_table.dset[2];
    EXPECT_EQ(d.type, 0);
    EXPECT_EQ(d.prec, 2);
    EXPECT_EQ(d.clum, 0);
    EXPECT_EQ(d.mode, 1);
    EXPECT_EQ(tb_table_sub2_table.cset[2].clum, 9);
    EXPECT_EQ(t_point.nx, 2);
    EXPECT_EQ(t_point.w, 9 * 10);
    EXPECT_EQ(tb_table_box.x, col_x(2) + 3);
    EXPECT_EQ(tb_table_box.w, 90);
    // the box drawn again over the wider cell: taking it away (XOR once
    // more) leaves the cell's own pixels, putting it back inverts them
    Edges framed = edges(col_x(2) + 3, row_y(0) + 3, 90, 10);
    TKboxc(core_tbl2, 1, &tb_table_box);
    EXPECT_TRUE(box_drawn_over(framed));

    // an empty cell height: characters, digits and width are stored first
    set_sub(3, C_CHARS, "7");
    set_sub(3, C_PREC, "1");
    set_sub(3, C_CELLW, "4");
    set_sub(3, C_CELLH, "");
    n = dm.got.size();
    press(core_tbl, sub_button(3, C_COMMIT));
    EXPECT_TRUE(refused_with(kEmpty, n));
    EXPECT_EQ(d.clum, 7);
    EXPECT_EQ(d.prec, 1);
    EXPECT_EQ(tb_table_sub2_table.cset[2].clum, 4);
    set_sub(3, C_CELLH, "1");
    press(core_tbl, sub_button(3, C_COMMIT));

    // closing hands the preview to the work copy; register writes it
    close_window();
    register_click();
    ST_FIL_TABLE t = read_back(path);
    EXPECT_EQ(t.table.cset[1].clum, 1);
    EXPECT_STREQ(t.table.cset[1].titl, "Head");
    EXPECT_EQ(t.table.lset[1].line, 3);
    EXPECT_STREQ(t.table.lset[1].titl, "Row");
    EXPECT_EQ(t.table.dset[2].clum, 7);
    EXPECT_EQ(t.table.dset[2].mode, 1);
    EXPECT_EQ(t.table.dset[2].type, 0);
    EXPECT_EQ(t.table.cset[2].clum, 4);
    pr_fil_free(&t.hed, 1);
}

// A font or position that the choice tables lack: the display shows
// nothing (not the last selection's text) and a commit keeps the value.
TEST_F(Tab, UnknownChoiceValuesAreKept)
{
    show("T");
    open_window();
    pick(col_x(0) + 2, 12);
    EXPECT_STREQ(pe_table_sub_text(1, H_FONT), kMiddle);
    tb_table_sub2_table.cset[1].font = 3;
    tb_table_sub2_table.cset[1].posi = 9;
    pick(col_x(1) + 2, 12);
    EXPECT_STREQ(pe_table_sub_text(1, H_FONT), "");
    EXPECT_STREQ(pe_table_sub_text(1, H_POSI), "");
    press(core_tbl, sub_button(1, H_COMMIT));
    EXPECT_EQ(tb_table_sub2_table.cset[1].font, 3);
    EXPECT_EQ(tb_table_sub2_table.cset[1].posi, 9);
    EXPECT_EQ(tb_table_sub2_table.cset[1].clum, 4);
}

// Bulk settings: scopes, toggles and "全項目", what is copied.
TEST_F(Tab, BulkSettings)
{
    show("T");
    open_window();
    Kttable &t = tb_table_sub2_table;

    // scope 3 with the title ticked; the fourth heading toggle turns
    // "全項目" on, unticking one turns it off
    pick(col_x(0) + 2, 12);
    set_sub(1, H_TITL, "Same");
    press(core_tbl, sub_button(1, H_BULK));
    ASSERT_TRUE(core_tbl3);
    Ktbutn **cols = pe_table_bulk_toggles(0);
    for (int i = 1; i <= 4; i++)
        press(core_tbl3, cols[i]);
    EXPECT_EQ(cols[0]->flg, 1);
    for (int i : {1, 2, 3})
        press(core_tbl3, cols[i]);
    EXPECT_EQ(cols[0]->flg, 0);
    EXPECT_EQ(pr_table_ikkatu_flg_get(0), 8);
    pr_table_diag_btn_yes_on(core_tbl3, nullptr, 5, 256, 0, 0);
    EXPECT_FALSE(core_tbl3);
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(t.cset[i].titl, "Same");
    EXPECT_EQ(t.cset[1].clum, 4) << "spans not ticked stay";

    // a cell with nothing ticked: only the colour goes to the others, the
    // selected cell takes every value
    pick(col_x(1) + 2, row_y(0) + 2);
    set_sub(3, C_CHARS, "11");
    t.dset[4].col = pt::str("#001002003");
    press(core_tbl, sub_button(3, C_ALLBULK));
    ASSERT_TRUE(core_tbl3);
    char *colour = t.dset[1].col;
    pr_table_diag_btn_yes_on(core_tbl3, nullptr, 5, 256, 0, 0);
    EXPECT_EQ(t.dset[1].clum, 11);
    EXPECT_EQ(t.dset[0].clum, 5);
    EXPECT_EQ(t.dset[4].col, colour);

    // scope 1 with the cell height: every row takes it, spans stay
    set_sub(3, C_CELLH, "4");
    set_sub(3, C_CELLW, "7");
    press(core_tbl, sub_button(3, C_COLBULK));
    ASSERT_TRUE(core_tbl3);
    Ktbutn **cells = pe_table_bulk_toggles(2);
    press(core_tbl3, cells[7]);  // セル幅
    press(core_tbl3, cells[8]);  // セル高さ
    pr_table_diag_btn_yes_on(core_tbl3, nullptr, 5, 256, 0, 0);
    EXPECT_EQ(t.lset[0].line, 4);
    EXPECT_EQ(t.lset[1].line, 4);
    EXPECT_EQ(t.cset[1].clum, 7) << "the selected cell's own width";
    EXPECT_EQ(t.cset[0].clum, 3);
    EXPECT_EQ(t.cset[2].clum, 5);

    // scope 2 with the cell width: every column takes it
    set_sub(3, C_CELLW, "6");
    press(core_tbl, sub_button(3, C_ROWBULK));
    ASSERT_TRUE(core_tbl3);
    press(core_tbl3, cells[7]);
    press(core_tbl3, cells[5]);  // 表示文字数
    pr_table_diag_btn_yes_on(core_tbl3, nullptr, 5, 256, 0, 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(t.cset[i].clum, 6);
    EXPECT_EQ(t.dset[0].clum, 11) << "row 0 takes the characters";
    EXPECT_EQ(t.dset[4].clum, 6) << "row 1 does not";

    // 中止 copies nothing
    set_sub(3, C_CHARS, "3");
    press(core_tbl, sub_button(3, C_ALLBULK));
    ASSERT_TRUE(core_tbl3);
    pr_table_diag_btn_no_on(core_tbl3, nullptr, 5, 256, 0, 0);
    EXPECT_EQ(t.dset[1].clum, 11);
}

}  // namespace
