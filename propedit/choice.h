/*
 * choice.h - the choice-menu family of the property panels and the
 * texts of the mouse-button mask menus (choice.cpp).
 *
 * A choice is a property button ending in "▽", the value display beside
 * it, a pointer area over that display and the pop-up menu lying under
 * both, with the ST_DEFINE table that gives each item text its value.
 * A press on the button declines (-1) so that the menu under it opens;
 * a press on the display flashes the button and declines the same way;
 * a property meaningless on a default object refuses both with its
 * message.  A picked item is looked up by its text (an unknown text
 * changes nothing); a value without a text leaves the display as it was.
 *
 * A panel fills a PE_CHOICE with its objects and calls pe_choice_init
 * once; the family then owns the callbacks of the button, the pointer
 * area and the menu (the panel's own reaction goes in the pick hook).
 */
#ifndef BREVIX_PE_CHOICE_H
#define BREVIX_PE_CHOICE_H

#include "TK.h"
#include "gui000.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PE_CHOICE PE_CHOICE;

struct PE_CHOICE {
    Ktbutn    *button;      /* the "▽" property button */
    Kttext    *display;     /* the value display; its text buffer holds 128 bytes */
    Ktpoit    *point;       /* the pointer area over the display, or NULL */
    Ktmenu    *menu;        /* the pop-up menu under button and display */
    ST_DEFINE *table;       /* the menu's item texts and their values */
    ST_DEFINE *shown;       /* display text by value on show; NULL: table (a pick
                               always shows the item's text) */
    Ktbutn   **buttons;     /* the panel's property buttons, NULL-ended, or NULL */
    int        row;         /* the button's index in the panel's default flags, -1 none */
    int       *value;       /* the int a pick sets, or NULL (the hook does it) */
    /* After a pick: item is the item's position in the menu, value its
       table value (the bound int already set).  Optional. */
    int      (*pick)(PE_CHOICE *c, int item, int value);
    /* Before the menu opens (button or display); a non-zero result takes
       the press and the menu stays shut.  Optional. */
    int      (*before)(PE_CHOICE *c);
    void      *data;        /* the user's */
};

/* Register c: its button's press callback, its pointer area's and its
   menu's choice callback become the family's.  0, or -1 when the
   registry is full. */
int pe_choice_init(PE_CHOICE *c);
/* Forget c (a sub-panel that is freed). */
void pe_choice_release(PE_CHOICE *c);
/* The registered choice that owns obj (button, pointer area or menu). */
PE_CHOICE *pe_choice_of(const void *obj);

/* The declining press: other buttons released, key entry ended, the
   button drawn off; -1 so that the menu opens, or 0 when the property is
   refused on a default object (its message shown) or the before hook
   took the press. */
int pe_choice_press(Ktcore *core, PE_CHOICE *c);
/* The display's press: the button flashed (drawn pressed, its state set
   back without a redraw), then as pe_choice_press. */
int pe_choice_flash(Ktcore *core, PE_CHOICE *c);
/* A picked item: its text looked up in the table; on a match the bound
   int and the display take the value and text and the pick hook runs
   (result 0); an unknown text changes nothing (-1). */
int pe_choice_pick(Ktcore *core, PE_CHOICE *c, int item);
/* Show value: the display takes the text of value (shown table, else
   the item table) and is redrawn; a value without a text leaves the
   display as it was (-1). */
int pe_choice_show(Ktcore *core, PE_CHOICE *c, int value);
/* The display's text set directly and redrawn. */
void pe_choice_text(Ktcore *core, PE_CHOICE *c, const char *text);

/* The family's toolkit callbacks (set by pe_choice_init). */
int pe_choice_button_cb(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pe_choice_point_cb(Ktcore *core, int x, int y, int type, Ktpoit *poit);
int pe_choice_menu_cb(Ktcore *core, int index, int x, int y, Ktmenu *menu);

/* ------------------------------------------------------------------ */
/* Mouse-button masks                                                  */
/* ------------------------------------------------------------------ */

/* The five items of the mask menus: left, middle and right button
   (each offering to switch that button), all on, all off.  The first
   three texts end in "有効" or "無効" after pr_mouse_menu_chg; each menu
   using it has a table of its own (writable texts). */
#define PE_MASK_ITEMS 5
typedef struct PE_MASK_TABLE {
    ST_DEFINE table[PE_MASK_ITEMS + 1];   /* ends with str NULL */
    char      text[PE_MASK_ITEMS][24];
} PE_MASK_TABLE;
/* Fill m with fresh copies of the mask texts and values; its table is
   then ready for a menu.  Results: m->table. */
ST_DEFINE *pe_mask_table(PE_MASK_TABLE *m);
/* The mask after picking value from a mask table: 0 and 1792 set, the
   button bits flip. */
int pe_mask_apply(int mask, int value);
/* Overwrite the end of text with tail (the same number of bytes). */
int pr_last_strchg(char *text, const char *tail);
/* Items 0 to 2 of menu and table end in "無効" when mode has their bit,
   else in "有効". */
int pr_mouse_menu_chg(int mode, Ktmenu *menu, ST_DEFINE *table);
/* The summary of a mask into text (at least 64 bytes). */
int pr_mouse_ctrl_msg(int mode, char *text);

#ifdef __cplusplus
}
#endif

#endif
