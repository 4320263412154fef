// The second-form table's rig: a table written with the record library
// (T2Spec), propedit's panel and cell-attribute window driven with XTest
// (buttons, fields, choices, cell clicks and drags in the preview), and
// the record read back.  Shared by the table2 test files.
#ifndef BREVIX_TESTS_T2RIG_H
#define BREVIX_TESTS_T2RIG_H

#include "panels_rig.h"
#include "choice.h"
#include "table2.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace t2 {

using pt::str;

// A table as the record library writes it: rows x cols cells; cell k
// has dmode 1, clum 4 + k, line 1, idec k, posi left 1 right 2 centre,
// posi2 top 3 bottom 4 top-aligned, a decimal datum 100 + k.
struct T2Spec {
    int rows = 3, cols = 4, wh = 1, mw = 10, mh = 10, ctl = 0, ltc = 0, mctl = 0, mltc = 0;
    std::vector<int> widths = {2, 3, 2, 4}, heights = {1, 2, 1};
    std::vector<std::string> csym = {"C0", "", "C2", ""}, lsym = {"", "R1", ""};
    std::string subs = "on_scroll", subb = "on_begin", sube = "on_end";
    bool symbols = true;
    // changes cell k after the defaults (its data must outlive the write)
    std::function<void(int k, Ktdtset &c)> cell;
};

class Rig : public pp::Panels {
protected:
    void TearDown() override
    {
        pe_table2_malloc = pr_malloc;
        if (fl_table2)
            pr_table2_close();
        // the copied cells last as long as the program: no test's copy
        // reaches the next test
        pe_table2_copy_clear();
        pp::Panels::TearDown();
    }
    std::string write_t2(const std::string &label, const T2Spec &s = T2Spec())
    {
        std::vector<int> w = s.widths, h = s.heights;
        w.resize((size_t)s.cols, w.empty() ? 1 : w.back());
        h.resize((size_t)s.rows, h.empty() ? 1 : h.back());
        w.push_back(-1);
        h.push_back(-1);
        int n = s.rows * s.cols;
        std::vector<Ktdtset> cells((size_t)n + 1);
        std::vector<int> data((size_t)n);
        for (int k = 0; k < n; k++) {
            Ktdtset &c = cells[(size_t)k];
            c.dmode = 1;
            c.clum = 4 + k;
            c.line = 1;
            c.col = str("#000000000");
            c.bcol = str("#255255255");
            c.posi = (1 << 24) + (2 << 16) + 0;
            c.posi2 = (3 << 24) + (4 << 16) + 1;
            c.idec = k;
            c.type = 0;
            data[(size_t)k] = 100 + k;
            c.data = &data[(size_t)k];
            if (s.cell)
                s.cell(k, c);
        }
        cells[(size_t)n].dmode = -1;
        Kttable2 t;
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE2;
        t.hed.flag = 1;
        t.x = 5;
        t.y = 6;
        t.wh = s.wh;
        t.mw = s.mw;
        t.mh = s.mh;
        t.vw = 8;
        t.vh = 3;
        t.cwd = w.data();
        t.lhd = h.data();
        t.ctl = s.ctl;
        t.ltc = s.ltc;
        t.mctl = s.mctl;
        t.mltc = s.mltc;
        t.tc = str("#200200200");
        t.bc = str("#050050050");
        t.sc = str("#100100100");
        t.dtset = cells.data();
        std::vector<char *> cs, ls;
        for (int i = 0; i < s.cols; i++)
            cs.push_back(str(i < (int)s.csym.size() ? s.csym[(size_t)i].c_str() : ""));
        for (int j = 0; j < s.rows; j++)
            ls.push_back(str(j < (int)s.lsym.size() ? s.lsym[(size_t)j].c_str() : ""));
        std::string subs = s.subs, subb = s.subb, sube = s.sube;
        return write_record(label, [&](FILE *fp) {
            return pr_table2_write(fp, &t, str(label.c_str()), subb.empty() ? nullptr : &subb[0],
                                   sube.empty() ? nullptr : &sube[0],
                                   subs.empty() ? nullptr : &subs[0],
                                   s.symbols ? cs.data() : nullptr,
                                   s.symbols ? ls.data() : nullptr);
        });
    }
    ST_FIL_TABLE2 back(const std::string &path)
    {
        return read_back<ST_FIL_TABLE2>(path, pr_table2_read);
    }
    void click_in(Ktcore *c, int ox, int oy)
    {
        int x, y;
        at_in(c, ox, oy, &x, &y);
        kt::move_to(root->dis, x + 1, y + 1);
        settle();
        kt::click(root->dis, x, y);
        XSync(root->dis, False);
        settle();
    }
    void press_in(Ktcore *c, Ktbutn *b) { click_in(c, b->x + b->w / 2, b->y + 10); }
    // A drag in the preview area from one point to another.
    void drag(int x0, int y0, int x1, int y1)
    {
        int a, b, c, d;
        at_in(core_table2_prev, x0, y0, &a, &b);
        at_in(core_table2_prev, x1, y1, &c, &d);
        kt::move_to(root->dis, a, b);
        settle();
        kt::button(root->dis, 1, true);
        settle();
        kt::move_to(root->dis, (a + c) / 2, (b + d) / 2);
        kt::move_to(root->dis, c, d);
        settle();
        kt::button(root->dis, 1, false);
        settle();
    }
    // The centre of a cell's drawn box in the preview.
    static void centre(int line, int clum, int *x, int *y)
    {
        pr_table2_seru_calc(line, clum);
        *x = bf_table2_ato_x + bf_table2_ato_w / 2;
        *y = bf_table2_ato_y + bf_table2_ato_h / 2;
    }
    void drag_cells(int l0, int c0, int l1, int c1)
    {
        int x0, y0, x1, y1;
        centre(l0, c0, &x0, &y0);
        centre(l1, c1, &x1, &y1);
        drag(x0, y0, x1, y1);
    }
    void click_cell(int line, int clum)
    {
        int x, y;
        centre(line, clum, &x, &y);
        click_in(core_table2_prev, x, y);
    }
    void open_window()
    {
        press(T2_ATTR);
        ASSERT_EQ(fl_table2, 1);
        ASSERT_TRUE(core_table2_prev);
        ASSERT_TRUE(kt::wait_viewable(root->dis, core_table2_prev->kit));
        settle();
    }
    // The window's close request as the toolkit runs it.
    void close_window()
    {
        Ktcore *outer = core_table2;
        ASSERT_TRUE(outer);
        ASSERT_EQ(pr_table2_ichiran_exit(outer), 0);
        TKclose(outer);
        settle();
    }
    // A property button of the area (or the heading sub-panel), then the
    // value keyed and Return.
    // A main-panel field keyed; a field that has the keys (after its
    // refusal) is keyed again without its button.
    void key_main(int row, const std::string &value)
    {
        if (pt_keyin != field(row)) {
            type_into(row, value);
            return;
        }
        for (size_t i = text(row).size(); i > 0; i--) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
        keys(value);
    }
    void key_area(int pos, const std::string &value)
    {
        Ktbutn *b = pe_table2_area_button(pos);
        if (pe_table2_keyin_now() != pe_table2_area_field(pos)) {
            press_in(core_table2, b);
        } else {
            // the keys go where the pointer is: back into the window
            int x, y;
            Ktitext *f = (Ktitext *)pe_table2_area_field(pos);
            at_in(core_table2, f->x + 2, f->y + 2, &x, &y);
            kt::move_to(root->dis, x, y);
            settle();
        }
        // the caret may stand at either end: both ways cleared
        size_t n = strlen(pe_table2_area_text(pos));
        for (size_t i = 0; i < n; i++) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
        keys(value);
    }
    void key_head(int i, const std::string &value)
    {
        press_in(pe_table2_head_core(), pe_table2_head_button(i));
        size_t n = strlen(pe_table2_head_text(i));
        for (size_t k = 0; k < n; k++) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
        keys(value);
    }
    // A choice of the area (or of the panel in): press on its button,
    // release over the item.
    void choose_in(PE_CHOICE *c, int item, Ktcore *in = nullptr)
    {
        choose(in ? in : core_table2, c, item);
    }
    static const SERU_JYOUTAI &st(int line, int clum)
    {
        return tb_table2_seru_jyoutai[line * tb_table2_ccnt_new + clum];
    }
};

}  // namespace t2

#endif
