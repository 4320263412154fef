// Helpers shared by the Japanese input tests: text conversion for readable
// expectations and the romaji table directory.
#ifndef BREVIX_TESTS_JTEST_H
#define BREVIX_TESTS_JTEST_H

#include "harness.h"
#include "jpn.h"

#include <iconv.h>
#include <string>
#include <vector>

/* Where the library reads TK_ALPHA_HEN and TK_KANA_HEN (the build passes
   the same directory to the library and to the tests). */
#ifndef KIT_TABLE_DIR
#define KIT_TABLE_DIR KIT_SOURCE_DIR "/data"
#endif

namespace jt {

inline std::string conv(const char *from, const char *to, const std::string &in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        return "<iconv_open failed>";
    std::string out(in.size() * 4 + 8, '\0');
    char *ip = const_cast<char *>(in.data()), *op = &out[0];
    size_t il = in.size(), ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == (size_t)-1)
        return "<not convertible>";
    out.resize(op - out.data());
    return out;
}

/* EUC-JP or Shift-JIS display text to UTF-8. */
inline std::string utf8(const std::string &euc) { return conv("EUC-JP", "UTF-8", euc); }
inline std::string utf8_sjis(const std::string &sj) { return conv("SHIFT_JIS", "UTF-8", sj); }
inline std::string euc(const std::string &utf) { return conv("UTF-8", "EUC-JP", utf); }

/* A 16-bit string (the engine's units) to UTF-8. */
inline std::string utf8_units(const unsigned short *u)
{
    std::string e;
    for (; *u; u++) {
        if (*u >= 0x100) {
            e += (char)(*u >> 8);
            e += (char)(*u & 0xFF);
        } else {
            e += (char)*u;
        }
    }
    return utf8(e);
}

/* Typed ASCII as 16-bit units. */
inline std::vector<unsigned short> units(const std::string &s)
{
    std::vector<unsigned short> u(s.begin(), s.end());
    u.push_back(0);
    return u;
}

/* A clause's display text. */
inline std::string clause_text(Wjpn *j, int i)
{
    const bunsetu &b = j->bun->bun[i];
    return std::string(b.deststr ? b.deststr : "", b.deststr ? b.destlen : 0);
}

/* All clauses' display texts joined. */
inline std::string composition(Wjpn *j)
{
    std::string s;
    for (int i = 0; i < j->ct_bun; i++)
        s += clause_text(j, i);
    return s;
}

}  // namespace jt

#endif
