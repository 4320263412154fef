/*
 * TK.h - public interface of the kitwin toolkit.
 *
 * Applications include <KITWIN/TK.h> and link -lkitwin -lX11 -lXext -lwnn
 * -lm (pkg-config kitwin, or find_package(kitwin) and kitwin::kitwin).
 * The page kitwin(3) gives the overview: the event loop, the environment
 * settings, Japanese input and troubleshooting; the comments here are the
 * reference of every record field and function.
 *
 * A program opens its display with TKinit, opens panels with TKopen,
 * enters objects with TKentry, installs callbacks with TKnotify (panel
 * callbacks) or in the object records, loops on TKevent until it returns
 * 1 and ends with TKexit.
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
    CQhed  hed;  /* queue links */
    Ktobj *obj;  /* the object */
};

/* Common head of every hit-area record. */
struct Ktpevnt {
    CQhed hed;  /* queue links */
    int   type;  /* type code of the object the area belongs to */
    int   x, y, w, h;  /* the area in panel-window pixels */
};

/* Group of objects (COMB). */
struct Ktcomb {
    Ktobj    hed;  /* object header: type 20 */
    int      x, y;  /* the group's origin; the coordinates of its members are relative to it */
    Ktobj  **obj;       /* NULL-terminated member array */
    Ktcore  *core;  /* the panel, stored by every draw and enter of the group */
};

/* ------------------------------------------------------------------ */
/* Displays                                                            */
/* ------------------------------------------------------------------ */

struct Ktroot {
    Display     *dis;  /* the connection */
    int          scr;  /* the default screen */
    int          dep;  /* depth of the default screen */
    Window       root;  /* root window of the screen */
    int          rw, rh;  /* screen width and height in pixels */
    Visual      *vis;  /* the visual all panels use */
    Colormap     cmap;  /* the default colormap, or the private one created for another visual */
    GC           gc;  /* the graphics context shared by all panels of the display */
    Pixmap      *ptn;       /* 16 stipples */
    Ktfinf      *fnt;       /* 256 font slots */
    XColor      *color;     /* colour cache */
    char        *cname;     /* colour cache names, 32 bytes each */
    int          ncolor;  /* entries in use */
    CQcnt        panel;     /* KtpanQ elements */
    QID          input;     /* hit area holding keyboard input */
    Ktcore      *incore;  /* the panel of that object */
    Ktkey       *key;       /* key map, 128 entries */
    XGCValues   *val;       /* mirror of the shared GC */
    Ktxim       *xim;  /* X input method record or NULL */
    Ktjscnt     *jct;  /* Japanese status-line control */
    Ktrootq     *id;  /* this display's extension record */
    int          im;        /* 0 insert, 1 replace */
    Ktcore      *acore;  /* panel and object holding the current text selection, or NULL */
    Ktobj       *aobj;  /* panel and object holding the current text selection, or NULL */
    int          pm;        /* paste lock mode */
};

struct Ktrootq {
    CQhed    hed;  /* element of KTrootQ */
    Ktroot  *root;  /* the display root */
    int      vendor;  /* X server vendor id, 0 to 25 */
    int      fd;  /* file descriptor of the connection, for serving several displays */
    int    (*sub)(Ktroot *root);  /* the display callback of TKRnotify */
    CQcnt    label;  /* label list */
    CQcnt    index;  /* dependency index */
    void    *ts_inf;  /* reserved, NULL */
    XID      timer;  /* handle of the timer process, 0 when none was started */
    CQcnt    sbrpt;  /* pending scroll-bar repeat requests */
    /* cursor cache: entries 0 to 253 hold font cursors by glyph number, 254 the lock cursor and
       255 the system-dialog cursor; 0 means not created */
    Cursor   fcur[256];
    /* width and height of the design screen from KTORIGINAL_ROOT; both 0 when design-screen
       scaling is off */
    int      ORW, ORH;
};

struct KtpanQ {
    CQhed   hed;  /* queue links */
    Ktcore *core;  /* the open panel */
};

struct KtwidQ {
    CQhed  hed;  /* queue links */
    Window wid;  /* window id of a registered child window */
};

/* ------------------------------------------------------------------ */
/* Panels                                                              */
/* ------------------------------------------------------------------ */

/* Panel description supplied by the application. */
struct Ktpanel {
    /* panel type: kind = type % 100 (remainder with the sign of type); the stored type is type
       % 1000, and a stored type of 100 or more asks for a back buffer; type 1000 or more, or
       -1000 or less: fixed panel (no design-screen scaling) */
    int   type;
    /* position (in the parent window for kinds 3 and 6, else on the screen) and size in
       design-screen pixels */
    int   wx, wy, ww, wh;
    int   bw;  /* border width */
    int   fle;  /* non-zero: close button in the title bar */
    int   flt;  /* non-zero: title bar; 1: the title bar also resizes with button 2 */
    int   fli;  /* non-zero: iconify button (kind 0 only) */
    char *apl;  /* window name and icon name for the window manager, or NULL */
    char *title;  /* text of the title bar */
    char *isym;  /* image file of the toolkit icon (kind 0), NULL for the default icon */
    char *bg;  /* background colour string; NULL or "back": no background of its own */
    char *bd;  /* border colour string */
    char *tl;  /* colour of the title-bar buttons */
    int   cid;  /* glyph number of the panel's font cursor */
};

/* Geometry handed to the KEVNT callback on ConfigureNotify. */
struct Ktconfig {
    int    wx, wy, ww, wh;  /* the panel's new position and size */
    Window above;  /* the sibling the window is stacked above, or None */
};

/* Title-bar buttons of a panel. */
struct Kttitl {
    Ktobj *clos;  /* close button, or NULL when absent */
    Ktobj *titl;  /* title bar button, or NULL */
    Ktobj *icon;  /* iconify button, or NULL */
};

/* Bitmap description: type 0 names an X bitmap file, else data holds bits. */
struct Ktbitmap {
    int   type;  /* 0: data names an X bitmap file; otherwise data holds the bits */
    int   w, h;  /* width and height in pixels */
    int   hx, hy;  /* hot spot (cursors) */
    char *data;  /* the file name (type 0) or the bits */
};

struct Ktinf {
    /* outline rectangle of a title-bar or icon drag, in screen coordinates (1.110) */
    int       wx, wy, ww, wh;
    int       bw;  /* border width of the dragged window */
    int       ox, oy;  /* pointer position at the press and during a move */
    int       bx, by;  /* the fixed edge of a resize drag (0 or the width, 0 or the height) */
    int       cx, cy, cw, ch;  /* clip area: the part of the window that its parent shows */
    Window    mask;  /* the system dialog's shield window, or 0 */
    Cursor    cursor;  /* the shield cursor while a system dialog is mapped, else 0 */
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    int       ctype;
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    int       cfid;
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    Ktbitmap  fb;
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    Ktbitmap  mb;
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    char      fc[64];
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    char      bc[64];
    /* the user cursor: kind, glyph, bitmaps (Ktbitmap), colours (64 bytes each) and the cursor
       itself; opening sets kind 0, the description's glyph and its font cursor */
    Cursor    ucursor;
    int       fle, flt, fli;  /* copies of the description's flags */
    int       flv;  /* 1 after the first Expose */
    long      emask;  /* saved event mask while input is blocked */
    /* the description's geometry before design-screen scaling; OW and OH are the reference size
       for objects that follow the panel's size */
    int       OX, OY, OW, OH;
    XID       shape;  /* the shape mask of TKshape mode 0, 1 after modes 1 and 2, else 0 */
    XID       fram;  /* reserved, set to 0 by a title-bar press */
    XIC       ic;  /* the panel's input context */
    Window    dum;  /* a 10-by-10 child window at (-10, -10), created and destroyed with the panel */
    int       flic;  /* 1 while the toolkit icon is dragged */
    int       flts;  /* reserved */
    char      wname[128];  /* reserved */
    int       flsz;  /* 1 when the size changed and the next Expose must redraw everything */
    int       flfix;  /* 1 for a fixed panel (type 1000 or more, or -1000 or less) */
    Atom      m_type;  /* the message atom "_ZRN_MESSAGE" */
};

/* One open panel. */
struct Ktcore {
    int        type;  /* the stored type (description type % 1000) */
    /* position and size of the window (after design-screen scaling); for a pixmap panel the
       position in the parent window where it is shown, and the pixmap size */
    int        wx, wy, ww, wh;
    /* position and size of the toolkit icon window; for a pixmap panel the rectangle of the
       pixmap that is shown */
    int        ix, iy, iw, ih;
    int        bw;  /* border width */
    char      *bg, *bd;  /* the description's background and border colour strings (not copied) */
    Ktroot    *root;  /* the display */
    QID        panel;  /* the panel's element in the display's panel list */
    Window     kit;  /* the panel window, or the pixmap of a pixmap panel */
    Window     ico;  /* toolkit icon window, or 0 */
    /* the parent window the panel registered with (kinds 0, 4, -2), or the window a pixmap
       panel is shown in; else 0 */
    Window     par;
    Pixmap     draw;  /* back buffer, or 0 */
    /* copies of the display's connection, screen, colormap, graphics context, stipples and font
       slots */
    Display   *dis;
    /* copies of the display's connection, screen, colormap, graphics context, stipples and font
       slots */
    int        scr;
    /* copies of the display's connection, screen, colormap, graphics context, stipples and font
       slots */
    Colormap   cmap;
    /* copies of the display's connection, screen, colormap, graphics context, stipples and font
       slots */
    GC         gc;
    /* copies of the display's connection, screen, colormap, graphics context, stipples and font
       slots */
    Pixmap    *ptn;
    /* copies of the display's connection, screen, colormap, graphics context, stipples and font
       slots */
    Ktfinf    *fnt;
    int        ucid;  /* the description's cursor glyph */
    Cursor     cur;  /* the panel's current cursor */
    int        soc;  /* reserved */
    unsigned   mask;  /* button of the outstanding press */
    QID        point;  /* hit area of the outstanding press, and the pointer-tracking area */
    QID        move;  /* hit area of the outstanding press, and the pointer-tracking area */
    CQcnt      child;       /* KtwidQ elements */
    CQcnt      data;        /* KtobjQ elements */
    CQcnt      evpt;        /* hit areas */
    CQcnt      evmv;  /* reserved, kept empty */
    Ktobj     *wmov;  /* reserved */
    Kttitl     titl;  /* the title-bar buttons clos, titl, icon (Ktobj* each, NULL when absent) */
    int        stat;  /* state */
    int        mflg;  /* lock count: greater than 0 means locked by a modal dialog */
    Ktinf     *inf;  /* runtime information */
    void      *wbuf;  /* reserved */
    int      (*esub)(Ktcore *core);  /* KEXIT callback (TKnotify) */
    int      (*msub)(Ktcore *core, int id, Window from, char *info);  /* KMESG callback (TKnotify) */
    int      (*psub)(Ktcore *core, int mode, Ktconfig *config);  /* KEVNT callback (TKnotify) */
    int      (*ksub)(Ktcore *core, KeySym sym, unsigned int state);  /* KKEY callback (TKnotify) */
    int      (*xsub)(Ktcore *core, XEvent *event);  /* KXEV callback (TKnotify) */
    int      (*vsub)(Ktcore *core);  /* KVABL callback (TKnotify) */
};

/* ------------------------------------------------------------------ */
/* Messages, keys, fonts                                               */
/* ------------------------------------------------------------------ */

/* Inter-window message: the first four data words of the ClientMessage. */
struct Ktmsg {
    int wid;  /* sender's window id (0 when sent without a panel) */
    int id;  /* message id: negative ids are the toolkit's own, the others the application's */
    int len;  /* payload length in bytes, 0 for none */
    int smid;  /* shared-memory segment id of the payload, 0 for none */
};

/* Key map entry. */
struct Ktkey {
    int type;       /* 0 KeySym, 1 key code, -1 end of table */
    int sym;  /* the KeySym (type 0) or key code (type 1) */
    int cntl;       /* 1 Shift, 2 Lock, 4 Control, 8 Mod1 */
    int code;       /* toolkit key code */
};

/* Font slot. */
struct Ktfinf {
    int          flg;   /* 0 single-byte, 1 two-byte */
    Font         fid;  /* the X font id; 0 means the slot is empty */
    /* cell width in pixels: max_bounds.rbearing when min_bounds.lbearing is negative, else
       max_bounds.rbearing - min_bounds.lbearing */
    int          w, h;
    /* x offset added when drawing: 0 when min_bounds.lbearing is negative, else -lbearing (for
       a multi-byte slot with negative lbearing: the ox of its single-byte partner) */
    int          ox, oy;
    XFontStruct *finf;  /* the loaded font */
    /* copy of the font name in a 256-byte buffer (at most 256 characters copied) */
    char        *name;
};

/* Input-method state of a display. */
struct Ktxim {
    XIMStyle      style;  /* the input style */
    XIM           im;  /* the input method */
    XFontSet      fs[128];  /* one font set per font pair (slots 2i and 2i + 1), NULL where none */
    int           mode;  /* 1 while Japanese input is on, else 0 */
    char         *buff;  /* committed text of the last lookup */
    int           size;  /* size of buff, 1024 at first */
    int           len;  /* bytes of committed text in buff */
    int           rx, ry, rw, rh;  /* the last pre-edit area */
    int           x, y;  /* the last spot */
    Window        wid;  /* window of the last spot update */
    unsigned long fore;  /* the last pre-edit foreground pixel */
    unsigned long back;  /* the last pre-edit background pixel */
};

/* Japanese status-line control of a display. */
struct Ktjscnt {
    /* the panel that embeds the status line, NULL for the separate status panel */
    Ktcore          *core;
    int              x, y, w;  /* the place last asked for (negative: the default) */
    int              rx, ry, rw, rh;  /* the rectangle in use */
    int              stat;  /* 1 while a status line exists */
    Ktjstat         *jstat;  /* the status-line object */
    struct wnn_buf  *wbuf;  /* the display's shared Wnn conversion buffer */
};

/* Loaded image. */
struct Ktim {
    int     type;   /* 0 bitmap, 1 raster */
    int     w, h;  /* image size in pixels */
    Pixmap  pix;  /* the 1-bit pixmap of a bitmap */
    XImage *imag;  /* the XImage of a raster */
};

/* Japanese input state embedded in the runtime record of every field. */
struct Ktjpinf {
    long     jmode;     /* 0 off, 1 on, 2 typing, 3 converted, 4 code table */
    Wjpn    *jpn;  /* the field's conversion state while jmode is not 0, else NULL */
    Ktjstat *jstat;  /* the field's Japanese status line, or NULL */
};

/* ------------------------------------------------------------------ */
/* Labels, dependency index                                            */
/* ------------------------------------------------------------------ */

/* Registration entry; arrays end with a NULL label. */
struct Ktlabel {
    char  *label;  /* the name; NULL ends the array */
    Ktobj *obj;  /* the object it names */
};

struct Ktlabelq {
    CQhed  hed;  /* queue links */
    char   label[64];  /* 64 bytes: the name, compared over at most 64 characters */
    Ktobj *obj;  /* the object */
};

struct Ktindexq {
    CQhed  hed;  /* queue links */
    Ktobj *obj;  /* the source object */
    int    fltb;        /* 1: table source, dependents per cell */
    CQcnt  cell;        /* Ktcellq elements */
    CQcnt  dist;        /* Ktdistq elements */
};

struct Ktcellq {
    CQhed hed;  /* queue links */
    int   line;  /* the table cell's line */
    int   clum;  /* the table cell's column */
    CQcnt dist;  /* its dependents (Ktdistq elements) */
};

struct Ktdistq {
    CQhed   hed;  /* queue links */
    Ktcore *core;  /* the dependent object's panel */
    Ktobj  *obj;  /* the dependent object */
};

/* An operator of the expression evaluator: its text, its precedence (a
   higher value binds more tightly) and what it computes.  tb_func holds
   "+", "-", "*", "/" and "**" by operator code 0 to 4. */
typedef struct Ktfunc {
    char    op[4];  /* the operator's text */
    int     lv;  /* precedence: a higher value binds more tightly */
    double (*func)(double a, double b);  /* what it computes from its two operands */
} Ktfunc;

/* ------------------------------------------------------------------ */
/* Timer process, configuration parsers, code table                    */
/* ------------------------------------------------------------------ */

struct Ktm_tminf {
    int pid;  /* process id of the timer process, 0 when none */
    int msfd;  /* its message queue */
};

/* One timer command; sent as the text of a queue message. */
struct Ktm_tmset {
    int            type;    /* 0 one-shot, 1 periodic, 2 stop, 3 exit */
    Window         wid;  /* destination window */
    int            mid;  /* message id to send */
    long           data;  /* the value to send */
    /* struct timeval: seconds and microseconds; the delay, and for a periodic timer also the
       period */
    struct timeval time;
};

struct Ktm_timer {
    int     msfd;  /* its queue */
    /* a minimal panel record on its own display connection, made by TKDMcore(NULL), which holds
       the message atom */
    Ktcore *dcore;
    Window  wid;  /* the armed message */
    int     mid;  /* the armed message */
    long    data;  /* the armed message */
    int     fl_tm;  /* 1 while a timer is armed */
    int     fl_sd;  /* 1 while a send is in progress */
    int     mode;  /* 0 one-shot, 1 periodic */
};

/* Keyword table row; tables end with a NULL txt. */
struct PAID {
    char *txt;  /* the keyword; NULL ends the table */
    int   id;  /* the value it stands for */
};

struct Ktfont {
    int   flag;     /* 0 single-byte, 1 two-byte, -1 undefined */
    char *name;  /* the X font name */
};

struct TK_CODEDAT {
    /* 1 for odd rows, 0 for even ones (they differ in their Shift-JIS trail bytes) */
    int            flag;
    int            hani;  /* cells of the row, 94 */
    unsigned short kuten;  /* ku times 100 plus 1 */
    unsigned short jis;  /* JIS code of the row's first cell */
    unsigned short euc;  /* EUC-JP code of the row's first cell */
    unsigned short sjis;  /* Shift-JIS code of the row's first cell */
};

struct TK_CODETB {
    int        entsu;  /* number of rows, 94 */
    TK_CODEDAT dat[94];  /* one row per JIS row (ku 1 to 94) */
};

/* ------------------------------------------------------------------ */
/* Drawing objects                                                     */
/* ------------------------------------------------------------------ */

/* Graph point: flg 0 gap, 1 continue, 2 end of the current line. */
struct Ktptgr {
    short x;  /* no point: a gap */
    short y;  /* no point: a gap */
    short flg;  /* no point: a gap */
};

struct Kttext {
    Ktobj  hed;  /* object header, type 1 */
    /* drawing mode: 0 plain, 1 image, 2 reverse, 3 rotated counterclockwise (text reads upward,
       lines advance to the right), 5 rotated clockwise, other greyed */
    int    mode;
    int    x, y;  /* top-left corner of the text block */
    /* columns per line; when font is odd (the multi-byte slot), c counts double-width
       characters and the line is 2 x c columns */
    int    c, l;
    char  *fc, *bc;  /* text and background colour strings */
    int    font;  /* font slot; the pair of this slot is used */
    char  *text;  /* the text; newlines end lines */
};

struct Ktrtdt {
    int   mode;  /* drawing mode of that string, as for TEXT */
    char *fc;  /* its colour string */
    char *text;  /* the string */
};

struct Ktrtxt {
    Ktobj   hed;  /* type 2 */
    int     x, y;  /* position of the first string */
    int     dx, dy;  /* step from one string to the next, in pixels */
    int     l;  /* number of strings */
    char   *bc;  /* background colour string, shared */
    int     font;  /* font slot */
    Ktrtdt *tdat;  /* array of l entries Ktrtdt */
};

struct Ktstext {
    Ktobj  hed;  /* header, type 23 */
    int    mode;  /* drawing mode of the inner text (as TEXT) */
    int    x, y;  /* top-left corner of the frame */
    int    c, l;  /* visible columns and lines */
    char  *fc, *bc;  /* text and background colours; bc may be "back" */
    char  *hc, *sc;  /* bevel colours of the frame and of the scroll bars (light and dark) */
    int    font;  /* font slot (its even slot sets the cell size) */
    char  *text;  /* the whole text, owned by the application */
    int   *inf;         /* Ktstinf while entered */
};

struct Ktstinf {
    int      x, y, c, l;  /* geometry at the last layout */
    int      sc, sl;  /* first shown column and line */
    int      mc, ml;  /* text width in columns and height in lines, at least c and l */
    int      iw, ih;  /* arrow steps given by TKstextinc */
    Ktcore  *vcore;  /* the viewport panel, or NULL */
    Kttext  *vtext;  /* the inner TEXT object */
    Ktnsbar *vsbar, *hsbar;  /* vertical and horizontal scroll bars Ktnsbar, or NULL */
    char    *buff;  /* the inner text buffer */
    /* 64 bytes: copy of the parent panel's background string when bc is "back" */
    char     back[64];
};

struct Ktrect {
    Ktobj  hed;  /* header, type 5 */
    int    mode;  /* style 0 to 13; other values draw nothing */
    int    x, y, w, h;  /* rectangle */
    /* low 16 bits: bevel or frame width (for style 7: the stipple number); high 16 bits: gap
       width ww of the etched frames 10 to 13 */
    int    wh;
    char  *c1, *c2, *c3;  /* colour strings */
};

struct Ktnrect {
    Ktobj  hed;  /* header, type 50 */
    int    mode;  /* bit 0: draw the frame; bit 1: fill; 0 draws nothing */
    int    func;  /* raster function for drawing (an X GX value) */
    int    fw;  /* frame line width */
    int    dash;  /* frame dash index 0 to 4; 0 solid */
    /* frame style: 1 swaps ff and fb; 2 on-off dashes; other values double dashes (gaps in the
       background colour) */
    int    fmode;
    char  *ff, *fb;  /* frame foreground and background colours */
    int    tile;  /* fill kind: 0 solid, 1 built-in tile, 2 the bitmap bit (TKtileset) */
    int    ptn;  /* built-in tile number 0 to 7 */
    char  *bit;  /* bitmap bits for fill kind 2 */
    int    bw, bh;  /* size of the bitmap bit */
    /* paint mode: 1 swaps pf and pb; 2 paints only the set bits of a tile or bitmap; other
       values paint both */
    int    pmode;
    char  *pf, *pb;  /* fill foreground and background colours */
    int    x, y, w, h;  /* rectangle */
};

struct Ktline {
    Ktobj   hed;  /* header, type 3 */
    /* low 16 bits: 0 polyline, 1 segments, 2 graph; other values draw nothing. A mode from
       0x10000 to 0x1FFFF (high half exactly 1) draws with the XOR rubber-band colours */
    int     mode;
    int     func;  /* raster function (an X GX value) */
    /* 0: absolute points; non-zero: every point after the first is relative to the one before
       (polyline only) */
    int     pmode;
    int     ptn;  /* line pattern word: width in the high 16 bits, dash index in the low 16 bits */
    char   *col;  /* line colour string */
    int     pc;  /* number of points (polyline, graph) or of segments (segments: 2 x pc points) */
    Ktptdt *pt;         /* Ktptgr points for graph lines */
};

struct Ktkei {
    Ktobj  hed;  /* header, type 4 */
    int    func;  /* raster function */
    /* bit 0: vertical rules (else horizontal); mode -1, 0 and 1: constant spacing; any other
       value: spacing from a table */
    int    mode;
    int    ptn;  /* line pattern word */
    char  *col;  /* colour string */
    int    x, y;  /* start point of the first rule */
    int    len;  /* length of every rule */
    int    lc;  /* number of rules */
    long   delta;       /* spacing, or the address of lc int steps */
};

struct Ktcldt {
    char *col;  /* colour string of one band */
    int   w;  /* the band's extent in pixels */
};

struct Ktgline {
    Ktobj   hed;  /* header, type 53 */
    int     lmode;  /* 0 polyline, 1 segments, 2 graph (as LINE) */
    int     x, y, w, h;  /* the clipping rectangle of the graph */
    int     amode;  /* non-zero: relative points for the polyline (as LINE pmode) */
    int     func;  /* raster function */
    int     ptn;  /* dash index */
    int     lw;  /* line width */
    int     pc;  /* as LINE */
    Ktptdt *pt;  /* as LINE */
    /* colour mode: 0 single colour fc; 1 colour bands side by side along x; other non-zero
       values bands one above the other along y */
    int     pmode;
    /* band table for colour modes: entries {col colour string, w band size in pixels}, ended by
       an entry whose col is NULL */
    Ktcldt *cldt;
    char   *fc;  /* line colour for colour mode 0 */
    char   *bc;  /* colour used when erasing */
};

struct Ktarc {
    Ktobj  hed;  /* type 6 */
    int    mode;  /* 0 fill, 1 outline, 2 fill and outline, 3 outline of an ellipse given by centre and radii */
    int    type;  /* 0 chord, non-zero pie slice; in mode 3 the line pattern word */
    int    x, y, w, h;  /* bounding rectangle of the ellipse; in mode 3 centre and radii */
    /* start angle and extent in degrees, counterclockwise from three o'clock; in mode 3 in
       64ths of a degree */
    int    as, ae;
    char  *c1, *c2;  /* fill and outline colour strings */
};

struct Ktnarc {
    Ktobj  hed;  /* header, type 50 */
    int    mode;  /* drawing mode */
    int    func;  /* raster function for drawing (an X GX value) */
    int    fw;  /* frame line width */
    int    dash;  /* frame dash index 0 to 4; 0 solid */
    /* frame style: 1 swaps ff and fb; 2 on-off dashes; other values double dashes (gaps in the
       background colour) */
    int    fmode;
    char  *ff, *fb;  /* frame foreground and background colours */
    int    tile;  /* fill kind: 0 solid, 1 built-in tile, 2 the bitmap bit (TKtileset) */
    int    ptn;  /* built-in tile number 0 to 7 */
    char  *bit;  /* bitmap bits for fill kind 2 */
    int    bw, bh;  /* size of the bitmap bit */
    /* paint mode: 1 swaps pf and pb; 2 paints only the set bits of a tile or bitmap; other
       values paint both */
    int    pmode;
    char  *pf, *pb;  /* fill foreground and background colours */
    int    amode;  /* 0 chord, non-zero pie slice */
    int    x, y, w, h;  /* bounding rectangle of the ellipse */
    int    as, ae;  /* start angle and extent in degrees, counterclockwise from three o'clock */
};

struct Ktimag {
    Ktobj  hed;  /* Ktobj, type code 8 */
    /* 0: name is a file name; any other value: name is the address of image data in memory */
    int    mode;
    int    x, y, w, h;  /* design geometry; also the size asked for */
    char  *fc, *bc;  /* colours of the 1 and 0 bits of a bitmap and of a 1-bit raster */
    char  *name;  /* 0 not loaded, 1 loaded; kept by the toolkit */
    int    flg;  /* 0 not loaded, 1 loaded; kept by the toolkit */
    Ktim  *pix;  /* the loaded Ktim, kept by the toolkit */
};

struct Ktbarc {
    Ktobj  hed;  /* object header: type code, list entry, flags */
    int    mode;  /* 0 vertical line, any other value horizontal */
    int    x, y;  /* start of the line */
    int    l;  /* length */
    char  *col;  /* colour */
    int    font;  /* font slot of the label */
    char  *sym;  /* label text or NULL */
    /* kept by the toolkit: 1 while drawn, and the design position it was drawn at */
    int    flg, ox, oy;
};

struct Ktboxc {
    Ktobj  hed;  /* object header: type code, list entry, flags */
    /* 0 rectangle outline, 1 filled rectangle, 2 ellipse outline; other values draw nothing */
    int    mode;
    /* a negative w or h extends the box to the left or upward from x, y; 0 counts as 1 */
    int    x, y, w, h;
    char  *col;  /* colour */
    char  *bak;  /* the colour under the box */
    /* kept by the toolkit: 1 while drawn, and the design geometry it was drawn with */
    int    flg, ox, oy, ow, oh;
};

struct Ktbarg {
    Ktobj  hed;  /* object header: type code, list entry, flags */
    /* 0 vertical bar growing upward from the bottom of the rectangle, any other value
       horizontal bar growing rightward from its left */
    int    mode;
    int    x, y, w, h;  /* the full rectangle */
    char  *fc, *bc;  /* colour of the bar and of the empty part */
    float  val;  /* float, percent */
    int    flg;  /* 1 while drawn */
    int    old;  /* the bar length drawn, in pixels */
};

struct Ktpoly {
    Ktobj   hed;  /* object header: type code, list entry, flags */
    /* low 16 bits: 0 filled, 1 outline, 2 filled and outlined; high 16 bits 1: rubber-band
       colours */
    int     mode;
    int     func;  /* raster function, an X GX value */
    int     x, y;  /* origin */
    int     pc;  /* number of points */
    Ktptdt *pt;  /* array of Ktptdt points, each relative to the origin */
    char   *c1, *c2;  /* fill and outline colour strings */
};

struct Ktnpoly {
    Ktobj   hed;  /* header, type 50 */
    int     mode;  /* bit 0 outline, bit 1 fill */
    int     func;  /* raster function for drawing (an X GX value) */
    int     fw;  /* outline style */
    int     dash;  /* outline style */
    int     fmode;  /* outline style */
    char   *ff, *fb;  /* frame foreground and background colours */
    int     tile;  /* fill style */
    int     ptn;  /* fill style */
    char   *bit;  /* bitmap of the fill (tile 2) */
    int     bw, bh;  /* size of the bitmap bit */
    int     pmode;  /* fill style */
    char   *pf, *pb;  /* fill foreground and background colours */
    int     x, y;  /* origin */
    int     pc;  /* number of points */
    Ktptdt *pt;  /* relative points */
};

struct Ktmark {
    Ktobj  hed;  /* object header: type code, list entry, flags */
    /* 0 circle or ellipse, 1 triangle pointing up, 2 triangle pointing down, 3 rectangle, 4
       diamond */
    int    type;
    int    mode;  /* 0 outline, 1 filled; other values draw nothing */
    int    x, y;  /* centre */
    int    w, h;  /* size */
    char  *cl;  /* colour */
};

struct Ktrast {
    Ktobj   hed;  /* object header, type code 19 */
    int     mode;  /* 1: scroll bars as needed; 0: none, the image is clipped */
    int     x, y, w, h;  /* design geometry */
    /* the raster file name, or the address of raster data in memory: data whose first four
       bytes are the raster magic in either byte order are read from memory */
    char   *name;
    int     flg;  /* 1 loaded; kept by the toolkit */
    int    *info;       /* viewport record, owned by the toolkit */
    Ktevrs *event;  /* hit record while entered */
};

/* ------------------------------------------------------------------ */
/* Hit-area records (each begins like Ktpevnt)                         */
/* ------------------------------------------------------------------ */

struct Ktevbt {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the object the area belongs to */
    int     x, y, w, h;  /* the area in panel-window pixels */
    int     flg;  /* press state of the button while tracked */
    Ktbutn *butn;  /* the object this hit area belongs to */
};

struct Ktevsb {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the object the area belongs to */
    int     x, y, w, h;  /* the area in panel-window pixels */
    int     bp;  /* position at the last press */
    int     p0;  /* offset of the trough from the start of the area */
    int     pl;  /* trough length */
    int     cp;  /* offset of the press in the trough at the start of a Motif drag */
    int     top;  /* start of the thumb at that moment */
    int     ic;  /* line step of the arrow buttons */
    /* what the current press does: 0 trough page or nothing, 1 drag, 2 first arrow, 3 second
       arrow */
    int     mode;
    int     tb, bb;  /* not used */
    Ktsbar *sbar;  /* the object this hit area belongs to */
};

struct Ktevnsb {
    CQhed    hed;  /* queue links */
    int      type;  /* type code of the object the area belongs to */
    int      x, y, w, h;  /* the area in panel-window pixels */
    int      bp;  /* position at the last press */
    int      p0;  /* offset of the trough from the start of the area */
    int      pl;  /* trough length */
    int      cp;  /* offset of the press in the trough at the start of a Motif drag */
    int      top;  /* start of the thumb at that moment */
    int      ic;  /* line step of the arrow buttons */
    /* what the current press does: 0 trough page or nothing, 1 drag, 2 first arrow, 3 second
       arrow */
    int      mode;
    int      tb, bb;  /* not used */
    Ktnsbar *sbar;  /* the object this hit area belongs to */
};

struct Ktevpt {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the object the area belongs to */
    int     x, y, w, h;  /* the area in panel-window pixels */
    Ktpoit *poit;  /* the object this hit area belongs to */
};

struct Ktevmv {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the object the area belongs to */
    int     x, y, w, h;  /* the area in panel-window pixels */
    Ktmove *move;  /* the object this hit area belongs to */
};

struct Ktevmn {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the menu */
    int     x, y, w, h;  /* the area in panel-window pixels */
    void   *inf;        /* record of the open pop-up menu, NULL while closed */
    Ktmenu *menu;  /* the object this hit area belongs to */
};

struct Ktevnmn {
    CQhed    hed;  /* queue links */
    int      type;  /* type code of the menu */
    int      x, y, w, h;  /* the area in panel-window pixels */
    Ktmitem *item;  /* the currently highlighted choosable item of the menu, or NULL */
    Ktnmenu *menu;  /* the object this hit area belongs to */
};

struct Ktevlist {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the list, 29 */
    int     x, y, w, h;  /* the area in panel-window pixels */
    Ktlinf *inf;  /* the list's runtime record */
    Ktlist *list;  /* the object this hit area belongs to */
};

struct Ktevrs {
    CQhed   hed;  /* queue links */
    int     type;  /* type code of the viewport, 19 */
    int     x, y, w, h;  /* the area in panel-window pixels */
    int     iw, ih;  /* scroll increments */
    Ktrast *rast;  /* the raster viewport */
    int     flg;  /* 1 while a drag is in progress */
};

struct Ktevid {
    CQhed    hed;  /* queue links */
    int      type;  /* type code of the object the area belongs to */
    int      x, y, w, h;  /* the area in panel-window pixels */
    Ktidata *idata;  /* the object this hit area belongs to */
};

struct Ktevd3 {
    CQhed    hed;  /* queue links */
    int      type;  /* 32, or -9 for a table cell */
    int      x, y, w, h;  /* the area in panel-window pixels */
    Ktdata3 *idata;  /* the field */
};

struct Ktevvt {
    CQhed    hed;  /* queue links */
    int      type;  /* type code of the object the area belongs to */
    int      x, y, w, h;  /* the area in panel-window pixels */
    Ktvtext *vtext;  /* the object this hit area belongs to */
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
    /* object header Ktobj: type 22 (or -8 for a table cell), id = hit-record queue element
       while entered, flag */
    Ktobj     hed;
    /* bit 0: editable (the field may take the keyboard input); bits 1-5 (mode & 0x3e): frame
       style */
    int       mode;
    int       x, y, w, h;  /* position and size in pixels (scaled by TKgeometry) */
    int       c;  /* capacity in display columns (characters; a double-width character counts 2) */
    /* font slot; the field always draws with the even slot of its pair (font rounded down to
       even) and uses that slot's cell width and height (Ktfinf w and h) */
    int       font;
    char     *fc, *bc, *hc, *sc;  /* colour strings: text, background, bevel light, bevel dark */
    int       posi;  /* alignment when the whole text fits: 0 centred, 1 left, 2 right */
    /* data type and what data points to: 0 decimal, 1 hexadecimal, 2 octal
       integer (int); 3 fixed-point, 4 exponent, 5 general real (float);
       6 numeric, 7 ASCII, 8 Japanese text (a buffer of at least c + 1 bytes,
       2c + 1 with a two-byte encoding); 50 password (shown masked) */
    int       type;
    int       prec;  /* digits after the point for the real types; mask character for type 50 */
    /* pointer to the application's variable (32-bit int, 32-bit float, or a character buffer) */
    int      *data;
    XID       id;  /* free for the application; for a table cell the owning table */
    /* begin callback, when the field takes the input: mask is the pointer
       button (256, 512, 1024; 2048 and 4096 for the wheel with KTWHEEL) or
       0 for the keyboard or the program; a non-zero result refuses */
    int     (*subb)(Ktcore *core, Ktidata *idata, int mask);
    /* end callback, after the typed text was checked and stored: type is
       the key code that ended the input (13 Return, 9 Tab, 11 Shift+Tab;
       0 another object took it, 225 the program ended it, both only with
       KTISUB "on"), text the field's text.  Result: 0 accept; negative
       reject (the variable gets its old value back, the field keeps the
       input, the bell rings); 0x12345678 accept without redrawing;
       0x12345679 make the focus switch return KTerror */
    int     (*sube)(Ktcore *core, Ktidata *idata, int type, char *text);
    /* 1 while the field holds the keyboard input, else 0; an application may set it to 1 before
       entering the field to give it the input at once */
    int       flg;
    Ktidinf  *inf;  /* the runtime record Ktidinf, made by the toolkit */
    Ktevid   *event;  /* the field's hit record (Ktevid) while entered */
};

struct Ktidinf {
    /* 0 insert, 1 replace (copied from the display's im when the field takes the input) */
    int      mode;
    int      x, y;  /* pixel origin of the first shown character */
    int      ox, oy;  /* pointer position of the last button press */
    int      cl;  /* number of visible columns */
    int      tl;  /* capacity in columns (= c when the record was made) */
    int      cp;  /* caret column */
    int      bcp;  /* selection anchor column (where the drag started) */
    /* selected columns, first and last inclusive; -1, -1 when nothing is selected */
    int      scp, ecp;
    int      dp;  /* first shown column (horizontal scroll offset) */
    /* 1 when the text was changed since the field took the input (the text must be converted at
       the end) */
    int      flg;
    /* edit buffer: 2c + 2 bytes for type codes below 6; for codes 6 and above 2c + 2 bytes when
       the encoding is a two-byte one (KTwchar non-zero) and c + 2 bytes otherwise */
    char    *text;
    /* backup of the variable's value for a rejected end: 4 bytes for types 0-5, a buffer of the
       edit buffer's size for codes 6 and above, none for negative codes */
    char    *tmp;
    Ktbutn  *lbutn, *rbutn;  /* the left and right scroll-arrow buttons (Ktbutn, made on demand) */
    long     jmode;  /* the embedded Ktjpinf (Japanese input state) */
    Wjpn    *jpn;  /* the embedded Ktjpinf (Japanese input state) */
    Ktjstat *jstat;  /* the embedded Ktjpinf (Japanese input state) */
    int      cf;  /* callback guard: 1 while the field's begin or end callback runs */
    int      cx, cy;  /* last caret spot given to the X input method */
};

/* Second-form data field of the builder's vocabulary (not drawn). */
struct Ktdata2 {
    Ktobj     hed;  /* object header: type 28 */
    int       mode;  /* field mode, as a data field's */
    int       x, y, w, h;  /* position and size in pixels */
    int       c;  /* capacity in columns */
    int       font;  /* font slot */
    char     *fc, *bc, *hc, *sc;  /* text, background, light and dark colour strings */
    int       type;  /* data type */
    int       iposi;  /* alignment while editing */
    int       posi;  /* alignment of the value */
    int       iattr;  /* input attribute */
    int       attr;  /* display attribute */
    int       zero;  /* zero suppression */
    int       cposi;  /* caret position */
    int       ctype;  /* character type */
    int       prec;  /* digits after the point */
    int      *data;  /* the application's variable */
    XID       id;  /* free for the application */
    KTfunc    subb;  /* begin callback */
    KTfunc    sube;  /* end callback */
    int       flg;  /* 1 while the field holds the keyboard input */
    void     *inf;  /* runtime record, not used */
    Ktpevnt  *event;  /* hit record, not used */
};

/*
 * Multi-line text (NTEXT).  text is the application's buffer of size + 1
 * bytes (size bytes of text and the terminating NUL); the toolkit never
 * writes past text[size].
 */
struct Ktntext {
    Ktobj     hed;  /* type 24, or -10 inside an INPUT, -11 inside an ITEXT */
    /* bit 0 (1) editable; bit 1 (2) sunken 3-D frame, and no ruled line under the last visible
       line; bit 2 (4) a ruled line under every text line; bit 4 (0x10) vertical scroll bar; bit
       5 (0x20) horizontal scroll bar; 0x100 the text of an INPUT, 0x200 the text of an ITEXT;
       bits 16-31 frame width wh (0 means 1) */
    int       mode;
    int       x, y;  /* position of the outer frame */
    int       c, l;  /* visible columns and lines (the viewport) */
    /* wrap width in columns and maximum number of display lines; with bit 0x20 (0x10) the
       application's value stays and is raised to at least c (l); without it the toolkit sets it
       to the visible c (l) */
    int       mc, ml;
    /* font slot; the text uses the even slot of the pair and its cell width fw and height fh */
    int       font;
    char     *text;  /* the application's buffer: a NUL-terminated text in the current encoding */
    /* capacity of the buffer in bytes, not counting the terminating NUL (the buffer has size +
       1 bytes) */
    int       size;
    char     *fc, *bc;  /* text and background colours */
    char     *pc;  /* face and trough colour of the scroll bars */
    char     *hc, *sc;  /* bevel light and dark of the frame and of the scroll bars */
    XID       id;  /* free for the application; inside an INPUT or ITEXT the wrapper record */
    int     (*subb)(Ktcore *core, Ktntext *ntext);  /* begin callback int subb(core, ntext) */
    /* end callback int sube(core, ntext, key) */
    int     (*sube)(Ktcore *core, Ktntext *ntext, int key);
    /* 1 while the text holds the keyboard input; an application may set it before entering an
       editable NTEXT to give it the input at once */
    int       flg;
    Ktntinf  *inf;  /* the runtime record Ktntinf */
    Ktpevnt  *event;    /* not used: the hit area belongs to the VTEXT */
};

/* One visible line of a multi-line text. */
struct Ktntw {
    int   po;  /* 0, or -1 when a double-width character straddles the left edge of the viewport */
    int   ct;  /* bytes in the visible slice */
    /* copy of the visible slice, NUL-terminated; all entries share one block of (2c + 6) bytes
       per line */
    char *pt;
    char *pl;  /* start of the display line in the text buffer, NULL below the text */
};

struct Ktntinf {
    int      mode;  /* 0 insert, 1 replace */
    int      x, y;  /* last button-1 press position, relative to the viewport */
    int      c, l;  /* visible columns and lines at the last layout */
    int      sc, sl;  /* first shown column and display line (scroll position) */
    int      mc, ml;  /* content width and height (TKntmax) */
    int      cp, lp;  /* caret column and display line */
    int      bcp, blp;  /* selection anchor */
    int      scp, slp;  /* selection start */
    /* selection end, inclusive (the character at the end belongs to the selection); all four -1
       when nothing is selected */
    int      ecp, elp;
    int      mf;  /* 1 while the viewport window is mapped */
    /* edit flag: set to 1 by every change of the text and when the input ends with Return or
       Escape, cleared when the text takes the input */
    int      ef;
    int      ih, iw;  /* arrow step of the vertical and horizontal scroll bar (1 at creation) */
    Ktntw   *ntw;  /* line table, one Ktntw per visible line */
    Ktcore  *core;  /* the owning panel */
    Ktcore  *vcore;  /* the viewport panel: core, or the child window */
    Ktvtext *vtext;  /* the VTEXT object */
    /* the vertical and horizontal scroll bar (Ktnsbar), NULL while not needed */
    Ktnsbar *vsbar, *hsbar;
    int      jlen;  /* not used */
    long     jmode;  /* the embedded Ktjpinf */
    Wjpn    *jpn;  /* the embedded Ktjpinf */
    Ktjstat *jstat;  /* the embedded Ktjpinf */
    /* pointer callback int subp(core, ntext, lp, cp), set with TKntcallback type 0 */
    int    (*subp)(Ktcore *core, Ktntext *ntext, int lp, int cp);
    /* selection callback int suba(core, ntext, text, len), set with TKntcallback type 1 */
    int    (*suba)(Ktcore *core, Ktntext *ntext, char *text, int len);
    /* char[64]: copy of the owning panel's background colour name, used as viewport background
       when bc is "back" */
    char     back[64];
    int      cf;  /* callback guard */
    int      cx, cy;  /* last caret spot given to the X input method */
};

/* Text viewport of a multi-line text (VTEXT). */
struct Ktvtext {
    Ktobj    hed;  /* type -2, flag 0x105 */
    int      x, y;  /* origin of the text area in the viewport panel */
    /* its hit record Ktevvt: queue header, type -2, x, y, w = c * fw, h = l * (fh + 3), the
       VTEXT */
    int      c, l;
    /* its hit record Ktevvt: queue header, type -2, x, y, w = c * fw, h = l * (fh + 3), the
       VTEXT */
    Ktntext *ntext;
    /* its hit record Ktevvt: queue header, type -2, x, y, w = c * fw, h = l * (fh + 3), the
       VTEXT */
    Ktevvt  *event;
};

/* Typed data field (DATA3).  data points to the application's variable:
   an int, unsigned int, float, double, short or unsigned short by type, or
   for the text types (6, 7, 8, 50) a buffer of at least textsize bytes:
   line x c x 2 + 2 with a multi-byte text encoding, line x c + 2 with the
   single-byte one (line counted as 1 when below 2).  The toolkit never
   writes more than that into it. */
struct Ktdata3 {
    Ktobj     hed;  /* object header: type 32, or -9 for a table cell */
    /* bit 0 (1): editable; bits 1-5 (mask 0x3e): frame style, exactly one of 2, 4, 8, 16, 32
       (other combinations draw no frame); bit 8 (0x100): computed field */
    int       mode;
    int       x, y, w, h;  /* rectangle in pixels, scaled by TKgeometry */
    int       c;  /* columns per line: the text capacity of one line; clamped at set-up */
    int       line;  /* number of lines; below 2 means a single-line field; clamped at set-up */
    /* font slot; the even slot of its pair (font / 2 x 2) gives the cell width fw and height fh */
    int       font;
    char     *fc, *bc, *hc, *sc;  /* colour strings: text, background, light bevel, dark bevel */
    /* low 16 bits horizontal alignment (1 left, 2 right, any other value centred); bits 24-31
       left margin, bits 16-23 right margin, in pixels */
    int       posi;
    /* low 16 bits vertical alignment (1 top, 2 bottom, any other value centred); bits 24-31 top
       margin, bits 16-23 bottom margin */
    int       posi2;
    int       type;  /* value type, 0-20 or 50 */
    int       prec;  /* digits after the point of the real types; for type 50 the echo character */
    int       limit;  /* bit 0: max is checked; bit 1: min is checked */
    double    max, min;  /* range bounds */
    /* input limit in columns: negative none, 0 the whole field (line x c), else that many
       columns */
    int       idec;
    int       hmd;  /* background mode, its line spec and its colour */
    int       sp;  /* background mode, its line spec and its colour */
    char     *hmdc;  /* background mode, its line spec and its colour */
    /* mode on activation: 0 insert, 1 replace, any other value keeps the display's current mode */
    int       imod;
    /* column and line of the caret when a pointer click gives the field the input; -2 takes
       that coordinate from the pointer position, -1 means the last column or line */
    int       cx, cy;
    char     *chk;  /* wildcard pattern the text must match; of a computed field, its expression */
    char     *fmt;  /* edit picture for display, or NULL */
    int      *data;  /* the application variable; what it points to follows type */
    XID       id;  /* application id; of a table cell, the owning table object */
    /* begin callback: subb(core, field, mask) */
    int     (*subb)(Ktcore *core, Ktdata3 *idata, int mask);
    /* end callback: sube(core, field, end code, text) */
    int     (*sube)(Ktcore *core, Ktdata3 *idata, int type, char *text);
    /* 1 while the field holds the keyboard input; 1 set by the application before the field is
       entered makes it take the input at entry */
    int       flg;
    Ktd3inf  *inf;  /* runtime record, owned by the toolkit */
    Ktevd3   *event;  /* the field's hit record while it is entered */
};

struct Ktd3inf {
    int      mode;  /* 0 insert, 1 replace */
    int      x, y;  /* pixel origin of the first text cell */
    int      cl;  /* columns shown */
    int      ll;  /* lines shown */
    int      c2;  /* copy of the column count */
    char    *cp;  /* caret: pointer into text */
    /* start and end of the conversion string while one is shown; bcp is also the anchor of a
       pointer drag */
    char    *tcp, *bcp;
    /* selected range, or the current clause of a conversion; both NULL when there is none */
    char    *scp, *ecp;
    char    *dp;  /* first character shown */
    int      flg;  /* 1 when the text was changed since the field took the input */
    char    *text;  /* edit buffer of textsize bytes */
    int      textsize;  /* size of text in bytes */
    char    *tmp;  /* backup of the variable's previous value */
    Ktbutn  *lbutn, *rbutn;  /* the scroll arrow buttons of a single-line field */
    long     jmode;  /* the embedded Ktjpinf of */
    Wjpn    *jpn;  /* the embedded Ktjpinf of */
    Ktjstat *jstat;  /* the embedded Ktjpinf of */
    char    *jtext;  /* saved text during a conversion */
    char    *jcp;  /* saved caret during a conversion */
    char    *jdp;  /* saved first shown character during a conversion */
    int      cf;  /* 1 while a begin or end callback of this field runs */
    int      sjoff;  /* offset of the conversion string */
    int      cx, cy;  /* the caret spot handed to the X input method */
};

/* Japanese status line object. */
struct Ktjstat {
    Ktobj   hed;  /* Ktobj header: type -1, flag 261 */
    Wjpn   *jpn;  /* -> the field's Wjpn */
    Ktcore *ocore;  /* the field's panel */
    Ktobj  *obj;  /* the field object */
    Ktcore *dcore;  /* the panel that shows the status line */
};

/* ------------------------------------------------------------------ */
/* Controls                                                            */
/* ------------------------------------------------------------------ */

struct Ktbutn {
    /* object header; its type code selects the body: 11 (KOBUTN) and 711
       rectangular, 111 round, 211 diamond, -4 to -7 arrow-shaped (pointing
       in direction 0 to 3) */
    Ktobj    hed;
    /* bit 31 (0x80000000): tracking; the rest (mode & 0x7FFFFFFF): 0 push button, 1 toggle
       button */
    int      mode;
    int      x, y, w, h;  /* design geometry in panel pixels (scaled by TKgeometry) */
    int      wh;  /* bevel width in pixels */
    /* face kind: 0 or more = text label in that font slot; -1 image held in memory; -2 image
       file; -3 iconify mark; -4 exit mark; -5 right arrow; -6 left arrow; -7 down arrow; -8 up
       arrow */
    int      font;
    /* label text (font 0 or more); for -1 the address of the image data (X bitmap bits exactly
       as large as the face, or a Sun raster image); for -2 the image file name; not read for -3
       to -8 */
    char    *sym;
    char    *pc1, *pc2;  /* face colour released / pressed (colour strings) */
    /* bevel colours: hc1 the light edge and hc2 the dark edge of a released body (swapped when
       pressed) */
    char    *hc1, *hc2;
    char    *sc1, *sc2;  /* label, image and arrow colour released / pressed */
    XID      bid;  /* identifier for the application; the toolkit never reads it */
    /* on-callback: type is the X event type (4 press, 5 release), mask the
       pointer button (256, 512, 1024, 2048, 4096), x, y the pointer in the
       panel.  A push button calls it on press and on release; a toggle
       button when it turns on, and on release while on */
    int    (*subon)(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
    /* off-callback of a toggle button: when it turns off, and on release
       while off; never called for a push button */
    int    (*suboff)(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
    int      flg;  /* state: 0 released (off), 1 pressed (on), -1 disabled */
    /* the loaded face image, owned by the toolkit; NULL until the first draw of an image face */
    Ktim    *pix;
    Ktevbt  *event;  /* the button's hit record while entered, else NULL */
};

struct Ktpoit {
    Ktobj    hed;  /* object header, type code 14 */
    /* bits 8 to 12: the buttons whose press and release are reported (button 1 256, 2 512, 3
       1024, 4 2048, 5 4096); bit 31 (0x80000000): enter, motion and leave are reported too, and
       then the bits 0 to 30 are also the held-button condition for those reports */
    int      butn;
    int      x, y, w, h;  /* design geometry */
    /* user data; the toolkit never reads it (its own menus keep their open-menu record there) */
    XID      pid;
    /* int sub(Ktcore *core, int x, int y, int type, Ktpoit *poit) */
    int    (*sub)(Ktcore *core, int x, int y, int type, Ktpoit *poit);
    Ktevpt  *event;  /* the hit record while entered */
};

struct Ktmove {
    Ktobj    hed;  /* type 15 */
    int      mask;  /* held-button condition: 0, or X button masks 256 to 4096 OR-ed */
    int      x, y, w, h;  /* the area in panel pixels */
    /* int sub(Ktcore *core, int x, int y, Ktmove *move) */
    int    (*sub)(Ktcore *core, int x, int y, Ktmove *move);
    Ktevmv  *event;  /* the hit record while entered, else NULL */
};

/* A motion region followed by one pointer for its owner. */
struct Ktmove2 {
    Ktobj    hed;  /* type 15 */
    int      mask;  /* held-button condition: 0, or X button masks 256 to 4096 OR-ed */
    int      x, y, w, h;  /* the area in panel pixels */
    /* int sub(Ktcore *core, int x, int y, Ktmove *move) */
    int    (*sub)(Ktcore *core, int x, int y, Ktmove *move);
    Ktevmv  *event;  /* the hit record while entered, else NULL */
    void    *inf;  /* the owner's record */
};

/* Pop-up menu. */
struct Ktmenu {
    Ktobj    hed;  /* object header, type code 16 */
    /* pointer buttons that open the menu (X button masks: button 1 256 to button 5 4096, OR-ed) */
    int      mask;
    int      x, y, w, h;  /* the press area (design geometry) */
    int      mw, mh;  /* size of the menu panel in pixels */
    int      tfont;  /* font slot of the title */
    char    *ttext;  /* title text, or NULL for no title */
    /* font slot of text items; a negative value makes the items images: -2 image files, any
       other negative value images held in memory */
    int      ifont;
    char   **itext;  /* NULL-ended array of item texts, image file names or image data addresses */
    int      iw, ih;  /* size of every image item */
    char    *mc;  /* menu colour (panel background, item background) */
    char    *tc;  /* title colour */
    char    *ic;  /* item colour */
    int    (*sub)(Ktcore *core, int index, int x, int y, Ktmenu *menu);  /* choice callback  */
    int      flg;  /* not read by the toolkit */
    Ktevmn  *event;  /* the menu's hit record while entered */
};

/* New-style menu. */
struct Ktnmenu {
    Ktobj     hed;  /* object header, type code 25 */
    /* 0 region: an invisible area; a press opens the root pane at the pointer. 1 menu button: a
       drawn button with a down-arrow mark; the pane drops below the button, centred on it. 2
       pop-up: nothing drawn, no reaction to presses; the application opens the pane (State and
       lifecycle). 3 bar button: a drawn button; the pane drops below it with its left edge at
       the button's left edge */
    int       mode;
    /* pointer buttons that open the menu and choose in it (X button masks: button 1 256 to
       button 5 4096, OR-ed) */
    int       mask;
    int       x, y, w, h;  /* design geometry of the object */
    int       wh;  /* bevel width of the drawn buttons */
    int       font;  /* font slot of the label */
    char     *sym;  /* label text of modes 1 and 3, or NULL */
    char     *pc;  /* face colour */
    char     *sc;  /* label colour; also the title colour of every pane */
    char     *hc, *bc;  /* light and dark bevel colours of the drawn buttons */
    Ktmpane  *pane;  /* the root pane */
    XID       id;  /* identifier for the application; not read by the toolkit */
    int     (*subb)(Ktcore *core, int id, Ktnmenu *menu, Ktmpane *pane);  /* pane-open callback  */
    int     (*sube)(Ktcore *core, int id, Ktnmenu *menu, Ktmpane *pane);  /* end callback  */
    int       flg;  /* 0 closed, 1 open, -1 disabled */
    /* the root pane's runtime record while the menu is open, else NULL (owned by the toolkit) */
    Ktminf   *inf;
    Ktevnmn  *event;  /* the menu's hit record while entered */
};

struct Ktmpane {
    int      w, h;  /* pane size in pixels */
    char    *pc;  /* pane colour */
    char    *hc, *bc;  /* light and dark colours of bevels and marks */
    int      font;  /* font slot of its texts */
    char    *titl;  /* title text, or NULL for no title bar */
    Ktmitem *item;      /* ended by an item of type 0 */
};

struct Ktmitem {
    int    type;  /* 1 text, 2 bitmap, 3 cascade (opens pane), 4 heading, 5 column break, 6 blank; 0 ends the array */
    char  *sc;  /* colour of its text, bitmap or check mark */
    char  *sym;         /* text, or a Ktbitmap * for type 2 */
    void  *pane;        /* Ktmpane * opened by a type-3 item */
    XID    id;  /* XID reported to the callbacks */
    int    flg;  /* the item's state; 0 for a plain item */
};

/* One cell of an open pane's cell table. */
struct Ktmtree {
    Ktmitem  *item;  /* the item of the cell */
    Ktobj   **obj;  /* the objects drawing the cell */
};

/* Runtime record of one open pane of a new-style menu. */
struct Ktminf {
    Ktnmenu  *menu;  /* the menu */
    Ktmpane  *pane;  /* the pane shown */
    Ktcore   *ocore;  /* the panel that owns the menu object */
    Ktcore   *mcore;  /* the pane's own pop-up panel */
    int       oy;  /* title height: 20 with a title, else 0 */
    int       w, h;  /* cell width and height */
    int       wc, hc;  /* columns and rows */
    /* index of the cell under the pointer, column-major: column*rows + row; -1 none */
    int       ino;
    int       type;  /* 0 root pane, 1 cascade pane */
    int       mode;  /* 0 just opened, 1 in use, 2 a cascade is open from it */
    Ktmtree  *tree;  /* the cell table */
    Ktmtree  *sel;  /* the cell of the highlighted choosable item, or NULL */
    Ktobj   **obj;  /* NULL-ended array of the pane's objects */
    Ktminf   *back, *fore;  /* parent and child pane */
    Ktbutn   *butn;  /* title button */
    Ktpoit   *poit;  /* title pointer region */
    Ktmove   *move;  /* title motion region */
    XID       id;  /* the id of the cascade item that opened the pane; -1 for the root */
    int       nest;  /* depth: 0 for the root, parent's + 1 */
};

/* Scroll bar. */
struct Ktsbar {
    Ktobj    hed;  /* object header */
    /* bit 0: 1 horizontal, 0 vertical; bits 0 to 3 together: the style; bit 4 (0x10): arrow
       buttons wanted; bits 16 and up: bevel width in pixels (0 means 1) */
    int      mode;
    int      x, y, w, h;  /* geometry in the panel (scaled) */
    /* low 16 bits: visible length (page size); high 16 bits: maximum; a maximum of 0 means 100 */
    int      bl;
    char    *pc;  /* colour of the trough and the frame face */
    char    *bc;  /* colour of the thumb and the arrow-button faces */
    char    *hc1, *hc2;  /* light and dark bevel colours */
    /* callback sub(panel, new position, bar) returning int */
    int    (*sub)(Ktcore *core, int bp, Ktsbar *sbar);
    int      bp;  /* position, 0 to maximum - visible length (level styles: 0 to maximum) */
    Ktevsb  *event;  /* the bar's hit record while it is entered, else NULL */
};

/* New-style scroll bar. */
struct Ktnsbar {
    Ktobj     hed;  /* object header */
    /* bit 0: 1 horizontal, 0 vertical; bit 4 (0x10): arrow buttons wanted; bits 16 and up:
       bevel width (0 means 1); bits 1 to 3: callback timing */
    int       mode;
    int       x, y, w, h;  /* geometry in the panel */
    int       ll;  /* maximum; 0 means 100 */
    /* visible length (page size); a value above the maximum is lowered to the maximum when the
       bar is drawn */
    int       bl;
    int       bp;  /* position, 0 to maximum - visible length */
    /* trough and frame face colour, thumb and arrow-face colour, light and dark bevel colours */
    char     *pc, *bc;
    /* trough and frame face colour, thumb and arrow-face colour, light and dark bevel colours */
    char     *hc1, *hc2;
    XID       id;  /* for type -12: the owning object's record */
    /* callback sub(panel, new position, bar) returning int */
    int     (*sub)(Ktcore *core, int bp, Ktnsbar *sbar);
    Ktevnsb  *event;  /* hit record while entered */
};

/* Pending scroll repeat. */
struct Ktsbrpt {
    CQhed   hed;  /* queue links */
    /* the repeat step: 0 page back, 1 line back, 2 line forward, 3 page forward (vertical); 4
       to 7 the same for horizontal bars */
    int     mode;
    Ktcore *core;  /* the panel */
    Ktobj  *obj;  /* the object stepped */
};

/* Single-line input (INPUT).  buff holds len bytes (2 * len when the
   font slot holds a two-byte font), twice that with a two-byte encoding
   (KTwchar), plus 1 for the terminating NUL. */
struct Ktinput {
    Ktobj     hed;  /* Ktobj, type 12 */
    /* frame look: 0 flat, 1 sunken 3-D frame, any other value a ruled line under the text */
    int       mode;
    int       x, y;  /* position of the text (the frame lies 2 pixels up and left of it) */
    int       len;  /* width in characters */
    int       font;  /* font slot */
    char     *buff;     /* edited in place, bytes as above */
    char     *fc, *bc;  /* text and background colours */
    XID       id;  /* free for the application */
    int     (*subb)(Ktcore *core, Ktinput *input);  /* begin callback int subb(core, input) */
    /* end callback int sube(core, input, key) */
    int     (*sube)(Ktcore *core, Ktinput *input, int key);
    int       flg;  /* 1 while the field holds the keyboard input (kept by the inner text) */
    Ktininf  *event;    /* runtime record */
};

struct Ktininf {
    int      mode;  /* the inner text's values at the last update */
    int      x, y;  /* the inner text's values at the last update */
    int      c, l;  /* the inner text's values at the last update */
    Ktntext *ntext;  /* also the toolkit's */
};

/* Item text (ITEXT).  text holds c * l bytes, twice that with a two-byte
   encoding (KTwchar), plus 1 for the terminating NUL. */
struct Ktitext {
    Ktobj     hed;  /* Ktobj, type 18 */
    /* frame look: 0 flat, 1 sunken 3-D frame, any other value ruled lines under the text lines */
    int       mode;
    int       x, y;  /* position of the text (the frame lies 2 pixels up and left of it) */
    int       c, l;  /* columns and lines */
    char     *fc, *bc;  /* text and background colours */
    int       font;  /* font slot */
    char     *text;     /* edited in place, bytes as above */
    XID       id;  /* free for the application */
    int     (*subb)(Ktcore *core, Ktitext *itext);  /* begin callback int subb(core, itext) */
    /* end callback int sube(core, itext, key) */
    int     (*sube)(Ktcore *core, Ktitext *itext, int key);
    int       flg;  /* 1 while the field holds the keyboard input (kept by the inner text) */
    Ktitinf  *event;    /* runtime record */
};

struct Ktitinf {
    int      mode;  /* the inner text's values at the last update */
    int      x, y;  /* the inner text's values at the last update */
    int      c, l;  /* the inner text's values at the last update */
    Ktntext *ntext;  /* the inner Ktntext */
};

/* List. */
struct Ktlist {
    Ktobj      hed;  /* object header, type 29 */
    /* bit 0 (1): ruled lines under every row; bit 1 (2): frame around the rows; bit 2 (4):
       scroll bar when the items outnumber the rows */
    int        mode;
    int        x, y, w;  /* position and width of the row area (without frame and scroll bar) */
    int        h;  /* row height in pixels; raised to the item font's height + 1 when smaller */
    int        hl;  /* number of rows shown (at least 1) */
    int        wh;  /* frame width */
    int        th;  /* title height; below 1 no title */
    int        arow;  /* not read by the toolkit */
    /* highlight style: 1 the item under the pointer is shown with its colours swapped, 2 with
       its selection colours, any other value no highlight */
    int        ds;
    int        posi;  /* text alignment of the rows, as the IDATA field posi */
    int        tfont;  /* title font slot and text */
    char      *title;  /* title font slot and text */
    int        ifont;  /* item font slot */
    Ktlitem   *item;    /* ended by an item whose sym is NULL */
    int        stl;  /* index of the first item shown */
    /* colours: scroll-bar body, light and dark bevel (frame, title, scroll bar) */
    char      *pc, *hc, *sc;
    char      *lc;  /* colour of rows without an item */
    char      *kc;  /* ruled-line colour */
    char      *tc, *tbc;  /* title text and title face colours */
    XID        id;  /* application id */
    /* sub(core, list, row, item id, kind) */
    int      (*sub)(Ktcore *core, Ktlist *list, int row, XID id, int kind);
    Ktlinf    *inf;  /* runtime record, owned by the toolkit */
    Ktevlist  *event;  /* the list's hit record while it is entered */
};

struct Ktlitem {
    char *sym;  /* text */
    char *fc, *bc;  /* text and background colours */
    char *sfc, *sbc;  /* colours while selected with ds 2 */
    int   sel;  /* 1 while highlighted; kept by the list, also read when the list is redrawn */
    XID   id;  /* reported to the callback */
};

struct Ktlinf {
    Ktlist    *list;  /* the list */
    Ktcore    *pcore;  /* the panel */
    Ktidata  **tree;    /* hl row fields, NULL-terminated */
    Ktrect    *rect;  /* frame */
    Ktkei     *kei;  /* ruled lines */
    Ktnsbar   *sbar;  /* scroll bar */
    Ktbutn    *butn;  /* title */
    int        hl;  /* rows built */
    int        imax;  /* item count */
    int        ino;  /* row under the pointer, -1 none */
    int        realno;  /* item under the pointer, -1 none */
    int        sl, slbak;  /* first item shown */
    int        px, py, pw, ph;  /* the row area, also the hit rectangle */
    int        inc;  /* scroll step of the scroll bar's arrows */
};

/* Table. */
struct Kttable {
    Ktobj     hed;  /* object header, type code 21 */
    int       x, y;  /* position in the panel, pixels (scaled by the geometry service) */
    int       mw, mh;  /* unit width and height in pixels */
    /* width and height of the view in units, title bands included (scaled through mw/mh) */
    int       vw, vh;
    int       ctc;  /* height of the column-title band in units; 0 = no column titles */
    int       ltc;  /* width of the line-title band in units; 0 = no line titles */
    /* face colour: area fill, title background, cell background, scroll-bar colours; "back" =
       the panel background */
    char     *pc;
    /* light bevel colour: bottom and right edges of the area frames, the cells' hc, the scroll
       bars' hc1 */
    char     *tc;
    /* dark bevel colour: top and left edges of the area frames, the cells' sc, the scroll bars'
       hc2 */
    char     *bc;
    char     *vc;  /* colour of the vertical rules between columns */
    char     *hc;  /* colour of the horizontal rules between lines */
    /* line pattern word of the vertical rules: dash index in the low 16 bits, line width in the
       high 16 bits */
    int       vp;
    int       hp;  /* line pattern word of the horizontal rules, as vp */
    Ktcset   *cset;  /* column settings, one per column, ended by an entry whose clum is -1 */
    Ktlset   *lset;  /* line settings, one per line, ended by an entry whose line is -1 */
    /* cell settings in row-major order (all columns of line 0, then line 1, ...), ended by an
       entry whose mode is negative */
    Ktdset   *dset;
    /* begin and scroll callback */
    int     (*subb)(Ktcore *core, Kttable *tabl, int line, int clum, int mask);
    /* end callback */
    int     (*sube)(Ktcore *core, Kttable *tabl, int line, int clum, int code, char *text);
    int      *inf;      /* Kttbinf while built */
};

struct Ktcset {
    int   clum;  /* width of the column / height of the line in units; -1 ends the array */
    /* font slot of the title; the title uses the even slot of its pair (font / 2 * 2) */
    int   font;
    char *titl;  /* title text (display columns counted) */
    char *col;  /* title text colour */
    /* title alignment: 0 centred, 1 left, 2 right; any other value puts the title at the area's
       left edge with no margin */
    int   posi;
};

struct Ktlset {
    int   line;  /* width of the column / height of the line in units; -1 ends the array */
    /* font slot of the title; the title uses the even slot of its pair (font / 2 * 2) */
    int   font;
    char *titl;  /* title text (display columns counted) */
    char *col;  /* title text colour */
    /* title alignment: 0 centred, 1 left, 2 right; any other value puts the title at the area's
       left edge with no margin */
    int   posi;
};

struct Ktdset {
    int   mode;  /* field mode of the cell (bit 0: editable); a negative value ends the array */
    int   clum;  /* maximum number of characters of the cell's field (becomes the field's c) */
    int   font;  /* font slot of the cell text */
    char *col;  /* cell text colour (the field's fc) */
    int   posi;  /* alignment of the cell text (the field's posi) */
    int   type;  /* data type of the cell */
    int   prec;  /* precision */
    int  *data;  /* the application variable that holds the cell's value */
};

struct Kttbinf {
    int        x, y;  /* table position when the record was built (panel pixels) */
    int        tw, th;  /* total width and height in pixels, title bands included */
    /* visible width and height in pixels (the view, but never more than the total) */
    int        vw, vh;
    int        cct;  /* number of columns (entries of cset) */
    int        lct;  /* number of lines (entries of lset) */
    int        dct;  /* number of cells built */
    /* corner area (where the two title bands meet), relative to the table position */
    int        pnx, pny, pnw, pnh;
    int        ctx, cty, ctw, cth;  /* column-title area */
    int        ltx, lty, ltw, lth;  /* line-title area */
    int        tbx, tby, tbw, tbh;  /* body area */
    int        cpt;  /* first visible data column unit (horizontal scroll position) */
    int        lpt;  /* first visible data line unit (vertical scroll position) */
    int        iw, ih;  /* scroll increments of the horizontal and vertical bar */
    Ktcore    *bscore;  /* the panel the table is entered in */
    /* child panels of the column titles, line titles and body; NULL = that group is drawn on
       bscore itself */
    Ktcore    *ctcore, *ltcore, *tbcore;
    Ktcomb    *rccomb;  /* group of the area frames, on bscore */
    Ktcomb    *sbcomb;  /* group of the scroll bars, on bscore; NULL when nothing scrolls */
    Ktcomb    *ctcomb, *ltcomb, *tbcomb;  /* groups of the column titles, line titles and body */
    Ktnsbar   *vsbar, *hsbar;  /* the vertical and horizontal scroll bar, NULL when absent */
    /* the cells in row-major order (dct entries, then NULL); part of the body group's member
       array */
    Ktidat2  **idata;
    Ktidat2   *insel;  /* the current cell: the editable cell last activated, NULL if none */
    /* copy of the panel's background colour string, used wherever pc is "back" */
    char       back[64];
};

/* Table cell: a data field followed by its place in the table. */
struct Ktidat2 {
    /* the field; its id holds the owning Kttable pointer, its subb and sube are the table's
       cell handlers TKtb_bsb and TKtb_esb */
    Ktidata idata;
    int     line, clum;  /* line and column index of the cell */
    /* position of the cell's first unit among the data units (column units and line units) */
    int     cp, lp;
    int     cw, lh;  /* width and height of the cell in units */
};

/* Second-form table. */
struct Kttable2 {
    Ktobj     hed;  /* object header, type code 31 */
    int       x, y;  /* position in the panel, pixels (scaled) */
    int       wh;  /* bevel width of the area frames, pixels; also the gap unit between areas */
    int       mw, mh;  /* unit width and height in pixels */
    int       vw, vh;  /* width and height of the view in units, headings included */
    int      *cwd;  /* column widths in units, ended by -1 */
    int      *lhd;  /* line heights in units, ended by -1 */
    int       ctl;  /* number of fixed heading lines */
    int       ltc;  /* number of fixed heading columns */
    int       mctl;  /* number of moving heading lines (after the fixed heading lines) */
    int       mltc;  /* number of moving heading columns (after the fixed heading columns) */
    /* start cell: line and column of the body cell at the top left of the view; the table keeps
       them current after every scroll, and a draw scrolls to them when the application changes
       them */
    int       stal, stac;
    /* light bevel colour: bottom and right edges of the area frames, the cells' hc, the scroll
       bars' hc1 */
    char     *tc;
    /* dark bevel colour: top and left edges of the area frames, the cells' sc, the scroll bars'
       hc2 */
    char     *bc;
    char     *sc;  /* scroll-bar colour: the bars' trough and thumb colours (pc, bc of Ktnsbar) */
    /* cell settings, row-major, one per (line, column), ended by an entry whose dmode is
       negative */
    Ktdtset  *dtset;
    char     *dtype;  /* kept for the application; the table does not read it */
    /* scroll callback */
    int     (*subs)(Ktcore *core, Kttable2 *tabl, int line, int clum, int mode);
    /* begin and end callbacks */
    int     (*subb)(Ktcore *core, Kttable2 *tabl, int line, int clum, int mask);
    /* begin and end callbacks */
    int     (*sube)(Ktcore *core, Kttable2 *tabl, int line, int clum, int code, char *text);
    int      *inf;      /* Kttb2inf while built */
};

struct Ktdtset {
    int     dmode;  /* field mode (bit 0 editable); negative ends the array */
    int     clum;  /* characters per line of the field (c) */
    int     line;  /* text lines of the field (line) */
    int     font;  /* font slot */
    char   *col;  /* text colour (fc) */
    char   *bcol;  /* background colour (bc) */
    int     posi, posi2;  /* text alignment settings */
    int     type, prec, limit;  /* data type, precision, which bounds apply */
    double  max, min;  /* bounds */
    int     idec;  /* auto-exit length */
    int     hmd, sp;  /* frame settings of the field */
    char   *hmdc;  /* frame settings of the field */
    int     imod;  /* input mode setting */
    int     cx, cy;  /* cursor column and line used when the cell is activated */
    char   *chk;  /* expression of a computed cell */
    char   *fmd;  /* edit picture (the field's fmt) */
    /* forward move rule: 0 sequential, 1 to cell (ncell, ncelc), 2 by (ncell lines, ncelc
       columns); any other value sequential */
    int     next;
    int     ncell, ncelc;  /* forward target line and column (absolute or relative) */
    int     bcell, bcelc;  /* backward target line and column, under the same rule */
    int     rjoin;  /* non-zero: the cell is joined with the cell to its right */
    int     djoin;  /* non-zero: the cell is joined with the cell below */
    /* line pattern words of the cell's right and bottom rule (dash index in the low 16 bits,
       line width in the high 16 bits) */
    int     vp, hp;
    char   *vc, *hc;  /* colours of the right and bottom rule */
    int    *data;  /* the application variable of the cell */
    /* work flag of the table (set while building: the entry is covered by a join); the
       application leaves it 0 */
    int     cinf;
};

struct Kttb2keiinf {
    int   vp;  /* line pattern word of the right rule, -1 = no right rule */
    int   hp;  /* bottom rule, -1 = none */
    char *vc;  /* colour of the right rule */
    char *hc;  /* colour of the bottom rule */
};

/* Second-form table cell: a typed data field followed by its place. */
struct Ktidat3 {
    /* the field; its id holds the owning Kttable2, its subb and sube are TKtb2_bsb and
       TKtb2_esb */
    Ktdata3      idata;
    int          line, clum;  /* line and column of the cell (its top-left position when joined) */
    /* position of its first unit among the units of its region, counted from the region's first
       column and line */
    int          cp, lp;
    int          cw, lh;  /* size in units: (pixel width + 1) / mw and (pixel height + 1) / mh */
    int          flg;  /* region code, 0 to 5 */
    int          id;  /* index of its dtset entry; -1 for a placeholder */
    int          next, ncell, ncelc, bcell, bcelc;  /* its move rule, copied from the setting */
    int          rjoin, djoin;  /* its join flags, copied from the setting */
    Ktcore      *core;  /* the panel it lives on (a child panel or the table's panel) */
    Kttb2keiinf *kinf;  /* its rule setting */
};

struct Kttb2inf {
    int           x, y;  /* position when built */
    int           tw, th;  /* total size in pixels */
    int           vw, vh;  /* visible size in pixels, at most the total */
    int           cct, lct;  /* numbers of columns and lines */
    /* corner area (where the two title bands meet), relative to the table position */
    int           pnx, pny, pnw, pnh;
    int           ctx, cty, ctw, cth;  /* column-title area */
    int           ltx, lty, ltw, lth;  /* line-title area */
    int           mpnx, mpny, mpnw, mpnh;  /* moving heading corner */
    int           mctx, mcty, mctw, mcth;  /* moving column-heading band */
    int           mltx, mlty, mltw, mlth;  /* moving line-heading band */
    int           tbx, tby, tbw, tbh;  /* body area */
    int           cpt, lpt;  /* scroll position in units of the scrolling columns and lines */
    int           iw, ih;  /* scroll increments */
    Ktcore       *bscore;  /* the table's panel */
    /* child panels of the moving column-heading band, the moving line-heading band and the
       body, or NULL */
    Ktcore       *ctcore, *ltcore, *tbcore;
    Ktcomb       *rccomb;  /* frames */
    Ktcomb       *sbcomb;  /* scroll bars */
    Ktcomb       *fxcomb;  /* group of the fixed heading corner */
    Ktcomb       *clcomb;  /* group of the column headings */
    Ktcomb       *licomb;  /* group of the line headings */
    Ktcomb       *mfxcomb;  /* group of the moving heading corner */
    Ktcomb       *mclcomb;  /* group of the moving column headings */
    Ktcomb       *mlicomb;  /* group of the moving line headings */
    Ktcomb       *tbcomb;  /* body cells */
    Ktnsbar      *vsbar, *hsbar;  /* the vertical and horizontal scroll bar, NULL when absent */
    Ktidat3     **idata;  /* member array of the group built last */
    Ktidat3     **allidata;  /* every cell, joined ones included */
    Ktidat3      *insel;  /* current cell */
    Kttb2keiinf  *keiinf;  /* the cells' rule settings */
    int           allcnt;  /* number of entries of allidata */
    int          *koretu;  /* per column: the column's data-setting index */
    int          *kogyou;  /* per line: the line's data-setting index */
    int           cltit, litit;  /* number of column-heading lines */
    int           mcltit, mlitit;  /* number of moving column-heading lines */
    int           ctl, ltc, mctl, mltc;  /* copies of the table's ctl, ltc, mctl and mltc */
    char          back[64];  /* copy of the panel's background colour string */
    int          *cwd, *lhd;  /* column widths and line heights in use */
};

/* Canvas. */
struct Ktcanv {
    Ktobj  hed;  /* object header, type code 26 */
    int    mode;  /* bit 0: show scroll bars where the content is larger than the view */
    int    x, y, w, h;  /* outer rectangle of the canvas in the panel, frame included (scaled) */
    int    wh;  /* bevel width of the frame in pixels; 0 = no frame */
    int    cw, ch;  /* width and height of the content (the drawing panel) in pixels */
    /* scroll offset of the content: the content point shown at the view's top left; the canvas
       keeps them within range and updates them when scrolled */
    int    dx, dy;
    char  *cc;  /* background colour of the drawing panel; "back" = the panel's background */
    /* face colour: frame fill, clip window background, the scroll bars' first two colours;
       "back" = the panel's background */
    char  *pc;
    char  *hc;  /* light bevel colour (the frame's bottom and right edges, the scroll bars' hc1) */
    char  *bc;  /* dark bevel colour (the frame's top and left edges, the scroll bars' hc2) */
    int   *inf;         /* Ktcvinf while built */
};

struct Ktcvinf {
    int      x, y, w, h;  /* outer rectangle when last laid out */
    int      cw, ch;  /* content size when last laid out */
    int      dx, dy;  /* current scroll offset */
    int      dw, dh;  /* view size: w - 2 * wh, h - 2 * wh */
    int      iw, ih;  /* scroll increments of the horizontal and vertical bar */
    int      flg;  /* 1 shown, 0 hidden by an erase */
    Ktrect  *rect;  /* the frame, NULL when wh is 0 */
    Ktcore  *mcore;  /* the clip window panel; NULL on a pixmap panel */
    Ktcore  *ccore;  /* the drawing panel */
    Ktnsbar *vsbar, *hsbar;  /* the scroll bars, NULL when absent */
};

/* ------------------------------------------------------------------ */
/* Exported data                                                       */
/* ------------------------------------------------------------------ */

extern CQcnt  KTrootQ;          /* open displays (Ktrootq elements) */
/* code of the last failure of a call that uses it (cleared on entry):
   0x8000 + n when an image does not load (1 no file, 2 not a Sun raster,
   3 no colour cells, 4 no XImage); a field end callback returning
   0x12345679 makes the focus switch return it.  TKinit does not set it. */
extern int    KTerror;

/* switches read from the environment when a display is opened */
extern int    KTdebug;  /* KTDEBUG "on": "@@@ " trace lines */
extern int    KTtbposi;  /* KTTBPOSI "on": tables report scrolling */
extern int    KTisub;  /* KTISUB "on": end callbacks for every end of input */
extern int    KTiend;  /* KTIEND "on" */
extern int    KTmotif;  /* KTMOTIF "on": Motif-style scroll bars */
extern int    KTjiskbd;  /* KTJISKBD "on": JIS keyboard kana */
extern int    KTpix;  /* KTPIXMAP "on": back buffers for every panel */
extern int    KTsun;  /* KTNEWSUN, 1 unless "off" */
extern int    KTfram;  /* KTFRAME "on" (not used by the kit) */
extern int    KTffix;  /* KTFFIX "on": borders always in their colour */
extern int    KTnolower;  /* KTNOLOWER, 1 unless "off" or "0" */
extern int    KTmenuAfterReDraw;  /* KTMENUAFTERREDRAW "on" */
extern int    KTflush;          /* flush policy, initially 1 */
extern int    KTwchar;          /* text encoding, initially 1 (EUC-JP) */
extern int    KTcc;             /* colour cache size, initially 1024 */
extern int    KTmenucur;        /* font cursor of menus, initially 60 */
extern int    KTkeyoff;         /* set when input was ended from outside */

/*
 * X error handlers: the one installed before the kit's, and the
 * application's (TKsetxerrorhandler).
 */
extern XErrorHandler KTdeferr;  /* handler installed before the toolkit's */
extern XErrorHandler KTaplerr;  /* the application's handler, or NULL */

/* hooks called with (panel, field) when a field takes or gives up input */
extern int  (*KTinon)(Ktcore *core, Ktobj *obj);
extern int  (*KTinoff)(Ktcore *core, Ktobj *obj);

/*
 * Exported data of the kit: the lock-cursor images, the stipple bits
 * (NULL-terminated), the JIS code table, the version text, the operators
 * of the expression evaluator and the module version words.
 */
extern Ktbitmap KTstop, KTstopm, KTstops, KTstopms;    /* lock cursor */
extern char    *Ktpatn[17];     /* stipple bits, NULL-terminated */
extern TK_CODETB TK_tb_code;    /* JIS code table */
extern const char BrevixLibVer[14];     /* "3.0.15-180731" */
extern const Ktfunc tb_func[5];  /* operators of TKexpression */
extern int      lib006, lib007, kitmod033;      /* module version words */

/* ------------------------------------------------------------------ */
/* Allocator, hit geometry                                             */
/* ------------------------------------------------------------------ */

/*
 * Zero-filled allocation; on failure the program ends with a message
 * (TKjmalloc likewise for the Japanese input's buffers).  E_type: the
 * object type code of the last error.  pr_*: hit geometry: whether a point
 * lies in a rectangle, whether segments cross, whether rectangles meet.
 */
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

/*
 * The registry.  TKentry enters objects into a panel and draws them;
 * TKdisplay draws them again with the current values of the variables they
 * show (after the program changed a variable, this makes it visible);
 * TKredisplay redraws, TKerase clears their area, TKdelete takes them out.
 * mode 0: obj is one Ktobj *; 1 (KARRAY): a NULL-terminated Ktobj **;
 * 2: the whole panel (obj not read).  Refused requests are ignored.
 */
void     TKentry(Ktcore *core, int mode, void *obj);
void     TKdisplay(Ktcore *core, int mode, void *obj);
void     TKredisplay(Ktcore *core, int mode, void *obj);
void     TKerase(Ktcore *core, int mode, void *obj);
void     TKdelete(Ktcore *core, int mode, void *obj);
/*
 * Whole-panel helpers: redraw after an exposure, clear the panel (TKclear2
 * without its back buffer), sync or flush the connection (TKflush mode 0
 * follows KTflush), and the object checks: TKobjchk returns 1 when obj is
 * entered in core, TKrobjchk when it is entered anywhere.  TKotype and
 * TKsetotype read and set the type code in an object's first word; TKcomb
 * and TKentcomb draw and enter a group (COMB).
 */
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

/*
 * Fixed-mode forms of the registry calls: ...A and ...Array take a
 * NULL-terminated array, ...S and ...Single one object, ...All the whole
 * panel.
 */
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

/*
 * Displays.  TKinit opens the display named by DISPLAY (TKRinit a named
 * one, TKenv one the application opened) and returns its root: it reads
 * the environment settings, loads the fonts, the font map and the key map
 * and, when asked for, opens the Wnn conversion (KTWNNINI) and the input
 * method (KTFEP).  NULL when the display cannot be opened, after printing
 * "### Can't open display"; KTerror is not set then.  TKexit closes every
 * panel, the conversion and the input method and closes the display;
 * TKquit and TKRexit end one or every display.  TKdefget reads the
 * environment settings again.  TKsbcolor and TKsbwidth apply KTSBFORE,
 * KTSBBACK and KTSBWIDTH.  TKsetxerrorhandler sets the application's X
 * error handler (NULL removes it); TKerrorhand is the kit's own and
 * TKxerrlog appends to /tmp/bverr_log.  TKvendor gives the server's vendor
 * id, TKchkroot 1 while root is open.
 */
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

/*
 * Panels.  TKopen opens the panel that panel describes and maps it, TKuopen
 * leaves it unmapped, TKiopen shows it iconified at ix, iy; par is the
 * parent program's window, or 0.  The result is the open panel, or NULL.
 * TKpanel is the common form (imode 1: iconified with the icon at ix,
 * iy; mmode 1: mapped now), TKpixmap opens an off-screen panel.  TKclose
 * closes a panel (its objects stay the application's).  TKmapping and TKmap map
 * (mode 1) or unmap (0); TKiconning iconifies; TKmodal and TKsub_modal lock
 * the other panels while a dialog is up.  TKchildmap, TKchildunmap,
 * TKkill, TKchildkill and TKsubkill show, hide or close registered child
 * windows; TKchkchild, TKchkcore and TKchkcore2 check windows and panels.
 * TKchginf and TKchgpanel apply a changed description, TKchsize a new
 * size; TKwmhints and TKwmprotocol talk to the window manager; TKDMcore
 * makes a panel record without a window for messages; TKshape shapes the
 * window with a mask.
 */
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
/*
 * The kit's own title bar and icon window, and the callbacks of their
 * buttons: close (TKend), iconify (TKicon), move (TKtbar, TKtmov) and
 * resize (TKtsiz).
 */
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

/*
 * Keyboard focus.  TKkeysw gives obj the keyboard input (mode 1, at line
 * and clum) or ends its input (any other mode); 0 for an object that is
 * not entered or takes no input; TKkeyoff ends the input of whatever holds it,
 * TKotherkeyoff that of another panel, TKkeydel drops it.  TKkeyposi and
 * TKkeyobj tell where the input is.  TKimode sets insert (0) or replace
 * (1).  Geometry: TKscale scales a design-screen value; TKgeometry and
 * TKorggeometry give an object's scaled and design geometry; TKrealtoorg
 * and TKorgtoreal convert positions; TKgeomchg and TKgeomget set and get
 * the design screen.
 */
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

/*
 * The event loop.  TKevent takes one X event and hands it to its panel,
 * running the callbacks it causes.  It returns as soon as a handler or
 * callback returns non-zero (negative results count as 0), or 1 when the
 * display has no panel left; a program loops while the result is not 1
 * and then calls TKexit.  TKRevent serves every open display, waiting up
 * to 100 ms.  TKevdispatch and TKdispatch hand an event the application
 * took itself to the kit; TKevchk and TKevico check an event against a
 * panel and its icon.
 */
int      TKevent(Ktroot *root);
int      TKRevent(void);
int      TKevdispatch(Ktroot *root, XEvent *event);
int      TKdispatch(Ktroot *root, XEvent *event);
int      TKevchk(Ktcore *core, XEvent *event);
int      TKevico(Ktcore *core, XEvent *event);
/*
 * Installs a panel callback; fn is stored in the slot of kind, NULL
 * empties it.  The kinds and their calls:
 *   KEXIT 0  int fn(Ktcore *core): close request; 0 closes the panel,
 *            non-zero keeps it and ends TKevent with that result
 *   KMESG 1  int fn(Ktcore *core, int id, Window from, char *data):
 *            a message; data is valid only during the call
 *   KEVNT 2  int fn(Ktcore *core, int mode, Ktconfig *geometry):
 *            mode 0 ConfigureNotify, 1 Expose (geometry NULL)
 *   KKEY  3  int fn(Ktcore *core, KeySym sym, unsigned state):
 *            a key; non-zero consumes it
 *   KXEV  4  int fn(Ktcore *core, XEvent *event): every event of the
 *            panel first; non-zero takes it away from the kit
 *   KVABL 5  int fn(Ktcore *core): the first Expose.
 * TKRnotify installs the callback TKRevent runs when a display's last
 * panel closes.
 */
void     TKnotify(Ktcore *core, int kind, KTfunc fn);
void     TKRnotify(Ktroot *root, int (*fn)(Ktroot *root));
/*
 * The event handlers the loop calls, one per X event type, and what they
 * share: the event record, the event mask, raising panels and dialogs,
 * the clip area and the clip checks (TKcripchk: 1 when a rectangle is
 * visible; TKpchk: 1 when a point lies in a rectangle).
 */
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

/*
 * Key translation: a key event becomes a toolkit key code by the
 * server's vendor (KTVENDOR) and the key map; TKkeysim feeds a code as if
 * typed.
 */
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

/*
 * Messages between panels and programs.  TKsend sends message id with
 * len bytes of info to window d (0 or more: the application's ids;
 * negative ones are the kit's own); the payload travels in a message queue
 * or a shared-memory segment and is valid in the receiver only during its
 * KMESG callback.  Returns 0 when sent.  TKsend2 is the same without
 * checking d; TKchkw and TKchkwind check that a window exists (and is
 * the child cid); TKeventMessage, TKeventMessagedel and TKmsgfree receive
 * and release messages.
 */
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

/*
 * The timer process and its message queue (TKtm_*: create, arm a
 * one-shot or periodic timer that sends message mid to window wid, stop,
 * end), and child programs: CWfork, CWexec (runs path with a window id,
 * geometry and data as six decimal arguments) and CWgetarg (reads them).
 */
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

/*
 * Configuration files: line, word and keyword readers (TK_getl reads
 * one line, TK_getp one field, TK_parid looks a keyword up in a PAID
 * table), the wildcard matcher TKwildchk, and the font map and key map
 * loaders (TKfontload: TK_FONT or KTFONT; TKkeyload: TK_KEYMAP or
 * KTKEYMAP).
 */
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

/*
 * Colours.  Colour strings are "#RRRGGGBBB" (decimal, 0 to 255 each),
 * X colour names, or "back" for the panel's background.  TKgetcolor
 * gives the pixel of a string through the display's colour cache.
 */
unsigned long TKgetcolor(Ktcore *core, char *cname);
int      TKparsecolor(Ktcore *core, char *cname, XColor *color);
int      TKpixelcolor(Ktcore *core, char *cname, unsigned long *pixel);
unsigned long TKchgcolor(Ktcore *core, char *cname);
unsigned long TKrecolor(Ktcore *core, char *oldc, char *newc);
int      TKcolorchk(Ktcore *core);

/*
 * Font slots: load, add and free fonts; TKwchar gives the text
 * encoding; TKfontset builds input-method font sets.
 */
int      TKldfont(Ktroot *root, int id, char *afont, char *jfont);
int      TKaddfont(Ktroot *root, char *afont, char *jfont);
void     TKdelfont(Ktroot *root, int font);
int      TKwchar(int mode, Ktroot *root, char **fname);
int      TKfontset(Ktcore *core, int font, int *w, int *h, int *ox, int *oy);

/*
 * Drawing state of the shared graphics context: colour, rubber-band
 * colour, stipple pattern, fill style, tile, raster function and dashes.
 */
void     TKcolorset(Ktcore *core, char *fc, char *bc);
void     TKrubberColorset(Ktcore *core, char *fc, char *bc);
void     TKpatternset(Ktcore *core, int ptn);
void     TKfillset(Ktcore *core, int style, Pixmap stipple);
void     TKtileset(Ktcore *core, int type, int paint, int tile, char *bits, int w, int h);
void     TKfunctionset(Ktcore *core, int func);
void     TKdashset(Ktcore *core, int ptn);
void     TKdashset2(Ktcore *core, int style, int w, int ptn);

/*
 * Cursors: font cursors by glyph number, bitmap cursors, the panel's
 * cursor and the busy cursor.
 */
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

/*
 * Window helpers: border colour, pointer query, positions, visibility,
 * input focus, pointer warp and bitmap size.
 */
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

/*
 * Text: character classes and lengths in the current encoding
 * (ismoji, chrlen ...), and drawing text in a font slot.
 */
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

/*
 * Text objects: TEXT (Kttext), RTEXT (Ktrtxt) and the scrolling text
 * STEXT (Ktstext); TKxxx(core, mode, obj) draws (mode 0 and 2) or clears
 * (1), TKentxxx(core, mode, obj) enters (0) or removes (1) hit areas.
 */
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

/*
 * Painters: boxes, bevelled buttons (raised, sunken, round, diamond,
 * arrow-shaped), lamps and frames; and the rectangle objects RECT and
 * NRECT.
 */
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

/*
 * Lines, ruled lines, graph lines and arcs (LINE, KEI, the graph line,
 * ARC and NARC), with the point-offset helpers.
 */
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

/*
 * Labels and expressions.  TKlabelent names objects (an array of
 * Ktlabel ended by a NULL label) for the expression evaluator; TKlabeldel
 * forgets them.  TKindexent and its kin keep which objects depend on
 * which; TKupdate recalculates the dependents of a changed object;
 * TKexpression evaluates an expression over labelled values.
 */
void     TKlabelent(Ktroot *root, Ktlabel *ldata);
void     TKlabeldel(Ktroot *root, Ktlabel *ldata);
Ktlabelq *TKlabelscan(Ktroot *root, char *label);
Ktlabelq *TKobjscan(Ktroot *root, Ktobj *obj);
void     TKindexent(Ktroot *root, Ktobj *sobj, int l, int c, Ktobj *dobj, Ktcore *dcore);
void     TKindexdel(Ktroot *root, Ktobj *obj);
void     TKindexfree(Ktroot *root);
void     TKupdate(Ktroot *root, Ktobj *obj, int l, int c);
int      TKexpression(Ktcore *core, Ktobj *obj, char *str, double *value, int flag);

/*
 * Images: load an X bitmap or Sun raster image from a file or from
 * memory (TKmkimag, TKmkbmap, TKmkrast) into a Ktim, free it
 * (TKdelimag), and the IMAG object.
 */
Ktim    *TKmkimag(Ktcore *core, char *name, int type, int *w, int *h);
void     TKdelimag(Ktcore *core, Ktim *im);
Pixmap   TKmkbmap(Ktcore *core, char *name, int type, int *w, int *h);
XImage  *TKmkrast(Ktcore *core, char *name, int type);
void     TKxword(int *ptr, int size);
void     TKpixpara(Ktroot *root, int *rbs, int *gbs, int *bbs, int *rps, int *gps, int *bps);
void     TKimag(Ktcore *core, int mode, Ktimag *imag);

/*
 * Markers, bar graphs, polygons and marks (BARC, BOXC, BARG, POLY, NPOLY,
 * MARK).
 */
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

/* The raster viewport RAST: draw, enter, scroll and query it. */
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

/*
 * Kana-kanji conversion on the Wnn server.  TKjpn_open opens the
 * display's conversion buffer on the server named by JSERVER ("unix"
 * when unset; "localhost" is tried once when that fails) with the first
 * Wnn environment file found: TK_WNN_PATH/wnnenvrc, $HOME/.wnnenvrc,
 * /usr/lib/wnn/wnnenvrc, /usr/local/lib/wnn/ja_JP/wnnenvrc, then the kit's
 * own beside its romaji tables.  NULL when no server answers ("### Wnn
 * Error : %d" is printed) or a romaji table does not load.  With KTLOG set
 * every step is logged to /tmp/TKlog (TKlog).  TKjpn drives one field's
 * conversion; pr_get*_make load the romaji tables.
 */
struct wnn_buf *TKjpn_open(Ktcore *core);
int      TKjpn_close(struct wnn_buf *buffer);
int      TKjpn(int key, Wjpn *jpn);
int      TKjpn_init(Wjpn *jpn);
void     TKlog(char *text);
int      pr_getalpha_make(void);
int      pr_getkana_make(void);

/*
 * The Japanese input front end every text field uses: it hands keys to
 * the conversion, returns committed text and shows the status line.
 * TKinext installs the hooks KTinon and KTinoff; TKcoext the code-input
 * hooks; TKfepmode gives 1 while Japanese input is on in the panel and
 * TKfepsw switches it (flag 1 on, 0 off).
 */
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

/*
 * X input method (KTFEP "xim" or "xim2"; the server that XMODIFIERS names):
 * opening per display, an input context per panel, pre-edit spot and
 * focus, and the switch keys.  TKximlevel: 0 none, 1 xim, 2 xim2.
 */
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
/*
 * Kanji code conversion between EUC-JP (eujis), JIS, Shift-JIS and 16-bit
 * codes (iujis): results are bytes written; nothing is terminated.
 */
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

/*
 * The Japanese status line: create and delete it, draw it, and place it
 * in a panel (TKjsmap with x, y, w) or in its own panel.
 */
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

/*
 * Single-line data field IDATA (Ktidata).  TKidata draws (mode 0 and 2)
 * or clears (1), TKentidata enters (0) or removes (1).  TKswid is its
 * focus switch (mode 1 take the input with the caret at cp, -1 for the
 * end; 0 end it with a check and the end callback; -1 drop it); TKidcp
 * gives the caret column, TKiddata the variable's value as a double
 * (returns 0; 8 when the field is not entered, 6 for a text type);
 * TKchidata shows a changed variable.
 */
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

/*
 * Multi-line text NTEXT (Ktntext) and its viewport VTEXT (Ktvtext): draw,
 * enter, focus switch (TKswnt), caret and scroll queries, callbacks.
 */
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

/*
 * Typed data field DATA3 (Ktdata3): draw, enter, focus switch (TKswd3,
 * as TKswid with line and column), value query (TKd3data), show a changed
 * variable (TKchdata3), recalculate computed fields (TKd3update).
 * TKnlmode: 1 when KTNL is "on".
 */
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

/*
 * Buttons (Ktbutn): TKbutn draws (mode 0 and 2) or clears (1), TKentbutn
 * enters (0) or removes (1); the press, release and motion handlers; the
 * hit test of round and diamond bodies; TKstrcl measures a label.
 */
void     TKbutn(Ktcore *core, int mode, Ktbutn *butn);
void     TKentbutn(Ktcore *core, int mode, Ktbutn *butn);
int      TKevbutn(Ktcore *core, XButtonEvent *event, Ktevbt *evbt);
int      TKmvbutn(Ktcore *core, XMotionEvent *event, Ktevbt *evbt);
int      TKpbtnchk(Ktcore *core, Ktbutn *butn, int x, int y);
void     TKstrcl(char *text, int *c, int *l);

/* Pointer areas (Ktpoit) and motion areas (Ktmove). */
void     TKpoit(Ktcore *core, int mode, Ktpoit *poit);
void     TKmove(Ktcore *core, int mode, Ktmove *move);
void     TKentpoit(Ktcore *core, int mode, Ktpoit *poit);
void     TKentmove(Ktcore *core, int mode, Ktmove *move);
int      TKevpoit(Ktcore *core, XButtonEvent *event, Ktevpt *evpt);
int      TKmvpoit(Ktcore *core, XMotionEvent *event, Ktevpt *evpt, int mode);
int      TKevmove(Ktcore *core, XMotionEvent *event, Ktevmv *evmv);

/* Pop-up menu (Ktmenu). */
void     TKmenu(Ktcore *core, int mode, Ktmenu *menu);
void     TKentmenu(Ktcore *core, int mode, Ktmenu *menu);
int      TKevmenu(Ktcore *core, XEvent *event, Ktevmn *evmn);
void     TKdrawmenu(Ktcore *core, int mode, Ktmenu *menu, int x, int y);
void     TKmenucursor(int id);

/*
 * New-style menus (Ktnmenu) with their panes (TKmkmenu opens one,
 * TKdelmenu closes it).
 */
void     TKnmenu(Ktcore *core, int mode, Ktnmenu *menu);
void     TKentnmenu(Ktcore *core, int mode, Ktnmenu *menu);
int      TKevnmenu(Ktcore *core, XEvent *event, Ktevnmn *evmn);
Ktminf  *TKmkmenu(int type, Ktcore *core, Ktnmenu *menu, Ktmpane *pane, int x, int y, int nest);
void     TKdelmenu(Ktcore *core, Ktminf *minf);
void     TKbtmask(Ktcore *core, int x, int y, int w, int h);

/* Scroll bar (Ktsbar) with auto-repeat (KTSBREP). */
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

/* New-style scroll bar (Ktnsbar). */
void     TKnsbar(Ktcore *core, int mode, Ktnsbar *sbar);
void     TKentnsbar(Ktcore *core, int mode, Ktnsbar *sbar);
void     TKnsbrect(Ktcore *core, Ktnsbar *sbar, int mode);
void     TKnsbarinc(Ktnsbar *sbar, int count);
int      TKevnsbpt(Ktcore *core, XButtonEvent *event, Ktevnsb *evsb);
int      TKevnsbmv(Ktcore *core, XMotionEvent *event, Ktevnsb *evsb);
void     TKnsbrpt_start(int mode, Ktcore *core, Ktnsbar *sbar, int time);
int      TKnsbrept(int mode, Ktcore *core, Ktnsbar *sbar);

/* Single-line input INPUT (Ktinput): draw, enter, focus switch, caret. */
void     TKinput(Ktcore *core, int mode, Ktinput *input);
void     TKentinput(Ktcore *core, int mode, Ktinput *input);
int      TKswin(Ktcore *core, int mode, Ktinput *input);
int      TKincp(Ktinput *input, int *cp);
void     TKininf(Ktcore *core, int mode, Ktinput *input);
void     TKinchg(Ktcore *core, Ktinput *input);

/* Item text ITEXT (Ktitext): draw, enter, focus switch, caret. */
void     TKitext(Ktcore *core, int mode, Ktitext *itext);
void     TKentitext(Ktcore *core, int mode, Ktitext *itext);
int      TKswit(Ktcore *core, int mode, Ktitext *itext, int x, int y);
int      TKitcplp(Ktitext *itext, int *cp, int *lp);
void     TKitinf(Ktcore *core, int mode, Ktitext *itext);
void     TKitchg(Ktcore *core, Ktitext *itext);

/*
 * List (Ktlist): draw, enter, pointer handlers, change items (TKchglist),
 * scroll step and scroll bar, runtime record.
 */
void     TKlist(Ktcore *core, int mode, Ktlist *list);
void     TKentlist(Ktcore *core, int mode, Ktlist *list);
int      TKptlist(Ktcore *core, XButtonEvent *event, Ktevlist *evls);
int      TKmvlist(Ktcore *core, XMotionEvent *event, Ktevlist *evls, int mode);
void     TKchglist(Ktcore *core, Ktlist *list, int mode, int line, int cnt, Ktlitem *item);
void     TKlistinc(Ktlist *list, int ct);
Ktnsbar *TKlistsbar(Ktlist *list, int mode);
Ktlinf  *TKlistinf(Ktcore *core, int mode, Ktlist *list);
void     TKlistchg(Ktcore *core, Ktlist *list);

/*
 * Table (Kttable): draw, enter, runtime record, headings, focus switch
 * (TKswtb at line, clum), scrolling and queries.
 */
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

/*
 * Second-form table (Kttable2): draw, enter, runtime record, cells,
 * focus switch (TKswtb2), scrolling and queries.
 */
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

/*
 * Cell services of both table forms: a cell's value as a double, its
 * geometry, and showing a changed cell.
 */
int      TKtbdata(Ktobj *obj, int line, int clum, double *data);
int      TKcellgeom(Ktobj *obj, int line, int clum, int *x, int *y, int *w, int *h);
void     TKchgcell(Ktcore *core, Ktobj *obj, int line, int clum);

/*
 * Canvas (Ktcanv): draw, enter; its drawing panel (TKcanvcore), clip
 * panel, scroll bars and scroll step.
 */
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
