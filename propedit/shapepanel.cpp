/*
 * shapepanel.cpp - the panels of the new-style rectangle, arc and polygon
 * (frame, fill or both): one menu table per panel walked by one choice
 * handler, the frame and fill groups entered and removed as wholes with
 * the shape mode, the tile chooser (nine fixed tiles with pictures of
 * their patterns and the user tile), the fill check before a register,
 * and the new polygon's point sub-panel.
 */
#include "ppanels.h"
#include "shapes.h"
#include "shapetexts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

Ktnrect bf_nrect;
Ktnarc bf_narc;
Ktnpoly bf_npoly;
PE_PTED tb_npoly_ed;

ST_DEFINE tb_nshape_mode_str[] = {{kFrame, 1}, {kFill, 2}, {kFrameFill, 3}, {NULL, 0}};
ST_DEFINE tb_narc_amode_str[] = {{kNsRound, 0}, {kNsPie, 1}, {NULL, 0}};
ST_DEFINE tb_nshape_method_str[] = {{kNsNormal, 0}, {kNsReverse, 1}, {kNsFore, 2}, {NULL, 0}};

/* The tile numbers of the nine tile buttons, left to right (8: solid). */
const int tb_tile_order[PE_TILES] = {8, 0, 1, 2, 3, 4, 5, 6, 7};

namespace {

char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000", kBlue[] = "#000000255";
const char kTag[] = "shapepanel";

constexpr ST_KEYIN_CHK CHK_START = {8, 0, NULL, 360, 0, 0x0600};
constexpr ST_KEYIN_CHK CHK_ANGLE = {8, 0, NULL, 360, 0, 0x0601};
constexpr ST_KEYIN_CHK CHK_COUNT = {8, 0, NULL, 2000, 0, 0x0700};

/* The rows of the frame and fill groups and the objects of their own. */
struct Shape {
    const PE_PANEL *p;
    void *sample;               /* the sample, of the panel's object type */
    int label_row, tile_row, title_row, count_row, data_row;
    int frame_rows[4];          /* -1 ends */
    int fill_rows[4];
};

#define SCHO(text, y, menu, def)                                                                   \
    {text, 20, y, 150, PE_F_CHOICE, 200, y + 2, 32, -1, PE_CHK_NONE, def, -1, menu}
#define STILE(y, R, T)                                                                             \
    {kNsUserTile, 20, y, 150, PE_F_TEXT, 200, y, 127, -1, PE_CHK_ANY, 0, -1, -1,                   \
     (int)offsetof(R, bit), (int)sizeof(((R *)0)->bit), (int)offsetof(T, bit), 230, 7}
#define SLABEL(y) {kLabelName, 20, y, 150, PE_F_LABEL, 200, y + 2, 32, 4, PE_CHK_LABEL, 0, -1, -1}

/* ---------------------------------------------------------------- */
/* Descriptors                                                       */
/* ---------------------------------------------------------------- */

const PE_ROW nrect_rows[] = {
    SCHO(kRectMode, 35, 0, 1),
    SCHO(kLnFunc, 55, 1, 0),
    PE_INT(kPosX, 20, 75, 75, 214, 77, PE_CHK_INT, 1, Ktnrect, x),
    PE_INT(kPosY, 95, 75, 75, 251, 77, PE_CHK_INT, 1, Ktnrect, y),
    PE_INT(kWidth, 20, 95, 75, 285, 160, PE_CHK_MIN1, 1, Ktnrect, w),
    PE_INT(kHeight, 95, 95, 75, 418, 119, PE_CHK_MIN1, 1, Ktnrect, h),
    PE_INT(kNsFrameWidth, 20, 115, 150, 426, 81, PE_CHK_MIN0, 0, Ktnrect, fw),
    {kColourSel, 20, 145, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    SCHO(kNsDash, 245, 2, 0),
    SCHO(kNsFmode, 265, 3, 0),
    STILE(295, ST_FIL_NRECT, Ktnrect),
    PE_BTN(kNsFixedTile, 20, 315, 150),
    SCHO(kNsPmode, 335, 4, 0),
    SLABEL(365),
};

}  // namespace

/* The menu tables: one row per choice menu, the int it sets in the
   working record and in the sample (the same offset), its texts and
   values. */
const PE_MENU NRECT_MENU_SET[] = {
    {tb_nshape_mode_str, (int)offsetof(Ktnrect, mode), 20, 35, 406, 20},
    {tb_func_str, (int)offsetof(Ktnrect, func), 20, 55, 406, 20},
    {tb_line_kind_str, (int)offsetof(Ktnrect, dash), 20, 245, 406, 20},
    {tb_nshape_method_str, (int)offsetof(Ktnrect, fmode), 20, 265, 406, 20},
    {tb_nshape_method_str, (int)offsetof(Ktnrect, pmode), 20, 335, 406, 20},
};

namespace {

const PE_ROW narc_rows[] = {
    SCHO(kArcMode, 35, 0, 1),
    SCHO(kLnFunc, 55, 1, 0),
    PE_INT(kPosX, 20, 75, 75, 214, 77, PE_CHK_INT, 1, Ktnarc, x),
    PE_INT(kPosY, 95, 75, 75, 251, 77, PE_CHK_INT, 1, Ktnarc, y),
    PE_INT(kWidth, 20, 95, 75, 285, 160, PE_CHK_MIN1, 1, Ktnarc, w),
    PE_INT(kHeight, 95, 95, 75, 418, 119, PE_CHK_MIN1, 1, Ktnarc, h),
    PE_INT(kNsFrameWidth, 20, 115, 150, 426, 81, PE_CHK_MIN0, 0, Ktnarc, fw),
    {kColourSel, 20, 145, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    {kStartAngle, 20, 175, 150, PE_F_KEYIN, 200, 177, 3, 0, CHK_START, 0, (int)offsetof(Ktnarc, as),
     -1},
    {kAngle, 20, 195, 150, PE_F_KEYIN, 200, 197, 3, 0, CHK_ANGLE, 0, (int)offsetof(Ktnarc, ae), -1},
    SCHO(kNsFillType, 215, 2, 0),
    SCHO(kNsDash, 245, 3, 0),
    SCHO(kNsFmode, 265, 4, 0),
    STILE(295, ST_FIL_NARC, Ktnarc),
    PE_BTN(kNsFixedTile, 20, 315, 150),
    SCHO(kNsPmode, 335, 5, 0),
    SLABEL(365),
};

}  // namespace

const PE_MENU NARC_MENU_SET[] = {
    {tb_nshape_mode_str, (int)offsetof(Ktnarc, mode), 20, 35, 406, 20},
    {tb_func_str, (int)offsetof(Ktnarc, func), 20, 55, 406, 20},
    {tb_narc_amode_str, (int)offsetof(Ktnarc, amode), 20, 215, 406, 20},
    {tb_line_kind_str, (int)offsetof(Ktnarc, dash), 20, 245, 406, 20},
    {tb_nshape_method_str, (int)offsetof(Ktnarc, fmode), 20, 265, 406, 20},
    {tb_nshape_method_str, (int)offsetof(Ktnarc, pmode), 20, 335, 406, 20},
};

namespace {

const PE_ROW npoly_rows[] = {
    SCHO(kPolyMode, 35, 0, 1),
    SCHO(kLnFunc, 55, 1, 0),
    PE_INT(kNsFrameWidth, 20, 115, 150, 426, 158, PE_CHK_MIN0, 0, Ktnpoly, fw),
    {kColourSel, 20, 145, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    {kLnCount, 20, 175, 150, PE_F_KEYIN, 200, 177, 4, 0, CHK_COUNT, 1, (int)offsetof(Ktnpoly, pc),
     -1},
    PE_BTN(kLnData, 20, 195, 150),
    SCHO(kNsDash, 245, 2, 0),
    SCHO(kNsFmode, 265, 3, 0),
    STILE(295, ST_FIL_NPOLY, Ktnpoly),
    PE_BTN(kNsFixedTile, 20, 315, 150),
    SCHO(kNsPmode, 335, 4, 0),
    SLABEL(365),
};

const PE_MENU NPOLY_MENU_SET[] = {
    {tb_nshape_mode_str, (int)offsetof(Ktnpoly, mode), 20, 35, 406, 20},
    {tb_func_str, (int)offsetof(Ktnpoly, func), 20, 55, 406, 20},
    {tb_line_kind_str, (int)offsetof(Ktnpoly, dash), 20, 245, 406, 20},
    {tb_nshape_method_str, (int)offsetof(Ktnpoly, fmode), 20, 265, 406, 20},
    {tb_nshape_method_str, (int)offsetof(Ktnpoly, pmode), 20, 335, 406, 20},
};

/* Colour targets by shape mode; slots ff, fb, pf, pb. */
const ST_COLOR_INF nshape_colours[] = {
    {1, 2, {kNsFrameFore, kNsFrameBack}, {0, 1}},
    {2, 2, {kNsFillFore, kNsFillBack}, {2, 3}},
    {3, 4, {kNsFrameFore, kNsFrameBack, kNsFillFore, kNsFillBack}, {0, 1, 2, 3}},
    {0, 0, {NULL}, {0}},
};
#define COLOURS(T)                                                                                 \
    {(int)offsetof(T, ff), (int)offsetof(T, fb), (int)offsetof(T, pf), (int)offsetof(T, pb)}
const int nrect_colour_fields[] = COLOURS(Ktnrect);
const int narc_colour_fields[] = COLOURS(Ktnarc);
const int npoly_colour_fields[] = COLOURS(Ktnpoly);

/* ---------------------------------------------------------------- */
/* Tile pictures and samples                                         */
/* ---------------------------------------------------------------- */

/* The rows of each tile's 16 x 16 pattern (least significant bit
   leftmost), repeating; tile 8 is the solid fill. */
struct TileRows {
    int n;
    unsigned short row[8];
};
const TileRows tile_rows[9] = {
    {4, {0x1111, 0x2222, 0x4444, 0x8888}},
    {4, {0x8888, 0x4444, 0x2222, 0x1111}},
    {8, {0x0101, 0x8282, 0x4444, 0x2828, 0x1010, 0x2828, 0x4444, 0x8282}},
    {4, {0xffff, 0x0000, 0x0000, 0x0000}},
    {1, {0x1111}},
    {8, {0x0f0f, 0x0f0f, 0x0f0f, 0x0f0f, 0xf0f0, 0xf0f0, 0xf0f0, 0xf0f0}},
    {8, {0xffff, 0x0101, 0x0101, 0x0101, 0xffff, 0x1010, 0x1010, 0x1010}},
    {4, {0x3333, 0x0000, 0xcccc, 0x0000}},
    {1, {0xffff}},
};

/* 26 x 16 X bitmaps: 4 bytes a row. */
char tile_pictures[PE_TILES][16 * 4];
/* The sample's user tile: a built-in picture of 196 x 54. */
char sample_tile[54 * 25];

}  // namespace

Ktbutn tb_tile_button[PE_TILES];

/* The samples: mode 1, function 3, frame width 6, solid fill. */
Ktnrect tb_nrect_sample = {{KONRECT, 0, 1}, 1, 3, 6, 0, 0, kBlack, kWhite, 0, 8, sample_tile, 196,
                           54, 0, kBlack, kWhite, 205, 100, 196, 54};
Ktnarc tb_narc_sample = {{KONARC, 0, 1}, 1, 3, 6, 0, 0, kBlack, kWhite, 0, 8, sample_tile, 196,
                         54, 0, kBlack, kWhite, 0, 205, 100, 196, 54, 0, 360};
namespace {
Ktptdt npoly_sample_pts[4] = {{205, 100}, {401, 100}, {401, 154}, {205, 154}};
}  // namespace
Ktnpoly tb_npoly_sample = {{KONPOLY, 0, 1}, 1, 3, 6, 0, 0, kBlack, kWhite, 0, 8, sample_tile, 196,
                           54, 0, kBlack, kWhite, 0, 0, 4, npoly_sample_pts};

namespace {

/* The guide of the W, H and frame-width fields on the sample. */
Ktptdt guide_pts[6] = {{205, 160}, {401, 160}, {410, 100}, {410, 154}, {401, 90}, {420, 84}};
Ktline tb_guide = {{KOLINE, 0, 1}, 1, 3, 0, 0, kBlack, 3, guide_pts};

/* The position text the rectangle's and the arc's x and y fields sit in. */
char kParens[] = "(     ,     )";
Kttext shape_parens = {{KOTEXT, 0, 1}, 0, 200, 77, 13, 1, kBlack, kGray, 0, kParens};
/* sample, tile buttons, guide, position text */
Ktobj *nrect_extra[PE_TILES + 4] = {&tb_nrect_sample.hed};
Ktobj *narc_extra[PE_TILES + 4] = {&tb_narc_sample.hed};
Ktobj *npoly_extra[PE_TILES + 4] = {&tb_npoly_sample.hed};

void redraw(Ktobj *obj)
{
    if (core && obj && obj->id) {
        TKerase(core, 0, obj);
        TKdisplay(core, 0, obj);
    }
}

const Shape *shape_of(const PE_PANEL *p);
const Shape *shown_shape(void) { return shape_of(pe_panel(fl_edit_mode)); }

/* The ints of the shapes that the tile chooser and groups read, by the
   offsets of the panel's type (the three records share their head). */
int *field(void *obj, size_t off) { return (int *)((char *)obj + off); }
#define NR(m) offsetof(Ktnrect, m)

bool shown_now(const PE_PANEL *p) { return core && fl_edit_mode == p->type; }

/* Enter or remove one object of a group. */
void place(const PE_PANEL *p, Ktobj *obj, bool on)
{
    if (!obj || obj == tb_nop || !shown_now(p))
        return;
    if (on && !obj->id)
        TKentry(core, 0, obj);
    else if (!on && obj->id)
        TKdelete(core, 0, obj);
}

/* A row's objects in or out, and its field in or out of the checks. */
void place_row(const PE_PANEL *p, int row, bool on)
{
    PE_BUILT *b = p->built;
    const PE_ROW *r = &p->rows[row];
    place(p, &b->buttons[row].hed, on);
    if (r->form == PE_F_CHOICE) {
        place(p, &b->displays[row].hed, on);
        place(p, &b->points[row].hed, on);
        place(p, &b->menus[r->menu].hed, on);
    } else {
        place(p, b->keyin_list[row], on);
    }
    if (r->kind != -1)
        b->kind[row] = on ? r->kind : -1;
}

/*
 * group_set --
 *      The frame group (mode bit 0) and the fill group (bit 1) entered or
 *      removed as wholes: their rows, the guide, the tile buttons.
 */
void group_set(const Shape *s, int mode)
{
    bool frame = (mode & 1) != 0, fill = (mode & 2) != 0;
    for (int k = 0; s->frame_rows[k] >= 0; k++)
        place_row(s->p, s->frame_rows[k], frame);
    place(s->p, &tb_guide.hed, frame);
    for (int k = 0; s->fill_rows[k] >= 0; k++)
        place_row(s->p, s->fill_rows[k], fill);
    for (Ktbutn &b : tb_tile_button)
        place(s->p, &b.hed, fill);
}

/* ---------------------------------------------------------------- */
/* Tile chooser                                                      */
/* ---------------------------------------------------------------- */

void *work_of(const Shape *s) { return s->p->work; }

void sample_tile_set(const Shape *s)
{
    void *w = work_of(s);
    *field(s->sample, NR(tile)) = *field(w, NR(tile));
    *field(s->sample, NR(ptn)) = *field(w, NR(ptn));
    if (*field(w, NR(tile)) == 2)
        *field(s->sample, NR(tile)) = 2;  /* the sample's own picture */
    redraw((Ktobj *)s->sample);
}

void tiles_off(Ktbutn *except)
{
    for (Ktbutn &b : tb_tile_button)
        if (&b != except && b.flg) {
            b.flg = 0;
            redraw(&b.hed);
        }
}

Ktbutn *tile_button(int tile)
{
    for (int i = 0; i < PE_TILES; i++)
        if (tb_tile_order[i] == tile)
            return &tb_tile_button[i];
    return NULL;
}

/* The fixed tile of tile and ptn on its button (tile 0: the solid one). */
void tile_show(const Shape *s)
{
    void *w = work_of(s);
    tiles_off(NULL);
    Ktbutn *b = NULL;
    if (*field(w, NR(tile)) == 1)
        b = tile_button(*field(w, NR(ptn)));
    else if (*field(w, NR(tile)) == 0)
        b = tile_button(8);
    if (b) {
        b->flg = 1;
        redraw(&b->hed);
    }
}

/* Key entry in the user-tile field with its button on. */
void user_tile_keys(const Shape *s) { pe_shape_keys(s->p, s->tile_row); }

/* To the user tile: tile buttons off, tile 2. */
void user_tile_on(const Shape *s)
{
    tiles_off(NULL);
    *field(work_of(s), NR(tile)) = 2;
    sample_tile_set(s);
}

/* Leaving the user tile with an empty name: the last fixed tile. */
void user_tile_left(const Shape *s)
{
    void *w = work_of(s);
    if (pe_text(s->p, s->tile_row)[0])
        return;
    *field(w, NR(tile)) = *field(w, NR(ptn)) == 8 ? 0 : 1;
    tile_show(s);
    sample_tile_set(s);
}

/*
 * tile_on --
 *      A tile button pressed: the user tile goes (its key entry ended and
 *      its name cleared), the other tile buttons go off; tile 1 with the
 *      button's pattern, or tile 0 for the solid one (ptn 8).
 */
int tile_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    const Shape *s = shown_shape();
    if (!s)
        return 0;
    PE_BUILT *b = s->p->built;
    Ktbutn *user = &b->buttons[s->tile_row];
    if (user->flg || pt_keyin == b->keyin_list[s->tile_row])
        pr_keyin_off();
    user->flg = 0;
    redraw(&user->hed);
    char *name = pe_text(s->p, s->tile_row);
    if (name[0]) {
        name[0] = '\0';
        redraw(b->keyin_list[s->tile_row]);
    }
    pr_other_button_off(core, b->button_list, NULL);
    tiles_off(button);
    int tile = (int)button->bid;
    void *w = work_of(s);
    *field(w, NR(ptn)) = tile;
    *field(w, NR(tile)) = tile == 8 ? 0 : 1;
    sample_tile_set(s);
    return 0;
}

/* A tile button turned off: the user tile takes over. */
int tile_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)type;
    (void)mask;
    (void)x;
    (void)y;
    const Shape *s = shown_shape();
    if (!s)
        return 0;
    user_tile_on(s);
    user_tile_keys(s);
    return 0;
}

int user_tile_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    const Shape *s = shown_shape();
    if (s)
        user_tile_on(s);
    return pr_keyin_button_on(c, button, type, mask, x, y);
}

int user_tile_button_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    int r = pr_keyin_button_off(c, button, type, mask, x, y);
    const Shape *s = shown_shape();
    if (s)
        user_tile_left(s);
    return r;
}

int user_tile_begin(Ktcore *c, Ktidata *fieldp, int mask)
{
    (void)mask;
    const Shape *s = shown_shape();
    if (!s)
        return 0;
    user_tile_on(s);
    Ktitext probe;
    memset(&probe, 0, sizeof probe);
    probe.hed.type = KOITEXT;
    probe.id = fieldp->id;
    int r = pr_keyin_start(c, &probe);
    if (r == 0 && pt_keyin == &probe.hed)
        pt_keyin = &fieldp->hed;
    return r;
}

int user_tile_end(Ktcore *c, Ktidata *fieldp, int key, char *text)
{
    (void)key;
    (void)text;
    const Shape *s = shown_shape();
    if (pe_field_end(c, &fieldp->hed) != 0) {
        if (c)
            TKkeysw(c, &fieldp->hed, 1, 0, 0);
        return 0x12345678;
    }
    if (s)
        user_tile_left(s);
    return 0;
}

/*
 * fill_check --
 *      Before a register: a fill needs a tile button on or a user-tile
 *      name; a frame-only shape without either is stored solid.  Results:
 *      0, or -1 with the error panel and the keys in the user-tile field.
 */
int fill_check(const Shape *s)
{
    void *w = work_of(s);
    bool tile_on_now = false;
    for (Ktbutn &b : tb_tile_button)
        tile_on_now = tile_on_now || b.flg == 1;
    if (tile_on_now || pe_text(s->p, s->tile_row)[0])
        return 0;
    if (*field(w, NR(mode)) == 1) {
        *field(w, NR(tile)) = 0;
        return 0;
    }
    pr_err_message(core, NULL, kMsgTile);
    user_tile_keys(s);
    return -1;
}

/* ---------------------------------------------------------------- */
/* Hooks                                                             */
/* ---------------------------------------------------------------- */

/* The colour pointers and ints of the working record the sample takes. */
void sample_from_work(const Shape *s, size_t size)
{
    Ktobj hed = *(Ktobj *)s->sample;
    char *save_bit = *(char **)((char *)s->sample + NR(bit));
    int bw = *field(s->sample, NR(bw)), bh = *field(s->sample, NR(bh));
    /* everything but the place and the points of the sample */
    size_t head = offsetof(Ktnrect, x);
    memcpy((char *)s->sample + sizeof(Ktobj), (char *)work_of(s) + sizeof(Ktobj),
           head - sizeof(Ktobj));
    if (s->p->type == KONARC) {
        ((Ktnarc *)s->sample)->amode = ((Ktnarc *)work_of(s))->amode;
        ((Ktnarc *)s->sample)->as = ((Ktnarc *)work_of(s))->as;
        ((Ktnarc *)s->sample)->ae = ((Ktnarc *)work_of(s))->ae;
    }
    (void)size;
    *(Ktobj *)s->sample = hed;
    *(char **)((char *)s->sample + NR(bit)) = save_bit;
    *field(s->sample, NR(bw)) = bw;
    *field(s->sample, NR(bh)) = bh;
    *field(s->sample, NR(fw)) = 6;
    const char *dflt[4] = {kBlack, kWhite, kBlack, kWhite};
    const size_t cols[4] = {NR(ff), NR(fb), NR(pf), NR(pb)};
    for (int k = 0; k < 4; k++) {
        char **c = (char **)((char *)s->sample + cols[k]);
        if (!*c)
            *c = (char *)dflt[k];
    }
}

int shape_show(const PE_PANEL *p, ST_FIL *rec)
{
    const Shape *s = shape_of(p);
    /* a name the record does not mark as present is none: the record
       file may keep the bytes of an earlier one */
    if (!*(char **)((char *)work_of(s) + NR(bit)))
        pe_text(p, s->tile_row)[0] = '\0';
    sample_from_work(s, 0);
    tile_show(s);
    group_set(s, *field(work_of(s), NR(mode)));
    redraw((Ktobj *)s->sample);
    if (p->type == KONPOLY) {
        ST_FIL_NPOLY *r = (ST_FIL_NPOLY *)rec;
        int n = r->npoly.pc < PE_PT_MAX ? r->npoly.pc : PE_PT_MAX;
        pe_pted_load(&tb_npoly_ed, (const short *)r->npoly.pt, n, 2, 2);
    }
    return 0;
}

/* One handler for every menu of the table: the sample takes the value
   at the same offset; the shape mode switches the groups. */
int shape_choice(const PE_PANEL *p, int menu, int value)
{
    const Shape *s = shape_of(p);
    int off = p->menus[menu].bind;
    if (menu == 0)
        group_set(s, value);
    *field(s->sample, (size_t)off) = value;
    redraw((Ktobj *)s->sample);
    return 0;
}

/*
 * shape_check --
 *      Before a register: mode 2 keeps its frame width (its field is
 *      hidden), mode 1 has no user tile; the polygon's count; the fill.
 */
int shape_check(const PE_PANEL *p)
{
    const Shape *s = shape_of(p);
    int mode = *field(work_of(s), NR(mode));
    if (mode == 1)
        pe_text(p, s->tile_row)[0] = '\0';
    if (s->count_row >= 0 && !fl_default) {
        long long n = strtoll(pe_text(p, s->count_row), NULL, 10);
        if (n < 0 || n > PE_PT_MAX) {
            pr_err_message(core, NULL, kErr0300);
            pe_shape_keys(p, s->count_row);
            return -1;
        }
    }
    return fill_check(s);
}

/* The record's tile name goes into the file with the shape. */
template <typename R, typename T>
int write_shape(FILE *fp, T *obj, char *label, size_t off, int (*writer)(FILE *, T *, char *, char *))
{
    R *r = (R *)((char *)obj - off);
    return writer(fp, obj, label, r->bit);
}

int nrect_write(FILE *fp, void *obj, char *label)
{
    return write_shape<ST_FIL_NRECT>(fp, (Ktnrect *)obj, label, offsetof(ST_FIL_NRECT, nrect),
                                     pr_nrect_write);
}

int narc_write(FILE *fp, void *obj, char *label)
{
    return write_shape<ST_FIL_NARC>(fp, (Ktnarc *)obj, label, offsetof(ST_FIL_NARC, narc),
                                    pr_narc_write);
}

/*
 * npoly_store --
 *      Register of the new polygon: the committed list resized to the
 *      count first, then a point array of that many points (a failed
 *      allocation stores none).
 */
int npoly_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_NPOLY *r = (ST_FIL_NPOLY *)rec;
    if (fl_default) {
        bf_npoly.pc = r->npoly.pc;
        bf_npoly.pt = r->npoly.pt;
    } else {
        int count = (int)strtol(pe_text(p, 4), NULL, 10);
        pe_pted_resize_commit(&tb_npoly_ed, count);
        char *buf = NULL;
        bool fail = pe_shape_fail_alloc != 0;
        pe_shape_fail_alloc = 0;
        if (count > 0 && !fail && pr_malloc(&buf, count * 4, (char *)kTag) != 0)
            buf = NULL;
        short *pt = (short *)buf;
        for (int i = 0; pt && i < count; i++) {
            pt[2 * i] = pe_pted_value(&tb_npoly_ed, 0, 0, i);
            pt[2 * i + 1] = pe_pted_value(&tb_npoly_ed, 0, 1, i);
        }
        pr_free((char *)r->npoly.pt, (char *)kTag);
        r->npoly.pt = NULL;
        bf_npoly.pt = (Ktptdt *)pt;
        bf_npoly.pc = pt ? count : 0;
    }
    Ktobj hed = r->npoly.hed;
    r->npoly = bf_npoly;
    r->npoly.hed = hed;
    return pr_npoly_write(fp, &r->npoly, rec->label, r->bit) == 0 ? 0 : 999;
}

int npoly_write(FILE *fp, void *obj, char *label)
{
    return write_shape<ST_FIL_NPOLY>(fp, (Ktnpoly *)obj, label, offsetof(ST_FIL_NPOLY, npoly),
                                     pr_npoly_write);
}

/* The new polygon's count: a well-formed integer, at most 2000, then
   its check row. */
int npoly_count_check(Ktcore *c, Ktobj *fieldp)
{
    (void)c;
    const PE_PANEL *p = shape_of(pe_panel(KONPOLY))->p;
    char buf[128];
    snprintf(buf, sizeof buf, "%s", pe_text(p, 4));
    int n = pr_in_str_chk(0, buf);
    const char *why = n < 0 ? bf_error_msg1 : n == 0 ? bf_error_msg2 : NULL;
    if (!why && strtoll(buf, NULL, 10) > PE_PT_MAX)
        why = kErr0300;
    if (!why)
        return pe_field_end(c, fieldp);
    pr_err_message(core, NULL, (char *)why);
    pe_shape_keys(p, NP_COUNT);
    return -1;
}

int npoly_count_end(Ktcore *c, Ktitext *f, int key)
{
    (void)key;
    return npoly_count_check(c, &f->hed);
}

int npoly_count_off(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    if (c)
        TKkeyoff(c);
    const PE_PANEL *p = &pe_npoly_panel;
    if (npoly_count_check(c, p->built->keyin_list[4]) != 0)
        return -1;
    return pr_keyin_button_off(c, button, type, mask, x, y);
}

/*
 * npoly_data_on --
 *      "座標データ", on release: the point sub-panel opens on the
 *      committed list resized to the count (clamped and written back).
 */
int npoly_data_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    const PE_PANEL *p = &pe_npoly_panel;
    PE_BUILT *b = p->built;
    pe_pted_settle(&tb_npoly_ed);
    if (type == 4) {
        pr_keyin_chg(b->button_list, NULL);
        return 0;
    }
    if (type != 5 || fl_change > 0 || tb_npoly_ed.open)
        return 0;
    if (pr_default_check(c, 5)) {
        pr_other_button_off(c, b->button_list, NULL);
        return 0;
    }
    int n = pe_pted_take_count(pe_text(p, 4), 128);
    redraw(b->keyin_list[4]);
    pe_pted_resize_commit(&tb_npoly_ed, n);
    pr_other_button_off(c, b->button_list, NULL);
    pr_keyin_off();
    memcpy(tb_npoly_ed.work, tb_npoly_ed.commit, sizeof tb_npoly_ed.work);
    tb_npoly_ed.ncols = 2;
    return pe_pted_open(&tb_npoly_ed);
}

/* The label field ends with the shared end check. */
int label_end(Ktcore *c, Ktitext *f, int key)
{
    (void)key;
    return pe_field_end(c, &f->hed);
}

/* The tile buttons' pictures: each row of a tile's pattern, 26 bits. */
void make_tiles(void)
{
    for (int i = 0; i < PE_TILES; i++) {
        int tile = tb_tile_order[i];
        const TileRows &t = tile_rows[tile];
        for (int r = 0; r < 16; r++) {
            unsigned v = t.row[r % t.n];
            char *row = tile_pictures[i] + 4 * r;
            row[0] = (char)(v & 0xff);
            row[1] = (char)(v >> 8);
            row[2] = (char)(v & 0xff);
            row[3] = (char)((v >> 8) & 0x03);
        }
        Ktbutn *b = &tb_tile_button[i];
        memset(b, 0, sizeof *b);
        b->hed.type = KOBUTN;
        b->hed.flag = 1;
        b->mode = 1;
        b->x = 200 + 30 * i;
        b->y = 315;
        b->w = 30;
        b->h = 20;
        b->wh = 2;
        b->font = -1;
        b->sym = tile_pictures[i];
        b->pc1 = b->pc2 = kWhite;
        b->hc1 = kWhite;
        b->hc2 = kDark;
        b->sc1 = b->sc2 = kBlack;
        b->bid = (XID)tile;
        b->subon = tile_on;
        b->suboff = tile_off;
    }
    /* the sample's user tile: a checker of 6-pixel squares */
    for (int y = 0; y < 54; y++)
        for (int x = 0; x < 196; x++)
            if (((x / 6) + (y / 6)) % 2)
                sample_tile[y * 25 + x / 8] |= (char)(1 << (x % 8));
}

/* The colour overlay's heading: the shape mode's name, white on blue. */
Kttext tb_colour_heading = {{KOTEXT, 0, 1}, 1, 20, 12, 16, 1, kWhite, kBlue, 0, kFrame};

/* The colour button: a press ends key entry; the release opens colour
   editing and heads its overlay with the mode edited. */
int colour_button_on(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    const Shape *s = shown_shape();
    if (!s)
        return 0;
    if (type == 4) {
        pr_keyin_chg(s->p->built->button_list, NULL);
        return 0;
    }
    pr_color_start(c, button, type);
    if (!fl_color || !core2 || core2 == core)
        return 0;
    int mode = *field(work_of(s), NR(mode));
    char *name = mode == 1 ? kFrame : mode == 2 ? kFill : kFrameFill;
    tb_colour_heading.text = name;
    tb_colour_heading.c = (int)strlen(name);
    tb_colour_heading.hed.id = 0;
    TKentry(core2, 0, &tb_colour_heading);
    TKdisplay(core2, 0, &tb_colour_heading);
    return 0;
}

int shape_ready(const PE_PANEL *p)
{
    static bool tiles;
    if (!tiles) {
        make_tiles();
        tiles = true;
    }
    const Shape *s = shape_of(p);
    PE_BUILT *b = p->built;
    b->buttons[s->tile_row].subon = user_tile_button_on;
    b->buttons[s->tile_row].suboff = user_tile_button_off;
    b->datas[s->tile_row].subb = user_tile_begin;
    b->datas[s->tile_row].sube = user_tile_end;
    b->fields[s->label_row].sube = label_end;
    for (int i = 0; i < p->nrows; i++)
        if (p->rows[i].form == PE_F_COLOR)
            b->buttons[i].subon = colour_button_on;
    if (p->type == KONPOLY) {
        b->fields[4].sube = npoly_count_end;
        b->buttons[4].suboff = npoly_count_off;
        b->buttons[5].subon = npoly_data_on;
        return pe_pted_build(&tb_npoly_ed, 1);
    }
    return 0;
}

struct ExtraInit {
    ExtraInit()
    {
        for (Ktobj **e : {nrect_extra, narc_extra, npoly_extra}) {
            for (int i = 0; i < PE_TILES; i++)
                e[1 + i] = &tb_tile_button[i].hed;
            e[1 + PE_TILES] = &tb_guide.hed;
            e[2 + PE_TILES] = e == npoly_extra ? NULL : &shape_parens.hed;
        }
    }
} extra_init;

}  // namespace

#define SHAPE_PANEL(T, stem, rows, menus, R, obj, work, extra, writer, cf, store)                 \
    {T, stem, rows, (int)(sizeof rows / sizeof rows[0]), menus,                                    \
     (int)(sizeof menus / sizeof menus[0]), nshape_colours, (int)sizeof(work),                     \
     (int)offsetof(R, obj), (int)offsetof(R, ff), 4, &work, extra, writer, shape_show, NULL,      \
     shape_choice, shape_check, NULL, store, shape_ready, cf, NULL}

PE_PANEL pe_nrect_panel = SHAPE_PANEL(KONRECT, "nrect", nrect_rows, NRECT_MENU_SET, ST_FIL_NRECT,
                                      nrect, bf_nrect, nrect_extra, nrect_write,
                                      nrect_colour_fields, NULL);
PE_PANEL pe_narc_panel = SHAPE_PANEL(KONARC, "narc", narc_rows, NARC_MENU_SET, ST_FIL_NARC, narc,
                                     bf_narc, narc_extra, narc_write, narc_colour_fields, NULL);
PE_PANEL pe_npoly_panel = SHAPE_PANEL(KONPOLY, "npoly", npoly_rows, NPOLY_MENU_SET, ST_FIL_NPOLY,
                                      npoly, bf_npoly, npoly_extra, npoly_write,
                                      npoly_colour_fields, npoly_store);

namespace {

const Shape shapes[] = {
    {&pe_nrect_panel, &tb_nrect_sample, 13, 10, 11, -1, -1, {6, 8, 9, -1}, {10, 11, 12, -1}},
    {&pe_narc_panel, &tb_narc_sample, 16, 13, 14, -1, -1, {6, 11, 12, -1}, {13, 14, 15, -1}},
    {&pe_npoly_panel, &tb_npoly_sample, 11, 8, 9, 4, 5, {2, 6, 7, -1}, {8, 9, 10, -1}},
};

const Shape *shape_of(const PE_PANEL *p)
{
    for (const Shape &s : shapes)
        if (s.p == p)
            return &s;
    return NULL;
}

}  // namespace

int pr_nrect_inf_disp(char *label) { return pe_inf_disp(&pe_nrect_panel, label); }
int pr_nrect_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_nrect_panel);
}
int pr_nrect_reentry(char *label, FILE *fp) { return pe_reentry(&pe_nrect_panel, label, fp); }
int pr_narc_inf_disp(char *label) { return pe_inf_disp(&pe_narc_panel, label); }
int pr_narc_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_narc_panel);
}
int pr_narc_reentry(char *label, FILE *fp) { return pe_reentry(&pe_narc_panel, label, fp); }
int pr_npoly_inf_disp(char *label)
{
    pe_pted_settle(&tb_npoly_ed);
    if (tb_npoly_ed.open)
        return 0;
    return pe_inf_disp(&pe_npoly_panel, label);
}
int pr_npoly_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_npoly_panel);
}
int pr_npoly_reentry(char *label, FILE *fp) { return pe_reentry(&pe_npoly_panel, label, fp); }
