// The platform flag file: where it is looked for, its grammar (headers,
// entries, continuations, comments, repeated sections), the -113 cases and
// texts longer than their buffers.
#include <gtest/gtest.h>

#include "harness.h"
#include "srcmaker.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Copies of the twelve global text buffers, indexed by section number less one, so they can be
// compared as strings.
struct Texts {
    std::string name[4], cflags[4], ldflags[4];
};

Texts texts()
{
    Texts t;
    char *n[] = {bf_name1, bf_name2, bf_name3, bf_name4};
    char *c[] = {bf_cflags1, bf_cflags2, bf_cflags3, bf_cflags4};
    char *l[] = {bf_ldflags1, bf_ldflags2, bf_ldflags3, bf_ldflags4};
    // The assignments copy the characters, so a later read does not change a Texts already taken.
    for (int i = 0; i < 4; i++)
        t.name[i] = n[i], t.cflags[i] = c[i], t.ldflags[i] = l[i];
    return t;
}

// Reads text as the flag file named by SGEN_USR.
int read_flags(const std::string &text)
{
    // Only the status is returned. The texts stay in the bf_ buffers, so a caller takes texts()
    // after this and before the next read.
    kt::TempDir t;
    kt::write_file(t.file("SGEN.FLG"), text);
    kt::EnvVar usr("SGEN_USR", t.file("SGEN.FLG").c_str());
    return pr_usr_read();
}

TEST(SgenFlagFile, Grammar)
{
    // A backslash, a line end and eight blanks: "-DA \" followed by the line "-DB" is stored as
    // "-DA ", this string and "-DB".
    const std::string cont = "\\\n        ";   // a continued flag piece's end
    struct Case {
        const char *what;
        std::string text;
        int st;
        // Counted from 0, so the header "4:" is looked up at 3.
        int sec;   // the section looked at
        // In the -113 cases these are the texts stored before the error: entries out of order
        // still leave the name "x".
        std::string name, cflags, ldflags;
    } cases[] = {
        {"one section", "1:\nname:ＳＯＬ\ncflags:-DSOL\nldflags:-lsol\n", 0, 0, "ＳＯＬ", "-DSOL", "-lsol"},
        {"section 4 with comments and empty lines everywhere",
         "# platforms\n\n4:\n# the name\nname:mine\n\ncflags:-O2\n#\nldflags:-L/opt -lkitwin\n", 0, 3, "mine",
         "-O2", "-L/opt -lkitwin"},
        {"text after the first colon, colons kept", "2:\nname:a:b\ncflags:-DX=1:2\nldflags:\n", 0, 1, "a:b",
         "-DX=1:2", ""},
        {"continued compile flags lose the last line end",
         "1:\nname:n\ncflags:-DA \\\n-DB \\\n-DC\nldflags:-l\n", 0, 0, "n", "-DA " + cont + "-DB " + cont + "-DC",
         "-l"},
        {"continued link flags keep the last line end", "1:\nname:n\ncflags:\nldflags:-La \\\n-lb\n", 0, 0, "n",
         "", "-La " + cont + "-lb\n"},
        {"continued names are joined directly and keep the last line end", "3:\nname:AB\\\nCD\ncflags:\nldflags:\n",
         0, 2, "ABCD\n", "", ""},
        {"a continuation is cut at its last backslash",
         "1:\nname:n\ncflags:-DA \\ junk \\ more\n-DB\nldflags:\n", 0, 0, "n", "-DA \\ junk " + cont + "-DB", ""},
        {"comments and empty lines inside a continued entry are passed over",
         "1:\nname:n\ncflags:-DA \\\n# note\n\n-DB\nldflags:\n", 0, 0, "n", "-DA " + cont + "-DB", ""},
        {"a continuation line looking like a keyword is taken whole",
         "1:\nname:n\ncflags:-DA \\\nldflags:x\nldflags:-l\n", 0, 0, "n", "-DA " + cont + "ldflags:x", "-l"},
        {"a repeated section appends", "2:\nname:a\ncflags:-DA\nldflags:-la\n2:\nname:b\ncflags: -DB\nldflags: -lb\n",
         0, 1, "ab", "-DA -DB", "-la -lb"},
        {"an unfinished section is no error", "1:\nname:half\n", 0, 0, "half", "", ""},
        {"a header without its line end at the end", "1:", 0, 0, "", "", ""},
        {"no header", "name:x\n", -113, 0, "", "", ""},
        {"a header with a trailing blank", "1: \nname:x\n", -113, 0, "", "", ""},
        {"a header of another number", "5:\nname:x\n", -113, 0, "", "", ""},
        {"a header of a letter", "a:\n", -113, 0, "", "", ""},
        {"entries out of order", "1:\nname:x\nldflags:-l\n", -113, 0, "x", "", ""},
        {"a keyword cut short", "1:\nnam:x\n", -113, 0, "", "", ""},
        {"a second header where an entry belongs", "1:\n2:\n", -113, 0, "", "", ""},
    };
    for (auto &c : cases) {
        EXPECT_EQ(read_flags(c.text), c.st) << c.what;
        Texts t = texts();
        EXPECT_EQ(t.name[c.sec], c.name) << c.what;
        EXPECT_EQ(t.cflags[c.sec], c.cflags) << c.what;
        EXPECT_EQ(t.ldflags[c.sec], c.ldflags) << c.what;
        // The other sections must be empty although earlier cases filled them, which shows that
        // each read clears what the last one left. The joined string is empty only if all three
        // texts are.
        for (int i = 0; i < 4; i++) {
            if (i != c.sec) {
                EXPECT_EQ(t.name[i] + t.cflags[i] + t.ldflags[i], "") << c.what << " section " << i + 1;
            }
        }
    }
}

TEST(SgenFlagFile, OverlongTextsAreCutInsideTheirBuffers)
{
    // (the sanitizer build catches any write past a text)
    std::string big(700, 'x');
    // Each text of section 1 overflows in its own way: the name in a single line of 300, the
    // compile flags through a continuation of 500 + 500, and the link flags through a repeated
    // section of 400 + 400. Section 2 follows to show that reading goes on in step after the cuts.
    std::string text = "1:\nname:" + std::string(300, 'n') + "\ncflags:" + big.substr(0, 500) + "\\\n" +
                       big.substr(0, 500) + "\nldflags:" + big.substr(0, 400) + "\n1:\nname:" + big.substr(0, 100) +
                       "\ncflags:\nldflags:" + big.substr(0, 400) + "\n2:\nname:next\ncflags:-DN\nldflags:-ln\n";
    ASSERT_EQ(read_flags(text), 0);
    Texts t = texts();
    // The name is already full at 255, so the 100 bytes of the repeated section add nothing.
    EXPECT_EQ(t.name[0], std::string(255, 'n'));
    EXPECT_EQ(t.cflags[0].size(), 511u);
    // The first piece fits whole. Of the 11 bytes after it only the count is checked.
    EXPECT_EQ(t.cflags[0].substr(0, 500), big.substr(0, 500));
    // 400 bytes come from the first section and 111 from its repeat, which makes 511.
    EXPECT_EQ(t.ldflags[0], big.substr(0, 511));
    EXPECT_EQ(t.name[1], "next");
    EXPECT_EQ(t.cflags[1], "-DN");
    EXPECT_EQ(t.ldflags[1], "-ln");
}

TEST(SgenFlagFile, WhereItIsLookedFor)
{
    kt::TempDir t;
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(t.path().c_str()), 0);
    // The two files fill different sections, so the section that holds a text tells which file was
    // read.
    kt::write_file(t.file("SGEN.FLG"), "1:\nname:here\ncflags:\nldflags:\n");
    kt::write_file(t.file("other.flg"), "2:\nname:there\ncflags:\nldflags:\n");
    {
        kt::EnvVar usr("SGEN_USR", nullptr);
        EXPECT_EQ(pr_usr_read(), 0);
        EXPECT_STREQ(bf_name1, "here");
    }
    {
        // ./SGEN.FLG still exists here, so this also shows that SGEN_USR goes before it.
        kt::EnvVar usr("SGEN_USR", t.file("other.flg").c_str());
        EXPECT_EQ(pr_usr_read(), 0);
        EXPECT_STREQ(bf_name1, "");   // every section emptied first
        EXPECT_STREQ(bf_name2, "there");
    }
    {
        // SGEN_USR naming no file: no other place is tried; section 4 is
        // emptied and the others keep their texts
        strcpy(bf_name4, "stale");
        strcpy(bf_cflags4, "-DSTALE");
        kt::EnvVar usr("SGEN_USR", t.file("missing.flg").c_str());
        EXPECT_EQ(pr_usr_read(), 0);
        // Left over from the block above, so the order of these blocks matters.
        EXPECT_STREQ(bf_name2, "there");
        EXPECT_STREQ(bf_name1, "");
        EXPECT_STREQ(bf_name4, "");
        EXPECT_STREQ(bf_cflags4, "");
    }
    ASSERT_EQ(chdir(cwd), 0);
}

TEST(SgenFlagFile, OnlyARegularFileIsRead)
{
    // a pipe would have the read wait for a writer for ever, a directory
    // read as an empty flag file: neither is one, as a missing file is not
    // (SGEN_USR: nothing else is tried; ./SGEN.FLG: the library's is)
    kt::TempDir t;
    ASSERT_EQ(mkfifo(t.file("pipe.flg").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(t.file("dir.flg").c_str(), 0700), 0);
    struct {
        const char *what;
        std::string usr;
    } cases[] = {
        {"a pipe", t.file("pipe.flg")},
        {"a directory", t.file("dir.flg")},
        {"a device", "/dev/zero"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A read that waits on the pipe, or never reaches the end of the device, shows up as an
        // unfinished run and does not hold up the test for ever.
        kt::Watched w = kt::watchdog([&] {
            // Sections 2 and 4 are filled beforehand because a missing file treats them
            // differently: 2 keeps its text and 4 is emptied. The same pair is expected for each
            // of these paths.
            strcpy(bf_name2, "kept");
            strcpy(bf_name4, "stale");
            kt::EnvVar usr("SGEN_USR", c.usr.c_str());
            int st = pr_usr_read();
            // Status and both texts travel in one string, with brackets so that an empty section 4
            // can be seen: "0 kept []".
            return std::to_string(st) + " " + bf_name2 + " [" + bf_name4 + "]";
        }, 20000);
        EXPECT_TRUE(w.finished);
        EXPECT_EQ(w.out, "0 kept []");
    }
}

}  // namespace
