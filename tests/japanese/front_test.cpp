// Japanese input in a data field, end to end: XTest keys into a type-8
// field of a real panel go through the front end and the conversion
// engine to the Wnn server and back into the application's variable.  The
// front end's rules for each Japanese mode, choosing from the candidate
// list by digit, the code-input hooks, the switch calls, the Wnn server
// going away and coming back, and the status line in its own panel and
// below an application panel.
#include "../controls/ctl.h"
#include "jtest.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <wnn/jllib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kInk[] = "#000000000";
const char kPaper[] = "#255255255";

// The EUC-JP texts the tests expect.
const std::string kKanji = "\xb4\xc1\xbb\xfa";     // 漢字
const std::string kA = "\xa4\xa2";                 // あ
const std::string kKanjiKana = "\xa4\xab\xa4\xf3\xa4\xb8";   // かんじ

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

std::vector<int> end_codes;
int on_end(Ktcore *, Ktidata *, int type, char *)
{
    end_codes.push_back(type);
    return 0;
}

class JFront : public ::testing::Test {
protected:
    ctl::Records records;
    void SetUp() override { start(kt::jserver()); }
    void TearDown() override { finish(); }

    // A display on the server named, one panel with a Japanese field.
    void start(const std::string &server)
    {
        begin_hooks = end_hooks = 0;
        end_codes.clear();
        jsrv.reset(new kt::EnvVar("JSERVER", server.c_str()));
        wnnpath.reset(new kt::EnvVar("TK_WNN_PATH", KIT_SOURCE_DIR "/tests/japanese/data"));
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        TKcoext(on_code_begin, on_code_end, nullptr);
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
        bells.reset(new kt::BellWatch(kt::display24(), scr->root->dis));
    }
    void finish()
    {
        TKcoext(nullptr, nullptr, nullptr);
        bells.reset();
        if (scr) {
            kt::WnnLock lock;       // the display closes its conversion buffer
            scr.reset();
        }
        wnnpath.reset();
        jsrv.reset();
    }

    Display *dis() { return scr->root->dis; }
    bool holds() { return scr->root->input == (QID)fld->event; }
    long jmode() { return fld->inf ? fld->inf->jmode : -1; }
    Wjpn *jpn() { return fld->inf ? fld->inf->jpn : nullptr; }
    std::string text() { return fld->inf ? fld->inf->text : "<none>"; }
    std::string composition() { return jpn() ? jt::composition(jpn()) : ""; }
    Ktjscnt *jct() { return scr->root->jct; }

    // Press and release one key (Shift when asked or when its symbol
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
    // Shift+space: the Japanese switch key of an X.Org server.
    void japanese()
    {
        kt::WnnLock lock;           // the first switch opens the buffer
        key(XK_space, true);
    }
    void convert() { key(XK_F1); }
    // A fresh field with the keyboard and Japanese input on.
    void start_case()
    {
        TKdelete(core, 0, fld);
        memset(var, 0, sizeof var);
        TKentry(core, 0, fld);
        focus();
        japanese();
        ASSERT_EQ(jmode(), 1);
        begin_hooks = end_hooks = 0;
        end_codes.clear();
    }
    void focus()
    {
        scr->click(core, fld->x + 2, fld->y + fld->h / 2);
        ASSERT_TRUE(holds());
    }

    // Pixels of a rectangle of a panel's window.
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
    // What the text drawing gives for s (type 1 normal, 2 reversed, black
    // on white) on a scratch panel.
    std::vector<unsigned long> drawn(const std::string &s, int type, int w, int h)
    {
        Ktpanel d = ctl::panel(KWORK, 600, 300, w, h, kPaper);
        Ktcore *c = scr->open(&d);
        EXPECT_NE(c, nullptr);
        if (!c)
            return {};
        TKwtext(c, type, str(kInk), str(kPaper), 0, 0, 0, const_cast<char *>(s.c_str()),
                (int)s.size());
        auto px = pixels(c, 0, 0, w, h);
        TKclose(c);
        return px;
    }

    std::unique_ptr<kt::EnvVar> jsrv, wnnpath;
    std::unique_ptr<ctl::Screen> scr;
    std::unique_ptr<kt::BellWatch> bells;
    Ktpanel desc;
    Ktcore *core = nullptr;
    Ktidata *fld = nullptr;
    char var[128];
    int fw = 0, fh = 0;
};

// The Japanese switch, k a n j i, convert and Return put the kanji word
// into the field; the status line shows the converted clause while it is
// converted; Return again ends the field's input and stores the text.
TEST_F(JFront, KanjiTypedIntoTheVariable)
{
    focus();
    japanese();
    ASSERT_EQ(jmode(), 1);
    ASSERT_NE(jct()->jstat, nullptr) << "the status line opened";
    Ktcore *status = jct()->jstat->dcore;
    ASSERT_NE(status, nullptr);
    type("kanji");
    EXPECT_EQ(jmode(), 2);
    EXPECT_EQ(composition(), kKanjiKana);
    convert();
    ASSERT_EQ(jmode(), 3);
    ASSERT_EQ(composition(), kKanji);
    // the status line: the current clause reversed after the form label,
    // underlined on its last pixel row
    int x0 = 0, y0 = 20;
    int tx = x0 + 4 * fw + 9, ty = y0 + 5;
    EXPECT_TRUE(pixels(status, tx, ty, 4 * fw, fh - 1) == drawn(kKanji, 2, 4 * fw, fh - 1))
        << "the clause in reverse";
    auto under = pixels(status, tx, ty + fh - 1, 4 * fw, 1);
    EXPECT_EQ(under, std::vector<unsigned long>(4 * fw, scr->colour(status, kInk)));
    EXPECT_EQ(text(), "") << "nothing committed yet";
    key(XK_Return);
    EXPECT_EQ(jmode(), 1);
    EXPECT_EQ(text(), kKanji);
    EXPECT_EQ(composition(), "");
    key(XK_Return);
    EXPECT_FALSE(holds());
    EXPECT_EQ(std::string(var), kKanji);
    EXPECT_EQ(end_codes, (std::vector<int>{13}));
    EXPECT_EQ(jmode(), 0) << "the field gave up the keyboard: Japanese input off";
    EXPECT_EQ(jct()->jstat, nullptr);
    EXPECT_EQ(jct()->stat, 0);
}

// The front end's rules, one case per row: the keys that bring the field
// into the mode, the key under test, and what follows.
TEST_F(JFront, ModeRules)
{
    struct Case {
        const char *name;
        std::string setup;      // typed after the switch; '\x01' F1, '\x05' F5
        KeySym key;
        long jmode;             // after the key
        std::string field;      // the field's text after the key
        std::string comp;       // the composition after the key
        int bells;              // bells the key rings
        bool holds;             // the field still holds the keyboard
        int begin, end;         // code-table hooks after the key
    } cases[] = {
        {"Return commits kana", "a", XK_Return, 1, kA, "", 0, true, 0, 0},
        {"Tab while typing rings", "ka", XK_Tab, 2, "", "\xa4\xab", 1, true, 0, 0},
        {"Tab with nothing typed goes to the field", "", XK_Tab, 0, "", "", 0, false, 0, 0},
        {"a letter after conversion commits and types", "kanji\x01", XK_a, 2, kKanji, kA, 0,
         true, 0, 0},
        {"BackSpace of the last character", "a", XK_BackSpace, 1, "", "", 0, true, 0, 0},
        {"a letter leaves the code table", "\x05" "b0a1", XK_k, 2,
         "\xb0\xa1", "\xa3\xeb", 0, true, 1, 1},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        start_case();
        for (char ch : k.setup) {
            if (ch == '\x01')
                convert();
            else if (ch == '\x05')
                key(XK_F5);
            else
                type(std::string(1, ch));
        }
        int before = bells->count();
        key(k.key);
        EXPECT_EQ(jmode(), k.jmode);
        EXPECT_EQ(jt::utf8(text()), jt::utf8(k.field));
        EXPECT_EQ(jt::utf8(composition()), jt::utf8(k.comp));
        EXPECT_EQ(bells->count() - before, k.bells);
        EXPECT_EQ(holds(), k.holds);
        EXPECT_EQ(begin_hooks, k.begin);
        EXPECT_EQ(end_hooks, k.end);
    }
}

// With the candidate list open Return does nothing and Escape closes the
// list; the switch calls turn Japanese input on, into the code table, and
// report the engine's state.
TEST_F(JFront, CandidateListAndSwitchCalls)
{
    EXPECT_EQ(TKfepmode(core), -1) << "no object holds the keyboard";
    EXPECT_EQ(TKfepsw(core, 1), 0);
    focus();
    EXPECT_EQ(TKfepmode(core), 0);
    {
        kt::WnnLock lock;
        EXPECT_EQ(TKfepsw1(core, 1, 5), 0);
    }
    EXPECT_EQ(jmode(), 4);
    EXPECT_EQ(TKfepmode(core), 4);
    EXPECT_EQ(begin_hooks, 1);
    EXPECT_EQ(TKfepsw1(core, 0, 0), 0) << "the switch key: off";
    EXPECT_EQ(jmode(), 0);
    EXPECT_EQ(end_hooks, 1);
    EXPECT_EQ(TKfepsw1(core, 7, 0), 0);
    EXPECT_EQ(jmode(), 0);

    EXPECT_EQ(TKfepsw(core, 1), 0);
    ASSERT_EQ(jmode(), 1);
    EXPECT_EQ(TKfepmode(core), 1);
    type("kanji");
    convert();
    convert();
    ASSERT_EQ(jpn()->fg_mode, 3) << "the candidate list is open";
    EXPECT_EQ(TKfepmode(core), 3);
    key(XK_Return);
    EXPECT_EQ(jpn()->fg_mode, 3) << "Return does nothing in the list";
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(holds());
    key(XK_x);
    EXPECT_EQ(jpn()->fg_mode, 3) << "a letter does nothing in the list";
    key(XK_Escape);
    EXPECT_EQ(jpn()->fg_mode, 2) << "Escape closes the list";
    EXPECT_EQ(jmode(), 3);
    key(XK_Escape);
    EXPECT_EQ(jmode(), 1);
    EXPECT_EQ(text(), kKanji) << "Escape with clauses shown commits";
    key(XK_Tab, true);
    EXPECT_FALSE(holds()) << "Shift-Tab with nothing typed goes to the field";
    EXPECT_EQ(end_codes, (std::vector<int>{11}));
}

// The server's candidate i of the open list, as display text.
std::string server_candidate(Wjpn *j, int i)
{
    w_char area[512] = {0};
    jl_get_zenkouho_kanji(j->buff, i, area);
    std::string e;
    for (int k = 0; area[k]; k++) {
        e += (char)(area[k] >> 8);
        e += (char)area[k];
    }
    return e;
}

// With a full page of candidates open, "9" chooses the ninth candidate of
// the page and closes the list, as the lower digits do; "0" chooses
// nothing.  Return then commits the choice into the field.  The reading
// is one no other test converts: the server learns the candidate chosen.
TEST_F(JFront, NinthCandidateByKey)
{
    focus();
    japanese();
    type("kikou");
    convert();
    ASSERT_EQ(jmode(), 3);
    ASSERT_EQ(jpn()->ct_bun, 1);
    convert();
    ASSERT_EQ(jpn()->fg_mode, 3) << "the candidate list is open";
    ASSERT_EQ(jpn()->ct_dou_h, 9) << "a full page: " << jpn()->ct_dou << " candidates";
    std::string shown = composition();
    std::string ninth = server_candidate(jpn(), jpn()->pt_dou + 8);
    ASSERT_NE(ninth, shown);
    key(XK_0);
    EXPECT_EQ(jpn()->fg_mode, 3) << "0 is not a choice";
    EXPECT_EQ(composition(), shown);
    int before = bells->count();
    key(XK_9);
    EXPECT_EQ(jpn()->fg_mode, 2) << "the list closed";
    EXPECT_EQ(jmode(), 3);
    EXPECT_EQ(jt::utf8(composition()), jt::utf8(ninth));
    EXPECT_EQ(text(), "") << "chosen, not committed";
    EXPECT_EQ(bells->count(), before);
    key(XK_Return);
    EXPECT_EQ(jmode(), 1);
    EXPECT_EQ(jt::utf8(text()), jt::utf8(ninth));
    EXPECT_TRUE(holds());
}

// Clients the Wnn server named lists (wnnstat: a header line, then one
// line per client; its exit status is the number of clients).
int server_clients(const std::string &server)
{
    std::string out = kt::run("wnnstat " + server);
    if (out.empty())
        return -1;
    int lines = 0;
    size_t p = 0;
    while (p < out.size()) {
        size_t e = out.find('\n', p);
        if (e == std::string::npos)
            e = out.size();
        if (e > p)
            lines++;
        p = e + 1;
    }
    return lines - 1;
}

// The server number of a name "localhost:N".
int server_number(const std::string &name)
{
    return atoi(name.substr(name.find(':') + 1).c_str());
}

// With the server down the switch key prints the open error and rings,
// and the next one tries again; once the server is back, conversion works
// in the same application.
TEST_F(JFront, ServerDownThenBack)
{
    finish();
    std::unique_ptr<kt::Jserver> local(new kt::Jserver());
    std::string name = local->name();
    start(name);
    local->stop();
    focus();
    for (int attempt = 0; attempt < 2; attempt++) {
        SCOPED_TRACE(attempt);
        int before = bells->count();
        testing::internal::CaptureStdout();
        japanese();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("### Wnn open error !!\n"), std::string::npos) << out;
        EXPECT_EQ(bells->count(), before + 1);
        EXPECT_EQ(jmode(), 0);
        EXPECT_EQ(jct()->wbuf, nullptr);
        EXPECT_EQ(jct()->stat, 0) << "no status line";
    }
    local.reset(new kt::Jserver(server_number(name)));
    ASSERT_EQ(local->name(), name);
    japanese();
    ASSERT_EQ(jmode(), 1);
    type("kanji");
    convert();
    key(XK_Return);
    EXPECT_EQ(text(), kKanji);
    finish();
    EXPECT_EQ(server_clients(name), 0) << "the buffer was closed at exit";
}

// A composition longer than the engine takes: the keys beyond it ring,
// deleting and converting still work, the commit is cut to the field's
// room (with the bell) and the field keeps its text; at exit the server
// has no client left.
TEST_F(JFront, LongComposition)
{
    finish();
    kt::Jserver local;
    start(local.name());
    focus();
    type("ab");
    key(XK_Left);
    japanese();
    ASSERT_EQ(jmode(), 1);
    EXPECT_EQ(server_clients(local.name()), 1);
    int before = bells->count();
    for (int i = 0; i < 120; i++)
        type("kanji");
    EXPECT_EQ(bells->count() - before, 600 - 512);
    int typed = 0;
    while (jpn()->comn->indt[typed])
        typed++;
    EXPECT_EQ(typed, 512);
    for (int i = 0; i < 12; i++)
        key(XK_BackSpace);
    EXPECT_EQ(bells->count() - before, 600 - 512) << "deleting never rings";
    type("ka");
    convert();
    ASSERT_EQ(jmode(), 3);
    ASSERT_GT(jpn()->ct_bun, 1);
    before = bells->count();
    key(XK_Return);
    EXPECT_EQ(jmode(), 1);
    EXPECT_EQ(bells->count(), before + 1) << "the commit did not fit";
    std::string t = text();
    EXPECT_EQ(chrlen(&t[0]), 40);
    EXPECT_EQ(t.substr(0, 1), "a");
    EXPECT_EQ(t.substr(t.size() - 1), "b") << "the text after the caret is kept";
    key(XK_Return);
    EXPECT_EQ(std::string(var), t);
    finish();
    EXPECT_EQ(server_clients(local.name()), 0);
}

// The status line: where the separate panel opens, its title; moving it
// below an application panel grows that panel and shrinking follows when
// Japanese input ends; the candidate counter and the code table's code.
TEST_F(JFront, StatusLine)
{
    ASSERT_EQ(fh, 14);
    ASSERT_EQ(scr->root->rw, 1280);
    ASSERT_EQ(scr->root->rh, 1024);
    focus();
    japanese();
    ASSERT_EQ(jct()->stat, 1);
    Ktcore *status = jct()->jstat->dcore;
    ASSERT_NE(status, nullptr);
    XWindowAttributes a = kt::attributes(dis(), status->kit);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 959);
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 65);
    char *name = nullptr;
    ASSERT_TRUE(XFetchName(dis(), status->kit, &name));
    EXPECT_STREQ(name, "japan status");
    XFree(name);
    ASSERT_NE(status->titl.titl, nullptr);
    EXPECT_EQ(jt::utf8(((Ktbutn *)status->titl.titl)->sym), "日本語ステ―タス");
    Ktcore *panel = nullptr;
    int x, y, w, h;
    EXPECT_EQ(TKjsstat(core, &panel, &x, &y, &w, &h), 1);
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 959, 1280, 65}));

    // the candidate counter on the second page of 23 candidates
    type("ya");
    convert();
    convert();
    ASSERT_EQ(jpn()->fg_mode, 3);
    ASSERT_EQ(jpn()->ct_dou, 23) << "candidates of や";
    convert();
    ASSERT_EQ(jpn()->pt_dou, 9);
    int W = 1280, x0 = 0, y0 = 20;
    EXPECT_TRUE(pixels(status, x0 + W - 3 - 5 * fw, y0 + fh + 12, 5 * fw, fh) ==
                drawn("10/23", 1, 5 * fw, fh));
    key(XK_Escape);
    key(XK_Escape);
    ASSERT_EQ(jmode(), 1);

    // the code table in the kuten notation: 1601 for the first kanji
    key(XK_F5);
    ASSERT_EQ(jmode(), 4);
    key(XK_F6);
    type("1601");
    ASSERT_EQ(jpn()->code->curdat, 1601);
    std::string right = " [" + jt::euc("区点") + ":1601] ";
    int cols = chrlen(&right[0]);
    EXPECT_TRUE(pixels(status, x0 + W - 3 - cols * fw, y0 + fh + 12, cols * fw, fh) ==
                drawn(right, 1, cols * fw, fh));
    key(XK_Escape);
    ASSERT_EQ(jmode(), 1);

    // below the application panel
    int before = kt::attributes(dis(), core->kit).height;
    EXPECT_EQ(TKjsmap(scr->root, core, 0, -1, -1), 1);
    XSync(dis(), False);
    EXPECT_FALSE(TKcorescan(scr->root, status)) << "the separate panel closed";
    EXPECT_EQ(jct()->jstat->dcore, core);
    EXPECT_EQ(kt::attributes(dis(), core->kit).height, before + 2 * fh + 17);
    EXPECT_EQ(TKjsstat(core, &panel, &x, &y, &w, &h), 1);
    EXPECT_EQ(panel, core);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, before, core->ww, 2 * fh + 17}));
    ctl::pump(scr->root);
    // the status box is drawn there: its black frame and white inside
    EXPECT_EQ(scr->pixel(core, 0, before), scr->colour(core, kInk));
    EXPECT_EQ(scr->pixel(core, core->ww / 2, before + 2 * fh + 10), scr->colour(core, kPaper));
    key(XK_space, true);
    ASSERT_EQ(jmode(), 0);
    XSync(dis(), False);
    EXPECT_EQ(jct()->stat, 0);
    EXPECT_EQ(kt::attributes(dis(), core->kit).height, before) << "shrunk back";
    // the next status line goes below the panel again, and back
    japanese();
    ASSERT_EQ(jct()->stat, 1);
    EXPECT_EQ(jct()->jstat->dcore, core);
    EXPECT_EQ(TKjsunmap(scr->root), 1);
    ASSERT_NE(jct()->jstat->dcore, core);
    a = kt::attributes(dis(), jct()->jstat->dcore->kit);
    EXPECT_EQ(std::vector<int>({a.x, a.y, a.width, a.height}), std::vector<int>({0, 959, 1280, 65}));
    XSync(dis(), False);
    EXPECT_EQ(kt::attributes(dis(), core->kit).height, before);
}

// Moving or resizing the separate status panel: the place is taken and
// kept for the next status line; a width under a third of the screen is
// refused, the height never changes.
TEST_F(JFront, SeparatePanelMoves)
{
    focus();
    japanese();
    ASSERT_EQ(jct()->stat, 1);
    Ktcore *status = jct()->jstat->dcore;
    // the panel's geometry callback, as the event loop calls it
    ASSERT_NE(status->psub, nullptr);
    struct Case {
        int x, y, w, h;
        int want_w;
    } cases[] = {
        {100, 200, 300, 90, 1280},      // too narrow: the width stays
        {50, 300, 800, 65, 800},
        {50, 300, 1400, 65, 800},       // wider than the screen
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.x);
        Ktconfig cfg = {k.x, k.y, k.w, k.h, 0};
        EXPECT_EQ(status->psub(status, 0, &cfg), 0);
        XSync(dis(), False);
        XWindowAttributes a = kt::attributes(dis(), status->kit);
        EXPECT_EQ(std::vector<int>({a.x, a.y, a.width, a.height}),
                  std::vector<int>({k.x, k.y, k.want_w, 65}));
        EXPECT_EQ(std::vector<int>({jct()->rx, jct()->ry, jct()->rw, jct()->rh}),
                  std::vector<int>({k.x, k.y, k.want_w, 65}));
    }
    // the next status line opens where the last one stood
    key(XK_space, true);
    ASSERT_EQ(jct()->stat, 0);
    japanese();
    ASSERT_EQ(jct()->stat, 1);
    XWindowAttributes a = kt::attributes(dis(), jct()->jstat->dcore->kit);
    EXPECT_EQ(std::vector<int>({a.x, a.y, a.width, a.height}), std::vector<int>({50, 300, 800, 65}));
}

}  // namespace
