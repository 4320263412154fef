// What the benchmarks share: a monotonic clock, timing a piece of work
// with the X server idle at both ends, medians of per-round ratios and a
// digest of the pixels of a drawable.  Benchmarks print ratios of the
// toolkit against a baseline measured in the same run, never bare times.
#ifndef BREVIX_BENCH_H
#define BREVIX_BENCH_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <vector>

#include <poll.h>

namespace bench {

inline double now()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* Median of the round-by-round ratios a[i] / b[i]: the contenders run
   interleaved, so each round's ratio compares them under the same load. */
inline double median_ratio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (b[i] > 0)
            r.push_back(a[i] / b[i]);
    return median(r);
}

inline double timed(const std::function<void()> &f)
{
    double t0 = now();
    f();
    return now() - t0;
}

/* Time f with every display's server idle when the clock starts and
   again when it stops: requests that an earlier section left queued are
   paid before the clock starts, and everything f sends is executed before
   it stops. */
inline double timed_idle(std::initializer_list<Display *> dpys, const std::function<void()> &f)
{
    for (Display *d : dpys)
        XSync(d, False);
    double t0 = now();
    f();
    for (Display *d : dpys)
        XSync(d, False);
    return now() - t0;
}

/* Wait until cond holds the way an application's event loop waits:
   blocked on the display's connection until the server sends something
   (at most 1 ms at a time, as FLTK's Fl::wait(0.001) does), so a timed
   section pays no polling sleep that its rival does not.  False when
   timeout_ms passes first. */
inline bool wait_events(Display *d, const std::function<bool()> &cond, int timeout_ms = 2000)
{
    double t0 = now();
    for (;;) {
        if (cond())
            return true;
        if ((now() - t0) * 1000 > timeout_ms)
            return cond();
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        if (XEventsQueued(d, QueuedAfterFlush) == 0)
            poll(&p, 1, 1);
    }
}

/* A digest of the pixel values of a rectangle of a drawable (FNV-1a over
   the pixels row by row); the display is synced first. */
inline uint64_t pixel_digest(Display *d, Drawable dr, int x, int y, unsigned w, unsigned h)
{
    XSync(d, False);
    XImage *im = XGetImage(d, dr, x, y, w, h, AllPlanes, ZPixmap);
    uint64_t hash = 1469598103934665603ull;
    if (!im)
        return 0;
    for (unsigned j = 0; j < h; j++)
        for (unsigned i = 0; i < w; i++) {
            unsigned long p = XGetPixel(im, (int)i, (int)j);
            for (int k = 0; k < 4; k++) {
                hash ^= (p >> (8 * k)) & 0xff;
                hash *= 1099511628211ull;
            }
        }
    XDestroyImage(im);
    return hash;
}

/* Number of pixels that differ between two rectangles of the same size
   (for the message when digests differ); the first difference in *fx, *fy. */
inline long pixel_differences(Display *d, Drawable a, int ax, int ay, Drawable b, int bx, int by,
                              unsigned w, unsigned h, int *fx = nullptr, int *fy = nullptr)
{
    XSync(d, False);
    XImage *ia = XGetImage(d, a, ax, ay, w, h, AllPlanes, ZPixmap);
    XImage *ib = XGetImage(d, b, bx, by, w, h, AllPlanes, ZPixmap);
    long n = 0;
    if (ia && ib)
        for (unsigned j = 0; j < h; j++)
            for (unsigned i = 0; i < w; i++)
                if (XGetPixel(ia, (int)i, (int)j) != XGetPixel(ib, (int)i, (int)j)) {
                    if (n == 0 && fx && fy) {
                        *fx = (int)i;
                        *fy = (int)j;
                    }
                    n++;
                }
    if (ia)
        XDestroyImage(ia);
    if (ib)
        XDestroyImage(ib);
    return n;
}

}  // namespace bench

#endif
