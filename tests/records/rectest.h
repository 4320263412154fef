// What the record-file tests share: an independent description of a
// record's bytes (members listed in their declared order with their file
// widths, text fields and words at the offsets of the file layout),
// filling an object with distinct values, files in a temporary directory
// and running a piece of code in a child process.
#ifndef BREVIX_TESTS_RECTEST_H
#define BREVIX_TESTS_RECTEST_H

#include <gtest/gtest.h>

#include "gui000.h"
#include "gui010.h"
#include "harness.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rt {

inline char *str(const char *s) { return const_cast<char *>(s); }

// One member of a toolkit record: its address and how it lies in a file
// ('i' int, 'l' long number, 'p' pointer word, 'f' float, 'd' double).
struct M {
    void *p;
    char k;
};
inline M m(int &x) { return {&x, 'i'}; }
inline M m(long &x) { return {&x, 'l'}; }
inline M m(float &x) { return {&x, 'f'}; }
inline M m(double &x) { return {&x, 'd'}; }
inline M m(unsigned long &x) { return {&x, 'p'}; }
template <typename T> M m(T *&x) { return {&x, 'p'}; }
using Ms = std::vector<M>;

inline int width(const M &x) { return x.k == 'd' ? 8 : 4; }

// Give every number member a value of its own, from seed on.
inline void fill(const Ms &ms, int seed)
{
    int k = 0;
    for (const M &x : ms) {
        int v = seed + 7 * k++;
        switch (x.k) {
        case 'i': *(int *)x.p = v; break;
        case 'l': *(long *)x.p = -v; break;
        case 'f': *(float *)x.p = (float)v + 0.5f; break;
        case 'd': *(double *)x.p = (double)v + 0.25; break;
        default: break;
        }
    }
}

// Whether a pointer-like member is set.
inline bool set(const M &x)
{
    unsigned long v;
    memcpy(&v, x.p, sizeof v);
    return v != 0;
}

// The expected bytes of a file.
struct Img {
    std::vector<unsigned char> b;
    explicit Img(int size) : b((size_t)size, 0) {}
    void i(int off, int32_t v)
    {
        uint32_t u = (uint32_t)v;
        for (int k = 0; k < 4; k++)
            b.at((size_t)off + k) = (unsigned char)(u >> (8 * k));
    }
    void s(int off, int size, const char *t)
    {
        size_t n = strlen(t);
        for (int k = 0; k < size; k++)
            b.at((size_t)off + k) = (size_t)k < n ? (unsigned char)t[k] : 0;
    }
    void head(int type, const char *label, int flag = 0)
    {
        i(0, type);
        i(4, flag);
        s(8, 120, label);
    }
    // The members at base, one after another.
    void emb(int base, const Ms &ms)
    {
        int off = base;
        for (const M &x : ms) {
            switch (x.k) {
            case 'i': i(off, *(int *)x.p); break;
            case 'l': i(off, (int32_t) * (long *)x.p); break;
            case 'p': i(off, set(x) ? 1 : 0); break;
            case 'f': {
                uint32_t u;
                memcpy(&u, x.p, 4);
                i(off, (int32_t)u);
                break;
            }
            case 'd': {
                uint64_t u;
                memcpy(&u, x.p, 8);
                i(off, (int32_t)(uint32_t)u);
                i(off + 4, (int32_t)(uint32_t)(u >> 32));
                break;
            }
            }
            off += width(x);
        }
    }
    void add(const void *data, size_t n)
    {
        const unsigned char *d = (const unsigned char *)data;
        b.insert(b.end(), d, d + n);
    }
    void add_int(int32_t v)
    {
        size_t at = b.size();
        b.resize(at + 4);
        i((int)at, v);
    }
    void add_text(const char *t, int size)
    {
        size_t at = b.size();
        b.resize(at + (size_t)size);
        s((int)at, size, t);
    }
};

// File offset, from base, of the member at address p.
inline int at(int base, const Ms &ms, const void *p)
{
    int off = base;
    for (const M &x : ms) {
        if (x.p == p)
            return off;
        off += width(x);
    }
    ADD_FAILURE() << "no such member";
    return 0;
}

// Number members of a read record equal to those of the written one.
inline void same_numbers(const Ms &got, const Ms &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); k++) {
        switch (want[k].k) {
        case 'i': EXPECT_EQ(*(int *)got[k].p, *(int *)want[k].p) << "member " << k; break;
        case 'l': EXPECT_EQ(*(long *)got[k].p, *(long *)want[k].p) << "member " << k; break;
        case 'f': EXPECT_EQ(*(float *)got[k].p, *(float *)want[k].p) << "member " << k; break;
        case 'd': EXPECT_EQ(*(double *)got[k].p, *(double *)want[k].p) << "member " << k; break;
        default: break;
        }
    }
}

inline std::string hex_diff(const std::vector<unsigned char> &got,
                            const std::vector<unsigned char> &want)
{
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + " against " + std::to_string(want.size());
    for (size_t k = 0; k < got.size(); k++)
        if (got[k] != want[k]) {
            char buf[96];
            snprintf(buf, sizeof buf, "first difference at %zu: %02x against %02x", k, got[k],
                     want[k]);
            return buf;
        }
    return "";
}

inline std::vector<unsigned char> bytes_of(const std::string &path)
{
    std::string s = kt::read_file(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

inline void put_file(const std::string &path, const std::vector<unsigned char> &b)
{
    FILE *fp = fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    size_t n = b.empty() ? 0 : fwrite(b.data(), 1, b.size(), fp);
    fclose(fp);
    ASSERT_EQ(n, b.size());
}

// A stream on a file of the directory, opened with mode.
struct File {
    FILE *fp = nullptr;
    File(const std::string &path, const char *mode) { fp = fopen(path.c_str(), mode); }
    ~File()
    {
        if (fp)
            fclose(fp);
    }
    operator FILE *() const { return fp; }
};

// What a reader allocated for the test's records, released by a Drop at
// the end of the test (the records own their buffers; the library has no
// release function for them).
inline std::vector<void *> &owned()
{
    static std::vector<void *> v;
    return v;
}
inline void own(const void *p)
{
    if (p)
        owned().push_back(const_cast<void *>(p));
}
struct Drop {
    ~Drop()
    {
        for (void *p : owned())
            pr_free((char *)p, nullptr);
        owned().clear();
    }
};

// Run body in a forked child; its text, or "<child failed>".
inline std::string in_child(const std::function<std::string()> &body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "<pipe failed>";
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string r = body();
        if (write(fds[1], r.data(), r.size()) < 0)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed>";
    return out;
}

}  // namespace rt

#endif
