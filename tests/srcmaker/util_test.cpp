// srcmaker's utility layer: the status texts byte for byte, relative
// paths, extension handling and the counted lists with their cursor.
#include <gtest/gtest.h>

#include "srcmaker.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

// PR_err_msg writes to stdout, so its text is collected by a gtest capture. Start and get must
// stay paired, because gtest allows only one stdout capture at a time.
std::string err_line(int no)
{
    testing::internal::CaptureStdout();
    PR_err_msg(no);
    return testing::internal::GetCapturedStdout();
}

TEST(SgenStatus, EveryCodePrintsItsTextExactly)
{
    // Blanks at the start or end of a text belong to the expected output, so they must not be
    // trimmed.
    struct { int no; const char *text; } cases[] = {
        {-5, "MALLOC ERR"},
        {-10, "WINDOW TYPE NOT FOUND"},
        {-11, "ENTRY DATA TABLE TYPE NOT FOUND"},
        {-21, "INPUT FILE OPEN ERR"}, {-31, "INPUT FILE OPEN ERR"}, {-41, "INPUT FILE OPEN ERR"},
        {-22, "DATA READ { DATA ERR"},
        {-23, "DATA READ } DATA ERR"}, {-24, "DATA READ } DATA ERR"},
        {-32, "DATA READ TYPE CHECK ERR"}, {-33, "DATA READ TYPE CHECK ERR"},
        {-34, "DATA READ TYPE CHECK ERR"},
        {-42, " DATA READ SAVE CHECK ERR"}, {-43, " DATA READ SAVE CHECK ERR"},
        {-44, " DATA READ SAVE CHECK ERR"}, {-45, " DATA READ SAVE CHECK ERR"},
        {-46, " DATA READ SAVE CHECK ERR"}, {-47, " DATA READ SAVE CHECK ERR"},
        {-50, "DATA SAVE SAME CHK ERR"},
        {-100, "DATA LOOK QUE ERR "},
        {-101, "FILE OPEN ERR"}, {-111, "FILE OPEN ERR"},
        {-112, "ILLEGAL PRM ERR "},
        {-113, "USR DEFINE FILE ILLEGAL DATA "},
        {-120, "ID TYPE NOT FOUND"},
        {-121, "DIR OPEN ERROR"},
        {-122, "MAIN PANEL OPEN ERROR"}, {-123, "MAIN PANEL OPEN ERROR"},
        {-124, "MAIN PANEL OPEN ERROR"},
        {-130, "PATH&NAME SYMBOLS NOT FOUND"},
        {1, "PRM COUNT ERR "}, {2, "ILLEGAL PRM ERR "},
        {3, "INPUT FILE OPEN ERR"}, {4, "OUTPUT FILE OPEN ERR"},
        // codes without a text of their own, next to ones that have one
        {-102, "DEFAULT case DATA ERROR "}, {-6, "DEFAULT case DATA ERROR "},
        {-25, "DEFAULT case DATA ERROR "}, {-35, "DEFAULT case DATA ERROR "},
        {-48, "DEFAULT case DATA ERROR "}, {-110, "DEFAULT case DATA ERROR "},
        {-125, "DEFAULT case DATA ERROR "}, {0, "DEFAULT case DATA ERROR "},
        {5, "DEFAULT case DATA ERROR "},
    };
    // The expected line adds one blank and a newline after the text. A text that ends in a blank
    // itself therefore gives two: -100 must print "DATA LOOK QUE ERR", two blanks, then the
    // newline.
    for (auto &c : cases)
        EXPECT_EQ(err_line(c.no), "BrevixUtility ERRNO==> " + std::to_string(c.no) + " " + c.text + " \n")
            << c.no;
    // One whole line spelled out, so that the format is also checked without the concatenation
    // used in the loop.
    EXPECT_EQ(err_line(-120), "BrevixUtility ERRNO==> -120 ID TYPE NOT FOUND \n");
}

TEST(SgenPaths, RelativePathBetweenDirectories)
{
    // The result is 0 where the two directories are the same and -1 where they differ, so -1 is no
    // failure here. Each component of "from" beyond the common part gives one "..", then the rest
    // of "to" follows: /home/u/app and /home/u/lib/ui share /home/u, "app" gives "..", and the
    // path is ../lib/ui. With nothing left of "from" the path starts with "./" instead.
    struct { const char *from, *to, *out; int result; } cases[] = {
        {"/home/u/app", "/home/u/app", ".", 0},
        {"/home/u/app", "/home/u/app/gui", "./gui", -1},
        {"/home/u/app", "/home/u/lib/ui", "../lib/ui", -1},
        {"/home/u/app", "/home", "../..", -1},
        {"/a/b", "/c", "../../c", -1},
        // a component that only begins like the other is another one
        {"/home/u/app", "/home/u/apples", "../apples", -1},
        {"/home/u/apples", "/home/u/app", "../app", -1},
        // trailing "/" and the root
        {"/home/u/app/", "/home/u/app", ".", 0},
        {"/home/u/app", "/home/u/app/gui/", "./gui", -1},
        {"/", "/usr/include", "./usr/include", -1},
        {"/usr", "/", "..", -1},
        {"/", "/", ".", 0},
        // no "/" at all: taken as having no component
        {"src", "src", ".", 0},
        {"src", "/x/y", "./x/y", -1},
        {"/x/y", "src", "../..", -1},
    };
    for (auto &c : cases) {
        char out[256];
        // The buffer starts without any null byte, so a path that is written without its
        // terminator cannot pass the string comparison.
        memset(out, 'Z', sizeof out);
        EXPECT_EQ(PR_chgpath(1, c.from, c.to, out), c.result) << c.from << " -> " << c.to;
        EXPECT_STREQ(out, c.out) << c.from << " -> " << c.to;
    }
    char out[16] = "junk";
    // The paths differ on purpose: with 0 as the first argument the answer is "." without regard
    // to them.
    EXPECT_EQ(PR_chgpath(0, "/a", "/b", out), 0);   // the caller knows they are one
    EXPECT_STREQ(out, ".");
}

TEST(SgenNames, ExtensionsAndTheirChecks)
{
    // Flag 0 gives .o, 1 gives .c, 2 gives .h and 3 removes the extension. Only the part from the
    // last dot is replaced (a.b.inf becomes a.b.h), and a name without a dot gets the extension
    // appended.
    struct { int flag; const char *in, *out; } sym[] = {
        {1, "main", "main.c"}, {0, "panel.inf", "panel.o"}, {2, "a.b.inf", "a.b.h"},
        {3, "panel.inf", "panel"}, {1, "x.c", "x.c"}, {0, ".inf", ".o"}, {3, "", ""},
    };
    for (auto &c : sym) {
        // The name is changed in place and may grow, as "main" does to "main.c", so the buffer
        // must be larger than the input.
        char buf[64];
        strcpy(buf, c.in);
        PR_infi_symset(c.flag, buf);
        EXPECT_STREQ(buf, c.out) << c.flag << " " << c.in;
    }
    // Flag 0 accepts .inf and .c, 1 only .inf, 2 only .c. The result is 1 for an accepted
    // extension, -1 for another one and 0 for none. The last column is the offset of the last dot,
    // 8 in plan.inf.old, with -1 standing for a null pointer.
    struct { int flag; const char *name; int result; int dot; } chk[] = {
        {0, "x.inf", 1, 1}, {1, "x.inf", 1, 1}, {2, "x.inf", -1, 1},
        {0, "x.c", 1, 1}, {2, "x.c", 1, 1}, {1, "x.c", -1, 1},
        {0, "plan.inf.old", -1, 8}, {0, "x.info", -1, 1}, {0, "noext", 0, -1},
        {0, "a.b.c", 1, 3},
    };
    for (auto &c : chk) {
        // The pointer starts as neither null nor an address in buf, so the check fails if
        // PR_name_schk leaves it unset, even for a name without a dot.
        char buf[64], *dot = (char *)1;
        strcpy(buf, c.name);
        EXPECT_EQ(PR_name_schk(c.flag, buf, &dot), c.result) << c.flag << " " << c.name;
        if (c.dot < 0)
            EXPECT_EQ(dot, nullptr) << c.name;
        else
            EXPECT_EQ(dot, buf + c.dot) << c.name;
    }
}

TEST(SgenLists, LookDequeueAndEmpty)
{
    // The entries point to local variables, so queueing and dequeuing must leave the data itself
    // alone; it is still read after its removal.
    Q_HEAD q = {};
    int a = 1, b = 2, c = 3;
    void *d = nullptr;
    EXPECT_EQ(PR_lookq(1, &q, &d), -100);   // empty
    EXPECT_EQ(PR_deq(&q, &d), -100);
    ASSERT_EQ(PR_enq(-1, &q, &a), 0);
    ASSERT_EQ(PR_enq(-1, &q, &b), 0);
    ASSERT_EQ(PR_enq(-1, &q, &c), 0);
    EXPECT_EQ(q.cnt, 3);

    // a full walk forward, then off the end
    q.look = nullptr;
    // With the cursor unset, the first forward look gives the top entry instead of stepping past
    // it. Three looks thus give 1, 2, 3, and the fourth returns -100.
    std::vector<int> seen;
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(PR_lookq(1, &q, &d), 0);
        seen.push_back(*(int *)d);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PR_lookq(1, &q, &d), -100);
    // backwards from an unset cursor starts at the end; 0 stays
    q.look = nullptr;
    ASSERT_EQ(PR_lookq(-1, &q, &d), 0);
    EXPECT_EQ(*(int *)d, 3);
    ASSERT_EQ(PR_lookq(-1, &q, &d), 0);
    EXPECT_EQ(*(int *)d, 2);
    // This look leaves the cursor on 2, and the cursor decides which entry PR_deq removes next.
    ASSERT_EQ(PR_lookq(0, &q, &d), 0);
    EXPECT_EQ(*(int *)d, 2);

    // removing the middle moves the cursor on to the following one
    ASSERT_EQ(PR_deq(&q, &d), 0);
    EXPECT_EQ(*(int *)d, 2);
    EXPECT_EQ(q.cnt, 2);
    ASSERT_EQ(PR_lookq(0, &q, &d), 0);
    EXPECT_EQ(*(int *)d, 3);
    // removing the last moves it back
    ASSERT_EQ(PR_deq(&q, &d), 0);
    EXPECT_EQ(*(int *)d, 3);
    ASSERT_EQ(PR_lookq(0, &q, &d), 0);
    EXPECT_EQ(*(int *)d, 1);
    // One entry is left, so both ends must refer to it.
    EXPECT_EQ(q.top, q.end);
    // the only element: the list is empty and clean
    ASSERT_EQ(PR_deq(&q, &d), 0);
    EXPECT_EQ(*(int *)d, 1);
    EXPECT_EQ(q.cnt, 0);
    EXPECT_EQ(q.top, nullptr);
    EXPECT_EQ(q.end, nullptr);
    EXPECT_EQ(q.look, nullptr);
}

TEST(SgenLists, EmptyingFreesTheRecordsOfEachKind)
{
    // (the sanitizer build reports anything left behind)
    for (int kind = 1; kind <= 3; kind++) {
        // Kind 1 stands for Q_REC_INFC, 2 for Q_REC_INFD and 3 for Q_REC_INFI. The kind given to
        // PR_initq must match the queued records, since it is what tells which pointers they own.
        Q_HEAD q = {};
        for (int i = 0; i < 3; i++) {
            void *r = nullptr;
            ASSERT_EQ(PR_malloc(&r, kind == 1 ? sizeof(Q_REC_INFC) : kind == 2 ? sizeof(Q_REC_INFD)
                                                                                : sizeof(Q_REC_INFI),
                                "row"),
                      0);
            Q_REC_INFI *head = (Q_REC_INFI *)r;   // every kind begins flag, path, name
            head->path = strdup("/tmp");
            head->name = strdup("x.inf");
            if (kind == 1) {
                Q_REC_INFC *c = (Q_REC_INFC *)r;
                // These blocks only give PR_initq something to free for each pointer. Kind 1 owns
                // four besides path and name, kind 2 owns three, and kind 3 none.
                c->s1dt = (struct Ktidata *)malloc(8), c->s1rt = (struct Ktrect *)malloc(8);
                c->s1bt = (struct Ktbutn *)malloc(8), c->s3bt = (struct Ktbutn *)malloc(8);
            } else if (kind == 2) {
                Q_REC_INFD *c = (Q_REC_INFD *)r;
                c->s1dt = (struct Ktidata *)malloc(8), c->s1rt = (struct Ktrect *)malloc(8);
                c->s1bt = (struct Ktbutn *)malloc(8);
            }
            // From here on the list owns the record and its strings; the test frees nothing
            // itself.
            ASSERT_EQ(PR_enq(-1, &q, r), 0);
        }
        q.look = q.end;   // the cursor anywhere: emptying starts at the top
        EXPECT_EQ(PR_initq(kind, &q), 0);
        EXPECT_EQ(q.cnt, 0);
        EXPECT_EQ(q.top, nullptr);
        EXPECT_EQ(q.end, nullptr);
    }
}

TEST(SgenMemory, AllocationStatuses)
{
    void *p = (void *)1;
    // A missing place for the result and a negative size are both refused with -102.
    EXPECT_EQ(PR_malloc(nullptr, 8, "t"), -102);
    EXPECT_EQ(PR_malloc(&p, -1, "t"), -102);
    ASSERT_EQ(PR_malloc(&p, 16, "t"), 0);
    // The memory must come back zeroed, not merely allocated.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(((char *)p)[i], 0);
    EXPECT_EQ(PR_free(p, "t"), 0);
    // Freeing a null pointer counts as success.
    EXPECT_EQ(PR_free(nullptr, "t"), 0);
}

}  // namespace
