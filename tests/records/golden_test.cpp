// Record files byte for byte: every kind of the window, the drawing
// objects, the simple controls, the grid settings and groups is written
// from an object filled with distinct values and compared with bytes
// described here independently (members in declared order at their file
// widths, text fields and words at the offsets of the file layout); the
// same bytes are then read back and every member and restored pointer is
// checked.
#include "rectest.h"

using rt::at;
using rt::Img;
using rt::m;
using rt::Ms;
using rt::str;

namespace {

// Pairs the two halves of one kind's check so that a single loop can run them all. The halves
// share no captured state: each builds its own object, so a fill seed or a member override changed
// in write must be changed in read as well. The read half returns void, which ASSERT_* needs. The
// write half returns an Img and can therefore use only EXPECT_*.
struct Case {
    const char *name;
    // writes the record into the stream and gives the expected bytes
    std::function<Img(FILE *)> write;
    // reads the file back and checks it
    std::function<void(FILE *)> read;
};

// Supplies a real, non-null address for pointer members whose target does not matter. Besides
// serving as kQ it is cast to the event type in the BUTN case and to int * in the RAST case. In
// all three places the reader has to hand back null.
CQhed dummy_q;
const QID kQ = &dummy_q;
// Gives the pix member of the IMAG case a non-null value, so that the null found after reading
// comes from the reader and not from the object.
Ktim dummy_im_storage[1];

// Cast to each callback type where a case wants an object that has a callback. Only the address
// may be used, because a call through one of the cast types would be undefined behaviour.
int callback(...) { return 0; }

// The colour a restored pointer holds: the registry's copy, not the field.
void registered(const char *ptr, const char *field, const char *want)
{
    // A failed ASSERT leaves only this helper. The calling read half goes on with its remaining
    // members, and the streamed text tells which colour was missing.
    ASSERT_NE(ptr, nullptr) << want;
    EXPECT_STREQ(ptr, want);
    // On two char pointers this compares addresses, not text. The text is the same in both places,
    // so the string comparison above cannot tell the registry's copy from the record's own field.
    EXPECT_NE(ptr, field) << "the registry's copy, not the record's field";
}

// ---------------------------------------------------------------- members

Ms panel_ms(Ktpanel &o)
{
    // One list serves to fill the object, to describe its bytes and to compare it after reading,
    // so its order has to be the declared order. A member left out or swapped moves everything
    // after it. Sixteen entries of one four-byte word each, pointers included, make 64 bytes,
    // which is why the WINDOW case has its next word at 128 + 64 = 192.
    return {m(o.type), m(o.wx), m(o.wy), m(o.ww), m(o.wh), m(o.bw), m(o.fle), m(o.flt),
            m(o.fli), m(o.apl), m(o.title), m(o.isym), m(o.bg), m(o.bd), m(o.tl), m(o.cid)};
}
// The three leading members shared by the object structs below. They belong to the embedded object
// and are distinct from the 128 bytes of record header that hold the kind and the label. The macro
// gives a bare comma list, so it works only inside an initialiser.
#define HED(o) m(o.hed.type), m(o.hed.id), m(o.hed.flag)
// Twelve words, 48 bytes, so the first colour field of a TEXT record starts at 128 + 48 = 176.
Ms text_ms(Kttext &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.c), m(o.l), m(o.fc), m(o.bc), m(o.font),
            m(o.text)};
}
// Ten words, 40 bytes. The pointer pt takes one word here like any other member, while the points
// themselves follow the fixed part of the record.
Ms line_ms(Ktline &o)
{
    return {HED(o), m(o.mode), m(o.func), m(o.pmode), m(o.ptn), m(o.col), m(o.pc), m(o.pt)};
}
// Twelve words. delta is a long that holds either a number or an address, so its entry counts as a
// plain number, and a case that stores an address in it has to correct the expected word by hand.
Ms kei_ms(Ktkei &o)
{
    return {HED(o), m(o.func), m(o.mode), m(o.ptn), m(o.col), m(o.x), m(o.y), m(o.len),
            m(o.lc), m(o.delta)};
}
Ms rect_ms(Ktrect &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.wh), m(o.c1), m(o.c2),
            m(o.c3)};
}
Ms arc_ms(Ktarc &o)
{
    return {HED(o), m(o.mode), m(o.type), m(o.x), m(o.y), m(o.w), m(o.h), m(o.as), m(o.ae),
            m(o.c1), m(o.c2)};
}
// Eleven words, 44 bytes. In the record they come after the two colour fields, so the object runs
// from 192 to 236 and ends the fixed part.
Ms poly_ms(Ktpoly &o)
{
    return {HED(o), m(o.mode), m(o.func), m(o.x), m(o.y), m(o.pc), m(o.pt), m(o.c1), m(o.c2)};
}
Ms imag_ms(Ktimag &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.fc), m(o.bc), m(o.name),
            m(o.flg), m(o.pix)};
}
Ms boxc_ms(Ktboxc &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.col), m(o.bak), m(o.flg),
            m(o.ox), m(o.oy), m(o.ow), m(o.oh)};
}
// Twenty-three words, 92 bytes, which puts the symbol text at 128 + 92 = 220. Adding a member here
// would shift each of the text offsets in the BUTN case.
Ms butn_ms(Ktbutn &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.wh), m(o.font), m(o.sym),
            m(o.pc1), m(o.pc2), m(o.hc1), m(o.hc2), m(o.sc1), m(o.sc2), m(o.bid), m(o.subon),
            m(o.suboff), m(o.flg), m(o.pix), m(o.event)};
}
Ms input_ms(Ktinput &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.len), m(o.font), m(o.buff), m(o.fc),
            m(o.bc), m(o.id), m(o.subb), m(o.sube), m(o.flg), m(o.event)};
}
Ms sbar_ms(Ktsbar &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.bl), m(o.pc), m(o.bc),
            m(o.hc1), m(o.hc2), m(o.sub), m(o.bp), m(o.event)};
}
Ms poit_ms(Ktpoit &o)
{
    return {HED(o), m(o.butn), m(o.x), m(o.y), m(o.w), m(o.h), m(o.pid), m(o.sub), m(o.event)};
}
Ms move_ms(Ktmove &o)
{
    return {HED(o), m(o.mask), m(o.x), m(o.y), m(o.w), m(o.h), m(o.sub), m(o.event)};
}
Ms barg_ms(Ktbarg &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.fc), m(o.bc), m(o.val),
            m(o.flg), m(o.old)};
}
// Seventeen words, 68 bytes, so the first text field of the record is at 196.
Ms itext_ms(Ktitext &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.c), m(o.l), m(o.fc), m(o.bc), m(o.font),
            m(o.text), m(o.id), m(o.subb), m(o.sube), m(o.flg), m(o.event)};
}
Ms rast_ms(Ktrast &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.name), m(o.flg), m(o.info),
            m(o.event)};
}
// Eighteen words, 72 bytes. The four colour fields follow from 200 in steps of 32 and end at 328,
// the size of the record.
Ms canv_ms(Ktcanv &o)
{
    return {HED(o), m(o.mode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.wh), m(o.cw), m(o.ch),
            m(o.dx), m(o.dy), m(o.cc), m(o.pc), m(o.hc), m(o.bc), m(o.inf)};
}
// The eighteen leading words common to the three kinds below: three from HED and fifteen style
// members. They take 72 bytes, so the members of each kind's own begin at 128 + 72 = 200 in the
// file. Like HED it is a comma list without braces, to be continued by the caller.
#define STYLE(o)                                                                              \
    HED(o), m(o.mode), m(o.func), m(o.fw), m(o.dash), m(o.fmode), m(o.ff), m(o.fb), m(o.tile), \
        m(o.ptn), m(o.bit), m(o.bw), m(o.bh), m(o.pmode), m(o.pf), m(o.pb)
Ms nrect_ms(Ktnrect &o) { return {STYLE(o), m(o.x), m(o.y), m(o.w), m(o.h)}; }
// Seven words follow the common eighteen, 100 bytes in all. The colours therefore start at 228,
// twelve bytes later than in the other two kinds, which have four words of their own and start
// them at 216.
Ms narc_ms(Ktnarc &o)
{
    return {STYLE(o), m(o.amode), m(o.x), m(o.y), m(o.w), m(o.h), m(o.as), m(o.ae)};
}
Ms npoly_ms(Ktnpoly &o) { return {STYLE(o), m(o.x), m(o.y), m(o.pc), m(o.pt)}; }

// ---------------------------------------------------------------- cases

const char kKanjiLabel[] = "\xb4\xc1\xbb\xfa-label";   // 漢字-label

// Builds the table that the first test walks through. Within a write half the order matters: fill
// runs first and the chosen members are set over it, then the record is written, then the expected
// bytes are built from the same object. Words set after emb replace what emb put there, so they
// have to stay behind it.
std::vector<Case> cases()
{
    std::vector<Case> v;

    v.push_back({"WINDOW",
                 [](FILE *fp) {
                     Ktpanel o{};
                     // The seed gives this case its own run of numbers, and the read half repeats
                     // it to rebuild the same values. Pointer members stay null unless they are
                     // set below, which is how a case leaves a colour out.
                     fill(panel_ms(o), 10);
                     o.apl = str("application");
                     o.title = str("\xb2\xe8\xcc\xcc");    // 画面
                     o.isym = nullptr;
                     o.bg = str("#010020030");
                     o.bd = nullptr;
                     o.tl = str("#040050060");
                     // The 3 is passed separately from the object, and one of the names is null to
                     // show what an absent name becomes in the file.
                     EXPECT_EQ(pr_window_write(fp, &o, str("win"), 3, str("vabl"), nullptr,
                                               str("key"), str("evnt"), str("xev"), str("exit")),
                               0);
                     Img e(1188);
                     e.head(0, "win");
                     e.emb(128, panel_ms(o));
                     // The stored object does not keep its filled type: the 3 passed to the writer
                     // takes its place and appears again as the record's own word at 192. The read
                     // half sets o.type to 3 for the same reason.
                     e.i(128, 3);
                     e.i(192, 3);
                     e.s(196, 128, "application");
                     e.s(324, 256, "\xb2\xe8\xcc\xcc");
                     e.s(708, 32, "#010020030");
                     e.s(772, 32, "#040050060");
                     // The 64-byte name fields run on from 804. The one at 868 belongs to the null
                     // argument and stays undescribed, so the next text is at 932. It reads back
                     // as an empty string.
                     e.s(804, 64, "vabl");
                     e.s(932, 64, "key");
                     e.s(996, 64, "evnt");
                     e.s(1060, 64, "xev");
                     e.s(1124, 64, "exit");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_WINDOW d;
                     // Fills the record with a non-zero pattern first, so that a member the reader
                     // leaves untouched shows up as a wrong value instead of passing as zero or
                     // null.
                     memset(&d, 0x5a, sizeof d);
                     ASSERT_EQ(pr_window_read(fp, &d), 0);
                     Ktpanel o{};
                     fill(panel_ms(o), 10);
                     o.type = 3;
                     same_numbers(panel_ms(d.win), panel_ms(o));
                     EXPECT_EQ(d.hed.type, 0);
                     EXPECT_EQ(d.hed.flag, 0);
                     EXPECT_STREQ(d.hed.label, "win");
                     EXPECT_EQ(d.mode, 3);
                     // Compares addresses: the restored pointer leads into the record itself. A
                     // copy of d would still point at the original, so the record has to stay in
                     // place while its window is used.
                     EXPECT_EQ(d.win.apl, d.apl_name);
                     EXPECT_STREQ(d.apl_name, "application");
                     EXPECT_EQ(d.win.title, d.title);
                     EXPECT_EQ(d.win.isym, nullptr);
                     registered(d.win.bg, d.panel, "#010020030");
                     EXPECT_EQ(d.win.bd, nullptr);
                     registered(d.win.tl, d.bar, "#040050060");
                     EXPECT_STREQ(d.kvabl, "vabl");
                     EXPECT_STREQ(d.kmesg, "");
                     EXPECT_STREQ(d.kexit, "exit");
                 }});

    v.push_back({"TEXT",
                 [](FILE *fp) {
                     Kttext o{};
                     fill(text_ms(o), 20);
                     // Set only to prove that a non-null id does not come back from the file. The
                     // read half expects null.
                     o.hed.id = kQ;
                     o.fc = str("#001002003");
                     o.text = str("\xcb\xdc\xca\xb8 text");   // 本文 text
                     EXPECT_EQ(pr_text_write(fp, &o, str(kKanjiLabel)), 0);
                     Img e(244);
                     e.head(1, kKanjiLabel);
                     e.emb(128, text_ms(o));
                     e.s(176, 32, "#001002003");
                     // The length word counts the terminating zero: four bytes for the two
                     // Japanese characters, five for " text" and one for the end make 10. The text
                     // then follows the 244 fixed bytes.
                     e.i(240, 10);
                     e.add(o.text, 10);
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_TEXT d;
                     memset(&d, 0x5a, sizeof d);
                     ASSERT_EQ(pr_text_read(fp, &d), 0);
                     // Handed over before the checks, because a failed ASSERT below leaves the
                     // function and would skip a later call. The other read halves that receive
                     // allocated memory do the same.
                     rt::own(d.text.text);
                     Kttext o{};
                     fill(text_ms(o), 20);
                     // The rebuilt object has no colours or text while the one read has them, so
                     // this comparison can cover only the numbers. The pointers need the separate
                     // checks that follow.
                     same_numbers(text_ms(d.text), text_ms(o));
                     EXPECT_STREQ(d.hed.label, kKanjiLabel);
                     EXPECT_EQ(d.text.hed.id, nullptr) << "never an address from the file";
                     registered(d.text.fc, d.fc, "#001002003");
                     EXPECT_EQ(d.text.bc, nullptr);
                     EXPECT_EQ(d.len, 10);
                     ASSERT_NE(d.text.text, nullptr);
                     EXPECT_STREQ(d.text.text, "\xcb\xdc\xca\xb8 text");
                 }});

    v.push_back({"LINE",
                 [](FILE *fp) {
                     static Ktptgr pts[3] = {{1, 2, 1}, {3, 4, 1}, {-5, -6, 2}};
                     Ktline o{};
                     fill(line_ms(o), 30);
                     o.mode = 2;
                     o.pc = 3;
                     // The member is declared for plain points, but with mode 2 it leads to Ktptgr
                     // entries, which carry a flg next to x and y. Both the writer and the reader
                     // have to choose the element type by mode.
                     o.pt = (Ktptdt *)pts;
                     o.col = str("#100100100");
                     EXPECT_EQ(pr_line_write(fp, &o, str("line")), 0);
                     Img e(204);
                     e.head(3, "line");
                     e.emb(128, line_ms(o));
                     e.s(168, 32, "#100100100");
                     // Three entries of six bytes. Plain points of four bytes each would give 12,
                     // so this length shows that the flg values are stored too.
                     e.i(200, 18);
                     e.add(pts, 18);
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_LINE d;
                     ASSERT_EQ(pr_line_read(fp, &d), 0);
                     rt::own(d.line.pt);
                     EXPECT_EQ(d.line.mode, 2);
                     EXPECT_EQ(d.line.pc, 3);
                     EXPECT_EQ(d.len, 18);
                     registered(d.line.col, d.col, "#100100100");
                     ASSERT_NE(d.line.pt, nullptr);
                     // The cast mirrors the one made when writing. The last entry is checked
                     // because a wrong element size would do the most damage there.
                     Ktptgr *p = (Ktptgr *)d.line.pt;
                     EXPECT_EQ(p[2].x, -5);
                     EXPECT_EQ(p[2].y, -6);
                     EXPECT_EQ(p[2].flg, 2);
                 }});

    v.push_back({"KEI spacings",
                 [](FILE *fp) {
                     static int steps[4] = {5, 6, 7, -8};
                     Ktkei o{};
                     fill(kei_ms(o), 40);
                     o.mode = 3;
                     o.lc = 4;
                     // With mode 3 the long carries the address of lc spacings instead of one
                     // spacing. lc must match the array, since it is what tells how many values
                     // belong to the record.
                     o.delta = (long)steps;
                     o.col = str("#200200200");
                     EXPECT_EQ(pr_kei_write(fp, &o, str("kei")), 0);
                     Img e(208);
                     e.head(4, "kei");
                     e.s(128, 32, "#200200200");
                     e.emb(160, kei_ms(o));
                     // Replaces the address that the member list would describe as a number. The
                     // file holds just 1 to say that spacings follow, and the four ints add 16
                     // bytes after the fixed 208.
                     e.i(at(160, kei_ms(o), &o.delta), 1);
                     e.add(steps, 16);
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_KEI d;
                     ASSERT_EQ(pr_kei_read(fp, &d), 0);
                     // After reading, delta holds the address of memory obtained by the reader, so
                     // it needs a cast back to a pointer before it can be handed over.
                     rt::own((void *)d.kei.delta);
                     EXPECT_EQ(d.kei.mode, 3);
                     EXPECT_EQ(d.kei.lc, 4);
                     registered(d.kei.col, d.col, "#200200200");
                     ASSERT_NE(d.kei.delta, 0);
                     EXPECT_EQ(((int *)d.kei.delta)[3], -8);
                 }});

    // The counterpart of the case above: with mode 0 delta is itself the spacing. The value 20
    // goes into the object's word unchanged, nothing follows the fixed part, and the numbers can
    // be compared as a whole.
    v.push_back({"KEI spacing",
                 [](FILE *fp) {
                     Ktkei o{};
                     fill(kei_ms(o), 45);
                     o.mode = 0;
                     o.delta = 20;
                     EXPECT_EQ(pr_kei_write(fp, &o, str("kei0")), 0);
                     Img e(208);
                     e.head(4, "kei0");
                     e.emb(160, kei_ms(o));
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_KEI d;
                     ASSERT_EQ(pr_kei_read(fp, &d), 0);
                     Ktkei o{};
                     fill(kei_ms(o), 45);
                     o.mode = 0;
                     o.delta = 20;
                     same_numbers(kei_ms(d.kei), kei_ms(o));
                     EXPECT_EQ(d.kei.col, nullptr);
                 }});

    v.push_back({"RECT",
                 [](FILE *fp) {
                     Ktrect o{};
                     fill(rect_ms(o), 50);
                     o.c1 = str("#c1");
                     o.c3 = str("#c3");
                     EXPECT_EQ(pr_rect_write(fp, &o, str("rect")), 0);
                     Img e(272);
                     e.head(5, "rect");
                     e.emb(128, rect_ms(o));
                     // The three colour fields start at 176, 208 and 240. The middle one is left
                     // out on purpose, so a writer that closed the gap would put the third colour
                     // at 208 and fail. On reading, the missing one has to become null.
                     e.s(176, 32, "#c1");
                     e.s(240, 32, "#c3");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_RECT d;
                     ASSERT_EQ(pr_rect_read(fp, &d), 0);
                     Ktrect o{};
                     fill(rect_ms(o), 50);
                     same_numbers(rect_ms(d.rect), rect_ms(o));
                     registered(d.rect.c1, d.c1, "#c1");
                     EXPECT_EQ(d.rect.c2, nullptr);
                     registered(d.rect.c3, d.c3, "#c3");
                 }});

    v.push_back({"ARC",
                 [](FILE *fp) {
                     Ktarc o{};
                     fill(arc_ms(o), 60);
                     o.c1 = str("#a1");
                     o.c2 = str("#a2");
                     EXPECT_EQ(pr_arc_write(fp, &o, str("arc")), 0);
                     Img e(244);
                     e.head(6, "arc");
                     e.emb(128, arc_ms(o));
                     // Thirteen words of object end at 128 + 52 = 180, and the two colours fill
                     // the rest of the 244 bytes.
                     e.s(180, 32, "#a1");
                     e.s(212, 32, "#a2");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_ARC d;
                     ASSERT_EQ(pr_arc_read(fp, &d), 0);
                     Ktarc o{};
                     fill(arc_ms(o), 60);
                     same_numbers(arc_ms(d.arc), arc_ms(o));
                     registered(d.arc.c1, d.c1, "#a1");
                     registered(d.arc.c2, d.c2, "#a2");
                 }});

    v.push_back({"POLY",
                 [](FILE *fp) {
                     // The last point holds both ends of the signed 16-bit range, so a conversion
                     // that drops the sign or widens a coordinate wrongly is noticed. Each point
                     // takes four bytes, 12 in all.
                     static Ktptdt pts[3] = {{1, -1}, {200, 300}, {-32768, 32767}};
                     Ktpoly o{};
                     fill(poly_ms(o), 70);
                     o.pc = 3;
                     o.pt = pts;
                     o.c1 = str("#p1");
                     o.c2 = str("#p2");
                     EXPECT_EQ(pr_poly_write(fp, &o, str("poly")), 0);
                     Img e(236);
                     e.head(7, "poly");
                     // In this kind the colours come before the object, from 128 to 192. The
                     // offsets differ from the RECT and ARC records although the members are much
                     // alike.
                     e.s(128, 32, "#p1");
                     e.s(160, 32, "#p2");
                     e.emb(192, poly_ms(o));
                     e.add(pts, 12);
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_POLY d;
                     ASSERT_EQ(pr_poly_read(fp, &d), 0);
                     rt::own(d.poly.pt);
                     EXPECT_EQ(d.poly.pc, 3);
                     ASSERT_NE(d.poly.pt, nullptr);
                     EXPECT_EQ(d.poly.pt[2].x, -32768);
                     EXPECT_EQ(d.poly.pt[2].y, 32767);
                     registered(d.poly.c1, d.c1, "#p1");
                     registered(d.poly.c2, d.c2, "#p2");
                 }});

    v.push_back({"IMAG",
                 [](FILE *fp) {
                     Ktimag o{};
                     fill(imag_ms(o), 80);
                     o.pix = dummy_im_storage;
                     o.fc = str("#i1");
                     EXPECT_EQ(pr_imag_write(fp, &o, str("imag"), str("../bitmap/file")), 0);
                     Img e(372);
                     e.head(8, "imag");
                     e.emb(128, imag_ms(o));
                     // The object's own name is null here and the path is passed to the writer as
                     // an argument. The stored word is 1 all the same, because it tells that the
                     // record has a name.
                     e.i(at(128, imag_ms(o), &o.name), 1);
                     e.s(180, 128, "../bitmap/file");
                     e.s(308, 32, "#i1");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_IMAG d;
                     ASSERT_EQ(pr_imag_read(fp, &d), 0);
                     Ktimag o{};
                     fill(imag_ms(o), 80);
                     same_numbers(imag_ms(d.imag), imag_ms(o));
                     // The name leads into the record's own field, unlike the colours, and stays
                     // valid only as long as d does.
                     EXPECT_EQ(d.imag.name, d.str);
                     EXPECT_STREQ(d.str, "../bitmap/file");
                     registered(d.imag.fc, d.fc, "#i1");
                     EXPECT_EQ(d.imag.bc, nullptr);
                     // The object had a pixmap when it was written. Only its presence could have
                     // reached the file, so the reader must not leave a non-null value behind.
                     EXPECT_EQ(d.imag.pix, nullptr);
                 }});

    v.push_back({"BOXC",
                 [](FILE *fp) {
                     Ktboxc o{};
                     fill(boxc_ms(o), 90);
                     o.col = str("#b1");
                     // A text without the form of a colour number shows that this field too is
                     // stored and registered just as it is.
                     o.bak = str("back");
                     EXPECT_EQ(pr_boxc_write(fp, &o, str("boxc")), 0);
                     Img e(252);
                     e.head(10, "boxc");
                     e.emb(128, boxc_ms(o));
                     e.s(188, 32, "#b1");
                     e.s(220, 32, "back");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_BOXC d;
                     ASSERT_EQ(pr_boxc_read(fp, &d), 0);
                     Ktboxc o{};
                     fill(boxc_ms(o), 90);
                     same_numbers(boxc_ms(d.boxc), boxc_ms(o));
                     registered(d.boxc.col, d.col, "#b1");
                     registered(d.boxc.bak, d.bak, "back");
                 }});

    v.push_back({"BUTN",
                 [](FILE *fp) {
                     Ktbutn o{};
                     fill(butn_ms(o), 100);
                     // Deliberately different from the symbol text passed to the writer below. The
                     // file has to contain the argument, so "sym" must not appear in the bytes.
                     o.sym = str("sym");
                     o.pc1 = str("#pc1");
                     o.pc2 = str("#pc2");
                     o.hc1 = str("#hc1");
                     o.sc2 = str("#sc2");
                     o.subon = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))callback;
                     o.event = (Ktevbt *)&dummy_q;
                     EXPECT_EQ(pr_button_write(fp, &o, str("butn"), str("\xa5\xdc\xa5\xbf\xa5\xf3"),
                                               str("on_cb"), nullptr, str("ID_1")),
                               0);
                     Img e(1004);
                     e.head(11, "butn");
                     e.emb(128, butn_ms(o));
                     // The object's bid was never set, yet the record gets an id text from the
                     // argument. The word becomes 1, and the reader then points bid at that text.
                     e.i(at(128, butn_ms(o), &o.bid), 1);
                     e.s(220, 256, "\xa5\xdc\xa5\xbf\xa5\xf3");
                     e.s(476, 80, "ID_1");
                     e.s(556, 64, "on_cb");
                     // The name for on ends at 556 + 64 = 620, and nothing more is described up to
                     // 812, as the second name is null. From there six colours follow in steps of
                     // 32. Those at 908 and 940 are left out, so the last one is at 972.
                     e.s(812, 32, "#pc1");
                     e.s(844, 32, "#pc2");
                     e.s(876, 32, "#hc1");
                     e.s(972, 32, "#sc2");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_BUTN d;
                     ASSERT_EQ(pr_button_read(fp, &d), 0);
                     Ktbutn o{};
                     fill(butn_ms(o), 100);
                     same_numbers(butn_ms(d.butn), butn_ms(o));
                     EXPECT_EQ(d.butn.sym, d.symbol);
                     EXPECT_STREQ(d.symbol, "\xa5\xdc\xa5\xbf\xa5\xf3");
                     EXPECT_EQ((char *)d.butn.bid, d.bid);
                     EXPECT_STREQ(d.bid, "ID_1");
                     // A restored callback member holds the address of the name in the record, not
                     // of a function. It must be looked up by that name before anything is called
                     // through it.
                     EXPECT_EQ((void *)d.butn.subon, (void *)d.call1);
                     EXPECT_EQ(d.butn.suboff, nullptr);
                     registered(d.butn.pc1, d.pc1, "#pc1");
                     registered(d.butn.hc1, d.hc1, "#hc1");
                     EXPECT_EQ(d.butn.hc2, nullptr);
                     registered(d.butn.sc2, d.sc2, "#sc2");
                     EXPECT_EQ(d.butn.event, nullptr);
                 }});

    v.push_back({"INPUT",
                 [](FILE *fp) {
                     Ktinput o{};
                     fill(input_ms(o), 110);
                     // A small known length in place of the filled one, because the reader derives
                     // a buffer size from it.
                     o.len = 12;
                     o.id = (XID)"name";
                     o.subb = (int (*)(Ktcore *, Ktinput *))callback;
                     o.fc = str("#f");
                     o.bc = str("#b");
                     EXPECT_EQ(pr_input_write(fp, &o, str("input"), str("IN_ID"), str("beg"),
                                              str("end")),
                               0);
                     Img e(464);
                     e.head(12, "input");
                     e.emb(128, input_ms(o));
                     e.s(192, 80, "IN_ID");
                     e.s(272, 64, "beg");
                     // The end name is stored although the object has no sube. The read half then
                     // expects sube to be null: the object's own member decides whether the
                     // pointer is restored, not the presence of a name.
                     e.s(336, 64, "end");
                     e.s(400, 32, "#f");
                     e.s(432, 32, "#b");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_INPUT d;
                     ASSERT_EQ(pr_input_read(fp, &d), 0);
                     rt::own(d.input.buff);
                     EXPECT_EQ(d.input.len, 12);
                     ASSERT_NE(d.input.buff, nullptr);
                     // With len 12 the buffer has 12 x 2 + 2 = 26 bytes, so index 25 is the last
                     // one. Reading it also lets a memory checker notice a shorter buffer.
                     EXPECT_EQ(d.input.buff[25], 0) << "a buffer of len x 2 + 2 bytes";
                     EXPECT_EQ((char *)d.input.id, d.id);
                     EXPECT_EQ((void *)d.input.subb, (void *)d.callb);
                     EXPECT_EQ(d.input.sube, nullptr);
                     registered(d.input.fc, d.fc, "#f");
                     registered(d.input.bc, d.bc, "#b");
                 }});

    v.push_back({"SBAR",
                 [](FILE *fp) {
                     Ktsbar o{};
                     fill(sbar_ms(o), 120);
                     o.pc = str("#s1");
                     o.hc2 = str("#s4");
                     o.sub = (int (*)(Ktcore *, int, Ktsbar *))callback;
                     EXPECT_EQ(pr_sbar_write(fp, &o, str("sbar"), str("scroll")), 0);
                     Img e(384);
                     e.head(13, "sbar");
                     e.emb(128, sbar_ms(o));
                     e.s(192, 64, "scroll");
                     // The four colours stand at 256, 288, 320 and 352. Only the outer two are
                     // set, so both a shifted field and a wrong start would be seen.
                     e.s(256, 32, "#s1");
                     e.s(352, 32, "#s4");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_SBAR d;
                     ASSERT_EQ(pr_sbar_read(fp, &d), 0);
                     Ktsbar o{};
                     fill(sbar_ms(o), 120);
                     same_numbers(sbar_ms(d.sbar), sbar_ms(o));
                     EXPECT_EQ((void *)d.sbar.sub, (void *)d.call);
                     registered(d.sbar.pc, d.pc, "#s1");
                     EXPECT_EQ(d.sbar.bc, nullptr);
                     registered(d.sbar.hc2, d.hc2, "#s4");
                 }});

    v.push_back({"POIT",
                 [](FILE *fp) {
                     Ktpoit o{};
                     fill(poit_ms(o), 130);
                     // A callback name is given for an object whose sub is null. The name still
                     // reaches the file at 252, which separates storing the name from restoring
                     // the pointer.
                     EXPECT_EQ(pr_poit_write(fp, &o, str("poit"), str("PID"), str("press")), 0);
                     Img e(316);
                     e.head(14, "poit");
                     e.emb(128, poit_ms(o));
                     e.i(at(128, poit_ms(o), &o.pid), 1);
                     e.s(172, 80, "PID");
                     e.s(252, 64, "press");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_POIT d;
                     ASSERT_EQ(pr_poit_read(fp, &d), 0);
                     Ktpoit o{};
                     fill(poit_ms(o), 130);
                     same_numbers(poit_ms(d.poit), poit_ms(o));
                     EXPECT_EQ((char *)d.poit.pid, d.id);
                     EXPECT_EQ(d.poit.sub, nullptr) << "the object had no callback";
                 }});

    v.push_back({"MOVE",
                 [](FILE *fp) {
                     Ktmove o{};
                     fill(move_ms(o), 140);
                     // Here the object does have a callback, unlike in the POIT case, so the
                     // reader is expected to point sub at the stored name.
                     o.sub = (int (*)(Ktcore *, int, int, Ktmove *))callback;
                     EXPECT_EQ(pr_move_write(fp, &o, str("move"), str("moved")), 0);
                     Img e(232);
                     e.head(15, "move");
                     e.emb(128, move_ms(o));
                     e.s(168, 64, "moved");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_MOVE d;
                     ASSERT_EQ(pr_move_read(fp, &d), 0);
                     EXPECT_EQ((void *)d.move.sub, (void *)d.call);
                     EXPECT_STREQ(d.call, "moved");
                 }});

    v.push_back({"BARG",
                 [](FILE *fp) {
                     Ktbarg o{};
                     fill(barg_ms(o), 150);
                     o.fc = str("#g1");
                     o.bc = str("#g2");
                     EXPECT_EQ(pr_barg_write(fp, &o, str("barg")), 0);
                     Img e(244);
                     e.head(17, "barg");
                     e.emb(128, barg_ms(o));
                     // Colours at 180 and 212 follow thirteen words of object and end the record
                     // at 244.
                     e.s(180, 32, "#g1");
                     e.s(212, 32, "#g2");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_BARG d;
                     ASSERT_EQ(pr_barg_read(fp, &d), 0);
                     Ktbarg o{};
                     fill(barg_ms(o), 150);
                     same_numbers(barg_ms(d.barg), barg_ms(o));
                     registered(d.barg.fc, d.fc, "#g1");
                 }});

    v.push_back({"ITEXT",
                 [](FILE *fp) {
                     Ktitext o{};
                     fill(itext_ms(o), 160);
                     o.c = 3;
                     o.l = 2;
                     // The text pointer is set but no bytes are added after the 468 of the record.
                     // Unlike TEXT, this kind keeps only the size of its text, and the reader
                     // starts with an empty buffer.
                     o.text = str("not stored");
                     o.bc = str("#t2");
                     EXPECT_EQ(pr_itext_write(fp, &o, str("itext"), str("IT"), nullptr,
                                              str("done")),
                               0);
                     Img e(468);
                     e.head(18, "itext");
                     e.emb(128, itext_ms(o));
                     e.i(at(128, itext_ms(o), &o.id), 1);
                     e.s(196, 80, "IT");
                     // The begin name is null and its field from 276 to 340 stays undescribed, so
                     // the end name keeps its fixed place.
                     e.s(340, 64, "done");
                     e.s(436, 32, "#t2");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_ITEXT d;
                     ASSERT_EQ(pr_itext_read(fp, &d), 0);
                     rt::own(d.itext.text);
                     EXPECT_EQ(d.itext.c, 3);
                     EXPECT_EQ(d.itext.l, 2);
                     ASSERT_NE(d.itext.text, nullptr);
                     // With c = 3 and l = 2 the buffer has (3 x 2 + 1) x 2 = 14 bytes, and index
                     // 13 is the last of them.
                     EXPECT_EQ(d.itext.text[13], 0) << "an empty buffer of (c x l + 1) x 2";
                     EXPECT_EQ((char *)d.itext.id, d.id);
                     EXPECT_EQ(d.itext.sube, nullptr) << "the object had no end callback";
                     registered(d.itext.bc, d.bc, "#t2");
                 }});

    v.push_back({"RAST",
                 [](FILE *fp) {
                     Ktrast o{};
                     fill(rast_ms(o), 170);
                     o.name = str("../raster/picture");
                     // A non-null info shows that the reader clears this pointer as well. name, by
                     // contrast, leads into the record's text field.
                     o.info = (int *)&dummy_q;
                     EXPECT_EQ(pr_rast_write(fp, &o, str("rast")), 0);
                     Img e(304);
                     e.head(19, "rast");
                     e.emb(128, rast_ms(o));
                     e.s(176, 128, "../raster/picture");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_RAST d;
                     ASSERT_EQ(pr_rast_read(fp, &d), 0);
                     Ktrast o{};
                     fill(rast_ms(o), 170);
                     same_numbers(rast_ms(d.rast), rast_ms(o));
                     EXPECT_EQ(d.rast.name, d.str);
                     EXPECT_EQ(d.rast.info, nullptr);
                 }});

    v.push_back({"CANV",
                 [](FILE *fp) {
                     Ktcanv o{};
                     fill(canv_ms(o), 180);
                     // Set over the filled value, so the read half must repeat it before the
                     // numbers are compared.
                     o.wh = 2;
                     o.cc = str("#v1");
                     o.bc = str("#v4");
                     EXPECT_EQ(pr_canv_write(fp, &o, str("canv")), 0);
                     Img e(328);
                     e.head(26, "canv");
                     e.emb(128, canv_ms(o));
                     e.s(200, 32, "#v1");
                     e.s(296, 32, "#v4");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_CANV d;
                     ASSERT_EQ(pr_canv_read(fp, &d), 0);
                     Ktcanv o{};
                     fill(canv_ms(o), 180);
                     o.wh = 2;
                     same_numbers(canv_ms(d.canv), canv_ms(o));
                     registered(d.canv.cc, d.cc, "#v1");
                     EXPECT_EQ(d.canv.pc, nullptr);
                     registered(d.canv.bc, d.bc, "#v4");
                 }});

    v.push_back({"NRECT",
                 [](FILE *fp) {
                     Ktnrect o{};
                     fill(nrect_ms(o), 190);
                     o.ff = str("#ff");
                     o.pb = str("#pb");
                     // The object holds tile data while the writer is given a file name. Only the
                     // name is stored, in the 256 bytes after the four colours, and the reader
                     // points bit at that name, so the data has to be loaded from it afterwards.
                     o.bit = str("tile data");
                     EXPECT_EQ(pr_nrect_write(fp, &o, str("nrect"), str("tile.xbm")), 0);
                     Img e(600);
                     e.head(50, "nrect");
                     e.emb(128, nrect_ms(o));
                     e.s(216, 32, "#ff");
                     e.s(312, 32, "#pb");
                     e.s(344, 256, "tile.xbm");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_NRECT d;
                     ASSERT_EQ(pr_nrect_read(fp, &d), 0);
                     Ktnrect o{};
                     fill(nrect_ms(o), 190);
                     same_numbers(nrect_ms(d.nrect), nrect_ms(o));
                     EXPECT_EQ(d.nrect.bit, d.bit);
                     EXPECT_STREQ(d.bit, "tile.xbm");
                     registered(d.nrect.ff, d.ff, "#ff");
                     EXPECT_EQ(d.nrect.fb, nullptr);
                     registered(d.nrect.pb, d.pb, "#pb");
                 }});

    v.push_back({"NARC without tile",
                 [](FILE *fp) {
                     Ktnarc o{};
                     fill(narc_ms(o), 200);
                     o.fb = str("#fb");
                     o.pf = str("#pf");
                     o.bit = str("tile data");
                     EXPECT_EQ(pr_narc_write(fp, &o, str("narc"), str("")), 0);
                     Img e(612);
                     e.head(51, "narc");
                     e.emb(128, narc_ms(o));
                     // The object has tile data but the name passed is empty. The word for bit
                     // must then be 0, otherwise the reader would restore a pointer to an empty
                     // name. NRECT, which passes a name, needs no such correction.
                     e.i(at(128, narc_ms(o), &o.bit), 0);
                     e.s(260, 32, "#fb");
                     e.s(292, 32, "#pf");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_NARC d;
                     ASSERT_EQ(pr_narc_read(fp, &d), 0);
                     Ktnarc o{};
                     fill(narc_ms(o), 200);
                     same_numbers(narc_ms(d.narc), narc_ms(o));
                     EXPECT_EQ(d.narc.bit, nullptr);
                     registered(d.narc.fb, d.fb, "#fb");
                     registered(d.narc.pf, d.pf, "#pf");
                 }});

    v.push_back({"NPOLY",
                 [](FILE *fp) {
                     static Ktptdt pts[2] = {{7, 8}, {9, 10}};
                     Ktnpoly o{};
                     fill(npoly_ms(o), 210);
                     o.pc = 2;
                     o.pt = pts;
                     o.pf = str("#pf");
                     // A null tile name goes with an object that has no bit, so the last 256 bytes
                     // of the fixed part stay undescribed and the points begin right at 600.
                     EXPECT_EQ(pr_npoly_write(fp, &o, str("npoly"), nullptr), 0);
                     Img e(600);
                     e.head(52, "npoly");
                     e.emb(128, npoly_ms(o));
                     e.s(280, 32, "#pf");
                     e.add(pts, 8);
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_NPOLY d;
                     ASSERT_EQ(pr_npoly_read(fp, &d), 0);
                     rt::own(d.npoly.pt);
                     Ktnpoly o{};
                     fill(npoly_ms(o), 210);
                     // The count was set over the filled value when writing, so it has to be set
                     // here too before the numbers are compared.
                     o.pc = 2;
                     same_numbers(npoly_ms(d.npoly), npoly_ms(o));
                     ASSERT_NE(d.npoly.pt, nullptr);
                     EXPECT_EQ(d.npoly.pt[1].y, 10);
                     registered(d.npoly.pf, d.pf, "#pf");
                 }});

    v.push_back({"CONFIG",
                 [](FILE *fp) {
                     ST_CONFIG c{};
                     // A wrong value on purpose. The writer has to put in -2 itself, both in the
                     // file and in the caller's struct, because this first word is what identifies
                     // the record when it is read.
                     c.mode = 7;
                     c.type = 1;
                     c.x = 2;
                     c.y = 3;
                     c.w = 4;
                     c.h = 5;
                     c.info = 1;
                     strcpy(c.color, "#255000255");
                     c.c = c.color;
                     EXPECT_EQ(pr_config_write(fp, &c), 0);
                     EXPECT_EQ(c.mode, -2);
                     Img e(96);
                     e.i(0, -2);
                     e.i(4, 1);
                     e.i(8, 2);
                     e.i(12, 3);
                     e.i(16, 4);
                     e.i(20, 5);
                     e.i(24, 1);
                     // The pointer c is stored as 1 for present. The text it leads to is at 32,
                     // right after the eight words, and 32 + 64 gives the size of 96.
                     e.i(28, 1);
                     e.s(32, 64, "#255000255");
                     return e;
                 },
                 [](FILE *fp) {
                     ST_CONFIG d;
                     ASSERT_EQ(pr_config_read(fp, &d), 0);
                     EXPECT_EQ(d.mode, -2);
                     EXPECT_EQ(d.h, 5);
                     // The pointer must lead into the struct that was read, not to the address it
                     // had when writing.
                     EXPECT_EQ(d.c, d.color);
                     EXPECT_STREQ(d.color, "#255000255");
                 }});

    v.push_back({"GROUP",
                 [](FILE *fp) {
                     char *labels[] = {str("first"), str(kKanjiLabel)};
                     ST_FIL_GROUP g{};
                     // The mode is left at zero by the initialiser, and the writer is expected to
                     // set it to -3 in the struct as well as in the file.
                     g.flag = 1;
                     strcpy(g.name, "group");
                     g.type = 4;
                     g.struc = 2;
                     g.cnt = 2;
                     g.label = labels;
                     EXPECT_EQ(pr_group_write(fp, &g), 0);
                     EXPECT_EQ(g.mode, -3);
                     Img e(144);
                     e.i(0, -3);
                     e.i(4, 1);
                     e.s(8, 120, "group");
                     e.i(128, 4);
                     e.i(132, 2);
                     e.i(136, 2);
                     e.i(140, 1);
                     // Each label takes a full 120 bytes however short it is. The two add 240 to
                     // the fixed 144, so this file is 384 bytes long.
                     e.add_text("first", 120);
                     e.add_text(kKanjiLabel, 120);
                     return e;
                 },
                 [](FILE *fp) {
                     ST_FIL_GROUP d;
                     ASSERT_EQ(pr_group_read(fp, &d), 0);
                     rt::own(d.label);
                     // Runs before the count and the pointer have been checked, so the loop itself
                     // guards against a null array. The array and each label are separate
                     // allocations and are handed over one by one.
                     for (int k = 0; d.label && k < d.cnt; k++)
                         rt::own(d.label[k]);
                     EXPECT_EQ(d.mode, -3);
                     EXPECT_EQ(d.flag, 1);
                     EXPECT_STREQ(d.name, "group");
                     EXPECT_EQ(d.type, 4);
                     EXPECT_EQ(d.struc, 2);
                     ASSERT_EQ(d.cnt, 2);
                     ASSERT_NE(d.label, nullptr);
                     EXPECT_STREQ(d.label[0], "first");
                     EXPECT_STREQ(d.label[1], kKanjiLabel);
                 }});
    return v;
}

// Checks writer and reader of each kind independently. The writer's file is compared with the
// described bytes, and the reader is then given the described bytes, not the writer's output. An
// error made alike on both sides therefore cannot cancel out, and a failing writer does not
// disturb the check of the reader.
TEST(RecordBytes, EveryKindIsWrittenAndReadAsLaidOut)
{
    // Declared outside the loop, so it outlives every read half that hands memory to rt::own.
    rt::Drop drop;
    kt::TempDir dir;
    for (Case &c : cases()) {
        // Adds the case name to each failure reported in this turn of the loop, including those
        // from the helpers, which do not know the case themselves.
        SCOPED_TRACE(c.name);
        std::string path = dir.file("rec");
        // All cases use the same path, so the previous record is removed first.
        unlink(path.c_str());
        Img want(0);
        {
            // The inner block ends the stream's life before the file is read back, as bytes still
            // buffered in an open stream would be missing from the comparison.
            rt::File f(path, "w+");
            ASSERT_NE(f.fp, nullptr);
            want = c.write(f);
        }
        std::vector<unsigned char> got = rt::bytes_of(path);
        EXPECT_EQ(rt::hex_diff(got, want.b), "");

        // the described bytes, read back
        rt::put_file(path, want.b);
        rt::File f(path, "r");
        ASSERT_NE(f.fp, nullptr);
        // The kind is the first four bytes of every record, also of CONFIG with -2 and GROUP with
        // -3, which have no common header call. memcpy reads it in the machine's byte order
        // without relying on the alignment of the byte vector.
        int32_t code;
        memcpy(&code, want.b.data(), 4);
        // The check and the read half use the same stream and nothing is rewound between them
        // here, so a check that disturbed the reading of the record would make the next call fail.
        EXPECT_EQ(pr_obj_file_check(f), code);
        c.read(f);
    }
}

// Pins the size table on its own, including kinds that have no case above, such as 16, 21 and 49.
// The sizes are those of the fixed part: for 1 it is 244 without the text, for -3 it is 144
// without the labels.
TEST(RecordBytes, RecordSizesOfTheTypeTable)
{
    struct {
        int code, size;
    } sizes[] = {
        {0, 1188}, {1, 244},  {3, 204},  {4, 208},  {5, 272},  {6, 244},   {7, 236},
        {8, 372},  {10, 252}, {11, 1004}, {12, 464}, {13, 384}, {14, 316},  {15, 232},
        {16, 508}, {17, 244}, {18, 468}, {19, 304}, {21, 528}, {22, 564},  {24, 596},
        {25, 1068}, {26, 328}, {28, 588}, {29, 1132}, {31, 548}, {32, 916}, {49, 516},
        {50, 600}, {51, 612}, {52, 600}, {-2, 96},  {-3, 144},
    };
    for (auto &s : sizes)
        EXPECT_EQ(pr_obj_file_size(s.code), s.size) << s.code;
    // The codes lie in the gaps and just outside the ends of the known ranges: 33 and 48 around
    // the jump from 32 to 49, 53 after the last kind, -1 between 0 and -2, and -4 below the
    // lowest.
    for (int code : {2, 9, 20, 23, 27, 30, 33, 48, 53, 54, -1, -4})
        EXPECT_EQ(pr_obj_file_size(code), -1) << code;
    EXPECT_STREQ(tb_object_name[0].name, "kinf");
    EXPECT_STREQ(tb_object_name[28].name, "Data");
    EXPECT_STREQ(tb_object_name[32].name, "Data");
    EXPECT_STREQ(tb_object_name[49].name, "MPanel");
    // Entry 53 has no record size but can still be indexed in both tables: its name is an empty
    // string and its default file name is null, so code that uses the two must treat them
    // differently.
    EXPECT_STREQ(tb_object_name[53].name, "");
    EXPECT_EQ(tb_def_fname[53], nullptr);
    EXPECT_STREQ(tb_config_fname, "CONFIG");
    EXPECT_EQ(tb_conf_def.mode, -2);
    EXPECT_EQ(tb_conf_def.w, 20);
    // The default settings point at their own colour text. A plain copy of the struct would keep
    // pointing at this global, so c has to be set anew in a copy.
    EXPECT_EQ(tb_conf_def.c, tb_conf_def.color);
    EXPECT_STREQ(tb_conf_def.color, "#255000255");
}

}  // namespace
