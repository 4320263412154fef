// Throughput of the toolkit's EUC-JP to Shift-JIS conversion against glibc
// iconv on the same 1 MB of mixed Japanese text, measured in the same run:
// the two run interleaved, round by round, and the figure is the median of
// the per-round ratios.  Both run in this thread without the X server, so
// they are timed by the thread's CPU clock: on a loaded machine a wall
// clock would mostly measure how often the thread was preempted.  The
// outputs are checked once to be byte for byte the same.  Prints ratios
// only.
#include "TK.h"
#include "bench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

/* CPU time of this thread, in seconds. */
double now()
{
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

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
    const size_t size = 1 << 20;
    const int rounds = 25;
    std::string text = japanese_text(size);
    std::vector<char> out(text.size() + 16), ref(text.size() + 16);

    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    if (cd == (iconv_t)-1) {
        perror("iconv_open");
        return 1;
    }
    auto by_iconv = [&]() -> size_t {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *ip = &text[0], *op = ref.data();
        size_t il = text.size(), ol = ref.size();
        if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1) {
            perror("iconv");
            exit(1);
        }
        return (size_t)(op - ref.data());
    };

    int n = eujis_to_sjis(out.data(), &text[0], (int)text.size());
    size_t rn = by_iconv();
    bool same = n >= 0 && (size_t)n == rn && memcmp(out.data(), ref.data(), rn) == 0;
    if (!same) {
        fprintf(stderr, "kanji: eujis_to_sjis output differs from iconv's\n");
        return 1;
    }

    std::vector<double> kit, lib;
    for (int r = 0; r < rounds; r++) {
        double t0 = now();
        eujis_to_sjis(out.data(), &text[0], (int)text.size());
        double t1 = now();
        by_iconv();
        double t2 = now();
        kit.push_back(t1 - t0);
        lib.push_back(t2 - t1);
    }
    iconv_close(cd);

    printf("kanji: EUC-JP -> Shift-JIS of %zu KB, %d rounds: output identical to iconv's\n",
           text.size() >> 10, rounds);
    printf("kanji: throughput ratio eujis_to_sjis / glibc iconv = %.2f (median of per-round"
           " ratios)\n", bench::median_ratio(lib, kit));
    return 0;
}
