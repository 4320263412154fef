// The chart objects as an application uses them: a C program built with cc
// against the installed headers draws a line chart, and the two objects
// show the outside only the chart library's names.
#include "charts.h"

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The C program's line chart of 100, 0, 50, 75, 33 on columns 20.. (step
// 40), rows 21 (max 100) to 120 (min 0): row 21 + 99 (100 - v) / 100,
// truncated toward zero; every point on its row in the line's colour.
TEST(ChartApplication, CProgramDrawsALineChart)
{
    kt::display24();
    int st;
    std::string out = kt::run(std::string(KIT_C_EMULATOR) + " '" KIT_CHART_C_CLIENT "' 2>&1", &st);
    ASSERT_EQ(st, 0) << out;
    EXPECT_EQ(out, "point 20 21 1\npixel 20 21 ff0000\n"
                   "point 60 120 1\npixel 60 120 ff0000\n"
                   "point 100 70 1\npixel 100 70 ff0000\n"
                   "point 140 45 1\npixel 140 45 ff0000\n"
                   "point 180 87 1\npixel 180 87 ff0000\n"
                   "done\n");
}

std::set<std::string> symbols(const std::string &object, const std::string &filter)
{
    int st;
    std::string syms = kt::run("nm " + filter + " '" + object + "'", &st);
    EXPECT_EQ(st, 0) << syms;
    std::set<std::string> names;
    std::istringstream in(syms);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::vector<std::string> w;
        for (std::string x; f >> x;)
            w.push_back(x);
        if (w.size() >= 2)
            names.insert(w.back());
    }
    return names;
}

bool sanitized() { return std::string(KIT_VARIANT_NAME) == "asan"; }

// Each object defines only the chart library's names (helpers stay local)
// and needs only kitwin, the C library, the maths library's sincos (and
// the compiler's own helpers), the other object and pr_malloc.
TEST(ChartApplication, ObjectsShowOnlyTheChartNames)
{
    std::regex ours("^(TK_?gr.*|TKenq_.*|pr_(ent|disp)_symbol_.*|tree_cnt|treeq)$");
    std::regex needs("^(TK[a-z]+|CQ(ini|enq|deq)|pr_malloc|free|memset|memcpy|strlen|sincos|"
                     "_GLOBAL_OFFSET_TABLE_|__stack_chk_fail|__x86\\.get_pc_thunk\\..*|"
                     "__(asan|ubsan|sanitizer)_.*|"
                     "__u?(div|mod)di3|__udivmoddi4)$");   // libgcc's 64-bit division on i386
    std::set<std::string> defined;
    for (const char *obj : {KIT_CHARTENT, KIT_CHARTDSP}) {
        SCOPED_TRACE(obj);
        for (const std::string &s : symbols(obj, "--defined-only --extern-only")) {
            if (sanitized() && s.rfind("__", 0) == 0)
                continue;   // the sanitizers' own
            if (s.rfind("__x86.get_pc_thunk.", 0) == 0)
                continue;   // i386 position-independent code's helpers
            EXPECT_TRUE(std::regex_match(s, ours)) << "exported: " << s;
            defined.insert(s);
        }
    }
    for (const char *obj : {KIT_CHARTENT, KIT_CHARTDSP}) {
        for (const std::string &s : symbols(obj, "--undefined-only")) {
            if (!defined.count(s)) {
                EXPECT_TRUE(std::regex_match(s, needs) || s.rfind("TKgr", 0) == 0)
                    << "needed: " << s;
            }
        }
    }
    for (const char *name : {"TKgrentry", "TKgrdisplay", "TK_grentry", "TK_grdisplay",
                             "TKgrdisplayAll", "tree_cnt", "treeq", "TKgrentry_line4"})
        EXPECT_TRUE(defined.count(name)) << name;
}

}  // namespace
