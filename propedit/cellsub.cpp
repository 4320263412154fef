/*
 * cellsub.cpp - the second-form table's cell sub-panels over the cell
 * settings area of the cell-attribute window: rules and decoration,
 * display content (font, data type, decimals, limits, cursor start,
 * insert mode, the cell's value and its allowed characters or formula)
 * and next / previous cell.  Each edits the working cell tmp_dtset;
 * "戻る" writes its results into it, "取消" fills it again from it.
 * Their buttons and key-in fields are rows of one table walked by one
 * builder, and their key entry is the area's (the lists of the part
 * named by fl_set_type_new).  The value fields of the display-content
 * sub-panel are third-form data fields on typed content buffers,
 * retyped and resized with the data type and the display size.
 */
#include "choice.h"
#include "dtexts.h"
#include "panelkit.h"
#include "ptexts.h"
#include "t2subtexts.h"
#include "t2texts.h"
#include "table.h"
#include "table2.h"
#include "texts.h"
#include "typedbuf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

int bf_table2_tatekei = 100, bf_table2_yokokei = 100, bf_table2_sya = 100;
int fl_seru_syusyoku = 100;
int bf_table2_font = 100, bf_table2_sounyu = 100, bf_table2_tugi_mode = 100;
int fl_data_type = 100, fl_data_type1, fl_data_type2, fl_limit_check = 100;

extern ST_DEFINE tb_data3_sp_str[];     /* the rule types, "実線" 0 to "透明線" 5 */
extern ST_DEFINE tb_font_menu_str[], tb_text_font_menu_str[];

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kBlack[] = "#000000000",
     kFace[] = "#168168168", kBlue[] = "#000000255";
char kInt[] = "int", kUInt[] = "unsigned int", kShort[] = "short",
     kUShort[] = "unsigned short", kFloat[] = "float", kDouble[] = "double";
char kParen[] = "(            ,            )";

ST_DEFINE ins_tab[] = {{kdInsert, 0}, {kdOverwriteT, 1}, {kT2sNoChange, 2}, {NULL, 0}};
ST_DEFINE next_tab[] = {{kT2sAbsolute, 1}, {kT2sRelative, 2}, {kT2sNoNext, 0}, {NULL, 0}};

enum { S_RULE, S_CONTENT, S_NEXT, S_COUNT };
const int kMaxId = 18;      /* ids of a sub-panel's key lists: 0 to 17 */

/* What a row of a sub-panel's key list is. */
enum { R_LABEL, R_FIELD, R_MENU, R_VALUE, R_CANCEL, R_BACK };

constexpr ST_KEYIN_CHK C_MIN0 = {7, 0, NULL, 0, 0, 0x0004};
constexpr ST_KEYIN_CHK C_INT = {6, 0, NULL, 0x7fffffff, 0, 0};
constexpr ST_KEYIN_CHK C_NONE = {-1, 0, NULL, 0, 0, 0};

/* Menus of the three sub-panels. */
enum { M_VRULE, M_HRULE, M_LINE, M_FONT, M_INS, M_NEXT, M_COUNT };

struct KeyRow {
    int sub, id;
    char *text;
    int bx, by, bw, mode;       /* mode 0 push, 1 toggle */
    int kind;                   /* R_* */
    int fx, fy, cols;           /* key-in field, value text or value field */
    ST_KEYIN_CHK chk;
    int menu;                   /* R_MENU: M_*; R_VALUE: value field 0 to 3 */
};

/* The value fields of the display-content sub-panel. */
enum { V_UPPER, V_LOWER, V_CONTENT, V_CHECK, V_COUNT };

const KeyRow key_rows[] = {
    /* rules and decoration */
    {S_RULE, 0, kT2sVRuleType, 60, 60, 130, 0, R_MENU, 220, 62, 0, C_NONE, M_VRULE},
    {S_RULE, 1, kT2sHRuleType, 60, 80, 130, 0, R_MENU, 220, 82, 0, C_NONE, M_HRULE},
    {S_RULE, 2, kT2sVRuleWidth, 60, 100, 130, 1, R_FIELD, 220, 102, 3, C_MIN0, -1},
    {S_RULE, 3, kT2sHRuleWidth, 60, 120, 130, 1, R_FIELD, 220, 122, 3, C_MIN0, -1},
    {S_RULE, 4, kT2sDecoLabel, 60, 150, 130, 0, R_LABEL, 0, 0, 0, C_NONE, -1},
    {S_RULE, 5, kT2Cancel, 680, 30, 50, 0, R_CANCEL, 0, 0, 0, C_NONE, -1},
    {S_RULE, 6, kT2Back, 730, 30, 50, 0, R_BACK, 0, 0, 0, C_NONE, -1},
    {S_RULE, 16, kT2sLineType, 60, 250, 130, 0, R_MENU, 220, 252, 0, C_NONE, M_LINE},
    {S_RULE, 17, kT2sLineWidth, 60, 270, 130, 1, R_FIELD, 220, 272, 3, C_MIN0, -1},
    /* display content */
    {S_CONTENT, 0, kFontKind, 60, 60, 130, 0, R_MENU, 220, 62, 0, C_NONE, M_FONT},
    {S_CONTENT, 1, kdTypeRow, 60, 90, 130, 0, R_LABEL, 0, 0, 0, C_NONE, -1},
    {S_CONTENT, 2, kdDecimals, 60, 160, 130, 1, R_FIELD, 220, 160, 1, C_INT, -1},
    {S_CONTENT, 3, kdLimitChk, 60, 190, 130, 0, R_LABEL, 0, 0, 0, C_NONE, -1},
    {S_CONTENT, 4, kdUpper, 60, 210, 65, 1, R_VALUE, 220, 212, 12, C_NONE, V_UPPER},
    {S_CONTENT, 5, kdLower, 125, 210, 65, 1, R_VALUE, 312, 212, 12, C_NONE, V_LOWER},
    {S_CONTENT, 6, kT2sCurRow, 60, 240, 130, 1, R_FIELD, 220, 242, 4, C_INT, -1},
    {S_CONTENT, 7, kT2sCurCol, 60, 260, 130, 1, R_FIELD, 220, 262, 4, C_INT, -1},
    {S_CONTENT, 8, kT2sInsMenu, 60, 290, 130, 0, R_MENU, 220, 292, 0, C_NONE, M_INS},
    {S_CONTENT, 9, kContent, 60, 320, 130, 1, R_VALUE, 220, 320, 128, C_NONE, V_CONTENT},
    {S_CONTENT, 10, kdAllowed, 60, 340, 130, 1, R_VALUE, 218, 339, 128, C_NONE, V_CHECK},
    {S_CONTENT, 11, kT2Cancel, 680, 30, 50, 0, R_CANCEL, 0, 0, 0, C_NONE, -1},
    {S_CONTENT, 12, kT2Back, 730, 30, 50, 0, R_BACK, 0, 0, 0, C_NONE, -1},
    /* next and previous cell */
    {S_NEXT, 0, kT2sNextMenu, 50, 60, 150, 0, R_MENU, 220, 62, 0, C_NONE, M_NEXT},
    {S_NEXT, 1, kT2sNextRow, 50, 90, 150, 1, R_FIELD, 220, 92, 4, C_INT, -1},
    {S_NEXT, 2, kT2sNextCol, 50, 110, 150, 1, R_FIELD, 220, 112, 4, C_INT, -1},
    {S_NEXT, 3, kT2sPrevRow, 50, 140, 150, 1, R_FIELD, 220, 142, 4, C_INT, -1},
    {S_NEXT, 4, kT2sPrevCol, 50, 160, 150, 1, R_FIELD, 220, 162, 4, C_INT, -1},
    {S_NEXT, 5, kT2Cancel, 680, 30, 50, 0, R_CANCEL, 0, 0, 0, C_NONE, -1},
    {S_NEXT, 6, kT2Back, 730, 30, 50, 0, R_BACK, 0, 0, 0, C_NONE, -1},
};
const int kKeyRows = (int)(sizeof key_rows / sizeof key_rows[0]);

struct MenuRow {
    ST_DEFINE *table, *shown;
    int *pending;
    int x, w, mw, mh;           /* the menu over button and text, its pop-up */
    int px, pw;                 /* the value text's pointer region */
};
const MenuRow menu_rows[M_COUNT] = {
    {tb_data3_sp_str, NULL, &bf_table2_tatekei, 60, 400, 80, 100, 190, 270},
    {tb_data3_sp_str, NULL, &bf_table2_yokokei, 60, 400, 80, 100, 190, 270},
    {tb_data3_sp_str, NULL, &bf_table2_sya, 60, 400, 80, 100, 190, 270},
    {tb_text_font_menu_str, tb_font_menu_str, &bf_table2_font, 60, 400, 90, 60, 190, 270},
    {ins_tab, NULL, &bf_table2_sounyu, 60, 400, 90, 60, 190, 270},
    {next_tab, NULL, &bf_table2_tugi_mode, 50, 400, 90, 60, 200, 260},
};

/* One sub-panel: its child panel, key lists by id, texts and objects. */
struct Sub {
    Ktcore *core;
    Ktbutn buttons[kMaxId];
    Ktitext fields[kMaxId];
    char texts[kMaxId][128];
    ST_KEYIN_CHK check[kMaxId];
    Ktbutn *list[kMaxId + 1];
    Ktobj *keyins[kMaxId + 1];
    Ktrect frame;
    Kttext title, coord, line_no, clum_no, kind;
    char line_text[16], clum_text[16], kind_text[64];
    std::vector<Ktobj *> objs;      /* entered at opening, NULL-ended */
    bool built;
} subs[S_COUNT];

struct Menus {
    Ktmenu menu[M_COUNT];
    Kttext display[M_COUNT];
    Ktpoit point[M_COUNT];
    PE_CHOICE choice[M_COUNT];
    char text[M_COUNT][128];
    char *items[M_COUNT][8];
} menus;

/* The decoration toggles: value, place, text (NULL: a picture). */
struct DecoRow {
    int value, x, y;
    char *text;
};
const DecoRow deco_rows[] = {
    {0, 200, 150, kdDecoNone},   {0x10000, 270, 150, kdDecoRev}, {0x20000, 340, 150, NULL},
    {0x30000, 200, 180, NULL},   {0x30001, 270, 180, NULL},      {0x30002, 340, 180, NULL},
    {0x30003, 410, 180, NULL},   {0x30004, 480, 180, NULL},      {0x30005, 550, 180, NULL},
    {0x30006, 620, 180, NULL},   {0x40000, 200, 210, NULL},      {0x40001, 270, 210, NULL},
    {0x40002, 340, 210, NULL},   {0x50000, 410, 210, NULL},      {0x50001, 480, 210, NULL},
};
const int kDecos = 15;
const int kPicW = 66, kPicH = 26, kPicRow = (kPicW + 7) / 8;
Ktbutn deco[kDecos];
unsigned char deco_bits[kDecos][kPicRow * kPicH];

/* The data-type toggles: format 10 to 18, storage 19 to 24, limits 25 to 27. */
Ktbutn fmt[9], store[6], limits[3];
const int store_x[6] = {450, 510, 620, 680, 450, 510}, store_w[6] = {60, 110, 60, 110, 60, 110};

/* The value fields and their typed buffers; the columns the display
   gives them (the toolkit narrows a field's own to its count). */
Ktdata3 value[V_COUNT];
int content_cols = 1, content_idec;
PE_TYPED vbuf[V_COUNT];
char check_buf[258];
Kttext paren;

int sub_index(void)
{
    int k = fl_set_type_new - 2;
    return k >= 0 && k < S_COUNT ? k : -1;
}

Sub *open_sub(void)
{
    int k = sub_index();
    return k >= 0 && subs[k].core ? &subs[k] : NULL;
}

void redraw(Ktcore *c, void *obj)
{
    if (c && obj && ((Ktobj *)obj)->id)
        TKdisplay(c, 0, obj);
}

void retext(Ktcore *c, Kttext *t)
{
    if (c && t->hed.id) {
        TKerase(c, 0, t);
        TKdisplay(c, 0, t);
    }
}

/* A label of a sub-panel, on the grey of its panel. */
void text_init(Kttext *t, int x, int y, int cols, char *text)
{
    pe_text_init(t, x, y, cols, text, kGray);
}

/* ---------------------------------------------------------------- */
/* Decoration pictures                                                */
/* ---------------------------------------------------------------- */

/* Whether pixel (x, y) of decoration k's picture is set. */
bool deco_pixel(int v, int x, int y)
{
    const int W = kPicW - 1, H = kPicH - 1;
    auto on_line = [&](int x0, int y0, int x1, int y1) {
        /* the pixel nearest the segment in its column */
        int yy = y0 + (int)((long)(y1 - y0) * (x - x0) / (x1 - x0 ? x1 - x0 : 1));
        return y == yy;
    };
    switch (v) {
    case 0x20000: return y == H / 2;
    case 0x30000: return (x + y) % 4 == 0;
    case 0x30001: return (x + y) % 6 == 0 || (x - y + 60) % 6 == 0;
    case 0x30002: return x % 2 == 0 && y % 2 == 0;
    case 0x30003: return (x + y) % 8 == 0;
    case 0x30004: return x % 3 == 0 && y % 3 == 0;
    case 0x30005: return x % 4 == 0 && y % 4 == 0;
    case 0x30006: return x % 6 == 0 && y % 6 == 0;
    case 0x40000: return on_line(0, 0, W, H);
    case 0x40001: return on_line(0, H, W, 0);
    case 0x40002: return on_line(0, 0, W, H) || on_line(0, H, W, 0);
    case 0x50000:   /* raised: the frame, doubled at the bottom and right */
        return x == 4 || y == 3 || x == W - 4 || y == H - 3 || x == W - 5 || y == H - 4;
    case 0x50001:   /* pressed: doubled at the top and left */
        return x == 4 || y == 3 || x == W - 4 || y == H - 3 || x == 5 || y == 4;
    default: return false;
    }
}

void deco_picture(int k)
{
    unsigned char *bits = deco_bits[k];
    memset(bits, 0, sizeof deco_bits[k]);
    for (int y = 0; y < kPicH; y++)
        for (int x = 0; x < kPicW; x++)
            if (deco_pixel(deco_rows[k].value, x, y))
                bits[y * kPicRow + x / 8] |= (unsigned char)(1u << (x % 8));
}

/* ---------------------------------------------------------------- */
/* Building                                                           */
/* ---------------------------------------------------------------- */

int deco_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int fmt_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int store_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int again_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int limit_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int limit_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int km_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int km_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int km_start(Ktcore *c, Ktdata3 *f, int mask);
int km_check(Ktcore *c, Ktdata3 *f, int type, char *text);
int push(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int rule_pick(PE_CHOICE *ch, int item, int v);
int choice_before(PE_CHOICE *ch);

void toggle(Ktbutn *b, char *text, int x, int y, int w, long id, KTfunc on, KTfunc off)
{
    pe_button_init(b, text, x, y, w, 1);
    b->pc1 = b->pc2 = kFace;
    b->bid = (XID)id;
    b->subon = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))on;
    b->suboff = (int (*)(Ktcore *, Ktbutn *, int, int, int, int))off;
}

void value_init(Ktdata3 *f, int x, int y, int w, int cols, XID id)
{
    memset(f, 0, sizeof *f);
    f->hed.type = KODATA3;
    f->hed.flag = 1;
    f->mode = 1;
    f->x = x;
    f->y = y;
    f->w = w;
    f->h = 20;
    f->c = cols;
    f->line = 1;
    f->fc = kBlack;
    f->bc = kWhite;
    f->hc = kWhite;
    f->sc = kBlack;
    f->posi = 1;
    f->idec = 0;
    f->imod = -1;
    f->cx = -1;
    f->cy = -1;
    f->id = id;
    f->subb = km_start;
    f->sube = km_check;
}

/*
 * build --
 *      The three sub-panels' objects, once: the key-list rows with
 *      their fields, menus and value fields; the decoration, data-type
 *      and limit toggles; frames, titles and the coordinate texts.
 */
void build(void)
{
    static bool built;
    if (built)
        return;
    built = true;
    char *titles[S_COUNT] = {kT2Rule, kT2Content, kT2Next};
    for (int s = 0; s < S_COUNT; s++) {
        Sub &p = subs[s];
        for (int i = 0; i < kMaxId; i++) {
            p.keyins[i] = tb_nop;
            p.check[i] = C_NONE;
        }
        p.frame = {{KORECT, 0, 1}, 5, 20, 30, 150, 20, 2, kGray, kWhite, kBlack};
        text_init(&p.title, 30, 33, 18, titles[s]);
        text_init(&p.coord, 220, 30, 14, kT2Coord);
        text_init(&p.line_no, 220, 30, 3, p.line_text);
        text_init(&p.clum_no, 275, 30, 3, p.clum_text);
        text_init(&p.kind, 340, 30, 20, p.kind_text);
        for (Ktobj *o : {&p.frame.hed, &p.title.hed, &p.coord.hed, &p.line_no.hed,
                         &p.clum_no.hed, &p.kind.hed})
            p.objs.push_back(o);
    }
    /* menus first: a declined press on a choice button reaches them */
    for (int i = 0; i < kKeyRows; i++) {
        const KeyRow &r = key_rows[i];
        if (r.kind != R_MENU)
            continue;
        const MenuRow &m = menu_rows[r.menu];
        int n = 0;
        while (m.table[n].str && n < 7) {
            menus.items[r.menu][n] = m.table[n].str;
            n++;
        }
        Ktmenu *mn = &menus.menu[r.menu];
        pe_menu_init(mn, m.x, r.by, m.w, m.mw, m.mh, menus.items[r.menu], kWhite, kBlue);
        subs[r.sub].objs.insert(subs[r.sub].objs.begin(), &mn->hed);
    }
    for (int i = 0; i < kKeyRows; i++) {
        const KeyRow &r = key_rows[i];
        Sub &p = subs[r.sub];
        Ktbutn *b = &p.buttons[r.id];
        pe_button_init(b, r.text, r.bx, r.by, r.bw, r.mode);
        b->pc1 = b->pc2 = kFace;
        b->bid = (XID)r.id;
        p.check[r.id] = r.chk;
        p.objs.push_back(&b->hed);
        switch (r.kind) {
        case R_FIELD: {
            Ktitext *f = &p.fields[r.id];
            pe_field_init(f, p.texts[r.id], r.fx, r.fy, r.cols, (XID)r.id,
                          pr_table2_keyin_start, pr_table2_keyin_check);
            b->subon = pr_table2_keyin_button_on;
            b->suboff = pr_table2_keyin_button_off;
            p.keyins[r.id] = &f->hed;
            p.objs.push_back(&f->hed);
            break;
        }
        case R_MENU: {
            const MenuRow &m = menu_rows[r.menu];
            Kttext *d = &menus.display[r.menu];
            text_init(d, r.fx, r.fy, 17, menus.text[r.menu]);
            Ktpoit *pt = &menus.point[r.menu];
            memset(pt, 0, sizeof *pt);
            pt->hed.type = KOPOIT;
            pt->hed.flag = 1;
            pt->butn = 256;
            pt->x = m.px;
            pt->y = r.by;
            pt->w = m.pw;
            pt->h = 20;
            PE_CHOICE *ch = &menus.choice[r.menu];
            memset(ch, 0, sizeof *ch);
            ch->button = b;
            ch->display = d;
            ch->point = pt;
            ch->menu = &menus.menu[r.menu];
            ch->table = m.table;
            ch->shown = m.shown;
            ch->buttons = p.list;
            ch->row = -1;
            ch->value = m.pending;
            ch->before = choice_before;
            if (r.menu == M_VRULE || r.menu == M_HRULE)
                ch->pick = rule_pick;
            pe_choice_init(ch);
            p.objs.push_back(&d->hed);
            p.objs.push_back(&pt->hed);
            break;
        }
        case R_VALUE: {
            Ktdata3 *f = &value[r.menu];
            value_init(f, r.fx, r.fy, r.cols == 12 ? 80 : r.menu == V_CONTENT ? 263 : 560, r.cols,
                       (XID)r.id);
            b->subon = km_on;
            b->suboff = km_off;
            break;
        }
        case R_LABEL:
            b->pc1 = b->pc2 = kFace;
            break;
        default:
            b->subon = push;
            break;
        }
    }
    /* the key lists hold every row's button, by id order */
    for (int s = 0; s < S_COUNT; s++) {
        int n = 0;
        for (int id = 0; id < kMaxId; id++)
            for (int i = 0; i < kKeyRows; i++)
                if (key_rows[i].sub == s && key_rows[i].id == id)
                    subs[s].list[n++] = &subs[s].buttons[id];
        subs[s].list[n] = NULL;
        subs[s].keyins[kMaxId] = NULL;
    }
    for (int k = 0; k < kDecos; k++) {
        const DecoRow &r = deco_rows[k];
        toggle(&deco[k], r.text, r.x, r.y, 70, r.value, (KTfunc)deco_on, (KTfunc)again_on);
        deco[k].h = 30;
        if (!r.text) {
            deco_picture(k);
            deco[k].font = -1;
            deco[k].sym = (char *)deco_bits[k];
        }
        if (r.value < 0x50000)
            subs[S_RULE].objs.push_back(&deco[k].hed);
    }
    char *fmt_text[9] = {kdTypeDec, kdTypeHex, kdTypeOct, kdTypeFix, kdTypeExp,
                         kdTypeG,   kdTypeNum, kdTypeAscii, kdTypeText};
    for (int i = 0; i < 9; i++) {
        toggle(&fmt[i], fmt_text[i], 200 + 80 * (i % 3), 90 + 20 * (i / 3), 80, 10 + i,
               (KTfunc)fmt_on, (KTfunc)again_on);
        subs[S_CONTENT].objs.push_back(&fmt[i].hed);
    }
    char *store_text[6] = {kInt, kUInt, kShort, kUShort, kFloat, kDouble};
    for (int i = 0; i < 6; i++)
        toggle(&store[i], store_text[i], store_x[i], i < 4 ? 90 : 110, store_w[i], 19 + i,
               (KTfunc)store_on, (KTfunc)again_on);
    char *limit_text[3] = {kdUpperOn, kdLowerOn, kdInvalidT};
    for (int i = 0; i < 3; i++) {
        toggle(&limits[i], limit_text[i], 200 + 80 * i, 190, 80, 25 + i, (KTfunc)limit_on,
               (KTfunc)limit_off);
        subs[S_CONTENT].objs.push_back(&limits[i].hed);
    }
    text_init(&paren, 210, 212, 27, kParen);
    subs[S_CONTENT].objs.push_back(&paren.hed);
    value[V_CHECK].type = 7;
    value[V_CHECK].data = (int *)check_buf;
    for (Sub &p : subs)
        p.objs.push_back(NULL);
}

/* ---------------------------------------------------------------- */
/* Common pieces                                                      */
/* ---------------------------------------------------------------- */

/* The key entry of the window ended, the value field's button too. */
void keys_off(void)
{
    pe_table2_keys_off();
    Sub &c = subs[S_CONTENT];
    if (c.core)
        TKkeyoff(c.core);
    for (int id : {4, 5, 9, 10})
        if (c.buttons[id].flg == 1) {
            c.buttons[id].flg = 0;
            redraw(c.core, &c.buttons[id]);
        }
}

int choice_before(PE_CHOICE *ch)
{
    (void)ch;
    keys_off();
    return 0;
}

/* The row and column numbers and the cell kind. */
void coords(Sub &p)
{
    int l = bf_table2_seru_line, c = bf_table2_seru_clum;
    snprintf(p.line_text, sizeof p.line_text, "%d", l);
    snprintf(p.clum_text, sizeof p.clum_text, "%d", c);
    int kind = pr_table2_seru_type(l, c);
    snprintf(p.kind_text, sizeof p.kind_text, "%s",
             kind == 1 ? kT2KindFixed : kind == 2 ? kT2KindMoving : kT2KindCell);
    for (Kttext *t : {&p.line_no, &p.clum_no, &p.kind})
        retext(p.core, t);
}

/* A field's number, held to an int. */
int number(const char *text)
{
    long long v = strtoll(text, NULL, 10);
    return v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL ? -0x7fffffff : (int)v;
}

void set_field(Sub &p, int id, long long v)
{
    snprintf(p.texts[id], 128, "%lld", v);
    if (p.core && p.fields[id].hed.id) {
        TKerase(p.core, 0, &p.fields[id]);
        TKdisplay(p.core, 0, &p.fields[id]);
    }
}

/* The value text of a menu from a value (unchanged when it has no row). */
void show_choice_in(Sub &p, int m, int v) { pe_choice_show(p.core, &menus.choice[m], v); }

/* A field of the key list checked: 0, or its text shown and the keys
   given back to it (-1). */
int field_refused(Sub &p, int id)
{
    int code = pe_check_text(p.texts[id], &p.check[id]);
    if (code == 0)
        return 0;
    char *why = pe_error_text(code);
    pr_err_message(p.core, NULL, why ? why : bf_error_msg1);
    pe_table2_refocus(id);
    return -1;
}

/*
 * close_sub --
 *      The open sub-panel's objects leave and its panel closes; the cell
 *      settings area has the keys again and is filled again when a cell
 *      was clicked meanwhile.
 */
void close_sub(int k, bool refill)
{
    if (k < 0 || k >= S_COUNT || !subs[k].core)
        return;
    keys_off();
    Sub &p = subs[k];
    Ktcore *c = p.core;
    for (Ktbutn *b : p.list)
        if (b)
            b->flg = 0;
    TKdelete(c, 1, p.objs.data());
    for (Ktdata3 &f : value)
        if (f.hed.id)
            TKdelete(c, 0, &f);
    for (Ktbutn *b : {&deco[13], &deco[14], &store[0], &store[1], &store[2], &store[3],
                      &store[4], &store[5]})
        if (b->hed.id)
            TKdelete(c, 0, b);
    p.core = NULL;
    TKclose(c);
    fl_set_type_new = 1;
    fl_table2_seru_moni = 2;
    if (refill && fl_table2_seru_clic)
        pr_table2_seru_disp();
    fl_table2_seru_clic = 0;
}

/* ---------------------------------------------------------------- */
/* Rules and decoration                                               */
/* ---------------------------------------------------------------- */

void deco_light(int v)
{
    Ktcore *c = subs[S_RULE].core;
    for (Ktbutn &b : deco) {
        int want = (long)b.bid == v && (b.hed.id || !c) ? 1 : 0;
        if (b.flg != want) {
            b.flg = want;
            redraw(c, &b);
        }
    }
}

int rule_pick(PE_CHOICE *ch, int item, int v)
{
    (void)item;
    int first = ch == &menus.choice[M_VRULE] ? 0 : 1, last = first == 0 ? 0 : 3;
    for (int k = first; k <= last; k++) {
        Ktline *l = pe_table2_rule_sample(k);
        if (!l)
            continue;
        l->ptn = (int)(((unsigned)l->ptn & 0xffff0000u) | ((unsigned)v & 0xffffu));
        if (core && l->hed.id) {
            TKerase(core, 0, l);
            TKdisplay(core, 0, l);
        }
    }
    return 0;
}

int deco_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    keys_off();
    pr_all_button_off(c, subs[S_RULE].list);
    fl_seru_syusyoku = (int)(long)b->bid;
    for (Ktbutn &o : deco)
        if (&o != b && o.flg) {
            o.flg = 0;
            redraw(c, &o);
        }
    return 0;
}

int kei_back(void)
{
    Sub &p = subs[S_RULE];
    keys_off();
    for (int id : {2, 3, 17})
        if (field_refused(p, id) != 0)
            return -1;
    Ktdtset &d = tmp_dtset;
    auto pack = [](const char *width, int type) {
        long long w = number(width);
        return (int)(unsigned)((unsigned long long)w * 65536u + (unsigned)(type & 0xffff));
    };
    if (bf_table2_tatekei == 100)
        bf_table2_tatekei = d.vp & 0xffff;
    if (bf_table2_yokokei == 100)
        bf_table2_yokokei = d.hp & 0xffff;
    if (bf_table2_sya == 100)
        bf_table2_sya = d.sp & 0xffff;
    if (fl_seru_syusyoku == 100)
        fl_seru_syusyoku = d.hmd;
    d.vp = pack(p.texts[2], bf_table2_tatekei);
    d.hp = pack(p.texts[3], bf_table2_yokokei);
    d.hmd = fl_seru_syusyoku;
    d.sp = pack(p.texts[17], bf_table2_sya);
    close_sub(sub_index(), true);
    return 0;
}

int kei_cancel(void)
{
    keys_off();
    return pr_table2_kei_disp();
}

/* ---------------------------------------------------------------- */
/* Display content: types, limits and value fields                   */
/* ---------------------------------------------------------------- */

bool is_text(int t) { return t >= 6 && t <= 8; }
bool is_number(int t) { return t >= 0 && t <= 20 && !is_text(t); }

/* The limit fields' type for a cell type. */
int limit_type(int t)
{
    if (t >= 3 && t <= 5)
        return t + 9;
    if (is_number(t))
        return t;
    return 0;
}

/* The format button (10 to 18) and storage button (19 to 22 the
   integer storages, 23 and 24 the real ones, 0 none) of a type; format
   0 for a type without one. */
void type_buttons(int t, int *f, int *s)
{
    int st;
    pe_typed_buttons(t, f, &st);
    *s = *f >= 10 && *f <= 12 ? 19 + st : *f >= 13 && *f <= 15 ? 23 + st : 0;
}

/* The type of a format and a storage button: an integer format without
   its storage is an int, a real one a float. */
int type_of(int f, int s)
{
    int st = f >= 13 && f <= 15 ? (s == 24 ? 1 : 0) : s >= 19 && s <= 22 ? s - 19 : 0;
    int t = pe_typed_of_buttons(f, st);
    return t < 0 ? 0 : t;
}

/* Rows and columns of the value fields: the working cell's after a cell
   click while open, else the area's fields; the product within what a
   record can hold. */
void display_size(long long *rows, long long *cols, long long *idec)
{
    if (fl_table2_seru_clic) {
        *rows = tmp_dtset.line;
        *cols = tmp_dtset.clum;
        *idec = tmp_dtset.idec;
    } else {
        *rows = strtoll(pe_table2_area_text(T2B_LINES), NULL, 10);
        *cols = strtoll(pe_table2_area_text(T2B_DIGITS), NULL, 10);
        *idec = strtoll(pe_table2_area_text(T2B_IDEC), NULL, 10);
    }
    for (long long *v : {rows, cols})
        if (*v < 1)
            *v = 1;
        else if (*v > BRVX_AREA_MAX)
            *v = BRVX_AREA_MAX;
    if (pe_typed_need(8, *rows * *cols, 1) > BRVX_AREA_MAX) {
        *rows = 1;
        *cols = (BRVX_AREA_MAX - 2) / 2;
    }
}

/* The value fields out of / into the sub-panel. */
void values_out(void)
{
    Ktcore *c = subs[S_CONTENT].core;
    for (Ktdata3 &f : value)
        if (c && f.hed.id)
            TKdelete(c, 0, &f);
}

void values_in(void)
{
    Ktcore *c = subs[S_CONTENT].core;
    if (!c)
        return;
    for (Ktdata3 &f : value)
        if (!f.hed.id)
            TKentry(c, 0, &f);
}

/*
 * aim --
 *      The content field typed t and the limit fields typed lt, each on
 *      its typed buffer; the content field's character buffer holds its
 *      columns.  Call with the fields out of the panel.
 */
void aim(int t, int lt)
{
    Ktdata3 &cf = value[V_CONTENT];
    int ct = t >= 0 && t <= 20 ? t : 8;
    cf.c = content_cols;
    cf.idec = content_idec;
    for (int k : {V_UPPER, V_LOWER}) {
        value[k].c = content_cols < 11 ? content_cols : 11;
        value[k].idec = content_idec < 11 ? content_idec : 11;
    }
    if (pe_typed_room(&vbuf[V_CONTENT], ct, cf.c, 1) != 0)
        pe_typed_room(&vbuf[V_CONTENT], ct, 1, 1);
    cf.type = ct;
    cf.data = pe_typed_ptr(&vbuf[V_CONTENT], ct);
    if (ct != t && cf.data)
        *(char *)cf.data = '\0';     /* a type without a field shows nothing */
    for (int k : {V_UPPER, V_LOWER}) {
        value[k].type = lt;
        value[k].data = pe_typed_ptr(&vbuf[k], lt);
    }
}

/* A bound as a whole number, NaN 0 and the rest held in 64 bits. */
long long whole(double v)
{
    if (!(v == v))
        return 0;
    return v >= 9.2e18 ? 9200000000000000000LL : v <= -9.2e18 ? -9200000000000000000LL
                                                               : (long long)v;
}

/* A limit value into a limit buffer of type lt. */
void limit_load(int k, int lt, double v)
{
    PE_TYPED &b = vbuf[k];
    switch (pe_typed_family(lt)) {
    case PE_FAM_SHORT: b.sval = (short)(unsigned short)(unsigned long long)whole(v); break;
    case PE_FAM_DOUBLE: b.dval = v; break;
    case PE_FAM_FLOAT: b.fval = (float)v; break;
    default: b.ival = (int)(unsigned)(unsigned long long)whole(v); break;
    }
}

/* The limit fields' values as the content field's bounds. */
double limit_read(int k)
{
    int t = value[k].type;
    const PE_TYPED &b = vbuf[k];
    if (t >= 0 && t <= 2)
        return b.ival;
    if (t >= 15 && t <= 17)
        return (unsigned)b.ival;
    if (t >= 9 && t <= 11)
        return b.sval;
    if (t >= 18 && t <= 20)
        return (unsigned short)b.sval;
    if (t >= 12 && t <= 14)
        return b.dval;
    if (t >= 3 && t <= 5)
        return b.fval;
    return 0;
}

void light_limits(int mark)
{
    limits[0].flg = (mark & 1) != 0;
    limits[1].flg = (mark & 2) != 0;
    limits[2].flg = (mark & 3) == 0;
    for (Ktbutn &b : limits)
        redraw(subs[S_CONTENT].core, &b);
}

void set_limit(int mark)
{
    fl_limit_check = mark;
    value[V_CONTENT].limit = mark;
}

/* The storage groups shown for a format button: integer, real or none. */
void storage_groups(int f, int s)
{
    Ktcore *c = subs[S_CONTENT].core;
    for (int i = 0; i < 6; i++) {
        bool want = i < 4 ? f >= 10 && f <= 12 : f >= 13 && f <= 15;
        store[i].flg = want && 19 + i == s;
        if (c && store[i].hed.id && !want)
            TKdelete(c, 0, &store[i]);
        else if (c && !store[i].hed.id && want)
            TKentry(c, 0, &store[i]);
        else
            redraw(c, &store[i]);
    }
}

void light_format(int f)
{
    for (Ktbutn &b : fmt) {
        int want = (long)b.bid == f;
        if (b.flg != want) {
            b.flg = want;
            redraw(subs[S_CONTENT].core, &b);
        }
    }
}

/* A data-type press: the sub-panel's buttons off, limits to "無効". */
void type_press_common(void)
{
    keys_off();
    pr_all_button_off(subs[S_CONTENT].core, subs[S_CONTENT].list);
    light_limits(0);
    set_limit(0);
}

/* The value fields retyped for type t. */
void retype(int t)
{
    values_out();
    value[V_CONTENT].max = value[V_CONTENT].min = 0;
    aim(t, limit_type(t));
    values_in();
}

int fmt_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    int f = (int)(long)b->bid;
    fl_data_type1 = f;
    type_press_common();
    light_format(f);
    fl_data_type2 = f <= 12 ? 19 : f <= 15 ? 23 : 0;
    storage_groups(f, fl_data_type2);
    fl_data_type = type_of(f, fl_data_type2);
    retype(fl_data_type);
    return 0;
}

int store_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    int s = (int)(long)b->bid;
    fl_data_type2 = s;
    type_press_common();
    for (Ktbutn &o : store)
        if (&o != b && o.flg) {
            o.flg = 0;
            redraw(subs[S_CONTENT].core, &o);
        }
    fl_data_type = type_of(fl_data_type1, s);
    retype(fl_data_type);
    return 0;
}

/* A lit decoration, format or storage button pressed again stays on. */
int again_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    b->flg = 1;
    redraw(c, b);
    return 0;
}

/*
 * limit_on --
 *      "無効" clears both limits; an upper or lower limit joins the other
 *      when that is on, else stands alone.
 */
int limit_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    keys_off();
    pr_all_button_off(subs[S_CONTENT].core, subs[S_CONTENT].list);
    int id = (int)(long)b->bid, mark;
    if (id == 27)
        mark = 0;
    else if (id == 25)
        mark = limits[1].flg == 1 ? 3 : 1;
    else
        mark = limits[0].flg == 1 ? 3 : 2;
    set_limit(mark);
    light_limits(mark);
    return 0;
}

/* A lit limit button stays lit; the ones contradicting the mark go off. */
int limit_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    b->flg = 1;
    int mark = fl_limit_check >= 0 && fl_limit_check <= 3 ? fl_limit_check : 0;
    int id = (int)(long)b->bid;
    if (id == 27)
        mark = 0;
    light_limits(mark);
    return 0;
}

/* The display mode in effect: the pending one, else the cell's. */
int effective_mode(void) { return bf_table2_hyouji != 100 ? bf_table2_hyouji : tmp_dtset.dmode; }

Ktbutn *km_button(Ktdata3 *f)
{
    int id = (int)f->id;
    return id >= 0 && id < kMaxId ? &subs[S_CONTENT].buttons[id] : NULL;
}

int km_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4)
        return 0;
    Sub &p = subs[S_CONTENT];
    pe_table2_keys_off();
    pr_other_button_off(c, p.list, b);
    Ktdata3 *f = NULL;
    for (Ktdata3 &v : value)
        if ((int)v.id == (int)(long)b->bid)
            f = &v;
    if (!f || !c || !f->hed.id)
        return 0;
    if (TKkeysw(c, &f->hed, 1, 0, 0) != 0 || f->flg != 1) {
        b->flg = 0;
        redraw(c, b);
    }
    return 0;
}

int km_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)b;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    if (c)
        TKkeyoff(c);
    return 0;
}

/*
 * km_start --
 *      A value field takes the keys, unless the display mode forbids it:
 *      the content while the cell takes input (1) or computes (256), the
 *      allowed characters while it only shows (0).  Results: 0, or -1
 *      with the refusal shown and the sub-panel's buttons off.
 */
int km_start(Ktcore *c, Ktdata3 *f, int mask)
{
    (void)mask;
    Sub &p = subs[S_CONTENT];
    if (fl_limit_check < 0 || fl_limit_check > 3)
        value[V_CONTENT].limit = tmp_dtset.limit;
    int mode = effective_mode();
    char *why = NULL;
    if (f == &value[V_CONTENT] && mode == 1)
        why = kT2sRefInput;
    else if (f == &value[V_CONTENT] && mode == 256)
        why = kT2sRefCalc;
    else if (f == &value[V_CHECK] && mode == 0)
        why = kT2sRefShow;
    if (why) {
        pr_err_message(c, NULL, why);
        pr_all_button_off(c, p.list);
        return -1;
    }
    Ktbutn *b = km_button(f);
    for (Ktdata3 &v : value)
        if (&v != f && v.flg == 1 && c)
            TKkeyoff(c);
    if (b) {
        pr_other_button_off(c, p.list, b);
        b->flg = 1;
        redraw(c, b);
    }
    return 0;
}

/* The end of a value field's entry: the allowed characters at most the
   record's 127 bytes; the limits into the content field's bounds. */
int km_check(Ktcore *c, Ktdata3 *f, int type, char *text)
{
    (void)type;
    if (f == &value[V_CHECK] && text && strlen(text) > 127) {
        pr_err_message(c, NULL, bf_error_msg1);
        return -1;
    }
    if (f == &value[V_UPPER] || f == &value[V_LOWER])
        pr_table2_minmax_set();
    Ktbutn *b = km_button(f);
    if (b) {
        b->flg = 0;
        redraw(c, b);
    }
    return 0;
}

/*
 * hyou_back --
 *      "戻る": the decimals and cursor fields checked, the pending font,
 *      type, limit mark and insert mode, the cursor, decimals, bounds,
 *      the value in the cell's type (a text in a buffer of its own size)
 *      and the allowed characters (at most 127 bytes) into the working
 *      cell, and the sub-panel closed.  Results: 0, -1 after a refusal,
 *      999 when memory ran out.
 */
int hyou_back(void)
{
    Sub &p = subs[S_CONTENT];
    keys_off();
    for (int id : {2, 6, 7})
        if (field_refused(p, id) != 0)
            return -1;
    if (strlen(check_buf) > 127) {
        pr_err_message(p.core, NULL, bf_error_msg1);
        TKkeysw(p.core, &value[V_CHECK].hed, 1, 0, 0);
        return -1;
    }
    Ktdtset &d = tmp_dtset;
    int type = fl_data_type != 100 ? fl_data_type : d.type;
    int *data = NULL;
    bool new_data = type >= 0 && type <= 20;
    if (new_data &&
        pe_typed_make(&vbuf[V_CONTENT], type, content_cols, 1, &data) != 0)
        return 999;
    char *chk = NULL;
    if (check_buf[0] && pr_malloc(&chk, 128, (char *)"Table2 Check") != 0) {
        pr_free((char *)data, (char *)"Typed Data");
        return 999;
    }
    if (bf_table2_font != 100)
        d.font = bf_table2_font;
    d.type = type;
    if (fl_limit_check >= 0 && fl_limit_check <= 3)
        d.limit = fl_limit_check;
    if (bf_table2_sounyu != 100)
        d.imod = bf_table2_sounyu;
    d.cy = number(p.texts[6]);
    d.cx = number(p.texts[7]);
    d.prec = number(p.texts[2]);
    if (new_data) {
        pr_free((char *)d.data, (char *)"Table2 Data");
        d.data = data;
    }
    d.max = value[V_CONTENT].max;
    d.min = value[V_CONTENT].min;
    pr_free(d.chk, (char *)"Table2 Check");
    d.chk = NULL;
    if (chk) {
        snprintf(chk, 128, "%s", check_buf);
        d.chk = chk;
    }
    close_sub(sub_index(), true);
    return 0;
}

int hyou_cancel(void)
{
    keys_off();
    bf_table2_font = tmp_dtset.font;
    bf_table2_sounyu = tmp_dtset.imod;
    return pr_table2_hyou_disp();
}

/* ---------------------------------------------------------------- */
/* Next and previous cell                                             */
/* ---------------------------------------------------------------- */

int tugi_back(void)
{
    Sub &p = subs[S_NEXT];
    keys_off();
    for (int id = 1; id <= 4; id++)
        if (field_refused(p, id) != 0)
            return -1;
    Ktdtset &d = tmp_dtset;
    if (bf_table2_tugi_mode != 100)
        d.next = bf_table2_tugi_mode;
    d.ncell = number(p.texts[1]);
    d.ncelc = number(p.texts[2]);
    d.bcell = number(p.texts[3]);
    d.bcelc = number(p.texts[4]);
    close_sub(sub_index(), true);
    return 0;
}

int tugi_cancel(void)
{
    keys_off();
    bf_table2_tugi_mode = tmp_dtset.next;
    return pr_table2_tugi_disp();
}

/* "取消" and "戻る" of the three sub-panels, on release. */
int push(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    int k = sub_index();
    if (type != 5 || k < 0 || b < subs[k].buttons || b >= subs[k].buttons + kMaxId)
        return 0;
    bool back = b->sym == kT2Back;
    switch (k) {
    case S_RULE: return back ? kei_back() : kei_cancel();
    case S_CONTENT: return back ? hyou_back() : hyou_cancel();
    default: return back ? tugi_back() : tugi_cancel();
    }
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Fills                                                               */
/* ------------------------------------------------------------------ */

/*
 * pr_table2_kei_disp --
 *      Fill the rule sub-panel from the working cell: the three types as
 *      pending choices, the widths, the decoration lit (none when its
 *      button is not offered) and kept as the pending one.  Results: 0.
 */
int pr_table2_kei_disp(void)
{
    Sub &p = subs[S_RULE];
    keys_off();
    pr_all_button_off(p.core, p.list);
    const Ktdtset &d = tmp_dtset;
    bf_table2_tatekei = d.vp & 0xffff;
    bf_table2_yokokei = d.hp & 0xffff;
    bf_table2_sya = d.sp & 0xffff;
    set_field(p, 2, (unsigned)d.vp >> 16);
    set_field(p, 3, (unsigned)d.hp >> 16);
    set_field(p, 17, (unsigned)d.sp >> 16);
    coords(p);
    show_choice_in(p, M_VRULE, bf_table2_tatekei);
    show_choice_in(p, M_HRULE, bf_table2_yokokei);
    show_choice_in(p, M_LINE, bf_table2_sya);
    fl_seru_syusyoku = d.hmd;
    deco_light(d.hmd);
    return 0;
}

/*
 * pr_table2_jk_dataset --
 *      Size the value fields: the content field rows x columns wide with
 *      the confirmed-character count, the limit fields at most 11.
 */
int pr_table2_jk_dataset(void)
{
    long long rows, cols, idec;
    display_size(&rows, &cols, &idec);
    content_cols = (int)(rows * cols);
    content_idec = (int)(idec > 0x7fffffff ? 0x7fffffff : idec < -1 ? -1 : idec);
    value[V_CONTENT].c = content_cols;
    value[V_CONTENT].idec = content_idec;
    for (int k : {V_UPPER, V_LOWER}) {
        value[k].c = content_cols < 11 ? content_cols : 11;
        value[k].idec = content_idec < 11 ? content_idec : 11;
    }
    return 0;
}

/*
 * pr_table2_hyou_disp --
 *      Fill the display-content sub-panel from the working cell (the
 *      pending type where one was chosen): value fields sized and typed,
 *      the cell's value and bounds loaded, buttons, limits, cursor,
 *      decimals, font, insert mode and allowed characters or formula.
 *      Results: 0, or 999 when a buffer could not be made.
 */
int pr_table2_hyou_disp(void)
{
    Sub &p = subs[S_CONTENT];
    keys_off();
    pr_all_button_off(p.core, p.list);
    values_out();
    pr_table2_jk_dataset();
    const Ktdtset &d = tmp_dtset;
    int t = fl_data_type != 100 ? fl_data_type : d.type;
    set_field(p, 2, d.prec);
    set_field(p, 6, d.cy);
    set_field(p, 7, d.cx);
    coords(p);
    show_choice_in(p, M_FONT, bf_table2_font != 100 ? bf_table2_font : d.font);
    show_choice_in(p, M_INS, bf_table2_sounyu != 100 ? bf_table2_sounyu : d.imod);
    int lt = limit_type(t);
    int r = 0;
    if (t == d.type && pe_typed_load(&vbuf[V_CONTENT], t, d.data) != 0)
        r = 999;
    aim(t, lt);
    Ktdata3 &cf = value[V_CONTENT];
    cf.prec = d.prec;
    cf.limit = d.limit;
    cf.max = (d.limit & 1) ? d.max : 0;
    cf.min = (d.limit & 2) ? d.min : 0;
    value[V_UPPER].prec = value[V_LOWER].prec = d.prec;
    limit_load(V_UPPER, lt, d.max);
    limit_load(V_LOWER, lt, d.min);
    int f, s;
    type_buttons(t, &f, &s);
    light_format(f);
    storage_groups(f, s);
    fl_data_type = t;
    fl_data_type1 = f;
    fl_data_type2 = s;
    fl_limit_check = d.limit;
    light_limits(d.limit);
    snprintf(check_buf, sizeof check_buf, "%s", d.chk ? d.chk : "");
    p.buttons[10].sym = effective_mode() == 256 ? kdFormula : kdAllowed;
    redraw(p.core, &p.buttons[10]);
    values_in();
    return r;
}

int pr_table2_tugi_disp(void)
{
    Sub &p = subs[S_NEXT];
    keys_off();
    pr_all_button_off(p.core, p.list);
    const Ktdtset &d = tmp_dtset;
    set_field(p, 1, d.ncell);
    set_field(p, 2, d.ncelc);
    set_field(p, 3, d.bcell);
    set_field(p, 4, d.bcelc);
    coords(p);
    show_choice_in(p, M_NEXT, bf_table2_tugi_mode != 100 ? bf_table2_tugi_mode : d.next);
    return 0;
}

/* The precision field's number into the value fields. */
int pr_table2_prec_ent(void)
{
    values_out();
    int prec = number(subs[S_CONTENT].texts[2]);
    for (Ktdata3 &f : value)
        if (&f != &value[V_CHECK])
            f.prec = prec;
    values_in();
    return 0;
}

int pr_table2_minmax_set(void)
{
    int t = value[V_UPPER].type;
    if (t < 0 || t > 20 || is_text(t))
        return 0;
    value[V_CONTENT].max = limit_read(V_UPPER);
    value[V_CONTENT].min = limit_read(V_LOWER);
    return 0;
}

/* ------------------------------------------------------------------ */
/* The area's side                                                     */
/* ------------------------------------------------------------------ */

int pe_t2sub_keys(PE_T2KEYS *k)
{
    Sub *p = open_sub();
    if (!p)
        return -1;
    k->core = p->core;
    k->buttons = p->list;
    k->keyins = p->keyins;
    k->check = p->check;
    k->n = kMaxId;
    return 0;
}

/*
 * pe_t2sub_size_code --
 *      The display rows and columns of the cell settings area: a size
 *      whose text buffer a record cannot hold is refused.  Results: 0,
 *      or 3 (the malformed-entry text) for display rows or columns.
 */
int pe_t2sub_size_code(int id)
{
    if (fl_set_type_new != 1 || (id != T2B_LINES && id != T2B_DIGITS))
        return 0;
    long long r = strtoll(pe_table2_area_text(T2B_LINES), NULL, 10);
    long long c = strtoll(pe_table2_area_text(T2B_DIGITS), NULL, 10);
    for (long long *v : {&r, &c})
        if (*v < 1)
            *v = 1;
        else if (*v > BRVX_AREA_MAX)
            *v = (long long)BRVX_AREA_MAX + 1;
    return pe_typed_need(8, r * c, 1) > BRVX_AREA_MAX ? 3 : 0;
}

void pe_t2sub_key_end(int id)
{
    if (fl_set_type_new == 3 && id == 2 && subs[S_CONTENT].core)
        pr_table2_prec_ent();
}

/*
 * pe_t2sub_open --
 *      "罫線・セル修飾設定", "表示内容設定" or "次・前セル設定" on release
 *      while the cell settings area is current: the sub-panel opens over
 *      the area (the display content only when the area's display rows
 *      and columns pass), filled from the working cell.  Results: 0, -1
 *      when refused or when the panel cannot be opened.
 */
int pe_t2sub_open(int button)
{
    int k = button == T2B_RULE ? S_RULE : button == T2B_CONTENT ? S_CONTENT
            : button == T2B_NEXT ? S_NEXT : -1;
    if (k < 0 || fl_set_type_new != 1 || !core_table2)
        return 0;
    Ktbutn *ab = pe_table2_area_button(button);
    if (k == S_CONTENT) {
        static const ST_KEYIN_CHK min1 = {7, 0, NULL, 0, 1, 0x0005};
        for (int id : {T2B_LINES, T2B_DIGITS}) {
            int code = pe_check_text(pe_table2_area_text(id), &min1);
            if (code == 0)
                code = pe_t2sub_size_code(id);
            if (code != 0) {
                char *why = pe_error_text(code);
                pr_err_message(core_table2, NULL, why ? why : bf_error_msg1);
                pe_table2_refocus(id);
                return -1;
            }
        }
    }
    build();
    Ktpanel inf = {3, -2, 380, 800, 380, 3, 0, 0, 0, NULL, NULL, NULL, kGray, kBlack, kGray, 60};
    Sub &p = subs[k];
    p.core = TKopen(root, core_table2->kit, &inf);
    if (!p.core) {
        if (ab) {
            ab->flg = 1;
            redraw(core_table2, ab);
        }
        return -1;
    }
    pe_table2_area_release();
    for (Ktbutn *b : p.list)
        if (b)
            b->flg = 0;
    TKentry(p.core, 1, p.objs.data());
    if (k == S_RULE && fl_table2_butncell) {
        TKentry(p.core, 0, &deco[13]);
        TKentry(p.core, 0, &deco[14]);
    }
    fl_set_type_new = 2 + k;
    fl_table2_seru_clic = 0;
    int r = k == S_RULE ? pr_table2_kei_disp() : k == S_CONTENT ? pr_table2_hyou_disp()
                                                                : pr_table2_tugi_disp();
    if (k == S_CONTENT)
        pr_table2_minmax_set();
    return r == 0 ? 0 : r;
}

void pe_t2sub_pending_reset(void)
{
    for (int *v : {&bf_table2_tatekei, &bf_table2_yokokei, &bf_table2_sya, &fl_seru_syusyoku,
                   &bf_table2_font, &bf_table2_sounyu, &bf_table2_tugi_mode, &fl_data_type,
                   &fl_limit_check})
        *v = 100;
}

/* A cell clicked while a sub-panel is open: the sub-panel shows it. */
int pe_t2sub_clicked(void)
{
    switch (sub_index()) {
    case S_RULE: return subs[S_RULE].core ? pr_table2_kei_disp() : 0;
    case S_CONTENT: return subs[S_CONTENT].core ? pr_table2_hyou_disp() : 0;
    case S_NEXT: return subs[S_NEXT].core ? pr_table2_tugi_disp() : 0;
    default: return 0;
    }
}

void pe_t2sub_close(void)
{
    for (int k = 0; k < S_COUNT; k++)
        close_sub(k, false);
}

/* What tests press and read. */
Ktcore *pe_t2sub_core(void)
{
    Sub *p = open_sub();
    return p ? p->core : NULL;
}
Ktbutn *pe_t2sub_button(int sub, int id)
{
    build();
    return sub >= 2 && sub <= 4 && id >= 0 && id < kMaxId ? &subs[sub - 2].buttons[id] : NULL;
}
char *pe_t2sub_text(int sub, int id)
{
    return sub >= 2 && sub <= 4 && id >= 0 && id < kMaxId ? subs[sub - 2].texts[id] : NULL;
}
Ktbutn *pe_t2sub_toggle(int id)
{
    build();
    if (id >= 10 && id <= 18)
        return &fmt[id - 10];
    if (id >= 19 && id <= 24)
        return &store[id - 19];
    if (id >= 25 && id <= 27)
        return &limits[id - 25];
    return NULL;
}
Ktbutn *pe_t2sub_deco(int value_)
{
    build();
    for (Ktbutn &b : deco)
        if ((long)b.bid == value_)
            return &b;
    return NULL;
}
Ktdata3 *pe_t2sub_value(int k) { return k >= 0 && k < V_COUNT ? &value[k] : NULL; }
PE_CHOICE *pe_t2sub_choice(int m)
{
    build();
    return m >= 0 && m < M_COUNT ? &menus.choice[m] : NULL;
}
