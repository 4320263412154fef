/*
 * designfile.h - designfile's design text files: the vocabulary of the
 * format, the value forms, the block reader and the record of each block.
 *
 * A design text file is a sequence of blocks "{", ":Type <word>", keyword
 * lines, "}".  Every kind's keywords live in one table of DF_KEY rows, in
 * the order in which they are written; each row names the keyword's value
 * form, its enumeration table, its special number and the place in the
 * work area (DF_WORK) that carries its value.  The reader walks these
 * tables to store values, and the block writers walk the same tables to
 * write them; the named keyword tables (tb_guiinf, tb_conf, tb_group,
 * tb_window ...) are views of them.
 */
#ifndef BREVIX_DESIGNFILE_H
#define BREVIX_DESIGNFILE_H

#include <stddef.h>
#include <stdio.h>
#include "TK.h"
#include "gui000.h"
#include "gui010.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Value forms and where a value goes                                  */
/* ------------------------------------------------------------------ */

enum {
    DF_F_LABEL = 1,     /* the label between double quotes */
    DF_F_INT,           /* "%d" */
    DF_F_NAME,          /* first row of the enumeration with the value, else "%d" */
    DF_F_LISTMODE,      /* flag set of tb_list_mode_def */
    DF_F_DATATYPE2,     /* DATA2 data type: mode and flags, or "KDTS|" type */
    DF_F_COLOUR,        /* a colour name or a quoted colour string */
    DF_F_STRING,        /* quoted text without escapes, or NULL */
    DF_F_IDENT,         /* 'identifier' */
    DF_F_TEXT,          /* quoted text with C escapes */
    DF_F_REAL,          /* "%.9f" */
    DF_F_POINT,         /* "%4d %4d" or "%4d %4d %d"; one line per point */
    DF_F_DATA,          /* the initial value of a data field, by its data type */
    DF_F_BUFNAME,       /* "<label>_dat" between double quotes */
    DF_F_NULL,          /* always NULL */
    DF_F_INTROW,        /* rows of at most ten "%d " numbers */
    DF_F_SYMBOL,        /* index, tab, quoted symbol; one line per symbol */
    DF_F_USERCOLOR,     /* quoted colour, tab, quoted name; one line per colour */
    DF_F_ITEMS,         /* one quoted text per line, then NULL */
    DF_F_CLOSER,        /* the index of the element it closes */
    DF_F_WORD,          /* unquoted text (group name and members) */
    DF_F_COUNT,         /* "%d": the number of elements that follow */
    DF_F_QUOTED         /* the text unchanged between double quotes, also
                           an empty one (list items) */
};

/* Where the value is kept in the work area. */
enum {
    DF_S_NONE = 0,      /* nowhere: the special number handles it */
    DF_S_INT,           /* int */
    DF_S_LOW16,         /* int of which the value is the low 16 bits */
    DF_S_LONG,          /* long holding a number */
    DF_S_DOUBLE,        /* double */
    DF_S_TEXT           /* pointer-sized member holding a text (char *, a
                           callback or an identifier holds its name) */
};

/* Rows that the writers leave out. */
#define DF_K_NEVER  0x1         /* read, never written (":Pixmap", ":EventID") */
#define DF_K_ELEM   0x2         /* one line per element of a repeated group */

typedef struct DF_KEY {
    const char      *key;       /* spelling, capitals and misspellings kept */
    int              form;      /* DF_F_* */
    const ST_DEFINE *names;     /* enumeration of a name, else NULL */
    int              special;   /* 0, or the special number -1 to -21 */
    int              slot;      /* DF_S_* */
    size_t           off;       /* member in DF_WORK */
    int              flags;     /* DF_K_* */
} DF_KEY;

/* One kind: its type code, type word and keyword table. */
typedef struct DF_KIND {
    int           code;         /* type code, -2 CONFIG, -3 GROUP */
    const char   *word;         /* the type word the writers write */
    const DF_KEY *keys;
    int           nkeys;
    size_t        rec;          /* the kind's record in DF_WORK */
    size_t        size;         /* bytes of that record */
} DF_KIND;

/* The kind of a type code (-3 to 52), or NULL when it has no keyword
   table. */
const DF_KIND *pr_df_kind(int code);
/* Every kind with a keyword table, ended by a row with keys NULL. */
extern const DF_KIND tb_df_kinds[];

/* ------------------------------------------------------------------ */
/* Tables of the format                                                */
/* ------------------------------------------------------------------ */

extern ST_DEFINE tb_obj_def[];          /* type words (62 rows with the end) */
extern ST_DEFINE2 tb_color_def[];       /* colour names */

extern ST_DEFINE tb_font_def[], tb_window_mode_def[], tb_onoff_def[], tb_cursor_def[],
    tb_function_def[], tb_text_mode_def[], tb_line_mode_def[], tb_line_type_def[],
    tb_kei_mode_def[], tb_rect_mode_def[], tb_arc_mode_def[], tb_arc_type_def[],
    tb_poly_mode_def[], tb_imag_mode_def[], tb_sbar_mode_def[], tb_button_mode_def[],
    tb_input_mode_def[], tb_itext_mode_def[], tb_boxc_mode_def[], tb_rast_mode_def[],
    tb_canv_mode_def[], tb_mask_def[], tb_table_posi_def[], tb_table_dset_def[],
    tb_table_dat_def[], tb_idata_mode_def[], tb_ntext_mode_def[], tb_keyin_mode_def[],
    tb_data2_mode_def[], tb_data2_type_def[], tb_data2_attr_def[], tb_data2_zero_def[],
    tb_key_mode_def[], tb_list_mode_def[], tb_list_ds_def[], tb_table2_next_def[],
    tb_data3_posi2_def[], tb_data3_limit_def[], tb_data3_hmd_def[], tb_nobj_mode_def[],
    tb_nobj_dash_def[], tb_nobj_paint_mode_def[], tb_nobj_tile_def[], tb_nmenu_mode_def[],
    tb_nmenu_item_type_def[];

/* Every enumeration table by its name, ended by a row with name NULL
   (for checks that walk them all). */
typedef struct DF_ENUM {
    const char *name;
    ST_DEFINE  *rows;
} DF_ENUM;
extern const DF_ENUM tb_df_enums[];

/* The named keyword tables, as (keyword, number) rows ended by a NULL
   keyword: the number is the row's place in the written order, or its
   special number.  tb_guiinf holds the table of each type code 0 to 52
   or NULL. */
extern ST_DEFINE *tb_guiinf[53];
extern ST_DEFINE *tb_conf, *tb_group;
extern ST_DEFINE *tb_window, *tb_text, *tb_line, *tb_kei, *tb_rect, *tb_arc, *tb_poly,
    *tb_imag, *tb_boxc, *tb_button, *tb_input, *tb_sbar, *tb_poit, *tb_move, *tb_menu,
    *tb_itext, *tb_rast, *tb_table, *tb_idata, *tb_ntext, *tb_nmenu, *tb_canv, *tb_data2,
    *tb_list, *tb_table2, *tb_data3, *tb_mpane, *tb_nrect, *tb_narc, *tb_npoly;

/* Line formats and the two keywords every block may carry. */
extern char tb_gui_form_s[], tb_gui_form_d[], tb_gui_form_f[], tb_gui_form_l[];
extern char tb_type[], tb_tenp[];

/* ------------------------------------------------------------------ */
/* Value forms                                                         */
/* ------------------------------------------------------------------ */

void pr_srcstr_set(char *string, char *buff);
void pr_define_get(int def, ST_DEFINE *tb_def, char *str);
void pr_src_color_set(char *src, char *dis);
void pr_tenp_name_write(FILE *fp, int mode);
/* The flag sets: LIST ":Mode" and DATA2 ":DataType" (str holds 256). */
void pr_list_mode_get(int mode, char *str);
void pr_data2_type_get(int type, char *str);
/* The data form of a value of data type type in data (NULL writes
   nothing): into str, which holds at least len bytes.  0 when the type
   has a value form, -1 when the keyword stands without a value.  The
   form of any number fits DF_NUMBER_FORM bytes ("%.9f" of the largest
   double has 309 digits before its point). */
enum { DF_NUMBER_FORM = 400 };
int pr_data_value_get(int type, int *data, char *str, size_t len);

/* ------------------------------------------------------------------ */
/* The work area                                                       */
/* ------------------------------------------------------------------ */

typedef struct DF_WORK {
    Ktpanel  window;
    Kttext   text;
    Ktline   line;
    Ktkei    kei;
    Ktrect   rect;
    Ktarc    arc;
    Ktpoly   poly;
    Ktimag   imag;
    Ktboxc   boxc;
    Ktbutn   button;
    Ktinput  input;
    Ktsbar   sbar;
    Ktpoit   poit;
    Ktmove   move;
    Ktmenu   menu;
    Ktitext  itext;
    Ktrast   rast;
    Kttable  table;
    Ktidata  idata;
    Ktntext  ntext;
    Ktnmenu  nmenu;
    Ktcanv   canv;
    Ktdata2  data2;
    Ktlist   list;
    Kttable2 table2;
    Ktdata3  data3;
    Ktmpane  mpane;
    Ktnrect  nrect;
    Ktnarc   narc;
    Ktnpoly  npoly;
    ST_CONFIG    conf;
    ST_FIL_GROUP group;

    /* beside the records */
    char *window_kvabl, *window_kmesg, *window_kkey, *window_kevnt, *window_kxev,
        *window_kexit;
    char *butn_id;              /* the button's identifier */
    char *nmenu_pane;           /* the label of the new menu's pane */
    char *conf_color;           /* the grid colour as read */

    /* work rows of the repeated groups (kept from row to row) */
    Ktcset  cset;
    Ktlset  lset;
    Ktdset  dset;
    Ktlitem litem;
    Ktmitem mitem;
    Ktdtset dtset;

    /* counts given by the block (-1 until given) */
    int ct_cset, ct_lset, ct_litem, ct_mitem, ct_table2_clum, ct_table2_line;
    /* the margins of the table2 cell being read */
    unsigned int bf_up_margin, bf_down_margin, bf_left_margin, bf_right_margin;

    /* symbol arrays of the table2 being read (NULL when none) */
    char **clum_symbol, **line_symbol;
} DF_WORK;

extern DF_WORK df_work;

/* ------------------------------------------------------------------ */
/* The reader                                                          */
/* ------------------------------------------------------------------ */

/* pr_inf_read's status at the end of the file; a block that fails gives
   DF_FAILED with the line and reason in pr_inf_error(). */
#define DF_END      999
#define DF_FAILED   (-1)

extern char bf_tenp_name[256];  /* current template name */
extern int fl_tnp_load;         /* 1 while a template file is read */
extern char fname[256];         /* record path being written */

int pr_inf_read(FILE *fp, int *type, int *mode, char **label);
int pr_object_load(FILE *fp, int type, int *mode, char **label);
int pr_load_window(Ktpanel **obj, char **label);
int pr_str_get(FILE *fp, char *str);
int pr_set_data(int *buf, char *dat, ST_DEFINE *tb_str, ST_DEFINE2 *tb_str2);
void pr_text_str_read(char *text);
int pr_menu_item_load(int *id_dat, char *word);

/* Start reading a new file: the line count and the state of the last one
   are forgotten.  name is used in messages. */
void pr_inf_begin(FILE *fp, const char *name);
/* The type word of the next block (size bytes): 0, or -1 without one. */
int pr_inf_type_word(FILE *fp, char *word, int size);
/* The number of the last line read. */
int pr_inf_line(void);
/* The line and reason of the last failure (line 0 when none). */
int pr_inf_error(const char **reason);
/* The window type that the window block's ":Mode" set (0 without one). */
extern signed char w_type;

/* The user colour file. */
typedef struct ST_USER_COLOR {
    char rgb_old[12];
    char rgb_new[12];
    char name[64];
} ST_USER_COLOR;
extern ST_Q_HEAD bf_user_color;

int pr_user_color_open(void);
int pr_user_color_read(int *r, int *g, int *b, char *name);
void pr_user_color_close(void);
/* Empty the user colour list and fill it from the user colour file. */
void pr_user_color_load(void);
void pr_user_color_free(void);

/* ------------------------------------------------------------------ */
/* Records of blocks                                                   */
/* ------------------------------------------------------------------ */

int pr_file_tmp_write(int type, char *label, char *fname);
/* One store per kind: the kind's work record through its record writer
   (0 or 999). */
int pr_store_window(FILE *fp, char *label);
int pr_store_text(FILE *fp, char *label);
int pr_store_line(FILE *fp, char *label);
int pr_store_kei(FILE *fp, char *label);
int pr_store_rect(FILE *fp, char *label);
int pr_store_arc(FILE *fp, char *label);
int pr_store_poly(FILE *fp, char *label);
int pr_store_imag(FILE *fp, char *label);
int pr_store_boxc(FILE *fp, char *label);
int pr_store_button(FILE *fp, char *label);
int pr_store_input(FILE *fp, char *label);
int pr_store_sbar(FILE *fp, char *label);
int pr_store_poit(FILE *fp, char *label);
int pr_store_move(FILE *fp, char *label);
int pr_store_menu(FILE *fp, char *label);
int pr_store_itext(FILE *fp, char *label);
int pr_store_rast(FILE *fp, char *label);
int pr_store_table(FILE *fp, char *label);
int pr_store_idata(FILE *fp, char *label);
int pr_store_ntext(FILE *fp, char *label);
int pr_store_nmenu(FILE *fp, char *label);
int pr_store_canv(FILE *fp, char *label);
int pr_store_data2(FILE *fp, char *label);
int pr_store_list(FILE *fp, char *label);
int pr_store_table2(FILE *fp, char *label);
int pr_store_data3(FILE *fp, char *label);
int pr_store_mpane(FILE *fp, char *label);
int pr_store_nrect(FILE *fp, char *label);
int pr_store_narc(FILE *fp, char *label);
int pr_store_npoly(FILE *fp, char *label);
int pr_store_group(FILE *fp);
int pr_store_config(FILE *fp);
/* The window record, from the work area's window and its callbacks. */
int pr_window_store(FILE *fp, char *label);
/* Reset the window's work record to the default window. */
void pr_window_default(void);
/* Whether p is an area the reader made for the last block. */
int pr_inf_owns(const void *p);
/* Release what the reader made for the last block. */
void pr_inf_release(void);

/* Whether label may be an object's record name: 0, or -1 with a reason. */
int pr_label_check(const char *label, const char **reason);

/* ------------------------------------------------------------------ */
/* Loading a whole design into a work directory                        */
/* ------------------------------------------------------------------ */

/* Read the design file path (user colours from $HOME/BREVIX.RGB, the
   window block, then every block) into the work directory workdir
   (which must not exist; made 0700 with OBJ, DEF, TPL): the window's
   record at workdir/OBJ/<label>, every further block's at its path,
   workdir/LOAD2 listing those paths.  0, or -1 with msg (size bytes)
   naming the file, line and reason; workdir is then removed again. */
int pr_design_load_dir(const char *path, const char *workdir, char *msg, size_t size);


/* ------------------------------------------------------------------ */
/* designfile's loads and saves                                        */
/* ------------------------------------------------------------------ */

/* State of the loads and saves (defined with them).  fl_mode: 0 idle, 1
   a load runs, 2 a save runs; fl_file_mode: 2 a save ends the editing, 4
   a temporary save; fl_hozon: the backup of the loaded file was made in
   this editing; fl_def_save, fl_tnp_save: a definition or template save
   runs; fl_window_dat: the design's first block was its window. */
extern int fl_mode, fl_file_mode, fl_hozon, fl_def_save, fl_tnp_save, fl_window_dat;
/* The companion names of the chosen name (pr_filename_set), and the
   design file that the last load opened (empty when none). */
extern char gui_filename[256], back_filename[256], src_filename[256], hed_filename[256],
    tmp_filename[256], inc_filename[256], top_filename[256], tree_filename[256],
    label_filename[256], path_filename[256], load_filename[256];
/* canvasedit's process id, reported when it dies; 0 when not. */
extern int bf_base_pid;
/* designmain's window, its menu size plus 6 and the screen size less one
   (designfile's command line; the process sets them). */
extern Window main_wid;
extern int menu_ww, menu_wh, bf_clear_wx, bf_clear_wy;
/* The panel that designfile's messages and error panels come from
   (the process sets it; NULL sends nothing and shows no panel), and the
   display record of the error panel. */
extern Ktcore *df_core;
extern Ktroot *df_root;
/* When not NULL, a failure that the user must see is also copied here
   (df_error_size bytes) as well as shown in the error panel. */
extern char *df_error_text;
extern size_t df_error_size;
/* The program that a load starts as canvasedit ("%s/bin/%s" of
   BREVIXHOME and "canvasedit"); 0 leaves it unstarted (the tool). */
extern int df_start_canvas;

/* Loading (messages 20, 54, 59).  pr_designfile_load1: step 1, the whole
   of gui_filename read into records of the work directory, then
   canvasedit started; a file that fails loads nothing (error panel,
   records removed, no canvasedit): 0, or -1.  pr_designfile_load2: step
   2 while a load waits for canvasedit: the announcement, the window's
   record, LOAD2 and LOAD3 and the messages that end the load; 0 or -1
   (no load waits).  pr_deffile_load, pr_tnpfile_load: a definition file
   (reply 55 with 0 or -1) or a template file (60 with "TENPFILE"); each
   loads whole or not at all.  pr_system_color_check: 1 when a colour of
   fp is unknown (printed), else 0; fp is left rewound. */
int pr_designfile_load1(Ktcore *core);
int pr_designfile_load2(Ktcore *core);
/* pr_designfile_load_cancel: the load that waits for canvasedit is
   dropped (canvasedit went before it registered): the records step 1
   wrote for it are removed from the work directory; 0, or -1 when no
   load waits. */
int pr_designfile_load_cancel(void);
/* df_canvas_start_failed: canvasedit could not be started for the load
   that step 1 prepared; that load ends as after canvasedit's death
   before it registers, and designmain gets 100. */
void df_canvas_start_failed(void);
void pr_load_end(void);
int pr_deffile_load(Ktcore *core, char *filename);
int pr_tnpfile_load(Ktcore *core, char *filename);
int pr_system_color_check(FILE *fp);

/* Saving (messages 3/77, 10, 4, 56, 57, 62).  pr_filename_set: the
   companion names of file_name, 0 or 999 (name too long).
   pr_designfile_save: start a save under filename (NULL discards the
   editing): 0 a save runs already, -2 the request went to designmain,
   999 or -3 refused.  pr_save_object: save every record of the list
   file (a path inside the work directory, deleted) and, in a design
   save, put every output in place (the design file last).  0: the save
   is complete and the caller sends designmain 4 (at the end of the
   editing clearing bf_base_pid); 999: it failed, the reason is in the
   error panel, designmain has had 35 and 65, records, canvasedit and
   the earlier files are kept, and no 4 may be sent.  pr_save_end:
   designmain's 4, the save's end; 0, or -1 when no list had come (the
   new files dropped).
   pr_backup: <base>.BAK from the loaded file, written whole; 0 or -1. */
int pr_filename_set(char *file_name);
void pr_fname_get(char *path, char *file);
int pr_designfile_save(char *filename);
int pr_save_object(char *filename);
int pr_save_end(void);
int pr_backup(void);
int pr_deffile_save(Ktcore *core, char *filename);
int pr_deffile_list(Ktcore *core, char *filename);
int pr_tnpfile_save(Ktcore *core, char *tnpfile);

/* The savers: each reads fp_object with its kind's reader and writes the
   block (and, in a design save, its C); 0, or 999 when the record cannot
   be read or the save must stop. */
extern FILE *fp_object;
int pr_group_save(void);
int pr_config_save(void);
int pr_window_save(void);
int pr_text_save(void);
int pr_line_save(void);
int pr_kei_save(void);
int pr_rect_save(void);
int pr_arc_save(void);
int pr_poly_save(void);
int pr_imag_save(void);
int pr_boxc_save(void);
int pr_button_save(void);
int pr_input_save(void);
int pr_sbar_save(void);
int pr_poit_save(void);
int pr_move_save(void);
int pr_menu_save(void);
int pr_itext_save(void);
int pr_rast_save(void);
int pr_table_save(void);
int pr_idata_save(void);
int pr_ntext_save(void);
int pr_nmenu_save(void);
int pr_canv_save(void);
int pr_data2_save(void);
int pr_list_save(void);
int pr_table2_save(void);
int pr_data3_save(void);
int pr_mpane_save(void);
int pr_nrect_save(void);
int pr_narc_save(void);
int pr_npoly_save(void);

/* The record type name of each object type code (0 "Ktobj"), ended by a
   row with a NULL name: the element type of the generated group arrays. */
extern ST_DEFINE tb_obj_struct_def[];

/* The whole exchange in one process, as the tool's roundtrip does it:
   design loaded into a private work directory in the current directory
   (removed whatever happens), then an end-of-editing save of the window
   and every loaded record under outbase.  0 everything written; 1
   nothing written (earlier files keep their bytes); 2 the design file
   written, the source pair refused.  msg (size bytes) holds the reason
   for 1 and 2. */
int pr_design_roundtrip(const char *design, const char *outbase, char *msg, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_DESIGNFILE_H */
