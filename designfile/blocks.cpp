/*
 * blocks.cpp - the savers of the object kinds: a record file back into
 * its block of the design text (and, in a design save, its C pieces).
 *
 * Each saver reads fp_object with its kind's record reader, moves the
 * record into the work area (DF_WORK) where the vocabulary puts every
 * value, and writes the block by walking the kind's one keyword table
 * (vocab.cpp), the same table the reader walks.  What the reader made is
 * released after the block; the C pieces are written by csource.cpp from
 * the same work area.
 */
#include "designfile.h"
#include "dfsave.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Turns one binary or stored record at a time into block text, driven by a kind code. Each public
// entry passes its code to save_kind, which looks up a fill function and a keyword table, fills
// the shared record and work area, and hands them to df_block_write. All stages talk through
// file-level state (the record, its label, the current label and kind, df_work), so one save must
// finish before the next begins. fp_object has to be set first; without it save_kind returns 999.
// Memory made while reading lives only until save_kind returns, so pointers left in the work area
// must not be used after that.
FILE *fp_object;

namespace {

// A reference, not a copy: what the fill functions and take store here is stored in df_work
// itself, which is where the C writer finds it.
DF_WORK &w = df_work;

/* ------------------------------------------------------------------ */
/* The work area's members                                             */
/* ------------------------------------------------------------------ */

char *text_at(size_t off)
{
    char *t;
    // The member is known only by its byte offset, so its pointer value is copied out bytewise
    // instead of being read through a cast pointer of the wrong type. Only the pointer is copied;
    // the text stays owned by whoever made it.
    memcpy(&t, (char *)&w + off, sizeof t);
    return t;
}

template <typename F> void set_text(F &slot, const char *t)
{
    static_assert(sizeof(F) == sizeof(char *), "member is not a word");
    memcpy(&slot, &t, sizeof t);
}

// Reads the integer member a key describes. k->slot must match the member's real width, since it
// alone decides how many bytes are read at k->off.
long int_at(const DF_KEY *k)
{
    const char *p = (const char *)&w + k->off;
    switch (k->slot) {
    case DF_S_LOW16: {
        int v;
        memcpy(&v, p, sizeof v);
        // Only the low 16 bits count, and they are sign-extended: a stored 0x0001FFFF gives -1,
        // and 0x00010005 gives 5. Whatever the upper half holds does not reach the text.
        return (int16_t)(v & 0xffff);
    }
    case DF_S_LONG: {
        long v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    default: {
        int v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

/* ------------------------------------------------------------------ */
/* Releasing what a record reader made                                 */
/* ------------------------------------------------------------------ */

/* The areas the readers hand out are taken from the allocator's check
   list: every address added after the mark is released, except the
   colour registry's, which the registry keeps. */
struct Made {
    // Value of fl_free_check before this object switched it on; the destructor puts it back, so
    // nested or later code sees the setting it had.
    int was;
    // Last check-list record at construction. NULL means the list was empty then, in which case
    // the destructor starts from the top of the list.
    ST_FREE_CHECK_REC *mark;
    Made() : was(fl_free_check), mark(tb_free_check_head.end) { fl_free_check = 1; }
    ~Made()
    {
        // The addresses are gathered before anything is released, so the walk along r->next does
        // not depend on list records while pr_free is running.
        std::vector<char *> made;
        for (ST_FREE_CHECK_REC *r = mark ? mark->next : tb_free_check_head.top; r; r = r->next)
            made.push_back(r->adr);
        for (char *p : made) {
            bool kept = false;
            for (ST_Q_RECORD *q = tb_color_head.top; q && !kept; q = q->next)
                kept = (char *)q == p || q->dat == p;
            // An address is kept when it is either a registry record itself or the data that
            // record points to. The registry outlives this save, so releasing either would leave
            // it with a dangling pointer.
            if (!kept)
                pr_free(p, NULL);
        }
        fl_free_check = was;
    }
};

/* ------------------------------------------------------------------ */
/* Values                                                              */
/* ------------------------------------------------------------------ */

std::string label_now;          /* the label of the block being written */
// Kind code of the block being written. Several kinds share a value form but write an empty or
// special value differently, so value_line, points and element consult it; df_block_write must set
// it before calling them.
int kind_now;

// The value is printed as it stands through the shared format, so a caller whose value needs
// quotes must put them into v itself.
void line_s(FILE *fp, const char *key, const char *v) { fprintf(fp, tb_gui_form_s, key, v); }

/* A text written raw between quotes must read back as it is. */
void carry(const char *t, const char *key)
{
    // NULL passes the check, because each caller has its own way of writing a missing text.
    // Callers get no result back to act on.
    if (t && !df_string_ok(t))
        df_save_fail("\"%s\": the value of %s cannot be written in the design text (a double "
                     "quote, a control character or a final backslash)",
                     label_now.c_str(), key);
}

/* A data value of type t at data into the block (nothing after the
   keyword for a type without a value form). */
void data_line(FILE *fp, const char *key, int t, int *data)
{
    // Types 6 to 8 are measured as strings and get twice their length plus 8 bytes, so a
    // 5-character text gets 18. Other types, and a NULL data pointer, get the fixed number size;
    // the NULL test also keeps strlen from running on it.
    std::vector<char> buf(data && t >= 6 && t <= 8 ? strlen((char *)data) * 2 + 8
                                                   : (size_t)DF_NUMBER_FORM);
    if (pr_data_value_get(t, data, buf.data(), buf.size()) != 0)
        buf[0] = '\0';
    line_s(fp, key, buf.data());
}

/* One keyword line of a single value. */
void value_line(FILE *fp, const DF_KEY *k)
{
    char buf[1100];
    // A case either fills buf and breaks, so that the line_s at the end writes it, or prints its
    // own line and returns. A new form must do one of the two, or the keyword is written twice or
    // with stale buffer content.
    switch (k->form) {
    case DF_F_LABEL:
        carry(label_now.c_str(), k->key);
        fprintf(fp, "    %-20s\"%s\"\n", k->key, label_now.c_str());
        return;
    case DF_F_WORD:
        carry(label_now.c_str(), k->key);
        line_s(fp, k->key, label_now.c_str());
        return;
    case DF_F_INT:
    case DF_F_COUNT:
        // A long member is printed with %ld to keep its full width; the others fit an int and go
        // through the shared integer format.
        if (k->slot == DF_S_LONG)
            fprintf(fp, "    %-20s%ld\n", k->key, int_at(k));
        else
            fprintf(fp, tb_gui_form_d, k->key, (int)int_at(k));
        return;
    case DF_F_NAME:
        // The number is turned back into its word through the key's own name table, so k->names
        // must be set for every key of this form.
        pr_define_get((int)int_at(k), (ST_DEFINE *)k->names, buf);
        break;
    case DF_F_LISTMODE:
        pr_list_mode_get((int)int_at(k), buf);
        break;
    case DF_F_DATATYPE2:
        pr_data2_type_get((int)int_at(k), buf);
        break;
    case DF_F_COLOUR:
        pr_src_color_set(text_at(k->off), buf);
        break;
    case DF_F_STRING: {
        char *t = text_at(k->off);
        carry(t, k->key);
        // The offset tells which title this is, as the form is the same for both. With a count of
        // zero or less the text is dropped and the line is written as for a missing string.
        if ((k->off == offsetof(DF_WORK, cset.titl) && w.table.ctc <= 0) ||
            (k->off == offsetof(DF_WORK, lset.titl) && w.table.ltc <= 0))
            t = NULL;                           /* titles not in use */
        if (kind_now == KOIMAG && t)            /* a name, also an empty one */
            snprintf(buf, sizeof buf, "\"%s\"", t);
        else if (kind_now == KOMPANE && k->off == offsetof(DF_WORK, mpane.titl) && t && !*t)
            strcpy(buf, "\"\"");
        else if (t && strlen(t) + 3 > sizeof buf)
            snprintf(buf, sizeof buf, "\"%.*s\"", (int)sizeof buf - 3, t);
        else
            pr_srcstr_set(t, buf);
        break;
    }
    case DF_F_IDENT: {
        char *t = text_at(k->off);
        carry(t, k->key);
        // A missing or empty identifier is written as 0. For KOMPANE it stands bare, for the other
        // kinds it is put in single quotes as '0'.
        if (kind_now == KOMPANE && (!t || !*t))
            strcpy(buf, "0");
        else
            snprintf(buf, sizeof buf, "'%s'", t && *t ? t : "0");
        break;
    }
    case DF_F_QUOTED: {
        char *t = text_at(k->off);
        carry(t, k->key);
        // Printed straight to the file rather than through buf, so the length of the text is not
        // bounded by the buffer. NULL is written as an empty pair of quotes.
        fprintf(fp, "    %-20s\"%s\"\n", k->key, t ? t : "");
        return;
    }
    case DF_F_TEXT: {
        char *t = text_at(k->off);
        fprintf(fp, tb_gui_form_l, k->key);
        // The text writer gets the file itself, between the keyword's opening form and the closing
        // quote written below, so the three calls must stay in this order. A NULL text becomes an
        // empty one.
        pr_text_str_write(fp, t ? t : (char *)"");
        fputs("\"\n", fp);
        return;
    }
    case DF_F_BUFNAME:
        // Derived from the block's label, not from the work area: label "inp" gives "inp_dat".
        snprintf(buf, sizeof buf, "\"%s_dat\"", label_now.c_str());
        break;
    case DF_F_NULL:
        strcpy(buf, tb_null_def[0].str);
        break;
    case DF_F_REAL: {
        double d;
        memcpy(&d, (char *)&w + k->off, sizeof d);
        fprintf(fp, tb_gui_form_f, k->key, d);
        return;
    }
    case DF_F_DATA:
        switch (k->special) {
        case -6:
            // Types above 8 are passed on as -1, which also keeps data_line from treating the data
            // as a string when sizing its buffer.
            data_line(fp, k->key, w.idata.type <= 8 ? w.idata.type : -1, w.idata.data);
            return;
        case -8: {
            // Any bit set in the top four marks a text, written as type 8; otherwise the low four
            // bits are the type. So 0x10000003 gives 8, 0x00000003 gives 3, and 0x0000000A gives
            // 10, which is out of range and becomes -1.
            bool text = ((unsigned)w.data2.type & 0xF0000000u) != 0;
            int t = text ? 8 : (w.data2.type & 0xF);
            data_line(fp, k->key, t <= 8 ? t : -1, w.data2.data);
            return;
        }
        default:
            if (kind_now == KODATA3)
                data_line(fp, k->key, w.data3.type, w.data3.data);
            else
                data_line(fp, k->key, w.dtset.type, w.dtset.data);
            return;
        }
    default:
        buf[0] = '\0';
    }
    line_s(fp, k->key, buf);
}

/* The points of a line, polygon or new polygon. */
void points(FILE *fp, const DF_KEY *k)
{
    short *pt;
    // per is the number of shorts each point takes, and so the step of the loop below; it has to
    // agree with the layout behind pt.
    int n, per = 2;
    if (kind_now == KOLINE) {
        pt = (short *)w.line.pt;
        // Only the low 16 bits select the mode. Mode 2 has three shorts per point and writes all
        // three; modes above 2 have no known point layout here, so n is 0 and no line is written.
        int mode = w.line.mode & 0xffff;
        n = mode > 2 ? 0 : pr_line_pc(&w.line);
        if (mode == 2)
            per = 3;
    } else if (kind_now == KOPOLY) {
        pt = (short *)w.poly.pt;
        n = w.poly.pc;
    } else {
        pt = (short *)w.npoly.pt;
        n = w.npoly.pc;
    }
    for (int i = 0; pt && i < n; i++, pt += per)
        if (per == 3)
            fprintf(fp, "    %-20s%4d %4d %d\n", k->key, pt[0], pt[1], pt[2]);
        else
            fprintf(fp, "    %-20s%4d %4d\n", k->key, pt[0], pt[1]);
}

/* A repeated element row that stands alone (no closer). */
void element(FILE *fp, const DF_KEY *k)
{
    switch (k->special) {
    case -2:
        if (kind_now == KOMENU) {
            // The array ends at a NULL item. The carry in the loop's step looks at it[-1], the
            // item just written, because it has already moved on.
            for (char **it = w.menu.itext; it && *it; it++, carry(it[-1], k->key))
                fprintf(fp, "    %-20s\"%s\"\n", k->key, *it);
            // The list is closed by a null word of its own, which is written even when there are
            // no items.
            line_s(fp, k->key, tb_null_def[0].str);
        } else {
            points(fp, k);
        }
        return;
    case -11: case -12: {
        int *v = k->special == -11 ? w.table2.cwd : w.table2.lhd;
        std::string row;
        int n = 0;
        // Both arrays end with -1. Values are packed ten to a line, so 23 of them give lines of
        // 10, 10 and 3; the test after the loop writes the last, partly filled line and avoids an
        // empty one when the count is a multiple of ten.
        for (int i = 0; v && v[i] != -1; i++) {
            row += std::to_string(v[i]) + " ";
            if (++n == 10) {
                line_s(fp, k->key, row.c_str());
                row.clear();
                n = 0;
            }
        }
        if (n)
            line_s(fp, k->key, row.c_str());
        return;
    }
    case -20: case -21: {
        char **s = k->special == -20 ? w.clum_symbol : w.line_symbol;
        // The array ends at NULL, while an empty string is just a position without a symbol. Such
        // entries are skipped but still counted: "A", "", "C" gives rows numbered 0 and 2, so each
        // symbol keeps its column or line.
        for (int i = 0; s && s[i]; i++)
            if (*s[i]) {
                carry(s[i], k->key);
                fprintf(fp, "    %-20s%d\t\"%s\"\n", k->key, i, s[i]);
            }
        return;
    }
    case -15:
        // The count rules here, not a terminator, so a NULL label inside the range is written as
        // an empty value and keeps its place in the order.
        for (int i = 0; i < w.group.cnt && w.group.label; i++, carry(w.group.label[i - 1], k->key))
            line_s(fp, k->key, w.group.label[i] ? w.group.label[i] : "");
        return;
    case -18:
        // These rows come from the user colour source rather than the work area. Each component is
        // written as three decimal digits, so 0, 128, 255 becomes "#000128255". If the source
        // cannot be opened, no rows are written.
        if (pr_user_color_open() == 0) {
            int r, g, b;
            char name[64];
            while (pr_user_color_read(&r, &g, &b, name) == 0)
                fprintf(fp, "    %-20s\"#%03d%03d%03d\"\t\"%s\"\n", k->key, r, g, b, name);
            pr_user_color_close();
        }
        return;
    }
}

/* Take element i of a closer group into its work row; false past the
   last element. */
bool take(int special, int i)
{
    // The cases differ in what marks the end: -1 in clum or line, a negative mode or dmode, a NULL
    // sym, a type of 0. A missing array counts as having no elements. The copy into the work row
    // matters because value_line reads only fixed offsets in the work area and cannot index an
    // array.
    switch (special) {
    case -3:
        if (!w.table.cset || w.table.cset[i].clum == -1)
            return false;
        w.cset = w.table.cset[i];
        return true;
    case -4:
        if (!w.table.lset || w.table.lset[i].line == -1)
            return false;
        w.lset = w.table.lset[i];
        return true;
    case -5:
        if (!w.table.dset || w.table.dset[i].mode < 0)
            return false;
        w.dset = w.table.dset[i];
        return true;
    case -9:
        if (!w.list.item || !w.list.item[i].sym)
            return false;
        w.litem = w.list.item[i];
        return true;
    case -19:
        if (!w.mpane.item || w.mpane.item[i].type == 0)
            return false;
        w.mitem = w.mpane.item[i];
        return true;
    case -14: {
        if (!w.table2.dtset || w.table2.dtset[i].dmode < 0)
            return false;
        w.dtset = w.table2.dtset[i];
        // Each word packs two margins in its upper half: posi 0x0A141234 gives left 10 and right
        // 20, and posi2 gives up and down the same way. The low halves stay in dtset. Going
        // through unsigned keeps a set top bit from being shifted as a sign.
        unsigned p1 = (unsigned)w.dtset.posi, p2 = (unsigned)w.dtset.posi2;
        w.bf_left_margin = p1 >> 24 & 0xff;
        w.bf_right_margin = p1 >> 16 & 0xff;
        w.bf_up_margin = p2 >> 24 & 0xff;
        w.bf_down_margin = p2 >> 16 & 0xff;
        return true;
    }
    }
    return false;
}

/* The repeated rows that stand alone, one line per element. */
bool standalone(int special)
{
    switch (special) {
    case -2: case -11: case -12: case -15: case -18: case -20: case -21:
        return true;
    }
    return false;
}

}  // namespace

/*
 * df_block_write --
 *      Write the block of kind k from the work area to fp under label:
 *      "{", the type line, the template line (objects and the window
 *      only), every keyword of the kind's table in its order, "}".
 */
void df_block_write(FILE *fp, const DF_KIND *k, const char *label)
{
    // Both must be set before the first keyword, since the value writers read them instead of
    // taking parameters. A NULL label is written as an empty one.
    label_now = label ? label : "";
    kind_now = k->code;
    fputs("{\n", fp);
    line_s(fp, tb_type, k->word);
    if (k->code >= 0)
        pr_tenp_name_write(fp, k->code);
    for (int i = 0; i < k->nkeys; i++) {
        const DF_KEY *key = &k->keys[i];
        if (key->flags & DF_K_NEVER)
            continue;
        if (!(key->flags & DF_K_ELEM)) {
            value_line(fp, key);
            continue;
        }
        if (standalone(key->special)) {
            element(fp, key);
            continue;
        }
        /* a repeated group: its rows per element, then the closer */
        int j = i;
        // The closer ends the group and its special names the array to step through. If no closer
        // follows, the key is written once as a plain value.
        while (j < k->nkeys && k->keys[j].form != DF_F_CLOSER)
            j++;
        if (j == k->nkeys) {
            value_line(fp, key);
            continue;
        }
        // Each take refreshes the work row, then all rows from i up to the closer are written from
        // it, then the closer with the zero-based index. Three elements give closers 0, 1 and 2;
        // with no elements the whole group, closer included, is left out.
        for (int e = 0; take(k->keys[j].special, e); e++) {
            for (int r = i; r < j; r++)
                value_line(fp, &k->keys[r]);
            fprintf(fp, tb_gui_form_d, k->keys[j].key, e);
        }
        // Resumes at the closer, which the loop's own step then passes, so the group's rows are
        // not written a second time as single keys.
        i = j;
    }
    fputs("}\n", fp);
}

namespace {

/* ------------------------------------------------------------------ */
/* Records into the work area                                          */
/* ------------------------------------------------------------------ */

union Rec {
    // The members overlap, so only the record last read is valid. The fill functions move what the
    // block needs into the work area, and save_kind clears the union before each read.
    ST_FIL_WINDOW window;
    ST_FIL_TEXT text;
    ST_FIL_LINE line;
    ST_FIL_KEI kei;
    ST_FIL_RECT rect;
    ST_FIL_ARC arc;
    ST_FIL_POLY poly;
    ST_FIL_IMAG imag;
    ST_FIL_BOXC boxc;
    ST_FIL_BUTN button;
    ST_FIL_INPUT input;
    ST_FIL_SBAR sbar;
    ST_FIL_POIT poit;
    ST_FIL_MOVE move;
    ST_FIL_MENU menu;
    ST_FIL_ITEXT itext;
    ST_FIL_RAST rast;
    ST_FIL_TABLE table;
    ST_FIL_IDATA idata;
    ST_FIL_NTEXT ntext;
    ST_FIL_NMENU nmenu;
    ST_FIL_CANV canv;
    ST_FIL_DATA2 data2;
    ST_FIL_LIST list;
    ST_FIL_TABLE2 table2;
    ST_FIL_DATA3 data3;
    ST_FIL_MPANE mpane;
    ST_FIL_NRECT nrect;
    ST_FIL_NARC narc;
    ST_FIL_NPOLY npoly;
    ST_CONFIG conf;
    ST_FIL_GROUP group;
};
Rec rec;
// Label of the record last read, kept apart from rec. Each fill function must set or clear it,
// otherwise a block would carry the label of the record before it.
std::string rec_label;

/* Each reads fp into rec and moves it into the work area; 0 or 999. */
#define SIMPLE(name, member, reader)                                     \
    int fill_##name(FILE *fp)                                            \
    {                                                                    \
        if (reader(fp, &rec.name) != 0)                                  \
            return 999;                                                  \
        w.member = rec.name.member;                                      \
        rec_label = rec.name.hed.label;                                  \
        return 0;                                                        \
    }

// These kinds need nothing beyond one member and the label. The assignment copies pointers, not
// what they point to, so the reader's memory must outlive the writing of the block. A failed read
// returns before the work area or the label changes.
SIMPLE(text, text, pr_text_read)
SIMPLE(line, line, pr_line_read)
SIMPLE(kei, kei, pr_kei_read)
SIMPLE(rect, rect, pr_rect_read)
SIMPLE(arc, arc, pr_arc_read)
SIMPLE(poly, poly, pr_poly_read)
SIMPLE(imag, imag, pr_imag_read)
SIMPLE(boxc, boxc, pr_boxc_read)
SIMPLE(input, input, pr_input_read)
SIMPLE(sbar, sbar, pr_sbar_read)
SIMPLE(poit, poit, pr_poit_read)
SIMPLE(move, move, pr_move_read)
SIMPLE(menu, menu, pr_menu_read)
SIMPLE(itext, itext, pr_itext_read)
SIMPLE(rast, rast, pr_rast_read)
SIMPLE(idata, idata, pr_idata_read)
SIMPLE(ntext, ntext, pr_ntext_read)
SIMPLE(canv, canv, pr_canv_read)
SIMPLE(data2, data2, pr_data2_read)
SIMPLE(data3, data3, pr_data3_read)
SIMPLE(nrect, nrect, pr_nrect_read)
SIMPLE(narc, narc, pr_narc_read)
SIMPLE(npoly, npoly, pr_npoly_read)

int fill_window(FILE *fp)
{
    // The window's callback members lie beside win in the record and have separate places in the
    // work area, so copying win alone would leave those of an earlier window there.
    if (pr_window_read(fp, &rec.window) != 0)
        return 999;
    ST_FIL_WINDOW &d = rec.window;
    w.window = d.win;
    w.window_kvabl = d.kvabl;
    w.window_kmesg = d.kmesg;
    w.window_kkey = d.kkey;
    w.window_kevnt = d.kevnt;
    w.window_kxev = d.kxev;
    w.window_kexit = d.kexit;
    rec_label = d.hed.label;
    return 0;
}

int fill_button(FILE *fp)
{
    if (pr_button_read(fp, &rec.button) != 0)
        return 999;
    w.button = rec.button.butn;
    w.butn_id = rec.button.bid;
    rec_label = rec.button.hed.label;
    return 0;
}

int fill_list(FILE *fp)
{
    if (pr_list_read(fp, &rec.list) != 0)
        return 999;
    w.list = rec.list.list;
    w.ct_litem = 0;
    // Counts up to the first item without a sym, the same end mark take uses, so the count and the
    // rows written agree.
    while (w.list.item && w.list.item[w.ct_litem].sym)
        w.ct_litem++;
    rec_label = rec.list.hed.label;
    return 0;
}

int fill_mpane(FILE *fp)
{
    if (pr_mpane_read(fp, &rec.mpane) != 0)
        return 999;
    w.mpane = rec.mpane.mpane;
    w.ct_mitem = 0;
    // An item of type 0 ends the array, here as in take.
    while (w.mpane.item && w.mpane.item[w.ct_mitem].type != 0)
        w.ct_mitem++;
    rec_label = rec.mpane.hed.label;
    return 0;
}

int fill_table(FILE *fp)
{
    if (pr_table_read(fp, &rec.table) != 0)
        return 999;
    w.table = rec.table.table;
    // The counts come from the record, whereas the rows written depend on the end marks take finds
    // in the arrays.
    w.ct_cset = rec.table.ccnt;
    w.ct_lset = rec.table.lcnt;
    rec_label = rec.table.hed.label;
    return 0;
}

int fill_nmenu(FILE *fp)
{
    if (pr_nmenu_read(fp, &rec.nmenu) != 0)
        return 999;
    w.nmenu = rec.nmenu.nmenu;
    // An empty pane name is turned into NULL, so it reads as missing. Otherwise the work area
    // refers to the text through rec, which must not be cleared before the block is written.
    w.nmenu_pane = rec.nmenu.pane[0] ? rec.nmenu.pane : NULL;
    rec_label = rec.nmenu.hed.label;
    return 0;
}

int fill_table2(FILE *fp)
{
    if (pr_table2_read(fp, &rec.table2) != 0)
        return 999;
    w.table2 = rec.table2.table2;
    // Counted from the arrays just copied, so w.table2 must be assigned first.
    w.ct_table2_clum = pr_table2_cwd_cnt(w.table2.cwd);
    w.ct_table2_line = pr_table2_lhd_cnt(w.table2.lhd);
    w.clum_symbol = rec.table2.csym;
    w.line_symbol = rec.table2.lsym;
    rec_label = rec.table2.hed.label;
    return 0;
}

int fill_config(FILE *fp)
{
    if (pr_config_read(fp, &rec.conf) != 0)
        return 999;
    w.conf = rec.conf;
    w.conf_color = w.conf.color;
    // The configuration gets no label; without the clear, the one from the previous record would
    // remain.
    rec_label.clear();
    return 0;
}

int fill_group(FILE *fp)
{
    if (pr_group_read(fp, &rec.group) != 0)
        return 999;
    w.group = rec.group;
    rec_label = w.group.name;
    return 0;
}

// Pairs a kind code with the function that reads its record. Code 0 is the window.
struct Saver {
    int code;
    int (*fill)(FILE *fp);
};

// A kind can be saved only if it has a row here and pr_df_kind knows its code; if either is
// absent, save_kind returns 999 before reading anything.
const Saver savers[] = {
    {0, fill_window}, {KOTEXT, fill_text}, {KOLINE, fill_line}, {KOKEI, fill_kei},
    {KORECT, fill_rect}, {KOARC, fill_arc}, {KOPOLY, fill_poly}, {KOIMAG, fill_imag},
    {KOBOXC, fill_boxc}, {KOBUTN, fill_button}, {KOINPUT, fill_input}, {KOSBAR, fill_sbar},
    {KOPOIT, fill_poit}, {KOMOVE, fill_move}, {KOMENU, fill_menu}, {KOITEXT, fill_itext},
    {KORAST, fill_rast}, {KOTABLE, fill_table}, {KOIDATA, fill_idata}, {KONTEXT, fill_ntext},
    {KONMENU, fill_nmenu}, {KOCANV, fill_canv}, {KODATA2, fill_data2}, {KOLIST, fill_list},
    {KOTABLE2, fill_table2}, {KODATA3, fill_data3}, {KOMPANE, fill_mpane},
    {KONRECT, fill_nrect}, {KONARC, fill_narc}, {KONPOLY, fill_npoly},
    {BRVX_CONFIG, fill_config}, {BRVX_GROUP, fill_group},
};

/*
 * save_kind --
 *      The common steps of every saver: read the record of fp_object,
 *      write its block to fp_gui_file and, in a design save, its C.
 *      0, or 999 (unreadable record, or the C refused in a way that stops
 *      the save).
 */
int save_kind(int code)
{
    const Saver *s = NULL;
    for (const Saver &x : savers)
        if (x.code == code)
            s = &x;
    const DF_KIND *k = pr_df_kind(code);
    if (!s || !k || !fp_object)
        return 999;
    // Must exist before the reader runs, since only addresses added after its mark are released.
    // Its destructor then covers every return below, and runs after both the block and the C have
    // been written from the pointers in the work area.
    Made made;
    // Members the reader does not set are then zero rather than remains of another kind that used
    // the same bytes.
    memset(&rec, 0, sizeof rec);
    if (s->fill(fp_object) != 0)
        return 999;
    /* CONFIG: nothing in a template save; GROUP: nothing in definition
       and template saves */
    if ((code == BRVX_CONFIG && fl_tnp_save) ||
        (code == BRVX_GROUP && (fl_tnp_save || fl_def_save)))
        return 0;
    // When output is not possible nothing is written, and the result still comes from
    // df_save_status. The block goes first and the C second, both from the same work area.
    if (df_out_ok()) {
        df_block_write(fp_gui_file, k, rec_label.c_str());
        if (!fl_def_save && !fl_tnp_save)
            df_csource(code, rec_label.c_str());
    }
    return df_save_status();
}

}  // namespace

// The entries from here on differ only in the kind code; reading, writing, release and the result
// are save_kind's.
int pr_group_save(void) { return save_kind(BRVX_GROUP); }
int pr_config_save(void) { return save_kind(BRVX_CONFIG); }
int pr_window_save(void) { return save_kind(0); }
int pr_text_save(void) { return save_kind(KOTEXT); }
int pr_line_save(void) { return save_kind(KOLINE); }
int pr_kei_save(void) { return save_kind(KOKEI); }
int pr_rect_save(void) { return save_kind(KORECT); }
int pr_arc_save(void) { return save_kind(KOARC); }
int pr_poly_save(void) { return save_kind(KOPOLY); }
int pr_imag_save(void) { return save_kind(KOIMAG); }
int pr_boxc_save(void) { return save_kind(KOBOXC); }
int pr_button_save(void) { return save_kind(KOBUTN); }
int pr_input_save(void) { return save_kind(KOINPUT); }
int pr_sbar_save(void) { return save_kind(KOSBAR); }
int pr_poit_save(void) { return save_kind(KOPOIT); }
int pr_move_save(void) { return save_kind(KOMOVE); }
int pr_menu_save(void) { return save_kind(KOMENU); }
int pr_itext_save(void) { return save_kind(KOITEXT); }
int pr_rast_save(void) { return save_kind(KORAST); }
int pr_table_save(void) { return save_kind(KOTABLE); }
int pr_idata_save(void) { return save_kind(KOIDATA); }
int pr_ntext_save(void) { return save_kind(KONTEXT); }
int pr_nmenu_save(void) { return save_kind(KONMENU); }
int pr_canv_save(void) { return save_kind(KOCANV); }
int pr_data2_save(void) { return save_kind(KODATA2); }
int pr_list_save(void) { return save_kind(KOLIST); }
int pr_table2_save(void) { return save_kind(KOTABLE2); }
int pr_data3_save(void) { return save_kind(KODATA3); }
int pr_mpane_save(void) { return save_kind(KOMPANE); }
int pr_nrect_save(void) { return save_kind(KONRECT); }
int pr_narc_save(void) { return save_kind(KONARC); }
int pr_npoly_save(void) { return save_kind(KONPOLY); }
