// Fuzz target: the wildcard matcher of typed fields.  The input is a
// pattern, a NUL byte and a text; without a NUL the input is matched
// against itself.  An input starting with the byte 0x01 is stretched: the
// next three bytes say how often a pattern unit (up to 1024 times) and a
// text unit (up to 65536 times) are repeated, and the rest holds the
// pattern unit, a pattern tail and the text unit, separated by NULs; so
// short inputs reach texts of 100,000 characters against short patterns,
// and patterns of a thousand stars against texts of 30,000 (the text is
// cut so that its length times the pattern's stays within 2^26).  Short
// cases are checked against a direct recursive reading of the matching
// rules.
#include "TK.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* The most text characters times pattern characters one stretched input
   asks of the matcher. */
const size_t kMaxWork = (size_t)1 << 26;

/* Reference: the rules walked as written, recursing for every place a
   token after a star may fit (exponential; short inputs only). */
const char *closing(const char *p, char close)
{
    for (const char *q = p + 1; *q; q++) {
        if (*q == '\\' && q[1]) {
            q++;
            continue;
        }
        if (*q == close)
            return q;
    }
    return nullptr;
}

bool in_set(const char *s, const char *e, char c)
{
    signed char v = (signed char)c;
    while (s < e) {
        signed char lo, hi;
        if (*s == '\\' && s + 1 < e) {
            lo = hi = (signed char)s[1];
            s += 2;
        } else if (e - s >= 3 && s[1] == '-') {
            lo = (signed char)s[0];
            hi = (signed char)s[2];
            if (lo >= hi)
                hi = lo;
            s += 3;
        } else {
            lo = hi = (signed char)*s++;
        }
        if (lo <= v && v <= hi)
            return true;
    }
    return false;
}

std::vector<std::string> alternatives(const char *s, const char *e)
{
    std::vector<std::string> out(1);
    while (s < e) {
        if (*s == '\\' && s + 1 < e) {
            out.back() += s[1];
            s += 2;
        } else if (*s == ',') {
            out.emplace_back();
            s++;
        } else {
            out.back() += *s++;
        }
    }
    return out;
}

bool ref(const char *t, const char *p)
{
    bool star = false;
    while (*t && *p) {
        if (*p == '*') {
            star = true;
            p++;
        } else if (*p == '?') {
            if (!star)
                t++;
            p++;
        } else if (*p == '[') {
            const char *e = closing(p, ']');
            if (!e)
                return false;
            if (!star) {
                if (!in_set(p + 1, e, *t))
                    return false;
                t++;
                p = e + 1;
                continue;
            }
            for (const char *q = t; *q; q++)
                if (in_set(p + 1, e, *q) && ref(q + 1, e + 1))
                    return true;
            return false;
        } else if (*p == '{') {
            const char *e = closing(p, '}');
            if (!e)
                return false;
            std::vector<std::string> alts = alternatives(p + 1, e);
            if (!star) {
                const std::string *hit = nullptr;
                for (auto &a : alts)
                    if (strncmp(t, a.c_str(), a.size()) == 0) {
                        hit = &a;
                        break;
                    }
                if (!hit)
                    return false;
                t += hit->size();
                p = e + 1;
                continue;
            }
            for (auto &a : alts)
                for (const char *q = t;; q++) {
                    if (strncmp(q, a.c_str(), a.size()) == 0 && ref(q + a.size(), e + 1))
                        return true;
                    if (!*q)
                        break;
                }
            return false;
        } else {
            char c = *p;
            if (c == '\\' && p[1])
                c = *++p;
            p++;
            if (!star) {
                if (*t != c)
                    return false;
                t++;
                continue;
            }
            for (const char *q = t; *q; q++)
                if (*q == c && ref(q + 1, p))
                    return true;
            return false;
        }
    }
    if (star)
        return *p == '\0';
    return !*t && (*p == '\0' || strcmp(p, "*") == 0);
}

std::string repeat(const std::string &s, size_t times, size_t cap)
{
    std::string out;
    while (times-- > 0 && out.size() + s.size() <= cap)
        out += s;
    return out;
}

}  // namespace

/* The i-th NUL-separated field of s (empty when there are fewer). */
std::string field(const std::string &s, int i)
{
    size_t at = 0;
    while (i-- > 0) {
        at = s.find('\0', at);
        if (at == std::string::npos)
            return "";
        at++;
    }
    return s.substr(at, s.find('\0', at) - at);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string pat, text;
    if (size >= 4 && data[0] == 1) {
        /* stretched: a pattern unit repeated, a pattern tail, a text unit
           repeated */
        size_t pr = 1 + (data[1] & 0x03) * 256 + data[2];
        size_t tr = 1 + data[3] * 257;
        std::string in((const char *)data + 4, size - 4);
        pat = repeat(field(in, 0), pr, 4096) + field(in, 1);
        /* the matcher's time is bounded by the text's length times the
           pattern's: the text is cut to keep that product in reach of the
           run's timeout with the sanitizers on (a blow-up beyond the
           product still shows) */
        size_t cap = std::min((size_t)131072, kMaxWork / std::max(pat.size(), (size_t)1));
        text = repeat(field(in, 2), tr, cap);
    } else {
        std::string in((const char *)data, size);
        pat = field(in, 0);
        text = in.find('\0') == std::string::npos ? pat : field(in, 1);
    }

    int r = TKwildchk(&text[0], &pat[0]);
    if (r != 0 && r != -1)
        abort();

    /* the reference only where its retries stay few */
    size_t stars = 0;
    for (char c : pat)
        stars += c == '*';
    if (text.size() <= 12 && pat.size() <= 14 && stars <= 5) {
        std::string p;
        for (char c : pat)
            if (!(c == '*' && !p.empty() && p.back() == '*'))
                p += c;
        if ((r == 0) != ref(text.c_str(), p.c_str()))
            abort();
    }
    return 0;
}
