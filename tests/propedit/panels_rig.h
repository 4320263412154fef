// The rig of the panel tests of the window, the simple controls and the
// pop-up menu: propedit in process (petest.h) with the panel shown, XTest
// on its property buttons, fields, choice menus and toggles, and records
// written and read back with the record library.
#ifndef BREVIX_TESTS_PANELS_RIG_H
#define BREVIX_TESTS_PANELS_RIG_H

#include "petest.h"
#include "ppanels.h"

#include <X11/extensions/XTest.h>
#include <algorithm>

namespace pp {

using pt::str;

class Panels : public pt::Pe {
public:
    void SetUp() override
    {
        Pe::SetUp();
        send(dm, BM_SHOW, std::string(1, '\1'));
        ASSERT_TRUE(until([] {
            XWindowAttributes a;
            return XGetWindowAttributes(root->dis, core->kit, &a) && a.map_state == IsViewable;
        }));
    }
    void TearDown() override
    {
        if (pe_notify_core)
            pr_notify_back();
        if (pe_menu_item_open)
            pr_menu_item_kakutei_on(core, nullptr, 5, 256, 0, 0);
        if (fl_text_set)        // a text sub-window left open goes with its buffers
            pr_text_set_end(core);
        fl_change = 0;
        for (auto &r : read_)
            pr_fil_free((ST_FIL *)r.data(), 1);  // its parts, not the record
        read_.clear();
        Pe::TearDown();
    }
    // Root position of a design point of a panel (of the property panel).
    void at_in(Ktcore *c, int ox, int oy, int *x, int *y)
    {
        int rx = 0, ry = 0, px = 0, py = 0;
        TKorgtoreal(c, ox, oy, &rx, &ry);
        kt::root_position(root->dis, c->kit, &px, &py);
        *x = px + rx;
        *y = py + ry;
    }
    void at(int ox, int oy, int *x, int *y) { at_in(core, ox, oy, x, y); }
    // A click at a design point of a panel (of the property panel).
    void click_at(Ktcore *c, int ox, int oy)
    {
        int x, y;
        at_in(c, ox, oy, &x, &y);
        kt::click(root->dis, x, y);
        XSync(root->dis, False);
        settle();
    }
    void click(int ox, int oy) { click_at(core, ox, oy); }
    void keys(const std::string &text, bool enter = true)
    {
        for (char c : text) {
            KeySym k = c == ' ' ? XK_space : c == '-' ? XK_minus : c == '_' ? XK_underscore
                     : c == '.' ? XK_period : c == '/' ? XK_slash : (KeySym)c;
            bool shift = c == '_' || (c >= 'A' && c <= 'Z');
            if (shift)
                XTestFakeKeyEvent(root->dis, XKeysymToKeycode(root->dis, XK_Shift_L), True, 0);
            kt::tap(root->dis, k);
            if (shift)
                XTestFakeKeyEvent(root->dis, XKeysymToKeycode(root->dis, XK_Shift_L), False, 0);
        }
        if (enter)
            kt::tap(root->dis, XK_Return);
        XSync(root->dis, False);
        settle();
    }
    const PE_PANEL *panel() { return pe_panel(fl_edit_mode); }
    PE_BUILT *built() { return panel()->built; }
    std::string text(int row) { return pe_text(panel(), row); }
    void set(int row, const std::string &t)
    {
        snprintf(pe_text(panel(), row), (size_t)built()->size[row], "%s", t.c_str());
    }
    Ktbutn *button(int row) { return &built()->buttons[row]; }
    Ktobj *field(int row) { return built()->keyin_list[row]; }
    void press(int row)
    {
        Ktbutn *b = button(row);
        click(b->x + b->w / 2, b->y + 10);
    }
    // Press a property button, erase the old text with BackSpace, type
    // the value and Return.
    void type_into(int row, const std::string &value)
    {
        press(row);
        ASSERT_EQ(pt_keyin, field(row)) << "row " << row << " has the keys";
        size_t n = text(row).size();
        // the caret starts at the left: the old text goes with Delete,
        // BackSpace at the left edge then does nothing
        for (size_t i = 0; i < n; i++)
            kt::tap(root->dis, XK_Delete);
        kt::tap(root->dis, XK_BackSpace);
        keys(value);
    }
    // Open the menu of a choice row with a press on its button (or its
    // value display) and release over item: the item is chosen.
    void choose(int row, int item, bool via_display = false)
    {
        choose(&built()->choices[row], item, via_display);
    }
    void choose(PE_CHOICE *c, int item, bool via_display = false)
    {
        choose(core, c, item, via_display);
    }
    // The same for a choice on panel in.
    void choose(Ktcore *in, PE_CHOICE *c, int item, bool via_display = false)
    {
        ASSERT_TRUE(c);
        int ox = via_display ? c->point->x + c->point->w / 2 : c->button->x + c->button->w / 2;
        int oy = c->button->y + 10;
        int x, y;
        at_in(in, ox, oy, &x, &y);
        choose_at(c, item, x, y);
    }
    // A press at root (x, y) that opens the choice's menu, and a release
    // over item.
    void choose_at(PE_CHOICE *c, int item, int x, int y)
    {
        int before = root->panel.count;
        XTestFakeMotionEvent(root->dis, -1, x, y, 0);
        XTestFakeButtonEvent(root->dis, 1, True, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([&] { return root->panel.count > before; })) << "the menu opened";
        int n = 0;
        while (c->table[n].str)
            n++;
        // items on an even grid of the menu's height (no title)
        int fh = 14, mh = c->menu->mh;
        int gap = (mh - n * fh) / (n + 1), yi = gap + fh;
        int iy = (yi - fh) / 2 + yi * item + yi / 2;
        XTestFakeMotionEvent(root->dis, -1, x, y + 1 + iy, 0);
        XSync(root->dis, False);
        settle();
        XTestFakeButtonEvent(root->dis, 1, False, 0);
        XSync(root->dis, False);
        ASSERT_TRUE(until([&] { return root->panel.count == before; })) << "the menu closed";
        settle();
    }
    void do_register() { click(732 + 25, 50); }
    void select(const std::string &label)
    {
        send(ce, BM_SELECT, pt::text_payload(label));
        ASSERT_EQ(std::string(bf_label.str), label);
    }
    // The record of a label read back from its file.
    template <typename R, typename F> R read_back(const std::string &path, F reader)
    {
        R r;
        memset(&r, 0, sizeof r);
        FILE *fp = fopen(path.c_str(), "r");
        EXPECT_TRUE(fp) << path;
        if (fp) {
            EXPECT_EQ(reader(fp, &r), 0);
            fclose(fp);
        }
        // what the reader allocated is freed when the test ends
        read_.emplace_back((const char *)&r, (const char *)&r + sizeof r);
        return r;
    }
    std::vector<std::vector<char>> read_;
    bool error_seen(size_t before)
    {
        auto ids = dm.ids();
        std::vector<int> tail(ids.begin() + (long)std::min(before, ids.size()), ids.end());
        auto o = std::find(tail.begin(), tail.end(), BM_ERROR_OPEN);
        return o != tail.end() && std::find(o, tail.end(), BM_ERROR_CLOSE) != tail.end();
    }
    // The text shown in the error panel, "" when none is open.
    static std::string error_text()
    {
        return core_err && tb_error_mesg.text ? std::string(tb_error_mesg.text) : "";
    }
    // A record written, sent with 10 and selected with 25.
    std::string load(const std::string &label, const std::function<int(FILE *)> &writer)
    {
        std::string path = write_record(label, writer);
        send(ce, BM_RECORD, pt::text_payload(path));
        select(label);
        return path;
    }
    // The pixel at a design point of a panel (of the property panel).
    unsigned long pixel(int ox, int oy, Ktcore *in = nullptr)
    {
        XSync(root->dis, False);
        Ktcore *k = in ? in : core;
        int rx = 0, ry = 0;
        TKorgtoreal(k, ox, oy, &rx, &ry);
        XImage *img = XGetImage(root->dis, k->kit, rx, ry, 1, 1, AllPlanes, ZPixmap);
        unsigned long p = img ? XGetPixel(img, 0, 0) : 0;
        if (img)
            XDestroyImage(img);
        return p;
    }
    unsigned long colour(const char *c)
    {
        XColor x;
        unsigned r, g, b;
        sscanf(c, "#%3u%3u%3u", &r, &g, &b);
        x.red = (unsigned short)(r * 257);
        x.green = (unsigned short)(g * 257);
        x.blue = (unsigned short)(b * 257);
        XAllocColor(root->dis, DefaultColormap(root->dis, DefaultScreen(root->dis)), &x);
        return x.pixel;
    }
};

}  // namespace pp

#endif
