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
// Two more runs of the plain program show how much of the toolkit's figure
// is the fonts that its start-up must hold (the X server reads and unpacks
// the three kanji fonts on every open): one that first loads the fonts the
// toolkit reports it loaded as the toolkit must (XLoadQueryFont, for the
// font slots' metrics), one that only opens them (XLoadFont, no reply; a
// lower bound for any program that holds them).  They run in the same
// rounds.
//
// Checked once before timing: all four paint the same pixels (a digest of
// the window after the first paint).  The same run gives the resident set
// of the toolkit and the plain program after the first paint.  Prints
// ratios only.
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

/* Run a program with its arguments to its end; its standard output in *out
   when out is given, else discarded.  The exit status, or -1. */
int run(const std::vector<std::string> &argv, std::string *out)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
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
        execv(args[0], args.data());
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

double timed_run(const std::vector<std::string> &argv)
{
    double t0 = bench::now();
    int status = run(argv, nullptr);
    double t = bench::now() - t0;
    if (status != 0) {
        fprintf(stderr, "%s ended with status %d\n", argv[0].c_str(), status);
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
    std::vector<std::string> kit = {dir + "/bench_launch_kit"}, raw = {dir + "/bench_launch_raw"};

    /* the check runs: the same pixels, and the fonts the toolkit loaded */
    std::string kout;
    std::vector<std::string> check = kit;
    check.push_back("--check");
    if (run(check, &kout) != 0) {
        fprintf(stderr, "the toolkit's launch program failed\n");
        return 1;
    }
    std::vector<std::string> names;
    size_t at = kout.find("\nfonts");
    if (at == std::string::npos) {
        fprintf(stderr, "no font list from the toolkit's launch program\n");
        return 1;
    }
    std::string list = kout.substr(at + 7);
    for (size_t i = 0; i < list.size();) {
        size_t e = list.find_first_of(" \n", i);
        if (e == std::string::npos)
            e = list.size();
        if (e > i)
            names.push_back(list.substr(i, e - i));
        i = e + 1;
    }
    if (names.empty()) {
        fprintf(stderr, "the toolkit loaded no fonts\n");
        return 1;
    }
    std::vector<std::string> loads = raw, opens = raw;
    loads.push_back("--load");
    opens.push_back("--open");
    loads.insert(loads.end(), names.begin(), names.end());
    opens.insert(opens.end(), names.begin(), names.end());

    const std::vector<std::string> *progs[4] = {&kit, &raw, &loads, &opens};
    std::string outs[4];
    outs[0] = kout;
    char digest[4][64];
    long rss[4];
    for (int p = 0; p < 4; p++) {
        check = *progs[p];
        check.insert(check.begin() + 1, "--check");
        if (p > 0 && run(check, &outs[p]) != 0) {
            fprintf(stderr, "a plain launch program failed\n");
            return 1;
        }
        if (sscanf(outs[p].c_str(), "digest %63s rss %ld", digest[p], &rss[p]) != 2) {
            fprintf(stderr, "no report from a launch program\n");
            return 1;
        }
        if (p > 0 && strcmp(digest[p], digest[0]) != 0) {
            fprintf(stderr, "the baseline's pixels differ from the toolkit's\n");
            return 1;
        }
    }

    for (int i = 0; i < kWarmup; i++)
        for (const auto *p : progs)
            timed_run(*p);
    /* each round runs the four in a turning order */
    std::vector<double> t[4];
    for (int i = 0; i < kRounds; i++)
        for (int j = 0; j < 4; j++) {
            int p = (i + j) % 4;
            t[p].push_back(timed_run(*progs[p]));
        }
    printf("1000 push buttons with text labels, %d interleaved rounds (median of per-round"
           " ratios)\n", kRounds);
    printf("launch to first paint, toolkit / raw Xlib: %.2f\n", bench::median_ratio(t[0], t[1]));
    printf("resident set after first paint, toolkit / raw Xlib: %.2f\n",
           rss[1] > 0 ? (double)rss[0] / (double)rss[1] : 0.0);
    printf("raw Xlib also loading the toolkit's %zu start-up fonts with metrics / raw Xlib: %.2f\n",
           names.size(), bench::median_ratio(t[2], t[1]));
    printf("raw Xlib only opening them / raw Xlib: %.2f\n", bench::median_ratio(t[3], t[1]));
    printf("toolkit / raw Xlib loading its fonts: %.2f\n", bench::median_ratio(t[0], t[2]));
    return 0;
}
