// Romaji tables and kana composition: the table file formats (through
// files put in place of the library's table directory in a private mount
// namespace), the composition rules, voicing marks, and the tables the kit
// ships.
#include <gtest/gtest.h>

#include "jtest.h"

#include <set>
#include <sstream>

namespace {

// Writes each group as {typed characters,half-width kana}, so one string comparison checks the
// text and its grouping together. For "nya" the result is {3,2}: three letters became ﾆ and the
// small ｬ.
std::string groups(const TK_G_ALP &g)
{
    std::string s;
    for (int i = 0; i < g.cnt; i++)
        s += "{" + std::to_string(g.gsu[i].i_su) + "," + std::to_string(g.gsu[i].h_su) + "}";
    return s;
}

/* Compose typed text: half-width kana (UTF-8) and its groups. */
std::string compose(const std::string &typed)
{
    // Works on whatever tables the calling process has loaded, so the load calls must come first.
    // The returned count has to agree with the number of groups stored.
    auto t = jt::units(typed);
    unsigned short kana[TK_JPN_HKANA + 1];
    TK_G_ALP g = {};
    int n = pr_getromaji(t.data(), kana, &g);
    EXPECT_EQ(n, g.cnt);
    return jt::utf8_units(kana) + " " + groups(g);
}

/* Typed text to hiragana as the engine shows it. */
std::string hiragana(const std::string &typed)
{
    // Chains the two conversion steps: letters to half-width kana, then those to full-width text.
    // Form 0 selects hiragana, and the null pointer asks for no groups in the second step.
    auto t = jt::units(typed);
    unsigned short kana[TK_JPN_HKANA + 1];
    TK_G_ALP g = {};
    pr_getromaji(t.data(), kana, &g);
    char out[TK_JPN_YOMI];
    pr_getcode(kana, out, 0, nullptr);
    return jt::utf8(out);
}

/* Run body with the given files as the library's romaji tables. */
kt::Isolated with_tables(const std::string &alpha, const std::string &kana,
                         const std::function<std::string()> &body)
{
    // The directory object must outlive the isolated run, because body opens the files through the
    // mount over KIT_TABLE_DIR. Both tables are written in EUC, the encoding the loaders read.
    kt::TempDir dir;
    kt::write_file(dir.file("TK_ALPHA_HEN"), jt::euc(alpha));
    kt::write_file(dir.file("TK_KANA_HEN"), jt::euc(kana));
    return kt::isolated(body, {{dir.path(), KIT_TABLE_DIR}});
}

// Has no entry that yields ﾝ or ｯ, so where these appear in the results they come from the
// composition rules and not from the table.
const char kFourKana[] =
    "; four entries\n"
    "'A'   'ｱ'\n"
    "'KA'  'ｶ'\n"
    "'NA'  'ﾅ'\n"
    "'NYA' 'ﾆｬ'\n";
const char kSmallAlpha[] = "'a' 'ａ'\n'b' 'ｂ'\n";

// Input is consumed from the left. In "kanna" the pair nn is taken first as ﾝ {2,1}, which leaves
// a lone a for ｱ {1,1}; the NA entry is not used. In "kka" the first k alone becomes ｯ {1,1}, and
// the second k still starts ｶ {2,1}.
TEST(Romaji, CompositionRulesWithAFourEntryTable)
{
    struct Case {
        const char *typed, *want;
    } cases[] = {
        {"kana", "ｶﾅ {2,1}{2,1}"},
        {"kanna", "ｶﾝｱ {2,1}{2,1}{1,1}"},       // nn gives n
        {"kanka", "ｶﾝｶ {2,1}{1,1}{2,1}"},       // n before a consonant
        {"kan", "ｶn {2,1}{1,1}"},               // a final n stays a letter
        {"kka", "ｯｶ {1,1}{2,1}"},               // doubled consonant
        {"KKA", "ｯｶ {1,1}{2,1}"},
        {"ny", "ny {1,1}{1,1}"},                // pending until the end
        {"nya", "ﾆｬ {3,2}"},
        {"a,b.", "ｱ､b｡ {1,1}{1,1}{1,1}{1,1}"},  // punctuation, b passes through
        {"[-]", "｢ｰ｣ {1,1}{1,1}{1,1}"},
        {"xyzw", "xyzw {1,1}{1,1}{1,1}{1,1}"},  // four unknown letters
        {"ｱa", "ｱｱ {1,1}{1,1}"},                // typed half-width kana pass
    };
    // The body hands its results back only as text: one line with the two load results, then one
    // line per case in table order. The loop after the run reads them in the same order.
    auto r = with_tables(kSmallAlpha, kFourKana, [&] {
        std::ostringstream o;
        o << pr_getalpha_make() << " " << pr_getkana_make() << "\n";
        for (auto &c : cases) {
            std::string typed = c.typed;
            if (typed == "ｱa") {
                // This case passes the units directly: a half-width kana is one unit with 0x8E in
                // the high byte, a letter is its plain code, and zero ends the text.
                unsigned short t[] = {0x8EB1, 'a', 0};
                unsigned short kana[16];
                TK_G_ALP g = {};
                pr_getromaji(t, kana, &g);
                o << jt::utf8_units(kana) << " " << groups(g) << "\n";
            } else {
                o << compose(typed) << "\n";
            }
        }
        return o.str();
    });
    if (!r.available)
        GTEST_SKIP() << "no private mount namespace here";
    // Checked before the output is parsed, since a body that ended early would leave lines missing
    // and every later comparison would mislead.
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0 0");
    for (auto &c : cases) {
        std::getline(in, line);
        EXPECT_EQ(line, c.want) << "typed " << c.typed;
    }
}

// Each row checks the load results and also what the tables hold afterwards. A failed alphanumeric
// load keeps the pairs read before the bad line: with 'b' lacking its partner the result is 1, yet
// a still maps to ａ. For 'KYAAA' the first four letters are kept and the rest of the line, output
// included, is dropped, so "kyaa" gives {4,0}: four letters consumed, no kana.
TEST(Romaji, TableFileFormats)
{
    struct Case {
        const char *what, *alpha, *kana;
        int alpha_result, kana_result;
        const char *lookups;    // half-width characters looked up afterwards
        const char *typed;      // texts composed afterwards, separated by '|'
        // Lookups come first, then compositions, separated by single spaces. A leading space means
        // that the composed kana text was empty.
        const char *want;
    } cases[] = {
        {"trailing blank line fails the alphanumeric table", "'a' 'ａ'\n\n", kFourKana, 1, 0,
         "a", "", "a=ａ"},
        {"last line a comment loads", "'a' 'ａ'\n; the end\n", kFourKana, 0, 0, "", "", ""},
        {"a line without a pair last fails", "'a' 'ａ'\n'b'\n", kFourKana, 1, 0, "ab", "",
         "a=ａ b=-"},
        {"empty files load", "", "", 0, 0, "a", "ka", "a=- ka {1,1}{1,1}"},
        {"three quotes define the quote; the last character counts",
         "''' '’'\n'xyz' 'Ｚ'\n", kFourKana, 0, 0, "'zxy", "", "'=’ z=Ｚ x=- y=-"},
        {"';' inside quotes is a character", "';' '；' ; comment\n", kFourKana, 0, 0, ";", "",
         ";=；"},
        {"lower-case romaji never match", kSmallAlpha, "'ka' 'ｶ'\n'KI' 'ｷ'\n", 0, 0, "",
         "ka|ki", "ka {1,1}{1,1} ｷ {2,1}"},
        {"a fifth output character with no input side", kSmallAlpha, "'A' 'ｱ'\n'' 'ｱｲｳｴｵ'\n",
         0, -1, "", "", ""},
        {"a fifth input character ends the line", kSmallAlpha, "'KYAAA' 'ｷｬ'\n", 0, 0, "",
         "kyaa", " {4,0}"},
        {"an empty output side is allowed", kSmallAlpha, "'Q' ''\n'A' 'ｱ'\n", 0, 0, "",
         "qa", "ｱ {1,0}{1,1}"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string lookups = c.lookups, typed = c.typed;
        auto r = with_tables(c.alpha, c.kana, [&] {
            std::ostringstream o;
            o << pr_getalpha_make() << " " << pr_getkana_make() << "\n";
            std::string s;
            for (char ch : lookups) {
                // Zero means that the table has no entry for the character and is shown as "-".
                unsigned short z = pr_getalpha_chg((unsigned char)ch, 0);
                // The code holds two EUC bytes, high byte first: ａ is 0xA3E1 and becomes A3 E1
                // plus the terminator.
                char e[3] = {(char)(z >> 8), (char)z, 0};
                s += std::string(1, ch) + "=" + (z ? jt::utf8(e) : "-") + " ";
            }
            std::istringstream t(typed);
            std::string one;
            while (std::getline(t, one, '|'))
                s += compose(one) + " ";
            // Drops the last separator. The test for empty keeps size() - 1 from wrapping when a
            // row has neither lookups nor typed text.
            o << s.substr(0, s.empty() ? 0 : s.size() - 1);
            return o.str();
        });
        if (!r.available)
            GTEST_SKIP() << "no private mount namespace here";
        ASSERT_EQ(r.status, 0) << r.out;
        std::istringstream in(r.out);
        std::string first, rest;
        std::getline(in, first);
        std::getline(in, rest);
        EXPECT_EQ(first, std::to_string(c.alpha_result) + " " + std::to_string(c.kana_result));
        EXPECT_EQ(rest, c.want);
    }
}

// Mounting an empty directory hides any installed tables. Both loaders then give -1, which for the
// alphanumeric table differs from the 1 of a malformed file.
TEST(Romaji, MissingTablesFailToLoad)
{
    kt::TempDir empty;
    auto r = kt::isolated(
        [] { return std::to_string(pr_getalpha_make()) + " " + std::to_string(pr_getkana_make()); },
        {{empty.path(), KIT_TABLE_DIR}});
    if (!r.available)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(r.out, "-1 -1");
}

// A voicing mark (0x8EDE or 0x8EDF) merges into the kana before it only if that pair has a voiced
// form here. ｶﾞ gives one character with h_su 2, while ｶﾟ stays two characters with h_su 1 each.
// Form 1 gives katakana, form 0 hiragana.
TEST(Romaji, HalfWidthKanaToFullWidthWithVoicingMarks)
{
    struct Case {
        std::vector<unsigned short> half;
        int form;
        const char *want;
        std::vector<int> groups;    // h_su of each character
    } cases[] = {
        {{0x8EB6, 0x8EDE, 0}, 1, "ガ", {2}},                     // ｶﾞ
        {{0x8ECA, 0x8EDF, 0}, 1, "パ", {2}},                     // ﾊﾟ
        {{0x8ECA, 0x8EDE, 0}, 1, "バ", {2}},                     // ﾊﾞ
        {{0x8EB3, 0x8EDE, 0}, 1, "ウ゛", {1, 1}},                // ｳﾞ: not voiced
        {{0x8EB6, 0x8EDF, 0}, 1, "カ゜", {1, 1}},                // ｶﾟ: no semi-voiced form
        {{0x8EB6, 0x8EDE, 0}, 0, "が", {2}},
        {{0x8EA6, 0x8EDD, 0x8EB0, 0}, 0, "をんー", {1, 1, 1}},   // ｦﾝｰ
        {{0x8EA1, 0x8EA2, 0x8EA3, 0x8EA4, 0x8EA5, 0}, 0, "。「」、・", {1, 1, 1, 1, 1}},
        {{0x8EC2, 0x8EDE, 0x8EAF, 0}, 0, "づっ", {2, 1}},
    };
    for (auto &c : cases) {
        char out[64];
        TK_G_HAN g = {};
        int n = pr_getcode(c.half.data(), out, c.form, &g);
        EXPECT_EQ(jt::utf8(out), c.want);
        // Must stop the test on a mismatch, because the loop below indexes the expected groups up
        // to n.
        ASSERT_EQ(n, (int)c.groups.size()) << c.want;
        ASSERT_EQ(g.cnt, c.groups.size());
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(g.gsu[i].h_su, c.groups[i]) << c.want << " " << i;
            // Every group stands for exactly one full-width character, even when two half-width
            // units went into it.
            EXPECT_EQ(g.gsu[i].z_su, 1);
        }
    }
}

// The tables the kit ships: standard romaji input, every kana that the
// half-width repertoire can express is reachable.
TEST(Romaji, ShippedTablesGiveStandardInput)
{
    // Loads the real tables into this process, without isolation. hiragana() depends on them, so a
    // failed load ends the test here.
    ASSERT_EQ(pr_getalpha_make(), 0) << "tables not found in " KIT_TABLE_DIR;
    ASSERT_EQ(pr_getkana_make(), 0);
    // Because nn is always taken as a pair, "konnnichiha" needs three n: ko, nn for ん, then ni.
    // "konnya" works with two, since ya follows the pair.
    struct Case {
        const char *typed, *want;
    } cases[] = {
        {"aiueo", "あいうえお"},
        {"kakikukeko", "かきくけこ"},
        {"gagigugego", "がぎぐげご"},
        {"sashisuseso", "さしすせそ"},
        {"sisyasyusyoshashushesho", "ししゃしゅしょしゃしゅしぇしょ"},
        {"zajizuzezo", "ざじずぜぞ"},
        {"jajujojyajyujyo", "じゃじゅじょじゃじゅじょ"},
        {"tachitsuteto", "たちつてと"},
        {"titu", "ちつ"},
        {"chachuchotyatyutyo", "ちゃちゅちょちゃちゅちょ"},
        {"dadidudedo", "だぢづでど"},
        {"dyadyudyo", "ぢゃぢゅぢょ"},
        {"naninuneno", "なにぬねの"},
        {"nyanyunyo", "にゃにゅにょ"},
        {"hahifuheho", "はひふへほ"},
        {"hyahyuhyo", "ひゃひゅひょ"},
        {"babibubebo", "ばびぶべぼ"},
        {"byabyubyo", "びゃびゅびょ"},
        {"papipupepo", "ぱぴぷぺぽ"},
        {"pyapyupyo", "ぴゃぴゅぴょ"},
        {"mamimumemo", "まみむめも"},
        {"myamyumyo", "みゃみゅみょ"},
        {"yayuyo", "やゆよ"},
        {"rarirurero", "らりるれろ"},
        {"ryaryuryo", "りゃりゅりょ"},
        {"wawo", "わを"},
        {"kyakyukyo", "きゃきゅきょ"},
        {"gyagyugyo", "ぎゃぎゅぎょ"},
        {"xaxixuxexo", "ぁぃぅぇぉ"},
        {"lalilulelo", "ぁぃぅぇぉ"},
        {"xyaxyuxyo", "ゃゅょ"},
        {"xtultuxtsu", "っっっ"},
        {"kitte", "きって"},
        {"gakkou", "がっこう"},
        {"maccha", "まっちゃ"},
        {"matcha", "まｔちゃ"},      // no rule joins t and ch
        {"kanji", "かんじ"},
        {"shinbunn", "しんぶん"},
        {"shinbun", "しんぶｎ"},     // a final n stays a letter
        {"konnnichiha", "こんにちは"},
        {"konnya", "こんや"},
        {"kon'ya", "こん’や"},       // the quote passes through
        {"xn", "ん"},
        {"fafifefo", "ふぁふぃふぇふぉ"},
        {"thidhi", "てぃでぃ"},
        {"vu", "う゛"},
        {"to-kyo-.", "とーきょー。"},
        {"Tokyo", "ときょ"},
        {"1+1=2!", "１＋１＝２！"},
        {"a b", "あ　ｂ"},
    };
    // Gathers the characters that the cases really produce; the reachability check below rests on
    // it. Removing a case can therefore break that check: を comes only from "wawo".
    std::set<std::string> seen;
    for (auto &c : cases) {
        std::string h = hiragana(c.typed);
        EXPECT_EQ(h, c.want) << "typed " << c.typed;
        // collect every character written
        for (size_t i = 0; i < h.size();) {
            // The lead byte gives the length of the UTF-8 sequence. Hiragana start with 0xE3,
            // which matches the 0xE0 pattern, so three bytes are taken.
            size_t len = (h[i] & 0x80) == 0 ? 1 : (h[i] & 0xE0) == 0xC0 ? 2 : (h[i] & 0xF0) == 0xE0 ? 3 : 4;
            seen.insert(h.substr(i, len));
            i += len;
        }
    }
    // every hiragana of JIS X 0208 except ゎ ゐ ゑ, which half-width katakana
    // cannot express
    std::string all = jt::utf8(
        "\xa4\xa1\xa4\xa2\xa4\xa3\xa4\xa4\xa4\xa5\xa4\xa6\xa4\xa7\xa4\xa8\xa4\xa9\xa4\xaa"
        "\xa4\xab\xa4\xac\xa4\xad\xa4\xae\xa4\xaf\xa4\xb0\xa4\xb1\xa4\xb2\xa4\xb3\xa4\xb4"
        "\xa4\xb5\xa4\xb6\xa4\xb7\xa4\xb8\xa4\xb9\xa4\xba\xa4\xbb\xa4\xbc\xa4\xbd\xa4\xbe"
        "\xa4\xbf\xa4\xc0\xa4\xc1\xa4\xc2\xa4\xc3\xa4\xc4\xa4\xc5\xa4\xc6\xa4\xc7\xa4\xc8"
        "\xa4\xc9\xa4\xca\xa4\xcb\xa4\xcc\xa4\xcd\xa4\xce\xa4\xcf\xa4\xd0\xa4\xd1\xa4\xd2"
        "\xa4\xd3\xa4\xd4\xa4\xd5\xa4\xd6\xa4\xd7\xa4\xd8\xa4\xd9\xa4\xda\xa4\xdb\xa4\xdc"
        "\xa4\xdd\xa4\xde\xa4\xdf\xa4\xe0\xa4\xe1\xa4\xe2\xa4\xe3\xa4\xe4\xa4\xe5\xa4\xe6"
        "\xa4\xe7\xa4\xe8\xa4\xe9\xa4\xea\xa4\xeb\xa4\xec\xa4\xed\xa4\xef\xa4\xf2\xa4\xf3");
    int missing = 0;
    // Steps by three because each hiragana takes three bytes in UTF-8. The loop goes on after a
    // failure, so that one run names every unreachable character.
    for (size_t i = 0; i < all.size(); i += 3)
        if (!seen.count(all.substr(i, 3))) {
            ADD_FAILURE() << "unreachable: " << all.substr(i, 3);
            missing++;
        }
    EXPECT_EQ(missing, 0);
    // Guards the loop above: an empty or short conversion would otherwise report nothing missing.
    // The 83 hiragana of the standard less the three exceptions make 80.
    EXPECT_EQ(all.size(), 80u * 3);
}

}  // namespace
