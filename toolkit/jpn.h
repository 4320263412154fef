/*
 * jpn.h - records of the kana-kanji conversion engine, shared by the
 * engine (kitmod017), the input front end and status line (kitmod024) and
 * the text fields that show a composition.
 *
 * 16-bit strings hold one character per unit and end with a 0 unit: ASCII
 * as its value, a half-width katakana as 0x8E00 plus its byte, a two-byte
 * EUC-JP character as lead * 256 + trail.  A display text is a byte string
 * in the field's encoding (EUC-JP, or Shift-JIS when KTwchar is 2); a
 * full-width character is written into one lead byte first on any host.
 */
#ifndef BREVIX_JPN_H
#define BREVIX_JPN_H

#include "kitmod.h"

/* Sizes of the engine's work buffers. */
#define TK_JPN_INDT     1024    /* typed input, 16-bit units */
#define TK_JPN_MAXIN    512     /* typed characters accepted */
#define TK_JPN_HKANA    512     /* half-width kana, 16-bit units (and a 0) */
#define TK_JPN_YOMI     2048    /* display text of the typed input, bytes */
#define TK_JPN_GROUPS   512     /* groups of a group map */
#define TK_JPN_CLAUSES  128     /* clauses used */
#define TK_JPN_BUNSETU  256     /* clause table entries */
#define TK_JPN_SAVE     512     /* 16-bit units of a saved reading or text */
#define TK_JPN_DOU      10      /* candidate buffers */
#define TK_JPN_DOULEN   256     /* 16-bit units of a candidate */

/* Display forms of typed text (function-key codes). */
#define TK_HMODE_HALF_ALNUM 245
#define TK_HMODE_FULL_ALNUM 246
#define TK_HMODE_HALF_KANA  247
#define TK_HMODE_KATAKANA   248
#define TK_HMODE_HIRAGANA   249

#ifdef __cplusplus
extern "C" {
#endif

/* One group of the typed-input map: typed units consumed, half-width kana
   units produced. */
typedef struct TK_GSU_ALP {
    unsigned short i_su;
    unsigned short h_su;
} TK_GSU_ALP;

typedef struct TK_G_ALP {
    unsigned short cnt;
    TK_GSU_ALP     gsu[TK_JPN_GROUPS];
} TK_G_ALP;

/* One group of the kana map: half-width kana units (2 with a voicing
   mark), full-width characters produced (1). */
typedef struct TK_GSU_HAN {
    unsigned short h_su;
    unsigned short z_su;
} TK_GSU_HAN;

typedef struct TK_G_HAN {
    unsigned short cnt;
    TK_GSU_HAN     gsu[TK_JPN_GROUPS];
} TK_G_HAN;

/* Pending buffer of romaji composition. */
typedef struct TK_naibu {
    int            mojisu;
    unsigned short dat[10];
} TK_naibu;

/* One romaji table entry; i_su 0 ends the table. */
typedef struct TK_kana_hen {
    unsigned short i_su;
    unsigned short idat[4];
    unsigned short h_su;
    unsigned short hdat[4];
} TK_kana_hen;

/* The alphanumeric table: half-width characters and their full-width
   counterparts at the same index (arrays of 256, 0 ends them). */
typedef struct TK_alpha_hen {
    int             cnt;
    unsigned short *han;
    unsigned short *zen;
} TK_alpha_hen;

/* One clause of a composition. */
typedef struct bunsetu {
    int             srclen;     /* reading length, characters */
    int             destlen;    /* display text length, bytes */
    unsigned short *srcstr;     /* 16-bit reading */
    char           *deststr;    /* display text */
} bunsetu;

typedef struct Wbun {
    bunsetu bun[TK_JPN_BUNSETU];
} Wbun;

/* Reading and converted text of one clause; hendat holds the display
   text once the clause has been fetched. */
typedef struct Wsave {
    int            yomilen;
    unsigned short yomidat[TK_JPN_SAVE];
    int            henlen;
    unsigned short hendat[TK_JPN_SAVE];
} Wsave;

/* One candidate text (display text once fetched). */
typedef struct Wdou {
    unsigned short dat[TK_JPN_DOULEN];
} Wdou;

/* The candidate texts of the shown page. */
typedef struct Whyo {
    Wdou *dat[TK_JPN_DOU];
} Whyo;

/* Work buffers of a started engine. */
typedef struct Wdata {
    int             fg_cur;
    unsigned short *indt;       /* typed input; display bytes in code-table input */
    unsigned short *hkana;      /* half-width kana of the typed input */
    char           *yomi_e;     /* display text of the typed input */
    TK_G_ALP       *g_alp;
    TK_G_HAN       *g_han;
    Wsave          *save;       /* TK_JPN_CLAUSES entries */
    Wdou           *dou;        /* TK_JPN_DOU entries */
    int             bf_dou_suu; /* page size of the open candidate list */
} Wdata;

/* Head of code-table input. */
typedef struct WGhead {
    int out_mod;    /* display code: 2 EUC, 3 Shift-JIS */
    int cd_mod;     /* notation: 0 kuten, 1 JIS, 2 EUC, 3 Shift-JIS */
    int tb_cnt;     /* row index 0-93 of the page start */
    int tb_off;     /* cell index 0-93 of the page start */
} WGhead;

typedef struct Wcode {
    WGhead         head;
    int            inpcnt;      /* digits typed, 0-4 */
    char           inpm[5];     /* the typed digit characters */
    int            inp[4];      /* their values */
    int            dspcnt;      /* cells per page */
    int            offset;      /* cursor cell within the page */
    unsigned short dat[10];     /* the page's characters, lead byte first */
    unsigned short curdat;      /* the cursor character in the shown notation */
} Wcode;

/* Conversion state of one field. */
struct Wjpn {
    int             fg_mode;    /* 0 not started, 1 typing, 2 converted,
                                   3 candidate list, 4 code table */
    int             fg_hmode;   /* display form of typed text, 245-249 */
    struct wnn_buf *buff;       /* the display's conversion buffer */
    int             ct_bun;     /* clauses */
    int             pt_bun;     /* current clause */
    Wbun           *bun;
    int             ct_dou;     /* candidates of the open list */
    int             pt_dou;     /* first candidate of the shown page */
    int             ct_dou_c;   /* status-line width in columns */
    int             ct_dou_h;   /* candidates on the shown page */
    Whyo           *hyo;
    Wcode          *code;
    Display        *dis;
    Wdata          *comn;
};

#pragma GCC visibility push(default)

/* Engine states and their key handlers (kitmod017). */
int TKjpn_kaishi(int key, Wjpn *jpn);
int TKjpn_nyuryoku(int key, Wjpn *jpn);
int TKjpn_henkan1(int key, Wjpn *jpn);
int TKjpn_henkan2(int key, Wjpn *jpn);
int TKjpn_codechg(int key, Wjpn *jpn);
int TKjpn_00SJS(Wjpn *jpn);
int TKjpn_00SJE(Wjpn *jpn);
int TKjpn_01ANK(int key, Wjpn *jpn);
int TKjpn_01DEL(Wjpn *jpn);
int TKjpn_01F1(Wjpn *jpn);
int TKjpn_01F5(Wjpn *jpn);
int TKjpn_01F6(Wjpn *jpn);
int TKjpn_01F7(Wjpn *jpn);
int TKjpn_01F8(Wjpn *jpn);
int TKjpn_01F9(Wjpn *jpn);
int TKjpn_01F10(Wjpn *jpn);
int TKjpn_02DEL(Wjpn *jpn);
int TKjpn_02F1(Wjpn *jpn);
int TKjpn_02NCH(Wjpn *jpn);
int TKjpn_02F10(Wjpn *jpn);
int TKjpn_02F6(Wjpn *jpn);
int TKjpn_02F7(Wjpn *jpn);
int TKjpn_02F8(Wjpn *jpn);
int TKjpn_02F9(Wjpn *jpn);
int TKjpn_02LF(Wjpn *jpn);
int TKjpn_02RT(Wjpn *jpn);
int TKjpn_02UP(Wjpn *jpn);
int TKjpn_02DW(Wjpn *jpn);
int TKjpn_03LF(Wjpn *jpn);
int TKjpn_03RT(Wjpn *jpn);
int TKjpn_03UP(Wjpn *jpn);
int TKjpn_03ANK(int key, Wjpn *jpn);
int TKjpn_03F6(Wjpn *jpn);
int TKjpn_03F7(Wjpn *jpn);
int TKjpn_03F8(Wjpn *jpn);
int TKjpn_03F9(Wjpn *jpn);
int TKjpn_03F10(Wjpn *jpn);
int TKjpn_04ANK(int key, Wjpn *jpn);
int TKjpn_04DEL(Wjpn *jpn);
int TKjpn_04F1(Wjpn *jpn);
int TKjpn_04F5(Wjpn *jpn);
int TKjpn_04F0610(int key, Wjpn *jpn);
int TKjpn_inphen(Wjpn *jpn);

/* Candidate pages and code-table pages. */
int pr_getblocksuu(int mode, int len, int width);
int pr_douhset(Wjpn *jpn);
int pr_codechg(int key, Wjpn *jpn);

/* Romaji tables and kana composition. */
int pr_alpha_makechk(unsigned short *line, unsigned short *han, unsigned short *zen);
int pr_kana_makechk(unsigned short *line, TK_kana_hen *entry);
int pr_getromaji(unsigned short *typed, unsigned short *kana, TK_G_ALP *g_alp);
int pr_getcode(unsigned short *half, char *out, int form, TK_G_HAN *g_han);
int pr_getalpha(unsigned short *typed, char *out);
unsigned short pr_getalpha_chg(unsigned short c, int flag);
int pr_get_count(Wjpn *jpn);
int pr_get_kanasu(TK_G_HAN *g_han, int count, int len, int *kofs, int *klen);
int pr_get_alpsu(TK_G_ALP *g_alp, int kofs, int klen, int *aofs, int *alen);
int pr_gmoji_del(Wjpn *jpn, int kofs, int klen, int aofs, int alen);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <string>
#include <vector>

/* What the text-entry fields share (kitmod027): the steps every field
   takes with the Japanese front end, on the field's Ktjpinf, and the
   caret cell. */
namespace kit {

void jp_reset(Ktcore *core, Ktjpinf *inf, Ktobj *obj, bool show);
int jp_key(Ktcore *core, Ktobj *obj, int code, Ktjpinf *inf, char **buff);
void jp_end(Ktcore *core, Ktjpinf *inf, bool commit, char **pending);
std::vector<std::string> jp_clauses(Ktcore *core, Ktjpinf *inf);
void caret_cell(Ktcore *core, int mode, bool insert, bool insel, char *fc, char *bc, int x,
                int y, int w, int h, int font, const char *text, int len);

}  // namespace kit

/* The X input method's part in the event loop (kitmod024): its look at
   every event before the panels (true: the event is taken), and a
   display's shut-down. */
namespace kit {

bool im_filter(Ktroot *root, XEvent *event);
void im_close(Ktroot *root);

}  // namespace kit
#endif

#endif
