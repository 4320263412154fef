/*
 * TK.h - public interface of the kitwin toolkit.
 *
 * Records are plain C aggregates in a fixed field order: applications and
 * generated sources initialise them statically, and the toolkit reads the
 * first word of every object record to dispatch on its type.
 *
 * Callbacks.  Every callback returns int.  A slot whose arguments are fixed
 * by the toolkit is declared with that prototype, so that a callback written
 * with matching parameters can be stored without a cast (in C an old-style
 * declaration "extern int f();" is also accepted).  Slots and parameters
 * whose arguments vary use KTfunc: in C that is an old-style function
 * pointer "int (*)()", to which any int-returning function can be assigned;
 * in C++ it is "int (*)(...)", so C++ code casts when storing a function
 * there and may call through it with any arguments.
 */
#ifndef BREVIX_TK_H
#define BREVIX_TK_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include "Q.h"

#ifdef __cplusplus
extern "C" {
typedef int (*KTfunc)(...);
#else
typedef int (*KTfunc)();
#endif

/* Wnn conversion buffer; only ever handled through pointers here. */
struct wnn_buf;

/* ------------------------------------------------------------------ */
/* Object type codes                                                   */
/* ------------------------------------------------------------------ */
#define KOTEXT      1
#define KORTEXT     2
#define KOLINE      3
#define KOKEI       4
#define KORECT      5
#define KOARC       6
#define KOPOLY      7
#define KOIMAG      8
#define KOBARC      9
#define KOBOXC      10
#define KOBUTN      11
#define KOINPUT     12
#define KOSBAR      13
#define KOPOIT      14
#define KOMOVE      15
#define KOMENU      16
#define KOBARG      17
#define KOITEXT     18
#define KORAST      19
#define KOCOMB      20
#define KOTABLE     21
#define KOIDATA     22
#define KOSTEXT     23
#define KONTEXT     24
#define KONMENU     25
#define KOCANV      26
#define KOOMENU     27
#define KODATA2     28
#define KOLIST      29
#define KOOSBAR     30
#define KOTABLE2    31
#define KODATA3     32
#define KOMPANE     49
#define KONRECT     50
#define KONARC      51
#define KONPOLY     52

/* Type word of the panel record itself in design files. */
#ifndef WINDOW
#define WINDOW      0
#endif

/* Panel kinds (Ktpanel.type % 100). */
#define KPROC       0
#define KSDLG       1
#define KDIAG       1
#define KADLG       2
#define KSUBP       3
#define KWORK       4
#define KOTHER      (-2)

/* Callback kinds of TKnotify. */
#define KEXIT       0
#define KMESG       1
#define KEVNT       2
#define KKEY        3
#define KXEV        4
#define KVABL       5

/* Registry mode: the object argument is a NULL-terminated array. */
#define KARRAY      1

/* ------------------------------------------------------------------ */
/* Record names                                                        */
/* ------------------------------------------------------------------ */
typedef struct Ktobj      Ktobj;
typedef struct KtobjQ     KtobjQ;
typedef struct Ktpevnt    Ktpevnt;
typedef struct Ktcomb     Ktcomb;
typedef struct Ktroot     Ktroot;
typedef struct Ktrootq    Ktrootq;
typedef struct KtpanQ     KtpanQ;
typedef struct KtwidQ     KtwidQ;
typedef struct Ktcore     Ktcore;
typedef struct Ktinf      Ktinf;
typedef struct Ktpanel    Ktpanel;
typedef struct Ktconfig   Ktconfig;
typedef struct Kttitl     Kttitl;
typedef struct Ktmsg      Ktmsg;
typedef struct Ktkey      Ktkey;
typedef struct Ktbitmap   Ktbitmap;
typedef struct Ktfinf     Ktfinf;
typedef struct Ktxim      Ktxim;
typedef struct Ktjscnt    Ktjscnt;
typedef struct Ktjstat    Ktjstat;
typedef struct Ktim       Ktim;
typedef struct Ktjpinf    Ktjpinf;
typedef struct Ktlabel    Ktlabel;
typedef struct Ktlabelq   Ktlabelq;
typedef struct Ktindexq   Ktindexq;
typedef struct Ktcellq    Ktcellq;
typedef struct Ktdistq    Ktdistq;
typedef struct Ktm_tminf  Ktm_tminf;
typedef struct Ktm_tmset  Ktm_tmset;
typedef struct Ktm_timer  Ktm_timer;
typedef struct PAID       PAID;
typedef struct Ktfont     Ktfont;
typedef struct TK_CODEDAT TK_CODEDAT;
typedef struct TK_CODETB  TK_CODETB;
/* drawing objects */
typedef struct Kttext     Kttext;
typedef struct Ktrtdt     Ktrtdt;
typedef struct Ktrtxt     Ktrtxt;
typedef struct Ktstext    Ktstext;
typedef struct Ktstinf    Ktstinf;
typedef struct Ktrect     Ktrect;
typedef struct Ktnrect    Ktnrect;
typedef struct Ktline     Ktline;
typedef struct Ktkei      Ktkei;
typedef struct Ktgline    Ktgline;
typedef struct Ktcldt     Ktcldt;
typedef struct Ktarc      Ktarc;
typedef struct Ktnarc     Ktnarc;
typedef struct Ktimag     Ktimag;
typedef struct Ktbarc     Ktbarc;
typedef struct Ktboxc     Ktboxc;
typedef struct Ktbarg     Ktbarg;
typedef struct Ktpoly     Ktpoly;
typedef struct Ktnpoly    Ktnpoly;
typedef struct Ktmark     Ktmark;
typedef struct Ktrast     Ktrast;
typedef struct Ktptgr     Ktptgr;
/* text entry */
typedef struct Ktidata    Ktidata;
typedef struct Ktidinf    Ktidinf;
typedef struct Ktdata2    Ktdata2;
typedef struct Ktntext    Ktntext;
typedef struct Ktntinf    Ktntinf;
typedef struct Ktntw      Ktntw;
typedef struct Ktvtext    Ktvtext;
typedef struct Ktdata3    Ktdata3;
typedef struct Ktd3inf    Ktd3inf;
/* controls */
typedef struct Ktbutn     Ktbutn;
typedef struct Ktpoit     Ktpoit;
typedef struct Ktmove     Ktmove;
typedef struct Ktmove2    Ktmove2;
typedef struct Ktmenu     Ktmenu;
typedef struct Ktnmenu    Ktnmenu;
typedef struct Ktmpane    Ktmpane;
typedef struct Ktmitem    Ktmitem;
typedef struct Ktminf     Ktminf;
typedef struct Ktmtree    Ktmtree;
typedef struct Ktsbar     Ktsbar;
typedef struct Ktnsbar    Ktnsbar;
typedef struct Ktsbrpt    Ktsbrpt;
typedef struct Ktinput    Ktinput;
typedef struct Ktininf    Ktininf;
typedef struct Ktitext    Ktitext;
typedef struct Ktitinf    Ktitinf;
typedef struct Ktlist     Ktlist;
typedef struct Ktlitem    Ktlitem;
typedef struct Ktlinf     Ktlinf;
typedef struct Kttable    Kttable;
typedef struct Ktcset     Ktcset;
typedef struct Ktlset     Ktlset;
typedef struct Ktdset     Ktdset;
typedef struct Kttbinf    Kttbinf;
typedef struct Ktidat2    Ktidat2;
typedef struct Kttable2   Kttable2;
typedef struct Ktdtset    Ktdtset;
typedef struct Kttb2keiinf Kttb2keiinf;
typedef struct Ktidat3    Ktidat3;
typedef struct Kttb2inf   Kttb2inf;
typedef struct Ktcanv     Ktcanv;
typedef struct Ktcvinf    Ktcvinf;
/* hit-area records */
typedef struct Ktevbt     Ktevbt;
typedef struct Ktevsb     Ktevsb;
typedef struct Ktevnsb    Ktevnsb;
typedef struct Ktevpt     Ktevpt;
typedef struct Ktevmv     Ktevmv;
typedef struct Ktevmn     Ktevmn;
typedef struct Ktevnmn    Ktevnmn;
typedef struct Ktevlist   Ktevlist;
typedef struct Ktevrs     Ktevrs;
typedef struct Ktevid     Ktevid;
typedef struct Ktevd3     Ktevd3;
typedef struct Ktevvt     Ktevvt;

/*
 * Conversion state of one field; defined by the Japanese input engine.
 * Code outside the engine only passes it around by pointer.
 */
typedef struct Wjpn       Wjpn;

/* A point: 16-bit x and y, the same as XPoint. */
typedef XPoint            Ktptdt;

/* ------------------------------------------------------------------ */
/* Object header and registry                                          */
/* ------------------------------------------------------------------ */

/* First member of every object record. */
struct Ktobj {
    int   type;     /* low 16 bits: type code; high 16: group address half */
    QID   id;       /* element in the panel's object list, NULL if not entered */
    long  flag;     /* 0x1 active, 0x2 group member, 0x8 kept, ... */
};

/* Element of a panel's object list. */
struct KtobjQ {
    CQhed  hed;
    Ktobj *obj;
};

/* Common head of every hit-area record. */
struct Ktpevnt {
    CQhed hed;
    int   type;
    int   x, y, w, h;
};

/* Group of objects (COMB). */
struct Ktcomb {
    Ktobj    hed;
    int      x, y;
    Ktobj  **obj;       /* NULL-terminated member array */
    Ktcore  *core;
};

/* ------------------------------------------------------------------ */
/* Displays                                                            */
/* ------------------------------------------------------------------ */

struct Ktroot {
    Display     *dis;
    int          scr;
    int          dep;
    Window       root;
    int          rw, rh;
    Visual      *vis;
    Colormap     cmap;
    GC           gc;
    Pixmap      *ptn;       /* 16 stipples */
    Ktfinf      *fnt;       /* 256 font slots */
    XColor      *color;     /* colour cache */
    char        *cname;     /* colour cache names, 32 bytes each */
    int          ncolor;
    CQcnt        panel;     /* KtpanQ elements */
    QID          input;     /* hit area holding keyboard input */
    Ktcore      *incore;
    Ktkey       *key;       /* key map, 128 entries */
    XGCValues   *val;       /* mirror of the shared GC */
    Ktxim       *xim;
    Ktjscnt     *jct;
    Ktrootq     *id;
    int          im;        /* 0 insert, 1 replace */
    Ktcore      *acore;
    Ktobj       *aobj;
    int          pm;        /* paste lock mode */
};

struct Ktrootq {
    CQhed    hed;
    Ktroot  *root;
    int      vendor;
    int      fd;
    int    (*sub)(Ktroot *root);
    CQcnt    label;
    CQcnt    index;
    void    *ts_inf;
    XID      timer;
    CQcnt    sbrpt;
    Cursor   fcur[256];
    int      ORW, ORH;
};

struct KtpanQ {
    CQhed   hed;
    Ktcore *core;
};

struct KtwidQ {
    CQhed  hed;
    Window wid;
};

/* ------------------------------------------------------------------ */
/* Panels                                                              */
/* ------------------------------------------------------------------ */

/* Panel description supplied by the application. */
struct Ktpanel {
    int   type;
    int   wx, wy, ww, wh;
    int   bw;
    int   fle;
    int   flt;
    int   fli;
    char *apl;
    char *title;
    char *isym;
    char *bg;
    char *bd;
    char *tl;
    int   cid;
};

/* Geometry handed to the KEVNT callback on ConfigureNotify. */
struct Ktconfig {
    int    wx, wy, ww, wh;
    Window above;
};

/* Title-bar buttons of a panel. */
struct Kttitl {
    Ktobj *clos;
    Ktobj *titl;
    Ktobj *icon;
};

/* Bitmap description: type 0 names an X bitmap file, else data holds bits. */
struct Ktbitmap {
    int   type;
    int   w, h;
    int   hx, hy;
    char *data;
};

struct Ktinf {
    int       wx, wy, ww, wh;
    int       bw;
    int       ox, oy;
    int       bx, by;
    int       cx, cy, cw, ch;
    Window    mask;
    Cursor    cursor;
    int       ctype;
    int       cfid;
    Ktbitmap  fb;
    Ktbitmap  mb;
    char      fc[64];
    char      bc[64];
    Cursor    ucursor;
    int       fle, flt, fli;
    int       flv;
    long      emask;
    int       OX, OY, OW, OH;
    XID       shape;
    XID       fram;
    XIC       ic;
    Window    dum;
    int       flic;
    int       flts;
    char      wname[128];
    int       flsz;
    int       flfix;
    Atom      m_type;
};

/* One open panel. */
struct Ktcore {
    int        type;
    int        wx, wy, ww, wh;
    int        ix, iy, iw, ih;
    int        bw;
    char      *bg, *bd;
    Ktroot    *root;
    QID        panel;
    Window     kit;
    Window     ico;
    Window     par;
    Pixmap     draw;
    Display   *dis;
    int        scr;
    Colormap   cmap;
    GC         gc;
    Pixmap    *ptn;
    Ktfinf    *fnt;
    int        ucid;
    Cursor     cur;
    int        soc;
    unsigned   mask;
    QID        point;
    QID        move;
    CQcnt      child;       /* KtwidQ elements */
    CQcnt      data;        /* KtobjQ elements */
    CQcnt      evpt;        /* hit areas */
    CQcnt      evmv;
    Ktobj     *wmov;
    Kttitl     titl;
    int        stat;
    int        mflg;
    Ktinf     *inf;
    void      *wbuf;
    int      (*esub)(Ktcore *core);
    int      (*msub)(Ktcore *core, int id, Window from, char *info);
    int      (*psub)(Ktcore *core, int mode, Ktconfig *config);
    int      (*ksub)(Ktcore *core, KeySym sym, unsigned int state);
    int      (*xsub)(Ktcore *core, XEvent *event);
    int      (*vsub)(Ktcore *core);
};

/* ------------------------------------------------------------------ */
/* Messages, keys, fonts                                               */
/* ------------------------------------------------------------------ */

/* Inter-window message: the first four data words of the ClientMessage. */
struct Ktmsg {
    int wid;
    int id;
    int len;
    int smid;
};

/* Key map entry. */
struct Ktkey {
    int type;       /* 0 KeySym, 1 key code, -1 end of table */
    int sym;
    int cntl;       /* 1 Shift, 2 Lock, 4 Control, 8 Mod1 */
    int code;       /* toolkit key code */
};

/* Font slot. */
struct Ktfinf {
    int          flg;   /* 0 single-byte, 1 two-byte */
    Font         fid;
    int          w, h;
    int          ox, oy;
    XFontStruct *finf;
    char        *name;
};

/* Input-method state of a display. */
struct Ktxim {
    XIMStyle      style;
    XIM           im;
    XFontSet      fs[128];
    int           mode;
    char         *buff;
    int           size;
    int           len;
    int           rx, ry, rw, rh;
    int           x, y;
    Window        wid;
    unsigned long fore;
    unsigned long back;
};

/* Japanese status-line control of a display. */
struct Ktjscnt {
    Ktcore          *core;
    int              x, y, w;
    int              rx, ry, rw, rh;
    int              stat;
    Ktjstat         *jstat;
    struct wnn_buf  *wbuf;
};

/* Loaded image. */
struct Ktim {
    int     type;   /* 0 bitmap, 1 raster */
    int     w, h;
    Pixmap  pix;
    XImage *imag;
};

/* Japanese input state embedded in the runtime record of every field. */
struct Ktjpinf {
    long     jmode;     /* 0 off, 1 on, 2 typing, 3 converted, 4 code table */
    Wjpn    *jpn;
    Ktjstat *jstat;
};

/* ------------------------------------------------------------------ */
/* Labels, dependency index                                            */
/* ------------------------------------------------------------------ */

/* Registration entry; arrays end with a NULL label. */
struct Ktlabel {
    char  *label;
    Ktobj *obj;
};

struct Ktlabelq {
    CQhed  hed;
    char   label[64];
    Ktobj *obj;
};

struct Ktindexq {
    CQhed  hed;
    Ktobj *obj;
    int    fltb;        /* 1: table source, dependents per cell */
    CQcnt  cell;        /* Ktcellq elements */
    CQcnt  dist;        /* Ktdistq elements */
};

struct Ktcellq {
    CQhed hed;
    int   line;
    int   clum;
    CQcnt dist;
};

struct Ktdistq {
    CQhed   hed;
    Ktcore *core;
    Ktobj  *obj;
};

/* An operator of the expression evaluator: its text, its precedence (a
   higher value binds more tightly) and what it computes.  tb_func holds
   "+", "-", "*", "/" and "**" by operator code 0 to 4. */
typedef struct Ktfunc {
    char    op[4];
    int     lv;
    double (*func)(double a, double b);
} Ktfunc;

/* ------------------------------------------------------------------ */
/* Timer process, configuration parsers, code table                    */
/* ------------------------------------------------------------------ */

struct Ktm_tminf {
    int pid;
    int msfd;
};

/* One timer command; sent as the text of a queue message. */
struct Ktm_tmset {
    int            type;    /* 0 one-shot, 1 periodic, 2 stop, 3 exit */
    Window         wid;
    int            mid;
    long           data;
    struct timeval time;
};

struct Ktm_timer {
    int     msfd;
    Ktcore *dcore;
    Window  wid;
    int     mid;
    long    data;
    int     fl_tm;
    int     fl_sd;
    int     mode;
};

/* Keyword table row; tables end with a NULL txt. */
struct PAID {
    char *txt;
    int   id;
};

struct Ktfont {
    int   flag;     /* 0 single-byte, 1 two-byte, -1 undefined */
    char *name;
};

struct TK_CODEDAT {
    int            flag;
    int            hani;
    unsigned short kuten;
    unsigned short jis;
    unsigned short euc;
    unsigned short sjis;
};

struct TK_CODETB {
    int        entsu;
    TK_CODEDAT dat[94];
};

/* ------------------------------------------------------------------ */
/* Drawing objects                                                     */
/* ------------------------------------------------------------------ */

/* Graph point: flg 0 gap, 1 continue, 2 end of the current line. */
struct Ktptgr {
    short x;
    short y;
    short flg;
};

struct Kttext {
    Ktobj  hed;
    int    mode;
    int    x, y;
    int    c, l;
    char  *fc, *bc;
    int    font;
    char  *text;
};

struct Ktrtdt {
    int   mode;
    char *fc;
    char *text;
};

struct Ktrtxt {
    Ktobj   hed;
    int     x, y;
    int     dx, dy;
    int     l;
    char   *bc;
    int     font;
    Ktrtdt *tdat;
};

struct Ktstext {
    Ktobj  hed;
    int    mode;
    int    x, y;
    int    c, l;
    char  *fc, *bc;
    char  *hc, *sc;
    int    font;
    char  *text;
    int   *inf;         /* Ktstinf while entered */
};

struct Ktstinf {
    int      x, y, c, l;
    int      sc, sl;
    int      mc, ml;
    int      iw, ih;
    Ktcore  *vcore;
    Kttext  *vtext;
    Ktnsbar *vsbar, *hsbar;
    char    *buff;
    char     back[64];
};

struct Ktrect {
    Ktobj  hed;
    int    mode;
    int    x, y, w, h;
    int    wh;
    char  *c1, *c2, *c3;
};

struct Ktnrect {
    Ktobj  hed;
    int    mode;
    int    func;
    int    fw;
    int    dash;
    int    fmode;
    char  *ff, *fb;
    int    tile;
    int    ptn;
    char  *bit;
    int    bw, bh;
    int    pmode;
    char  *pf, *pb;
    int    x, y, w, h;
};

struct Ktline {
    Ktobj   hed;
    int     mode;
    int     func;
    int     pmode;
    int     ptn;
    char   *col;
    int     pc;
    Ktptdt *pt;         /* Ktptgr points for graph lines */
};

struct Ktkei {
    Ktobj  hed;
    int    func;
    int    mode;
    int    ptn;
    char  *col;
    int    x, y;
    int    len;
    int    lc;
    long   delta;       /* spacing, or the address of lc int steps */
};

struct Ktcldt {
    char *col;
    int   w;
};

struct Ktgline {
    Ktobj   hed;
    int     lmode;
    int     x, y, w, h;
    int     amode;
    int     func;
    int     ptn;
    int     lw;
    int     pc;
    Ktptdt *pt;
    int     pmode;
    Ktcldt *cldt;
    char   *fc;
    char   *bc;
};

struct Ktarc {
    Ktobj  hed;
    int    mode;
    int    type;
    int    x, y, w, h;
    int    as, ae;
    char  *c1, *c2;
};

struct Ktnarc {
    Ktobj  hed;
    int    mode;
    int    func;
    int    fw;
    int    dash;
    int    fmode;
    char  *ff, *fb;
    int    tile;
    int    ptn;
    char  *bit;
    int    bw, bh;
    int    pmode;
    char  *pf, *pb;
    int    amode;
    int    x, y, w, h;
    int    as, ae;
};

struct Ktimag {
    Ktobj  hed;
    int    mode;
    int    x, y, w, h;
    char  *fc, *bc;
    char  *name;
    int    flg;
    Ktim  *pix;
};

struct Ktbarc {
    Ktobj  hed;
    int    mode;
    int    x, y;
    int    l;
    char  *col;
    int    font;
    char  *sym;
    int    flg, ox, oy;
};

struct Ktboxc {
    Ktobj  hed;
    int    mode;
    int    x, y, w, h;
    char  *col;
    char  *bak;
    int    flg, ox, oy, ow, oh;
};

struct Ktbarg {
    Ktobj  hed;
    int    mode;
    int    x, y, w, h;
    char  *fc, *bc;
    float  val;
    int    flg;
    int    old;
};

struct Ktpoly {
    Ktobj   hed;
    int     mode;
    int     func;
    int     x, y;
    int     pc;
    Ktptdt *pt;
    char   *c1, *c2;
};

struct Ktnpoly {
    Ktobj   hed;
    int     mode;
    int     func;
    int     fw;
    int     dash;
    int     fmode;
    char   *ff, *fb;
    int     tile;
    int     ptn;
    char   *bit;
    int     bw, bh;
    int     pmode;
    char   *pf, *pb;
    int     x, y;
    int     pc;
    Ktptdt *pt;
};

struct Ktmark {
    Ktobj  hed;
    int    type;
    int    mode;
    int    x, y;
    int    w, h;
    char  *cl;
};

struct Ktrast {
    Ktobj   hed;
    int     mode;
    int     x, y, w, h;
    char   *name;
    int     flg;
    int    *info;       /* viewport record, owned by the toolkit */
    Ktevrs *event;
};

/* ------------------------------------------------------------------ */
/* Hit-area records (each begins like Ktpevnt)                         */
/* ------------------------------------------------------------------ */

struct Ktevbt {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    int     flg;
    Ktbutn *butn;
};

struct Ktevsb {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    int     bp;
    int     p0;
    int     pl;
    int     cp;
    int     top;
    int     ic;
    int     mode;
    int     tb, bb;
    Ktsbar *sbar;
};

struct Ktevnsb {
    CQhed    hed;
    int      type;
    int      x, y, w, h;
    int      bp;
    int      p0;
    int      pl;
    int      cp;
    int      top;
    int      ic;
    int      mode;
    int      tb, bb;
    Ktnsbar *sbar;
};

struct Ktevpt {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    Ktpoit *poit;
};

struct Ktevmv {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    Ktmove *move;
};

struct Ktevmn {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    void   *inf;        /* record of the open pop-up menu, NULL while closed */
    Ktmenu *menu;
};

struct Ktevnmn {
    CQhed    hed;
    int      type;
    int      x, y, w, h;
    Ktmitem *item;
    Ktnmenu *menu;
};

struct Ktevlist {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    Ktlinf *inf;
    Ktlist *list;
};

struct Ktevrs {
    CQhed   hed;
    int     type;
    int     x, y, w, h;
    int     iw, ih;
    Ktrast *rast;
    int     flg;
};

struct Ktevid {
    CQhed    hed;
    int      type;
    int      x, y, w, h;
    Ktidata *idata;
};

struct Ktevd3 {
    CQhed    hed;
    int      type;
    int      x, y, w, h;
    Ktdata3 *idata;
};

struct Ktevvt {
    CQhed    hed;
    int      type;
    int      x, y, w, h;
    Ktvtext *vtext;
};

/* ------------------------------------------------------------------ */
/* Text entry                                                          */
/* ------------------------------------------------------------------ */

/*
 * The runtime records below carry the three members of Ktjpinf (jmode,
 * jpn, jstat) in place; (Ktjpinf *)&inf->jmode is their Ktjpinf view.
 */

/* Single-line data field (IDATA). */
struct Ktidata {
    Ktobj     hed;
    int       mode;
    int       x, y, w, h;
    int       c;
    int       font;
    char     *fc, *bc, *hc, *sc;
    int       posi;
    int       type;
    int       prec;
    int      *data;
    XID       id;
    int     (*subb)(Ktcore *core, Ktidata *idata, int mask);
    int     (*sube)(Ktcore *core, Ktidata *idata, int type, char *text);
    int       flg;
    Ktidinf  *inf;
    Ktevid   *event;
};

struct Ktidinf {
    int      mode;
    int      x, y;
    int      ox, oy;
    int      cl;
    int      tl;
    int      cp;
    int      bcp;
    int      scp, ecp;
    int      dp;
    int      flg;
    char    *text;
    char    *tmp;
    Ktbutn  *lbutn, *rbutn;
    long     jmode;
    Wjpn    *jpn;
    Ktjstat *jstat;
    int      cf;
    int      cx, cy;
};

/* Second-form data field of the builder's vocabulary (not drawn). */
struct Ktdata2 {
    Ktobj     hed;
    int       mode;
    int       x, y, w, h;
    int       c;
    int       font;
    char     *fc, *bc, *hc, *sc;
    int       type;
    int       iposi;
    int       posi;
    int       iattr;
    int       attr;
    int       zero;
    int       cposi;
    int       ctype;
    int       prec;
    int      *data;
    XID       id;
    KTfunc    subb;
    KTfunc    sube;
    int       flg;
    void     *inf;
    Ktpevnt  *event;
};

/*
 * Multi-line text (NTEXT).  text is the application's buffer of size + 1
 * bytes (size bytes of text and the terminating NUL); the toolkit never
 * writes past text[size].
 */
struct Ktntext {
    Ktobj     hed;
    int       mode;
    int       x, y;
    int       c, l;
    int       mc, ml;
    int       font;
    char     *text;
    int       size;
    char     *fc, *bc;
    char     *pc;
    char     *hc, *sc;
    XID       id;
    int     (*subb)(Ktcore *core, Ktntext *ntext);
    int     (*sube)(Ktcore *core, Ktntext *ntext, int key);
    int       flg;
    Ktntinf  *inf;
    Ktpevnt  *event;    /* not used: the hit area belongs to the VTEXT */
};

/* One visible line of a multi-line text. */
struct Ktntw {
    int   po;
    int   ct;
    char *pt;
    char *pl;
};

struct Ktntinf {
    int      mode;
    int      x, y;
    int      c, l;
    int      sc, sl;
    int      mc, ml;
    int      cp, lp;
    int      bcp, blp;
    int      scp, slp;
    int      ecp, elp;
    int      mf;
    int      ef;
    int      ih, iw;
    Ktntw   *ntw;
    Ktcore  *core;
    Ktcore  *vcore;
    Ktvtext *vtext;
    Ktnsbar *vsbar, *hsbar;
    int      jlen;
    long     jmode;
    Wjpn    *jpn;
    Ktjstat *jstat;
    int    (*subp)(Ktcore *core, Ktntext *ntext, int lp, int cp);
    int    (*suba)(Ktcore *core, Ktntext *ntext, char *text, int len);
    char     back[64];
    int      cf;
    int      cx, cy;
};

/* Text viewport of a multi-line text (VTEXT). */
struct Ktvtext {
    Ktobj    hed;
    int      x, y;
    int      c, l;
    Ktntext *ntext;
    Ktevvt  *event;
};

/* Typed data field (DATA3).  data points to the application's variable:
   an int, unsigned int, float, double, short or unsigned short by type, or
   for the text types (6, 7, 8, 50) a buffer of at least textsize bytes:
   line x c x 2 + 2 with a multi-byte text encoding, line x c + 2 with the
   single-byte one (line counted as 1 when below 2).  The toolkit never
   writes more than that into it. */
struct Ktdata3 {
    Ktobj     hed;
    int       mode;
    int       x, y, w, h;
    int       c;
    int       line;
    int       font;
    char     *fc, *bc, *hc, *sc;
    int       posi;
    int       posi2;
    int       type;
    int       prec;
    int       limit;
    double    max, min;
    int       idec;
    int       hmd;
    int       sp;
    char     *hmdc;
    int       imod;
    int       cx, cy;
    char     *chk;
    char     *fmt;
    int      *data;
    XID       id;
    int     (*subb)(Ktcore *core, Ktdata3 *idata, int mask);
    int     (*sube)(Ktcore *core, Ktdata3 *idata, int type, char *text);
    int       flg;
    Ktd3inf  *inf;
    Ktevd3   *event;
};

struct Ktd3inf {
    int      mode;
    int      x, y;
    int      cl;
    int      ll;
    int      c2;
    char    *cp;
    char    *tcp, *bcp;
    char    *scp, *ecp;
    char    *dp;
    int      flg;
    char    *text;
    int      textsize;
    char    *tmp;
    Ktbutn  *lbutn, *rbutn;
    long     jmode;
    Wjpn    *jpn;
    Ktjstat *jstat;
    char    *jtext;
    char    *jcp;
    char    *jdp;
    int      cf;
    int      sjoff;
    int      cx, cy;
};

/* Japanese status line object. */
struct Ktjstat {
    Ktobj   hed;
    Wjpn   *jpn;
    Ktcore *ocore;
    Ktobj  *obj;
    Ktcore *dcore;
};

/* ------------------------------------------------------------------ */
/* Controls                                                            */
/* ------------------------------------------------------------------ */

struct Ktbutn {
    Ktobj    hed;
    int      mode;
    int      x, y, w, h;
    int      wh;
    int      font;
    char    *sym;
    char    *pc1, *pc2;
    char    *hc1, *hc2;
    char    *sc1, *sc2;
    XID      bid;
    int    (*subon)(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
    int    (*suboff)(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
    int      flg;
    Ktim    *pix;
    Ktevbt  *event;
};

struct Ktpoit {
    Ktobj    hed;
    int      butn;
    int      x, y, w, h;
    XID      pid;
    int    (*sub)(Ktcore *core, int x, int y, int type, Ktpoit *poit);
    Ktevpt  *event;
};

struct Ktmove {
    Ktobj    hed;
    int      mask;
    int      x, y, w, h;
    int    (*sub)(Ktcore *core, int x, int y, Ktmove *move);
    Ktevmv  *event;
};

/* A motion region followed by one pointer for its owner. */
struct Ktmove2 {
    Ktobj    hed;
    int      mask;
    int      x, y, w, h;
    int    (*sub)(Ktcore *core, int x, int y, Ktmove *move);
    Ktevmv  *event;
    void    *inf;
};

/* Pop-up menu. */
struct Ktmenu {
    Ktobj    hed;
    int      mask;
    int      x, y, w, h;
    int      mw, mh;
    int      tfont;
    char    *ttext;
    int      ifont;
    char   **itext;
    int      iw, ih;
    char    *mc;
    char    *tc;
    char    *ic;
    int    (*sub)(Ktcore *core, int index, int x, int y, Ktmenu *menu);
    int      flg;
    Ktevmn  *event;
};

/* New-style menu. */
struct Ktnmenu {
    Ktobj     hed;
    int       mode;
    int       mask;
    int       x, y, w, h;
    int       wh;
    int       font;
    char     *sym;
    char     *pc;
    char     *sc;
    char     *hc, *bc;
    Ktmpane  *pane;
    XID       id;
    int     (*subb)(Ktcore *core, int id, Ktnmenu *menu, Ktmpane *pane);
    int     (*sube)(Ktcore *core, int id, Ktnmenu *menu, Ktmpane *pane);
    int       flg;
    Ktminf   *inf;
    Ktevnmn  *event;
};

struct Ktmpane {
    int      w, h;
    char    *pc;
    char    *hc, *bc;
    int      font;
    char    *titl;
    Ktmitem *item;      /* ended by an item of type 0 */
};

struct Ktmitem {
    int    type;
    char  *sc;
    char  *sym;         /* text, or a Ktbitmap * for type 2 */
    void  *pane;        /* Ktmpane * opened by a type-3 item */
    XID    id;
    int    flg;
};

/* One cell of an open pane's cell table. */
struct Ktmtree {
    Ktmitem  *item;
    Ktobj   **obj;
};

/* Runtime record of one open pane of a new-style menu. */
struct Ktminf {
    Ktnmenu  *menu;
    Ktmpane  *pane;
    Ktcore   *ocore;
    Ktcore   *mcore;
    int       oy;
    int       w, h;
    int       wc, hc;
    int       ino;
    int       type;
    int       mode;
    Ktmtree  *tree;
    Ktmtree  *sel;
    Ktobj   **obj;
    Ktminf   *back, *fore;
    Ktbutn   *butn;
    Ktpoit   *poit;
    Ktmove   *move;
    XID       id;
    int       nest;
};

/* Scroll bar. */
struct Ktsbar {
    Ktobj    hed;
    int      mode;
    int      x, y, w, h;
    int      bl;
    char    *pc;
    char    *bc;
    char    *hc1, *hc2;
    int    (*sub)(Ktcore *core, int bp, Ktsbar *sbar);
    int      bp;
    Ktevsb  *event;
};

/* New-style scroll bar. */
struct Ktnsbar {
    Ktobj     hed;
    int       mode;
    int       x, y, w, h;
    int       ll;
    int       bl;
    int       bp;
    char     *pc, *bc;
    char     *hc1, *hc2;
    XID       id;
    int     (*sub)(Ktcore *core, int bp, Ktnsbar *sbar);
    Ktevnsb  *event;
};

/* Pending scroll repeat. */
struct Ktsbrpt {
    CQhed   hed;
    int     mode;
    Ktcore *core;
    Ktobj  *obj;
};

/* Single-line input (INPUT).  buff holds len bytes (2 * len when the
   font slot holds a two-byte font), twice that with a two-byte encoding
   (KTwchar), plus 1 for the terminating NUL. */
struct Ktinput {
    Ktobj     hed;
    int       mode;
    int       x, y;
    int       len;
    int       font;
    char     *buff;     /* edited in place, bytes as above */
    char     *fc, *bc;
    XID       id;
    int     (*subb)(Ktcore *core, Ktinput *input);
    int     (*sube)(Ktcore *core, Ktinput *input, int key);
    int       flg;
    Ktininf  *event;    /* runtime record */
};

struct Ktininf {
    int      mode;
    int      x, y;
    int      c, l;
    Ktntext *ntext;
};

/* Item text (ITEXT).  text holds c * l bytes, twice that with a two-byte
   encoding (KTwchar), plus 1 for the terminating NUL. */
struct Ktitext {
    Ktobj     hed;
    int       mode;
    int       x, y;
    int       c, l;
    char     *fc, *bc;
    int       font;
    char     *text;     /* edited in place, bytes as above */
    XID       id;
    int     (*subb)(Ktcore *core, Ktitext *itext);
    int     (*sube)(Ktcore *core, Ktitext *itext, int key);
    int       flg;
    Ktitinf  *event;    /* runtime record */
};

struct Ktitinf {
    int      mode;
    int      x, y;
    int      c, l;
    Ktntext *ntext;
};

/* List. */
struct Ktlist {
    Ktobj      hed;
    int        mode;
    int        x, y, w;
    int        h;
    int        hl;
    int        wh;
    int        th;
    int        arow;
    int        ds;
    int        posi;
    int        tfont;
    char      *title;
    int        ifont;
    Ktlitem   *item;    /* ended by an item whose sym is NULL */
    int        stl;
    char      *pc, *hc, *sc;
    char      *lc;
    char      *kc;
    char      *tc, *tbc;
    XID        id;
    int      (*sub)(Ktcore *core, Ktlist *list, int row, XID id, int kind);
    Ktlinf    *inf;
    Ktevlist  *event;
};

struct Ktlitem {
    char *sym;
    char *fc, *bc;
    char *sfc, *sbc;
    int   sel;
    XID   id;
};

struct Ktlinf {
    Ktlist    *list;
    Ktcore    *pcore;
    Ktidata  **tree;    /* hl row fields, NULL-terminated */
    Ktrect    *rect;
    Ktkei     *kei;
    Ktnsbar   *sbar;
    Ktbutn    *butn;
    int        hl;
    int        imax;
    int        ino;
    int        realno;
    int        sl, slbak;
    int        px, py, pw, ph;
    int        inc;
};

/* Table. */
struct Kttable {
    Ktobj     hed;
    int       x, y;
    int       mw, mh;
    int       vw, vh;
    int       ctc;
    int       ltc;
    char     *pc;
    char     *tc;
    char     *bc;
    char     *vc;
    char     *hc;
    int       vp;
    int       hp;
    Ktcset   *cset;
    Ktlset   *lset;
    Ktdset   *dset;
    int     (*subb)(Ktcore *core, Kttable *tabl, int line, int clum, int mask);
    int     (*sube)(Ktcore *core, Kttable *tabl, int line, int clum, int code, char *text);
    int      *inf;      /* Kttbinf while built */
};

struct Ktcset {
    int   clum;
    int   font;
    char *titl;
    char *col;
    int   posi;
};

struct Ktlset {
    int   line;
    int   font;
    char *titl;
    char *col;
    int   posi;
};

struct Ktdset {
    int   mode;
    int   clum;
    int   font;
    char *col;
    int   posi;
    int   type;
    int   prec;
    int  *data;
};

struct Kttbinf {
    int        x, y;
    int        tw, th;
    int        vw, vh;
    int        cct;
    int        lct;
    int        dct;
    int        pnx, pny, pnw, pnh;
    int        ctx, cty, ctw, cth;
    int        ltx, lty, ltw, lth;
    int        tbx, tby, tbw, tbh;
    int        cpt;
    int        lpt;
    int        iw, ih;
    Ktcore    *bscore;
    Ktcore    *ctcore, *ltcore, *tbcore;
    Ktcomb    *rccomb;
    Ktcomb    *sbcomb;
    Ktcomb    *ctcomb, *ltcomb, *tbcomb;
    Ktnsbar   *vsbar, *hsbar;
    Ktidat2  **idata;
    Ktidat2   *insel;
    char       back[64];
};

/* Table cell: a data field followed by its place in the table. */
struct Ktidat2 {
    Ktidata idata;
    int     line, clum;
    int     cp, lp;
    int     cw, lh;
};

/* Second-form table. */
struct Kttable2 {
    Ktobj     hed;
    int       x, y;
    int       wh;
    int       mw, mh;
    int       vw, vh;
    int      *cwd;
    int      *lhd;
    int       ctl;
    int       ltc;
    int       mctl;
    int       mltc;
    int       stal, stac;
    char     *tc;
    char     *bc;
    char     *sc;
    Ktdtset  *dtset;
    char     *dtype;
    int     (*subs)(Ktcore *core, Kttable2 *tabl, int line, int clum, int mode);
    int     (*subb)(Ktcore *core, Kttable2 *tabl, int line, int clum, int mask);
    int     (*sube)(Ktcore *core, Kttable2 *tabl, int line, int clum, int code, char *text);
    int      *inf;      /* Kttb2inf while built */
};

struct Ktdtset {
    int     dmode;
    int     clum;
    int     line;
    int     font;
    char   *col;
    char   *bcol;
    int     posi, posi2;
    int     type, prec, limit;
    double  max, min;
    int     idec;
    int     hmd, sp;
    char   *hmdc;
    int     imod;
    int     cx, cy;
    char   *chk;
    char   *fmd;
    int     next;
    int     ncell, ncelc;
    int     bcell, bcelc;
    int     rjoin;
    int     djoin;
    int     vp, hp;
    char   *vc, *hc;
    int    *data;
    int     cinf;
};

struct Kttb2keiinf {
    int   vp;
    int   hp;
    char *vc;
    char *hc;
};

/* Second-form table cell: a typed data field followed by its place. */
struct Ktidat3 {
    Ktdata3      idata;
    int          line, clum;
    int          cp, lp;
    int          cw, lh;
    int          flg;
    int          id;
    int          next, ncell, ncelc, bcell, bcelc;
    int          rjoin, djoin;
    Ktcore      *core;
    Kttb2keiinf *kinf;
};

struct Kttb2inf {
    int           x, y;
    int           tw, th;
    int           vw, vh;
    int           cct, lct;
    int           pnx, pny, pnw, pnh;
    int           ctx, cty, ctw, cth;
    int           ltx, lty, ltw, lth;
    int           mpnx, mpny, mpnw, mpnh;
    int           mctx, mcty, mctw, mcth;
    int           mltx, mlty, mltw, mlth;
    int           tbx, tby, tbw, tbh;
    int           cpt, lpt;
    int           iw, ih;
    Ktcore       *bscore;
    Ktcore       *ctcore, *ltcore, *tbcore;
    Ktcomb       *rccomb;
    Ktcomb       *sbcomb;
    Ktcomb       *fxcomb;
    Ktcomb       *clcomb;
    Ktcomb       *licomb;
    Ktcomb       *mfxcomb;
    Ktcomb       *mclcomb;
    Ktcomb       *mlicomb;
    Ktcomb       *tbcomb;
    Ktnsbar      *vsbar, *hsbar;
    Ktidat3     **idata;
    Ktidat3     **allidata;
    Ktidat3      *insel;
    Kttb2keiinf  *keiinf;
    int           allcnt;
    int          *koretu;
    int          *kogyou;
    int           cltit, litit;
    int           mcltit, mlitit;
    int           ctl, ltc, mctl, mltc;
    char          back[64];
    int          *cwd, *lhd;
};

/* Canvas. */
struct Ktcanv {
    Ktobj  hed;
    int    mode;
    int    x, y, w, h;
    int    wh;
    int    cw, ch;
    int    dx, dy;
    char  *cc;
    char  *pc;
    char  *hc;
    char  *bc;
    int   *inf;         /* Ktcvinf while built */
};

struct Ktcvinf {
    int      x, y, w, h;
    int      cw, ch;
    int      dx, dy;
    int      dw, dh;
    int      iw, ih;
    int      flg;
    Ktrect  *rect;
    Ktcore  *mcore;
    Ktcore  *ccore;
    Ktnsbar *vsbar, *hsbar;
};

/* ------------------------------------------------------------------ */
/* Exported data                                                       */
/* ------------------------------------------------------------------ */

extern CQcnt  KTrootQ;          /* open displays (Ktrootq elements) */
extern int    KTerror;          /* code of the last failure */

/* switches read from the environment when a display is opened */
extern int    KTdebug;
extern int    KTtbposi;
extern int    KTisub;
extern int    KTiend;
extern int    KTmotif;
extern int    KTjiskbd;
extern int    KTpix;
extern int    KTsun;
extern int    KTfram;
extern int    KTffix;
extern int    KTnolower;
extern int    KTmenuAfterReDraw;
extern int    KTflush;          /* flush policy, initially 1 */
extern int    KTwchar;          /* text encoding, initially 1 (EUC-JP) */
extern int    KTcc;             /* colour cache size, initially 1024 */
extern int    KTmenucur;        /* font cursor of menus, initially 60 */
extern int    KTkeyoff;         /* set when input was ended from outside */

extern XErrorHandler KTdeferr;  /* handler installed before the toolkit's */
extern XErrorHandler KTaplerr;  /* the application's handler, or NULL */

/* hooks called with (panel, field) when a field takes or gives up input */
extern int  (*KTinon)(Ktcore *core, Ktobj *obj);
extern int  (*KTinoff)(Ktcore *core, Ktobj *obj);

extern Ktbitmap KTstop, KTstopm, KTstops, KTstopms;    /* lock cursor */
extern char    *Ktpatn[17];     /* stipple bits, NULL-terminated */
extern TK_CODETB TK_tb_code;    /* JIS code table */
extern const char BrevixLibVer[14];
extern const Ktfunc tb_func[5];  /* operators of TKexpression */
extern int      lib006, lib007, kitmod033;

/* ------------------------------------------------------------------ */
/* Allocator, hit geometry                                             */
/* ------------------------------------------------------------------ */

char *TKmalloc(int size);
char *TKjmalloc(int size);
int   E_type(void);
int   pr_zone(int px, int py, int x, int y, int w, int h);
int   pr_chkcross(int px1, int py1, int px2, int py2, int y, int x1, int x2);
int   pr_chkcross2(int px1, int py1, int px2, int py2, int x, int y1, int y2);
int   pr_chkzone(int px1, int py1, int px2, int py2, int x, int y, int w, int h);
int   pr_chkcrip(int x, int y, int w, int h, int cx, int cy, int cw, int ch);
int   pr_chkline(int x, int y, int x1, int y1, int x2, int y2);

/* ------------------------------------------------------------------ */
/* Object registry                                                     */
/* ------------------------------------------------------------------ */

/* obj: one Ktobj * (mode 0), a NULL-terminated Ktobj ** (mode 1), unused (2, 3) */
void     TKentry(Ktcore *core, int mode, void *obj);
void     TKdisplay(Ktcore *core, int mode, void *obj);
void     TKredisplay(Ktcore *core, int mode, void *obj);
void     TKerase(Ktcore *core, int mode, void *obj);
void     TKdelete(Ktcore *core, int mode, void *obj);
void     TKexpose(Ktcore *core);
void     TKclear(Ktcore *core);
void     TKclear2(Ktcore *core);
void     TKsync(Ktcore *core);
void     TKflush(Ktcore *core, int mode);
int      TKobjchk(Ktcore *core, Ktobj *obj);
int      TKrobjchk(Ktobj *obj);
KtobjQ  *TKentr(Ktcore *core, int mode, Ktobj *obj);
KtobjQ  *TKobjfree(Ktcore *core, Ktobj *obj);
void     TKdisp(Ktcore *core, int mode, Ktobj *obj);
void     TKredisp(Ktcore *core);
int      TKotype(int word);
int      TKsetotype(int word, int code);
void     TKcomb(Ktcore *core, int mode, Ktcomb *comb);
void     TKentcomb(Ktcore *core, int mode, Ktcomb *comb);

void     TKentryA(Ktcore *core, int ignored, Ktobj **array);
void     TKentryArray(Ktcore *core, Ktobj **array);
void     TKentryS(Ktcore *core, int ignored, Ktobj *obj);
void     TKentrySingle(Ktcore *core, Ktobj *obj);
void     TKdeleteA(Ktcore *core, int ignored, Ktobj **array);
void     TKdeleteArray(Ktcore *core, Ktobj **array);
void     TKdeleteS(Ktcore *core, int ignored, Ktobj *obj);
void     TKdeleteSingle(Ktcore *core, Ktobj *obj);
void     TKdisplayA(Ktcore *core, int ignored, Ktobj **array);
void     TKdisplayArray(Ktcore *core, Ktobj **array);
void     TKdisplayS(Ktcore *core, int ignored, Ktobj *obj);
void     TKdisplaySingle(Ktcore *core, Ktobj *obj);
void     TKeraseA(Ktcore *core, int ignored, Ktobj **array);
void     TKeraseArray(Ktcore *core, Ktobj **array);
void     TKeraseS(Ktcore *core, int ignored, Ktobj *obj);
void     TKeraseSingle(Ktcore *core, Ktobj *obj);
void     TKdeleteAll(Ktcore *core);
void     TKdisplayAll(Ktcore *core);
void     TKeraseAll(Ktcore *core);

/* ------------------------------------------------------------------ */
/* Displays                                                            */
/* ------------------------------------------------------------------ */

Ktroot  *TKinit(void);
Ktroot  *TKRinit(char *name);
Ktroot  *TKenv(Display *disp);
void     TKexit(Ktroot *root);
void     TKquit(Ktroot *root);
void     TKRexit(void);
void     TKdefget(Ktroot *root);
void     TKsbcolor(char **fore, char **back);
int      TKsbwidth(int min);
void     TKsetxerrorhandler(XErrorHandler handler);
int      TKerrorhand(Display *display, XErrorEvent *error);
void     TKxerrlog(Display *display, XErrorEvent *error);
int      TKvendor(Ktroot *root);
int      TKchkroot(Ktroot *root);

/* ------------------------------------------------------------------ */
/* Panels                                                              */
/* ------------------------------------------------------------------ */

Ktcore  *TKopen(Ktroot *root, Window par, Ktpanel *panel);
Ktcore  *TKuopen(Ktroot *root, Window par, Ktpanel *panel);
Ktcore  *TKiopen(Ktroot *root, Window par, Ktpanel *panel, int ix, int iy);
Ktcore  *TKpanel(int imode, int mmode, Ktroot *root, Window par, Ktpanel *panel,
                 int ix, int iy, int flts);
Ktcore  *TKpixmap(Ktroot *root, Window par, Ktpanel *panel);
void     TKclose(Ktcore *core);
void     TKpan_close(Ktcore *core);
void     TKpix_close(Ktcore *core);
int      TKmapping(Ktcore *core, int mode);
int      TKmap(Ktcore *core, int mode);
void     TKiconning(Ktcore *core, int mode);
void     TKmodal(Ktroot *root, int mode, Ktcore *panel);
void     TKsub_modal(Ktroot *root, int mode, Ktcore *panel);
void     TKchildmap(Ktcore *core);
void     TKchildunmap(Ktcore *core);
void     TKkill(Ktcore *core, Window wid);
void     TKchildkill(Ktcore *core);
void     TKsubkill(Ktcore *core);
int      TKchkchild(Ktcore *core, Window par, Window win);
int      TKchkcore(Ktroot *root, Ktcore *core);
int      TKchkcore2(Ktcore *core);
void     TKchginf(Ktcore *core, Ktpanel *panel);
void     TKchgpanel(Ktcore *core, Ktpanel *panel);
void     TKchsize(Ktcore *core, int ww, int wh);
void     TKchdraw(Ktcore *core);
void     TKwmhints(Ktcore *core, Ktpanel *panel, int imode);
void     TKwmprotocol(Display *dis, Window wid);
Ktcore  *TKDMcore(char *name);
void     TKDMfree(Ktcore *core);
int      TKshape(Ktcore *core, int mode, Pixmap mask);

/* title bar and icon */
void     TKtitle(Ktcore *core, Ktpanel *panel);
void     TKiconmk(int mode, Ktcore *core, Ktpanel *panel, int ix, int iy);
int      TKend(Ktcore *core, Ktbutn *butn, int event);
int      TKicon(Ktcore *core, Ktbutn *butn, int event);
int      TKtbar(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
int      TKtmov(Ktcore *core, int x, int y, Ktmove *move);
int      TKtsiz(Ktcore *core, int x, int y, Ktmove *move);
void     TKtoff(Ktcore *core);

/* ------------------------------------------------------------------ */
/* Keyboard focus, geometry and scaling                                */
/* ------------------------------------------------------------------ */

int      TKkeysw(Ktcore *core, Ktobj *obj, int mode, int line, int clum);
int      TKkeyoff(Ktcore *core);
int      TKotherkeyoff(Ktcore *core);
int      TKkeydel(Ktcore *core);
void     TKareaoff(Ktroot *root);
int      TKkeyposi(Ktcore *core, Ktobj *obj, int *cp, int *lp, int *line, int *clum);
int      TKkeyobj(Ktcore *core, Ktobj **iobj, Ktcore **icore);
void     TKimode(int mode);
int      TKscale(int x, int k1, int k2);
void     TKorggeometry(Ktcore *core, Ktobj *obj, int *x, int *y, int *w, int *h,
                       int *ow, int *oh);
void     TKgeometry(Ktcore *core, Ktobj *obj, int *x, int *y, int *w, int *h);
void     TKrealtoorg(Ktcore *core, int rx, int ry, int *ox, int *oy);
void     TKorgtoreal(Ktcore *core, int ox, int oy, int *rx, int *ry);
void     TKgeomchg(Ktcore *core, int w, int h);
void     TKgeomget(Ktcore *core, int *w, int *h);

/* ------------------------------------------------------------------ */
/* Event loop and callbacks                                            */
/* ------------------------------------------------------------------ */

int      TKevent(Ktroot *root);
int      TKRevent(void);
int      TKevdispatch(Ktroot *root, XEvent *event);
int      TKdispatch(Ktroot *root, XEvent *event);
int      TKevchk(Ktcore *core, XEvent *event);
int      TKevico(Ktcore *core, XEvent *event);
/* fn is stored in the slot of kind (KEXIT .. KVABL); NULL empties it */
void     TKnotify(Ktcore *core, int kind, KTfunc fn);
void     TKRnotify(Ktroot *root, int (*fn)(Ktroot *root));
XEvent  *TKevdata(void);
int      TKeventButton(Ktcore *core, XButtonEvent *event);
int      TKeventMotion(Ktcore *core, XMotionEvent *event);
int      TKeventExpose(Ktcore *core, XExposeEvent *event);
int      TKeventMap(Ktcore *core, XMapEvent *event);
int      TKeventUnmap(Ktcore *core, XUnmapEvent *event);
int      TKeventConfigure(Ktcore *core, XConfigureEvent *event);
void     TKeventEnter(Ktcore *core, XCrossingEvent *event);
void     TKeventLeave(Ktcore *core, XCrossingEvent *event);
void     TKeventFocusIn(Ktcore *core, XFocusChangeEvent *event);
int      TKeventVisibility(Ktcore *core, XVisibilityEvent *event);
void     TKevmask(Ktcore *core, int mode, int type);
int      TKraisepanel(Ktcore *core);
int      TKraiseapldialog(Ktroot *root);
void     TKcriparea(Ktcore *core);
void     TKcripcore(Ktcore *core);
int      TKcripchk(Ktcore *core, int x, int y, int w, int h);
int      TKpchk(int px, int py, int x, int y, int w, int h);

/* ------------------------------------------------------------------ */
/* Key translation                                                     */
/* ------------------------------------------------------------------ */

int      TKeventKey(Ktcore *core, XKeyEvent *event);
int      TKkeymodmap(Ktroot *root, XKeyEvent *event, KeySym sym, unsigned char *code);
int      TKkeysim(Ktcore *core, int code);

/* per-vendor translators: (panel, key event, KeySym) -> toolkit key code */
unsigned char TKkey_default(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_Xfree86(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_3050(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_MetroX(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_Tektronix(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_bsd386(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_cit(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_ds90(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_ews4800(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_g200(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_hp(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_ibm(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_j3100(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_jcc(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_luna(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_lynx(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_me(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_ncd(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_ncr(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_news(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_sgi(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_sun(Ktcore *core, XKeyEvent *event, KeySym sym);
unsigned char TKkey_vds(Ktcore *core, XKeyEvent *event, KeySym sym);

/* key consumers: (panel, key code, hit area of the input object, modifiers) */
int      TKevidata(Ktcore *core, int code, Ktevid *evid, unsigned int state);
int      TKevdata3(Ktcore *core, int code, Ktevd3 *evid, unsigned int state);
int      TKkeyvtext(Ktcore *core, int code, Ktevvt *evvt, unsigned int state);

/* ------------------------------------------------------------------ */
/* Inter-window messages                                               */
/* ------------------------------------------------------------------ */

int      TKsend(Ktcore *core, Window d, int id, char *info, int len);
int      TKsend2(Ktcore *core, Window d, int id, char *info, int len);
int      TKchkw(Display *disp, Window wid);
int      TKchkwind(Display *disp, Window wid, Window cid);
int      TKeventMessage(Ktcore *core, XClientMessageEvent *event);
int      TKeventMessagedel(Ktcore *core, XClientMessageEvent *event);
void     TKmsgfree(Display *disp, XClientMessageEvent *event);

/* ------------------------------------------------------------------ */
/* Timer process, message queues, child programs                       */
/* ------------------------------------------------------------------ */

int      TKmsg_get(int id, int *msfd);
int      TKmsg_at(int id, int *msfd);
int      TKmsg_del(int msfd);
int      TKmsg_snd(int msfd, char *msg, int len);
int      TKmsg_rcv(int msfd, char *msg, int *len);
XID      TKtm_create(void);
int      TKtm_set(XID id, int mode, Window wid, int mid, struct timeval *time, long data);
int      TKtm_stop(XID id);
int      TKtm_exit(XID id);
int      TKtm_delete(XID id);
void     TKtm_main(int msfd);
void     TKtm_sig_timer(int sig);
int      CWfork(void);
int      CWexec(char *path, Window wid, int x, int y, int w, int h, int data);
int      CWgetarg(int argc, char **argv, Window *wid, int *x, int *y, int *w, int *h,
                  int *data);

/* ------------------------------------------------------------------ */
/* Configuration parsers, font map, key map                            */
/* ------------------------------------------------------------------ */

int      TK_getl(FILE *fp, char *buff, int size);
int      TK_getp(char sep, char **text, char *ptxt);
int      TK_parid(char *ptxt, PAID *paid);
char    *TK_skip(char c, char *ptr);
char    *TK_getw(char *text, char *buff);
void     TK_cond(char *text);
int      TKwildchk(char *text, char *wild);
void     TKfontload(Ktroot *root);
void     TKkeyload(Ktroot *root);

/* ------------------------------------------------------------------ */
/* Colours, fonts, graphics state, cursors, window utilities           */
/* ------------------------------------------------------------------ */

unsigned long TKgetcolor(Ktcore *core, char *cname);
int      TKparsecolor(Ktcore *core, char *cname, XColor *color);
int      TKpixelcolor(Ktcore *core, char *cname, unsigned long *pixel);
unsigned long TKchgcolor(Ktcore *core, char *cname);
unsigned long TKrecolor(Ktcore *core, char *oldc, char *newc);
int      TKcolorchk(Ktcore *core);

int      TKldfont(Ktroot *root, int id, char *afont, char *jfont);
int      TKaddfont(Ktroot *root, char *afont, char *jfont);
void     TKdelfont(Ktroot *root, int font);
int      TKwchar(int mode, Ktroot *root, char **fname);
int      TKfontset(Ktcore *core, int font, int *w, int *h, int *ox, int *oy);

void     TKcolorset(Ktcore *core, char *fc, char *bc);
void     TKrubberColorset(Ktcore *core, char *fc, char *bc);
void     TKpatternset(Ktcore *core, int ptn);
void     TKfillset(Ktcore *core, int style, Pixmap stipple);
void     TKtileset(Ktcore *core, int type, int paint, int tile, char *bits, int w, int h);
void     TKfunctionset(Ktcore *core, int func);
void     TKdashset(Ktcore *core, int ptn);
void     TKdashset2(Ktcore *core, int style, int w, int ptn);

Cursor   TKCreateFontCursor(Ktroot *root, int id);
void     TKFreeCursor(Ktroot *root, Cursor cursor);
Cursor   TKcursorset(Ktcore *core, int id, char *fore, char *back);
Cursor   TKbcursorset(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc);
Cursor   TKcursor(Ktcore *core, int id);
Cursor   TKbcursor(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc);
void     TKchgcursor(Ktcore *core, int id);
void     TKchgcursor2(Ktcore *core, int id, char *fc, char *bc);
void     TKchgbcursor(Ktcore *core, Ktbitmap *fb, Ktbitmap *mb, char *fc, char *bc);
void     TKusrcursor(Ktcore *core);
void     TKparcursor(Ktcore *par, Ktcore *core);

void     TKsetborder(Ktcore *core, int mode);
int      TKpointer(Ktcore *core, int *x, int *y);
void     TKdispposi(Ktobj *obj, int *x, int *y);
void     TKoffset(Ktobj *obj, int *ox, int *oy);
int      TKviewable(Display *dis, Window win);
void     TKSetInputFocus(Display *dis, Window win, int to, Time time);
void     TKwarp(Ktcore *core, Window dest_w, int dest_x, int dest_y);
void     TKbitmapsize(Ktcore *core, Ktbitmap *bmap, int *w, int *h, int *hx, int *hy);
Ktcore  *TKksub(Ktcore *core);
void     TKpastlock(int mode);
char    *TKgetbuff(Ktcore *core);
void     TKGetGeometry(Display *dis, Drawable window, Window *root, int *x, int *y,
                       unsigned int *w, unsigned int *h, unsigned int *bw,
                       unsigned int *depth);
void     TKbell(Ktcore *core);

/* ------------------------------------------------------------------ */
/* Text encodings and text drawing                                     */
/* ------------------------------------------------------------------ */

int      ismoji(unsigned char c);
int      ismoji2(unsigned char c);
int      chrlen(char *text);
int      chrnlen(char *text, int cttx);
char    *TKcchar(char *text, int cp);
int      TKchkn(char *text, int cp);
int      TKltext(char *text, int clum);
int      TKctext(char *text, int clum);
int      TKgtext(char *text, int *type);
char    *TKstrcopy(char *dst, char *src);
void     strrcpy(char *dst, char *src);
void     TK_etoj(char *euc, char *jis);
void     TK_stoj(char *sjis, char *jis);
void     TK_stoe(char *sjis, char *euc);
void     XDrawStringK(Display *display, Drawable d, GC gc, int x, int y,
                      char *string, int length, Ktroot *root);
void     XDrawImageStringK(Display *display, Drawable d, GC gc, int x, int y,
                           char *string, int length, Ktroot *root);
void     XDrawStringAngle(Ktcore *core, int font, int x, int y, char *text, int len);
void     XDrawStringRAngle(Ktcore *core, int font, int x, int y, char *text, int len);
void     TKdrawtext(Ktcore *core, int mode, char *fc, char *bc, int x, int y,
                    int font, char *text, int len);
void     TKwtext(Ktcore *core, int type, char *fc, char *bc, int x, int y,
                 int font, char *text, int len);

/* ------------------------------------------------------------------ */
/* Drawing objects                                                     */
/* ------------------------------------------------------------------ */

void     TKtext(Ktcore *core, int mode, Kttext *text);
void     TKrtext(Ktcore *core, int mode, Ktrtxt *rtext);
void     TKstext(Ktcore *core, int mode, Ktstext *stext);
void     TKentstext(Ktcore *core, int mode, Ktstext *stext);
int     *TKstinf(Ktcore *core, int mode, Ktstext *stext);
void     TKstchg(Ktcore *core, Ktstext *stext);
void     TKstedit(Ktstext *stext);
int      TKst_vsb(Ktcore *core, int bp, Ktnsbar *sbar);
int      TKst_hsb(Ktcore *core, int bp, Ktnsbar *sbar);
int     *TKstextinc(Ktstext *stext, int iw, int ih);
Ktnsbar *TKstextsbar(Ktstext *stext, int mode);
void     TKstextposi(Ktstext *stext, int *c, int *l);

void     TKdrawbox(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                   char *c1, char *c2, char *c3);
void     TKdrawbtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                   char *c1, char *c2, char *c3);
void     TKdrawlmp(Ktcore *core, int x, int y, int w, int h, int wh,
                   char *c1, char *c2, char *c3);
void     TKdrawframe(Ktcore *core, int mode, int x, int y, int w, int h, int wh, int ww,
                     char *c1, char *c2, char *c3);
void     TKdrawabtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                    char *c1, char *c2, char *c3);
void     TKdrawpbtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                    char *c1, char *c2, char *c3);
void     TKarrowbtn(Ktcore *core, int mode, int x, int y, int w, int h, int wh,
                    char *c1, char *c2, char *c3, int type);
void     TKrect(Ktcore *core, int mode, Ktrect *rect);
void     TKnrect(Ktcore *core, int mode, Ktnrect *nrect);

void     TKline(Ktcore *core, int mode, Ktline *line);
void     TKkei(Ktcore *core, int mode, Ktkei *kei);
void     TKgline(Ktcore *core, int mode, Ktgline *gline);
void     TKarc(Ktcore *core, int mode, Ktarc *arc);
void     TKnarc(Ktcore *core, int mode, Ktnarc *narc);
void     TKdrawarc(Ktcore *core, int mode, int type, int x, int y, int w, int h,
                   int as, int ae, char *c1, char *c2);
Ktptdt  *TKptoffset(Ktcore *core, Ktobj *line, int mode, Ktptdt *pts, int n);
Ktptgr  *TKpgoffset(Ktcore *core, Ktobj *line, Ktptgr *pts, int n);
void     TXDrawLines(Display *dis, Drawable d, GC gc, XPoint *pts, int n, int coordmode);
void     TXDrawSegments(Display *dis, Drawable d, GC gc, XSegment *segs, int n);
void     DrawGraph(Display *dis, Drawable d, GC gc, Ktptgr *pts, int n);

void     TKlabelent(Ktroot *root, Ktlabel *ldata);
void     TKlabeldel(Ktroot *root, Ktlabel *ldata);
Ktlabelq *TKlabelscan(Ktroot *root, char *label);
Ktlabelq *TKobjscan(Ktroot *root, Ktobj *obj);
void     TKindexent(Ktroot *root, Ktobj *sobj, int l, int c, Ktobj *dobj, Ktcore *dcore);
void     TKindexdel(Ktroot *root, Ktobj *obj);
void     TKindexfree(Ktroot *root);
void     TKupdate(Ktroot *root, Ktobj *obj, int l, int c);
int      TKexpression(Ktcore *core, Ktobj *obj, char *str, double *value, int flag);

Ktim    *TKmkimag(Ktcore *core, char *name, int type, int *w, int *h);
void     TKdelimag(Ktcore *core, Ktim *im);
Pixmap   TKmkbmap(Ktcore *core, char *name, int type, int *w, int *h);
XImage  *TKmkrast(Ktcore *core, char *name, int type);
void     TKxword(int *ptr, int size);
void     TKpixpara(Ktroot *root, int *rbs, int *gbs, int *bbs, int *rps, int *gps, int *bps);
void     TKimag(Ktcore *core, int mode, Ktimag *imag);

void     TKbarc(Ktcore *core, int mode, Ktbarc *barc);
void     TKboxc(Ktcore *core, int mode, Ktboxc *boxc);
void     TKbarcexp(Ktcore *core, Ktbarc *barc);
void     TKboxcexp(Ktcore *core, Ktboxc *boxc);
void     TKbargexp(Ktcore *core, Ktbarg *barg);
void     TKpoly(Ktcore *core, int mode, Ktpoly *poly);
void     TKdrawpoly(Ktcore *core, Ktpoly *poly, int func, int pc, Ktptdt *pt,
                    char *c1, char *c2);
void     TKnpoly(Ktcore *core, int mode, Ktnpoly *npoly);
void     TKbarg(Ktcore *core, int mode, Ktbarg *barg);
void     TKmark(Ktcore *core, int mode, Ktmark *mark);
void     TKdrawmark(Ktcore *core, int type, int mode, int x, int y, int w, int h, char *cl);

void     TKrast(Ktcore *core, int mode, Ktrast *rast);
void     TKentrast(Ktcore *core, int mode, Ktrast *rast);
int      TKevrast(Ktcore *core, XMotionEvent *event, Ktevrs *evrs);
void     TKrastsc(Ktcore *core, Ktrast *rast);
void     TKrsscl(Ktcore *core, Ktrast *rast, int x, int y);
void     TKrastposi(Ktrast *rast, int *x, int *y);
void     TKrastinc(Ktrast *rast, int iw, int ih);
Ktnsbar *TKrastsbar(Ktrast *rast, int mode);

/* ------------------------------------------------------------------ */
/* Japanese input                                                      */
/* ------------------------------------------------------------------ */

struct wnn_buf *TKjpn_open(Ktcore *core);
int      TKjpn_close(struct wnn_buf *buffer);
int      TKjpn(int key, Wjpn *jpn);
int      TKjpn_init(Wjpn *jpn);
void     TKlog(char *text);
int      pr_getalpha_make(void);
int      pr_getkana_make(void);

int      TKjpinput(Ktcore *core, Ktobj *obj, int key, Ktjpinf *inf, char **buff);
void     TKjpdata(Ktjpinf *inf, char **buff);
int      TKjpdlen(Ktjpinf *inf);
void     TKjpstat(Ktcore *core, int mode, Ktjpinf *inf, Ktobj *obj);
void     TKjpschg(Ktjstat *jstat);
void     TKinext(int (*inon)(Ktcore *core, Ktobj *obj), int (*inoff)(Ktcore *core, Ktobj *obj));
void     TKcoext(int (*begin)(Ktcore *core), int (*end)(Ktcore *core), int (*window)(Window *wid));
void     TKcosub(Ktcore *core, int mode);
void     TKcowin(Window *wid);
int      TKfepmode(Ktcore *core);
int      TKfepsw(Ktcore *core, int flag);
int      TKfepsw1(Ktcore *core, int flag, int mode);

Ktxim   *TKximinit(Ktroot *root);
void     TKximdelete(Ktroot *root, Ktxim *xim);
XIM      TKximget(Ktroot *root);
XIC      TKxicinit(Ktroot *root, Ktcore *core);
XIC      TKxicget(Ktcore *core);
void     TKxicset(Ktcore *core, XIC ic);
int      TKxicreset(Ktcore *core, char **buff);
int      TKxicpoint(Ktcore *core, int x, int y, char *fc, char *bc);
int      TKxicfocus(Ktcore *core, int rx, int ry, int rw, int rh, int x, int y,
                    int font, char *fc, char *bc);
int      TKximevchk(Ktroot *root, XEvent *event);
int      TKximlevel(void);
int      TKximmode(Ktcore *core);
void     TKximon(Ktcore *core);
void     TKximoff(Ktcore *core, char **buff);
int      TKximsw(Ktcore *core);
int      TKinsym(Ktcore *core, char *text);
int      TKximinput(Ktcore *core, Ktobj *obj, int key, Ktjpinf *inf, char **buff);
int      TKximbuff(Ktcore *core, char **buff);

/* kanji code conversion: results are bytes written; nothing is terminated */
int      eujis_to_jis8(char *jis, char *eujis, int size);
int      iujis_to_jis8(char *jis, unsigned short *iujis, int size);
int      sjis_to_jis8(char *jis, char *sjis, int size);
int      jis_to_eujis(char *eujis, char *jis, int size);
int      iujis_to_eujis(char *eujis, unsigned short *iujis, int size);
int      sjis_to_eujis(char *eujis, char *sjis, int size);
int      eujis_to_sjis(char *sjis, char *eujis, int size);
int      iujis_to_sjis(char *sjis, unsigned short *iujis, int size);
int      jis_to_sjis(char *sjis, char *jis, int size);
int      eujis_to_iujis(unsigned short *iujis, char *eujis, int size);
int      sjis_to_iujis(unsigned short *iujis, char *sjis, int size);
int      jis_to_iujis(unsigned short *iujis, char *jis, int size);
int      jis_flush(char *eujis);
int      TK_jtosj(int high, int low);
int      TK_sjtoj(int high, int low);

Ktjstat *TKjscreat(Ktcore *core, Wjpn *jpn, Ktobj *obj);
Ktjstat *TKjsdelete(Ktjstat *jstat);
void     TKjstat(Ktcore *core, int mode, Ktjstat *jstat);
void     TKsttxt(Ktcore *core, Ktjstat *jstat);
int      TKjsmap(Ktroot *root, Ktcore *core, int x, int y, int w);
int      TKjsunmap(Ktroot *root);
void     TKjslocation(Ktroot *root, Ktcore *core, int x, int y, int w);
void     TKjsfit(Ktroot *root, int flag);
int      TKjsstat(Ktcore *core, Ktcore **panel, int *x, int *y, int *w, int *h);
Window  *TKjswid(Ktroot *root);
Ktcore  *TKjspanel(Ktjstat *jstat);
int      TKcorescan(Ktroot *root, Ktcore *core);

/* ------------------------------------------------------------------ */
/* Data fields and multi-line texts                                    */
/* ------------------------------------------------------------------ */

void     TKidata(Ktcore *core, int mode, Ktidata *idata);
void     TKentidata(Ktcore *core, int mode, Ktidata *idata);
int      TKswid(Ktcore *core, int mode, Ktidata *idata, int cp, int mask, int type);
int      TKidcp(Ktidata *idata, int *cp);
int      TKiddata(Ktidata *idata, double *value);
void     TKchidata(Ktcore *core, Ktidata *idata);
void     TKidinf(Ktcore *core, int mode, Ktidata *idata);
int      TKptidata(Ktcore *core, XEvent *event, Ktevid *evid);
void     TKidaoff(Ktcore *core, Ktidata *idata);
/* the field's formatting, layout and editing steps */
void     TKidform(Ktidata *idata);
void     TKidchg(Ktcore *core, Ktidata *idata);
void     TKidbak(Ktidata *idata);
void     TKidupdate(Ktcore *core, Ktidata *idata);
void     TKspcn(char *text);
void     TKiddsp(Ktcore *core, Ktidata *idata);
void     TKidtext(Ktcore *core, Ktidata *idata);
void     TKidcpadj(Ktcore *core, Ktidata *idata);
void     TKiddpadj(Ktcore *core, Ktidata *idata);
void     TKidloc(Ktcore *core, Ktidata *idata);
int      TKidcpcal(Ktcore *core, Ktidata *idata, int x);
int      TKidins(Ktcore *core, Ktidata *idata, char *text);
int      TKidrep(Ktcore *core, Ktidata *idata, char *text);

void     TKntext(Ktcore *core, int mode, Ktntext *ntext);
void     TKentntext(Ktcore *core, int mode, Ktntext *ntext);
void     TKvtext(Ktcore *core, int mode, Ktvtext *vtext);
void     TKentvtext(Ktcore *core, int mode, Ktvtext *vtext);
void     TKntdraw(Ktcore *core, Ktntext *ntext);
Ktnsbar *TKntextsbar(Ktntext *ntext, int mode);
void     TKntextinc(Ktntext *ntext, int iw, int ih);
int      TKswnt(Ktcore *core, int mode, Ktntext *ntext, int l, int c);
int      TKptvtext(Ktcore *core, XEvent *event, Ktevvt *evvt);
void     TKntaoff(Ktcore *core, Ktntext *ntext);
int      TKntcplp(Ktntext *ntext, int *cp, int *lp);
void     TKntpoit(Ktntext *ntext, int *lp, int *cp);
void     TKntextposi(Ktntext *ntext, int *c, int *l);
void     TKntscl(Ktcore *core, Ktntext *ntext, int line, int clum);
/* type 0 sets the pointer callback (subp), 1 the selection callback (suba) */
void     TKntcallback(Ktcore *core, Ktntext *ntext, int type, KTfunc sub);
/* the text's layout, drawing and editing steps */
char    *TKntltxt(Ktntext *ntext, int lp, int *len);
void     TKntadpt(Ktntext *ntext, int *cp, int *lp, int len);
void     TKntposi(Ktntext *ntext, int mode, int c, int l);
int      TKntins(Ktntext *ntext, int lp, int cp, char *text);
int      TKntrep(Ktntext *ntext, int lp, int cp, char *text);
int      TKntdel(Ktntext *ntext, int lp, int cp, int n);
void     TKntcut(Ktntext *ntext);
int      TKntgets(Ktntext *ntext, char **text);
Ktntw   *TKntntw(int c, int l);
void     TKntedit(Ktntext *ntext);
void     TKntdisp(Ktntext *ntext, int mode);
void     TKntcurs(Ktntext *ntext, int mode);
void     TKntjtx(Ktntext *ntext);
void     TKntmodf(Ktntext *ntext);

void     TKdata3(Ktcore *core, int mode, Ktdata3 *idata);
void     TKentdata3(Ktcore *core, int mode, Ktdata3 *idata);
int      TKswd3(Ktcore *core, int mode, Ktdata3 *idata, int line, int clum, int mask, int type);
int      TKptdata3(Ktcore *core, XEvent *event, Ktevd3 *evid);
int      TKd3data(Ktcore *core, Ktdata3 *idata, double *data);
void     TKchdata3(Ktcore *core, Ktdata3 *idata);
int      TKid3cplp(Ktdata3 *idata, int *cp, int *lp);
void     TKd3aoff(Ktcore *core, Ktdata3 *idata);
void     TKd3update(Ktroot *root, Ktdata3 *idata);
void     TKd3maxcut(Ktdata3 *idata);
int      TKnlmode(void);

/* ------------------------------------------------------------------ */
/* Controls                                                            */
/* ------------------------------------------------------------------ */

void     TKbutn(Ktcore *core, int mode, Ktbutn *butn);
void     TKentbutn(Ktcore *core, int mode, Ktbutn *butn);
int      TKevbutn(Ktcore *core, XButtonEvent *event, Ktevbt *evbt);
int      TKmvbutn(Ktcore *core, XMotionEvent *event, Ktevbt *evbt);
int      TKpbtnchk(Ktcore *core, Ktbutn *butn, int x, int y);
void     TKstrcl(char *text, int *c, int *l);

void     TKpoit(Ktcore *core, int mode, Ktpoit *poit);
void     TKmove(Ktcore *core, int mode, Ktmove *move);
void     TKentpoit(Ktcore *core, int mode, Ktpoit *poit);
void     TKentmove(Ktcore *core, int mode, Ktmove *move);
int      TKevpoit(Ktcore *core, XButtonEvent *event, Ktevpt *evpt);
int      TKmvpoit(Ktcore *core, XMotionEvent *event, Ktevpt *evpt, int mode);
int      TKevmove(Ktcore *core, XMotionEvent *event, Ktevmv *evmv);

void     TKmenu(Ktcore *core, int mode, Ktmenu *menu);
void     TKentmenu(Ktcore *core, int mode, Ktmenu *menu);
int      TKevmenu(Ktcore *core, XEvent *event, Ktevmn *evmn);
void     TKdrawmenu(Ktcore *core, int mode, Ktmenu *menu, int x, int y);
void     TKmenucursor(int id);

void     TKnmenu(Ktcore *core, int mode, Ktnmenu *menu);
void     TKentnmenu(Ktcore *core, int mode, Ktnmenu *menu);
int      TKevnmenu(Ktcore *core, XEvent *event, Ktevnmn *evmn);
Ktminf  *TKmkmenu(int type, Ktcore *core, Ktnmenu *menu, Ktmpane *pane, int x, int y, int nest);
void     TKdelmenu(Ktcore *core, Ktminf *minf);
void     TKbtmask(Ktcore *core, int x, int y, int w, int h);

void     TKsbar(Ktcore *core, int mode, Ktsbar *sbar);
void     TKentsbar(Ktcore *core, int mode, Ktsbar *sbar);
void     TKsbrect(Ktcore *core, Ktsbar *sbar, int mode);
void     TKsbarinc(Ktsbar *sbar, int count);
int      TKevsbpt(Ktcore *core, XButtonEvent *event, Ktevsb *evsb);
int      TKevsbmv(Ktcore *core, XMotionEvent *event, Ktevsb *evsb);
void     TKsbrpt_start(Ktroot *root, int mode, Ktcore *core, Ktobj *obj, int time);
void     TKsbrpt_stop(Ktroot *root);
void     TKsbrpt_recv(Ktroot *root, long data);
int      TKsbrept(int mode, Ktcore *core, Ktsbar *sbar);

void     TKnsbar(Ktcore *core, int mode, Ktnsbar *sbar);
void     TKentnsbar(Ktcore *core, int mode, Ktnsbar *sbar);
void     TKnsbrect(Ktcore *core, Ktnsbar *sbar, int mode);
void     TKnsbarinc(Ktnsbar *sbar, int count);
int      TKevnsbpt(Ktcore *core, XButtonEvent *event, Ktevnsb *evsb);
int      TKevnsbmv(Ktcore *core, XMotionEvent *event, Ktevnsb *evsb);
void     TKnsbrpt_start(int mode, Ktcore *core, Ktnsbar *sbar, int time);
int      TKnsbrept(int mode, Ktcore *core, Ktnsbar *sbar);

void     TKinput(Ktcore *core, int mode, Ktinput *input);
void     TKentinput(Ktcore *core, int mode, Ktinput *input);
int      TKswin(Ktcore *core, int mode, Ktinput *input);
int      TKincp(Ktinput *input, int *cp);
void     TKininf(Ktcore *core, int mode, Ktinput *input);
void     TKinchg(Ktcore *core, Ktinput *input);

void     TKitext(Ktcore *core, int mode, Ktitext *itext);
void     TKentitext(Ktcore *core, int mode, Ktitext *itext);
int      TKswit(Ktcore *core, int mode, Ktitext *itext, int x, int y);
int      TKitcplp(Ktitext *itext, int *cp, int *lp);
void     TKitinf(Ktcore *core, int mode, Ktitext *itext);
void     TKitchg(Ktcore *core, Ktitext *itext);

void     TKlist(Ktcore *core, int mode, Ktlist *list);
void     TKentlist(Ktcore *core, int mode, Ktlist *list);
int      TKptlist(Ktcore *core, XButtonEvent *event, Ktevlist *evls);
int      TKmvlist(Ktcore *core, XMotionEvent *event, Ktevlist *evls, int mode);
void     TKchglist(Ktcore *core, Ktlist *list, int mode, int line, int cnt, Ktlitem *item);
void     TKlistinc(Ktlist *list, int ct);
Ktnsbar *TKlistsbar(Ktlist *list, int mode);
Ktlinf  *TKlistinf(Ktcore *core, int mode, Ktlist *list);
void     TKlistchg(Ktcore *core, Ktlist *list);

void     TKtable(Ktcore *core, int mode, Kttable *tabl);
void     TKenttable(Ktcore *core, int mode, Kttable *tabl);
void     TKtbinf(Ktcore *core, int mode, Kttable *tabl);
void     TKtbchg(Ktcore *core, Kttable *tabl);
Kttext  *TKtbtit(Ktcore *core, Kttable *tabl, Ktcset *cset, int mode);
void     TKtbsbar(Kttable *tabl, Kttbinf *inf);
void     TKtb_del(Ktcore *core, Ktcomb *comb);
void     TKtb_dell(Ktcore *core, Ktcomb *comb);
int      TKswtb(Ktcore *core, int mode, Kttable *tabl, int line, int clum);
void     TKtbscl(Ktcore *core, Kttable *tabl, int line, int clum);
int      TKtbcplp(Kttable *tabl, int *line, int *clum, int *cp);
void     TKtboff(Ktidat2 *idata);
void     TKtbvpt(Kttable *tabl, int *x, int *y, int *line, int *clum, int *mx, int *my);
Ktnsbar *TKtablsbar(Kttable *tabl, int mode);
void     TKtablinc(Kttable *tabl, int iw, int ih);
int      TKtb_nadj(Ktcore *core, Kttable *tabl, Ktidat2 *next);
void     TKtb_scl(Ktcore *core, Kttable *tabl, Ktidat2 *next);

void     TKtable2(Ktcore *core, int mode, Kttable2 *tabl);
void     TKenttable2(Ktcore *core, int mode, Kttable2 *tabl);
void     TKtb2inf(Ktcore *core, int mode, Kttable2 *tabl);
void     TKtb2chg(Ktcore *core, Kttable2 *tabl);
Ktcomb  *TKtb2cellmk(Ktcore *core, Kttable2 *tabl, Kttb2inf *inf, Kttb2keiinf *keiinf,
                     int clum, int line, int scl, int sli, int flg);
void     TKtb2sbar(Kttable2 *tabl, Kttb2inf *inf);
void     TKtb2nopfree(Ktidat3 **idata);
Ktidat3 *TKtb2cellsearch(Kttable2 *tabl, Kttb2inf *inf, int clum, int line);
int      TKswtb2(Ktcore *core, int mode, Kttable2 *tabl, int line, int clum);
void     TKtb2scl(Ktcore *core, Kttable2 *tabl, int line, int clum);
int      TKtb2cplp(Kttable2 *tabl, int *line, int *clum, int *cp, int *lp);
void     TKtb2off(Ktidat3 *idata);
void     TKtb2vpt(Kttable2 *tabl, int *x, int *y, int *line, int *clum, int *mx, int *my);
void     TKtb2lpt(Kttable2 *tabl, int *line, int *clum);
void     TKtb2csz(Kttable2 *tabl, int line, int clum, int *w, int *h);
Ktnsbar *TKtbl2sbar(Kttable2 *tabl, int mode);
void     TKtbl2inc(Kttable2 *tabl, int iw, int ih);
int      TKtb2_nadj(Ktcore *core, Kttable2 *tabl, Ktidat3 *next);
void     TKtb2_scl(Ktcore *core, Kttable2 *tabl, Ktidat3 *next);

int      TKtbdata(Ktobj *obj, int line, int clum, double *data);
int      TKcellgeom(Ktobj *obj, int line, int clum, int *x, int *y, int *w, int *h);
void     TKchgcell(Ktcore *core, Ktobj *obj, int line, int clum);

void     TKcanv(Ktcore *core, int mode, Ktcanv *canv);
void     TKentcanv(Ktcore *core, int mode, Ktcanv *canv);
Ktcore  *TKcanvcore(Ktcanv *canv);
Ktcore  *TKclipcore(Ktcanv *canv);
Ktnsbar *TKcanvsbar(Ktcanv *canv, int mode);
void     TKcanvinc(Ktcanv *canv, int iw, int ih);

#ifdef __cplusplus
}
#endif

#endif /* BREVIX_TK_H */
