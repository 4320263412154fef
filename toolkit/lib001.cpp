/*
 * lib001.cpp - starting child programs.
 *
 * The builder's programs start each other with six decimal arguments: a
 * window id, x, y, width, height and one more number.  CWexec forks and
 * executes such a program, CWgetarg reads the numbers back in it.  A child
 * that fails to execute ends at once with status 127; it never runs the
 * parent's exit handlers nor flushes the parent's stdio buffers.
 */
#include "kitmod.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

KIT_MODULE_VERSION(lib001, "Version 3.0.13-080213  Update '08.02.13");

/*
 * CWfork --
 *      fork(), after flushing the program's stdio buffers so that nothing
 *      buffered is written twice.  On failure "!!! child process fork error
 *      [%d] !!!" is printed with errno.  Returns what fork returned.
 */
int CWfork(void)
{
    fflush(NULL);
    pid_t pid = fork();
    if (pid < 0) {
        printf("!!! child process fork error [%d] !!!\n", errno);
        fflush(stdout);
    }
    return (int)pid;
}

/*
 * CWexec --
 *      Start program path (searched in PATH when it has no slash) with the
 *      arguments wid ("%ld"), x, y, w, h and data ("%d").  The parent gets
 *      the child's pid, or -1 when the fork failed.  When the program cannot
 *      be executed the child prints "!!! child process execl error (%s)
 *      [%d] !!!" with path and errno and ends with status 127.
 */
int CWexec(char *path, Window wid, int x, int y, int w, int h, int data)
{
    char a[6][32];
    snprintf(a[0], sizeof a[0], "%ld", (long)wid);
    snprintf(a[1], sizeof a[1], "%d", x);
    snprintf(a[2], sizeof a[2], "%d", y);
    snprintf(a[3], sizeof a[3], "%d", w);
    snprintf(a[4], sizeof a[4], "%d", h);
    snprintf(a[5], sizeof a[5], "%d", data);
    int pid = CWfork();
    if (pid != 0)
        return pid;
    const char *p = path ? path : "";
    execlp(p, p, a[0], a[1], a[2], a[3], a[4], a[5], (char *)NULL);
    int e = errno;
    char line[512];
    int n = snprintf(line, sizeof line, "!!! child process execl error (%s) [%d] !!!\n", p, e);
    if (n > (int)sizeof line - 1)
        n = (int)sizeof line - 1;
    if (n > 0 && write(STDOUT_FILENO, line, (size_t)n) < 0) {
        /* nowhere else to report it */
    }
    _exit(127);
}

/*
 * CWgetarg --
 *      Read arguments 1 to 6 of a started program into wid, x, y, w, h and
 *      data, in this order; a NULL pointer skips its argument, arguments
 *      after the sixth are ignored, and an argument that is not a decimal
 *      number gives 0.  Returns argc - 1.
 */
int CWgetarg(int argc, char **argv, Window *wid, int *x, int *y, int *w, int *h, int *data)
{
    int *ints[5] = {x, y, w, h, data};
    for (int i = 1; i < argc && i <= 6 && argv; i++) {
        long v = 0;
        if (!argv[i] || sscanf(argv[i], "%ld", &v) != 1)
            v = 0;
        if (i == 1) {
            if (wid)
                *wid = (Window)v;
        } else if (ints[i - 2]) {
            *ints[i - 2] = (int)v;
        }
    }
    return argc - 1;
}
