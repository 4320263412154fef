// Bars, cylinders and stacks over empty and inverted value ranges,
// extreme values and angles that are not finite: every chart is built
// and displayed with records that draw the empty or clipped geometry and
// never a value from a division by zero or a non-finite number (the
// sanitizer build traps both).
#include "charts.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using ch::Chart;

namespace {

char kRed[] = "#255000000";

const int kVals[] = {INT_MIN, -1, 0, 1, INT_MAX};
const std::pair<int, int> kRanges[] = {{5, 5}, {0, 5}, {-5, -5}, {INT_MAX, INT_MIN}};

// A box within the 16 bits X carries (the toolkit adds margins to it).
void check_box(int x, int y, int w, int h)
{
    for (int v : {x, y, w, h})
        EXPECT_TRUE(v >= SHRT_MIN && v <= SHRT_MAX) << v;
}

// Every face of a bar or stack has 0 or 4 points; every arc lies within
// the circle; every outline has 0, 4 or 5 points; every box fits X.
void check_records(Ktgrhed *d)
{
    for (int i = 0; d->obj[i]; i++) {
        Ktobj *o = d->obj[i];
        switch (o->type) {
        case KOPOLY: EXPECT_TRUE(((Ktpoly *)o)->pc == 0 || ((Ktpoly *)o)->pc == 4); break;
        case KONPOLY: EXPECT_TRUE(((Ktnpoly *)o)->pc == 0 || ((Ktnpoly *)o)->pc == 4); break;
        case KOARC: {
            Ktarc *a = (Ktarc *)o;
            EXPECT_TRUE(a->ae >= 0 && a->ae <= 360);
            check_box(a->x, a->y, a->w, a->h);
            break;
        }
        case KOLINE: {
            int pc = ((Ktline *)o)->pc;
            EXPECT_TRUE(pc == 0 || pc == 4 || pc == 5) << pc;
            break;
        }
        case KONARC: {
            Ktnarc *a = (Ktnarc *)o;
            EXPECT_TRUE(a->ae >= 0 && a->ae <= 360);
            check_box(a->x, a->y, a->w, a->h);
            break;
        }
        case KORECT: {
            Ktrect *r = (Ktrect *)o;
            check_box(r->x, r->y, r->w, r->h);
            break;
        }
        case KONRECT: {
            Ktnrect *r = (Ktnrect *)o;
            check_box(r->x, r->y, r->w, r->h);
            break;
        }
        default: ADD_FAILURE() << "record type " << o->type;
        }
    }
}

void run(Chart &c, Ktgrhed *d, const std::string &what)
{
    SCOPED_TRACE(what);
    TKgrentry(c.cnt, 0, d, 0);
    ASSERT_NE(d->obj, nullptr);
    ASSERT_NE(d->obj[0], nullptr);
    check_records(d);
    TKgrdisplay(c.cnt, 0, d, 0);
    check_records(d);
}

std::string name(int kind, int sub, int max, int min, int val)
{
    return "kind " + std::to_string(kind) + " sub " + std::to_string(sub) + " max " +
           std::to_string(max) + " min " + std::to_string(min) + " val " + std::to_string(val);
}

TEST(ChartRanges, Bars)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {6, 16, 12, 112, 24})
        for (int sub : {1, 2, 4, 5})
            for (auto r : kRanges)
                for (int v : kVals) {
                    Ktgrbar2 *d = ch::keep<Ktgrbar2>();
                    double angle = v == 1 ? NAN : v == -1 ? INFINITY : 30.0;
                    *d = Ktgrbar2{{kind, nullptr, 0, nullptr}, sub, 10, sub <= 2 ? 200 : 10,
                                  200, 150, r.first, r.second, 10, 5, 10, angle, 2, v, 3, kRed,
                                  kRed};
                    // kinds 6 and 12 read a colour where 16 and 24 have the
                    // pattern: give them one
                    if (kind == 6 || kind == 12 || kind == 112)
                        ((Ktgrbar *)d)->col = kRed;
                    run(c, &d->hed, name(kind, sub, r.first, r.second, v));
                }
}

TEST(ChartRanges, Cylinders)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {8, 22})
        for (int sub : {0, 1})
            for (auto r : kRanges)
                for (int v : kVals) {
                    Ktgrencyu1 *d = ch::keep<Ktgrencyu1>();
                    *d = Ktgrencyu1{{kind, nullptr, 0, nullptr}, sub, 10, sub == 0 ? 200 : 10,
                                    200, 150, r.first, r.second, 20, 5, 10, 2, v, kRed};
                    run(c, &d->hed, name(kind, sub, r.first, r.second, v));
                }
    Ktgrdt *parts = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * 5);
    for (int i = 0; i < 5; i++)
        parts[i] = Ktgrdt{kVals[i], kRed};
    for (int kind : {9, 23})
        for (int sub : {0, 1})
            for (auto r : kRanges) {
                Ktgrencyu2 *d = ch::keep<Ktgrencyu2>();
                *d = Ktgrencyu2{{kind, nullptr, 0, nullptr}, sub, 10, sub == 0 ? 200 : 10, 200,
                                150, r.first, r.second, 20, 5, 10, 2, 5, parts};
                run(c, &d->hed, name(kind, sub, r.first, r.second, 0));
            }
}

TEST(ChartRanges, Stacks)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    Ktgrdt *parts = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * 5);
    Ktgrndt *nparts = (Ktgrndt *)ch::keep_block(sizeof(Ktgrndt) * 5);
    for (int i = 0; i < 5; i++) {
        parts[i] = Ktgrdt{kVals[i], kRed};
        nparts[i] = Ktgrndt{kVals[i], -1, kRed, kRed};
    }
    for (int kind : {7, 17, 21, 121, 25})
        for (int sub : {1, 2, 4, 5})
            for (auto r : kRanges)
                for (double angle : {30.0, (double)NAN}) {
                    Ktgrtumi2 *d = ch::keep<Ktgrtumi2>();
                    *d = Ktgrtumi2{{kind, nullptr, 0, nullptr}, sub, 10, sub <= 2 ? 200 : 10,
                                   200, 150, r.first, r.second, 10, 5, 10, angle, 2, 5, nparts};
                    if (kind != 17 && kind != 25)
                        ((Ktgrtumi *)d)->data = parts;
                    run(c, &d->hed, name(kind, sub, r.first, r.second, 0));
                }
}

// Bars, cylinders and stacks whose area starts at either end of the int
// range, standing and lying: the lying bar's first column (x + 1) and
// every other position are counted past the int range, and the records
// get boxes and faces within the 16 bits X carries.
TEST(ChartRanges, AreasAtTheEndsOfTheIntRange)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    Ktgrdt *parts = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * 2);
    Ktgrndt *nparts = (Ktgrndt *)ch::keep_block(sizeof(Ktgrndt) * 2);
    for (int i = 0; i < 2; i++) {
        parts[i] = Ktgrdt{30, kRed};
        nparts[i] = Ktgrndt{30, -1, kRed, kRed};
    }
    for (int x : {INT_MIN, INT_MAX})
        for (int y : {INT_MIN, INT_MAX})
            for (int sub = 0; sub <= 5; sub++) {
                std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
                for (int kind : {6, 16, 12, 112, 24}) {
                    Ktgrbar2 *d = ch::keep<Ktgrbar2>();
                    *d = Ktgrbar2{{kind, nullptr, 0, nullptr}, sub, x, y, 200, 150, 100, 0,
                                  10, 5, 10, 30.0, 1, 50, 3, kRed, kRed};
                    if (kind == 6 || kind == 12 || kind == 112)
                        ((Ktgrbar *)d)->col = kRed;
                    run(c, &d->hed, name(kind, sub, 100, 0, 50) + at);
                }
                for (int kind : {7, 17, 21, 121, 25}) {
                    Ktgrtumi2 *d = ch::keep<Ktgrtumi2>();
                    *d = Ktgrtumi2{{kind, nullptr, 0, nullptr}, sub, x, y, 200, 150, 100, -50,
                                   10, 5, 10, 30.0, 1, 2, nparts};
                    if (kind != 17 && kind != 25)
                        ((Ktgrtumi *)d)->data = parts;
                    run(c, &d->hed, name(kind, sub, 100, -50, 30) + at);
                }
                if (sub > 1)
                    continue;
                for (int kind : {8, 22}) {
                    Ktgrencyu1 *d = ch::keep<Ktgrencyu1>();
                    *d = Ktgrencyu1{{kind, nullptr, 0, nullptr}, sub, x, y, 200, 150, 100, -50,
                                    20, 5, 10, 1, 50, kRed};
                    run(c, &d->hed, name(kind, sub, 100, -50, 50) + at);
                }
                for (int kind : {9, 23}) {
                    Ktgrencyu2 *d = ch::keep<Ktgrencyu2>();
                    *d = Ktgrencyu2{{kind, nullptr, 0, nullptr}, sub, x, y, 200, 150, 100, -50,
                                    20, 5, 10, 1, 2, parts};
                    run(c, &d->hed, name(kind, sub, 100, -50, 30) + at);
                }
            }
}

// Pies whose values (unsigned) add up past INT_MAX show nothing, whether
// the 32-bit total wraps to 0 or below or to a small positive number that
// some values exceed; a sum of exactly INT_MAX is a whole pie.  And
// indicators on scales as long as an int allows.
TEST(ChartRanges, PiesAndIndicators)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    const std::vector<std::pair<std::vector<int>, int>> pies = {
        {{INT_MAX, INT_MAX}, 0}, {{INT_MAX, 1}, 0}, {{-1, 1}, 0}, {{INT_MIN, 0}, 0},
        {{-1}, 0}, {{-1, 2}, 0}, {{INT_MIN, INT_MIN, 5}, 0}, {{-1, -1, 3, 7}, 0},
        {{INT_MAX - 1, 1}, 360}};
    for (int kind : {5, 15})
        for (const auto &pv : pies) {
            const std::vector<int> &v = pv.first;
            Ktgrarc1 *d = ch::keep<Ktgrarc1>();
            void *items;
            if (kind == 5) {
                Ktgrdt *it = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * v.size());
                for (size_t i = 0; i < v.size(); i++)
                    it[i] = Ktgrdt{v[i], kRed};
                items = it;
            } else {
                Ktgrndt2 *it = (Ktgrndt2 *)ch::keep_block(sizeof(Ktgrndt2) * v.size());
                for (size_t i = 0; i < v.size(); i++)
                    it[i] = Ktgrndt2{v[i], -1, kRed, kRed, 1};
                items = it;
            }
            *d = Ktgrarc1{{kind, nullptr, 0, nullptr}, kind == 5 ? 0 : 1, INT_MAX, INT_MIN,
                          100, 100, (int)v.size(), items};
            run(c, &d->hed, "pie " + std::to_string(kind) + " of " + std::to_string(v[0]));
            int sum = 0;
            for (size_t i = 0; i < v.size(); i++) {
                int ae = kind == 5 ? ((Ktarc *)d->hed.obj[i])->ae : ((Ktnarc *)d->hed.obj[i])->ae;
                EXPECT_TRUE(ae >= 0 && ae <= 360) << ae;
                sum += ae;
            }
            EXPECT_EQ(sum, pv.second);
        }
    for (int step : {0, 1 << 30, INT_MIN})
        for (int v : kVals) {
            Ktgrindicator *d = ch::keep<Ktgrindicator>();
            *d = Ktgrindicator{{18, nullptr, 0, nullptr}, step, INT_MAX, INT_MAX, INT_MIN,
                               INT_MIN, INT_MIN, INT_MAX, 4, nullptr, v, 0};
            TKgrentry(c.cnt, 0, d, 0);
            int back = v == INT_MIN ? INT_MAX : -v;
            d->val = back;
            TKgrdisplay(c.cnt, 0, d, 0);
            Ktcomb *p = (Ktcomb *)d->hed.obj[0];
            EXPECT_TRUE(p->x >= SHRT_MIN && p->x <= SHRT_MAX) << p->x;
            EXPECT_EQ(d->last, back);
        }
}

// Kind 8 with an empty range and the value 0 (0 / 0) and kind 9 with an
// empty range draw nothing at all.
TEST(ChartRanges, EmptyRangeCylindersDrawNothing)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrencyu1 *d = ch::keep<Ktgrencyu1>();
    *d = Ktgrencyu1{{8, nullptr, 0, nullptr}, 0, 10, 200, 200, 150, 5, 5, 20, 5, 10, 1, 0, kRed};
    Ktgrdt parts[2] = {{0, kRed}, {3, kRed}};
    Ktgrencyu2 *e = ch::keep<Ktgrencyu2>();
    *e = Ktgrencyu2{{9, nullptr, 0, nullptr}, 1, 10, 10, 200, 150, 5, 5, 20, 5, 10, 1, 2, parts};
    TKgrentry(c.cnt, 0, d, 0);
    TKgrentry(c.cnt, 0, e, 0);
    TKgrdisplayAll(c.cnt, 0);
    EXPECT_EQ(c.grab().count(cv::kWhite), 320 * 240);
    e->data = nullptr;   // the parts go out of scope
}

}  // namespace
