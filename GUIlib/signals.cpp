/*
 * signals.cpp - the builder's signal handlers.
 *
 * The handlers only reap and record: a dead child's process id is kept in
 * a small ring that the program's event loop empties (pr_child_reaped)
 * when it next has control, and the alarm tick re-arms itself.  No
 * handler calls the toolkit.
 */
#include "guilib.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kRing = 64;
volatile sig_atomic_t ring[kRing];
volatile sig_atomic_t head = 0;  /* next slot the handler writes */
volatile sig_atomic_t tail = 0;  /* next slot the loop reads */

}  // namespace

/*
 * sigchild --
 *      SIGCHLD: reap every child that has ended, record each process id
 *      (the oldest are dropped when the loop falls 64 behind) and install
 *      the handler again.
 */
void sigchild(int sig)
{
    (void)sig;
    int saved = errno;
    pid_t pid;
    int status;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        int h = head;
        ring[h] = (sig_atomic_t)pid;
        head = (h + 1) % kRing;
        if (head == tail)
            tail = (tail + 1) % kRing;
    }
    signal(SIGCHLD, sigchild);
    errno = saved;
}

/* sigalrm -- SIGALRM: install the handler again and arm the next tick in
   10 seconds. */
void sigalrm(int sig)
{
    (void)sig;
    int saved = errno;
    signal(SIGALRM, sigalrm);
    alarm(10);
    errno = saved;
}

int pr_child_reaped(void)
{
    if (tail == head)
        return 0;
    int pid = ring[tail];
    tail = (tail + 1) % kRing;
    return pid;
}
