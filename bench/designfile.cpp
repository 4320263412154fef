// designfile's load and save of a whole design, in this process, against
// the same file work done with plain calls.  A design of mixed objects
// (texts, lines, rulings, rectangles, arcs, polygons, check boxes,
// buttons and input fields, after a window) is generated at two sizes:
// 300 and 3,000 objects, or those given on the command line
// ("bench_designfile 1000 10000").  The load
// reads the text into the work directory's record files and writes its
// lists; the baseline reads the same text and writes and reads back record
// files of the very sizes the load wrote.  The save turns every record
// into the design text, the C source and the header, each put in place
// after fsync; the baseline reads those records and writes and syncs
// files of the sizes the save wrote.  Contenders run interleaved round by
// round.  Prints, per size, the medians of the per-round ratios, and the
// growth of the per-object cost from the small to the large design
// (linear: near 1).  Never bare times.
#include "designfile.h"
#include "bench.h"
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string kv(const std::string &k, const std::string &v)
{
    std::string pad = k.size() < 19 ? std::string(19 - k.size(), ' ') : " ";
    return "    " + k + pad + v + "\n";
}

std::string block(const char *type, const std::string &body)
{
    return std::string("{\n") + kv(":Type", type) + body + "}\n";
}

std::string q(const std::string &s) { return "\"" + s + "\""; }

// The i-th object of the design: kinds in turn, labels unique.
std::string object(int i)
{
    std::string n = std::to_string(i), x = std::to_string(i % 600), y = std::to_string(i % 400);
    switch (i % 9) {
    case 0:
        return block("KOTEXT", kv(":Label", q("t" + n)) + kv(":Mode", "KTREV") + kv(":X", x) +
                                   kv(":Y", y) + kv(":Column", "13") + kv(":Line", "2") +
                                   kv(":TextColor", "RED") + kv(":BackColor", "WHITE") +
                                   kv(":Font", "6") + kv(":String", q("text " + n)));
    case 1: {
        std::string pts;
        for (int p = 0; p < 6; p++)
            pts += kv(":Data", std::to_string(p * 3) + " " + std::to_string(p * 2));
        return block("KOLINE", kv(":Label", q("l" + n)) + kv(":LineMode", "KLSING") +
                                   kv(":Function", "GXcopy") + kv(":PointMode", "KLORG") +
                                   kv(":LineType", "0") + kv(":LineColor", "BLACK") +
                                   kv(":PointCount", "6") + pts);
    }
    case 2:
        return block("KOKEI", kv(":Label", q("k" + n)) + kv(":Function", "GXcopy") +
                                  kv(":Mode", "KKTATE") + kv(":LineType", "0") +
                                  kv(":LineColor", "DGRAY") + kv(":X", x) + kv(":Y", y) +
                                  kv(":Length", "100") + kv(":Count", "4") + kv(":Delta", "12"));
    case 3:
        return block("KORECT", kv(":Label", q("r" + n)) + kv(":Mode", "KRBOX") + kv(":X", x) +
                                   kv(":Y", y) + kv(":Width", "70") + kv(":Height", "40") +
                                   kv(":FrameSize", "2") + kv(":Color1", "RED") +
                                   kv(":Color2", "BACK") + kv(":Color3", "WHITE"));
    case 4:
        return block("KOARC", kv(":Label", q("a" + n)) + kv(":Mode", "KACMB") +
                                  kv(":FillType", "KSLIC") + kv(":X", x) + kv(":Y", y) +
                                  kv(":Width", "30") + kv(":Height", "40") +
                                  kv(":StartAngle", "0") + kv(":DispAngle", "23040") +
                                  kv(":PaintColor", "YELLOW") + kv(":FrameColor", "BLACK"));
    case 5: {
        std::string pts;
        for (int p = 0; p < 5; p++)
            pts += kv(":Data", std::to_string(p * 4) + " " + std::to_string(-p));
        return block("KOPOLY", kv(":Label", q("p" + n)) + kv(":Mode", "KPCMB") +
                                   kv(":Function", "GXcopy") + kv(":X", x) + kv(":Y", y) +
                                   kv(":PointCount", "5") + kv(":PaintColor", "CYAN") +
                                   kv(":FrameColor", "BACK") + pts);
    }
    case 6:
        return block("KOBOXC", kv(":Label", q("x" + n)) + kv(":Mode", "KCREC") + kv(":X", x) +
                                   kv(":Y", y) + kv(":Width", "10") + kv(":Height", "10") +
                                   kv(":Color", "RED") + kv(":BackColor", "WHITE"));
    case 7:
        return block("KOBUTN", kv(":Label", q("b" + n)) + kv(":ButtonMode", "KBALT") +
                                   kv(":X", x) + kv(":Y", y) + kv(":Width", "60") +
                                   kv(":High", "24") + kv(":FrameSize", "2") +
                                   kv(":Font", "MKANA") + kv(":Symbol", q("B" + n)) +
                                   kv(":PanelColor1", "WHITE") + kv(":PanelColor2", "DGRAY") +
                                   kv(":HighLightColor1", "LGRAY") +
                                   kv(":HighLightColor2", "GRAY") +
                                   kv(":SymbolColor1", "GREEN") +
                                   kv(":SymbolColor2", "YELLOW") + kv(":ButtonID", "'7'") +
                                   kv(":CallBackON", q("on_cb")) + kv(":CallBackOFF", "NULL") +
                                   kv(":ButtonFlag", "0"));
    default:
        return block("KOINPUT", kv(":Label", q("in" + n)) + kv(":Mode", "KIWAK") + kv(":X", x) +
                                    kv(":Y", y) + kv(":Length", "10") + kv(":Font", "SKANJI") +
                                    kv(":Buff", q("in" + n + "_dat")) +
                                    kv(":TextColor", "BLACK") + kv(":BackColor", "WHITE") +
                                    kv(":Id", "'0'") + kv(":CallBack1", q("on_cb")) +
                                    kv(":CallBack2", "NULL"));
    }
}

std::string design(int objects)
{
    std::string d = block("WINDOW", kv(":Label", q("win")) + kv(":Mode", "KWORK") +
                                        kv(":Width", "640") + kv(":High", "480"));
    for (int i = 0; i < objects; i++)
        d += object(i);
    return d;
}

bool write_file(const std::string &path, const std::string &text)
{
    FILE *fp = fopen(path.c_str(), "w");
    bool ok = fp && fwrite(text.data(), 1, text.size(), fp) == text.size();
    return fp && fclose(fp) == 0 && ok;
}

off_t size_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Read path to its end with read(2); the bytes read, or -1.
long read_all(const std::string &path, std::vector<char> &buf)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return -1;
    long total = 0;
    ssize_t n;
    while ((n = read(fd, buf.data(), buf.size())) > 0)
        total += n;
    close(fd);
    return n < 0 ? -1 : total;
}

// Write size bytes of buf's pattern to path (fsync when asked); true when
// all of it went out.
bool write_size(const std::string &path, off_t size, const std::vector<char> &buf, bool sync)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (off_t left = size; left > 0 && ok;) {
        size_t n = left < (off_t)buf.size() ? (size_t)left : buf.size();
        ok = write(fd, buf.data(), n) == (ssize_t)n;
        left -= (off_t)n;
    }
    if (sync)
        ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

// The record files of the work directory's OBJ, by path.
std::vector<std::string> records(const std::string &obj)
{
    std::vector<std::string> r;
    DIR *d = opendir(obj.c_str());
    if (!d)
        return r;
    while (struct dirent *e = readdir(d))
        if (e->d_name[0] != '.')
            r.push_back(obj + "/" + e->d_name);
    closedir(d);
    return r;
}

// One size's measurements, round by round.
struct Figures {
    int objects = 0;
    std::vector<double> load, load_base, save, save_base;
};

// The in-process load of the design into a fresh work directory; false
// with the reason printed when it fails.
bool df_load(const char *file, char *err)
{
    fl_mode = 0;
    fl_hozon = 0;
    snprintf(gui_filename, sizeof gui_filename, "%s", file);
    if (pr_designfile_load1(NULL) != 0 || pr_designfile_load2(NULL) != 0) {
        fprintf(stderr, "the load failed: %s\n", err);
        return false;
    }
    return true;
}

// The end-of-editing save of the window and every loaded record under
// outbase; false with the reason printed when it fails.
bool df_save(const std::string &lines, const char *outbase, char *err)
{
    fl_file_mode = 2;
    if (pr_filename_set((char *)outbase) != 0 || pr_designfile_save((char *)outbase) != -2) {
        fprintf(stderr, "the save did not start: %s\n", err);
        return false;
    }
    char list[BRVX_PATH_MAX] = "";
    pr_save_filename_get(list, main_wid);
    unlink(list);
    int fd = pr_work_open(list, O_WRONLY | O_CREAT | O_EXCL, 0600);
    bool ok = fd >= 0 && write(fd, lines.data(), lines.size()) == (ssize_t)lines.size();
    if (fd >= 0)
        close(fd);
    if (!ok || pr_save_object(list) != 0) {
        fprintf(stderr, "the save failed: %s\n", ok ? err : "no list");
        pr_save_end();
        return false;
    }
    pr_save_end();
    return true;
}

// The labels of the window and of LOAD2's records, one per line.
std::string save_lines()
{
    std::string lines = "win\n";
    char l2[BRVX_PATH_MAX] = "";
    pr_load_filename_get(l2, main_wid, 2);
    FILE *fp = l2[0] ? fopen(l2, "r") : NULL;
    char line[BRVX_PATH_MAX + 2];
    while (fp && fgets(line, sizeof line, fp)) {
        line[strcspn(line, "\n")] = '\0';
        char tpl[256], label[256];
        if (pr_fname_analyze(line, tpl, label) == 0 && label[0])
            lines += std::string(label) + "\n";
    }
    if (fp)
        fclose(fp);
    return lines;
}

/*
 * measure --
 *      rounds rounds of the load and save of a design of objects objects
 *      and of their baselines, interleaved.  False when anything failed.
 */
bool measure(int objects, int rounds, Figures *f)
{
    f->objects = objects;
    std::string file = "bench" + std::to_string(objects) + ".inf";
    std::string out = "out" + std::to_string(objects);
    std::string text = design(objects);
    if (!write_file(file, text))
        return false;
    char err[1024] = "";
    df_error_text = err;
    df_error_size = sizeof err;
    df_start_canvas = 0;
    std::vector<char> buf(1 << 16, 'x');
    Window id = (Window)getpid();
    for (int r = 0; r < rounds; r++) {
        if (pr_work_dir_make(id) != 0) {
            fprintf(stderr, "cannot make the work directory\n");
            return false;
        }
        main_wid = id;
        double tl = bench::timed([&] { df_load(file.c_str(), err); });
        std::string obj = std::string(pr_work_dir()) + "/OBJ";
        std::vector<std::string> recs = records(obj);
        if ((int)recs.size() != objects + 1) {
            fprintf(stderr, "the load wrote %zu records for %d objects: %s\n", recs.size(),
                    objects + 1, err);
            return false;
        }
        std::vector<off_t> sizes;
        for (auto &p : recs)
            sizes.push_back(size_of(p));
        std::string lines = save_lines();
        double ts = bench::timed([&] { df_save(lines, out.c_str(), err); });
        off_t outs[3] = {size_of(out + ".inf"), size_of(out + ".c"), size_of(out + ".h")};
        if (outs[0] <= 0 || outs[1] <= 0 || outs[2] <= 0) {
            fprintf(stderr, "the save wrote no design, source or header: %s\n", err);
            return false;
        }
        // the load's file work with plain calls: the text read, record
        // files of the same sizes written and read back
        std::string base = "base";
        mkdir(base.c_str(), 0700);
        bool ok = true;
        double tlb = bench::timed([&] {
            ok = read_all(file, buf) == (long)text.size() && ok;
            for (size_t i = 0; i < sizes.size(); i++) {
                std::string p = base + "/" + std::to_string(i);
                ok = write_size(p, sizes[i], buf, false) && ok;
                ok = read_all(p, buf) == (long)sizes[i] && ok;
            }
        });
        // the save's: the records read, the text, source and header
        // written and synced
        double tsb = bench::timed([&] {
            for (size_t i = 0; i < sizes.size(); i++)
                ok = read_all(base + "/" + std::to_string(i), buf) == (long)sizes[i] && ok;
            for (int k = 0; k < 3; k++)
                ok = write_size(base + "/out" + std::to_string(k), outs[k], buf, true) && ok;
        });
        for (size_t i = 0; i < sizes.size(); i++)
            unlink((base + "/" + std::to_string(i)).c_str());
        for (int k = 0; k < 3; k++)
            unlink((base + "/out" + std::to_string(k)).c_str());
        rmdir(base.c_str());
        pr_work_dir_remove();
        if (!ok) {
            fprintf(stderr, "the baseline's file work failed\n");
            return false;
        }
        f->load.push_back(tl);
        f->save.push_back(ts);
        f->load_base.push_back(tlb);
        f->save_base.push_back(tsb);
    }
    for (const char *ext : {".inf", ".c", ".h"})
        unlink((out + ext).c_str());
    unlink(file.c_str());
    df_error_text = NULL;
    df_error_size = 0;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    int small = argc > 1 ? atoi(argv[1]) : 300;
    int large = argc > 2 ? atoi(argv[2]) : 3000;
    if (small <= 0 || large <= small) {
        fprintf(stderr, "usage: bench_designfile [SMALL LARGE] (objects, SMALL < LARGE)\n");
        return 2;
    }
    kt::display24();
    if (!TKinit()) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    char tmpl[] = "/tmp/brevix-bench-designfile-XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) {
        perror("work directory");
        return 1;
    }
    setenv("HOME", tmpl, 1);    // no user colour file
    Figures fs, fl;
    bool ok = measure(small, 5, &fs) && measure(large, 3, &fl);
    // the directory and whatever a failed round left in it
    std::string cmd = std::string("rm -rf '") + tmpl + "'";
    if (chdir("/") != 0 || system(cmd.c_str()) != 0)
        fprintf(stderr, "%s not removed\n", tmpl);
    if (!ok)
        return 1;
    printf("design load and save in process against the same file work with plain calls\n");
    for (Figures *f : {&fs, &fl})
        printf("  %6d objects: load %.2fx  save %.2fx\n", f->objects,
               bench::median_ratio(f->load, f->load_base),
               bench::median_ratio(f->save, f->save_base));
    double k = (double)fl.objects / fs.objects;
    printf("per-object cost growth from %d to %d objects (linear: near 1): load %.2f  save %.2f\n",
           fs.objects, fl.objects, bench::median(fl.load) / k / bench::median(fs.load),
           bench::median(fl.save) / k / bench::median(fs.save));
    return 0;
}
