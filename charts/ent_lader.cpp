/*
 * ent_lader.cpp - entry of the radar chart (kind 4): an axis line and a
 * label per axis, and the closed data line through the value points.
 */
#include "chart.h"

using namespace chart;

Ktobj **TKenq_lader(Ktgrcnt *cnt, Ktgrhed *desc)
{
    int n = ((Ktgrlader *)desc)->cnt;
    return enqueue(cnt, desc, 4, 2LL * (n > 0 ? n : 0) + 2);
}

/*
 * TKgrentry_lader --
 *      Registers a radar chart and builds it: for each axis its line
 *      (slot 2i) and label (slot 2i + 1), entered in that order, then the
 *      data line (slot 2 cnt), entered last.  Values below min are raised
 *      to min in the descriptor's array.
 */
void TKgrentry_lader(Ktgrcnt *cnt, Ktgrhed *desc)
{
    TKenq_lader(cnt, desc);
    lader_run(cnt, desc, true);
}
