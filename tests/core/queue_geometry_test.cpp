// Allocator, queues and hit geometry.
#include <gtest/gtest.h>

#include "TK.h"

#include <climits>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// These tests check the allocator, the linked queue, the byte-order probe and the hit geometry
// through small calls with known answers. The queue tests build queues with CQini and CQenq, then
// pass them to this helper, which returns the elements from head to tail after checking the back
// links and the count. Elements taken out with CQdeq belong to the test, which releases them with
// free. The geometry tests are mostly tables of coordinates and expected results, ending with
// values at the limits of int.
std::vector<QID> order(const CQcnt &q)
{
    std::vector<QID> v;
    for (QID e = q.top; e; e = e->fore)
        v.push_back(e);
    // the back links must mirror the forward ones
    std::vector<QID> r;
    // Each element goes in at the front, so this tail-to-head walk yields a head-to-tail list that
    // can be compared directly with v.
    for (QID e = q.end; e; e = e->back)
        r.insert(r.begin(), e);
    EXPECT_EQ(v, r);
    EXPECT_EQ((int)v.size(), q.count);
    return v;
}

TEST(Allocator, ZeroSizeGivesEightZeroBytes)
{
    unsigned char *p = (unsigned char *)TKmalloc(0);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(p[i], 0);
    free(p);
    char *big = TKmalloc(1 << 20);
    // The step is just under 4096, so every 4096-byte stretch of the block is sampled without
    // reading all of it.
    for (int i = 0; i < (1 << 20); i += 4093)
        EXPECT_EQ(big[i], 0);
    free(big);
}

// Running out of memory ends the program with the message and a failure
// status (not 0); TKjmalloc returns NULL after the message instead.
TEST(Allocator, ExhaustionEndsWithFailureStatus)
{
    if (std::string(KIT_VARIANT_NAME) == "asan")
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The messages go to stderr, so descriptor 2 is pointed at the pipe for the parent to
        // compare them.
        dup2(fds[1], 2);
        // a 64-bit process is held to 64 MiB; a 32-bit one (also under
        // qemu, which keeps its own limits) runs out of address space
        struct rlimit rl = {64 << 20, 64 << 20};
        if (sizeof(void *) == 8)
            setrlimit(RLIMIT_AS, &rl);
        // Eight blocks of 1 GiB exceed both the 64 MiB limit and a 32-bit address space, so a
        // refusal must come within the loop. Blocks that do succeed are kept, so that the space
        // really runs out.
        bool refused = false;
        for (int i = 0; i < 8 && !refused; i++)
            refused = TKjmalloc(1 << 30) == nullptr;
        // Status 3 is reserved for this case, so the parent can tell it from the failure status
        // TKmalloc ends with. _exit also keeps the child from running the test program's own exit
        // handlers.
        if (!refused)
            _exit(3);
        for (int i = 0; i < 8; i++)
            TKmalloc(1 << 30);
        _exit(0);   // not reached
    }
    // The parent must drop its copy of the write end, or the read loop below would never see end
    // of file.
    close(fds[1]);
    std::string err;
    char buf[256];
    ssize_t n;
    // The pipe is drained before waitpid, so the child can't block on a full pipe while the parent
    // waits for it.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        err.append(buf, n);
    close(fds[0]);
    int st;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_NE(WEXITSTATUS(st), 0);
    EXPECT_NE(WEXITSTATUS(st), 3) << "TKjmalloc did not return NULL";
    // One message comes from the refused TKjmalloc and one from the TKmalloc that ends the child,
    // so exactly two lines are expected.
    EXPECT_EQ(err, "### Memory empty error !! ###\n### Memory empty error !! ###\n");
}

TEST(Queue, InsertPositions)
{
    CQcnt q;
    CQini(&q);
    EXPECT_EQ(q.count, 0);
    QID a = CQenq(&q, CQTAIL, 16);
    QID b = CQenq(&q, CQTAIL, 16);
    EXPECT_EQ(order(q), (std::vector<QID>{a, b}));

    // A null position means the head, CQTAIL the tail, and an element means directly behind that
    // element.
    QID h = CQenq(&q, nullptr, 16);
    EXPECT_EQ(order(q), (std::vector<QID>{h, a, b}));
    EXPECT_EQ(q.top, h);

    QID t = CQenq(&q, CQTAIL, 16);
    EXPECT_EQ(order(q), (std::vector<QID>{h, a, b, t}));
    EXPECT_EQ(q.end, t);

    QID m = CQenq(&q, a, 16);
    EXPECT_EQ(order(q), (std::vector<QID>{h, a, m, b, t}));
    // Inserting behind the last element must move q.end as well, just as CQTAIL does.
    QID last = CQenq(&q, t, 16);
    EXPECT_EQ(q.end, last);
    EXPECT_EQ(m->cont, &q);

    // element data after the header is zero-filled
    unsigned char *d = (unsigned char *)m + sizeof(CQhed);
    // The size 16 includes the header. If the header is larger than that, the unsigned subtraction
    // wraps to a huge value, and the second condition keeps the loop from running.
    for (size_t i = 0; i < 16 - sizeof(CQhed) && sizeof(CQhed) < 16; i++)
        EXPECT_EQ(d[i], 0);

    // A null position removes from the head, and the null returned by an empty queue ends the
    // loop.
    while (QID e = CQdeq(&q, nullptr))
        free(e);
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(q.top, nullptr);
    EXPECT_EQ(q.end, nullptr);
}

TEST(Queue, ForeignElementsAreRefused)
{
    CQcnt q1, q2;
    CQini(&q1);
    CQini(&q2);
    QID a = CQenq(&q1, CQTAIL, 32);
    QID x = CQenq(&q2, CQTAIL, 32);
    EXPECT_EQ(CQenq(&q1, x, 32), nullptr);
    EXPECT_EQ(CQdeq(&q1, x), nullptr);
    EXPECT_EQ(order(q1), (std::vector<QID>{a}));
    EXPECT_EQ(order(q2), (std::vector<QID>{x}));
    free(CQdeq(&q1, a));
    free(CQdeq(&q2, x));
}

// Without a queue every call is refused with its failure value and
// allocates nothing; the element given stays in its own queue.
TEST(Queue, NoQueueIsRefused)
{
    CQcnt q;
    CQini(&q);
    QID a = CQenq(&q, CQTAIL, 32);
    // Pointer results are reduced to 0 or 1, so they fit in the same long columns as the status of
    // CQini. The calls run while the table is being built, before the loop compares anything.
    struct Case {
        const char *call;
        long got, want;
    } cases[] = {
        {"CQini(NULL)", CQini(nullptr), -1},
        {"CQenq(NULL, head)", (long)(CQenq(nullptr, nullptr, 32) != nullptr), 0},
        {"CQenq(NULL, tail)", (long)(CQenq(nullptr, CQTAIL, 32) != nullptr), 0},
        {"CQenq(NULL, element)", (long)(CQenq(nullptr, a, 32) != nullptr), 0},
        {"CQdeq(NULL, head)", (long)(CQdeq(nullptr, nullptr) != nullptr), 0},
        {"CQdeq(NULL, tail)", (long)(CQdeq(nullptr, CQTAIL) != nullptr), 0},
        {"CQdeq(NULL, element)", (long)(CQdeq(nullptr, a) != nullptr), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.call;
    EXPECT_EQ(order(q), (std::vector<QID>{a}));
    free(CQdeq(&q, a));
}

TEST(Queue, RemovalKeepsTheElementsOwnLinks)
{
    CQcnt q;
    CQini(&q);
    EXPECT_EQ(CQdeq(&q, nullptr), nullptr);
    EXPECT_EQ(CQdeq(&q, CQTAIL), nullptr);

    QID only = CQenq(&q, CQTAIL, 16);
    EXPECT_EQ(CQdeq(&q, CQTAIL), only);
    EXPECT_EQ(q.top, nullptr);
    EXPECT_EQ(q.end, nullptr);
    free(only);

    QID a = CQenq(&q, CQTAIL, 16), b = CQenq(&q, CQTAIL, 16), c = CQenq(&q, CQTAIL, 16);
    // a walker that removes as it goes can still step on
    std::vector<QID> seen;
    for (QID e = q.top; e;) {
        QID got = CQdeq(&q, e);
        ASSERT_EQ(got, e);
        seen.push_back(e);
        // The link is read after the removal but before the free; reading it later would touch
        // released memory.
        e = got->fore;
        free(got);
    }
    EXPECT_EQ(seen, (std::vector<QID>{a, b, c}));
    EXPECT_EQ(q.count, 0);
}

TEST(ByteOrder, ProbeMatchesHost)
{
    EXPECT_EQ(E_type(), __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 1 : 0);
}

TEST(HitGeometry, Zones)
{
    // Zones count row by row from the top left, as column plus three times row: 11,5 is column 2
    // of row 1, giving 5. Both edges belong to the middle, so 10,5 is still 4.
    struct { int px, py, want; } cases[] = {
        {5, 5, 4}, {10, 5, 4}, {11, 5, 5}, {-1, 5, 3}, {0, 0, 4},
        {-1, -1, 0}, {5, -1, 1}, {11, -1, 2}, {-1, 11, 6}, {5, 11, 7}, {11, 11, 8},
    };
    for (auto &c : cases)
        EXPECT_EQ(pr_zone(c.px, c.py, 0, 0, 10, 10), c.want) << c.px << "," << c.py;
}

TEST(HitGeometry, SegmentsAgainstRectangles)
{
    // The two top-left corner cases start in zone 3 and end in zone 1, so the end zones alone
    // can't decide. The first follows x + y = 3 and enters at 0,3; the second follows x + y = -4
    // and misses.
    struct { int x1, y1, x2, y2, want; const char *what; } cases[] = {
        {-5, -5, 20, 20, 1, "diagonal through"},
        {-5, -5, 20, -5, 0, "above, left to right"},
        {-5, 5, 20, 5, 1, "horizontal through"},
        {5, -5, 5, 20, 1, "vertical through"},
        {-5, 8, 8, -5, 1, "cuts across the top-left corner"},
        {-5, 1, 1, -5, 0, "passes the top-left corner outside"},
        {5, 5, 50, 50, 1, "starts inside"},
        {15, -5, 25, 5, 0, "right of it"},
        {12, 20, -3, 5, 1, "bottom-right to left, through the corner"},
        {-5, 15, 5, 25, 0, "below-left"},
    };
    for (auto &c : cases)
        EXPECT_EQ(pr_chkzone(c.x1, c.y1, c.x2, c.y2, 0, 0, 10, 10), c.want) << c.what;
    // a negative width and height describe the same rectangle from the other corner
    EXPECT_EQ(pr_chkzone(-5, 5, 20, 5, 10, 10, -10, -10), 1);
    EXPECT_EQ(pr_chkzone(-5, -5, 20, -5, 10, 10, -10, -10), 0);
}

TEST(HitGeometry, CrossingsAndOverlap)
{
    // The last three arguments are a horizontal segment: its y, then its x range. The diagonal
    // reaches y 5 at x 5, which lies within 0 to 10 but not within 6 to 10.
    EXPECT_EQ(pr_chkcross(0, 0, 10, 10, 5, 0, 10), 1);
    EXPECT_EQ(pr_chkcross(0, 0, 10, 10, 5, 6, 10), 0);
    EXPECT_EQ(pr_chkcross(0, 3, 10, 3, 5, 0, 10), 0);   // parallel
    // Here the segment is vertical: its x comes first, then its y range.
    EXPECT_EQ(pr_chkcross2(0, 0, 10, 10, 5, 0, 10), 1);
    EXPECT_EQ(pr_chkcross2(4, 0, 4, 10, 5, 0, 10), 0);  // parallel

    // Rectangles that merely share an edge don't overlap, though pr_zone counts a point on that
    // edge as inside.
    EXPECT_EQ(pr_chkcrip(0, 0, 10, 10, 10, 0, 10, 10), 0);
    EXPECT_EQ(pr_chkcrip(0, 0, 10, 10, 9, 9, 10, 10), 1);
    EXPECT_EQ(pr_chkcrip(0, 0, 10, 10, 0, 10, 10, 10), 0);
}

TEST(HitGeometry, SideOfLine)
{
    // The result is -1 when the point's y is smaller than the line's at that x, 1 when it is
    // larger and 0 when equal. Swapping the line's ends must not change it.
    EXPECT_EQ(pr_chkline(5, 4, 0, 0, 10, 10), -1);
    EXPECT_EQ(pr_chkline(5, 4, 10, 10, 0, 0), -1);
    EXPECT_EQ(pr_chkline(5, 6, 0, 0, 10, 10), 1);
    EXPECT_EQ(pr_chkline(5, 5, 0, 0, 10, 10), 0);
    // the ordinate is rounded: at x 1 the line 0,0-3,2 is at 0.67 -> 0 + (20+5)/30 = 0
    EXPECT_EQ(pr_chkline(1, 0, 0, 0, 3, 2), 0);
    EXPECT_EQ(pr_chkline(1, 1, 0, 0, 3, 2), 1);
}

// Coordinates anywhere in the int range: the far edges, differences and
// products are taken where they fit, so each answer is the geometric one
// (a rectangle ending at INT_MAX, a line across the whole plane, a
// normalised width of 2^31).
TEST(HitGeometry, CoordinatesAtTheEndsOfTheRange)
{
    // An x of hi with a width of lo puts the other edge at -1, so the normalised width is 2^31,
    // one more than an int holds. Likewise hi - lo is 2^32 - 1, and hi - 10 + 100 passes INT_MAX.
    const int lo = INT_MIN, hi = INT_MAX;
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"point inside a rectangle ending at INT_MAX",
         pr_zone(hi, hi, hi - 10, hi - 10, 100, 100), 4},
        {"point left of and level with it", pr_zone(0, hi - 5, hi - 10, hi - 10, 100, 100), 3},
        {"diagonal across the plane crosses y 0 at x 0", pr_chkcross(lo, lo, hi, hi, 0, -10, 10), 1},
        {"and not beside x 0", pr_chkcross(lo, lo, hi, hi, 0, 20, 30), 0},
        {"diagonal crosses x 0 at y 0", pr_chkcross2(lo, lo, hi, hi, 0, -10, 10), 1},
        {"segment through the top edge of width 2^31",
         pr_chkzone(0, -5, 0, 5, hi, 0, lo, 10), 1},
        {"segment through the left edge of height 2^31",
         pr_chkzone(-5, 0, 5, 0, 0, hi, 10, lo), 1},
        {"segment beside the rectangle", pr_chkzone(0, 50, 10, 60, hi, 0, lo, 10), 0},
        {"point on a line across the plane", pr_chkline(0, 0, lo, -1, hi, 1), 0},
        {"point above it", pr_chkline(0, -1, lo, -1, hi, 1), -1},
        {"point below it", pr_chkline(0, 1, lo, -1, hi, 1), 1},
        {"point below the far end of the steepest line", pr_chkline(hi, 0, lo, lo, hi, hi), -1},
        {"point above its near end", pr_chkline(lo, 0, lo, lo, hi, hi), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
