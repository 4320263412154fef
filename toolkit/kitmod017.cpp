/*
 * kitmod017.cpp - the kana-kanji conversion engine: the connection of a
 * display to the Wnn conversion server, the romaji tables and kana
 * composition, the per-field conversion state machine and code-table
 * input.
 *
 * A field that has Japanese input on owns a Wjpn (jpn.h).  TKjpn feeds it
 * one toolkit key code at a time; the state (fg_mode) picks the handler:
 * 0 not started, 1 typing romaji, 2 converted clauses, 3 candidate list,
 * 4 code table.  Typed characters are kept as 16-bit units, composed into
 * half-width katakana through the kana table and shown in one of five
 * display forms; conversion sends the hiragana reading to the server
 * through libwnn and keeps a copy of every clause.  All fields of a display
 * share its conversion buffer (Ktjscnt.wbuf).
 *
 * Wnn calls.  libwnn never clears wnn_errorno, so it is cleared before
 * every call and each call is judged by its result; error 49 (a read-only
 * frequency file) is only a warning.  A failed call marks the key's step
 * as failed, and TKjpn reports it with result 1.
 */
#include "jpn.h"

#include <wnn/jllib.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

KIT_MODULE_VERSION(kitmod017, "Version 3.0.13-080417  Update '08.04.17");

/* Directory of the romaji tables TK_ALPHA_HEN and TK_KANA_HEN. */
#ifndef KIT_TABLE_DIR
#ifdef KIT_LIBDIR
#define KIT_TABLE_DIR KIT_LIBDIR
#else
#define KIT_TABLE_DIR "/usr/lib/KITWIN"
#endif
#endif

/* ------------------------------------------------------------------ */
/* Tables                                                              */
/* ------------------------------------------------------------------ */

namespace {

const unsigned short QUOTE = '\'';

/* The kana table; the first entry with i_su 0 ends it. */
TK_kana_hen tb_kana_cnt[256];

/* The alphanumeric table. */
unsigned short alpha_han[256];
unsigned short alpha_zen[256];
TK_alpha_hen tb_alpha = {0, alpha_han, alpha_zen};

/* Full-width (EUC-JP) counterparts of the half-width katakana 0xA1-0xDF. */
const unsigned short tb_han_hen[64] = {
    0xA1A3, 0xA1D6, 0xA1D7, 0xA1A2, 0xA1A6, 0xA5F2, 0xA5A1, 0xA5A3,   /* ｡｢｣､･ｦｧｨ */
    0xA5A5, 0xA5A7, 0xA5A9, 0xA5E3, 0xA5E5, 0xA5E7, 0xA5C3, 0xA1BC,   /* ｩｪｫｬｭｮｯｰ */
    0xA5A2, 0xA5A4, 0xA5A6, 0xA5A8, 0xA5AA, 0xA5AB, 0xA5AD, 0xA5AF,   /* ｱｲｳｴｵｶｷｸ */
    0xA5B1, 0xA5B3, 0xA5B5, 0xA5B7, 0xA5B9, 0xA5BB, 0xA5BD, 0xA5BF,   /* ｹｺｻｼｽｾｿﾀ */
    0xA5C1, 0xA5C4, 0xA5C6, 0xA5C8, 0xA5CA, 0xA5CB, 0xA5CC, 0xA5CD,   /* ﾁﾂﾃﾄﾅﾆﾇﾈ */
    0xA5CE, 0xA5CF, 0xA5D2, 0xA5D5, 0xA5D8, 0xA5DB, 0xA5DE, 0xA5DF,   /* ﾉﾊﾋﾌﾍﾎﾏﾐ */
    0xA5E0, 0xA5E1, 0xA5E2, 0xA5E4, 0xA5E6, 0xA5E8, 0xA5E9, 0xA5EA,   /* ﾑﾒﾓﾔﾕﾖﾗﾘ */
    0xA5EB, 0xA5EC, 0xA5ED, 0xA5EF, 0xA5F3, 0xA1AB, 0xA1AC, 0,        /* ﾙﾚﾛﾜﾝﾞﾟ */
};

const unsigned short HK_SMALL_TU = 0x8EAF;  /* ｯ */
const unsigned short HK_N = 0x8EDD;         /* ﾝ */
const unsigned short HK_VOICED = 0x8EDE;    /* ﾞ */
const unsigned short HK_SEMI = 0x8EDF;      /* ﾟ */

bool is_hankana(unsigned int u) { return u >= 0x8EA1 && u <= 0x8EDF; }

/* Whether the display encoding is Shift-JIS. */
bool sjis_display() { return KTwchar == 2; }

/* ---- busy cursor: a watch ---- */

static const unsigned char watch32_bits[] = {
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf8, 0x0f, 0x00, 0x00, 0x1e, 0x3c, 0x00,
    0x00, 0x07, 0x70, 0x00, 0x80, 0x81, 0xc0, 0x00, 0xc0, 0x80, 0x80, 0x01,
    0xc0, 0x80, 0x80, 0x01, 0x60, 0x80, 0x00, 0x03, 0x60, 0x80, 0x00, 0x03,
    0x20, 0x80, 0x00, 0x02, 0x20, 0x80, 0x00, 0x02, 0x20, 0x80, 0x0f, 0x02,
    0x20, 0x00, 0x00, 0x02, 0x20, 0x00, 0x00, 0x02, 0x60, 0x00, 0x00, 0x03,
    0x60, 0x00, 0x00, 0x03, 0xc0, 0x00, 0x80, 0x01, 0xc0, 0x00, 0x80, 0x01,
    0x80, 0x01, 0xc0, 0x00, 0x00, 0x07, 0x70, 0x00, 0x00, 0x1e, 0x3c, 0x00,
    0x00, 0xf8, 0x0f, 0x00, 0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
};
static const unsigned char watch32m_bits[] = {
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0xf8, 0x0f, 0x00, 0x00, 0xfe, 0x3f, 0x00, 0x80, 0xff, 0xff, 0x00,
    0xc0, 0xff, 0xff, 0x01, 0xc0, 0xff, 0xff, 0x01, 0xe0, 0xff, 0xff, 0x03,
    0xe0, 0xff, 0xff, 0x03, 0xf0, 0xff, 0xff, 0x07, 0xf0, 0xff, 0xff, 0x07,
    0xf0, 0xff, 0xff, 0x07, 0xf8, 0xff, 0xff, 0x0f, 0xf8, 0xff, 0xff, 0x0f,
    0xf8, 0xff, 0xff, 0x0f, 0xf0, 0xff, 0xff, 0x07, 0xf0, 0xff, 0xff, 0x07,
    0xf0, 0xff, 0xff, 0x07, 0xe0, 0xff, 0xff, 0x03, 0xe0, 0xff, 0xff, 0x03,
    0xc0, 0xff, 0xff, 0x01, 0xc0, 0xff, 0xff, 0x01, 0x80, 0xff, 0xff, 0x00,
    0x00, 0xfe, 0x3f, 0x00, 0x00, 0xf8, 0x0f, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xf0, 0x07, 0x00,
};
static const unsigned char watch16_bits[] = {
    0xc0, 0x01, 0xc0, 0x01, 0xc0, 0x01, 0xc0, 0x01, 0xe0, 0x03, 0xf0, 0x07,
    0x98, 0x0c, 0x8c, 0x18, 0x8c, 0x18, 0x8c, 0x19, 0x0c, 0x18, 0x0c, 0x18,
    0x18, 0x0c, 0xf0, 0x07, 0xe0, 0x03, 0xc0, 0x01,
};
static const unsigned char watch16m_bits[] = {
    0xc0, 0x01, 0xc0, 0x01, 0xc0, 0x01, 0xe0, 0x03, 0xf8, 0x0f, 0xfc, 0x1f,
    0xfc, 0x1f, 0xfe, 0x3f, 0xfe, 0x3f, 0xfe, 0x3f, 0xfe, 0x3f, 0xfe, 0x3f,
    0xfc, 0x1f, 0xfc, 0x1f, 0xf8, 0x0f, 0xe0, 0x03,
};

Ktbitmap watch32 = {1, 32, 32, 15, 17, (char *)watch32_bits};
Ktbitmap watch32m = {1, 32, 32, 0, 0, (char *)watch32m_bits};
Ktbitmap watch16 = {1, 16, 16, 7, 9, (char *)watch16_bits};
Ktbitmap watch16m = {1, 16, 16, 0, 0, (char *)watch16m_bits};

}  // namespace

/* ------------------------------------------------------------------ */
/* Connection log                                                      */
/* ------------------------------------------------------------------ */

/*
 * TKlog --
 *      Append text to "/tmp/TKlog" when KTLOG is set.  The file is created
 *      with mode 0600 when missing and written only when it is a regular
 *      file owned by the user (never through a symbolic link).  Failures
 *      are silent.
 */
void TKlog(char *text)
{
    if (!text || !getenv("KTLOG"))
        return;
    int fd = open("/tmp/TKlog", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0600);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid()) {
        size_t len = strlen(text);
        ssize_t r = write(fd, text, len);
        (void)r;
    }
    close(fd);
}

namespace {

/* A formatted log line (cut at 511 bytes). */
void logf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void logf(const char *fmt, ...)
{
    if (!getenv("KTLOG"))
        return;
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    TKlog(line);
}

/* ---- Wnn call results ---- */

/* Set when a Wnn call of the current key failed. */
bool wnn_failed = false;

/* Judge the result of a Wnn call that returns -1 on failure. */
bool wnn_ok(int result)
{
    if (result != -1 || wnn_errorno == 49)
        return true;
    wnn_failed = true;
    return false;
}

/* Judge a call that has no result: by the error it left. */
bool wnn_ok_void()
{
    if (wnn_errorno == 0 || wnn_errorno == 49)
        return true;
    wnn_failed = true;
    return false;
}

void bell(Wjpn *jpn)
{
    if (jpn->dis) {
        XBell(jpn->dis, 0);
        XFlush(jpn->dis);
    }
}

}  // namespace

/* ------------------------------------------------------------------ */
/* 16-bit strings                                                      */
/* ------------------------------------------------------------------ */

static int pr_strlen_w(const unsigned short *s)
{
    int n = 0;
    while (s[n])
        n++;
    return n;
}

static unsigned short *pr_strcpy_w(unsigned short *d, const unsigned short *s)
{
    int i = 0;
    for (; s[i]; i++)
        d[i] = s[i];
    d[i] = 0;
    return d;
}

static unsigned short *pr_strcat_w(unsigned short *d, const unsigned short *s)
{
    pr_strcpy_w(d + pr_strlen_w(d), s);
    return d;
}

/* Copy n units and end with a 0 unit. */
static unsigned short *pr_strncpy_w(unsigned short *d, const unsigned short *s, int n)
{
    int i = 0;
    for (; i < n; i++)
        d[i] = s[i];
    d[i] = 0;
    return d;
}

/* The first unit equal to c (c 0: the end), NULL when there is none. */
static unsigned short *pr_index_w(unsigned short *s, unsigned short c)
{
    for (;; s++) {
        if (*s == c)
            return s;
        if (!*s)
            return NULL;
    }
}

/* Swap the two bytes of a unit. */
static unsigned short pr_wordx1(unsigned short u)
{
    return (unsigned short)((u >> 8) | (u << 8));
}

/*
 * pr_wordx --
 *      Turn n native 16-bit units into display byte order (lead byte
 *      first) in place, or back: on a little-endian host every unit is
 *      swapped, on a big-endian host nothing changes.
 */
static void pr_wordx(unsigned short *s, int n)
{
    if (E_type() != 1)
        return;
    for (int i = 0; i < n; i++)
        s[i] = pr_wordx1(s[i]);
}

/*
 * pr_strtows --
 *      EUC-JP bytes to a 16-bit string of at most max - 1 units: a byte
 *      below 0x80 is one unit, a byte of 0x80 or more is joined with the
 *      next one.  Returns the number of units.
 */
static int pr_strtows(const char *s, unsigned short *w, int max)
{
    const unsigned char *p = (const unsigned char *)s;
    int n = 0;
    while (*p && n < max - 1) {
        if (*p < 0x80) {
            w[n++] = *p++;
        } else if (p[1]) {
            w[n++] = (unsigned short)(p[0] << 8 | p[1]);
            p += 2;
        } else {
            break;
        }
    }
    w[n] = 0;
    return n;
}

/*
 * pr_euctosjis_str --
 *      Convert an EUC-JP display text of len bytes to Shift-JIS in place;
 *      the result ends with a 0 byte after its last converted byte.
 *      Returns its length.
 */
static int pr_euctosjis_str(char *s, int len)
{
    std::vector<char> tmp(s, s + len);
    int n = eujis_to_sjis(s, tmp.data(), len);
    s[n] = 0;
    return n;
}

namespace {

/*
 * units_to_display --
 *      Write n 16-bit units (a text from the conversion server or the
 *      engine) into out as an EUC-JP text of at most max - 1 bytes and a 0
 *      byte: a unit below 0x80 is one byte, a half-width katakana (the
 *      server's 0x00A1-0x00DF or the engine's 0x8EA1-0x8EDF) the two
 *      bytes 0x8E and the katakana byte, a full-width character its lead
 *      and trail byte.  A unit of any other form (a JIS X 0212 character,
 *      which the display fonts cannot show) becomes the geta mark 0xA2AE.
 *      A character that does not fit whole is left out.  out may not be
 *      the units' own storage.  Returns the number of bytes.
 */
int units_to_display(const unsigned short *u, int n, char *out, int max)
{
    int len = 0;
    for (int i = 0; i < n; i++) {
        unsigned short v = u[i];
        unsigned char b[2];
        int k;
        if (v < 0x80) {
            b[0] = (unsigned char)v;
            k = 1;
        } else if ((v >= 0xA1 && v <= 0xDF) || is_hankana(v)) {
            b[0] = 0x8E;
            b[1] = (unsigned char)v;
            k = 2;
        } else if (v >> 8 >= 0xA1 && v >> 8 <= 0xFE && (v & 0xFF) >= 0xA1 && (v & 0xFF) <= 0xFE) {
            b[0] = (unsigned char)(v >> 8);
            b[1] = (unsigned char)v;
            k = 2;
        } else {
            b[0] = 0xA2;
            b[1] = 0xAE;
            k = 2;
        }
        if (len + k > max - 1)
            break;
        memcpy(out + len, b, k);
        len += k;
    }
    out[len] = 0;
    return len;
}

/* The display form of a full-width display text: Shift-JIS in place when
   the display uses it.  Returns the length. */
int to_display_code(char *s, int len)
{
    if (sjis_display())
        return pr_euctosjis_str(s, len);
    return len;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Table files                                                         */
/* ------------------------------------------------------------------ */

/*
 * pr_alpha_makechk --
 *      Read one line of TK_ALPHA_HEN (a 16-bit string): the first quoted
 *      string gives the half-width character (its last character counts;
 *      ''' is the quote itself), the first character of the second one the
 *      full-width character.  Returns 0 with *han and *zen set for a pair,
 *      -2 when a ';' outside quotes ends the line first, 1 otherwise.
 */
int pr_alpha_makechk(unsigned short *line, unsigned short *han, unsigned short *zen)
{
    int state = 0;          /* 0 before, 1 in the first string, 2 between, 3 in the second */
    bool opened = false;    /* right after the first string's opening quote */
    bool have = false;
    for (int i = 0; line[i] && line[i] != '\n'; i++) {
        unsigned short c = line[i];
        switch (state) {
        case 0:
            if (c == QUOTE) {
                state = 1;
                opened = true;
            } else if (c == ';') {
                return -2;
            }
            break;
        case 1:
            if (c == QUOTE && !opened) {
                state = 2;
            } else {
                *han = c;
                have = true;
            }
            opened = false;
            break;
        case 2:
            if (c == QUOTE)
                state = 3;
            else if (c == ';')
                return -2;
            break;
        case 3:
            if (c == QUOTE) {
                state = 2;      /* an empty second string */
                break;
            }
            if (!have)
                return 1;
            *zen = c;
            return 0;
        }
    }
    return 1;
}

/*
 * pr_kana_makechk --
 *      Read one line of TK_KANA_HEN: the first quoted string is the input
 *      side, the second the output side, at most 4 characters each (a
 *      fifth ends the line).  Returns 0 with *entry filled when the input
 *      side is not empty; else -1 when a fifth output character ended the
 *      line, -2 otherwise.
 */
int pr_kana_makechk(unsigned short *line, TK_kana_hen *entry)
{
    int nstr = 0;
    bool inq = false;
    int in_n = 0, out_n = 0;
    bool fifth_out = false;
    memset(entry, 0, sizeof *entry);
    for (int i = 0; line[i] && line[i] != '\n'; i++) {
        unsigned short c = line[i];
        if (!inq) {
            if (c == QUOTE) {
                inq = true;
                nstr++;
            } else if (c == ';') {
                break;
            }
            continue;
        }
        if (c == QUOTE) {
            inq = false;
            continue;
        }
        if (nstr == 1) {
            if (in_n == 4)
                break;
            entry->idat[in_n++] = c;
        } else if (nstr == 2) {
            if (out_n == 4) {
                fifth_out = true;
                break;
            }
            entry->hdat[out_n++] = c;
        }
    }
    if (in_n > 0) {
        entry->i_su = (unsigned short)in_n;
        entry->h_su = (unsigned short)out_n;
        return 0;
    }
    memset(entry, 0, sizeof *entry);
    return fifth_out ? -1 : -2;
}

namespace {

FILE *open_table(const char *name)
{
    std::string path = std::string(KIT_TABLE_DIR) + "/" + name;
    return fopen(path.c_str(), "r");
}

}  // namespace

/*
 * pr_getalpha_make --
 *      Load the alphanumeric table from TK_ALPHA_HEN (at most 255 pairs).
 *      Returns -1 when the file cannot be opened, else the result of its
 *      last line (-2, a comment, counted as 0): 0 or 1.
 */
int pr_getalpha_make(void)
{
    FILE *f = open_table("TK_ALPHA_HEN");
    if (!f)
        return -1;
    memset(alpha_han, 0, sizeof alpha_han);
    memset(alpha_zen, 0, sizeof alpha_zen);
    int cnt = 0, result = 0;
    char line[256];
    unsigned short w[256];
    while (fgets(line, sizeof line, f)) {
        pr_strtows(line, w, 256);
        unsigned short h = 0, z = 0;
        int r = pr_alpha_makechk(w, &h, &z);
        if (r == 0 && cnt < 255 && h) {
            alpha_han[cnt] = h;
            alpha_zen[cnt] = z;
            cnt++;
        }
        result = r == -2 ? 0 : r;
    }
    fclose(f);
    tb_alpha.cnt = cnt;
    return result;
}

/*
 * pr_getkana_make --
 *      Load the kana table from TK_KANA_HEN (at most 255 entries).  Returns
 *      -1 when the file cannot be opened, else the result of its last line
 *      (-2 counted as 0): 0 or -1.
 */
int pr_getkana_make(void)
{
    FILE *f = open_table("TK_KANA_HEN");
    if (!f)
        return -1;
    memset(tb_kana_cnt, 0, sizeof tb_kana_cnt);
    int n = 0, result = 0;
    char line[256];
    unsigned short w[256];
    while (fgets(line, sizeof line, f)) {
        pr_strtows(line, w, 256);
        TK_kana_hen e;
        int r = pr_kana_makechk(w, &e);
        if (r == 0 && n < 255)
            tb_kana_cnt[n++] = e;
        result = r == -2 ? 0 : r;
    }
    fclose(f);
    return result;
}

/* ------------------------------------------------------------------ */
/* Romaji composition                                                  */
/* ------------------------------------------------------------------ */

static void pr_naibu_buf_clear(TK_naibu *p)
{
    memset(p, 0, sizeof *p);
}

/* Add a unit; -1 when the buffer is full. */
static int pr_naibu_buf_add(TK_naibu *p, unsigned short u)
{
    if (p->mojisu >= 10)
        return -1;
    p->dat[p->mojisu++] = u;
    return 0;
}

/* Remove n units from the front. */
static void pr_naibu_buf_edit(TK_naibu *p, int n)
{
    if (n > p->mojisu)
        n = p->mojisu;
    memmove(p->dat, p->dat + n, (p->mojisu - n) * sizeof p->dat[0]);
    p->mojisu -= n;
    memset(p->dat + p->mojisu, 0, (10 - p->mojisu) * sizeof p->dat[0]);
}

/* Take the first unit. */
static unsigned short pr_naibu_buf_get(TK_naibu *p)
{
    unsigned short u = p->dat[0];
    pr_naibu_buf_edit(p, 1);
    return u;
}

namespace {

unsigned short upper(unsigned short u)
{
    return (u >= 'a' && u <= 'z') ? (unsigned short)(u - 'a' + 'A') : u;
}

bool is_letter(unsigned short u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

/* Find what the pending units start with: the number of output units
   written to out (0 to 4) and the input units consumed, or -1. */
int romaji_match(const TK_naibu *p, unsigned short *out, int *consumed)
{
    for (int n = p->mojisu; n >= 1; n--) {
        for (int e = 0; e < 256 && tb_kana_cnt[e].i_su; e++) {
            const TK_kana_hen &k = tb_kana_cnt[e];
            if (k.i_su != n || n > 4)
                continue;
            int i = 0;
            while (i < n && k.idat[i] == upper(p->dat[i]))
                i++;
            if (i < n)
                continue;
            for (int j = 0; j < k.h_su; j++)
                out[j] = k.hdat[j];
            *consumed = n;
            return k.h_su;
        }
    }
    if (p->mojisu >= 2) {
        unsigned short a = p->dat[0], b = p->dat[1];
        if (a == b && is_letter(a) && a != 'N' && a != 'n') {
            out[0] = HK_SMALL_TU;
            *consumed = 1;
            return 1;
        }
        if ((a == 'N' && b == 'N') || (a == 'n' && b == 'n')) {
            out[0] = HK_N;
            *consumed = 2;
            return 1;
        }
        if ((a == 'N' || a == 'n') && b != a && b != 'Y' && b != 'y') {
            out[0] = HK_N;
            *consumed = 1;
            return 1;
        }
    }
    unsigned short a = p->dat[0];
    unsigned short r = 0;
    if (is_hankana(a))
        r = a;
    else if (a == ',')
        r = 0x8EA4;
    else if (a == '-')
        r = 0x8EB0;
    else if (a == '.')
        r = 0x8EA1;
    else if (a == '[')
        r = 0x8EA2;
    else if (a == ']')
        r = 0x8EA3;
    if (!r)
        return -1;
    out[0] = r;
    *consumed = 1;
    return 1;
}

}  // namespace

/*
 * pr_getromaji --
 *      Compose the typed 16-bit string into half-width kana (at most 512
 *      units and a 0 unit) through the kana table and the n and
 *      double-consonant rules; g_alp gets one group {typed units, kana
 *      units} per step.  Composition stops where the kana or the groups
 *      are full.  Returns the number of groups.
 */
int pr_getromaji(unsigned short *typed, unsigned short *kana, TK_G_ALP *g_alp)
{
    TK_naibu p;
    pr_naibu_buf_clear(&p);
    int kn = 0, gn = 0;
    bool full = false;

    auto emit = [&](const unsigned short *u, int n, int consumed) {
        if (kn + n > TK_JPN_HKANA || gn >= TK_JPN_GROUPS) {
            full = true;
            return;
        }
        for (int i = 0; i < n; i++)
            kana[kn++] = u[i];
        g_alp->gsu[gn].i_su = (unsigned short)consumed;
        g_alp->gsu[gn].h_su = (unsigned short)n;
        gn++;
    };
    auto step = [&](bool flush) {
        unsigned short out[4];
        int consumed = 0;
        int n = romaji_match(&p, out, &consumed);
        if (n >= 0) {
            emit(out, n, consumed);
            pr_naibu_buf_edit(&p, consumed);
        } else if (flush || p.mojisu > 3) {
            unsigned short u = pr_naibu_buf_get(&p);
            emit(&u, 1, 1);
        }
    };

    for (int i = 0; typed[i] && !full; i++) {
        pr_naibu_buf_add(&p, typed[i]);
        step(false);
    }
    while (p.mojisu > 0 && !full)
        step(true);
    kana[kn] = 0;
    g_alp->cnt = (unsigned short)gn;
    return gn;
}

/*
 * pr_getalpha_chg --
 *      The full-width counterpart of a character from the alphanumeric
 *      table; 0 when it is not listed.
 */
unsigned short pr_getalpha_chg(unsigned short c, int flag)
{
    (void)flag;
    for (int i = 0; i < 255 && alpha_han[i]; i++)
        if (alpha_han[i] == c)
            return alpha_zen[i];
    return 0;
}

namespace {

/* pr_getcode writing at most max bytes (two of them the end mark). */
int getcode_n(const unsigned short *half, char *out, int max, int form, TK_G_HAN *g_han)
{
    int n = 0, bytes = 0;
    for (int i = 0; half[i]; i++) {
        unsigned short u = half[i], v = half[i + 1];
        unsigned short z;
        int hs = 1;
        if (!is_hankana(u)) {
            z = pr_getalpha_chg(u, 0);
        } else {
            z = tb_han_hen[u - 0x8EA1];
            bool voicable = (u >= 0x8EB6 && u <= 0x8EC4) || (u >= 0x8ECA && u <= 0x8ECE);
            bool semi = u >= 0x8ECA && u <= 0x8ECE;
            if (v == HK_VOICED && voicable) {
                z += 1;
                hs = 2;
                i++;
            } else if (v == HK_SEMI && semi) {
                z += 2;
                hs = 2;
                i++;
            }
            if (form == 0 && z >= 0xA5A1 && z <= 0xA5F3)
                z -= 0x100;
        }
        if (!z || bytes + 4 > max)
            break;
        out[bytes++] = (char)(z >> 8);
        out[bytes++] = (char)z;
        if (g_han && n < TK_JPN_GROUPS) {
            g_han->gsu[n].h_su = (unsigned short)hs;
            g_han->gsu[n].z_su = 1;
        }
        n++;
    }
    out[bytes] = 0;
    out[bytes + 1] = 0;
    if (g_han)
        g_han->cnt = (unsigned short)(n < TK_JPN_GROUPS ? n : TK_JPN_GROUPS);
    return n;
}

/* pr_getalpha writing at most max bytes. */
int getalpha_n(const unsigned short *typed, char *out, int max)
{
    int bytes = 0;
    for (int i = 0; typed[i]; i++) {
        unsigned short z = pr_getalpha_chg(typed[i], 0);
        if (!z || bytes + 4 > max)
            break;
        out[bytes++] = (char)(z >> 8);
        out[bytes++] = (char)z;
    }
    out[bytes] = 0;
    out[bytes + 1] = 0;
    return bytes;
}

}  // namespace

/*
 * pr_getcode --
 *      Half-width kana (16-bit) to a full-width display text, hiragana
 *      (form 0) or katakana (form 1): a voiced or semi-voiced mark joins
 *      the kana before it; other characters go through the alphanumeric
 *      table, and one that is not listed ends the text.  g_han (may be
 *      NULL) gets one group per character written.  The text ends with two
 *      0 bytes.  Returns the number of characters.
 */
int pr_getcode(unsigned short *half, char *out, int form, TK_G_HAN *g_han)
{
    return getcode_n(half, out, TK_JPN_YOMI, form, g_han);
}

/*
 * pr_getalpha --
 *      Typed characters to a full-width display text through the
 *      alphanumeric table (a character that is not listed ends it); two 0
 *      bytes end the text.  Returns the number of bytes.
 */
int pr_getalpha(unsigned short *typed, char *out)
{
    return getalpha_n(typed, out, TK_JPN_YOMI);
}

/*
 * pr_handat_convert --
 *      A 16-bit string to a half-width display text of at most max - 1
 *      bytes: each unit its low byte, a half-width katakana 0x8E and its
 *      byte in EUC-JP.  Ends with a 0 byte; returns the byte count.
 */
static int pr_handat_convert(const unsigned short *half, char *out, int max)
{
    int n = 0;
    for (int i = 0; half[i]; i++) {
        unsigned short u = half[i];
        bool kana = is_hankana(u) || (u >= 0xA1 && u <= 0xDF);
        int need = (kana && !sjis_display()) ? 2 : 1;
        if (n + need > max - 1)
            break;
        if (need == 2)
            out[n++] = (char)0x8E;
        out[n++] = (char)(u & 0xFF);
    }
    out[n] = 0;
    return n;
}

/* ------------------------------------------------------------------ */
/* Group maps                                                          */
/* ------------------------------------------------------------------ */

/*
 * pr_get_count --
 *      Reading characters of the clauses before the current one.
 */
int pr_get_count(Wjpn *jpn)
{
    int c = 0;
    for (int i = 0; i < jpn->pt_bun && i < TK_JPN_CLAUSES; i++)
        c += jpn->bun->bun[i].srclen;
    return c;
}

/*
 * pr_get_kanasu --
 *      Offset and length in the half-width kana of the reading characters
 *      count to count + len, from the kana group map.  Returns 0.
 */
int pr_get_kanasu(TK_G_HAN *g_han, int count, int len, int *kofs, int *klen)
{
    int i = 0, z = 0;
    *kofs = 0;
    *klen = 0;
    while (i < g_han->cnt && z < count) {
        z += g_han->gsu[i].z_su;
        *kofs += g_han->gsu[i].h_su;
        i++;
    }
    z = 0;
    while (i < g_han->cnt && z < len) {
        z += g_han->gsu[i].z_su;
        *klen += g_han->gsu[i].h_su;
        i++;
    }
    return 0;
}

/*
 * pr_get_alpsu --
 *      Offset and length in the typed input of the half-width kana kofs to
 *      kofs + klen, from the typed-input group map.  Returns 0 when both
 *      ends fall on group boundaries, 1 when one of them lies inside a
 *      romaji group.
 */
int pr_get_alpsu(TK_G_ALP *g_alp, int kofs, int klen, int *aofs, int *alen)
{
    int i = 0, h = 0;
    *aofs = 0;
    *alen = 0;
    while (i < g_alp->cnt && h < kofs) {
        h += g_alp->gsu[i].h_su;
        *aofs += g_alp->gsu[i].i_su;
        i++;
    }
    int h2 = 0;
    while (i < g_alp->cnt && h2 < klen) {
        h2 += g_alp->gsu[i].h_su;
        *alen += g_alp->gsu[i].i_su;
        i++;
    }
    return (h == kofs && h2 == klen) ? 0 : 1;
}

/* Remove n groups from index at of a map: later groups move left, the
   freed ones are cleared. */
template <class Map>
static void pr_g_skip(Map *map, int at, int n)
{
    int cnt = map->cnt;
    if (at >= cnt || n <= 0)
        return;
    if (at + n > cnt)
        n = cnt - at;
    memmove(&map->gsu[at], &map->gsu[at + n], (cnt - at - n) * sizeof map->gsu[0]);
    memset(&map->gsu[cnt - n], 0, n * sizeof map->gsu[0]);
    map->cnt = (unsigned short)(cnt - n);
}

/* Groups of a map whose kana units cover kofs to kofs + klen. */
template <class Map>
static void groups_of(const Map *map, int kofs, int klen, int *first, int *count)
{
    int i = 0, h = 0;
    while (i < map->cnt && h < kofs)
        h += map->gsu[i++].h_su;
    *first = i;
    int h2 = 0;
    while (i < map->cnt && h2 < klen)
        h2 += map->gsu[i++].h_su;
    *count = i - *first;
}

/*
 * pr_gmoji_del --
 *      Cut a clause out of the typed input: its half-width kana (kofs,
 *      klen) from hkana, its typed units (aofs, alen) from indt, and the
 *      groups covering them from both maps.  Returns 0.
 */
int pr_gmoji_del(Wjpn *jpn, int kofs, int klen, int aofs, int alen)
{
    Wdata *c = jpn->comn;
    int first, count;
    groups_of(c->g_han, kofs, klen, &first, &count);
    pr_g_skip(c->g_han, first, count);
    groups_of(c->g_alp, kofs, klen, &first, &count);
    pr_g_skip(c->g_alp, first, count);

    int kn = pr_strlen_w(c->hkana);
    if (kofs < kn) {
        if (kofs + klen > kn)
            klen = kn - kofs;
        memmove(c->hkana + kofs, c->hkana + kofs + klen, (kn - kofs - klen + 1) * 2);
    }
    int an = pr_strlen_w(c->indt);
    if (aofs < an) {
        if (aofs + alen > an)
            alen = an - aofs;
        memmove(c->indt + aofs, c->indt + aofs + alen, (an - aofs - alen + 1) * 2);
    }
    return 0;
}

/* Copy n units from an offset as a 16-bit string. */
static void pr_set_kanadat(unsigned short *dst, const unsigned short *src, int ofs, int n)
{
    pr_strncpy_w(dst, src + ofs, n);
}

/* ------------------------------------------------------------------ */
/* Opening the conversion server                                       */
/* ------------------------------------------------------------------ */

namespace {

bool readable(const std::string &path)
{
    if (path.size() > 127)
        return false;
    FILE *f = fopen(path.c_str(), "r");
    if (!f)
        return false;
    fclose(f);
    return true;
}

/* A buffer connected to a server environment. */
bool usable(struct wnn_buf *b)
{
    return b && b->env;
}

/* One library call; a buffer without an environment is closed and NULL
   returned.  *called is set. */
struct wnn_buf *open_with(const char *env, const char *server, const std::string &path,
                          bool *called)
{
    *called = true;
    wnn_errorno = 0;
    /* WNN_CREATE: make missing user files without asking; no message
       handler (libwnn cannot call one safely here) */
    struct wnn_buf *b = jl_open_lang((char *)env, (char *)server, NULL, (char *)path.c_str(),
                                     (int (*)())WNN_CREATE, NULL, 0);
    logf("jl_open return stat %d buff %p\n", wnn_errorno, (void *)b);
    if (b && !b->env) {
        int err = wnn_errorno;
        jl_close(b);
        wnn_errorno = err;
        b = NULL;
    }
    return b;
}

/* One attempt on a server: the environment file of TK_WNN_PATH, then the
   first of the user's and the system's that can be read, and last the
   kit's own beside its romaji tables (Debian keeps no system file in the
   places above).  When none can be read the library is not called; with
   KTLOG set that is logged. */
struct wnn_buf *open_attempt(const char *env, const char *server, bool *called)
{
    struct wnn_buf *b = NULL;
    *called = false;
    const char *dir = getenv("TK_WNN_PATH");
    if (dir) {
        std::string p = std::string(dir) + "/wnnenvrc";
        if (readable(p)) {
            logf("call jl_open 1 wnn path : %s %s\n", p.c_str(), server);
            b = open_with(env, server, p, called);
        }
    }
    if (usable(b))
        return b;
    std::vector<std::string> paths;
    const char *home = getenv("HOME");
    paths.push_back(home ? std::string(home) + "/.wnnenvrc" : std::string());
    paths.push_back("/usr/lib/wnn/wnnenvrc");
    paths.push_back("/usr/local/lib/wnn/ja_JP/wnnenvrc");
    paths.push_back(std::string(KIT_TABLE_DIR) + "/wnnenvrc");
    for (size_t i = 0; i < paths.size(); i++) {
        if (paths[i].empty() || !readable(paths[i]))
            continue;
        logf("call jl_open %d wnn path : %s %s\n", (int)i + 2, paths[i].c_str(), server);
        return open_with(env, server, paths[i], called);
    }
    if (!*called)
        logf("WNN no environment file : %s\n", server);
    return NULL;
}

/* The environment name: the user's login name from the user database.
   Empty when the name is missing or could name another path. */
std::string environment_name()
{
    struct passwd *pw = getpwuid(getuid());
    if (!pw || !pw->pw_name)
        return std::string();
    std::string n(pw->pw_name);
    if (n.size() > 127)
        n.resize(127);
    if (n.empty() || n.find('/') != std::string::npos || n.find("..") != std::string::npos)
        return std::string();
    return n;
}

}  // namespace

/*
 * TKjpn_open --
 *      Open a conversion buffer on the Wnn server named by JSERVER ("unix"
 *      when unset), trying "localhost" once when the first attempt fails,
 *      and load the romaji tables.  While it works, core (may be NULL)
 *      shows a busy cursor.  Every step is logged with TKlog.
 *
 * Results:
 *      The buffer, or NULL when no server could be reached (after printing
 *      "### Wnn Error : %d  "), when the environment name is refused or
 *      when a table does not load; a buffer that is not returned is closed.
 */
struct wnn_buf *TKjpn_open(Ktcore *core)
{
    bool busy = false;
    if (core && core->mflg == 0 && core->dis) {
        bool small = core->root && TKvendor(core->root) == 18;
        TKbcursor(core, small ? &watch16 : &watch32, small ? &watch16m : &watch32m,
                  (char *)"#000000000", (char *)"#255255255");
        XFlush(core->dis);
        busy = true;
    }

    struct wnn_buf *buf = NULL;
    std::string env = environment_name();
    if (env.empty()) {
        logf("WNN environment name refused\n");
    } else {
        const char *js = getenv("JSERVER");
        std::string server = js ? js : "unix";
        bool called;
        buf = open_attempt(env.c_str(), server.c_str(), &called);
        if (!buf && called) {
            logf("WNN FIRST OPEN NG wnn_errorno %d\n", wnn_errorno);
            wnn_errorno = 0;
            buf = open_attempt(env.c_str(), "localhost", &called);
            if (!buf && called) {
                logf("WNN SECOND OPEN NG wnn_errorno %d\n", wnn_errorno);
                printf("### Wnn Error : %d  ", wnn_errorno);
                fflush(stdout);
            }
        }
    }

    if (buf) {
        int r = pr_getalpha_make();
        if (r != 0) {
            logf("WNN pr_getalpha_make error %d\n", r);
        } else {
            r = pr_getkana_make();
            if (r != 0)
                logf("WNN pr_getkana_make error %d\n", r);
        }
        if (r != 0) {
            jl_close(buf);
            buf = NULL;
        }
    }

    if (busy)
        TKusrcursor(core);
    return buf;
}

/*
 * TKjpn_close --
 *      Close a conversion buffer (nothing for NULL).  Returns 0.
 */
int TKjpn_close(struct wnn_buf *buffer)
{
    if (buffer) {
        wnn_errorno = 0;
        jl_close(buffer);
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Work buffers                                                        */
/* ------------------------------------------------------------------ */

namespace {

void free_work(Wjpn *jpn)
{
    if (jpn->comn) {
        Wdata *c = jpn->comn;
        free(c->indt);
        free(c->hkana);
        free(c->yomi_e);
        free(c->g_alp);
        free(c->g_han);
        free(c->save);
        free(c->dou);
        free(c);
    }
    free(jpn->bun);
    free(jpn->hyo);
    free(jpn->code);
    jpn->comn = NULL;
    jpn->bun = NULL;
    jpn->hyo = NULL;
    jpn->code = NULL;
}

/* Empty typed input and composition. */
void clear_typed(Wjpn *jpn)
{
    Wdata *c = jpn->comn;
    memset(c->indt, 0, TK_JPN_INDT * sizeof c->indt[0]);
    memset(c->hkana, 0, (TK_JPN_HKANA + 1) * sizeof c->hkana[0]);
    memset(c->yomi_e, 0, TK_JPN_YOMI);
    c->g_alp->cnt = 0;
    c->g_han->cnt = 0;
}

bunsetu &clause(Wjpn *jpn, int i) { return jpn->bun->bun[i]; }

/* The display text of a clause is its saved text buffer. */
char *saved_text(Wjpn *jpn, int i) { return (char *)jpn->comn->save[i].hendat; }

/* Put a display text of len bytes into clause i's saved text. */
void set_clause_text(Wjpn *jpn, int i, const char *text, int len)
{
    int max = (int)sizeof jpn->comn->save[i].hendat - 1;
    if (len > max)
        len = max;
    char *d = saved_text(jpn, i);
    memmove(d, text, len);
    d[len] = 0;
    clause(jpn, i).deststr = d;
    clause(jpn, i).destlen = len;
}

/*
 * Copy libwnn's text of clauses i to j - 1 (reading or converted text)
 * into out, at most max - 1 units and a 0.  The library writes the whole
 * text without a bound, so it goes through a buffer sized from the
 * clauses' own lengths.  Returns the length in units.
 */
int clause_area(struct wnn_buf *buf, int i, int j, int kanjip, unsigned short *out, int max)
{
    int need = 16;
    for (int k = i; k < j; k++)
        if (buf->bun[k])
            need += buf->bun[k]->yomilen + buf->bun[k]->kanjilen;
    std::vector<w_char> tmp(need, 0);
    wnn_errorno = 0;
    int n = wnn_get_area(buf, i, j, tmp.data(), kanjip);
    if (n < 0 || n >= need)
        n = 0;
    if (n > max - 1)
        n = max - 1;
    for (int k = 0; k < n; k++)
        out[k] = tmp[k];
    out[n] = 0;
    return n;
}

/*
 * Show a saved clause's text (henlen units in hendat, native order) as
 * clause i's display text, converted in place into hendat.
 */
void show_saved_text(Wjpn *jpn, int i)
{
    Wsave &s = jpn->comn->save[i];
    std::vector<unsigned short> units(s.hendat, s.hendat + s.henlen);
    char *text = (char *)s.hendat;
    int len = units_to_display(units.data(), s.henlen, text, (int)sizeof s.hendat);
    bunsetu &b = clause(jpn, i);
    b.deststr = text;
    b.destlen = to_display_code(text, len);
}

}  // namespace

/*
 * pr_bunsetsu --
 *      Fetch the clauses from k on from the conversion buffer: reading and
 *      converted text of each into the saved clauses, the text turned into
 *      a display text.  ct_bun becomes the buffer's clause count, at most
 *      128.
 *
 * Side effects:
 *      When the server holds more clauses than the table, the clauses from
 *      the table's last one on are joined on the server into one clause
 *      (jl_nobi_conv), and that clause shows its whole reading unconverted,
 *      so that nothing typed falls off the end of the table.  When the
 *      server refuses the join the clause still shows the whole reading
 *      and the key reports the Wnn error.
 */
static void pr_bunsetsu(Wjpn *jpn, int k)
{
    struct wnn_buf *buf = jpn->buff;
    const int last = TK_JPN_CLAUSES - 1;
    bool tail = buf->bun_suu > TK_JPN_CLAUSES;
    if (tail) {
        int rest = 0;
        for (int i = last; i < buf->bun_suu; i++)
            rest += buf->bun[i]->yomilen;
        wnn_errorno = 0;
        wnn_ok(jl_nobi_conv(buf, last, rest, -1, WNN_NO_USE, WNN_SHO));
    }
    int count = buf->bun_suu;
    if (count > TK_JPN_CLAUSES)
        count = TK_JPN_CLAUSES;
    for (int i = k < 0 ? 0 : k; i < count; i++) {
        Wsave &s = jpn->comn->save[i];
        int to = tail && i == last ? buf->bun_suu : i + 1;
        s.yomilen = clause_area(buf, i, to, WNN_YOMI, s.yomidat, TK_JPN_SAVE);
        if (tail && i == last) {
            s.henlen = s.yomilen;
            memcpy(s.hendat, s.yomidat, (s.yomilen + 1) * sizeof s.hendat[0]);
        } else {
            s.henlen = clause_area(buf, i, to, WNN_KANJI, s.hendat, TK_JPN_SAVE);
        }
        bunsetu &b = clause(jpn, i);
        b.srclen = s.yomilen;
        b.srcstr = s.yomidat;
        show_saved_text(jpn, i);
    }
    jpn->ct_bun = count;
}

/*
 * pr_getblocksuu --
 *      Page size.  mode 0, candidates: as many candidates of len bytes
 *      plus 5 as fit in twice width, 1 to 9.  mode 1, code table:
 *      (width - 4) / 3 cells, 1 to 10.
 */
int pr_getblocksuu(int mode, int len, int width)
{
    if (mode == 1) {
        int n = (width - 4) / 3;
        return n > 10 ? 10 : (n < 1 ? 1 : n);
    }
    int w = len + 5;
    int n = 0;
    while (n < 10 && (n + 1) * w < 2 * width)
        n++;
    if (n > 9)
        n = 9;
    return n ? n : 1;
}

/* ------------------------------------------------------------------ */
/* State 0: not started                                                */
/* ------------------------------------------------------------------ */

/*
 * TKjpn_00SJS --
 *      Start: allocate the work buffers; typing in hiragana form.
 *      Returns 0, or -1 (nothing kept) when memory is short.
 */
int TKjpn_00SJS(Wjpn *jpn)
{
    free_work(jpn);
    Wdata *c = (Wdata *)TKjmalloc(sizeof(Wdata));
    jpn->comn = c;
    if (!c)
        return -1;
    c->indt = (unsigned short *)TKjmalloc(TK_JPN_INDT * 2);
    c->hkana = c->indt ? (unsigned short *)TKjmalloc((TK_JPN_HKANA + 1) * 2) : NULL;
    c->yomi_e = c->hkana ? TKjmalloc(TK_JPN_YOMI) : NULL;
    c->g_alp = c->yomi_e ? (TK_G_ALP *)TKjmalloc(sizeof(TK_G_ALP)) : NULL;
    c->g_han = c->g_alp ? (TK_G_HAN *)TKjmalloc(sizeof(TK_G_HAN)) : NULL;
    c->save = c->g_han ? (Wsave *)TKjmalloc(TK_JPN_CLAUSES * sizeof(Wsave)) : NULL;
    c->dou = c->save ? (Wdou *)TKjmalloc(TK_JPN_DOU * sizeof(Wdou)) : NULL;
    jpn->bun = c->dou ? (Wbun *)TKjmalloc(sizeof(Wbun)) : NULL;
    jpn->hyo = jpn->bun ? (Whyo *)TKjmalloc(sizeof(Whyo)) : NULL;
    jpn->code = jpn->hyo ? (Wcode *)TKjmalloc(sizeof(Wcode)) : NULL;
    if (!jpn->code) {
        free_work(jpn);
        return -1;
    }
    jpn->ct_bun = jpn->pt_bun = 0;
    jpn->ct_dou = jpn->pt_dou = jpn->ct_dou_h = 0;
    jpn->fg_mode = 1;
    jpn->fg_hmode = TK_HMODE_HIRAGANA;
    return 0;
}

/*
 * TKjpn_00SJE --
 *      End: release the work buffers; state 0.  The display's conversion
 *      buffer is not touched.  Returns 0.
 */
int TKjpn_00SJE(Wjpn *jpn)
{
    free_work(jpn);
    jpn->fg_mode = 0;
    jpn->ct_bun = jpn->pt_bun = 0;
    jpn->ct_dou = jpn->pt_dou = jpn->ct_dou_h = 0;
    return 0;
}

int TKjpn_kaishi(int key, Wjpn *jpn)
{
    switch (key) {
    case 2:
        return TKjpn_00SJS(jpn);
    case 3:
        return TKjpn_00SJE(jpn);
    default:
        return 1;
    }
}

/* ------------------------------------------------------------------ */
/* State 1: typing                                                     */
/* ------------------------------------------------------------------ */

/*
 * TKjpn_inphen --
 *      Recompute the display of the typed input: compose it into
 *      half-width kana and show it in the display form fg_hmode as clause
 *      0 (ct_bun 1).  Returns 0.
 */
int TKjpn_inphen(Wjpn *jpn)
{
    Wdata *c = jpn->comn;
    pr_getromaji(c->indt, c->hkana, c->g_alp);
    int len = 0;
    switch (jpn->fg_hmode) {
    case TK_HMODE_HALF_ALNUM:
        len = pr_handat_convert(c->indt, c->yomi_e, TK_JPN_YOMI);
        break;
    case TK_HMODE_FULL_ALNUM:
        len = to_display_code(c->yomi_e, getalpha_n(c->indt, c->yomi_e, TK_JPN_YOMI));
        break;
    case TK_HMODE_HALF_KANA:
        len = pr_handat_convert(c->hkana, c->yomi_e, TK_JPN_YOMI);
        break;
    case TK_HMODE_KATAKANA:
    default:
        getcode_n(c->hkana, c->yomi_e, TK_JPN_YOMI, jpn->fg_hmode == TK_HMODE_KATAKANA ? 1 : 0,
                  c->g_han);
        len = to_display_code(c->yomi_e, (int)strlen(c->yomi_e));
        break;
    }
    bunsetu &b = clause(jpn, 0);
    b.srcstr = c->indt;
    b.srclen = pr_strlen_w(c->indt);
    b.deststr = c->yomi_e;
    b.destlen = len;
    jpn->ct_bun = 1;
    jpn->pt_bun = 0;
    return 0;
}

/* Append a typed character. */
int TKjpn_01ANK(int key, Wjpn *jpn)
{
    Wdata *c = jpn->comn;
    if (pr_index_w(c->indt, 0) - c->indt >= TK_JPN_INDT - 1)
        return 0;
    unsigned short u[2] = {(unsigned short)key, 0};
    pr_strcat_w(c->indt, u);
    return TKjpn_inphen(jpn);
}

/* Delete the last typed character; bell when nothing is typed. */
int TKjpn_01DEL(Wjpn *jpn)
{
    Wdata *c = jpn->comn;
    int n = pr_strlen_w(c->indt);
    if (n == 0) {
        bell(jpn);
        return 0;
    }
    c->indt[n - 1] = 0;
    return TKjpn_inphen(jpn);
}

/*
 * TKjpn_01F1 --
 *      Convert: the typed input as a hiragana reading replaces every clause
 *      of the conversion buffer; the clauses are fetched, clause 0 is
 *      current, state 2.
 *
 * Results:
 *      0; -1 (typed text shown again) when the server gives no clause or a
 *      call fails.  Nothing typed: 0 and nothing happens.
 */
int TKjpn_01F1(Wjpn *jpn)
{
    Wdata *c = jpn->comn;
    if (!c->indt[0])
        return 0;
    pr_getromaji(c->indt, c->hkana, c->g_alp);
    getcode_n(c->hkana, c->yomi_e, TK_JPN_YOMI, 0, c->g_han);

    /* the reading in the library's character order */
    int bytes = (int)strlen(c->yomi_e);
    std::vector<w_char> reading(bytes / 2 + 1, 0);
    memcpy(reading.data(), c->yomi_e, bytes / 2 * 2);
    pr_wordx(reading.data(), bytes / 2);

    struct wnn_buf *buf = jpn->buff;
    wnn_errorno = 0;
    if (!wnn_ok(jl_kill(buf, 0, -1))) {
        TKjpn_inphen(jpn);
        return -1;
    }
    int count = buf->bun_suu;
    int r = -1;
    if (count >= 0) {
        wnn_errorno = 0;
        r = jl_ren_conv(buf, reading.data(), 0, count, WNN_USE_MAE);
        wnn_ok(r);
    }
    if (r <= 0) {
        TKjpn_inphen(jpn);
        return -1;
    }
    pr_bunsetsu(jpn, 0);
    jpn->pt_bun = 0;
    jpn->fg_mode = 2;
    return 0;
}

static int set_hmode(Wjpn *jpn, int key)
{
    if (!jpn->comn->indt[0])
        jpn->fg_hmode = key;
    return 0;
}

int TKjpn_01F6(Wjpn *jpn) { return set_hmode(jpn, 245); }
int TKjpn_01F7(Wjpn *jpn) { return set_hmode(jpn, 246); }
int TKjpn_01F8(Wjpn *jpn) { return set_hmode(jpn, 247); }
int TKjpn_01F9(Wjpn *jpn) { return set_hmode(jpn, 248); }
int TKjpn_01F10(Wjpn *jpn) { return set_hmode(jpn, 249); }

/*
 * TKjpn_nyuryoku --
 *      Keys of the typing state.  With 512 characters typed, a key that
 *      would add one rings the bell; the others still work.
 */
int TKjpn_nyuryoku(int key, Wjpn *jpn)
{
    bool text = (key >= 0x20 && key <= 0x7E) || (key >= 0x8EA1 && key <= 0x8EDF);
    if (text && pr_strlen_w(jpn->comn->indt) >= TK_JPN_MAXIN) {
        bell(jpn);
        return 0;
    }
    if (text)
        return TKjpn_01ANK(key, jpn);
    switch (key) {
    case 3:
        return TKjpn_00SJE(jpn);
    case 8:
    case 127:
        return TKjpn_01DEL(jpn);
    case 240:
    case 250:
        return TKjpn_01F1(jpn);
    case 241:
    case 251:
        return 0;
    case 244:
        return TKjpn_01F5(jpn);
    case 245:
        return TKjpn_01F6(jpn);
    case 246:
        return TKjpn_01F7(jpn);
    case 247:
        return TKjpn_01F8(jpn);
    case 248:
        return TKjpn_01F9(jpn);
    case 249:
        return TKjpn_01F10(jpn);
    default:
        return 1;
    }
}

/* ------------------------------------------------------------------ */
/* State 2: converted                                                  */
/* ------------------------------------------------------------------ */

/*
 * TKjpn_02NCH --
 *      Show the current clause as its reading.  The conversion buffer is
 *      not changed.  Returns 0.
 */
int TKjpn_02NCH(Wjpn *jpn)
{
    int i = jpn->pt_bun;
    bunsetu &b = clause(jpn, i);
    int n = b.srclen;
    if (n > TK_JPN_SAVE - 1)
        n = TK_JPN_SAVE - 1;
    std::vector<unsigned short> tmp(b.srcstr, b.srcstr + n);
    char *d = saved_text(jpn, i);
    int len = units_to_display(tmp.data(), n, d, (int)sizeof jpn->comn->save[i].hendat);
    b.deststr = d;
    b.destlen = to_display_code(d, len);
    return 0;
}

int TKjpn_02F10(Wjpn *jpn) { return TKjpn_02NCH(jpn); }

/*
 * Display forms of the current clause from the typed input: 245 typed
 * characters, 246 those as full-width, 247 half-width kana, 248 full-width
 * katakana.  A clause whose ends fall inside a romaji group keeps its
 * text for 245 and 246 (bell).
 */
static int clause_form(Wjpn *jpn, int key)
{
    Wdata *c = jpn->comn;
    int kofs, klen, aofs, alen;
    pr_get_kanasu(c->g_han, pr_get_count(jpn), clause(jpn, jpn->pt_bun).srclen, &kofs, &klen);
    unsigned short units[TK_JPN_INDT];
    char scratch[512];
    int len = 0;
    if (key == 245 || key == 246) {
        if (pr_get_alpsu(c->g_alp, kofs, klen, &aofs, &alen)) {
            bell(jpn);
            return 0;
        }
        if (aofs + alen > TK_JPN_INDT - 1)
            alen = TK_JPN_INDT - 1 - aofs;
        pr_set_kanadat(units, c->indt, aofs, alen);
        if (key == 245)
            len = pr_handat_convert(units, scratch, sizeof scratch);
        else
            len = to_display_code(scratch, getalpha_n(units, scratch, sizeof scratch));
    } else {
        if (kofs + klen > TK_JPN_HKANA)
            klen = TK_JPN_HKANA - kofs;
        pr_set_kanadat(units, c->hkana, kofs, klen);
        if (key == 247) {
            len = pr_handat_convert(units, scratch, sizeof scratch);
        } else {
            getcode_n(units, scratch, sizeof scratch, 1, NULL);
            len = to_display_code(scratch, (int)strlen(scratch));
        }
    }
    set_clause_text(jpn, jpn->pt_bun, scratch, len);
    return 0;
}

int TKjpn_02F6(Wjpn *jpn) { return clause_form(jpn, 245); }
int TKjpn_02F7(Wjpn *jpn) { return clause_form(jpn, 246); }
int TKjpn_02F8(Wjpn *jpn) { return clause_form(jpn, 247); }
int TKjpn_02F9(Wjpn *jpn) { return clause_form(jpn, 248); }

/* Previous clause, from the first to the last. */
int TKjpn_02LF(Wjpn *jpn)
{
    jpn->pt_bun = jpn->pt_bun > 0 ? jpn->pt_bun - 1 : (jpn->ct_bun > 0 ? jpn->ct_bun - 1 : 0);
    return 0;
}

/* Next clause, from the last to the first. */
int TKjpn_02RT(Wjpn *jpn)
{
    jpn->pt_bun = jpn->pt_bun + 1 < jpn->ct_bun ? jpn->pt_bun + 1 : 0;
    return 0;
}

/*
 * TKjpn_02UP --
 *      Stretch the current clause by one reading character and convert
 *      again from it on.  Bell for the last clause or fewer than 2.
 */
int TKjpn_02UP(Wjpn *jpn)
{
    if (jpn->ct_bun < 2 || jpn->pt_bun >= jpn->ct_bun - 1) {
        bell(jpn);
        return 0;
    }
    int cur = jpn->pt_bun;
    wnn_errorno = 0;
    if (!wnn_ok(jl_nobi_conv(jpn->buff, cur, clause(jpn, cur).srclen + 1, -1, WNN_NO_USE,
                             WNN_SHO)))
        return 1;
    pr_bunsetsu(jpn, cur);
    return 0;
}

/*
 * TKjpn_02DW --
 *      Shrink the current clause by one reading character and convert
 *      again from it on.  Bell for a clause of one character.
 */
int TKjpn_02DW(Wjpn *jpn)
{
    int cur = jpn->pt_bun;
    if (clause(jpn, cur).srclen < 2) {
        bell(jpn);
        return 0;
    }
    wnn_errorno = 0;
    if (!wnn_ok(jl_nobi_conv(jpn->buff, cur, clause(jpn, cur).srclen - 1, -1, WNN_USE_ZENGO,
                             WNN_SHO)))
        return 1;
    pr_bunsetsu(jpn, cur);
    return 0;
}

/*
 * TKjpn_02DEL --
 *      Delete the current clause with its reading and typed characters.
 *      The only clause (or none, with a bell) empties the composition:
 *      back to typing in hiragana form.  A clause whose ends fall inside a
 *      romaji group is kept (bell).
 */
int TKjpn_02DEL(Wjpn *jpn)
{
    struct wnn_buf *buf = jpn->buff;
    if (jpn->ct_bun <= 1) {
        if (jpn->ct_bun <= 0)
            bell(jpn);
        bunsetu &b = clause(jpn, 0);
        b.srclen = b.destlen = 0;
        b.srcstr = NULL;
        b.deststr = NULL;
        clear_typed(jpn);
        jpn->ct_bun = 0;
        jpn->pt_bun = 0;
        jpn->fg_mode = 1;
        jpn->fg_hmode = TK_HMODE_HIRAGANA;
        wnn_errorno = 0;
        return wnn_ok(jl_kill(buf, 0, -1)) ? 0 : 1;
    }
    Wdata *c = jpn->comn;
    int cur = jpn->pt_bun;
    int kofs, klen, aofs, alen;
    pr_get_kanasu(c->g_han, pr_get_count(jpn), clause(jpn, cur).srclen, &kofs, &klen);
    if (pr_get_alpsu(c->g_alp, kofs, klen, &aofs, &alen)) {
        bell(jpn);
        return 0;
    }
    pr_gmoji_del(jpn, kofs, klen, aofs, alen);
    wnn_errorno = 0;
    if (!wnn_ok(jl_kill(buf, cur, cur + 1)))
        return 1;
    pr_bunsetsu(jpn, cur);
    if (cur > 0)
        jpn->pt_bun = cur - 1;
    return 0;
}

/*
 * pr_douhset --
 *      Fetch the candidate texts of the shown page into the candidate
 *      buffers as display texts.  Returns 0, or 1 after a Wnn error.
 */
int pr_douhset(Wjpn *jpn)
{
    struct wnn_buf *buf = jpn->buff;
    int total = buf->zenkouho_daip ? buf->zenkouho_dai_suu : buf->zenkouho_suu;
    for (int i = 0; i < jpn->ct_dou_h && i < TK_JPN_DOU; i++) {
        int n = jpn->pt_dou + i;
        Wdou &d = jpn->comn->dou[i];
        d.dat[0] = 0;
        jpn->hyo->dat[i] = &d;
        if (n < 0 || n >= total)
            continue;
        /* room for the whole candidate as the library writes it */
        int need = 16;
        if (buf->zenkouho_daip) {
            for (int k = buf->zenkouho_dai[n]; k < buf->zenkouho_dai[n + 1]; k++)
                need += buf->zenkouho[k]->yomilen + buf->zenkouho[k]->kanjilen;
        } else {
            need += buf->zenkouho[n]->yomilen + buf->zenkouho[n]->kanjilen;
        }
        std::vector<w_char> tmp(need, 0);
        wnn_errorno = 0;
        jl_get_zenkouho_kanji(buf, n, tmp.data());
        if (!wnn_ok_void())
            return 1;
        int len = 0;
        while (len < need && tmp[len])
            len++;
        if (len > TK_JPN_DOULEN - 1)
            len = TK_JPN_DOULEN - 1;
        int bytes = units_to_display(tmp.data(), len, (char *)d.dat, (int)sizeof d.dat);
        to_display_code((char *)d.dat, bytes);
    }
    return 0;
}

/*
 * TKjpn_02F1 --
 *      Open the candidate list of the current clause: the first page,
 *      sized from the clause's reading and the status-line width; state 3.
 *      Returns 0, or 1 when the server refuses.
 */
int TKjpn_02F1(Wjpn *jpn)
{
    struct wnn_buf *buf = jpn->buff;
    int cur = jpn->pt_bun;
    wnn_errorno = 0;
    if (!wnn_ok(jl_zenkouho(buf, cur, WNN_USE_MAE, WNN_UNIQ_KNJ)))
        return 1;
    int count = buf->zenkouho_daip ? buf->zenkouho_dai_suu : buf->zenkouho_suu;
    int p = pr_getblocksuu(0, clause(jpn, cur).srclen * 2, jpn->ct_dou_c);
    if (p > count)
        p = count;
    if (p < 0)
        p = 0;
    jpn->pt_dou = 0;
    jpn->ct_dou = count;
    jpn->ct_dou_h = p;
    jpn->comn->bf_dou_suu = p;
    int r = pr_douhset(jpn);
    jpn->fg_mode = 3;
    return r;
}

int TKjpn_henkan1(int key, Wjpn *jpn)
{
    switch (key) {
    case 3:
        return TKjpn_00SJE(jpn);
    case 8:
    case 127:
        return TKjpn_02DEL(jpn);
    case 240:
    case 250:
        return TKjpn_02F1(jpn);
    case 241:
    case 251:
        return TKjpn_02NCH(jpn);
    case 249:
        return TKjpn_02F10(jpn);
    case 245:
        return TKjpn_02F6(jpn);
    case 246:
        return TKjpn_02F7(jpn);
    case 247:
        return TKjpn_02F8(jpn);
    case 248:
        return TKjpn_02F9(jpn);
    case 252:
        return TKjpn_02LF(jpn);
    case 254:
        return TKjpn_02RT(jpn);
    case 253:
        return TKjpn_02UP(jpn);
    case 255:
        return TKjpn_02DW(jpn);
    default:
        return 1;
    }
}

/* ------------------------------------------------------------------ */
/* State 3: candidate list                                             */
/* ------------------------------------------------------------------ */

/* Previous page; from the first page to the last. */
int TKjpn_03LF(Wjpn *jpn)
{
    int p = jpn->comn->bf_dou_suu;
    if (p <= 0)
        return 0;
    if (jpn->pt_dou - p >= 0) {
        jpn->pt_dou -= p;
        jpn->ct_dou_h = p;
    } else if (jpn->ct_dou % p) {
        jpn->pt_dou = jpn->ct_dou / p * p;
        jpn->ct_dou_h = jpn->ct_dou % p;
    } else {
        jpn->pt_dou = jpn->ct_dou - p;
        jpn->ct_dou_h = p;
    }
    return pr_douhset(jpn);
}

/* Next page; from the last page to the first. */
int TKjpn_03RT(Wjpn *jpn)
{
    int p = jpn->comn->bf_dou_suu;
    if (p <= 0)
        return 0;
    if (jpn->pt_dou + p < jpn->ct_dou) {
        jpn->pt_dou += p;
        int left = jpn->ct_dou - jpn->pt_dou;
        jpn->ct_dou_h = p < left ? p : left;
    } else {
        jpn->pt_dou = 0;
        jpn->ct_dou_h = p;
    }
    return pr_douhset(jpn);
}

/* Close the list without choosing. */
int TKjpn_03UP(Wjpn *jpn)
{
    jpn->fg_mode = 2;
    return 0;
}

/*
 * TKjpn_03ANK --
 *      Choose candidate '1' to '9' of the page: it becomes the clause's
 *      text, the server is told the choice and its frequency; state 2.
 *      A digit beyond the page does nothing.  Returns 0, 1 for other keys
 *      or after a Wnn error.
 */
int TKjpn_03ANK(int key, Wjpn *jpn)
{
    if (key < '1' || key > '9')
        return 1;
    int d = key - '0';
    if (d - 1 >= jpn->ct_dou_h)
        return 0;
    int cur = jpn->pt_bun;
    const char *text = (const char *)jpn->hyo->dat[d - 1]->dat;
    set_clause_text(jpn, cur, text, (int)strnlen(text, sizeof(Wdou)));
    wnn_errorno = 0;
    if (!wnn_ok(jl_set_jikouho(jpn->buff, jpn->pt_dou + d - 1)))
        return 1;
    wnn_errorno = 0;
    if (!wnn_ok(jl_update_hindo(jpn->buff, cur, cur + 1)))
        return 1;
    jpn->fg_mode = 2;
    return 0;
}

static int close_with_form(Wjpn *jpn, int key)
{
    int r = TKjpn_henkan1(key, jpn);
    jpn->fg_mode = 2;
    return r;
}

int TKjpn_03F6(Wjpn *jpn) { return close_with_form(jpn, 245); }
int TKjpn_03F7(Wjpn *jpn) { return close_with_form(jpn, 246); }
int TKjpn_03F8(Wjpn *jpn) { return close_with_form(jpn, 247); }
int TKjpn_03F9(Wjpn *jpn) { return close_with_form(jpn, 248); }
int TKjpn_03F10(Wjpn *jpn) { return close_with_form(jpn, 249); }

int TKjpn_henkan2(int key, Wjpn *jpn)
{
    switch (key) {
    case 3:
        return TKjpn_00SJE(jpn);
    case 8:
    case 127:
    case 241:
    case 251:
    case 252:
        return TKjpn_03LF(jpn);
    case 240:
    case 250:
    case 254:
        return TKjpn_03RT(jpn);
    case 27:
    case 243:
    case 253:
    case 255:
        return TKjpn_03UP(jpn);
    case 245:
        return TKjpn_03F6(jpn);
    case 246:
        return TKjpn_03F7(jpn);
    case 247:
        return TKjpn_03F8(jpn);
    case 248:
        return TKjpn_03F9(jpn);
    case 249:
        return TKjpn_03F10(jpn);
    default:
        return TKjpn_03ANK(key, jpn);
    }
}

/* ------------------------------------------------------------------ */
/* State 4: code table                                                 */
/* ------------------------------------------------------------------ */

namespace {

const int kChosenMax = TK_JPN_INDT * 2;     /* bytes of chosen characters */

/* The chosen characters: display text in the typed-input buffer. */
char *chosen(Wjpn *jpn) { return (char *)jpn->comn->indt; }
int chosen_len(Wjpn *jpn) { return (int)strnlen(chosen(jpn), kChosenMax); }

bool jis_valid(int j)
{
    int h = j >> 8, l = j & 0xFF;
    return j >= 0 && h >= 0x21 && h <= 0x7E && l >= 0x21 && l <= 0x7E;
}

}  // namespace

/* JIS code of a table position (row and cell 0 to 93). */
static int pr_codedat_chg_j(int row, int cell)
{
    return (0x21 + row) << 8 | (0x21 + cell);
}

/* A JIS code in kuten notation. */
static int pr_codedat_chg_k(int jis)
{
    return ((jis >> 8) - 0x20) * 100 + ((jis & 0xFF) - 0x20);
}

/* A JIS code in EUC-JP notation. */
static int pr_codedat_chg_e(int jis)
{
    return jis + 0x8080;
}

/* A JIS code in Shift-JIS notation. */
static int pr_codedat_chg_s(int jis)
{
    return TK_jtosj(jis >> 8, jis & 0xFF);
}

/*
 * pr_codedat_chg_chk --
 *      The JIS code of a code in a notation (0 kuten, 1 JIS, 2 EUC, 3
 *      Shift-JIS), or -1 when it names no JIS X 0208 position.
 */
static int pr_codedat_chg_chk(int code, int mode)
{
    int j = -1;
    switch (mode) {
    case 0: {
        int row = code / 100, cell = code % 100;
        if (row >= 1 && row <= 94 && cell >= 1 && cell <= 94)
            j = pr_codedat_chg_j(row - 1, cell - 1);
        break;
    }
    case 1:
        j = code;
        break;
    case 2:
        j = code - 0x8080;
        break;
    case 3:
        j = TK_sjtoj(code >> 8, code & 0xFF);
        if (j == code || pr_codedat_chg_s(j) != code)
            j = -1;
        break;
    }
    return jis_valid(j) ? j : -1;
}

/* A JIS code in a notation. */
static int pr_mojicode_chk(int jis, int mode)
{
    switch (mode) {
    case 0:
        return pr_codedat_chg_k(jis);
    case 1:
        return jis;
    case 2:
        return pr_codedat_chg_e(jis);
    default:
        return pr_codedat_chg_s(jis);
    }
}

/* The character at page cell i in a notation. */
static int cell_code(Wcode *cd, int i, int mode)
{
    int pos = cd->head.tb_off + i;
    int row = (cd->head.tb_cnt + pos / 94) % 94;
    return pr_mojicode_chk(pr_codedat_chg_j(row, pos % 94), mode);
}

/* Set curdat: the cursor character in the shown notation. */
static void pr_curdatset(Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    int j = pr_codedat_chg_chk(cell_code(cd, cd->offset, cd->head.out_mod), cd->head.out_mod);
    if (j >= 0)
        cd->curdat = (unsigned short)pr_mojicode_chk(j, cd->head.cd_mod);
}

/* Fill the page's characters in the display code and set curdat. */
static void pr_codechg_dsp(Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    memset(cd->dat, 0, sizeof cd->dat);
    for (int i = 0; i < cd->dspcnt && i < 10; i++) {
        int c = cell_code(cd, i, cd->head.out_mod);
        unsigned char *b = (unsigned char *)&cd->dat[i];
        b[0] = (unsigned char)(c >> 8);
        b[1] = (unsigned char)c;
    }
    pr_curdatset(jpn);
}

/* Next page. */
static void pr_codechg_up9(Wcode *cd)
{
    cd->head.tb_off += cd->dspcnt;
    if (cd->head.tb_off > 93) {
        cd->head.tb_off -= 94;
        cd->head.tb_cnt = (cd->head.tb_cnt + 1) % 94;
    }
}

/* Previous page. */
static void pr_codechg_dw9(Wcode *cd)
{
    if (cd->head.tb_off < cd->dspcnt) {
        cd->head.tb_cnt = (cd->head.tb_cnt + 93) % 94;
        cd->head.tb_off = 94 + cd->head.tb_off - cd->dspcnt;
    } else {
        cd->head.tb_off -= cd->dspcnt;
    }
}

/* Cursor one cell on. */
static void pr_codechg_up1(Wcode *cd)
{
    if (cd->offset < cd->dspcnt - 1) {
        cd->offset++;
    } else {
        pr_codechg_up9(cd);
        cd->offset = 0;
    }
}

/* Cursor one cell back. */
static void pr_codechg_dw1(Wcode *cd)
{
    if (cd->offset > 0) {
        cd->offset--;
    } else {
        pr_codechg_dw9(cd);
        cd->offset = cd->dspcnt - 1;
    }
}

/* Clause 0 the chosen text, clause 1 the typed digits. */
static void pr_code_inpset(Wjpn *jpn, int clauses)
{
    Wcode *cd = jpn->code;
    bunsetu &b0 = clause(jpn, 0);
    b0.srcstr = jpn->comn->indt;
    b0.srclen = 0;
    b0.deststr = chosen(jpn);
    b0.destlen = chosen_len(jpn);
    bunsetu &b1 = clause(jpn, 1);
    b1.srcstr = NULL;
    b1.srclen = 0;
    b1.deststr = cd->inpm;
    b1.destlen = cd->inpcnt;
    jpn->ct_bun = clauses;
    jpn->pt_bun = 0;
}

/* Forget the typed digits. */
static void pr_code_delset(Wcode *cd)
{
    cd->inpcnt = 0;
    memset(cd->inpm, 0, sizeof cd->inpm);
    memset(cd->inp, 0, sizeof cd->inp);
}

/* Append a character given in the display code to the chosen text. */
static void pr_ichidatset(Wjpn *jpn, int code)
{
    char *s = chosen(jpn);
    int n = chosen_len(jpn);
    s[n] = (char)(code >> 8);
    s[n + 1] = (char)code;
    if (n + 2 < kChosenMax)
        s[n + 2] = 0;
}

/*
 * pr_codechg --
 *      Page and cursor keys of the code table: 252 cursor back, 253
 *      previous page, 254 cursor on, 255 next page.  Returns 0.
 */
int pr_codechg(int key, Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    switch (key) {
    case 252:
        pr_codechg_dw1(cd);
        break;
    case 253:
        pr_codechg_dw9(cd);
        break;
    case 254:
        pr_codechg_up1(cd);
        break;
    case 255:
        pr_codechg_up9(cd);
        break;
    default:
        return 1;
    }
    pr_codechg_dsp(jpn);
    return 0;
}

/*
 * TKjpn_01F5 --
 *      Enter the code table from typing: an empty chosen text, the page at
 *      the position the engine last had, notation the display code;
 *      state 4.  Returns 0.
 */
int TKjpn_01F5(Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    clear_typed(jpn);
    cd->dspcnt = pr_getblocksuu(1, 0, jpn->ct_dou_c);
    if (cd->offset >= cd->dspcnt)
        cd->offset = cd->dspcnt - 1;
    cd->head.out_mod = sjis_display() ? 3 : 2;
    cd->head.cd_mod = cd->head.out_mod;
    pr_code_delset(cd);
    pr_codechg_dsp(jpn);
    pr_code_inpset(jpn, 1);
    jpn->fg_mode = 4;
    return 0;
}

/*
 * TKjpn_04ANK --
 *      A code digit (decimal in kuten notation, else hexadecimal).  The
 *      fourth digit completes a code: a valid one is chosen and the page
 *      moves to it.  Bell for a fifth digit or a full chosen text.
 *
 * Results:
 *      0; 1 for a key that is not a digit and for an invalid code (whose
 *      digits stay typed).
 */
int TKjpn_04ANK(int key, Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    int v;
    if (key >= '0' && key <= '9')
        v = key - '0';
    else if (cd->head.cd_mod != 0 && key >= 'A' && key <= 'F')
        v = key - 'A' + 10;
    else if (cd->head.cd_mod != 0 && key >= 'a' && key <= 'f')
        v = key - 'a' + 10;
    else
        return 1;
    if (chosen_len(jpn) > kChosenMax - 2 || cd->inpcnt >= 4) {
        bell(jpn);
        return 0;
    }
    cd->inpm[cd->inpcnt] = (char)key;
    cd->inp[cd->inpcnt] = v;
    cd->inpcnt++;
    cd->inpm[cd->inpcnt] = 0;
    int result = 0;
    if (cd->inpcnt == 4) {
        int code = cd->head.cd_mod == 0
                       ? cd->inp[0] * 1000 + cd->inp[1] * 100 + cd->inp[2] * 10 + cd->inp[3]
                       : cd->inp[0] << 12 | cd->inp[1] << 8 | cd->inp[2] << 4 | cd->inp[3];
        int j = pr_codedat_chg_chk(code, cd->head.cd_mod);
        if (j < 0) {
            result = 1;
        } else {
            cd->head.tb_cnt = (j >> 8) - 0x21;
            cd->head.tb_off = (j & 0xFF) - 0x21;
            cd->offset = 0;
            pr_ichidatset(jpn, pr_mojicode_chk(j, cd->head.out_mod));
            pr_code_delset(cd);
            pr_codechg_dsp(jpn);
        }
    }
    pr_code_inpset(jpn, 2);
    return result;
}

/*
 * TKjpn_04F1 --
 *      Choose the cursor character (bell when the chosen text is full).
 *      Returns 0.
 */
int TKjpn_04F1(Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    if (chosen_len(jpn) > kChosenMax - 2) {
        bell(jpn);
        return 0;
    }
    pr_ichidatset(jpn, cell_code(cd, cd->offset, cd->head.out_mod));
    pr_curdatset(jpn);
    pr_code_delset(cd);
    pr_code_inpset(jpn, 1);
    return 0;
}

/*
 * TKjpn_04DEL --
 *      Delete the last typed digit; without digits, take back the last
 *      chosen character: its code in the shown notation, less the last
 *      digit, becomes the typed digits.  Bell when there is nothing to
 *      delete.  Returns 0.
 */
int TKjpn_04DEL(Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    int n = chosen_len(jpn);
    if (cd->inpcnt > 0) {
        cd->inpcnt--;
        cd->inpm[cd->inpcnt] = 0;
        cd->inp[cd->inpcnt] = 0;
    } else if (n >= 2) {
        char *s = chosen(jpn);
        int code = (unsigned char)s[n - 2] << 8 | (unsigned char)s[n - 1];
        int j = pr_codedat_chg_chk(code, cd->head.out_mod);
        if (j < 0) {
            bell(jpn);
            return 0;
        }
        char digits[16];
        int shown = pr_mojicode_chk(j, cd->head.cd_mod);
        snprintf(digits, sizeof digits, cd->head.cd_mod == 0 ? "%04d" : "%04x", shown);
        s[n - 2] = 0;
        s[n - 1] = 0;
        pr_code_delset(cd);
        for (int i = 0; i < 3; i++) {
            char c = digits[i];
            cd->inpm[i] = c;
            cd->inp[i] = c <= '9' ? c - '0' : c - 'a' + 10;
        }
        cd->inpcnt = 3;
    } else {
        bell(jpn);
        return 0;
    }
    pr_code_inpset(jpn, 2);
    return 0;
}

/*
 * TKjpn_04F0610 --
 *      Notation keys: 245 kuten, 246 EUC, 247 Shift-JIS, 248 JIS, 249 the
 *      display code.  The typed digits are dropped.  Returns 0.
 */
int TKjpn_04F0610(int key, Wjpn *jpn)
{
    Wcode *cd = jpn->code;
    switch (key) {
    case 245:
        cd->head.cd_mod = 0;
        break;
    case 246:
        cd->head.cd_mod = 2;
        break;
    case 247:
        cd->head.cd_mod = 3;
        break;
    case 248:
        cd->head.cd_mod = 1;
        break;
    default:
        cd->head.cd_mod = cd->head.out_mod;
        break;
    }
    pr_code_delset(cd);
    pr_curdatset(jpn);
    if (jpn->ct_bun > 1)
        pr_code_inpset(jpn, jpn->ct_bun);
    return 0;
}

/*
 * TKjpn_04F5 --
 *      Leave the code table: typing with nothing typed (the caller has
 *      taken the chosen text).  The page position is kept.  Returns 0.
 */
int TKjpn_04F5(Wjpn *jpn)
{
    clear_typed(jpn);
    pr_code_delset(jpn->code);
    jpn->ct_bun = 0;
    jpn->pt_bun = 0;
    jpn->fg_mode = 1;
    return 0;
}

int TKjpn_codechg(int key, Wjpn *jpn)
{
    switch (key) {
    case 3:
        return TKjpn_00SJE(jpn);
    case 8:
    case 127:
        return TKjpn_04DEL(jpn);
    case 13:
    case 240:
    case 250:
        return TKjpn_04F1(jpn);
    case 27:
    case 244:
        return TKjpn_04F5(jpn);
    case 245:
    case 246:
    case 247:
    case 248:
    case 249:
        return TKjpn_04F0610(key, jpn);
    case 252:
    case 253:
    case 254:
    case 255:
        return pr_codechg(key, jpn);
    default:
        return TKjpn_04ANK(key, jpn);
    }
}

/* ------------------------------------------------------------------ */
/* Entry points                                                        */
/* ------------------------------------------------------------------ */

/*
 * TKjpn --
 *      Feed one toolkit key code to a field's engine.
 *
 * Results:
 *      0 handled; 1 not used in this state, or a Wnn error (after printing
 *      "### Wnn Error : %d"); -1 when a conversion gives no clause or the
 *      work buffers cannot be allocated.  NULL jpn: 0.
 */
int TKjpn(int key, Wjpn *jpn)
{
    if (!jpn)
        return 0;
    if (sjis_display() && key >= 0xA1 && key <= 0xDF)
        key += 0x8E00;
    wnn_failed = false;
    if (jpn->fg_mode != 0 && !jpn->comn)
        return 1;
    int r;
    switch (jpn->fg_mode) {
    case 0:
        r = TKjpn_kaishi(key, jpn);
        break;
    case 1:
        r = TKjpn_nyuryoku(key, jpn);
        break;
    case 2:
        r = TKjpn_henkan1(key, jpn);
        break;
    case 3:
        r = TKjpn_henkan2(key, jpn);
        break;
    case 4:
        r = TKjpn_codechg(key, jpn);
        break;
    default:
        return 1;
    }
    if (r != 0 && wnn_failed) {
        printf("### Wnn Error : %d\n", wnn_errorno);
        fflush(stdout);
        return 1;
    }
    return r;
}

/*
 * TKjpn_init --
 *      End the current composition and return to typing with nothing
 *      typed; the display form stays.  A converted composition first sends
 *      its frequencies to the server.
 *
 * Results:
 *      0, or the non-zero result of the frequency update (nothing reset).
 */
int TKjpn_init(Wjpn *jpn)
{
    if (!jpn || !jpn->comn)
        return 0;
    if (jpn->fg_mode == 2 && jpn->buff) {
        wnn_errorno = 0;
        int r = jl_update_hindo(jpn->buff, 0, -1);
        if (!wnn_ok(r))
            return r;
    }
    jpn->ct_bun = jpn->ct_dou = jpn->pt_bun = jpn->pt_dou = jpn->ct_dou_h = 0;
    for (int i = 0; i < TK_JPN_CLAUSES; i++) {
        clause(jpn, i).srclen = 0;
        clause(jpn, i).destlen = 0;
        jpn->comn->save[i].yomilen = 0;
        jpn->comn->save[i].henlen = 0;
    }
    clear_typed(jpn);
    jpn->fg_mode = 1;
    return 0;
}
