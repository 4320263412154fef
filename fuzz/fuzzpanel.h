// The panel the fuzz targets load images for: a back-buffered work panel
// on a private Xvfb, opened once per process.
#ifndef BREVIX_FUZZ_PANEL_H
#define BREVIX_FUZZ_PANEL_H

#include "TK.h"
#include "harness.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace fz {

inline Ktcore *panel()
{
    static Ktcore *core = [] {
        kt::display24();
        Ktroot *root = TKinit();
        if (!root)
            abort();
        static Ktpanel desc;
        memset(&desc, 0, sizeof desc);
        desc.type = KWORK + 100;
        desc.ww = 64;
        desc.wh = 64;
        desc.bg = const_cast<char *>("#255255255");
        desc.bd = const_cast<char *>("#000000000");
        desc.apl = const_cast<char *>("fuzz");
        Ktcore *c = TKopen(root, 0, &desc);
        if (!c)
            abort();
        return c;
    }();
    return core;
}

// A file holding the input, rewritten for every run: a memory file with
// no name in any directory, reached through /proc/self/fd, so that
// nothing is left behind however the fuzzer ends (a crash, a timeout, a
// kill).
inline const char *as_file(const uint8_t *data, size_t size)
{
    static struct Input {
        int fd;
        std::string path;
        Input()
        {
            fd = memfd_create("kitfuzz", MFD_CLOEXEC);
            if (fd < 0)
                abort();
            path = "/proc/self/fd/" + std::to_string(fd);
        }
    } input;
    if (ftruncate(input.fd, 0) != 0)
        abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = pwrite(input.fd, data + done, size - done, (off_t)done);
        if (n <= 0)
            abort();
        done += (size_t)n;
    }
    return input.path.c_str();
}

// Free whatever a loader returned.
inline void drop(Ktcore *core, Ktim *im)
{
    TKdelimag(core, im);
    XSync(core->dis, False);
}

}  // namespace fz

#endif
