/*
 * lib004.cpp - kanji code conversion between EUC-JP bytes, 16-bit
 * character units, 7-bit JIS with escape sequences and Shift-JIS.
 *
 * Every converter writes into the caller's buffer and returns the number
 * of bytes written, without a terminating 0.  The JIS directions keep
 * their state in this module between calls, so that a JIS or EUC-JP text
 * can be converted in consecutive pieces: the JIS reader remembers an
 * unfinished escape sequence and the kanji mode, the EUC-JP to JIS writer
 * a character split between two calls.  jis_flush ends a JIS stream.
 *
 * A two-byte character that the input cuts off at its end (a Shift-JIS
 * or EUC-JP lead byte as the last byte, an odd byte of a 16-bit text) is
 * not converted: nothing past the given size is ever read.  Without an
 * input or an output buffer a converter writes nothing and returns 0; the
 * state it keeps between calls stays as it was.
 */
#include "kitmod.h"

#include <climits>
#include <cstring>

KIT_MODULE_VERSION(lib004, "Version 3.0.13-071227  Update '07.12.27");

namespace {

const unsigned char ESC = 0x1B;

/* The intermediate EUC-JP text of the two-step conversions. */
const int kBridgeSize = 4000;

/* Output cursor of the conversion in progress. */
unsigned char *out_p;

/* JIS output mode: 0 roman, 1 kanji. */
int jis_mode = 0;

/* JIS input state, 1 to 6 (see jis_to_eujis). */
int jis_state = 1;

/* Character of the EUC-JP to JIS direction left over by the last call:
   0 none, 1 a pending 0x8E, 2 a pending lead byte (pend_byte). */
int pend_kind = 0;
unsigned char pend_byte = 0;

inline void put(unsigned char c) { *out_p++ = c; }

}  // namespace

/*
 * change_mode --
 *      Switch the JIS output to roman (0) or kanji (1), writing the escape
 *      sequence when the mode changes.
 */
static void change_mode(int mode)
{
    if (mode == jis_mode)
        return;
    put(ESC);
    if (mode) {
        put('$');
        put('B');
    } else {
        put('(');
        put('J');
    }
    jis_mode = mode;
}

/*
 * jtosj, sjtoj --
 *      Shift_JIS arithmetic on a JIS X 0208 byte pair and its inverse.
 *      Results are lead * 256 + trail; no range is checked.
 */
static int jtosj(int high, int low)
{
    if (high & 1) {
        low += 0x1F;
        if (low >= 0x7F)
            low++;
    } else {
        low += 0x7E;
    }
    high = ((high + 1) >> 1) + 0x70;
    if (high >= 0xA0)
        high += 0x40;
    return high * 256 + low;
}

static int sjtoj(int high, int low)
{
    if (high >= 0xE0)
        high -= 0x40;
    high = (high - 0x70) * 2;
    if (low < 0x9F) {
        high--;
        low -= (low >= 0x80) ? 0x20 : 0x1F;
    } else {
        low -= 0x7E;
    }
    return high * 256 + low;
}

/* puteu -- write one EUC-JP character given as a 16-bit unit. */
static void puteu(unsigned int u)
{
    if (u >= 0x100) {
        put((unsigned char)(u >> 8));
        put((unsigned char)u);
    } else if (u >= 0x80) {
        put(0x8E);
        put((unsigned char)u);
    } else {
        put((unsigned char)u);
    }
}

/* putj -- write one byte read in the roman state of the JIS reader. */
static void putj(unsigned char c)
{
    if (c == ESC) {
        jis_state = 2;
    } else if (c >= 0xA1 && c <= 0xDF) {
        put(0x8E);
        put(c);
    } else {
        put(c);
    }
}

/* putsj -- write the Shift-JIS form of an EUC-JP lead and trail byte. */
static void putsj(unsigned char lead, unsigned char trail)
{
    int s = jtosj(lead & 0x7F, trail & 0x7F);
    put((unsigned char)(s >> 8));
    put((unsigned char)s);
}

/* putsjw -- write the Shift-JIS form of a 16-bit unit. */
static void putsjw(unsigned int u)
{
    if (u >= 0x8E00 && u <= 0x8EFF)
        put((unsigned char)(u | 0x80));
    else if (u < 0x100)
        put((unsigned char)u);
    else
        putsj((unsigned char)(u >> 8), (unsigned char)u);
}

namespace {

/* Shift-JIS to EUC-JP writing at most limit bytes; whole characters only. */
int sjis_to_eujis_limited(unsigned char *out, const unsigned char *in, int size, int limit)
{
    unsigned char *o = out;
    for (int i = 0; i < size;) {
        unsigned char c = in[i];
        if (c < 0x80) {
            if (o - out + 1 > limit)
                break;
            *o++ = c;
            i++;
        } else if (c >= 0xA1 && c <= 0xDF) {
            if (o - out + 2 > limit)
                break;
            *o++ = 0x8E;
            *o++ = c;
            i++;
        } else {
            if (i + 1 >= size || o - out + 2 > limit)
                break;
            int j = sjtoj(c, in[i + 1]) + 0x8080;
            *o++ = (unsigned char)(j >> 8);
            *o++ = (unsigned char)j;
            i += 2;
        }
    }
    return (int)(o - out);
}

/* The JIS reader of jis_to_eujis, writing at most limit bytes.  Input
   bytes are consumed only when their output fits. */
int jis_to_eujis_limited(unsigned char *out, const unsigned char *in, int size, int limit)
{
    unsigned char tmp[8];
    out_p = out;
    int n = 0;
    for (int i = 0; i < size; i++) {
        unsigned char c = in[i];
        /* run the byte into a scratch area, then copy what fits */
        unsigned char *save = out_p;
        int state = jis_state;
        out_p = tmp;
        switch (jis_state) {
        case 1:
            putj(c);
            break;
        case 2:
            if (c == '$') {
                jis_state = 3;
            } else {
                put(ESC);
                jis_state = 1;
                putj(c);
            }
            break;
        case 3:
            if (c == 'B' || c == '@') {
                jis_state = 4;
            } else {
                put(ESC);
                put('$');
                jis_state = 1;
                putj(c);
            }
            break;
        case 4:
            if (c == ESC)
                jis_state = 5;
            else
                put(c | 0x80);
            break;
        case 5:
            if (c == '(') {
                jis_state = 6;
            } else {
                put(ESC);
                put(c | 0x80);
                jis_state = 4;
            }
            break;
        case 6:
            if (c == 'J' || c == 'B' || c == 'H') {
                jis_state = 1;
            } else {
                put(ESC);
                put('(');
                put(c | 0x80);
                jis_state = 4;
            }
            break;
        default:
            jis_state = 1;
            putj(c);
            break;
        }
        int len = (int)(out_p - tmp);
        if (n + len > limit) {
            jis_state = state;
            out_p = save;
            break;
        }
        memcpy(save, tmp, len);
        out_p = save + len;
        n += len;
    }
    return n;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* To JIS                                                              */
/* ------------------------------------------------------------------ */

/*
 * eujis_to_jis8 --
 *      EUC-JP to JIS.  A character cut off at the end of the input stays
 *      pending and is completed by the first byte of the next call; the
 *      output returns to roman mode at the end of a call that leaves
 *      nothing pending.  Returns the bytes written.
 */
int eujis_to_jis8(char *jis, char *eujis, int size)
{
    if (!jis || !eujis)
        return 0;
    const unsigned char *in = (const unsigned char *)eujis;
    out_p = (unsigned char *)jis;
    int i = 0;
    if (size <= 0)
        return 0;
    if (pend_kind == 1) {
        put(in[0]);
        i = 1;
    } else if (pend_kind == 2) {
        put(pend_byte & 0x7F);
        put(in[0] & 0x7F);
        i = 1;
    }
    pend_kind = 0;
    while (i < size) {
        unsigned char c = in[i];
        if (c == 0x8E) {
            change_mode(0);
            if (i + 1 >= size) {
                pend_kind = 1;
                break;
            }
            put(in[i + 1]);
            i += 2;
        } else if (c >= 0x80) {
            change_mode(1);
            if (i + 1 >= size) {
                pend_kind = 2;
                pend_byte = c;
                break;
            }
            put(c & 0x7F);
            put(in[i + 1] & 0x7F);
            i += 2;
        } else {
            change_mode(0);
            put(c);
            i++;
        }
    }
    if (!pend_kind)
        change_mode(0);
    return (int)(out_p - (unsigned char *)jis);
}

/*
 * iujis_to_jis8 --
 *      16-bit units (size in bytes) to JIS; ends in roman mode.
 */
int iujis_to_jis8(char *jis, unsigned short *iujis, int size)
{
    if (!jis || !iujis)
        return 0;
    out_p = (unsigned char *)jis;
    int n = size / 2;
    for (int i = 0; i < n; i++) {
        unsigned int u = iujis[i];
        if ((u >= 0x80 && u <= 0xFF) || (u >= 0x8E00 && u <= 0x8EFF)) {
            change_mode(0);
            put((unsigned char)u);
        } else if (u & 0x8000) {
            change_mode(1);
            put((u >> 8) & 0x7F);
            put(u & 0x7F);
        } else {
            change_mode(0);
            put((unsigned char)u);
        }
    }
    change_mode(0);
    return (int)(out_p - (unsigned char *)jis);
}

/*
 * sjis_to_jis8 --
 *      Shift-JIS to JIS through an EUC-JP text of at most 4000 bytes; the
 *      input beyond that is not converted.
 */
int sjis_to_jis8(char *jis, char *sjis, int size)
{
    if (!jis || !sjis)
        return 0;
    unsigned char bridge[kBridgeSize];
    int n = sjis_to_eujis_limited(bridge, (const unsigned char *)sjis, size, kBridgeSize);
    return eujis_to_jis8(jis, (char *)bridge, n);
}

/* ------------------------------------------------------------------ */
/* To EUC-JP                                                           */
/* ------------------------------------------------------------------ */

/*
 * jis_to_eujis --
 *      JIS to EUC-JP.  An escape sequence cut off at the end of the input
 *      is remembered (see jis_flush); so is the kanji mode.
 */
int jis_to_eujis(char *eujis, char *jis, int size)
{
    if (!eujis || !jis)
        return 0;
    if (size <= 0)
        return 0;
    return jis_to_eujis_limited((unsigned char *)eujis, (const unsigned char *)jis, size,
                                INT_MAX);
}

/*
 * jis_flush --
 *      Write the bytes of an unfinished escape sequence and return to the
 *      base state of the current mode.  Returns the bytes written (0 to 2).
 */
int jis_flush(char *eujis)
{
    if (!eujis)
        return 0;     /* what is pending stays for a call with a buffer */
    unsigned char *o = (unsigned char *)eujis;
    switch (jis_state) {
    case 2:
        o[0] = ESC;
        jis_state = 1;
        return 1;
    case 3:
        o[0] = ESC;
        o[1] = '$';
        jis_state = 1;
        return 2;
    case 5:
        o[0] = ESC;
        jis_state = 4;
        return 1;
    case 6:
        o[0] = ESC;
        o[1] = '(';
        jis_state = 4;
        return 2;
    default:
        return 0;
    }
}

int iujis_to_eujis(char *eujis, unsigned short *iujis, int size)
{
    if (!eujis || !iujis)
        return 0;
    out_p = (unsigned char *)eujis;
    int n = size / 2;
    for (int i = 0; i < n; i++)
        puteu(iujis[i]);
    return (int)(out_p - (unsigned char *)eujis);
}

int sjis_to_eujis(char *eujis, char *sjis, int size)
{
    if (!eujis || !sjis)
        return 0;
    if (size <= 0)
        return 0;
    return sjis_to_eujis_limited((unsigned char *)eujis, (const unsigned char *)sjis, size,
                                 INT_MAX);
}

/* ------------------------------------------------------------------ */
/* To Shift-JIS                                                        */
/* ------------------------------------------------------------------ */

namespace {

/*
 * The Shift-JIS form of every EUC-JP character by table, indexed by the
 * first byte and the second byte without its bit 7: the output bytes,
 * the first in the low half.  Two-byte entries are what jtosj computes,
 * for every byte value; the row of 0x8E holds the half-width katakana (a
 * single byte, the second with bit 7 set), and the rows below 0x80 the
 * ASCII byte itself.  out_len gives the output length of a character by
 * its first byte.
 */
struct SjisTable {
    uint16_t code[256 * 128];
    unsigned char out_len[256];
};

constexpr SjisTable make_sjis_table()
{
    SjisTable t{};
    for (int c = 0; c < 256; c++) {
        int h = c & 0x7F;
        t.out_len[c] = (unsigned char)(c < 0x80 || c == 0x8E ? 1 : 2);
        for (int l = 0; l < 128; l++) {
            int lead = ((h + 1) >> 1) + 0x70, trail = 0;
            if (lead >= 0xA0)
                lead += 0x40;
            if (h & 1) {
                trail = l + 0x1F;
                if (trail >= 0x7F)
                    trail++;
            } else {
                trail = l + 0x7E;
            }
            uint16_t v = (uint16_t)(lead | trail << 8);
            if (c < 0x80)
                v = (uint16_t)c;
            else if (c == 0x8E)
                v = (uint16_t)(l | 0x80);
            t.code[c << 7 | l] = v;
        }
    }
    return t;
}

constexpr SjisTable kSjis = make_sjis_table();

/*
 * Where the first four characters of an eight-byte window start, by the
 * window's bytes with bit 7 set (bit k for byte k): a byte with bit 7 set
 * starts a two-byte character, any other a one-byte character.  shift
 * holds the bit offset of character k's first byte in byte k, used the
 * bytes the four take.
 */
struct Starts {
    uint32_t shift;
    unsigned char used;
};

struct StartsTable {
    Starts of[256];
};

constexpr StartsTable make_starts()
{
    StartsTable t{};
    for (int m = 0; m < 256; m++) {
        int at = 0;
        uint32_t shift = 0;
        for (int k = 0; k < 4; k++) {
            shift |= (uint32_t)(8 * at) << (8 * k);
            at += (m >> at & 1) ? 2 : 1;
        }
        t.of[m] = {shift, (unsigned char)at};
    }
    return t;
}

constexpr StartsTable kStarts = make_starts();

/* Eight bytes as one number, the first in the low byte. */
inline uint64_t load8(const unsigned char *p)
{
    uint64_t w;
    memcpy(&w, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

/* Bit k: bit 7 of byte k of w. */
inline unsigned high_bits(uint64_t w)
{
    return (unsigned)(((w & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56);
}

}  // namespace

/*
 * eujis_to_sjis --
 *      EUC-JP to Shift-JIS: ASCII unchanged, a half-width katakana 0x8E xx
 *      as the single byte xx (bit 7 set), any other pair through the
 *      table; a lead byte at the very end of the input is dropped.
 *      Returns the bytes written.
 *
 *      While enough input remains, characters are converted four at a
 *      time from an eight-byte window without a branch on their kinds:
 *      where each starts comes from a table by the window's high bits,
 *      two output bytes are always stored, and the output advances by
 *      the character's true length, so a spare byte written past a
 *      character is overwritten by the next one (which the remaining
 *      input is sure to produce).  The last bytes go one character at a
 *      time, so nothing is written past the result.
 */
int eujis_to_sjis(char *sjis, char *eujis, int size)
{
    if (!sjis || !eujis)
        return 0;
    const unsigned char *in = (const unsigned char *)eujis;
    unsigned char *o = (unsigned char *)sjis;
    int i = 0;
    while (i + 10 <= size) {
        uint64_t w = load8(in + i);
        const Starts &st = kStarts.of[high_bits(w)];
#pragma GCC unroll 4
        for (int k = 0; k < 4; k++) {
            unsigned at = (st.shift >> (8 * k)) & 0xFF;
            unsigned c = (unsigned)(w >> at) & 0xFF, l = (unsigned)(w >> (at + 8)) & 0x7F;
            unsigned v = kSjis.code[c << 7 | l];
            o[0] = (unsigned char)v;
            o[1] = (unsigned char)(v >> 8);
            o += kSjis.out_len[c];
        }
        i += st.used;
    }
    while (i < size) {
        unsigned char c = in[i];
        if (c < 0x80) {
            *o++ = c;
            i++;
        } else if (i + 1 >= size) {
            break;
        } else {
            unsigned v = kSjis.code[c << 7 | (in[i + 1] & 0x7F)];
            *o++ = (unsigned char)v;
            if (c != 0x8E)
                *o++ = (unsigned char)(v >> 8);
            i += 2;
        }
    }
    return (int)(o - (unsigned char *)sjis);
}

int iujis_to_sjis(char *sjis, unsigned short *iujis, int size)
{
    if (!sjis || !iujis)
        return 0;
    out_p = (unsigned char *)sjis;
    int n = size / 2;
    for (int i = 0; i < n; i++)
        putsjw(iujis[i]);
    return (int)(out_p - (unsigned char *)sjis);
}

/*
 * jis_to_sjis --
 *      JIS to Shift-JIS through an EUC-JP text of at most 4000 bytes.
 */
int jis_to_sjis(char *sjis, char *jis, int size)
{
    if (!sjis || !jis)
        return 0;
    unsigned char bridge[kBridgeSize];
    int n = jis_to_eujis_limited(bridge, (const unsigned char *)jis, size, kBridgeSize);
    return eujis_to_sjis(sjis, (char *)bridge, n);
}

/* ------------------------------------------------------------------ */
/* To 16-bit units                                                     */
/* ------------------------------------------------------------------ */

int eujis_to_iujis(unsigned short *iujis, char *eujis, int size)
{
    if (!iujis || !eujis)
        return 0;
    const unsigned char *in = (const unsigned char *)eujis;
    int n = 0;
    for (int i = 0; i < size;) {
        unsigned char c = in[i];
        if (c < 0x80) {
            iujis[n++] = c;
            i++;
        } else if (i + 1 >= size) {
            break;
        } else if (c == 0x8E) {
            iujis[n++] = in[i + 1];
            i += 2;
        } else {
            iujis[n++] = (unsigned short)(c * 256 + in[i + 1]);
            i += 2;
        }
    }
    return n * 2;
}

int sjis_to_iujis(unsigned short *iujis, char *sjis, int size)
{
    if (!iujis || !sjis)
        return 0;
    const unsigned char *in = (const unsigned char *)sjis;
    int n = 0;
    for (int i = 0; i < size;) {
        unsigned char c = in[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
            iujis[n++] = c;
            i++;
        } else if (i + 1 >= size) {
            break;
        } else {
            iujis[n++] = (unsigned short)(sjtoj(c, in[i + 1]) + 0x8080);
            i += 2;
        }
    }
    return n * 2;
}

/*
 * jis_to_iujis --
 *      JIS to 16-bit units through an EUC-JP text of at most 4000 bytes.
 */
int jis_to_iujis(unsigned short *iujis, char *jis, int size)
{
    if (!iujis || !jis)
        return 0;
    unsigned char bridge[kBridgeSize];
    int n = jis_to_eujis_limited(bridge, (const unsigned char *)jis, size, kBridgeSize);
    return eujis_to_iujis(iujis, (char *)bridge, n);
}

/* ------------------------------------------------------------------ */
/* Code arithmetic                                                     */
/* ------------------------------------------------------------------ */

int TK_jtosj(int high, int low)
{
    return jtosj(high, low);
}

int TK_sjtoj(int high, int low)
{
    return sjtoj(high, low);
}
