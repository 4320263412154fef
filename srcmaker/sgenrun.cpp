/*
 * sgenrun.cpp - sgen-run, the driver that runs srcmaker's engine without
 * its windows, for the test suite:
 *
 *   sgen-run main DIR NAME MAIN SOTAI ANSWER FLAG:PATH...
 *   sgen-run make DIR NAME EXE MAKEFILE PLATFORM CC SOTAI ANSWER FLAG:PATH...
 *
 * FLAG:PATH entries make the selection in order (FLAG 0, 1 or 2; PATH a
 * design file, split at its last "/", a relative directory made absolute
 * against the current one).  ANSWER (1 yes, 2 no, 3 cancel) answers the
 * overwrite question, and "asked ANSWER" goes to standard error each time
 * it is asked.  Exit status: 0 when the engine returned 0, 1 for another
 * status, 2 for a usage error.
 */
#include "srcmaker.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

int answer = 3;

int ask(const char *msg)
{
    (void)msg;
    fprintf(stderr, "asked %d\n", answer);
    return answer;
}

int usage()
{
    fprintf(stderr,
            "usage: sgen-run main DIR NAME MAIN SOTAI ANSWER FLAG:PATH...\n"
            "       sgen-run make DIR NAME EXE MAKEFILE PLATFORM CC SOTAI ANSWER FLAG:PATH...\n");
    return 2;
}

/* A whole-string integer in [lo, hi]. */
bool number(const char *s, int lo, int hi, int *out)
{
    char *end;
    long v = strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi)
        return false;
    *out = (int)v;
    return true;
}

char *dup(const std::string &s)
{
    char *p;
    if (PR_malloc((void **)&p, (int)s.size() + 1, "selection text") != 0)
        exit(1);
    memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

/* The selection from FLAG:PATH arguments; false for a malformed one. */
bool selection(int argc, char **argv)
{
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return false;
    for (int i = 0; i < argc; i++) {
        const char *colon = strchr(argv[i], ':');
        if (!colon)
            return false;
        int flag;
        if (!number(std::string(argv[i], colon - argv[i]).c_str(), 0, 2, &flag))
            return false;
        std::string path = colon + 1, dir, name;
        size_t slash = path.rfind('/');
        if (slash == std::string::npos) {
            dir = cwd;
            name = path;
        } else {
            dir = slash == 0 ? std::string("/") : path.substr(0, slash);
            name = path.substr(slash + 1);
            if (dir[0] != '/')
                dir = std::string(cwd) + "/" + dir;
        }
        Q_REC_INFI *r;
        if (PR_malloc((void **)&r, sizeof *r, "selection entry") != 0)
            return false;
        r->flag = flag;
        r->path = dup(dir);
        r->name = dup(name);
        if (PR_enq(-1, &bf_headinfi, r) != 0)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    pr_ask_hook = ask;
    int st;
    if (strcmp(argv[1], "main") == 0) {
        int mainct;
        if (argc < 7 || !number(argv[4], 0, 1, &mainct) || !number(argv[5], 0, 1, &fg_sotai) ||
            !number(argv[6], 1, 3, &answer) || !selection(argc - 7, argv + 7))
            return usage();
        st = pr_sgen_main(argv[2], argv[3], &bf_headinfi, mainct);
    } else if (strcmp(argv[1], "make") == 0) {
        if (argc < 10 || !number(argv[6], 0, 4, &fg_M_option) || !number(argv[7], 0, 1, &fg_M_cc) ||
            !number(argv[8], 0, 1, &fg_sotai) || !number(argv[9], 1, 3, &answer) ||
            !selection(argc - 10, argv + 10))
            return usage();
        int option = fg_M_option, cc = fg_M_cc, sotai = fg_sotai;
        st = pr_usr_read();
        if (st == 0) {
            fg_M_option = option;
            fg_M_cc = cc;
            fg_sotai = sotai;
            st = pr_M_make_exec(argv[2], argv[3], argv[4], argv[2], argv[5]);
        }
        if (st != 0)
            PR_err_msg(st);
    } else {
        return usage();
    }
    PR_initq(3, &bf_headinfi);
    fflush(stdout);
    return st == 0 ? 0 : 1;
}
