/*
 * tool.cpp - brevix-design, designfile's loading and saving from the
 * command line.
 *
 *   brevix-design load DESIGN WORKDIR
 *
 * reads DESIGN as the builder's load does and writes WORKDIR (made 0700
 * with OBJ, DEF and TPL): the window's record, every further block's
 * record and LOAD2 listing them in file order.  Exit status 0 when the
 * whole file was read; 1 with one message naming file, line and reason
 * on standard error, and no WORKDIR left, otherwise.
 *
 *   brevix-design roundtrip DESIGN OUTBASE
 *
 * loads DESIGN into a private work directory of the current directory
 * and saves it again under OUTBASE (OUTBASE.inf, .c, .h, and .BAK when
 * DESIGN is OUTBASE.inf), as an editing that ends with a save does.
 * Exit status 0: everything written; 1: nothing written, earlier files
 * keep their bytes; 2: the design file written, the C source and header
 * refused (the earlier ones kept).  1 and 2 with a message on standard
 * error.  Needs DISPLAY: the lists take font heights from the display.
 */
#include "designfile.h"

#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "load") == 0) {
        char msg[1024];
        if (pr_design_load_dir(argv[2], argv[3], msg, sizeof msg) != 0) {
            fflush(stdout);
            fprintf(stderr, "brevix-design: %s\n", msg);
            return 1;
        }
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "roundtrip") == 0) {
        if (!TKinit()) {
            fprintf(stderr, "brevix-design: cannot open the display\n");
            return 1;
        }
        char msg[1024];
        int r = pr_design_roundtrip(argv[2], argv[3], msg, sizeof msg);
        fflush(stdout);
        if (r != 0)
            fprintf(stderr, "brevix-design: %s\n", msg);
        return r;
    }
    fprintf(stderr, "usage: brevix-design load DESIGN WORKDIR\n"
                    "       brevix-design roundtrip DESIGN OUTBASE\n");
    return 2;
}
