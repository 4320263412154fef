/*
 * prscan.cpp - the design-file scanner: three line passes over a design
 * text file (structure, kinds, names) give the window's name, its notify
 * callbacks and the callbacks of its interactive objects with their kind
 * and slot; a fourth step marks repeated and conflicting names.
 */
#include "srcmaker.h"
#include "srcmaker_int.h"

#include <stdlib.h>
#include <string.h>

namespace {

/* The recognised block kinds, searched in this order (so "KOTABLE2" is
   found before "KOTABLE" is tried).  INPUT and DATA2 carry callbacks too
   and close the table. */
const TKU_typedat tb_typedat[] = {
    {0, 7, 0, 6, "WINDOW"},
    {11, 2, 1, 6, "KOBUTN"},
    {18, 2, 1, 7, "KOITEXT"},
    {24, 2, 1, 7, "KONTEXT"},
    {22, 2, 0, 7, "KOIDATA"},
    {32, 2, 0, 7, "KODATA3"},
    {29, 1, 0, 6, "KOLIST"},
    {13, 1, 0, 6, "KOSBAR"},
    {14, 1, 0, 6, "KOPOIT"},
    {15, 1, 0, 6, "KOMOVE"},
    {16, 1, 0, 6, "KOMENU"},
    {25, 2, 1, 7, "KONMENU"},
    {31, 3, 0, 8, "KOTABLE2"},
    {21, 2, 0, 7, "KOTABLE"},
    {12, 2, 0, 7, "KOINPUT"},
    {28, 2, 0, 7, "KODATA2"},
};

/* Lines are read in pieces of at most 255 bytes; a later piece of a long
   line is scanned as a line of its own but is never a "{" or "}" line. */
struct LineReader {
    FILE *fp;
    char  buf[256];
    bool  cont = false;   /* this piece continues a longer line */
    bool  more = false;   /* the previous piece had no line end */

    explicit LineReader(FILE *f) : fp(f) { rewind(fp); }
    bool Next()
    {
        if (!fgets(buf, sizeof buf, fp))
            return false;
        cont = more;
        size_t n = strlen(buf);
        more = !(n > 0 && buf[n - 1] == '\n');
        return true;
    }
    bool Open() const { return !cont && buf[0] == '{'; }
    bool Close() const { return !cont && buf[0] == '}'; }
    bool Starts(const char *key) const { return strncmp(buf, key, strlen(key)) == 0; }
};

/* The tb_typedat row of a :Type line's value (column 24), -1 if none. */
int kind_of(const char *line)
{
    if (strlen(line) < 24)
        return -1;
    const char *v = line + 24;
    for (int i = 0; i < tb_type.entsu; i++)
        if (strncmp(v, tb_typedat[i].tdata, tb_typedat[i].suu) == 0)
            return i;
    return -1;
}

/* The text between the first two double quotes of a line. */
bool quoted(const char *line, std::string *name)
{
    const char *a = strchr(line, '"');
    if (!a)
        return false;
    const char *b = strchr(a + 1, '"');
    if (!b)
        return false;
    name->assign(a + 1, b - a - 1);
    return true;
}

/* A growing symbol list ended by a record whose errfg is 0. */
struct SymList {
    TKU_save *rec = nullptr;
    int       cnt = 0, cap = 0;

    int Init(int slots)
    {
        cap = slots + 1;
        return PR_malloc((void **)&rec, (int)(cap * sizeof(TKU_save)), "symbol list");
    }
    int Add(int type, int flag, int mode, const std::string &name)
    {
        if (!sm::is_identifier(name))
            return -42;
        if (cnt + 1 >= cap) {
            int ncap = cap * 2;
            TKU_save *n = (TKU_save *)realloc(rec, ncap * sizeof(TKU_save));
            if (!n) {
                printf("<< Can not Memory allocate(%d size) >>\n", (int)(ncap * sizeof(TKU_save)));
                return -5;
            }
            memset(n + cap, 0, (ncap - cap) * sizeof(TKU_save));
            rec = n;
            cap = ncap;
        }
        TKU_save &r = rec[cnt++];
        r.errfg = 1;
        r.type = type;
        r.flag = flag;
        r.mode = mode;
        memcpy(r.sym, name.c_str(), name.size() + 1);
        rec[cnt].errfg = 0;
        return 0;
    }
};

/* Window notify keywords and their kinds 1 to 6. */
const char *const tb_notify[] = {"    :NotifyKEXIT", "    :NotifyKMESG", "    :NotifyKEVNT",
                                 "    :NotifyKKEY",  "    :NotifyKXEV",  "    :NotifyKVABL"};

}  // namespace

void sm::symerr(const char *text, const char *sym)
{
    printf("\nBrevix Utility SYMBOL DUP ERROR\n");
    printf("%s  symbol==>%s \n", text, sym);
}

const TKU_type tb_type = {(int)(sizeof tb_typedat / sizeof tb_typedat[0]), tb_typedat};

/*
 * pr_filesu_read --
 *      Structure pass: the number of complete blocks, or -22, -23, -24.
 */
int pr_filesu_read(FILE *fp)
{
    LineReader in(fp);
    bool inside = false;
    int blocks = 0;
    while (in.Next()) {
        if (!inside) {
            if (in.Open())
                inside = true;
            else
                return in.Close() ? -23 : -24;
        } else if (in.Close()) {
            inside = false;
            blocks++;
        } else if (in.Open()) {
            return -22;
        }
    }
    return blocks;
}

/*
 * pr_file_typeget --
 *      Kind pass: the total callback slot count of the recognised blocks,
 *      or -32, -33, -34.
 */
int pr_file_typeget(FILE *fp)
{
    LineReader in(fp);
    enum { OUTSIDE, OPENED, INSIDE } state = OUTSIDE;
    int slots = 0;
    while (in.Next()) {
        switch (state) {
        case OUTSIDE:
            if (!in.Open())
                return -32;
            state = OPENED;
            break;
        case OPENED:
            if (in.Open() || in.Close())
                return -33;
            if (in.Starts("    :Type")) {
                int k = kind_of(in.buf);
                if (k >= 0)
                    slots += tb_typedat[k].call;
                state = INSIDE;
            }
            break;
        case INSIDE:
            if (in.Close())
                state = OUTSIDE;
            else if (in.Open())
                return -34;
            break;
        }
    }
    return slots;
}

/*
 * pr_file_saveget --
 *      Name pass: fills *list (allocated here for slots names, grown when
 *      the file names more) and returns the number of records, or -5 or
 *      -42 to -47.  On a name error the list made so far is still given.
 */
int pr_file_saveget(FILE *fp, TKU_save **list, int slots)
{
    SymList syms;
    *list = NULL;
    int st = syms.Init(slots);
    if (st != 0)
        return -5;
    LineReader in(fp);
    enum { OUTSIDE, OPENED, OBJECT, WINDOW, NAMES, SKIPPED } state = OUTSIDE;
    int type = 0, flag = 0, index = 0;
    std::string name;
    while (st == 0 && in.Next()) {
        switch (state) {
        case OUTSIDE:
            if (!in.Open()) {
                st = -43;
                break;
            }
            state = OPENED;
            index = 0;
            break;
        case OPENED: {
            if (in.Open() || in.Close() || !in.Starts("    :Type")) {
                st = -44;
                break;
            }
            int k = kind_of(in.buf);
            if (k < 0) {
                state = SKIPPED;
            } else if (tb_typedat[k].type == 0) {
                state = WINDOW;
            } else {
                state = OBJECT;
                type = tb_typedat[k].type;
                flag = tb_typedat[k].flag;
            }
            break;
        }
        case OBJECT:
            if (in.Starts("    :CallBack")) {
                if (quoted(in.buf, &name))
                    st = syms.Add(type, flag, index, name);
                index++;
            } else if (in.Close()) {
                state = OUTSIDE;
            } else if (in.Open()) {
                st = -45;
            }
            break;
        case WINDOW:
            if (in.Open() || in.Close()) {
                st = -46;
            } else if (in.Starts("    :Label")) {
                if (!quoted(in.buf, &name))
                    st = -46;
                else if ((st = syms.Add(0, 0, 0, name)) == 0)
                    state = NAMES;
            }
            break;
        case NAMES:
            if (in.Starts("    :Notify")) {
                for (int m = 0; m < 6; m++) {
                    if (in.Starts(tb_notify[m])) {
                        if (quoted(in.buf, &name))
                            st = syms.Add(0, 0, m + 1, name);
                        break;
                    }
                }
                if (st != 0)
                    break;
            }
            /* the block's end, as in a skipped block */
            [[fallthrough]];
        case SKIPPED:
            if (in.Close())
                state = OUTSIDE;
            else if (in.Open())
                st = -47;
            break;
        }
    }
    *list = syms.rec;
    return st != 0 ? st : syms.cnt;
}

/*
 * pr_save_datchk --
 *      Marks repeated names 2 and conflicting ones 3 (reported on standard
 *      output), comparing each record with the nearest earlier record of
 *      the same name.  Always 0.
 */
int pr_save_datchk(TKU_save *list)
{
    int n = 0;
    while (list[n].errfg != 0)
        n++;
    for (int k = n - 1; k >= 1; k--) {
        for (int j = k - 1; j >= 0; j--) {
            if (strcmp(list[j].sym, list[k].sym) != 0)
                continue;
            if (list[j].type != list[k].type) {
                sm::symerr("TYPE MISMATCH", list[k].sym);
                list[k].errfg = 3;
            } else if (list[j].mode == list[k].mode || list[k].flag == 1) {
                list[k].errfg = 2;
            } else {
                sm::symerr("Call Back Routine MISMATCH", list[k].sym);
                list[k].errfg = 3;
            }
            break;
        }
    }
    fflush(stdout);
    return 0;
}

/*
 * pr_filedat_read --
 *      Scans an open design file.  Returns the number of symbol records and
 *      the list (ended by errfg 0, freed by the caller), or a status: a
 *      structure or kind error (no list), -5, or a name error (the list is
 *      given all the same).
 */
int pr_filedat_read(FILE *fp, TKU_save **list)
{
    *list = NULL;
    int st = pr_filesu_read(fp);
    if (st < 0)
        return st;
    int slots = pr_file_typeget(fp);
    if (slots < 0)
        return slots;
    st = pr_file_saveget(fp, list, slots);
    if (st < 0)
        return st;
    pr_save_datchk(*list);
    return st;
}
