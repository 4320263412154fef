// The object store and the label list driven by messages: a LOAD3 list of
// twenty rectangles, the rows, scrolling, selecting by press and by 25,
// delete by list and undo, the default window label, and new labels.
#include "petest.h"

#include <algorithm>
#include <malloc.h>

namespace {

using pt::Pe;

std::string label_n(int n)
{
    char b[16];
    snprintf(b, sizeof b, "R%02d", n);
    return b;
}

std::vector<std::string> rows()
{
    std::vector<std::string> r;
    for (int k = 0; k < bf_label.cnt; k++)
        r.push_back(bf_label_rows[k]);
    return r;
}

class Store : public Pe {
protected:
    void load20()
    {
        std::vector<std::string> paths;
        for (int n = 1; n <= 20; n++)
            paths.push_back(write_rect(label_n(n), n));
        list_ = write_list("LOAD3", paths, false);
        send(df, BM_LOAD_LIST, pt::text_payload(list_));
        send(ce, BM_SELECT, pt::text_payload("R01"));
    }
    std::string list_;
};

TEST_F(Store, TwentyRectanglesShowFifteenRowsAndScroll)
{
    load20();
    EXPECT_FALSE(pt::exists(list_)) << "the list file is deleted";
    // the last line had no newline and kept its last character
    ASSERT_TRUE(stored(KORECT, "R20"));
    EXPECT_EQ(fl_edit_mode, KORECT);
    ASSERT_EQ(bf_label.cnt, 15);
    EXPECT_EQ(rows().front(), "R01");
    EXPECT_EQ(rows().back(), "R15");
    EXPECT_EQ(tb_label_sbar.bl, (20 << 16) + 15);
    EXPECT_EQ(std::string(bf_label.str), "R01");
    EXPECT_TRUE(ce.of(BM_SELECT).empty()) << "a 25 from the canvas is not echoed";

    // pressing row 3 selects R04 and tells the canvas editor
    clear();
    pr_label_point(core, 510, 100 + 16 * 3 + 5, 4, nullptr);
    settle();
    ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), "R04");
    EXPECT_EQ(bf_label.id, 3);

    // scrolled to 5, row 0 is the sixth
    pr_label_sbar(core, 5, &tb_label_sbar);
    EXPECT_EQ(rows().front(), "R06");
    EXPECT_EQ(rows().back(), "R20");

    // 25 for the twentieth from the top: it becomes the last row, no echo
    pr_label_sbar(core, 0, &tb_label_sbar);
    clear();
    send(ce, BM_SELECT, pt::text_payload("R20"));
    EXPECT_EQ(rows().back(), "R20");
    EXPECT_EQ(bf_label.id, 14);
    EXPECT_EQ(tb_label_sbar.bp, 5);
    EXPECT_TRUE(ce.of(BM_SELECT).empty());
}

TEST_F(Store, DeleteListThenUndoOnlyOnEventTwo)
{
    load20();
    std::string del = write_list("ZRNDEL0", {"R03 R05"});
    send(ce, BM_DELETE, pt::text_payload(del));
    EXPECT_FALSE(pt::exists(del));
    auto r = rows();
    EXPECT_EQ(std::count(r.begin(), r.end(), "R03"), 0);
    EXPECT_EQ(std::count(r.begin(), r.end(), "R05"), 0);
    ASSERT_TRUE(stored(KORECT, "R03"));
    EXPECT_EQ(stored(KORECT, "R03")->flag, 0);
    EXPECT_NE(pr_label_search(pt::str("R03"), nullptr), 0);

    send(ce, BM_UNDO, pt::int_payload(1));
    EXPECT_EQ(stored(KORECT, "R03")->flag, 0);
    send(ce, BM_UNDO, pt::int_payload(2));
    ASSERT_TRUE(stored(KORECT, "R03"));
    EXPECT_EQ(stored(KORECT, "R03")->flag, 1);
    r = rows();
    EXPECT_EQ(std::count(r.begin(), r.end(), "R03"), 1);
    EXPECT_EQ(pr_label_search(pt::str("R05"), nullptr), 0);

    // deleted again, then a load purges it for good
    send(ce, BM_DELETE, pt::text_payload(write_list("ZRNDEL1", {"R03"})));
    send(ce, BM_RECORD, pt::text_payload(write_rect("NEW1")));
    EXPECT_EQ(stored(KORECT, "R03"), nullptr);
    send(ce, BM_UNDO, pt::int_payload(2));
    EXPECT_EQ(stored(KORECT, "R03"), nullptr);
}

// Deleting the selected object selects the next live one (or, at the end,
// the one before it), tells the canvas editor and shows it; a deleted
// first visible row makes the rows begin with the new selection.  The
// purge before the next delete releases that deleted record, which the
// visible rows began after.
TEST_F(Store, DeletingTheSelectedObjectSelectsANeighbour)
{
    load20();
    pr_label_sbar(core, 5, &tb_label_sbar);
    pr_label_point(core, 510, 100 + 5, 4, nullptr);
    settle();
    ASSERT_EQ(std::string(bf_label.str), "R06");
    ASSERT_EQ(bf_label.id, 0);

    const struct {
        const char *del, *list;
        int row;         // the row pressed first, -1 none
        const char *sel;
        int id, cnt;
        const char *first, *last;
    } cases[] = {
        {"R06", "ZRNDEL0", -1, "R07", 0, 14, "R07", "R20"},
        {"R20", "ZRNDEL1", 13, "R19", 12, 13, "R07", "R19"},
        {"R07", "ZRNDEL2", 0, "R08", 0, 12, "R08", "R19"},
        {"R19", "ZRNDEL3", 11, "R18", 10, 11, "R08", "R18"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::string("delete ") + c.del);
        if (c.row >= 0) {
            pr_label_point(core, 510, 100 + 16 * c.row + 5, 4, nullptr);
            settle();
            ASSERT_EQ(std::string(bf_label.str), c.del);
        }
        clear();
        send(ce, BM_DELETE, pt::text_payload(write_list(c.list, {c.del})));
        EXPECT_EQ(std::string(bf_label.str), c.sel);
        EXPECT_EQ(bf_label.id, c.id);
        EXPECT_EQ(tb_label_csr.y, 100 + 16 * c.id);
        ASSERT_EQ(bf_label.cnt, c.cnt);
        EXPECT_EQ(rows().front(), c.first);
        EXPECT_EQ(rows().back(), c.last);
        ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
        EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), c.sel);
    }
    // a record arriving purges the last deleted one; the rows stay
    send(ce, BM_RECORD, pt::text_payload(write_rect("R08", 99)));
    EXPECT_EQ(rows().front(), "R08");
    EXPECT_EQ(rows().back(), "R18");
    EXPECT_EQ(std::string(bf_label.str), "R18");
    EXPECT_EQ(((ST_FIL_RECT *)stored(KORECT, "R08"))->rect.x, 99);
}

TEST_F(Store, ReplaceKeepsTheRecordAndAWindow9999TakesTheDefaultLabel)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("A", 1)));
    ST_FIL *first = stored(KORECT, "A");
    ASSERT_TRUE(first);
    send(ce, BM_RECORD, pt::text_payload(write_rect("A", 77)));
    EXPECT_EQ(stored(KORECT, "A"), first) << "replaced in place";
    EXPECT_EQ(((ST_FIL_RECT *)first)->rect.x, 77);
    // a label known under another type is refused
    send(ce, BM_RECORD, pt::text_payload(write_arc("A")));
    EXPECT_EQ(stored(KOARC, "A"), nullptr);

    Ktpanel w = tb_window_def;
    std::string path = write_record("9999", [&](FILE *fp) {
        return pr_window_write(fp, &w, pt::str("9999"), 0, pt::str(""), pt::str(""), pt::str(""),
                               pt::str(""), pt::str(""), pt::str(""));
    });
    send(ce, BM_RECORD, pt::text_payload(path));
    EXPECT_EQ(stored(0, "9999"), nullptr);
    ASSERT_TRUE(stored(0, tb_object_name[0].name));
}

TEST_F(Store, NewLabelRequestWaitsForItsAnswer)
{
    // answers as the canvas editor would, or not at all
    std::string answer;
    ce.react = [&](const pt::Msg &m) {
        if (m.id == BM_LABEL_NEW && !answer.empty())
            TKsend(ce.core, core->kit, BM_LABEL_NEW, (char *)answer.data(), (int)answer.size());
    };
    answer = pt::text_payload("rect7");
    char *got = pr_label_create(KORECT);
    ASSERT_TRUE(got);
    EXPECT_STREQ(got, "rect7");
    ASSERT_FALSE(ce.of(BM_LABEL_NEW).empty());
    EXPECT_EQ(ce.of(BM_LABEL_NEW).back().data, pt::int_payload(KORECT));

    // the same answer to a later request is that request's answer while
    // no record has the label
    got = pr_label_create(KORECT);
    ASSERT_TRUE(got) << "repeated but free";
    EXPECT_STREQ(got, "rect7");

    // a live label, one of 64 bytes: failures
    send(ce, BM_RECORD, pt::text_payload(write_rect("live")));
    answer = pt::text_payload("live");
    EXPECT_EQ(pr_label_create(KORECT), nullptr) << "live";
    answer = pt::text_payload(std::string(64, 'x'));
    EXPECT_EQ(pr_label_create(KORECT), nullptr) << "too long";
    EXPECT_EQ(bf_new_label[0], '\0');

    // an answer outside a wait is ignored
    ce.react = nullptr;
    send(ce, BM_LABEL_NEW, pt::text_payload("stale"));
    EXPECT_EQ(bf_new_label[0], '\0');
    // no answer: the wait ends after its time
    EXPECT_EQ(pr_label_create(KORECT), nullptr);
}

// Bytes the C allocator holds now (0 under an allocator that does not
// tell, such as the sanitizer's: its leak check at exit covers that run).
long long held()
{
    struct mallinfo2 m = mallinfo2();
    return (long long)m.uordblks + (long long)m.hblkhd;
}

// A table symbol's name entry (type -1) owns its text: the text goes with
// the entry when a replaced symbol's entry is removed, and a store started
// again in the same process releases the entries an earlier start left.
TEST_F(Store, SymbolEntriesTakeTheirTextsAlong)
{
    const size_t kBig = 8 << 20;
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "store started again" : "replaced symbol removed");
        std::string text(kBig, 'S');
        text[0] = restart ? 'R' : 'D';
        long long before = held();
        char *copy = strdup(text.c_str());
        ASSERT_TRUE(copy);
        bool told = held() - before >= (long long)kBig;
        ASSERT_EQ(pr_name_entry(-1, copy), 0);
        int type = 0;
        ASSERT_EQ(pr_label_search(&text[0], &type), 0);
        EXPECT_EQ(type, -1);
        if (restart) {
            stop();  // propedit ends and starts again in this process
            start();
        } else {
            for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next) {
                if (((ST_SET_LABEL *)q->dat)->label == copy)
                    ((ST_SET_LABEL *)q->dat)->flag = 0;  // as a replaced symbol's
            }
            ASSERT_EQ(pr_delobj_delete(), 0);
        }
        EXPECT_NE(pr_label_search(&text[0], &type), 0);
        for (ST_Q_RECORD *q = tb_name_head.top; q; q = q->next) {
            EXPECT_NE(((ST_SET_LABEL *)q->dat)->label, copy);
        }
        if (told) {
            EXPECT_LT(held() - before, (long long)(kBig / 2)) << "the text was released";
        }
    }
}

}  // namespace
