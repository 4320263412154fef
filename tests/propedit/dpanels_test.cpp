// The item-text and data-field panels edited end to end: the canvas
// editor's stand-in writes a record with the record library and sends 10
// and 25; XTest sets the fields, toggles and choices and types the
// initial content; "登録" makes the stand-in see 13 and 25, and the record
// read back holds the values set and its data at the record format's
// width.  Beside them the typed content buffers in process.
#include "panels_rig.h"
#include "dpanels.h"

#include <set>

namespace {

using pp::Panels;
using pt::str;

// A colour is a hash sign followed by three decimal groups of three digits for red, green and
// blue, so #255000000 is full red. These are writable arrays, not string literals, because they
// are assigned to the plain char pointers of the toolkit's structures.
char kRed[] = "#255000000", kBlue[] = "#000000255", kGreen[] = "#000255000";

// Starts from the library's default entry, so members not set here keep the library's values. The
// numbers differ from the ones ItemTextRoundTrip types later (5 against 31, 10 against 12), so a
// row that register left out would show in the record read back.
Ktitext itext_fixture(int mode = 0)
{
    Ktitext t = tb_itext_def[0];
    t.mode = mode;
    t.x = 5;
    t.y = 6;
    t.c = 10;
    t.l = 2;
    t.font = 0;
    t.fc = kRed;
    t.bc = kBlue;
    t.text = nullptr;
    return t;
}

// The structure is passed by value, which lets a lambda hand over a temporary and the writer still
// take an address. The key and the two callback names go beside it as strings; the reader turns a
// non-empty callback name into a non-null subb or sube.
int write_itext(FILE *fp, const char *label, Ktitext t)
{
    return pr_itext_write(fp, &t, str(label), str("it0"), str("on_b"), str("on_e"));
}

// The same fixture serves each type family: the tests vary the type, the length, the stored data
// and the mode, and the rest stays fixed. A null data pointer stands for a record without initial
// content.
Ktidata idata_fixture(int type = 0, int c = 8, int *data = nullptr, int mode = 0)
{
    Ktidata d = tb_idata_def[0];
    d.mode = mode;
    d.x = 1;
    d.y = 2;
    d.w = 100;
    d.h = 20;
    d.c = c;
    d.font = 0;
    d.posi = 1;
    d.type = type;
    d.prec = 0;
    d.data = data;
    d.fc = kRed;
    d.bc = kBlue;
    d.hc = kGreen;
    d.sc = kRed;
    return d;
}

// Both callback names are empty, so a record starts with none, and a name found after register
// must have been typed by the test.
int write_idata(FILE *fp, const char *label, Ktidata d)
{
    return pr_idata_write(fp, &d, str(label), str("d0"), str(""), str(""));
}

// The buffer size is a parameter of its own, apart from the text, so a test can store a text
// longer than its size, such as ten characters with size 4.
Ktntext ntext_fixture(const char *text = "hello", int size = 20)
{
    Ktntext n = tb_ntext_def[0];
    n.mode = 0;
    n.x = 3;
    n.y = 4;
    n.c = 10;
    n.l = 2;
    n.mc = 0;
    n.ml = 0;
    n.font = 0;
    n.text = str(text);
    n.size = size;
    n.fc = kRed;
    n.bc = kBlue;
    n.pc = kGreen;
    n.hc = kRed;
    n.sc = kBlue;
    return n;
}

int write_ntext(FILE *fp, const char *label, Ktntext n)
{
    return pr_ntext_write(fp, &n, str(label), str("n0"), str("nb"), str("ne"));
}

// Row numbers of the multi-line text panel, counted from 0 and handed to press, type_into, choose
// and text. They have to follow the order in which the panel builds its rows: a row inserted in
// the middle shifts the ones after it, up to NT_LABEL at 15.
enum { NT_CONTENT, NT_INMODE, NT_DSPMODE, NT_FONT, NT_X, NT_Y, NT_C, NT_L, NT_MC, NT_ML,
       NT_COLOUR, NT_SIZE, NT_ID, NT_CALLB, NT_CALLE, NT_LABEL };

// A list of n items "a1", "a2" ... with ids 1, 2 ...
struct ListFixture {
    // Owns the item texts. The items hold pointers into these strings and the list holds a pointer
    // into the item vector, so the fixture has to outlive the writing of the record and is handed
    // on by reference; a copy would still point into the original.
    std::vector<std::string> syms;
    std::vector<Ktlitem> items;
    Ktlist list;
    explicit ListFixture(int n)
    {
        list = tb_list_def[0];
        list.mode = 0;
        list.x = 7;
        list.y = 8;
        list.w = 100;
        list.h = 16;
        list.hl = 3;
        list.wh = 1;
        list.th = 20;
        list.ds = 2;
        list.title = str("T");
        for (int i = 0; i < n; i++)
            syms.push_back("a" + std::to_string(i + 1));
        // One entry more than the items, so that a zeroed entry can close the array. With n = 0
        // the vector still has that entry, and list.item points at valid storage.
        items.resize((size_t)n + 1);
        for (int i = 0; i < n; i++) {
            memset(&items[(size_t)i], 0, sizeof(Ktlitem));
            items[(size_t)i].sym = str(syms[(size_t)i].c_str());
            items[(size_t)i].fc = kRed;
            items[(size_t)i].bc = kBlue;
            // The selected colours differ from the ordinary ones (green and red against red and
            // blue). That is what lets the tests see when reverse display makes the selected
            // colours follow the ordinary ones.
            items[(size_t)i].sfc = kGreen;
            items[(size_t)i].sbc = kRed;
            items[(size_t)i].id = (XID)(i + 1);
        }
        // No item count is passed with the list; the end is marked by this entry, whose text
        // pointer is null.
        memset(&items[(size_t)n], 0, sizeof(Ktlitem));
        list.item = items.data();
    }
};

// Takes the fixture by reference because its list points into its own vectors.
int write_list_record(FILE *fp, const char *label, ListFixture &f)
{
    return pr_list_write(fp, &f.list, str(label), str("L0"), str("on_list"));
}

// Row numbers of the list panel, in the order the panel builds its rows, from L_MODE at 0 to
// L_LABEL at 18. The numbering is not shared with the other panels: row 9 is the items button here
// and the line limit in the multi-line text panel.
enum { L_MODE, L_X, L_Y, L_W, L_H, L_HL, L_WH, L_TH, L_COLOUR, L_ITEMS, L_TITLE, L_TFONT,
       L_IFONT, L_DS, L_POSI, L_STL, L_ID, L_CALL, L_LABEL };

// Type, length and line count together decide how many bytes of data the record carries: text of
// 10 by 3 takes 2 x 10 x 3 + 2 = 62 bytes, a double takes 8 whatever the length.
Ktdata3 data3_fixture(int type = 0, int c = 10, int line = 1, int *data = nullptr)
{
    Ktdata3 d = tb_data3_def[0];
    d.mode = 0;
    d.x = 1;
    d.y = 2;
    d.w = 150;
    d.h = 22;
    d.c = c;
    d.line = line;
    d.font = 0;
    d.type = type;
    d.prec = 0;
    d.limit = 0;
    // Starts at -1, so the 1 that ThirdFormRoundTrip reads after pressing this row must have come
    // from the panel and not from the record.
    d.idec = -1;
    d.hmd = 0;
    d.sp = 0;
    d.imod = 0;
    d.cx = -1;
    d.cy = 0;
    d.chk = nullptr;
    d.fmt = nullptr;
    // The pointer has type int for each data type, so callers cast a char array or a double. It
    // only needs to stay valid while the record is being written, which is why a local variable of
    // the writing lambda will do.
    d.data = data;
    d.fc = kRed;
    d.bc = kBlue;
    d.hc = kGreen;
    d.sc = kRed;
    d.hmdc = kBlue;
    return d;
}

// The last string is the text of the panel's D3_CHK row, which the panel labels as a formula or as
// the allowed characters depending on the input mode. By default it is empty.
int write_data3(FILE *fp, const char *label, Ktdata3 d, const char *chk = "")
{
    return pr_data3_write(fp, &d, str(label), str("d3"), str(""), str(""), str(chk));
}

// Fixture of the second form. The default type 0 is a plain number; the tests pass the high mode
// bits, such as 0x10000000, to start from a character field.
Ktdata2 data2_fixture(int type = 0, int c = 8, int *data = nullptr)
{
    Ktdata2 d = tb_data2_def[0];
    d.mode = 0;
    d.x = 1;
    d.y = 2;
    d.w = 100;
    d.h = 20;
    d.c = c;
    d.font = 0;
    d.type = type;
    d.prec = 0;
    d.posi = 1;
    d.iposi = 1;
    d.cposi = -1;
    d.data = data;
    d.fc = kRed;
    d.bc = kBlue;
    d.hc = kGreen;
    d.sc = kRed;
    return d;
}

int write_data2(FILE *fp, const char *label, Ktdata2 d)
{
    return pr_data2_write(fp, &d, str(label), str("d2"), str(""), str(""));
}

// Row numbers of the second form's panel, in the order the panel builds its rows. The content row
// is 1 and the input mode 0, the reverse of the multi-line text panel, so the two sets cannot be
// swapped.
enum { E_INMODE, E_CONTENT, E_DSPMODE, E_FONT, E_ATTR, E_X, E_Y, E_W, E_H, E_COLOUR, E_TYPE,
       E_CNT, E_ID, E_CALLB, E_CALLE, E_LABEL };

// Helpers that work the panels the way a user does. A point in an object's design coordinates goes
// through TKorgtoreal to window pixels, the window's root position is added, and XTest clicks
// there. The assertions inside these void helpers end just the helper, so a test that must stop on
// a failure has to check again itself.
class DPanels : public Panels {
public:
    // Give the content field the keys through "表示内容", clear it and type.
    void type_content(const std::string &value)
    {
        press(ID_CONTENT);
        ASSERT_EQ(pt_keyin, &tb_idata_data_in.hed) << "the content field has the keys";
        // Clears at most twelve characters; a test with longer stored content would need more
        // taps, or the rest would stay beside the typed value.
        for (int i = 0; i < 12; i++)
            kt::tap(root->dis, XK_Delete);
        keys(value);
    }
    void toggle_type(int type)
    {
        // The array is indexed by the type number itself, so toggle 8 selects type 8. The click
        // goes to the middle of the width and ten units below the top edge.
        Ktbutn *t = &tb_idata_data_type_array[type];
        click(t->x + t->w / 2, t->y + 10);
    }
    // Select a colour target of the overlay and give it a colour.
    void colour_target(int row, int target, char *colour)
    {
        // Pressing the colour row opens the overlay and fills pt_color_entry, so the table can be
        // read only after this step. The checks stop the helper before it would index a null
        // table.
        press(row);
        ASSERT_EQ(fl_color, 1) << "colour editing runs";
        ASSERT_TRUE(core2 && pt_color_entry && pt_color_entry[target]);
        Ktbutn *b = (Ktbutn *)pt_color_entry[target];
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(core2, b->x + b->w / 2, b->y + 10, &rx, &ry);
        kt::root_position(root->dis, core2->kit, &px, &py);
        // The pointer first comes to rest a pixel beside the target and the program settles, so it
        // is already inside the overlay's window when the button goes down.
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
        // The mode counts from 1 while the table counts from 0: target 0 gives mode 1, target 4
        // gives mode 5.
        ASSERT_EQ(fl_color_mode, target + 1) << "the target is selected";
        // The colour is set in process, without the chooser window, and pr_color_end then finishes
        // editing. ListColoursThroughTheChooser covers the path through the chooser.
        pr_color_set(core, colour);
        pr_color_end(core);
        settle();
    }
    void nt_toggle(int k)
    {
        // The index is the toggle's place in the array, not its mode bit. From the expected modes,
        // toggle 0 is bit 2, toggle 2 is bit 16 and toggle 3 is bit 32.
        Ktbutn *t = &tb_ntext_dspmode_array[k];
        click(t->x + t->w / 2, t->y + 10);
    }
    // A click on the text entry sub-window.
    void click3(int ox, int oy)
    {
        int rx = 0, ry = 0, px = 0, py = 0;
        // The coordinates belong to the sub-window, not to the panel, and core3 must be open
        // already, since it is used without a check.
        TKorgtoreal(core3, ox, oy, &rx, &ry);
        kt::root_position(root->dis, core3->kit, &px, &py);
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
    // The list's item sub-panel: the count typed.
    void list_count(const std::string &n)
    {
        // The count field is reached at fixed design coordinates, (125, 156). If the sub-panel's
        // layout moves, the check on the next line fails rather than the keys going somewhere else
        // unnoticed.
        click(60 + 65, 146 + 10);
        ASSERT_EQ(pt_keyin, &tb_list_item_count.hed);
        for (int i = 0; i < 4; i++)
            kt::tap(root->dis, XK_Delete);
        kt::tap(root->dis, XK_BackSpace);
        keys(n);
    }
    // A row field of the sub-panel clicked, emptied and typed.
    void list_cell(int row, int col, const std::string &text, bool enter = true)
    {
        // The row is the row on the screen, which equals the item number only while the list is
        // not scrolled. Column 0 is the item's text and column 1 its id.
        PE_LIST *l = &tb_list_item_list;
        click(l->col[col].x + 20, l->row_y[row] + 8);
        ASSERT_EQ(l->field[row][col].flg, 1) << "the field has the keys";
        // A click may leave the cursor anywhere in the text, so the field is emptied in both
        // directions, eight characters each way.
        for (int i = 0; i < 8; i++)
            kt::tap(root->dis, XK_Delete);
        for (int i = 0; i < 8; i++)
            kt::tap(root->dis, XK_BackSpace);
        // With enter false the entry stays in progress. The scrolling test and the tests that
        // leave a field by clicking elsewhere depend on that.
        keys(text, enter);
    }
    // Clicks the confirm button at (755, 50). A confirm can be refused, so the caller checks
    // pe_list_item_open to learn whether the sub-panel closed.
    void list_commit() { click(730 + 25, 50); }
    // The field's own text buffer. Writing to it skips the checks made when an entry ends, which
    // leaves the value to be judged by the return button alone.
    char *attr_text(int k) { return pe_data3_attr_field(k)->text; }
    // The third form's content field given the keys and typed.
    void type_content3(const std::string &value)
    {
        // Needs a display-only field: in the other input modes the content field is off the panel,
        // and the check below fails.
        press(D3_CONTENT);
        ASSERT_EQ(pt_keyin, &tb_data3_data_in.hed) << "the content field has the keys";
        for (int i = 0; i < 12; i++)
            kt::tap(root->dis, XK_Delete);
        keys(value);
    }
    // A click on the attribute sub-panel.
    void click_attr(int ox, int oy)
    {
        ASSERT_TRUE(data3_attr_core);
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(data3_attr_core, ox, oy, &rx, &ry);
        kt::root_position(root->dis, data3_attr_core->kit, &px, &py);
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
    void attr_press(int group, int index)
    {
        // Group and index name a button of the sub-panel. Group 0 is the format, 1 the integer
        // storage, 2 the real storage, 3 the limits, 4 the overwrite choice, 5 the cursor
        // position, 6 the decoration, and 8 holds cancel at index 0 and return at index 1.
        Ktbutn *b = pe_data3_attr_button(group, index);
        click_attr(b->x + b->w / 2, b->y + 10);
    }
    void attr_type(int k, const std::string &value)
    {
        // Fields are numbered by the sub-panel: 1 is the row and 2 the column of the start
        // position, 3 the line width.
        Ktitext *f = pe_data3_attr_field(k);
        click_attr(f->x + 4 * f->c, f->y + 6);
        ASSERT_EQ(pt_keyin, &f->hed) << "field " << k << " has the keys";
        // The click lands inside the field, so text may stand on either side of the cursor; eight
        // taps each way empty it.
        for (int i = 0; i < 8; i++)
            kt::tap(root->dis, XK_BackSpace);
        for (int i = 0; i < 8; i++)
            kt::tap(root->dis, XK_Delete);
        keys(value);
    }
    // The line-type menu of the sub-panel, through its button.
    void attr_choose(int item)
    {
        // The menu opens on the press and takes the item under the pointer on the release. The
        // button therefore has to stay down while the pointer moves, and the single-step click
        // helpers cannot be used.
        PE_CHOICE *c = pe_data3_sp_choice();
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(data3_attr_core, c->button->x + c->button->w / 2, c->button->y + 10, &rx, &ry);
        kt::root_position(root->dis, data3_attr_core->kit, &px, &py);
        int x = px + rx, y = py + ry;
        // Taken before the press, so an opened menu shows as a higher count and a closed one as
        // the same count again.
        int before = root->panel.count;
        XTestFakeMotionEvent(root->dis, -1, x, y, 0);
        XTestFakeButtonEvent(root->dis, 1, True, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([&] { return root->panel.count > before; })) << "the menu opened";
        int n = 6, fh = 14, mh = c->menu->mh;
        // The six lines of height 14 share the space left over as seven equal gaps. With a menu
        // height of 126 the gap is (126 - 84) / 7 = 6 and a line step 20, so item 2 lies at 3 + 40
        // + 10 = 53, the middle of its line.
        int gap = (mh - n * fh) / (n + 1), yi = gap + fh;
        int iy = (yi - fh) / 2 + yi * item + yi / 2;
        // The menu is taken to start one pixel below the pointer's place at the press, so the
        // item's offset is counted from there.
        XTestFakeMotionEvent(root->dis, -1, x, y + 1 + iy, 0);
        XSync(root->dis, False);
        settle();
        XTestFakeButtonEvent(root->dis, 1, False, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([&] { return root->panel.count == before; })) << "the menu closed";
        settle();
    }
    // A click on another panel of this program.
    void click_in(Ktcore *k, int ox, int oy)
    {
        // Works for the panel, the overlay, the chooser or a dialog alike, given that one's core.
        // The check matters because the cores are null while their windows are closed.
        ASSERT_TRUE(k);
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(k, ox, oy, &rx, &ry);
        kt::root_position(root->dis, k->kit, &px, &py);
        kt::move_to(root->dis, px + rx + 1, py + ry + 1);
        settle();
        kt::click(root->dis, px + rx, py + ry);
        XSync(root->dis, False);
        settle();
    }
    void d2_press(Ktcore *k, int group, int index)
    {
        // The type dialog has groups 0 to 3: mode, number format, character classes, and the
        // closing buttons. The attribute dialog has groups 4 and 5. The core passed must be that
        // of the dialog holding the button, or the click goes to the wrong window.
        Ktbutn *b = pe_data2_dialog_button(group, index);
        click_in(k, b->x + b->w / 2, b->y + 10);
    }
    void open_type_dialog()
    {
        press(E_TYPE);
        ASSERT_TRUE(data2_type_core);
        // A click sent before the window is mapped would reach whatever lies at that place on the
        // screen, so callers may click only after this wait.
        ASSERT_TRUE(kt::wait_viewable(root->dis, data2_type_core->kit));
    }
    ST_FIL_IDATA idata_back(const std::string &path)
    {
        return read_back<ST_FIL_IDATA>(path, pr_idata_read);
    }
};

// ---------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------

TEST_F(DPanels, ItemTextRoundTrip)
{
    // Rows are given as plain numbers here: 0 the display mode, 1 to 4 the position and size, 5
    // the font, 6 the colours, 7 the key, 8 and 9 the callback names, 10 the label. The lambda
    // writes the record, and the path returned is the same file that register later changes.
    std::string path = load("IT", [](FILE *fp) { return write_itext(fp, "IT", itext_fixture()); });
    ASSERT_EQ(fl_edit_mode, KOITEXT);
    choose(0, 2);                 // underline, through the button
    EXPECT_EQ(bf_itext.mode, 2);
    type_into(1, "31");
    type_into(2, "32");
    type_into(3, "12");
    type_into(4, "3");
    // The menu item and the stored value differ: item 1 is stored as font 2, and in the data-field
    // test item 2 is stored as font 4.
    choose(5, 1, true);           // middle, through the value display
    colour_target(6, 0, kGreen);  // the text colour
    type_into(7, "key7");
    type_into(8, "begin_it");
    type_into(9, "");
    type_into(10, "IT2");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    ASSERT_EQ(ce.of(BM_SELECT).size(), 1u);
    // The selection message carries the new label. The record was loaded as IT and renamed, so the
    // old label here would point the canvas editor at a record that is gone.
    EXPECT_EQ(pt::text_of(ce.of(BM_SELECT)[0]), "IT2");
    auto r = read_back<ST_FIL_ITEXT>(path, pr_itext_read);
    EXPECT_STREQ(r.hed.label, "IT2");
    EXPECT_EQ(r.itext.mode, 2);
    EXPECT_EQ(r.itext.x, 31);
    EXPECT_EQ(r.itext.y, 32);
    EXPECT_EQ(r.itext.c, 12);
    EXPECT_EQ(r.itext.l, 3);
    EXPECT_EQ(r.itext.font, 2);
    EXPECT_STREQ(r.fc, kGreen);
    EXPECT_STREQ(r.bc, kBlue);
    EXPECT_STREQ(r.id, "key7");
    EXPECT_STREQ(r.callb, "begin_it");
    EXPECT_TRUE(r.itext.subb != nullptr);
    EXPECT_TRUE(r.itext.sube == nullptr) << "an empty end name is none";
}

// One data field per type family: the type toggle, the decimals of the
// real types, the length and the content typed in the content field; the
// record's data tail holds the value at its width.
TEST_F(DPanels, DataFieldRoundTripByFamily)
{
    // Each case holds what is typed and what the record must contain. A null prec also says that
    // the type is not a real one, and the decimals row is then expected to be hidden.
    struct Case {
        int type;
        const char *prec, *len, *content;
        // Expected bytes of data: 4 for a number, and 2 x 5 + 2 = 12 for a text of length 5. The
        // text cases compare all 12 bytes, so the zero padding after the text is checked as well.
        int size;
        std::function<void(const ST_FIL_IDATA &)> data;
    } cases[] = {
        {1, nullptr, "6", "ff", 4,
         [](const ST_FIL_IDATA &r) { EXPECT_EQ(*r.idata.data, 255); }},
        {0, nullptr, "6", "-123", 4,
         [](const ST_FIL_IDATA &r) { EXPECT_EQ(*r.idata.data, -123); }},
        {3, "2", "8", "1.5", 4,
         [](const ST_FIL_IDATA &r) {
             // The data pointer has type int, so the float's bytes are copied out instead of being
             // read through a cast pointer.
             float f;
             memcpy(&f, r.idata.data, 4);
             EXPECT_FLOAT_EQ(f, 1.5f);
             EXPECT_EQ(r.idata.prec, 2);
         }},
        {6, nullptr, "5", "42", 12,
         [](const ST_FIL_IDATA &r) { EXPECT_EQ(std::string((char *)r.idata.data, 12), std::string("42\0\0\0\0\0\0\0\0\0\0", 12)); }},
        {8, nullptr, "5", "AB", 12,
         [](const ST_FIL_IDATA &r) { EXPECT_EQ(std::string((char *)r.idata.data, 12), std::string("AB\0\0\0\0\0\0\0\0\0\0", 12)); }},
    };
    int n = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Each case has a label of its own, D0, D1 and so on, so one case cannot pass on the
        // record of the one before it.
        std::string label = "D" + std::to_string(n++);
        std::string path = load(label, [&](FILE *fp) { return write_idata(fp, label.c_str(), idata_fixture()); });
        ASSERT_EQ(fl_edit_mode, KOIDATA);
        toggle_type(c.type);
        EXPECT_EQ(bf_idata.type, c.type);
        EXPECT_EQ(tb_idata_data_in.type, c.type);
        // The toggles are checked along with the buffer, because type, content field and lit
        // toggle are three separate states that must move together.
        EXPECT_EQ(tb_idata_data_type_array[c.type].flg, 1);
        EXPECT_EQ(built()->buttons[ID_PREC].hed.id != 0, c.prec != nullptr)
            << "the decimals row is shown for the real types only";
        if (c.prec) {
            // The decimals go in before the content, because the content field takes its own copy
            // of them, checked just below.
            type_into(ID_PREC, c.prec);
            EXPECT_EQ(text(ID_PREC), c.prec);
            EXPECT_EQ(tb_idata_data_in.prec, atoi(c.prec)) << "the content field follows";
        }
        // Typed before the content, since the content field takes its columns from this row.
        type_into(ID_CNT, c.len);
        type_content(c.content);
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = idata_back(path);
        EXPECT_EQ(r.idata.type, c.type);
        EXPECT_EQ(r.idata.c, atoi(c.len));
        // Has to come before the data checks, which read this many bytes; with a smaller area they
        // would run past its end.
        ASSERT_EQ(r.size, c.size);
        ASSERT_TRUE(r.idata.data);
        c.data(r);
    }
}

// Every other field, toggle and choice of the data-field panel.
TEST_F(DPanels, DataFieldRoundTripFields)
{
    std::string path = load("DF", [](FILE *fp) { return write_idata(fp, "DF", idata_fixture()); });
    ASSERT_EQ(fl_edit_mode, KOIDATA);
    EXPECT_TRUE(pe_idata_content_shown()) << "display-only: the content field is shown";
    choose(ID_DSPMODE, 2);            // framed
    // The mask 0x1e covers the display bits 2, 4, 8 and 16 and leaves out bit 1, the input mode.
    // Menu item 2 is stored as bit 4.
    EXPECT_EQ(tb_idata_idata.mode & 0x1e, 4) << "the sample follows";
    choose(ID_FONT, 2, true);         // large
    choose(ID_POSI, 2);               // right
    type_into(ID_X, "11");
    type_into(ID_Y, "12");
    type_into(ID_W, "130");
    type_into(ID_H, "24");
    // Target 1 is the background; target 0, the text colour, is left alone so that the record
    // shows just one of the two changed.
    colour_target(ID_COLOUR, 1, kGreen);   // the background
    type_into(ID_ID, "data9");
    type_into(ID_CALLB, "");
    type_into(ID_CALLE, "end_d");
    type_into(ID_LABEL, "DF2");
    // The input mode is switched on, off and on again. Both directions are seen on the panel, and
    // the last choice is the one that adds bit 1 to the stored mode: 1 | 4.
    choose(ID_INMODE, 1, true);       // with input: the content field goes
    EXPECT_FALSE(pe_idata_content_shown());
    // An object has an id only while it is on the panel, so a null id is how the tests recognise a
    // hidden row.
    EXPECT_TRUE(button(ID_CONTENT)->hed.id == nullptr);
    choose(ID_INMODE, 0);             // display only: it comes back
    EXPECT_TRUE(pe_idata_content_shown());
    EXPECT_TRUE(button(ID_CONTENT)->hed.id != nullptr);
    choose(ID_INMODE, 1);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = idata_back(path);
    EXPECT_STREQ(r.hed.label, "DF2");
    EXPECT_EQ(r.idata.mode, 1 | 4);
    EXPECT_EQ(r.idata.font, 4);
    EXPECT_EQ(r.idata.posi, 2);
    EXPECT_EQ(r.idata.x, 11);
    EXPECT_EQ(r.idata.y, 12);
    EXPECT_EQ(r.idata.w, 130);
    EXPECT_EQ(r.idata.h, 24);
    EXPECT_STREQ(r.bc, kGreen);
    EXPECT_STREQ(r.fc, kRed);
    EXPECT_STREQ(r.id, "data9");
    // The empty name typed into the row is stored as no callback, which reads back as a null
    // pointer rather than an empty string.
    EXPECT_TRUE(r.idata.subb == nullptr);
    EXPECT_STREQ(r.call2, "end_d");
}

// The overlay of every display mode shows a right-arrow button beside its
// copy of the sample, standing for the field's scroll buttons: the
// background target recolours its face, the light edge its light edge, the
// dark edge its dark edge and its mark, all live (pixels read back from the
// overlay while editing runs).
TEST_F(DPanels, DataFieldColourArrowByVariant)
{
    load("DA", [](FILE *fp) { return write_idata(fp, "DA", idata_fixture()); });
    ASSERT_EQ(fl_edit_mode, KOIDATA);
    // Reads core2 at each call rather than keeping a copy, so it stays right when editing starts
    // again for the next variant.
    auto overlay_pixel = [&](int ox, int oy) { return pixel(ox, oy, core2); };
    char kYellow[] = "#255255000";
    const struct {
        int item, mode;
    } variants[] = {{0, 0}, {1, 2}, {2, 4}, {3, 8}, {4, 16}};
    // The item numbers and the mode bits run in step: item 0 is no bit, and items 1 to 4 are bits
    // 2, 4, 8 and 16.
    for (const auto &v : variants) {
        SCOPED_TRACE("display mode " + std::to_string(v.mode));
        choose(ID_DSPMODE, v.item);
        // Checked before editing starts, since the overlay shows a copy of this sample and the
        // copy would otherwise repeat a wrong mode.
        ASSERT_EQ(tb_idata_idata.mode & 0x1e, v.mode);
        press(ID_COLOUR);
        ASSERT_EQ(fl_color, 1) << "colour editing runs";
        ASSERT_TRUE(core2);
        ASSERT_TRUE(pt_color_redraw && pt_color_redraw[0]);
        ASSERT_TRUE(pt_color_redraw[1]);
        EXPECT_EQ(((Ktidata *)pt_color_redraw[0])->mode & 0x1e, v.mode) << "the copy's variant";
        ASSERT_EQ(pt_color_redraw[1]->type & 0xffff, KOBUTN) << "the arrow beside the copy";
        Ktbutn *a = (Ktbutn *)pt_color_redraw[1];
        EXPECT_EQ(a->font, -5) << "a right arrow";
        EXPECT_EQ(a->x, tb_idata_idata.x + tb_idata_idata.w);
        EXPECT_EQ(a->y, tb_idata_idata.y);
        int cx = a->x + a->w / 2, cy = a->y + a->h / 2;
        /* background, light edge, dark edge: targets 2, 3, 4 */
        const char *chosen[3] = {kYellow, kGreen, kBlue};
        for (int t = 0; t < 3; t++) {
            // The loop skips table entry 0, the text colour: entries 1, 2 and 3 are the
            // background, light edge and dark edge, and give colour modes 2, 3 and 4.
            Ktbutn *b = (Ktbutn *)pt_color_entry[t + 1];
            click_in(core2, b->x + b->w / 2, b->y + 10);
            ASSERT_EQ(fl_color_mode, t + 2) << "the target is selected";
            // Three different colours, so each pixel read later can belong to only one of the
            // targets.
            pr_color_set(core, (char *)chosen[t]);
            settle();
        }
        unsigned long face = colour(kYellow), light = colour(kGreen), dark = colour(kBlue);
        /* the chooser opens over the overlay's right part: moved aside */
        if (pe_chooser_core()) {
            XMoveWindow(root->dis, pe_chooser_core()->kit, 0, 600);
            XSync(root->dis, False);
            settle();
        }
        // The point lies 3 in from the left edge and 4 up from the bottom, inside both edges and
        // away from the mark in the centre.
        EXPECT_TRUE(until([&] { return overlay_pixel(a->x + 3, a->y + a->h - 4) == face; }))
            << "the face in the background colour";
        // The edges and the mark are sampled at half the height: the light edge in the leftmost
        // column, the dark edge in the rightmost column, the mark in the middle.
        EXPECT_TRUE(until([&] { return overlay_pixel(a->x, cy) == light; }))
            << "the light edge";
        EXPECT_TRUE(until([&] { return overlay_pixel(a->x + a->w - 1, cy) == dark; }))
            << "the dark edge";
        EXPECT_TRUE(until([&] { return overlay_pixel(cx, cy) == dark; }))
            << "the mark in the dark-edge colour";
        // Editing has to be over before the next display mode is chosen; the check after it stops
        // the test if the overlay is still active.
        pr_color_end(core);
        settle();
        ASSERT_EQ(fl_color, 0);
    }
}

// ---------------------------------------------------------------------
// Refusals: the text in the error panel, 31 and 32 to designmain, the
// field keeps the keys, and the record file stays byte for byte.
// ---------------------------------------------------------------------

TEST_F(DPanels, Refusals)
{
    struct Case {
        const char *what;
        std::function<std::string(Panels *)> load;
        std::function<void(DPanels *)> act;
        const char *text;
        // Further codes: -3 is the list's count field, -4 any one of its id fields, -5 the
        // start-row field and -6 the width field of the attribute sub-panel. The checks after the
        // action branch on these codes, so a new code needs a branch there.
        int keeps;              // row keeping the keys, -1 none, -2 none and the
                                // register afterwards is an ordinary one
    } cases[] = {
        {"decimals x with a real type",
         [](Panels *t) {
             return t->load("R1", [](FILE *fp) { return write_idata(fp, "R1", idata_fixture(3)); });
         },
         [](DPanels *t) {
             // Puts the text into the row without keys, so the check made at the end of an entry
             // does not run and the refusal has to come from register.
             t->set(ID_PREC, "x");
             t->do_register();
         },
         bf_error_msg1, ID_PREC},
        {"display mode of a default data field",
         [](Panels *t) {
             return t->load("R2", [](FILE *fp) { return write_idata(fp, "R2", idata_fixture()); });
         },
         [](DPanels *t) {
             // Set only around the press. Left at 1, it would make the objects of the later cases
             // default ones as well.
             fl_default = 1;
             t->press(ID_DSPMODE);
             fl_default = 0;
         },
         kMsgDefault, -2},
        {"input length 0",
         [](Panels *t) {
             return t->load("R3", [](FILE *fp) { return write_idata(fp, "R3", idata_fixture()); });
         },
         [](DPanels *t) { t->type_into(ID_CNT, "0"); }, kErr0005, ID_CNT},
        {"item text columns 0",
         [](Panels *t) {
             return t->load("R4", [](FILE *fp) { return write_itext(fp, "R4", itext_fixture()); });
         },
         [](DPanels *t) { t->type_into(3, "0"); }, kErr0005, 3},
        {"buffer size -1",
         [](Panels *t) {
             return t->load("R5", [](FILE *fp) { return write_ntext(fp, "R5", ntext_fixture()); });
         },
         [](DPanels *t) { t->type_into(NT_SIZE, "-1"); }, kErr0004, NT_SIZE},
        {"frame of a default multi-line text",
         [](Panels *t) {
             return t->load("R6", [](FILE *fp) { return write_ntext(fp, "R6", ntext_fixture()); });
         },
         [](DPanels *t) {
             fl_default = 1;
             t->nt_toggle(0);
             EXPECT_EQ(tb_ntext_dspmode_array[0].flg, 0) << "the toggle goes back";
             EXPECT_EQ(bf_ntext.mode & 2, 0);
             fl_default = 0;
         },
         kMsgDefault, -2},
        {"list count 513",
         [](Panels *t) {
             ListFixture f(3);
             return t->load("R7", [&](FILE *fp) { return write_list_record(fp, "R7", f); });
         },
         [](DPanels *t) {
             t->press(L_ITEMS);
             // The highest count accepted is 512, so 513 is the first one refused.
             t->list_count("513");
         },
         kErr1d00, -3},
        {"item id -",
         [](Panels *t) {
             ListFixture f(3);
             return t->load("R8", [&](FILE *fp) { return write_list_record(fp, "R8", f); });
         },
         [](DPanels *t) {
             t->press(L_ITEMS);
             t->list_cell(0, 1, "-");
         },
         bf_error_msg1, -4},
        {"item id +",
         [](Panels *t) {
             ListFixture f(3);
             return t->load("R9", [&](FILE *fp) { return write_list_record(fp, "R9", f); });
         },
         [](DPanels *t) {
             t->press(L_ITEMS);
             // Leaves the field empty with the entry open, so that the plus sign can be sent
             // separately below.
             t->list_cell(1, 1, "", false);
             Display *d = root->dis;
             // A tap sends the key alone. Where plus is the shifted character of its key, Shift
             // has to be held down around it, or another character would be typed.
             XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), True, 0);
             kt::tap(d, XK_plus);
             XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), False, 0);
             // Types no character and just ends the entry, which is the moment the id is checked.
             t->keys("");
         },
         bf_error_msg1, -4},
        {"item id -3",
         [](Panels *t) {
             ListFixture f(3);
             return t->load("RA", [&](FILE *fp) { return write_list_record(fp, "RA", f); });
         },
         [](DPanels *t) {
             t->press(L_ITEMS);
             t->list_cell(2, 1, "-3");
         },
         kErr0004, -4},
        {"count 600 left for a row",
         [](Panels *t) {
             ListFixture f(3);
             return t->load("RF", [&](FILE *fp) { return write_list_record(fp, "RF", f); });
         },
         [](DPanels *t) {
             t->press(L_ITEMS);
             t->click(60 + 65, 146 + 10);
             ASSERT_EQ(pt_keyin, &tb_list_item_count.hed);
             for (int i = 0; i < 4; i++)
                 kt::tap(root->dis, XK_BackSpace);
             // Typed without Return, so the count is still an entry in progress when the row is
             // clicked. The click has to end that entry first, and its refusal must keep the keys
             // from moving to the row.
             t->keys("600", false);
             PE_LIST *l = &tb_list_item_list;
             t->click(l->col[0].x + 20, l->row_y[1] + 8);
             EXPECT_NE(l->field[1][0].flg, 1) << "the row is refused";
             EXPECT_EQ(now_list_item_cnt, 3) << "the count is not applied";
         },
         kErr1d00, -3},
        {"id - left for another row",
         [](Panels *t) {
             ListFixture f(3);
             return t->load("RG", [&](FILE *fp) { return write_list_record(fp, "RG", f); });
         },
         [](DPanels *t) {
             t->press(L_ITEMS);
             // The same situation for an id: the sign alone is no number, and the click on another
             // row may not leave it behind.
             t->list_cell(0, 1, "-", false);
             PE_LIST *l = &tb_list_item_list;
             t->click(l->col[0].x + 20, l->row_y[2] + 8);
             EXPECT_NE(l->field[2][0].flg, 1) << "the row is refused";
             EXPECT_EQ(l->field[0][1].flg, 1) << "the id field has the keys again";
         },
         bf_error_msg1, -4},
        {"formula of 200 bytes",
         [](Panels *t) {
             Ktdata3 d = data3_fixture();
             // With this mode the D3_CHK row holds a formula, so the 200 characters are measured
             // against the formula's limit.
             d.mode = 256;
             return t->load("RB", [&](FILE *fp) { return write_data3(fp, "RB", d, "A1"); });
         },
         [](DPanels *t) {
             t->set(D3_CHK, std::string(200, 'x'));
             t->do_register();
         },
         bf_error_msg1, D3_CHK},
        {"64-character callback name",
         [](Panels *t) {
             return t->load("RC", [](FILE *fp) { return write_data3(fp, "RC", data3_fixture()); });
         },
         [](DPanels *t) {
             t->set(D3_CALLB, std::string(64, 'c'));
             t->do_register();
         },
         kMsgCall, D3_CALLB},
        {"negative row in the attribute sub-panel",
         [](Panels *t) {
             return t->load("RD", [](FILE *fp) { return write_data3(fp, "RD", data3_fixture()); });
         },
         [](DPanels *t) {
             t->press(D3_ATTR);
             ASSERT_TRUE(kt::wait_viewable(root->dis, data3_attr_core->kit));
             // The start position is switched from its default to a typed one first; only then
             // does the row field matter.
             t->attr_press(5, 2);
             t->attr_type(1, "-1");
         },
         kErr0004, -5},
        {"negative width at 戻る",
         [](Panels *t) {
             return t->load("RE", [](FILE *fp) { return write_data3(fp, "RE", data3_fixture()); });
         },
         [](DPanels *t) {
             t->press(D3_ATTR);
             ASSERT_TRUE(kt::wait_viewable(root->dis, data3_attr_core->kit));
             // Written straight into the buffer, so no entry ends and the negative width is found
             // by the return button, not by the field.
             snprintf(t->attr_text(3), 32, "-1");
             t->attr_press(8, 1);
         },
         kErr0004, -6},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.load(this);
        std::string before = kt::read_file(path);
        int panels = root->panel.count;
        // The number of messages received so far; error_seen looks only at those that came after
        // it, so an earlier case's 31 and 32 do not count.
        size_t seen = dm.got.size();
        c.act(this);
        EXPECT_TRUE(error_shown());
        EXPECT_EQ(error_text(), c.text);
        EXPECT_TRUE(error_seen(seen)) << "31 then 32 to designmain";
        if (c.keeps >= 0) {
            EXPECT_EQ(pt_keyin, field(c.keeps)) << "the field keeps the keys";
        } else if (c.keeps == -3) {
            EXPECT_EQ(pt_keyin, &tb_list_item_count.hed) << "the count keeps the keys";
        } else if (c.keeps == -5 || c.keeps == -6) {
            EXPECT_EQ(pt_keyin, &pe_data3_attr_field(c.keeps == -5 ? 1 : 3)->hed);
            EXPECT_TRUE(data3_attr_core) << "the sub-panel stays open";
            dismiss_error();
            settle();
            // The sub-panel closes only when its values pass the checks, so the refused texts are
            // replaced by valid ones and the keys are taken away before it is confirmed. These two
            // cases end here, without a register.
            snprintf(attr_text(1), 32, "0");
            snprintf(attr_text(3), 32, "0");
            pr_keyin_off();
            pr_data3_attrib_kakutei();
            EXPECT_FALSE(data3_attr_core);
            EXPECT_EQ(kt::read_file(path), before) << "nothing was written";
            settle();
            continue;
        } else if (c.keeps == -4) {
            bool held = false;
            // The cases use different rows, so it is enough that some visible row's id field holds
            // the keys.
            for (int r = 0; r < PE_LIST_ROWS; r++)
                held = held || tb_list_item_list.field[r][1].flg == 1;
            EXPECT_TRUE(held) << "the id field keeps the keys";
        }
        dismiss_error();
        settle();
        EXPECT_EQ(root->panel.count, panels) << "no menu opened";
        // These actions change nothing, so a register here would be an ordinary one that sends 13
        // and writes the file. The loop therefore leaves before it.
        if (c.keeps == -2) {
            EXPECT_EQ(kt::read_file(path), before);
            continue;
        }
        clear();
        // The refused value still stands in its field, so register must refuse it too: no 13 is
        // sent and the file keeps every byte.
        do_register();
        dismiss_error();
        EXPECT_TRUE(ce.of(BM_RECORD_CHANGED).empty()) << "no 13 after the refusal";
        EXPECT_EQ(kt::read_file(path), before) << "the record file is as it was";
        if (pe_list_item_open) {
            EXPECT_EQ(pe_list_item_open, 1) << "confirm refused: the sub-panel stays";
            // Cancel brings back the items the sub-panel opened with, which makes the values valid
            // again; only then can confirm close it. Without both steps the next case would start
            // with the sub-panel open.
            pr_list_item_torikeshi_on(core, nullptr, 5, 256, 0, 0);
            pr_list_item_kakutei_on(core, nullptr, 5, 256, 0, 0);
        }
        pr_keyin_off();
        settle();
    }
}

// ---------------------------------------------------------------------
// Edge cases
// ---------------------------------------------------------------------

// A length past 255: the content field takes 255 columns, the record
// keeps the length typed and a data area of twice that plus 2 bytes.
TEST_F(DPanels, TextLengthOver255)
{
    std::string path = load("L", [](FILE *fp) { return write_idata(fp, "L", idata_fixture(8)); });
    type_into(ID_CNT, "300");
    EXPECT_EQ(tb_idata_data_in.c, 255);
    type_content("hello");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = idata_back(path);
    EXPECT_EQ(r.idata.c, 300);
    ASSERT_EQ(r.size, 602);
    EXPECT_STREQ((char *)r.idata.data, "hello");
}

// Switching from text to a number and back finds the text again; the
// register writes only the buffer of the type then chosen.
TEST_F(DPanels, TypeSwitchKeepsEachFamilysContent)
{
    char stored[] = "kept";
    std::string path = load("S", [&](FILE *fp) {
        return write_idata(fp, "S", idata_fixture(8, 6, (int *)stored));
    });
    EXPECT_STREQ((char *)tb_idata_data_in.data, "kept");
    toggle_type(0);
    // Typing a number must not touch the text buffer: each family has its own storage, and the
    // content field only points at the one in use.
    type_content("77");
    toggle_type(8);
    EXPECT_STREQ((char *)tb_idata_data_in.data, "kept") << "the text is back";
    toggle_type(0);
    EXPECT_EQ(*tb_idata_data_in.data, 77);
    clear();
    do_register();
    auto r = idata_back(path);
    EXPECT_EQ(r.idata.type, 0);
    // A number takes 4 bytes. The text of length 6 loaded at the start would have taken 2 x 6 + 2
    // = 14, so an old size would be noticed.
    ASSERT_EQ(r.size, 4) << "a number, not the old text's size";
    EXPECT_EQ(*r.idata.data, 77);
}

// The item text's sample by mode, in pixels: the underline and the frame
// take the text colour only in their own mode.
TEST_F(DPanels, ItemTextSampleByMode)
{
    load("P", [](FILE *fp) { return write_itext(fp, "P", itext_fixture(0)); });
    unsigned long fc = colour(kRed), bc = colour(kBlue);
    // Item 2 is the underline and item 1 the frame. Each row gives the colours expected on the two
    // lines; where a line is not drawn, the background colour shows there.
    struct { int item; unsigned long under, frame; } looks[] = {
        {0, bc, bc}, {2, fc, bc}, {1, bc, fc},
    };
    for (auto &l : looks) {
        SCOPED_TRACE(l.item);
        choose(0, l.item);
        EXPECT_EQ(pixel(300, tb_itext_under.pt[0].y), l.under) << "underline";
        EXPECT_EQ(pixel(tb_itext_rect.x, 150), l.frame) << "frame";
        EXPECT_EQ(pixel(tb_itext_rect.x + 10, 125), bc) << "fill";
    }
}

// A stored font the menu does not offer is shown by its name.
TEST_F(DPanels, ItemTextMemoryFontIsShown)
{
    Ktitext t = itext_fixture();
    // A value outside the menu's fonts. The row then shows a fixed name instead of a menu item's
    // text.
    t.font = -1;
    load("F", [&](FILE *fp) { return write_itext(fp, "F", t); });
    EXPECT_STREQ(text(5).c_str(), kMemoryData);
}

TEST_F(DPanels, MultiLineTextRoundTrip)
{
    std::string path = load("NT", [](FILE *fp) { return write_ntext(fp, "NT", ntext_fixture()); });
    ASSERT_EQ(fl_edit_mode, KONTEXT);
    EXPECT_STREQ(pt_ntext_text_disp, "hello");
    choose(NT_INMODE, 1, true);       // with input
    nt_toggle(0);                     // framed
    nt_toggle(3);                     // horizontal scroll bar
    EXPECT_TRUE(tb_ntext_h_sbar.hed.id != nullptr) << "its preview is shown";
    nt_toggle(2);                     // vertical on, then off again
    nt_toggle(2);
    EXPECT_TRUE(tb_ntext_v_sbar.hed.id == nullptr) << "its preview went at once";
    // The panel's mode is 1 | 2 | 32 = 35 at this point, but the sample carries 34: the input bit
    // stays out of it.
    EXPECT_EQ(tb_ntext_ntext.mode, 2 | 32) << "the sample carries the display bits";
    choose(NT_FONT, 2);
    type_into(NT_X, "21");
    type_into(NT_Y, "22");
    type_into(NT_C, "12");
    type_into(NT_L, "4");
    type_into(NT_MC, "30");
    type_into(NT_ML, "9");
    type_into(NT_SIZE, "64");
    // Target 4 of this overlay comes back as the record's pc, while fc must keep its red.
    colour_target(NT_COLOUR, 4, kGreen);   // the scroll bars' colour
    type_into(NT_ID, "nt9");
    type_into(NT_CALLB, "nb2");
    type_into(NT_CALLE, "");
    type_into(NT_LABEL, "NT2");
    press(NT_CONTENT);
    ASSERT_TRUE(core3) << "the text entry sub-window opened";
    ASSERT_TRUE(kt::wait_viewable(root->dis, core3->kit));
    int px = 0, py = 0;
    kt::root_position(root->dis, core3->kit, &px, &py);
    // With the focus on the window under the pointer, keys reach the text entry only once the
    // pointer is inside it.
    kt::move_to(root->dis, px + 200, py + 100);
    // One tap for each letter of the stored text "hello".
    for (int i = 0; i < 5; i++)
        kt::tap(root->dis, XK_Delete);
    // For plain letters the keysym has the same value as the character code, so a cast is enough.
    for (char c : std::string("new"))
        kt::tap(root->dis, (KeySym)c);
    XSync(root->dis, False);
    settle();
    click3(60 + 20, 20 + 10);         // 確定
    EXPECT_STREQ(pt_ntext_text_disp, "new");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_NTEXT>(path, pr_ntext_read);
    EXPECT_STREQ(r.hed.label, "NT2");
    EXPECT_EQ(r.ntext.mode, 1 | 2 | 32);
    EXPECT_EQ(r.ntext.font, 4);
    EXPECT_EQ(r.ntext.x, 21);
    EXPECT_EQ(r.ntext.y, 22);
    EXPECT_EQ(r.ntext.c, 12);
    EXPECT_EQ(r.ntext.l, 4);
    EXPECT_EQ(r.ntext.mc, 30);
    EXPECT_EQ(r.ntext.ml, 9);
    EXPECT_EQ(r.ntext.size, 64);
    EXPECT_STREQ(r.ntext.text, "new");
    EXPECT_STREQ(r.pc, kGreen);
    EXPECT_STREQ(r.fc, kRed);
    EXPECT_STREQ(r.id, "nt9");
    EXPECT_STREQ(r.call1, "nb2");
    EXPECT_TRUE(r.ntext.sube == nullptr);
}

// "表示内容" and the content display open the text entry sub-window when
// the mouse button is released, not on the press.
TEST_F(DPanels, MultiLineTextContentOpensOnRelease)
{
    load("NR", [](FILE *fp) { return write_ntext(fp, "NR", ntext_fixture()); });
    Ktbutn *b = button(NT_CONTENT);
    // The two places lie on the same line: the middle of the button, and a point inside the
    // content display, which starts further right.
    const int at_x[2] = {b->x + b->w / 2, 220 + 20};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k == 0 ? "the button" : "the content display");
        ASSERT_EQ(fl_text_set, 0);
        // Gives the keys to another field first, so both rounds start from the same state.
        press(NT_X);
        ASSERT_EQ(pt_keyin, field(NT_X));
        int x, y;
        at(at_x[k], b->y + 10, &x, &y);
        kt::move_to(root->dis, x, y);
        settle();
        // Press and release are sent separately. The state between them is what this test looks
        // at, and a normal click would not show it.
        XTestFakeButtonEvent(root->dis, 1, True, 0);
        XSync(root->dis, False);
        settle();
        EXPECT_EQ(fl_text_set, 0) << "not on the press";
        EXPECT_FALSE(core3);
        XTestFakeButtonEvent(root->dis, 1, False, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([] { return fl_text_set == 1 && core3 != nullptr; }))
            << "on the release";
        EXPECT_EQ(b->flg, 0) << "the button is released";
        ASSERT_TRUE(kt::wait_viewable(root->dis, core3->kit));
        // Closes the sub-window, so the second round finds fl_text_set at 0 again.
        click3(60 + 20, 20 + 10);     // 確定
        ASSERT_TRUE(until([] { return fl_text_set == 0; }));
    }
}

// On a default object the scroll toggles work (the frame and rules are
// refused, see Refusals).
TEST_F(DPanels, DefaultMultiLineTextScrollToggles)
{
    load("ND", [](FILE *fp) { return write_ntext(fp, "ND", ntext_fixture()); });
    fl_default = 1;
    nt_toggle(2);
    nt_toggle(3);
    fl_default = 0;
    EXPECT_FALSE(error_shown());
    // 48 is 16 | 32, the vertical and the horizontal scroll bar together.
    EXPECT_EQ(bf_ntext.mode & 48, 48);
    EXPECT_TRUE(tb_ntext_v_sbar.hed.id && tb_ntext_h_sbar.hed.id);
}

// A stored text longer than its buffer size: the buffer holds it whole,
// register keeps the size and the record's length is the text's.
TEST_F(DPanels, MultiLineTextLongerThanItsSize)
{
    std::string path = load("NL", [](FILE *fp) {
        return write_ntext(fp, "NL", ntext_fixture("abcdefghij", 4));
    });
    EXPECT_STREQ(pt_ntext_text_disp, "abcdefghij");
    type_into(NT_C, "10");
    type_into(NT_L, "5");
    clear();
    do_register();
    auto r = read_back<ST_FIL_NTEXT>(path, pr_ntext_read);
    EXPECT_EQ(r.ntext.size, 4);
    // Ten letters and the closing zero byte. The length follows the text, while the size stays at
    // the 4 that was stored.
    EXPECT_EQ(r.len, 11);
    EXPECT_STREQ(r.ntext.text, "abcdefghij");
    load("NL", [](FILE *fp) {
        // A second record for the other extreme: buffer size 0 with a field of 10 by 5, room for
        // 50 characters, and still the display keeps to 32.
        Ktntext n = ntext_fixture("x", 0);
        n.c = 10;
        n.l = 5;
        return write_ntext(fp, "NL", n);
    });
    EXPECT_EQ(tb_ntext_text_disp.c, 32) << "the content display is at most 32 wide";
}

TEST_F(DPanels, ListRoundTrip)
{
    ListFixture f(3);
    std::string path = load("LI", [&](FILE *fp) { return write_list_record(fp, "LI", f); });
    ASSERT_EQ(fl_edit_mode, KOLIST);
    EXPECT_EQ(now_list_item_cnt, 3);
    // Toggle k stands for bit 1 << k, so toggles 1 and 2 give 2 + 4 = 6.
    for (int k : {1, 2}) {        // frame and scroll bar on
        Ktbutn *t = &tb_list_mode_array[k];
        click(t->x + t->w / 2, t->y + 10);
    }
    EXPECT_EQ(bf_list.mode, 6);
    type_into(L_X, "41");
    type_into(L_Y, "42");
    type_into(L_W, "120");
    type_into(L_H, "30");
    type_into(L_HL, "5");
    type_into(L_WH, "2");
    type_into(L_TH, "22");
    type_into(L_TITLE, "Names");
    choose(L_TFONT, 1);
    choose(L_IFONT, 2, true);
    choose(L_DS, 1);
    choose(L_POSI, 2, true);
    type_into(L_STL, "1");
    type_into(L_ID, "list9");
    type_into(L_CALL, "picked");
    type_into(L_LABEL, "LI2");
    press(L_ITEMS);
    ASSERT_EQ(pe_list_item_open, 1);
    list_count("5");
    EXPECT_EQ(now_list_item_cnt, 5);
    // Items added by a higher count begin with the text ITEM and the id 0.
    EXPECT_STREQ(bf_item_sym[3], "ITEM");
    EXPECT_STREQ(bf_item_id[4], "0");
    list_cell(0, 0, "uno");
    EXPECT_EQ(tb_list_item_list.field[0][1].flg, 1) << "Return moves to the item's id";
    // Return has already moved the keys to the id field, so it is emptied and typed into directly;
    // clicking it through list_cell would hide a missing move.
    for (int i = 0; i < 8; i++)
        kt::tap(root->dis, XK_Delete);
    for (int i = 0; i < 8; i++)
        kt::tap(root->dis, XK_BackSpace);
    keys("70");
    EXPECT_EQ(tb_list_item_list.field[1][0].flg, 1) << "and on to the next item's text";
    list_commit();
    EXPECT_EQ(pe_list_item_open, 0);
    // now_list_item_cnt is the working count while the sub-panel is open; this one takes it over
    // when the sub-panel is confirmed, and ListOfSixHundredItems shows register judging by it.
    EXPECT_EQ(tb_list_item_suu, 5);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_LIST>(path, pr_list_read);
    EXPECT_STREQ(r.hed.label, "LI2");
    EXPECT_EQ(r.list.mode, 6);
    EXPECT_EQ(r.list.x, 41);
    EXPECT_EQ(r.list.y, 42);
    EXPECT_EQ(r.list.w, 120);
    EXPECT_EQ(r.list.h, 30);
    EXPECT_EQ(r.list.hl, 5);
    EXPECT_EQ(r.list.wh, 2);
    EXPECT_EQ(r.list.th, 22);
    EXPECT_EQ(r.list.arow, 1);
    EXPECT_STREQ(r.title, "Names");
    EXPECT_EQ(r.list.tfont, 2);
    EXPECT_EQ(r.list.ifont, 4);
    EXPECT_EQ(r.list.ds, 1);
    EXPECT_EQ(r.list.posi, 1);
    EXPECT_EQ(r.list.stl, 1);
    EXPECT_STREQ(r.id, "list9");
    EXPECT_STREQ(r.call, "picked");
    ASSERT_EQ(r.cnt, 5);
    // Only the first item was edited. Items 2 and 3 keep what was stored, and the last two are the
    // ones the count of 5 added.
    const char *syms[] = {"uno", "a2", "a3", "ITEM", "ITEM"};
    const long ids[] = {70, 2, 3, 0, 0};
    for (int i = 0; i < 5; i++) {
        EXPECT_STREQ(r.list.item[i].sym, syms[i]) << i;
        EXPECT_EQ((long)r.list.item[i].id, ids[i]) << i;
        EXPECT_STREQ(r.list.item[i].fc, kRed) << "the first item's colours";
    }
    EXPECT_STREQ(r.list.item[0].sfc, kRed) << "with reverse display the selected colours follow the ordinary ones";
}

// The list's colours through the chooser.  With ruled lines, frame,
// scroll bar and a filled selected row (colour mode 3) all ten targets
// are offered; the title background picked red and the rules blue in one
// editing preview on the overlay, reach the panel's preview when
// confirmed and the record when registered, the selected fill too, the
// other colours unchanged.  With "反転表示" (mode 11) the two selected-row
// targets are gone and the selected colours follow the ordinary ones.
TEST_F(DPanels, ListColoursThroughTheChooser)
{
    ListFixture f(2);
    // Bits 1, 2 and 4 together: ruled lines, frame and scroll bar, so each of the parts that has a
    // colour is present.
    f.list.mode = 7;
    f.list.pc = str("#100100100");
    f.list.hc = str("#200200200");
    f.list.sc = str("#050050050");
    f.list.lc = str("#000100000");
    f.list.kc = str("#000000000");
    f.list.tc = str("#000000000");
    f.list.tbc = str("#150150150");
    std::string path = load("LK", [&](FILE *fp) { return write_list_record(fp, "LK", f); });
    ASSERT_EQ(fl_edit_mode, KOLIST);
    // Compares by red, green and blue instead of by pixel value. The server answers with 16 bits
    // for each primary, so the high byte is taken: 0x9696 >> 8 is 150.
    auto pixel_is = [&](Ktcore *k, int ox, int oy, int r, int g, int b) {
        int rx = 0, ry = 0;
        TKorgtoreal(k, ox, oy, &rx, &ry);
        XColor xc;
        memset(&xc, 0, sizeof xc);
        xc.pixel = kt::pixel(root->dis, k->kit, rx, ry);
        XQueryColor(root->dis, k->cmap, &xc);
        return (xc.red >> 8) == r && (xc.green >> 8) == g && (xc.blue >> 8) == b;
    };
    auto targets = [] {
        std::vector<std::string> names;
        // The table ends with a null pointer and can hold objects other than buttons. The low 16
        // bits of the type tell the kind, and only buttons have a label to collect.
        for (Ktobj **e = pt_color_entry; e && *e; e++)
            if (((*e)->type & 0xffff) == KOBUTN)
                names.push_back(((Ktbutn *)*e)->sym);
        return names;
    };
    auto open_editing = [&] {
        press(L_COLOUR);
        ASSERT_EQ(fl_color, 1);
        ASSERT_TRUE(core2 && core2 != core) << "the overlay";
        ASSERT_TRUE(pe_chooser_core()) << "the chooser";
        ASSERT_TRUE(kt::wait_viewable(root->dis, pe_chooser_core()->kit));
        // The chooser runs as a window of its own and reports itself by a message; a colour
        // clicked before that would have nowhere to go.
        ASSERT_TRUE(until([] { return color_wid != 0; })) << "1234 from the chooser";
    };
    // Finds the target by its label, so it works whatever targets the mode offers. The chooser's
    // rows start at 104 and are 16 high: row 6 is clicked at 104 + 96 + 6 = 206.
    auto pick = [&](const char *name, int row) {   // rows: 6 RED, 8 BLUE
        Ktbutn *b = nullptr;
        for (Ktobj **e = pt_color_entry; e && *e; e++)
            if (((*e)->type & 0xffff) == KOBUTN && strcmp(((Ktbutn *)*e)->sym, name) == 0)
                b = (Ktbutn *)*e;
        ASSERT_TRUE(b) << name;
        click_in(core2, b->x + b->w / 2, b->y + 10);
        ASSERT_EQ(fl_color_mode, (int)b->bid);
        click_in(pe_chooser_core(), 100, 104 + 16 * row + 6);
    };

    open_editing();
    EXPECT_EQ(bf_list_color_mode, 3);
    EXPECT_EQ(targets(), (std::vector<std::string>{kdScrollColour, kLightEdge, kDarkEdge,
                                                   kdRuleColour, kdTitleTextColour,
                                                   kdTitleBackColour, kdItemColour,
                                                   kdItemBackColour, kdSelColour,
                                                   kdSelBackColour}));
    EXPECT_TRUE(until([&] { return pixel_is(core2, 370, 74, 150, 150, 150); }))
        << "the overlay's title bar in the record's colour";
    pick(kdTitleBackColour, 6);
    EXPECT_TRUE(until([&] { return pixel_is(core2, 370, 74, 255, 0, 0); })) << "previewed red";
    pick(kdRuleColour, 8);
    EXPECT_TRUE(until([&] { return pixel_is(core2, 360, 104, 0, 0, 255); })) << "rules blue";
    // Checked again after the second colour, because redrawing the rules could bring back the old
    // title colour.
    EXPECT_TRUE(until([&] { return pixel_is(core2, 370, 74, 255, 0, 0); })) << "title kept";
    pick(kdSelBackColour, 6);
    // Confirms through the button on the overlay. Until then the new colours are only a preview
    // there.
    click_in(core2, 300 + 40, 20 + 20);  // 確定
    ASSERT_EQ(fl_color, 0);
    // The panel's preview has its own place for the title bar, hence other coordinates than on the
    // overlay.
    EXPECT_TRUE(until([&] { return pixel_is(core, 650, 110, 255, 0, 0); }))
        << "the panel's title bar took it";
    EXPECT_TRUE(until([&] { return pixel_is(core, 640, 140, 0, 0, 255); }))
        << "and its rules";
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_LIST>(path, pr_list_read);
    EXPECT_STREQ(r.tbc, "#255000000");
    EXPECT_STREQ(r.kc, "#000000255");
    EXPECT_STREQ(r.pc, "#100100100");
    EXPECT_STREQ(r.hc, "#200200200");
    EXPECT_STREQ(r.sc, "#050050050");
    EXPECT_STREQ(r.lc, "#000100000");
    EXPECT_STREQ(r.tc, "#000000000");
    ASSERT_EQ(r.cnt, 2);
    for (int i = 0; i < 2; i++) {
        // The one colour picked for the selected fill is written to both items, while their other
        // three colours stay as stored.
        EXPECT_STREQ(r.list.item[i].sbc, "#255000000") << i;
        EXPECT_STREQ(r.list.item[i].sfc, kGreen) << i;
        EXPECT_STREQ(r.list.item[i].fc, kRed) << i;
        EXPECT_STREQ(r.list.item[i].bc, kBlue) << i;
    }

    // reverse display: no selected-row targets; they follow the items'
    choose(L_DS, 1);
    open_editing();
    // 11 is the former 3 with 8 added, and 8 targets are left of the 10.
    EXPECT_EQ(bf_list_color_mode, 11);
    EXPECT_EQ(targets().size(), 8u);
    pick(kdItemColour, 8);
    click_in(core2, 300 + 40, 20 + 20);
    ASSERT_EQ(fl_color, 0);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto s = read_back<ST_FIL_LIST>(path, pr_list_read);
    EXPECT_EQ(s.list.ds, 1);
    EXPECT_STREQ(s.list.item[0].fc, "#000000255");
    EXPECT_STREQ(s.list.item[0].sfc, "#000000255") << "the selected text follows";
    // This fill was red after the first register. That it is blue now shows it being taken from
    // the item's background and not kept.
    EXPECT_STREQ(s.list.item[0].sbc, kBlue) << "and the selected fill the item background";
}

// The patterned decoration toggles of the attribute sub-panel (BUTNCELL
// "on", so the up and down buttons are there) show bitmaps, not text:
// each face read back from the server is its bitmap in the label colour
// on the face colour, the faces all differ, the line through the middle
// is one row and the crossed diagonals are the two single ones together.
TEST_F(DPanels, DecorationTogglesShowTheirPatterns)
{
    load("DT", [](FILE *fp) { return write_data3(fp, "DT", data3_fixture()); });
    // The variable is set only while the sub-panel opens and removed at once, so the panels opened
    // by later tests do not see it.
    setenv("BUTNCELL", "on", 1);
    press(D3_ATTR);
    unsetenv("BUTNCELL");
    ASSERT_TRUE(data3_attr_core);
    ASSERT_TRUE(kt::wait_viewable(root->dis, data3_attr_core->kit));
    settle();
    XSync(root->dis, False);
    XWindowAttributes wa;
    XGetWindowAttributes(root->dis, data3_attr_core->kit, &wa);
    // The whole window is fetched once and the pixels are then read from this copy, instead of
    // asking the server for each of them.
    XImage *im = XGetImage(root->dis, data3_attr_core->kit, 0, 0, (unsigned)wa.width,
                           (unsigned)wa.height, AllPlanes, ZPixmap);
    ASSERT_TRUE(im);
    // A face is 66 by 16 bits with rows filled up to whole bytes, (66 + 7) / 8 = 9 bytes each,
    // lowest bit first. The point x = 10 is bit 2 of byte 1 in its row.
    const int fw = 66, fh = 16, row = (fw + 7) / 8;
    std::vector<std::vector<bool>> inks;
    for (int i = 2; i < 15; i++) {
        Ktbutn *b = pe_data3_attr_button(6, i);
        SCOPED_TRACE(i);
        ASSERT_TRUE(b->hed.id) << "on the sub-panel";
        ASSERT_EQ(b->font, -1) << "a bitmap face";
        int rx = 0, ry = 0, rx2 = 0, ry2 = 0;
        TKorgtoreal(data3_attr_core, b->x, b->y, &rx, &ry);
        TKorgtoreal(data3_attr_core, b->x + b->w, b->y + b->h, &rx2, &ry2);
        // At a drawn width of 70 one bit is one pixel, and 70 leaves a border of 2 on each side of
        // the 66. On a scaled window the comparison below would not hold.
        ASSERT_EQ(rx2 - rx, 70) << "drawn at design size";
        const unsigned char *bits = (const unsigned char *)b->sym;
        unsigned long ink_px = XGetPixel(im, rx + 2, ry + 2), face_px = ink_px;
        std::vector<bool> ink((size_t)(fw * fh));
        int wrong = 0, inked = 0;
        for (int y = 0; y < fh; y++)
            for (int x = 0; x < fw; x++) {
                bool on = (bits[y * row + x / 8] >> (x % 8)) & 1;
                ink[(size_t)(y * fw + x)] = on;
                unsigned long px = XGetPixel(im, rx + 2 + x, ry + 2 + y);
                // Counts the inked points and takes the first one's pixel as the ink colour.
                // Points without ink set the face colour in the same way, so no colour has to be
                // known beforehand.
                if (on && !inked++)
                    ink_px = px;
                if (!on)
                    face_px = px;
            }
        ASSERT_GT(inked, 0) << "the pattern has ink";
        EXPECT_NE(ink_px, face_px);
        // The second pass needs both colours, which are known only after the first. Each point has
        // to match the colour its bit asks for, so stray pixels count as wrong too.
        for (int y = 0; y < fh; y++)
            for (int x = 0; x < fw; x++)
                wrong += XGetPixel(im, rx + 2 + x, ry + 2 + y) !=
                         (ink[(size_t)(y * fw + x)] ? ink_px : face_px);
        EXPECT_EQ(wrong, 0) << "the face drawn is the bitmap";
        inks.push_back(ink);
    }
    XDestroyImage(im);
    for (size_t a = 0; a < inks.size(); a++)
        for (size_t b = a + 1; b < inks.size(); b++)
            EXPECT_NE(inks[a], inks[b]) << a + 2 << " and " << b + 2 << " look alike";
    // Collects the rows of the first pattern that have ink. A set keeps each row once, so one
    // horizontal line gives size 1.
    std::set<int> rows;
    for (int k = 0; k < fw * fh; k++)
        if (inks[0][(size_t)k])
            rows.insert(k / fw);
    EXPECT_EQ(rows.size(), 1u) << "one horizontal line";
    // Entry 3 must have ink exactly where entry 1 or entry 2 has it, point by point.
    for (int k = 0; k < fw * fh; k++)
        EXPECT_EQ(inks[3][(size_t)k], inks[1][(size_t)k] || inks[2][(size_t)k]) << k;
    pr_data3_attrib_kakutei();
}

// Counts and ids in the item sub-panel: 5 -> 3 -> 5 within one opening
// brings the items back; "取消" restores the opening's items; Return in
// the last row's id with 20 items edits the 16th item's text.
TEST_F(DPanels, ListItemCounts)
{
    ListFixture f(5);
    load("LC", [&](FILE *fp) { return write_list_record(fp, "LC", f); });
    press(L_ITEMS);
    ASSERT_EQ(pe_list_item_open, 1);
    // A lower count hides the items past it without forgetting them, as the return to 5 shows.
    list_count("3");
    EXPECT_STREQ(bf_item_sym[3], "") << "rows past the count are emptied";
    list_count("5");
    EXPECT_STREQ(bf_item_sym[3], "a4") << "the former items come back";
    EXPECT_STREQ(bf_item_id[4], "5");
    list_count("8");
    EXPECT_STREQ(bf_item_sym[7], "ITEM");
    click(680 + 25, 50);              // 取消
    EXPECT_EQ(pe_list_item_open, 1) << "the sub-panel stays";
    EXPECT_EQ(now_list_item_cnt, 5);
    // The text in the count field is a separate buffer from the count itself, so cancel has to
    // restore both.
    EXPECT_STREQ(tb_list_item_suu_in_dat, "5");
    list_count("20");
    EXPECT_GT(tb_list_item_list.sbar.bl, 0);
    EXPECT_LT(tb_list_item_list.sbar.bl, 100) << "the thumb shrinks past 15 items";
    // Row 14 is the last of the 15 visible ones. Return there goes on to item 15, which is not
    // shown yet, so the rows scroll by one and it appears in row 15 - 1 = 14.
    list_cell(14, 1, "15");
    EXPECT_EQ(tb_list_item_list.first, 1) << "the rows moved up by one";
    EXPECT_EQ(tb_list_item_list.editing, 15);
    EXPECT_EQ(tb_list_item_list.field[14][0].flg, 1) << "the 16th item's text has the keys";
    list_count("0");
    list_commit();
    EXPECT_EQ(tb_list_item_suu, 0);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_LIST>(pt::text_of(ce.of(BM_RECORD_CHANGED)[0]), pr_list_read);
    EXPECT_EQ(r.cnt, 0) << "count 0 writes no item rows";
}

// The item rows' scroll bar paged forward (third button) while an entry
// is in progress: an item still shown gets back the text its entry began
// with and takes the keys in its new row; an item scrolled away keeps what
// was typed and no field has the keys.
TEST_F(DPanels, ListItemScrollRestartsTheEntry)
{
    // With 20 items and 15 rows a page forward can move by 5 only. Item 8 then stands in row 3 and
    // item 9 in row 4, still shown, while item 3 is gone.
    const struct {
        int row, col;          /* the field typed into (rows from item 0) */
        bool shown;            /* still shown once the rows start at item 5 */
        const char *after;     /* its item's text once the bar moved */
    } cases[] = {
        {8, 0, true, "a9"},
        {9, 1, true, "10"},
        {3, 0, false, "zz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.col));
        ListFixture f(20);
        load("LS", [&](FILE *fp) { return write_list_record(fp, "LS", f); });
        press(L_ITEMS);
        ASSERT_EQ(pe_list_item_open, 1);
        PE_LIST *l = &tb_list_item_list;
        ASSERT_EQ(l->first, 0);
        list_cell(c.row, c.col, c.col ? "77" : "zz", false);
        // Points at the item's own buffer, not at the field, so it stays meaningful when the rows
        // move.
        char *text = c.col ? bf_item_id[c.row] : bf_item_sym[c.row];
        ASSERT_EQ(l->field[c.row][c.col].flg, 1) << "typed, the entry not ended";
        {   /* the third button pages forward */
            int rx = 0, ry = 0, px = 0, py = 0;
            // Aims 4 units above the lower end of the bar, at the middle of its width.
            TKorgtoreal(core, l->sbar.x + l->sbar.w / 2, l->sbar.y + l->sbar.h - 4, &rx, &ry);
            kt::root_position(root->dis, core->kit, &px, &py);
            kt::move_to(root->dis, px + rx, py + ry);
            settle();
            kt::click(root->dis, px + rx, py + ry, 3);
            XSync(root->dis, False);
            settle();
        }
        ASSERT_TRUE(until([&] { return l->first == 5; })) << "a page down";
        EXPECT_STREQ(text, c.after);
        if (c.shown) {
            int row = c.row - 5;
            EXPECT_EQ(l->field[row][c.col].flg, 1) << "the field in its new row has the keys";
            // Compares addresses on purpose: the field in the new row must edit the same item's
            // buffer, not another one with an equal text.
            EXPECT_EQ((char *)l->field[row][c.col].data, text);
            EXPECT_EQ(l->editing, c.row);
            keys("4");
            EXPECT_TRUE(strchr(text, '4')) << "the keys reach it: " << text;
        } else {
            for (int r = 0; r < PE_LIST_ROWS; r++)
                for (int k = 0; k < 2; k++)
                    EXPECT_NE(l->field[r][k].flg, 1) << "row " << r << " has no keys";
        }
        // Drops the keys, cancels and confirms, so the sub-panel is closed with its original items
        // before the next case loads its list.
        pr_keyin_off();
        pr_list_item_torikeshi_on(core, nullptr, 5, 256, 0, 0);
        pr_list_item_kakutei_on(core, nullptr, 5, 256, 0, 0);
        clear();
        settle();
    }
}

// The third form: fields, menus, the auto-confirm count, a decoration
// colour and, in the attribute sub-panel, "１６進" with "unsigned short"
// (type 19), width 2 and "点線"; the content typed is stored as a short.
TEST_F(DPanels, ThirdFormRoundTrip)
{
    std::string path = load("D3", [](FILE *fp) { return write_data3(fp, "D3", data3_fixture()); });
    ASSERT_EQ(fl_edit_mode, KODATA3);
    EXPECT_EQ(pe_idata_content_shown(), 0);
    EXPECT_TRUE(tb_data3_data_in.hed.id != nullptr) << "display-only: the content field";
    choose(D3_DSPMODE, 3);            // UP panel
    choose(D3_FONT, 1, true);
    // the position menu opens past the panel's bottom edge, where the
    // rig's item arithmetic does not reach: picked in process
    pe_choice_pick(core, &built()->choices[D3_POSI], 2);   // top right
    // The menu's nine places are stored as two values: the third one, top right, gives 2 and 1,
    // and the ninth, bottom right, gives 2 and 2 in ThirdFormModesAndSizes.
    EXPECT_EQ(bf_data3.posi, 2);
    EXPECT_EQ(bf_data3.posi2, 1);
    type_into(D3_X, "51");
    type_into(D3_Y, "52");
    type_into(D3_W, "160");
    type_into(D3_H, "30");
    type_into(D3_C, "6");
    type_into(D3_LINE, "2");
    EXPECT_EQ(text(D3_LINE), "2");
    EXPECT_EQ(tb_data3_data_in.c, 6);
    press(D3_IDEC);                   // "指定文字数": the count field, 1
    EXPECT_EQ(pt_keyin, field(D3_IDEC));
    EXPECT_EQ(text(D3_IDEC), "1");
    for (int i = 0; i < 4; i++)
        kt::tap(root->dis, XK_Delete);
    keys("5");
    colour_target(D3_COLOUR, 4, kGreen);   // the decoration colour
    type_into(D3_ID, "d3id");
    type_into(D3_LABEL, "D3B");
    press(D3_ATTR);
    ASSERT_TRUE(data3_attr_core) << "the attribute sub-panel opened";
    ASSERT_TRUE(kt::wait_viewable(root->dis, data3_attr_core->kit));
    attr_press(0, 1);                 // "１６進"
    attr_press(1, 3);                 // "unsigned short"
    // The type joins format and storage: within a storage kind the three formats follow each
    // other, and unsigned short starts at 18, so hexadecimal gives 18 + 1 = 19.
    EXPECT_EQ(tmp_data3.type, 19);
    attr_press(0, 4);                 // "指数表示": the real group, float
    EXPECT_EQ(tmp_data3.type, 4);
    // The two storage groups take each other's place: a real format shows float and double and
    // removes the four integer kinds.
    EXPECT_TRUE(pe_data3_attr_button(2, 0)->hed.id && !pe_data3_attr_button(1, 0)->hed.id);
    attr_press(2, 1);                 // double
    EXPECT_EQ(tmp_data3.type, 13);
    // Going back to an integer format after a real one needs the storage chosen again for type 19;
    // the double chosen meanwhile has no meaning here.
    attr_press(0, 1);
    attr_press(1, 3);
    EXPECT_EQ(tmp_data3.type, 19);
    // The upper limit is bit 1 and the lower limit bit 2. Both together are 3, and pressing the
    // upper one again takes it away and leaves 2.
    attr_press(3, 0);                 // upper limit, then lower
    attr_press(3, 1);
    EXPECT_EQ(tmp_data3.limit, 3);
    attr_press(3, 0);
    EXPECT_EQ(tmp_data3.limit, 2);
    attr_press(4, 1);                 // overwrite
    attr_press(5, 2);                 // at a position: row 0, column 1
    EXPECT_EQ(tmp_data3.cx, 1);
    attr_type(1, "3");
    attr_type(2, "5");
    attr_press(6, 1);                 // reverse
    attr_choose(0);                   // the menu opens (it lies past the bottom edge)
    pe_choice_pick(data3_attr_core, pe_data3_sp_choice(), 2);   // dotted
    attr_type(3, "2");
    attr_press(8, 1);                 // 戻る
    EXPECT_FALSE(data3_attr_core) << "all checks passed: closed";
    // Until the sub-panel closes, the choices are in tmp_data3; the return button copies them to
    // the panel's own object and on to the content field.
    EXPECT_EQ(bf_data3.type, 19);
    EXPECT_EQ(tb_data3_data_in.type, 19);
    type_content3("7");
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_DATA3>(path, pr_data3_read);
    EXPECT_STREQ(r.hed.label, "D3B");
    EXPECT_EQ(r.data3.mode, 8);
    EXPECT_EQ(r.data3.font, 2);
    EXPECT_EQ(r.data3.posi, 2);
    EXPECT_EQ(r.data3.posi2, 1);
    EXPECT_EQ(r.data3.x, 51);
    EXPECT_EQ(r.data3.y, 52);
    EXPECT_EQ(r.data3.w, 160);
    EXPECT_EQ(r.data3.h, 30);
    EXPECT_EQ(r.data3.c, 6);
    EXPECT_EQ(r.data3.line, 2);
    EXPECT_EQ(r.data3.idec, 5);
    EXPECT_EQ(r.data3.type, 19);
    EXPECT_EQ(r.data3.limit, 2);
    EXPECT_EQ(r.data3.imod, 1);
    EXPECT_EQ(r.data3.cy, 3);
    EXPECT_EQ(r.data3.cx, 5);
    EXPECT_EQ(r.data3.hmd, 0x10000);
    EXPECT_EQ(r.data3.sp, 0x20002) << "width 2, dotted";
    EXPECT_STREQ(r.hmdc, kGreen);
    EXPECT_STREQ(r.id, "d3id");
    // An unsigned short takes 2 bytes. The check stands before the copy that reads them.
    ASSERT_EQ(r.size, 2);
    short v;
    memcpy(&v, r.data3.data, 2);
    EXPECT_EQ(v, 7);
}

// Every data type shows its buttons in the attribute sub-panel (取消
// refills them from the working object): its format lit, the storage
// group of its format shown with the type's storage lit, none for the
// character types; pressing what is lit gives the same type back.
TEST_F(DPanels, ThirdFormEveryTypeThroughItsButtons)
{
    load("DT", [](FILE *fp) { return write_data3(fp, "DT", data3_fixture()); });
    press(D3_ATTR);
    ASSERT_TRUE(data3_attr_core);
    ASSERT_TRUE(kt::wait_viewable(root->dis, data3_attr_core->kit));
    // format button 0 to 8 (１０進 .. 文字列), then the storage shown
    struct Want {
        int fmt;
        const char *storage;
    } want[21] = {
        {0, "int"}, {1, "int"}, {2, "int"}, {3, "float"}, {4, "float"}, {5, "float"},
        {6, nullptr}, {7, nullptr}, {8, nullptr}, {0, "short"}, {1, "short"}, {2, "short"},
        {3, "double"}, {4, "double"}, {5, "double"}, {0, "unsigned int"},
        {1, "unsigned int"}, {2, "unsigned int"}, {0, "unsigned short"},
        {1, "unsigned short"}, {2, "unsigned short"}};
    for (int t = 0; t <= 20; t++) {
        SCOPED_TRACE("type " + std::to_string(t));
        const Want &w = want[t];
        // The type is changed behind the sub-panel's back, and cancel then refills the buttons
        // from it. That reaches each type without a record of its own.
        bf_data3.type = t;
        attr_press(8, 0);             // 取消
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(pe_data3_attr_button(0, i)->flg, i == w.fmt ? 1 : 0) << "format " << i;
        Ktbutn *lit = nullptr;
        int shown = 0;
        // Group 1 has four buttons and group 2 has two. Only those with an id are on the
        // sub-panel, so the number shown tells which group is open.
        for (int g : {1, 2})
            for (int i = 0; i < (g == 1 ? 4 : 2); i++) {
                Ktbutn *b = pe_data3_attr_button(g, i);
                if (!b->hed.id)
                    continue;
                shown++;
                if (b->flg) {
                    EXPECT_FALSE(lit) << "one storage lit";
                    lit = b;
                }
            }
        if (!w.storage) {
            EXPECT_EQ(shown, 0) << "no storage group";
        } else {
            EXPECT_EQ(shown, w.storage[0] == 'f' || w.storage[0] == 'd' ? 2 : 4);
            ASSERT_TRUE(lit);
            EXPECT_STREQ(lit->sym, w.storage);
        }
        // Pressing the lit storage must not change the type. For the character types no storage is
        // lit, so the format button is pressed instead.
        if (lit)
            click_attr(lit->x + lit->w / 2, lit->y + 10);
        else
            attr_press(0, w.fmt);
        EXPECT_EQ(tmp_data3.type, t) << "the lit buttons give the type back";
    }
    attr_press(8, 1);  // 戻る: the sub-panel closes
    EXPECT_FALSE(data3_attr_core);
}

// The third form's input modes: "表計算" then "入力あり" keep the text of
// the field under button 12; register stores it in chk.  Text data of
// 10 digits x 3 lines is 62 bytes; a double is 8.
TEST_F(DPanels, ThirdFormModesAndSizes)
{
    std::string path = load("D4", [](FILE *fp) { return write_data3(fp, "D4", data3_fixture(8, 10, 3)); });
    type_content3("AB");
    // "右下" stores both alignments
    pe_choice_pick(core, &built()->choices[D3_POSI], 8);
    EXPECT_EQ(bf_data3.posi, 2);
    EXPECT_EQ(bf_data3.posi2, 2);
    choose(D3_INMODE, 2);             // spreadsheet
    EXPECT_STREQ(button(D3_CHK)->sym, kdFormula);
    EXPECT_TRUE(tb_data3_data_in.hed.id == nullptr) << "the content field left";
    type_into(D3_CHK, "A1-B1");
    choose(D3_INMODE, 1, true);       // input
    EXPECT_STREQ(button(D3_CHK)->sym, kdAllowed);
    EXPECT_EQ(text(D3_CHK), "A1-B1");
    clear();
    do_register();
    auto r = read_back<ST_FIL_DATA3>(path, pr_data3_read);
    // Back to plain input: the spreadsheet mode chosen in between leaves nothing in the stored
    // mode, though the text typed there is kept in chk.
    EXPECT_EQ(r.data3.mode, 1);
    EXPECT_EQ(r.data3.posi, 2);
    EXPECT_EQ(r.data3.posi2, 2);
    EXPECT_STREQ(r.chk, "A1-B1");
    EXPECT_TRUE(r.data3.chk != nullptr);
    ASSERT_EQ(r.size, 62);
    EXPECT_EQ(std::string((char *)r.data3.data, 62), std::string("AB") + std::string(60, '\0'));
    std::string p2 = load("D5", [](FILE *fp) {
        // The value lives inside the lambda, which is long enough because the record is written
        // before the lambda returns.
        double d = 1.5;
        return write_data3(fp, "D5", data3_fixture(12, 8, 1, (int *)&d));
    });
    EXPECT_EQ(*(double *)tb_data3_data_in.data, 1.5) << "the stored double is loaded";
    clear();
    do_register();
    auto r2 = read_back<ST_FIL_DATA3>(p2, pr_data3_read);
    ASSERT_EQ(r2.size, 8);
    double d;
    memcpy(&d, r2.data3.data, 8);
    EXPECT_EQ(d, 1.5);
}

// The second form in its numeric, character and special modes, chosen
// in the type dialog; the content (which the toolkit neither draws nor
// enters) is put in the content field's buffer, and the record's data is
// the value at its width or the text at 2 x length + 2 bytes.
TEST_F(DPanels, SecondFormByMode)
{
    // A num_toggle of -1 means that no number format is pressed. The type is expected to be the
    // sum of the mode's high bits and the bits of the classes; classes 0 and 12 give 0x410
    // together, so a class's index is not its bit number.
    struct Case {
        int mode_toggle, num_toggle;
        std::vector<int> classes;
        const char *content;
        int type, size;
    } cases[] = {
        {0, 4, {}, nullptr, 4, 4},
        {1, -1, {0, 12}, "AB", 0x10000000 | 0x10 | 0x400, 34},
        {2, -1, {}, "sp", 0x30000000, 34},
    };
    int n = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(c.type);
        std::string label = "E" + std::to_string(n++);
        std::string path = load(label, [&](FILE *fp) {
            return write_data2(fp, label.c_str(), data2_fixture(0, 16));
        });
        ASSERT_EQ(fl_edit_mode, KODATA2);
        open_type_dialog();
        d2_press(data2_type_core, 0, c.mode_toggle);
        if (c.num_toggle >= 0)
            d2_press(data2_type_core, 1, c.num_toggle);
        for (int k : c.classes)
            d2_press(data2_type_core, 2, k);
        // The dialog works on a copy; the panel's own object changes only with the confirm button
        // below.
        EXPECT_EQ(tmp_data2.type, c.type);
        d2_press(data2_type_core, 3, 1);      // 確定
        EXPECT_FALSE(data2_type_core);
        EXPECT_EQ(bf_data2.type, c.type);
        EXPECT_EQ(tb_data2_data_in.type, c.type) << "the content field follows";
        if (c.content)
            strcpy((char *)tb_data2_data_in.data, c.content);
        else
            *(float *)tb_data2_data_in.data = 2.5f;
        clear();
        do_register();
        ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
        auto r = read_back<ST_FIL_DATA2>(path, pr_data2_read);
        EXPECT_EQ(r.data2.type, c.type);
        ASSERT_EQ(r.size, c.size);
        if (c.content) {
            // The comparison covers all 34 bytes, 2 x 16 + 2: two letters and 32 zero bytes.
            EXPECT_EQ(std::string((char *)r.data2.data, 34),
                      std::string(c.content) + std::string(32, '\0'));
        } else {
            float f;
            memcpy(&f, r.data2.data, 4);
            EXPECT_EQ(f, 2.5f);
        }
    }
}

// The rest of the second form: fields, menus, the attribute dialog's
// rows and cursor position, the type dialog opened once, and a numeric
// type registered without the class bits it carried.
TEST_F(DPanels, SecondFormFieldsAndDialogs)
{
    std::string path = load("F2", [](FILE *fp) {
        return write_data2(fp, "F2", data2_fixture(0x10000000 | 0x50, 8));
    });
    choose(E_DSPMODE, 2);
    choose(E_FONT, 1, true);
    type_into(E_X, "61");
    type_into(E_Y, "62");
    type_into(E_W, "170");
    type_into(E_H, "26");
    type_into(E_CNT, "12");
    type_into(E_ID, "two");
    type_into(E_LABEL, "F3");
    choose(E_INMODE, 1);
    open_type_dialog();
    int panels = root->panel.count;
    // The dialog is already open, so this press must leave the number of panels as it is.
    press(E_TYPE);
    EXPECT_EQ(root->panel.count, panels) << "one type dialog at a time";
    d2_press(data2_type_core, 0, 0);          // numeric: the classes stay in the copy
    // The mask leaves out the mode in the top four bits and the number format in the lowest four.
    // What remains are the classes, here the 0x50 that was stored.
    EXPECT_EQ(tmp_data2.type & 0x0ffffff0, 0x50);
    d2_press(data2_type_core, 1, 2);          // octal
    d2_press(data2_type_core, 3, 1);
    press(E_ATTR);
    ASSERT_TRUE(data2_disp_core);
    ASSERT_TRUE(kt::wait_viewable(root->dis, data2_disp_core->kit));
    // In this group the index is row x 16 + column, so 3 * 16 + 1 is the second button of the
    // fourth row.
    d2_press(data2_disp_core, 4, 0 * 16 + 2);  // right when not editing
    d2_press(data2_disp_core, 4, 3 * 16 + 1);  // reverse while editing
    d2_press(data2_disp_core, 4, 4 * 16 + 3);  // zero padding
    d2_press(data2_disp_core, 4, 6 * 16 + 2);  // overwrite
    d2_press(data2_disp_core, 4, 5 * 16 + 2);  // other: the number field
    Ktidata *f = pe_data2_cposi_field();
    for (int i = 0; i < 6; i++)
        kt::tap(root->dis, XK_BackSpace);
    for (int i = 0; i < 6; i++)
        kt::tap(root->dis, XK_Delete);
    keys("-5");
    EXPECT_EQ(*f->data, 0) << "below -2 becomes 0";
    // The choice for a typed position stays lit although the value went to 0.
    EXPECT_EQ(pe_data2_dialog_button(4, 5 * 16 + 2)->flg, 1);
    d2_press(data2_disp_core, 5, 1);          // 確定
    EXPECT_FALSE(data2_disp_core);
    clear();
    do_register();
    ASSERT_EQ(ce.of(BM_RECORD_CHANGED).size(), 1u);
    auto r = read_back<ST_FIL_DATA2>(path, pr_data2_read);
    EXPECT_STREQ(r.hed.label, "F3");
    // The copy still held 0x50 while the dialog was open. Octal alone is 2, so the classes were
    // dropped by the time of the register.
    EXPECT_EQ(r.data2.type, 2) << "a numeric type keeps no class bits";
    EXPECT_EQ(r.data2.mode, 1 | 4);
    EXPECT_EQ(r.data2.font, 2);
    EXPECT_EQ(r.data2.x, 61);
    EXPECT_EQ(r.data2.y, 62);
    EXPECT_EQ(r.data2.w, 170);
    EXPECT_EQ(r.data2.h, 26);
    EXPECT_EQ(r.data2.c, 12);
    EXPECT_EQ(r.data2.posi, 2);
    EXPECT_EQ(r.data2.iattr, 1);
    EXPECT_EQ(r.data2.zero, 3);
    EXPECT_EQ(r.data2.ctype, 1);
    EXPECT_EQ(r.data2.cposi, 0);
    EXPECT_STREQ(r.id, "two");
    ASSERT_EQ(r.size, 4);
}

// ---------------------------------------------------------------------
// In process (the sanitizer build runs these too)
// ---------------------------------------------------------------------

// A stored list of 600 items: 512 load, the count shows 600 and a
// register is refused until it is lowered.
TEST_F(DPanels, ListOfSixHundredItems)
{
    ListFixture f(600);
    std::string path = load("L6", [&](FILE *fp) { return write_list_record(fp, "L6", f); });
    EXPECT_EQ(now_list_item_cnt, 512);
    EXPECT_STREQ(tb_list_item_suu_in_dat, "600");
    EXPECT_STREQ(bf_item_sym[511], "a512");
    std::string before = kt::read_file(path);
    // Opened for reading and writing without truncating, because register replaces the record
    // inside the existing file.
    FILE *fp = fopen(path.c_str(), "r+");
    ASSERT_TRUE(fp);
    // A result other than 0 means refused. The count that matters is the stored 600, although only
    // 512 items are in memory.
    EXPECT_NE(pr_list_reentry(str("L6"), fp), 0);
    fclose(fp);
    EXPECT_EQ(error_text(), kErr1d00);
    dismiss_error();
    EXPECT_EQ(kt::read_file(path), before);
    tb_list_item_suu = 512;   // as a confirmed count of 512 leaves it
    fp = fopen(path.c_str(), "r+");
    ASSERT_TRUE(fp);
    EXPECT_EQ(pr_list_reentry(str("L6"), fp), 0);
    fclose(fp);
    auto r = read_back<ST_FIL_LIST>(path, pr_list_read);
    ASSERT_EQ(r.cnt, 512);
    EXPECT_STREQ(r.list.item[511].sym, "a512");
}

// Register without a record of the label writes nothing and says so.
TEST_F(DPanels, RegisterWithoutARecord)
{
    load("A", [](FILE *fp) { return write_idata(fp, "A", idata_fixture()); });
    kt::TempDir d;
    std::string out = d.path() + "/out";
    FILE *fp = fopen(out.c_str(), "w+");
    ASSERT_TRUE(fp);
    // The label is not in the empty file, and 999 is the answer for that.
    EXPECT_EQ(pr_idata_reentry(str("none"), fp), 999);
    // Flushed before the position is asked and the file read, so that bytes still waiting in the
    // stream could not hide a write.
    fflush(fp);
    EXPECT_EQ(ftell(fp), 0L);
    fclose(fp);
    EXPECT_EQ(kt::read_file(out), "");
}

// A field of type 0 changed to 8 and registered; a text of 255 two-byte
// characters fills a field of 255 columns.
TEST_F(DPanels, TypeChangeAndLongTwoByteText)
{
    int zero = 0x41414141;  // no NUL: the old data read as a text would run off its area
    std::string path = load("T", [&](FILE *fp) { return write_idata(fp, "T", idata_fixture(0, 8, &zero)); });
    // The type is changed directly and the panel's display then brought up to date, as a toggle
    // would have done with the mouse.
    bf_idata.type = 8;
    pr_idata_inf_clear(core);
    set(ID_CNT, "255");
    std::string two;
    // 255 characters of two bytes are 510 bytes, and 2 x 255 + 2 = 512 is just enough for them and
    // the closing zero byte.
    for (int i = 0; i < 255; i++)
        two += "\xa4\xa2";
    // The room is made first and the pointer asked for afterwards, since making room may move the
    // buffer. Entry 2 of the sizes belongs to type 8, and it bounds the copy.
    pe_typed_room(&bf_idata_buf, 8, 255, 1);
    snprintf((char *)pe_typed_ptr(&bf_idata_buf, 8), (size_t)bf_idata_buf.size[2], "%s", two.c_str());
    kt::TempDir d;
    FILE *fp = fopen(path.c_str(), "r+");
    ASSERT_TRUE(fp);
    EXPECT_EQ(pr_idata_reentry(str("T"), fp), 0);
    fclose(fp);
    auto r = idata_back(path);
    EXPECT_EQ(r.idata.type, 8);
    ASSERT_EQ(r.size, 512);
    EXPECT_EQ(std::string((char *)r.idata.data), two);
}

// The buffers themselves: families, sizes and refusals.
TEST(TypedBuffers, FamiliesSizesAndAreas)
{
    PE_TYPED t;
    // Starts with null buffers and sizes of 0, the state the other calls build on.
    memset(&t, 0, sizeof t);
    // Type and bytes: int and float 4, short 2, double 8, unsigned int 4, unsigned short 2.
    struct { int type, size; } widths[] = {{0, 4}, {3, 4}, {9, 2}, {12, 8}, {15, 4}, {19, 2}};
    for (auto &w : widths) {
        int *data = nullptr;
        ASSERT_EQ(pe_typed_make(&t, w.type, 10, 1, &data), 0);
        EXPECT_EQ(pr_idata_size(w.type, 10, 1, (char *)data), w.size) << w.type;
        // pe_typed_make hands out a new area each time, and the caller releases it with pr_free.
        pr_free((char *)data, str("t"));
    }
    t.dval = 1.5;
    int *data = nullptr;
    ASSERT_EQ(pe_typed_make(&t, 12, 1, 1, &data), 0);
    double d;
    memcpy(&d, data, 8);
    EXPECT_EQ(d, 1.5);
    pr_free((char *)data, str("t"));
    // digits 10 x lines 3 of text: 62 bytes holding "AB"
    ASSERT_EQ(pe_typed_room(&t, 8, 10, 3), 0);
    // Allowed only after room was made for this family, as the call before it does; the pointer
    // has no length of its own.
    strcpy((char *)pe_typed_ptr(&t, 8), "AB");
    ASSERT_EQ(pe_typed_make(&t, 8, 10, 3, &data), 0);
    EXPECT_EQ(std::string((char *)data, 62), std::string("AB") + std::string(60, '\0'));
    pr_free((char *)data, str("t"));
    // the character mode of the second form: 2 x 16 + 2
    strcpy((char *)pe_typed_ptr(&t, 0x10000000), "AB");
    ASSERT_EQ(pe_typed_make(&t, 0x10000000, 16, 1, &data), 0);
    // The size comes from type and length alone here, so a null data pointer is accepted.
    EXPECT_EQ(pr_idata_size(0x10000000, 16, 1, nullptr), 34);
    EXPECT_STREQ((char *)data, "AB");
    pr_free((char *)data, str("t"));
    // sizes past the record library's area are refused, never allocated
    EXPECT_EQ(pe_typed_room(&t, 8, 100000, 100000), -1);
    EXPECT_EQ(pe_typed_room(&t, 6, 0x7fffffff, 0x7fffffff), -1);
    // The product is formed in 64 bits: 2 x 2147483647 x 2147483647 + 2 is still below the largest
    // long long. In 32 bits it would overflow and could look small enough to allocate.
    EXPECT_GT(pe_typed_need(8, 0x7fffffff, 0x7fffffff), (long long)BRVX_AREA_MAX);
    // loading a family leaves the others as they were
    strcpy((char *)pe_typed_ptr(&t, 7), "ank");
    int v = 5;
    pe_typed_load(&t, 0, &v);
    EXPECT_STREQ((char *)pe_typed_ptr(&t, 7), "ank");
    EXPECT_EQ(t.ival, 5);
    // Loading null empties the family it is called for, so a record without data does not show the
    // content of the one before.
    pe_typed_load(&t, 7, nullptr);
    EXPECT_STREQ((char *)pe_typed_ptr(&t, 7), "");
    // The family buffers come from the C allocator and belong to the structure, so they are
    // released with free, unlike the areas that pe_typed_make returns.
    for (char *p : t.chars)
        free(p);
}

}  // namespace
