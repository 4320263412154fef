/*
 * panelkit.h - small button and key-entry helpers that the sub-panels of
 * the menu, list and table panels share (panelkit.cpp).
 */
#ifndef BREVIX_PROPEDIT_PANELKIT_H
#define BREVIX_PROPEDIT_PANELKIT_H

#include "TK.h"

/* Ends the key entry running in core's window unless field is the field
   that has it (its flg is 1); a null field does nothing.  Results: 0. */
int pr_other_keyin_off(Ktcore *core, Ktitext *field);
/* Turns every button of a NULL-ended button list off, redrawn when core
   is given.  Results: 0. */
int pr_all_button_off(Ktcore *core, Ktbutn **list);
/* Turns on and redraws every button of a NULL-ended list that is off.
   Results: 0. */
int pr_all_button_on(Ktcore *core, Ktbutn **list);
/* Integer check of a key-in field's text (blanks at both ends removed):
   a text that is no integer shows "入力データの形式が違います。", an
   empty one "入力データが設定されていません。", and in both cases the
   field gets the keys again.  Results: the text's length, 0 for empty,
   -1 for bad. */
int pr_table_in_check(Ktcore *core, Ktobj *field);

/* A property-panel button (grey face, 2-pixel bevel, 20 high): mode 0
   push, 1 toggle; no callbacks. */
void pe_button_init(Ktbutn *b, char *text, int x, int y, int w, int mode);

/* A choice's pop-up menu: pressed over the w x 20 area at (x, y), a list
   mw x mh of the NULL-ended items, black on mc with the item under the
   pointer in ic. */
void pe_menu_init(Ktmenu *m, int x, int y, int w, int mw, int mh, char **items, char *mc,
                  char *ic);

/* A one-line label text of cols columns, black on the background bg. */
void pe_text_init(Kttext *t, int x, int y, int cols, char *text, char *bg);

/* A property-panel key-in field: a one-line item text of cols columns
   in a sunken frame, black on white, over the buffer text, with its id
   and its begin and end callbacks. */
void pe_field_init(Ktitext *f, char *text, int x, int y, int cols, XID id,
                   int (*begin)(Ktcore *, Ktitext *), int (*end)(Ktcore *, Ktitext *, int));

/* The pop-up menu's and the list's item sub-panels on the 15-row list
   editor (rowlist.h).  A field erased and drawn again while it is on
   core's panel. */
void pe_field_redraw(Ktcore *core, Ktitext *field);
/* The count button pressed: the working rows go to the snapshot, the
   other buttons of list off, key entry leaves the rows and field (the
   count's) takes it. */
struct PE_LIST;
struct PE_PANEL;
void pe_list_count_on(Ktcore *core, struct PE_LIST *l, Ktbutn **list, Ktbutn *button,
                      Ktitext *field);
/* The layout of an item sub-panel's list: rows 17 high in a frame, the
   scroll bar 20 wide at its right edge, max entries. */
void pe_list_frame(struct PE_LIST *l, int x, int y, int w, int h, int max);
/* The list's count, within 0 and its maximum, with the blocker and the
   scroll bar that follow it. */
void pe_list_count(Ktcore *core, struct PE_LIST *l, int count);
/* The count button released: key entry ends and the rows go back to
   the first entry (the caller applies a waiting count). */
void pe_list_count_off(Ktcore *core, struct PE_LIST *l);
/* A sub-panel confirmed: the committed tables take the working rows,
   the rows and the sub-panel's objects go and panel p comes back whole
   (its trees, the control buttons, the label); again() puts back what
   the panel adds by its state before all is drawn.  The caller has
   marked the sub-panel closed. */
void pe_list_sub_close(Ktcore *core, struct PE_LIST *l, const struct PE_PANEL *p,
                       void (*again)(void));

#endif
