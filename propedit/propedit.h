/*
 * propedit.h - the property editor: its program state, the object store
 * and label list, the panel engine with its descriptors, key entry and
 * the record copy and free.
 *
 * A property panel is a descriptor (PE_PANEL): the rows of property
 * buttons with their key-in fields, check rows, field kinds and
 * default-meaningless flags, the choice menus with their keyword tables,
 * the colour targets and a few hooks.  One engine (engine.cpp) builds the
 * toolkit objects of every descriptor once at start-up and serves show,
 * clear, key entry and register for all of them; the per-type tables
 * (tb_obj_load, tb_base_object, tb_keyin_check, tb_error_message) are
 * filled from the descriptors.
 */
#ifndef BREVIX_PROPEDIT_H
#define BREVIX_PROPEDIT_H

#include <stdio.h>
#include <string>
#include <vector>
#include "TK.h"
#include "gui000.h"
#include "gui010.h"
#include "gui090.h"

#define PE_LAST_OBJECT  52      /* tb_last_object: the highest type code */
#define PE_TYPES        60      /* object queues */
#define PE_LABEL_ROWS   15

/* ------------------------------------------------------------------ */
/* Program state (core.cpp)                                            */
/* ------------------------------------------------------------------ */

extern Ktroot *root;
extern Ktcore *core, *set_core;
extern Ktpanel kinf;
extern Window main_wid;
extern int menu_ww, menu_wh;
extern int bf_clear_wx, bf_clear_wy, bf_on_wx, bf_on_wy, bf_def_wx, bf_def_wy;
extern int fl_edit_mode, fl_default, fl_color, fl_text_set, fl_change;
extern Ktcore *core2, *core3;
extern char bf_new_label[64];
extern Window color_wid;
extern int table_max, table2_max;   /* row and column limits */
extern int fl_label_wait;           /* 1 while a new-label answer is awaited */

int pe_main(int argc, char **argv);
int pe_startup(int argc, char **argv);
int pe_pump(Ktroot *rt);
int pr_initial(void);
int pr_ending(void);
int pr_panel_event(Ktcore *core, int event, Ktconfig *geom);
int pr_msg_recv(Ktcore *core, int mode, Window wid, char *data);
int pr_wopen(Ktcore *core);
int pr_wclose(Ktcore *core);
int pr_show(Ktcore *core);
int pr_hide(Ktcore *core);
/* The limit a BREVIX_TABLE-like value sets: -1 for "off", the number
   (clamped to max) for a value starting with a digit, def otherwise. */
int pr_table_limit(const char *value, int def, int max);
/* Sends a message to a slot of tb_window_id; 999 when the slot is empty
   or the message could not be sent. */
int pe_send_slot(int slot, int mode, char *data, int len);
/* Sends designmain a message without payload. */
int pe_send_slot_main(int mode);

/* ------------------------------------------------------------------ */
/* Object store and label list (store.cpp)                             */
/* ------------------------------------------------------------------ */

typedef struct ST_SET_LABEL {
    int   flag;         /* 1 live, 0 deleted */
    char *label;
    int   type;         /* object type; 49 pane, -1 table2 symbol */
} ST_SET_LABEL;

typedef struct ST_LABEL {
    int   cnt;          /* rows shown */
    int   id;           /* selected row, -1 none */
    int   bp;           /* last scroll position handled */
    char  str[128];     /* the selected label */
    ST_Q_RECORD *list;  /* the element after which the rows begin */
} ST_LABEL;

extern ST_Q_HEAD tb_obj_head[PE_TYPES];
extern ST_Q_HEAD tb_name_head;
extern ST_Q_HEAD tb_label_head;
extern ST_LABEL bf_label;
extern char bf_label_name[128];
extern char bf_label_rows[PE_LABEL_ROWS][128];
extern Ktsbar tb_label_sbar;
extern Ktboxc tb_label_csr;
extern Ktobj *tb_label[];

void pe_store_init(void);
int pr_object_recv(char *path);
int pr_obj_init_load(Ktcore *core, char *path);
int pr_obj_get(FILE *fp, int type, ST_FIL **dat);
int pr_object_entry(int mode, int type, char *label, ST_FIL *dat);
int pr_name_entry(int type, char *label);
int pr_label_search(char *label, int *type);
int pr_obj_search(int type, char *label, ST_FIL **dat);
int pr_label_check(char *label);
char *pr_label_create(int type);
int pr_object_delete(char *label);
int pr_label_delete(char *label);
int pr_delete_recv(char *path);
int pr_delobj_delete(void);
int pr_undo(Ktcore *core, int *event);
int pr_label_entry(int type);
int pr_label_table_entry(int type, char *label);
int pr_label_sbar_size(void);
int pr_label_disp(int type);
int pr_label_sbar(Ktcore *core, int bp, Ktsbar *sbar);
int pr_label_point(Ktcore *core, int x, int y, int event, Ktpoit *poit);
int pr_label_move(Ktcore *core, int x, int y, Ktmove *move);
int pr_label_select(Ktcore *core, int x, int y, int mode, int flag);
int pr_select_label_disp(char *label);
int pr_select_label_recv(Ktcore *core, char *label);
/* Paths named by messages and list lines: 0 when inside the work
   directory, else -1 (one trace line). */
int pe_path_ok(const char *path);

/* ------------------------------------------------------------------ */
/* Record copy and free (copy.cpp)                                     */
/* ------------------------------------------------------------------ */

int pr_fil_copy(ST_FIL *src, ST_FIL *dst);
int pr_fil_free(ST_FIL *dat, int mode);
int pr_table_lset_free(Ktlset *lset);
int pr_table_cset_free(Ktcset *cset);
int pr_table_dset_free(Ktdset *dset);
int pr_table2_dtset_free(Ktdtset *dtset, int cnt);
int pr_nmenu_item_free(Ktmitem *item);

/* ------------------------------------------------------------------ */
/* Panel engine (engine.cpp) and key entry (keyin.cpp)                 */
/* ------------------------------------------------------------------ */

/* One check row per key-in position.  err_no is the 16-bit error code
   (high byte the type's error list, low byte the entry). */
typedef struct ST_KEYIN_CHK {
    int   flag;         /* character class; 6, 7, 8 with bounds */
    int   type;
    char *data;
    int   upper;
    int   lower;
    int   err_no;
} ST_KEYIN_CHK;

typedef struct ST_LOAD {
    int (*read_sub)(FILE *fp, void *dat);
    int size;
} ST_LOAD;

typedef struct ST_BASE_OBJECT {
    Ktobj **tree1;      /* buttons, displays, menus, pointer areas, sample */
    Ktobj **tree2;      /* key-in fields */
} ST_BASE_OBJECT;

typedef struct ST_KEYIN_TREE {
    Ktbutn **button;
    Ktobj  **keyin;
    ST_KEYIN_CHK *check;
    int     *flg;       /* default-meaningless flags */
    int     *kind;      /* field kinds read before registering */
} ST_KEYIN_TREE;

/* Field forms of a descriptor row. */
#define PE_F_NONE   0   /* button only (a push button: colour editing) */
#define PE_F_KEYIN  1   /* an item text bound to an int of the object */
#define PE_F_LABEL  2   /* the label field */
#define PE_F_CHOICE 3   /* a choice menu with its value display */
#define PE_F_TEXT   4   /* a text bound to a char array of the record */
#define PE_F_COLOR  9   /* the colour button: opens colour editing */

/* One row: a property button and what it edits. */
typedef struct PE_ROW {
    const char *text;   /* button text */
    int bx, by, bw;     /* button place, width (150 or 75) */
    int form;           /* PE_F_* */
    int fx, fy, cols;   /* field or display place, columns */
    int kind;           /* field kind */
    ST_KEYIN_CHK chk;
    int def_meaningless;
    int bind;           /* offset of the int in the working object, -1 */
    int menu;           /* PE_F_CHOICE: index of the panel's menu */
    /* PE_F_TEXT: the record's char array the text goes to (offset, bytes;
       a longer text is refused) and the object's pointer aimed at it when
       the text is not empty (offset, 0 none).  PE_F_LABEL: tsize 66 gives
       the row a label buffer of its own (65 bytes shown). */
    int toff = 0, tsize = 0, tptr = 0;
    int dw = 0;         /* > 0: a data field of this width (dtype), not an item text */
    int dtype = 0;
} PE_ROW;

/* A choice menu: keyword table, the int it sets, where it opens. */
typedef struct PE_MENU {
    ST_DEFINE *table;
    int bind;           /* offset of the int in the working object */
    int x, y, w, h;
    ST_DEFINE *shown = nullptr;  /* display text by the bound value; NULL: table */
    int hook_only = 0;  /* 1: a pick leaves the bound int to the choice hook */
} PE_MENU;

/* Colour targets of one mode: names and the colour slot (0 c1 ...); the
   list has the most, ten. */
#define PE_COLOUR_TARGETS 10
typedef struct ST_COLOR_INF {
    int mode;
    int cnt;
    const char *name[PE_COLOUR_TARGETS];
    int slot[PE_COLOUR_TARGETS];
    /* where each target's toggle sits on the overlay (x, y, width; x 0:
       in a column at the left) */
    int at[PE_COLOUR_TARGETS][3] = {};
} ST_COLOR_INF;

struct PE_BUILT;
typedef struct PE_PANEL PE_PANEL;

struct PE_PANEL {
    int type;
    const char *stem;
    const PE_ROW *rows;
    int nrows;
    const PE_MENU *menus;
    int nmenus;
    const ST_COLOR_INF *colors;     /* ended by cnt 0 */
    int obj_size;                   /* bytes of the toolkit object */
    int obj_offset;                 /* offset of the object in the record */
    int colour_offset;              /* offset of c1 in the record, 32 bytes each */
    int ncolours;
    void *work;                     /* the working object bf_<t> */
    Ktobj **extra;                  /* the panel's own objects (sample), NULL-ended */
    int (*write)(FILE *fp, void *obj, char *label);
    /* hooks, all optional */
    int (*show)(const PE_PANEL *p, ST_FIL *rec);
    int (*press)(const PE_PANEL *p, int row);   /* -2: ordinary, else result */
    int (*choice)(const PE_PANEL *p, int menu, int value);
    int (*check)(const PE_PANEL *p);            /* before register: 0 or -1 */
    struct PE_BUILT *built;
    /* register of a panel whose record holds more than its object:
       called with the stored record once the fields are checked and the
       bound ints read into the working object; it writes fp itself.
       Results as pe_reentry's. */
    int (*store)(const PE_PANEL *p, ST_FIL *rec, FILE *fp);
    /* called once the engine has built the panel's objects; 0 or -1 */
    int (*ready)(const PE_PANEL *p);
    /* colour editing: offsets of the colour pointers in the toolkit
       object (c1, c2, ... by slot; the sample is extra[0]) and, when the
       variant is not the int bound by the first menu, its selector */
    const int *colour_fields;
    int (*colour_variant)(const PE_PANEL *p);
    /* colour editing of a diagram of several objects rather than one
       sample: colour_preview builds the preview objects of variant v (the
       index in colors; called once per variant, NULL-ended list) with the
       colour pointers of slot k aimed at work[k]; colour_masters holds the
       panel's colour text of each slot; colour_setter takes slot k's
       colour when editing ends (0, or 999 when it was not taken).  With
       colour_fields as well, the masters are 32-byte buffers that the
       panel's samples draw with: show fills them from the record's object
       (colour_defaults where it has none), editing's end writes them, and
       register copies them into the record's colour fields */
    Ktobj **(*colour_preview)(const PE_PANEL *p, int v, char **work) = nullptr;
    char **colour_masters = nullptr;
    int (*colour_setter)(const PE_PANEL *p, int slot, const char *text) = nullptr;
    const char *const *colour_defaults = nullptr;
    /* the panel's own part of clear: objects it enters by itself (such
       as samples that come and go) leave the panel */
    int (*clear)(const PE_PANEL *p) = nullptr;
    /* colour editing run in a sub-panel of the panel's own: called when
       editing's end has given the colours and closed the overlay; 1 when
       the panel ended it there and its screen change stays */
    int (*colour_done)(const PE_PANEL *p) = nullptr;
};

/* What the engine builds for a descriptor. */
typedef struct PE_BUILT {
    Ktbutn  *buttons;
    Ktitext *fields;
    Kttext  *displays;
    Ktmenu  *menus;
    Ktpoit  *points;
    char   **texts;     /* per row: 128 bytes, more for long record texts */
    char   **saved;     /* per row, the texts' size: the panel's own use */
    Ktbutn **button_list;
    Ktobj  **keyin_list;
    Ktobj  **tree1;
    Ktobj  **tree2;
    ST_KEYIN_CHK *check;
    int     *def;
    int     *kind;
    char   **shown;     /* per text row: the text as show put it */
    int     *size;      /* per row: bytes of texts[row] */
    Ktidata *datas;     /* data fields of rows with dw > 0 */
    struct PE_CHOICE *choices;  /* per choice row (choice.h) */
} PE_BUILT;

extern const PE_PANEL *tb_panels[];         /* every descriptor, NULL-ended */
extern ST_LOAD tb_obj_load[PE_LAST_OBJECT + 2];
extern ST_BASE_OBJECT tb_base_object[PE_LAST_OBJECT + 2];
extern ST_KEYIN_TREE tb_keyin_check[PE_LAST_OBJECT + 2];
extern const ST_COLOR_INF *tb_color_inf[PE_LAST_OBJECT + 2];
extern char **tb_error_message[33];
extern Ktbutn tb_entry_delete, tb_entry_cancel, tb_entry_register;
extern Ktobj *tb_entry_contrl[];
extern Ktobj *tb_nop;

int pe_engine_init(void);
const PE_PANEL *pe_panel(int type);
int pr_base_disp(int *edit_mode, int *type);
int pr_object_disp(int type, char *label);
int pr_object_cls(int type);
int pr_in_buff_clear(Ktobj **list);
int pr_reentry_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_cancel_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_delete_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
char *pr_get_text(Ktobj *obj, int line, int clum);
/* The engine's show, clear and register for any descriptor. */
int pe_inf_disp(const PE_PANEL *p, char *label);
int pe_inf_clear(const PE_PANEL *p);
int pe_reentry(const PE_PANEL *p, char *label, FILE *fp);
/* A row's text buffer and the int a row is bound to. */
char *pe_text(const PE_PANEL *p, int row);
int *pe_bound(const PE_PANEL *p, int offset);
/* The end of a field's entry: its check row, then the length of the
   record field it goes to; a refusal shows its text and keeps the field
   (-1).  The end callback of item texts and data fields of the engine. */
int pe_field_end(Ktcore *core, Ktobj *field);
/* The text a row's refusal shows, NULL when the row's text is accepted:
   kind and check row (bounds included) and, for record texts, the
   record field's length. */
char *pe_row_refusal(const PE_PANEL *p, int row);
/* A refused row keeps its property: its button on (the others off) and
   the keys in its field. */
void pe_row_keep(PE_BUILT *b, int row);
/* The refusal's text in the error panel, then pe_row_keep.  Always -1. */
int pe_row_refuse(PE_BUILT *b, int row, char *text);
/* src into dst, at most max bytes, cut at a character boundary. */
void pe_cut_text(char *dst, const char *src, int max);
/* Checks every descriptor; 0, or -1 with what is wrong in *why. */
int pe_self_check(char *why, int size);
int pe_check_panel(const PE_PANEL *p, char *why, int size);

/* Key entry (keyin.cpp). */
extern Ktbutn *pt_keyin_button;
extern Ktobj *pt_keyin;
extern int fl_keyin;
extern char bf_error_msg1[], bf_error_msg2[], bf_error_msg4[], bf_error_msg5[],
    bf_error_msg6[], bf_error_msg7[], bf_error_msg8[], bf_error_msg9[];

int pr_keyin_chg(Ktbutn **list, Ktbutn *button);
int pr_keyin_off(void);
int pr_keyin_button_on(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_keyin_button_off(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_select_button(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_keyin_start(Ktcore *core, Ktitext *field);
int pr_keyin_check(Ktcore *core, Ktitext *field, int key);
int pr_indat_check(Ktobj *field, Ktbutn **buttons, Ktobj **keyin, ST_KEYIN_CHK *check);
int pr_keyin_end(int index, int code);
int pr_default_check(Ktcore *core, int index);
int pr_label_in(Ktcore *core, Ktitext *field, int key);
int pr_entry_chk(Ktobj **keyin, Ktbutn **buttons, int *kinds);
int pr_entry_moji_chk(Ktobj **keyin, int *kinds);
int pr_err_message(Ktcore *core, void *callback, char *text);
int pr_error_msg(Ktcore *core, int code);
int pr_table_message_chg(int limit);
int pr_table2_message_chg(int limit);
/* The text of an error code, NULL when it has none. */
char *pe_error_text(int code);
/* The check of one text against a check row: 0 or the error code. */
int pe_check_text(char *text, const ST_KEYIN_CHK *chk);

/* Rectangle and arc (rect.cpp). */
extern Ktrect bf_rect;
extern Ktarc bf_arc;
extern PE_PANEL pe_rect_panel, pe_arc_panel;
extern ST_DEFINE tb_rect_mode_str[], tb_arc_mode_str[], tb_arc_type_str[];
extern Ktbutn **tb_rect_button, **tb_arc_button;
extern Ktobj **tb_rect_keyin, **tb_arc_keyin;
extern int *tb_rect_flg, *tb_arc_flg, *tb_rect_default, *tb_arc_default;
extern ST_KEYIN_CHK *tb_rect_check, *tb_arc_check;
int pr_rect_inf_disp(char *label);
int pr_rect_inf_clear(Ktcore *core);
int pr_rect_reentry(char *label, FILE *fp);
int pr_arc_inf_disp(char *label);
int pr_arc_inf_clear(Ktcore *core);
int pr_arc_reentry(char *label, FILE *fp);
void pe_rect_arc_bind(void);
bool fl_edit_mode_is(int type);

/* ------------------------------------------------------------------ */
/* Colour editing (colour.cpp)                                         */
/* ------------------------------------------------------------------ */

/* The lists of one variant, built from a descriptor's colour targets. */
typedef struct ST_COLOR_COPY {
    char **change;      /* a working colour pointer (overlay preview) */
    char **master;      /* the panel's sample colour pointer */
} ST_COLOR_COPY;

typedef struct ST_COLOR_SET {
    char **color;       /* a working colour pointer */
    int    id;          /* the bid of the target button that edits it */
} ST_COLOR_SET;

typedef struct ST_TOOL_COLOR_INF {
    int mode;
    Ktobj **base;       /* target buttons and preview, NULL-ended */
    Ktobj **redraw;     /* redrawn after a change; NULL: base */
    ST_COLOR_COPY *copy;
    ST_COLOR_SET *set;
} ST_TOOL_COLOR_INF;

extern ST_COLOR_COPY *pt_color_copy;
extern ST_COLOR_SET *pt_color_set;
extern Ktobj **pt_color_entry, **pt_color_redraw;
extern int fl_color_mode;
extern Ktbutn *pt_color_button;
extern char set_color[256];
extern Ktcore *core_color_par;
extern unsigned long id_chg_pixel;

int pr_color_start(Ktcore *core, Ktbutn *button, int event);
int pr_color_select_on(Ktcore *core, Ktbutn *button, int event);
int pr_color_select_off(Ktcore *core, Ktbutn *button, int event);
int pr_color_set(Ktcore *core, char *color);
int pr_color_cancel(Ktcore *core);
int pr_color_end(Ktcore *core);
int pr_color_initial(void);
int pr_color_reset(void);
int pr_color_ini_reset(void);
/* Loads a colour text ("#RRRGGGBBB" or an X colour name) into a
   changeable cell; 0, or -1 for an unknown name (nothing stored). */
int pr_color_change(unsigned long pixel, char *color);
/* The 16-bit channel of a decimal 0..255 value. */
int pr_chg_rgb_value(int value);
/* The red, green and blue a colour text gives (without storing); 0 or -1. */
int pe_color_rgb(char *color, unsigned short rgb[3]);
Ktcore *pr_crt_change_on(Ktcore *core, char *color);
int pr_crt_change_off(Ktcore *core);
int pr_color_entry(Ktcore *core);
int pr_cancel(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
int pr_kakutei(Ktcore *core, Ktbutn *button, int type, int mask, int x, int y);
/* Messages of the chooser: 1234 (its window), 1235 (old and new colour),
   14 (a chosen colour).  Each checks its payload; 0 or -1 refused. */
int pe_chooser_opened(Ktcore *core, Window wid, char *data, int len);
int pe_chooser_redefine(Ktcore *core, char *data, int len);
int pe_chooser_colour(Ktcore *core, char *data, int len);
/* The window of the chooser propedit opened, 0 when none is open. */
Window pe_chooser_window(void);
/* Builds a descriptor's variant lists (engine start-up); 0 or -1. */
int pe_colour_build(const PE_PANEL *p);
/* Panels drawing with colour masters: show fills them from the record,
   editing's end sets one (0, or 999 when the text does not fit). */
void pe_colour_show(const PE_PANEL *p, ST_FIL *rec);
int pe_colour_master_set(const PE_PANEL *p, int slot, const char *text);

/* ------------------------------------------------------------------ */
/* Colour chooser (chooser.cpp) and the user colour file (rgbfile.cpp) */
/* ------------------------------------------------------------------ */

typedef struct Color_data {
    char rgb[12];       /* "#RRRGGGBBB" or "back" */
    char name[66];
    int  change;        /* 1 fixed, 0 a user colour */
} Color_data;

/* One line of the user colour file as read: a comment or empty line
   kept as it stands, or the line of the user colour uid. */
typedef struct PE_RGB_ITEM {
    int entry;
    std::string raw;
    int uid;
} PE_RGB_ITEM;

/* A colour of a list; uid tells user colours apart (-1 fixed ones). */
typedef struct PE_COLOR {
    Color_data c;
    int uid;
} PE_COLOR;

/* The user colour file as read: its path ("" without HOME), whether it
   may be written (a regular file, read whole) and its lines. */
typedef struct PE_RGB_FILE {
    std::string path;
    int usable;
    int intact;
    std::vector<PE_RGB_ITEM> items;
    int next_uid;
} PE_RGB_FILE;

/* Parses a colour file's text: entries appended to list (change =
   fixed), the lines into items; *intact 0 when reading stopped early or
   skipped a line.  Messages as the reader prints them. */
void pe_rgb_parse(const std::string &text, int fixed, std::vector<PE_COLOR> *list,
                  std::vector<PE_RGB_ITEM> *items, int *intact, int *next_uid);
/* Reads the X colour list (XCOLOR, else the system's) into list. */
void pe_rgb_system(std::vector<PE_COLOR> *list);
/* Reads (creating it empty when missing) the user colour file of HOME
   into file and list.  Results: 0, -1 when it cannot be used. */
int pe_rgb_user(PE_RGB_FILE *file, std::vector<PE_COLOR> *list);
/* One line of the user file for a colour: "%3d %3d %3d \t%s\n". */
std::string pe_rgb_line(const Color_data &c);
/* Rewrites the user file from the user colours of list (comments and
   empty lines in their places) / appends one colour's line.  The file
   is never left half-written.  Results: 0, or -1 after the failure text. */
int pe_rgb_rewrite(PE_RGB_FILE *file, const std::vector<PE_COLOR> &list);
int pe_rgb_append(PE_RGB_FILE *file, const PE_COLOR &c);

int pr_color_panel_open(Ktroot *root, Window parent, int x, int y, int sel_id, int open_id,
                        int close_id);
/* The chooser's panel, NULL when closed. */
Ktcore *pe_chooser_core(void);
void pe_chooser_close(void);
void pe_chooser_forget(void);
/* The chooser's lists (0 system, 1 user), its objects by name, its mix
   and its open dialogs (bits 1 duplicate name, 2 register, 4 rename). */
const std::vector<PE_COLOR> &pe_chooser_list(int which);
Ktobj *pe_chooser_object(const char *name);
void pe_chooser_peek(int cur[3], int *dialogs);
Ktcore *pe_chooser_dialog(int which);
/* The message id the parent gave for recolourings, 0 none yet. */
int pe_chooser_change_id(void);

/* ------------------------------------------------------------------ */
/* Text sub-window (textset.cpp)                                       */
/* ------------------------------------------------------------------ */

extern Ktntext tb_text_in;
extern int bf_text_size;
extern char *bf_text_in, *bf_text_sv;
int pr_text_set(Ktcore *core, int clum, int line, int mclum, int mline, char **text,
                Kttext *disp);
int pr_text_set_can(Ktcore *core, Ktbutn *button, int event);
int pr_text_set_kaku(Ktcore *core, Ktbutn *button, int event);
int pr_text_set_end(Ktcore *core);

/* ------------------------------------------------------------------ */
/* Default objects (defobj.cpp)                                        */
/* ------------------------------------------------------------------ */

extern ST_Q_HEAD tb_def_head[PE_TYPES];
extern ST_EDIT def;

int pr_def_init(void);
int pr_bitmap_init(void);
int pr_raster_init(void);
int pr_default_start(Ktcore *core, ST_EDIT *edit);
int pr_default_object(Ktcore *core, char *path);
int pr_def_tmpfile_make(void);
int pr_default_label_set(int type, int variant);
/* The default record of a type at a position, NULL when none. */
ST_FIL *pe_default_record(int type, int variant);
/* Writes one record with its type's writer; 0 or 999. */
int pe_record_write(FILE *fp, ST_FIL *rec);
/* The DEF path a register in default-editing mode writes ("" none). */
void pe_default_path(char *buf);

#endif
