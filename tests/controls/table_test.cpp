// The table in a real panel: its areas, child windows, rules and bars; the
// cells edited with XTest keys and moved through with Tab, Shift-Tab and
// the wrap rules, scrolled into view; layout updates after the record
// changed; callbacks that remove their table; scrolling by the bars and by
// their auto-repeat.
#include "ctl.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kFace[] = "#255255255";
const char kLight[] = "#220220220";
const char kDark[] = "#100100100";
const char kRule[] = "#000000255";
const char kInk[] = "#000000000";

std::vector<ctl::Call> calls;      // begin: type 0 and the mask; end: the code
int remove_in_end = 0;              // the end callback deletes its table
Ktcore *table_core = nullptr;

int on_begin(Ktcore *, Kttable *, int line, int clum, int mask)
{
    calls.push_back({std::to_string(line) + "," + std::to_string(clum), 0, mask});
    return 0;
}

int on_end(Ktcore *core, Kttable *t, int line, int clum, int code, char *)
{
    calls.push_back({std::to_string(line) + "," + std::to_string(clum), code, 0});
    if (remove_in_end)
        TKdelete(core, 0, t);
    return 0;
}

// A table of int cells: columns of the given widths, lines of the given
// heights (units of 10 by 20 pixels), a line-title band of 3 units and a
// column-title band of 1; editable where editable(line, clum).
struct Grid {
    std::vector<Ktcset> cols;
    std::vector<Ktlset> lines;
    std::vector<Ktdset> cells;
    std::vector<int> data;
    std::vector<std::string> names;
    Kttable t;

    Grid(const std::vector<int> &cw, const std::vector<int> &lh, int vw, int vh,
         bool (*editable)(int, int))
    {
        names.reserve(cw.size() + lh.size());
        for (size_t i = 0; i < cw.size(); i++) {
            names.push_back("C" + std::to_string(i));
            cols.push_back({cw[i], 0, nullptr, str(kInk), 0});
        }
        cols.push_back({-1, 0, nullptr, nullptr, 0});
        for (size_t j = 0; j < lh.size(); j++) {
            names.push_back("L" + std::to_string(j));
            lines.push_back({lh[j], 0, nullptr, str(kInk), 1});
        }
        lines.push_back({-1, 0, nullptr, nullptr, 0});
        for (size_t i = 0; i < cw.size(); i++)
            cols[i].titl = str(names[i].c_str());
        for (size_t j = 0; j < lh.size(); j++)
            lines[j].titl = str(names[cw.size() + j].c_str());
        data.assign(cw.size() * lh.size(), 0);
        for (size_t j = 0; j < lh.size(); j++)
            for (size_t i = 0; i < cw.size(); i++)
                cells.push_back({editable((int)j, (int)i) ? 1 : 0, 6, 0, str(kInk), 2, 0, 0,
                                 &data[j * cw.size() + i]});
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
        t.ctc = 1;
        t.ltc = 3;
        t.pc = str(kFace);
        t.tc = str(kLight);
        t.bc = str(kDark);
        t.vc = str(kRule);
        t.hc = str(kRule);
        t.cset = cols.data();
        t.lset = lines.data();
        t.dset = cells.data();
        t.subb = on_begin;
        t.sube = on_end;
    }
    Grid(const Grid &) = delete;
};

bool all(int, int) { return true; }

Kttbinf *inf(Kttable &t) { return (Kttbinf *)t.inf; }

// Restores the Motif switch.
struct Motif {
    explicit Motif(int on) : old(KTmotif) { KTmotif = on; }
    ~Motif() { KTmotif = old; }
    int old;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        remove_in_end = 0;
        old_isub = KTisub;
        old_iend = KTiend;
        old_posi = KTtbposi;
        KTisub = 0;
        KTiend = 0;
        KTtbposi = 0;
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, 60, 60, 500, 360);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
        table_core = core;
    }
    void TearDown() override
    {
        grids.clear();
        if (core)
            TKdelete(core, 2, NULL);
        scr.reset();
        KTisub = old_isub;
        KTiend = old_iend;
        KTtbposi = old_posi;
    }
    Grid &grid(const std::vector<int> &cw, const std::vector<int> &lh, int vw, int vh,
               bool (*editable)(int, int) = all)
    {
        grids.emplace_back(new Grid(cw, lh, vw, vh, editable));
        return *grids.back();
    }
    // Enter a table and wait until its child windows are mapped.
    void enter(Kttable &t)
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
    // One page forward (button 3) or back (button 1) in the trough of t's
    // vertical bar, until its top line has moved and the step is drawn.
    void page_step(Kttable &t, unsigned button)
    {
        ctl::page_trough(*scr, core, inf(t), button);
        XSync(dis(), False);
        ctl::pump(scr->root);
    }
    Ktidat2 *cell(Kttable &t, int line, int clum)
    {
        return inf(t)->idata[clum + line * inf(t)->cct];
    }
    bool holds(Kttable &t, int line, int clum)
    {
        Ktidat2 *c = cell(t, line, clum);
        return scr->root->input == (QID)c->idata.event && inf(t)->insel == c;
    }
    void key(KeySym sym, bool shift = false)
    {
        KeyCode kc = XKeysymToKeycode(dis(), sym);
        ASSERT_NE(kc, 0);
        if (shift)
            kt::key(dis(), XK_Shift_L, true);
        kt::key(dis(), sym, true);
        kt::key(dis(), sym, false);
        if (shift)
            kt::key(dis(), XK_Shift_L, false);
        ctl::pump(scr->root);
    }
    // Click into a cell where it shows on its panel.
    void click(Kttable &t, int line, int clum)
    {
        Ktidat2 *c = cell(t, line, clum);
        Ktevid *ev = c->idata.event;
        ASSERT_NE(ev, nullptr);
        Ktcore *on = inf(t)->tbcore ? inf(t)->tbcore : core;
        scr->click(on, ev->x + ev->w / 2, ev->y + ev->h / 2);
    }
    unsigned long pixel(Ktcore *c, int x, int y)
    {
        XSync(dis(), False);
        return scr->pixel(c, x, y);
    }
    // The pixels of the body's child window, row by row.
    std::vector<unsigned long> body_pixels(Kttable &t)
    {
        Ktcore *body = inf(t)->tbcore;
        std::vector<unsigned long> out;
        if (!body)
            return out;
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), body->kit, 0, 0, (unsigned)body->ww, (unsigned)body->wh,
                               AllPlanes, ZPixmap);
        if (!im)
            return out;
        for (int y = 0; y < body->wh; y++)
            for (int x = 0; x < body->ww; x++)
                out.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        return out;
    }
    // Every cell's hit record where the cell lies on its panel now: the
    // body group's position plus the cell's own.
    void expect_hits_in_place(Kttable &t)
    {
        Kttbinf *i = inf(t);
        int wrong = 0, first = -1;
        for (int k = 0; k < i->dct; k++) {
            Ktidat2 *c = i->idata[k];
            Ktevid *ev = c->idata.event;
            if (!ev || ev->x != i->tbcomb->x + c->idata.x || ev->y != i->tbcomb->y + c->idata.y ||
                ev->w != c->idata.w || ev->h != c->idata.h) {
                wrong++;
                if (first < 0)
                    first = k;
            }
        }
        EXPECT_EQ(wrong, 0) << "cells whose hit record is not where the cell is, the first "
                            << first;
    }

    std::vector<std::unique_ptr<Grid>> grids;
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int old_isub = 0, old_iend = 0, old_posi = 0;
};

// A table that fits its view: no child windows and no bars, the four
// areas, and the rules between the cells in their colour.
TEST_F(TableTest, FittingTableHasNoChildWindows)
{
    Grid &g = grid({4, 6}, {1, 2}, 13, 4);
    enter(g.t);
    Kttbinf *i = inf(g.t);
    EXPECT_EQ(i->tw, 130);
    EXPECT_EQ(i->th, 80);
    EXPECT_EQ(i->vw, 130);
    EXPECT_EQ(i->vh, 80);
    EXPECT_EQ(i->ctcore, nullptr);
    EXPECT_EQ(i->ltcore, nullptr);
    EXPECT_EQ(i->tbcore, nullptr);
    EXPECT_EQ(i->sbcomb, nullptr);
    EXPECT_EQ(i->vsbar, nullptr);
    EXPECT_EQ(i->dct, 4);
    // body at (31, 21) of the table, a cell of 39 x 19 at (0, 0) of it
    EXPECT_EQ(i->tbx, 31);
    EXPECT_EQ(i->tby, 21);
    EXPECT_EQ(i->tbw, 101);
    EXPECT_EQ(i->tbh, 61);
    Ktidat2 *c = cell(g.t, 1, 1);
    EXPECT_EQ(c->idata.x, 40);
    EXPECT_EQ(c->idata.y, 20);
    EXPECT_EQ(c->idata.w, 59);
    EXPECT_EQ(c->idata.h, 39);
    EXPECT_EQ(c->idata.mode, 0x21);
    EXPECT_EQ((Kttable *)c->idata.id, &g.t);
    // the vertical rule after column 0 runs down the body at x 39
    int bx = 20 + 31 + 1, by = 20 + 21 + 1;
    unsigned long rule = scr->colour(core, kRule);
    EXPECT_EQ(pixel(core, bx + 39, by + 30), rule);
    EXPECT_NE(pixel(core, bx + 38, by + 30), rule);
    EXPECT_EQ(pixel(core, bx + 10, by + 19), rule) << "the rule after line 0";
    TKdelete(core, 0, &g.t);
    EXPECT_EQ(g.t.inf, nullptr);
}

// A table larger than its view: click a cell, type, Tab stores the value
// and moves to the next editable cell, scrolled into view; Tab from the
// last editable cell wraps to the first, Shift-Tab back; Up and Down wrap
// in the column.
TEST_F(TableTest, TabMovesThroughTheCellsAndScrolls)
{
    Grid &g = grid({6, 6, 6, 6}, {1, 1, 1, 1, 1, 1}, 15, 4,
                   [](int line, int clum) { return !(line == 0 && clum == 1) && line < 5; });
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->ctcore, nullptr);
    ASSERT_NE(i->ltcore, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    ASSERT_NE(i->hsbar, nullptr);
    EXPECT_EQ(i->vsbar->ll, 6);
    EXPECT_EQ(i->vsbar->bl, 3);
    EXPECT_EQ(i->hsbar->ll, 24);
    EXPECT_EQ(i->hsbar->bl, 12);

    click(g.t, 0, 0);
    ASSERT_TRUE(holds(g.t, 0, 0));
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"0,0", 0, 256}}));
    key(XK_Delete);
    key(XK_4);
    key(XK_2);
    key(XK_Tab);
    EXPECT_EQ(g.data[0], 42);
    ASSERT_TRUE(holds(g.t, 0, 2)) << "column 1 of line 0 is not editable";
    // column 2 ends at unit 18: its right edge is aligned with the view's
    EXPECT_EQ(i->cpt, 6);
    EXPECT_EQ(i->hsbar->bp, 6);
    EXPECT_EQ(i->ctcomb->x, -60);
    EXPECT_EQ(i->tbcomb->x, -60);
    EXPECT_EQ(calls[1], (ctl::Call{"0,0", 9, 0}));
    EXPECT_EQ(calls[2], (ctl::Call{"0,2", 0, 0}));

    // from the last editable cell (line 4, column 3) Tab wraps to the first
    EXPECT_EQ(TKswtb(core, 1, &g.t, 4, 3), 0);
    ASSERT_TRUE(holds(g.t, 4, 3));
    EXPECT_EQ(i->lpt, 2);
    EXPECT_EQ(i->cpt, 12);
    key(XK_Tab);
    ASSERT_TRUE(holds(g.t, 0, 0));
    EXPECT_EQ(i->lpt, 0);
    EXPECT_EQ(i->cpt, 0);
    EXPECT_EQ(i->vsbar->bp, 0);
    key(XK_Tab, true);
    ASSERT_TRUE(holds(g.t, 4, 3)) << "Shift-Tab back to the last";
    // Down from line 4 wraps past the read-only line 5 to line 0
    key(XK_Down);
    ASSERT_TRUE(holds(g.t, 0, 3));
    key(XK_Up);
    ASSERT_TRUE(holds(g.t, 4, 3));
    int line = 0, clum = 0, cp = 0;
    EXPECT_EQ(TKtbcplp(&g.t, &line, &clum, &cp), 0);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(clum, 3);
    EXPECT_EQ(cp, 1) << "the caret at the end of \"0\"";
    // the panel's caret query: the cell's line and column, no text line
    int lp = -5;
    line = clum = cp = -5;
    EXPECT_EQ(TKkeyposi(core, &g.t.hed, &cp, &lp, &line, &clum), 0);
    EXPECT_EQ(std::make_tuple(line, clum, cp, lp), std::make_tuple(4, 3, 1, -5));
    // Left and Right move inside the cell, never to another
    key(XK_Left);
    ASSERT_TRUE(holds(g.t, 4, 3));
    TKdelete(core, 0, &g.t);
    EXPECT_EQ(scr->root->input, nullptr);
}

// With one editable cell, Tab ends its input and gives it the input again.
TEST_F(TableTest, LoneEditableCellTakesTheInputAgain)
{
    Grid &g = grid({4, 4}, {1, 1}, 11, 3, [](int line, int clum) { return line == 1 && clum == 0; });
    enter(g.t);
    click(g.t, 1, 0);
    ASSERT_TRUE(holds(g.t, 1, 0));
    key(XK_Delete);
    key(XK_7);
    key(XK_Tab);
    EXPECT_EQ(g.data[2], 7);
    EXPECT_TRUE(holds(g.t, 1, 0));
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"1,0", 0, 256}, {"1,0", 9, 0}}));
    // a read-only cell does not take the input
    calls.clear();
    key(XK_Escape);
    click(g.t, 0, 1);
    EXPECT_EQ(scr->root->input, nullptr);
    TKdelete(core, 0, &g.t);
}

// An end callback that deletes its own table: the table stops quietly,
// nothing freed is touched, the value is stored.
TEST_F(TableTest, EndCallbackDeletesItsTable)
{
    for (int vw : {11, 7}) {       // fitting, and with child windows
        SCOPED_TRACE(vw);
        Grid &g = grid({4, 4}, {1, 1}, vw, 3);
        enter(g.t);
        EXPECT_EQ(inf(g.t)->tbcore != nullptr, vw == 7);
        click(g.t, 0, 0);
        ASSERT_TRUE(holds(g.t, 0, 0));
        key(XK_Delete);
        key(XK_5);
        remove_in_end = 1;
        key(XK_Tab);
        remove_in_end = 0;
        EXPECT_EQ(g.data[0], 5);
        EXPECT_EQ(g.t.inf, nullptr);
        EXPECT_EQ(g.t.hed.id, nullptr);
        EXPECT_EQ(scr->root->input, nullptr);
        EXPECT_EQ(calls.back(), (ctl::Call{"0,0", 9, 0}));
        calls.clear();
    }
}

// Swapping two column widths keeps the totals but moves the cells: they
// are drawn at their new places.  A change of the total width builds the
// table again and starts scrolling over; moving the table keeps it.
TEST_F(TableTest, UpdatesAfterTheRecordChanged)
{
    Grid &g = grid({3, 7}, {1}, 13, 2);
    enter(g.t);
    int bx = 20 + 31 + 1, by = 20 + 21 + 1;
    unsigned long rule = scr->colour(core, kRule);
    ASSERT_EQ(pixel(core, bx + 29, by + 10), rule);
    std::swap(g.cols[0].clum, g.cols[1].clum);
    TKdisplay(core, 0, &g.t);
    EXPECT_EQ(cell(g.t, 0, 1)->idata.x, 70);
    EXPECT_EQ(cell(g.t, 0, 1)->idata.event->x, bx + 70);
    EXPECT_EQ(pixel(core, bx + 69, by + 10), rule);
    EXPECT_NE(pixel(core, bx + 29, by + 10), rule) << "no rule left at the old place";
    TKdelete(core, 0, &g.t);

    Grid &s = grid({6, 6, 6}, {1, 1, 1, 1}, 12, 3);
    enter(s.t);
    TKtbscl(core, &s.t, 2, 2);
    EXPECT_EQ(inf(s.t)->cpt, 9) << "as far as the data allows";
    EXPECT_EQ(inf(s.t)->lpt, 2);
    // moved: the scroll position stays, the child windows go along
    Window child = inf(s.t)->tbcore->kit;
    s.t.x += 30;
    TKdisplay(core, 0, &s.t);
    EXPECT_EQ(inf(s.t)->tbcore->kit, child);
    EXPECT_EQ(inf(s.t)->cpt, 9);
    EXPECT_EQ(inf(s.t)->lpt, 2);
    XWindowAttributes a = kt::attributes(dis(), child);
    EXPECT_EQ(a.x, 50 + 31 + 1);
    // a wider column: built again from the top left, the increments kept
    TKtablinc(&s.t, 4, 2);
    s.cols[2].clum = 8;
    TKdisplay(core, 0, &s.t);
    EXPECT_EQ(inf(s.t)->cpt, 0);
    EXPECT_EQ(inf(s.t)->lpt, 0);
    EXPECT_EQ(inf(s.t)->hsbar->ll, 20);
    EXPECT_EQ(std::make_pair(inf(s.t)->iw, inf(s.t)->ih), std::make_pair(4, 2));
    // and the new bars step by them
    ASSERT_NE(inf(s.t)->hsbar->event, nullptr);
    ASSERT_NE(inf(s.t)->vsbar->event, nullptr);
    EXPECT_EQ(inf(s.t)->hsbar->event->ic, 4);
    EXPECT_EQ(inf(s.t)->vsbar->event->ic, 2);
    TKdelete(core, 0, &s.t);
}

// Scrolling a cell to the top left moves the title band of each axis that
// moved with the body and the bar, never past the end of the data, and
// with KTTBPOSI the scroll callback names exactly the axes that moved (-1)
// and the others (0).
TEST_F(TableTest, ScrollingMovesTheTitleBandsAndReportsTheAxes)
{
    Grid &g = grid({6, 6, 6}, {1, 1, 1, 1}, 12, 3);
    KTtbposi = 1;
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->ctcomb, nullptr);
    ASSERT_NE(i->ltcomb, nullptr);
    struct Step {
        int line, clum, cpt, lpt;
        const char *report;
    } steps[] = {
        {0, 2, 9, 0, "0,-1"},      // sideways only
        {2, 2, 9, 2, "-1,0"},      // down only
        {0, 0, 0, 0, "-1,-1"},     // both back
        {3, 2, 9, 2, "-1,-1"},     // the last cell: no further than the data
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.line) + "," + std::to_string(s.clum));
        calls.clear();
        TKtbscl(core, &g.t, s.line, s.clum);
        EXPECT_EQ(std::make_pair(i->cpt, i->lpt), std::make_pair(s.cpt, s.lpt));
        EXPECT_EQ(i->ctcomb->x, -10 * s.cpt);
        EXPECT_EQ(i->ltcomb->y, -20 * s.lpt);
        EXPECT_EQ(std::make_pair(i->tbcomb->x, i->tbcomb->y),
                  std::make_pair(-10 * s.cpt, -20 * s.lpt));
        EXPECT_EQ(std::make_pair(i->hsbar->bp, i->vsbar->bp), std::make_pair(s.cpt, s.lpt));
        EXPECT_EQ(calls, (std::vector<ctl::Call>{{s.report, 0, 0}}));
    }
    TKdelete(core, 0, &g.t);
}

int scrolls = 0;
int count_scrolls(Ktcore *, Kttable *, int line, int clum, int mask)
{
    if (line == -1 && clum == 0 && mask == 0)
        scrolls++;
    return 0;
}

// The bars scroll the table, report each scroll with KTTBPOSI, and a held
// arrow repeats through the table's own bar function; the increments are
// cut to the bars' visible counts.
TEST_F(TableTest, BarsScrollAndRepeat)
{
    Grid &g = grid({6, 6}, {1, 1, 1, 1, 1, 1, 1, 1}, 15, 4);
    g.t.subb = count_scrolls;
    KTtbposi = 1;
    scrolls = 0;
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->vsbar, nullptr);
    EXPECT_EQ(i->hsbar, nullptr);
    EXPECT_EQ(TKtablsbar(&g.t, 2), i->vsbar);
    EXPECT_EQ(TKtablsbar(&g.t, 5), nullptr);
    TKtablinc(&g.t, 5, 9);
    EXPECT_EQ(i->vsbar->event->ic, 3);
    EXPECT_EQ(i->ih, 3);
    EXPECT_EQ(i->iw, 5) << "no horizontal bar: kept as given";
    TKtablinc(&g.t, 0, -2);
    EXPECT_EQ(i->ih, 0);
    TKtablinc(&g.t, 0, 1);

    kt::EnvVar rep("KTSBREP", "on");
    Motif on(1);
    TKdisplay(core, 0, &g.t);
    Ktevnsb *ev = i->vsbar->event;
    ASSERT_GT(ev->p0, 0);
    int x = ev->x + ev->w / 2, y = ev->y + ev->p0 + ev->pl + 3;
    scr->press(core, x, y, 1);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return i->lpt >= 2;
    }));
    scr->release(core, x, y, 1);
    EXPECT_EQ(i->vsbar->bp, i->lpt);
    EXPECT_EQ(i->ltcomb->y, -20 * i->lpt);
    EXPECT_EQ(i->tbcomb->y, -20 * i->lpt);
    EXPECT_EQ(scrolls, i->lpt);
    int tx = -1, ty = -1, tl = -1, tc = -1, mx = 0, my = 0;
    TKtbvpt(&g.t, &tx, &ty, &tl, &tc, &mx, &my);
    EXPECT_EQ(ty, i->lpt);
    EXPECT_EQ(tl, i->lpt);
    EXPECT_EQ(tc, 0);
    EXPECT_EQ(mx, 12);
    EXPECT_EQ(my, 8);
    TKdelete(core, 0, &g.t);
    EXPECT_EQ(scr->root->id->sbrpt.count, 0);
}

// Pages of a long table stepped with the bar's trough show exactly what a
// table entered with those lines at its top shows, cells whose variable
// changed while they were out of view included, and a cell whose type
// changed (an int formatted in hexadecimal) once the table was updated.
TEST_F(TableTest, ScrolledBodyDrawsAsATableStartingThere)
{
    std::vector<int> lines(40, 1);
    Grid &g = grid({6, 6, 6}, lines, 21, 6);
    for (size_t k = 0; k < g.data.size(); k++)
        g.data[k] = (int)(k * 37 % 1000) - 300 + (int)(k % 3) * 100000;
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    Ktevnsb *ev = i->vsbar->event;
    ASSERT_NE(ev, nullptr);
    auto page = [&](int want) {
        scr->click(core, ev->x + ev->w / 2, ev->y + ev->p0 + ev->pl / 2, 3);
        ASSERT_TRUE(kt::wait_for([&] {
            ctl::pump(scr->root);
            return i->lpt == want;
        })) << "lpt " << i->lpt << " for " << want;
    };
    page(5);
    page(10);
    // out of view now, shown by the next step
    g.data[17 * 3 + 1] = 4242;
    g.data[19 * 3 + 2] = -7;
    page(15);
    Ktcore *body = i->tbcore;
    int w = body->ww, h = body->wh;
    XSync(dis(), False);
    XImage *shown = XGetImage(dis(), body->kit, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    std::vector<int> top(g.data.begin() + 15 * 3, g.data.end());
    TKdelete(core, 0, &g.t);

    Grid &f = grid({6, 6, 6}, lines, 21, 6);
    std::copy(top.begin(), top.end(), f.data.begin());
    enter(f.t);
    Kttbinf *fi = inf(f.t);
    ASSERT_NE(fi->tbcore, nullptr);
    ASSERT_EQ(fi->tbcore->ww, w);
    ASSERT_EQ(fi->tbcore->wh, h);
    XSync(dis(), False);
    XImage *fresh = XGetImage(dis(), fi->tbcore->kit, 0, 0, (unsigned)w, (unsigned)h, AllPlanes,
                              ZPixmap);
    ASSERT_NE(fresh, nullptr);
    long differ = 0, inked = 0;
    unsigned long face = scr->colour(core, kFace);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            unsigned long a = XGetPixel(shown, x, y);
            differ += a != XGetPixel(fresh, x, y);
            inked += a != face;
        }
    EXPECT_EQ(differ, 0) << "pixels of the scrolled body that differ";
    EXPECT_GT(inked, w * 3) << "the body shows its texts and rules";
    XDestroyImage(shown);
    XDestroyImage(fresh);

    // the first cell's value changed, then its type to hexadecimal: each
    // display formats it again, the other cells stay as they were
    Ktidat2 *c = cell(f.t, 0, 0);
    std::string dec = c->idata.inf->text;
    f.data[0] = 0x2ab;
    TKdisplay(core, 0, &f.t);
    EXPECT_EQ(std::string(c->idata.inf->text), "683");
    f.cells[0].type = 1;
    TKdisplay(core, 0, &f.t);
    c = cell(f.t, 0, 0);
    EXPECT_EQ(std::string(c->idata.inf->text), "2AB");
    EXPECT_EQ(std::string(cell(f.t, 0, 1)->idata.inf->text), std::to_string(top[1]));
    EXPECT_NE(dec, "683");
    TKdelete(core, 0, &f.t);
}

// Cells that were never drawn show exactly what a table entered with them
// in view shows once the program scrolls them in (the redraw path, not the
// draw), also after their values, types and capacities changed out of
// view and the table was brought up to date; the value query reads a cell
// before it ever showed; after each scroll every cell's hit record is
// where the cell is, and a click lands on the cell it shows.
TEST_F(TableTest, CellsNeverShownAppearWithTheirVariablesAndSettings)
{
    std::vector<int> lines(40, 1);
    Grid &g = grid({6, 6, 6}, lines, 21, 6);
    for (int j = 0; j < 40; j++)
        for (int c = 0; c < 3; c++)
            g.data[(size_t)j * 3 + c] = j * 101 - c * 7 + (c == 1 ? 250000 : 0);
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    expect_hits_in_place(g.t);

    // what the body shows with line `from` at its top, against a table
    // entered with those lines and settings at its top
    auto same_as_fresh = [&](int from) {
        std::vector<unsigned long> shown = body_pixels(g.t);
        ASSERT_FALSE(shown.empty());
        Grid &f = grid({6, 6, 6}, lines, 21, 6);
        std::copy(g.data.begin() + from * 3, g.data.end(), f.data.begin());
        for (size_t k = (size_t)from * 3; k + 1 < g.cells.size(); k++)
            f.cells[k - (size_t)from * 3] = g.cells[k];
        for (size_t k = 0; k + 1 < f.cells.size(); k++)
            f.cells[k].data = &f.data[k];
        enter(f.t);
        std::vector<unsigned long> fresh = body_pixels(f.t);
        ASSERT_EQ(fresh.size(), shown.size());
        long differ = 0;
        for (size_t k = 0; k < fresh.size(); k++)
            differ += fresh[k] != shown[k];
        EXPECT_EQ(differ, 0) << "pixels of the body from line " << from << " that differ";
        TKdelete(core, 0, &f.t);
    };

    // read before it ever showed
    double v = 0;
    EXPECT_EQ(TKtbdata((Ktobj *)&g.t, 30, 1, &v), 0);
    EXPECT_EQ(v, 30 * 101 - 7 + 250000.0);
    int cx = -1, cy = -1, cw = -1, ch = -1;
    EXPECT_EQ(TKcellgeom((Ktobj *)&g.t, 30, 1, &cx, &cy, &cw, &ch), 0);
    EXPECT_EQ(std::make_pair(cw, ch), std::make_pair(0, 0));

    TKtbscl(core, &g.t, 12, 0);
    ASSERT_EQ(i->lpt, 12);
    expect_hits_in_place(g.t);
    {
        SCOPED_TRACE("never shown, scrolled in by the program");
        same_as_fresh(12);
    }

    // out of view: a value, a type (hexadecimal) and a capacity changed,
    // the table brought up to date with the record, then scrolled in
    g.data[26 * 3 + 0] = 987654;
    g.cells[27 * 3 + 2].type = 1;
    g.cells[28 * 3 + 1].clum = 3;
    TKdisplay(core, 0, &g.t);
    TKtbscl(core, &g.t, 25, 0);
    ASSERT_EQ(i->lpt, 25);
    expect_hits_in_place(g.t);
    {
        SCOPED_TRACE("changed out of view");
        same_as_fresh(25);
    }
    char hex[16];
    snprintf(hex, sizeof hex, "%X", (unsigned)g.data[27 * 3 + 2]);
    EXPECT_EQ(std::string(cell(g.t, 27, 2)->idata.inf->text), hex);

    // a click on a cell in view goes to that cell
    calls.clear();
    click(g.t, 27, 1);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return !calls.empty();
    }));
    EXPECT_EQ(calls[0].who, "27,1");
    EXPECT_TRUE(holds(g.t, 27, 1));
    TKswtb(core, -1, &g.t, 0, 0);
    TKdelete(core, 0, &g.t);
}

// A cell the program takes out of its panel alone leaves the panel's
// hit-area list and takes no click; entered again it is listed once, where
// it lies, and takes clicks; deleting the table then, with the cell in or
// out, and entering it again leaves a list that still walks and clicks.
TEST_F(TableTest, CellTakenOutAloneAndEnteredAgain)
{
    std::vector<int> lines(30, 1);
    for (bool out_at_delete : {false, true}) {
        SCOPED_TRACE(out_at_delete ? "cell out at delete" : "cell in at delete");
        calls.clear();
        Grid &g = grid({6, 6, 6}, lines, 21, 6);
        enter(g.t);
        Ktcore *on = inf(g.t)->tbcore ? inf(g.t)->tbcore : core;
        Ktidat2 *c = cell(g.t, 1, 1);
        ctl::out_and_back(
            on, &c->idata, [&](int x, int y) { scr->click(on, x, y); },
            [&] { return !calls.empty(); }, [] {});
        ASSERT_NE(c->idata.event, nullptr);
        expect_hits_in_place(g.t);
        click(g.t, 1, 1);
        EXPECT_TRUE(holds(g.t, 1, 1));
        EXPECT_EQ(calls, (std::vector<ctl::Call>{{"1,1", 0, 256}}));
        TKswtb(core, -1, &g.t, 0, 0);
        if (out_at_delete)
            TKdelete(on, 0, &c->idata);
        TKdelete(core, 0, &g.t);
        EXPECT_EQ(g.t.inf, nullptr);
        calls.clear();
        enter(g.t);
        click(g.t, 2, 2);
        EXPECT_TRUE(holds(g.t, 2, 2));
        EXPECT_EQ(calls, (std::vector<ctl::Call>{{"2,2", 0, 256}}));
        TKswtb(core, -1, &g.t, 0, 0);
        TKdelete(core, 0, &g.t);
    }
}

// Page steps with the bar all the way to the last line and back to the
// first keep every cell's hit record where the cell lies after each step,
// including a cell taken out alone and entered again, a cell whose
// settings changed and a program scroll (a redraw) while those were out of
// view; at both ends a click lands on the cell shown there.
TEST_F(TableTest, HitRecordsFollowPageStepsToBothEnds)
{
    std::vector<int> lines(40, 1);
    Grid &g = grid({6, 6, 6}, lines, 21, 6);
    for (size_t k = 0; k < g.data.size(); k++)
        g.data[k] = (int)k;
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    Ktevnsb *ev = i->vsbar->event;
    ASSERT_NE(ev, nullptr);
    // one page forward (button 3) or back (button 1) in the bar's trough
    auto step = [&](unsigned button) { page_step(g.t, button); };
    auto click_takes = [&](int line, int clum) {
        calls.clear();
        click(g.t, line, clum);
        EXPECT_TRUE(holds(g.t, line, clum)) << "cell " << line << "," << clum;
        TKswtb(core, -1, &g.t, 0, 0);
    };
    int steps = 0;
    while (i->lpt < 35 && steps < 20) {
        step(3);
        steps++;
        SCOPED_TRACE("forward to line " + std::to_string(i->lpt));
        expect_hits_in_place(g.t);
        if (steps == 2) {
            // far below the view: a cell out and in again, another's settings
            Ktidat2 *c = cell(g.t, 30, 1);
            TKdelete(i->tbcore, 0, &c->idata);
            TKentry(i->tbcore, 0, &c->idata);
            g.cells[33 * 3 + 2].type = 1;
            TKchgcell(core, &g.t.hed, 33, 2);
            expect_hits_in_place(g.t);
        }
        if (steps == 3) {
            TKtbscl(core, &g.t, 24, 0);
            ASSERT_EQ(i->lpt, 24);
            expect_hits_in_place(g.t);
        }
    }
    ASSERT_EQ(i->lpt, 35);
    click_takes(39, 2);
    click_takes(35, 0);
    expect_hits_in_place(g.t);
    steps = 0;
    while (i->lpt > 0 && steps < 20) {
        step(1);
        steps++;
        SCOPED_TRACE("back to line " + std::to_string(i->lpt));
        expect_hits_in_place(g.t);
    }
    ASSERT_EQ(i->lpt, 0);
    click_takes(0, 0);
    click_takes(4, 2);
    // the cell taken out and in again, activated by the program, is
    // scrolled into view and takes the input
    EXPECT_EQ(TKswtb(core, 1, &g.t, 30, 1), 0);
    EXPECT_TRUE(holds(g.t, 30, 1));
    expect_hits_in_place(g.t);
    TKswtb(core, -1, &g.t, 0, 0);
    TKdelete(core, 0, &g.t);
}

// A cell activated by the program before it ever showed is scrolled into
// view and takes the input with its variable's text, changed meanwhile.
TEST_F(TableTest, CellActivatedBeforeItShowedHoldsItsVariable)
{
    std::vector<int> lines(30, 1);
    Grid &g = grid({6, 6, 6}, lines, 21, 6);
    for (size_t k = 0; k < g.data.size(); k++)
        g.data[k] = (int)k;
    enter(g.t);
    g.data[22 * 3 + 2] = 31337;
    EXPECT_EQ(TKswtb(core, 1, &g.t, 22, 2), 0);
    EXPECT_TRUE(holds(g.t, 22, 2));
    Ktidat2 *c = cell(g.t, 22, 2);
    EXPECT_EQ(std::string(c->idata.inf->text), "31337");
    EXPECT_LE(inf(g.t)->lpt, 22);
    EXPECT_GT(inf(g.t)->lpt + 5, 22);
    expect_hits_in_place(g.t);
    key(XK_BackSpace);
    key(XK_4);
    key(XK_Return);
    EXPECT_EQ(g.data[22 * 3 + 2], 31334);
    TKdelete(core, 0, &g.t);
}

}  // namespace

// Page steps move the line titles and the body's rules with the cells:
// after each step to the last line and back, the line-title band and the
// body show what an exposure redraws there, and at the last line and at
// lines on the way back to the top exactly what a table entered with its
// top line there shows, the titles of both forms of font slot pair (the lines'
// titles drawn with the odd, two-byte slot, the columns' with the even)
// and the rules between lines of two heights included.
TEST_F(TableTest, TitlesAndRulesAfterPageStepsMatchAFreshTable)
{
    const int n = 47;
    std::vector<int> lines(n, 1);
    for (int j = 0; j < n; j += 3)
        lines[(size_t)j] = 2;
    // the unit each line starts at
    std::vector<int> at(1, 0);
    for (int h : lines)
        at.push_back(at.back() + h);
    Grid &g = grid({6, 6, 6}, lines, 21, 8);
    for (size_t k = 0; k < g.data.size(); k++)
        g.data[k] = (int)(k * 53 % 997) - 200;
    enter(g.t);
    Kttbinf *i = inf(g.t);
    ASSERT_NE(i->ltcore, nullptr);
    ASSERT_NE(i->tbcore, nullptr);
    ASSERT_NE(i->vsbar, nullptr);
    Ktevnsb *ev = i->vsbar->event;
    ASSERT_NE(ev, nullptr);
    auto image = [&](Ktcore *c) {
        std::vector<unsigned long> out;
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), c->kit, 0, 0, (unsigned)c->ww, (unsigned)c->wh, AllPlanes,
                               ZPixmap);
        if (!im)
            return out;
        for (int y = 0; y < c->wh; y++)
            for (int x = 0; x < c->ww; x++)
                out.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        return out;
    };
    auto step = [&](unsigned button) { page_step(g.t, button); };
    unsigned long face = scr->colour(core, kFace), rule = scr->colour(core, kRule);
    // the bands of the stepped table against a fresh one whose top line is
    // the stepped table's top line, beside it in the panel
    auto same_as_fresh = [&]() {
        int top = (int)(std::find(at.begin(), at.end(), i->lpt) - at.begin());
        ASSERT_LT(top, n) << "the view starts inside a line, at unit " << i->lpt;
        SCOPED_TRACE("top line " + std::to_string(top));
        std::vector<unsigned long> titles = image(i->ltcore), body = image(i->tbcore);
        std::vector<int> rest(lines.begin() + top, lines.end());
        rest.resize((size_t)n, 1);
        Grid &f = grid({6, 6, 6}, rest, 21, 8);
        std::vector<std::string> names;
        names.reserve((size_t)n);
        for (int j = 0; j < n; j++) {
            names.push_back("L" + std::to_string(top + j));
            f.lines[(size_t)j].titl = str(names.back().c_str());
        }
        std::copy(g.data.begin() + (long)top * 3, g.data.end(), f.data.begin());
        f.t.x = 260;
        enter(f.t);
        ASSERT_NE(inf(f.t)->ltcore, nullptr);
        ASSERT_NE(inf(f.t)->tbcore, nullptr);
        std::vector<unsigned long> ftitles = image(inf(f.t)->ltcore);
        std::vector<unsigned long> fbody = image(inf(f.t)->tbcore);
        TKdelete(core, 0, &f.t);
        ctl::pump(scr->root);
        ASSERT_EQ(titles.size(), ftitles.size());
        ASSERT_EQ(body.size(), fbody.size());
        long tdiffer = 0, bdiffer = 0, tinked = 0, ruled = 0;
        for (size_t k = 0; k < titles.size(); k++) {
            tdiffer += titles[k] != ftitles[k];
            tinked += titles[k] != face;
            ruled += titles[k] == rule;
        }
        for (size_t k = 0; k < body.size(); k++)
            bdiffer += body[k] != fbody[k];
        EXPECT_EQ(tdiffer, 0) << "pixels of the line-title band that differ";
        EXPECT_EQ(bdiffer, 0) << "pixels of the body that differ";
        EXPECT_GT(tinked, 100) << "the band shows its titles";
        EXPECT_GT(ruled, 50) << "the band shows its rules";
    };
    // the bands after a step against the same bands cleared and redrawn
    // as an exposure redraws them, object by object (the view may start
    // inside a line of two units, its title cut at the top)
    auto same_as_exposed = [&]() {
        SCOPED_TRACE("at unit " + std::to_string(i->lpt));
        for (Ktcore *c : {i->ltcore, i->tbcore}) {
            std::vector<unsigned long> stepped = image(c);
            TKclear(c);
            TKexpose(c);
            std::vector<unsigned long> exposed = image(c);
            ASSERT_EQ(stepped.size(), exposed.size());
            long differ = 0;
            for (size_t k = 0; k < stepped.size(); k++)
                differ += stepped[k] != exposed[k];
            EXPECT_EQ(differ, 0) << (c == i->ltcore ? "title band" : "body")
                                 << " pixels that differ from the exposure's";
        }
    };
    int steps = 0, inside = 0;
    while (i->lpt < at[(size_t)n] - 7 && steps < 30) {
        step(3);
        steps++;
        inside += std::find(at.begin(), at.end(), i->lpt) == at.end();
        same_as_exposed();
    }
    EXPECT_GT(inside, 0) << "no step left the view inside a line";
    ASSERT_EQ(i->lpt, at[(size_t)n] - 7);
    same_as_fresh();
    std::vector<int> seen;
    steps = 0;
    while (i->lpt > 0 && steps < 30) {
        step(1);
        steps++;
        same_as_exposed();
        if (std::find(at.begin(), at.end(), i->lpt) != at.end() && seen.size() < 3) {
            seen.push_back(i->lpt);
            same_as_fresh();
        }
    }
    ASSERT_EQ(i->lpt, 0);
    EXPECT_GE(seen.size(), 2u) << "page steps back that start at a line";
    same_as_fresh();
    TKdelete(core, 0, &g.t);
}
