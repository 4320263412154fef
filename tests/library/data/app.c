/*
 * app.c - a toolkit application built against an installed kitwin (its
 * headers from KITWIN/, its link line from pkg-config or find_package).
 * It opens a panel with a raised green box, waits for the panel's first
 * exposure, then prints the library's version text, the panel's window and
 * the pixel at the box's centre as the server has it, and ends.
 */
#include <stdio.h>

#include <KITWIN/TK.h>
#include <KITWIN/TKusr.h>

static Ktpanel panel = {
    KPROC, 20, 20, 200, 120, 1, 0, 0, 0,
    "app", "installed kitwin", NULL, "#255255255", "#000000000", "#128128128", 68
};

static Ktrect box = {{KORECT, NULL, 1}, 4, 40, 20, 120, 80, 3,
                     "#000255000", "#128255128", "#000128000"};
static Ktobj *objects[] = {(Ktobj *)&box, NULL};

static int shown;

static int first_expose(Ktcore *core)
{
    (void)core;
    shown = 1;
    return 2;
}

int main(void)
{
    Ktroot *root = TKinit();
    Ktcore *core;
    XImage *im;

    if (root == NULL)
        return 2;
    core = TKopen(root, 0, &panel);
    if (core == NULL)
        return 3;
    TKentry(core, KARRAY, objects);
    TKnotify(core, KVABL, (KTfunc)first_expose);
    while (!shown && TKevent(root) != 1)
        ;
    TKdisplay(core, 2, NULL);
    XSync(root->dis, False);
    im = XGetImage(root->dis, core->kit, 100, 60, 1, 1, AllPlanes, ZPixmap);
    if (im == NULL)
        return 4;
    printf("version %s\n", BrevixLibVer);
    printf("window 0x%lx\n", (unsigned long)core->kit);
    printf("pixel %06lx\n", XGetPixel(im, 0, 0) & 0xffffff);
    XDestroyImage(im);
    TKexit(root);
    return 0;
}
