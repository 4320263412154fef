/*
 * dsp_area.cpp - display of the area charts (kinds 2 and 3): the
 * polygons built at entry get the colours and outline of the current
 * values and are drawn over the panel.
 */
#include "chart.h"

using namespace chart;

/*
 * TKgrdisplay_area1, TKgrdisplay_area2 --
 *      Recompute every polygon of a built area chart in place (bigger
 *      point arrays, and for kind 3 new polygons, when counts grew) and
 *      draw it; the old image is not erased.  Nothing for a chart that
 *      was not built.
 */
void TKgrdisplay_area1(Ktgrcnt *cnt, Ktgrhed *desc) { area_run(cnt, desc, 2, false); }
void TKgrdisplay_area2(Ktgrcnt *cnt, Ktgrhed *desc) { area_run(cnt, desc, 3, false); }
