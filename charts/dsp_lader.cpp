/*
 * dsp_lader.cpp - display of the radar chart (kind 4): the axes, labels
 * and data line built at entry are placed from the current fields and
 * values and drawn over the panel.
 */
#include "chart.h"

using namespace chart;

/*
 * TKgrdisplay_lader --
 *      Recomputes a built radar chart in place and draws each axis line,
 *      its label, and the data line; values below min are raised to min
 *      in the descriptor's array.  A changed number of axes gets new
 *      records for the axes added and leaves those removed empty.
 *      Nothing is erased first.
 */
void TKgrdisplay_lader(Ktgrcnt *cnt, Ktgrhed *desc) { lader_run(cnt, desc, false); }
