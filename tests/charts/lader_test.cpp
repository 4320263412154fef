// The radar chart (kind 4): the axes, their labels (display-only data
// fields) and the closed data line the builder makes, what they draw,
// and displays that recompute the same records in place, with new
// records for axes added after entry.
#include "charts.h"

#include <climits>
#include <vector>

using ch::Chart;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, K = cv::kBlack;
char kRed[] = "#255000000", kBlk[] = "#000000000";
char kN[] = "N", kE[] = "East", kS[] = "South", kW[] = "W";

using Pts = std::vector<std::pair<int, int>>;

std::string show(const Pts &v)
{
    std::string s;
    for (auto &p : v)
        s += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
    return s;
}

Pts pts(const Ktline *l, int n)
{
    Pts v;
    for (int i = 0; i < n; i++)
        v.emplace_back(l->pt[i].x, l->pt[i].y);
    return v;
}

// A radar chart of the square x, y, size; room for 8 axes in its arrays.
Ktgrlader *lader(int x, int y, int size, int max, int min, std::vector<int> vals,
                 std::vector<char *> labels = {})
{
    Ktgrlader *d = ch::keep<Ktgrlader>();
    int *data = (int *)ch::keep_block(sizeof(int) * 8);
    char **lbl = (char **)ch::keep_block(sizeof(char *) * 8);
    for (size_t i = 0; i < vals.size(); i++)
        data[i] = vals[i];
    for (size_t i = 0; i < labels.size(); i++)
        lbl[i] = labels[i];
    *d = Ktgrlader{{4, nullptr, 0, nullptr}, x, y, max, min, size, 2 << 16, kRed,
                   (int)vals.size(), lbl, data};
    return d;
}

// The records of axis i: its line from the centre and its label.
Ktline *axis(Ktgrlader *d, int i) { return (Ktline *)d->hed.obj[2 * i]; }
Ktidata *label(Ktgrlader *d, int i) { return (Ktidata *)d->hed.obj[2 * i + 1]; }
Ktline *data_line(Ktgrlader *d) { return (Ktline *)d->hed.obj[2 * d->cnt]; }

// Every record's fixed members, and the result array's layout.
void check_records(Ktgrlader *d)
{
    auto res = ch::slots(&d->hed);
    ASSERT_EQ(res.size(), 2u * d->cnt + 1);
    for (int i = 0; i < d->cnt; i++) {
        Ktline *a = axis(d, i);
        EXPECT_EQ(a->hed.type, KOLINE);
        EXPECT_NE(a->hed.id, nullptr);
        EXPECT_EQ(a->mode, 1);
        EXPECT_EQ(a->func, GXcopy);
        EXPECT_EQ(a->pmode, 0);
        EXPECT_EQ(a->ptn, 0);
        EXPECT_STREQ(a->col, kBlk);
        EXPECT_EQ(a->pc, 1);
        Ktidata *t = label(d, i);
        EXPECT_EQ(t->hed.type, KOIDATA);
        EXPECT_NE(t->hed.id, nullptr);
        EXPECT_EQ(t->mode, 0);
        EXPECT_EQ(t->h, 14);
        EXPECT_EQ(t->font, 0);
        EXPECT_STREQ(t->fc, kBlk);
        EXPECT_STREQ(t->bc, "back");
        EXPECT_STREQ(t->hc, "back");
        EXPECT_STREQ(t->sc, "back");
        EXPECT_EQ(t->posi, 1);
        EXPECT_EQ(t->type, 8);
        EXPECT_EQ(t->prec, 0);
        EXPECT_EQ(t->subb, nullptr);
        EXPECT_EQ(t->sube, nullptr);
    }
    Ktline *l = data_line(d);
    EXPECT_EQ(l->hed.type, KOLINE);
    EXPECT_NE(l->hed.id, nullptr);
    EXPECT_EQ(l->mode, 0);
    EXPECT_EQ(l->func, GXcopy);
    EXPECT_EQ(l->ptn, d->ptn);
    EXPECT_EQ(l->col, d->col);
    EXPECT_EQ(l->pc, d->cnt + 1);
}

struct Case {
    const char *name;
    int x, y, size, max, min;
    std::vector<int> vals;
    std::vector<char *> labels;
    Pts ends;     // axis ends
    Pts boxes;    // label x, y
    Pts line;     // the data line, closed
};

// Square 100, 50, 100: r 50, centre (150, 100).
const std::vector<Case> kCases = {
    {"four axes on the edges' midpoints", 100, 50, 100, 100, 0, {100, 50, 0, 25},
     {kN, kE, kS, kW},
     {{150, 50}, {200, 100}, {150, 150}, {100, 100}},
     // widths 9, 30, 37, 9: top and bottom centred, right from E.x + 4,
     // left ending at E.x - 4
     {{146, 34}, {204, 93}, {132, 166}, {87, 93}},
     {{150, 50}, {175, 100}, {150, 100}, {138, 100}, {150, 50}}},
    // 120 degrees: d 30, (cx + r cos d, cy + r sin d)
    {"three axes", 100, 50, 100, 100, 0, {100, 100, 100}, {kN, kE, kW},
     {{150, 50}, {193, 124}, {106, 125}},
     {{146, 34}, {197, 117}, {93, 118}},
     {{150, 50}, {193, 124}, {106, 125}, {150, 50}}},
    // 51 degrees apart, the last gap 54; a degree is 3.14/180 (with
    // pi/180 the axis at 51 would end on row 110, not 109)
    {"seven axes", 100, 100, 54, 10, 0, {10, 10, 10, 10, 10, 10, 10}, {},
     {{127, 100}, {147, 109}, {153, 132}, {139, 151}, {116, 151}, {100, 134}, {105, 111}},
     {{127, 84}, {151, 102}, {157, 125}, {143, 144}, {112, 144}, {96, 127}, {101, 104}},
     {{127, 100}, {147, 109}, {153, 132}, {139, 151}, {116, 151}, {100, 134}, {105, 111},
      {127, 100}}},
    // odd size: the axis ends lie on the square's edge, max one pixel
    // short at 90 and 180
    {"odd size", 100, 50, 101, 10, 0, {10, 10, 10, 10}, {},
     {{150, 50}, {201, 100}, {150, 151}, {100, 100}},
     {{150, 34}, {205, 93}, {150, 167}, {96, 93}},
     {{150, 50}, {200, 100}, {150, 150}, {100, 100}, {150, 50}}},
    {"below min is raised, above max goes beyond", 100, 50, 100, 10, 0, {-5, 20}, {},
     {{150, 50}, {150, 150}},
     {{150, 34}, {150, 166}},
     {{150, 100}, {150, 200}, {150, 100}}},
    {"one axis", 100, 50, 100, 10, 0, {5}, {kS},
     {{150, 50}}, {{132, 34}}, {{150, 75}, {150, 75}}},
    // a scale whose two ends are equal puts every value on the centre
    {"equal ends", 100, 50, 100, 7, 7, {7, 9}, {}, {{150, 50}, {150, 150}},
     {{150, 34}, {150, 166}}, {{150, 100}, {150, 100}, {150, 100}}},
};

TEST(LaderKind, Records)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : kCases) {
        SCOPED_TRACE(k.name);
        Ktgrlader *d = lader(k.x, k.y, k.size, k.max, k.min, k.vals, k.labels);
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass ? "display" : "entry");
            if (pass)
                TKgrdisplay(c.cnt, 0, d, 0);
            else
                TKgrentry(c.cnt, 0, d, 0);
            check_records(d);
            Pts ends, boxes;
            for (int i = 0; i < d->cnt; i++) {
                Ktline *a = axis(d, i);
                EXPECT_EQ(show(pts(a, 1)), show({{k.x + k.size / 2, k.y + k.size / 2}}));
                ends.emplace_back(a->pt[1].x, a->pt[1].y);
                Ktidata *t = label(d, i);
                boxes.emplace_back(t->x, t->y);
                char *s = i < (int)k.labels.size() ? k.labels[i] : nullptr;
                EXPECT_EQ((char *)t->data, s);
                EXPECT_EQ(t->c, s ? (int)strlen(s) : 0);
                EXPECT_EQ(t->w, s ? 7 * (int)strlen(s) + 2 : 0);
            }
            EXPECT_EQ(show(ends), show(k.ends));
            EXPECT_EQ(show(boxes), show(k.boxes));
            EXPECT_EQ(show(pts(data_line(d), d->cnt + 1)), show(k.line));
        }
    }
    // the value below min was raised in the caller's array
    Ktgrlader *d = lader(100, 50, 100, 10, 0, {-5, INT_MIN});
    TKgrentry(c.cnt, 0, d, 0);
    EXPECT_EQ(d->data[0], 0);
    EXPECT_EQ(d->data[1], 0);

    // no axes: only the data line, of one point
    Ktgrlader *e = lader(100, 50, 100, 10, 0, {});
    TKgrentry(c.cnt, 0, e, 0);
    ASSERT_EQ(ch::slots(&e->hed).size(), 1u);
    EXPECT_EQ(data_line(e)->pc, 1);
    TKgrdisplay(c.cnt, 0, e, 0);
    EXPECT_EQ(data_line(e)->pc, 1);
}

// The axes in black from the centre, the labels' text, and the data line
// over them in its colour; nothing inside the polygon but the axes.
TEST(LaderKind, Pixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrlader *d = lader(100, 50, 100, 100, 0, {50, 50, 50, 50}, {kN, kE, kS, kW});
    d->ptn = 0;
    TKgrentry(c.cnt, 0, d, 0);
    EXPECT_EQ(c.pixel(150, 60), K);   // the upright axis beyond the data line
    EXPECT_EQ(c.pixel(190, 100), K);  // the right-hand axis
    EXPECT_EQ(c.pixel(150, 75), R);   // the data line over the axis
    EXPECT_EQ(c.pixel(162, 87), R);   // the diamond's edge
    EXPECT_EQ(c.pixel(160, 95), W);
    EXPECT_EQ(c.pixel(140, 110), W);
    EXPECT_GT(c.grab(146, 34, 9, 14).count(K), 3);     // "N"
    EXPECT_GT(c.grab(132, 166, 37, 14).count(K), 10);  // "South"
    EXPECT_EQ(c.grab(0, 0, 320, 30).count(K), 0);      // nothing above the top label
}

// Displays move the points in place and keep nothing new; axes added
// after entry get new records, entered, and the data line moves to its
// slot with room for the points; axes removed keep empty records.
TEST(LaderKind, DisplayMovesAndGrows)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    Ktgrlader *d = lader(100, 50, 100, 100, 0, {0, 0, 0, 0}, {kN, kE, kS, kW});
    TKgrentry(c.cnt, 0, d, 0);
    Ktline *l = data_line(d);
    Ktptdt *pt = l->pt;
    auto res = ch::slots(&d->hed);
    for (int i = 0; i < 4; i++)
        d->data[i] = 100;
    d->lbl[1] = nullptr;
    EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 0, d, 0); }));
    EXPECT_EQ(ch::slots(&d->hed), res);
    EXPECT_EQ(l->pt, pt);
    EXPECT_EQ(show(pts(l, 5)), show({{150, 50}, {200, 100}, {150, 150}, {100, 100}, {150, 50}}));
    EXPECT_EQ(label(d, 1)->data, nullptr);
    EXPECT_EQ(label(d, 1)->w, 0);
    EXPECT_EQ(label(d, 1)->x, 204);

    // six axes, 60 degrees apart
    d->data[4] = d->data[5] = 100;
    d->cnt = 6;
    TKgrdisplay(c.cnt, 0, d, 0);
    check_records(d);
    EXPECT_EQ(data_line(d), l);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(d->hed.obj[2 * i], res[2 * i]);
        EXPECT_EQ(d->hed.obj[2 * i + 1], res[2 * i + 1]);
    }
    EXPECT_EQ(show(pts(l, 7)),
              show({{150, 50}, {193, 74}, {193, 124}, {150, 150}, {106, 125}, {106, 75},
                    {150, 50}}));
    // three axes: the others are kept, without points or text
    d->cnt = 3;
    TKgrdisplay(c.cnt, 0, d, 0);
    check_records(d);
    EXPECT_EQ(data_line(d), l);
    for (int i = 3; i < 6; i++) {
        EXPECT_EQ(((Ktline *)d->hed.obj[2 * i + 2])->pc, 0);
        EXPECT_EQ(((Ktidata *)d->hed.obj[2 * i + 3])->w, 0);
    }
    EXPECT_EQ(show(pts(l, 4)), show({{150, 50}, {193, 124}, {106, 125}, {150, 50}}));
    // and back to five: the records of axes 3 and 4 come back
    Ktobj *fourth = d->hed.obj[8];
    d->cnt = 5;
    TKgrdisplay(c.cnt, 0, d, 0);
    check_records(d);
    EXPECT_EQ(d->hed.obj[6], fourth);
    EXPECT_EQ(data_line(d), l);
}

}  // namespace
