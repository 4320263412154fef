/*
 * chartent.cpp - chart entry: TKgrentry and its wrappers, the entry of
 * one chart (TK_grentry) with the kinds' builders in one table, and the
 * batch queue that entry fills and both halves drain.
 */
#include "chart.h"

extern "C" {
__attribute__((visibility("default"))) CQcnt tree_cnt;
__attribute__((visibility("default"))) KtobjQ *treeq;
}

namespace {

/* The indicator's builder answers the value it shows; entry has no use
   for it. */
void enter_indicator(Ktgrcnt *cnt, Ktgrhed *desc) { TKgrentry_indicator(cnt, desc); }

/* The builder of every kind number; 112 is built as bar3, 121 as tumi3.
   A null builder (a kind outside the table, or one whose module is not
   linked) builds and registers nothing. */
chart::Builder builder_of(int kind)
{
    switch (kind) {
    case 1: return TKgrentry_line;
    case 2: return TKgrentry_area1;
    case 3: return TKgrentry_area2;
    case 4: return TKgrentry_lader;
    case 5: return TKgrentry_arc1;
    case 6: return TKgrentry_bar;
    case 7: return TKgrentry_tumi;
    case 8: return TKgrentry_encyu1;
    case 9: return TKgrentry_encyu2;
    case 10: return TKgrentry_chart;
    case 11: return TKgrentry_line2;
    case 12: case 112: return TKgrentry_bar3;
    case 13: return TKgrentry_line3;
    case 14: return TKgrentry_chart2;
    case 15: return TKgrentry_arc2;
    case 16: return TKgrentry_bar2;
    case 17: return TKgrentry_tumi2;
    case 18: return enter_indicator;
    case 19: return TKgrentry_tline2;
    case 20: return TKgrentry_tline3;
    case 21: case 121: return TKgrentry_tumi3;
    case 22: return TKgrentry_encyu3;
    case 23: return TKgrentry_encyu4;
    case 24: return TKgrentry_bar4;
    case 25: return TKgrentry_tumi4;
    case 26: return TKgrentry_line4;
    default: return NULL;
    }
}

}  // namespace

/*
 * TK_grentry --
 *      Builds one chart: a descriptor entered before is left as it is;
 *      otherwise the kind's builder registers and builds it (a kind
 *      without one does neither), the descriptor's flag becomes 1 and the
 *      panel's connection is flushed.
 */
void TK_grentry(Ktgrcnt *cnt, Ktgrhed *desc)
{
    if (!cnt || !desc || desc->id != NULL)
        return;
    chart::Builder b = builder_of(desc->kind);
    if (b)
        b(cnt, desc);
    desc->flag = 1;
    TKsync(cnt->core);
}

/*
 * TKgrentry --
 *      Chart entry.  Empties the batch queue; then, with a context, builds
 *      one descriptor (mode 0) or each of a NULL-terminated array (mode
 *      1), enters the objects the builders queued with one toolkit call
 *      and, when redisp is 1, draws the background and every chart again.
 */
void TKgrentry(Ktgrcnt *cnt, int mode, void *desc, int redisp)
{
    CQini(&tree_cnt);
    treeq = NULL;
    if (!cnt)
        return;
    if (mode == 0) {
        TK_grentry(cnt, (Ktgrhed *)desc);
    } else if (mode == 1) {
        Ktgrhed **arr = (Ktgrhed **)desc;
        for (int i = 0; arr && arr[i]; i++)
            TK_grentry(cnt, arr[i]);
    }
    chart::batch_drain(cnt, true);
    if (redisp == 1)
        chart::redisplay_all(cnt);
}

void TKgrentryS(Ktgrcnt *cnt, int mode, Ktgrhed *desc, int redisp)
{
    (void)mode;
    TKgrentry(cnt, 0, desc, redisp);
}

void TKgrentrySingle(Ktgrcnt *cnt, Ktgrhed *desc, int redisp)
{
    TKgrentry(cnt, 0, desc, redisp);
}

void TKgrentryA(Ktgrcnt *cnt, int mode, Ktgrhed **descs, int redisp)
{
    (void)mode;
    TKgrentry(cnt, 1, descs, redisp);
}

void TKgrentryArray(Ktgrcnt *cnt, Ktgrhed **descs, int redisp)
{
    TKgrentry(cnt, 1, descs, redisp);
}
