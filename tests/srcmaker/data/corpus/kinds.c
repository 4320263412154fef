/*  This source file is created by Brevix.                         */
/*  Don't modify this.                                             */

#include    <KITWIN/TK.h>
#include    <KITWIN/TKusr.h>
#include    "kinds.h"
    /* Builds one panel, a rectangle and two buttons as static data. The objects are reached by the
       addresses of their hed members, held in two arrays that end in a NULL entry, one of which
       also pairs each with its name. The callbacks are only declared here and must be defined
       elsewhere for linking. */
    extern  int ok_on();
    extern  int kb_off();
    extern  int same_press();

    static char kindswin_apl[] = {"kindsapp"};
    Ktpanel kindswin =
    {   KPROC,0,0,240,160,1,ON,OFF,ON,
        kindswin_apl,NULL,NULL,
        GRAY,BLACK,GRAY, XC_num_glyphs
    };
    Ktrect  kface =
    {   {KORECT,0,1}, KRBAR,10,10,30,30,0,
        BLUE,WHITE,BLACK
    };
    static char kb1_sym[] = {"OK"};
    Ktbutn  kb1 =
    {   {KOBUTN,0,1}, KBMOM,120,20,80,30,2,
        SKANA,kb1_sym,GRAY,DGRAY,WHITE,BLACK,BLACK,WHITE,
        0,ok_on,kb_off,0,0,0
    };
    static char kb2_sym[] = {"OK"};
    /* One function fills both callback slots, so three declared callbacks cover the four slots of
       kb1 and kb2. */
    Ktbutn  kb2 =
    {   {KOBUTN,0,1}, KBMOM,120,60,80,30,2,
        SKANA,kb2_sym,GRAY,DGRAY,WHITE,BLACK,BLACK,WHITE,
        0,same_press,same_press,0,0,0
    };
    Ktlabel kindswin_labels[] =
    {
        { "kface",	&kface.hed },
        { "kb1",	&kb1.hed },
        { "kb2",	&kb2.hed },
        { NULL,	NULL }
    };
    Ktobj   *kindswin_tree[] =
    {
        &kface.hed,
        &kb1.hed,
        &kb2.hed,
        NULL
    };
