/*
 * demo.c - every object kind of the toolkit on one panel, in framed
 * groups: drawing objects (rectangles, arcs, lines, a polygon, marks,
 * texts), buttons (push, toggle, round, diamond, arrow faces and an
 * arrow-shaped body), single-line data fields (a Japanese string, an
 * integer, a real, a password), a list with its scroll bar, new-style
 * menus (a menu button with a cascade pane and a bar button), a
 * first-form table, a scrolling canvas, stand-alone scroll bars of both
 * kinds, a multi-line text, the Japanese status line held in the panel,
 * an input field and an item text, typed data fields (a range-checked
 * integer, a real with an edit picture, a product computed from them, a
 * Japanese text of three lines), a second-form table with heading
 * bands, joined heading cells and its own scroll bar, the new-style and
 * general drawing objects (strings at steps, ruled lines, new-style
 * rectangle, arc and polygon, a general line in colour bands), markers, a
 * bar graph, an image and a group, a scrolling text and a raster
 * viewport, and pointer areas, a motion area and a pop-up menu.  Every control
 * reports what it did on the message line at the bottom.
 *
 * The main panel (1240 by 716 pixels) fits a 1366x768 screen; the input
 * field and item text, the typed data fields, the second-form table and
 * the pointer areas are on a second panel over its upper half, which the
 * "More objects" toggle on the message line shows and hides (its close
 * box hides it too).  Their messages go to the main panel's message line.
 *
 * With KIT_EXAMPLE_ONESHOT set it prints "ready" once the panel has been
 * drawn, keeps serving events, and ends when its standard input closes
 * (the screenshot script and the tests use this); otherwise it runs until
 * the panel is closed.  In that mode every message shown is also written
 * to standard output, one line each.
 */
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "TK.h"

#define S(text) ((char *)(text))

static Ktroot *root;
static int log_messages;     /* the messages also go to standard output */
static Ktcore *core;         /* the main panel */
static Ktcore *more;         /* the second panel */

static Ktpanel demo_panel = {
    KPROC,                  /* type */
    10, 10, 1240, 716,      /* wx, wy, ww, wh */
    2,                      /* bw */
    1, 1, 1,                /* fle, flt, fli */
    "demo",                 /* apl */
    "Brevix demo",          /* title */
    NULL,                   /* isym */
    "#200200200",           /* bg */
    "#000000000",           /* bd */
    "#160160160",           /* tl */
    68                      /* cid */
};

static Ktpanel more_panel = {
    KPROC,                  /* type */
    20, 40, 1240, 250,      /* wx, wy, ww, wh */
    2,                      /* bw */
    1, 1, 1,                /* fle, flt, fli */
    "demo-more",            /* apl */
    "Brevix demo: more objects",  /* title */
    NULL,                   /* isym */
    "#200200200",           /* bg */
    "#000000000",           /* bd */
    "#160160160",           /* tl */
    68                      /* cid */
};

#define INK   S("#000000000")
#define PAPER S("#255255255")
#define FACE  S("#192192192")
#define LIGHT S("#255255255")
#define DARK  S("#084084084")

/* ---- the groups' frames and headings ---- */

#define GROUPS 17
/* x, y, w, h of each group and its panel (0 the main panel, 1 the second
   one); the tests read the same table */
static const int group_box[GROUPS][5] = {
    {10, 40, 300, 210, 0},      /* drawing */
    {320, 40, 300, 210, 0},     /* buttons */
    {630, 40, 340, 210, 0},     /* fields */
    {10, 260, 200, 240, 0},     /* list */
    {220, 260, 200, 240, 0},    /* menus */
    {430, 260, 300, 240, 0},    /* table */
    {740, 260, 230, 240, 0},    /* canvas */
    {10, 510, 300, 160, 0},     /* scroll bars */
    {320, 510, 320, 160, 0},    /* multi-line text */
    {650, 510, 320, 160, 0},    /* status line */
    {10, 40, 300, 200, 1},      /* input field and item text */
    {320, 40, 320, 200, 1},     /* typed data fields */
    {650, 40, 320, 200, 1},     /* second-form table */
    {980, 40, 250, 210, 0},     /* more drawing objects */
    {980, 260, 250, 240, 0},    /* markers, bar graph, image and group */
    {980, 510, 250, 160, 0},    /* scrolling text and raster */
    {980, 40, 250, 200, 1},     /* pointer areas and pop-up menu */
};
static const char *group_name[GROUPS] = {
    "Drawing objects", "Buttons", "Data fields", "List", "Menus",
    "Table", "Canvas", "Scroll bars", "Multi-line text", "Japanese status line",
    "Input field and item text", "Typed data fields", "Second-form table",
    "New-style drawing", "Markers, bar, image, group", "Scrolling text, raster",
    "Pointer areas, pop-up menu"};

static Ktrect frame[GROUPS];
static Kttext heading[GROUPS];

static void set_groups(void)
{
    int i;
    for (i = 0; i < GROUPS; i++) {
        Ktrect *r = &frame[i];
        r->hed.type = KORECT;
        r->hed.flag = 1;
        r->mode = 4;
        r->x = group_box[i][0];
        r->y = group_box[i][1];
        r->w = group_box[i][2];
        r->h = group_box[i][3];
        r->wh = 2;
        r->c1 = S("#216216216");
        r->c2 = LIGHT;
        r->c3 = DARK;
        heading[i].hed.type = KOTEXT;
        heading[i].hed.flag = 1;
        heading[i].mode = 0;
        heading[i].x = group_box[i][0] + 8;
        heading[i].y = group_box[i][1] + 6;
        heading[i].c = (int)strlen(group_name[i]);
        heading[i].l = 1;
        heading[i].fc = S("#000000128");
        heading[i].bc = S("#216216216");
        heading[i].font = 0;
        heading[i].text = S(group_name[i]);
    }
}

/* ---- the message line ---- */

#define SAID_COLUMNS 80
static char said_text[SAID_COLUMNS + 1];
static Ktrect said_box = {{KORECT, NULL, 1}, 5, 10, 680, 1090, 26, 2,
                          PAPER, LIGHT, DARK};
static Kttext said = {{KOTEXT, NULL, 1}, 0, 18, 686, SAID_COLUMNS, 1,
                      INK, PAPER, 0, said_text};

/* Shows a message, printf-style, on the message line. */
static void say(const char *fmt, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    snprintf(said_text, sizeof said_text, "%-*.*s", SAID_COLUMNS, SAID_COLUMNS, buf);
    TKdisplay(core, 0, &said_box);
    TKdisplay(core, 0, &said);
    if (log_messages) {
        printf("%s\n", buf);
        fflush(stdout);
    }
}

/* ---- drawing objects ---- */

static Ktrect raised = {{KORECT, NULL, 1}, 4, 24, 70, 80, 50, 3,
                        S("#080160255"), S("#192224255"), S("#000064128")};
static Ktrect sunken = {{KORECT, NULL, 1}, 5, 116, 70, 80, 50, 3,
                        S("#255208064"), S("#255240192"), S("#128080000")};
static Ktarc pie = {{KOARC, NULL, 1}, 2, 1, 210, 66, 84, 84, 30, 300,
                    S("#000176080"), INK};
static Ktarc ring = {{KOARC, NULL, 1}, 1, 0, 24, 134, 60, 60, 0, 360,
                     INK, S("#200000000")};
static XPoint zigzag_points[] = {{100, 190}, {130, 140}, {160, 190}, {190, 140}, {220, 190}};
static Ktline zigzag = {{KOLINE, NULL, 1}, 0, 3, 0, 2 << 16, S("#160000160"), 5, zigzag_points};
static XPoint star_points[] = {{260, 150}, {270, 175}, {296, 175}, {276, 190},
                               {284, 214}, {260, 200}, {236, 214}, {244, 190},
                               {224, 175}, {250, 175}};
static Ktpoly star = {{KOPOLY, NULL, 1}, 2, 3, 0, 0, 10, star_points,
                      S("#255200000"), S("#128064000")};
static Ktmark marks[] = {
    {{33, NULL, 1}, 0, 1, 34, 228, 14, 14, S("#200000000")},
    {{33, NULL, 1}, 1, 1, 54, 228, 14, 14, S("#000128000")},
    {{33, NULL, 1}, 3, 0, 74, 228, 14, 14, S("#000000200")},
    {{33, NULL, 1}, 4, 1, 94, 228, 14, 14, S("#160000160")},
};
static Kttext note = {{KOTEXT, NULL, 1}, 0, 120, 222, 16, 1, INK, S("#216216216"), 0,
                      S("\xc6\xfc\xcb\xdc\xb8\xec text")};   /* 日本語 text */

/* ---- buttons ---- */

static int presses;
static Ktrect lamp = {{KORECT, NULL, 1}, 5, 520, 120, 80, 30, 2,
                      S("#096096096"), LIGHT, DARK};

static int on_push(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c; (void)mask; (void)x; (void)y;
    if (type == ButtonPress)
        say("Button \"%s\" pressed %d times", b->sym, ++presses);
    return 0;
}

static int on_lamp(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c; (void)mask; (void)x; (void)y;
    if (type != ButtonPress)
        return 0;
    lamp.c1 = b->flg == 1 ? S("#255230000") : S("#096096096");
    TKdisplay(core, 0, &lamp);
    say("Lamp %s", b->flg == 1 ? "on" : "off");
    return 0;
}

static int on_shape(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c; (void)mask; (void)x; (void)y;
    if (type == ButtonPress)
        say("%s button pressed", (const char *)b->bid);
    return 0;
}

#define BUTTON(type, mode, x, y, w, h, font, sym, on, off, name) \
    {{type, NULL, 1}, mode, x, y, w, h, 2, font, S(sym), \
     S("#176192224"), S("#120140180"), LIGHT, DARK, INK, PAPER, \
     (XID)(name), on, off, 0, NULL, NULL}

static Ktbutn buttons[] = {
    BUTTON(KOBUTN, 0, 334, 70, 120, 34, 0, "Press me", on_push, NULL, "Push"),
    BUTTON(KOBUTN, 1, 470, 70, 130, 34, 0, "Lamp", on_lamp, on_lamp, "Toggle"),
    BUTTON(111, 0, 334, 120, 80, 34, 0, "Round", on_shape, NULL, "Round"),
    BUTTON(211, 0, 424, 112, 50, 50, 0, "", on_shape, NULL, "Diamond"),
    BUTTON(KOBUTN, 0, 334, 180, 30, 30, -6, "", on_shape, NULL, "Left arrow"),
    BUTTON(KOBUTN, 0, 368, 180, 30, 30, -8, "", on_shape, NULL, "Up arrow"),
    BUTTON(KOBUTN, 0, 402, 180, 30, 30, -7, "", on_shape, NULL, "Down arrow"),
    BUTTON(KOBUTN, 0, 436, 180, 30, 30, -5, "", on_shape, NULL, "Right arrow"),
    BUTTON(-5, 0, 480, 176, 50, 38, 0, "", on_shape, NULL, "Arrow-shaped"),
    BUTTON(KOBUTN, 0, 540, 180, 30, 30, -4, "", on_shape, NULL, "Exit mark"),
};
#define BUTTONS ((int)(sizeof buttons / sizeof buttons[0]))

/* ---- single-line data fields ---- */

static char jname[64] = "\xa4\xb3\xa4\xf3\xa4\xcb\xa4\xc1\xa4\xcf";   /* こんにちは */
static int count = 42;
static float ratio = 3.25f;
static char secret[16] = "kitwin";

static int on_field(Ktcore *c, Ktidata *f, int type, char *text)
{
    (void)c; (void)type;
    if (f->type == 50)
        say("%s: %d characters", (const char *)f->id, (int)strlen(text));
    else
        say("%s: %s", (const char *)f->id, text);
    return 0;
}

#define FIELD(y, w, cols, type, data, name) \
    {{KOIDATA, NULL, 1}, 1 | 16, 740, y, w, 24, cols, 0, INK, PAPER, LIGHT, DARK, 1, \
     type, 2, (int *)(data), (XID)(name), NULL, on_field, 0, NULL, NULL}

static Ktidata fields[] = {
    FIELD(72, 216, 24, 8, jname, "Japanese field"),
    FIELD(110, 100, 8, 0, &count, "Integer field"),
    FIELD(148, 100, 10, 3, &ratio, "Real field"),
    FIELD(186, 100, 12, 50, secret, "Password field"),
};
#define FIELDS ((int)(sizeof fields / sizeof fields[0]))
static Kttext field_label[FIELDS] = {
    {{KOTEXT, NULL, 1}, 0, 642, 76, 12, 1, INK, S("#216216216"), 0, S("Japanese")},
    {{KOTEXT, NULL, 1}, 0, 642, 114, 12, 1, INK, S("#216216216"), 0, S("Integer")},
    {{KOTEXT, NULL, 1}, 0, 642, 152, 12, 1, INK, S("#216216216"), 0, S("Real")},
    {{KOTEXT, NULL, 1}, 0, 642, 190, 12, 1, INK, S("#216216216"), 0, S("Password")},
};
static Kttext field_hint = {{KOTEXT, NULL, 1}, 0, 642, 224, 40, 1, S("#064064064"),
                            S("#216216216"), 0, S("Shift+space: Japanese input")};

/* ---- list ---- */

#define ITEM(text, id) {S(text), INK, PAPER, PAPER, S("#000000160"), 0, (XID)(id)}
static Ktlitem list_items[] = {
    ITEM("Tokyo", 1), ITEM("Osaka", 2), ITEM("Nagoya", 3), ITEM("Sapporo", 4),
    ITEM("Fukuoka", 5), ITEM("Kobe", 6), ITEM("Kyoto", 7), ITEM("Sendai", 8),
    ITEM("Hiroshima", 9), ITEM("Naha", 10), {NULL, NULL, NULL, NULL, NULL, 0, 0}};

static int on_list(Ktcore *c, Ktlist *l, int row, XID id, int kind)
{
    (void)c; (void)row;
    if (kind == ButtonRelease)
        say("List: %s chosen (item %d)", l->item[l->stl + row].sym, (int)id);
    return 0;
}

static Ktlist list = {{KOLIST, NULL, 1}, 1 | 2 | 4, 24, 290, 140, 20, 8, 2, 22, 0, 2, 1,
                      0, S("Cities"), 0, list_items, 0, FACE, LIGHT, DARK, S("#232232232"),
                      S("#160160160"), INK, S("#176192224"), 0, on_list, NULL, NULL};

/* ---- menus ---- */

#define MITEM(type, sym, id, pane) {type, INK, S(sym), pane, (XID)(id), 1}
static Ktmitem colour_items[] = {
    MITEM(1, "Red", 21, NULL), MITEM(1, "Green", 22, NULL), MITEM(1, "Blue", 23, NULL),
    MITEM(0, "", 0, NULL)};
static Ktmpane colour_pane = {120, 90, S("#220220200"), LIGHT, DARK, 0, NULL, colour_items};
static Ktmitem file_items[] = {
    MITEM(4, "File", 0, NULL), MITEM(1, "Open", 11, NULL), MITEM(1, "Save", 12, NULL),
    MITEM(7, "", 0, NULL), MITEM(3, "Colour", 13, &colour_pane), MITEM(1, "Quit", 14, NULL),
    MITEM(0, "", 0, NULL)};
static Ktmpane file_pane = {140, 150, S("#220220200"), LIGHT, DARK, 0, S("File menu"),
                            file_items};
static Ktmitem edit_items[] = {
    MITEM(1, "Cut", 31, NULL), MITEM(1, "Copy", 32, NULL), MITEM(1, "Paste", 33, NULL),
    MITEM(0, "", 0, NULL)};
static Ktmpane edit_pane = {110, 90, S("#220220200"), LIGHT, DARK, 0, NULL, edit_items};

static int on_menu_end(Ktcore *c, int id, Ktnmenu *m, Ktmpane *pane)
{
    (void)c; (void)pane;
    if (id == -1)
        say("Menu %s closed without a choice", m->sym);
    else
        say("Menu %s: item %d chosen", m->sym, id);
    return 0;
}

static Ktnmenu menus[] = {
    {{KONMENU, NULL, 1}, 1, 256, 240, 300, 120, 30, 2, 0, S("File"), S("#176192224"),
     INK, LIGHT, DARK, &file_pane, 0, NULL, on_menu_end, 0, NULL, NULL},
    {{KONMENU, NULL, 1}, 3, 256, 240, 350, 120, 30, 2, 0, S("Edit"), S("#176192224"),
     INK, LIGHT, DARK, &edit_pane, 0, NULL, on_menu_end, 0, NULL, NULL},
};

/* ---- table ---- */

#define TCOLS 4
#define TLINES 6
static Ktcset table_cols[] = {
    {6, 0, S("Name"), INK, 0}, {4, 0, S("Qty"), INK, 0}, {5, 0, S("Price"), INK, 0},
    {5, 0, S("Note"), INK, 0}, {-1, 0, NULL, NULL, 0}};
static Ktlset table_lines[TLINES + 1];
static char line_names[TLINES][4];
static int table_data[TLINES][TCOLS];
static char table_text[TLINES][2][32];
static Ktdset table_cells[TLINES * TCOLS + 1];

static int on_table_end(Ktcore *c, Kttable *t, int line, int clum, int code, char *text)
{
    (void)c; (void)t; (void)code;
    say("Table: line %d column %d now \"%s\"", line + 1, clum + 1, text);
    return 0;
}

static Kttable table = {{KOTABLE, NULL, 1}, 444, 290, 10, 20, 27, 10, 1, 3, FACE, LIGHT, DARK,
                        S("#128128128"), S("#128128128"), 0, 0, table_cols, table_lines,
                        table_cells, NULL, on_table_end, NULL};

static void set_table(void)
{
    static const char *names[TLINES] = {"Pen", "Ink", "Paper", "Clip", "Tape", "Glue"};
    int j, i;
    for (j = 0; j < TLINES; j++) {
        snprintf(line_names[j], sizeof line_names[j], "%d", j + 1);
        table_lines[j].line = 1;
        table_lines[j].font = 0;
        table_lines[j].titl = line_names[j];
        table_lines[j].col = INK;
        table_lines[j].posi = 0;
        strcpy(table_text[j][0], names[j]);
        table_data[j][1] = (j + 1) * 3;
        for (i = 0; i < TCOLS; i++) {
            Ktdset *d = &table_cells[j * TCOLS + i];
            d->mode = 1;
            d->font = 0;
            d->col = INK;
            d->prec = 2;
            switch (i) {
            case 0:
                d->clum = 10; d->posi = 1; d->type = 8; d->data = (int *)table_text[j][0];
                break;
            case 1:
                d->clum = 6; d->posi = 2; d->type = 0; d->data = &table_data[j][1];
                break;
            case 2:
                d->clum = 8; d->posi = 2; d->type = 3; d->data = &table_data[j][2];
                *(float *)d->data = 1.5f * (float)(j + 1);
                break;
            default:
                d->clum = 10; d->posi = 1; d->type = 8; d->data = (int *)table_text[j][1];
                break;
            }
        }
    }
    table_lines[TLINES].line = -1;
    table_cells[TLINES * TCOLS].mode = -1;
}

/* ---- canvas ---- */

static Ktcanv canvas = {{KOCANV, NULL, 1}, 1, 754, 290, 184, 180, 2, 420, 360, 0, 0,
                        S("#255255240"), FACE, LIGHT, DARK, NULL};
#define SHAPES 12
static Ktrect shapes[SHAPES];
static Ktarc discs[SHAPES];
static Kttext shape_label = {{KOTEXT, NULL, 1}, 0, 10, 10, 22, 1, INK, S("#255255240"), 0,
                             S("A canvas 420 x 360")};

static void fill_canvas(void)
{
    Ktcore *dc = TKcanvcore(&canvas);
    int i;
    if (dc == NULL)
        return;
    for (i = 0; i < SHAPES; i++) {
        static char colours[SHAPES][12];
        snprintf(colours[i], sizeof colours[i], "#%03d%03d%03d", 40 + 18 * i, 200 - 12 * i,
                 90 + 13 * i);
        shapes[i].hed.type = KORECT;
        shapes[i].hed.flag = 1;
        shapes[i].mode = 4;
        shapes[i].x = 20 + (i % 4) * 100;
        shapes[i].y = 40 + (i / 4) * 110;
        shapes[i].w = 60;
        shapes[i].h = 40;
        shapes[i].wh = 2;
        shapes[i].c1 = colours[i];
        shapes[i].c2 = LIGHT;
        shapes[i].c3 = DARK;
        discs[i].hed.type = KOARC;
        discs[i].hed.flag = 1;
        discs[i].mode = 2;
        discs[i].type = 1;
        discs[i].x = 40 + (i % 4) * 100;
        discs[i].y = 86 + (i / 4) * 110;
        discs[i].w = 30;
        discs[i].h = 30;
        discs[i].as = 0;
        discs[i].ae = 360;
        discs[i].c1 = colours[(i + 5) % SHAPES];
        discs[i].c2 = INK;
        TKentry(dc, 0, &shapes[i]);
        TKentry(dc, 0, &discs[i]);
    }
    TKentry(dc, 0, &shape_label);
}

/* ---- scroll bars ---- */

static int on_nsbar(Ktcore *c, int bp, Ktnsbar *b)
{
    (void)c;
    say("%s scroll bar at %d", (b->mode & 1) ? "Horizontal" : "Vertical", bp);
    return 0;
}

static int on_sbar(Ktcore *c, int bp, Ktsbar *b)
{
    (void)c; (void)b;
    say("Level scroll bar at %d", bp);
    return 0;
}

static Ktnsbar nsbars[] = {
    {{-3, NULL, 1}, 0x10 | 1, 24, 548, 220, 18, 1000, 100, 0, S("#168168168"), FACE, LIGHT,
     DARK, 0, on_nsbar, NULL},
    {{-3, NULL, 1}, 0x10, 270, 540, 18, 120, 1000, 250, 300, S("#168168168"), FACE, LIGHT,
     DARK, 0, on_nsbar, NULL},
};
static Ktsbar level_bar = {{KOSBAR, NULL, 1}, 5 | 0x10, 24, 590, 220, 18, (100 << 16) | 10,
                           S("#168168168"), S("#000160080"), LIGHT, DARK, on_sbar, 30, NULL};

/* ---- multi-line text ---- */

static char memo_text[1024] =
    "A multi-line text wraps its lines at\n"
    "the width it is given and scrolls.\n"
    "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xe2\xc6\xfe\xce\xcf\xa4\xc7\xa4\xad\xa4\xde\xa4\xb9\xa1\xa3\n"
    "Click, type, and end with Escape.\n"
    "Line five\nLine six\nLine seven\nLine eight";   /* 日本語も入力できます。 */

static int on_memo_end(Ktcore *c, Ktntext *t, int key)
{
    (void)c;
    say("Multi-line text: input ended by key %d, %d bytes", key, (int)strlen(t->text));
    return 0;
}

/* with the vertical bar bit the line limit is the application's: room
   for 40 lines, so the text grows past the seven shown and scrolls */
static Ktntext memo = {{KONTEXT, NULL, 1}, 1 | 2 | 0x10 | (2 << 16), 334, 538, 38, 7, 0, 40, 0,
                       memo_text, sizeof memo_text - 1, INK, PAPER, S("#168168168"), LIGHT,
                       DARK, 0, NULL, on_memo_end, 0, NULL, NULL};

/* ---- status line ---- */

static Kttext status_hint[] = {
    {{KOTEXT, NULL, 1}, 0, 664, 540, 42, 1, S("#064064064"), S("#216216216"), 0,
     S("While a field has Japanese input on, the")},
    {{KOTEXT, NULL, 1}, 0, 664, 558, 42, 1, S("#064064064"), S("#216216216"), 0,
     S("status line below shows the input form,")},
    {{KOTEXT, NULL, 1}, 0, 664, 576, 42, 1, S("#064064064"), S("#216216216"), 0,
     S("the composition and the candidates.")},
};

/* ---- input field and item text ---- */

#define INPUT_CHARS 20
static char input_text[2 * INPUT_CHARS + 1] = "Type here";
#define ITEXT_COLS 32
#define ITEXT_LINES 4
static char item_text[2 * ITEXT_COLS * ITEXT_LINES + 1] =
    "An item text: a block of\nfour lines.  Return starts a\nnew line, Escape ends.";

static int on_input_end(Ktcore *c, Ktinput *in, int key)
{
    (void)c;
    say("Input field: ended by key %d with \"%s\"", key, in->buff);
    return 0;
}

static int on_itext_end(Ktcore *c, Ktitext *it, int key)
{
    (void)c;
    say("Item text: ended by key %d, %d bytes", key, (int)strlen(it->text));
    return 0;
}

static Ktinput input = {{KOINPUT, NULL, 1}, 1, 26, 96, INPUT_CHARS, 0, input_text, INK, PAPER,
                        0, NULL, on_input_end, 0, NULL};
static Ktitext itext = {{KOITEXT, NULL, 1}, 2, 26, 150, ITEXT_COLS, ITEXT_LINES, INK, PAPER, 0,
                        item_text, 0, NULL, on_itext_end, 0, NULL};
static Kttext input_label[] = {
    {{KOTEXT, NULL, 1}, 0, 24, 72, 30, 1, INK, S("#216216216"), 0, S("Input field (Return ends):")},
    {{KOTEXT, NULL, 1}, 0, 24, 126, 30, 1, INK, S("#216216216"), 0, S("Item text (Escape ends):")},
};

/* ---- typed data fields ---- */

static int quantity = 12;
static double unit_price = 1234.5;
static double amount;
static char memo3[2 * 18 * 3 + 2] = "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2";  /* 日本語のメモ */

static int on_data3_end(Ktcore *c, Ktdata3 *f, int code, char *text)
{
    (void)c;
    if (f->type == 8)
        say("%s: ended by key %d, %d bytes", (const char *)f->id, code, (int)strlen(text));
    else
        say("%s: %s (key %d)", (const char *)f->id, text, code);
    return 0;
}

#define DATA3(mode, y, w, lines, cols, type, prec, data, name) \
    {{KODATA3, NULL, 1}, mode, 470, y, w, (lines) * 16 + 6, cols, lines, 0, INK, PAPER, LIGHT, \
     DARK, 1 | (4 << 24), 3, type, prec, 0, 0.0, 0.0, -1, 0, 0, NULL, 2, -1, -1, \
     NULL, NULL, (int *)(data), (XID)(name), NULL, on_data3_end, 0, NULL, NULL}

static Ktdata3 data3[] = {
    DATA3(1 | 16, 68, 80, 1, 6, 0, 0, &quantity, "Quantity"),
    DATA3(1 | 16, 96, 150, 1, 14, 12, 2, &unit_price, "Unit price"),
    DATA3(0x100 | 8, 124, 150, 1, 16, 12, 2, &amount, "Amount"),
    DATA3(1 | 16, 152, 150, 3, 18, 8, 0, memo3, "Memo"),
};
#define DATA3S ((int)(sizeof data3 / sizeof data3[0]))
static Kttext data3_label[DATA3S] = {
    {{KOTEXT, NULL, 1}, 0, 334, 72, 18, 1, INK, S("#216216216"), 0, S("Quantity 0-100")},
    {{KOTEXT, NULL, 1}, 0, 334, 100, 18, 1, INK, S("#216216216"), 0, S("Unit price")},
    {{KOTEXT, NULL, 1}, 0, 334, 128, 18, 1, INK, S("#216216216"), 0, S("Amount = Q x P")},
    {{KOTEXT, NULL, 1}, 0, 334, 156, 18, 1, INK, S("#216216216"), 0, S("Memo (Japanese)")},
};
static Ktlabel data3_names[] = {
    {S("qty"), &data3[0].hed}, {S("price"), &data3[1].hed}, {NULL, NULL}};

static void set_data3(void)
{
    /* the quantity is checked against 0 to 100; the price shows with
       group separators when it does not hold the input; the amount is
       computed from both */
    data3[0].limit = 3;
    data3[0].max = 100;
    data3[0].min = 0;
    data3[1].fmt = S("9,999,999.99");
    data3[2].chk = S("qty*price");
    data3[2].bc = S("#232232200");
}

/* ---- second-form table ---- */

/* two fixed heading lines (the first with joined cells over the
   half-years), a moving heading column that scrolls with the body, and
   seven body lines of which five show: the table scrolls vertically */
#define T2COLS 6
#define T2LINES 9
static int t2_widths[T2COLS + 1] = {6, 6, 6, 6, 6, 6, -1};
static int t2_heights[T2LINES + 1] = {1, 1, 1, 1, 1, 1, 1, 1, 1, -1};
static Ktdtset t2_cells[T2COLS * T2LINES + 1];
static char t2_head[T2LINES][T2COLS][12];
static int t2_data[T2LINES][T2COLS];

static int on_table2_end(Ktcore *c, Kttable2 *t, int line, int clum, int code, char *text)
{
    (void)c; (void)t; (void)code;
    say("Second-form table: line %d column %d now \"%s\"", line, clum, text);
    return 0;
}

static int on_table2_scroll(Ktcore *c, Kttable2 *t, int line, int clum, int mode)
{
    (void)c; (void)t;
    if (mode == 1)
        say("Second-form table scrolled: line %d column %d at the top left", line, clum);
    return 0;
}

static Kttable2 table2 = {{KOTABLE2, NULL, 1}, 664, 68, 2, 7, 18, 36, 7, t2_widths, t2_heights,
                          2, 0, 0, 1, 0, 0, LIGHT, DARK, S("#168168168"), t2_cells, NULL,
                          on_table2_scroll, NULL, on_table2_end, NULL};

static void set_table2(void)
{
    static const char *top[T2COLS] = {"Shop", "First half", "", "", "Second", ""};
    static const char *months[T2COLS] = {"", "Apr", "May", "Jun", "Jul", "Aug"};
    int j, i;
    for (j = 0; j < T2LINES; j++)
        for (i = 0; i < T2COLS; i++) {
            Ktdtset *d = &t2_cells[j * T2COLS + i];
            int head = j < 2 || i == 0;
            memset(d, 0, sizeof *d);
            d->dmode = head ? 0 : 1;
            d->clum = 5;
            d->line = 1;
            d->col = INK;
            d->bcol = head ? S("#200216232") : PAPER;
            d->posi = head ? 3 : 2;
            d->posi2 = 3;
            d->idec = -1;
            d->imod = 2;
            d->cx = -1;     /* a click puts the caret at the end */
            d->cy = -1;
            d->vc = S("#128128128");
            d->hc = S("#128128128");
            if (head) {
                d->type = 7;
                if (j == 0)
                    snprintf(t2_head[j][i], sizeof t2_head[j][i], "%s", top[i]);
                else if (j == 1)
                    snprintf(t2_head[j][i], sizeof t2_head[j][i], "%s", months[i]);
                else
                    snprintf(t2_head[j][i], sizeof t2_head[j][i], "No.%d", j - 1);
                d->data = (int *)t2_head[j][i];
            } else {
                d->type = 0;
                t2_data[j][i] = (j - 1) * 10 + i;
                d->data = &t2_data[j][i];
            }
        }
    /* joined cells: the corner over both heading lines, the half-years
       over their months */
    t2_cells[0].djoin = 1;
    t2_cells[1].clum = 17;
    t2_cells[4].clum = 11;
    t2_cells[1].rjoin = t2_cells[2].rjoin = 1;
    t2_cells[4].rjoin = 1;
    t2_cells[T2COLS * T2LINES].dmode = -1;
}

/* ---- new-style drawing objects ---- */

static Ktrtdt steps_text[] = {{0, S("#000000160"), S("Strings")}, {0, S("#160000000"), S("at equal")},
                              {0, S("#000120000"), S("steps")}};
static Ktrtxt steps = {{KORTEXT, NULL, 1}, 994, 70, 8, 18, 3, S("#216216216"), 0, steps_text};
static Ktkei rules = {{KOKEI, NULL, 1}, GXcopy, 0, 0, S("#128000128"), 994, 132, 70, 4, 8};
static Ktnrect tiled = {{KONRECT, NULL, 1}, 3, GXcopy, 2, 0, 0, S("#000000128"), S("#255255255"),
                        1, 3, NULL, 0, 0, 0, S("#000096192"), S("#224232255"),
                        1090, 66, 60, 44};
static Ktnarc slice = {{KONARC, NULL, 1}, 3, GXcopy, 1, 0, 0, INK, PAPER, 0, 0, NULL, 0, 0, 0,
                       S("#255128000"), PAPER, 1, 1160, 62, 56, 56, 60, 270};
static Ktptdt arrow_points[] = {{0, 0}, {40, 20}, {0, 40}, {10, 20}};
static Ktnpoly arrow = {{KONPOLY, NULL, 1}, 3, GXcopy, 2, 2, 2, S("#000128000"), PAPER, 0, 0, NULL,
                        0, 0, 0, S("#160255160"), PAPER, 1090, 130, 4, arrow_points};
#define WAVE 41
static Ktptdt wave_points[WAVE];
static Ktcldt wave_bands[] = {{S("#200000000"), 70}, {S("#000000200"), 70}, {S("#000150000"), 90},
                              {NULL, 0}};
static Ktgline wave = {{53, NULL, 1}, 0, 994, 190, 226, 48, 0, GXcopy, 0, 2, WAVE, wave_points,
                       1, wave_bands, INK, S("#216216216")};

static void set_wave(void)
{
    /* a zigzag standing for a graph: 40 steps across, colour bands along x */
    int i;
    for (i = 0; i < WAVE; i++) {
        wave_points[i].x = (short)(994 + i * 5 + 10);
        wave_points[i].y = (short)(214 + ((i % 4) - 1) * ((i % 4) == 3 ? -10 : 10));
    }
}

/* ---- markers, bar graph, image and group ---- */

static Ktbarc peak = {{KOBARC, NULL, 1}, 0, 1000, 306, 80, S("#200000000"), 0, S("peak"), 0, 0, 0};
static Ktboxc oval = {{KOBOXC, NULL, 1}, 2, 1040, 300, 60, 40, S("#000000200"), S("#216216216"), 0, 0,
                      0, 0, 0};
static Ktboxc box = {{KOBOXC, NULL, 1}, 1, 1050, 350, 40, 20, S("#000160000"), S("#216216216"), 0, 0,
                     0, 0, 0};
static unsigned char face_bits[] = {
    0x00, 0x00, 0x00, 0x80, 0xff, 0x01, 0xc0, 0x81, 0x03, 0x70, 0x00, 0x0e, 0x18, 0x00, 0x18, 0x08,
    0x00, 0x10, 0x0c, 0x00, 0x30, 0x06, 0xc3, 0x60, 0x06, 0xc3, 0x60, 0x02, 0xc3, 0x40, 0x02, 0x00,
    0x40, 0x02, 0x00, 0x40, 0x02, 0x00, 0x40, 0x02, 0x00, 0x40, 0x62, 0x00, 0x46, 0x66, 0x00, 0x66,
    0xc6, 0x00, 0x63, 0x8c, 0xc3, 0x31, 0x08, 0xff, 0x10, 0x18, 0x00, 0x18, 0x70, 0x00, 0x0e, 0xc0,
    0x81, 0x03, 0x80, 0xff, 0x01, 0x00, 0x00, 0x00};
static Ktimag face = {{KOIMAG, NULL, 1}, 1, 1000, 400, 24, 24, S("#160080000"), S("#255255200"),
                      (char *)face_bits, 0, NULL};
static Kttext face_label = {{KOTEXT, NULL, 1}, 0, 1000, 430, 12, 1, INK, S("#216216216"), 0,
                            S("An image")};
/* a group: its members' places are relative to the group's origin */
static Ktrect gauge_frame = {{KORECT, NULL, 1}, 5, 0, 0, 44, 124, 2, S("#232232232"), DARK, LIGHT};
static Ktbarg gauge = {{KOBARG, NULL, 1}, 0, 7, 7, 30, 110, S("#000160200"), S("#255255255"),
                       65.0f, 0, 0};
static Kttext gauge_label = {{KOTEXT, NULL, 1}, 0, 54, 52, 10, 1, INK, S("#216216216"), 0,
                             S("65 %")};
static Ktobj *gauge_members[] = {&gauge_frame.hed, &gauge.hed, &gauge_label.hed, NULL};
static Ktcomb gauge_group = {{KOCOMB, NULL, 1}, 1120, 290, gauge_members, NULL};

/* ---- scrolling text and raster ---- */

static Ktstext scroller = {{KOSTEXT, NULL, 1}, 1, 992, 540, 12, 6, INK, PAPER, LIGHT, DARK, 0,
                           S("A scrolling text\nshows a long text\nin a few lines and\n"
                             "columns, with scroll\nbars when it is\nlarger than them.\n"
                             "Line seven\nLine eight\nLine nine\nLine ten"), NULL};
#define PIC_W 200
#define PIC_H 150
#define PIC_ROW (PIC_W * 3)
static unsigned char picture[32 + PIC_ROW * PIC_H];
static Ktrast viewer = {{KORAST, NULL, 1}, 1, 1120, 540, 90, 90, (char *)picture, 0, NULL, NULL};

static void put32(unsigned char *p, unsigned long v)
{
    p[0] = (unsigned char)(v >> 24);
    p[1] = (unsigned char)(v >> 16);
    p[2] = (unsigned char)(v >> 8);
    p[3] = (unsigned char)v;
}

/* A true-colour raster image in memory: a colour wheel of sorts, red
   across, green down, blue in rings. */
static void set_picture(void)
{
    unsigned long head[8] = {0x59A66A95ul, PIC_W, PIC_H, 24, PIC_ROW * PIC_H, 1, 0, 0};
    int i, x, y;
    for (i = 0; i < 8; i++)
        put32(picture + 4 * i, head[i]);
    for (y = 0; y < PIC_H; y++)
        for (x = 0; x < PIC_W; x++) {
            unsigned char *px = picture + 32 + y * PIC_ROW + 3 * x;
            int dx = x - PIC_W / 2, dy = y - PIC_H / 2;
            px[0] = (unsigned char)(((dx * dx + dy * dy) / 40) % 2 ? 220 : 60);  /* blue */
            px[1] = (unsigned char)(y * 255 / PIC_H);                            /* green */
            px[2] = (unsigned char)(x * 255 / PIC_W);                            /* red */
        }
}

/* ---- pointer areas and pop-up menu ---- */

static int on_area(Ktcore *c, int x, int y, int type, Ktpoit *p)
{
    (void)c; (void)p;
    say("Pointer area: %s at %d, %d", type == ButtonPress ? "press" : "release", x, y);
    return 0;
}

static int on_motion(Ktcore *c, int x, int y, Ktmove *m)
{
    (void)c; (void)m;
    say("Motion area: pointer at %d, %d", x, y);
    return 0;
}

static char *popup_items[] = {S("Small"), S("Medium"), S("Large"), NULL};

static int on_popup(Ktcore *c, int index, int x, int y, Ktmenu *m)
{
    (void)c; (void)x; (void)y; (void)m;
    if (index >= 0 && index < 3)
        say("Pop-up menu: %s chosen", popup_items[index]);
    return 0;
}

static Ktrect area_box[] = {
    {{KORECT, NULL, 1}, 5, 992, 68, 106, 70, 2, S("#255240200"), DARK, LIGHT},
    {{KORECT, NULL, 1}, 5, 1112, 68, 106, 70, 2, S("#200240255"), DARK, LIGHT},
    {{KORECT, NULL, 1}, 4, 992, 160, 226, 66, 2, S("#232216255"), LIGHT, DARK},
};
static Kttext area_label[] = {
    {{KOTEXT, NULL, 1}, 0, 998, 74, 14, 1, INK, S("#255240200"), 0, S("Click here")},
    {{KOTEXT, NULL, 1}, 0, 1118, 74, 14, 1, INK, S("#200240255"), 0, S("Move here")},
    {{KOTEXT, NULL, 1}, 0, 998, 166, 30, 1, INK, S("#232216255"), 0, S("Press here: a pop-up menu")},
};
static Ktpoit click_area = {{KOPOIT, NULL, 1}, 0x700, 992, 68, 106, 70, 0, on_area, NULL};
static Ktmove motion_area = {{KOMOVE, NULL, 1}, 0, 1112, 68, 106, 70, on_motion, NULL};
static Ktmenu popup = {{KOMENU, NULL, 1}, 256, 992, 160, 226, 66, 120, 100, 8, S("Size"), 8,
                       popup_items, 0, 0, S("#220220200"), S("#000000160"), S("#160000000"),
                       on_popup, 0, NULL};

/* ---- the second panel: shown and hidden by a toggle on the main one ---- */

static int on_more(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c; (void)mask; (void)x; (void)y;
    if (type != ButtonPress)
        return 0;
    TKmapping(more, b->flg == 1);
    say("More objects %s", b->flg == 1 ? "shown" : "hidden");
    return 0;
}

static Ktbutn more_button = BUTTON(KOBUTN, 1, 1110, 680, 120, 26, 0, "More objects",
                                   on_more, on_more, "More");

/* The second panel's close box hides it and lets the toggle go; the
   program goes on (2 ends only this turn of the event loop). */
static int on_more_close(Ktcore *c)
{
    TKmapping(c, 0);
    more_button.flg = 0;
    TKdisplay(core, 0, &more_button);
    say("More objects hidden");
    return 2;
}

/* The main panel's close box ends the program. */
static int on_close(Ktcore *c)
{
    (void)c;
    return 1;
}

/* ---- the panels ---- */

static Ktobj *all_objects[160];
static Ktobj *more_objects[60];

static void collect(void)
{
    int n = 0, m = 0, i;
    for (i = 0; i < GROUPS; i++) {
        Ktobj **list = group_box[i][4] ? more_objects : all_objects;
        int *k = group_box[i][4] ? &m : &n;
        list[(*k)++] = &frame[i].hed;
        list[(*k)++] = &heading[i].hed;
    }
    all_objects[n++] = &raised.hed;
    all_objects[n++] = &sunken.hed;
    all_objects[n++] = &pie.hed;
    all_objects[n++] = &ring.hed;
    all_objects[n++] = &zigzag.hed;
    all_objects[n++] = &star.hed;
    for (i = 0; i < 4; i++)
        all_objects[n++] = &marks[i].hed;
    all_objects[n++] = &note.hed;
    all_objects[n++] = &lamp.hed;
    for (i = 0; i < BUTTONS; i++)
        all_objects[n++] = &buttons[i].hed;
    for (i = 0; i < FIELDS; i++) {
        all_objects[n++] = &field_label[i].hed;
        all_objects[n++] = &fields[i].hed;
    }
    all_objects[n++] = &field_hint.hed;
    all_objects[n++] = &list.hed;
    all_objects[n++] = &menus[0].hed;
    all_objects[n++] = &menus[1].hed;
    all_objects[n++] = &table.hed;
    all_objects[n++] = &canvas.hed;
    all_objects[n++] = &nsbars[0].hed;
    all_objects[n++] = &nsbars[1].hed;
    all_objects[n++] = &level_bar.hed;
    all_objects[n++] = &memo.hed;
    for (i = 0; i < 3; i++)
        all_objects[n++] = &status_hint[i].hed;
    for (i = 0; i < 2; i++)
        more_objects[m++] = &input_label[i].hed;
    more_objects[m++] = &input.hed;
    more_objects[m++] = &itext.hed;
    for (i = 0; i < DATA3S; i++) {
        more_objects[m++] = &data3_label[i].hed;
        more_objects[m++] = &data3[i].hed;
    }
    more_objects[m++] = &table2.hed;
    all_objects[n++] = &steps.hed;
    all_objects[n++] = &rules.hed;
    all_objects[n++] = &tiled.hed;
    all_objects[n++] = &slice.hed;
    all_objects[n++] = &arrow.hed;
    all_objects[n++] = &wave.hed;
    all_objects[n++] = &peak.hed;
    all_objects[n++] = &oval.hed;
    all_objects[n++] = &box.hed;
    all_objects[n++] = &face.hed;
    all_objects[n++] = &face_label.hed;
    all_objects[n++] = &gauge_group.hed;
    all_objects[n++] = &scroller.hed;
    all_objects[n++] = &viewer.hed;
    for (i = 0; i < 3; i++) {
        more_objects[m++] = &area_box[i].hed;
        more_objects[m++] = &area_label[i].hed;
    }
    more_objects[m++] = &click_area.hed;
    more_objects[m++] = &motion_area.hed;
    more_objects[m++] = &popup.hed;
    more_objects[m] = NULL;
    all_objects[n++] = &said_box.hed;
    all_objects[n++] = &said.hed;
    all_objects[n++] = &more_button.hed;
    all_objects[n] = NULL;
}

static int shown;

static int first_expose(Ktcore *c)
{
    (void)c;
    shown = 1;
    return 2;   /* hand control back to main */
}

/* Serves events until the panel is closed or, with stop_on_input, until
   standard input closes: the loop of TKevent, one event at a time, with
   standard input watched beside the display's connection. */
static void serve(int stop_on_input)
{
    struct pollfd p[2];
    p[0].fd = ConnectionNumber(root->dis);
    p[0].events = POLLIN;
    p[1].fd = 0;
    p[1].events = POLLIN;
    for (;;) {
        while (XPending(root->dis)) {
            XEvent *ev = TKevdata();
            if (root->panel.count <= 0)
                return;
            XNextEvent(root->dis, ev);
            if (TKevdispatch(root, ev) == 1 || root->panel.count <= 0)
                return;
        }
        /* XPending found nothing after flushing the requests and reading
           the connection, so poll may wait now.  No Xlib call may come in
           between: even XFlush reads events that have just arrived into
           Xlib's queue, where poll cannot see them, and the program would
           sleep with them unhandled until the next input. */
        if (poll(p, stop_on_input ? 2 : 1, -1) < 0)
            continue;
        if (stop_on_input && (p[1].revents & (POLLIN | POLLHUP))) {
            char buf[64];
            if (read(0, buf, sizeof buf) <= 0)
                return;
        }
    }
}

int main(void)
{
    int oneshot = getenv("KIT_EXAMPLE_ONESHOT") != NULL;
    log_messages = oneshot;

    root = TKinit();
    if (root == NULL) {
        fprintf(stderr, "demo: cannot open the display\n");
        return 1;
    }
    core = TKopen(root, 0, &demo_panel);
    more = core ? TKuopen(root, 0, &more_panel) : NULL;
    if (more == NULL) {
        TKexit(root);
        return 1;
    }
    set_groups();
    set_table();
    set_data3();
    set_table2();
    set_wave();
    set_picture();
    snprintf(said_text, sizeof said_text, "%-*s", SAID_COLUMNS,
             "Ready: try every control.");
    collect();
    TKlabelent(root, data3_names);
    TKentry(core, KARRAY, all_objects);
    TKentry(more, KARRAY, more_objects);
    TKnotify(core, KEXIT, (KTfunc)on_close);
    TKnotify(more, KEXIT, (KTfunc)on_more_close);
    fill_canvas();
    /* the status line lives in the panel, in the last group */
    TKjsmap(root, core, 664, 604, 292);

    if (oneshot) {
        TKnotify(core, KVABL, (KTfunc)first_expose);
        while (!shown && TKevent(root) != 1)
            ;
        TKdisplay(core, 2, NULL);
        XSync(root->dis, False);
        printf("ready\n");
        fflush(stdout);
        serve(1);
    } else {
        serve(0);
    }
    TKlabeldel(root, data3_names);
    TKexit(root);
    return 0;
}
