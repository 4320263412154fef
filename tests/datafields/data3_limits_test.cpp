// The typed data field with extreme shapes and loads: fields whose edit
// buffer or rectangle is beyond the toolkit's limits are refused at entry
// (KTerror set, nothing entered) while the others are entered and built;
// a megabyte pasted in replace mode into a field and into a second-form
// table's text cell ends, cut to the room there with the bell, as in
// insert mode; edit pictures keep two-byte literal and padding characters
// whole.
#include "../controls/ctl.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const int kLimitError = 0x4001;     // KTerror of a refused record

const char kInk[] = "#000000000";
const char kPaper[] = "#255255255";
const char kLight[] = "#220220220";
const char kDark[] = "#100100100";

// A field of c columns and line lines at (x, y) bound to data, 12 columns
// wide.
Ktdata3 make_field(int type, void *data, int x, int y, int c, int line, int fw, int fh)
{
    Ktdata3 f;
    memset(&f, 0, sizeof f);
    f.hed.type = KODATA3;
    f.hed.flag = 1;
    f.mode = 1;
    f.x = x;
    f.y = y;
    f.w = 12 * fw + 2;
    f.h = (line < 1 ? 1 : line > 3 ? 3 : line) * (fh + 2) + 2;   // at most 3 lines shown
    f.c = c;
    f.line = line;
    f.fc = str(kInk);
    f.bc = str(kPaper);
    f.hc = str(kLight);
    f.sc = str(kDark);
    f.posi = 1;
    f.posi2 = 1;
    f.type = type;
    f.idec = -1;
    f.imod = 2;
    f.cx = -2;
    f.cy = -2;
    f.data = (int *)data;
    return f;
}

// A panel with a font, in this process or in a watchdog's child.
struct Desk {
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
    Desk()
    {
        scr.reset(new ctl::Screen());
        if (!scr->root)
            return;
        scr->root->im = 0;
        TKpastlock(0);
        desc = ctl::panel(KWORK, 60, 60, 520, 320);
        core = scr->open(&desc);
        if (core) {
            fw = core->fnt[0].w;
            fh = core->fnt[0].h;
        }
    }
    ~Desk()
    {
        if (core)
            TKdelete(core, 2, NULL);
    }
};

// Field shapes entered into a panel under the sanitizers: built, entered
// without a runtime (a field that cannot be drawn), or refused before any
// buffer is allocated; then a normal field still enters and shows its
// value.
TEST(Data3LimitsTest, ShapesAreBuiltOrRefused)
{
    Desk d;
    ASSERT_NE(d.core, nullptr);
    enum Outcome { Built, Unbuilt, Refused };
    struct Shape {
        const char *what;
        int c, line;
        std::function<void(Ktdata3 &)> set;
        Outcome want;
    };
    auto none = [](Ktdata3 &) {};
    const Shape shapes[] = {
        {"columns INT_MAX", INT_MAX, 1, none, Refused},
        {"columns 2^30", 1 << 30, 1, none, Refused},
        {"columns INT_MAX - 1", INT_MAX - 1, 1, none, Refused},
        {"columns 2^20", 1 << 20, 1, none, Built},
        {"lines INT_MAX, cut to the rectangle", 10, INT_MAX, none, Built},
        {"lines and columns INT_MAX, cut to the rectangle", INT_MAX, INT_MAX, none, Built},
        {"columns 0", 0, 1, none, Unbuilt},
        {"columns negative", -5, 1, none, Unbuilt},
        {"width INT_MAX", 10, 1, [](Ktdata3 &f) { f.w = INT_MAX; }, Refused},
        {"height INT_MAX", 10, 3, [](Ktdata3 &f) { f.h = INT_MAX; }, Refused},
        {"x INT_MAX", 10, 1, [](Ktdata3 &f) { f.x = INT_MAX; }, Refused},
        {"y INT_MIN", 10, 1, [](Ktdata3 &f) { f.y = INT_MIN; }, Refused},
        {"width 0", 10, 1, [](Ktdata3 &f) { f.w = 0; }, Unbuilt},
        {"height negative", 10, 1, [](Ktdata3 &f) { f.h = -20; }, Unbuilt},
        {"width 1", 10, 1, [](Ktdata3 &f) { f.w = 1; }, Built},
    };
    static char buf[64];
    for (const Shape &s : shapes) {
        Ktdata3 f = make_field(7, buf, 20, 20, s.c, s.line, d.fw, d.fh);
        s.set(f);
        TKentry(d.core, 0, &f);
        int err = KTerror;
        Outcome got = f.hed.id ? (f.inf ? Built : Unbuilt) : Refused;
        EXPECT_EQ(got, s.want) << s.what;
        EXPECT_EQ(err, got == Refused ? kLimitError : 0) << s.what;
        if (f.inf) {
            EXPECT_LE((long long)f.inf->textsize, 1LL << 24) << s.what;
            EXPECT_GE(f.inf->textsize, 2) << s.what;
        }
        TKdelete(d.core, 0, &f);
        EXPECT_EQ(f.inf, nullptr) << s.what;
        TKerase(d.core, 0, &f);        // erasing what is not entered draws in range
        TKdisplay(d.core, 0, &f);      // and drawing it builds nothing beyond the limits
        EXPECT_EQ(f.inf != nullptr, got == Built) << s.what;
        if (f.inf) {                     // entering and removing frees it
            TKentry(d.core, 0, &f);
            TKdelete(d.core, 0, &f);
        }
    }
    // a record changed past the limits after entry loses its runtime at
    // the next draw and gets it back in range
    Ktdata3 g = make_field(7, buf, 20, 20, 10, 1, d.fw, d.fh);
    TKentry(d.core, 0, &g);
    ASSERT_NE(g.inf, nullptr);
    g.c = INT_MAX;
    TKdisplay(d.core, 0, &g);
    EXPECT_EQ(g.inf, nullptr);
    // drawn again still beyond them it gets none, its columns and lines as
    // the application set them
    g.line = 0;
    TKdisplay(d.core, 0, &g);
    EXPECT_EQ(g.inf, nullptr);
    EXPECT_EQ(std::make_pair(g.c, g.line), std::make_pair(INT_MAX, 0));
    g.line = 1;
    g.c = 10;
    TKdisplay(d.core, 0, &g);
    EXPECT_NE(g.inf, nullptr);
    TKdelete(d.core, 0, &g);

    int v = 1234;
    Ktdata3 n = make_field(0, &v, 20, 60, 10, 1, d.fw, d.fh);
    TKentry(d.core, 0, &n);
    ASSERT_NE(n.inf, nullptr);
    EXPECT_STREQ(n.inf->text, "1234");
    TKdelete(d.core, 0, &n);
}

// A megabyte of text (letters, a two-byte character now and then) in cut
// buffer 0.
std::string megabyte()
{
    std::string s;
    s.reserve(1 << 20);
    for (size_t i = 0; s.size() < (1u << 20); i++) {
        if (i % 97 == 96)
            s += "\xb4\xc1";
        else
            s += (char)('a' + i % 26);
    }
    return s;
}

// Paste with button 2 into a field of 300 columns that holds the input in
// the given mode (imod 0 insert, 1 replace): in a watchdog's child of its
// own, the text the field then holds and the bells rung.
std::string paste_into_field(int imod)
{
    Desk d;
    if (!d.core)
        return "no panel";
    kt::BellWatch bells(kt::display24(), d.scr->root->dis);
    static char var[1024];
    strcpy(var, "");
    Ktdata3 f = make_field(8, var, 20, 20, 300, 1, d.fw, d.fh);
    f.imod = imod;
    TKentry(d.core, 0, &f);
    if (!f.inf)
        return "not built";
    std::string big = megabyte();
    XStoreBytes(d.scr->root->dis, big.data(), (int)big.size());
    d.scr->click(d.core, f.inf->x + 2, f.inf->y + 2);
    if (d.scr->root->input != (QID)f.event)
        return "no input";
    int before = bells.count();
    d.scr->click(d.core, f.inf->x + 2, f.inf->y + 2, 2);
    std::string r = std::string(f.inf->text) + "|mode " + std::to_string(f.inf->mode) +
                    "|bells " + std::to_string(bells.count() - before);
    TKdelete(d.core, 0, &f);
    return r;
}

// The same paste into the text cell of a one-cell second-form table.
std::string paste_into_cell(int imod)
{
    Desk d;
    if (!d.core)
        return "no panel";
    kt::BellWatch bells(kt::display24(), d.scr->root->dis);
    static char var[1024];
    strcpy(var, "");
    int cw[] = {40, -1}, lh[] = {1, -1};
    Ktdtset cells[2];
    memset(cells, 0, sizeof cells);
    cells[0].dmode = 1;
    cells[0].clum = 300;
    cells[0].line = 1;
    cells[0].col = str(kInk);
    cells[0].bcol = str(kPaper);
    cells[0].type = 8;
    cells[0].imod = imod;
    cells[0].cx = -2;
    cells[0].cy = -2;
    cells[0].idec = -1;
    cells[0].vp = cells[0].hp = -1;
    cells[0].data = (int *)var;
    cells[1].dmode = -1;
    Kttable2 t;
    memset(&t, 0, sizeof t);
    t.hed.type = KOTABLE2;
    t.hed.flag = 1;
    t.x = 10;
    t.y = 10;
    t.wh = 2;
    t.mw = 10;
    t.mh = d.fh + 8;
    t.vw = 40;
    t.vh = 1;
    t.cwd = cw;
    t.lhd = lh;
    t.tc = str(kLight);
    t.bc = str(kDark);
    t.sc = str(kPaper);
    t.dtset = cells;
    TKentry(d.core, 0, &t);
    Kttb2inf *inf = (Kttb2inf *)t.inf;
    Ktidat3 *cell = inf ? TKtb2cellsearch(&t, inf, 0, 0) : nullptr;
    if (!cell || !cell->idata.inf)
        return "not built";
    std::string big = megabyte();
    XStoreBytes(d.scr->root->dis, big.data(), (int)big.size());
    int x = cell->idata.inf->x + 2, y = cell->idata.inf->y + 2;
    if (cell->core != d.core)
        return "cell on a child panel";
    d.scr->click(d.core, x, y);
    if (d.scr->root->input != (QID)cell->idata.event)
        return "no input";
    int before = bells.count();
    d.scr->click(d.core, x, y, 2);
    std::string r = std::string(cell->idata.inf->text) + "|mode " +
                    std::to_string(cell->idata.inf->mode) + "|bells " +
                    std::to_string(bells.count() - before);
    TKdelete(d.core, 0, &t);
    return r;
}

// Each paste ends (the watchdog would kill a child still pasting) with the
// field or cell holding the first 300 columns of the text, one bell for
// the cut, replace mode as in insert mode.
TEST(Data3LimitsTest, MegabytePasteInReplaceModeEnds)
{
    std::string big = megabyte();
    // the first 300 columns: the letters and kanji laid out as typed
    std::string want;
    for (size_t i = 0, cols = 0; cols < 300;) {
        size_t n = (unsigned char)big[i] >= 0xa1 ? 2 : 1;
        if (cols + n > 300)
            break;
        want.append(big, i, n);
        cols += n;
        i += n;
    }
    struct Case {
        const char *what;
        std::function<std::string(int)> paste;
        int imod;
    } cases[] = {
        {"field, insert", paste_into_field, 0},
        {"field, replace", paste_into_field, 1},
        {"table cell, insert", paste_into_cell, 0},
        {"table cell, replace", paste_into_cell, 1},
    };
    for (const Case &k : cases) {
        kt::Watched w = kt::watchdog([&] { return k.paste(k.imod); }, 90000);
        ASSERT_TRUE(w.finished) << k.what << ": the paste did not end";
        EXPECT_EQ(w.status, 0) << k.what;
        EXPECT_EQ(w.out, want + "|mode " + std::to_string(k.imod) + "|bells 1") << k.what;
    }
}

// Edit pictures with two-byte characters: a literal after "\" and the
// padding character after "P" are whole characters, the padding repeated
// to the field's column capacity.
TEST(Data3LimitsTest, PicturesKeepTwoByteCharactersWhole)
{
    Desk d;
    ASSERT_NE(d.core, nullptr);
    const std::string a = "\xa4\xa2";         // あ
    const std::string yen = "\xb1\xdf";       // 円
    const std::string star = "\xa1\xf6";      // ＊ (two columns)
    struct Case {
        int type;
        double value;
        std::string pic;
        std::string shown;
    } cases[] = {
        {0, 1234, "\\" + a + "9,999", a + "1,234"},
        {0, 1234, "9,999\\" + yen, "1,234" + yen},
        {0, -1234, "+\\" + a + "9,999", "-" + a + "1,234"},
        {0, 1234, "\\" + a + "\\$9,999", a + "$1,234"},
        {0, 1234, "P" + star + "9,999", star + star + star + "1,234"},
        {0, 1234, "P" + a + "\\" + yen + "9,999", a + a + yen + "1,234"},
        {0, 12, "P*99", "**********12"},
        {3, 1234.5, "9,999.99\\" + yen, "1,234.50" + yen},
        {12, -2.5, "+9.9\\" + a, "-2.5" + a},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.pic);
        union {
            int i;
            float f;
            double g;
        } v;
        if (k.type == 0)
            v.i = (int)k.value;
        else if (k.type == 3)
            v.f = (float)k.value;
        else
            v.g = k.value;
        Ktdata3 f = make_field(k.type, &v, 20, 20, 12, 1, d.fw, d.fh);
        f.fmt = const_cast<char *>(k.pic.c_str());
        TKentry(d.core, 0, &f);
        ASSERT_NE(f.inf, nullptr);
        EXPECT_EQ(std::string(f.inf->text), k.shown);
        TKdelete(d.core, 0, &f);
    }
}

}  // namespace
