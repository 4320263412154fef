// Japanese input through an X input method server: kinput2 on the test's
// private X server, converting through the run's Wnn server, reached by
// the toolkit with KTFEP set.  XTest keys go through the toolkit's event
// loop, the input method's filter and the server, and committed text
// comes back into the fields' variables.
#include "../controls/ctl.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kInk[] = "#000000000";
const char kPaper[] = "#255255255";

const std::string kKanji = "\xb4\xc1\xbb\xfa";     // 漢字 in EUC-JP

std::vector<int> end_codes;
int on_end(Ktcore *, Ktidata *, int type, char *)
{
    end_codes.push_back(type);
    return 0;
}

int begin_hooks = 0, end_hooks = 0;
int on_code_begin(Ktcore *)
{
    begin_hooks++;
    return 0;
}
int on_code_end(Ktcore *)
{
    end_hooks++;
    return 0;
}

int panel_keys = 0;
int on_key(Ktcore *, KeySym, unsigned)
{
    panel_keys++;
    return 0;
}

// The environment of a client of the input method server.  The locale's
// character type is put back afterwards: the toolkit sets it when it opens
// the input method.
struct ImEnv {
    kt::EnvVar lc{"LC_ALL", "ja_JP.eucJP"};
    kt::EnvVar mods{"XMODIFIERS", "@im=kinput2"};
    kt::EnvVar wnnpath{"TK_WNN_PATH", KIT_SOURCE_DIR "/tests/japanese/data"};
    ~ImEnv() { setlocale(LC_CTYPE, "C"); }
};

class Xim : public ::testing::Test {
protected:
    ctl::Records records;

    void SetUp() override
    {
        end_codes.clear();
        begin_hooks = end_hooks = panel_keys = 0;
        kt::jserver();
        server.reset(new kt::Kinput2(kt::display24()));
        env.reset(new ImEnv());
    }
    void TearDown() override
    {
        close_display();
        TKcoext(nullptr, nullptr, nullptr);
        env.reset();
        server.reset();
    }

    // A display opened with KTFEP (NULL: unset) and one panel with a
    // type-8 data field.
    void open_display(const char *fep, const char *style = nullptr, const char *vendor = nullptr)
    {
        close_display();
        kt::EnvVar e1("KTFEP", fep), e2("XIMSTYLE", style), e3("KTVENDOR", vendor);
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        desc = ctl::panel(KWORK, 40, 40, 400, 120);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
        fw = core->fnt[0].w;
        fh = core->fnt[0].h;
        memset(var, 0, sizeof var);
        Ktidata f;
        memset(&f, 0, sizeof f);
        f.hed.type = KOIDATA;
        f.hed.flag = 1;
        f.mode = 1;
        f.x = 10;
        f.y = 10;
        f.w = 40 * fw + 2;
        f.h = fh + 6;
        f.c = 40;
        f.fc = str(kInk);
        f.bc = str(kPaper);
        f.hc = str(kPaper);
        f.sc = str(kInk);
        f.posi = 1;
        f.type = 8;
        f.data = (int *)var;
        f.sube = on_end;
        fld = &records.keep(f);
        TKentry(core, 0, fld);
    }
    void close_display()
    {
        if (scr) {
            kt::WnnLock lock;       // a conversion buffer may be open
            scr.reset();
        }
        core = nullptr;
        fld = nullptr;
    }

    Display *dis() { return scr->root->dis; }
    Ktxim *xim() { return scr->root->xim; }
    bool holds() { return scr->root->input == (QID)fld->event; }
    long jmode() { return fld->inf ? fld->inf->jmode : -1; }
    std::string text() { return fld->inf ? fld->inf->text : "<none>"; }

    // Dispatch until cond holds; the server answers in its own time.
    bool until(const std::function<bool()> &cond, int ms = 15000)
    {
        return kt::wait_for(
            [&] {
                kt::pump(scr->root);
                return cond();
            },
            ms);
    }

    // Press and release a key with the modifiers given (Shift also when
    // the symbol needs it), then dispatch.
    void key(KeySym sym, unsigned mods = 0)
    {
        KeyCode kc = XKeysymToKeycode(dis(), sym);
        ASSERT_NE(kc, 0) << "no key for " << sym;
        if (XkbKeycodeToKeysym(dis(), kc, 0, 0) != sym && XkbKeycodeToKeysym(dis(), kc, 0, 1) == sym)
            mods |= ShiftMask;
        if (mods & ShiftMask)
            kt::key(dis(), XK_Shift_L, true);
        if (mods & ControlMask)
            kt::key(dis(), XK_Control_L, true);
        kt::key(dis(), sym, true);
        kt::key(dis(), sym, false);
        if (mods & ControlMask)
            kt::key(dis(), XK_Control_L, false);
        if (mods & ShiftMask)
            kt::key(dis(), XK_Shift_L, false);
        kt::pump(scr->root);
    }
    void type(const std::string &s)
    {
        for (char ch : s)
            key((KeySym)(unsigned char)ch);
    }
    // Shift+space, the switch key of an X.Org server.
    void hot_key() { key(XK_space, ShiftMask); }
    void focus()
    {
        scr->click(core, fld->x + 2, fld->y + fld->h / 2);
        ASSERT_TRUE(holds());
    }
    // Japanese on, k a n j i converted and committed into the field.
    void type_kanji()
    {
        hot_key();
        ASSERT_EQ(TKximmode(core), 1);
        ASSERT_EQ(jmode(), 1);
        type("kanji");
        key(XK_space);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return text() == kKanji; })) << "committed: " << text();
    }

    std::unique_ptr<kt::Kinput2> server;
    std::unique_ptr<ImEnv> env;
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
    Ktidata *fld = nullptr;
    char var[128];
    int fw = 0, fh = 0;
};

// The whole path into a data field: the switch key, k a n j i, space and
// Return through the server commit the kanji word; the switch key turns
// the server's conversion and the field's Japanese input off together, so
// that Return then ends the field's input.
TEST_F(Xim, KanjiTypedIntoDataField)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr) << "input method opened";
    EXPECT_EQ(TKximlevel(), 1);
    EXPECT_NE(TKxicget(core), nullptr) << "the panel has its input context";
    focus();
    type_kanji();
    EXPECT_TRUE(holds());
    EXPECT_EQ(TKximmode(core), 1);

    hot_key();
    EXPECT_EQ(TKximmode(core), 0);
    EXPECT_EQ(jmode(), 0);
    key(XK_Return);
    ASSERT_TRUE(until([&] { return !end_codes.empty(); })) << "the input ends";
    EXPECT_FALSE(holds());
    EXPECT_EQ(std::string(var), kKanji);
    EXPECT_EQ(end_codes, (std::vector<int>{13}));
}

// What the environment opens: the level by KTFEP, the style by XIMSTYLE
// among those the input method offers (kinput2 offers 0x404 and 0x408 but
// not 0x401; Xlib's own input method, "@im=none", only 0x408 and 0x810),
// and only the locale's character type is set.  An input method that
// cannot be reached leaves the display without one.
TEST_F(Xim, OpeningByEnvironment)
{
    struct Case {
        const char *fep, *style, *mods;     // mods NULL: kinput2
        bool opened;
        int level;
        XIMStyle got;
    } cases[] = {
        {nullptr, nullptr, nullptr, false, 0, 0},
        {"other", nullptr, nullptr, false, 0, 0},
        {"xim", nullptr, nullptr, true, 1, 0x404},
        {"xim", "position", nullptr, true, 1, 0x404},
        {"xim2", "root", nullptr, true, 2, 0x408},
        {"xim", "off", nullptr, true, 1, 0x408},
        {"xim", "anything", nullptr, true, 1, 0x408},
        {"xim", "position", "@im=none", true, 1, 0x408},
        {"xim", nullptr, "@im=nosuchserver", false, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fep ? c.fep : "unset") + " / " + (c.style ? c.style : "unset") +
                     " / " + (c.mods ? c.mods : "kinput2"));
        setlocale(LC_ALL, "C");
        kt::EnvVar mods("XMODIFIERS", c.mods ? c.mods : "@im=kinput2");
        testing::internal::CaptureStdout();
        open_display(c.fep, c.style);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(xim() != nullptr, c.opened);
        EXPECT_EQ(TKximlevel(), c.level);
        EXPECT_EQ(out.find("XOpenIM error") != std::string::npos, c.level && !c.opened) << out;
        if (!c.opened) {
            EXPECT_EQ(TKximget(scr->root), nullptr);
            EXPECT_EQ(TKxicget(core), nullptr);
            if (c.level == 0) {
                EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C") << "no locale set";
            }
            continue;
        }
        EXPECT_EQ(xim()->style, c.got);
        XIC ic = TKxicget(core);
        ASSERT_NE(ic, nullptr);
        XIMStyle st = 0;
        EXPECT_EQ(XGetICValues(ic, XNInputStyle, &st, NULL), nullptr);
        EXPECT_EQ(st, c.got);
        EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "ja_JP.eucJP");
        EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C") << "number formats untouched";
        EXPECT_STREQ(setlocale(LC_TIME, nullptr), "C");
    }
}

// The keys that switch conversion: the Kanji key while no field holds the
// keyboard is dropped before any panel sees it; on an X.Org server (vendor
// 25) Shift+space switches and Control+space does not, while on a server of
// the default vendor Control+space does.
TEST_F(Xim, HotKeys)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr);
    // Kanji on a spare key code
    int lo = 0, hi = 0;
    XDisplayKeycodes(dis(), &lo, &hi);
    KeyCode spare = 0;
    for (int kc = hi; kc >= lo && !spare; kc--)
        if (XkbKeycodeToKeysym(dis(), (KeyCode)kc, 0, 0) == NoSymbol)
            spare = (KeyCode)kc;
    ASSERT_NE(spare, 0);
    KeySym kanji = XK_Kanji;
    XChangeKeyboardMapping(dis(), spare, 1, &kanji, 1);
    XSync(dis(), False);
    kt::pump(scr->root);

    TKnotify(core, KKEY, (KTfunc)on_key);
    XSetInputFocus(dis(), core->kit, RevertToParent, CurrentTime);
    XSync(dis(), False);
    ASSERT_TRUE(until([&] {
        Window w;
        int rt;
        XGetInputFocus(dis(), &w, &rt);
        return w == core->kit;
    }));
    key(XK_a);
    EXPECT_EQ(panel_keys, 1) << "a key reaches the panel";
    kt::tap(dis(), XK_Kanji);
    kt::pump(scr->root);
    EXPECT_EQ(panel_keys, 1) << "the Kanji key with no field holding the keyboard";
    EXPECT_EQ(TKximmode(core), 0);
    TKnotify(core, KKEY, nullptr);

    struct Case {
        const char *vendor;
        unsigned mods;
        int mode;           // after the key
    } cases[] = {
        {nullptr, ControlMask, 0},
        {nullptr, ShiftMask, 1},
        {"0", ControlMask, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vendor ? c.vendor : "X.Org") +
                     (c.mods == ShiftMask ? " Shift" : " Control"));
        open_display("xim", nullptr, c.vendor);
        ASSERT_NE(xim(), nullptr);
        focus();
        key(XK_space, c.mods);
        EXPECT_EQ(TKximmode(core), c.mode);
        EXPECT_EQ(jmode(), c.mode);
    }
}

// The front end's own keys: the code key toggles the code table with the
// hooks, Escape leaves it; an application's text arrives as committed
// text, an empty one not at all, one as long as the buffer or longer
// through a grown buffer.
TEST_F(Xim, CodeKeyAndApplicationText)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr);
    TKcoext(on_code_begin, on_code_end, nullptr);
    focus();
    EXPECT_EQ(TKinsym(core, str("")), 0);
    hot_key();
    ASSERT_EQ(jmode(), 1);

    struct Step {
        int key;
        long jmode;
        int begin, end;
    } steps[] = {
        {244, 4, 1, 0}, {244, 1, 1, 1}, {244, 4, 2, 1}, {27, 1, 2, 2}, {27, 1, 2, 2},
    };
    for (const Step &s : steps) {
        TKkeysim(core, s.key);
        EXPECT_EQ(jmode(), s.jmode) << "after key " << s.key;
        EXPECT_EQ(begin_hooks, s.begin) << "after key " << s.key;
        EXPECT_EQ(end_hooks, s.end) << "after key " << s.key;
    }
    EXPECT_TRUE(holds()) << "Escape leaving the code table keeps the input";

    EXPECT_EQ(TKinsym(core, str("")), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(TKinsym(core, const_cast<char *>(kKanji.c_str())), 0);
    EXPECT_EQ(text(), kKanji);
    // a text exactly as long as the buffer: it grows to hold the
    // terminator as well
    ASSERT_EQ(xim()->size, 1024);
    std::string full(1024, 'z');
    full[1023] = 'w';
    TKinsym(core, &full[0]);
    EXPECT_EQ(xim()->len, 1024);
    ASSERT_GE(xim()->size, 1025);
    EXPECT_EQ(std::string(xim()->buff), full);
    std::string big(3000, 'x');
    big[2999] = 'y';
    TKinsym(core, &big[0]);
    EXPECT_EQ(xim()->len, 3000);
    ASSERT_GE(xim()->size, 3001);
    EXPECT_EQ(std::string(xim()->buff, 3000), big);
    char *copy = nullptr;
    TKximbuff(core, &copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy), big);
    free(copy);
}

// At level 2 the switch asks the server to convert (a request modern Xlib
// refuses, which changes nothing else) and switching off renews the
// panel's context; text typed afterwards still arrives.
TEST_F(Xim, SwitchAtLevelTwo)
{
    open_display("xim2");
    ASSERT_NE(xim(), nullptr);
    ASSERT_EQ(TKximlevel(), 2);
    focus();
    EXPECT_EQ(TKfepsw(core, 1), 0);
    EXPECT_EQ(TKximmode(core), 1);
    EXPECT_EQ(jmode(), 1);
    EXPECT_EQ(TKfepsw(core, 1), 0) << "already on";
    EXPECT_EQ(TKfepsw(core, 0), 0);
    EXPECT_EQ(TKximmode(core), 0);
    EXPECT_EQ(jmode(), 0);
    EXPECT_NE(TKxicget(core), nullptr) << "a new context after the reset";
    type_kanji();
    hot_key();
    key(XK_Return);
    ASSERT_TRUE(until([&] { return !end_codes.empty(); }));
    EXPECT_EQ(std::string(var), kKanji);
}

// The server killed while the field holds the keyboard with conversion on:
// the program goes on, the next key reaches the field directly, and the
// switch key then starts the toolkit's own conversion.
TEST_F(Xim, ServerKilledWhileFieldHasKeyboard)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr);
    focus();
    type_kanji();
    hot_key();
    hot_key();
    ASSERT_EQ(TKximmode(core), 1);
    type("ka");

    server->kill9();
    key(XK_b);
    ASSERT_TRUE(until([&] { return text() == kKanji + "b"; })) << text();
    EXPECT_EQ(xim(), nullptr) << "the display has no input method now";
    EXPECT_EQ(TKxicget(core), nullptr);
    EXPECT_EQ(jmode(), 0);
    EXPECT_TRUE(holds());

    {
        kt::WnnLock lock;   // the toolkit's own conversion opens its buffer
        hot_key();
    }
    EXPECT_EQ(jmode(), 1);
    ASSERT_NE(fld->inf->jpn, nullptr);
    hot_key();
    EXPECT_EQ(jmode(), 0);
    key(XK_Return);
    EXPECT_EQ(std::string(var), kKanji + "b");
    EXPECT_EQ(end_codes, (std::vector<int>{13}));

    // a panel opened now gets no context; closing works as without one
    Ktpanel d2 = ctl::panel(KWORK, 500, 40, 100, 50);
    Ktcore *c2 = scr->open(&d2);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(TKxicget(c2), nullptr);
    TKclose(c2);
}

}  // namespace

namespace {

std::vector<int> ntext_ends;
int on_ntext_end(Ktcore *, Ktntext *, int key)
{
    ntext_ends.push_back(key);
    return 0;
}

// The same keys into a multi-line text: the kanji word lands at the caret
// in the application's buffer, and with conversion switched off the keys
// reach the text itself again.
TEST_F(Xim, KanjiTypedIntoMultiLineText)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr);
    ntext_ends.clear();
    std::vector<char> buf(201, '\0');
    strcpy(buf.data(), "ab\n");
    Ktntext t;
    memset(&t, 0, sizeof t);
    t.hed.type = KONTEXT;
    t.hed.flag = 1;
    t.mode = 1;
    t.x = 20;
    t.y = 60;
    t.c = 20;
    t.l = 3;
    t.text = buf.data();
    t.size = 200;
    t.fc = str(kInk);
    t.bc = str(kPaper);
    t.pc = str("#168168168");
    t.hc = str("#255255255");
    t.sc = str("#100100100");
    t.sube = on_ntext_end;
    Ktntext &nt = records.keep(t);
    TKentry(core, 0, &nt);
    ASSERT_EQ(TKswnt(core, 1, &nt, 0, 2), 0);
    ASSERT_NE(nt.inf, nullptr);

    hot_key();
    ASSERT_EQ(TKximmode(core), 1);
    EXPECT_EQ(nt.inf->jmode, 1);
    type("kanji");
    key(XK_space);
    key(XK_Return);
    ASSERT_TRUE(until([&] { return std::string(buf.data()) == "ab" + kKanji + "\n"; }))
        << buf.data();
    hot_key();
    EXPECT_EQ(TKximmode(core), 0);
    EXPECT_EQ(nt.inf->jmode, 0);
    key(XK_x);
    EXPECT_EQ(std::string(buf.data()), "ab" + kKanji + "x\n");
    TKdelete(core, 0, &nt);
}

}  // namespace

namespace {

// The end callbacks of the other field kinds, into the fixture's list.
int on_data3_end(Ktcore *, Ktdata3 *, int type, char *)
{
    end_codes.push_back(type);
    return 0;
}
int on_input_end(Ktcore *, Ktinput *, int key)
{
    end_codes.push_back(key);
    return 0;
}
int on_itext_end(Ktcore *, Ktitext *, int key)
{
    end_codes.push_back(key);
    return 0;
}

// One field of a kind, entered in the panel: its record, the text it
// shows while it holds the keyboard, its Japanese mode and the value the
// application gets.
struct Field {
    Ktobj *obj = nullptr;
    std::function<std::string()> shown;
    std::function<long()> jmode;
    std::function<std::string()> value;
};

// The same keys into the typed data field, the input and the item text:
// the switch key, k a n j i, space and Return commit the kanji word into
// the text being edited; the switch key turns conversion and the field's
// Japanese input off together, and Return ends the input with the word in
// the application's variable and one end callback.
TEST_F(Xim, KanjiTypedIntoEveryFieldKind)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr);
    const int x = 10, y = 50;
    std::vector<char> var(65, '\0');

    auto data3 = [&]() {
        Ktdata3 f;
        memset(&f, 0, sizeof f);
        f.hed.type = KODATA3;
        f.hed.flag = 1;
        f.mode = 1;
        f.x = x;
        f.y = y;
        f.w = 20 * fw + 2;
        f.h = fh + 4;
        f.c = 20;
        f.line = 1;
        f.fc = str(kInk);
        f.bc = str(kPaper);
        f.hc = str(kPaper);
        f.sc = str(kInk);
        f.posi = f.posi2 = 1;
        f.type = 8;
        f.idec = -1;
        f.imod = 2;
        f.cx = f.cy = -2;
        f.data = (int *)var.data();
        f.sube = on_data3_end;
        Ktdata3 *r = &records.keep(f);
        Field k;
        k.obj = &r->hed;
        k.shown = [r] { return std::string(r->inf ? r->inf->text : "<none>"); };
        k.jmode = [r] { return r->inf ? r->inf->jmode : -1L; };
        k.value = [&var] { return std::string(var.data()); };
        return k;
    };
    // the input and the item text edit the application's buffer in place
    // through a multi-line text inside them
    auto inner_jmode = [](Ktntext *t) { return t && t->inf ? t->inf->jmode : -1L; };
    auto input = [&]() {
        Ktinput f;
        memset(&f, 0, sizeof f);
        f.hed.type = KOINPUT;
        f.hed.flag = 1;
        f.mode = 1;
        f.x = x;
        f.y = y;
        f.len = 20;
        f.buff = var.data();
        f.fc = str(kInk);
        f.bc = str(kPaper);
        f.sube = on_input_end;
        Ktinput *r = &records.keep(f);
        Field k;
        k.obj = &r->hed;
        k.shown = [&var] { return std::string(var.data()); };
        k.jmode = [r, inner_jmode] { return inner_jmode(r->event ? r->event->ntext : nullptr); };
        k.value = k.shown;
        return k;
    };
    auto itext = [&]() {
        Ktitext f;
        memset(&f, 0, sizeof f);
        f.hed.type = KOITEXT;
        f.hed.flag = 1;
        f.mode = 1;
        f.x = x;
        f.y = y;
        f.c = 20;
        f.l = 1;
        f.text = var.data();
        f.fc = str(kInk);
        f.bc = str(kPaper);
        f.sube = on_itext_end;
        Ktitext *r = &records.keep(f);
        Field k;
        k.obj = &r->hed;
        k.shown = [&var] { return std::string(var.data()); };
        k.jmode = [r, inner_jmode] { return inner_jmode(r->event ? r->event->ntext : nullptr); };
        k.value = k.shown;
        return k;
    };
    struct Case {
        const char *name;
        std::function<Field()> make;
    } cases[] = {{"typed data field", data3}, {"input", input}, {"item text", itext}};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        end_codes.clear();
        std::fill(var.begin(), var.end(), '\0');
        Field f = c.make();
        TKentry(core, 0, f.obj);
        ASSERT_EQ(TKkeysw(core, f.obj, 1, 0, 0), 0);
        ASSERT_NE(scr->root->input, nullptr) << "the field holds the keyboard";

        hot_key();
        ASSERT_EQ(TKximmode(core), 1);
        ASSERT_EQ(f.jmode(), 1);
        type("kanji");
        key(XK_space);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return f.shown() == kKanji; })) << "shown: " << f.shown();
        EXPECT_NE(scr->root->input, nullptr);

        hot_key();
        EXPECT_EQ(TKximmode(core), 0);
        EXPECT_EQ(f.jmode(), 0);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return !end_codes.empty(); })) << "the input ends";
        EXPECT_EQ(scr->root->input, nullptr);
        EXPECT_EQ(f.value(), kKanji);
        EXPECT_EQ(end_codes, (std::vector<int>{13}));
        TKdelete(core, 0, f.obj);
    }
}

}  // namespace

namespace {

int on_table_end(Ktcore *, Kttable *, int, int, int code, char *)
{
    end_codes.push_back(code);
    return 0;
}

// A table's text cell, in a table that fits its view (the cell on the
// panel itself) and in one larger than its view (the cell on the body's
// child window): the same keys commit the kanji word into the cell, and
// Return after switching off stores it in the cell's variable.
TEST_F(Xim, KanjiTypedIntoTableCells)
{
    open_display("xim");
    ASSERT_NE(xim(), nullptr);
    struct Case {
        const char *name;
        int vw;                 // units of 10 pixels; the table is 23 wide
        bool child;
    } cases[] = {{"fitting", 23, false}, {"larger than its view", 15, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        end_codes.clear();
        std::vector<char> var(65, '\0');
        Ktcset cols[] = {{20, 0, str("C"), str(kInk), 0}, {-1, 0, nullptr, nullptr, 0}};
        Ktlset lines[] = {{1, 0, str("L"), str(kInk), 1}, {-1, 0, nullptr, nullptr, 0}};
        Ktdset cells[] = {{1, 20, 0, str(kInk), 2, 8, 0, (int *)var.data()},
                          {-1, 0, 0, nullptr, 0, 0, 0, nullptr}};
        Kttable t;
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.x = 10;
        t.y = 40;
        t.mw = 10;
        t.mh = 20;
        t.vw = c.vw;
        t.vh = 2;
        t.ctc = 1;
        t.ltc = 3;
        t.pc = t.tc = t.bc = str(kPaper);
        t.vc = t.hc = str(kInk);
        t.cset = cols;
        t.lset = lines;
        t.dset = cells;
        t.sube = on_table_end;
        Kttable &tb = records.keep(t);
        TKentry(core, 0, &tb);
        Kttbinf *inf = (Kttbinf *)tb.inf;
        ASSERT_NE(inf, nullptr);
        ASSERT_EQ(inf->tbcore != nullptr, c.child);
        if (inf->tbcore) {
            ASSERT_TRUE(until([&] { return inf->tbcore->stat == 1 && inf->tbcore->inf->flv == 1; }));
        }
        Ktidata *cell = &inf->idata[0]->idata;
        auto shown = [&] { return std::string(cell->inf ? cell->inf->text : "<none>"); };

        ASSERT_EQ(TKkeysw(core, &tb.hed, 1, 0, 0), 0);
        ASSERT_EQ(scr->root->input, (QID)cell->event) << "the cell holds the keyboard";
        hot_key();
        ASSERT_EQ(TKximmode(core), 1);
        type("kanji");
        key(XK_space);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return shown() == kKanji; })) << "shown: " << shown();
        hot_key();
        EXPECT_EQ(TKximmode(core), 0);
        EXPECT_EQ(cell->inf->jmode, 0);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return !end_codes.empty(); })) << "the input ends";
        EXPECT_EQ(std::string(var.data()), kKanji);
        EXPECT_EQ(end_codes, (std::vector<int>{13}));
        TKdelete(core, 0, &tb);
    }
}

}  // namespace
