// The reference in the public headers stays complete: every field of every
// record, every exported function and every exported variable carries a
// comment, on its own line or on the lines just above it (a comment heads
// a group of declarations that follows it without a blank line).  A small
// scanner over the header text finds the declarations without one.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> read_lines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

bool blank(const std::string &l) { return l.find_first_not_of(" \t") == std::string::npos; }

// Whether line i carries a comment of its own or the text just above it
// (over the group of declarations it belongs to) ends in one.
bool commented(const std::vector<std::string> &lines, size_t i, const std::regex &same_group)
{
    if (lines[i].find("/*") != std::string::npos || lines[i].find("//") != std::string::npos)
        return true;
    for (size_t k = i; k-- > 0;) {
        const std::string &l = lines[k];
        if (blank(l))
            return false;
        size_t end = l.find_last_not_of(" \t");
        if (end >= 1 && l.compare(end - 1, 2, "*/") == 0) {
            // a comment of its own heads the group; one closing another
            // declaration of the group does not, so look further up
            size_t open = l.rfind("/*");
            if (open == std::string::npos || blank(l.substr(0, open)))
                return true;
        }
        if (!std::regex_search(l, same_group))
            return false;
    }
    return false;
}

// The undocumented declarations of a header: "record.field" for fields,
// the name for functions and variables.
std::vector<std::string> undocumented(const std::string &path)
{
    std::vector<std::string> lines = read_lines(path);
    std::vector<std::string> missing;
    std::regex open_record(R"(^(typedef )?struct (\w+) \{)");
    std::regex member(R"(^\s+[A-Za-z_][^;]*;)");
    std::regex member_name(R"((\w+)\s*(\)\s*\(.*\))?\s*(\[[^\]]*\])?\s*;)");
    std::regex fn_ptr(R"(\(\*\s*(\w+)\))");
    std::regex function(R"(^[A-Za-z_][\w \t\*]*?[\s\*](\w+)\s*\()");
    std::regex variable(R"(^extern [^"(]*?(\w+)\s*(\[[^\]]*\])?\s*(,|;))");
    // a function's group: other prototypes and their continuation lines
    std::regex decl_group(R"(^([A-Za-z_].*[;,(]|\s+.*[;,)]|extern .*;)\s*(/\*.*\*/)?\s*$)");
    std::string record;
    bool in_comment = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &l = lines[i];
        if (in_comment) {
            in_comment = l.find("*/") == std::string::npos;
            continue;
        }
        if (l.find("/*") != std::string::npos && l.find("*/") == std::string::npos) {
            in_comment = true;
            continue;
        }
        std::smatch m;
        if (std::regex_search(l, m, open_record)) {
            record = m[2];
            continue;
        }
        if (!record.empty()) {
            if (l.compare(0, 1, "}") == 0) {
                record.clear();
            } else if (std::regex_search(l, member) && !commented(lines, i, std::regex("^$"))) {
                std::smatch n;
                std::string name;
                if (std::regex_search(l, n, fn_ptr) || std::regex_search(l, n, member_name))
                    name = n[1];
                missing.push_back(record + "." + name);   // (the last name of a line)
            }
            continue;
        }
        if (l.compare(0, 7, "typedef") == 0 || l.compare(0, 1, "#") == 0)
            continue;
        if (std::regex_search(l, m, variable) || std::regex_search(l, m, function)) {
            if (!commented(lines, i, decl_group))
                missing.push_back(m[1]);
        }
    }
    return missing;
}

std::string join(const std::vector<std::string> &v)
{
    std::string s;
    for (const auto &x : v)
        s += x + "\n";
    return s;
}

TEST(Reference, EveryFieldFunctionAndVariableOfTheHeadersHasAComment)
{
    for (const char *h : {"TK.h", "Q.h", "TKgraph.h", "TKusr.h"}) {
        SCOPED_TRACE(h);
        std::vector<std::string> lines = read_lines(std::string(KIT_SOURCE_DIR) + "/inc/" + h);
        ASSERT_GT(lines.size(), 10u);
        std::vector<std::string> m = undocumented(std::string(KIT_SOURCE_DIR) + "/inc/" + h);
        EXPECT_TRUE(m.empty()) << m.size() << " without a comment:\n" << join(m);
    }
}

// The scanner itself: a header of each kind of declaration, documented
// and not, gives exactly the undocumented ones.
TEST(Reference, ScannerFindsWhatHasNoComment)
{
    std::string path = std::string(KIT_BINARY_DIR) + "/tests/reference-sample.h";
    std::ofstream(path) << "/* a record */\n"
                           "struct Rec {\n"
                           "    int a;      /* documented */\n"
                           "    /* documented above */\n"
                           "    char *b;\n"
                           "    int c, d;\n"
                           "    int (*cb)(int x);\n"
                           "};\n"
                           "\n"
                           "/* a group of two */\n"
                           "int one(int a);\n"
                           "int two(int a,\n"
                           "        int b);\n"
                           "\n"
                           "int three(void);\n"
                           "extern int documented_var;  /* yes */\n"
                           "extern int bare_var;\n"
                           "char *four(void);  /* its own */\n";
    std::vector<std::string> want = {"Rec.d", "Rec.cb", "three", "bare_var"};
    EXPECT_EQ(join(undocumented(path)), join(want));
    std::remove(path.c_str());
}

}  // namespace
