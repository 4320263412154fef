// Line parsers of the configuration files and the wildcard matcher.
#include <gtest/gtest.h>

#include "TK.h"
#include "harness.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The functions under test take char pointers. What is passed through here must not be written to,
// since literals are read-only; TK_cond, which edits in place, gets an array instead.
char *S(const char *s) { return const_cast<char *>(s); }

TEST(Parsers, LogicalLines)
{
    kt::TempDir dir;
    std::string path = dir.file("lines");
    std::string longline(300, 'y');
    kt::write_file(path, "one \\\ntwo\\\nthree\nplain\n" + longline + "\nlast");
    FILE *fp = fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    char buf[256];
    // A backslash before a newline joins the lines and both characters vanish: 4 + 3 + 5
    // characters and the final newline make 13.
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 13);
    EXPECT_STREQ(buf, "one twothree\n");
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "plain\n");
    // longer than the buffer: no newline, the rest comes next
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 255);
    EXPECT_EQ(buf[254], 'y');
    // What remains of the 300 is 45 characters, and the newline makes 46.
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 46);
    EXPECT_EQ(std::string(buf), std::string(45, 'y') + "\n");
    // The file ends without a newline, so the length is that of the bare word.
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 0);
    fclose(fp);

    // a line that starts with a NUL byte is not the end of the file
    kt::write_file(path, std::string("a\n") + std::string(1, '\0') + "b\nc\n");
    fp = fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 2);
    // The length is positive though the text reads as empty, because the NUL is its first byte.
    // Callers must test the returned length, where 0 means the end of the file, and not the
    // string.
    EXPECT_GT(TK_getl(fp, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "c\n");
    EXPECT_EQ(TK_getl(fp, buf, sizeof buf), 0);
    fclose(fp);
}

TEST(Parsers, SeparatorsWordsAndBlanks)
{
    char buf[64];
    char line[] = "key:value:more";
    char *t = line;
    // Splits at the first separator only: the part before it goes to buf, its length is returned
    // and t moves past the separator.
    EXPECT_EQ(TK_getp(':', &t, buf), 3);
    EXPECT_STREQ(buf, "key");
    EXPECT_STREQ(t, "value:more");
    char none[] = "no separator";
    t = none;
    // Without a separator the result is -1 and t stays where it was, so the caller can try
    // something else on the same text.
    EXPECT_EQ(TK_getp(':', &t, buf), -1);
    EXPECT_EQ(t, none);

    // The table ends at a null name. Shift is listed twice to show that the first match wins,
    // giving 1 and not 9. Names must match in full and in case.
    PAID table[] = {{S("Shift"), 1}, {S("Caps"), 2}, {S("Shift"), 9}, {NULL, 0}};
    EXPECT_EQ(TK_parid(S("Shift"), table), 1);
    EXPECT_EQ(TK_parid(S("Caps"), table), 2);
    EXPECT_EQ(TK_parid(S("caps"), table), -1);
    EXPECT_EQ(TK_parid(S("Shif"), table), -1);

    char sk[] = "xxxyx";
    // Only the leading run is skipped; the x after the y stays.
    EXPECT_STREQ(TK_skip('x', sk), "yx");

    struct W {
        const char *in, *word, *rest;
    } words[] = {
        {"  \tabc def", "abc", " def"},
        {"'a b'c", "a b", "c"},
        {"'unclosed rest", "unclosed rest", ""},
        {"a\\ b c", "a b", " c"},
        {"back\\", "back", ""},
        {"   ", "", ""},
    };
    for (auto &w : words) {
        char in[64];
        strcpy(in, w.in);
        // Leading blanks are skipped and the rest starts at the blank that ended the word. A
        // closing quote ends the word at once, so 'a b'c leaves c, while an unclosed quote runs to
        // the end of the text.
        char *rest = TK_getw(in, buf);
        EXPECT_STREQ(buf, w.word) << w.in;
        EXPECT_STREQ(rest, w.rest) << w.in;
        // without a buffer the word is skipped all the same
        strcpy(in, w.in);
        EXPECT_STREQ(TK_getw(in, nullptr), w.rest) << w.in;
        EXPECT_STREQ(in, w.in) << "the text itself is not changed";
    }

    struct C {
        const char *in, *out;
    } conds[] = {
        {" a b\tc ", "abc"},
        {"MKANA : 'a b' c", "MKANA:'a b'c"},
        {"x\\ y z", "x\\ yz"},
        {"p\\'q r's t", "p\\'qr's t"},
    };
    for (auto &c : conds) {
        char in[64];
        strcpy(in, c.in);
        // Blanks are removed in place unless quoted or escaped, while quotes and backslashes stay.
        // An escaped quote does not open a quotation, so in the last case the blank after q goes
        // and the one after s is kept.
        TK_cond(in);
        EXPECT_STREQ(in, c.out) << c.in;
    }
}

TEST(Parsers, Wildcards)
{
    // A result of 0 is a match and -1 is none. An unclosed bracket or brace matches nothing, and
    // the reversed range [c-a] accepts c but neither a nor x.
    struct M {
        const char *text, *pattern;
        int result;
    } cases[] = {
        {"abc", "a*c", 0},
        {"a", "a*", 0},
        {"a", "a**", 0},
        {"a", "a*?", -1},
        {"abc", "a?", -1},
        {"abc", "a??", 0},
        {"abc", "*", 0},
        {"", "*", 0},
        {"", "", 0},
        {"x", "", -1},
        {"b", "[a-c]", 0},
        {"d", "[a-c]", -1},
        {"x", "[c-a]", -1},
        {"c", "[c-a]", 0},
        {"a", "[c-a]", -1},
        {"-", "[a\\-]", 0},
        {"]", "[\\]]", 0},
        {"b", "[a-c", -1},
        {"xyz", "{ab,xy}z", 0},
        {"abz", "{ab,xy}z", 0},
        {"qz", "{ab,xy}z", -1},
        {"xyz", "{ab,xy", -1},
        {"a,b", "{a\\,b}", 0},
        {"hello.txt", "*.txt", 0},
        {"hello.txt", "*.{txt,doc}", 0},
        {"hello.pdf", "*.{txt,doc}", -1},
        {"item42", "item*[0-9]", 0},
        {"item4x", "item*[0-9]", -1},
        {"a*b", "a\\*b", 0},
        {"axb", "a\\*b", -1},
        {"aXbXc", "*X*c", 0},
    };
    for (auto &c : cases)
        EXPECT_EQ(TKwildchk(S(c.text), S(c.pattern)), c.result)
            << c.text << " against " << c.pattern;
}

// Many stars against a long text that almost matches: every way of
// spreading the stars fails, and a matcher that retries them all does not
// finish within the test's time limit.
TEST(Parsers, WildcardsWithManyStarsEnd)
{
    std::string text(200, 'a');
    std::string miss, hit;
    for (int i = 0; i < 16; i++) {
        miss += "*a";
        hit += "*a";
    }
    // The text has no b, so this last piece can never match, however the stars before it are
    // spread.
    miss += "*b";
    hit += "*";
    EXPECT_EQ(TKwildchk(S(text.c_str()), S(miss.c_str())), -1);
    EXPECT_EQ(TKwildchk(S(text.c_str()), S(hit.c_str())), 0);
    std::string set_miss, brace_miss;
    for (int i = 0; i < 12; i++) {
        set_miss += "*[a]";
        // Each list can take one or two characters, which multiplies the ways to split the text
        // beyond what the stars alone allow.
        brace_miss += "*{a,aa}";
    }
    EXPECT_EQ(TKwildchk(S(text.c_str()), S((set_miss + "b").c_str())), -1);
    EXPECT_EQ(TKwildchk(S(text.c_str()), S((brace_miss + "b").c_str())), -1);
    // With a b at the end the same pattern matches, so the miss above is due to the missing b
    // alone.
    EXPECT_EQ(TKwildchk(S((text + "b").c_str()), S((brace_miss + "b").c_str())), 0);
}

}  // namespace

// Texts and patterns far longer than typed fields hold: the matcher keeps
// to memory in proportion to the text and never recurses, so none of these
// runs out of stack or memory, nor outlasts the watchdog (each case
// explored every way of spreading the stars before).
TEST(Parsers, WildcardsOnHugeTextsAndPatterns)
{
    // Mismatches are collected as text and returned, so that the checks after the watchdog can
    // report them; an empty string means that every case passed.
    kt::Watched w = kt::watchdog([] {
        std::string out;
        auto check = [&](const std::string &text, const std::string &pat, int want,
                         const char *what) {
            int got = TKwildchk(S(text.c_str()), S(pat.c_str()));
            if (got != want)
                out += std::string(what) + ": " + std::to_string(got) + "\n";
        };
        std::string as(100000, 'a'), stars, many;
        for (int i = 0; i < 1000; i++)
            stars += "*a";
        // Gives a pattern of 100000 characters, as long as the text itself.
        for (int i = 0; i < 50000; i++)
            many += "*a";
        check(as, stars + "*b", -1, "1000 stars, no b");
        check(as + "b", stars + "*b", 0, "1000 stars, b at the end");
        check(as, stars, 0, "1000 stars, ends on a");
        check(as, many + "*b", -1, "50000 stars, no b");
        // The stars and letters can take all the a characters, and the question mark then takes
        // the final b.
        check(as + "b", many + "?", 0, "50000 stars, then one character");
        check(std::string(8000, 'a'), stars + "*b", -1, "8000 characters");
        std::string ab, lists;
        for (int i = 0; i < 50000; i++)
            ab += "ab";
        // Each piece takes two or three characters, so the 500 of them need at most 1500 of the
        // 100000 in ab.
        for (int i = 0; i < 500; i++)
            lists += "*{ab,b}[ab]";
        check(ab, lists + "*c", -1, "lists and sets, no c");
        check(ab, lists + "*", 0, "lists and sets");
        // The question marks and the set need exactly the 100000 characters there are, so the star
        // must take none and the last character must be the b.
        check(ab, "*" + std::string(99999, '?') + "[b]", 0, "question marks after a star");
        return out;
    });
    // Checked first, because status and output say little about a run that was cut off.
    ASSERT_TRUE(w.finished) << "still matching when the watchdog ran out";
    EXPECT_EQ(w.status, 0) << "the matcher crashed";
    EXPECT_EQ(w.out, "");
}
