/*
 * load.cpp - loading a design, a definition file and template files into
 * record files of the builder's work directory.
 *
 * A design is read whole before canvasedit starts: step 1 turns every
 * block into its record file OBJ/<label> (the window's included).  Step
 * 2, when canvasedit has registered, only announces the load and hands
 * out the lists.  Definition and template files are read once to the end
 * before any record is written.  Every load is whole or nothing: each
 * record is kept as it was before the load writes it (each write a new
 * file synced and renamed into place), and a load that fails anywhere
 * gives every record back (those it made are removed, those it wrote
 * over get their old bytes again) and names file, line and reason in the
 * error panel; a failed design starts no canvasedit.
 */
#include "designfile.h"
#include "dfsave.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int fl_window_dat;
char load_filename[256];
int bf_base_pid;
Window main_wid;
int menu_ww, menu_wh, bf_clear_wx, bf_clear_wy;
int df_start_canvas = 1;

static bool remove_work_record(const std::string &path, bool is_dir = false);

namespace {

bool waiting;                           /* step 1 done, canvasedit awaited */
std::string window_path;                /* the window's record */
std::vector<std::string> loaded;        /* the records of the design, in order */

/* A record path as it was before a load wrote it: the bytes it held, or
   none when there was no file. */
struct Before {
    std::string path;
    bool existed;
    std::string bytes;
    std::vector<std::string> made;      /* directories it had not, deepest first */
};
std::vector<Before> replaced;           /* what step 1 wrote, until step 2 */

void send(Window wid, int id, const void *data, int len)
{
    if (df_core && wid)
        pr_send(df_core, wid, id, (char *)data, len, NULL);
}

void send_text(Window wid, int id, const std::string &t)
{
    send(wid, id, t.c_str(), (int)t.size() + 1);
}

/* A fixed payload of size bytes holding t. */
void send_buf(Window wid, int id, const std::string &t, size_t size)
{
    std::vector<char> b(size, 0);
    memcpy(b.data(), t.data(), t.size() < size ? t.size() : size - 1);
    send(wid, id, b.data(), (int)size);
}

/* The record path of a block: OBJ/CONFIG, OBJ/<label>, or the path the
   caller forms; "" with a reason when the label cannot name a record. */
std::string obj_path(int type, const char *label, std::string *why)
{
    const char *reason = NULL;
    char path[BRVX_PATH_MAX] = "";
    if (type == BRVX_CONFIG) {
        pr_file_name_get(path, tb_config_fname, main_wid);
    } else if (pr_label_check(label, &reason) != 0) {
        *why = std::string("label \"") + (label ? label : "") + "\" refused: " + reason;
        return "";
    } else if (!strcmp(label, tb_config_fname)) {
        *why = std::string("label \"") + label + "\" names the grid settings' record";
        return "";
    } else {
        pr_file_name_get(path, (char *)label, main_wid);
    }
    if (!path[0])
        *why = std::string("no record path for \"") + (label ? label : "") + "\"";
    return path;
}

/*
 * keep --
 *      path as it is now, before a load writes it, into *b: its bytes, or
 *      that there is no file (with the directories on its way that are
 *      missing too, deepest first).  The path is reached as the load
 *      reaches it, no link followed.  false when a file is there but
 *      cannot be read whole as a record (a link, a directory, a read
 *      error): the load must not write over what it could not put back.
 */
bool keep(const std::string &path, Before *b)
{
    *b = Before{path, false, "", {}};
    int fd = pr_work_open((char *)path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                                                     O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno != ENOENT)
            return false;
        /* the directories a write would make on the way */
        const char *wd = pr_work_dir();
        size_t top = wd ? strlen(wd) : 0;
        for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > top;
             slash = path.rfind('/', slash - 1)) {
            std::string dir = path.substr(0, slash);
            int d = pr_work_open((char *)dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
            if (d >= 0) {
                close(d);
                break;
            }
            if (errno != ENOENT)
                break;
            b->made.push_back(dir);
        }
        return true;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[4096];
    while (ok) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        b->bytes.append(buf, (size_t)n);
    }
    close(fd);
    b->existed = ok;
    return ok;
}

/*
 * give_back --
 *      Undo what a load wrote: a record that was there before gets its
 *      old bytes back (a new file, synced, put in its place whole), one
 *      the load made is removed with the directories the load made for
 *      it.  Newest first, so a path written twice ends as it was before
 *      the first write.
 */
void give_back(const std::vector<Before> &paths)
{
    for (auto b = paths.rbegin(); b != paths.rend(); ++b) {
        if (!b->existed) {
            remove_work_record(b->path);
            for (const std::string &d : b->made)
                remove_work_record(d, true);
            continue;
        }
        FILE *fp = NULL;
        char tmp[BRVX_PATH_MAX] = "";
        std::string path = b->path;
        if (pr_obj_file_open(&path[0], &fp, tmp) != 0 || !fp)
            continue;
        int r = fseek(fp, 0, SEEK_SET) == 0 && ftruncate(fileno(fp), 0) == 0 &&
                        fwrite(b->bytes.data(), 1, b->bytes.size(), fp) == b->bytes.size()
                    ? 0
                    : 999;
        pr_obj_file_close(fp, tmp, &path[0], r);
    }
}

/*
 * write_kept --
 *      Write the record of the block just read (kind type, label) at p,
 *      keeping p as it was before in kept first.  The label and what the
 *      reader made for the block are released on every path.  NULL when
 *      written, else the reason.
 */
const char *write_kept(std::vector<Before> *kept, int type, char *label, const std::string &p)
{
    Before b;
    const char *why = NULL;
    if (p.empty())
        why = "no record path";
    else if (!keep(p, &b))
        why = "cannot keep the record as it is";
    if (why) {
        if (label)
            pr_free(label, (char *)"Label");
        pr_inf_release();
        return why;
    }
    kept->push_back(b);
    return pr_file_tmp_write(type, label, (char *)p.c_str()) == 0 ? NULL
                                                                   : "cannot write the record";
}

/* The design's first block is its window when its type word is one of
   the window words ("KONOP" is not). */
bool window_word(FILE *fp, const char *path)
{
    char word[64];
    pr_inf_begin(fp, path);
    if (pr_inf_type_word(fp, word, sizeof word) != 0)
        word[0] = '\0';
    rewind(fp);
    pr_inf_begin(fp, path);
    for (const char *x : {"WINDOW", "KPROC", "KWORK", "KSDLG", "KADLG", "KDIAG"})
        if (!strcmp(word, x))
            return true;
    return false;
}

/* A failure of the load that the user sees: file, line and reason. */
std::string load_error(const char *file, int line, const std::string &why)
{
    char head[300];
    if (line > 0)
        snprintf(head, sizeof head, "%s:%d: ", file, line);
    else
        snprintf(head, sizeof head, "%s: ", file);
    return "The design was not loaded: " + std::string(head) + why;
}

/*
 * read_design --
 *      Step 1's reading: the window (the first block, or the default one
 *      labelled "9999") and every further block into their records.
 *      true, or false with every record written removed and the reason.
 */
bool read_design(FILE *fp, const char *file, int *wtype, std::string *why)
{
    std::set<std::string> labels;
    std::vector<std::string> written;
    std::vector<Before> kept;
    int type, mode, line = 0;
    char *label = NULL;
    const char *reason = "";
    bool win = fp && window_word(fp, file);
    int r = 0;
    if (win) {
        r = pr_inf_read(fp, &type, &mode, &label);
        line = pr_inf_line();
        *wtype = (signed char)df_work.window.type;
        fl_window_dat = 1;
    } else {
        pr_window_default();
        df_work.window.type = 0;
        *wtype = -2;
        r = pr_strcpy_malloc(&label, (char *)"9999") == 0 ? 0 : DF_FAILED;
    }
    w_type = win ? (signed char)df_work.window.type : 0;
    if (r != 0) {
        line = pr_inf_error(&reason);
        *why = load_error(file, line, r == DF_END ? "no block" : reason);
        if (label)
            pr_free(label, NULL);
        pr_inf_release();
        return false;
    }
    window_path = obj_path(0, label, why);
    if (window_path.empty()) {
        *why = load_error(file, line, *why);
        pr_free(label, NULL);
        pr_inf_release();
        return false;
    }
    labels.insert(label);
    if (const char *w = write_kept(&kept, 0, label, window_path)) {
        *why = load_error(file, line, std::string(w) + " " + window_path);
        give_back(kept);
        return false;
    }
    written.push_back(window_path);
    while (fp) {
        label = NULL;
        r = pr_inf_read(fp, &type, &mode, &label);
        if (r == DF_END)
            break;
        line = pr_inf_line();
        std::string p;
        if (r != 0) {
            line = pr_inf_error(&reason);
            *why = load_error(file, line, reason);
        } else if ((p = obj_path(type, label, why)).empty()) {
            *why = load_error(file, line, *why);
        } else if (!labels.insert(type == BRVX_CONFIG ? "\n" : label).second) {
            *why = load_error(file, line, type == BRVX_CONFIG ? "a second CONFIG block"
                                          : std::string("label \"") + label + "\" used twice");
            p.clear();
        } else if (const char *w = write_kept(&kept, type, label, p)) {
            *why = load_error(file, line, std::string(w) + " " + p);
            label = NULL;
            p.clear();
        } else {
            written.push_back(p);
            continue;
        }
        if (label)
            pr_free(label, NULL);
        pr_inf_release();
        give_back(kept);
        return false;
    }
    loaded.assign(written.begin() + 1, written.end());
    replaced = kept;
    return true;
}

/* A new list file of the work directory with the given lines, written
   through its descriptor; its path, or "" when it cannot be made. */
std::string list_write(const std::string &path, const std::vector<std::string> &lines)
{
    if (path.empty())
        return "";
    unlink(path.c_str());
    int fd = pr_work_open((char *)path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return "";
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(path.c_str());
        return "";
    }
    return path;
}

/* A new list of a unique name in the work directory (mkstemp), filled
   through its descriptor; its path or "". */
std::string temp_list(const char *stem, const std::string &text)
{
    char *wd = pr_work_dir();
    if (!wd || pr_work_dir_check() != 0)
        return "";
    std::string t = std::string(wd) + "/" + stem + "XXXXXX";
    std::vector<char> name(t.begin(), t.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(name.data());
        return "";
    }
    return name.data();
}

/* Read fp to its end; true when every block reads.  fp is left at its
   start for the real reading. */
bool dry_read(FILE *fp, const char *file, std::string *why)
{
    int type, mode;
    for (;;) {
        char *label = NULL;
        int r = pr_inf_read(fp, &type, &mode, &label);
        if (label)
            pr_free(label, NULL);
        pr_inf_release();
        if (r == DF_END)
            break;
        if (r != 0) {
            const char *reason = "";
            int line = pr_inf_error(&reason);
            *why = load_error(file, line, reason);
            rewind(fp);
            return false;
        }
    }
    rewind(fp);
    pr_inf_begin(fp, file);
    return true;
}

/* The variant of a default object from its kind and mode. */
int variant(int type, int mode)
{
    switch (type) {
    case KOIDATA: case KODATA3:
        return mode & 0x10 ? 4 : mode & 0x8 ? 3 : mode & 0x4 ? 2 : mode & 0x2 ? 1 : 0;
    case KONTEXT:
        return (mode & 0x2 ? 2 : 0) + (mode & 0x4 ? 1 : 0);
    case KONRECT: case KONARC: case KONPOLY:
        return (mode & 3) == 3 ? 2 : (mode & 2) ? 0 : 1;
    }
    return mode;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* The colour-name check                                               */
/* ------------------------------------------------------------------ */

namespace {

/* Split at blanks, tabs, newlines and double quotes. */
std::vector<std::string> fields(const char *line)
{
    std::vector<std::string> f;
    std::string cur;
    for (const char *p = line;; p++) {
        if (!*p || strchr(" \t\n\"", *p)) {
            if (!cur.empty())
                f.push_back(cur);
            cur.clear();
            if (!*p)
                break;
        } else {
            cur += *p;
        }
    }
    return f;
}

}  // namespace

/*
 * pr_system_color_check --
 *      Warn about every colour of the design fp that neither the colour
 *      names nor the X colour list hold (the first time with the list's
 *      path).  1 when anything was printed, else 0; fp is rewound.
 */
int pr_system_color_check(FILE *fp)
{
    const char *x = getenv("XCOLOR");
    std::string list = x ? x : "/usr/lib/X11/rgb.txt";
    FILE *cf = pr_fopen_regular(list.c_str(), NULL);
    if (!cf || !fp) {
        if (cf)
            fclose(cf);
        return 0;
    }
    std::set<std::string> names;
    char line[1024];
    while (fgets(line, sizeof line, cf)) {
        if (line[0] == '!')
            continue;
        std::vector<std::string> f = fields(line);
        if (f.size() < 4)
            break;
        std::string n = f[3];
        for (size_t i = 4; i < f.size(); i++)
            n += " " + f[i];
        names.insert(f[3]);
        names.insert(n);
    }
    fclose(cf);
    rewind(fp);
    bool printed = false;
    std::string type, label;
    while (fgets(line, sizeof line, fp)) {
        std::vector<std::string> f = fields(line);
        if (f.empty())
            break;
        if (f.size() < 2)
            continue;
        if (f[0] == ":Type") {
            type = f[1];
            label.clear();
        } else if (f[0] == ":Label") {
            label = f[1];
        } else if (f[0].find("Color") != std::string::npos || f[0] == ":BackGround") {
            const std::string &c = f[1];
            bool known = c[0] == '#' || names.count(c);
            for (ST_DEFINE2 *d = tb_color_def; d->str && !known; d++)
                known = c == d->str;
            if (!known) {
                if (!printed)
                    printf("### Warnning: System Color nothing. (%s)\n", list.c_str());
                printed = true;
                printf("    ColorName='%s'\t(TYPE=%s,LABEL=%s)\n", c.c_str(), type.c_str(),
                       label.c_str());
            }
        }
    }
    fflush(stdout);
    rewind(fp);
    return printed ? 1 : 0;
}

/* ------------------------------------------------------------------ */
/* A design                                                            */
/* ------------------------------------------------------------------ */

void pr_load_end(void) {}

const char *df_window_record(void) { return window_path.c_str(); }

/*
 * pr_designfile_load1 --
 *      Step 1: read gui_filename whole into records of the work directory
 *      (a file that does not open is a new design), then start canvasedit
 *      with the window type.  0; -1 when the file failed (error panel,
 *      no record left, no canvasedit) or a load runs already.  When
 *      canvasedit cannot be started the load has ended on return, as
 *      after canvasedit's death (df_canvas_start_failed), with result 0.
 */
int pr_designfile_load1(Ktcore *core)
{
    (void)core;
    if (fl_mode == 1)
        return -1;
    fl_mode = 1;
    fl_window_dat = 0;
    waiting = false;
    pr_user_color_load();
    load_filename[0] = '\0';
    int other = 0;
    FILE *fp = gui_filename[0] ? pr_fopen_regular(gui_filename, &other) : NULL;
    int wtype = -2;
    std::string why;
    if (other) {
        /* a directory or a pipe is no design, nor a new one */
        pr_user_color_free();
        fl_mode = 0;
        df_error(load_error(gui_filename, 0, "not a regular file").c_str());
        return -1;
    }
    if (fp) {
        pr_system_color_check(fp);
        snprintf(load_filename, sizeof load_filename, "%s", gui_filename);
    }
    bool ok = read_design(fp, gui_filename, &wtype, &why);
    if (fp)
        fclose(fp);
    pr_user_color_free();
    if (!ok) {
        load_filename[0] = '\0';
        fl_mode = 0;
        df_error(why.c_str());
        return -1;
    }
    /* the load goes on and the file panel hides: designmain learns that
       it is closed.  A load refused above leaves the panel shown (with
       the error over it), so designmain is told nothing then. */
    int closed = 1;
    send(main_wid, BM_DF_CLOSED, &closed, sizeof closed);
    if (df_start_canvas) {
        const char *home = getenv("BREVIXHOME");
        char prog[BRVX_PATH_MAX];
        snprintf(prog, sizeof prog, "%s/bin/%s", home ? home : "", "canvasedit");
        int pid = CWexec(prog, main_wid, wtype, bf_clear_wx, bf_clear_wy, menu_ww, menu_wh);
        bf_base_pid = pid > 0 ? pid : 0;
        if (pid < 0) {
            waiting = true;
            df_canvas_start_failed();
            return 0;
        }
    }
    waiting = true;
    return 0;
}

/*
 * remove_work_record --
 *      Remove the record file path (with is_dir, the empty directory path),
 *      but only when it lies in this run's work directory: its directory
 *      is opened through the work directory's checks (no link followed on
 *      the way) and the entry unlinked in it.  True when it is gone.
 */
static bool remove_work_record(const std::string &path, bool is_dir)
{
    const char *wd = pr_work_dir();
    size_t n = wd ? strlen(wd) : 0;
    if (!n || path.compare(0, n, wd) != 0 || path.size() <= n || path[n] != '/' ||
        pr_work_path_chk((char *)path.c_str()) != 0)
        return false;
    size_t slash = path.rfind('/');
    std::string dir = path.substr(0, slash), leaf = path.substr(slash + 1);
    int fd = pr_work_open((char *)dir.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0)
        return errno == ENOENT;
    bool gone = unlinkat(fd, leaf.c_str(), is_dir ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT;
    close(fd);
    return gone;
}

/*
 * pr_designfile_load_cancel --
 *      Drop the load that waits for canvasedit (canvasedit went before it
 *      registered): the work directory is left as step 1 found it (every
 *      record it made, the window's included, is removed; one it wrote
 *      over, such as the grid settings an earlier design loaded, gets its
 *      old bytes back), and no load runs any more.  0, or -1 when no load
 *      waited.
 */
int pr_designfile_load_cancel(void)
{
    if (fl_mode != 1 || !waiting)
        return -1;
    waiting = false;
    /* records another loaded design has (OBJ/CONFIG, a label it shares)
       get their old bytes back; the load's own records go */
    give_back(replaced);
    replaced.clear();
    loaded.clear();
    window_path.clear();
    load_filename[0] = '\0';
    fl_mode = 0;
    return 0;
}

/*
 * pr_designfile_load2 --
 *      Step 2, once canvasedit has registered: announce the load (64, 1),
 *      the window's record (10), the lists LOAD2 and LOAD3 (2), the end
 *      (2, 65).  -1 when no load waits for canvasedit.
 */
int pr_designfile_load2(Ktcore *core)
{
    (void)core;
    if (fl_mode != 1 || !waiting)
        return -1;
    waiting = false;
    Window ce = tb_window_id[BM_SLOT_CE], pe = tb_window_id[BM_SLOT_PE];
    char zero[256] = {0};
    send(main_wid, BM_WAIT_OPEN, NULL, 0);
    send(main_wid, BM_LOAD_START, zero, sizeof zero);
    send(pe, BM_LOAD_START, zero, sizeof zero);
    send(ce, BM_LOAD_START, zero, sizeof zero);
    send_buf(ce, BM_RECORD, window_path, 256);
    send_buf(pe, BM_RECORD, window_path, 256);
    char p2[BRVX_PATH_MAX] = "", p3[BRVX_PATH_MAX] = "";
    pr_load_filename_get(p2, main_wid, 2);
    pr_load_filename_get(p3, main_wid, 3);
    std::string l2 = list_write(p2, loaded);
    std::string l3 = l2.empty() ? "" : list_write(p3, loaded);
    if (!l3.empty()) {
        send_text(ce, BM_LOAD_LIST, l2);
        send_text(pe, BM_LOAD_LIST, l3);
    } else {
        if (!l2.empty())
            unlink(l2.c_str());
        send(ce, BM_LOAD_LIST, NULL, 0);
        send(pe, BM_LOAD_LIST, NULL, 0);
    }
    send(main_wid, BM_LOAD_LIST, NULL, 0);
    send(main_wid, BM_WAIT_CLOSE, NULL, 0);
    loaded.clear();
    replaced.clear();
    fl_mode = 0;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Definition and template files                                       */
/* ------------------------------------------------------------------ */

/*
 * pr_deffile_load --
 *      Message 54: every block of the definition file filename becomes
 *      DEF/<type name><variant> (CONFIG OBJ/CONFIG); propedit gets 52 per
 *      record, designmain 85 with the stored grid settings; the list of
 *      them (a new file of the work directory) goes to canvasedit, else
 *      designmain (68); designmain gets 55 with 0, or -1 when the file
 *      does not open or does not read to its end (nothing loaded then).
 */
int pr_deffile_load(Ktcore *core, char *filename)
{
    (void)core;
    int result = -1;
    FILE *fp = filename ? pr_fopen_regular(filename, NULL) : NULL;
    std::string why;
    if (fp) {
        pr_inf_begin(fp, filename);
        if (!dry_read(fp, filename, &why)) {
            df_error(why.c_str());
        } else {
            result = 0;
            std::string list;
            std::vector<std::string> written;
            std::vector<Before> kept;
            std::vector<std::pair<std::string, ST_CONFIG>> confs;
            int type, mode;
            for (;;) {
                char *label = NULL;
                int r = pr_inf_read(fp, &type, &mode, &label);
                if (r != 0) {
                    if (label)
                        pr_free(label, NULL);
                    pr_inf_release();
                    if (r != DF_END)
                        result = -1;
                    break;
                }
                char path[BRVX_PATH_MAX] = "";
                int v = variant(type, mode);
                if (type == BRVX_CONFIG)
                    pr_file_name_get(path, tb_config_fname, main_wid);
                else
                    pr_def_filename_get(path, type, v, main_wid);
                ST_CONFIG conf = df_work.conf;
                if (const char *w = write_kept(&kept, type, label, path)) {
                    why = std::string(w) + " " + path;
                    result = -1;
                    break;
                }
                if (type == BRVX_CONFIG) {
                    FILE *c = fopen(path, "r");
                    if (c && pr_config_read(c, &conf) == 0)
                        confs.push_back({path, conf});
                    if (c)
                        fclose(c);
                }
                char line[BRVX_PATH_MAX + 32];
                snprintf(line, sizeof line, "%d %d %s\n", type, v, path);
                list += line;
                written.push_back(path);
            }
            if (result != 0) {
                give_back(kept);
                df_error(("The definition file was not loaded: " + std::string(filename) +
                          (why.empty() ? "" : ": " + why))
                             .c_str());
            } else {
                for (const std::string &p : written)
                    send_buf(tb_window_id[BM_SLOT_PE], BM_DEF_RECORD, p, 256);
                for (auto &c : confs) {
                    char buf[128];
                    int n = pr_config_pack(&c.second, buf);
                    send(main_wid, BM_GRID_SETTINGS, buf, n);
                }
                std::string lp = temp_list("DEFLIST", list);
                if (!lp.empty()) {
                    Window to = tb_window_id[BM_SLOT_CE] ? tb_window_id[BM_SLOT_CE] : main_wid;
                    send_text(to, BM_DEF_LOADLIST, lp);
                }
            }
        }
        fclose(fp);
    } else {
        printf("%s OPEN ERROR.\n", filename ? filename : "");
        fflush(stdout);
    }
    send(main_wid, BM_DEF_LOADED, &result, sizeof result);
    return result;
}

/*
 * pr_tnpfile_load --
 *      Message 59: every block of the template file filename becomes
 *      TPL/<template name>/<label>, its ":Template" line naming the
 *      template; the list of them (a new file of the work directory)
 *      goes to canvasedit (60).  A file that does not open or read to its
 *      end loads nothing and sends nothing.  0 or -1.
 */
int pr_tnpfile_load(Ktcore *core, char *filename)
{
    (void)core;
    FILE *fp = filename ? pr_fopen_regular(filename, NULL) : NULL;
    if (!fp) {
        printf("%s OPEN ERROR.\n", filename ? filename : "");
        fflush(stdout);
        return -1;
    }
    int was = fl_tnp_load;
    fl_tnp_load = 1;
    bf_tenp_name[0] = '\0';
    pr_inf_begin(fp, filename);
    std::string why;
    int result = -1;
    if (dry_read(fp, filename, &why)) {
        bf_tenp_name[0] = '\0';
        result = 0;
        std::string list;
        std::vector<Before> kept;
        int type, mode;
        for (;;) {
            char *label = NULL;
            int r = pr_inf_read(fp, &type, &mode, &label);
            if (r != 0) {
                if (label)
                    pr_free(label, NULL);
                pr_inf_release();
                result = r == DF_END ? 0 : -1;
                break;
            }
            char path[BRVX_PATH_MAX] = "";
            const char *reason = NULL;
            if (type == BRVX_CONFIG)
                reason = "a CONFIG block has no template record";
            else if (pr_label_check(label, &reason) == 0)
                pr_tnp_filename_get(path, bf_tenp_name, label, main_wid);
            std::string name = label ? label : "";
            if (const char *w = write_kept(&kept, type, label, path)) {
                why = std::string(filename) + ": \"" + name + "\": " + (reason ? reason : w);
                result = -1;
                break;
            }
            list += std::string(path) + "\n";
        }
        std::string lp = result == 0 ? temp_list("TENPFILE", list) : "";
        if (!lp.empty())
            send_buf(tb_window_id[BM_SLOT_CE], BM_TPL_LIST, lp, 128);
        else
            result = -1;
        if (result != 0)
            give_back(kept);
    }
    if (result != 0)
        df_error(("The template file was not loaded: " + (why.empty() ? std::string(filename)
                                                                      : why)).c_str());
    fl_tnp_load = was;
    bf_tenp_name[0] = '\0';
    fclose(fp);
    return result;
}
