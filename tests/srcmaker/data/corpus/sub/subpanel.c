/*  This source file is created by Brevix.                         */
/*  Don't modify this.                                             */

#include    <KITWIN/TK.h>
#include    <KITWIN/TKusr.h>
#include    "subpanel.h"
    /* Builds a panel with a single button as static data, entered in a label table and a tree that
       both end in NULL. */
    extern  int sub_press();

    static char subwin_apl[] = {"subapp"};
    Ktpanel subwin =
    {   KPROC,0,0,120,80,1,ON,OFF,ON,
        subwin_apl,NULL,NULL,
        GRAY,BLACK,GRAY, XC_num_glyphs
    };
    static char subb_sym[] = {"OK"};
    /* Only the first callback slot is filled; the second is NULL, so sub_press is the one callback
       to link. */
    Ktbutn  subb =
    {   {KOBUTN,0,1}, KBMOM,10,10,80,30,2,
        SKANA,subb_sym,GRAY,DGRAY,WHITE,BLACK,BLACK,WHITE,
        0,sub_press,NULL,0,0,0
    };
    Ktlabel subwin_labels[] =
    {
        { "subb",	&subb.hed },
        { NULL,	NULL }
    };
    Ktobj   *subwin_tree[] =
    {
        &subb.hed,
        NULL
    };
