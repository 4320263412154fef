// The design-file scanner on small inline design files: the structure,
// kind and name passes with their errors, the recognised kinds, the
// duplicate check and its reports, and symbol lists longer than the slots.
#include <gtest/gtest.h>

#include "srcmaker.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// "    %-20s%s\n": a keyword line as the design-file manager writes it
std::string kw(const std::string &k, const std::string &v)
{
    // A longer line is cut by snprintf and loses its line end, so the next keyword would join it.
    // The long lines of the table are therefore built without this helper.
    char buf[1024];
    snprintf(buf, sizeof buf, "    %-20s%s\n", k.c_str(), v.c_str());
    return buf;
}
// Nothing is escaped: the text stands between the quotes as given, and an empty one yields just
// the two quotes, which is the empty callback case.
std::string q(const std::string &s) { return "\"" + s + "\""; }
// :Type comes directly after the opening brace because the scanner refuses a block with another
// line there (-44). The body must consist of whole lines, each with its line end.
std::string block(const std::string &kind, const std::string &body) { return "{\n" + kw(":Type", kind) + body + "}\n"; }
std::string window(const std::string &label, const std::string &notify = "")
{
    // NULL names no routine, so this line adds no record and a plain window gives exactly one, its
    // label. Further notify lines go behind it and are recorded in the order given.
    return block("WINDOW", kw(":Label", q(label)) + kw(":Mode", "KPROC") + kw(":Name", q("app")) +
                               kw(":NotifyKVABL", "NULL") + notify);
}

// One scanned name in comparable form. In the expected records errfg is 1 for a new name, 2 for a
// quiet repeat and 3 for a conflict. type is the kind's number, such as 0 for a window and 11 for
// KOBUTN. mode is the callback slot counted from 0, or for a window 0 for its label and 1 to 6 for
// the notify kinds.
struct Rec {
    int errfg, type, mode;
    std::string sym;
    bool operator==(const Rec &o) const
    {
        return errfg == o.errfg && type == o.type && mode == o.mode && sym == o.sym;
    }
};
// Lets googletest print differing records by their fields; it must stay in the namespace of Rec to
// be found by argument-dependent lookup.
std::ostream &operator<<(std::ostream &os, const Rec &r)
{
    return os << "{" << r.errfg << "," << r.type << "," << r.mode << "," << r.sym << "}";
}

struct Scan {
    // The scanner's return value: the number of records, or a negative error.
    int st;
    std::vector<Rec> recs;
    std::string out;   // what the scanner printed
};

// Runs the whole scanner on a text and turns its list into plain values, so that the cases need
// neither files nor ownership of the list.
Scan scan(const std::string &text)
{
    FILE *fp = tmpfile();
    // The stream is left at its end, since the scanner rewinds before it reads.
    fwrite(text.data(), 1, text.size(), fp);
    Scan s;
    TKU_save *list = nullptr;
    // The capture surrounds only the scanner call, so s.out holds its reports and nothing else.
    testing::internal::CaptureStdout();
    s.st = pr_filedat_read(fp, &list);
    s.out = testing::internal::GetCapturedStdout();
    fclose(fp);
    // The status isn't consulted here, because an error in the name pass can still leave a list
    // with the names found before it.
    if (list) {
        // A record with errfg 0 ends the list and isn't a name itself. Each sym is copied into a
        // std::string, so the records outlive the list freed below.
        for (TKU_save *r = list; r->errfg != 0; r++)
            s.recs.push_back({r->errfg, r->type, r->mode, r->sym});
        PR_free(list, "test");
    }
    return s;
}

// The heading printed before each conflict report. A quiet repeat (errfg 2) prints neither this
// nor a reason line.
const std::string kDup = "\nBrevix Utility SYMBOL DUP ERROR\n";

TEST(SgenScanner, InlineDesignFiles)
{
    // The keyword with its indent is 12 characters and 243 x follow, 255 in all. Text appended
    // after it therefore begins the next piece, where a lone "}" must not be taken for the end of
    // the block.
    std::string longline = "    :Comment" + std::string(255 - 12, 'x');   // exactly one piece
    struct Case {
        const char *what;
        std::string text;
        // For a successful scan this equals the number of records, repeats and conflicts included:
        // one name in both button slots gives 2.
        int st;
        // Expected in the order of the file; for an error of the name pass, the names accepted
        // before the faulty line.
        std::vector<Rec> recs;
        std::string out;
    } cases[] = {
        {"no blocks", "", 0, {}, ""},
        {"blank line between blocks", window("w") + "\n" + window("v"), -24, {}, ""},
        {"text outside a block", "junk\n" + window("w"), -24, {}, ""},
        {"} outside a block", "}\n", -23, {}, ""},
        {"{ inside a block", "{\n{\n}\n", -22, {}, ""},
        {"{ then }", "{\n}\n", -33, {}, ""},
        {"block open at the end is no structure error", window("w") + "{\n" + kw(":Type", "KOBUTN"), 1,
         {{1, 0, 0, "w"}}, ""},
        {"a line before :Type", "{\n" + kw(":Label", q("x")) + kw(":Type", "KOBUTN") + "}\n", -44, {}, ""},
        {"window without :Label", block("WINDOW", kw(":Mode", "KPROC")), -46, {}, ""},
        {"window :Label NULL", block("WINDOW", kw(":Label", "NULL")), -46, {}, ""},
        {"window kind word other than WINDOW is skipped",
         block("KPROC", kw(":Label", q("w")) + kw(":NotifyKEXIT", q("bye"))), 0, {}, ""},
        {"window names and notify kinds 1 to 6 in keyword order",
         window("w", kw(":NotifyKMESG", q("m")) + kw(":NotifyKKEY", q("k")) + kw(":NotifyKEVNT", "NULL") +
                         kw(":NotifyKXEV", q("x")) + kw(":NotifyKEXIT", q("e")) + kw(":NotifyKVABL", q("v"))),
         6, {{1, 0, 0, "w"}, {1, 0, 2, "m"}, {1, 0, 4, "k"}, {1, 0, 5, "x"}, {1, 0, 1, "e"}, {1, 0, 6, "v"}}, ""},
        {":Template, CONFIG and GROUP carry no names",
         "{\n" + kw(":Type", "KOBUTN") + kw(":Template", "tpl") + kw(":CallBackON", q("on")) + "}\n" +
             block("CONFIG", kw(":ScaleX", "10") + kw(":EditInfo", "ON")) +
             block("GROUP", kw(":Label", q("g")) + kw(":LabelName", q("a"))),
         1, {{1, 11, 0, "on"}}, ""},
        {"drawing kinds are skipped", block("KORECT", kw(":Label", q("r")) + kw(":CallBack", q("no"))), 0, {},
         ""},
        {"button: the same name in both slots is a quiet repeat",
         block("KOBUTN", kw(":CallBackON", q("b")) + kw(":CallBackOFF", q("b"))), 2,
         {{1, 11, 0, "b"}, {2, 11, 1, "b"}}, ""},
        {"data field: the same name in both slots conflicts",
         block("KOIDATA", kw(":CallBack1", q("d")) + kw(":CallBack2", q("d"))), 2,
         {{1, 22, 0, "d"}, {3, 22, 1, "d"}}, kDup + "Call Back Routine MISMATCH  symbol==>d \n"},
        {"one name for two kinds is a type mismatch",
         block("KOBUTN", kw(":CallBackON", q("x"))) + block("KOLIST", kw(":CallBack", q("x"))), 2,
         {{1, 11, 0, "x"}, {3, 29, 0, "x"}}, kDup + "TYPE MISMATCH  symbol==>x \n"},
        {"a notify named like the window conflicts", window("w", kw(":NotifyKEXIT", q("w"))), 2,
         {{1, 0, 0, "w"}, {3, 0, 1, "w"}}, kDup + "Call Back Routine MISMATCH  symbol==>w \n"},
        {"two notify kinds with one name conflict",
         window("w", kw(":NotifyKKEY", q("n")) + kw(":NotifyKEXIT", q("n"))), 3,
         {{1, 0, 0, "w"}, {1, 0, 4, "n"}, {3, 0, 1, "n"}}, kDup + "Call Back Routine MISMATCH  symbol==>n \n"},
        {"a NULL callback still takes its slot",
         block("KOIDATA", kw(":CallBack1", "NULL") + kw(":CallBack2", q("e"))), 1, {{1, 22, 1, "e"}}, ""},
        {"KOTABLE2 is found before KOTABLE",
         block("KOTABLE2", kw(":CallBack1", q("s")) + kw(":CallBack2", q("b")) + kw(":CallBack3", q("e"))) +
             block("KOTABLE", kw(":CallBack1", q("tb")) + kw(":CallBack2", q("te"))),
         5, {{1, 31, 0, "s"}, {1, 31, 1, "b"}, {1, 31, 2, "e"}, {1, 21, 0, "tb"}, {1, 21, 1, "te"}}, ""},
        {"input and second-form data field carry callbacks",
         block("KOINPUT", kw(":CallBack1", q("ib")) + kw(":CallBack2", q("ie"))) +
             block("KODATA2", kw(":CallBack1", q("db")) + kw(":CallBack2", q("de"))),
         4, {{1, 12, 0, "ib"}, {1, 12, 1, "ie"}, {1, 28, 0, "db"}, {1, 28, 1, "de"}}, ""},
        {"more names than slots: the list grows",
         block("KOLIST", kw(":CallBack", q("a")) + kw(":CallBack", q("b")) + kw(":CallBack", q("c")) +
                             kw(":CallBackX", q("d")) + kw(":CallBack", q("e"))) +
             window("w", kw(":NotifyKEXIT", q("x1")) + kw(":NotifyKEXIT", q("x2")) + kw(":NotifyKEXIT", q("x3"))),
         9,
         {{1, 29, 0, "a"}, {1, 29, 1, "b"}, {1, 29, 2, "c"}, {1, 29, 3, "d"}, {1, 29, 4, "e"}, {1, 0, 0, "w"},
          {1, 0, 1, "x1"}, {1, 0, 1, "x2"}, {1, 0, 1, "x3"}},
         ""},
        {"a later piece of a long line is no } line",
         block("KOBUTN", longline + "}" + "\n" + kw(":CallBackON", q("after"))), 1, {{1, 11, 0, "after"}}, ""},
        // (taken for one, the structure pass would stop at -22; as a plain
        // line it is no :Type line, which the name pass refuses)
        {"a later piece of a long line is no { line either",
         window("w") + "{" + std::string(254, 'x') + "{\n" + kw(":Type", "KOMENU") + kw(":CallBack", q("m")) + "}\n",
         -44, {{1, 0, 0, "w"}}, ""},
        // names that are no C identifiers never reach generated code
        {"callback with code", block("KOBUTN", kw(":CallBackON", q("x();system(\\\"id\\\")"))), -42, {}, ""},
        {"callback with a blank", block("KOBUTN", kw(":CallBackON", q("a b"))), -42, {}, ""},
        {"callback beginning with a digit", block("KOSBAR", kw(":CallBack", q("9lives"))), -42, {}, ""},
        {"empty callback", block("KOSBAR", kw(":CallBack", q(""))), -42, {}, ""},
        {"window name with a hyphen", window("my-win"), -42, {}, ""},
        {"notify name with a semicolon", window("w", kw(":NotifyKEXIT", q("a;b"))), -42, {{1, 0, 0, "w"}}, ""},
    };
    for (auto &c : cases) {
        Scan s = scan(c.text);
        EXPECT_EQ(s.st, c.st) << c.what;
        // The structure and kind errors in the table (-22, -23, -24 and -33) make no list, so the
        // records are compared only for a success or for the name errors -42, -44 and -46. The
        // notify name "a;b", for example, ends with -42 after the window's own "w" was recorded.
        if (c.st >= 0 || c.st <= -42) {
            EXPECT_EQ(s.recs, c.recs) << c.what;
        }
        // Compared for errors as well: a refused name or a broken structure must print nothing, as
        // the reports belong to duplicates.
        EXPECT_EQ(s.out, c.out) << c.what;
    }
}

TEST(SgenScanner, StructureAndKindErrorsMakeNoList)
{
    FILE *fp = tmpfile();
    fputs("{\n}\n", fp);
    // A non-null value that points nowhere: finding nullptr afterwards shows that the scanner
    // cleared the pointer itself instead of leaving it alone.
    TKU_save *list = (TKU_save *)1;
    EXPECT_EQ(pr_filedat_read(fp, &list), -33);
    EXPECT_EQ(list, nullptr);
    fclose(fp);
}

TEST(SgenScanner, PassesStartFromTheTop)
{
    // each pass rewinds: a file read to its end scans the same as a fresh one
    FILE *fp = tmpfile();
    // One window with an exit routine: two names, "w" and "e", while its KVABL line is NULL and
    // counts for nothing.
    std::string t = window("w", kw(":NotifyKEXIT", q("e")));
    fputs(t.c_str(), fp);
    // The three calls share one stream without a rewind in between. It stands at its end after the
    // writing, so a pass that read on from the current position would find no text.
    EXPECT_EQ(pr_filesu_read(fp), 1);
    EXPECT_EQ(pr_file_typeget(fp), 7);
    TKU_save *list = nullptr;
    // The full scan runs its own passes over the same stream and must still find both names.
    EXPECT_EQ(pr_filedat_read(fp, &list), 2);
    PR_free(list, "test");
    fclose(fp);
}

}  // namespace
