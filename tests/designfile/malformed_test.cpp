// Malformed design files through brevix-design: each fails with status 1
// and one message naming the file, the line and the reason, and leaves no
// work directory and nothing else behind.
#include "dftest.h"

namespace {

const std::string kWin = "{\n:Type WINDOW\n:Label \"w\"\n}\n";   // lines 1-4

struct Bad {
    const char *name;
    std::string body;       // after the window block
    int line;
    const char *reason;
};

const Bad kBad[] = {
    {"unknown name", "{\n:Type KOTEXT\n:Label \"t\"\n:Font HUGE\n}\n", 8, "unknown name 'HUGE'"},
    {"quoted name", "{\n:Type KOLIST\n:Label \"l\"\n:Position \"KPL\"\n}\n", 8,
     "unknown name '\"KPL\"'"},
    {"end inside a block", "{\n:Type KOTEXT\n:Label \"t\"\n", 7, "end of the file"},
    {"point beyond its count",
     "{\n:Type KOPOLY\n:Label \"p\"\n:PointCount 1\n:Data 1 2\n:Data 3 4\n}\n", 10,
     "beyond its count"},
    {"point before its count", "{\n:Type KONPOLY\n:Label \"p\"\n:Data 1 2\n}\n", 8,
     "before the block gave its count"},
    {"column setting beyond its count",
     "{\n:Type KOTABLE\n:Label \"t\"\n:Ccount 1\n:Cset 0\n:Cset 1\n}\n", 10, "beyond its count"},
    {"cell setting beyond its count",
     "{\n:Type KOTABLE\n:Label \"t\"\n:Ccount 1\n:Lcount 1\n:Dset 0\n:Dset 0\n}\n", 11,
     "beyond its count"},
    {"list item beyond its count",
     "{\n:Type KOLIST\n:Label \"l\"\n:ItemCount 0\n:ItemName \"a\"\n:Item 0\n}\n", 10,
     "beyond its count"},
    {"pane item beyond its count",
     "{\n:Type KOMPANE\n:Label \"m\"\n:ItemCount 1\n:ItemNo 0\n:ItemNo 1\n}\n", 10,
     "beyond its count"},
    {"widths beyond their count",
     "{\n:Type KOTABLE2\n:Label \"t\"\n:CellWide 2\n:CellWideData 1 2 3\n}\n", 9,
     "beyond its count"},
    {"cell beyond its count",
     "{\n:Type KOTABLE2\n:Label \"t\"\n:CellWide 1\n:CellHight 1\n:CellData 0\n:CellData 0\n}\n",
     11, "beyond its count"},
    {"group member beyond its count",
     "{\n:Type GROUP\n:Label g\n:LabelCount 1\n:LabelName a\n:LabelName b\n}\n", 10,
     "beyond its count"},
    {"count carried from the block before",
     "{\n:Type KOLIST\n:Label \"a\"\n:ItemCount 2\n}\n{\n:Type KOLIST\n:Label \"b\"\n"
     ":Item 0\n}\n",
     13, "before the block gave its count"},
    {"table2 widths with the count of the block before",
     "{\n:Type KOTABLE2\n:Label \"a\"\n:CellWide 2\n}\n{\n:Type KOTABLE2\n:Label \"b\"\n"
     ":CellWideData 1\n}\n",
     13, "before the block gave its count"},
    {"negative count", "{\n:Type KOLIST\n:Label \"l\"\n:ItemCount -1\n}\n", 8, "negative count"},
    {"huge count", "{\n:Type KOLINE\n:Label \"l\"\n:PointCount 2000000000\n}\n", 8,
     "beyond the limit"},
    {"huge cell array",
     "{\n:Type KOTABLE2\n:Label \"t\"\n:CellWide 2000000\n:CellHight 2000000\n:CellData 0\n}\n",
     10, "beyond the limit"},
    {"huge text area", "{\n:Type KOIDATA\n:Label \"i\"\n:DataType KDTXT\n:CharLen 100000000\n"
                       ":Data \"x\"\n}\n", 10, "beyond the limit"},
    {"symbol index out of range",
     "{\n:Type KOTABLE2\n:Label \"t\"\n:CellWide 2\n:CellClumSymbol 2\t\"s\"\n}\n", 9,
     "outside 0 to 1"},
    {"closer index out of range",
     "{\n:Type KOTABLE\n:Label \"t\"\n:Lcount 2\n:Lset 5\n}\n", 9, "outside 0 to 1"},
    {"count given again", "{\n:Type KOLIST\n:Label \"l\"\n:ItemCount 1\n:Item 0\n"
                          ":ItemCount 5\n}\n", 10, "given again"},
    {"duplicate label", "{\n:Type KORECT\n:Label \"r\"\n}\n{\n:Type KOARC\n:Label \"r\"\n}\n",
     12, "used twice"},
    {"label of the window again", "{\n:Type KORECT\n:Label \"w\"\n}\n", 8, "used twice"},
    {"label escaping", "{\n:Type KORECT\n:Label \"../../x\"\n}\n", 8, "\"/\""},
    {"label dot dot", "{\n:Type KORECT\n:Label \"..\"\n}\n", 8, "\"..\""},
    {"label with the split prefix", "{\n:Type KORECT\n:Label \"FL.x\"\n}\n", 8,
     "piece of the label begins with"},
    {"label with the template prefix", "{\n:Type KORECT\n:Label \"FT.y\"\n}\n", 8,
     "piece of the label begins with"},
    {"empty label", "{\n:Type KORECT\n:Label \"\"\n}\n", 8, "no label"},
    {"no label", "{\n:Type KORECT\n:X 1\n}\n", 8, "no label"},
    {"CONFIG as a label", "{\n:Type KORECT\n:Label \"CONFIG\"\n}\n", 8, "grid settings"},
    {"text in a number", "{\n:Type KORECT\n:Label \"r\"\n:X \"ten\"\n}\n", 8, "expects a number"},
};

TEST(Malformed, FailsWithLineAndReasonAndLeavesNothing)
{
    for (const Bad &b : kBad) {
        SCOPED_TRACE(b.name);
        kt::TempDir tmp;
        dt::Run r = dt::load(tmp.path(), kWin + b.body);
        EXPECT_EQ(r.status, 1);
        std::string where = "a.inf:" + std::to_string(b.line) + ":";
        EXPECT_NE(r.err.find(where), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(b.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(dt::exists(tmp.file("W")));
        // nothing else appeared beside the design and the captured errors
        EXPECT_EQ(kt::run("cd '" + tmp.path() + "' && find . | sort | grep -v -x -e . -e "
                          "./a.inf -e ./errors"),
                  "");
    }
}

TEST(Malformed, WindowBlockErrorsAndAnExistingWorkDirectory)
{
    kt::TempDir tmp;
    dt::Run r = dt::load(tmp.path(), "{\n:Type WINDOW\n:Label \"w\"\n:Mode KNONE\n}\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a.inf:4: unknown name 'KNONE'"), std::string::npos) << r.err;
    EXPECT_FALSE(dt::exists(tmp.file("W")));

    // an existing work directory is never used, and is left as it was
    kt::run("mkdir '" + tmp.file("W") + "' && touch '" + tmp.file("W/keep") + "'");
    r = dt::load(tmp.path(), kWin);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("exists"), std::string::npos) << r.err;
    EXPECT_TRUE(dt::exists(tmp.file("W/keep")));

    // a design that does not open
    r = dt::load(tmp.path(), kWin, "W2");
    kt::run("rm -f '" + tmp.file("a.inf") + "'");
    std::string out = kt::run("cd '" + tmp.path() + "' && " DF_TOOL
                              " load missing.inf W3 2>&1; echo $?");
    EXPECT_NE(out.find("missing.inf: cannot open"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1\n"), std::string::npos) << out;
    EXPECT_FALSE(dt::exists(tmp.file("W3")));
}

}  // namespace

// Files that are not regular files where a design or the user colour
// file is read: a pipe would make the load wait for a writer for ever, a
// directory read as an empty design.  The design is refused with its
// reason; a user colour file of another kind is passed over.  Each run is
// bounded, so that a load that waits fails the case instead of the test.
TEST(Malformed, FilesThatAreNotRegularFiles)
{
    const struct {
        const char *name;
        const char *make;       // shell commands in the directory
        const char *design;     // the design the tool loads
        int status;
        const char *reason;     // in its message; "" when it loads
    } cases[] = {
        {"a design that is a pipe", "mkfifo d.inf", "d.inf", 1, "not a regular file"},
        {"a design that is a directory", "mkdir d.inf", "d.inf", 1, "not a regular file"},
        {"a design that is a device", "ln -s /dev/zero d.inf", "d.inf", 1, "not a regular file"},
        {"a user colour file that is a pipe", "mkfifo BREVIX.RGB", "a.inf", 0, ""},
        {"a user colour file that is a directory", "mkdir BREVIX.RGB", "a.inf", 0, ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        kt::TempDir tmp;
        kt::write_file(tmp.file("a.inf"), kWin);
        kt::run("cd '" + tmp.path() + "' && " + c.make);
        std::string out = kt::run("cd '" + tmp.path() + "' && HOME='" + tmp.path() +
                                  "' timeout 30 " DF_TOOL " load " + c.design +
                                  " W 2>errors; echo $?");
        std::string err = kt::read_file(tmp.file("errors"));
        EXPECT_EQ(atoi(out.c_str()), c.status) << err;
        if (c.status) {
            EXPECT_NE(err.find(std::string(c.design) + ": cannot open the design: " + c.reason),
                      std::string::npos) << err;
            EXPECT_FALSE(dt::exists(tmp.file("W")));
        } else {
            EXPECT_EQ(err, "");
            EXPECT_TRUE(dt::exists(tmp.file("W/LOAD2")));
        }
    }
}
