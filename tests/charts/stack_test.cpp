// The stacked bars: kinds 7 and 17 (unsigned parts from the base) and
// kinds 21, 121 and 25 (signed parts from a zero line, cut at min and
// max), standing and lying.  The records the builders make (fronts, the
// faces along the parts and the face closing the stack), what they draw,
// and displays that recompute the same records in place.
#include "charts.h"

#include <sstream>
#include <string>
#include <vector>

using ch::Chart;

namespace {

const unsigned long W = cv::kWhite, R = cv::kRed, G = cv::kGreen, B = cv::kBlue,
                    K = cv::kBlack;
char kRed[] = "#255000000", kGreen[] = "#000255000", kBlue[] = "#000000255",
     kYellow[] = "#255255000", kBlk[] = "#000000000";
char *kCols[] = {kRed, kGreen, kBlue, kYellow};

// A stack of kind 7, 21 or 121: bw 10, gap 5, depth 10 at 30 degrees
// (face offsets dx 8, dy 4); part i takes colour i of red, green, blue,
// yellow.  Room for four more parts than given.
Ktgrtumi *stack(int kind, int sub, int x, int y, int w, int h, int max, int min,
                std::vector<int> vals, int pos = 1)
{
    Ktgrtumi *d = ch::keep<Ktgrtumi>();
    Ktgrdt *parts = (Ktgrdt *)ch::keep_block(sizeof(Ktgrdt) * (vals.size() + 4));
    for (size_t i = 0; i < vals.size() + 4; i++)
        parts[i] = Ktgrdt{i < vals.size() ? vals[i] : 0, kCols[i % 4]};
    *d = Ktgrtumi{{kind, nullptr, 0, nullptr}, sub, x, y, w, h, max, min, 10, 5, 10, 30.0, pos,
                  (int)vals.size(), parts};
    return d;
}

// The same for kinds 17 and 25: part i filled with tile i (part 1 solid)
// in its colour on black.
Ktgrtumi2 *stack2(int kind, int sub, int x, int y, int w, int h, int max, int min,
                  std::vector<int> vals, int pos = 1)
{
    Ktgrtumi2 *d = ch::keep<Ktgrtumi2>();
    Ktgrndt *parts = (Ktgrndt *)ch::keep_block(sizeof(Ktgrndt) * (vals.size() + 4));
    for (size_t i = 0; i < vals.size() + 4; i++)
        parts[i] = Ktgrndt{i < vals.size() ? vals[i] : 0, i == 1 ? -1 : (int)i, kCols[i % 4],
                           kBlk};
    *d = Ktgrtumi2{{kind, nullptr, 0, nullptr}, sub, x, y, w, h, max, min, 10, 5, 10, 30.0, pos,
                   (int)vals.size(), parts};
    return d;
}

std::string quad(const Ktptdt *p, int pc)
{
    std::ostringstream s;
    for (int i = 0; i < pc; i++)
        s << "(" << p[i].x << "," << p[i].y << ")";
    return s.str();
}

// One part's records: "[x,y,w,h] face | closing face", the faces' points
// up to their counts.
std::string show(Ktobj **s)
{
    std::ostringstream o;
    if (s[0]->type == KORECT) {
        Ktrect *f = (Ktrect *)s[0];
        Ktpoly *a = (Ktpoly *)s[1], *b = (Ktpoly *)s[2];
        EXPECT_EQ(a->hed.type, KOPOLY);
        o << "[" << f->x << "," << f->y << "," << f->w << "," << f->h << "] "
          << quad(a->pt, a->pc) << " | " << quad(b->pt, b->pc);
    } else {
        EXPECT_EQ(s[0]->type, KONRECT);
        Ktnrect *f = (Ktnrect *)s[0];
        Ktnpoly *a = (Ktnpoly *)s[1], *b = (Ktnpoly *)s[2];
        EXPECT_EQ(a->hed.type, KONPOLY);
        o << "[" << f->x << "," << f->y << "," << f->w << "," << f->h << "] "
          << quad(a->pt, a->pc) << " | " << quad(b->pt, b->pc);
    }
    return o.str();
}

std::vector<std::string> show_all(Ktgrhed *d)
{
    std::vector<std::string> v;
    for (int i = 0; d->obj[i]; i += 3)
        v.push_back(show(d->obj + i));
    return v;
}

struct Case {
    const char *name;
    Ktgrhed *desc;
    std::vector<std::string> want;
};

// Standing stacks stand on row 110 of an area from column 10, 200 wide
// (100 for the position tests), 101 rows high; lying ones start at row 20
// of an area 101 columns wide, 100 rows high.
std::vector<Case> cases()
{
    return {
        // kind 7: parts laid from the base, 1 row per unit of 100
        {"7 two parts, faces", &stack(7, 1, 10, 110, 200, 101, 100, 0, {30, 30})->hed,
         {"[10,80,10,30] (19,80)(27,76)(27,105)(19,109) | ",
          "[10,50,10,30] (19,50)(27,46)(27,76)(19,80) | (10,50)(18,46)(27,46)(19,50)"}},
        {"7 framed: the upper front reaches into the lower",
         &stack(7, 2, 10, 110, 200, 101, 100, 0, {30, 30})->hed,
         {"[10,80,10,30] (19,80)(27,76)(27,105)(19,109) | ",
          "[10,50,10,31] (19,50)(27,46)(27,76)(19,80) | (10,50)(18,46)(27,46)(19,50)"}},
        {"7 cut at the top", &stack(7, 0, 10, 110, 200, 101, 100, 0, {60, 60})->hed,
         {"[10,50,10,60]  | ", "[10,10,10,40]  | "}},
        {"7 the sum at the span is cut", &stack(7, 0, 10, 110, 200, 101, 100, 0, {50, 50})->hed,
         {"[10,60,10,50]  | ", "[10,10,10,50]  | "}},
        {"7 min only sets the span", &stack(7, 0, 10, 110, 200, 101, 150, 50, {50})->hed,
         {"[10,60,10,50]  | "}},
        // (their side faces are drawn, folded onto one row)
        {"7 parts too thin to show", &stack(7, 1, 10, 110, 200, 51, 100, 0, {1, 1, 1})->hed,
         {"[10,110,10,0] (19,110)(27,106)(27,105)(19,109) | ",
          "[10,110,10,0] (19,110)(27,106)(27,105)(19,109) | ",
          "[10,110,10,0] (19,110)(27,106)(27,105)(19,109) | (10,110)(18,106)(27,106)(19,110)"}},
        {"7 all zero: the closing face a row up",
         &stack(7, 1, 10, 110, 200, 101, 100, 0, {0, 0})->hed,
         {"[10,110,10,0]  | ", "[10,110,10,0]  | (10,109)(18,105)(27,105)(19,109)"}},
        {"7 an empty last part on the top row",
         &stack(7, 1, 10, 110, 200, 101, 100, 0, {60, 60, 0})->hed,
         {"[10,50,10,60] (19,50)(27,46)(27,105)(19,109) | ",
          "[10,10,10,40] (19,10)(27,6)(27,46)(19,50) | ", "[10,10,10,0]  | (10,10)(18,6)(27,6)(19,10)"}},
        {"7 reaching the last column is hidden",
         &stack(7, 1, 10, 110, 100, 101, 100, 0, {30, 30}, 7)->hed,
         {"[100,110,0,0]  | ", "[100,110,0,0]  | "}},
        {"7 max = min: the first part fills", &stack(7, 0, 10, 110, 200, 101, 5, 5, {3, 4})->hed,
         {"[10,10,10,100]  | ", "[10,10,10,0]  | "}},
        {"7 lying", &stack(7, 4, 10, 20, 101, 100, 100, 0, {30, 30})->hed,
         {"[11,20,30,10] (11,29)(40,29)(44,37)(15,37) | ",
          "[41,20,30,10] (40,29)(70,29)(74,37)(44,37) | (70,20)(74,28)(74,37)(70,29)"}},
        {"7 lying framed", &stack(7, 5, 10, 20, 101, 100, 100, 0, {30, 30})->hed,
         {"[11,20,30,10] (11,29)(40,29)(44,37)(15,37) | ",
          "[40,20,31,10] (40,29)(70,29)(74,37)(44,37) | (70,20)(74,28)(74,37)(70,29)"}},
        {"7 lying all zero", &stack(7, 4, 10, 20, 101, 100, 100, 0, {0})->hed,
         {"[11,20,0,10]  | (11,20)(15,28)(15,37)(11,29)"}},
        {"7 lying on the last row is hidden",
         &stack(7, 4, 10, 20, 101, 100, 100, 0, {30}, 7)->hed, {"[11,110,0,0]  | "}},

        // kind 17: a one-row part is not drawn but counts
        {"17 a one-row part", &stack2(17, 1, 10, 110, 200, 101, 100, 0, {1, 50})->hed,
         {"[10,109,10,0]  | ",
          "[10,59,10,51] (19,59)(27,55)(27,105)(19,109) | (10,59)(18,55)(27,55)(19,59)"}},
        {"17 lying: a one-column part after others grows",
         &stack2(17, 4, 10, 20, 101, 100, 100, 0, {30, 1})->hed,
         {"[11,20,30,10] (11,29)(40,29)(44,37)(15,37) | ",
          "[40,20,2,10] (40,29)(41,29)(45,37)(44,37) | (41,20)(45,28)(45,37)(41,29)"}},
        {"17 lying: a first one-column part is not drawn",
         &stack2(17, 4, 10, 20, 101, 100, 100, 0, {1, 30})->hed,
         {"[11,20,0,10]  | ",
          "[11,20,31,10] (11,29)(41,29)(45,37)(15,37) | (41,20)(45,28)(45,37)(41,29)"}},

        // kind 21: -10 and -20 below the zero row 60, then 30 and 10
        {"21 both sides", &stack(21, 2, 10, 110, 200, 101, 50, -50, {30, -20, 10, -10})->hed,
         {"[10,80,10,11] (19,80)(27,76)(27,86)(19,90) | ",
          "[10,60,10,21] (19,60)(27,56)(27,76)(19,80) | ",
          "[10,30,10,31] (19,30)(27,26)(27,56)(19,60) | ",
          "[10,20,10,11] (19,20)(27,16)(27,26)(19,30) | (10,20)(18,16)(27,16)(19,20)"}},
        {"21 cut at max, ending on the top row",
         &stack(21, 0, 10, 110, 200, 101, 50, -50, {40, 30})->hed,
         {"[10,20,10,41]  | ", "[10,10,10,11]  | "}},
        {"21 cut at min, hanging to the base row",
         &stack(21, 1, 10, 110, 200, 101, 50, -50, {-70})->hed,
         {"[10,60,10,51] (19,60)(27,56)(27,106)(19,110) | (10,60)(18,56)(27,56)(19,60)"}},
        {"21 above a positive min", &stack(21, 0, 10, 110, 200, 101, 120, 20, {50, 50})->hed,
         {"[10,80,10,31]  | ", "[10,30,10,51]  | "}},
        {"21 max = min: empty on the base row",
         &stack(21, 1, 10, 110, 200, 101, 7, 7, {5, -5})->hed,
         {"[10,110,10,0]  | ", "[10,110,10,0]  | (10,110)(18,106)(27,106)(19,110)"}},
        // -60 reaches 10 into the window, -30 all of it: from row 50 up
        {"21 hanging from the far edge",
         &stack(21, 0, 10, 110, 200, 101, -50, -150, {-60, -30})->hed,
         {"[10,20,10,31]  | ", "[10,10,10,11]  | "}},
        {"21 zero counts as non-negative", &stack(21, 0, 10, 110, 200, 101, 50, -50, {0, -20})->hed,
         {"[10,60,10,21]  | ", "[10,60,10,0]  | "}},
        {"21 reaching the last column is hidden",
         &stack(21, 1, 10, 110, 100, 101, 50, -50, {10}, 7)->hed, {"[100,60,10,0]  | "}},
        {"21 lying", &stack(21, 4, 10, 20, 101, 100, 50, -50, {30, -20})->hed,
         {"[40,20,21,10] (40,29)(60,29)(64,37)(44,37) | ",
          "[60,20,31,10] (60,29)(90,29)(94,37)(64,37) | (90,20)(94,28)(94,37)(90,29)"}},
        {"21 lying on the last row is hidden",
         &stack(21, 4, 10, 20, 101, 100, 50, -50, {30}, 7)->hed, {"[60,110,0,10]  | "}},
        {"25 lying", &stack2(25, 5, 10, 20, 101, 100, 50, -50, {30, -20})->hed,
         {"[40,20,21,10] (40,29)(60,29)(64,37)(44,37) | ",
          "[60,20,31,10] (60,29)(90,29)(94,37)(64,37) | (90,20)(94,28)(94,37)(90,29)"}},
    };
}

// Every descriptor builds the records its values give, part by part in
// drawing order; a display recomputes the same records to the same
// geometry.
TEST(StackKinds, Records)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (const Case &k : cases()) {
        SCOPED_TRACE(k.name);
        TKgrentry(c.cnt, 0, k.desc, 0);
        auto res = ch::slots(k.desc);
        ASSERT_EQ(res.size(), 3 * k.want.size());
        for (Ktobj *o : res) {
            EXPECT_NE(o->id, nullptr);
            EXPECT_EQ(o->flag, 1);
        }
        EXPECT_EQ(show_all(k.desc), k.want);
        TKgrdisplay(c.cnt, 0, k.desc, 0);
        EXPECT_EQ(show_all(k.desc), k.want);
        EXPECT_EQ(ch::slots(k.desc), res);
    }
}

// Colours and styles: plain fronts framed in sub-kinds 2 and 5 (kind 21
// in every sub-kind, 121 only there); drawn faces black in sub-kinds 1
// and 4, in their part's colour in 2 and 5, undrawn faces "back"; the
// closing face in the colour of the last part drawn.  Patterned fronts
// take their part's fill, and so do the faces in sub-kinds 2 and 5.
TEST(StackKinds, Styles)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    struct Style {
        int kind, sub, fmode, fwh;
        const char *fc2, *fc3;
    };
    const Style fronts[] = {
        {7, 0, 0, 1, "back", "back"}, {7, 1, 0, 1, "back", "back"},
        {7, 2, 2, 1, kBlk, "back"},   {7, 5, 2, 1, kBlk, "back"},
        {21, 0, 2, 1, kBlk, kBlk},    {21, 1, 2, 1, kBlk, kBlk},
        {121, 1, 0, 0, "back", kBlk}, {121, 2, 2, 1, kBlk, kBlk},
        {121, 4, 0, 0, "back", kBlk}, {121, 5, 2, 1, kBlk, kBlk},
    };
    for (const Style &s : fronts) {
        SCOPED_TRACE(std::to_string(s.kind) + " sub " + std::to_string(s.sub));
        bool tate = s.sub <= 2;
        Ktgrtumi *d = stack(s.kind, s.sub, 10, tate ? 110 : 20, 101, 100, 50, -50, {20, -10});
        TKgrentry(c.cnt, 0, d, 0);
        for (int pass = 0; pass < 2; pass++) {
            for (int j = 0; j < 2; j++) {
                // kind 7 keeps descriptor order, 21 draws -10 (green) first
                int src = s.kind == 7 ? j : 1 - j;
                Ktrect *f = (Ktrect *)d->hed.obj[3 * j];
                Ktpoly *side = (Ktpoly *)d->hed.obj[3 * j + 1];
                Ktpoly *end = (Ktpoly *)d->hed.obj[3 * j + 2];
                EXPECT_EQ(f->mode, s.fmode);
                EXPECT_EQ(f->wh, s.fwh);
                EXPECT_STREQ(f->c1, kCols[src]);
                EXPECT_STREQ(f->c2, s.fc2);
                EXPECT_STREQ(f->c3, s.fc3);
                for (Ktpoly *p : {side, end}) {
                    EXPECT_EQ(p->mode, 2);
                    EXPECT_STREQ(p->c2, kBlk);
                    const char *want = p->pc == 0                     ? "back"
                                       : s.sub == 1 || s.sub == 4 ? kBlk
                                                                  : kCols[src];
                    EXPECT_STREQ(p->c1, want);
                }
            }
            TKgrdisplay(c.cnt, 0, d, 0);
        }
        // the closing face is the last part's
        Ktpoly *end = (Ktpoly *)d->hed.obj[5];
        EXPECT_EQ(end->pc, s.sub == 0 || s.sub == 3 ? 0 : 4);
    }
    for (int kind : {17, 25}) {
        for (int sub : {1, 2, 4, 5}) {
            SCOPED_TRACE(std::to_string(kind) + " sub " + std::to_string(sub));
            Ktgrtumi2 *d = stack2(kind, sub, 10, sub <= 2 ? 110 : 20, 101, 100, 100, 0, {20, 30});
            TKgrentry(c.cnt, 0, d, 0);
            for (int j = 0; j < 2; j++) {
                Ktnrect *f = (Ktnrect *)d->hed.obj[3 * j];
                EXPECT_EQ(f->mode, 3);
                EXPECT_STREQ(f->ff, kBlk);
                EXPECT_EQ(f->tile, j == 1 ? 0 : 1);   // part 1 is solid
                EXPECT_EQ(f->ptn, j == 1 ? 0 : j);
                EXPECT_STREQ(f->pf, kCols[j]);
                for (int i : {1, 2}) {
                    Ktnpoly *p = (Ktnpoly *)d->hed.obj[3 * j + i];
                    bool own = sub == 2 || sub == 5;
                    EXPECT_EQ(p->mode, 3);
                    EXPECT_STREQ(p->pf, own ? kCols[j] : kBlk);
                    EXPECT_EQ(p->tile, own && j != 1 ? 1 : 0);
                }
            }
        }
    }
}

// Sub-kinds outside 0..5 and stacks without parts build nothing.
TEST(StackKinds, NothingBuilt)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    for (int kind : {7, 21, 121}) {
        for (int sub : {-1, 6}) {
            Ktgrtumi *d = stack(kind, sub, 10, 110, 200, 101, 100, 0, {30});
            TKgrentry(c.cnt, 0, d, 0);
            ASSERT_NE(d->hed.id, nullptr);
            EXPECT_EQ(d->hed.obj[0], nullptr);
            d->sub = 0;
            TKgrdisplay(c.cnt, 0, d, 0);
            EXPECT_EQ(d->hed.obj[0], nullptr);
        }
        Ktgrtumi *e = stack(kind, 0, 10, 110, 200, 101, 100, 0, {});
        TKgrentry(c.cnt, 0, e, 0);
        EXPECT_EQ(e->hed.obj[0], nullptr);
        e->cnt = 2;
        e->data[0].val = e->data[1].val = 30;
        TKgrdisplay(c.cnt, 0, e, 0);
        EXPECT_EQ(e->hed.obj[0], nullptr);
    }
    for (int kind : {17, 25}) {
        Ktgrtumi2 *d = stack2(kind, 7, 10, 110, 200, 101, 100, 0, {30});
        TKgrentry(c.cnt, 0, d, 0);
        EXPECT_EQ(d->hed.obj[0], nullptr);
    }
    EXPECT_EQ(c.grab().count(W), 320 * 240);
}

// A flat stack of three parts: the fronts touch without gap or overlap,
// their heights are the truncated shares and sum to the stack's height;
// on the panel each part's colour fills exactly its rows.
TEST(StackKinds, PartsTouch)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    c.clear();
    Ktgrtumi *d = stack(7, 0, 10, 110, 200, 101, 100, 0, {20, 30, 25});
    TKgrentry(c.cnt, 0, d, 0);
    int total = 0, below = 110;
    for (int j = 0; j < 3; j++) {
        Ktrect *f = (Ktrect *)d->hed.obj[3 * j];
        EXPECT_EQ(f->y + f->h, below) << j;   // ends where the part below starts
        below = f->y;
        total += f->h;
    }
    EXPECT_EQ(total, 75);
    auto col = c.grab(15, 0, 1, 240);
    EXPECT_EQ(col.count(R), 20);
    EXPECT_EQ(col.count(G), 30);
    EXPECT_EQ(col.count(B), 25);
    EXPECT_EQ(col.at(15, 109), R);
    EXPECT_EQ(col.at(15, 89), G);
    EXPECT_EQ(col.at(15, 59), B);
    EXPECT_EQ(col.at(15, 110), W);
    EXPECT_EQ(col.at(15, 34), W);

    // lying: the same lengths side by side from column 11
    c.clear();
    Ktgrtumi *e = stack(7, 3, 10, 20, 101, 100, 100, 0, {20, 30, 25});
    TKgrentry(c.cnt, 0, e, 0);
    auto row = c.grab(0, 25, 320, 1);
    EXPECT_EQ(row.count(R), 20);
    EXPECT_EQ(row.count(G), 30);
    EXPECT_EQ(row.count(B), 25);
    EXPECT_EQ(row.at(11, 25), R);
    EXPECT_EQ(row.at(31, 25), G);
    EXPECT_EQ(row.at(61, 25), B);
    EXPECT_EQ(row.at(86, 25), W);
}

// A signed stack: the negative parts below the zero row, the positive
// ones above it, in every kind and both forms; kind 21 frames its fronts,
// kind 121 in sub-kind 0 does not.
TEST(StackKinds, SignedPixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {21, 121, 25}) {
        SCOPED_TRACE(kind);
        c.clear();
        Ktgrhed *d = kind == 25 ? &stack2(25, 0, 10, 110, 200, 101, 50, -50, {30, -20})->hed
                                : &stack(kind, 0, 10, 110, 200, 101, 50, -50, {30, -20})->hed;
        if (kind == 25)   // solid parts
            ((Ktgrtumi2 *)d)->data[0].ptn = -1;
        TKgrentry(c.cnt, 0, d, 0);
        // zero row 60: -20 on rows 60..80 (green), 30 on rows 30..60 (red)
        EXPECT_EQ(c.pixel(15, 70), G);
        EXPECT_EQ(c.pixel(15, 45), R);
        EXPECT_EQ(c.pixel(15, 85), W);
        EXPECT_EQ(c.pixel(15, 25), W);
        // the left column: a frame, or the fill
        EXPECT_EQ(c.pixel(10, 45), kind == 121 ? R : K);
    }
    c.clear();
    Ktgrtumi *h = stack(21, 3, 10, 20, 101, 100, 50, -50, {30, -20});
    TKgrentry(c.cnt, 0, h, 0);
    // zero column 60: -20 on columns 40..60, 30 on 60..90
    EXPECT_EQ(c.pixel(50, 25), G);
    EXPECT_EQ(c.pixel(75, 25), R);
    EXPECT_EQ(c.pixel(35, 25), W);
    EXPECT_EQ(c.pixel(95, 25), W);
}

// Faces are drawn beside the fronts: black in sub-kinds 1 and 4.
TEST(StackKinds, FacePixels)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {7, 17, 21, 25}) {
        SCOPED_TRACE(kind);
        c.clear();
        bool styled = kind == 17 || kind == 25;
        Ktgrhed *d = styled ? &stack2(kind, 1, 10, 110, 200, 101, 100, 0, {30, 30})->hed
                            : &stack(kind, 1, 10, 110, 200, 101, 100, 0, {30, 30})->hed;
        TKgrentry(c.cnt, 0, d, 0);
        EXPECT_EQ(c.pixel(23, 90), K);   // side face of the lower part
        EXPECT_EQ(c.pixel(23, 60), K);   // and of the upper one
        int top = ((Ktrect *)d->obj[3])->y;
        if (styled)
            top = ((Ktnrect *)d->obj[3])->y;
        EXPECT_EQ(c.pixel(16, top - 2), K);   // the closing face
        EXPECT_EQ(c.grab(0, 0, 320, top - 5).count(W), 320 * (top - 5));
    }
}

// A display after the values changed moves every front and face in place
// and allocates only scratch memory; with more parts than entry made, the
// new parts' records are made and entered; with fewer, the rest are left
// empty.
TEST(StackKinds, DisplayMovesAndGrows)
{
    Chart c;
    ASSERT_TRUE(c.ok());
    for (int kind : {7, 17, 21, 25}) {
        SCOPED_TRACE(kind);
        c.clear();
        bool styled = kind == 17 || kind == 25;
        Ktgrtumi *d = styled ? nullptr : stack(kind, 1, 10, 110, 200, 101, 100, 0, {20, 20});
        Ktgrtumi2 *d2 = styled ? stack2(kind, 1, 10, 110, 200, 101, 100, 0, {20, 20}) : nullptr;
        Ktgrhed *h = styled ? &d2->hed : &d->hed;
        auto val = [&](int i) -> int & { return styled ? d2->data[i].val : d->data[i].val; };
        int &cnt = styled ? d2->cnt : d->cnt;
        TKgrentry(c.cnt, 0, h, 0);
        auto res = ch::slots(h);
        ASSERT_EQ(res.size(), 6u);
        EXPECT_EQ(c.pixel(15, 50), W);
        val(0) = 40;
        val(1) = 30;
        EXPECT_TRUE(ch::leaves_no_memory(c, [&] { TKgrdisplay(c.cnt, 0, h, 0); }));
        EXPECT_EQ(ch::slots(h), res);
        auto parts = show_all(h);
        // 40 and 30 rows (kinds 21 and 25 one more each, sharing a row)
        EXPECT_EQ(c.pixel(15, 50), G) << parts[0] << " " << parts[1];
        EXPECT_EQ(c.pixel(15, 75), R);
        int top = ((Ktrect *)h->obj[3])->y;
        if (styled)
            top = ((Ktnrect *)h->obj[3])->y;
        EXPECT_EQ(top, 40);

        // a third part: its records are made and entered
        val(2) = 10;
        if (styled)
            d2->data[2].ptn = -1;
        cnt = 3;
        TKgrdisplay(c.cnt, 0, h, 0);
        auto grown = ch::slots(h);
        ASSERT_EQ(grown.size(), 9u);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(grown[i], res[i]);
        for (Ktobj *o : grown)
            EXPECT_NE(o->id, nullptr);
        EXPECT_EQ(c.pixel(15, 35), B);
        // one part: the others empty
        cnt = 1;
        TKgrdisplay(c.cnt, 0, h, 0);
        EXPECT_EQ(ch::slots(h).size(), 9u);
        for (int j = 1; j < 3; j++)
            EXPECT_EQ(show(h->obj + 3 * j), "[0,0,0,0]  | ");
    }
}

}  // namespace
