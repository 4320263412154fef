/*
 * dsp_line2.cpp - display of the marker line charts (kinds 11 and 19):
 * the line and its markers get the descriptor's current values, and the
 * marker updaters.
 */
#include "chart.h"

using namespace chart;

namespace {

/* Hide a marker record and take it out of the panel (drawing nothing),
   then release it. */
void discard_marker(Ktgrcnt *cnt, Ktobj *m)
{
    switch (m->type) {
    case KOARC: ((Ktarc *)m)->ae = 0; break;
    case KOLINE: ((Ktline *)m)->pc = 0; break;
    case KOPOLY: ((Ktpoly *)m)->pc = 0; break;
    default: break;
    }
    TKdelete(cnt->core, 0, m);
    if (m->type == KOLINE)
        free(((Ktline *)m)->pt);
    else if (m->type == KOPOLY)
        free(((Ktpoly *)m)->pt);
    free(m);
}

/*
 * show --
 *      Recomputes the line of a built kind 11 or 19 chart by x mode and
 *      draws it; then, when the marker word asks for markers of kind 1 to
 *      5, updates and draws the 4n markers, making the ones entry did not
 *      make (more values, markers switched on) and replacing those of
 *      another shape.
 */
void show(Ktgrcnt *cnt, Ktgrhed *desc, int kind, int xmode)
{
    ChartQ *st = built_as(desc, kind);
    if (!st)
        return;
    Ktgrline2 *d = (Ktgrline2 *)desc;
    long long n = d->n > 0 ? d->n : 0;
    Ktline *l = (Ktline *)desc->obj[0];
    l->ptn = d->ptn;
    l->col = d->col;
    Ktptgr *pt = ensure_points(&l->pt, &st->npts, 3 * n);
    Frame g = line2_frame(d, kind == 19);
    Mpt *pts = make<Mpt>(3 * n);
    int k = line2_points(d, g, xmode, pts);
    copy_points(g, pts, k, pt);
    l->pc = k;
    TKdisplay(cnt->core, 0, l);

    int mk = mark_kind(d->mark), size = mark_size(d->mark);
    if (mk >= 1 && mk <= 5 && size != 0) {
        Ktobj **res = grow_slots(desc, 4 * n + 2);
        for (long long j = 0; j < 4 * n; j++) {
            int slot = (int)j + 1;
            if (res[slot] && res[slot]->type != mark_type(mk)) {
                discard_marker(cnt, res[slot]);
                res[slot] = NULL;
            }
            int x = 0, y = 0;
            if (j < k)
                frame_xy(g, pts[j], &x, &y);
            int shown = marker_shown(g, pts, k, (int)j);
            if (mk <= 2) {
                if (!res[slot])
                    pr_ent_symbol_arc(cnt, x, y, size, d->mcol, res, slot, mk, 0);
                pr_disp_symbol_arc(cnt, x, y, size, d->mcol, res, slot, mk, shown);
            } else if (mk == 3) {
                if (!res[slot])
                    pr_ent_symbol_batsu(cnt, x, y, size, d->mcol, res, slot, 0);
                pr_disp_symbol_batsu(cnt, x, y, size, d->mcol, res, slot, shown);
            } else {
                if (!res[slot])
                    pr_ent_symbol_square(cnt, x, y, size, d->mcol, res, slot, mk, 0);
                pr_disp_symbol_square(cnt, x, y, size, d->mcol, res, slot, mk, shown);
            }
        }
    }
    free(pts);
}

}  // namespace

/* TKgrdisplay_line2, TKgrdisplay_tline2 -- display by the current x mode;
   any x mode but 1, 2 and 3 recomputes nothing. */
void TKgrdisplay_line2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    int xmode = ((Ktgrline2 *)desc)->xmode;
    if (xmode == 1)
        TKgrdisplay_line2_1(cnt, desc);
    else if (xmode == 2 || xmode == 3)
        TKgrdisplay_line2_2(cnt, desc);
}

void TKgrdisplay_tline2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    int xmode = ((Ktgrline2 *)desc)->xmode;
    if (xmode == 1)
        TKgrdisplay_tline2_1(cnt, desc);
    else if (xmode == 2 || xmode == 3)
        TKgrdisplay_tline2_2(cnt, desc);
}

void TKgrdisplay_line2_1(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 11, 1); }
void TKgrdisplay_line2_2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    show(cnt, desc, 11, ((Ktgrline2 *)desc)->xmode);
}
void TKgrdisplay_tline2_1(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 19, 1); }
void TKgrdisplay_tline2_2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    show(cnt, desc, 19, ((Ktgrline2 *)desc)->xmode);
}

/*
 * pr_disp_symbol_arc, pr_disp_symbol_batsu, pr_disp_symbol_square --
 *      Move the marker in res[slot] to cx, cy with the given size, colour,
 *      outline or fill and shown state (a circle keeps its arc type and
 *      start angle) and draw it.
 */
void pr_disp_symbol_arc(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                        int slot, int kind, int shown)
{
    Ktarc *a = (Ktarc *)res[slot];
    set_arc(a, cx, cy, size, col, kind, shown);
    TKdisplay(cnt->core, 0, a);
}

void pr_disp_symbol_batsu(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                          int slot, int shown)
{
    Ktline *l = (Ktline *)res[slot];
    set_cross(l, cx, cy, size, col, shown);
    TKdisplay(cnt->core, 0, l);
}

void pr_disp_symbol_square(Ktgrcnt *cnt, int cx, int cy, int size, char *col, Ktobj **res,
                           int slot, int kind, int shown)
{
    Ktpoly *q = (Ktpoly *)res[slot];
    set_square(q, cx, cy, size, col, kind, shown);
    TKdisplay(cnt->core, 0, q);
}
