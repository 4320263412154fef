/*
 * prmake.cpp - the platform flag file SGEN.FLG and the makefile writer:
 * compile and link flags by platform, the compiler, the objects and
 * sources of the main source and the chosen designs, the rules, and
 * compile rules when designs lie in other directories.
 */
#include "srcmaker.h"
#include "srcmaker_int.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#ifndef SGEN_LIBDIR
#define SGEN_LIBDIR "/usr/lib/KITWIN"
#endif

int  fg_M_option = 0;
int  fg_M_cc = 0;
char bf_name1[256], bf_name2[256], bf_name3[256], bf_name4[256];
char bf_cflags1[512], bf_cflags2[512], bf_cflags3[512], bf_cflags4[512];
char bf_ldflags1[512], bf_ldflags2[512], bf_ldflags3[512], bf_ldflags4[512];
static char bf_tmp_read[512];

namespace {

struct Section {
    char *name, *cflags, *ldflags;
};

const Section tb_section[4] = {
    {bf_name1, bf_cflags1, bf_ldflags1},
    {bf_name2, bf_cflags2, bf_ldflags2},
    {bf_name3, bf_cflags3, bf_ldflags3},
    {bf_name4, bf_cflags4, bf_ldflags4},
};

void clear_section(int i)
{
    tb_section[i].name[0] = '\0';
    tb_section[i].cflags[0] = '\0';
    tb_section[i].ldflags[0] = '\0';
}

/* Appends text to a section text of size bytes, cutting what would not
   fit. */
void append(char *dst, size_t size, const char *text)
{
    size_t n = strlen(dst);
    size_t room = size - 1 - n;
    size_t len = strlen(text);
    if (len > room)
        len = room;
    memcpy(dst + n, text, len);
    dst[n + len] = '\0';
}

/* Built-in flags of platforms 1 to 3 */
const char *const tb_cflags[3] = {"-I/usr/openwin/include -I/usr/local/include ",
                                  "-I/usr/include/X11R5 -I/usr/local/include -DSVR2 -Y",
                                  "-I/usr/local/include -qdbcs"};
const char *const tb_libpath[3] = {"-L/usr/openwin/lib -L/usr/local/lib/wnn ",
                                   "-L/usr/lib/X11R5 -L/usr/local/lib/wnn ", "-L/usr/local/lib/wnn "};
/* kitwin leaves the X Shape extension to the application */
const char tb_links[] = "-lkitwin -lX11 -lXext -lwnn -lm ";

}  // namespace

/*
 * pr_usr_read_dat --
 *      Reads the flag file's sections: a header "n:", then the "name:",
 *      "cflags:" and "ldflags:" entries, each continued over lines that
 *      end in "\".  Comment lines ("#") and empty lines are passed over.
 *      0, or -113 for a line that is not the expected one.  Texts longer
 *      than their buffers are cut.
 */
int pr_usr_read_dat(FILE *fp)
{
    enum { HEADER, NAME, CFLAGS, LDFLAGS } want = HEADER;
    static const char *const key[] = {NULL, "name:", "cflags:", "ldflags:"};
    int sec = 0;
    bool continued = false;
    while (fgets(bf_tmp_read, sizeof bf_tmp_read, fp)) {
        char *line = bf_tmp_read;
        if (line[0] == '#' || line[0] == '\n')
            continue;
        if (!continued) {
            if (want == HEADER) {
                size_t n = strcspn(line, "\n");
                if (n != 2 || line[0] < '1' || line[0] > '4' || line[1] != ':')
                    return -113;
                sec = line[0] - '1';
                want = NAME;
                continue;
            }
            if (strncmp(line, key[want], strlen(key[want])) != 0)
                return -113;
            line = strchr(line, ':') + 1;
        }
        char *dst;
        size_t size;
        if (want == NAME) {
            dst = tb_section[sec].name;
            size = 256;
        } else {
            dst = want == CFLAGS ? tb_section[sec].cflags : tb_section[sec].ldflags;
            size = 512;
        }
        char *bs = strrchr(line, '\\');
        if (bs) {
            *bs = '\0';
            append(dst, size, line);
            if (want != NAME)
                append(dst, size, "\\\n        ");
            continued = true;
            continue;
        }
        /* the entry's last piece: its line end goes, except after a
           continued name or link-flag entry */
        if (!continued || want == CFLAGS)
            line[strcspn(line, "\n")] = '\0';
        append(dst, size, line);
        continued = false;
        want = want == LDFLAGS ? HEADER : (want == NAME ? CFLAGS : LDFLAGS);
    }
    return 0;
}

namespace {

/* A stream reading path when it is a regular file, else NULL: a pipe
   would have the open wait for a writer, a directory reads as empty. */
FILE *open_flag_file(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return NULL;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *fp = fdopen(fd, "r");
    if (!fp)
        close(fd);
    return fp;
}

}  // namespace

/*
 * pr_usr_read --
 *      Finds and reads the flag file: SGEN_USR alone when it is set, else
 *      ./SGEN.FLG, else SGEN.FLG in the kit's library directory; only a
 *      regular file counts.  Without one, section 4 is emptied and the
 *      others keep their texts.  0 or -113.
 */
int pr_usr_read(void)
{
    std::vector<std::string> cand;
    const char *usr = getenv("SGEN_USR");
    if (usr) {
        cand.push_back(usr);
    } else {
        cand.push_back("SGEN.FLG");
        cand.push_back(std::string(SGEN_LIBDIR) + "/SGEN.FLG");
    }
    FILE *fp = NULL;
    for (const std::string &c : cand)
        if ((fp = open_flag_file(c.c_str())) != NULL)
            break;
    if (!fp) {
        clear_section(3);
        return 0;
    }
    for (int i = 0; i < 4; i++)
        clear_section(i);
    int st = pr_usr_read_dat(fp);
    fclose(fp);
    return st;
}

namespace {

struct Design {
    std::string dir, base;
};

/* The makefile's text.  Every name or path it carries from the user or the
   designs goes through Carry, which notes one that is unsafe in a
   makefile line. */
struct MakeText {
    std::string t;
    bool        unsafe = false;

    const std::string &Carry(const std::string &s)
    {
        if (!sm::make_safe(s))
            unsafe = true;
        return s;
    }
    MakeText &operator<<(const std::string &s)
    {
        t += s;
        return *this;
    }
};

/* The relative path from d to x, "." when they are one directory. */
bool rel(const std::string &d, const std::string &x, std::string *out)
{
    return sm::chgpath(d, x, out) == 0;
}

/*
 * pr_M_filewrt --
 *      The makefile's content for directory d, main source n, executable e
 *      and the chosen designs.
 */
void pr_M_filewrt(MakeText &m, const std::string &d, const std::string &n, const std::string &e,
                  const std::vector<Design> &ds)
{
    bool same = true;
    for (const Design &x : ds)
        if (x.dir != d)
            same = false;
    int p = fg_M_option;
    const Section *s = (p >= 1 && p <= 4) ? &tb_section[p - 1] : nullptr;

    std::string cflags;
    if (p >= 1 && p <= 3)
        cflags = s->cflags[0] ? s->cflags : tb_cflags[p - 1];
    else if (p == 4)
        cflags = s->cflags;
    m << "CFLAGS       = " << cflags;
    if (same) {
        m << "\n\n";
    } else {
        m << " \\\n";
        std::vector<std::string> dirs{d};
        for (const Design &x : ds) {
            bool seen = false;
            for (const std::string &y : dirs)
                seen = seen || y == x.dir;
            if (!seen)
                dirs.push_back(x.dir);
        }
        for (size_t i = 0; i < dirs.size(); i++) {
            std::string inc = dirs[i];
            if (fg_sotai)
                rel(d, dirs[i], &inc);
            m << "\t\t\t\t" << "-I" << m.Carry(inc) << (i + 1 < dirs.size() ? " \\\n" : "\n\n");
        }
    }

    m << "LDFLAGS      = ";
    if (p == 0 || !s)
        m << tb_links << "\n\n";
    else if (p == 4 || s->ldflags[0])
        m << s->ldflags << " \n";
    else
        m << tb_libpath[p - 1] << tb_links << "\n\n";

    const char *cc = fg_M_cc ? "gcc " : "cc ";
    m << "CC           =\t" << cc << "\n\n";
    m << "LINKER       =\t" << cc << "\n\n";

    std::string mo = m.Carry(sm::symset(0, n)), msrc = m.Carry(sm::symset(1, n));
    if (ds.empty()) {
        m << "OBJS         =\t" << mo << "\n\n";
        m << "PROGRAM      = " << m.Carry(e) << "\n\n";
    } else {
        m << "OBJS         =\t" << mo << " \\\n";
        for (size_t i = 0; i < ds.size(); i++)
            m << "\t\t\t\t" << m.Carry(ds[i].base + ".o") << (i + 1 < ds.size() ? " \\\n" : "\n\n");
        m << "PROGRAM      = " << m.Carry(e) << "\n\n";
        /* the main source's entry, then each design's */
        std::string entry = msrc;
        if (!fg_sotai && !same)
            entry = m.Carry(d) + "/" + msrc;
        m << "SRCS         =\t" << entry << " \\\n";
        for (size_t i = 0; i < ds.size(); i++) {
            std::string src = m.Carry(ds[i].base + ".c"), r;
            if (same)
                entry = src;
            else if (fg_sotai)
                entry = rel(d, ds[i].dir, &r) ? src : m.Carry(r) + "/" + src;
            else
                entry = m.Carry(ds[i].dir) + "/" + src;
            m << "\t\t\t\t" << entry << (i + 1 < ds.size() ? " \\\n" : "\n\n");
        }
    }

    m << "all:           " << "$(PROGRAM)\n" << "\n";
    m << "$(PROGRAM):    " << "$(OBJS)\n";
    m << "\t\t\t\t" << "$(LINKER)  $(OBJS) -o $(PROGRAM) $(LDFLAGS)\n" << "\n";
    m << "clean:;        " << "@rm -f $(OBJS) $(PROGRAM)\n";

    if (same)
        return;
    std::vector<Design> rules{{d, sm::symset(3, n)}};
    rules.insert(rules.end(), ds.begin(), ds.end());
    for (size_t i = 0; i < rules.size(); i++) {
        const Design &x = rules[i];
        std::string src = i == 0 ? msrc : m.Carry(x.base + ".c"), r;
        m << m.Carry(x.base + ".o") << ":\n" << "\t\t\t\t" << "$(CC) -c $(CFLAGS) ";
        if (fg_sotai && rel(d, x.dir, &r))
            m << src << "\n";
        else if (fg_sotai)
            m << m.Carry(r) << "/" << src << "\n";
        else
            m << m.Carry(x.dir) << "/" << src << "\n";
    }
}

int pr_M_make_run(const std::string &d, const std::string &n, const std::string &e, const std::string &dir,
                  const std::string &make)
{
    std::vector<Design> ds;
    void *v;
    Q_HEAD *list = &bf_headinfi;
    list->look = NULL;
    for (int i = 0; i < list->cnt; i++) {
        if (PR_lookq(1, list, &v) != 0)
            return -100;
        Q_REC_INFI *r = (Q_REC_INFI *)v;
        if (r->flag != 0)
            ds.push_back({r->path, sm::symset(3, r->name)});
    }
    MakeText m;
    pr_M_filewrt(m, d, n, e, ds);
    if (m.unsafe)
        return 2;
    if (sm::exists(sm::join(dir, make))) {
        int a = sm::ask("Makefileが既に存在します。\n上書きしますか？");
        if (a < 0)
            return -111;   /* the question could not be asked: nothing is written */
        if (a != 1)
            return 0;
    }
    sm::Output out;
    if (!out.Open(dir, make))
        return -111;
    fwrite(m.t.data(), 1, m.t.size(), out.fp());
    return out.Commit() ? 0 : -111;
}

}  // namespace

/*
 * pr_M_make_exec --
 *      Writes the makefile make in directory make_path for the main source
 *      name and the executable exe in main_path and the chosen designs of
 *      the selection.  The file is replaced only when written whole.
 *      Returns 0 or a status (2 for a name that a makefile line cannot
 *      carry safely, -100, -111, -5); the caller prints it.
 */
int pr_M_make_exec(const char *main_path, const char *name, const char *exe, const char *make_path,
                   const char *make)
{
    try {
        return pr_M_make_run(main_path, name, exe, make_path, make);
    } catch (...) {
        return -5;
    }
}
