// What the message and timer tests share: the System V objects a set of
// processes created, dispatching with the toolkit's event record, and a
// panel whose message callback records what arrives.
#ifndef BREVIX_TEST_MSGTEST_H
#define BREVIX_TEST_MSGTEST_H

#include "harness.h"
#include "TK.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace mt {

// What follows the payload in a toolkit segment: the message's tag, the
// toolkit's mark, the sender's PID namespace and the receiving process.
const size_t kTrailer = 16;
const uint32_t kSegmentMark = 0x5a524e53;

// The inode of this process's PID namespace, as the toolkit records it
// with its segments and (as the group) with its queues.
inline uint32_t pid_ns()
{
    struct stat st;
    return stat("/proc/self/ns/pid", &st) == 0 ? (uint32_t)st.st_ino : 0;
}

// One line of /proc/sysvipc/shm or /proc/sysvipc/msg.
struct Ipc {
    int id = -1;
    int perms = 0;      // octal digits as printed
    long size = 0;      // segment size (shm) or bytes queued (msg)
    pid_t creator = 0;  // cpid (shm); 0 for queues
    int uid = -1;
};

// Shared-memory segments created by any of the processes in pids, except
// those whose id is in `before` (segments that existed before the
// processes did: a process id may be one that an earlier process, which
// left a segment behind, had).
inline std::vector<Ipc> segments(const std::set<pid_t> &pids, const std::set<int> &before = {})
{
    std::vector<Ipc> out;
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        long key, id, size, cpid, lpid, nattch, uid;
        std::string perms;
        if (!(f >> key >> id >> perms >> size >> cpid >> lpid >> nattch >> uid))
            continue;
        if (!pids.count((pid_t)cpid) || before.count((int)id))
            continue;
        Ipc s;
        s.id = (int)id;
        s.perms = std::stoi(perms);
        s.size = size;
        s.creator = (pid_t)cpid;
        s.uid = (int)uid;
        out.push_back(s);
    }
    return out;
}

// The ids of all shared-memory segments there are now.
inline std::set<int> segment_ids()
{
    std::set<int> ids;
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        long key, id;
        if (f >> key >> id)
            ids.insert((int)id);
    }
    return ids;
}

// The segments there were when the running test began (see note_segments).
inline std::set<int> &earlier_segments()
{
    static std::set<int> ids;
    return ids;
}

// Remember the segments there are as a test begins, so that the test
// counts only segments made after it.
inline void note_segments()
{
    earlier_segments() = segment_ids();
}

// Segments this process made since the test began.
inline std::vector<Ipc> segments_of_me()
{
    return segments({getpid()}, earlier_segments());
}

// The queue with id msqid, if it exists.
inline bool queue(int msqid, Ipc *out = nullptr)
{
    std::ifstream in("/proc/sysvipc/msg");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        long key, id, cbytes, qnum, lspid, lrpid, uid;
        std::string perms;
        if (!(f >> key >> id >> perms >> cbytes >> qnum >> lspid >> lrpid >> uid))
            continue;
        if (id != msqid)
            continue;
        if (out) {
            out->id = (int)id;
            out->perms = std::stoi(perms);
            out->size = cbytes;
            out->uid = (int)uid;
        }
        return true;
    }
    return false;
}

// Dispatch everything the server has sent so far, through the toolkit's
// event record as the loop does (callbacks may look at TKevdata()).  The
// last non-zero result.
inline int pump(Ktroot *root)
{
    int r = 0;
    while (XPending(root->dis)) {
        XEvent *e = TKevdata();
        XNextEvent(root->dis, e);
        int x = TKevdispatch(root, e);
        if (x)
            r = x;
    }
    return r;
}

// Pump until cond holds (false after the timeout).
inline bool pump_until(Ktroot *root, const std::function<bool()> &cond, int timeout_ms = 5000)
{
    return kt::wait_for(
        [&] {
            pump(root);
            return cond();
        },
        timeout_ms);
}

inline Ktpanel describe(int type, int x, int y, int w, int h)
{
    static char white[] = "#255255255";
    static char black[] = "#000000000";
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = type;
    p.wx = x;
    p.wy = y;
    p.ww = w;
    p.wh = h;
    p.bg = white;
    p.bd = black;
    return p;
}

// One application message as the callback saw it.
struct Received {
    Ktcore *core = nullptr;
    int id = 0;
    Window from = 0;
    bool payload = false;
    std::string bytes;      // the announced length of the payload
    bool nul_after = false; // the byte after the payload is 0
    long word3 = 0;         // the message's fourth word: segment, or queue (negative)
};

// Messages seen by record(); the callback's result is `result`.
struct Inbox {
    std::vector<Received> got;
    int result = 0;
};

inline Inbox &inbox()
{
    static Inbox box;
    return box;
}

// A message callback that records what arrives; the payload length is
// read from the event being dispatched.
inline int record(Ktcore *core, int id, Window from, char *info)
{
    Received r;
    r.core = core;
    r.id = id;
    r.from = from;
    r.payload = info != nullptr;
    r.word3 = (long)(int)TKevdata()->xclient.data.l[3];
    if (info) {
        long len = TKevdata()->xclient.data.l[2];
        r.bytes.assign(info, (size_t)len);
        r.nul_after = info[len] == '\0';
    }
    inbox().got.push_back(r);
    return inbox().result;
}

// Scroll-bar repeat ticks (message -10) handed on by the receiver.
struct Tick {
    Ktroot *root;
    long value;
};
std::vector<Tick> &ticks();

}  // namespace mt

#endif
