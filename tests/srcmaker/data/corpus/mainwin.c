/*  This source file is created by Brevix.                         */
/*  Don't modify this.                                             */

#include    <KITWIN/TK.h>
#include    <KITWIN/TKusr.h>
#include    "mainwin.h"
    /* Builds a panel with a rectangle, a button and a Ktpoit object as static data, listed by name
       in one NULL-ended array and by address alone in another. Callbacks are declared here and
       defined elsewhere. */
    extern  int ok_on();
    extern  int ok_off();
    extern  int pad_hit();

    static char mainwin_apl[] = {"sgenapp"};
    Ktpanel mainwin =
    {   KPROC,0,0,240,160,1,ON,OFF,ON,
        mainwin_apl,NULL,NULL,
        GRAY,BLACK,GRAY, XC_num_glyphs
    };
    /* Takes the addresses of face and okb ahead of their definitions, which compiles because
       mainwin.h already declares both. It holds two of the three tree objects; pad is not in it. */
    Ktobj *grp[] =
    {
        &face.hed,
        &okb.hed,
        NULL
    };
    Ktrect  face =
    {   {KORECT,0,1}, KRBAR,20,20,60,40,0,
        RED,WHITE,BLACK
    };
    static char okb_sym[] = {"OK"};
    Ktbutn  okb =
    {   {KOBUTN,0,1}, KBMOM,120,20,80,30,2,
        SKANA,okb_sym,GRAY,DGRAY,WHITE,BLACK,BLACK,WHITE,
        0,ok_on,ok_off,0,0,0
    };
    Ktpoit  pad =
    {   {KOPOIT,0,1}, Button1Mask,10,100,50,40,0,pad_hit,0
    };
    Ktlabel mainwin_labels[] =
    {
        { "face",	&face.hed },
        { "okb",	&okb.hed },
        { "pad",	&pad.hed },
        { NULL,	NULL }
    };
    Ktobj   *mainwin_tree[] =
    {
        &face.hed,
        &okb.hed,
        &pad.hed,
        NULL
    };
