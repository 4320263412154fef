/*
 * lib005.cpp - line parsers for the toolkit's configuration files and the
 * shell-style wildcard matcher of the typed data field.
 *
 * Logical lines may be continued with a backslash before the newline;
 * words are separated by blanks and tabs, with single quotes keeping
 * blanks inside a word and a backslash quoting the next character.
 */
#include "kitmod.h"

#include <algorithm>
#include <bitset>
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
 *      next character as it is.  Without buff the word is skipped.
 */
char *TK_getw(char *text, char *buff)
{
    char *o = buff;
    if (!text) {
        if (buff)
            *buff = '\0';
        return text;
    }
    auto put = [&](char c) {
        if (o)
            *o++ = c;
    };
    char *p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '\'') {
        p++;
        while (*p && *p != '\'')
            put(*p++);
        if (*p == '\'')
            p++;
    } else {
        while (*p && *p != ' ' && *p != '\t') {
            if (*p == '\\') {
                p++;
                if (!*p)
                    break;
            }
            put(*p++);
        }
    }
    put('\0');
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

/*
 * The pattern as a sequence of tokens, read left to right: a walk through
 * the pattern only ever stands at token boundaries.  A set or a list
 * without its closing character is a token that fails when reached; what
 * follows it is never read.
 */
enum TokenKind { kStar, kAny, kSet, kList, kChar, kBroken };

struct Token {
    TokenKind kind;
    char c;                           /* kChar */
    std::bitset<256> set;             /* kSet: its members, by byte value */
    std::vector<std::string> alts;    /* kList */
};

std::vector<Token> tokenize(const std::string &pat)
{
    std::vector<Token> out;
    const char *p = pat.c_str();
    while (*p) {
        Token t;
        t.kind = kChar;
        t.c = 0;
        if (*p == '*') {
            t.kind = kStar;
            p++;
        } else if (*p == '?') {
            t.kind = kAny;
            p++;
        } else if (*p == '[' || *p == '{') {
            const char *e = closing(p, *p == '[' ? ']' : '}');
            if (!e) {
                t.kind = kBroken;
                out.push_back(t);
                break;
            }
            if (*p == '[') {
                t.kind = kSet;
                /* a set is tried at every text position behind a star:
                   its ranges are turned into a table once, here */
                for (const Range &r : set_elements(p + 1, e))
                    for (int v = r.lo; v <= r.hi; v++)
                        t.set.set((unsigned char)v);
            } else {
                t.kind = kList;
                t.alts = alternatives(p + 1, e);
            }
            p = e + 1;
        } else {
            if (*p == '\\' && p[1])
                p++;
            t.c = *p++;
        }
        out.push_back(std::move(t));
    }
    return out;
}

bool in_set(const Token &t, char c)
{
    return t.set.test((unsigned char)c);
}

/* The text at position at starts with a. */
bool starts(const char *text, size_t n, size_t at, const std::string &a)
{
    return at + a.size() <= n && memcmp(text + at, a.data(), a.size()) == 0;
}

enum WalkEnd { kFail, kMatch, kAtStar };

/*
 * walk --
 *      Match without a pending star from token i and text position t:
 *      every token consumes what it must (a list the first alternative
 *      the text starts with) until the text or the pattern is exhausted or
 *      a star is reached.  kAtStar with the star's token in *star and the
 *      text position in *at (always inside the text).
 */
WalkEnd walk(const std::vector<Token> &tk, size_t i, const char *text, size_t n, size_t t,
             size_t *star, size_t *at)
{
    size_t k = tk.size();
    for (; t < n && i < k; i++) {
        const Token &x = tk[i];
        switch (x.kind) {
        case kStar:
            *star = i;
            *at = t;
            return kAtStar;
        case kAny:
            t++;
            break;
        case kSet:
            if (!in_set(x, text[t]))
                return kFail;
            t++;
            break;
        case kList: {
            const std::string *hit = NULL;
            for (auto &a : x.alts)
                if (starts(text, n, t, a)) {
                    hit = &a;
                    break;
                }
            if (!hit)
                return kFail;
            t += hit->size();
            break;
        }
        case kChar:
            if (text[t] != x.c)
                return kFail;
            t++;
            break;
        case kBroken:
            return kFail;
        }
    }
    if (t < n)
        return kFail;
    /* the text is exhausted: what is left of the pattern must be nothing
       or a single star */
    return (i == k || (i + 1 == k && tk[i].kind == kStar)) ? kMatch : kFail;
}

/* A star with what follows it up to the next walk: the first token after
   the stars and question marks behind it (target; the pattern's length
   when there is none), and where the walk after that token starts. */
struct StarGroup {
    size_t target, resume;
};

}  // namespace

/*
 * TKwildchk --
 *      0 when text matches the shell-style pattern wild ("*", "?", sets in
 *      [], alternatives in {} and backslash quoting), else -1.
 *
 *      Runs of stars count as one.  Without a pending star every token
 *      consumes the text in one way only.  After a star (the question
 *      marks behind it consume nothing) the next token is tried at every
 *      later place of the text where it fits, each try going on with a
 *      fresh walk behind it; the first success is a match.  Whether the
 *      tries after a star succeed depends only on the text position where
 *      they start, and a later start sees a subset of the places an
 *      earlier one sees: so all a star needs to know is the last position
 *      from which some try succeeds.  These positions are found from the
 *      last star to the first, each by scanning the text backwards from
 *      the one found for the star after it.  Time is at worst
 *      proportional to the text's length times the pattern's, memory to
 *      the text's length; nothing recurses.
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
    std::vector<Token> tk = tokenize(pat);
    size_t k = tk.size();
    size_t n = strlen(text);

    /* the stars a walk can reach, in order: the first star of the
       pattern, then the first star at or after each group's resume */
    std::vector<StarGroup> groups;
    size_t s = 0;
    for (;;) {
        while (s < k && tk[s].kind != kStar)
            s++;
        if (s >= k)
            break;
        size_t x = s + 1;
        while (x < k && (tk[x].kind == kStar || tk[x].kind == kAny))
            x++;
        groups.push_back({x, x + 1});
        if (x >= k)
            break;
        s = x + 1;
    }

    /*
     * last: the last text position from which a try of the group after
     * the current one succeeds, or none.  A walk that reaches that group's
     * star at position at goes on successfully exactly when at <= last.
     * Walks behind a list may start from one position for several
     * alternatives; their results are kept per group in tried/result.
     */
    const size_t none = (size_t)-1;
    size_t last = none;
    std::vector<size_t> tried;
    std::vector<char> result;
    for (size_t g = groups.size(); g-- > 0;) {
        const StarGroup &G = groups[g];
        if (G.target >= k) {
            /* nothing but stars and question marks is left: any place */
            last = n;
            continue;
        }
        const Token &x = tk[G.target];
        bool final = g + 1 == groups.size();
        auto ok = [&](size_t q) {
            size_t star = 0, at = 0;
            WalkEnd e = walk(tk, G.resume, text, n, q, &star, &at);
            return e == kMatch || (e == kAtStar && last != none && at <= last);
        };
        /* before the last group a try can only succeed through the next
           star, which it reaches at or after where it starts */
        size_t from = final ? n : last;
        size_t found = none;
        if (x.kind != kBroken && (final || last != none)) {
            if (x.kind == kList) {
                tried.assign(n + 1, none);
                result.assign(n + 1, 0);
            }
            for (size_t t = from + 1; t-- > 0 && found == none;) {
                if (x.kind == kList) {
                    for (auto &a : x.alts) {
                        if (!starts(text, n, t, a))
                            continue;
                        size_t q = t + a.size();
                        if (tried[q] != g) {
                            tried[q] = g;
                            result[q] = ok(q);
                        }
                        if (result[q]) {
                            found = t;
                            break;
                        }
                    }
                } else if (t < n) {
                    bool fits = x.kind == kSet ? in_set(x, text[t]) : text[t] == x.c;
                    if (fits && ok(t + 1))
                        found = t;
                }
            }
        }
        last = found;
        if (last == none)
            break;      /* no try after this star succeeds, nor any before */
    }
    size_t star = 0, at = 0;
    WalkEnd e = walk(tk, 0, text, n, 0, &star, &at);
    return (e == kMatch || (e == kAtStar && last != none && at <= last)) ? 0 : -1;
}
