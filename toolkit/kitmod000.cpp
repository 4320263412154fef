/*
 * kitmod000.cpp - displays, panels, the title bar and icon window, and the
 * toolkit's X error handler.
 *
 * A display is opened by TKinit/TKRinit, which build its Ktroot and the
 * extension record Ktrootq kept on KTrootQ, and taken down by TKexit.
 * Panels are the toolkit's windows: opened by TKopen and friends, mapped
 * by kind (system dialogs grab the pointer behind a shield window, modal
 * dialogs lock the other panels), and closed by TKclose.  X errors go
 * through TKerrorhand, which ignores the errors of vanished windows and can
 * append a record to the log "/tmp/bverr_log".
 */
#include "kitmod.h"
#include "jpn.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

KIT_MODULE_VERSION(kitmod000, "Version 3.0.15-180731  Update '18.07.31");

#define KIT_DATA __attribute__((visibility("default")))

KIT_DATA CQcnt KTrootQ = {0, NULL, NULL};
KIT_DATA int KTerror = 0;
KIT_DATA XErrorHandler KTdeferr = NULL;
KIT_DATA XErrorHandler KTaplerr = NULL;

/* The no-entry sign of the lock and system-dialog cursors. */
static unsigned char stop_bits[] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x07, 0x00, 0x00, 0xfe, 0x3f, 0x00,
    0x80, 0xff, 0xff, 0x00, 0xc0, 0xff, 0xff, 0x01, 0xe0, 0xff, 0xff, 0x03,
    0xf0, 0xff, 0xff, 0x07, 0xf8, 0xff, 0xff, 0x0f, 0xf8, 0xff, 0xff, 0x0f,
    0xfc, 0xff, 0xff, 0x1f, 0xfc, 0xff, 0xff, 0x1f, 0xfc, 0xff, 0xff, 0x1f,
    0x1e, 0x00, 0x00, 0x3c, 0x1e, 0x00, 0x00, 0x3c, 0x1e, 0x00, 0x00, 0x3c,
    0x1e, 0x00, 0x00, 0x3c, 0x1e, 0x00, 0x00, 0x3c, 0x1e, 0x00, 0x00, 0x3c,
    0x1e, 0x00, 0x00, 0x3c, 0xfc, 0xff, 0xff, 0x1f, 0xfc, 0xff, 0xff, 0x1f,
    0xfc, 0xff, 0xff, 0x1f, 0xf8, 0xff, 0xff, 0x0f, 0xf8, 0xff, 0xff, 0x0f,
    0xf0, 0xff, 0xff, 0x07, 0xe0, 0xff, 0xff, 0x03, 0xc0, 0xff, 0xff, 0x01,
    0x80, 0xff, 0xff, 0x00, 0x00, 0xfe, 0x3f, 0x00, 0x00, 0xf0, 0x07, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
static unsigned char stopm_bits[] = {
    0x00, 0xf0, 0x07, 0x00, 0x00, 0xfe, 0x3f, 0x00, 0x80, 0xff, 0xff, 0x00,
    0xc0, 0xff, 0xff, 0x01, 0xe0, 0xff, 0xff, 0x03, 0xf0, 0xff, 0xff, 0x07,
    0xf8, 0xff, 0xff, 0x0f, 0xfc, 0xff, 0xff, 0x1f, 0xfc, 0xff, 0xff, 0x1f,
    0xfe, 0xff, 0xff, 0x3f, 0xfe, 0xff, 0xff, 0x3f, 0xfe, 0xff, 0xff, 0x3f,
    0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f,
    0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f,
    0xff, 0xff, 0xff, 0x7f, 0xfe, 0xff, 0xff, 0x3f, 0xfe, 0xff, 0xff, 0x3f,
    0xfe, 0xff, 0xff, 0x3f, 0xfc, 0xff, 0xff, 0x1f, 0xfc, 0xff, 0xff, 0x1f,
    0xf8, 0xff, 0xff, 0x0f, 0xf0, 0xff, 0xff, 0x07, 0xe0, 0xff, 0xff, 0x03,
    0xc0, 0xff, 0xff, 0x01, 0x80, 0xff, 0xff, 0x00, 0x00, 0xfe, 0x3f, 0x00,
    0x00, 0xf0, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,
};
static unsigned char stops_bits[] = {
    0x00, 0x00, 0xe0, 0x03, 0xf8, 0x0f, 0xfc, 0x1f, 0xfc, 0x1f, 0xfe, 0x3f,
    0x02, 0x20, 0x02, 0x20, 0x02, 0x20, 0xfe, 0x3f, 0xfc, 0x1f, 0xfc, 0x1f,
    0xf8, 0x0f, 0xe0, 0x03, 0x00, 0x00, 0x00, 0x00,
};
static unsigned char stopms_bits[] = {
    0xe0, 0x03, 0xf8, 0x0f, 0xfc, 0x1f, 0xfe, 0x3f, 0xfe, 0x3f, 0xff, 0x7f,
    0xff, 0x7f, 0xff, 0x7f, 0xff, 0x7f, 0xff, 0x7f, 0xfe, 0x3f, 0xfe, 0x3f,
    0xfc, 0x1f, 0xf8, 0x0f, 0xe0, 0x03, 0x00, 0x00,
};

KIT_DATA Ktbitmap KTstop = {1, 32, 32, 15, 15, (char *)stop_bits};
KIT_DATA Ktbitmap KTstopm = {1, 32, 32, 0, 0, (char *)stopm_bits};
KIT_DATA Ktbitmap KTstops = {1, 16, 16, 7, 7, (char *)stops_bits};
KIT_DATA Ktbitmap KTstopms = {1, 16, 16, 0, 0, (char *)stopms_bits};

namespace {

const char kErrorLog[] = "/tmp/bverr_log";

/* Cursor slots of the display's cache that this module fills. */
const int kLockCursor = 254;
const int kDialogCursor = 255;

/* The event selection of every panel window. */
const long kPanelEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                          EnterWindowMask | LeaveWindowMask | PointerMotionMask |
                          KeymapStateMask | ExposureMask | VisibilityChangeMask |
                          StructureNotifyMask | FocusChangeMask;

struct VendorName {
    const char *prefix;
    int id;
};

const VendorName kVendors[] = {
    {"MIT X Consortium", 0},
    {"Sony Corporation", 1},
    {"X11/NeWS - Sun Microsystems Inc.", 2},
    {"Sun Microsystems, Inc.", 2},
    {"Hewlett-Packard Company", 3},
    {"Solbourne Computer, Inc", 4},
    {"JAPAN COMPUTER CORP.", 5},
    {"C. ITOH Electronics", 6},
    {"C.Itoh Electronics", 6},
    {"DECWINDOWS (Compatibility String) Network Computing Devices Inc.", 7},
    {"MITSUBISHI ELECTRIC CORPORATION", 8},
    {"HITACHI-3050R", 10},
    {"HITACHI-3050", 10},
    {"OMRON Corporation", 11},
    {"International Business Machines", 12},
    {"NCR Corporation color VGA", 13},
    {"TOSHIBA Corp./SORD Computer Corp.", 14},
    {"Silicon Graphics", 15},
    {"Victor Data Systems Co., Ltd.", 16},
    {"TOSHIBA Corp. RTUX/386 X11R5", 17},
    {"Lynx Real-Time Systems", 18},
    {"NEC Corporation", 19},
    {"Tektronix, Inc.", 20},
    {"Metro Link Inc.", 21},
    {"Fujitsu Limited", 22},
    {"Xi Graphics", 23},
    {"The Santa Cruz Operation", 24},
    {"The XFree86 Project, Inc", 25},
    {"The X.Org Foundation", 25},
};

const int kVendorMax = 25;

bool streq(const char *a, const char *b)
{
    return a && strcmp(a, b) == 0;
}

/* A colour string that gives the window a background of its own. */
bool has_background(const char *bg)
{
    return bg && strcmp(bg, "back") != 0;
}

int kind_of(int type)
{
    return type % 100;
}

/* X wants window and pixmap sizes of 1 to 32767. */
unsigned int xsize(int v)
{
    return (unsigned int)kit::xside(v);
}

/*
 * Leading decimal number of a string, as a long clamped to the range of
 * int; false when the string does not start with one.
 */
bool leading_int(const char *s, const char **rest, int *out)
{
    if (!s)
        return false;
    errno = 0;
    char *end;
    long v = strtol(s, &end, 10);
    if (end == s)
        return false;
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
        v = v < 0 ? INT_MIN : INT_MAX;
    *out = (int)v;
    if (rest)
        *rest = end;
    return true;
}

/*
 * Vendor id of the server: KTVENDOR when set (its leading number, 0 when
 * it has none or is outside the table's ids), else the first entry of the
 * vendor table whose text begins the server's vendor string.
 */
int vendor_id(Display *dis)
{
    const char *vs = ServerVendor(dis);
    kit::trace("@@@ XServerVendor(%p)=%s\n", (void *)dis, vs ? vs : "(null)");
    kit::trace("@@@ XVendorRelease(%p)=%d\n", (void *)dis, VendorRelease(dis));
    int id = 0;
    const char *env = getenv("KTVENDOR");
    if (env) {
        if (!leading_int(env, NULL, &id) || id < 0 || id > kVendorMax)
            id = 0;
    } else if (vs) {
        for (const VendorName &v : kVendors) {
            if (strncmp(vs, v.prefix, strlen(v.prefix)) == 0) {
                kit::trace("@@@ vendor name \"%s\"\n", v.prefix);
                id = v.id;
                break;
            }
        }
    }
    kit::trace("@@@ vendor id %d\n", id);
    return id;
}

/* The request create_pixmap waits for, whether it failed, and the error
   handler that gets every other error meanwhile. */
unsigned long pixmap_serial;
bool pixmap_failed;
XErrorHandler pixmap_prev;

int pixmap_error(Display *dis, XErrorEvent *err)
{
    if (err->serial == pixmap_serial && err->request_code == X_CreatePixmap) {
        pixmap_failed = true;
        return 0;
    }
    return pixmap_prev ? pixmap_prev(dis, err) : 0;
}

/* Largest ratio between a side of the design screen and the same side of
   the real screen, either way: beyond it scaling would make panels larger
   than X can show, or of no size at all. */
const int kDesignRatioMax = 64;

/*
 * Design screen "%dx%d" from KTORIGINAL_ROOT for a screen of rw x rh; both
 * 0 unless both are >= 1 and within kDesignRatioMax of the screen's sides
 * (an absurd design screen is refused like a malformed one).
 */
void design_screen(Ktrootq *q, int rw, int rh)
{
    q->ORW = q->ORH = 0;
    const char *v = getenv("KTORIGINAL_ROOT");
    int w, h;
    const char *rest;
    if (!leading_int(v, &rest, &w) || *rest != 'x' || !leading_int(rest + 1, NULL, &h))
        return;
    if (w < 1 || h < 1)
        return;
    auto near = [](long design, long real) {
        return design * kDesignRatioMax >= real && real * kDesignRatioMax >= design;
    };
    if (!near(w, rw) || !near(h, rh)) {
        kit::trace("@@@ KTORIGINAL_ROOT %dx%d refused for a %dx%d screen\n", w, h, rw, rh);
        return;
    }
    q->ORW = w;
    q->ORH = h;
}

/*
 * A panel-like record that only carries the display, for colour look-ups
 * made before any panel exists.
 */
Ktcore display_core(Ktroot *root)
{
    Ktcore c;
    memset(&c, 0, sizeof c);
    c.root = root;
    c.dis = root->dis;
    c.scr = root->scr;
    c.cmap = root->cmap;
    c.gc = root->gc;
    c.ptn = root->ptn;
    c.fnt = root->fnt;
    return c;
}

/*
 * Visual and colormap of the display: KTVISUAL names a class; without it a
 * 2- to 4-bit screen prefers a static visual.  Another visual than the
 * default gets a private colormap with white and black allocated through
 * the colour cache; otherwise the default colormap and cache entries 1 and
 * 2 for black and white.
 */
void choose_visual(Ktroot *root)
{
    static const char *const classes[] = {"StaticGray", "GrayScale", "StaticColor",
                                          "PseudoColor", "TrueColor", "DirectColor"};
    Display *dis = root->dis;
    Visual *def = DefaultVisual(dis, root->scr);
    Visual *found = NULL;
    const char *kv = getenv("KTVISUAL");
    int want = -1;
    bool loud = false;

    if (kv) {
        if (strcmp(kv, "default") != 0) {
            want = def->c_class;
            for (int i = 0; i < 6; i++)
                if (strcmp(kv, classes[i]) == 0)
                    want = i;
            if (want == def->c_class)
                want = -1;
            loud = true;
        }
    } else if (root->dep >= 2 && root->dep <= 4) {
        want = def->c_class == GrayScale ? StaticGray
             : def->c_class == PseudoColor ? StaticColor
             : def->c_class;
    }
    if (want >= 0) {
        XVisualInfo tmpl;
        memset(&tmpl, 0, sizeof tmpl);
        tmpl.screen = root->scr;
        tmpl.depth = root->dep;
        tmpl.c_class = want;
        int n = 0;
        XVisualInfo *list = XGetVisualInfo(dis, VisualScreenMask | VisualDepthMask | VisualClassMask,
                                           &tmpl, &n);
        if (list && n > 0)
            found = list[0].visual;
        if (list)
            XFree(list);
        if (!found && loud) {
            printf("This server dose not suport \"%s\" visual.\n", kv);
            printf("Brevix use default colormap.\n");
            fflush(stdout);
        }
    }

    if (found && found != def) {
        root->vis = found;
        root->cmap = XCreateColormap(dis, root->root, found, AllocNone);
        Ktcore c = display_core(root);
        if (BlackPixel(dis, root->scr) != 0) {
            TKgetcolor(&c, (char *)"#255255255");
            TKgetcolor(&c, (char *)"#000000000");
        } else {
            TKgetcolor(&c, (char *)"#000000000");
            TKgetcolor(&c, (char *)"#255255255");
        }
        return;
    }
    root->vis = def;
    root->cmap = DefaultColormap(dis, root->scr);
    strcpy(root->cname + 32, "#000000000");
    root->color[1].pixel = BlackPixel(dis, root->scr);
    strcpy(root->cname + 64, "#255255255");
    root->color[2].pixel = WhitePixel(dis, root->scr);
    XQueryColors(dis, root->cmap, &root->color[1], 2);
    root->ncolor = 3;
}

/*
 * Fill a drawable of the panel's display with the panel's background
 * colour (black when it has none).  Uses a scratch GC so that the shared
 * GC and its mirror are not disturbed.
 */
void fill_background(Ktcore *core, Drawable d, int w, int h)
{
    XGCValues v;
    v.function = GXcopy;
    v.fill_style = FillSolid;
    v.foreground = has_background(core->bg) ? TKgetcolor(core, core->bg)
                                            : BlackPixel(core->dis, core->scr);
    GC gc = XCreateGC(core->dis, d, GCFunction | GCFillStyle | GCForeground, &v);
    XFillRectangle(core->dis, d, gc, 0, 0, xsize(w), xsize(h));
    XFreeGC(core->dis, gc);
}

/*
 * The lock cursor (slot 254) or the system-dialog cursor (slot 255) of a
 * display, made on first use from the no-entry bitmaps: foreground red,
 * background white (the lock cursor) or the screen's white pixel (the
 * dialog cursor).  The small images serve vendor 18.
 */
Cursor stop_cursor(Ktcore *core, int slot)
{
    Ktroot *root = core->root;
    Ktrootq *q = root->id;
    if (q->fcur[slot])
        return q->fcur[slot];
    bool small = q->vendor == 18;
    const Ktbitmap &fb = small ? KTstops : KTstop;
    const Ktbitmap &mb = small ? KTstopms : KTstopm;
    XColor fg, bg;
    memset(&fg, 0, sizeof fg);
    memset(&bg, 0, sizeof bg);
    fg.pixel = TKgetcolor(core, (char *)"#255000000");
    bg.pixel = slot == kDialogCursor ? WhitePixel(root->dis, root->scr)
                                     : TKgetcolor(core, (char *)"#255255255");
    XQueryColor(root->dis, root->cmap, &fg);
    XQueryColor(root->dis, root->cmap, &bg);
    Pixmap src = XCreateBitmapFromData(root->dis, root->root, fb.data, fb.w, fb.h);
    Pixmap msk = XCreateBitmapFromData(root->dis, root->root, mb.data, mb.w, mb.h);
    Cursor c = XCreatePixmapCursor(root->dis, src, msk, &fg, &bg, fb.hx, fb.hy);
    XFreePixmap(root->dis, src);
    XFreePixmap(root->dis, msk);
    q->fcur[slot] = c;
    return c;
}

/* Put the lock cursor on a panel (its user cursor stays in ucursor). */
void lock_cursor(Ktcore *core)
{
    Cursor c = stop_cursor(core, kLockCursor);
    if (core->cur != c && core->cur != core->inf->ucursor)
        TKFreeCursor(core->root, core->cur);
    core->cur = c;
    if (TKviewable(core->dis, core->kit))
        XDefineCursor(core->dis, core->kit, c);
}

/* Is w the window of a panel of this display? */
bool panel_window(Ktroot *root, Window w)
{
    for (QID e = root->panel.top; e; e = e->fore) {
        Ktcore *c = ((KtpanQ *)e)->core;
        if (c->kit == w)
            return true;
    }
    return false;
}

/* Free whatever objects are still entered in a panel, last to first. */
void unregister_objects(Ktcore *core)
{
    while (core->data.end) {
        KtobjQ *e = (KtobjQ *)core->data.end;
        Ktobj *obj = e->obj;
        KtobjQ *r = TKobjfree(core, obj);
        if (r) {
            free(r);
        } else {
            /* the registry refused it: take the element out all the same */
            CQdeq(&core->data, (QID)e);
            if (obj && obj->id == (QID)e)
                obj->id = NULL;
            free(e);
        }
    }
}

/* Free the title-bar button records of a panel (already unregistered). */
void free_title(Ktcore *core)
{
    free(core->titl.clos);
    free(core->titl.titl);
    free(core->titl.icon);
    core->titl.clos = core->titl.titl = core->titl.icon = NULL;
}

/*
 * Give a title-bar button a fresh place: its object element goes to the
 * head of the object list and its hit area is made again at the tail of
 * the hit-area list, so that it is drawn first and tried last.
 */
void title_to_front(Ktcore *core, Ktobj *obj)
{
    if (!obj || !obj->id || obj->id->cont != &core->data)
        return;
    Ktbutn *b = (Ktbutn *)obj;
    KtobjQ *old = (KtobjQ *)CQdeq(&core->data, obj->id);
    free(old);
    KtobjQ *e = (KtobjQ *)CQenq(&core->data, NULL, sizeof(KtobjQ));
    e->obj = obj;
    obj->id = (QID)e;
    if (b->event && ((QID)b->event)->cont == &core->evpt) {
        CQdeq(&core->evpt, (QID)b->event);
        free(b->event);
    }
    Ktevbt *ev = (Ktevbt *)CQenq(&core->evpt, CQTAIL, sizeof(Ktevbt));
    ev->type = 11;
    ev->x = b->x;
    ev->y = b->y;
    ev->w = b->w;
    ev->h = b->h;
    ev->butn = b;
    b->event = ev;
}

/* Write the whole buffer; false on any failure. */
bool write_all(int fd, const char *p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= (size_t)w;
    }
    return true;
}

}  // namespace

/* ------------------------------------------------------------------ */
/* X errors                                                            */
/* ------------------------------------------------------------------ */

/*
 * TKxerrlog --
 *      Append one record for the error to "/tmp/bverr_log": a header line
 *      with the local time and the process id, a line with the error code,
 *      the request codes and the resource id, and an empty line.  The file
 *      is opened without following a symbolic link, created private to the
 *      user, and used only when it is a regular file the user owns; in any
 *      other case the record goes to standard error.
 */
void TKxerrlog(Display *dis, XErrorEvent *err)
{
    (void)dis;
    if (!err)
        return;
    time_t now = time(NULL);
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    localtime_r(&now, &tm);
    char rec[320];
    int n = snprintf(rec, sizeof rec,
                     "Brevix X-Error log  '%02d.%02d.%02d %02d:%02d:%02d (PID:%d)\n"
                     "                    X Error: %d major: %d minor: %d r-id: 0x%lX\n"
                     "\n",
                     tm.tm_year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                     (int)getpid(), err->error_code, err->request_code, err->minor_code,
                     (unsigned long)err->resourceid);
    if (n < 0)
        return;
    size_t len = (size_t)n < sizeof rec ? (size_t)n : sizeof rec - 1;

    int fd = open(kErrorLog, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0600);
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
            bool ok = write_all(fd, rec, len);
            close(fd);
            if (ok)
                return;
        } else {
            close(fd);
        }
    }
    fflush(stderr);
    write_all(2, rec, len);
}

/*
 * TKerrorhand --
 *      The toolkit's X error handler.  Errors with code 0 and BadWindow
 *      from QueryTree or SendEvent (windows checked or messaged after they
 *      vanished) are ignored.  Any other error is logged when KTXERLOG is
 *      "on" and passed to the application's handler, or else to the handler
 *      that was installed before the toolkit's; when that handler returns
 *      non-zero the program ends with a failure status.  Returns 0; a call
 *      without a connection or an error does nothing.
 */
int TKerrorhand(Display *dis, XErrorEvent *err)
{
    if (!dis || !err)
        return 0;
    if (err->error_code == 0)
        return 0;
    if (err->error_code == BadWindow &&
        (err->request_code == X_QueryTree || err->request_code == X_SendEvent))
        return 0;
    if (streq(getenv("KTXERLOG"), "on"))
        TKxerrlog(dis, err);
    XErrorHandler h = KTaplerr ? KTaplerr : KTdeferr;
    if (h && h != TKerrorhand && h(dis, err) != 0)
        exit(1);
    return 0;
}

/*
 * TKsetxerrorhandler --
 *      Set the application's X error handler; NULL removes it.
 */
void TKsetxerrorhandler(XErrorHandler handler)
{
    KTaplerr = handler;
}

namespace kit {

/*
 * kit::create_pixmap --
 *      XCreatePixmap that waits for the server's answer: a pixmap too large
 *      for the server's memory gives 0 instead of an X error, which the
 *      usual handler turns into the end of the program.  Other errors that
 *      arrive meanwhile go to the installed handler as usual.
 */
Pixmap create_pixmap(Display *dis, Drawable d, int w, int h, int depth)
{
    pixmap_prev = XSetErrorHandler(pixmap_error);
    pixmap_serial = NextRequest(dis);
    pixmap_failed = false;
    Pixmap p = XCreatePixmap(dis, d, (unsigned)xside(w), (unsigned)xside(h), (unsigned)depth);
    XSync(dis, False);
    XSetErrorHandler(pixmap_prev);
    pixmap_prev = NULL;
    return pixmap_failed ? 0 : p;
}

void install_error_handler()
{
    XErrorHandler prev = XSetErrorHandler(TKerrorhand);
    if (!KTdeferr && prev != TKerrorhand)
        KTdeferr = prev;
}

}  // namespace kit

/* ------------------------------------------------------------------ */
/* Displays                                                            */
/* ------------------------------------------------------------------ */

/*
 * TKinit, TKRinit --
 *      Open the display named by DISPLAY (TKinit) or by name, and build its
 *      root.  Prints "### Can't open display" and returns NULL when the
 *      display cannot be opened; nothing is allocated then.
 */
Ktroot *TKRinit(char *name)
{
    Display *dis = XOpenDisplay(name);
    if (!dis) {
        printf("### Can't open display\n");
        fflush(stdout);
        return NULL;
    }
    return TKenv(dis);
}

Ktroot *TKinit(void)
{
    return TKRinit(NULL);
}

/*
 * TKenv --
 *      Build the root of an open connection: X error handler, environment
 *      switches, vendor id, screen data, the shared GC, the colour cache,
 *      visual and colormap, stipples, the Japanese status control (opening
 *      the Wnn buffer now when KTWNNINI is "on"), the extension record on
 *      KTrootQ, fonts, key map and input method.  NULL only without a
 *      connection.
 */
Ktroot *TKenv(Display *dis)
{
    if (!dis)
        return NULL;
    kit::install_error_handler();
    KTerror = 0;
    Ktroot *root = (Ktroot *)TKmalloc(sizeof(Ktroot));
    root->dis = dis;
    /* the atoms every panel uses, in one round trip; Xlib keeps them for
       the panels' own look-ups */
    {
        char *names[] = {(char *)"_ZRN_MESSAGE", (char *)"WM_PROTOCOLS",
                         (char *)"WM_DELETE_UNKNOWN", (char *)"WM_DELETE_WINDOW",
                         (char *)"WM_SAVE_YOURSELF", (char *)"_ZRN_MESSAGE_QUEUE"};
        Atom atoms[6];
        XInternAtoms(dis, names, 6, False, atoms);
    }
    TKdefget(root);
    int vendor = vendor_id(dis);

    root->scr = DefaultScreen(dis);
    root->root = RootWindow(dis, root->scr);
    root->rw = DisplayWidth(dis, root->scr);
    root->rh = DisplayHeight(dis, root->scr);
    root->vis = DefaultVisual(dis, root->scr);
    root->dep = DefaultDepth(dis, root->scr);

    kit::gc_create(root);
    kit::colour_cache_create(root);

    /*
     * The extension record goes on KTrootQ now: the colour look-ups of the
     * visual choice below already treat the root as an open display.
     */
    Ktrootq *q = (Ktrootq *)CQenq(&KTrootQ, CQTAIL, sizeof(Ktrootq));
    q->root = root;
    q->fd = ConnectionNumber(dis);
    q->vendor = vendor;
    design_screen(q, root->rw, root->rh);
    CQini(&q->label);
    CQini(&q->index);
    CQini(&q->sbrpt);
    root->id = q;

    choose_visual(root);

    root->ptn = (Pixmap *)TKmalloc(16 * sizeof(Pixmap));
    for (int i = 0; i < 16 && Ktpatn[i]; i++)
        root->ptn[i] = XCreateBitmapFromData(dis, root->root, Ktpatn[i], 16, 16);

    CQini(&root->panel);

    Ktjscnt *j = (Ktjscnt *)TKmalloc(sizeof(Ktjscnt));
    j->x = j->y = j->w = -1;
    j->rx = j->ry = j->rw = j->rh = -1;
    root->jct = j;
    if (streq(getenv("KTWNNINI"), "on")) {
        j->wbuf = TKjpn_open(NULL);
        if (!j->wbuf) {
            printf("### Wnn open error !!\n");
            fflush(stdout);
        }
    }

    TKfontload(root);
    TKkeyload(root);
    root->xim = TKximinit(root);
    return root;
}

/*
 * TKchkroot --
 *      1 when root is an open display (on KTrootQ), else 0.
 */
int TKchkroot(Ktroot *root)
{
    if (!root)
        return 0;
    for (QID e = KTrootQ.top; e; e = e->fore)
        if (((Ktrootq *)e)->root == root)
            return 1;
    return 0;
}

/*
 * TKvendor --
 *      The X server vendor id of an open display, 0 for anything else.
 */
int TKvendor(Ktroot *root)
{
    if (!TKchkroot(root))
        return 0;
    return root->id->vendor;
}

namespace {

/* Dispatches in progress, and what waits for the outermost to end. */
int dispatch_depth = 0;
std::vector<void *> *kept_records = NULL;

}  // namespace

namespace kit {

void dispatch_enter()
{
    dispatch_depth++;
}

/*
 * dispatch_leave --
 *      End one dispatch; when it was the outermost, free the records kept
 *      by free_after_dispatch.
 */
void dispatch_leave()
{
    if (dispatch_depth > 0)
        dispatch_depth--;
    if (dispatch_depth > 0 || !kept_records)
        return;
    std::vector<void *> *v = kept_records;
    kept_records = NULL;
    for (void *p : *v)
        free(p);
    delete v;
}

/*
 * free_after_dispatch --
 *      Free p now when no dispatch is in progress, else when the outermost
 *      dispatch ends.
 */
void free_after_dispatch(void *p)
{
    if (!p)
        return;
    if (dispatch_depth <= 0) {
        free(p);
        return;
    }
    if (!kept_records)
        kept_records = new std::vector<void *>;
    kept_records->push_back(p);
}

}  // namespace kit

/*
 * TKexit --
 *      Close every panel of the display (last opened first) and free
 *      everything of it; closes the connection.  Nothing for a root that is
 *      not open, so a second call on the same root does nothing.  The
 *      display's timer ends first (taking back its ticks not yet read), so
 *      that the payloads of all unread messages can be released; payloads
 *      this program sent that nobody took within kit::kPayloadGrace seconds
 *      are removed too.  Called from a callback, the records the event
 *      loop is dispatching through (panels, root) are freed when the
 *      dispatch returns.
 */
void TKexit(Ktroot *root)
{
    if (!TKchkroot(root))
        return;
    Display *dis = root->dis;
    Ktrootq *q = root->id;

    while (root->panel.end) {
        KtpanQ *e = (KtpanQ *)root->panel.end;
        Ktcore *core = e->core;
        TKclose(core);
        CQdeq(&root->panel, (QID)e);
        kit::free_after_dispatch(core);
        free(e);
    }

    /* the timer first, so that no tick arrives after the messages below
       have been drained */
    if (q->timer)
        kit::timer_shutdown(q->timer);
    q->timer = 0;

    /* what the server holds for us now is read too, so that no payload of
       an unread message is left behind */
    XSync(dis, False);
    XEvent ev;
    while (XCheckTypedEvent(dis, ClientMessage, &ev))
        TKmsgfree(dis, &ev.xclient);
    /* and payloads this program sent that no receiver could take */
    kit::sweep_payloads(kit::kPayloadGrace);
    /* the display's payload queue goes with what is left in it */
    kit::drop_queue(dis);

    if (root->jct && root->jct->wbuf && root->jct->wbuf != (struct wnn_buf *)-1)
        TKjpn_close(root->jct->wbuf);
    if (root->xim)
        TKximdelete(root, root->xim);
    kit::im_close(root);

    if (root->ptn)
        for (int i = 0; i < 16 && root->ptn[i]; i++)
            XFreePixmap(dis, root->ptn[i]);
    if (root->fnt) {
        for (int i = 0; i < 256; i++) {
            Ktfinf *f = &root->fnt[i];
            if (f->finf)
                XFreeFont(dis, f->finf);
            else if (f->fid)
                XUnloadFont(dis, f->fid);
            free(f->name);
        }
    }
    if (root->dep == 4)
        XFreeColormap(dis, root->cmap);

    XFreeGC(dis, root->gc);
    free(root->color);
    free(root->cname);
    kit::colour_cache_forget(root);
    free(root->ptn);
    free(root->fnt);
    free(root->val);
    free(root->jct);
    free(root->key);
    TKindexfree(root);

    CQdeq(&KTrootQ, (QID)q);
    for (QID e; (e = CQdeq(&q->label, NULL)) != NULL;)
        free(e);
    for (QID e; (e = CQdeq(&q->sbrpt, NULL)) != NULL;)
        free(e);
    for (int i = 0; i < 256; i++)
        if (q->fcur[i])
            XFreeCursor(dis, q->fcur[i]);
    kit::free_after_dispatch(q);

    XSetCloseDownMode(dis, DestroyAll);
    XCloseDisplay(dis);
    kit::free_after_dispatch(root);
}

void TKquit(Ktroot *root)
{
    TKexit(root);
}

/*
 * TKRexit --
 *      TKexit for every open display, in opening order.
 */
void TKRexit(void)
{
    while (KTrootQ.top)
        TKexit(((Ktrootq *)KTrootQ.top)->root);
}

/* ------------------------------------------------------------------ */
/* Title bar and icon window                                           */
/* ------------------------------------------------------------------ */

namespace {

/* Where the default panel icon is installed. */
#ifndef KIT_ICON_FILE
#ifdef KIT_LIBDIR
#define KIT_ICON_FILE KIT_LIBDIR "/icon"
#else
#define KIT_ICON_FILE "/usr/lib/KITWIN/icon"
#endif
#endif

char kTitleLight[] = "#255255255";
char kTitleDark[] = "#084084084";
char kTitleText[] = "#000000000";
char kOutlineWhite[] = "#255255255";
char kOutlineBlack[] = "#000000000";

typedef int (*ButtonCallback)(Ktcore *, Ktbutn *, int, int, int, int);

/* TKend and TKicon read only the first three of the callback arguments;
   the calling convention lets them stand in the six-argument slot. */
ButtonCallback as_callback(int (*fn)(Ktcore *, Ktbutn *, int))
{
    return (ButtonCallback)(void (*)(void))fn;
}

/* Height of the title bar: font slot 0 and 6 pixels. */
int title_height(Ktcore *core)
{
    Ktfinf *f = core->fnt ? core->fnt : (core->root ? core->root->fnt : NULL);
    return (f ? f[0].h : 0) + 6;
}

Ktbutn *title_button(Ktcore *core, int x, int w, int font, char *sym, char *tl, char *sc,
                     ButtonCallback on)
{
    Ktbutn *b = (Ktbutn *)TKmalloc(sizeof(Ktbutn));
    b->hed.type = 711;
    b->hed.flag = 269;
    b->x = x;
    b->y = 0;
    b->w = w;
    b->h = title_height(core);
    b->wh = 2;
    b->font = font;
    b->sym = sym;
    b->pc1 = b->pc2 = tl;
    b->hc1 = kTitleLight;
    b->hc2 = kTitleDark;
    b->sc1 = b->sc2 = sc;
    b->subon = on;
    return b;
}

/* The two motion areas of a title-bar drag and the panel they are in;
   one drag runs at a time. */
Ktmove *drag_size = NULL;
Ktmove *drag_move = NULL;

/* Take a drag area out of whichever open panel still holds it, free it. */
void drop_drag_area(Ktmove **slot)
{
    Ktmove *m = *slot;
    if (!m)
        return;
    if (m->hed.id && TKrobjchk((Ktobj *)m)) {
        for (QID r = KTrootQ.top; r; r = r->fore) {
            Ktroot *root = ((Ktrootq *)r)->root;
            for (QID p = root ? root->panel.top : NULL; p; p = p->fore) {
                Ktcore *c = ((KtpanQ *)p)->core;
                if (TKobjchk(c, (Ktobj *)m))
                    TKdelete(c, 0, m);
            }
        }
    }
    free(m);
    *slot = NULL;
}

Ktmove *drag_area(Ktroot *root, int mask, int (*sub)(Ktcore *, int, int, Ktmove *))
{
    Ktmove *m = (Ktmove *)TKmalloc(sizeof(Ktmove));
    m->hed.type = KOMOVE;
    m->hed.flag = 261;
    m->mask = mask;
    m->x = -root->rw;
    m->y = -root->rh;
    m->w = root->rw + 32767;
    m->h = root->rh + 32767;
    m->sub = sub;
    return m;
}

/* Draw (or, drawn again, remove) the drag outline on the root window:
   XOR of white or black, whichever is not pixel 0, over every window. */
void drag_outline(Ktcore *core)
{
    Ktinf *inf = core->inf;
    Ktroot *root = core->root;
    char *c = BlackPixel(core->dis, root->scr) != 0 ? kOutlineBlack : kOutlineWhite;
    TKfunctionset(core, GXxor);
    TKpatternset(core, 0);
    TKcolorset(core, c, c);
    XSetSubwindowMode(core->dis, core->gc, IncludeInferiors);
    int w = inf->ww + 2 * inf->bw - 1, h = inf->wh + 2 * inf->bw - 1;
    XDrawRectangle(core->dis, root->root, core->gc, inf->wx - inf->bw, inf->wy - inf->bw,
                   (unsigned)(w < 0 ? 0 : w), (unsigned)(h < 0 ? 0 : h));
    XSetSubwindowMode(core->dis, core->gc, ClipByChildren);
    TKfunctionset(core, GXcopy);
}

/* Position of the window's inside on the screen, and its size. */
bool window_inside(Ktcore *core, int *x, int *y, int *w, int *h, int *bw)
{
    Window r = 0;
    int gx = 0, gy = 0;
    unsigned int gw = 0, gh = 0, gb = 0, gd = 0;
    TKGetGeometry(core->dis, core->kit, &r, &gx, &gy, &gw, &gh, &gb, &gd);
    if (r == 0)
        return false;
    *x = gx + (int)gb;
    *y = gy + (int)gb;
    *w = (int)gw;
    *h = (int)gh;
    if (bw)
        *bw = (int)gb;
    return true;
}

}  // namespace

/*
 * TKtitle --
 *      Make and enter the title-bar buttons of a panel of kind 0, 1, 2, -1
 *      or -2 as its description asks: close button (fle, not for pop-ups),
 *      iconify button (fli, kind 0 only) and title button (flt), each as
 *      high as font slot 0 plus 6.  They are kept in core->titl.
 */
void TKtitle(Ktcore *core, Ktpanel *panel)
{
    if (!core || !panel)
        return;
    int kind = kind_of(core->type);
    if (kind != 0 && kind != 1 && kind != 2 && kind != -1 && kind != -2)
        return;
    int th = title_height(core);
    Ktbutn *clos = NULL, *icon = NULL, *titl = NULL;
    if (panel->fle && kind != -1)
        clos = title_button(core, 0, th, -4, NULL, panel->tl, kTitleDark, as_callback(TKend));
    if (kind == 0 && panel->fli)
        icon = title_button(core, core->ww - th, th, -3, NULL, panel->tl, kTitleDark,
                            as_callback(TKicon));
    if (panel->flt) {
        int x = clos ? th : 0;
        int w = core->ww - (clos ? th : 0) - (icon ? th : 0);
        titl = title_button(core, x, w, 0, panel->title, panel->tl, kTitleText, TKtbar);
    }
    core->titl.clos = (Ktobj *)clos;
    core->titl.icon = (Ktobj *)icon;
    core->titl.titl = (Ktobj *)titl;
    if (clos)
        TKentry(core, 0, clos);
    if (icon)
        TKentry(core, 0, icon);
    if (titl)
        TKentry(core, 0, titl);
}

/*
 * TKiconmk --
 *      Make the toolkit icon window of a kind-0 panel from the image file
 *      isym (NULL: the installed default icon): at ix, iy in mode 1, else
 *      at the panel's top right corner, held on the screen.  When the
 *      image cannot be read, isym becomes NULL and the panel has no icon
 *      window (core->ico 0).  The window is created unmapped.
 */
void TKiconmk(int mode, Ktcore *core, Ktpanel *panel, int ix, int iy)
{
    if (!core)
        return;
    core->ico = 0;
    if (!panel || kind_of(core->type) != 0 || !core->root)
        return;
    Ktroot *root = core->root;
    Display *dis = core->dis;
    int w = 0, h = 0;
    Ktim *im = TKmkimag(core, panel->isym ? panel->isym : (char *)KIT_ICON_FILE, 0, &w, &h);
    if (!im || w <= 0 || h <= 0) {
        if (im)
            TKdelimag(core, im);
        panel->isym = NULL;
        return;
    }
    int x, y;
    if (mode == 1) {
        x = ix;
        y = iy;
    } else {
        x = core->wx + core->ww - w;
        y = core->wy;
    }
    if (x > root->rw - w)
        x = root->rw - w;
    if (x < 0)
        x = 0;
    if (y > root->rh - h)
        y = root->rh - h;
    if (y < 0)
        y = 0;

    int depth = DefaultDepth(dis, root->scr);
    GC dgc = DefaultGC(dis, root->scr);
    Pixmap pm = kit::create_pixmap(dis, root->root, w, h, depth);
    if (!pm) {
        TKdelimag(core, im);
        panel->isym = NULL;
        return;
    }
    if (im->type == 0 && im->pix) {
        XCopyPlane(dis, im->pix, pm, dgc, 0, 0, (unsigned)w, (unsigned)h, 0, 0, 1);
    } else if (im->type != 0 && im->imag &&
               (im->imag->format == XYBitmap || im->imag->depth == depth)) {
        XPutImage(dis, pm, dgc, im->imag, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
    } else {
        /* an image of another visual's depth cannot be shown: a white icon */
        XGCValues v;
        v.foreground = WhitePixel(dis, root->scr);
        GC g = XCreateGC(dis, pm, GCForeground, &v);
        XFillRectangle(dis, pm, g, 0, 0, (unsigned)w, (unsigned)h);
        XFreeGC(dis, g);
    }
    TKdelimag(core, im);

    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    a.override_redirect = True;
    a.border_pixel = BlackPixel(dis, root->scr);
    a.background_pixmap = pm;
    a.cursor = TKCreateFontCursor(root, 152);
    a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                   EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask |
                   StructureNotifyMask | ResizeRedirectMask;
    unsigned long am = CWOverrideRedirect | CWBorderPixel | CWBackPixmap | CWEventMask;
    if (a.cursor)
        am |= CWCursor;
    core->ico = XCreateWindow(dis, root->root, x, y, (unsigned)w, (unsigned)h, 2, CopyFromParent,
                              InputOutput, CopyFromParent, am, &a);
    XFreePixmap(dis, pm);
    core->ix = x;
    core->iy = y;
    core->iw = w;
    core->ih = h;
}

/*
 * TKend --
 *      Press callback of the close button: at the release the panel's
 *      close callback is asked, and the panel is closed unless it returns
 *      non-zero.  The close callback's result, else 0.
 */
int TKend(Ktcore *core, Ktbutn *butn, int event)
{
    (void)butn;
    if (!core || event != ButtonRelease)
        return 0;
    int (*esub)(Ktcore *) = core->esub;
    int r = esub ? esub(core) : 0;
    if (r == 0)
        TKclose(core);
    return r;
}

/*
 * TKicon --
 *      Press callback of the iconify button: at the release the button is
 *      drawn released and the panel iconified.  Always 0.
 */
int TKicon(Ktcore *core, Ktbutn *butn, int event)
{
    if (!core || event != ButtonRelease)
        return 0;
    if (butn) {
        butn->flg = 0;
        TKbutn(core, 2, butn);
    }
    TKiconning(core, 1);
    return 0;
}

/*
 * TKtbar --
 *      Press callback of the title button.  A press starts a drag: an
 *      outline of the window is drawn on the screen and motion areas over
 *      the whole plane follow the pointer (button 1, 4, 5 move; button 2
 *      resizes when the panel's flt is 1).  The release removes them and
 *      either raises (buttons 1, 4, 5) or lowers (button 3, not for
 *      dialogs and pop-ups) the window when the outline stayed within 4
 *      pixels, or moves and resizes the window to the outline and stores
 *      the outline as the panel's geometry (after a click the stored
 *      geometry stays the window's).  Button 3 does nothing while
 *      KTnolower is 1.  Always 0.
 */
int TKtbar(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    if (!core || !core->inf || !core->root)
        return 0;
    if (mask == 1024 && KTnolower == 1)
        return 0;
    Ktinf *inf = core->inf;
    Ktroot *root = core->root;
    if (type == ButtonPress) {
        int wx, wy, ww, wh, bw;
        if (!window_inside(core, &wx, &wy, &ww, &wh, &bw))
            return 0;
        drop_drag_area(&drag_size);
        drop_drag_area(&drag_move);
        inf->wx = wx;
        inf->wy = wy;
        inf->ww = ww;
        inf->wh = wh;
        inf->bw = bw;
        inf->ox = x;
        inf->oy = y;
        inf->bx = x > ww / 2 ? 0 : ww;
        inf->by = 0;
        inf->fram = 0;
        drag_outline(core);
        if (inf->flt == 1) {
            drag_size = drag_area(root, Button2Mask, TKtsiz);
            TKentry(core, 0, drag_size);
        }
        drag_move = drag_area(root, Button1Mask | Button4Mask | Button5Mask, TKtmov);
        TKentry(core, 0, drag_move);
        XFlush(core->dis);
        return 0;
    }

    /* the release: only after a press that started a drag here */
    bool mine = (drag_move && TKobjchk(core, (Ktobj *)drag_move)) ||
                (drag_size && TKobjchk(core, (Ktobj *)drag_size));
    if (!mine)
        return 0;
    drop_drag_area(&drag_size);
    drop_drag_area(&drag_move);
    drag_outline(core);
    if (butn)
        TKbutn(core, 2, butn);

    int nx = inf->wx - inf->bw, ny = inf->wy - inf->bw;
    int nw = inf->ww, nh = inf->wh;
    if (abs(nx - core->wx) <= 4 && abs(ny - core->wy) <= 4 && abs(nw - core->ww) <= 4 &&
        abs(nh - core->wh) <= 4) {
        if (mask == 256 || mask == 2048 || mask == 4096)
            XRaiseWindow(core->dis, core->kit);
        else if (mask == 1024 && core->type != 1 && core->type != 2 && core->type != -1)
            XLowerWindow(core->dis, core->kit);
    } else {
        int th = title_height(core);
        Ktbutn *clos = (Ktbutn *)core->titl.clos, *icon = (Ktbutn *)core->titl.icon;
        Ktbutn *titl = (Ktbutn *)core->titl.titl;
        int minw = th + (clos ? th : 0) + (icon ? th : 0);
        if (nw < minw)
            nw = minw;
        if (nh < th)
            nh = th;
        if (titl) {
            titl->w = nw - (clos ? th : 0) - (icon ? th : 0);
            if (titl->event)
                titl->event->w = titl->w;
        }
        if (icon) {
            icon->x = nw - th;
            if (icon->event)
                icon->event->x = icon->x;
        }
        XMoveResizeWindow(core->dis, core->kit, nx, ny, (unsigned)nw, (unsigned)nh);
        if (nw != core->ww || nh != core->wh) {
            core->ww = nw;
            core->wh = nh;
            TKchsize(core, nw, nh);
            inf->flsz = 1;
        }
        /* a click leaves the window, so the stored geometry stays its own */
        core->wx = nx;
        core->wy = ny;
        core->ww = nw;
        core->wh = nh;
    }
    XFlush(core->dis);
    return 0;
}

/*
 * TKtmov --
 *      Motion callback of a title-bar move: the outline follows the
 *      pointer.  Always 0.
 */
int TKtmov(Ktcore *core, int x, int y, Ktmove *move)
{
    (void)move;
    if (!core || !core->inf || !core->root)
        return 0;
    Ktinf *inf = core->inf;
    drag_outline(core);
    inf->wx += x - inf->ox;
    inf->wy += y - inf->oy;
    inf->ox = x;
    inf->oy = y;
    drag_outline(core);
    XFlush(core->dis);
    return 0;
}

/*
 * TKtsiz --
 *      Motion callback of a title-bar resize: the outline spans from the
 *      fixed edges to the pointer, the fixed edge changing sides when the
 *      pointer passes the window's opposite edge.  Nothing for pop-ups.
 *      Always 0.
 */
int TKtsiz(Ktcore *core, int x, int y, Ktmove *move)
{
    (void)move;
    if (!core || !core->inf || !core->root || kind_of(core->type) == -1)
        return 0;
    Ktinf *inf = core->inf;
    int wx, wy, ww, wh;
    if (!window_inside(core, &wx, &wy, &ww, &wh, NULL))
        return 0;
    drag_outline(core);
    if (x < 0)
        inf->bx = ww;
    else if (x > ww)
        inf->bx = 0;
    if (y < 0)
        inf->by = wh;
    else if (y > wh)
        inf->by = 0;
    if (x < inf->bx) {
        inf->wx = wx + x;
        inf->ww = inf->bx - x;
    } else {
        inf->wx = wx;
        inf->ww = x - inf->bx;
    }
    if (y < inf->by) {
        inf->wy = wy + y;
        inf->wh = inf->by - y;
    } else {
        inf->wy = wy;
        inf->wh = y - inf->by;
    }
    drag_outline(core);
    XFlush(core->dis);
    return 0;
}

/*
 * TKtoff --
 *      Clear the pressed state of the panel's title-bar buttons, as far as
 *      they exist.
 */
void TKtoff(Ktcore *core)
{
    if (!core)
        return;
    Ktobj *b[3] = {core->titl.clos, core->titl.titl, core->titl.icon};
    for (Ktobj *o : b)
        if (o)
            ((Ktbutn *)o)->flg = 0;
}

/* ------------------------------------------------------------------ */
/* Panels                                                              */
/* ------------------------------------------------------------------ */

/*
 * TKwmprotocol --
 *      Announce the protocols WM_DELETE_UNKNOWN, WM_DELETE_WINDOW and
 *      WM_SAVE_YOURSELF, in this order.  Nothing without a connection.
 */
void TKwmprotocol(Display *dis, Window wid)
{
    if (!dis)
        return;
    Atom a[3];
    a[0] = XInternAtom(dis, "WM_DELETE_UNKNOWN", False);
    a[1] = XInternAtom(dis, "WM_DELETE_WINDOW", False);
    a[2] = XInternAtom(dis, "WM_SAVE_YOURSELF", False);
    XSetWMProtocols(dis, wid, a, 3);
}

/*
 * TKwmhints --
 *      The window-manager properties of a panel: icon window and position
 *      hints when it has a toolkit icon, the initial state of a kind -2
 *      panel (iconic for imode 1), normal size hints with the program's
 *      position and size, the window and icon names from apl, and the
 *      protocols.  Nothing without a panel and its description.
 */
void TKwmhints(Ktcore *core, Ktpanel *panel, int imode)
{
    if (!core || !panel)
        return;
    Display *dis = core->dis;
    XWMHints *h = XAllocWMHints();
    if (h) {
        if (core->ico) {
            h->flags |= IconWindowHint | IconPositionHint;
            h->icon_window = core->ico;
            h->icon_x = core->ix;
            h->icon_y = core->iy;
        }
        if (kind_of(core->type) == -2) {
            h->flags |= StateHint;
            h->initial_state = imode == 1 ? IconicState : NormalState;
        }
        XSetWMHints(dis, core->kit, h);
        XFree(h);
    }
    XSizeHints *s = XAllocSizeHints();
    if (s) {
        s->flags = PPosition | PSize;
        s->x = core->wx;
        s->y = core->wy;
        s->width = core->ww;
        s->height = core->wh;
        XSetWMNormalHints(dis, core->kit, s);
        XFree(s);
    }
    if (panel->apl) {
        XStoreName(dis, core->kit, panel->apl);
        XSetIconName(dis, core->kit, panel->apl);
    }
    TKwmprotocol(dis, core->kit);
}

/*
 * TKpanel --
 *      Open a panel from its description (kinds other than 5).  imode 1
 *      opens it iconified, mmode 1 maps it.  Descriptions of kinds other
 *      than 3 and 6 get a width and height of at least 20 written back.
 *      Returns the new panel, or NULL when a system dialog cannot grab the
 *      pointer (its window is gone again then).
 */
Ktcore *TKpanel(int imode, int mmode, Ktroot *root, Window par, Ktpanel *panel, int ix, int iy,
                int flts)
{
    (void)flts;
    KTerror = 0;
    if (!TKchkroot(root) || !panel)
        return NULL;
    Display *dis = root->dis;
    int kind = kind_of(panel->type);

    Ktcore *core = (Ktcore *)TKmalloc(sizeof(Ktcore));
    core->type = panel->type % 1000;
    core->root = root;
    core->dis = dis;
    core->scr = root->scr;
    core->cmap = root->cmap;
    core->gc = root->gc;
    core->ptn = root->ptn;
    core->fnt = root->fnt;
    CQini(&core->child);
    CQini(&core->data);
    CQini(&core->evpt);
    CQini(&core->evmv);
    Ktinf *inf = (Ktinf *)TKmalloc(sizeof(Ktinf));
    core->inf = inf;
    inf->m_type = XInternAtom(dis, "_ZRN_MESSAGE", False);

    if (kind != 3 && kind != 6) {
        if (panel->ww <= 20)
            panel->ww = 20;
        if (panel->wh <= 20)
            panel->wh = 20;
    }
    inf->flfix = (panel->type >= 1000 || panel->type <= -1000) ? 1 : 0;
    inf->OX = panel->wx;
    inf->OY = panel->wy;
    inf->OW = panel->ww;
    inf->OH = panel->wh;
    int x = panel->wx, y = panel->wy, w = panel->ww, h = panel->wh;
    Ktrootq *q = root->id;
    if (!inf->flfix && q->ORW && q->ORH && kind != -1 && kind != 6) {
        x = TKscale(x, q->ORW, root->rw);
        w = TKscale(w, q->ORW, root->rw);
        y = TKscale(y, q->ORH, root->rh);
        h = TKscale(h, q->ORH, root->rh);
    }
    x = kit::xcoord(x);
    y = kit::xcoord(y);
    w = kit::panel_side(w);
    h = kit::panel_side(h);
    core->wx = x;
    core->wy = y;
    core->ww = w;
    core->wh = h;
    inf->cw = w;
    inf->ch = h;
    core->bw = panel->bw;
    core->bg = panel->bg;
    core->bd = panel->bd;

    core->ucid = panel->cid;
    Cursor cur = TKCreateFontCursor(root, panel->cid);
    core->cur = cur;
    inf->ctype = 0;
    inf->cfid = panel->cid;
    inf->ucursor = cur;

    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    unsigned long am = CWBorderPixel | CWOverrideRedirect | CWColormap | CWCursor | CWEventMask;
    a.border_pixel = TKgetcolor(core, panel->bd ? panel->bd : (char *)"#000000000");
    if (has_background(panel->bg)) {
        a.background_pixel = TKgetcolor(core, panel->bg);
        am |= CWBackPixel;
    } else {
        a.background_pixmap = None;
        am |= CWBackPixmap;
    }
    a.override_redirect = kind != -2;
    a.colormap = root->cmap;
    a.cursor = cur;
    a.event_mask = kPanelEvents;
    Window parent = ((kind == 3 || kind == 6) && par) ? par : root->root;
    core->kit = XCreateWindow(dis, parent, x, y, xsize(w), xsize(h), (unsigned)(core->bw > 0 ? core->bw : 0),
                              CopyFromParent, InputOutput, root->vis, am, &a);
    kit::advertise_queue(dis, core->kit);
    kit::note_parent(core->kit, parent);

    if ((KTpix == 1 || core->type >= 100) && has_background(panel->bg)) {
        /* a back buffer the server has no memory for: the panel draws
           into its window instead */
        core->draw = kit::create_pixmap(dis, core->kit, w, h, root->dep);
        if (core->draw) {
            fill_background(core, core->draw, w, h);
            XSetWindowBackgroundPixmap(dis, core->kit, core->draw);
        }
    }

    inf->dum = XCreateWindow(dis, core->kit, -10, -10, 10, 10, 0, CopyFromParent, InputOutput,
                             CopyFromParent, 0, NULL);

    TKiconmk(imode, core, panel, ix, iy);
    TKtitle(core, panel);
    inf->fle = panel->fle;
    inf->flt = panel->flt;
    inf->fli = panel->fli;

    TKwmhints(core, panel, imode);

    if (imode == 1 && core->ico) {
        if (!par || TKviewable(dis, par))
            XMapWindow(dis, core->ico);
        core->stat = 2;
    }

    if ((kind == 0 || kind == 4 || kind == -2) && par) {
        core->par = par;
        TKsend(core, par, -1, NULL, 0);
    }
    if ((kind == 0 || kind == 2 || kind == 4 || kind == -2) && mmode == 1)
        TKsetborder(core, -1);

    int r = 0;
    if (mmode == 1) {
        r = TKmap(core, 1);
    } else if (imode != 1) {
        core->stat = 3;
    } else if (kind == -2) {
        XMapWindow(dis, core->kit);
    }

    if (r < 0) {
        /* the dialog window was destroyed by TKmap */
        unregister_objects(core);
        free_title(core);
        if (core->draw)
            XFreePixmap(dis, core->draw);
        if (core->ico)
            XDestroyWindow(dis, core->ico);
        XFlush(dis);
        free(inf);
        free(core);
        return NULL;
    }

    XFlush(dis);
    kit::trace("@@@ window = 0x%lx\n", (unsigned long)core->kit);
    KtpanQ *e = (KtpanQ *)CQenq(&root->panel, CQTAIL, sizeof(KtpanQ));
    e->core = core;
    core->panel = (QID)e;
    if (root->xim && !inf->ic)
        inf->ic = TKxicinit(root, core);
    kit::note_fresh_panel(core);
    return core;
}

/*
 * TKpixmap --
 *      Open an off-screen panel: a pixmap of the description's size (no
 *      scaling, no minimum) made on the parent window or the root window and
 *      filled with the background.  It is mapped (state 1) at once and is
 *      not put on the display's panel list.
 */
Ktcore *TKpixmap(Ktroot *root, Window par, Ktpanel *panel)
{
    KTerror = 0;
    if (!TKchkroot(root) || !panel)
        return NULL;
    Ktcore *core = (Ktcore *)TKmalloc(sizeof(Ktcore));
    core->type = panel->type % 1000;
    core->root = root;
    core->dis = root->dis;
    core->scr = root->scr;
    core->cmap = root->cmap;
    core->gc = root->gc;
    core->ptn = root->ptn;
    core->fnt = root->fnt;
    CQini(&core->child);
    CQini(&core->data);
    CQini(&core->evpt);
    CQini(&core->evmv);
    Ktinf *inf = (Ktinf *)TKmalloc(sizeof(Ktinf));
    core->inf = inf;
    inf->m_type = XInternAtom(root->dis, "_ZRN_MESSAGE", False);
    core->wx = panel->wx;
    core->wy = panel->wy;
    core->ww = kit::panel_side(panel->ww);
    core->wh = kit::panel_side(panel->wh);
    inf->OW = panel->ww;
    inf->OH = panel->wh;
    inf->cw = core->ww;
    inf->ch = core->wh;
    core->bg = panel->bg;
    core->par = par;
    core->kit = kit::create_pixmap(root->dis, par ? par : root->root, core->ww, core->wh,
                                   root->dep);
    if (!core->kit) {
        free(inf);
        free(core);
        return NULL;
    }
    fill_background(core, core->kit, core->ww, core->wh);
    core->stat = 1;
    return core;
}

Ktcore *TKopen(Ktroot *root, Window par, Ktpanel *panel)
{
    if (panel && kind_of(panel->type) == 5)
        return TKpixmap(root, par, panel);
    return TKpanel(0, 1, root, par, panel, 0, 0, 0);
}

Ktcore *TKuopen(Ktroot *root, Window par, Ktpanel *panel)
{
    return TKpanel(0, 0, root, par, panel, 0, 0, 0);
}

Ktcore *TKiopen(Ktroot *root, Window par, Ktpanel *panel, int ix, int iy)
{
    return TKpanel(1, 0, root, par, panel, ix, iy, 0);
}

/*
 * Map a system dialog: a full-size shield window with the no-entry
 * cursor, the dialog raised above it, and the keyboard and pointer grabbed.
 * -1 when the pointer grab fails (another program holds one): the shield
 * and the dialog window are destroyed then.
 */
static int map_system_dialog(Ktcore *core)
{
    Display *dis = core->dis;
    Ktinf *inf = core->inf;
    Cursor shield = stop_cursor(core, kDialogCursor);
    inf->cursor = shield;

    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    a.override_redirect = True;
    a.cursor = shield;
    inf->mask = XCreateWindow(dis, core->root->root, 0, 0, 1280, 1024, 0, 0, InputOnly,
                              CopyFromParent, CWOverrideRedirect | CWCursor, &a);
    XMapRaised(dis, inf->mask);
    XMapRaised(dis, core->kit);

    Window r, child;
    int rx, ry, wx = -1, wy = -1;
    unsigned int m;
    XQueryPointer(dis, core->kit, &r, &child, &rx, &ry, &wx, &wy, &m);
    bool inside = wx >= 0 && wx < core->ww && wy >= 0 && wy < core->wh;
    XDefineCursor(dis, core->kit, inside ? core->cur : shield);

    XGrabKeyboard(dis, core->kit, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    int g = XGrabPointer(dis, core->kit, True,
                         ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                             PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (g != GrabSuccess) {
        if (KTdebug) {
            printf("### System dialog open error !!\n");
            printf("### Another process opened system dialog panel\n");
            fflush(stdout);
        }
        XUngrabKeyboard(dis, CurrentTime);
        XDefineCursor(dis, core->kit, core->cur);
        XDestroyWindow(dis, inf->mask);
        XDestroyWindow(dis, core->kit);
        inf->cursor = 0;
        inf->mask = 0;
        XFlush(dis);
        return -1;
    }
    return 0;
}

/*
 * TKmap --
 *      Map (mode 1) or unmap (mode 0) a panel by its kind.  Mapping happens
 *      only from states 0 and 3; the state itself becomes 1 through
 *      TKmapping or the MapNotify.  Unmapping from states 1 and 0 hides the
 *      panel (state 3), releases a system dialog's grabs and shield and
 *      unlocks the panels a modal dialog locked.  Returns 0, or -1 when a
 *      system dialog cannot grab the pointer.
 */
int TKmap(Ktcore *core, int mode)
{
    if (!core || !core->inf)
        return 0;
    Display *dis = core->dis;
    Ktinf *inf = core->inf;
    int kind = kind_of(core->type);

    if (mode == 1) {
        if (core->stat != 0 && core->stat != 3)
            return 0;
        if (kind < -2 || kind > 6)
            return 0;
        switch (kind) {
        case 1:
            if (map_system_dialog(core) < 0)
                return -1;
            break;
        case 2:
            core->mflg = 0;
            TKusrcursor(core);
            if (core->par && !TKviewable(dis, core->par))
                return 0;
            XMapRaised(dis, core->kit);
            TKmodal(core->root, 1, core);
            TKsub_modal(core->root, 0, core);
            break;
        case 5:
            return 0;
        default:
            if (!core->par || TKviewable(dis, core->par))
                XMapRaised(dis, core->kit);
            break;
        }
        XFlush(dis);
        return 0;
    }

    TKtoff(core);
    if (kind == 5)
        return 0;
    if (core->stat == 1 || core->stat == 0) {
        core->stat = 3;
        core->point = NULL;
        core->mask = 0;
        XUnmapWindow(dis, core->kit);
        if (kind == 1) {
            XUngrabPointer(dis, CurrentTime);
            XUngrabKeyboard(dis, CurrentTime);
            XDefineCursor(dis, core->kit, core->cur);
            inf->cursor = 0;
            if (inf->mask)
                XDestroyWindow(dis, inf->mask);
            inf->mask = 0;
        } else if (kind == 2) {
            TKmodal(core->root, 0, core);
        }
        XFlush(dis);
    }
    return 0;
}

/*
 * TKmapping --
 *      TKmap for a panel of an open display; a successful map from state 0
 *      or 3 sets the state to 1 and, when the window was mapped, shows the
 *      registered child windows (-5).  -1 when core is not such a panel, or when
 *      a system dialog cannot grab the pointer: its window is gone then and
 *      the panel is closed (state -1).
 */
int TKmapping(Ktcore *core, int mode)
{
    if (!TKchkcore2(core))
        return -1;
    int before = core->stat;
    int r = TKmap(core, mode);
    if (mode == 1 && r == 0 && (before == 0 || before == 3)) {
        /*
         * The state is 1 before the MapNotify arrives, which then no
         * longer shows the child windows: show them here, once, when the
         * window was really mapped (not under a parent that is hidden).
         */
        core->stat = 1;
        XWindowAttributes a;
        if (XGetWindowAttributes(core->dis, core->kit, &a) && a.map_state != IsUnmapped) {
            TKchildmap(core);
            XFlush(core->dis);
        }
    }
    if (r < 0) {
        /*
         * A system dialog that could not grab has lost its window: close
         * the rest of it now as for a window destroyed by someone else, so
         * that nothing touches the window again; the DestroyNotify (or
         * TKexit) frees the core.
         */
        core->stat = -2;
        TKpan_close(core);
    }
    return r;
}

/*
 * TKmodal --
 *      Lock (mode 1) or unlock (other modes) every panel of the display
 *      except panel and the panels inside its window.  A lock counts up the
 *      lock count of panels in state 1 or 0 and gives the first lock the
 *      no-entry cursor; an unlock counts down and gives the user cursor back
 *      at 0.  Registered child windows that belong to other programs get
 *      message -6 or -7.
 */
void TKmodal(Ktroot *root, int mode, Ktcore *panel)
{
    if (!TKchkroot(root))
        return;
    for (QID e = root->panel.top; e; e = e->fore) {
        Ktcore *c = ((KtpanQ *)e)->core;
        if (c == panel || c->stat < 0 || !c->inf)
            continue;
        if (panel && panel->kit && TKchkchild(panel, panel->kit, c->kit))
            continue;
        if (mode == 1) {
            if (c->stat == 1 || c->stat == 0) {
                if (c->mflg == 0)
                    lock_cursor(c);
                c->mflg++;
            }
        } else if (c->mflg > 0) {
            c->mflg--;
            if (c->mflg == 0)
                TKusrcursor(c);
        }
        for (QID w = c->child.top; w; w = w->fore) {
            Window wid = ((KtwidQ *)w)->wid;
            if (!panel_window(root, wid))
                TKsend(c, wid, mode == 1 ? -6 : -7, NULL, 0);
        }
    }
}

/*
 * TKsub_modal --
 *      Lock (mode 1) or unlock the panels inside panel's window; an unlock
 *      clears their count at once.  Nothing while panel itself is locked.
 */
void TKsub_modal(Ktroot *root, int mode, Ktcore *panel)
{
    if (!TKchkroot(root) || !panel || panel->mflg > 0)
        return;
    for (QID e = root->panel.top; e; e = e->fore) {
        Ktcore *c = ((KtpanQ *)e)->core;
        if (c == panel || c->stat < 0 || !c->inf)
            continue;
        if (!TKchkchild(panel, panel->kit, c->kit))
            continue;
        if (mode == 1) {
            if (c->stat == 1 || c->stat == 0) {
                if (c->mflg == 0)
                    lock_cursor(c);
                c->mflg++;
            }
        } else {
            c->mflg = 0;
            TKusrcursor(c);
        }
    }
}

/*
 * TKiconning --
 *      Iconify (mode 1) or restore a panel: through its toolkit icon window
 *      for kinds 0 to 4, 6 and -1, through the window manager for kind -2.
 */
void TKiconning(Ktcore *core, int mode)
{
    if (!core || core->stat < 0)
        return;
    Display *dis = core->dis;
    int kind = kind_of(core->type);
    if (kind == -2) {
        if (mode == 1) {
            if (core->stat != 2)
                XIconifyWindow(dis, core->kit, core->scr);
        } else if (core->stat != 1) {
            XMapRaised(dis, core->kit);
        }
        XFlush(dis);
        return;
    }
    if (kind == 5 || kind < -1 || kind > 6)
        return;
    if (mode == 1) {
        if (core->ico && core->stat != 2) {
            core->point = NULL;
            core->mask = 0;
            XUnmapWindow(dis, core->kit);
            XMapWindow(dis, core->ico);
            core->stat = 2;
            TKtoff(core);
        }
    } else if (core->stat == 2 && core->ico) {
        XUnmapWindow(dis, core->ico);
        XMapWindow(dis, core->kit);
    }
    XFlush(dis);
}

/* ------------------------------------------------------------------ */
/* Child windows                                                       */
/* ------------------------------------------------------------------ */

static void send_children(Ktcore *core, int id)
{
    if (!core)
        return;
    for (QID e = core->child.top; e; e = e->fore)
        TKsend(core, ((KtwidQ *)e)->wid, id, NULL, 0);
}

/* TKchildmap, TKchildunmap -- show (-5) or hide (-4) the child windows. */
void TKchildmap(Ktcore *core)
{
    send_children(core, -5);
}

void TKchildunmap(Ktcore *core)
{
    send_children(core, -4);
}

/*
 * TKkill --
 *      Send -3 (close yourself) to a registered child window and forget it;
 *      nothing when wid is not registered.
 */
void TKkill(Ktcore *core, Window wid)
{
    KTerror = 0;
    if (!core)
        return;
    for (QID e = core->child.top; e; e = e->fore) {
        if (((KtwidQ *)e)->wid == wid) {
            TKsend(core, wid, -3, NULL, 0);
            CQdeq(&core->child, e);
            free(e);
            return;
        }
    }
}

/*
 * TKchildkill --
 *      Send -3 to every registered child window and empty the list.
 */
void TKchildkill(Ktcore *core)
{
    KTerror = 0;
    if (!core)
        return;
    for (QID e; (e = CQdeq(&core->child, NULL)) != NULL;) {
        TKsend(core, ((KtwidQ *)e)->wid, -3, NULL, 0);
        free(e);
    }
}

/*
 * TKchkchild --
 *      1 when win is a descendant of par in the X window tree, else 0.
 */
int TKchkchild(Ktcore *core, Window par, Window win)
{
    if (!core)
        return 0;
    return TKchkwind(core->dis, par, win);
}

/*
 * TKsubkill --
 *      Close every panel of the display whose window is a direct X child of
 *      this panel's window.
 */
void TKsubkill(Ktcore *core)
{
    if (!core || !core->root)
        return;
    Window r, p, *ch = NULL;
    unsigned int n = 0;
    if (!XQueryTree(core->dis, core->kit, &r, &p, &ch, &n))
        return;
    for (QID e = core->root->panel.top; e; e = e->fore) {
        Ktcore *c = ((KtpanQ *)e)->core;
        if (c == core || c->stat < 0)
            continue;
        for (unsigned int i = 0; i < n; i++) {
            if (ch[i] == c->kit) {
                TKclose(c);
                break;
            }
        }
    }
    if (ch)
        XFree(ch);
}

/*
 * TKchkcore, TKchkcore2 --
 *      1 when core is on the panel list of that display, or of any open
 *      display.
 */
int TKchkcore(Ktroot *root, Ktcore *core)
{
    if (!root || !core)
        return 0;
    for (QID e = root->panel.top; e; e = e->fore)
        if (((KtpanQ *)e)->core == core)
            return 1;
    return 0;
}

int TKchkcore2(Ktcore *core)
{
    if (!core)
        return 0;
    for (QID e = KTrootQ.top; e; e = e->fore)
        if (TKchkcore(((Ktrootq *)e)->root, core))
            return 1;
    return 0;
}

/* ------------------------------------------------------------------ */
/* Description changes, size changes, back buffer                      */
/* ------------------------------------------------------------------ */

/*
 * TKchsize --
 *      Follow a size change: the clip size becomes ww, wh; a back buffer is
 *      made again at the new size and everything drawn into it; without
 *      one the title-bar buttons are redrawn.
 */
void TKchsize(Ktcore *core, int ww, int wh)
{
    if (!core || !core->inf)
        return;
    core->inf->cw = ww;
    core->inf->ch = wh;
    if (core->draw) {
        XFreePixmap(core->dis, core->draw);
        core->draw = kit::create_pixmap(core->dis, core->kit, ww, wh, core->root->dep);
        if (core->draw) {
            fill_background(core, core->draw, ww, wh);
        } else {
            /* no memory for a buffer of the new size: draw into the window */
            XSetWindowBackground(core->dis, core->kit, TKgetcolor(core, core->bg));
            XClearWindow(core->dis, core->kit);
        }
        TKdisplay(core, 2, NULL);
    } else if (core->titl.titl) {
        TKdisplay(core, 0, core->titl.titl);
        if (core->titl.clos)
            TKdisplay(core, 0, core->titl.clos);
        if (core->titl.icon)
            TKdisplay(core, 0, core->titl.icon);
    }
}

/*
 * TKchdraw --
 *      Show the back buffer of a panel in a state above 0: it becomes the
 *      window background and the window is cleared.
 */
void TKchdraw(Ktcore *core)
{
    if (!core || core->stat <= 0 || !core->draw)
        return;
    XSetWindowBackgroundPixmap(core->dis, core->kit, core->draw);
    XClearWindow(core->dis, core->kit);
}

/*
 * TKchginf --
 *      Apply a new description to an open panel: colours, position, size and
 *      border width (taken as they are, without design-screen scaling), new
 *      title-bar buttons and icon window.  A bg of -1 (all bits set) leaves
 *      the background as it is.
 */
void TKchginf(Ktcore *core, Ktpanel *panel)
{
    if (!core || !panel || core->stat < 0 || !core->inf || !TKchkcore2(core))
        return;
    Display *dis = core->dis;
    Ktinf *inf = core->inf;
    int kind = kind_of(core->type);

    if (kind != 3 && kind != 6) {
        if (panel->ww <= 20)
            panel->ww = 20;
        if (panel->wh <= 20)
            panel->wh = 20;
    }
    bool keep_bg = panel->bg == (char *)-1;
    bool bgchg = !keep_bg && panel->bg != core->bg;
    int ox = core->wx, oy = core->wy, ow = core->ww, oh = core->wh, obw = core->bw;
    if (!keep_bg)
        core->bg = panel->bg;
    core->bd = panel->bd;
    core->wx = kit::xcoord(panel->wx);
    core->wy = kit::xcoord(panel->wy);
    core->ww = kit::panel_side(panel->ww);
    core->wh = kit::panel_side(panel->wh);
    core->bw = panel->bw;

    Ktobj **slots[3] = {&core->titl.clos, &core->titl.titl, &core->titl.icon};
    for (Ktobj **s : slots) {
        if (*s) {
            (*s)->flag = 1;
            TKdelete(core, 0, *s);
            free(*s);
            *s = NULL;
        }
    }
    if (core->ico) {
        XDestroyWindow(dis, core->ico);
        core->ico = 0;
    }
    TKiconmk(1, core, panel, core->ix, core->iy);
    if (core->ico && core->stat == 2 && core->par && TKviewable(dis, core->par))
        XMapWindow(dis, core->ico);

    TKtitle(core, panel);
    inf->fle = panel->fle;
    inf->flt = panel->flt;
    inf->fli = panel->fli;
    title_to_front(core, core->titl.icon);
    title_to_front(core, core->titl.titl);
    title_to_front(core, core->titl.clos);

    if (!keep_bg) {
        if (has_background(core->bg))
            XSetWindowBackground(dis, core->kit, TKgetcolor(core, core->bg));
        else
            XSetWindowBackgroundPixmap(dis, core->kit, None);
    }
    if (core->bw > 0)
        TKsetborder(core, -1);

    XWindowChanges wc;
    memset(&wc, 0, sizeof wc);
    unsigned int m = 0;
    if (core->wx != ox) {
        wc.x = core->wx;
        m |= CWX;
    }
    if (core->wy != oy) {
        wc.y = core->wy;
        m |= CWY;
    }
    if (core->ww != ow) {
        wc.width = (int)xsize(core->ww);
        m |= CWWidth;
    }
    if (core->wh != oh) {
        wc.height = (int)xsize(core->wh);
        m |= CWHeight;
    }
    if (core->bw != obw) {
        wc.border_width = core->bw > 0 ? core->bw : 0;
        m |= CWBorderWidth;
    }
    if (m)
        XConfigureWindow(dis, core->kit, m, &wc);
    if (m & (CWWidth | CWHeight))
        inf->flsz = 1;
    TKcripcore(core);
    if (core->draw)
        TKchsize(core, core->ww, core->wh);
    else if (bgchg && !m) {
        XClearWindow(dis, core->kit);
        TKdisplay(core, 2, NULL);
    }
    XFlush(dis);
}

void TKchgpanel(Ktcore *core, Ktpanel *panel)
{
    TKchginf(core, panel);
}

/* ------------------------------------------------------------------ */
/* Closing                                                             */
/* ------------------------------------------------------------------ */

/*
 * TKpan_close --
 *      Close a window panel: restore its event selection, close its child
 *      windows (-3), tell a still existing parent window (-2), unregister
 *      its objects, close the panels inside it, free the title bar, icon,
 *      grabs, shield, input context, dummy window and cursor, and destroy
 *      the window (unless someone else destroyed it: state -2) and the back
 *      buffer.  The state becomes -1; the core stays on the display's list
 *      until the window's DestroyNotify (or TKexit) frees it.
 */
void TKpan_close(Ktcore *core)
{
    if (!core || core->stat == -1 || !core->inf)
        return;
    Display *dis = core->dis;
    Ktroot *root = core->root;
    Ktinf *inf = core->inf;
    int kind = kind_of(core->type);
    bool alive = core->stat != -2;

    if (inf->emask && alive)
        TKevmask(core, 0, 0);
    TKchildkill(core);
    if (core->par && TKchkwind(dis, root->root, core->par))
        TKsend(core, core->par, -2, NULL, 0);
    /* a title-bar drag of this panel ends with it: its outline is taken
       off the screen and its motion areas freed */
    if ((drag_move && TKobjchk(core, (Ktobj *)drag_move)) ||
        (drag_size && TKobjchk(core, (Ktobj *)drag_size))) {
        drag_outline(core);
        drop_drag_area(&drag_size);
        drop_drag_area(&drag_move);
    }
    kit::bar_removed(core, NULL);
    unregister_objects(core);
    if (alive)
        TKsubkill(core);
    free_title(core);
    if (core->ico) {
        XDestroyWindow(dis, core->ico);
        core->ico = 0;
    }
    if (kind == 2 && (core->stat == 1 || core->stat == 0))
        TKmodal(root, 0, core);
    if (kind == 1 && core->stat != 3) {
        XUngrabPointer(dis, CurrentTime);
        XUngrabKeyboard(dis, CurrentTime);
        if (inf->mask)
            XDestroyWindow(dis, inf->mask);
        inf->mask = 0;
    }
    if (inf->ic) {
        XDestroyIC(inf->ic);
        inf->ic = NULL;
    }
    if (inf->dum && alive)
        XDestroyWindow(dis, inf->dum);
    inf->dum = 0;
    if (inf->ucursor && inf->ucursor != core->cur)
        TKFreeCursor(root, inf->ucursor);
    TKFreeCursor(root, core->cur);
    core->cur = 0;
    if (alive)
        XDestroyWindow(dis, core->kit);
    if (core->draw)
        XFreePixmap(dis, core->draw);
    core->draw = 0;
    free(inf);
    core->inf = NULL;
    core->stat = -1;
    XFlush(dis);
}

/*
 * TKpix_close --
 *      Close a pixmap panel (state 1 only): unregister its objects, free the
 *      pixmap, the runtime record and the core.
 */
void TKpix_close(Ktcore *core)
{
    if (!core || core->stat != 1)
        return;
    kit::bar_removed(core, NULL);
    unregister_objects(core);
    XFreePixmap(core->dis, core->kit);
    free(core->inf);
    core->inf = NULL;
    core->stat = -1;
    free(core);
}

/*
 * TKclose --
 *      Close a panel: a pixmap panel with TKpix_close, a window panel of an
 *      open display with TKpan_close; anything else is left alone.
 */
void TKclose(Ktcore *core)
{
    if (!core)
        return;
    if (kind_of(core->type) == 5) {
        TKpix_close(core);
        return;
    }
    if (!TKchkcore2(core))
        return;
    TKpan_close(core);
}

/* ------------------------------------------------------------------ */
/* Message-only panels                                                 */
/* ------------------------------------------------------------------ */

/*
 * TKDMcore --
 *      A windowless panel on a connection of its own to the named display,
 *      used only as the sender of messages; NULL when the display cannot be
 *      opened.
 */
Ktcore *TKDMcore(char *name)
{
    Display *dis = XOpenDisplay(name);
    if (!dis)
        return NULL;
    Ktcore *core = (Ktcore *)TKmalloc(sizeof(Ktcore));
    core->dis = dis;
    core->inf = (Ktinf *)TKmalloc(sizeof(Ktinf));
    core->inf->m_type = XInternAtom(dis, "_ZRN_MESSAGE", False);
    return core;
}

/*
 * TKDMfree --
 *      Close the connection of a message-only panel (destroying all its
 *      resources) and free it.
 */
void TKDMfree(Ktcore *core)
{
    if (!core)
        return;
    if (core->dis) {
        XSetCloseDownMode(core->dis, DestroyAll);
        XCloseDisplay(core->dis);
    }
    free(core->inf);
    free(core);
}
