/*
 * workdir.cpp - making, checking, removing and opening files in the
 * builder's work directory.
 *
 * The work directory ".F_<window id>" lies in the current directory,
 * which may be shared with other users (a sticky /tmp, say), and window
 * ids are predictable.  So a work directory is used only when it is a
 * real directory owned by this user with mode 0700; one that exists in any
 * other form is refused with the error panel.  Inside it, nothing is
 * reached through a symbolic link: every path is walked component by
 * component from the work directory's descriptor with O_NOFOLLOW, so a
 * link planted as OBJ/<label> or TPL/<template> makes the open fail
 * instead of reaching a file outside.  Paths that do not lie in a work
 * directory (files the user names) are opened as open(2) does.
 */
#include "guilib.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kSubdirs[] = {"OBJ", "DEF", "TPL"};

/* The first component of path and the rest after its slash. */
void split_first(const char *path, std::string *first, std::string *rest)
{
    const char *slash = strchr(path, '/');
    if (!slash) {
        *first = path;
        rest->clear();
    } else {
        first->assign(path, (size_t)(slash - path));
        rest->assign(slash + 1);
    }
}

/* Whether st is a directory that this user owns with mode 0700. */
bool private_dir(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

/* A work directory that exists in a form that may not be used. */
void refuse_dir(const std::string &name)
{
    printf("Work directory refused [%s]\n", name.c_str());
    fflush(stdout);
    gl::report(gl::kFileRefused);
}

/*
 * remove_at --
 *      Remove name in directory parent and, for a directory, everything in
 *      it, never following a symbolic link (a link is removed itself).  A
 *      directory of another user is not entered, unless this is root.
 *      True when name is gone afterwards.
 */
bool remove_at(int parent, const char *name)
{
    struct stat st;
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    if (unlinkat(parent, name, AT_REMOVEDIR) == 0)
        return true;
    /* another user's directory is not emptied (root's may be) */
    if (st.st_uid != geteuid() && geteuid() != 0)
        return false;
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *d = fdopendir(fd);
    if (!d) {
        close(fd);
        return false;
    }
    bool ok = true;
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        ok = remove_at(dirfd(d), e->d_name) && ok;
    }
    closedir(d);
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT ? ok : false;
}

/*
 * make_private --
 *      Make directory name in dirfd with mode 0700 (whatever the umask),
 *      open it and check that it is a directory of this user with mode
 *      0700.  The descriptor, or -1.
 */
int make_private(int dirfd, const char *name)
{
    if (mkdirat(dirfd, name, 0700) != 0)
        return -1;
    int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fchmod(fd, 0700) != 0 || fstat(fd, &st) != 0 || !private_dir(st)) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

/*
 * open_top --
 *      Open the work directory name (made with mode 0700 when it does not
 *      exist and make is set).  A name that exists but is not a directory
 *      of this user with mode 0700 is refused with the error panel; errno
 *      is then EPERM.  The descriptor, or -1.
 */
int open_top(const std::string &name, bool make)
{
    int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (!make)
            return -1;
        fd = make_private(AT_FDCWD, name.c_str());
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
        fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && private_dir(st))
        return fd;
    struct stat lst;
    bool exists = fd >= 0 || fstatat(AT_FDCWD, name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) == 0;
    if (fd >= 0)
        close(fd);
    if (exists) {
        refuse_dir(name);
        errno = EPERM;
    }
    return -1;
}

/*
 * walk --
 *      From directory fd (which walk takes over), open each directory of
 *      rel up to, not including, its last component, never following a
 *      link; missing ones are made with mode 0700 when make is set.  The
 *      descriptor of the last directory and the last component in *leaf,
 *      or -1 with errno.
 */
int walk(int fd, const std::string &rel, bool make, std::string *leaf)
{
    size_t start = 0;
    for (;;) {
        size_t slash = rel.find('/', start);
        if (slash == std::string::npos)
            break;
        std::string comp = rel.substr(start, slash - start);
        start = slash + 1;
        if (comp.empty() || comp == "." || comp == "..") {
            close(fd);
            errno = EINVAL;
            return -1;
        }
        int next = openat(fd, comp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && make) {
            next = make_private(fd, comp.c_str());
            if (next < 0 && errno == EEXIST)
                next = openat(fd, comp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        int e = errno;
        close(fd);
        if (next < 0) {
            errno = e;
            return -1;
        }
        fd = next;
    }
    *leaf = rel.substr(start);
    if (leaf->empty() || *leaf == "." || *leaf == "..") {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* Helpers of the file modules                                         */
/* ------------------------------------------------------------------ */

/* gl::work_path -- whether path lies in a work directory: relative, with
   a first component ".F_" and more components after it. */
bool gl::work_path(const char *path)
{
    return path && strncmp(path, ".F_", 3) == 0 && strchr(path, '/') != NULL;
}

/*
 * gl::open_parent --
 *      The directory that holds path's last component, opened, and that
 *      component in *leaf.  In a work directory the walk never follows a
 *      link and missing directories are made (mode 0700) when make is set;
 *      elsewhere the parent is made by pr_make_dir (make) and opened as
 *      named.  -1 with errno when it cannot be had.
 */
int gl::open_parent(const char *path, bool make, std::string *leaf)
{
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    if (work_path(path)) {
        std::string top, rel;
        split_first(path, &top, &rel);
        int fd = open_top(top, make);
        return fd < 0 ? -1 : walk(fd, rel, make, leaf);
    }
    if (make && pr_make_dir((char *)path) != 0) {
        errno = ENOENT;
        return -1;
    }
    const char *slash = strrchr(path, '/');
    std::string dir = !slash ? "." : slash == path ? "/" : std::string(path, (size_t)(slash - path));
    *leaf = slash ? slash + 1 : path;
    if (leaf->empty()) {
        errno = EINVAL;
        return -1;
    }
    return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

/*
 * gl::open_file --
 *      open(2) of path with flags and mode; in a work directory without
 *      following any link (the last component included), with missing
 *      parent directories made when flags has O_CREAT.
 */
int gl::open_file(const char *path, int flags, mode_t mode)
{
    if (!work_path(path))
        return open(path, flags | O_CLOEXEC, mode);
    std::string leaf;
    int dir = open_parent(path, (flags & O_CREAT) != 0, &leaf);
    if (dir < 0)
        return -1;
    int fd = openat(dir, leaf.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    int e = errno;
    close(dir);
    errno = e;
    return fd;
}

/* gl::unlink_file -- unlink(2) of path, in a work directory through its
   parent opened without following links.  0 or -1. */
int gl::unlink_file(const char *path)
{
    if (!work_path(path))
        return unlink(path);
    std::string leaf;
    int dir = open_parent(path, false, &leaf);
    if (dir < 0)
        return -1;
    int r = unlinkat(dir, leaf.c_str(), 0);
    int e = errno;
    close(dir);
    errno = e;
    return r;
}

/*
 * gl::make_temp --
 *      Create a new file "<leaf>.XXXXXX" (mode 0600, the X's random) in
 *      directory dirfd; its name in *tmp_leaf.  The descriptor, or -1.
 */
int gl::make_temp(int dirfd, const std::string &leaf, std::string *tmp_leaf)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char rnd[6];
        int ufd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        bool got = ufd >= 0 && read(ufd, rnd, sizeof rnd) == (ssize_t)sizeof rnd;
        if (ufd >= 0)
            close(ufd);
        if (!got)
            return -1;
        std::string name = leaf + ".";
        for (unsigned char c : rnd)
            name.push_back(kChars[c % (sizeof kChars - 1)]);
        int fd = openat(dirfd, name.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *tmp_leaf = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

/* ------------------------------------------------------------------ */
/* The work directory                                                  */
/* ------------------------------------------------------------------ */

/*
 * pr_work_dir_make --
 *      Make this run's work directory ".F_<id>" in the current directory
 *      afresh: an entry of that name is removed first (recursively, links
 *      removed themselves, never followed), then the directory and OBJ,
 *      DEF and TPL in it are made with mode 0700 and checked to be
 *      directories of this user with mode 0700, and the directory becomes
 *      the work directory (pr_work_dir_set).  0, or -1 with nothing of the
 *      new directory left behind.
 */
int pr_work_dir_make(Window id)
{
    if (!id)
        return -1;
    char name[64];
    snprintf(name, sizeof name, ".F_%ld", (long)id);
    if (!remove_at(AT_FDCWD, name)) {
        refuse_dir(name);
        return -1;
    }
    int top = make_private(AT_FDCWD, name);
    if (top < 0) {
        if (errno != EEXIST)
            remove_at(AT_FDCWD, name);
        return -1;
    }
    bool ok = true;
    for (const char *sub : kSubdirs) {
        int fd = ok ? make_private(top, sub) : -1;
        ok = fd >= 0;
        if (fd >= 0)
            close(fd);
    }
    close(top);
    if (!ok) {
        remove_at(AT_FDCWD, name);
        return -1;
    }
    pr_work_dir_set(id);
    return 0;
}

/*
 * pr_work_dir_remove --
 *      Remove this run's work directory and everything in it, never
 *      following a link.  0 when it is gone (or was never made), -1 when
 *      no work directory is set or something could not be removed.
 */
int pr_work_dir_remove(void)
{
    const char *w = pr_work_dir();
    if (!w)
        return -1;
    return remove_at(AT_FDCWD, w) ? 0 : -1;
}

/*
 * pr_work_dir_check --
 *      0 when this run's work directory exists as a directory of this user
 *      with mode 0700.  -1 when no work directory is set, when it does not
 *      exist, or (after the error panel) when it exists in another form.
 */
int pr_work_dir_check(void)
{
    const char *w = pr_work_dir();
    if (!w)
        return -1;
    int fd = open_top(w, false);
    if (fd < 0)
        return -1;
    close(fd);
    return 0;
}

/*
 * pr_work_open --
 *      open(2) for a file of the work directory: path begins with the
 *      work directory's name; no component is followed when it is a link;
 *      with O_CREAT the missing directories on the way are made with mode
 *      0700.  A work directory in another form than a private directory of
 *      this user is refused with the error panel.  The descriptor, or -1
 *      with errno.
 */
int pr_work_open(char *path, int flags, int mode)
{
    if (!gl::work_path(path)) {
        errno = EINVAL;
        return -1;
    }
    return gl::open_file(path, flags, (mode_t)mode);
}
