/*
 * sender_program.c - a program that sends COUNT messages with id 1 and the
 * payload TEXT (with its NUL) to window WINDOW and ends at once:
 *
 *   sender_program panel WINDOW COUNT TEXT     from a panel of its own,
 *                                              then shuts its display down
 *   sender_program nopanel WINDOW COUNT TEXT   without a panel, then exits
 *
 * It prints "sent N", the number of sends that returned 0.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TK.h"

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    Window to = (Window)strtoul(argv[2], NULL, 10);
    int count = atoi(argv[3]);
    char *text = argv[4];
    int len = (int)strlen(text) + 1;
    int sent = 0;
    if (strcmp(argv[1], "panel") == 0) {
        Ktroot *root = TKinit();
        Ktpanel d;
        Ktcore *c;
        if (!root)
            return 3;
        memset(&d, 0, sizeof d);
        d.type = KWORK;
        d.ww = 20;
        d.wh = 20;
        c = TKuopen(root, 0, &d);
        if (!c)
            return 4;
        for (int i = 0; i < count; i++)
            sent += TKsend(c, to, 1, text, len) == 0;
        TKexit(root);
    } else {
        for (int i = 0; i < count; i++)
            sent += TKsend(NULL, to, 1, text, len) == 0;
    }
    printf("sent %d\n", sent);
    fflush(stdout);
    exit(0);
}
