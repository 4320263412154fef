// The builder's runtime basics: the checked allocator and its free check,
// queues with the look cursor, keyword searches, input checks, the word
// tokenizer over real files and blank trimming.
#include "guitest.h"

#include <sstream>
#include <sys/resource.h>

using gt::str;

namespace {

// ------------------------------------------------------------ allocator

struct FreeCheckOn {
    // Blocks from pr_malloc are listed while this object lives. Since the destructor clears up, a
    // test that leaves early through an ASSERT doesn't hand its list to the next one.
    FreeCheckOn() { fl_free_check = 1; }
    ~FreeCheckOn()
    {
        fl_free_check = 0;
        // Frees blocks the test left behind together with their records. The head moves on before
        // the record is freed, since the link is inside it; plain free is used because the check
        // is already off.
        while (ST_FREE_CHECK_REC *r = tb_free_check_head.top) {
            tb_free_check_head.top = r->next;
            free(r->adr);
            free(r);
        }
        tb_free_check_head.end = nullptr;
    }
};

// Addresses in list order, oldest first, so tests can compare both the members and their sequence.
std::vector<char *> checked()
{
    std::vector<char *> v;
    for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; r = r->next)
        v.push_back(r->adr);
    return v;
}

TEST(Allocator, ZeroFilledBlocksAndTheEmptyCases)
{
    // Starting from a non-null pointer shows that pr_malloc stores the null itself for a size of
    // zero or less, and still reports success.
    char *p = str("untouched");
    EXPECT_EQ(pr_malloc(&p, 0, str("zero")), 0);
    EXPECT_EQ(p, nullptr);
    p = str("untouched");
    EXPECT_EQ(pr_malloc(&p, -5, nullptr), 0);
    EXPECT_EQ(p, nullptr);
    // A null target or a null block is accepted as nothing to do, with result 0.
    EXPECT_EQ(pr_malloc(nullptr, 10, nullptr), 0);
    EXPECT_EQ(pr_free(nullptr, nullptr), 0);

    ASSERT_EQ(pr_malloc(&p, 64, str("block")), 0);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(pr_free(p, nullptr), 0);

    char *copy = str("x");
    // A null source succeeds and gives a null copy, unlike pr_strcpy below, which returns 999 for
    // null on either side and leaves the target as it was.
    EXPECT_EQ(pr_strcpy_malloc(&copy, nullptr), 0);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(pr_strcpy_malloc(nullptr, str("a")), 0);
    ASSERT_EQ(pr_strcpy_malloc(&copy, str("colour")), 0);
    EXPECT_STREQ(copy, "colour");
    pr_free(copy, nullptr);

    char dst[8] = "keep";
    EXPECT_EQ(pr_strcpy(dst, nullptr), 999);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(pr_strcpy(nullptr, str("a")), 999);
    EXPECT_EQ(pr_strcpy(dst, str("new")), 0);
    EXPECT_STREQ(dst, "new");
}

TEST(Allocator, FreeCheckTracksBlocksAndReportsUnknownAddresses)
{
    FreeCheckOn on;
    char *a, *b, *c;
    ASSERT_EQ(pr_malloc(&a, 8, nullptr), 0);
    ASSERT_EQ(pr_malloc(&b, 8, nullptr), 0);
    ASSERT_EQ(pr_malloc(&c, 8, nullptr), 0);
    EXPECT_EQ(checked(), (std::vector<char *>{a, b, c}));

    // Unlinking from the middle has to join both neighbours; the expected empty output shows that
    // a known block raises no report.
    EXPECT_EQ(gt::stdout_of([&] { pr_free(b, nullptr); }), "");
    EXPECT_EQ(checked(), (std::vector<char *>{a, c}));
    pr_free(c, nullptr);    // the last record: end must follow
    EXPECT_EQ(tb_free_check_head.end, tb_free_check_head.top);
    // A further block is added after the last one was removed. If the end still pointed to the
    // freed record, the new one would be hung onto freed memory and missing from the list.
    char *d;
    ASSERT_EQ(pr_malloc(&d, 8, nullptr), 0);
    EXPECT_EQ(checked(), (std::vector<char *>{a, d}));

    // not from pr_malloc: reported, and not handed to free()
    static char foreign[16];
    // The result is 0 even though the address is unknown; the report on standard output is the
    // only sign.
    std::string out = gt::stdout_of([&] { EXPECT_EQ(pr_free(foreign, nullptr), 0); });
    EXPECT_EQ(out, "==> malloc \xa4\xb7\xa4\xc6\xa4\xa4\xa4\xca\xa4\xa4\xa5\xa2\xa5\xc9\xa5\xec"
                   "\xa5\xb9\xa4\xf2\xa5\xd5\xa5\xea\xa1\xbc\xa4\xb7\xa4\xe8\xa4\xa6\xa4\xc8"
                   "\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf\xa1\xa3\n");
    EXPECT_EQ(checked(), (std::vector<char *>{a, d}));
    // a second release of a block is caught the same way
    pr_free(a, nullptr);
    // No pr_malloc runs between the two releases, so the address can't have been listed again for
    // a new block.
    EXPECT_NE(gt::stdout_of([&] { pr_free(a, nullptr); }), "");
    pr_free(d, nullptr);
    EXPECT_EQ(tb_free_check_head.top, nullptr);
    EXPECT_EQ(tb_free_check_head.end, nullptr);
}

TEST(Allocator, ExhaustionGivesNullAnd999WithItsMessage)
{
    if (std::string(KIT_VARIANT_NAME) == "asan")
        GTEST_SKIP() << "the sanitizer's allocator reserves more address space than the limit";
    // Run in a child because the lowered limit holds for a whole process and would starve the
    // tests that follow. It also means the blocks obtained before the failure needn't be freed.
    std::string out = gt::in_child({}, [] {
        // a 64-bit process is held to 256 MiB; a 32-bit one (also under
        // qemu, which keeps its own limits) runs out of address space
        struct rlimit lim = {256u << 20, 256u << 20};
        if (sizeof(void *) == 8)
            setrlimit(RLIMIT_AS, &lim);
        return gt::stdout_of([&] {
            // Eight blocks of 1 GiB exceed the 4 GiB a 32-bit process can address, so one must
            // fail there; under the 256 MiB limit the first already does. The loop stops at the
            // first failure, so the message appears once.
            for (int i = 0; i < 8; i++) {
                char *p = str("x");
                int r = pr_malloc(&p, 1 << 30, str("big"));
                if (r != 0) {
                    // The pointer started out non-null, so "null" here means that the failing call
                    // cleared it.
                    printf("[%d %s]", r, p ? "set" : "null");
                    break;
                }
            }
        });
    });
    EXPECT_EQ(out, "<< Can not Memory alocate. ( 1073741824 size ) >>\n[999 null]");
}

// ------------------------------------------------------------ queues

char kData[][2] = {"a", "b", "c", "d", "x", "y"};

// Queues store pointers, so the script's letters are mapped to fixed storage that outlives the
// queue. An unknown letter gives null.
char *datum(const std::string &s)
{
    for (auto &d : kData)
        if (s == d)
            return d;
    return nullptr;
}

// Run a script of queue operations ("enq M D", "ins M D", "look M",
// "deq", "none" clears the cursor) and log their results.
std::string run_queue(ST_Q_HEAD *q, const std::string &script)
{
    // Additions are logged only when they fail, looks with their datum or error code, removals
    // with a minus sign in front. So "enq -1 a deq deq" gives "-a 999".
    std::istringstream in(script);
    std::string op, log;
    while (in >> op) {
        std::string r;
        if (op == "enq" || op == "ins") {
            int m;
            std::string d;
            in >> m >> d;
            int x = op == "enq" ? pr_enq(m, q, datum(d)) : pr_insq(m, q, datum(d));
            if (x != 0)
                r = std::to_string(x);
        } else if (op == "look") {
            int m;
            in >> m;
            // The preset "-" would show up in the log if a call reported success without storing a
            // datum.
            char *d = str("-");
            int x = pr_lookq(m, q, &d);
            r = x == 0 ? std::string(d) : std::to_string(x);
        } else if (op == "deq") {
            char *d = str("-");
            int x = pr_deq(q, &d);
            r = x == 0 ? "-" + std::string(d) : std::to_string(x);
        } else if (op == "none") {
            // The cursor is cleared by hand, directly in the head, to reach the cases that start
            // without one.
            q->look = nullptr;
        }
        if (!r.empty())
            log += (log.empty() ? "" : " ") + r;
    }
    return log;
}

// The queue front to back, checked against its back links and count;
// the cursor's datum in brackets.
std::string contents(const ST_Q_HEAD *q)
{
    std::string fwd, s;
    const ST_Q_RECORD *prev = nullptr;
    int n = 0;
    // The previous record is taken over before the step to the next, so after the loop it is the
    // last record, or null for an empty queue. The check of the end pointer thus serves both.
    for (const ST_Q_RECORD *r = q->top; r; prev = r, r = r->next, n++) {
        EXPECT_EQ(r->back, prev) << "back link of " << r->dat;
        fwd += r == q->look ? std::string("[") + r->dat + "]" : std::string(r->dat);
    }
    EXPECT_EQ(q->end, prev) << "end";
    EXPECT_EQ(q->cnt, n) << "count";
    return fwd;
}

struct QueueCase {
    const char *name;
    const char *script;
    const char *log;        // results of looks and removals, failures of adds
    const char *after;      // contents, the cursor's record in brackets
};

// In a look, 1 steps towards the end, -1 towards the top and 0 stays; without a cursor 1 and 0
// take the top and -1 the end. For additions, -1 appends, 1 adds at the top and 0 goes before the
// cursor. An insert also moves the cursor: with ab and the cursor on b, "ins -1 x" gives a[x]b,
// and the next "look 1" returns b.
const QueueCase kQueueCases[] = {
    {"walk from none, then off the end, then again from the top",
     "enq -1 a enq -1 b enq -1 c none look 1 look 1 look 1 look 1 look 1",
     "a b c 999 a", "[a]bc"},
    {"negative steps start at the end", "enq -1 a enq -1 b enq -1 c look -1 look -1 look -1 look -1 look -1",
     "c b a 999 c", "ab[c]"},
    {"look 0 without a cursor takes the top and stays", "enq -1 a enq -1 b look 0 look 0", "a a", "[a]b"},
    {"mode 1 adds at the top", "enq -1 a enq 1 b", "", "ba"},
    {"mode 0 without a cursor adds at the top", "enq -1 a enq -1 b enq 0 x", "", "xab"},
    {"mode 0 adds before the cursor, which stays",
     "enq -1 a enq -1 b enq -1 c look 1 look 1 enq 0 x look 0", "a b b", "ax[b]c"},
    {"an unknown add mode adds nothing", "enq -1 a enq 2 b", "999", "a"},
    {"insert before the cursor moves onto it", "enq -1 a enq -1 b look 1 look 1 ins -1 x look 1",
     "a b b", "ax[b]"},
    {"insert after the cursor, and at either end without one",
     "enq -1 a look 1 ins 1 x none ins 1 y none ins -1 b", "a", "yax[b]"},
    {"remove without a cursor takes the top; the cursor follows it",
     "enq -1 a enq -1 b enq -1 c deq look 0", "-a b", "[b]c"},
    {"removing the last record under the cursor moves it back",
     "enq -1 a enq -1 b enq -1 c look -1 deq look 0", "c -c b", "a[b]"},
    {"removing the only record empties the head", "enq -1 a deq deq look 1", "-a 999 999", ""},
    {"an empty queue refuses every look", "look 0 look 1 look -1", "999 999 999", ""},
};

TEST(Queue, LookCursorCases)
{
    for (const QueueCase &c : kQueueCases) {
        SCOPED_TRACE(c.name);
        ST_Q_HEAD q = {nullptr, nullptr, 0, nullptr};
        EXPECT_EQ(run_queue(&q, c.script), c.log);
        EXPECT_EQ(contents(&q), c.after);
        // With no records left all three pointers must be null, or the next addition would link to
        // a freed record.
        if (q.cnt == 0) {
            EXPECT_EQ(q.top, nullptr);
            EXPECT_EQ(q.end, nullptr);
            EXPECT_EQ(q.look, nullptr);
        }
        // Releases the records the script left in the queue before the head goes out of scope.
        pr_initq(&q);
    }
}

TEST(Queue, InitReleasesRecordsAndKeepsTheData)
{
    FreeCheckOn on;
    ST_Q_HEAD q = {nullptr, nullptr, 0, nullptr};
    run_queue(&q, "enq -1 a enq -1 b enq -1 c look 1");
    // The data are static and not allocated, so the three listed blocks are the queue's records
    // alone.
    EXPECT_EQ(checked().size(), 3u) << "one block per record";
    EXPECT_EQ(pr_initq(&q), 0);
    EXPECT_TRUE(checked().empty()) << "every record released";
    EXPECT_EQ(q.top, nullptr);
    EXPECT_EQ(q.end, nullptr);
    EXPECT_EQ(q.look, nullptr);
    EXPECT_EQ(q.cnt, 0);
    // Only the records belong to the queue; the data they pointed to stay with the caller and are
    // still readable.
    EXPECT_STREQ(kData[0], "a");
    // a head with a stale cursor and no records is cleared whole
    q.look = (ST_Q_RECORD *)&q;
    pr_initq(&q);
    EXPECT_EQ(q.look, nullptr);
    EXPECT_EQ(run_queue(&q, "enq -1 d look 1"), "d") << "reusable";
    pr_initq(&q);
}

// ------------------------------------------------------------ searches

ST_DEFINE kWords[] = {{str("KTOR"), 0}, {str("KTSET"), 1}, {str("KTREV"), 2}, {str("SET"), 1},
                      {nullptr, 7}};
// Two names share one value, so a search by value has to settle for the first, RED at index 1. The
// null row ends the table.
ST_DEFINE2 kColours[] = {{str("BLACK"), str("#000000000")}, {str("RED"), str("#255000000")},
                         {str("ROUGE"), str("#255000000")}, {nullptr, nullptr}};

TEST(Search, KeywordTables)
{
    // The searches return the row index and not the value stored in the row: "SET" gives 3
    // although its value is 1, and the value 1 gives row 1, the first of two. Nothing found is -1.
    struct {
        int got, want;
        const char *what;
    } cases[] = {
        {pr_str_search(str("KTSET"), kWords), 1, "text found"},
        {pr_str_search(str("SET"), kWords), 3, "exact match only"},
        {pr_str_search(str("KTse"), kWords), -1, "case matters"},
        {pr_str_search(nullptr, kWords), -1, "null text"},
        {pr_def_search(1, kWords), 1, "first of two equal values"},
        {pr_def_search(7, kWords), -1, "the end row is not searched"},
        {pr_color_str_search(str("RED"), kColours), 1, "colour name"},
        {pr_color_str_search(str("GREEN"), kColours), -1, "unknown name"},
        {pr_color_search(str("#255000000"), kColours), 1, "first name of a value"},
        {pr_color_search(str("#000000255"), kColours), -1, "unknown value"},
        {pr_str_str(str("abcabc"), str("ca")), 2, "substring"},
        {pr_str_str(str("abc"), str("")), 0, "empty found at 0"},
        {pr_str_str(str("ab"), str("abc")), -1, "longer than the text"},
        {pr_str_str(str("abc"), str("x")), -1, "absent"},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

// ------------------------------------------------------------ input checks

struct CheckCase {
    int kind;
    const char *in;
    // Length in bytes of the text left in the buffer when it passes, so " -12 " gives 3; -1 when a
    // byte isn't allowed.
    int result;
    const char *after;      // the buffer afterwards
};

// Trimming happens before the test and stays in force after a refusal: kind -1 turns "  ab cd  "
// into "ab cd" and still returns -1. Kind 10 keeps the outer blanks and counts them. Kind 12
// accepts nothing here but the empty text.
const CheckCase kChecks[] = {
    {0, " -12 ", 3, "-12"},
    {0, "1 2", -1, "1 2"},
    {0, "+", 1, "+"},
    {0, "", 0, ""},
    {0, "    ", 0, ""},
    {0, "1-2", -1, "1-2"},
    {6, "+7", 2, "+7"},
    {8, "x", -1, "x"},
    {1, "abcXYZ", 6, "abcXYZ"},
    {1, "ab1", -1, "ab1"},
    {2, "\xa4\xa2x", 3, "\xa4\xa2x"},   // EUC-JP bytes lie outside 0xA6-0xDF
    {2, "\xb1", -1, "\xb1"},             // a half-width katakana byte
    {3, "a9\xa4\xa2", 4, "a9\xa4\xa2"},
    {3, "a\xdf", -1, "a\xdf"},
    {4, "_a1", 3, "_a1"},
    {4, "1a", -1, "1a"},
    {5, "a_b_", 4, "a_b_"},
    {11, "a-b", -1, "a-b"},
    {9, "  ab cd  ", 5, "ab cd"},
    {-1, "  ab cd  ", -1, "ab cd"},
    {-1, " \xb1\xb2 ", 2, "\xb1\xb2"},
    {10, " a ", 3, " a "},
    {10, "a\x80", -1, "a\x80"},
    {12, "a", -1, "a"},
    {12, "", 0, ""},
};

TEST(InputCheck, KindsTable)
{
    for (const CheckCase &c : kChecks) {
        // A writable copy is needed because the check trims the text in place.
        char buf[64];
        strcpy(buf, c.in);
        EXPECT_EQ(pr_in_str_chk(c.kind, buf), c.result) << "kind " << c.kind << " '" << c.in << "'";
        EXPECT_STREQ(buf, c.after) << "kind " << c.kind << " '" << c.in << "'";
    }
    EXPECT_EQ(pr_in_str_chk(0, nullptr), -1);

    // Kind 0 trims the ends but refuses the blank in the middle. Kind 9 accepts that blank, and
    // kind 10 accepts it and doesn't trim at all.
    char sp[] = "  a b  ";
    EXPECT_EQ(pr_in_str_space(0, sp), -1);
    EXPECT_STREQ(sp, "a b");
    char sp9[] = "  a b  ";
    EXPECT_EQ(pr_in_str_space(9, sp9), 0);
    char sp10[] = "  a b  ";
    EXPECT_EQ(pr_in_str_space(10, sp10), 0);
    EXPECT_STREQ(sp10, "  a b  ");
}

TEST(InputCheck, OneByteTests)
{
    // The samples sit on the edges of the ranges: / and : are the ASCII neighbours of the digits,
    // @ [ ` { those of the letters. Going by the results, pr_in_str_kana passes a byte outside
    // 0xA6-0xDF and refuses one inside.
    struct {
        int (*fn)(char);
        const char *name;
        const char *pass, *fail;
    } cases[] = {
        {pr_in_str_num, "num", "09", "a/:"},
        {pr_in_str_alpha, "alpha", "azAZ", "0@[`{"},
        {pr_in_str_alnum, "alnum", "a0Z9", "_ -"},
        {pr_in_str_kana, "kana", "a\xa5\xe0", "\xa6\xb1\xdf"},
        {pr_in_str_han, "han", "a1\xa5\xe0", "\xa6\xdf"},
        {pr_in_str_ank, "ank", "a\x01\x7f", "\x80\xff"},
    };
    for (auto &c : cases) {
        for (const char *p = c.pass; *p; p++)
            EXPECT_EQ(c.fn(*p), 0) << c.name << " " << (int)(unsigned char)*p;
        for (const char *p = c.fail; *p; p++)
            EXPECT_EQ(c.fn(*p), -1) << c.name << " " << (int)(unsigned char)*p;
    }
}

// ------------------------------------------------------------ tokenizer

std::vector<std::string> words_of(const std::string &file_text, int size = 4096)
{
    kt::TempDir dir;
    std::string path = dir.file("design.inf");
    kt::write_file(path, file_text);
    FILE *fp = fopen(path.c_str(), "r");
    EXPECT_NE(fp, nullptr);
    // The word buffer has one byte more than the line buffer, so a word that fills the line still
    // has room for its NUL.
    std::vector<char> buff((size_t)size, '\0'), word((size_t)size + 1, '\0');
    // The position inside the current line lives here between calls. It must start at 0 and be
    // passed on with the same line buffer, or words would be lost or repeated.
    int idx = 0;
    std::vector<std::string> out;
    // The bound ends the loop even if the tokenizer never reports the end of the file.
    for (int guard = 0; guard < 1000; guard++) {
        int r = pr_get_next_word(fp, buff.data(), size, word.data(), &idx, tb_check);
        if (r == -1)
            break;
        EXPECT_EQ(r, 0);
        out.push_back(word.data());
    }
    // end of file stays end of file
    EXPECT_EQ(pr_get_next_word(fp, buff.data(), size, word.data(), &idx, tb_check), -1);
    fclose(fp);
    return out;
}

using Words = std::vector<std::string>;

TEST(Tokenizer, DesignFileLines)
{
    // A closing quote ends a word without a separator, so 'x y'z gives two words. A quote left
    // open takes the rest of its line, newline included. With a buffer of 8 the ten letters of the
    // long line come back as abcdefg and hij, as seven bytes and a NUL fill it and the pieces
    // aren't joined.
    struct {
        const char *name;
        std::string text;
        Words words;
        int size;
    } cases[] = {
        {"keyword, quoted text, number", ":Label   \"a b\" 12\n", {":Label", "\"a b\"", "12"}, 4096},
        {"two-byte characters end at the separator",
         "\xa4\xa2\xa4\xa4\xb4\xc1\tx\n", {"\xa4\xa2\xa4\xa4\xb4\xc1", "x"}, 4096},
        {"a backslash keeps an inner quote", "\"a\\\"b c\" d\n", {"\"a\\\"b c\"", "d"}, 4096},
        {"a backslash keeps a blank in a bare word", "a\\ b c\n", {"a\\ b", "c"}, 4096},
        {"single quotes", "'x y'z w\n", {"'x y'", "z", "w"}, 4096},
        {"a quoted word ends at the end of its line", "\"abc def\nnext\n", {"\"abc def\n", "next"}, 4096},
        {"blank lines and separators only", "\n  \t\n\n end \n\n", {"end"}, 4096},
        {"a lead byte at the very end of the file", "ab\xa4", {"ab\xa4"}, 4096},
        {"a backslash at the very end of the file", "ab\\", {"ab\\"}, 4096},
        {"a line longer than the buffer", "abcdefghij k\n", {"abcdefg", "hij", "k"}, 8},
        {"an empty file", "", {}, 4096},
    };
    for (auto &c : cases)
        EXPECT_EQ(words_of(c.text, c.size), c.words) << c.name;
}

TEST(Tokenizer, BytesConsumed)
{
    struct {
        const char *in;
        int size;
        // Bytes read from the start of the input, skipped separators included: two blanks and "ab"
        // make 4, and an input of three blanks is used up with an empty word as the result.
        int consumed;
        const char *word;
    } cases[] = {
        {"  ab cd", 100, 4, "ab"},          // the separator after the word stays
        {"\"a b\"c", 100, 5, "\"a b\""},    // the closing quote is consumed
        {"   ", 100, 3, ""},
        {"", 100, 0, ""},
        {"abcdef", 3, 3, "abc"},            // no further than size bytes
        {"\xa4", 100, 1, "\xa4"},           // a lead byte alone at the end
    };
    for (auto &c : cases) {
        char word[128];
        // With the Z fill, a word without its NUL would compare as longer, and an empty result
        // must really have been written.
        memset(word, 'Z', sizeof word);
        EXPECT_EQ(pr_get_word(str(c.in), c.size, tb_check, word), c.consumed) << c.in;
        EXPECT_STREQ(word, c.word) << c.in;
    }
}

// ------------------------------------------------------------ blanks

TEST(Blanks, TrimDeleteAndNull)
{
    char a[] = "  a b  ";
    pr_spcon(a);
    EXPECT_STREQ(a, "a b");
    // Trimming stops at the first byte that isn't a blank, so the blank before the final tab
    // stays.
    char t[] = "\ta \t";
    pr_spcon(t);
    EXPECT_STREQ(t, "\ta \t") << "tabs are not blanks";
    char t2[] = "\ta ";
    pr_spcon(t2);
    EXPECT_STREQ(t2, "\ta");
    char all[] = "    ";
    pr_spcon(all);
    EXPECT_STREQ(all, "");
    // Unlike the trim above, this removes blanks inside the text too and leaves the tab alone.
    char d[] = " a b\tc ";
    pr_spdel(d);
    EXPECT_STREQ(d, "ab\tc");

    char buff[16] = "old";
    // Only the text "(null)" is replaced, by "NULL" in the buffer; for "null" the buffer isn't
    // touched and keeps its old content.
    pr_string_check(str("(null)"), buff);
    EXPECT_STREQ(buff, "NULL");
    strcpy(buff, "old");
    pr_string_check(str("null"), buff);
    EXPECT_STREQ(buff, "old");
    EXPECT_EQ(pr_str_search(str("NUL"), tb_null_def), 1);
}

}  // namespace
