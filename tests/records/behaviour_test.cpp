// Record files in use: rewriting a record in place, the clamps applied
// after reading, texts cut to their fields, files that are truncated,
// hostile or longer than their record, write errors, and writing a record
// file whole through a new file.
#include "rectest.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using rt::str;

namespace {

// Two writes and two opens carry the test. The first write creates the record, the file is then
// altered by hand, and the second write must merge its arguments into what it finds there. The
// asserts at the end sort the fields into those replaced, those kept and those whose presence word
// alone changes.
TEST(RecordRewrite, KeepsFlagAndWhatTheWriterDoesNotSet)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("OBJ_button");
    Ktbutn b{};
    b.hed.type = KOBUTN;
    b.w = 40;
    b.pc1 = str("#111111111");
    {
        // The mode matters: "w+" empties the file, so this write finds no old record, while the
        // "r+" used for the second write leaves the old bytes for the writer to merge with.
        rt::File f(path, "w+");
        ASSERT_EQ(pr_button_write(f, &b, str("b1"), str("first"), str("on1"), str("off1"),
                                  str("BID")),
                  0);
    }
    // a new file: flag 0, the fields without a source empty
    std::vector<unsigned char> img = rt::bytes_of(path);
    ASSERT_EQ(img.size(), 1004u);
    EXPECT_EQ(img[4], 0);
    EXPECT_EQ(img[876], 0) << "hc1 was absent";

    // propedit marks the record live, and the reserved pixmap field holds
    // something of the canvas editor's
    img[4] = 1;
    // The twelve bytes are the eleven characters and their NUL, so the field reads back as a
    // proper string at the end of the test.
    memcpy(&img[684], "pixmap-name", 12);
    rt::put_file(path, img);

    // Between the writes w changes, pc1 loses its source and hc1 gains one. That covers a value
    // replaced, a colour withdrawn and a colour supplied for the first time.
    b.w = 41;
    b.pc1 = nullptr;
    b.hc1 = str("#222222222");
    {
        rt::File f(path, "r+");
        ASSERT_EQ(pr_button_write(f, &b, str("b1"), str("2nd"), nullptr, str("off2"), nullptr), 0);
    }
    rt::File f(path, "r");
    ST_FIL_BUTN d;
    ASSERT_EQ(pr_button_read(f, &d), 0);
    EXPECT_EQ(d.hed.flag, 1);
    EXPECT_EQ(d.butn.w, 41);
    EXPECT_STREQ(d.symbol, "2nd");
    EXPECT_STREQ(d.call1, "on1") << "no on callback given: the old name stays";
    EXPECT_STREQ(d.call2, "off2");
    EXPECT_STREQ(d.bid, "BID") << "the identifier text stays, its presence word is cleared";
    // A null argument acts on two places in different ways: the text field keeps "BID", but the
    // word in the object part becomes 0. A caller must therefore go by the word, or the pointer
    // made from it, and not by the text.
    EXPECT_EQ(d.butn.bid, 0u);
    EXPECT_STREQ(d.pc1, "#111111111");
    // The same split holds for colours: the old "#111111111" is still in the text field, yet the
    // pointer is null because the last write had no pc1.
    EXPECT_EQ(d.butn.pc1, nullptr);
    EXPECT_STREQ(d.hc1, "#222222222");
    EXPECT_STREQ(d.pixmap, "pixmap-name");
}

TEST(RecordRewrite, ShorterTextLeavesTheOldTailBehindAndReadsTheNewOne)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("t");
    Kttext t{};
    t.c = 4;
    t.l = 1;
    t.text = str("a long first text");
    {
        // The first text takes 17 characters and a NUL, 18 bytes after the fixed part of 244. The
        // second takes 6, so 12 bytes of the first stay in place behind it.
        rt::File f(path, "w+");
        ASSERT_EQ(pr_text_write(f, &t, str("t")), 0);
    }
    t.text = str("short");
    {
        rt::File f(path, "r+");
        ASSERT_EQ(pr_text_write(f, &t, str("t")), 0);
    }
    std::vector<unsigned char> img = rt::bytes_of(path);
    ASSERT_EQ(img.size(), 244u + 18u) << "the file is not truncated";
    // Offset 244 + 6 is the first byte after the NUL of "short". The old text began with the six
    // characters "a long", so what is left starts at the blank before "first".
    EXPECT_EQ(std::string((char *)&img[244 + 6], 12), std::string(" first text\0", 12));

    rt::File f(path, "r");
    ST_FIL_TEXT d;
    ASSERT_EQ(pr_text_read(f, &d), 0);
    rt::own(d.text.text);
    // The stored length, not the size of the file, tells the reader where the text ends: 6 bytes
    // are read and the 12 behind them are ignored.
    EXPECT_EQ(d.len, 6);
    EXPECT_STREQ(d.text.text, "short");
}

// What a reader makes of records that need clamping or restoring.
TEST(RecordRead, ClampsAndRestorations)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("r");

    {   // text size 0 x 10 and 5 x 20000
        Kttext t{};
        t.c = 0;
        t.l = 10;
        t.text = str("x");
        rt::File w(path, "w+");
        // Write and read share one stream, and nothing here rewinds it in between, so the reader
        // has to find the start of the record by itself. The later blocks of this test depend on
        // the same behaviour.
        ASSERT_EQ(pr_text_write(w, &t, str("t")), 0);
        ST_FIL_TEXT d;
        ASSERT_EQ(pr_text_read(w, &d), 0);
        rt::own(d.text.text);
        EXPECT_EQ(d.text.c, 1);
        EXPECT_EQ(d.text.l, 10);
        // The size is reckoned with the clamped c: 1 x 10 x 2 + 1 = 21 bytes, which makes index 20
        // the last one. With the stored c of 0 the buffer would have a single byte.
        EXPECT_EQ(d.text.text[20], '\0') << "a buffer of c x l x 2 + 1 bytes";
        t.c = 5;
        t.l = 20000;
        ASSERT_EQ(pr_text_write(w, &t, str("t")), 0);
        ASSERT_EQ(pr_text_read(w, &d), 0);
        rt::own(d.text.text);
        EXPECT_EQ(d.text.l, 9999);
    }
    {   // a line of mode 0x10000 is a polyline of 4-byte points
        Ktptdt pts[3] = {{1, 2}, {3, 4}, {5, 6}};
        Ktline l{};
        l.mode = 0x10000;
        l.pc = 3;
        l.pt = pts;
        // The size follows the low 16 bits of the mode, which are 0 here, so the higher bit must
        // not change the element size: 3 points x 4 bytes = 12.
        EXPECT_EQ(pr_line_dat_size(&l), 12);
        EXPECT_EQ(pr_line_pc(&l), 3);
        rt::File w(path, "w+");
        ASSERT_EQ(pr_line_write(w, &l, str("l")), 0);
        fflush(w);
        EXPECT_EQ(rt::bytes_of(path).size(), 204u + 12u);
        ST_FIL_LINE d;
        ASSERT_EQ(pr_line_read(w, &d), 0);
        rt::own(d.line.pt);
        EXPECT_EQ(d.len, 12);
        EXPECT_EQ(memcmp(d.line.pt, pts, 12), 0);
    }
    {   // canvas sizes
        Ktcanv c{};
        // With wh 2 a w of 3 is raised to 5 while an h of 9 is large enough to stay. The inner
        // sizes 0 and -4 both become 1.
        c.wh = 2;
        c.w = 3;
        c.h = 9;
        c.cw = 0;
        c.ch = -4;
        rt::File w(path, "w+");
        ASSERT_EQ(pr_canv_write(w, &c, str("c")), 0);
        ST_FIL_CANV d;
        ASSERT_EQ(pr_canv_read(w, &d), 0);
        EXPECT_EQ(d.canv.w, 5);
        EXPECT_EQ(d.canv.h, 9);
        EXPECT_EQ(d.canv.cw, 1);
        EXPECT_EQ(d.canv.ch, 1);
    }
    {   // a button of X bitmap data without a symbol text
        Ktbutn b{};
        // With no symbol given, the reader still aims sym at the record's own empty field instead
        // of leaving it null.
        b.font = -1;
        rt::File w(path, "w+");
        ASSERT_EQ(pr_button_write(w, &b, str("b"), nullptr, nullptr, nullptr, nullptr), 0);
        ST_FIL_BUTN d;
        ASSERT_EQ(pr_button_read(w, &d), 0);
        EXPECT_EQ(d.butn.sym, d.symbol);
        EXPECT_STREQ(d.symbol, "");
    }
    {   // window sizes below 0
        Ktpanel p{};
        p.ww = -3;
        p.wh = -1;
        rt::File w(path, "w+");
        ASSERT_EQ(pr_window_write(w, &p, str("w"), 2, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
                  0);
        ST_FIL_WINDOW d;
        ASSERT_EQ(pr_window_read(w, &d), 0);
        EXPECT_EQ(d.win.ww, 0);
        EXPECT_EQ(d.win.wh, 0);
        // The 2 comes from the mode argument of the writer; p.type itself was left at 0.
        EXPECT_EQ(d.win.type, 2);
        EXPECT_STREQ(d.apl_name, "");
    }
    {   // a multi-line input of 0 x 0
        Ktitext it{};
        rt::File w(path, "w+");
        ASSERT_EQ(pr_itext_write(w, &it, str("i"), nullptr, nullptr, nullptr), 0);
        ST_FIL_ITEXT d;
        ASSERT_EQ(pr_itext_read(w, &d), 0);
        rt::own(d.itext.text);
        EXPECT_EQ(d.itext.c, 1);
        EXPECT_EQ(d.itext.l, 1);
        // Index 3 has to lie inside the buffer, so an input clamped to 1 x 1 gets at least four
        // bytes, more than the 1 x 1 x 2 + 1 of a plain text.
        EXPECT_EQ(d.itext.text[3], '\0');
    }
}

TEST(RecordRead, LongerFileThanRecordAndTail)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("p");
    Ktptdt pts[2] = {{1, 2}, {3, 4}};
    Ktpoly p{};
    p.pc = 2;
    p.pt = pts;
    rt::File w(path, "w+");
    ASSERT_EQ(pr_poly_write(w, &p, str("p")), 0);
    // The extra bytes go after the two points. The reader takes pc x 4 = 8 bytes of point data and
    // must accept a file that goes on after them.
    fseek(w, 0, SEEK_END);
    fputs("what an earlier, longer record left behind", w);
    fflush(w);
    ST_FIL_POLY d;
    ASSERT_EQ(pr_poly_read(w, &d), 0);
    rt::own(d.poly.pt);
    EXPECT_EQ(d.poly.pc, 2);
    EXPECT_EQ(memcmp(d.poly.pt, pts, 8), 0);
}

TEST(RecordText, LongTextsAreCutAtACharacterBoundary)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("t");
    // "a" then 70 kanji: 141 bytes, the 120-byte label holds "a" and 59 kanji
    std::string label = "a";
    for (int k = 0; k < 70; k++)
        label += "\xb4\xc1";
    std::string colour(40, 'c');
    Kttext t{};
    t.fc = &colour[0];
    rt::File w(path, "w+");
    ASSERT_EQ(pr_text_write(w, &t, &label[0]), 0);
    // The writer's bytes are looked at through the path with no flush in between, so the writer
    // must have pushed them out of the stream's buffer before it returned.
    std::vector<unsigned char> img = rt::bytes_of(path);
    EXPECT_EQ(std::string((char *)&img[8]), label.substr(0, 119));
    EXPECT_EQ(img[8 + 118], 0xc1) << "the last whole character";
    EXPECT_EQ(std::string((char *)&img[176]), colour.substr(0, 31));

    // One more leading byte shifts the pairs: 2 + 59 x 2 = 120 leaves no room for the NUL in a
    // field of 120, so the cut falls back to 2 + 58 x 2 = 118 bytes.
    label = "ab";
    for (int k = 0; k < 70; k++)
        label += "\xb4\xc1";
    ASSERT_EQ(pr_text_write(w, &t, &label[0]), 0);
    img = rt::bytes_of(path);
    EXPECT_EQ(std::string((char *)&img[8]), label.substr(0, 118))
        << "a kanji that would lose its second byte is left out";
}

TEST(RecordCheck, KindOfAFile)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("k");
    rt::put_file(path, {0x0b, 0x00});
    {
        rt::File f(path, "r");
        // Two bytes are too few for the 4-byte type word, and the answer is the same -1 as for a
        // null stream.
        EXPECT_EQ(pr_obj_file_check(f), -1);
    }
    rt::put_file(path, {0xfd, 0xff, 0xff, 0xff});
    {
        rt::File f(path, "r");
        // The four bytes are -3 in little-endian order. Negative types are valid answers, so a
        // caller cannot treat every value below 0 as a failure.
        EXPECT_EQ(pr_obj_file_check(f), -3);
    }
    EXPECT_EQ(pr_obj_file_check(nullptr), -1);
}

// Every reader of this kind of record on a file cut one byte short.
TEST(RecordRead, TruncatedRecordsAreRefused)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("r");
    struct Reader {
        int size;
        std::function<int(FILE *)> read;
    } readers[] = {
#define R(size, T, fn) {size, [](FILE *f) { T d; return fn(f, &d); }}
        R(1188, ST_FIL_WINDOW, pr_window_read), R(244, ST_FIL_TEXT, pr_text_read),
        R(204, ST_FIL_LINE, pr_line_read),      R(208, ST_FIL_KEI, pr_kei_read),
        R(272, ST_FIL_RECT, pr_rect_read),      R(244, ST_FIL_ARC, pr_arc_read),
        R(236, ST_FIL_POLY, pr_poly_read),      R(372, ST_FIL_IMAG, pr_imag_read),
        R(252, ST_FIL_BOXC, pr_boxc_read),      R(1004, ST_FIL_BUTN, pr_button_read),
        R(464, ST_FIL_INPUT, pr_input_read),    R(384, ST_FIL_SBAR, pr_sbar_read),
        R(316, ST_FIL_POIT, pr_poit_read),      R(232, ST_FIL_MOVE, pr_move_read),
        R(244, ST_FIL_BARG, pr_barg_read),
        {468,
         [](FILE *f) {
             ST_FIL_ITEXT d;
             int r = pr_itext_read(f, &d);
             // The buffer is taken over only after a success, because d starts uninitialised and
             // its pointer means nothing when the record was refused.
             if (r == 0)
                 rt::own(d.itext.text);
             return r;
         }},
        R(304, ST_FIL_RAST, pr_rast_read),      R(328, ST_FIL_CANV, pr_canv_read),
        R(600, ST_FIL_NRECT, pr_nrect_read),    R(612, ST_FIL_NARC, pr_narc_read),
        R(600, ST_FIL_NPOLY, pr_npoly_read),    R(96, ST_CONFIG, pr_config_read),
        R(144, ST_FIL_GROUP, pr_group_read),
#undef R
    };
    for (auto &r : readers) {
        // The zeros cover the type word too, and none of these readers refuses a record for it.
        // This first read proves that the size in the table is enough, so the failure below is due
        // to the one missing byte.
        std::vector<unsigned char> img((size_t)r.size, 0);
        rt::put_file(path, img);
        {
            rt::File f(path, "r");
            EXPECT_EQ(r.read(f), 0) << r.size << ": a whole record of zeros reads";
        }
        img.pop_back();
        rt::put_file(path, img);
        rt::File f(path, "r");
        EXPECT_EQ(r.read(f), 999) << r.size;
    }
}

// Hostile records: a count or size the file cannot back, a label without
// its NUL.  Each is refused, and nothing is read out of bounds.
TEST(RecordRead, CountsAndSizesAreNotTrusted)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("h");
    // Makes a record of the given fixed size with its type word set; each case then spoils one
    // thing by offset and may append data behind the fixed part.
    auto rec = [](int size, int type) {
        rt::Img e(size);
        e.i(0, type);
        return e;
    };
    struct {
        const char *what;
        std::function<rt::Img()> make;
        std::function<int(FILE *)> read;
    } cases[] = {
        {"text longer than the file",
         [&] {
             rt::Img e = rec(244, 1);
             e.i(240, 10);
             e.add("abc", 4);
             return e;
         },
         [](FILE *f) { ST_FIL_TEXT d; return pr_text_read(f, &d); }},
        {"negative text length",
         [&] {
             rt::Img e = rec(244, 1);
             e.i(240, -1);
             return e;
         },
         [](FILE *f) { ST_FIL_TEXT d; return pr_text_read(f, &d); }},
        {"text too large for memory",
         [&] {
             // Length and data agree here, so the sizes alone are at fault: 9999 x 9999 x 2 + 1 is
             // 199,960,003 bytes, and the reader has to give up on the buffer.
             rt::Img e = rec(244, 1);
             e.i(128 + 24, 9999);   // c
             e.i(128 + 28, 9999);   // l
             e.i(240, 2);
             e.add("a", 2);
             return e;
         },
         [](FILE *f) { ST_FIL_TEXT d; return pr_text_read(f, &d); }},
        {"line points fewer than pc",
         [&] {
             // The stored length of 8 matches the bytes that follow. The record is refused because
             // 100 points of 4 bytes need 400, so pc has to be compared with the length as well.
             rt::Img e = rec(204, 3);
             e.i(128 + 32, 100);    // pc
             e.i(200, 8);
             e.add("12345678", 8);
             return e;
         },
         [](FILE *f) { ST_FIL_LINE d; return pr_line_read(f, &d); }},
        {"line points beyond the file",
         [&] {
             rt::Img e = rec(204, 3);
             e.i(200, 0x7fffffff);
             return e;
         },
         [](FILE *f) { ST_FIL_LINE d; return pr_line_read(f, &d); }},
        {"spacings beyond the file",
         [&] {
             rt::Img e = rec(208, 4);
             e.i(160 + 16, 2);          // mode
             e.i(160 + 40, 0x40000000); // lc
             return e;
         },
         [](FILE *f) { ST_FIL_KEI d; return pr_kei_read(f, &d); }},
        {"polygon points beyond the file",
         [&] {
             rt::Img e = rec(236, 7);
             e.i(192 + 28, 3);      // pc
             e.add("12345678", 8);
             return e;
         },
         [](FILE *f) { ST_FIL_POLY d; return pr_poly_read(f, &d); }},
        {"styled polygon points beyond the file",
         [&] {
             // At 4 bytes a point this count needs more than 32 bits, so a size worked out in a
             // plain int would wrap and could pass for a small one.
             rt::Img e = rec(600, 52);
             e.i(128 + 80, 0x7fffffff); // pc
             return e;
         },
         [](FILE *f) { ST_FIL_NPOLY d; return pr_npoly_read(f, &d); }},
        {"negative input length",
         [&] {
             rt::Img e = rec(464, 12);
             e.i(128 + 24, -5);
             return e;
         },
         [](FILE *f) { ST_FIL_INPUT d; return pr_input_read(f, &d); }},
        {"input too long for memory",
         [&] {
             rt::Img e = rec(464, 12);
             e.i(128 + 24, 0x7fffffff);
             return e;
         },
         [](FILE *f) { ST_FIL_INPUT d; return pr_input_read(f, &d); }},
        {"group members beyond the file",
         [&] {
             rt::Img e = rec(144, -3);
             e.i(136, 2);
             e.add_text("one", 120);
             return e;
         },
         [](FILE *f) { ST_FIL_GROUP d; return pr_group_read(f, &d); }},
        {"negative group count",
         [&] {
             rt::Img e = rec(144, -3);
             e.i(136, -1);
             return e;
         },
         [](FILE *f) { ST_FIL_GROUP d; return pr_group_read(f, &d); }},
        {"second-form table of more cells than a file holds",
         [&] {
             // The product of the two counts wraps to 1 in 32 bits, and one int does follow the
             // fixed part. The check must not multiply them as plain ints.
             rt::Img e = rec(548, 31);
             e.i(128 + 84, 1);          // dtset present
             e.i(532, 0x7fffffff);      // ccnt
             e.i(536, 0x7fffffff);      // lcnt
             e.add_int(5);
             return e;
         },
         [](FILE *f) { ST_FIL_TABLE2 d; return pr_table2_read(f, &d); }},
        {"label without its NUL",
         [&] {
             // All 120 bytes of the label are filled. A label like this refuses the whole record,
             // unlike the object colour at the end of this test, which is shortened.
             rt::Img e = rec(272, 5);
             memset(&e.b[8], 'L', 120);
             return e;
         },
         [](FILE *f) { ST_FIL_RECT d; return pr_rect_read(f, &d); }},
        {"grid colour without its NUL",
         [&] {
             rt::Img e = rec(96, -2);
             memset(&e.b[32], 'c', 64);
             return e;
         },
         [](FILE *f) { ST_CONFIG d; return pr_config_read(f, &d); }},
    };
    for (auto &c : cases) {
        rt::put_file(path, c.make().b);
        rt::File f(path, "r");
        EXPECT_EQ(c.read(f), 999) << c.what;
    }

    // a colour field without its NUL is cut to the 31 bytes a colour has
    rt::Img e = rec(272, 5);
    e.i(128 + 36, 1);      // c1 present
    // Fills the whole 32-byte field. The reader gives up the last byte for the NUL, and the
    // pointer in the object part refers to the shortened text.
    memset(&e.b[176], 'c', 32);
    rt::put_file(path, e.b);
    rt::File f(path, "r");
    ST_FIL_RECT d;
    ASSERT_EQ(pr_rect_read(f, &d), 0);
    EXPECT_EQ(std::string(d.c1), std::string(31, 'c'));
    EXPECT_STREQ(d.rect.c1, d.c1);
}

TEST(RecordWrite, ErrorsAreReported)
{
    rt::Drop drop;
    Ktrect r{};
    // Opening this device succeeds and writing to it fails for lack of space. A record of 272
    // bytes fits in a stream's buffer, so the writer sees the error only if it flushes before it
    // returns.
    FILE *full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(pr_rect_write(full, &r, str("r")), 999);
    fclose(full);
    EXPECT_EQ(pr_rect_write(nullptr, &r, str("r")), 999);
    kt::TempDir dir;
    rt::File f(dir.file("x"), "w+");
    EXPECT_EQ(pr_rect_write(f, nullptr, str("r")), 999);

    ST_FIL_GROUP g{};
    g.cnt = -1;
    EXPECT_EQ(pr_group_write(f, &g), 999);
    fflush(f);
    EXPECT_EQ(rt::bytes_of(dir.file("x")).size(), 0u) << "nothing written for a refusal";
}

// A record file written through pr_obj_file_open and pr_obj_file_close is
// either the old record or the whole new one.
TEST(RecordWrite, WholeFileOrNothing)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("OBJ/FL.long/text");
    char tmp[BRVX_PATH_MAX];
    FILE *fp = nullptr;
    Kttext t{};
    t.c = 1;
    t.l = 1;
    t.text = str("old text");
    ASSERT_EQ(pr_obj_file_open(&path[0], &fp, tmp), 0);
    // The writer's result is an argument of the close, so the record is written before the close
    // begins, and the close decides from that result whether the new file takes the place of the
    // old.
    ASSERT_EQ(pr_obj_file_close(fp, tmp, &path[0], pr_text_write(fp, &t, str("t"))), 0);
    std::vector<unsigned char> old = rt::bytes_of(path);
    ASSERT_EQ(old.size(), 244u + 9u);
    old[4] = 1;                 // flag set by propedit
    rt::put_file(path, old);
    // A mode unlike the usual one for new files, so that a replacement which did not take over the
    // old file's mode would show.
    chmod(path.c_str(), 0640);

    // the writer starts from the old record
    t.text = str("new");
    ASSERT_EQ(pr_obj_file_open(&path[0], &fp, tmp), 0);
    ASSERT_EQ(pr_obj_file_close(fp, tmp, &path[0], pr_text_write(fp, &t, str("t"))), 0);
    std::vector<unsigned char> now = rt::bytes_of(path);
    EXPECT_EQ(now[4], 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its mode";

    // a failed writer leaves the old file and no temporary file
    ASSERT_EQ(pr_obj_file_open(&path[0], &fp, tmp), 0);
    // The 999 stands in for a writer's failure; nothing was written through fp, and the close must
    // pass the code on as its own result.
    EXPECT_EQ(pr_obj_file_close(fp, tmp, &path[0], 999), 999);
    EXPECT_EQ(rt::bytes_of(path), now);

    // a disk that fills up in the middle of the record
    std::string big(5000, 'b');
    t.text = &big[0];
    std::string r = rt::in_child([&] {
        // Without this the signal would end the process at the limit. Ignored, it turns the write
        // into an ordinary error. The limit and the signal setting last as long as the process,
        // hence the child.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        FILE *f = nullptr;
        char tp[BRVX_PATH_MAX];
        if (pr_obj_file_open(&path[0], &f, tp) != 0)
            return std::string("open failed");
        // The record needs 244 + 5001 = 5245 bytes and crosses the limit of 4096, while the old
        // one is small enough to be copied below it.
        int w = pr_text_write(f, &t, str("t"));
        // The close is called after the failure too, because it is what removes the temporary
        // file.
        return std::to_string(w) + " " + std::to_string(pr_obj_file_close(f, tp, &path[0], w));
    });
    EXPECT_EQ(r, "999 999");
    EXPECT_EQ(rt::bytes_of(path), now) << "the old record is still whole";
    std::string ls = kt::run("ls -A " + dir.file("OBJ/FL.long"));
    EXPECT_EQ(ls, "text\n") << "no temporary file is left";
}

}  // namespace
