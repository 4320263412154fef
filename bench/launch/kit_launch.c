/*
 * kit_launch.c - a toolkit program that opens a panel with 1000 push
 * buttons with text labels and ends after its first full paint.  The
 * launch benchmark times the whole process; with --check it prints a
 * digest of the painted window and its resident set before it ends.
 */
#include "TK.h"
#include "launch.h"

static Ktbutn butns[LAUNCH_BUTTONS];
static char labels[LAUNCH_BUTTONS][8];
static char bg[] = LAUNCH_BG, bd[] = LAUNCH_TEXT, face[] = LAUNCH_FACE;
static char light[] = LAUNCH_LIGHT, dark[] = LAUNCH_DARK, text[] = LAUNCH_TEXT;
static char name[] = "launch";

/* The first exposure: everything entered has been drawn. */
static int painted(Ktcore *core)
{
    (void)core;
    return 1;
}

int main(int argc, char **argv)
{
    int check = argc > 1 && strcmp(argv[1], "--check") == 0;
    Ktroot *root = TKinit();
    if (!root)
        return 2;
    Ktpanel panel = {KWORK, 0, 0, LAUNCH_W, LAUNCH_H, 0, 0, 0, 0, name, NULL, NULL,
                     bg, bd, NULL, 0};
    Ktcore *core = TKopen(root, 0, &panel);
    if (!core)
        return 2;
    for (int i = 0; i < LAUNCH_BUTTONS; i++) {
        Ktbutn *b = &butns[i];
        b->hed.type = KOBUTN;
        b->hed.flag = 1;
        launch_place(i, &b->x, &b->y);
        b->w = LAUNCH_BW;
        b->h = LAUNCH_BH;
        b->wh = LAUNCH_WH;
        b->font = 0;
        launch_label(i, labels[i], sizeof labels[i]);
        b->sym = labels[i];
        b->pc1 = b->pc2 = face;
        b->hc1 = light;
        b->hc2 = dark;
        b->sc1 = b->sc2 = text;
        TKentry(core, 0, b);
    }
    TKnotify(core, KVABL, (KTfunc)painted);
    while (TKevent(root) != 1)
        ;
    XSync(root->dis, False);
    if (check) {
        launch_report(root->dis, core->kit);
        printf("fonts");
        for (int i = 0; i < 6; i++)
            if (root->fnt[i].fid && root->fnt[i].name)
                printf(" %s", root->fnt[i].name);
        printf("\n");
        fflush(stdout);
    }
    TKexit(root);
    return 0;
}
