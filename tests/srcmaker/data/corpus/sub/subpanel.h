/*
 * Declares what subpanel.c defines, for use from other sources.
 */
#ifndef _subwin_h
#define _subwin_h
#include    <KITWIN/TK.h>
#include    <KITWIN/TKusr.h>
    extern  Ktobj   *subwin_tree[];
    extern  Ktlabel subwin_labels[];
    extern  Ktpanel subwin;
    extern  Ktbutn  subb;
#endif
