/*
 * itemedit.cpp - the pane item editor of the new-menu family and the live
 * image of the pane it edits.  The editor works on a copy of the pane's
 * buffered item table: type, text, id, selectable state and sub-pane of
 * the selected item, the item count, insert, column insert and delete;
 * "戻る" commits the copy into the pane's table, "取消" starts again from
 * it.  The image is made of ordinary toolkit objects (rectangle, buttons,
 * display-only data fields, lines, meshes, pointer and motion areas, two
 * polygons for the cursor) in the drawing panel of a canvas, laid out in
 * columns and rows as the toolkit lays out a menu pane, and rebuilt from
 * the working table after every change.
 */
#include "nmenu.h"
#include "nmtexts.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

Ktmitem *tb_nmenu_w_item;
NMENU_ITEM_DATA *tb_nmenu_w_item2;
int tb_nmenu_item_list_select_id;
Ktmitem *bf_nmenu_item;
int nmenu_item_type, nmenu_item_flg;
int fl_item_err_chk;
Ktcore *nmenu_canv_core;
NMENU_IMAGE_DATA tb_image_data;
int fl_nmenu_image_free;
int tb_item_w;
char tb_nmenu_item_cnt_in_dat[8];
char tb_nmenu_item_sym_in_dat[514];
char tb_nmenu_item_id_in_dat[162];
char tb_nmenu_item_sub_txt_dat[PE_NMENU_LABEL];

namespace {

char kGray[] = "#192192192", kBlack[] = "#000000000", kWhite[] = "#255255255",
     kLight[] = "#168168168", kDark[] = "#084084084", kBlue[] = "#000000255",
     kBack[] = "back", kEmpty[] = "", kItemText[] = "ITEM";
char kTag[] = "MPane Image";

/* The mesh over a greyed item: rows alternately set and clear. */
char messyu_bits[60] = {
    (char)0xff, (char)0xff, 0x0f, 0, 0, 0, (char)0xff, (char)0xff, 0x0f, 0, 0, 0,
    (char)0xff, (char)0xff, 0x0f, 0, 0, 0, (char)0xff, (char)0xff, 0x0f, 0, 0, 0,
    (char)0xff, (char)0xff, 0x0f, 0, 0, 0, (char)0xff, (char)0xff, 0x0f, 0, 0, 0,
    (char)0xff, (char)0xff, 0x0f, 0, 0, 0, (char)0xff, (char)0xff, 0x0f, 0, 0, 0,
    (char)0xff, (char)0xff, 0x0f, 0, 0, 0, (char)0xff, (char)0xff, 0x0f, 0, 0, 0};

int select_cb(Ktcore *c, int x, int y, int type, Ktpoit *poit)
{
    return pr_nmenu_item_select(c, x, y, type, poit);
}
int drag_cb(Ktcore *c, int x, int y, Ktmove *move)
{
    (void)move;
    return pr_nmenu_item_select2(c, x, y);
}

/* Templates copied into each build. */
const Ktrect waku_base = {{KORECT, 0, 1}, 2, 0, 0, 0, 0, 1, kGray, kBlack, kBlue};
const Ktbutn title_base = {{KOBUTN, 0, 1}, 0, 0, 0, 0, 0, 2, 0, NULL, kGray, kGray, kWhite,
                           kBlack, kBlack, kBlack, 0, NULL, NULL, 0, NULL, NULL};
const Ktdata3 sym_base = {{KODATA3, 0, 1}, 0, 0, 0, 0, 0, 256, 1, 0, kBlack, kBack, kWhite,
                          kBlack, 0, 0, 8, 0, 0, 0, 0, -1, 0, 0, NULL, 2, -2, -2, NULL, NULL,
                          NULL, 0, NULL, NULL, 0, NULL, NULL};
const Ktline sub1_base = {{KOLINE, 0, 1}, 0, GXcopy, 0, 0, kBlack, 3, NULL};
const Ktline sub2_base = {{KOLINE, 0, 1}, 0, GXcopy, 0, 0, kBlack, 2, NULL};
const Ktbutn bit_base = {{KOBUTN, 0, 1}, 0, 0, 0, 0, 0, 2, -2, NULL, kGray, kGray, kWhite,
                         kBlack, kBlack, kBlack, 29, NULL, NULL, 0, NULL, NULL};
const Ktpoit point_base = {{KOPOIT, 0, 1}, 256, 0, 0, 0, 0, 0, select_cb, NULL};
const Ktmove move_base = {{KOMOVE, 0, 1}, 256, 0, 0, 0, 0, drag_cb, NULL};
const Ktnrect messyu_base = {{KONRECT, 0, 1}, 2, GXcopy, 0, 0, 0, kBlack, kBlack, 2, 3,
                             messyu_bits, 20, 20, 2, kGray, kGray, 0, 0, 0, 0};

XPoint cursor_pts1[6], cursor_pts2[6];
Ktpoly tb_image_cursor1 = {{KOPOLY, 0, 1}, 0, GXcopy, 0, 0, 6, cursor_pts1, kWhite, kWhite};
Ktpoly tb_image_cursor2 = {{KOPOLY, 0, 1}, 0, GXcopy, 0, 0, 6, cursor_pts2, kBlack, kBlack};

int image_built_count;      /* items of the last build */
int first_w, first_h;       /* the first cell of the last build */
int title_h;

void redraw(void *obj)
{
    if (core && obj && ((Ktobj *)obj)->id)
        TKdisplay(core, 0, obj);
}

/* ---------------------------------------------------------------- */
/* The editor's objects                                              */
/* ---------------------------------------------------------------- */

int button_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int keyin_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int keyin_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int count_begin(Ktcore *c, Ktitext *f);
int count_end(Ktcore *c, Ktitext *f, int key);
int data_begin(Ktcore *c, Ktidata *f, int mask);
int data_end(Ktcore *c, Ktidata *f, int key, char *text);
int type_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int flg_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

enum { B_BACK, B_COLINS, B_INS, B_DEL, B_CANCEL };
enum { K_COUNT, K_SYM, K_ID };

Ktrect cover = {{KORECT, 0, 1}, 0, 0, 20, 800, 380, 0, kGray, kGray, kGray};
#define CTRL(text, x, y, id)                                                                       \
    {{KOBUTN, 0, 1}, 0, x, y, 50, 20, 2, 0, text, kLight, kLight, kWhite, kBlack, kBlack,         \
     kBlack, id, button_cb, NULL, 0, NULL, NULL}
Ktbutn controls[5] = {CTRL(kMpBack, 730, 20, B_BACK), CTRL(kMiColIns, 580, 40, B_COLINS),
                      CTRL(kMiIns, 630, 40, B_INS), CTRL(kMpDelete, 680, 40, B_DEL),
                      CTRL(kMpCancel, 730, 40, B_CANCEL)};
#undef CTRL
Ktcanv canvas = {{KOCANV, 0, 1}, 1, 500, 70, 270, 280, 2, 0, 0, 0, 0, kBack, kGray, kWhite,
                 kDark, NULL};

#define KEYBTN(text, y, id)                                                                        \
    {{KOBUTN, 0, 1}, 1, 20, y, 150, 20, 2, 0, text, kLight, kLight, kWhite, kBlack, kBlack,       \
     kBlack, id, keyin_on, keyin_off, 0, NULL, NULL}
int colour_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
Ktbutn colour_button = {{KOBUTN, 0, 1}, 0, 20, 140, 150, 20, 2, 0, kMiColour, kLight, kLight,
                        kWhite, kBlack, kBlack, kBlack, 0, colour_on, NULL, 0, NULL, NULL};
Ktbutn count_button = KEYBTN(kMiCount, 40, K_COUNT);
Ktbutn sym_button = KEYBTN(kMiSym, 100, K_SYM);
Ktbutn id_button = KEYBTN(kNmId, 240, K_ID);
#undef KEYBTN
Ktitext count_field = {{KOITEXT, 0, 1}, 1, 200, 42, 3, 1, kBlack, kGray, 0,
                       tb_nmenu_item_cnt_in_dat, K_COUNT, count_begin, count_end, 0, NULL};
Ktidata sym_field = {{KOIDATA, 0, 1}, 1, 200, 102, 230, 17, 127, 0, kBlack, kWhite, kWhite,
                     kBlack, 1, 8, 0, (int *)tb_nmenu_item_sym_in_dat, K_SYM, data_begin,
                     data_end, 0, NULL, NULL};
Ktidata id_field = {{KOIDATA, 0, 1}, 1, 200, 242, 230, 17, 32, 0, kBlack, kWhite, kWhite,
                    kBlack, 1, 7, 0, (int *)tb_nmenu_item_id_in_dat, K_ID, data_begin, data_end,
                    0, NULL, NULL};

#define LABEL(text, y)                                                                             \
    {{KOBUTN, 0, 1}, 0, 20, y, 150, 20, 2, 0, text, kLight, kLight, kWhite, kBlack, kBlack,       \
     kBlack, 0, NULL, NULL, 0, NULL, NULL}
Ktbutn type_label = LABEL(kMiType, 180);
Ktbutn state_label = LABEL(kMiState, 280);
#undef LABEL
#define TOGGLE(text, x, y, v, cb)                                                                  \
    {{KOBUTN, 0, 1}, 1, x, y, 90, 20, 2, 0, text, kLight, kLight, kWhite, kBlack, kBlack, kBlack, \
     v, cb, pr_nmenu_not_button_off, 0, NULL, NULL}
Ktbutn type_toggles[7] = {
    TOGGLE(kMiText, 200, 180, 1, type_on),      TOGGLE(kMiBitmap, 290, 180, 2, type_on),
    TOGGLE(kMiCascade, 380, 180, 3, type_on),   TOGGLE(kMiHeading, 200, 200, 4, type_on),
    TOGGLE(kMiSeparator, 290, 200, 7, type_on), TOGGLE(kMiBlank, 380, 200, 6, type_on),
    TOGGLE(kMiBreak, 200, 220, 5, type_on)};
Ktbutn flg_toggles[2] = {TOGGLE(kMiYes, 200, 280, 1, flg_on), TOGGLE(kMiNo, 290, 280, 0, flg_on)};
#undef TOGGLE
Ktbutn sub_button = {{KOBUTN, 0, 1}, 1, 20, 320, 150, 20, 2, 0, kMiSub, kLight, kLight, kWhite,
                     kBlack, kBlack, kBlack, 0, pr_mpane_list_open, pr_mpane_list_open, 0, NULL,
                     NULL};
Kttext sub_display = {{KOTEXT, 0, 1}, 0, 200, 322, 32, 1, kBlack, kGray, 0,
                      tb_nmenu_item_sub_txt_dat};
Ktpoit sub_point = {{KOPOIT, 0, 1}, 256, 170, 320, 256, 20, 0, pr_mpane_list_point, NULL};

Ktobj *group_base[] = {&controls[0].hed, &controls[1].hed, &controls[2].hed, &controls[3].hed,
                       &controls[4].hed, &count_button.hed, &count_field.hed, NULL};
Ktobj *group_toggles[] = {&type_label.hed,      &type_toggles[0].hed, &type_toggles[1].hed,
                          &type_toggles[2].hed, &type_toggles[3].hed, &type_toggles[4].hed,
                          &type_toggles[5].hed, &type_toggles[6].hed, NULL};
Ktobj *group_symbol[] = {&sym_button.hed, &sym_field.hed, &colour_button.hed, NULL};
Ktobj *group_state[] = {&state_label.hed, &flg_toggles[0].hed, &flg_toggles[1].hed, NULL};
Ktobj *group_id[] = {&id_button.hed, &id_field.hed, NULL};
Ktobj *group_sub[] = {&sub_button.hed, &sub_display.hed, &sub_point.hed, NULL};
Ktbutn *key_buttons[] = {&count_button, &sym_button, &id_button, NULL};
Ktobj *key_fields[] = {&count_field.hed, &sym_field.hed, &id_field.hed};

void group(Ktobj **g, bool on)
{
    for (int i = 0; g[i]; i++) {
        if (on) {
            g[i]->flag |= 1;
            if (core && !g[i]->id)
                TKentry(core, 0, g[i]);
            else
                redraw(g[i]);
        } else {
            if (core && g[i]->id)
                TKdelete(core, 0, g[i]);
            g[i]->flag &= ~1L;
        }
    }
}

bool has_symbol(int t) { return t == 1 || t == 2 || t == 3 || t == 4 || t == 7; }
bool has_state(int t) { return t == 1 || t == 2 || t == 3; }

/* ---------------------------------------------------------------- */
/* Key entry of the item screen                                      */
/* ---------------------------------------------------------------- */

int keyed = -1;     /* the field that has the keys, -1 none */

void key_end(void)
{
    if (keyed >= 0 && core)
        TKkeyoff(core);
    for (Ktbutn **b = key_buttons; *b; b++)
        if ((*b)->flg) {
            (*b)->flg = 0;
            redraw(*b);
        }
    keyed = -1;
}

/* A field's end operation by its id; 0 accepted, -1 refused (the field
   keeps the keys). */
int field_end(int id)
{
    if (id == K_COUNT)
        return pr_nmenu_item_cnt_end(core, &count_field);
    if (id == K_SYM)
        return pr_nmenu_item_sym_end(core, &sym_field, 13, tb_nmenu_item_sym_in_dat);
    return pr_nmenu_item_id_end(core, &id_field);
}

int keyin_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    int id = (int)b->bid;
    pr_other_button_off(c, key_buttons, b);
    if (keyed >= 0 && keyed != id && c)
        TKkeyoff(c);
    keyed = id;
    if (c && key_fields[id]->id)
        TKkeysw(c, key_fields[id], 1, 0, 0);
    return 0;
}

/* Releasing a pressed key-in button ends the entry as Return would. */
int keyin_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    int id = (int)b->bid;
    if (c)
        TKkeyoff(c);
    keyed = -1;
    if (field_end(id) != 0) {
        b->flg = 1;
        redraw(b);
        keyed = id;
        if (c && key_fields[id]->id)
            TKkeysw(c, key_fields[id], 1, 0, 0);
    }
    return 0;
}

/* "項目表示色設定": a press ends key entry, the release opens colour
   editing of the selected item. */
int colour_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    if (type == 4) {
        key_end();
        return 0;
    }
    return pr_nmenu_color_button_on(c, b, type, mask, x, y);
}

void field_begin(int id)
{
    pr_other_button_off(core, key_buttons, key_buttons[id]);
    key_buttons[id]->flg = 1;
    redraw(key_buttons[id]);
    keyed = id;
}

int count_begin(Ktcore *c, Ktitext *f)
{
    (void)c;
    field_begin((int)f->id);
    return 0;
}

int count_end(Ktcore *c, Ktitext *f, int key)
{
    (void)key;
    return pr_nmenu_item_cnt_end(c, f) == 0 ? 0 : -1;
}

int data_begin(Ktcore *c, Ktidata *f, int mask)
{
    (void)c;
    (void)mask;
    field_begin((int)f->id);
    return 0;
}

int data_end(Ktcore *c, Ktidata *f, int key, char *text)
{
    if (f == &sym_field)
        return pr_nmenu_item_sym_end(c, f, key, text) == 0 ? 0 : 0x12345678;
    return pr_nmenu_item_id_end(c, f) == 0 ? 0 : 0x12345678;
}

/* The field keeps the keys after a refusal. */
void keep_keys(int id)
{
    key_buttons[id]->flg = 1;
    redraw(key_buttons[id]);
    keyed = id;
    if (core && key_fields[id]->id)
        TKkeysw(core, key_fields[id], 1, 0, 0);
}

void accepted(int id)
{
    key_buttons[id]->flg = 0;
    redraw(key_buttons[id]);
    redraw(key_fields[id]);
    keyed = -1;
}

/* ---------------------------------------------------------------- */
/* Item tables                                                       */
/* ---------------------------------------------------------------- */

Ktmitem tb_item_base = {1, kBlack, kItemText, NULL, 0, 1};

/*
 * tbl_make --
 *      Fill entries first to end - 1 of to, then the end entry: mode 1
 *      copies entry by entry, 2 fills from the one item from, 3 inserts
 *      end - count copies of the selected item right after it, 4 skips
 *      the selected item once.
 */
void tbl_make(Ktmitem *to, Ktmitem *from, int first, int end, int mode)
{
    int sel = tb_nmenu_item_list_select_id;
    int k = end - tb_nmenu_item_cnt, src = first;
    for (int i = first; i < end;) {
        switch (mode) {
        case 1:
            pr_nmenu_item_copy(&to[i], &from[i]);
            i++;
            break;
        case 2:
            pr_nmenu_item_copy(&to[i], from);
            i++;
            break;
        case 3:
            pr_nmenu_item_copy(&to[i++], &from[src]);
            if (src == sel)
                for (int j = 0; j < k && i < end; j++)
                    pr_nmenu_item_copy(&to[i++], &from[sel]);
            src++;
            break;
        default:
            if (src == sel)
                src++;
            pr_nmenu_item_copy(&to[i++], &from[src++]);
            break;
        }
    }
    to[end].type = 0;
    if (mode == 4 && tb_nmenu_item_list_select_id >= end)
        tb_nmenu_item_list_select_id = end - 1;
}

}  // namespace

/*
 * pr_nmenu_item_image_malloc --
 *      Item images for count items, made from the templates (the old
 *      ones released).  Results: 0, -1 when memory ran out (none made).
 */
int pr_nmenu_item_image_malloc(NMENU_IMAGE_DATA *image, int count)
{
    pr_nmenu_item_image_free(image);
    if (count <= 0)
        return 0;
    char *p = NULL;
    if (pr_malloc(&p, count * (int)sizeof(NMENU_IMAGE_ITEM), kTag) != 0 || !p)
        return -1;
    image->item = (NMENU_IMAGE_ITEM *)p;
    image->move = move_base;
    for (int i = 0; i < count; i++) {
        NMENU_IMAGE_ITEM *it = &image->item[i];
        it->sym = sym_base;
        it->sym.data = (int *)it->data;
        it->sub1 = sub1_base;
        it->sub1.pt = it->pt1;
        it->sub2 = sub2_base;
        it->sub2.pt = it->pt2;
        it->bit = bit_base;
        it->point = point_base;
        it->point.pid = (XID)i;
        it->messyu = messyu_base;
    }
    image->count = count;
    fl_nmenu_image_free = 1;
    return 0;
}

int pr_nmenu_item_image_free(NMENU_IMAGE_DATA *image)
{
    if (image->item)
        pr_free((char *)image->item, kTag);
    image->item = NULL;
    image->count = 0;
    fl_nmenu_image_free = 0;
    return 0;
}

int pr_nmenu_item_font_size_get(int font)
{
    Ktcore *c = core;
    if (!c || font < 0 || font > 255 || !c->fnt)
        return 7;
    int w = c->fnt[font & ~1].w;
    return w > 0 ? w : 7;
}

/* Bytes and columns of the character at s: a half-width katakana (0x8E
   and its byte) counts one column, other two-byte characters two. */
static int char_at(const unsigned char *s, int *cols)
{
    if (s[0] == 0x8e && s[1]) {
        *cols = 1;
        return 2;
    }
    if (s[0] == 0x8f && s[1] && s[2]) {
        *cols = 2;
        return 3;
    }
    if (s[0] >= 0x80 && s[1]) {
        *cols = 2;
        return 2;
    }
    *cols = 1;
    return 1;
}

/*
 * pr_nmenu_item_image_sym_make --
 *      The text field of an item over its cell: the text fitted to the
 *      columns of the base cell width (two columns fewer for a cascade,
 *      which gets two blanks for its arrow after a cut).
 */
int pr_nmenu_item_image_sym_make(Ktmitem *item, NMENU_IMAGE_ITEM *im, int x, int y, int w, int h)
{
    Ktdata3 *f = &im->sym;
    f->x = x;
    f->y = y;
    f->w = w;
    f->h = h;
    f->font = bf_nmenu_panel.font;
    f->fc = item->sc ? item->sc : kBlack;
    f->bc = tb_image_data.waku.c1;
    f->mode = (item->type == 4 || item->type == 7) ? 2 : 0;
    if (item->type == 7) {
        f->h = h / 2;
        f->hc = tb_image_data.title.hc2;
        f->sc = tb_image_data.title.hc1;
        im->data[0] = '\0';
        f->c = 1;
        return 0;
    }
    f->hc = tb_image_data.title.hc1;
    f->sc = tb_image_data.title.hc2;
    const char *text = item->sym ? item->sym : "";
    snprintf(im->data, sizeof im->data, "%s", text);
    int a = pr_nmenu_item_font_size_get(bf_nmenu_panel.font);
    int avail = (tb_item_w - 4) / a - (item->type == 3 ? 2 : 0);
    if (avail < 0)
        avail = 0;
    int width = 0;
    for (const unsigned char *p = (const unsigned char *)im->data; *p; p++)
        if (*p != 0x8e)
            width++;
    if (width <= avail) {
        f->c = width > 0 ? width : 1;
        return 0;
    }
    if (avail == 0) {
        im->data[0] = '\0';
        f->c = 1;
        return 0;
    }
    int bytes = 0, cols = 0;
    const unsigned char *s = (const unsigned char *)im->data;
    while (s[bytes]) {
        int cw = 0, n = char_at(s + bytes, &cw);
        if (cols + cw > avail)
            break;
        cols += cw;
        bytes += n;
    }
    im->data[bytes] = '\0';
    if (item->type == 3 && bytes + 3 <= (int)sizeof im->data) {
        strcat(im->data, "  ");
        f->c = bytes + 2;
    } else {
        f->c = bytes > 0 ? bytes : 1;
    }
    return 0;
}

/* The cascade arrow at the cell's right, clipped at the frame's left. */
int pr_nmenu_item_image_sub_make(NMENU_IMAGE_ITEM *im, int x, int y, int w, int h)
{
    int a = pr_nmenu_item_font_size_get(bf_nmenu_panel.font);
    int tx = x + w - 4, ty = y + h / 2 - 2;
    int bx = tx - 2 * (a - 1), top = ty - a + 2, bottom = ty + a - 1;
    im->pt1[0] = {(short)tx, (short)ty};
    im->pt1[1] = {(short)bx, (short)top};
    im->pt1[2] = {(short)bx, (short)bottom};
    im->pt2[0] = {(short)tx, (short)ty};
    im->pt2[1] = {(short)bx, (short)bottom};
    im->sub1.col = tb_image_data.title.hc2;
    im->sub2.col = tb_image_data.title.hc1;
    if (bx <= 20)
        pr_nmenu_item_image_sub_hosei(im, a);
    return 0;
}

int pr_nmenu_item_image_sub_hosei(NMENU_IMAGE_ITEM *im, int a)
{
    int left = 2 * (a - 1), up = a - 2, down = a - 1;
    int tx = im->pt1[0].x, ty = im->pt1[0].y;
    if (left <= 0)
        return 0;
    im->pt1[1] = {21, (short)(ty - up * (tx - 21) / left)};
    im->pt1[2] = im->pt1[1];
    im->pt2[1] = {21, (short)(ty + down * (tx - 21) / left)};
    return 0;
}

/* The flat button of a bitmap, blank or column-break cell; -1 when it
   reaches below the frame. */
int pr_nmenu_item_image_bit_make(Ktmitem *item, NMENU_IMAGE_ITEM *im, int x, int y, int w, int h)
{
    Ktbutn *b = &im->bit;
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = h;
    b->pc1 = b->pc2 = b->hc1 = b->hc2 = tb_image_data.waku.c1;
    b->sc1 = b->sc2 = item->sc ? item->sc : kBlack;
    b->sym = item->type == 2 && item->sym ? item->sym : kEmpty;
    b->font = item->type == 2 ? -2 : 0;
    Ktrect *f = &tb_image_data.waku;
    return f->y + f->h < y + h ? -1 : 0;
}

/* The bevel cursor: two polygons around a cell of w by h at its origin. */
int pr_nmenu_item_cursor_make(int x, int y, int w, int h)
{
    XPoint p1[6] = {{0, 0}, {(short)w, 0}, {(short)(w - 1), 1}, {1, 1}, {1, (short)(h - 1)},
                    {0, (short)h}};
    XPoint p2[6] = {{(short)w, (short)h}, {(short)w, 0},          {(short)(w - 1), 1},
                    {(short)(w - 1), (short)(h - 1)}, {1, (short)(h - 1)}, {0, (short)h}};
    memcpy(cursor_pts1, p1, sizeof p1);
    memcpy(cursor_pts2, p2, sizeof p2);
    tb_image_cursor1.x = tb_image_cursor2.x = x;
    tb_image_cursor1.y = tb_image_cursor2.y = y;
    return 0;
}

/*
 * pr_nmenu_item_image_xywh_set --
 *      The grid of the working table: columns (column breaks + 1), rows
 *      (the most non-break items of a column), base cell size and its
 *      remainders.  Results: 0.
 */
int pr_nmenu_item_image_xywh_set(int W, int H, int *cols, int *rows, int *bw, int *wr, int *bh,
                                 int *hr)
{
    int c = 1, r = 0, most = 0;
    for (int i = 0; i < tb_nmenu_item_cnt; i++) {
        if (tb_nmenu_w_item[i].type == 5) {
            c++;
            r = 0;
        } else if (++r > most) {
            most = r;
        }
    }
    *cols = c;
    *rows = most;
    *bw = W / c;
    *wr = W % c;
    *bh = most > 0 ? (H - title_h) / most : 0;
    *hr = most > 0 ? (H - title_h) % most : 0;
    return 0;
}

/*
 * pr_nmenu_item_image_make --
 *      Build the image from the working table and the pane editor's
 *      width, height, title and colours.  Results: 0.
 */
int pr_nmenu_item_image_make(void)
{
    PE_BUILT *pb = pe_mpane_panel.built;
    int W = atoi(pb->texts[MP_W]), H = atoi(pb->texts[MP_H]);
    Ktrect *f = &tb_image_data.waku;
    *f = waku_base;
    f->x = 20;
    f->y = 20;
    f->w = W + 2;
    f->h = H + 2;
    f->c1 = bf_nmenu_panel.pc ? bf_nmenu_panel.pc : kGray;
    title_h = fl_nmenu_panel_title ? 20 : 0;
    Ktbutn *t = &tb_image_data.title;
    *t = title_base;
    t->x = 21;
    t->y = 21;
    t->w = f->w - 2;
    t->h = title_h;
    t->sym = pb->texts[MP_TITLE];
    t->pc1 = t->pc2 = f->c1;
    t->hc1 = bf_nmenu_panel.hc ? bf_nmenu_panel.hc : kWhite;
    t->hc2 = bf_nmenu_panel.bc ? bf_nmenu_panel.bc : kBlack;
    t->sc1 = t->sc2 = bf_nmenu_nmenu_button.sc1 ? bf_nmenu_nmenu_button.sc1 : kBlack;
    tb_image_cursor1.c1 = tb_image_cursor1.c2 = t->hc1;
    tb_image_cursor2.c1 = tb_image_cursor2.c2 = t->hc2;
    canvas.cw = f->w + 40;
    canvas.ch = f->h + 40;
    image_built_count = 0;
    first_w = first_h = 0;
    if (!tb_nmenu_w_item || !tb_image_data.item)
        return 0;
    Ktmove *m = &tb_image_data.move;
    m->x = 21;
    m->y = 21 + title_h;
    m->w = t->w;
    m->h = f->h - title_h;
    int cols, rows, bw, wr, bh, hr;
    pr_nmenu_item_image_xywh_set(W, H, &cols, &rows, &bw, &wr, &bh, &hr);
    tb_item_w = bw;
    pr_nmenu_item_cursor_make(21, 21 + title_h, bw, bh);
    int c = 0, r = 0, x = 21, y = 21 + title_h, sel_x = x, sel_y = y;
    int sel_w = bw, sel_h = bh;
    bool overflow = false;
    int n = tb_nmenu_item_cnt < tb_image_data.count ? tb_nmenu_item_cnt : tb_image_data.count;
    for (int i = 0; i < n; i++) {
        Ktmitem *item = &tb_nmenu_w_item[i];
        NMENU_IMAGE_ITEM *im = &tb_image_data.item[i];
        int cw = bw + (c < wr ? 1 : 0), ch = bh + (r < hr ? 1 : 0);
        if (i == 0) {
            first_w = cw;
            first_h = ch;
        }
        if (i == tb_nmenu_item_list_select_id) {
            sel_x = x;
            sel_y = y;
            sel_w = cw;
            sel_h = ch;
        }
        im->point.x = im->messyu.x = x;
        im->point.y = im->messyu.y = y;
        im->point.w = im->messyu.w = cw;
        im->point.h = im->messyu.h = ch;
        im->messyu.pf = f->c1;
        im->inside = 1;
        switch (item->type) {
        case 1:
        case 3:
        case 4:
        case 7:
            pr_nmenu_item_image_sym_make(item, im, x, y, cw, ch);
            if (item->type == 3)
                pr_nmenu_item_image_sub_make(im, x, y, cw, ch);
            y += ch;
            r++;
            break;
        case 2:
        case 6:
            pr_nmenu_item_image_bit_make(item, im, x, y, cw, ch);
            y += ch;
            r++;
            break;
        case 5:
            if (pr_nmenu_item_image_bit_make(item, im, x, y, cw, ch) != 0) {
                overflow = true;
                im->inside = 0;
            }
            x += cw;
            y = 21 + title_h;
            r = 0;
            c++;
            break;
        default:
            break;
        }
    }
    image_built_count = n;
    (void)sel_w;
    (void)sel_h;
    tb_image_cursor1.x = tb_image_cursor2.x = sel_x;
    tb_image_cursor1.y = tb_image_cursor2.y = sel_y;
    if (sel_y + bh > f->y + f->h)
        tb_image_cursor1.y = tb_image_cursor2.y = sel_y + 1;
    if (overflow) {
        canvas.ch += first_h;
        m->h += first_h;
    }
    return 0;
}

/* The objects of item i that go on the drawing panel. */
static int item_objects(int i, Ktobj **out)
{
    int n = 0;
    Ktmitem *item = &tb_nmenu_w_item[i];
    NMENU_IMAGE_ITEM *im = &tb_image_data.item[i];
    switch (item->type) {
    case 2:
    case 6:
        out[n++] = &im->bit.hed;
        break;
    case 3:
        out[n++] = &im->sym.hed;
        out[n++] = &im->sub1.hed;
        out[n++] = &im->sub2.hed;
        break;
    case 5:
        if (im->inside)
            out[n++] = &im->bit.hed;
        break;
    case 1:
    case 4:
    case 7:
        out[n++] = &im->sym.hed;
        break;
    default:
        break;
    }
    if (item->flg == 0 && (item->type == 1 || item->type == 2 || item->type == 3))
        out[n++] = &im->messyu.hed;
    out[n++] = &im->point.hed;
    out[n] = NULL;
    return n;
}

/*
 * pr_nmenu_item_image_entry --
 *      Enter the image in panel: the frame, the items' objects, the drag
 *      area and the cursor, and the title.  Results: 0.
 */
int pr_nmenu_item_image_entry(Ktcore *panel)
{
    if (!panel)
        return 0;
    TKentry(panel, 0, &tb_image_data.waku);
    if (tb_nmenu_w_item && image_built_count > 0 && first_w > 0 && first_h > 0) {
        for (int i = 0; i < image_built_count; i++) {
            Ktobj *objs[8];
            item_objects(i, objs);
            for (int k = 0; objs[k]; k++)
                TKentry(panel, 0, objs[k]);
        }
        TKentry(panel, 0, &tb_image_data.move);
        TKentry(panel, 0, &tb_image_cursor1);
        TKentry(panel, 0, &tb_image_cursor2);
    }
    if (fl_nmenu_panel_title)
        TKentry(panel, 0, &tb_image_data.title);
    return 0;
}

/* Remove what the entry put in panel (everything of the image). */
int pr_nmenu_item_image_delete(Ktcore *panel)
{
    if (!panel)
        return 0;
    TKdeleteAll(panel);
    return 0;
}

/* ---------------------------------------------------------------- */
/* The editor                                                        */
/* ---------------------------------------------------------------- */

namespace {

void image_rebuild(void)
{
    pr_nmenu_item_image_delete(nmenu_canv_core);
    pr_nmenu_item_image_make();
    if (core && canvas.hed.id) {
        TKdisplay(core, 0, &canvas);
        nmenu_canv_core = TKcanvcore(&canvas);
    }
    pr_nmenu_item_image_entry(nmenu_canv_core);
    if (nmenu_canv_core)
        TKdisplay(nmenu_canv_core, 2, NULL);
}

void count_show(void)
{
    snprintf(tb_nmenu_item_cnt_in_dat, sizeof tb_nmenu_item_cnt_in_dat, "%d", tb_nmenu_item_cnt);
    if (core && count_field.hed.id) {
        TKerase(core, 0, &count_field);
        TKdisplay(core, 0, &count_field);
    }
}

/* The working table and its image for count items, copied from the
   pane's table.  0, or -1 when memory ran out (nothing changed). */
int working_from_pane(void)
{
    int n = tb_nmenu_item_cnt;
    Ktmitem *t = NULL;
    NMENU_ITEM_DATA *b = NULL;
    NMENU_IMAGE_DATA img = {};
    if (pr_mitem_malloc(&t, &b, n) != 0 || pr_nmenu_item_image_malloc(&img, n) != 0) {
        pr_mitem_free(&t, &b);
        fputc('\a', stderr);
        return -1;
    }
    pr_mitem_free(&tb_nmenu_w_item, &tb_nmenu_w_item2);
    pr_nmenu_item_image_free(&tb_image_data);
    tb_nmenu_w_item = t;
    tb_nmenu_w_item2 = b;
    tb_image_data.item = img.item;
    tb_image_data.count = img.count;
    tb_image_data.move = img.move;
    fl_nmenu_image_free = 1;
    tb_nmenu_item_list_select_id = 0;
    tbl_make(tb_nmenu_w_item, tb_nmenu_item, 0, n, 1);
    return 0;
}

}  // namespace

/*
 * pr_nmenu_item_tbl_hosei --
 *      The working table and image for a new count: an empty table is
 *      filled from the library's default pane's first item, a larger
 *      count inserts copies of the selected item after it, a smaller one
 *      drops the selected item (and what lies past the count).  A column
 *      break left last becomes a blank cell.  Results: 0, or -1 when
 *      memory ran out (BEL; nothing changed).
 */
int pr_nmenu_item_tbl_hosei(int count)
{
    if (count < 0 || count > PE_MPANE_ITEMS)
        return -1;
    Ktmitem *t = NULL;
    NMENU_ITEM_DATA *b = NULL;
    NMENU_IMAGE_DATA img = {};
    if (pr_mitem_malloc(&t, &b, count) != 0 || pr_nmenu_item_image_malloc(&img, count) != 0) {
        pr_mitem_free(&t, &b);
        fputc('\a', stderr);
        return -1;
    }
    if (count > 0) {
        if (tb_nmenu_item_cnt == 0) {
            Ktmitem *from = tb_mpane_def.item ? &tb_mpane_def.item[0] : &tb_item_base;
            tbl_make(t, from, 0, count, 2);
            tb_nmenu_item_list_select_id = 0;
        } else {
            tbl_make(t, tb_nmenu_w_item, 0, count, count > tb_nmenu_item_cnt ? 3 : 4);
        }
        if (t[count - 1].type == 5)
            t[count - 1].type = 6;
    }
    pr_mitem_free(&tb_nmenu_w_item, &tb_nmenu_w_item2);
    pr_nmenu_item_image_free(&tb_image_data);
    tb_nmenu_w_item = t;
    tb_nmenu_w_item2 = b;
    tb_image_data.item = img.item;
    tb_image_data.count = img.count;
    tb_image_data.move = img.move;
    fl_nmenu_image_free = count > 0;
    tb_nmenu_item_cnt = count;
    return 0;
}

/* Adjust the property groups to a type and selectable state. */
int pr_nmenu_item_disp_type_change(int type, int flg)
{
    if (tb_nmenu_item_cnt <= 0) {
        group(group_toggles, false);
        return 0;
    }
    redraw(&count_field);
    group(group_toggles, true);
    group(group_symbol, has_symbol(type));
    group(group_state, has_state(type));
    group(group_id, has_state(type) && flg == 1);
    group(group_sub, type == 3 && flg == 1);
    nmenu_item_type = type;
    nmenu_item_flg = flg;
    return 0;
}

/* Show an item's properties. */
int pr_nmenu_item_disp_set(int item)
{
    tb_nmenu_item_list_select_id = item;
    count_show();
    if (tb_nmenu_item_cnt <= 0 || !tb_nmenu_w_item)
        return 0;
    Ktmitem *it = &tb_nmenu_w_item[item];
    bf_nmenu_item = it;
    if (core && sub_display.hed.id)
        TKerase(core, 0, &sub_display);
    snprintf(tb_nmenu_item_sym_in_dat, sizeof tb_nmenu_item_sym_in_dat, "%s",
             it->sym ? it->sym : "");
    for (Ktbutn &t : type_toggles) {
        t.flg = (int)t.bid == it->type ? 1 : 0;
        redraw(&t);
    }
    snprintf(tb_nmenu_item_id_in_dat, sizeof tb_nmenu_item_id_in_dat, "%s",
             it->id ? (char *)(uintptr_t)it->id : "");
    flg_toggles[0].flg = it->flg == 1 ? 1 : 0;
    flg_toggles[1].flg = it->flg == 1 ? 0 : 1;
    pe_cut_text(tb_nmenu_item_sub_txt_dat, it->pane ? (char *)it->pane : "",
                PE_NMENU_LABEL - 1);
    /* a column break cannot end the table */
    type_toggles[6].flg = item == tb_nmenu_item_cnt - 1 ? -1 : type_toggles[6].flg;
    for (Ktobj *o : {&sym_field.hed, &id_field.hed, &sub_display.hed, &flg_toggles[0].hed,
                     &flg_toggles[1].hed, &type_toggles[6].hed})
        redraw(o);
    return 0;
}

static void show_selected(void)
{
    int sel = tb_nmenu_item_list_select_id;
    pr_nmenu_item_disp_set(sel);
    Ktmitem *it = tb_nmenu_w_item ? &tb_nmenu_w_item[sel] : NULL;
    pr_nmenu_item_disp_type_change(it ? it->type : 0, it ? it->flg : 0);
}

/*
 * pr_nmenu_item_color_set --
 *      The end of colour editing in the pane editors: on the item screen
 *      the selected item's colour becomes the registry's copy of the
 *      colour chosen for it and the image is built with it; then key
 *      entry ends on the current screen.  Results: 0, or 999 when the
 *      colour could not be kept (the item keeps its own).
 */
int pr_nmenu_item_color_set(void)
{
    int r = 0;
    if (fl_nmenu_gamen == 2 && bf_nmenu_item) {
        char *sc = NULL;
        if (pr_color_alloc(&sc, (char *)pe_mpane_item_colour()) == 0 && sc)
            bf_nmenu_item->sc = sc;
        else
            r = 999;
        image_rebuild();
        key_end();
    } else {
        pr_keyin_off();
    }
    return r;
}

/*
 * pr_mpane_item_button_on --
 *      "項目設定", on release: the item editor takes the pane editor's
 *      place on a working copy of the pane's items.  Results: 0.
 */
int pr_mpane_item_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || fl_nmenu_gamen != 1)
        return 0;
    if (button) {
        button->flg = 0;
        redraw(button);
    }
    if (!tb_nmenu_item || tb_nmenu_item_cnt <= 0)
        return 0;
    pr_keyin_off();
    if (working_from_pane() != 0)
        return 0;
    fl_nmenu_gamen = 2;
    keyed = -1;
    if (c) {
        TKdeleteAll(c);
        TKentry(c, 0, &cover);
    }
    for (Ktobj **g : {group_toggles, group_symbol, group_state, group_id, group_sub})
        for (int i = 0; g[i]; i++)
            g[i]->flag &= ~1L;
    pr_nmenu_item_image_make();
    canvas.dx = canvas.dy = 0;
    group(group_base, true);
    canvas.hed.flag |= 1;
    if (c) {
        TKentry(c, 0, &canvas);
        TKdisplay(c, 2, NULL);
    }
    nmenu_canv_core = c ? TKcanvcore(&canvas) : NULL;
    pr_nmenu_item_image_entry(nmenu_canv_core);
    if (nmenu_canv_core)
        TKdisplay(nmenu_canv_core, 2, NULL);
    nmenu_item_type = nmenu_item_flg = 0;
    show_selected();
    return 0;
}

/*
 * pr_nmenu_item_kakutei_button_on --
 *      "戻る", on release: the open field's end runs (a refusal keeps the
 *      editor), then the working table replaces the pane's and the pane
 *      editor comes back.  Without a button (propedit hides) it commits
 *      without checks.  Results: 0.
 */
int pr_nmenu_item_kakutei_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if ((button && type != 5) || fl_nmenu_gamen != 2)
        return 0;
    if (button) {
        int open = keyed;
        key_end();
        if (id_field.hed.id && (open == K_ID || fl_item_err_chk != 0) &&
            pr_nmenu_item_id_end(c, &id_field) != 0)
            return 0;
        if (pr_nmenu_item_cnt_end(c, &count_field) != 0)
            return 0;
    }
    key_end();
    pr_mpane_list_close(c);
    pr_nmenu_item_image_delete(nmenu_canv_core);
    nmenu_canv_core = NULL;
    if (c && canvas.hed.id)
        TKdelete(c, 0, &canvas);
    pr_nmenu_item_image_free(&tb_image_data);
    if (tb_nmenu_w_item) {
        pr_mitem_free(&tb_nmenu_item, &tb_nmenu_item2);
        tb_nmenu_item = tb_nmenu_w_item;
        tb_nmenu_item2 = tb_nmenu_w_item2;
        tb_nmenu_w_item = NULL;
        tb_nmenu_w_item2 = NULL;
    }
    bf_nmenu_item = NULL;   /* no item is selected outside the editor */
    fl_nmenu_gamen = 1;
    pe_mpane_reenter(c);
    return 0;
}

/* "取消", on release: the working table again from the pane's. */
static int item_cancel(Ktcore *c)
{
    (void)c;
    key_end();
    pr_nmenu_item_image_delete(nmenu_canv_core);
    int n = pr_mitem_cnt_get(tb_nmenu_item);
    int kept = tb_nmenu_item_cnt;
    tb_nmenu_item_cnt = n;
    if (working_from_pane() != 0) {
        tb_nmenu_item_cnt = kept;
        pr_nmenu_item_image_entry(nmenu_canv_core);
        return 0;
    }
    canvas.dx = canvas.dy = 0;
    image_rebuild();
    show_selected();
    return 0;
}

/*
 * pr_nmenu_item_in_del_button_on --
 *      "列挿入" (0), "挿入" (1), "削除" (2), on release.  Results: 0.
 */
int pr_nmenu_item_in_del_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5 || fl_nmenu_gamen != 2 || !button)
        return 0;
    key_end();
    int op = (int)button->bid - B_COLINS;
    int n = tb_nmenu_item_cnt, sel = tb_nmenu_item_list_select_id;
    if (op == 2 && n <= 1)
        return pr_err_message(c, NULL, kMiNoDelete);
    if (op == 1 && n >= PE_MPANE_ITEMS)
        return pr_err_message(c, NULL, kMiNoIns);
    int brk = -1;
    for (int i = sel; op == 0 && i < n; i++)
        if (tb_nmenu_w_item[i].type == 5) {
            brk = i;
            break;
        }
    if (op == 0 && n + (brk >= 0 ? 1 : 2) > PE_MPANE_ITEMS)
        return pr_err_message(c, NULL, kMiNoColIns);
    pr_nmenu_item_image_delete(nmenu_canv_core);
    int r = 0;
    if (op == 1) {
        r = pr_nmenu_item_tbl_hosei(n + 1);
        if (r == 0 && tb_nmenu_w_item[sel].type == 5)
            tb_nmenu_w_item[sel].type = 1;
    } else if (op == 0) {
        tb_nmenu_item_list_select_id = brk >= 0 ? brk : n - 1;
        r = pr_nmenu_item_tbl_hosei(n + (brk >= 0 ? 1 : 2));
        if (r == 0 && brk < 0) {
            tb_nmenu_w_item[n].type = 5;
            tb_nmenu_w_item[n + 1].type = 6;
        }
        tb_nmenu_item_list_select_id = sel;
    } else {
        r = pr_nmenu_item_tbl_hosei(n - 1);
        if (r == 0 && tb_nmenu_item_list_select_id >= tb_nmenu_item_cnt)
            tb_nmenu_item_list_select_id = tb_nmenu_item_cnt - 1;
    }
    if (r == 0) {
        image_rebuild();
        show_selected();
    } else {
        pr_nmenu_item_image_entry(nmenu_canv_core);
    }
    return 0;
}

/* The count's end: check it, change the table to it, show. */
int pr_nmenu_item_cnt_end(Ktcore *c, Ktitext *field)
{
    (void)field;
    char buf[16];
    snprintf(buf, sizeof buf, "%s", tb_nmenu_item_cnt_in_dat);
    static const ST_KEYIN_CHK chk = {7, 0, NULL, 0, 1, 0x0005};
    int code = pe_check_text(buf, &chk);
    if (code == 0 && strtol(buf, NULL, 10) > PE_MPANE_ITEMS)
        code = 3;
    if (code != 0) {
        if (code == 3 || code == 2)
            pr_err_message(c, NULL, code == 2 ? bf_error_msg2 : bf_error_msg1);
        else
            pr_error_msg(c, code);
        keep_keys(K_COUNT);
        return -1;
    }
    int n = (int)strtol(buf, NULL, 10);
    accepted(K_COUNT);
    if (n == tb_nmenu_item_cnt) {
        count_show();
        return 0;
    }
    pr_nmenu_item_image_delete(nmenu_canv_core);
    int kept = tb_nmenu_item_list_select_id;
    bool grows = n > tb_nmenu_item_cnt;
    tb_nmenu_item_list_select_id = tb_nmenu_item_cnt - 1;
    if (pr_nmenu_item_tbl_hosei(n) != 0) {
        tb_nmenu_item_list_select_id = kept;
        count_show();
        pr_nmenu_item_image_entry(nmenu_canv_core);
        return 0;
    }
    tb_nmenu_item_list_select_id = grows ? kept : (kept < n - 1 ? kept : n - 1);
    image_rebuild();
    show_selected();
    return 0;
}

/* The text's end: an empty text is refused, another one becomes the
   item's text. */
int pr_nmenu_item_sym_end(Ktcore *c, Ktidata *field, int code, char *text)
{
    (void)field;
    (void)code;
    (void)text;
    if (!bf_nmenu_item)
        return 0;
    if (!tb_nmenu_item_sym_in_dat[0]) {
        pr_err_message(c, NULL, kMiEmpty);
        keep_keys(K_SYM);
        return -1;
    }
    accepted(K_SYM);
    pe_cut_text(bf_nmenu_item->sym, tb_nmenu_item_sym_in_dat, 512);
    pr_nmenu_item_image_delete(nmenu_canv_core);
    image_rebuild();
    return 0;
}

/* The id's end: "-1" is refused, any other text becomes the item's id. */
int pr_nmenu_item_id_end(Ktcore *c, Ktidata *field)
{
    (void)field;
    if (!bf_nmenu_item)
        return 0;
    char buf[162];
    snprintf(buf, sizeof buf, "%s", tb_nmenu_item_id_in_dat);
    pr_in_str_chk(9, buf);
    if (strcmp(buf, "-1") == 0) {
        pr_err_message(c, NULL, kMiMinus);
        keep_keys(K_ID);
        fl_item_err_chk = -1;
        return -1;
    }
    accepted(K_ID);
    pe_cut_text((char *)(uintptr_t)bf_nmenu_item->id, tb_nmenu_item_id_in_dat, 160);
    fl_item_err_chk = 0;
    return 0;
}

/* A press on a cell other than the selected one selects its item. */
int pr_nmenu_item_select(Ktcore *c, int x, int y, int type, Ktpoit *poit)
{
    (void)c;
    (void)x;
    (void)y;
    if (type != 4 || !poit)
        return 0;
    int i = (int)poit->pid;
    if (i == tb_nmenu_item_list_select_id || i < 0 || i >= tb_nmenu_item_cnt)
        return 0;
    key_end();
    tb_nmenu_item_list_select_id = i;
    image_rebuild();
    show_selected();
    return 0;
}

/* A drag over the image selects the item under the pointer. */
int pr_nmenu_item_select2(Ktcore *c, int x, int y)
{
    for (int i = 0; i < image_built_count; i++) {
        Ktpoit *p = &tb_image_data.item[i].point;
        if (x >= p->x && x < p->x + p->w && y >= p->y && y < p->y + p->h &&
            (tb_nmenu_w_item[i].type != 5 || tb_image_data.item[i].inside))
            return pr_nmenu_item_select(c, x, y, 4, p);
    }
    return 0;
}

/* The sub-pane picked from the selection list: the selected item's. */
void pe_item_subpane_set(const char *label)
{
    if (!bf_nmenu_item || !bf_nmenu_item->pane)
        return;
    pe_cut_text((char *)bf_nmenu_item->pane, label ? label : "", 512);
    if (core && sub_display.hed.id)
        TKerase(core, 0, &sub_display);
    pe_cut_text(tb_nmenu_item_sub_txt_dat, label ? label : "", PE_NMENU_LABEL - 1);
    redraw(&sub_display);
}

Ktbutn *pe_item_sub_button(void) { return &sub_button; }
Ktbutn *pe_item_id_button(void) { return &id_button; }
Ktbutn *pe_item_sym_button(void) { return &sym_button; }

namespace {

int button_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    switch ((int)b->bid) {
    case B_BACK:
        return pr_nmenu_item_kakutei_button_on(c, b, type, mask, x, y);
    case B_CANCEL:
        return type == 5 ? item_cancel(c) : 0;
    default:
        return pr_nmenu_item_in_del_button_on(c, b, type, mask, x, y);
    }
}

int type_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4 || !bf_nmenu_item)
        return 0;
    key_end();
    for (Ktbutn &t : type_toggles)
        if (&t != b && t.flg == 1) {
            t.flg = 0;
            redraw(&t);
        }
    bf_nmenu_item->type = (int)b->bid;
    if (tb_nmenu_item_list_select_id == tb_nmenu_item_cnt - 1) {
        type_toggles[6].flg = -1;
        redraw(&type_toggles[6]);
    }
    image_rebuild();
    pr_nmenu_item_disp_type_change(bf_nmenu_item->type, bf_nmenu_item->flg);
    return 0;
}

int flg_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4 || !bf_nmenu_item)
        return 0;
    key_end();
    for (Ktbutn &t : flg_toggles)
        if (&t != b && t.flg) {
            t.flg = 0;
            redraw(&t);
        }
    bf_nmenu_item->flg = (int)b->bid;
    image_rebuild();
    pr_nmenu_item_disp_type_change(bf_nmenu_item->type, bf_nmenu_item->flg);
    return 0;
}

}  // namespace

/* The item editor's objects, as the tests reach them. */
Ktbutn *pe_item_type_toggles(void) { return type_toggles; }
Ktbutn *pe_item_flg_toggles(void) { return flg_toggles; }
Ktbutn *pe_item_controls(void) { return controls; }
Ktcanv *pe_item_canvas(void) { return &canvas; }
