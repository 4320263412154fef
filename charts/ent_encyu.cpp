/*
 * ent_encyu.cpp - entry of the cylinders: kinds 8 and 22 (one cylinder)
 * and kinds 9 and 23 (stacked cylinders), standing (sub 0) or lying
 * (sub 1).  A cylinder is a base ellipse, a body, an outline and a far
 * ellipse.
 */
#include "chart.h"

using namespace chart;

namespace {

long long parts(Ktgrhed *desc)
{
    int n = ((Ktgrencyu2 *)desc)->cnt;
    return n > 0 ? n : 0;
}

/* Registration, then the form of the sub-kind: 0 standing, 1 lying, any
   other none. */
void enter(Ktgrcnt *cnt, Ktgrhed *desc, int kind, bool stack)
{
    enqueue(cnt, desc, kind, stack ? 4 * parts(desc) + 1 : 5);
    int sub = ((Ktgrencyu1 *)desc)->sub;
    if (sub != 0 && sub != 1)
        return;
    if (stack)
        encyu_stack(cnt, desc, kind, sub == 0, true);
    else
        encyu_single(cnt, desc, kind, sub == 0, true);
}

}  // namespace

Ktobj **TKenq_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 8, 5); }
Ktobj **TKenq_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { return enqueue(cnt, desc, 22, 5); }
Ktobj **TKenq_encyu2(Ktgrcnt *cnt, Ktgrhed *desc)
{
    return enqueue(cnt, desc, 9, 4 * parts(desc) + 1);
}
Ktobj **TKenq_encyu4(Ktgrcnt *cnt, Ktgrhed *desc)
{
    return enqueue(cnt, desc, 23, 4 * parts(desc) + 1);
}

/*
 * TKgrentry_encyu1, TKgrentry_encyu2, TKgrentry_encyu3,
 * TKgrentry_encyu4 --
 *      Register a cylinder (kind 8 or 22) or stacked cylinder (kind 9 or
 *      23) and build it standing (sub 0) or lying (sub 1); any other
 *      sub-kind leaves it registered with nothing built.
 */
void TKgrentry_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 8, false); }
void TKgrentry_encyu2(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 9, true); }
void TKgrentry_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 22, false); }
void TKgrentry_encyu4(Ktgrcnt *cnt, Ktgrhed *desc) { enter(cnt, desc, 23, true); }

void TKgrentry_tate_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 8, true, true); }
void TKgrentry_yoko_encyu1(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 8, false, true); }
void TKgrentry_tate_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 22, true, true); }
void TKgrentry_yoko_encyu3(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_single(cnt, desc, 22, false, true); }
void TKgrentry_tate_encyu2(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 9, true, true); }
void TKgrentry_yoko_encyu2(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 9, false, true); }
void TKgrentry_tate_encyu4(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 23, true, true); }
void TKgrentry_yoko_encyu4(Ktgrcnt *cnt, Ktgrhed *desc) { encyu_stack(cnt, desc, 23, false, true); }
