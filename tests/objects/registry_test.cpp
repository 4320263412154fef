// The object registry of a panel: entering, removing, the kept flag,
// groups and their membership words, and the checks on entered objects.
#include <gtest/gtest.h>

#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace {

// Objects of a reserved code: they can be entered and sit in the list,
// but no switch has a case for them, so nothing is drawn for them.
const int kPlain = KOOMENU;

Ktobj plain(long flag = 1)
{
    Ktobj o;
    o.type = kPlain;
    o.id = NULL;
    o.flag = flag;
    return o;
}

Ktrect rect(int x, int y, int w, int h, long flag = 1)
{
    Ktrect r;
    memset(&r, 0, sizeof r);
    r.hed.type = KORECT;
    r.hed.flag = flag;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    static char black[] = "#000000000";
    r.c1 = r.c2 = r.c3 = black;
    return r;
}

// The objects of a panel's list, first to last, checking the links.
std::vector<Ktobj *> listed(Ktcore *core)
{
    std::vector<Ktobj *> v;
    for (QID e = core->data.top; e; e = e->fore) {
        Ktobj *o = ((KtobjQ *)e)->obj;
        EXPECT_EQ(o->id, e) << "an entered object names its element";
        EXPECT_EQ(e->cont, &core->data);
        v.push_back(o);
    }
    EXPECT_EQ((int)v.size(), core->data.count);
    return v;
}

using kt::pump;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";

// A mapped work panel (no title bar, no icon) on the 24-bit server.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::display24();
        root = TKinit();
        ASSERT_NE(root, nullptr);
        memset(&desc, 0, sizeof desc);
        desc.type = KWORK;
        desc.wx = 20;
        desc.wy = 20;
        desc.ww = 600;
        desc.wh = 300;
        desc.bg = kWhite;
        desc.bd = kBlack;
        core = open(&desc);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        if (root)
            TKexit(root);
    }
    Ktcore *open(Ktpanel *p)
    {
        Ktcore *c = TKopen(root, 0, p);
        if (c) {
            EXPECT_TRUE(kt::wait_for([&] {
                pump(root);
                return c->stat == 1;
            }));
        }
        return c;
    }
    Ktroot *root = nullptr;
    Ktcore *core = nullptr;
    Ktpanel desc;
};

// ---------------------------------------------------------------- modes

struct RegistryCase {
    const char *name;
    std::vector<long> flags;                     // objects A.. with these flags
    std::function<void(Ktcore *, std::vector<Ktobj> &)> act;
    std::vector<int> expect;                     // indices left in the list, in order
};

TEST_F(PanelTest, RegistryModes)
{
    auto arr = [](std::vector<Ktobj> &o, std::initializer_list<int> idx) {
        static std::vector<Ktobj *> a;
        a.clear();
        for (int i : idx)
            a.push_back(&o[i]);
        a.push_back(nullptr);
        return a.data();
    };
    auto all = [](Ktcore *c, std::vector<Ktobj> &o) {
        for (auto &x : o)
            TKentry(c, 0, &x);
    };
    std::vector<RegistryCase> cases = {
        {"enter twice keeps one element", {1},
         [](Ktcore *c, std::vector<Ktobj> &o) { TKentry(c, 0, &o[0]); TKentry(c, 0, &o[0]); },
         {0}},
        {"array skips the inactive member", {1, 0, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { TKentry(c, KARRAY, arr(o, {0, 1, 2})); },
         {0, 2}},
        {"array enters first to last", {1, 1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { TKentryArray(c, arr(o, {2, 0, 1})); },
         {2, 0, 1}},
        {"an inactive object is not entered alone either", {0}, all, {}},
        {"delete all keeps the kept objects", {9, 1, 9, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKdelete(c, 2, NULL); },
         {0, 2}},
        {"delete all wrapper", {1, 9, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKdeleteAll(c); },
         {1}},
        {"delete mode 3 removes what follows the object", {1, 1, 1, 1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKdelete(c, 3, &o[2]); },
         {0, 1, 2}},
        {"delete mode 3 of the last object removes nothing", {1, 1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKdelete(c, 3, &o[2]); },
         {0, 1, 2}},
        {"delete mode 3 of an object not entered removes all", {1, 1, 1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) {
             TKentry(c, 0, &o[0]); TKentry(c, 0, &o[1]); TKentry(c, 0, &o[2]);
             TKdelete(c, 3, &o[3]); },
         {}},
        {"delete an array", {1, 1, 1, 1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKdeleteArray(c, arr(o, {1, 3})); },
         {0, 2, 4}},
        {"delete one", {1, 1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKdeleteSingle(c, &o[1]); },
         {0, 2}},
        {"an object made inactive after entering stays", {1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) {
             all(c, o); o[0].flag = 0; TKdelete(c, 2, NULL); TKdelete(c, 0, &o[0]); },
         {0}},
        {"delete of an object not entered does nothing", {1, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { TKentry(c, 0, &o[0]); TKdelete(c, 0, &o[1]); },
         {0}},
        {"erase all leaves every object entered", {1, 9, 1},
         [&](Ktcore *c, std::vector<Ktobj> &o) { all(c, o); TKerase(c, 2, NULL); TKeraseAll(c); },
         {0, 1, 2}},
    };
    for (auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<Ktobj> o;
        for (long f : tc.flags)
            o.push_back(plain(f));
        tc.act(core, o);
        std::vector<Ktobj *> want;
        for (int i : tc.expect)
            want.push_back(&o[i]);
        EXPECT_EQ(listed(core), want);
        for (size_t i = 0; i < o.size(); i++) {
            bool in = std::find(want.begin(), want.end(), &o[i]) != want.end();
            EXPECT_EQ(o[i].id != NULL, in) << "object " << i;
            EXPECT_EQ(TKobjchk(core, &o[i]), in ? 1 : 0) << "object " << i;
        }
        // leave the panel empty for the next case
        for (auto &x : o)
            x.flag |= 1;
        TKdelete(core, 3, NULL);
        ASSERT_EQ(core->data.count, 0);
    }
}

// Removing from another panel than the one the object is entered in is
// refused; TKrobjchk finds the object on any panel of any display.
TEST_F(PanelTest, ObjectsBelongToOnePanel)
{
    Ktpanel d2 = desc;
    d2.wx = 700;
    Ktcore *other = open(&d2);
    ASSERT_NE(other, nullptr);
    Ktobj a = plain();
    EXPECT_EQ(TKrobjchk(&a), 0);
    TKentry(other, 0, &a);
    TKentry(core, 0, &a);           // already entered: nothing
    TKdelete(core, 0, &a);          // not this panel's: nothing
    TKdelete(core, 2, NULL);
    EXPECT_EQ(listed(other), std::vector<Ktobj *>{&a});
    EXPECT_TRUE(listed(core).empty());
    EXPECT_EQ(TKobjchk(other, &a), 1);
    EXPECT_EQ(TKobjchk(core, &a), 0);
    EXPECT_EQ(TKrobjchk(&a), 1);
    EXPECT_EQ(TKentr(core, 1, &a), nullptr);
    TKdelete(other, 0, &a);
    EXPECT_EQ(a.id, nullptr);
    EXPECT_EQ(TKrobjchk(&a), 0);
    TKclose(other);
}

// TKobjfree unregisters whatever the flag says and hands back the element;
// the registry calls accept a NULL panel and clear KTerror.
TEST_F(PanelTest, UnregisterAndNullPanel)
{
    Ktobj a = plain(), b = plain();
    TKentry(core, 0, &a);
    TKentry(core, 0, &b);
    a.flag = 0;
    KtobjQ *e = TKobjfree(core, &a);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->obj, &a);
    EXPECT_EQ(a.id, nullptr);
    free(e);
    EXPECT_EQ(TKobjfree(core, &a), nullptr);
    EXPECT_EQ(listed(core), std::vector<Ktobj *>{&b});

    KTerror = 7;
    TKentry(NULL, 0, &a);
    EXPECT_EQ(KTerror, 0);
    KTerror = 7;
    TKdelete(NULL, 2, NULL);
    EXPECT_EQ(KTerror, 0);
    TKdisplay(NULL, 2, NULL);
    TKerase(NULL, 2, NULL);
    TKredisplay(NULL, 2, NULL);
    TKexpose(NULL);
    TKclear(NULL);
    EXPECT_EQ(TKobjchk(NULL, &b), 0);
    EXPECT_EQ(TKrobjchk(NULL), 0);
    TKdelete(core, 0, &b);   // the record ends with this test
}

// A closed panel no longer counts for TKobjchk.
TEST_F(PanelTest, ClosedPanelHoldsNothing)
{
    Ktpanel d2 = desc;
    Ktcore *other = open(&d2);
    ASSERT_NE(other, nullptr);
    Ktobj a = plain();
    TKentry(other, 0, &a);
    ASSERT_EQ(TKrobjchk(&a), 1);
    TKclose(other);
    EXPECT_EQ(a.id, nullptr) << "closing unregisters the objects";
    EXPECT_EQ(TKobjchk(other, &a), 0);
    EXPECT_EQ(TKrobjchk(&a), 0);
}

// ---------------------------------------------------------------- type words

TEST(TypeWord, CodeAndGroupHalf)
{
    struct {
        int word, code;
    } cases[] = {
        {5, 5}, {0x12340005, 5}, {(int)0xFFFFFFF8, -8}, {0x1234FFF8, -8},
        {0x7FFF02C7, 711}, {(int)0xABCD8000, -32768}, {0x00007FFF, 32767},
    };
    for (auto &c : cases) {
        EXPECT_EQ(TKotype(c.word), c.code) << std::hex << c.word;
        EXPECT_EQ(TKsetotype(c.word, c.code), c.word) << std::hex << c.word;
    }
    EXPECT_EQ(TKsetotype(0x12340005, -8), 0x1234FFF8);
    EXPECT_EQ(TKsetotype((int)0xFFFF0001, 20), (int)0xFFFF0014);
}

// ---------------------------------------------------------------- groups

// Where the group record lives: above 4 GiB on x86-64, so that the
// address needs both halves of the membership words.
struct GroupPlace {
    void *map = MAP_FAILED;
    size_t len = 1 << 16;
    Ktcomb *comb = nullptr;
    GroupPlace()
    {
#if UINTPTR_MAX > 0xFFFFFFFFu
        void *want = (void *)0x7e0000000000ULL;
#else
        void *want = (void *)0xA0000000UL;
#endif
        map = mmap(want, len, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (map == MAP_FAILED && sizeof(void *) == 4)
            map = mmap(NULL, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map != MAP_FAILED) {
            // low 16 bits not zero, so a lost half shows
            comb = (Ktcomb *)((char *)map + 0xBEE8);
            memset(comb, 0, sizeof *comb);
        }
    }
    ~GroupPlace()
    {
        if (map != MAP_FAILED)
            munmap(map, len);
    }
};

TEST_F(PanelTest, GroupMembershipRoundTrips)
{
    GroupPlace place;
    ASSERT_NE(place.map, MAP_FAILED) << "cannot map the group record";
    Ktcomb *g = place.comb;
    uintptr_t ga = (uintptr_t)g;
#if UINTPTR_MAX > 0xFFFFFFFFu
    ASSERT_GT(ga, (uintptr_t)0xFFFFFFFFu);
#endif
    Ktrect m1 = rect(10, 10, 30, 20, 0x1 | 0x8 | 0x100);
    Ktrect m2 = rect(40, 5, 30, 20);
    Ktobj m3 = plain();
    m3.type = -100;                 // a negative code without a case
    Ktobj *members[] = {&m1.hed, &m2.hed, &m3, NULL};
    g->hed.type = KOCOMB;
    g->hed.flag = 1;
    g->x = 100;
    g->y = 50;
    g->obj = members;

    TKentry(core, 0, g);
    EXPECT_EQ(g->core, core);
    EXPECT_EQ(listed(core), (std::vector<Ktobj *>{&g->hed, &m1.hed, &m2.hed, &m3}))
        << "members follow the group in the list";
    for (Ktobj *m : {&m1.hed, &m2.hed, &m3}) {
        EXPECT_EQ(((unsigned)m->type >> 16), (unsigned)(ga & 0xFFFF));
        EXPECT_EQ((uintptr_t)m->flag & ~(uintptr_t)0xFFFF, ga & ~(uintptr_t)0xFFFF);
        EXPECT_TRUE(m->flag & 0x2);
        uintptr_t back = ((uintptr_t)m->flag & ~(uintptr_t)0xFFFF) | (((unsigned)m->type >> 16) & 0xFFFF);
        EXPECT_EQ(back, ga);
    }
    EXPECT_EQ(TKotype(m1.hed.type), KORECT);
    EXPECT_EQ(TKotype(m3.type), -100);
    EXPECT_EQ(m1.hed.flag & 0xFFFF, 0x1 | 0x2 | 0x8 | 0x100) << "own low bits kept";

    int x = -1, y = -1, w = -1, h = -1;
    TKgeometry(core, &m1.hed, &x, &y, &w, &h);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);

    // a full redraw draws each member once and skips the group record
    TKdisplay(core, 2, NULL);
    TKdelete(core, 0, g);
    EXPECT_TRUE(listed(core).empty()) << "removing the group removes its members";
    EXPECT_EQ(g->hed.id, nullptr);
    EXPECT_EQ(m1.hed.type, KORECT);
    EXPECT_EQ(m3.type, -100) << "the code comes back sign-extended";
    for (Ktobj *m : {&m1.hed, &m2.hed, &m3}) {
        EXPECT_EQ(m->id, nullptr);
        EXPECT_EQ(m->flag & ~0xFFFDL, 0) << "no group bits, no 0x2";
    }
    EXPECT_EQ(m1.hed.flag, 0x1 | 0x8 | 0x100);
}

// Groups nest: each level's position adds up, and the outer group's
// members include the inner group and (through it) its members.
TEST_F(PanelTest, NestedGroupsAddUp)
{
    Ktrect r = rect(10, 10, 5, 5);
    Ktobj *inner_m[] = {&r.hed, NULL};
    Ktcomb inner;
    memset(&inner, 0, sizeof inner);
    inner.hed.type = KOCOMB;
    inner.hed.flag = 1;
    inner.x = 5;
    inner.y = 7;
    inner.obj = inner_m;
    Ktobj *outer_m[] = {&inner.hed, NULL};
    Ktcomb outer;
    memset(&outer, 0, sizeof outer);
    outer.hed.type = KOCOMB;
    outer.hed.flag = 1;
    outer.x = 100;
    outer.y = 50;
    outer.obj = outer_m;
    TKentry(core, 0, &outer);
    EXPECT_EQ(listed(core), (std::vector<Ktobj *>{&outer.hed, &inner.hed, &r.hed}));
    int x = 0, y = 0;
    TKgeometry(core, &inner.hed, &x, &y, NULL, NULL);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 57);
    TKgeometry(core, &r.hed, &x, &y, NULL, NULL);
    EXPECT_EQ(x, 115);
    EXPECT_EQ(y, 67);
    TKdeleteAll(core);
    EXPECT_TRUE(listed(core).empty());
    EXPECT_EQ(r.hed.flag, 1);
    EXPECT_EQ(inner.hed.flag, 1);
    EXPECT_EQ(r.hed.type, KORECT);
}

// A member entered before its group stays where it is in the list; removing
// the group (which removes the member) while deleting all must not touch
// freed elements.
TEST_F(PanelTest, MemberEnteredBeforeItsGroup)
{
    Ktobj a = plain(), b = plain();
    Ktobj *members[] = {&a, &b, NULL};
    Ktcomb g;
    memset(&g, 0, sizeof g);
    g.hed.type = KOCOMB;
    g.hed.flag = 1;
    g.obj = members;
    TKentry(core, 0, &a);
    TKentry(core, 0, &g);
    EXPECT_EQ(listed(core), (std::vector<Ktobj *>{&a, &g.hed, &b}));
    EXPECT_TRUE(a.flag & 0x2);
    TKdelete(core, 2, NULL);
    EXPECT_TRUE(listed(core).empty());
    EXPECT_EQ(a.flag, 1);
    EXPECT_EQ(b.flag, 1);
}

}  // namespace
