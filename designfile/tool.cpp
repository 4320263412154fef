/*
 * tool.cpp - brevix-design, designfile's loading from the command line.
 *
 *   brevix-design load DESIGN WORKDIR
 *
 * reads DESIGN as the builder's load does and writes WORKDIR (made 0700
 * with OBJ, DEF and TPL): the window's record, every further block's
 * record and LOAD2 listing them in file order.  Exit status 0 when the
 * whole file was read; 1 with one message naming file, line and reason
 * on standard error, and no WORKDIR left, otherwise.
 */
#include "designfile.h"

#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 4 || strcmp(argv[1], "load") != 0) {
        fprintf(stderr, "usage: brevix-design load DESIGN WORKDIR\n");
        return 2;
    }
    char msg[1024];
    if (pr_design_load_dir(argv[2], argv[3], msg, sizeof msg) != 0) {
        fflush(stdout);
        fprintf(stderr, "brevix-design: %s\n", msg);
        return 1;
    }
    return 0;
}
