/*
 * paths.cpp - file names and the paths of the builder's work directory.
 *
 * The work directory ".F_<designmain's window id>" holds OBJ (one record
 * file per object), DEF (default objects), TPL (template objects) and the
 * list files.  Labels and template names become path components; a name
 * longer than the component limit is split into directory levels named by
 * a prefix ("FL." or "FT.") and the next piece of the name.  Every path is
 * built to fit a 256-byte buffer, and a name that would make a path that
 * is not a plain file inside the work directory is refused.  So is a name
 * whose last piece (the component that carries no prefix) begins with
 * "FL." or "FT.": it would read back without those bytes, and could be the
 * very directory level of a longer name.  With that rule every name has a
 * path of its own, and pr_fname_analyze gives the name back.
 */
#include "guilib.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

char *tb_def_fname[54] = {
    (char *)"WINDOW", (char *)"TEXT", (char *)"RTEXT", (char *)"LINE", (char *)"KEI",
    (char *)"RECT", (char *)"ARC", (char *)"POLY", (char *)"IMAG", (char *)"BARC",
    (char *)"BOXC", (char *)"BUTN", (char *)"INPUT", (char *)"SBAR", (char *)"POIT",
    (char *)"MOVE", (char *)"MENU", (char *)"BARG", (char *)"ITEXT", (char *)"RAST",
    (char *)"COMB", (char *)"TABLE", (char *)"IDATA", (char *)"STEXT", (char *)"NTEXT",
    (char *)"NMENU", (char *)"CANV", (char *)"", (char *)"DATA2", (char *)"LIST",
    (char *)"", (char *)"TABLE2", (char *)"DATA3",
    (char *)"", (char *)"", (char *)"", (char *)"", (char *)"", (char *)"", (char *)"",
    (char *)"", (char *)"", (char *)"", (char *)"", (char *)"", (char *)"", (char *)"",
    (char *)"", (char *)"",
    (char *)"MPANE", (char *)"NRECT", (char *)"NARC", (char *)"NPOLY", NULL,
};

namespace {

const int kPath = BRVX_PATH_MAX;

/* The work directory of this run, empty while it is not set. */
std::string work_dir;

/* Characters a typed file name may hold besides digits and letters. */
const char kNameChars[] = "_-./!@#$%^{}:,";

std::string work_name(Window id)
{
    char w[64];
    snprintf(w, sizeof w, ".F_%ld", (long)id);
    return w;
}

/* The prefixes that name the directory levels of long names. */
const char *const kPrefixes[] = {"FL.", "FT."};

/*
 * last_piece --
 *      The part of name that becomes its last path component when levels
 *      of the prefix length plen are split off (the whole name when it
 *      fits the limit).
 */
const char *last_piece(const char *name, size_t plen)
{
    size_t limit = (size_t)pr_fname_max();
    if (plen >= limit)
        return name;
    const char *rest = name;
    while (strlen(rest) > limit)
        rest += limit - plen;
    return rest;
}

/*
 * Whether a label or template name may become a path: not empty, not "."
 * or "..", no "/" and no control byte, and a last piece that does not
 * begin with a level prefix.
 */
bool name_ok(const char *name, size_t plen = 3)
{
    if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        if (*p == '/' || *p < 0x20 || *p == 0x7f)
            return false;
    const char *last = last_piece(name, plen);
    for (const char *prefix : kPrefixes)
        if (strncmp(last, prefix, strlen(prefix)) == 0)
            return false;
    return true;
}

/* A refused name: the error panel, when a display is open. */
void refuse(const char *kind)
{
    printf("File name refused [%s]\n", kind);
    fflush(stdout);
    gl::report(gl::kFileRefused);
}

/* Copy path into the caller's buffer when it fits with its NUL; false
   (the buffer untouched) when it does not. */
bool deliver(char *file_name, const std::string &path)
{
    if (path.size() + 1 > (size_t)kPath)
        return false;
    memcpy(file_name, path.c_str(), path.size() + 1);
    return true;
}

/* The label path of name with prefix, or false when it cannot be made. */
bool label_path(const char *name, const char *prefix, std::string *out)
{
    char buf[kPath];
    if (pr_path_change((char *)name, buf, kPath, (char *)prefix) < 0)
        return false;
    *out = buf;
    return true;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Limits and checks                                                   */
/* ------------------------------------------------------------------ */

/*
 * pr_fname_max --
 *      The file-name component limit, fixed on first use: BRVX_FSIZE (14
 *      to 256; 14 when it is not a number), else 14 when BRVX_FSHORT is
 *      "on", else 256.
 */
int pr_fname_max(void)
{
    static int limit = 0;
    if (limit)
        return limit;
    const char *size = getenv("BRVX_FSIZE");
    const char *shrt = getenv("BRVX_FSHORT");
    if (size) {
        errno = 0;
        char *end;
        long v = strtol(size, &end, 10);
        if (end == size)
            v = 14;
        else if (errno == ERANGE)
            v = v < 0 ? 14 : 256;
        limit = v > 256 ? 256 : v < 14 ? 14 : (int)v;
    } else if (shrt && strcmp(shrt, "on") == 0) {
        limit = 14;
    } else {
        limit = 256;
    }
    return limit;
}

/*
 * pr_file_length_check --
 *      1 when a component of path (the pieces between slashes, the first
 *      counted with a leading slash) is longer than the limit, else 0.
 */
int pr_file_length_check(char *path)
{
    if (!path)
        return 0;
    int limit = pr_fname_max();
    const char *p = path;
    const char *start = p;
    if (*p == '/')
        p++;
    for (;; p++) {
        if (*p == '/' || *p == '\0') {
            if (p - start > limit)
                return 1;
            if (*p == '\0')
                return 0;
            start = p + 1;
        }
    }
}

/*
 * pr_filename_chk --
 *      Trim a typed file name in place and check it: only the allowed
 *      characters, not "." or "/", no component beyond the limit.  An
 *      empty name passes.  0 or -1.
 */
int pr_filename_chk(char *fname)
{
    if (!fname)
        return -1;
    pr_spcon(fname);
    for (const char *p = fname; *p; p++) {
        unsigned char c = (unsigned char)*p;
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (c && strchr(kNameChars, c));
        if (!ok)
            return -1;
    }
    if (strcmp(fname, ".") == 0 || strcmp(fname, "/") == 0)
        return -1;
    return pr_file_length_check(fname) ? -1 : 0;
}

/* pr_dir_check -- 0 when path is a directory, else 1. */
int pr_dir_check(char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISDIR(st.st_mode))
        return 1;
    return 0;
}

/* ------------------------------------------------------------------ */
/* The work directory                                                  */
/* ------------------------------------------------------------------ */

void pr_work_dir_set(Window id)
{
    work_dir = id ? work_name(id) : std::string();
}

char *pr_work_dir(void)
{
    return work_dir.empty() ? NULL : (char *)work_dir.c_str();
}

/*
 * pr_work_path_chk --
 *      0 when path is a relative path whose first component is the work
 *      directory and which has at least one more component and no empty,
 *      "." or ".." component; else -1 (also while no work directory is
 *      set).
 */
int pr_work_path_chk(char *path)
{
    if (!path || work_dir.empty())
        return -1;
    size_t wl = work_dir.size();
    if (strncmp(path, work_dir.c_str(), wl) != 0 || path[wl] != '/')
        return -1;
    const char *p = path + wl + 1;
    for (;;) {
        const char *slash = strchr(p, '/');
        size_t n = slash ? (size_t)(slash - p) : strlen(p);
        if (n == 0 || (n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.'))
            return -1;
        if (!slash)
            return 0;
        p = slash + 1;
    }
}

void pr_work_path_get(char *file_name, Window id)
{
    if (file_name)
        deliver(file_name, work_name(id));
}

/*
 * pr_path_change --
 *      Write the label path of file with the prefix tell into path (size
 *      bytes): the name unchanged when it is no longer than the limit,
 *      else levels "<tell><next limit-3 bytes>/" and the remainder.
 *      Returns the length of the text in path, or -1 when the name may
 *      not become a path (empty, ".", "..", "/", a control byte, or a
 *      last piece beginning with "FL." or "FT.") or the result would not
 *      fit in size bytes.
 */
int pr_path_change(char *file, char *path, int size, char *tell)
{
    if (!path || !tell || size <= 0 || !name_ok(file, strlen(tell)))
        return -1;
    int limit = pr_fname_max();
    size_t plen = strlen(tell);
    if (plen >= (size_t)limit)
        return -1;
    size_t step = (size_t)limit - plen;
    std::string out;
    const char *rest = file;
    while (strlen(rest) > (size_t)limit) {
        out.append(tell);
        out.append(rest, step);
        out.push_back('/');
        rest += step;
        if (out.size() >= (size_t)size)
            return -1;
    }
    out.append(rest);
    if (out.size() + 1 > (size_t)size)
        return -1;
    memcpy(path, out.c_str(), out.size() + 1);
    return (int)out.size();
}

/* pr_obj_path_get -- the label path of label ("FL."), into a 256-byte
   buffer; nothing for a null buffer or an empty label. */
void pr_obj_path_get(char *obj_path, char *label)
{
    if (!obj_path || !label || !*label)
        return;
    if (!name_ok(label)) {
        refuse("OBJ");
        return;
    }
    pr_path_change(label, obj_path, kPath, (char *)"FL.");
}

/* pr_file_name_get -- W/OBJ/<label path>. */
void pr_file_name_get(char *file_name, char *label, Window id)
{
    if (!file_name)
        return;
    if (!name_ok(label)) {
        refuse("OBJ");
        return;
    }
    std::string part;
    if (!label_path(label, "FL.", &part))
        return;
    std::string w = work_name(id);
    if (!deliver(file_name, w + "/OBJ/" + part)) {
        printf("File path make error [OBJ] '%s/%s/%s'\n", w.c_str(), "OBJ", part.c_str());
        fflush(stdout);
    }
}

/* pr_def_filename_get -- W/DEF/<type name><mode>. */
void pr_def_filename_get(char *file_name, int type, int mode, Window id)
{
    if (!file_name)
        return;
    const char *tname = type >= 0 && type < 54 && tb_def_fname[type] ? tb_def_fname[type] : "";
    char part[64];
    snprintf(part, sizeof part, "%s%d", tname, mode);
    std::string w = work_name(id);
    if (!*tname || !deliver(file_name, w + "/DEF/" + part)) {
        printf("File path make error [DEF] '%s/%s/%s'\n", w.c_str(), "DEF", part);
        fflush(stdout);
    }
}

/* pr_tnp_filename_get -- W/TPL/<template path>/<label path>. */
void pr_tnp_filename_get(char *file_name, char *tnp_label, char *obj_label, Window id)
{
    if (!file_name)
        return;
    if (!name_ok(tnp_label) || !name_ok(obj_label)) {
        refuse("TPL");
        return;
    }
    std::string tpl, part;
    if (!label_path(tnp_label, "FT.", &tpl)) {
        printf("Template FileName Create error!!\n");
        fflush(stdout);
        return;
    }
    if (!label_path(obj_label, "FL.", &part))
        return;
    std::string w = work_name(id);
    if (!deliver(file_name, w + "/TPL/" + tpl + "/" + part)) {
        printf("File path make error [TPL] '%s/%s/%s'\n", w.c_str(), "TPL",
               (tpl + "/" + part).c_str());
        fflush(stdout);
    }
}

/* pr_load_filename_get -- W/LOAD<type>. */
void pr_load_filename_get(char *file_name, Window id, int type)
{
    if (!file_name)
        return;
    std::string w = work_name(id);
    char name[32];
    snprintf(name, sizeof name, "%s%d", "LOAD", type);
    if (!deliver(file_name, w + "/" + name)) {
        printf("File path make error [LOAD] '%s/%s%d'\n", w.c_str(), "LOAD", type);
        fflush(stdout);
    }
}

/* pr_save_filename_get -- W/SAVE. */
void pr_save_filename_get(char *file_name, Window id)
{
    if (!file_name)
        return;
    std::string w = work_name(id);
    if (!deliver(file_name, w + "/SAVE")) {
        printf("File path make error [SAVE] '%s/%s'\n", w.c_str(), "SAVE");
        fflush(stdout);
    }
}

/* pr_text_filename_get -- W/TXT (the label is not used). */
void pr_text_filename_get(char *file_name, char *label, Window id)
{
    (void)label;
    if (!file_name)
        return;
    std::string w = work_name(id);
    if (!deliver(file_name, w + "/TXT")) {
        printf("File path make error [TPL] '%s/%s'\n", w.c_str(), "TXT");
        fflush(stdout);
    }
}

/* pr_ls_filename_get -- W/LS. */
void pr_ls_filename_get(char *file_name, Window id)
{
    if (file_name)
        deliver(file_name, work_name(id) + "/LS");
}

/*
 * pr_fname_analyze --
 *      Recover the template name and the label from an OBJ or TPL path:
 *      after the component "OBJ" everything is the label; after "TPL" the
 *      template name runs up to and including the first component without
 *      the "FT." prefix and the rest is the label.  Prefixed components
 *      give their text without the prefix.  Results go NUL-terminated into
 *      tpl and label (256 bytes each; tpl may be NULL); both are empty for
 *      a path with neither component.  999 for a null path, else 0.
 */
int pr_fname_analyze(char *path, char *tpl, char *label)
{
    if (!path)
        return 999;
    std::string t, l;
    const char *p = path;
    enum { kSeek, kTpl, kLabel } state = kSeek;
    while (*p) {
        const char *slash = strchr(p, '/');
        std::string comp(p, slash ? (size_t)(slash - p) : strlen(p));
        p = slash ? slash + 1 : p + comp.size();
        switch (state) {
        case kSeek:
            if (comp == "OBJ")
                state = kLabel;
            else if (comp == "TPL")
                state = kTpl;
            break;
        case kTpl:
            if (comp.compare(0, 3, "FT.") == 0) {
                t += comp.substr(3);
            } else {
                t += comp;
                state = kLabel;
            }
            break;
        case kLabel:
            l += comp.compare(0, 3, "FL.") == 0 ? comp.substr(3) : comp;
            break;
        }
    }
    if (t.size() > (size_t)kPath - 1)
        t.resize(kPath - 1);
    if (l.size() > (size_t)kPath - 1)
        l.resize(kPath - 1);
    if (tpl)
        memcpy(tpl, t.c_str(), t.size() + 1);
    if (label)
        memcpy(label, l.c_str(), l.size() + 1);
    return 0;
}
