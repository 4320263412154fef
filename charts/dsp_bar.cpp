/*
 * dsp_bar.cpp - display of the single bars (kinds 6, 16, 12, 112 and
 * 24): the front and faces built at entry are recomputed from the
 * descriptor's current value and drawn over the panel in entry order.
 */
#include "chart.h"

using namespace chart;

namespace {

/*
 * show --
 *      Recomputes a built bar of kind (12 also for 112) in the form tate
 *      (standing) or lying and draws its three records; nothing for a bar
 *      that was not built.
 */
void show(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate)
{
    if (!built_as(desc, kind) || !desc->obj[0])
        return;
    Ktobj **res = desc->obj;
    switch (kind) {
    case 6: bar6_set((Ktgrbar *)desc, tate, false, res); break;
    case 12: bar12_set((Ktgrbar *)desc, tate, false, res); break;
    case 16: bar16_set((Ktgrbar2 *)desc, tate, false, false, res); break;
    default: bar16_set((Ktgrbar2 *)desc, tate, true, false, res); break;
    }
    if (kind == 12) {
        TKdisplay(cnt->core, 0, res[1]);
        TKdisplay(cnt->core, 0, res[2]);
        TKdisplay(cnt->core, 0, res[0]);
    } else {
        for (int i = 0; i < 3; i++)
            TKdisplay(cnt->core, 0, res[i]);
    }
}

/* The form of the current sub-kind: 0-2 standing, 3-5 lying, any other
   none. */
void dispatch(Ktgrcnt *cnt, Ktgrhed *desc, int kind)
{
    int sub = ((Ktgrbar *)desc)->sub;
    if (sub >= 0 && sub <= 5)
        show(cnt, desc, kind, sub <= 2);
}

}  // namespace

/*
 * TKgrdisplay_bar, TKgrdisplay_bar2, TKgrdisplay_bar3, TKgrdisplay_bar4 --
 *      Recompute and draw a bar in the form of its current sub-kind.
 */
void TKgrdisplay_bar(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 6); }
void TKgrdisplay_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 16); }
void TKgrdisplay_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 12); }
void TKgrdisplay_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { dispatch(cnt, desc, 24); }

void TKgrdisplay_tate_bar(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 6, true); }
void TKgrdisplay_yoko_bar(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 6, false); }
void TKgrdisplay_tate_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 16, true); }
void TKgrdisplay_yoko_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 16, false); }
void TKgrdisplay_tate_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 12, true); }
void TKgrdisplay_yoko_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 12, false); }
void TKgrdisplay_tate_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 24, true); }
void TKgrdisplay_yoko_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { show(cnt, desc, 24, false); }
