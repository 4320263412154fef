/*
 * prfile.cpp - the checks that keep hostile names out of what srcmaker
 * writes, the overwrite question's hook and the atomic output file.
 */
#include "srcmaker.h"
#include "srcmaker_int.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int (*pr_ask_hook)(const char *msg) = NULL;

bool sm::is_identifier(const std::string &s)
{
    if (s.empty() || s.size() > 255)
        return false;
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char c = (unsigned char)s[i];
        bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!(alpha || (i > 0 && digit)))
            return false;
    }
    return true;
}

bool sm::include_safe(const std::string &s)
{
    for (unsigned char c : s)
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool sm::make_safe(const std::string &s)
{
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f || strchr("\"'`$\\;&|<>(){}[]*?#:", c))
            return false;
    return true;
}

std::string sm::join(const std::string &dir, const std::string &name)
{
    return dir + "/" + name;
}

bool sm::exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int sm::ask(const char *msg)
{
    return pr_ask_hook ? pr_ask_hook(msg) : 3;
}

sm::Output::~Output()
{
    Abort();
}

/*
 * Output::Open --
 *      Creates the temporary file beside dir/name.  False when it cannot
 *      be created.
 */
bool sm::Output::Open(const std::string &dir, const std::string &name)
{
    target_ = join(dir, name);
    std::string tmpl = join(dir, ".sgen-XXXXXX");
    std::string buf = tmpl;
    int fd = mkstemp(&buf[0]);
    if (fd < 0)
        return false;
    tmp_ = buf;
    mode_t mode;
    struct stat st;
    if (stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    fp_ = fdopen(fd, "w");
    if (!fp_) {
        close(fd);
        unlink(tmp_.c_str());
        tmp_.clear();
        return false;
    }
    return true;
}

/*
 * Output::Commit --
 *      Flushes, syncs and closes the temporary file and renames it over
 *      the target.  On any failure the temporary file is removed, the
 *      target is left as it was and the result is false.
 */
bool sm::Output::Commit()
{
    if (!fp_)
        return false;
    bool ok = fflush(fp_) == 0 && !ferror(fp_) && fsync(fileno(fp_)) == 0;
    ok = (fclose(fp_) == 0) && ok;
    fp_ = nullptr;
    if (ok && rename(tmp_.c_str(), target_.c_str()) == 0) {
        tmp_.clear();
        return true;
    }
    unlink(tmp_.c_str());
    tmp_.clear();
    return false;
}

void sm::Output::Abort()
{
    if (fp_) {
        fclose(fp_);
        fp_ = nullptr;
    }
    if (!tmp_.empty()) {
        unlink(tmp_.c_str());
        tmp_.clear();
    }
}
