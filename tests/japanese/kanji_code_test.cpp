// Kanji code conversion: the stream edge cases of the JIS directions and an
// exhaustive JIS X 0208 cross-check of every direction against glibc iconv.
#include <gtest/gtest.h>

#include "harness.h"
#include "kitmod.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes B(std::initializer_list<int> l)
{
    Bytes b;
    for (int v : l)
        b.push_back((unsigned char)v);
    return b;
}

char *C(Bytes &b) { return (char *)b.data(); }

/* Bring the module's stream state back to its start: roman mode, no
   pending character, no unfinished escape. */
void reset_streams()
{
    char out[16];
    jis_flush(out);
    jis_flush(out);
    char nul = 'x';
    jis_to_eujis(out, (char *)"\x1b(J", 3);     /* back to roman input */
    eujis_to_jis8(out, &nul, 1);                 /* completes any pending character */
}

/* glibc iconv of a whole buffer; false when iconv refuses it.  The
   descriptors are opened once per pair of encodings. */
bool glibc(const char *from, const char *to, const Bytes &in, Bytes *out)
{
    struct Cache {
        std::map<std::pair<std::string, std::string>, iconv_t> open;
        ~Cache()
        {
            for (auto &e : open)
                if (e.second && e.second != (iconv_t)-1)
                    iconv_close(e.second);
        }
    };
    static Cache cache;
    iconv_t &cd = cache.open[{from, to}];
    if (!cd)
        cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out->assign(in.size() * 4 + 16, 0);
    char *ip = (char *)in.data(), *op = (char *)out->data();
    size_t il = in.size(), ol = out->size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    if (r != (size_t)-1)
        r = iconv(cd, nullptr, nullptr, &op, &ol);
    if (r == (size_t)-1)
        return false;
    out->resize(op - (char *)out->data());
    return true;
}

TEST(KanjiCode, JisOutputEscapesAndSplitCharacters)
{
    reset_streams();
    char out[64];

    // 16-bit units a, あ, b: escape into kanji and back to roman
    unsigned short u[] = {0x0061, 0xA4A2, 0x0062};
    int n = iujis_to_jis8(out, u, sizeof u);
    EXPECT_EQ(Bytes(out, out + n), B({'a', 0x1B, '$', 'B', 0x24, 0x22, 0x1B, '(', 'J', 'b'}));

    // a lead byte at the end of one call is completed by the next call
    Bytes lead = B({0xA4}), trail = B({0xA2});
    n = eujis_to_jis8(out, C(lead), 1);
    EXPECT_EQ(Bytes(out, out + n), B({0x1B, '$', 'B'}));
    n = eujis_to_jis8(out, C(trail), 1);
    EXPECT_EQ(Bytes(out, out + n), B({0x24, 0x22, 0x1B, '(', 'J'}));

    // the same for a half-width katakana split after 0x8E
    Bytes ss2 = B({'x', 0x8E}), kana = B({0xB1, 'y'});
    n = eujis_to_jis8(out, C(ss2), 2);
    EXPECT_EQ(Bytes(out, out + n), B({'x'}));
    n = eujis_to_jis8(out, C(kana), 2);
    EXPECT_EQ(Bytes(out, out + n), B({0xB1, 'y'}));

    // half-width katakana of 16-bit text stay single 8-bit bytes in roman mode
    unsigned short k[] = {0x8EB1, 0x00B2, 0xA4A2};
    n = iujis_to_jis8(out, k, sizeof k);
    EXPECT_EQ(Bytes(out, out + n), B({0xB1, 0xB2, 0x1B, '$', 'B', 0x24, 0x22, 0x1B, '(', 'J'}));
}

TEST(KanjiCode, JisInputStateMachine)
{
    reset_streams();
    char out[64];
    struct Case {
        const char *what;
        Bytes in;
        Bytes want;
    } cases[] = {
        {"kanji then ESC ( B", B({0x1B, '$', 'B', 0x24, 0x22, 0x1B, '(', 'B', 'a'}),
         B({0xA4, 0xA2, 'a'})},
        {"ESC $ @ and ESC ( H are accepted", B({0x1B, '$', '@', 0x30, 0x21, 0x1B, '(', 'H', 'z'}),
         B({0xB0, 0xA1, 'z'})},
        {"8-bit katakana in roman mode", B({0xB1, 'q'}), B({0x8E, 0xB1, 'q'})},
        {"ESC followed by another byte", B({0x1B, 'x'}), B({0x1B, 'x'})},
        {"ESC $ followed by another byte", B({0x1B, '$', 0xB1}), B({0x1B, '$', 0x8E, 0xB1})},
        // in kanji mode, ESC ( with a foreign byte: written with bit 7 set,
        // and the next byte is again a kanji byte
        {"ESC ( x inside kanji", B({0x1B, '$', 'B', 0x1B, '(', 'x', 0x24, 0x1B, '(', 'J'}),
         B({0x1B, '(', 'x' | 0x80, 0x24 | 0x80})},
        {"ESC x inside kanji", B({0x1B, '$', 'B', 0x1B, 'x', 0x1B, '(', 'J'}),
         B({0x1B, 'x' | 0x80})},
    };
    for (auto &c : cases) {
        int n = jis_to_eujis(out, C(c.in), (int)c.in.size());
        EXPECT_EQ(Bytes(out, out + n), c.want) << c.what;
    }
}

TEST(KanjiCode, UnfinishedEscapesAcrossCallsAndFlush)
{
    reset_streams();
    char out[16];
    // a lone ESC writes nothing; flushing writes it back
    Bytes esc = B({0x1B});
    EXPECT_EQ(jis_to_eujis(out, C(esc), 1), 0);
    EXPECT_EQ(jis_flush(out), 1);
    EXPECT_EQ((unsigned char)out[0], 0x1B);
    EXPECT_EQ(jis_flush(out), 0);

    // ESC $ B split over three calls still switches to kanji
    Bytes a = B({0x1B}), b = B({'$'}), c = B({'B', 0x30}), d = B({0x21, 0x1B, '('});
    EXPECT_EQ(jis_to_eujis(out, C(a), 1), 0);
    EXPECT_EQ(jis_to_eujis(out, C(b), 1), 0);
    EXPECT_EQ(jis_to_eujis(out, C(c), 2), 1);
    EXPECT_EQ((unsigned char)out[0], 0xB0);
    EXPECT_EQ(jis_to_eujis(out, C(d), 3), 1);
    EXPECT_EQ((unsigned char)out[0], 0xA1);
    // ESC ( pending inside kanji: flush writes both bytes, mode stays kanji
    EXPECT_EQ(jis_flush(out), 2);
    EXPECT_EQ(Bytes(out, out + 2), B({0x1B, '('}));
    Bytes k = B({0x30, 0x21});
    EXPECT_EQ(jis_to_eujis(out, C(k), 2), 2);
    EXPECT_EQ(Bytes(out, out + 2), B({0xB0, 0xA1}));
    reset_streams();
}

// jis_flush in every input state: it writes the bytes of an unfinished
// escape and goes back to the base state of the mode the stream was in, so
// the next JIS bytes decode as kanji after a flush in kanji mode and as
// roman after one in roman mode.
// Without an input or an output buffer each converter writes nothing and
// returns 0, whatever size it is given; a JIS escape left unfinished and
// an EUC-JP character split between calls stay pending for the next call
// that has its buffers.
TEST(KanjiCode, WithoutABufferNothingIsConverted)
{
    reset_streams();
    char out[64];
    unsigned short units[32];
    Bytes text = B({0xB4, 0xC1, 'a', 0x8E, 0xB1});
    unsigned short utext[] = {0xB4C1, 'a'};
    struct Case {
        const char *call;
        int got;
    } cases[] = {
        {"eujis_to_jis8(out, NULL)", eujis_to_jis8(out, nullptr, 5)},
        {"eujis_to_jis8(NULL, in)", eujis_to_jis8(nullptr, C(text), 5)},
        {"iujis_to_jis8(out, NULL)", iujis_to_jis8(out, nullptr, 4)},
        {"iujis_to_jis8(NULL, in)", iujis_to_jis8(nullptr, utext, 4)},
        {"sjis_to_jis8(out, NULL)", sjis_to_jis8(out, nullptr, 5)},
        {"sjis_to_jis8(NULL, in)", sjis_to_jis8(nullptr, C(text), 5)},
        {"jis_to_eujis(out, NULL)", jis_to_eujis(out, nullptr, 5)},
        {"jis_to_eujis(NULL, in)", jis_to_eujis(nullptr, C(text), 5)},
        {"iujis_to_eujis(out, NULL)", iujis_to_eujis(out, nullptr, 4)},
        {"iujis_to_eujis(NULL, in)", iujis_to_eujis(nullptr, utext, 4)},
        {"sjis_to_eujis(out, NULL)", sjis_to_eujis(out, nullptr, 5)},
        {"sjis_to_eujis(NULL, in)", sjis_to_eujis(nullptr, C(text), 5)},
        {"eujis_to_sjis(out, NULL)", eujis_to_sjis(out, nullptr, 5)},
        {"eujis_to_sjis(NULL, in)", eujis_to_sjis(nullptr, C(text), 5)},
        {"iujis_to_sjis(out, NULL)", iujis_to_sjis(out, nullptr, 4)},
        {"iujis_to_sjis(NULL, in)", iujis_to_sjis(nullptr, utext, 4)},
        {"jis_to_sjis(out, NULL)", jis_to_sjis(out, nullptr, 5)},
        {"jis_to_sjis(NULL, in)", jis_to_sjis(nullptr, C(text), 5)},
        {"eujis_to_iujis(out, NULL)", eujis_to_iujis(units, nullptr, 5)},
        {"eujis_to_iujis(NULL, in)", eujis_to_iujis(nullptr, C(text), 5)},
        {"sjis_to_iujis(out, NULL)", sjis_to_iujis(units, nullptr, 5)},
        {"sjis_to_iujis(NULL, in)", sjis_to_iujis(nullptr, C(text), 5)},
        {"jis_to_iujis(out, NULL)", jis_to_iujis(units, nullptr, 5)},
        {"jis_to_iujis(NULL, in)", jis_to_iujis(nullptr, C(text), 5)},
        {"jis_flush(NULL)", jis_flush(nullptr)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, 0) << c.call;

    // an escape cut off at the end stays for the flush with a buffer
    Bytes esc = B({0x1B, '$'});
    EXPECT_EQ(jis_to_eujis(out, C(esc), 2), 0);
    EXPECT_EQ(jis_flush(nullptr), 0);
    int n = jis_flush(out);
    EXPECT_EQ(Bytes(out, out + n), B({0x1B, '$'}));

    // a lead byte left pending is completed by the next call with buffers
    Bytes lead = B({0xA4}), trail = B({0xA2});
    n = eujis_to_jis8(out, C(lead), 1);
    EXPECT_EQ(Bytes(out, out + n), B({0x1B, '$', 'B'}));
    EXPECT_EQ(eujis_to_jis8(out, nullptr, 1), 0);
    EXPECT_EQ(eujis_to_jis8(nullptr, C(trail), 1), 0);
    n = eujis_to_jis8(out, C(trail), 1);
    EXPECT_EQ(Bytes(out, out + n), B({0x24, 0x22, 0x1B, '(', 'J'}));
    reset_streams();
}

TEST(KanjiCode, FlushInEveryState)
{
    struct Case {
        const char *state;
        Bytes before;       // fed after a reset to roman mode
        Bytes flushed;
        bool kanji;         // the mode after the flush
    } cases[] = {
        {"1 roman", B({'a'}), B({}), false},
        {"2 after ESC", B({0x1B}), B({0x1B}), false},
        {"3 after ESC $", B({0x1B, '$'}), B({0x1B, '$'}), false},
        {"4 kanji", B({0x1B, '$', 'B'}), B({}), true},
        {"5 after ESC in kanji", B({0x1B, '$', 'B', 0x1B}), B({0x1B}), true},
        {"6 after ESC ( in kanji", B({0x1B, '$', 'B', 0x1B, '('}), B({0x1B, '('}), true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.state);
        reset_streams();
        char out[16];
        jis_to_eujis(out, C(c.before), (int)c.before.size());
        int n = jis_flush(out);
        EXPECT_EQ(Bytes(out, out + n), c.flushed);
        EXPECT_EQ(jis_flush(out), 0) << "nothing is left to flush";
        Bytes next = B({0x30, 0x21});
        n = jis_to_eujis(out, C(next), 2);
        EXPECT_EQ(Bytes(out, out + n), c.kanji ? B({0xB0, 0xA1}) : B({0x30, 0x21}));
    }
    reset_streams();
}

TEST(KanjiCode, CodeArithmeticAndKatakana)
{
    EXPECT_EQ(TK_jtosj(0x30, 0x21), 0x889F);
    EXPECT_EQ(TK_sjtoj(0x88, 0x9F), 0x3021);
    EXPECT_EQ(TK_jtosj(0x21, 0x5F), 0x817E);
    EXPECT_EQ(TK_jtosj(0x21, 0x60), 0x8180);   // 0x7F is skipped
    EXPECT_EQ(TK_jtosj(0x7E, 0x7E), 0xEFFC);

    char out[8];
    Bytes sk = B({0xB1});
    ASSERT_EQ(sjis_to_eujis(out, C(sk), 1), 2);
    EXPECT_EQ(Bytes(out, out + 2), B({0x8E, 0xB1}));
    Bytes ek = B({0x8E, 0xB1});
    ASSERT_EQ(eujis_to_sjis(out, C(ek), 2), 1);
    EXPECT_EQ((unsigned char)out[0], 0xB1);
    unsigned short uk[] = {0x8EB1};
    ASSERT_EQ(iujis_to_sjis(out, uk, 2), 1);
    EXPECT_EQ((unsigned char)out[0], 0xB1);
    unsigned short w[4];
    ASSERT_EQ(sjis_to_iujis(w, C(sk), 1), 2);
    EXPECT_EQ(w[0], 0x00B1);
    ASSERT_EQ(eujis_to_iujis(w, C(ek), 2), 2);
    EXPECT_EQ(w[0], 0x00B1);
    unsigned short u2[] = {0x00B1, 0x8EB2};
    ASSERT_EQ(iujis_to_eujis(out, u2, 4), 4);
    EXPECT_EQ(Bytes(out, out + 4), B({0x8E, 0xB1, 0x8E, 0xB2}));
}

// A truncated two-byte character at the end of the input is never read past.
TEST(KanjiCode, TruncatedInputIsNotReadPastItsEnd)
{
    char out[8];
    unsigned short w[4];
    Bytes s = B({'a', 0x88});
    EXPECT_EQ(sjis_to_eujis(out, C(s), 2), 1);
    EXPECT_EQ(sjis_to_iujis(w, C(s), 2), 2);
    Bytes e = B({'a', 0xB0});
    EXPECT_EQ(eujis_to_sjis(out, C(e), 2), 1);
    EXPECT_EQ(eujis_to_iujis(w, C(e), 2), 2);
    unsigned short odd[] = {0xA4A2, 0x4141};
    EXPECT_EQ(iujis_to_eujis(out, odd, 3), 2);
}

TEST(KanjiCode, TwoStepConversionsStopAt4000Bytes)
{
    reset_streams();
    // 3000 kanji in Shift-JIS: 6000 EUC-JP bytes, only 4000 of which are converted
    std::string sj;
    for (int i = 0; i < 3000; i++)
        sj += "\x88\x9F";
    std::vector<char> out(20000);
    int n = sjis_to_jis8(out.data(), &sj[0], (int)sj.size());
    EXPECT_EQ(n, 3 + 4000 + 3);
    std::string jis = "\x1b$B";
    for (int i = 0; i < 2500; i++)
        jis += "\x30\x21";
    jis += "\x1b(J";
    n = jis_to_sjis(out.data(), &jis[0], (int)jis.size());
    EXPECT_EQ(n, 4000);
    reset_streams();     // the input past the bridge was left unread, in kanji mode
    std::vector<unsigned short> w(5000);
    n = jis_to_iujis(w.data(), &jis[0], (int)jis.size());
    EXPECT_EQ(n, 4000);
    reset_streams();
}

// Every JIS X 0208 character that glibc knows converts the same way in every
// direction as glibc converts it, and round-trips.
TEST(KanjiCode, AllJisX0208CharactersAgreeWithGlibcIconv)
{
    reset_streams();
    int checked = 0, jis_checked = 0;
    for (int ku = 1; ku <= 94; ku++) {
        for (int ten = 1; ten <= 94; ten++) {
            Bytes euc = B({0xA0 + ku, 0xA0 + ten});
            Bytes g_sjis, g_jis;
            if (!glibc("EUC-JP", "SHIFT_JIS", euc, &g_sjis))
                continue;
            checked++;
            SCOPED_TRACE(testing::Message() << "row " << ku << " cell " << ten);
            char out[16];
            int n = eujis_to_sjis(out, C(euc), 2);
            ASSERT_EQ(Bytes(out, out + n), g_sjis);
            EXPECT_EQ(TK_jtosj(0x20 + ku, 0x20 + ten), g_sjis[0] * 256 + g_sjis[1]);
            EXPECT_EQ(TK_sjtoj(g_sjis[0], g_sjis[1]), (0x20 + ku) * 256 + 0x20 + ten);

            n = sjis_to_eujis(out, C(g_sjis), 2);
            ASSERT_EQ(Bytes(out, out + n), euc);

            unsigned short w[2];
            ASSERT_EQ(eujis_to_iujis(w, C(euc), 2), 2);
            EXPECT_EQ(w[0], euc[0] * 256 + euc[1]);
            ASSERT_EQ(sjis_to_iujis(w, C(g_sjis), 2), 2);
            EXPECT_EQ(w[0], euc[0] * 256 + euc[1]);
            n = iujis_to_sjis(out, w, 2);
            EXPECT_EQ(Bytes(out, out + n), g_sjis);
            n = iujis_to_eujis(out, w, 2);
            EXPECT_EQ(Bytes(out, out + n), euc);

            // JIS: the two bytes after ESC $ B are glibc's
            n = eujis_to_jis8(out, C(euc), 2);
            ASSERT_EQ(n, 8);
            EXPECT_EQ(Bytes(out, out + 5), B({0x1B, '$', 'B', 0x20 + ku, 0x20 + ten}));
            EXPECT_EQ(Bytes(out + 5, out + 8), B({0x1B, '(', 'J'}));
            if (glibc("EUC-JP", "ISO-2022-JP", euc, &g_jis)) {
                jis_checked++;
                EXPECT_EQ(Bytes(out, out + 5), Bytes(g_jis.begin(), g_jis.begin() + 5));
            }
            char back[8];
            n = jis_to_eujis(back, out, 8);
            EXPECT_EQ(Bytes(back, back + n), euc);
            n = jis_to_sjis(back, out, 8);
            EXPECT_EQ(Bytes(back, back + n), g_sjis);
            n = sjis_to_jis8(back, C(g_sjis), 2);
            EXPECT_EQ(Bytes(back, back + n), Bytes(out, out + 8));
        }
    }
    // JIS X 0208 defines 6879 characters; glibc knows at least those
    EXPECT_GE(checked, 6879);
    EXPECT_GE(jis_checked, 6879);

    // the half-width katakana agree as well
    for (int c = 0xA1; c <= 0xDF; c++) {
        Bytes euc = B({0x8E, c}), g;
        ASSERT_TRUE(glibc("EUC-JP", "SHIFT_JIS", euc, &g));
        char out[4];
        int n = eujis_to_sjis(out, C(euc), 2);
        EXPECT_EQ(Bytes(out, out + n), g);
        n = sjis_to_eujis(out, C(g), 1);
        EXPECT_EQ(Bytes(out, out + n), euc);
    }
}

// EUC-JP to Shift-JIS on any bytes at all, valid or not, of every length
// up to a few windows: ASCII as it is, 0x8E xx as xx with bit 7 set, any
// other pair by the Shift-JIS arithmetic, a lead byte at the end dropped;
// and not one byte written past the result.
TEST(KanjiCode, EujisToSjisOnAnyBytes)
{
    unsigned seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    const unsigned char picks[] = {0x00, 0x0A, 0x41, 0x7F, 0x80, 0x8E, 0x8F, 0xA1, 0xA4,
                                   0xB0, 0xDF, 0xE0, 0xFE, 0xFF};
    for (int round = 0; round < 4000; round++) {
        int size = (int)(next() % 40);
        Bytes in;
        for (int i = 0; i < size; i++)
            in.push_back(next() % 3 ? picks[next() % sizeof picks] : (unsigned char)next());
        Bytes want;
        for (int i = 0; i < size;) {
            unsigned c = in[i];
            if (c < 0x80) {
                want.push_back((unsigned char)c);
                i++;
            } else if (i + 1 >= size) {
                break;
            } else if (c == 0x8E) {
                want.push_back((unsigned char)(in[i + 1] | 0x80));
                i += 2;
            } else {
                int v = TK_jtosj(c & 0x7F, in[i + 1] & 0x7F);
                want.push_back((unsigned char)(v >> 8));
                want.push_back((unsigned char)v);
                i += 2;
            }
        }
        Bytes out(want.size() + 16, 0xEE);
        int n = eujis_to_sjis((char *)out.data(), size ? C(in) : (char *)"", size);
        ASSERT_EQ(n, (int)want.size()) << "round " << round;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + n), want) << "round " << round;
        for (size_t k = (size_t)n; k < out.size(); k++)
            ASSERT_EQ(out[k], 0xEE) << "round " << round << ": written past the result at " << k;
    }
}

// A text of mixed content converted piece by piece gives what glibc gives
// for the whole text.
TEST(KanjiCode, StreamInPiecesMatchesWholeText)
{
    reset_streams();
    Bytes utf8;
    std::string s = "Wnn\xe3\x81\xa7\xe6\xbc\xa2\xe5\xad\x97\xe5\xa4\x89\xe6\x8f\x9b\xef\xbd\xb1"
                    "\xef\xbd\xb2 OK\xe3\x80\x82";   // Wnnで漢字変換ｱｲ OK。
    utf8.assign(s.begin(), s.end());
    Bytes euc, g_sjis;
    ASSERT_TRUE(glibc("UTF-8", "EUC-JP", utf8, &euc));
    ASSERT_TRUE(glibc("UTF-8", "SHIFT_JIS", utf8, &g_sjis));

    // EUC-JP -> JIS in pieces of every size, then JIS -> EUC-JP in pieces
    for (size_t piece = 1; piece <= 5; piece++) {
        SCOPED_TRACE(piece);
        reset_streams();
        std::vector<char> jis(256);
        int jn = 0;
        for (size_t i = 0; i < euc.size(); i += piece) {
            int len = (int)std::min(piece, euc.size() - i);
            jn += eujis_to_jis8(jis.data() + jn, (char *)euc.data() + i, len);
        }
        std::vector<char> back(256);
        int bn = 0;
        for (int i = 0; i < jn; i += (int)piece) {
            int len = std::min((int)piece, jn - i);
            bn += jis_to_eujis(back.data() + bn, jis.data() + i, len);
        }
        bn += jis_flush(back.data() + bn);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + bn), euc);
    }
    std::vector<char> sj(256);
    int n = eujis_to_sjis(sj.data(), (char *)euc.data(), (int)euc.size());
    EXPECT_EQ(Bytes(sj.begin(), sj.begin() + n), g_sjis);
}

}  // namespace
