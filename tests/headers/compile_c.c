/*
 * Compile-only check of the public headers from C, in the shape of the
 * sources the design tool generates: records initialised by position,
 * old-style callback declarations, the type-code and colour names.
 * Meant for "cc -std=gnu99 -Wall -Wextra -Werror -c" (with -m32 as well);
 * nothing here is called at run time.
 */
#include "TK.h"
#include "TKusr.h"
#include "Q.h"      /* second inclusion: the guard must hold */
#include <stdlib.h>

/* callbacks as generated sources declare them */
extern int win_msg();
/* In gnu99, empty parentheses leave the parameters unspecified, so these names fit differing
   callback members without a cast. The compiler checks no arguments through such a declaration. */
extern int butn1_on();
extern int idata1_begin();
extern int idata1_end();
extern int tabl1_begin();
extern int tabl1_end();
extern int tabl2_scroll();
extern int list1_sub();
extern int nmenu1_sub();
extern int sbar1_sub();

static char win_apl[] = {"sample"};
static char win_title[] = {"サンプル"};

/* Values are matched to members purely by position, and -Wextra warns about members left without a
   value. With -Werror, a member appended to a public record therefore stops this compile until its
   initialiser is extended. At file scope, the colour names must also expand to constant
   expressions. */
Ktpanel win =
{   KPROC,10,20,400,300,1,ON,ON,OFF,
    win_apl,win_title,NULL,
    GRAY,BLACK,GRAY, XC_left_ptr
};

char text1_dat[10] = { "abc\n" };
Kttext text1 =
{   {KOTEXT,0,1}, KTSET,10,10,4,1,
    BLACK,WHITE,MKANA, text1_dat
};

static char butn1_sym[] = {"OK"};
Ktbutn butn1 =
{   {KOBUTN,0,1}, KBMOM,10,40,60,24,2,
    SKANA,butn1_sym,GRAY,DGRAY,WHITE,DGRAY,BLACK,BLACK,
    'b',butn1_on,NULL,0,0,0
};

/* The elements are Ktptgr but line1 passes them as Ktptdt *, hence the cast there. Its 3 equals
   the number of elements here, so change the two together. */
Ktptgr line1_dat[] =
{   {0,0,1}, {10,10,1}, {20,5,2}
};
Ktline line1 =
{   {KOLINE,0,1}, KLGRPH,GXcopy,KLORG,0x10000,RED,3,
    (Ktptdt *)line1_dat
};

Ktkei kei1 =
{   {KOKEI,0,1}, GXcopy,KKTATE,0,BLUE,0,0,100,5,20L
};

Ktnrect nrect1 =
{   {KONRECT,0,1}, KPP|KPF,GXcopy,1,KDDASH,KPNORMAL,BLACK,WHITE, KTFIX,3,
    NULL,0,0,KPNORMAL,PINK,WHEAT,5,5,50,30
};

int idata1_dat = 12;
Ktidata idata1 =
{   {KOIDATA,0,1}, KION|KIDIND,10,80,100,24,8,
    MKANA,BLACK,WHITE,WHITE,DGRAY,
    KPR,KDDEC,0,(int *)&idata1_dat,'i',
    idata1_begin,idata1_end,0,NULL,0
};

static char data31_chk[] = {"*"};
/* The (int *) cast in data31 hides that this is a double, so a change of type here would still
   compile. The format code beside it, KDDOUBL, has to agree with the variable. */
double data31_dat = 1.5;
Ktdata3 data31 =
{   {KODATA3,0,1}, KION|KIDINL,10,110,120,24,10,1,MKANA,
    BLACK,WHITE,WHITE,DGRAY,KPL,KTBMI,KDDOUBL,2,
    KTBLUP|KTBLDWN,100.000000,-100.000000,0,KTBNON,0x0,BLACK,KFINS,-1,-1,
    data31_chk,NULL,
    (int *)&data31_dat,0,idata1_begin,idata1_end,KIOFF,NULL,0
};

/* new-style menu: pane items refer to sub-panes through (char*) */
extern Ktmpane pane2;
static char pane1_mitem_sym_0[] = {"Open"};
static unsigned char tick_bits[] = { 0x01, 0x02 };
/* 8 by 2 bits fill exactly the two bytes of tick_bits. The cast is needed because -Wall warns when
   unsigned char * becomes char *. */
Ktbitmap pane1_bit1 =
{    KBDATA,8,2,0,0,(char*)tick_bits
};
/* The third value is a char * whatever the item kind, so the bitmap record needs a cast while
   plain text does not. The KMSUB item points to pane2 before its definition, which the extern
   declaration above permits. An item of kind 0 closes the list. */
Ktmitem pane1_item[] =
{
    { KMTEXT,BLACK,pane1_mitem_sym_0,(char*)NULL,'o',1 },
    { KMBMAP,BLACK,(char*)&pane1_bit1,(char*)NULL,0,2 },
    { KMSUB,BLACK,pane1_mitem_sym_0,(char*)&pane2,0,1 },
    { 0, NULL, NULL, (char*)NULL, 0, 0 }
};
Ktmpane pane1 =
{   120,80,GRAY,WHITE,DGRAY,SKANA,NULL,pane1_item
};
Ktmitem pane2_item[] =
{
    { 0, NULL, NULL, (char*)NULL, 0, 0 }
};
Ktmpane pane2 =
{   60,40,GRAY,WHITE,DGRAY,SKANA,NULL,pane2_item
};
Ktnmenu nmenu1 =
{   {KONMENU,0,1}, KMBTN,Button1Mask,200,10,80,24,2,SKANA,
    NULL,GRAY,BLACK,WHITE,DGRAY,&pane1,
    0,nmenu1_sub,nmenu1_sub,OFF,NULL,0
};

static char list1_item_sym_0[] = {"one"};
Ktlitem list1_item[] =
{
    { list1_item_sym_0,BLACK,WHITE,WHITE,BLACK,OFF,1L },
    { NULL,NULL,NULL,NULL,NULL,OFF,0 },
};
Ktlist list1 =
{   {KOLIST,0,1}, KLK|KLS,10,140,100,20,4,2,0,0,
    KLSR,KPL,SKANA,NULL,SKANA,list1_item,
    0,GRAY,WHITE,DGRAY,WHITE,BLACK,BLACK,GRAY,
    0,list1_sub,NULL,0
};

Ktsbar sbar1 =
{   {KOSBAR,0,1}, KBBT|KBTATE,300,10,16,100,20,
    LGRAY,GRAY,WHITE,DGRAY,sbar1_sub,0, 0
};

/* table: settings arrays, a two-dimensional cell array passed by cast */
static char tabl1_cset_titl_0[] = {"A"};
Ktcset tabl1_cset[2] =
{
    { 4,SKANA,tabl1_cset_titl_0,BLACK,KPM },
    { -1,0,NULL,NULL,0 }
};
Ktlset tabl1_lset[2] =
{
    { 1,SKANA,NULL,BLACK,KPM },
    { -1,0,NULL,NULL,0 }
};
static int tabl1_0;
/* The second dimension is the column count, here 1. The cast in tabl1 flattens the array row by
   row, so with one column the -1 row is element 1 of the flat list. */
Ktdset tabl1_dset[2][1] =
{
  {
    { KIDIN,4,SKANA,BLACK,KPR,KDDEC,0,(int *)&tabl1_0 }
  },
  {
    { -1,0,0,NULL,0,0,0,NULL }
  }
};
Kttable tabl1 =
{   {KOTABLE,0,1}, 10,200,8,20,6,3,1,0,
    GRAY,WHITE,DGRAY,BLACK,BLACK,
    0,0, tabl1_cset, tabl1_lset,
    (Ktdset *)tabl1_dset,
    tabl1_begin, tabl1_end, NULL
};

/* A short passed as int * through a cast: reading it as a full int would run past its two bytes,
   so KDSDEC must stay matched to this type. */
static short tabl2_0 = 3;
Ktdtset tabl2_cell[2][1] =
{
  {
    { KIDIN,4,1,SKANA,BLACK,WHITE,0x00000+KPL,0x00000+KTBMI,KDSDEC,0,
      KTBLUP,10.000000000,0.000000000,0,KTBNON,0,BLACK,KFINS,-1,-1,NULL,NULL,
      KTBDEF,0,0,0,0,OFF,OFF,0,0,BLACK,BLACK,
      (int *)&tabl2_0,0
    }
  },
  {
    { -1,0,0,0,0,0,0,0,0,0,
      0,0,0,0,0,0,0,0,0,0,0,0,
      0,0,0,0,0,0,0,0,0,0,0,
      (int *)0,0
    }
  }
};
int tabl2_cdat[] = { 4,-1 };
int tabl2_ldat[] = { 1,-1 };
Kttable2 tabl2 =
{   {KOTABLE2,0,1}, 10,260,1,8,20,6,2,tabl2_cdat,
    tabl2_ldat,0,0,0,0,0,0,WHITE,DGRAY,GRAY,
    (Ktdtset *)tabl2_cell,NULL,tabl2_scroll,tabl1_begin,tabl1_end,NULL
};

/* group, object tree and label table */
Ktobj *grp1[] =
{
    &text1.hed,
    &butn1.hed,
    NULL
};
Ktcomb comb1 =
{   {KOCOMB,0,1}, 5,5,grp1,NULL
};

/* Taking the address of hed gives every entry the type Ktobj *, so records of different kinds
   share one NULL-ended array. text1 and butn1 are listed here as well as in grp1. */
Ktobj   *win_tree[] =
{
    &text1.hed,
    &butn1.hed,
    &line1.hed,
    &kei1.hed,
    &nrect1.hed,
    &idata1.hed,
    &data31.hed,
    &nmenu1.hed,
    &list1.hed,
    &sbar1.hed,
    &tabl1.hed,
    &tabl2.hed,
    &comb1.hed,
    NULL
};
Ktlabel win_labels[] =
{
    { "text1",	&text1.hed },
    { "butn1",	&butn1.hed },
    { NULL,	NULL }
};

/* an application-style callback with a full prototype */
static int on_message(Ktcore *core, int id, Window from, char *info)
{
    (void)core; (void)id; (void)from; (void)info;
    return 0;
}

/* Being static, this and on_message would draw an unused-function warning if sample_main did not
   refer to them. */
static int on_close(Ktroot *root)
{
    (void)root;
    return 1;
}

/* Typical calls of an application; compiled, not run. */
int sample_main(void)
{
    Ktroot *root;
    Ktcore *core;
    CQcnt   q;
    int     w, h;

    if ((root = TKinit()) == NULL)
        return 1;
    TKlabelent(root, win_labels);
    if ((core = TKopen(root, (Window)0, &win)) == NULL)
        return 1;
    TKnotify(core, KMESG, on_message);
    TKnotify(core, KEXIT, win_msg);
    TKRnotify(root, on_close);
    /* KARRAY goes with a Ktobj ** and the 0 below with a single Ktobj *, so the third parameter
       has to accept both pointer types. */
    TKentry(core, KARRAY, win_tree);
    TKentry(core, 0, &text1.hed);
    TKdisplay(core, 2, NULL);
    TKentryArray(core, win_tree);
    TKgeometry(core, &idata1.hed, &w, &h, NULL, NULL);
    TKkeysw(core, &data31.hed, 1, -1, -1);
    core->psub = NULL;
    /* clos is tested first, as && keeps a NULL pointer from being followed to its type. */
    if (core->titl.clos != NULL && TKotype(core->titl.clos->type) == KOBUTN)
        TKsend(core, core->par, 100, (char *)&w, (int)sizeof w);
    /* CQenq is told the element size and returns storage that is filled in as a KtobjQ. The
       element taken off by CQdeq is then released with free. */
    CQini(&q);
    ((KtobjQ *)CQenq(&q, CQTAIL, (int)sizeof(KtobjQ)))->obj = &text1.hed;
    free(CQdeq(&q, NULL));
    TKclose(core);
    TKexit(root);
    return 0;
}

int main(void)
{
    return 0;
}
