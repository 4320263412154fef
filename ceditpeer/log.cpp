/*
 * log.cpp - the peer's log: every message it receives or sends, and its
 * events, as one JSON line each, appended to the file named by
 * BREVIX_PEER_LOG (made with mode 0600, never through a link) with one
 * write(2) per line, so that the lines of several peers never mix.
 *
 * A payload is decoded by the protocol's form for its id and direction:
 * null, a number, a string (texts and fixed buffers cut at the NUL), an
 * object for the fixed records, 32 numbers for the window-id table, and
 * {"hex":...,"bad":true} for a payload that does not have its form.
 */
#include "peer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace peer {

namespace {

std::string hex(const char *d, int n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; i++) {
        s += digits[(unsigned char)d[i] >> 4];
        s += digits[(unsigned char)d[i] & 15];
    }
    return s;
}

std::string cut(const char *d, int n)
{
    return json_string(d, strnlen(d, (size_t)n));
}

std::string bad(const char *d, int n)
{
    return "{\"hex\":\"" + hex(d, n) + "\",\"bad\":true}";
}

/* The payload of message id from participant from to participant to. */
std::string decode(int id, int from, int to, const char *d, int len)
{
    int form = from && to ? pr_msg_form(id, from, to) : -1;
    bool none = !d || len <= 0;
    if (form < 0)
        return none ? "null" : bad(d, len);
    if (pr_msg_check(form, (char *)d, len) != 0)
        return none ? "null" : bad(d, len);
    if (none)
        return "null";
    char buf[512];
    switch (form) {
    case BM_PF_INT: {
        int v = 0;
        pr_msg_int((char *)d, len, &v);
        return std::to_string(v);
    }
    case BM_PF_BYTE: case BM_PF_HIDE:
        return std::to_string((unsigned char)d[0]);
    case BM_PF_EDIT: {
        ST_EDIT e;
        pr_edit_unpack((char *)d, len, &e);
        return "{\"type\":" + std::to_string(e.type) + ",\"mode\":" + std::to_string(e.mode) +
               ",\"label\":" + cut(e.label, 120) + "}";
    }
    case BM_PF_CONFIG: {
        ST_CONFIG c;
        pr_config_unpack((char *)d, len, &c);
        snprintf(buf, sizeof buf, "{\"type\":%d,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"info\":%d,",
                 c.type, c.x, c.y, c.w, c.h, c.info);
        return buf + std::string("\"color\":") + cut(c.color, 64) + "}";
    }
    case BM_PF_TENP: {
        ST_TENP_MSG t;
        pr_tenp_unpack((char *)d, len, &t);
        return "{\"name1\":" + cut(t.name1, 128) + ",\"name2\":" + cut(t.name2, 128) + "}";
    }
    case BM_PF_POINT: {
        ST_MSG_POINT p;
        pr_point_unpack((char *)d, len, &p);
        return "{\"no\":" + std::to_string(p.no) + ",\"label\":" + cut(p.label, 120) + "}";
    }
    case BM_PF_WIDTAB: {
        Window t[32];
        pr_widtab_unpack((char *)d, len, t);
        std::string s = "[";
        for (int i = 0; i < 32; i++)
            s += (i ? "," : "") + std::to_string((unsigned long)t[i]);
        return s + "]";
    }
    case BM_PF_ANY:
        return "{\"hex\":\"" + hex(d, len) + "\"}";
    default:
        return cut(d, len);
    }
}

void append(const std::string &line)
{
    const char *name = getenv("BREVIX_PEER_LOG");
    if (!name || !*name)
        return;
    int fd = open(name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::string l = line + "\n";
    if (write(fd, l.data(), l.size()) != (ssize_t)l.size()) {
        /* a short log line: nothing better to do than go on */
    }
    close(fd);
}

std::string head(const char *dir)
{
    return std::string("{\"role\":\"") + role_name + "\",\"pid\":" + std::to_string(getpid()) +
           ",\"dir\":\"" + dir + "\"";
}

}  // namespace

std::string json_string(const char *s, size_t n)
{
    std::string r = "\"";
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)s[i];
        if (c == '"' || c == '\\') {
            r += '\\';
            r += (char)c;
        } else if (c < 0x20 || c > 0x7e) {
            char b[8];
            snprintf(b, sizeof b, "\\u%04x", c);
            r += b;
        } else {
            r += (char)c;
        }
    }
    return r + "\"";
}

int peer_bit(Window w)
{
    if (w == 0)
        return 0;
    if (w == dm_window)
        return BM_P_DM;
    if (w == table[BM_SLOT_DF])
        return BM_P_DF;
    if (w == table[BM_SLOT_CE])
        return BM_P_CE;
    if (w == table[BM_SLOT_PE])
        return BM_P_PE;
    return 0;
}

const char *peer_name(Window w)
{
    switch (peer_bit(w)) {
    case BM_P_DM: return "designmain";
    case BM_P_DF: return "designfile";
    case BM_P_CE: return "canvasedit";
    case BM_P_PE: return "propedit";
    default: return "unknown";
    }
}

void log_message(const char *dir, int id, Window other, const char *data, int len)
{
    bool in = strcmp(dir, "in") == 0;
    int o = peer_bit(other);
    std::string d = in ? decode(id, o, role_bit, data, len) : decode(id, role_bit, o, data, len);
    append(head(dir) + ",\"id\":" + std::to_string(id) + ",\"peer\":\"" + peer_name(other) +
           "\",\"len\":" + std::to_string(data ? len : 0) + ",\"data\":" + d + "}");
}

void log_event(const char *name, const std::string &extra)
{
    append(head("event") + ",\"event\":\"" + name + "\"" + extra + "}");
}

}  // namespace peer
