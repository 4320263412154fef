// Throughput of the toolkit's EUC-JP to Shift-JIS conversion against glibc
// iconv on the same text, measured in the same run.  Prints ratios only.
#include "TK.h"
#include "bench.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

using bench::now;

/* About size bytes of Japanese text: mostly kanji and kana, with ASCII
   words, punctuation and some half-width katakana, in EUC-JP. */
std::string japanese_text(size_t size)
{
    std::string s;
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    while (s.size() < size) {
        unsigned r = next() % 100;
        if (r < 45) {           // kanji, JIS rows 16 to 46
            s += (char)(0xB0 + next() % 31);
            s += (char)(0xA1 + next() % 94);
        } else if (r < 80) {    // hiragana
            s += (char)0xA4;
            s += (char)(0xA1 + next() % 83);
        } else if (r < 88) {    // katakana
            s += (char)0xA5;
            s += (char)(0xA1 + next() % 86);
        } else if (r < 95) {    // ASCII
            s += (char)('a' + next() % 26);
        } else if (r < 98) {    // punctuation
            s += "\xA1\xA3";
        } else {                // half-width katakana
            s += (char)0x8E;
            s += (char)(0xA1 + next() % 63);
        }
        if (next() % 40 == 0)
            s += '\n';
    }
    return s;
}

}  // namespace

int main()
{
    const size_t size = 4 << 20;
    const int rounds = 5;
    std::string text = japanese_text(size);
    std::vector<char> out(text.size() + 16), ref(text.size() + 16);

    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    if (cd == (iconv_t)-1) {
        perror("iconv_open");
        return 1;
    }

    double best_kit = 1e9, best_iconv = 1e9;
    int n = 0;
    size_t rn = 0;
    for (int r = 0; r < rounds; r++) {
        double t0 = now();
        n = eujis_to_sjis(out.data(), &text[0], (int)text.size());
        double t1 = now();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *ip = &text[0], *op = ref.data();
        size_t il = text.size(), ol = ref.size();
        size_t res = iconv(cd, &ip, &il, &op, &ol);
        double t2 = now();
        if (res == (size_t)-1) {
            perror("iconv");
            return 1;
        }
        rn = op - ref.data();
        if (t1 - t0 < best_kit)
            best_kit = t1 - t0;
        if (t2 - t1 < best_iconv)
            best_iconv = t2 - t1;
    }
    iconv_close(cd);

    bool same = (size_t)n == rn && memcmp(out.data(), ref.data(), rn) == 0;
    printf("kanji: EUC-JP -> Shift-JIS of %zu MB, best of %d: output %s iconv's\n",
           text.size() >> 20, rounds, same ? "identical to" : "DIFFERENT from");
    printf("kanji: throughput ratio eujis_to_sjis / glibc iconv = %.2f\n", best_iconv / best_kit);
    return same ? 0 : 1;
}
