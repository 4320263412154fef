// The descriptors checked as data, and the store's life cycle run many
// times over every kind with deep parts (text and data buffers, points,
// item lists, table settings): load, replace, delete, undo, delete and
// purge; in the AddressSanitizer build LeakSanitizer checks that every
// part is released exactly once.
#include "petest.h"

namespace {

using pt::str;

// The engine's own descriptors must pass first, which shows that the checker accepts good data.
// Then a copied row table is spoiled one row at a time, and the checker must return -1 and name
// the fault. A repeated menu value is tried last.
TEST(Descriptors, SelfCheckPassesAndCatchesBrokenRows)
{
    ASSERT_EQ(pe_engine_init(), 0);
    char why[256] = "";
    EXPECT_EQ(pe_self_check(why, sizeof why), 0) << why;

    // each fault in a copy of the rectangle's descriptor is found
    const PE_PANEL &good = pe_rect_panel;
    // The rows are copied by value, so spoiling them leaves pe_rect_panel as it was for later
    // tests. The cases index rows up to 7 and rely on the order of the rectangle's rows, so a
    // reordered panel needs new indexes here.
    std::vector<PE_ROW> rows(good.rows, good.rows + good.nrows);
    const struct {
        // Doubles as the text expected in the checker's message, so it must match the checker's
        // wording.
        const char *name;
        std::function<void(PE_ROW *)> spoil;
    } cases[] = {
        {"error code without text", [](PE_ROW *r) { r[4].chk.err_no = 0x0077; }},
        {"number field without an integer check", [](PE_ROW *r) { r[2].chk.flag = 4; }},
        {"field outside the panel", [](PE_ROW *r) { r[2].fx = 790; }},
        {"button outside the panel", [](PE_ROW *r) { r[3].by = 395; }},
        {"choice without menu", [](PE_ROW *r) { r[0].menu = 3; }},
        {"label field kind", [](PE_ROW *r) { r[7].kind = 0; }},
        {"binding outside the object", [](PE_ROW *r) { r[2].bind = 4096; }},
        {"kind on a row without field", [](PE_ROW *r) { r[6].kind = 0; }},
    };
    for (auto &c : cases) {
        // A fresh copy for each case keeps faults from adding up, so a failure can come only from
        // this case's change.
        std::vector<PE_ROW> bad = rows;
        c.spoil(bad.data());
        PE_PANEL p = good;
        p.rows = bad.data();
        // Emptied so that a message left by the case before cannot satisfy the search below.
        why[0] = '\0';
        EXPECT_EQ(pe_check_panel(&p, why, sizeof why), -1) << c.name;
        EXPECT_NE(std::string(why).find(c.name), std::string::npos) << why;
    }
    // a menu whose values repeat
    ST_DEFINE twice[] = {{str("a"), 1}, {str("b"), 1}, {nullptr, 0}};
    // Only the return value is checked here. Entries "a" and "b" both carry 1, and the entry with
    // a null name ends the table.
    PE_MENU m = good.menus[0];
    m.table = twice;
    PE_PANEL p = good;
    p.menus = &m;
    EXPECT_EQ(pe_check_panel(&p, why, sizeof why), -1);
}

// One object kind: the suffix of its "K_" label, its index into tb_obj_head, and the writer that
// puts a sample record into an open file and returns 0 on success.
struct Kind {
    const char *name;
    int type;
    std::function<int(FILE *, char *)> write;
};

// Each record file is written once and then reloaded in each round, so the parts in the store are
// built anew from disk while the sample definitions stay untouched.
TEST(Rounds, ThousandRoundsOverEveryKindWithDeepParts)
{
    kt::TempDir dir;
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Window wid = 4242;
    ASSERT_EQ(pr_work_dir_make(wid), 0);
    pe_store_init();
    Ktkei kei = tb_kei_def[0];
    int spacing[3] = {5, 6, 7};
    kei.mode = 2;
    kei.lc = 3;
    // The long field carries the address of spacing, so the array must stay alive until the kei
    // writer has run. Its three entries match lc.
    kei.delta = (long)spacing;
    const Kind kinds[] = {
        {"rect", KORECT, [](FILE *f, char *l) { return pr_rect_write(f, &tb_rect_def[0], l); }},
        {"text", KOTEXT, [](FILE *f, char *l) { return pr_text_write(f, &tb_text_def[0], l); }},
        {"line", KOLINE, [](FILE *f, char *l) { return pr_line_write(f, &tb_line_def[0], l); }},
        {"kei", KOKEI, [&](FILE *f, char *l) { return pr_kei_write(f, &kei, l); }},
        {"poly", KOPOLY, [](FILE *f, char *l) { return pr_poly_write(f, &tb_poly_def[0], l); }},
        {"npoly", KONPOLY,
         [](FILE *f, char *l) { return pr_npoly_write(f, &tb_npoly_def[0], l, str("")); }},
        {"menu", KOMENU, [](FILE *f, char *l) { return pr_menu_write(f, &tb_menu_def[0], l, str("cb")); }},
        {"itext", KOITEXT,
         [](FILE *f, char *l) { return pr_itext_write(f, &tb_itext_def[0], l, str("i"), str("b"), str("e")); }},
        {"input", KOINPUT,
         [](FILE *f, char *l) { return pr_input_write(f, &tb_input_def[0], l, str("i"), str("b"), str("e")); }},
        {"idata", KOIDATA,
         [](FILE *f, char *l) { return pr_idata_write(f, &tb_idata_def[0], l, str("i"), str("b"), str("e")); }},
        {"ntext", KONTEXT,
         [](FILE *f, char *l) { return pr_ntext_write(f, &tb_ntext_def[0], l, str("i"), str("b"), str("e")); }},
        {"data2", KODATA2,
         [](FILE *f, char *l) { return pr_data2_write(f, &tb_data2_def[0], l, str("i"), str("b"), str("e")); }},
        {"data3", KODATA3,
         [](FILE *f, char *l) {
             return pr_data3_write(f, &tb_data3_def[0], l, str("i"), str("b"), str("e"), str(""));
         }},
        {"list", KOLIST, [](FILE *f, char *l) { return pr_list_write(f, &tb_list_def[0], l, str("i"), str("cb")); }},
        {"table", KOTABLE, [](FILE *f, char *l) { return pr_table_write(f, &tb_table_def, l, str("b"), str("e")); }},
        {"table2", KOTABLE2,
         [](FILE *f, char *l) {
             return pr_table2_write(f, &tb_table2_def, l, str("b"), str("e"), str("s"), nullptr, nullptr);
         }},
        {"nmenu", KONMENU,
         [](FILE *f, char *l) {
             return pr_nmenu_write(f, &tb_nmenu_def[0], l, str("b"), str("e"), str("i"), str("pane"));
         }},
        {"mpane", 49, [](FILE *f, char *l) { return pr_mpane_write(f, &tb_mpane_def, l); }},
    };
    // Runs parallel to kinds: paths[i] is the file of kinds[i].
    std::vector<std::string> paths;
    for (auto &k : kinds) {
        std::string label = std::string("K_") + k.name;
        char path[BRVX_PATH_MAX];
        pr_file_name_get(path, str(label.c_str()), wid);
        FILE *fp = nullptr;
        ASSERT_EQ(pr_fopen(&fp, path, str("w+")), 0);
        ASSERT_EQ(k.write(fp, str(label.c_str())), 0) << k.name;
        // Closing flushes the buffered record, which the loads below read back through the path.
        fclose(fp);
        paths.push_back(path);
    }
    int two = 2;
    for (int round = 0; round < 1000; round++) {
        for (size_t i = 0; i < paths.size(); i++) {
            const Kind &k = kinds[i];
            std::string label = std::string("K_") + k.name;
            // The first load adds the object to a store the previous round left empty; the second
            // meets the same label and must replace it.
            ASSERT_EQ(pr_object_recv(str(paths[i].c_str())), 0) << k.name << " round " << round;
            ASSERT_EQ(pr_object_recv(str(paths[i].c_str())), 0) << k.name << " replaced";
            // Each kind has a type of its own, so two loads must leave a count of 1; a 2 would
            // mean the old object stayed beside the new one.
            ASSERT_EQ(tb_obj_head[k.type].cnt, 1) << k.name;
        }
        for (auto &k : kinds)
            pr_object_delete(str((std::string("K_") + k.name).c_str()));
        // One call must bring back all the labels, although each was deleted by a call of its own.
        pr_undo(nullptr, &two);
        for (auto &k : kinds)
            ASSERT_EQ(pr_label_search(str((std::string("K_") + k.name).c_str()), nullptr), 0)
                << k.name << " back after undo";
        for (auto &k : kinds)
            pr_object_delete(str((std::string("K_") + k.name).c_str()));
        // The counts are checked only after this purge, since undo has just shown that deleted
        // objects can still be brought back.
        pr_delobj_delete();
        for (auto &k : kinds)
            ASSERT_EQ(tb_obj_head[k.type].cnt, 0) << k.name << " purged";
        // The label table must empty along with the objects, or a stale name would carry over into
        // the next round.
        ASSERT_EQ(tb_name_head.cnt, 0);
    }
    pr_work_dir_remove();
    pr_work_dir_set(0);
    ASSERT_EQ(chdir(cwd), 0);
}

// A stored record copied and the source released: the copy keeps parts
// of its own, aimed at its own fields.
TEST(Copy, CopyOwnsItsPartsAndReaimsItsFields)
{
    ST_FIL_POLY *a = (ST_FIL_POLY *)calloc(1, sizeof(ST_FIL_POLY));
    ST_FIL_POLY *b = (ST_FIL_POLY *)calloc(1, sizeof(ST_FIL_POLY));
    a->hed.type = KOPOLY;
    snprintf(a->c1, sizeof a->c1, "#001002003");
    // The record points into itself. A plain byte copy would leave b's pointer aimed at a's array,
    // which the check on b->poly.c1 would catch.
    a->poly.c1 = a->c1;
    a->poly.pc = 3;
    char *pts = nullptr;
    // Three points of two shorts each take 3 x 4 = 12 bytes.
    ASSERT_EQ(pr_malloc(&pts, 12, str("pts")), 0);
    memcpy(pts, "abcdefghijkl", 12);
    a->poly.pt = (Ktptdt *)pts;
    ASSERT_EQ(pr_fil_copy(&a->hed, &b->hed), 0);
    EXPECT_EQ(b->poly.c1, b->c1);
    // Stops the test if the buffer is shared, before the two pr_fil_free calls could release it
    // twice.
    ASSERT_NE(b->poly.pt, a->poly.pt);
    // The source goes first, so the comparison below reads memory that must belong to the copy
    // alone.
    pr_fil_free(&a->hed, 0);
    EXPECT_EQ(memcmp(b->poly.pt, "abcdefghijkl", 12), 0);
    pr_fil_free(&b->hed, 0);

    // a window without a title keeps none
    ST_FIL_WINDOW *w = (ST_FIL_WINDOW *)calloc(1, sizeof(ST_FIL_WINDOW));
    ST_FIL_WINDOW *v = (ST_FIL_WINDOW *)calloc(1, sizeof(ST_FIL_WINDOW));
    w->hed.type = 0;
    // Like the colour above, apl points into its own record and must be re-aimed. The title stays
    // null from calloc, and the copy must accept that and still return 0.
    w->win.apl = w->apl_name;
    EXPECT_EQ(pr_fil_copy(&w->hed, &v->hed), 0);
    EXPECT_EQ(v->win.title, nullptr);
    EXPECT_EQ(v->win.apl, v->apl_name);
    // Plain free is enough here, as neither window record was given a separately allocated part.
    free(w);
    free(v);
}

}  // namespace
