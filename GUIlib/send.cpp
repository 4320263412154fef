/*
 * send.cpp - the builder's message call and its debug traces.
 *
 * Every builder message goes out through pr_send, which refuses window 0,
 * traces the message under the key BRVXSEND and hands it to the toolkit's
 * inter-window messages.  DEBUGP prints a trace when its environment key
 * is switched on; DEBUGLOG sends a time-stamped line to designmain's log.
 */
#include "guilib.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

Window tb_window_id[32];
int fl_debuglog = 0;

/*
 * DEBUGP --
 *      Print the format that follows env, with the remaining arguments,
 *      to standard output when env is NULL or names an environment
 *      variable that is set to anything but "off".
 */
void DEBUGP(char *env, ...)
{
    if (env) {
        const char *v = getenv(env);
        if (!v || strcmp(v, "off") == 0)
            return;
    }
    va_list ap;
    va_start(ap, env);
    const char *fmt = va_arg(ap, const char *);
    if (fmt)
        vprintf(fmt, ap);
    va_end(ap);
    fflush(stdout);
}

/*
 * pr_send --
 *      Send message mode with len bytes of data (none for NULL or 0) from
 *      the panel core to the window wid.  Window 0 is refused: a line on
 *      standard output and 999.  Otherwise the trace under BRVXSEND (the
 *      payload shown as text up to its first NUL, never beyond len
 *      bytes), then the toolkit's send, whose result is not looked at; 0.
 */
int pr_send(Ktcore *core, Window wid, int mode, char *data, int len, char *msg)
{
    (void)msg;
    Window self = core ? core->kit : 0;
    if (wid == 0) {
        printf("*** Bad Window ID *** << %lX of %d Commnd >>\n", (unsigned long)self, mode);
        fflush(stdout);
        return 999;
    }
    if (!data || len <= 0) {
        data = NULL;
        len = 0;
    }
    if (data) {
        std::string shown(data, strnlen(data, (size_t)len));
        DEBUGP((char *)"BRVXSEND", "TKsend( %x->%x %d %s )\n", (unsigned)self, (unsigned)wid, mode,
               shown.c_str());
    } else {
        DEBUGP((char *)"BRVXSEND", "TKsend( %x->%x %d  )\n", (unsigned)self, (unsigned)wid, mode);
    }
    TKsend(core, wid, mode, data, len);
    return 0;
}

/*
 * DEBUGLOG --
 *      While designmain keeps a log (fl_debuglog 1), send wid message
 *      9999 with the line "<ctime text, newline as blank>: <str>", cut to
 *      255 bytes and NUL-terminated.
 */
void DEBUGLOG(Ktcore *core, Window wid, char *str)
{
    if (fl_debuglog != 1 || !str)
        return;
    char line[256];
    time_t now = time(NULL);
    char stamp[64];
    const char *t = ctime_r(&now, stamp);
    std::string s = t ? t : "";
    size_t nl = s.find('\n');
    if (nl != std::string::npos)
        s[nl] = ' ';
    s += ": ";
    s += str;
    if (s.size() > sizeof line - 1)
        s.resize(sizeof line - 1);
    memcpy(line, s.c_str(), s.size() + 1);
    pr_send(core, wid, 9999, line, (int)s.size() + 1, (char *)"log");
}
