// Cost of the builder's object record files against plain I/O of the same
// bytes: 10,000 record files of mixed kinds (texts, lines, rectangles,
// buttons, menus, tables, lists, data fields and second-form tables) are
// each written through their writer into a new file and read back through
// their reader, and the baseline writes and reads the very same bytes with
// open/write/read/close.  Contenders run interleaved round by round in
// one directory; the figures are medians of the per-round ratios, overall
// and per kind.  Prints ratios only.
#include "gui000.h"
#include "gui010.h"
#include "bench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The toolkit's writers take plain char pointers, so string literals need this cast. It only
// removes the const: the bytes stay read-only, and a callee that wrote through the pointer would
// have undefined behaviour.
char *S(const char *s) { return const_cast<char *>(s); }

/* Release what the readers allocated, except the colour registry. */
void release()
{
    // Both the registry's nodes and the data they point to go into the set. The registry outlives
    // a single record file, so freeing either part would leave tb_color_head with dangling
    // pointers.
    std::set<char *> keep;
    for (ST_Q_RECORD *q = tb_color_head.top; q; q = q->next) {
        keep.insert((char *)q);
        keep.insert(q->dat);
    }
    // Addresses are gathered first and freed in a second loop, so the walk never depends on what
    // pr_free does to the list it is following.
    std::vector<char *> made;
    for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; r = r->next)
        if (!keep.count(r->adr))
            made.push_back(r->adr);
    for (char *p : made)
        pr_free(p, nullptr);
}

// One record kind as a writer and reader pair. Both return 0 on success, and main counts other
// results as failures. A kind's position in the vector is also its index into bytes, rec_kind and
// raw_kind.
struct Kind {
    const char *name;
    std::function<int(FILE *)> write;
    std::function<int(FILE *)> read;
};

std::vector<Kind> kinds()
{
    // These are static because the lambdas run long after kinds() has returned. Being static, they
    // are also usable in the lambdas without a capture.
    static char text[] = "a line of text of some length";
    static Ktptdt pts[20];
    static char value[] = "value";
    static char *csym[5] = {S("A"), S("B"), S("C"), S("D"), S("E")};
    std::vector<Kind> k;
    k.push_back({"TEXT",
                 [](FILE *fp) {
                     // The default is copied before it is changed, so the shared tb_text_def entry
                     // stays as it was for later calls.
                     Kttext o = tb_text_def[0];
                     o.text = text;
                     return pr_text_write(fp, &o, S("text"));
                 },
                 [](FILE *fp) { ST_FIL_TEXT d; return pr_text_read(fp, &d); }});
    k.push_back({"LINE",
                 [](FILE *fp) {
                     Ktline o = tb_line_def[0];
                     // The count must not exceed the length of pts, which holds 20 points.
                     o.pc = 20;
                     o.pt = pts;
                     return pr_line_write(fp, &o, S("line"));
                 },
                 [](FILE *fp) { ST_FIL_LINE d; return pr_line_read(fp, &d); }});
    k.push_back({"RECT", [](FILE *fp) { return pr_rect_write(fp, &tb_rect_def[3], S("rect")); },
                 [](FILE *fp) { ST_FIL_RECT d; return pr_rect_read(fp, &d); }});
    k.push_back({"BUTN",
                 [](FILE *fp) {
                     return pr_button_write(fp, &tb_button_def[0], S("button"),
                                            tb_button_def[0].sym, S("on"), S("off"), S("B1"));
                 },
                 [](FILE *fp) { ST_FIL_BUTN d; return pr_button_read(fp, &d); }});
    k.push_back({"MENU", [](FILE *fp) { return pr_menu_write(fp, &tb_menu_def[0], S("menu"), S("cb")); },
                 [](FILE *fp) { ST_FIL_MENU d; return pr_menu_read(fp, &d); }});
    k.push_back({"TABLE",
                 [](FILE *fp) { return pr_table_write(fp, &tb_table_def, S("table"), S("b"), S("e")); },
                 [](FILE *fp) { ST_FIL_TABLE d; return pr_table_read(fp, &d); }});
    k.push_back({"LIST",
                 [](FILE *fp) { return pr_list_write(fp, &tb_list_def[0], S("list"), S("L1"), S("cb")); },
                 [](FILE *fp) { ST_FIL_LIST d; return pr_list_read(fp, &d); }});
    k.push_back({"DATA3",
                 [](FILE *fp) {
                     Ktdata3 o = tb_data3_def[0];
                     o.data = (int *)value;
                     return pr_data3_write(fp, &o, S("data"), S("D1"), nullptr, nullptr, S("9"));
                 },
                 [](FILE *fp) { ST_FIL_DATA3 d; return pr_data3_read(fp, &d); }});
    k.push_back({"TABLE2",
                 [](FILE *fp) {
                     return pr_table2_write(fp, &tb_table2_def, S("table2"), nullptr, nullptr,
                                            nullptr, csym, nullptr);
                 },
                 [](FILE *fp) { ST_FIL_TABLE2 d; return pr_table2_read(fp, &d); }});
    return k;
}

// Returns the whole file, zero bytes included, since append is given the length. A file that
// cannot be opened gives an empty string, just as an empty file does.
std::string slurp(const std::string &path)
{
    std::string s;
    FILE *fp = fopen(path.c_str(), "rb");
    if (!fp)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
        s.append(buf, n);
    fclose(fp);
    return s;
}

}  // namespace

int main()
{
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char tmpl[] = "/tmp/brevix-bench-records-XXXXXX";
    if (!mkdtemp(tmpl)) {
        perror("mkdtemp");
        return 1;
    }
    std::string dir = tmpl;
    fl_free_check = 1;
    std::vector<Kind> ks = kinds();
    // 10000 / 5 gives 2000 files a round. The division must stay exact, or the total printed at
    // the end would no longer match the files made.
    const int kFiles = 10000, kRounds = 5, kPer = kFiles / kRounds;
    const int nk = (int)ks.size();
    std::vector<std::string> paths;
    for (int i = 0; i < kPer; i++)
        paths.push_back(dir + "/OBJ" + std::to_string(i));

    // the bytes of each kind's file, for the baseline
    std::vector<std::string> bytes(nk);
    for (int k = 0; k < nk; k++) {
        FILE *fp = fopen(paths[0].c_str(), "w+");
        if (!fp || ks[k].write(fp) != 0) {
            fprintf(stderr, "cannot write a %s record\n", ks[k].name);
            return 1;
        }
        fclose(fp);
        // Read only after fclose, which flushes the stdio buffer; before that the file could still
        // be short.
        bytes[k] = slurp(paths[0]);
        unlink(paths[0].c_str());
    }

    std::vector<double> rec_all, raw_all;
    std::vector<std::vector<double>> rec_kind(nk), raw_kind(nk);
    // The baseline reads each file with a single call, so a record must fit in these 65536 bytes
    // to pass its size check.
    std::vector<char> buf(1 << 16);
    int failures = 0;
    for (int round = 0; round < kRounds; round++) {
        std::vector<double> rec_t(nk, 0), raw_t(nk, 0);
        // record files through their writers and readers
        for (int i = 0; i < kPer; i++) {
            // Kinds take turns: with nine kinds and 2000 files, the first two get 223 files each
            // and the others 222. The baseline loop uses the same rule, so each kind's two sums
            // cover equally many files.
            int k = i % nk;
            double t0 = bench::now();
            FILE *fp = fopen(paths[i].c_str(), "w+");
            if (!fp || ks[k].write(fp) != 0)
                failures++;
            if (fp)
                fclose(fp);
            // Opened afresh instead of rewinding the first stream, so that both contenders pay for
            // two opens and two closes.
            fp = fopen(paths[i].c_str(), "r");
            if (!fp || ks[k].read(fp) != 0)
                failures++;
            if (fp)
                fclose(fp);
            rec_t[k] += bench::now() - t0;
            // Freeing and unlinking come after the clock has been read, so neither counts as
            // record cost.
            release();
            unlink(paths[i].c_str());
        }
        // the same bytes with plain write and read
        for (int i = 0; i < kPer; i++) {
            int k = i % nk;
            double t0 = bench::now();
            int fd = open(paths[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The size is cast to a signed type so that a result of -1 compares as a failure with
            // the same signedness. A negative fd skips the write altogether.
            if (fd < 0 || write(fd, bytes[k].data(), bytes[k].size()) != (ssize_t)bytes[k].size())
                failures++;
            if (fd >= 0)
                close(fd);
            fd = open(paths[i].c_str(), O_RDONLY);
            if (fd < 0 || read(fd, buf.data(), buf.size()) != (ssize_t)bytes[k].size())
                failures++;
            if (fd >= 0)
                close(fd);
            raw_t[k] += bench::now() - t0;
            unlink(paths[i].c_str());
        }
        // Times are summed over the kinds before dividing, so slow kinds weigh more. Two kinds at
        // 2 against 1 and 30 against 10 give 32 / 11, about 2.91, not the mean ratio 2.5.
        double a = 0, b = 0;
        for (int k = 0; k < nk; k++) {
            rec_kind[k].push_back(rec_t[k]);
            raw_kind[k].push_back(raw_t[k]);
            a += rec_t[k];
            b += raw_t[k];
        }
        // One entry per round goes into each vector, so equal indexes pair times from the same
        // round.
        rec_all.push_back(a);
        raw_all.push_back(b);
    }
    // rmdir removes only an empty directory, which is why each loop unlinks its files.
    rmdir(dir.c_str());
    // No ratios are printed after a failure, because a step that was skipped or cut short would
    // distort the times.
    if (failures) {
        fprintf(stderr, "%d record files failed\n", failures);
        return 1;
    }
    printf("record files: %d written and read, %d kinds, %d rounds\n", kFiles, nk, kRounds);
    printf("cost per record file against plain write/read of the same bytes: %.2fx\n",
           bench::median_ratio(rec_all, raw_all));
    for (int k = 0; k < nk; k++)
        printf("  %-7s %5zu bytes  %.2fx\n", ks[k].name, bytes[k].size(),
               bench::median_ratio(rec_kind[k], raw_kind[k]));
    return 0;
}
