/*
 * ent_bar.cpp - entry of the single bars: kinds 6 and 16 (measured from
 * 0), 12, 112 and 24 (from a zero line), each standing or lying.  A bar
 * is a front and two depth faces, in result slots 0 to 2.
 */
#include "chart.h"

using namespace chart;

namespace {

/*
 * build --
 *      The front and faces of a registered bar of kind 6, 12 (also 112),
 *      16 or 24 in the form tate (standing) or lying, computed from the
 *      descriptor and entered into the context's panel: the faces before
 *      the front for kind 12, after it otherwise.  Nothing for a
 *      descriptor that is not registered or was built before.
 */
void build(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool tate)
{
    ChartQ *st = state(desc);
    if (!st || st->built || st->kind != kind)
        return;
    Ktobj **res = desc->obj;
    if (kind == 6 || kind == 12) {
        res[0] = &new_front()->hed;
        res[1] = &new_face()->hed;
        res[2] = &new_face()->hed;
    } else {
        res[0] = &new_nfront()->hed;
        res[1] = &new_nface()->hed;
        res[2] = &new_nface()->hed;
    }
    res[3] = NULL;
    switch (kind) {
    case 6: bar6_set((Ktgrbar *)desc, tate, true, res); break;
    case 12: bar12_set((Ktgrbar *)desc, tate, true, res); break;
    case 16: bar16_set((Ktgrbar2 *)desc, tate, false, true, res); break;
    default: bar16_set((Ktgrbar2 *)desc, tate, true, true, res); break;
    }
    st->built = 1;
    if (kind == 12) {
        TKentry(cnt->core, 0, res[1]);
        TKentry(cnt->core, 0, res[2]);
        TKentry(cnt->core, 0, res[0]);
    } else {
        for (int i = 0; i < 3; i++)
            TKentry(cnt->core, 0, res[i]);
    }
}

/* Registration, then the form of the sub-kind: 0-2 standing, 3-5 lying,
   any other none. */
void enter(Ktgrcnt *cnt, Ktgrhed *desc, int kind)
{
    enqueue(cnt, desc, kind, 4);
    int sub = ((Ktgrbar *)desc)->sub;
    if (sub >= 0 && sub <= 5)
        build(cnt, desc, kind, sub <= 2);
}

}  // namespace

Ktobj **TKenq_bar(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 6, 4); }
Ktobj **TKenq_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 16, 4); }
Ktobj **TKenq_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 12, 4); }
Ktobj **TKenq_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 24, 4); }

/*
 * TKgrentry_bar, TKgrentry_bar2, TKgrentry_bar3, TKgrentry_bar4 --
 *      Register a bar (kind 6, 16, 12 or 112, 24) and build it in the
 *      form its sub-kind selects; a sub-kind outside 0 to 5 leaves it
 *      registered with nothing built.
 */
void TKgrentry_bar(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 6); }
void TKgrentry_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 16); }
void TKgrentry_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 12); }
void TKgrentry_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 24); }

void TKgrentry_tate_bar(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 6, true); }
void TKgrentry_yoko_bar(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 6, false); }
void TKgrentry_tate_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 16, true); }
void TKgrentry_yoko_bar2(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 16, false); }
void TKgrentry_tate_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 12, true); }
void TKgrentry_yoko_bar3(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 12, false); }
void TKgrentry_tate_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 24, true); }
void TKgrentry_yoko_bar4(Ktgrcnt *cnt, Ktgrhed *desc) { build(cnt, desc, 24, false); }
