// The chart framework: the context and its queue, entry and display with
// their modes and wrappers, the batch queue, the kinds table (with 112
// and 121), and the full redisplay with and without background objects.
#include "charts.h"

#include <string>
#include <vector>

using ch::Chart;
using cv::S;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue,
                    Grey = cv::kGrey;

// Queued (never-entered) descriptors in registration order.
std::vector<Ktgrhed *> queued(Ktgrcnt *cnt)
{
    std::vector<Ktgrhed *> v;
    for (KtgrQ *e = (KtgrQ *)cnt->que.top; e; e = (KtgrQ *)e->hed.fore)
        v.push_back(e->obj);
    return v;
}

// A one-value-wide horizontal line chart across x 20..119 on row y.
Ktgrline *flat(int y, const char *col)
{
    return ch::line_desc(1, 20, y, 101, 11, 10, 0, 100, col, {0, 0});
}

}  // namespace

// The null context: entry empties the batch queue and does nothing else,
// display does nothing at all; descriptors stay unregistered.
TEST(ChartFramework, NullContext)
{
    Ktgrline *d = flat(50, "#255000000");
    CQini(&tree_cnt);
    QID left[2] = {CQenq(&tree_cnt, CQTAIL, sizeof(KtobjQ)),
                   CQenq(&tree_cnt, CQTAIL, sizeof(KtobjQ))};
    TKgrdisplay(nullptr, 0, d, 1);
    EXPECT_EQ(tree_cnt.count, 2);
    EXPECT_EQ(d->hed.flag, 0);
    TKgrentry(nullptr, 0, d, 1);
    EXPECT_EQ(tree_cnt.count, 0);
    EXPECT_EQ(tree_cnt.top, nullptr);
    EXPECT_EQ(d->hed.id, nullptr);
    EXPECT_EQ(d->hed.flag, 0);
    // the queue abandoned them
    free(left[0]);
    free(left[1]);
}

// Entering twice builds once and leaves flag alone the second time;
// displaying a descriptor that was never entered changes nothing.
TEST(ChartFramework, EnterOnceDisplayOnlyEntered)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline *never = flat(80, "#000255000");
    TKgrdisplay(c.cnt, 0, never, 0);
    EXPECT_EQ(never->hed.flag, 0);
    EXPECT_EQ(never->hed.id, nullptr);
    EXPECT_EQ(c.grab(20, 80, 100, 1).count(W), 100);

    Ktgrline *d = flat(50, "#255000000");
    TKgrentry(c.cnt, 0, d, 0);
    ASSERT_NE(d->hed.id, nullptr);
    EXPECT_EQ(d->hed.flag, 1);
    EXPECT_EQ(d->hed.id->obj, &d->hed);
    EXPECT_EQ(c.cnt->que.count, 1);
    EXPECT_EQ(c.grab(20, 50, 101, 1).count(R), 101);
    Ktobj **res = d->hed.obj;
    Ktobj *line = res[0];
    long before = ch::allocations;
    d->hed.flag = 7;
    TKgrentry(c.cnt, 0, d, 0);
    EXPECT_EQ(d->hed.flag, 7);
    EXPECT_EQ(d->hed.obj, res);
    EXPECT_EQ(res[0], line);
    EXPECT_EQ(c.cnt->que.count, 1);
    // the empty batch array is the only allocation
    EXPECT_EQ(ch::allocations - before, 1);
    // an explicit display gives the flag back
    TKgrdisplay(c.cnt, 0, d, 0);
    EXPECT_EQ(d->hed.flag, 1);
}

// Kind numbers without a builder: nothing registered, yet flag 1.  Kinds
// 112 and 121 go to the builders and display routines of 12 and 21.
TEST(ChartFramework, KindTable)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {0, 27, -1, 111, 120, 122}) {
        Ktgrhed *d = ch::keep<Ktgrhed>();
        d->kind = kind;
        TKgrentry(c.cnt, 0, d, 0);
        EXPECT_EQ(d->flag, 1) << kind;
        EXPECT_EQ(d->id, nullptr) << kind;
        EXPECT_EQ(d->obj, nullptr) << kind;
    }
    EXPECT_EQ(c.cnt->que.count, 0);

    // 12 and 112 are bars from a zero line, 21 and 121 signed stacks:
    // entry builds their records, a display recomputes them
    Ktgrbar *bars[2];
    Ktgrtumi *stacks[2];
    Ktgrhed *descs[5];
    for (int i = 0; i < 2; i++) {
        bars[i] = ch::keep<Ktgrbar>();
        *bars[i] = Ktgrbar{{i ? 112 : 12, nullptr, 0, nullptr}, 0, 10 + 20 * i, 110, 200, 101,
                           100, 0, 10, 0, 0, 0.0, 1, 25, S("#255000000")};
        stacks[i] = ch::keep<Ktgrtumi>();
        Ktgrdt *parts = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt));
        parts[0] = Ktgrdt{-20, S("#000000255")};
        *stacks[i] = Ktgrtumi{{i ? 121 : 21, nullptr, 0, nullptr}, 0, 100 + 20 * i, 100, 200, 91,
                              45, -45, 10, 0, 0, 0.0, 1, 1, parts};
        descs[i] = &bars[i]->hed;
        descs[2 + i] = &stacks[i]->hed;
    }
    descs[4] = nullptr;
    TKgrentry(c.cnt, 1, descs, 0);
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(descs[i]->obj, nullptr);
        ASSERT_NE(descs[i]->obj[0], nullptr) << descs[i]->kind;
        EXPECT_EQ(descs[i]->obj[0]->type, KORECT);
        EXPECT_EQ(descs[i]->flag, 1);
    }
    // rising from the base row: 25 of 100 over 100 rows is 26 rows with it
    EXPECT_EQ(((Ktrect *)bars[1]->hed.obj[0])->h, 26);
    // hanging 20 rows below the zero row 55
    EXPECT_EQ(((Ktrect *)stacks[1]->hed.obj[0])->y, 55);
    EXPECT_EQ(((Ktrect *)stacks[1]->hed.obj[0])->h, 21);
    bars[1]->val = 50;
    stacks[1]->data[0].val = -40;
    TKgrdisplayAll(c.cnt, 0);
    EXPECT_EQ(((Ktrect *)bars[1]->hed.obj[0])->h, 51);
    EXPECT_EQ(((Ktrect *)stacks[1]->hed.obj[0])->h, 41);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(descs[i]->flag, 1);
}

// Mode 1 registers in array order; display of all charts and the full
// redisplay draw them in that order (the last one drawn shows where they
// overlap); a first NULL entry, or a mode outside the table, touches no
// chart.
TEST(ChartFramework, ArraysAndOrder)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline *a = flat(50, "#255000000"), *b = flat(50, "#000255000"),
             *d = flat(50, "#000000255");
    Ktgrhed *none[] = {nullptr, &a->hed, nullptr};
    TKgrentry(c.cnt, 1, none, 0);
    TKgrentry(c.cnt, 5, &a->hed, 0);
    TKgrentry(c.cnt, -1, &a->hed, 0);
    EXPECT_EQ(a->hed.id, nullptr);
    EXPECT_EQ(c.cnt->que.count, 0);
    EXPECT_EQ(c.grab(20, 50, 101, 1).count(W), 101);

    Ktgrhed *arr[] = {&d->hed, &b->hed, &a->hed, nullptr};
    TKgrentryArray(c.cnt, arr, 0);
    EXPECT_EQ(queued(c.cnt), (std::vector<Ktgrhed *>{&d->hed, &b->hed, &a->hed}));
    EXPECT_EQ(c.pixel(60, 50), R);
    c.clear();
    TKgrdisplayAll(c.cnt, 0);
    EXPECT_EQ(c.pixel(60, 50), R);
    // recomputing only b and d in that array's order leaves d on top
    c.clear();
    Ktgrhed *two[] = {&b->hed, &d->hed, nullptr};
    TKgrdisplayArray(c.cnt, two, 0);
    EXPECT_EQ(c.pixel(60, 50), B);
    // a display mode outside the table draws nothing
    c.clear();
    TKgrdisplay(c.cnt, 3, &a->hed, 0);
    EXPECT_EQ(c.pixel(60, 50), W);
    // the full redisplay goes by registration order again
    TKgrdisplay(c.cnt, 0, &b->hed, 1);
    EXPECT_EQ(c.pixel(60, 50), R);
}

// The full redisplay: the background objects first (unless there are
// none), then every chart whose flag is 1; one the application set to 0
// is left out until it is displayed itself.
TEST(ChartFramework, FullRedisplay)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktrect bg;
    memset(&bg, 0, sizeof bg);
    bg.hed.type = KORECT;
    bg.hed.flag = 1;
    bg.mode = 0;
    bg.x = 10;
    bg.y = 10;
    bg.w = 150;
    bg.h = 100;
    bg.c1 = bg.c2 = bg.c3 = S("#128128128");
    Ktobj *back[] = {&bg.hed, nullptr};

    Ktgrline *a = flat(40, "#255000000"), *b = flat(60, "#000255000");
    Ktgrhed *arr[] = {&a->hed, &b->hed, nullptr};
    TKgrentry(c.cnt, 1, arr, 0);
    ASSERT_EQ(c.pixel(60, 40), R);
    ASSERT_EQ(c.pixel(60, 60), G);

    // no background: every chart with flag 1 comes back over a cleared
    // picture, the one with flag 0 does not
    c.clear();
    b->hed.flag = 0;
    TKgrdisplayAll(c.cnt, 1);
    EXPECT_EQ(c.pixel(60, 40), R);
    EXPECT_EQ(c.pixel(60, 60), G);   // displayed by mode 2 itself
    c.clear();
    b->hed.flag = 0;
    TKgrdisplay(c.cnt, 0, &a->hed, 1);
    EXPECT_EQ(c.pixel(60, 40), R);
    EXPECT_EQ(c.pixel(60, 60), W);
    EXPECT_EQ(c.pixel(15, 15), W);
    EXPECT_EQ(b->hed.flag, 0);

    // with a background: it is drawn first, the charts over it
    c.cnt->back = back;
    c.clear();
    TKgrdisplay(c.cnt, 0, &a->hed, 1);
    EXPECT_EQ(c.pixel(15, 15), Grey);
    EXPECT_EQ(c.pixel(60, 40), R);
    EXPECT_EQ(c.pixel(60, 60), Grey);
    TKgrdisplay(c.cnt, 0, &b->hed, 0);
    EXPECT_EQ(b->hed.flag, 1);
    EXPECT_EQ(c.pixel(60, 60), G);

    // entry with the redisplay flag runs the same pass
    c.clear();
    Ktgrline *d = flat(80, "#000000255");
    TKgrentrySingle(c.cnt, &d->hed, 1);
    EXPECT_EQ(c.pixel(15, 15), Grey);
    EXPECT_EQ(c.pixel(60, 40), R);
    EXPECT_EQ(c.pixel(60, 60), G);
    EXPECT_EQ(c.pixel(60, 80), B);

    // a context without charts: display of all draws only the background
    Ktgrcnt *e = ch::keep<Ktgrcnt>();
    e->core = c.core;
    e->back = back;
    c.clear();
    long before = ch::allocations;
    TKgrdisplayAll(e, 1);
    EXPECT_EQ(ch::allocations - before, 1);   // the empty batch array
    EXPECT_EQ(c.pixel(15, 15), Grey);
    EXPECT_EQ(c.pixel(60, 40), Grey);
    EXPECT_EQ(tree_cnt.count, 0);
}

// The wrappers reach entry and display in their modes; the mode argument
// of the S and A forms is not read.
TEST(ChartFramework, Wrappers)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrline *a = flat(40, "#255000000"), *b = flat(60, "#000255000"),
             *d = flat(80, "#000000255");
    TKgrentryS(c.cnt, 9, &a->hed, 0);
    Ktgrhed *arr[] = {&b->hed, &d->hed, nullptr};
    TKgrentryA(c.cnt, 9, arr, 0);
    EXPECT_EQ(queued(c.cnt), (std::vector<Ktgrhed *>{&a->hed, &b->hed, &d->hed}));
    c.clear();
    TKgrdisplayS(c.cnt, 9, &a->hed, 0);
    EXPECT_EQ(c.pixel(60, 40), R);
    EXPECT_EQ(c.pixel(60, 60), W);
    TKgrdisplayA(c.cnt, 9, arr, 0);
    EXPECT_EQ(c.pixel(60, 60), G);
    EXPECT_EQ(c.pixel(60, 80), B);
    c.clear();
    TKgrdisplaySingle(c.cnt, &d->hed, 0);
    EXPECT_EQ(c.pixel(60, 80), B);
    EXPECT_EQ(c.pixel(60, 40), W);
}
