/*
 * keyin.cpp - key entry in the property fields: the current property
 * button and field, the checks when an entry ends and before a register,
 * the refusal of properties a default object has no use for, and the
 * error texts by code with the error panel around which designmain is
 * told 31 and 32.
 */
#include "propedit.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>

Ktbutn *pt_keyin_button;
Ktobj *pt_keyin;
int fl_keyin;

namespace {

char *list00[] = {NULL, NULL, bf_error_msg2, bf_error_msg1, kErr0004, kErr0005, kErr0006,
                  kMsgAnk, NULL};
char *list01[] = {kErr0100, kErr0101, NULL};
char *list03[] = {kErr0300, bf_error_msg4, NULL};
char *list05[] = {bf_error_msg9, NULL};
char *list06[] = {bf_error_msg7, bf_error_msg8, NULL};
char *list07[] = {kErr0300, NULL};
char *list0b[] = {bf_error_msg6, kErr0b01, NULL};
char *list0c[] = {kErr0100, NULL};
char *list0d[] = {bf_error_msg5, NULL};
char *list10[] = {kErr1000, NULL};
char bf_table_msg[128], bf_table2_msg[128];
char *list15[] = {bf_table_msg, NULL};
char *list1d[] = {kErr1d00, NULL};
char *list1f[] = {bf_table2_msg, kErr1f01, NULL};
char *empty[] = {NULL};

/* Entries of a list: up to its NULL end (list00 begins with two codes
   that have no text). */
int entries_of(int high)
{
    char **list = tb_error_message[high];
    int n = high == 0 ? 2 : 0;
    while (list && list[n])
        n++;
    return n;
}

const PE_PANEL *shown(void) { return pe_panel(fl_edit_mode); }

PE_BUILT *built(void)
{
    const PE_PANEL *p = shown();
    return p ? p->built : NULL;
}

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id)
        TKdisplay(core, 0, obj);
}

int index_of(Ktobj *field)
{
    if (!field)
        return -1;
    switch (field->type & 0xffff) {
    case KOITEXT:
        return (int)((Ktitext *)field)->id;
    case KOIDATA:
        return (int)((Ktidata *)field)->id;
    default:
        return -1;
    }
}

long long value_of(const char *text) { return strtoll(text, NULL, 10); }

}  // namespace

extern char **tb_error_message[33];
char **tb_error_message[33] = {
    list00, list01, empty, list03, empty, list05, list06, list07, empty, empty, empty, list0b,
    list0c, list0d, empty, empty, list10, empty, empty, NULL, NULL, list15, NULL, NULL, NULL,
    NULL, NULL, NULL, NULL, list1d, NULL, list1f, NULL};

char *pe_error_text(int code)
{
    int high = (code >> 8) & 0xff, low = code & 0xff;
    if (high > 32 || !tb_error_message[high] || low >= entries_of(high))
        return NULL;
    return tb_error_message[high][low];
}

int pr_table_message_chg(int limit)
{
    snprintf(bf_table_msg, sizeof bf_table_msg, kErr1500, limit);
    return 0;
}

int pr_table2_message_chg(int limit)
{
    snprintf(bf_table2_msg, sizeof bf_table2_msg, kErr1500, limit);
    return 0;
}

/*
 * pr_err_message --
 *      Show text in the error panel, designmain told 31 before and 32
 *      after.  Results: 0.
 */
int pr_err_message(Ktcore *c, void *callback, char *text)
{
    (void)callback;
    pe_send_slot_main(BM_ERROR_OPEN);
    pr_error_message(c, root, text);
    pe_send_slot_main(BM_ERROR_CLOSE);
    return 0;
}

int pr_error_msg(Ktcore *c, int code)
{
    char *text = pe_error_text(code);
    return text ? pr_err_message(c, NULL, text) : 0;
}

/*
 * pe_check_text --
 *      Check text against a check row (blanks at both ends removed in
 *      place).  Results: 0 accepted, 3 refused form, 2 empty, or the
 *      row's code when a bound is passed.
 */
int pe_check_text(char *text, const ST_KEYIN_CHK *chk)
{
    int cls = chk->flag;
    int n = pr_in_str_chk(cls, text);
    if (n < 0)
        return 3;
    if (n == 0)
        return (cls == 5 || cls == 9 || cls == 10 || cls == 11 || cls == -1) ? 0 : 2;
    if (cls == 6 || cls == 7 || cls == 8) {
        long long v = value_of(text);
        if ((cls == 6 || cls == 8) && v > chk->upper)
            return chk->err_no;
        if ((cls == 7 || cls == 8) && v < chk->lower)
            return chk->err_no;
    }
    return 0;
}

int pr_keyin_chg(Ktbutn **list, Ktbutn *button)
{
    pr_other_button_off(core, list, button);
    if (pt_keyin && core)
        TKkeyoff(core);
    pt_keyin = NULL;
    fl_keyin = 0;
    pt_keyin_button = button;
    return 0;
}

int pr_keyin_off(void)
{
    if (pt_keyin_button) {
        pt_keyin_button->flg = 0;
        redraw(&pt_keyin_button->hed);
    }
    if ((pt_keyin || fl_keyin) && core)
        TKkeyoff(core);
    pt_keyin_button = NULL;
    pt_keyin = NULL;
    fl_keyin = 0;
    return 0;
}

int pr_default_check(Ktcore *c, int index)
{
    PE_BUILT *b = built();
    if (!fl_default || !b || index < 0 || index >= shown()->nrows || b->def[index] != 1)
        return 0;
    pr_err_message(c, NULL, kMsgDefault);
    return 1;
}

/*
 * pr_keyin_button_on --
 *      A property button turned on: it becomes current and its field
 *      gets the keys, unless the panel's press hook takes the press or
 *      the property means nothing on a default object.  Results: 0.
 */
int pr_keyin_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    const PE_PANEL *p = shown();
    if (!p || !p->built)
        return 0;
    PE_BUILT *b = p->built;
    pr_keyin_chg(b->button_list, button);
    int idx = (int)button->bid;
    if (idx < 0 || idx >= p->nrows)
        return 0;
    if (p->press) {
        int r = p->press(p, idx);
        if (r != -2)
            return r;
    }
    if (pr_default_check(c, idx)) {
        button->flg = 0;
        redraw(&button->hed);
        pt_keyin_button = NULL;
        return 0;
    }
    Ktobj *field = b->keyin_list[idx];
    if (field && field != tb_nop && core) {
        TKkeysw(core, field, 1, 0, 0);
        pt_keyin = field;
    }
    return 0;
}

int pr_keyin_button_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    if (c)
        TKkeyoff(c);
    pt_keyin_button = NULL;
    pt_keyin = NULL;
    fl_keyin = 0;
    return 0;
}

/*
 * pr_select_button --
 *      Press of a choice-menu button: everything released, the press
 *      declined (-1) so that the menu under the button opens; a choice
 *      meaningless on a default object shows its error and takes the
 *      press (0).
 */
int pr_select_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    PE_BUILT *b = built();
    button->flg = 0;
    if (b)
        pr_other_button_off(c, b->button_list, NULL);
    pr_keyin_off();
    redraw(&button->hed);
    if (pr_default_check(c, (int)button->bid))
        return 0;
    return -1;
}

int pr_keyin_start(Ktcore *c, Ktitext *field)
{
    const PE_PANEL *p = shown();
    int idx = (int)field->id;
    if (!p || !p->built || idx < 0 || idx >= p->nrows)
        return 0;
    PE_BUILT *b = p->built;
    Ktbutn *button = b->button_list[idx];
    button->flg = 1;
    redraw(&button->hed);
    if (pr_default_check(c, idx)) {
        pr_other_button_off(c, b->button_list, NULL);
        button->flg = 0;
        redraw(&button->hed);
        pt_keyin_button = NULL;
        pt_keyin = NULL;
        fl_keyin = 0;
        return -1;
    }
    fl_keyin = 1;
    pr_other_button_off(c, b->button_list, button);
    pt_keyin = &field->hed;
    pt_keyin_button = button;
    return 0;
}

int pr_indat_check(Ktobj *field, Ktbutn **buttons, Ktobj **keyin, ST_KEYIN_CHK *check)
{
    (void)buttons;
    (void)keyin;
    int idx = index_of(field);
    if (idx < 0 || !check)
        return 0;
    char *text = pr_get_text(field, 0, 0);
    if (!text)
        return 0;
    return pe_check_text(text, &check[idx]);
}

/*
 * pr_keyin_end --
 *      Finish the entry of field index with a check's code: a refusal
 *      shows its text and keeps the field (-1); code 0 releases the
 *      button (0).
 */
int pr_keyin_end(int index, int code)
{
    PE_BUILT *b = built();
    if (code != 0) {
        pr_error_msg(core, code);
        if (b && index >= 0) {
            pt_keyin = b->keyin_list[index];
            /* the toolkit ends an item text's entry before asking its end
               callback: the entry starts again in the field */
            if (core && pt_keyin && pt_keyin->id && pt_keyin->type == KOITEXT)
                TKkeysw(core, pt_keyin, 1, 0, 0);
        }
        return -1;
    }
    if (b && index >= 0)
        redraw(b->keyin_list[index]);
    if (pt_keyin_button) {
        pt_keyin_button->flg = 0;
        redraw(&pt_keyin_button->hed);
    }
    pt_keyin_button = NULL;
    pt_keyin = NULL;
    fl_keyin = 0;
    return 0;
}

int pr_keyin_check(Ktcore *c, Ktitext *field, int key)
{
    (void)c;
    (void)key;
    PE_BUILT *b = built();
    if (!b)
        return 0;
    return pr_keyin_end((int)field->id,
                        pr_indat_check(&field->hed, b->button_list, b->keyin_list, b->check));
}

/*
 * pr_label_in --
 *      End of a label field's entry: the label rule first (a refused
 *      label keeps the field, -1), then the field's own check.
 */
int pr_label_in(Ktcore *c, Ktitext *field, int key)
{
    if (pr_label_check(field->text) != 0) {
        pt_keyin = &field->hed;
        return -1;
    }
    return pr_keyin_check(c, field, key);
}

int pr_entry_moji_chk(Ktobj **keyin, int *kinds)
{
    for (int i = 0; keyin && keyin[i]; i++) {
        int kind = kinds[i];
        if (kind == -1)
            continue;
        char *text = pr_get_text(keyin[i], 0, 0);
        if (!text)
            return i;
        int n;
        switch (kind) {
        case 0:
            n = pr_in_str_chk(0, text);
            if (n <= 0) {
                pr_err_message(core, NULL, n < 0 ? bf_error_msg1 : bf_error_msg2);
                return i;
            }
            break;
        case 4:
        case 11:
            n = pr_in_str_chk(4, text);
            if (n < 0) {
                pr_err_message(core, NULL, kMsgLabel);
                return i;
            }
            if (n == 0 && fl_default) {
                pr_err_message(core, NULL, bf_error_msg2);
                return i;
            }
            if (pr_label_check(text) != 0)
                return i;
            break;
        case 5:
            if (pr_in_str_chk(4, text) < 0) {
                pr_err_message(core, NULL, kMsgCall);
                return i;
            }
            break;
        case 10:
            if (pr_in_str_chk(10, text) < 0) {
                pr_err_message(core, NULL, kMsgAnk);
                return i;
            }
            break;
        default:
            return i;
        }
    }
    return -1;
}

int pr_entry_chk(Ktobj **keyin, Ktbutn **buttons, int *kinds)
{
    int i = pr_entry_moji_chk(keyin, kinds);
    if (i < 0)
        return 0;
    pr_other_button_off(core, buttons, buttons[i]);
    buttons[i]->flg = 1;
    redraw(&buttons[i]->hed);
    pt_keyin_button = buttons[i];
    if (core && keyin[i]->id)
        TKkeysw(core, keyin[i], 1, 0, 0);
    pt_keyin = keyin[i];
    return -1;
}
