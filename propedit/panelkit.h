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

/* A property-panel key-in field: a one-line item text of cols columns
   in a sunken frame, black on white, over the buffer text, with its id
   and its begin and end callbacks. */
void pe_field_init(Ktitext *f, char *text, int x, int y, int cols, XID id,
                   int (*begin)(Ktcore *, Ktitext *), int (*end)(Ktcore *, Ktitext *, int));

#endif
