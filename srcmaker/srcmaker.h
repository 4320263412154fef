/*
 * srcmaker.h - the build-file generator's engine: status codes and their
 * texts, the three ordered lists of design files, allocation, file-name
 * helpers and relative paths, the design-file scanner, the writer of the
 * application's main C source and the makefile writer with its platform
 * flag file.  The engine opens no display; the one question it asks
 * (overwrite an existing output?) goes through pr_ask_hook.
 */
#ifndef SRCMAKER_H
#define SRCMAKER_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- lists ---- */

typedef struct Q_RECORD {
    struct Q_RECORD *next, *back;
    void            *dat;
} Q_RECORD;

typedef struct Q_HEAD {
    Q_RECORD *top, *end;
    int       cnt;
    Q_RECORD *look;
} Q_HEAD;

/* Rows of the main-file window.  The display objects (the name field, the
   frame, the toggles) are the row's own copies of static templates; the
   engine only frees them. */
struct Ktidata;
struct Ktrect;
struct Ktbutn;

typedef struct Q_REC_INFC {
    int             flag;
    char           *path, *name;
    struct Ktidata *s1dt;
    struct Ktrect  *s1rt;
    struct Ktbutn  *s1bt, *s3bt;
} Q_REC_INFC;

typedef struct Q_REC_INFD {
    int             flag;
    char           *path, *name;
    struct Ktidata *s1dt;
    struct Ktrect  *s1rt;
    struct Ktbutn  *s1bt;
} Q_REC_INFD;

/* The selection: 0 not chosen, 1 included, 2 included as the main panel */
typedef struct Q_REC_INFI {
    int   flag;
    char *path, *name;
} Q_REC_INFI;

extern Q_HEAD bf_headinfc, bf_headinfd, bf_headinfi;

/* ---- utilities ---- */

void PR_err_msg(int no);
const char *PR_err_text(int no);
int  PR_initq(int flag, Q_HEAD *head);
int  PR_enq(int mode, Q_HEAD *head, void *data);
int  PR_lookq(int mode, Q_HEAD *head, void **data);
int  PR_deq(Q_HEAD *head, void **data);
int  PR_malloc(void **p, int size, const char *tag);
int  PR_free(void *p, const char *tag);
int  PR_name_schk(int flag, char *name, char **dot);
void PR_infi_symset(int flag, char *name);
/* out must hold 3 * strlen(from) + strlen(to) + 3 bytes */
int  PR_chgpath(int chk, const char *from, const char *to, char *out);

/* ---- design-file scanner ---- */

typedef struct TKU_typedat {
    int         type;   /* object type code */
    int         call;   /* callback slots of the kind */
    int         flag;   /* 1: every callback of the kind has one prototype */
    int         suu;    /* characters compared */
    const char *tdata;  /* kind word */
} TKU_typedat;

typedef struct TKU_type {
    int                entsu;
    const TKU_typedat *adr;
} TKU_type;

extern const TKU_type tb_type;

typedef struct TKU_save {
    int  errfg;     /* 0 end, 1 valid, 2 repeat, 3 conflict */
    int  type;
    int  flag;
    int  mode;
    char sym[256];
} TKU_save;

int pr_filedat_read(FILE *fp, TKU_save **list);
int pr_filesu_read(FILE *fp);
int pr_file_typeget(FILE *fp);
int pr_file_saveget(FILE *fp, TKU_save **list, int slots);
int pr_save_datchk(TKU_save *list);

/* ---- main source ---- */

typedef struct TKU_data {
    const char *type;
    const char *sym;
} TKU_data;

typedef struct TKU_datadr {
    int             cnt;
    const char     *ret;
    const char     *prm;
    const TKU_data *adr;
} TKU_datadr;

typedef struct TKU_tbentdat {
    int               type;
    int               mode;
    const TKU_datadr *adr;
} TKU_tbentdat;

typedef struct TKU_tbent {
    int                 entsu;
    const TKU_tbentdat *tbl;
} TKU_tbent;

extern const TKU_tbent tb_ent;

/* The overwrite question: the message, answered 1 yes, 2 no, 3 cancel,
   or -1 when it could not be asked (the writer then reports that nothing
   was written: 4 for the main source, -111 for the makefile).  Without a
   hook nothing is overwritten (the answer is 3). */
extern int (*pr_ask_hook)(const char *msg);

extern int fg_sotai;     /* 1 relative paths, 0 absolute */

int pr_get_tbadr(int type, int mode, const TKU_datadr **prototype);
int pr_sgen_main(const char *path, const char *name, Q_HEAD *list, int main);

/* ---- makefile ---- */

extern int  fg_M_option;   /* platform 0 to 4 */
extern int  fg_M_cc;       /* 0 cc, 1 gcc */
extern char bf_name1[256], bf_name2[256], bf_name3[256], bf_name4[256];
extern char bf_cflags1[512], bf_cflags2[512], bf_cflags3[512], bf_cflags4[512];
extern char bf_ldflags1[512], bf_ldflags2[512], bf_ldflags3[512], bf_ldflags4[512];

int pr_usr_read(void);
int pr_usr_read_dat(FILE *fp);
int pr_M_make_exec(const char *main_path, const char *name, const char *exe,
                   const char *make_path, const char *make);

#ifdef __cplusplus
}
#endif

#endif
