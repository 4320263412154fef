/*
 * rgbfile.cpp - the colour files of the colour chooser: the user colour
 * file BREVIX.RGB in HOME and the X colour list.
 *
 * Both are read by one reader: lines of three decimal numbers and a
 * name, "!" comments and empty lines.  The user file is kept as its
 * lines, so that a rewrite puts comments and empty lines back where they
 * were.  The user file is never lost: a rewrite goes to a new file beside
 * it that replaces it only once complete and on disk (with its mode), an
 * append that fails is cut back to the old length, and a file that was
 * not read whole (the reader stopped early or skipped a line) is neither
 * rewritten nor appended to.  Only a regular file is read or written;
 * without HOME there is no user file.
 */
#include "propedit.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUserFile[] = "BREVIX.RGB";
const char kSystemList[] = "/usr/lib/X11/rgb.txt";

bool space(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v'; }

void say(const char *fmt, const char *arg)
{
    printf(fmt, arg);
    fflush(stdout);
}

/* The whole text of a regular file opened without following a link and
   without waiting on a pipe.  0, 1 missing, -1 not a regular file or
   unreadable. */
int read_regular(const std::string &path, std::string *text, struct stat *st)
{
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 1 : -1;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return -1;
    }
    text->clear();
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return -1;
        }
        if (n == 0)
            break;
        text->append(buf, (size_t)n);
    }
    close(fd);
    return 0;
}

bool write_all(int fd, const std::string &s)
{
    size_t off = 0;
    while (off < s.size()) {
        ssize_t n = write(fd, s.data() + off, s.size() - off);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        off += (size_t)n;
    }
    return true;
}

/* While a write may pass the file-size limit, the write fails instead
   of ending the program. */
struct NoSizeSignal {
    void (*old)(int);
    NoSizeSignal() { old = signal(SIGXFSZ, SIG_IGN); }
    ~NoSizeSignal() { signal(SIGXFSZ, old); }
};

}  // namespace

std::string pe_rgb_line(const Color_data &c)
{
    int r = 0, g = 0, b = 0;
    if (sscanf(c.rgb, "#%3d%3d%3d", &r, &g, &b) != 3)
        r = g = b = 0;
    char line[128];
    snprintf(line, sizeof line, "%3d %3d %3d \t%s\n", r, g, b, c.name);
    return line;
}

/*
 * pe_rgb_parse --
 *      The reader.  Numbers: white space (line ends included) skipped, a
 *      digit required ("RGB File Format Error 1!!" ends the reading),
 *      at most three digits, 256 or more becomes 255 after "RGB File
 *      Format Error 2!!".  Name: white space skipped, then up to 64
 *      characters to the line end; the entry is taken only when a line
 *      feed follows.  *intact becomes 0 when reading ended early, a line
 *      had no name (the next line was taken) or a name was not taken.
 */
void pe_rgb_parse(const std::string &text, int fixed, std::vector<PE_COLOR> *list,
                  std::vector<PE_RGB_ITEM> *items, int *intact, int *next_uid)
{
    size_t i = 0, n = text.size();
    *intact = 1;
    while (i < n) {
        /* a comment, or a line of white space alone, as it stands */
        size_t eol = text.find('\n', i);
        size_t end = eol == std::string::npos ? n : eol;
        bool blank = true;
        for (size_t k = i; k < end && blank; k++)
            blank = space(text[k]);
        if (text[i] == '!' || blank) {
            if (items)
                items->push_back({0, text.substr(i, end - i), -1});
            if (eol == std::string::npos) {
                if (!blank)
                    *intact = 0;    /* a last comment without line end */
                break;
            }
            i = eol + 1;
            continue;
        }
        int v[3] = {0, 0, 0};
        size_t line_start = i;
        bool crossed = false, stop = false;
        for (int c = 0; c < 3 && !stop; c++) {
            while (i < n && space(text[i])) {
                crossed = crossed || text[i] == '\n';
                i++;
            }
            if (i >= n || text[i] < '0' || text[i] > '9') {
                say("%s", "RGB File Format Error 1!!\n");
                stop = true;
                break;
            }
            int k = 0;
            while (k < 3 && i < n && text[i] >= '0' && text[i] <= '9')
                v[c] = v[c] * 10 + (text[i++] - '0'), k++;
            if (v[c] >= 256) {
                say("%s", "RGB File Format Error 2!!\n");
                v[c] = 255;
            }
        }
        if (stop) {
            *intact = 0;
            return;
        }
        while (i < n && space(text[i])) {
            crossed = crossed || text[i] == '\n';
            i++;
        }
        size_t name_start = i;
        while (i < n && text[i] != '\n' && i - name_start < 64)
            i++;
        bool taken = i < n && text[i] == '\n' && i > name_start;
        if (crossed)
            *intact = 0;
        if (taken) {
            PE_COLOR e;
            memset(&e.c, 0, sizeof e.c);
            snprintf(e.c.rgb, sizeof e.c.rgb, "#%03d%03d%03d", v[0], v[1], v[2]);
            memcpy(e.c.name, text.data() + name_start, i - name_start);
            e.c.name[i - name_start] = '\0';
            e.c.change = fixed;
            e.uid = fixed ? -1 : (*next_uid)++;
            list->push_back(e);
            if (items)
                items->push_back({1, text.substr(line_start, i - line_start), e.uid});
            i++;
        } else {
            *intact = 0;
            while (i < n && text[i] != '\n')
                i++;
            if (i < n)
                i++;
        }
    }
}

void pe_rgb_system(std::vector<PE_COLOR> *list)
{
    const char *name = getenv("XCOLOR");
    std::string text;
    struct stat st;
    if (read_regular(name ? name : kSystemList, &text, &st) != 0)
        return;
    int intact = 0, uid = 0;
    pe_rgb_parse(text, 1, list, NULL, &intact, &uid);
}

/*
 * pe_rgb_user --
 *      Read the user colour file of HOME, creating it empty when it does
 *      not exist.  Results: 0, or -1 when there is no usable file (no
 *      HOME, not a regular file, not readable, not creatable).
 */
int pe_rgb_user(PE_RGB_FILE *file, std::vector<PE_COLOR> *list)
{
    file->items.clear();
    file->usable = 0;
    file->intact = 0;
    file->next_uid = 0;
    file->path.clear();
    const char *home = getenv("HOME");
    if (!home || !*home) {
        say("%s", "HOME is not set: no user colours are read or written\n");
        return -1;
    }
    file->path = std::string(home) + "/" + kUserFile;
    std::string text;
    struct stat st;
    int r = read_regular(file->path, &text, &st);
    if (r == 1) {
        int fd = open(file->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            say("failed in newly make %s file\n", file->path.c_str());
            return -1;
        }
        close(fd);
        text.clear();
    } else if (r != 0) {
        say("%s is not a regular file: user colours are not read or written\n", file->path.c_str());
        return -1;
    }
    file->usable = 1;
    pe_rgb_parse(text, 0, list, &file->items, &file->intact, &file->next_uid);
    return 0;
}

/*
 * pe_rgb_rewrite --
 *      Write the user file anew from the user colours of list: comment
 *      and empty lines where they were, each colour's line in display
 *      order, into a new file beside the old one (its mode kept) that
 *      replaces it once flushed to disk.  Results: 0, or -1 after "failed
 *      in write to %s file" with the file unchanged.
 */
int pe_rgb_rewrite(PE_RGB_FILE *file, const std::vector<PE_COLOR> &list)
{
    const char *shown = file->path.empty() ? kUserFile : file->path.c_str();
    if (!file->usable || !file->intact) {
        say("failed in write to %s file\n", shown);
        return -1;
    }
    /* the lines: comments in place, the remaining colours in order */
    std::vector<const PE_COLOR *> users;
    for (const PE_COLOR &c : list)
        if (c.uid >= 0)
            users.push_back(&c);
    std::string text;
    std::vector<PE_RGB_ITEM> items;
    size_t next = 0;
    for (const PE_RGB_ITEM &it : file->items) {
        if (!it.entry) {
            text += it.raw + "\n";
            items.push_back(it);
            continue;
        }
        /* an entry's place takes the next colour of the list, so that a
           deleted colour closes up and the order stays the display's */
        if (next < users.size()) {
            text += pe_rgb_line(users[next]->c);
            items.push_back({1, "", users[next]->uid});
            next++;
        }
    }
    for (; next < users.size(); next++) {
        text += pe_rgb_line(users[next]->c);
        items.push_back({1, "", users[next]->uid});
    }
    struct stat st;
    if (lstat(file->path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        say("failed in write to %s file\n", shown);
        return -1;
    }
    std::string tmp = file->path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    NoSizeSignal guard;
    int fd = mkstemp(name.data());
    if (fd < 0) {
        say("failed in write to %s file\n", shown);
        return -1;
    }
    bool ok = fchmod(fd, st.st_mode & 07777) == 0 && write_all(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(name.data(), file->path.c_str()) != 0) {
        unlink(name.data());
        say("failed in write to %s file\n", shown);
        return -1;
    }
    file->items = items;
    return 0;
}

/*
 * pe_rgb_append --
 *      Append one colour's line to the user file; a failed write is cut
 *      back to the old length.  Results: 0, or -1 after "failed in append
 *      new color to %s file" with the file unchanged.
 */
int pe_rgb_append(PE_RGB_FILE *file, const PE_COLOR &c)
{
    const char *shown = file->path.empty() ? kUserFile : file->path.c_str();
    if (!file->usable || !file->intact) {
        say("failed in append new color to %s file\n", shown);
        return -1;
    }
    NoSizeSignal guard;
    int fd = open(file->path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        say("failed in append new color to %s file\n", shown);
        return -1;
    }
    std::string line = pe_rgb_line(c.c);
    bool ok = lseek(fd, 0, SEEK_END) == st.st_size && write_all(fd, line) && fsync(fd) == 0;
    if (!ok && ftruncate(fd, st.st_size) == 0)
        fsync(fd);
    ok = close(fd) == 0 && ok;
    if (!ok) {
        say("failed in append new color to %s file\n", shown);
        return -1;
    }
    file->items.push_back({1, "", c.uid});
    return 0;
}
