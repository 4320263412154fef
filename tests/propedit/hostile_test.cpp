// Hostile input, one table (run in every build, the AddressSanitizer one
// among them): paths outside the work directory in 2, 10 and 12, labels
// that cannot name a file, and registers that must not write.  Nothing
// outside the work directory is read or deleted, no record file is left
// empty or half-written, nothing is sent after a failed register.
#include "petest.h"

#include <fcntl.h>

namespace {

using pt::Pe;

// Overwrite bytes of a file at an offset.
void patch(const std::string &path, long off, const std::string &bytes)
{
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), off), (ssize_t)bytes.size());
    close(fd);
}

TEST_F(Pe, HostileInput)
{
    // an outside record and list beside the work directory
    std::string outside_rec = dir_.file("outside.rec");
    {
        FILE *fp = fopen(outside_rec.c_str(), "w+");
        ASSERT_TRUE(fp);
        Ktrect r = tb_rect_def[0];
        ASSERT_EQ(pr_rect_write(fp, &r, pt::str("OUT")), 0);
        fclose(fp);
    }
    std::string outside_list = dir_.file("outside.lst");
    kt::write_file(outside_list, outside_rec + "\n");
    std::string abs_list = dir_.path() + "/" + wd_ + "/ABS";

    const struct {
        const char *name;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        {"2 with a list outside",
         [&] { send(df, BM_LOAD_LIST, pt::text_payload(outside_list)); },
         [&] {
             EXPECT_TRUE(pt::exists(outside_list)) << "not deleted";
             EXPECT_EQ(pr_label_search(pt::str("OUT"), nullptr), 1);
         }},
        {"2 with an absolute path into the work directory",
         [&] {
             kt::write_file(abs_list, write_rect("ABS") + "\n");
             send(df, BM_LOAD_LIST, pt::text_payload(abs_list));
         },
         [&] {
             EXPECT_TRUE(pt::exists(abs_list));
             EXPECT_EQ(pr_label_search(pt::str("ABS"), nullptr), 1);
         }},
        {"a list line naming a file outside",
         [&] { send(df, BM_LOAD_LIST, pt::text_payload(write_list("L1", {outside_rec}))); },
         [&] { EXPECT_EQ(pr_label_search(pt::str("OUT"), nullptr), 1); }},
        {"a list line climbing out of the work directory",
         [&] {
             send(df, BM_LOAD_LIST, pt::text_payload(write_list("L2", {wd_ + "/../outside.rec"})));
         },
         [&] { EXPECT_EQ(pr_label_search(pt::str("OUT"), nullptr), 1); }},
        {"10 with a path outside",
         [&] { send(ce, BM_RECORD, pt::text_payload(outside_rec)); },
         [&] { EXPECT_EQ(pr_label_search(pt::str("OUT"), nullptr), 1); }},
        {"10 climbing out of the work directory",
         [&] { send(ce, BM_RECORD, pt::text_payload(wd_ + "/OBJ/../../outside.rec")); },
         [&] { EXPECT_EQ(pr_label_search(pt::str("OUT"), nullptr), 1); }},
        {"12 with a list outside",
         [&] {
             send(ce, BM_RECORD, pt::text_payload(write_rect("KEEP")));
             kt::write_file(outside_list, "KEEP\n");
             send(ce, BM_DELETE, pt::text_payload(outside_list));
         },
         [&] {
             EXPECT_TRUE(pt::exists(outside_list));
             EXPECT_EQ(pr_label_search(pt::str("KEEP"), nullptr), 0);
         }},
        {"a record labelled with a slash",
         [&] {
             std::string p = write_rect("slashed");
             patch(p, 8, std::string("a/b\0", 4));
             send(ce, BM_RECORD, pt::text_payload(p));
         },
         [&] { EXPECT_EQ(pr_label_search(pt::str("a/b"), nullptr), 1); }},
        {"a record labelled ..",
         [&] {
             std::string p = write_rect("dots");
             patch(p, 8, std::string("..\0", 3));
             send(ce, BM_RECORD, pt::text_payload(p));
         },
         [&] { EXPECT_EQ(pr_label_search(pt::str(".."), nullptr), 1); }},
        {"a record whose label has no NUL",
         [&] {
             std::string p = write_rect("full");
             patch(p, 8, std::string(120, 'Q'));
             send(ce, BM_RECORD, pt::text_payload(p));
         },
         [&] { EXPECT_EQ(stored(KORECT, std::string(119, 'Q')), nullptr); }},
        {"a record with a control byte in its label",
         [&] {
             std::string p = write_rect("ctl");
             patch(p, 8, std::string("c\x01t\0", 4));
             send(ce, BM_RECORD, pt::text_payload(p));
         },
         [&] { EXPECT_EQ(pr_label_search(pt::str("c\x01t"), nullptr), 1); }},
        {"a 200-byte 25",
         [&] { send(ce, BM_SELECT, std::string(200, 'A')); },
         [&] { EXPECT_EQ(fl_edit_mode, -1); }},
        {"a short 20",
         [&] {
             Window keep = tb_window_id[BM_SLOT_CE];
             send(dm, BM_REGISTER, std::string(12, '\xff'));
             EXPECT_EQ(tb_window_id[BM_SLOT_CE], keep);
         },
         [] {}},
        {"slot 99 in 21",
         [&] { send(ce, BM_REGISTER_QUIET, pt::int_payload(99)); },
         [&] { EXPECT_EQ(tb_window_id[BM_SLOT_CE], ce.win()); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        c.check();
    }
    EXPECT_EQ(kt::read_file(outside_rec).size(), (size_t)pr_obj_file_size(KORECT) + 0u);
}

TEST_F(Pe, FailedRegistersWriteAndSendNothing)
{
    send(dm, BM_SHOW, std::string(1, '\1'));
    // a new object refused by a field: its file stays as it was, not empty
    // (the checks before a register are those of the field kinds)
    std::string pa = write_rect("NEWONE");
    std::string before = kt::read_file(pa);
    send(ce, BM_RECORD, pt::text_payload(pa));
    send(ce, BM_SELECT, pt::text_payload("NEWONE"));
    const PE_PANEL *p = pe_panel(KORECT);
    snprintf(pe_text(p, 4), 128, "1 2");  // width: not a number
    clear();
    pr_reentry_button(core, &tb_entry_register, 5, 256, 0, 0);
    pt::Rig::dismiss_error();
    settle();
    EXPECT_EQ(kt::read_file(pa), before);
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
    EXPECT_TRUE(ce.of(BM_SELECT).empty());

    // the stored record gone under the panel (another one still listed):
    // 999, nothing written or sent
    send(ce, BM_RECORD, pt::text_payload(write_rect("OTHER")));
    snprintf(pe_text(p, 4), 128, "5");
    ST_FIL *rec = stored(KORECT, "NEWONE");
    ASSERT_TRUE(rec);
    rec->flag = 0;
    pr_delobj_delete();
    clear();
    EXPECT_EQ(pr_reentry_button(core, &tb_entry_register, 5, 256, 0, 0), 999);
    settle();
    EXPECT_EQ(kt::read_file(pa), before);
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());

    // a record file that cannot be rewritten (its directory is a file)
    send(ce, BM_RECORD, pt::text_payload(write_rect("LOST")));
    send(ce, BM_SELECT, pt::text_payload("LOST"));
    char path[BRVX_PATH_MAX];
    pr_file_name_get(path, pt::str("LOST"), dm.win());
    ASSERT_EQ(unlink(path), 0);
    ASSERT_EQ(mkdir(path, 0700), 0);
    clear();
    EXPECT_EQ(pr_reentry_button(core, &tb_entry_register, 5, 256, 0, 0), 999);
    settle();
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty());
}

}  // namespace
