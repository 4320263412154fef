// The input method server going away and coming back, and its conversion
// server dying under it: kinput2 on the test's private X server, XTest
// keys through the toolkit's event loop, committed text read back from the
// fields.  Every case counts the X errors the toolkit passes on.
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

const std::string kKanji = "\xb4\xc1\xbb\xfa";     // 漢字 in EUC-JP

int x_errors = 0;
int count_error(Display *, XErrorEvent *)
{
    x_errors++;
    return 0;
}

// A client of the input method server; the locale's character type is
// put back afterwards (the toolkit sets it when it opens the method).
struct ImEnv {
    kt::EnvVar lc{"LC_ALL", "ja_JP.eucJP"};
    kt::EnvVar mods{"XMODIFIERS", "@im=kinput2"};
    kt::EnvVar fep{"KTFEP", "xim"};
    kt::EnvVar style{"XIMSTYLE", nullptr};
    kt::EnvVar wnnpath{"TK_WNN_PATH", KIT_SOURCE_DIR "/tests/japanese/data"};
    ~ImEnv() { setlocale(LC_CTYPE, "C"); }
};

// A panel holding one type-8 data field.
struct FieldPanel {
    Ktpanel desc;
    Ktcore *core = nullptr;
    Ktidata *fld = nullptr;
    char var[128];
};

class XimServers : public ::testing::Test {
protected:
    ctl::Records records;

    void SetUp() override
    {
        x_errors = 0;
        env.reset(new ImEnv());
    }
    void TearDown() override
    {
        if (scr) {
            kt::WnnLock lock;       // a conversion buffer may be open
            scr.reset();
        }
        TKsetxerrorhandler(nullptr);
        EXPECT_EQ(x_errors, 0) << "X errors";
        env.reset();
        server.reset();
    }

    void open_display()
    {
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        TKsetxerrorhandler(count_error);
    }

    // A new panel at height y with its data field.
    FieldPanel &open_panel(int y)
    {
        FieldPanel &p = records.keep(FieldPanel());
        p.desc = ctl::panel(KWORK, 40, y, 360, 60);
        p.core = scr->open(&p.desc);
        EXPECT_NE(p.core, nullptr);
        if (!p.core)
            return p;
        int fw = p.core->fnt[0].w, fh = p.core->fnt[0].h;
        memset(p.var, 0, sizeof p.var);
        Ktidata f;
        memset(&f, 0, sizeof f);
        f.hed.type = KOIDATA;
        f.hed.flag = 1;
        f.mode = 1;
        f.x = 10;
        f.y = 10;
        f.w = 30 * fw + 2;
        f.h = fh + 6;
        f.c = 30;
        f.fc = str("#000000000");
        f.bc = f.hc = str("#255255255");
        f.sc = str("#000000000");
        f.posi = 1;
        f.type = 8;
        f.data = (int *)p.var;
        p.fld = &records.keep(f);
        TKentry(p.core, 0, p.fld);
        return p;
    }

    Display *dis() { return scr->root->dis; }
    Ktxim *xim() { return scr->root->xim; }
    static std::string text(const FieldPanel &p)
    {
        return p.fld->inf ? p.fld->inf->text : "<none>";
    }
    static long jmode(const FieldPanel &p) { return p.fld->inf ? p.fld->inf->jmode : -1; }

    bool until(const std::function<bool()> &cond, int ms = 15000)
    {
        return kt::wait_for(
            [&] {
                kt::pump(scr->root);
                return cond();
            },
            ms);
    }

    void key(KeySym sym, unsigned mods = 0)
    {
        KeyCode kc = XKeysymToKeycode(dis(), sym);
        ASSERT_NE(kc, 0) << "no key for " << sym;
        if (mods & ShiftMask)
            kt::key(dis(), XK_Shift_L, true);
        kt::key(dis(), sym, true);
        kt::key(dis(), sym, false);
        if (mods & ShiftMask)
            kt::key(dis(), XK_Shift_L, false);
        kt::pump(scr->root);
    }
    void type(const std::string &s)
    {
        for (char ch : s)
            key((KeySym)(unsigned char)ch);
    }
    void hot_key() { key(XK_space, ShiftMask); }

    void focus(FieldPanel &p)
    {
        // past the text: the caret goes to its end
        scr->click(p.core, p.fld->x + p.fld->w - 4, p.fld->y + p.fld->h / 2);
        ASSERT_EQ(scr->root->input, (QID)p.fld->event) << "the field holds the keyboard";
    }

    // The switch key, k a n j i, space and Return through the server, then
    // the switch key off and Return: the field ends with what it held and
    // the kanji word in its variable.
    void type_kanji(FieldPanel &p)
    {
        std::string before = text(p);
        hot_key();
        ASSERT_EQ(TKximmode(p.core), 1);
        ASSERT_EQ(jmode(p), 1);
        type("kanji");
        key(XK_space);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return text(p) == before + kKanji; })) << "shown: " << text(p);
        hot_key();
        EXPECT_EQ(TKximmode(p.core), 0);
        key(XK_Return);
        ASSERT_TRUE(until([&] { return std::string(p.var) == before + kKanji; })) << p.var;
    }

    // The server's own conversion state for the panel's context: 1 on,
    // 0 off, -1 when it does not say.
    int server_state(Ktcore *core)
    {
        XIC ic = TKxicget(core);
        if (!ic)
            return -1;
        XIMPreeditState st = XIMPreeditUnKnown;
        XVaNestedList l = XVaCreateNestedList(0, XNPreeditState, &st, NULL);
        char *bad = XGetICValues(ic, XNPreeditAttributes, l, NULL);
        XFree(l);
        return bad ? -1 : st == XIMPreeditEnable ? 1 : st == XIMPreeditDisable ? 0 : -1;
    }

    std::unique_ptr<ImEnv> env;
    std::unique_ptr<kt::Kinput2> server;
    std::unique_ptr<ctl::Screen> scr;
};

// kinput2 killed and started again, twice: the display goes on without an
// input method meanwhile (the toolkit's own conversion, in which the
// method is not taken back until it ends), then gets it back, and the
// kanji word comes through the server into the field of a panel opened
// before the restart, one opened while the server was away and one opened
// after it.
TEST_F(XimServers, RestartedServerIsUsedAgain)
{
    kt::jserver();
    server.reset(new kt::Kinput2(kt::display24()));
    open_display();
    ASSERT_NE(xim(), nullptr);
    XIMStyle style = xim()->style;
    FieldPanel &before = open_panel(40);
    ASSERT_NE(before.core, nullptr);
    focus(before);
    type_kanji(before);

    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        focus(before);
        server->kill9();
        key(XK_b);
        ASSERT_TRUE(until([&] { return xim() == nullptr; })) << "the method is dropped";
        EXPECT_EQ(TKxicget(before.core), nullptr);

        FieldPanel &away = open_panel(140);
        ASSERT_NE(away.core, nullptr);
        EXPECT_EQ(TKxicget(away.core), nullptr);
        focus(before);
        {
            kt::WnnLock lock;   // the toolkit's own conversion opens its buffer
            hot_key();
        }
        ASSERT_EQ(jmode(before), 1);
        ASSERT_NE(before.fld->inf->jpn, nullptr) << "the toolkit's own conversion";

        server.reset(new kt::Kinput2(kt::display24()));
        XSync(dis(), False);
        kt::pump(scr->root);
        EXPECT_EQ(xim(), nullptr) << "not while the toolkit's own conversion is on";
        hot_key();
        EXPECT_EQ(jmode(before), 0);
        ASSERT_TRUE(until([&] { return xim() != nullptr; })) << "the method is opened again";
        EXPECT_EQ(xim()->style, style);
        EXPECT_EQ(xim()->mode, 0);
        EXPECT_EQ(xim()->x, -1) << "the first spot update is sent";
        EXPECT_NE(TKxicget(before.core), nullptr);
        EXPECT_NE(TKxicget(away.core), nullptr);

        FieldPanel &after = open_panel(240);
        ASSERT_NE(after.core, nullptr);
        EXPECT_NE(TKxicget(after.core), nullptr);

        for (FieldPanel *p : {&before, &away, &after}) {
            focus(*p);
            type_kanji(*p);
        }
        TKclose(away.core);
        TKclose(after.core);
    }
}

// The Wnn server behind kinput2 stopped in the middle of a conversion:
// kinput2 ends the conversion by itself, and the toolkit's on/off state
// follows it; later, every time the switch key turns kinput2 on, it fails
// to reach the Wnn server on the first key and ends again.  Through two
// on/off cycles and typed letters no key is lost and the toolkit's state
// is the server's after every key.
TEST_F(XimServers, ConversionServerDiesUnderTheServer)
{
    kt::Jserver wnn;
    server.reset(new kt::Kinput2(kt::display24(), wnn.name()));
    open_display();
    ASSERT_NE(xim(), nullptr);
    FieldPanel &p = open_panel(40);
    ASSERT_NE(p.core, nullptr);
    focus(p);
    ASSERT_EQ(server_state(p.core), 0) << "kinput2 tells its conversion state";

    hot_key();
    ASSERT_EQ(TKximmode(p.core), 1);
    type("kanji");
    EXPECT_EQ(text(p), "");
    wnn.stop();
    key(XK_space);
    EXPECT_EQ(server_state(p.core), 0) << "kinput2 ended its conversion";
    EXPECT_EQ(TKximmode(p.core), 0);
    EXPECT_EQ(jmode(p), 0);
    EXPECT_EQ(text(p), "") << "kinput2 dropped what it composed";

    std::string want;
    struct Step {
        bool hot;
        KeySym sym;
    } steps[] = {{true, 0}, {false, 'x'}, {false, 'y'}, {true, 0}, {false, 'c'},
                 {true, 0}, {false, 'd'}, {false, 'e'}, {true, 0}, {true, 0}};
    for (const Step &s : steps) {
        if (s.hot) {
            hot_key();
        } else {
            key(s.sym);
            want += (char)s.sym;
        }
        SCOPED_TRACE(s.hot ? std::string("switch key") : std::string(1, (char)s.sym));
        EXPECT_EQ(text(p), want);
        EXPECT_EQ(TKximmode(p.core), server_state(p.core)) << "the toolkit follows kinput2";
        EXPECT_EQ(jmode(p), TKximmode(p.core));
    }
    EXPECT_EQ(scr->root->input, (QID)p.fld->event);
}

}  // namespace
