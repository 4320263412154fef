// The typed data field in a real panel, driven by XTest keys and pointer
// events: every value type checked and stored when the input is given up
// with Tab, edit pictures, computed fields over labelled fields, the input
// limit, the end codes of the cursor keys, Return and KTNL, what the field
// draws, sideways scrolling, selection and paste, and Japanese input with
// the conversion shown inside the field.
#include "../controls/ctl.h"
#include "../japanese/jtest.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kInk[] = "#000000000";
const char kPaper[] = "#255255255";
const char kLight[] = "#220220220";
const char kDark[] = "#100100100";
const char kRed[] = "#255000000";

// What the callbacks saw.
std::vector<ctl::Call> calls;
int end_result = 0;

int on_begin(Ktcore *, Ktdata3 *f, int mask)
{
    calls.push_back({(const char *)f->id, 0, mask});
    return 0;
}

int on_end(Ktcore *, Ktdata3 *f, int type, char *)
{
    calls.push_back({(const char *)f->id, type, 0});
    return end_result;
}

// A variable of any value type.
union Var {
    int32_t i;
    uint32_t u;
    int16_t s;
    uint16_t us;
    float f;
    double d;
    char text[64];
};

// The variable read back as a double by the field's type.
double value_of(int type, const Var &v)
{
    if (type <= 2)
        return v.i;
    if (type <= 5)
        return v.f;
    if (type <= 11)
        return v.s;
    if (type <= 14)
        return v.d;
    if (type <= 17)
        return v.u;
    return v.us;
}

void set_value(int type, Var &v, double x)
{
    memset(&v, 0, sizeof v);
    if (type <= 2)
        v.i = (int32_t)x;
    else if (type <= 5)
        v.f = (float)x;
    else if (type <= 11)
        v.s = (int16_t)x;
    else if (type <= 14)
        v.d = x;
    else if (type <= 17)
        v.u = (uint32_t)x;
    else
        v.us = (uint16_t)x;
}

class Data3Test : public ::testing::Test {
protected:
    ctl::Records records;
    void SetUp() override
    {
        calls.clear();
        end_result = 0;
        old_isub = KTisub;
        old_iend = KTiend;
        KTisub = 0;
        KTiend = 0;
        ASSERT_EQ(getenv("KTNL") ? std::string(getenv("KTNL")) : "", child_ktnl() ? "on" : "");
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        TKpastlock(0);
        desc = ctl::panel(KWORK, 60, 60, 520, 320);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
        fw = core->fnt[0].w;
        fh = core->fnt[0].h;
        bells.reset(new kt::BellWatch(kt::display24(), scr->root->dis));
    }
    void TearDown() override
    {
        TKinext(nullptr, nullptr);
        if (core)
            TKdelete(core, 2, NULL);
        bells.reset();
        scr.reset();
        KTisub = old_isub;
        KTiend = old_iend;
    }
    static bool child_ktnl() { return getenv("KT_D3_KTNL_CHILD") != nullptr; }

    // A field of c columns and line lines at (x, y), sized to show them.
    Ktdata3 &field(const char *name, int type, void *data, int x, int y, int c = 12,
                   int line = 1)
    {
        Ktdata3 f;
        memset(&f, 0, sizeof f);
        f.hed.type = KODATA3;
        f.hed.flag = 1;
        f.mode = 1;
        f.x = x;
        f.y = y;
        f.w = c * fw + 2;
        f.h = (line < 1 ? 1 : line) * (fh + 2) + 2;
        f.c = c;
        f.line = line;
        f.fc = str(kInk);
        f.bc = str(kPaper);
        f.hc = str(kLight);
        f.sc = str(kDark);
        f.posi = 1;
        f.posi2 = 1;
        f.type = type;
        f.prec = 2;
        f.idec = -1;
        f.imod = 2;
        f.cx = -2;
        f.cy = -2;
        f.data = (int *)data;
        f.id = (XID)name;
        f.subb = on_begin;
        f.sube = on_end;
        return records.keep(f);
    }
    Display *dis() { return scr->root->dis; }
    bool holds(Ktdata3 &f) { return scr->root->input == (QID)f.event; }
    std::string text(Ktdata3 &f) { return f.inf ? f.inf->text : "<none>"; }
    // Press and release one key (with Shift when asked or when its symbol
    // needs it), then dispatch.
    void key(KeySym sym, bool shift = false)
    {
        KeyCode kc = XKeysymToKeycode(dis(), sym);
        ASSERT_NE(kc, 0) << "no key for " << sym;
        if (XkbKeycodeToKeysym(dis(), kc, 0, 0) != sym &&
            XkbKeycodeToKeysym(dis(), kc, 0, 1) == sym)
            shift = true;
        if (shift)
            kt::key(dis(), XK_Shift_L, true);
        kt::key(dis(), sym, true);
        kt::key(dis(), sym, false);
        if (shift)
            kt::key(dis(), XK_Shift_L, false);
        ctl::pump(scr->root);
    }
    void type(const std::string &s)
    {
        for (char ch : s)
            key((KeySym)(unsigned char)ch);
    }
    // Click into a field at a line and column of its text.
    void click_at(Ktdata3 &f, int line, int col, int b = 1)
    {
        int x = f.inf ? f.inf->x + col * fw + fw / 2 : f.x + 2;
        int y = f.inf ? f.inf->y + line * (fh + 2) + fh / 2 : f.y + 2;
        if (x > f.x + f.w - 2)
            x = f.x + f.w - 2;
        scr->click(core, x, y, b);
    }
    // Give a field the input and empty it.
    void focus_empty(Ktdata3 &f)
    {
        f.cx = -1;
        f.cy = -1;
        click_at(f, 0, 0);
        f.cx = f.cy = -2;
        ASSERT_TRUE(holds(f));
        size_t n = text(f).size();
        for (size_t i = 0; i < n; i++)
            key(XK_BackSpace);
        ASSERT_EQ(text(f), "");
    }
    std::vector<unsigned long> pixels(Ktcore *c, int x, int y, int w, int h)
    {
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), c->kit, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        std::vector<unsigned long> px;
        if (!im)
            return px;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                px.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
        return px;
    }
    // What the text drawing gives for s (kind 1 normal, 2 reversed) in the
    // colours fc on bc, on a scratch panel.
    std::vector<unsigned long> drawn(const std::string &s, int kind, int w, int h,
                                     const char *fc = kInk, const char *bc = kPaper)
    {
        Ktpanel d = ctl::panel(KWORK, 600, 420, w, h, bc);
        Ktcore *c = scr->open(&d);
        EXPECT_NE(c, nullptr);
        if (!c)
            return {};
        TKwtext(c, kind, str(fc), str(bc), 0, 0, 0, const_cast<char *>(s.c_str()),
                (int)s.size());
        auto px = pixels(c, 0, 0, w, h);
        TKclose(c);
        return px;
    }
    unsigned long colour(const char *name) { return scr->colour(core, name); }

    std::unique_ptr<ctl::Screen> scr;
    std::unique_ptr<kt::BellWatch> bells;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
    int old_isub = 0, old_iend = 0;
};

// Texts typed into fields of every kind of value type and given up with
// Tab: accepted ones are stored and end the input (end code 9); refused
// ones ring the bell, keep the input and leave the variable alone.  A
// numeric text must be read whole: a lone sign or point fails.
TEST_F(Data3Test, TypedValuesAreCheckedAndStored)
{
    struct Case {
        int type;
        const char *typed;
        bool ok;
        double want;
        int limit;
        double max;
    } cases[] = {
        {0, "+12", true, 12, 0, 0},
        {0, "1-2", false, 0, 0, 0},
        {0, "", false, 0, 0, 0},
        {15, "+7", true, 7, 0, 0},
        {4, "1.5e-3", true, 1.5e-3, 0, 0},
        {4, "1.5e3", false, 0, 0, 0},
        {4, "1e+5.0", false, 0, 0, 0},
        {1, "ff", true, 255, 0, 0},
        {1, "ff", false, 0, 1, 100},
        {1, "FFFFFFFF", true, -1, 0, 0},
        {16, "FFFFFFFF", true, 4294967295.0, 0, 0},
        // hexadecimal is range-checked as the signed value it stores: -1
        {1, "FFFFFFFF", true, -1, 1, 100},
        {1, "FFFFFFFF", false, 0, 2, 0},       // below min 1000
        {2, "17", true, 15, 0, 0},
        {9, "-300", true, -300, 0, 0},
        {18, "65535", true, 65535, 0, 0},
        {12, "-2.25", true, -2.25, 0, 0},
        {13, "2e+1", true, 20, 0, 0},
        {0, "500", false, 0, 2, 0},      // below min 1000 (limit bit 1)
        // the whole text must be a number
        {0, "-", false, 0, 0, 0},
        {0, "+", false, 0, 0, 0},
        {3, ".", false, 0, 0, 0},
        {3, "-.", false, 0, 0, 0},
        {12, "+", false, 0, 0, 0},
        {5, "-.", false, 0, 0, 0},
        {4, "1e+", false, 0, 0, 0},      // the number stops before the exponent
        {13, "2.5e-", false, 0, 0, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(k.type) + " \"" + k.typed + "\"");
        Var v;
        set_value(k.type, v, 42);
        Ktdata3 &f = field("f", k.type, &v, 20, 20);
        f.limit = k.limit;
        f.max = k.max;
        f.min = 1000;
        TKentry(core, 0, &f);
        focus_empty(f);
        type(k.typed);
        EXPECT_EQ(text(f), k.typed) << "every character is accepted while typing";
        calls.clear();
        int before = bells->count();
        key(XK_Tab);
        if (k.ok) {
            EXPECT_FALSE(holds(f));
            EXPECT_EQ(f.flg, 0);
            if (k.type >= 3 && k.type <= 5)
                EXPECT_FLOAT_EQ((float)value_of(k.type, v), (float)k.want);
            else
                EXPECT_DOUBLE_EQ(value_of(k.type, v), k.want);
            EXPECT_EQ(bells->count(), before);
            EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 9, 0}}));
        } else {
            EXPECT_TRUE(holds(f)) << "the field keeps the input";
            EXPECT_EQ(value_of(k.type, v), 42);
            EXPECT_EQ(bells->count(), before + 1);
            EXPECT_TRUE(calls.empty()) << "no end callback";
        }
        TKdelete(core, 0, &f);
        EXPECT_EQ(scr->root->input, nullptr);
    }
}

// Characters a type does not take are refused while typing: a minus sign
// in an unsigned field, a letter in a decimal one, a byte above 0x7F in a
// single-byte text field.
TEST_F(Data3Test, RefusedCharactersRingTheBell)
{
    struct Case {
        int type;
        const char *typed, *kept;
        int bells;
    } cases[] = {
        {15, "1-2", "12", 1},
        {0, "1a2.x", "12", 3},
        {1, "fg", "f", 1},
        {2, "78", "7", 1},
        {40, "1", "", 1},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(k.type) + " " + k.typed);
        Var v;
        set_value(0, v, 0);
        Ktdata3 &f = field("f", k.type, &v, 20, 20);
        TKentry(core, 0, &f);
        focus_empty(f);
        int before = bells->count();
        type(k.typed);
        EXPECT_EQ(text(f), k.kept);
        EXPECT_EQ(bells->count(), before + k.bells);
        TKdelete(core, 0, &f);
    }
}

// Text types: the empty numeric text passes without the range check and
// is stored; a chk pattern must match the whole text.
TEST_F(Data3Test, TextTypesAndPatterns)
{
    struct Case {
        int type;
        const char *chk, *typed;
        bool ok;
        int limit;
    } cases[] = {
        {6, nullptr, "", true, 3},
        {6, nullptr, "-", false, 0},
        {6, nullptr, "-.", false, 0},
        {6, nullptr, "12.5", false, 1},     // above max 10
        {6, nullptr, "7.5", true, 3},
        {7, "A*", "BX", false, 0},
        {7, "A*", "AX", true, 0},
        {50, "[0-9][0-9]", "42", true, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(k.type) + " \"" + k.typed + "\"");
        Var v;
        strcpy(v.text, "old");
        Ktdata3 &f = field("f", k.type, &v, 20, 20);
        f.chk = str(k.chk ? k.chk : "");
        if (!k.chk)
            f.chk = nullptr;
        f.limit = k.limit;
        f.max = 10;
        f.min = 5;
        TKentry(core, 0, &f);
        focus_empty(f);
        type(k.typed);
        int before = bells->count();
        key(XK_Tab);
        if (k.ok) {
            EXPECT_FALSE(holds(f));
            EXPECT_STREQ(v.text, k.typed);
        } else {
            EXPECT_TRUE(holds(f));
            EXPECT_STREQ(v.text, "old");
            EXPECT_EQ(bells->count(), before + 1);
        }
        TKdelete(core, 0, &f);
    }
}

// A field of a type without a format shows nothing and takes no
// character: its variable, whose size the field does not know, is never
// read as a text nor written.
TEST_F(Data3Test, UnknownTypesLeaveTheVariableAlone)
{
    for (int t : {21, 49, 51, -1}) {
        SCOPED_TRACE("type " + std::to_string(t));
        Var v;
        memset(&v, 'Z', sizeof v);
        Ktdata3 &f = field("f", t, &v, 20, 20);
        TKentry(core, 0, &f);
        ASSERT_NE(f.inf, nullptr);
        EXPECT_EQ(text(f), "");
        click_at(f, 0, 0);
        ASSERT_TRUE(holds(f));
        type("12");
        EXPECT_EQ(text(f), "");
        key(XK_Tab);
        EXPECT_FALSE(holds(f));
        TKchdata3(core, &f);
        EXPECT_EQ(text(f), "");
        for (size_t i = 0; i < sizeof v; i++)
            ASSERT_EQ(((const char *)&v)[i], 'Z') << "byte " << i;
        TKdelete(core, 0, &f);
    }
}

// Edit pictures while the field does not hold the input; the field shows
// the plain value while it does.  A picture on a hexadecimal field is
// ignored.
TEST_F(Data3Test, EditPictures)
{
    struct Case {
        int type;
        double value;
        const char *pic;
        int prec;
        const char *shown;
        int prec_after;
    } cases[] = {
        {0, 1234, "9.99", 2, "2.34", 2},
        {0, 5, "999.99", 2, "0.05", 2},
        {0, 12, "999,999", 2, "12", 2},
        {0, -1234, "+9,999", 2, "-1,234", 2},
        {0, 1234, "+9,999", 2, "+1,234", 2},
        {0, -1234, "9,999", 2, "-1,234", 2},
        {0, 1234, "\\$9,999", 2, "$1,234", 2},
        {0, 1234, "\\$+9,999", 2, "$+1,234", 2},
        {0, -1234, "+\\$9,999", 2, "-$1,234", 2},
        {0, 123, "9,999\\%", 2, "123%", 2},
        {0, 1234, "P*9,999", 2, "*******1,234", 2},
        {3, 1234.5, "9,999.99", 0, "1,234.50", 2},
        {3, 1234.5, "9,999", 2, "1,234.50", 2},
        {3, 3.14159, "99.9", 4, "3.1", 1},
        {12, 1234567.891, "9,999,999.9", 0, "1,234,567.9", 1},
        {9, -1234, "9,999", 0, "-1,234", 0},
        {15, 1234567, "9,999,999", 0, "1,234,567", 0},
        {18, 65535, "99,999", 0, "65,535", 0},
        {1, 255, "9,999", 0, "FF", 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string(k.pic) + " " + std::to_string(k.value));
        Var v;
        set_value(k.type, v, k.value);
        Ktdata3 &f = field("f", k.type, &v, 20, 20, 12);
        f.fmt = str(k.pic);
        f.prec = k.prec;
        TKentry(core, 0, &f);
        EXPECT_EQ(text(f), k.shown);
        EXPECT_EQ(f.prec, k.prec_after);
        TKdelete(core, 0, &f);
    }
    // drawn as the text drawing draws it; the plain value while editing
    Var v;
    set_value(0, v, 1234);
    Ktdata3 &f = field("f", 0, &v, 20, 20, 12);
    f.fmt = str("\\$9,999");
    TKentry(core, 0, &f);
    TKdisplay(core, 0, &f);
    EXPECT_TRUE(pixels(core, f.inf->x, f.inf->y, 6 * fw, fh) == drawn("$1,234", 1, 6 * fw, fh));
    click_at(f, 0, 0);
    ASSERT_TRUE(holds(f));
    EXPECT_EQ(text(f), "1234");
    key(XK_Tab);
    EXPECT_EQ(text(f), "$1,234");
    TKdelete(core, 0, &f);

    Var r;
    set_value(3, r, 3.14159);
    Ktdata3 &g = field("g", 3, &r, 20, 60, 12);
    g.fmt = str("99.9");
    g.prec = 4;
    TKentry(core, 0, &g);
    click_at(g, 0, 0);
    ASSERT_TRUE(holds(g));
    EXPECT_EQ(text(g), "3.1") << "the plain form with the picture's decimals";
    TKdelete(core, 0, &g);
}

// A computed field over two labelled fields follows a value typed into
// one of them; one naming an unknown label shows "??".
TEST_F(Data3Test, ComputedFields)
{
    Var a, b, sum, bad;
    set_value(0, a, 2);
    set_value(12, b, 5);
    set_value(12, sum, 0);
    set_value(12, bad, 9);
    Ktdata3 &fa = field("a", 0, &a, 20, 20);
    Ktdata3 &fb = field("b", 12, &b, 20, 60);
    Ktdata3 &fs = field("s", 12, &sum, 20, 100);
    Ktdata3 &fx = field("x", 12, &bad, 20, 140);
    fs.mode = 0x100;
    fs.chk = str("qa+qb*2");
    fx.mode = 0x100;
    fx.chk = str("nosuch+1");
    Ktlabel labels[] = {{str("qa"), (Ktobj *)&fa}, {str("qb"), (Ktobj *)&fb}, {NULL, NULL}};
    TKlabelent(scr->root, labels);
    for (Ktdata3 *f : {&fa, &fb, &fs, &fx})
        TKentry(core, 0, f);
    EXPECT_EQ(text(fs), "12.00");
    EXPECT_EQ(sum.d, 12);
    EXPECT_EQ(text(fx), "??");
    EXPECT_EQ(bad.d, 9) << "the variable keeps its value";
    double got = 0;
    EXPECT_EQ(TKd3data(core, &fs, &got), 0);
    EXPECT_EQ(got, 12);
    EXPECT_NE(TKd3data(core, &fx, &got), 0);

    focus_empty(fa);
    type("7");
    key(XK_Tab);
    EXPECT_EQ(a.i, 7);
    EXPECT_EQ(text(fs), "17.00") << "updated when a source changed";
    EXPECT_EQ(sum.d, 17);

    // a computed field never takes the input
    click_at(fs, 0, 0);
    EXPECT_FALSE(holds(fs));
    TKlabeldel(scr->root, labels);
    for (Ktdata3 *f : {&fa, &fb, &fs, &fx})
        TKdelete(core, 0, f);
}

// The value query of a computed field gives the expression's value; its
// variable holds that value converted to the field's type, and a field
// computed from it sees the value, not the converted one.
TEST_F(Data3Test, ComputedValueQueryGivesTheExpressionsValue)
{
    struct Case {
        int type;
        const char *expr;
        double value;     /* what the query gives */
        double stored;    /* what the variable holds, read back */
    } cases[] = {
        {0, "7/2", 3.5, 3},
        {0, "0-7/2", -3.5, -3},
        {3, "1/3", 1.0 / 3, (float)(1.0 / 3)},
        {15, "0-1", -1, 4294967295.0},
        {18, "70000", 70000, 70000 - 65536},
        {12, "2.25*2", 4.5, 4.5},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(k.type) + " " + k.expr);
        Var v;
        set_value(k.type, v, 0);
        Ktdata3 &f = field("c", k.type, &v, 20, 20);
        f.mode = 0x100;
        f.chk = str(k.expr);
        TKentry(core, 0, &f);
        double got = 0;
        EXPECT_EQ(TKd3data(core, &f, &got), 0);
        EXPECT_DOUBLE_EQ(got, k.value);
        double held = k.type <= 2 ? v.i : k.type <= 5 ? v.f : k.type <= 11 ? v.s
                    : k.type <= 14 ? v.d : k.type <= 17 ? v.u : v.us;
        EXPECT_DOUBLE_EQ(held, k.stored);
        TKdelete(core, 0, &f);
    }

    // a chain: a double field computed from an integer one
    Var half, twice;
    set_value(0, half, 0);
    set_value(12, twice, 0);
    Ktdata3 &fh = field("h", 0, &half, 20, 20);
    Ktdata3 &ft = field("t", 12, &twice, 20, 60);
    fh.mode = ft.mode = 0x100;
    fh.chk = str("7/2");
    ft.chk = str("qhalf*2");
    Ktlabel labels[] = {{str("qhalf"), (Ktobj *)&fh}, {NULL, NULL}};
    TKlabelent(scr->root, labels);
    TKentry(core, 0, &fh);
    TKentry(core, 0, &ft);
    EXPECT_EQ(text(fh), "3");
    EXPECT_EQ(half.i, 3);
    EXPECT_EQ(text(ft), "7.00");
    EXPECT_EQ(twice.d, 7);
    TKlabeldel(scr->root, labels);
    TKdelete(core, 0, &fh);
    TKdelete(core, 0, &ft);
}

// The input limit: with idec 4 a single-line field of 10 columns holds 4,
// and typing the fourth character ends the input with end code 1.
TEST_F(Data3Test, InputLimitEndsTheInput)
{
    Var v;
    set_value(0, v, 0);
    Ktdata3 &f = field("f", 0, &v, 20, 20, 10);
    f.idec = 4;
    TKentry(core, 0, &f);
    EXPECT_EQ(f.c, 4);
    focus_empty(f);
    calls.clear();
    type("123");
    EXPECT_TRUE(holds(f));
    type("4");
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(v.i, 1234);
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 1, 0}}));
    TKdelete(core, 0, &f);

    // idec 0 in a 2-line field of 3 columns: the sixth character ends it
    Var t;
    strcpy(t.text, "");
    Ktdata3 &m = field("m", 7, &t, 20, 60, 3, 2);
    m.idec = 0;
    TKentry(core, 0, &m);
    focus_empty(m);
    calls.clear();
    type("abcde");
    EXPECT_TRUE(holds(m));
    type("f");
    EXPECT_FALSE(holds(m));
    EXPECT_STREQ(t.text, "abcdef");
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"m", 1, 0}}));
    TKdelete(core, 0, &m);
}

// Cursor keys at the edges end the input with their own codes; inside a
// multi-line field they move the caret.
TEST_F(Data3Test, CursorKeysAtTheEdges)
{
    struct Case {
        int line;
        const char *start;
        KeySym sym;
        bool shift;
        int end;
        int cl, cc;     // caret after the key when it did not end
    } cases[] = {
        {1, "123", XK_Up, false, 253, 0, 0},
        {1, "123", XK_Down, false, 255, 0, 0},
        {1, "123", XK_Right, false, 254, 0, 0},
        {1, "123", XK_Left, true, 252, 0, 0},
        {1, "123", XK_Left, false, 0, 0, 2},
        {3, "ab\ncd", XK_Up, false, 0, 0, 2},
        {3, "ab\ncd", XK_Down, false, 255, 0, 0},     // no third line in the text
        {3, "ab\ncd", XK_Up, true, 253, 0, 0},
        {3, "ab\ncd", XK_Right, false, 254, 0, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string(k.start) + " key " + std::to_string(k.sym));
        Var v;
        strcpy(v.text, k.start);
        Ktdata3 &f = field("f", 7, &v, 20, 20, 10, k.line);
        TKentry(core, 0, &f);
        f.cx = f.cy = -1;
        click_at(f, 0, 0);
        ASSERT_TRUE(holds(f));
        int cp = -5, lp = -5;
        ASSERT_EQ(TKid3cplp(&f, &cp, &lp), 0);
        EXPECT_EQ(k.line > 1 ? 1 : 0, lp) << "caret at the end of the text";
        calls.clear();
        key(k.sym, k.shift);
        if (k.end) {
            EXPECT_FALSE(holds(f));
            EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", k.end, 0}}));
        } else {
            EXPECT_TRUE(holds(f));
            TKid3cplp(&f, &cp, &lp);
            EXPECT_EQ(lp, k.cl);
            EXPECT_EQ(cp, k.cc);
        }
        TKdelete(core, 0, &f);
    }
    // Left at the start of the text
    Var v;
    strcpy(v.text, "xy");
    Ktdata3 &f = field("f", 7, &v, 20, 20);
    TKentry(core, 0, &f);
    f.cx = 0;
    f.cy = 0;
    click_at(f, 0, 1);
    ASSERT_TRUE(holds(f));
    calls.clear();
    key(XK_Left);
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 252, 0}}));
    TKdelete(core, 0, &f);
}

// Return in a 3-line Japanese-text field: with KTNL unset it ends the
// input, with Shift it inserts a newline; with KTNL "on" it inserts a
// newline on the first two lines and ends the input on the third.
TEST_F(Data3Test, ReturnFollowsKtnl)
{
    Var v;
    strcpy(v.text, "");
    Ktdata3 &f = field("f", 8, &v, 20, 20, 10, 3);
    TKentry(core, 0, &f);
    if (!child_ktnl()) {
        EXPECT_EQ(TKnlmode(), 0);
        focus_empty(f);
        type("a");
        calls.clear();
        key(XK_Return, true);
        EXPECT_TRUE(holds(f));
        EXPECT_EQ(text(f), "a\n");
        type("b");
        key(XK_Return);
        EXPECT_FALSE(holds(f));
        EXPECT_STREQ(v.text, "a\nb");
        EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 13, 0}}));
        TKdelete(core, 0, &f);

        // the same with KTNL "on", in a fresh process (KTNL is read once)
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        ASSERT_GT(n, 0);
        exe[n] = 0;
        std::string cmd = "KTNL=on KT_D3_KTNL_CHILD=1 ";
        if (sizeof(void *) == 4)
            cmd += "qemu-i386 -L / ";
        cmd += std::string("'") + exe + "' --gtest_filter=Data3Test.ReturnFollowsKtnl 2>&1";
        int status = -1;
        std::string out = kt::run(cmd, &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return;
    }
    EXPECT_EQ(TKnlmode(), 1);
    focus_empty(f);
    type("a");
    key(XK_Return);
    EXPECT_TRUE(holds(f));
    type("b");
    key(XK_Return);
    EXPECT_TRUE(holds(f));
    EXPECT_EQ(text(f), "a\nb\n");
    int cp = -1, lp = -1;
    TKid3cplp(&f, &cp, &lp);
    EXPECT_EQ(lp, 2);
    EXPECT_EQ(cp, 0);
    type("c");
    calls.clear();
    key(XK_Return);
    EXPECT_FALSE(holds(f));
    EXPECT_STREQ(v.text, "a\nb\nc");
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 13, 0}}));
    TKdelete(core, 0, &f);
}

// The end callback's verdicts: -1 keeps the input, puts the old value
// back and rings the bell; 0x12345678 accepts without reformatting or
// telling dependents; 0 and 225 reach it only with KTisub on.
TEST_F(Data3Test, EndCallbackRules)
{
    Var v, s;
    set_value(0, v, 5);
    set_value(0, s, 0);
    Ktdata3 &f = field("f", 0, &v, 20, 20);
    Ktdata3 &g = field("g", 0, &s, 20, 60);
    g.mode = 0x100;
    g.chk = str("d3src*10");
    Ktlabel lab[] = {{str("d3src"), (Ktobj *)&f}, {NULL, NULL}};
    TKlabelent(scr->root, lab);
    TKentry(core, 0, &f);
    TKentry(core, 0, &g);
    EXPECT_EQ(text(g), "50");

    end_result = -1;
    focus_empty(f);
    type("77");
    int before = bells->count();
    key(XK_Tab);
    EXPECT_TRUE(holds(f));
    EXPECT_EQ(v.i, 5) << "restored";
    EXPECT_EQ(bells->count(), before + 1);
    EXPECT_EQ(text(f), "77") << "the edit stays";

    end_result = 0x12345678;
    key(XK_Tab);
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(v.i, 77);
    EXPECT_EQ(text(g), "50") << "dependents not told";

    end_result = 0;
    for (int isub : {0, 1}) {
        KTisub = isub;
        focus_empty(f);
        type("8");
        calls.clear();
        EXPECT_EQ(TKkeyoff(core), 0);
        EXPECT_FALSE(holds(f));
        EXPECT_EQ(v.i, 8);
        EXPECT_EQ(text(g), "80");
        if (isub)
            EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 225, 0}}));
        else
            EXPECT_TRUE(calls.empty());
    }
    KTisub = 0;

    // removing a field that holds the input clears it without a callback
    focus_empty(f);
    calls.clear();
    TKdelete(core, 0, &f);
    EXPECT_EQ(scr->root->input, nullptr);
    EXPECT_TRUE(calls.empty());
    TKlabeldel(scr->root, lab);
    TKdelete(core, 0, &g);
}

// Capacity: a single-line field keeps more columns than it shows; a
// multi-line field is cut to the lines and columns that fit.  A field
// whose flg is set when it is entered takes the input at once with the
// caret at the end of its text.
TEST_F(Data3Test, CapacityAndEntry)
{
    Var a, b, c;
    strcpy(a.text, "");
    strcpy(b.text, "");
    strcpy(c.text, "abc");
    Ktdata3 &one = field("one", 7, &a, 20, 20, 20);
    one.c = 40;
    Ktdata3 &multi = field("multi", 7, &b, 20, 60, 10, 3);
    multi.line = 5;
    multi.c = 30;
    Ktdata3 &at = field("at", 7, &c, 20, 140, 10);
    at.flg = 1;
    TKentry(core, 0, &one);
    TKentry(core, 0, &multi);
    EXPECT_EQ(one.c, 40);
    EXPECT_EQ(one.inf->cl, 20);
    EXPECT_EQ(multi.line, 3);
    EXPECT_EQ(multi.c, 10);
    EXPECT_EQ(multi.inf->textsize, 3 * 10 * 2 + 2);
    TKentry(core, 0, &at);
    EXPECT_TRUE(holds(at));
    int cp = -1, lp = -1;
    TKid3cplp(&at, &cp, &lp);
    EXPECT_EQ(cp, 3);
    EXPECT_EQ(lp, 0);
    for (Ktdata3 *f : {&one, &multi, &at})
        TKdelete(core, 0, f);
}

// An insertion that does not fit keeps the text already in the field:
// the incoming text is cut to the room left and the bell rings.
TEST_F(Data3Test, InsertionThatDoesNotFitKeepsTheText)
{
    Var v;
    strcpy(v.text, "abcde");
    Ktdata3 &f = field("f", 7, &v, 20, 20, 5);
    TKentry(core, 0, &f);
    f.cx = 0;
    f.cy = 0;
    click_at(f, 0, 0);
    ASSERT_TRUE(holds(f));
    int before = bells->count();
    type("X");
    EXPECT_EQ(text(f), "abcde");
    EXPECT_EQ(bells->count(), before + 1);
    key(XK_Tab);
    EXPECT_STREQ(v.text, "abcde");
    TKdelete(core, 0, &f);
}

// The application's variable of a text type receives at most textsize
// bytes, also when the old value put back after a rejection was longer.
TEST_F(Data3Test, WritesIntoTheVariableAreBounded)
{
    Var v;
    memset(v.text, 'Z', sizeof v.text);
    strcpy(v.text, "abcdefghijklmnopqrst");
    Ktdata3 &f = field("f", 7, &v, 20, 20, 5);
    TKentry(core, 0, &f);
    int size = f.inf->textsize;
    ASSERT_EQ(size, 12);
    EXPECT_EQ(text(f), "abcde");
    end_result = -1;
    f.cx = f.cy = -1;
    click_at(f, 0, 0);
    key(XK_Delete);
    EXPECT_EQ(text(f), "abcd");
    key(XK_Tab);
    EXPECT_TRUE(holds(f));
    EXPECT_EQ(strlen(v.text), (size_t)size - 1) << "the old value put back within textsize";
    EXPECT_STREQ(std::string(v.text + size, 8).c_str(), "mnopqrst") << "beyond it untouched";
    end_result = 0;
    key(XK_Tab);
    EXPECT_STREQ(v.text, "abcd");
    TKdelete(core, 0, &f);
}

// What the field draws: the frame styles' fill, a table cell's full width
// when its right rule is absent and its own rules, swapped colours, and
// the echo character of a password field.
TEST_F(Data3Test, Drawing)
{
    Var v;
    strcpy(v.text, "abc");
    Ktdata3 &f = field("f", 7, &v, 20, 20, 10);
    f.mode = 1 | 32;
    f.bc = str(kRed);
    TKentry(core, 0, &f);
    unsigned long red = colour(kRed), white = colour(kPaper), black = colour(kInk);
    EXPECT_EQ(scr->pixel(core, f.x + f.w - 2, f.y + f.h / 2), red);
    EXPECT_EQ(scr->pixel(core, f.x + f.w - 1, f.y + f.h / 2), white) << "style 32 fills w - 1";
    EXPECT_EQ(scr->pixel(core, f.x + 3, f.y + f.h - 1), white);

    // a cell of the second-form table: no rules fill the whole width, a
    // right rule is drawn in its colour on the last column
    Ktidat3 cells[2];
    Kttb2keiinf rules[2] = {{-1, -1, str(kInk), str(kInk)}, {0, -1, str(kInk), str(kInk)}};
    for (int i = 0; i < 2; i++) {
        memset(&cells[i], 0, sizeof cells[i]);
        cells[i].idata = f;
        cells[i].idata.hed.type = -9;
        cells[i].idata.hed.id = NULL;
        cells[i].idata.inf = NULL;
        cells[i].idata.event = NULL;
        cells[i].idata.subb = NULL;
        cells[i].idata.sube = NULL;
        cells[i].idata.y = 60 + 40 * i;
        cells[i].kinf = &rules[i];
        TKentry(core, 0, &cells[i]);
    }
    Ktdata3 &c0 = cells[0].idata, &c1 = cells[1].idata;
    EXPECT_EQ(scr->pixel(core, c0.x + c0.w - 1, c0.y + 3), red) << "no right rule: full width";
    EXPECT_EQ(scr->pixel(core, c0.x + 3, c0.y + c0.h - 1), red);
    EXPECT_EQ(scr->pixel(core, c1.x + c1.w - 1, c1.y + 3), black) << "the cell's right rule";
    EXPECT_EQ(scr->pixel(core, c1.x + c1.w - 2, c1.y + 3), red);
    for (auto &c : cells)
        TKdelete(core, 0, &c);
    TKdelete(core, 0, &f);

    // background mode 0x10000 swaps the text and background colours
    Ktdata3 &s = field("s", 7, &v, 20, 160, 10);
    s.hmd = 0x10000;
    TKentry(core, 0, &s);
    EXPECT_TRUE(pixels(core, s.inf->x, s.inf->y, 3 * fw, fh) ==
                drawn("abc", 1, 3 * fw, fh, kPaper, kInk));
    TKdelete(core, 0, &s);

    // a password field shows its echo character
    for (int prec : {0, 35}) {
        Ktdata3 &p = field("p", 50, &v, 20, 200, 10);
        p.prec = prec;
        TKentry(core, 0, &p);
        EXPECT_TRUE(pixels(core, p.inf->x, p.inf->y, 3 * fw, fh) ==
                    drawn(prec ? "###" : "***", 1, 3 * fw, fh))
            << "prec " << prec;
        TKdelete(core, 0, &p);
    }
}

}  // namespace

namespace {

// A single-line field of 30 columns showing 10 scrolls sideways: typing
// past the shown columns shows the left arrow and keeps the caret in
// view; releasing the left arrow scrolls one character back and pulls the
// caret into the view; a display start near the text start snaps back to
// it and the arrow goes away.
TEST_F(Data3Test, SidewaysScrolling)
{
    Var v;
    strcpy(v.text, "");
    Ktdata3 &f = field("f", 7, &v, 20, 20, 10);
    f.c = 30;
    f.h = 20;
    TKentry(core, 0, &f);
    ASSERT_EQ(f.c, 30);
    ASSERT_EQ(f.inf->cl, 10);
    focus_empty(f);
    type("abcdefghij");
    EXPECT_TRUE(f.inf->lbutn && f.inf->lbutn->hed.id) << "the caret needs the column after j";
    type("klmno");
    ASSERT_TRUE(f.inf->lbutn && f.inf->lbutn->hed.id);
    EXPECT_FALSE(f.inf->rbutn && f.inf->rbutn->hed.id);
    Ktbutn *left = f.inf->lbutn;
    // the caret cell lies inside the shown columns, right of the arrow
    int shown_from = (int)(f.inf->dp - f.inf->text);
    EXPECT_GT(shown_from, 0);
    EXPECT_LT(15 - shown_from, f.inf->cl);
    EXPECT_EQ(f.inf->x, f.x + 15);
    // the arrow is drawn: its face colour left of the text
    unsigned long face = colour(kPaper);
    EXPECT_NE(scr->pixel(core, left->x + 3, left->y + 7), 0xDEADu);
    std::vector<unsigned long> arrow = pixels(core, left->x, left->y, 14, 14);
    bool dark = false;
    for (unsigned long p : arrow)
        dark = dark || p != face;
    EXPECT_TRUE(dark) << "the arrow drawn";
    // the text shown starts at the display start
    std::string shown(f.inf->dp, (size_t)f.inf->cl < strlen(f.inf->dp) ? (size_t)f.inf->cl
                                                                       : strlen(f.inf->dp));
    EXPECT_TRUE(pixels(core, f.inf->x, f.inf->y, (int)shown.size() * fw, fh - 1) ==
                drawn(shown, 1, (int)shown.size() * fw, fh - 1));

    // the left arrow: one character back, the caret pulled into the view
    char *dp0 = f.inf->dp;
    scr->click(core, left->x + 7, left->y + 7);
    EXPECT_TRUE(holds(f));
    EXPECT_EQ(f.inf->dp, dp0 - 1);
    int cp = 0, lp = 0;
    TKid3cplp(&f, &cp, &lp);
    EXPECT_LT(cp - (int)(f.inf->dp - f.inf->text), f.inf->cl) << "caret within the view";
    EXPECT_LT(cp, 15);
    // back to the start: near it the display start snaps to it
    for (int i = 0; i < 20 && f.inf->lbutn && f.inf->lbutn->hed.id; i++)
        scr->click(core, left->x + 7, left->y + 7);
    EXPECT_EQ(f.inf->dp, f.inf->text);
    EXPECT_FALSE(f.inf->lbutn->hed.id) << "no left arrow at the start";
    EXPECT_TRUE(f.inf->rbutn && f.inf->rbutn->hed.id) << "the end is hidden";
    key(XK_Tab);
    EXPECT_STREQ(v.text, "abcdefghijklmno");
    TKdelete(core, 0, &f);
}

// Layout: a double-width character never starts in a line's last
// column; a 2-line field holding ab, a newline and cd has its caret at
// line 1, column 2.
TEST_F(Data3Test, LinesAndDoubleWidthCharacters)
{
    Var v;
    strcpy(v.text, "ab\ncd");
    Ktdata3 &f = field("f", 8, &v, 20, 20, 5, 2);
    TKentry(core, 0, &f);
    f.cx = f.cy = -1;
    click_at(f, 0, 0);
    int cp = -1, lp = -1;
    TKid3cplp(&f, &cp, &lp);
    EXPECT_EQ(lp, 1);
    EXPECT_EQ(cp, 2);
    key(XK_Tab);

    strcpy(v.text, "abcd\xb4\xc1");
    TKchdata3(core, &f);
    EXPECT_EQ(text(f), "abcd\xb4\xc1");
    f.cx = f.cy = -1;
    click_at(f, 0, 0);
    TKid3cplp(&f, &cp, &lp);
    EXPECT_EQ(lp, 1) << "the kanji went to the second line";
    EXPECT_EQ(cp, 2);
    // drawn there: line 1 starts with it
    EXPECT_TRUE(pixels(core, f.inf->x, f.inf->y + fh + 2, 2 * fw, fh - 1) ==
                drawn("\xb4\xc1", 1, 2 * fw, fh - 1));
    key(XK_Tab);
    TKdelete(core, 0, &f);
}

// The pointer: a click with cx -2 and cy 0 puts the caret at the clicked
// column; a drag selects into cut buffer 0 and makes the field the
// selection owner; button 2 pastes at the caret, under paste lock 2 it
// only moves the caret.  Without KTWHEEL the wheel does nothing.  A
// password field never gives its text away.
TEST_F(Data3Test, PointerSelectionAndPaste)
{
    ASSERT_EQ(getenv("KTWHEEL"), nullptr);
    Var v;
    strcpy(v.text, "hello world");
    Ktdata3 &f = field("f", 7, &v, 20, 20, 20);
    TKentry(core, 0, &f);
    f.cx = -2;
    f.cy = 0;
    calls.clear();
    for (int button : {4, 5})
        click_at(f, 0, 3, button);
    EXPECT_FALSE(holds(f)) << "the wheel does not activate";
    EXPECT_TRUE(calls.empty());
    click_at(f, 0, 3);
    ASSERT_TRUE(holds(f));
    int cp = -1, lp = -1;
    TKid3cplp(&f, &cp, &lp);
    EXPECT_EQ(cp, 3);
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 0, 256}}));

    // drag from column 6 to column 11: "world"
    auto at = [&](int col) { return f.inf->x + col * fw + fw / 2; };
    int y = f.inf->y + fh / 2;
    scr->press(core, at(6), y);
    scr->move(core, at(8), y);
    scr->move(core, at(11), y);
    scr->release(core, at(11), y);
    int n = 0;
    char *bytes = XFetchBytes(dis(), &n);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, (size_t)n), "world");
    XFree(bytes);
    EXPECT_EQ(scr->root->aobj, (Ktobj *)&f);
    // the selection drawn reversed
    EXPECT_TRUE(pixels(core, at(6) - fw / 2, f.inf->y, 5 * fw, fh - 1) ==
                drawn("world", 2, 5 * fw, fh - 1));

    // button 2 pastes cut buffer 0 at the caret
    XStoreBytes(dis(), "XY", 2);
    click_at(f, 0, 0, 2);
    EXPECT_EQ(text(f), "helXYlo world");
    // under paste lock 2 it only moves the caret
    TKpastlock(2);
    click_at(f, 0, 1, 2);
    EXPECT_EQ(text(f), "helXYlo world");
    TKid3cplp(&f, &cp, &lp);
    EXPECT_EQ(cp, 1);
    TKpastlock(0);
    key(XK_Tab);
    EXPECT_STREQ(v.text, "helXYlo world");
    TKdelete(core, 0, &f);

    // a password field: a drag selects nothing and stores nothing
    XStoreBytes(dis(), "kept", 4);
    Var pw;
    strcpy(pw.text, "secret");
    Ktdata3 &p = field("p", 50, &pw, 20, 60, 20);
    TKentry(core, 0, &p);
    click_at(p, 0, 0);
    ASSERT_TRUE(holds(p));
    int py = p.inf->y + fh / 2;
    scr->press(core, p.inf->x + fw / 2, py);
    scr->move(core, p.inf->x + 3 * fw, py);
    scr->move(core, p.inf->x + 5 * fw + fw / 2, py);
    scr->release(core, p.inf->x + 5 * fw + fw / 2, py);
    bytes = XFetchBytes(dis(), &n);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, (size_t)n), "kept");
    XFree(bytes);
    EXPECT_NE(scr->root->aobj, (Ktobj *)&p);
    EXPECT_EQ(p.inf->scp, nullptr);
    TKdelete(core, 0, &p);
}

// Replace mode over mixed widths: one double-width character typed over
// two single-width ones replaces both; a single-width one over a
// double-width one takes it whole.
TEST_F(Data3Test, ReplaceOverMixedWidths)
{
    Var v;
    strcpy(v.text, "abcd");
    Ktdata3 &f = field("f", 8, &v, 20, 20, 10);
    f.imod = 1;
    f.cx = 1;
    f.cy = 0;
    TKentry(core, 0, &f);
    click_at(f, 0, 1);
    ASSERT_TRUE(holds(f));
    EXPECT_EQ(f.inf->mode, 1);
    XStoreBytes(dis(), "\xb4\xc1", 2);
    click_at(f, 0, 1, 2);
    EXPECT_EQ(text(f), "a\xb4\xc1" "d");
    // back onto the kanji and type a letter over it
    key(XK_Left);
    type("x");
    EXPECT_EQ(text(f), "axd");
    key(XK_Tab);
    TKdelete(core, 0, &f);
}

}  // namespace

namespace {

const std::string kKanji = "\xb4\xc1\xbb\xfa";     // 漢字

// Japanese input on a private Wnn server: the Japanese switch, k a n j i,
// convert and Return put the kanji word into a type-8 field, the clause
// drawn reversed and underlined inside the field while it is converted;
// Return again stores it.
TEST_F(Data3Test, JapaneseInputShownInTheField)
{
    // a display on the Wnn server of this run
    scr.reset();
    kt::EnvVar jsrv("JSERVER", kt::jserver().c_str());
    kt::EnvVar path("TK_WNN_PATH", KIT_SOURCE_DIR "/tests/japanese/data");
    scr.reset(new ctl::Screen());
    ASSERT_NE(scr->root, nullptr);
    scr->root->im = 0;
    core = scr->open(&desc);
    ASSERT_NE(core, nullptr);
    Var v;
    strcpy(v.text, "");
    Ktdata3 &f = field("f", 8, &v, 20, 20, 12);
    TKentry(core, 0, &f);
    focus_empty(f);
    type("x");
    {
        kt::WnnLock lock;       // the first switch opens the conversion buffer
        key(XK_space, true);
    }
    ASSERT_EQ(f.inf->jmode, 1);
    type("kanji");
    EXPECT_EQ(f.inf->jmode, 2);
    EXPECT_EQ(text(f), "x\xa4\xab\xa4\xf3\xa4\xb8") << "the reading shown at the caret";
    EXPECT_EQ(std::string(f.inf->jtext), "x") << "the field's own text is kept aside";
    key(XK_F1);
    ASSERT_EQ(f.inf->jmode, 3);
    EXPECT_EQ(text(f), "x" + kKanji);
    // the clause reversed, its last pixel row underlined in the text colour
    int cx = f.inf->x + fw;
    EXPECT_TRUE(pixels(core, cx, f.inf->y, 4 * fw, fh - 1) == drawn(kKanji, 2, 4 * fw, fh - 1))
        << "the clause reversed inside the field";
    EXPECT_EQ(pixels(core, cx, f.inf->y + fh - 1, 4 * fw, 1),
              std::vector<unsigned long>(4 * fw, colour(kInk)));
    key(XK_Return);
    EXPECT_EQ(f.inf->jmode, 1);
    EXPECT_EQ(text(f), "x" + kKanji);
    EXPECT_EQ(f.inf->jtext, nullptr);
    calls.clear();
    key(XK_Return);
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(std::string(v.text), "x" + kKanji);
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"f", 13, 0}}));
    EXPECT_EQ(f.inf->jmode, 0);
    TKdelete(core, 0, &f);
    kt::WnnLock lock;           // the display closes its conversion buffer
    TKdelete(core, 2, NULL);
    core = nullptr;
    scr.reset();
}

// The Japanese switch in a field of another type rings the bell.
TEST_F(Data3Test, JapaneseSwitchOnlyInJapaneseText)
{
    Var v;
    set_value(0, v, 1);
    Ktdata3 &f = field("f", 0, &v, 20, 20);
    TKentry(core, 0, &f);
    focus_empty(f);
    int before = bells->count();
    key(XK_space, true);
    EXPECT_EQ(bells->count(), before + 1);
    EXPECT_EQ(f.inf->jmode, 0);
    TKdelete(core, 0, &f);
}

}  // namespace
