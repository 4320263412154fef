/*
 * TKusr.h - symbolic values for kitwin records.
 *
 * The names used by design files and by the C sources generated from
 * them: enumeration and flag values of record members, colour names
 * (as colour strings) and ON/OFF.  Names that TK.h also defines carry
 * the same values and are guarded, so the two headers may be included
 * in either order.  X cursor-font (XC_*) and graphics-function (GX*)
 * names come from the X headers included here.
 */
#ifndef BREVIX_TKUSR_H
#define BREVIX_TKUSR_H

#include <X11/X.h>
#include <X11/cursorfont.h>

/* ---- switches ------------------------------------------------------ */
#ifndef OFF
#define OFF         0
#endif
#ifndef ON
#define ON          1
#endif

/* ---- Ktbitmap.type: data holds bitmap bits in memory --------------- */
#define KBDATA      1

/* ---- object type words: KO<TYPE> and WINDOW come from TK.h -------- */
#include "TK.h"
#ifndef KONOP
#define KONOP       0
#endif

/* ---- font slots (font members) ------------------------------------- */
#define KFIMF       (-2)    /* symbol is an image file */
#define KFIMD       (-1)    /* symbol is image data in memory */
#define SKANA       0
#define SKANJI      1
#define MKANA       2
#define MKANJI      3
#define LKANA       4
#define LKANJI      5
#define KANA        0
#define KANJI       1
#define KFKANA      0
#define KFKANJI     1

/* ---- panel kinds (Ktpanel.type) ------------------------------------ */
#ifndef KPROC
#define KPROC       0
#endif
#ifndef KSDLG
#define KSDLG       1
#endif
#ifndef KADLG
#define KADLG       2
#endif
#ifndef KDIAG
#define KDIAG       1
#endif
#ifndef KSUBP
#define KSUBP       3
#endif
#ifndef KWORK
#define KWORK       4
#endif
#ifndef KOTHER
#define KOTHER      (-2)
#endif

/* ---- TEXT mode ------------------------------------------------------ */
#define KTOR        0
#define KTSET       1
#define KTREV       2
#define KTANG       3

/* ---- LINE mode and point mode -------------------------------------- */
#define KLMODE      0
#define KLSING      1
#define KLGRPH      2
#define KLORG       0
#define KLPRV       1

/* ---- KEI mode ------------------------------------------------------- */
#define KKYOKO      0
#define KKTATE      1
#define KKYOKOV     2
#define KKTATEV     3

/* ---- RECT mode ------------------------------------------------------ */
#define KRBAR       0
#define KRWAK       1
#define KRBOX       2
#define KRFLW       3
#define KRUPB       4
#define KRDWB       5

/* ---- ARC mode and fill type ----------------------------------------- */
#define KAPNT       0
#define KAWAK       1
#define KACMB       2
#define KCHOR       0
#define KSLIC       1

/* ---- POLY mode ------------------------------------------------------ */
#define KPPNT       0
#define KPWAK       1
#define KPCMB       2

/* ---- IMAG mode ------------------------------------------------------ */
#define KIFIL       0
#define KIDAT       1

/* ---- SBAR mode ------------------------------------------------------ */
#define KBTATE      0
#define KBYOKO      1
#define KBTATE2     2
#define KBYOKO2     3
#define KBBT        16      /* arrow buttons */

/* ---- BUTN mode ------------------------------------------------------ */
#define KBMOM       0
#define KBALT       1

/* ---- INPUT and ITEXT mode ------------------------------------------- */
#define KINOM       0
#define KIWAK       1
#define KIKEI       2

/* ---- BOXC mode ------------------------------------------------------ */
#define KCBOX       0
#define KCREC       1
#define KCARC       2

/* ---- RAST and CANV mode --------------------------------------------- */
#define KRNORM      0
#define KRSBAR      1
#define KCNORM      0
#define KCSBAR      1

/* ---- button masks ---------------------------------------------------- */
#ifndef Button123Mask
#define Button123Mask   0x700
#endif

/* ---- positions -------------------------------------------------------- */
#define KPL         1
#define KPM         0
#define KPR         2

/* ---- table cell mode ------------------------------------------------- */
#define KIDDSP      0
#define KIDIN       1
#define KIDEXP      256

/* ---- data types ------------------------------------------------------ */
#define KDDEC       0
#define KDHEX       1
#define KDOCT       2
#define KDFLOAT     3
#define KDEXP       4
#define KDGFORM     5
#define KDNUM       6
#define KDANK       7
#define KDTXT       8
#define KDSDEC      9
#define KDSHEX      10
#define KDSOCT      11
#define KDDOUBL     12
#define KDDEXP      13
#define KDDGFRM     14
#define KDUDEC      15
#define KDUHEX      16
#define KDUOCT      17
#define KDUSDEC     18
#define KDUSHEX     19
#define KDUSOCT     20

/* ---- data field mode ------------------------------------------------- */
#define KIOFF       0
#define KION        1
#define KIDINL      2
#define KIDINR      4
#define KIDINU      8
#define KIDIND      16

/* ---- NTEXT mode ------------------------------------------------------- */
#define KITW        2
#define KITK        4
#define KITVS       16
#define KITHS       32

/* ---- DATA2 data type -------------------------------------------------- */
#define KDTS        0
#define KDTM        0x10000000
#define KDTT1       0x30000000
#define KDTT2       0x40000000
#define KNANK       0x10
#define KNTXT       0x20
#define KNLAZ       0x40
#define KNSAZ       0x80
#define KNKANA      0x100
#define KNTOK       0x200
#define KNSUU       0x400
#define KNSPA       0x800
#define KNPLU       0x1000
#define KNMIN       0x2000
#define KNPER       0x4000
#define KNSLA       0x8000
#define KNAST       0x10000
#define KNEQU       0x20000
#define KDNREV      0
#define KDREV       1
#define KDZN        0
#define KDZ9        1
#define KDZZ        2
#define KDZP        3

/* ---- cursor (key-in) mode -------------------------------------------- */
#define KFINS       0
#define KFOVR       1
#define KFNO        2

/* ---- LIST mode and selection type ------------------------------------ */
#define KLK         1
#define KLW         2
#define KLS         4
#define KLF         16
#define KLSN        0
#define KLSR        1
#define KLSP        2
#define KLSB        3
#define KLSW        4
#define KLSK        5
#define KLSH        6

/* ---- TABLE2 and DATA3 ------------------------------------------------- */
#define KTBORG      1
#define KTBPRV      2
#define KTBDEF      0
#define KTBUP       1
#define KTBMI       0
#define KTBDW       2
#define KTBLUP      1
#define KTBLDWN     2
#define KTBNON      0
#define KTBREV      0x10000
#define KTBLINE     0x20000
#define KTBMES1     0x30000
#define KTBMES2     0x30001
#define KTBMES3     0x30002
#define KTBMES4     0x30003
#define KTBMES5     0x30004
#define KTBMES6     0x30005
#define KTBMES7     0x30006
#define KTBSLA1     0x40000
#define KTBSLA2     0x40001
#define KTBSLA3     0x40002
#define KTBUBTN     0x50000
#define KTBDBTN     0x50001

/* ---- NRECT, NARC, NPOLY ----------------------------------------------- */
#define KPF         1
#define KPP         2
#define KDSOLID     0
#define KDDASH      1
#define KDDOTED     2
#define KDSDOT      3
#define KDDDOT      4
#define KPNORMAL    0
#define KPREVERSE   1
#define KPFORE      2
#define KTSOLID     0
#define KTFIX       1
#define KTUSR       2

/* ---- NMENU mode and pane item types ----------------------------------- */
#define KMPUL       0
#define KMBTN       1
#define KMPOP       2
#define KMTEXT      1
#define KMBMAP      2
#define KMSUB       3
#define KMTITL      4
#define KMNEXT      5
#define KMNOP       6
#define KMSEP       7

/* ---- colours ----------------------------------------------------------- */
#ifndef BLACK
#define BLACK       "#000000000"
#endif
#ifndef WHITE
#define WHITE       "#255255255"
#endif
#ifndef DGRAY
#define DGRAY       "#084084084"
#endif
#ifndef LGRAY
#define LGRAY       "#168168168"
#endif
#ifndef GRAY
#define GRAY        "#192192192"
#endif
#ifndef RED
#define RED         "#255000000"
#endif
#ifndef GREEN
#define GREEN       "#035147035"
#endif
#ifndef BLUE
#define BLUE        "#000000255"
#endif
#ifndef YELLOW
#define YELLOW      "#255255000"
#endif
#ifndef CYAN
#define CYAN        "#000255255"
#endif
#ifndef MAGENTA
#define MAGENTA     "#255000255"
#endif
#ifndef PINK
#define PINK        "#216191216"
#endif
#ifndef PGREEN
#define PGREEN      "#143188143"
#endif
#ifndef LBLUE
#define LBLUE       "#191216216"
#endif
#ifndef WHEAT
#define WHEAT       "#216216191"
#endif
#ifndef BACK
#define BACK        "back"
#endif
#define KBACK       "back"
#define KBLACK      "#000000000"
#define KWHITE      "#255255255"
#define KDGRAY      "#084084084"
#define KLGRAY      "#168168168"
#define KGRAY       "#192192192"

#endif /* BREVIX_TKUSR_H */
