/*
 * kitmod027.cpp - the single-line data field IDATA.
 *
 * A field is bound to one variable of the application (an int, a float or
 * a character buffer) and shows it formatted by its data type.  While it
 * holds the keyboard input the user edits a private edit buffer with the
 * toolkit key codes and the pointer; when the input ends the text is
 * checked, converted into the variable and reported to the end callback,
 * which may still reject it.  The same record serves as a table cell
 * (type -8).
 *
 * Positions in the text are display columns: a double-width character
 * takes two and is never split.  A text wider than the field scrolls
 * horizontally with two arrow buttons that exist only while it does not
 * fit.  Selections by dragging go to X cut buffer 0, button 2 pastes it.
 *
 * Japanese input reaches the front end (kitmod024) through the functions
 * marked "front end" below; while a build has no front end, the key that
 * would switch it on is refused with the bell.
 */
#include "kitmod.h"
#include "fieldkit.h"
#include "tablekit.h"
#include "jpn.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

KIT_MODULE_VERSION(kitmod027, "Version 3.0.13-080417  Update '08.04.17");

/* The Japanese input front end and input method, and the table's cell
   switch; each lives in its own module. */
#pragma weak TKjpinput
#pragma weak TKjpdata
#pragma weak TKjpdlen
#pragma weak TKjpstat
#pragma weak TKjpschg
#pragma weak TKjpn
#pragma weak TKcosub
#pragma weak TKximinput
#pragma weak TKximoff
#pragma weak TKxicfocus
#pragma weak TKxicpoint
#pragma weak TKximlevel
#pragma weak TKximmode

namespace {

void settle_field(const Ktidata *f);
void measure_drop(const Ktidinf *inf);

/* -1 until the first pointer event, then whether KTWHEEL is set. */
int TKwheel = -1;

char kFace[] = "#192192192";
char kShade[] = "#084084084";
char kLight[] = "#255255255";

int TKid_lbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);
int TKid_rbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y);

/* The scroll-arrow templates. */
const Ktbutn l_butn = {{711, NULL, 0x105}, 0, 0, 0, 14, 14, 1, -6, NULL, kFace, kShade, kLight,
                       kShade, kShade, kFace, 0, TKid_lbt, NULL, 0, NULL, NULL};
const Ktbutn r_butn = {{711, NULL, 0x105}, 0, 0, 0, 14, 14, 1, -5, NULL, kFace, kShade, kLight,
                       kShade, kShade, kFace, 0, TKid_rbt, NULL, 0, NULL, NULL};

int code_of(const Ktobj *obj) { return TKotype(obj->type); }

bool is_field(const Ktidata *f)
{
    int code = code_of(&f->hed);
    return code == KOIDATA || code == -8;
}

using namespace kit::field;

/* Bytes of the edit buffer of a field of capacity c and type. */
int text_size(int c, int type)
{
    if (type < 6 || KTwchar != 0)
        return 2 * c + 2;
    return c + 2;
}

/*
 * What a numeric field's text was last formatted from.  It lies in the
 * edit buffer's allocation past the largest text a field of capacity c
 * can hold (2c + 2 bytes), followed by a copy of the formatted text
 * (at most c bytes and its end).  Formatting is a function of the type,
 * capacity, precision and value, so while those are what the stamp says
 * and the buffer still holds the copy, formatting again would write what
 * is there: a table display of thousands of unchanged cells formats none.
 */
struct FormStamp {
    int valid;          /* 0 in a new buffer, 1 once a text was formatted */
    int type, prec;
    unsigned char value[4];
    int len;            /* bytes of the formatted text */
    int cols;           /* its display columns */
    int backup;         /* bytes of the backup buffer allocated with it */
    unsigned long long checked; /* check_clock when the record was last brought
                           up to date from the variable; 0: never */
};

/*
 * A table's body is drawn whole at every scroll, but a cell out of the
 * panel's clip area only gets its hit record moved: the check of its text
 * against the variable (TKidchg) waits until it is drawn where it shows
 * or used.  The clock orders the checks: a group draw that passed over
 * cells notes the clock at its start, and a cell of that group whose last
 * check is not later than the note lags.  A record that was never
 * formatted lags too.
 */
unsigned long long check_clock = 0;
std::unordered_map<const Ktcomb *, unsigned long long> passed_over;

/* Scroll arrows that exist, over all fields: while there are none, a
   field's arrows need no look when it moves. */
long arrows_alive = 0;

FormStamp *stamp_of(Ktidinf *inf)
{
    return (FormStamp *)(void *)(inf->text + 2 * inf->tl + 2 +
                                 (-(2 * inf->tl + 2) & (int)(alignof(FormStamp) - 1)));
}

char *stamp_copy(Ktidinf *inf) { return (char *)(stamp_of(inf) + 1); }

/* Bytes allocated for the edit buffer of capacity c with its stamp. */
int buffer_size(int c)
{
    int head = 2 * c + 2;
    head += -head & (int)(alignof(FormStamp) - 1);
    return head + (int)sizeof(FormStamp) + c + 1;
}

/* A runtime record is made as one block: the record, room for a backup
   of a number and the first edit buffer.  A buffer made again later (a
   new capacity or type) is a block of its own. */
const int kInfHead = ((int)sizeof(Ktidinf) + 15) & ~15;
const int kInfTmp = 8;

char *inline_tmp(Ktidinf *inf) { return (char *)inf + kInfHead; }
char *inline_text(Ktidinf *inf) { return (char *)inf + kInfHead + kInfTmp; }

void free_text(Ktidinf *inf)
{
    measure_drop(inf);
    if (inf->text != inline_text(inf))
        free(inf->text);
    inf->text = NULL;
}

void free_tmp(Ktidinf *inf)
{
    if (inf->tmp != inline_tmp(inf))
        free(inf->tmp);
    inf->tmp = NULL;
}

/* Bytes of the backup of the variable. */
int backup_size(int c, int type)
{
    if (type < 0)
        return 0;
    if (type <= 5)
        return 4;
    return text_size(c, type);
}

/* Characters: columns of the one at p (0 at the end). */
int char_cols(const char *p)
{
    if (!*p)
        return 0;
    return ismoji((unsigned char)*p) == 2 ? 2 : 1;
}

int cols(const char *t) { return chrlen(const_cast<char *>(t)); }

/* Byte offset of the character holding column col (the end of the text
   for a column past it). */
int byte_at(const char *t, int col)
{
    if (col <= 0)
        return 0;
    return (int)(TKcchar(const_cast<char *>(t), col) - t);
}

/* Column at which the byte offset b starts. */
int col_of(const char *t, int b)
{
    int c = 0;
    int n = b > 0 ? (int)strnlen(t, (size_t)b) : 0;
    for (int i = 0; i < b && t[i];) {
        int k = (int)kit::ascii_span(t + i, (size_t)(n - i), false);
        if (k > 0) {
            c += k;
            i += k;
            continue;
        }
        c += char_cols(t + i);
        i += char_bytes(t + i);
    }
    return c;
}

/* The start column of the character holding column col. */
int snap(const char *t, int col)
{
    return col_of(t, byte_at(t, col));
}

/* Columns of the character at column col (1 at the end of the text). */
int width_at(const char *t, int col)
{
    const char *p = t + byte_at(t, col);
    return *p ? char_cols(p) : 1;
}

/*
 * The measure of the text being typed: its bytes and columns and two
 * character starts in it (the caret's and the first shown column's, as
 * column and byte), kept by the insertion and deletion at the caret, so
 * that a key at the end of a long text walks none of it.  It belongs to
 * one buffer at a time and is taken again (one walk) when it does not
 * match the buffer as it stands; anything else that writes the text drops
 * it.  A text holding a newline or ending in half a character is never
 * measured: the plain walks serve it.
 */
struct Measure {
    const Ktidinf *inf;     /* NULL: no measure */
    const char *text;
    int wchar;              /* the encoding it was taken in */
    int bytes, cols;
    int pc[2], pb[2];       /* character starts: column, byte */
};
Measure measure = {NULL, NULL, 0, 0, 0, {0, 0}, {0, 0}};

void measure_drop(const Ktidinf *inf)
{
    if (measure.inf == inf)
        measure.inf = NULL;
}

/* Whether the walk over the n bytes at p, in text that goes on after
   them, reads them as whole characters (no newline, no half character)
   of w columns. */
bool whole_chars(const char *p, int n, int w)
{
    int k = 0, c = 0;
    while (k < n) {
        int m = (int)kit::ascii_span(p + k, (size_t)(n - k), true);
        if (m > 0) {
            k += m;
            c += m;
            continue;
        }
        if (p[k] == '\n' || !p[k])
            return false;
        int b = char_bytes(p + k);
        if (b == 1 && ismoji((unsigned char)p[k]) != 0)
            return false;
        c += char_cols(p + k);
        k += b;
    }
    return k == n && c == w;
}

/* The measure of inf's text, taken again when it is not the buffer's;
   NULL for a text the plain walks serve. */
Measure *measured(Ktidinf *inf)
{
    Measure &m = measure;
    const char *t = inf->text;
    if (m.inf == inf && m.text == t && m.wchar == KTwchar && !t[m.bytes] &&
        (m.bytes == 0 || t[m.bytes - 1]))
        return &m;
    m.inf = NULL;
    int n = (int)strlen(t);
    int w = col_of(t, n);
    if (!whole_chars(t, n, w))
        return NULL;
    m = {inf, t, KTwchar, n, w, {0, 0}, {0, 0}};
    return &m;
}

/* Columns of the field's text. */
int text_cols(Ktidinf *inf)
{
    Measure *m = measured(inf);
    return m ? m->cols : cols(inf->text);
}

/* byte_at on the field's text, walking from the nearest character start
   the measure knows at or before col; that start, of point slot, becomes
   the one found.  *start (when given) gets its column (snap's result). */
int text_byte_at(Ktidinf *inf, int col, int slot, int *start)
{
    const char *t = inf->text;
    Measure *m = measured(inf);
    if (!m) {
        int b = byte_at(t, col);
        if (start)
            *start = col_of(t, b);
        return b;
    }
    int bc = 0, bb = 0;
    if (col >= m->cols) {
        bc = m->cols;
        bb = m->bytes;
    } else if (col > 0) {
        for (int k = 0; k < 2; k++)
            if (m->pc[k] <= col && m->pb[k] > bb) {
                bc = m->pc[k];
                bb = m->pb[k];
            }
        int b = (int)(TKcchar(const_cast<char *>(t) + bb, col - bc) - t);
        bc += col_of(t + bb, b - bb);
        bb = b;
    }
    m->pc[slot] = bc;
    m->pb[slot] = bb;
    if (start)
        *start = bc;
    return bb;
}

/* snap and width_at on the field's text through its measure. */
int text_snap(Ktidinf *inf, int col, int slot)
{
    int c;
    text_byte_at(inf, col, slot, &c);
    return c;
}

int text_width_at(Ktidinf *inf, int col, int slot)
{
    const char *p = inf->text + text_byte_at(inf, col, slot, NULL);
    return *p ? char_cols(p) : 1;
}

/* The measure after nb bytes of w columns were put in at byte at, the
   start of column c. */
void measure_insert(Ktidinf *inf, int at, int c, int nb, int w)
{
    Measure &m = measure;
    if (m.inf != inf || !whole_chars(inf->text + at, nb, w)) {
        m.inf = NULL;
        return;
    }
    for (int k = 0; k < 2; k++)
        if (m.pb[k] > at) {
            m.pb[k] += nb;
            m.pc[k] += w;
        }
    m.bytes += nb;
    m.cols += w;
    m.pc[0] = c + w;
    m.pb[0] = at + nb;
}

/* The measure after the character of nb bytes and w columns at byte at,
   the start of column c, was taken out. */
void measure_delete(Ktidinf *inf, int at, int c, int nb, int w)
{
    Measure &m = measure;
    if (m.inf != inf)
        return;
    for (int k = 0; k < 2; k++)
        if (m.pb[k] > at) {
            m.pb[k] -= nb;
            m.pc[k] -= w;
        }
    m.bytes -= nb;
    m.cols -= w;
    m.pc[0] = c;
    m.pb[0] = at;
}

void box(Ktcore *core, char *colour, int x, int y, int w, int h)
{
    if (w <= 1 || h <= 1)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, colour, colour);
    XDrawRectangle(core->dis, target(core), core->gc, x, y, (unsigned)(w - 1), (unsigned)(h - 1));
}

/* ---- the front end ---------------------------------------------- */

void front_reset(Ktcore *core, Ktidinf *inf)
{
    kit::jp_reset(core, jpinf(inf), NULL, false);
}

int front_key(Ktcore *core, Ktidata *f, int code, char **buff)
{
    return kit::jp_key(core, (Ktobj *)f, code, jpinf(f->inf), buff);
}

void front_end(Ktcore *core, Ktidinf *inf, bool commit, char **pending)
{
    kit::jp_end(core, jpinf(inf), commit, pending);
}

/* ---- selection and cut buffer ------------------------------------ */

void clear_selection(Ktidinf *inf)
{
    inf->scp = inf->ecp = -1;
}

}  // namespace

/*
 * kit::hit_before --
 *      Move an entered button's hit record so that it stands directly
 *      before the hit record field of a field in core's pointer hit queue:
 *      a press on the button then reaches it before the field.  The new
 *      record takes over the old one's contents; the old one is freed.
 */
void kit::hit_before(Ktcore *core, Ktbutn *b, QID field)
{
    Ktevbt *ev = b ? b->event : NULL;
    if (!ev || !field || field->cont != &core->evpt || ((QID)ev)->cont != &core->evpt)
        return;
    Ktevbt copy = *ev;
    CQdeq(&core->evpt, (QID)ev);
    free(ev);
    QID before = field->back;
    Ktevbt *n = (Ktevbt *)CQenq(&core->evpt, before, sizeof(Ktevbt));
    n->type = copy.type;
    n->x = copy.x;
    n->y = copy.y;
    n->w = copy.w;
    n->h = copy.h;
    n->flg = copy.flg;
    n->butn = b;
    b->event = n;
}

/* ------------------------------------------------------------------ */
/* Buffers, formatting, checks                                         */
/* ------------------------------------------------------------------ */

/* TKspcn -- remove every blank from a string, in place. */
void TKspcn(char *text)
{
    if (!text)
        return;
    char *d = text;
    for (char *s = text; *s; s++)
        if (*s != ' ')
            *d++ = *s;
    *d = '\0';
}

namespace {

/* The text printf's %d (type 0), %X (1) or %o (2) writes for v, into
   buf (at least 12 bytes). */
void int_text(char *buf, int v, int type)
{
    char tmp[12];
    int n = 0;
    if (type == 0) {
        bool neg = v < 0;
        unsigned int u = neg ? 0u - (unsigned int)v : (unsigned int)v;
        do {
            tmp[n++] = (char)('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg)
            tmp[n++] = '-';
    } else {
        unsigned int u = (unsigned int)v, base = type == 1 ? 16 : 8;
        do {
            tmp[n++] = "0123456789ABCDEF"[u % base];
            u /= base;
        } while (u);
    }
    for (int i = 0; i < n; i++)
        buf[i] = tmp[n - 1 - i];
    buf[n] = '\0';
}

/* TKidform's work; true when the text was already what formatting writes
   (it is then the stamp's copy, of the stamp's columns). */
bool form_text(Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!inf || !inf->text || !idata->data)
        return false;
    int c = inf->tl;
    int type = idata->type;
    measure_drop(inf);
    FormStamp *st = stamp_of(inf);
    st->checked = ++check_clock;
    if (type >= 0 && type <= 5 && st->valid && st->type == type &&
        (type <= 2 || st->prec == idata->prec) && memcmp(st->value, idata->data, 4) == 0 &&
        memcmp(inf->text, stamp_copy(inf), (size_t)st->len + 1) == 0) {
        /* the text is what formatting would write: clear only the rest */
        memset(inf->text + st->len, 0, (size_t)(text_size(c, type) - st->len));
        return true;
    }
    memset(inf->text, 0, (size_t)text_size(c, idata->type));
    if (type >= 0 && type <= 5) {
        static const char letters[] = "dXofeg";
        char fmt[32];
        int width = c < 16 ? c : 16;
        int prec = idata->prec < 0 ? 0 : (idata->prec > 99 ? 99 : idata->prec);
        char small[256];
        std::vector<char> big;
        char *out = small;
        if (type <= 2) {
            /* "%-Nd", "%-NX", "%-No" without their padding blanks: the
               digits alone */
            (void)width;
            int_text(small, *idata->data, type);
        } else {
            snprintf(fmt, sizeof fmt, "%s-%d.%d%c", "%", width, prec, letters[type]);
            double v = *(float *)idata->data;
            int n = snprintf(small, sizeof small, fmt, v);
            if (n >= (int)sizeof small) {
                big.resize((size_t)n + 1);
                snprintf(big.data(), big.size(), fmt, v);
                out = big.data();
            }
            TKspcn(out);
        }
        size_t n = strlen(out);
        if (n > (size_t)c)
            n = (size_t)c;
        memcpy(inf->text, out, n);
        st->valid = 1;
        st->type = type;
        st->prec = idata->prec;
        memcpy(st->value, idata->data, 4);
        st->len = (int)n;
        st->cols = cols(inf->text);
        memcpy(stamp_copy(inf), inf->text, n + 1);
        return false;
    }
    char *s = (char *)idata->data;
    int n = TKctext(s, c);
    memcpy(inf->text, s, (size_t)n);
    return false;
}

}  // namespace

/*
 * TKidform --
 *      Format the variable into the edit buffer: integers with "%-Nd",
 *      "%-NX" or "%-No", reals with "%-N.Pf", "%-N.Pe" or "%-N.Pg" (N the
 *      capacity, at most 16, P the precision), blanks removed and cut to
 *      the capacity; strings copied, cut to the capacity in columns.
 */
void TKidform(Ktidata *idata)
{
    form_text(idata);
}

/*
 * TKidbak --
 *      Back the variable up into the runtime record: 4 bytes for the
 *      numeric types, the string cut to the capacity for the string types.
 */
void TKidbak(Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!inf || !inf->tmp || !idata->data)
        return;
    if (idata->type <= 5) {
        memcpy(inf->tmp, idata->data, 4);
        return;
    }
    memset(inf->tmp, 0, (size_t)text_size(inf->tl, idata->type));
    char *s = (char *)idata->data;
    memcpy(inf->tmp, s, (size_t)TKctext(s, inf->tl));
}

namespace {

/* Put the backup back into the variable. */
void restore(Ktidata *idata)
{
    Ktidinf *inf = idata->inf;
    if (!inf->tmp)
        return;
    if (idata->type <= 5)
        memcpy(idata->data, inf->tmp, 4);
    else
        strcpy((char *)idata->data, inf->tmp);
}

/*
 * TKicchk --
 *      Whether every character of text (tested on its first byte) may be
 *      typed into a field of the type: 0, or -1 when one may not.
 */
int TKicchk(int type, const char *text)
{
    for (const char *p = text; *p;) {
        unsigned char ch = (unsigned char)*p;
        bool ok;
        bool digit = ch >= '0' && ch <= '9';
        switch (type) {
        case 0: ok = digit || ch == '+' || ch == '-'; break;
        case 1: ok = digit || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'); break;
        case 2: ok = ch >= '0' && ch <= '7'; break;
        case 3: case 6: ok = digit || ch == '+' || ch == '-' || ch == '.'; break;
        case 4: case 5:
            ok = digit || ch == '+' || ch == '-' || ch == '.' || ch == 'E' || ch == 'e';
            break;
        case 7: case 50: ok = ch <= 0x7E; break;
        case 8: ok = true; break;
        default: ok = false; break;
        }
        if (!ok)
            return -1;
        int n = char_bytes(p);
        p += n > 0 ? n : 1;
    }
    return 0;
}

/* Signs in s at positions other than allowed. */
bool stray_sign(const std::string &s, size_t allowed)
{
    for (size_t i = 0; i < s.size(); i++)
        if ((s[i] == '+' || s[i] == '-') && i != allowed)
            return true;
    return false;
}

/*
 * TKidchk --
 *      Check the edit buffer against the data type at the end of the
 *      input, on a copy whose leading sign is replaced by "0": a sign only
 *      first, at most one point, and the exponent rule of types 4 and 5.
 *      0, or -1 when the text is malformed.
 */
int TKidchk(Ktidata *idata)
{
    std::string s = idata->inf->text;
    if (!s.empty() && (s[0] == '+' || s[0] == '-'))
        s[0] = '0';
    auto points = [&]() {
        size_t n = 0;
        for (char ch : s)
            n += ch == '.';
        return n;
    };
    switch (idata->type) {
    case 0:
        return stray_sign(s, std::string::npos) ? -1 : 0;
    case 3: case 6:
        return stray_sign(s, std::string::npos) || points() > 1 ? -1 : 0;
    case 4: case 5: {
        for (char &ch : s)
            if (ch == 'E')
                ch = 'e';
        size_t e = s.find('e');
        if (e == std::string::npos)
            return stray_sign(s, std::string::npos) || points() > 1 ? -1 : 0;
        if (s.find('e', e + 1) != std::string::npos)
            return -1;
        if (e + 1 >= s.size() || (s[e + 1] != '+' && s[e + 1] != '-'))
            return -1;
        size_t dot = s.find('.');
        if (dot != std::string::npos && dot > e)
            return -1;
        if (points() > 1 || stray_sign(s, e + 1))
            return -1;
        return 0;
    }
    default:
        return 0;
    }
}

/*
 * TKidchng --
 *      Convert the edit buffer into the variable.  A numeric text must be
 *      read whole: an empty text, a lone sign or point, or a number out of
 *      the variable's range fail with -1 and leave the variable as it was.
 *      String types copy the buffer.  0 on success.
 */
int TKidchng(Ktidata *idata)
{
    Ktidinf *inf = idata->inf;
    const char *t = inf->text;
    int type = idata->type;
    if (type >= 0 && type <= 5) {
        if (!*t)
            return -1;
        char *end = NULL;
        errno = 0;
        if (type == 0) {
            long long v = strtoll(t, &end, 10);
            if (*end || errno || v < -2147483647LL - 1 || v > 2147483647LL)
                return -1;
            *idata->data = (int)v;
        } else if (type <= 2) {
            if (*t == '+' || *t == '-')
                return -1;
            unsigned long long v = strtoull(t, &end, type == 1 ? 16 : 8);
            if (*end || errno || v > 0xFFFFFFFFULL)
                return -1;
            *idata->data = (int)(unsigned)v;
        } else {
            double v = strtod(t, &end);
            if (end == t || *end)
                return -1;
            *(float *)idata->data = (float)v;
        }
        return 0;
    }
    if (type == 6 || type == 7 || type == 8 || type == 50)
        strcpy((char *)idata->data, t);
    return 0;
}

/* Bring the caret into the text and the capacity after the text changed
   under it. */
void clamp_caret(Ktidata *f)
{
    Ktidinf *inf = f->inf;
    int n = cols(inf->text);
    if (inf->cp > n)
        inf->cp = n;
    if (inf->cp < 0)
        inf->cp = 0;
}

}  // namespace

namespace {

/* TKidinf mode 0; with format false the text waits, empty, for the
   first draw where the field shows or the first use (a table cell that
   may never be scrolled into view). */
void make_record(Ktidata *idata, bool format)
{
    if (idata->inf || idata->c <= 0)
        return;
    /* one block: the record, a small backup and the edit buffer */
    int b = backup_size(idata->c, idata->type);
    int bytes = kInfHead + kInfTmp + buffer_size(idata->c);
    /* a table cell's is kept beside it in its body when there is room */
    Ktidinf *inf = NULL;
    if (TKotype(idata->hed.type) == -8 && bytes > 0)
        inf = (Ktidinf *)kit::table::cell_record(idata, (size_t)bytes);
    if (!inf)
        inf = (Ktidinf *)TKmalloc(bytes);
    inf->tl = idata->c;
    inf->text = inline_text(inf);
    inf->tmp = b > kInfTmp ? TKmalloc(b) : b ? inline_tmp(inf) : NULL;
    stamp_of(inf)->backup = b;
    clear_selection(inf);
    idata->inf = inf;
    if (format)
        TKidform(idata);
}

/* Whether the field's record missed a check against its variable that
   a draw of its group passed over, or was never formatted. */
bool lagging(const Ktidata *f)
{
    Ktidinf *inf = f->inf;
    if (!inf || !inf->text || f->flg == 1)
        return false;
    unsigned long long at = stamp_of(inf)->checked;
    if (at == 0)
        return true;
    if (passed_over.empty())
        return false;
    Ktcomb *comb = kit::comb_of(&f->hed);
    if (!comb)
        return false;
    auto it = passed_over.find(comb);
    return it != passed_over.end() && at <= it->second;
}

/* A table cell whose text was never formatted (it waits for its first
   showing or use). */
bool never_formed(const Ktidata *f)
{
    return f->inf && f->inf->text && f->flg != 1 && stamp_of(f->inf)->checked == 0 &&
           TKotype(f->hed.type) == -8;
}

/* Before a field that may lag is shown or used: the check its group's
   draws passed over. */
void catch_up(Ktcore *core, Ktidata *f)
{
    if (f && lagging(f))
        TKidchg(core, f);
}

}  // namespace

/*
 * TKidinf --
 *      Mode 0 makes the field's runtime record (when it has none): edit
 *      buffer and backup sized from the capacity and type, no selection,
 *      the text formatted from the variable.  Mode 1 ends the field's
 *      input first if it holds it and frees the record with its buffers
 *      and arrow buttons.
 */
void TKidinf(Ktcore *core, int mode, Ktidata *idata)
{
    if (mode == 1)
        settle_field(idata);
    if (!idata)
        return;
    if (mode == 0) {
        make_record(idata, true);
        return;
    }
    if (mode != 1 || !idata->inf)
        return;
    if (TKotype(idata->hed.type) == -8)
        kit::table::cell_touched(idata);
    if (idata->flg == 1 && holds_input(core, idata))
        TKswid(core, 0, idata, 0, 0, 0);
    Ktidinf *inf = idata->inf;
    if (!inf)
        return;
    for (Ktbutn **b : {&inf->lbutn, &inf->rbutn}) {
        if (*b) {
            if (core)
                TKdelete(core, 0, *b);
            free(*b);
            *b = NULL;
            arrows_alive--;
        }
    }
    char *pending = NULL;
    front_end(core, inf, false, &pending);
    free_text(inf);
    free_tmp(inf);
    if (!(TKotype(idata->hed.type) == -8 && kit::table::cell_record_kept(idata, inf)))
        free(inf);
    idata->inf = NULL;
}

/*
 * TKidchg --
 *      Bring the runtime record up to the record: unless the field holds
 *      the input, the buffers are sized for the current capacity and type
 *      (made again when the capacity or the backup's size changed, else
 *      cleared), the selection cleared and the text formatted again.
 */
void TKidchg(Ktcore *core, Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!inf || idata->flg == 1 || idata->c <= 0)
        return;
    (void)core;
    int type = idata->type;
    if (type >= 0 && type <= 5 && inf->tl == idata->c && inf->text && inf->tmp && idata->data) {
        /* a number whose text is still the one formatted from this value,
           as in a table page step: what the general path below does to
           it, without the calls */
        FormStamp *st = stamp_of(inf);
        const char *t = inf->text, *k = stamp_copy(inf);
        bool same = st->backup == 4 && st->valid && st->type == type &&
                    (type <= 2 || st->prec == idata->prec) &&
                    memcmp(st->value, idata->data, 4) == 0;
        for (int i = 0; same && i <= st->len; i++)
            same = t[i] == k[i];
        if (same) {
            memset(inf->tmp, 0, 4);
            clear_selection(inf);
            for (int i = st->len, n = text_size(inf->tl, type); i < n; i++)
                inf->text[i] = 0;
            if (inf->cp > st->cols)
                inf->cp = st->cols;
            if (inf->cp < 0)
                inf->cp = 0;
            st->checked = ++check_clock;
            return;
        }
    }
    int b = backup_size(idata->c, idata->type);
    if (inf->tl != idata->c) {
        free_text(inf);
        inf->tl = idata->c;
        inf->text = TKmalloc(buffer_size(idata->c));
    }
    FormStamp *st = stamp_of(inf);
    if (st->backup != b || !inf->tmp != !b) {
        free_tmp(inf);
        inf->tmp = b ? TKmalloc(b) : NULL;
        st->backup = b;
    } else if (b) {
        memset(inf->tmp, 0, (size_t)b);
    }
    clear_selection(inf);
    if (!form_text(idata)) {
        clamp_caret(idata);
        return;
    }
    /* clamp_caret with the columns of the text kept */
    int n = stamp_of(inf)->cols;
    if (inf->cp > n)
        inf->cp = n;
    if (inf->cp < 0)
        inf->cp = 0;
}

/*
 * TKidupdate --
 *      Recalculate what depends on the field: the field itself, or for a
 *      table cell its table's cell.
 */
void TKidupdate(Ktcore *core, Ktidata *idata)
{
    if (!core || !idata)
        return;
    if (code_of(&idata->hed) == -8) {
        Ktidat2 *cell = (Ktidat2 *)idata;
        TKupdate(core->root, (Ktobj *)idata->id, cell->line, cell->clum);
    } else {
        TKupdate(core->root, (Ktobj *)idata, 0, 0);
    }
}

/* ------------------------------------------------------------------ */
/* Layout and drawing                                                  */
/* ------------------------------------------------------------------ */

namespace {

/* The display texts of the pending clauses of the built-in conversion,
   one string per clause (none with an input method or Japanese input
   off or idle). */
std::vector<std::string> pending_clauses(Ktcore *core, Ktidata *f)
{
    return kit::jp_clauses(core, jpinf(f->inf));
}

/* The pending clauses joined, cut so that they end within the capacity
   from the caret on. */
std::string pending_text(Ktcore *core, Ktidata *f)
{
    std::string p;
    for (const std::string &c : pending_clauses(core, f))
        p += c;
    Ktidinf *inf = f->inf;
    int room = inf->tl - inf->cp;
    p.resize((size_t)TKctext(&p[0], room > 0 ? room : 0));
    return p;
}

/* The text shown while the field holds the input, with a conversion's
   pending clauses laid over the characters from the caret on. */
std::string shown_text(Ktcore *core, Ktidata *f)
{
    Ktidinf *inf = f->inf;
    std::string t = inf->text;
    std::string pend = pending_text(core, f);
    if (pend.empty())
        return t;
    int cpb = byte_at(inf->text, inf->cp);
    int pc = col_of(pend.c_str(), (int)pend.size());
    std::string out = t.substr(0, (size_t)cpb) + pend;
    int after = byte_at(inf->text, inf->cp + pc);
    out += t.substr((size_t)after);
    int keep = TKctext(&out[0], inf->tl);
    out.resize((size_t)keep);
    return out;
}

}  // namespace

namespace {

/*
 * TKidlen --
 *      Columns of the text shown while the field holds the input: the
 *      text (with pending clauses) and one cell for the caret, at most the
 *      capacity.  Without the input, the columns of the edit buffer.
 */
int TKidlen(Ktcore *core, Ktidata *f)
{
    Ktidinf *inf = f->inf;
    if (f->flg != 1)
        return cols(inf->text);
    int n = pending_clauses(core, f).empty() ? text_cols(inf) + 1
                                             : cols(shown_text(core, f).c_str()) + 1;
    return n < inf->tl ? n : inf->tl;
}

Ktbutn *make_arrow(Ktcore *core, Ktidata *f, bool left, int x, int y)
{
    Ktbutn *b = kit::field::new_arrow(left ? l_butn : r_butn, left, f);
    b->x = x;
    b->y = y;
    kit::field::colour_arrow(b, f);
    TKentry(core, 0, b);
    kit::hit_before(core, b, (QID)f->event);
    return b;
}

void remove_arrow(Ktcore *core, Ktidata *f, Ktbutn **slot)
{
    Ktbutn *b = *slot;
    if (!b)
        return;
    int x = b->x, y = b->y, w = b->w, h = b->h;
    TKdelete(core, 0, b);
    fill(core, f->bc, x, y, w, h);
    free(b);
    *slot = NULL;
    arrows_alive--;
}

/* Show an arrow at (x, y): made when missing, else moved and redrawn. */
void show_arrow(Ktcore *core, Ktidata *f, Ktbutn **slot, bool left, int x, int y)
{
    if (!*slot) {
        *slot = make_arrow(core, f, left, x, y);
        if (*slot)
            arrows_alive++;
        return;
    }
    Ktbutn *b = *slot;
    place_arrow(b, x, y);
    kit::field::colour_arrow(b, f);
    TKdisp(core, 0, (Ktobj *)b);
}

/* The text as drawn: for a password field one mask character per column. */
std::string drawn_text(Ktidata *f, const std::string &t)
{
    if (f->type != 50)
        return t;
    char mask = f->prec > 32 && f->prec <= 126 ? (char)f->prec : '*';
    return std::string((size_t)cols(t.c_str()), mask);
}

/* Draw n columns of the text s from its byte b on, at x. */
void draw_cols(Ktcore *core, Ktidata *f, int type, const char *s, int b, int n, int x)
{
    if (n <= 0)
        return;
    int len = TKctext(const_cast<char *>(s + b), n);
    if (len > 0)
        TKwtext(core, type, f->fc, f->bc, x, f->inf->y, f->font, const_cast<char *>(s + b), len);
}

/* The pending clauses over the text from the caret on, clipped to the
   visible columns: while typing all underlined; converted, the current
   clause in reverse; in the code table the typed digits in reverse; the
   others underlined. */
void draw_pending(Ktcore *core, Ktidata *f, int fw, int fh)
{
    Ktidinf *inf = f->inf;
    std::vector<std::string> clauses = pending_clauses(core, f);
    if (clauses.empty())
        return;
    int rev = inf->jmode == 3 ? inf->jpn->pt_bun : (inf->jmode == 4 ? 1 : -1);
    int col = inf->cp, end = inf->dp + inf->cl;
    if (end > inf->tl)
        end = inf->tl;
    for (size_t i = 0; i < clauses.size() && col < end; i++) {
        std::string &c = clauses[i];
        int n = TKctext(&c[0], end - col);
        int w = col_of(c.c_str(), n);
        if (w <= 0)
            continue;
        int x = f->inf->x + (col - inf->dp) * fw;
        TKwtext(core, (int)i == rev ? 2 : 1, f->fc, f->bc, x, inf->y, f->font, &c[0], n);
        if ((int)i != rev) {
            TKfunctionset(core, GXcopy);
            TKpatternset(core, 0);
            TKcolorset(core, f->fc, f->fc);
            XDrawLine(core->dis, target(core), core->gc, x, inf->y + fh - 1, x + fw * w,
                      inf->y + fh - 1);
        }
        col += w;
    }
}

}  // namespace

/*
 * TKidtext --
 *      Draw the visible columns of the field's text from its first shown
 *      column, then the selected part in reverse, then the caret cell: in
 *      insert mode the character boxed in the text colour, in replace mode
 *      in reverse (the other way round inside the selection).  A password
 *      field shows its mask character instead of each character.
 */
void TKidtext(Ktcore *core, Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!core || !inf || !inf->text)
        return;
    int fw, fh;
    cell(core, idata, &fw, &fh);
    /* the text being typed, with nothing laid over it, is drawn from the
       buffer at the places its measure knows */
    bool typed = idata->flg == 1 && idata->type != 50 && pending_clauses(core, idata).empty();
    std::string own;
    if (!typed)
        own = drawn_text(idata, idata->flg == 1 ? shown_text(core, idata) : inf->text);
    const char *t = typed ? inf->text : own.c_str();
    int dp = inf->dp, cl = inf->cl;
    if (cl > 0)
        draw_cols(core, idata, 1, t, typed ? text_byte_at(inf, dp, 1, NULL) : byte_at(t, dp), cl,
                  inf->x);

    if (inf->scp >= 0 && inf->ecp >= inf->scp && inf->jmode < 2) {
        int s = inf->scp > dp ? inf->scp : dp;
        int e = inf->ecp + width_at(t, inf->ecp);
        if (e > dp + cl)
            e = dp + cl;
        if (s < e)
            draw_cols(core, idata, 2, t, byte_at(t, s), e - s, inf->x + (s - dp) * fw);
    }

    int cp = inf->cp;
    if ((idata->mode & 1) && idata->flg == 1 && cp >= dp && cp < dp + cl) {
        const char *p = t + (typed ? text_byte_at(inf, cp, 0, NULL) : byte_at(t, cp));
        int ccols = *p ? char_cols(p) : 1;
        std::string ch = *p ? std::string(p, (size_t)char_bytes(p)) : std::string(" ");
        int cx = inf->x + (cp - dp) * fw;
        bool insel = inf->scp >= 0 && cp >= inf->scp && cp <= inf->ecp;
        kit::caret_cell(core, 0, inf->mode == 0, insel, idata->fc, idata->bc, cx, inf->y,
                        ccols * fw, fh, idata->font, ch.c_str(), (int)ch.size());
        draw_pending(core, idata, fw, fh);
        if (im_open(core) && TKxicpoint) {
            int ox = 0, oy = 0;
            TKfontset(core, idata->font / 2 * 2, NULL, NULL, &ox, &oy);
            inf->cx = cx + ox;
            inf->cy = inf->y + oy;
            TKxicpoint(core, inf->cx, inf->cy, idata->fc, idata->bc);
        }
    }
}

/*
 * TKiddsp --
 *      Draw the field's frame, lay its text out and draw it: a text that
 *      fits is placed by the field's alignment; one that does not (in an
 *      entered field) scrolls, with a left arrow while its start is hidden
 *      and a right arrow while its end is.
 */
namespace {
void field_face(Ktcore *core, Ktidata *idata, const Geo &g, bool filled);
}  // namespace

void TKiddsp(Ktcore *core, Ktidata *idata)
{
    if (core && idata && idata->inf)
        field_face(core, idata, geo(core, idata), false);
}

namespace {

/* Whether a thin flat frame drawn now in the colour of a solid fill just
   made would only paint pixels that fill painted: the graphics context
   draws lines zero-wide and never shows its background. */
bool frame_within_fill(Ktcore *core)
{
    const XGCValues *m = core->root ? core->root->val : NULL;
    return m && m->function == GXcopy && m->fill_style == FillSolid &&
           m->plane_mask == AllPlanes && m->line_width == 0 && m->line_style != LineDoubleDash;
}

/*
 * field_face --
 *      TKiddsp with the field's geometry g worked out; filled says that
 *      g was just filled in the field's background colour, so that a
 *      flat frame in that colour, which would change no pixel, is not
 *      sent.
 */
void field_face(Ktcore *core, Ktidata *idata, const Geo &g, bool filled)
{
    Ktidinf *inf = idata->inf;
    int style = idata->mode & 0x3e;
    bool active = (idata->mode & 1) && idata->flg == 1;
    switch (style) {
    case 2:
        TKdrawbox(core, 0, g.x, g.y, g.w, g.h, 1, idata->bc, idata->bc, idata->bc);
        TKdrawbtn(core, 4, g.x, g.y + g.h - 2, g.w, 2, 1, idata->bc, idata->hc, idata->sc);
        break;
    case 4:
        TKdrawbox(core, 2, g.x, g.y, g.w, g.h, 1, idata->bc, idata->fc, idata->fc);
        break;
    case 8:
        TKdrawbtn(core, 4, g.x, g.y, g.w, g.h, 1, idata->bc, idata->hc, idata->sc);
        break;
    case 16:
        TKdrawbtn(core, 5, g.x, g.y, g.w, g.h, 1, idata->bc, idata->hc, idata->sc);
        break;
    case 32:
        if (active) {
            TKdrawbtn(core, 5, g.x, g.y, g.w, g.h, 1, idata->bc, idata->hc, idata->sc);
            break;
        }
        /* fall through */
    default:
        if (!filled || !frame_within_fill(core))
            TKdrawbox(core, 2, g.x, g.y, g.w, g.h, 1, idata->bc, idata->bc, idata->bc);
        break;
    }

    int fw, fh;
    cell(core, idata, &fw, &fh);
    int tl_d = TKidlen(core, idata);
    int cl = (g.w - 2) / fw;
    int oy = (g.h - fh) / 2;
    int ox;
    bool entered = idata->event != NULL;
    int ay = g.y + (g.h - 14) / 2;
    if (tl_d > cl && entered) {
        int dw;
        if (inf->dp < 1) {
            remove_arrow(core, idata, &inf->lbutn);
            inf->dp = 0;
            ox = 1;
            dw = g.w - 2;
        } else {
            show_arrow(core, idata, &inf->lbutn, true, g.x + 1, ay);
            ox = 15;
            dw = g.w - 16;
        }
        cl = dw / fw;
        if (tl_d - inf->dp > cl) {
            show_arrow(core, idata, &inf->rbutn, false, g.x + g.w - 15, ay);
            cl = (dw - 14) / fw;
        } else {
            remove_arrow(core, idata, &inf->rbutn);
        }
        if (cl < 0)
            cl = 0;
    } else {
        if (!entered && tl_d > cl)
            tl_d = cl;
        switch (idata->posi) {
        case 2: ox = tl_d ? g.w - fw * tl_d - 1 : g.w - fw - 1; break;
        case 0: ox = tl_d ? (g.w - fw * tl_d) / 2 : (g.w - fw) / 2; break;
        default: ox = 1; break;
        }
        remove_arrow(core, idata, &inf->lbutn);
        remove_arrow(core, idata, &inf->rbutn);
        inf->dp = 0;
        cl = tl_d;
    }
    inf->x = g.x + ox;
    inf->y = g.y + oy;
    inf->cl = cl;
    TKidtext(core, idata);
}

}  // namespace

/*
 * TKidloc --
 *      Move the field's arrows, and their areas, to the field's current
 *      geometry without drawing.
 */
void TKidloc(Ktcore *core, Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!core || !inf || (!inf->lbutn && !inf->rbutn))
        return;
    Geo g = geo(core, idata);
    int ay = g.y + (g.h - 14) / 2;
    if (inf->lbutn)
        place_arrow(inf->lbutn, g.x + 1, ay);
    if (inf->rbutn)
        place_arrow(inf->rbutn, g.x + g.w - 15, ay);
}

/*
 * TKidcpadj --
 *      Keep the caret inside the capacity and visible: the caret moves
 *      back from the capacity onto the last character, and the first
 *      shown column follows it when the text does not fit.
 */
void TKidcpadj(Ktcore *core, Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!core || !inf || !inf->text)
        return;
    Geo g = geo(core, idata);
    int fw, fh;
    cell(core, idata, &fw, &fh);
    int n = text_cols(inf);
    if (inf->cp > n)
        inf->cp = n;
    if (inf->cp < 0)
        inf->cp = 0;
    if (inf->cp >= inf->tl)
        inf->cp = text_snap(inf, inf->cp - 1, 0);
    int len = n + 1;
    if (len > inf->tl)
        len = inf->tl;
    if ((g.w - 2) / fw >= len) {
        inf->cp = text_snap(inf, inf->cp, 0);
        return;
    }
    int shown = TKidlen(core, idata);
    int cp = inf->cp, dp = inf->dp;
    int ep = cp + text_width_at(inf, cp, 0);
    if (ep == shown) {
        dp = shown - (g.w - 16) / fw;
    } else if (dp < cp) {
        int uw = g.w - 2;
        if (dp > 0)
            uw -= 14;
        if (shown - dp > uw / fw)
            uw -= 14;
        int cl = uw / fw;
        if (ep > inf->tl)
            ep = cp;
        if (ep > dp + cl) {
            if (dp == 0) {
                uw -= 14;
                cl = uw / fw;
            }
            int ndp = ep - cl;
            if (dp > 0 && shown - ndp <= (g.w - 16) / fw)
                ndp = shown - (g.w - 16) / fw;
            dp = ndp;
        }
    } else {
        dp = cp;
    }
    if (dp < 0)
        dp = 0;
    if (dp > 0) {
        int s = text_snap(inf, dp, 1);
        if (s != dp)
            dp = s + text_width_at(inf, s, 1);
    }
    inf->dp = dp;
}

/*
 * TKiddpadj --
 *      After an arrow scrolled the text, keep the caret inside the shown
 *      columns: at the first one when it lay before it, at the last
 *      character shown when it lay beyond.
 */
void TKiddpadj(Ktcore *core, Ktidata *idata)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!core || !inf || (inf->jmode >= 2 && inf->jmode <= 4))
        return;
    int tl_d = TKidlen(core, idata);
    if (inf->cl >= tl_d)
        return;
    if (inf->dp >= inf->cp) {
        inf->cp = inf->dp;
        return;
    }
    Geo g = geo(core, idata);
    int fw, fh;
    cell(core, idata, &fw, &fh);
    int vw = g.w - 2;
    if (inf->dp > 0)
        vw -= 14;
    if (tl_d - inf->dp > vw / fw)
        vw -= 14;
    int vis = vw / fw;
    if (vis > 0 && inf->cp >= inf->dp + vis)
        inf->cp = snap(inf->text, inf->dp + vis - 1);
}

/*
 * TKidcpcal --
 *      The column under the panel x: the first shown column left of the
 *      text, the last visible one under a right arrow, never past the
 *      capacity, and snapped to the start of a character (so at most the
 *      end of the text).
 */
int TKidcpcal(Ktcore *core, Ktidata *idata, int x)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!core || !inf)
        return 0;
    if (x == 0 || x <= inf->x)
        return inf->dp;
    int fw, fh;
    cell(core, idata, &fw, &fh);
    int col = (x - inf->x) / fw;
    int r;
    if (!inf->rbutn) {
        r = col + inf->dp;
        if (r > inf->tl - 1)
            r = inf->tl - 1;
    } else {
        r = col < inf->cl ? col + inf->dp : inf->dp + inf->cl - 1;
    }
    if (r < 0)
        r = 0;
    return snap(inf->text, r);
}

namespace {

/* Redraw a field after a change (keeping it inside the panel's clip). */
void redraw(Ktcore *core, Ktidata *f)
{
    TKidata(core, 2, f);
}

/*
 * Typed characters whose redraw waits for the next key: while more key
 * events are already queued, a typed character only changes the text and
 * the caret, and the field is drawn once after the last of them (or before
 * anything else happens to it), leaving what drawing after every key
 * would have left.
 */
struct Deferred {
    Ktcore *core;
    Ktidata *f;
};
Deferred deferred = {NULL, NULL};

/* Whether the next event the display has sent (read without waiting) is
   a key event. */
bool next_is_key(Display *dis)
{
    if (!dis || XEventsQueued(dis, QueuedAfterReading) <= 0)
        return false;
    XEvent e;
    XPeekEvent(dis, &e);
    return e.type == KeyPress || e.type == KeyRelease;
}

/* Draw the field whose redraw waits, if its panel and record remain. */
void draw_deferred()
{
    if (!deferred.f)
        return;
    Deferred d = deferred;
    deferred = {NULL, NULL};
    if (!TKchkcore2(d.core) || d.core->stat < 0 || !d.f->inf)
        return;
    redraw(d.core, d.f);
    TKchdraw(d.core);
}

/* Before f is changed, drawn or removed otherwise than by a typed
   character: its waiting redraw first. */
void settle_field(const Ktidata *f)
{
    if (deferred.f && deferred.f == f)
        draw_deferred();
}

/* Redraw f after a typed character, or let it wait for the next key. */
void typed_redraw(Ktcore *core, Ktidata *f)
{
    if (deferred.f && deferred.f != f)
        draw_deferred();
    if (next_is_key(core->dis)) {
        deferred = {core, f};
        return;
    }
    deferred = {NULL, NULL};
    redraw(core, f);
}

}  // namespace

/*
 * kit::typed_before, kit::typed_after --
 *      Around the dispatch of an event to a panel: a waiting redraw is done
 *      before any event but a key event for the field that holds the
 *      input, and after the event unless another key event is queued.
 */
void kit::typed_before(Ktroot *root, const XEvent *event)
{
    if (!deferred.f)
        return;
    if (root && event && (event->type == KeyPress || event->type == KeyRelease) &&
        TKchkcore2(deferred.core) && deferred.core->root == root &&
        root->input == (QID)deferred.f->event)
        return;
    draw_deferred();
}

void kit::typed_after()
{
    if (!deferred.f)
        return;
    if (!TKchkcore2(deferred.core) || !next_is_key(deferred.core->dis))
        draw_deferred();
}

namespace {

/* The arrow callbacks: on release, scroll one character. */
int TKid_lbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    Ktidata *f = (Ktidata *)butn->bid;
    if (type != ButtonRelease || !f || !f->inf)
        return 0;
    Ktidinf *inf = f->inf;
    if (inf->dp > 0)
        inf->dp = snap(inf->text, inf->dp - 1);
    TKiddpadj(core, f);
    redraw(core, f);
    return 0;
}

int TKid_rbt(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    Ktidata *f = (Ktidata *)butn->bid;
    if (type != ButtonRelease || !f || !f->inf)
        return 0;
    Ktidinf *inf = f->inf;
    inf->dp += width_at(f->flg == 1 ? shown_text(core, f).c_str() : inf->text, inf->dp);
    TKiddpadj(core, f);
    redraw(core, f);
    return 0;
}

/* TKidata's work with the field's geometry g already worked out. */
void draw_field(Ktcore *core, int mode, Ktidata *idata, const Geo &g)
{
    bool visible = TKcripchk(core, g.x, g.y, g.w, g.h) != 0;
    if (mode == 1) {
        if (visible)
            fill(core, (char *)"back", g.x, g.y, g.w, g.h);
        return;
    }
    if (!idata->inf)
        TKidinf(core, 0, idata);
    else if (mode == 0 && (visible || !never_formed(idata)))
        TKidchg(core, idata);
    else if (visible)
        catch_up(core, idata);
    if (visible) {
        fill(core, idata->bc, g.x, g.y, g.w, g.h);
        field_face(core, idata, g, true);
    }
    if (idata->event) {
        kit::field::hit_to(idata, g);
        TKidloc(core, idata);
    }
}

}  // namespace

/*
 * TKidata --
 *      Draw (0: brought up to date from the variable, 2: redrawn) or erase
 *      (1) a data field.  Out of the panel's visible part only the runtime
 *      record is made or refreshed.  An entered field's area and arrows
 *      follow its geometry.
 */
void TKidata(Ktcore *core, int mode, Ktidata *idata)
{
    settle_field(idata);
    if (!core || !usable(idata))
        return;
    draw_field(core, mode, idata, geo(core, idata));
}

/*
 * kit::idata_member --
 *      TKidata for a member of a group whose geometry is its record's
 *      moved by the group's position (gx, gy), neither scaled by the
 *      design screen nor by the panel size: the caller has checked that
 *      and worked out the position once for all the group's members.
 */
void kit::idata_member(Ktcore *core, int mode, Ktidata *idata, int gx, int gy)
{
    settle_field(idata);
    if (!core || !usable(idata))
        return;
    Geo g = {idata->x + gx, idata->y + gy, idata->w, idata->h};
    draw_field(core, mode, idata, g);
}

/*
 * kit::idata_aside --
 *      idata_member in mode 0 or 2 for a field that lies wholly outside
 *      the panel's clip area: nothing is drawn; the runtime record is made
 *      if missing (its text formatted when first needed), the hit record
 *      and the arrows follow the geometry.  The check of the text against
 *      the variable that a mode-0 draw makes is left to catch_up: the
 *      caller notes the group as passed over (kit::group_passed).
 */
void kit::idata_aside(Ktcore *core, Ktidata *idata, int gx, int gy)
{
    settle_field(idata);
    if (!core || !usable(idata))
        return;
    Geo g = {idata->x + gx, idata->y + gy, idata->w, idata->h};
    if (!idata->inf)
        make_record(idata, false);
    if (idata->event) {
        kit::field::hit_to(idata, g);
        Ktidinf *inf = arrows_alive ? idata->inf : NULL;
        if (inf && (inf->lbutn || inf->rbutn)) {
            int ay = g.y + (g.h - 14) / 2;
            if (inf->lbutn)
                kit::field::place_arrow(inf->lbutn, g.x + 1, ay);
            if (inf->rbutn)
                kit::field::place_arrow(inf->rbutn, g.x + g.w - 15, ay);
        }
    }
}

/*
 * kit::idata_run --
 *      TKcomb's draw of the run of data fields that starts at member m of
 *      comb, at the group's position (gx, gy), on a panel that is drawn
 *      to and that is not an off-screen pixmap panel: each member that is
 *      a field (type -8) scaled neither by the design screen (scales
 *      says whether the panel scales those without flag 0x100) nor by the
 *      panel size joins the group and is drawn, or, wholly outside the
 *      clip area (cx, cy, cw, ch; clipped false: no clip test), set aside
 *      as idata_aside does, in a tight loop while no field waits for a
 *      typed redraw and none has arrows.  *passed is set when a mode-0
 *      draw set a field aside.  Returns the first member not handled.
 */
Ktobj **kit::idata_run(Ktcore *core, int mode, Ktcomb *comb, Ktobj **m, int gx, int gy,
                       bool clipped, int cx, int cy, int cw, int ch, bool scales, bool *passed)
{
    bool plain = !deferred.f && arrows_alive == 0;
    bool flush_each = KTflush == 2, set_aside = false;
    const long long right = (long long)cx + cw, bottom = (long long)cy + ch;
    /* a table body's block: what the last whole draw kept of its cells */
    kit::table::Shift *sh = clipped && mode != 1 && !scales && !flush_each
                                ? kit::table::shift_of(comb, m)
                                : NULL;
    kit::table::ShiftPass pass(sh, core);
    Ktobj **first = m;
    /* member k, obj, the general way; false ends the run */
    auto general = [&](size_t k, Ktobj *obj) {
        int member = kit::run_member(comb, obj, -8, mode, scales);
        if (member < 0)
            return false;
        if (member == 0) {
            pass.note(k, obj, false, false, kit::table::Box{0, 0, 0, 0});
            return true;
        }
        Ktidata *f = (Ktidata *)obj;
        int w = f->w, h = f->h;
        long long x = (long long)f->x + gx, y = (long long)f->y + gy;
        if (clipped && !(x < right && cx < x + w && y < bottom && cy < y + h)) {
            Ktevid *ev = f->event;
            if (plain && ev && f->inf && usable(f)) {
                ev->x = (int)x;
                ev->y = (int)y;
                ev->w = w;
                ev->h = h;
            } else {
                kit::idata_aside(core, f, gx, gy);
            }
            set_aside = true;
        } else {
            kit::idata_member(core, mode, f, gx, gy);
            plain = !deferred.f && arrows_alive == 0;
        }
        if (sh) {
            /* the hit record follows the group while it stays as it is now */
            Ktevid *ev = f->event;
            bool follows = plain && ev && ev == sh->hit(k) && f->inf && usable(f) &&
                           ev->x == f->x + gx && ev->y == f->y + gy && ev->w == f->w &&
                           ev->h == f->h;
            pass.note(k, obj, true, follows, kit::table::Box{f->x, f->y, f->w, f->h});
        }
        if (flush_each)
            TKflush(core, 1);
        return true;
    };
    bool ended = false;
    /* the cells as the last whole draw left them, while no field needs
       more than its hit record moved */
    if (sh && plain && sh->ready(core))
        m = kit::table::shift_run<Ktevid>(sh, first, gx, gy, cx, cy, right, bottom,
                                          [&] { return plain; }, general, &ended, &set_aside);
    for (; !ended && *m; m++)
        if (!general((size_t)(m - first), *m))
            break;
    pass.finish((size_t)(m - first));
    if (set_aside && mode == 0)
        *passed = true;
    return m;
}

/* kit::check_mark -- the clock before a group draw; kit::group_passed
   notes that the draw begun at mark passed over fields of comb;
   kit::group_forget drops the note of a group that is freed. */
unsigned long long kit::check_mark()
{
    return check_clock;
}

void kit::group_passed(const Ktcomb *comb, unsigned long long mark)
{
    unsigned long long &m = passed_over[comb];
    if (mark > m)
        m = mark;
}

void kit::group_forget(const Ktcomb *comb)
{
    passed_over.erase(comb);
}

/*
 * TKentidata --
 *      Enter (0) or remove (1) a field's hit area.  Entering makes the
 *      runtime record and, when the application set flg, gives the field
 *      the input with the caret at the end.  Removing drops the input
 *      without commit, forgets the field as selection owner and frees the
 *      runtime record.
 */
void TKentidata(Ktcore *core, int mode, Ktidata *idata)
{
    settle_field(idata);
    if (!core || !usable(idata))
        return;
    Ktroot *root = core->root;
    bool cell = TKotype(idata->hed.type) == -8;
    if (cell)
        kit::table::cell_touched(idata);
    if (mode == 0) {
        if (idata->event)
            return;
        /* a table cell's hit record is kept beside it in its body's block */
        kit::field::enter_hit<Ktevid>(core, idata,
                                      cell ? (Ktevid *)kit::table::cell_hit(idata) : NULL);
        /* a table cell formats its text when it first shows or is used */
        if (!idata->inf)
            make_record(idata, TKotype(idata->hed.type) != -8);
        if (cell && idata->inf && idata->event) {
            const Ktevid *ev = idata->event;
            kit::table::cell_placed(idata, ev, kit::table::Box{ev->x, ev->y, ev->w, ev->h},
                                    kit::table::Box{idata->x, idata->y, idata->w, idata->h});
        }
        if (idata->flg == 1) {
            idata->flg = 0;
            TKswid(core, 1, idata, -1, 0, 0);
        }
        return;
    }
    if (mode != 1 || !idata->event)
        return;
    if (idata->flg == 1) {
        TKswid(core, -1, idata, 0, 0, 0);
        if (root && root->input == (QID)idata->event) {
            root->input = NULL;
            root->incore = NULL;
        }
    }
    kit::field::forget_owner(root, idata);
    TKidinf(core, 1, idata);
    kit::field::drop_hit(core, idata, cell && kit::table::cell_hit_kept(idata->event));
}

/* ------------------------------------------------------------------ */
/* Focus                                                               */
/* ------------------------------------------------------------------ */

namespace {

bool panel_open(Ktcore *core)
{
    return core->stat >= 0;
}

/* Insert or overwrite text at the caret by the field's mode; the bell
   rings when not all of it fitted.  The bytes taken. */
int put_text(Ktcore *core, Ktidata *f, char *text)
{
    int n = f->inf->mode == 0 ? TKidins(core, f, text) : TKidrep(core, f, text);
    if (text[n])
        bell(core);
    return n;
}

}  // namespace

/*
 * TKswid --
 *      The field's focus switch.  Mode 1 takes the keyboard input (ending
 *      any other input first; begin callback with the pointer mask) with
 *      the caret at column cp (-1: the end of the text).  Mode 0 gives it
 *      up with commit: the text is checked and converted into the variable
 *      (a failure keeps the input), then the end callback gets the end
 *      code type unless that is 0 or 225 with KTisub off; its negative
 *      result puts the old value back and keeps the input, 0x12345678
 *      accepts silently, 0x12345679 makes the switch return KTerror.
 *      Mode -1 drops the input without conversion or callback.  Results:
 *      0, the failure of the check, or a callback's result.
 */
int TKswid(Ktcore *core, int mode, Ktidata *idata, int cp, int mask, int type)
{
    settle_field(idata);
    if (!core || !core->root || !idata || !is_field(idata) || !idata->hed.id || !idata->event ||
        idata->c <= 0 || !idata->inf)
        return 0;
    Ktroot *root = core->root;
    catch_up(core, idata);
    if ((mode == 0 || mode == 1) && TKximlevel && TKximmode && TKximlevel() == 1 &&
        TKximmode(core) == 1) {
        bell(core);
        return 0;
    }
    Ktidinf *inf = idata->inf;
    bool editable = idata->mode & 1;

    if (mode == 1) {
        int r = 0;
        if (editable || KTiend == 1) {
            bool held = holds_input(core, idata);
            if (held && inf->jmode > 0) {
                front_reset(core, inf);
            } else if (!held && root->input) {
                r = type == 225 ? TKkeyoff(core) : TKotherkeyoff(core);
                if (r == 0)
                    TKkeydel(core);
                inf = idata->inf;
                if (!inf)
                    return r;
                inf->jmode = 0;
            }
            if (r == 0) {
                int n = cols(inf->text);
                int c = cp < 0 ? n : cp;
                if (c > n)
                    c = n;
                /* within the shown columns once the field was laid out */
                if (inf->cl > 0 && c > inf->dp + inf->cl)
                    c = inf->dp + inf->cl;
                inf->cp = c;
                TKidcpadj(core, idata);
            }
        }
        if (r == 0 && idata->subb && inf->cf != 1)
            r = guarded_call(core, idata, [&] { return idata->subb(core, idata, mask); });
        if (still_entered(core, idata) && (!root->input || root->input == (QID)idata->event)) {
            inf = idata->inf;
            if (r == 0 && editable) {
                bool had = root->input == (QID)idata->event;
                root->input = (QID)idata->event;
                root->incore = core;
                if (!had) {
                    int c = inf->cp;
                    TKidform(idata);
                    inf->cp = c;
                    clamp_caret(idata);
                }
                idata->flg = 1;
                inf->mode = root->im;
                inf->flg = 0;
                clear_selection(inf);
                TKidcpadj(core, idata);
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
        if (idata->flg != 1)
            return 0;
        char *pending = NULL;
        front_end(core, inf, true, &pending);
        if (pending) {
            if (put_text(core, idata, pending) > 0)
                inf->flg = 1;
            free(pending);
        }
        TKidbak(idata);
        int modified = inf->flg;
        if (inf->flg) {
            int r = TKidchk(idata);
            if (r == 0)
                r = TKidchng(idata);
            if (r != 0) {
                bell(core);
                return r;
            }
            inf->flg = 0;
        }
        clear_selection(inf);
        idata->flg = 0;
        root->input = NULL;
        root->incore = NULL;
        redraw(core, idata);
        int r = 0;
        if (((type != 225 && type != 0) || KTisub == 1) && idata->sube && inf->cf != 1)
            r = guarded_call(core, idata,
                             [&] { return idata->sube(core, idata, type, inf->text); });
        if (still_entered(core, idata)) {
            inf = idata->inf;
            if (r == 0) {
                if (idata->flg != 1) {
                    TKidform(idata);
                    inf->dp = 0;
                    redraw(core, idata);
                    if (KTinoff)
                        KTinoff(core, (Ktobj *)idata);
                }
                TKidupdate(core, idata);
            } else if (r == 0x12345679) {
                r = KTerror;
                KTerror = 0;
            } else if (r < 0) {
                restore(idata);
                kit::field::keep_input(core, idata, modified, redraw);
                return r;
            }
        } else if (r == 0x12345679) {
            r = KTerror;
            KTerror = 0;
        }
        if (r == 0x12345678)
            r = 0;
        return r;
    }

    if (mode == -1) {
        if (idata->flg != 1)
            return 0;
        char *pending = NULL;
        front_end(core, inf, false, &pending);
        clear_selection(inf);
        idata->flg = 0;
        if (root->input == (QID)idata->event) {
            root->input = NULL;
            root->incore = NULL;
        }
    }
    return 0;
}

/*
 * TKidcp --
 *      The caret column into *cp, -1 when the field does not hold the
 *      input.  0, or -1 for an object that is no data field or has no
 *      runtime record.
 */
int TKidcp(Ktidata *idata, int *cp)
{
    if (!idata || !is_field(idata) || !idata->inf)
        return -1;
    if (cp)
        *cp = idata->flg == 1 ? idata->inf->cp : -1;
    return 0;
}

/*
 * TKiddata --
 *      The field's variable as a double: an int for types 0 to 2, a float
 *      for 3 to 5.  0 on success; 8 when the field is not entered; 6 for
 *      the other types, which hold no number.
 */
int TKiddata(Ktidata *idata, double *value)
{
    if (!idata || !idata->hed.id)
        return 8;
    if (!idata->data || idata->type < 0 || idata->type > 5)
        return 6;
    if (idata->type <= 2)
        *value = (double)*idata->data;
    else
        *value = (double)*(float *)idata->data;
    return 0;
}

/*
 * TKchidata --
 *      The application changed the variable: the text is formatted again
 *      (also while the field holds the input, the caret kept inside it),
 *      the field redrawn and its dependents recalculated.
 */
void TKchidata(Ktcore *core, Ktidata *idata)
{
    settle_field(idata);
    if (!core || !usable(idata))
        return;
    if (!idata->inf) {
        TKidinf(core, 0, idata);
    } else {
        catch_up(core, idata);
        TKidform(idata);
        clear_selection(idata->inf);
        clamp_caret(idata);
        TKidcpadj(core, idata);
    }
    redraw(core, idata);
    TKchdraw(core);
    TKidupdate(core, idata);
}

/* ------------------------------------------------------------------ */
/* Editing                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKidins --
 *      Insert text at the caret.  What does not fit into the capacity is
 *      cut (whole characters; the caller rings the bell when the result is
 *      short of the text); the text already in the field is kept.  The caret moves past the insertion, the field is
 *      marked modified and its selection cleared.  Returns the bytes
 *      inserted.
 */
int TKidins(Ktcore *core, Ktidata *idata, char *text)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!inf || !inf->text || !text)
        return 0;
    char *t = inf->text;
    Measure *m = measured(inf);
    int room = inf->tl - (m ? m->cols : cols(t));
    int nb = TKctext(text, room > 0 ? room : 0);
    if (nb > 0) {
        int c = 0;
        int at = m ? text_byte_at(inf, inf->cp, 0, &c) : byte_at(t, inf->cp);
        size_t len = m ? (size_t)m->bytes : strlen(t);
        memmove(t + at + nb, t + at, len - (size_t)at + 1);
        memcpy(t + at, text, (size_t)nb);
        int w = col_of(text, nb);
        inf->cp += w;
        if (m)
            measure_insert(inf, at, c, nb, w);
    }
    inf->flg = 1;
    clear_selection(inf);
    TKidcpadj(core, idata);
    return nb;
}

/*
 * TKidrep --
 *      Overwrite at the caret: the new text replaces the characters its
 *      width covers (whole characters), the rest follows; text beyond the
 *      capacity is cut.  Caret, modified flag and selection
 *      as for TKidins.  Returns the bytes written.
 */
int TKidrep(Ktcore *core, Ktidata *idata, char *text)
{
    Ktidinf *inf = idata ? idata->inf : NULL;
    if (!inf || !inf->text || !text)
        return 0;
    char *t = inf->text;
    int room = inf->tl - inf->cp;
    int nb = TKctext(text, room > 0 ? room : 0);
    if (nb > 0) {
        int n = col_of(text, nb);
        int at = byte_at(t, inf->cp);
        /* the characters after the caret that n columns cover */
        int end = at, covered = 0;
        while (t[end] && covered < n) {
            covered += char_cols(t + end);
            end += char_bytes(t + end);
        }
        std::string out = std::string(t, (size_t)at) + std::string(text, (size_t)nb) + (t + end);
        int keep = TKctext(&out[0], inf->tl);
        out.resize((size_t)keep);
        measure_drop(inf);
        memset(t, 0, (size_t)text_size(inf->tl, idata->type));
        memcpy(t, out.data(), out.size());
        inf->cp += n;
    }
    inf->flg = 1;
    clear_selection(inf);
    TKidcpadj(core, idata);
    return nb;
}

namespace {

/* Delete with BS (8) or Del (127). */
void TKcdel(Ktcore *core, Ktidata *f, int code)
{
    Ktidinf *inf = f->inf;
    char *t = inf->text;
    inf->flg = 1;
    if (code == 8) {
        if (inf->cp <= 0) {
            bell(core);
            return;
        }
        inf->cp = text_snap(inf, inf->cp - 1, 0);
    }
    int c = 0;
    int at = text_byte_at(inf, inf->cp, 0, &c);
    if (!t[at]) {
        bell(core);
        return;
    }
    int n = char_bytes(t + at), w = char_cols(t + at);
    Measure *m = measured(inf);
    memmove(t + at, t + at + n, (m ? (size_t)(m->bytes - at - n) : strlen(t + at + n)) + 1);
    if (m)
        measure_delete(inf, at, c, n, w);
    clear_selection(inf);
    TKidcpadj(core, f);
    redraw(core, f);
}

/* Caret left (252) or right (254). */
void TKcmove(Ktcore *core, Ktidata *f, int code)
{
    Ktidinf *inf = f->inf;
    const char *t = inf->text;
    if (code == 252) {
        if (inf->cp <= 0) {
            bell(core);
            return;
        }
        inf->cp = snap(t, inf->cp - 1);
    } else {
        const char *p = t + byte_at(t, inf->cp);
        if (!*p || inf->cp >= inf->tl - 1) {
            bell(core);
            return;
        }
        inf->cp += char_cols(p);
    }
    TKidcpadj(core, f);
    redraw(core, f);
}

/* One typed character. */
void TKankin(Ktcore *core, Ktidata *f, int code)
{
    Ktidinf *inf = f->inf;
    inf->flg = 1;
    char s[4] = {0, 0, 0, 0};
    if (KTwchar != 0 && ismoji((unsigned char)code) != 0) {
        s[0] = (char)0x8E;
        s[1] = (char)code;
    } else {
        s[0] = (char)code;
    }
    if (TKicchk(f->type, s) != 0) {
        bell(core);
        return;
    }
    if (put_text(core, f, s) > 0)
        typed_redraw(core, f);
}

int toggle_mode(Ktcore *core, Ktidata *f)
{
    Ktidinf *inf = f->inf;
    inf->mode = inf->mode == 0 ? 1 : 0;
    core->root->im = inf->mode;
    redraw(core, f);
    return 0;
}

/* Insert committed text from the front end or the cut buffer: filtered
   as a whole; 0, or -1 (bell) when refused. */
int take_text(Ktcore *core, Ktidata *f, char *text)
{
    if (!text || !*text)
        return 0;
    if (TKicchk(f->type, text) != 0) {
        bell(core);
        return -1;
    }
    if (put_text(core, f, text) <= 0)
        return -1;
    f->inf->flg = 1;
    redraw(core, f);
    return 0;
}

bool end_code(int code)
{
    return code == 9 || code == 11 || code == 13 || code == 27 || code == 253 || code == 255;
}

/* Keys while Japanese input is off. */
int TKinank(Ktcore *core, Ktidata *f, int code)
{
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xDF)) {
        TKankin(core, f, code);
        return 0;
    }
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
        if (r < 0)
            bell(core);
        else if (im_open(core) && TKxicfocus) {
            Geo g = geo(core, f);
            TKxicfocus(core, g.x, g.y, g.w, g.h, f->inf->cx, f->inf->cy, f->font, f->fc, f->bc);
        }
        redraw(core, f);
        return r;
    }
    case 4:
        return 0;
    case 8: case 127:
        TKcdel(core, f, code);
        return 0;
    case 252: case 254:
        TKcmove(core, f, code);
        return 0;
    default:
        if (end_code(code))
            return TKswid(core, 0, f, 0, 0, code);
        bell(core);
        return 0;
    }
}

/* Keys while Japanese input is on: the front end first. */
int TKinknj(Ktcore *core, Ktidata *f, int code)
{
    char *buff = NULL;
    int r = front_key(core, f, code, &buff);
    if (r < 0) {
        free(buff);
        bell(core);
        return r;
    }
    if (r == 0) {
        if (buff) {
            if (put_text(core, f, buff) > 0)
                f->inf->flg = 1;
            free(buff);
        }
        redraw(core, f);
        return 0;
    }
    free(buff);
    switch (r) {
    case 1:
        return toggle_mode(core, f);
    case 8: case 127:
        TKcdel(core, f, r);
        return 0;
    case 252: case 254:
        TKcmove(core, f, r);
        return 0;
    default:
        if (end_code(r)) {
            if (im_open(core) && TKximlevel && TKximlevel() == 1) {
                bell(core);
                return 0;
            }
            return TKswid(core, 0, f, 0, 0, r);
        }
        return TKinank(core, f, code);
    }
}

}  // namespace

/*
 * TKevidata --
 *      One toolkit key code for the field that holds the input: to the
 *      Japanese front end while it is on in the field, else edited here.
 *      1 for a field without capacity or runtime record; else the
 *      handler's result.
 */
int TKevidata(Ktcore *core, int code, Ktevid *evid, unsigned int state)
{
    (void)state;
    if (!core || !evid || !evid->idata)
        return 1;
    Ktidata *f = evid->idata;
    if (f->c <= 0 || !f->inf)
        return 1;
    if (!f->inf->text) {
        bell(core);
        return 0;
    }
    int c = code & 0xFF;
    if (deferred.f && !(deferred.f == f && f->inf->jmode == 0 &&
                        ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xDF))))
        draw_deferred();
    int r = f->inf->jmode == 0 ? TKinank(core, f, code & 0xFF) : TKinknj(core, f, code & 0xFF);
    if (panel_open(core))
        TKchdraw(core);
    return r;
}

/* ------------------------------------------------------------------ */
/* Pointer and selection                                               */
/* ------------------------------------------------------------------ */

namespace {

bool near_press(Ktidinf *inf, int fw, int fh, int x, int y)
{
    int dx = x - inf->ox, dy = y - inf->oy;
    return (dx < 0 ? -dx : dx) <= fw / 2 && (dy < 0 ? -dy : dy) <= fh / 2;
}

}  // namespace

/*
 * TKptidata --
 *      A press, release or motion on the field's area.  A press anchors a
 *      selection; dragging with button 1 selects (not in a password
 *      field, nor under a copy lock); a click puts the caret under the
 *      pointer and gives the field the input (button 2 in a field that
 *      holds it pastes cut buffer 0 first, unless pasting is locked); the
 *      release of a drag makes the field the selection owner and stores
 *      the selected text in cut buffer 0.  0 or the switch's result.
 */
int TKptidata(Ktcore *core, XEvent *event, Ktevid *evid)
{
    if (!core || !event || !evid || !evid->idata || !evid->idata->inf)
        return 0;
    Ktidata *f = evid->idata;
    Ktidinf *inf = f->inf;
    Ktroot *root = core->root;
    if (TKwheel < 0)
        TKwheel = getenv("KTWHEEL") ? 1 : 0;
    int fw, fh;
    cell(core, f, &fw, &fh);
    int pm = root->pm;
    switch (event->type) {
    case ButtonPress: {
        XButtonEvent *ev = &event->xbutton;
        if (kit::field::button_mask(ev->button, TKwheel == 1) == 0)
            return 0;
        inf->ox = ev->x;
        inf->oy = ev->y;
        inf->bcp = TKidcpcal(core, f, ev->x);
        clear_selection(inf);
        if (inf->jmode > 0) {
            front_reset(core, inf);
            redraw(core, f);
        }
        return 0;
    }
    case MotionNotify: {
        XMotionEvent *ev = &event->xmotion;
        if ((ev->state & 0x700) != 0x100 || pm == 1 || pm == 3 || f->type == 50)
            return 0;
        if (near_press(inf, fw, fh, ev->x, ev->y)) {
            clear_selection(inf);
        } else {
            if (root->aobj && root->aobj != (Ktobj *)f)
                TKareaoff(root);
            int col = TKidcpcal(core, f, ev->x);
            inf->scp = col < inf->bcp ? col : inf->bcp;
            inf->ecp = col < inf->bcp ? inf->bcp : col;
        }
        if (inf->text[0]) {
            redraw(core, f);
            TKchdraw(core);
        }
        return 0;
    }
    case ButtonRelease: {
        XButtonEvent *ev = &event->xbutton;
        bool click = near_press(inf, fw, fh, ev->x, ev->y) || pm == 1 || pm == 3;
        if (click) {
            int mask = kit::field::button_mask(ev->button, TKwheel == 1);
            if (mask == 0)
                return 0;
            int col = TKidcpcal(core, f, ev->x);
            bool held = f->flg == 1 && holds_input(core, f);
            if (held && ev->button == 2 && pm != 1 && pm != 2) {
                std::vector<char> buf;
                if (kit::field::fetch_cut_buffer(core->dis, &buf)) {
                    inf->cp = col;
                    if (take_text(core, f, buf.data()) == 0)
                        col = inf->cp;
                }
                if (KTiend == 1) {
                    TKchdraw(core);
                    return 0;
                }
            }
            int r = TKswid(core, 1, f, col, mask, 0);
            if (held && f->inf)
                f->inf->flg = 1;
            return r;
        }
        if (ev->button == 1 && pm != 1 && pm != 3 && inf->scp >= 0 && f->type != 50) {
            root->acore = core;
            root->aobj = (Ktobj *)f;
            const char *t = inf->text;
            int from = byte_at(t, inf->scp);
            int to = byte_at(t, inf->ecp);
            to += char_bytes(t + to);
            if (to > from)
                XStoreBytes(core->dis, t + from, to - from);
        }
        return 0;
    }
    default:
        return 0;
    }
}

/*
 * TKidaoff --
 *      Another object takes the selection: the field's selection is
 *      cleared and the field redrawn.
 */
void TKidaoff(Ktcore *core, Ktidata *idata)
{
    if (!core || !usable(idata) || !idata->inf || idata->inf->scp < 0)
        return;
    clear_selection(idata->inf);
    redraw(core, idata);
    TKchdraw(core);
}

/* ------------------------------------------------------------------ */
/* What the text-entry fields share                                    */
/* ------------------------------------------------------------------ */

namespace kit {

/*
 * jp_reset --
 *      Reset the conversion running in a field that takes the input
 *      again: code input off (end hook), a fresh conversion state, jmode
 *      1; with the built-in conversion the status line's text is drawn
 *      again, or with show the status line is shown again (made when the
 *      field has none, for obj).  With an input method only jmode is set.
 */
void jp_reset(Ktcore *core, Ktjpinf *inf, Ktobj *obj, bool show)
{
    if (!inf)
        return;
    if (inf->jmode == 4 && TKcosub)
        TKcosub(core, 0);
    bool im = core && core->root && core->root->xim;
    if (!im && inf->jpn)
        TKjpn_init(inf->jpn);
    inf->jmode = 1;
    if (im)
        return;
    if (show) {
        if (TKjpstat)
            TKjpstat(core, 0, inf, obj);
    } else if (inf->jstat && TKjpschg) {
        TKjpschg(inf->jstat);
    }
}

/*
 * jp_key --
 *      Hand a key of the field obj to the front end: the input method's
 *      when one is open, else the built-in conversion.  Its answer, with
 *      committed text in *buff (a new string, else NULL); -1 (refused)
 *      while the build has no front end.
 */
int jp_key(Ktcore *core, Ktobj *obj, int code, Ktjpinf *inf, char **buff)
{
    *buff = NULL;
    if (core && core->root && core->root->xim) {
        if (!TKximinput)
            return -1;
        return TKximinput(core, obj, code, inf, buff);
    }
    if (!TKjpinput)
        return -1;
    return TKjpinput(core, obj, code, inf, buff);
}

/*
 * jp_end --
 *      End the Japanese input of a field that gives up the keyboard: code
 *      input off, the input method's pre-edit text or the built-in
 *      conversion's pending clauses taken (handed back in *pending, to be
 *      freed, when commit is set; else discarded), the status line removed
 *      and the conversion state ended and freed; jmode 0.
 */
void jp_end(Ktcore *core, Ktjpinf *inf, bool commit, char **pending)
{
    *pending = NULL;
    if (!inf || inf->jmode == 0)
        return;
    if (inf->jmode == 4 && TKcosub)
        TKcosub(core, 0);
    if (core && core->root && core->root->xim) {
        char *t = NULL;
        if (TKximoff)
            TKximoff(core, &t);
        if (commit)
            *pending = t;
        else
            free(t);
        inf->jmode = 0;
        return;
    }
    if (commit && TKjpdlen && TKjpdata && TKjpdlen(inf) > 0)
        TKjpdata(inf, pending);
    inf->jmode = 0;
    if (TKjpstat)
        TKjpstat(core, 1, inf, NULL);
    if (inf->jpn) {
        if (TKjpn)
            TKjpn(3, inf->jpn);
        free(inf->jpn);
        inf->jpn = NULL;
    }
}

/*
 * jp_clauses --
 *      The display texts of the pending clauses of the built-in
 *      conversion, one string per clause; none with an input method or
 *      while nothing is typed.
 */
std::vector<std::string> jp_clauses(Ktcore *core, Ktjpinf *inf)
{
    std::vector<std::string> out;
    Wjpn *jpn = inf ? inf->jpn : NULL;
    if (!inf || inf->jmode < 2 || inf->jmode > 4 || (core && core->root && core->root->xim) ||
        !jpn || !jpn->bun)
        return out;
    for (int i = 0; i < jpn->ct_bun && i < TK_JPN_BUNSETU; i++) {
        const bunsetu &b = jpn->bun->bun[i];
        out.push_back(b.deststr && b.destlen > 0 ? std::string(b.deststr, (size_t)b.destlen)
                                                 : std::string());
    }
    return out;
}

/*
 * caret_cell --
 *      Draw the caret cell at (x, y), w x h, holding the character text
 *      (len bytes, " " at the end of a text).  Mode 0 the caret: in
 *      insert mode the character normally with a box in fc (reversed with
 *      a box in bc inside a selection), in replace mode reversed without
 *      box (normally with a box in fc inside a selection).  Mode 1 puts
 *      the character back in its normal or selected look.
 */
void caret_cell(Ktcore *core, int mode, bool insert, bool insel, char *fc, char *bc, int x,
                int y, int w, int h, int font, const char *text, int len)
{
    std::string ch(text, (size_t)len);
    if (mode == 1) {
        TKwtext(core, insel ? 2 : 1, fc, bc, x, y, font, &ch[0], len);
        return;
    }
    TKwtext(core, insert == insel ? 2 : 1, fc, bc, x, y, font, &ch[0], len);
    if (insert)
        box(core, insel ? bc : fc, x, y, w, h);
    else if (insel)
        box(core, fc, x, y, w, h);
}

}  // namespace kit
