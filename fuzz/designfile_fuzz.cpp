// Fuzz target: designfile's block reader and the record stores.  The input
// is a design text file; it is loaded into a new work directory as the
// builder's load does, with a user colour file in HOME, so that every
// block the reader accepts is also written through its kind's store.  A
// refusal is fine; a crash, an access out of bounds or a work directory
// left behind after a refusal is not.
#include "designfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string base;

void remove_tree(const std::string &p)
{
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char tmpl[] = "/tmp/dffuzzXXXXXX";
    if (!mkdtemp(tmpl))
        abort();
    base = tmpl;
    // the directory goes when the fuzzer ends, as libFuzzer ends a
    // bounded run: with exit
    atexit([] { remove_tree(base); });
    setenv("HOME", base.c_str(), 1);
    FILE *fp = fopen((base + "/BREVIX.RGB").c_str(), "w");
    if (!fp)
        abort();
    fputs("1 2 3 sky\n200 100 50 rust red\n", fp);
    fclose(fp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string design = base + "/in.inf", work = base + "/W";
    FILE *fp = fopen(design.c_str(), "wb");
    if (!fp)
        abort();
    fwrite(data, 1, size, fp);
    fclose(fp);
    char msg[1024];
    int r = pr_design_load_dir(design.c_str(), work.c_str(), msg, sizeof msg);
    struct stat st;
    if (r != 0 && lstat(work.c_str(), &st) == 0)
        abort();
    remove_tree(work);
    return 0;
}
