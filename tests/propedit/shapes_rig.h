// The rig of the tests of the line, polygon, ruled-line, image, raster,
// box-cursor and new-style shape panels: the panel rig with the point
// list editor's rows, colour targets picked with XTest and records read
// back with the record library.
#ifndef BREVIX_TESTS_SHAPES_RIG_H
#define BREVIX_TESTS_SHAPES_RIG_H

#include "panels_rig.h"
#include "shapes.h"
#include "shapetexts.h"

#include <cstdint>

namespace sr {

using pp::Panels;
using pt::str;

class Shapes : public Panels {
public:
    PE_PTED *ed = nullptr;
    PE_LIST *list() { return ed->cur; }
    // Click into an editor row's field near its right end (the caret
    // after its text).
    void click_row(int row, int col)
    {
        Ktidata *f = &list()->field[row][col];
        click(f->x + f->w - 6, f->y + 8);
    }
    // Replace the text of the field that has the keys and press Return.
    void retype(const std::string &value, bool enter = true)
    {
        for (int i = 0; i < PE_PT_SIZE; i++) {
            kt::tap(root->dis, XK_Delete);
            kt::tap(root->dis, XK_BackSpace);
        }
        keys(value, enter);
    }
    Ktidata *focused()
    {
        for (int r = 0; r < PE_LIST_ROWS; r++)
            for (int k = 0; k < list()->ncols; k++)
                if (list()->field[r][k].flg == 1)
                    return &list()->field[r][k];
        return nullptr;
    }
    bool has_keys(int row, int col) { return focused() == &list()->field[row][col]; }
    void open_editor(int data_row)
    {
        press(data_row);
        ASSERT_TRUE(ed->open) << "the point list editor is open";
    }
    void confirm() { click(393 + 40, 58); }
    void cancel() { click(313 + 40, 58); }
    // The point messages the canvas editor got, as "26:n" / "27:n".
    std::vector<std::string> point_messages(const std::string &label)
    {
        std::vector<std::string> r;
        for (auto &m : ce.got) {
            if (m.id != BM_POINT_EDIT && m.id != BM_POINT_DONE)
                continue;
            ST_MSG_POINT p;
            EXPECT_EQ(pr_point_unpack((char *)m.data.data(), (int)m.data.size(), &p), 0)
                << "124 bytes";
            EXPECT_STREQ(p.label, label.c_str());
            r.push_back(std::to_string(m.id) + ":" + std::to_string(p.no));
        }
        return r;
    }
};


// Pick colour target k of the running colour editing and give it colour.
inline void set_colour(Panels *t, int k, const char *colour)
{
    ASSERT_EQ(fl_color, 1) << "colour editing runs";
    ASSERT_TRUE(core2 && pt_color_entry && pt_color_entry[k]);
    Ktbutn *target = (Ktbutn *)pt_color_entry[k];
    int rx = 0, ry = 0, px = 0, py = 0;
    TKorgtoreal(core2, target->x + target->w / 2, target->y + 10, &rx, &ry);
    kt::root_position(root->dis, core2->kit, &px, &py);
    kt::move_to(root->dis, px + rx + 1, py + ry + 1);
    t->settle();
    kt::click(root->dis, px + rx, py + ry);
    XSync(root->dis, False);
    t->settle();
    ASSERT_EQ(fl_color_mode, k + 1) << "the target is selected";
    pr_color_set(core, str(colour));
    pr_color_end(core);
    t->settle();
    EXPECT_EQ(fl_color, 0);
}

template <typename R> inline R read_record(const std::string &path, int (*reader)(FILE *, R *))
{
    R r;
    memset(&r, 0, sizeof r);
    FILE *fp = fopen(path.c_str(), "r");
    EXPECT_TRUE(fp);
    if (fp) {
        EXPECT_EQ(reader(fp, &r), 0);
        fclose(fp);
    }
    return r;
}


}  // namespace sr

#endif
