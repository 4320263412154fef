/*
 * dsp_tumi.cpp - display of the stacked bars (kinds 7, 17, 21, 121 and
 * 25): the parts' records built at entry are recomputed from the
 * descriptor's current values and drawn over the panel.
 */
#include "chart.h"

using namespace chart;

namespace {

/* The form of the current sub-kind: 0-2 standing, 3-5 lying, any other
   none. */
void dispatch(Ktgrcnt *cnt, Ktgrhed *desc, int kind)
{
    int sub = ((Ktgrtumi *)desc)->sub;
    if (sub >= 0 && sub <= 5)
        tumi_run(cnt, desc, kind, sub <= 2, false);
}

}  // namespace

/*
 * TKgrdisplay_tumi, TKgrdisplay_tumi2, TKgrdisplay_tumi3,
 * TKgrdisplay_tumi4 --
 *      Recompute and draw a built stacked bar in the form of its current
 *      sub-kind.
 */
void TKgrdisplay_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 7); }
void TKgrdisplay_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 17); }
void TKgrdisplay_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 21); }
void TKgrdisplay_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 25); }

void TKgrdisplay_tate_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 7, true, false); }
void TKgrdisplay_yoko_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 7, false, false); }
void TKgrdisplay_tate_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 17, true, false); }
void TKgrdisplay_yoko_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 17, false, false); }
void TKgrdisplay_tate_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 21, true, false); }
void TKgrdisplay_yoko_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 21, false, false); }
void TKgrdisplay_tate_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 25, true, false); }
void TKgrdisplay_yoko_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 25, false, false); }
