// Record files with lists and data areas byte for byte: pop-up menus,
// tables, data fields, multi-line texts, new menus, lists, second-form
// tables and menu panes are written from objects filled with distinct
// values, compared with bytes described here from the file layout, and
// read back.
#include "rectest.h"

using rt::at;
using rt::Img;
using rt::m;
using rt::Ms;
using rt::str;

namespace {

// Expands to three comma-separated entries, so it works only inside a braced list. It evaluates
// its argument three times. Ktdtset and Ktmpane are listed without it, as their lists begin with
// members of their own.
#define HED(o) m(o.hed.type), m(o.hed.id), m(o.hed.flag)

// One list serves three uses: rt::fill sets the members through it, Img::emb lays out the expected
// object bytes from it, and rt::same_numbers compares with it. A member left out would be neither
// filled nor checked. The order matters too: the 22 entries here take 4 bytes each, so an object
// at offset 128 ends at 216, where the strings of the menu record start.
Ms menu_ms(Ktmenu &o)
{
    return {HED(o), m(o.mask), m(o.x), m(o.y), m(o.w), m(o.h), m(o.mw), m(o.mh), m(o.tfont),
            m(o.ttext), m(o.ifont), m(o.itext), m(o.iw), m(o.ih), m(o.mc), m(o.tc), m(o.ic),
            m(o.sub), m(o.flg), m(o.event)};
}
// The 24 entries take 96 bytes from offset 128, which puts the first count of the table record at
// 224.
Ms table_ms(Kttable &o)
{
    return {HED(o), m(o.x), m(o.y), m(o.mw), m(o.mh), m(o.vw), m(o.vh), m(o.ctc), m(o.ltc),
            m(o.pc), m(o.tc), m(o.bc), m(o.vc), m(o.hc), m(o.vp), m(o.hp), m(o.cset),
            m(o.lset), m(o.dset), m(o.subb), m(o.sube), m(o.inf)};
}
Ms idata_ms(Ktidata &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.c), m(o.font), m(o.fc),
            m(o.bc), m(o.hc), m(o.sc), m(o.posi), m(o.type), m(o.prec), m(o.data), m(o.id),
            m(o.subb), m(o.sube), m(o.flg), m(o.inf), m(o.event)};
}
Ms ntext_ms(Ktntext &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.c), m(o.l), m(o.mc), m(o.ml), m(o.font),
            m(o.text), m(o.size), m(o.fc), m(o.bc), m(o.pc), m(o.hc), m(o.sc), m(o.id),
            m(o.subb), m(o.sube), m(o.flg), m(o.inf), m(o.event)};
}
// There are 30 entries, six more than in idata_ms, so the colour strings of this record start at
// 128 + 120 = 248 instead of 224.
Ms data2_ms(Ktdata2 &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.c), m(o.font), m(o.fc),
            m(o.bc), m(o.hc), m(o.sc), m(o.type), m(o.iposi), m(o.posi), m(o.iattr),
            m(o.attr), m(o.zero), m(o.cposi), m(o.ctype), m(o.prec), m(o.data), m(o.id),
            m(o.subb), m(o.sube), m(o.flg), m(o.inf), m(o.event)};
}
Ms list_ms(Ktlist &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.hl), m(o.wh), m(o.th),
            m(o.arow), m(o.ds), m(o.posi), m(o.tfont), m(o.title), m(o.ifont), m(o.item),
            m(o.stl), m(o.pc), m(o.hc), m(o.sc), m(o.lc), m(o.kc), m(o.tc), m(o.tbc), m(o.id),
            m(o.sub), m(o.inf), m(o.event)};
}
Ms table2_ms(Kttable2 &o)
{
    return {HED(o), m(o.x), m(o.y), m(o.wh), m(o.mw), m(o.mh), m(o.vw), m(o.vh), m(o.cwd),
            m(o.lhd), m(o.ctl), m(o.ltc), m(o.mctl), m(o.mltc), m(o.stal), m(o.stac), m(o.tc),
            m(o.bc), m(o.sc), m(o.dtset), m(o.dtype), m(o.subs), m(o.subb), m(o.sube),
            m(o.inf)};
}
// Used for a cell at offset 0 of its own 440-byte block, not at 128 behind a record head. The
// cell's colour strings start at 148 in that block.
Ms dtset_ms(Ktdtset &o)
{
    return {m(o.dmode), m(o.clum), m(o.line), m(o.font), m(o.col), m(o.bcol), m(o.posi),
            m(o.posi2), m(o.type), m(o.prec), m(o.limit), m(o.max), m(o.min), m(o.idec),
            m(o.hmd), m(o.sp), m(o.hmdc), m(o.imod), m(o.cx), m(o.cy), m(o.chk), m(o.fmd),
            m(o.next), m(o.ncell), m(o.ncelc), m(o.bcell), m(o.bcelc), m(o.rjoin), m(o.djoin),
            m(o.vp), m(o.hp), m(o.vc), m(o.hc), m(o.data), m(o.cinf)};
}
Ms data3_ms(Ktdata3 &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.c), m(o.line), m(o.font),
            m(o.fc), m(o.bc), m(o.hc), m(o.sc), m(o.posi), m(o.posi2), m(o.type), m(o.prec),
            m(o.limit), m(o.max), m(o.min), m(o.idec), m(o.hmd), m(o.sp), m(o.hmdc), m(o.imod),
            m(o.cx), m(o.cy), m(o.chk), m(o.fmt), m(o.data), m(o.id), m(o.subb), m(o.sube),
            m(o.flg), m(o.inf), m(o.event)};
}
Ms nmenu_ms(Ktnmenu &o)
{
    return {HED(o), m(o.mode), m(o.mask), m(o.x), m(o.y), m(o.w), m(o.h), m(o.wh), m(o.font),
            m(o.sym), m(o.pc), m(o.sc), m(o.hc), m(o.bc), m(o.pane), m(o.id), m(o.subb),
            m(o.sube), m(o.flg), m(o.inf), m(o.event)};
}
Ms mpane_ms(Ktmpane &o)
{
    return {m(o.w), m(o.h), m(o.pc), m(o.hc), m(o.bc), m(o.font), m(o.titl), m(o.item)};
}

// Checks a colour string the reader has restored. The tests do not pass these pointers to rt::own,
// unlike the item texts and data areas. The assertion on null leaves only this helper, so the
// calling test goes on; want is printed to tell which colour was missing.
void registered(const char *ptr, const char *want)
{
    ASSERT_NE(ptr, nullptr) << want;
    EXPECT_STREQ(ptr, want);
}

std::string path_in(kt::TempDir &dir) { return dir.file("rec"); }

// Write with fn into a new file, compare with the expected bytes, then put
// the expected bytes in the file for the reader.
void check(kt::TempDir &dir, const std::function<int(FILE *)> &write, const Img &want)
{
    std::string path = path_in(dir);
    // Every call within a test uses the same path. Removing the name first gives the writer a new
    // file, and a reader still open on the earlier one keeps its old contents.
    unlink(path.c_str());
    {
        // The inner block ends the life of f before the file is read back by name, so no output is
        // still waiting in a stdio buffer when the bytes are compared.
        rt::File f(path, "w+");
        ASSERT_NE(f.fp, nullptr);
        EXPECT_EQ(write(f), 0);
    }
    EXPECT_EQ(rt::hex_diff(rt::bytes_of(path), want.b), "");
    rt::put_file(path, want.b);
}

TEST(RecordBytes, Menu)
{
    rt::Drop drop;
    kt::TempDir dir;
    // The null pointer ends the list and is not counted. The empty string before it is a real
    // item, so the count is 3; the two must not be confused.
    char *items[] = {str("one"), str("\xc6\xf3"), str(""), nullptr};
    Ktmenu o{};
    rt::fill(menu_ms(o), 300);
    o.ttext = str("TITLE");
    o.itext = items;
    // The middle colour, tc, is left unset on purpose. Its 32 bytes at 440, between mc at 408 and
    // ic at 472, must stay blank and read back as a null pointer.
    o.mc = str("#m1");
    o.ic = str("#m3");
    Img e(508);
    e.head(16, "menu");
    e.emb(128, menu_ms(o));
    e.s(216, 64, "picked");
    e.s(280, 128, "TITLE");
    e.s(408, 32, "#m1");
    e.s(472, 32, "#m3");
    e.i(504, 3);
    // Items follow the fixed part packed end to end, each with its terminating zero: 4 bytes for
    // "one", 3 for the two-byte character and 1 for the empty text, 8 in all. The length is given
    // because the data holds zeros.
    e.add("one\0\xc6\xf3\0\0", 8);
    check(dir, [&](FILE *f) { return pr_menu_write(f, &o, str("menu"), str("picked")); }, e);

    rt::File f(path_in(dir), "r");
    ST_FIL_MENU d;
    ASSERT_EQ(pr_menu_read(f, &d), 0);
    // The array and each of its strings are handed over one by one, as the reader allocates them
    // separately.
    rt::own(d.menu.itext);
    for (int k = 0; k < 3; k++)
        rt::own(d.menu.itext[k]);
    // A second object filled from the same start value gives the numbers to expect. The comparison
    // is with this one and not with o, whose pointers were replaced by hand.
    Ktmenu w{};
    rt::fill(menu_ms(w), 300);
    rt::same_numbers(menu_ms(d.menu), menu_ms(w));
    EXPECT_EQ(d.cnt, 3);
    EXPECT_STREQ(d.menu.itext[1], "\xc6\xf3");
    EXPECT_STREQ(d.menu.itext[2], "");
    EXPECT_EQ(d.menu.itext[3], nullptr);
    // The title is not a copy: it points into the record d itself. It is therefore not passed to
    // rt::own, and it is valid only as long as d stays in place.
    EXPECT_EQ(d.menu.ttext, d.title);
    EXPECT_EQ(d.menu.sub, nullptr) << "the object had no callback";
    registered(d.menu.mc, "#m1");
    EXPECT_EQ(d.menu.tc, nullptr);

    // no items, no title
    Ktmenu empty{};
    // Nothing is set beyond the head and the object, so the count, title, colours and callback
    // name must all be blank, and the file must end at 508 bytes.
    Img e2(508);
    e2.head(16, "m0");
    e2.emb(128, menu_ms(empty));
    check(dir, [&](FILE *f) { return pr_menu_write(f, &empty, str("m0"), nullptr); }, e2);
    rt::File f2(path_in(dir), "r");
    ASSERT_EQ(pr_menu_read(f2, &d), 0);
    rt::own(d.menu.itext);
    // An empty menu still gets an array, holding just the ending null pointer, so code that walks
    // the items needs no special case. A pane without items behaves differently, as the last test
    // shows.
    ASSERT_NE(d.menu.itext, nullptr);
    EXPECT_EQ(d.menu.itext[0], nullptr);
}

TEST(RecordBytes, Table)
{
    rt::Drop drop;
    kt::TempDir dir;
    // Row headings end with a span of -1. The spans 2 and 3 add up to 5, which is compared with
    // the view height o.vh.
    Ktlset ls[] = {{2, 1, str("row"), str("#r"), 3}, {3, 0, nullptr, nullptr, 0},
                   {-1, 0, nullptr, nullptr, 0}};
    // The ending entry carries 7 and 8 in its other members to show that it is written with its
    // own values and not as a blank row.
    Ktcset cs[] = {{4, 2, str("\xce\xf3"), str("#c"), 1}, {-1, 7, nullptr, nullptr, 8}};
    Ktdset ds[] = {{1, 8, 0, str("#d"), 2, 6, 2, nullptr}, {0, 4, 1, nullptr, 0, 0, 0, nullptr},
                   {-1, 0, 0, nullptr, 0, 0, 0, nullptr}};
    Kttable o{};
    rt::fill(table_ms(o), 400);
    o.vh = 4;       // rows span 5: more
    o.vw = 4;       // columns span 4: not more
    o.lset = ls;
    o.cset = cs;
    o.dset = ds;
    o.pc = str("#pc");
    o.hc = str("#hc");
    Img e(528);
    e.head(21, "table");
    e.emb(128, table_ms(o));
    // One column heading, then two row headings; the ending entries are not counted. The next two
    // numbers are the flags for rows and columns that do not fit the view: 5 > 4 gives 1, and 4 >
    // 4 is false and gives 0.
    e.i(224, 1);
    e.i(228, 2);
    e.i(232, 1);
    e.i(236, 0);
    e.s(240, 32, "#pc");
    // hc is the fifth colour, so it lies at 240 + 4 x 32 = 368. The three colours between are
    // unset and stay blank.
    e.s(368, 32, "#hc");
    e.s(400, 64, "begin");
    // The order in the file is not that of the struct: posi moves up before the title, and the
    // title starts at 16, leaving bytes 12 to 15 zero. Row and column headings share this 176-byte
    // form.
    auto lrow = [&](int span, int font, int posi, const char *t, const char *c) {
        Img r(176);
        r.i(0, span);
        r.i(4, font);
        r.i(8, posi);
        r.s(16, 128, t);
        r.s(144, 32, c);
        e.add(r.b.data(), 176);
    };
    // Row headings come before column headings, although the column count comes first in the fixed
    // part. Ending entries are written as well, so the file is 528 + 5 x 176 + 3 x 64 = 1600 bytes
    // long.
    lrow(2, 1, 3, "row", "#r");
    lrow(3, 0, 0, "", "");
    lrow(-1, 0, 0, "", "");
    lrow(4, 2, 1, "\xce\xf3", "#c");
    lrow(-1, 7, 8, "", "");
    // The cell's data pointer has no place here: a table of this form stores how a cell looks, not
    // its contents. The reader has to make an empty area from clum and prec, as checked below.
    auto drow = [&](int mode, int clum, int font, int posi, int type, int prec, const char *c) {
        Img r(64);
        r.i(0, mode);
        r.i(4, clum);
        r.i(8, font);
        r.i(12, posi);
        r.i(16, type);
        r.i(20, prec);
        r.s(32, 32, c);
        e.add(r.b.data(), 64);
    };
    drow(1, 8, 0, 2, 6, 2, "#d");
    drow(0, 4, 1, 0, 0, 0, "");
    drow(-1, 0, 0, 0, 0, 0, "");
    check(dir, [&](FILE *f) { return pr_table_write(f, &o, str("table"), str("begin"), nullptr); },
          e);

    rt::File f(path_in(dir), "r");
    ST_FIL_TABLE d;
    ASSERT_EQ(pr_table_read(f, &d), 0);
    rt::own(d.table.lset);
    rt::own(d.table.cset);
    rt::own(d.table.dset);
    Kttable w{};
    rt::fill(table_ms(w), 400);
    // The view size was changed by hand after the fill, so the expected object needs the same
    // change before the numbers are compared.
    w.vh = 4;
    w.vw = 4;
    rt::same_numbers(table_ms(d.table), table_ms(w));
    EXPECT_EQ(d.lcnt, 2);
    EXPECT_EQ(d.ccnt, 1);
    EXPECT_EQ(d.flt, 1);
    EXPECT_EQ(d.fly, 0);
    EXPECT_EQ((void *)d.table.subb, (void *)nullptr) << "the object had no callbacks";
    registered(d.table.pc, "#pc");
    EXPECT_EQ(d.table.tc, nullptr);
    Ktlset *l = d.table.lset;
    EXPECT_EQ(l[0].line, 2);
    EXPECT_EQ(l[0].posi, 3);
    EXPECT_STREQ(l[0].titl, "row");
    registered(l[0].col, "#r");
    // A null title is stored as blank bytes, so it comes back as an empty string. The difference
    // between null and empty is lost in the file.
    EXPECT_STREQ(l[1].titl, "");
    EXPECT_EQ(l[2].line, -1);
    for (int k = 0; k < 2; k++)
        rt::own(l[k].titl);
    EXPECT_EQ(d.table.cset[1].clum, -1);
    EXPECT_STREQ(d.table.cset[0].titl, "\xce\xf3");
    rt::own(d.table.cset[0].titl);
    Ktdset *ds2 = d.table.dset;
    EXPECT_EQ(ds2[0].type, 6);
    ASSERT_NE(ds2[0].data, nullptr);
    // Index 17 is the last byte of the 18, so this also checks that the area is cleared to its
    // end.
    EXPECT_EQ(((char *)ds2[0].data)[17], 0) << "an empty area of (8 + 1) x 2 bytes";
    registered(ds2[0].col, "#d");
    EXPECT_EQ(ds2[2].mode, -1);
    EXPECT_EQ(ds2[2].data, nullptr);
    rt::own(ds2[0].data);
    rt::own(ds2[1].data);

    // rows that exactly fill the view set no row flag; columns one unit
    // over it set the column flag
    o.vh = 5;
    o.vw = 3;
    // The headings and cells do not change, so the earlier image is reused. The object must be
    // laid in again because vh and vw are among its members.
    Img e2 = e;
    e2.emb(128, table_ms(o));
    e2.i(232, 0);
    e2.i(236, 1);
    check(dir, [&](FILE *f) { return pr_table_write(f, &o, str("table"), str("begin"), nullptr); },
          e2);
}

TEST(RecordBytes, DataFields)
{
    rt::Drop drop;
    kt::TempDir dir;
    {   // a text of 3 characters in a field of 16 columns: 34 bytes
        char text[] = "abc";
        Ktidata o{};
        rt::fill(idata_ms(o), 500);
        o.type = 8;
        // The stored size comes from the field width, not from the text: (16 + 1) x 2 = 34 bytes,
        // two for each column and for the terminator.
        o.c = 16;
        o.data = (int *)text;
        o.fc = str("#f");
        o.sc = str("#s");
        Img e(564);
        e.head(22, "idata");
        e.emb(128, idata_ms(o));
        // When a name is given for the id, the object's id in the file is the mark 1, and the name
        // itself goes into the 80 bytes at 352. Where a test passes no name, this step is absent.
        e.i(at(128, idata_ms(o), &o.id), 1);
        e.s(224, 32, "#f");
        e.s(320, 32, "#s");
        e.s(352, 80, "ID");
        e.s(432, 64, "c1");
        e.s(496, 64, "c2");
        e.i(560, 34);
        // The 3 characters are padded to the full 34 bytes, so the length at 560 matches what
        // follows the fixed part.
        e.add_text("abc", 34);
        check(dir,
              [&](FILE *f) { return pr_idata_write(f, &o, str("idata"), str("ID"), str("c1"), str("c2")); },
              e);
        rt::File f(path_in(dir), "r");
        ST_FIL_IDATA d;
        ASSERT_EQ(pr_idata_read(f, &d), 0);
        rt::own(d.idata.data);
        Ktidata w{};
        rt::fill(idata_ms(w), 500);
        w.type = 8;
        w.c = 16;
        rt::same_numbers(idata_ms(d.idata), idata_ms(w));
        EXPECT_EQ(d.size, 34);
        EXPECT_STREQ((char *)d.idata.data, "abc");
        // The id is the address of the name inside the record, so it stops being valid together
        // with d.
        EXPECT_EQ((char *)d.idata.id, d.id);
        EXPECT_EQ(d.idata.subb, nullptr) << "the object had no callbacks";
        registered(d.idata.fc, "#f");
        EXPECT_EQ(d.idata.bc, nullptr);
    }
    {   // a type-6 text of 9 characters in 2 columns: its own length
        // Two columns would give only (2 + 1) x 2 = 6 bytes by the rule of the case above. The
        // text needs 10 with its terminator, and the larger size is the one stored, so nothing is
        // cut off.
        char text[] = "123456789";
        Ktidata o{};
        o.type = 6;
        o.c = 2;
        o.data = (int *)text;
        Img e(564);
        e.head(22, "i6");
        e.emb(128, idata_ms(o));
        e.i(560, 10);
        e.add(text, 10);
        check(dir, [&](FILE *f) { return pr_idata_write(f, &o, str("i6"), nullptr, nullptr, nullptr); }, e);
        // a type outside every range: no data
        o.type = 50;
        Img e50(564);
        e50.head(22, "i50");
        e50.emb(128, idata_ms(o));
        check(dir, [&](FILE *f) { return pr_idata_write(f, &o, str("i50"), nullptr, nullptr, nullptr); }, e50);
        rt::File f(path_in(dir), "r");
        ST_FIL_IDATA d;
        ASSERT_EQ(pr_idata_read(f, &d), 0);
        EXPECT_EQ(d.idata.data, nullptr);
    }
    {   // DATA2 of the flag range: a text of c + 1 characters
        char text[] = "xy";
        Ktdata2 o{};
        rt::fill(data2_ms(o), 600);
        // A large type value takes the same sizing as type 8 above: 17 characters of 2 bytes give
        // the 34 stored at 584.
        o.type = 0x10000020;
        o.c = 16;
        o.data = (int *)text;
        o.hc = str("#h");
        Img e(588);
        e.head(28, "data2");
        e.emb(128, data2_ms(o));
        e.s(312, 32, "#h");
        e.s(456, 64, "b");
        e.i(584, 34);
        e.add_text("xy", 34);
        check(dir, [&](FILE *f) { return pr_data2_write(f, &o, str("data2"), nullptr, str("b"), nullptr); }, e);
        rt::File f(path_in(dir), "r");
        ST_FIL_DATA2 d;
        ASSERT_EQ(pr_data2_read(f, &d), 0);
        rt::own(d.data2.data);
        Ktdata2 w{};
        rt::fill(data2_ms(w), 600);
        w.type = 0x10000020;
        w.c = 16;
        rt::same_numbers(data2_ms(d.data2), data2_ms(w));
        EXPECT_STREQ((char *)d.data2.data, "xy");
        registered(d.data2.hc, "#h");
        // No id name was given to the writer, so the reader must give 0 and not the address of an
        // empty name.
        EXPECT_EQ(d.data2.id, 0u);
    }
    {   // DATA3 of type 8, 4 columns and 3 lines: 26 bytes
        // All lines share one terminator: (4 x 3 + 1) x 2 = 26. The array has exactly this size,
        // and its initializer clears the bytes after the text.
        char text[26] = "data3";
        Ktdata3 o{};
        rt::fill(data3_ms(o), 700);
        o.type = 8;
        o.c = 4;
        o.line = 3;
        o.data = (int *)text;
        o.hmdc = str("#md");
        // Neither this text nor the format below appears in the expected bytes. The check string
        // in the file is the one passed to the writer, "0-9", at offset 448.
        o.chk = str("object's check");
        o.fmt = str("format");
        Img e(916);
        e.head(32, "data3");
        e.emb(128, data3_ms(o));
        e.i(at(128, data3_ms(o), &o.id), 1);
        e.s(416, 32, "#md");
        e.s(448, 128, "0-9");
        e.s(704, 80, "D3");
        e.s(848, 64, "end");
        e.i(912, 26);
        e.add_text("data3", 26);
        check(dir,
              [&](FILE *f) { return pr_data3_write(f, &o, str("data3"), str("D3"), nullptr, str("end"), str("0-9")); },
              e);
        rt::File f(path_in(dir), "r");
        ST_FIL_DATA3 d;
        ASSERT_EQ(pr_data3_read(f, &d), 0);
        rt::own(d.data3.data);
        Ktdata3 w{};
        rt::fill(data3_ms(w), 700);
        w.type = 8;
        w.c = 4;
        w.line = 3;
        rt::same_numbers(data3_ms(d.data3), data3_ms(w));
        // The check string points into the record, like the id below. In a second-form table the
        // cell's check string is an allocated one instead.
        EXPECT_EQ(d.data3.chk, d.chk);
        EXPECT_STREQ(d.chk, "0-9");
        EXPECT_EQ(d.data3.fmt, nullptr) << "the reserved field is never restored";
        registered(d.data3.hmdc, "#md");
        EXPECT_EQ((char *)d.data3.id, d.id);
        EXPECT_STREQ((char *)d.data3.data, "data3");
    }
}

TEST(RecordBytes, MultiLineText)
{
    rt::Drop drop;
    kt::TempDir dir;
    Ktntext o{};
    rt::fill(ntext_ms(o), 800);
    o.text = str("hi");
    // size is the room for editing, not the length of the text. The file stores 256 as the length
    // but only the 3 bytes of "hi" with its terminator follow, so the length cannot be used to
    // find the end of the file.
    o.size = 256;
    o.pc = str("#p");
    Img e(596);
    e.head(24, "ntext");
    e.emb(128, ntext_ms(o));
    e.s(288, 32, "#p");
    e.i(592, 256);
    e.add("hi", 3);
    check(dir, [&](FILE *f) { return pr_ntext_write(f, &o, str("ntext"), nullptr, nullptr, nullptr); }, e);
    rt::File f(path_in(dir), "r");
    ST_FIL_NTEXT d;
    ASSERT_EQ(pr_ntext_read(f, &d), 0);
    rt::own(d.ntext.text);
    Ktntext w{};
    rt::fill(ntext_ms(w), 800);
    w.size = 256;
    rt::same_numbers(ntext_ms(d.ntext), ntext_ms(w));
    EXPECT_EQ(d.len, 256);
    EXPECT_STREQ(d.ntext.text, "hi");
    // The reader must allocate the full 256 bytes and clear what the file did not supply; the last
    // byte shows both.
    EXPECT_EQ(d.ntext.text[255], 0);
    registered(d.ntext.pc, "#p");
}

TEST(RecordBytes, List)
{
    rt::Drop drop;
    kt::TempDir dir;
    // A null text ends the list. Unlike the headings of a table, this ending entry is not written:
    // the count is 2 and just two blocks of 280 bytes follow.
    Ktlitem items[] = {{str("item"), str("#f"), nullptr, str("#sf"), nullptr, 1, 77},
                       {str("\xb9\xe0"), nullptr, nullptr, nullptr, nullptr, 0, (XID)-2},
                       {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0}};
    Ktlist o{};
    rt::fill(list_ms(o), 900);
    o.h = 1000;
    o.item = items;
    o.title = str("LIST");
    o.tbc = str("#tb");
    Img e(1132);
    e.head(29, "list");
    e.emb(128, list_ms(o));
    e.i(at(128, list_ms(o), &o.id), 1);
    e.s(248, 512, "LIST");
    // tbc is the seventh colour, at 760 + 6 x 32 = 952, straight after the 512 bytes of title and
    // six blank colours.
    e.s(952, 32, "#tb");
    e.s(984, 80, "LID");
    e.s(1064, 64, "chosen");
    e.i(1128, 2);
    Img r1(280);
    r1.s(0, 144, "item");
    r1.s(144, 32, "#f");
    r1.s(208, 32, "#sf");
    r1.i(272, 1);
    r1.i(276, 77);
    e.add(r1.b.data(), 280);
    Img r2(280);
    r2.s(0, 144, "\xb9\xe0");
    // The item id takes 4 bytes in the file, although XID may be wider in memory, so -2 is the
    // value that tests the conversion.
    r2.i(276, -2);
    e.add(r2.b.data(), 280);
    check(dir, [&](FILE *f) { return pr_list_write(f, &o, str("list"), str("LID"), str("chosen")); }, e);
    rt::File f(path_in(dir), "r");
    ST_FIL_LIST d;
    ASSERT_EQ(pr_list_read(f, &d), 0);
    rt::own(d.list.item);
    Ktlist w{};
    rt::fill(list_ms(w), 900);
    w.h = 1000;
    rt::same_numbers(list_ms(d.list), list_ms(w));
    EXPECT_EQ(d.cnt, 2);
    EXPECT_EQ(d.list.title, d.title);
    EXPECT_EQ((char *)d.list.id, d.id);
    registered(d.list.tbc, "#tb");
    EXPECT_EQ(d.list.pc, nullptr);
    ASSERT_NE(d.list.item, nullptr);
    EXPECT_STREQ(d.list.item[0].sym, "item");
    registered(d.list.item[0].fc, "#f");
    // An unset colour of an item comes back as an empty string, while an unset colour of the list
    // itself, such as pc above, comes back as null.
    registered(d.list.item[0].bc, "") ;
    EXPECT_EQ(d.list.item[0].sel, 1);
    EXPECT_EQ(d.list.item[0].id, 77u);
    // The sign must survive the widening from 4 bytes. Read as unsigned, the value would become
    // 4294967294 where long has 64 bits.
    EXPECT_EQ((long)d.list.item[1].id, -2);
    // The file holds no ending entry, so the reader has to add one behind the two items.
    EXPECT_EQ(d.list.item[2].sym, nullptr);
    rt::own(d.list.item[0].sym);
    rt::own(d.list.item[1].sym);
}

TEST(RecordBytes, SecondFormTable)
{
    rt::Drop drop;
    kt::TempDir dir;
    // Column widths and row heights end with -1. Their lengths, 2 and 1, also say how many labels
    // csym and lsym hold, as those arrays have no end mark here.
    int cwd[] = {5, 6, -1}, lhd[] = {2, -1};
    char *csym[] = {str("A"), str("\xa3\xc2")}, *lsym[] = {str("row")};
    char v0[18] = "cell", v1[18] = "";
    Ktdtset cells[3];
    memset(cells, 0, sizeof cells);
    rt::fill(dtset_ms(cells[0]), 1000);
    cells[0].type = 8;
    cells[0].clum = 8;
    cells[0].line = 1;
    cells[0].col = str("#c0");
    cells[0].hc = str("#h0");
    cells[0].chk = str("check");
    cells[0].data = (int *)v0;
    cells[1].dmode = 1;
    // Type 0 is a number, not a text, so its data is a single int of 4 bytes, whatever the cell's
    // width.
    cells[1].type = 0;
    int num = 1234;
    cells[1].data = &num;
    (void)v1;
    // A mode of -1 ends the cells. This cell is still written as a full 440-byte block, with
    // length 0 and no data after it.
    cells[2].dmode = -1;
    Kttable2 o{};
    rt::fill(table2_ms(o), 1100);
    o.cwd = cwd;
    o.lhd = lhd;
    o.dtset = cells;
    o.sc = str("#sc");
    Img e(548);
    e.head(31, "table2");
    e.emb(128, table2_ms(o));
    e.s(300, 32, "#sc");
    e.s(332, 64, "b");
    e.s(460, 64, "s");
    e.i(532, 2);
    e.i(536, 1);
    e.i(540, 1);
    e.i(544, 1);
    // Both arrays are stored with their -1, five numbers or 20 bytes. The labels follow in blocks
    // of 120 bytes, columns before rows.
    for (int v : {5, 6, -1, 2, -1})
        e.add_int(v);
    e.add_text("A", 120);
    e.add_text("\xa3\xc2", 120);
    e.add_text("row", 120);
    Img c0(440);
    c0.emb(0, dtset_ms(cells[0]));
    c0.s(148, 32, "#c0");
    c0.s(276, 32, "#h0");
    c0.s(308, 128, "check");
    // One line of 8 columns takes (8 x 1 + 1) x 2 = 18 bytes. Each cell's data comes directly
    // after its own block, before the next cell, so a reader needs this length to find where the
    // next block starts.
    c0.i(436, 18);
    e.add(c0.b.data(), 440);
    e.add_text("cell", 18);
    Img c1(440);
    c1.emb(0, dtset_ms(cells[1]));
    c1.i(436, 4);
    e.add(c1.b.data(), 440);
    e.add(&num, 4);
    Img c2(440);
    c2.emb(0, dtset_ms(cells[2]));
    e.add(c2.b.data(), 440);
    check(dir,
          [&](FILE *f) {
              return pr_table2_write(f, &o, str("table2"), str("b"), nullptr, str("s"), csym, lsym);
          },
          e);

    rt::File f(path_in(dir), "r");
    ST_FIL_TABLE2 d;
    ASSERT_EQ(pr_table2_read(f, &d), 0);
    rt::own(d.table2.cwd);
    rt::own(d.table2.lhd);
    rt::own(d.csym);
    rt::own(d.lsym);
    rt::own(d.table2.dtset);
    Kttable2 w{};
    rt::fill(table2_ms(w), 1100);
    rt::same_numbers(table2_ms(d.table2), table2_ms(w));
    EXPECT_EQ(d.ccnt, 2);
    EXPECT_EQ(d.lcnt, 1);
    EXPECT_EQ(pr_table2_cwd_cnt(d.table2.cwd), 2);
    EXPECT_EQ(d.table2.cwd[1], 6);
    EXPECT_EQ(pr_table2_lhd_cnt(d.table2.lhd), 1);
    ASSERT_NE(d.csym, nullptr);
    EXPECT_STREQ(d.csym[1], "\xa3\xc2");
    // The reader ends the label array with a null pointer, though the array given to the writer
    // had none.
    EXPECT_EQ(d.csym[2], nullptr);
    EXPECT_STREQ(d.lsym[0], "row");
    rt::own(d.csym[0]);
    rt::own(d.csym[1]);
    rt::own(d.lsym[0]);
    EXPECT_EQ((void *)d.table2.subb, (void *)nullptr) << "the object had no callbacks";
    registered(d.table2.sc, "#sc");
    Ktdtset *c = d.table2.dtset;
    rt::same_numbers(dtset_ms(c[0]), dtset_ms(cells[0]));
    registered(c[0].col, "#c0");
    // As with list items, an unset cell colour is restored as an empty string and not as null.
    registered(c[0].bcol, "");
    ASSERT_NE(c[0].chk, nullptr);
    EXPECT_STREQ(c[0].chk, "check");
    EXPECT_STREQ((char *)c[0].data, "cell");
    EXPECT_EQ(c[1].data[0], 1234);
    EXPECT_EQ(c[2].dmode, -1);
    EXPECT_EQ(c[2].data, nullptr);
    // The cell's check string and data are allocated for each cell, so they are handed over
    // separately from the cell array.
    rt::own(c[0].chk);
    rt::own(c[0].data);
    rt::own(c[1].data);
}

TEST(RecordBytes, NewMenuAndPane)
{
    rt::Drop drop;
    kt::TempDir dir;
    Ktnmenu o{};
    rt::fill(nmenu_ms(o), 1200);
    o.sym = str("NEW MENU");
    // The member holds a name in place of a real pane address. The name passed to the writer,
    // "pane-top", is what reaches the file; "top" does not appear in the expected bytes.
    o.pane = (Ktmpane *)str("top");
    o.bc = str("#bc");
    Img e(1068);
    e.head(25, "nmenu");
    e.emb(128, nmenu_ms(o));
    e.i(at(128, nmenu_ms(o), &o.id), 1);
    e.s(220, 256, "pane-top");
    e.s(476, 80, "NM");
    e.s(556, 64, "open");
    e.s(684, 256, "NEW MENU");
    e.s(1036, 32, "#bc");
    check(dir,
          [&](FILE *f) { return pr_nmenu_write(f, &o, str("nmenu"), str("open"), nullptr, str("NM"), str("pane-top")); },
          e);
    {
        rt::File f(path_in(dir), "r");
        ST_FIL_NMENU d;
        ASSERT_EQ(pr_nmenu_read(f, &d), 0);
        rt::own(d.nmenu.sym);
        // Here the id is an allocated copy as well, unlike the data fields and the list, where it
        // points into the record. The pane name checked below does point into it.
        rt::own((void *)d.nmenu.id);
        Ktnmenu w{};
        rt::fill(nmenu_ms(w), 1200);
        rt::same_numbers(nmenu_ms(d.nmenu), nmenu_ms(w));
        EXPECT_EQ((char *)d.nmenu.pane, d.pane);
        EXPECT_STREQ(d.pane, "pane-top");
        EXPECT_STREQ(d.nmenu.sym, "NEW MENU");
        EXPECT_NE(d.nmenu.sym, d.sym) << "a copy of its own";
        EXPECT_STREQ((char *)d.nmenu.id, "NM");
        EXPECT_EQ(d.nmenu.subb, nullptr) << "the object had no callbacks";
        registered(d.nmenu.bc, "#bc");
    }

    // The id of an item is a text cast to XID. The text "0" makes sure that a present id is not
    // taken for a missing one, which reads back as 0 in the second item. Type 0 ends the array and
    // is not written.
    Ktmitem items[] = {{1, str("#i1"), str("ITEM1"), nullptr, (XID)"0", 1},
                       {3, nullptr, str("sub"), (void *)"pane2", 0, 0},
                       {0, nullptr, nullptr, nullptr, 0, 0}};
    Ktmpane p{};
    rt::fill(mpane_ms(p), 1300);
    p.titl = str("TITLE");
    p.pc = str("#pp");
    p.item = items;
    Img ep(516);
    ep.head(49, "pane");
    ep.emb(128, mpane_ms(p));
    ep.s(160, 256, "TITLE");
    ep.s(416, 32, "#pp");
    ep.i(512, 2);
    // Each item takes 632 bytes: two numbers, then the id (80), the colour (32), the text (256)
    // and the pane name (256). The second number is the last member of the struct, moved to the
    // front.
    Img r1(632);
    r1.i(0, 1);
    r1.i(4, 1);
    r1.s(8, 80, "0");
    r1.s(88, 32, "#i1");
    r1.s(120, 256, "ITEM1");
    ep.add(r1.b.data(), 632);
    Img r2(632);
    r2.i(0, 3);
    r2.s(120, 256, "sub");
    r2.s(376, 256, "pane2");
    ep.add(r2.b.data(), 632);
    check(dir, [&](FILE *f) { return pr_mpane_write(f, &p, str("pane")); }, ep);
    rt::File f(path_in(dir), "r");
    ST_FIL_MPANE d;
    ASSERT_EQ(pr_mpane_read(f, &d), 0);
    rt::own(d.mpane.titl);
    rt::own(d.mpane.item);
    Ktmpane w{};
    rt::fill(mpane_ms(w), 1300);
    rt::same_numbers(mpane_ms(d.mpane), mpane_ms(w));
    EXPECT_STREQ(d.mpane.titl, "TITLE");
    registered(d.mpane.pc, "#pp");
    EXPECT_EQ(d.mpane.hc, nullptr);
    ASSERT_NE(d.mpane.item, nullptr);
    Ktmitem *it = d.mpane.item;
    EXPECT_EQ(it[0].type, 1);
    EXPECT_STREQ((char *)it[0].id, "0");
    registered(it[0].sc, "#i1");
    EXPECT_STREQ(it[0].sym, "ITEM1");
    EXPECT_EQ(it[0].pane, nullptr);
    EXPECT_STREQ((char *)it[1].pane, "pane2");
    EXPECT_EQ(it[1].id, 0u);
    EXPECT_EQ(it[1].sc, nullptr);
    // The ending entry is not in the file; the reader puts it back after the two items.
    EXPECT_EQ(it[2].type, 0);
    rt::own((void *)it[0].id);
    rt::own(it[0].sym);
    rt::own(it[1].sym);
    rt::own(it[1].pane);

    // a pane without items reads back without an item array
    Ktmpane none{};
    // The count at 512 stays 0 and no item blocks follow, so the whole file is 516 bytes.
    Img en(516);
    en.head(49, "none");
    en.emb(128, mpane_ms(none));
    check(dir, [&](FILE *f) { return pr_mpane_write(f, &none, str("none")); }, en);
    rt::File f2(path_in(dir), "r");
    ASSERT_EQ(pr_mpane_read(f2, &d), 0);
    EXPECT_EQ(d.mpane.item, nullptr);
}

}  // namespace
