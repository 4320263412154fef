// What the chart tests share: the application's allocator, descriptors
// that live as long as the program (as the chart objects they own do), a
// work panel with a chart context, reading back the points of the built
// records, and checking that a piece of work leaves no memory behind.
#ifndef BREVIX_TEST_CHARTS_H
#define BREVIX_TEST_CHARTS_H

#include "../drawing/canvas.h"
#include "TKgraph.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

extern "C" {
// the batch queue the chart objects share
extern CQcnt tree_cnt;
extern KtobjQ *treeq;
}

namespace ch {

using cv::S;

// Blocks handed out by the test program's pr_malloc so far.
extern long allocations;

// A zero-filled T that is never released: chart descriptors own the
// objects built for them for the life of the program, so they are kept
// where the leak checker still finds them when the program ends.
void *keep_block(size_t size);
template <class T> T *keep() { return (T *)keep_block(sizeof(T)); }

// A kept int array holding the given values.
int *ints(std::initializer_list<int> v);

// A work panel (as the drawing tests use) with a chart context on it.
struct Chart : cv::Canvas {
    explicit Chart(int w = 320, int h = 240) : cv::Canvas(w, h)
    {
        cnt = keep<Ktgrcnt>();
        cnt->core = core;
        cnt->back = KTGRNOBACK;
    }
    Ktgrcnt *cnt;
};

// Descriptors of the line kinds, kept.
Ktgrline *line_desc(int kind, int x, int y, int w, int h, int max, int min, int step,
                    const char *col, std::initializer_list<int> data, int n = -1);
Ktgrline2 *line2_desc(int kind, int x, int y, int w, int h, int max, int min, int mark,
                      int xmode, int step, const char *col, std::initializer_list<int> data,
                      int n = -1);
Ktgrline3 *line3_desc(int kind, int x, int y, int w, int h, int max, int min, int high,
                      int low, int step, std::initializer_list<int> data, int n = -1);

// Colours of the zone charts' middle, upper and lower zones.
extern char kMid[], kHigh[], kLow[];

// The points of a graph or segment line as (x, y, flag).
using Pt = std::tuple<int, int, int>;
std::vector<Pt> points(const Ktline *l);
std::vector<Pt> points(const Ktgline *g);
std::string show(const std::vector<Pt> &v);

// The descriptor's result slots up to the first NULL.
std::vector<Ktobj *> slots(const Ktgrhed *d);

// Run f and report whether it left memory behind: blocks from pr_malloc
// that were not released, and under the sanitizers any memory nothing
// refers to any more (the leak checker).  The canvas's events are handled
// before and after.
::testing::AssertionResult leaves_no_memory(cv::Canvas &c, const std::function<void()> &f);

}  // namespace ch

#endif
