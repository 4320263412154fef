// Fuzz target: the configuration files.  The input is written to a file
// that KTKEYMAP and KTFONT name, and the key map and the font map of the
// fuzz panel's display are loaded from it; its logical lines also go
// through the line parsers one by one, with buffer sizes taken from the
// input.  An input starting with the byte 0x01 is repeated (the next two
// bytes say how often, up to 65536 times, at most 1.5 MB in all), so that
// short inputs make files beyond the loaders' limits on bytes read and
// messages printed, which the target checks.  Only fonts that the file
// names are loaded: the encoding is set to one without built-in fonts.
#include "fuzzpanel.h"

#include <fcntl.h>
#include <string>
#include <vector>

namespace {

/* The loaders report bad lines on standard output: it goes to a file of
   its own, emptied before each input, so that what one file makes them
   print can be counted. */
int out_fd = -1;

void capture_stdout()
{
    fflush(stdout);
    if (out_fd < 0) {
        char t[] = "/tmp/kitfuzzoutXXXXXX";
        out_fd = mkstemp(t);
        if (out_fd < 0)
            abort();
        unlink(t);
        dup2(out_fd, 1);
    }
    if (ftruncate(1, 0) != 0 || lseek(1, 0, SEEK_SET) != 0)
        abort();
}

/* Lines printed since capture_stdout. */
size_t printed_lines()
{
    fflush(stdout);
    size_t n = 0;
    char buf[65536];
    off_t at = 0;
    ssize_t got;
    while ((got = pread(out_fd, buf, sizeof buf, at)) > 0) {
        for (ssize_t i = 0; i < got; i++)
            n += buf[i] == '\n';
        at += got;
    }
    return n;
}

void parse_lines(const char *path, const uint8_t *data, size_t size)
{
    FILE *fp = fopen(path, "r");
    if (!fp)
        abort();
    size_t k = 0;
    for (;;) {
        int bsize = 2 + (size ? data[k++ % size] : 0) % 300;
        std::vector<char> line((size_t)bsize + 1, 0);
        int n = TK_getl(fp, line.data(), bsize);
        if (n <= 0)
            break;
        if (n >= bsize || (size_t)n != strlen(line.data()) + (line[0] == '\0' ? 1 : 0))
            abort();
        std::vector<char> word(line.size() + 1, 0), head(line.size() + 1, 0);
        char *text = line.data();
        static PAID keys[] = {{(char *)"SKANA", 0}, {(char *)"Henkan", 1}, {NULL, 0}};
        if (TK_getp(':', &text, head.data()) >= 0 && TK_parid(head.data(), keys) > 1)
            abort();
        for (char *p = TK_skip(' ', text); p && *p;) {
            char *rest = TK_getw(p, word.data());
            if (rest == p)
                break;
            p = rest;
        }
        TK_cond(line.data());
    }
    fclose(fp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    capture_stdout();
    Ktcore *core = fz::panel();
    KTwchar = 12;
    Ktroot *root = core->root;
    std::string bytes;
    if (size >= 3 && data[0] == 1) {
        size_t times = 1 + ((size_t)data[1] << 8 | data[2]);
        std::string unit((const char *)data + 3, size - 3);
        while (times-- > 0 && !unit.empty() && bytes.size() + unit.size() <= (3u << 19))
            bytes += unit;
    } else {
        bytes.assign((const char *)data, size);
    }
    const char *path = fz::as_file((const uint8_t *)bytes.data(), bytes.size());
    setenv("KTKEYMAP", path, 1);
    setenv("KTFONT", path, 1);
    TKkeyload(root);
    for (int p = 0; p < 6; p += 2)
        TKdelfont(root, p);
    TKfontload(root);
    /* whatever the file holds, a bounded number of messages: per loader
       twenty about lines and one saying more were not shown, one about the
       file's length, and the font map's pair and load errors */
    if (printed_lines() > 80)
        abort();
    if (bytes.size() <= 65536)
        parse_lines(path, data, size);
    return 0;
}
