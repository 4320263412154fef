// Fuzz target: X bitmaps from a file (Xlib's reader behind the toolkit's
// size rules) and from memory (the size asked for taken from the first
// two bytes, the data from the rest, which must hold that many rows).
#include "fuzzpanel.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Ktcore *core = fz::panel();
    const char *path = fz::as_file(data, size);
    int w = size > 0 ? data[0] % 70 : 0, h = size > 1 ? data[1] % 70 : 0;
    Pixmap p = TKmkbmap(core, const_cast<char *>(path), 0, &w, &h);
    if (p)
        XFreePixmap(core->dis, p);
    w = h = 0;
    fz::drop(core, TKmkimag(core, const_cast<char *>(path), 0, &w, &h));

    if (size >= 2) {
        int mw = data[0] % 65, mh = data[1] % 65;
        std::vector<uint8_t> bits(data + 2, data + size);
        /* data that begin with the raster magic are a raster, whose
           memory form the raster target covers */
        bool magic = bits.size() >= 4 &&
                     ((bits[0] == 0x59 && bits[1] == 0xA6 && bits[2] == 0x6A && bits[3] == 0x95) ||
                      (bits[3] == 0x59 && bits[2] == 0xA6 && bits[1] == 0x6A && bits[0] == 0x95));
        if (!magic && (size_t)((mw + 7) / 8) * (size_t)mh <= bits.size() && bits.size() >= 4) {
            w = mw;
            h = mh;
            fz::drop(core, TKmkimag(core, reinterpret_cast<char *>(bits.data()), 1, &w, &h));
        }
    }
    return 0;
}
