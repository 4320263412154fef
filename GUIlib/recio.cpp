/*
 * recio.cpp - the byte-level codec of the object record files: the member
 * layouts of the toolkit records as they lie in a file, packing and
 * unpacking them, bounded texts, and the common steps of writing and
 * reading a record.
 */
#include "recio.h"

#include <climits>
#include <cstring>

// Converts toolkit records between their host structs and a packed little-endian file form, driven
// by tables that list each record's members in file order. Writing runs begin, then pack and the
// Rec setters over the old bytes, then finish, which puts the record and its tail out from the
// start of the stream. Reading runs load first, because it sets the tail count that In::read draws
// on; unpack and the In accessors then work on the loaded bytes. Pointers and XIDs share one file
// form and are copied through an unsigned long, which is why the build stops here when the two
// sizes differ.
static_assert(sizeof(void *) == sizeof(unsigned long), "pointer and XID words differ in size");

namespace gl {

namespace {

// Entry order in these tables is the file format: a member's file offset is the sum of the widths
// before it, so inserting, removing or swapping an entry moves everything behind it and makes
// existing files unreadable. The member's type picks its file form through kind_of, so changing a
// type in the struct can change the format as well. Ktpanel starts directly with its own type
// member, without the three hed entries.
const Field f_panel[] = {
    GL_F(Ktpanel, type), GL_F(Ktpanel, wx), GL_F(Ktpanel, wy), GL_F(Ktpanel, ww),
    GL_F(Ktpanel, wh), GL_F(Ktpanel, bw), GL_F(Ktpanel, fle), GL_F(Ktpanel, flt),
    GL_F(Ktpanel, fli), GL_F(Ktpanel, apl), GL_F(Ktpanel, title), GL_F(Ktpanel, isym),
    GL_F(Ktpanel, bg), GL_F(Ktpanel, bd), GL_F(Ktpanel, tl), GL_F(Ktpanel, cid),
};
// GL_HED puts hed.type, hed.id and hed.flag first, so the record's own members start at the fourth
// entry.
const Field f_text[] = {
    GL_HED(Kttext), GL_F(Kttext, mode), GL_F(Kttext, x), GL_F(Kttext, y), GL_F(Kttext, c),
    GL_F(Kttext, l), GL_F(Kttext, fc), GL_F(Kttext, bc), GL_F(Kttext, font), GL_F(Kttext, text),
};
const Field f_line[] = {
    GL_HED(Ktline), GL_F(Ktline, mode), GL_F(Ktline, func), GL_F(Ktline, pmode),
    GL_F(Ktline, ptn), GL_F(Ktline, col), GL_F(Ktline, pc), GL_F(Ktline, pt),
};
const Field f_kei[] = {
    GL_HED(Ktkei), GL_F(Ktkei, func), GL_F(Ktkei, mode), GL_F(Ktkei, ptn), GL_F(Ktkei, col),
    GL_F(Ktkei, x), GL_F(Ktkei, y), GL_F(Ktkei, len), GL_F(Ktkei, lc), GL_F(Ktkei, delta),
};
const Field f_rect[] = {
    GL_HED(Ktrect), GL_F(Ktrect, mode), GL_F(Ktrect, x), GL_F(Ktrect, y), GL_F(Ktrect, w),
    GL_F(Ktrect, h), GL_F(Ktrect, wh), GL_F(Ktrect, c1), GL_F(Ktrect, c2), GL_F(Ktrect, c3),
};
const Field f_arc[] = {
    GL_HED(Ktarc), GL_F(Ktarc, mode), GL_F(Ktarc, type), GL_F(Ktarc, x), GL_F(Ktarc, y),
    GL_F(Ktarc, w), GL_F(Ktarc, h), GL_F(Ktarc, as), GL_F(Ktarc, ae), GL_F(Ktarc, c1),
    GL_F(Ktarc, c2),
};
const Field f_poly[] = {
    GL_HED(Ktpoly), GL_F(Ktpoly, mode), GL_F(Ktpoly, func), GL_F(Ktpoly, x), GL_F(Ktpoly, y),
    GL_F(Ktpoly, pc), GL_F(Ktpoly, pt), GL_F(Ktpoly, c1), GL_F(Ktpoly, c2),
};
const Field f_imag[] = {
    GL_HED(Ktimag), GL_F(Ktimag, mode), GL_F(Ktimag, x), GL_F(Ktimag, y), GL_F(Ktimag, w),
    GL_F(Ktimag, h), GL_F(Ktimag, fc), GL_F(Ktimag, bc), GL_F(Ktimag, name), GL_F(Ktimag, flg),
    GL_F(Ktimag, pix),
};
const Field f_boxc[] = {
    GL_HED(Ktboxc), GL_F(Ktboxc, mode), GL_F(Ktboxc, x), GL_F(Ktboxc, y), GL_F(Ktboxc, w),
    GL_F(Ktboxc, h), GL_F(Ktboxc, col), GL_F(Ktboxc, bak), GL_F(Ktboxc, flg), GL_F(Ktboxc, ox),
    GL_F(Ktboxc, oy), GL_F(Ktboxc, ow), GL_F(Ktboxc, oh),
};
const Field f_butn[] = {
    GL_HED(Ktbutn), GL_F(Ktbutn, mode), GL_F(Ktbutn, x), GL_F(Ktbutn, y), GL_F(Ktbutn, w),
    GL_F(Ktbutn, h), GL_F(Ktbutn, wh), GL_F(Ktbutn, font), GL_F(Ktbutn, sym),
    GL_F(Ktbutn, pc1), GL_F(Ktbutn, pc2), GL_F(Ktbutn, hc1), GL_F(Ktbutn, hc2),
    GL_F(Ktbutn, sc1), GL_F(Ktbutn, sc2), GL_F(Ktbutn, bid), GL_F(Ktbutn, subon),
    GL_F(Ktbutn, suboff), GL_F(Ktbutn, flg), GL_F(Ktbutn, pix), GL_F(Ktbutn, event),
};
const Field f_input[] = {
    GL_HED(Ktinput), GL_F(Ktinput, mode), GL_F(Ktinput, x), GL_F(Ktinput, y),
    GL_F(Ktinput, len), GL_F(Ktinput, font), GL_F(Ktinput, buff), GL_F(Ktinput, fc),
    GL_F(Ktinput, bc), GL_F(Ktinput, id), GL_F(Ktinput, subb), GL_F(Ktinput, sube),
    GL_F(Ktinput, flg), GL_F(Ktinput, event),
};
const Field f_sbar[] = {
    GL_HED(Ktsbar), GL_F(Ktsbar, mode), GL_F(Ktsbar, x), GL_F(Ktsbar, y), GL_F(Ktsbar, w),
    GL_F(Ktsbar, h), GL_F(Ktsbar, bl), GL_F(Ktsbar, pc), GL_F(Ktsbar, bc), GL_F(Ktsbar, hc1),
    GL_F(Ktsbar, hc2), GL_F(Ktsbar, sub), GL_F(Ktsbar, bp), GL_F(Ktsbar, event),
};
const Field f_poit[] = {
    GL_HED(Ktpoit), GL_F(Ktpoit, butn), GL_F(Ktpoit, x), GL_F(Ktpoit, y), GL_F(Ktpoit, w),
    GL_F(Ktpoit, h), GL_F(Ktpoit, pid), GL_F(Ktpoit, sub), GL_F(Ktpoit, event),
};
const Field f_move[] = {
    GL_HED(Ktmove), GL_F(Ktmove, mask), GL_F(Ktmove, x), GL_F(Ktmove, y), GL_F(Ktmove, w),
    GL_F(Ktmove, h), GL_F(Ktmove, sub), GL_F(Ktmove, event),
};
const Field f_menu[] = {
    GL_HED(Ktmenu), GL_F(Ktmenu, mask), GL_F(Ktmenu, x), GL_F(Ktmenu, y), GL_F(Ktmenu, w),
    GL_F(Ktmenu, h), GL_F(Ktmenu, mw), GL_F(Ktmenu, mh), GL_F(Ktmenu, tfont),
    GL_F(Ktmenu, ttext), GL_F(Ktmenu, ifont), GL_F(Ktmenu, itext), GL_F(Ktmenu, iw),
    GL_F(Ktmenu, ih), GL_F(Ktmenu, mc), GL_F(Ktmenu, tc), GL_F(Ktmenu, ic), GL_F(Ktmenu, sub),
    GL_F(Ktmenu, flg), GL_F(Ktmenu, event),
};
const Field f_barg[] = {
    GL_HED(Ktbarg), GL_F(Ktbarg, mode), GL_F(Ktbarg, x), GL_F(Ktbarg, y), GL_F(Ktbarg, w),
    GL_F(Ktbarg, h), GL_F(Ktbarg, fc), GL_F(Ktbarg, bc), GL_F(Ktbarg, val), GL_F(Ktbarg, flg),
    GL_F(Ktbarg, old),
};
const Field f_itext[] = {
    GL_HED(Ktitext), GL_F(Ktitext, mode), GL_F(Ktitext, x), GL_F(Ktitext, y),
    GL_F(Ktitext, c), GL_F(Ktitext, l), GL_F(Ktitext, fc), GL_F(Ktitext, bc),
    GL_F(Ktitext, font), GL_F(Ktitext, text), GL_F(Ktitext, id), GL_F(Ktitext, subb),
    GL_F(Ktitext, sube), GL_F(Ktitext, flg), GL_F(Ktitext, event),
};
const Field f_rast[] = {
    GL_HED(Ktrast), GL_F(Ktrast, mode), GL_F(Ktrast, x), GL_F(Ktrast, y), GL_F(Ktrast, w),
    GL_F(Ktrast, h), GL_F(Ktrast, name), GL_F(Ktrast, flg), GL_F(Ktrast, info),
    GL_F(Ktrast, event),
};
const Field f_canv[] = {
    GL_HED(Ktcanv), GL_F(Ktcanv, mode), GL_F(Ktcanv, x), GL_F(Ktcanv, y), GL_F(Ktcanv, w),
    GL_F(Ktcanv, h), GL_F(Ktcanv, wh), GL_F(Ktcanv, cw), GL_F(Ktcanv, ch), GL_F(Ktcanv, dx),
    GL_F(Ktcanv, dy), GL_F(Ktcanv, cc), GL_F(Ktcanv, pc), GL_F(Ktcanv, hc), GL_F(Ktcanv, bc),
    GL_F(Ktcanv, inf),
};
// Leading members shared by the three tables that follow: the three hed entries and fifteen style
// members. A change here shifts the file offsets of Ktnrect, Ktnarc and Ktnpoly together, and each
// of these structs must have all the members under the same names.
#define GL_STYLE(T)                                                                           \
    GL_HED(T), GL_F(T, mode), GL_F(T, func), GL_F(T, fw), GL_F(T, dash), GL_F(T, fmode),      \
        GL_F(T, ff), GL_F(T, fb), GL_F(T, tile), GL_F(T, ptn), GL_F(T, bit), GL_F(T, bw),     \
        GL_F(T, bh), GL_F(T, pmode), GL_F(T, pf), GL_F(T, pb)
const Field f_nrect[] = {
    GL_STYLE(Ktnrect), GL_F(Ktnrect, x), GL_F(Ktnrect, y), GL_F(Ktnrect, w), GL_F(Ktnrect, h),
};
const Field f_narc[] = {
    GL_STYLE(Ktnarc), GL_F(Ktnarc, amode), GL_F(Ktnarc, x), GL_F(Ktnarc, y), GL_F(Ktnarc, w),
    GL_F(Ktnarc, h), GL_F(Ktnarc, as), GL_F(Ktnarc, ae),
};
const Field f_npoly[] = {
    GL_STYLE(Ktnpoly), GL_F(Ktnpoly, x), GL_F(Ktnpoly, y), GL_F(Ktnpoly, pc), GL_F(Ktnpoly, pt),
};
const Field f_table[] = {
    GL_HED(Kttable), GL_F(Kttable, x), GL_F(Kttable, y), GL_F(Kttable, mw), GL_F(Kttable, mh),
    GL_F(Kttable, vw), GL_F(Kttable, vh), GL_F(Kttable, ctc), GL_F(Kttable, ltc),
    GL_F(Kttable, pc), GL_F(Kttable, tc), GL_F(Kttable, bc), GL_F(Kttable, vc),
    GL_F(Kttable, hc), GL_F(Kttable, vp), GL_F(Kttable, hp), GL_F(Kttable, cset),
    GL_F(Kttable, lset), GL_F(Kttable, dset), GL_F(Kttable, subb), GL_F(Kttable, sube),
    GL_F(Kttable, inf),
};
const Field f_idata[] = {
    GL_HED(Ktidata), GL_F(Ktidata, mode), GL_F(Ktidata, x), GL_F(Ktidata, y),
    GL_F(Ktidata, w), GL_F(Ktidata, h), GL_F(Ktidata, c), GL_F(Ktidata, font),
    GL_F(Ktidata, fc), GL_F(Ktidata, bc), GL_F(Ktidata, hc), GL_F(Ktidata, sc),
    GL_F(Ktidata, posi), GL_F(Ktidata, type), GL_F(Ktidata, prec), GL_F(Ktidata, data),
    GL_F(Ktidata, id), GL_F(Ktidata, subb), GL_F(Ktidata, sube), GL_F(Ktidata, flg),
    GL_F(Ktidata, inf), GL_F(Ktidata, event),
};
const Field f_ntext[] = {
    GL_HED(Ktntext), GL_F(Ktntext, mode), GL_F(Ktntext, x), GL_F(Ktntext, y),
    GL_F(Ktntext, c), GL_F(Ktntext, l), GL_F(Ktntext, mc), GL_F(Ktntext, ml),
    GL_F(Ktntext, font), GL_F(Ktntext, text), GL_F(Ktntext, size), GL_F(Ktntext, fc),
    GL_F(Ktntext, bc), GL_F(Ktntext, pc), GL_F(Ktntext, hc), GL_F(Ktntext, sc),
    GL_F(Ktntext, id), GL_F(Ktntext, subb), GL_F(Ktntext, sube), GL_F(Ktntext, flg),
    GL_F(Ktntext, inf), GL_F(Ktntext, event),
};
const Field f_data2[] = {
    GL_HED(Ktdata2), GL_F(Ktdata2, mode), GL_F(Ktdata2, x), GL_F(Ktdata2, y),
    GL_F(Ktdata2, w), GL_F(Ktdata2, h), GL_F(Ktdata2, c), GL_F(Ktdata2, font),
    GL_F(Ktdata2, fc), GL_F(Ktdata2, bc), GL_F(Ktdata2, hc), GL_F(Ktdata2, sc),
    GL_F(Ktdata2, type), GL_F(Ktdata2, iposi), GL_F(Ktdata2, posi), GL_F(Ktdata2, iattr),
    GL_F(Ktdata2, attr), GL_F(Ktdata2, zero), GL_F(Ktdata2, cposi), GL_F(Ktdata2, ctype),
    GL_F(Ktdata2, prec), GL_F(Ktdata2, data), GL_F(Ktdata2, id), GL_F(Ktdata2, subb),
    GL_F(Ktdata2, sube), GL_F(Ktdata2, flg), GL_F(Ktdata2, inf), GL_F(Ktdata2, event),
};
const Field f_list[] = {
    GL_HED(Ktlist), GL_F(Ktlist, mode), GL_F(Ktlist, x), GL_F(Ktlist, y), GL_F(Ktlist, w),
    GL_F(Ktlist, h), GL_F(Ktlist, hl), GL_F(Ktlist, wh), GL_F(Ktlist, th), GL_F(Ktlist, arow),
    GL_F(Ktlist, ds), GL_F(Ktlist, posi), GL_F(Ktlist, tfont), GL_F(Ktlist, title),
    GL_F(Ktlist, ifont), GL_F(Ktlist, item), GL_F(Ktlist, stl), GL_F(Ktlist, pc),
    GL_F(Ktlist, hc), GL_F(Ktlist, sc), GL_F(Ktlist, lc), GL_F(Ktlist, kc), GL_F(Ktlist, tc),
    GL_F(Ktlist, tbc), GL_F(Ktlist, id), GL_F(Ktlist, sub), GL_F(Ktlist, inf),
    GL_F(Ktlist, event),
};
const Field f_table2[] = {
    GL_HED(Kttable2), GL_F(Kttable2, x), GL_F(Kttable2, y), GL_F(Kttable2, wh),
    GL_F(Kttable2, mw), GL_F(Kttable2, mh), GL_F(Kttable2, vw), GL_F(Kttable2, vh),
    GL_F(Kttable2, cwd), GL_F(Kttable2, lhd), GL_F(Kttable2, ctl), GL_F(Kttable2, ltc),
    GL_F(Kttable2, mctl), GL_F(Kttable2, mltc), GL_F(Kttable2, stal), GL_F(Kttable2, stac),
    GL_F(Kttable2, tc), GL_F(Kttable2, bc), GL_F(Kttable2, sc), GL_F(Kttable2, dtset),
    GL_F(Kttable2, dtype), GL_F(Kttable2, subs), GL_F(Kttable2, subb), GL_F(Kttable2, sube),
    GL_F(Kttable2, inf),
};
// No hed entries here: the packed form starts with dmode, so code that expects a type word at the
// start of an embedded record must not be used on it.
const Field f_dtset[] = {
    GL_F(Ktdtset, dmode), GL_F(Ktdtset, clum), GL_F(Ktdtset, line), GL_F(Ktdtset, font),
    GL_F(Ktdtset, col), GL_F(Ktdtset, bcol), GL_F(Ktdtset, posi), GL_F(Ktdtset, posi2),
    GL_F(Ktdtset, type), GL_F(Ktdtset, prec), GL_F(Ktdtset, limit), GL_F(Ktdtset, max),
    GL_F(Ktdtset, min), GL_F(Ktdtset, idec), GL_F(Ktdtset, hmd), GL_F(Ktdtset, sp),
    GL_F(Ktdtset, hmdc), GL_F(Ktdtset, imod), GL_F(Ktdtset, cx), GL_F(Ktdtset, cy),
    GL_F(Ktdtset, chk), GL_F(Ktdtset, fmd), GL_F(Ktdtset, next), GL_F(Ktdtset, ncell),
    GL_F(Ktdtset, ncelc), GL_F(Ktdtset, bcell), GL_F(Ktdtset, bcelc), GL_F(Ktdtset, rjoin),
    GL_F(Ktdtset, djoin), GL_F(Ktdtset, vp), GL_F(Ktdtset, hp), GL_F(Ktdtset, vc),
    GL_F(Ktdtset, hc), GL_F(Ktdtset, data), GL_F(Ktdtset, cinf),
};
const Field f_data3[] = {
    GL_HED(Ktdata3), GL_F(Ktdata3, mode), GL_F(Ktdata3, x), GL_F(Ktdata3, y),
    GL_F(Ktdata3, w), GL_F(Ktdata3, h), GL_F(Ktdata3, c), GL_F(Ktdata3, line),
    GL_F(Ktdata3, font), GL_F(Ktdata3, fc), GL_F(Ktdata3, bc), GL_F(Ktdata3, hc),
    GL_F(Ktdata3, sc), GL_F(Ktdata3, posi), GL_F(Ktdata3, posi2), GL_F(Ktdata3, type),
    GL_F(Ktdata3, prec), GL_F(Ktdata3, limit), GL_F(Ktdata3, max), GL_F(Ktdata3, min),
    GL_F(Ktdata3, idec), GL_F(Ktdata3, hmd), GL_F(Ktdata3, sp), GL_F(Ktdata3, hmdc),
    GL_F(Ktdata3, imod), GL_F(Ktdata3, cx), GL_F(Ktdata3, cy), GL_F(Ktdata3, chk),
    GL_F(Ktdata3, fmt), GL_F(Ktdata3, data), GL_F(Ktdata3, id), GL_F(Ktdata3, subb),
    GL_F(Ktdata3, sube), GL_F(Ktdata3, flg), GL_F(Ktdata3, inf), GL_F(Ktdata3, event),
};
const Field f_nmenu[] = {
    GL_HED(Ktnmenu), GL_F(Ktnmenu, mode), GL_F(Ktnmenu, mask), GL_F(Ktnmenu, x),
    GL_F(Ktnmenu, y), GL_F(Ktnmenu, w), GL_F(Ktnmenu, h), GL_F(Ktnmenu, wh),
    GL_F(Ktnmenu, font), GL_F(Ktnmenu, sym), GL_F(Ktnmenu, pc), GL_F(Ktnmenu, sc),
    GL_F(Ktnmenu, hc), GL_F(Ktnmenu, bc), GL_F(Ktnmenu, pane), GL_F(Ktnmenu, id),
    GL_F(Ktnmenu, subb), GL_F(Ktnmenu, sube), GL_F(Ktnmenu, flg), GL_F(Ktnmenu, inf),
    GL_F(Ktnmenu, event),
};
// Like Ktdtset, this record is packed without hed entries and starts with w.
const Field f_mpane[] = {
    GL_F(Ktmpane, w), GL_F(Ktmpane, h), GL_F(Ktmpane, pc), GL_F(Ktmpane, hc),
    GL_F(Ktmpane, bc), GL_F(Ktmpane, font), GL_F(Ktmpane, titl), GL_F(Ktmpane, item),
};

// Bytes a member takes in the file, whatever it takes in memory: a long or a pointer is 4 even
// where the host uses 8. It must agree with what pack writes and unpack reads for each kind, since
// size, at and both loops advance by it. A new 8-byte kind has to be added here too, or the
// members after it would overlap it.
int width(Kind k) { return k == K_DOUBLE ? 8 : 4; }

}  // namespace

// Each Layout holds a pointer to its table and the entry count deduced from the array, so a table
// can grow without a count to update. The extern declaration in recio.h gives these const objects
// external linkage. As layout_of is not constexpr, static initialisers in other files should not
// count on them being filled in yet.
const Layout L_PANEL = layout_of(f_panel), L_TEXT = layout_of(f_text),
             L_LINE = layout_of(f_line), L_KEI = layout_of(f_kei), L_RECT = layout_of(f_rect),
             L_ARC = layout_of(f_arc), L_POLY = layout_of(f_poly), L_IMAG = layout_of(f_imag),
             L_BOXC = layout_of(f_boxc), L_BUTN = layout_of(f_butn),
             L_INPUT = layout_of(f_input), L_SBAR = layout_of(f_sbar),
             L_POIT = layout_of(f_poit), L_MOVE = layout_of(f_move), L_MENU = layout_of(f_menu),
             L_BARG = layout_of(f_barg), L_ITEXT = layout_of(f_itext),
             L_RAST = layout_of(f_rast), L_CANV = layout_of(f_canv),
             L_NRECT = layout_of(f_nrect), L_NARC = layout_of(f_narc),
             L_NPOLY = layout_of(f_npoly), L_TABLE = layout_of(f_table),
             L_IDATA = layout_of(f_idata), L_NTEXT = layout_of(f_ntext),
             L_DATA2 = layout_of(f_data2), L_LIST = layout_of(f_list),
             L_TABLE2 = layout_of(f_table2), L_DTSET = layout_of(f_dtset),
             L_DATA3 = layout_of(f_data3), L_NMENU = layout_of(f_nmenu),
             L_MPANE = layout_of(f_mpane);

// Sums the file widths, with no padding. An int, a double and a pointer give 4 + 8 + 4 = 16 bytes,
// while the host struct may be larger through alignment and wider pointers, so sizeof must not be
// used for file sizes.
int Layout::size() const
{
    int s = 0;
    for (int k = 0; k < n; k++)
        s += width(f[k].kind);
    return s;
}

// Walks the table adding widths until the host offset matches. With an int, a double and a long in
// that order, the long is found at 4 + 8 = 12. The helpers has and set_word add the result to
// their base without testing for -1, so they may be given only members that the layout lists.
int Layout::at(size_t off) const
{
    int s = 0;
    for (int k = 0; k < n; k++) {
        if (f[k].off == off)
            return s;
        s += width(f[k].kind);
    }
    return -1;
}

// Shifts rather than a memory copy fix the byte order whatever the host's own: 0x01020304 is
// stored as 04 03 02 01. p needs no alignment.
void put32(unsigned char *p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

uint32_t get32(const unsigned char *p)
{
    // Each byte is widened to uint32_t before the shift; left as int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Writes exactly l.size() bytes at dst, which must have that room. Members are fetched with memcpy
// at their host offsets, so one loop serves every record type without casting to it. Host members
// that the table does not list are not written.
void pack(const void *obj, const Layout &l, unsigned char *dst)
{
    const char *base = (const char *)obj;
    for (int k = 0; k < l.n; k++) {
        const char *m = base + l.f[k].off;
        switch (l.f[k].kind) {
        case K_INT: {
            int v;
            memcpy(&v, m, sizeof v);
            // The conversion keeps the two's complement pattern, so -2 is stored as FE FF FF FF
            // and comes back as -2.
            put32(dst, (uint32_t)v);
            break;
        }
        case K_LONG: {
            long v;
            memcpy(&v, m, sizeof v);
            // Only the low 32 bits go out, so a long survives the round trip only within the
            // int32_t range.
            put32(dst, (uint32_t)v);
            break;
        }
        case K_WORD: {
            unsigned long v;
            memcpy(&v, m, sizeof v);
            // The address or id has no meaning outside this process, so only whether it was set is
            // kept. The test is on the whole word; cutting it to 32 bits first could turn a
            // non-zero pointer into 0.
            put32(dst, v != 0 ? 1u : 0u);
            break;
        }
        case K_FLOAT: {
            // The float's bit pattern is moved unchanged; converting the value to an integer would
            // lose the fraction.
            uint32_t v;
            memcpy(&v, m, sizeof v);
            put32(dst, v);
            break;
        }
        case K_DOUBLE: {
            uint64_t v;
            memcpy(&v, m, sizeof v);
            // Low half first, so that all 8 bytes run from lowest to highest: 1.0, with bits
            // 0x3FF0000000000000, ends in F0 3F.
            put32(dst, (uint32_t)v);
            put32(dst + 4, (uint32_t)(v >> 32));
            break;
        }
        }
        dst += width(l.f[k].kind);
    }
}

// Reads l.size() bytes from src and sets only the members listed in the table; padding and
// unlisted members of obj keep what they held, so the caller clears obj beforehand if that
// matters.
void unpack(void *obj, const Layout &l, const unsigned char *src)
{
    char *base = (char *)obj;
    for (int k = 0; k < l.n; k++) {
        char *m = base + l.f[k].off;
        switch (l.f[k].kind) {
        case K_INT: {
            int v = (int)get32(src);
            memcpy(m, &v, sizeof v);
            break;
        }
        case K_LONG: {
            // The step through int32_t restores the sign where long has 64 bits: FE FF FF FF gives
            // -2, whereas widening the unsigned word directly would give 4294967294.
            long v = (long)(int32_t)get32(src);
            memcpy(m, &v, sizeof v);
            break;
        }
        case K_WORD: {
            /* never an address from the file: the reader restores it */
            unsigned long v = 0;
            memcpy(m, &v, sizeof v);
            break;
        }
        case K_FLOAT: {
            uint32_t v = get32(src);
            memcpy(m, &v, sizeof v);
            break;
        }
        case K_DOUBLE: {
            uint64_t v = (uint64_t)get32(src) | (uint64_t)get32(src + 4) << 32;
            memcpy(m, &v, sizeof v);
            break;
        }
        }
        // This advances past a presence word as well, although its value was not looked at;
        // readers query it through has on the same file bytes.
        src += width(l.f[k].kind);
    }
}

size_t text_fit(const char *s, size_t size)
{
    // The size test also protects size - 1 below, which would wrap to a huge number for a field of
    // 0 bytes.
    if (!s || size == 0)
        return 0;
    size_t n = 0;
    while (s[n]) {
        // A lead byte directly before the NUL counts as one byte, otherwise the step would jump
        // over the terminator and the loop would run past the string. The cast keeps bytes of 0x80
        // and above from reaching ismoji as negative values.
        size_t step = ismoji((unsigned char)s[n]) && s[n + 1] ? 2 : 1;
        // One byte stays reserved for the NUL. For a one-byte character followed by a two-byte
        // one, a field of 4 takes all 3 bytes; a field of 3 stops at 1, since 1 + 2 exceeds 2, and
        // leaves a byte unused rather than half a character.
        if (n + step > size - 1)
            break;
        n += step;
    }
    return n;
}

void put_text(unsigned char *field, size_t size, const char *s)
{
    size_t n = text_fit(s, size);
    // A NULL s gives n = 0, and the test keeps that NULL away from memcpy.
    if (n)
        memcpy(field, s, n);
    // As n is at most size - 1, at least one zero is written for any non-empty field. Clearing to
    // the end also removes the rest of a longer old text, which matters because begin starts from
    // the file's previous bytes.
    memset(field + n, 0, size - n);
}

bool has_nul(const unsigned char *field, size_t size)
{
    // The search is bounded by size, so a field without a terminator is never read past its end,
    // as strlen would do.
    return memchr(field, 0, size) != NULL;
}

// dst must hold size bytes, and size must be at least 1 because the cut writes to dst[size - 1].
// The whole field is copied, including whatever follows the first NUL.
void get_text(char *dst, const unsigned char *field, size_t size)
{
    memcpy(dst, field, size);
    if (!has_nul(field, size))
        dst[size - 1] = '\0';
}

// Appends to the tail, which finish writes straight after the record in the order of the calls, so
// the reader must take the pieces in that same order. data must not point into the tail itself,
// since growing the vector can move it. With n = 0 data may be NULL.
void Rec::add(const void *data, size_t n)
{
    const unsigned char *d = (const unsigned char *)data;
    if (n)
        tail.insert(tail.end(), d, d + n);
}

void Rec::add_int(int v)
{
    unsigned char w[4];
    // Same byte order as the words of the record, so the value can be read back with geti on any
    // host.
    put32(w, (uint32_t)v);
    add(w, 4);
}

// Must come before any setter on r, because it replaces the record bytes and drops the old tail.
// size must be at least 128, as the label fills offsets 8 to 127. The flag word at offset 4 is not
// set here and keeps the file's value until the caller changes it. With a NULL fp the record
// starts out all zero, and finish later reports the failure.
void begin(FILE *fp, Rec &r, int code, int size, const char *label)
{
    r.b.assign((size_t)size, 0);
    r.tail.clear();
    if (fp) {
        rewind(fp);
        // A short read is normal for a new or shorter file: the bytes that did not arrive stay
        // zero from the assign, so the count is not needed.
        size_t got = fread(r.b.data(), 1, (size_t)size, fp);
        (void)got;
        // A short read leaves the end-of-file mark set; it is cleared here, and the rewind also
        // provides the repositioning that C requires between reading and writing on an update
        // stream.
        clearerr(fp);
        rewind(fp);
    }
    r.i(0, code);
    r.s(8, 120, label ? label : "");
}

int finish(FILE *fp, Rec &r)
{
    if (!fp)
        return 999;
    // Writing overwrites from offset 0 and does not truncate, so file bytes beyond the new record
    // and tail stay as they were.
    rewind(fp);
    if (fwrite(r.b.data(), 1, r.b.size(), fp) != r.b.size())
        return 999;
    if (!r.tail.empty() && fwrite(r.tail.data(), 1, r.tail.size(), fp) != r.tail.size())
        return 999;
    // fwrite may only have filled the stream's buffer, so an error such as a full disk can first
    // show up at the flush. Without it, 0 could be returned for data that was not handed over.
    if (fflush(fp) != 0 || ferror(fp))
        return 999;
    return 0;
}

// Reading nothing succeeds, so callers need no special case for empty tails. A request for more
// than left fails before the stream is touched, which stops a damaged length from asking for more
// than the file holds.
bool In::read(void *dst, long long n)
{
    if (n <= 0)
        return true;
    if (n > left)
        return false;
    size_t got = fread(dst, 1, (size_t)n, fp);
    // Only the bytes that really arrived are deducted, keeping left in step with the stream even
    // after a short read; dst may then be partly filled although the result is false.
    left -= (long)got;
    return got == (size_t)n;
}

bool load(FILE *fp, In &in, int size, bool check_label)
{
    in.fp = fp;
    // Zeroed before anything can fail, so that after a failed load any In::read of one or more
    // bytes is refused.
    in.left = 0;
    if (!fp)
        return false;
    rewind(fp);
    in.b.assign((size_t)size, 0);
    if (fread(in.b.data(), 1, (size_t)size, fp) != (size_t)size)
        return false;
    /* what the file holds after the record: every tail must fit in it */
    long here = ftell(fp);
    // The tail length comes from a trip to the end of the file and back to the position just after
    // the record, where In::read goes on. A 200-byte record in a 260-byte file gives here = 200,
    // end = 260 and left = 60.
    if (here < 0 || fseek(fp, 0, SEEK_END) != 0)
        return false;
    long end = ftell(fp);
    if (end < here || fseek(fp, here, SEEK_SET) != 0)
        return false;
    in.left = end - here;
    // The label occupies offsets 8 to 127, so size must be at least 128 when it is checked. A
    // record without a terminator there is refused instead of being silently cut by get_text.
    if (check_label && !has_nul(in.p(8), 120))
        return false;
    return true;
}

// spent is never lowered or reset here or in load, so the limit covers all areas made through one
// In. The areas come from pr_malloc and are not released by In; they belong to the caller.
int In::area(char **p, long long n, const char *msg)
{
    *p = NULL;
    if (n <= 0)
        return 0;
    // Comparing with what is left, rather than testing spent + n, cannot overflow for a huge n. If
    // the limit were 100 with 60 spent, 40 would pass and 41 would give 999. The cast to int below
    // relies on BRVX_AREA_MAX fitting in an int.
    if (n > BRVX_AREA_MAX - spent)
        return 999;
    // Counted before the allocation, so a request that pr_malloc then fails still uses up part of
    // the limit.
    spent += n;
    return pr_malloc(p, (int)n, (char *)msg);
}

void colour(char **ptr, char *field, bool present)
{
    *ptr = NULL;
    // The result of pr_color_alloc is not passed on, so callers have only *ptr to go by.
    if (present)
        pr_color_alloc(ptr, field);
}

}  // namespace gl
