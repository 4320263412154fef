/*
 * tablekit.h - what the two table forms have in common: the bar for a
 * scroll-bar repeat mode, the scroll increments, the scroll callback with
 * its guards, and the scroll-into-view decision by the zones of a cell's
 * corners.
 *
 * The helpers are templates over the table and runtime records (Kttable
 * and Kttbinf, Kttable2 and Kttb2inf); both pairs have the members they
 * use under the same names.  Each table module keeps its own guards and
 * passes them in.
 */
#ifndef BREVIX_TABLEKIT_H
#define BREVIX_TABLEKIT_H

#include "kitmod.h"

#include <algorithm>

namespace kit::table {

/* The vertical bar for repeat modes 0 to 3, the horizontal one for 4 to
   7; NULL for other modes or without that bar. */
template <typename I> Ktnsbar *repeat_bar(I *inf, int mode)
{
    if (mode >= 0 && mode <= 3)
        return inf->vsbar;
    if (mode >= 4 && mode <= 7)
        return inf->hsbar;
    return NULL;
}

/* The scroll increments of the horizontal (iw) and vertical (ih) bar,
   each cut to 0 .. the bar's visible length when the bar exists, kept in
   the runtime record. */
template <typename I> void set_increments(I *inf, int iw, int ih)
{
    if (inf->vsbar) {
        ih = std::max(0, std::min(ih, inf->vsbar->bl));
        TKnsbarinc(inf->vsbar, ih);
    }
    inf->ih = ih;
    if (inf->hsbar) {
        iw = std::max(0, std::min(iw, inf->hsbar->bl));
        TKnsbarinc(inf->hsbar, iw);
    }
    inf->iw = iw;
}

/*
 * scroll_callback --
 *      With KTtbposi, subb(panel, table, lflag, cflag, 0), the table in
 *      the guard and the activated cell forgotten meanwhile.  0 when
 *      there was no call, or the callback gave 0 and the guard is still
 *      set (it is cleared); -2 when the guard was cleared meanwhile (the
 *      table was removed); a positive result as it is, a negative one as
 *      0.
 */
template <typename T, typename I, typename C>
int scroll_callback(T *t, I *inf, T *&guard, C *&activated, int lflag, int cflag)
{
    if (KTtbposi != 1 || !t->subb)
        return 0;
    guard = t;
    activated = NULL;
    int r = t->subb(inf->bscore, t, lflag, cflag, 0);
    if (r == 0) {
        if (guard) {
            guard = NULL;
            return 0;
        }
        return -2;
    }
    return r < 0 ? 0 : r;
}

/* The scroll-into-view decisions by the zones of a cell's two corners. */
inline constexpr int kInView = 9;
inline constexpr int tbtype[9][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 1, 2, 9, 1, 2, 9, 1, 2},
    {9, 9, 2, 9, 9, 2, 9, 9, 2},
    {9, 9, 9, 3, 3, 3, 6, 6, 6},
    {9, 9, 9, 9, 9, 5, 9, 7, 8},
    {9, 9, 9, 9, 9, 5, 9, 9, 8},
    {9, 9, 9, 9, 9, 9, 6, 6, 6},
    {9, 9, 9, 9, 9, 9, 9, 7, 8},
    {9, 9, 9, 9, 9, 9, 9, 9, 8},
};

/*
 * into_view --
 *      The scroll position (*cpt, *lpt, in units) that brings the cell at
 *      column unit cp, line unit lp, cw units wide and lh high into a
 *      window of sw by sh units: by the zones of its top-left and
 *      bottom-right corners, the window's top to the cell's top or its
 *      bottom to the cell's bottom, its left to the cell's left or its
 *      right to the cell's right (a cell wider than the window shows its
 *      right end when right-aligned, else its left end).  lines or
 *      columns false keeps that position.  false when the cell shows
 *      already (nothing changed).
 */
inline bool into_view(int cp, int lp, int cw, int lh, bool right, int sw, int sh, int *cpt,
                      int *lpt, bool lines = true, bool columns = true)
{
    int z1 = pr_zone(cp, lp, *cpt, *lpt, sw, sh);
    int z2 = pr_zone(cp + cw, lp + lh, *cpt, *lpt, sw, sh);
    int act = tbtype[z1][z2];
    if (act == kInView)
        return false;
    if (lines) {
        switch (act / 3) {
        case 0: *lpt = lp; break;
        case 2: *lpt = sh < lh ? lp : lp + lh - sh; break;
        default: break;
        }
    }
    if (columns) {
        switch (act % 3) {
        case 0: *cpt = sw < cw && right ? cp + cw - sw : cp; break;
        case 2: *cpt = sw < cw && !right ? cp : cp + cw - sw; break;
        default: break;
        }
    }
    return true;
}

}  // namespace kit::table

#endif
