/*
 * panelkit.cpp - button and key-entry helpers shared by the sub-panels:
 * ending another field's key entry, turning a whole button list off or
 * on, the integer check of a key-in field with its error panel, and the
 * count button and confirm of the item sub-panels on the list editor.
 * Then what the panels of the data fields, the multi-line text and the
 * list share (dpanels.h): putting their optional objects on and off the
 * panel, the samples' colours and their colour editing, the content
 * field's key entry, the size check of the typed content and the
 * register step that copies the working object into the record.
 */
#include "panelkit.h"
#include "dpanels.h"
#include "propedit.h"
#include "rowlist.h"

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

namespace {

char kInk[] = "#000000000";

}  // namespace

void pe_menu_init(Ktmenu *m, int x, int y, int w, int mw, int mh, char **items, char *mc,
                  char *ic)
{
    *m = {{KOMENU, 0, 1}, 256, x, y, w, 20, mw, mh, 0, NULL, 0, items, 0, 0, mc, kInk, ic, NULL,
          0, NULL};
}

void pe_text_init(Kttext *t, int x, int y, int cols, char *text, char *bg)
{
    *t = {{KOTEXT, 0, 1}, 0, x, y, cols, 1, kInk, bg, 0, text};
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

void pe_field_redraw(Ktcore *c, Ktitext *f)
{
    if (c && f->hed.id) {
        TKerase(c, 0, f);
        TKdisplay(c, 0, f);
    }
}

void pe_list_count_on(Ktcore *c, PE_LIST *l, Ktbutn **list, Ktbutn *button, Ktitext *field)
{
    pe_list_snapshot(l);
    pr_other_button_off(c, list, button);
    pe_list_keyoff(c, l);
    if (c && field->hed.id)
        TKkeysw(c, &field->hed, 1, 0, 0);
    pt_keyin = &field->hed;
}

void pe_list_count_off(Ktcore *c, PE_LIST *l)
{
    if (c)
        TKkeyoff(c);
    pt_keyin = NULL;
    l->first = 0;
}

void pe_list_frame(PE_LIST *l, int x, int y, int w, int h, int max)
{
    l->h = 17;
    l->max = max;
    l->frame_x = x;
    l->frame_y = y;
    l->frame_w = w;
    l->frame_h = h;
    l->sbar_x = x + w;
    l->sbar_y = y;
    l->sbar_w = 20;
    l->sbar_h = h;
}

void pe_list_count(Ktcore *c, PE_LIST *l, int count)
{
    l->count = count < 0 ? 0 : count > l->max ? l->max : count;
    pe_list_bound(c, l);
}

void pe_label_enter(void);

void pe_list_sub_close(Ktcore *c, PE_LIST *l, const PE_PANEL *p, void (*again)(void))
{
    pe_list_commit(l);
    pe_list_remove(c, l);
    if (c) {
        TKkeyoff(c);
        TKdeleteAll(c);
    }
    pt_keyin = NULL;
    l->first = 0;
    l->editing = -1;
    if (!c)
        return;
    TKentry(c, 1, p->built->tree1);
    TKentry(c, 1, p->built->tree2);
    TKentry(c, 1, tb_entry_contrl);
    pe_label_enter();
    pr_label_disp(fl_edit_mode);
    if (again)
        again();
    TKdisplay(c, 2, NULL);
}

/* ---------------------------------------------------------------- */
/* The data-field, multi-line text and list panels                   */
/* ---------------------------------------------------------------- */

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255";

}  // namespace

/* The sample colours where a record has none: text, background, light
   and dark edge, decoration. */
char *const pe_field_colour_default[5] = {kBlack, kWhite, kWhite, kBlack, kBlack};

void pe_obj_redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

bool pe_obj_shown(void *obj) { return core && obj && ((Ktobj *)obj)->id; }

void pe_obj_enter(void *obj, int type)
{
    if (core && !((Ktobj *)obj)->id && fl_edit_mode == type)
        TKentry(core, 0, obj);
}

/* A sample whose look changed: erased and drawn again on the panel. */
void pe_obj_renew(void *obj)
{
    if (pe_obj_shown(obj)) {
        TKerase(core, 0, obj);
        TKdisplay(core, 0, obj);
    }
}

void pe_obj_remove(void *obj)
{
    if (pe_obj_shown(obj))
        TKdelete(core, 0, obj);
}

/* The write hook of a panel whose store hook writes the record. */
int pe_write_by_store(FILE *fp, void *obj, char *label)
{
    (void)fp;
    (void)obj;
    (void)label;
    return 999;
}

/*
 * pe_field_colours_fill --
 *      The colour variants of a data field's sample, one per display
 *      mode (none, underline, frame, raised, sunk): text, background,
 *      light and dark edge, and with deco the decoration colour.
 *      table has room for six entries (the last ends it).
 */
void pe_field_colours_fill(ST_COLOR_INF *table, bool deco)
{
    static const int modes[5] = {0, 2, 4, 8, 16};
    for (int v = 0; v < 5; v++) {
        ST_COLOR_INF &ci = table[v];
        ci = ST_COLOR_INF();
        ci.mode = modes[v];
        const char *names[5] = {kdShowColour, kBackColour, kLightEdge, kDarkEdge, kdDecoColour};
        ci.cnt = deco ? 5 : 4;
        for (int k = 0; k < ci.cnt; k++) {
            ci.name[k] = names[k];
            ci.slot[k] = k;
        }
    }
    table[5] = ST_COLOR_INF();
}

/*
 * pe_sample_colours --
 *      Show: the panel's sample (extra[0]) takes the colour texts of the
 *      stored object, or the defaults where it has none.
 */
void pe_sample_colours(const PE_PANEL *p, const void *obj)
{
    for (int k = 0; k < p->ncolours; k++) {
        char *text = *(char *const *)((const char *)obj + p->colour_fields[k]);
        *(char **)((char *)p->extra[0] + p->colour_fields[k]) =
            text ? text : pe_field_colour_default[k];
    }
}

/* Colour editing ends: the sample takes slot's colour and is drawn. */
int pe_sample_setter(const PE_PANEL *p, int slot, const char *text)
{
    char **field = (char **)((char *)p->extra[0] + p->colour_fields[slot]);
    int r = pr_color_alloc(field, (char *)text);
    pe_obj_redraw(p->extra[0]);
    return r;
}

/*
 * pe_content_press --
 *      A content button pressed: it becomes the current property button
 *      and, unless the row means nothing for a default object, the
 *      content field takes the keys when it is on the panel.
 */
void pe_content_press(PE_BUILT *b, int row, Ktobj *field)
{
    pr_keyin_chg(b->button_list, &b->buttons[row]);
    if (pr_default_check(core, row))
        return;
    if (pe_obj_shown(field)) {
        TKkeysw(core, field, 1, 0, 0);
        pt_keyin = field;
    }
}

/* The content field begins: its button lights, the others go off. */
void pe_content_begin(Ktcore *c, PE_BUILT *b, int row, Ktobj *field)
{
    Ktbutn *button = &b->buttons[row];
    pr_other_button_off(c, b->button_list, button);
    button->flg = 1;
    pe_obj_redraw(button);
    pt_keyin_button = button;
    pt_keyin = field;
}

/*
 * pe_typed_refused --
 *      Register's size check: content of type for c columns by lines
 *      that would pass the record library's area is refused on row.
 *      Results: 0, or -1 (the refusal shown, the row keeps the keys).
 */
int pe_typed_refused(PE_BUILT *b, int row, int type, long long c, long long lines)
{
    if (pe_typed_need(type, c, lines) > BRVX_AREA_MAX)
        return pe_row_refuse(b, row, bf_error_msg1);
    return 0;
}

/* Register: the working object into the record's object, whose own
   header (its list entry and flags) stays. */
void pe_object_take(const PE_PANEL *p, void *obj)
{
    Ktobj hed = *(Ktobj *)obj;
    memcpy(obj, p->work, (size_t)p->obj_size);
    *(Ktobj *)obj = hed;
}
