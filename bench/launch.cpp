// Launch to first paint: a toolkit program that opens a panel with 1000
// push buttons with text labels and ends after its first full paint
// (launch/kit_launch.c), against a plain Xlib program that draws the same
// pixels (launch/raw_launch.c).  Whole processes are timed, from fork to
// reaping, on a private Xvfb started with -noreset (without it the server
// resets when its last client leaves and the next client waits for it).
// The two run interleaved, round by round, the first of each pair
// alternating; the figure is the median of the per-round ratios.
//
// Both run in an empty private directory that is also their HOME, without
// KTFONT and KTKEYMAP, so that no font or key map file of the caller's
// changes what the toolkit loads.
//
// Checked once before timing: both programs paint the same pixels (a
// digest of the window after the first paint).  The same run gives the
// resident set of each after its first paint.  Prints ratios only.
#include "bench.h"
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int kRounds = 41;
const int kWarmup = 3;

std::string here()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string s(buf);
    return s.substr(0, s.rfind('/'));
}

/* Run a program to its end; its standard output in *out when out is given,
   else discarded.  The exit status, or -1. */
int run(const std::string &prog, bool check, std::string *out)
{
    int fds[2] = {-1, -1};
    if (out && pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int o = out ? fds[1] : open("/dev/null", O_WRONLY);
        dup2(o, 1);
        if (out) {
            close(fds[0]);
            close(fds[1]);
        }
        const char *arg = check ? "--check" : nullptr;
        execl(prog.c_str(), prog.c_str(), arg, (char *)nullptr);
        _exit(127);
    }
    if (out) {
        close(fds[1]);
        char buf[256];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            out->append(buf, (size_t)n);
        close(fds[0]);
    }
    int status;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/* The programs' private directory, removed when the benchmark ends. */
char home[] = "/tmp/kt-launch-XXXXXX";

void remove_home()
{
    if (chdir("/") == 0)
        rmdir(home);
}

double timed_run(const std::string &prog)
{
    double t0 = bench::now();
    int status = run(prog, false, nullptr);
    double t = bench::now() - t0;
    if (status != 0) {
        fprintf(stderr, "%s ended with status %d\n", prog.c_str(), status);
        exit(1);
    }
    return t;
}

}  // namespace

int main()
{
    kt::display24();     /* a private Xvfb with -noreset; DISPLAY names it */
    std::string dir = here();
    if (!mkdtemp(home) || chdir(home) != 0) {
        fprintf(stderr, "cannot make a private directory\n");
        return 1;
    }
    atexit(remove_home);
    setenv("HOME", home, 1);
    unsetenv("KTFONT");
    unsetenv("KTKEYMAP");
    std::string kit = dir + "/bench_launch_kit", raw = dir + "/bench_launch_raw";

    std::string kout, rout;
    if (run(kit, true, &kout) != 0 || run(raw, true, &rout) != 0) {
        fprintf(stderr, "a launch program failed\n");
        return 1;
    }
    char kd[64] = "", rd[64] = "";
    long krss = 0, rrss = 0;
    if (sscanf(kout.c_str(), "digest %63s rss %ld", kd, &krss) != 2 ||
        sscanf(rout.c_str(), "digest %63s rss %ld", rd, &rrss) != 2) {
        fprintf(stderr, "no report from the launch programs\n");
        return 1;
    }
    if (strcmp(kd, rd) != 0) {
        fprintf(stderr, "the baseline's pixels differ from the toolkit's\n");
        return 1;
    }

    for (int i = 0; i < kWarmup; i++) {
        timed_run(kit);
        timed_run(raw);
    }
    std::vector<double> k, r;
    for (int i = 0; i < kRounds; i++) {
        if (i % 2) {
            r.push_back(timed_run(raw));
            k.push_back(timed_run(kit));
        } else {
            k.push_back(timed_run(kit));
            r.push_back(timed_run(raw));
        }
    }
    printf("1000 push buttons with text labels, %d interleaved rounds (median of per-round"
           " ratios)\n", kRounds);
    printf("launch to first paint, toolkit / raw Xlib: %.2f\n", bench::median_ratio(k, r));
    printf("resident set after first paint, toolkit / raw Xlib: %.2f\n",
           rrss > 0 ? (double)krss / (double)rrss : 0.0);
    return 0;
}
