// Cursors of a display and of its panels, the border highlight and the
// small window utilities.
#include "gfx.h"
#include "toolkit.h"

#include <cstring>
#include <string>

namespace {

// Checks which X cursor a panel shows and which one it goes back to, then the border highlight,
// small window helpers and the offsets of nested groups. The cursor tests compare cur, the cursor
// set now, and inf->ucursor, the one a restore puts back, with the font cursors cached in
// root->id->fcur. X errors arrive late, so a test that counts them installs count_errors, sets
// x_errors to zero and calls XSync before reading the count. Family supplies the parent and child
// panels.
int x_errors = 0;
int last_error = 0;
// Returning from the handler lets the test go on after an X error, where Xlib's default handler
// would end the process.
int count_errors(Display *, XErrorEvent *e)
{
    x_errors++;
    last_error = e->error_code;
    return 0;
}

// Both core and child can be null after construction: without a core no child is opened, and
// TKopen may give none. gtest's ASSERT macros cannot be used in a constructor.
struct Family : gfx::Screen {
    Ktpanel sub{};
    Ktcore *child = nullptr;
    Family() : gfx::Screen(kt::display24(), 200, 150)
    {
        if (!core)
            return;
        sub.type = KSUBP;
        sub.wx = 20;
        sub.wy = 20;
        sub.ww = 60;
        sub.wh = 40;
        sub.apl = (char *)"child";
        sub.bg = (char *)"#255255255";
        sub.bd = (char *)"#000000000";
        sub.cid = 68;
        child = TKopen(root, core->kit, &sub);
        if (child)
            kt::wait_viewable(root->dis, child->kit);
    }
};

TEST(Cursors, FontCursorCacheAndFree)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    Ktroot *root = s.root;
    Cursor c = TKCreateFontCursor(root, 150);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(TKCreateFontCursor(root, 150), c);
    EXPECT_EQ(root->id->fcur[150], c);
    EXPECT_EQ(TKCreateFontCursor(root, 256), 0u);
    EXPECT_EQ(TKCreateFontCursor(root, -1), 0u);
    EXPECT_EQ(TKCreateFontCursor(root, 200), 0u) << "no such glyph in the cursor font";

    TKsetxerrorhandler(count_errors);
    x_errors = 0;
    // XDefineCursor below is the probe: had the cached cursor been freed, the server would answer
    // BadCursor and x_errors would not stay 0.
    TKFreeCursor(root, c);                  // cached: kept
    TKFreeCursor(root, 0);
    XDefineCursor(s.dis(), s.win(), c);
    XSync(s.dis(), False);
    EXPECT_EQ(x_errors, 0);
    Cursor own = XCreateFontCursor(s.dis(), 2);
    TKFreeCursor(root, own);                // not cached: freed
    XDefineCursor(s.dis(), s.win(), own);
    XSync(s.dis(), False);
    EXPECT_EQ(x_errors, 1);
    EXPECT_EQ(last_error, BadCursor);
    TKsetxerrorhandler(NULL);
}

TEST(Cursors, TemporaryCursorsAndTheUserCursor)
{
    Family f;
    ASSERT_TRUE(f.core);
    ASSERT_TRUE(f.child);
    Ktroot *root = f.root;
    TKchgcursor(f.core, 68);                 // also the child's
    EXPECT_EQ(f.child->inf->ucursor, root->id->fcur[68]);
    // The child now has 34 while the parent keeps 68, so a restore that copied the parent's cursor
    // down would show.
    TKchgcursor(f.child, 34);
    EXPECT_EQ(f.child->inf->ucursor, root->id->fcur[34]);
    EXPECT_EQ(f.child->ucid, 34);
    EXPECT_EQ(f.child->inf->cfid, 34);
    EXPECT_EQ(f.child->inf->ctype, 0);

    // a busy cursor on the parent reaches the child window too
    Cursor busy = TKcursor(f.core, 150);
    EXPECT_EQ(busy, root->id->fcur[150]);
    EXPECT_EQ(f.core->cur, busy);
    EXPECT_EQ(f.child->cur, busy);
    EXPECT_EQ(f.core->inf->ucursor, root->id->fcur[68]) << "the user cursor survives";

    // restoring skips a locked panel
    f.child->mflg = 1;
    // The restore passes the locked child by. The second call, after mflg is cleared, brings back
    // its own 34, not the parent's 68.
    TKusrcursor(f.core);
    EXPECT_EQ(f.core->cur, root->id->fcur[68]);
    EXPECT_EQ(f.child->cur, busy);
    f.child->mflg = 0;
    TKusrcursor(f.core);
    EXPECT_EQ(f.child->cur, root->id->fcur[34]);

    // nothing for a closed panel
    int stat = f.child->stat;
    f.child->stat = -1;
    EXPECT_EQ(TKcursorset(f.child, 60, NULL, NULL), 0u);
    EXPECT_EQ(f.child->cur, root->id->fcur[34]);
    f.child->stat = stat;
}

// A temporary cursor and its restore walk the windows: grandchildren, an
// unmapped child (its record follows, its window is not viewable), never
// another top-level panel; a panel whose window vanished behind the
// toolkit's back gives no X error, and a locked child keeps its subtree.
TEST(Cursors, TemporaryCursorsFollowTheWindowTree)
{
    Family f;
    ASSERT_TRUE(f.core);
    ASSERT_TRUE(f.child);
    Ktroot *root = f.root;
    Ktpanel p = f.sub;
    p.wx = 5;
    p.wy = 5;
    p.ww = 20;
    p.wh = 20;
    Ktcore *grand = TKopen(root, f.child->kit, &p);
    p.wx = 100;
    Ktcore *hidden = TKopen(root, f.core->kit, &p);
    Ktpanel top = f.panel;
    top.wx = 300;
    Ktcore *other = TKopen(root, 0, &top);
    Ktcore *gone = TKopen(root, 0, &top);
    ASSERT_TRUE(grand && hidden && other && gone);
    ASSERT_TRUE(kt::wait_viewable(f.dis(), grand->kit));
    ASSERT_TRUE(kt::wait_viewable(f.dis(), other->kit));
    XUnmapWindow(f.dis(), hidden->kit);
    XSync(f.dis(), False);
    TKchgcursor(f.core, 68);
    TKchgcursor(other, 34);
    Cursor user = root->id->fcur[68];

    TKsetxerrorhandler(count_errors);
    x_errors = 0;
    Window vanished = gone->kit;
    // XDestroyWindow bypasses TKclose, so the gone record still holds an id the server no longer
    // knows. The zero count after the sync shows that later errors come from the cursor calls.
    XDestroyWindow(f.dis(), vanished);
    XSync(f.dis(), False);
    ASSERT_EQ(x_errors, 0);

    Cursor busy = TKcursor(f.core, 150);
    for (Ktcore *c : {f.core, f.child, grand, hidden})
        EXPECT_EQ(c->cur, busy);
    EXPECT_EQ(other->cur, root->id->fcur[34]) << "another top-level panel";
    TKusrcursor(f.core);
    for (Ktcore *c : {f.core, f.child, grand, hidden})
        EXPECT_EQ(c->cur, user);

    // a locked child keeps its cursor and so does what lies below it
    TKcursor(f.core, 150);
    // grand is not locked itself but stays busy, because the walk does not go below a locked
    // panel. hidden, a sibling of the child, is restored.
    f.child->mflg = 1;
    TKusrcursor(f.core);
    EXPECT_EQ(f.core->cur, user);
    EXPECT_EQ(hidden->cur, user);
    EXPECT_EQ(f.child->cur, busy);
    EXPECT_EQ(grand->cur, busy);
    f.child->mflg = 0;
    TKusrcursor(f.core);
    EXPECT_EQ(grand->cur, user);

    // a new user cursor, font or bitmap, walks the same windows (a locked
    // panel too) and is what a restore then puts back
    TKcursor(f.core, 150);
    f.child->mflg = 1;
    // Unlike a restore, a new user cursor ignores mflg and replaces both ucursor and cur, so the
    // busy cursor leaves the locked child too.
    TKchgcursor(f.core, 60);
    for (Ktcore *c : {f.core, f.child, grand, hidden}) {
        EXPECT_EQ(c->inf->ucursor, root->id->fcur[60]);
        EXPECT_EQ(c->cur, root->id->fcur[60]);
        EXPECT_EQ(c->ucid, 60);
    }
    EXPECT_EQ(other->inf->ucursor, root->id->fcur[34]) << "another top-level panel";
    f.child->mflg = 0;
    // The children's bitmap cursors have ids different from the core's, so the restore below is
    // compared with each panel's own ucursor instead of one shared value.
    TKchgbcursor(f.core, &KTstop, &KTstopm, (char *)"#255000000", (char *)"#255255255");
    Cursor bitmap = f.core->inf->ucursor;
    for (Ktcore *c : {f.child, grand, hidden}) {
        EXPECT_EQ(c->inf->ctype, 1);
        EXPECT_NE(c->inf->ucursor, root->id->fcur[60]);
        EXPECT_NE(c->inf->ucursor, bitmap) << "each panel its own cursor";
    }
    EXPECT_EQ(other->inf->ctype, 0);
    TKcursor(f.core, 150);
    TKusrcursor(f.core);
    for (Ktcore *c : {f.core, f.child, grand, hidden})
        EXPECT_EQ(c->cur, c->inf->ucursor);
    XSync(f.dis(), False);
    EXPECT_EQ(x_errors, 0) << "error " << last_error;
    TKclose(gone);      // its windows are gone: the errors of closing it are expected
    // The errors of the close have to arrive while count_errors is still installed; without this
    // sync they could reach the handler that follows it.
    XSync(f.dis(), False);
    TKsetxerrorhandler(NULL);
}

TEST(Cursors, ColouredAndBitmapUserCursors)
{
    Family f;
    ASSERT_TRUE(f.core);
    Ktroot *root = f.root;
    std::string longc(80, 'x');
    TKchgcursor2(f.child, 60, (char *)"#255000000", (char *)longc.c_str());
    Cursor u = f.child->inf->ucursor;
    ASSERT_NE(u, 0u);
    // A cached cursor is kept for further use, while a coloured one is freed by the panel's next
    // change. An id in both places would leave a dead cursor in the cache.
    for (int i = 0; i < 256; i++)
        EXPECT_NE(root->id->fcur[i], u) << "a coloured cursor is not the cached one";
    EXPECT_STREQ(f.child->inf->fc, "#255000000");
    EXPECT_EQ(strlen(f.child->inf->bc), 63u);

    // a second change frees the first coloured cursor
    TKsetxerrorhandler(count_errors);
    x_errors = 0;
    TKchgcursor(f.child, 68);
    XDefineCursor(f.dis(), f.child->kit, u);
    XSync(f.dis(), False);
    EXPECT_EQ(x_errors, 1);
    EXPECT_STREQ(f.child->inf->fc, "");
    TKsetxerrorhandler(NULL);

    // bitmap cursors from bits and from an X bitmap file
    TKchgbcursor(f.core, &KTstop, &KTstopm, (char *)"#255000000", (char *)"#255255255");
    EXPECT_EQ(f.core->inf->ctype, 1);
    EXPECT_EQ(f.core->inf->fb.data, KTstop.data);
    EXPECT_EQ(f.child->inf->ctype, 1) << "child panels follow";
    Cursor b = f.core->inf->ucursor;
    EXPECT_NE(b, 0u);
    EXPECT_EQ(f.core->cur, b);

    Ktbitmap file = {0, 0, 0, 0, 0, (char *)"/usr/include/X11/bitmaps/xlogo16"};
    int w = 0, h = 0, hx = 5, hy = 5;
    TKbitmapsize(f.core, &file, &w, &h, &hx, &hy);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(TKbcursorset(f.core, &file, &file, NULL, NULL) != 0u, true);
    Ktbitmap missing = {0, 0, 0, 0, 0, (char *)"/nonexistent/bitmap"};
    Cursor before = f.core->cur;
    EXPECT_EQ(TKbcursorset(f.core, &missing, NULL, NULL, NULL), 0u);
    EXPECT_EQ(f.core->cur, before);
    // No bitmap is -7 wide, so finding it unchanged shows that a failed read does not write the
    // width.
    w = -7;
    TKbitmapsize(f.core, &missing, &w, &h, &hx, &hy);
    EXPECT_EQ(w, -7);

    // a new panel takes its parent's user cursor
    Ktpanel p{};
    p.type = KSUBP;
    p.wx = 100;
    p.wy = 80;
    p.ww = 30;
    p.wh = 30;
    p.apl = (char *)"other";
    p.bg = (char *)"#255255255";
    p.bd = (char *)"#000000000";
    p.cid = 68;
    Ktcore *other = TKopen(f.root, f.core->kit, &p);
    ASSERT_TRUE(other);
    TKparcursor(f.core, other);
    EXPECT_EQ(other->inf->ctype, 1);
    EXPECT_STREQ(other->inf->fc, "#255000000");
}

// A panel just opened takes its parent's user cursor at once; a panel
// opened inside it before that, or a panel window moved into it once the
// events were handled, still gets it, and the panels, mapped, keep it.
TEST(Cursors, JustOpenedPanelTakesItsParentsCursor)
{
    Family f;
    ASSERT_TRUE(f.core);
    Ktroot *root = f.root;
    TKchgcursor(f.core, 60);
    Cursor user = root->id->fcur[60];
    Ktpanel p = f.sub;
    p.cid = 34;
    auto open_in = [&](Ktcore *in, int x) {
        p.wx = x;
        return TKopen(root, in->kit, &p);
    };

    Ktcore *alone = open_in(f.core, 5);
    ASSERT_TRUE(alone);
    TKparcursor(f.core, alone);
    Ktcore *outer = open_in(f.core, 70);
    // inner is opened before outer has the parent's cursor and is not passed to TKparcursor
    // itself, so 60 has to reach it through outer.
    Ktcore *inner = open_in(outer, 2);
    ASSERT_TRUE(outer && inner);
    TKparcursor(f.core, outer);
    Ktcore *moved = open_in(f.core, 5);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(kt::wait_viewable(f.dis(), moved->kit));
    p.wx = 130;
    Ktcore *host = TKuopen(root, f.core->kit, &p);       // unmapped
    ASSERT_TRUE(host);
    // Xlib moves the window without going through the toolkit. XSync brings the resulting events
    // into the queue and kt::pump handles them, so that TKparcursor can then find moved below
    // host.
    XReparentWindow(f.dis(), moved->kit, host->kit, 1, 1);
    XSync(f.dis(), False);
    kt::pump(root);
    TKparcursor(f.core, host);
    TKmapping(host, 1);
    for (Ktcore *c : {alone, outer, inner, host, moved}) {
        EXPECT_EQ(c->inf->ucursor, user);
        EXPECT_EQ(c->cur, user);
        EXPECT_EQ(c->ucid, 60);
    }
    for (Ktcore *c : {alone, outer, inner, host, moved})
        ASSERT_TRUE(kt::wait_viewable(f.dis(), c->kit));
    // The check above ran before this pump. Repeating it afterwards shows that handling the map
    // events does not bring back cid 34.
    kt::pump(root);
    for (Ktcore *c : {alone, outer, inner, host, moved}) {
        EXPECT_EQ(c->stat, 1);
        EXPECT_EQ(c->cur, user);
    }
}

TEST(Border, HighlightFollowsThePointer)
{
    kt::display24();
    Ktroot *root = TKinit();
    ASSERT_TRUE(root);
    Ktpanel p{};
    p.type = KWORK;
    p.wx = 100;
    p.wy = 100;
    p.ww = 100;
    p.wh = 80;
    p.bw = 4;
    p.apl = (char *)"border";
    p.bg = (char *)"#255255255";
    p.bd = (char *)"#255000000";
    p.cid = 68;
    Ktcore *core = TKopen(root, 0, &p);
    ASSERT_TRUE(core);
    kt::wait_viewable(root->dis, core->kit);
    unsigned long red = TKgetcolor(core, (char *)"#255000000");
    unsigned long white = WhitePixel(root->dis, root->scr);
    // The strip starts 8 pixels in, past the left border of 4, and is as high as the border, so it
    // holds 32 * 4 = 128 pixels. Half-tone gives 64 red and 64 white, the full highlight 128 red.
    auto border = [&]() {
        // the top border strip, read from the root window
        return gfx::grab(root->dis, root->root, core->wx + 8, core->wy, 32, 4);
    };
    auto count = [](const std::vector<unsigned long> &v, unsigned long px) {
        int n = 0;
        for (unsigned long p : v)
            n += p == px;
        return n;
    };
    kt::move_to(root->dis, 600, 600);
    // With -1 the pointer decides: at 600, 600 it is outside the panel and the border is
    // half-tone, at 30, 30 from the panel's corner it is solid.
    TKsetborder(core, -1);
    std::vector<unsigned long> b = border();
    EXPECT_EQ(count(b, red), 64) << "half-tone: half red";
    EXPECT_EQ(count(b, white), 64);

    kt::move_to(root->dis, core->wx + 30, core->wy + 30);
    TKsetborder(core, -1);
    EXPECT_EQ(count(border(), red), 128);

    kt::move_to(root->dis, 600, 600);
    KTffix = 1;
    // 0 asks for the half-tone border, but KTffix overrides it; once KTffix is 0 the same call
    // takes effect.
    TKsetborder(core, 0);
    EXPECT_EQ(count(border(), red), 128) << "KTFFIX keeps the border highlighted";
    KTffix = 0;
    TKsetborder(core, 0);
    EXPECT_EQ(count(border(), red), 64);
    TKexit(root);
}

TEST(WindowUtilities, PointerViewableAndCutBuffer)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    EXPECT_EQ(TKviewable(s.dis(), s.win()), 1);
    Window hidden = XCreateSimpleWindow(s.dis(), s.root->root, 0, 0, 10, 10, 0, 0, 0);
    EXPECT_EQ(TKviewable(s.dis(), hidden), 0);
    // X answers a focus request for a window that is not viewable with BadMatch, so the request
    // must not be sent at all.
    TKSetInputFocus(s.dis(), hidden, RevertToParent, CurrentTime);   // not viewable: nothing
    XSync(s.dis(), False);

    TKwarp(s.core, s.win(), 7, 9);
    int x = -1, y = -1;
    TKpointer(s.core, &x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);

    XStoreBytes(s.dis(), "", 0);
    EXPECT_EQ(TKgetbuff(s.core), nullptr);
    // Three bytes are stored without a terminating null; the returned string has one, and the
    // caller frees it. The empty buffer above gave NULL, not an empty string.
    XStoreBytes(s.dis(), "abc", 3);
    char *b = TKgetbuff(s.core);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b, "abc");
    free(b);

    Window r;
    int gx, gy;
    unsigned int w, h, bw, dep;
    TKGetGeometry(s.dis(), s.win(), &r, &gx, &gy, &w, &h, &bw, &dep);
    EXPECT_EQ(gx, s.core->wx);
    EXPECT_EQ((int)w, s.core->ww);
    EXPECT_EQ((int)dep, s.root->dep);
}

TEST(WindowUtilities, GroupOffsetAndScrollPosition)
{
    gfx::Screen s(kt::display24());
    ASSERT_TRUE(s.core);
    // an outer group at (5, 7) holding an inner group at (30, 40) holding a
    // rectangle, membership recorded as the registry records it
    Ktcomb outer{}, inner{};
    outer.hed.type = KOCOMB;
    outer.hed.flag = 1;
    outer.x = 5;
    outer.y = 7;
    outer.core = s.core;
    inner.hed.flag = 1;
    inner.x = 30;
    inner.y = 40;
    inner.core = s.core;
    Ktrect rect{};
    rect.hed.flag = 1;
    // Packs the group's address into the member: the low 16 bits go to the upper half of type,
    // above the object code, and the rest to flag, with bits 0x1 and 0x2 set. With code 3 and a
    // group at 0x7ffd12345678, type is 0x56780003 and flag is 0x7ffd12340003. Bit 0x2 tells a
    // member from an object that stands alone, such as outer with flag 1.
    auto join = [](Ktobj *member, int code, Ktcomb *group) {
        uintptr_t a = (uintptr_t)group;
        member->type = (int)(((a & 0xffff) << 16) | (unsigned)(code & 0xffff));
        member->flag = (long)((a & ~(uintptr_t)0xffff) | 0x2 | 0x1);
    };
    join(&inner.hed, KOCOMB, &outer);
    join(&rect.hed, KORECT, &inner);
    int ox = -1, oy = -1;
    // The climb adds the origins of both groups, 30 + 5 = 35 and 40 + 7 = 47, and ends at outer,
    // whose flag lacks 0x2.
    TKoffset(&rect.hed, &ox, &oy);
    EXPECT_EQ(ox, 35);
    EXPECT_EQ(oy, 47);
    Ktrect alone{};
    alone.hed.type = KORECT;
    alone.hed.flag = 1;
    TKoffset(&alone.hed, &ox, &oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    TKdispposi(&alone.hed, &ox, &oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
}

}  // namespace
