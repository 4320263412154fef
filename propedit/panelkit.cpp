/*
 * panelkit.cpp - button and key-entry helpers shared by the sub-panels:
 * ending another field's key entry, turning a whole button list off or
 * on, and the integer check of a key-in field with its error panel.
 */
#include "panelkit.h"
#include "propedit.h"

#include <cstring>

void pe_button_init(Ktbutn *b, char *text, int x, int y, int w, int mode)
{
    static char gray[] = "#192192192", white[] = "#255255255", dark[] = "#084084084",
                black[] = "#000000000";
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->mode = mode;
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = 20;
    b->wh = 2;
    b->sym = text;
    b->pc1 = b->pc2 = gray;
    b->hc1 = white;
    b->hc2 = dark;
    b->sc1 = b->sc2 = black;
}

void pe_field_init(Ktitext *f, char *text, int x, int y, int cols, XID id,
                   int (*begin)(Ktcore *, Ktitext *), int (*end)(Ktcore *, Ktitext *, int))
{
    static char black[] = "#000000000", white[] = "#255255255";
    memset(f, 0, sizeof *f);
    f->hed.type = KOITEXT;
    f->hed.flag = 1;
    f->mode = 1;
    f->x = x;
    f->y = y;
    f->c = cols;
    f->l = 1;
    f->fc = black;
    f->bc = white;
    f->text = text;
    f->id = id;
    f->subb = begin;
    f->sube = end;
}

int pr_other_keyin_off(Ktcore *c, Ktitext *field)
{
    if (!field || field->flg == 1)
        return 0;
    if (c)
        TKkeyoff(c);
    return 0;
}

int pr_all_button_off(Ktcore *c, Ktbutn **list)
{
    return pr_other_button_off(c, list, NULL);
}

int pr_all_button_on(Ktcore *c, Ktbutn **list)
{
    for (int i = 0; list && list[i]; i++) {
        if (list[i]->flg != 0)
            continue;
        list[i]->flg = 1;
        if (c && list[i]->hed.id)
            TKdisplay(c, 0, list[i]);
    }
    return 0;
}

/*
 * pr_table_in_check --
 *      Integer check of a field's text, blanks at both ends removed in
 *      place.  A refused text shows its error panel (designmain told 31
 *      and 32) and the field gets the keys again.  Results: the length,
 *      0 for an empty text, -1 for a text that is no integer.
 */
int pr_table_in_check(Ktcore *c, Ktobj *field)
{
    char *text = pr_get_text(field, 0, 0);
    if (!text)
        return -1;
    int n = pr_in_str_chk(0, text);
    if (n > 0)
        return n;
    pr_err_message(c, NULL, n < 0 ? bf_error_msg1 : bf_error_msg2);
    if (c && field->id)
        TKkeysw(c, field, 1, 0, 0);
    return n < 0 ? -1 : 0;
}
