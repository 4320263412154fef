// Tables of both forms with extreme shapes, entered through TKentry on a
// real panel: each shape is either entered and built, entered and left
// unbuilt by the settings check, or refused (not entered, KTerror set),
// and a normal table still enters and draws afterwards.  Cell indexes
// that overflow on a 100000 x 100000 first-form table fail as any index
// outside it does; a table whose widths are 0 has no visible cells; the
// scroll bars' callbacks keep positions within the data.
#include "ctl.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const int kLimitError = 0x4001;     // KTerror of a refused record

const char kFace[] = "#255255255";
const char kLight[] = "#250250000";
const char kDark[] = "#000000200";
const char kInk[] = "#000000000";
const char kRule[] = "#200000000";

// A first-form table of ncols x nlines units of width w and height 1, with
// ncells integer cells (entries) from the top left, units of 10 x 20.
struct Form1 {
    std::vector<Ktcset> cols;
    std::vector<Ktlset> lines;
    std::vector<Ktdset> cells;
    std::vector<int> data;
    Kttable t;
    Form1(int ncols, int nlines, int w, int ncells, int vw = 20, int vh = 8)
    {
        cols.assign((size_t)ncols, Ktcset{w, 0, nullptr, str(kInk), 0});
        cols.push_back({-1, 0, nullptr, nullptr, 0});
        lines.assign((size_t)nlines, Ktlset{1, 0, nullptr, str(kInk), 0});
        lines.push_back({-1, 0, nullptr, nullptr, 0});
        data.assign((size_t)ncells, 0);
        for (int k = 0; k < ncells; k++) {
            data[(size_t)k] = 10 * k + 1;
            cells.push_back({1, 4, 0, str(kInk), 2, 0, 0, &data[(size_t)k]});
        }
        cells.push_back({-1, 0, 0, nullptr, 0, 0, 0, nullptr});
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.x = 10;
        t.y = 10;
        t.mw = 10;
        t.mh = 20;
        t.vw = vw;
        t.vh = vh;
        t.pc = str(kFace);
        t.tc = str(kLight);
        t.bc = str(kDark);
        t.vc = str(kRule);
        t.hc = str(kRule);
        t.cset = cols.data();
        t.lset = lines.data();
        t.dset = cells.data();
    }
    Form1(const Form1 &) = delete;
};

// A second-form table of ncols x nlines units of width w and height h,
// with ncells integer cells from the top left, units of 10 x 20.
struct Form2 {
    std::vector<int> cw, lh;
    std::vector<Ktdtset> cells;
    std::vector<int> data;
    Kttable2 t;
    Form2(int ncols, int nlines, int w, int h, int ncells, int vw = 20, int vh = 8)
    {
        cw.assign((size_t)ncols, w);
        cw.push_back(-1);
        lh.assign((size_t)nlines, h);
        lh.push_back(-1);
        data.assign((size_t)ncells, 0);
        for (int k = 0; k < ncells; k++) {
            Ktdtset d;
            memset(&d, 0, sizeof d);
            d.dmode = 1;
            d.clum = 4;
            d.line = 1;
            d.col = str(kInk);
            d.bcol = str(kFace);
            d.vp = d.hp = 0;
            d.vc = d.hc = str(kRule);
            d.data = &data[(size_t)k];
            cells.push_back(d);
        }
        Ktdtset end;
        memset(&end, 0, sizeof end);
        end.dmode = -1;
        cells.push_back(end);
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE2;
        t.hed.flag = 1;
        t.x = 10;
        t.y = 10;
        t.wh = 2;
        t.mw = 10;
        t.mh = 20;
        t.vw = vw;
        t.vh = vh;
        t.cwd = cw.data();
        t.lhd = lh.data();
        t.tc = str(kLight);
        t.bc = str(kDark);
        t.sc = str(kFace);
        t.dtset = cells.data();
    }
    Form2(const Form2 &) = delete;
};

enum Outcome { Built, Unbuilt, Refused };

const char *name(Outcome o)
{
    return o == Built ? "built" : o == Unbuilt ? "entered, not built" : "refused";
}

class TableLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, 40, 40, 600, 400);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        if (core)
            TKdelete(core, 2, NULL);
        scr.reset();
    }
    // Enter obj (whose runtime record is *inf) and tell what became of it;
    // whatever it was, it is taken out again.
    Outcome enter(Ktobj *obj, int **inf)
    {
        TKentry(core, 0, obj);
        int err = KTerror;
        ctl::pump(scr->root);
        Outcome o = Refused;
        if (obj->id) {
            o = *inf ? Built : Unbuilt;
            EXPECT_EQ(err, 0);
            TKdelete(core, 0, obj);
        } else {
            EXPECT_EQ(err, kLimitError);
            TKerase(core, 0, obj);     // erasing what was never entered draws in range
        }
        EXPECT_EQ(*inf, nullptr) << "the record is freed on removal";
        return o;
    }
    // A normal table of each form enters and draws after whatever came
    // before: its runtime record is built and its frame shows.
    void normal_tables_draw()
    {
        Form1 a(3, 2, 2, 6);
        TKentry(core, 0, &a.t);
        EXPECT_NE(a.t.inf, nullptr);
        Form2 b(3, 2, 2, 1, 6);
        b.t.y = 200;
        TKentry(core, 0, &b.t);
        EXPECT_NE(b.t.inf, nullptr);
        XSync(scr->root->dis, False);
        unsigned long back = scr->pixel(core, 300, 380);
        EXPECT_NE(scr->pixel(core, a.t.x, a.t.y), back) << "first form's frame";
        EXPECT_NE(scr->pixel(core, b.t.x, b.t.y), back) << "second form's frame";
        TKdelete(core, 0, &a.t);
        TKdelete(core, 0, &b.t);
    }
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// Each shape, entered into a panel under the sanitizers: built, or left
// unbuilt where the settings check says so, or refused before anything
// is allocated; never a report or an exit.
TEST_F(TableLimitsTest, ShapesAreBuiltOrRefused)
{
    struct Shape1 {
        const char *what;
        int cols, lines, w, cells;
        std::function<void(Kttable &)> set;
        Outcome want;
    };
    auto none = [](Kttable &) {};
    const Shape1 first[] = {
        {"100000 x 100000 cells", 100000, 100000, 1, 3, none, Built},
        {"widths 0", 4, 3, 0, 12, none, Built},
        {"a negative width", 4, 3, -5, 12, none, Built},
        {"width INT_MAX", 2, 2, INT_MAX, 4, none, Refused},
        {"widths adding past INT_MAX", 3, 1, INT_MAX / 2, 3, none, Refused},
        {"unit INT_MAX", 2, 2, 1, 4, [](Kttable &t) { t.mw = INT_MAX; }, Refused},
        {"unit 0", 2, 2, 1, 4, [](Kttable &t) { t.mh = 0; }, Unbuilt},
        {"view INT_MAX", 2, 2, 1, 4, [](Kttable &t) { t.vw = INT_MAX; }, Refused},
        {"view 0", 2, 2, 1, 4, [](Kttable &t) { t.vh = 0; }, Unbuilt},
        {"view negative", 2, 2, 1, 4, [](Kttable &t) { t.vw = -3; }, Unbuilt},
        {"line titles INT_MAX", 2, 2, 1, 4, [](Kttable &t) { t.ltc = INT_MAX; }, Refused},
        {"column titles negative", 2, 2, 1, 4, [](Kttable &t) { t.ctc = -1; }, Refused},
        {"titles and view near INT_MAX", 2, 2, 1, 4,
         [](Kttable &t) {
             t.vw = INT_MAX;
             t.ltc = INT_MAX - 1;
         },
         Refused},
    };
    for (const Shape1 &s : first) {
        Form1 f(s.cols, s.lines, s.w, s.cells);
        s.set(f.t);
        EXPECT_STREQ(name(enter(&f.t.hed, &f.t.inf)), name(s.want)) << "first form: " << s.what;
    }

    struct Shape2 {
        const char *what;
        int cols, lines, w, h, cells;
        std::function<void(Kttable2 &)> set;
        Outcome want;
    };
    auto none2 = [](Kttable2 &) {};
    const Shape2 second[] = {
        {"32768 x 16384 cells", 32768, 16384, 1, 1, 4, none2, Refused},
        {"100000 x 100000 cells", 100000, 100000, 1, 1, 4, none2, Refused},
        {"512 x 512 cells", 512, 512, 1, 1, 4, none2, Built},
        {"widths 0", 4, 3, 0, 1, 12, none2, Built},
        {"heights 0", 4, 3, 1, 0, 12, none2, Built},
        {"width INT_MAX", 2, 2, INT_MAX, 1, 4, none2, Refused},
        {"height INT_MAX", 2, 2, 1, INT_MAX, 4, none2, Refused},
        {"unit INT_MAX", 2, 2, 1, 1, 4, [](Kttable2 &t) { t.mh = INT_MAX; }, Refused},
        {"unit negative", 2, 2, 1, 1, 4, [](Kttable2 &t) { t.mw = -1; }, Unbuilt},
        {"view INT_MAX", 2, 2, 1, 1, 4, [](Kttable2 &t) { t.vh = INT_MAX; }, Refused},
        {"view 0", 2, 2, 1, 1, 4, [](Kttable2 &t) { t.vw = 0; }, Unbuilt},
        {"bevel INT_MAX", 2, 2, 1, 1, 4, [](Kttable2 &t) { t.wh = INT_MAX; }, Refused},
        {"bevel INT_MIN", 2, 2, 1, 1, 4, [](Kttable2 &t) { t.wh = INT_MIN; }, Refused},
        {"headings INT_MAX and 1", 4, 4, 1, 1, 16,
         [](Kttable2 &t) {
             t.ctl = INT_MAX;
             t.mctl = 1;
         },
         Refused},
        {"moving headings near INT_MAX", 4, 4, 1, 1, 16,
         [](Kttable2 &t) {
             t.ltc = 2;
             t.mltc = INT_MAX - 1;
         },
         Refused},
        {"heading count negative", 4, 4, 1, 1, 16, [](Kttable2 &t) { t.mctl = -1; }, Unbuilt},
        {"headings filling the grid", 4, 4, 1, 1, 16,
         [](Kttable2 &t) {
             t.ctl = 2;
             t.mctl = 2;
         },
         Unbuilt},
    };
    for (const Shape2 &s : second) {
        Form2 f(s.cols, s.lines, s.w, s.h, s.cells);
        s.set(f.t);
        EXPECT_STREQ(name(enter(&f.t.hed, &f.t.inf)), name(s.want)) << "second form: " << s.what;
    }
    normal_tables_draw();
}

// A record changed past the limits after it was entered is not built
// again at the next draw, and draws again once it is back in range.
TEST_F(TableLimitsTest, ChangedPastTheLimitsIsNotDrawn)
{
    Form2 f(4, 4, 1, 1, 16);
    TKentry(core, 0, &f.t);
    ASSERT_NE(f.t.inf, nullptr);
    std::vector<int> wide(70000, 1);
    wide.push_back(-1);
    f.t.cwd = wide.data();          // 70000 x 4 positions
    TKdisplay(core, 0, &f.t);
    EXPECT_EQ(f.t.inf, nullptr);
    f.t.cwd = f.cw.data();
    TKdisplay(core, 0, &f.t);
    EXPECT_NE(f.t.inf, nullptr);

    Form1 g(4, 4, 1, 16);
    g.t.y = 200;
    TKentry(core, 0, &g.t);
    ASSERT_NE(g.t.inf, nullptr);
    g.t.mw = INT_MAX / 2;
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(g.t.inf, nullptr);
    g.t.mw = 10;
    TKdisplay(core, 0, &g.t);
    EXPECT_NE(g.t.inf, nullptr);
    TKdelete(core, 0, &f.t);
    TKdelete(core, 0, &g.t);
}

// On a 100000 x 100000 first-form table with three cells in its first
// line, indexes outside the table and indexes whose line * columns leaves
// the int range fail like any position without a cell; the cells there
// still answer, and changing all cells touches only the cells there is.
TEST_F(TableLimitsTest, OverflowingIndexesFailOnAHugeTable)
{
    Form1 f(100000, 100000, 1, 3);
    TKentry(core, 0, &f.t);
    ASSERT_NE(f.t.inf, nullptr);
    double v = -1;
    ASSERT_EQ(TKtbdata(&f.t.hed, 0, 2, &v), 0);
    EXPECT_EQ(v, 21);
    int x, y, w, h;
    EXPECT_EQ(TKcellgeom(&f.t.hed, 0, 1, &x, &y, &w, &h), 0);
    EXPECT_GT(w, 0);

    struct Index {
        int line, clum;
    };
    const Index bad[] = {
        {21475, 0},             // 21475 * 100000 wraps to a negative index
        {42950, 1},             // wraps past a whole turn to a small one
        {99999, 99999},         // the last position: beyond the cells
        {0, 3},                 // first line, no cell
        {100000, 0},            // one line past the table
        {0, 100000},
        {-1, 0},
        {0, -1},
        {INT_MAX, INT_MAX},
        {INT_MIN, 0},
    };
    for (const Index &i : bad) {
        v = 77;
        EXPECT_EQ(TKtbdata(&f.t.hed, i.line, i.clum, &v), 5) << i.line << "," << i.clum;
        EXPECT_EQ(v, 77);
        x = y = w = h = 77;
        EXPECT_EQ(TKcellgeom(&f.t.hed, i.line, i.clum, &x, &y, &w, &h), -1)
            << i.line << "," << i.clum;
        EXPECT_EQ(x + y + w + h, 4 * 77) << "outputs untouched";
    }

    // a changed entry is taken by no bad position (a negative line or
    // column selects a range there), then by the whole table
    Ktidat2 **cells = ((Kttbinf *)f.t.inf)->idata;
    f.cells[0].prec = 3;
    f.cells[1].prec = 4;
    for (const Index &i : bad)
        if (i.line >= 0 && i.clum >= 0)
            TKchgcell(core, &f.t.hed, i.line, i.clum);
    EXPECT_EQ(cells[0]->idata.prec, 0);
    EXPECT_EQ(cells[1]->idata.prec, 0);
    TKchgcell(core, &f.t.hed, -1, -1);
    EXPECT_EQ(cells[0]->idata.prec, 3);
    EXPECT_EQ(cells[1]->idata.prec, 4);
    f.cells[1].prec = 5;
    TKchgcell(core, &f.t.hed, 0, -1);
    EXPECT_EQ(cells[1]->idata.prec, 5);
    TKdelete(core, 0, &f.t);
}

// Cells of 0 width do not show: a first-form cell there has an empty
// visible rectangle (w = h = 0, result 0); the second form has no cell
// there (-1).
TEST_F(TableLimitsTest, CellsOfZeroWidthDoNotShow)
{
    Form1 f(3, 2, 0, 6);
    TKentry(core, 0, &f.t);
    ASSERT_NE(f.t.inf, nullptr);
    for (int clum = 0; clum < 3; clum++) {
        int x = -7, y = -7, w = -7, h = -7;
        EXPECT_EQ(TKcellgeom(&f.t.hed, 1, clum, &x, &y, &w, &h), 0);
        EXPECT_EQ(w, 0) << clum;
        EXPECT_EQ(h, 0) << clum;
    }
    TKdelete(core, 0, &f.t);

    Form2 g(3, 2, 0, 1, 6);
    TKentry(core, 0, &g.t);
    ASSERT_NE(g.t.inf, nullptr);
    int x = -7, y = -7, w = -7, h = -7;
    EXPECT_EQ(TKcellgeom(&g.t.hed, 1, 1, &x, &y, &w, &h), -1);
    EXPECT_EQ(w, -7);
    TKdelete(core, 0, &g.t);
}

// The runtime record built directly (TKtbinf, as the table's own steps
// and the builder call it) for a table whose unit is 0 or negative wide
// or high, which the settings check never lets draw: the data has no
// units to count, so no scroll bars are made and nothing divides by the
// unit; the record is freed again.  A unit of one pixel still gets its
// bars when the data does not fit.
TEST_F(TableLimitsTest, RecordOfAUnitlessTableHasNoBars)
{
    struct Case {
        int mw, mh;
        bool bars;
    } cases[] = {
        {0, 20, false}, {10, 0, false}, {0, 0, false}, {-10, 20, false}, {10, -20, false},
        {1, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mw) + " x " + std::to_string(c.mh));
        Form1 f(40, 30, 2, 12, 20, 8);      // 80 x 30 units in a 20 x 8 view
        f.t.mw = c.mw;
        f.t.mh = c.mh;
        TKtbinf(core, 0, &f.t);
        Kttbinf *i = (Kttbinf *)f.t.inf;
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->sbcomb != nullptr, c.bars);
        EXPECT_EQ(i->vsbar != nullptr, c.bars);
        if (!c.bars) {
            TKtbsbar(&f.t, i);              // asked again on its own
            EXPECT_EQ(i->sbcomb, nullptr);
        }
        TKtbinf(core, 1, &f.t);
        EXPECT_EQ(f.t.inf, nullptr);
    }
}

// The second form's runtime record built directly for a record with no
// columns, lines or settings (all zero): an empty record that is freed
// again, nothing read from the absent arrays.
TEST_F(TableLimitsTest, RecordOfAnEmptySecondFormTable)
{
    Kttable2 t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOTABLE2;
    TKtb2inf(core, 0, &t);
    Kttb2inf *i = (Kttb2inf *)t.inf;
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->cct, 0);
    EXPECT_EQ(i->lct, 0);
    EXPECT_EQ(i->allidata[0], nullptr);
    TKtb2inf(core, 1, &t);
    EXPECT_EQ(t.inf, nullptr);
}

// The bars' callbacks keep a scroll position within the data the view
// does not show, whatever the bar passes: INT_MAX goes to the last
// position, a negative one to 0.
TEST_F(TableLimitsTest, BarCallbacksKeepTheScrollInRange)
{
    Form1 a(40, 30, 2, 1200, 20, 8);          // 80 x 30 units in a 20 x 8 view
    TKentry(core, 0, &a.t);
    Kttbinf *ia = (Kttbinf *)a.t.inf;
    ASSERT_NE(ia, nullptr);
    ASSERT_NE(ia->vsbar, nullptr);
    ASSERT_NE(ia->hsbar, nullptr);
    ia->vsbar->sub(core, INT_MAX, ia->vsbar);
    EXPECT_EQ(ia->lpt, 30 - 8);
    ia->hsbar->sub(core, INT_MAX, ia->hsbar);
    EXPECT_EQ(ia->cpt, 80 - 20);
    ia->vsbar->sub(core, INT_MIN, ia->vsbar);
    EXPECT_EQ(ia->lpt, 0);
    TKdelete(core, 0, &a.t);

    Form2 b(40, 30, 2, 1, 1200, 20, 8);
    TKentry(core, 0, &b.t);
    Kttb2inf *ib = (Kttb2inf *)b.t.inf;
    ASSERT_NE(ib, nullptr);
    ASSERT_NE(ib->vsbar, nullptr);
    ASSERT_NE(ib->hsbar, nullptr);
    ib->vsbar->sub(core, INT_MAX, ib->vsbar);
    EXPECT_EQ(ib->lpt, 30 - 8);
    ib->hsbar->sub(core, INT_MAX, ib->hsbar);
    EXPECT_EQ(ib->cpt, 80 - 20);
    ib->hsbar->sub(core, -5, ib->hsbar);
    EXPECT_EQ(ib->cpt, 0);
    TKdelete(core, 0, &b.t);
}

}  // namespace
