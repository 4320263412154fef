// The kit installed into a temporary prefix for building what srcmaker
// writes, and finding the panel the built program opens.
#ifndef BREVIX_TESTS_SGENKIT_H
#define BREVIX_TESTS_SGENKIT_H

#include "harness.h"

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <string>

namespace {

inline std::string kq(const std::string &s) { return "'" + s + "'"; }

// The kit installed into a temporary prefix, and cc and gcc wrappers that
// add the build variant's flags.
struct Kit {
    kt::TempDir t;
    std::string prefix, lib, bin, log;
    bool ok = false;
    Kit()
    {
        prefix = t.file("prefix");
        lib = prefix + "/" + SGEN_LIBDIR_NAME;
        bin = t.file("bin");
        int st;
        log = kt::run(kq(SGEN_CMAKE) + " --install " + kq(KIT_BINARY_DIR) + " --prefix " + kq(prefix) + " 2>&1", &st);
        if (st != 0)
            return;
        mkdir(bin.c_str(), 0755);
        for (std::string cc : {"cc", "gcc"}) {
            kt::write_file(bin + "/" + cc,
                           "#!/bin/sh\nexec /usr/bin/" + cc + " " + SGEN_APP_CFLAGS + " \"$@\"\n");
            chmod((bin + "/" + cc).c_str(), 0755);
        }
        ok = true;
    }
    std::string env() const
    {
        return "PATH=" + kq(bin) + ":\"$PATH\" CPATH=" + kq(prefix + "/include") + " LIBRARY_PATH=" + kq(lib) +
               " LD_LIBRARY_PATH=" + kq(lib) + " ";
    }
};

// The top-level window named name, or None.
Window find_named(Display *d, const char *name)
{
    Window r, p, *kids = nullptr, found = None;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &p, &kids, &n))
        return None;
    for (unsigned i = 0; i < n && !found; i++) {
        char *s = nullptr;
        if (XFetchName(d, kids[i], &s) && s) {
            if (std::string(s) == name)
                found = kids[i];
            XFree(s);
        }
    }
    if (kids)
        XFree(kids);
    return found;
}

}  // namespace

#endif
