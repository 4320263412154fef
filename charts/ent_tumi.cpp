/*
 * ent_tumi.cpp - entry of the stacked bars: kinds 7 and 17 (unsigned
 * parts from the base), 21, 121 and 25 (signed parts from a zero line),
 * standing (sub 0-2) or lying (sub 3-5).  Each part is a front, the face
 * along it and the face that closes the stack, in three result slots.
 */
#include "chart.h"

using namespace chart;

namespace {

long long slots(Ktgrhed *desc)
{
    int n = ((Ktgrtumi *)desc)->cnt;
    return 3LL * (n > 0 ? n : 0) + 1;
}

/* Registration, then the form of the sub-kind: 0-2 standing, 3-5 lying,
   any other none. */
void enter(Ktgrcnt *cnt, Ktgrhed *desc, int kind)
{
    enqueue(cnt, desc, kind, slots(desc));
    int sub = ((Ktgrtumi *)desc)->sub;
    if (sub >= 0 && sub <= 5)
        tumi_run(cnt, desc, kind, sub <= 2, true);
}

}  // namespace

Ktobj **TKenq_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 7, slots(desc)); }
Ktobj **TKenq_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 17, slots(desc)); }
Ktobj **TKenq_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 21, slots(desc)); }
Ktobj **TKenq_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 25, slots(desc)); }

/*
 * TKgrentry_tumi, TKgrentry_tumi2, TKgrentry_tumi3, TKgrentry_tumi4 --
 *      Register a stacked bar (kind 7, 17, 21 or 121, 25) and build it in
 *      the form its sub-kind selects; a sub-kind outside 0 to 5 leaves it
 *      registered with nothing built.
 */
void TKgrentry_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 7); }
void TKgrentry_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 17); }
void TKgrentry_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 21); }
void TKgrentry_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 25); }

void TKgrentry_tate_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 7, true, true); }
void TKgrentry_yoko_tumi(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 7, false, true); }
void TKgrentry_tate_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 17, true, true); }
void TKgrentry_yoko_tumi2(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 17, false, true); }
void TKgrentry_tate_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 21, true, true); }
void TKgrentry_yoko_tumi3(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 21, false, true); }
void TKgrentry_tate_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 25, true, true); }
void TKgrentry_yoko_tumi4(Ktgrcnt *cnt, Ktgrhed *desc) { tumi_run(cnt, desc, 25, false, true); }
