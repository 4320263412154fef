/*
 * kitmod024.cpp - the Japanese input front end, X input method support and
 * the status line.
 *
 * So far only what display start-up, panel opening and shut-down call,
 * and the hooks of fields taking and giving up input: no input method is
 * opened yet, so a display has none and panels get no input context.
 */
#include "kitmod.h"

#include <cstdlib>

KIT_MODULE_VERSION(kitmod024, "Version 3.0.13-080215  Update '08.02.15");

/* Hooks called with (panel, field) when a field takes or gives up the
   keyboard input. */
int (*KTinon)(Ktcore *core, Ktobj *obj) = NULL;
int (*KTinoff)(Ktcore *core, Ktobj *obj) = NULL;

/* TKinext -- set the hooks called when a field takes or gives up input. */
void TKinext(int (*inon)(Ktcore *core, Ktobj *obj), int (*inoff)(Ktcore *core, Ktobj *obj))
{
    KTinon = inon;
    KTinoff = inoff;
}

/*
 * TKximinit --
 *      Open the display's input method.  None is opened yet: NULL.
 */
Ktxim *TKximinit(Ktroot *root)
{
    (void)root;
    return NULL;
}

/*
 * TKximdelete --
 *      Close an input method: the method itself, its font sets, its text
 *      buffer and the record; the display's xim is cleared.  Nothing for
 *      NULL.
 */
void TKximdelete(Ktroot *root, Ktxim *xim)
{
    if (!xim)
        return;
    if (xim->im)
        XCloseIM(xim->im);
    if (root && root->dis)
        for (XFontSet fs : xim->fs)
            if (fs)
                XFreeFontSet(root->dis, fs);
    free(xim->buff);
    free(xim);
    if (root && root->xim == xim)
        root->xim = NULL;
}

/*
 * TKxicinit --
 *      The input context of a panel: NULL without an input method or when
 *      the panel has one already.  Since no input method is opened yet, the
 *      result is always NULL.
 */
XIC TKxicinit(Ktroot *root, Ktcore *core)
{
    (void)root;
    (void)core;
    return NULL;
}
