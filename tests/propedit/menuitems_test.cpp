// The pop-up menu panel's item list: opened a second time it starts as
// the first did, whatever the last one was left with; its buttons after
// a scroll.
#include "panels_rig.h"

#include <string>
#include <vector>

namespace {

using pt::str;

class MenuItemList : public pp::Panels {
protected:
    // A pop-up menu "N" of these items (NULL-ended) and title, loaded.
    void load_menu(char **items, char *title)
    {
        Ktmenu m = tb_menu_def[0];
        m.mask = 256;
        m.w = 50;
        m.h = 40;
        m.mw = 100;
        m.mh = 80;
        m.ttext = title;
        m.itext = items;
        load("N", [&](FILE *fp) { return pr_menu_write(fp, &m, str("N"), str("")); });
    }
};

// A count refused at its field leaves the count button pressed; the list
// committed so and opened again has it released, and a press on it gives
// the field the keys.  Then a count typed is taken.
TEST_F(MenuItemList, OpensAgainWithItsButtonsReleased)
{
    char *items[] = {str("a"), str("b"), str("c"), str("d"), str("e"), nullptr};
    load_menu(items, str("Title"));
    auto count = [&](const std::string &n) {
        click(60 + 65, 160);
        kt::tap(root->dis, XK_Delete);
        kt::tap(root->dis, XK_Delete);
        keys(n);
    };
    for (int round : {1, 2}) {
        SCOPED_TRACE(round);
        press(10);
        ASSERT_EQ(pe_menu_item_open, 1);
        EXPECT_EQ(tb_menu_item_count_button.flg, 0) << "the count button starts released";
        count("51");
        EXPECT_EQ(pt_keyin, &tb_menu_item_count.hed) << "the count field had the keys";
        EXPECT_TRUE(error_shown()) << "51 is refused";
        dismiss_error();
        settle();
        click(730 + 25, 50);  // 確定
        ASSERT_EQ(pe_menu_item_open, 0);
    }
    press(10);
    count("2");
    EXPECT_EQ(now_item_cnt, 2);
}

// Scrolling the rows while the count button is pressed releases it, so
// the next press on it gives the count field the keys again instead of
// being taken as the release.
TEST_F(MenuItemList, ScrollingReleasesTheCountButton)
{
    std::vector<std::string> texts;
    std::vector<char *> items;
    for (int i = 0; i < 20; i++)
        texts.push_back("i" + std::to_string(i));
    for (auto &t : texts)
        items.push_back(&t[0]);
    items.push_back(nullptr);
    load_menu(items.data(), tb_menu_def[0].ttext);
    press(10);
    ASSERT_EQ(pe_menu_item_open, 1);
    ASSERT_EQ(tb_menu_item_list.count, 20);
    click(60 + 65, 160);          // "項目数" pressed
    ASSERT_EQ(tb_menu_item_count_button.flg, 1);
    ASSERT_EQ(pt_keyin, &tb_menu_item_count.hed);
    pe_list_sbar_cb(core, 25, &tb_menu_item_list.sbar);
    settle();
    EXPECT_EQ(tb_menu_item_list.first, 5);
    EXPECT_EQ(tb_menu_item_count_button.flg, 0) << "the scroll released the count button";
    click(60 + 65, 160);
    EXPECT_EQ(tb_menu_item_count_button.flg, 1);
    EXPECT_EQ(pt_keyin, &tb_menu_item_count.hed) << "the press gave the count field the keys";
    kt::tap(root->dis, XK_Delete);
    kt::tap(root->dis, XK_Delete);
    keys("3");
    EXPECT_EQ(now_item_cnt, 3);
}

}  // namespace
