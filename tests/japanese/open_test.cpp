// Opening the conversion server: the order in which the Wnn environment
// file is looked up, the fallback to "localhost", table load failures and
// the connection log "/tmp/TKlog".  Each case runs in a child with a
// private /tmp (the log and the "unix" server socket live there) and, where
// the network matters, a network namespace of its own.
#include <gtest/gtest.h>

#include "jtest.h"

#include <wnn/jllib.h>

#include <fcntl.h>
#include <net/if.h>
#include <regex>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kEnvrc = std::string(KIT_TEST_DATA) + "/wnnenvrc";

/* What one TKjpn_open left behind. */
struct Opened {
    bool buffer = false;
    std::string out;    /* standard output */
    std::string log;    /* /tmp/TKlog */
};

std::string encode(const Opened &o)
{
    return std::string(o.buffer ? "1" : "0") + "\n" + std::to_string(o.out.size()) + "\n" + o.out +
           o.log;
}

Opened decode(const std::string &s)
{
    Opened o;
    std::istringstream in(s);
    std::string b, n;
    std::getline(in, b);
    std::getline(in, n);
    o.buffer = b == "1";
    size_t len = std::stoul(n.empty() ? "0" : n);
    size_t at = b.size() + n.size() + 2;
    o.out = s.substr(at, len);
    o.log = s.substr(at + len);
    return o;
}

/* In the child: set the environment, open, report. */
std::string open_here(const std::vector<std::pair<const char *, const char *>> &env)
{
    setenv("KTLOG", "1", 1);
    for (auto &e : env) {
        if (e.second)
            setenv(e.first, e.second, 1);
        else
            unsetenv(e.first);
    }
    kt::WnnLock lock;
    testing::internal::CaptureStdout();
    struct wnn_buf *b = TKjpn_open(nullptr);
    Opened o;
    o.out = testing::internal::GetCapturedStdout();
    o.buffer = b != nullptr;
    TKjpn_close(b);
    o.log = kt::read_file("/tmp/TKlog");
    return encode(o);
}

/* The log as lines, with the buffer addresses and error numbers of
   "jl_open return" lines reduced to OK (stat 0 and an address) or NG. */
std::vector<std::string> lines(const std::string &log)
{
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string l;
    std::regex ok("jl_open return stat 0 buff 0x[0-9a-f]+");
    std::regex ng("jl_open return stat [1-9][0-9]* buff (0x[0-9a-f]+|\\(nil\\))");
    std::regex first("WNN (FIRST|SECOND) OPEN NG wnn_errorno [1-9][0-9]*");
    while (std::getline(in, l)) {
        if (std::regex_match(l, ok))
            l = "return OK";
        else if (std::regex_match(l, ng))
            l = "return NG";
        else if (std::regex_match(l, first))
            l = l.substr(0, l.find(" wnn_errorno")) + " (error)";
        out.push_back(l);
    }
    return out;
}

std::string join(const std::vector<std::string> &v)
{
    std::string s;
    for (auto &l : v)
        s += l + "\n";
    return s;
}

void loopback_up()
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    struct ifreq ifr = {};
    strcpy(ifr.ifr_name, "lo");
    if (ioctl(s, SIOCGIFFLAGS, &ifr) == 0) {
        ifr.ifr_flags |= IFF_UP;
        ioctl(s, SIOCSIFFLAGS, &ifr);
    }
    close(s);
}

/* Home directories inside the child's own /tmp: one with a .wnnenvrc,
   one without. */
const char kHome[] = "/tmp/home", kNoHome[] = "/tmp/nohome";

void make_homes(const std::string &envrc)
{
    mkdir(kHome, 0700);
    mkdir(kNoHome, 0700);
    kt::write_file(std::string(kHome) + "/.wnnenvrc", envrc);
}

class Open : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = kt::jserver();
        envrc_ = kt::read_file(kEnvrc);
    }
    std::string server_, envrc_;
};

// The environment file is looked up in TK_WNN_PATH, then HOME, then the
// system's places, then the kit's own beside its romaji tables; the first
// one found is the one the library gets.
TEST_F(Open, EnvironmentFileLookupOrder)
{
    std::string dir = KIT_TEST_DATA;
    std::string home_envrc = std::string(kHome) + "/.wnnenvrc";
    struct Case {
        const char *what;
        const char *wnnpath, *home;
        bool system_file;
        bool buffer;
        std::vector<std::string> log;
    } cases[] = {
        {"TK_WNN_PATH first", dir.c_str(), kHome, true, true,
         {"call jl_open 1 wnn path : " + kEnvrc + " " + server_, "return OK"}},
        {"HOME when TK_WNN_PATH has none", kNoHome, kHome, true, true,
         {"call jl_open 2 wnn path : " + home_envrc + " " + server_, "return OK"}},
        {"the system file without TK_WNN_PATH and HOME", nullptr, nullptr, true, true,
         {"call jl_open 4 wnn path : /usr/local/lib/wnn/ja_JP/wnnenvrc " + server_, "return OK"}},
        {"HOME without the file", nullptr, kNoHome, true, true,
         {"call jl_open 4 wnn path : /usr/local/lib/wnn/ja_JP/wnnenvrc " + server_, "return OK"}},
        {"none of those: the kit's own file", kNoHome, kNoHome, false, true,
         {"call jl_open 5 wnn path : " + std::string(KIT_TABLE_DIR) + "/wnnenvrc " + server_,
          "return OK"}},
    };
    if (access("/usr/lib/wnn/wnnenvrc", F_OK) == 0)
        GTEST_SKIP() << "this system has /usr/lib/wnn/wnnenvrc";
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = kt::isolated(
            [&] {
                make_homes(envrc_);
                if (c.system_file) {
                    mkdir("/usr/local/lib/wnn", 0755);
                    mkdir("/usr/local/lib/wnn/ja_JP", 0755);
                    kt::write_file("/usr/local/lib/wnn/ja_JP/wnnenvrc", envrc_);
                }
                return open_here({{"TK_WNN_PATH", c.wnnpath}, {"HOME", c.home}});
            },
            {}, {"/usr/local/lib"});
        if (!r.available)
            GTEST_SKIP() << "no private mount namespace here";
        ASSERT_EQ(r.status, 0) << r.out;
        Opened o = decode(r.out);
        EXPECT_EQ(o.buffer, c.buffer);
        EXPECT_EQ(join(lines(o.log)), join(c.log));
        EXPECT_EQ(o.out, "");
    }
}

// Not even the kit's own file (its directory empty): the library is not
// called, no second attempt is made, and only the log says why.
TEST_F(Open, NoEnvironmentFileAnywhere)
{
    if (access("/usr/lib/wnn/wnnenvrc", F_OK) == 0)
        GTEST_SKIP() << "this system has /usr/lib/wnn/wnnenvrc";
    kt::TempDir empty;
    auto r = kt::isolated(
        [&] {
            make_homes(envrc_);
            return open_here({{"TK_WNN_PATH", kNoHome}, {"HOME", kNoHome}});
        },
        {{empty.path(), KIT_TABLE_DIR}}, {"/usr/local/lib"});
    if (!r.available)
        GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(r.status, 0) << r.out;
    Opened o = decode(r.out);
    EXPECT_FALSE(o.buffer);
    EXPECT_EQ(o.log, "WNN no environment file : " + server_ + "\n");
    EXPECT_EQ(o.out, "");
}

// No server anywhere: the first attempt (JSERVER unset: "unix"), then
// "localhost", each trying both environment files; NULL and the message.
TEST_F(Open, NoServerReachableTriesLocalhostOnceThenFails)
{
    auto r = kt::isolated(
        [&] {
            make_homes(envrc_);
            return open_here(
                {{"JSERVER", nullptr}, {"TK_WNN_PATH", KIT_TEST_DATA}, {"HOME", kHome}});
        },
        {}, {}, true);
    if (!r.available)
        GTEST_SKIP() << "no private namespaces here";
    ASSERT_EQ(r.status, 0) << r.out;
    Opened o = decode(r.out);
    EXPECT_FALSE(o.buffer);
    std::string envrc2 = std::string(kHome) + "/.wnnenvrc";
    std::vector<std::string> want = {
        "call jl_open 1 wnn path : " + kEnvrc + " unix", "return NG",
        "call jl_open 2 wnn path : " + envrc2 + " unix", "return NG",
        "WNN FIRST OPEN NG (error)",
        "call jl_open 1 wnn path : " + kEnvrc + " localhost", "return NG",
        "call jl_open 2 wnn path : " + envrc2 + " localhost", "return NG",
        "WNN SECOND OPEN NG (error)",
    };
    EXPECT_EQ(join(lines(o.log)), join(want));
    std::string last = o.log.substr(o.log.rfind("wnn_errorno ") + 12);
    EXPECT_EQ(o.out, "### Wnn Error : " + last.substr(0, last.find('\n')) + "  ");
}

// The first server is not there, but one answers on "localhost": the
// second attempt connects.
TEST_F(Open, FallbackToLocalhostConnects)
{
    auto r = kt::isolated(
        [&] {
            make_homes(envrc_);
            loopback_up();
            kt::Jserver local(0);       // "localhost" is server number 0
            unlink("/tmp/jd_sockV4");   // its "unix" socket: not there for the first try
            return open_here(
                {{"JSERVER", nullptr}, {"TK_WNN_PATH", KIT_TEST_DATA}, {"HOME", kNoHome}});
        },
        {}, {}, true);
    if (!r.available)
        GTEST_SKIP() << "no private namespaces here";
    ASSERT_EQ(r.status, 0) << r.out;
    Opened o = decode(r.out);
    EXPECT_TRUE(o.buffer) << r.out;
    // (HOME has no file: after TK_WNN_PATH's the kit's own is tried)
    std::string own = std::string(KIT_TABLE_DIR) + "/wnnenvrc";
    std::vector<std::string> want = {
        "call jl_open 1 wnn path : " + kEnvrc + " unix", "return NG",
        "call jl_open 5 wnn path : " + own + " unix", "return NG",
        "WNN FIRST OPEN NG (error)",
        "call jl_open 1 wnn path : " + kEnvrc + " localhost", "return OK",
    };
    EXPECT_EQ(join(lines(o.log)), join(want));
    EXPECT_EQ(o.out, "");
}

// A table that does not load makes the open fail; the buffer is closed.
TEST_F(Open, TableLoadFailures)
{
    kt::TempDir none, alpha_only;
    kt::write_file(alpha_only.file("TK_ALPHA_HEN"),
                   kt::read_file(std::string(KIT_TABLE_DIR) + "/TK_ALPHA_HEN"));
    kt::TempDir bad_kana;
    kt::write_file(bad_kana.file("TK_ALPHA_HEN"),
                   kt::read_file(std::string(KIT_TABLE_DIR) + "/TK_ALPHA_HEN"));
    kt::write_file(bad_kana.file("TK_KANA_HEN"), "'' '12345'\n");
    struct Case {
        std::string dir;
        const char *line;
    } cases[] = {
        {none.path(), "WNN pr_getalpha_make error -1"},
        {alpha_only.path(), "WNN pr_getkana_make error -1"},
        {bad_kana.path(), "WNN pr_getkana_make error -1"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto r = kt::isolated(
            [&] {
                make_homes(envrc_);
                return open_here({{"TK_WNN_PATH", KIT_TEST_DATA}, {"HOME", kNoHome}});
            },
                              {{c.dir, KIT_TABLE_DIR}});
        if (!r.available)
            GTEST_SKIP() << "no private mount namespace here";
        Opened o = decode(r.out);
        EXPECT_FALSE(o.buffer);
        auto l = lines(o.log);
        ASSERT_EQ(l.size(), 3u) << o.log;
        EXPECT_EQ(l[1], "return OK");
        EXPECT_EQ(l[2], c.line);
    }
}

// The log is written only when KTLOG is set, to a regular file of the
// user's own, never through a link or into a pipe.
TEST(Log, OnlyWhenAskedAndOnlyToTheUsersOwnFile)
{
    auto r = kt::isolated([] {
        std::ostringstream o;
        unsetenv("KTLOG");
        TKlog((char *)"nothing\n");
        o << "unset:" << access("/tmp/TKlog", F_OK) << "\n";
        setenv("KTLOG", "", 1);
        TKlog((char *)"one\n");
        TKlog((char *)"two\n");
        struct stat st;
        lstat("/tmp/TKlog", &st);
        o << "mode:" << std::oct << (st.st_mode & 0777) << std::dec << "\n";
        o << "text:" << kt::read_file("/tmp/TKlog");
        // a symbolic link is not followed
        unlink("/tmp/TKlog");
        kt::write_file("/tmp/target", "kept\n");
        symlink("/tmp/target", "/tmp/TKlog");
        TKlog((char *)"linked\n");
        o << "link:" << kt::read_file("/tmp/target");
        // a pipe without a reader neither blocks nor is written
        unlink("/tmp/TKlog");
        mkfifo("/tmp/TKlog", 0600);
        TKlog((char *)"fifo\n");
        o << "fifo done\n";
        // another user's file is left alone (needs the right to give it away)
        unlink("/tmp/TKlog");
        kt::write_file("/tmp/TKlog", "theirs\n");
        if (chown("/tmp/TKlog", 65534, 65534) == 0) {
            TKlog((char *)"mine\n");
            o << "other:" << kt::read_file("/tmp/TKlog");
        } else {
            o << "other:theirs\n";
        }
        return o.str();
    });
    if (!r.available)
        GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "unset:-1\nmode:600\ntext:one\ntwo\nlink:kept\nfifo done\nother:theirs\n");
}

}  // namespace

namespace {

// The environment sent to the server is named after the user's entry in
// the user database, not after USER; a name that could name another path
// is refused before anything is sent.
TEST(OpenEnvironment, NamedFromTheUserDatabase)
{
    struct Case {
        const char *login;
        bool accepted;
    } cases[] = {{"kituser", true}, {"../kit", false}, {"ki/t", false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.login);
        kt::TempDir dir;
        std::string passwd = kt::read_file("/etc/passwd");
        std::string mine = std::string(c.login) + ":x:" + std::to_string(getuid()) + ":" +
                           std::to_string(getgid()) + "::/nonexistent:/bin/sh\n";
        // our own uid first, so that it is the entry found
        kt::write_file(dir.file("passwd"), mine + passwd);
        std::string login = c.login;
        auto r = kt::isolated(
            [&] {
                kt::Jserver local;
                setenv("JSERVER", local.name().c_str(), 1);
                setenv("USER", "someone-else", 1);
                setenv("TK_WNN_PATH", KIT_TEST_DATA, 1);
                setenv("KTLOG", "1", 1);
                struct wnn_buf *b = TKjpn_open(nullptr);
                std::string out = b ? "open\n" : "refused\n";
                std::string created = "new_env: Created , " + login + " ";
                if (b) {
                    kt::wait_for([&] {
                        return kt::read_file(local.log()).find(created) != std::string::npos;
                    });
                    std::string log = kt::read_file(local.log());
                    out += log.find(created) != std::string::npos ? "env " + login + "\n"
                                                                   : "no env\n";
                    out += log.find("someone-else") == std::string::npos ? "" : "USER used\n";
                    TKjpn_close(b);
                }
                return out + kt::read_file("/tmp/TKlog");
            },
            {{dir.file("passwd"), "/etc/passwd"}});
        if (!r.available)
            GTEST_SKIP() << "no private mount namespace here";
        ASSERT_EQ(r.status, 0) << r.out;
        if (c.accepted) {
            EXPECT_EQ(r.out.substr(0, r.out.find("call jl_open")),
                      "open\nenv " + login + "\n");
        } else {
            EXPECT_EQ(r.out, "refused\nWNN environment name refused\n");
        }
    }
}

}  // namespace
