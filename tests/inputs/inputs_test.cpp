// The input field and the item text in a real panel: what they make,
// draw and free, how they take and give up the keyboard, what XTest keys
// do to the application's buffer, and the bounds of that buffer.
#include "../controls/ctl.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ctl::str;

namespace {

const char kInk[] = "#200000000";
const char kFace[] = "#255255255";
const char kPanel[] = "#192192192";

// What the callbacks saw: who, and the key (-1 for a begin callback).
struct Seen {
    std::string who;
    int key;
    bool operator==(const Seen &o) const { return who == o.who && key == o.key; }
};
std::ostream &operator<<(std::ostream &os, const Seen &s) { return os << s.who << ":" << s.key; }
std::vector<Seen> seen;

int in_begin(Ktcore *, Ktinput *f)
{
    seen.push_back({(const char *)f->id, -1});
    return 0;
}
int in_end(Ktcore *, Ktinput *f, int key)
{
    seen.push_back({(const char *)f->id, key});
    return 0;
}
int it_begin(Ktcore *, Ktitext *f)
{
    seen.push_back({(const char *)f->id, -1});
    return 0;
}
int it_end(Ktcore *, Ktitext *f, int key)
{
    seen.push_back({(const char *)f->id, key});
    return 0;
}

// An application buffer of exactly n bytes on the heap, so that a write
// past it is caught by the sanitizer build.
struct Buffer {
    explicit Buffer(size_t n, const char *init = "") : n(n), p((char *)calloc(1, n))
    {
        strncpy(p, init, n - 1);
    }
    ~Buffer() { free(p); }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    size_t n;
    char *p;
};

class Wrappers : public ::testing::Test {
protected:
    ctl::Records records;
    std::vector<std::unique_ptr<Buffer>> buffers;
    void SetUp() override
    {
        seen.clear();
        old_isub = KTisub;
        old_wchar = KTwchar;
        KTisub = 0;
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        scr->root->im = 0;
        desc = ctl::panel(KWORK, 60, 60, 480, 300, kPanel);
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
        KTwchar = old_wchar;
    }
    char *buffer(size_t n, const char *init = "")
    {
        buffers.emplace_back(new Buffer(n, init));
        return buffers.back()->p;
    }
    Ktinput &input(const char *name, int mode, int x, int y, int len, int font, char *buff)
    {
        Ktinput f;
        memset(&f, 0, sizeof f);
        f.hed.type = KOINPUT;
        f.hed.flag = 1;
        f.mode = mode;
        f.x = x;
        f.y = y;
        f.len = len;
        f.font = font;
        f.buff = buff;
        f.fc = str(kInk);
        f.bc = str(kFace);
        f.id = (XID)name;
        f.subb = in_begin;
        f.sube = in_end;
        return records.keep(f);
    }
    Ktitext &itext(const char *name, int mode, int x, int y, int c, int l, char *text)
    {
        Ktitext f;
        memset(&f, 0, sizeof f);
        f.hed.type = KOITEXT;
        f.hed.flag = 1;
        f.mode = mode;
        f.x = x;
        f.y = y;
        f.c = c;
        f.l = l;
        f.font = 0;
        f.text = text;
        f.fc = str(kInk);
        f.bc = str(kFace);
        f.id = (XID)name;
        f.subb = it_begin;
        f.sube = it_end;
        return records.keep(f);
    }
    Display *dis() { return scr->root->dis; }
    void key(KeySym sym, bool shift = false)
    {
        KeyCode kc = XKeysymToKeycode(dis(), sym);
        ASSERT_NE(kc, 0) << "no key for " << sym;
        if (XkbKeycodeToKeysym(dis(), kc, 0, 0) != sym && XkbKeycodeToKeysym(dis(), kc, 0, 1) == sym)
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
    unsigned long colour(const char *c) { return scr->colour(core, c); }
    unsigned long pixel(int x, int y)
    {
        XSync(dis(), False);
        return scr->pixel(core, x, y);
    }
    std::unique_ptr<ctl::Screen> scr;
    std::unique_ptr<kt::BellWatch> bells;
    Ktpanel desc;
    Ktcore *core = nullptr;
    int fw = 0, fh = 0;
    int old_isub = 0, old_wchar = 1;
};

// The inner text's frame: its top and bottom edge in the middle.
struct Edges {
    unsigned long top, bottom;
};

class InputTest : public Wrappers {
protected:
    bool holds(Ktinput &f)
    {
        Ktntext *t = f.event ? f.event->ntext : nullptr;
        return t && t->inf && t->inf->vtext && scr->root->input == (QID)t->inf->vtext->event;
    }
    Edges edges(Ktinput &f)
    {
        Ktntext *t = f.event->ntext;
        int w = 2 + t->c * fw + 2, h = 2 + (fh + 3) - 1;
        return {pixel(t->x + w / 2, t->y), pixel(t->x + w / 2, t->y + h - 1)};
    }
};

// An input of 10 characters edits 10 columns, 20 with a two-byte font in
// its slot, and holds 2 bytes per column with the two-byte encoding; keys
// past the last column ring and change nothing; Tab rings and keeps the
// input; Return ends it and gives the end callback 13.
TEST_F(InputTest, EditsItsColumnsAndEndsWithReturn)
{
    struct Case {
        int font, columns;
    } cases[] = {{0, 10}, {1, 20}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.font);
        seen.clear();
        char *buff = buffer(2 * k.columns + 1);
        Ktinput &f = input("in", 1, 30, 30 + 40 * k.font, 10, k.font, buff);
        TKentry(core, 0, &f);
        ASSERT_NE(f.event, nullptr);
        Ktntext *t = f.event->ntext;
        EXPECT_EQ(t->c, k.columns);
        EXPECT_EQ(t->l, 1);
        EXPECT_EQ(t->size, 2 * k.columns);
        EXPECT_EQ(t->id, (XID)&f);

        EXPECT_EQ(TKswin(core, 1, &f), 0);
        EXPECT_TRUE(holds(f));
        EXPECT_EQ(f.flg, 1);
        type(std::string((size_t)k.columns + 2, 'a'));
        EXPECT_EQ(std::string(buff), std::string((size_t)k.columns, 'a'));
        int cp = -5;
        EXPECT_EQ(TKincp(&f, &cp), 0);
        EXPECT_EQ(cp, k.columns - 1) << "the caret stops on the last column";

        int before = bells->count();
        key(XK_Tab);
        EXPECT_EQ(bells->count() - before, 1);
        EXPECT_TRUE(holds(f));
        key(XK_Return);
        EXPECT_FALSE(holds(f));
        EXPECT_EQ(f.flg, 0);
        EXPECT_EQ(seen, (std::vector<Seen>{{"in", -1}, {"in", 13}}));
        Ktobj *obj = nullptr;
        EXPECT_EQ(TKkeyobj(core, &obj, nullptr), -1);
        TKdelete(core, 0, &f);
        EXPECT_EQ(f.event, nullptr);
    }
}

// The focus switch and the caret query refuse what is not an entered
// input; switching off a field without the input does nothing.  Through
// the core's input calls an input is found as the holder, with its caret.
TEST_F(InputTest, SwitchAndCaretThroughTheCore)
{
    char *buff = buffer(41, "abc");
    Ktinput &f = input("in", 1, 30, 30, 10, 0, buff);
    int cp = -5;
    EXPECT_EQ(TKincp(&f, &cp), -1) << "no inner text yet";
    EXPECT_EQ(TKswin(core, 1, &f), 0);
    EXPECT_EQ(f.flg, 0);
    TKentry(core, 0, &f);
    EXPECT_EQ(TKswin(core, 0, &f), 0);
    EXPECT_TRUE(seen.empty());

    EXPECT_EQ(TKkeysw(core, &f.hed, 1, 0, 0), 0);
    ASSERT_TRUE(holds(f));
    Ktobj *obj = nullptr;
    Ktcore *where = nullptr;
    EXPECT_EQ(TKkeyobj(core, &obj, &where), KOINPUT);
    EXPECT_EQ(obj, &f.hed);
    EXPECT_EQ(where, core);
    EXPECT_EQ(TKkeyposi(core, &f.hed, &cp, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(cp, 3) << "the caret goes to the end of a short text";
    type("de");
    EXPECT_STREQ(buff, "abcde");
    EXPECT_EQ(TKkeyoff(core), 0);
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(seen, (std::vector<Seen>{{"in", -1}})) << "225 calls no end callback";

    Ktitext &other = itext("it", 1, 30, 100, 10, 2, buffer(41));
    other.hed.type = KOTEXT;
    EXPECT_EQ(TKincp((Ktinput *)&other, &cp), -1);
}

// Entering a sunken input makes its inner text and then draws the field,
// which updates the inner text: its bevel shows in the text colour.  An
// input drawn without being entered shows the white and black bevel on
// its first drawing only.
TEST_F(InputTest, BevelColours)
{
    Ktinput &entered = input("a", 1, 30, 30, 10, 0, buffer(41, "x"));
    TKentry(core, 0, &entered);
    ASSERT_NE(entered.event, nullptr);
    Edges e = edges(entered);
    EXPECT_EQ(e.top, colour(kInk));
    EXPECT_EQ(e.bottom, colour(kInk));

    Ktinput &drawn = input("b", 1, 30, 80, 10, 0, buffer(41, "y"));
    TKdisplay(core, 0, &drawn);
    ASSERT_NE(drawn.event, nullptr);
    e = edges(drawn);
    std::set<unsigned long> bevel = {e.top, e.bottom};
    EXPECT_EQ(bevel, (std::set<unsigned long>{colour("#255255255"), colour("#000000000")}));
    TKdisplay(core, 0, &drawn);
    e = edges(drawn);
    EXPECT_EQ(e.top, colour(kInk));
    EXPECT_EQ(e.bottom, colour(kInk));
    TKininf(core, 1, &drawn);
    EXPECT_EQ(drawn.event, nullptr);
}

class ItextTest : public Wrappers {
protected:
    bool holds(Ktitext &f)
    {
        Ktntext *t = f.event ? f.event->ntext : nullptr;
        return t && t->inf && t->inf->vtext && scr->root->input == (QID)t->inf->vtext->event;
    }
    // Pixels in the text colour within a rectangle of the panel.
    int inked(int x, int y, int w, int h)
    {
        XSync(dis(), False);
        XImage *im = XGetImage(dis(), core->kit, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        if (!im)
            return -1;
        int n = 0;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                n += XGetPixel(im, i, j) == colour(kInk);
        XDestroyImage(im);
        return n;
    }
    std::pair<int, int> caret(Ktitext &f)
    {
        int cp = -5, lp = -5;
        EXPECT_EQ(TKitcplp(&f, &cp, &lp), 0);
        return {lp, cp};
    }
};

// TKswit without a point puts the caret at the end of a short text; a
// point gives line and column, one below the last line is clamped to the
// end of the last text line; the core's switch turns line and column into such a
// point.  Return inserts a newline in several lines and Escape ends the
// input with 27; in one line Return ends it with 13.
TEST_F(ItextTest, CaretFromPointsAndEndingKeys)
{
    char *text = buffer(2 * 10 * 3 + 1, "ab\ncd");
    Ktitext &f = itext("it", 1, 40, 40, 10, 3, text);
    TKentry(core, 0, &f);
    ASSERT_NE(f.event, nullptr);
    Ktntext *t = f.event->ntext;
    EXPECT_EQ(t->c, 10);
    EXPECT_EQ(t->l, 3);
    EXPECT_EQ(t->size, 60);
    EXPECT_EQ(t->mode, 515);

    EXPECT_EQ(TKswit(core, 1, &f, 0, 0), 0);
    ASSERT_TRUE(holds(f));
    EXPECT_EQ(caret(f), std::make_pair(1, 2));
    EXPECT_EQ(TKswit(core, 0, &f, 0, 0), 0);
    EXPECT_FALSE(holds(f));

    EXPECT_EQ(TKswit(core, 1, &f, 40 + fw + 1, 40 + 1), 0);
    EXPECT_EQ(caret(f), std::make_pair(0, 1));
    EXPECT_EQ(TKswit(core, 1, &f, 40 + fw + 1, 40 + 2 * (fh + 3) + 1), 0);
    EXPECT_EQ(caret(f), std::make_pair(1, 2)) << "below the text: the end of its last line";
    EXPECT_EQ(TKkeysw(core, &f.hed, 1, 0, 1), 0);
    EXPECT_EQ(caret(f), std::make_pair(0, 1));
    int cp = -5, lp = -5;
    EXPECT_EQ(TKkeyposi(core, &f.hed, &cp, &lp, nullptr, nullptr), 0);
    EXPECT_EQ(lp * 100 + cp, 1);
    Ktobj *obj = nullptr;
    EXPECT_EQ(TKkeyobj(core, &obj, nullptr), KOITEXT);
    EXPECT_EQ(obj, &f.hed);

    key(XK_Return);
    EXPECT_TRUE(holds(f));
    EXPECT_STREQ(text, "a\nb\ncd");
    key(XK_Escape);
    EXPECT_FALSE(holds(f));
    EXPECT_EQ(f.flg, 0);

    Ktitext &one = itext("one", 0, 40, 160, 10, 1, buffer(21, "xy"));
    TKentry(core, 0, &one);
    EXPECT_EQ(one.event->ntext->mode, 513);
    EXPECT_EQ(TKswit(core, 1, &one, 0, 0), 0);
    key(XK_Return);
    EXPECT_EQ(one.flg, 0);
    EXPECT_STREQ(one.text, "xy");
    EXPECT_EQ(seen, (std::vector<Seen>{{"it", -1}, {"it", -1}, {"it", -1}, {"it", -1},
                                       {"it", 27}, {"one", -1}, {"one", 13}}));
}

// An item text that was only drawn, never entered, frees its inner text
// when erased, and the next drawing makes a new one; the sanitizer build
// sees nothing leak.  Nothing is made for a text without size or buffer.
TEST_F(ItextTest, DrawnOnlyFreesOnErase)
{
    Ktitext &f = itext("it", 2, 40, 40, 8, 2, buffer(33, "drawn"));
    TKdisplay(core, 0, &f);
    ASSERT_NE(f.event, nullptr);
    EXPECT_EQ(f.event->ntext->hed.id, nullptr) << "only drawn";
    EXPECT_EQ(f.event->ntext->mode, 517);
    EXPECT_GT(inked(40, 40, 5 * fw, fh), 0) << "text drawn";
    TKerase(core, 0, &f);
    EXPECT_EQ(f.event, nullptr);
    EXPECT_EQ(inked(40, 40, 5 * fw, fh), 0) << "text erased";
    TKdisplay(core, 0, &f);
    ASSERT_NE(f.event, nullptr);
    TKerase(core, 0, &f);
    EXPECT_EQ(f.event, nullptr);

    Ktitext &empty = itext("e", 1, 40, 120, 0, 2, buffer(9));
    TKentry(core, 0, &empty);
    EXPECT_EQ(empty.event, nullptr);
    Ktitext &none = itext("n", 1, 40, 160, 4, 2, nullptr);
    TKentry(core, 0, &none);
    EXPECT_EQ(none.event, nullptr);
    EXPECT_EQ(TKswit(core, 1, &none, 0, 0), 0);
}

// An item text entered in a panel that is then closed can be entered in
// another panel: what it made for the closed one goes with that panel, so
// the new panel makes and draws its own (the sanitizer build sees no use
// of the closed panel).  The same for a whole display that ends.
TEST_F(ItextTest, EnteredAgainAfterItsPanelClosed)
{
    Ktitext &f = itext("it", 1, 40, 40, 10, 2, buffer(41, "again"));
    TKentry(core, 0, &f);
    ASSERT_NE(f.event, nullptr);
    ASSERT_GT(inked(40, 40, 5 * fw, fh), 0);
    TKclose(core);
    ctl::pump(scr->root);
    core = scr->open(&desc);
    ASSERT_NE(core, nullptr);
    TKentry(core, 0, &f);
    ASSERT_NE(f.event, nullptr);
    EXPECT_GT(inked(40, 40, 5 * fw, fh), 0) << "drawn in the new panel";
    EXPECT_EQ(TKswit(core, 1, &f, 0, 0), 0);
    EXPECT_TRUE(holds(f));
    key(XK_x);
    EXPECT_STREQ(f.text, "againx");

    // the display ends with the text entered; a new display takes it
    scr.reset();
    core = nullptr;
    scr.reset(new ctl::Screen());
    ASSERT_NE(scr->root, nullptr);
    scr->root->im = 0;
    core = scr->open(&desc);
    ASSERT_NE(core, nullptr);
    TKentry(core, 0, &f);
    ASSERT_NE(f.event, nullptr);
    EXPECT_GT(inked(40, 40, 5 * fw, fh), 0) << "drawn on the new display";
}

// On a screen twice the design size the fields are shown twice as wide,
// but the buffers stay what the records declare: 4 characters of input
// take at most 8 bytes, whatever the wider field would show, and an item
// text of 4 by 2 at most 16.  The buffers here are exactly that big.
TEST(WrapperBuffers, BoundedByTheRecordOnAScaledScreen)
{
    kt::EnvVar design("KTORIGINAL_ROOT", "640x512");
    ctl::Records records;
    ctl::Screen scr;
    ASSERT_NE(scr.root, nullptr);
    Ktpanel d = ctl::panel(KWORK, 40, 40, 300, 200, kPanel);
    Ktcore *core = scr.open(&d);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(KTwchar, 1);
    // half-width katakana: 2 bytes, 1 column each
    std::string kana;
    for (int i = 0; i < 16; i++)
        kana += "\x8e\xb1";

    Buffer ib(9), tb(17);
    Ktinput in;
    memset(&in, 0, sizeof in);
    in.hed.type = KOINPUT;
    in.hed.flag = 1;
    in.mode = 1;
    in.x = 10;
    in.y = 10;
    in.len = 4;
    in.buff = ib.p;
    in.fc = str(kInk);
    in.bc = str(kFace);
    Ktinput &input = records.keep(in);
    TKentry(core, 0, &input);
    ASSERT_NE(input.event, nullptr);
    Ktntext *t = input.event->ntext;
    EXPECT_EQ(t->c, 8) << "shown twice as wide";
    EXPECT_EQ(t->size, 8);
    TKntins(t, 0, 0, const_cast<char *>(kana.c_str()));
    EXPECT_EQ(std::string(ib.p), kana.substr(0, 8));

    Ktitext it;
    memset(&it, 0, sizeof it);
    it.hed.type = KOITEXT;
    it.hed.flag = 1;
    it.mode = 1;
    it.x = 10;
    it.y = 60;
    it.c = 4;
    it.l = 2;
    it.text = tb.p;
    it.fc = str(kInk);
    it.bc = str(kFace);
    Ktitext &itext = records.keep(it);
    TKentry(core, 0, &itext);
    ASSERT_NE(itext.event, nullptr);
    t = itext.event->ntext;
    EXPECT_EQ(t->c, 8);
    EXPECT_EQ(t->l, 4);
    EXPECT_EQ(t->size, 16);
    TKntins(t, 0, 0, const_cast<char *>(kana.c_str()));
    EXPECT_EQ(std::string(tb.p), kana.substr(0, 16));
    TKdelete(core, 2, NULL);
    EXPECT_EQ(input.event, nullptr);
    EXPECT_EQ(itext.event, nullptr);
}

}  // namespace
