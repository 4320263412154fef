// The error panel on a real X server: its size from the message, its
// look, the pointer cue's triangles, dismissal by its button and by
// Control-c under XTest, a second message while one is shown, the file
// check that reports through it, and the yes/no dialog answered by
// another process.
#include "guitest.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using gt::str;

namespace {

// Compared byte for byte with tb_error_mesg.text in the file check test below, so the literal must
// stay in the encoding the library stores; converting this source to another encoding must not
// alter the escapes.
const char kFileRefused[] = "\xbb\xd8\xc4\xea\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb\xa4\xcf\xbc\xe8"
                            "\xa4\xea\xb0\xb7\xa4\xa4\xa4\xc7\xa4\xad\xa4\xde\xa4\xbb\xa4\xf3\xa1\xa3";

// The error panel is up and drawn.
bool shown(gt::Screen &s)
{
    // Both globals are tested before mapped() is called, because the callers go on to dereference
    // core_err and core3D alike.
    return core_err && core3D && s.mapped(core_err);
}

// Takes window ids rather than Ktcore pointers: the callers save the ids while the panel is up,
// since core_err and core3D are null once it has been dismissed.
bool gone(gt::Screen &s, Window panel, Window cue)
{
    return s.until([&] {
        // The list is walked only after both globals are null. Cleared pointers alone are not
        // enough: the two windows must also have left the root's panel list.
        return !core_err && !core3D && [&] {
                   for (QID p = s.root->panel.top; p; p = p->fore) {
                       Window w = ((KtpanQ *)p)->core->kit;
                       if (w == panel || w == cue)
                           return false;
                   }
                   return true;
               }();
    });
}

TEST(ErrorPanel, SizedByItsMessageAndCentred)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    // The sizes follow from the text: width is 8 per column plus 40, at least 120, and height is
    // 16 per line plus 80, at least 105. A newline counts as a column of its line, so 39 letters
    // and a newline make 40 columns and 40 * 8 + 40 = 360; three lines make 3 * 16 + 80 = 128.
    // Five newlines give six lines of at most one column, and an empty message still has one line.
    struct {
        std::string msg;
        int w, h, cols, lines;
    } cases[] = {
        {"12345678901234567890", 200, 105, 20, 1},
        {std::string(39, 'a') + "\n" + std::string(12, 'b') + "\n" + "c", 360, 128, 40, 3},
        {"x", 120, 105, 1, 1},
        {"", 120, 105, 0, 1},
        {std::string(5, '\n'), 120, 176, 1, 6},
    };
    for (auto &c : cases) {
        SCOPED_TRACE("message '" + c.msg + "'");
        // This point lies inside even the smallest centred panel, which starts at 580, 459 and is
        // 120 x 105.
        kt::move_to(s.root->dis, 640, 500);
        EXPECT_EQ(pr_error_message(nullptr, s.root, &c.msg[0]), 0);
        ASSERT_TRUE(shown(s));
        XWindowAttributes a = kt::attributes(s.root->dis, core_err->kit);
        EXPECT_EQ(a.width, c.w);
        EXPECT_EQ(a.height, c.h);
        int x, y;
        kt::root_position(s.root->dis, core_err->kit, &x, &y);
        // The divisions round down: a height of 105 gives (1024 - 105) / 2 = 459.
        EXPECT_EQ(x, (1280 - c.w) / 2);
        EXPECT_EQ(y, (1024 - c.h) / 2);
        EXPECT_EQ(tb_error_base.w, c.w);
        EXPECT_EQ(tb_error_base.h, c.h);
        EXPECT_EQ(tb_error_button.x, 20);
        EXPECT_EQ(tb_error_button.y, 20);
        EXPECT_EQ(tb_error_mesg.x, 20);
        EXPECT_EQ(tb_error_mesg.y, 60);
        EXPECT_EQ(tb_error_mesg.c, c.cols);
        EXPECT_EQ(tb_error_mesg.l, c.lines);
        EXPECT_STREQ(tb_error_mesg.text, c.msg.c_str());
        XWindowAttributes cue = kt::attributes(s.root->dis, core3D->kit);
        EXPECT_EQ(cue.width, 1280);
        EXPECT_EQ(cue.height, 1024);
        // 5 is X's ButtonRelease. The panel has to be closed before the next case, because a
        // message sent while one is up leaves the old panel and its text in place.
        pr_error_button(core_err, &tb_error_button, 5);
        EXPECT_EQ(core_err, nullptr);
        EXPECT_EQ(core3D, nullptr);
    }
}

TEST(ErrorPanel, LooksAndGoesAwayOnItsButton)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    kt::move_to(s.root->dis, 100, 100);
    // the caller's text may be gone as soon as the call returns
    std::string msg = "Error 12\nsecond line";
    pr_error_message(nullptr, s.root, &msg[0]);
    // Overwrites the characters at the same length, so a panel that had kept the caller's pointer
    // would show '#' signs in the checks below.
    msg.assign(msg.size(), '#');
    ASSERT_TRUE(shown(s));
    Ktcore *c = core_err;
    TKdisplay(c, 2, nullptr);
    XSync(s.root->dis, False);
    // With two lines the panel is 2 * 16 + 80 = 112 high, so y = 100 is below the text, which ends
    // at 92, and still inside the panel.
    EXPECT_EQ(s.pixel(c, 10, 100), s.colour(c, "#216191216")) << "the base";
    EXPECT_EQ(s.pixel(c, 22 + 2, 20 + 12), s.colour(c, "#255000000")) << "the button's face";
    int black = 0;
    unsigned long ink = s.colour(c, "#000000000");
    // The scanned area starts at the message's origin 20, 60 and spans two 16-pixel lines of
    // twelve 8-pixel columns. A minimum count is used instead of exact glyph pixels.
    for (int y = 60; y < 60 + 2 * 16; y++)
        for (int x = 20; x < 20 + 12 * 8; x++)
            if (s.pixel(c, x, y) == ink)
                black++;
    EXPECT_GT(black, 30) << "the message is drawn";
    EXPECT_STREQ(tb_error_mesg.text, "Error 12\nsecond line");

    Window panel = c->kit, cue = core3D->kit;
    int rx, ry;
    // The point is 40, 12 into the button, whose corner is at 20, 20.
    s.to_root(c, 20 + 40, 20 + 12, &rx, &ry);
    kt::move_to(s.root->dis, rx, ry);
    gt::pump(s.root);
    // Press and release are pumped separately so that the state between them can be seen: the
    // panel must survive the press and close on the release.
    kt::button(s.root->dis, 1, true);
    gt::pump(s.root);
    EXPECT_NE(core_err, nullptr) << "not on the press";
    kt::button(s.root->dis, 1, false);
    EXPECT_TRUE(gone(s, panel, cue));
}

TEST(ErrorPanel, ControlCDismissesIt)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    pr_error_message(nullptr, s.root, str("press Control-c"));
    ASSERT_TRUE(shown(s));
    Window panel = core_err->kit, cue = core3D->kit;
    kt::tap(s.root->dis, XK_c);
    gt::pump(s.root);
    EXPECT_NE(core_err, nullptr) << "c alone does nothing";
    // 4 | 1 is ControlMask with ShiftMask. The handler is called directly here, and must leave the
    // panel open with the extra modifier.
    EXPECT_EQ(pr_error_keyin(core_err, XK_c, 4 | 1), 0);
    EXPECT_NE(core_err, nullptr) << "only with Control alone";
    kt::key(s.root->dis, XK_Control_L, true);
    kt::tap(s.root->dis, XK_c);
    kt::key(s.root->dis, XK_Control_L, false);
    EXPECT_TRUE(gone(s, panel, cue));
}

TEST(ErrorPanel, ASecondMessageOnlyBeeps)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    // The first message beeps too, so the beep does not tell a refused message from a shown one;
    // the unchanged pointers, text and width below do.
    std::string beeps = gt::capture(2, [&] { pr_error_message(nullptr, s.root, str("first")); });
    EXPECT_EQ(beeps, "\a");
    ASSERT_TRUE(shown(s));
    Ktcore *first = core_err, *cue = core3D;
    beeps = gt::capture(2, [&] {
        EXPECT_EQ(pr_error_message(nullptr, s.root, str("a much longer second message")), 0);
    });
    EXPECT_EQ(beeps, "\a");
    EXPECT_EQ(core_err, first);
    EXPECT_EQ(core3D, cue);
    EXPECT_STREQ(tb_error_mesg.text, "first");
    // The second message has 28 columns and would need 28 * 8 + 40 = 264, so 120 shows that
    // neither the panel nor its static description was resized.
    EXPECT_EQ(tb_error_base.w, 120);
    EXPECT_EQ(kt::attributes(s.root->dis, first->kit).width, 120);
}

TEST(ErrorPanel, ClosedBehindItsBackIsForgotten)
{
    {
        gt::Screen s;
        ASSERT_NE(s.root, nullptr);
        pr_error_message(nullptr, s.root, str("left open"));
        ASSERT_TRUE(shown(s));
        // Ends the display without going through the panel's own dismissal, with core_err and
        // core3D set until then. The root is nulled because it has already been closed.
        TKexit(s.root);
        s.root = nullptr;
    }
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    pr_error_message(nullptr, s.root, str("new display"));
    EXPECT_TRUE(shown(s)) << "the old panel does not block the new one";
}

TEST(PointerCue, TrianglesTowardThePointer)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    // the panel of a 20-byte message: 200 x 105 at 540, 459; its edges
    // lie at 539, 458, 740 and 564
    struct {
        // A triangle is expected only strictly beyond an edge: 539, 458 lies on the corner and
        // gives none, while 538, 457 gives up and left. A pointer off a corner therefore gets two
        // triangles, one beside a single edge gets one.
        int px, py;
        bool up, right, down, left;
    } cases[] = {
        {100, 100, true, false, false, true},
        {1200, 100, true, true, false, false},
        {640, 1000, false, false, true, false},
        {100, 500, false, false, false, true},
        {640, 500, false, false, false, false},
        {539, 458, false, false, false, false},
        {538, 457, true, false, false, true},
        {741, 565, false, true, true, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        // The pointer is placed before the panel opens, as the flags are read straight after the
        // call.
        kt::move_to(s.root->dis, c.px, c.py);
        pr_error_message(nullptr, s.root, str("12345678901234567890"));
        ASSERT_TRUE(shown(s));
        EXPECT_EQ((dialog_poly_up.hed.flag & 1) != 0, c.up);
        EXPECT_EQ((dialog_poly_right.hed.flag & 1) != 0, c.right);
        EXPECT_EQ((dialog_poly_down.hed.flag & 1) != 0, c.down);
        EXPECT_EQ((dialog_poly_left.hed.flag & 1) != 0, c.left);
        // The first point is the pointer's position even in the cases where the up triangle is not
        // flagged.
        EXPECT_EQ(dialog_poly_up.pt[0].x, c.px);
        EXPECT_EQ(dialog_poly_up.pt[0].y, c.py);
        pr_error_button(nullptr, nullptr, 5);
    }

    // the frame and the corners follow the panel's border
    Ktpanel p = gt::panel(KSDLG, 100, 200, 50, 40, "#010020030");
    p.bw = 3;
    p.bd = str("#040050060");
    Ktcore *cue = pr_3D_open(s.root, &p, 10, 10);
    ASSERT_NE(cue, nullptr);
    // The second call keeps the window but takes the new position: 500, 500 is right of and below
    // the panel, so the flags checked below are right and down, where 10, 10 would have given up
    // and left.
    EXPECT_EQ(pr_3D_open(s.root, &p, 500, 500), cue) << "an open cue is reused";
    EXPECT_EQ((dialog_frame.x), 100);
    EXPECT_EQ((dialog_frame.wh), 3);
    // The far edges include the border on both sides: 200 + 40 + 2 * 3 = 246 here, and 100 + 50 +
    // 2 * 3 = 156 for the right triangle. The near edge is one pixel outside, 100 - 1 = 99.
    EXPECT_EQ(dialog_poly_down.pt[1].x, 99);
    EXPECT_EQ(dialog_poly_down.pt[1].y, 200 + 40 + 6);
    EXPECT_EQ(dialog_poly_right.pt[2].x, 100 + 50 + 6);
    EXPECT_STREQ(dialog_poly_left.ff, "#040050060");
    EXPECT_STREQ(dialog_poly_left.pb, "#010020030");
    EXPECT_TRUE((dialog_poly_down.hed.flag & 1) && (dialog_poly_right.hed.flag & 1));
    EXPECT_FALSE((dialog_poly_up.hed.flag & 1) || (dialog_poly_left.hed.flag & 1));
    pr_3D_close();
    EXPECT_EQ(core3D, nullptr);
    // Closing again with no cue open must be harmless.
    pr_3D_close();
}

TEST(FileCheck, UsableFilesAndTheRefusal)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    kt::TempDir dir;
    std::string existing = dir.file("design.inf"), fresh = dir.file("new.inf");
    kt::write_file(existing, "keep");
    // The check must leave an existing file's content alone, hence the read-back on the next line.
    EXPECT_EQ(pr_fileopen_check(s.root, nullptr, &existing[0]), 0);
    EXPECT_EQ(kt::read_file(existing), "keep");
    EXPECT_EQ(pr_fileopen_check(s.root, nullptr, &fresh[0]), 0);
    EXPECT_FALSE(gt::exists(fresh)) << "the probe is removed";
    EXPECT_EQ(core_err, nullptr);

    std::string nodir = dir.file("no/such.inf");
    EXPECT_EQ(pr_fileopen_check(s.root, nullptr, &nodir[0]), -1);
    ASSERT_TRUE(shown(s));
    EXPECT_STREQ(tb_error_mesg.text, kFileRefused);
    // Closed so that the next refusal opens a panel of its own instead of meeting one already
    // shown.
    pr_error_button(nullptr, nullptr, 5);
    EXPECT_EQ(pr_fileopen_check(s.root, nullptr, str(dir.path().c_str())), -1) << "a directory";
    pr_error_button(nullptr, nullptr, 5);
    // Neither the probe of the new file nor the refused paths may leave an entry behind.
    EXPECT_EQ(gt::tree(dir.path()), (std::set<std::string>{"design.inf"}));
}

// Another client that waits for the dialog (a window of the given width
// on the screen) and clicks its YES or NO button.
pid_t answer(const char *display, int width, bool yes)
{
    // Empties the stdio buffer before the fork, so the child does not inherit a copy of pending
    // output.
    fflush(stdout);
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child needs its own connection; sharing the parent's Xlib connection across a fork would
    // mix the two request streams.
    Display *d = XOpenDisplay(display);
    if (!d)
        _exit(2);
    Window found = 0;
    int w = 0, h = 0;
    // The helper starts before the dialog exists, so it keeps searching the root's children.
    // Width, override-redirect and the border of 5 together pick out the dialog.
    kt::wait_for([&] {
        Window r, parent, *kids = nullptr;
        unsigned n = 0;
        XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n);
        for (unsigned i = 0; i < n; i++) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable && a.width == width &&
                a.override_redirect && a.border_width == 5) {
                found = kids[i];
                w = a.width;
                h = a.height;
            }
        }
        if (kids)
            XFree(kids);
        return found != 0;
    }, 10000);
    if (!found)
        _exit(3);
    int x, y;
    kt::root_position(d, found, &x, &y);
    // For a width of 320 the buttons start at 80 and 180, so the clicks land 110 or 210 from the
    // left and 35 above the bottom.
    int bx = yes ? w / 2 - 80 : w / 2 + 20;
    kt::click(d, x + bx + 30, y + h - 50 + 15);
    XCloseDisplay(d);
    // _exit keeps the forked copy from running the test program's exit handlers. The codes tell
    // the failures apart: 2 for no display, 3 for no dialog found.
    _exit(0);
}

TEST(YesNo, AnsweredByTheButtonReleased)
{
    gt::Screen s;
    ASSERT_NE(s.root, nullptr);
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Forked first because pr_yes_no_dialog returns only with an answer, leaving this process
        // unable to click. The yes round passes null labels and colour to get the defaults, the no
        // round passes its own.
        pid_t helper = answer(kt::display24(), 320, yes);
        int r = pr_yes_no_dialog(s.root, str("Save?\nreally"), yes ? nullptr : str("Oui"),
                                 yes ? nullptr : str("Non"), yes ? nullptr : str("#000100200"));
        int st = -1;
        waitpid(helper, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
        EXPECT_EQ(r, yes ? 1 : 2);
        EXPECT_EQ(tb_yes_no_dialog.ww, 320);
        EXPECT_EQ(tb_yes_no_dialog.wh, s.root->fnt[1].h * 2 + 120);
        EXPECT_STREQ(tb_no_button.sym, yes ? "NO" : "Non");
        EXPECT_STREQ(tb_yes_no_dialog.bg, yes ? "#210175130" : "#000100200");
    }
    // the dialog is gone again
    EXPECT_TRUE(s.until([&] {
        // The border width of 5 identifies the dialog here as it does in the helper.
        for (QID p = s.root->panel.top; p; p = p->fore)
            if (((KtpanQ *)p)->core->bw == 5)
                return false;
        return true;
    }));
    // Event 4, ButtonPress, gives no answer; 5, ButtonRelease, gives 2 for the no button.
    EXPECT_EQ(pr_yes_no_button(nullptr, &tb_no_button, 4), 0);
    EXPECT_EQ(pr_yes_no_button(nullptr, &tb_no_button, 5), 2);
}

}  // namespace
