/*
 * ent_arc.cpp - entry of the pies: kind 5 (a colour per slice) and kind
 * 15 (a pattern per slice), with the slices in place (sub 0) or pulled
 * out (sub 1); one pie-slice arc per item in result slot i.
 */
#include "chart.h"

using namespace chart;

namespace {

long long slots(Ktgrhed *desc)
{
    int n = ((Ktgrarc1 *)desc)->cnt;
    return (n > 0 ? n : 0) + 1LL;
}

}  // namespace

Ktobj **TKenq_arc1(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 5, slots(desc)); }
Ktobj **TKenq_arc2(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 15, slots(desc)); }

/*
 * TKgrentry_arc1, TKgrentry_arc2 --
 *      Register a pie of kind 5 or 15 and build it by its sub-kind: 0
 *      slices in place, 1 with pulled slices; any other sub-kind leaves
 *      it registered with nothing built.
 */
void TKgrentry_arc1(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_arc1(cnt, desc);
    int sub = ((Ktgrarc1 *)desc)->sub;
    if (sub == 0)
        TKgrentry_arc1_1(cnt, desc);
    else if (sub == 1)
        TKgrentry_arc1_2(cnt, desc);
}

void TKgrentry_arc2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_arc2(cnt, desc);
    int sub = ((Ktgrarc1 *)desc)->sub;
    if (sub == 0)
        TKgrentry_arc2_1(cnt, desc);
    else if (sub == 1)
        TKgrentry_arc2_2(cnt, desc);
}

/* The sub-kind builders: the number of slices built. */
int TKgrentry_arc1_1(Ktgrcnt *cnt, Ktgrhed *desc) { return pie_run(cnt, desc, 5, false, true); }
int TKgrentry_arc1_2(Ktgrcnt *cnt, Ktgrhed *desc) { return pie_run(cnt, desc, 5, true, true); }
int TKgrentry_arc2_1(Ktgrcnt *cnt, Ktgrhed *desc) { return pie_run(cnt, desc, 15, false, true); }
int TKgrentry_arc2_2(Ktgrcnt *cnt, Ktgrhed *desc) { return pie_run(cnt, desc, 15, true, true); }
