/*
 * kitmod014.cpp - the toolkit's environment switches.
 *
 * The option globals that the rest of the toolkit reads, TKdefget, which
 * sets them from the environment each time a display is opened, and the
 * two scroll-bar look-ups TKsbcolor and TKsbwidth, which read the
 * environment at every call.
 */
#include "kitmod.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

KIT_MODULE_VERSION(kitmod014, "Version 3.0.15-180731  Update '18.07.31");

#define KIT_DATA __attribute__((visibility("default")))

/* The library's release, printed when KTVERSION is set. */
const char BrevixLibVer[14] = "3.0.15-180731";

KIT_DATA int KTdebug = 0;
KIT_DATA int KTtbposi = 0;
KIT_DATA int KTisub = 0;
KIT_DATA int KTiend = 0;
KIT_DATA int KTmotif = 0;
KIT_DATA int KTflush = 1;
KIT_DATA int KTjiskbd = 0;
KIT_DATA int KTpix = 0;
KIT_DATA int KTsun = 1;
KIT_DATA int KTfram = 0;
KIT_DATA int KTffix = 0;
KIT_DATA int KTwchar = 1;
KIT_DATA int KTnolower = 1;
KIT_DATA int KTcc = 1024;
KIT_DATA int KTmenuAfterReDraw = 0;

namespace kit {

void trace(const char *fmt, ...)
{
    if (!KTdebug)
        return;
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
    fflush(stdout);
}

}  // namespace kit

namespace {

bool is(const char *value, const char *word)
{
    return value && strcmp(value, word) == 0;
}

/* A switch that is only ever set: "on" makes it 1, anything else leaves it. */
void set_on(const char *name, int *var)
{
    if (is(getenv(name), "on"))
        *var = 1;
}

/*
 * Parse a whole decimal number; returns false for anything else (empty,
 * trailing text, out of the range of long).
 */
bool decimal(const char *s, long *out)
{
    if (!s || !*s)
        return false;
    errno = 0;
    char *end;
    long v = strtol(s, &end, 10);
    if (errno || end == s)
        return false;
    while (isspace((unsigned char)*end))
        end++;
    if (*end)
        return false;
    *out = v;
    return true;
}

}  // namespace

/*
 * TKdefget --
 *      Read the toolkit's environment switches into the option globals.
 *      Called for every display that is opened.  Switches marked as reset
 *      go back to their default first; the others only ever change when
 *      their variable asks for it, so they keep what an earlier opening set.
 *      KTIMODE sets the new root's input mode.  KTVERSION prints the
 *      library version.  KTCC only ever raises the colour cache size, and
 *      never beyond kit::kColorCacheMax.
 */
void TKdefget(Ktroot *root)
{
    const char *v;

    KTtbposi = is(getenv("KTTBPOSI"), "on");
    KTdebug = is(getenv("KTDEBUG"), "on");
    if (root)
        root->im = is(getenv("KTIMODE"), "replace");
    set_on("KTISUB", &KTisub);
    set_on("KTIEND", &KTiend);
    set_on("KTMOTIF", &KTmotif);

    v = getenv("KTFLUSH");
    if (is(v, "off"))
        KTflush = 0;
    else if (is(v, "1"))
        KTflush = 1;
    else if (is(v, "2") || is(v, "ntt"))
        KTflush = 2;

    set_on("KTJISKBD", &KTjiskbd);
    set_on("KTPIXMAP", &KTpix);
    KTsun = is(getenv("KTNEWSUN"), "off") ? 0 : 1;
    set_on("KTFRAME", &KTfram);
    set_on("KTFFIX", &KTffix);

    v = getenv("KTWCHAR");
    KTwchar = 1;
    if (is(v, "off") || is(v, "0"))
        KTwchar = 0;
    else if (is(v, "2"))
        KTwchar = 2;
    else if (is(v, "3"))
        KTwchar = 3;

    v = getenv("LANG");
    if (is(v, "zh_CN") || is(v, "zh_CN.GB18030"))
        KTwchar = 10;
    else if (is(v, "zh_TW") || is(v, "zh_TW.Big5"))
        KTwchar = 11;

    if (getenv("KTVERSION"))
        printf("## Brevix Library Version : %s\n", BrevixLibVer);

    v = getenv("KTNOLOWER");
    KTnolower = (is(v, "off") || is(v, "0")) ? 0 : 1;

    long cc;
    if (decimal(getenv("KTCC"), &cc)) {
        if (cc > kit::kColorCacheMax)
            cc = kit::kColorCacheMax;
        if (cc > KTcc)
            KTcc = (int)cc;
    }

    v = getenv("KTMENUAFTERREDRAW");
    KTmenuAfterReDraw = (v && strcasecmp(v, "on") == 0) ? 1 : 0;
    fflush(stdout);
}

/*
 * TKsbcolor --
 *      Scroll-bar colours from the environment: *fore becomes KTSBFORE and
 *      *back KTSBBACK when the variable is set and the pointer is given.
 */
void TKsbcolor(char **fore, char **back)
{
    char *v;
    if (fore && (v = getenv("KTSBFORE")) != NULL)
        *fore = v;
    if (back && (v = getenv("KTSBBACK")) != NULL)
        *back = v;
}

/*
 * TKsbwidth --
 *      The scroll-bar width: min when KTSBWIDTH is unset or not a number;
 *      else its value raised to min when smaller, else lowered to 50 when
 *      larger.
 */
int TKsbwidth(int min)
{
    long w;
    if (!decimal(getenv("KTSBWIDTH"), &w))
        return min;
    if (w < min)
        return min;
    if (w > 50)
        return 50;
    return (int)w;
}
