/*
 * kitmod037.cpp - the typed data field DATA3.
 *
 * A field shows one application variable of a declared value type (signed
 * and unsigned integers of 32 and 16 bits in decimal, hexadecimal or
 * octal, single and double reals, numeric, single-byte and Japanese text,
 * passwords) as text in a rectangle of line lines of c columns.  While it
 * holds the keyboard input the user edits a private copy of that text;
 * when it gives the input up the text is checked, converted and stored,
 * and the end callback decides whether the new value stands.  A computed
 * field shows the value of an expression over other fields instead and
 * never takes the input.  The same record is the cell editor of the
 * second-form table (type -9).
 *
 * The text is one NUL-terminated string laid out in lines of c display
 * columns: a newline ends its line, a character that does not fit into the
 * rest of a line starts the next one.  Positions in the text are pointers
 * into the edit buffer.  A single-line field may hold more columns than it
 * shows and then scrolls sideways with two small arrow buttons.  While a
 * Japanese conversion is under way the field shows a working copy of its
 * text with the conversion string laid in at the caret.
 */
#include "kitmod.h"
#include "fieldkit.h"
#include "tablekit.h"
#include "jpn.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

KIT_MODULE_VERSION(kitmod037, "Version 3.0.13-080527  Update '08.05.27");

/* The Japanese input front end and the input method; each lives in its
   own module. */
#pragma weak TKjpinput
#pragma weak TKjpstat
#pragma weak TKjpschg
#pragma weak TKjpn
#pragma weak TKjpn_init
#pragma weak TKcosub
#pragma weak TKximinput
#pragma weak TKximoff
#pragma weak TKxicfocus
#pragma weak TKxicpoint
#pragma weak TKximlevel
#pragma weak TKximmode

namespace {

/* -1 until KTWHEEL was looked at, then whether it is set. */
int TKwheel = -1;
/* -1 until KTNL was looked at, then whether it is "on". */
int KTnl = -1;
/* The last pointer position seen during a drag. */
char *oldcp = NULL;

char kFace[] = "#192192192";
char kShade[] = "#084084084";
char kLight[] = "#255255255";
char kBack[] = "back";

int TKid_lbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
int TKid_rbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);

/* The scroll-arrow templates. */
const Ktbutn l_butn = {{711, NULL, 0x105}, 0, 0, 0, 14, 14, 1, -6, NULL, kFace, kShade, kLight,
                       kShade, kShade, kFace, 0, TKid_lbt, NULL, 0, NULL, NULL};
const Ktbutn r_butn = {{711, NULL, 0x105}, 0, 0, 0, 14, 14, 1, -5, NULL, kFace, kShade, kLight,
                       kShade, kShade, kFace, 0, TKid_rbt, NULL, 0, NULL, NULL};

int code_of(const Ktobj *obj) { return TKotype(obj->type); }

bool is_d3(const Ktdata3 *f)
{
    int code = code_of(&f->hed);
    return code == KODATA3 || code == -9;
}

bool is_cell(const Ktdata3 *f) { return code_of(&f->hed) == -9; }

using namespace kit::field;

bool editable(const Ktdata3 *f) { return (f->mode & 1) != 0; }
bool computed(const Ktdata3 *f) { return (f->mode & 0x100) != 0; }

/* A table cell changed otherwise than by its group's draw: the group's
   next draws handle it the general way until one finds it settled. */
void touched(const Ktdata3 *f)
{
    if (f && is_cell(f))
        kit::table::cell_touched(f);
}

bool panel_open(Ktcore *core) { return core->stat >= 0; }


bool is_text_type(int type) { return type == 6 || type == 7 || type == 8 || type == 50; }

/* Types whose variable holds a number. */
bool is_number_type(int type) { return (type >= 0 && type <= 5) || (type >= 9 && type <= 20); }

/* Bytes of the backup of the variable of a type (0: none). */
int backup_size(int type, int textsize)
{
    if ((type >= 0 && type <= 5) || (type >= 15 && type <= 17))
        return 4;
    if ((type >= 9 && type <= 11) || (type >= 18 && type <= 20))
        return 2;
    if (type >= 12 && type <= 14)
        return 8;
    return textsize;
}

/* The four margins of posi and posi2, zeroed in pairs when they do not
   fit the rectangle. */
struct Margins {
    int lm, rm, um, dm;
};

Margins margins(const Ktdata3 *f, int w, int h)
{
    Margins m;
    m.lm = ((unsigned)f->posi >> 24) & 0xFF;
    m.rm = ((unsigned)f->posi >> 16) & 0xFF;
    m.um = ((unsigned)f->posi2 >> 24) & 0xFF;
    m.dm = ((unsigned)f->posi2 >> 16) & 0xFF;
    if (w < m.lm + m.rm + 2)
        m.lm = m.rm = 0;
    if (h < m.um + m.dm + 2)
        m.um = m.dm = 0;
    return m;
}

/* Characters: display columns of the one at p (a newline takes none). */
int char_cols(const char *p)
{
    if (!*p || *p == '\n')
        return 0;
    return ismoji((unsigned char)*p) == 2 ? 2 : 1;
}

/* Columns of the bytes from p to e (or the end), newlines not counted. */
int cols_between(const char *p, const char *e)
{
    int n = 0;
    while (*p && (!e || p < e)) {
        n += char_cols(p);
        p += char_bytes(p);
    }
    return n;
}

/* The start of the character before p (text when p is the start). */
char *prev_char(char *text, char *p)
{
    char *q = text, *last = text;
    while (*q && q < p) {
        last = q;
        q += char_bytes(q);
    }
    return last;
}

/* The character after p. */
char *next_char(char *p) { return p + char_bytes(p); }

void clear_selection(Ktd3inf *inf) { inf->scp = inf->ecp = NULL; }

/* Truncation toward zero into 64 bits, saturating outside their range. */
int64_t trunc64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return (int64_t)v;
}

float to_float(double v)
{
    if (std::isnan(v))
        return (float)v;
    if (v > FLT_MAX)
        return INFINITY;
    if (v < -FLT_MAX)
        return -INFINITY;
    return (float)v;
}

/* Store a number into the variable by type (truncated or rounded). */
void store_number(Ktdata3 *f, double v)
{
    int type = f->type;
    if (type >= 0 && type <= 2) {
        *(int32_t *)f->data = (int32_t)(uint32_t)(uint64_t)trunc64(v);
    } else if (type >= 3 && type <= 5) {
        *(float *)f->data = to_float(v);
    } else if (type >= 9 && type <= 11) {
        *(int16_t *)f->data = (int16_t)(uint16_t)(uint64_t)trunc64(v);
    } else if (type >= 12 && type <= 14) {
        *(double *)f->data = v;
    } else if (type >= 15 && type <= 17) {
        *(uint32_t *)f->data = (uint32_t)(uint64_t)trunc64(v);
    } else if (type >= 18 && type <= 20) {
        *(uint16_t *)f->data = (uint16_t)(uint32_t)(uint64_t)trunc64(v);
    }
}

/* The variable of a numeric type as a double. */
double load_number(const Ktdata3 *f)
{
    int type = f->type;
    if (type >= 0 && type <= 2)
        return (double)*(const int32_t *)f->data;
    if (type >= 3 && type <= 5)
        return (double)*(const float *)f->data;
    if (type >= 9 && type <= 11)
        return (double)*(const int16_t *)f->data;
    if (type >= 12 && type <= 14)
        return *(const double *)f->data;
    if (type >= 15 && type <= 17)
        return (double)*(const uint32_t *)f->data;
    if (type >= 18 && type <= 20)
        return (double)*(const uint16_t *)f->data;
    return 0;
}

/* Copy a text into the application's variable of a text type: at most
   textsize - 1 bytes and the terminator, whole characters. */
void store_text(Ktdata3 *f, const char *t)
{
    int size = f->inf ? f->inf->textsize : 0;
    if (size <= 0)
        return;
    size_t n = strlen(t);
    if (n > (size_t)size - 1) {
        n = 0;
        while (t[n] && n + (size_t)char_bytes(t + n) <= (size_t)size - 1)
            n += (size_t)char_bytes(t + n);
    }
    char *d = (char *)f->data;
    memmove(d, t, n);
    d[n] = '\0';
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Layout                                                              */
/* ------------------------------------------------------------------ */

namespace {

/*
 * walk --
 *      Lay text out in lines of w columns and call visit(p, bytes, line,
 *      column, columns) for every character in turn, last for the end of
 *      the text (bytes 0), until visit returns true.  A newline takes no
 *      column and ends its line; a character that does not fit into the
 *      rest of a line goes to the next; after a completely filled line
 *      the next position is column 0 of the next line.
 */
template <class Visit> void walk(const char *text, int w, Visit visit)
{
    if (w < 1)
        w = 1;
    int l = 0, c = 0;
    const char *p = text;
    while (*p) {
        if (c >= w) {
            l++;
            c = 0;
        }
        int nb = char_bytes(p), cw = char_cols(p);
        if (*p != '\n' && c > 0 && c + cw > w) {
            l++;
            c = 0;
        }
        if (visit(p, nb, l, c, cw))
            return;
        if (*p == '\n') {
            l++;
            c = 0;
        } else {
            c += cw;
        }
        p += nb;
    }
    if (c >= w) {
        l++;
        c = 0;
    }
    visit(p, 0, l, c, 0);
}

/*
 * pr_GetPtrFromPos --
 *      The character at line lp, column cp of text laid out in w columns:
 *      the end of that line (its newline, or the first character of the
 *      next line) when the line is shorter, the end of the text when the
 *      text is; the first character of line h when the position lies
 *      beyond the last of h lines.  NULL for NULL text.
 */
char *pr_GetPtrFromPos(char *text, int h, int w, int lp, int cp)
{
    if (!text)
        return NULL;
    if (cp < 0)
        cp = 0;
    if (lp < 0)
        lp = 0;
    bool beyond = lp >= h;
    const char *found = NULL;
    walk(text, w, [&](const char *p, int nb, int l, int c, int cw) {
        if (nb == 0) {
            found = p;
            return true;
        }
        if (beyond ? l >= h
                   : (l > lp || (l == lp && (*p == '\n' || cp < c + cw)))) {
            found = p;
            return true;
        }
        return false;
    });
    return const_cast<char *>(found);
}

/*
 * pr_GetPosFromPtr --
 *      Line and column of ptr in text laid out in w columns (either output
 *      may be NULL; h is not used).  A ptr inside a two-byte character
 *      gives that character, whose start is returned; the walk also stops
 *      at the end of the text.  NULL text or w <= 0 give -1 and -1.
 */
char *pr_GetPosFromPtr(char *text, int h, int w, char *ptr, int *lp, int *cp)
{
    (void)h;
    if (!text || w <= 0) {
        if (lp)
            *lp = -1;
        if (cp)
            *cp = -1;
        return NULL;
    }
    const char *at = NULL;
    int line = 0, col = 0;
    walk(text, w, [&](const char *p, int nb, int l, int c, int) {
        if (nb == 0 || ptr < p + nb) {
            at = p;
            line = l;
            col = c;
            return true;
        }
        return false;
    });
    if (lp)
        *lp = line;
    if (cp)
        *cp = col;
    return const_cast<char *>(at);
}

/* Lines the field holds (at least 1). */
int field_lines(const Ktdata3 *f) { return f->line < 1 ? 1 : f->line; }

/* Line and column of a text position in the field's own layout. */
void pos_in_field(Ktdata3 *f, char *p, int *l, int *c)
{
    pr_GetPosFromPtr(f->inf->text, field_lines(f), f->c, p, l, c);
}

/*
 * pr_cpadj --
 *      The caret fit-in: *cp moves to the start of its character; when
 *      that lies beyond the field's last line it moves to the last column
 *      of the last line and the result is 1, else 0.
 */
int pr_cpadj(Ktdata3 *idata, char **cp)
{
    Ktd3inf *inf = idata->inf;
    char *t = inf->text;
    size_t len = strlen(t);
    if (*cp < t)
        *cp = t;
    if (*cp > t + len)
        *cp = t + len;
    int l = 0, c = 0;
    *cp = pr_GetPosFromPtr(t, field_lines(idata), idata->c, *cp, &l, &c);
    if (l < field_lines(idata))
        return 0;
    int n = field_lines(idata);
    *cp = pr_GetPtrFromPos(t, n, idata->c, n - 1, idata->c - 1);
    return 1;
}

/* The position behind the last column of the field's last line. */
char *field_end(Ktdata3 *f, char *text)
{
    int n = field_lines(f);
    return pr_GetPtrFromPos(text, n, f->c, n, 0);
}

/*
 * pr_GetTextMax --
 *      Extent of the text from ptr: its lines in *tl and its widest line
 *      in columns (at most c) in *tc.  While the field holds the input and
 *      the caret stands at the end of the text, the caret's line counts
 *      one column more, and a caret at column 0 adds its line.
 */
void pr_GetTextMax(Ktdata3 *idata, char *ptr, int *tl, int *tc)
{
    Ktd3inf *inf = idata->inf;
    int lines = 0, widest = 0;
    bool caret_end = idata->flg == 1 && inf->cp && *inf->cp == '\0';
    walk(ptr, idata->c, [&](const char *, int nb, int l, int c, int cw) {
        if (nb == 0) {
            if (caret_end) {
                if (c == 0) {
                    if (lines < l + 1)
                        lines = l + 1;
                }
                if (widest < c + 1)
                    widest = c + 1;
            }
            return true;
        }
        if (lines < l + 1)
            lines = l + 1;
        if (widest < c + cw)
            widest = c + cw;
        return false;
    });
    if (widest > idata->c)
        widest = idata->c;
    *tl = lines;
    *tc = widest;
}

/*
 * pr_dpadj --
 *      Display start of a field that does not scroll sideways: at the
 *      start of the caret's line when the caret lies before it; moved down
 *      so that the caret's line is the last shown when the caret lies
 *      below the shown lines; moved up one line when fewer text lines
 *      follow it than lines are shown.
 */
char *pr_dpadj(Ktdata3 *idata, char *dp)
{
    Ktd3inf *inf = idata->inf;
    char *t = inf->text;
    int n = field_lines(idata), w = idata->c;
    int ll = inf->ll < 1 ? 1 : inf->ll;
    if (!dp || dp < t || dp > t + strlen(t))
        dp = t;
    int dl = 0, cl = 0, kl = 0, kc = 0;
    pr_GetPosFromPtr(t, n, w, dp, &dl, NULL);
    dp = pr_GetPtrFromPos(t, n + 1, w, dl, 0);
    char *cp = inf->cp ? inf->cp : t;
    pr_GetPosFromPtr(t, n, w, cp, &kl, &kc);
    (void)cl;
    if (kl < dl) {
        dl = kl;
    } else if (kl >= dl + ll) {
        dl = kl - ll + 1;
    } else {
        int last = 0;
        pr_GetPosFromPtr(t, n, w, t + strlen(t), &last, NULL);
        if (dl > 0 && last - dl + 1 < ll)
            dl--;
    }
    return dl == 0 ? t : pr_GetPtrFromPos(t, dl + 1, w, dl, 0);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Value types, checks, conversion and formatting                      */
/* ------------------------------------------------------------------ */

namespace {

/*
 * TKicchk --
 *      The character check of a type on one byte (the first of a two-byte
 *      character): 0 accepted, -1 refused.
 */
int TKicchk(int type, int byte)
{
    unsigned char ch = (unsigned char)byte;
    const char *set;
    switch (type) {
    case 0: case 9: set = "-+0123456789"; break;
    case 1: case 10: case 16: case 19: set = "0123456789abcdefABCDEF"; break;
    case 2: case 11: case 17: case 20: set = "01234567"; break;
    case 3: case 6: case 12: set = "-+.0123456789"; break;
    case 4: case 5: case 13: case 14: set = "-+.0123456789eE"; break;
    case 15: case 18: set = "+0123456789"; break;
    case 7: case 50: return ch < 0x80 ? 0 : -1;
    case 8: return 0;
    default: return -1;
    }
    return ch && strchr(set, ch) ? 0 : -1;
}

/* Every character of text passes the type's check: 0, else -1. */
int check_chars(int type, const char *text)
{
    for (const char *p = text; *p; p += char_bytes(p))
        if (TKicchk(type, (unsigned char)*p) != 0)
            return -1;
    return 0;
}

/* A sign other than the leading one. */
bool stray_sign(const std::string &s, size_t from = 1)
{
    for (size_t i = from; i < s.size(); i++)
        if (s[i] == '+' || s[i] == '-')
            return true;
    return false;
}

size_t count_of(const std::string &s, char ch)
{
    size_t n = 0;
    for (char c : s)
        n += c == ch;
    return n;
}

/*
 * TKidchk --
 *      The syntax check of the field's text when the input is given up:
 *      signs only in front (and right after the exponent mark of the
 *      exponent types, where one is required), at most one point, and
 *      the pattern chk.  0, or -1 when the text fails.
 */
int TKidchk(Ktdata3 *idata)
{
    std::string s = idata->inf->text;
    int type = idata->type;
    bool ok = true;
    switch (type) {
    case 0: case 9: case 15: case 18:
        ok = !stray_sign(s);
        break;
    case 3: case 12: case 6:
        if (type == 6 && s.empty())
            break;
        ok = !stray_sign(s) && count_of(s, '.') <= 1;
        break;
    case 4: case 5: case 13: case 14: {
        for (char &ch : s)
            if (ch == 'E')
                ch = 'e';
        size_t e = s.find('e');
        if (e == std::string::npos) {
            ok = count_of(s, '.') <= 1 && !stray_sign(s);
            break;
        }
        if (count_of(s, 'e') > 1 || e + 1 >= s.size() || (s[e + 1] != '+' && s[e + 1] != '-')) {
            ok = false;
            break;
        }
        size_t dot = s.find('.');
        if (count_of(s, '.') > 1 || (dot != std::string::npos && dot > e)) {
            ok = false;
            break;
        }
        for (size_t i = 1; i < s.size() && ok; i++)
            if ((s[i] == '+' || s[i] == '-') && i != e + 1)
                ok = false;
        break;
    }
    default:
        break;
    }
    if (!ok)
        return -1;
    if (idata->chk && !computed(idata) && TKwildchk(idata->inf->text, idata->chk) != 0)
        return -1;
    return 0;
}

/* Read the number of a numeric text; the whole text must be read.
   false for an empty or malformed text. */
bool read_number(int type, const char *t, double *v)
{
    if (!*t)
        return false;
    char *end = NULL;
    errno = 0;
    switch (type) {
    case 1: case 10: case 16: case 19:
    case 2: case 11: case 17: case 20: {
        if (!isxdigit((unsigned char)*t))
            return false;
        unsigned long long u = strtoull(t, &end, (type == 1 || type == 10 || type == 16 || type == 19) ? 16 : 8);
        if (*end)
            return false;
        /* read as a 32-bit number: FFFFFFFF is -1 */
        *v = (double)(int32_t)(uint32_t)u;
        return true;
    }
    default: {
        double d = strtod(t, &end);
        if (end == t || *end)
            return false;
        *v = d;
        return true;
    }
    }
}

/*
 * TKidchng --
 *      Check the text, read its number, check the range and, when the text
 *      was modified since the field took the input, store the value (or
 *      the text) into the variable, the old value first copied into the
 *      backup.  0, or -1 on a failure; the variable is then untouched.
 */
int TKidchng(Ktcore *core, Ktdata3 *idata);

/*
 * What this module keeps with a field's runtime record, in the same block
 * after it.  A table cell out of view is drawn in a body group of
 * thousands at every scroll: its text is formatted only when it shows or
 * is used (stale says it waits for that), and while nothing the capacity
 * is worked out from has changed since the last time (the stamp), the
 * refresh of its record costs a few compares.
 */
struct Stamp {
    int valid;          /* 1 once a refresh that fitted filled it in */
    int w, h, fw, fh;   /* the rectangle's size and the font's cell */
    int posi, posi2, idec, editable, wchar;
    int c, line;        /* the record's columns and lines after the clamp */
    int type;
    int ll, cl;         /* the capacity worked out */
    int tmpsize;        /* bytes of the backup buffer */
};

/* What a number without edit picture was last formatted from and into
   (textsize 0: nothing): while the variable's bytes, the type,
   precision, columns, lines and buffer size are the same and the buffer
   still holds the text made, formatting it again would make the same
   text.  Kept small, as every cell of a table has one. */
struct Formed {
    int type, prec, c, line, textsize;
    unsigned char value[8];
    char out[12];       /* the text made, when it is that short */
};

struct Tail {
    int stale;          /* the text waits to be formatted from the variable */
    int backed;         /* the backup may hold something other than zeros */
    Stamp st;
    Formed fo;
    /* the edit buffer and backup made with the record, in its block after
       the tail (a buffer made later for another size is its own) */
    char *own_text, *own_tmp;
    int own_tmp_size;
};

struct Block {
    Ktd3inf inf;
    Tail tail;
};

/* Bytes of the record and tail before the buffers in the block. */
const size_t kBlockHead = (sizeof(Block) + 15) & ~(size_t)15;

Tail *tail_of(Ktd3inf *inf) { return &((Block *)(void *)inf)->tail; }

/* Free the edit buffer or the backup unless it lies in the record's block. */
void free_text(Ktd3inf *inf)
{
    if (inf->text != tail_of(inf)->own_text)
        free(inf->text);
    inf->text = NULL;
}

void free_tmp(Ktd3inf *inf)
{
    if (inf->tmp != tail_of(inf)->own_tmp)
        free(inf->tmp);
    inf->tmp = NULL;
}

/* TKd3bak -- copy the variable's value into the backup. */
void TKd3bak(Ktdata3 *idata)
{
    touched(idata);
    Ktd3inf *inf = idata->inf;
    if (!inf || !inf->tmp || !idata->data)
        return;
    int n = backup_size(idata->type, inf->textsize);
    tail_of(inf)->backed = 1;
    if (is_number_type(idata->type)) {
        memcpy(inf->tmp, idata->data, (size_t)n);
        return;
    }
    if (!is_text_type(idata->type))
        return;
    const char *s = (const char *)idata->data;
    size_t len = strnlen(s, (size_t)n - 1);
    memcpy(inf->tmp, s, len);
    inf->tmp[len] = '\0';
}

int TKidchng(Ktcore *core, Ktdata3 *idata)
{
    (void)core;
    Ktd3inf *inf = idata->inf;
    if (TKidchk(idata) != 0)
        return -1;
    int type = idata->type;
    const char *t = inf->text;
    double v = 0;
    bool have = false;
    if (is_number_type(type)) {
        if (!read_number(type, t, &v))
            return -1;
        have = true;
    } else if (type == 6 && *t) {
        if (!read_number(type, t, &v))
            return -1;
        have = true;
    }
    if (have) {
        if ((idata->limit & 1) && v > idata->max)
            return -1;
        if ((idata->limit & 2) && v < idata->min)
            return -1;
    }
    if (inf->flg != 1)
        return 0;
    TKd3bak(idata);
    if (is_number_type(type))
        store_number(idata, v);
    else if (is_text_type(type))
        store_text(idata, t);
    return 0;
}

/* Restore the variable from the backup. */
void restore(Ktdata3 *idata)
{
    Ktd3inf *inf = idata->inf;
    if (!inf->tmp)
        return;
    if (is_number_type(idata->type))
        memcpy(idata->data, inf->tmp, (size_t)backup_size(idata->type, inf->textsize));
    else if (is_text_type(idata->type))
        store_text(idata, inf->tmp);
}

/* printf into a string. */
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...)
{
    va_list ap, aq;
    va_start(ap, fmt);
    va_copy(aq, ap);
    /* a number's text fits the buffer: formatted once */
    char buf[128];
    int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n >= 0 && (size_t)n < sizeof buf) {
        va_end(aq);
        return std::string(buf, (size_t)n);
    }
    std::string s(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        vsnprintf(&s[0], (size_t)n + 1, fmt, aq);
    va_end(aq);
    return s;
}

/* The precision of the real types as printf takes it. */
int precision(int prec) { return prec < 0 ? 6 : (prec > 64 ? 64 : prec); }

/* The variable by its type's format. */
std::string plain_form(const Ktdata3 *f)
{
    int p = precision(f->prec);
    switch (f->type) {
    case 0: return format("%d", *(const int32_t *)f->data);
    case 1: case 16: return format("%X", *(const uint32_t *)f->data);
    case 2: case 17: return format("%o", *(const uint32_t *)f->data);
    case 3: return format("%.*f", p, (double)*(const float *)f->data);
    case 4: return format("%.*e", p, (double)*(const float *)f->data);
    case 5: return format("%.*g", p, (double)*(const float *)f->data);
    case 9: return format("%hd", *(const int16_t *)f->data);
    case 10: case 19: return format("%hX", *(const uint16_t *)f->data);
    case 11: case 20: return format("%ho", *(const uint16_t *)f->data);
    case 12: return format("%.*f", p, *(const double *)f->data);
    case 13: return format("%.*e", p, *(const double *)f->data);
    case 14: return format("%.*g", p, *(const double *)f->data);
    case 15: return format("%u", *(const uint32_t *)f->data);
    case 18: return format("%hu", *(const uint16_t *)f->data);
    default: return std::string();
    }
}

size_t digits_in(const std::string &s)
{
    size_t n = 0;
    for (char c : s)
        n += c >= '0' && c <= '9';
    return n;
}

/*
 * picture --
 *      Apply the edit picture pic to the formatted value b of a field of
 *      type 0, 3, 9, 12, 15 or 18 (reals also get their decimals from the
 *      picture, which then becomes the field's prec).  cols is the field's
 *      column capacity for the padding character.
 */
std::string picture(Ktdata3 *f, std::string b, const char *pic, int cols)
{
    int type = f->type;
    bool real = type == 3 || type == 12;
    std::string p = pic;
    size_t dot = p.find('.');
    if (real && dot != std::string::npos) {
        int n = 0;
        for (size_t i = dot; i < p.size(); i++)
            n += p[i] == '9';
        double v = type == 3 ? (double)*(const float *)f->data : *(const double *)f->data;
        b = format("%.*f", precision(n), v);
        f->prec = n;
        std::string q = p.substr(0, dot);
        for (size_t i = dot; i < p.size(); i++)
            if (p[i] != '9' && p[i] != ',' && p[i] != '.')
                q += p[i];
        p = q;
    }
    bool neg = false;
    if (!b.empty() && b[0] == '-') {
        neg = true;
        b.erase(0, 1);
    }
    bool plus = p.find('+') != std::string::npos;
    std::string frac;
    int d = -1;
    if (real) {
        size_t bd = b.find('.');
        if (bd != std::string::npos) {
            frac = b.substr(bd);
            b.erase(bd);
        }
    } else {
        size_t last = p.rfind('.');
        if (last != std::string::npos) {
            d = 0;
            for (size_t i = last; i < p.size(); i++)
                d += p[i] == '9';
        }
    }
    size_t nines = count_of(p, '9');
    size_t dg = digits_in(b);
    while (dg > nines && !b.empty()) {
        if (b[0] >= '0' && b[0] <= '9')
            dg--;
        b.erase(0, 1);
    }
    if (d >= 0) {
        if ((long long)b.size() < (long long)d + 1)
            b.insert(0, (size_t)d + 1 - b.size(), '0');
        b.insert(b.size() - (size_t)d, 1, '.');
    }
    /* Step through the picture's characters (whole characters: a
       literal or padding character may take two bytes) from the last to
       the first.  r is the place in b; what is put at r or passed over
       leftwards collects, reversed, in right, so that every step costs
       only its own characters. */
    std::vector<size_t> at;   /* starts of the picture's characters */
    for (size_t i = 0; i < p.size(); i += (size_t)std::max(char_bytes(p.c_str() + i), 1))
        at.push_back(i);
    auto char_at = [&](size_t k) {
        size_t e = k + 1 < at.size() ? at[k + 1] : p.size();
        return p.substr(at[k], e - at[k]);
    };
    std::string right;
    size_t r = b.size();
    bool sign_put = false, literal_after_sign = false;
    std::string pad;
    for (size_t k = at.size(); k-- > 0;) {
        std::string ch = char_at(k);
        size_t first = sign_put ? 1 : 0;
        char c = ch.size() == 1 ? ch[0] : 0;
        char before = k > 0 && at[k] - at[k - 1] == 1 ? p[at[k - 1]] : 0;
        if (c == '+') {
            if (!sign_put) {
                b.insert(0, 1, neg ? '-' : '+');
                r++;
                sign_put = true;
            }
        } else if (c == ',') {
            if (r > first)
                right.push_back(',');
        } else if (c == '.') {
            if (d >= 0 && r > 0)
                right.push_back(b[--r]);
        } else if (c == '9') {
            if (r > first)
                right.push_back(b[--r]);
        } else if (before == 'P') {
            pad = ch;
            k--;
        } else if (before == '\\') {
            right.append(ch.rbegin(), ch.rend());
            if (sign_put)
                literal_after_sign = true;
            k--;
        }
    }
    b.resize(r);
    b.append(right.rbegin(), right.rend());
    if (neg && !plus)
        b.insert(0, 1, '-');
    if (literal_after_sign && !b.empty()) {
        char sign = b[0];
        b.erase(0, 1);
        size_t at = 0;
        while (at < b.size() && !(b[at] >= '0' && b[at] <= '9'))
            at++;
        b.insert(at, 1, sign);
    }
    if (!frac.empty()) {
        size_t at = std::string::npos;
        for (size_t i = 0; i < b.size(); i++)
            if (b[i] >= '0' && b[i] <= '9')
                at = i;
        b.insert(at == std::string::npos ? b.size() : at + 1, frac);
    }
    /* padding to the field's columns, a whole padding character at a
       time */
    int used = cols_between(b.c_str(), NULL), pw = pad.empty() ? 0 : char_cols(pad.c_str());
    if (pw > 0 && used < cols) {
        std::string padded;
        padded.reserve((size_t)((cols - used) / pw) * pad.size() + b.size());
        for (int n = (cols - used) / pw; n > 0; n--)
            padded += pad;
        b = padded + b;
    }
    return b;
}

/* Put s into the edit buffer: at most textsize - 2 bytes of whole
   characters, cut at the field's end position. */
void put_text(Ktdata3 *f, const std::string &s)
{
    Ktd3inf *inf = f->inf;
    size_t room = (size_t)inf->textsize - 2, n = 0;
    while (n < s.size() && n + (size_t)char_bytes(s.c_str() + n) <= room)
        n += (size_t)char_bytes(s.c_str() + n);
    memset(inf->text, 0, (size_t)inf->textsize);
    memcpy(inf->text, s.data(), n);
    char *end = field_end(f, inf->text);
    if (end)
        *end = '\0';
}

/*
 * TKd3form --
 *      Format the variable into the edit buffer: a computed numeric field
 *      evaluates its expression first and stores the value (or shows "??"
 *      when it cannot); numbers by their type's format and, while the field
 *      does not hold the input, through the edit picture; text types copy
 *      the variable.
 */
void TKd3form(Ktcore *core, Ktdata3 *idata)
{
    touched(idata);
    Ktd3inf *inf = idata ? idata->inf : NULL;
    if (inf)
        tail_of(inf)->stale = 0;
    if (!inf || !inf->text || !idata->data)
        return;
    int type = idata->type;
    if (computed(idata) && is_number_type(type)) {
        double v = 0;
        if (!idata->chk || TKexpression(core, (Ktobj *)idata, idata->chk, &v, 1) != 0) {
            put_text(idata, "??");
            return;
        }
        store_number(idata, v);
    }
    if (is_text_type(type)) {
        const char *s = (const char *)idata->data;
        put_text(idata, std::string(s, strnlen(s, (size_t)inf->textsize - 2)));
        return;
    }
    /* an unknown type has no format: its variable is never read */
    if (!is_number_type(type)) {
        put_text(idata, std::string());
        return;
    }
    /* a number formatted before from the same value the same way */
    Formed &fo = tail_of(inf)->fo;
    int vbytes = backup_size(type, inf->textsize);
    bool keep = !computed(idata) && idata->flg != 1 && !idata->fmt &&
                vbytes <= (int)sizeof fo.value;
    if (keep && fo.textsize && fo.textsize == inf->textsize && fo.type == type &&
        fo.prec == idata->prec && fo.c == idata->c && fo.line == idata->line &&
        memcmp(fo.value, idata->data, (size_t)vbytes) == 0 && strcmp(inf->text, fo.out) == 0)
        return;
    fo.textsize = 0;
    std::string b = plain_form(idata);
    if (idata->flg != 1 && idata->fmt &&
        (type == 0 || type == 3 || type == 9 || type == 12 || type == 15 || type == 18))
        b = picture(idata, b, idata->fmt, (inf->textsize - 2) / 2);
    put_text(idata, b);
    if (keep && strlen(inf->text) < sizeof fo.out) {
        fo.type = type;
        fo.prec = idata->prec;
        fo.c = idata->c;
        fo.line = idata->line;
        fo.textsize = inf->textsize;
        memcpy(fo.value, idata->data, (size_t)vbytes);
        strcpy(fo.out, inf->text);
    }
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Runtime record                                                      */
/* ------------------------------------------------------------------ */

namespace {

/* The capacity of the field from its rectangle: lines and columns that
   fit, and the record's c and line clamped to them. */
void capacity_at(Ktcore *core, Ktdata3 *f, const Geo &g);

void capacity(Ktcore *core, Ktdata3 *f)
{
    capacity_at(core, f, geo(core, f));
}

void capacity_at(Ktdata3 *f, const Geo &g, int fw, int fh);

/* capacity for the field at its geometry g. */
void capacity_at(Ktcore *core, Ktdata3 *f, const Geo &g)
{
    int fw, fh;
    cell(core, f, &fw, &fh);
    capacity_at(f, g, fw, fh);
}

/* The same with the font's cell fw by fh known. */
void capacity_at(Ktdata3 *f, const Geo &g, int fw, int fh)
{
    Ktd3inf *inf = f->inf;
    Margins m = margins(f, g.w, g.h);
    int ll = (g.h - m.um - m.dm - 2) / (fh + 2);
    int cl = (g.w - m.lm - m.rm - 2) / fw;
    if (ll < 0)
        ll = 0;
    if (cl < 0)
        cl = 0;
    inf->ll = ll;
    if (f->line < 2) {
        if (editable(f) && f->idec > 0 && f->idec < f->c)
            f->c = f->idec;
        inf->cl = f->c < cl ? f->c : cl;
        if (g.w - m.lm - m.rm - 2 < fw + 28 && f->c >= cl && cl > 0)
            f->c = cl;
        f->line = 1;
    } else {
        if (f->line > ll)
            f->line = ll > 0 ? ll : 1;
        if (f->c > cl && cl > 0)
            f->c = cl;
        inf->cl = f->c;
    }
    inf->c2 = f->c;
}

/* What capacity works the field's columns and lines out from, and what
   it gave, noted after a refresh that fitted (tmpsize: the backup's
   bytes). */
Stamp stamp_now(Ktdata3 *f, const Geo &g, int fw, int fh);

Stamp stamp_now(Ktcore *core, Ktdata3 *f, const Geo &g)
{
    int fw, fh;
    cell(core, f, &fw, &fh);
    return stamp_now(f, g, fw, fh);
}

/* The same with the font's cell fw by fh known. */
Stamp stamp_now(Ktdata3 *f, const Geo &g, int fw, int fh)
{
    Stamp st;
    st.valid = 1;
    st.w = g.w;
    st.h = g.h;
    st.fw = fw;
    st.fh = fh;
    st.posi = f->posi;
    st.posi2 = f->posi2;
    st.idec = f->idec;
    st.editable = editable(f);
    st.wchar = KTwchar != 0;
    st.c = f->c;
    st.line = f->line;
    st.type = f->type;
    st.ll = f->inf->ll;
    st.cl = f->inf->cl;
    st.tmpsize = backup_size(f->type, f->inf->textsize);
    return st;
}

/* Whether the field at g, its font's cell fw by fh, would get from
   capacity what the stamp holds. */
bool stamp_holds(Ktdata3 *f, const Geo &g, int fw, int fh, const Stamp &st)
{
    return st.valid && st.w == g.w && st.h == g.h && st.fw == fw && st.fh == fh &&
           st.posi == f->posi && st.posi2 == f->posi2 && st.idec == f->idec &&
           st.editable == (int)editable(f) && st.wchar == (KTwchar != 0) && st.c == f->c &&
           st.line == f->line && st.type == f->type;
}

/* Bytes of the edit buffer for the field's lines and columns (two bytes
   a column when KTwchar is set), in 64 bits: above kMaxText the field is
   not set up. */
long long text_size(const Ktdata3 *f)
{
    long long n = (long long)field_lines(f) * f->c;
    return KTwchar != 0 ? n * 2 + 2 : n + 2;
}

/* Remove an arrow button from the panel; the record stays with the
   runtime (walks over the panel's objects may still hold it) until the
   runtime is freed. */
void hide_arrow(Ktcore *core, Ktbutn *b)
{
    if (!b || !b->hed.id)
        return;
    b->y = -b->h;
    if (b->event) {
        b->event->y = b->y;
    }
    TKdisp(core, 0, (Ktobj *)b);
    TKdelete(core, 0, b);
}

void free_arrow(Ktcore *core, Ktbutn **b)
{
    if (!*b)
        return;
    if ((*b)->hed.id && core)
        TKdelete(core, 0, *b);
    free(*b);
    *b = NULL;
}

/* End the working copy of a conversion display: back to the saved text. */
void drop_working_copy(Ktd3inf *inf)
{
    if (!inf->jtext)
        return;
    free_text(inf);
    inf->text = inf->jtext;
    inf->cp = inf->jcp;
    inf->dp = inf->jdp;
    inf->jtext = inf->jcp = inf->jdp = NULL;
    inf->tcp = inf->bcp = NULL;
    clear_selection(inf);
}

void make_inf(Ktcore *core, Ktdata3 *idata, bool format);
void make_inf(Ktcore *core, Ktdata3 *idata, bool format, const Geo &g);

/*
 * TKd3inf --
 *      Mode 0 or 2 sets the runtime up: capacity, edit buffer and backup,
 *      no selection, the variable formatted into the text; none for a
 *      field beyond the limits (kit::data3_fits).  Mode 1 frees it with its arrow
 *      buttons, buffers and conversion state.
 */
void TKd3inf(Ktcore *core, int mode, Ktdata3 *idata)
{
    touched(idata);
    if (mode == 1) {
        Ktd3inf *inf = idata->inf;
        if (!inf)
            return;
        free_arrow(core, &inf->lbutn);
        free_arrow(core, &inf->rbutn);
        drop_working_copy(inf);
        if (inf->jstat && TKjpstat)
            TKjpstat(core, 1, jpinf(inf), NULL);
        if (inf->jpn) {
            if (TKjpn)
                TKjpn(3, inf->jpn);
            free(inf->jpn);
        }
        if (oldcp && oldcp >= inf->text && oldcp <= inf->text + inf->textsize)
            oldcp = NULL;
        free_text(inf);
        free_tmp(inf);
        if (!(is_cell(idata) && kit::table::cell_record_kept(idata, inf)))
            free(inf);
        idata->inf = NULL;
        return;
    }
    make_inf(core, idata, true);
}

/* TKd3inf mode 0; with format false (a table cell out of view) the text
   waits, empty, to be formatted when the field first shows or is used. */
void make_inf(Ktcore *core, Ktdata3 *idata, bool format)
{
    if (!idata->inf)
        make_inf(core, idata, format, geo(core, idata));
}

/* make_inf for the field at its geometry g (the font's cell looked up
   once for the capacity and the stamp). */
void make_inf(Ktcore *core, Ktdata3 *idata, bool format, const Geo &g)
{
    if (idata->inf)
        return;
    /* the capacity first, into a probe: what kit::data3_fits works out,
       and the sizes of the buffers in the block; the record keeps the
       columns and lines it gave (capacity changes nothing else of it)
       only when the field fits */
    int fw, fh;
    cell(core, idata, &fw, &fh);
    Ktd3inf probe;
    memset(&probe, 0, sizeof probe);
    bool fits_checked = usable(idata);
    if (fits_checked) {
        auto far = [](long long v) { return v > kit::kMaxExtent || v < -kit::kMaxExtent; };
        if (far(idata->x) || far(idata->y) || far(idata->w) || far(idata->h))
            return;
    }
    int c0 = idata->c, line0 = idata->line;
    idata->inf = &probe;
    capacity_at(idata, g, fw, fh);
    idata->inf = NULL;
    if (fits_checked && text_size(idata) > kit::kMaxText) {
        idata->c = c0;
        idata->line = line0;
        return;
    }
    int ts = (int)text_size(idata), bs = backup_size(idata->type, ts);
    size_t bytes = kBlockHead + (size_t)ts + (size_t)bs;
    /* a table cell's is kept beside it in its group when there is room */
    Ktd3inf *inf = is_cell(idata) ? (Ktd3inf *)kit::table::cell_record(idata, bytes) : NULL;
    if (!inf)
        inf = (Ktd3inf *)TKmalloc((int)bytes);
    inf->ll = probe.ll;
    inf->cl = probe.cl;
    inf->c2 = probe.c2;
    Tail *t = tail_of(inf);
    t->own_text = (char *)inf + kBlockHead;
    t->own_tmp = t->own_text + ts;
    t->own_tmp_size = bs;
    inf->textsize = ts;
    inf->text = t->own_text;
    inf->dp = inf->cp = inf->text;
    inf->tmp = t->own_tmp;
    clear_selection(inf);
    idata->inf = inf;
    tail_of(inf)->st = stamp_now(idata, g, fw, fh);
    if (format)
        TKd3form(core, idata);
    else
        tail_of(inf)->stale = 1;
}

/*
 * pr_Changed3inf --
 *      Refresh the runtime from the record.  While the field holds the
 *      input only the shown lines and columns follow the rectangle;
 *      otherwise the capacity is computed again and, with reset, a
 *      conversion is ended, the buffers remade for the new size, both
 *      arrow buttons removed and the variable formatted again.  A field
 *      now beyond the limits loses its runtime instead.
 */
void pr_Changed3inf(Ktcore *core, Ktdata3 *idata, int reset, bool format = true)
{
    touched(idata);
    Ktd3inf *inf = idata->inf;
    if (!inf)
        return;
    tail_of(inf)->st.valid = 0;
    if (idata->flg == 1 && holds_input(core, idata)) {
        Geo g = geo(core, idata);
        int fw, fh;
        cell(core, idata, &fw, &fh);
        Margins m = margins(idata, g.w, g.h);
        int ll = (g.h - m.um - m.dm - 2) / (fh + 2);
        inf->ll = ll < 0 ? 0 : ll;
        return;
    }
    capacity(core, idata);
    if (!reset)
        return;
    if (inf->jmode > 1 || inf->jtext) {
        drop_working_copy(inf);
        inf->jmode = 1;
        if (inf->jpn && TKjpn_init)
            TKjpn_init(inf->jpn);
        if (TKjpschg)
            TKjpschg(inf->jstat);
    }
    clear_selection(inf);
    if (!kit::data3_fits(core, idata)) {
        TKd3inf(core, 1, idata);
        return;
    }
    int size = (int)text_size(idata);
    if (size != inf->textsize) {
        free_text(inf);
        inf->textsize = size;
        inf->text = TKmalloc(size);
        oldcp = NULL;
    }
    inf->dp = inf->cp = inf->text;
    Tail *t = tail_of(inf);
    int bs = backup_size(idata->type, inf->textsize);
    if (inf->tmp == t->own_tmp && bs <= t->own_tmp_size) {
        memset(inf->tmp, 0, (size_t)t->own_tmp_size);
    } else {
        free_tmp(inf);
        inf->tmp = TKmalloc(bs);
    }
    t->backed = 0;
    hide_arrow(core, inf->lbutn);
    hide_arrow(core, inf->rbutn);
    tail_of(inf)->st = stamp_now(core, idata, geo(core, idata));
    if (format)
        TKd3form(core, idata);
    else
        tail_of(inf)->stale = 1;
}

bool quick_refresh(Ktdata3 *f, const Geo &g, int fw, int fh);

/*
 * quick_refresh --
 *      pr_Changed3inf with reset and without formatting for a field at g
 *      whose capacity inputs are what the stamp holds, that holds neither
 *      the input nor a conversion nor arrow buttons: what the general
 *      path would do, without working the capacity out again or making
 *      new buffers.  False (nothing done) when the field is not such.
 */
bool quick_refresh(Ktcore *core, Ktdata3 *f, const Geo &g)
{
    int fw, fh;
    cell(core, f, &fw, &fh);
    return quick_refresh(f, g, fw, fh);
}

/* The same with the font's cell known. */
bool quick_refresh(Ktdata3 *f, const Geo &g, int fw, int fh)
{
    Ktd3inf *inf = f->inf;
    Tail *t = tail_of(inf);
    if (f->flg == 1 || inf->jmode > 1 || inf->jtext || inf->lbutn || inf->rbutn || !inf->text ||
        !inf->tmp || !stamp_holds(f, g, fw, fh, t->st))
        return false;
    auto far = [](long long v) { return v > kit::kMaxExtent || v < -kit::kMaxExtent; };
    if (far(f->x) || far(f->y))
        return false;
    inf->ll = t->st.ll;
    inf->cl = t->st.cl;
    inf->c2 = f->c;
    clear_selection(inf);
    inf->dp = inf->cp = inf->text;
    if (t->backed) {
        memset(inf->tmp, 0, (size_t)t->st.tmpsize);
        t->backed = 0;
    }
    t->stale = 1;
    return true;
}

/* Before the text of a field is shown or used: formatted from the
   variable when it waits for that. */
void freshen(Ktcore *core, Ktdata3 *f)
{
    if (f && f->inf && tail_of(f->inf)->stale)
        TKd3form(core, f);
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Drawing                                                             */
/* ------------------------------------------------------------------ */

namespace {

XPoint pt(int x, int y)
{
    XPoint p;
    p.x = (short)kit::xcoord(x);
    p.y = (short)kit::xcoord(y);
    return p;
}

void polygon(Ktcore *core, char *colour, std::vector<XPoint> v)
{
    kit::paint_colour(core, colour);
    XFillPolygon(core->dis, target(core), core->gc, v.data(), (int)v.size(), Nonconvex,
                 CoordModeOrigin);
}

void polyline(Ktcore *core, char *colour, std::vector<XPoint> v)
{
    kit::paint_colour(core, colour);
    XDrawLines(core->dis, target(core), core->gc, v.data(), (int)v.size(), CoordModeOrigin);
}

/*
 * pr_TKdrawbtn_waku --
 *      Bevel frame of width wh: mode 4 raised (c2 top-left, c3 bottom-
 *      right), 5 sunken (the other way round); with fill the inner area is
 *      painted in c1.  A frame too wide for the rectangle has no inner
 *      area and its halves meet along the middle.
 */
void pr_TKdrawbtn_waku(Ktcore *core, int mode, int x, int y, int w, int h, int wh, char *c1,
                       char *c2, char *c3, int fill_it)
{
    if (w <= 0 || h <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKdashset(core, 0);
    char *tl = mode == 4 ? c2 : c3;
    char *br = mode == 4 ? c3 : c2;
    if (wh <= 0) {
        if (fill_it)
            fill(core, c1, x, y, w, h);
        return;
    }
    if (wh == 1) {
        if (fill_it)
            fill(core, c1, x, y, w, h);
        TKdashset(core, 0);
        polyline(core, tl, {pt(x, y + h - 1), pt(x, y), pt(x + w - 1, y)});
        polyline(core, br, {pt(x, y + h - 1), pt(x + w - 1, y + h - 1), pt(x + w - 1, y)});
        return;
    }
    if (2 * wh < w && 2 * wh < h) {
        if (fill_it)
            fill(core, c1, x + wh, y + wh, w - 2 * wh, h - 2 * wh);
        polygon(core, tl, {pt(x, y + h), pt(x, y), pt(x + w, y), pt(x + w - wh, y + wh),
                           pt(x + wh, y + wh), pt(x + wh, y + h - wh)});
        polygon(core, br, {pt(x, y + h), pt(x + w, y + h), pt(x + w, y), pt(x + w - wh, y + wh),
                           pt(x + w - wh, y + h - wh), pt(x + wh, y + h - wh)});
        return;
    }
    if (h < w) {
        polygon(core, tl, {pt(x, y + h), pt(x, y), pt(x + w, y), pt(x + w - h / 2, y + h / 2),
                           pt(x + h / 2, y + h / 2)});
        polygon(core, br, {pt(x, y + h), pt(x + w, y + h), pt(x + w, y),
                           pt(x + w - h / 2, y + h / 2), pt(x + h / 2, y + h / 2)});
    } else {
        polygon(core, tl, {pt(x, y + h), pt(x, y), pt(x + w, y), pt(x + w / 2, y + w / 2),
                           pt(x + w / 2, y + h - w / 2)});
        polygon(core, br, {pt(x, y + h), pt(x + w, y + h), pt(x + w, y),
                           pt(x + w / 2, y + w / 2), pt(x + w / 2, y + h - w / 2)});
    }
}

/* The rule setting of a table cell, NULL for a field or a cell without. */
Kttb2keiinf *rules_of(Ktdata3 *f)
{
    return is_cell(f) ? ((Ktidat3 *)f)->kinf : NULL;
}

bool no_rule(int spec) { return spec == -1 || (spec & 0xFFFF) == 5; }

/* Text and background colour, swapped by background mode 0x10000. */
void colours(Ktdata3 *f, char **fc, char **bc)
{
    *fc = f->fc;
    *bc = f->bc;
    if (f->hmd == 0x10000) {
        *fc = f->bc;
        *bc = f->fc;
    }
}

/* Clip the segment (x1, y1)-(x2, y2) to the rectangle; false when nothing
   of it is inside. */
bool clip_segment(double &x1, double &y1, double &x2, double &y2, int rx, int ry, int rw, int rh)
{
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {x1 - rx, rx + rw - 1 - x1, y1 - ry, ry + rh - 1 - y1};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

void clipped_line(Ktcore *core, int x1, int y1, int x2, int y2, int rx, int ry, int rw, int rh)
{
    double a = x1, b = y1, c = x2, d = y2;
    if (!clip_segment(a, b, c, d, rx, ry, rw, rh))
        return;
    XDrawLine(core->dis, target(core), core->gc, (int)lround(a), (int)lround(b), (int)lround(c),
              (int)lround(d));
    auto point = [&](int px, int py) {
        if (px >= rx && px < rx + rw && py >= ry && py < ry + rh)
            XDrawPoint(core->dis, target(core), core->gc, px, py);
    };
    point(x1, y1);
    point(x2, y2);
}

/*
 * pr_backdraw --
 *      The field's background and frame by its frame style, then its
 *      background mode: a line, a pattern, diagonals or a bevel band in
 *      hmdc.
 */
void pr_backdraw(Ktcore *core, Ktdata3 *idata, int x, int y, int w, int h)
{
    char *fc, *bc;
    colours(idata, &fc, &bc);
    int hmd = idata->hmd;
    bool pattern = hmd >= 0x30000 && hmd <= 0x30006;
    int style = idata->mode & 0x3e;
    bool held = idata->flg == 1;
    Kttb2keiinf *k = rules_of(idata);
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKdashset(core, 0);
    switch (style) {
    case 2:
        if (!pattern)
            fill(core, bc, x, y, w, h);
        TKdrawbtn(core, 4, x, y + h - 2, w, 2, 1, bc, idata->hc, idata->sc);
        break;
    case 4:
        if (!pattern)
            fill(core, bc, x, y, w, h);
        TKdrawbox(core, 1, x, y, w, h, 1, bc, fc, fc);
        break;
    case 8:
        pr_TKdrawbtn_waku(core, 4, x, y, w, h, 1, bc, idata->hc, idata->sc, !pattern);
        break;
    case 16:
        pr_TKdrawbtn_waku(core, 5, x, y, w, h, 1, bc, idata->hc, idata->sc, !pattern);
        break;
    case 32: {
        int aw = w - 1, ah = h - 1;
        if (k) {
            if (no_rule(k->vp))
                aw = w;
            if (no_rule(k->hp))
                ah = h;
        }
        if (editable(idata) && held)
            pr_TKdrawbtn_waku(core, 5, x, y, aw, ah, 1, bc, idata->hc, idata->sc, !pattern);
        else if (!pattern)
            fill(core, bc, x, y, aw, ah);
        break;
    }
    default:
        if (!pattern)
            fill(core, bc, x, y, w, h);
        break;
    }

    /* the inner area the patterns and diagonals keep to */
    int ix = x, iy = y, iw = w, ih = h;
    bool framed = style == 2 || style == 4 || style == 8 || style == 16 || (style == 32 && held);
    if (framed) {
        ih = h - 2;
        if (style != 2) {
            ix = x + 1;
            iy = y + 1;
            iw = w - 2;
        }
    }
    char *mc = idata->hmdc ? idata->hmdc : fc;
    TKfunctionset(core, GXcopy);
    TKcolorset(core, mc, bc);
    int sp = idata->sp;
    if (hmd == 0x20000) {
        if ((sp & 0xFFFF) == 5)
            return;
        int width = (int)(((unsigned)sp >> 16) & 0xFFFF);
        if (width > h - 2)
            width = h - 2 < 0 ? 0 : h - 2;
        TKpatternset(core, 0);
        TKdashset(core, (sp & 0xFFFF) | (width << 16));
        XDrawLine(core->dis, target(core), core->gc, x + 1 + w / 16, y + h / 2,
                  x + w - 2 - w / 16, y + h / 2);
    } else if (pattern) {
        static const int stipples[7] = {8, 9, 10, 13, 12, 14, 15};
        TKpatternset(core, stipples[hmd - 0x30000]);
        if (iw > 0 && ih > 0)
            XFillRectangle(core->dis, target(core), core->gc, ix, iy, (unsigned)iw, (unsigned)ih);
        TKpatternset(core, 0);
    } else if (hmd >= 0x40000 && hmd <= 0x40002) {
        if ((sp & 0xFFFF) == 5)
            return;
        TKpatternset(core, 0);
        TKdashset(core, sp);
        int ex = x + w - 1, ey = y + h - 1;
        if (style == 32 && is_cell(idata)) {
            if (k && !no_rule(k->vp))
                ex--;
            if (k && !no_rule(k->hp))
                ey--;
            if (!k) {
                ex--;
                ey--;
            }
        }
        if (hmd == 0x40000 || hmd == 0x40002)
            clipped_line(core, x, y, ex, ey, ix, iy, iw, ih);
        if (hmd == 0x40001 || hmd == 0x40002)
            clipped_line(core, ex, y, x, ey, ix, iy, iw, ih);
    } else if (hmd == 0x50000 || hmd == 0x50001) {
        int W = w, H = h;
        if (style == 32) {
            W = w - 1;
            H = h - 1;
        }
        int b = (int)(((unsigned)sp >> 16) & 0xFFFF);
        int half = (W < H ? W : H) / 2;
        if (b > half)
            b = half;
        char *first = hmd == 0x50000 ? idata->hc : idata->sc;
        char *second = hmd == 0x50000 ? idata->sc : idata->hc;
        TKpatternset(core, 0);
        TKdashset(core, 0);
        if (b < 2) {
            polyline(core, first, {pt(x, y + H - 1), pt(x, y), pt(x + W - 1, y)});
            polyline(core, second, {pt(x, y + H - 1), pt(x + W - 1, y + H - 1), pt(x + W - 1, y)});
        } else {
            polygon(core, first, {pt(x, y + H), pt(x, y), pt(x + W, y), pt(x + W - b, y + b),
                                  pt(x + b, y + b), pt(x + b, y + H - b)});
            polygon(core, second, {pt(x + W, y + H), pt(x, y + H), pt(x + b, y + H - b),
                                   pt(x + W - b, y + H - b), pt(x + W - b, y + b), pt(x + W, y)});
        }
    }
    TKdashset(core, 0);
}

/*
 * pr_linedraw --
 *      The own right and bottom ruled lines of a table cell of frame style
 *      32 with a rule setting.
 */
void pr_linedraw(Ktcore *core, Ktdata3 *idata, int x, int y, int w, int h)
{
    Kttb2keiinf *k = rules_of(idata);
    if (!k || (idata->mode & 0x3e) != 32)
        return;
    auto place = [](int origin, int size, int width) {
        if (width <= 2 || width % 2 == 0)
            return origin + size - 1 - (width - 1) / 2;
        return origin + size - (width + 1) / 2;
    };
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    if (!no_rule(k->vp)) {
        int width = (int)(((unsigned)k->vp >> 16) & 0xFFFF);
        int wd = width ? width : 1;
        int lx = place(x, w, wd);
        TKdashset(core, k->vp);
        TKcolorset(core, k->vc, kBack);
        XDrawLine(core->dis, target(core), core->gc, lx, y, lx, width ? y + h : y + h - 1);
    }
    if (!no_rule(k->hp)) {
        int width = (int)(((unsigned)k->hp >> 16) & 0xFFFF);
        int wd = width ? width : 1;
        int ly = place(y, h, wd);
        TKdashset(core, k->hp);
        TKcolorset(core, k->hc, kBack);
        XDrawLine(core->dis, target(core), core->gc, x, ly, width ? x + w : x + w - 1, ly);
    }
    TKdashset(core, 0);
}

/* The echo character of a password field. */
char echo_char(const Ktdata3 *f)
{
    return f->prec <= 32 || f->prec > 126 ? '*' : (char)f->prec;
}

/* Draw bytes [from, to) of a line at column col of the line at y. */
void draw_piece(Ktcore *core, Ktdata3 *f, int kind, char *fc, char *bc, const char *line,
                const char *from, const char *to, int y, int fw, bool echo)
{
    if (to <= from)
        return;
    int x = f->inf->x + cols_between(line, from) * fw;
    if (echo) {
        std::string s((size_t)cols_between(from, to), echo_char(f));
        if (!s.empty())
            TKwtext(core, kind, fc, bc, x, y, f->font, &s[0], (int)s.size());
        return;
    }
    std::string s(from, (size_t)(to - from));
    TKwtext(core, kind, fc, bc, x, y, f->font, &s[0], (int)s.size());
}

/*
 * TKd3text --
 *      Draw the shown lines of the text from the display start, the
 *      selection or current clause reversed, a conversion string
 *      underlined, and the caret: a box in the text colour around its
 *      cell, the character reversed in replace mode.  A password field
 *      shows its echo character in place of each character.
 */
void TKd3text(Ktcore *core, Ktdata3 *idata)
{
    Ktd3inf *inf = idata->inf;
    if (!inf || !inf->text)
        return;
    char *fc, *bc;
    colours(idata, &fc, &bc);
    int fw, fh;
    cell(core, idata, &fw, &fh);
    bool echo = idata->type == 50;
    int ll = inf->ll < 1 ? 1 : inf->ll;
    if (ll > field_lines(idata) && idata->line >= 2)
        ll = field_lines(idata);
    int w = inf->cl > 0 ? inf->cl : 1;
    char *dp = inf->dp ? inf->dp : inf->text;
    for (int l = 0; l < ll; l++) {
        char *start = pr_GetPtrFromPos(dp, ll + 1, w, l, 0);
        char *next = pr_GetPtrFromPos(dp, ll + 1, w, l + 1, 0);
        if (!start || !next)
            break;
        char *end = next;
        if (end > start && end[-1] == '\n')
            end--;
        /* a newline inside the line (the last char is followed by one) */
        for (char *q = start; q < end; q += char_bytes(q))
            if (*q == '\n') {
                end = q;
                break;
            }
        int y = inf->y + l * (fh + 2);
        if (inf->scp && inf->ecp && inf->scp < inf->ecp && inf->scp < end && inf->ecp > start) {
            char *s = inf->scp > start ? inf->scp : start;
            char *e = inf->ecp < end ? inf->ecp : end;
            draw_piece(core, idata, 0, fc, bc, start, start, s, y, fw, echo);
            draw_piece(core, idata, 2, fc, bc, start, s, e, y, fw, echo);
            draw_piece(core, idata, 0, fc, bc, start, e, end, y, fw, echo);
        } else {
            draw_piece(core, idata, 0, fc, bc, start, start, end, y, fw, echo);
        }
        if (!im_open(core) && inf->jmode > 1 && inf->tcp && inf->bcp && inf->tcp < inf->bcp &&
            inf->tcp < end && inf->bcp > start) {
            char *s = inf->tcp > start ? inf->tcp : start;
            char *e = inf->bcp < end ? inf->bcp : end;
            int x1 = inf->x + cols_between(start, s) * fw;
            int x2 = inf->x + cols_between(start, e) * fw - 1;
            if (x2 >= x1) {
                TKfunctionset(core, GXcopy);
                TKpatternset(core, 0);
                TKdashset(core, 0);
                kit::paint_colour(core, fc);
                XDrawLine(core->dis, target(core), core->gc, x1, y + fh - 1, x2, y + fh - 1);
            }
        }
        if (!*next)
            break;
    }

    if (idata->flg != 1 || !holds_input(core, idata) || !inf->cp)
        return;
    int cl_ = 0, cc_ = 0;
    pr_GetPosFromPtr(dp, ll, w, inf->cp, &cl_, &cc_);
    if (cl_ < 0 || cl_ >= ll || cc_ < 0)
        return;
    if (cc_ >= w)
        cc_ = w - 1;
    char *p = inf->cp;
    bool at_end = !*p || *p == '\n';
    int ccols = at_end ? 1 : char_cols(p);
    int cx = inf->x + cc_ * fw, cy = inf->y + cl_ * (fh + 2);
    if (inf->mode == 1) {
        std::string ch;
        if (at_end)
            ch = " ";
        else if (echo)
            ch = std::string(1, echo_char(idata));
        else
            ch = std::string(p, (size_t)char_bytes(p));
        TKwtext(core, 2, fc, bc, cx, cy, idata->font, &ch[0], (int)ch.size());
    }
    TKdrawbox(core, 1, cx, cy, ccols * fw, fh, 1, fc, fc, fc);
    if (im_open(core) && TKxicpoint) {
        int ox = 0, oy = 0;
        TKfontset(core, idata->font / 2 * 2, NULL, NULL, &ox, &oy);
        inf->cx = cx + ox;
        inf->cy = cy + oy;
        TKxicpoint(core, inf->cx, inf->cy, fc, bc);
    }
}

/* ---- the arrow buttons ---- */

/* Show, move or (show false) remove the left or right arrow button. */
void arrow_control(Ktcore *core, Ktdata3 *idata, Ktbutn **slot, bool left, int show, int x,
                   int y)
{
    if (!show) {
        hide_arrow(core, *slot);
        return;
    }
    Ktbutn *b = *slot;
    if (!b) {
        b = kit::field::new_arrow(left ? l_butn : r_butn, left, idata);
        *slot = b;
    }
    colour_arrow(b, idata);
    b->x = x;
    b->y = y;
    if (!b->hed.id) {
        TKentry(core, 0, b);
        kit::hit_before(core, b, (QID)idata->event);
        return;
    }
    place_arrow(b, x, y);
    TKdisp(core, 0, (Ktobj *)b);
}

void pr_ButtonLControl(Ktcore *core, Ktdata3 *idata, int show, int x, int y)
{
    arrow_control(core, idata, &idata->inf->lbutn, true, show, x, y);
}

void pr_ButtonRControl(Ktcore *core, Ktdata3 *idata, int show, int x, int y)
{
    arrow_control(core, idata, &idata->inf->rbutn, false, show, x, y);
}

bool shown(Ktbutn *b) { return b && b->hed.id; }

/*
 * TKd3loc --
 *      Move the arrow buttons of a single-line field, and their hit
 *      records, to the field's current position without drawing.
 */
void TKd3loc(Ktcore *core, Ktdata3 *idata)
{
    Ktd3inf *inf = idata->inf;
    if (!inf)
        return;
    Geo g = geo(core, idata);
    int ay = g.y + (g.h - 14) / 2;
    if (shown(inf->lbutn))
        place_arrow(inf->lbutn, g.x + 1, ay);
    if (shown(inf->rbutn))
        place_arrow(inf->rbutn, g.x + g.w - 15, ay);
}

/* Columns from p to the end of the text, with one for a caret at the end
   while the field holds the input. */
int extent(Ktdata3 *f, char *p)
{
    Ktd3inf *inf = f->inf;
    int n = cols_between(p, NULL);
    if (f->flg == 1 && inf->cp && !*inf->cp)
        n++;
    return n;
}

/* Whether the caret lies beyond cc columns from the display start. */
bool caret_beyond(Ktd3inf *inf, char *dp, int cc)
{
    if (!inf->cp || inf->cp < dp)
        return false;
    int w = *inf->cp ? char_cols(inf->cp) : 1;
    return cols_between(dp, inf->cp) + (w ? w : 1) > cc;
}

}  // namespace

/*
 * TKd3maxcut --
 *      Cut the text at the input limit idec (the whole field for 0): at
 *      line (L - 1) / c, column (L - 1) % c + 1.
 */
void TKd3maxcut(Ktdata3 *idata)
{
    touched(idata);
    freshen(NULL, idata);
    Ktd3inf *inf = idata ? idata->inf : NULL;
    if (!inf || !inf->text || idata->idec < 0 || idata->c <= 0)
        return;
    long L = idata->idec ? idata->idec : (long)field_lines(idata) * idata->c;
    if ((long)strlen(inf->text) < L)
        return;
    char *p = pr_GetPtrFromPos(inf->text, field_lines(idata), idata->c, (int)((L - 1) / idata->c),
                               (int)((L - 1) % idata->c + 1));
    if (p && *p) {
        *p = '\0';
        if (inf->cp > p)
            inf->cp = p;
        if (inf->dp > p)
            inf->dp = p;
        clear_selection(inf);
    }
}

namespace {

/*
 * TKd3dsp --
 *      Display the field: the input limit enforced, background, text
 *      placed by its alignment (a single-line field scrolling sideways
 *      with its arrow buttons), the text and caret, the cell's own rules.
 */
void TKd3dsp(Ktcore *core, Ktdata3 *idata)
{
    freshen(core, idata);
    Ktd3inf *inf = idata->inf;
    if (!inf || !inf->text)
        return;
    if (editable(idata))
        TKd3maxcut(idata);
    Geo g = geo(core, idata);
    pr_backdraw(core, idata, g.x, g.y, g.w, g.h);
    int fw, fh;
    cell(core, idata, &fw, &fh);
    int tl = 0, tc = 0;
    pr_GetTextMax(idata, inf->text, &tl, &tc);
    Margins m = margins(idata, g.w, g.h);
    int T = tc > 0 ? tc * fw : fw;
    int align = idata->posi & 0xFFFF, valign = idata->posi2 & 0xFFFF;
    int ox;
    if (align == 1)
        ox = m.lm + 1;
    else if (align == 2)
        ox = g.w - T - m.rm - 1;
    else
        ox = m.lm + (g.w - T - m.lm - m.rm - 2) / 2;
    int H = (fh + 2) * tl, oy, by;
    if (valign == 1)
        oy = m.um + 1;
    else if (valign == 2)
        oy = g.h - H - m.dm;
    else
        oy = m.um + (g.h - H - m.um - m.dm) / 2;
    if (valign == 1 || valign == 2) {
        if (fh + 2 > 14)
            by = g.y + oy + (tl * fh + 2 * (tl - 1) - 14) / 2;
        else
            by = valign == 1 ? g.y + oy : g.y + g.h - m.dm - 15;
    } else {
        by = g.y + m.um + (g.h - m.um - m.dm - 16) / 2;
    }

    if (inf->ll <= 1 && idata->line < 2 && idata->event) {
        int iw = g.w - m.lm - m.rm;
        int cc0 = (iw - 2) / fw, cc1 = (iw - 16) / fw, cc2 = (iw - 30) / fw;
        if (cc0 < 1)
            cc0 = 1;
        if (cc1 < 1)
            cc1 = 1;
        if (cc2 < 1)
            cc2 = 1;
        char *t = inf->text;
        char *dp = inf->dp && inf->dp >= t && inf->dp <= t + strlen(t) ? inf->dp : t;
        int cc = cc0;
        bool L = false, R = false;
        if (inf->cp && inf->cp < dp)
            dp = inf->cp;
        if (dp > t) {
            if (shown(inf->lbutn)) {
                if (cols_between(t, dp) > 14 / fw) {
                    L = true;
                    cc = cc1;
                } else {
                    dp = t;
                }
            } else {
                L = true;
                cc = cc1;
            }
        }
        if (extent(idata, dp) > cc) {
            R = true;
            cc = L ? cc2 : cc1;
        }
        if (caret_beyond(inf, dp, cc)) {
            L = true;
            cc = R ? cc2 : cc1;
            for (int guard = 0; guard < 4; guard++) {
                while (*dp && caret_beyond(inf, dp, cc))
                    dp = next_char(dp);
                R = extent(idata, dp) > cc1;
                cc = R ? cc2 : cc1;
                if (!caret_beyond(inf, dp, cc))
                    break;
            }
        }
        if (L && !R) {
            while (dp > t && extent(idata, dp) < cc1) {
                char *pd = prev_char(t, dp);
                if (pd == dp)
                    break;
                dp = pd;
            }
            if (extent(idata, dp) > cc1 && *dp)
                dp = next_char(dp);
        }
        inf->dp = dp;
        inf->cl = cc;
        if (L)
            ox = m.lm + 15;
        else if (R)
            ox = m.lm + 1;
        pr_ButtonLControl(core, idata, L, g.x + m.lm + 1, by);
        pr_ButtonRControl(core, idata, R, g.x + g.w - m.rm - 15, by);
    } else {
        if (idata->line < 2)
            inf->cl = inf->cl > 0 ? inf->cl : idata->c;
        inf->dp = pr_dpadj(idata, inf->dp);
        pr_ButtonLControl(core, idata, 0, 0, 0);
        pr_ButtonRControl(core, idata, 0, 0, 0);
    }
    inf->x = g.x + ox;
    inf->y = g.y + oy;
    TKd3text(core, idata);
    pr_linedraw(core, idata, g.x, g.y, g.w, g.h);
}

/* Display the field where it is visible and show the back buffer. */
void redraw(Ktcore *core, Ktdata3 *f)
{
    Geo g = geo(core, f);
    if (TKcripchk(core, g.x, g.y, g.w, g.h))
        TKd3dsp(core, f);
}

/* The caret's line and column in the field's layout. */
void caret_pos(Ktdata3 *f, int *l, int *c)
{
    pos_in_field(f, f->inf->cp ? f->inf->cp : f->inf->text, l, c);
}

}  // namespace

namespace {

/*
 * draw_field --
 *      TKdata3's work for the field at g, visible or not.  A table cell
 *      out of view that neither holds the input nor is computed keeps its
 *      text unformatted until it shows or is used; the rest of its
 *      refresh is done as for any field.
 */
void draw_field(Ktcore *core, int mode, Ktdata3 *idata, const Geo &g, bool visible)
{
    if (mode == 1) {
        if (visible)
            fill(core, kBack, g.x, g.y, g.w, g.h);
        return;
    }
    bool quick = is_cell(idata) && idata->flg != 1 && !computed(idata);
    bool defer = !visible && quick;
    if (!idata->inf) {
        make_inf(core, idata, !defer);
    } else if (mode == 0) {
        if (quick && quick_refresh(core, idata, g)) {
            if (!defer)
                TKd3form(core, idata);
        } else {
            pr_Changed3inf(core, idata, 1, !defer);
        }
    }
    Ktd3inf *inf = idata->inf;
    if (!inf)
        return;
    if (visible)
        TKd3dsp(core, idata);
    else if (inf->lbutn || inf->rbutn)
        TKd3loc(core, idata);
    if (idata->event)
        kit::field::hit_to(idata, g);
}

}  // namespace

/*
 * TKdata3 --
 *      Draw (mode 0: refreshed from the record and the variable; 2:
 *      redrawn) or erase (1) a typed data field.  Out of the area being
 *      drawn only the runtime is made or refreshed and the arrow buttons
 *      follow the field.  The hit record takes the field's rectangle.
 */
void TKdata3(Ktcore *core, int mode, Ktdata3 *idata)
{
    if (!core || !usable(idata))
        return;
    Geo g = geo(core, idata);
    draw_field(core, mode, idata, g, TKcripchk(core, g.x, g.y, g.w, g.h) != 0);
}

namespace {

/* How member_cell left a cell: drawn the general way, or out of view
   with only its hit record moved (settled: its refresh changed nothing). */
enum class Left { general, aside, settled };

/*
 * member_cell --
 *      TKdata3 for the usable cell f of a group at (gx, gy) that neither
 *      the design screen nor the panel size scales: a cell wholly outside
 *      the clip area (cx, cy to right, bottom; clipped false: no clip
 *      test) that holds a runtime record without arrow buttons has the
 *      refresh a mode-0 draw makes and its hit record moved, without the
 *      draw's calls; any other is drawn as TKdata3 draws it.  fc keeps
 *      the cell size of the last font met.
 */
Left member_cell(Ktcore *core, int mode, Ktdata3 *f, int gx, int gy, bool clipped, int cx, int cy,
                 long long right, long long bottom, kit::CellFont &fc)
{
    Geo g = {f->x + gx, f->y + gy, f->w, f->h};
    long long x = g.x, y = g.y;
    bool out = clipped && !(x < right && cx < x + f->w && y < bottom && cy < y + f->h);
    Ktd3inf *inf = f->inf;
    if (out && inf && !inf->lbutn && !inf->rbutn) {
        /* what draw_field does for such a cell, without the calls */
        bool done = mode == 2, settled = false;
        if (mode == 0 && f->flg != 1 && !computed(f)) {
            if (f->font != fc.font) {
                fc.font = f->font;
                cell(core, f, &fc.fw, &fc.fh);
            }
            done = settled = quick_refresh(f, g, fc.fw, fc.fh);
        }
        if (done) {
            if (f->event)
                kit::field::hit_to(f, g);
            return settled ? Left::settled : Left::aside;
        }
    }
    draw_field(core, mode, f, g, !out && TKcripchk(core, g.x, g.y, g.w, g.h) != 0);
    return Left::general;
}

}  // namespace

/*
 * kit::data3_member --
 *      TKdata3 for a cell (type -9) that is a member of a group at (gx,
 *      gy) scaled neither by the design screen nor by the panel size, as
 *      a group's draw draws it (the clip area as data3_run takes it).
 */
void kit::data3_member(Ktcore *core, int mode, Ktdata3 *f, int gx, int gy, bool clipped, int cx,
                       int cy, int cw, int ch, CellFont &fc)
{
    if (!core || !usable(f))
        return;
    member_cell(core, mode, f, gx, gy, clipped, cx, cy, (long long)cx + cw, (long long)cy + ch,
                fc);
}

/*
 * kit::data3_run --
 *      TKcomb's draw of the run of table cells (type -9) that starts at
 *      member m of comb, at the group's position (gx, gy), on a panel
 *      that is drawn to and is not an off-screen pixmap panel: each
 *      member that is such a cell scaled neither by the design screen
 *      (scales says whether the panel scales those without flag 0x100)
 *      nor by the panel size joins the group and is drawn as TKdata3
 *      draws it, its position taken from the group's.  One wholly outside
 *      the clip area (cx, cy, cw, ch; clipped false: no clip test) is not
 *      looked at for drawing.  Returns the first member not handled.
 */
Ktobj **kit::data3_run(Ktcore *core, int mode, Ktcomb *comb, Ktobj **m, int gx, int gy,
                       bool clipped, int cx, int cy, int cw, int ch, bool scales)
{
    kit::CellFont fc;
    const long long right = (long long)cx + cw, bottom = (long long)cy + ch;
    /* a region's block: what the last whole draw kept of its cells */
    kit::table::Shift *sh = clipped && mode != 1 && !scales && KTflush != 2
                                ? kit::table::shift_of(comb, m)
                                : NULL;
    kit::table::ShiftPass pass(sh, core);
    Ktobj **first = m;
    /* member k, obj, the general way; false ends the run */
    auto general = [&](size_t k, Ktobj *obj) {
        int member = kit::run_member(comb, obj, -9, mode, scales);
        if (member < 0)
            return false;
        Ktdata3 *f = (Ktdata3 *)obj;
        if (member == 0 || !usable(f)) {
            pass.note(k, obj, false, false, kit::table::Box{0, 0, 0, 0});
            return true;
        }
        Left left = member_cell(core, mode, f, gx, gy, clipped, cx, cy, right, bottom, fc);
        if (KTflush == 2)
            TKflush(core, 1);
        if (left == Left::general)
            pass.note(k, obj, true, false, kit::table::Box{0, 0, 0, 0});
        else if (sh)
            pass.note(k, obj, true, left == Left::settled && f->event == sh->hit(k),
                      kit::table::Box{f->x, f->y, f->w, f->h});
        return true;
    };
    bool ended = false;
    bool moved = false;
    /* the cells as the last whole draw left them: one out of view whose
       refresh would change nothing only has its hit record moved */
    if (sh && sh->ready(core))
        m = kit::table::shift_run<Ktevd3>(sh, first, gx, gy, cx, cy, right, bottom,
                                          [] { return true; }, general, &ended, &moved);
    for (; !ended && *m; m++)
        if (!general((size_t)(m - first), *m))
            break;
    pass.finish((size_t)(m - first));
    return m;
}

/*
 * TKentdata3 --
 *      Enter (0) or remove (1) the field's hit area.  Entering creates or
 *      refreshes the runtime and, when the application set flg, gives the
 *      field the input with the caret at the end.  Removing drops the
 *      input without commit, forgets the field as selection owner, frees
 *      the runtime and takes the field out of the dependency index.
 */
void TKentdata3(Ktcore *core, int mode, Ktdata3 *idata)
{
    touched(idata);
    if (!core || !idata)
        return;
    Ktroot *root = core->root;
    if (mode == 0) {
        if (!usable(idata) || idata->event)
            return;
        /* a table cell's hit record is kept beside it in its group's block */
        kit::field::enter_hit<Ktevd3>(core, idata,
                                      is_cell(idata) ? (Ktevd3 *)kit::table::cell_hit(idata) : NULL);
        /* a table cell formats its text when it first shows or is used;
           the hit record just took the field's geometry */
        Ktevd3 *ev = (Ktevd3 *)idata->event;
        if (!idata->inf)
            make_inf(core, idata, !is_cell(idata) || idata->flg == 1 || computed(idata),
                     Geo{ev->x, ev->y, ev->w, ev->h});
        else
            pr_Changed3inf(core, idata, 1);
        /* a cell a table enters now: refreshed as its first draw would
           refresh it out of view, so that the draw need only move its hit
           record there */
        Ktd3inf *inf = idata->inf;
        if (kit::table::shift_entering && ev && inf && is_cell(idata) && !inf->lbutn &&
            !inf->rbutn && idata->flg != 1 && !computed(idata)) {
            Geo g = {ev->x, ev->y, ev->w, ev->h};
            if (quick_refresh(core, idata, g))
                kit::table::cell_placed(idata, ev, kit::table::Box{g.x, g.y, g.w, g.h},
                                        kit::table::Box{idata->x, idata->y, idata->w, idata->h});
        }
        if (idata->flg == 1 && idata->inf) {
            idata->flg = 0;
            TKswd3(core, 1, idata, -1, -1, 0, 0);
        }
        return;
    }
    if (mode != 1)
        return;
    if (idata->event) {
        if (holds_input(core, idata) || idata->flg == 1) {
            bool held = holds_input(core, idata);
            TKswd3(core, -1, idata, 0, 0, 0, 0);
            if (held && root) {
                root->input = NULL;
                root->incore = NULL;
            }
        }
        kit::field::forget_owner(root, idata);
        TKd3inf(core, 1, idata);
        kit::field::drop_hit(core, idata, is_cell(idata) && kit::table::cell_hit_kept(idata->event));
    }
    if (root)
        TKindexdel(root, (Ktobj *)idata);
}

/*
 * kit::data3_fits --
 *      Whether a typed data field's edit buffer, for the lines and
 *      columns it would get on core, stays within kMaxText, and its
 *      rectangle within kMaxExtent.  A field that cannot be drawn fits
 *      (nothing is built for it).  Nothing of the record changes.
 */
bool kit::data3_fits(Ktcore *core, const Ktdata3 *f)
{
    if (!usable(f))
        return true;
    auto far = [](long long v) { return v > kit::kMaxExtent || v < -kit::kMaxExtent; };
    if (far(f->x) || far(f->y) || far(f->w) || far(f->h))
        return false;
    Ktdata3 copy = *f;
    Ktd3inf probe;
    memset(&probe, 0, sizeof probe);
    copy.inf = &probe;
    capacity(core, &copy);
    return text_size(&copy) <= kit::kMaxText;
}

/* ------------------------------------------------------------------ */
/* Focus                                                               */
/* ------------------------------------------------------------------ */

namespace {

/* The input method is on at level 1: focus switches are refused. */
bool im_busy(Ktcore *core)
{
    return TKximlevel && TKximmode && TKximlevel() == 1 && TKximmode(core) == 1;
}

/*
 * pr_ChangeJMode --
 *      Apply a Japanese mode to the field: entering a mode of 2 or more
 *      saves the text, caret and display start and makes the text a
 *      working copy; leaving for 0 or 1 frees the copy and restores them.
 */
void pr_ChangeJMode(Ktdata3 *idata, long jmode)
{
    touched(idata);
    Ktd3inf *inf = idata->inf;
    if (jmode >= 2 && !inf->jtext) {
        char *copy = TKmalloc(inf->textsize);
        memcpy(copy, inf->text, (size_t)inf->textsize);
        inf->jtext = inf->text;
        inf->jcp = inf->cp;
        inf->jdp = inf->dp;
        inf->text = copy;
        inf->cp = copy + (inf->jcp - inf->jtext);
        inf->dp = copy + (inf->jdp - inf->jtext);
        inf->tcp = inf->bcp = NULL;
        clear_selection(inf);
        oldcp = NULL;
    } else if (jmode <= 1 && inf->jtext) {
        drop_working_copy(inf);
        oldcp = NULL;
    }
    inf->jmode = jmode;
}

/* End the Japanese input of a field that gives up (commit) or drops the
   input: with an input method its remaining text is handed back in
   *pending when committing (else freed); the conversion state is
   closed. */
void close_japanese(Ktcore *core, Ktdata3 *f, bool commit, char **pending)
{
    *pending = NULL;
    Ktd3inf *inf = f->inf;
    if (inf->jmode == 0)
        return;
    if (inf->jmode == 4 && TKcosub)
        TKcosub(core, 0);
    pr_ChangeJMode(f, 0);
    if (im_open(core)) {
        char *t = NULL;
        if (TKximoff)
            TKximoff(core, &t);
        if (commit)
            *pending = t;
        else
            free(t);
        return;
    }
    if (TKjpstat)
        TKjpstat(core, 1, jpinf(inf), (Ktobj *)f);
    if (inf->jpn) {
        if (TKjpn)
            TKjpn(3, inf->jpn);
        free(inf->jpn);
        inf->jpn = NULL;
    }
}

int pr_TextInsRep(Ktcore *core, Ktdata3 *f, const char *in, bool limit, bool quiet, int *ended);

/* Put the caret at a line and column (-1: the last) of the field. */
void place_caret(Ktdata3 *f, int line, int clum)
{
    touched(f);
    Ktd3inf *inf = f->inf;
    int n = field_lines(f);
    int l = line < 0 ? n - 1 : line;
    int c = clum < 0 ? f->c - 1 : clum;
    inf->cp = pr_GetPtrFromPos(inf->text, n, f->c, l, c);
    pr_cpadj(f, &inf->cp);
}

}  // namespace

/*
 * TKswd3 --
 *      The field's focus switch.  Mode 1 takes the keyboard input with the
 *      caret at (line, clum) (-1: the last line or column): any other
 *      input is ended first, the begin callback gets mask, and an editable
 *      field that is not computed shows its plain text and holds the
 *      input.  Mode 0 gives the input up with end code type: the text is
 *      checked and stored (a failure rings the bell, returns -1 and keeps
 *      the input), Japanese input is closed and the end callback decides
 *      (negative: the old value is restored and the input kept;
 *      0x12345678: accepted silently; 0x12345679: KTerror is returned).
 *      Mode -1 drops the input without conversion, callback or redraw.
 */
int TKswd3(Ktcore *core, int mode, Ktdata3 *idata, int line, int clum, int mask, int type)
{
    touched(idata);
    if (!core || !core->root || !idata || !is_d3(idata) || !idata->hed.id || !idata->event ||
        idata->c <= 0 || !idata->inf)
        return 0;
    freshen(core, idata);
    Ktroot *root = core->root;
    if ((mode == 0 || mode == 1) && im_busy(core)) {
        bell(core);
        return 0;
    }
    Ktd3inf *inf = idata->inf;

    if (mode == 1) {
        int r = 0;
        bool held = holds_input(core, idata);
        if (editable(idata) || KTiend == 1) {
            if (held && inf->jmode > 0) {
                if (inf->jmode == 4 && TKcosub)
                    TKcosub(core, 0);
                pr_ChangeJMode(idata, 1);
                if (!im_open(core)) {
                    if (inf->jpn && TKjpn_init)
                        TKjpn_init(inf->jpn);
                    if (TKjpschg)
                        TKjpschg(inf->jstat);
                }
            } else if (!held && root->input) {
                r = type == 225 ? TKkeyoff(core) : TKotherkeyoff(core);
                if (r == 0)
                    TKkeydel(core);
                inf = idata->inf;
                if (!inf || !idata->event)
                    return r;
                inf->jmode = 0;
            }
            if (r == 0) {
                if (idata->imod == 0 || idata->imod == 1) {
                    inf->mode = idata->imod;
                    root->im = idata->imod;
                }
                place_caret(idata, line, clum);
            }
        }
        if (r == 0 && idata->subb && inf->cf != 1)
            r = guarded_call(core, idata, [&] { return idata->subb(core, idata, mask); });
        if (still_entered(core, idata) && (!root->input || root->input == (QID)idata->event)) {
            inf = idata->inf;
            if (r == 0 && editable(idata) && !computed(idata)) {
                bool had = root->input == (QID)idata->event && idata->flg == 1;
                if (!had) {
                    idata->flg = 1;
                    drop_working_copy(inf);
                    TKd3form(core, idata);
                    inf->dp = inf->text;
                    place_caret(idata, line, clum);
                }
                root->input = (QID)idata->event;
                root->incore = core;
                idata->flg = 1;
                inf->mode = root->im;
                inf->flg = 0;
                clear_selection(inf);
                redraw(core, idata);
                TKchdraw(core);
                focus_panel(core);
                if (KTinon)
                    KTinon(core, (Ktobj *)idata);
            }
        }
        if (r == 0x12345678)
            r = 0;
        return r;
    }

    if (mode == 0) {
        if (!holds_input(core, idata) && idata->flg != 1)
            return 0;
        TKd3bak(idata);
        int modified = inf->flg;
        if (TKidchng(core, idata) != 0) {
            bell(core);
            return -1;
        }
        inf->flg = 0;
        char *pending = NULL;
        close_japanese(core, idata, true, &pending);
        if (pending) {
            int dummy = 0;
            if (*pending && pr_TextInsRep(core, idata, pending, false, true, &dummy) > 0) {
                inf->flg = 1;
                TKidchng(core, idata);
                inf->flg = 0;
            }
            free(pending);
        }
        clear_selection(inf);
        idata->flg = 0;
        if (root->input == (QID)idata->event) {
            root->input = NULL;
            root->incore = NULL;
        }
        redraw(core, idata);
        int r = 0;
        if (((type != 0 && type != 225) || KTisub == 1) && idata->sube) {
            if (inf->sjoff) {
                inf->sjoff = 2;
            } else if (inf->cf != 1) {
                r = guarded_call(core, idata,
                                 [&] { return idata->sube(core, idata, type, inf->text); });
            }
        }
        if (!still_entered(core, idata)) {
            if (r == 0x12345679) {
                r = KTerror;
                KTerror = 0;
            }
            return r == 0x12345678 ? 0 : r;
        }
        inf = idata->inf;
        if (r == 0x12345678)
            return 0;
        if (r == 0x12345679) {
            r = KTerror;
            KTerror = 0;
            return r;
        }
        if (r < 0) {
            restore(idata);
            kit::field::keep_input(core, idata, modified, redraw);
            return r;
        }
        if (r == 0) {
            if (idata->flg != 1) {
                TKd3form(core, idata);
                inf->dp = inf->cp = inf->text;
                redraw(core, idata);
                if (KTinoff)
                    KTinoff(core, (Ktobj *)idata);
            }
            TKd3update(root, idata);
        }
        return r;
    }

    if (mode == -1) {
        if (!holds_input(core, idata) && idata->flg != 1)
            return 0;
        char *pending = NULL;
        close_japanese(core, idata, false, &pending);
        clear_selection(inf);
        idata->flg = 0;
        if (root->input == (QID)idata->event) {
            root->input = NULL;
            root->incore = NULL;
        }
    }
    return 0;
}

/* ------------------------------------------------------------------ */
/* Editing                                                             */
/* ------------------------------------------------------------------ */

namespace {

/* Whether s fits the field: at most textsize - 2 bytes and nothing
   beyond the field's last line. */
bool fits(Ktdata3 *f, std::string &s)
{
    if (s.size() > (size_t)f->inf->textsize - 2)
        return false;
    char *end = field_end(f, &s[0]);
    return end && !*end;
}

/* Offsets of the character boundaries of s, 0 and s.size() included. */
std::vector<size_t> boundaries(const char *s)
{
    std::vector<size_t> b{0};
    for (const char *p = s; *p; p += char_bytes(p))
        b.push_back((size_t)(p + char_bytes(p) - s));
    return b;
}

/* The text with the first k characters of in put at the caret offset at:
   inserted, or overwriting (a two-byte character over a one-byte one
   takes it and the next; a one-byte character takes a two-byte one
   whole). */
std::string compose(const std::string &t, size_t at, const char *in,
                    const std::vector<size_t> &bounds, size_t k, bool replace, size_t *caret)
{
    std::string piece(in, bounds[k]);
    if (!replace) {
        *caret = at + piece.size();
        return t.substr(0, at) + piece + t.substr(at);
    }
    size_t pos = at;
    for (size_t i = 0; i < k; i++) {
        const char *c = in + bounds[i];
        int cw = char_cols(c);
        /* the bytes of the text this character overwrites */
        size_t take = 0;
        if (pos < t.size()) {
            const char *o = t.c_str() + pos;
            take = (size_t)char_bytes(o);
            if (cw == 2 && char_cols(o) == 1 && pos + take < t.size())
                take += (size_t)char_bytes(o + take);
        }
        pos += take;
    }
    *caret = at + piece.size();
    return t.substr(0, at) + piece + t.substr(pos);
}

/*
 * TKd3ins / TKd3rep --
 *      Insert text at the caret, or overwrite from the caret on, after
 *      checking every character with the type's check (-1: refused,
 *      nothing changes).  The text already in the field is kept: what
 *      does not fit into the buffer or the field's lines is cut from the
 *      incoming text.  The caret moves behind the new text.  Results: the
 *      bytes put in; *cut tells whether the incoming text was cut, *lin
 *      the caret's linear position before it was fitted in.
 */
int put_in(Ktdata3 *f, const char *in, bool replace, bool *cut, long *lin)
{
    touched(f);
    Ktd3inf *inf = f->inf;
    inf->flg = 1;
    *cut = false;
    *lin = 0;
    if (!*in)
        return 0;
    if (check_chars(f->type, in) != 0)
        return -1;
    std::string t = inf->text;
    size_t at = (size_t)(inf->cp - inf->text);
    if (at > t.size())
        at = t.size();
    std::vector<size_t> bounds = boundaries(in);
    size_t k = bounds.size() - 1;
    size_t caret = at;
    std::string out;
    /* the bytes alone bound what can go in */
    size_t room = (size_t)inf->textsize - 2;
    while (k > 0 && !replace && t.size() + bounds[k] > room)
        k--;
    /* every result starts with the text before the caret and the piece,
       and where a start ends in the field does not depend on what
       follows it: the piece can be no longer than what of the incoming
       text fits there, in bytes and in the field's lines */
    {
        std::string head = t.substr(0, at);
        head.append(in, bounds[k]);
        char *end = field_end(f, &head[0]);
        size_t fit = end ? (size_t)(end - head.c_str()) : at;
        fit = std::min(fit, room);
        fit = fit > at ? fit - at : 0;
        k = (size_t)(std::upper_bound(bounds.begin(), bounds.begin() + (long)k + 1, fit) -
                     bounds.begin()) - 1;
    }
    /* then the longest piece whose result fits, the text after it
       included: a few steps down, then by halves */
    auto try_k = [&](size_t n) {
        out = compose(t, at, in, bounds, n, replace, &caret);
        return fits(f, out);
    };
    bool ok = false;
    for (int step = 0; step < 16 && !ok; step++) {
        ok = try_k(k);
        if (!ok && k == 0)
            break;
        if (!ok)
            k--;
    }
    if (!ok && k > 0) {
        size_t lo = 0, hi = k;   /* the answer is in [lo, hi]; lo is assumed */
        while (lo < hi) {
            size_t mid = lo + (hi - lo + 1) / 2;
            if (try_k(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        k = lo;
        ok = try_k(k);
    }
    if (k == 0 && !ok) {
        out = t;
        caret = at;
    }
    *cut = k < bounds.size() - 1;
    memset(inf->text, 0, (size_t)inf->textsize);
    memcpy(inf->text, out.data(), out.size());
    char *end = field_end(f, inf->text);
    if (end)
        *end = '\0';
    inf->cp = inf->text + (caret <= strlen(inf->text) ? caret : strlen(inf->text));
    int l = 0, c = 0;
    pos_in_field(f, inf->cp, &l, &c);
    *lin = (long)l * f->c + c;
    pr_cpadj(f, &inf->cp);
    return (int)bounds[k];
}

int TKd3ins(Ktdata3 *f, const char *in, bool *cut, long *lin)
{
    return put_in(f, in, false, cut, lin);
}

int TKd3rep(Ktdata3 *f, const char *in, bool *cut, long *lin)
{
    return put_in(f, in, true, cut, lin);
}

/*
 * pr_TextInsRep --
 *      Insert or replace at the caret by the field's mode; with limit the
 *      input limit idec follows: when the caret reached it, or the text
 *      was cut, the text is cut at the limit and the field gives the input
 *      up with end code 1 (unless the input method's conversion is on);
 *      *ended gets 1 and the switch's result is returned.  Otherwise the
 *      bytes put in, or -1 when a character was refused.  The bell rings
 *      when the incoming text was cut (unless quiet).
 */
int pr_TextInsRep(Ktcore *core, Ktdata3 *f, const char *in, bool limit, bool quiet, int *ended)
{
    *ended = 0;
    Ktd3inf *inf = f->inf;
    bool cut = false;
    long lin = 0;
    int n = inf->mode == 1 ? TKd3rep(f, in, &cut, &lin) : TKd3ins(f, in, &cut, &lin);
    if (n < 0)
        return n;
    if (cut && !quiet)
        bell(core);
    if (!limit || f->idec < 0)
        return n;
    long L = f->idec ? f->idec : (long)field_lines(f) * f->c;
    if (lin < L && !cut)
        return n;
    char *p = pr_GetPtrFromPos(inf->text, field_lines(f), f->c, (int)((L - 1) / f->c),
                               (int)((L - 1) % f->c + 1));
    if (p && *p) {
        *p = '\0';
        if (inf->cp > p)
            inf->cp = p;
    }
    if (TKximmode && im_open(core) && TKximmode(core) == 1)
        return n;
    *ended = 1;
    return TKswd3(core, 0, f, 0, 0, 0, 1);
}

/*
 * pr_MakeJText --
 *      Rebuild the conversion string shown at the caret: the working copy
 *      is refreshed from the saved text and the clauses (only the first
 *      while typing) are laid in at the caret; tcp and bcp mark the
 *      string, scp and ecp the current clause.
 */
void pr_MakeJText(Ktcore *core, Ktdata3 *idata)
{
    Ktd3inf *inf = idata->inf;
    Wjpn *jpn = inf->jpn;
    if (!jpn || inf->jmode <= 1 || im_open(core) || !inf->jtext)
        return;
    memcpy(inf->text, inf->jtext, (size_t)inf->textsize);
    inf->cp = inf->text + (inf->jcp - inf->jtext);
    inf->dp = inf->text + (inf->jdp - inf->jtext);
    std::string s;
    std::vector<size_t> starts;
    int n = inf->jmode == 2 ? (jpn->ct_bun > 0 ? 1 : 0) : jpn->ct_bun;
    for (int i = 0; i < n && i < TK_JPN_BUNSETU && jpn->bun; i++) {
        const bunsetu &b = jpn->bun->bun[i];
        starts.push_back(s.size());
        if (b.deststr && b.destlen > 0)
            s.append(b.deststr, strnlen(b.deststr, (size_t)b.destlen));
    }
    starts.push_back(s.size());
    int cur = inf->jmode == 3 ? jpn->pt_bun : (inf->jmode == 4 ? 1 : -1);
    char *start = inf->cp;
    size_t at = (size_t)(start - inf->text);
    clear_selection(inf);
    inf->tcp = inf->bcp = NULL;
    if (s.empty())
        return;
    int ended = 0;
    int mode = inf->mode;
    long saved_flg = inf->flg;
    pr_TextInsRep(core, idata, s.c_str(), false, true, &ended);
    inf->flg = (int)saved_flg;
    (void)mode;
    size_t len = strlen(inf->text);
    auto mark = [&](size_t off) { return inf->text + (at + off <= len ? at + off : len); };
    inf->tcp = mark(0);
    inf->bcp = mark(s.size());
    if (cur >= 0 && cur + 1 < (int)starts.size()) {
        inf->scp = mark(starts[(size_t)cur]);
        inf->ecp = mark(starts[(size_t)cur + 1]);
    }
    inf->cp = inf->bcp;
    pr_cpadj(idata, &inf->cp);
}

/* Insert committed or pasted text at the caret with the input limit; the
   bell when nothing went in.  The switch's result when the limit ended
   the input (*ended set), else 0. */
int take_text(Ktcore *core, Ktdata3 *f, const char *text, int *ended)
{
    *ended = 0;
    Ktd3inf *inf = f->inf;
    inf->flg = 1;
    clear_selection(inf);
    int r = pr_TextInsRep(core, f, text, true, false, ended);
    if (*ended)
        return r;
    if (r <= 0)
        bell(core);
    return 0;
}

/* One typed character. */
int TKankin(Ktcore *core, Ktdata3 *f, int code)
{
    Ktd3inf *inf = f->inf;
    inf->flg = 1;
    char s[4] = {0, 0, 0, 0};
    if (code == 13) {
        s[0] = '\n';
    } else if (KTwchar != 0 && ismoji((unsigned char)code) != 0) {
        s[0] = (char)0x8E;
        s[1] = (char)code;
    } else {
        s[0] = (char)code;
    }
    clear_selection(inf);
    int ended = 0;
    int r = pr_TextInsRep(core, f, s, true, false, &ended);
    if (ended)
        return r;
    if (!still_entered(core, f))
        return 0;
    if (r < 0) {
        bell(core);
        return 0;
    }
    redraw(core, f);
    return 0;
}

/* Deletion with Backspace (8) or Delete (127). */
int TKcdel(Ktcore *core, Ktdata3 *f, int code)
{
    Ktd3inf *inf = f->inf;
    char *t = inf->text;
    inf->flg = 1;
    char *at = inf->cp;
    if (code == 8) {
        if (at <= t) {
            bell(core);
            return 0;
        }
        at = prev_char(t, at);
    } else if (!*at) {
        bell(core);
        return 0;
    }
    int n = char_bytes(at);
    memmove(at, at + n, strlen(at + n) + 1);
    inf->cp = at;
    pr_cpadj(f, &inf->cp);
    clear_selection(inf);
    redraw(core, f);
    return 0;
}

/* Giving the input up at an edge is refused while an input method at a
   level other than 2 has Japanese input on. */
bool edge_refused(Ktcore *core, Ktdata3 *f)
{
    return f->inf->jmode != 0 && im_open(core) && TKximlevel && TKximlevel() != 2;
}

int give_up(Ktcore *core, Ktdata3 *f, int code) { return TKswd3(core, 0, f, 0, 0, 0, code); }

/* Caret movement: Left 252, Up 253, Right 254, Down 255. */
int TKcmove(Ktcore *core, Ktdata3 *f, int code)
{
    Ktd3inf *inf = f->inf;
    char *t = inf->text;
    int n = field_lines(f);
    int l = 0, c = 0;
    caret_pos(f, &l, &c);
    auto edge = [&](int k) {
        if (edge_refused(core, f)) {
            bell(core);
            return 0;
        }
        return give_up(core, f, k);
    };
    switch (code) {
    case 252:
        if (inf->cp <= t)
            return edge(252);
        inf->cp--;
        break;
    case 254:
        if (!*inf->cp)
            return edge(254);
        inf->cp = next_char(inf->cp);
        break;
    case 253: {
        if (l <= 0)
            return edge(253);
        char *p = pr_GetPtrFromPos(t, n + 1, f->c, l - 1, c);
        int pl = 0;
        pos_in_field(f, p, &pl, NULL);
        if (pl != l - 1 && c > 0)
            p = pr_GetPtrFromPos(t, n + 1, f->c, l - 1, c - 1);
        inf->cp = p;
        break;
    }
    case 255: {
        if (l >= n - 1)
            return edge(255);
        int last = 0;
        pos_in_field(f, t + strlen(t), &last, NULL);
        if (last < l + 1)
            return edge(255);
        char *p = pr_GetPtrFromPos(t, n + 1, f->c, l + 1, c);
        int pl = 0;
        pos_in_field(f, p, &pl, NULL);
        if (pl != l + 1 && c > 0)
            p = pr_GetPtrFromPos(t, n + 1, f->c, l + 1, c - 1);
        inf->cp = p;
        break;
    }
    default:
        return 0;
    }
    int pulled = pr_cpadj(f, &inf->cp);
    redraw(core, f);
    if (pulled) {
        if (edge_refused(core, f)) {
            bell(core);
            return 0;
        }
        return give_up(core, f, 254);
    }
    return 0;
}

int toggle_mode(Ktcore *core, Ktdata3 *f)
{
    Ktd3inf *inf = f->inf;
    inf->mode = inf->mode == 0 ? 1 : 0;
    core->root->im = inf->mode;
    redraw(core, f);
    return 0;
}

/* Return: a newline or the end of the input, by KTNL. */
int return_key(Ktcore *core, Ktdata3 *f, unsigned state)
{
    int l = 0, c = 0;
    caret_pos(f, &l, &c);
    bool newline;
    if (TKnlmode() == 1)
        newline = l < field_lines(f) - 1 && f->line >= 2;
    else
        newline = f->line >= 2 && (f->type == 7 || f->type == 8 || f->type == 50) && (state & 1);
    if (newline)
        return TKankin(core, f, 13);
    return give_up(core, f, 13);
}

/* Hand a key to the Japanese front end of the field. */
int front_key(Ktcore *core, Ktdata3 *f, int code, char **buff)
{
    *buff = NULL;
    Ktd3inf *inf = f->inf;
    if (im_open(core)) {
        if (!TKximinput)
            return -1;
        return TKximinput(core, (Ktobj *)f, code, jpinf(inf), buff);
    }
    if (!TKjpinput)
        return -1;
    return TKjpinput(core, (Ktobj *)f, code, jpinf(inf), buff);
}

/* Keys while Japanese input is off. */
int TKinank(Ktcore *core, Ktdata3 *f, int code, unsigned state)
{
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xDF))
        return TKankin(core, f, code);
    bool shift = (state & 1) != 0;
    switch (code) {
    case 1:
        return toggle_mode(core, f);
    case 2: {
        if (f->type != 8) {
            bell(core);
            return -1;
        }
        char *buff = NULL;
        int r = front_key(core, f, 2, &buff);
        free(buff);
        if (r < 0) {
            bell(core);
            return r;
        }
        if (!still_entered(core, f))
            return r;
        if (im_open(core)) {
            if (TKxicfocus) {
                Geo g = geo(core, f);
                TKxicfocus(core, g.x, g.y, g.w, g.h, f->inf->cx, f->inf->cy, f->font, f->fc,
                           f->bc);
            }
        } else {
            pr_ChangeJMode(f, f->inf->jmode);
        }
        redraw(core, f);
        return r;
    }
    case 4:
        return 0;
    case 8: case 127:
        return TKcdel(core, f, code);
    case 9: case 11: case 27:
        return give_up(core, f, code);
    case 13:
        return return_key(core, f, state);
    case 252: case 254:
        if (shift)
            return give_up(core, f, code);
        return TKcmove(core, f, code);
    case 253: case 255:
        if (f->line >= 2 && !shift)
            return TKcmove(core, f, code);
        return give_up(core, f, code);
    default:
        bell(core);
        return 0;
    }
}

/* Keys while Japanese input is on: the front end first. */
int TKinknj(Ktcore *core, Ktdata3 *f, int code, unsigned state)
{
    char *buff = NULL;
    int r = front_key(core, f, code, &buff);
    if (r < 0) {
        free(buff);
        bell(core);
        return r;
    }
    Ktd3inf *inf = f->inf;
    bool im = im_open(core);
    if (!im)
        pr_ChangeJMode(f, inf->jmode);
    bool refuse = im && TKximlevel && TKximlevel() != 2;
    switch (r) {
    case 0: {
        int result = 0;
        if (buff) {
            long jm = inf->jmode;
            bool working = inf->jtext != NULL;
            if (working)
                pr_ChangeJMode(f, 1);
            int ended = 0;
            result = take_text(core, f, buff, &ended);
            free(buff);
            buff = NULL;
            if (!ended && still_entered(core, f) && working)
                pr_ChangeJMode(f, jm);
            if (ended)
                return result;
        }
        if (still_entered(core, f) && holds_input(core, f)) {
            if (!im)
                pr_MakeJText(core, f);
            redraw(core, f);
        }
        return result;
    }
    case 1:
        free(buff);
        return toggle_mode(core, f);
    case 8: case 127:
        free(buff);
        return TKcdel(core, f, r);
    case 9: case 11: case 27:
        free(buff);
        if (refuse) {
            bell(core);
            return 0;
        }
        return give_up(core, f, r);
    case 13:
        free(buff);
        if (refuse) {
            bell(core);
            return 0;
        }
        return return_key(core, f, state);
    case 252: case 253: case 254: case 255:
        free(buff);
        if (f->line < 2 && (r == 253 || r == 255)) {
            if (refuse) {
                bell(core);
                return 0;
            }
            return give_up(core, f, r);
        }
        return TKcmove(core, f, r);
    default:
        free(buff);
        return TKinank(core, f, code, state);
    }
}

}  // namespace

/*
 * TKevdata3 --
 *      One toolkit key code for the field that holds the input: to the
 *      Japanese front end while Japanese input is on in the field, else
 *      edited here.  1 for a field without columns or runtime; else the
 *      handler's result.
 */
int TKevdata3(Ktcore *core, int code, Ktevd3 *evid, unsigned int state)
{
    touched(evid ? evid->idata : NULL);
    if (!core || !evid || !evid->idata)
        return 1;
    Ktdata3 *f = evid->idata;
    if (f->c <= 0 || !f->inf)
        return 1;
    freshen(core, f);
    if (!f->inf->text) {
        bell(core);
        return 0;
    }
    code &= 0xFF;
    int r = f->inf->jmode != 0 ? TKinknj(core, f, code, state) : TKinank(core, f, code, state);
    if (panel_open(core))
        TKchdraw(core);
    return r;
}

/*
 * TKnlmode --
 *      1 when the environment variable KTNL is "on", else 0; read at the
 *      first call and kept.
 */
int TKnlmode(void)
{
    if (KTnl < 0) {
        const char *v = getenv("KTNL");
        KTnl = v && strcmp(v, "on") == 0 ? 1 : 0;
    }
    return KTnl;
}

/* ------------------------------------------------------------------ */
/* Pointer and selection                                               */
/* ------------------------------------------------------------------ */

namespace {

/*
 * TKd3cpcal --
 *      The text position under the panel point (x, y), looked up from the
 *      display start in the shown lines and columns.
 */
char *TKd3cpcal(Ktcore *core, Ktdata3 *idata, int x, int y)
{
    Ktd3inf *inf = idata->inf;
    int fw, fh;
    cell(core, idata, &fw, &fh);
    int l = (y - inf->y) / (fh + 2);
    int c = (x - inf->x) / fw;
    if (y < inf->y)
        l = 0;
    if (x < inf->x)
        c = 0;
    int ll = inf->ll < 1 ? 1 : inf->ll;
    if (idata->line >= 2 && ll > field_lines(idata))
        ll = field_lines(idata);
    if (l >= ll)
        l = ll - 1;
    int w = inf->cl > 0 ? inf->cl : 1;
    char *dp = inf->dp ? inf->dp : inf->text;
    char *p = pr_GetPtrFromPos(dp, ll, w, l, c);
    return p ? p : inf->text;
}

/* Abandon a conversion in progress. */
void abandon_conversion(Ktcore *core, Ktdata3 *f)
{
    Ktd3inf *inf = f->inf;
    if (inf->jmode <= 0)
        return;
    if (inf->jmode == 4 && TKcosub)
        TKcosub(core, 0);
    pr_ChangeJMode(f, 1);
    if (!im_open(core)) {
        if (inf->jpn && TKjpn_init)
            TKjpn_init(inf->jpn);
        if (TKjpschg)
            TKjpschg(inf->jstat);
    }
    redraw(core, f);
    TKchdraw(core);
}

}  // namespace

/*
 * TKptdata3 --
 *      A press, release or motion on the field.  A press anchors a drag
 *      (and abandons a conversion); dragging with button 1 selects; a
 *      click in the field that holds the input moves the caret there (and
 *      calls the begin callback again), button 2 pastes cut buffer 0 at
 *      the caret; a click on a field without the input gives it the input
 *      at the spot its cx and cy ask for; the release of a drag stores the
 *      selection in cut buffer 0.  The paste lock is honoured; a password
 *      field never selects.  The switch's or the insertion's result, else
 *      0.
 */
int TKptdata3(Ktcore *core, XEvent *event, Ktevd3 *evid)
{
    touched(evid ? evid->idata : NULL);
    if (!core || !event || !evid || !evid->idata || !evid->idata->inf)
        return 0;
    Ktdata3 *f = evid->idata;
    freshen(core, f);
    Ktd3inf *inf = f->inf;
    Ktroot *root = core->root;
    if (TKwheel < 0)
        TKwheel = getenv("KTWHEEL") ? 1 : 0;
    int pm = root->pm;
    switch (event->type) {
    case ButtonPress: {
        XButtonEvent *ev = &event->xbutton;
        if (kit::field::button_mask(ev->button, TKwheel == 1) == 0)
            return 0;
        abandon_conversion(core, f);
        inf = f->inf;
        if (!inf)
            return 0;
        inf->bcp = TKd3cpcal(core, f, ev->x, ev->y);
        oldcp = NULL;
        return 0;
    }
    case MotionNotify: {
        XMotionEvent *ev = &event->xmotion;
        if ((ev->state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) !=
                Button1Mask ||
            pm == 1 || pm == 3 || !inf->text[0] || f->type == 50 || !inf->bcp || inf->jmode > 1)
            return 0;
        char *p = TKd3cpcal(core, f, ev->x, ev->y);
        if (p == oldcp)
            return 0;
        oldcp = p;
        if (p == inf->bcp) {
            clear_selection(inf);
        } else {
            if (root->aobj && root->aobj != (Ktobj *)f)
                TKareaoff(root);
            inf->scp = p < inf->bcp ? p : inf->bcp;
            inf->ecp = p < inf->bcp ? inf->bcp : p;
        }
        redraw(core, f);
        TKchdraw(core);
        return 0;
    }
    case ButtonRelease: {
        XButtonEvent *ev = &event->xbutton;
        int mask = kit::field::button_mask(ev->button, TKwheel == 1);
        if (mask == 0)
            return 0;
        char *p = TKd3cpcal(core, f, ev->x, ev->y);
        bool click = p == inf->bcp || pm == 1 || pm == 3;
        if (click) {
            pr_cpadj(f, &p);
            int l = 0, c = 0;
            pos_in_field(f, p, &l, &c);
            if (holds_input(core, f)) {
                int r = 0;
                bool b2 = ev->button == 2;
                if (!b2 || pm != 0) {
                    r = TKswd3(core, 1, f, l, c, mask, 0);
                    if (f->inf)
                        f->inf->flg = 1;
                    TKchdraw(core);
                }
                std::vector<char> buf;
                if (b2 && pm != 1 && pm != 2 && still_entered(core, f) &&
                    kit::field::fetch_cut_buffer(core->dis, &buf)) {
                    clear_selection(f->inf);
                    int ended = 0;
                    r = take_text(core, f, buf.data(), &ended);
                    if (!ended && still_entered(core, f))
                        redraw(core, f);
                    TKchdraw(core);
                }
                return r;
            }
            if (f->imod == 0 || f->imod == 1) {
                inf->mode = f->imod;
                root->im = f->imod;
            }
            int line = f->cy, clum = f->cx;
            if (line == -2)
                line = l;
            if (clum == -2) {
                clum = c;
                if (f->line < 2 && inf->cl > 0 && c >= inf->cl)
                    clum = -1;
            }
            return TKswd3(core, 1, f, line, clum, mask, 0);
        }
        if (ev->button == 1 && pm != 1 && pm != 3 && f->type != 50 && inf->scp && inf->ecp &&
            inf->scp < inf->ecp) {
            XStoreBytes(core->dis, inf->scp, (int)(inf->ecp - inf->scp));
            root->acore = core;
            root->aobj = (Ktobj *)f;
        }
        return 0;
    }
    default:
        return 0;
    }
}

/*
 * TKd3aoff --
 *      Another object took the selection: the field's selection is
 *      cleared and the field redisplayed.
 */
void TKd3aoff(Ktcore *core, Ktdata3 *idata)
{
    touched(idata);
    if (!core || !idata || !idata->inf || !idata->inf->scp)
        return;
    clear_selection(idata->inf);
    redraw(core, idata);
    TKchdraw(core);
}

/* ------------------------------------------------------------------ */
/* Arrow buttons                                                       */
/* ------------------------------------------------------------------ */

namespace {

/* The left arrow released: one character back, the caret pulled into
   the shown columns. */
int TKid_lbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    Ktdata3 *f = (Ktdata3 *)butn->bid;
    if (type != ButtonRelease || !f || !f->inf || !f->inf->text)
        return 0;
    Ktd3inf *inf = f->inf;
    char *t = inf->text;
    if (inf->dp > t)
        inf->dp = prev_char(t, inf->dp);
    int fw, fh;
    cell(core, f, &fw, &fh);
    Geo g = geo(core, f);
    int cc = shown(inf->rbutn) ? inf->cl : (g.w - 30) / fw;
    if (cc < 1)
        cc = 1;
    while (inf->cp && inf->cp > inf->dp && caret_beyond(inf, inf->dp, cc))
        inf->cp = prev_char(t, inf->cp);
    redraw(core, f);
    TKchdraw(core);
    return 0;
}

/* The right arrow released: one character on (past the columns the left
   arrow will cover when it appears), the caret pulled along. */
int TKid_rbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    Ktdata3 *f = (Ktdata3 *)butn->bid;
    if (type != ButtonRelease || !f || !f->inf || !f->inf->text)
        return 0;
    Ktd3inf *inf = f->inf;
    int fw, fh;
    cell(core, f, &fw, &fh);
    if (!shown(inf->lbutn))
        inf->dp += TKltext(inf->dp, 14 / fw);
    if (*inf->dp)
        inf->dp = next_char(inf->dp);
    if (inf->cp && inf->cp < inf->dp)
        inf->cp = inf->dp;
    redraw(core, f);
    TKchdraw(core);
    return 0;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Values and the application's calls                                  */
/* ------------------------------------------------------------------ */

/*
 * TKd3data --
 *      The field's value as a double.  8 when the field is not entered;
 *      6 for text types and for computed fields without a numeric type
 *      or expression; a computed field evaluates its expression (its
 *      error code is returned) and stores the value; else 0.
 */
int TKd3data(Ktcore *core, Ktdata3 *idata, double *data)
{
    if (!idata || !idata->hed.id)
        return 8;
    if (!idata->data)
        return 6;
    if (computed(idata)) {
        if (!is_number_type(idata->type) || !idata->chk)
            return 6;
        double v = 0;
        int r = TKexpression(core, (Ktobj *)idata, idata->chk, &v, 0);
        if (r != 0)
            return r;
        /* the variable takes the value converted to its type; the
           caller gets the expression's own value */
        store_number(idata, v);
        if (data)
            *data = v;
        return 0;
    }
    if (!is_number_type(idata->type))
        return 6;
    if (data)
        *data = load_number(idata);
    return 0;
}

/*
 * TKchdata3 --
 *      The application changed the variable (or a value a computed field
 *      depends on changed): the text is formatted again, the hit record
 *      follows the field, the field is redisplayed and its dependents are
 *      told.
 */
void TKchdata3(Ktcore *core, Ktdata3 *idata)
{
    touched(idata);
    if (!core || !usable(idata))
        return;
    if (!idata->inf) {
        TKd3inf(core, 0, idata);
    } else {
        Ktd3inf *inf = idata->inf;
        long jm = inf->jmode;
        bool working = inf->jtext != NULL;
        if (working)
            pr_ChangeJMode(idata, 1);
        size_t cpo = inf->cp ? (size_t)(inf->cp - inf->text) : 0;
        TKd3form(core, idata);
        clear_selection(inf);
        size_t len = strlen(inf->text);
        inf->cp = inf->text + (cpo <= len ? cpo : len);
        pr_cpadj(idata, &inf->cp);
        if (idata->flg != 1)
            inf->dp = inf->cp = inf->text;
        if (working) {
            pr_ChangeJMode(idata, jm);
            pr_MakeJText(core, idata);
        }
    }
    Geo g = geo(core, idata);
    if (idata->event) {
        idata->event->x = g.x;
        idata->event->y = g.y;
        idata->event->w = g.w;
        idata->event->h = g.h;
    }
    TKdata3(core, 2, idata);
    TKchdraw(core);
    TKd3update(core->root, idata);
}

/*
 * TKid3cplp --
 *      The caret's column in *cp and line in *lp while the field holds the
 *      input (-1 and -1 when it does not); 0, or -1 for a record that is no
 *      typed data field or has no runtime.
 */
int TKid3cplp(Ktdata3 *idata, int *cp, int *lp)
{
    if (!idata || !is_d3(idata) || !idata->inf)
        return -1;
    int l = -1, c = -1;
    if (idata->flg == 1)
        caret_pos(idata, &l, &c);
    if (cp)
        *cp = c;
    if (lp)
        *lp = l;
    return 0;
}

/*
 * TKd3update --
 *      Tell the dependency index that the field's value changed: by the
 *      field itself, or for a table cell by its table, line and column.
 */
void TKd3update(Ktroot *root, Ktdata3 *idata)
{
    touched(idata);
    if (!root || !idata)
        return;
    if (is_cell(idata)) {
        Ktidat3 *cell = (Ktidat3 *)idata;
        if (idata->id)
            TKupdate(root, (Ktobj *)idata->id, cell->line, cell->clum);
    } else {
        TKupdate(root, (Ktobj *)idata, 0, 0);
    }
}
