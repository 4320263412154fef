/*
 * kitmod023.cpp - the font map and the key map of a display.
 *
 * The font map TK_FONT replaces the built-in choice of the three default
 * font pairs (small, medium, large); without it the pairs come from the
 * built-in tables for the server vendor and text encoding.  The key map
 * TK_KEYMAP binds keys to toolkit key codes ahead of the built-in key
 * translation.  Both files are read once per display at start-up.
 */
#include "kitmod.h"

#include <X11/keysym.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

KIT_MODULE_VERSION(kitmod023, "Version 3.0.13-071227  Update '07.12.27");

/* ------------------------------------------------------------------ */
/* Built-in font tables                                                */
/* ------------------------------------------------------------------ */

namespace {

#define JIS14A "-misc-fixed-medium-r-normal--14-130-75-75-c-70-jisx0201.1976-0"
#define JIS14K "-misc-fixed-medium-r-normal--14-130-75-75-c-140-jisx0208.1983-0"
#define JIS16A "-sony-fixed-medium-r-normal--16-150-75-75-c-80-jisx0201.1976-0"
#define JIS16K "-jis-fixed-medium-r-normal--16-150-75-75-c-160-jisx0208.1983-0"
#define JIS24A "-sony-fixed-medium-r-normal--24-230-75-75-c-120-jisx0201.1976-0"
#define JIS24K "-jis-fixed-medium-r-normal--24-230-75-75-c-240-jisx0208.1983-0"
#define ISO14 "-misc-fixed-medium-r-normal--14-110-100-100-c-70-iso8859-1"
#define ISO15 "-misc-fixed-medium-r-normal--15-140-75-75-c-90-iso8859-1"
#define ISO20 "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso8859-1"

typedef const char *FontRow[3][6];     /* candidate set 1..3, slot 0..5 */

const FontRow kJapanese = {
    {"rk14", "k14", "rom-a16", "rom-k16", "rom-a24", "rom-k24"},
    {JIS14A, JIS14K, JIS16A, JIS16K, JIS24A, JIS24K},
    {JIS14A, JIS14K, JIS14A, JIS14K, JIS14A, JIS14K},
};

/* Single-byte sets: the third repeats the second on some servers and the
   small font on the others. */
const FontRow kSingleSecond = {
    {"7x14", "7x14", "9x15", "9x15", "12x24", "12x24"},
    {ISO14, ISO14, ISO15, ISO15, ISO20, ISO20},
    {ISO14, ISO14, ISO15, ISO15, ISO20, ISO20},
};
const FontRow kSingleSmall = {
    {"7x14", "7x14", "9x15", "9x15", "12x24", "12x24"},
    {ISO14, ISO14, ISO15, ISO15, ISO20, ISO20},
    {ISO14, ISO14, ISO14, ISO14, ISO14, ISO14},
};

#define GB_A(n) "-misc-fixed-medium-r-normal--" n "-iso8859-1"
#define GB_K(n) "-arphic technology co.-ar pl sungtil gb-medium-r-normal--" n "-0-0-0-c-0-gb2312.1980-0"
#define B5_K(n) "-arphic technology co.-ar pl mingti2l big5-medium-r-normal--" n "-0-0-0-c-0-big5-0"

const FontRow kGB = {
    {GB_A("14-130-75-75-c-70"), GB_K("14"), GB_A("16-160-75-75-c-80"), GB_K("16"),
     GB_A("24-240-75-75-c-120"), GB_K("24")},
    {GB_A("14-130-75-75-c-70"), GB_K("14"), GB_A("16-160-75-75-c-80"), GB_K("16"),
     GB_A("24-240-75-75-c-120"), GB_K("24")},
    {GB_A("14-130-75-75-c-70"), GB_K("14"), GB_A("16-160-75-75-c-80"), GB_K("16"),
     GB_A("24-240-75-75-c-120"), GB_K("24")},
};
const FontRow kBig5 = {
    {GB_A("14-130-75-75-c-70"), B5_K("14"), GB_A("16-160-75-75-c-80"), B5_K("16"),
     GB_A("24-240-75-75-c-120"), B5_K("24")},
    {GB_A("14-130-75-75-c-70"), B5_K("14"), GB_A("16-160-75-75-c-80"), B5_K("16"),
     GB_A("24-240-75-75-c-120"), B5_K("24")},
    {GB_A("14-130-75-75-c-70"), B5_K("14"), GB_A("16-160-75-75-c-80"), B5_K("16"),
     GB_A("24-240-75-75-c-120"), B5_K("24")},
};

/* KTjfont: every vendor offers the same Japanese fonts here. */
const FontRow *KTjfont(int) { return &kJapanese; }

/* KTfont: the vendors whose third set equals the second. */
const FontRow *KTfont(int vendor)
{
    switch (vendor) {
    case 1: case 2: case 3: case 4: case 7: case 8: case 9: case 10: case 11:
    case 12: case 13: case 14: case 15: case 17: case 18: case 19: case 21:
        return &kSingleSecond;
    default:
        return &kSingleSmall;
    }
}

/* The font map: one entry per standard slot 0 to 5, names in 256-byte
   buffers kept for the life of the process. */
Ktfont fontmap[6];

PAID kFontSlot[] = {
    {(char *)"SKANA", 0}, {(char *)"SKANJI", 1}, {(char *)"MKANA", 2},
    {(char *)"MKANJI", 3}, {(char *)"LKANA", 4}, {(char *)"LKANJI", 5}, {NULL, 0}};
PAID kFontFlag[] = {
    {(char *)"SKANA", 0}, {(char *)"SKANJI", 1}, {(char *)"MKANA", 0},
    {(char *)"MKANJI", 1}, {(char *)"LKANA", 0}, {(char *)"LKANJI", 1}, {NULL, 0}};

/* Most bytes read from one configuration file (a longer one is read up to
   here), and most messages printed about the lines of one file. */
const size_t kConfigMax = 1 << 20;
const int kNotesMax = 20;

/*
 * A configuration file, read whole into memory and given to the line
 * parsers as a stream.  Only regular files are read: a FIFO or a device
 * named by the environment or found in one of the usual places is skipped
 * with a message.  So is a file found in the current directory, where
 * anyone may have put it, unless it is owned by the user or root and
 * others may not write it.
 */
class ConfigFile {
public:
    ConfigFile(const char *env, const char *name);
    ~ConfigFile()
    {
        if (fp_)
            fclose(fp_);
    }
    ConfigFile(const ConfigFile &) = delete;
    ConfigFile &operator=(const ConfigFile &) = delete;
    FILE *fp() const { return fp_; }

    /* Count one message about a line of the file: true while it may be
       printed; the first one beyond the limit says that the rest are not. */
    bool note()
    {
        if (notes_ < kNotesMax) {
            notes_++;
            return true;
        }
        if (notes_ == kNotesMax) {
            notes_++;
            printf("@@ Configuration file %s: more errors, not shown\n", path_.c_str());
        }
        return false;
    }

private:
    bool load(const std::string &path, bool here);
    std::string path_;
    std::string data_;
    FILE *fp_ = nullptr;
    int notes_ = 0;
};

/* The first of the file's places that can be read: the path in env, name
   in the current directory, name in HOME. */
ConfigFile::ConfigFile(const char *env, const char *name)
{
    const char *v = getenv(env);
    if (v && load(v, false))
        return;
    if (load(name, true))
        return;
    const char *home = getenv("HOME");
    if (home)
        load(std::string(home) + "/" + name, false);
}

/* Read path into memory and open the stream; false (nothing open) when it
   cannot be read.  here: the file was found in the current directory. */
bool ConfigFile::load(const std::string &path, bool here)
{
    struct stat st;
    int fd = kit::open_regular(path.c_str(), &st);
    if (fd < 0) {
        if (errno == EINVAL)
            printf("@@ Configuration file %s: not a regular file, skipped\n", path.c_str());
        return false;
    }
    if (here && ((st.st_uid != geteuid() && st.st_uid != 0) || (st.st_mode & S_IWOTH))) {
        printf("@@ Configuration file %s: not owned by you or writable by others, skipped\n",
               path.c_str());
        close(fd);
        return false;
    }
    std::string data;
    char buf[8192];
    bool more = false;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size_t room = kConfigMax - data.size();
        if ((size_t)n > room) {
            data.append(buf, room);
            more = true;
            break;
        }
        data.append(buf, (size_t)n);
    }
    close(fd);
    if (more)
        printf("@@ Configuration file %s: longer than %zu bytes, the rest is ignored\n",
               path.c_str(), kConfigMax);
    data_.swap(data);
    fp_ = fmemopen(data_.empty() ? (void *)"" : &data_[0], data_.size(), "r");
    path_ = path;
    return fp_ != nullptr;
}

/* Read the font map file into fontmap. */
void read_fontmap(ConfigFile &file)
{
    FILE *fp = file.fp();
    char line[256];
    char key[256];
    while (TK_getl(fp, line, sizeof line) > 0) {
        size_t n = strlen(line);
        if (n == 0 || line[n - 1] != '\n') {
            if (file.note())
                printf("@@@ Font define file line too long !!\n");
            continue;
        }
        if (line[0] == '\n' || line[0] == '#')
            continue;
        line[n - 1] = '\0';
        TK_cond(line);
        char *text = line;
        if (TK_getp(':', &text, key) <= 0)
            continue;
        int slot = TK_parid(key, kFontSlot);
        if (slot < 0)
            continue;
        Ktfont &f = fontmap[slot];
        if (!f.name)
            f.name = TKmalloc(256);
        TK_getw(text, f.name);
        f.flag = TK_parid(key, kFontFlag);
    }
    for (int p = 0; p < 6; p += 2)
        if ((fontmap[p].flag < 0) != (fontmap[p + 1].flag < 0)) {
            printf("@@@ Font define file font pare error !!\n");
            fontmap[p].flag = -1;
            fontmap[p + 1].flag = -1;
        }
}

}  // namespace

/*
 * TKfontload --
 *      Load the three default font pairs of a display: from the font map
 *      (KTFONT, ./TK_FONT or $HOME/TK_FONT) where it defines a pair, else
 *      from the built-in candidate sets of the text encoding and server
 *      vendor, the first set that loads.  Allocates root->fnt (256 empty
 *      slots) when it has none.  Failures are reported on standard output
 *      and leave the pair empty.
 */
void TKfontload(Ktroot *root)
{
    if (!root)
        return;
    for (auto &f : fontmap)
        f.flag = -1;
    const char *fn = getenv("FONTNAME");
    bool log = (fn && strcmp(fn, "on") == 0) || KTdebug;

    {
        ConfigFile file("KTFONT", "TK_FONT");
        if (file.fp())
            read_fontmap(file);
    }
    if (!root->fnt)
        root->fnt = (Ktfinf *)TKmalloc(256 * (int)sizeof(Ktfinf));

    int vendor = root->id ? root->id->vendor : 0;
    if (vendor < 0 || vendor > 25)
        vendor = 0;
    const FontRow *table = NULL;
    if (KTwchar == 0)
        table = KTfont(vendor);
    else if (KTwchar >= 1 && KTwchar <= 9)
        table = KTjfont(vendor);
    else if (KTwchar == 10)
        table = &kGB;
    else if (KTwchar == 11)
        table = &kBig5;

    for (int p = 0; p < 6; p += 2) {
        int n = p / 2 + 1;
        if (fontmap[p].flag >= 0) {
            char *a = fontmap[p].name, *k = fontmap[p + 1].name;
            if (TKldfont(root, p, a, k) == 0) {
                if (log) {
                    printf("@@@ Load User Font %d\n", n);
                    printf("    single \"%s\"\n", a);
                    printf("    multi  \"%s\"\n", k);
                }
            } else {
                printf("@@@ Font load error !!\n");
                printf("    User Font single \"%s\"\n", a);
                printf("              multi  \"%s\"\n", k);
            }
            continue;
        }
        if (!table)
            continue;
        bool loaded = false;
        for (int set = 0; set < 3 && !loaded; set++) {
            const char *a = (*table)[set][p], *k = (*table)[set][p + 1];
            if (TKldfont(root, p, (char *)a, (char *)k) == 0) {
                loaded = true;
                if (log) {
                    printf("@@@ Load Font %d\n", n);
                    printf("    single \"%s\"\n", a);
                    printf("    multi  \"%s\"\n", k);
                }
            }
        }
        if (!loaded) {
            printf("@@@ Font load error !!\n");
            for (int set = 0; set < 3; set++) {
                printf("    Font %d   single \"%s\"\n", set + 1, (*table)[set][p]);
                printf("             multi  \"%s\"\n", (*table)[set][p + 1]);
            }
        }
    }
    fflush(stdout);
}

/* ------------------------------------------------------------------ */
/* Key map                                                             */
/* ------------------------------------------------------------------ */

namespace {

const int kKeys = 128;

PAID KTkino[] = {
    {(char *)"Nihongo", 2},    {(char *)"Henkan", 250},    {(char *)"Muhenkan", 251},
    {(char *)"Kakutei", 243},  {(char *)"Zen_hira", 249},  {(char *)"Zen_kana", 248},
    {(char *)"Han_kana", 247}, {(char *)"Zen_alpha", 246}, {(char *)"Han_alpha", 245},
    {(char *)"Code", 244},     {(char *)"Backspace", 8},   {(char *)"Tab", 9},
    {(char *)"Backtab", 11},   {(char *)"Cancel", 24},     {(char *)"Delete", 127},
    {(char *)"Insert", 1},     {(char *)"Left", 252},      {(char *)"Right", 254},
    {(char *)"Up", 253},       {(char *)"Down", 255},      {(char *)"Escape", 27},
    {(char *)"Nop", 0},        {NULL, 0}};

PAID KTtype[] = {{(char *)"symbol", 0}, {(char *)"keycode", 1}, {NULL, 0}};

PAID KTcntl[] = {
    {(char *)"Shift", 1}, {(char *)"Caps", 2}, {(char *)"Control", 4}, {(char *)"Alt", 8},
    {NULL, 0}};

const char *const kKeyError[13] = {
    NULL,
    NULL,
    "@@ Keymap file (line %d) overflow\n",
    "@@ Keymap file (line %d) separater missing\n",
    "@@ Keymap file (line %d) unknown function\n",
    "@@ Keymap file (line %d) code type missing\n",
    "@@ Keymap file (line %d) unknown code type\n",
    "@@ Keymap file (line %d) code type missmatch\n",
    "@@ Keymap file (line %d) symbol syntax error\n",
    "@@ Keymap file (line %d) unknown symbol\n",
    "@@ Keymap file (line %d) code numeric error\n",
    "@@ Keymap file (line %d) unknown modifier\n",
    "@@ Keymap file (line %d) symbol missing\n",
};

}  // namespace

/* The function before ":": its toolkit key code in *code. */
static int TKkeykino(char **text, int *code)
{
    char head[256], word[256];
    if (TK_getp(':', text, head) < 0)
        return 3;
    TK_getw(head, word);
    if (!word[0])
        return 3;
    int id = TK_parid(word, KTkino);
    if (id < 0)
        return 4;
    *code = id;
    return 0;
}

/* The code type: 0 symbol, 1 keycode. */
static int TKkeytype(char **text, int *type)
{
    char word[256];
    *text = TK_getw(*text, word);
    if (!word[0])
        return 5;
    int id = TK_parid(word, KTtype);
    if (id < 0)
        return 6;
    *type = id;
    return 0;
}

/* The key: a quoted KeySym name (symbol only), 0x and lower-case
   hexadecimal digits, or decimal digits. */
static int TKkeysym(char **text, int type, int *sym)
{
    char word[256];
    *text = TK_getw(*text, word);
    if (!word[0])
        return 12;
    if (word[0] == '"') {
        if (type != 0)
            return 7;
        char *end = strchr(word + 1, '"');
        if (!end || end[1] != '\0')
            return 8;
        *end = '\0';
        KeySym ks = XStringToKeysym(word + 1);
        if (ks == NoSymbol)
            return 9;
        *sym = (int)ks;
        return 0;
    }
    unsigned long v = 0;
    const char *p = word;
    int base = 10;
    if (p[0] == '0' && p[1] == 'x') {
        base = 16;
        p += 2;
    }
    if (!*p)
        return 10;
    for (; *p; p++) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else
            return 10;
        v = v * (unsigned long)base + (unsigned long)d;
        if (v > 0x7fffffffUL)
            return 10;     /* does not fit the entry */
    }
    *sym = (int)v;
    return 0;
}

/* Every remaining word is a modifier, OR-ed into *cntl. */
static int TKkeycntl(char **text, int *cntl)
{
    char word[256];
    int bits = 0;
    for (;;) {
        *text = TK_getw(*text, word);
        if (!word[0])
            break;
        int id = TK_parid(word, KTcntl);
        if (id < 0)
            return 11;
        bits |= id;
    }
    *cntl = bits;
    return 0;
}

/* One logical line into *key: 0 accepted, 1 comment or empty line, -1 end
   of file, else the error number. */
static int TKkeydata(FILE *fp, Ktkey *key)
{
    char line[256];
    if (TK_getl(fp, line, sizeof line) <= 0)
        return -1;
    size_t n = strlen(line);
    if (n == 0 || line[n - 1] != '\n')
        return 2;
    line[n - 1] = '\0';
    for (char *p = line; *p; p++)
        if (*p == '\t')
            *p = ' ';
    if (line[0] == '\0' || line[0] == '#')
        return 1;
    char *text = line;
    Ktkey k = {0, 0, 0, 0};
    int r;
    if ((r = TKkeykino(&text, &k.code)) != 0)
        return r;
    if ((r = TKkeytype(&text, &k.type)) != 0)
        return r;
    if ((r = TKkeysym(&text, k.type, &k.sym)) != 0)
        return r;
    if ((r = TKkeycntl(&text, &k.cntl)) != 0)
        return r;
    *key = k;
    return 0;
}

/*
 * TKkeyload --
 *      Read the key map (KTKEYMAP, ./TK_KEYMAP or $HOME/TK_KEYMAP) into a
 *      new table of 128 entries in root->key; root->key stays NULL when no
 *      file opens.  Bad lines are reported with their line number on
 *      standard output and skipped; after fewer than 128 entries the next
 *      one is marked with type -1.
 */
void TKkeyload(Ktroot *root)
{
    if (!root)
        return;
    ConfigFile file("KTKEYMAP", "TK_KEYMAP");
    FILE *fp = file.fp();
    if (!fp) {
        fflush(stdout);
        return;
    }
    Ktkey *tab = (Ktkey *)TKmalloc(kKeys * (int)sizeof(Ktkey));
    int count = 0;
    int lineno = 0;
    while (count < kKeys) {
        int r = TKkeydata(fp, &tab[count]);
        if (r == -1)
            break;
        lineno++;
        if (r == 0)
            count++;
        else if (r >= 2 && r <= 12 && file.note())
            printf(kKeyError[r], lineno);
    }
    if (count < kKeys)
        tab[count].type = -1;
    fflush(stdout);
    free(root->key);           /* a table of an earlier load */
    root->key = tab;
}
