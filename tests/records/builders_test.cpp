// Records built in memory from objects: the default object of every kind
// goes through its builder, its writer and its reader and comes back with
// the same texts and values; objects entered and drawn in a panel build
// records that hold their own copies of texts and data; deep copies of
// tables and menu panes share nothing with their source but the
// registry's colours.
#include "rectest.h"
#include "../drawing/canvas.h"

#include <set>

using rt::str;

namespace {

// Everything the library allocates while one lives is released when it
// goes, except the colour registry's records (built records and copies
// have no release function of their own).
struct Release {
    // Addresses on the library's allocation list when the object was made. They belong to somebody
    // else and must not be released here.
    std::set<char *> before;
    Release()
    {
        for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; r = r->next)
            before.insert(r->adr);
        // The old setting is saved before tracking is switched on, so that the destructor can put
        // back whatever was in force.
        was = fl_free_check;
        fl_free_check = 1;
    }
    // Releases what is on the allocation list now and was neither there at the start nor belongs
    // to the colour registry. A pointer that a test forgot to hand over is caught here, so the
    // tests need not own each inner buffer of a record.
    ~Release()
    {
        std::set<char *> keep = before;
        // A colour takes two allocations, the list node and its data, and both must be kept: the
        // registry outlives the test and would be left with dangling pointers.
        for (ST_Q_RECORD *q = tb_color_head.top; q; q = q->next) {
            keep.insert((char *)q);
            keep.insert(q->dat);
        }
        // The addresses are gathered first and released in a second loop, because pr_free may
        // change the very list that is being walked.
        std::vector<char *> made;
        for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; r = r->next)
            if (!keep.count(r->adr))
                made.push_back(r->adr);
        for (char *p : made)
            pr_free(p, nullptr);
        // The setting is restored last, so that the releases above still run with tracking on.
        fl_free_check = was;
    }
    int was;
};

// The v-th of a list of values.
int nth(std::initializer_list<int> l, int v) { return l.begin()[v]; }

// An empty text field counts as no text for the writers' arguments.
char *nz(char *s) { return s && s[0] ? s : nullptr; }

// The registry's copy of a colour (what a reader or deep copy points to).
char *registry(const char *colour)
{
    // Asking for a colour that is already registered yields the same address again. That is why
    // the tests can compare pointers with this result: equality means the record refers to the
    // registry's entry and not to a text that merely looks alike.
    char *p = nullptr;
    EXPECT_EQ(pr_color_alloc(&p, str(colour)), 0);
    return p;
}

// Write a record with fn into a new file of the directory; its bytes.
std::vector<unsigned char> written(kt::TempDir &dir, const char *name,
                                   const std::function<int(FILE *)> &fn)
{
    std::string path = dir.file(name);
    // The names "a" and "b" are used again by every kind and variant, so the file of the round
    // before is removed and the new one starts from nothing.
    unlink(path.c_str());
    rt::File f(path, "w+");
    EXPECT_NE(f.fp, nullptr);
    // The check above records a failure but goes on, and the fatal kind cannot be used in a
    // function that returns a value, so a missing stream needs this explicit way out.
    if (!f.fp)
        return {};
    EXPECT_EQ(fn(f), 0) << name;
    // The bytes are read back through the path, so whatever the stream still holds must reach the
    // file first.
    fflush(f);
    return rt::bytes_of(path);
}

// Read the file name of the directory with fn.
void read_back(kt::TempDir &dir, const char *name, const std::function<int(FILE *)> &fn)
{
    rt::File f(dir.file(name), "r");
    // A failure here leaves this helper only; the calling test continues with a record that was
    // never read.
    ASSERT_NE(f.fp, nullptr);
    EXPECT_EQ(fn(f), 0) << name;
}

// A round trip: the built record written (file a), read back and written
// again (file b) gives the same bytes; check looks at the read record.
template <typename R> struct Trip {
    // Fills a zeroed record from the default object of that variant. The variant is mostly an
    // index into the kind's table of defaults.
    std::function<void(R &, int variant)> build;
    // Used twice, on the built record and on the one read back, so it may rely only on fields that
    // both the builder and the reader fill.
    std::function<int(FILE *, R &)> write;
    int (*read)(FILE *, R *);
    // Runs after both files are written and compared. Its other task is to hand the reader's
    // buffers to rt::own.
    std::function<void(R &, int variant)> check;
};

// Runs build, write, read and write again for each variant, then compares the two files. Comparing
// files and not structures is what makes the test possible, since the two records hold different
// addresses for the same contents.
template <typename R> void trip(kt::TempDir &dir, const char *kind, int variants, const Trip<R> &t)
{
    for (int v = 0; v < variants; v++) {
        SCOPED_TRACE(std::string(kind) + " variant " + std::to_string(v));
        // Both records start as zeros, so a field that a builder or reader leaves alone has a
        // known value, and an absent pointer is null.
        R *built = (R *)calloc(1, sizeof(R));
        R *got = (R *)calloc(1, sizeof(R));
        t.build(*built, v);
        std::vector<unsigned char> a = written(dir, "a", [&](FILE *fp) { return t.write(fp, *built); });
        read_back(dir, "a", [&](FILE *fp) { return t.read(fp, got); });
        std::vector<unsigned char> b = written(dir, "b", [&](FILE *fp) { return t.write(fp, *got); });
        // Pointers in the built record aim at its own fields or buffers, those in the read one at
        // the registry or other buffers. Equal files therefore also show that no address finds its
        // way into the stored bytes.
        EXPECT_EQ(rt::hex_diff(b, a), "");
        EXPECT_EQ(got->hed.type, built->hed.type);
        // The name is looked up by the type that was read, so a builder called with the label of
        // another kind fails here.
        EXPECT_STREQ(got->hed.label, tb_object_name[got->hed.type].name);
        t.check(*got, v);
        // Frees the two structures, which came from calloc. Buffers hanging from the built record
        // are not freed here; they are on the allocation list and go when the test's Release does.
        free(built);
        free(got);
    }
}

// The code is the object's type number, which is also its index in the name table.
#define LABEL(code) tb_object_name[code].name

TEST(RecordBuild, DefaultOfEveryKindSurvivesItsFile)
{
    // Declared first and so destroyed last: by then the directory and the Drop object have
    // finished, and the allocation list shows what is really left over.
    Release release;
    rt::Drop drop;
    kt::TempDir dir;

    // the window is the one record without an object header
    {
        ST_FIL_WINDOW w{}, got{};
        pr_window_filget(&w, &tb_window_def, LABEL(0), 0);
        EXPECT_EQ(w.hed.type, 0);
        EXPECT_STREQ(w.apl_name, "Brevix User's Window");
        EXPECT_STREQ(w.title, tb_window_def.title);
        // The six null arguments are the window's names, none of which has a source here. The mode
        // stored by the builder is passed on as the window kind.
        written(dir, "a", [&](FILE *fp) {
            return pr_window_write(fp, &w.win, w.hed.label, w.mode, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
        });
        read_back(dir, "a", [&](FILE *fp) { return pr_window_read(fp, &got); });
        EXPECT_EQ(got.win.bw, 3);
        EXPECT_EQ(got.win.cid, 60);
        // Only the sum of the three flags is checked, so this line does not tell which of them is
        // set if it fails.
        EXPECT_EQ(got.win.fle + got.win.flt + got.win.fli, 3);
        EXPECT_EQ(got.win.isym, nullptr);
        EXPECT_EQ(got.win.bg, registry("#192192192"));
        EXPECT_EQ(got.win.bd, registry("#000000000"));
        EXPECT_STREQ(got.win.title, "\xa5\xe6\xa1\xbc\xa5\xb6\xa1\xbc\xc4\xea\xb5\xc1\xb2\xe8\xcc\xcc");
    }

    trip<ST_FIL_TEXT>(dir, "TEXT", 1,
                      {[](ST_FIL_TEXT &d, int v) { pr_text_filget(&d, &tb_text_def[v], LABEL(1)); },
                       [](FILE *fp, ST_FIL_TEXT &d) { return pr_text_write(fp, &d.text, d.hed.label); },
                       pr_text_read,
                       [](ST_FIL_TEXT &d, int) {
                           // The reader put the text in a buffer of its own, which has to be
                           // handed over before the record that points to it is freed.
                           rt::own(d.text.text);
                           EXPECT_STREQ(d.text.text, "TEXT");
                           EXPECT_EQ(d.text.c * d.text.l, 4);
                           EXPECT_EQ(d.text.bc, registry("back"));
                       }});
    trip<ST_FIL_LINE>(dir, "LINE", 3,
                      {[](ST_FIL_LINE &d, int v) { pr_line_filget(&d, &tb_line_def[v], LABEL(3)); },
                       [](FILE *fp, ST_FIL_LINE &d) { return pr_line_write(fp, &d.line, d.hed.label); },
                       pr_line_read,
                       [](ST_FIL_LINE &d, int v) {
                           rt::own(d.line.pt);
                           EXPECT_EQ(d.line.mode, v);
                           // pc counts elements whose size depends on the mode: 4 bytes for a
                           // point, 8 for a segment of two points and 6 for a graph point. Two of
                           // each give the lengths 8, 16 and 12 expected next.
                           EXPECT_EQ(d.line.pc, 2);
                           // 2 points, 2 segments or 2 graph points
                           EXPECT_EQ(d.len, (nth({8, 16, 12}, v)));
                           EXPECT_NE(d.line.pt, nullptr);
                       }});
    trip<ST_FIL_KEI>(dir, "KEI", 2,
                     {[](ST_FIL_KEI &d, int v) { pr_kei_filget(&d, &tb_kei_def[v], LABEL(4)); },
                      [](FILE *fp, ST_FIL_KEI &d) { return pr_kei_write(fp, &d.kei, d.hed.label); },
                      pr_kei_read,
                      [](ST_FIL_KEI &d, int v) {
                          // In this table the variant and the mode are the same number; other
                          // kinds below need a list to map one to the other.
                          EXPECT_EQ(d.kei.mode, v);
                          EXPECT_EQ(d.kei.delta, 20);
                          EXPECT_STREQ(d.col, "#000000000");
                      }});
    trip<ST_FIL_RECT>(dir, "RECT", 5,
                      {[](ST_FIL_RECT &d, int v) { pr_rect_filget(&d, &tb_rect_def[v], LABEL(5)); },
                       [](FILE *fp, ST_FIL_RECT &d) { return pr_rect_write(fp, &d.rect, d.hed.label); },
                       pr_rect_read,
                       [](ST_FIL_RECT &d, int v) {
                           // Expected colours by variant. The word "back" goes through the
                           // registry exactly as a colour written in digits does.
                           static const char *c1[] = {"#255255255", "#255255255", "#255255255", "back", "back"};
                           static const char *c3[] = {"#000000255", "#000000255", "#000000255", "#084084084", "#000000000"};
                           EXPECT_EQ(d.rect.mode, v);
                           EXPECT_EQ(d.rect.wh, 2);
                           EXPECT_EQ(d.rect.c1, registry(c1[v]));
                           EXPECT_EQ(d.rect.c3, registry(c3[v]));
                       }});
    trip<ST_FIL_ARC>(dir, "ARC", 3,
                     {[](ST_FIL_ARC &d, int v) { pr_arc_filget(&d, &tb_arc_def[v], LABEL(6)); },
                      [](FILE *fp, ST_FIL_ARC &d) { return pr_arc_write(fp, &d.arc, d.hed.label); },
                      pr_arc_read,
                      [](ST_FIL_ARC &d, int v) {
                          EXPECT_EQ(d.arc.mode, v);
                          EXPECT_EQ(d.arc.ae, 360);
                          EXPECT_EQ(d.arc.type, 1);
                      }});
    trip<ST_FIL_POLY>(dir, "POLY", 3,
                      {[](ST_FIL_POLY &d, int v) { pr_poly_filget(&d, &tb_poly_def[v], LABEL(7)); },
                       [](FILE *fp, ST_FIL_POLY &d) { return pr_poly_write(fp, &d.poly, d.hed.label); },
                       pr_poly_read,
                       [](ST_FIL_POLY &d, int v) {
                           static const char *c1[] = {"#000000000", "#255255255", "#000000255"};
                           // A polygon without points has no data behind its fixed part, and the
                           // reader leaves the pointer null instead of making an empty buffer.
                           EXPECT_EQ(d.poly.pc, 0);
                           EXPECT_EQ(d.poly.pt, nullptr);
                           EXPECT_STREQ(d.c1, c1[v]);
                       }});
    trip<ST_FIL_IMAG>(dir, "IMAG", 1,
                      {[](ST_FIL_IMAG &d, int v) { pr_imag_filget(&d, &tb_imag_def[v], LABEL(8)); },
                       [](FILE *fp, ST_FIL_IMAG &d) {
                           // The file name travels as a separate argument, taken from the record's
                           // text field, and not through the pointer in the object part.
                           return pr_imag_write(fp, &d.imag, d.hed.label, nz(d.str));
                       },
                       pr_imag_read,
                       [](ST_FIL_IMAG &d, int) {
                           EXPECT_STREQ(d.imag.name, "../bitmap/moheji");
                           // The pointer aims into the same record, so such a record must stay
                           // where it is: a plain structure copy would still point into the first
                           // one.
                           EXPECT_EQ(d.imag.name, d.str);
                       }});
    trip<ST_FIL_BOXC>(dir, "BOXC", 3,
                      {[](ST_FIL_BOXC &d, int v) { pr_boxc_filget(&d, &tb_boxc_def[v], LABEL(10)); },
                       [](FILE *fp, ST_FIL_BOXC &d) { return pr_boxc_write(fp, &d.boxc, d.hed.label); },
                       pr_boxc_read,
                       [](ST_FIL_BOXC &d, int v) {
                           EXPECT_EQ(d.boxc.mode, v);
                           EXPECT_EQ(d.boxc.bak, registry("back"));
                       }});
    trip<ST_FIL_BUTN>(dir, "BUTN", 1,
                      {[](ST_FIL_BUTN &d, int v) {
                           pr_button_filget(&d, &tb_button_def[v], LABEL(11), nullptr, nullptr, nullptr);
                       },
                       [](FILE *fp, ST_FIL_BUTN &d) {
                           return pr_button_write(fp, &d.butn, d.hed.label, nz(d.symbol), nz(d.call1),
                                                  nz(d.call2), nz(d.bid));
                       },
                       pr_button_read,
                       [](ST_FIL_BUTN &d, int) {
                           EXPECT_STREQ(d.butn.sym, "\xa5\xdc\xa5\xbf\xa5\xf3");
                           // The builder got no identifier, so the field is empty, nz makes it
                           // null again for the writer, and the word reads back as 0.
                           EXPECT_EQ(d.butn.bid, 0u);
                           EXPECT_EQ(d.butn.wh, 2);
                           EXPECT_EQ(d.butn.pc2, registry("#084084084"));
                           EXPECT_EQ(d.butn.sc2, registry("#255255255"));
                       }});
    trip<ST_FIL_INPUT>(dir, "INPUT", 3,
                       {[](ST_FIL_INPUT &d, int v) {
                            pr_input_filget(&d, &tb_input_def[v], LABEL(12), nullptr, nullptr, nullptr);
                        },
                        [](FILE *fp, ST_FIL_INPUT &d) {
                            return pr_input_write(fp, &d.input, d.hed.label, nz(d.id), nz(d.callb),
                                                  nz(d.calle));
                        },
                        pr_input_read,
                        [](ST_FIL_INPUT &d, int v) {
                            EXPECT_EQ(d.input.mode, v);
                            // A default input has length 0, and the reader then makes no buffer
                            // for it.
                            EXPECT_EQ(d.input.len, 0);
                            EXPECT_EQ(d.input.buff, nullptr);
                            EXPECT_EQ(d.input.bc, registry("#255255255"));
                        }});
    trip<ST_FIL_SBAR>(dir, "SBAR", 1,
                      {[](ST_FIL_SBAR &d, int v) { pr_sbar_filget(&d, &tb_sbar_def[v], LABEL(13), nullptr); },
                       [](FILE *fp, ST_FIL_SBAR &d) {
                           return pr_sbar_write(fp, &d.sbar, d.hed.label, nz(d.call));
                       },
                       pr_sbar_read,
                       [](ST_FIL_SBAR &d, int) {
                           EXPECT_EQ(d.sbar.mode, 16);
                           EXPECT_EQ(d.sbar.bl, 30);
                           EXPECT_EQ(d.sbar.bp, 10);
                           EXPECT_EQ(d.sbar.pc, registry("#168168168"));
                       }});
    trip<ST_FIL_POIT>(dir, "POIT", 1,
                      {[](ST_FIL_POIT &d, int v) {
                           pr_poit_filget(&d, &tb_poit_def[v], LABEL(14), nullptr, nullptr);
                       },
                       [](FILE *fp, ST_FIL_POIT &d) {
                           return pr_poit_write(fp, &d.poit, d.hed.label, nz(d.id), nz(d.call));
                       },
                       pr_poit_read, [](ST_FIL_POIT &d, int) { EXPECT_EQ(d.poit.butn, 256); }});
    trip<ST_FIL_MOVE>(dir, "MOVE", 1,
                      {[](ST_FIL_MOVE &d, int v) { pr_move_filget(&d, &tb_move_def[v], LABEL(15), nullptr); },
                       [](FILE *fp, ST_FIL_MOVE &d) {
                           return pr_move_write(fp, &d.move, d.hed.label, nz(d.call));
                       },
                       pr_move_read, [](ST_FIL_MOVE &d, int) { EXPECT_EQ(d.move.mask, 0); }});
    trip<ST_FIL_MENU>(dir, "MENU", 1,
                      {[](ST_FIL_MENU &d, int v) { pr_menu_filget(&d, &tb_menu_def[v], LABEL(16), nullptr); },
                       [](FILE *fp, ST_FIL_MENU &d) {
                           return pr_menu_write(fp, &d.menu, d.hed.label, nz(d.call));
                       },
                       pr_menu_read,
                       [](ST_FIL_MENU &d, int) {
                           rt::own(d.menu.itext);
                           // A fatal check, because the loop below indexes the array up to this
                           // count. It leaves the lambda only, and trip goes on to free its
                           // records.
                           ASSERT_EQ(d.cnt, 3);
                           for (int k = 0; k < 3; k++) {
                               rt::own(d.menu.itext[k]);
                               EXPECT_STREQ(d.menu.itext[k], "ITEM");
                           }
                           // The array has one slot more than the count, and the null in it marks
                           // the end for code that walks the array without a count.
                           EXPECT_EQ(d.menu.itext[3], nullptr);
                           EXPECT_STREQ(d.menu.ttext, "TITLE");
                           EXPECT_EQ(d.menu.mask, 1792);
                           EXPECT_EQ(d.menu.mc, registry("#255255255"));
                       }});
    trip<ST_FIL_ITEXT>(dir, "ITEXT", 3,
                       {[](ST_FIL_ITEXT &d, int v) {
                            // The default is copied before it is changed, since the table is
                            // shared with the other tests. The kinds below that need a size do the
                            // same.
                            Ktitext o = tb_itext_def[v];
                            o.c = 8;
                            o.l = 2;
                            // Static because the builder may keep the pointer, and the writer runs
                            // only after this lambda has returned.
                            static char typed[34];   // the text itself is not stored
                            o.text = typed;
                            pr_itext_filget(&d, &o, LABEL(18), nullptr, nullptr, nullptr);
                        },
                        [](FILE *fp, ST_FIL_ITEXT &d) {
                            return pr_itext_write(fp, &d.itext, d.hed.label, nz(d.id), nz(d.callb),
                                                  nz(d.calle));
                        },
                        pr_itext_read,
                        [](ST_FIL_ITEXT &d, int v) {
                            rt::own(d.itext.text);
                            EXPECT_EQ(d.itext.mode, v);
                            EXPECT_EQ(d.itext.c, 8);
                            EXPECT_EQ(d.itext.bc, registry("#255255255"));
                        }});
    trip<ST_FIL_RAST>(dir, "RAST", 1,
                      {[](ST_FIL_RAST &d, int v) { pr_rast_filget(&d, &tb_rast_def[v], LABEL(19)); },
                       [](FILE *fp, ST_FIL_RAST &d) { return pr_rast_write(fp, &d.rast, d.hed.label); },
                       pr_rast_read,
                       [](ST_FIL_RAST &d, int) {
                           EXPECT_EQ(d.rast.mode, 1);
                           EXPECT_STREQ(d.rast.name, "../raster/aguri");
                       }});
    trip<ST_FIL_TABLE>(dir, "TABLE", 1,
                       {[](ST_FIL_TABLE &d, int) {
                            pr_table_filget(&d, &tb_table_def, LABEL(21), nullptr, nullptr);
                            // These counts leave out the end entry, while the counting functions
                            // used in the check below include it. That is why 5 rows and 5 columns
                            // here become 6 and 6 there.
                            EXPECT_EQ(d.lcnt, 5);
                            EXPECT_EQ(d.ccnt, 5);
                            EXPECT_EQ(d.flt, 1);
                            EXPECT_EQ(d.fly, 1);
                        },
                        [](FILE *fp, ST_FIL_TABLE &d) {
                            return pr_table_write(fp, &d.table, d.hed.label, nz(d.subb), nz(d.sube));
                        },
                        pr_table_read,
                        [](ST_FIL_TABLE &d, int) {
                            rt::own(d.table.lset);
                            rt::own(d.table.cset);
                            rt::own(d.table.dset);
                            ASSERT_EQ(pr_table_cset_cnt(d.table.cset), 6);
                            ASSERT_EQ(pr_table_lset_cnt(d.table.lset), 6);
                            // 5 x 5 cells and the end entry make 26. The last real cell is
                            // therefore index 24, the one looked at below.
                            ASSERT_EQ(pr_table_dset_cnt(d.table.dset), 26);
                            EXPECT_STREQ(d.table.cset[4].titl, "\xce\xf3 \xb9\xe0 \xcc\xdc");
                            EXPECT_STREQ(d.table.lset[0].titl, "\xb9\xd4 \xb9\xe0 \xcc\xdc");
                            EXPECT_EQ(d.table.dset[24].posi, 2);
                            EXPECT_EQ(d.table.hp, 2);
                            EXPECT_EQ(d.table.pc, registry("#192192192"));
                        }});
    trip<ST_FIL_IDATA>(dir, "IDATA", 5,
                       {[](ST_FIL_IDATA &d, int v) {
                            Ktidata o = tb_idata_def[v];
                            o.w = 100;
                            o.h = 20;
                            pr_idata_filget(&d, &o, LABEL(22), nullptr, nullptr, nullptr);
                        },
                        [](FILE *fp, ST_FIL_IDATA &d) {
                            return pr_idata_write(fp, &d.idata, d.hed.label, nz(d.id), nz(d.call1),
                                                  nz(d.call2));
                        },
                        pr_idata_read,
                        [](ST_FIL_IDATA &d, int v) {
                            rt::own(d.idata.data);
                            // The variant is not the mode here, so the expected modes are listed.
                            // The outer parentheses keep the macro from taking the commas inside
                            // the braces as separators of its arguments.
                            EXPECT_EQ(d.idata.mode, (nth({1, 3, 5, 9, 17}, v)));
                            // Two bytes a column and two more at the end: (16 + 1) x 2 = 34.
                            EXPECT_EQ(d.size, 34);   // 16 columns of text
                            ASSERT_NE(d.idata.data, nullptr);
                            EXPECT_STREQ((char *)d.idata.data, "");
                        }});
    trip<ST_FIL_NTEXT>(dir, "NTEXT", 4,
                       {[](ST_FIL_NTEXT &d, int v) {
                            pr_ntext_filget(&d, &tb_ntext_def[v], LABEL(24), nullptr, nullptr, nullptr);
                        },
                        [](FILE *fp, ST_FIL_NTEXT &d) {
                            return pr_ntext_write(fp, &d.ntext, d.hed.label, nz(d.id), nz(d.call1),
                                                  nz(d.call2));
                        },
                        pr_ntext_read,
                        [](ST_FIL_NTEXT &d, int v) {
                            rt::own(d.ntext.text);
                            EXPECT_EQ(d.ntext.mode, (nth({49, 53, 51, 55}, v)));
                            // This is the size of the stored area and not the length of the text,
                            // which takes 6 bytes with its NUL.
                            EXPECT_EQ(d.len, 256);
                            EXPECT_STREQ(d.ntext.text, "NTEXT");
                            EXPECT_EQ(d.ntext.mc, 50);
                        }});
    trip<ST_FIL_CANV>(dir, "CANV", 1,
                      {[](ST_FIL_CANV &d, int v) {
                           Ktcanv o = tb_canv_def[v];
                           o.w = o.h = 100;
                           pr_canv_filget(&d, &o, LABEL(26));
                       },
                       [](FILE *fp, ST_FIL_CANV &d) { return pr_canv_write(fp, &d.canv, d.hed.label); },
                       pr_canv_read,
                       [](ST_FIL_CANV &d, int) {
                           EXPECT_EQ(d.canv.cw, 1000);
                           EXPECT_EQ(d.canv.ch, 500);
                           EXPECT_EQ(d.canv.cc, registry("back"));
                       }});
    trip<ST_FIL_DATA2>(dir, "DATA2", 1,
                       {[](ST_FIL_DATA2 &d, int v) {
                            Ktdata2 o = tb_data2_def[v];
                            o.w = 100;
                            o.h = 20;
                            pr_data2_filget(&d, &o, LABEL(28), nullptr, nullptr, nullptr);
                        },
                        [](FILE *fp, ST_FIL_DATA2 &d) {
                            return pr_data2_write(fp, &d.data2, d.hed.label, nz(d.id), nz(d.call1),
                                                  nz(d.call2));
                        },
                        pr_data2_read,
                        [](ST_FIL_DATA2 &d, int) {
                            rt::own(d.data2.data);
                            EXPECT_EQ(d.data2.type, 0x10000020);
                            EXPECT_EQ(d.size, 34);
                            EXPECT_EQ(d.data2.cposi, -2);
                        }});
    trip<ST_FIL_LIST>(dir, "LIST", 1,
                      {[](ST_FIL_LIST &d, int v) {
                           Ktlist o = tb_list_def[v];
                           o.w = 100;
                           o.h = 20;
                           pr_list_filget(&d, &o, LABEL(29), nullptr, nullptr);
                       },
                       [](FILE *fp, ST_FIL_LIST &d) {
                           return pr_list_write(fp, &d.list, d.hed.label, nz(d.id), nz(d.call));
                       },
                       pr_list_read,
                       [](ST_FIL_LIST &d, int) {
                           rt::own(d.list.item);
                           // The reader counts the items. The builder leaves the count at 0 for
                           // lists, as the test of aimed names shows.
                           ASSERT_EQ(d.cnt, 5);
                           for (int k = 0; k < 5; k++) {
                               rt::own(d.list.item[k].sym);
                               EXPECT_STREQ(d.list.item[k].sym, "ITEM");
                               EXPECT_EQ(d.list.item[k].sbc, registry("#084084084"));
                           }
                           // The array is closed by an item without a text, one slot past the five
                           // that were counted.
                           EXPECT_EQ(d.list.item[5].sym, nullptr);
                           EXPECT_STREQ(d.list.title, "LIST");
                           EXPECT_EQ(d.list.lc, registry("back"));
                       }});
    trip<ST_FIL_TABLE2>(dir, "TABLE2", 1,
                        {[](ST_FIL_TABLE2 &d, int) {
                             pr_table2_filget(&d, &tb_table2_def, LABEL(31), nullptr, nullptr, nullptr,
                                              nullptr, nullptr);
                             EXPECT_EQ(d.ccnt, 5);
                             EXPECT_EQ(d.lcnt, 5);
                         },
                         [](FILE *fp, ST_FIL_TABLE2 &d) {
                             return pr_table2_write(fp, &d.table2, d.hed.label, nz(d.subb), nz(d.sube),
                                                    nz(d.subs), d.csym, d.lsym);
                         },
                         pr_table2_read,
                         [](ST_FIL_TABLE2 &d, int) {
                             rt::own(d.table2.cwd);
                             rt::own(d.table2.lhd);
                             rt::own(d.table2.dtset);
                             EXPECT_EQ(pr_table2_cwd_cnt(d.table2.cwd), 5);
                             EXPECT_EQ(pr_table2_lhd_cnt(d.table2.lhd), 5);
                             ASSERT_NE(d.table2.dtset, nullptr);
                             // Cells 0 to 24 are real. The one at 25 closes the array and is known
                             // by its mode of -1.
                             EXPECT_EQ(d.table2.dtset[25].dmode, -1);
                             // A cell from the middle, row 2 and column 2 counted from 0: 2 x 5 +
                             // 2 = 12. Only its data is handed over here; the data of the other
                             // cells is picked up by Release.
                             Ktdtset &c = d.table2.dtset[12];
                             rt::own(c.data);
                             EXPECT_EQ(c.type, 8);
                             EXPECT_EQ(c.idec, -1);
                             EXPECT_EQ(c.cy, -2);
                             EXPECT_EQ(c.bcol, registry("back"));
                             EXPECT_EQ(d.table2.sc, registry("back"));
                         }});
    trip<ST_FIL_DATA3>(dir, "DATA3", 5,
                       {[](ST_FIL_DATA3 &d, int v) {
                            Ktdata3 o = tb_data3_def[v];
                            o.w = 100;
                            o.h = 20;
                            pr_data3_filget(&d, &o, LABEL(32), nullptr, nullptr, nullptr);
                        },
                        [](FILE *fp, ST_FIL_DATA3 &d) {
                            // This kind has a check text besides the identifier and the two
                            // callbacks, and it follows the same rule: empty in the record means
                            // null for the writer.
                            return pr_data3_write(fp, &d.data3, d.hed.label, nz(d.id), nz(d.call1),
                                                  nz(d.call2), nz(d.chk));
                        },
                        pr_data3_read,
                        [](ST_FIL_DATA3 &d, int v) {
                            rt::own(d.data3.data);
                            EXPECT_EQ(d.data3.mode, (nth({1, 3, 5, 9, 17}, v)));
                            EXPECT_EQ(d.size, 34);
                            EXPECT_EQ(d.data3.imod, 2);
                            EXPECT_EQ(d.data3.hmdc, registry("#000000000"));
                        }});
    // The first two variants share a colour and the third has its own. The lambdas that capture it
    // by reference run inside trip, while it is still alive.
    auto shape = [](int v) { return v == 2 ? "#191216216" : "#143188143"; };
    trip<ST_FIL_NRECT>(dir, "NRECT", 3,
                       {[](ST_FIL_NRECT &d, int v) {
                            pr_nrect_filget(&d, &tb_nrect_def[v], LABEL(50), nullptr);
                        },
                        [](FILE *fp, ST_FIL_NRECT &d) {
                            return pr_nrect_write(fp, &d.nrect, d.hed.label, nz(d.bit));
                        },
                        pr_nrect_read,
                        [&](ST_FIL_NRECT &d, int v) {
                            // The defaults are not stored in the order of their modes: the first
                            // is mode 2 and the second mode 1.
                            EXPECT_EQ(d.nrect.mode, (nth({2, 1, 3}, v)));
                            EXPECT_EQ(d.nrect.fw, 5);
                            EXPECT_EQ(d.nrect.ptn, 5);
                            // No name was given for a tile bitmap, so none is stored and the
                            // reader has nothing to aim at.
                            EXPECT_EQ(d.nrect.bit, nullptr);
                            EXPECT_EQ(d.nrect.pb, registry(shape(v)));
                        }});
    trip<ST_FIL_NARC>(dir, "NARC", 3,
                      {[](ST_FIL_NARC &d, int v) { pr_narc_filget(&d, &tb_narc_def[v], LABEL(51), nullptr); },
                       [](FILE *fp, ST_FIL_NARC &d) {
                           return pr_narc_write(fp, &d.narc, d.hed.label, nz(d.bit));
                       },
                       pr_narc_read,
                       [&](ST_FIL_NARC &d, int v) {
                           EXPECT_EQ(d.narc.fw, 3);
                           EXPECT_EQ(d.narc.ae, 360);
                           EXPECT_EQ(d.narc.pb, registry(shape(v)));
                       }});
    trip<ST_FIL_NPOLY>(dir, "NPOLY", 3,
                       {[](ST_FIL_NPOLY &d, int v) {
                            pr_npoly_filget(&d, &tb_npoly_def[v], LABEL(52), nullptr);
                        },
                        [](FILE *fp, ST_FIL_NPOLY &d) {
                            return pr_npoly_write(fp, &d.npoly, d.hed.label, nz(d.bit));
                        },
                        pr_npoly_read,
                        [](ST_FIL_NPOLY &d, int) {
                            EXPECT_EQ(d.npoly.fw, 3);
                            EXPECT_EQ(d.npoly.pc, 0);
                            EXPECT_EQ(d.npoly.pt, nullptr);
                        }});
    trip<ST_FIL_NMENU>(dir, "NMENU", 1,
                       {[](ST_FIL_NMENU &d, int v) {
                            pr_nmenu_filget(&d, &tb_nmenu_def[v], LABEL(25), nullptr, nullptr, nullptr,
                                            nullptr);
                        },
                        [](FILE *fp, ST_FIL_NMENU &d) {
                            return pr_nmenu_write(fp, &d.nmenu, d.hed.label, nz(d.subb), nz(d.sube),
                                                  nz(d.id), nz(d.pane));
                        },
                        pr_nmenu_read,
                        [](ST_FIL_NMENU &d, int) {
                            rt::own(d.nmenu.sym);
                            EXPECT_STREQ(d.nmenu.sym, "NEW MENU");
                            EXPECT_EQ(d.nmenu.mask, 1792);
                            EXPECT_EQ(d.nmenu.wh, 3);
                            EXPECT_EQ(d.nmenu.pane, nullptr);
                        }});
    trip<ST_FIL_MPANE>(dir, "MPANE", 1,
                       {[](ST_FIL_MPANE &d, int) {
                            pr_mpane_filget(&d, &tb_mpane_def, LABEL(49));
                            // The builder leaves the count at 0 although the pane has five items,
                            // so the 5 seen after reading was found by the writer walking the
                            // array to its end item.
                            EXPECT_EQ(d.count, 0);
                            // the writer counts the items itself
                        },
                        [](FILE *fp, ST_FIL_MPANE &d) { return pr_mpane_write(fp, &d.mpane, d.hed.label); },
                        pr_mpane_read,
                        [](ST_FIL_MPANE &d, int) {
                            rt::own(d.mpane.titl);
                            rt::own(d.mpane.item);
                            ASSERT_EQ(d.count, 5);
                            for (int k = 0; k < 5; k++) {
                                Ktmitem &it = d.mpane.item[k];
                                rt::own(it.sym);
                                // The identifier is an integer field that holds the address of a
                                // text, hence the casts here and where the text is compared.
                                rt::own((void *)it.id);
                                EXPECT_EQ(it.type, 1);
                                EXPECT_EQ(it.flg, 1);
                                EXPECT_STREQ(it.sym, ("ITEM" + std::to_string(k + 1)).c_str());
                                EXPECT_STREQ((char *)it.id, "0");
                            }
                            // The item after the fifth has type 0, which is how a pane's array
                            // ends.
                            EXPECT_EQ(d.mpane.item[5].type, 0);
                            EXPECT_EQ(d.mpane.w, 80);
                            EXPECT_EQ(d.mpane.h, 150);
                        }});
}

// Built records hold copies of their own: the object's data and texts can
// change or go afterwards.
TEST(RecordBuild, TextsAndDataAreTheRecordsOwn)
{
    Release release;
    rt::Drop drop;
    // polygon points: the same 12 bytes in a buffer of the record's, the
    // source untouched
    {
        // The value 300 needs both bytes of a coordinate and two others are negative, so a
        // half-copied or byte-swapped point would differ. The source is looked at again below, in
        // case the builder changed it on the way.
        Ktptdt pts[3] = {{1, 2}, {300, -4}, {-5, 6}};
        Ktpoly o = tb_poly_def[0];
        o.pc = 3;
        o.pt = pts;
        // Left uninitialised on purpose of the checks: what is compared below, the flag of 0
        // included, must have been set by the builder.
        ST_FIL_POLY d;
        pr_poly_filget(&d, &o, str("p"));
        rt::own(d.poly.pt);
        ASSERT_NE(d.poly.pt, nullptr);
        EXPECT_NE(d.poly.pt, pts);
        EXPECT_EQ(memcmp(d.poly.pt, pts, 12), 0);
        EXPECT_EQ(pts[1].x, 300);
        EXPECT_STREQ(d.c1, "#000000000");
        EXPECT_EQ(d.hed.type, KOPOLY);
        EXPECT_EQ(d.hed.flag, 0);
    }
    // line points by the low 16 bits of the mode: 3 segments of 8 bytes
    {
        Ktptdt pts[6] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
        Ktline o = tb_line_def[1];
        // The higher bit must be ignored: the low 16 bits are 1, which means segments, and 3 x 8
        // bytes give the length of 24.
        o.mode = 0x10001;
        o.pc = 3;
        o.pt = pts;
        ST_FIL_LINE d;
        pr_line_filget(&d, &o, str("l"));
        rt::own(d.line.pt);
        EXPECT_EQ(d.len, 24);
        ASSERT_NE(d.line.pt, nullptr);
        EXPECT_NE(d.line.pt, pts);
        EXPECT_EQ(memcmp(d.line.pt, pts, 24), 0);
    }
    // a text and a multi-line text: heap copies in buffers of their own
    {
        char t[] = "hello";
        Kttext o = tb_text_def[0];
        o.text = t;
        ST_FIL_TEXT d;
        pr_text_filget(&d, &o, str("t"));
        rt::own(d.text.text);
        // Changing the source after the build tells a copy from a shared pointer, which would now
        // read "jello".
        t[0] = 'j';
        EXPECT_STREQ(d.text.text, "hello");
        // Five characters and the NUL. A plain text gets its length from the builder, unlike the
        // multi-line text below, whose length stays 0 at this stage.
        EXPECT_EQ(d.len, 6);
        EXPECT_STREQ(d.fc, "#000000000");
        EXPECT_STREQ(d.bc, "back");

        char area[16] = "two\nlines";
        Ktntext n = tb_ntext_def[0];
        n.text = area;
        n.size = 16;
        ST_FIL_NTEXT nd;
        pr_ntext_filget(&nd, &n, str("n"), str("NID"), str("b"), str("e"));
        rt::own(nd.ntext.text);
        area[0] = 'T';
        EXPECT_STREQ(nd.ntext.text, "two\nlines");
        EXPECT_EQ(nd.len, 0);
        EXPECT_STREQ(nd.id, "NID");
        // An identifier is kept twice: as text in the record and as the address of that text in
        // the object part. The address holds only as long as the record stays in place.
        EXPECT_EQ((char *)nd.ntext.id, nd.id);
        EXPECT_STREQ(nd.call2, "e");
        EXPECT_STREQ(nd.pc, "#192192192");
    }
    // data fields: an area of the size the type, columns and lines need,
    // holding the value; the source's area may be just the text
    {
        char text[] = "abc";
        Ktdata3 o = tb_data3_def[0];
        // The source has 4 bytes, while 4 columns and 3 lines ask for 26. The builder must stop at
        // the NUL of the text and not copy the full size, which would run past the end of the
        // array.
        o.type = 8;
        o.c = 4;
        o.line = 3;
        o.data = (int *)text;
        ST_FIL_DATA3 d;
        pr_data3_filget(&d, &o, str("d3"), nullptr, str("c1"), nullptr);
        rt::own(d.data3.data);
        ASSERT_NE(d.data3.data, nullptr);
        EXPECT_NE((void *)d.data3.data, (void *)text);
        // (4 x 3 + 1) x 2 bytes: the text and zeros after it
        std::vector<char> want(26, 0);
        memcpy(want.data(), "abc", 3);
        EXPECT_EQ(memcmp(d.data3.data, want.data(), 26), 0);
        // The builder leaves the size at 0. In the round trips above it is 34 after reading, so it
        // must not be taken from a record that was only built.
        EXPECT_EQ(d.size, 0);
        EXPECT_STREQ(d.call1, "c1");
        EXPECT_STREQ(d.fc, "#000000000");
        // The text field stays empty, yet the same default reads back from its file with
        // "#000000000". The writer gets the object part only and so goes by the pointer there, not
        // by this field.
        EXPECT_STREQ(d.hmdc, "");

        double value = 2.5;
        Ktidata i = tb_idata_def[0];
        i.type = 12;
        // Type 12 is a double, so 8 bytes are copied through the int pointer and read back with a
        // cast.
        i.data = (int *)&value;
        ST_FIL_IDATA id;
        pr_idata_filget(&id, &i, str("i"), str("ID7"), nullptr, nullptr);
        rt::own(id.idata.data);
        ASSERT_NE(id.idata.data, nullptr);
        EXPECT_EQ(*(double *)id.idata.data, 2.5);
        EXPECT_EQ((char *)id.idata.id, id.id);
        EXPECT_STREQ(id.id, "ID7");

        i.type = 50;    // a type without a value
        // The source still points to a value, but the type has none, so nothing is allocated. The
        // record is used a second time, which loses no memory because its first buffer was handed
        // over above.
        pr_idata_filget(&id, &i, str("i"), nullptr, nullptr, nullptr);
        EXPECT_EQ(id.idata.data, nullptr);
    }
    // a pop-up menu: its items copied into an array of its own, the
    // colours aimed at the record's fields
    {
        char one[] = "one", two[] = "\xc6\xf3";
        // The array has no count of its own; the builder finds the two items by walking to the
        // null.
        char *items[] = {one, two, nullptr};
        Ktmenu o = tb_menu_def[0];
        o.itext = items;
        o.ttext = nullptr;
        ST_FIL_MENU d;
        pr_menu_filget(&d, &o, str("m"), str("pick"));
        rt::own(d.menu.itext);
        ASSERT_EQ(d.cnt, 2);
        // Fatal, because the items are handed over next: with a shared array that would pass local
        // arrays to rt::own.
        ASSERT_NE(d.menu.itext, items);
        rt::own(d.menu.itext[0]);
        rt::own(d.menu.itext[1]);
        one[0] = 'O';
        EXPECT_STREQ(d.menu.itext[0], "one");
        EXPECT_STREQ(d.menu.itext[1], "\xc6\xf3");
        EXPECT_EQ(d.menu.itext[2], nullptr);
        // The record was never cleared and there is no title, so the builder must have zeroed all
        // 128 bytes, not just the first.
        EXPECT_EQ(memcmp(d.title, std::vector<char>(128, 0).data(), 128), 0);
        // In a built record a colour pointer aims at the record's own text, while after reading it
        // aims at the registry. Code that compares colours by address must know which of the two
        // it holds.
        EXPECT_EQ(d.menu.mc, d.mc);
        EXPECT_STREQ(d.mc, "#255255255");
        EXPECT_STREQ(d.call, "pick");
    }
}

// Identifiers, names and tile bitmaps: what the builders aim at their own
// fields, and texts longer than a field.
TEST(RecordBuild, NamesAimedAtTheRecordsFields)
{
    Release release;
    rt::Drop drop;
    // a button: its label text, id and callbacks; X bitmap data (font -1)
    // is not a text and leaves an empty symbol
    {
        Ktbutn o = tb_button_def[0];
        ST_FIL_BUTN d;
        pr_button_filget(&d, &o, str("b"), str("on"), str("off"), str("BID"));
        EXPECT_STREQ(d.symbol, "\xa5\xdc\xa5\xbf\xa5\xf3");
        EXPECT_EQ(d.butn.sym, d.symbol);
        EXPECT_EQ((char *)d.butn.bid, d.bid);
        EXPECT_STREQ(d.bid, "BID");
        EXPECT_STREQ(d.call1, "on");
        EXPECT_STREQ(d.call2, "off");
        EXPECT_STREQ(d.sc1, "#000000000");

        // Taken as a string these bytes would give the single character 0xff before the first
        // zero, so an empty symbol shows that they were not copied.
        unsigned char bits[8] = {0xff, 0, 0xff, 0, 0xff, 0, 0xff, 0};
        o.font = -1;
        o.sym = (char *)bits;
        // The same record again, still holding the texts of the first call. The builder has to
        // clear what it now has no source for, or the old symbol and identifier would survive.
        pr_button_filget(&d, &o, str("b"), nullptr, nullptr, nullptr);
        EXPECT_EQ(d.butn.sym, d.symbol);
        EXPECT_STREQ(d.symbol, "");
        EXPECT_EQ(d.butn.bid, 0u);
    }
    // pointer areas, texts, lists: the id given is the record's
    {
        Ktpoit p = tb_poit_def[0];
        ST_FIL_POIT pd;
        pr_poit_filget(&pd, &p, str("p"), str("PID"), str("hit"));
        EXPECT_EQ((char *)pd.poit.pid, pd.id);
        EXPECT_STREQ(pd.call, "hit");

        Ktitext t = tb_itext_def[0];
        ST_FIL_ITEXT td;
        pr_itext_filget(&td, &t, str("t"), str("TID"), str("kb"), str("ke"));
        EXPECT_EQ((char *)td.itext.id, td.id);
        EXPECT_STREQ(td.calle, "ke");

        Ktlist l = tb_list_def[0];
        ST_FIL_LIST ld;
        pr_list_filget(&ld, &l, str("l"), str("LID"), str("sel"));
        EXPECT_EQ((char *)ld.list.id, ld.id);
        EXPECT_EQ(ld.list.item, tb_list_def_dat);   // the items stay the list's
        // A built list reports no items although the default has five; only the reader fills the
        // count.
        EXPECT_EQ(ld.cnt, 0);
        EXPECT_STREQ(ld.title, "LIST");
        EXPECT_STREQ(ld.tbc, "#192192192");
    }
    // images and rasters: the file name copied and aimed at
    {
        Ktimag i = tb_imag_def[0];
        ST_FIL_IMAG id;
        pr_imag_filget(&id, &i, str("i"));
        EXPECT_EQ(id.imag.name, id.str);
        EXPECT_STREQ(id.str, "../bitmap/moheji");
        i.name = nullptr;
        // Without a name both places must agree: the pointer is null and the text left by the
        // first call is gone.
        pr_imag_filget(&id, &i, str("i"));
        EXPECT_EQ(id.imag.name, nullptr);
        EXPECT_STREQ(id.str, "");
    }
    // new shapes: a tile bitmap takes the name given; without a tile
    // bitmap, or without a name for it, the record has none
    {
        char tilebits[] = "tile data";
        struct {
            // The tile data the object holds, or null when it has none.
            char *bit;
            // The file name offered to the builder; it may be null or empty.
            char *name;
            // Whether the record should end up with a tile bitmap. That needs both of the above,
            // so one case of four expects it.
            bool has;
        } cases[] = {
            {tilebits, str("/tmp/tile.xbm"), true},
            {tilebits, nullptr, false},
            {tilebits, str(""), false},
            {nullptr, str("/tmp/tile.xbm"), false},
        };
        for (auto &c : cases) {
            Ktnrect o = tb_nrect_def[0];
            o.bit = c.bit;
            ST_FIL_NRECT d;
            // The filling makes leftovers visible: an untouched pointer would not be null and an
            // untouched text would not be empty.
            memset(&d, 0x5a, sizeof d);
            pr_nrect_filget(&d, &o, str("r"), c.name);
            EXPECT_EQ(d.nrect.bit != nullptr, c.has) << (c.name ? c.name : "(none)");
            if (c.has) {
                // The record refers to the name and no longer to the tile data: a file can keep a
                // name but not an address.
                EXPECT_EQ(d.nrect.bit, d.bit);
                EXPECT_STREQ(d.bit, c.name);
            } else {
                EXPECT_STREQ(d.bit, "");
            }
            EXPECT_EQ(o.bit, c.bit);    // the object keeps its own
        }
    }
    // a label and a text longer than their fields are cut whole
    // characters short of the end
    {
        std::string label;
        for (int k = 0; k < 70; k++)
            label += "\xb4\xc1";
        // Single-byte characters can be cut anywhere, so this text fills its field to the last
        // place: 31 bytes and a NUL in 32.
        std::string col = "x" + std::string(40, 'c');
        Ktrect o = tb_rect_def[0];
        o.c2 = str(col.c_str());
        ST_FIL_RECT d;
        pr_rect_filget(&d, &o, str(label.c_str()));
        // The label has 140 bytes. Of the 119 that fit, the last would be the first half of a
        // pair, so 59 whole characters or 118 bytes remain.
        EXPECT_EQ(strlen(d.hed.label), 118u);
        EXPECT_EQ(label.compare(0, 118, d.hed.label), 0);
        EXPECT_EQ(std::string(d.c2), col.substr(0, 31));
        // the window: texts, colours and the window kind in both places
        Ktpanel w = tb_window_def;
        ST_FIL_WINDOW wd;
        pr_window_filget(&wd, &w, str("win"), 3);
        // The kind is given once and must be found in both the object part and the record's own
        // field.
        EXPECT_EQ(wd.win.type, 3);
        EXPECT_EQ(wd.mode, 3);
        EXPECT_STREQ(wd.bitmap, "");
        EXPECT_STREQ(wd.bar, "#192192192");
    }
}

// Deep copies of tables: own arrays, titles and areas; the registry's
// colours; nothing of the source's run time.
TEST(RecordBuild, TableCopies)
{
    Release release;
    rt::Drop drop;
    EXPECT_EQ(pr_table_cset_cnt(tb_table_cset_def), 6);
    EXPECT_EQ(pr_table_lset_cnt(tb_table_lset_def), 6);
    EXPECT_EQ(pr_table_dset_cnt(tb_table_def_dset), 26);
    // A null array gives -1, which keeps it apart from an array that holds nothing but its end
    // entry.
    EXPECT_EQ(pr_table_cset_cnt(nullptr), -1);
    EXPECT_EQ(pr_table_dset_cnt(nullptr), -1);
    // The counts for this form leave out the end entry: 5 columns give 5 here, while 5 columns of
    // the first form give 6.
    EXPECT_EQ(pr_table2_cwd_cnt(tb_table2_cwd_def), 5);
    EXPECT_EQ(pr_table2_lhd_cnt(tb_table2_lhd_def), 5);

    // a table with values in its data areas and a run-time record
    int values[4][2] = {{11, 0}, {12, 0}, {13, 0}, {0, 0}};
    char text[] = "a longer text value";
    // The first number of a row is the lines it takes. The two rows take 1 and 4, the second has
    // neither title nor colour, and -1 closes the array.
    Ktlset rows[3] = {{1, 0, str("r1"), str("#001002003"), 1}, {4, 0, nullptr, nullptr, 0},
                      {-1, 0, nullptr, nullptr, 0}};
    Ktcset cols[2] = {{3, 1, str("c1"), str("#004005006"), 2}, {-1, 0, nullptr, nullptr, 0}};
    // Three types that need areas of different sizes: 0 is an int, 6 a text of the given columns
    // and 12 a double. The entry with mode -1 ends the array.
    Ktdset data[4] = {{1, 3, 0, str("#007008009"), 0, 0, 0, values[0]},
                      {1, 30, 0, nullptr, 0, 6, 0, (int *)text},
                      {1, 3, 0, nullptr, 0, 12, 0, values[2]},
                      {-1, 0, 0, nullptr, 0, 0, 0, nullptr}};
    int run_time = 7;
    Kttable src = tb_table_def;
    src.lset = rows;
    src.cset = cols;
    src.dset = data;
    src.vh = 5;     // rows span 5: not more than the view
    // One direction exceeds the view and the other does not, so the two flags in the record built
    // below must differ: fly is 1 because 3 is more than 2, and flt is 0 because 5 is not more
    // than 5.
    src.vw = 2;     // columns span 3
    // Gives the source a run-time record, so that the null found in the copy is a decision of the
    // copy and not just the default's value.
    src.inf = &run_time;
    Kttable *copy = nullptr;
    // The function allocates the table as well as its arrays, so each level has to be handed over
    // separately below.
    ASSERT_EQ(pr_table_obj_copy(&src, &copy), 0);
    rt::own(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->inf, nullptr);
    EXPECT_EQ(copy->pc, registry("#192192192"));
    ASSERT_NE(copy->lset, rows);
    rt::own(copy->lset);
    rt::own(copy->cset);
    rt::own(copy->dset);
    EXPECT_EQ(copy->lset[0].line, 1);
    EXPECT_NE(copy->lset[0].titl, rows[0].titl);
    rt::own(copy->lset[0].titl);
    EXPECT_STREQ(copy->lset[0].titl, "r1");
    // Titles are copied for each table but colours are shared, so a colour of a copy must not be
    // freed along with it.
    EXPECT_EQ(copy->lset[0].col, registry("#001002003"));
    EXPECT_EQ(copy->lset[1].titl, nullptr);
    EXPECT_EQ(copy->lset[2].line, -1);
    EXPECT_EQ(copy->cset[0].posi, 2);
    rt::own(copy->cset[0].titl);
    EXPECT_EQ(copy->cset[1].clum, -1);
    // data areas: new and empty, sized by type and columns
    int sizes[3] = {4, 61, 8};
    for (int k = 0; k < 3; k++) {
        // The expected sizes follow the type: 4 bytes for the int, 30 x 2 + 1 = 61 for the text of
        // 30 columns and 8 for the double.
        int *a = copy->dset[k].data;
        rt::own(a);
        ASSERT_NE(a, nullptr) << k;
        EXPECT_NE(a, data[k].data);
        // Comparing the whole area with zeros proves that the values of the source, such as the 11
        // in the first cell, did not come along.
        EXPECT_EQ(std::vector<char>((char *)a, (char *)a + sizes[k]),
                  std::vector<char>(sizes[k], 0)) << k;
    }
    EXPECT_EQ(copy->dset[3].mode, -1);
    EXPECT_EQ(values[0][0], 11);

    ST_FIL_TABLE d;
    // The builder makes a deep copy too, so the record has arrays, titles and areas of its own
    // that need handing over just like those of the table above.
    pr_table_filget(&d, &src, str("t"), str("tb"), str("te"));
    rt::own(d.table.lset);
    rt::own(d.table.lset[0].titl);
    rt::own(d.table.cset);
    rt::own(d.table.cset[0].titl);
    rt::own(d.table.dset);
    for (int k = 0; k < 3; k++)
        rt::own(d.table.dset[k].data);
    // Two rows and one column: the end entries are not counted.
    EXPECT_EQ(d.lcnt, 2);
    EXPECT_EQ(d.flt, 0);
    EXPECT_EQ(d.ccnt, 1);
    EXPECT_EQ(d.fly, 1);
    EXPECT_STREQ(d.subb, "tb");
    EXPECT_STREQ(d.vc, "#000000000");
    // a table without settings
    Kttable bare = tb_table_def;
    bare.lset = nullptr;
    bare.cset = nullptr;
    bare.dset = nullptr;
    // The record is filled again without being cleared. Its first arrays were handed over above,
    // and the pointers to them must give way to null.
    pr_table_filget(&d, &bare, str("t"), nullptr, nullptr);
    EXPECT_EQ(d.lcnt, 0);
    EXPECT_EQ(d.table.lset, nullptr);
    EXPECT_EQ(d.table.dset, nullptr);
}

TEST(RecordBuild, SecondFormTableCopies)
{
    Release release;
    rt::Drop drop;
    // the default table: own widths, heights and 26 cells
    Kttable2 *copy = nullptr;
    ASSERT_EQ(pr_table2_obj_copy(&tb_table2_def, &copy), 0);
    rt::own(copy);
    rt::own(copy->cwd);
    rt::own(copy->lhd);
    rt::own(copy->dtset);
    EXPECT_NE(copy->cwd, tb_table2_cwd_def);
    // The comparison covers the whole array with its end entry, so the copy can be walked in the
    // same way as the source.
    EXPECT_EQ(memcmp(copy->cwd, tb_table2_cwd_def, sizeof tb_table2_cwd_def), 0);
    EXPECT_NE(copy->lhd, tb_table2_lhd_def);
    ASSERT_NE(copy->dtset, nullptr);
    ASSERT_NE(copy->dtset, tb_table2_dtset_def);
    // The end cell at index 25 is left out of the loop because it is checked for its mode only.
    for (int k = 0; k < 25; k++) {
        rt::own(copy->dtset[k].data);
        ASSERT_NE(copy->dtset[k].data, nullptr);
        EXPECT_NE(copy->dtset[k].data, tb_table2_dtset_def[k].data);
        EXPECT_EQ(copy->dtset[k].bcol, registry("back"));
    }
    EXPECT_EQ(copy->dtset[25].dmode, -1);
    EXPECT_EQ(copy->tc, registry("#255255255"));

    // one cell: value, check text and colours; the end cell as it is
    char value[] = "cell value";
    char chk[] = "0123456789";
    Ktdtset cell = tb_table2_dtset_def[0];
    // The cell is narrower than its value: two columns against ten characters. The full text is
    // expected back, so the size of the copy has to allow for the value as well as for the
    // columns.
    cell.clum = 2;
    cell.data = (int *)value;
    cell.chk = chk;
    Ktdtset c2;
    // The target structure belongs to the caller. The function allocates only the value and the
    // check text inside it, and these two are handed over below.
    ASSERT_EQ(pr_dtset_copy(&cell, &c2), 0);
    rt::own(c2.data);
    rt::own(c2.chk);
    EXPECT_STREQ((char *)c2.data, "cell value");
    EXPECT_NE((void *)c2.data, (void *)value);
    EXPECT_STREQ(c2.chk, "0123456789");
    EXPECT_NE(c2.chk, chk);
    EXPECT_EQ(c2.hmdc, registry("#000000000"));
    Ktdtset end = tb_table2_dtset_def[25], e2;
    // Any byte the function left alone would still be 0x33, so the comparison below shows that the
    // end cell was copied in full and unchanged.
    memset(&e2, 0x33, sizeof e2);
    EXPECT_EQ(pr_dtset_copy(&end, &e2), 0);
    EXPECT_EQ(memcmp(&e2, &end, sizeof end), 0);
    // A missing source counts as success, so callers cannot learn from the result whether anything
    // was copied.
    EXPECT_EQ(pr_dtset_copy(nullptr, &e2), 0);

    // no widths: no cells; the array without entries stays the source's
    int none[] = {-1};
    Kttable2 src = tb_table2_def;
    // With no columns there can be no cells, so the rows and cells still present in the source
    // must not lead to a cell array.
    src.cwd = none;
    Kttable2 dst;
    ASSERT_EQ(pr_table2_copy(&src, &dst), 0);
    EXPECT_EQ(dst.dtset, nullptr);
    EXPECT_EQ(dst.cwd, none);
    // Only the heights were copied. dst.cwd is still the local array of the test and must not be
    // released.
    rt::own(dst.lhd);

    // the record: counts from the arrays, the symbol arrays given
    char *csym[] = {str("A"), str("B"), str("C"), str("D"), str("E")};
    ST_FIL_TABLE2 d;
    // The column symbols are given and the row symbols are not, so that both outcomes show in one
    // record.
    pr_table2_filget(&d, &tb_table2_def, str("t2"), nullptr, str("e"), str("s"), csym, nullptr);
    rt::own(d.table2.cwd);
    rt::own(d.table2.lhd);
    rt::own(d.table2.dtset);
    for (int k = 0; k < 25; k++)
        rt::own(d.table2.dtset[k].data);
    EXPECT_EQ(d.ccnt, 5);
    EXPECT_EQ(d.lcnt, 5);
    // The record keeps the caller's array and makes no copy, so the array has to live at least as
    // long as the record is used.
    EXPECT_EQ(d.csym, csym);
    EXPECT_EQ(d.lsym, nullptr);
    EXPECT_STREQ(d.subs, "s");
    EXPECT_STREQ(d.sc, "back");
}

TEST(RecordBuild, MenuPaneCopies)
{
    Release release;
    rt::Drop drop;
    Ktmpane *copy = nullptr;
    ASSERT_EQ(pr_mpanel_obj_copy(&tb_mpane_def, &copy), 0);
    rt::own(copy);
    rt::own(copy->titl);
    rt::own(copy->item);
    EXPECT_NE(copy->titl, tb_mpane_def.titl);
    EXPECT_STREQ(copy->titl, "TITLE");
    // The pane's colours follow the rule of the table copies: they are the registry's, while title
    // and items belong to the copy.
    EXPECT_EQ(copy->pc, registry("#192192192"));
    ASSERT_NE(copy->item, tb_nmenu_item_def);
    for (int k = 0; k < 5; k++) {
        Ktmitem &it = copy->item[k];
        rt::own(it.sym);
        // An identifier's text is copied for each item, so every copied item owns two buffers, one
        // for its symbol and one for its identifier.
        rt::own((void *)it.id);
        EXPECT_EQ(it.type, 1);
        EXPECT_NE(it.sym, tb_nmenu_item_def[k].sym);
        EXPECT_STREQ(it.sym, tb_nmenu_item_def[k].sym);
        EXPECT_STREQ((char *)it.id, "0");
        EXPECT_EQ(it.pane, nullptr);
        EXPECT_EQ(it.sc, registry("#000000000"));
    }
    EXPECT_EQ(copy->item[5].type, 0);

    // a sub-pane's label is copied too; a pane without items has none
    Ktmitem items[2];
    // Clearing both items also makes the second one the end item, since its type becomes 0.
    memset(items, 0, sizeof items);
    items[0].type = 3;
    items[0].sym = str("more");
    items[0].pane = str("sub pane");
    Ktmpane src = tb_mpane_def;
    src.item = items;
    src.titl = nullptr;
    ST_FIL_MPANE d;
    pr_mpane_filget(&d, &src, str("mp"));
    rt::own(d.mpane.item);
    rt::own(d.mpane.item[0].sym);
    rt::own(d.mpane.item[0].pane);
    // As for the default pane, the builder does not count; the one item is found in the array all
    // the same.
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.mpane.titl, nullptr);
    EXPECT_STREQ(d.titl, "");
    EXPECT_STREQ(d.bc, "#000000000");
    ASSERT_NE(d.mpane.item, items);
    // The label of a sub-pane hangs from the item as a text. Had the pointer been shared, freeing
    // the record's item would take the source's label with it.
    EXPECT_NE(d.mpane.item[0].pane, items[0].pane);
    EXPECT_STREQ((char *)d.mpane.item[0].pane, "sub pane");
    // The source item has no identifier, so the copy gets 0 and no buffer.
    EXPECT_EQ(d.mpane.item[0].id, 0u);
    EXPECT_EQ(d.mpane.item[1].type, 0);

    // a pane whose array holds only its end item: the copy has an array of
    // its own, never the source's (freeing one would free the other's)
    Ktmitem end_only[1];
    memset(end_only, 0, sizeof end_only);
    Ktmpane bare = tb_mpane_def;
    bare.item = end_only;
    Ktmpane *bare_copy = nullptr;
    ASSERT_EQ(pr_mpanel_obj_copy(&bare, &bare_copy), 0);
    rt::own(bare_copy);
    rt::own(bare_copy->titl);
    rt::own(bare_copy->item);
    // The copy has to hold the end item even when there is nothing else, so an array of one item
    // is allocated.
    ASSERT_NE(bare_copy->item, nullptr);
    EXPECT_NE(bare_copy->item, end_only);
    EXPECT_EQ(bare_copy->item[0].type, 0);
}

// Objects entered and drawn in a panel: the records built from them carry
// their texts and points, and go through their files like any other.
TEST(RecordBuild, FromObjectsDrawnInAPanel)
{
    Release release;
    rt::Drop drop;
    kt::TempDir dir;
    cv::Canvas c(320, 240);
    ASSERT_TRUE(c.ok());
    c.clear();

    // Each object is a local copy of a default. The toolkit writes into objects it has entered,
    // and the shared defaults must stay as they are for the other tests.
    Kttext text = tb_text_def[0];
    text.x = 10;
    text.y = 10;
    text.c = 6;
    text.text = str("Brevix");
    Ktrect rect = tb_rect_def[2];
    rect.x = 10;
    rect.y = 50;
    rect.w = 60;
    rect.h = 30;
    Ktbutn button = tb_button_def[0];
    button.x = 100;
    button.y = 10;
    button.w = 80;
    button.h = 30;
    Ktptdt tri[3] = {{0, 0}, {40, 0}, {0, 40}};
    Ktpoly poly = tb_poly_def[2];
    poly.x = 200;
    poly.y = 100;
    poly.pc = 3;
    poly.pt = tri;
    Ktnrect nrect = tb_nrect_def[0];
    nrect.x = 100;
    nrect.y = 120;
    nrect.w = 60;
    nrect.h = 40;
    Ktmenu menu = tb_menu_def[0];
    menu.x = 10;
    menu.y = 180;
    menu.w = 60;
    menu.h = 20;
    // The array holds the headers, through which the toolkit tells the kinds apart, and a null
    // closes it.
    Ktobj *objs[] = {&text.hed, &rect.hed, &button.hed, &poly.hed, &nrect.hed, &menu.hed, nullptr};
    TKentry(c.core, KARRAY, objs);
    // Waits until the server has dealt with the requests so far. Without it the picture taken next
    // could still lack some of the drawing.
    XSync(c.dis(), False);
    // drawn: black text, the rectangle's frame, the polygon's blue
    EXPECT_GT(c.grab(10, 10, 60, 16).count(cv::kBlack), 10);
    // The bounds are lower limits and not exact counts, so the test does not depend on which
    // pixels a font or an edge happens to set.
    EXPECT_GT(c.grab(200, 100, 20, 20).count(cv::kBlue), 50);
    // Shows that the object was really entered. The records below are therefore built from objects
    // that carry run-time values, which is the point of the test.
    ASSERT_NE(text.hed.id, nullptr);

    ST_FIL_TEXT td;
    pr_text_filget(&td, &text, str("text1"));
    rt::own(td.text.text);
    ST_FIL_RECT rd;
    pr_rect_filget(&rd, &rect, str("rect1"));
    ST_FIL_BUTN bd;
    pr_button_filget(&bd, &button, str("button1"), str("pushed"), nullptr, str("B1"));
    ST_FIL_POLY pd;
    pr_poly_filget(&pd, &poly, str("poly1"));
    rt::own(pd.poly.pt);
    ST_FIL_NRECT nd;
    pr_nrect_filget(&nd, &nrect, str("nrect1"), nullptr);
    ST_FIL_MENU md;
    pr_menu_filget(&md, &menu, str("menu1"), str("chosen"));
    rt::own(md.menu.itext);
    // The builder's count is used as the bound, so the loop fits however many items it has found.
    for (int k = 0; k < md.cnt; k++)
        rt::own(md.menu.itext[k]);
    // the panel lets go of its objects before they go
    TKdelete(c.core, 2, NULL);

    EXPECT_STREQ(td.text.text, "Brevix");
    // The object and the record show the same text at different addresses, so the record can still
    // be used now that the panel has let the object go.
    EXPECT_NE(td.text.text, text.text);
    EXPECT_EQ(td.text.x, 10);
    EXPECT_EQ(memcmp(pd.poly.pt, tri, sizeof tri), 0);

    ST_FIL_TEXT tg{};
    written(dir, "text", [&](FILE *fp) { return pr_text_write(fp, &td.text, td.hed.label); });
    read_back(dir, "text", [&](FILE *fp) { return pr_text_read(fp, &tg); });
    rt::own(tg.text.text);
    EXPECT_STREQ(tg.hed.label, "text1");
    EXPECT_STREQ(tg.text.text, "Brevix");
    EXPECT_EQ(tg.text.c, 6);
    EXPECT_EQ(tg.text.fc, registry("#000000000"));

    ST_FIL_BUTN bg{};
    written(dir, "button", [&](FILE *fp) {
        // The names are taken from the record's fields and not from the object, so what is written
        // is what the builder kept. The missing second callback passes through nz as null and
        // comes back as an empty text.
        return pr_button_write(fp, &bd.butn, bd.hed.label, nz(bd.symbol), nz(bd.call1),
                               nz(bd.call2), nz(bd.bid));
    });
    read_back(dir, "button", [&](FILE *fp) { return pr_button_read(fp, &bg); });
    EXPECT_STREQ(bg.butn.sym, "\xa5\xdc\xa5\xbf\xa5\xf3");
    EXPECT_STREQ((char *)bg.butn.bid, "B1");
    EXPECT_STREQ(bg.call1, "pushed");
    EXPECT_STREQ(bg.call2, "");
    // Entering the button may have set this field, but it has no meaning in a file, and the reader
    // must leave it null.
    EXPECT_EQ(bg.butn.event, nullptr);
    EXPECT_EQ(bg.butn.w, 80);

    ST_FIL_POLY pg{};
    written(dir, "poly", [&](FILE *fp) { return pr_poly_write(fp, &pd.poly, pd.hed.label); });
    read_back(dir, "poly", [&](FILE *fp) { return pr_poly_read(fp, &pg); });
    rt::own(pg.poly.pt);
    ASSERT_EQ(pg.poly.pc, 3);
    EXPECT_EQ(memcmp(pg.poly.pt, tri, sizeof tri), 0);
    // The colour now points to the registry's entry, although the built record aimed it at its own
    // text.
    EXPECT_EQ(pg.poly.c1, registry("#000000255"));

    ST_FIL_MENU mg{};
    written(dir, "menu", [&](FILE *fp) { return pr_menu_write(fp, &md.menu, md.hed.label, nz(md.call)); });
    read_back(dir, "menu", [&](FILE *fp) { return pr_menu_read(fp, &mg); });
    rt::own(mg.menu.itext);
    // The count found in the file bounds the loop below, so a wrong one has to end the test at
    // this point.
    ASSERT_EQ(mg.cnt, 3);
    for (int k = 0; k < 3; k++) {
        rt::own(mg.menu.itext[k]);
        EXPECT_STREQ(mg.menu.itext[k], "ITEM");
    }
    EXPECT_STREQ(mg.call, "chosen");

    ST_FIL_NRECT ng{};
    written(dir, "nrect", [&](FILE *fp) { return pr_nrect_write(fp, &nd.nrect, nd.hed.label, nz(nd.bit)); });
    read_back(dir, "nrect", [&](FILE *fp) { return pr_nrect_read(fp, &ng); });
    EXPECT_EQ(ng.nrect.w, 60);
    EXPECT_EQ(ng.nrect.pf, registry("#084084084"));
    // This record is not sent through a file; its colour is compared as text because in a built
    // record the pointer aims at the field.
    EXPECT_STREQ(rd.c3, "#000000255");
}

// Scroll bars, canvases and shapes entered in a panel, with the run-time
// records the toolkit gave them: their records carry the colours and
// names, and a record read back holds none of the run-time addresses.
TEST(RecordBuild, FromControlsAndShapesInAPanel)
{
    Release release;
    rt::Drop drop;
    kt::TempDir dir;
    cv::Canvas c(320, 240);
    ASSERT_TRUE(c.ok());
    c.clear();

    Ktsbar sbar = tb_sbar_def[0];
    sbar.x = 290;
    sbar.y = 10;
    sbar.w = 20;
    sbar.h = 200;
    // Two numbers packed in one word: 100 in the upper 16 bits and 30 in the lower. The same
    // expression is expected after reading, so neither half may be lost.
    sbar.bl = (100 << 16) | 30;
    Ktcanv canv = tb_canv_def[0];
    canv.x = 10;
    canv.y = 10;
    canv.w = 120;
    canv.h = 100;
    canv.cw = 400;
    canv.ch = 300;
    canv.cc = str("#255255255");
    Ktarc arc = tb_arc_def[1];
    arc.x = 150;
    arc.y = 10;
    arc.w = 60;
    arc.h = 60;
    Ktkei kei = tb_kei_def[0];
    kei.x = 150;
    kei.y = 100;
    kei.len = 100;
    kei.lc = 3;
    Ktboxc boxc = tb_boxc_def[0];
    boxc.x = 10;
    boxc.y = 150;
    boxc.w = 50;
    boxc.h = 20;
    Ktimag imag = tb_imag_def[0];
    imag.x = 200;
    imag.y = 150;
    // The test needs this bitmap to be installed with the X11 files. It is 32 x 32, which is also
    // the size of the area grabbed below.
    imag.name = str("/usr/include/X11/bitmaps/xlogo32");
    Ktobj *objs[] = {&sbar.hed, &canv.hed, &arc.hed, &kei.hed, &boxc.hed, &imag.hed, nullptr};
    TKentry(c.core, KARRAY, objs);
    XSync(c.dis(), False);
    // These checks secure the premise of the later ones: finding null after reading means
    // something only if the objects did hold run-time addresses when the records were built.
    ASSERT_NE(sbar.event, nullptr);
    ASSERT_NE(canv.inf, nullptr);
    EXPECT_EQ(imag.flg, 1);
    // the image is drawn black on white
    EXPECT_GT(c.grab(200, 150, 32, 32).count(cv::kBlack), 50);

    // The builders run while the objects are still in the panel, and the files are written only
    // after the panel has released them. The records must not need the panel in between.
    ST_FIL_SBAR sd;
    pr_sbar_filget(&sd, &sbar, str("bar1"), str("scrolled"));
    ST_FIL_CANV cd;
    pr_canv_filget(&cd, &canv, str("canvas1"));
    ST_FIL_ARC ad;
    pr_arc_filget(&ad, &arc, str("arc1"));
    ST_FIL_KEI kd;
    pr_kei_filget(&kd, &kei, str("kei1"));
    ST_FIL_BOXC bd;
    pr_boxc_filget(&bd, &boxc, str("box1"));
    ST_FIL_IMAG id;
    pr_imag_filget(&id, &imag, str("image1"));
    TKdelete(c.core, 2, NULL);

    EXPECT_STREQ(sd.call, "scrolled");
    EXPECT_STREQ(sd.pc, "#168168168");
    EXPECT_STREQ(cd.cc, "#255255255");
    EXPECT_STREQ(cd.pc, "back");
    // The image was loaded by now, yet the record refers to the file by name, through its own copy
    // of the text.
    EXPECT_EQ(id.imag.name, id.str);
    EXPECT_STREQ(id.str, "/usr/include/X11/bitmaps/xlogo32");

    ST_FIL_SBAR sg{};
    written(dir, "sbar", [&](FILE *fp) { return pr_sbar_write(fp, &sd.sbar, sd.hed.label, nz(sd.call)); });
    read_back(dir, "sbar", [&](FILE *fp) { return pr_sbar_read(fp, &sg); });
    EXPECT_EQ(sg.sbar.bl, (100 << 16) | 30);
    EXPECT_EQ(sg.sbar.hc2, registry("#000000000"));
    // The scroll bar had an event record when its own record was built. An address from that run
    // would be useless to a later one, so the reader returns null.
    EXPECT_EQ(sg.sbar.event, nullptr);
    EXPECT_STREQ(sg.call, "scrolled");

    ST_FIL_CANV cg{};
    written(dir, "canv", [&](FILE *fp) { return pr_canv_write(fp, &cd.canv, cd.hed.label); });
    read_back(dir, "canv", [&](FILE *fp) { return pr_canv_read(fp, &cg); });
    EXPECT_EQ(cg.canv.inf, nullptr);
    EXPECT_EQ(cg.canv.cw, 400);
    // A colour changed from the default reads back changed, while the untouched one below keeps
    // the default "back".
    EXPECT_EQ(cg.canv.cc, registry("#255255255"));
    EXPECT_EQ(cg.canv.pc, registry("back"));

    ST_FIL_KEI kg{};
    written(dir, "kei", [&](FILE *fp) { return pr_kei_write(fp, &kd.kei, kd.hed.label); });
    read_back(dir, "kei", [&](FILE *fp) { return pr_kei_read(fp, &kg); });
    EXPECT_EQ(kg.kei.delta, 20);
    EXPECT_EQ(kg.kei.lc, 3);

    ST_FIL_IMAG ig{};
    written(dir, "imag", [&](FILE *fp) { return pr_imag_write(fp, &id.imag, id.hed.label, nz(id.str)); });
    read_back(dir, "imag", [&](FILE *fp) { return pr_imag_read(fp, &ig); });
    EXPECT_STREQ(ig.imag.name, "/usr/include/X11/bitmaps/xlogo32");
    // The pixmap is a server resource of one run, so a record from a file starts without it and
    // holds just the name to load it from.
    EXPECT_EQ(ig.imag.pix, nullptr);
    EXPECT_EQ(ig.imag.bc, registry("#255255255"));

    ST_FIL_ARC ag{};
    written(dir, "arc", [&](FILE *fp) { return pr_arc_write(fp, &ad.arc, ad.hed.label); });
    read_back(dir, "arc", [&](FILE *fp) { return pr_arc_read(fp, &ag); });
    EXPECT_EQ(ag.arc.w, 60);
    EXPECT_EQ(ag.arc.c2, registry("#000000000"));
    ST_FIL_BOXC bg{};
    written(dir, "boxc", [&](FILE *fp) { return pr_boxc_write(fp, &bd.boxc, bd.hed.label); });
    read_back(dir, "boxc", [&](FILE *fp) { return pr_boxc_read(fp, &bg); });
    // The last of the six kinds. Like the arc, it is checked by the address of a colour, which
    // proves that the reader registered the colour and did not point into the record.
    EXPECT_EQ(bg.boxc.bak, registry("back"));
}

}  // namespace
