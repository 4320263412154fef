// Fuzz target: the expression evaluator.  The input is one expression
// text, evaluated for a data field of a panel whose display has labelled
// fields of every value kind and a table of data-field cells; the first
// byte chooses a top-level or a nested evaluation and which object it is
// for.  Dependencies the evaluations record are dropped again, so that
// the index stays small.
#include "fuzzpanel.h"

#include <string>
#include <vector>

namespace {

char *s(const char *t) { return const_cast<char *>(t); }

Ktidata field(int type, void *data, int x)
{
    Ktidata f;
    memset(&f, 0, sizeof f);
    f.hed.type = KOIDATA;
    f.hed.flag = 1;
    f.mode = 1;
    f.x = x;
    f.y = 2;
    f.w = 10;
    f.h = 10;
    f.c = 4;
    f.fc = s("#000000000");
    f.bc = s("#255255255");
    f.hc = s("#255255255");
    f.sc = s("#000000000");
    f.type = type;
    f.data = (int *)data;
    return f;
}

struct World {
    int iv = 3;
    float fv = 0.5f;
    char sv[8] = "abc";
    Ktidata a, f, str, loose;
    Kttable tbl;
    KtobjQ entered;
    Kttbinf inf;
    int cellv[6] = {1, 2, 3, 4, 5, 6};
    Ktidat2 cells[6];
    Ktidat2 *cellp[6];
    Ktidata *objs[4];
};

World *world(Ktcore *core)
{
    static World *w = [core] {
        setenv("KTTBERR", "off", 1);
        World *w = new World();
        w->a = field(0, &w->iv, 0);
        w->f = field(3, &w->fv, 12);
        w->str = field(7, w->sv, 24);
        w->loose = field(1, &w->iv, 36);
        TKentry(core, 0, &w->a);
        TKentry(core, 0, &w->f);
        TKentry(core, 0, &w->str);
        memset(&w->tbl, 0, sizeof w->tbl);
        w->tbl.hed.type = KOTABLE;
        w->tbl.hed.flag = 1;
        memset(&w->entered, 0, sizeof w->entered);
        w->tbl.hed.id = (QID)&w->entered;
        memset(&w->inf, 0, sizeof w->inf);
        w->inf.lct = 2;
        w->inf.cct = 3;
        for (int i = 0; i < 6; i++) {
            memset(&w->cells[i], 0, sizeof w->cells[i]);
            w->cells[i].idata = field(i == 5 ? 7 : 0, i == 5 ? (void *)w->sv : &w->cellv[i], 2 * i);
            w->cells[i].idata.hed.type = -8;
            w->cells[i].idata.id = (XID)&w->tbl;
            w->cells[i].line = i / 3;
            w->cells[i].clum = i % 3;
            w->cellp[i] = i == 4 ? nullptr : &w->cells[i];
            if (i != 4)
                TKentry(core, 0, &w->cells[i]);
        }
        w->inf.idata = w->cellp;
        w->tbl.inf = (int *)&w->inf;
        Ktlabel l[] = {{s("a"), &w->a.hed},     {s("f"), &w->f.hed},   {s("s"), &w->str.hed},
                       {s("x"), &w->loose.hed}, {s("T"), &w->tbl.hed}, {s("a_1"), &w->a.hed},
                       {nullptr, nullptr}};
        TKlabelent(core->root, l);
        w->objs[0] = nullptr;
        w->objs[1] = &w->a;
        w->objs[2] = &w->cells[0].idata;
        w->objs[3] = &w->loose;
        return w;
    }();
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Ktcore *core = fz::panel();
    World *w = world(core);
    if (size == 0)
        return 0;
    std::string text((const char *)data + 1, size - 1);
    Ktobj *obj = (Ktobj *)w->objs[data[0] & 3];
    double v = 0;
    TKexpression(core, obj, &text[0], &v, (data[0] >> 2) & 1);
    if (obj)
        TKindexdel(core->root, obj);
    return 0;
}
