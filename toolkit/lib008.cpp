/*
 * lib008.cpp - labels, the dependency index and expressions.
 *
 * A display keeps a list of label names for its objects and an index that
 * records, per source object (per cell for a table), which computed fields
 * read it.  TKexpression evaluates an arithmetic expression over numbers
 * and labelled fields and table cells, recording the dependencies it
 * meets; TKupdate recalculates the fields that depend on a changed source.
 *
 * The evaluator works left to right at one parenthesis depth at a time
 * with a small stack of pending (value, operator) pairs per depth; its
 * recursion is bounded by the parenthesis limit, and nested evaluations of
 * computed fields are bounded by a chain limit.
 */
#include "kitmod.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

KIT_MODULE_VERSION(lib008, "Version 3.0.13-071227  Update '07.12.27");

/* Value functions and the refresh of the typed data field and of the
   second-form table; they live in their own modules. */
#pragma weak TKd3data
#pragma weak TKchdata3

namespace {

double op_add(double a, double b) { return a + b; }
double op_sub(double a, double b) { return a - b; }
double op_mul(double a, double b) { return a * b; }
double op_div(double a, double b) { return a / b; }
double op_pow(double a, double b) { return pow(a, b); }

}  // namespace

/* The operators by code: text, precedence, function. */
const Ktfunc tb_func[5] = {
    {"+", 0, op_add},
    {"-", 0, op_sub},
    {"*", 1, op_mul},
    {"/", 1, op_div},
    {"**", 2, op_pow},
};

namespace {

/* Operator codes that end an operand sequence. */
constexpr int kEnd = -3;      /* end of the string */
constexpr int kClose = -2;    /* ")" */

constexpr int kDepths = 32;   /* parenthesis depths: 0 and 31 nested */
constexpr int kPairs = 32;    /* pending pairs per depth */
constexpr int kLabelMax = 64;
/* Computed fields that may be evaluated inside one another. */
constexpr int kChainMax = 64;

struct st_bank {
    int ct;
    double data[kPairs];
    int op[kPairs];
};

struct st_stack {
    int nest;
    st_bank bank[kDepths];
};

/* An object seen by a reference: itself, or the table and cell of a cell. */
struct Ref {
    Ktobj *obj;
    int l, c;
    bool operator==(const Ref &o) const { return obj == o.obj && l == o.l && c == o.c; }
};

/* The top-level evaluation (robj, rl, rc) and the chain of evaluations
   under way, outermost first. */
Ktobj *robj = NULL;
int rl = 0, rc = 0;
std::vector<Ref> *chain = NULL;

/* The error-report switch: -1 until first needed. */
int KTtberr = -1;

/* One evaluation: the panel, the object, the stripped text and where the
   reading is. */
struct Eval {
    Ktcore *core;
    Ktobj *obj;
    Ref self;
    const char *s;
    size_t p;
    st_stack *st;
};

int code_of(const Ktobj *obj)
{
    return TKotype(obj->type);
}

/* The object an evaluation or a reference stands for: a table cell is
   its table with the cell's line and column. */
Ref ref_of(Ktobj *obj)
{
    Ref r = {obj, 0, 0};
    if (!obj)
        return r;
    switch (code_of(obj)) {
    case -8: {
        Ktidat2 *cell = (Ktidat2 *)obj;
        r.obj = (Ktobj *)cell->idata.id;
        r.l = cell->line;
        r.c = cell->clum;
        break;
    }
    case -9: {
        Ktidat3 *cell = (Ktidat3 *)obj;
        r.obj = (Ktobj *)cell->idata.id;
        r.l = cell->line;
        r.c = cell->clum;
        break;
    }
    default:
        break;
    }
    return r;
}

Ktroot *root_of(Ktcore *core)
{
    return core && TKchkroot(core->root) ? core->root : NULL;
}

/* pr_push / pr_pop -- the pending pairs of the current depth. */
void pr_push(Eval &e, double v, int op)
{
    st_bank &b = e.st->bank[e.st->nest];
    if (b.ct < kPairs) {
        b.data[b.ct] = v;
        b.op[b.ct] = op;
        b.ct++;
    }
}

bool pr_pop(Eval &e, double *v, int *op)
{
    st_bank &b = e.st->bank[e.st->nest];
    if (b.ct <= 0)
        return false;
    b.ct--;
    *v = b.data[b.ct];
    *op = b.op[b.ct];
    return true;
}

double apply(double a, int op, double b)
{
    return tb_func[op].func(a, b);
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool label_start(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool label_char(char ch) { return label_start(ch) || is_digit(ch); }

/*
 * pr_num --
 *      Read a number at the current position: an optional sign, digits
 *      with at most one point, an optional exponent "e" or "E" with its
 *      required sign and digits.  0 with the value, or 2 (two points),
 *      3 (incomplete exponent), 4 (no digits).
 */
int pr_num(Eval &e, double *v)
{
    const char *s = e.s;
    size_t q = e.p;
    bool digits = false, point = false;
    if (s[q] == '+' || s[q] == '-')
        q++;
    for (;; q++) {
        if (is_digit(s[q])) {
            digits = true;
        } else if (s[q] == '.') {
            if (point)
                return 2;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 4;
    if (s[q] == 'e' || s[q] == 'E') {
        q++;
        if (s[q] != '+' && s[q] != '-')
            return 3;
        q++;
        if (!is_digit(s[q]))
            return 3;
        while (is_digit(s[q]))
            q++;
    }
    std::string text(s + e.p, q - e.p);
    if (sscanf(text.c_str(), "%lf", v) != 1)
        return 4;
    e.p = q;
    return 0;
}

/*
 * pr_label --
 *      Read a reference at the current position and give its value: a
 *      label, optionally followed by "[line][column]" for a table cell.
 *      The dependency of the evaluated object on it is recorded.  0 with
 *      the value, or an error code (5, 7, 8, 14 or the value function's).
 */
int pr_label(Eval &e, double *v)
{
    const char *s = e.s;
    size_t q = e.p, start = e.p;
    size_t len = 0;
    int state = 0;              /* 0 name, 1 line, 2 "]" seen, 3 column, 4 done */
    bool have[2] = {false, false};
    long long num[2] = {0, 0};
    for (;; q++) {
        char ch = s[q];
        if (state == 0 && label_char(ch)) {
            len++;
        } else if (ch == '[') {
            if (state == 0)
                state = 1;
            else if (state == 2)
                state = 3;
            else
                return 5;
        } else if (ch == ']') {
            if (state == 1 && have[0])
                state = 2;
            else if (state == 3 && have[1])
                state = 4;
            else
                return 5;
        } else if (is_digit(ch)) {
            if (state != 1 && state != 3)
                return 5;
            int k = state == 1 ? 0 : 1;
            have[k] = true;
            num[k] = num[k] * 10 + (ch - '0');
            if (num[k] > 0x7FFFFFFFLL)
                return 5;
        } else {
            break;
        }
    }
    if (len == 0 || len > (size_t)kLabelMax || (state != 0 && state != 4))
        return 5;
    bool brackets = state == 4;
    e.p = q;

    char name[kLabelMax + 1];
    memcpy(name, s + start, len);
    name[len] = '\0';
    Ktroot *root = root_of(e.core);
    Ktlabelq *lq = root ? TKlabelscan(root, name) : NULL;
    if (!lq || !lq->obj || !lq->obj->id)
        return 8;
    Ktobj *obj = lq->obj;
    Ref target = {obj, brackets ? (int)num[0] : 0, brackets ? (int)num[1] : 0};
    Ref top = {robj, rl, rc};
    if (target == e.self || (robj && target == top))
        return 14;
    for (const Ref &r : *chain)
        if (target == r)
            return 14;

    int r;
    switch (code_of(obj)) {
    case KOTABLE: case KOTABLE2:
        r = brackets ? TKtbdata(obj, target.l, target.c, v) : 5;
        break;
    case KOIDATA: case -8:
        r = brackets ? 7 : TKiddata((Ktidata *)obj, v);
        break;
    case KODATA3: case -9:
        r = brackets || !TKd3data ? 7 : TKd3data(e.core, (Ktdata3 *)obj, v);
        break;
    default:
        r = 7;
        break;
    }
    if (r == 0 && e.obj)
        TKindexent(root, obj, target.l, target.c, e.obj, e.core);
    return r;
}

int pr_cal(Eval &e, double *result);

/*
 * pr_token --
 *      Read one operand and the operator after it.  0 with the operand's
 *      value and the operator code (0 to 4, kClose, kEnd), or an error.
 */
int pr_token(Eval &e, double *v, int *op)
{
    const char *s = e.s;
    char ch = s[e.p];
    size_t before = e.p;
    int r;
    if (ch == '\0')
        return 9;
    if (ch == '(') {
        if (e.st->nest + 1 >= kDepths)
            return 10;
        e.p++;
        e.st->nest++;
        e.st->bank[e.st->nest].ct = 0;
        r = pr_cal(e, v);
    } else if (label_start(ch)) {
        r = pr_label(e, v);
    } else if (is_digit(ch) || ch == '+' || ch == '-' || ch == '.') {
        r = pr_num(e, v);
    } else {
        return 11;
    }
    if (r != 0)
        return r;
    if (e.p == before)
        return 11;
    switch (s[e.p]) {
    case '\0': *op = kEnd; break;
    case ')': *op = kClose; e.p++; break;
    case '+': *op = 0; e.p++; break;
    case '-': *op = 1; e.p++; break;
    case '/': *op = 3; e.p++; break;
    case '*':
        if (s[e.p + 1] == '*') {
            *op = 4;
            e.p += 2;
        } else {
            *op = 2;
            e.p++;
        }
        break;
    default:
        return 12;
    }
    return 0;
}

/*
 * pr_cal --
 *      Evaluate the operand sequence of the current depth up to its ")"
 *      (which takes the depth back by one) or the end of the string.
 *      0 with the value, or an error code.
 */
int pr_cal(Eval &e, double *result)
{
    double bdata = 0, cdata = 0;
    int bop = 0, cop = 0;
    bool first = true;
    for (;;) {
        int r = pr_token(e, &cdata, &cop);
        if (r != 0)
            return r;
        if (cop == kEnd || cop == kClose) {
            double res = apply(bdata, bop, cdata);
            double pv;
            int po;
            while (pr_pop(e, &pv, &po))
                res = apply(pv, po, res);
            *result = res;
            if (cop == kClose) {
                if (e.st->nest == 0)
                    return 10;
                e.st->nest--;
            }
            return 0;
        }
        if (first) {
            bdata = cdata;
            bop = cop;
            first = false;
            continue;
        }
        int clv = tb_func[cop].lv, blv = tb_func[bop].lv;
        if (clv == blv) {
            bdata = apply(bdata, bop, cdata);
            bop = cop;
        } else if (clv > blv) {
            pr_push(e, bdata, bop);
            bdata = cdata;
            bop = cop;
        } else {
            cdata = apply(bdata, bop, cdata);
            double pv;
            int po;
            if (pr_pop(e, &pv, &po)) {
                if (clv > tb_func[po].lv) {
                    pr_push(e, pv, po);
                    bdata = cdata;
                } else {
                    bdata = apply(pv, po, cdata);
                }
            } else {
                bdata = cdata;
            }
            bop = cop;
        }
    }
}

/*
 * pr_op --
 *      Evaluate a stripped, non-empty expression for e.self.  0 with the
 *      value, or an error code.
 */
int pr_op(Eval &e, double *value)
{
    int r = pr_cal(e, value);
    if (r == 0 && e.s[e.p] != '\0')
        r = 9;
    if (r == 0 && e.st->nest != 0)
        r = 10;
    return r;
}

void free_list(CQcnt *q)
{
    for (QID x; (x = CQdeq(q, NULL)) != NULL;)
        free(x);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Labels                                                              */
/* ------------------------------------------------------------------ */

/*
 * TKlabelent --
 *      Register each (label, object) of a NULL-label-ended array: a name
 *      already registered takes the new object, a new name is added at
 *      the head of the display's label list (at most 64 bytes of it).
 */
void TKlabelent(Ktroot *root, Ktlabel *ldata)
{
    if (!TKchkroot(root) || !ldata)
        return;
    for (Ktlabel *l = ldata; l->label; l++) {
        Ktlabelq *e = TKlabelscan(root, l->label);
        if (!e) {
            e = (Ktlabelq *)CQenq(&root->id->label, NULL, sizeof(Ktlabelq));
            memcpy(e->label, l->label, strnlen(l->label, sizeof e->label));
        }
        e->obj = l->obj;
    }
}

/*
 * TKlabeldel --
 *      Remove the entry of each name of the array; the objects of the
 *      array are not looked at, names not registered are skipped.
 */
void TKlabeldel(Ktroot *root, Ktlabel *ldata)
{
    if (!TKchkroot(root) || !ldata)
        return;
    for (Ktlabel *l = ldata; l->label; l++) {
        Ktlabelq *e = TKlabelscan(root, l->label);
        if (e)
            free(CQdeq(&root->id->label, (QID)e));
    }
}

/*
 * TKlabelscan --
 *      The entry whose name equals label over at most 64 characters, or
 *      NULL.
 */
Ktlabelq *TKlabelscan(Ktroot *root, char *label)
{
    if (!TKchkroot(root) || !label)
        return NULL;
    for (QID e = root->id->label.top; e; e = e->fore) {
        Ktlabelq *q = (Ktlabelq *)e;
        if (strncmp(q->label, label, sizeof q->label) == 0)
            return q;
    }
    return NULL;
}

/* TKobjscan -- the first entry naming obj, or NULL. */
Ktlabelq *TKobjscan(Ktroot *root, Ktobj *obj)
{
    if (!TKchkroot(root))
        return NULL;
    for (QID e = root->id->label.top; e; e = e->fore)
        if (((Ktlabelq *)e)->obj == obj)
            return (Ktlabelq *)e;
    return NULL;
}

/* ------------------------------------------------------------------ */
/* Dependency index                                                    */
/* ------------------------------------------------------------------ */

/*
 * TKindexent --
 *      Record that dobj (in panel dcore) reads sobj, or the cell (l, c) of
 *      sobj when that is a table.  Index and cell entries are made as
 *      needed, appended in creation order; a dependent is listed once.
 */
void TKindexent(Ktroot *root, Ktobj *sobj, int l, int c, Ktobj *dobj, Ktcore *dcore)
{
    if (!TKchkroot(root) || !sobj || !dobj)
        return;
    CQcnt *index = &root->id->index;
    Ktindexq *x = NULL;
    for (QID e = index->top; e && !x; e = e->fore)
        if (((Ktindexq *)e)->obj == sobj)
            x = (Ktindexq *)e;
    if (!x) {
        x = (Ktindexq *)CQenq(index, CQTAIL, sizeof(Ktindexq));
        x->obj = sobj;
        int code = code_of(sobj);
        x->fltb = code == KOTABLE || code == KOTABLE2 ? 1 : 0;
        CQini(&x->cell);
        CQini(&x->dist);
    }
    CQcnt *dist = &x->dist;
    if (x->fltb) {
        Ktcellq *cell = NULL;
        for (QID e = x->cell.top; e && !cell; e = e->fore)
            if (((Ktcellq *)e)->line == l && ((Ktcellq *)e)->clum == c)
                cell = (Ktcellq *)e;
        if (!cell) {
            cell = (Ktcellq *)CQenq(&x->cell, CQTAIL, sizeof(Ktcellq));
            cell->line = l;
            cell->clum = c;
            CQini(&cell->dist);
        }
        dist = &cell->dist;
    }
    for (QID e = dist->top; e; e = e->fore)
        if (((Ktdistq *)e)->obj == dobj)
            return;
    Ktdistq *d = (Ktdistq *)CQenq(dist, CQTAIL, sizeof(Ktdistq));
    d->core = dcore;
    d->obj = dobj;
}

namespace {

/* Remove obj from one list of dependents. */
void drop_dependent(CQcnt *dist, Ktobj *obj)
{
    for (QID e = dist->top; e;) {
        QID next = e->fore;
        if (((Ktdistq *)e)->obj == obj)
            free(CQdeq(dist, e));
        e = next;
    }
}

}  // namespace

/*
 * TKindexdel --
 *      Remove obj from every list of dependents; cell entries and index
 *      entries left without dependents are dropped.
 */
void TKindexdel(Ktroot *root, Ktobj *obj)
{
    if (!TKchkroot(root))
        return;
    CQcnt *index = &root->id->index;
    for (QID e = index->top; e;) {
        QID next = e->fore;
        Ktindexq *x = (Ktindexq *)e;
        bool empty;
        if (x->fltb) {
            for (QID c = x->cell.top; c;) {
                QID cn = c->fore;
                Ktcellq *cell = (Ktcellq *)c;
                drop_dependent(&cell->dist, obj);
                if (cell->dist.count == 0)
                    free(CQdeq(&x->cell, c));
                c = cn;
            }
            empty = x->cell.count == 0;
        } else {
            drop_dependent(&x->dist, obj);
            empty = x->dist.count == 0;
        }
        if (empty)
            free(CQdeq(index, e));
        e = next;
    }
}

/*
 * TKindexfree --
 *      Free the whole dependency index of an open display: every source
 *      entry with its per-cell lists and its dependents.
 */
void TKindexfree(Ktroot *root)
{
    if (!TKchkroot(root))
        return;
    CQcnt *index = &root->id->index;
    for (QID e; (e = CQdeq(index, NULL)) != NULL;) {
        Ktindexq *x = (Ktindexq *)e;
        for (QID c; (c = CQdeq(&x->cell, NULL)) != NULL;) {
            free_list(&((Ktcellq *)c)->dist);
            free(c);
        }
        free_list(&x->dist);
        free(e);
    }
}

namespace {

/* Updates under way inside one another (a refreshed field updates its own
   dependents in turn). */
int update_depth = 0;

}  // namespace

/*
 * TKupdate --
 *      Recalculate the fields that depend on obj: for a table, those of
 *      its cell entries in line l and column c (-1 meaning any), in
 *      creation order.  The dependents are copied first, because every
 *      evaluation rewrites the index; of them the typed data fields are
 *      refreshed (TKchdata3), which evaluates them and updates their own
 *      dependents.  Chains deeper than the evaluator's chain limit stop.
 */
void TKupdate(Ktroot *root, Ktobj *obj, int l, int c)
{
    if (!TKchkroot(root) || !obj || update_depth >= kChainMax)
        return;
    Ktindexq *x = NULL;
    for (QID e = root->id->index.top; e && !x; e = e->fore)
        if (((Ktindexq *)e)->obj == obj)
            x = (Ktindexq *)e;
    if (!x)
        return;
    std::vector<Ktdistq> todo;
    auto take = [&](CQcnt *dist) {
        for (QID e = dist->top; e; e = e->fore)
            todo.push_back(*(Ktdistq *)e);
    };
    if (x->fltb) {
        for (QID e = x->cell.top; e; e = e->fore) {
            Ktcellq *cell = (Ktcellq *)e;
            if ((l == -1 || cell->line == l) && (c == -1 || cell->clum == c))
                take(&cell->dist);
        }
    } else {
        take(&x->dist);
    }
    update_depth++;
    for (Ktdistq &d : todo) {
        int code = code_of(d.obj);
        if ((code == KODATA3 || code == -9) && TKchdata3)
            TKchdata3(d.core, (Ktdata3 *)d.obj);
    }
    update_depth--;
}

/* ------------------------------------------------------------------ */
/* Expressions                                                         */
/* ------------------------------------------------------------------ */

/*
 * TKexpression --
 *      Evaluate str for the object obj of panel core into *value.  flag 1
 *      marks a top-level evaluation: it names obj (a table cell by its
 *      table, line and column) as the evaluation everything else must not
 *      refer back to, and reports an error on standard output unless
 *      KTTBERR is "off"; nested evaluations of computed fields pass 0.
 *      obj's recorded dependencies are forgotten and recorded again by
 *      the evaluation.  Results: 0, or an error code 2 to 14 (or one a
 *      referenced field's value function gave); *value is defined only
 *      on 0.  A reference back into any evaluation under way gives 14;
 *      computed fields nested more than 64 deep give 10.
 */
int TKexpression(Ktcore *core, Ktobj *obj, char *str, double *value, int flag)
{
    Ref self = ref_of(obj);
    Ktobj *save_obj = robj;
    int save_l = rl, save_c = rc;
    std::vector<Ref> *save_chain = chain;
    std::vector<Ref> own;
    if (flag == 1) {
        robj = self.obj;
        rl = self.l;
        rc = self.c;
    }
    if (flag == 1 || !chain)
        chain = &own;
    int r;
    if (chain->size() >= (size_t)kChainMax) {
        r = 10;
    } else {
        std::string text;
        for (const char *p = str ? str : ""; *p; p++)
            if (*p != ' ')
                text.push_back(*p);
        st_stack *st = (st_stack *)TKmalloc(sizeof(st_stack));
        Ktroot *root = root_of(core);
        if (root && obj)
            TKindexdel(root, obj);
        if (text.empty()) {
            r = 13;
        } else {
            Eval e = {core, obj, self, text.c_str(), 0, st};
            chain->push_back(self);
            double v = 0;
            r = pr_op(e, &v);
            chain->pop_back();
            if (r == 0 && value)
                *value = v;
        }
        free(st);
    }
    chain = save_chain;
    if (flag == 1) {
        robj = save_obj;
        rl = save_l;
        rc = save_c;
        if (r != 0) {
            if (KTtberr < 0) {
                const char *env = getenv("KTTBERR");
                KTtberr = env && strcmp(env, "off") == 0 ? 0 : 1;
            }
            if (KTtberr == 1) {
                printf("## Expression \"%s\" is error ( %d )\n", str ? str : "", r);
                fflush(stdout);
            }
        }
    }
    return r;
}
