// Fuzz target for srcmaker's readers: the design-file scanner (first byte
// even) and the platform flag-file reader (first byte odd) on the rest of
// the input.  Every name the scanner keeps must be a C identifier, and the
// flag texts must stay inside their buffers.
#include "srcmaker.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

static bool identifier(const char *s)
{
    if (!*s || !(s[0] == '_' || ((s[0] | 0x20) >= 'a' && (s[0] | 0x20) <= 'z')))
        return false;
    for (; *s; s++)
        if (!(*s == '_' || (*s >= '0' && *s <= '9') || ((*s | 0x20) >= 'a' && (*s | 0x20) <= 'z')))
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    std::vector<char> text(data + 1, data + size);
    FILE *fp = fmemopen(text.data(), text.size(), "r");
    if (!fp)
        return 0;
    if ((data[0] & 1) == 0) {
        static bool quiet = freopen("/dev/null", "w", stdout) != NULL;   // the duplicate reports
        (void)quiet;
        TKU_save *list = NULL;
        int n = pr_filedat_read(fp, &list);
        if (list) {
            int i = 0;
            for (; list[i].errfg != 0; i++) {
                if (list[i].errfg < 1 || list[i].errfg > 3 || !identifier(list[i].sym))
                    abort();
            }
            if (n >= 0 && i != n)
                abort();
            PR_free(list, "fuzz");
        }
    } else {
        char *texts[] = {bf_name1,   bf_name2,   bf_name3,   bf_name4,    bf_cflags1,  bf_cflags2,
                         bf_cflags3, bf_cflags4, bf_ldflags1, bf_ldflags2, bf_ldflags3, bf_ldflags4};
        for (char *t : texts)
            t[0] = '\0';
        pr_usr_read_dat(fp);
        for (int i = 0; i < 12; i++)
            if (strlen(texts[i]) >= (i < 4 ? 256u : 512u))
                abort();
    }
    fclose(fp);
    return 0;
}
