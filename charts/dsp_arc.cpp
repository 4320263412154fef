/*
 * dsp_arc.cpp - display of the pies (kinds 5 and 15): the slices built
 * at entry get the angles and boxes of the current values and are drawn
 * over the panel.
 */
#include "chart.h"

using namespace chart;

/*
 * TKgrdisplay_arc1, TKgrdisplay_arc2 --
 *      Recompute and draw a pie by its current sub-kind (0 in place, 1
 *      pulled out); a pie is drawn only in the sub-kind it was built in,
 *      whose item records it reads.
 */
void TKgrdisplay_arc1(Ktgrcnt *cnt, Ktgrhed *desc)
{
    int sub = ((Ktgrarc1 *)desc)->sub;
    if (sub == 0 || sub == 1)
        pie_run(cnt, desc, 5, sub == 1, false);
}

void TKgrdisplay_arc2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    int sub = ((Ktgrarc1 *)desc)->sub;
    if (sub == 0 || sub == 1)
        pie_run(cnt, desc, 15, sub == 1, false);
}

void TKgrdisplay_arc1_1(Ktgrcnt *cnt, Ktgrhed *desc) { pie_run(cnt, desc, 5, false, false); }
void TKgrdisplay_arc1_2(Ktgrcnt *cnt, Ktgrhed *desc) { pie_run(cnt, desc, 5, true, false); }
void TKgrdisplay_arc2_1(Ktgrcnt *cnt, Ktgrhed *desc) { pie_run(cnt, desc, 15, false, false); }
void TKgrdisplay_arc2_2(Ktgrcnt *cnt, Ktgrhed *desc) { pie_run(cnt, desc, 15, true, false); }
