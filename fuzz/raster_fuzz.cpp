// Fuzz target: Sun raster decoding from a file and from memory, and the
// raster viewport loading, laying out and releasing the file.
//
// The memory form has no length: its caller vouches that the buffer holds
// the header, the colour map and the image data that the header names.
// Inputs that do not are tried as files only; the others are also copied
// into a buffer of exactly their size, so that any read past what the
// header allows is caught.
#include "fuzzpanel.h"

#include <vector>

namespace {

uint32_t word(const uint8_t *p, bool big)
{
    return big ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]
               : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

// Bytes the header promises, or 0 when it is no raster header.
uint64_t promised(const uint8_t *data, size_t size)
{
    if (size < 32)
        return 0;
    bool big = word(data, true) == 0x59A66A95u;
    if (!big && word(data, false) != 0x59A66A95u)
        return 0;
    return 32 + (uint64_t)word(data + 16, big) + (uint64_t)word(data + 28, big);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Ktcore *core = fz::panel();
    const char *path = fz::as_file(data, size);
    XImage *img = TKmkrast(core, const_cast<char *>(path), 0);
    if (img)
        XDestroyImage(img);
    int w = 0, h = 0;
    fz::drop(core, TKmkimag(core, const_cast<char *>(path), 0, &w, &h));
    Ktrast rast;
    memset(&rast, 0, sizeof rast);
    rast.hed.type = KORAST;
    rast.hed.flag = 1;
    rast.mode = 1;
    rast.w = 48;
    rast.h = 40;
    rast.name = const_cast<char *>(path);
    TKrast(core, 0, &rast);
    TKrast(core, 1, &rast);
    XSync(core->dis, False);

    uint64_t need = promised(data, size);
    if (need && need <= size) {
        std::vector<uint8_t> exact(data, data + size);
        img = TKmkrast(core, reinterpret_cast<char *>(exact.data()), 1);
        if (img)
            XDestroyImage(img);
        w = h = 0;
        fz::drop(core, TKmkimag(core, reinterpret_cast<char *>(exact.data()), 1, &w, &h));
    }
    return 0;
}
