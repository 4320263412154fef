/*
 * gui010.h - object record files of the builder.
 *
 * Every design object travels between the builder's programs as one
 * binary record file: a 128-byte head (ST_FIL: type, flag, label), the
 * object's toolkit record and fixed text fields, and a kind-specific tail.
 * The file is laid out as on i386 whatever the host: little-endian, every
 * int and every pointer-typed member 4 bytes, doubles 8 bytes on a 4-byte
 * boundary, no gaps.  A pointer-typed member is stored as a presence word
 * (1 when the object has it, 0 when not).  The records below are the
 * in-memory form; on i386 each has exactly the size of its file record,
 * while the x86-64 build converts field by field.
 *
 * Writers return 0, or 999 when the record could not be written whole or
 * one of its texts or counts cannot be stored.  Readers return 0, or 999
 * when the file is not a whole record of that kind: short, a count or
 * size that is negative, larger than the file or than the record's areas
 * may be (BRVX_AREA_MAX), a label without its NUL, or a failed
 * allocation.  Other text fields without a NUL are cut at their size.
 */
#ifndef BREVIX_GUI010_H
#define BREVIX_GUI010_H

#include <stdio.h>
#include "TK.h"
#include "gui090.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The most memory a reader makes for one record (text buffers, data
   areas, setting arrays) from the counts and sizes in the file. */
#define BRVX_AREA_MAX   (16 * 1024 * 1024)

/* ------------------------------------------------------------------ */
/* Type table                                                          */
/* ------------------------------------------------------------------ */

typedef struct ST_OBJECT_NAME {
    char name[128];     /* label given to new objects of the type */
    int  no;            /* objects numbered so far */
} ST_OBJECT_NAME;

extern ST_OBJECT_NAME tb_object_name[54];
extern char tb_config_fname[];          /* "CONFIG" */
extern ST_CONFIG tb_conf_def;           /* default grid settings */
extern ST_CONFIG bf_config;             /* this program's grid settings */

/* Record kinds without a head. */
#define BRVX_CONFIG     (-2)
#define BRVX_GROUP      (-3)

/* Bytes of a kind's file record (without its tail), -1 when the code has
   no record. */
int pr_obj_file_size(int type);

/* ------------------------------------------------------------------ */
/* Records                                                             */
/* ------------------------------------------------------------------ */

typedef struct ST_FIL {
    int  type;          /* object type code: the record kind */
    int  flag;          /* propedit's: 1 live, 0 deleted; kept by writers */
    char label[120];
} ST_FIL;

typedef struct ST_FIL_WINDOW {
    ST_FIL  hed;
    Ktpanel win;
    int     mode;               /* the window type once more */
    char    apl_name[128];
    char    title[256];
    char    bitmap[128];        /* icon file */
    char    panel[32], frame[32], bar[32];
    char    kvabl[64], kmesg[64], kkey[64], kevnt[64], kxev[64], kexit[64];
} ST_FIL_WINDOW;

typedef struct ST_FIL_TEXT {
    ST_FIL hed;
    Kttext text;
    char   fc[32], bc[32];
    int    len;                 /* bytes of the tail: the text and its NUL */
} ST_FIL_TEXT;

typedef struct ST_FIL_LINE {
    ST_FIL hed;
    Ktline line;
    char   col[32];
    int    len;                 /* bytes of point data in the tail */
} ST_FIL_LINE;

typedef struct ST_FIL_KEI {
    ST_FIL hed;
    char   col[32];
    Ktkei  kei;
} ST_FIL_KEI;

typedef struct ST_FIL_RECT {
    ST_FIL hed;
    Ktrect rect;
    char   c1[32], c2[32], c3[32];
} ST_FIL_RECT;

typedef struct ST_FIL_ARC {
    ST_FIL hed;
    Ktarc  arc;
    char   c1[32], c2[32];
} ST_FIL_ARC;

typedef struct ST_FIL_POLY {
    ST_FIL hed;
    char   c1[32], c2[32];
    Ktpoly poly;
} ST_FIL_POLY;

typedef struct ST_FIL_IMAG {
    ST_FIL hed;
    Ktimag imag;
    char   str[128];            /* image file */
    char   fc[32], bc[32];
} ST_FIL_IMAG;

typedef struct ST_FIL_BOXC {
    ST_FIL hed;
    Ktboxc boxc;
    char   col[32], bak[32];
} ST_FIL_BOXC;

typedef struct ST_FIL_BUTN {
    ST_FIL hed;
    Ktbutn butn;
    char   symbol[256];         /* label text or image file */
    char   bid[80];
    char   call1[64], call2[64];
    char   pixmap[128];         /* reserved */
    char   pc1[32], pc2[32], hc1[32], hc2[32], sc1[32], sc2[32];
} ST_FIL_BUTN;

typedef struct ST_FIL_INPUT {
    ST_FIL  hed;
    Ktinput input;
    char    id[80];
    char    callb[64], calle[64];
    char    fc[32], bc[32];
} ST_FIL_INPUT;

typedef struct ST_FIL_SBAR {
    ST_FIL hed;
    Ktsbar sbar;
    char   call[64];
    char   pc[32], bc[32], hc1[32], hc2[32];
} ST_FIL_SBAR;

typedef struct ST_FIL_POIT {
    ST_FIL hed;
    Ktpoit poit;
    char   id[80];
    char   call[64];
} ST_FIL_POIT;

typedef struct ST_FIL_MOVE {
    ST_FIL hed;
    Ktmove move;
    char   call[64];
} ST_FIL_MOVE;

typedef struct ST_FIL_BARG {
    ST_FIL hed;
    Ktbarg barg;
    char   fc[32], bc[32];
} ST_FIL_BARG;

typedef struct ST_FIL_ITEXT {
    ST_FIL  hed;
    Ktitext itext;
    char    id[80];
    char    callb[64], calle[64];
    char    fc[32], bc[32];
} ST_FIL_ITEXT;

typedef struct ST_FIL_RAST {
    ST_FIL hed;
    Ktrast rast;
    char   str[128];            /* raster file */
} ST_FIL_RAST;

typedef struct ST_FIL_CANV {
    ST_FIL hed;
    Ktcanv canv;
    char   cc[32], pc[32], hc[32], bc[32];
} ST_FIL_CANV;

typedef struct ST_FIL_NRECT {
    ST_FIL  hed;
    Ktnrect nrect;
    char    ff[32], fb[32], pf[32], pb[32];
    char    bit[256];           /* tile bitmap file */
} ST_FIL_NRECT;

typedef struct ST_FIL_NARC {
    ST_FIL hed;
    Ktnarc narc;
    char   ff[32], fb[32], pf[32], pb[32];
    char   bit[256];
} ST_FIL_NARC;

typedef struct ST_FIL_NPOLY {
    ST_FIL  hed;
    Ktnpoly npoly;
    char    ff[32], fb[32], pf[32], pb[32];
    char    bit[256];
} ST_FIL_NPOLY;

typedef struct ST_FIL_MENU {
    ST_FIL hed;
    Ktmenu menu;
    char   call[64];
    char   title[128];
    char   mc[32], tc[32], ic[32];
    int    cnt;                 /* item texts in the tail */
} ST_FIL_MENU;

typedef struct ST_FIL_TABLE {
    ST_FIL  hed;
    Kttable table;
    int     ccnt, lcnt;         /* column and row settings before the end */
    int     flt, fly;           /* rows (columns) span more than the view */
    char    pc[32], tc[32], bc[32], vc[32], hc[32];
    char    subb[64], sube[64];
} ST_FIL_TABLE;

typedef struct ST_FIL_IDATA {
    ST_FIL  hed;
    Ktidata idata;
    char    fc[32], bc[32], hc[32], sc[32];
    char    id[80];
    char    call1[64], call2[64];
    int     size;               /* bytes of the data area in the tail */
} ST_FIL_IDATA;

typedef struct ST_FIL_NTEXT {
    ST_FIL  hed;
    Ktntext ntext;
    char    fc[32], bc[32], pc[32], hc[32], sc[32];
    char    id[80];
    char    call1[64], call2[64];
    int     len;                /* bytes of the text buffer */
} ST_FIL_NTEXT;

typedef struct ST_FIL_NMENU {
    ST_FIL  hed;
    Ktnmenu nmenu;
    char    pane[256];          /* label of the top pane */
    char    id[80];
    char    subb[64], sube[64];
    char    sym[256];
    char    pc[32], sc[32], hc[32], bc[32];
} ST_FIL_NMENU;

typedef struct ST_FIL_DATA2 {
    ST_FIL  hed;
    Ktdata2 data2;
    char    fc[32], bc[32], hc[32], sc[32];
    char    id[80];
    char    call1[64], call2[64];
    int     size;
} ST_FIL_DATA2;

typedef struct ST_FIL_LIST {
    ST_FIL hed;
    Ktlist list;
    char   title[512];
    char   pc[32], hc[32], sc[32], lc[32], kc[32], tc[32], tbc[32];
    char   id[80];
    char   call[64];
    int    cnt;                 /* item rows in the tail */
} ST_FIL_LIST;

typedef struct ST_FIL_TABLE2 {
    ST_FIL   hed;
    Kttable2 table2;
    char     tc[32], bc[32], sc[32];
    char     subb[64], sube[64], subs[64];
    int      flt, fly;          /* reserved */
    int      ccnt, lcnt;        /* columns and rows */
    char   **csym, **lsym;      /* column and row symbol texts, or NULL */
} ST_FIL_TABLE2;

typedef struct ST_FIL_DATA3 {
    ST_FIL  hed;
    Ktdata3 data3;
    char    fc[32], bc[32], hc[32], sc[32], hmdc[32];
    char    chk[128];
    char    fmt[128];           /* reserved */
    char    id[80];
    char    call1[64], call2[64];
    int     size;
} ST_FIL_DATA3;

typedef struct ST_FIL_MPANE {
    ST_FIL  hed;
    Ktmpane mpane;
    char    titl[256];
    char    pc[32], hc[32], bc[32];
    int     count;              /* item rows in the tail */
} ST_FIL_MPANE;

/* The group record (no head of its own: mode is the kind). */
typedef struct ST_FIL_GROUP {
    int    mode;                /* -3 */
    int    flag;
    char   name[120];
    int    type;                /* group kind */
    int    struc;               /* element type of the generated array */
    int    cnt;                 /* members */
    char **label;               /* cnt member labels */
} ST_FIL_GROUP;

/* Rows of the tails, as they lie in the file. */
typedef struct ST_FIL_TABLE_LSET {
    int  line, font, posi, dumy;
    char titl[128];
    char col[32];
} ST_FIL_TABLE_LSET;

typedef struct ST_FIL_TABLE_CSET {
    int  clum, font, posi, dumy;
    char titl[128];
    char col[32];
} ST_FIL_TABLE_CSET;

typedef struct ST_FIL_TABLE_DSET {
    int  mode, clum, font, posi, type, prec;
    int  dumy[2];
    char col[32];
} ST_FIL_TABLE_DSET;

typedef struct ST_FIL_LIST_ITEM {
    char sym[144];
    char fc[32], bc[32], sfc[32], sbc[32];
    int  sel;
    int  id;
} ST_FIL_LIST_ITEM;

typedef struct ST_FIL_TABLE2_CELL {
    Ktdtset dtset;
    char    col[32], bcol[32], hmdc[32], vc[32], hc[32];
    char    chk[128];
    int     size;               /* bytes of cell data after the cell */
} ST_FIL_TABLE2_CELL;

typedef struct ST_FIL_NMENU_ITEM {
    int  type;
    int  flg;
    char id[80];
    char sc[32];
    char sym[256];
    char pane[256];             /* label of the pane it opens */
} ST_FIL_NMENU_ITEM;

/* ------------------------------------------------------------------ */
/* Writers                                                             */
/* ------------------------------------------------------------------ */

int pr_window_write(FILE *fp, Ktpanel *win, char *label, int type, char *kvabl, char *kmesg,
                    char *kkey, char *kevnt, char *kxev, char *kexit);
int pr_text_write(FILE *fp, Kttext *text, char *label);
int pr_line_write(FILE *fp, Ktline *line, char *label);
int pr_kei_write(FILE *fp, Ktkei *kei, char *label);
int pr_rect_write(FILE *fp, Ktrect *rect, char *label);
int pr_arc_write(FILE *fp, Ktarc *arc, char *label);
int pr_poly_write(FILE *fp, Ktpoly *poly, char *label);
int pr_imag_write(FILE *fp, Ktimag *imag, char *label, char *bitmap);
int pr_boxc_write(FILE *fp, Ktboxc *boxc, char *label);
int pr_button_write(FILE *fp, Ktbutn *button, char *label, char *symbol, char *call1,
                    char *call2, char *button_id);
int pr_input_write(FILE *fp, Ktinput *input, char *label, char *id, char *callb, char *calle);
int pr_sbar_write(FILE *fp, Ktsbar *sbar, char *label, char *call);
int pr_poit_write(FILE *fp, Ktpoit *poit, char *label, char *id, char *call);
int pr_move_write(FILE *fp, Ktmove *move, char *label, char *call);
int pr_barg_write(FILE *fp, Ktbarg *barg, char *label);
int pr_itext_write(FILE *fp, Ktitext *itext, char *label, char *id, char *callb, char *calle);
int pr_rast_write(FILE *fp, Ktrast *rast, char *label);
int pr_canv_write(FILE *fp, Ktcanv *canv, char *label);
int pr_nrect_write(FILE *fp, Ktnrect *nrect, char *label, char *bitmap);
int pr_narc_write(FILE *fp, Ktnarc *narc, char *label, char *bitmap);
int pr_npoly_write(FILE *fp, Ktnpoly *npoly, char *label, char *bitmap);
int pr_config_write(FILE *fp, ST_CONFIG *conf);
int pr_group_write(FILE *fp, ST_FIL_GROUP *group);

int pr_menu_write(FILE *fp, Ktmenu *menu, char *label, char *call);
int pr_table_write(FILE *fp, Kttable *table, char *label, char *subb, char *sube);
int pr_idata_write(FILE *fp, Ktidata *idata, char *label, char *id, char *call1, char *call2);
int pr_ntext_write(FILE *fp, Ktntext *ntext, char *label, char *id, char *call1, char *call2);
int pr_data2_write(FILE *fp, Ktdata2 *data2, char *label, char *id, char *call1, char *call2);
int pr_data3_write(FILE *fp, Ktdata3 *data3, char *label, char *id, char *call1, char *call2,
                   char *chk);
int pr_list_write(FILE *fp, Ktlist *list, char *label, char *id, char *call);
int pr_table2_write(FILE *fp, Kttable2 *table2, char *label, char *subb, char *sube, char *subs,
                    char **csym, char **lsym);
int pr_nmenu_write(FILE *fp, Ktnmenu *nmenu, char *label, char *subb, char *sube,
                   char *nmenu_id, char *panel);
int pr_mpane_write(FILE *fp, Ktmpane *mpane, char *label);

/* Writing a record file as a whole: pr_obj_file_open gives a stream on a
   new file beside path that holds path's present contents (so that a
   rewrite keeps what the writer does not set); pr_obj_file_close, after
   the writer, puts it in place of path when result is 0 and everything
   reached the disk, and removes it otherwise.  path then holds the old
   record or the complete new one, never a part.  In the work directory
   no link is followed: a link at path, or on the way to it, gives 999.
   Both return 0 or 999; tmp is a buffer of BRVX_PATH_MAX bytes. */
int pr_obj_file_open(char *path, FILE **fp, char *tmp);
int pr_obj_file_close(FILE *fp, char *tmp, char *path, int result);

/* ------------------------------------------------------------------ */
/* Readers                                                             */
/* ------------------------------------------------------------------ */

int pr_window_read(FILE *fp, ST_FIL_WINDOW *dat);
int pr_text_read(FILE *fp, ST_FIL_TEXT *dat);
int pr_line_read(FILE *fp, ST_FIL_LINE *dat);
int pr_kei_read(FILE *fp, ST_FIL_KEI *dat);
int pr_rect_read(FILE *fp, ST_FIL_RECT *dat);
int pr_arc_read(FILE *fp, ST_FIL_ARC *dat);
int pr_poly_read(FILE *fp, ST_FIL_POLY *dat);
int pr_imag_read(FILE *fp, ST_FIL_IMAG *dat);
int pr_boxc_read(FILE *fp, ST_FIL_BOXC *dat);
int pr_button_read(FILE *fp, ST_FIL_BUTN *dat);
int pr_input_read(FILE *fp, ST_FIL_INPUT *dat);
int pr_sbar_read(FILE *fp, ST_FIL_SBAR *dat);
int pr_poit_read(FILE *fp, ST_FIL_POIT *dat);
int pr_move_read(FILE *fp, ST_FIL_MOVE *dat);
int pr_barg_read(FILE *fp, ST_FIL_BARG *dat);
int pr_itext_read(FILE *fp, ST_FIL_ITEXT *dat);
int pr_rast_read(FILE *fp, ST_FIL_RAST *dat);
int pr_canv_read(FILE *fp, ST_FIL_CANV *dat);
int pr_nrect_read(FILE *fp, ST_FIL_NRECT *dat);
int pr_narc_read(FILE *fp, ST_FIL_NARC *dat);
int pr_npoly_read(FILE *fp, ST_FIL_NPOLY *dat);
int pr_config_read(FILE *fp, ST_CONFIG *dat);
int pr_group_read(FILE *fp, ST_FIL_GROUP *dat);

int pr_menu_read(FILE *fp, ST_FIL_MENU *dat);
int pr_table_read(FILE *fp, ST_FIL_TABLE *dat);
int pr_idata_read(FILE *fp, ST_FIL_IDATA *dat);
int pr_ntext_read(FILE *fp, ST_FIL_NTEXT *dat);
int pr_data2_read(FILE *fp, ST_FIL_DATA2 *dat);
int pr_data3_read(FILE *fp, ST_FIL_DATA3 *dat);
int pr_list_read(FILE *fp, ST_FIL_LIST *dat);
int pr_table2_read(FILE *fp, ST_FIL_TABLE2 *dat);
int pr_nmenu_read(FILE *fp, ST_FIL_NMENU *dat);
int pr_mpane_read(FILE *fp, ST_FIL_MPANE *dat);

/* ------------------------------------------------------------------ */
/* Support                                                             */
/* ------------------------------------------------------------------ */

int pr_obj_file_check(FILE *fp);
int pr_line_skip(int mode);
int pr_line_dat_size(Ktline *line);
int pr_line_pc(Ktline *line);

void pr_window_hosei(Ktpanel *win);
void pr_text_hosei(Kttext *text);
void pr_line_read_hosei(Ktline *line);
void pr_itext_hosei(Ktitext *itext);
void pr_canv_hosei(Ktcanv *canv);
void pr_idata_hosei(Ktidata *idata);
void pr_ntext_hosei(Ktntext *ntext);
void pr_data2_hosei(Ktdata2 *data2);
void pr_data3_hosei(Ktdata3 *data3);
void pr_list_hosei(Ktlist *list);
void pr_nmenu_hosei(Ktnmenu *nmenu);
void pr_mpane_hosei(Ktmpane *mpane);

int pr_idata_size(int type, int clum, int line, char *data);
int pr_table_data_size(Ktdset *dset);
int pr_table2_data_size(Ktdtset *dtset);
int pr_table2_cwd_cnt(int *cwd);
int pr_table2_lhd_cnt(int *lhd);

/* ------------------------------------------------------------------ */
/* Records built from live objects                                     */
/* ------------------------------------------------------------------ */

/* Each fills the zeroed record dat from the object: its type and label,
   the object's toolkit record, its texts and colours in the record's text
   fields, and for data a tail would carry, a heap copy of its own.  Texts
   longer than their fields are cut at a character boundary.  Pointers the
   builder does not replace still point into the object. */
void pr_window_filget(ST_FIL_WINDOW *dat, Ktpanel *win, char *label, int type);
void pr_text_filget(ST_FIL_TEXT *dat, Kttext *text, char *label);
void pr_line_filget(ST_FIL_LINE *dat, Ktline *line, char *label);
void pr_kei_filget(ST_FIL_KEI *dat, Ktkei *kei, char *label);
void pr_rect_filget(ST_FIL_RECT *dat, Ktrect *rect, char *label);
void pr_arc_filget(ST_FIL_ARC *dat, Ktarc *arc, char *label);
void pr_poly_filget(ST_FIL_POLY *dat, Ktpoly *poly, char *label);
void pr_imag_filget(ST_FIL_IMAG *dat, Ktimag *imag, char *label);
void pr_boxc_filget(ST_FIL_BOXC *dat, Ktboxc *boxc, char *label);
void pr_button_filget(ST_FIL_BUTN *dat, Ktbutn *button, char *label, char *call1, char *call2,
                      char *button_id);
void pr_input_filget(ST_FIL_INPUT *dat, Ktinput *input, char *label, char *id, char *callb,
                     char *calle);
void pr_sbar_filget(ST_FIL_SBAR *dat, Ktsbar *sbar, char *label, char *call);
void pr_poit_filget(ST_FIL_POIT *dat, Ktpoit *poit, char *label, char *id, char *call);
void pr_move_filget(ST_FIL_MOVE *dat, Ktmove *move, char *label, char *call);
void pr_menu_filget(ST_FIL_MENU *dat, Ktmenu *menu, char *label, char *call);
void pr_barg_filget(ST_FIL_BARG *dat, Ktbarg *barg, char *label);
void pr_itext_filget(ST_FIL_ITEXT *dat, Ktitext *itext, char *label, char *id, char *callb,
                     char *calle);
void pr_rast_filget(ST_FIL_RAST *dat, Ktrast *rast, char *label);
void pr_canv_filget(ST_FIL_CANV *dat, Ktcanv *canv, char *label);
void pr_nrect_filget(ST_FIL_NRECT *dat, Ktnrect *nrect, char *label, char *bit);
void pr_narc_filget(ST_FIL_NARC *dat, Ktnarc *narc, char *label, char *bit);
void pr_npoly_filget(ST_FIL_NPOLY *dat, Ktnpoly *npoly, char *label, char *bit);
void pr_table_filget(ST_FIL_TABLE *dat, Kttable *table, char *label, char *subb, char *sube);
void pr_idata_filget(ST_FIL_IDATA *dat, Ktidata *idata, char *label, char *id, char *call1,
                     char *call2);
void pr_ntext_filget(ST_FIL_NTEXT *dat, Ktntext *ntext, char *label, char *id, char *call1,
                     char *call2);
void pr_data2_filget(ST_FIL_DATA2 *dat, Ktdata2 *data2, char *label, char *id, char *call1,
                     char *call2);
void pr_data3_filget(ST_FIL_DATA3 *dat, Ktdata3 *data3, char *label, char *id, char *call1,
                     char *call2);
void pr_list_filget(ST_FIL_LIST *dat, Ktlist *list, char *label, char *id, char *call);
void pr_table2_filget(ST_FIL_TABLE2 *dat, Kttable2 *table2, char *label, char *subb,
                      char *sube, char *subs, char **csym, char **lsym);
void pr_nmenu_filget(ST_FIL_NMENU *dat, Ktnmenu *nmenu, char *label, char *subb, char *sube,
                     char *nmenu_id, char *panel);
void pr_mpane_filget(ST_FIL_MPANE *dat, Ktmpane *mpane, char *label);

/* ------------------------------------------------------------------ */
/* Deep copies and counts                                              */
/* ------------------------------------------------------------------ */

/* 0, or 999 when an allocation failed (what was made stays attached; a
   pointer whose copy failed is NULL, never shared with the source). */
int pr_table_copy(Kttable *src, Kttable *dst);
int pr_table_obj_copy(Kttable *table, Kttable **new_table);
int pr_kttable2_copy(Kttable2 *src, Kttable2 *dst);
int pr_table2_dtset_copy(Kttable2 *src, Kttable2 *dst);
int pr_table2_copy(Kttable2 *src, Kttable2 *dst);
int pr_table2_obj_copy(Kttable2 *table2, Kttable2 **new_table2);
int pr_dtset_copy(Ktdtset *src, Ktdtset *dst);
int pr_mpanel_copy(Ktmpane *src, Ktmpane *dst);
int pr_mpanel_item_copy(Ktmpane *src, Ktmpane *dst);
int pr_mpanel_obj_copy(Ktmpane *mpanel, Ktmpane **new_mpanel);

/* Entries of a setting array including its -1 end; -1 for NULL. */
int pr_table_cset_cnt(Ktcset *cset);
int pr_table_lset_cnt(Ktlset *lset);
int pr_table_dset_cnt(Ktdset *dset);

/* ------------------------------------------------------------------ */
/* Default objects                                                     */
/* ------------------------------------------------------------------ */

/* The toolkit records new objects start from, one array per kind; the
   entries of an array are the kind's variants (TEXT: the first entry
   only).  Every header has the kind's code and flag 1. */
extern Ktpanel  tb_window_def;
extern Kttext   tb_text_def[3];
extern Ktline   tb_line_def[3];
extern Ktptdt   tb_line_def_dat[2000];
extern Ktkei    tb_kei_def[2];
extern Ktrect   tb_rect_def[5];
extern Ktarc    tb_arc_def[3];
extern Ktpoly   tb_poly_def[3];
extern Ktptdt   tb_poly_def_dat[2000];
extern Ktimag   tb_imag_def[1];
extern Ktboxc   tb_boxc_def[3];
extern Ktbutn   tb_button_def[1];
extern Ktinput  tb_input_def[3];
extern Ktsbar   tb_sbar_def[1];
extern Ktpoit   tb_poit_def[1];
extern Ktmove   tb_move_def[1];
extern Ktmenu   tb_menu_def[1];
extern char    *tb_menu_def_item[4];
extern Ktitext  tb_itext_def[3];
extern Ktrast   tb_rast_def[1];
extern Kttable  tb_table_def;
extern Ktcset   tb_table_cset_def[6];
extern Ktlset   tb_table_lset_def[6];
extern Ktdset   tb_table_def_dset[26];
extern Ktidata  tb_idata_def[5];
extern Ktntext  tb_ntext_def[4];
extern Ktcanv   tb_canv_def[1];
extern Ktdata2  tb_data2_def[1];
extern Ktlist   tb_list_def[1];
extern Ktlitem  tb_list_def_dat[6];
extern Kttable2 tb_table2_def;
extern int      tb_table2_cwd_def[6];
extern int      tb_table2_lhd_def[6];
extern Ktdtset  tb_table2_dtset_def[26];
extern Ktdata3  tb_data3_def[5];
extern Ktnrect  tb_nrect_def[3];
extern Ktnarc   tb_narc_def[3];
extern Ktnpoly  tb_npoly_def[3];
extern Ktptdt   tb_npoly_def_dat[2000];
extern Ktnmenu  tb_nmenu_def[1];
extern Ktmpane  tb_mpane_def;
extern Ktmitem  tb_nmenu_item_def[6];

/* Their data areas: empty values big enough for the default types. */
extern int      tb_table_dat[25][4];
extern int      tb_idata_dat[32];
extern char     tb_ntext_dat[256];
extern int      tb_data2_dat[32];
extern int      tb_table2_dat[25][8];
extern int      tb_data3_dat[32];

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_GUI010_H */
