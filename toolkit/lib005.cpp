/*
 * lib005.cpp - line parsers for the toolkit's configuration files and the
 * shell-style wildcard matcher of the typed data field.
 *
 * Logical lines may be continued with a backslash before the newline;
 * words are separated by blanks and tabs, with single quotes keeping
 * blanks inside a word and a backslash quoting the next character.
 */
#include "kitmod.h"

#include <cstring>
#include <string>
#include <vector>

KIT_MODULE_VERSION(lib005, "Version 3.0.13-071227  Update '07.12.27");

/*
 * TK_getl --
 *      Read one logical line into buff (at most size - 1 characters): a
 *      physical line ending in a backslash before its newline is joined
 *      with the next one, without the backslash and that newline.  The
 *      last newline stays.  A line longer than the buffer ends without a
 *      newline and its rest comes with the next call.  Returns the length,
 *      0 at end of file.  A line that starts with a NUL byte gives an empty
 *      text without newline and the result 1, so that the caller reports
 *      it as a broken line instead of taking it for the end of the file.
 */
int TK_getl(FILE *fp, char *buff, int size)
{
    if (!fp || !buff || size <= 0)
        return 0;
    int n = 0;
    buff[0] = '\0';
    while (size - n > 1) {
        if (!fgets(buff + n, size - n, fp))
            break;
        int got = (int)strlen(buff + n);
        if (got == 0 && n == 0)
            return 1;       /* a NUL byte first: no end of file */
        n += got;
        if (n >= 2 && buff[n - 1] == '\n' && buff[n - 2] == '\\') {
            n -= 2;
            buff[n] = '\0';
            continue;
        }
        break;
    }
    return n;
}

/*
 * TK_getp --
 *      Copy the text before the first sep into ptxt and move *text past
 *      the separator; returns the copied length.  -1, with nothing moved,
 *      when sep does not occur.
 */
int TK_getp(char sep, char **text, char *ptxt)
{
    if (!text || !*text)
        return -1;
    char *p = strchr(*text, sep);
    if (!p || sep == '\0')
        return -1;
    int n = (int)(p - *text);
    if (ptxt) {
        memcpy(ptxt, *text, (size_t)n);
        ptxt[n] = '\0';
    }
    *text = p + 1;
    return n;
}

/*
 * TK_parid --
 *      The id of the first row of a NULL-terminated keyword table whose
 *      text equals ptxt; -1 when none does.
 */
int TK_parid(char *ptxt, PAID *paid)
{
    if (!ptxt || !paid)
        return -1;
    for (PAID *r = paid; r->txt; r++)
        if (strcmp(r->txt, ptxt) == 0)
            return r->id;
    return -1;
}

/*
 * TK_skip --
 *      ptr moved past every leading c.
 */
char *TK_skip(char c, char *ptr)
{
    if (!ptr || c == '\0')
        return ptr;
    while (*ptr == c)
        ptr++;
    return ptr;
}

/*
 * TK_getw --
 *      The next word of text into buff (empty when there is none); returns
 *      the rest of the text.  Leading blanks and tabs are skipped.  A word
 *      that starts with a single quote runs to the next one (dropped); any
 *      other runs to a blank, a tab or the end, a backslash taking the
 *      next character as it is.
 */
char *TK_getw(char *text, char *buff)
{
    char *o = buff;
    if (!text) {
        if (buff)
            *buff = '\0';
        return text;
    }
    char *p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '\'') {
        p++;
        while (*p && *p != '\'')
            *o++ = *p++;
        if (*p == '\'')
            p++;
    } else {
        while (*p && *p != ' ' && *p != '\t') {
            if (*p == '\\') {
                p++;
                if (!*p)
                    break;
            }
            *o++ = *p++;
        }
    }
    *o = '\0';
    return p;
}

/*
 * TK_cond --
 *      Remove blanks and tabs outside single quotes, in place.  A quote
 *      toggles the quoted state and stays; outside quotes a backslash stays
 *      together with the character after it.
 */
void TK_cond(char *text)
{
    if (!text)
        return;
    char *o = text;
    bool quoted = false;
    for (char *p = text; *p; p++) {
        if (*p == '\'') {
            quoted = !quoted;
            *o++ = *p;
        } else if (quoted) {
            *o++ = *p;
        } else if (*p == '\\') {
            *o++ = *p;
            if (p[1])
                *o++ = *++p;
        } else if (*p != ' ' && *p != '\t') {
            *o++ = *p;
        }
    }
    *o = '\0';
}

/* ------------------------------------------------------------------ */
/* Wildcard matching                                                   */
/* ------------------------------------------------------------------ */

namespace {

/* Position of the closing character of a set or list that starts at p
   (p points at the opening bracket), skipping backslash-quoted ones;
   NULL when there is none. */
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
    return NULL;
}

struct Range {
    signed char lo, hi;
};

std::vector<Range> set_elements(const char *s, const char *e)
{
    std::vector<Range> out;
    while (s < e) {
        if (*s == '\\' && s + 1 < e) {
            out.push_back({(signed char)s[1], (signed char)s[1]});
            s += 2;
        } else if (e - s >= 3 && s[1] == '-') {
            signed char lo = (signed char)s[0], hi = (signed char)s[2];
            if (lo >= hi)
                hi = lo;
            out.push_back({lo, hi});
            s += 3;
        } else {
            out.push_back({(signed char)*s, (signed char)*s});
            s++;
        }
    }
    return out;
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

bool in(const Range &r, char c)
{
    signed char v = (signed char)c;
    return r.lo <= v && v <= r.hi;
}

int match(const char *t, const char *p);

/* 0 when text t matches pattern p (stars already reduced), else -1. */
int match_here(const char *t, const char *p)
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
                return -1;
            std::vector<Range> set = set_elements(p + 1, e);
            if (!star) {
                bool hit = false;
                for (auto &r : set)
                    if (in(r, *t))
                        hit = true;
                if (!hit)
                    return -1;
                t++;
                p = e + 1;
            } else {
                for (auto &r : set)
                    for (const char *q = t; *q; q++)
                        if (in(r, *q) && match(q + 1, e + 1) == 0)
                            return 0;
                return -1;
            }
        } else if (*p == '{') {
            const char *e = closing(p, '}');
            if (!e)
                return -1;
            std::vector<std::string> alts = alternatives(p + 1, e);
            if (!star) {
                const std::string *hit = NULL;
                for (auto &a : alts)
                    if (strncmp(t, a.c_str(), a.size()) == 0) {
                        hit = &a;
                        break;
                    }
                if (!hit)
                    return -1;
                t += hit->size();
                p = e + 1;
            } else {
                for (auto &a : alts)
                    for (const char *q = strstr(t, a.c_str()); q; q = *q ? strstr(q + 1, a.c_str()) : NULL)
                        if (match(q + a.size(), e + 1) == 0)
                            return 0;
                return -1;
            }
        } else {
            char c = *p;
            if (c == '\\' && p[1])
                c = *++p;
            p++;
            if (!star) {
                if (*t != c)
                    return -1;
                t++;
            } else {
                for (const char *q = t; *q; q++)
                    if (*q == c && match(q + 1, p) == 0)
                        return 0;
                return -1;
            }
        }
    }
    if (star)
        return *p == '\0' ? 0 : -1;
    if (*t)
        return -1;
    return (*p == '\0' || strcmp(p, "*") == 0) ? 0 : -1;
}

/*
 * The outcome depends only on where in the text and where in the pattern
 * a try starts, so a start that failed once is not tried again: patterns
 * with many stars would otherwise take exponential time.
 */
struct MatchMemo {
    const char *text, *pat;
    size_t plen;
    std::vector<bool> failed;
};
MatchMemo *memo = NULL;

int match(const char *t, const char *p)
{
    if (!memo)
        return match_here(t, p);
    size_t key = (size_t)(t - memo->text) * (memo->plen + 1) + (size_t)(p - memo->pat);
    if (memo->failed[key])
        return -1;
    int r = match_here(t, p);
    if (r != 0)
        memo->failed[key] = true;
    return r;
}

}  // namespace

/*
 * TKwildchk --
 *      0 when text matches the shell-style pattern wild ("*", "?", sets in
 *      [], alternatives in {} and backslash quoting), else -1.
 */
int TKwildchk(char *text, char *wild)
{
    if (!text || !wild)
        return -1;
    std::string pat;
    for (const char *p = wild; *p; p++) {
        if (*p == '*' && !pat.empty() && pat.back() == '*')
            continue;
        pat += *p;
    }
    MatchMemo m;
    m.text = text;
    m.pat = pat.c_str();
    m.plen = pat.size();
    m.failed.assign((strlen(text) + 1) * (pat.size() + 1), false);
    MatchMemo *outer = memo;
    memo = &m;
    int r = match(text, pat.c_str());
    memo = outer;
    return r;
}
