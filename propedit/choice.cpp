/*
 * choice.cpp - the choice-menu family of the property panels (button,
 * value display, pointer area, pop-up menu and value table) and the texts
 * of the mouse-button mask menus.
 */
#include "choice.h"
#include "propedit.h"
#include "ptexts.h"

#include <cstring>
#include <vector>

namespace {

std::vector<PE_CHOICE *> &registry()
{
    static std::vector<PE_CHOICE *> v;
    return v;
}

void redraw(Ktcore *c, void *obj)
{
    if (c && obj && ((Ktobj *)obj)->id)
        TKdisplay(c, 0, obj);
}

int items_of(const ST_DEFINE *t)
{
    int n = 0;
    while (t && t[n].str)
        n++;
    return n;
}

}  // namespace

int pe_choice_init(PE_CHOICE *c)
{
    if (!c || !c->button || !c->menu || !c->table)
        return -1;
    pe_choice_release(c);
    registry().push_back(c);
    c->button->subon = pe_choice_button_cb;
    if (c->point)
        c->point->sub = pe_choice_point_cb;
    c->menu->sub = pe_choice_menu_cb;
    return 0;
}

void pe_choice_release(PE_CHOICE *c)
{
    auto &v = registry();
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == c) {
            v.erase(v.begin() + (long)i);
            return;
        }
}

PE_CHOICE *pe_choice_of(const void *obj)
{
    if (!obj)
        return NULL;
    for (PE_CHOICE *c : registry())
        if (obj == c->button || obj == c->point || obj == c->menu)
            return c;
    return NULL;
}

/*
 * pe_choice_press --
 *      The declining press of a choice button.  Results: -1 so that the
 *      menu under the button opens; 0 when the property means nothing on
 *      a default object (its message shown) or the before hook took it.
 */
int pe_choice_press(Ktcore *core_, PE_CHOICE *c)
{
    c->button->flg = 0;
    if (c->buttons)
        pr_other_button_off(core_, c->buttons, NULL);
    pr_keyin_off();
    redraw(core_, c->button);
    if (c->row >= 0 && pr_default_check(core_, c->row))
        return 0;
    if (c->before && c->before(c) != 0)
        return 0;
    return -1;
}

int pe_choice_flash(Ktcore *core_, PE_CHOICE *c)
{
    if (core_ && c->button->hed.id) {
        c->button->flg = 1;
        TKdisplay(core_, 0, c->button);
        XFlush(core_->dis);
    }
    c->button->flg = 0;  /* set back without a redraw */
    if (c->buttons)
        pr_other_button_off(core_, c->buttons, c->button);
    pr_keyin_off();
    if (c->row >= 0 && pr_default_check(core_, c->row)) {
        redraw(core_, c->button);
        return 0;
    }
    if (c->before && c->before(c) != 0) {
        redraw(core_, c->button);
        return 0;
    }
    return -1;
}

void pe_choice_text(Ktcore *core_, PE_CHOICE *c, const char *text)
{
    if (!c->display || !c->display->text)
        return;
    if (c->display->text != text)
        snprintf(c->display->text, 128, "%s", text ? text : "");
    if (core_ && c->display->hed.id) {
        TKerase(core_, 0, c->display);
        TKdisplay(core_, 0, c->display);
    }
}

int pe_choice_show(Ktcore *core_, PE_CHOICE *c, int value)
{
    ST_DEFINE *t = c->shown ? c->shown : c->table;
    int k = pr_def_search(value, t);
    if (k < 0)
        return -1;
    pe_choice_text(core_, c, t[k].str);
    return 0;
}

/*
 * pe_choice_pick --
 *      A picked menu item: its text is looked up in the table.  Results:
 *      0 with the value taken (bound int, display, pick hook), -1 when
 *      the text is unknown (nothing changes).
 */
int pe_choice_pick(Ktcore *core_, PE_CHOICE *c, int item)
{
    int n = c->menu->itext ? items_of(c->table) : 0;
    if (item < 0 || item >= n || !c->menu->itext[item])
        return -1;
    int k = pr_str_search(c->menu->itext[item], c->table);
    if (k < 0)
        return -1;
    int value = c->table[k].def;
    if (c->value)
        *c->value = value;
    pe_choice_text(core_, c, c->table[k].str);
    if (c->pick)
        c->pick(c, item, value);
    return 0;
}

int pe_choice_button_cb(Ktcore *core_, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    PE_CHOICE *c = pe_choice_of(button);
    if (type != 4 || !c)
        return 0;
    return pe_choice_press(core_, c);
}

int pe_choice_point_cb(Ktcore *core_, int x, int y, int type, Ktpoit *poit)
{
    (void)x;
    (void)y;
    PE_CHOICE *c = pe_choice_of(poit);
    if (type != 4 || !c)
        return -1;
    return pe_choice_flash(core_, c);
}

int pe_choice_menu_cb(Ktcore *core_, int index, int x, int y, Ktmenu *menu)
{
    (void)x;
    (void)y;
    PE_CHOICE *c = pe_choice_of(menu);
    if (c)
        pe_choice_pick(core_, c, index);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Mouse-button masks                                                  */
/* ------------------------------------------------------------------ */

ST_DEFINE *pe_mask_table(PE_MASK_TABLE *m)
{
    const char *texts[PE_MASK_ITEMS] = {kMaskLeft, kMaskMiddle, kMaskRight, kMaskAllOn,
                                        kMaskAllOff};
    const int values[PE_MASK_ITEMS] = {256, 512, 1024, 1792, 0};
    for (int i = 0; i < PE_MASK_ITEMS; i++) {
        snprintf(m->text[i], sizeof m->text[i], "%s", texts[i]);
        m->table[i].str = m->text[i];
        m->table[i].def = values[i];
    }
    m->table[PE_MASK_ITEMS].str = NULL;
    m->table[PE_MASK_ITEMS].def = 0;
    return m->table;
}

int pe_mask_apply(int mask, int value)
{
    if (value == 0 || value == 1792)
        return value;
    return mask ^ value;
}

int pr_last_strchg(char *text, const char *tail)
{
    size_t n = strlen(text), t = strlen(tail);
    if (t > n)
        return -1;
    memcpy(text + n - t, tail, t);
    return 0;
}

/*
 * pr_mouse_menu_chg --
 *      Items 0 to 2 (left, middle, right button) of the menu and the
 *      table end in "無効" when mode has the item's bit, else in "有効",
 *      so that each offers the opposite of the button's state.
 */
int pr_mouse_menu_chg(int mode, Ktmenu *menu, ST_DEFINE *table)
{
    for (int i = 0; i < 3 && table && table[i].str; i++) {
        const char *tail = (mode & table[i].def) ? kInvalid : kValid;
        if (menu && menu->itext && menu->itext[i] && menu->itext[i] != table[i].str)
            pr_last_strchg(menu->itext[i], tail);
        pr_last_strchg(table[i].str, tail);
    }
    return 0;
}

int pr_mouse_ctrl_msg(int mode, char *text)
{
    int bits = mode & 0x700;
    if (bits == 0) {
        strcpy(text, kMouseAllOff);
    } else if (bits == 0x700) {
        strcpy(text, kMouseAllOn);
    } else {
        text[0] = '\0';
        if (bits & 0x100)
            strcat(text, kMouseLeft);
        if (bits & 0x200)
            strcat(text, kMouseMiddle);
        if (bits & 0x400)
            strcat(text, kMouseRight);
        strcat(text, kMouseOn);
    }
    return 0;
}
