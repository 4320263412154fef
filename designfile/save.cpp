/*
 * save.cpp - saving a design, a definition file and template files.
 *
 * A save writes every output into a new file of its own and puts the
 * outputs in place only when all of them are complete, the design file
 * last, so that a failed or interrupted save leaves the earlier design,
 * .BAK, .c and .h as they were.  The new files of the target directory
 * are anonymous until they are complete (O_TMPFILE, linked under a
 * passing name only for the rename); the pieces of the C source are
 * private anonymous files of the work directory.  Here too: the
 * companion names, the start of a design save, the list of records from
 * canvasedit, the backup, and the messages that report the end.
 */
#include "designfile.h"
#include "dfsave.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

/* ------------------------------------------------------------------ */
/* State                                                               */
/* ------------------------------------------------------------------ */

int fl_mode, fl_file_mode = 2, fl_hozon, fl_def_save, fl_tnp_save;
char gui_filename[256], back_filename[256], src_filename[256], hed_filename[256],
    tmp_filename[256], inc_filename[256], top_filename[256], tree_filename[256],
    label_filename[256], path_filename[256];
Ktcore *df_core;
Ktroot *df_root;
char *df_error_text;
size_t df_error_size;

FILE *fp_gui_file, *fp_hed_file, *fp_top_file, *fp_tmp_file, *fp_inc_file, *fp_label_file,
    *fp_tree_file;

namespace {

/* "ファイル名が長すぎます。" and "ファイルがオープン出来ません。" (EUC-JP) */
char kNameTooLong[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xcc\xbe\xa4\xac\xc4\xb9\xa4\xb9"
                      "\xa4\xae\xa4\xde\xa4\xb9\xa1\xa3";
char kCannotOpen[] = "\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xac\xa5\xaa\xa1\xbc\xa5\xd7\xa5\xf3"
                     "\xbd\xd0\xcd\xe8\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";

std::string fail_reason;        /* the first reason the save failed */
std::string refuse_reason;      /* the first reason the source was refused */
bool backup_pending;            /* this save makes the backup */
bool committed;                 /* the outputs of this save are in place */
std::vector<std::string> done_records;  /* records to delete after the save */

/* ------------------------------------------------------------------ */
/* Messages and the error panel                                        */
/* ------------------------------------------------------------------ */

void send(Window wid, int id, const void *data, int len)
{
    if (df_core && wid)
        pr_send(df_core, wid, id, (char *)data, len, NULL);
}

void send_int(Window wid, int id, int v) { send(wid, id, &v, sizeof v); }

}  // namespace

/*
 * df_error --
 *      Tell the user: the error panel when designfile has its panel, and
 *      the caller's copy (df_error_text) when one is asked for.
 */
void df_error(const char *msg)
{
    if (df_error_text && df_error_size)
        snprintf(df_error_text, df_error_size, "%s", msg);
    if (df_core && df_root)
        pr_error_message(df_core, df_root, (char *)msg);
}

void df_save_fail(const char *fmt, ...)
{
    if (!fail_reason.empty())
        return;
    char buf[700];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fail_reason = buf;
}

void df_source_refuse(const char *object, const char *name, const char *why)
{
    if (!refuse_reason.empty())
        return;
    char buf[700];
    snprintf(buf, sizeof buf, "\"%s\": \"%s\" %s; the C source and header are not written",
             object ? object : "", name ? name : "", why);
    refuse_reason = buf;
}

int df_save_status(void) { return fail_reason.empty() ? 0 : 999; }
int df_out_ok(void) { return fp_gui_file != NULL; }

int df_string_ok(const char *t)
{
    if (!t)
        return 1;
    bool backslash_last = false;
    for (const unsigned char *p = (const unsigned char *)t; *p; p++) {
        /* the second byte of a two-byte character is read back as it
           stands, whatever it is (Shift-JIS has 0x5C among them) */
        if (ismoji(*p) && p[1]) {
            p++;
            backslash_last = false;
            continue;
        }
        if (*p == '"' || *p < 0x20 || *p == 0x7f)
            return 0;
        backslash_last = *p == '\\';
    }
    return !backslash_last;
}

namespace {

/* ------------------------------------------------------------------ */
/* Outputs written whole                                               */
/* ------------------------------------------------------------------ */

/* A new file for target in target's directory, anonymous until it is put
   in place. */
struct Out {
    std::string target;
    FILE *fp = NULL;
    int fd = -1;
    std::string named;          /* the passing name of a named new file */
    mode_t mode = 0;
};

Out o_gui, o_hed, o_src, o_bak;

std::string dir_of(const std::string &p)
{
    size_t s = p.rfind('/');
    if (s == std::string::npos)
        return ".";
    return s == 0 ? "/" : p.substr(0, s);
}

mode_t file_mode_for(const std::string &target)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    mode_t um = umask(022);
    umask(um);
    return 0666 & ~um;
}

/*
 * out_open --
 *      Open a new file for o.target in its directory: an anonymous file
 *      where the file system has them, else a new file of a unique name
 *      (O_EXCL).  Its mode is the replaced file's, else 0666 less the
 *      umask.  true, or false with errno.
 */
bool out_open(Out &o, const std::string &target)
{
    o = Out();
    o.target = target;
    o.mode = file_mode_for(target);
    std::string dir = dir_of(target);
    o.fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (o.fd < 0 && errno != ENOENT && errno != EACCES && errno != EROFS) {
        for (int i = 0; i < 100 && o.fd < 0; i++) {
            char name[64];
            snprintf(name, sizeof name, ".%ld.%d.new", (long)getpid(), rand());
            o.named = dir + "/" + name;
            o.fd = open(o.named.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
            if (o.fd < 0 && errno != EEXIST)
                break;
        }
        if (o.fd < 0)
            o.named.clear();
    }
    if (o.fd < 0)
        return false;
    if (fchmod(o.fd, o.mode) != 0 || !(o.fp = fdopen(o.fd, "w+"))) {
        int e = errno;
        close(o.fd);
        if (!o.named.empty())
            unlink(o.named.c_str());
        o = Out();
        errno = e;
        return false;
    }
    return true;
}

/* Drop a new file that is not to be put in place. */
void out_drop(Out &o)
{
    if (o.fp)
        fclose(o.fp);
    if (!o.named.empty())
        unlink(o.named.c_str());
    o = Out();
}

/* Flush and sync a new file; true when every write reached the disk. */
bool out_sync(Out &o, std::string *why)
{
    if (!o.fp)
        return false;
    if (fflush(o.fp) != 0 || ferror(o.fp) || fsync(o.fd) != 0) {
        *why = o.target + ": " + strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

/*
 * out_place --
 *      Put a complete new file in place of its target (rename); the
 *      anonymous file gets a passing name in the same directory first.
 *      true, or false with the reason; the new file is then dropped.
 */
bool out_place(Out &o, std::string *why)
{
    if (o.named.empty()) {
        char proc[64];
        snprintf(proc, sizeof proc, "/proc/self/fd/%d", o.fd);
        std::string dir = dir_of(o.target);
        for (int i = 0; i < 100 && o.named.empty(); i++) {
            char name[64];
            snprintf(name, sizeof name, ".%ld.%d.new", (long)getpid(), rand());
            std::string n = dir + "/" + name;
            if (linkat(AT_FDCWD, proc, AT_FDCWD, n.c_str(), AT_SYMLINK_FOLLOW) == 0)
                o.named = n;
            else if (errno != EEXIST)
                break;
        }
        if (o.named.empty()) {
            *why = o.target + ": " + strerror(errno);
            out_drop(o);
            return false;
        }
    }
    if (rename(o.named.c_str(), o.target.c_str()) != 0) {
        *why = o.target + ": " + strerror(errno);
        out_drop(o);
        return false;
    }
    o.named.clear();
    fclose(o.fp);
    o = Out();
    return true;
}

/* A private anonymous file of the work directory for a piece. */
FILE *piece_open()
{
    char *wd = pr_work_dir();
    if (!wd || pr_work_dir_check() != 0)
        return NULL;
    int fd = open(wd, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string t = std::string(wd) + "/SRC.XXXXXX";
        std::vector<char> name(t.begin(), t.end());
        name.push_back('\0');
        fd = mkstemp(name.data());
        if (fd >= 0)
            unlink(name.data());
    }
    if (fd < 0)
        return NULL;
    FILE *fp = fdopen(fd, "w+");
    if (!fp)
        close(fd);
    return fp;
}

void pieces_close()
{
    for (FILE **p : {&fp_top_file, &fp_tmp_file, &fp_inc_file, &fp_label_file, &fp_tree_file})
        if (*p) {
            fclose(*p);
            *p = NULL;
        }
}

/* Close every output of the save without putting anything in place. */
void outputs_drop()
{
    pieces_close();
    out_drop(o_gui);
    out_drop(o_hed);
    out_drop(o_src);
    out_drop(o_bak);
    fp_gui_file = fp_hed_file = NULL;
}

/* The source header, into .top. */
void include_set(FILE *fp)
{
    fputs("/*  This source file is created by Brevix.                         */\n", fp);
    fputs("/*  Don't modify this.                                             */\n", fp);
    fputs("\n", fp);
    if (getenv("BREVIXMAKE")) {
        fputs("#include    \"../inc/TK.h\"\n", fp);
        fputs("#include    \"../inc/TKusr.h\"\n", fp);
    } else {
        char file[256];
        pr_fname_get(hed_filename, file);
        fputs("#include    <KITWIN/TK.h>\n", fp);
        fputs("#include    <KITWIN/TKusr.h>\n", fp);
        fprintf(fp, "#include    \"%s\"", file);
    }
    fputs("\n", fp);
}

/* Append the whole of piece to out; false on a read or write error. */
bool append(FILE *out, FILE *piece)
{
    if (fflush(piece) != 0 || fseek(piece, 0, SEEK_SET) != 0)
        return false;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, piece)) > 0)
        if (fwrite(buf, 1, n, out) != n)
            return false;
    return !ferror(piece);
}

/* Copy the loaded design into the new backup file. */
bool backup_write(Out &o, std::string *why)
{
    FILE *in = fopen(load_filename, "r");
    if (!in) {
        *why = std::string(load_filename) + ": " + strerror(errno);
        return false;
    }
    char buf[1024];
    size_t n;
    bool ok = true;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
        ok = fwrite(buf, 1, n, o.fp) == n;
    if (ferror(in)) {
        ok = false;
        errno = EIO;
    }
    fclose(in);
    if (!ok)
        *why = o.target + ": " + strerror(errno ? errno : EIO);
    return ok;
}

/*
 * commit --
 *      Complete the design save: close the tables, join the source,
 *      make the backup, sync everything, then put the backup, .c and .h
 *      and last the design file in place.  The source pair is left out
 *      when it was refused.  true, or false with fail_reason set and the
 *      earlier files untouched (or, when a later rename failed, the files
 *      already replaced complete).
 */
bool commit()
{
    std::string why;
    df_csource_flush();
    bool source = refuse_reason.empty();
    if (fp_tree_file)
        fputs("        NULL\n    };\n", fp_tree_file);
    if (fp_label_file)
        fputs("        { NULL,\tNULL }\n    };\n", fp_label_file);
    if (fp_hed_file)
        fputs("#endif\n", fp_hed_file);
    if (source) {
        if (!out_open(o_src, src_filename)) {
            df_save_fail("%s: %s", src_filename, strerror(errno));
            return false;
        }
        for (FILE *p : {fp_top_file, fp_inc_file, fp_tmp_file, fp_label_file, fp_tree_file})
            if (!append(o_src.fp, p)) {
                df_save_fail("%s: %s", src_filename, strerror(errno ? errno : EIO));
                return false;
            }
    }
    pieces_close();
    if (backup_pending) {
        if (!out_open(o_bak, back_filename)) {
            df_save_fail("%s: %s", back_filename, strerror(errno));
            return false;
        }
        if (!backup_write(o_bak, &why)) {
            df_save_fail("%s", why.c_str());
            return false;
        }
    }
    if ((backup_pending && !out_sync(o_bak, &why)) || (source && !out_sync(o_src, &why)) ||
        (source && !out_sync(o_hed, &why)) || !out_sync(o_gui, &why)) {
        df_save_fail("%s", why.c_str());
        return false;
    }
    if (!source)
        out_drop(o_hed);
    if ((backup_pending && !out_place(o_bak, &why)) || (source && !out_place(o_src, &why)) ||
        (source && !out_place(o_hed, &why)) || !out_place(o_gui, &why)) {
        df_save_fail("%s", why.c_str());
        return false;
    }
    fp_gui_file = fp_hed_file = NULL;
    std::string dir = dir_of(gui_filename);
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

/* Forget the save: every output dropped, the saving state ended. */
void save_reset()
{
    outputs_drop();
    df_csource_end();
    done_records.clear();
    fl_mode = 0;
}

/* A failed save: the reason shown, designmain told (35, 65), every
   record and canvasedit kept. */
void save_failed()
{
    std::string msg = "The design was not saved: " + fail_reason;
    df_error(msg.c_str());
    save_reset();
    send(main_wid, BM_SAVE_ENDED, NULL, 0);
    send(main_wid, BM_WAIT_CLOSE, NULL, 0);
}

/* The first word of a line (blank or tab ends it). */
std::string first_word(const std::string &line)
{
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    size_t e = line.find_first_of(" \t\r", b);
    return line.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

/* The whole of a list file inside the work directory, or false. */
bool list_read(const char *path, std::string *text)
{
    if (!path || pr_work_path_chk((char *)path) != 0)
        return false;
    int fd = pr_work_open((char *)path, O_RDONLY | O_NOFOLLOW, 0);
    if (fd < 0)
        return false;
    char buf[8192];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        text->append(buf, (size_t)n);
    close(fd);
    return n == 0;
}

typedef int (*SaverFn)(void);
struct SaverRow {
    int code;
    SaverFn fn;
};
const SaverRow saver_table[] = {
    {0, pr_window_save}, {KOTEXT, pr_text_save}, {KOLINE, pr_line_save},
    {KOKEI, pr_kei_save}, {KORECT, pr_rect_save}, {KOARC, pr_arc_save},
    {KOPOLY, pr_poly_save}, {KOIMAG, pr_imag_save}, {KOBOXC, pr_boxc_save},
    {KOBUTN, pr_button_save}, {KOINPUT, pr_input_save}, {KOSBAR, pr_sbar_save},
    {KOPOIT, pr_poit_save}, {KOMOVE, pr_move_save}, {KOMENU, pr_menu_save},
    {KOITEXT, pr_itext_save}, {KORAST, pr_rast_save}, {KOTABLE, pr_table_save},
    {KOIDATA, pr_idata_save}, {KONTEXT, pr_ntext_save}, {KONMENU, pr_nmenu_save},
    {KOCANV, pr_canv_save}, {KODATA2, pr_data2_save}, {KOLIST, pr_list_save},
    {KOTABLE2, pr_table2_save}, {KODATA3, pr_data3_save}, {KOMPANE, pr_mpane_save},
    {KONRECT, pr_nrect_save}, {KONARC, pr_narc_save}, {KONPOLY, pr_npoly_save},
    {BRVX_GROUP, pr_group_save}, {BRVX_CONFIG, pr_config_save},
};

/*
 * save_list --
 *      Save every record that the list names, in its order (the last
 *      line counts also without its newline).  A design or template save
 *      takes labels (after a leading "*"; a path inside the work
 *      directory gives its label), a definition save record paths.  The
 *      first record that does not open, is not a record or whose saver
 *      fails stops the list and fails the save.  In a discard the
 *      records are deleted and nothing is written.  The list is deleted.
 */
void save_list(const char *list, bool discard)
{
    std::string text;
    if (!list_read(list, &text)) {
        df_save_fail("the list of records %s cannot be read", list ? list : "(none)");
        return;
    }
    unlink(list);
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? text.size() : nl + 1;
        std::string wd = first_word(line);
        if (fl_tnp_save && first) {     /* the template file's path */
            first = false;
            continue;
        }
        first = false;
        if (wd.empty())
            continue;
        char path[BRVX_PATH_MAX] = "";
        if (fl_def_save) {
            snprintf(path, sizeof path, "%s", wd.c_str());
        } else {
            if (wd[0] == '*')
                wd.erase(0, 1);
            if (fl_tnp_save && !wd.empty() && wd[0] == ':') {
                snprintf(bf_tenp_name, sizeof bf_tenp_name, "%s", wd.c_str() + 1);
                continue;
            }
            if (pr_work_path_chk((char *)wd.c_str()) == 0) {
                snprintf(path, sizeof path, "%s", wd.c_str());
            } else {
                const char *why = NULL;
                if (pr_label_check(wd.c_str(), &why) != 0) {
                    df_save_fail("the list names \"%s\", which is not a label (%s)", wd.c_str(),
                                 why);
                    return;
                }
                if (fl_tnp_save)
                    pr_tnp_filename_get(path, bf_tenp_name, (char *)wd.c_str(), main_wid);
                else
                    pr_file_name_get(path, (char *)wd.c_str(), main_wid);
            }
        }
        if (!path[0] || pr_work_path_chk(path) != 0) {
            df_save_fail("the list names \"%s\", which is no record of the work directory",
                         wd.c_str());
            return;
        }
        if (discard) {
            unlink(path);
            continue;
        }
        int fd = pr_work_open(path, O_RDONLY | O_NOFOLLOW, 0);
        fp_object = fd >= 0 ? fdopen(fd, "r") : NULL;
        if (!fp_object) {
            if (fd >= 0)
                close(fd);
            df_save_fail("the record of \"%s\" does not open: %s", wd.c_str(), strerror(errno));
            return;
        }
        int type = pr_obj_file_check(fp_object);
        rewind(fp_object);
        int status = 0;
        for (const SaverRow &r : saver_table)
            if (r.code == type)
                status = r.fn();
        fclose(fp_object);
        fp_object = NULL;
        if (status != 0) {
            df_save_fail("the record of \"%s\" cannot be read or saved", wd.c_str());
            return;
        }
        done_records.push_back(path);
    }
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Companion names                                                     */
/* ------------------------------------------------------------------ */

/*
 * pr_fname_get --
 *      The part of path after its last "/" (all of it without one).
 */
void pr_fname_get(char *path, char *file)
{
    if (!file)
        return;
    const char *s = path ? strrchr(path, '/') : NULL;
    strcpy(file, s ? s + 1 : path ? path : "");
}

/*
 * pr_filename_set --
 *      The companion names of file_name: the base is the name without a
 *      final ".inf" (a "." followed by exactly "inf" after the last "/"),
 *      then ".inf", ".BAK", ".c", ".h", ".tmp", ".inc", ".top", ".tre"
 *      and ".lab".  999 with "ファイル名が長すぎます。" in the error panel
 *      when a component is longer than the file-name limit or a name
 *      does not fit.
 */
int pr_filename_set(char *file_name)
{
    std::string name = file_name ? file_name : "";
    std::string base = name;
    for (size_t i = name.size(); i-- > 1;) {
        if (name[i] == '/')
            break;
        if (name[i] == '.') {
            if (name.compare(i + 1, std::string::npos, "inf") == 0)
                base = name.substr(0, i);
            break;
        }
    }
    std::string inf = base + ".inf";
    bool too_long = base.empty() || base.size() + 5 > sizeof gui_filename ||
                    pr_file_length_check((char *)inf.c_str()) != 0;
    if (too_long) {
        df_error(kNameTooLong);
        return 999;
    }
    struct {
        char *dst;
        const char *ext;
    } names[] = {{gui_filename, ".inf"}, {back_filename, ".BAK"}, {src_filename, ".c"},
                 {hed_filename, ".h"},   {tmp_filename, ".tmp"},  {inc_filename, ".inc"},
                 {top_filename, ".top"}, {tree_filename, ".tre"}, {label_filename, ".lab"}};
    for (auto &n : names)
        snprintf(n.dst, 256, "%s%s", base.c_str(), n.ext);
    size_t s = name.rfind('/');
    snprintf(path_filename, sizeof path_filename, "%s",
             s == std::string::npos ? "." : name.substr(0, s).c_str());
    return 0;
}

/* ------------------------------------------------------------------ */
/* A design save                                                       */
/* ------------------------------------------------------------------ */

/*
 * pr_designfile_save --
 *      Start a save under filename, or discard the editing (NULL).  The
 *      outputs are opened as new files; the request goes to designmain
 *      (3 ending the editing, 77 a temporary save).  0 when a save runs
 *      already, -2 when the request went out, 999 (name) or -3 (outputs)
 *      after designmain was told the save ended (35, 65).
 */
int pr_designfile_save(char *filename)
{
    if (fl_mode == 2)
        return 0;
    fl_mode = 2;
    send(main_wid, BM_SAVE_START, NULL, 0);
    send_int(main_wid, BM_DF_CLOSED, 1);
    send_int(tb_window_id[BM_SLOT_PE], BM_SHOW, 0);
    fail_reason.clear();
    refuse_reason.clear();
    committed = false;
    done_records.clear();
    int status = 0;
    if (filename) {
        status = pr_filename_set(filename);
        if (status == 0) {
            /* a write cut by the file size limit fails the write, not us */
            signal(SIGXFSZ, SIG_IGN);
            backup_pending = load_filename[0] && strcmp(load_filename, gui_filename) == 0 &&
                             !fl_hozon;
            bool ok = out_open(o_gui, gui_filename);
            int e = errno;
            ok = ok && out_open(o_hed, hed_filename);
            e = ok ? e : errno;
            fp_gui_file = o_gui.fp;
            fp_hed_file = o_hed.fp;
            if (ok) {
                fp_top_file = piece_open();
                fp_inc_file = piece_open();
                fp_tmp_file = piece_open();
                fp_label_file = piece_open();
                fp_tree_file = piece_open();
                ok = fp_top_file && fp_inc_file && fp_tmp_file && fp_label_file && fp_tree_file;
                e = ok ? e : errno;
            }
            if (ok) {
                include_set(fp_top_file);
                df_csource_begin();
            } else {
                printf("%s\n", kCannotOpen);
                fflush(stdout);
                std::string msg = std::string(kCannotOpen) + "\n" + gui_filename + ": " +
                                  strerror(e);
                df_error(msg.c_str());
                status = -3;
            }
        }
    } else {
        fl_mode = 0;
    }
    if (status != 0) {
        save_reset();
        send(main_wid, BM_SAVE_ENDED, NULL, 0);
        send(main_wid, BM_WAIT_CLOSE, NULL, 0);
        return status;
    }
    int id = fl_file_mode == 2 ? BM_SAVE_END : BM_SAVE_TEMP;
    if (filename)
        send(main_wid, id, filename, (int)strlen(filename) + 1);
    else
        send(main_wid, id, NULL, 0);
    return -2;
}

/*
 * pr_save_object --
 *      The list of records from canvasedit (message 10).  In a discard,
 *      delete the records; in a design save, save them and complete the
 *      save at once.  0 on success: the caller then sends designmain 4
 *      (and, when the editing ends, stops reporting canvasedit's coming
 *      exit).  On failure (999) the reason is in the error panel,
 *      designmain has 35 and 65, and every record, canvasedit and the
 *      earlier files stay: no 4 may follow.
 *      In definition and template saves only the blocks are written.
 *      0, or 999 when the save failed.
 */
int pr_save_object(char *filename)
{
    if (fl_def_save || fl_tnp_save) {
        save_list(filename, false);
        return df_save_status();
    }
    if (fl_mode != 2) {
        fail_reason.clear();
        save_list(filename, true);
        fail_reason.clear();
        return 0;
    }
    if (committed)
        return 0;
    save_list(filename, false);
    if (df_save_status() == 0)
        commit();
    if (df_save_status() != 0) {
        save_failed();
        return 999;
    }
    committed = true;
    if (backup_pending && fl_file_mode != 2)
        fl_hozon = 1;
    if (fl_file_mode == 2) {
        fl_hozon = 0;
        for (const std::string &r : done_records)
            unlink(r.c_str());
    }
    done_records.clear();
    if (!refuse_reason.empty())
        df_error(refuse_reason.c_str());
    return 0;
}

/*
 * pr_save_end --
 *      designmain's 4: the save has ended.  0 when it was complete; -1
 *      when no list came (the new files are dropped, the earlier kept).
 */
int pr_save_end(void)
{
    if (fl_mode != 2)
        return 0;
    int r = committed ? 0 : -1;
    save_reset();
    committed = false;
    return r;
}

/*
 * pr_backup --
 *      <base>.BAK from the loaded design, written whole and put in place.
 *      0, or -1 with the earlier backup kept.
 */
int pr_backup(void)
{
    Out o;
    std::string why;
    if (!load_filename[0] || !back_filename[0] || !out_open(o, back_filename))
        return -1;
    if (!backup_write(o, &why) || !out_sync(o, &why) || !out_place(o, &why)) {
        out_drop(o);
        return -1;
    }
    return 0;
}

/* The status of the last save: its reason, "" when it succeeded (also
   when only the source was refused). */
const char *df_save_reason(void) { return fail_reason.c_str(); }
const char *df_source_reason(void) { return refuse_reason.c_str(); }

/* ------------------------------------------------------------------ */
/* Definition and template saves                                       */
/* ------------------------------------------------------------------ */

/*
 * pr_deffile_save --
 *      Message 56: a new file for the definition file filename; when it
 *      is made, propedit is asked for its default records (56), else
 *      designmain gets 58 at once.  Always 0.
 */
int pr_deffile_save(Ktcore *core, char *filename)
{
    (void)core;
    out_drop(o_gui);
    fail_reason.clear();
    if (filename && out_open(o_gui, filename)) {
        fp_gui_file = o_gui.fp;
        send(tb_window_id[BM_SLOT_PE], BM_DEF_SAVE, NULL, 0);
    } else {
        fp_gui_file = NULL;
        send(main_wid, BM_DEF_SAVED, NULL, 0);
    }
    return 0;
}

/*
 * pr_deffile_list --
 *      Message 57: save the records of propedit's list (record paths) as
 *      the blocks of the definition file and put it in place; the earlier
 *      file stays when anything fails.  designmain gets 58 and 65.  0 or
 *      999.
 */
int pr_deffile_list(Ktcore *core, char *filename)
{
    (void)core;
    int r = 999;
    if (fp_gui_file) {
        fl_def_save = 1;
        fail_reason.clear();
        save_list(filename, false);
        std::string why;
        if (df_save_status() == 0 && (!out_sync(o_gui, &why) || !out_place(o_gui, &why)))
            df_save_fail("%s", why.c_str());
        r = df_save_status();
        if (r != 0)
            df_error(("The definition file was not saved: " + fail_reason).c_str());
        fl_def_save = 0;
    } else if (filename && pr_work_path_chk(filename) == 0) {
        unlink(filename);
    }
    out_drop(o_gui);
    fp_gui_file = NULL;
    send(main_wid, BM_DEF_SAVED, NULL, 0);
    send(main_wid, BM_WAIT_CLOSE, NULL, 0);
    return r;
}

/*
 * pr_tnpfile_save --
 *      Message 62: the list's first word names the template file, its
 *      ":" lines the current template name, its other lines TPL records;
 *      their blocks (with the ":Template" line) go to a new template
 *      file put in place when complete.  canvasedit gets 63, designmain
 *      64 and 65.  0 or 999.
 */
int pr_tnpfile_save(Ktcore *core, char *tnpfile)
{
    (void)core;
    fl_tnp_save = 1;
    fail_reason.clear();
    send(main_wid, BM_WAIT_OPEN, NULL, 0);
    std::string text;
    int r = 999;
    if (tnpfile && pr_work_path_chk(tnpfile) == 0) {
        int fd = pr_work_open(tnpfile, O_RDONLY | O_NOFOLLOW, 0);
        char buf[1024];
        ssize_t n = fd >= 0 ? read(fd, buf, sizeof buf - 1) : -1;
        if (fd >= 0)
            close(fd);
        std::string target = n > 0 ? first_word(std::string(buf, (size_t)n).substr(
                                         0, std::string(buf, (size_t)n).find('\n')))
                                   : "";
        if (!target.empty() && out_open(o_gui, target)) {
            fp_gui_file = o_gui.fp;
            save_list(tnpfile, false);
            std::string why;
            if (df_save_status() == 0 && (!out_sync(o_gui, &why) || !out_place(o_gui, &why)))
                df_save_fail("%s", why.c_str());
            r = df_save_status();
            if (r != 0)
                df_error(("The template file was not saved: " + fail_reason).c_str());
        } else {
            unlink(tnpfile);
        }
    }
    out_drop(o_gui);
    fp_gui_file = NULL;
    send(tb_window_id[BM_SLOT_CE], BM_TPL_SAVED, NULL, 0);
    send(main_wid, BM_WAIT_CLOSE, NULL, 0);
    fl_tnp_save = 0;
    bf_tenp_name[0] = '\0';
    return r;
}
