// What the design-file tests share: a temporary directory with a design
// file, the tool run on it as a child process, and the records read back.
#ifndef BREVIX_TESTS_DFTEST_H
#define BREVIX_TESTS_DFTEST_H

#include <gtest/gtest.h>

#include "designfile.h"
#include "harness.h"

#include <dirent.h>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace dt {

// Everything the builder library allocates while one lives (the record
// readers' areas) is released when it goes, except the colour registry's
// records, which the registry keeps.
struct Release {
    std::set<char *> before;
    int was;
    Release()
    {
        for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; r = r->next)
            before.insert(r->adr);
        was = fl_free_check;
        fl_free_check = 1;
    }
    ~Release()
    {
        std::set<char *> keep = before;
        for (ST_Q_RECORD *q = tb_color_head.top; q; q = q->next) {
            keep.insert((char *)q);
            keep.insert(q->dat);
        }
        std::vector<char *> made;
        for (ST_FREE_CHECK_REC *r = tb_free_check_head.top; r; r = r->next)
            if (!keep.count(r->adr))
                made.push_back(r->adr);
        for (char *p : made)
            pr_free(p, nullptr);
        fl_free_check = was;
    }
};

struct Run {
    int status = -1;
    std::string err;
};

// Run "brevix-design load a.inf W" in dir (HOME is dir too).
inline Run load(const std::string &dir, const std::string &design, const char *work = "W")
{
    kt::write_file(dir + "/a.inf", design);
    Run r;
    std::string cmd = "cd '" + dir + "' && HOME='" + dir + "' " DF_TOOL
                      " load a.inf " + work + " 2>errors; echo $?";
    std::string out = kt::run(cmd);
    r.status = atoi(out.c_str());
    r.err = kt::read_file(dir + "/errors");
    return r;
}

inline bool exists(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The names in a directory, sorted.
inline std::string listing(const std::string &dir)
{
    return kt::run("cd '" + dir + "' && find . | sort");
}

// A block: "{", ":Type word", the lines, "}".
inline std::string block(const std::string &type, const std::string &body)
{
    return "{\n    :Type               " + type + "\n" + body + "}\n";
}

}  // namespace dt

#endif
