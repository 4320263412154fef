// Fuzz target: the builder's object record files.  The input is a record
// file; every reader is given it, and what a reader accepts is walked as
// the toolkit and the builder would walk it (texts to their NULs, lists to
// their ends, data areas over the size their type needs), so that the
// sanitizers see any area that is short or unterminated.  A reader's
// refusal (999) is fine; a crash or an access out of bounds is not.
// Everything the readers allocate is released after each input through
// the allocator's free check.
#include "gui000.h"
#include "gui010.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// Opens the input bytes as an in-memory stream and passes that one stream to each record reader in
// turn, through read, which supplies a zeroed record and a walk for what was accepted. The walks
// touch the record's strings and the ends of its data areas, and check aborts when a value breaks
// a rule. What is read is added to sink, which is volatile so that the loads are not optimised
// away. Tracking must be on before the first reader runs, since release finds the areas to free in
// the allocator's list.
volatile size_t sink;

void text(const char *s)
{
    // NULL is accepted because the record starts zeroed and a reader may leave an optional string
    // unset.
    if (s)
        sink += strlen(s);
}

// Only the first and last of the n bytes are read, which is enough to expose a short area: a
// polygon of 3 points gives n = 12 and reads b[0] and b[11]. NULL or n of 0 or less reads nothing.
void area(const void *p, int n)
{
    const volatile unsigned char *b = (const unsigned char *)p;
    if (p && n > 0) {
        sink += b[0];
        sink += b[n - 1];
    }
}

void check(bool ok)
{
    if (!ok)
        abort();
}

/* Release everything pr_malloc handed out for this input, and the colour
   registry with it. */
void release()
{
    // The loop takes the top entry afresh each time, so it ends only because pr_free unlinks what
    // it frees.
    while (tb_free_check_head.top)
        pr_free(tb_free_check_head.top->adr, NULL);
    // The next input runs in the same process and must find the registry empty, not pointing at
    // released entries.
    tb_color_head.top = tb_color_head.end = tb_color_head.look = NULL;
    tb_color_head.cnt = 0;
}

// T follows from the reader's signature, so a walk must take the same record type as its reader.
template <typename T, typename F> void read(FILE *fp, int (*reader)(FILE *, T *), F walk)
{
    T *d = (T *)calloc(1, sizeof(T));
    if (!d)
        return;
    int r = reader(fp, d);
    check(r == 0 || r == 999);
    if (r == 0) {
        // the grid settings and groups have no object head
        if constexpr (!std::is_same_v<T, ST_CONFIG> && !std::is_same_v<T, ST_FIL_GROUP>)
            text(((ST_FIL *)d)->label);
        walk(*d);
    }
    // Only the record itself comes from calloc; the areas its members point to stay allocated
    // until release.
    free(d);
}

void all(FILE *fp)
{
    read(fp, pr_window_read, [](ST_FIL_WINDOW &d) {
        text(d.win.apl);
        text(d.win.title);
        text(d.win.isym);
        text(d.win.bg);
        check(d.win.ww >= 0 && d.win.wh >= 0);
    });
    read(fp, pr_text_read, [](ST_FIL_TEXT &d) {
        text(d.text.text);
        text(d.text.fc);
        // These bounds also keep the size below within an int: 9999 * 9999 * 2 + 1 is 199960003.
        check(d.text.c >= 1 && d.text.c <= 9999 && d.text.l >= 1 && d.text.l <= 9999);
        if (d.text.text)
            area(d.text.text, d.text.c * d.text.l * 2 + 1);
    });
    read(fp, pr_line_read, [](ST_FIL_LINE &d) {
        check(d.line.pc >= 0);
        // The size depends on the line's mode, since graph points carry a third short and segments
        // take two points each, so pc * 4 would not do here.
        area(d.line.pt, pr_line_dat_size(&d.line));
    });
    // In modes 2 and 3 delta is the address of lc int steps; in modes 0 and 1 it is the spacing
    // itself and must not be followed.
    read(fp, pr_kei_read, [](ST_FIL_KEI &d) {
        if ((d.kei.mode == 2 || d.kei.mode == 3) && d.kei.delta)
            area((void *)d.kei.delta, d.kei.lc * 4);
    });
    read(fp, pr_rect_read, [](ST_FIL_RECT &d) { text(d.rect.c3); });
    read(fp, pr_arc_read, [](ST_FIL_ARC &d) { text(d.arc.c2); });
    read(fp, pr_poly_read, [](ST_FIL_POLY &d) {
        check(d.poly.pc >= 0);
        area(d.poly.pt, d.poly.pc * 4);
    });
    read(fp, pr_imag_read, [](ST_FIL_IMAG &d) { text(d.imag.name); });
    read(fp, pr_boxc_read, [](ST_FIL_BOXC &d) { text(d.boxc.bak); });
    read(fp, pr_button_read, [](ST_FIL_BUTN &d) {
        text(d.butn.sym);
        // The id member is an integer type that carries the address of a string in these records.
        text((char *)d.butn.bid);
        text(d.butn.sc2);
        text(d.pixmap);
    });
    read(fp, pr_input_read, [](ST_FIL_INPUT &d) {
        check(d.input.len >= 0);
        area(d.input.buff, d.input.len * 2 + 2);
        text((char *)d.input.id);
    });
    read(fp, pr_sbar_read, [](ST_FIL_SBAR &d) { text(d.sbar.hc2); });
    read(fp, pr_poit_read, [](ST_FIL_POIT &d) { text((char *)d.poit.pid); });
    read(fp, pr_move_read, [](ST_FIL_MOVE &d) { text(d.call); });
    read(fp, pr_barg_read, [](ST_FIL_BARG &d) { text(d.barg.bc); });
    read(fp, pr_itext_read, [](ST_FIL_ITEXT &d) {
        area(d.itext.text, (d.itext.c * d.itext.l + 1) * 2);
    });
    read(fp, pr_rast_read, [](ST_FIL_RAST &d) { text(d.rast.name); });
    read(fp, pr_canv_read, [](ST_FIL_CANV &d) { check(d.canv.cw >= 1 && d.canv.ch >= 1); });
    read(fp, pr_nrect_read, [](ST_FIL_NRECT &d) { text(d.nrect.bit); });
    read(fp, pr_narc_read, [](ST_FIL_NARC &d) { text(d.narc.pb); });
    read(fp, pr_npoly_read, [](ST_FIL_NPOLY &d) { area(d.npoly.pt, d.npoly.pc * 4); });
    read(fp, pr_config_read, [](ST_CONFIG &d) { text(d.c); });
    read(fp, pr_group_read, [](ST_FIL_GROUP &d) {
        text(d.name);
        for (int k = 0; k < d.cnt; k++)
            text(d.label[k]);
    });
    read(fp, pr_menu_read, [](ST_FIL_MENU &d) {
        int k = 0;
        for (; d.menu.itext && d.menu.itext[k]; k++)
            text(d.menu.itext[k]);
        // A missing itext counts as 0 items, so cnt must then be 0 too.
        check(k == d.cnt);
        text(d.menu.ttext);
    });
    read(fp, pr_table_read, [](ST_FIL_TABLE &d) {
        for (Ktlset *l = d.table.lset; l && l->line != -1; l++)
            text(l->titl);
        for (Ktcset *c = d.table.cset; c && c->clum != -1; c++)
            text(c->titl);
        for (Ktdset *s = d.table.dset; s && s->mode != -1; s++)
            area(s->data, pr_idata_size(s->type, s->clum, 1, NULL));
    });
    read(fp, pr_idata_read, [](ST_FIL_IDATA &d) {
        if (d.idata.data)
            area(d.idata.data, pr_idata_size(d.idata.type, d.idata.c, 1, NULL));
        text((char *)d.idata.id);
    });
    read(fp, pr_ntext_read, [](ST_FIL_NTEXT &d) {
        text(d.ntext.text);
        area(d.ntext.text, d.ntext.size);
        check(d.ntext.mc >= d.ntext.c && d.ntext.ml >= d.ntext.l);
    });
    read(fp, pr_data2_read, [](ST_FIL_DATA2 &d) {
        if (d.data2.data)
            area(d.data2.data, pr_idata_size(d.data2.type, d.data2.c, 1, NULL));
    });
    read(fp, pr_data3_read, [](ST_FIL_DATA3 &d) {
        if (d.data3.data)
            area(d.data3.data, pr_idata_size(d.data3.type, d.data3.c, d.data3.line, NULL));
        text(d.data3.chk);
    });
    read(fp, pr_list_read, [](ST_FIL_LIST &d) {
        for (Ktlitem *it = d.list.item; it && it->sym; it++) {
            text(it->sym);
            text(it->sbc);
        }
        text(d.list.title);
    });
    read(fp, pr_table2_read, [](ST_FIL_TABLE2 &d) {
        // The title arrays are walked by count, taken from the column widths and line heights, not
        // up to a terminator.
        int cc = pr_table2_cwd_cnt(d.table2.cwd), lc = pr_table2_lhd_cnt(d.table2.lhd);
        for (int k = 0; d.csym && k < cc; k++)
            text(d.csym[k]);
        for (int k = 0; d.lsym && k < lc; k++)
            text(d.lsym[k]);
        for (Ktdtset *c = d.table2.dtset; c && c->dmode != -1; c++) {
            text(c->chk);
            text(c->hc);
            if (c->data)
                area(c->data, pr_idata_size(c->type, c->clum, c->line, NULL));
        }
    });
    read(fp, pr_nmenu_read, [](ST_FIL_NMENU &d) {
        text(d.nmenu.sym);
        text((char *)d.nmenu.pane);
        text((char *)d.nmenu.id);
    });
    read(fp, pr_mpane_read, [](ST_FIL_MPANE &d) {
        text(d.mpane.titl);
        for (Ktmitem *it = d.mpane.item; it && it->type != 0; it++) {
            text(it->sym);
            text((char *)it->id);
            text((char *)it->pane);
        }
    });
    // Any int result passes, so this exercises the call without judging its answer.
    check(pr_obj_file_check(fp) >= -2147483647 - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fl_free_check = 1;
    if (size == 0)
        return 0;
    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!fp)
        return 0;
    all(fp);
    fclose(fp);
    release();
    return 0;
}
