// Hostile input through sgen-run: names that are code, not identifiers,
// directories with quotes, line ends or shell metacharacters, a broken
// later design and a failing write.  Each prints its status and leaves the
// directory exactly as it was (no new or temporary file, an existing
// output byte-identical), and no injected command runs.
#include <gtest/gtest.h>

#include "harness.h"

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <string>

namespace {

const std::string kData = KIT_TEST_DATA;

// Single quotes make the shell take line ends, double quotes, backticks and $( ) literally. A
// single quote inside s would end the quoting early, so names passed here must not hold one; the
// directory names made below don't.
std::string q(const std::string &s) { return "'" + s + "'"; }

// "    %-20s%s\n"
std::string kw(const std::string &k, const std::string &v)
{
    // The size bounds the whole line: snprintf cuts a longer one, which would also lose its line
    // end and run into the next keyword line.
    char buf[512];
    snprintf(buf, sizeof buf, "    %-20s%s\n", k.c_str(), v.c_str());
    return buf;
}

// Every file and directory under dir with its mode and contents.
void snapshot(const std::string &dir, const std::string &rel, std::map<std::string, std::string> *out)
{
    // A directory that can't be opened adds nothing to the map, so it looks the same as an empty
    // one.
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    // The order of readdir doesn't matter, because the map sorts by relative path and two
    // snapshots can be compared directly.
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        std::string p = dir + "/" + n;
        struct stat st;
        // lstat describes a symbolic link itself, so a file replaced by a link shows up through
        // its mode.
        if (lstat(p.c_str(), &st) != 0)
            continue;
        // The key of a directory ends in a slash and its value is the mode alone. A file
        // sub/subpanel.inf thus follows an entry "sub/", and an empty new directory is noticed
        // too.
        if (S_ISDIR(st.st_mode)) {
            (*out)[rel + n + "/"] = std::to_string(st.st_mode);
            snapshot(p, rel + n + "/", out);
        } else {
            (*out)[rel + n] = std::to_string(st.st_mode) + ":" + kt::read_file(p);
        }
    }
    closedir(d);
}

std::string status_line(int no, const char *text)
{
    // A blank follows the number and another precedes the line end, in addition to those in text
    // itself: -42 with " DATA READ SAVE CHECK ERR" gives two blanks after -42.
    return "BrevixUtility ERRNO==> " + std::to_string(no) + " " + text + " \n";
}

// Each case gets its own directory with the corpus, the hostile designs and two old outputs. The
// directory is recorded, sgen-run is started in it, and the second record must equal the first.
TEST(SgenHostile, RefusedWithTheDirectoryUnchanged)
{
    // The window block is left open here; the lambda below adds the remaining keywords and closes
    // it.
    const std::string win = "{\n" + kw(":Type", "WINDOW");
    // a design whose window is fine and whose one button names cb
    auto design = [&](const std::string &label, const std::string &notify, const std::string &cb) {
        // The arguments are written as they come, so a caller supplies the double quotes of a name
        // itself and can pass NULL without them.
        return win + kw(":Label", label) + kw(":Name", "\"app\"") + kw(":NotifyKEXIT", notify) + "}\n{\n" +
               kw(":Type", "KOBUTN") + kw(":CallBackON", cb) + "}\n";
    };
    // The leading blank lets this selection be appended straight to the answers before it. A
    // selection is a flag, a colon and the design's path.
    const std::string ok = " 2:mainwin.inf";
    const std::string touch = "touch PWNED";
    struct Case {
        const char *what;
        std::string args;   // after "main DIR" or "make DIR"
        // The status number printed on standard output, not the exit status, which is 1 for all of
        // these cases.
        int no;
        const char *text;
        // The exact text expected on standard error. In this table the negative statuses go with
        // "asked 1", while 2 and 3 go with an empty standard error.
        const char *asked;
    } cases[] = {
        {"code in a callback name", "main app.c 1 1 1 2:cb.inf", -42, " DATA READ SAVE CHECK ERR", "asked 1\n"},
        {"code in a notify name", "main app.c 1 1 1 2:notify.inf", -42, " DATA READ SAVE CHECK ERR", "asked 1\n"},
        {"code in a window name", "main app.c 1 1 1 2:win.inf", -42, " DATA READ SAVE CHECK ERR", "asked 1\n"},
        {"code in an included design's name", "main app.c 0 1 1 1:cb.inf", -42, " DATA READ SAVE CHECK ERR",
         "asked 1\n"},
        {"a design base name that is no identifier", "main app.c 1 1 1 2:my-panel.inf", 2, "ILLEGAL PRM ERR ", ""},
        {"a design directory with a double quote", "main app.c 1 0 1" + ok + " 1:q\\\"d/subpanel.inf", 2,
         "ILLEGAL PRM ERR ", ""},
        {"a design directory with a line end", "main app.c 1 1 1" + ok + " '1:nl\nd/subpanel.inf'", 2,
         "ILLEGAL PRM ERR ", ""},
        {"an output name with a line end", "main 'app\n.c' 1 1 1" + ok, 2, "ILLEGAL PRM ERR ", ""},
        {"a structure error in the second design", "main app.c 1 1 1" + ok + " 1:broken.inf", -24,
         "DATA READ } DATA ERR", "asked 1\n"},
        {"a main design without a window", "main app.c 1 1 1 2:nowin.inf", -10, "WINDOW TYPE NOT FOUND", "asked 1\n"},
        {"a design that cannot be read", "main app.c 1 1 1" + ok + " 1:missing.inf", 3, "INPUT FILE OPEN ERR", ""},
        {"a makefile with a quoted directory", "make app.c app Makefile 0 0 1 1" + ok + " 1:q\\\"d/subpanel.inf", 2,
         "ILLEGAL PRM ERR ", ""},
        {"a makefile with a line end in a directory", "make app.c app Makefile 0 0 1 1" + ok + " '1:nl\nd/subpanel.inf'",
         2, "ILLEGAL PRM ERR ", ""},
        {"shell metacharacters in a design directory",
         "make app.c app Makefile 0 0 1 1" + ok + " '1:$(" + touch + ")/subpanel.inf'", 2, "ILLEGAL PRM ERR ", ""},
        {"the same, absolute", "make app.c app Makefile 0 0 0 1" + ok + " '1:$(" + touch + ")/subpanel.inf'", 2,
         "ILLEGAL PRM ERR ", ""},
        {"shell metacharacters in the main source's name", "make 'app;" + touch + ";.c' app Makefile 0 0 1 1" + ok,
         2, "ILLEGAL PRM ERR ", ""},
        {"shell metacharacters in the executable's name", "make app.c 'app`" + touch + "`' Makefile 0 0 1 1" + ok, 2,
         "ILLEGAL PRM ERR ", ""},
        {"a blank in the executable's name", "make app.c 'my app' Makefile 0 0 1 1" + ok, 2, "ILLEGAL PRM ERR ", ""},
        {"a make variable in a design name", "make app.c app Makefile 0 0 1 1 '1:$(X).inf'", 2, "ILLEGAL PRM ERR ",
         ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        kt::TempDir t;
        std::string d = t.path();
        // The "/." copies the contents of the corpus, not the corpus directory itself, so the
        // designs lie directly in d.
        kt::run("cp -r " + q(kData + "/corpus") + "/. " + q(d));
        // If this name were pasted into a call, its first parenthesis would close the argument
        // list and system() would follow as a statement of its own.
        kt::write_file(d + "/cb.inf", design("\"w\"", "NULL", "\"x);system(\\\"" + touch + "\\\");int y(\""));
        // This one is shaped for a function definition: it brings its own body and then begins
        // another declaration.
        kt::write_file(d + "/notify.inf", design("\"w\"", "\"q(){system(\\\"" + touch + "\\\");}int r\"", "\"b\""));
        kt::write_file(d + "/win.inf", design("\"w;int z\"", "NULL", "\"b\""));
        // The contents are in order here; only the hyphen in the file's name can cause the
        // refusal.
        kt::write_file(d + "/my-panel.inf", design("\"w\"", "NULL", "\"b\""));
        // The blank line between two blocks is the structure error, status -24. The case lists
        // this file after a good main design, so the error comes up in the second one.
        kt::write_file(d + "/broken.inf", design("\"w\"", "NULL", "\"b\"") + "\n" + design("\"v\"", "NULL", "\"c\""));
        // The only block has the kind word KPROC instead of WINDOW, so the main design has no
        // window to offer.
        kt::write_file(d + "/nowin.inf", "{\n" + kw(":Type", "KPROC") + kw(":Label", "\"w\"") + "}\n");
        // The first two literals are wrapped so that the braces hold one type; the third is
        // already a std::string through the addition.
        for (const std::string &sub : {std::string("q\"d"), std::string("nl\nd"), "$(" + touch + ")"}) {
            mkdir((d + "/" + sub).c_str(), 0755);
            // With a readable panel in each directory, a refusal is due to the directory's name
            // and not to a missing file.
            kt::run("cp " + q(d + "/sub/subpanel.inf") + " " + q(d + "/" + sub + "/"));
        }
        // Existing outputs with known text make an overwritten or truncated file visible in the
        // second snapshot.
        kt::write_file(d + "/app.c", "old main\n");
        kt::write_file(d + "/Makefile", "old make\n");
        std::map<std::string, std::string> before, after;
        // Taken after the last set-up step, since anything written later would count as a change
        // by the program.
        snapshot(d, "", &before);

        // "main " and "make " are both five characters, so the directory can be put in between:
        // "main app.c 1 1 1" becomes "main 'DIR' app.c 1 1 1". A mode of another length would
        // break this split.
        std::string mode = c.args.substr(0, 5);
        std::string args = mode + q(d) + " " + c.args.substr(5);
        kt::TempDir e;   // standard error, outside the directory watched
        int st;
        // The shell changes into d first, so an injected touch would create PWNED inside the
        // watched directory. SGEN_EMULATOR stays unquoted so that an empty value vanishes and one
        // with arguments is split into words.
        std::string out = kt::run("cd " + q(d) + " && SGEN_USR=/nonexistent " + SGEN_EMULATOR + " " +
                                      q(SGEN_RUN) + " " + args + " 2>" + q(e.file("err")),
                                  &st);
        std::string err = kt::read_file(e.file("err"));
        EXPECT_EQ(st, 1) << out << err;
        EXPECT_EQ(out, status_line(c.no, c.text));
        EXPECT_EQ(err, c.asked);
        snapshot(d, "", &after);
        EXPECT_EQ(before, after);
        // Equal maps imply this already, but a failure here tells a command that ran from other
        // changes.
        EXPECT_EQ(after.count("PWNED"), 0u);
    }
}

TEST(SgenHostile, AFailingWriteLeavesTheOutputsAsTheyWere)
{
    // RLIMIT_FSIZE of 0 with SIGXFSZ ignored: every write to a file fails
    struct { const char *what; std::string args; int no; const char *text; } cases[] = {
        {"main source", "main @D@ app.c 1 1 1 2:mainwin.inf 1:sub/subpanel.inf", 4, "OUTPUT FILE OPEN ERR"},
        {"makefile", "make @D@ app.c app Makefile 0 0 1 1 2:mainwin.inf 1:kinds.inf", -111, "FILE OPEN ERR"},
        {"new makefile", "make @D@ app.c app New.mk 0 0 1 1", -111, "FILE OPEN ERR"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        kt::TempDir t;
        std::string d = t.path();
        kt::run("cp -r " + q(kData + "/corpus") + "/. " + q(d));
        // Two cases aim at these existing outputs; New.mk doesn't exist beforehand, so its case
        // shows that no empty file stays behind.
        kt::write_file(d + "/app.c", "old main\n");
        kt::write_file(d + "/Makefile", "old make\n");
        std::map<std::string, std::string> before, after;
        snapshot(d, "", &before);
        std::string args = c.args;
        // The marker must be present in args: without it find returns npos and replace throws.
        args.replace(args.find("@D@"), 3, q(d));
        int st;
        // An ignored signal stays ignored across exec, so a write over the limit returns an error
        // instead of killing the program. The limit holds only in this child shell, and standard
        // error goes to /dev/null because a regular file could take no bytes.
        std::string out = kt::run("cd " + q(d) + " && trap '' XFSZ && ulimit -f 0 && SGEN_USR=/nonexistent " +
                                      SGEN_EMULATOR + " " + q(SGEN_RUN) + " " + args + " 2>/dev/null",
                                  &st);
        EXPECT_EQ(st, 1) << out;
        EXPECT_EQ(out, status_line(c.no, c.text));
        snapshot(d, "", &after);
        EXPECT_EQ(before, after);
    }
}

TEST(SgenHostile, DriverRefusesBadFlagFilesAndBadUsage)
{
    kt::TempDir t;
    // A name line without the header before it; this is the one file the directory holds.
    kt::write_file(t.file("bad.flg"), "name:x\n");
    struct { const char *what; std::string args; int st; std::string out; } cases[] = {
        {"flag file without header", "make . app.c app Makefile 0 0 1 1", 1,
         status_line(-113, "USR DEFINE FILE ILLEGAL DATA ")},
        {"no mode", "", 2, ""},
        {"unknown mode", "build . app.c", 2, ""},
        {"too few arguments", "main . app.c 1 1", 2, ""},
        {"an answer out of range", "main . app.c 1 1 4", 2, ""},
        {"a selection flag out of range", "main . app.c 1 1 1 3:mainwin.inf", 2, ""},
        {"a selection without flag", "main . app.c 1 1 1 mainwin.inf", 2, ""},
        {"a platform out of range", "make . app.c app Makefile 5 0 1 1", 2, ""},
    };
    for (auto &c : cases) {
        int st;
        // The relative bad.flg and the "." in the arguments both resolve in the temporary
        // directory. The bad flag file is set for the usage cases too, yet they must end with 2
        // and print nothing.
        std::string out = kt::run("cd " + q(t.path()) + " && SGEN_USR=bad.flg " + SGEN_EMULATOR + " " +
                                      q(SGEN_RUN) + " " + c.args + " 2>/dev/null",
                                  &st);
        EXPECT_EQ(st, c.st) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    // nothing was written
    std::map<std::string, std::string> files;
    snapshot(t.path(), "", &files);
    // The one entry is bad.flg itself; an output of any case above would raise the count.
    EXPECT_EQ(files.size(), 1u);
}

}  // namespace
