// The builder's message protocol: packing and unpacking of every payload
// form, what receivers refuse, and every message of the protocol table
// exchanged through pr_send between this process and a second builder
// process on the X server, with the payloads unpacked field for field
// equal on both sides and the sender's BRVXSEND trace.
#include "guitest.h"
#include "payload.h"

#include <climits>
#include <deque>
#include <sstream>

using gt::str;

namespace {

// ------------------------------------------------------------ packing

TEST(Packing, WireLayouts)
{
    // The 0x55 fill leaves non-zero bytes behind the label's NUL, so the check of the tail shows
    // that the packer writes its own padding and doesn't copy the rest of the array.
    ST_EDIT e;
    memset(&e, 0x55, sizeof e);
    e.type = 255;
    e.mode = -2;
    strcpy(e.label, "tmpl");
    char buf[300];
    ASSERT_EQ(pr_edit_pack(&e, buf), 128);
    // Words go out as four bytes, lowest first, in two's complement: 255 is ff 00 00 00 and -2 is
    // fe ff ff ff. The label starts at byte 8, so its four letters end at 12 and 116 NULs make up
    // the 128.
    EXPECT_EQ(std::string(buf, 12), std::string("\xff\0\0\0\xfe\xff\xff\xfftmpl", 12));
    EXPECT_EQ(std::string(buf + 12, 116), std::string(116, '\0')) << "padded with NULs";

    ST_CONFIG c;
    memset(&c, 0, sizeof c);
    c.mode = -2;
    c.type = 1;
    c.x = 3;
    c.y = 4;
    c.w = 10;
    c.h = 100;
    // The struct holds a pointer into itself, which means nothing in another process. On the wire
    // it becomes a plain word: of the eight words the last two are both 1, one for the set pointer
    // and one for info, and the colour text follows at byte 32.
    c.c = c.color;
    c.info = 1;
    strcpy(c.color, "#255000000");
    ASSERT_EQ(pr_config_pack(&c, buf), 96);
    const int words[] = {-2, 1, 3, 4, 10, 100, 1, 1};
    for (int i = 0; i < 8; i++) {
        int v;
        ASSERT_EQ(pr_msg_int(buf + 4 * i, 4, &v), 0);
        EXPECT_EQ(v, words[i]) << "word " << i;
    }
    EXPECT_STREQ(buf + 32, "#255000000");
    ST_CONFIG back;
    // Filling the target with 0x33 gives its pointer a wild value, so the comparison below holds
    // only if unpacking sets it to the target's own colour array.
    memset(&back, 0x33, sizeof back);
    ASSERT_EQ(pr_config_unpack(buf, 96, &back), 0);
    EXPECT_EQ(back.c, back.color) << "the colour pointer is the receiver's own";
    EXPECT_EQ(back.h, 100);

    ST_MSG_POINT p = {7, "Line1"};
    ASSERT_EQ(pr_point_pack(&p, buf), 124);
    EXPECT_EQ(std::string(buf, 9), std::string("\x07\0\0\0Line1", 9));

    // The table is 32 words of four bytes. Entry 1 therefore lies at byte 4, and 0x1c00005 reads
    // 05 00 c0 01 there.
    Window tab[32] = {0};
    tab[1] = 0x1c00005;
    // With the top bit set, this id would come back sign-extended on a host with a 64-bit Window
    // if the unpacker went through a signed int.
    tab[31] = 0xffffffffUL;
    ASSERT_EQ(pr_widtab_pack(tab, buf), 128);
    EXPECT_EQ(std::string(buf + 4, 4), std::string("\x05\0\xc0\x01", 4));
    Window tab2[32];
    ASSERT_EQ(pr_widtab_unpack(buf, 128, tab2), 0);
    EXPECT_EQ(tab2[1], (Window)0x1c00005);
    EXPECT_EQ(tab2[31], (Window)0xffffffffUL) << "ids are unsigned";

    EXPECT_EQ(pr_msg_int_pack(INT_MIN, buf), 4);
    int v = 0;
    EXPECT_EQ(pr_msg_int(buf, 4, &v), 0);
    EXPECT_EQ(v, INT_MIN);

    // texts longer than their field are cut, never left unterminated
    ST_TENP_MSG t;
    // Neither name has a NUL anywhere, so each 128-byte field must be cut to 127 characters and
    // closed by the packer.
    memset(&t, 'z', sizeof t);
    ASSERT_EQ(pr_tenp_pack(&t, buf), 256);
    EXPECT_EQ(strlen(buf), 127u);
    EXPECT_EQ(strlen(buf + 128), 127u);
}

TEST(Packing, ReceiversRefuseMalformedPayloads)
{
    // This fixes which paths count as inside the work directory: with 77 the cases below accept
    // .F_77/OBJ/a and refuse the same path under .F_78.
    pr_work_dir_set(77);
    char edit[128] = {0}, cfg[96] = {0}, tenp[256] = {0}, pt[124] = {0};
    // The four records have the right length and only their last text field lacks a NUL. In the
    // label, 120 letters from byte 8 run to the end of the 128 bytes; in tenp the first name stays
    // empty and valid while the second fills bytes 128 to 255.
    memset(edit + 8, 'a', 120);     // label without its NUL
    memset(cfg + 32, 'c', 64);
    memset(tenp + 128, 'n', 128);
    memset(pt + 4, 'p', 120);
    ST_EDIT e;
    ST_CONFIG c;
    ST_TENP_MSG t;
    ST_MSG_POINT p;
    EXPECT_EQ(pr_edit_unpack(edit, 128, &e), -1);
    EXPECT_EQ(pr_config_unpack(cfg, 96, &c), -1);
    EXPECT_EQ(pr_tenp_unpack(tenp, 256, &t), -1);
    EXPECT_EQ(pr_point_unpack(pt, 124, &p), -1);
    // All-zero records hold properly ended, empty texts, so in these calls it is the length that
    // decides.
    char ok[256] = {0};
    EXPECT_EQ(pr_edit_unpack(ok, 127, &e), -1) << "short";
    EXPECT_EQ(pr_edit_unpack(ok, 129, &e), -1) << "long";
    EXPECT_EQ(pr_config_unpack(ok, 104, &c), -1) << "a host-layout record";
    // The null target is usable here because a table of 256 bytes has to be refused before any
    // entry is stored.
    EXPECT_EQ(pr_widtab_unpack(ok, 256, nullptr), -1);

    // Strings with a NUL inside are built with an explicit length, since a plain literal would
    // stop at the first NUL. The fixed-size forms count the padding too: the 11 characters of
    // .F_77/OBJ/a and 245 NULs make the 256 that BM_PF_PATH256 wants, while the same path in 12
    // bytes is refused there and accepted as BM_PF_PATH.
    struct {
        int form;
        std::string bytes;
        int result;
    } cases[] = {
        {BM_PF_INT, std::string("\1\0\0\0", 4), 0},
        {BM_PF_INT, std::string("\1\0", 2), -1},
        {BM_PF_INT, "", -1},
        {BM_PF_NONE, "", 0},
        {BM_PF_NONE, "x", -1},
        {BM_PF_TEXT, std::string("abc\0", 4), 0},
        {BM_PF_TEXT, "abc", -1},
        {BM_PF_TEXT_OPT, "", 0},
        {BM_PF_PATH, std::string(".F_77/OBJ/a\0", 12), 0},
        {BM_PF_PATH, std::string(".F_77/../x\0", 11), -1},
        {BM_PF_PATH, std::string("/etc/passwd\0", 12), -1},
        {BM_PF_PATH, std::string(".F_78/OBJ/a\0", 12), -1},
        {BM_PF_PATH_OPT, "", 0},
        {BM_PF_PATH256, std::string(".F_77/OBJ/a\0", 12), -1},
        {BM_PF_PATH256, std::string(".F_77/OBJ/a") + std::string(245, '\0'), 0},
        {BM_PF_ZERO256, std::string(256, '\0'), 0},
        {BM_PF_ZERO256, std::string(255, '\0') + "x", -1},
        {BM_PF_HIDE, std::string(1, '\0'), 0},
        {BM_PF_HIDE, std::string(4, '\0'), 0},
        {BM_PF_HIDE, std::string(2, '\0'), -1},
        {BM_PF_ANY, "", 0},
        {BM_PF_NAME256, std::string("/home/u/BREVIX.DEF") + std::string(238, '\0'), 0},
        {BM_PF_NAME256, std::string(256, 'x'), -1},
        {99, "x", -1},
    };
    for (auto &k : cases) {
        // The check takes a writable pointer, hence the copy. An empty payload is passed as null,
        // which is also how a message without payload reaches a receiver.
        std::string b = k.bytes;
        EXPECT_EQ(pr_msg_check(k.form, b.empty() ? nullptr : &b[0], (int)b.size()), k.result)
            << "form " << k.form << " " << b.size() << " bytes";
    }
    // The size of the target counts the NUL: "too long" needs 9 bytes and is refused for 8, "fits"
    // needs 5.
    char out[8];
    EXPECT_EQ(pr_msg_text(str("too long"), 9, out, sizeof out), -1) << "does not fit";
    EXPECT_EQ(pr_msg_text(str("fits"), 5, out, sizeof out), 0);
    EXPECT_STREQ(out, "fits");
}

TEST(Protocol, TableLookups)
{
    // One id can carry different forms depending on who talks to whom: BM_LOAD_LIST from BM_P_DF
    // has an optional path for BM_P_CE but nothing for BM_P_DM. The result is -1 for a direction
    // the table lacks, as with BM_CONFIG from BM_P_CE to BM_P_DM, and for an id it lacks, as with
    // 5.
    struct {
        int id, from, to, form;
    } cases[] = {
        {BM_LOAD_LIST, BM_P_DF, BM_P_CE, BM_PF_PATH_OPT},
        {BM_LOAD_LIST, BM_P_DF, BM_P_DM, BM_PF_NONE},
        {BM_RECORD, BM_P_DF, BM_P_PE, BM_PF_PATH256},
        {BM_RECORD, BM_P_CE, BM_P_PE, BM_PF_PATH},
        {BM_SHOW, BM_P_DM, BM_P_PE, BM_PF_HIDE},
        {BM_SHOW, BM_P_CE, BM_P_PE, BM_PF_BYTE},
        {BM_SHOW, BM_P_CP, BM_P_DM, BM_PF_ANY},
        {BM_REGISTER, BM_P_PE, BM_P_DM, BM_PF_INT},
        {BM_REGISTER, BM_P_DM, BM_P_PE, BM_PF_WIDTAB},
        {BM_CONFIG, BM_P_DM, BM_P_CE, BM_PF_CONFIG},
        {BM_CONFIG, BM_P_CE, BM_P_DM, -1},
        {BM_LOG, BM_P_PE, BM_P_DM, BM_PF_TEXT},
        {5, BM_P_DM, BM_P_CE, -1},
    };
    for (auto &c : cases)
        EXPECT_EQ(pr_msg_form(c.id, c.from, c.to), c.form) << c.id << " " << c.from << ">" << c.to;
}

// ------------------------------------------------------------ two processes

const int kRoles = 5;
// The order must match role_bit in the peer. Both sides index their window tables by it, and the
// numbers in the peer's "R id from>to" lines are these indexes.
const int kRoleBit[kRoles] = {BM_P_DM, BM_P_DF, BM_P_CE, BM_P_PE, BM_P_CP};

// One received message, kept after the callback has returned. The payload flag tells a null
// payload from one of length zero, which the byte string alone can't do.
struct Got {
    Ktcore *core;
    int id;
    Window from;
    std::string bytes;
    bool payload;
};
// Filled by receive for whichever panels have it installed and shared by all tests here, so a test
// has to clear it before it counts messages.
std::deque<Got> inbox;

// Message callback of the test's panels. The length isn't among the arguments; it is read from the
// X event being handled, so the bytes must be copied here, before another event takes its place.
int receive(Ktcore *core, int id, Window from, char *info)
{
    // Negative ids are dropped so that they can't be mistaken for an answer by code that waits for
    // the inbox to grow.
    if (id < 0)
        return 0;
    Got g{core, id, from, "", info != nullptr};
    if (info)
        g.bytes.assign(info, (size_t)TKevdata()->xclient.data.l[2]);
    inbox.push_back(g);
    return 0;
}

// A sample payload for a message of the table, different for every row
// and direction.
PL sample(int form, int row, int from, int to, bool none)
{
    PL pl;
    // Whatever the case below doesn't set stays zero, for instance the second name in even rows or
    // the whole text of BM_PF_ZERO256.
    memset(&pl, 0, sizeof pl);
    pl.form = form;
    pl.none = none || form == BM_PF_NONE;
    if (pl.none)
        return pl;
    char tag[64];
    // Roles are single digits, so row 12 from role 2 to role 3 gives r12-23 and no two
    // combinations share a tag.
    snprintf(tag, sizeof tag, "r%d-%d%d", row, from, to);
    switch (form) {
    // Odd rows give negative numbers and even rows positive ones: row 3 from role 2 is -3002, row
    // 4 to role 3 is 31.
    case BM_PF_INT: pl.ival = row % 2 ? -row * 1000 - from : row * 7 + to; break;
    // The mask keeps the value within one byte: row 20 from role 1 is 261, which becomes 5.
    case BM_PF_BYTE: pl.ival = (row * 13 + from) & 0xff; break;
    case BM_PF_HIDE: pl.ival = 0; break;
    case BM_PF_EDIT:
        pl.edit.type = row % 2 ? 255 : row;
        pl.edit.mode = from - to;
        snprintf(pl.edit.label, sizeof pl.edit.label, "%s \xb4\xc1\xbb\xfa", tag);
        break;
    case BM_PF_CONFIG:
        pl.config.mode = -2;
        pl.config.type = row % 2;
        pl.config.x = -row;
        pl.config.y = from;
        pl.config.w = 1;
        pl.config.h = 100;
        pl.config.c = pl.config.color;
        pl.config.info = 1;
        snprintf(pl.config.color, sizeof pl.config.color, "#%03d000%03d", row % 256, to);
        break;
    case BM_PF_TENP:
        snprintf(pl.tenp.name1, sizeof pl.tenp.name1, "template-%s", tag);
        // Even rows leave the second name empty, so both kinds of record cross the wire.
        if (row % 2)
            snprintf(pl.tenp.name2, sizeof pl.tenp.name2, "renamed-%s", tag);
        break;
    case BM_PF_POINT:
        pl.point.no = row % 2 ? -1 : row;
        snprintf(pl.point.label, sizeof pl.point.label, "Poly-%s", tag);
        break;
    case BM_PF_WIDTAB:
        // The entries differ in their top byte and carry the row in the low ones: entry 2 of row 5
        // is 0x2000005. The last is then replaced by an id with the top bit set.
        for (int i = 0; i < 32; i++)
            pl.tab[i] = (Window)(0x1000000UL * (unsigned long)i + (unsigned long)row);
        pl.tab[31] = (Window)0xfffffffeUL;
        break;
    case BM_PF_ANY:
        // The NUL in the middle means that the length has to travel with the bytes; a string copy
        // would end after two of the five.
        pl.rawlen = 5;
        memcpy(pl.raw, "an\0y\xff", 5);
        break;
    case BM_PF_ZERO256: pl.rawlen = 256; break;
    case BM_PF_NAME256: snprintf(pl.text, sizeof pl.text, "/home/user/%s/BREVIX.DEF", tag); break;
    case BM_PF_PATH: case BM_PF_PATH_OPT: case BM_PF_PATH256: case BM_PF_PATH128:
        // The path has to lie below the work directory, or the peer would refuse it. Both
        // processes derive that directory from the same window, the test's first panel.
        snprintf(pl.text, sizeof pl.text, "%s/OBJ/FL.%s/rest", pr_work_dir(), tag);
        break;
    default:
        snprintf(pl.text, sizeof pl.text, "text %s \xa4\xa2 \"q\"", tag);
        break;
    }
    return pl;
}

std::string hex(unsigned long v)
{
    char b[32];
    // The format has to equal the one in the trace line of pr_send, as the expected lines are
    // compared as text.
    snprintf(b, sizeof b, "%x", (unsigned)v);
    return b;
}

// Starts the peer and swaps window tables with it, after which round_trip can address any of its
// parts. The handshake has a fixed order: the peer registers first, and until it has the test's
// table it answers nothing. The peer's output goes to a file that is only complete once the peer
// has ended.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        inbox.clear();
        ASSERT_NE(s.root, nullptr);
        Ktpanel d = gt::panel(KWORK, 10, 10, 60, 40);
        for (int i = 0; i < kRoles; i++) {
            d.wx = 10 + 70 * i;
            mine[i] = TKuopen(s.root, 0, &d);
            ASSERT_NE(mine[i], nullptr);
            TKnotify(mine[i], KMESG, (KTfunc)receive);
        }
        // Must come before any path sample is built. The peer sets the same directory from the
        // window it gets as its first argument.
        pr_work_dir_set(mine[0]->kit);

        // the peer, started as the builder starts its programs; its
        // standard output is kept in a file
        std::string wrapper = dir.file("peer");
        // The exec replaces the shell, so the pid returned by CWexec stays that of the running
        // peer and TearDown can wait for it or kill it. "$@" hands the window and geometry
        // arguments through.
        kt::write_file(wrapper, std::string("#!/bin/sh\nexec ") + GUILIB_EMULATOR + " " +
                                    GUILIB_PEER + " \"$@\"\n");
        chmod(wrapper.c_str(), 0755);
        out = dir.file("peer.out");
        // Set before the start, because the child takes its environment over at that moment. The
        // peer's pr_send then writes trace lines between the peer's own lines.
        kt::EnvVar trace("BRVXSEND", "on");
        // Text still buffered here must go out before descriptor 1 changes, or it would end up in
        // the peer's file.
        fflush(stdout);
        int saved = dup(1);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The child inherits descriptor 1, so it points to the file just for the duration of
        // CWexec and is put back right after.
        dup2(fd, 1);
        close(fd);
        pid = CWexec(&wrapper[0], mine[0]->kit, 0, 0, 0, 0, 0);
        dup2(saved, 1);
        close(saved);
        ASSERT_GT(pid, 0);

        // its windows arrive as a window table; ours go back the same way
        ASSERT_TRUE(s.until([&] { return !inbox.empty(); }, 20000)) << kt::read_file(out);
        Got reg = inbox.front();
        inbox.pop_front();
        ASSERT_EQ(reg.id, BM_REGISTER);
        ASSERT_EQ(pr_widtab_unpack(&reg.bytes[0], (int)reg.bytes.size(), theirs), 0);
        // The peer sends its registration from its first panel, which is also entry 0 of its
        // table.
        EXPECT_EQ(reg.from, theirs[0]);
        // Kept because TearDown closes this panel and clears the pointer, while the expected trace
        // of the registration still needs the window id.
        kit0 = mine[0]->kit;
        registration = reg.bytes;
        Window table[32] = {0};
        for (int i = 0; i < kRoles; i++)
            table[i] = mine[i]->kit;
        char buf[BM_WIDTAB_SIZE];
        pr_widtab_pack(table, buf);
        // The peer takes this table without answering, so the inbox stays empty and the first
        // round trip can follow at once.
        ASSERT_EQ(pr_send(mine[0], theirs[0], BM_REGISTER, buf, sizeof buf, nullptr), 0);
    }

    void TearDown() override
    {
        // Runs twice in the table test, once called by the test and once by the framework; the pid
        // guard turns the second run into nothing.
        if (pid > 0) {
            // closing the panel the peer belongs to ends it
            if (mine[0])
                TKclose(mine[0]);
            mine[0] = nullptr;
            int st = 0;
            // Polling with WNOHANG allows the wait to time out, so a peer that hangs fails the
            // test and doesn't block it.
            bool ended = s.until([&] { return waitpid(pid, &st, WNOHANG) == pid; }, 20000);
            if (!ended) {
                kill(pid, SIGKILL);
                waitpid(pid, &st, 0);
            }
            EXPECT_TRUE(ended) << "the peer ends with the panel it belongs to";
            // The peer returns 2 or 3 when it can't set up its library or panels, so a zero status
            // also covers its start.
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
        }
    }

    // Send a payload from our part `from` to the peer's part `to` and wait
    // for the answer on the sending panel.
    bool round_trip(int id, int from, int to, const char *data, int len, Got *answer)
    {
        // The peer sends one answer per message, so growth by one means it has come. The inbox is
        // emptied afterwards, which keeps the exchanges apart.
        size_t before = inbox.size();
        // EXPECT is used because the ASSERT macros return without a value and don't compile in a
        // function that returns bool.
        EXPECT_EQ(pr_send(mine[from], theirs[to], id, (char *)data, len, str("test")), 0);
        if (!s.until([&] { return inbox.size() > before; }, 10000))
            return false;
        *answer = inbox.back();
        inbox.clear();
        return true;
    }

    gt::Screen s;
    kt::TempDir dir;
    Ktcore *mine[kRoles] = {};
    // All 32 entries are needed although five are used, since unpacking fills the whole table.
    Window theirs[32] = {};
    std::string out;
    pid_t pid = -1;
    Window kit0 = 0;
    std::string registration;
};

// The trace line of pr_send: the payload shown up to its first NUL.
std::string trace(Window from, Window to, int id, const char *data, int len)
{
    // The search for the NUL is bounded by the length, so a payload without one is shown whole and
    // nothing behind it is read.
    std::string shown = data && len > 0 ? std::string(data, strnlen(data, (size_t)len)) : "";
    return "TKsend( " + hex(from) + "->" + hex(to) + " " + std::to_string(id) + " " + shown + " )";
}

TEST_F(Exchange, EveryMessageOfTheTable)
{
    std::vector<std::string> expected;
    int sent = 0;
    // The table ends with a row whose id is -1. The from and to fields are bit masks, so one row
    // stands for every pair of its senders and receivers, and rows with an optional payload are
    // sent twice, with and without it.
    for (int row = 0; tb_bm_msg[row].id != -1; row++) {
        const BM_MSG_DEF &m = tb_bm_msg[row];
        for (int f = 0; f < kRoles; f++) {
            if (!(m.from & kRoleBit[f]))
                continue;
            for (int t = 0; t < kRoles; t++) {
                if (!(m.to & kRoleBit[t]))
                    continue;
                for (int none = 0; none < 2; none++) {
                    if (none && !pl_optional(m.form))
                        continue;
                    SCOPED_TRACE("message " + std::to_string(m.id) + " " + std::to_string(f) +
                                 ">" + std::to_string(t) + (none ? " without payload" : ""));
                    PL want = sample(m.form, row, f, t, none);
                    char buf[300];
                    int len = pl_pack(&want, buf);
                    Got g;
                    ASSERT_TRUE(round_trip(m.id, f, t, len ? buf : nullptr, len, &g));
                    EXPECT_EQ(g.id, m.id);
                    EXPECT_EQ(g.core, mine[f]) << "answered to the sender";
                    EXPECT_EQ(g.from, theirs[t]);
                    PL back;
                    ASSERT_EQ(pl_unpack(m.form, g.payload ? &g.bytes[0] : nullptr,
                                        (int)g.bytes.size(), &back), 0);
                    EXPECT_TRUE(pl_equal(&want, &back));
                    char line[1200];
                    // Comparing the dumps as well shows in a failure which field differs; the same
                    // text is then part of the line expected from the peer.
                    pl_dump(&want, line, sizeof line);
                    EXPECT_EQ(std::string(line), [&] {
                        char l2[1200];
                        pl_dump(&back, l2, sizeof l2);
                        return std::string(l2);
                    }());
                    // The peer prints and flushes its line before it answers, and the next message
                    // isn't sent until the answer is here. This makes the order of the two lines,
                    // and of the whole file, predictable.
                    expected.push_back("R " + std::to_string(m.id) + " " + std::to_string(f) + ">" +
                                       std::to_string(t) + " " + line);
                    expected.push_back(trace(theirs[t], mine[f]->kit, m.id, buf, len));
                    sent++;
                }
            }
        }
    }
    // Guards against a table or mask that matches almost nothing, with which the loops would pass
    // without testing.
    EXPECT_GT(sent, 150);

    // what the peer refuses: a path outside the work directory, a text
    // without its NUL, a record of the wrong size, a message the table
    // does not have
    struct {
        // These bytes are sent raw, without pl_pack. The two paths include their NUL (16
        // characters and 1 make 17), so the place they name is the reason for refusal. The last
        // case has the correct 96 bytes of a configuration, but the table has no such message in
        // that direction.
        int id, from, to;
        std::string bytes;
    } bad[] = {
        {BM_RECORD, 2, 3, std::string("../../etc/passwd", 17)},
        {BM_RECORD_CHANGED, 3, 2, std::string("/tmp/x", 7)},
        {BM_SELECT, 3, 2, "no terminator"},
        {BM_TOOL, 0, 2, std::string(100, '\0')},
        {BM_PE_HIDDEN, 3, 0, std::string("\3\0", 2)},
        {BM_CONFIG, 2, 0, std::string(96, '\0')},
    };
    for (auto &b : bad) {
        SCOPED_TRACE("refused message " + std::to_string(b.id));
        Got g;
        ASSERT_TRUE(round_trip(b.id, b.from, b.to, b.bytes.data(), (int)b.bytes.size(), &g));
        EXPECT_FALSE(g.payload);
        expected.push_back("R " + std::to_string(b.id) + " " + std::to_string(b.from) + ">" +
                           std::to_string(b.to) + " refused");
        expected.push_back(trace(theirs[b.to], mine[b.from]->kit, b.id, nullptr, 0));
    }

    // the peer's output: the trace of its registration, the table taken,
    // then for every message its line and the trace of the answer
    TearDown();
    // The process is already reaped, so a second wait could never return its pid and would run
    // into the timeout.
    pid = -1;
    // The registration was sent before the peer had a table, so its trace comes first and the word
    // "table" second.
    std::vector<std::string> want = {
        trace(theirs[0], kit0, BM_REGISTER, registration.data(), (int)registration.size()),
        "table"};
    want.insert(want.end(), expected.begin(), expected.end());
    std::vector<std::string> lines;
    std::istringstream in(kt::read_file(out));
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    // Stops here when the counts differ, because the loop reads both lists by the same index.
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_EQ(lines[i], want[i]) << "line " << i;
}

TEST(Send, RefusesWindowZeroAndTracesByKey)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel d = gt::panel(KWORK, 10, 10, 60, 40);
    Ktcore *c = TKuopen(s.root, 0, &d);
    ASSERT_NE(c, nullptr);
    int r = 0;
    std::string said = gt::stdout_of([&] { r = pr_send(c, 0, 7, str("x"), 2, nullptr); });
    EXPECT_EQ(r, 999);
    char want[80];
    // The id in the message is that of the sending panel; the target, being zero, would tell
    // nothing.
    snprintf(want, sizeof want, "*** Bad Window ID *** << %lX of 7 Commnd >>\n", (unsigned long)c->kit);
    EXPECT_EQ(said, want);

    // the trace: only with BRVXSEND set to anything but "off"; a payload
    // is shown up to its NUL and never beyond its length
    struct {
        // Null stands for an unset variable. An empty value counts as set and turns the trace on.
        const char *value;
        bool shown;
    } keys[] = {{nullptr, false}, {"off", false}, {"on", true}, {"", true}, {"1", true}};
    for (auto &k : keys) {
        kt::EnvVar v("BRVXSEND", k.value);
        std::string t = gt::stdout_of([&] {
            // The three sends cover a length that cuts the text, no payload at all, and a NUL
            // before the end: shown are abc, nothing, and ab.
            pr_send(c, c->kit, 40, str("abcdef"), 3, nullptr);
            pr_send(c, c->kit, 41, nullptr, 0, nullptr);
            pr_send(c, c->kit, 42, str("ab\0cd"), 5, nullptr);
        });
        std::string me = hex(c->kit);
        EXPECT_EQ(t, k.shown ? "TKsend( " + me + "->" + me + " 40 abc )\n" + "TKsend( " + me + "->" + me +
                                   " 41  )\n" + "TKsend( " + me + "->" + me + " 42 ab )\n"
                             : "")
            << (k.value ? k.value : "unset");
    }
    // the messages arrive all the same
    inbox.clear();
    TKnotify(c, KMESG, (KTfunc)receive);
    // Five keys with three sends each make fifteen messages. They are still queued, as no events
    // were handled so far, and the refused send to window 0 isn't among them.
    EXPECT_TRUE(s.until([&] { return inbox.size() >= 15; }));
    ASSERT_EQ(inbox.size(), 15u);
    EXPECT_EQ(inbox[0].bytes, "abc");
    EXPECT_FALSE(inbox[1].payload);
    inbox.clear();
}

TEST(Send, DebugPrintKeys)
{
    // The first argument of DEBUGP names an environment variable. Only the exact text "off"
    // silences it, so "OFF" prints, and a null name prints without looking at the environment.
    struct {
        const char *value;
        bool printed;
    } keys[] = {{nullptr, false}, {"off", false}, {"OFF", true}, {"yes", true}};
    for (auto &k : keys) {
        kt::EnvVar v("RECV", k.value);
        EXPECT_EQ(gt::stdout_of([] { DEBUGP(str("RECV"), "Menu Recve %d %s\n", 20, "NULL"); }),
                  k.printed ? "Menu Recve 20 NULL\n" : "")
            << (k.value ? k.value : "unset");
    }
    EXPECT_EQ(gt::stdout_of([] { DEBUGP(nullptr, "%s-%d\n", "always", 1); }), "always-1\n");
}

TEST(Send, LogLinesOnlyWhileTheLogIsOn)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    Ktpanel d = gt::panel(KWORK, 10, 10, 60, 40);
    Ktcore *c = TKuopen(s.root, 0, &d);
    ASSERT_NE(c, nullptr);
    inbox.clear();
    TKnotify(c, KMESG, (KTfunc)receive);
    // Two calls must send nothing: the one while the flag is 0 and the one with a null text while
    // it is 1. The long text between them and the marker is the single log line expected.
    fl_debuglog = 0;
    DEBUGLOG(c, c->kit, str("not sent"));
    fl_debuglog = 1;
    DEBUGLOG(c, c->kit, nullptr);
    std::string longtext(400, 'L');
    DEBUGLOG(c, c->kit, &longtext[0]);
    fl_debuglog = 0;
    // Waiting for this marker proves that nothing more is on its way, so the inbox holds just the
    // log line and the marker.
    pr_send(c, c->kit, 5, nullptr, 0, nullptr);    // arrives after everything before it
    ASSERT_TRUE(s.until([&] { return !inbox.empty() && inbox.back().id == 5; }));
    ASSERT_EQ(inbox.size(), 2u) << "one log line sent";
    Got g = inbox.front();
    inbox.clear();
    EXPECT_EQ(g.id, BM_LOG);
    // The 24 characters of the date and the 3 of the separator leave room for 228 of the 400
    // letters, which makes 255 and the NUL.
    ASSERT_EQ(g.bytes.size(), 256u) << "255 bytes and the NUL";
    EXPECT_EQ(g.bytes.back(), '\0');
    // "Www Mmm dd hh:mm:ss yyyy : LLL..."
    EXPECT_EQ(g.bytes.substr(24, 3), " : ") << g.bytes;
    EXPECT_EQ(g.bytes.substr(27, 5), "LLLLL");
    // The C library's ctime format ends with a newline, which mustn't get into the log line.
    EXPECT_EQ(g.bytes.find('\n'), std::string::npos);
}

}  // namespace
