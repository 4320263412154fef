// Labels, the dependency index and the expression evaluator: results and
// error codes, references to labelled fields and table cells, the
// dependencies an evaluation records, what an update visits, cycles, and
// the error report on standard output.
//
// Computed fields are typed data fields.  This program defines their value
// query and refresh itself, as the smallest form the index needs: a field
// with mode bit 0x100 evaluates its expression `chk` into its double
// variable, and a refresh is logged, evaluates the field again and
// updates its own dependents.
#include "../controls/ctl.h"

#include <cmath>
#include <string>
#include <vector>

using ctl::str;

namespace {

std::vector<Ktdata3 *> refreshed;
// Whether a refresh evaluates the field again (which rewrites its place
// in the index) or is only logged.
bool reevaluate = true;

}  // namespace

extern "C" int TKd3data(Ktcore *core, Ktdata3 *f, double *data)
{
    if (!f->hed.id)
        return 8;
    if (f->mode & 0x100) {
        if (!f->chk)
            return 6;
        int r = TKexpression(core, (Ktobj *)f, f->chk, data, 0);
        if (r == 0)
            *(double *)f->data = *data;
        return r;
    }
    *data = *(double *)f->data;
    return 0;
}

extern "C" void TKchdata3(Ktcore *core, Ktdata3 *f)
{
    refreshed.push_back(f);
    if (!reevaluate)
        return;
    double v;
    TKd3data(core, f, &v);
    TKupdate(core->root, (Ktobj *)f, 0, 0);
}

namespace {

Ktidata field(int type, void *data, int x = 10, int y = 10)
{
    Ktidata f;
    memset(&f, 0, sizeof f);
    f.hed.type = KOIDATA;
    f.hed.flag = 1;
    f.mode = 1;
    f.x = x;
    f.y = y;
    f.w = 80;
    f.h = 20;
    f.c = 8;
    f.fc = str("#000000000");
    f.bc = str("#255255255");
    f.hc = str("#255255255");
    f.sc = str("#128128128");
    f.posi = 1;
    f.type = type;
    f.prec = 2;
    f.data = (int *)data;
    return f;
}

// A computed typed field with expression chk and a double variable.
Ktdata3 computed(const char *chk, double *var)
{
    Ktdata3 f;
    memset(&f, 0, sizeof f);
    f.hed.type = KODATA3;
    f.hed.flag = 1;
    f.mode = 0x100;
    f.chk = str(chk);
    f.data = (int *)var;
    return f;
}

class ExpressionTest : public ::testing::Test {
protected:
    ctl::Records records;
    void SetUp() override
    {
        refreshed.clear();
        reevaluate = true;
        scr.reset(new ctl::Screen());
        ASSERT_NE(scr->root, nullptr);
        desc = ctl::panel(KWORK, 40, 40, 300, 200);
        core = scr->open(&desc);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        if (core)
            TKdelete(core, 2, NULL);
        scr.reset();
    }
    // Register obj under name.
    void label(const char *name, void *obj)
    {
        Ktlabel l[2] = {{str(name), (Ktobj *)obj}, {nullptr, nullptr}};
        TKlabelent(scr->root, l);
    }
    int eval(const char *s, double *v, Ktobj *obj = nullptr, int flag = 1)
    {
        return TKexpression(core, obj, str(s), v, flag);
    }
    // The dependents recorded for source obj (per cell "l,c:" for a
    // table), as text.
    std::string deps(void *obj, const std::vector<std::pair<void *, const char *>> &names)
    {
        auto name = [&](Ktobj *o) {
            for (auto &n : names)
                if (n.first == o)
                    return std::string(n.second);
            return std::string("?");
        };
        std::string out;
        for (QID e = scr->root->id->index.top; e; e = e->fore) {
            Ktindexq *x = (Ktindexq *)e;
            if (x->obj != (Ktobj *)obj)
                continue;
            auto list = [&](CQcnt *d) {
                for (QID q = d->top; q; q = q->fore) {
                    EXPECT_EQ(((Ktdistq *)q)->core, core);
                    out += " " + name(((Ktdistq *)q)->obj);
                }
            };
            if (x->fltb)
                for (QID c = x->cell.top; c; c = c->fore) {
                    Ktcellq *cell = (Ktcellq *)c;
                    out += " " + std::to_string(cell->line) + "," + std::to_string(cell->clum) + ":";
                    list(&cell->dist);
                }
            else
                list(&x->dist);
        }
        return out;
    }
    std::unique_ptr<ctl::Screen> scr;
    Ktpanel desc;
    Ktcore *core = nullptr;
};

// The evaluator's results and error codes over numbers alone.
TEST_F(ExpressionTest, ResultsAndErrorCodes)
{
    std::string open31(31, '('), close31(31, ')');
    std::string n31 = open31 + "5" + close31, n32 = "(" + n31 + ")";
    struct Case {
        std::string text;
        int code;
        double value;
    } cases[] = {
        {"1+2*3", 0, 7},
        {"(1+2)*3", 0, 9},
        {"2**3**2", 0, 64},
        {"8/2/2", 0, 2},
        {"-2**2", 0, 4},
        {"1 000", 0, 1000},
        {" 1 + 2 * ( 3 - 1 ) / 4 ", 0, 2},
        {"2-3*4-5", 0, -15},
        {"1+2**2*3", 0, 13},
        {"1-2**2-1", 0, -4},
        {"1+2*3**2-1", 0, 18},
        {".5*4", 0, 2},
        {"1.", 0, 1},
        {"1e+5", 0, 100000},
        {"1.5E-2", 0, 0.015},
        {"+3-1", 0, 2},
        {n31, 0, 5},
        {"1e5", 3, 0},
        {"1e", 3, 0},
        {"1e+", 3, 0},
        {"1.2.3", 2, 0},
        {"+", 4, 0},
        {".", 4, 0},
        {"-.", 4, 0},
        {"-(1)", 4, 0},
        {"2*-(1)", 4, 0},
        {"-a", 4, 0},
        {"", 13, 0},
        {"    ", 13, 0},
        {"1+", 9, 0},
        {"(1+2", 10, 0},
        {"1+2)", 10, 0},
        {"(1))", 10, 0},
        {n32, 10, 0},
        {"1$", 12, 0},
        {"(1)2", 12, 0},
        {"*1", 11, 0},
        {"1*/2", 11, 0},
        {"()", 11, 0},
        {"1+$", 11, 0},
        {"unknown", 8, 0},
    };
    for (auto &k : cases) {
        double v = -12345;
        int r = eval(k.text.c_str(), &v, nullptr, 0);
        EXPECT_EQ(r, k.code) << "\"" << k.text << "\"";
        if (k.code == 0 && r == 0) {
            EXPECT_DOUBLE_EQ(v, k.value) << "\"" << k.text << "\"";
        }
    }
    double v;
    ASSERT_EQ(eval("1/0", &v), 0);
    EXPECT_TRUE(std::isinf(v));
    // the operator table
    const char *ops[] = {"+", "-", "*", "/", "**"};
    int lv[] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; i++) {
        EXPECT_STREQ(tb_func[i].op, ops[i]);
        EXPECT_EQ(tb_func[i].lv, lv[i]);
    }
    EXPECT_DOUBLE_EQ(tb_func[4].func(2, 10), 1024);
}

// Long and deeply nested texts end with a value or an error code, never
// with a stack overflow.
TEST_F(ExpressionTest, LongAndDeepTextsAreBounded)
{
    std::string sum = "1";
    for (int i = 1; i < 200000; i++)
        sum += "+1";
    double v;
    ASSERT_EQ(eval(sum.c_str(), &v), 0);
    EXPECT_DOUBLE_EQ(v, 200000);
    std::string deep(200000, '(');
    EXPECT_EQ(eval(deep.c_str(), &v), 10);
    std::string pow = "1";
    for (int i = 0; i < 100000; i++)
        pow += "**1*2";
    EXPECT_EQ(eval(pow.c_str(), &v), 0);
}

// References to labelled fields and table cells, and what each wrong form
// gives.
TEST_F(ExpressionTest, ReferencesToFieldsAndCells)
{
    int iv = 21;
    float fv = 1.5f;
    char sv[16] = "text";
    int hv = 255;
    Ktidata &a = records.keep(field(0, &iv));
    Ktidata &f = records.keep(field(3, &fv, 10, 40));
    Ktidata &s = records.keep(field(7, sv, 10, 70));
    Ktidata &h = records.keep(field(1, &hv, 10, 100));
    Ktidata &gone = records.keep(field(0, &iv, 10, 130));
    for (Ktidata *x : {&a, &f, &s, &h})
        TKentry(core, 0, x);
    label("a", &a);
    label("f", &f);
    label("s", &s);
    label("h", &h);
    label("gone", &gone);
    Kttext &t = records.keep(Kttext{});
    t.hed.type = KOTEXT;
    t.hed.flag = 1;
    t.fc = t.bc = str("#000000000");
    t.text = str("x");
    TKentry(core, 0, &t);
    label("text", &t);
    std::string name64(64, 'n'), name65(65, 'n');
    label(name64.c_str(), &a);

    // a table of 3 lines and 4 columns whose cells are data fields
    Kttable &tbl = records.keep(Kttable{});
    tbl.hed.type = KOTABLE;
    tbl.hed.flag = 1;
    label("T", &tbl);
    double dummy;
    EXPECT_EQ(TKtbdata(&tbl.hed, 0, 0, &dummy), 8) << "not entered";
    EXPECT_EQ(eval("T[0][0]", &dummy), 8);
    KtobjQ entered{};
    tbl.hed.id = (QID)&entered;
    EXPECT_EQ(TKtbdata(&tbl.hed, 0, 0, &dummy), 5) << "never drawn";
    Kttbinf &inf = records.keep(Kttbinf{});
    inf.lct = 3;
    inf.cct = 4;
    inf.dct = 12;
    std::vector<Ktidat2 *> cells(12, nullptr);
    static int cv[12];
    static char ctext[8] = "abc";
    for (int l = 0; l < 3; l++)
        for (int c = 0; c < 4; c++) {
            if (l == 2 && c == 0)
                continue;       // no cell there
            Ktidat2 &cell = records.keep(Ktidat2{});
            bool text = l == 0 && c == 0;
            cell.idata = field(text ? 7 : 0, text ? (void *)ctext : (void *)&cv[c + 4 * l],
                               120 + 40 * c, 10 + 25 * l);
            cell.idata.hed.type = -8;
            cell.idata.w = 36;
            cell.idata.id = (XID)&tbl;
            cell.line = l;
            cell.clum = c;
            cv[c + 4 * l] = 100 * l + c;
            cells[c + 4 * l] = &cell;
            TKentry(core, 0, &cell);
        }
    inf.idata = cells.data();
    tbl.inf = (int *)&inf;

    struct Case {
        std::string text;
        int code;
        double value;
    } cases[] = {
        {"a*2", 0, 42},
        {"f+1", 0, 2.5},
        {"h", 0, 255},
        {"a+f*2", 0, 24},
        {name64 + "+1", 0, 22},
        {name65, 5, 0},
        {"s", 6, 0},
        {"gone", 8, 0},
        {"nobody+1", 8, 0},
        {"a[1][2]", 7, 0},
        {"text", 7, 0},
        {"T[2][3]", 0, 203},
        {"T[1][2]*2+a", 0, 225},
        {"T[0][0]", 6, 0},
        {"T", 5, 0},
        {"T[2]", 5, 0},
        {"T[2][3", 5, 0},
        {"T[][1]", 5, 0},
        {"T[1]x", 5, 0},
        {"T[1][2]3", 5, 0},
        {"T]", 5, 0},
        {"T[2][0]", 5, 0},
        {"T[3][0]", 5, 0},
        {"T[0][4]", 5, 0},
        {"T[99999999999][0]", 5, 0},
        {"T[1][1]x", 12, 0},
    };
    for (auto &k : cases) {
        double v = -1;
        int r = eval(k.text.c_str(), &v);
        EXPECT_EQ(r, k.code) << k.text;
        if (k.code == 0 && r == 0) {
            EXPECT_DOUBLE_EQ(v, k.value) << k.text;
        }
    }
    // an expression that names its own field, or its own cell
    double v;
    EXPECT_EQ(eval("a+1", &v, &a.hed), 14);
    EXPECT_EQ(eval("1+T[1][2]", &v, &cells[2 + 4]->idata.hed), 14);
    EXPECT_EQ(eval("1+T[1][1]", &v, &cells[2 + 4]->idata.hed), 0);
    EXPECT_DOUBLE_EQ(v, 102);
    // TKtbdata on an object that is not a table leaves the value alone
    v = 7;
    EXPECT_EQ(TKtbdata(&t.hed, 0, 0, &v), 0);
    EXPECT_EQ(v, 7);
    TKindexdel(scr->root, &a.hed);
    TKindexdel(scr->root, &cells[6]->idata.hed);
    TKdelete(core, 2, NULL);
}

// The label list: one entry per name, the later object wins, names are
// compared over 64 characters, removal by name.
TEST_F(ExpressionTest, LabelRegistration)
{
    int iv = 1;
    Ktidata &x = records.keep(field(0, &iv));
    Ktidata &y = records.keep(field(0, &iv));
    std::string long1(70, 'q'), long2 = std::string(64, 'q') + "zzz";
    Ktlabel first[] = {{str("one"), &x.hed}, {str("two"), &x.hed}, {str(long1.c_str()), &x.hed},
                       {nullptr, nullptr}};
    TKlabelent(scr->root, first);
    Ktlabel again[] = {{str("one"), &y.hed}, {nullptr, nullptr}};
    TKlabelent(scr->root, again);
    EXPECT_EQ(scr->root->id->label.count, 3);
    Ktlabelq *one = TKlabelscan(scr->root, str("one"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->obj, &y.hed);
    EXPECT_EQ(TKobjscan(scr->root, &y.hed), one);
    // the newest name is first; "one" was added first, so it is last
    EXPECT_EQ((QID)one, scr->root->id->label.end);
    EXPECT_EQ(TKobjscan(scr->root, &x.hed), TKlabelscan(scr->root, str(long1.c_str())));
    EXPECT_NE(TKlabelscan(scr->root, str(long2.c_str())), nullptr) << "same first 64 characters";
    EXPECT_EQ(TKlabelscan(scr->root, str("on")), nullptr);
    Ktlabel del[] = {{str("two"), nullptr}, {str("never"), nullptr}, {nullptr, nullptr}};
    TKlabeldel(scr->root, del);
    EXPECT_EQ(TKlabelscan(scr->root, str("two")), nullptr);
    EXPECT_EQ(scr->root->id->label.count, 2);
    // a display that is not open has no labels
    EXPECT_EQ(TKlabelscan(nullptr, str("one")), nullptr);
    TKlabelent(nullptr, first);
}

// Evaluating records exactly the dependencies met; evaluating again
// replaces them; an update visits exactly the dependents of the source
// (of the given line and column for a table).
TEST_F(ExpressionTest, DependenciesAndUpdates)
{
    int av = 4, bv = 5;
    Ktidata &a = records.keep(field(0, &av));
    Ktidata &b = records.keep(field(0, &bv, 10, 40));
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    label("a", &a);
    label("b", &b);
    double cv = 0, dv = 0, ev = 0;
    Ktdata3 &c = records.keep(computed("a*2", &cv));
    Ktdata3 &d = records.keep(computed("c+b", &dv));
    Ktdata3 &e = records.keep(computed("a+b+a", &ev));
    for (Ktdata3 *x : {&c, &d, &e})
        TKentry(core, 0, x);
    label("c", &c);
    label("d", &d);
    std::vector<std::pair<void *, const char *>> names = {
        {&a, "a"}, {&b, "b"}, {&c, "C"}, {&d, "D"}, {&e, "E"}};

    double v;
    ASSERT_EQ(eval(c.chk, &v, &c.hed), 0);
    EXPECT_EQ(v, 8);
    ASSERT_EQ(eval(e.chk, &v, &e.hed), 0);
    ASSERT_EQ(eval(d.chk, &v, &d.hed), 0);
    EXPECT_EQ(v, 13);
    // D's evaluation evaluated C again, which recorded C anew
    EXPECT_EQ(deps(&a, names), " E C");
    EXPECT_EQ(deps(&b, names), " E D");
    EXPECT_EQ(deps(&c, names), " D");
    EXPECT_EQ(scr->root->id->index.count, 3);

    // changing a recalculates E and C, and through C, D
    av = 10;
    refreshed.clear();
    TKupdate(scr->root, &a.hed, 0, 0);
    EXPECT_EQ(refreshed, (std::vector<Ktdata3 *>{&e, &c, &d}));
    EXPECT_EQ(cv, 20);
    EXPECT_EQ(dv, 25);
    EXPECT_EQ(ev, 25);
    refreshed.clear();
    TKupdate(scr->root, &d.hed, 0, 0);
    EXPECT_TRUE(refreshed.empty()) << "nothing reads D";

    // a new expression replaces C's dependencies
    c.chk = str("7");
    ASSERT_EQ(eval(c.chk, &v, &c.hed), 0);
    EXPECT_EQ(deps(&a, names), " E");
    refreshed.clear();
    TKupdate(scr->root, &a.hed, 0, 0);
    EXPECT_EQ(refreshed, (std::vector<Ktdata3 *>{&e}));
    // a failing evaluation keeps only what it met before failing
    ASSERT_EQ(eval("b+zz", &v, &e.hed), 8);
    EXPECT_EQ(deps(&a, names), "");
    EXPECT_EQ(deps(&b, names), " D E");
    TKindexdel(scr->root, &d.hed);
    TKindexdel(scr->root, &e.hed);
    EXPECT_EQ(scr->root->id->index.count, 0);

    // a table source: dependents per cell, updates by line and column
    Kttable &tbl = records.keep(Kttable{});
    tbl.hed.type = KOTABLE;
    tbl.hed.flag = 1;
    KtobjQ entered{};
    tbl.hed.id = (QID)&entered;
    Kttbinf &inf = records.keep(Kttbinf{});
    inf.lct = 3;
    inf.cct = 4;
    inf.dct = 12;
    std::vector<Ktidat2 *> cells(12, nullptr);
    static int cellv[12];
    for (int l = 0; l < 3; l++)
        for (int k = 0; k < 4; k++) {
            Ktidat2 &cell = records.keep(Ktidat2{});
            cell.idata = field(0, &cellv[k + 4 * l], 120 + 40 * k, 10 + 25 * l);
            cell.idata.hed.type = -8;
            cell.idata.w = 36;
            cell.idata.id = (XID)&tbl;
            cell.line = l;
            cell.clum = k;
            cells[k + 4 * l] = &cell;
            TKentry(core, 0, &cell);
        }
    inf.idata = cells.data();
    tbl.inf = (int *)&inf;
    label("T", &tbl);
    double d1v, d2v, d3v;
    Ktdata3 &d1 = records.keep(computed("T[2][3]+T[2][1]+T[2][3]", &d1v));
    Ktdata3 &d2 = records.keep(computed("T[1][3]", &d2v));
    Ktdata3 &d3 = records.keep(computed("T[2][3]*2", &d3v));
    for (Ktdata3 *x : {&d1, &d2, &d3}) {
        TKentry(core, 0, x);
        ASSERT_EQ(eval(x->chk, &v, &x->hed), 0) << x->chk;
    }
    names = {{&d1, "D1"}, {&d2, "D2"}, {&d3, "D3"}};
    EXPECT_EQ(deps(&tbl, names), " 2,3: D1 D3 2,1: D1 1,3: D2");
    // logged only, so that every update sees the index as built
    reevaluate = false;
    struct Update {
        int l, c;
        std::vector<Ktdata3 *> visited;
    } updates[] = {
        {2, -1, {&d1, &d3, &d1}},
        {-1, 3, {&d1, &d3, &d2}},
        {1, 3, {&d2}},
        {1, 1, {}},
        {0, -1, {}},
        {-1, -1, {&d1, &d3, &d1, &d2}},
    };
    for (auto &u : updates) {
        refreshed.clear();
        TKupdate(scr->root, &tbl.hed, u.l, u.c);
        EXPECT_EQ(refreshed, u.visited) << u.l << "," << u.c;
    }
    // a cell's own expression may read other cells but not itself
    ASSERT_EQ(eval("T[0][1]", &v, &cells[0]->idata.hed), 0);
    EXPECT_EQ(deps(&tbl, {{cells[0], "cell00"}, {&d1, "D1"}, {&d2, "D2"}, {&d3, "D3"}}),
              " 2,3: D1 D3 2,1: D1 1,3: D2 0,1: cell00");
    for (Ktobj *o : {&d1.hed, &d2.hed, &d3.hed, &cells[0]->idata.hed})
        TKindexdel(scr->root, o);
    EXPECT_EQ(scr->root->id->index.count, 0);
    TKdelete(core, 2, NULL);
}

// Cycles through any number of computed fields give 14 at the field being
// evaluated; long acyclic chains are bounded.
TEST_F(ExpressionTest, CyclesAndChains)
{
    double v;
    double av, bv, cv;
    Ktdata3 &a = records.keep(computed("b+1", &av));
    Ktdata3 &b = records.keep(computed("a+1", &bv));
    Ktdata3 &c = records.keep(computed("c*2", &cv));
    for (Ktdata3 *x : {&a, &b, &c})
        TKentry(core, 0, x);
    label("a", &a);
    label("b", &b);
    label("c", &c);
    EXPECT_EQ(eval(c.chk, &v, &c.hed), 14) << "names itself";
    EXPECT_EQ(eval(a.chk, &v, &a.hed), 14) << "two fields name each other";
    EXPECT_EQ(eval(b.chk, &v, &b.hed), 14);
    EXPECT_EQ(scr->root->id->index.count, 0) << "no dependency of a failed evaluation";

    // A names B, B names C, C names B: the loop does not pass through A
    double xv[3];
    Ktdata3 &x0 = records.keep(computed("x1", &xv[0]));
    Ktdata3 &x1 = records.keep(computed("x2", &xv[1]));
    Ktdata3 &x2 = records.keep(computed("x1+1", &xv[2]));
    for (Ktdata3 *x : {&x0, &x1, &x2})
        TKentry(core, 0, x);
    label("x0", &x0);
    label("x1", &x1);
    label("x2", &x2);
    EXPECT_EQ(eval(x0.chk, &v, &x0.hed), 14);
    // nested evaluations without a top-level one detect it too
    EXPECT_EQ(TKd3data(core, &x1, &v), 14);

    // chains: 40 fields each naming the next evaluate; 100 are bounded
    for (int n : {40, 100}) {
        static double vals[100];
        std::vector<Ktdata3 *> f;
        std::vector<std::string> exprs(n), labels(n);
        for (int i = 0; i < n; i++) {
            labels[i] = "k" + std::to_string(n) + "_" + std::to_string(i);
            exprs[i] = i + 1 < n ? "k" + std::to_string(n) + "_" + std::to_string(i + 1) + "+1"
                                 : std::string("1");
        }
        for (int i = 0; i < n; i++) {
            Ktdata3 &x = records.keep(computed(exprs[i].c_str(), &vals[i]));
            x.chk = str(records.keep(exprs[i]).c_str());
            TKentry(core, 0, &x);
            label(records.keep(labels[i]).c_str(), &x);
            f.push_back(&x);
        }
        int r = eval(f[0]->chk, &v, &f[0]->hed);
        if (n == 40) {
            ASSERT_EQ(r, 0);
            EXPECT_EQ(v, 40);
            // a long chain of updates runs through every field once
            refreshed.clear();
            TKupdate(scr->root, &f[39]->hed, 0, 0);
            EXPECT_EQ(refreshed.size(), 39u);
        } else {
            EXPECT_EQ(r, 10);
        }
        for (Ktdata3 *x : f)
            TKindexdel(scr->root, &x->hed);
    }
    TKdelete(core, 2, NULL);
}

// A top-level error is reported on standard output unless KTTBERR is
// "off" (read once per process); nested evaluations never report.
TEST(ExpressionReport, PrintsTopLevelErrorsUnlessOff)
{
    struct Case {
        const char *env, *text, *flag, *want;
    } cases[] = {
        {nullptr, "1 +", "1", "## Expression \"1 +\" is error ( 9 )\nresult 9\n"},
        {"on", "(2", "1", "## Expression \"(2\" is error ( 10 )\nresult 10\n"},
        {"off", "1 +", "1", "result 9\n"},
        {nullptr, "1 +", "0", "result 9\n"},
        {nullptr, "1 + 2", "1", "result 0 3\n"},
    };
    for (auto &k : cases) {
        std::string cmd = std::string(k.env ? "KTTBERR=" + std::string(k.env) : "unset KTTBERR;") +
                          " " + KIT_C_EMULATOR + " '" + KIT_EXPR_CLIENT + "' '" + k.text + "' " +
                          k.flag;
        int st;
        std::string out = kt::run(cmd, &st);
        EXPECT_EQ(st, 0) << cmd;
        EXPECT_EQ(out, k.want) << cmd;
    }
}

}  // namespace
