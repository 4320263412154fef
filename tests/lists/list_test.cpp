// The list on a real X server with XTest input: the first item shown kept
// in range, rows showing their items' colours, presses reported by the row
// on screen and the item's id, highlighting under the pointer, scrolling by
// the bar, by repeat steps and by a held arrow, redrawing one changed
// item, the title, frame, ruled lines and bar in place, rebuilding from
// the record and removal.  Every row paints its item's own background
// colour, so a pixel in a row tells which item it shows.
#include "../controls/ctl.h"

#include <cstdio>

using ctl::str;

namespace {

const char kBlack[] = "#000000000";
const char kWhite[] = "#255255255";
const char kEmpty[] = "#128128128";    // rows without an item
const char kRule[] = "#255000000";
const char kSelFace[] = "#000000255";  // selection background, ds 2
const char kTitleFace[] = "#000160000";

struct Hit {
    int row;
    long id;
    int kind;
    bool operator==(const Hit &o) const { return row == o.row && id == o.id && kind == o.kind; }
};

std::ostream &operator<<(std::ostream &os, const Hit &h)
{
    return os << "row " << h.row << " id " << h.id << " kind " << h.kind;
}

std::vector<Hit> hits;

int record(Ktcore *, Ktlist *, int row, XID id, int kind)
{
    hits.push_back({row, (long)id, kind});
    return 0;
}

// The presses and releases reported (the motion that leads the pointer
// there is reported too).
std::vector<Hit> buttons()
{
    std::vector<Hit> v;
    for (const Hit &h : hits)
        if (h.kind == 4 || h.kind == 5)
            v.push_back(h);
    return v;
}

class ListTest : public ::testing::Test {
protected:
    std::deque<std::string> strings;             // before scr: outlive the panels
    std::deque<std::vector<Ktlitem>> arrays;
    ctl::Records records;

    void SetUp() override
    {
        hits.clear();
        ASSERT_NE(scr.root, nullptr);
        desc = ctl::panel(KWORK, 100, 100, 500, 400);
        core = scr.open(&desc);
        ASSERT_NE(core, nullptr);
        ASSERT_NE(core->fnt, nullptr);
        fh = core->fnt[0].h;
        fw = core->fnt[0].w;
        ASSERT_GT(fw, 0);
        ASSERT_LT(fh + 1, 20) << "rows of 20 pixels hold the font";
    }

    char *keep_str(const std::string &s)
    {
        strings.push_back(s);
        return &strings.back()[0];
    }

    // The background of item i: a colour of its own.
    std::string face(int i)
    {
        char b[32];
        snprintf(b, sizeof b, "#200%03d100", 20 * i);
        return b;
    }

    // n items "item0".. with ids 100 + i, black text on their own faces.
    Ktlitem *items(int n)
    {
        std::vector<Ktlitem> v(n + 1);
        for (int i = 0; i < n; i++) {
            Ktlitem &it = v[i];
            memset(&it, 0, sizeof it);
            it.sym = keep_str("item" + std::to_string(i));
            it.fc = str(kBlack);
            it.bc = keep_str(face(i));
            it.sfc = str(kWhite);
            it.sbc = str(kSelFace);
            it.id = (XID)(100 + i);
        }
        memset(&v[n], 0, sizeof v[n]);
        arrays.push_back(v);
        return arrays.back().data();
    }

    // A list of rows 20 pixels high and 120 wide at (40, 30).
    Ktlist &list(int mode, int hl, Ktlitem *item, int stl = 0)
    {
        Ktlist l;
        memset(&l, 0, sizeof l);
        l.hed.type = KOLIST;
        l.hed.flag = 1;
        l.mode = mode;
        l.x = 40;
        l.y = 30;
        l.w = 120;
        l.h = 20;
        l.hl = hl;
        l.wh = 2;
        l.posi = 1;
        l.item = item;
        l.stl = stl;
        l.pc = str("#192192192");
        l.hc = str("#224224224");
        l.sc = str("#084084084");
        l.lc = str(kEmpty);
        l.kc = str(kRule);
        l.tc = str(kBlack);
        l.tbc = str(kTitleFace);
        l.sub = record;
        return records.keep(l);
    }

    // A point inside row i, right of any item text.
    void row_point(const Ktlist &l, int i, int *x, int *y)
    {
        *x = l.inf->px + l.inf->pw - 4;
        *y = l.inf->py + i * l.h + l.h / 2;
    }
    unsigned long row_pixel(const Ktlist &l, int i)
    {
        int x, y;
        row_point(l, i, &x, &y);
        return scr.pixel(core, x, y);
    }
    unsigned long colour(const std::string &c) { return scr.colour(core, c.c_str()); }
    // Whether row i shows item k's face (k < 0: the empty colour).
    bool shows_item(const Ktlist &l, int i, int k)
    {
        return row_pixel(l, i) == (k < 0 ? colour(kEmpty) : colour(face(k)));
    }
    bool has_area(int type)
    {
        for (QID e = core->evpt.top; e; e = e->fore)
            if (((Ktpevnt *)e)->type == type)
                return true;
        return false;
    }
    void press_row(const Ktlist &l, int i, int b = 1)
    {
        int x, y;
        row_point(l, i, &x, &y);
        scr.press(core, x, y, b);
    }
    void release_row(const Ktlist &l, int i, int b = 1)
    {
        int x, y;
        row_point(l, i, &x, &y);
        scr.release(core, x, y, b);
    }

    ctl::Screen scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
};

// The first item shown is kept in range and written back; the rows show
// the items from it and rows past the last item show the empty colour; the
// bar appears only when the items outnumber the rows.
TEST_F(ListTest, FirstItemShownAndRows)
{
    struct Case {
        int n, hl, stl, first;
        bool bar;
    } cases[] = {
        {10, 4, 8, 6, true},
        {10, 4, -2, 0, true},
        {10, 4, 3, 3, true},
        {3, 5, 2, 0, false},
        {4, 4, 1, 0, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.n) + " items in " + std::to_string(k.hl) + " rows from " +
                     std::to_string(k.stl));
        Ktlist &l = list(4, k.hl, items(k.n), k.stl);
        TKentry(core, 0, &l);
        ASSERT_NE(l.inf, nullptr);
        XSync(scr.root->dis, False);
        EXPECT_EQ(l.stl, k.first);
        for (int i = 0; i < k.hl; i++)
            EXPECT_TRUE(shows_item(l, i, k.first + i < k.n ? k.first + i : -1)) << "row " << i;
        Ktnsbar *bar = TKlistsbar(&l, 0);
        EXPECT_EQ(bar != nullptr, k.bar);
        if (bar) {
            EXPECT_EQ(bar->ll, k.n);
            EXPECT_EQ(bar->bl, k.hl);
            EXPECT_EQ(bar->bp, k.first);
            EXPECT_NE(bar->event, nullptr) << "the bar is entered with the list";
        }
        TKdelete(core, 0, &l);
    }
}

// A press or release on a row reports the row on screen and the id of the
// item in it; a title above the rows (wh 2, no frame) moves them down by
// its height and both bevels; presses off the items report nothing.
TEST_F(ListTest, PressReportsRowAndItemId)
{
    Ktlist &l = list(0, 4, items(10), 5);
    l.th = 16;
    l.title = str("T");
    TKentry(core, 0, &l);
    ASSERT_NE(l.inf, nullptr);
    EXPECT_EQ(l.inf->py, 30 + 16 + 4);
    EXPECT_EQ(l.event->y, 30 + 16 + 4);
    EXPECT_EQ(l.event->h, 4 * 20);

    int x = 100;
    scr.click(core, x, 30 + 16 + 4);
    scr.click(core, x, 30 + 16 + 4 + 3 * 20 + 19);
    std::vector<Hit> want = {{0, 105, 4}, {0, 105, 5}, {3, 108, 4}, {3, 108, 5}};
    EXPECT_EQ(buttons(), want);

    hits.clear();
    scr.click(core, x, 30 + 16 + 3);       // on the title
    scr.click(core, x, 30 + 16 + 4 + 80);  // below the rows
    scr.click(core, x, 30 + 16 + 4, 3);    // button 3 is reported too
    want = {{0, 105, 4}, {0, 105, 5}};
    EXPECT_EQ(buttons(), want);
    TKdelete(core, 0, &l);

    // rows without an item report nothing
    hits.clear();
    Ktlist &s = list(0, 5, items(3));
    TKentry(core, 0, &s);
    press_row(s, 4);
    release_row(s, 4);
    press_row(s, 2);
    release_row(s, 2);
    want = {{2, 102, 4}, {2, 102, 5}};
    EXPECT_EQ(buttons(), want);
    TKdelete(core, 0, &s);
}

// Moving over the rows highlights the item under the pointer (ds 1: its
// colours swapped; ds 2: its selection colours; other values: nothing),
// sets its sel flag and reports it with kind 1; the row left is restored;
// leaving the list restores the last one.
TEST_F(ListTest, HighlightFollowsThePointer)
{
    struct Case {
        int ds;
        const char *lit;  // the highlighted row's background, NULL: none
    } cases[] = {{1, kBlack}, {2, kSelFace}, {0, nullptr}};
    for (const Case &k : cases) {
        SCOPED_TRACE("ds " + std::to_string(k.ds));
        hits.clear();
        Ktlitem *it = items(6);
        Ktlist &l = list(0, 4, it);
        l.ds = k.ds;
        TKentry(core, 0, &l);
        int x, y;
        row_point(l, 0, &x, &y);
        scr.move(core, x, y);
        auto lit = [&](int row, int item) {
            return k.lit ? row_pixel(l, row) == colour(k.lit) : shows_item(l, row, item);
        };
        EXPECT_TRUE(lit(0, 0));
        EXPECT_EQ(it[0].sel, k.lit ? 1 : 0);
        row_point(l, 1, &x, &y);
        scr.move(core, x, y);
        EXPECT_TRUE(shows_item(l, 0, 0)) << "row 0 restored";
        EXPECT_EQ(it[0].sel, 0);
        EXPECT_TRUE(lit(1, 1));
        EXPECT_EQ(it[1].sel, k.lit ? 1 : 0);
        scr.move(core, x, y + 3);  // same item: nothing new
        scr.move(core, 300, 300);
        EXPECT_TRUE(shows_item(l, 1, 1)) << "leaving restores row 1";
        EXPECT_EQ(it[1].sel, 0);
        std::vector<Hit> want = {{0, 100, 1}, {1, 101, 1}};
        EXPECT_EQ(hits, want);
        TKdelete(core, 0, &l);
    }
}

// While a press on the list is held, the motion goes to the list and is
// reported with kind 0; the release reports the row it happens on.
TEST_F(ListTest, DragReportsKindZero)
{
    Ktlist &l = list(0, 4, items(6));
    l.ds = 1;
    TKentry(core, 0, &l);
    press_row(l, 1);
    int x, y;
    row_point(l, 2, &x, &y);
    scr.move(core, x, y);
    EXPECT_EQ(row_pixel(l, 2), colour(kBlack));
    release_row(l, 2);
    std::vector<Hit> want = {{1, 101, 1}, {1, 101, 4}, {2, 102, 0}, {2, 102, 5}};
    EXPECT_EQ(hits, want);
    TKdelete(core, 0, &l);
}

// A highlight survives drawing the list again: leaving afterwards still
// restores the row.
TEST_F(ListTest, HighlightSurvivesARedraw)
{
    Ktlitem *it = items(6);
    Ktlist &l = list(0, 4, it);
    l.ds = 1;
    TKentry(core, 0, &l);
    int x, y;
    row_point(l, 1, &x, &y);
    scr.move(core, x, y);
    ASSERT_EQ(row_pixel(l, 1), colour(kBlack));
    TKdisplay(core, 0, &l);
    XSync(scr.root->dis, False);
    EXPECT_EQ(row_pixel(l, 1), colour(kBlack));
    scr.move(core, 300, 300);
    EXPECT_TRUE(shows_item(l, 1, 1));
    EXPECT_EQ(it[1].sel, 0);
    TKdelete(core, 0, &l);
}

// The bar's arrows move the first item shown (the classic rules jump to
// the ends at the release) and the rows follow; presses then report the
// items now shown.
TEST_F(ListTest, ScrollBarMovesTheRows)
{
    Ktlist &l = list(4, 4, items(10));
    TKentry(core, 0, &l);
    Ktnsbar *bar = TKlistsbar(&l, 0);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->event, nullptr);
    EXPECT_EQ(bar->x, 40 + 120);
    EXPECT_EQ(bar->y, 30);
    EXPECT_EQ(bar->h, 80);
    int bx = bar->x + bar->w / 2;
    scr.click(core, bx, bar->y + bar->h - 4);  // second arrow
    EXPECT_EQ(l.stl, 6);
    EXPECT_EQ(bar->bp, 6);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(shows_item(l, i, 6 + i)) << "row " << i;
    press_row(l, 0);
    release_row(l, 0);
    std::vector<Hit> want = {{0, 106, 4}, {0, 106, 5}};
    EXPECT_EQ(buttons(), want);
    scr.click(core, bx, bar->y + 4);  // first arrow
    EXPECT_EQ(l.stl, 0);
    EXPECT_TRUE(shows_item(l, 0, 0));
    // button 3 in the trough pages forward by the rows shown
    scr.click(core, bx, bar->y + bar->h / 2, 3);
    EXPECT_EQ(l.stl, 4);
    EXPECT_TRUE(shows_item(l, 3, 7));
    TKdelete(core, 0, &l);
}

// The arrow step: cut to the rows shown, kept for bars made later; a
// repeat step reaches the list's bar whatever the repeat mode and scrolls
// the rows.
TEST_F(ListTest, ArrowStepAndRepeatSteps)
{
    Ktlitem *it = items(10);
    Ktlist &l = list(4, 4, it);
    TKentry(core, 0, &l);
    Ktnsbar *bar = TKlistsbar(&l, 0);
    ASSERT_NE(bar, nullptr);
    for (int mode : {0, 3, 5, 7})
        EXPECT_EQ(TKlistsbar(&l, mode), bar);
    TKlistinc(&l, 99);
    EXPECT_EQ(bar->event->ic, 4);
    TKlistinc(&l, -3);
    EXPECT_EQ(bar->event->ic, 0);
    TKlistinc(&l, 2);
    EXPECT_EQ(bar->event->ic, 2);

    // what a repeat tick does: the owner's bar steps a line forward
    TKnsbrept(2, core, TKlistsbar(&l, 2));
    XSync(scr.root->dis, False);
    EXPECT_EQ(l.stl, 2);
    EXPECT_TRUE(shows_item(l, 0, 2));
    TKnsbrept(3, core, TKlistsbar(&l, 3));  // a page forward
    EXPECT_EQ(l.stl, 6);
    EXPECT_EQ(TKnsbrept(2, core, TKlistsbar(&l, 2)), 0);
    EXPECT_EQ(l.stl, 6) << "at the end the chain stops";

    // fewer items: the bar goes; more again: a new bar with the kept step
    it[3].sym = NULL;
    TKdisplay(core, 0, &l);
    EXPECT_EQ(TKlistsbar(&l, 0), nullptr);
    EXPECT_FALSE(has_area(-12));
    it[3].sym = str("back");
    TKdisplay(core, 0, &l);
    bar = TKlistsbar(&l, 0);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->event, nullptr);
    EXPECT_EQ(bar->event->ic, 2);
    TKdelete(core, 0, &l);
}

// TKchglist shows the changed item again, only in its own row and only
// when it is shown.
TEST_F(ListTest, ChangedItemRedrawsItsRowOnly)
{
    Ktlitem *it = items(10);
    Ktlist &l = list(0, 4, it);
    TKentry(core, 0, &l);
    XSync(scr.root->dis, False);
    const char *red = "#255000000", *blue = "#000000255";
    it[2].bc = str(red);
    it[3].bc = str(blue);
    TKchglist(core, &l, 0, 2, 0, NULL);
    XSync(scr.root->dis, False);
    EXPECT_EQ(row_pixel(l, 2), colour(red));
    EXPECT_TRUE(shows_item(l, 3, 3)) << "row 3 is not drawn again";
    TKchglist(core, &l, 1, 3, 0, NULL);
    XSync(scr.root->dis, False);
    EXPECT_TRUE(shows_item(l, 3, 3)) << "only mode 0 draws";

    // a longer text is cut to the columns that fit
    it[1].sym = str("a text much longer than the row is wide, cut to it");
    TKchglist(core, &l, 0, 1, 0, NULL);
    EXPECT_EQ(l.inf->tree[1]->c, (120 - 2) / fw);
    it[1].sym = str("");
    TKchglist(core, &l, 0, 1, 0, NULL);
    EXPECT_EQ(l.inf->tree[1]->c, 1) << "an empty text shows one blank";

    // item 2 scrolled out of view: nothing is drawn
    l.stl = 5;
    it[2].bc = str(kBlack);
    TKdisplay(core, 0, &l);
    it[5].bc = str(red);
    TKchglist(core, &l, 0, 2, 0, NULL);
    XSync(scr.root->dis, False);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(shows_item(l, i, 5 + i)) << "row " << i;
    TKdelete(core, 0, &l);
}

// Title, frame, ruled lines and bar around the rows: the title spans the
// frame, the frame surrounds the rows by its width, a rule lies under
// every row, and the bar stands right of the frame as high as it.
TEST_F(ListTest, PartsInPlace)
{
    Ktlist &l = list(7, 4, items(10));
    l.th = 18;
    l.title = str("T");
    TKentry(core, 0, &l);
    XSync(scr.root->dis, False);
    // T = 18 + 4; the frame at y 52, the rows at (42, 54)
    EXPECT_EQ(l.inf->px, 42);
    EXPECT_EQ(l.inf->py, 54);
    unsigned long title = colour(kTitleFace);
    EXPECT_EQ(scr.pixel(core, 40 + 5, 30 + 5), title);
    EXPECT_EQ(scr.pixel(core, 40 + 120 + 4 - 5, 30 + 5), title) << "as wide as the frame";
    EXPECT_NE(scr.pixel(core, 40 + 5, 30 + 22), title);
    unsigned long white = colour(kWhite);
    EXPECT_NE(scr.pixel(core, 40, 52 + 40), white) << "frame's left edge";
    EXPECT_NE(scr.pixel(core, 40 + 123, 52 + 40), white) << "frame's right edge";
    EXPECT_NE(scr.pixel(core, 40 + 60, 52 + 83), white) << "frame's bottom edge";
    EXPECT_EQ(scr.pixel(core, 40 + 60, 52 + 84), white) << "below the frame";
    unsigned long rule = colour(kRule);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(scr.pixel(core, 42 + 60, 54 + 20 * i + 19), rule) << "rule " << i;
        EXPECT_NE(scr.pixel(core, 42 + 60, 54 + 20 * i + 18), rule) << "row " << i;
    }
    Ktnsbar *bar = TKlistsbar(&l, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x, 40 + 124);
    EXPECT_EQ(bar->y, 52);
    EXPECT_EQ(bar->h, 84);
    EXPECT_NE(scr.pixel(core, 40 + 124 + 8, 52 + 40), white);
    EXPECT_EQ(scr.pixel(core, 40 + 124 + 16, 52 + 40), white);
    TKdelete(core, 0, &l);
}

// Every draw rebuilds the parts from the record: more rows make the rows
// anew; erasing hides an entered list and drawing brings it back; removal
// takes its hit areas out and clears its place.
TEST_F(ListTest, RebuildEraseAndRemove)
{
    Ktlist &l = list(4, 4, items(10));
    TKentry(core, 0, &l);
    l.hl = 6;
    TKdisplay(core, 0, &l);
    XSync(scr.root->dis, False);
    EXPECT_EQ(l.inf->hl, 6);
    EXPECT_EQ(l.event->h, 120);
    EXPECT_TRUE(shows_item(l, 5, 5));
    EXPECT_EQ(TKlistsbar(&l, 0)->h, 120);
    press_row(l, 5);
    release_row(l, 5);
    std::vector<Hit> want = {{5, 105, 4}, {5, 105, 5}};
    EXPECT_EQ(buttons(), want);

    unsigned long white = colour(kWhite);
    int x, y;
    row_point(l, 2, &x, &y);
    TKerase(core, 0, &l);
    XSync(scr.root->dis, False);
    EXPECT_EQ(scr.pixel(core, x, y), white);
    TKdisplay(core, 0, &l);
    XSync(scr.root->dis, False);
    EXPECT_TRUE(shows_item(l, 2, 2));

    Ktnsbar *bar = TKlistsbar(&l, 0);
    int bx = bar->x + 8, by = bar->y + 40;
    TKdelete(core, 0, &l);
    XSync(scr.root->dis, False);
    EXPECT_EQ(l.inf, nullptr);
    EXPECT_EQ(l.event, nullptr);
    EXPECT_FALSE(has_area(KOLIST));
    EXPECT_FALSE(has_area(-12));
    EXPECT_EQ(scr.pixel(core, x, y), white) << "the rows are cleared";
    EXPECT_EQ(scr.pixel(core, bx, by), white) << "the bar is cleared";
}

// A list drawn without being entered has no hit area and no bar in the
// panel; erasing it clears it and frees its parts.
TEST_F(ListTest, DrawnWithoutEntering)
{
    Ktlist &l = list(4, 4, items(10));
    TKdisplay(core, 0, &l);
    XSync(scr.root->dis, False);
    ASSERT_NE(l.inf, nullptr);
    EXPECT_TRUE(shows_item(l, 0, 0));
    EXPECT_FALSE(has_area(KOLIST));
    EXPECT_FALSE(has_area(-12));
    int x, y;
    row_point(l, 0, &x, &y);
    TKerase(core, 0, &l);
    XSync(scr.root->dis, False);
    EXPECT_EQ(l.inf, nullptr);
    EXPECT_EQ(scr.pixel(core, x, y), colour(kWhite));
}

// Rows lower than the font are raised to its height + 1; a list without
// width builds, enters and draws nothing.
TEST_F(ListTest, RowHeightAndEmptyWidth)
{
    Ktlist &l = list(0, 3, items(5));
    l.h = 2;
    TKentry(core, 0, &l);
    EXPECT_EQ(l.h, fh + 1);
    EXPECT_EQ(l.event->h, 3 * (fh + 1));
    TKdelete(core, 0, &l);

    Ktlist &z = list(4, 3, items(5));
    z.w = 0;
    TKentry(core, 0, &z);
    EXPECT_EQ(z.event, nullptr);
    EXPECT_EQ(z.inf, nullptr);
    EXPECT_FALSE(has_area(KOLIST));
    TKdelete(core, 0, &z);
}

// With KTSBREP on and the Motif rules, a held arrow of the list's bar
// repeats through the list: the rows scroll while the arrow is held, and
// once more at the release.
TEST_F(ListTest, HeldArrowRepeats)
{
    kt::EnvVar rep("KTSBREP", "on");
    int motif = KTmotif;
    KTmotif = 1;
    Ktlist &l = list(4, 4, items(20));
    TKentry(core, 0, &l);
    Ktnsbar *bar = TKlistsbar(&l, 0);
    ASSERT_NE(bar, nullptr);
    int bx = bar->x + bar->w / 2, by = bar->y + bar->h - 4;
    scr.press(core, bx, by);
    EXPECT_EQ(l.stl, 0) << "the press itself does not step";
    bool repeated = kt::wait_for([&] {
        kt::pump(scr.root);
        return l.stl >= 3;
    });
    scr.release(core, bx, by);
    KTmotif = motif;
    ASSERT_TRUE(repeated);
    int held = l.stl;
    EXPECT_GE(held, 4) << "one step more at the release";
    EXPECT_EQ(bar->bp, held);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(shows_item(l, i, held + i)) << "row " << i;
    TKdelete(core, 0, &l);
}

}  // namespace
