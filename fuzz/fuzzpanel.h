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

// A file holding the input, rewritten for every run and removed when the
// fuzzer ends.
inline const char *as_file(const uint8_t *data, size_t size)
{
    static struct Input {
        std::string path;
        Input()
        {
            char t[] = "/tmp/kitfuzzXXXXXX";
            int fd = mkstemp(t);
            if (fd < 0)
                abort();
            close(fd);
            path = t;
        }
        ~Input() { unlink(path.c_str()); }
    } input;
    const std::string &path = input.path;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);
    return path.c_str();
}

// Free whatever a loader returned.
inline void drop(Ktcore *core, Ktim *im)
{
    TKdelimag(core, im);
    XSync(core->dis, False);
}

}  // namespace fz

#endif
