// How the cost of wide tables and long edit pictures grows with their
// size: entering (building and drawing) a first-form table of 1000, 10000
// and 100000 columns with a title and a cell per column, and formatting a
// typed data field (a mode-0 draw, which formats the value again) through
// pictures of 10^4, 10^5 and 10^6 characters.  The smallest size of each
// series is the baseline measured in the same rounds: each line prints the
// median of per-round ratios of its time to the baseline's, beside the
// ratio of the sizes; linear growth shows the two alike.  Never bare
// times, nothing asserted.  Every timed section starts and ends with the
// server idle.  The heap keeps the memory a removed table gave back
// (malloc's trim and top pad), so that the page faults of growing it
// again, which cost far more than the layout on this kind of machine, are
// paid once and not timed in every round.
#include "bench.h"
#include "harness.h"
#include "toolkit.h"
#include "TK.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kRounds = 5;

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kLight[] = "#230230230";
char kDark[] = "#100100100";
char kTitle[] = "c";

using kt::pump;

// A first-form table of n columns of one unit, one line, a title band and
// one integer cell per column.
struct Wide {
    std::vector<Ktcset> cols;
    std::vector<Ktlset> lines;
    std::vector<Ktdset> cells;
    std::vector<int> data;
    Kttable t;
    explicit Wide(int n)
    {
        cols.assign((size_t)n, Ktcset{1, 0, kTitle, kBlack, 0});
        cols.push_back({-1, 0, nullptr, nullptr, 0});
        lines.push_back({1, 0, nullptr, kBlack, 0});
        lines.push_back({-1, 0, nullptr, nullptr, 0});
        data.assign((size_t)n, 7);
        for (int k = 0; k < n; k++)
            cells.push_back({1, 1, 0, kBlack, 2, 0, 0, &data[(size_t)k]});
        cells.push_back({-1, 0, 0, nullptr, 0, 0, 0, nullptr});
        memset(&t, 0, sizeof t);
        t.hed.type = KOTABLE;
        t.hed.flag = 1;
        t.x = 10;
        t.y = 10;
        t.mw = 10;
        t.mh = 20;
        t.vw = 40;
        t.vh = 4;
        t.ctc = 1;
        t.pc = kWhite;
        t.tc = kLight;
        t.bc = kDark;
        t.vc = kBlack;
        t.hc = kBlack;
        t.cset = cols.data();
        t.lset = lines.data();
        t.dset = cells.data();
    }
};

void report(const char *what, const std::vector<long> &sizes,
            const std::vector<std::vector<double>> &times)
{
    for (size_t i = 1; i < sizes.size(); i++)
        printf("%s %ld: %.2f times the time of %ld (sizes %.0f : 1)\n", what, sizes[i],
               bench::median_ratio(times[i], times[0]), sizes[0],
               (double)sizes[i] / (double)sizes[0]);
}

}  // namespace

int main()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 256 << 20);
    kt::display24();
    Ktroot *root = TKinit();
    if (!root) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Ktpanel desc;
    memset(&desc, 0, sizeof desc);
    desc.type = KWORK;
    desc.ww = 600;
    desc.wh = 300;
    desc.bg = kWhite;
    desc.bd = kBlack;
    Ktcore *core = TKopen(root, 0, &desc);
    if (!core || !kt::wait_for([&] {
            pump(root);
            return core->stat == 1 && core->inf->flv == 1;
        })) {
        fprintf(stderr, "cannot open the panel\n");
        return 1;
    }
    Display *dis = root->dis;

    /* tables: enter (build and draw), then remove outside the clock */
    std::vector<long> columns = {1000, 10000, 100000};
    std::vector<std::vector<double>> entry(columns.size());
    for (int round = 0; round < kRounds; round++) {
        for (size_t i = 0; i < columns.size(); i++) {
            Wide w((int)columns[i]);
            entry[i].push_back(bench::timed_idle({dis}, [&] { TKentry(core, 0, &w.t); }));
            if (!w.t.inf) {
                fprintf(stderr, "the table of %ld columns was not built\n", columns[i]);
                return 1;
            }
            TKdelete(core, 0, &w.t);
            pump(root);
        }
    }
    report("table entry, columns", columns, entry);

    /* pictures: "9" and separators, formatted by a mode-0 draw */
    std::vector<long> lengths = {10000, 100000, 1000000};
    std::vector<std::string> pictures;
    for (long n : lengths)
        pictures.push_back("9" + std::string((size_t)n - 1, ','));
    std::vector<std::vector<double>> format(lengths.size());
    static int value = 7;
    for (int round = 0; round < kRounds; round++) {
        for (size_t i = 0; i < lengths.size(); i++) {
            Ktdata3 f;
            memset(&f, 0, sizeof f);
            f.hed.type = KODATA3;
            f.hed.flag = 1;
            f.mode = 1;
            f.x = 10;
            f.y = 150;
            f.w = 200;
            f.h = 24;
            f.c = 20;
            f.line = 1;
            f.fc = kBlack;
            f.bc = kWhite;
            f.hc = kLight;
            f.sc = kDark;
            f.type = 0;
            f.idec = -1;
            f.fmt = &pictures[i][0];
            f.data = &value;
            TKentry(core, 0, &f);
            format[i].push_back(bench::timed_idle({dis}, [&] { TKdisplay(core, 0, &f); }));
            TKdelete(core, 0, &f);
            pump(root);
        }
    }
    report("picture format, characters", lengths, format);
    TKclose(core);
    TKexit(root);
    return 0;
}
