/*
 * dsp_encyu.cpp - display of the cylinders (kinds 8, 22) and stacked
 * cylinders (kinds 9, 23): the records built at entry are recomputed
 * from the descriptor's current values and drawn over the panel.
 */
#include "chart.h"

using namespace chart;

namespace {

/* The form of the current sub-kind: 0 standing, 1 lying, any other
   none. */
void dispatch(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool stack)
{
    int sub = ((Ktgrencyu1 *)desc)->sub;
    if (sub != 0 && sub != 1)
        return;
    if (stack)
        encyu_stack(cnt, desc, kind, sub == 0, false);
    else
        encyu_single(cnt, desc, kind, sub == 0, false);
}

}  // namespace

/*
 * TKgrdisplay_encyu1, TKgrdisplay_encyu2, TKgrdisplay_encyu3,
 * TKgrdisplay_encyu4 --
 *      Recompute and draw a built cylinder or stacked cylinder in the
 *      form of its current sub-kind.
 */
void TKgrdisplay_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 8, false); }
void TKgrdisplay_encyu2(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 9, true); }
void TKgrdisplay_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 22, false); }
void TKgrdisplay_encyu4(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 23, true); }

void TKgrdisplay_tate_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 8, true, false); }
void TKgrdisplay_yoko_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 8, false, false); }
void TKgrdisplay_tate_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 22, true, false); }
void TKgrdisplay_yoko_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 22, false, false); }
void TKgrdisplay_tate_encyu2(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 9, true, false); }
void TKgrdisplay_yoko_encyu2(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 9, false, false); }
void TKgrdisplay_tate_encyu4(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 23, true, false); }
void TKgrdisplay_yoko_encyu4(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 23, false, false); }
