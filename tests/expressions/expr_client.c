/* Evaluates its first argument with TKexpression, top-level when the
   second argument is 1, without a display, and prints the result. */
#include <KITWIN/TK.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    double v = 0;
    int r;
    if (argc < 3)
        return 2;
    r = TKexpression(NULL, NULL, argv[1], &v, atoi(argv[2]));
    if (r == 0)
        printf("result 0 %g\n", v);
    else
        printf("result %d\n", r);
    return 0;
}
