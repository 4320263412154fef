/*
 * files.cpp - the builder's small file helpers.
 *
 * Opening with the creation of missing parent directories, probing
 * whether a file can be used, temporary list files in the work directory,
 * appending one file to another, moving a file by copying it, line
 * reading, chunked writing and the writer of C string literals.  Files
 * of the work directory are opened through workdir.cpp, which follows no
 * link there and refuses a work directory that is not private.
 */
#include "guilib.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kChunk = 256;

bool is_dir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/* The open(2) flags of a C library mode ("r", "w+", "ab" and so on);
   -1 for a mode that is not one. */
int mode_flags(const char *mode)
{
    int f;
    switch (mode[0]) {
    case 'r': f = 0; break;
    case 'w': f = O_CREAT | O_TRUNC; break;
    case 'a': f = O_CREAT | O_APPEND; break;
    default: return -1;
    }
    bool plus = false;
    for (const char *p = mode + 1; *p; p++) {
        if (*p == '+')
            plus = true;
        else if (*p == 'x')
            f |= O_EXCL;
    }
    return f | (plus ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY);
}

/* A stream on path opened as fopen(path, mode) would, through
   gl::open_file (no link followed in the work directory). */
FILE *open_stream(const char *path, const char *mode)
{
    int flags = mode_flags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return NULL;
    }
    int fd = gl::open_file(path, flags | O_NOCTTY, 0666);
    if (fd < 0)
        return NULL;
    FILE *f = fdopen(fd, mode);
    if (!f) {
        int e = errno;
        close(fd);
        errno = e;
    }
    return f;
}

}  // namespace

/*
 * pr_fileopen_check --
 *      Whether filename can be used: opened for reading and writing, or,
 *      when it does not exist, created (the probe is removed again).
 *      0, or -1 after showing "指定ファイルは取り扱いできません。" in the
 *      error panel.
 */
int pr_fileopen_check(Ktroot *root, Ktcore *core, char *filename)
{
    if (filename && *filename) {
        int fd = gl::open_file(filename, O_RDWR | O_NOCTTY | O_NONBLOCK, 0);
        if (fd >= 0) {
            close(fd);
            return 0;
        }
        if (errno == ENOENT) {
            fd = gl::open_file(filename, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0700);
            if (fd >= 0) {
                close(fd);
                gl::unlink_file(filename);
                return 0;
            }
        }
    }
    pr_error_message(core, root, gl::kFileRefused);
    return -1;
}

/*
 * pr_make_dir --
 *      Create, with mode 0700, every directory named by a prefix of path
 *      that ends before a slash (after the first byte) and is not a
 *      directory yet; the last component is left alone.  0, or 999 when
 *      a creation failed (the walk goes on) or path is NULL.  In a work
 *      directory no link is followed and the walk stops at a failure.
 */
int pr_make_dir(char *path)
{
    if (!path)
        return 999;
    if (gl::work_path(path)) {
        /* every directory before the last slash: a name after a final
           slash stands for the file, which is not made */
        std::string p = path;
        if (p.back() == '/')
            p += "_";
        std::string leaf;
        int fd = gl::open_parent(p.c_str(), true, &leaf);
        if (fd < 0)
            return 999;
        close(fd);
        return 0;
    }
    int r = 0;
    std::string p = path;
    for (size_t i = 1; i < p.size(); i++) {
        if (p[i] != '/')
            continue;
        std::string prefix = p.substr(0, i);
        if (is_dir(prefix))
            continue;
        if (mkdir(prefix.c_str(), 0700) != 0 && !is_dir(prefix))
            r = 999;
    }
    return r;
}

/*
 * pr_fopen --
 *      Open pathname with the C library's mode, storing the stream (NULL
 *      on failure) in *fp.  A null path or one with a component beyond
 *      the limit is refused; for a mode beginning with "w" the missing
 *      parent directories are made first.  In a work directory no link
 *      is followed, the file itself included.  0 or 999.
 */
int pr_fopen(FILE **fp, char *pathname, char *mode)
{
    if (fp)
        *fp = NULL;
    if (!fp || !pathname || !mode || pr_file_length_check(pathname))
        return 999;
    if (mode[0] == 'w' && pr_make_dir(pathname) != 0)
        return 999;
    *fp = gl::work_path(pathname) ? open_stream(pathname, mode) : fopen(pathname, mode);
    return *fp ? 0 : 999;
}

/*
 * pr_fopen_regular --
 *      Open path for reading when it is a regular file.  The open itself
 *      does not wait (a pipe would wait for a writer), and what it opened
 *      is looked at before anything is read.  Results: the stream, or NULL
 *      with errno set; *other (when given) is 1 for a file of another kind
 *      (a directory, a pipe, a device), which is never read, else 0.
 */
FILE *pr_fopen_regular(const char *path, int *other)
{
    if (other)
        *other = 0;
    int fd = path ? open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    if (fd < 0)
        return NULL;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return NULL;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        if (other)
            *other = 1;
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return NULL;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *fp = fdopen(fd, "r");
    if (!fp)
        close(fd);
    return fp;
}

/*
 * pr_tmpfile_open --
 *      Create a new temporary list file in the work directory, "ZRNDEL%d"
 *      (mode 0) or "ZRNSAVE%d" (mode 1) with the first free number, open
 *      for writing; the name is created exclusively with mode 0600, so an
 *      existing file is never opened.  *fp gets the stream and filename
 *      (256 bytes) the path.  0, or 999 for another mode, without a work
 *      directory, or when the file cannot be created.
 */
int pr_tmpfile_open(int mode, FILE **fp, char *filename)
{
    if (fp)
        *fp = NULL;
    const char *stem = mode == 0 ? "ZRNDEL" : mode == 1 ? "ZRNSAVE" : NULL;
    const char *w = pr_work_dir();
    if (!stem || !fp || !filename || !w)
        return 999;
    for (int n = 0; n >= 0 && n < 1000000; n++) {
        char path[BRVX_PATH_MAX];
        int k = snprintf(path, sizeof path, "%s/%s%d", w, stem, n);
        if (k < 0 || k >= (int)sizeof path || pr_file_length_check(path))
            return 999;
        int fd = gl::open_file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return 999;
        }
        FILE *f = fdopen(fd, "w");
        if (!f) {
            close(fd);
            gl::unlink_file(path);
            return 999;
        }
        *fp = f;
        memcpy(filename, path, (size_t)k + 1);
        return 0;
    }
    return 999;
}

/*
 * pr_read --
 *      Read one line of at most cnt - 1 bytes (the newline kept) into
 *      buff; empty at end of file.  Returns the length of buff.
 */
int pr_read(FILE *fp, char *buff, int cnt)
{
    if (!buff || cnt <= 0)
        return 0;
    buff[0] = '\0';
    if (!fp || !fgets(buff, cnt, fp))
        buff[0] = '\0';
    return (int)strlen(buff);
}

/*
 * pr_file_marge --
 *      Append the text of the file dst to the file master, line by line.
 *      Nothing when a name is NULL or master cannot be opened; dst stays.
 *      No link is followed in the work directory.
 */
void pr_file_marge(char *master, char *dst)
{
    if (!master || !dst)
        return;
    FILE *m = open_stream(master, "a+");
    if (!m)
        return;
    FILE *d = open_stream(dst, "r");
    if (d) {
        char line[kChunk];
        while (pr_read(d, line, sizeof line) > 0)
            fputs(line, m);
        fclose(d);
    }
    fclose(m);
}

/*
 * pr_file_rename --
 *      Move old to new_name by copying it in 256-byte blocks into a new
 *      file beside new_name (parents created) that then replaces
 *      new_name; old is removed only after the copy is complete and
 *      written without error.  On any failure both files are left as
 *      they were and 999 is returned.  NULL names do nothing (0), and so
 *      does moving a file onto itself.  In the work directory no link is
 *      followed (a link at new_name is replaced, never written through).
 */
int pr_file_rename(char *old, char *new_name)
{
    if (!old || !new_name)
        return 0;
    FILE *in = open_stream(old, "r");
    if (!in)
        return 999;
    if (pr_file_length_check(new_name)) {
        fclose(in);
        return 999;
    }
    std::string leaf, tmp;
    int dir = gl::open_parent(new_name, true, &leaf);
    if (dir < 0) {
        fclose(in);
        return 999;
    }
    struct stat so, sn;
    if (fstat(fileno(in), &so) == 0 && fstatat(dir, leaf.c_str(), &sn, 0) == 0 &&
        so.st_dev == sn.st_dev && so.st_ino == sn.st_ino) {
        fclose(in);
        close(dir);
        return 0;
    }
    int fd = gl::make_temp(dir, leaf, &tmp);
    if (fd < 0) {
        fclose(in);
        close(dir);
        return 999;
    }
    /* the mode a file made by fopen would have */
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE *out = fdopen(fd, "w");
    bool ok = out != NULL;
    if (!out)
        close(fd);
    char buf[kChunk];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
        ok = fwrite(buf, 1, n, out) == n;
    ok = ok && !ferror(in);
    fclose(in);
    if (out && fclose(out) != 0)
        ok = false;
    if (!ok || renameat(dir, tmp.c_str(), dir, leaf.c_str()) != 0) {
        unlinkat(dir, tmp.c_str(), 0);
        close(dir);
        return 999;
    }
    close(dir);
    gl::unlink_file(old);
    return 0;
}

/*
 * pr_file_write --
 *      Write size x cnt bytes of buff in pieces of at most 256 bytes.
 *      Returns the number of bytes written before the first piece that
 *      failed.
 */
int pr_file_write(char *buff, int size, int cnt, FILE *fp)
{
    if (!buff || !fp || size <= 0 || cnt <= 0)
        return 0;
    long long total = (long long)size * cnt;
    if (total > 0x7fffffff)
        total = 0x7fffffff;
    int done = 0;
    while (done < total) {
        int piece = total - done > kChunk ? kChunk : (int)(total - done);
        if (fwrite(buff + done, 1, (size_t)piece, fp) != (size_t)piece)
            break;
        done += piece;
    }
    return done;
}

/* The body of a string literal, written as pr_text_str_write says; for a
   C source (c_source) a second byte that is a backslash is escaped. */
static void text_str_write(FILE *fp, const char *text, bool c_source)
{
    if (!fp || !text)
        return;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
        switch (*p) {
        case 8: fputs("\\b", fp); continue;
        case 9: fputs("\\t", fp); continue;
        case 10: fputs("\\n", fp); continue;
        case 11: fputs("\\v", fp); continue;
        case 12: fputs("\\f", fp); continue;
        case 13: fputs("\\r", fp); continue;
        case '"': fputs("\\\"", fp); continue;
        case '\\': fputs("\\\\", fp); continue;
        default: break;
        }
        fputc(*p, fp);
        if (ismoji(*p) && p[1]) {
            /* in C a second byte 0x5C (Shift-JIS has them) is a backslash
               whatever stands before it */
            if (c_source && p[1] == '\\')
                fputc('\\', fp);
            fputc(*++p, fp);
        }
    }
}

/*
 * pr_text_str_write --
 *      Write text as the body of a C string literal: the escapes \b \t \n
 *      \v \f \r, a backslash before a double quote or a backslash, and
 *      two-byte characters (the toolkit's ismoji) unchanged as a pair.
 *      Other bytes are written as they are.
 */
void pr_text_str_write(FILE *fp, char *text)
{
    text_str_write(fp, text, false);
}

/*
 * pr_c_text_str_write --
 *      pr_text_str_write for a C source: the second byte of a two-byte
 *      character that is a backslash is escaped too.
 */
void pr_c_text_str_write(FILE *fp, const char *text)
{
    text_str_write(fp, text, true);
}
