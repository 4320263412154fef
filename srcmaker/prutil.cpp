/*
 * prutil.cpp - srcmaker's utility layer: the status texts and their
 * printer, the counted lists with their look cursor, allocation with a
 * status, extension handling of file names and relative paths between
 * directories.
 */
#include "srcmaker.h"
#include "srcmaker_int.h"

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

Q_HEAD bf_headinfc, bf_headinfd, bf_headinfi;

namespace {

struct StatusText {
    int         lo, hi;
    const char *text;
};

/* Status codes and their texts, printed exactly as they stand. */
const StatusText tb_status[] = {
    {-5, -5, "MALLOC ERR"},
    {-10, -10, "WINDOW TYPE NOT FOUND"},
    {-11, -11, "ENTRY DATA TABLE TYPE NOT FOUND"},
    {-21, -21, "INPUT FILE OPEN ERR"},
    {-31, -31, "INPUT FILE OPEN ERR"},
    {-41, -41, "INPUT FILE OPEN ERR"},
    {-22, -22, "DATA READ { DATA ERR"},
    {-24, -23, "DATA READ } DATA ERR"},
    {-34, -32, "DATA READ TYPE CHECK ERR"},
    {-47, -42, " DATA READ SAVE CHECK ERR"},
    {-50, -50, "DATA SAVE SAME CHK ERR"},
    {-100, -100, "DATA LOOK QUE ERR "},
    {-101, -101, "FILE OPEN ERR"},
    {-111, -111, "FILE OPEN ERR"},
    {-112, -112, "ILLEGAL PRM ERR "},
    {-113, -113, "USR DEFINE FILE ILLEGAL DATA "},
    {-120, -120, "ID TYPE NOT FOUND"},
    {-121, -121, "DIR OPEN ERROR"},
    {-124, -122, "MAIN PANEL OPEN ERROR"},
    {-130, -130, "PATH&NAME SYMBOLS NOT FOUND"},
    {1, 1, "PRM COUNT ERR "},
    {2, 2, "ILLEGAL PRM ERR "},
    {3, 3, "INPUT FILE OPEN ERR"},
    {4, 4, "OUTPUT FILE OPEN ERR"},
};

}  // namespace

/*
 * PR_err_text --
 *      The text of a status code; "DEFAULT case DATA ERROR " for a code
 *      without one.
 */
const char *PR_err_text(int no)
{
    for (const StatusText &s : tb_status)
        if (no >= s.lo && no <= s.hi)
            return s.text;
    return "DEFAULT case DATA ERROR ";
}

/*
 * PR_err_msg --
 *      Prints one status line on standard output.
 */
void PR_err_msg(int no)
{
    printf("BrevixUtility ERRNO==> %d %s \n", no, PR_err_text(no));
    fflush(stdout);
}

/* ---------------------------------------------------------------- lists */

/*
 * PR_initq --
 *      Empties a list, freeing each element's record by list kind (1 the
 *      design-file rows, 2 the directory rows, 3 the selection).  The
 *      display objects are freed without being removed from any panel.
 */
int PR_initq(int flag, Q_HEAD *head)
{
    if (head->cnt <= 0) {
        head->top = head->end = head->look = NULL;
        head->cnt = 0;
        return 0;
    }
    head->look = NULL;
    while (head->cnt > 0) {
        void *d = NULL;
        head->look = NULL;
        if (PR_deq(head, &d) != 0)
            break;
        if (!d)
            continue;
        if (flag == 1) {
            Q_REC_INFC *r = (Q_REC_INFC *)d;
            PR_free(r->path, "infc path");
            PR_free(r->name, "infc name");
            PR_free(r->s1dt, "infc s1dt");
            PR_free(r->s1rt, "infc s1rt");
            PR_free(r->s1bt, "infc s1bt");
            PR_free(r->s3bt, "infc s3bt");
        } else if (flag == 2) {
            Q_REC_INFD *r = (Q_REC_INFD *)d;
            PR_free(r->path, "infd path");
            PR_free(r->name, "infd name");
            PR_free(r->s1dt, "infd s1dt");
            PR_free(r->s1rt, "infd s1rt");
            PR_free(r->s1bt, "infd s1bt");
        } else if (flag == 3) {
            Q_REC_INFI *r = (Q_REC_INFI *)d;
            PR_free(r->path, "infi path");
            PR_free(r->name, "infi name");
        }
        PR_free(d, "record");
    }
    head->top = head->end = head->look = NULL;
    head->cnt = 0;
    return 0;
}

/*
 * PR_enq --
 *      Appends an element for data at the end of the list.  Returns 0 or
 *      the allocation status.
 */
int PR_enq(int mode, Q_HEAD *head, void *data)
{
    (void)mode;
    Q_RECORD *e;
    int st = PR_malloc((void **)&e, sizeof *e, "queue element");
    if (st != 0)
        return st;
    e->dat = data;
    e->back = head->end;
    e->next = NULL;
    if (head->end)
        head->end->next = e;
    else
        head->top = e;
    head->end = e;
    head->cnt++;
    return 0;
}

/*
 * PR_lookq --
 *      Moves the cursor (1 forward, -1 back, 0 stay; from an unset cursor
 *      the top, the end and the top) and yields its record.  -100 for an
 *      empty list or a cursor that ran off an end (the cursor is then
 *      unset).
 */
int PR_lookq(int mode, Q_HEAD *head, void **data)
{
    if (head->cnt <= 0 || !head->top)
        return -100;
    Q_RECORD *e = head->look;
    if (mode == 1)
        e = e ? e->next : head->top;
    else if (mode == -1)
        e = e ? e->back : head->end;
    else if (!e)
        e = head->top;
    head->look = e;
    if (!e)
        return -100;
    if (data)
        *data = e->dat;
    return 0;
}

/*
 * PR_deq --
 *      Removes the element under the cursor (the top when unset) and
 *      yields its record; the cursor moves to the following element, or
 *      the preceding one when the last was removed.  -100 when empty.
 */
int PR_deq(Q_HEAD *head, void **data)
{
    if (head->cnt <= 0 || !head->top)
        return -100;
    Q_RECORD *e = head->look ? head->look : head->top;
    if (data)
        *data = e->dat;
    if (e->back)
        e->back->next = e->next;
    else
        head->top = e->next;
    if (e->next)
        e->next->back = e->back;
    else
        head->end = e->back;
    head->look = e->next ? e->next : e->back;
    free(e);
    head->cnt--;
    if (head->cnt == 0)
        head->top = head->end = head->look = NULL;
    return 0;
}

/* ---------------------------------------------------------------- memory */

/*
 * PR_malloc --
 *      Zero-filled allocation into *p.  -102 for a null destination or a
 *      negative size; -5 (after a message) when the allocation fails.
 */
int PR_malloc(void **p, int size, const char *tag)
{
    (void)tag;
    if (!p || size < 0)
        return -102;
    void *m = calloc(1, size > 0 ? (size_t)size : 1);
    if (!m) {
        printf("<< Can not Memory allocate(%d size) >>\n", size);
        fflush(stdout);
        *p = NULL;
        return -5;
    }
    *p = m;
    return 0;
}

int PR_free(void *p, const char *tag)
{
    (void)tag;
    if (p)
        free(p);
    return 0;
}

/* ---------------------------------------------------------------- names */

/*
 * PR_name_schk --
 *      Looks at the text from the last "." of name: 1 for ".inf" (flag 0
 *      or 1) or ".c" (flag 0 or 2), -1 for any other, 0 without a ".".
 *      *dot gets the position of that "." or NULL.
 */
int PR_name_schk(int flag, char *name, char **dot)
{
    char *d = strrchr(name, '.');
    if (dot)
        *dot = d;
    if (!d)
        return 0;
    if ((flag == 0 || flag == 1) && strcmp(d, ".inf") == 0)
        return 1;
    if ((flag == 0 || flag == 2) && strcmp(d, ".c") == 0)
        return 1;
    return -1;
}

/*
 * PR_infi_symset --
 *      Replaces the extension of name in place: the text from its last "."
 *      is cut, then ".o", ".c", ".h" or nothing (flag 0 to 3) appended.
 */
void PR_infi_symset(int flag, char *name)
{
    char *d = strrchr(name, '.');
    if (d)
        *d = '\0';
    static const char *const ext[] = {".o", ".c", ".h", ""};
    if (flag >= 0 && flag <= 3)
        strcat(name, ext[flag]);
}

std::string sm::symset(int flag, const std::string &name)
{
    std::string s = name;
    size_t d = s.rfind('.');
    if (d != std::string::npos)
        s.erase(d);
    static const char *const ext[] = {".o", ".c", ".h", ""};
    if (flag >= 0 && flag <= 3)
        s += ext[flag];
    return s;
}

/* ---------------------------------------------------------------- paths */

namespace {

/* The components of a directory path: each begins at a "/" and runs to
   the next one.  Trailing "/" characters are dropped first (so "/a/b/" is
   /a/b and "/" has no component); text before the first "/" belongs to
   no component. */
std::vector<std::string> components(std::string p)
{
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p == "/")
        p.clear();
    std::vector<std::string> c;
    size_t i = p.find('/');
    while (i != std::string::npos) {
        size_t j = p.find('/', i + 1);
        c.push_back(p.substr(i, j == std::string::npos ? std::string::npos : j - i));
        i = j;
    }
    return c;
}

}  // namespace

/*
 * sm::chgpath --
 *      The path of directory to relative to directory from: "." for the
 *      same directory (result 0), else "." or ".." steps followed by the
 *      rest of to (result -1).
 */
int sm::chgpath(const std::string &from, const std::string &to, std::string *out)
{
    std::vector<std::string> k = components(from), t = components(to);
    size_t i = 0;
    while (i < k.size() && i < t.size() && k[i] == t[i])
        i++;
    std::string rest;
    for (size_t j = i; j < t.size(); j++)
        rest += t[j];
    if (i == k.size()) {
        *out = "." + rest;
        return i == t.size() ? 0 : -1;
    }
    *out = "..";
    for (size_t j = 1; j < k.size() - i; j++)
        *out += "/..";
    *out += rest;
    return -1;
}

/*
 * PR_chgpath --
 *      Writes the relative path from directory from to directory to into
 *      out; 0 when they are the same directory, -1 otherwise.  chk 0: the
 *      caller knows they are the same, out becomes ".".
 */
int PR_chgpath(int chk, const char *from, const char *to, char *out)
{
    out[0] = '\0';
    if (chk == 0) {
        strcpy(out, ".");
        return 0;
    }
    std::string r;
    int st;
    try {
        st = sm::chgpath(from, to, &r);
    } catch (...) {
        return -1;
    }
    memcpy(out, r.c_str(), r.size() + 1);
    return st;
}
