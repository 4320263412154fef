// What the design-file tests share: a temporary directory with a design
// file, the tool run on it as a child process, and the records read back.
#ifndef BREVIX_TESTS_DFTEST_H
#define BREVIX_TESTS_DFTEST_H

#include <gtest/gtest.h>

#include "designfile.h"
#include "harness.h"

#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace dt {

struct Run {
    int status = -1;
    std::string err;
};

// Run "brevix-design load a.inf W" in dir (HOME is dir too).
inline Run load(const std::string &dir, const std::string &design, const char *work = "W")
{
    kt::write_file(dir + "/a.inf", design);
    Run r;
    std::string cmd = "cd '" + dir + "' && HOME='" + dir + "' " + DF_EMULATOR + " " + DF_TOOL +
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
