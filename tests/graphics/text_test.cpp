// Text encodings: byte classes, columns and cuts, code conversion against
// glibc's tables, and mixed text drawn with font pairs (pixels read back).
#include "gfx.h"

#include <cstring>
#include <functional>
#include <iconv.h>
#include <string>

namespace {

struct Encoding {
    int saved;
    explicit Encoding(int mode) : saved(KTwchar) { KTwchar = mode; }
    ~Encoding() { KTwchar = saved; }
};

char *S(const char *s) { return const_cast<char *>(s); }

TEST(TextEncoding, ByteClasses)
{
    struct Case {
        int enc;
        unsigned char byte;
        int cls, cls2;
    } cases[] = {
        {0, 0x41, 0, 0}, {0, 0xb4, 0, 0}, {0, 0x8e, 0, 0},
        {1, 0x41, 0, 0}, {1, 0x8e, 1, 1}, {1, 0xa1, 2, 2}, {1, 0xb1, 2, 2}, {1, 0x80, 2, 2},
        {2, 0x41, 0, 0}, {2, 0xa1, 0, 1}, {2, 0xb1, 0, 1}, {2, 0xdf, 0, 1}, {2, 0x80, 2, 2},
        {2, 0x81, 2, 2}, {2, 0xa0, 2, 2}, {2, 0xe0, 2, 2}, {2, 0xff, 2, 2},
        {3, 0x7f, 0, 0}, {3, 0x80, 2, 2}, {3, 0x8e, 2, 2},
        {4, 0x8e, 2, 2}, {10, 0xb0, 2, 2}, {11, 0xa4, 2, 2}, {11, 0x41, 0, 0},
    };
    for (auto &c : cases) {
        Encoding e(c.enc);
        EXPECT_EQ(ismoji(c.byte), c.cls) << "encoding " << c.enc << " byte " << (int)c.byte;
        EXPECT_EQ(ismoji2(c.byte), c.cls2) << "encoding " << c.enc << " byte " << (int)c.byte;
    }
}

TEST(TextEncoding, ColumnsAndCutsEucJp)
{
    Encoding e(1);
    // "A", half-width katakana, kanji: 5 bytes, 4 columns
    char *mixed = S("A\x8e\xb1\xb4\xc1");
    EXPECT_EQ(chrlen(mixed), 4);
    EXPECT_EQ(chrnlen(mixed, 1), 1);
    EXPECT_EQ(chrnlen(mixed, 2), 2);     // the katakana starts at byte 1: counted whole
    EXPECT_EQ(chrnlen(mixed, 4), 4);
    EXPECT_EQ(chrnlen(mixed, 0), 0);
    struct Cut {
        const char *text;
        int clum, ltext, ctext;
    } cuts[] = {
        {"A\x8e\xb1\xb4\xc1", 3, 3, 3},      // the kanji does not fit and is not split
        {"A\x8e\xb1\xb4\xc1", 4, 5, 5},
        {"A\x8e\xb1\xb4\xc1", 0, 0, 0},
        {"AB\nCD", 10, 3, 5},                // a newline ends the part
        {"AB\nCD", 2, 2, 2},
        {"\xb4\xc1\xb4\xc1", 3, 2, 2},
        {"A\xb4", 10, 2, 2},                 // a lead byte before the end is one byte
        {"", 5, 0, 0},
    };
    for (auto &c : cuts) {
        EXPECT_EQ(TKltext(S(c.text), c.clum), c.ltext) << c.text << " / " << c.clum;
        EXPECT_EQ(TKctext(S(c.text), c.clum), c.ctext) << c.text << " / " << c.clum;
    }
    EXPECT_EQ(chrlen(S("A\xb4")), 2);
    EXPECT_EQ(chrnlen(S("A\xb4"), 10), 2);

    char *line = S("\xb4\xc1XY\nZ");
    EXPECT_EQ(TKcchar(line, 0), line);
    EXPECT_EQ(TKcchar(line, 1), line);          // inside the kanji: the kanji
    EXPECT_EQ(TKcchar(line, 2), line + 2);
    EXPECT_EQ(TKcchar(line, 3), line + 3);
    EXPECT_EQ(TKcchar(line, 9), line + 4);      // stops at the newline
    char *t = S("A\xb4");
    EXPECT_EQ(TKcchar(t, 5), t + 2);       // a truncated character is one byte

    char *k = S("\xb4\xc1" "A\x8e\xb1");
    EXPECT_EQ(TKchkn(k, 0), 2);
    EXPECT_EQ(TKchkn(k, 1), 3);
    EXPECT_EQ(TKchkn(k, 2), 0);
    EXPECT_EQ(TKchkn(k, 3), 1);
    EXPECT_EQ(TKchkn(k, 4), 3);
    EXPECT_EQ(TKchkn(k, 9), 0);

    int type = -1;
    char *runs = S("AB\xb4\xc1\xb4\xc1" "C");
    EXPECT_EQ(TKgtext(runs, &type), 2);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(TKgtext(runs + 2, &type), 4);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(TKgtext(S("\x8e\xb1\x8e\xb2" "A"), &type), 4);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(TKgtext(S("\xb4"), &type), 1);
    EXPECT_EQ(type, 0);
}

TEST(TextEncoding, ColumnsAndCutsShiftJis)
{
    Encoding e(2);
    EXPECT_EQ(chrlen(S("\xb1")), 1);
    char *s = S("A\xb1\x88\x9f" "B");       // A, half-width katakana, kanji, B
    EXPECT_EQ(chrlen(s), 5);
    EXPECT_EQ(TKltext(s, 3), 2);
    EXPECT_EQ(TKltext(s, 4), 4);
    EXPECT_EQ(TKchkn(s, 2), 2);
    EXPECT_EQ(TKchkn(s, 3), 3);
    EXPECT_EQ(TKchkn(s, 1), 0);
    EXPECT_EQ(TKcchar(s, 3), s + 2);
    EXPECT_EQ(TKcchar(s, 4), s + 4);
}

TEST(TextEncoding, Copies)
{
    char buf[16] = "abcdef";
    strrcpy(buf + 2, buf);                 // opens a gap of two bytes
    EXPECT_STREQ(buf, "ababcdef");
    char dst[8];
    EXPECT_EQ(TKstrcopy(dst, S("xyz")), dst);
    EXPECT_STREQ(dst, "xyz");
}

// The copies and the one-character conversions without a source or a
// destination copy nothing and leave the other buffer as it was.
TEST(TextEncoding, CopiesWithoutSourceOrDestination)
{
    char buf[8];
    struct Case {
        const char *call;
        std::function<void(char *)> run;
    } cases[] = {
        {"TKstrcopy(NULL, src)", [](char *) { EXPECT_EQ(TKstrcopy(nullptr, S("xyz")), nullptr); }},
        {"TKstrcopy(dst, NULL)", [](char *b) { EXPECT_EQ(TKstrcopy(b, nullptr), b); }},
        {"strrcpy(NULL, src)", [](char *) { strrcpy(nullptr, S("xyz")); }},
        {"strrcpy(dst, NULL)", [](char *b) { strrcpy(b, nullptr); }},
        {"TK_etoj(NULL, jis)", [](char *b) { TK_etoj(nullptr, b); }},
        {"TK_etoj(euc, NULL)", [](char *) { TK_etoj(S("\xb4\xc1"), nullptr); }},
        {"TK_stoj(NULL, jis)", [](char *b) { TK_stoj(nullptr, b); }},
        {"TK_stoj(sjis, NULL)", [](char *) { TK_stoj(S("\x8a\xbf"), nullptr); }},
        {"TK_stoe(NULL, euc)", [](char *b) { TK_stoe(nullptr, b); }},
        {"TK_stoe(sjis, NULL)", [](char *) { TK_stoe(S("\x8a\xbf"), nullptr); }},
    };
    for (const Case &c : cases) {
        strcpy(buf, "keep");
        c.run(buf);
        EXPECT_STREQ(buf, "keep") << c.call;
    }
}

TEST(TextEncoding, ConversionsAgreeWithGlibc)
{
    unsigned char o[2];
    unsigned char in[2] = {0x82, 0xa0};
    TK_stoj((char *)in, (char *)o);
    EXPECT_EQ(o[0], 0x24);
    EXPECT_EQ(o[1], 0x22);
    TK_stoe((char *)in, (char *)o);
    EXPECT_EQ(o[0], 0xa4);
    EXPECT_EQ(o[1], 0xa2);
    unsigned char euc[2] = {0xa4, 0xa2};
    TK_etoj((char *)euc, (char *)o);
    EXPECT_EQ(o[0], 0x24);
    EXPECT_EQ(o[1], 0x22);
    unsigned char odd[2] = {0x82, 0x7f};
    TK_stoj((char *)odd, (char *)o);
    EXPECT_EQ(o[0], 0x82);
    EXPECT_EQ(o[1], 0x7f);

    // every character of JIS X 0208 that glibc knows
    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    ASSERT_NE(cd, (iconv_t)-1);
    int checked = 0;
    for (int row = 0x21; row <= 0x7e; row++)
        for (int cell = 0x21; cell <= 0x7e; cell++) {
            char e[2] = {(char)(row | 0x80), (char)(cell | 0x80)};
            char sj[4];
            char *ip = e, *op = sj;
            size_t il = 2, ol = sizeof sj;
            iconv(cd, NULL, NULL, NULL, NULL);
            if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1 || op - sj != 2)
                continue;
            unsigned char j[2], ee[2];
            TK_stoj(sj, (char *)j);
            TK_stoe(sj, (char *)ee);
            ASSERT_EQ(j[0], row) << std::hex << row << " " << cell;
            ASSERT_EQ(j[1], cell) << std::hex << row << " " << cell;
            ASSERT_EQ(ee[0], row | 0x80);
            ASSERT_EQ(ee[1], cell | 0x80);
            TK_etoj(e, (char *)j);
            ASSERT_EQ(j[0], row);
            ASSERT_EQ(j[1], cell);
            checked++;
        }
    iconv_close(cd);
    EXPECT_GT(checked, 6000);
}

// ------------------------------------------------------------------ drawing

struct Canvas : gfx::Screen {
    unsigned long white, black;
    Canvas() : gfx::Screen(kt::display24(), 300, 120)
    {
        white = WhitePixel(root->dis, root->scr);
        black = BlackPixel(root->dis, root->scr);
    }
    // a reference pixmap the size of the panel, white, drawn into by f
    template <class F> std::vector<unsigned long> reference(F f)
    {
        Pixmap p = XCreatePixmap(dis(), win(), 300, 120, (unsigned)root->dep);
        GC gc = XCreateGC(dis(), p, 0, nullptr);
        XSetForeground(dis(), gc, white);
        XFillRectangle(dis(), p, gc, 0, 0, 300, 120);
        XSetForeground(dis(), gc, black);
        XSetBackground(dis(), gc, white);
        f(p, gc);
        std::vector<unsigned long> v = gfx::grab(dis(), p, 0, 0, 300, 120);
        XFreeGC(dis(), gc);
        XFreePixmap(dis(), p);
        return v;
    }
    std::vector<unsigned long> shown() { return gfx::grab(dis(), win(), 0, 0, 300, 120); }
};

// "AB", a kanji and "C" land on the grid of the even slot's cell width.
void check_grid(Canvas &c, int even, int cw)
{
    Encoding e(1);
    Ktfinf *f = c.root->fnt;
    ASSERT_EQ(f[even].w, cw);
    gfx::clear(c.core, c.white);
    TKwtext(c.core, 0, S("#000000000"), S("#255255255"), 20, 30, even, S("AB\xb4\xc1" "C"), 5);
    std::vector<unsigned long> got = c.shown();
    std::vector<unsigned long> want = c.reference([&](Pixmap p, GC gc) {
        XSetFont(c.dis(), gc, f[even].fid);
        XDrawString(c.dis(), p, gc, 20 + f[even].ox, 30 + f[even].oy, S("AB"), 2);
        XDrawString(c.dis(), p, gc, 20 + 4 * cw + f[even].ox, 30 + f[even].oy, S("C"), 1);
        XSetFont(c.dis(), gc, f[even + 1].fid);
        XChar2b kanji = {0x34, 0x41};
        XDrawString16(c.dis(), p, gc, 20 + 2 * cw + f[even + 1].ox, 30 + f[even + 1].oy, &kanji, 1);
    });
    int diff = 0;
    for (size_t i = 0; i < got.size(); i++)
        diff += got[i] != want[i];
    EXPECT_EQ(diff, 0) << "kanji expected at x+" << 2 * cw << ", C at x+" << 4 * cw;
    // and the kanji really has ink in its two cells
    int ink = 0;
    for (int y = 30; y < 30 + f[even + 1].h; y++)
        for (int x = 20 + 2 * cw; x < 20 + 4 * cw; x++)
            ink += got[y * 300 + x] == c.black;
    EXPECT_GT(ink, 10);
}

TEST(TextDrawing, MixedRunsOnTheColumnGrid)
{
    Canvas c;
    ASSERT_TRUE(c.core);
    // the standard 14-pixel pair: 7-pixel cells, kanji at x+14, C at x+28
    check_grid(c, 0, 7);
    // an 8-pixel single-byte font with the 14-pixel kanji: x+16 and x+32
    ASSERT_EQ(TKldfont(c.root, 8, S("8x16"), S("k14")), 0);
    check_grid(c, 8, 8);
}

TEST(TextDrawing, ControlBytesAndHalfWidthKatakana)
{
    Canvas c;
    ASSERT_TRUE(c.core);
    Encoding e(1);
    gfx::clear(c.core, c.white);
    TKdrawtext(c.core, 1, S("#000000000"), S("#255255255"), 10, 10, 0, S("A\tB"), 3);
    TKdrawtext(c.core, 0, S("#000000000"), S("#255255255"), 10, 40, 0, S("\x8e\xb1\x8e\xb2"), 4);
    std::vector<unsigned long> got = c.shown();
    Ktfinf *f = c.root->fnt;
    std::vector<unsigned long> want = c.reference([&](Pixmap p, GC gc) {
        XSetFont(c.dis(), gc, f[0].fid);
        XDrawImageString(c.dis(), p, gc, 10 + f[0].ox, 10 + f[0].oy, S("A B"), 3);
        XDrawString(c.dis(), p, gc, 10 + f[0].ox, 40 + f[0].oy, S("\xb1\xb2"), 2);
    });
    EXPECT_TRUE(got == want);
}

// Runs longer than a drawing request's usual buffer are drawn whole: the
// tails of a 300-byte single-byte run with a control byte near its end and
// of a 150-character two-byte run land where plain Xlib puts them.
TEST(TextDrawing, LongRuns)
{
    Canvas c;
    ASSERT_TRUE(c.core);
    Encoding e(1);
    Ktfinf *f = c.root->fnt;
    std::string one, shown;
    for (int i = 0; i < 300; i++)
        one += (char)('a' + i % 26);
    one[290] = '\t';
    shown = one;
    shown[290] = ' ';
    std::string two;
    std::vector<XChar2b> codes;
    for (int i = 0; i < 150; i++) {
        unsigned char row = (unsigned char)(0xb0 + i % 20), cell = (unsigned char)(0xa1 + i % 90);
        two += (char)row;
        two += (char)cell;
        codes.push_back({(unsigned char)(row & 0x7f), (unsigned char)(cell & 0x7f)});
    }
    int x1 = 10 - 280 * f[0].w, x2 = 10 - 140 * 2 * f[0].w;
    gfx::clear(c.core, c.white);
    TKdrawtext(c.core, 1, S("#000000000"), S("#255255255"), x1, 10, 0, &one[0], 300);
    TKdrawtext(c.core, 0, S("#000000000"), S("#255255255"), x2, 50, 1, &two[0], 150);
    std::vector<unsigned long> got = c.shown();
    std::vector<unsigned long> want = c.reference([&](Pixmap p, GC gc) {
        XSetFont(c.dis(), gc, f[0].fid);
        XDrawImageString(c.dis(), p, gc, x1 + f[0].ox, 10 + f[0].oy, &shown[0], 300);
        XSetFont(c.dis(), gc, f[1].fid);
        XDrawString16(c.dis(), p, gc, x2 + f[1].ox, 50 + f[1].oy, codes.data(), 150);
    });
    int diff = 0, ink = 0;
    for (size_t i = 0; i < got.size(); i++) {
        diff += got[i] != want[i];
        ink += got[i] == c.black;
    }
    EXPECT_EQ(diff, 0);
    EXPECT_GT(ink, 200);
}

TEST(TextDrawing, ReverseAndGreyed)
{
    Canvas c;
    ASSERT_TRUE(c.core);
    Encoding e(1);
    unsigned long red = TKgetcolor(c.core, S("#255000000"));
    gfx::clear(c.core, c.white);
    // reverse: the cell is painted in the foreground colour
    TKdrawtext(c.core, 2, S("#255000000"), S("#255255255"), 10, 10, 0, S(" "), 1);
    EXPECT_EQ(kt::pixel(c.dis(), c.win(), 12, 15), red);
    // greyed: only the pixels of the half-tone, and the fill stays stippled
    TKdrawtext(c.core, 7, S("#000000000"), S("#255255255"), 10, 40, 0, S("WWW"), 3);
    EXPECT_EQ(c.root->val->fill_style, FillStippled);
    std::vector<unsigned long> got = c.shown();
    Ktfinf *f = c.root->fnt;
    std::vector<unsigned long> plain = c.reference([&](Pixmap p, GC gc) {
        XSetFont(c.dis(), gc, f[0].fid);
        XDrawString(c.dis(), p, gc, 10 + f[0].ox, 40 + f[0].oy, S("WWW"), 3);
    });
    int inked = 0;
    for (int y = 40; y < 40 + f[0].h; y++)
        for (int x = 10; x < 10 + 3 * f[0].w; x++) {
            bool half = ((x + y) % 2) == 0;      // pattern 5: 0x55 on even rows
            bool want = plain[y * 300 + x] == c.black && half;
            EXPECT_EQ(got[y * 300 + x] == c.black, want) << x << "," << y;
            inked += want;
        }
    EXPECT_GT(inked, 5);
}

TEST(TextDrawing, RotatedText)
{
    Canvas c;
    ASSERT_TRUE(c.core);
    Encoding e(1);
    Ktfinf *f = c.root->fnt;
    int W = 3 * f[0].w, H = f[0].h;
    // the unrotated picture of the three characters as image text
    std::vector<unsigned long> flat = c.reference([&](Pixmap p, GC gc) {
        XSetFont(c.dis(), gc, f[0].fid);
        XDrawImageString(c.dis(), p, gc, f[0].ox, f[0].oy, S("AbQ"), 3);
    });
    auto src = [&](int k, int i) { return flat[i * 300 + k]; };

    TKfunctionset(c.core, GXcopy);
    gfx::clear(c.core, TKgetcolor(c.core, S("#000255000")));
    TKdrawtext(c.core, 3, S("#000000000"), S("#255255255"), 50, 100, 0, S("AbQ"), 3);
    TKdrawtext(c.core, 5, S("#000000000"), S("#255255255"), 200, 10, 0, S("AbQ"), 3);
    std::vector<unsigned long> got = c.shown();
    unsigned long green = TKgetcolor(c.core, S("#000255000"));
    int changed = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 300; x++) {
            unsigned long p = got[y * 300 + x];
            bool ccw = x >= 50 && x < 50 + H && y >= 100 - W && y < 100;
            bool cw = x >= 200 - H && x < 200 && y >= 10 && y < 10 + W;
            if (ccw) {
                int i = x - 50, k = W - 1 - (y - (100 - W));
                ASSERT_EQ(p, src(k, i)) << "counterclockwise " << x << "," << y;
            } else if (cw) {
                int k = y - 10, i = H - 1 - (x - (200 - H));
                ASSERT_EQ(p, src(k, i)) << "clockwise " << x << "," << y;
            } else {
                ASSERT_EQ(p, green) << "outside the rotated text " << x << "," << y;
            }
            changed += (ccw || cw);
        }
    EXPECT_EQ(changed, 2 * W * H);

    // TKwtext of type 3 continues upwards: a second run starts W higher
    gfx::clear(c.core, green);
    TKwtext(c.core, 3, S("#000000000"), S("#255255255"), 50, 100, 0, S("Ab\xb4\xc1"), 4);
    got = c.shown();
    int top = 120;
    for (int y = 0; y < 120; y++)
        for (int x = 50; x < 50 + f[1].h; x++)
            if (got[y * 300 + x] != green)
                top = std::min(top, y);
    EXPECT_EQ(top, 100 - 2 * f[0].w - f[1].w) << "the kanji run is drawn above the first";
}

// Rotated text longer than a pixmap can be (32767 pixels) is drawn in
// pieces that join without a seam: what shows of a 5000- or 10000-
// character string is what its visible characters alone draw, also where
// one piece ends and the next begins.  Text placed beyond X's 16-bit
// coordinates is out of sight instead of wrapping around into view.
TEST(TextDrawing, LongRotatedTextInPieces)
{
    kt::display24();
    kt::Watched run = kt::watchdog([] {
        std::string out;
        Canvas c;
        if (!c.core)
            return std::string("no panel");
        Encoding e(1);
        int w = c.root->fnt[0].w;
        std::string text;
        for (int i = 0; i < 10000; i++)
            text += (char)('A' + i % 26 + (i / 26 % 2) * 32);
        unsigned long green = TKgetcolor(c.core, S("#000255000"));
        TKfunctionset(c.core, GXcopy);
        int per = 32767 / w;    // characters of one piece
        auto same = [&](const char *what, auto draw_long, auto draw_short) {
            gfx::clear(c.core, green);
            draw_long();
            std::vector<unsigned long> a = c.shown();
            gfx::clear(c.core, green);
            draw_short();
            std::vector<unsigned long> b = c.shown();
            int inked = 0;
            for (unsigned long p : b)
                inked += p != green;
            if (a != b)
                out += std::string(what) + " differs\n";
            if (inked < 500)
                out += std::string(what) + ": little drawn\n";
        };
        // from the bottom edge upwards, and from the top edge downwards:
        // only the first 20 characters show
        same("counterclockwise, 5000",
             [&] { TKdrawtext(c.core, 3, S("#000000000"), S("#255255255"), 20, 120, 0, &text[0], 5000); },
             [&] { TKdrawtext(c.core, 3, S("#000000000"), S("#255255255"), 20, 120, 0, &text[0], 20); });
        same("clockwise, 5000",
             [&] { TKdrawtext(c.core, 5, S("#000000000"), S("#255255255"), 280, 0, 0, &text[0], 5000); },
             [&] { TKdrawtext(c.core, 5, S("#000000000"), S("#255255255"), 280, 0, 0, &text[0], 20); });
        // where the first piece meets the second: ten characters either side
        int y = 60 + per * w;
        same("counterclockwise, seam",
             [&] { XDrawStringAngle(c.core, 0, 100, y, &text[0], 10000); },
             [&] { XDrawStringAngle(c.core, 0, 100, y - (per - 10) * w, &text[per - 10], 20); });
        y = 60 - per * w;
        same("clockwise, seam",
             [&] { XDrawStringRAngle(c.core, 0, 200, y, &text[0], 10000); },
             [&] { XDrawStringRAngle(c.core, 0, 200, y + (per - 10) * w, &text[per - 10], 20); });
        // 65536 pixels to the right is not 0
        gfx::clear(c.core, green);
        for (int mode : {0, 1, 3, 5})
            TKdrawtext(c.core, mode, S("#000000000"), S("#255255255"), 65536 + 30, 30, 0, &text[0], 5);
        for (unsigned long p : c.shown())
            if (p != green) {
                out += "text beyond the coordinates drawn\n";
                break;
            }
        XSync(c.dis(), False);
        return out;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0) << "the program ended (an X error?)";
    EXPECT_EQ(run.out, "");
}

}  // namespace
