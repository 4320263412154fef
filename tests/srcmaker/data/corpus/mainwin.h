/*
 * Declares the tree, label table, panel, objects and group array that mainwin.c defines.
 */
#ifndef _mainwin_h
#define _mainwin_h
#include    <KITWIN/TK.h>
#include    <KITWIN/TKusr.h>
    extern  Ktobj   *mainwin_tree[];
    extern  Ktlabel mainwin_labels[];
    extern  Ktpanel mainwin;
    extern  Ktrect  face;
    extern  Ktbutn  okb;
    extern  Ktpoit  pad;
    extern  Ktobj *grp[];
#endif
