// Layout of the public records where other code depends on it: the object
// header read on every dispatch, the queue links, the common head of hit
// records, the message words, the Ktjpinf view of field runtimes, and the
// i386 record sizes that the builder's record files are written with.
//
// TKusr.h is included before TK.h here (generated sources use the other
// order), so both orders are compiled.  gtest comes first: the X headers
// define None and Bool as macros, which collide with gtest's own names.
#include <gtest/gtest.h>

#include <cstddef>

#include "TKusr.h"
#include "TK.h"
#include "Q.h"

namespace {

const size_t P = sizeof(void *);

TEST(HeaderLayout, ObjectHeaderIsTypeIdFlag)
{
    EXPECT_EQ(4u, sizeof(((Ktobj *)0)->type));
    EXPECT_EQ(0u, offsetof(Ktobj, type));
    EXPECT_EQ(P, offsetof(Ktobj, id));
    EXPECT_EQ(2 * P, offsetof(Ktobj, flag));
    // the flag holds a group address above bit 16: as wide as a pointer
    EXPECT_EQ(P, sizeof(((Ktobj *)0)->flag));
    EXPECT_EQ(3 * P, sizeof(Ktobj));
}

TEST(HeaderLayout, QueueHeadAndLinks)
{
    EXPECT_EQ(0u, offsetof(CQcnt, count));
    EXPECT_EQ(P, offsetof(CQcnt, top));
    EXPECT_EQ(2 * P, offsetof(CQcnt, end));

    EXPECT_EQ(0u, offsetof(CQhed, cont));
    EXPECT_EQ(P, offsetof(CQhed, back));
    EXPECT_EQ(2 * P, offsetof(CQhed, fore));

    // list elements carry their data right after the links
    EXPECT_EQ(sizeof(CQhed), offsetof(KtobjQ, obj));
    EXPECT_EQ(sizeof(CQhed), offsetof(KtpanQ, core));
    EXPECT_EQ(sizeof(CQhed), offsetof(KtwidQ, wid));
}

struct HitHead {
    const char *name;
    size_t type, x, y, w, h, size;
};

#define HIT_HEAD(T) \
    { #T, offsetof(T, type), offsetof(T, x), offsetof(T, y), \
      offsetof(T, w), offsetof(T, h), sizeof(T) }

TEST(HeaderLayout, HitRecordsBeginWithTheCommonHead)
{
    const HitHead common = HIT_HEAD(Ktpevnt);
    EXPECT_EQ(sizeof(CQhed), common.type);

    const HitHead forms[] = {
        HIT_HEAD(Ktevbt),  HIT_HEAD(Ktevsb),  HIT_HEAD(Ktevnsb),
        HIT_HEAD(Ktevpt),  HIT_HEAD(Ktevmv),  HIT_HEAD(Ktevmn),
        HIT_HEAD(Ktevnmn), HIT_HEAD(Ktevlist), HIT_HEAD(Ktevrs),
        HIT_HEAD(Ktevid),  HIT_HEAD(Ktevd3),  HIT_HEAD(Ktevvt),
    };
    for (const HitHead &f : forms) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(common.type, f.type);
        EXPECT_EQ(common.x, f.x);
        EXPECT_EQ(common.y, f.y);
        EXPECT_EQ(common.w, f.w);
        EXPECT_EQ(common.h, f.h);
        EXPECT_GT(f.size, common.size);     // type-specific data follows
    }
    // the scroll-bar forms differ only in the type of their bar
    EXPECT_EQ(offsetof(Ktevsb, sbar), offsetof(Ktevnsb, sbar));
    EXPECT_EQ(sizeof(Ktevsb), sizeof(Ktevnsb));
}

TEST(HeaderLayout, MessageIsFourSignedWords)
{
    EXPECT_EQ(16u, sizeof(Ktmsg));
    EXPECT_EQ(0u, offsetof(Ktmsg, wid));
    EXPECT_EQ(4u, offsetof(Ktmsg, id));
    EXPECT_EQ(8u, offsetof(Ktmsg, len));
    EXPECT_EQ(12u, offsetof(Ktmsg, smid));
    Ktmsg m = {-1, -10, 0, 0};
    EXPECT_LT(m.wid, 0);
    EXPECT_LT(m.id, 0);
}

TEST(HeaderLayout, TimerCommandHasNativeWidths)
{
    // sent as the text of one queue message: 24 bytes on i386, 48 on x86-64
    EXPECT_EQ(P == 4 ? 24u : 48u, sizeof(Ktm_tmset));
    EXPECT_LT(offsetof(Ktm_tmset, data), offsetof(Ktm_tmset, time));
}

struct JpView {
    const char *name;
    size_t jmode, jpn, jstat;
};

#define JP_VIEW(T) \
    { #T, offsetof(T, jmode), offsetof(T, jpn), offsetof(T, jstat) }

TEST(HeaderLayout, FieldRuntimesHoldAKtjpinfInPlace)
{
    const JpView views[] = {
        JP_VIEW(Ktidinf), JP_VIEW(Ktntinf), JP_VIEW(Ktd3inf),
    };
    for (const JpView &v : views) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(0u, v.jmode % alignof(Ktjpinf));
        EXPECT_EQ(offsetof(Ktjpinf, jpn), v.jpn - v.jmode);
        EXPECT_EQ(offsetof(Ktjpinf, jstat), v.jstat - v.jmode);
    }

    // the view works on a real record
    Ktidinf inf = {};
    inf.jmode = 3;
    Ktjpinf *jp = (Ktjpinf *)&inf.jmode;
    EXPECT_EQ(3, jp->jmode);
    jp->jpn = (Wjpn *)&inf;
    EXPECT_EQ((Wjpn *)&inf, inf.jpn);
}

struct RecordSize {
    const char *name;
    size_t size, expected;
};

#define REC(T, n) { #T, sizeof(T), n }

TEST(HeaderLayout, I386RecordSizesMatchTheRecordFiles)
{
#if !defined(__i386__)
    GTEST_SKIP() << "the record files carry the i386 layout";
#else
    // every field 4 bytes, doubles 8, Ktobj three fields, no gaps
    const RecordSize recs[] = {
        REC(Ktpanel, 64),  REC(Kttext, 48),   REC(Ktline, 40),
        REC(Ktkei, 48),    REC(Ktrect, 48),   REC(Ktarc, 52),
        REC(Ktpoly, 44),   REC(Ktimag, 52),   REC(Ktboxc, 60),
        REC(Ktbutn, 92),   REC(Ktinput, 64),  REC(Ktsbar, 64),
        REC(Ktpoit, 44),   REC(Ktmove, 40),   REC(Ktmenu, 88),
        REC(Ktbarg, 52),   REC(Ktitext, 68),  REC(Ktrast, 48),
        REC(Ktcanv, 72),   REC(Ktnrect, 88),  REC(Ktnarc, 100),
        REC(Ktnpoly, 88),  REC(Kttable, 96),  REC(Ktidata, 96),
        REC(Ktntext, 96),  REC(Ktdata2, 120), REC(Ktlist, 120),
        REC(Kttable2, 108), REC(Ktdtset, 148), REC(Ktdata3, 160),
        REC(Ktnmenu, 92),  REC(Ktmpane, 32),
    };
    for (const RecordSize &r : recs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.expected, r.size);
    }
    // doubles sit at 4-byte boundaries, right after the preceding ints
    EXPECT_EQ(80u, offsetof(Ktdata3, max));
    EXPECT_EQ(44u, offsetof(Ktdtset, max));
#endif
}

// A C++ callback with the slot's own parameter list is stored without a
// cast and receives what the caller passes.
Ktbutn *seen_butn;
int seen_mask;

int on_press(Ktcore *, Ktbutn *butn, int type, int mask, int, int)
{
    seen_butn = butn;
    seen_mask = mask;
    return type;
}

TEST(HeaderLayout, CallbackSlotsCarryTheirPrototypes)
{
    static Ktbutn butn = {
        {KOBUTN, NULL, 1}, KBMOM, 0, 0, 10, 10, 1,
        SKANA, NULL, (char *)GRAY, (char *)DGRAY, (char *)WHITE,
        (char *)DGRAY, (char *)BLACK, (char *)BLACK,
        0, on_press, NULL, 0, NULL, NULL};

    EXPECT_EQ(ButtonPress, butn.subon(NULL, &butn, ButtonPress, Button1Mask, 3, 4));
    EXPECT_EQ(&butn, seen_butn);
    EXPECT_EQ(Button1Mask, seen_mask);
    EXPECT_EQ(KOBUTN, butn.hed.type);
}

} // namespace
