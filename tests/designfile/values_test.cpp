// The value forms that the block writers use, and the reader's value
// conversion, as tables of cases.
#include "dftest.h"

#include <cstdint>

namespace {

TEST(ValueForms, NamesStringsAndColours)
{
    // Every row reuses this buffer, so each call must write a complete, terminated result. A value
    // with no name in its table comes out in decimal (6 in tb_font_def gives "6"), while mask bits
    // are split and joined: 0x500 is 0x100 plus 0x400, hence Button1Mask|Button3Mask.
    char buf[512];
    struct {
        int v;
        ST_DEFINE *t;
        const char *want;
    } names[] = {
        {1, tb_window_mode_def, "KSDLG"}, {0, tb_font_def, "SKANA"}, {6, tb_font_def, "6"},
        {0, tb_mask_def, "0"}, {154, tb_cursor_def, "XC_num_glyphs"},
        {0x500, tb_mask_def, "Button1Mask|Button3Mask"}, {-7, tb_text_mode_def, "-7"},
        {0x30001, tb_data3_hmd_def, "KTBMES2"},
    };
    for (auto &c : names) {
        pr_define_get(c.v, c.t, buf);
        EXPECT_STREQ(buf, c.want) << c.v;
    }
    // NULL and an empty text both become the bare word NULL; other text gets quotes, which is what
    // keeps the two apart.
    pr_srcstr_set(NULL, buf);
    EXPECT_STREQ(buf, "NULL");
    pr_srcstr_set((char *)"", buf);
    EXPECT_STREQ(buf, "NULL");
    pr_srcstr_set((char *)"cb", buf);
    EXPECT_STREQ(buf, "\"cb\"");

    // A value known as a colour comes out as its bare name, an unknown one as a quoted text. An
    // empty or NULL colour falls back to BLACK and must also print a message.
    struct {
        const char *src, *want;
        bool warned;
    } colours[] = {
        {"#000000000", "BLACK", false}, {"back", "BACK", false}, {"#255000000", "RED", false},
        {"#001002003", "\"#001002003\"", false}, {"", "BLACK", true}, {NULL, "BLACK", true},
    };
    for (auto &c : colours) {
        // Output is captured per row, so a message from one colour cannot satisfy the check of the
        // next.
        testing::internal::CaptureStdout();
        pr_src_color_set((char *)c.src, buf);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_STREQ(buf, c.want);
        EXPECT_EQ(out.find("Abnormal COLOR") != std::string::npos, c.warned) << out;
    }
}

TEST(ValueForms, FlagSetsAndDataValues)
{
    char buf[256];
    struct {
        int v;
        const char *want;
    } lists[] = {{2, "KLW"}, {1 | 4, "KLK|KLS"}, {0, "0"}, {1 | 2 | 4 | 16, "KLK|KLW|KLS|KLF"}};
    for (auto &c : lists) {
        pr_list_mode_get(c.v, buf);
        EXPECT_STREQ(buf, c.want);
    }
    // The separate bits of one value are each turned into a word, joined in the order the writer
    // uses.
    pr_data2_type_get(0x10000000 | 0x10 | 0x400, buf);
    EXPECT_STREQ(buf, "KDTM|KNANK|KNSUU");
    pr_data2_type_get(1, buf);
    EXPECT_STREQ(buf, "KDTS|KDHEX");

    // Types 10 and 11 show this 16-bit -1 with all 32 bits set, so the value is sign-extended
    // before it is printed in hex or octal.
    int16_t m1 = -1;
    int32_t i = -5;
    float f = 1.5f;
    double d = 2.25;
    struct {
        int type;
        const void *data;
        const char *want;
    } data[] = {
        {0, &i, "\"-5\""}, {1, &i, "\"0xFFFFFFFB\""}, {3, &f, "\"1.500000000\""},
        {8, "a b", "\"a b\""}, {7, "q\"\t\\", "\"q\\\"\\t\\\\\""},
        {10, &m1, "\"0xFFFFFFFF\""}, {9, &m1, "\"-1\""},
        {11, &m1, "\"037777777777\""}, {12, &d, "\"2.250000000\""},
    };
    for (auto &c : data) {
        // The zero fill ends the texts: the type 7 sample has four characters, and the four bytes
        // copied leave out its terminator.
        char area[16] = {0};
        // Type 12 has to be tested first, since it also satisfies the test for the two-byte types
        // 9 to 11.
        memcpy(area, c.data, c.type == 12 ? 8 : c.type >= 9 ? 2 : 4);
        EXPECT_EQ(pr_data_value_get(c.type, (int *)area, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, c.want) << c.type;
    }
    // The buffer still holds the last row's text here, so the empty result shows that a refused
    // type clears it.
    EXPECT_EQ(pr_data_value_get(21, (int *)buf, buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "");
}

TEST(ValueForms, TemplateLineOnlyWithATemplateName)
{
    kt::TempDir tmp;
    FILE *fp = fopen(tmp.file("t").c_str(), "w+");
    bf_tenp_name[0] = '\0';
    pr_tenp_name_write(fp, 1);
    strcpy(bf_tenp_name, "tpl one");
    pr_tenp_name_write(fp, 1);
    // The name is a global, so it is emptied again to keep the template line out of later tests.
    bf_tenp_name[0] = '\0';
    fclose(fp);
    EXPECT_EQ(kt::read_file(tmp.file("t")), "    :Template           tpl one\n");
}

TEST(Reader, TextEscapesAreUndone)
{
    struct {
        const char *in, *out;
    } cases[] = {
        {"a\\tb", "a\tb"}, {"a\\qb", "ab"}, {"x\\", "x"}, {"\\\"\\'\\\\", "\"'\\"},
        {"\\b\\f\\n\\r\\v", "\b\f\n\r\v"},
        // a two-byte character whose second byte is a backslash stays whole
        {"\xb5\x5c" "n", "\xb5\x5c" "n"},
    };
    // Unescaping works in place, hence the writable copy of each literal. An unknown escape loses
    // both of its characters ("a\qb" gives "ab"), and a lone backslash at the end is dropped.
    for (auto &c : cases) {
        char buf[64];
        strcpy(buf, c.in);
        pr_text_str_read(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    pr_text_str_read(NULL);
}

TEST(Reader, ValueConversion)
{
    pr_user_color_free();
    struct {
        const char *v;
        ST_DEFINE *t;
        bool colour;
        int status;
        // -1 means that the slot is not compared as a number.
        int num;               // for numbers
        const char *text;      // for texts (NULL: no text)
    } cases[] = {
        {"7", tb_font_def, false, 0, 7, NULL},
        {"KANJI", tb_font_def, false, 0, 1, NULL},
        {"KFOO", tb_font_def, false, 999, 0, NULL},
        {"NULL", NULL, false, 0, 0, NULL},
        {"-12", NULL, false, 0, -12, NULL},
        {"RED", NULL, true, 0, -1, "#255000000"},
        {"BACK", NULL, true, 0, -1, "back"},
        {"'id'", NULL, false, 0, -1, "id"},
        {"\"two words\"", NULL, false, 0, -1, "two words"},
        {"bare", NULL, false, 0, -1, "bare"},
    };
    for (auto &c : cases) {
        // pr_set_data takes an int pointer but stores a char pointer for a text, so the slot must
        // be large enough for either.
        union {
            int i;
            char *p;
        } slot;
        slot.p = NULL;
        int r = pr_set_data(&slot.i, (char *)c.v, c.t, c.colour ? tb_color_def : NULL);
        EXPECT_EQ(r, c.status) << c.v;
        if (r == 0 && c.num != -1) {
            EXPECT_EQ(slot.i, c.num) << c.v;
        }
        if (r == 0 && c.text) {
            EXPECT_STREQ(slot.p, c.text) << c.v;
        }
    }
    pr_inf_release();
}

// An enumerated field is a 4-byte number: a quoted word there is looked
// up as a name like any other word, and never becomes a text whose
// address would run past the field.
TEST(Reader, QuotedWordInAnEnumeratedField)
{
    const struct {
        const char *v;
        int status;
        int num;
    } cases[] = {
        {"KPR", 0, 2},
        {"\"KPR\"", 999, 0},
        {"\"\"", 999, 0},
        {"'KPL'", 999, 0},
        {"\"NULL\"", 999, 0},
    };
    for (auto &c : cases) {
        // The second member is a guard: storing an 8-byte pointer in slot would overwrite next.
        // The -7 shows whether a refused value left the field alone.
        struct {
            int slot;
            int next;
        } field = {-7, 0x55555555};
        int r = pr_set_data(&field.slot, (char *)c.v, tb_table_posi_def, NULL);
        EXPECT_EQ(r, c.status) << c.v;
        EXPECT_EQ(field.slot, r == 0 ? c.num : -7) << c.v;
        EXPECT_EQ(field.next, 0x55555555) << c.v;
    }
    pr_inf_release();
}

}  // namespace
