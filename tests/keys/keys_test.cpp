// Key translation: real key presses (XTest, with KeySyms bound to key codes
// by XChangeKeyboardMapping) become toolkit key codes by the rules of the
// server vendor chosen with KTVENDOR, the key map and the key callback
// come first, an input method hands committed text on as code 4; the
// codes reach the object that holds keyboard input.  Also the injection
// of codes and the holder and mode queries of the focus service.
#include <gtest/gtest.h>

#include "harness.h"
#include "TK.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// ------------------------------------------------------------ consumers

// The key handlers of the text-entry objects, recorded here: which one
// was called, on which panel, with which code, area and state.
namespace {
struct Delivered {
    const char *who;
    Ktcore *core;
    int code;
    void *area;
    unsigned state;
};
std::vector<Delivered> g_keys;
int g_result = 0;
std::string g_committed;    // the input-method buffer when code 4 came
}  // namespace

extern "C" int TKevidata(Ktcore *core, int code, Ktevid *evid, unsigned int state)
{
    g_keys.push_back({"idata", core, code, evid, state});
    Ktxim *x = core && core->root ? core->root->xim : nullptr;
    if (code == 4 && x && x->buff && x->len >= 0 && x->len <= x->size)
        g_committed.assign(x->buff, (size_t)x->len);
    return g_result;
}

extern "C" int TKevdata3(Ktcore *core, int code, Ktevd3 *evid, unsigned int state)
{
    g_keys.push_back({"data3", core, code, evid, state});
    return g_result;
}

extern "C" int TKkeyvtext(Ktcore *core, int code, Ktevvt *evvt, unsigned int state)
{
    g_keys.push_back({"vtext", core, code, evvt, state});
    return g_result;
}

namespace {

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";

// Vendor KeySyms the translators know by value only.
const KeySym kVendor[] = {0xFF75, 0xFF7C, 0xFFFA, 0xFFFB, 0x1000FF10, 0x1000FF11, 0x1005FF10,
                          0x1005FF11, 0x1000FF72, 0x1000FF73, 0x1000FF74, 0x1000FF76,
                          0x1000FF77, 0x1800FF04};

// Every KeySym the tests press gets a key code of its own with only that
// KeySym, so that modifiers change the state and nothing else.
const KeySym kBound[] = {
    XK_eacute, 0x4b1 /* kana_A */, XK_KP_Enter, XK_KP_5, XK_KP_F1, XK_KP_Space, XK_F1, XK_F2,
    XK_F3, XK_F4, XK_F5, XK_F6, XK_F10, XK_F11, XK_F12, XK_F13, XK_F19, XK_F20, XK_BackSpace,
    XK_Tab, XK_ISO_Left_Tab, XK_Return, XK_Escape, XK_Delete, XK_Insert, XK_Left, XK_Up,
    XK_Right, XK_Down, XK_Mode_switch, XK_Cancel, XK_Muhenkan, XK_Henkan_Mode, XK_Kanji,
    XK_Zenkaku_Hankaku, XK_Hiragana, XK_Katakana, XK_Select, XK_Execute, XK_Help, XK_Meta_L,
    XK_Alt_L, XK_space, XK_x, 0x1 /* an odd KeySym */, XK_Kana_Lock, XK_Meta_R, XK_Multi_key,
    XK_a, XK_b, XK_c,
};

// Key codes of the test keyboard.
struct Keyboard {
    std::map<KeySym, KeyCode> code;
    KeyCode nosym = 0;          // a key without KeySym
    KeyCode kana = 0;           // x X kana_A kana_SA
    KeyCode kana3 = 0;          // y Y kana_N (no fourth)
    KeyCode shift = 0, control = 0, alt = 0;
};

Keyboard &keyboard()
{
    static Keyboard kb;
    return kb;
}

// Bind the test keys on the process's server (once).
void bind_keys(Display *d)
{
    Keyboard &kb = keyboard();
    if (!kb.code.empty())
        return;
    kb.shift = XKeysymToKeycode(d, XK_Shift_L);
    kb.control = XKeysymToKeycode(d, XK_Control_L);
    kb.alt = XKeysymToKeycode(d, XK_Alt_L);
    std::set<int> busy = {kb.shift, kb.control, kb.alt};
    XModifierKeymap *mm = XGetModifierMapping(d);
    for (int i = 0; i < 8 * mm->max_keypermod; i++)
        busy.insert(mm->modifiermap[i]);
    XFreeModifiermap(mm);
    int min, max;
    XDisplayKeycodes(d, &min, &max);
    std::vector<int> pool;
    for (int k = min + 1; k <= max; k++)
        if (!busy.count(k))
            pool.push_back(k);
    std::vector<KeySym> all(std::begin(kBound), std::end(kBound));
    all.insert(all.end(), std::begin(kVendor), std::end(kVendor));
    ASSERT_GE(pool.size(), all.size() + 3);
    const int per = 4;
    size_t next = 0;
    auto bind = [&](std::vector<KeySym> syms) {
        int k = pool[next++];
        syms.resize(per, NoSymbol);
        XChangeKeyboardMapping(d, k, per, syms.data(), 1);
        return (KeyCode)k;
    };
    for (KeySym s : all)
        kb.code[s] = bind({s, s});  // the same KeySym with and without Shift
    // the marker key is F1 also in the kana column of the HP kana lock
    // (a second group that differs from the first, or the server drops it)
    kb.code[XK_F1] = bind({XK_F1, XK_F1, XK_F1, XK_F2});
    kb.nosym = bind({});
    kb.kana = bind({XK_x, XK_X, 0x4b1, 0x4bb});
    kb.kana3 = bind({XK_y, XK_Y, 0x4dd});
    XSync(d, False);
}

void pump(Ktroot *root)
{
    while (XPending(root->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(root->dis, e);
        TKevdispatch(root, e);
    }
}

int pump_result(Ktroot *root)
{
    int r = 0;
    while (XPending(root->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(root->dis, e);
        int x = TKevdispatch(root, e);
        if (x)
            r = x;
    }
    return r;
}

enum Mods { NONE = 0, SHIFT = 1, CONTROL = 4, ALT = 8 };

// A display opened with a vendor id, a panel with the keyboard focus and a
// data field (its hit area) holding keyboard input.
class Keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        name_ = kt::display24();
        watch = XOpenDisplay(name_);
        ASSERT_NE(watch, nullptr);
        bind_keys(watch);
        g_keys.clear();
        g_result = 0;
        jiskbd_ = KTjiskbd;
    }
    void TearDown() override
    {
        close_display();
        if (watch)
            XCloseDisplay(watch);
        // an opening only ever turns the JIS keyboard switch on
        KTjiskbd = jiskbd_;
    }

    void open_display(int vendor)
    {
        close_display();
        std::string v = std::to_string(vendor);
        kt::EnvVar env("KTVENDOR", v.c_str());
        root = TKRinit(const_cast<char *>(name_));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(TKvendor(root), vendor);
        free(root->key);
        root->key = nullptr;
        panel = open_panel(KWORK, 0);
        ASSERT_NE(panel, nullptr);
        memset(&field, 0, sizeof field);
        memset(&area, 0, sizeof area);
        field.hed.type = KOIDATA;
        area.type = KOIDATA;
        area.idata = &field;
        hold(panel, (Ktpevnt *)&area);
    }

    Ktcore *open_panel(int type, Window parent)
    {
        Ktpanel d;
        memset(&d, 0, sizeof d);
        d.type = type;
        d.wx = parent ? 10 : 100;
        d.wy = parent ? 10 : 100;
        d.ww = parent ? 60 : 200;
        d.wh = parent ? 40 : 150;
        d.bg = kWhite;
        d.bd = kBlack;
        Ktcore *c = TKopen(root, parent, &d);
        if (!c || !kt::wait_for([&] {
                pump(root);
                return c->stat == 1;
            }))
            return nullptr;
        XSetInputFocus(root->dis, c->kit, RevertToParent, CurrentTime);
        XSync(root->dis, False);
        return c;
    }

    void hold(Ktcore *core, Ktpevnt *a)
    {
        root->input = (QID)a;
        root->incore = core;
    }

    void close_display()
    {
        if (!root)
            return;
        root->input = NULL;
        root->incore = NULL;
        TKexit(root);
        root = nullptr;
    }

    // Give the display an input method (the toggle key then means the
    // method's switch), or take it away.
    void input_method(bool on)
    {
        if (on && !root->xim)
            root->xim = (Ktxim *)calloc(1, sizeof(Ktxim));
        if (!on && root->xim) {
            free(root->xim);
            root->xim = NULL;
        }
    }

    void press(KeyCode k, int mods)
    {
        Keyboard &kb = keyboard();
        if (mods & SHIFT)
            XTestFakeKeyEvent(watch, kb.shift, True, 0);
        if (mods & CONTROL)
            XTestFakeKeyEvent(watch, kb.control, True, 0);
        if (mods & ALT)
            XTestFakeKeyEvent(watch, kb.alt, True, 0);
        XTestFakeKeyEvent(watch, k, True, 0);
        XTestFakeKeyEvent(watch, k, False, 0);
        if (mods & ALT)
            XTestFakeKeyEvent(watch, kb.alt, False, 0);
        if (mods & CONTROL)
            XTestFakeKeyEvent(watch, kb.control, False, 0);
        if (mods & SHIFT)
            XTestFakeKeyEvent(watch, kb.shift, False, 0);
        XSync(watch, False);
    }

    KeyCode key(KeySym s)
    {
        auto it = keyboard().code.find(s);
        EXPECT_NE(it, keyboard().code.end()) << "KeySym " << std::hex << s << " not bound";
        return it == keyboard().code.end() ? 0 : it->second;
    }

    // The codes that one key press delivered: the key is followed by F1
    // (240 for every vendor), and everything before that marker counts.
    std::vector<int> codes_of(KeyCode k, int mods)
    {
        g_keys.clear();
        press(k, mods);
        press(key(XK_F1), NONE);
        bool done = kt::wait_for([&] {
            pump(root);
            return !g_keys.empty() && g_keys.back().code == 240;
        });
        EXPECT_TRUE(done) << "the marker key did not arrive";
        std::vector<int> out;
        for (size_t i = 0; i + 1 < g_keys.size(); i++)
            out.push_back(g_keys[i].code);
        return out;
    }

    std::vector<int> codes(KeySym s, int mods = NONE)
    {
        return codes_of(key(s), mods);
    }

    const char *name_ = nullptr;
    Display *watch = nullptr;
    Ktroot *root = nullptr;
    Ktcore *panel = nullptr;
    Ktidata field;
    Ktevid area;
    int jiskbd_ = 0;
};

std::vector<int> one(int code)
{
    return code ? std::vector<int>{code} : std::vector<int>{};
}

// ------------------------------------------------------------ translators

struct Row {
    int vendor;
    KeySym sym;
    int mods;
    bool im;
    int code;   // 0: nothing delivered
};

const Row kTable[] = {
    // the default rules (MIT, SCO, unknown vendors)
    {0, XK_eacute, NONE, false, 0xE9},
    {0, 0x4b1, NONE, false, 0xB1},
    {0, XK_x, ALT, false, 'x'},
    {0, XK_KP_Enter, NONE, false, 13},
    {0, XK_KP_5, NONE, false, '5'},
    {0, XK_KP_F1, NONE, false, 17},
    {0, XK_KP_Space, NONE, false, 0},
    {0, XK_F10, NONE, false, 249},
    {0, XK_F11, NONE, false, 240},
    {0, XK_F12, NONE, false, 2},
    {0, XK_F12, NONE, true, 251},
    {0, XK_BackSpace, NONE, false, 8},
    {0, XK_Tab, NONE, false, 9},
    {0, XK_Tab, SHIFT, false, 11},
    {0, XK_ISO_Left_Tab, NONE, false, 11},
    {0, XK_Return, CONTROL, false, 13},
    {0, XK_Escape, NONE, false, 27},
    {0, XK_Delete, NONE, false, 127},
    {0, XK_Insert, NONE, false, 1},
    {0, XK_Left, NONE, false, 252},
    {0, XK_Up, NONE, false, 253},
    {0, XK_Right, NONE, false, 254},
    {0, XK_Down, NONE, false, 255},
    {0, XK_Mode_switch, NONE, false, 2},
    {0, XK_Cancel, NONE, false, 251},
    {0, XK_Muhenkan, NONE, false, 251},
    {0, XK_Henkan_Mode, NONE, false, 250},
    {0, XK_Kanji, NONE, false, 250},
    {0, XK_Kanji, SHIFT, false, 2},
    {0, XK_Kanji, SHIFT, true, 251},
    {0, XK_Zenkaku_Hankaku, NONE, false, 2},
    {0, XK_Zenkaku_Hankaku, NONE, true, 251},
    {0, XK_Help, NONE, false, 0},
    {24, XK_Mode_switch, NONE, false, 2},
    {77, XK_Mode_switch, NONE, false, 2},   // refused id: the default rules
    // XFree86 and X.Org
    {25, XK_space, NONE, false, ' '},
    {25, XK_space, SHIFT, false, 2},
    {25, XK_space, SHIFT, true, ' '},
    {25, XK_space, CONTROL, false, ' '},
    {25, XK_ISO_Left_Tab, NONE, false, 11},
    {25, XK_Kanji, SHIFT, true, 251},
    // the common ground (no ISO_Left_Tab, Zenkaku_Hankaku, Muhenkan,
    // Henkan_Mode, Mode_switch)
    {14, XK_ISO_Left_Tab, NONE, false, 0},
    {14, XK_Zenkaku_Hankaku, NONE, false, 0},
    {14, XK_Muhenkan, NONE, false, 0},
    {14, XK_Henkan_Mode, NONE, false, 0},
    {14, XK_Mode_switch, NONE, false, 0},
    {14, XK_Kanji, NONE, false, 250},
    {15, XK_Cancel, NONE, false, 251},
    {16, XK_Henkan_Mode, NONE, false, 0},
    {17, XK_Tab, SHIFT, false, 11},
    {18, XK_Muhenkan, NONE, false, 0},
    {19, XK_F12, NONE, true, 251},
    {21, XK_ISO_Left_Tab, NONE, false, 0},
    // Sony
    {1, XK_Kanji, NONE, false, 2},
    {1, XK_Select, NONE, false, 250},
    {1, XK_Execute, NONE, false, 243},
    {1, XK_F11, NONE, false, 240},
    {1, XK_F12, NONE, false, 241},
    {1, XK_F20, NONE, false, 249},
    // Sun and Solbourne
    {2, 0xFFFB, NONE, false, 8},
    {2, XK_Henkan_Mode, NONE, false, 2},
    {2, 0x1005FF11, NONE, true, 251},
    {2, XK_Execute, NONE, false, 243},
    {2, XK_Help, NONE, false, 240},
    {4, 0x1000FF10, NONE, false, 240},
    {4, 0x1000FF11, NONE, false, 2},
    // Hewlett-Packard (JIS keyboard switch off)
    {3, 0x1000FF74, NONE, false, 11},
    {3, XK_Kanji, NONE, false, 250},
    {3, XK_Kanji, SHIFT, false, 250},
    {3, XK_F11, NONE, false, 250},
    {3, XK_Henkan_Mode, NONE, true, 251},
    {3, XK_Muhenkan, NONE, false, 251},
    {3, 0x1000FF76, NONE, false, 251},
    {3, XK_Meta_L, NONE, false, 2},
    {3, 0x1000FF77, NONE, false, 250},
    {3, 0x1000FF72, NONE, false, 1},
    {3, 0x1000FF73, NONE, false, 127},
    {3, XK_Kana_Lock, NONE, false, 0},
    // Japan Computer Corp., C. Itoh, NCD, Mitsubishi
    {5, XK_Henkan_Mode, NONE, false, 2},
    {5, XK_Execute, NONE, false, 243},
    {5, XK_Help, NONE, false, 240},
    {6, 0xFFFB, NONE, false, 2},
    {6, XK_Select, NONE, false, 240},
    {6, XK_F13, NONE, false, 1},
    {6, XK_Execute, NONE, false, 243},
    {7, XK_F20, NONE, false, 2},
    {7, XK_Meta_L, NONE, true, 251},
    {7, XK_F19, NONE, false, 240},
    {7, XK_Alt_L, NONE, false, 240},
    {8, 0xFFFB, NONE, false, 2},
    {8, 0x1000FF10, NONE, false, 240},
    {8, XK_Execute, NONE, false, 0},
    // Hitachi
    {10, XK_Tab, SHIFT, false, 9},
    {10, 0xFF7C, NONE, false, 11},
    {10, XK_Kanji, NONE, false, 0},
    {10, XK_Henkan_Mode, NONE, false, 250},
    {10, XK_Henkan_Mode, SHIFT, false, 2},
    {10, 0xFF75, NONE, false, 2},
    {10, XK_Cancel, NONE, false, 0},
    {10, XK_Hiragana, NONE, false, 249},
    {10, XK_Katakana, NONE, false, 248},
    {9, 0xFFFA, NONE, false, 240},
    // OMRON, IBM, NCR
    {11, XK_Insert, NONE, false, 0},
    {11, XK_Delete, NONE, false, 127},
    {11, XK_Delete, SHIFT, false, 1},
    {12, XK_Zenkaku_Hankaku, NONE, false, 2},
    {12, 0x1800FF04, NONE, true, 251},
    {12, XK_Hiragana, NONE, false, 249},
    {13, XK_Alt_L, NONE, false, 250},
    {13, XK_Alt_L, SHIFT, false, 2},
    {13, 0x1, NONE, false, 0},
    {13, XK_Kanji, NONE, false, 2},
    {13, XK_Henkan_Mode, NONE, false, 240},
    // Tektronix, Fujitsu, Xi Graphics
    {20, XK_F12, NONE, true, 2},
    {20, XK_Kanji, NONE, false, 2},
    {20, XK_Henkan_Mode, NONE, false, 250},
    {22, XK_Henkan_Mode, NONE, false, 250},
    {22, XK_Henkan_Mode, NONE, true, 251},
    {22, XK_F12, NONE, true, 251},
    {22, XK_Kanji, NONE, true, 251},
    {23, XK_Zenkaku_Hankaku, NONE, false, 2},
    {23, XK_Henkan_Mode, NONE, false, 240},
};

// Each row: a real key press on a display of the row's vendor, with or
// without an input method, gives the row's code to the field that holds
// input, with the event's modifier state.
TEST_F(Keys, VendorTable)
{
    std::map<int, std::vector<const Row *>> by_vendor;
    for (auto &r : kTable)
        by_vendor[r.vendor].push_back(&r);
    for (auto &v : by_vendor) {
        int vendor = v.first == 77 ? 0 : v.first;
        if (v.first == 77) {
            // an id outside 0 to 25 is refused at start-up
            close_display();
            kt::EnvVar env("KTVENDOR", "77");
            root = TKRinit(const_cast<char *>(name_));
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(TKvendor(root), 0);
            TKexit(root);
            root = nullptr;
        }
        open_display(vendor);
        for (const Row *r : v.second) {
            SCOPED_TRACE("vendor " + std::to_string(v.first) + " KeySym 0x" +
                         ([&] { char b[32]; snprintf(b, sizeof b, "%lx", r->sym); return std::string(b); })() +
                         " mods " + std::to_string(r->mods) + (r->im ? " with input method" : ""));
            input_method(r->im);
            EXPECT_EQ(codes(r->sym, r->mods), one(r->code));
            if (r->code && !g_keys.empty()) {
                EXPECT_EQ(g_keys[0].core, panel);
                EXPECT_EQ(g_keys[0].area, (void *)&area);
                EXPECT_EQ(g_keys[0].state & (ShiftMask | ControlMask), (unsigned)r->mods & 5);
            }
        }
        input_method(false);
    }
}

// The key without KeySym: only the NCR translator gives it a code.
TEST_F(Keys, KeyWithoutSymbol)
{
    open_display(13);
    EXPECT_EQ(codes_of(keyboard().nosym, NONE), one(250));
    EXPECT_EQ(codes_of(keyboard().nosym, SHIFT), one(2));
    open_display(25);
    EXPECT_EQ(codes_of(keyboard().nosym, NONE), one(0));
}

// GB and Big5 text: Control+Space switches Japanese input on X.Org.
TEST_F(Keys, ControlSpaceForChineseText)
{
    open_display(25);
    int saved = KTwchar;
    for (int wchar : {10, 11}) {
        KTwchar = wchar;
        EXPECT_EQ(codes(XK_space, CONTROL), one(2));
        EXPECT_EQ(codes(XK_space, SHIFT), one(' '));
    }
    KTwchar = saved;
}

// HP with the JIS keyboard switch: Kana_Lock (and Meta_R) toggle the kana
// lock, under which keys give the KeySym of their kana columns.
TEST_F(Keys, HpKanaLock)
{
    kt::EnvVar jis("KTJISKBD", "on");
    open_display(3);
    ASSERT_EQ(KTjiskbd, 1);
    Keyboard &kb = keyboard();
    EXPECT_EQ(codes_of(kb.kana, NONE), one('x'));
    EXPECT_EQ(codes(XK_Kana_Lock), one(0));
    EXPECT_EQ(codes_of(kb.kana, NONE), one(0xB1)) << "kana_A";
    EXPECT_EQ(codes_of(kb.kana, SHIFT), one(0xBB)) << "kana_SA";
    EXPECT_EQ(codes_of(kb.kana3, SHIFT), one(0xDD)) << "no fourth KeySym: the third";
    EXPECT_EQ(codes(XK_Meta_L), one(0)) << "Meta_L is nothing on a JIS keyboard";
    EXPECT_EQ(codes(0x1000FF77), one(0));
    EXPECT_EQ(codes(XK_Meta_R), one(0));
    EXPECT_EQ(codes_of(kb.kana, NONE), one('x')) << "Meta_R toggled the lock off";
}

// Without the switch the kana lock keys do nothing at all.  An opening
// without KTJISKBD leaves the switch as it was, so it starts off here.
TEST_F(Keys, HpWithoutJisKeyboard)
{
    kt::EnvVar jis("KTJISKBD", nullptr);
    KTjiskbd = 0;
    open_display(3);
    ASSERT_EQ(KTjiskbd, 0);
    EXPECT_EQ(codes(XK_Kana_Lock), one(0));
    EXPECT_EQ(codes_of(keyboard().kana, NONE), one('x'));
}

// ------------------------------------------------------------ precedence

int g_ksub_result = 0;
std::vector<std::pair<Ktcore *, KeySym>> g_ksub;

// Records every key; its result is g_ksub_result for keys other than the
// marker F1.
int key_callback(Ktcore *core, KeySym sym, unsigned int state)
{
    (void)state;
    g_ksub.push_back({core, sym});
    return sym == XK_F1 ? 0 : g_ksub_result;
}

// The key map comes before the translator: KeySym entries with cntl 0 for
// any modifiers, key-code entries only for exactly their modifiers, the
// last match wins, "Nop" (code 0) silences the key, nothing after the end
// mark counts.
TEST_F(Keys, KeyMapPrecedence)
{
    open_display(25);
    Ktkey *map = (Ktkey *)calloc(128, sizeof(Ktkey));
    Ktkey entries[] = {
        {0, (int)XK_Return, 0, 'R'},
        {1, key(XK_F2), 0, 'k'},
        {1, key(XK_F3), 1, 'S'},
        {0, (int)XK_F4, 4, 'c'},
        {0, (int)XK_F5, 0, '1'},
        {0, (int)XK_F5, 0, '2'},
        {0, (int)XK_Escape, 0, 0},
        {0, (int)XK_Delete, 0, 0x1FF},
        {-1, 0, 0, 0},
        {0, (int)XK_F6, 0, 'z'},
    };
    memcpy(map, entries, sizeof entries);
    root->key = map;

    struct {
        KeySym sym;
        int mods;
        int code;
    } rows[] = {
        {XK_Return, NONE, 'R'},   {XK_Return, SHIFT | CONTROL, 'R'},
        {XK_F2, NONE, 'k'},       {XK_F2, SHIFT, 241},
        {XK_F3, SHIFT, 'S'},      {XK_F3, NONE, 242},
        {XK_F3, SHIFT | CONTROL, 242},
        {XK_F4, CONTROL, 'c'},    {XK_F4, NONE, 243},
        {XK_F4, SHIFT, 243},      {XK_F5, NONE, '2'},
        {XK_Escape, NONE, 0},     {XK_Delete, NONE, 0xFF},
        {XK_F6, NONE, 245},       {XK_Tab, NONE, 9},
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.sym);
        EXPECT_EQ(codes(r.sym, r.mods), one(r.code));
    }

    // the key callback comes first: a non-zero result consumes the key
    TKnotify(panel, KKEY, (KTfunc)key_callback);
    g_ksub.clear();
    g_ksub_result = 1;
    EXPECT_TRUE(codes(XK_Return).empty());
    ASSERT_GE(g_ksub.size(), 1u);
    EXPECT_EQ(g_ksub[0].first, panel);
    EXPECT_EQ(g_ksub[0].second, XK_Return);
    g_ksub_result = 0;
    EXPECT_EQ(codes(XK_Return), one('R'));
}

// A child panel without key callback uses its nearest ancestor's, called
// with the ancestor; the field's result is the dispatch result.
TEST_F(Keys, CallbacksAndResults)
{
    open_display(0);
    TKnotify(panel, KKEY, (KTfunc)key_callback);
    Ktcore *child = open_panel(KSUBP, panel->kit);
    ASSERT_NE(child, nullptr);
    hold(child, (Ktpevnt *)&area);
    g_ksub.clear();
    g_ksub_result = 0;
    EXPECT_EQ(codes(XK_Tab), one(9));
    ASSERT_FALSE(g_ksub.empty());
    EXPECT_EQ(g_ksub[0].first, panel) << "the ancestor is the panel argument";
    EXPECT_EQ(g_keys[0].core, child) << "the code goes to the panel holding input";

    g_ksub_result = 3;
    press(key(XK_Tab), NONE);
    int r = 0;
    kt::wait_for([&] { return (r = pump_result(root)) != 0; });
    EXPECT_EQ(r, 3) << "the callback's result ends the loop";
    g_ksub_result = 0;
    g_result = 6;
    press(key(XK_Tab), NONE);
    r = 0;
    kt::wait_for([&] { return (r = pump_result(root)) != 0; });
    EXPECT_EQ(r, 6) << "the field's result";
    g_result = 0;

    // the consumer follows the type of the holder's hit area
    struct {
        int type;
        const char *who;
    } holders[] = {{-8, "idata"}, {KODATA3, "data3"}, {-9, "data3"}, {-2, "vtext"}, {21, nullptr}};
    for (auto &h : holders) {
        SCOPED_TRACE(h.type);
        Ktevid other;
        memset(&other, 0, sizeof other);
        other.type = h.type;
        hold(panel, (Ktpevnt *)&other);
        g_keys.clear();
        press(key(XK_Tab), NONE);
        press(key(XK_Escape), NONE);
        kt::wait_for([&] {
            pump(root);
            return g_keys.size() >= 2;
        }, h.who ? 5000 : 300);
        if (h.who) {
            ASSERT_EQ(g_keys.size(), 2u);
            EXPECT_STREQ(g_keys[0].who, h.who);
            EXPECT_EQ(g_keys[0].area, (void *)&other);
            EXPECT_EQ(g_keys[1].code, 27);
        } else {
            EXPECT_TRUE(g_keys.empty());
        }
        hold(panel, (Ktpevnt *)&area);
    }

    // no holder: keys go nowhere, injection says so
    hold(nullptr, nullptr);
    root->input = NULL;
    g_keys.clear();
    EXPECT_EQ(TKkeysim(panel, 2), -1);
    EXPECT_TRUE(g_keys.empty());
}

// Keys of a child window of either kind (3, and 6 also with a back buffer)
// reach the key callback of the nearest ancestor that has one, through a
// child window without callback; the callback's non-zero result consumes
// the key.  A panel of another kind does not look at its ancestors.
TEST_F(Keys, ChildWindowKindsUseTheAncestorsCallback)
{
    open_display(0);
    TKnotify(panel, KKEY, (KTfunc)key_callback);
    Ktcore *middle = open_panel(KSUBP, panel->kit);
    ASSERT_NE(middle, nullptr);
    for (int type : {KSUBP, 6, 106}) {
        SCOPED_TRACE("type " + std::to_string(type));
        Ktcore *child = open_panel(type, middle->kit);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(TKksub(child), panel);
        hold(child, (Ktpevnt *)&area);
        g_ksub.clear();
        g_ksub_result = 0;
        EXPECT_EQ(codes(XK_Tab), one(9));
        ASSERT_FALSE(g_ksub.empty()) << "the ancestor's callback saw the key";
        EXPECT_EQ(g_ksub[0].first, panel);
        EXPECT_EQ(g_ksub[0].second, XK_Tab);
        EXPECT_EQ(g_keys[0].core, child);
        g_ksub_result = 1;
        EXPECT_TRUE(codes(XK_Tab).empty()) << "consumed by the ancestor's callback";
        g_ksub_result = 0;
        hold(panel, (Ktpevnt *)&area);
        TKclose(child);
    }
    // a work panel opened inside the panel is not a child window
    Ktcore *work = open_panel(KWORK, panel->kit);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(TKksub(work), nullptr);
}

// ------------------------------------------------------------ injection

TEST_F(Keys, InjectionAndInsertMode)
{
    open_display(25);
    g_result = 4;
    EXPECT_EQ(TKkeysim(panel, 0x102), 4);
    ASSERT_EQ(g_keys.size(), 1u);
    EXPECT_EQ(g_keys[0].code, 2) << "the low byte";
    EXPECT_EQ(g_keys[0].state, 0u);
    EXPECT_EQ(g_keys[0].core, panel);
    g_result = 0;

    // TKimode tells the holder of every display whose mode changes
    Ktroot *first = root;
    Ktcore *first_panel = panel;
    Ktevid first_area = area;
    Ktroot *second = TKRinit(const_cast<char *>(name_));
    ASSERT_NE(second, nullptr);
    g_keys.clear();
    TKimode(1);
    EXPECT_EQ(first->im, 1);
    EXPECT_EQ(second->im, 1);
    ASSERT_EQ(g_keys.size(), 1u) << "only the display with a holder";
    EXPECT_EQ(g_keys[0].code, 1);
    EXPECT_EQ(g_keys[0].core, first_panel);
    g_keys.clear();
    TKimode(1);
    EXPECT_TRUE(g_keys.empty()) << "no change, no code";
    TKimode(5);
    EXPECT_EQ(first->im, 0) << "other values are insert mode";
    EXPECT_EQ(second->im, 0);
    EXPECT_EQ(g_keys.size(), 1u);
    (void)first_area;
    TKexit(second);
}

// ------------------------------------------------------------ holder query

TEST_F(Keys, HolderQuery)
{
    open_display(25);
    Ktobj *obj = nullptr;
    Ktcore *core = nullptr;
    EXPECT_EQ(TKkeyobj(panel, &obj, &core), KOIDATA);
    EXPECT_EQ(obj, &field.hed);
    EXPECT_EQ(core, panel);

    // a cell of a table: the table and the table's panel
    Ktcore elsewhere;
    memset(&elsewhere, 0, sizeof elsewhere);
    Kttable table;
    memset(&table, 0, sizeof table);
    table.hed.type = KOTABLE;
    Kttbinf tinf;
    memset(&tinf, 0, sizeof tinf);
    tinf.bscore = &elsewhere;
    table.inf = (int *)&tinf;
    Ktidata cell;
    memset(&cell, 0, sizeof cell);
    cell.hed.type = -8;
    cell.id = (XID)&table;
    Ktevid cell_area;
    memset(&cell_area, 0, sizeof cell_area);
    cell_area.type = -8;
    cell_area.idata = &cell;
    hold(panel, (Ktpevnt *)&cell_area);
    EXPECT_EQ(TKkeyobj(panel, &obj, &core), KOTABLE);
    EXPECT_EQ(obj, &table.hed);
    EXPECT_EQ(core, &elsewhere);

    // a cell of a second-form table
    Kttable2 table2;
    memset(&table2, 0, sizeof table2);
    table2.hed.type = KOTABLE2;
    Kttb2inf t2inf;
    memset(&t2inf, 0, sizeof t2inf);
    t2inf.bscore = &elsewhere;
    table2.inf = (int *)&t2inf;
    Ktdata3 cell3;
    memset(&cell3, 0, sizeof cell3);
    cell3.hed.type = -9;
    cell3.id = (XID)&table2;
    Ktevd3 cell3_area;
    memset(&cell3_area, 0, sizeof cell3_area);
    cell3_area.type = -9;
    cell3_area.idata = &cell3;
    hold(panel, (Ktpevnt *)&cell3_area);
    EXPECT_EQ(TKkeyobj(panel, &obj, &core), KOTABLE2);
    EXPECT_EQ(obj, &table2.hed);

    // the viewport of a multi-line text: the text, or what wraps it
    Ktntext text;
    memset(&text, 0, sizeof text);
    Ktntinf ninf;
    memset(&ninf, 0, sizeof ninf);
    ninf.core = &elsewhere;
    text.inf = &ninf;
    Ktvtext view;
    memset(&view, 0, sizeof view);
    view.ntext = &text;
    Ktevvt view_area;
    memset(&view_area, 0, sizeof view_area);
    view_area.type = -2;
    view_area.vtext = &view;
    hold(panel, (Ktpevnt *)&view_area);
    Ktinput input;
    memset(&input, 0, sizeof input);
    Ktitext itext;
    memset(&itext, 0, sizeof itext);
    struct {
        int code;
        Ktobj *owner;
        int want;
    } texts[] = {
        {KONTEXT, &text.hed, KONTEXT},
        {-10, (Ktobj *)&input, KOINPUT},
        {-11, (Ktobj *)&itext, KOITEXT},
    };
    for (auto &t : texts) {
        SCOPED_TRACE(t.code);
        text.hed.type = t.code;
        text.id = (XID)t.owner;
        obj = nullptr;
        core = nullptr;
        EXPECT_EQ(TKkeyobj(panel, &obj, &core), t.want);
        EXPECT_EQ(obj, t.owner);
        EXPECT_EQ(core, &elsewhere);
    }
    text.hed.type = KOTEXT;
    obj = nullptr;
    EXPECT_EQ(TKkeyobj(panel, &obj, &core), -1) << "unexpected text code";
    EXPECT_EQ(obj, nullptr) << "nothing stored";

    root->input = NULL;
    EXPECT_EQ(TKkeyobj(panel, &obj, &core), -1);
    root->incore = NULL;
}

// The focus calls on objects that take no input, and with nothing
// holding input.
TEST_F(Keys, FocusCallsWithoutInputObjects)
{
    open_display(25);
    Ktrect rect;
    memset(&rect, 0, sizeof rect);
    rect.hed.type = KORECT;
    rect.hed.flag = 1;
    rect.w = rect.h = 10;
    rect.c1 = rect.c2 = rect.c3 = kBlack;
    int cp = -7;
    EXPECT_EQ(TKkeysw(panel, &rect.hed, 1, 0, 0), 0) << "not entered";
    EXPECT_EQ(TKkeyposi(panel, &rect.hed, &cp, nullptr, nullptr, nullptr), -1);
    TKentry(panel, 0, &rect);
    EXPECT_EQ(TKkeysw(panel, &rect.hed, 1, 0, 0), 0) << "takes no input";
    EXPECT_EQ(TKkeyposi(panel, &rect.hed, &cp, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(cp, -7);

    root->input = NULL;
    KTkeyoff = 0;
    EXPECT_EQ(TKkeyoff(panel), 0);
    EXPECT_EQ(TKotherkeyoff(panel), 0);
    EXPECT_EQ(TKkeydel(panel), 0);
    EXPECT_EQ(KTkeyoff, 0) << "nothing ended";

    // the selection is cleared whatever holds it
    root->aobj = &rect.hed;
    root->acore = panel;
    TKareaoff(root);
    EXPECT_EQ(root->aobj, nullptr);
    EXPECT_EQ(root->acore, nullptr);
    TKdelete(panel, 0, &rect);
    root->aobj = &rect.hed;
    root->acore = panel;
    TKareaoff(root);
    EXPECT_EQ(root->aobj, nullptr);
}

// ------------------------------------------------------------ input method

// With an input method and an input context on the panel, keys go through
// the method: committed text lands in the display's input-method buffer
// (grown to the size the method reports) and reaches the field as code 4;
// a key the method hands back with a KeySym is translated as usual.
TEST_F(Keys, InputMethodCommit)
{
    if (!setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale())
        GTEST_SKIP() << "no UTF-8 locale for Xlib";
    XSetLocaleModifiers("@im=none");
    std::string compose = std::string(KIT_TEST_DATA) + "/Compose";
    kt::EnvVar file("XCOMPOSEFILE", compose.c_str());
    open_display(25);
    XIM im = XOpenIM(root->dis, NULL, NULL, NULL);
    ASSERT_NE(im, nullptr);
    XIC ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                       panel->kit, XNFocusWindow, panel->kit, NULL);
    ASSERT_NE(ic, nullptr);
    input_method(true);
    root->xim->im = im;
    root->xim->buff = (char *)malloc(2);
    root->xim->size = 2;
    panel->inf->ic = ic;

    // Multi_key a b composes 日本 (no KeySym)
    KeyCode a = key(XK_a), b = key(XK_b);
    press(key(XK_Multi_key), NONE);
    press(a, NONE);
    EXPECT_EQ(codes_of(b, NONE), one(4));
    EXPECT_EQ(g_committed, "\xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(root->xim->size, 6) << "the buffer takes the reported size";

    // Multi_key a c composes é with its KeySym: translated (Latin-1)
    press(key(XK_Multi_key), NONE);
    press(a, NONE);
    EXPECT_EQ(codes(XK_c), one(0xE9));
    // a plain key comes back as its KeySym
    EXPECT_EQ(codes(XK_Tab), one(9));
}

}  // namespace
