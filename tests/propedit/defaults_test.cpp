// The default objects in process on the private X server: 56 writes every
// default record and the grid settings and answers 57 with their list,
// each file read back with the record readers; 52 takes a DEF file into
// the right default; 51 edits a default on its panel (no label list, no
// delete button, refusals of what means nothing on a default), its
// register writes the DEF file and tells the canvas editor; 53 hides.
// Hostile requests change nothing outside the work directory and report
// no success for what was not written.
#include "petest.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace {

using pt::Pe;
using pt::str;

// A record file read back with its type's reader; the record (freed by
// the caller with pr_fil_free) or NULL.
ST_FIL *read_back(const std::string &path, int *type)
{
    FILE *fp = fopen(path.c_str(), "r");
    // NULL stands for three cases: a file that can't be opened, a type that isn't recognised and a
    // reader that fails. In the first case *type is left as the caller set it, so callers
    // initialise it.
    if (!fp)
        return nullptr;
    *type = pr_obj_file_check(fp);
    ST_FIL *rec = nullptr;
    // A negative type means no reader fits, so none is called. On a failed read the pointer is
    // reset, so the caller never frees or inspects a half-read record.
    if (*type >= 0 && pr_obj_get(fp, *type, &rec) != 0)
        rec = nullptr;
    fclose(fp);
    return rec;
}

// A file that can't be opened gives an empty vector, just as an empty file does, so callers
// compare the line count before they index.
std::vector<std::string> lines_of(const std::string &path)
{
    std::vector<std::string> v;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

// Fixture shared by the tests below: it sends requests as designfile (df) or through dm and reads
// the answers from what each of these peers has received. Propedit's own state is looked at
// directly, since it runs in the same process.
class Defaults : public Pe {
protected:
    // 56 from designfile; the list the 57 names, or "" when none came.
    std::string save_all()
    {
        // Old messages are dropped first, so the 57 counted below can only be the answer to this
        // save. Two answers count as a failure too and also give "".
        clear();
        send(df, BM_DEF_SAVE);
        auto got = df.of(BM_DEF_LIST);
        if (got.size() != 1)
            return "";
        EXPECT_EQ(got[0].data.size(), 256u);
        return pt::text_of(got[0]);
    }
    std::string def_path(const std::string &leaf) { return wd_ + "/DEF/" + leaf; }
    std::string payload256(const std::string &path)
    {
        // The path is cut at 255 bytes and the rest stays zero, so the payload is 256 bytes long
        // and ends in a zero. A 30-byte path is followed by 226 zero bytes.
        std::string b(256, '\0');
        memcpy(&b[0], path.data(), std::min<size_t>(path.size(), 255));
        return b;
    }
    // Asks for a default on its panel. The variant travels in the mode field, so edit(KORECT, 3)
    // means the file DEF/RECT3, and the zeroed struct leaves every other field at 0.
    void edit(int type, int variant)
    {
        ST_EDIT e;
        memset(&e, 0, sizeof e);
        e.type = type;
        e.mode = variant;
        char b[BM_EDIT_SIZE];
        pr_edit_pack(&e, b);
        // The length is given explicitly because packed fields may hold zero bytes, at which a
        // plain C string conversion would stop.
        send(dm, BM_DEF_EDIT, std::string(b, sizeof b));
    }
};

TEST_F(Defaults, SaveWritesEveryDefaultAndItsListInOrder)
{
    std::string list = save_all();
    ASSERT_FALSE(list.empty()) << "57 with the list";
    // The first save in a fresh work directory takes number 0. The last test shows the number
    // moving on to 1 when that name is already taken.
    EXPECT_EQ(list, wd_ + "/ZRNSAVE0");
    auto lines = lines_of(list);
    // The order counts, as the list is compared line by line: the window, the grid settings and
    // the text default come first, then the types in the order of the add calls.
    std::vector<std::string> want = {"DEF/WINDOW0", "OBJ/CONFIG", "DEF/TEXT0"};
    auto add = [&](const char *stem, std::initializer_list<int> ns) {
        for (int n : ns)
            want.push_back(std::string("DEF/") + stem + std::to_string(n));
    };
    add("LINE", {0, 1, 2});
    add("KEI", {0, 1});
    add("RECT", {0, 1, 2, 3, 4});
    add("ARC", {0, 1, 2});
    add("POLY", {0, 1, 2});
    add("IMAG", {0});
    add("BOXC", {0, 1, 2});
    add("BUTN", {0});
    add("INPUT", {0, 1, 2});
    // The scroll bar's file number is not its position among the defaults: its only default is
    // variant 0, yet the file is SBAR16. The next test takes that file back into variant 0.
    add("SBAR", {16});
    add("POIT", {0});
    add("MOVE", {0});
    add("MENU", {0});
    add("ITEXT", {0, 1, 2});
    add("RAST", {0});
    add("TABLE", {0});
    add("IDATA", {0, 1, 2, 3, 4});
    add("NTEXT", {0, 1, 2, 3});
    add("CANV", {0});
    // The 2 belongs to the type's name and the variant number follows it, so this file is
    // DEF/DATA20. TABLE20 and the DATA30 to DATA34 files are built the same way.
    add("DATA2", {0});
    add("LIST", {0});
    add("TABLE2", {0});
    add("DATA3", {0, 1, 2, 3, 4});
    add("NRECT", {0, 1, 2});
    add("NARC", {0, 1, 2});
    add("NPOLY", {0, 1, 2});
    add("NMENU", {0});
    add("MPANE", {0});
    // Guards the expectation itself: 3 names to begin with and 62 from the add calls. The size
    // check after it is fatal because the loop indexes both vectors.
    ASSERT_EQ(want.size(), 65u);
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_EQ(lines[i], wd_ + "/" + want[i]) << i;

    // every file read back holds the default's values
    const char *home = getenv("BREVIXHOME");
    // Each row names a file, the type its reader must report and a check that casts the common
    // record to that type's struct, so type and cast have to be changed together. The last two
    // checks capture home by reference, and BREVIXHOME must be set for them.
    const struct {
        const char *leaf;
        int type;
        std::function<void(ST_FIL *)> check;
    } cases[] = {
        {"WINDOW0", 0, [](ST_FIL *r) {
             auto *w = (ST_FIL_WINDOW *)r;
             EXPECT_EQ(w->win.bw, 3);
             EXPECT_STREQ(w->apl_name, "Brevix User's Window");
             EXPECT_STREQ(w->panel, "#192192192");
             EXPECT_EQ(w->win.cid, 60);
             EXPECT_STREQ(r->label, "kinf");
         }},
        {"TEXT0", KOTEXT, [](ST_FIL *r) {
             auto *t = (ST_FIL_TEXT *)r;
             EXPECT_EQ(t->text.c, 4);
             EXPECT_STREQ(t->text.text, "TEXT");
             EXPECT_STREQ(t->bc, "back");
             EXPECT_STREQ(r->label, "Text");
         }},
        {"LINE2", KOLINE, [](ST_FIL *r) {
             EXPECT_EQ(((ST_FIL_LINE *)r)->line.mode, 2);
             EXPECT_EQ(((ST_FIL_LINE *)r)->line.func, 3);
         }},
        {"KEI1", KOKEI, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_KEI *)r)->kei.mode, 1); }},
        {"RECT0", KORECT, [](ST_FIL *r) {
             auto *d = (ST_FIL_RECT *)r;
             EXPECT_STREQ(d->c1, "#255255255");
             EXPECT_STREQ(d->c3, "#000000255");
             EXPECT_STREQ(r->label, "Rect");
         }},
        {"RECT3", KORECT, [](ST_FIL *r) {
             auto *d = (ST_FIL_RECT *)r;
             EXPECT_EQ(d->rect.mode, 3);
             EXPECT_STREQ(d->c1, "back");
             EXPECT_STREQ(d->c3, "#084084084");
         }},
        {"RECT4", KORECT, [](ST_FIL *r) { EXPECT_STREQ(((ST_FIL_RECT *)r)->c2, "#255255255"); }},
        {"ARC1", KOARC, [](ST_FIL *r) {
             EXPECT_EQ(((ST_FIL_ARC *)r)->arc.type, 1);
             EXPECT_EQ(((ST_FIL_ARC *)r)->arc.ae, 360);
         }},
        {"POLY2", KOPOLY, [](ST_FIL *r) { EXPECT_STREQ(((ST_FIL_POLY *)r)->c1, "#000000255"); }},
        {"BUTN0", KOBUTN, [](ST_FIL *r) {
             EXPECT_STREQ(((ST_FIL_BUTN *)r)->symbol, "\xa5\xdc\xa5\xbf\xa5\xf3");
             EXPECT_STREQ(((ST_FIL_BUTN *)r)->pc2, "#084084084");
         }},
        {"SBAR16", KOSBAR, [](ST_FIL *r) {
             EXPECT_EQ(((ST_FIL_SBAR *)r)->sbar.bl, 30);
             EXPECT_EQ(((ST_FIL_SBAR *)r)->sbar.bp, 10);
         }},
        {"POIT0", KOPOIT, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_POIT *)r)->poit.butn, 256); }},
        {"MENU0", KOMENU, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_MENU *)r)->menu.mask, 1792); }},
        {"IDATA4", KOIDATA, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_IDATA *)r)->idata.mode, 17); }},
        {"NTEXT2", KONTEXT, [](ST_FIL *r) {
             EXPECT_EQ(((ST_FIL_NTEXT *)r)->ntext.mode, 51);
             EXPECT_STREQ(((ST_FIL_NTEXT *)r)->ntext.text, "NTEXT");
         }},
        {"CANV0", KOCANV, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_CANV *)r)->canv.cw, 1000); }},
        {"DATA20", KODATA2, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_DATA2 *)r)->data2.type, 0x10000020); }},
        {"LIST0", KOLIST, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_LIST *)r)->list.hl, 5); }},
        {"TABLE20", KOTABLE2, [](ST_FIL *r) { EXPECT_EQ(((ST_FIL_TABLE2 *)r)->table2.mw, 16); }},
        {"NRECT2", KONRECT, [](ST_FIL *r) {
             EXPECT_EQ(((ST_FIL_NRECT *)r)->nrect.mode, 3);
             EXPECT_STREQ(((ST_FIL_NRECT *)r)->pb, "#191216216");
         }},
        {"NMENU0", KONMENU, [](ST_FIL *r) { EXPECT_STREQ(((ST_FIL_NMENU *)r)->sym, "NEW MENU"); }},
        {"MPANE0", KOMPANE, [](ST_FIL *r) {
             EXPECT_EQ(((ST_FIL_MPANE *)r)->mpane.w, 80);
             EXPECT_EQ(((ST_FIL_MPANE *)r)->mpane.h, 150);
         }},
        {"IMAG0", KOIMAG, [&](ST_FIL *r) {
             EXPECT_EQ(std::string(((ST_FIL_IMAG *)r)->str), std::string(home) + "/bitmap/moheji");
         }},
        {"RAST0", KORAST, [&](ST_FIL *r) {
             EXPECT_EQ(std::string(((ST_FIL_RAST *)r)->str), std::string(home) + "/raster/logo");
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.leaf);
        // The start value matches no case, so a type that was never filled in can't pass for a
        // right one.
        int type = -9;
        ST_FIL *rec = read_back(def_path(c.leaf), &type);
        ASSERT_TRUE(rec);
        EXPECT_EQ(type, c.type);
        c.check(rec);
        // The checks only look at the record while it lives. It is freed once per round, after the
        // check has run.
        pr_fil_free(rec, 0);
    }
    // the grid settings go to OBJ/CONFIG
    FILE *fp = fopen((wd_ + "/OBJ/CONFIG").c_str(), "r");
    ASSERT_TRUE(fp);
    EXPECT_EQ(pr_obj_file_check(fp), BRVX_CONFIG);
    fclose(fp);
    // the images of the defaults exist in the home tree
    EXPECT_TRUE(pt::exists(std::string(home) + "/bitmap/moheji"));
    EXPECT_TRUE(pt::exists(std::string(home) + "/raster/logo"));
}

TEST_F(Defaults, ATakenDefaultReplacesItsVariantAndGoesRound)
{
    // Puts the DEF files in place first: SBAR16 is expected to exist further down, and RECT3 is
    // overwritten with changed values.
    ASSERT_FALSE(save_all().empty());
    // designfile loads a user's RECT3 with a new label and colour
    Ktrect r = tb_rect_def[3];
    r.wh = 7;
    char c1[] = "#001002003";
    // The record only points to the colour text, so the array has to outlive the write below.
    r.c1 = c1;
    std::string path = def_path("RECT3");
    FILE *fp = fopen(path.c_str(), "w+");
    ASSERT_TRUE(fp);
    ASSERT_EQ(pr_rect_write(fp, &r, str("Box")), 0);
    // Closing flushes the buffered record to disk. It has to come before the 52, because propedit
    // reads the file by its path.
    fclose(fp);
    send(df, BM_DEF_RECORD, payload256(path));
    ST_FIL_RECT *d = (ST_FIL_RECT *)pe_default_record(KORECT, 3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rect.wh, 7);
    EXPECT_STREQ(d->c1, "#001002003");
    EXPECT_STREQ(d->hed.label, "Box");
    // Taking a default also renames its type in the object name table, while the other variants
    // keep their own labels: variant 0 is still "Rect" further down.
    EXPECT_STREQ(tb_object_name[KORECT].name, "Box");
    EXPECT_EQ(((ST_FIL_RECT *)pe_default_record(KORECT, 2))->rect.wh, tb_rect_def[2].wh) << "only the fourth";

    // the scroll bar is written as SBAR16 and taken back from it into its only default
    std::string sbar = def_path("SBAR16");
    ASSERT_TRUE(pt::exists(sbar));
    Ktsbar s = tb_sbar_def[0];
    s.bl = 44;
    fp = fopen(sbar.c_str(), "w+");
    ASSERT_TRUE(fp);
    ASSERT_EQ(pr_sbar_write(fp, &s, str("Bar"), str("")), 0);
    fclose(fp);
    send(df, BM_DEF_RECORD, payload256(sbar));
    EXPECT_EQ(((ST_FIL_SBAR *)pe_default_record(KOSBAR, 0))->sbar.bl, 44);
    // The count stays at 1: the record replaced the existing default and was not added as a
    // seventeenth or second one.
    EXPECT_EQ(tb_def_head[KOSBAR].cnt, 1);

    // the grid settings come as OBJ/CONFIG
    ST_CONFIG conf = bf_config;
    conf.mode = -2;
    conf.w = 17;
    conf.h = 23;
    snprintf(conf.color, sizeof conf.color, "%s", "#010010010");
    // The struct copy also copied the pointer, which still leads to the old colour's text. It is
    // turned to the copy's own buffer so that the new colour is the one written.
    conf.c = conf.color;
    std::string config = wd_ + "/OBJ/CONFIG";
    fp = fopen(config.c_str(), "w+");
    ASSERT_TRUE(fp);
    ASSERT_EQ(pr_config_write(fp, &conf), 0);
    fclose(fp);
    send(df, BM_DEF_RECORD, payload256(config));
    EXPECT_EQ(bf_config.w, 17);
    EXPECT_EQ(bf_config.h, 23);
    EXPECT_STREQ(bf_config.c, "#010010010");
    // an object record is no default
    std::string obj = write_rect("NotADefault");
    // The file holds a valid rectangle record, but it is an object's and not one of the DEF files,
    // so the type alone must not be enough to replace a default.
    send(df, BM_DEF_RECORD, payload256(obj));
    EXPECT_STREQ(pe_default_record(KORECT, 0)->label, "Rect") << "unchanged";

    // and both are written again with the next save
    ASSERT_FALSE(save_all().empty());
    // The save rewrites RECT3 from memory, so finding 7 and "Box" in it again shows that the taken
    // values went into the default that is saved.
    int type = 0;
    ST_FIL *back = read_back(path, &type);
    ASSERT_TRUE(back);
    EXPECT_EQ(((ST_FIL_RECT *)back)->rect.wh, 7);
    EXPECT_STREQ(back->label, "Box");
    pr_fil_free(back, 0);
}

// Objects the canvas editor changes, deletes or brings back while a
// default is edited are stored as ever, but the default's panel is not the
// label list's: it keeps its fields and what was typed into them, and no
// object is selected in its place.
TEST_F(Defaults, ObjectsChangedMeanwhileLeaveTheEditedDefaultAlone)
{
    send(ce, BM_RECORD, pt::text_payload(write_rect("A")));
    send(ce, BM_RECORD, pt::text_payload(write_rect("B")));
    send(ce, BM_RECORD, pt::text_payload(write_arc("C")));
    // Selecting A first puts the object panel for the same type in use, so the default has to take
    // over a panel that was already showing a rectangle.
    send(ce, BM_SELECT, pt::text_payload("A"));  // a rectangle was being edited
    ASSERT_EQ(fl_edit_mode, KORECT);
    edit(KORECT, 3);
    ASSERT_EQ(fl_default, 1);
    const PE_PANEL *p = pe_panel(KORECT);
    ASSERT_TRUE(p->built);
    // Writing the label buffer stands in for typing. The fatal search below makes sure that the
    // text really is among the rows, or the later comparison would prove nothing.
    snprintf(bf_label_name, sizeof bf_label_name, "%s", "Typed");
    std::vector<std::string> texts;
    for (int i = 0; i < p->nrows; i++)
        texts.push_back(pe_text(p, i) ? pe_text(p, i) : "");
    ASSERT_NE(std::find(texts.begin(), texts.end(), "Typed"), texts.end());
    int keyin = 0;
    // Finds the first key-in row, whose field id is checked after each step. The assertion after
    // it keeps keyin from being used as an index when there is no such row.
    while (keyin < p->nrows && p->rows[keyin].form != PE_F_KEYIN)
        keyin++;
    ASSERT_LT(keyin, p->nrows);

    int n = 0;
    // The order matters: A must be gone before the undo can revive it, and the last two deletes
    // leave neither of the rectangles A and B, so no object of the edited type made here remains
    // to select.
    for (const char *op : {"changed A", "delete C", "delete A", "undo", "delete A", "delete B"}) {
        SCOPED_TRACE(op);
        clear();
        // The label is the last letter of the step, so "delete C" gives "C". For "undo" it gives
        // "o", which that branch doesn't use.
        std::string label = op + strlen(op) - 1;
        if (op[0] == 'c') {
            send(ce, BM_RECORD, pt::text_payload(write_rect(label, 55)));
            ST_FIL *a = nullptr;  // the queue's own record: a search finds the default now
            for (ST_Q_RECORD *q = tb_obj_head[KORECT].top; q; q = q->next)
                if (label == ((ST_FIL *)q->dat)->label)
                    a = (ST_FIL *)q->dat;
            ASSERT_TRUE(a);
            EXPECT_EQ(((ST_FIL_RECT *)a)->rect.x, 55) << "replaced";
        } else if (op[0] == 'u') {
            send(ce, BM_UNDO, pt::int_payload(2));
            EXPECT_EQ(pr_label_search(str("A"), nullptr), 0) << "revived";
        } else {
            // Each delete gets a list file of its own, ZRNDEL0 to ZRNDEL3. In the label search, 0
            // means found and 1 means not found.
            send(ce, BM_DELETE, pt::text_payload(write_list("ZRNDEL" + std::to_string(n++), {label})));
            EXPECT_EQ(pr_label_search(str(label.c_str()), nullptr), 1) << "deleted";
        }
        EXPECT_EQ(fl_default, 1);
        EXPECT_EQ(fl_edit_mode, KORECT);
        EXPECT_TRUE(p->built->tree1[0]->id) << "the property buttons stay";
        EXPECT_TRUE(p->built->keyin_list[keyin]->id) << "the fields stay";
        for (int i = 0; i < p->nrows; i++)
            EXPECT_EQ(pe_text(p, i) ? pe_text(p, i) : "", texts[(size_t)i]) << "row " << i;
        EXPECT_TRUE(ce.of(BM_SELECT).empty()) << "nothing selected in its place";
    }
}

// Each test of this fixture starts with the fourth rectangle default already on its panel. The
// clear comes before the edit, so the messages the edit causes are still there to be checked.
class DefaultEdit : public Defaults {
protected:
    void SetUp() override
    {
        Defaults::SetUp();
        clear();
        edit(KORECT, 3);
    }
    // Clicks at a point given in the panel's own coordinates: it is converted to window pixels,
    // then moved by the window's place on the root, where the pointer event is made. XSync lets
    // the server handle the click before settle waits for its effects.
    void click(int ox, int oy)
    {
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(core, ox, oy, &rx, &ry);
        kt::root_position(root->dis, core->kit, &px, &py);
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
};

TEST_F(DefaultEdit, ShowsTheDefaultWithoutLabelListOrDeleteAndRefusesWhatMeansNothing)
{
    ASSERT_TRUE(until([] {
        XWindowAttributes a;
        return XGetWindowAttributes(root->dis, core->kit, &a) && a.map_state == IsViewable;
    }));
    EXPECT_EQ(dm.of(BM_PE_SHOWN).size(), 1u) << "propedit shows itself";
    EXPECT_EQ(fl_default, 1);
    EXPECT_EQ(fl_edit_mode, KORECT);
    EXPECT_EQ(bf_rect.mode, 3) << "the fourth rectangle default";
    EXPECT_FALSE(tb_entry_delete.hed.id) << "no delete button";
    EXPECT_TRUE(tb_entry_register.hed.id);
    EXPECT_FALSE(tb_label_sbar.hed.id) << "no label list";

    // the mode button means nothing on a default
    const PE_PANEL *p = pe_panel(KORECT);
    Ktbutn *mode = &p->built->buttons[0];
    // Remembers how many messages had come before the click, so only an error notice caused by the
    // click itself is accepted.
    size_t before = dm.got.size();
    click(mode->x + mode->w / 2, mode->y + 10);
    EXPECT_TRUE(error_shown());
    std::vector<int> ids;
    for (size_t i = before; i < dm.got.size(); i++)
        ids.push_back(dm.got[i].id);
    auto o = std::find(ids.begin(), ids.end(), BM_ERROR_OPEN);
    EXPECT_NE(o, ids.end());
    dismiss_error();
    settle();
    EXPECT_NE(std::find(dm.ids().begin(), dm.ids().end(), BM_ERROR_CLOSE), dm.ids().end());

    // register: DEF/RECT3, 52 to the canvas editor, the label for all five
    snprintf(bf_label_name, sizeof bf_label_name, "%s", "Frame");
    clear();
    // Runs the register button's handler directly instead of clicking, so this step doesn't depend
    // on where the button lies.
    pr_reentry_button(core, &tb_entry_register, 5, 256, 0, 0);
    settle();
    auto got = ce.of(BM_DEF_RECORD);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(pt::text_of(got[0]), def_path("RECT3"));
    int type = 0;
    ST_FIL *back = read_back(def_path("RECT3"), &type);
    ASSERT_TRUE(back);
    EXPECT_EQ(type, KORECT);
    EXPECT_EQ(((ST_FIL_RECT *)back)->rect.mode, 3);
    EXPECT_STREQ(back->label, "Frame");
    pr_fil_free(back, 0);
    // The one register gives its label to all five variants in memory, although a single 52 was
    // sent and it names RECT3 alone.
    for (int v = 0; v < 5; v++)
        EXPECT_STREQ(pe_default_record(KORECT, v)->label, "Frame") << v;
    EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "no object record was written";

    // 53 ends it: propedit hides and answers 53
    clear();
    // A 53 carries the same packed struct as a 51, here with every field zero.
    ST_EDIT e;
    memset(&e, 0, sizeof e);
    char b[BM_EDIT_SIZE];
    pr_edit_pack(&e, b);
    send(dm, BM_DEF_END, std::string(b, sizeof b));
    settle();
    EXPECT_EQ(dm.of(BM_DEF_END).size(), 1u);
    EXPECT_EQ(dm.of(BM_PE_HIDDEN).size(), 1u);
    EXPECT_EQ(fl_default, 0);
}

TEST_F(Defaults, HostileRequestsChangeNothingAndReportNoSuccess)
{
    kt::TempDir outside;
    // The file bears the name of a real default, so only its directory speaks against it. It must
    // neither be read in nor changed.
    std::string victim = outside.path() + "/RECT3";
    kt::write_file(victim, "keep");
    ::testing::internal::CaptureStdout();
    send(df, BM_DEF_RECORD, payload256(victim));
    // This path begins like a proper DEF path but climbs out of the work directory, so comparing
    // the beginning alone would not refuse it.
    send(df, BM_DEF_RECORD, payload256(wd_ + "/DEF/../../RECT3"));
    edit(77, 0);
    edit(KORECT, -1);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(kt::read_file(victim), "keep");
    EXPECT_EQ(fl_default, 0) << out;
    // Neither the type 77 nor the variant -1 may open a panel: the edit mode stays at -1 and no
    // 'shown' message goes out.
    EXPECT_EQ(fl_edit_mode, -1);
    EXPECT_TRUE(dm.of(BM_PE_SHOWN).empty());

    // a link planted as the first list name: the list takes the next name
    std::string planted = outside.path() + "/list";
    kt::write_file(planted, "");
    // The link's target exists and is empty, so a list written through the link would show up as
    // text in it.
    ASSERT_EQ(symlink(planted.c_str(), (wd_ + "/ZRNSAVE0").c_str()), 0);
    // a DEF that is not a directory: no record can be written there
    ASSERT_EQ(rename((wd_ + "/DEF").c_str(), (wd_ + "/DEF.old").c_str()), 0);
    // With a plain file in place of the directory, opening anything below DEF fails, while OBJ
    // stays usable. So the 64 default records fail and the grid settings are still written.
    kt::write_file(wd_ + "/DEF", "");
    ::testing::internal::CaptureStdout();
    std::string list = save_all();
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(kt::read_file(planted), "") << "the link was not written through";
    ASSERT_EQ(list, wd_ + "/ZRNSAVE1");
    auto lines = lines_of(list);
    // The list names all paths whether or not they were written, so the printed messages are what
    // tells the failed ones apart.
    EXPECT_EQ(lines.size(), 65u) << "every path is listed";
    EXPECT_NE(out.find("Default record not written: " + wd_ + "/DEF/RECT3"), std::string::npos) << out;
    EXPECT_EQ(out.find("not written: " + wd_ + "/OBJ/CONFIG"), std::string::npos) << "CONFIG was";
    // The save must leave the plain file as it is, neither replacing it with a directory nor
    // writing into it.
    EXPECT_EQ(kt::read_file(wd_ + "/DEF"), "");
}

}  // namespace
