// Display start-up and shut-down, the environment switches, the vendor id,
// the visual choice and the X error handler with its log.
#include <gtest/gtest.h>

#include "client.h"
#include "harness.h"
#include "TK.h"

#include <X11/Xproto.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every variable the switch table reads; each step sets some and unsets
// the rest.
const char *const kSwitchVars[] = {
    "KTTBPOSI", "KTDEBUG", "KTIMODE", "KTISUB", "KTIEND", "KTMOTIF", "KTFLUSH", "KTJISKBD",
    "KTPIXMAP", "KTNEWSUN", "KTFRAME", "KTFFIX", "KTWCHAR", "LANG", "KTVERSION", "KTNOLOWER",
    "KTCC", "KTMENUAFTERREDRAW"};

struct Switches {
    int tbposi, debug, im, isub, iend, motif, flush, jiskbd, pix, sun, fram, ffix, wchar,
        nolower, cc, menu;
};

bool operator==(const Switches &a, const Switches &b) { return memcmp(&a, &b, sizeof a) == 0; }

std::ostream &operator<<(std::ostream &o, const Switches &s)
{
    return o << "tbposi " << s.tbposi << " debug " << s.debug << " im " << s.im << " isub "
             << s.isub << " iend " << s.iend << " motif " << s.motif << " flush " << s.flush
             << " jiskbd " << s.jiskbd << " pix " << s.pix << " sun " << s.sun << " fram "
             << s.fram << " ffix " << s.ffix << " wchar " << s.wchar << " nolower " << s.nolower
             << " cc " << s.cc << " menu " << s.menu;
}

Switches current(Ktroot *root)
{
    return {KTtbposi, KTdebug, root->im, KTisub, KTiend, KTmotif, KTflush, KTjiskbd, KTpix,
            KTsun, KTfram, KTffix, KTwchar, KTnolower, KTcc, KTmenuAfterReDraw};
}

// The switch globals live for the whole process and some are only ever set
// by an opening: the table below starts from the values a fresh process
// has, and whatever it switched on is put back for the tests that follow.
class SwitchGlobals {
public:
    SwitchGlobals()
        : saved_{KTtbposi, KTdebug, KTisub, KTiend, KTmotif, KTflush, KTjiskbd, KTpix,
                 KTsun,    KTfram,  KTffix, KTwchar, KTnolower, KTcc, KTmenuAfterReDraw}
    {
        set({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1024, 0});
    }
    ~SwitchGlobals() { set(saved_); }

private:
    void set(const std::vector<int> &v)
    {
        int *g[] = {&KTtbposi, &KTdebug, &KTisub, &KTiend, &KTmotif, &KTflush, &KTjiskbd, &KTpix,
                    &KTsun,    &KTfram,  &KTffix, &KTwchar, &KTnolower, &KTcc, &KTmenuAfterReDraw};
        for (size_t i = 0; i < v.size(); i++)
            *g[i] = v[i];
    }
    std::vector<int> saved_;
};

struct Step {
    std::vector<std::pair<const char *, const char *>> env;
    Switches want;
    const char *printed;    // a line the opening must print, or NULL
};

// The switches across successive display openings in one process: reset
// switches fall back to their defaults, the others keep what an earlier
// opening set, LANG wins over KTWCHAR and KTCC only ever grows.
TEST(Switches, TableAcrossOpenings)
{
    kt::display24();
    SwitchGlobals fresh;
    const Step steps[] = {
        // defaults
        {{}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1024, 0}, NULL},
        // everything on
        {{{"KTTBPOSI", "on"}, {"KTIMODE", "replace"}, {"KTISUB", "on"}, {"KTIEND", "on"},
          {"KTMOTIF", "on"}, {"KTFLUSH", "ntt"}, {"KTJISKBD", "on"}, {"KTPIXMAP", "on"},
          {"KTNEWSUN", "off"}, {"KTFRAME", "on"}, {"KTFFIX", "on"}, {"KTWCHAR", "2"},
          {"LANG", "zh_TW.Big5"}, {"KTNOLOWER", "off"}, {"KTCC", "2048"},
          {"KTMENUAFTERREDRAW", "On"}, {"KTVERSION", ""}},
         {1, 0, 1, 1, 1, 1, 2, 1, 1, 0, 1, 1, 11, 0, 2048, 1},
         "## Brevix Library Version : 3.0.15-180731\n"},
        // reset switches go back, kept ones stay; KTFLUSH 3 and KTCC 512 change nothing
        {{{"KTISUB", "off"}, {"KTFLUSH", "3"}, {"KTCC", "512"}, {"KTWCHAR", "0"},
          {"LANG", "C"}, {"KTNOLOWER", "no"}, {"KTMENUAFTERREDRAW", "off"}},
         {0, 0, 0, 1, 1, 1, 2, 1, 1, 1, 1, 1, 0, 1, 2048, 0}, NULL},
        // KTFLUSH off, unknown KTWCHAR is 1 but LANG zh_CN gives 10, KTCC is capped
        {{{"KTFLUSH", "off"}, {"KTWCHAR", "utf8"}, {"LANG", "zh_CN"}, {"KTCC", "99999999"},
          {"KTNOLOWER", "0"}, {"KTIMODE", "insert"}, {"KTDEBUG", "on"}},
         {0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 10, 0, 65536, 0}, "@@@ vendor id 25\n"},
        // KTFLUSH 1 and 2, KTWCHAR on, GB18030, a KTCC that is not a number
        {{{"KTFLUSH", "1"}, {"KTWCHAR", "on"}, {"LANG", "zh_CN.GB18030"}, {"KTCC", "abc"}},
         {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 1, 65536, 0}, NULL},
        {{{"KTFLUSH", "2"}, {"KTWCHAR", "3"}, {"LANG", "zh_TW"}},
         {0, 0, 0, 1, 1, 1, 2, 1, 1, 1, 1, 1, 11, 1, 65536, 0}, NULL},
        {{{"KTWCHAR", "1"}, {"LANG", "ja_JP.eucJP"}, {"KTNEWSUN", "on"}},
         {0, 0, 0, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 65536, 0}, NULL},
    };
    int n = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        std::vector<std::unique_ptr<kt::EnvVar>> env;
        for (const char *name : kSwitchVars) {
            const char *value = nullptr;
            for (auto &kv : s.env)
                if (strcmp(kv.first, name) == 0)
                    value = kv.second;
            env.emplace_back(new kt::EnvVar(name, value));
        }
        testing::internal::CaptureStdout();
        Ktroot *root = TKinit();
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(current(root), s.want);
        // the version line and the start-up trace come only when asked for
        // (the font loader may print its own complaints in any step)
        for (const char *line : {"## Brevix Library Version : 3.0.15-180731\n",
                                 "@@@ vendor id 25\n"}) {
            bool asked = s.printed && strcmp(s.printed, line) == 0;
            EXPECT_EQ(out.find(line) != std::string::npos, asked) << line << out;
        }
        TKexit(root);
    }
}

TEST(Switches, ScrollBarEnvironment)
{
    struct {
        const char *value;
        int min, want;
    } widths[] = {{"80", 12, 50}, {"5", 12, 12}, {nullptr, 12, 12}, {"20", 12, 20},
                  {"wide", 12, 12}, {"50", 12, 50}, {"", 7, 7}};
    for (auto &w : widths) {
        kt::EnvVar e("KTSBWIDTH", w.value);
        EXPECT_EQ(TKsbwidth(w.min), w.want) << (w.value ? w.value : "(unset)");
    }

    char *fore = (char *)"#000000000", *back = (char *)"#255255255";
    {
        kt::EnvVar f("KTSBFORE", nullptr), b("KTSBBACK", "#100100100");
        TKsbcolor(&fore, &back);
        EXPECT_STREQ(fore, "#000000000");
        EXPECT_STREQ(back, "#100100100");
    }
    {
        kt::EnvVar f("KTSBFORE", "navy"), b("KTSBBACK", "red");
        TKsbcolor(&fore, nullptr);
        EXPECT_STREQ(fore, "navy");
        EXPECT_STREQ(back, "#100100100");
    }
}

// The server's vendor string gives 25 on Xvfb; KTVENDOR overrides it with
// its leading number, and anything outside 0 to 25 is 0.
TEST(Display, VendorId)
{
    kt::display24();
    struct {
        const char *value;
        int want;
    } cases[] = {{nullptr, 25}, {"19", 19}, {"99", 0}, {"-3", 0}, {"abc", 0},
                 {"18x", 18}, {"9", 9}, {"0", 0}};
    for (auto &c : cases) {
        kt::EnvVar v("KTVENDOR", c.value);
        Ktroot *root = TKinit();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(TKvendor(root), c.want) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(root->id->vendor, c.want);
        TKexit(root);
    }
}

TEST(Display, DesignScreen)
{
    kt::display24();
    struct {
        const char *value;
        int w, h;
    } cases[] = {{"1280x1024", 1280, 1024}, {"640x480", 640, 480}, {"1280x0", 0, 0},
                 {"x1024", 0, 0},           {"800", 0, 0},         {"-5x100", 0, 0},
                 {nullptr, 0, 0},           {"1024*768", 0, 0}};
    for (auto &c : cases) {
        kt::EnvVar v("KTORIGINAL_ROOT", c.value);
        Ktroot *root = TKinit();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->id->ORW, c.w) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(root->id->ORH, c.h) << (c.value ? c.value : "(unset)");
        TKexit(root);
    }
}

// What a fresh root holds: screen data, the default colormap with black
// and white cached as entries 1 and 2, 16 stipples, an empty status
// control, the connection's descriptor.
TEST(Display, StartUpRecords)
{
    kt::EnvVar v("KTVISUAL", nullptr);
    kt::display24();
    Ktroot *root = TKinit();
    ASSERT_NE(root, nullptr);
    Display *d = root->dis;
    EXPECT_EQ(root->rw, 1280);
    EXPECT_EQ(root->rh, 1024);
    EXPECT_EQ(root->dep, 24);
    EXPECT_EQ(root->root, DefaultRootWindow(d));
    EXPECT_EQ(root->cmap, DefaultColormap(d, root->scr));
    EXPECT_EQ(root->vis, DefaultVisual(d, root->scr));
    EXPECT_EQ(root->ncolor, 3);
    EXPECT_STREQ(root->cname, "custom");
    EXPECT_STREQ(root->cname + 32, "#000000000");
    EXPECT_STREQ(root->cname + 64, "#255255255");
    EXPECT_EQ(root->color[1].pixel, BlackPixel(d, root->scr));
    EXPECT_EQ(root->color[2].pixel, WhitePixel(d, root->scr));
    for (int i = 0; i < 16; i++) {
        ASSERT_NE(root->ptn[i], 0u) << i;
        Window r;
        int x, y;
        unsigned w, h, bw, dep;
        ASSERT_TRUE(XGetGeometry(d, root->ptn[i], &r, &x, &y, &w, &h, &bw, &dep));
        EXPECT_EQ(w, 16u);
        EXPECT_EQ(dep, 1u);
    }
    ASSERT_NE(root->jct, nullptr);
    EXPECT_EQ(root->jct->x, -1);
    EXPECT_EQ(root->jct->rh, -1);
    EXPECT_EQ(root->jct->wbuf, nullptr);
    EXPECT_EQ(root->panel.count, 0);
    EXPECT_EQ(root->id->root, root);
    EXPECT_EQ(root->id->fd, ConnectionNumber(d));
    EXPECT_EQ(root->xim, nullptr);
    EXPECT_NE(root->gc, nullptr);
    TKexit(root);
}

// KTWNNINI on opens the conversion buffer at start-up; when that fails
// (no conversion server here) start-up says so and goes on without it.
// Without KTWNNINI nothing is opened.
TEST(Display, EarlyWnnOpen)
{
    kt::display24();
    {
        kt::EnvVar w("KTWNNINI", nullptr);
        testing::internal::CaptureStdout();
        Ktroot *root = TKinit();
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->jct->wbuf, nullptr);
        EXPECT_EQ(out.find("Wnn"), std::string::npos) << out;
        TKexit(root);
    }
    kt::EnvVar w("KTWNNINI", "on");
    kt::EnvVar js("JSERVER", "localhost:97");
    testing::internal::CaptureStdout();
    Ktroot *root = TKinit();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(root, nullptr);
    // a server that happens to answer on the fallback address gives a buffer
    bool failed = root->jct->wbuf == nullptr;
    EXPECT_EQ(out.find("### Wnn open error !!\n") != std::string::npos, failed) << out;
    TKexit(root);
}

TEST(Display, CannotOpen)
{
    int before = KTrootQ.count;
    testing::internal::CaptureStdout();
    Ktroot *root = TKRinit((char *)"unix:31999");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(out, "### Can't open display\n");
    EXPECT_EQ(KTrootQ.count, before);
}

// A second TKexit on the same root does nothing; TKchkroot follows the
// list of open displays; TKRexit closes several displays in opening order.
TEST(Display, ExitTwiceAndSeveralDisplays)
{
    const char *a = kt::display24();
    const char *b = kt::display1024();
    Ktroot *r1 = TKRinit((char *)a);
    Ktroot *r2 = TKRinit((char *)b);
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(KTrootQ.count, 2);
    EXPECT_EQ(((Ktrootq *)KTrootQ.top)->root, r1);
    EXPECT_EQ(TKchkroot(r1), 1);
    EXPECT_EQ(TKchkroot(r2), 1);
    EXPECT_EQ(TKchkroot(nullptr), 0);
    Ktroot other;
    EXPECT_EQ(TKchkroot(&other), 0);
    // the handler the toolkit replaced is kept, never the toolkit's own
    EXPECT_NE(KTdeferr, nullptr);
    EXPECT_NE(KTdeferr, TKerrorhand);

    static Ktpanel p = {0, 10, 10, 100, 80, 1, 0, 0, 0, NULL, NULL, NULL, (char *)"#255255255",
                        (char *)"#000000000", NULL, 68};
    Ktcore *c = TKopen(r1, 0, &p);
    ASSERT_NE(c, nullptr);
    Window w = c->kit;
    Display *watch = XOpenDisplay(a);
    ASSERT_NE(watch, nullptr);
    XWindowAttributes at;
    EXPECT_TRUE(XGetWindowAttributes(watch, w, &at));

    TKexit(r1);
    EXPECT_EQ(TKchkroot(r1), 0);
    EXPECT_EQ(KTrootQ.count, 1);
    TKexit(r1);    // nothing
    EXPECT_EQ(KTrootQ.count, 1);
    EXPECT_EQ(TKvendor(r1), 0);

    // the panel window went with the connection
    XErrorHandler old = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    EXPECT_FALSE(XGetWindowAttributes(watch, w, &at));
    XSetErrorHandler(old);
    XCloseDisplay(watch);

    Ktroot *r3 = TKRinit((char *)a);
    ASSERT_NE(r3, nullptr);
    EXPECT_EQ(((Ktrootq *)KTrootQ.top)->root, r2);
    TKRexit();
    EXPECT_EQ(KTrootQ.count, 0);
    EXPECT_EQ(TKchkroot(r2), 0);
    EXPECT_EQ(TKchkroot(r3), 0);
    TKRexit();    // nothing left
}

// KTVISUAL on the depth-8 PseudoColor server: another class gets a
// private colormap with black and white allocated in the order the black
// pixel asks for; "default" and unknown class names keep the default.
TEST(Display, VisualChoice)
{
    const char *name = kt::display8();
    {
        kt::EnvVar v("KTVISUAL", "StaticColor");
        Ktroot *root = TKRinit((char *)name);
        ASSERT_NE(root, nullptr);
        Display *d = root->dis;
        EXPECT_EQ(root->vis->c_class, StaticColor);
        EXPECT_NE(root->vis, DefaultVisual(d, root->scr));
        EXPECT_NE(root->cmap, DefaultColormap(d, root->scr));
        EXPECT_EQ(root->ncolor, 3);
        // Xvfb's black pixel is 0: black first, then white
        ASSERT_EQ(BlackPixel(d, root->scr), 0u);
        EXPECT_STREQ(root->cname + 32, "#000000000");
        EXPECT_STREQ(root->cname + 64, "#255255255");
        XColor c = root->color[2];
        XQueryColor(d, root->cmap, &c);
        EXPECT_EQ(c.red, 0xffff);
        EXPECT_EQ(c.green, 0xffff);

        // a panel on that visual gets the private colormap
        static Ktpanel p = {0, 0, 0, 50, 50, 0, 0, 0, 0, NULL, NULL, NULL,
                            (char *)"#255255255", NULL, NULL, 68};
        Ktcore *core = TKuopen(root, 0, &p);
        ASSERT_NE(core, nullptr);
        XWindowAttributes at;
        ASSERT_TRUE(XGetWindowAttributes(d, core->kit, &at));
        EXPECT_EQ(at.visual, root->vis);
        EXPECT_EQ(at.colormap, root->cmap);
        TKexit(root);
    }
    for (const char *v : {"default", "Plaid", "PseudoColor"}) {
        kt::EnvVar e("KTVISUAL", v);
        testing::internal::CaptureStdout();
        Ktroot *root = TKRinit((char *)name);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->vis, DefaultVisual(root->dis, root->scr)) << v;
        EXPECT_EQ(root->cmap, DefaultColormap(root->dis, root->scr)) << v;
        EXPECT_EQ(out, "") << v;
        TKexit(root);
    }
}

TEST(Display, MissingVisualFallsBackWithMessage)
{
    kt::display24();
    kt::EnvVar e("KTVISUAL", "PseudoColor");
    testing::internal::CaptureStdout();
    Ktroot *root = TKinit();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(out, "This server dose not suport \"PseudoColor\" visual.\n"
                   "Brevix use default colormap.\n");
    EXPECT_EQ(root->vis, DefaultVisual(root->dis, root->scr));
    EXPECT_EQ(root->cmap, DefaultColormap(root->dis, root->scr));
    TKexit(root);
}

// ---------------------------------------------------------------- X errors

const char kLog[] = "/tmp/bverr_log";

// The log path is shared by every process on the machine (and by the
// other builds' suites running at the same time): tests that use it hold
// an exclusive lock on the log's directory (a lock file of its own would
// be left there), move whatever is there aside and put it back.
class ErrorLog {
public:
    ErrorLog()
    {
        lock_ = open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ >= 0)
            flock(lock_, LOCK_EX);
        struct stat st;
        if (lstat(kLog, &st) == 0) {
            saved_ = std::string(kLog) + ".kept." + std::to_string(getpid());
            if (rename(kLog, saved_.c_str()) != 0)
                saved_.clear();
        }
    }
    ~ErrorLog()
    {
        clear();
        if (!saved_.empty())
            rename(saved_.c_str(), kLog);
        if (lock_ >= 0)
            close(lock_);
    }
    void clear()
    {
        struct stat st;
        if (lstat(kLog, &st) == 0) {
            if (S_ISDIR(st.st_mode))
                rmdir(kLog);
            else
                unlink(kLog);
        }
    }
private:
    int lock_ = -1;
    std::string saved_;
};

std::vector<XErrorEvent> seen;

int app_handler(Display *, XErrorEvent *e)
{
    seen.push_back(*e);
    return 0;
}

// Ask for the errors of a vanished window and of a bad drawable.
void bad_query_tree(Display *d, Window w)
{
    Window r, p, *ch = nullptr;
    unsigned n = 0;
    EXPECT_FALSE(XQueryTree(d, w, &r, &p, &ch, &n));
}

void bad_send_event(Display *d, Window w)
{
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.format = 32;
    XSendEvent(d, w, True, StructureNotifyMask, &ev);
    XSync(d, False);
}

void bad_drawable(Ktroot *root, Drawable bogus)
{
    XFillRectangle(root->dis, bogus, root->gc, 0, 0, 4, 4);
    XSync(root->dis, False);
}

// An id that names nothing on the server: a window made and destroyed.
Window vanished(Ktroot *root)
{
    Window w = XCreateSimpleWindow(root->dis, root->root, 0, 0, 5, 5, 0, 0, 0);
    XDestroyWindow(root->dis, w);
    XSync(root->dis, False);
    return w;
}

TEST(XErrors, VanishedWindowsAreSilentOthersLoggedAndPassedOn)
{
    ErrorLog guard;
    kt::display24();
    kt::EnvVar on("KTXERLOG", "on");
    Ktroot *root = TKinit();
    ASSERT_NE(root, nullptr);
    seen.clear();
    TKsetxerrorhandler(app_handler);
    Window gone = vanished(root);

    testing::internal::CaptureStderr();
    bad_query_tree(root->dis, gone);
    bad_send_event(root->dis, gone);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(err, "");
    struct stat st;
    EXPECT_NE(lstat(kLog, &st), 0) << "nothing may be logged for a vanished window";

    bad_drawable(root, gone);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error_code, BadDrawable);
    EXPECT_EQ(seen[0].request_code, X_PolyFillRectangle);
    EXPECT_EQ(seen[0].resourceid, gone);

    ASSERT_EQ(lstat(kLog, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string log = kt::read_file(kLog);
    char id[32];
    snprintf(id, sizeof id, "%lX", (unsigned long)gone);
    std::regex rec("Brevix X-Error log  '[0-9]{2,3}\\.[0-9]{2}\\.[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                   "\\(PID:" + std::to_string(getpid()) + "\\)\n"
                   "                    X Error: 9 major: 70 minor: 0 r-id: 0x" + id + "\n\n");
    EXPECT_TRUE(std::regex_match(log, rec)) << log;
    // the year is counted from 1900
    time_t now = time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    EXPECT_EQ(log.substr(20, std::to_string(tm.tm_year).size() + 1),
              "'" + std::to_string(tm.tm_year));

    // a second error appends
    bad_drawable(root, gone);
    EXPECT_EQ(kt::read_file(kLog).size(), 2 * log.size());

    // without KTXERLOG nothing is written, the handler still hears of it
    {
        kt::EnvVar off("KTXERLOG", "off");
        bad_drawable(root, gone);
    }
    EXPECT_EQ(kt::read_file(kLog).size(), 2 * log.size());
    EXPECT_EQ(seen.size(), 3u);

    TKexit(root);
}

// A log path that is not the user's own regular file is never written: a
// symbolic link is not followed, a FIFO does not block, a directory or
// another user's file is left alone; the record goes to standard error.
TEST(XErrors, LogFileIsNotFollowedOrTakenOver)
{
    ErrorLog guard;
    kt::display24();
    kt::EnvVar on("KTXERLOG", "on");
    Ktroot *root = TKinit();
    ASSERT_NE(root, nullptr);
    TKsetxerrorhandler(app_handler);
    Window gone = vanished(root);
    kt::TempDir tmp;

    struct Case {
        const char *what;
        std::function<void()> make;
        std::function<void()> check;
    };
    std::string target = tmp.file("target");
    std::vector<Case> cases = {
        {"dangling symlink", [&] { ASSERT_EQ(symlink(target.c_str(), kLog), 0); },
         [&] { EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link was followed"; }},
        {"symlink to a file",
         [&] {
             kt::write_file(target, "keep\n");
             ASSERT_EQ(symlink(target.c_str(), kLog), 0);
         },
         [&] { EXPECT_EQ(kt::read_file(target), "keep\n"); }},
        {"fifo", [&] { ASSERT_EQ(mkfifo(kLog, 0666), 0); }, [] {}},
        {"directory", [&] { ASSERT_EQ(mkdir(kLog, 0700), 0); }, [] {}},
    };
    if (geteuid() == 0) {
        cases.push_back({"another user's file",
                         [&] {
                             kt::write_file(kLog, "theirs\n");
                             ASSERT_EQ(chown(kLog, 65534, 65534), 0);
                             chmod(kLog, 0666);
                         },
                         [&] { EXPECT_EQ(kt::read_file(kLog), "theirs\n"); }});
    }
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        guard.clear();
        unlink(target.c_str());
        c.make();
        testing::internal::CaptureStderr();
        bad_drawable(root, gone);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Brevix X-Error log  '"), std::string::npos) << err;
        EXPECT_NE(err.find("X Error: 9 major: 70 minor: 0 r-id: 0x"), std::string::npos) << err;
        c.check();
    }
    guard.clear();
    TKexit(root);
}

// What a program does after an X error, seen from outside (the error
// handlers end the process, so a child program runs them): a handler that
// returns non-zero, and Xlib's own handler when the application set none,
// end it with a failure status; an ignored error does not reach the
// handler at all.
TEST(XErrors, EndOfProgramAfterAnError)
{
    const char *name = kt::display24();
    struct {
        const char *mode;
        int status;
        const char *has, *lacks;
    } cases[] = {{"xerror-exit", 1, "handler 9\n", "survived"},
                 {"xerror-default", 1, "BadDrawable", "survived"},
                 {"xerror-ignored", 0, "survived\n", "handler"}};
    for (auto &c : cases) {
        kt_core::Client p({c.mode}, {{"DISPLAY", name}, {"KTXERLOG", "off"}});
        ASSERT_TRUE(p.started());
        std::string out;
        EXPECT_EQ(p.finish(&out), c.status) << c.mode << ": " << out;
        EXPECT_NE(out.find(c.has), std::string::npos) << c.mode << ": " << out;
        EXPECT_EQ(out.find(c.lacks), std::string::npos) << c.mode << ": " << out;
    }
}

}  // namespace
