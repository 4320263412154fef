// What the connection log (KTLOG, /tmp/TKlog) says about the X input
// method when KTFEP asks for one: the locale and XMODIFIERS it was opened
// with, and whether that worked, so that "Japanese input does nothing"
// can be told apart from a missing server.  Each case runs in a child with
// a private /tmp, where its log lives.
#include <gtest/gtest.h>

#include "harness.h"

#include <cstdlib>
#include <string>

#include "TK.h"

namespace {

struct Case {
    const char *what;
    const char *modifiers;      // XMODIFIERS, NULL: unset
    std::string log;            // the line expected in the log
    bool opened;                // root->xim set
    const char *out;            // standard output
};

TEST(XimLog, LocaleAndModifiersAreLogged)
{
    const char *display = kt::display24();
    const Case cases[] = {
        {"no XMODIFIERS: Xlib's own method", nullptr,
         "XIM open locale ja_JP.eucJP XMODIFIERS (unset) : OK\n", true, ""},
        {"a server that is not there", "@im=nosuchserver",
         "XIM open locale ja_JP.eucJP XMODIFIERS @im=nosuchserver : NG\n", false,
         "XOpenIM error\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = kt::isolated([&] {
            setenv("DISPLAY", display, 1);
            setenv("KTFEP", "xim", 1);
            setenv("KTLOG", "1", 1);
            setenv("LC_ALL", "ja_JP.eucJP", 1);
            if (c.modifiers)
                setenv("XMODIFIERS", c.modifiers, 1);
            else
                unsetenv("XMODIFIERS");
            testing::internal::CaptureStdout();
            Ktroot *root = TKinit();
            std::string out = testing::internal::GetCapturedStdout();
            bool opened = root && root->xim;
            if (root)
                TKexit(root);
            return std::string(root ? "root\n" : "none\n") + (opened ? "1\n" : "0\n") + out +
                   "--\n" + kt::read_file("/tmp/TKlog");
        });
        if (!r.available)
            GTEST_SKIP() << "no private mount namespace here";
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, std::string("root\n") + (c.opened ? "1\n" : "0\n") + c.out + "--\n" + c.log);
    }
}

}  // namespace
