/*
 * datafield.cpp - the single-line data-field panel: a descriptor for the
 * panel engine with the hooks of its content field (the editor of the
 * initial data, aimed at the typed content buffer of the current type),
 * the nine data-type toggles with the decimals row of the real types,
 * the input-mode and display-mode menus on the bits of the mode, the
 * sample and its colour editing, and the register that writes the data
 * at the record format's size.
 */
#include "dpanels.h"

#include <cstdlib>
#include <cstring>

Ktidata bf_idata;
PE_TYPED bf_idata_buf;
ST_DEFINE tb_idata_data_type_str[] = {{kdTypeDec, 0}, {kdTypeHex, 1}, {kdTypeOct, 2},
                                      {kdTypeFix, 3}, {kdTypeExp, 4}, {kdTypeG, 5},
                                      {kdTypeNum, 6}, {kdTypeAscii, 7}, {kdTypeText, 8},
                                      {NULL, 0}};
ST_DEFINE tb_idata_inmode_str[] = {{kdDispOnly, 0}, {kdWithInput, 1}, {NULL, 0}};
ST_DEFINE tb_idata_dspmode_str[] = {{kdDspNone, 0}, {kdUnderline, 2}, {kdDspFrame, 4},
                                    {kdDspUp, 8}, {kdDspDown, 16}, {NULL, 0}};

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192";

constexpr ST_KEYIN_CHK CHK_PREC = {7, 0, NULL, 0, 0, 0x0004};

const PE_ROW idata_rows[] = {
    PE_CHO(kInputMode, 30, 32, 0, 0),
    PE_BTN(kContent, 20, 50, 150),
    PE_CHO(kdDspModeMenu, 70, 72, 1, 1),
    PE_CHO(kFontKind, 90, 92, 2, 0),
    PE_CHO(kdPosiMenu, 110, 112, 3, 0),
    PE_INT(kPosX, 20, 130, 75, 230, 132, PE_CHK_INT, 1, Ktidata, x),
    PE_INT(kPosY, 95, 130, 75, 270, 132, PE_CHK_INT, 1, Ktidata, y),
    PE_INT(kWidth, 20, 150, 75, 307, 192, PE_CHK_MIN1, 1, Ktidata, w),
    PE_INT(kHeight, 95, 150, 75, 430, 162, PE_CHK_MIN1, 1, Ktidata, h),
    {kColourSet, 20, 180, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    PE_BTN(kdDataTypeLabel, 20, 210, 150),
    {kdDecimals, 20, 270, 150, PE_F_KEYIN, 220, 272, 2, 0, CHK_PREC, 0,
     (int)offsetof(Ktidata, prec), -1},
    {kdInputChars, 20, 290, 150, PE_F_KEYIN, 220, 292, 3, 0, PE_CHK_MIN1, 0,
     (int)offsetof(Ktidata, c), -1},
    PE_TXT(kdDataId, 310, 220, 312, 32, -1, PE_CHK_ANY, ST_FIL_IDATA, id, Ktidata, id),
    PE_TXT(kCallStart, 330, 220, 332, 32, 5, PE_CHK_CALL, ST_FIL_IDATA, call1, Ktidata, subb),
    PE_TXT(kCallEnd, 350, 220, 352, 32, 5, PE_CHK_CALL, ST_FIL_IDATA, call2, Ktidata, sube),
    PE_LBL66(370, 220, 372),
};

const PE_MENU idata_menus[] = {
    {tb_idata_inmode_str, (int)offsetof(Ktidata, mode), 20, 30, 380, 20, NULL, 1},
    {tb_idata_dspmode_str, (int)offsetof(Ktidata, mode), 20, 70, 380, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(Ktidata, font), 20, 90, 380, 20, tb_font_menu_str},
    {tb_ichi_mode_str_def, (int)offsetof(Ktidata, posi), 20, 110, 380, 20},
};

int content_begin(Ktcore *c, Ktidata *field, int mask);
int content_end(Ktcore *c, Ktidata *field, int key, char *text);
int type_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int type_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);

Kttext paren = {{KOTEXT, 0, 1}, 0, 222, 132, 13, 1, kBlack, kGray, 0, kdParen5};
char no_text[2];
Kttext prec_stand_in = {{KOTEXT, 0, 1}, 0, 0, 0, 0, 0, kBlack, kGray, 0, no_text};
Ktobj *idata_extra[] = {&tb_idata_idata.hed, &paren.hed, NULL};  /* sample first */
Ktobj *type_tree[10];

/* Colour editing: five variants by the display bits, on a copy of the
   sample. */
ST_COLOR_INF idata_colours[6];
struct ColoursInit {
    ColoursInit() { pe_field_colours_fill(idata_colours, false); }
} colours_init;
const int idata_colour_fields[] = {(int)offsetof(Ktidata, fc), (int)offsetof(Ktidata, bc),
                                   (int)offsetof(Ktidata, hc), (int)offsetof(Ktidata, sc)};

void redraw(void *obj) { pe_obj_redraw(obj); }
bool on_panel(void *obj) { return pe_obj_shown(obj); }
void enter(void *obj) { pe_obj_enter(obj, KOIDATA); }
void remove(void *obj) { pe_obj_remove(obj); }

PE_BUILT *built() { return pe_idata_panel.built; }

bool real_type(int type) { return type >= 3 && type <= 5; }

/* The decimals field's place in the key-in tree: the field while it is
   on the panel, else an empty text, so that what draws and enters the
   tree leaves it alone. */
void decimals_tree(PE_BUILT *b, bool shown)
{
    for (int i = 0; b->tree2[i]; i++)
        if (b->tree2[i] == b->keyin_list[ID_PREC] || b->tree2[i] == &prec_stand_in.hed)
            b->tree2[i] = shown ? b->keyin_list[ID_PREC] : &prec_stand_in.hed;
}

/* The decimals row is on the panel (and checked) only for the real
   types; hidden, register keeps the working decimals. */
void decimals_row(int type)
{
    PE_BUILT *b = built();
    decimals_tree(b, real_type(type));
    if (real_type(type)) {
        b->kind[ID_PREC] = 0;
        enter(&b->buttons[ID_PREC]);
        enter(b->keyin_list[ID_PREC]);
    } else {
        b->kind[ID_PREC] = -1;
        remove(&b->buttons[ID_PREC]);
        remove(b->keyin_list[ID_PREC]);
    }
}

/* The content field aimed at the buffer of type. */
void aim(int type)
{
    tb_idata_data_in.type = type;
    tb_idata_data_in.data = pe_typed_ptr(&bf_idata_buf, type);
}

void type_toggles(int type)
{
    for (int i = 0; i < 9; i++) {
        Ktbutn *t = &tb_idata_data_type_array[i];
        int want = (int)t->bid == type ? 1 : 0;
        if (t->flg != want) {
            t->flg = want;
            redraw(t);
        }
    }
}

/* The content field and its button are on the panel only for a field
   that is display-only. */
void content_place(int display_only)
{
    PE_BUILT *b = built();
    if (display_only) {
        enter(&b->buttons[ID_CONTENT]);
        enter(&tb_idata_data_in);
    } else {
        if (pt_keyin == &tb_idata_data_in.hed)
            pr_keyin_off();
        remove(&b->buttons[ID_CONTENT]);
        remove(&tb_idata_data_in);
    }
}

void sample_mode(int bits)
{
    tb_idata_idata.mode = (tb_idata_idata.mode & ~0x1e) | (bits & 0x1e);
    pe_obj_renew(&tb_idata_idata);
}

int idata_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_IDATA *r = (ST_FIL_IDATA *)rec;
    PE_BUILT *b = p->built;
    Ktidata *o = &r->idata;
    pe_choice_show(core, &b->choices[ID_INMODE], o->mode & 1);
    pe_choice_show(core, &b->choices[ID_DSPMODE], o->mode & 0x1e);
    sample_mode(o->mode);
    pe_sample_colours(p, o);
    type_toggles(o->type);
    /* the stored data into the buffer of its type; the others keep theirs */
    int fam = pe_typed_family(o->type);
    if (fam != PE_FAM_NONE)
        pe_typed_load(&bf_idata_buf, o->type, o->data);
    aim(o->type);
    decimals_row(o->type);
    tb_idata_data_in.prec = o->prec;
    tb_idata_data_in.c = o->c > 255 ? 255 : o->c < 1 ? 1 : o->c;
    content_place((o->mode & 1) == 0);
    for (int i = 0; type_tree[i]; i++)
        enter(type_tree[i]);
    redraw(&tb_idata_data_in);
    redraw(&tb_idata_idata);
    return 0;
}

int idata_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0) {
        int was = bf_idata.mode & 1;
        bf_idata.mode = (bf_idata.mode & ~1) | (value & 1);
        if (was != (value & 1))
            content_place((value & 1) == 0);
    } else if (menu == 1) {
        bf_idata.mode = (bf_idata.mode & ~0x1e) | (value & 0x1e);
        sample_mode(value);
    }
    return 0;
}

/*
 * idata_press --
 *      "表示内容" takes the keys into the content field; the type label
 *      does nothing.  Other rows: the ordinary press.
 */
int idata_press(const PE_PANEL *p, int row)
{
    PE_BUILT *b = p->built;
    if (row == ID_TYPE) {
        b->buttons[row].flg = 0;
        redraw(&b->buttons[row]);
        return 0;
    }
    if (row != ID_CONTENT)
        return -2;
    pe_content_press(b, ID_CONTENT, &tb_idata_data_in.hed);
    return 0;
}

/* A size past the record library's area is refused on its field. */
int idata_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    return pe_typed_refused(b, ID_CNT, bf_idata.type, strtoll(b->texts[ID_CNT], NULL, 10), 1);
}

/*
 * idata_store --
 *      Register: the data area is made from the buffer of the working
 *      type at the record format's size (a failed allocation writes the
 *      object without data), then the record is written.
 */
int idata_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_IDATA *r = (ST_FIL_IDATA *)rec;
    int *data = NULL;
    pe_typed_make(&bf_idata_buf, bf_idata.type, bf_idata.c, 1, &data);
    pr_free((char *)r->idata.data, (char *)"IDATA data");
    pe_object_take(p, &r->idata);
    r->idata.data = data;
    bf_idata.data = NULL;
    return pr_idata_write(fp, &r->idata, rec->label, r->id, r->call1, r->call2) == 0 ? 0 : 999;
}

/* The decimals and length fields: the ordinary check, then the content
   field follows. */
int prec_end(Ktcore *c, Ktitext *field, int key)
{
    (void)key;
    if (pe_field_end(c, &field->hed) != 0)
        return -1;
    PE_BUILT *b = built();
    if ((int)field->id == ID_PREC)
        tb_idata_data_in.prec = atoi(b->texts[ID_PREC]);
    else {
        int n = atoi(b->texts[ID_CNT]);
        tb_idata_data_in.c = n > 255 ? 255 : n < 1 ? 1 : n;
    }
    pe_obj_renew(&tb_idata_data_in);
    return 0;
}

/*
 * content_begin --
 *      The content field takes the keys: "表示内容" lights; a decimals or
 *      length text its check refuses goes back to the field's value; the
 *      field takes the decimals and the length (at most 255 columns).
 */
int content_begin(Ktcore *c, Ktidata *field, int mask)
{
    (void)mask;
    PE_BUILT *b = built();
    pe_content_begin(c, b, ID_CONTENT, &field->hed);
    char buf[128];
    snprintf(buf, sizeof buf, "%s", b->texts[ID_PREC]);
    if (pe_check_text(buf, &b->check[ID_PREC]) != 0)
        snprintf(b->texts[ID_PREC], 128, "%d", field->prec);
    snprintf(buf, sizeof buf, "%s", b->texts[ID_CNT]);
    if (pe_check_text(buf, &b->check[ID_CNT]) != 0)
        snprintf(b->texts[ID_CNT], 128, "%d", field->c);
    field->prec = atoi(b->texts[ID_PREC]);
    int n = atoi(b->texts[ID_CNT]);
    field->c = n > 255 ? 255 : n < 1 ? 1 : n;
    return 0;
}

int content_end(Ktcore *c, Ktidata *field, int key, char *text)
{
    (void)c;
    (void)field;
    (void)key;
    (void)text;
    pr_keyin_end(-1, 0);
    return 0;
}

/*
 * type_on --
 *      A data-type toggle turned on: the others off, key entry ended, the
 *      decimals row by the type's family, the content field aimed at the
 *      type's buffer.
 */
int type_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    PE_BUILT *pb = built();
    pr_keyin_chg(pb->button_list, NULL);
    pr_keyin_off();
    int t = (int)b->bid;
    if (on_panel(&tb_idata_data_in))
        TKerase(c, 0, &tb_idata_data_in);
    bf_idata.type = t;
    type_toggles(t);
    decimals_row(t);
    aim(t);
    redraw(&tb_idata_data_in);
    return 0;
}

/* The lit toggle pressed again stays lit: a type is always chosen. */
int type_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    pr_keyin_off();
    b->flg = 1;
    redraw(b);
    return 0;
}

int idata_variant(const PE_PANEL *p)
{
    (void)p;
    return tb_idata_idata.mode & 0x1e;
}

int idata_ready(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    b->buttons[ID_CONTENT].mode = 0;
    b->fields[ID_PREC].sube = prec_end;
    b->fields[ID_CNT].sube = prec_end;
    /* the content field and the toggles are entered by show */
    for (int i = 0; i < 9; i++)
        type_tree[i] = &tb_idata_data_type_array[i].hed;
    type_tree[9] = NULL;
    return 0;
}

}  // namespace

Ktidata tb_idata_data_in = {{KOIDATA, 0, 1}, 1, 220, 50, 230, 20, 16, 0, kBlack, kWhite, kWhite,
                            kBlack, 1, 0, 0, NULL, 1, content_begin, content_end, 0, NULL, NULL};
Ktidata tb_idata_idata = {{KOIDATA, 0, 1}, 0, 220, 150, 200, 40, 12, 1, kBlack, kWhite, kWhite,
                          kBlack, 0, 8, 0, (int *)kdDataSample, 0, NULL, NULL, 0, NULL, NULL};

#define TYPE_TOGGLE(i, x, y, text)                                                                 \
    {{KOBUTN, 0, 1}, 1, x, y, 80, 20, 2, 0, text, kGray, kGray, kWhite, kBlack, kBlack, kBlack,    \
     i, type_on, type_off, 0, NULL, NULL}
Ktbutn tb_idata_data_type_array[9] = {
    TYPE_TOGGLE(0, 220, 210, kdTypeDec), TYPE_TOGGLE(1, 300, 210, kdTypeHex),
    TYPE_TOGGLE(2, 380, 210, kdTypeOct), TYPE_TOGGLE(3, 220, 230, kdTypeFix),
    TYPE_TOGGLE(4, 300, 230, kdTypeExp), TYPE_TOGGLE(5, 380, 230, kdTypeG),
    TYPE_TOGGLE(6, 220, 250, kdTypeNum), TYPE_TOGGLE(7, 300, 250, kdTypeAnkBtn),
    TYPE_TOGGLE(8, 380, 250, kdTypeText),
};
#undef TYPE_TOGGLE

PE_PANEL pe_idata_panel = {KOIDATA, "idata", idata_rows,
                           (int)(sizeof idata_rows / sizeof idata_rows[0]), idata_menus, 4,
                           idata_colours, (int)sizeof(Ktidata),
                           (int)offsetof(ST_FIL_IDATA, idata), (int)offsetof(ST_FIL_IDATA, fc), 4,
                           &bf_idata, idata_extra, pe_write_by_store, idata_show, idata_press,
                           idata_choice, idata_check, NULL, idata_store, idata_ready,
                           idata_colour_fields, idata_variant, nullptr, nullptr, pe_sample_setter};

int pe_idata_content_shown(void) { return on_panel(&tb_idata_data_in) ? 1 : 0; }

int pr_idata_inf_disp(char *label) { return pe_inf_disp(&pe_idata_panel, label); }
int pr_idata_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_idata_panel);
}
int pr_idata_reentry(char *label, FILE *fp) { return pe_reentry(&pe_idata_panel, label, fp); }
