// The chart tests' allocator and shared helpers (see charts.h).
#include "charts.h"

#include <sstream>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Blocks from pr_malloc that have not been released.  The test program is
// linked with free wrapped (-Wl,--wrap=free), so every free() called from
// the chart objects and the tests passes here first.
std::unordered_set<void *> *live = new std::unordered_set<void *>;

}  // namespace

// The application's allocator the chart objects call: zero-filled, never
// NULL, from the heap free() releases.
extern "C" void *pr_malloc(size_t size)
{
    // A size of zero is raised to one byte, because calloc may return NULL for zero and that would
    // be taken for a failure and abort.
    void *p = calloc(1, size ? size : 1);
    if (!p)
        abort();
    // Counts every call and never goes down when a block is released; the blocks still held are
    // counted by live.
    ch::allocations++;
    live->insert(p);
    return p;
}

extern "C" void __real_free(void *p);
extern "C" void __wrap_free(void *p)
{
    // Erasing a pointer that pr_malloc never returned does nothing, so blocks from other
    // allocators can pass through here as well.
    if (p)
        live->erase(p);
    __real_free(p);
}

namespace ch {

long allocations = 0;

char kMid[] = "#000000255", kHigh[] = "#255000000", kLow[] = "#000255000";

namespace {

// Reached through a global pointer, so the leak checker sees every kept
// block as referenced when the program ends.
std::vector<void *> *kept = new std::vector<void *>;

// The descriptor keeps this very pointer, so the string must outlive it; string literals do.
char *colour(const char *c) { return const_cast<char *>(c); }

// An n of zero or more is taken as the count whatever the list holds; a negative n derives it, so
// six values with per 2 give 3. An empty list yields a null data pointer even when n is positive.
int *data_of(std::initializer_list<int> data, int n, int per, int *count)
{
    *count = n >= 0 ? n : (int)data.size() / per;
    return data.size() ? ints(data) : nullptr;
}

}  // namespace

// Calls calloc directly, so a block kept here is not in live and building a descriptor inside
// leaves_no_memory does not count as a loss.
void *keep_block(size_t size)
{
    void *p = calloc(1, size ? size : 1);
    kept->push_back(p);
    return p;
}

// The values are copied because the array behind an initializer list does not outlive the caller's
// expression, while the descriptor does.
int *ints(std::initializer_list<int> v)
{
    int *p = (int *)keep_block(sizeof(int) * v.size());
    int i = 0;
    for (int x : v)
        p[i++] = x;
    return p;
}

Ktgrline *line_desc(int kind, int x, int y, int w, int h, int max, int min, int step,
                    const char *col, std::initializer_list<int> data, int n)
{
    Ktgrline *d = keep<Ktgrline>();
    d->hed.kind = kind;
    d->x = x;
    d->y = y;
    d->w = w;
    d->h = h;
    d->max = max;
    d->min = min;
    d->step = step;
    d->col = colour(col);
    // Kind 14 takes two ints per entry and the others one: {1, 5, 2, 7} counts as 2 or as 4.
    d->data = data_of(data, n, kind == 14 ? 2 : 1, &d->n);
    return d;
}

Ktgrline2 *line2_desc(int kind, int x, int y, int w, int h, int max, int min, int mark,
                      int xmode, int step, const char *col, std::initializer_list<int> data,
                      int n)
{
    Ktgrline2 *d = keep<Ktgrline2>();
    d->hed.kind = kind;
    d->x = x;
    d->y = y;
    d->w = w;
    d->h = h;
    d->max = max;
    d->min = min;
    d->mark = mark;
    d->mcol = colour("#000255000");
    d->xmode = xmode;
    d->step = step;
    d->col = colour(col);
    // Six values make 3 entries with xmode 1 and 2 entries with any other xmode.
    d->data = data_of(data, n, xmode == 1 ? 2 : 3, &d->n);
    return d;
}

Ktgrline3 *line3_desc(int kind, int x, int y, int w, int h, int max, int min, int high,
                      int low, int step, std::initializer_list<int> data, int n)
{
    Ktgrline3 *d = keep<Ktgrline3>();
    d->hed.kind = kind;
    d->x = x;
    d->y = y;
    d->w = w;
    d->h = h;
    d->max = max;
    d->min = min;
    d->high = high;
    d->low = low;
    d->step = step;
    d->ptn = 0;
    d->col = kMid;
    d->hptn = 1 << 16;
    d->hcol = kHigh;
    d->lptn = 2 << 16;
    d->lcol = kLow;
    d->data = data_of(data, n, 2, &d->n);
    return d;
}

std::vector<Pt> points(const Ktline *l)
{
    std::vector<Pt> v;
    // Only the low 16 bits of mode choose the layout. With 2, pt really points to Ktptgr records
    // that carry a flag; otherwise the points are plain and get flag 0.
    if ((l->mode & 0xFFFF) == 2) {
        const Ktptgr *p = (const Ktptgr *)l->pt;
        for (int i = 0; i < l->pc; i++)
            v.emplace_back(p[i].x, p[i].y, p[i].flg);
    } else {
        // In mode 1 pc counts pairs of points, so a pc of 3 reads 6 points.
        int n = (l->mode & 0xFFFF) == 1 ? 2 * l->pc : l->pc;
        for (int i = 0; i < n; i++)
            v.emplace_back(l->pt[i].x, l->pt[i].y, 0);
    }
    return v;
}

std::vector<Pt> points(const Ktgline *g)
{
    std::vector<Pt> v;
    const Ktptgr *p = (const Ktptgr *)g->pt;
    for (int i = 0; i < g->pc; i++)
        v.emplace_back(p[i].x, p[i].y, p[i].flg);
    return v;
}

std::string show(const std::vector<Pt> &v)
{
    std::ostringstream s;
    for (auto &p : v)
        s << "(" << std::get<0>(p) << "," << std::get<1>(p) << "," << std::get<2>(p) << ")";
    return s.str();
}

// The list ends at its first null entry, and a descriptor without a list gives an empty vector.
std::vector<Ktobj *> slots(const Ktgrhed *d)
{
    std::vector<Ktobj *> v;
    for (int i = 0; d->obj && d->obj[i]; i++)
        v.push_back(d->obj[i]);
    return v;
}

::testing::AssertionResult leaves_no_memory(cv::Canvas &c, const std::function<void()> &f)
{
    auto settle = [&] {
        // XSync waits until the server has handled all requests; False keeps the events that
        // arrive, so that pump can deal with them.
        XSync(c.dis(), False);
        cv::pump(c.root);
    };
    settle();
#if defined(__SANITIZE_ADDRESS__)
    // A loss from before must be ruled out first, or it would be blamed on f. This form of the
    // check reports and returns instead of ending the program.
    if (__lsan_do_recoverable_leak_check())
        return ::testing::AssertionFailure() << "memory was already lost before";
#endif
    size_t before = live->size();
    f();
    settle();
    if (live->size() != before)
        return ::testing::AssertionFailure()
               << live->size() - before << " more blocks from pr_malloc are kept";
#if defined(__SANITIZE_ADDRESS__)
    // live itself refers to the blocks of pr_malloc, so the leak checker does not see those; the
    // count above covers them and this check covers the other allocations.
    if (__lsan_do_recoverable_leak_check())
        return ::testing::AssertionFailure() << "memory nothing refers to (report above)";
#endif
    return ::testing::AssertionSuccess();
}

}  // namespace ch
