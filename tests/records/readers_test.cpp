// Record readers on edge files: a text data area filled to its last byte
// comes back whole with a terminator after it, and a pointer record too
// short to read still has its pointers aimed at its own fields (or
// emptied) when the reader refuses it.
#include "rectest.h"

using rt::str;

namespace {

int poit_cb(Ktcore *, int, int, int, Ktpoit *) { return 0; }
int move_cb(Ktcore *, int, int, Ktmove *) { return 0; }

// Overwrite bytes of a file at offset off.
void patch(const std::string &path, long off, const std::string &bytes)
{
    std::vector<unsigned char> b = rt::bytes_of(path);
    ASSERT_LE((size_t)off + bytes.size(), b.size());
    memcpy(b.data() + off, bytes.data(), bytes.size());
    rt::put_file(path, b);
}

TEST(RecordRead, FullTextDataAreaComesBackWhole)
{
    rt::Drop drop;
    kt::TempDir dir;
    std::string path = dir.file("d");
    // 4 columns and 3 lines of type 8: 26 bytes; type -1 with 12 columns:
    // 26 bytes too, as the typed fields count them
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct {
        const char *kind;
        int type;
        std::function<int(FILE *)> write;
        std::function<int *(FILE *)> read;
        int record;
    } cases[] = {
        {"DATA3 type 8", 8,
         [](FILE *f) {
             char text[26] = "short";
             Ktdata3 o{};
             o.type = 8;
             o.c = 4;
             o.line = 3;
             o.data = (int *)text;
             return pr_data3_write(f, &o, str("d3"), nullptr, nullptr, nullptr, nullptr);
         },
         [](FILE *f) -> int * {
             ST_FIL_DATA3 d;
             return pr_data3_read(f, &d) == 0 ? d.data3.data : nullptr;
         },
         916},
        {"IDATA type -1", -1,
         [](FILE *f) {
             char text[26] = "short";
             Ktidata o{};
             o.type = -1;
             o.c = 12;
             o.data = (int *)text;
             return pr_idata_write(f, &o, str("id"), nullptr, nullptr, nullptr);
         },
         [](FILE *f) -> int * {
             ST_FIL_IDATA d;
             return pr_idata_read(f, &d) == 0 ? d.idata.data : nullptr;
         },
         0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.kind);
        {
            rt::File w(path, "w+");
            ASSERT_EQ(c.write(w), 0);
        }
        std::vector<unsigned char> b = rt::bytes_of(path);
        ASSERT_GE(b.size(), 26u);
        // the tail, filled to its last byte without a NUL
        patch(path, (long)b.size() - 26, full);
        rt::File f(path, "r");
        int *data = c.read(f);
        ASSERT_NE(data, nullptr);
        rt::own(data);
        EXPECT_EQ(std::string((char *)data), full);
    }
}

TEST(RecordRead, ShortPointerRecordsAimTheirWordsFirst)
{
    kt::TempDir dir;
    std::string path = dir.file("p");
    unsigned long junk;
    memset(&junk, 0xa5, sizeof junk);

    // a POIT whose file ends inside its identifier field
    {
        Ktpoit o{};
        o.sub = poit_cb;   // the callback is present
        rt::File w(path, "w+");
        ASSERT_EQ(pr_poit_write(w, &o, str("poit"), str("PID"), str("press")), 0);
    }
    std::vector<unsigned char> b = rt::bytes_of(path);
    b.resize(200);
    rt::put_file(path, b);
    {
        ST_FIL_POIT d;
        memset(&d, 0xa5, sizeof d);
        rt::File f(path, "r");
        EXPECT_EQ(pr_poit_read(f, &d), 999);
        EXPECT_EQ((void *)d.poit.pid, (void *)d.id);
        EXPECT_EQ((void *)d.poit.sub, (void *)d.call);
        EXPECT_EQ(strncmp(d.id, "PID", 3), 0);
        EXPECT_STREQ(d.call, "") << "what did not arrive reads as zeros";
        EXPECT_EQ(d.poit.event, nullptr);
    }

    // a MOVE cut inside its record, before the callback's presence word:
    // the pointer is empty, not what the caller's memory held
    {
        Ktmove o{};
        o.sub = move_cb;
        rt::File w(path, "w+");
        ASSERT_EQ(pr_move_write(w, &o, str("move"), str("drag")), 0);
    }
    b = rt::bytes_of(path);
    for (size_t cut : {(size_t)200, (size_t)130}) {
        SCOPED_TRACE("MOVE cut at " + std::to_string(cut));
        std::vector<unsigned char> part(b.begin(), b.begin() + (long)cut);
        rt::put_file(path, part);
        ST_FIL_MOVE d;
        memset(&d, 0xa5, sizeof d);
        rt::File f(path, "r");
        EXPECT_EQ(pr_move_read(f, &d), 999);
        unsigned long sub;
        memcpy(&sub, &d.move.sub, sizeof sub);
        EXPECT_NE(sub, junk);
        if (cut == 200) {
            EXPECT_EQ((void *)d.move.sub, (void *)d.call);
            EXPECT_EQ(strncmp(d.call, "drag", 4), 0);
        } else {
            EXPECT_EQ(sub, 0ul);
        }
    }
}

}  // namespace
