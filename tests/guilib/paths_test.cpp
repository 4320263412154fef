// File names and work-directory paths: the component limit, long labels
// split into levels and read back, every path of the work directory, the
// typed file-name check, and hostile labels and template names, which
// must never create or remove anything outside a work directory.
#include "guitest.h"

using gt::str;

namespace {

// Results of body, one per line, computed in a child process whose
// environment sets the component limit (it is fixed on first use).
using Lines = std::vector<std::string>;

// Cuts s at newlines. A last piece without a newline still counts as a line, a trailing newline
// adds none, and empty lines in the middle are kept: "a\n\nb\n" gives "a", "" and "b".
Lines split(const std::string &s)
{
    Lines out;
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find('\n', p);
        if (e == std::string::npos)
            e = s.size();
        out.push_back(s.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

// The inverse of split: each line gets its own newline, so an empty element survives the trip out
// of the child process. An element that itself contains a newline comes back as two lines.
std::string join(const Lines &lines)
{
    std::string out;
    for (auto &l : lines)
        out += l + "\n";
    return out;
}

// The lines of a registered body run in a fresh process with the
// component limit's variables set (NULL: unset).
Lines with_limit(const char *body, const char *fsize, const char *fshort)
{
    return split(gt::fresh(body, {{"BRVX_FSIZE", fsize}, {"BRVX_FSHORT", fshort}}));
}

// Reads the limit, changes the variable in the running process and reads it again. Both numbers
// must agree, because later path building relies on a limit that never moves.
gt::FreshBody limit_body("limit", [] {
    int first = pr_fname_max();
    setenv("BRVX_FSIZE", "50", 1);  // fixed on first use
    return join({std::to_string(first), std::to_string(pr_fname_max())});
});

TEST(Limit, FromTheEnvironment)
{
    // The accepted range is 14 to 256: 300 is brought down to 256, while 5 and the unreadable
    // "abc" give 14. BRVX_FSHORT counts only when BRVX_FSIZE is unset and only as lower-case "on",
    // so "100" with "on" stays 100 and "ON" leaves 256.
    struct {
        const char *fsize, *fshort;
        int limit;
    } cases[] = {
        {"300", nullptr, 256}, {"5", nullptr, 14},  {"abc", nullptr, 14}, {nullptr, "on", 14},
        {nullptr, nullptr, 256}, {"20", nullptr, 20}, {"100", "on", 100}, {nullptr, "ON", 256},
        {"14", nullptr, 14},
    };
    for (auto &c : cases) {
        Lines got = with_limit("limit", c.fsize, c.fshort);
        std::string v = std::to_string(c.limit);
        EXPECT_EQ(got, (Lines{v, v})) << (c.fsize ? c.fsize : "-") << " " << (c.fshort ? c.fshort : "-");
    }
}

// A path builder's result, or "unchanged" when it left the buffer alone.
std::string built(const std::function<void(char *)> &fn)
{
    // The return value of the builder is dropped here, so the sentinel text is the only sign of a
    // refusal. A builder that cleared or half filled the buffer before failing would show up as a
    // different string.
    char buf[BRVX_PATH_MAX];
    strcpy(buf, "unchanged");
    fn(buf);
    return buf;
}

gt::FreshBody split_body("split", [] {
    // The labels below have 14, 15 and 26 letters. At limit 14 the first fits whole. The second
    // becomes a level of "FL." plus 11 letters, which is 14 bytes, and the remaining LMNO. The
    // third needs two such levels before WXYZ.
    std::string l119(119, 'q');
    Lines r;
    for (const char *label : {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
        r.push_back(built([&](char *b) { pr_obj_path_get(b, str(label)); }));
    char p[BRVX_PATH_MAX];
    // The result is the length of the path without its terminator: 14 for the level, 1 for the
    // slash and 4 for the rest make 19. Appending p in the same expression works because its bytes
    // are read only after the call has filled them.
    r.push_back(std::to_string(pr_path_change(str("ABCDEFGHIJKLMNO"), p, 256, str("FT."))) + " " + p);
    // a buffer of 20 bytes holds one level and not the next
    std::vector<char> small(20);
    // The full path would take 14 + 1 + 14 + 1 + 4 = 34 bytes and a terminator, so the call must
    // answer -1 instead of cutting the name short.
    r.push_back(std::to_string(pr_path_change(str("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), small.data(), 20, str("FL."))));
    r.push_back(built([](char *b) { pr_file_name_get(b, str("ABCDEFGHIJKLMNO"), 7); }));
    r.push_back(built([](char *b) { pr_tnp_filename_get(b, str("TEMPLATE-NUMBER-ONE"), str("A"), 7); }));
    // These three give 1, 0 and 1. The first two differ only in the leading slash, which is enough
    // to turn a fitting 14-byte component into a refused one; the third has 15 bytes after its
    // slash.
    r.push_back(std::to_string(pr_file_length_check(str("/abcdefghijklmn/x"))));
    r.push_back(std::to_string(pr_file_length_check(str("abcdefghijklmn/x"))));
    r.push_back(std::to_string(pr_file_length_check(str("ab/abcdefghijklmno"))));
    // the longest label goes there and back
    std::string path = built([&](char *b) { pr_file_name_get(b, &l119[0], 7); });
    // Both outputs start as "x", so the check also proves that the template was actively emptied
    // for an object path.
    char tpl[BRVX_PATH_MAX] = "x", label[BRVX_PATH_MAX] = "x";
    pr_fname_analyze(&path[0], tpl, label);
    // On failure the path itself is pushed, so the mismatch in the parent's output shows which
    // path did not read back.
    r.push_back(std::string(label) == l119 && tpl[0] == 0 ? "round trip" : path);
    return join(r);
});

TEST(LabelPath, SplittingAtLimit14)
{
    Lines got = with_limit("split", "14", nullptr);
    EXPECT_EQ(got, (Lines{
                       "ABCDEFGHIJKLMN",
                       "FL.ABCDEFGHIJK/LMNO",
                       "FL.ABCDEFGHIJK/FL.LMNOPQRSTUV/WXYZ",
                       "19 FT.ABCDEFGHIJK/LMNO",
                       "-1",
                       ".F_7/OBJ/FL.ABCDEFGHIJK/LMNO",
                       ".F_7/TPL/FT.TEMPLATE-NU/MBER-ONE/A",
                       "1",
                       "0",
                       "1",
                       "round trip",
                   }));
}

TEST(LabelPath, AnalyzeTemplateAndObjectPaths)
{
    // Pieces after a level prefix are joined again without the prefix: FT.abcdefghijk/lmn is one
    // template name, and the label starts at the next component. Paths under OBJ give an empty
    // template, and those under DEF or an empty path give two empty strings.
    struct {
        const char *path;
        const char *tpl, *label;
    } cases[] = {
        {".F_7/TPL/FT.abcdefghijk/lmn/FL.xyzxyzxyzxy/z", "abcdefghijklmn", "xyzxyzxyzxyz"},
        {".F_7/TPL/short/label", "short", "label"},
        {".F_7/OBJ/FL.abcdefghijk/lmn", "", "abcdefghijklmn"},
        {".F_7/OBJ/CONFIG", "", "CONFIG"},
        {".F_7/DEF/TEXT0", "", ""},
        {"", "", ""},
    };
    for (auto &c : cases) {
        // The outputs are refilled with junk for each case, so an expected empty string has to be
        // written by the call and cannot be left over from the case before.
        char tpl[BRVX_PATH_MAX] = "junk", label[BRVX_PATH_MAX] = "junk";
        EXPECT_EQ(pr_fname_analyze(str(c.path), tpl, label), 0) << c.path;
        EXPECT_STREQ(tpl, c.tpl) << c.path;
        EXPECT_STREQ(label, c.label) << c.path;
    }
    char label[BRVX_PATH_MAX];
    // A null path is reported as 999, not as 0 with empty names. A null template pointer is
    // allowed when only the label is wanted.
    EXPECT_EQ(pr_fname_analyze(nullptr, nullptr, label), 999);
    EXPECT_EQ(pr_fname_analyze(str(".F_7/TPL/t/l"), nullptr, label), 0);
    EXPECT_STREQ(label, "l");
}

// The window id appears in decimal in each path. For DEF files the first number selects the name
// and the second is appended to it, so 21 with 0 gives TABLE0 and 52 with 1 gives NPOLY1.
gt::FreshBody work_body("work", [] {
    Lines r;
    r.push_back(built([](char *b) { pr_work_path_get(b, 123456); }));
    r.push_back(built([](char *b) { pr_file_name_get(b, str("Button1"), 123456); }));
    r.push_back(built([](char *b) { pr_file_name_get(b, str("CONFIG"), 123456); }));
    r.push_back(built([](char *b) { pr_def_filename_get(b, 21, 0, 123456); }));
    r.push_back(built([](char *b) { pr_def_filename_get(b, 52, 1, 123456); }));
    r.push_back(built([](char *b) { pr_tnp_filename_get(b, str("tp"), str("Text1"), 123456); }));
    r.push_back(built([](char *b) { pr_load_filename_get(b, 123456, 3); }));
    r.push_back(built([](char *b) { pr_save_filename_get(b, 123456); }));
    r.push_back(built([](char *b) { pr_text_filename_get(b, str("x"), 123456); }));
    r.push_back(built([](char *b) { pr_ls_filename_get(b, 123456); }));
    // a type without a name makes no path
    r.push_back(gt::stdout_of([] {
        char b[BRVX_PATH_MAX] = "unchanged";
        pr_def_filename_get(b, 27, 0, 5);
        printf("%s", b);
    }));
    // An empty label makes no path either; this is the second "unchanged" at the end of the
    // expected list.
    r.push_back(built([](char *b) { pr_obj_path_get(b, str("")); }));
    return join(r);
});

TEST(WorkPaths, EveryFileOfTheWorkDirectory)
{
    Lines got = with_limit("work", nullptr, nullptr);
    EXPECT_EQ(got, (Lines{
                       ".F_123456",
                       ".F_123456/OBJ/Button1",
                       ".F_123456/OBJ/CONFIG",
                       ".F_123456/DEF/TABLE0",
                       ".F_123456/DEF/NPOLY1",
                       ".F_123456/TPL/tp/Text1",
                       ".F_123456/LOAD3",
                       ".F_123456/SAVE",
                       ".F_123456/TXT",
                       ".F_123456/LS",
                       "File path make error [DEF] '.F_5/DEF/0'",
                       "unchanged",
                       "unchanged",
                   }));
}

// limit 14: a label of 119 bytes takes 11 levels; with a long template
// name in front the whole path no longer fits in 256 bytes
gt::FreshBody overflow_body("overflow", [] {
    // Each name alone takes 159 bytes once split. Together with ".F_7/TPL/" and the slash between
    // them that is 9 + 159 + 1 + 159 = 328 bytes.
    std::string tpl(119, 't'), label(119, 'l');
    Lines r;
    // The buffer's state is pushed inside the capture, so "unchanged" comes before the message in
    // the result.
    std::string out = gt::stdout_of([&] {
        r.push_back(built([&](char *b) { pr_tnp_filename_get(b, &tpl[0], &label[0], 7); }));
    });
    // The closing bracket of "File path make error [TPL]" is at index 25, so searching from there
    // finds the blank behind it and drops the long path that follows.
    r.push_back(out.substr(0, out.find(' ', 25)));
    return join(r);
});

TEST(WorkPaths, OverflowLeavesTheBufferAndSaysSo)
{
    Lines got = with_limit("overflow", "14", nullptr);
    EXPECT_EQ(got, (Lines{"unchanged", "File path make error [TPL]"}));
}

// The check edits its argument in place, so each case gives both the return value and the text
// expected in the buffer afterwards.
struct NameCase {
    const char *in;
    int result;
    const char *after;
};
// Blanks around a name are trimmed, but a blank or tab inside it refuses it. An empty name passes
// with 0, while a lone "." or "/" does not, although slashes between components are fine. A
// refused name is left as it was typed.
const NameCase kNames[] = {
    {"  my_file.inf  ", 0, "my_file.inf"},
    {"my file", -1, "my file"},
    {".", -1, "."},
    {"/", -1, "/"},
    {"", 0, ""},
    {"dir/sub/a-b.inf", 0, "dir/sub/a-b.inf"},
    {"!@#$%^{}:,", 0, "!@#$%^{}:,"},
    {"a*b", -1, "a*b"},
    {"\xa4\xa2.inf", -1, "\xa4\xa2.inf"},
    {"tab\there", -1, "tab\there"},
};

gt::FreshBody names_body("names", [] {
    Lines r;
    for (auto &c : kNames) {
        // The name is copied first because the check writes into its argument, and the table's
        // strings are constants.
        char buf[300];
        strcpy(buf, c.in);
        r.push_back(std::to_string(pr_filename_chk(buf)) + " " + buf);
    }
    // One byte more than the 256 that applies when neither variable is set.
    std::string longname(257, 'a');
    r.push_back(std::to_string(pr_filename_chk(&longname[0])));
    return join(r);
});

TEST(FileName, TypedNames)
{
    Lines got = with_limit("names", nullptr, nullptr);
    // The expected lines come from the same table in the same order as the child's, so a new case
    // needs only a new row. The last "-1" belongs to the overlong name, which has no row.
    Lines want;
    for (auto &c : kNames)
        want.push_back(std::to_string(c.result) + " " + c.after);
    want.push_back("-1");
    EXPECT_EQ(got, want);
}

// ------------------------------------------------------------ hostile names

const char *kHostile[] = {"../x", "a/../../b", "", ".", "..", "line\nbreak", "../../../../escape",
                          "/tmp/abs", "tab\tname",
                          // names that would read back shorter, or be another's level
                          "FL.abc", "FT.abc", "FL."};

TEST(HostileNames, NothingOutsideTheWorkDirectory)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    kt::TempDir top;
    // The run directory lies one level inside the temporary one, so a path that climbs out of it
    // by one step still lands in the tree that is compared at the end.
    std::string run = top.file("run");
    ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
    // Work paths are relative, so the run directory has to be the current one before the work
    // directory is made or any path is tried.
    gt::InDir in(run);
    ASSERT_TRUE(in.ok());
    const Window id = 4711;
    pr_work_dir_set(id);
    char work[BRVX_PATH_MAX];
    pr_work_path_get(work, id);
    // The three subdirectories exist before the snapshot is taken, so making them does not count
    // as a change, and a wrongly built path would have a real place to land.
    for (const char *d : {"OBJ/", "DEF/", "TPL/"})
        ASSERT_EQ(pr_make_dir(str((std::string(work) + "/" + d).c_str())), 0);
    // This record must outlive the loop. Its content is compared separately at the end, because
    // the snapshot is about which entries exist.
    kt::write_file(std::string(work) + "/OBJ/keep", "record");
    std::set<std::string> before = gt::tree(top.path());

    for (const char *name : kHostile) {
        SCOPED_TRACE(std::string("name '") + name + "'");
        std::vector<std::string> paths;
        // Each name is tried as an object label, with and without the work directory in front,
        // then as a template name and as a label under a harmless template, since every position
        // is a separate way into a path.
        paths.push_back(built([&](char *b) { pr_file_name_get(b, str(name), id); }));
        paths.push_back(built([&](char *b) { pr_obj_path_get(b, str(name)); }));
        paths.push_back(built([&](char *b) { pr_tnp_filename_get(b, str(name), str("ok"), id); }));
        paths.push_back(built([&](char *b) { pr_tnp_filename_get(b, str("ok"), str(name), id); }));
        char p[BRVX_PATH_MAX];
        EXPECT_EQ(pr_path_change(str(name), p, sizeof p, str("FL.")), -1);
        for (auto &path : paths) {
            EXPECT_EQ(path, "unchanged");
            // what a record writer would do with whatever it was given
            if (path != "unchanged") {
                FILE *fp = nullptr;
                if (pr_fopen(&fp, &path[0], str("w")) == 0) {
                    fputs("x", fp);
                    fclose(fp);
                }
                unlink(path.c_str());
            }
        }
        // the same names as paths in messages
        std::string msg = std::string(work) + "/OBJ/" + name;
        char out[BRVX_PATH_MAX];
        // Only names that are no single ordinary component are required to fail below OBJ. For the
        // others, such as "FL.abc" or the one with a tab, nothing is asserted about this form.
        if (strchr(name, '/') || !*name || !strcmp(name, ".") || !strcmp(name, "..")) {
            EXPECT_EQ(pr_msg_path(&msg[0], (int)msg.size() + 1, out, sizeof out), -1) << msg;
        }
        // Without the work directory in front, each of the names must be refused as a message
        // path. The length passed includes the terminator, so the empty name arrives as one byte.
        EXPECT_EQ(pr_msg_path(str(name), (int)strlen(name) + 1, out, sizeof out), -1);
    }
    EXPECT_EQ(gt::tree(top.path()), before) << "nothing created or removed";
    EXPECT_EQ(kt::read_file(std::string(work) + "/OBJ/keep"), "record");

    // a refused name is shown in the error panel, like the other name errors
    EXPECT_NE(core_err, nullptr);
    EXPECT_STREQ(tb_error_mesg.text, "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf"
                                     "\xbc\xe8\xa4\xea\xb0\xb7\xa4\xa4\xa4\xc7\xa4\xad\xa4\xde"
                                     "\xa4\xbb\xa4\xf3\xa1\xa3");
}

// With the limit 14: names whose last piece begins with a level prefix
// are refused, the others keep their paths, and over many generated
// labels and template names no two names share a path, no name's path is
// a directory level of another's, and every path reads back as its name.
gt::FreshBody prefix_body("prefix", [] {
    Lines r;
    // A last piece that begins with FL. or FT. would be taken for one more level on reading:
    // qqqqqqqqqqqFL.x would be cut after 11 bytes and lose its "FL." on the way back. The prefix
    // is harmless elsewhere, as in xFL.abc, and so are FLabc and FT, which lack the full three
    // bytes.
    for (const char *label : {"FL.abc", "FT.abc", "FL.qqqqqqqqqqq", "qqqqqqqqqqqFL.x",
                              "qqqqqqqqqqqtail", "xFL.abc", "FLabc", "qqqqqqqqqqqFT.qqqq", "FT"})
        r.push_back(built([&](char *b) { pr_file_name_get(b, str(label), 7); }));
    r.push_back(built([](char *b) { pr_tnp_filename_get(b, str("FT.t"), str("a"), 7); }));
    r.push_back(built([](char *b) { pr_tnp_filename_get(b, str("abcdefghijkFT.t"), str("a"), 7); }));
    r.push_back(built([](char *b) { pr_tnp_filename_get(b, str("t"), str("FL.a"), 7); }));

    // generated names from an alphabet rich in prefix bytes
    const char alphabet[] = "FLT.qx";
    // The seed is fixed, so each run produces the same names and a failure can be repeated. The
    // multiplication wraps at 64 bits, and only the upper 31 bits are used because the low bits of
    // such a generator repeat quickly.
    uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (unsigned)(seed >> 33);
    };
    // Names have 1 to 40 bytes, at most 11 + 11 + 11 + 7 at limit 14, or 52 bytes of path. Even a
    // template and a label of that size make 9 + 52 + 1 + 52 = 114 bytes, so refusals here come
    // from prefixes and not from overflow.
    auto name = [&] {
        std::string n;
        int len = 1 + (int)(next() % 40);
        for (int i = 0; i < len; i++)
            n.push_back(next() % 3 == 0 ? "FL."[i % 3] : alphabet[next() % 6]);
        // now and then a prefix right where a piece begins
        if (next() % 4 == 0)
            n.replace(0, std::min<size_t>(3, n.size()), next() % 2 ? "FL." : "FT.");
        // Offset 11 is where the second piece starts once a name is longer than 14 bytes, so this
        // plants a prefix exactly at a cut.
        if (next() % 4 == 0 && n.size() > 14)
            n.replace(11, 3, next() % 2 ? "FL." : "FT.");
        return n;
    };
    std::map<std::string, std::string> owner;
    int made = 0, refused = 0, bad = 0;
    for (int k = 0; k < 20000; k++) {
        // Odd rounds build template paths and even rounds object paths; an empty template marks
        // the latter.
        std::string tpl = k % 2 ? name() : std::string(), label = name();
        std::string path = built([&](char *b) {
            if (tpl.empty())
                pr_file_name_get(b, &label[0], 7);
            else
                pr_tnp_filename_get(b, &tpl[0], &label[0], 7);
        });
        if (path == "unchanged") {
            refused++;
            continue;
        }
        made++;
        // The bar does not occur in the alphabet, so the joined string stands for exactly one pair
        // of names.
        std::string who = tpl + "|" + label;
        char t[BRVX_PATH_MAX], l[BRVX_PATH_MAX];
        pr_fname_analyze(&path[0], t, l);
        // The counter grows only when a check fails, and it caps the reports so that a broken
        // build does not flood the output. The first failure is always reported, and one extra
        // line is enough to fail the comparison in the parent.
        if (tpl + "|" + label != std::string(t) + "|" + l && bad++ < 3)
            r.push_back("reads back wrong: " + who + " -> " + path);
        // The same pair can be generated twice and then rightly has the same path; only a
        // different owner is an error.
        auto it = owner.find(path);
        if (it != owner.end() && it->second != who && bad++ < 3)
            r.push_back("shared: " + who + " and " + it->second + " -> " + path);
        owner[path] = who;
    }
    // a path that is a directory level of another path
    for (auto &e : owner) {
        // The map is sorted, so if any path lies below this one, the first key not less than it
        // plus a slash is such a path. One lookup per entry therefore replaces comparing all
        // pairs.
        auto it = owner.lower_bound(e.first + "/");
        if (it != owner.end() && it->first.compare(0, e.first.size() + 1, e.first + "/") == 0 &&
            bad++ < 6)
            r.push_back("level: " + e.second + " -> " + e.first + " under " + it->second);
    }
    // Guards against an empty success: if nearly all names were refused, or nearly none, the
    // checks above would prove little.
    r.push_back(made > 5000 && refused > 1000 ? "generated both kinds"
                                              : "few: " + std::to_string(made) + " " + std::to_string(refused));
    return join(r);
});

TEST(LabelPath, PrefixedNamesAreRefusedAndNoTwoNamesShareAPath)
{
    Lines got = with_limit("prefix", "14", nullptr);
    EXPECT_EQ(got, (Lines{
                       "unchanged",
                       "unchanged",
                       "unchanged",
                       "unchanged",
                       ".F_7/OBJ/FL.qqqqqqqqqqq/tail",
                       ".F_7/OBJ/xFL.abc",
                       ".F_7/OBJ/FLabc",
                       "unchanged",
                       ".F_7/OBJ/FT",
                       "unchanged",
                       "unchanged",
                       "unchanged",
                       "generated both kinds",
                   }));
}

// A path passes only when it lies below the current work directory, at any depth. The directory
// itself fails, and so do ids that merely share digits (.F_990 and .F_9 against 99), absolute
// paths, "." and ".." components, doubled slashes and a trailing slash.
TEST(HostileNames, WorkPathCheck)
{
    pr_work_dir_set(99);
    struct {
        const char *path;
        int result;
    } cases[] = {
        {".F_99/OBJ/label", 0},     {".F_99/LOAD2", 0},         {".F_99/TPL/FT.x/y", 0},
        {".F_99", -1},              {".F_99/", -1},             {".F_990/OBJ/a", -1},
        {".F_9/OBJ/a", -1},         {".F_99/../x", -1},         {".F_99/OBJ/../../x", -1},
        {".F_99/./OBJ", -1},        {".F_99//OBJ", -1},         {"/tmp/.F_99/OBJ/a", -1},
        {"OBJ/a", -1},              {"", -1},                   {".F_99/OBJ/a/", -1},
    };
    for (auto &c : cases)
        EXPECT_EQ(pr_work_path_chk(str(c.path)), c.result) << c.path;
    EXPECT_EQ(pr_work_path_chk(nullptr), -1);
}

}  // namespace
