// The multi-line text in a real panel: wrapping and the content extent,
// what its lines draw, the scroll bars and the viewport window coming and
// going with the content, the editing keys typed through XTest, the focus
// switch and its callbacks, selection by dragging and cut buffer 0,
// pasting, and Japanese input through the front end.
#include "../controls/ctl.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <climits>
#include <sys/wait.h>
#include <unistd.h>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kInk[] = "#000000000";
const char kPaper[] = "#255255255";
const char kPanel[] = "#200200200";

// EUC-JP: the kanji word for "kanji", and one kanji of it.
const std::string kKanji = "\xb4\xc1\xbb\xfa";
const std::string kKan = "\xb4\xc1";

struct Call {
    std::string what;
    int code;
    bool operator==(const Call &o) const { return what == o.what && code == o.code; }
};
std::ostream &operator<<(std::ostream &os, const Call &c) { return os << c.what << ":" << c.code; }
std::vector<Call> calls;

int on_begin(Ktcore *, Ktntext *)
{
    calls.push_back({"begin", 0});
    return 0;
}
int on_end(Ktcore *, Ktntext *, int key)
{
    calls.push_back({"end", key});
    return 0;
}
std::string selected;
int on_select(Ktcore *, Ktntext *, char *text, int len)
{
    calls.push_back({"select", len});
    selected = text ? std::string(text, (size_t)len) : std::string("<null>");
    return 0;
}
int on_point(Ktcore *, Ktntext *, int lp, int cp)
{
    calls.push_back({"point", lp * 100 + cp});
    return 0;
}

class NtextTest : public ::testing::Test {
protected:
    ctl::Records records;
    std::deque<std::vector<char>> buffers;
    void SetUp() override
    {
        calls.clear();
        selected.clear();
        old_isub = KTisub;
        KTisub = 0;
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        TKpastlock(0);
        desc = ctl::panel(KWORK, 60, 60, 560, 420, kPanel);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
        fw = core->fnt[0].w;
        fh = core->fnt[0].h;
        bells.reset(new kt::BellWatch(kt::display24(), scr->root->dis));
    }
    void TearDown() override
    {
        if (core)
            TKdelete(core, 2, NULL);
        bells.reset();
        scr.reset();
        KTisub = old_isub;
    }

    // An NTEXT over a buffer of size + 1 bytes holding text.
    Ktntext &make(const std::string &text, int c, int l, int mode = 1, int size = 200,
                  int x = 20, int y = 20)
    {
        buffers.emplace_back((size_t)size + 1, '\0');
        std::vector<char> &b = buffers.back();
        memcpy(b.data(), text.data(), std::min(text.size(), (size_t)size));
        Ktntext t;
        memset(&t, 0, sizeof t);
        t.hed.type = KONTEXT;
        t.hed.flag = 1;
        t.mode = mode;
        t.x = x;
        t.y = y;
        t.c = c;
        t.l = l;
        t.font = 0;
        t.text = b.data();
        t.size = size;
        t.fc = str(kInk);
        t.bc = str(kPaper);
        t.pc = str("#168168168");
        t.hc = str("#255255255");
        t.sc = str("#100100100");
        t.subb = on_begin;
        t.sube = on_end;
        return records.keep(t);
    }
    Display *dis() { return scr->root->dis; }
    bool holds(Ktntext &t)
    {
        return t.inf && t.inf->vtext && scr->root->input == (QID)t.inf->vtext->event;
    }
    // The display lines of a text as TKntltxt walks them.
    std::vector<std::string> lines(Ktntext &t)
    {
        std::vector<std::string> out;
        for (int i = 0;; i++) {
            int len = 0;
            char *p = TKntltxt(&t, i, &len);
            if (!p || len == 0)
                break;
            out.emplace_back(p, (size_t)len);
        }
        return out;
    }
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
    // Panel coordinates of the middle of a cell of the text (frame width 1).
    int cx(Ktntext &t, int col) { return t.x + 2 + col * fw + fw / 2; }
    int cy(Ktntext &t, int line) { return t.y + 2 + line * (fh + 3) + fh / 2; }
    // Pixels of a rectangle of a window.
    std::vector<unsigned long> pixels(Window w, int x, int y, int wd, int ht)
    {
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), w, x, y, (unsigned)wd, (unsigned)ht, AllPlanes, ZPixmap);
        std::vector<unsigned long> px;
        if (!im)
            return px;
        for (int j = 0; j < ht; j++)
            for (int i = 0; i < wd; i++)
                px.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
        return px;
    }
    // What the text drawing gives for s (type 1 normal, 2 reversed) on a
    // scratch panel.
    std::vector<unsigned long> drawn(const std::string &s, int type, int wd, int ht,
                                     const char *bg = kPaper)
    {
        Ktpanel d = ctl::panel(KWORK, 640, 500, wd, ht, bg);
        Ktcore *c = scr->open(&d);
        EXPECT_NE(c, nullptr);
        if (!c)
            return {};
        TKwtext(c, type, str(kInk), str(bg), 0, 0, 0, const_cast<char *>(s.c_str()),
                (int)s.size());
        auto px = pixels(c->kit, 0, 0, wd, ht);
        TKclose(c);
        return px;
    }

    std::unique_ptr<ctl::Screen> scr;
    std::unique_ptr<kt::BellWatch> bells;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
    int old_isub = 0;
};

// Wrapping into display lines of the wrap width and the content extent:
// a 15-column line in 10 columns gives lines of 10 and 5; a final newline
// adds an empty line; a double-width character is never split; a text of
// exactly the wrap width counts a line more, where the caret after it
// stands.
TEST_F(NtextTest, WrapsIntoDisplayLines)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> lines;
        int height;         // content height
        int width;          // content width without the input
        int end_line, end_col;  // the caret at the end of the text
    } cases[] = {
        {"15 columns", "ABCDEFGHIJKLMNO", {"ABCDEFGHIJ", "KLMNO"}, 2, 10, 1, 5},
        {"final newline", "ABCDEFGHIJKLMNO\n", {"ABCDEFGHIJ", "KLMNO\n"}, 3, 10, 2, 0},
        {"exactly the wrap width", "ABCDEFGHIJ", {"ABCDEFGHIJ"}, 2, 10, 1, 0},
        {"newline at the wrap width", "ABCDEFGHIJ\nK", {"ABCDEFGHIJ", "\n", "K"}, 3, 10, 2, 1},
        {"kanji not split", "ABCDEFGHI" + kKan + "Z", {"ABCDEFGHI", kKan + "Z"}, 2, 9, 1, 3},
        {"empty", "", {}, 1, 0, 0, 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        Ktntext &t = make(k.text, 10, 4);
        TKentry(core, 0, &t);
        ASSERT_NE(t.inf, nullptr);
        EXPECT_EQ(t.mc, 10) << "the wrap width is the visible width without the bit";
        EXPECT_EQ(lines(t), k.lines);
        EXPECT_EQ(t.inf->ml, k.height);
        EXPECT_EQ(t.inf->mc, k.width);
        EXPECT_EQ(TKswnt(core, 1, &t, -1, -1), 0);
        ASSERT_TRUE(holds(t));
        EXPECT_EQ(t.inf->lp, k.end_line);
        EXPECT_EQ(t.inf->cp, k.end_col);
        TKdelete(core, 0, &t);
        EXPECT_EQ(t.inf, nullptr);
        EXPECT_EQ(scr->root->input, nullptr);
    }
}

// The lines are drawn from the text area's origin one line height apart:
// each display line shows its text, ruled lines lie under every line but
// the last of a sunken frame, and the caret cell of a text that holds the
// input is boxed.
TEST_F(NtextTest, DrawsLinesRuledLinesAndCaret)
{
    Ktntext &t = make("ABCDEFGHIJKLMNO", 10, 3, 1 | 2 | 4);
    TKentry(core, 0, &t);
    int tx = t.x + 2, ty = t.y + 2;
    EXPECT_EQ(pixels(core->kit, tx, ty, 10 * fw, fh), drawn("ABCDEFGHIJ", 1, 10 * fw, fh));
    EXPECT_EQ(pixels(core->kit, tx, ty + fh + 3, 5 * fw, fh), drawn("KLMNO", 1, 5 * fw, fh));
    unsigned long ink = scr->colour(core, kInk), paper = scr->colour(core, kPaper);
    // ruled lines under lines 0 and 1, none under the last one
    for (int i = 0; i < 3; i++) {
        auto row = pixels(core->kit, tx, ty + i * (fh + 3) + fh + 1, 10 * fw, 1);
        EXPECT_EQ(row, std::vector<unsigned long>((size_t)(10 * fw), i < 2 ? ink : paper))
            << "ruled line under line " << i;
    }
    // the caret at line 1, column 2 in insert mode: the character with a box
    ASSERT_EQ(TKswnt(core, 1, &t, 1, 2), 0);
    auto cellpx = pixels(core->kit, tx + 2 * fw, ty + fh + 3, fw, fh);
    auto plain = drawn("M", 1, fw, fh);
    ASSERT_EQ(cellpx.size(), plain.size());
    EXPECT_NE(cellpx, plain);
    EXPECT_EQ(cellpx[0], ink) << "the box's corner";
    EXPECT_EQ(cellpx[(size_t)(fw * fh / 2 + fw / 2)], plain[(size_t)(fw * fh / 2 + fw / 2)]);
}

// A text with the vertical bar bit gets a viewport window and a bar while
// its content is higher than the viewport; when the content shrinks the
// bar goes and the scroll position comes back so that no empty space
// shows.  A viewport whose background is "back" takes the owner's.
TEST_F(NtextTest, ScrollBarFollowsTheContent)
{
    Ktntext &t = make("1\n2\n3\n4\n5\n6", 10, 2, 1 | 0x10);
    t.ml = 50;
    t.bc = str("back");
    TKentry(core, 0, &t);
    ASSERT_NE(t.inf, nullptr);
    ASSERT_NE(t.inf->vcore, core) << "a viewport window of its own";
    ASSERT_NE(t.inf->vsbar, nullptr);
    EXPECT_EQ(t.inf->hsbar, nullptr);
    EXPECT_EQ(t.inf->vsbar->ll, 6);
    EXPECT_EQ(t.inf->vsbar->bl, 2);
    Ktcore *vc = t.inf->vcore;
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return vc->stat == 1;
    }));
    EXPECT_EQ(scr->pixel(vc, vc->ww - 1, vc->wh - 1), scr->colour(core, kPanel))
        << "the viewport shows the owner's background";

    // button 3 in the bar pages forward; the wheel over the text is
    // swallowed
    Ktnsbar *bar = t.inf->vsbar;
    scr->click(core, bar->x + bar->w / 2, bar->y + bar->h / 2, 3);
    EXPECT_EQ(t.inf->sl, 2);
    EXPECT_EQ(bar->bp, 2);
    EXPECT_EQ(pixels(vc->kit, 0, 0, fw, fh), drawn("3", 1, fw, fh, kPanel));
    scr->click(core, cx(t, 1), cy(t, 0), 5);
    EXPECT_EQ(t.inf->sl, 2);
    EXPECT_EQ(TKntextsbar(&t, 0), bar);
    EXPECT_EQ(TKntextsbar(&t, 4), nullptr);
    EXPECT_EQ(TKntextsbar(&t, 8), nullptr);

    // erasing unmaps the viewport window (the exposure this causes in the
    // panel draws the entered text again), drawing maps it again
    TKerase(core, 0, &t);
    EXPECT_EQ(t.inf->mf, 0);
    EXPECT_EQ(kt::attributes(dis(), vc->kit).map_state, IsUnmapped);
    TKdisplay(core, 0, &t);
    EXPECT_EQ(t.inf->mf, 1);
    EXPECT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return kt::attributes(dis(), vc->kit).map_state == IsViewable;
    }));

    TKntscl(core, &t, 3, 0);
    int sc = -1, sl = -1;
    TKntextposi(&t, &sc, &sl);
    EXPECT_EQ(sl, 3);
    EXPECT_EQ(sc, 0);
    // the line shown first is now "4"
    EXPECT_EQ(pixels(vc->kit, 0, 0, fw, fh), drawn("4", 1, fw, fh, kPanel));
    EXPECT_EQ(t.inf->ntw[0].pl, t.text + 6);

    // the application shortens the text and redraws it
    int bx = t.inf->vsbar->x, by = t.inf->vsbar->y;
    strcpy(t.text, "1\n2");
    TKdisplay(core, 0, &t);
    EXPECT_EQ(t.inf->vsbar, nullptr);
    TKntextposi(&t, &sc, &sl);
    EXPECT_EQ(sl, 0);
    EXPECT_EQ(t.inf->ntw[0].pl, t.text);
    EXPECT_EQ(scr->pixel(core, bx + 8, by + 8), scr->colour(core, kPanel)) << "bar erased";
    for (QID e = core->evpt.top; e; e = e->fore)
        EXPECT_NE(((Ktpevnt *)e)->type, -12) << "no bar area left";
}

// What the user types, one case per row: the text, where the caret
// stands and the mode before the keys, the keys, and the text, the caret,
// the bells, whether the text still holds the input and the end
// callbacks after them.
TEST_F(NtextTest, EditingKeys)
{
    struct Case {
        const char *name;
        std::string text;
        int c, l, size;
        int line, col;          // caret before
        bool replace;
        std::vector<KeySym> keys;
        std::string want;
        int wline, wcol;        // caret after (when still holding)
        int bells;
        bool holds;
        std::vector<Call> ends;
    } cases[] = {
        {"BackSpace at a line start joins the lines", "ab\ncd", 10, 3, 50, 1, 0, false,
         {XK_BackSpace}, "abcd", 0, 2, 0, true, {}},
        {"BackSpace at the very start rings", "ab", 10, 3, 50, 0, 0, false, {XK_BackSpace},
         "ab", 0, 0, 1, true, {}},
        {"BackSpace after a wrap deletes the wrapped line's last character", "abcdefghijkl",
         10, 3, 50, 1, 0, false, {XK_BackSpace}, "abcdefghikl", 0, 9, 0, true, {}},
        {"Tab rings and keeps the input", "ab", 10, 3, 50, 0, 2, false, {XK_Tab}, "ab", 0, 2,
         1, true, {}},
        {"Return inserts a newline in a multi-line text", "ab", 10, 3, 50, 0, 1, false,
         {XK_Return}, "a\nb", 1, 0, 0, true, {}},
        {"Return ends a one-line text with 13", "ab", 10, 1, 50, 0, 1, false, {XK_Return},
         "ab", 0, 0, 0, false, {{"end", 13}}},
        {"Escape ends the input with 27", "ab", 10, 3, 50, 0, 1, false, {XK_Escape}, "ab", 0,
         0, 0, false, {{"end", 27}}},
        {"overwrite never overwrites a newline", "ab\ncd", 10, 3, 50, 0, 1, true,
         {XK_x, XK_y, XK_z}, "axyz\ncd", 0, 4, 0, true, {}},
        {"right arrow on the newline of the last allowed line rings", "ab\ncd\n", 10, 2, 50,
         1, 2, false, {XK_Right}, "ab\ncd\n", 1, 2, 1, true, {}},
        {"right arrow past a newline goes to the next line", "ab\ncd", 10, 3, 50, 0, 2,
         false, {XK_Right}, "ab\ncd", 1, 0, 0, true, {}},
        {"left arrow at column 0 goes to the end of the previous line", "ab\ncd", 10, 3, 50,
         1, 0, false, {XK_Left}, "ab\ncd", 0, 2, 0, true, {}},
        {"down arrow on the last line rings", "ab\ncd", 10, 3, 50, 1, 1, false, {XK_Down},
         "ab\ncd", 1, 1, 1, true, {}},
        {"Delete at the end of the text rings", "ab", 10, 3, 50, 0, 2, false, {XK_Delete},
         "ab", 0, 2, 1, true, {}},
        {"Delete joins with the next line", "ab\ncd", 10, 3, 50, 0, 2, false, {XK_Delete},
         "abcd", 0, 2, 0, true, {}},
        {"typing to the wrap width puts the caret on the next line", "abcd", 5, 3, 50, 0, 4,
         false, {XK_e}, "abcde", 1, 0, 0, true, {}},
        {"a full buffer keeps its text", "abcde", 10, 3, 6, 0, 2, false, {XK_x, XK_y},
         "abxcde", 0, 3, 1, true, {}},
        {"the line limit keeps the text", "abcd\nfghi", 5, 2, 50, 0, 4, false,
         {XK_Return}, "abcd\nfghi", 0, 4, 1, true, {}},
        {"insert/replace toggle", "abc", 10, 3, 50, 0, 0, false, {XK_Insert, XK_x}, "xbc", 0,
         1, 0, true, {}},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        calls.clear();
        scr->root->im = k.replace ? 1 : 0;
        Ktntext &t = make(k.text, k.c, k.l, 1, k.size);
        TKentry(core, 0, &t);
        ASSERT_EQ(TKswnt(core, 1, &t, k.line, k.col), 0);
        ASSERT_TRUE(holds(t));
        ASSERT_EQ(t.inf->lp, k.line);
        ASSERT_EQ(t.inf->cp, k.col);
        calls.clear();
        int before = bells->count();
        for (KeySym s : k.keys)
            key(s);
        EXPECT_EQ(std::string(t.text), k.want);
        EXPECT_EQ(bells->count() - before, k.bells);
        EXPECT_EQ(holds(t), k.holds);
        EXPECT_EQ(t.flg, k.holds ? 1 : 0);
        if (k.holds) {
            EXPECT_EQ(t.inf->lp, k.wline);
            EXPECT_EQ(t.inf->cp, k.wcol);
        }
        EXPECT_EQ(calls, k.ends);
        EXPECT_EQ((int)strlen(t.text) <= t.size, true);
        TKdelete(core, 0, &t);
    }
    scr->root->im = 0;
}

// The focus switch: entering with flg set gives the input at the start
// with the begin callback; another text taking the input ends the first
// one without its end callback (code 0), unless KTisub is on; dropping
// calls nothing.
TEST_F(NtextTest, FocusSwitchAndCallbacks)
{
    Ktntext &a = make("first", 10, 2, 1, 50, 20, 20);
    Ktntext &b = make("second", 10, 2, 1, 50, 20, 120);
    a.flg = 1;
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    EXPECT_TRUE(holds(a));
    EXPECT_EQ(a.inf->lp, 0);
    EXPECT_EQ(a.inf->cp, 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"begin", 0}}));
    calls.clear();
    EXPECT_EQ(TKswnt(core, 1, &b, 0, 3), 0);
    EXPECT_TRUE(holds(b));
    EXPECT_EQ(a.flg, 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"begin", 0}})) << "no end callback for code 0";
    calls.clear();
    KTisub = 1;
    EXPECT_EQ(TKswnt(core, 1, &a, 0, 0), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"end", 0}, {"begin", 0}}));
    calls.clear();
    int kobj_code = TKkeyobj(core, NULL, NULL);
    EXPECT_EQ(kobj_code, KONTEXT);
    int cp = -2, lp = -2;
    EXPECT_EQ(TKkeyposi(core, (Ktobj *)&a, &cp, &lp, NULL, NULL), 0);
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(lp, 0);
    EXPECT_EQ(TKkeydel(core), 0);
    EXPECT_FALSE(holds(a));
    EXPECT_TRUE(calls.empty()) << "dropping calls nothing";
    EXPECT_EQ(TKntcplp(&a, &cp, &lp), 0);
    EXPECT_EQ(cp, -1);
    EXPECT_EQ(lp, -1);
}

// A text taking the input takes the X focus with the way back the focus
// had; a focus following the pointer (or one already fallen back to the
// root) reports no way back, and the keyboard must not be left with no
// focus at all once the text's panel is gone: it follows the pointer
// again, or stays with the root.
TEST_F(NtextTest, TheKeyboardIsNotLeftWithoutFocusWhenTheTextGoes)
{
    Window rootw = DefaultRootWindow(dis());
    const struct {
        const char *what;
        Window before, after;
    } cases[] = {
        {"focus following the pointer", PointerRoot, PointerRoot},
        {"focus on the root", rootw, rootw},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        XSetInputFocus(dis(), k.before, RevertToNone, CurrentTime);
        Ktpanel d = ctl::panel(KWORK, 300, 200, 240, 120, kPaper);
        Ktcore *c = scr->open(&d);
        ASSERT_NE(c, nullptr);
        Ktntext &t = make("text", 10, 2, 1, 50, 20, 20);
        TKentry(c, 0, &t);
        ASSERT_EQ(TKswnt(c, 1, &t, 0, 0), 0);
        ASSERT_TRUE(holds(t));
        Window f = 0;
        int rev = -1;
        XGetInputFocus(dis(), &f, &rev);
        EXPECT_EQ(f, t.inf->vcore->kit) << "the text's window has the focus";
        TKclose(c);
        XSync(dis(), False);
        XGetInputFocus(dis(), &f, &rev);
        EXPECT_EQ(f, k.after);
    }
    XSetInputFocus(dis(), PointerRoot, RevertToNone, CurrentTime);
}

// Dragging with button 1 selects and the release copies the selection to
// cut buffer 0 and reports it; a release away from the press with no
// motion between selects nothing and leaves cut buffer 0 alone; a release
// near the press is a click that gives the text the input at the pointer.
TEST_F(NtextTest, DragSelectionAndClicks)
{
    Ktntext &t = make("hello world\nsecond", 20, 3);
    TKentry(core, 0, &t);
    TKntcallback(core, &t, 0, (KTfunc)on_point);
    TKntcallback(core, &t, 1, (KTfunc)on_select);

    // a drag from column 0 to column 4 of line 0, then on to line 1
    scr->press(core, cx(t, 0), cy(t, 0));
    scr->move(core, cx(t, 4), cy(t, 0));
    EXPECT_EQ(t.inf->scp, 0);
    EXPECT_EQ(t.inf->ecp, 4);
    scr->move(core, cx(t, 2), cy(t, 1));
    scr->release(core, cx(t, 2), cy(t, 1));
    int n = 0;
    char *cut = XFetchBytes(dis(), &n);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut, (size_t)n), "hello world\nsec");
    XFree(cut);
    EXPECT_EQ(selected, "hello world\nsec");
    EXPECT_EQ(calls, (std::vector<Call>{{"select", 15}}));
    EXPECT_EQ(scr->root->aobj, (Ktobj *)&t);
    EXPECT_FALSE(holds(t)) << "a drag does not take the input";
    // the selected characters are drawn in reverse
    int tx = t.x + 2, ty = t.y + 2;
    EXPECT_EQ(pixels(core->kit, tx, ty, 5 * fw, fh), drawn("hello", 2, 5 * fw, fh));

    // press, move without the motion reaching the toolkit, release
    calls.clear();
    XStoreBytes(dis(), "keep", 4);
    scr->press(core, cx(t, 0), cy(t, 0));
    int rx, ry;
    scr->to_root(core, cx(t, 6), cy(t, 0), &rx, &ry);
    kt::move_to(dis(), rx, ry);
    XEvent e;
    while (XCheckTypedEvent(dis(), MotionNotify, &e)) {
    }
    kt::button(dis(), 1, false);
    ctl::pump(scr->root);
    cut = XFetchBytes(dis(), &n);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut, (size_t)n), "keep");
    XFree(cut);
    EXPECT_EQ(calls, (std::vector<Call>{{"select", 0}}));
    EXPECT_EQ(selected, "<null>");
    EXPECT_EQ(t.inf->scp, -1);

    // a click: press and release within half a cell
    calls.clear();
    scr->press(core, cx(t, 2), cy(t, 1));
    scr->release(core, cx(t, 2) + 1, cy(t, 1));
    EXPECT_TRUE(holds(t));
    EXPECT_EQ(t.inf->lp, 1);
    EXPECT_EQ(t.inf->cp, 2);
    EXPECT_EQ(calls, (std::vector<Call>{{"begin", 0}, {"point", 102}}));
}

// Button 2 in the text that holds the input pastes cut buffer 0 at the
// caret as text in the display encoding: an EUC-JP kanji goes in whole
// (its bytes in 0xA0-0xDF are no half-width kana), a lead byte without its
// trail is left out, what does not fit is cut from the pasted text (whole
// characters) with the bell and the text after the caret stays; an empty
// cut buffer rings; the paste lock stops it.
TEST_F(NtextTest, PastesCutBufferAsText)
{
    struct Case {
        const char *name;
        std::string text;
        int size;
        int col;
        std::string cut;
        int lock;
        std::string want;
        int bells;
    } cases[] = {
        {"a kanji word", "ab", 50, 2, kKanji, 0, "ab" + kKanji, 0},
        {"a trailing lead byte is dropped", "ab", 50, 1, "x\xb4", 0, "axb", 0},
        {"cut to the room left", "abcde", 7, 2, kKanji, 0, "ab" + kKan + "cde", 1},
        {"a kanji never split", "abcde", 6, 2, kKan, 0, "abcde", 1},
        {"empty cut buffer", "ab", 50, 1, "", 0, "ab", 1},
        {"paste lock", "ab", 50, 1, "xy", 2, "ab", 0},
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.name);
        Ktntext &t = make(k.text, 20, 2, 1, k.size);
        TKentry(core, 0, &t);
        ASSERT_EQ(TKswnt(core, 1, &t, 0, k.col), 0);
        TKpastlock(k.lock);
        XStoreBytes(dis(), k.cut.data(), (int)k.cut.size());
        int before = bells->count();
        scr->click(core, cx(t, k.col), cy(t, 0), 2);
        EXPECT_EQ(std::string(t.text), k.want);
        EXPECT_EQ(bells->count() - before, k.bells);
        EXPECT_LE((int)strlen(t.text), t.size);
        TKpastlock(0);
        TKdelete(core, 0, &t);
    }
}

// Scrolled sideways in its viewport window, a double-width character that
// straddles the left edge shows its right half in the first column; keys
// reach a text whose viewport is a window of its own.
TEST_F(NtextTest, HorizontalScrollShowsHalfCharacters)
{
    Ktntext &t = make("A" + kKan + "BCDEFGHIJ", 4, 2, 1 | 0x20);
    t.mc = 20;
    TKentry(core, 0, &t);
    ASSERT_NE(t.inf->vcore, core);
    ASSERT_NE(t.inf->hsbar, nullptr);
    EXPECT_EQ(t.inf->hsbar->ll, 12);
    Ktcore *vc = t.inf->vcore;
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return vc->stat == 1;
    }));
    TKntscl(core, &t, 0, 2);
    EXPECT_EQ(t.inf->sc, 2);
    EXPECT_EQ(t.inf->ntw[0].po, -1);
    auto ref = drawn(kKan + "B", 1, 3 * fw, fh);
    std::vector<unsigned long> half;
    for (int j = 0; j < fh; j++)
        for (int i = fw; i < 3 * fw; i++)
            half.push_back(ref[(size_t)(j * 3 * fw + i)]);
    EXPECT_EQ(pixels(vc->kit, 0, 0, 2 * fw, fh), half);

    ASSERT_EQ(TKswnt(core, 1, &t, 0, 12), 0);
    EXPECT_EQ(scr->root->incore, vc);
    type("xy");
    EXPECT_EQ(std::string(t.text), "A" + kKan + "BCDEFGHIJxy");
    EXPECT_EQ(t.inf->hsbar->ll, 15) << "14 columns and the caret's";
    EXPECT_EQ(t.inf->hsbar->bp, 11);
    EXPECT_EQ(t.inf->sc, 11) << "scrolled so that the caret shows";
}

// A viewport whose background is "back" takes the owner's background
// name; a name too long for the copy is not cut into another colour.
TEST_F(NtextTest, LongBackgroundNameIsNotCut)
{
    // 255, 0, 0 in channels of 22 digits: 67 characters
    std::string red = "#" + std::string(19, '0') + "255" + std::string(22, '0') +
                      std::string(22, '0');
    Ktpanel d = ctl::panel(KWORK, 100, 500, 300, 120, red.c_str());
    Ktcore *c = scr->open(&d);
    ASSERT_NE(c, nullptr);
    Ktntext &t = make("1\n2\n3", 10, 2, 1 | 0x10);
    t.ml = 10;
    t.bc = str("back");
    TKentry(c, 0, &t);
    ASSERT_NE(t.inf->vcore, c);
    Ktcore *vc = t.inf->vcore;
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return vc->stat == 1;
    }));
    EXPECT_EQ(scr->pixel(vc, vc->ww - 1, vc->wh - 1), scr->colour(c, red.c_str()));
    EXPECT_EQ(scr->colour(c, red.c_str()), scr->colour(c, "#255000000"));
    TKdelete(c, 0, &t);
    TKclose(c);
}

// Japanese typed into the text through the front end lands in the
// application's buffer as EUC-JP; the pending reading is drawn underlined
// from the caret on.
TEST_F(NtextTest, JapaneseInputThroughTheFrontEnd)
{
    kt::EnvVar jsrv("JSERVER", kt::jserver().c_str());
    kt::EnvVar wnnpath("TK_WNN_PATH", KIT_SOURCE_DIR "/tests/japanese/data");
    Ktntext &t = make("ab\n", 20, 3);
    TKentry(core, 0, &t);
    ASSERT_EQ(TKswnt(core, 1, &t, 0, 2), 0);
    {
        kt::WnnLock lock;
        key(XK_space, true);
    }
    ASSERT_EQ(t.inf->jmode, 1);
    type("kanji");
    EXPECT_EQ(t.inf->jmode, 2);
    EXPECT_EQ(std::string(t.text), "ab\n") << "nothing committed while typing";
    int tx = t.x + 2, ty = t.y + 2;
    auto under = pixels(core->kit, tx + 2 * fw, ty + fh - 1, 6 * fw, 1);
    EXPECT_EQ(under, std::vector<unsigned long>((size_t)(6 * fw), scr->colour(core, kInk)))
        << "the reading underlined at the caret";
    key(XK_F1);
    ASSERT_EQ(t.inf->jmode, 3);
    key(XK_Return);
    EXPECT_EQ(std::string(t.text), "ab" + kKanji + "\n");
    EXPECT_EQ(t.inf->cp, 6);
    key(XK_Return);
    EXPECT_EQ(std::string(t.text), "ab" + kKanji + "\n\n") << "Return with nothing pending";

    // a text with a viewport window of its own: typing pending there,
    // committed when the text gives up the input
    Ktntext &w = make("", 20, 2, 1 | 0x10, 50, 20, 200);
    w.ml = 10;
    TKentry(core, 0, &w);
    ASSERT_NE(w.inf->vcore, core);
    ASSERT_TRUE(kt::wait_for([&] {
        ctl::pump(scr->root);
        return w.inf->vcore->stat == 1;
    }));
    ASSERT_EQ(TKswnt(core, 1, &w, 0, 0), 0);
    EXPECT_FALSE(holds(t));
    key(XK_space, true);
    ASSERT_EQ(w.inf->jmode, 1);
    type("kanji");
    key(XK_F1);
    ASSERT_EQ(w.inf->jmode, 3);
    EXPECT_EQ(TKkeyoff(core), 0);
    EXPECT_EQ(std::string(w.text), kKanji) << "the pending clauses committed";
    EXPECT_EQ(w.inf->jmode, 0);
    EXPECT_EQ(w.inf->jpn, nullptr);
    {
        kt::WnnLock lock;   // the display closes its conversion buffer
        TKdelete(core, 2, NULL);
        scr.reset();
        core = nullptr;
    }
}

int refuse_begin(Ktcore *, Ktntext *)
{
    calls.push_back({"refuse", 0});
    return 7;
}
int hook_on(Ktcore *, Ktobj *)
{
    calls.push_back({"inon", 0});
    return 0;
}
int hook_off(Ktcore *, Ktobj *)
{
    calls.push_back({"inoff", 0});
    return 0;
}

// A begin callback's non-zero result takes the input away again and is
// the switch's result; the activation hooks see a text take and give up
// the input; a drag in another text clears the first text's selection;
// the arrow steps reach the bars, also those made later.
TEST_F(NtextTest, CallbackResultsHooksAndSelectionOwner)
{
    Ktntext &a = make("first text", 12, 2, 1 | 0x10, 50, 20, 20);
    a.ml = 10;
    Ktntext &b = make("second text", 12, 2, 1, 50, 20, 140);
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    TKntextinc(&a, 1, 2);
    EXPECT_EQ(a.inf->vsbar, nullptr);
    b.subb = refuse_begin;
    EXPECT_EQ(TKswnt(core, 1, &b, 0, 0), 7);
    EXPECT_FALSE(holds(b));
    EXPECT_EQ(b.flg, 0);
    EXPECT_EQ(scr->root->input, nullptr);

    TKinext(hook_on, hook_off);
    calls.clear();
    EXPECT_EQ(TKswnt(core, 1, &a, 0, 0), 0);
    key(XK_Return);
    key(XK_Return);
    ASSERT_NE(a.inf->vsbar, nullptr) << "four lines in two: the bar comes";
    EXPECT_EQ(a.inf->vsbar->event->ic, 2) << "with the step set before";
    EXPECT_EQ(TKkeyoff(core), 0);
    TKinext(nullptr, nullptr);
    EXPECT_EQ(calls, (std::vector<Call>{{"begin", 0}, {"inon", 0}, {"inoff", 0}}))
        << "no end callback for 225 without KTisub";

    // a selection in a, then one in b
    int ax = a.x + 2, ay = a.y + 2;
    scr->press(core, ax + fw / 2, ay + fh / 2);
    scr->move(core, ax + 3 * fw + fw / 2, ay + fh / 2);
    scr->release(core, ax + 3 * fw + fw / 2, ay + fh / 2);
    EXPECT_EQ(a.inf->scp, 0);
    EXPECT_EQ(scr->root->aobj, (Ktobj *)&a);
    scr->press(core, cx(b, 0), cy(b, 0));
    scr->move(core, cx(b, 2), cy(b, 0));
    EXPECT_EQ(a.inf->scp, -1) << "the first text's selection cleared";
    scr->release(core, cx(b, 2), cy(b, 0));
    EXPECT_EQ(scr->root->aobj, (Ktobj *)&b);
}

// Advancing a position over inserted bytes from anywhere in the int
// range: a column past the wrap width or a line past the limit is taken as
// it is (the first character then starts a new line, or the walk stops at
// the limit) and a length of INT_MAX walks to the end of the text; a
// length of 0 or less leaves the position.
TEST_F(NtextTest, AdvancingFromPositionsOutsideTheText)
{
    Ktntext &t = make("abc\ndef ghi\nxyz", 10, 4, 1, 200);
    t.ml = 6;
    TKentry(core, 0, &t);
    ASSERT_NE(t.inf, nullptr);
    struct Case {
        int cp, lp, len;
        int want_cp, want_lp;
    } cases[] = {
        {0, 0, 2, 2, 0},                    // within the first line
        {0, 0, 4, 0, 1},                    // over its newline
        {0, 0, INT_MAX, 3, 2},              // to the end of the text
        {1, 0, 0, 1, 0},
        {1, 0, -5, 1, 0},
        {1, 0, INT_MIN, 1, 0},
        {INT_MAX, 0, 1, 1, 1},              // d starts a new line
        {INT_MAX, 1, INT_MAX, 3, 2},
        {0, INT_MAX, 3, 0, INT_MAX},        // at the limit already
    };
    for (const Case &c : cases) {
        int cp = c.cp, lp = c.lp;
        TKntadpt(&t, &cp, &lp, c.len);
        EXPECT_EQ(cp, c.want_cp) << c.cp << "," << c.lp << " + " << c.len;
        EXPECT_EQ(lp, c.want_lp) << c.cp << "," << c.lp << " + " << c.len;
    }
    TKdelete(core, 0, &t);
}

// The line table for c columns and l lines: a table that fits has one
// entry per line, each with its own writable slice block of 2c + 6 bytes,
// and the end entry (ct -1, po c); counts below 1 count as 1.  A table
// larger than an allocation can ask for ends the program as exhausted
// memory does, with the allocator's message, and is never made smaller
// than asked.
TEST(NtextLineTable, SizesThatFitAndSizesThatCannot)
{
    struct Fits {
        int c, l, want_c, want_l;
    } fits[] = {{5, 3, 5, 3}, {0, 0, 1, 1}, {-5, -7, 1, 1}, {1, 200, 1, 200}, {4000, 2, 4000, 2}};
    for (const Fits &f : fits) {
        SCOPED_TRACE(std::to_string(f.c) + " x " + std::to_string(f.l));
        Ktntw *t = TKntntw(f.c, f.l);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < f.want_l; i++) {
            memset(t[i].pt, 'x', 2 * (size_t)f.want_c + 6);
            if (i > 0) {
                EXPECT_EQ(t[i].pt - t[i - 1].pt, 2 * f.want_c + 6);
            }
        }
        EXPECT_EQ(t[f.want_l].ct, -1);
        EXPECT_EQ(t[f.want_l].po, f.want_c);
        free(t);
    }

    const int too_big[][2] = {{INT_MAX, 1}, {1, INT_MAX}, {INT_MAX, INT_MAX}, {1 << 30, 4},
                              {3, 1 << 28}};
    for (const auto &b : too_big) {
        SCOPED_TRACE(std::to_string(b[0]) + " x " + std::to_string(b[1]));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[1], 2);
            Ktntw *t = TKntntw(b[0], b[1]);
            _exit(t ? 3 : 4);
        }
        close(fds[1]);
        std::string err;
        char buf[256];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            err.append(buf, (size_t)n);
        close(fds[0]);
        int st = 0;
        ASSERT_EQ(waitpid(pid, &st, 0), pid);
        ASSERT_TRUE(WIFEXITED(st)) << "ended by signal " << WTERMSIG(st) << "\n" << err;
        EXPECT_NE(WEXITSTATUS(st), 0);
        EXPECT_NE(WEXITSTATUS(st), 3) << "a table was made";
        EXPECT_EQ(err, "### Memory empty error !! ###\n");
    }
}

}  // namespace
