// Fuzz target: the builder library's handling of text it is given: the
// word tokenizer of design text files (on a buffer without a terminator,
// and line by line from a file with a small line buffer), the
// character-class checks of typed-in values, label paths and the shape
// checks of message payloads.
#include "gui000.h"
#include "gui090.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

void tokenizer(const uint8_t *data, size_t size)
{
    // no NUL anywhere near: the scan must stop at size bytes
    std::vector<char> str(data, data + size), word(size + 1, 'W');
    char sep[] = " \t\n";
    size_t at = 0;
    while (at < size) {
        int n = pr_get_word(str.data() + at, (int)(size - at), sep, word.data());
        check(n >= 0 && (size_t)n <= size - at);
        check(strlen(word.data()) <= (size_t)n);
        if (n == 0)
            break;
        at += (size_t)n;
    }

    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!fp)
        return;
    int bufsize = 2 + (size ? data[0] % 40 : 0);
    std::vector<char> buff((size_t)bufsize, '\0'), w((size_t)bufsize + 1, '\0');
    int idx = 0, words = 0;
    while (pr_get_next_word(fp, buff.data(), bufsize, w.data(), &idx, sep) == 0) {
        check(w[0] != '\0' && strlen(w.data()) < (size_t)bufsize);
        check(++words <= (int)size);
    }
    fclose(fp);
}

void input_checks(const uint8_t *data, size_t size)
{
    static const int kinds[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int kind = size ? kinds[data[0] % (sizeof kinds / sizeof kinds[0])] : 0;
    std::vector<char> s(data, data + size);
    s.push_back('\0');
    size_t before = strlen(s.data());
    int r = pr_in_str_chk(kind, s.data());
    size_t after = strlen(s.data());
    check(after <= before);
    check(r == -1 || (r >= 0 && (size_t)r == after));
    if (r > 0 && kind != 9)
        check(!strchr(s.data(), ' ') || kind == 10);
    for (size_t i = 0; i < size; i++) {
        char c = (char)data[i];
        pr_in_str_num(c);
        pr_in_str_kana(c);
        pr_in_str_han(c);
    }
    pr_spcon(s.data());
    pr_spdel(s.data());
    check(!strchr(s.data(), ' '));
}

void names_and_payloads(const uint8_t *data, size_t size)
{
    std::vector<char> s(data, data + size);
    s.push_back('\0');
    char path[BRVX_PATH_MAX];
    int n = pr_path_change(s.data(), path, sizeof path, const_cast<char *>("FL."));
    check(n < (int)sizeof path);
    if (n >= 0) {
        char tpl[BRVX_PATH_MAX], label[BRVX_PATH_MAX];
        std::string full = std::string(".F_1/OBJ/") + path;
        // a label with the level prefix in it does not come back whole:
        // the path format cannot tell such a component from a level
        if (full.size() < sizeof path && !strstr(s.data(), "FL.")) {
            pr_fname_analyze(&full[0], tpl, label);
            check(strcmp(label, s.data()) == 0);
        }
    }
    pr_work_dir_set(1);
    pr_work_path_chk(s.data());
    for (int form = 0; form <= BM_PF_HIDE; form++)
        pr_msg_check(form, size ? reinterpret_cast<char *>(const_cast<uint8_t *>(data)) : nullptr,
                     (int)size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tokenizer(data, size);
    input_checks(data, size);
    names_and_payloads(data, size);
    return 0;
}
