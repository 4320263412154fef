/*
 * chartdsp.cpp - chart display: TKgrdisplay and its wrappers, and the
 * display of one chart (TK_grdisplay) with the kinds' display routines
 * in one table.
 */
#include "chart.h"

namespace {

/* The display routine of every kind number (112 as bar3, 121 as tumi3);
   kind 18's takes the redisplay flag and is called apart. */
chart::Display display_of(int kind)
{
    switch (kind) {
    case 1: return TKgrdisplay_line;
    case 2: return TKgrdisplay_area1;
    case 3: return TKgrdisplay_area2;
    case 4: return TKgrdisplay_lader;
    case 5: return TKgrdisplay_arc1;
    case 6: return TKgrdisplay_bar;
    case 7: return TKgrdisplay_tumi;
    case 8: return TKgrdisplay_encyu1;
    case 9: return TKgrdisplay_encyu2;
    case 10: return TKgrdisplay_chart;
    case 11: return TKgrdisplay_line2;
    case 12: case 112: return TKgrdisplay_bar3;
    case 13: return TKgrdisplay_line3;
    case 14: return TKgrdisplay_chart2;
    case 15: return TKgrdisplay_arc2;
    case 16: return TKgrdisplay_bar2;
    case 17: return TKgrdisplay_tumi2;
    case 19: return TKgrdisplay_tline2;
    case 20: return TKgrdisplay_tline3;
    case 21: case 121: return TKgrdisplay_tumi3;
    case 22: return TKgrdisplay_encyu3;
    case 23: return TKgrdisplay_encyu4;
    case 24: return TKgrdisplay_bar4;
    case 25: return TKgrdisplay_tumi4;
    case 26: return TKgrdisplay_line4;
    default: return NULL;
    }
}

}  // namespace

/*
 * TK_grdisplay --
 *      Recomputes and draws one chart: nothing for a descriptor that was
 *      never entered; otherwise the kind's display routine runs (kind 18
 *      with redisp), the flag becomes 1 and the connection is flushed.
 */
void TK_grdisplay(Ktgrcnt *cnt, Ktgrhed *desc, int redisp)
{
    if (!cnt || !desc || desc->id == NULL)
        return;
    if (desc->kind == 18) {
        TKgrdisplay_indicator(cnt, desc, redisp);
    } else {
        chart::Display d = display_of(desc->kind);
        if (d)
            d(cnt, desc);
    }
    desc->flag = 1;
    TKsync(cnt->core);
}

/*
 * TKgrdisplay --
 *      Chart display.  With a context: one descriptor (mode 0), each of a
 *      NULL-terminated array (mode 1) or every registered chart in
 *      registration order (mode 2) is recomputed; the objects queued in
 *      the batch are drawn with one toolkit call; redisp 1 then draws
 *      the background and every chart again (kind 18 with redisp 0).
 */
void TKgrdisplay(Ktgrcnt *cnt, int mode, void *desc, int redisp)
{
    if (!cnt)
        return;
    if (mode == 0) {
        TK_grdisplay(cnt, (Ktgrhed *)desc, redisp);
    } else if (mode == 1) {
        Ktgrhed **arr = (Ktgrhed **)desc;
        for (int i = 0; arr && arr[i]; i++)
            TK_grdisplay(cnt, arr[i], redisp);
    } else if (mode == 2) {
        int count = cnt->que.count;
        KtgrQ *e = (KtgrQ *)cnt->que.top;
        for (int i = 0; i < count && e; i++) {
            KtgrQ *next = (KtgrQ *)e->hed.fore;
            TK_grdisplay(cnt, e->obj, redisp);
            e = next;
        }
    }
    chart::batch_drain(cnt, false);
    if (redisp == 1)
        chart::redisplay_all(cnt);
}

void TKgrdisplayS(Ktgrcnt *cnt, int mode, Ktgrhed *desc, int redisp)
{
    (void)mode;
    TKgrdisplay(cnt, 0, desc, redisp);
}

void TKgrdisplaySingle(Ktgrcnt *cnt, Ktgrhed *desc, int redisp)
{
    TKgrdisplay(cnt, 0, desc, redisp);
}

void TKgrdisplayA(Ktgrcnt *cnt, int mode, Ktgrhed **descs, int redisp)
{
    (void)mode;
    TKgrdisplay(cnt, 1, descs, redisp);
}

void TKgrdisplayArray(Ktgrcnt *cnt, Ktgrhed **descs, int redisp)
{
    TKgrdisplay(cnt, 1, descs, redisp);
}

void TKgrdisplayAll(Ktgrcnt *cnt, int redisp)
{
    TKgrdisplay(cnt, 2, NULL, redisp);
}
