/*
 * prmain.cpp - the generated main source: title box, includes of the kit
 * and of the chosen designs' headers, the global panel pointers, a main
 * that opens the main design's panel and runs the event loop, a stub for
 * every callback the designs name, and a panel-open routine per included
 * design.  The callback prototypes are one table walked by one writer.
 * A name the source would give twice (its own, a header's, a stub's) is
 * reported and nothing is written.
 */
#include "srcmaker.h"
#include "srcmaker_int.h"

#include <string.h>
#include <sys/time.h>
#include <time.h>

#include <map>
#include <set>
#include <string>
#include <vector>

int fg_sotai = 1;

namespace {

/* ---- callback prototypes: parameter texts written as they stand ---- */

const TKU_data p_button[] = {{"Ktcore ", "*core"}, {"Ktbutn ", "*butn"}, {"int   \t", "event"}};
const TKU_data p_itext[] = {{"Ktcore  ", "*core"}, {"Ktitext ", "*itext"}};
const TKU_data p_ntext[] = {{"Ktcore  ", "*core"}, {"Ktntext ", "*ntext"}};
const TKU_data p_idata0[] = {{"Ktcore  ", "*core"}, {"Ktidata ", "*idata"}, {"int     ", "mask"}};
const TKU_data p_idata1[] = {
    {"Ktcore  ", "*core"}, {"Ktidata ", "*idata"}, {"int     ", "type"}, {"char    ", "*text"}};
const TKU_data p_data30[] = {{"Ktcore  ", "*core"}, {"Ktdata3 ", "*data3"}, {"int     ", "mask"}};
const TKU_data p_data31[] = {
    {"Ktcore  ", "*core"}, {"Ktdata3 ", "*data3"}, {"int     ", "type"}, {"char    ", "*text"}};
const TKU_data p_list[] = {{"Ktcore ", "*core"}, {"Ktlist ", "*list"}, {"int    ", "line"},
                           {"int    ", "id"},    {"int    ", "type"}};
const TKU_data p_sbar[] = {{"Ktcore ", "*core"}, {"int   \t", "bp"}, {"Ktsbar ", "*sbar"}};
const TKU_data p_poit[] = {{"Ktcore ", "*core"}, {"int   \t", "x"}, {"int   \t", "y"},
                           {"int   \t", "event"}, {"Ktpoit ", "*poit"}};
const TKU_data p_move[] = {{"Ktcore ", "*core"}, {"int   \t", "x"}, {"int   \t", "y"}, {"Ktmove ", "*move"}};
const TKU_data p_menu[] = {{"Ktcore ", "*core"}, {"int   \t", "ino"}, {"int   \t", "x"},
                           {"int   \t", "y"},     {"Ktmenu ", "*menu"}};
const TKU_data p_nmenu[] = {{"Ktcore ", "*core"}, {"int    ", "id"}, {"Ktnmenu", "*nmenu"}, {"Ktmpane", "*pane"}};
const TKU_data p_table0[] = {{"Ktcore ", "*core"}, {"Kttable", "*table"}, {"int    ", "line"},
                             {"int    ", "clum"},  {"int    ", "mask"}};
const TKU_data p_table1[] = {{"Ktcore ", "*core"}, {"Kttable", "*table"}, {"int    ", "line"},
                             {"int    ", "clum"},  {"int    ", "type"},   {"char   ", "*text"}};
const TKU_data p_table20[] = {
    {"Ktcore  ", "*core"}, {"Kttable2", "*table2"}, {"int     ", "line"}, {"int     ", "clum"}};
const TKU_data p_table21[] = {{"Ktcore  ", "*core"}, {"Kttable2", "*table2"}, {"int     ", "line"},
                              {"int     ", "clum"},  {"int     ", "mask"}};
const TKU_data p_table22[] = {{"Ktcore  ", "*core"}, {"Kttable2", "*table2"}, {"int     ", "line"},
                              {"int     ", "clum"},  {"int     ", "type"},    {"char    ", "*text"}};
const TKU_data p_kexit[] = {{"Ktcore ", "*core"}};
const TKU_data p_kmesg[] = {{"Ktcore ", "*core"}, {"int    ", "id"}, {"Window ", "wid"}, {"char   ", "*data"}};
const TKU_data p_kevnt[] = {{"Ktcore  ", "*core"}, {"int     ", "type"}, {"Ktconfig", "*info"}};
const TKU_data p_kkey[] = {{"Ktcore ", "*core"}, {"KeySym ", "sym"}, {"int    ", "stat"}};
const TKU_data p_kxev[] = {{"Ktcore ", "*core"}, {"XEvent ", "*event"}};
/* the single-line input and the second-form data field */
const TKU_data p_input0[] = {{"Ktcore  ", "*core"}, {"Ktinput ", "*input"}};
const TKU_data p_input1[] = {{"Ktcore  ", "*core"}, {"Ktinput ", "*input"}, {"int     ", "key"}};
const TKU_data p_data20[] = {{"Ktcore  ", "*core"}, {"Ktdata2 ", "*data2"}, {"int     ", "mask"}};
const TKU_data p_data21[] = {
    {"Ktcore  ", "*core"}, {"Ktdata2 ", "*data2"}, {"int     ", "type"}, {"char    ", "*text"}};

#define PROTO(ret, prm, a) {(int)(sizeof a / sizeof a[0]), ret, prm, a}
const char R5[] = "int     ";
const char R6[] = "int      ";
const TKU_datadr tb_button = PROTO(R5, "(core, butn, event)", p_button);
const TKU_datadr tb_itext = PROTO(R5, "(core, itext)", p_itext);
const TKU_datadr tb_ntext = PROTO(R5, "(core, ntext)", p_ntext);
const TKU_datadr tb_idata0 = PROTO(R5, "(core, idata, mask)", p_idata0);
const TKU_datadr tb_idata1 = PROTO(R5, "(core, idata, type, text)", p_idata1);
const TKU_datadr tb_data30 = PROTO(R5, "(core, data3, mask)", p_data30);
const TKU_datadr tb_data31 = PROTO(R5, "(core, data3, type, text)", p_data31);
const TKU_datadr tb_list = PROTO(R5, "(core, list, line, id, type)", p_list);
const TKU_datadr tb_sbar = PROTO(R5, "(core, bp, sbar)", p_sbar);
const TKU_datadr tb_poit = PROTO(R5, "(core, x, y, event, poit)", p_poit);
const TKU_datadr tb_move = PROTO(R5, "(core, x, y, move)", p_move);
const TKU_datadr tb_menu = PROTO(R5, "(core, ino, x, y, menu)", p_menu);
const TKU_datadr tb_nmenu = PROTO(R5, "(core, id, nmenu, pane)", p_nmenu);
const TKU_datadr tb_table0 = PROTO(R5, "(core, table, line, clum, mask)", p_table0);
const TKU_datadr tb_table1 = PROTO(R5, "(core, table, line, clum, type, text)", p_table1);
const TKU_datadr tb_table20 = PROTO(R6, "(core, table2, line, clum)", p_table20);
const TKU_datadr tb_table21 = PROTO(R6, "(core, table2, line, clum, mask)", p_table21);
const TKU_datadr tb_table22 = PROTO(R6, "(core, table2, line, clum, type, text)", p_table22);
const TKU_datadr tb_kexit = PROTO(R5, "(core)", p_kexit);
const TKU_datadr tb_kmesg = PROTO(R5, "(core,id,wid,data)", p_kmesg);
const TKU_datadr tb_kevnt = PROTO(R5, "(core,type,info)", p_kevnt);
const TKU_datadr tb_kkey = PROTO(R5, "(core,sym,stat)", p_kkey);
const TKU_datadr tb_kxev = PROTO(R5, "(core,event)", p_kxev);
const TKU_datadr tb_kvabl = PROTO(R5, "(core)", p_kexit);
const TKU_datadr tb_input0 = PROTO(R5, "(core, input)", p_input0);
const TKU_datadr tb_input1 = PROTO(R5, "(core, input, key)", p_input1);
const TKU_datadr tb_data20 = PROTO(R5, "(core, data2, mask)", p_data20);
const TKU_datadr tb_data21 = PROTO(R5, "(core, data2, type, text)", p_data21);

const TKU_tbentdat tb_entdat[] = {
    {11, 0, &tb_button}, {11, 1, &tb_button}, {18, 0, &tb_itext},   {18, 1, &tb_itext},
    {24, 0, &tb_ntext},  {24, 1, &tb_ntext},  {22, 0, &tb_idata0},  {22, 1, &tb_idata1},
    {32, 0, &tb_data30}, {32, 1, &tb_data31}, {29, 0, &tb_list},    {13, 0, &tb_sbar},
    {14, 0, &tb_poit},   {15, 0, &tb_move},   {16, 0, &tb_menu},    {25, 0, &tb_nmenu},
    {25, 1, &tb_nmenu},  {21, 0, &tb_table0}, {21, 1, &tb_table1},  {31, 0, &tb_table20},
    {31, 1, &tb_table21}, {31, 2, &tb_table22}, {0, 1, &tb_kexit},  {0, 2, &tb_kmesg},
    {0, 3, &tb_kevnt},   {0, 4, &tb_kkey},    {0, 5, &tb_kxev},     {0, 6, &tb_kvabl},
    {12, 0, &tb_input0}, {12, 1, &tb_input1}, {28, 0, &tb_data20},  {28, 1, &tb_data21},
};

const char *const tb_notify_kind[] = {"KEXIT", "KMESG", "KEVNT", "KKEY", "KXEV", "KVABL"};

/* ---- boxes ---- */

void pr_writecr(FILE *fp, int n)
{
    while (n-- > 0)
        fputc('\n', fp);
}

void pr_title_writes(FILE *fp) { fprintf(fp, "/%s\n", std::string(64, '*').c_str()); }
void pr_title_writee(FILE *fp) { fprintf(fp, "%s/\n", std::string(65, '*').c_str()); }
void pr_title_writet(FILE *fp) { fprintf(fp, "*%s*\n", std::string(63, ' ').c_str()); }
void pr_title_writem(FILE *fp) { fprintf(fp, "*       TITLE       :%s*\n", std::string(43, ' ').c_str()); }
void pr_title_writess(FILE *fp) { fprintf(fp, "/*%s*\n", std::string(46, '-').c_str()); }
void pr_title_writees(FILE *fp) { fprintf(fp, "*%s*/\n", std::string(47, '-').c_str()); }

/* blanks after a text of len bytes in a field of width: width - len, or
   one when the text is longer */
std::string pad(size_t len, size_t width)
{
    return len > width ? std::string(" ") : std::string(width - len, ' ');
}

/* "*       FILE NAME   :..." (0), "FUNCTION NAME" (1) or a plain text (2) */
void pr_title_writep(FILE *fp, int form, const std::string &text)
{
    static const char *const fmt[] = {"*       FILE NAME   :%s%s        *\n",
                                      "*       FUNCTION NAME   :%s%s    *\n",
                                      "*       %s%s                     *\n"};
    fprintf(fp, fmt[form], text.c_str(), pad(text.size(), 35).c_str());
}

void pr_title_writeps(FILE *fp, const std::string &a, const std::string &b)
{
    fprintf(fp, "*       %s  %s%s           *\n", a.c_str(), b.c_str(), pad(a.size() + b.size(), 27).c_str());
}

void pr_title_writed(FILE *fp)
{
    struct timeval tv;
    gettimeofday(&tv, NULL);
    time_t t = tv.tv_sec;
    struct tm tm;
    localtime_r(&t, &tm);
    fprintf(fp, "*       DATE        :%4d.%2d.%2d                                 *\n", tm.tm_year + 1900,
            tm.tm_mon + 1, tm.tm_mday);
}

/* ---- one chosen design ---- */

struct Design {
    Q_REC_INFI *rec;
    std::string base;   /* file name without its extension */
};

/* The chosen entries of the selection (flag other than 0), in list order. */
int chosen(Q_HEAD *list, std::vector<Design> *out)
{
    void *d;
    list->look = NULL;
    for (int i = 0; i < list->cnt; i++) {
        if (PR_lookq(1, list, &d) != 0)
            return -100;
        Q_REC_INFI *r = (Q_REC_INFI *)d;
        if (r->flag != 0)
            out->push_back({r, sm::symset(3, r->name)});
    }
    return 0;
}

/* The symbols of one design, owned here. */
struct Symbols {
    TKU_save *list = nullptr;
    ~Symbols() { PR_free(list, "symbol list"); }
};

/* Opens and scans a design: 0 or its status. */
int scan(const Design &d, Symbols *s)
{
    FILE *in = fopen(sm::join(d.rec->path, d.rec->name).c_str(), "r");
    if (!in)
        return 3;
    int st = pr_filedat_read(in, &s->list);
    fclose(in);
    return st < 0 ? st : 0;
}

/* The include line of a design's header. */
void pr_inc_write(FILE *fp, const std::string &path, const Design &d)
{
    std::string header = sm::symset(2, d.rec->name);
    if (!fg_sotai) {
        fprintf(fp, "#include       \"%s/%s\"\n", d.rec->path, header.c_str());
        return;
    }
    std::string rel;
    if (sm::chgpath(path, d.rec->path, &rel) == 0)
        fprintf(fp, "#include       \"%s\"\n", header.c_str());
    else
        fprintf(fp, "#include       \"%s/%s\"\n", rel.c_str(), header.c_str());
}

void pr_common_write(FILE *fp, const std::string &path, const std::vector<Design> &ds)
{
    fprintf(fp, "#include       <KITWIN/TK.h>\n");
    fprintf(fp, "#include       <KITWIN/TKusr.h>\n");
    for (const Design &d : ds)
        pr_inc_write(fp, path, d);
}

/* One stub, from its prototype. */
void pr_callback_com(FILE *fp, const TKU_save &r, const TKU_datadr *p, bool button)
{
    fprintf(fp, "%s%s %s\n", p->ret, r.sym, p->prm);
    for (int i = 0; i < p->cnt; i++)
        fprintf(fp, "    %s    %s;\n", p->adr[i].type, p->adr[i].sym);
    pr_writecr(fp, 1);
    fprintf(fp, "{\n");
    if (button) {
        fprintf(fp, "    if (event == ButtonRelease)\n");
        fprintf(fp, "    {\n");
        fprintf(fp, "    } else {\n");
        fprintf(fp, "    }\n");
    }
    fprintf(fp, "    return(0);\n}\n");
    pr_writecr(fp, 2);
}

/*
 * pr_filedat_write --
 *      One design's stub block and, when routine is set, its panel-open
 *      routine.  A name already given a stub in this output (by an earlier
 *      design) gets none again.  0, -10 or -11.
 */
int pr_filedat_write(FILE *fp, const Design &d, const TKU_save *list, bool routine,
                     std::set<std::string> *done)
{
    pr_writecr(fp, 1);
    pr_title_writes(fp);
    pr_title_writep(fp, 0, sm::symset(1, d.rec->name));
    pr_title_writep(fp, 2, "Call Back Routine");
    pr_title_writee(fp);

    std::string window;
    if (routine) {
        const TKU_save *w = nullptr;
        for (const TKU_save *r = list; r->errfg != 0; r++)
            if (r->type == 0 && r->mode == 0) {
                w = r;
                break;
            }
        if (!w)
            return -10;
        window = w->sym;
    }
    std::string notify[6];
    for (const TKU_save *r = list; r->errfg != 0; r++) {
        if (r->errfg != 1 || (r->type == 0 && r->mode == 0))
            continue;
        const TKU_datadr *p;
        if (pr_get_tbadr(r->type, r->mode, &p) != 0)
            return -11;
        if (r->type == 0)
            notify[r->mode - 1] = r->sym;
        if (done->insert(r->sym).second)
            pr_callback_com(fp, *r, p, r->type == 11);
    }
    if (!routine)
        return 0;

    const char *b = d.base.c_str();
    pr_writecr(fp, 1);
    pr_title_writess(fp);
    pr_title_writeps(fp, d.base, "panel open routine");
    pr_title_writees(fp);
    fprintf(fp, "void    %s_m(core)\n", b);
    fprintf(fp, "Ktcore  *core;\n");
    fprintf(fp, "{\n");
    pr_writecr(fp, 1);
    fprintf(fp, "    %s_core = (Ktcore *)TKopen( root, core->kit, &%s );\n", b, window.c_str());
    fprintf(fp, "    if (%s_core != NULL)\n", b);
    fprintf(fp, "    {\n");
    fprintf(fp, "        TKentry( %s_core,KARRAY,%s_tree);\n", b, window.c_str());
    for (int m = 0; m < 6; m++)
        if (!notify[m].empty())
            fprintf(fp, "        TKnotify( %s_core,%s,%s);\n", b, tb_notify_kind[m], notify[m].c_str());
    fprintf(fp, "    }\n");
    fprintf(fp, "}\n");
    pr_writecr(fp, 1);
    return 0;
}

/*
 * pr_flmain_write --
 *      The head of the source with main, from the main design's symbols:
 *      title box, includes, globals, notify declarations and main.  -10
 *      (nothing written) when the main design has no window name.
 */
int pr_flmain_write(FILE *fp, const std::string &path, const std::string &name,
                    const std::vector<Design> &ds, const Design &m, const TKU_save *list)
{
    std::string window, notify[6];
    for (const TKU_save *r = list; r->errfg != 0; r++) {
        if (r->type != 0)
            continue;
        if (r->mode == 0)
            window = r->sym;
        else if (r->mode >= 1 && r->mode <= 6)
            notify[r->mode - 1] = r->sym;
    }
    if (window.empty())
        return -10;

    pr_title_writes(fp);
    pr_title_writet(fp);
    pr_title_writem(fp);
    pr_title_writep(fp, 0, name);
    pr_title_writet(fp);
    pr_title_writed(fp);
    pr_title_writet(fp);
    pr_title_writee(fp);
    pr_writecr(fp, 2);

    pr_common_write(fp, path, ds);
    pr_writecr(fp, 1);
    fprintf(fp, "Ktroot\t*root;\n");
    for (const Design &d : ds)
        fprintf(fp, "Ktcore\t*%s_core;\n", d.base.c_str());
    pr_writecr(fp, 1);
    for (const Design &d : ds)
        if (d.rec->flag == 1)
            fprintf(fp, "void\t%s_m();\n", d.base.c_str());
    pr_writecr(fp, 1);
    for (const std::string &n : notify)
        if (!n.empty())
            fprintf(fp, "int     %s();\n", n.c_str());
    pr_writecr(fp, 1);
    pr_title_writes(fp);
    pr_title_writep(fp, 1, "MAIN PROCEDURE");
    pr_title_writee(fp);

    const char *b = m.base.c_str(), *w = window.c_str();
    fprintf(fp, "int     main(argc,argv)\n");
    fprintf(fp, "int     argc;\nchar    *argv[];\n");
    fprintf(fp, "{\n");
    fprintf(fp, "    int     sts;\n");
    pr_writecr(fp, 2);
    fprintf(fp, "    root = (Ktroot *) TKinit();\n");
    fprintf(fp, "    if (root != NULL )\n");
    fprintf(fp, "    {\n");
    fprintf(fp, "        %s_core = (Ktcore *)TKopen( root, NULL, &%s );\n", b, w);
    fprintf(fp, "        if (%s_core != NULL)\n", b);
    fprintf(fp, "        {\n");
    fprintf(fp, "            TKentry( %s_core,KARRAY,%s_tree);\n", b, w);
    pr_writecr(fp, 1);
    for (int k = 0; k < 6; k++)
        if (!notify[k].empty())
            fprintf(fp, "            TKnotify( %s_core,%s,%s);\n", b, tb_notify_kind[k], notify[k].c_str());
    pr_writecr(fp, 1);
    fprintf(fp, "            for( sts =0;sts != 1; )\n");
    fprintf(fp, "            {\n");
    fprintf(fp, "                sts = TKevent( root );\n");
    fprintf(fp, "            }\n");
    fprintf(fp, "        }\n");
    fprintf(fp, "        TKexit( root );\n");
    fprintf(fp, "    }\n");
    fprintf(fp, "    exit(0);\n");
    fprintf(fp, "}\n");
    pr_writecr(fp, 1);
    return 0;
}

/* The names that reach the source are checked before anything is asked
   or written: 0 or 2. */
int pr_sgen_chkname(const std::string &name, const std::vector<Design> &ds)
{
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return 2;
    if (name.find("*/") != std::string::npos)
        return 2;
    for (const Design &d : ds)
        if (!sm::is_identifier(d.base) || !sm::include_safe(d.rec->path) || !sm::include_safe(d.rec->name))
            return 2;
    return 0;
}

/* The names a design's header declares at file scope (each line
   "    extern  TYPE NAME..."; the name is the last word before "[", ";"
   or "("), none when it cannot be read. */
std::vector<std::string> header_names(const Design &d)
{
    std::vector<std::string> names;
    FILE *in = fopen(sm::join(d.rec->path, sm::symset(2, d.rec->name)).c_str(), "r");
    if (!in)
        return names;
    char line[1024];
    while (fgets(line, sizeof line, in)) {
        if (strncmp(line, "    extern", 10) != 0)
            continue;
        std::string word, last;
        for (const char *p = line + 10; *p && !strchr("[;(", *p); p++) {
            bool w = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
                     *p == '_';
            if (w)
                word += *p;
            else if (!word.empty())
                last = word, word.clear();
        }
        if (!word.empty())
            last = word;
        if (!last.empty())
            names.push_back(last);
    }
    fclose(in);
    return names;
}

/*
 * names_check --
 *      The source includes every chosen design's header and gives its
 *      own names (root, main, each design's panel pointer and panel-open
 *      routine, the stubs and the main design's notify functions): a
 *      name given twice would not compile or link, or two designs of one
 *      name would share a panel pointer.  Each such name is reported; -50
 *      when there was one, else 0.
 */
int names_check(const std::vector<Design> &ds, int main, const std::set<std::string> &functions)
{
    std::map<std::string, std::string> given;   /* name: by what */
    int st = 0;
    auto give = [&](const std::string &n, const std::string &by) {
        auto r = given.emplace(n, by);
        if (!r.second) {
            sm::symerr(("NAME GIVEN TWICE (" + r.first->second + ", " + by + ")").c_str(), n.c_str());
            st = -50;
        }
    };
    if (main) {
        give("root", "main source");
        give("main", "main source");
        for (const Design &d : ds) {
            give(d.base + "_core", "main source");
            if (d.rec->flag == 1)
                give(d.base + "_m", "main source");
        }
    }
    for (const Design &d : ds)
        for (const std::string &n : header_names(d))
            give(n, sm::symset(2, d.rec->name));
    for (const std::string &n : functions)
        give(n, "callback");
    return st;
}

/* Everything after the question: the whole text into out.  0 or a status. */
int pr_sgen_body(FILE *fp, const std::string &path, const std::string &name, const std::vector<Design> &ds,
                 int main)
{
    std::set<std::string> done, notify;
    int st;
    if (main) {
        for (const Design &d : ds) {
            if (d.rec->flag != 2)
                continue;
            Symbols s;
            if ((st = scan(d, &s)) != 0)
                return st;
            if ((st = pr_flmain_write(fp, path, name, ds, d, s.list)) != 0)
                return st;
            /* its notify names are declared as functions whatever the
               scanner marked */
            for (const TKU_save *r = s.list; r->errfg != 0; r++)
                if (r->type == 0 && r->mode >= 1 && r->mode <= 6)
                    notify.insert(r->sym);
            if ((st = pr_filedat_write(fp, d, s.list, false, &done)) != 0)
                return st;
            break;
        }
    } else {
        pr_writecr(fp, 1);
        pr_common_write(fp, path, ds);
        pr_writecr(fp, 1);
    }
    for (const Design &d : ds) {
        if (d.rec->flag != 1)
            continue;
        Symbols s;
        if ((st = scan(d, &s)) != 0)
            return st;
        if ((st = pr_filedat_write(fp, d, s.list, main != 0, &done)) != 0)
            return st;
    }
    done.insert(notify.begin(), notify.end());
    return names_check(ds, main, done);
}

int pr_sgen_run(const char *path, const char *name, Q_HEAD *list, int main)
{
    std::vector<Design> ds;
    int st = chosen(list, &ds);
    if (st != 0)
        return st;
    if ((st = pr_sgen_chkname(name, ds)) != 0)
        return st;
    /* every chosen design must be readable before anything is asked */
    for (const Design &d : ds) {
        FILE *in = fopen(sm::join(d.rec->path, d.rec->name).c_str(), "r");
        if (!in)
            return 3;
        fclose(in);
    }
    if (sm::exists(sm::join(path, name))) {
        int a = sm::ask("mainソースファイルが既に存在します。\n上書きしますか？");
        if (a < 0)
            return 4;   /* the question could not be asked: nothing is written */
        if (a != 1)
            return 0;
    }
    sm::Output out;
    if (!out.Open(path, name))
        return 4;
    if ((st = pr_sgen_body(out.fp(), path, name, ds, main)) != 0)
        return st;
    return out.Commit() ? 0 : 4;
}

}  // namespace

const TKU_tbent tb_ent = {(int)(sizeof tb_entdat / sizeof tb_entdat[0]), tb_entdat};

/*
 * pr_get_tbadr --
 *      The prototype of a callback by kind and slot: 0, or -1 when the
 *      table has none.
 */
int pr_get_tbadr(int type, int mode, const TKU_datadr **prototype)
{
    for (int i = 0; i < tb_ent.entsu; i++)
        if (tb_ent.tbl[i].type == type && tb_ent.tbl[i].mode == mode) {
            *prototype = tb_ent.tbl[i].adr;
            return 0;
        }
    return -1;
}

/*
 * pr_sgen_main --
 *      Writes the main source name in directory path from the selection
 *      list; main 1 adds main and the panel-open routines.  The output is
 *      replaced only when it was written whole; an existing one is kept
 *      when the user declines the question or anything fails.  Returns 0
 *      or the status, already printed.
 */
int pr_sgen_main(const char *path, const char *name, Q_HEAD *list, int main)
{
    int st;
    try {
        st = pr_sgen_run(path, name, list, main);
    } catch (...) {
        st = -5;
    }
    if (st != 0)
        PR_err_msg(st);
    return st;
}
