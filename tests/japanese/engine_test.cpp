// The conversion engine on a real Wnn server: typing and display forms,
// conversion, clause moves, stretching and shrinking, clause deletion,
// candidate pages, choosing, frequency updates and Wnn errors.  Bells are
// counted from the X server's XKB bell notifications.
#include <gtest/gtest.h>

#include "jtest.h"

#include <wnn/jllib.h>
#include <wnn/wnnerror.h>

#include <cstdlib>
#include <memory>

// What libwnn itself leaks: a connection's record when the server has gone
// away by the time the buffer is closed (the lost-server case below), and
// the records it makes while adding an environment's dictionaries once the
// same process sets up an environment again (every test here opens and
// closes its own, so a run of the whole program does that many times).
// The second is allocated in a function of libwnn without frame pointers,
// so the full stack is needed to name it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:js_connect_lang\n"
           "leak:jl_dic_add_e\n";
}

extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

const int kConvert = 240, kEnd = 3, kStart = 2, kDelete = 8, kPrev = 252, kNext = 254,
          kStretch = 253, kShrink = 255;

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::jserver();
        wnnpath_.reset(new kt::EnvVar("TK_WNN_PATH", KIT_TEST_DATA));
        dis_ = XOpenDisplay(kt::display24());
        ASSERT_NE(dis_, nullptr);
        bells_.reset(new kt::BellWatch(kt::display24()));
        {
            kt::WnnLock lock;
            buf_ = TKjpn_open(nullptr);
        }
        ASSERT_NE(buf_, nullptr) << "no conversion buffer from " << getenv("JSERVER")
                                 << " (romaji tables in " KIT_TABLE_DIR "?)";
        jpn_ = (Wjpn *)calloc(1, sizeof(Wjpn));
        jpn_->buff = buf_;
        jpn_->dis = dis_;
        jpn_->ct_dou_c = 60;
        ASSERT_EQ(TKjpn(kStart, jpn_), 0);
        ASSERT_EQ(jpn_->fg_mode, 1);
        ASSERT_EQ(jpn_->fg_hmode, 249);
    }
    void TearDown() override
    {
        KTwchar = 1;
        if (jpn_) {
            TKjpn(kEnd, jpn_);
            EXPECT_EQ(jpn_->comn, nullptr);
            free(jpn_);
        }
        {
            kt::WnnLock lock;
            TKjpn_close(buf_);
        }
        bells_.reset();
        if (dis_)
            XCloseDisplay(dis_);
    }

    /* Type ASCII; every key must be taken. */
    void type(const std::string &s)
    {
        for (char c : s)
            ASSERT_EQ(TKjpn((unsigned char)c, jpn_), 0) << c;
    }
    int key(int k) { return TKjpn(k, jpn_); }
    int bells()
    {
        XSync(dis_, False);
        return bells_->count();
    }

    /* The server's reading and text of clause i. */
    std::string server_text(int i, int kanjip)
    {
        w_char area[1024];
        int n = wnn_get_area(buf_, i, i + 1, area, kanjip);
        std::string e;
        for (int k = 0; k < n; k++) {
            e += (char)(area[k] >> 8);
            e += (char)area[k];
        }
        return e;
    }
    std::string clause(int i) { return jt::clause_text(jpn_, i); }
    /* Clause i's reading as UTF-8, from the engine's copy. */
    std::string reading(int i)
    {
        bunsetu &b = jpn_->bun->bun[i];
        std::vector<unsigned short> u(b.srcstr, b.srcstr + b.srclen);
        u.push_back(0);
        return jt::utf8_units(u.data());
    }
    std::string all_readings()
    {
        std::string s;
        for (int i = 0; i < jpn_->ct_bun; i++)
            s += reading(i);
        return s;
    }
    /* Every clause matches the server's copy. */
    void expect_clauses_match_server()
    {
        ASSERT_EQ(jpn_->ct_bun, buf_->bun_suu);
        for (int i = 0; i < jpn_->ct_bun; i++) {
            EXPECT_EQ(clause(i), server_text(i, WNN_KANJI)) << "clause " << i;
            EXPECT_EQ(jt::euc(reading(i)), server_text(i, WNN_YOMI)) << "clause " << i;
        }
    }

    std::unique_ptr<kt::EnvVar> wnnpath_;
    std::unique_ptr<kt::BellWatch> bells_;
    Display *dis_ = nullptr;
    struct wnn_buf *buf_ = nullptr;
    Wjpn *jpn_ = nullptr;
};

TEST_F(Engine, KanjiConvertsToKanjiAsFirstClause)
{
    type("kanji");
    EXPECT_EQ(jt::utf8(clause(0)), "かんじ");
    EXPECT_EQ(jpn_->ct_bun, 1);
    ASSERT_EQ(key(kConvert), 0);
    EXPECT_EQ(jpn_->fg_mode, 2);
    ASSERT_GE(jpn_->ct_bun, 1);
    EXPECT_EQ(jpn_->pt_bun, 0);
    EXPECT_EQ(clause(0), "\xB4\xC1\xBB\xFA");
    EXPECT_EQ(jpn_->bun->bun[0].srclen, 3);
    expect_clauses_match_server();
    // next clause from the last (here the only one) is the first
    EXPECT_EQ(key(kNext), 0);
    EXPECT_EQ(jpn_->pt_bun, 0);
    // reading, katakana and half-width forms of the clause; back to the text
    EXPECT_EQ(key(241), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "かんじ");
    EXPECT_EQ(key(248), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "カンジ");
    EXPECT_EQ(key(247), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "ｶﾝｼﾞ");
    EXPECT_EQ(key(245), 0);
    EXPECT_EQ(clause(0), "kanji");
    EXPECT_EQ(key(246), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "ｋａｎｊｉ");
    EXPECT_EQ(bells(), 0);
    // keys without meaning here
    EXPECT_EQ(key('a'), 1);
    EXPECT_EQ(key(13), 1);
}

TEST_F(Engine, ClausesMoveStretchAndShrinkOnTheServer)
{
    type("watashinonamaehanakanodesu");
    const std::string whole = "わたしのなまえはなかのです";
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_GE(jpn_->ct_bun, 3);
    EXPECT_EQ(all_readings(), whole);
    expect_clauses_match_server();

    // moving wraps at both ends
    int n = jpn_->ct_bun;
    EXPECT_EQ(key(kPrev), 0);
    EXPECT_EQ(jpn_->pt_bun, n - 1);
    EXPECT_EQ(key(kNext), 0);
    EXPECT_EQ(jpn_->pt_bun, 0);

    // stretching the first clause takes one character of the next
    int len0 = jpn_->bun->bun[0].srclen;
    int b0 = bells();
    EXPECT_EQ(key(kStretch), 0);
    EXPECT_EQ(jpn_->pt_bun, 0);
    EXPECT_EQ(jpn_->bun->bun[0].srclen, len0 + 1);
    EXPECT_EQ(all_readings(), whole);
    expect_clauses_match_server();
    EXPECT_EQ(bells(), b0);

    // shrinking it one character at a time down to one character
    for (int want = len0; want >= 1; want--) {
        EXPECT_EQ(key(kShrink), 0);
        EXPECT_EQ(jpn_->bun->bun[0].srclen, want);
        EXPECT_EQ(all_readings(), whole);
    }
    expect_clauses_match_server();
    EXPECT_EQ(bells(), b0);
    std::string before = jt::composition(jpn_);
    EXPECT_EQ(key(kShrink), 0);     // a one-character clause: bell, nothing changes
    EXPECT_EQ(bells(), b0 + 1);
    EXPECT_EQ(jt::composition(jpn_), before);

    // the last clause cannot be stretched
    key(kPrev);
    ASSERT_EQ(jpn_->pt_bun, jpn_->ct_bun - 1);
    before = jt::composition(jpn_);
    EXPECT_EQ(key(kStretch), 0);
    EXPECT_EQ(bells(), b0 + 2);
    EXPECT_EQ(jt::composition(jpn_), before);
    EXPECT_EQ(jpn_->pt_bun, jpn_->ct_bun - 1);
}

TEST_F(Engine, StretchWithOneClauseRingsTheBell)
{
    type("kanji");
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->ct_bun, 1);
    EXPECT_EQ(key(kStretch), 0);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(clause(0), "\xB4\xC1\xBB\xFA");
}

// Candidate pages follow the page arithmetic against the count the server
// reports, forward with a wrap to the first page and backward with a wrap
// to the last.
TEST_F(Engine, CandidatePagesFollowTheServersCount)
{
    type("kanji");
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->fg_mode, 3);
    int count = buf_->zenkouho_daip ? buf_->zenkouho_dai_suu : buf_->zenkouho_suu;
    ASSERT_GT(count, 9) << "the dictionary gives かんじ more than one page";
    EXPECT_EQ(jpn_->ct_dou, count);
    // reading of 6 bytes + 5 in twice 60 columns: 10 fit, at most 9 a page
    int p = 9;
    EXPECT_EQ(jpn_->comn->bf_dou_suu, p);
    EXPECT_EQ(jpn_->pt_dou, 0);
    EXPECT_EQ(jpn_->ct_dou_h, p);

    auto check_page = [&](int start, int shown) {
        EXPECT_EQ(jpn_->pt_dou, start);
        ASSERT_EQ(jpn_->ct_dou_h, shown);
        for (int i = 0; i < shown; i++) {
            w_char area[512];
            jl_get_zenkouho_kanji(buf_, start + i, area);
            std::string e;
            for (int k = 0; area[k]; k++) {
                e += (char)(area[k] >> 8);
                e += (char)area[k];
            }
            EXPECT_EQ(std::string((char *)jpn_->hyo->dat[i]->dat), e) << "candidate " << start + i;
        }
    };
    check_page(0, p);
    EXPECT_EQ(std::string((char *)jpn_->hyo->dat[0]->dat), "\xB4\xC1\xBB\xFA");

    // forward through every page and around to the first
    int start = 0;
    for (int guard = 0; guard < 20; guard++) {
        ASSERT_EQ(key(kNext), 0);
        if (start + p < count) {
            start += p;
            check_page(start, std::min(p, count - start));
        } else {
            check_page(0, p);
            break;
        }
    }
    // backward from the first page goes to the last
    ASSERT_EQ(key(kPrev), 0);
    int last = count % p ? count / p * p : count - p;
    check_page(last, count % p ? count % p : p);
    ASSERT_EQ(key(kPrev), 0);
    check_page(last - p, p);
    // closing keeps the text
    EXPECT_EQ(key(27), 0);
    EXPECT_EQ(jpn_->fg_mode, 2);
    EXPECT_EQ(clause(0), "\xB4\xC1\xBB\xFA");
    EXPECT_EQ(bells(), 0);
}

// '1' chooses the first candidate of the shown page, wherever the page
// starts; the server takes the choice and its frequency.
TEST_F(Engine, ChoosingByDigitTellsTheServer)
{
    jpn_->ct_dou_c = 12;        // two candidates of 3 characters a page
    type("kisha");
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->ct_bun, 1);
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->fg_mode, 3);
    int p = jpn_->comn->bf_dou_suu;
    ASSERT_EQ(p, 2);
    ASSERT_LT(p, jpn_->ct_dou) << "きしゃ has more than one page of candidates";
    ASSERT_EQ(key(kNext), 0);
    ASSERT_EQ(jpn_->pt_dou, p);
    EXPECT_EQ(key('0'), 1);         // not a choice
    EXPECT_EQ(jpn_->fg_mode, 3);
    std::string want((char *)jpn_->hyo->dat[0]->dat);
    ASSERT_EQ(key('1'), 0);
    EXPECT_EQ(jpn_->fg_mode, 2);
    EXPECT_EQ(clause(0), want);
    EXPECT_EQ(jpn_->bun->bun[0].destlen, (int)want.size());
    EXPECT_EQ(server_text(0, WNN_KANJI), want);
    EXPECT_EQ(buf_->c_zenkouho, p);
    // the composition is committed: its frequencies are sent, typing again
    EXPECT_EQ(TKjpn_init(jpn_), 0);
    EXPECT_EQ(jpn_->fg_mode, 1);
    EXPECT_EQ(jpn_->ct_bun, 0);
    EXPECT_EQ(jpn_->comn->indt[0], 0);
}

TEST_F(Engine, ADigitBeyondTheShownPageDoesNothing)
{
    jpn_->ct_dou_c = 10;        // one candidate a page
    type("kouenn");
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->ct_bun, 1);
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->ct_dou_h, 1);
    ASSERT_GT(jpn_->ct_dou, 1);
    ASSERT_EQ(key(kNext), 0);
    ASSERT_EQ(jpn_->pt_dou, 1);
    std::string before = clause(0);
    EXPECT_EQ(key('2'), 0);
    EXPECT_EQ(jpn_->fg_mode, 3);
    EXPECT_EQ(clause(0), before);
    std::string second((char *)jpn_->hyo->dat[0]->dat);
    ASSERT_EQ(key('1'), 0);
    EXPECT_EQ(jpn_->fg_mode, 2);
    EXPECT_EQ(clause(0), second);
    EXPECT_EQ(server_text(0, WNN_KANJI), second);
}

TEST_F(Engine, DeletingClausesKeepsTypedInputInStep)
{
    const std::string typed0 = "kyakusannokuruma";
    type(typed0);
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_GE(jpn_->ct_bun, 2);
    std::string whole = all_readings();
    // delete the second clause: its reading and its typed letters go
    key(kNext);
    std::string gone = reading(1);
    int before = jpn_->ct_bun;
    ASSERT_EQ(key(kDelete), 0);
    EXPECT_EQ(jpn_->ct_bun, before - 1);
    EXPECT_EQ(jpn_->pt_bun, 0);
    std::string want = whole;
    want.erase(reading(0).size(), gone.size());
    EXPECT_EQ(all_readings(), want);
    expect_clauses_match_server();
    // the typed input lost exactly the letters that spell the deleted reading
    std::string typed;
    size_t first = 0;
    for (int i = 0; i < jpn_->ct_bun; i++) {
        ASSERT_EQ(key(245), 0);
        typed += clause(i);
        if (i == 0)
            first = typed.size();
        key(kNext);
    }
    std::vector<unsigned short> u(jpn_->comn->indt, jpn_->comn->indt + typed.size() + 1);
    EXPECT_EQ(jt::utf8_units(u.data()), typed);
    ASSERT_LT(typed.size(), typed0.size());
    EXPECT_EQ(typed0.substr(0, first), typed.substr(0, first));
    EXPECT_EQ(typed0.substr(typed0.size() - (typed.size() - first)), typed.substr(first));
    std::string cut = typed0.substr(first, typed0.size() - typed.size());
    auto cu = jt::units(cut);
    unsigned short kana[TK_JPN_HKANA + 1];
    TK_G_ALP g = {};
    pr_getromaji(cu.data(), kana, &g);
    char hira[TK_JPN_YOMI];
    pr_getcode(kana, hira, 0, nullptr);
    EXPECT_EQ(jt::utf8(hira), gone);
    // delete until nothing is left: typing again in hiragana form
    while (jpn_->fg_mode == 2)
        ASSERT_EQ(key(kDelete), 0);
    EXPECT_EQ(jpn_->fg_mode, 1);
    EXPECT_EQ(jpn_->fg_hmode, 249);
    EXPECT_EQ(jpn_->ct_bun, 0);
    EXPECT_EQ(jpn_->comn->indt[0], 0);
    EXPECT_EQ(buf_->bun_suu, 0);
    EXPECT_EQ(bells(), 0);
    EXPECT_EQ(key(kDelete), 0);     // nothing typed: bell
    EXPECT_EQ(bells(), 1);
}

// A clause boundary inside one romaji group (kya gives two kana) cannot be
// shown as typed letters nor deleted.
TEST_F(Engine, ClauseBoundaryInsideARomajiGroup)
{
    type("kya");
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->ct_bun, 1);
    ASSERT_EQ(key(kShrink), 0);
    ASSERT_EQ(jpn_->ct_bun, 2);
    ASSERT_EQ(jpn_->bun->bun[0].srclen, 1);
    std::string before = jt::composition(jpn_);
    EXPECT_EQ(key(245), 0);
    EXPECT_EQ(key(246), 0);
    EXPECT_EQ(key(kDelete), 0);
    EXPECT_EQ(bells(), 3);
    EXPECT_EQ(jt::composition(jpn_), before);
    EXPECT_EQ(jpn_->ct_bun, 2);
    // the kana forms work
    EXPECT_EQ(key(247), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "ｷ");
    EXPECT_EQ(key(248), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "キ");
    EXPECT_EQ(bells(), 3);
}

TEST_F(Engine, DisplayFormsOfTypedText)
{
    struct Case {
        int form;
        const char *want;
    } cases[] = {
        {245, "kanji-"}, {246, "ｋａｎｊｉ−"}, {247, "ｶﾝｼﾞｰ"}, {248, "カンジー"}, {249, "かんじー"},
    };
    for (auto &c : cases) {
        ASSERT_EQ(TKjpn_init(jpn_), 0);
        EXPECT_EQ(key(c.form), 0);
        EXPECT_EQ(jpn_->fg_hmode, c.form);
        type("kanji-");
        EXPECT_EQ(jt::utf8(clause(0)), c.want) << c.form;
        // a form key with text typed changes nothing
        EXPECT_EQ(key(c.form == 249 ? 245 : 249), 0);
        EXPECT_EQ(jpn_->fg_hmode, c.form);
    }
    // deleting recomputes the display
    EXPECT_EQ(key(127), 0);
    EXPECT_EQ(key(127), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "かんｊ");    // j alone is still a letter
    EXPECT_EQ(key(127), 0);
    EXPECT_EQ(jt::utf8(clause(0)), "かｎ");
    EXPECT_EQ(bells(), 0);
}

TEST_F(Engine, ShiftJisDisplay)
{
    KTwchar = 2;
    // a half-width katakana key code becomes the engine's 16-bit form
    ASSERT_EQ(key(0xB1), 0);
    EXPECT_EQ(jpn_->comn->indt[0], 0x8EB1);
    EXPECT_EQ(jt::utf8_sjis(clause(0)), "あ");
    ASSERT_EQ(key(127), 0);
    type("kanji");
    EXPECT_EQ(jt::utf8_sjis(clause(0)), "かんじ");
    ASSERT_EQ(key(kConvert), 0);
    EXPECT_EQ(clause(0), "\x8A\xBF\x8E\x9A");
    ASSERT_EQ(key(kConvert), 0);
    EXPECT_EQ(std::string((char *)jpn_->hyo->dat[0]->dat), "\x8A\xBF\x8E\x9A");
    ASSERT_EQ(key(27), 0);
    ASSERT_EQ(key(247), 0);
    EXPECT_EQ(clause(0), "\xB6\xDD\xBC\xDE");   // ｶﾝｼﾞ, one byte each
    ASSERT_EQ(key(249), 0);
    EXPECT_EQ(jt::utf8_sjis(clause(0)), "かんじ");
}

// The server gives digits as half-width units; the clause shows them as
// one byte each, in either encoding, also when the candidate that has them
// is chosen from the list, and the committed text has them all.
TEST_F(Engine, HalfWidthUnitsFromTheServerAreSingleBytes)
{
    for (int wchar : {1, 2}) {
        SCOPED_TRACE(wchar == 2 ? "Shift-JIS" : "EUC-JP");
        KTwchar = wchar;
        ASSERT_EQ(TKjpn_init(jpn_), 0);
        type("2024nen");
        ASSERT_EQ(key(kConvert), 0);
        ASSERT_GE(jpn_->ct_bun, 2);
        ASSERT_EQ(jpn_->bun->bun[0].srclen, 4);
        // the server's units of clause 0 as an EUC-JP text: one byte below 0x100
        w_char area[64];
        int n = wnn_get_area(buf_, 0, 1, area, WNN_KANJI);
        std::string want;
        for (int k = 0; k < n; k++) {
            if (area[k] >= 0x100)
                want += (char)(area[k] >> 8);
            want += (char)area[k];
        }
        if (wchar == 2)
            want = jt::conv("EUC-JP", "SHIFT_JIS", want);
        EXPECT_EQ(clause(0), want);
        std::string all = jt::composition(jpn_);
        EXPECT_EQ(all.find('\0'), std::string::npos);

        // the candidate made of half-width digits, chosen from its page
        ASSERT_EQ(key(kConvert), 0);
        ASSERT_EQ(jpn_->fg_mode, 3);
        int half = -1;
        for (int c = 0; c < jpn_->ct_dou && half < 0; c++) {
            w_char cand[256];
            jl_get_zenkouho_kanji(buf_, c, cand);
            if (cand[0] == '2' && cand[1] == '0' && cand[2] == '2' && cand[3] == '4' && !cand[4])
                half = c;
        }
        ASSERT_GE(half, 0) << "the server offers 2024 in half-width digits";
        while (half >= jpn_->pt_dou + jpn_->ct_dou_h)
            ASSERT_EQ(key(kNext), 0);
        EXPECT_EQ(std::string((char *)jpn_->hyo->dat[half - jpn_->pt_dou]->dat), "2024");
        ASSERT_EQ(key('1' + half - jpn_->pt_dou), 0);
        EXPECT_EQ(jpn_->fg_mode, 2);
        EXPECT_EQ(clause(0), "2024");
        EXPECT_EQ(jpn_->bun->bun[0].destlen, 4);
        all = jt::composition(jpn_);
        EXPECT_EQ(all.substr(0, 4), "2024");
        EXPECT_EQ(all.find('\0'), std::string::npos);
        // the reading form shows the server's full-width reading
        ASSERT_EQ(key(241), 0);
        std::string reading = wchar == 2 ? jt::utf8_sjis(clause(0)) : jt::utf8(clause(0));
        EXPECT_EQ(reading, "２０２４");
    }
}

// A composition that the server splits into more clauses than the table
// holds keeps every typed character: the table's last clause takes the
// whole rest of the reading, on the server too, so that later steps and
// the commit see the same clauses.
TEST_F(Engine, LongCompositionKeepsItsTail)
{
    std::string a;
    for (int i = 0; i < 512; i++)
        a += "あ";
    type(std::string(512, 'a'));
    ASSERT_EQ(key(kConvert), 0);
    ASSERT_EQ(jpn_->ct_bun, TK_JPN_CLAUSES) << "the server splits 512 あ into more clauses";
    EXPECT_EQ(buf_->bun_suu, TK_JPN_CLAUSES);
    EXPECT_EQ(all_readings(), a);
    int last = TK_JPN_CLAUSES - 1;
    int rest = jpn_->bun->bun[last].srclen;
    EXPECT_GT(rest, 2);
    EXPECT_EQ(jt::euc(reading(last)), server_text(last, WNN_YOMI));
    // the last clause shows its reading unconverted
    EXPECT_EQ(jt::utf8(clause(last)), reading(last));
    EXPECT_EQ(jpn_->bun->bun[last].destlen, rest * 2);
    for (int i = 0; i < last; i++)
        EXPECT_EQ(clause(i), server_text(i, WNN_KANJI)) << "clause " << i;

    // reconverting from a clause before it joins the tail again
    jpn_->pt_bun = last - 1;
    ASSERT_EQ(key(kShrink), 0);
    EXPECT_EQ(jpn_->ct_bun, TK_JPN_CLAUSES);
    EXPECT_EQ(all_readings(), a);
    EXPECT_EQ(jt::euc(reading(last)), server_text(last, WNN_YOMI));

    // deleting the joined clause takes exactly its characters
    jpn_->pt_bun = last;
    int tail = jpn_->bun->bun[last].srclen;
    ASSERT_EQ(key(kDelete), 0);
    EXPECT_EQ(jpn_->ct_bun, last);
    EXPECT_EQ(buf_->bun_suu, last);
    std::string kept;
    for (int i = 0; i < 512 - tail; i++)
        kept += "あ";
    EXPECT_EQ(all_readings(), kept);
    int typed = 0;
    while (jpn_->comn->indt[typed])
        typed++;
    EXPECT_EQ(typed, 512 - tail);
    EXPECT_EQ(bells(), 0);

    // committing: the frequencies go to the server, typing again
    EXPECT_EQ(TKjpn_init(jpn_), 0);
    EXPECT_EQ(jpn_->ct_bun, 0);
}

// With 512 characters typed only keys that add text ring the bell;
// delete, convert and end still work.
TEST_F(Engine, TypingLimitOf512Characters)
{
    std::string s(512, 'a');
    type(s);
    ASSERT_EQ(jt::composition(jpn_).size(), 1024u);
    EXPECT_EQ(key('a'), 0);
    EXPECT_EQ(key(0x8EB1), 0);
    EXPECT_EQ(bells(), 2);
    EXPECT_EQ(jt::composition(jpn_).size(), 1024u);
    EXPECT_EQ(key(kDelete), 0);
    EXPECT_EQ(jt::composition(jpn_).size(), 1022u);
    EXPECT_EQ(key('i'), 0);
    EXPECT_EQ(jt::utf8(clause(0)).substr(511 * 3), "い");
    EXPECT_EQ(bells(), 2);
}

TEST_F(Engine, ResultsOfTheEntryPoints)
{
    EXPECT_EQ(TKjpn(kStart, nullptr), 0);
    EXPECT_EQ(TKjpn_init(nullptr), 0);
    EXPECT_EQ(key(1), 1);           // not a key of the typing state
    EXPECT_EQ(key(241), 0);
    EXPECT_EQ(key(kConvert), 0);    // nothing typed: nothing happens
    EXPECT_EQ(jpn_->fg_mode, 1);
    EXPECT_EQ(key(kEnd), 0);
    EXPECT_EQ(jpn_->fg_mode, 0);
    EXPECT_EQ(jpn_->comn, nullptr);
    EXPECT_EQ(key('a'), 1);         // not started
    EXPECT_EQ(key(kEnd), 0);
    EXPECT_EQ(key(kStart), 0);
    EXPECT_EQ(jpn_->fg_mode, 1);
}

// A frequency file that the server may not write: the environment is set
// up once with its frequency files, then opened again with the basic
// dictionary's frequency file marked read-only.  The server answers every
// frequency update of that dictionary with error 49, which the engine
// takes as a warning: committing and choosing go on, and the buffer keeps
// converting.
TEST(EngineErrors, ReadOnlyFrequencyIsAWarning)
{
    // a server of its own: the frequency files are kept per user name, and
    // no other test may share them while they are read-only here, nor
    // learn from the candidate chosen below
    kt::Jserver js;
    kt::EnvVar server("JSERVER", js.name().c_str());
    {
        // first set up with writable frequency files, which makes them
        kt::EnvVar path("TK_WNN_PATH", KIT_TEST_DATA);
        struct wnn_buf *b = TKjpn_open(nullptr);
        ASSERT_NE(b, nullptr);
        TKjpn_close(b);
    }
    kt::TempDir d;
    std::string rc = kt::read_file(KIT_TEST_DATA "/wnnenvrc");
    // the flag after the dictionary's own read-only flag is the frequency
    // file's
    const std::string line = "usr/@USR/kihon.h     5 1 0";
    size_t at = rc.find(line);
    ASSERT_NE(at, std::string::npos);
    rc.replace(at, line.size(), "usr/@USR/kihon.h     5 1 1");
    kt::write_file(d.file("wnnenvrc"), rc);
    kt::EnvVar path("TK_WNN_PATH", d.path().c_str());
    struct wnn_buf *buf = TKjpn_open(nullptr);
    ASSERT_NE(buf, nullptr);
    Wjpn *jpn = (Wjpn *)calloc(1, sizeof(Wjpn));
    jpn->buff = buf;
    jpn->ct_dou_c = 60;
    ASSERT_EQ(TKjpn(kStart, jpn), 0);
    auto convert = [&] {
        for (char c : std::string("kanji"))
            ASSERT_EQ(TKjpn(c, jpn), 0);
        ASSERT_EQ(TKjpn(kConvert, jpn), 0);
        ASSERT_EQ(jpn->fg_mode, 2);
        EXPECT_EQ(jt::clause_text(jpn, 0), "\xB4\xC1\xBB\xFA") << "converted, not kana only";
    };
    // committing a conversion sends its frequencies
    convert();
    EXPECT_EQ(TKjpn_init(jpn), 0);
    EXPECT_EQ(wnn_errorno, WNN_RDONLY_HINDO) << "the server reported the read-only file";
    EXPECT_EQ(jpn->fg_mode, 1) << "committed: typing again";
    EXPECT_EQ(jpn->ct_bun, 0);

    // choosing a candidate sends the chosen one's
    convert();
    ASSERT_EQ(TKjpn(kConvert, jpn), 0);
    ASSERT_EQ(jpn->fg_mode, 3);
    ASSERT_GE(jpn->ct_dou_h, 2);
    std::string second((char *)jpn->hyo->dat[1]->dat);
    testing::internal::CaptureStdout();
    int chose = TKjpn('2', jpn);
    int error = wnn_errorno;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chose, 0);
    EXPECT_EQ(error, WNN_RDONLY_HINDO);
    EXPECT_EQ(out, "") << "no Wnn error reported";
    EXPECT_EQ(jpn->fg_mode, 2);
    EXPECT_EQ(jt::clause_text(jpn, 0), second) << "the second candidate was taken";
    EXPECT_EQ(TKjpn_init(jpn), 0);
    EXPECT_EQ(jpn->fg_mode, 1);

    // and the buffer goes on converting
    convert();
    TKjpn(kEnd, jpn);
    free(jpn);
    TKjpn_close(buf);
}

// When the server goes away under a conversion, the next step that needs
// it reports a Wnn error: message and result 1.
TEST(EngineErrors, LostServerGivesWnnError)
{
    std::unique_ptr<kt::Jserver> js(new kt::Jserver());
    kt::EnvVar server("JSERVER", js->name().c_str());
    kt::EnvVar path("TK_WNN_PATH", KIT_TEST_DATA);
    struct wnn_buf *buf = TKjpn_open(nullptr);
    ASSERT_NE(buf, nullptr);
    Wjpn *jpn = (Wjpn *)calloc(1, sizeof(Wjpn));
    jpn->buff = buf;
    jpn->ct_dou_c = 60;
    ASSERT_EQ(TKjpn(kStart, jpn), 0);
    for (char c : std::string("kanji"))
        TKjpn(c, jpn);
    ASSERT_EQ(TKjpn(kConvert, jpn), 0);
    js->stop();
    testing::internal::CaptureStdout();
    int r = TKjpn(kConvert, jpn);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1);
    EXPECT_NE(out.find("### Wnn Error : "), std::string::npos) << out;
    EXPECT_NE(wnn_errorno, 0);
    TKjpn(kEnd, jpn);
    free(jpn);
    TKjpn_close(buf);
}

}  // namespace
