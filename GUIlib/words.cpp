/*
 * words.cpp - keyword-table searches, character-class checks of typed-in
 * values, the word tokenizer of design text files and blank trimming.
 *
 * A blank is the space character alone; tabs are not blanks.  Texts are
 * byte strings in the toolkit's encoding: the tokenizer keeps two-byte
 * characters whole with the toolkit's ismoji.
 */
#include "guilib.h"

#include <cctype>
#include <cstring>

char tb_check[] = " \t\n";

ST_DEFINE tb_null_def[] = {
    {(char *)"NULL", 0},
    {(char *)"NUL", 0},
    {NULL, 0},
};

/* ------------------------------------------------------------------ */
/* Searches                                                            */
/* ------------------------------------------------------------------ */

/* pr_str_search -- index of the first row whose text is str, else -1. */
int pr_str_search(char *str, ST_DEFINE *tb_str)
{
    if (!str || !tb_str)
        return -1;
    for (int i = 0; tb_str[i].str; i++)
        if (strcmp(tb_str[i].str, str) == 0)
            return i;
    return -1;
}

/* pr_def_search -- index of the first row whose value is def, else -1. */
int pr_def_search(int def, ST_DEFINE *tb_str)
{
    if (!tb_str)
        return -1;
    for (int i = 0; tb_str[i].str; i++)
        if (tb_str[i].def == def)
            return i;
    return -1;
}

/* pr_color_str_search -- index of the first row named def, else -1. */
int pr_color_str_search(char *def, ST_DEFINE2 *tb_str)
{
    if (!def || !tb_str)
        return -1;
    for (int i = 0; tb_str[i].str; i++)
        if (strcmp(tb_str[i].str, def) == 0)
            return i;
    return -1;
}

/* pr_color_search -- index of the first row whose value text is str (the
   scan ends at the first row without a value), else -1. */
int pr_color_search(char *str, ST_DEFINE2 *tb_str)
{
    if (!str || !tb_str)
        return -1;
    for (int i = 0; tb_str[i].def; i++)
        if (strcmp(tb_str[i].def, str) == 0)
            return i;
    return -1;
}

/* pr_str_str -- first position of dst in src (0 for an empty dst), else
   -1, also when dst is the longer. */
int pr_str_str(char *src, char *dst)
{
    if (!src || !dst)
        return -1;
    size_t ls = strlen(src), ld = strlen(dst);
    if (ld > ls)
        return -1;
    const char *p = strstr(src, dst);
    return p ? (int)(p - src) : -1;
}

/* ------------------------------------------------------------------ */
/* Blanks                                                              */
/* ------------------------------------------------------------------ */

/* pr_spcon -- remove trailing and then leading blanks in place. */
void pr_spcon(char *str)
{
    if (!str)
        return;
    size_t n = strlen(str);
    while (n > 0 && str[n - 1] == ' ')
        str[--n] = '\0';
    size_t lead = 0;
    while (str[lead] == ' ')
        lead++;
    if (lead)
        memmove(str, str + lead, n - lead + 1);
}

/* pr_spdel -- remove every blank in place. */
void pr_spdel(char *str)
{
    if (!str)
        return;
    char *out = str;
    for (char *in = str; *in; in++)
        if (*in != ' ')
            *out++ = *in;
    *out = '\0';
}

/* pr_string_check -- "(null)" becomes the first word of tb_null_def. */
void pr_string_check(char *str, char *buff)
{
    if (str && buff && strcmp(str, "(null)") == 0)
        strcpy(buff, tb_null_def[0].str);
}

/* ------------------------------------------------------------------ */
/* Input checks                                                        */
/* ------------------------------------------------------------------ */

namespace {

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool is_alpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/* half-width katakana and its punctuation */
bool is_kana(unsigned char c)
{
    return c >= 0xA6 && c <= 0xDF;
}

/* Whether byte i of a text of kind type is accepted. */
bool accepted(int type, const unsigned char *s, size_t i)
{
    unsigned char c = s[i];
    switch (type) {
    case 0: case 6: case 7: case 8:
        return is_digit(c) || (i == 0 && (c == '+' || c == '-'));
    case 1:
        return is_alpha(c);
    case 2:
        return !is_kana(c);
    case 3:
        return !is_kana(c) || isalnum(c);
    case 4: case 5: case 11:
        return c == '_' || is_alpha(c) || (i > 0 && is_digit(c));
    case 9: case -1:
        return true;
    case 10:
        return c < 0x80;
    default:
        return false;
    }
}

}  // namespace

/*
 * pr_in_str_space --
 *      The trimming step of the input check: unless type is 10, leading
 *      and trailing blanks are removed in place; then, unless type is 9
 *      or 10, a blank left inside refuses the text.  0 or -1.
 */
int pr_in_str_space(int type, char *str)
{
    if (!str)
        return -1;
    if (type == 10)
        return 0;
    pr_spcon(str);
    if (type != 9 && strchr(str, ' '))
        return -1;
    return 0;
}

/*
 * pr_in_str_chk --
 *      Check a typed-in text against the character class of type (see
 *      the table in accepted()).  Results: the length of the trimmed
 *      text, 0 for an empty one, -1 when a byte is refused.  The text is
 *      trimmed in place (kind 10 excepted).
 */
int pr_in_str_chk(int type, char *str)
{
    if (!str)
        return -1;
    if (pr_in_str_space(type, str) != 0)
        return -1;
    const unsigned char *s = (const unsigned char *)str;
    size_t n = strlen(str);
    for (size_t i = 0; i < n; i++)
        if (!accepted(type, s, i))
            return -1;
    return n > 0x7fffffff ? -1 : (int)n;
}

int pr_in_str_num(char moji)
{
    return is_digit((unsigned char)moji) ? 0 : -1;
}

int pr_in_str_alpha(char moji)
{
    return is_alpha((unsigned char)moji) ? 0 : -1;
}

int pr_in_str_alnum(char moji)
{
    unsigned char c = (unsigned char)moji;
    return is_digit(c) || is_alpha(c) ? 0 : -1;
}

int pr_in_str_kana(char moji)
{
    return is_kana((unsigned char)moji) ? -1 : 0;
}

int pr_in_str_han(char moji)
{
    unsigned char c = (unsigned char)moji;
    return isalnum(c) || !is_kana(c) ? 0 : -1;
}

int pr_in_str_ank(char moji)
{
    return (unsigned char)moji < 0x80 ? 0 : -1;
}

/* ------------------------------------------------------------------ */
/* Tokenizer                                                           */
/* ------------------------------------------------------------------ */

/*
 * pr_get_word --
 *      Cut the next word from str, which holds at most size bytes (the
 *      text ends at its NUL or there).  Separators in check before the
 *      word are skipped; a word beginning with a double or single quote
 *      runs to the matching quote (included), separators inside it being
 *      ordinary bytes; any other word ends before the next separator.
 *      The first byte of a two-byte character and a backslash take the
 *      byte after them along, unless the text ends there.  The word,
 *      quotes kept, goes NUL-terminated into word, which holds at least
 *      size bytes.  Result: the number of bytes of str consumed.
 */
int pr_get_word(char *str, int size, char *check, char *word)
{
    if (!word)
        return 0;
    word[0] = '\0';
    if (!str || size <= 0)
        return 0;
    const char *sep = check ? check : "";
    int i = 0, n = 0;
    auto at_end = [&](int k) { return k >= size || str[k] == '\0'; };
    auto is_sep = [&](int k) { return strchr(sep, str[k]) != NULL; };

    while (!at_end(i) && is_sep(i))
        i++;
    if (at_end(i))
        return i;

    char quote = 0;
    if (str[i] == '"' || str[i] == '\'') {
        quote = str[i];
        word[n++] = str[i++];
    }
    while (!at_end(i)) {
        unsigned char c = (unsigned char)str[i];
        if (quote) {
            if ((char)c == quote) {
                word[n++] = str[i++];
                break;
            }
        } else if (is_sep(i)) {
            break;
        }
        word[n++] = str[i++];
        if ((ismoji(c) || c == '\\') && !at_end(i))
            word[n++] = str[i++];
    }
    word[n] = '\0';
    return i;
}

/*
 * pr_get_next_word --
 *      The next non-empty word of a stream read line by line into buff
 *      (size bytes) from the position *idx; buff and *idx are the
 *      caller's and persist between calls.  0 with the word in word, or
 *      -1 at end of file.
 */
int pr_get_next_word(FILE *fp, char *buff, int size, char *word, int *idx, char *check)
{
    if (!buff || !word || !idx || size <= 0)
        return -1;
    for (;;) {
        int len = (int)strnlen(buff, (size_t)size);
        if (*idx < 0 || *idx > len)
            *idx = len;
        while (*idx < len) {
            *idx += pr_get_word(buff + *idx, size - *idx, check, word);
            if (word[0])
                return 0;
        }
        if (!fp || !fgets(buff, size, fp)) {
            buff[0] = '\0';
            *idx = 0;
            word[0] = '\0';
            return -1;
        }
        *idx = 0;
    }
}
