// The second-form table in a real panel: the heading regions and their
// frames, cells joined over columns and lines with their placeholders and
// rules, hidden columns, the cut fixed heading band of a table wider than
// its view, child windows and bars, scrolling by the bars with the start
// cell reported, the layout kept or built again after the record changed;
// the cell services of both table forms (value, visible rectangle,
// changed settings); and editing: clicks and keys on joined cells, the
// move rules typed with XTest, Up and Down in the column, scrolling cells
// into view, the bar's step in pixels.
#include "ctl.h"

#include <X11/keysym.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using ctl::str;

namespace {

const char kFace[] = "#255255255";
const char kLight[] = "#250250000";
const char kDark[] = "#000000200";
const char kBar[] = "#200200200";
const char kInk[] = "#000000000";
const char kRule[] = "#200000000";

struct Start {
    int line, clum, mode;
    bool operator==(const Start &o) const
    {
        return line == o.line && clum == o.clum && mode == o.mode;
    }
};

std::ostream &operator<<(std::ostream &os, const Start &s)
{
    return os << s.line << "," << s.clum << "/" << s.mode;
}

std::vector<Start> starts;     // what subs received

int on_scroll(Ktcore *, Kttable2 *, int line, int clum, int mode)
{
    starts.push_back({line, clum, mode});
    return 0;
}

// A second-form table of integer cells: columns and lines of the given
// units (10 by 20 pixels), frames of bevel 2, the four heading counts, and
// every entry editable with a right and bottom rule.  cells < 0 makes one
// entry per position; else that many entries before the end marker.
struct Grid2 {
    std::vector<int> cw, lh;
    std::vector<Ktdtset> cells;
    std::vector<int> data;
    Kttable2 t;

    Grid2(const std::vector<int> &widths, const std::vector<int> &heights, int vw, int vh,
          int ctl = 0, int ltc = 0, int mctl = 0, int mltc = 0, int cells_n = -1)
        : cw(widths), lh(heights)
    {
        cw.push_back(-1);
        lh.push_back(-1);
        size_t n = widths.size() * heights.size();
        if (cells_n >= 0)
            n = (size_t)cells_n;
        data.assign(n, 0);
        for (size_t k = 0; k < n; k++) {
            Ktdtset d;
            memset(&d, 0, sizeof d);
            d.dmode = 1;
            d.clum = 4;
            d.line = 1;
            d.col = str(kInk);
            d.bcol = str(kFace);
            d.posi = 2;
            d.vp = 0;
            d.hp = 0;
            d.vc = str(kRule);
            d.hc = str(kRule);
            d.data = &data[k];
            cells.push_back(d);
        }
        Ktdtset end;
        memset(&end, 0, sizeof end);
        end.dmode = -1;
        cells.push_back(end);
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE2;
        t.hed.flag = 1;
        t.x = 20;
        t.y = 20;
        t.wh = 2;
        t.mw = 10;
        t.mh = 20;
        t.vw = vw;
        t.vh = vh;
        t.cwd = cw.data();
        t.lhd = lh.data();
        t.ctl = ctl;
        t.ltc = ltc;
        t.mctl = mctl;
        t.mltc = mltc;
        t.tc = str(kLight);
        t.bc = str(kDark);
        t.sc = str(kBar);
        t.dtset = cells.data();
        t.subs = on_scroll;
    }
    Grid2(const Grid2 &) = delete;
    Ktdtset &at(int line, int clum) { return cells[(size_t)clum + (size_t)line * (cw.size() - 1)]; }
};

Kttb2inf *inf(Kttable2 &t) { return (Kttb2inf *)t.inf; }

Ktidat3 *cell(Kttable2 &t, int line, int clum)
{
    return TKtb2cellsearch(&t, inf(t), clum, line);
}

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &os, const Rect &r)
{
    return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

Rect geom(Ktobj *t, int line, int clum, int *result = nullptr)
{
    Rect r{-7, -7, -7, -7};
    int res = TKcellgeom(t, line, clum, &r.x, &r.y, &r.w, &r.h);
    if (result)
        *result = res;
    return r;
}

class Table2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        starts.clear();
        old_posi = KTtbposi;
        KTtbposi = 0;
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, 40, 40, 700, 500);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        if (core)
            TKdelete(core, 2, NULL);
        grids.clear();
        scr.reset();
        KTtbposi = old_posi;
    }
    Grid2 &grid(const std::vector<int> &cw, const std::vector<int> &lh, int vw, int vh,
                int ctl = 0, int ltc = 0, int mctl = 0, int mltc = 0, int cells_n = -1)
    {
        grids.emplace_back(new Grid2(cw, lh, vw, vh, ctl, ltc, mctl, mltc, cells_n));
        return *grids.back();
    }
    // Enter a table and wait until its child windows are mapped.
    void enter(Kttable2 &t)
    {
        TKentry(core, 0, &t);
        ASSERT_NE(inf(t), nullptr);
        for (Ktcore *c : {inf(t)->ctcore, inf(t)->ltcore, inf(t)->tbcore})
            if (c) {
                ASSERT_TRUE(kt::wait_for([&] {
                    ctl::pump(scr->root);
                    return c->stat == 1 && c->inf && c->inf->flv == 1;
                }));
            }
        XSync(dis(), False);
    }
    Display *dis() { return scr->root->dis; }
    unsigned long pixel(Ktcore *c, int x, int y)
    {
        XSync(dis(), False);
        return scr->pixel(c, x, y);
    }

    std::vector<std::unique_ptr<Grid2>> grids;
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int old_posi = 0;
};

// All four heading kinds in a table that fits its view: seven framed areas
// that line up, each region's cells on the table's panel, the fixed
// column-heading band widened by a bevel at the two columns next to the
// moving heading frames so that its columns line up with those below.
TEST_F(Table2Test, HeadingRegionsLineUp)
{
    Grid2 &g = grid({3, 4, 5, 5, 5}, {1, 1, 1, 1, 1}, 25, 6, 1, 1, 1, 1);
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    EXPECT_EQ(i->tw, 220);
    EXPECT_EQ(i->th, 100);
    EXPECT_EQ(i->vw, 220);
    EXPECT_EQ(i->vh, 100);
    EXPECT_EQ(std::make_tuple(i->cltit, i->mcltit, i->litit, i->mlitit), std::make_tuple(3, 4, 1, 1));
    EXPECT_EQ(i->ctcore, nullptr);
    EXPECT_EQ(i->ltcore, nullptr);
    EXPECT_EQ(i->tbcore, nullptr);
    EXPECT_EQ(i->sbcomb, nullptr);
    EXPECT_EQ(i->koretu, nullptr);
    EXPECT_EQ(i->kogyou, nullptr);
    struct {
        const char *name;
        Rect got, want;
    } areas[] = {
        {"fixed corner", {i->pnx, i->pny, i->pnw, i->pnh}, {0, 0, 34, 24}},
        {"fixed column band", {i->ctx, i->cty, i->ctw, i->cth}, {34, 0, 198, 24}},
        {"fixed line band", {i->ltx, i->lty, i->ltw, i->lth}, {0, 24, 34, 88}},
        {"moving corner", {i->mpnx, i->mpny, i->mpnw, i->mpnh}, {34, 24, 44, 24}},
        {"moving column band", {i->mctx, i->mcty, i->mctw, i->mcth}, {78, 24, 154, 24}},
        {"moving line band", {i->mltx, i->mlty, i->mltw, i->mlth}, {34, 48, 44, 64}},
        {"body", {i->tbx, i->tby, i->tbw, i->tbh}, {78, 48, 154, 64}},
    };
    for (auto &a : areas)
        EXPECT_EQ(a.got, a.want) << a.name;

    // cells in the table's panel: region code and visible rectangle
    struct {
        int line, clum, flg;
        Rect r;
    } cells[] = {
        {0, 0, 0, {22, 22, 30, 20}},
        {0, 1, 1, {56, 22, 42, 20}},   // next to the moving corner's frame
        {0, 2, 1, {98, 22, 52, 20}},   // next to the moving band's frame
        {0, 3, 1, {150, 22, 50, 20}},
        {1, 1, 0, {56, 46, 40, 20}},
        {1, 2, 3, {100, 46, 50, 20}},
        {1, 0, 2, {22, 46, 30, 22}},
        {2, 0, 2, {22, 68, 30, 22}},
        {3, 0, 2, {22, 90, 30, 20}},
        {2, 1, 4, {56, 70, 40, 20}},
        {2, 2, 5, {100, 70, 50, 20}},
        {4, 4, 5, {200, 110, 50, 20}},
    };
    for (auto &c : cells) {
        SCOPED_TRACE(std::to_string(c.line) + "," + std::to_string(c.clum));
        Ktidat3 *p = cell(g.t, c.line, c.clum);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->flg, c.flg);
        EXPECT_EQ(p->core, core);
        EXPECT_EQ(p->idata.hed.type & 0xFFFF, 0xFFF7);
        EXPECT_EQ(p->idata.mode, 0x21);
        EXPECT_EQ((Kttable2 *)p->idata.id, &g.t);
        int r = -1;
        EXPECT_EQ(geom(&g.t.hed, c.line, c.clum, &r), c.r);
        EXPECT_EQ(r, 0);
    }
    // the right edges of the fixed band's columns meet those below
    EXPECT_EQ(56 + 42, 20 + i->mpnx + i->mpnw);
    // every entry is a cell: no placeholders
    EXPECT_EQ(i->allcnt, 25);

    // the frames: sunken bevels, dark at the top left, light at the
    // bottom right
    unsigned long dark = scr->colour(core, kDark), light = scr->colour(core, kLight);
    EXPECT_EQ(pixel(core, 20 + 78, 20 + 48), dark) << "body frame, top left";
    EXPECT_EQ(pixel(core, 20 + 78 + 153, 20 + 48 + 63), light) << "body frame, bottom right";
    EXPECT_EQ(pixel(core, 20 + 34 + 1, 20 + 1), dark) << "fixed column band frame";
    TKdelete(core, 0, &g.t);
    EXPECT_EQ(g.t.inf, nullptr);
}

// Joins: a 2 x 2 join makes one cell as large as its two columns and two
// lines and three placeholders; covered positions have no cell and fold
// to the join's top left; joins stop at the table's edge, where the
// joined cell has no rule; a hidden column has cells of width 0 that are
// never found.
TEST_F(Table2Test, JoinsPlaceholdersAndHiddenColumns)
{
    Grid2 &g = grid({3, 4, 5, 6}, {1, 2, 1, 1}, 20, 6);
    g.t.wh = 3;
    g.at(1, 1).rjoin = 1;
    g.at(1, 1).djoin = 1;
    g.at(0, 3).rjoin = 1;      // on the last column: nothing to join
    g.at(2, 3).djoin = 1;      // down to the last line
    g.at(3, 0).djoin = 1;      // on the last line
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    // no headings: the body alone, at the table's place, in one frame
    EXPECT_EQ((Rect{i->tbx, i->tby, i->tbw, i->tbh}), (Rect{0, 0, 186, 106}));
    ASSERT_NE(i->rccomb, nullptr);
    EXPECT_NE(i->rccomb->obj[0], nullptr);
    EXPECT_EQ(i->rccomb->obj[1], nullptr);
    EXPECT_EQ(((Ktrect *)i->rccomb->obj[0])->wh, 3);
    EXPECT_EQ(i->tbcomb->x, 20 + 3);
    EXPECT_EQ(i->allcnt, 16);
    int holders = 0;
    for (int k = 0; k < i->allcnt; k++)
        if (i->allidata[k]->id == -1) {
            holders++;
            EXPECT_EQ(i->allidata[k]->idata.hed.type, 0);
        }
    EXPECT_EQ(holders, 4) << "three under the 2 x 2 join, one under (2, 3)";
    EXPECT_EQ(i->allidata[16], nullptr);

    Ktidat3 *j = cell(g.t, 1, 1);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->idata.w, 90);
    EXPECT_EQ(j->idata.h, 60);
    EXPECT_EQ(j->cw, 9);
    EXPECT_EQ(j->lh, 3);
    EXPECT_EQ(std::make_tuple(j->cp, j->lp), std::make_tuple(3, 1));
    EXPECT_EQ(j->id, 5);
    EXPECT_EQ(j->kinf->vp, 0) << "column 2 is not the last";
    EXPECT_EQ(j->kinf->hp, 0);
    for (auto p : {std::make_pair(1, 2), std::make_pair(2, 1), std::make_pair(2, 2),
                   std::make_pair(3, 3)})
        EXPECT_EQ(cell(g.t, p.first, p.second), nullptr) << p.first << "," << p.second;
    Ktidat3 *e = cell(g.t, 0, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->idata.w, 60);
    EXPECT_EQ(e->kinf->vp, -1) << "last column: no right rule";
    EXPECT_EQ(e->kinf->hp, 0);
    Ktidat3 *d = cell(g.t, 2, 3);
    EXPECT_EQ(d->idata.h, 40);
    EXPECT_EQ(d->kinf->hp, -1) << "joined down to the last line";
    EXPECT_EQ(cell(g.t, 3, 0)->idata.h, 20);
    EXPECT_EQ(cell(g.t, 3, 0)->kinf->hp, -1);
    EXPECT_EQ(cell(g.t, 0, 0)->kinf->vp, 0);

    // join sizes and folding to the join's top left
    struct {
        int line, clum, w, h;
    } sizes[] = {{1, 1, 2, 2}, {0, 3, 1, 1}, {2, 3, 1, 2}, {3, 0, 1, 1}, {0, 0, 1, 1},
                 {-1, 0, 0, 0}, {0, 4, 0, 0}, {4, 0, 0, 0}, {0, -3, 0, 0}};
    for (auto &s : sizes) {
        int w = -5, h = -5;
        TKtb2csz(&g.t, s.line, s.clum, &w, &h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(s.w, s.h)) << s.line << "," << s.clum;
    }
    struct {
        int line, clum, tl, tc;
    } folds[] = {{2, 2, 1, 1}, {1, 2, 1, 1}, {2, 1, 1, 1}, {3, 3, 2, 3}, {3, 2, 3, 2},
                 {0, 0, 0, 0}, {9, 9, 9, 9}, {-1, 2, -1, 2}};
    for (auto &f : folds) {
        int l = f.line, c = f.clum;
        TKtb2lpt(&g.t, &l, &c);
        EXPECT_EQ(std::make_pair(l, c), std::make_pair(f.tl, f.tc)) << f.line << "," << f.clum;
    }
    // outside the table: no cell
    EXPECT_EQ(TKtb2cellsearch(&g.t, i, 4, 0), nullptr);
    EXPECT_EQ(TKtb2cellsearch(&g.t, i, 0, -1), nullptr);
    TKdelete(core, 0, &g.t);

    Grid2 &h = grid({3, 0, 4}, {1, 1}, 10, 3);
    enter(h.t);
    i = inf(h.t);
    EXPECT_EQ(i->allcnt, 6);
    EXPECT_EQ(cell(h.t, 0, 1), nullptr) << "a hidden column has no cell to find";
    int hidden = 0;
    for (int k = 0; k < i->allcnt; k++)
        if (i->allidata[k]->clum == 1) {
            hidden++;
            EXPECT_EQ(i->allidata[k]->idata.w, 0);
        }
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(cell(h.t, 1, 2)->idata.x, 30);
    TKdelete(core, 0, &h.t);
}

// Bad shapes are refused, never read or written out of bounds: a cell
// array shorter than the grid whose last entries ask for joins past it, a
// region builder asked for no columns or a region outside the table, and
// negative heading counts.
TEST_F(Table2Test, BadShapesAreRefused)
{
    // ten entries for a 4 x 4 grid: entry 9 (line 2, column 1) asks to
    // join right and down into entries that do not exist
    Grid2 &g = grid({2, 2, 2, 2}, {1, 1, 1, 1}, 10, 6, 0, 0, 0, 0, 10);
    g.cells[9].rjoin = 1;
    g.cells[9].djoin = 1;
    g.cells[7].djoin = 1;      // (1, 3) down to a missing (2, 3)
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->allcnt, 10);
    ASSERT_NE(cell(g.t, 2, 1), nullptr);
    EXPECT_EQ(cell(g.t, 2, 1)->idata.w, 20) << "nothing to join";
    EXPECT_EQ(cell(g.t, 2, 1)->idata.h, 20);
    EXPECT_EQ(cell(g.t, 1, 3)->idata.h, 20);
    EXPECT_EQ(cell(g.t, 2, 2), nullptr);
    EXPECT_EQ(cell(g.t, 3, 0), nullptr);
    int w = -1, h = -1;
    TKtb2csz(&g.t, 2, 1, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1, 1)) << "no entries to join into";
    TKtb2csz(&g.t, 1, 3, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1, 1));
    TKtb2csz(&g.t, 3, 3, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(0, 0));
    int l = 3, c = 2;
    TKtb2lpt(&g.t, &l, &c);
    EXPECT_EQ(std::make_pair(l, c), std::make_pair(3, 2));

    Kttb2keiinf kei[17];
    for (auto args : {std::make_tuple(0, 1, 0, 0), std::make_tuple(1, 0, 0, 0),
                      std::make_tuple(-2, 1, 0, 0), std::make_tuple(1, 1, 4, 0),
                      std::make_tuple(1, 1, 0, 7), std::make_tuple(1, 1, -1, 0)}) {
        int cols, lines, scl, sli;
        std::tie(cols, lines, scl, sli) = args;
        int before = i->allcnt;
        Ktidat3 **idata = i->idata;
        EXPECT_EQ(TKtb2cellmk(core, &g.t, i, kei, cols, lines, scl, sli, 5), nullptr)
            << cols << " " << lines << " " << scl << " " << sli;
        EXPECT_EQ(i->allcnt, before);
        EXPECT_EQ(i->idata, idata);
    }
    TKdelete(core, 0, &g.t);

    // a table whose settings went bad after it was built still frees its
    // runtime record when its panel closes
    Ktpanel pd = ctl::panel(KWORK, 100, 100, 300, 200);
    Ktcore *other = scr->open(&pd);
    ASSERT_NE(other, nullptr);
    Grid2 &r = grid({2, 2, 2, 2}, {1, 1, 1, 1}, 5, 3);
    TKentry(other, 0, &r.t);
    ASSERT_NE(inf(r.t), nullptr);
    ASSERT_NE(inf(r.t)->tbcore, nullptr);
    r.t.mw = 0;
    TKclose(other);
    EXPECT_EQ(r.t.inf, nullptr);
    EXPECT_EQ(r.t.hed.id, nullptr);

    for (int which = 0; which < 4; which++) {
        Grid2 &b = grid({2, 2, 2}, {1, 1, 1}, 10, 6, 1, 1, 0, 0);
        int *count[] = {&b.t.ctl, &b.t.ltc, &b.t.mctl, &b.t.mltc};
        *count[which] = -1;
        TKentry(core, 0, &b.t);
        EXPECT_EQ(b.t.inf, nullptr) << "heading count " << which;
        TKdelete(core, 0, &b.t);
    }
}

// A table wider and taller than its view: the fixed column-heading band
// ends at the view's right edge (its last column cut), the fixed
// line-heading band at its bottom; the moving bands and the body sit in
// child windows with bars beside the body; the bars scroll the moving
// bands and the body together, never the fixed bands, and each scroll
// reports the top-left body cell (the top of its join) to subs and to the
// start cell.
TEST_F(Table2Test, WiderThanTheViewScrollsByTheBars)
{
    Grid2 &g = grid({4, 3, 6, 6, 6, 6, 6}, {1, 1, 1, 1, 1, 1, 1, 1}, 20, 5, 1, 1, 1, 1);
    g.at(4, 2).djoin = 1;      // line 5 of column 2 is covered by line 4
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->ctcore, nullptr);
    ASSERT_NE(i->ltcore, nullptr);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->koretu, nullptr);
    ASSERT_NE(i->kogyou, nullptr);
    EXPECT_EQ((std::vector<int>{i->koretu[0], i->koretu[3], i->koretu[4]}),
              (std::vector<int>{4, 6, 1}));
    EXPECT_EQ(i->kogyou[4], 1);
    EXPECT_NE(cell(g.t, 0, 4), nullptr);
    EXPECT_EQ(cell(g.t, 0, 4)->idata.w, 10) << "the last fixed heading column is cut";
    EXPECT_EQ(cell(g.t, 0, 5), nullptr) << "nothing past the view's edge";
    EXPECT_EQ(cell(g.t, 5, 0), nullptr);
    EXPECT_EQ(i->ctcore->type, 6);
    EXPECT_EQ(cell(g.t, 1, 3)->core, i->ctcore);
    EXPECT_EQ(cell(g.t, 3, 1)->core, i->ltcore);
    EXPECT_EQ(cell(g.t, 3, 3)->core, i->tbcore);
    EXPECT_EQ(cell(g.t, 0, 3)->core, core);
    ASSERT_NE(i->vsbar, nullptr);
    ASSERT_NE(i->hsbar, nullptr);
    EXPECT_EQ(std::make_pair(i->hsbar->ll, i->hsbar->bl), std::make_pair(30, 13));
    EXPECT_EQ(std::make_pair(i->vsbar->ll, i->vsbar->bl), std::make_pair(6, 3));
    EXPECT_EQ(TKtbl2sbar(&g.t, 3), i->vsbar);
    EXPECT_EQ(TKtbl2sbar(&g.t, 4), i->hsbar);
    EXPECT_EQ(TKtbl2sbar(&g.t, 8), nullptr);
    XWindowAttributes a = kt::attributes(dis(), i->tbcore->kit);
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.width, a.height),
              std::make_tuple(20 + i->tbx + 2, 20 + i->tby + 2, i->tbw - 4, i->tbh - 4));

    // page the vertical bar down: the line band and the body move up by
    // whole lines; the fixed bands stay
    int fixed_x = i->clcomb->x, fixed_y = i->licomb->y;
    Ktevnsb *ev = i->vsbar->event;
    ASSERT_NE(ev, nullptr);
    scr->click(core, ev->x + ev->w / 2, ev->y + ev->p0 + ev->pl + 3);
    ASSERT_GT(i->lpt, 0);
    EXPECT_EQ(i->vsbar->bp, i->lpt);
    EXPECT_EQ(i->tbcomb->y, -20 * i->lpt);
    EXPECT_EQ(i->mlicomb->y, -20 * i->lpt);
    EXPECT_EQ(i->mclcomb->y, 0);
    EXPECT_EQ(i->clcomb->x, fixed_x);
    EXPECT_EQ(i->licomb->y, fixed_y);
    int line = -1, clum = -1;
    TKtb2vpt(&g.t, nullptr, nullptr, &line, &clum, nullptr, nullptr);
    ASSERT_FALSE(starts.empty());
    int want = line;
    if (line == 5)
        want = 4;      // the top of the join in column 2
    EXPECT_EQ(starts.back(), (Start{want, 2, 1}));
    EXPECT_EQ(std::make_pair(g.t.stal, g.t.stac), std::make_pair(want, 2));

    // the horizontal bar moves the column band and the body sideways
    ev = i->hsbar->event;
    ASSERT_NE(ev, nullptr);
    scr->click(core, ev->x + ev->p0 + ev->pl + 3, ev->y + ev->h / 2);
    ASSERT_GT(i->cpt, 0);
    EXPECT_EQ(i->tbcomb->x, -10 * i->cpt);
    EXPECT_EQ(i->mclcomb->x, -10 * i->cpt);
    EXPECT_EQ(i->mlicomb->x, 0);
    EXPECT_EQ(i->clcomb->x, fixed_x);
    TKtb2vpt(&g.t, nullptr, nullptr, &line, &clum, nullptr, nullptr);
    EXPECT_EQ(starts.back().clum, clum);
    EXPECT_EQ(starts.back().mode, 1);
    int x = -1, y = -1, mx = 0, my = 0;
    TKtb2vpt(&g.t, &x, &y, nullptr, nullptr, &mx, &my);
    EXPECT_EQ(std::make_tuple(x, y, mx, my), std::make_tuple(i->cpt, i->lpt, 30, 6));

    // the increments are cut to the bars' visible counts
    TKtbl2inc(&g.t, 40, -3);
    EXPECT_EQ(std::make_pair(i->iw, i->ih), std::make_pair(13, 0));
    TKdelete(core, 0, &g.t);
}

// The program scrolls to a start cell: a changed stal/stac and a draw
// scroll the body and the moving bands so that the cell (or the top of
// the join that covers it) is at the top left; TKtb2scl stops where the
// data ends.
TEST_F(Table2Test, StartCellScrollsOnTheNextDraw)
{
    Grid2 &g = grid({3, 5, 5, 5, 5, 5, 5}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 15, 5, 1, 1);
    g.at(3, 3).djoin = 1;
    g.at(3, 3).rjoin = 1;
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    starts.clear();
    g.t.stal = 4;
    g.t.stac = 4;      // covered by the join at (3, 3)
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(std::make_pair(g.t.stal, g.t.stac), std::make_pair(3, 3));
    EXPECT_EQ(std::make_pair(i->lpt, i->cpt), std::make_pair(2, 10));
    EXPECT_EQ(i->tbcomb->y, -40);
    EXPECT_EQ(i->tbcomb->x, -100);
    EXPECT_EQ(starts, (std::vector<Start>{{3, 3, 1}}));
    // near the end: as far as the data allows
    TKtb2scl(core, &g.t, 7, 6);
    EXPECT_EQ(i->lpt, 4) << "8 scrolling lines, 4 shown";
    EXPECT_EQ(i->cpt, 18) << "30 scrolling units, 12 shown: 18 at most, column 6 starts at 25";
    EXPECT_EQ(std::make_pair(g.t.stal, g.t.stac), std::make_pair(5, 4));
    // nothing for a covered position or one outside the table
    TKtb2scl(core, &g.t, 4, 4);
    TKtb2scl(core, &g.t, 9, 0);
    EXPECT_EQ(i->lpt, 4);
    TKdelete(core, 0, &g.t);
}

// Entered into a panel that is not mapped yet: the record is built, the
// groups are entered, the table scrolls to its start cell and the start
// cell becomes the top-left body cell.
TEST_F(Table2Test, EnteredIntoAnUnmappedPanel)
{
    Ktpanel pd = ctl::panel(KWORK, 100, 100, 400, 300);
    Ktcore *hidden = TKuopen(scr->root, 0, &pd);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(hidden->stat, 1);
    Grid2 &g = grid({3, 5, 5, 5, 5, 5}, {1, 1, 1, 1, 1, 1, 1, 1}, 14, 4, 1, 1);
    g.t.stal = 6;
    g.t.stac = 4;
    TKentry(hidden, 0, &g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i, nullptr);
    ASSERT_NE(i->tbcore, nullptr);
    EXPECT_NE(i->tbcomb->hed.id, nullptr);
    EXPECT_NE(i->fxcomb->hed.id, nullptr);
    EXPECT_NE(i->sbcomb->hed.id, nullptr);
    EXPECT_EQ(std::make_pair(i->lpt, i->cpt), std::make_pair(4, 14))
        << "line 6 at body unit 5 and column 4 at 15, as far as 7 lines shown 3 and 25 "
           "units shown 11 allow";
    EXPECT_EQ(std::make_pair(g.t.stal, g.t.stac), std::make_pair(5, 3));
    TKdelete(hidden, 0, &g.t);
    EXPECT_EQ(g.t.inf, nullptr);
    TKclose(hidden);
}

// Updates: moving the table keeps the layout and the scroll position and
// moves the child windows; swapping two column widths changes the layout
// (every width is compared) and builds the table again; changing a cell's
// entry without a join change takes effect in place; KTTBNOCL "2" gives
// every child window a back buffer.
TEST_F(Table2Test, UpdatesKeepOrRebuildTheLayout)
{
    Grid2 &g = grid({3, 5, 5, 5, 6}, {1, 1, 1, 1, 1, 1}, 12, 4, 1, 1);
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    TKtb2scl(core, &g.t, 3, 3);
    ASSERT_EQ(std::make_pair(i->lpt, i->cpt), std::make_pair(2, 10));
    Window child = i->tbcore->kit;
    Ktidat3 *c = cell(g.t, 2, 2);
    g.t.x += 30;
    g.at(2, 2).font = 2;
    g.at(2, 2).col = str(kRule);
    TKdisplay(core, 0, &g.t);
    ASSERT_EQ(inf(g.t), i) << "the layout stays";
    EXPECT_EQ(cell(g.t, 2, 2), c);
    EXPECT_EQ(c->idata.font, 2);
    EXPECT_EQ(c->idata.fc, g.at(2, 2).col);
    EXPECT_EQ(std::make_pair(i->lpt, i->cpt), std::make_pair(2, 10));
    EXPECT_EQ(i->tbcore->kit, child);
    XWindowAttributes a = kt::attributes(dis(), child);
    EXPECT_EQ(a.x, 50 + i->tbx + 2);
    EXPECT_EQ(i->clcomb->x, 50 + i->ctx + 2);

    TKtbl2inc(&g.t, 3, 2);
    std::swap(g.cw[1], g.cw[4]);
    TKdisplay(core, 0, &g.t);
    i = inf(g.t);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(std::make_pair(i->iw, i->ih), std::make_pair(3, 2)) << "the increments are kept";
    ASSERT_NE(i->hsbar, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    ASSERT_NE(i->hsbar->event, nullptr);
    ASSERT_NE(i->vsbar->event, nullptr);
    EXPECT_EQ(i->hsbar->event->ic, 3) << "the new bars step by them";
    EXPECT_EQ(i->vsbar->event->ic, 2);
    EXPECT_EQ(i->cwd[1], 6);
    EXPECT_EQ(cell(g.t, 2, 2)->cp, 6) << "the swapped widths are laid out";
    EXPECT_EQ(cell(g.t, 2, 4)->cp, 16);
    // the start cell survives the rebuild: the draw scrolled back to it
    EXPECT_EQ(std::make_pair(g.t.stal, g.t.stac), std::make_pair(3, 3));
    EXPECT_EQ(i->lpt, 2);
    TKdelete(core, 0, &g.t);

    kt::EnvVar nocl("KTTBNOCL", "2");
    Grid2 &b = grid({3, 5, 5, 5}, {1, 1, 1, 1, 1}, 10, 3, 1, 1, 1, 1);
    enter(b.t);
    i = inf(b.t);
    for (Ktcore *ch : {i->ctcore, i->ltcore, i->tbcore}) {
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(ch->type, 106);
    }
    TKdelete(core, 0, &b.t);
}

// Erasing fills the view with its frames and the bars' strips with the
// panel background and frees the runtime record.
TEST_F(Table2Test, EraseClearsTheViewAndTheBars)
{
    Grid2 &g = grid({3, 6, 6, 6}, {1, 1, 1, 1, 1, 1}, 10, 4, 1, 1);
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->vsbar, nullptr);
    int right = 20 + i->vsbar->x + i->vsbar->w - 1, bottom = 20 + i->tby + i->tbh - 1;
    int mx = 20 + i->tbx + i->tbw / 2, my = 20 + i->tby + 1;
    unsigned long bg = scr->colour(core, kFace);
    ASSERT_NE(pixel(core, right, bottom), bg);
    ASSERT_NE(pixel(core, 20, 20), bg);
    // (read before the exposure of the closed child windows redraws the
    // table, which stays entered)
    TKerase(core, 0, &g.t);
    EXPECT_EQ(g.t.inf, nullptr);
    EXPECT_EQ(pixel(core, right, bottom), bg);
    EXPECT_EQ(pixel(core, 20, 20), bg);
    EXPECT_EQ(pixel(core, mx, my), bg);
    TKdelete(core, 0, &g.t);
}

// ---- cell services of both forms ----

// A first-form table of int cells (units of 10 by 20, no titles).
struct Grid1 {
    std::vector<Ktcset> cols;
    std::vector<Ktlset> lines;
    std::vector<Ktdset> cells;
    std::vector<int> data;
    Kttable t;
    Grid1(int ncols, int nlines, int width, int vw, int vh, int ncells = -1)
    {
        for (int i = 0; i < ncols; i++)
            cols.push_back({width, 0, nullptr, str(kInk), 0});
        cols.push_back({-1, 0, nullptr, nullptr, 0});
        for (int j = 0; j < nlines; j++)
            lines.push_back({1, 0, nullptr, str(kInk), 0});
        lines.push_back({-1, 0, nullptr, nullptr, 0});
        int n = ncells < 0 ? ncols * nlines : ncells;
        data.assign((size_t)n, 0);
        for (int k = 0; k < n; k++) {
            data[(size_t)k] = 10 * k;
            cells.push_back({1, 6, 0, str(kInk), 2, 0, 0, &data[(size_t)k]});
        }
        cells.push_back({-1, 0, 0, nullptr, 0, 0, 0, nullptr});
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.x = 20;
        t.y = 20;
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
    Grid1(const Grid1 &) = delete;
};

// TKtbdata: 8 for a table that is not entered, 5 for one never drawn,
// without a cell there or outside the grid (also past a short cell
// array), the cell's value otherwise.
TEST_F(Table2Test, CellValuesOfTheFirstForm)
{
    Grid1 g(3, 2, 4, 13, 3, 4);     // four entries for six positions
    double v = -1;
    EXPECT_EQ(TKtbdata(&g.t.hed, 0, 0, &v), 8);
    g.t.mw = 0;                      // entered but never drawn
    TKentry(core, 0, &g.t);
    EXPECT_EQ(g.t.inf, nullptr);
    EXPECT_EQ(TKtbdata(&g.t.hed, 0, 0, &v), 5);
    TKdelete(core, 0, &g.t);
    g.t.mw = 10;
    TKentry(core, 0, &g.t);
    ASSERT_NE(g.t.inf, nullptr);
    EXPECT_EQ(TKtbdata(&g.t.hed, 1, 0, &v), 0);
    EXPECT_EQ(v, 30);
    for (auto p : {std::make_pair(1, 1), std::make_pair(1, 2), std::make_pair(2, 0),
                   std::make_pair(0, 3), std::make_pair(-1, 0)})
        EXPECT_EQ(TKtbdata(&g.t.hed, p.first, p.second, &v), 5) << p.first << "," << p.second;
    // another type: 0 and the value untouched
    v = 77;
    EXPECT_EQ(TKtbdata(&g.t.hed, 0, 0, &v), 0);
    Ktrect r{{KORECT, NULL, 1}, 0, 0, 0, 5, 5, 0, str(kInk), str(kInk), str(kInk)};
    TKentry(core, 0, &r);
    v = 77;
    EXPECT_EQ(TKtbdata(&r.hed, 0, 0, &v), 0);
    EXPECT_EQ(v, 77);
    TKdelete(core, 0, &r);
    // the second form without a runtime record, and out of range
    Grid2 &s = grid({2, 2}, {1, 1}, 10, 3);
    EXPECT_EQ(TKtbdata(&s.t.hed, 0, 0, &v), 8);
    enter(s.t);
    s.data[2] = 31;      // (1, 0), where an unchecked (0, 2) would land
    ASSERT_EQ(TKtbdata(&s.t.hed, 1, 0, &v), 0);
    EXPECT_EQ(v, 31);
    for (auto p : {std::make_pair(2, 0), std::make_pair(0, -1), std::make_pair(0, 2),
                   std::make_pair(-1, 1)})
        EXPECT_EQ(TKtbdata(&s.t.hed, p.first, p.second, &v), 5) << p.first << "," << p.second;
    TKdelete(core, 0, &g.t);
    TKdelete(core, 0, &s.t);
}

// TKcellgeom on a scrolled table of each form: a cell scrolled out has
// w = h = 0 and result 0, a half-hidden cell at the body's left edge
// starts at the body window's x with its visible width; -1 for a table
// without runtime record, another type or a position without a cell.
TEST_F(Table2Test, CellRectanglesOfBothForms)
{
    Grid1 f(6, 2, 5, 12, 2);
    TKentry(core, 0, &f.t);
    Kttbinf *fi = (Kttbinf *)f.t.inf;
    ASSERT_NE(fi, nullptr);
    ASSERT_NE(fi->tbcore, nullptr);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return fi->tbcore->stat == 1;
    }));
    TKtbscl(core, &f.t, 0, 1);           // column 1 at units 5..9
    ASSERT_EQ(fi->cpt, 5);
    int r = -1;
    Rect out = geom(&f.t.hed, 0, 0, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::make_pair(out.w, out.h), std::make_pair(0, 0));
    Rect in = geom(&f.t.hed, 1, 1, &r);
    EXPECT_EQ(in, (Rect{fi->tbcore->wx + 0, fi->tbcore->wy + 20, 49, 19}));
    // scroll by 3 units more: column 1 is cut at the left
    Ktidat2 *c1 = ((Kttbinf *)f.t.inf)->idata[1];
    fi->cpt = 8;
    fi->tbcomb->x = -80;
    Rect half = geom(&f.t.hed, 0, 1, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(half, (Rect{fi->tbcore->wx, fi->tbcore->wy, 19, 19}));
    (void)c1;
    Rect keep{-7, -7, -7, -7};
    EXPECT_EQ(geom(&f.t.hed, 2, 0, &r), keep);
    EXPECT_EQ(r, -1);

    Grid2 &g = grid({3, 5, 5, 5, 5}, {1, 1, 1, 1}, 10, 3, 1, 1);
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    g.t.stal = 1;
    g.t.stac = 2;
    TKtb2scl(core, &g.t, 1, 2);
    ASSERT_EQ(i->cpt, 5);
    out = geom(&g.t.hed, 1, 1, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::make_pair(out.w, out.h), std::make_pair(0, 0)) << out;
    in = geom(&g.t.hed, 1, 2, &r);
    EXPECT_EQ(in, (Rect{i->tbcore->wx, i->tbcore->wy, 50, 20}));
    // a heading cell on the table's panel is not moved
    EXPECT_EQ(geom(&g.t.hed, 0, 0, &r), (Rect{22, 22, 30, 20}));
    // half hidden: two more units
    i->cpt = 7;
    i->tbcomb->x = -70;
    half = geom(&g.t.hed, 1, 2, &r);
    EXPECT_EQ(half, (Rect{i->tbcore->wx, i->tbcore->wy, 30, 20}));
    for (auto p : {std::make_pair(4, 0), std::make_pair(0, 5), std::make_pair(-1, 0),
                   std::make_pair(1, -1)}) {
        EXPECT_EQ(geom(&g.t.hed, p.first, p.second, &r), keep) << p.first << "," << p.second;
        EXPECT_EQ(r, -1);
    }
    TKdelete(core, 0, &g.t);
    EXPECT_EQ(geom(&g.t.hed, 1, 1, &r), keep) << "no runtime record";
    EXPECT_EQ(r, -1);
    TKdelete(core, 0, &f.t);
}

// Every cell of a table just entered has the columns, lines and buffers
// that its own rectangle gives: the same as a lone field of that size with
// the cell's settings.  Columns and lines of several sizes, entries asking
// for more columns and lines than fit, cells in every region (the fixed
// bands on the table's panel, whose cut last column is narrower, the
// moving band and the body in child windows), read as soon as the entry
// returns.
TEST_F(Table2Test, EnteredCellsTakeTheCapacityOfTheirOwnRectangle)
{
    Grid2 &g = grid({3, 2, 6, 1, 4, 9}, {1, 2, 1, 3, 1}, 12, 4, 1, 1, 0, 1);
    for (Ktdtset &d : g.cells)
        if (d.dmode >= 0) {
            d.clum = 12;
            d.line = 3;
        }
    g.at(2, 4).line = 1;
    g.at(2, 4).idec = 2;
    TKentry(core, 0, &g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i, nullptr);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->ltcore, nullptr);
    int seen = 0;
    std::set<std::pair<int, int>> sizes;
    for (int line = 0; line < 5; line++)
        for (int clum = 0; clum < 6; clum++) {
            Ktidat3 *c = cell(g.t, line, clum);
            if (!c)
                continue;
            ASSERT_NE(c->idata.inf, nullptr) << line << "," << clum;
            const Ktdtset &d = g.at(line, clum);
            int value = 0;
            Ktdata3 f;
            memset(&f, 0, sizeof f);
            f.hed.type = KODATA3;
            f.hed.flag = 1;
            f.mode = c->idata.mode;
            // out of the panel's view, so that nothing but entering sets it up
            f.x = 3000;
            f.y = 3000;
            f.w = c->idata.w;
            f.h = c->idata.h;
            f.c = d.clum;
            f.line = d.line;
            f.font = d.font;
            f.fc = d.col;
            f.bc = d.bcol;
            f.posi = d.posi;
            f.posi2 = d.posi2;
            f.idec = d.idec;
            f.data = &value;
            TKentry(core, 0, &f);
            ASSERT_NE(f.inf, nullptr);
            const Ktd3inf *a = c->idata.inf, *b = f.inf;
            EXPECT_EQ(std::make_tuple(c->idata.c, c->idata.line, a->ll, a->cl, a->c2, a->textsize),
                      std::make_tuple(f.c, f.line, b->ll, b->cl, b->c2, b->textsize))
                << "cell " << line << "," << clum << " of " << f.w << "x" << f.h;
            TKdelete(core, 0, &f);
            sizes.insert({c->idata.w, c->idata.h});
            seen++;
        }
    // the fixed bands stop at the view: columns 4 and 5 of the heading
    // line and lines 3 and 4 of the heading column have no cell
    EXPECT_EQ(seen, 26);
    EXPECT_GE(sizes.size(), 8u) << "the cells' rectangles differ enough to tell them apart";
    TKdelete(core, 0, &g.t);
}

// TKchgcell on a second-form table: a line alone takes the lines joined
// below its first cell (3, 4 and 5 when the walk stops at 5), a column
// alone the columns joined right of its top cell; one cell only itself;
// a changed join builds the whole table again.
TEST_F(Table2Test, ChangedSettingsTakeTheJoinedRange)
{
    Grid2 &g = grid({2, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 1, 1}, 10, 10);
    g.at(3, 0).djoin = 1;
    g.at(4, 0).djoin = 1;
    g.at(0, 1).rjoin = 1;
    enter(g.t);
    auto mark_all = [&](int font) {
        for (size_t k = 0; k + 1 < g.cells.size(); k++)
            g.cells[k].font = font;
    };
    auto fonts = [&]() {
        std::string s;
        for (int j = 0; j < 8; j++) {
            for (int c = 0; c < 4; c++) {
                Ktidat3 *p = cell(g.t, j, c);
                s += p ? (char)('0' + p->idata.font) : '-';
            }
            s += j < 7 ? " " : "";
        }
        return s;
    };
    ASSERT_EQ(fonts(), "00-0 0000 0000 0000 -000 -000 0000 0000");
    mark_all(2);
    TKchgcell(core, &g.t.hed, 3, -1);
    EXPECT_EQ(fonts(), "00-0 0000 0000 2222 -222 -222 0000 0000");
    TKchgcell(core, &g.t.hed, -1, 1);
    EXPECT_EQ(fonts(), "02-0 0220 0220 2222 -222 -222 0220 0220")
        << "column 1 with column 2 joined to it in line 0";
    mark_all(4);
    TKchgcell(core, &g.t.hed, -1, 0);
    EXPECT_EQ(fonts(), "42-0 4220 4220 4222 -222 -222 4220 4220");
    TKchgcell(core, &g.t.hed, 7, 3);
    EXPECT_EQ(fonts(), "42-0 4220 4220 4222 -222 -222 4220 4224");
    // outside the table: nothing
    mark_all(6);
    TKchgcell(core, &g.t.hed, 8, 0);
    TKchgcell(core, &g.t.hed, 0, 4);
    EXPECT_EQ(fonts(), "42-0 4220 4220 4222 -222 -222 4220 4224");
    TKchgcell(core, &g.t.hed, -1, -1);
    EXPECT_EQ(fonts(), "66-6 6666 6666 6666 -666 -666 6666 6666");

    // a join changed: the table is built again with the new join
    Kttb2inf *before = inf(g.t);
    (void)before;
    g.at(6, 2).rjoin = 1;
    TKchgcell(core, &g.t.hed, 6, 2);
    ASSERT_NE(inf(g.t), nullptr);
    EXPECT_EQ(cell(g.t, 6, 3), nullptr);
    EXPECT_EQ(cell(g.t, 6, 2)->idata.w, 40);
    TKdelete(core, 0, &g.t);
}

// TKchgcell on the first form: the range of a line, a column or all, and
// a focused cell whose entry no longer takes input ends its input with
// end code 0 and stops being the current cell.
TEST_F(Table2Test, ChangedSettingsOfTheFirstForm)
{
    Grid1 g(3, 3, 4, 13, 4);
    TKentry(core, 0, &g.t);
    Kttbinf *i = (Kttbinf *)g.t.inf;
    ASSERT_NE(i, nullptr);
    for (auto &d : g.cells)
        if (d.mode >= 0)
            d.font = 2;
    TKchgcell(core, &g.t.hed, 1, -1);
    auto fonts = [&]() {
        std::string s;
        for (int k = 0; k < 9; k++)
            s += (char)('0' + i->idata[k]->idata.font);
        return s;
    };
    EXPECT_EQ(fonts(), "000222000");
    TKchgcell(core, &g.t.hed, -1, 2);
    EXPECT_EQ(fonts(), "002222002");
    ASSERT_EQ(TKswtb(core, 1, &g.t, 2, 0), 0);
    ASSERT_EQ(i->insel, i->idata[6]);
    ASSERT_EQ(i->idata[6]->idata.flg, 1);
    g.cells[6].mode = 0;
    TKchgcell(core, &g.t.hed, 2, 0);
    EXPECT_EQ(i->idata[6]->idata.flg, 0);
    EXPECT_EQ(i->insel, nullptr);
    EXPECT_EQ(scr->root->input, nullptr);
    EXPECT_EQ(i->idata[6]->idata.mode, 0x20);
    TKdelete(core, 0, &g.t);
}

// TKswtb2 and TKtb2cplp refuse an object that is not a second-form table,
// and TKswtb2 a position outside the table.
TEST_F(Table2Test, SwitchRefusesOtherObjects)
{
    Grid1 f(2, 2, 4, 10, 3);
    TKentry(core, 0, &f.t);
    for (int mode : {1, 0, -1})
        EXPECT_EQ(TKswtb2(core, mode, (Kttable2 *)&f.t, 0, 0), -1) << mode;
    EXPECT_EQ(f.t.inf != nullptr, true);
    EXPECT_EQ(((Kttbinf *)f.t.inf)->insel, nullptr);
    EXPECT_EQ(TKswtb2(core, 1, nullptr, 0, 0), -1);
    int l = 5, c = 5, cp = 5, lp = 5;
    EXPECT_EQ(TKtb2cplp((Kttable2 *)&f.t, &l, &c, &cp, &lp), -1);
    EXPECT_EQ(l, 5);
    Grid2 &g = grid({2, 2}, {1, 1}, 10, 3);
    enter(g.t);
    EXPECT_EQ(TKtb2cplp(&g.t, &l, &c, &cp, &lp), 0);
    EXPECT_EQ(std::make_tuple(l, c, cp, lp), std::make_tuple(-1, -1, -1, -1));
    EXPECT_EQ(TKswtb2(core, 0, &g.t, 0, 0), 0) << "no current cell";
    EXPECT_EQ(TKswtb2(core, 1, &g.t, 2, 0), -1) << "outside the table";
    EXPECT_EQ(TKswtb2(core, 1, &g.t, 0, 2), -1);
    EXPECT_EQ(inf(g.t)->insel, nullptr);
    TKdelete(core, 0, &g.t);
    TKdelete(core, 0, &f.t);
}

// ---- editing (cells are typed data fields) ----

struct Seen {
    std::string what;      // "b" begin, "e" end
    int line, clum, arg;
    bool operator==(const Seen &o) const
    {
        return what == o.what && line == o.line && clum == o.clum && arg == o.arg;
    }
};

std::ostream &operator<<(std::ostream &os, const Seen &s)
{
    return os << s.what << s.line << "," << s.clum << "/" << s.arg;
}

std::vector<Seen> seen;
int end_result = 0;

int on_begin2(Ktcore *, Kttable2 *, int line, int clum, int mask)
{
    seen.push_back({"b", line, clum, mask});
    return 0;
}

int on_end2(Ktcore *, Kttable2 *, int line, int clum, int code, char *)
{
    seen.push_back({"e", line, clum, code});
    return end_result;
}

class Table2EditTest : public Table2Test {
protected:
    void SetUp() override
    {
        Table2Test::SetUp();
        seen.clear();
        end_result = 0;
        old_isub = KTisub;
        KTisub = 0;
    }
    void TearDown() override
    {
        Table2Test::TearDown();
        KTisub = old_isub;
    }
    Grid2 &editing(const std::vector<int> &cw, const std::vector<int> &lh, int vw, int vh,
                   int ctl = 0, int ltc = 0, int mctl = 0, int mltc = 0)
    {
        Grid2 &g = grid(cw, lh, vw, vh, ctl, ltc, mctl, mltc);
        for (auto &d : g.cells)
            if (d.dmode >= 0) {
                d.cx = -1;      // the caret at the end of the text
                d.cy = -1;
            }
        g.t.subb = on_begin2;
        g.t.sube = on_end2;
        return g;
    }
    bool holds(Kttable2 &t, int line, int clum)
    {
        Ktidat3 *c = cell(t, line, clum);
        return c && scr->root->input == (QID)c->idata.event && inf(t)->insel == c;
    }
    void key(KeySym sym, bool shift = false)
    {
        if (shift)
            kt::key(dis(), XK_Shift_L, true);
        kt::key(dis(), sym, true);
        kt::key(dis(), sym, false);
        if (shift)
            kt::key(dis(), XK_Shift_L, false);
        ctl::pump(scr->root);
    }
    // Click at a point of a cell, as a fraction of its visible rectangle.
    void click(Kttable2 &t, int line, int clum, double fx = 0.5, double fy = 0.5)
    {
        Rect r = geom(&t.hed, line, clum);
        ASSERT_GT(r.w, 0);
        scr->click(core, r.x + (int)(r.w * fx), r.y + (int)(r.h * fy));
    }
    int old_isub = 0;
};

// A click anywhere in a 2 x 2 join activates its one cell; Right at the
// end of its text goes to the cell after the join, Left back to it.
TEST_F(Table2EditTest, JoinedCellTakesClicksAndKeys)
{
    Grid2 &g = editing({3, 4, 5, 6}, {1, 2, 1, 1}, 20, 6);
    g.at(1, 1).rjoin = 1;
    g.at(1, 1).djoin = 1;
    enter(g.t);
    for (auto f : {std::make_pair(0.1, 0.1), std::make_pair(0.9, 0.2), std::make_pair(0.2, 0.9),
                   std::make_pair(0.9, 0.9)}) {
        seen.clear();
        click(g.t, 1, 1, f.first, f.second);
        EXPECT_TRUE(holds(g.t, 1, 1)) << f.first << "," << f.second;
        EXPECT_EQ(seen, (std::vector<Seen>{{"b", 1, 1, 256}}));
        key(XK_Escape);
    }
    click(g.t, 1, 1);
    ASSERT_TRUE(holds(g.t, 1, 1));
    key(XK_Right);
    EXPECT_TRUE(holds(g.t, 1, 3)) << "the covered column 2 has no cell";
    EXPECT_EQ(seen.back(), (Seen{"b", 1, 3, 0}));
    key(XK_Left, true);
    EXPECT_TRUE(holds(g.t, 1, 1));
    key(XK_Left, true);
    EXPECT_TRUE(holds(g.t, 1, 0));
    // Down from (0, 2) skips the covered (1, 2) and (2, 2)
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 0, 2), 0);
    ASSERT_TRUE(holds(g.t, 0, 2));
    key(XK_Down);
    EXPECT_TRUE(holds(g.t, 3, 2));
    key(XK_Down);
    EXPECT_TRUE(holds(g.t, 0, 2)) << "after the last line comes line 0";
    TKdelete(core, 0, &g.t);
    EXPECT_EQ(scr->root->input, nullptr);
}

// Move rules typed through XTest: rule 1 goes to its target when that
// takes input, else on in order; rule 2 moves by offsets, wrapping to the
// next or previous line and past the last line round to the top.
TEST_F(Table2EditTest, MoveRulesTabToTheirTargets)
{
    Grid2 &g = editing({3, 3, 3, 3}, {1, 1, 1, 1}, 13, 5);
    Ktdtset &r1 = g.at(1, 1);
    r1.next = 1;
    r1.ncell = 0;
    r1.ncelc = 0;
    r1.bcell = 3;
    r1.bcelc = 3;
    Ktdtset &r2 = g.at(2, 3);
    r2.next = 2;
    r2.ncell = 0;
    r2.ncelc = 1;          // from the last column to column 0 of the next line
    r2.bcell = 0;
    r2.bcelc = -3;
    Ktdtset &r3 = g.at(3, 2);
    r3.next = 2;
    r3.ncell = 2;          // past the last line: wraps to line 1
    r3.ncelc = 0;
    Ktdtset &r4 = g.at(0, 0);
    r4.next = 2;
    r4.bcell = 0;
    r4.bcelc = -1;         // from column 0 back to the last column of line 3
    enter(g.t);
    struct Step {
        int line, clum;
        KeySym key;
        bool shift;
        int tl, tc;
    } steps[] = {
        {1, 1, XK_Tab, false, 0, 0},
        {1, 1, XK_Tab, true, 3, 3},
        {2, 3, XK_Tab, false, 3, 0},
        {2, 3, XK_Tab, true, 2, 0},
        {3, 2, XK_Tab, false, 1, 2},
        {3, 2, XK_Return, false, 1, 2},
        {0, 0, XK_Tab, true, 3, 3},
        {3, 3, XK_Tab, false, 0, 0},
        {0, 1, XK_Tab, true, 0, 0},
    };
    for (auto &s : steps) {
        SCOPED_TRACE(std::to_string(s.line) + "," + std::to_string(s.clum));
        ASSERT_EQ(TKswtb2(core, 1, &g.t, s.line, s.clum), 0);
        ASSERT_TRUE(holds(g.t, s.line, s.clum));
        key(s.key, s.shift);
        EXPECT_TRUE(holds(g.t, s.tl, s.tc));
    }
    // a target that does not take input: on in order from the cell
    g.at(0, 0).dmode = 0;
    TKchgcell(core, &g.t.hed, 0, 0);
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 1, 1), 0);
    key(XK_Tab);
    EXPECT_TRUE(holds(g.t, 1, 2));
    TKdelete(core, 0, &g.t);
}

// Up and Down keep the column: Up goes to the previous line whose cell
// takes input, from line 0 round to the last line; Down the other way.
// The positions a join covers and a cell that takes no input are passed.
TEST_F(Table2EditTest, UpAndDownKeepTheColumnAndWrap)
{
    Grid2 &g = editing({3, 3, 3}, {1, 1, 1, 1, 1}, 11, 7);
    g.at(1, 1).djoin = 1;      // (1, 1) joined over (2, 1)
    g.at(3, 2).dmode = 0;      // takes no input
    enter(g.t);
    struct Step {
        int line, clum;
        KeySym key;
        int tl, tc;
    } steps[] = {
        {2, 0, XK_Up, 1, 0},
        {1, 0, XK_Up, 0, 0},
        {0, 0, XK_Up, 4, 0},       // from line 0 to the last line
        {2, 0, XK_Down, 3, 0},
        {4, 0, XK_Down, 0, 0},     // from the last line to line 0
        {3, 1, XK_Up, 1, 1},       // over the covered (2, 1) to the join
        {1, 1, XK_Down, 3, 1},
        {4, 2, XK_Up, 2, 2},       // over the cell that takes no input
        {2, 2, XK_Down, 4, 2},
    };
    for (auto &s : steps) {
        SCOPED_TRACE(std::to_string(s.line) + "," + std::to_string(s.clum) +
                     (s.key == XK_Up ? " Up" : " Down"));
        ASSERT_EQ(TKswtb2(core, 1, &g.t, s.line, s.clum), 0);
        ASSERT_TRUE(holds(g.t, s.line, s.clum));
        seen.clear();
        key(s.key);
        EXPECT_TRUE(holds(g.t, s.tl, s.tc));
        EXPECT_EQ(seen, (std::vector<Seen>{{"e", s.line, s.clum, s.key == XK_Up ? 253 : 255},
                                           {"b", s.tl, s.tc, 0}}));
    }
    TKdelete(core, 0, &g.t);
}

// Typing into a cell stores the value into the application's variable;
// TKtbdata reads it; the end callback sees the cell and the code.
TEST_F(Table2EditTest, TypedValueReachesTheVariable)
{
    Grid2 &g = editing({4, 4}, {1, 1}, 10, 3);
    enter(g.t);
    click(g.t, 1, 0);
    ASSERT_TRUE(holds(g.t, 1, 0));
    key(XK_BackSpace);
    key(XK_4);
    key(XK_2);
    key(XK_Tab);
    EXPECT_EQ(g.data[2], 42);
    EXPECT_TRUE(holds(g.t, 1, 1));
    EXPECT_EQ(seen, (std::vector<Seen>{{"b", 1, 0, 256}, {"e", 1, 0, 9}, {"b", 1, 1, 0}}));
    double v = 0;
    EXPECT_EQ(TKtbdata(&g.t.hed, 1, 0, &v), 0);
    EXPECT_EQ(v, 42);
    int line = -1, clum = -1, cp = -5, lp = -5;
    EXPECT_EQ(TKtb2cplp(&g.t, &line, &clum, &cp, &lp), 0);
    EXPECT_EQ(std::make_pair(line, clum), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(cp, lp), std::make_pair(1, 0)) << "after the \"0\"";
    line = clum = cp = lp = -5;
    EXPECT_EQ(TKkeyposi(core, &g.t.hed, &cp, &lp, &line, &clum), 0);
    EXPECT_EQ(std::make_tuple(line, clum, cp, lp), std::make_tuple(1, 1, 1, 0));
    // the focus switch of the core reaches the table
    EXPECT_EQ(TKkeysw(core, &g.t.hed, 1, 0, 1), 0);
    EXPECT_TRUE(holds(g.t, 0, 1));
    TKdelete(core, 0, &g.t);
}

// Scrolling into view: activating a cell of the heading corners or of
// the fixed bands never scrolls; a moving column-heading cell scrolls
// sideways only; a body cell out of view is brought in and subs hears of
// it with mode 0.
TEST_F(Table2EditTest, ActivatingScrollsOnlyWhatMoves)
{
    Grid2 &g = editing({3, 3, 6, 6, 6, 6, 6}, {1, 1, 1, 1, 1, 1, 1, 1}, 18, 5, 1, 1, 1, 1);
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    TKtb2scl(core, &g.t, 5, 4);
    int cpt = i->cpt, lpt = i->lpt;
    ASSERT_GT(cpt, 0);
    ASSERT_GT(lpt, 0);
    starts.clear();
    for (auto p : {std::make_pair(0, 0), std::make_pair(0, 2), std::make_pair(2, 0),
                   std::make_pair(1, 1)}) {
        ASSERT_EQ(TKswtb2(core, 1, &g.t, p.first, p.second), 0);
        EXPECT_TRUE(holds(g.t, p.first, p.second));
        EXPECT_EQ(std::make_pair(i->cpt, i->lpt), std::make_pair(cpt, lpt))
            << p.first << "," << p.second;
    }
    EXPECT_TRUE(starts.empty());
    // moving column heading (line 1) of column 2: only sideways
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 1, 2), 0);
    EXPECT_EQ(i->cpt, 0);
    EXPECT_EQ(i->lpt, lpt);
    EXPECT_EQ(starts.back().mode, 0);
    // a body cell: both ways
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 2, 2), 0);
    EXPECT_EQ(std::make_pair(i->cpt, i->lpt), std::make_pair(0, 0));
    EXPECT_EQ(starts.back(), (Start{2, 2, 0}));
    TKdelete(core, 0, &g.t);
}

std::vector<std::string> reports;     // the scroll callback's flags
int on_report(Ktcore *, Kttable2 *, int line, int clum, int mask)
{
    reports.push_back(std::to_string(line) + "," + std::to_string(clum) + "/" +
                      std::to_string(mask));
    return 0;
}

// Scrolling a cell to the top left moves the moving heading band of each
// axis that moved (never the fixed ones) with the body and the bar; with
// KTTBPOSI the scroll callback names exactly the axes that moved, and
// subs hears of the new start cell.
TEST_F(Table2EditTest, ScrollingMovesTheMovingBandsAndReportsTheAxes)
{
    Grid2 &g = editing({3, 3, 6, 6, 6, 6, 6}, {1, 1, 1, 1, 1, 1, 1, 1}, 18, 5, 1, 1, 1, 1);
    g.t.subb = on_report;
    KTtbposi = 1;
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->mclcomb, nullptr);
    ASSERT_NE(i->mlicomb, nullptr);
    int fixed_x = i->clcomb->x, fixed_y = i->licomb->y;
    int mcl_y = i->mclcomb->y, mli_x = i->mlicomb->x;
    struct Step {
        int line, clum, cpt, lpt;
        const char *report;
    } steps[] = {
        {2, 4, 12, 0, "0,-1/0"},      // sideways only
        {4, 4, 12, 2, "-1,0/0"},      // down only
        {2, 2, 0, 0, "-1,-1/0"},      // both back
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.line) + "," + std::to_string(s.clum));
        reports.clear();
        starts.clear();
        TKtb2scl(core, &g.t, s.line, s.clum);
        EXPECT_EQ(std::make_pair(i->cpt, i->lpt), std::make_pair(s.cpt, s.lpt));
        EXPECT_EQ(std::make_pair(i->mclcomb->x, i->mclcomb->y),
                  std::make_pair(-10 * s.cpt, mcl_y));
        EXPECT_EQ(std::make_pair(i->mlicomb->x, i->mlicomb->y),
                  std::make_pair(mli_x, -20 * s.lpt));
        EXPECT_EQ(std::make_pair(i->tbcomb->x, i->tbcomb->y),
                  std::make_pair(-10 * s.cpt, -20 * s.lpt));
        EXPECT_EQ(std::make_pair(i->clcomb->x, i->licomb->y), std::make_pair(fixed_x, fixed_y));
        EXPECT_EQ(std::make_pair(i->hsbar->bp, i->vsbar->bp), std::make_pair(s.cpt, s.lpt));
        EXPECT_EQ(reports, (std::vector<std::string>{s.report}));
        EXPECT_EQ(starts, (std::vector<Start>{{s.line, s.clum, 1}}));
    }
    TKdelete(core, 0, &g.t);
}

// TKswtb2 mode 0 forgets the current cell even when the cell refuses to
// end (its end callback rejects the value and the cell keeps the input).
TEST_F(Table2EditTest, SwitchOffForgetsTheCellEvenWhenItRefuses)
{
    KTisub = 1;
    Grid2 &g = editing({4, 4}, {1, 1}, 10, 3);
    enter(g.t);
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 0, 1), 0);
    ASSERT_TRUE(holds(g.t, 0, 1));
    end_result = -1;
    int r = TKswtb2(core, 0, &g.t, 0, 0);
    EXPECT_NE(r, 0);
    EXPECT_EQ(inf(g.t)->insel, nullptr);
    EXPECT_EQ(scr->root->input, (QID)cell(g.t, 0, 1)->idata.event) << "the cell kept the input";
    end_result = 0;
    EXPECT_EQ(TKkeyoff(core), 0);
    EXPECT_EQ(scr->root->input, nullptr);
    TKdelete(core, 0, &g.t);
}

// A shown cell's text follows its variable, type, precision and edit
// picture (changed in place too) at every display, and after typed text
// was dropped it shows the variable again, though a display with nothing
// changed keeps the text made before.
TEST_F(Table2EditTest, ShownTextFollowsValueTypeAndPicture)
{
    Grid2 &g = editing({8, 8, 8}, {1}, 24, 1);
    for (int i = 0; i < 3; i++)
        g.at(0, i).clum = 8;
    char pic[] = "9,999";
    g.data[0] = 1234;
    g.at(0, 1).type = 3;
    g.at(0, 1).prec = 2;
    float r = 3.14159f;
    memcpy(&g.data[1], &r, sizeof r);
    g.data[2] = 1234;
    g.at(0, 2).fmd = pic;
    enter(g.t);
    auto texts = [&] {
        std::vector<std::string> v;
        for (int i = 0; i < 3; i++)
            v.push_back(cell(g.t, 0, i)->idata.inf->text);
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(), (V{"1234", "3.14", "1,234"}));
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(texts(), (V{"1234", "3.14", "1,234"}));

    g.data[0] = 99;
    r = 2.5f;
    memcpy(&g.data[1], &r, sizeof r);
    g.data[2] = 5678;
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(texts(), (V{"99", "2.50", "5,678"}));

    strcpy(pic, "9999");    // the same picture changed in place
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(texts(), (V{"99", "2.50", "5678"}));

    g.at(0, 0).type = 1;
    g.at(0, 1).prec = 1;
    TKchgcell(core, &g.t.hed, 0, -1);
    EXPECT_EQ(texts(), (V{"63", "2.5", "5678"}));

    // typed text dropped without taking it: the variable's text again
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 0, 2), 0);
    ASSERT_TRUE(holds(g.t, 0, 2));
    key(XK_7);
    EXPECT_EQ(texts()[2], "56787");
    TKswtb2(core, -1, &g.t, 0, 0);
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(texts(), (V{"63", "2.5", "5678"}));
    EXPECT_EQ(g.data[2], 5678);
    TKdelete(core, 0, &g.t);
}

// A focused cell whose entry stops taking input ends its input (code 0)
// when the application reports the change; with KTISUB the end callback
// sees code 0.
TEST_F(Table2EditTest, DisabledFocusedCellEndsItsInput)
{
    KTisub = 1;
    Grid2 &g = editing({4, 4}, {1, 1}, 10, 3);
    enter(g.t);
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 1, 1), 0);
    ASSERT_TRUE(holds(g.t, 1, 1));
    g.at(1, 1).dmode = 0;
    seen.clear();
    TKchgcell(core, &g.t.hed, 1, 1);
    EXPECT_EQ(scr->root->input, nullptr);
    EXPECT_EQ(inf(g.t)->insel, nullptr);
    EXPECT_EQ(seen, (std::vector<Seen>{{"e", 1, 1, 0}}));
    EXPECT_EQ(cell(g.t, 1, 1)->idata.mode, 0x20);
    TKdelete(core, 0, &g.t);
}

// The horizontal bar's arrow moves the moving column band and the body
// by exactly its step in pixels; the fixed heading band does not move.
TEST_F(Table2EditTest, BarStepMovesTheBandAndBodyPixels)
{
    Grid2 &g = editing({3, 4, 5, 6, 7, 4, 5, 6}, {1, 1, 1, 1, 1, 1}, 20, 5, 1, 1, 1, 0);
    for (size_t k = 0; k + 1 < g.cells.size(); k++)
        g.data[k] = (int)(k * 7 % 100);
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->ctcore, nullptr);
    ASSERT_NE(i->hsbar, nullptr);
    TKtbl2inc(&g.t, 2, 1);
    XSync(dis(), False);
    auto row = [&](Drawable d, int y, int w) {
        std::vector<unsigned long> v;
        XImage *im = XGetImage(dis(), d, 0, y, (unsigned)w, 1, AllPlanes, ZPixmap);
        for (int x = 0; x < w; x++)
            v.push_back(XGetPixel(im, x, 0));
        XDestroyImage(im);
        return v;
    };
    int bw = i->tbcore->ww, cw = i->ctcore->ww;
    auto body0 = row(i->tbcore->kit, 10, bw), band0 = row(i->ctcore->kit, 10, cw);
    auto fixed0 = row(core->kit, 20 + i->cty + 12, 20 + i->ctx + i->ctw);
    Ktevnsb *ev = i->hsbar->event;
    int old_motif = KTmotif;
    KTmotif = 1;        // the arrows step by the increment
    scr->click(core, ev->x + ev->w - 8, ev->y + ev->h / 2);     // the right arrow
    KTmotif = old_motif;
    ASSERT_EQ(i->cpt, 2);
    XSync(dis(), False);
    auto body1 = row(i->tbcore->kit, 10, bw), band1 = row(i->ctcore->kit, 10, cw);
    auto fixed1 = row(core->kit, 20 + i->cty + 12, 20 + i->ctx + i->ctw);
    int s = 2 * 10;
    for (int x = 0; x + s < bw; x++)
        ASSERT_EQ(body1[x], body0[x + s]) << "body at " << x;
    for (int x = 0; x + s < cw; x++)
        ASSERT_EQ(band1[x], band0[x + s]) << "band at " << x;
    EXPECT_EQ(fixed1, fixed0);
    EXPECT_NE(body1, body0);
    TKdelete(core, 0, &g.t);
}


// ---- long tables: what a scroll draws and what it leaves for later ----

// Every pixel of a window.
std::vector<unsigned long> window_pixels(Display *d, Ktcore *c)
{
    std::vector<unsigned long> v;
    XSync(d, False);
    XImage *im = XGetImage(d, c->kit, 0, 0, (unsigned)c->ww, (unsigned)c->wh, AllPlanes, ZPixmap);
    if (!im)
        return v;
    for (int y = 0; y < c->wh; y++)
        for (int x = 0; x < c->ww; x++)
            v.push_back(XGetPixel(im, x, y));
    XDestroyImage(im);
    return v;
}

class Table2LongTest : public Table2EditTest {
protected:
    // A fixed heading line, a moving heading column of 4 units and kLines
    // lines by 3 columns below and beside them, 6 lines in view, each cell
    // holding a value of its own.
    static const int kLines = 40;
    int lines = kLines;     // body lines of the tables long_table makes
    Grid2 &long_table(int from = 0)
    {
        std::vector<int> lh(1 + lines - from, 1);
        Grid2 &g = editing({4, 6, 6, 6}, lh, 22, 7, 1, 0, 0, 1);
        for (size_t k = 0; k + 1 < g.cells.size(); k++) {
            size_t line = k / 4 + (k >= 4 ? (size_t)from : 0);
            g.data[k] = (int)((line * 4 + k % 4) * 37 % 1900) - 900;
        }
        return g;
    }
    // The settings and variables of g from body line `from` on (with its
    // heading line) copied into a table that starts there.
    Grid2 &starting_at(Grid2 &g, int from)
    {
        Grid2 &f = long_table(from);
        for (size_t k = 0; k + 1 < f.cells.size(); k++) {
            size_t src = k < 4 ? k : k + (size_t)from * 4;
            f.cells[k] = g.cells[src];
            f.data[k] = g.data[src];
            f.cells[k].data = &f.data[k];
        }
        return f;
    }
    // The body and the moving heading column of g look exactly as those of
    // a table entered with body line `from` at its top.
    void same_as_fresh(Grid2 &g, int from)
    {
        Kttb2inf *i = inf(g.t);
        ASSERT_EQ(i->lpt, from);
        std::vector<unsigned long> body = window_pixels(dis(), i->tbcore);
        std::vector<unsigned long> band = window_pixels(dis(), i->ltcore);
        Grid2 &f = starting_at(g, from);
        f.t.x = 300;        // beside g, on the same panel
        enter(f.t);
        Kttb2inf *fi = inf(f.t);
        ASSERT_NE(fi->tbcore, nullptr);
        ASSERT_NE(fi->ltcore, nullptr);
        ASSERT_EQ(fi->lpt, 0);
        std::vector<unsigned long> fbody = window_pixels(dis(), fi->tbcore);
        std::vector<unsigned long> fband = window_pixels(dis(), fi->ltcore);
        ASSERT_EQ(fbody.size(), body.size());
        ASSERT_EQ(fband.size(), band.size());
        long differ = 0, dband = 0, inked = 0;
        unsigned long face = scr->colour(core, kFace), ink = scr->colour(core, kInk);
        for (size_t k = 0; k < body.size(); k++) {
            differ += body[k] != fbody[k];
            inked += body[k] == ink;
        }
        for (size_t k = 0; k < band.size(); k++)
            dband += band[k] != fband[k];
        EXPECT_EQ(differ, 0) << "pixels of the body from line " << from << " that differ";
        EXPECT_EQ(dband, 0) << "pixels of the moving heading column that differ";
        EXPECT_GT(inked, 60) << "the body shows its texts";
        EXPECT_NE(std::count(body.begin(), body.end(), face), (long)body.size());
        TKdelete(core, 0, &f.t);
    }
    // One page on with the bar from line `after` to a line no further
    // than `far` (where cells changed out of view), drawn as a table
    // starting there with every hit record in place; the new top line.
    int paged_in(Grid2 &g, int after, int far)
    {
        int p = page(g.t);
        EXPECT_GT(p, after);
        EXPECT_LE(p, far);
        SCOPED_TRACE("changed out of view, paged in by the bar");
        same_as_fresh(g, p);
        expect_hits_in_place(g.t);
        return p;
    }
    // Every entered cell's hit record is where the cell is: its record's
    // rectangle moved by its group's position.
    void expect_hits_in_place(Kttable2 &t)
    {
        Kttb2inf *i = inf(t);
        int checked = 0, wrong = 0;
        for (int k = 0; k < i->allcnt && i->allidata[k]; k++) {
            Ktidat3 *c = i->allidata[k];
            if (!c->idata.event)
                continue;
            int ox = 0, oy = 0;
            TKoffset(&c->idata.hed, &ox, &oy);
            Ktevd3 *ev = c->idata.event;
            Rect want{c->idata.x + ox, c->idata.y + oy, c->idata.w, c->idata.h};
            Rect got{ev->x, ev->y, ev->w, ev->h};
            if (!(want == got) && wrong++ < 3)
                ADD_FAILURE() << "cell " << c->line << "," << c->clum << " hit at " << got
                              << ", the cell at " << want;
            checked++;
        }
        EXPECT_GT(checked, 4 * kLines);
    }
    // One page forward (button 3) or back (button 1) in the vertical bar's
    // trough; the top line after it.
    int page(Kttable2 &t, unsigned button = 3)
    {
        return ctl::page_trough(*scr, core, inf(t), button);
    }
};

// Pages of a long table stepped with the bar draw the body and the moving
// heading column exactly as a table entered with that line at its top:
// cells never shown, cells whose variables changed while out of view
// (body and heading) and cells whose type and capacity changed out of view
// with the table brought up to date; the program's scroll (a redraw) too.
// After each scroll every hit record is where its cell is, and the scroll
// callback heard each new start cell.
TEST_F(Table2LongTest, ScrolledTableDrawsAsATableStartingThere)
{
    Grid2 &g = long_table();
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->ltcore, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    expect_hits_in_place(g.t);
    starts.clear();

    int p1 = page(g.t);
    ASSERT_GT(p1, 0);
    {
        SCOPED_TRACE("never shown, paged in by the bar");
        same_as_fresh(g, p1);
        expect_hits_in_place(g.t);
    }
    // lines a page further are out of view: a body value, a heading value,
    // a type (hexadecimal) and a capacity change there
    int far = p1 + 6 + 1;
    g.at(1 + far, 2).data[0] = 4242;
    g.at(1 + far + 1, 0).data[0] = -77;
    g.at(1 + far + 2, 1).type = 1;
    g.at(1 + far + 2, 1).data[0] = 0xbee;
    g.at(1 + far + 3, 3).clum = 2;
    g.at(1 + far + 3, 3).data[0] = 12345;
    TKdisplay(core, 0, &g.t);
    int p2 = paged_in(g, p1, far);
    EXPECT_STREQ(cell(g.t, 1 + far + 2, 1)->idata.inf->text, "BEE");
    EXPECT_EQ((std::vector<Start>{{1 + p1, 1, 1}, {1 + p2, 1, 1}}), starts);

    // changed out of view again, then scrolled in by the program
    g.at(1 + 30, 1).data[0] = 31;
    g.at(1 + 31, 0).data[0] = 1031;
    TKtb2scl(core, &g.t, 1 + 28, 1);
    {
        SCOPED_TRACE("scrolled in by the program");
        same_as_fresh(g, 28);
        expect_hits_in_place(g.t);
    }
    TKdelete(core, 0, &g.t);
}

// A table of a few thousand cells, whose cells and runtime records take
// megabytes (the records cut from many chunks), entered, deleted and
// entered again: each time every cell has a runtime record and an edit
// buffer of its own, the body scrolled far down by the program and paged
// on by the bar draws as a table starting there, and every hit record is
// in place.
TEST_F(Table2LongTest, TableOfThousandsOfCellsEnteredAgain)
{
    lines = 1000;
    Grid2 &g = long_table();
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE("entry " + std::to_string(round + 1));
        enter(g.t);
        Kttb2inf *i = inf(g.t);
        ASSERT_NE(i, nullptr);
        ASSERT_EQ(i->allcnt, 4 * (lines + 1));
        std::set<const void *> records, texts;
        for (int k = 0; k < i->allcnt; k++) {
            const Ktd3inf *r = i->allidata[k]->idata.inf;
            ASSERT_NE(r, nullptr) << "cell " << k << " without its runtime record";
            ASSERT_NE(r->text, nullptr);
            records.insert(r);
            texts.insert(r->text);
        }
        EXPECT_EQ(records.size(), (size_t)i->allcnt) << "runtime records shared";
        EXPECT_EQ(texts.size(), (size_t)i->allcnt) << "edit buffers shared";
        int far = 900 + 30 * round;
        g.at(1 + far + 8, 2).data[0] = 7000 + round;
        TKtb2scl(core, &g.t, 1 + far, 1);
        same_as_fresh(g, far);
        expect_hits_in_place(g.t);
        paged_in(g, far, far + 8);
        EXPECT_STREQ(cell(g.t, 1 + far + 8, 2)->idata.inf->text,
                     std::to_string(7000 + round).c_str());
        TKdelete(core, 0, &g.t);
        ctl::pump(scr->root);
    }
}

// After a page step the body window drawn again object by object draws
// each cell where the step put it: an exposure redraw (no value read
// again) leaves every pixel as it was, and a whole redraw (what the
// window's first exposure draws) shows a value changed in view; a value
// changed out of view shows when a step brings its cell in.  The same
// holds once a cell in view was taken out and entered again, which puts
// it last in its panel's list, so that the body is drawn cell by cell.
// Every hit record stays where its cell is.
TEST_F(Table2LongTest, BodyDrawnAgainObjectByObjectAfterAStep)
{
    Grid2 &g = long_table();
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    // both redraws of the body with line `top` at its top, after its cell
    // (line, clum), in view, was changed behind the table to value
    auto drawn_again = [&](int top, int line, int clum, int value) {
        g.at(1 + line, clum).data[0] = value;
        {
            SCOPED_TRACE("exposure redraw");
            std::vector<unsigned long> before = window_pixels(dis(), i->tbcore);
            TKclear(i->tbcore);
            TKexpose(i->tbcore);
            std::vector<unsigned long> after = window_pixels(dis(), i->tbcore);
            ASSERT_EQ(after.size(), before.size());
            long differ = 0;
            for (size_t k = 0; k < after.size(); k++)
                differ += after[k] != before[k];
            EXPECT_EQ(differ, 0) << "body pixels that differ from before the exposure";
            expect_hits_in_place(g.t);
        }
        {
            SCOPED_TRACE("whole redraw");
            TKclear(i->tbcore);
            TKdisplay(i->tbcore, 2, NULL);
            same_as_fresh(g, top);
            expect_hits_in_place(g.t);
        }
        EXPECT_STREQ(cell(g.t, 1 + line, clum)->idata.inf->text, std::to_string(value).c_str());
    };
    int p1 = page(g.t);
    ASSERT_GT(p1, 0);
    // and one a page further on
    int far = p1 + 6 + 1;
    g.at(1 + far, 1).data[0] = -777;
    {
        SCOPED_TRACE("listed in order");
        drawn_again(p1, p1 + 1, 2, 4242);
    }
    int p2 = paged_in(g, p1, far);
    EXPECT_STREQ(cell(g.t, 1 + far, 1)->idata.inf->text, "-777");
    Ktidat3 *c = cell(g.t, 1 + p2 + 1, 1);
    ASSERT_NE(c, nullptr);
    TKdelete(i->tbcore, 0, &c->idata);
    TKentry(i->tbcore, 0, &c->idata);
    {
        SCOPED_TRACE("a cell listed last");
        drawn_again(p2, p2 + 2, 3, 5151);
    }
    TKdelete(core, 0, &g.t);
}

// Page steps with the bar all the way to the last line and back to the
// first keep every hit record where its cell lies after each step, with a
// body cell taken out alone and entered again, a heading cell's settings
// changed and a body cell's variable changed and read while they were out
// of view; a page near the end draws as a table starting there, and at
// both ends a click lands on the cell shown there.
TEST_F(Table2LongTest, HitRecordsFollowPageStepsToBothEnds)
{
    Grid2 &g = long_table();
    enter(g.t);
    Kttb2inf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    auto back = [&] { page(g.t, 1); };
    auto click_takes = [&](int line, int clum) {
        click(g.t, line, clum);
        EXPECT_TRUE(kt::wait_for([&] {
            ctl::pump(scr->root);
            return holds(g.t, line, clum);
        })) << "cell " << line << "," << clum;
        TKswtb2(core, 0, &g.t, 0, 0);
    };
    int last = kLines - 6, steps = 0;
    while (i->lpt < last && steps < 20) {
        page(g.t);
        steps++;
        SCOPED_TRACE("forward to line " + std::to_string(i->lpt));
        expect_hits_in_place(g.t);
        if (steps == 2) {
            Ktidat3 *c = cell(g.t, 1 + 30, 2);
            ASSERT_NE(c, nullptr);
            TKdelete(c->core, 0, &c->idata);
            TKentry(c->core, 0, &c->idata);
            g.at(1 + 32, 0).data[0] = 0xabc;
            g.at(1 + 32, 0).type = 1;
            TKchgcell(core, &g.t.hed, 1 + 32, 0);
            g.at(1 + 36, 3).data[0] = 36;
            double v = 0;
            EXPECT_EQ(TKtbdata(&g.t.hed, 1 + 36, 3, &v), 0);
            EXPECT_EQ(v, 36);
            g.at(1 + 36, 3).data[0] = 3636;
            expect_hits_in_place(g.t);
        }
        if (i->lpt == 30)
            same_as_fresh(g, 30);
    }
    ASSERT_EQ(i->lpt, last);
    EXPECT_STREQ(cell(g.t, 1 + 36, 3)->idata.inf->text, "3636");
    click_takes(1 + kLines - 1, 3);
    click_takes(1 + last, 1);
    expect_hits_in_place(g.t);
    steps = 0;
    while (i->lpt > 0 && steps < 20) {
        back();
        steps++;
        SCOPED_TRACE("back to line " + std::to_string(i->lpt));
        expect_hits_in_place(g.t);
    }
    ASSERT_EQ(i->lpt, 0);
    click_takes(1, 1);
    click_takes(6, 3);
    TKdelete(core, 0, &g.t);
}

// After a scroll a click lands on the cell it shows, which takes the input
// with the value its variable got while it was out of view; Tab ends it and
// begins the next cell, the callbacks in that order, and the typed value
// reaches the variable.
TEST_F(Table2LongTest, ClickAfterAScrollLandsOnTheCellShown)
{
    Grid2 &g = long_table();
    enter(g.t);
    g.at(1 + 9, 2).data[0] = 606;
    int p = page(g.t);
    ASSERT_LE(p, 9);
    ASSERT_GT(p + 6, 9);
    seen.clear();
    click(g.t, 1 + 9, 2);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return holds(g.t, 1 + 9, 2);
    }));
    EXPECT_STREQ(cell(g.t, 1 + 9, 2)->idata.inf->text, "606");
    key(XK_BackSpace);
    key(XK_1);
    key(XK_Tab);
    EXPECT_EQ(g.at(1 + 9, 2).data[0], 601);
    EXPECT_TRUE(holds(g.t, 1 + 9, 3));
    // the click's begin with the button's mask, the end with Tab's code
    EXPECT_EQ(seen, (std::vector<Seen>{{"b", 10, 2, Button1Mask}, {"e", 10, 2, 9}, {"b", 10, 3, 0}}));
    TKswtb2(core, 0, &g.t, 0, 0);
    TKdelete(core, 0, &g.t);
}

// A body cell the program takes out of its panel alone leaves the panel's
// hit-area list and takes no click; entered again it is listed once, where
// it lies, takes clicks and shows its variable, changed meanwhile.  The
// table rebuilt for a changed width with another cell out, then deleted
// with a cell in or out, and entered again still clicks and types; a
// panel closed with the table in it, one cell entered again and one out,
// frees the table.
TEST_F(Table2LongTest, CellTakenOutAloneAndEnteredAgain)
{
    for (bool out_at_delete : {false, true}) {
        SCOPED_TRACE(out_at_delete ? "cell out at delete" : "cell in at delete");
        seen.clear();
        Grid2 &g = long_table();
        enter(g.t);
        Ktcore *on = inf(g.t)->tbcore;
        ASSERT_NE(on, nullptr);
        Ktidat3 *c = cell(g.t, 2, 1);
        ASSERT_NE(c, nullptr);
        ctl::out_and_back(
            on, &c->idata, [&](int x, int y) { scr->click(on, x, y); },
            [&] { return !seen.empty(); },
            [&] {
                EXPECT_EQ(c->idata.inf, nullptr) << "the runtime record went with the cell";
                g.at(2, 1).data[0] = 77;
            });
        ASSERT_NE(c->idata.event, nullptr);
        expect_hits_in_place(g.t);
        click(g.t, 2, 1);
        EXPECT_TRUE(holds(g.t, 2, 1));
        EXPECT_EQ(seen, (std::vector<Seen>{{"b", 2, 1, 256}}));
        ASSERT_NE(c->idata.inf, nullptr);
        EXPECT_STREQ(c->idata.inf->text, "77");
        TKswtb2(core, 0, &g.t, 0, 0);

        // rebuilt with another cell out alone
        Ktidat3 *o = cell(g.t, 3, 2);
        ASSERT_NE(o, nullptr);
        TKdelete(on, 0, &o->idata);
        g.cw[3] = 5;
        TKdisplay(core, 0, &g.t);
        ASSERT_NE(inf(g.t), nullptr);
        EXPECT_EQ(inf(g.t)->cwd[3], 5) << "the layout was built again";
        expect_hits_in_place(g.t);
        seen.clear();
        click(g.t, 3, 2);
        EXPECT_TRUE(holds(g.t, 3, 2));
        EXPECT_EQ(seen, (std::vector<Seen>{{"b", 3, 2, 256}}));
        TKswtb2(core, 0, &g.t, 0, 0);
        if (out_at_delete)
            TKdelete(inf(g.t)->tbcore, 0, &cell(g.t, 2, 3)->idata);
        TKdelete(core, 0, &g.t);
        EXPECT_EQ(g.t.inf, nullptr);

        seen.clear();
        g.at(1, 1).data[0] = 5;
        enter(g.t);
        ASSERT_EQ(TKswtb2(core, 1, &g.t, 1, 1), 0);
        ASSERT_TRUE(holds(g.t, 1, 1));
        key(XK_6);
        key(XK_Return);
        EXPECT_EQ(g.at(1, 1).data[0], 56);
        TKswtb2(core, 0, &g.t, 0, 0);
        TKdelete(core, 0, &g.t);
    }

    // a panel closed with the table in it, a cell entered again and one out
    Ktpanel pd = ctl::panel(KWORK, 100, 100, 400, 300);
    Ktcore *other = TKuopen(scr->root, 0, &pd);
    ASSERT_NE(other, nullptr);
    Grid2 &g = long_table();
    TKentry(other, 0, &g.t);
    ASSERT_NE(inf(g.t), nullptr);
    Ktcore *on = inf(g.t)->tbcore;
    ASSERT_NE(on, nullptr);
    Ktidat3 *c = cell(g.t, 2, 1);
    TKdelete(on, 0, &c->idata);
    TKentry(on, 0, &c->idata);
    EXPECT_EQ(ctl::listed(on, (QID)c->idata.event), 1);
    TKdelete(on, 0, &cell(g.t, 3, 2)->idata);
    TKclose(other);
    EXPECT_EQ(g.t.inf, nullptr);
}

// A cell activated by the program before it ever showed is scrolled into
// view and takes the input with the text of its variable, changed
// meanwhile; what is typed reaches the variable.
TEST_F(Table2LongTest, CellActivatedBeforeItShowedHoldsItsVariable)
{
    Grid2 &g = long_table();
    enter(g.t);
    g.at(1 + 33, 1).data[0] = 313;
    ASSERT_EQ(TKswtb2(core, 1, &g.t, 1 + 33, 1), 0);
    EXPECT_TRUE(holds(g.t, 1 + 33, 1));
    EXPECT_STREQ(cell(g.t, 1 + 33, 1)->idata.inf->text, "313");
    Kttb2inf *i = inf(g.t);
    EXPECT_LE(i->lpt, 33);
    EXPECT_GT(i->lpt + 6, 33);
    expect_hits_in_place(g.t);
    key(XK_BackSpace);
    key(XK_4);
    key(XK_Return);
    EXPECT_EQ(g.at(1 + 33, 1).data[0], 314);
    TKswtb2(core, 0, &g.t, 0, 0);
    TKdelete(core, 0, &g.t);
}

}  // namespace
