// The question dialog in process: its layout from the fonts for a table of
// texts, and its ways out (a key, a button, the close button, a question
// asked while one is open), each leaving no grab behind.
#include <gtest/gtest.h>

#include "harness.h"
#include "prwin.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <iconv.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Gives the EUC-JP bytes of a UTF-8 text. The expected widths below are worked out from size(), so
// it has to be the length in the encoding handed to the dialog. The buffer has 4 bytes to spare
// even for an empty text.
std::string euc(const std::string &utf8)
{
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.data()), *o = &out[0];
    size_t il = utf8.size(), ol = out.size();
    iconv(cd, &in, &il, &o, &ol);
    iconv_close(cd);
    // iconv counts ol down by the bytes it writes, so what is left of it is the unused tail. はい is
    // 6 bytes of UTF-8 in a 16-byte buffer; 4 are written, ol ends at 12 and the string is cut to
    // 4.
    out.resize(out.size() - ol);
    return out;
}

// A null pointer means the text is absent, which the layout must treat differently from a present
// one: an absent answer has no button.
const char *c_or_null(const std::string *s) { return s ? s->c_str() : nullptr; }

TEST(SrcmakerDialog, LayoutFollowsTheFontsForATableOfTexts)
{
    kt::display24();
    Ktroot *r = TKinit();
    ASSERT_NE(r, nullptr);
    // The title is measured in font 0, the message and the answers in font 2.
    const int w0 = r->fnt[0].w, w2 = r->fnt[2].w, h2 = r->fnt[2].h;
    ASSERT_GT(w2, 0);
    std::string hai = euc("はい"), iie = euc("いいえ");
    std::string two = "abc\nde", msg = euc("mainソースファイルが既に存在します。\n上書きしますか？");
    std::string title(70, 'T'), yes = "Y", no = "NO", cancel = "CANCEL";
    struct Case {
        const char *what;
        int close;
        const std::string *title, *msg, *yes, *no, *cancel;
        // cols is the longest line's bytes plus one, so "abc" over "de" gives 4; without a message
        // both values are 0.
        int cols, lines;
    } cases[] = {
        {"the overwrite question", 0, nullptr, &msg, &hai, &iie, nullptr, (int)euc("mainソースファイルが既に存在します。").size() + 1, 2},
        {"a three-byte line over a two-byte line", 0, nullptr, &two, &hai, &iie, nullptr, 4, 2},
        {"a long title with a close button", 1, &title, &two, &yes, nullptr, nullptr, 4, 2},
        {"no answers", 0, nullptr, &two, nullptr, nullptr, nullptr, 4, 2},
        {"no message", 0, nullptr, nullptr, &yes, &no, &cancel, 0, 0},
    };
    // run twice: the layout values come from the templates once, not from
    // what an earlier question left in them
    for (int round = 0; round < 2; round++)
        for (auto &c : cases) {
            SCOPED_TRACE(c.what);
            pr_message_layout(r, c.close, c_or_null(c.title), c_or_null(c.msg), c_or_null(c.yes), c_or_null(c.no),
                              c_or_null(c.cancel));
            const std::string *ans[3] = {c.yes, c.no, c.cancel};
            // L is the longest answer in bytes, and all buttons present share the width made from
            // it. With Y, NO and CANCEL it is 6, so at w2 = 8 each button is 8 * 8 + 4 = 68 wide.
            int L = 0, present = 0;
            for (auto *a : ans)
                if (a) {
                    present++;
                    L = std::max(L, (int)a->size());
                }
            int bw = w2 * (L + 2) + 4, bh = 2 * (h2 + 2);
            // The row has a margin of 30 at either end and a gap of 30 between neighbours. Three
            // buttons of 68 need 60 + 60 + 204 = 324.
            int row = 60 + (present ? (present - 1) * 30 : 0);
            for (auto *a : ans)
                row += a ? bw : 0;
            int tw = c.title ? w0 * (int)c.title->size() + 4 : 0;
            tw += c.close ? 20 : 0;
            // The dialog may be no narrower than its button row or its title, whichever is wider.
            int minw = std::max(row, tw);
            int mw = c.lines ? w2 * c.cols + 2 : 0, mh = c.lines ? c.lines * (h2 + 2) + 2 : 0;
            int ww = mw + 60;
            // When the message is too narrow its box is stretched, keeping the margins of 30 on
            // both sides. Without a message and with a row of 324, ww goes from 60 to 324 and mw
            // from 0 to 264.
            if (ww < minw) {
                ww = minw;
                mw = minw - 60;
            }
            // With answers, 20 separates message and buttons and 30 lies below them; without, only
            // the lower 30 remains. For mh = 38 and bh = 36 the height is 174, and the buttons' y
            // below comes to 108, which is 50 + 38 + 20.
            int wh = present ? mh + 50 + bh + 30 + 20 : mh + 50 + 30;
            EXPECT_EQ(tb_yesno_mesg.c, c.cols);
            EXPECT_EQ(tb_yesno_mesg.line, c.lines);
            EXPECT_EQ(tb_yesno_mesg.x, 30);
            EXPECT_EQ(tb_yesno_mesg.y, 50);
            EXPECT_EQ(tb_yesno_mesg.w, mw);
            EXPECT_EQ(tb_yesno_mesg.h, mh);
            EXPECT_EQ(tb_message_dialog.ww, ww);
            EXPECT_EQ(tb_message_dialog.wh, wh);
            // The 6 is the border of 3 on both sides. A dialog larger than the screen starts at 0,
            // not at a negative place.
            EXPECT_EQ(tb_message_dialog.wx, std::max(0, (r->rw - ww - 6) / 2));
            EXPECT_EQ(tb_message_dialog.wy, std::max(0, (r->rh - wh - 6) / 2));
            EXPECT_EQ(tb_message_dialog.flt, c.title ? -1 : 0);
            EXPECT_EQ(tb_message_dialog.fle, c.close);
            // The centring uses minw, not the row, so when the title sets the width the buttons
            // start at 30 and are not centred under it.
            int yx = (ww - minw + 60) / 2, y = wh - 30 - bh;
            // An absent button takes neither width nor gap: the last term removes the 30 again,
            // and the next button gets the same x.
            int nx = yx + (c.yes ? bw : 0) + 30 - (c.yes ? 0 : 30);
            int cx = nx + (c.no ? bw : 0) + 30 - (c.no ? 0 : 30);
            EXPECT_EQ(tb_yes_button.x, yx);
            EXPECT_EQ(tb_no_button.x, nx);
            EXPECT_EQ(tb_cancel_button.x, cx);
            for (Ktbutn *b : {&tb_yes_button, &tb_no_button, &tb_cancel_button}) {
                EXPECT_EQ(b->y, y);
                EXPECT_EQ(b->h, bh);
            }
            EXPECT_EQ(tb_yes_button.w, c.yes ? bw : 0);
            EXPECT_EQ(tb_no_button.w, c.no ? bw : 0);
            EXPECT_EQ(tb_cancel_button.w, c.cancel ? bw : 0);
            if (c.yes) {
                EXPECT_EQ(std::string(tb_yes_button.sym), *c.yes);
            }
        }
    // the callers' buttons: character width x 8 + 4
    pr_message_layout(r, 0, nullptr, msg.c_str(), hai.c_str(), iie.c_str(), nullptr);
    // いいえ is the longer answer with 6 bytes, so w2 * (6 + 2) + 4 holds for both buttons.
    EXPECT_EQ(tb_yes_button.w, w2 * 8 + 4);
    EXPECT_EQ(tb_no_button.w, w2 * 8 + 4);
    TKexit(r);
}

// ---- ways out, driven from a message the dialog's loop delivers ----

Display *input = nullptr;
// What the current case does while its dialog is open; on_message runs it.
std::function<void()> during;
// -100 is none of the expected answers, so a nested question that never ran cannot pass for a
// cancelled one.
int nested = -100;
int warped_to[2];

int on_message(Ktcore *, int, Window, char *)
{
    if (during)
        during();
    return 0;
}

// Asks by grabbing: the server refuses the grab while another client holds the pointer. The trial
// grab is undone before returning, so the next dialog can take the pointer.
bool pointer_free(Display *d)
{
    int g = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    return g == GrabSuccess;
}

TEST(SrcmakerDialog, EveryWayOutAnswersAndReleasesThePointer)
{
    const char *dpy = kt::display24();
    // A connection apart from the toolkit's. A client may replace its own grab, so pointer_free
    // would prove nothing on r->dis.
    input = XOpenDisplay(dpy);
    ASSERT_NE(input, nullptr);
    Ktroot *r = TKinit();
    ASSERT_NE(r, nullptr);
    Ktpanel p;
    memset(&p, 0, sizeof p);
    p.type = KWORK;
    p.ww = 20;
    p.wh = 20;
    p.bg = (char *)"#255255255";
    p.bd = (char *)"#000000000";
    p.tl = (char *)"#192192192";
    Ktcore *helper = TKuopen(r, 0, &p);
    ASSERT_NE(helper, nullptr);
    TKnotify(helper, KMESG, (KTfunc)on_message);

    // the dialog's inside on the screen, from its description (border 3)
    auto at = [&](int x, int y) {
        // The layout is read when the act runs, by which time the open dialog has filled it in.
        kt::click(input, tb_message_dialog.wx + 3 + x, tb_message_dialog.wy + 3 + y);
    };
    struct Case {
        const char *what;
        int close;
        std::function<void()> act;
        int answer;
    } cases[] = {
        {"n", 0, [] { kt::tap(input, XK_n); }, 2},
        {"Escape", 0, [] { kt::tap(input, XK_Escape); }, 3},
        {"the yes button", 0, [&] { at(tb_yes_button.x + 10, tb_yes_button.y + 10); }, 1},
        {"the no button", 0, [&] { at(tb_no_button.x + 10, tb_no_button.y + 10); }, 2},
        {"the close button", 1, [&] { at(5, 5); }, 3},
        {"a second question while one is open", 0,
         [] {
             // Runs inside the outer question's loop. It must come back with 3 without waiting,
             // after which the key press answers the outer question with 1.
             nested = PR_message_dialog(root, 0, nullptr, "again", "Y", "N", nullptr, nullptr, 0);
             kt::tap(input, XK_y);
             kt::tap(input, XK_y);   // (answers a second dialog, if one was opened)
         },
         1},
        {"GLWARP", 0,
         [] {
             Window rr, cc;
             int rx, ry, wx, wy;
             unsigned m;
             XQueryPointer(input, DefaultRootWindow(input), &rr, &cc, &rx, &ry, &wx, &wy, &m);
             warped_to[0] = rx;
             warped_to[1] = ry;
             kt::tap(input, XK_n);
         },
         2},
    };
    // The nested question has no access to r and uses this global instead.
    root = r;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        nested = -100;
        during = c.act;
        bool warp = std::string(c.what) == "GLWARP";
        kt::EnvVar glwarp("GLWARP", warp ? "1" : nullptr);
        // Every case starts from the corner, so a pointer found at the dialog's centre was not
        // left there by an earlier click.
        kt::move_to(input, 5, 5);
        // Sent before the dialog is opened, since the call below returns only once answered; the
        // message waits until the dialog's loop delivers it.
        TKsend(helper, helper->kit, 7, nullptr, 0);
        int a = PR_message_dialog(r, c.close, c.close ? "T" : nullptr, "question\nhere", "YES", "NO", "CANCEL",
                                  nullptr, 0);
        during = nullptr;
        EXPECT_EQ(a, c.answer);
        if (std::string(c.what).find("second") != std::string::npos) {
            EXPECT_EQ(nested, 3) << "the second question is cancelled at once";
        }
        if (warp) {
            EXPECT_EQ(warped_to[0], tb_message_dialog.wx + 3 + tb_message_dialog.ww / 2);
            EXPECT_EQ(warped_to[1], tb_message_dialog.wy + 3 + tb_message_dialog.wh / 2);
        }
        XSync(r->dis, False);   // what the dialog sent has been done
        EXPECT_TRUE(pointer_free(input));
    }
    // a dialog that cannot take the pointer answers 3 and says so
    ASSERT_EQ(XGrabPointer(input, DefaultRootWindow(input), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    XSync(input, False);
    // Neither 0 nor 1, so the 0 expected below must have been stored by the call.
    int shown = -1;
    EXPECT_EQ(pr_message_dialog2(r, 0, nullptr, "q", "Y", "N", nullptr, nullptr, 0, &shown), 3);
    EXPECT_EQ(shown, 0);
    XUngrabPointer(input, CurrentTime);
    XSync(input, False);
    // Cleared before TKexit ends the root it points to.
    root = nullptr;
    TKclose(helper);
    TKexit(r);
    XCloseDisplay(input);
}

}  // namespace
