// The single-line data field in a real panel, driven by XTest keys and
// pointer events: typing, checking and converting each data type, the end
// callback's results, losing and dropping the input, Tab and Return moving
// round a ring of fields, selection and cut buffer 0, pasting and its
// lock, password fields, scrolling with the arrow buttons, and what the
// field draws.
#include "../controls/ctl.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kInk[] = "#000000000";
const char kFace[] = "#255255255";
const char kLight[] = "#220220220";
const char kDark[] = "#100100100";

Ktidata field(int type, void *data, int x, int y, int w = 120, int c = 12)
{
    Ktidata f;
    memset(&f, 0, sizeof f);
    f.hed.type = KOIDATA;
    f.hed.flag = 1;
    f.mode = 1;
    f.x = x;
    f.y = y;
    f.w = w;
    f.h = 20;
    f.c = c;
    f.fc = str(kInk);
    f.bc = str(kFace);
    f.hc = str(kLight);
    f.sc = str(kDark);
    f.posi = 1;
    f.type = type;
    f.prec = 2;
    f.data = (int *)data;
    return f;
}

// What the callbacks saw.
std::vector<ctl::Call> calls;
// The result the end callback gives.
int end_result = 0;
// The error the end callback leaves in KTerror.
int end_error = 0;
int inoff_calls = 0;

int on_begin(Ktcore *, Ktidata *f, int mask)
{
    calls.push_back({(const char *)f->id, 0, mask});
    return 0;
}

int on_end(Ktcore *, Ktidata *f, int type, char *)
{
    calls.push_back({(const char *)f->id, type, 0});
    if (end_error)
        KTerror = end_error;
    return end_result;
}

int on_inoff(Ktcore *, Ktobj *)
{
    inoff_calls++;
    return 0;
}

// A ring of fields: Tab and Return move to the next, Shift-Tab back.
std::vector<Ktidata *> ring;

int ring_end(Ktcore *core, Ktidata *f, int type, char *)
{
    calls.push_back({(const char *)f->id, type, 0});
    size_t n = ring.size(), i = 0;
    while (i < n && ring[i] != f)
        i++;
    if (i == n)
        return 0;
    if (type == 9 || type == 13)
        TKswid(core, 1, ring[(i + 1) % n], -1, 0, 225);
    else if (type == 11)
        TKswid(core, 1, ring[(i + n - 1) % n], -1, 0, 225);
    return 0;
}

class IdataTest : public ::testing::Test {
protected:
    ctl::Records records;
    void SetUp() override
    {
        calls.clear();
        ring.clear();
        end_result = 0;
        end_error = 0;
        inoff_calls = 0;
        old_isub = KTisub;
        old_iend = KTiend;
        KTisub = 0;
        KTiend = 0;
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        TKpastlock(0);
        desc = ctl::panel(KWORK, 60, 60, 420, 260);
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
    Ktidata &keep(const Ktidata &f, const char *name)
    {
        Ktidata &r = records.keep(f);
        r.id = (XID)name;
        r.subb = on_begin;
        r.sube = on_end;
        return r;
    }
    Display *dis() { return scr->root->dis; }
    bool holds(Ktidata &f) { return scr->root->input == (QID)f.event; }
    std::string text(Ktidata &f) { return f.inf ? f.inf->text : "<none>"; }
    // Press and release one key (with Shift when its symbol needs it),
    // then dispatch.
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
    // Click into a field at a column of its text.
    void click_col(Ktidata &f, int col, int b = 1)
    {
        int x = f.inf ? f.inf->x + col * fw + fw / 2 : f.x + 2;
        if (x > f.x + f.w - 3)
            x = f.x + f.w - 3;
        scr->click(core, x, f.y + f.h / 2, b);
    }
    // Give a field the input and empty it with BackSpace.
    void focus_empty(Ktidata &f)
    {
        click_col(f, 30);
        ASSERT_TRUE(holds(f));
        size_t n = text(f).size();
        for (size_t i = 0; i < n; i++)
            key(XK_BackSpace);
        ASSERT_EQ(text(f), "");
    }
    // Pixels of a rectangle of a panel.
    std::vector<unsigned long> pixels(Ktcore *c, int x, int y, int w, int h)
    {
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), c->kit, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        std::vector<unsigned long> px;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                px.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
        return px;
    }
    // The pixels the text drawing gives for s in image mode, on a scratch
    // panel.
    std::vector<unsigned long> drawn(const char *s, int w, int h)
    {
        Ktpanel d = ctl::panel(KWORK, 600, 400, w, h, kFace);
        Ktcore *c = scr->open(&d);
        EXPECT_NE(c, nullptr);
        TKwtext(c, 1, str(kInk), str(kFace), 0, 0, 0, str(s), (int)strlen(s));
        auto px = pixels(c, 0, 0, w, h);
        TKclose(c);
        return px;
    }
    std::unique_ptr<ctl::Screen> scr;
    std::unique_ptr<kt::BellWatch> bells;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
    int old_isub = 0, old_iend = 0;
};

// Typed texts of every data type: accepted texts are converted into the
// variable and end the input; refused ones ring the bell, keep the input
// and leave the variable alone.
TEST_F(IdataTest, TypedTextsAreCheckedAndConverted)
{
    struct Case {
        int type, prec;
        const char *typed;
        bool ok;
        double want;
    } cases[] = {
        {0, 0, "-12", true, -12},
        {0, 0, "+7", true, 7},
        {0, 0, "1-2", false, 0},
        {0, 0, "", false, 0},
        {0, 0, "-", false, 0},
        {0, 0, "+", false, 0},
        {0, 0, "99999999999", false, 0},
        {1, 0, "ff", true, 255},
        {1, 0, "7fFfFfFf", true, 2147483647},
        {2, 0, "17", true, 15},
        {3, 2, "-2.5", true, -2.5},
        {3, 2, ".", false, 0},
        {3, 2, "-.", false, 0},
        {3, 2, "1.2.3", false, 0},
        {3, 2, "1+2", false, 0},
        {4, 2, "1.5e+03", true, 1500},
        {4, 2, "1.5E-1", true, 0.15},
        {4, 2, "1.5e3", false, 0},
        {4, 2, "1.5e+0.3", false, 0},
        {4, 2, "1e+2e+3", false, 0},
        {4, 2, "-.", false, 0},
        {5, 2, "2e+1", true, 20},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(k.type) + " \"" + k.typed + "\"");
        union {
            int i;
            float f;
        } var;
        var.i = 0;
        if (k.type >= 3)
            var.f = 42.0f;
        else
            var.i = 42;
        Ktidata &f = keep(field(k.type, &var, 20, 20), "f");
        f.prec = k.prec;
        TKentry(core, 0, &f);
        focus_empty(f);
        type(k.typed);
        EXPECT_EQ(text(f), k.typed) << "every character typed is accepted while typing";
        int before = bells->count();
        key(XK_Return);
        double got = k.type >= 3 ? var.f : var.i;
        if (k.ok) {
            EXPECT_FALSE(holds(f));
            EXPECT_EQ(f.flg, 0);
            EXPECT_FLOAT_EQ((float)got, (float)k.want);
            EXPECT_EQ(bells->count(), before);
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back(), (ctl::Call{"f", 13, 0}));
        } else {
            EXPECT_TRUE(holds(f)) << "the field keeps the input";
            EXPECT_EQ(got, 42);
            EXPECT_EQ(bells->count(), before + 1);
            EXPECT_NE(calls.back().type, 13) << "no end callback";
        }
        TKdelete(core, 0, &f);
        EXPECT_EQ(scr->root->input, nullptr);
    }
}

// Characters a type does not take are refused as they are typed.
TEST_F(IdataTest, RefusedCharactersRingTheBell)
{
    int iv = 0;
    Ktidata &f = keep(field(0, &iv, 20, 20), "f");
    TKentry(core, 0, &f);
    focus_empty(f);
    int before = bells->count();
    type("1a2.x");
    EXPECT_EQ(text(f), "12");
    EXPECT_EQ(bells->count(), before + 3);
    TKdelete(core, 0, &f);
}

// What a field shows: hexadecimal in upper case, reals cut to the
// capacity, drawn as the text drawing draws them.
TEST_F(IdataTest, FormattingAndItsPixels)
{
    int hex = 255;
    float real = 123.456f;
    float expo = 1500.0f;
    Ktidata &h = keep(field(1, &hex, 20, 20), "h");
    Ktidata &r = keep(field(3, &real, 20, 60, 120, 5), "r");
    r.prec = 3;
    Ktidata &e = keep(field(4, &expo, 20, 100), "e");
    e.prec = 1;
    for (Ktidata *x : {&h, &r, &e})
        TKentry(core, 0, x);
    EXPECT_EQ(text(h), "FF");
    EXPECT_EQ(text(r), "123.4");
    EXPECT_EQ(text(e), "1.5e+03");
    EXPECT_EQ(r.inf->x, r.x + 1) << "left-aligned";
    EXPECT_EQ(r.inf->y, r.y + (r.h - fh) / 2);
    EXPECT_TRUE(pixels(core, r.inf->x, r.inf->y, 5 * fw, fh) == drawn("123.4", 5 * fw, fh));
    // centred and right-aligned
    h.posi = 0;
    TKdisplay(core, 0, &h);
    EXPECT_EQ(h.inf->x, h.x + (h.w - 2 * fw) / 2);
    h.posi = 2;
    TKdisplay(core, 0, &h);
    EXPECT_EQ(h.inf->x, h.x + h.w - 2 * fw - 1);
    EXPECT_TRUE(pixels(core, h.inf->x, h.inf->y, 2 * fw, fh) == drawn("FF", 2 * fw, fh));
    // the application changes the variable
    hex = 4096;
    TKchidata(core, &h);
    EXPECT_EQ(text(h), "1000");
    for (Ktidata *x : {&h, &r, &e})
        TKdelete(core, 0, x);
}

// Integers show what printf's %-Nd, %-NX and %-No write for them with the
// blanks taken out, cut to the capacity: the extremes, signs, zero, and
// a value wider than the field; reformatted when the variable changes.
TEST_F(IdataTest, IntegerTextsAreWhatPrintfWrites)
{
    struct Case {
        int type, c;
        std::vector<int> values;
    } cases[] = {
        {0, 12, {0, 7, -1, 10, -10, 123456789, INT_MAX, INT_MIN, INT_MIN + 1}},
        {1, 12, {0, 10, 255, -1, INT_MAX, INT_MIN, 0x7fffabcd}},
        {2, 12, {0, 8, 511, -1, INT_MAX, INT_MIN}},
        {0, 3, {12345, -12345, 99, -9}},   // cut to the capacity
        {1, 2, {0x1234, -1}},
        {2, 4, {01234567, -8}},
    };
    for (const Case &k : cases) {
        int var = k.values[0];
        Ktidata &f = keep(field(k.type, &var, 20, 20, 200, k.c), "f");
        TKentry(core, 0, &f);
        for (int v : k.values) {
            var = v;
            TKchidata(core, &f);
            char fmt[16], ref[64];
            snprintf(fmt, sizeof fmt, "%%-%d%c", k.c < 16 ? k.c : 16, "dXo"[k.type]);
            snprintf(ref, sizeof ref, fmt, v);
            std::string want;
            for (const char *p = ref; *p; p++)
                if (*p != ' ')
                    want += *p;
            want.resize(std::min<size_t>(want.size(), (size_t)k.c));
            EXPECT_EQ(text(f), want) << "type " << k.type << " capacity " << k.c << " value " << v;
        }
        TKdelete(core, 0, &f);
    }
}

// The end callback's results: -1 restores the variable and keeps the
// input; 0x12345679 makes the switch return KTerror; 0x12345678 ends the
// input without reformatting and without the off hook.
TEST_F(IdataTest, EndCallbackResults)
{
    int iv = 5;
    Ktidata &f = keep(field(0, &iv, 20, 20), "f");
    TKentry(core, 0, &f);
    TKinext(nullptr, on_inoff);

    end_result = -1;
    focus_empty(f);
    type("77");
    int before = bells->count();
    key(XK_Return);
    EXPECT_EQ(iv, 5) << "restored";
    EXPECT_TRUE(holds(f));
    EXPECT_EQ(f.flg, 1);
    EXPECT_EQ(bells->count(), before + 1);
    EXPECT_EQ(inoff_calls, 0);

    end_result = 0x12345679;
    end_error = 77;
    EXPECT_EQ(TKswid(core, 0, &f, 0, 0, 13), 77);
    EXPECT_EQ(KTerror, 0);
    EXPECT_EQ(iv, 77);
    end_error = 0;

    end_result = 0x12345678;
    focus_empty(f);
    type("007");
    key(XK_Return);
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(iv, 7);
    EXPECT_EQ(text(f), "007") << "not reformatted";
    EXPECT_EQ(inoff_calls, 0);

    end_result = 0;
    focus_empty(f);
    type("008");
    key(XK_Return);
    EXPECT_EQ(iv, 8);
    EXPECT_EQ(text(f), "8");
    EXPECT_EQ(inoff_calls, 1);
    TKdelete(core, 0, &f);
}

// Another field taking the input converts the first one's text; its end
// callback is called (with 0) only when KTisub is on.  Dropping the input
// leaves the variable untouched and the next update shows it again.
TEST_F(IdataTest, LosingAndDroppingTheInput)
{
    int a = 1, b = 2;
    Ktidata &fa = keep(field(0, &a, 20, 20), "a");
    Ktidata &fb = keep(field(0, &b, 20, 60), "b");
    TKentry(core, 0, &fa);
    TKentry(core, 0, &fb);
    for (int isub : {0, 1}) {
        KTisub = isub;
        calls.clear();
        focus_empty(fa);
        type(isub ? "31" : "30");
        click_col(fb, 0);
        EXPECT_TRUE(holds(fb));
        EXPECT_EQ(a, isub ? 31 : 30);
        // with KTisub on, b losing the input to a reports too
        std::vector<ctl::Call> want;
        if (isub)
            want.push_back({"b", 0, 0});
        want.push_back({"a", 0, 256});
        if (isub)
            want.push_back({"a", 0, 0});
        want.push_back({"b", 0, 256});
        EXPECT_EQ(calls, want) << "KTisub " << isub;
    }
    KTisub = 0;
    // dropping
    focus_empty(fa);
    type("99");
    EXPECT_EQ(TKkeydel(core), 0);
    EXPECT_FALSE(holds(fa));
    EXPECT_EQ(fa.flg, 0);
    EXPECT_EQ(a, 31);
    EXPECT_EQ(text(fa), "31");
    // a click in a field that holds the input marks it modified
    click_col(fa, 0);
    a = 50;
    key(XK_Return);
    EXPECT_EQ(a, 50) << "not modified: not converted";
    click_col(fa, 0);
    a = 60;
    click_col(fa, 1);
    key(XK_Return);
    EXPECT_EQ(a, 50) << "the second click marked the text modified";
    TKdelete(core, 0, &fa);
    TKdelete(core, 0, &fb);
}

// Tab and Return move round a ring of three fields, Shift-Tab back.
TEST_F(IdataTest, TabMovesRoundARing)
{
    int v[3] = {1, 2, 3};
    const char *names[3] = {"r0", "r1", "r2"};
    for (int i = 0; i < 3; i++) {
        Ktidata &f = keep(field(0, &v[i], 20, 20 + 40 * i), names[i]);
        f.sube = ring_end;
        TKentry(core, 0, &f);
        ring.push_back(&f);
    }
    click_col(*ring[0], 1);
    ASSERT_TRUE(holds(*ring[0]));
    type("4");
    key(XK_Tab);
    EXPECT_TRUE(holds(*ring[1]));
    EXPECT_EQ(v[0], 14) << "the caret was at the click";
    key(XK_Return);
    EXPECT_TRUE(holds(*ring[2]));
    key(XK_Tab);
    EXPECT_TRUE(holds(*ring[0])) << "round the ring";
    key(XK_Tab, true);
    EXPECT_TRUE(holds(*ring[2])) << "Shift-Tab goes back";
    int cp = -2;
    EXPECT_EQ(TKkeyposi(core, (Ktobj *)ring[2], &cp, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(cp, 1) << "the caret at the end of the text";
    Ktobj *obj = nullptr;
    Ktcore *panel = nullptr;
    EXPECT_EQ(TKkeyobj(core, &obj, &panel), KOIDATA);
    EXPECT_EQ(obj, (Ktobj *)ring[2]);
    EXPECT_EQ(panel, core);
    EXPECT_EQ(TKkeyoff(core), 0);
    EXPECT_EQ(scr->root->input, nullptr);
    for (Ktidata *f : ring)
        TKdelete(core, 0, f);
}

// Editing keys: caret movement, deletion, insert and replace, a full
// field keeping its text.
TEST_F(IdataTest, EditingKeys)
{
    char s[32] = "abcd";
    Ktidata &f = keep(field(7, s, 20, 20, 120, 5), "f");
    TKentry(core, 0, &f);
    click_col(f, 2);
    ASSERT_TRUE(holds(f));
    EXPECT_EQ(f.inf->cp, 2);
    type("X");
    EXPECT_EQ(text(f), "abXcd");
    int before = bells->count();
    type("Y");
    EXPECT_EQ(text(f), "abXcd") << "a full field keeps its text";
    EXPECT_EQ(bells->count(), before + 1);
    key(XK_BackSpace);
    EXPECT_EQ(text(f), "abcd");
    key(XK_Delete);
    EXPECT_EQ(text(f), "abd");
    key(XK_Left);
    key(XK_Left);
    EXPECT_EQ(f.inf->cp, 0);
    before = bells->count();
    key(XK_Left);
    EXPECT_EQ(bells->count(), before + 1);
    key(XK_Insert);
    EXPECT_EQ(scr->root->im, 1);
    type("Z");
    EXPECT_EQ(text(f), "Zbd");
    key(XK_Right);
    key(XK_Right);
    type("QR");
    EXPECT_EQ(text(f), "ZbdQR");
    EXPECT_EQ(f.inf->cp, 4) << "the caret stays on the last column";
    type("S");
    EXPECT_EQ(text(f), "ZbdQS") << "typing at the last column replaces the last character";
    key(XK_Return);
    EXPECT_STREQ(s, "ZbdQS");
    key(XK_Insert);     // no field holds the input: nothing
    TKimode(0);
    TKdelete(core, 0, &f);
}

// Drag-select in one field puts the text in cut buffer 0; button 2 in a
// field that holds the input pastes it; paste locks refuse.
TEST_F(IdataTest, SelectionCutBufferAndPaste)
{
    char a[32] = "hello world", b[32] = "ab";
    Ktidata &fa = keep(field(7, a, 20, 20, 200, 20), "a");
    Ktidata &fb = keep(field(7, b, 20, 60, 200, 20), "b");
    TKentry(core, 0, &fa);
    TKentry(core, 0, &fb);
    XStoreBytes(dis(), "none", 4);
    int y = fa.y + fa.h / 2;
    int x0 = fa.inf->x + 6 * fw + 1;
    scr->press(core, x0, y);
    scr->move(core, x0 + 2 * fw, y);
    scr->move(core, x0 + 4 * fw, y);
    EXPECT_EQ(fa.inf->scp, 6);
    EXPECT_EQ(fa.inf->ecp, 10);
    scr->release(core, x0 + 4 * fw, y);
    int n = 0;
    char *cut = XFetchBytes(dis(), &n);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut, (size_t)n), "world");
    XFree(cut);
    EXPECT_EQ(scr->root->aobj, (Ktobj *)&fa);
    EXPECT_FALSE(holds(fa)) << "a drag does not take the input";
    // the selection shows in reverse
    EXPECT_EQ(scr->pixel(core, fa.inf->x + 6 * fw, fa.inf->y), scr->colour(core, kInk));
    EXPECT_EQ(scr->pixel(core, fa.inf->x, fa.inf->y), scr->colour(core, kFace));

    click_col(fb, 2);
    ASSERT_TRUE(holds(fb));
    calls.clear();
    click_col(fb, 1, 2);
    EXPECT_EQ(text(fb), "aworldb");
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"b", 0, 512}}));
    // another field's selection is cleared when this one selects
    int xb = fb.inf->x + 1;
    scr->press(core, xb, fb.y + 5);
    scr->move(core, xb + 3 * fw, fb.y + 5);
    EXPECT_EQ(fa.inf->scp, -1);
    scr->release(core, xb + 3 * fw, fb.y + 5);

    // pm 2: no pasting, the switch is still called with mask 512
    TKpastlock(2);
    XStoreBytes(dis(), "ZZ", 2);
    std::string before = text(fb);
    calls.clear();
    click_col(fb, 0, 2);
    EXPECT_EQ(text(fb), before);
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"b", 0, 512}}));
    // pm 3: no copying
    TKpastlock(3);
    XStoreBytes(dis(), "keep", 4);
    scr->press(core, x0, y);
    scr->move(core, x0 + 4 * fw, y);
    scr->release(core, x0 + 4 * fw, y);
    cut = XFetchBytes(dis(), &n);
    EXPECT_EQ(std::string(cut, (size_t)n), "keep");
    XFree(cut);
    TKpastlock(0);
    // pasting more than fits keeps the text and cuts the paste
    click_col(fb, 0);
    XStoreBytes(dis(), "0123456789ABCDEFGHIJ", 20);
    int bell0 = bells->count();
    click_col(fb, 0, 2);
    EXPECT_EQ((int)text(fb).size(), 20);
    EXPECT_EQ(text(fb).substr(text(fb).size() - before.size()), before);
    EXPECT_EQ(bells->count(), bell0 + 1);
    TKdelete(core, 0, &fa);
    TKdelete(core, 0, &fb);
}

// A password field shows its mask, never copies, and the wheel does
// nothing without KTWHEEL.
TEST_F(IdataTest, PasswordFieldsAndTheWheel)
{
    ASSERT_EQ(getenv("KTWHEEL"), nullptr);
    char p1[16] = "secret", p2[16] = "abc";
    Ktidata &f1 = keep(field(50, p1, 20, 20), "p1");
    f1.prec = 0;
    Ktidata &f2 = keep(field(50, p2, 20, 60), "p2");
    f2.prec = 35;
    TKentry(core, 0, &f1);
    TKentry(core, 0, &f2);
    EXPECT_TRUE(pixels(core, f1.inf->x, f1.inf->y, 6 * fw, fh) == drawn("******", 6 * fw, fh));
    EXPECT_TRUE(pixels(core, f2.inf->x, f2.inf->y, 3 * fw, fh) == drawn("###", 3 * fw, fh));
    XStoreBytes(dis(), "keep", 4);
    int y = f1.y + f1.h / 2;
    scr->press(core, f1.inf->x + 1, y);
    scr->move(core, f1.inf->x + 5 * fw, y);
    scr->release(core, f1.inf->x + 5 * fw, y);
    int n = 0;
    char *cut = XFetchBytes(dis(), &n);
    EXPECT_EQ(std::string(cut, (size_t)n), "keep");
    XFree(cut);
    EXPECT_EQ(f1.inf->scp, -1);
    EXPECT_NE(scr->root->aobj, (Ktobj *)&f1);
    // typing into it shows one mask character more
    click_col(f2, 3);
    type("d");
    EXPECT_TRUE(pixels(core, f2.inf->x, f2.inf->y, 4 * fw, fh) == drawn("####", 4 * fw, fh));
    key(XK_Return);
    EXPECT_STREQ(p2, "abcd");
    // the wheel neither activates nor calls the begin callback
    calls.clear();
    scr->click(core, f1.inf->x + 2, y, 4);
    scr->click(core, f1.inf->x + 2, y, 5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scr->root->input, nullptr);
    TKdelete(core, 0, &f1);
    TKdelete(core, 0, &f2);
}

// A text wider than the field scrolls: a right arrow only; after one
// scroll to the right the left arrow too and the text starts at x + 15.
TEST_F(IdataTest, ScrollArrows)
{
    char s[64] = "0123456789abcdefghijklmnopqrstuv";
    Ktidata &f = keep(field(7, s, 20, 20, 12 * 7 + 2, 40), "f");
    f.w = 10 * fw + 2;
    TKentry(core, 0, &f);
    ASSERT_NE(f.inf, nullptr);
    EXPECT_EQ(f.inf->lbutn, nullptr);
    ASSERT_NE(f.inf->rbutn, nullptr);
    EXPECT_EQ(f.inf->x, f.x + 1);
    Ktbutn *r = f.inf->rbutn;
    EXPECT_EQ(r->x, f.x + f.w - 15);
    EXPECT_EQ(r->y, f.y + (f.h - 14) / 2);
    // the arrow's area stands right before the field's
    EXPECT_EQ(((QID)r->event)->fore, (QID)f.event);
    scr->click(core, r->x + 7, r->y + 7);
    EXPECT_EQ(f.inf->dp, 1);
    ASSERT_NE(f.inf->lbutn, nullptr);
    EXPECT_EQ(f.inf->lbutn->x, f.x + 1);
    EXPECT_EQ(f.inf->x, f.x + 15);
    EXPECT_FALSE(holds(f)) << "the arrow took the press";
    EXPECT_TRUE(pixels(core, f.inf->x, f.inf->y, fw, fh) == drawn("1", fw, fh));
    // back to the start: the left arrow goes
    scr->click(core, f.inf->lbutn->x + 7, f.inf->lbutn->y + 7);
    EXPECT_EQ(f.inf->dp, 0);
    EXPECT_EQ(f.inf->lbutn, nullptr);
    EXPECT_EQ(f.inf->x, f.x + 1);
    // typing at the end keeps the caret visible
    click_col(f, 2);
    for (int i = 0; i < 40; i++)
        key(XK_Right);
    EXPECT_GT(f.inf->dp, 0);
    EXPECT_LT(f.inf->cp, f.inf->dp + f.inf->cl);
    EXPECT_GE(f.inf->cp, f.inf->dp);
    key(XK_Return);
    TKdelete(core, 0, &f);
    EXPECT_EQ(core->evpt.count, 0) << "arrows and field areas are gone";
    EXPECT_EQ(core->data.count, 0);
}

// Two thousand keys sent at once, so that most arrive while others are
// still queued, leave a field exactly as the same keys typed one at a
// time leave another: its text, caret, scrolled view and pixels while it
// holds the input (letters, deletions and caret moves inside the text
// included), and the end callback and variable after Return.
TEST_F(IdataTest, QueuedKeysLeaveWhatKeysOneByOneLeave)
{
    static char va[2100], vb[2100];
    va[0] = vb[0] = '\0';
    Ktidata &a = keep(field(8, va, 10, 20, 300, 2050), "A");
    Ktidata &b = keep(field(7, vb, 10, 80, 300, 2050), "B");
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    std::vector<KeySym> keys;
    std::string want;
    size_t caret = 0;
    for (int i = 0; i < 1990; i++) {
        if (i == 1000) {
            for (int k = 0; k < 3; k++)
                keys.push_back(XK_BackSpace);
            want.erase(caret - 3, 3);
            caret -= 3;
        }
        if (i == 1500) {
            keys.push_back(XK_Left);
            keys.push_back(XK_Left);
            caret -= 2;
        }
        char ch = (char)('a' + i % 26);
        keys.push_back((KeySym)(unsigned char)ch);
        want.insert(caret++, 1, ch);
    }
    struct Shown {
        std::vector<unsigned long> px;
        int cp, dp;
    };
    auto shown = [&](Ktidata &f) {
        Shown r;
        r.px = pixels(core, f.x, f.y, f.w, f.h);
        r.cp = f.inf->cp;
        r.dp = f.inf->dp;
        return r;
    };

    click_col(a, 0);
    ASSERT_TRUE(holds(a));
    for (KeySym k : keys) {
        KeyCode kc = XKeysymToKeycode(dis(), k);
        XTestFakeKeyEvent(dis(), kc, True, CurrentTime);
        XTestFakeKeyEvent(dis(), kc, False, CurrentTime);
    }
    // every key event sent before the first is read
    XSync(dis(), False);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return text(a).size() == want.size() && a.inf->cp == (int)caret;
    }, 20000)) << text(a).size() << " of " << want.size();
    XSync(dis(), False);
    ctl::pump(scr->root);
    EXPECT_EQ(text(a), want);
    Shown sa = shown(a);

    // each press and release handled before the next is sent, so that
    // no key waits in the queue and the field is drawn after every key
    click_col(b, 0);
    ASSERT_TRUE(holds(b));
    for (KeySym k : keys) {
        kt::key(dis(), k, true);
        ctl::pump(scr->root);
        kt::key(dis(), k, false);
        ctl::pump(scr->root);
    }
    EXPECT_EQ(text(b), want);
    Shown sb = shown(b);
    EXPECT_EQ(sa.cp, (int)caret);
    EXPECT_EQ(sa.cp, sb.cp);
    EXPECT_EQ(sa.dp, sb.dp);
    EXPECT_GT(sa.dp, 0) << "the text scrolled";
    EXPECT_TRUE(sa.px == sb.px) << "pixels of the field holding the input";
    // and what a full redraw of the field draws

    // Return in each: the same callbacks, variables and pixels
    calls.clear();
    key(XK_Return);
    click_col(a, 0);
    ASSERT_TRUE(holds(a));
    key(XK_Return);
    EXPECT_EQ(calls, (std::vector<ctl::Call>{{"B", 13, 0}, {"A", 0, 1 << 8}, {"A", 13, 0}}));
    EXPECT_EQ(std::string(va), want);
    EXPECT_EQ(std::string(vb), want);
    EXPECT_TRUE(pixels(core, a.x, a.y, a.w, a.h) == pixels(core, b.x, b.y, b.w, b.h));
}

}  // namespace

namespace {

// A field's state after a step: its text, caret, scrolled view and pixels.
struct FieldState {
    std::string text;
    int cp, dp;
    std::vector<unsigned long> px;
    bool operator==(const FieldState &o) const
    {
        return text == o.text && cp == o.cp && dp == o.dp && px == o.px;
    }
};

}  // namespace

// Edits over text of one- and two-column characters of one and two bytes
// (EUC-JP and Shift-JIS), in a field narrow enough to scroll: deletions
// over multi-byte characters, insertions between them, a paste of
// Japanese text in the middle, the application changing the variable to
// a text of the same length while the field holds the input, caret moves
// that scroll back and forth, overwriting in replace mode.  The field that keeps what it knows of its
// text from key to key must end every step as one whose knowledge is
// thrown away before every step (another field changed in between) does.
TEST_F(IdataTest, EditsOverJapaneseTextMatchAFieldMeasuredAfresh)
{
    struct Encoding {
        int wchar;
        const char *k1, *k2, *kana;
    };
    const Encoding encodings[] = {
        {1, "\xb4\xc1", "\xbb\xfa", "\x8e\xb1"},  // EUC-JP
        {2, "\x8a\xbf", "\x8e\x9a", "\xb1"},      // Shift-JIS
    };
    int saved = KTwchar;
    for (const Encoding &e : encodings) {
        SCOPED_TRACE("encoding " + std::to_string(e.wchar));
        KTwchar = e.wchar;
        std::string unit = std::string("a") + e.k1 + "b" + e.k2 + e.kana + "c", start;
        for (int i = 0; i < 5; i++)
            start += unit;
        static char va[200], vc[200], vh[200];
        Ktidata &c = keep(field(8, vc, 10, 20, 130, 80), "C");
        Ktidata &a = keep(field(8, va, 10, 60, 130, 80), "A");
        Ktidata &h = keep(field(8, vh, 10, 100, 130, 80), "H");
        for (Ktidata *f : {&c, &a, &h}) {
            strcpy((char *)f->data, start.c_str());
            TKentry(core, 0, f);
        }
        // the steps, each applied the same way to a field
        using Step = std::function<void(Ktidata &)>;
        auto keys = [&](KeySym k, int n) {
            return Step([this, k, n](Ktidata &) {
                for (int i = 0; i < n; i++)
                    key(k);
            });
        };
        auto letters = [&](const char *s) { return Step([this, s](Ktidata &) { type(s); }); };
        std::vector<Step> steps = {
            letters("x"),
            keys(XK_BackSpace, 3),
            keys(XK_Left, 3),
            keys(XK_BackSpace, 1),
            keys(XK_Delete, 2),
            letters("yz"),
            keys(XK_Left, 10),
            // a paste of Japanese text at the third shown column
            Step([&](Ktidata &f) {
                std::string p = std::string(e.k1) + e.kana + e.k2;
                XStoreBytes(dis(), p.data(), (int)p.size());
                click_col(f, 3, 2);
            }),
            keys(XK_Right, 2),
            // the application sets a text of the same length laid out
            // otherwise while the field holds the input
            Step([&](Ktidata &f) {
                size_t n = strlen(f.inf->text);
                std::string t = "q";
                while (t.size() + strlen(e.k2) <= n)
                    t += e.k2;
                t.resize(n, 'q');
                strcpy((char *)f.data, t.c_str());
                TKchidata(core, &f);
            }),
            keys(XK_Left, 1),
            keys(XK_BackSpace, 2),
            letters("mn"),
            keys(XK_Left, 25),
            keys(XK_Delete, 3),
            letters("abcdefghijklmnop"),
            keys(XK_Right, 40),
            keys(XK_BackSpace, 4),
            // replace mode: a half-width kana pasted over a kanji, a
            // letter typed over the next
            keys(XK_Insert, 1),
            keys(XK_Left, 6),
            Step([&](Ktidata &f) {
                XStoreBytes(dis(), e.kana, (int)strlen(e.kana));
                click_col(f, 2, 2);
            }),
            letters("t"),
            // back to insert mode, typing at the end up to the capacity
            keys(XK_Insert, 1),
            keys(XK_Right, 40),
            letters("uvwxyzuvwxyzuvwxyzuvwxyzuvwxyzuvwxyzuvwx"),
        };
        auto state = [&](Ktidata &f) {
            return FieldState{text(f), f.inf->cp, f.inf->dp, pixels(core, f.x, f.y, f.w, f.h)};
        };

        std::vector<FieldState> want;
        ASSERT_EQ(TKswid(core, 1, &c, -1, 0, 225), 0);
        ASSERT_TRUE(holds(c));
        for (Step &s : steps) {
            s(c);
            want.push_back(state(c));
        }
        key(XK_Return);
        ASSERT_EQ(TKswid(core, 1, &a, -1, 0, 225), 0);
        ASSERT_TRUE(holds(a));
        for (size_t i = 0; i < steps.size(); i++) {
            strcpy(vh, start.c_str());
            TKchidata(core, &h);
            steps[i](a);
            EXPECT_TRUE(state(a) == want[i])
                << "step " << i << ": text \"" << text(a) << "\" against \"" << want[i].text
                << "\", caret " << a.inf->cp << " against " << want[i].cp << ", view "
                << a.inf->dp << " against " << want[i].dp;
        }
        EXPECT_GT(want[5].dp, 0) << "the text scrolled";
        EXPECT_LT(want[6].dp, want[5].dp) << "the caret moved the view back";
        EXPECT_GT(want[16].dp, want[15].dp) << "and forward";
        key(XK_Return);
        for (Ktidata *f : {&c, &a, &h})
            TKdelete(core, 0, f);
    }
    KTwchar = saved;
}
