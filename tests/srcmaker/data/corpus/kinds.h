/*
 * Declares the tree, label table, panel and objects that kinds.c defines.
 */
#ifndef _kinds_h
#define _kinds_h
#include    <KITWIN/TK.h>
#include    <KITWIN/TKusr.h>
    extern  Ktobj   *kindswin_tree[];
    extern  Ktlabel kindswin_labels[];
    extern  Ktpanel kindswin;
    extern  Ktrect  kface;
    extern  Ktbutn  kb1;
    extern  Ktbutn  kb2;
#endif
