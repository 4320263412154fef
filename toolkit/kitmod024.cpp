/*
 * kitmod024.cpp - the Japanese input front end, X input method support and
 * the status line.
 *
 * The front end decides, for each key of a field with Japanese input on,
 * whether the field's conversion engine, the field itself or nobody takes
 * it, by the field's Japanese mode; it starts and ends the engine on the
 * display's shared conversion buffer and hands committed text back to the
 * field.  The status line shows the input form, the composition and the
 * candidate or code-table page, in a panel of its own at the bottom of the
 * screen or below an application panel's content.
 *
 * With KTFEP set, text can come from an X input method instead: the
 * display opens it at start-up, every panel gets an input context, the
 * pre-edit spot follows the caret of the field holding the keyboard, and
 * committed text reaches the field as key code 4 through a front end with
 * the same contract as the built-in one.  A server that goes away leaves
 * the display without input method until the server named by XMODIFIERS
 * registers again; then the method is opened anew and every open panel
 * gets its input context back.  The on/off state of Japanese input follows
 * the server's own, where the server tells it, so that no key is lost when
 * the server ends its conversion by itself.
 */
#include "kitmod.h"
#include "jpn.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/keysym.h>

KIT_MODULE_VERSION(kitmod024, "Version 3.0.13-080215  Update '08.02.15");

/* Hooks called with (panel, field) when a field takes or gives up the
   keyboard input. */
int (*KTinon)(Ktcore *core, Ktobj *obj) = NULL;
int (*KTinoff)(Ktcore *core, Ktobj *obj) = NULL;

/* TKinext -- set the hooks called when a field takes or gives up input. */
void TKinext(int (*inon)(Ktcore *core, Ktobj *obj), int (*inoff)(Ktcore *core, Ktobj *obj))
{
    KTinon = inon;
    KTinoff = inoff;
}

/* ------------------------------------------------------------------ */
/* The X input method                                                  */
/* ------------------------------------------------------------------ */

namespace {

/* How the input method is used: 0 not at all, 1 ("xim"), 2 ("xim2", and
   the default for GB and Big5 texts).  Set when a display opens. */
int ximlevel = 0;

/* The event mask a panel window gets again when its context is renewed. */
const long kPanelEvents = 0x22C07FL;

const XIMStyle kStylePosition = XIMPreeditPosition | XIMStatusNothing;  /* 0x404 */
const XIMStyle kStyleRoot = XIMPreeditNothing | XIMStatusNothing;       /* 0x408 */
const XIMStyle kStyleArea = XIMPreeditArea | XIMStatusNothing;          /* 0x401 */

bool same(const char *a, const char *b)
{
    return a && b && strcmp(a, b) == 0;
}

/* The level asked for by KTFEP, or by the text encoding when it is unset. */
int level_asked()
{
    const char *fep = getenv("KTFEP");
    if (fep)
        return same(fep, "xim") ? 1 : same(fep, "xim2") ? 2 : 0;
    return KTwchar == 10 || KTwchar == 11 ? 2 : 0;
}

/* The style XIMSTYLE asks for, if the input method offers it, else
   pre-edit and status left to the input method (0x408). */
XIMStyle choose_style(XIM im)
{
    const char *s = getenv("XIMSTYLE");
    XIMStyle want = !s || same(s, "position") ? kStylePosition
                    : same(s, "off")          ? kStyleArea
                                              : kStyleRoot;
    XIMStyles *styles = NULL;
    XIMStyle got = kStyleRoot;
    if (XGetIMValues(im, XNQueryInputStyle, &styles, NULL) == NULL && styles) {
        for (int i = 0; i < styles->count_styles; i++)
            if (styles->supported_styles[i] == want)
                got = want;
        XFree(styles);
    }
    return got;
}

bool panel_open(const Ktcore *core)
{
    return core && core->stat >= 0 && core->inf;
}

Ktxim *im_of(const Ktcore *core)
{
    return core && core->root ? core->root->xim : NULL;
}

/* The panel whose object holds the keyboard input (any panel of the
   display when the holder has not said). */
Ktcore *input_core(Ktroot *root)
{
    if (root->incore)
        return root->incore;
    return root->panel.top ? ((KtpanQ *)root->panel.top)->core : NULL;
}

/* ---- font sets ------------------------------------------------------ */

/* A font property's atom value as text ("*" when the font lacks it). */
std::string font_prop(Display *dis, XFontStruct *fs, const char *name)
{
    Atom a = XInternAtom(dis, name, True);
    unsigned long v = 0;
    if (a == None || !XGetFontProperty(fs, a, &v) || v == 0)
        return "*";
    char *n = XGetAtomName(dis, (Atom)v);
    if (!n)
        return "*";
    std::string s = n;
    XFree(n);
    return s.empty() ? "*" : s;
}

/* A font set for base names that covers every character set of the
   locale, or NULL. */
XFontSet complete_set(Display *dis, int pair, const std::string &base, bool log)
{
    if (log)
        printf("Request  %d \"%s\"\n", pair, base.c_str());
    char **missing = NULL;
    int nmissing = 0;
    char *def = NULL;
    XFontSet fs = XCreateFontSet(dis, base.c_str(), &missing, &nmissing, &def);
    if (missing)
        XFreeStringList(missing);
    if (fs && nmissing > 0) {
        XFreeFontSet(dis, fs);
        fs = NULL;
    }
    if (fs && log) {
        XFontStruct **structs = NULL;
        char **names = NULL;
        int n = XFontsOfFontSet(fs, &structs, &names);
        for (int i = 0; i < n; i++)
            printf("font[%d] = \"%s\"\n", i, names[i]);
    }
    return fs;
}

/* The font set of pair i (slots 2i and 2i + 1): from the slots' names, or
   from the single-byte font's properties, then from ever looser patterns
   of its properties; NULL when none covers the locale. */
XFontSet pair_set(Ktroot *root, int i, bool by_props, bool log)
{
    Display *dis = root->dis;
    Ktfinf *a = &root->fnt[2 * i], *k = &root->fnt[2 * i + 1];
    XFontStruct *f = a->finf;
    std::string family = "*", weight = "*", slant = "*", width = "*";
    int size = 0;
    if (f) {
        family = font_prop(dis, f, "FAMILY_NAME");
        weight = font_prop(dis, f, "WEIGHT_NAME");
        slant = font_prop(dis, f, "SLANT");
        width = font_prop(dis, f, "SETWIDTH_NAME");
        unsigned long px = 0;
        Atom pa = XInternAtom(dis, "PIXEL_SIZE", True);
        size = pa != None && XGetFontProperty(f, pa, &px) ? (int)px : f->ascent + f->descent;
    }
    char line[1024];
    XFontSet fs = NULL;
    if (!by_props) {
        std::string base = a->name ? a->name : "";
        if (k->name && *k->name)
            base += std::string(",") + k->name;
        fs = complete_set(dis, i, base, log);
    } else {
        snprintf(line, sizeof line, "-*-%s-%s-%s-%s--%d-*", family.c_str(), weight.c_str(),
                 slant.c_str(), width.c_str(), size);
        fs = complete_set(dis, i, line, log);
    }
    for (int step = 0; !fs && step < 4; step++) {
        switch (step) {
        case 0:
            snprintf(line, sizeof line, "-*-*-%s-%s-%s--%d-*", weight.c_str(), slant.c_str(),
                     width.c_str(), size);
            break;
        case 1:
            snprintf(line, sizeof line, "-*-*-*-%s-%s--%d-*", slant.c_str(), width.c_str(), size);
            break;
        case 2:
            snprintf(line, sizeof line, "-*-*-*-*-%s--%d-*", width.c_str(), size);
            break;
        default:
            snprintf(line, sizeof line, "-*-*-*-*-*--%d-*", size);
            break;
        }
        fs = complete_set(dis, i, line, log);
    }
    return fs;
}

/* ---- the server going away ------------------------------------------ */

void wait_for_server(Ktroot *root);

/* Records whose server went away, to be taken down at the next event. */
std::vector<Ktxim *> gone_ims;

bool take_gone(Ktxim *x)
{
    auto it = std::find(gone_ims.begin(), gone_ims.end(), x);
    if (it == gone_ims.end())
        return false;
    gone_ims.erase(it);
    return true;
}

/*
 * im_gone --
 *      Xlib's notice that the input method's server went away.  Xlib has
 *      already released the method and every context of it, so they are
 *      only forgotten here; the rest of the clean-up waits for the next
 *      event (im_teardown), outside Xlib and outside any field's code.
 */
void im_gone(XIM im, XPointer client, XPointer)
{
    Ktroot *root = (Ktroot *)client;
    if (!TKchkroot(root) || !root->xim || root->xim->im != im)
        return;
    root->xim->im = NULL;
    gone_ims.push_back(root->xim);
    for (QID p = root->panel.top; p; p = p->fore) {
        Ktcore *c = ((KtpanQ *)p)->core;
        if (c && c->inf)
            c->inf->ic = NULL;
    }
}

/*
 * im_teardown --
 *      After the server went away: Japanese input of the object holding
 *      the keyboard is switched off through its own switch key, and the
 *      record goes, so the display goes on as one without input method.
 */
void im_teardown(Ktroot *root)
{
    Ktxim *x = root->xim;
    if (x->mode == 1 && root->input) {
        Ktcore *in = input_core(root);
        if (in)
            TKkeysim(in, 2);
    }
    x->mode = 0;
    if (root->xim == x)
        TKximdelete(root, x);
    wait_for_server(root);
}

/*
 * im_alive --
 *      Whether the input method is still there.  A destruction of its
 *      server's window that already arrived is handed to Xlib first, so
 *      that no request that waits for an answer goes to a server that is
 *      gone: the answer would never come.  Other events keep their order.
 */
bool im_alive(Ktroot *root)
{
    if (!root || !root->xim || !root->xim->im)
        return false;
    std::vector<XEvent> keep;
    XEvent ev;
    while (root->xim && root->xim->im && XCheckTypedEvent(root->dis, DestroyNotify, &ev))
        if (XFilterEvent(&ev, None) != True)
            keep.push_back(ev);
    for (auto it = keep.rbegin(); it != keep.rend(); ++it)
        XPutBackEvent(root->dis, &*it);
    return root->xim && root->xim->im;
}

/* Whether a key press is one of the keys that switch conversion. */
bool hot_key(Ktroot *root, XKeyEvent *ev)
{
    char buf[16];
    KeySym sym = NoSymbol;
    XLookupString(ev, buf, sizeof buf, &sym, NULL);
    switch (sym) {
    case XK_Kanji:
    case XK_Henkan_Mode:
    case XK_Zenkaku_Hankaku:
    case XK_Meta_L:
        return true;
    case XK_space: {
        int v = TKvendor(root);
        bool shift = (v == 19 || v == 25) && KTwchar != 10 && KTwchar != 11;
        return (ev->state & (shift ? ShiftMask : ControlMask)) != 0;
    }
    case XK_KP_Space:
        return (ev->state & ControlMask) != 0;
    default:
        return false;
    }
}

/*
 * open_record --
 *      A new input-method record for root: the input method named by
 *      XMODIFIERS, its style, the notice of its server going away, a font
 *      set per loaded font pair (by_props: from the fonts' properties; log:
 *      each request and font printed) and the committed-text buffer.
 *      NULL when the input method cannot be opened.
 */
Ktxim *open_record(Ktroot *root, bool by_props, bool log)
{
    Ktxim *x = (Ktxim *)TKmalloc((int)sizeof(Ktxim));
    x->im = XOpenIM(root->dis, NULL, NULL, NULL);
    if (!x->im) {
        free(x);
        return NULL;
    }
    x->style = choose_style(x->im);
    /* an input method that does not take the notice is used without it */
    XIMCallback gone;
    gone.client_data = (XPointer)root;
    gone.callback = (XIMProc)im_gone;
    XSetIMValues(x->im, XNDestroyCallback, &gone, NULL);

    if (root->fnt)
        for (int i = 0; i < 128; i++)
            if (root->fnt[2 * i].finf)
                x->fs[i] = pair_set(root, i, by_props, log);
    if (log)
        fflush(stdout);
    x->size = 1024;
    x->buff = TKmalloc(x->size);
    x->len = 0;
    x->x = x->y = -1;
    x->wid = (Window)-1;
    x->fore = x->back = (unsigned long)-1;
    XInternAtom(root->dis, "_XIMP_PROTOCOL", False);
    return x;
}

bool sets_by_props() { return same(getenv("KTSAMEFONT"), "off"); }
bool font_log() { return same(getenv("FONTNAME"), "on") || KTdebug == 1; }

/* ---- the server coming back ----------------------------------------- */

/*
 * While a display's server is away the root window's XIM_SERVERS list is
 * watched, as Xlib's own instantiate callbacks do it; those are not used
 * because Xlib's watch leaks the input method it opens to probe the server
 * at every registration it sees.
 */

/* Displays waiting for their input method's server to register again:
   the root window's event mask before the wait, and whether the server
   is there (then the method is opened at the next event). */
struct Waiting {
    Ktroot *root;
    long mask;
    bool back;
};
std::vector<Waiting> waiting;

Waiting *waiting_of(Ktroot *root)
{
    for (Waiting &w : waiting)
        if (w.root == root)
            return &w;
    return NULL;
}

/* The server XMODIFIERS names ("@im=NAME"), empty when it names none. */
std::string wanted_server()
{
    const char *mods = XSetLocaleModifiers(NULL);
    const char *p = mods ? strstr(mods, "@im=") : NULL;
    if (!p)
        return "";
    p += 4;
    return std::string(p, strcspn(p, "@"));
}

/*
 * server_listed --
 *      Whether the root window's XIM_SERVERS lists the wanted server (any
 *      server when XMODIFIERS names none) and a client owns its selection:
 *      the list keeps the entry of a server that was killed.
 */
bool server_listed(Ktroot *root)
{
    Display *dis = root->dis;
    Atom prop = XInternAtom(dis, "XIM_SERVERS", True);
    if (prop == None)
        return false;
    std::string want = wanted_server();
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = NULL;
    bool found = false;
    if (XGetWindowProperty(dis, root->root, prop, 0, 1024, False, XA_ATOM, &type, &format, &n,
                           &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        Atom *atoms = (Atom *)data;
        for (unsigned long i = 0; i < n && !found; i++) {
            char *name = XGetAtomName(dis, atoms[i]);
            if (!name)
                continue;
            bool match = strncmp(name, "@server=", 8) == 0 && (want.empty() || want == name + 8);
            XFree(name);
            found = match && XGetSelectionOwner(dis, atoms[i]) != None;
        }
    }
    if (data)
        XFree(data);
    return found;
}

/*
 * wait_for_server --
 *      Start watching for the server named by XMODIFIERS: the root
 *      window's property changes are selected (besides what was).
 *      Nothing when the display waits already or uses no input method.
 */
void wait_for_server(Ktroot *root)
{
    if (ximlevel == 0 || !TKchkroot(root) || waiting_of(root))
        return;
    XWindowAttributes wa;
    long mask = XGetWindowAttributes(root->dis, root->root, &wa) ? wa.your_event_mask : 0;
    waiting.push_back({root, mask, false});
    if (!(mask & PropertyChangeMask))
        XSelectInput(root->dis, root->root, mask | PropertyChangeMask);
    /* a server that came back before the wait began */
    if (server_listed(root))
        waiting_of(root)->back = true;
}

/* Stop watching for root's server; the root window's event mask is put
   back. */
void stop_waiting(Ktroot *root)
{
    auto it = std::find_if(waiting.begin(), waiting.end(),
                           [root](const Waiting &w) { return w.root == root; });
    if (it == waiting.end())
        return;
    long mask = it->mask;
    waiting.erase(it);
    if (!(mask & PropertyChangeMask))
        XSelectInput(root->dis, root->root, mask);
}

/* The Japanese state of the object holding the keyboard (front end). */
Ktjpinf *input_jpinf(Ktcore *core, bool *found);

/*
 * come_back --
 *      The server registered again: open the input method as at start-up
 *      and give every open panel its input context, with the style, font
 *      sets and spot of start-up.  While the object holding the keyboard
 *      converts with the toolkit's own engine the opening waits, so that
 *      nothing it composes is cut off.  When the method cannot be opened
 *      after all, the display waits for the next registration.
 */
void come_back(Ktroot *root)
{
    bool found = false;
    Ktcore *in = root->input ? input_core(root) : NULL;
    Ktjpinf *inf = in ? input_jpinf(in, &found) : NULL;
    if (inf && inf->jmode != 0)
        return;
    Ktxim *x = open_record(root, sets_by_props(), font_log());
    if (!x) {
        waiting_of(root)->back = false;     /* the next registration */
        return;
    }
    stop_waiting(root);
    root->xim = x;
    for (QID p = root->panel.top; p && root->xim == x; p = p->fore) {
        Ktcore *c = ((KtpanQ *)p)->core;
        if (panel_open(c) && !c->inf->ic)
            c->inf->ic = TKxicinit(root, c);
    }
}

/* ---- the server's own conversion state ------------------------------ */

/* What the toolkit knows of a server's conversion, per input method. */
struct Follow {
    Ktxim *x;
    bool stateless;             /* the server cannot tell its state */
    int typed;                  /* keys the server got since conversion went on */
    std::bitset<256> held;      /* keys pressed while it was off, still down */
};
std::vector<Follow> follows;

Follow &follow_of(Ktxim *x)
{
    for (Follow &f : follows)
        if (f.x == x)
            return f;
    follows.push_back({x, false, 0, {}});
    return follows.back();
}

void forget_follow(Ktxim *x)
{
    follows.erase(std::remove_if(follows.begin(), follows.end(),
                                 [x](const Follow &f) { return f.x == x; }),
                  follows.end());
}

/*
 * server_state --
 *      Whether the server converts for the panel's context: 1 on, 0 off,
 *      -1 when it cannot tell (asked once per input method) or the panel
 *      has no context.  A round trip to the server.
 */
int server_state(Ktroot *root, Ktcore *core)
{
    Ktxim *x = root->xim;
    if (!x || !core || !im_alive(root) || !TKxicget(core))
        return -1;
    if (follow_of(x).stateless)
        return -1;
    XIMPreeditState st = XIMPreeditUnKnown;
    XVaNestedList l = XVaCreateNestedList(0, XNPreeditState, &st, NULL);
    char *bad = XGetICValues(TKxicget(core), XNPreeditAttributes, l, NULL);
    XFree(l);
    if (bad || (st != XIMPreeditEnable && st != XIMPreeditDisable)) {
        follow_of(x).stateless = true;
        return -1;
    }
    return st == XIMPreeditEnable ? 1 : 0;
}

/*
 * follow_server --
 *      Bring Japanese input of the object holding the keyboard into line
 *      with the server's conversion state, through the object's own
 *      switch key.  Returns the server's state (-1 unknown, nothing done).
 */
int follow_server(Ktroot *root)
{
    if (!root->input || !root->xim)
        return -1;
    Ktcore *in = input_core(root);
    int s = server_state(root, in);
    if (s >= 0 && s != root->xim->mode)
        TKkeysim(in, 2);
    return s;
}

/* Whether a key press types a character (not a control or function key). */
bool text_key(XKeyEvent *ev)
{
    char buf[16];
    KeySym sym = NoSymbol;
    int n = XLookupString(ev, buf, sizeof buf, &sym, NULL);
    return n > 0 && (unsigned char)buf[0] >= 0x20 && buf[0] != 0x7f;
}

/* Whether text the server committed waits in the queue (Xlib hands it
   over as a key press with key code 0). */
Bool seek_commit(Display *, XEvent *ev, XPointer arg)
{
    if (ev->type == KeyPress && ev->xkey.keycode == 0)
        *(bool *)arg = true;
    return False;
}

bool commit_waiting(Display *dis)
{
    bool found = false;
    XEvent ev;
    XCheckIfEvent(dis, &ev, seek_commit, (XPointer)&found);
    return found;
}

}  // namespace

namespace kit {

/*
 * kit::im_filter --
 *      The input method's look at every event of a display, before the
 *      panels see it; true when the event is taken.
 *
 *      With an input method: the toolkit's switch keys (TKximevchk),
 *      then Xlib's filter.  After a key press the server took, and after
 *      any key press or release while Japanese input is on (a server that
 *      composes takes the presses straight from the X server), the
 *      holder's Japanese input follows the server's state where the server
 *      tells it.  When the server ends its conversion by itself on the
 *      first character key it got after switching on, committing nothing,
 *      the key is not taken but goes on to the field: a server that lost
 *      its conversion server ends that way.  Keys it took while composing
 *      went with the composition it dropped.
 *
 *      Without one, while waiting for the server to come back: a change
 *      of the root window's XIM_SERVERS that lists the server makes the
 *      method open again (come_back).
 */
bool im_filter(Ktroot *root, XEvent *event)
{
    if (!root->xim) {
        Waiting *w = waiting_of(root);
        if (!w)
            return false;
        if (event->type == PropertyNotify && event->xproperty.window == root->root &&
            event->xproperty.state == PropertyNewValue &&
            event->xproperty.atom == XInternAtom(root->dis, "XIM_SERVERS", True) &&
            server_listed(root))
            w->back = true;
        if (w->back)
            come_back(root);
        return false;
    }
    Ktxim *x = root->xim;
    bool press = event->type == KeyPress && event->xkey.keycode != 0;
    bool release = event->type == KeyRelease;
    bool hot = press && x->im && hot_key(root, &event->xkey);
    int was = x->mode;
    if (TKximevchk(root, event))
        return true;
    if (root->xim != x)
        return false;               /* taken down: the server went away */
    bool taken = XFilterEvent(event, None) == True;
    if ((!press && !release) || root->xim != x)
        return taken;

    Follow &f = follow_of(x);
    unsigned kc = event->xkey.keycode & 0xFF;
    bool own = false;               /* the release of a key pressed while off */
    if (press && was == 0)
        f.held.set(kc);
    if (release && f.held.test(kc)) {
        f.held.reset(kc);
        own = true;
    }
    if (was == 0 && x->mode == 1)
        f.typed = 0;
    /* the switch key has followed the server already, and so has the
       release of a key pressed while off; a release while off and a key
       the server let through while off say nothing new */
    if (hot || own || !x->im || !root->input || (x->mode == 0 && (release || !taken)))
        return taken;
    int before = x->mode;
    int s = follow_server(root);
    if (root->xim != x)
        return taken;
    if (before == 0 && x->mode == 1)
        f.typed = 0;
    bool lost = press && taken && before == 1 && s == 0 && f.typed == 0 &&
                text_key(&event->xkey) && !commit_waiting(root->dis);
    if (before == 1)
        f.typed++;
    return lost ? false : taken;
}

/* kit::im_close -- a display going down stops waiting for its server. */
void im_close(Ktroot *root)
{
    if (root)
        stop_waiting(root);
}

}  // namespace kit

/*
 * TKximinit --
 *      Open the display's input method when KTFEP (or the GB and Big5
 *      encodings) asks for one: the character type of the user's locale,
 *      the input method named by XMODIFIERS, the input style and a font
 *      set per loaded font pair.  The new record, or NULL when none is
 *      wanted or none can be opened ("XOpenIM error" on standard output
 *      when the server cannot be reached).  Only LC_CTYPE is set, so that
 *      the application's number formats stay as they were.  With KTLOG
 *      set, the locale and XMODIFIERS it tried go to the log (TKlog):
 *      without XMODIFIERS Xlib opens its own method, which converts
 *      nothing.
 */
Ktxim *TKximinit(Ktroot *root)
{
    if (!root || !root->dis)
        return NULL;
    ximlevel = level_asked();
    if (ximlevel == 0)
        return NULL;
    char line[256];
    const char *ctype = setlocale(LC_CTYPE, "");
    if (!XSupportsLocale() || !XSetLocaleModifiers("")) {
        snprintf(line, sizeof line, "XIM locale %s not supported\n",
                 ctype ? ctype : setlocale(LC_CTYPE, NULL));
        TKlog(line);
        return NULL;
    }
    Ktxim *x = open_record(root, sets_by_props(), font_log());
    const char *mods = getenv("XMODIFIERS");
    snprintf(line, sizeof line, "XIM open locale %s XMODIFIERS %s : %s\n",
             setlocale(LC_CTYPE, NULL), mods ? mods : "(unset)", x ? "OK" : "NG");
    TKlog(line);
    if (!x) {
        printf("XOpenIM error\n");
        fflush(stdout);
    }
    return x;
}

/*
 * TKximdelete --
 *      Close an input method: the method itself (unless its server is
 *      gone, which released it), its font sets, its text buffer and the
 *      record; the display's xim is cleared.  Nothing for NULL.
 */
void TKximdelete(Ktroot *root, Ktxim *xim)
{
    if (!xim)
        return;
    take_gone(xim);
    forget_follow(xim);
    if (xim->im)
        XCloseIM(xim->im);
    if (root && root->dis)
        for (XFontSet fs : xim->fs)
            if (fs)
                XFreeFontSet(root->dis, fs);
    free(xim->buff);
    free(xim);
    if (root && root->xim == xim)
        root->xim = NULL;
}

/* TKximget -- the display's input method, 0 when it has none. */
XIM TKximget(Ktroot *root)
{
    return root && root->xim ? root->xim->im : NULL;
}

/*
 * TKxicinit --
 *      A new input context for a panel: NULL without an input method or
 *      when the panel has one already.  With pre-edit at the spot the
 *      pre-edit covers the panel, starts at its origin in black on white
 *      and uses the font set of pair 0 (when there is one).
 */
XIC TKxicinit(Ktroot *root, Ktcore *core)
{
    if (!root || !root->xim || !core || !core->inf || core->inf->ic || !im_alive(root))
        return NULL;
    Ktxim *x = root->xim;
    if (!(x->style & XIMPreeditPosition))
        return XCreateIC(x->im, XNInputStyle, x->style, XNClientWindow, core->kit,
                         XNFocusWindow, core->kit, NULL);
    XRectangle area;
    area.x = area.y = 0;
    area.width = (unsigned short)std::max(core->ww, 1);
    area.height = (unsigned short)std::max(core->wh, 1);
    XPoint spot = {0, 0};
    unsigned long fore = BlackPixel(root->dis, root->scr), back = WhitePixel(root->dis, root->scr);
    XVaNestedList pre =
        x->fs[0] ? XVaCreateNestedList(0, XNArea, &area, XNSpotLocation, &spot, XNForeground, fore,
                                       XNBackground, back, XNFontSet, x->fs[0], NULL)
                 : XVaCreateNestedList(0, XNArea, &area, XNSpotLocation, &spot, XNForeground, fore,
                                       XNBackground, back, NULL);
    XIC ic = XCreateIC(x->im, XNInputStyle, x->style, XNClientWindow, core->kit, XNFocusWindow,
                       core->kit, XNPreeditAttributes, pre, NULL);
    XFree(pre);
    return ic;
}

/* TKxicget -- the panel's input context (NULL when closed or none). */
XIC TKxicget(Ktcore *core)
{
    return panel_open(core) ? core->inf->ic : NULL;
}

/* TKxicset -- store the panel's input context (only while it is open). */
void TKxicset(Ktcore *core, XIC ic)
{
    if (panel_open(core))
        core->inf->ic = ic;
}

/*
 * TKxicreset --
 *      Renew the panel's input context: text the input method still
 *      composes is committed into a new string in *buff (else NULL), the
 *      context is destroyed, the panel's event mask set again and a new
 *      context made.  Always 0.
 */
int TKxicreset(Ktcore *core, char **buff)
{
    if (buff)
        *buff = NULL;
    if (!panel_open(core) || !core->inf->ic)
        return 0;
    Ktroot *root = core->root;
    if (im_alive(root) && core->inf->ic) {
        XIC ic = core->inf->ic;
        char *t = XmbResetIC(ic);
        if (t) {
            if (buff) {
                size_t n = strlen(t);
                *buff = TKmalloc((int)n + 1);
                memcpy(*buff, t, n);
            }
            XFree(t);
        }
        XDestroyIC(ic);
    }
    core->inf->ic = NULL;
    XSelectInput(core->dis, core->kit, kPanelEvents);
    core->inf->ic = TKxicinit(root, core);
    return 0;
}

/*
 * TKxicpoint --
 *      Move the pre-edit spot to a field's caret (x, y) in its colours
 *      (colour strings), while conversion is on and the panel has a
 *      context with pre-edit at the spot; nothing is sent when spot,
 *      colours and window are those of the last update.  Always 0.
 */
int TKxicpoint(Ktcore *core, int x, int y, char *fc, char *bc)
{
    Ktxim *m = im_of(core);
    if (!m || m->mode != 1 || !TKxicget(core) || !(m->style & XIMPreeditPosition))
        return 0;
    unsigned long fore = TKgetcolor(core, fc), back = TKgetcolor(core, bc);
    if (x == m->x && y == m->y && fore == m->fore && back == m->back && core->kit == m->wid)
        return 0;
    m->x = x;
    m->y = y;
    m->fore = fore;
    m->back = back;
    m->wid = core->kit;
    if (!im_alive(core->root) || !TKxicget(core))
        return 0;
    XPoint spot = {(short)x, (short)y};
    XVaNestedList pre = XVaCreateNestedList(0, XNForeground, fore, XNBackground, back,
                                            XNSpotLocation, &spot, NULL);
    XSetICValues(TKxicget(core), XNFocusWindow, core->kit, XNPreeditAttributes, pre, NULL);
    XFree(pre);
    return 0;
}

/*
 * TKxicfocus --
 *      Give the panel's context the focus for a field whose Japanese
 *      input was switched on: with pre-edit at the spot also the field's
 *      area (rx, ry, rw, rh), the caret spot (x, y), the colours, the line
 *      spacing and font set of font slot font's pair.  Only while
 *      conversion is on.  Always 0.
 */
int TKxicfocus(Ktcore *core, int rx, int ry, int rw, int rh, int x, int y, int font, char *fc,
               char *bc)
{
    Ktxim *m = im_of(core);
    if (!m || m->mode != 1 || !TKxicget(core) || !im_alive(core->root) || !TKxicget(core))
        return 0;
    XIC ic = TKxicget(core);
    if (m->style & XIMPreeditPosition) {
        unsigned long fore = TKgetcolor(core, fc), back = TKgetcolor(core, bc);
        m->x = x;
        m->y = y;
        m->fore = fore;
        m->back = back;
        m->wid = core->kit;
        m->rx = rx;
        m->ry = ry;
        m->rw = rw;
        m->rh = rh;
        int pair = font >= 0 && font < 256 ? font / 2 : 0;
        Ktfinf *f = core->fnt ? &core->fnt[2 * pair] : NULL;
        int space = (f ? f->h : 0) + 3;
        XRectangle area;
        area.x = (short)rx;
        area.y = (short)ry;
        area.width = (unsigned short)std::max(rw, 1);
        area.height = (unsigned short)std::max(rh, 1);
        XPoint spot = {(short)x, (short)y};
        XVaNestedList pre =
            m->fs[pair]
                ? XVaCreateNestedList(0, XNArea, &area, XNForeground, fore, XNBackground, back,
                                      XNSpotLocation, &spot, XNLineSpace, space, XNFontSet,
                                      m->fs[pair], NULL)
                : XVaCreateNestedList(0, XNArea, &area, XNForeground, fore, XNBackground, back,
                                      XNSpotLocation, &spot, XNLineSpace, space, NULL);
        XSetICValues(ic, XNFocusWindow, core->kit, XNPreeditAttributes, pre, NULL);
        XFree(pre);
    }
    XSetICFocus(ic);
    return 0;
}

/*
 * TKximevchk --
 *      Look at an event before the input method filters it.  A key that
 *      switches conversion: dropped (1) when no object holds the keyboard;
 *      else the holder's Japanese input first follows the server's own
 *      conversion state where the server tells it (it may have ended its
 *      conversion by itself); then with conversion off, the switch key 2
 *      goes to the holder and its result is returned; with conversion on
 *      the holder's Japanese input is switched off too and the key goes on
 *      to the server (0).  The end-of-input
 *      message of the XIMP protocol while conversion is on: key 2 for the
 *      holder.  Right after the server went away the record is taken down
 *      first.  Anything else, and anything without an input method
 *      handle: 0.
 */
int TKximevchk(Ktroot *root, XEvent *event)
{
    if (!root || !root->xim || !event)
        return 0;
    Ktxim *x = root->xim;
    if (take_gone(x)) {
        im_teardown(root);
        return 0;
    }
    if (!x->im)
        return 0;
    if (event->type == KeyPress) {
        if (!hot_key(root, &event->xkey))
            return 0;
        if (!root->input)
            return 1;
        /* the key switches the server: the holder first follows the
           server's state, where it tells it, so that both switch together */
        follow_server(root);
        if (root->xim != x || !x->im || !root->input)
            return 0;
        Ktcore *in = input_core(root);
        if (x->mode == 0)
            return TKkeysim(in, 2);
        TKkeysim(in, 2);
        return 0;
    }
    if (event->type == ClientMessage && x->mode == 1 && event->xclient.format == 32 &&
        (event->xclient.data.l[0] == 31 || event->xclient.data.l[0] == 131) &&
        event->xclient.message_type == XInternAtom(root->dis, "_XIMP_PROTOCOL", False)) {
        if (!root->input)
            return 0;
        return TKkeysim(input_core(root), 2);
    }
    return 0;
}

/* TKximlevel -- how the input method is used: 0 not, 1 "xim", 2 "xim2". */
int TKximlevel(void)
{
    return ximlevel;
}

/* TKximmode -- 1 while conversion is on, 0 off or without input method. */
int TKximmode(Ktcore *core)
{
    Ktxim *m = im_of(core);
    return m ? m->mode : 0;
}

/*
 * TKximon --
 *      At level 2, ask the input method to start converting for the
 *      panel's context.  Input methods that do not know the request
 *      refuse it, which changes nothing.
 */
void TKximon(Ktcore *core)
{
    if (ximlevel != 2 || !TKxicget(core) || !im_alive(core->root) || !TKxicget(core))
        return;
    XSetICValues(TKxicget(core), "XNExtXimp_Conversion", (long)1, NULL);
}

/*
 * TKximoff --
 *      Conversion off.  At level 2 the panel's context is renewed, and
 *      text still composed comes back in *buff (else NULL).
 */
void TKximoff(Ktcore *core, char **buff)
{
    if (buff)
        *buff = NULL;
    Ktxim *m = im_of(core);
    if (!m)
        return;
    if (ximlevel == 2)
        TKxicreset(core, buff);
    m->mode = 0;
}

/*
 * TKximsw --
 *      Switch conversion for the object holding the keyboard: off (text
 *      still composed is dropped) or on, then the switch key 2 to the
 *      object, whose result is returned.  -1 when no object holds the
 *      keyboard, 0 without input method or input context.
 */
int TKximsw(Ktcore *core)
{
    Ktroot *root = core ? core->root : NULL;
    if (!root || !root->input)
        return -1;
    Ktxim *m = root->xim;
    Ktcore *in = input_core(root);
    if (!m || !in || !TKxicget(in))
        return 0;
    if (m->mode == 1) {
        char *t = NULL;
        TKximoff(in, &t);
        free(t);
    } else {
        TKximon(in);
    }
    return TKkeysim(in, 2);
}

/*
 * TKinsym --
 *      Hand an application's text to the object holding the keyboard as
 *      if the input method had committed it (key 4); the buffer grows when
 *      the text does not fit.  The key's result; 0 without input method
 *      or for an empty text.
 */
int TKinsym(Ktcore *core, char *text)
{
    Ktxim *m = im_of(core);
    if (!m || !text || !*text)
        return 0;
    size_t n = strlen(text);
    if (n >= (size_t)INT_MAX)
        return 0;
    if ((int)n + 1 > m->size) {
        char *b = TKmalloc((int)n + 1);
        free(m->buff);
        m->buff = b;
        m->size = (int)n + 1;
    }
    memcpy(m->buff, text, n + 1);
    m->len = (int)n;
    return TKkeysim(core, 4);
}

/*
 * TKximinput --
 *      The fields' front end while the display has an input method.  With
 *      Japanese input off only the switch key counts (on, result 0).  On:
 *      the switch key turns it off, key 4 hands the committed text back in
 *      *buff, the code key 244 toggles the code table with its hooks,
 *      Escape leaves the code table; every other key goes back to the
 *      field as itself.  The result as for TKjpinput; 0 for a NULL inf.
 */
int TKximinput(Ktcore *core, Ktobj *obj, int key, Ktjpinf *inf, char **buff)
{
    (void)obj;
    if (buff)
        *buff = NULL;
    if (!inf)
        return 0;
    Ktxim *m = im_of(core);
    if (inf->jmode == 0) {
        if (key == 2) {
            inf->jmode = 1;
            if (m)
                m->mode = 1;
        }
        return 0;
    }
    switch (key) {
    case 2:
        if (inf->jmode == 4)
            TKcosub(core, 0);
        inf->jmode = 0;
        if (m)
            m->mode = 0;
        return 0;
    case 4:
        if (buff)
            TKximbuff(core, buff);
        return 0;
    case 27:
        if (inf->jmode != 4)
            return key;
        TKcosub(core, 0);
        inf->jmode = 1;
        return 0;
    case 244:
        if (inf->jmode == 1) {
            TKcosub(core, 1);
            inf->jmode = 4;
        } else {
            TKcosub(core, 0);
            inf->jmode = 1;
        }
        return 0;
    default:
        return key;
    }
}

/*
 * TKximbuff --
 *      A copy of the last committed text (terminated, TKmalloc) in *buff,
 *      or NULL when there is none.  Always 0.
 */
int TKximbuff(Ktcore *core, char **buff)
{
    if (!buff)
        return 0;
    *buff = NULL;
    Ktxim *m = im_of(core);
    if (!m || m->len <= 0 || !m->buff)
        return 0;
    char *b = TKmalloc(m->len + 1);
    memcpy(b, m->buff, (size_t)m->len);
    *buff = b;
    return 0;
}

/* ------------------------------------------------------------------ */
/* The front end                                                       */
/* ------------------------------------------------------------------ */

namespace {

/* The application's code-input hooks: begin and end of the code table
   (with the panel), and the status line's windows. */
struct Codecnt {
    int (*begin)(Ktcore *core);
    int (*end)(Ktcore *core);
    int (*window)(Window *wid);
};

Codecnt tb_codecnt = {NULL, NULL, NULL};

bool printable(int key)
{
    return (key >= 0x20 && key <= 0x7E) || (key >= 0xA0 && key <= 0xDF);
}

/* The key as the engine takes it: under EUC-JP a half-width katakana
   byte becomes 0x8E00 plus the byte. */
int engine_code(int key)
{
    return KTwchar == 1 && key >= 0xA0 && key <= 0xDF ? 0x8E00 + key : key;
}

bool code_digit(int key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
}

/* One call of the front end: the field, its state and where committed
   text goes. */
struct Front {
    Ktcore *core;
    Ktobj *obj;
    Ktjpinf *inf;
    char **buff;

    int engine(int key) { return TKjpn(key, inf->jpn); }
    void commit()
    {
        /* at most one commit per call reaches the field */
        if (*buff)
            return;
        TKjpdata(inf, buff);
    }
    void reset() { TKjpn_init(inf->jpn); }
    void refresh() { TKjpschg(inf->jstat); }
    /* Japanese input off: status line removed, the engine ended and
       released; after an engine failure the display's buffer is
       forgotten, so that the next switch opens a new one. */
    void off()
    {
        inf->jmode = 0;
        TKjpstat(core, 1, inf, obj);
        int r = 0;
        if (inf->jpn) {
            r = TKjpn(3, inf->jpn);
            free(inf->jpn);
            inf->jpn = NULL;
        }
        if (r > 0)
            forget_buffer();
    }
    /* The buffer is forgotten, not closed: its connection failed. */
    void forget_buffer()
    {
        Ktjscnt *j = core && core->root ? core->root->jct : NULL;
        if (j)
            j->wbuf = NULL;
    }
    /* The engine failed on a key: Japanese input ends for the field. */
    void error_off() { off_after_error(); }
    void off_after_error()
    {
        inf->jmode = 0;
        TKjpstat(core, 1, inf, obj);
        if (inf->jpn) {
            TKjpn(3, inf->jpn);
            free(inf->jpn);
            inf->jpn = NULL;
        }
        forget_buffer();
    }
};

/* jmode 0: only the switch key, which starts the engine on the display's
   shared buffer (opened on first use). */
int mode_off(Front &f, int key)
{
    if (key != 2)
        return -1;
    Ktcore *core = f.core;
    Ktroot *root = core ? core->root : NULL;
    Ktjscnt *j = root ? root->jct : NULL;
    if (!j)
        return -1;
    if (!j->wbuf) {
        j->wbuf = TKjpn_open(core);
        if (!j->wbuf) {
            printf("### Wnn open error !!\n");
            fflush(stdout);
            return -1;
        }
    }
    f.inf->jmode = 1;
    Wjpn *jpn = (Wjpn *)TKjmalloc(sizeof(Wjpn));
    if (jpn) {
        jpn->ct_dou_c = root->rw / 14 - 6;
        jpn->dis = root->dis;
        jpn->buff = j->wbuf;
        f.inf->jpn = jpn;
        if (TKjpn(2, jpn) == 0) {
            jpn->fg_hmode = TK_HMODE_HIRAGANA;
            TKjpstat(core, 0, f.inf, f.obj);
            return 0;
        }
    }
    printf("### Wnn open error (not enough memory) !!\n");
    fflush(stdout);
    f.inf->jmode = 0;
    free(jpn);
    f.inf->jpn = NULL;
    return -1;
}

/* jmode 1: on, nothing typed. */
int mode_idle(Front &f, int key)
{
    if (printable(key)) {
        f.inf->jmode = 2;
        f.reset();
        f.engine(engine_code(key));
        f.refresh();
        return 0;
    }
    switch (key) {
    case 245: case 246: case 247: case 248: case 249:
        f.reset();
        f.engine(key);
        f.refresh();
        return 0;
    case 1: case 8: case 9: case 11: case 13: case 27: case 127:
    case 252: case 253: case 254: case 255:
        return key;
    case 2:
        f.off();
        return 0;
    case 24:
        f.inf->jmode = 2;
        f.reset();
        f.refresh();
        return 0;
    case 244:
        f.inf->jmode = 4;
        f.reset();
        f.engine(244);
        f.refresh();
        TKcosub(f.core, 1);
        return 0;
    default:
        return -1;
    }
}

/* jmode 2: typing. */
int mode_typing(Front &f, int key)
{
    if (printable(key) || key == 8 || key == 127 || key == 241 || key == 251) {
        f.engine(printable(key) ? engine_code(key) : key);
        if ((key == 8 || key == 127) && TKjpdlen(f.inf) == 0) {
            f.reset();
            f.inf->jmode = 1;
        }
        f.refresh();
        return 0;
    }
    switch (key) {
    case 13: case 27: case 243:
        f.commit();
        f.reset();
        f.refresh();
        f.inf->jmode = 1;
        return 0;
    case 244:
        f.commit();
        f.reset();
        f.engine(244);
        f.refresh();
        f.inf->jmode = 4;
        TKcosub(f.core, 1);
        return 0;
    case 245: case 246: case 247: case 248: case 249:
        f.commit();
        f.reset();
        f.engine(key);
        f.refresh();
        f.inf->jmode = 1;
        return 0;
    case 240: case 250: {
        int r = f.engine(key);
        if (r == 0) {
            f.inf->jmode = 3;
            f.refresh();
        } else if (r > 0) {
            f.error_off();
        } else {
            TKbell(f.core);
        }
        return 0;
    }
    case 2:
        f.commit();
        f.off();
        return 0;
    case 24:
        f.reset();
        f.inf->jmode = 2;
        f.refresh();
        return 0;
    default:
        return -1;
    }
}

/* jmode 3: converted, clauses or the candidate list shown. */
int mode_converted(Front &f, int key)
{
    bool list = f.inf->jpn && f.inf->jpn->fg_mode == 3;
    if (printable(key)) {
        if (list) {
            if (key >= '1' && key <= '9')
                f.engine(key);
        } else {
            f.commit();
            f.reset();
            f.inf->jmode = 2;
            f.engine(engine_code(key));
        }
        f.refresh();
        return 0;
    }
    switch (key) {
    case 8: case 127: case 240: case 241:
    case 245: case 246: case 247: case 248: case 249:
    case 250: case 251: case 252: case 253: case 254: case 255: {
        int r = f.engine(key);
        if (r > 0) {
            f.error_off();
            return 0;
        }
        if ((key == 8 || key == 127) && TKjpdlen(f.inf) == 0) {
            f.reset();
            f.inf->jmode = 1;
        }
        f.refresh();
        return 0;
    }
    case 13: case 27: case 243:
        if (list) {
            f.engine(key);
        } else {
            f.commit();
            f.reset();
            f.inf->jmode = 1;
        }
        f.refresh();
        return 0;
    case 2:
        f.commit();
        f.off();
        return 0;
    case 24:
        f.reset();
        f.inf->jmode = 2;
        f.refresh();
        return 0;
    default:
        return -1;
    }
}

/* jmode 4: the code table. */
int mode_code(Front &f, int key)
{
    if (printable(key)) {
        if (code_digit(key)) {
            f.engine(key);
            f.refresh();
        } else {
            f.commit();
            f.reset();
            f.inf->jmode = 2;
            f.engine(engine_code(key));
            f.refresh();
            TKcosub(f.core, 0);
        }
        return 0;
    }
    switch (key) {
    case 8: case 13: case 127: case 240: case 241:
    case 245: case 246: case 247: case 248: case 249: case 250:
    case 252: case 253: case 254: case 255:
        f.engine(key);
        f.refresh();
        return 0;
    case 27: case 244:
        f.commit();
        f.engine(key);
        f.reset();
        f.inf->jmode = 1;
        if (key == 27)
            f.engine(27);
        TKcosub(f.core, 0);
        f.refresh();
        return 0;
    case 243: {
        f.commit();
        f.engine(243);
        Wjpn *jpn = f.inf->jpn;
        if (jpn && jpn->bun && jpn->comn) {
            bunsetu &b = jpn->bun->bun[0];
            if (b.deststr)
                b.deststr[0] = '\0';
            b.destlen = 0;
            b.srclen = 0;
            if (jpn->comn->indt)
                jpn->comn->indt[0] = 0;
        }
        f.refresh();
        return 0;
    }
    case 2:
        TKcosub(f.core, 0);
        f.commit();
        f.off();
        return 0;
    case 24:
        f.reset();
        f.inf->jmode = 2;
        f.refresh();
        TKcosub(f.core, 0);
        return 0;
    default:
        return -1;
    }
}

}  // namespace

/*
 * TKjpinput --
 *      Hand one toolkit key code of a field to the Japanese front end,
 *      by the field's Japanese mode (0 off, 1 on, 2 typing, 3 converted,
 *      4 code table).  Text the key commits is returned in *buff (a new
 *      string the field inserts and frees), else *buff is NULL.
 *
 * Results:
 *      0 handled; -1 refused (the field rings); any other value is the key
 *      code the field handles itself (insert/replace, delete, leaving the
 *      field, caret moves).  NULL inf: 0, buff untouched.
 */
int TKjpinput(Ktcore *core, Ktobj *obj, int key, Ktjpinf *inf, char **buff)
{
    if (!inf)
        return 0;
    char *dummy = NULL;
    if (!buff)
        buff = &dummy;
    *buff = NULL;
    Front f = {core, obj, inf, buff};
    int r;
    switch (inf->jmode) {
    case 0:
        r = mode_off(f, key);
        break;
    case 1:
        r = inf->jpn ? mode_idle(f, key) : -1;
        break;
    case 2:
        r = inf->jpn ? mode_typing(f, key) : -1;
        break;
    case 3:
        r = inf->jpn ? mode_converted(f, key) : -1;
        break;
    case 4:
        r = inf->jpn ? mode_code(f, key) : -1;
        break;
    default:
        r = 0;
        break;
    }
    if (buff == &dummy)
        free(dummy);
    return r;
}

/*
 * TKjpdlen --
 *      Bytes of the display texts of all clauses of the field's
 *      composition; 0 without a conversion state.
 */
int TKjpdlen(Ktjpinf *inf)
{
    if (!inf || !inf->jpn || !inf->jpn->bun)
        return 0;
    Wjpn *jpn = inf->jpn;
    int n = 0;
    for (int i = 0; i < jpn->ct_bun && i < TK_JPN_BUNSETU; i++)
        if (jpn->bun->bun[i].deststr && jpn->bun->bun[i].destlen > 0)
            n += jpn->bun->bun[i].destlen;
    return n;
}

/*
 * TKjpdata --
 *      Commit the composition: the display texts of all clauses joined
 *      into a new NUL-ended string in *buff, and no clauses left.  Nothing
 *      is stored when there is no text or no conversion state.
 */
void TKjpdata(Ktjpinf *inf, char **buff)
{
    if (!inf || !inf->jpn || !buff)
        return;
    int total = TKjpdlen(inf);
    if (total < 1)
        return;
    Wjpn *jpn = inf->jpn;
    char *out = TKmalloc(total + 2);
    int n = 0;
    for (int i = 0; i < jpn->ct_bun && i < TK_JPN_BUNSETU; i++) {
        bunsetu &b = jpn->bun->bun[i];
        if (b.deststr && b.destlen > 0) {
            memcpy(out + n, b.deststr, (size_t)b.destlen);
            n += b.destlen;
        }
    }
    out[n] = '\0';
    jpn->ct_bun = 0;
    *buff = out;
}

/*
 * TKjpstat --
 *      Mode 1 removes the field's status line; any other mode draws its
 *      text again, or creates it when the field has none.
 */
void TKjpstat(Ktcore *core, int mode, Ktjpinf *inf, Ktobj *obj)
{
    if (!inf)
        return;
    if (mode == 1) {
        TKjsdelete(inf->jstat);
        inf->jstat = NULL;
        return;
    }
    if (inf->jstat)
        TKjpschg(inf->jstat);
    else
        inf->jstat = TKjscreat(core, inf->jpn, obj);
}

/* TKjpschg -- draw the status line's text again (nothing for NULL). */
void TKjpschg(Ktjstat *jstat)
{
    if (jstat && jstat->dcore)
        TKsttxt(jstat->dcore, jstat);
}

/* TKcoext -- set the code-input hooks. */
void TKcoext(int (*begin)(Ktcore *core), int (*end)(Ktcore *core), int (*window)(Window *wid))
{
    tb_codecnt.begin = begin;
    tb_codecnt.end = end;
    tb_codecnt.window = window;
}

/* TKcosub -- mode 1 calls the code-table begin hook, any other the end
   hook, each when set. */
void TKcosub(Ktcore *core, int mode)
{
    if (mode == 1) {
        if (tb_codecnt.begin)
            tb_codecnt.begin(core);
    } else if (tb_codecnt.end) {
        tb_codecnt.end(core);
    }
}

/* TKcowin -- call the status-line window hook when set. */
void TKcowin(Window *wid)
{
    if (tb_codecnt.window)
        tb_codecnt.window(wid);
}

namespace {

/* The Japanese state of the object that holds the keyboard input. */
Ktjpinf *input_jpinf(Ktcore *core, bool *found)
{
    *found = false;
    Ktroot *root = core ? core->root : NULL;
    if (!root || !root->input)
        return NULL;
    Ktpevnt *in = (Ktpevnt *)root->input;
    switch (in->type) {
    case KOIDATA: case -8: {
        *found = true;
        Ktidata *f = ((Ktevid *)in)->idata;
        return f && f->inf ? (Ktjpinf *)&f->inf->jmode : NULL;
    }
    case KODATA3: case -9: {
        *found = true;
        Ktdata3 *f = ((Ktevd3 *)in)->idata;
        return f && f->inf ? (Ktjpinf *)&f->inf->jmode : NULL;
    }
    case -2: {
        *found = true;
        Ktvtext *v = ((Ktevvt *)in)->vtext;
        Ktntext *t = v ? v->ntext : NULL;
        return t && t->inf ? (Ktjpinf *)&t->inf->jmode : NULL;
    }
    default:
        return NULL;
    }
}

}  // namespace

/*
 * TKfepmode --
 *      The Japanese mode of the object holding the keyboard input on
 *      core's display: -1 when none holds it (or it is of a kind without
 *      Japanese input, or has no runtime record); with an input method
 *      its on/off mode; else the engine state of the object's conversion,
 *      0 when it has none.
 */
int TKfepmode(Ktcore *core)
{
    if (!core || !core->root || !core->root->input)
        return -1;
    if (core->root->xim)
        return TKximmode(core);
    bool found;
    Ktjpinf *inf = input_jpinf(core, &found);
    if (!found || !inf)
        return -1;
    return inf->jpn ? inf->jpn->fg_mode : 0;
}

/*
 * TKfepsw --
 *      Switch Japanese input of the object holding the keyboard: with an
 *      input method its switch when flag differs from its mode, else
 *      TKfepsw1(core, flag, 0).  0 when no object holds the keyboard.
 */
int TKfepsw(Ktcore *core, int flag)
{
    if (!core || !core->root || !core->root->input)
        return 0;
    if (core->root->xim) {
        return flag != TKximmode(core) ? TKximsw(core) : 0;
    }
    return TKfepsw1(core, flag, 0);
}

/*
 * TKfepsw1 --
 *      Simulate the switch key; with flag 1 then the form key of mode (0
 *      hiragana 249, 1 katakana 248, 2 half-width kana 247, 3 full-width
 *      alphanumerics 246, 4 half-width alphanumerics 245, 5 the code table
 *      244) when the switch gave 0.  The last simulation's result; 0 for
 *      other flags.
 */
int TKfepsw1(Ktcore *core, int flag, int mode)
{
    if (flag != 0 && flag != 1)
        return 0;
    int r = TKkeysim(core, 2);
    if (flag == 0 || r != 0)
        return r;
    static const int form[] = {249, 248, 247, 246, 245, 244};
    return TKkeysim(core, mode >= 0 && mode <= 5 ? form[mode] : 0);
}

/* ------------------------------------------------------------------ */
/* The status line                                                     */
/* ------------------------------------------------------------------ */

namespace {

char kWhite[] = "#255255255";
char kBlack[] = "#000000000";
char kGrey[] = "#192192192";
char kBack[] = "back";

/* The separate status panel's title, EUC-JP and Shift-JIS. */
char kTitleEuc[] = "\xc6\xfc\xcb\xdc\xb8\xec\xa5\xb9\xa5\xc6\xa1\xbd\xa5\xbf\xa5\xb9";
char kTitleSjis[] = "\x93\xfa\x96\x7b\x8c\xea\x83\x58\x83\x65\x81\x5c\x83\x5e\x83\x58";
char kName[] = "japan status";

/* The separate status panel. */
Ktpanel jspanel = {0, 0, 0, 0, 0, 1, 0, 1, 0, kName, kTitleEuc, NULL, kWhite, kBlack, kGrey, 60};

/* Where the separate panel stood last (valid once it was opened). */
struct Place {
    bool valid;
    int x, y, w, h;
};
Place separate = {false, 0, 0, 0, 0};

bool sjis() { return KTwchar == 2; }

/* The status box in the panel that draws it. */
struct Box {
    int x0, y0, W;
    int fw, fh;
    int ilen;
};

Box box_of(Ktcore *core)
{
    Box b = {0, 20, 0, 1, 1, 0};
    Ktjscnt *j = core->root->jct;
    if (j->core) {
        b.x0 = j->rx;
        b.y0 = j->ry;
    }
    b.W = j->rw;
    Ktfinf *fnt = core->fnt ? core->fnt : core->root->fnt;
    if (fnt && fnt[0].w > 0)
        b.fw = fnt[0].w;
    if (fnt && fnt[0].h > 0)
        b.fh = fnt[0].h;
    b.ilen = (b.W - 4 * b.fw - 12) / b.fw;
    return b;
}

Drawable surface(Ktcore *core)
{
    return core->draw ? core->draw : core->kit;
}

void fill(Ktcore *core, char *colour, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, colour, colour);
    XFillRectangle(core->dis, surface(core), core->gc, x, y, (unsigned)w, (unsigned)h);
}

void line(Ktcore *core, int x1, int y1, int x2, int y2)
{
    TKfunctionset(core, GXcopy);
    TKpatternset(core, 0);
    TKcolorset(core, kBlack, kBlack);
    XDrawLine(core->dis, surface(core), core->gc, x1, y1, x2, y2);
}

/* Text normal (black on white, type 1) or reversed (type 2), mixed. */
void text(Ktcore *core, int type, int x, int y, const char *s, int len)
{
    if (len > 0)
        TKwtext(core, type, kBlack, kWhite, x, y, 0, const_cast<char *>(s), len);
}

/* A label of two full-width characters of font slot 1, reversed. */
void label(Ktcore *core, int x, int y, const char *euc, const char *sj)
{
    TKdrawtext(core, 2, kBlack, kWhite, x, y, 1, const_cast<char *>(sjis() ? sj : euc), 2);
}

/* Bytes of s (len bytes) that fit cols columns, whole characters. */
int fit(const char *s, int len, int cols)
{
    std::string t(s, (size_t)len);
    int n = TKctext(&t[0], cols < 0 ? 0 : cols);
    return n > len ? len : n;
}

int columns(const char *s, int len)
{
    std::string t(s, (size_t)len);
    return chrlen(&t[0]);
}

/* Row 2's label box, white area and label. */
void row2_head(Ktcore *core, const Box &b, const char *euc, const char *sj)
{
    fill(core, kBlack, b.x0 + 2, b.y0 + b.fh + 9, 4 * (b.fw + 1), b.fh + 6);
    fill(core, kWhite, b.x0 + 4 * b.fw + 6, b.y0 + b.fh + 9, b.W - 4 * b.fw - 8, b.fh + 6);
    label(core, b.x0 + 3, b.y0 + b.fh + 12, euc, sj);
}

void row2_clear(Ktcore *core, const Box &b)
{
    fill(core, kWhite, b.x0 + 2, b.y0 + b.fh + 9, b.W - 4, b.fh + 6);
}

/* Text at the right edge of row 2, ending 3 pixels before the box's. */
void row2_right(Ktcore *core, const Box &b, const std::string &s)
{
    text(core, 1, b.x0 + b.W - 3 - (int)s.size() * b.fw, b.y0 + b.fh + 12, s.data(), (int)s.size());
}

/* Row 1: the clauses from the first, the current one in reverse (or the
   given clause reversed), each underlined, cut to ilen columns; the rest
   white. */
void row1_clauses(Ktcore *core, const Box &b, Wjpn *jpn, int reversed)
{
    int x = b.x0 + 4 * b.fw + 9, y = b.y0 + 5;
    int used = 0;
    for (int i = 0; jpn->bun && i < jpn->ct_bun && i < TK_JPN_BUNSETU && used < b.ilen; i++) {
        const bunsetu &c = jpn->bun->bun[i];
        if (!c.deststr || c.destlen <= 0)
            continue;
        int n = fit(c.deststr, c.destlen, b.ilen - used);
        int cols = columns(c.deststr, n);
        if (cols <= 0)
            break;
        text(core, i == reversed ? 2 : 1, x, y, c.deststr, n);
        line(core, x, y + b.fh - 1, x + cols * b.fw - 1, y + b.fh - 1);
        x += cols * b.fw;
        used += cols;
    }
    fill(core, kWhite, x, b.y0 + 2, (b.ilen - used) * b.fw, b.fh + 6);
}

}  // namespace

/*
 * TKsttxt --
 *      Draw the status line's contents by the state of the field's
 *      conversion: the input-form label; the typed text (typing); the
 *      clauses with the current one in reverse (converted); the page of
 *      candidates with its counter (candidate list); the chosen and typed
 *      codes and a page of the code table with the cursor's code (code
 *      table).  Shown at once.
 */
void TKsttxt(Ktcore *core, Ktjstat *jstat)
{
    if (!core || !jstat || !core->root || !core->root->jct || !TKcorescan(core->root, core))
        return;
    Box b = box_of(core);
    Wjpn *jpn = jstat->jpn;
    int state = jpn ? jpn->fg_mode : 0;

    if (state == 4) {
        static char code_euc[] = "\x8e\xba\x8e\xb0\x8e\xc4\x8e\xde";
        static char code_sj[] = "\xba\xb0\xc4\xde";
        const char *s = sjis() ? code_sj : code_euc;
        text(core, 2, b.x0 + 3, b.y0 + 5, s, (int)strlen(s));
    } else {
        static const char *forms[][2] = {
            {"\xc8\xbe\xa5\xa2", "\x94\xbc\x83\x41"},  /* 245 half-width alphanumerics */
            {"\xc1\xb4\xa5\xa2", "\x91\x53\x83\x41"},  /* 246 full-width alphanumerics */
            {"\xc8\xbe\xa5\xab", "\x94\xbc\x83\x4a"},  /* 247 half-width katakana */
            {"\xc1\xb4\xa5\xab", "\x91\x53\x83\x4a"},  /* 248 katakana */
            {"\xc1\xb4\xa4\xab", "\x91\x53\x82\xa9"},  /* 249 hiragana */
        };
        int form = jpn ? jpn->fg_hmode : 249;
        int k = form >= 245 && form <= 249 ? form - 245 : 4;
        label(core, b.x0 + 3, b.y0 + 5, forms[k][0], forms[k][1]);
    }

    int tx = b.x0 + 4 * b.fw + 9;
    switch (state) {
    case 0:
        fill(core, kWhite, b.x0 + 4 * b.fw + 6, b.y0 + 2, b.W - 4 * b.fw - 8, b.fh + 6);
        row2_clear(core, b);
        break;
    case 1: {
        row2_clear(core, b);
        int cols = 0;
        if (jpn->bun && jpn->ct_bun > 0 && jpn->bun->bun[0].deststr && jpn->bun->bun[0].destlen > 0) {
            const bunsetu &c = jpn->bun->bun[0];
            int n = fit(c.deststr, c.destlen, b.ilen);
            cols = columns(c.deststr, n);
            text(core, 1, tx, b.y0 + 5, c.deststr, n);
            if (cols > 0)
                line(core, tx, b.y0 + b.fh + 4, tx + cols * b.fw - 1, b.y0 + b.fh + 4);
        }
        fill(core, kWhite, tx + cols * b.fw, b.y0 + 2, (b.ilen - cols) * b.fw, b.fh + 6);
        break;
    }
    case 2:
        row1_clauses(core, b, jpn, jpn->pt_bun);
        row2_clear(core, b);
        break;
    case 3: {
        row1_clauses(core, b, jpn, jpn->pt_bun);
        row2_head(core, b, "\xc6\xb1\xb2\xbb", "\x93\xaf\x89\xb9");
        int limit = b.x0 + b.W - 11 * b.fw - 15;
        int x = tx, y = b.y0 + b.fh + 12;
        for (int i = 0; jpn->hyo && i < jpn->ct_dou_h && i < TK_JPN_DOU; i++) {
            int left = (limit - x) / b.fw;
            if (left < 5)
                break;
            char num[16];
            int n = snprintf(num, sizeof num, " [%d] ", i + 1);
            text(core, 1, x, y, num, n);
            x += n * b.fw;
            left -= n;
            const char *cand = jpn->hyo->dat[i] ? (const char *)jpn->hyo->dat[i]->dat : "";
            int len = (int)strnlen(cand, sizeof(Wdou));
            int m = fit(cand, len, left);
            text(core, 1, x, y, cand, m);
            x += columns(cand, m) * b.fw;
        }
        char count[32];
        snprintf(count, sizeof count, "%d/%d", jpn->pt_dou + 1, jpn->ct_dou);
        row2_right(core, b, count);
        break;
    }
    case 4: {
        int x = tx, y = b.y0 + 5, used = 0;
        for (int i = 0; i < 2 && jpn->bun && i < jpn->ct_bun; i++) {
            const bunsetu &c = jpn->bun->bun[i];
            if (!c.deststr || c.destlen <= 0)
                continue;
            int n = fit(c.deststr, c.destlen, b.ilen - used);
            int cols = columns(c.deststr, n);
            text(core, i == 1 ? 2 : 1, x, y, c.deststr, n);
            if (i == 0 && cols > 0)
                line(core, x, y + b.fh - 1, x + cols * b.fw - 1, y + b.fh - 1);
            x += cols * b.fw;
            used += cols;
        }
        fill(core, kWhite, x, b.y0 + 2, (b.ilen - used) * b.fw, b.fh + 6);
        row2_head(core, b, "\xb5\xad\xb9\xe6", "\x8b\x4c\x8d\x86");
        Wcode *cd = jpn->code;
        if (!cd)
            break;
        int limit = b.x0 + b.W - 18 * b.fw - 15;
        x = tx;
        y = b.y0 + b.fh + 12;
        for (int i = 0; i < cd->dspcnt && i < 10; i++) {
            if ((limit - x) / b.fw < 6)
                break;
            text(core, 1, x, y, " [", 2);
            x += 2 * b.fw;
            const char *ch = (const char *)&cd->dat[i];
            text(core, i == cd->offset ? 2 : 1, x, y, ch, 2);
            x += 2 * b.fw;
            text(core, 1, x, y, "] ", 2);
            x += 2 * b.fw;
        }
        static const char *names[][2] = {
            {"\xb6\xe8\xc5\xc0", "\x8b\xe6\x93\x5f"}, {"JIS ", "JIS "}, {"EUC ", "EUC "},
            {"SJIS", "SJIS"}};
        int m = cd->head.cd_mod >= 0 && cd->head.cd_mod <= 3 ? cd->head.cd_mod : 0;
        char right[48];
        snprintf(right, sizeof right, m == 0 ? " [%s:%04d] " : " [%s:%04x] ",
                 names[m][sjis() ? 1 : 0], (int)cd->curdat);
        int cols = columns(right, (int)strlen(right));
        text(core, 1, b.x0 + b.W - 3 - cols * b.fw, y, right, (int)strlen(right));
        break;
    }
    default:
        break;
    }
    TKchdraw(core);
}

/*
 * TKjstat --
 *      The status line's drawing entry: mode 1 fills its box with the
 *      panel background; any other mode draws the frame (white box with
 *      a 2-pixel black frame, the label box, the line between the rows)
 *      and the contents.  The engine's candidate-page width follows the
 *      box's width.
 */
void TKjstat(Ktcore *core, int mode, Ktjstat *jstat)
{
    if (!core || !jstat || !core->root || !core->root->jct)
        return;
    Box b = box_of(core);
    int h = 2 * b.fh + 17;
    if (mode == 1) {
        fill(core, kBack, b.x0, b.y0, b.W, h);
        return;
    }
    if (jstat->jpn)
        jstat->jpn->ct_dou_c = b.W / (2 * b.fw) - 6;
    fill(core, kBlack, b.x0, b.y0, b.W, h);
    fill(core, kWhite, b.x0 + 2, b.y0 + 2, b.W - 4, h - 4);
    fill(core, kBlack, b.x0 + 2, b.y0 + 2, 4 * (b.fw + 1), b.fh + 6);
    line(core, b.x0, b.y0 + b.fh + 8, b.x0 + b.W, b.y0 + b.fh + 8);
    TKsttxt(core, jstat);
}

/*
 * TKcorescan --
 *      1 when core is one of the display's open panels, else 0 (also for
 *      a closed panel whose record is not freed yet).
 */
int TKcorescan(Ktroot *root, Ktcore *core)
{
    if (!root || !core)
        return 0;
    for (QID e = root->panel.top; e; e = e->fore)
        if (((KtpanQ *)e)->core == core)
            return core->stat >= 0 ? 1 : 0;
    return 0;
}

/*
 * TKjslocation --
 *      Record a requested place of the status line (panel, x, y, width)
 *      and compute its rectangle: in a panel 2 fh + 17 high, a negative y
 *      meaning the panel's height and a negative width its width; in the
 *      separate panel 2 fh + 37 high, a negative y meaning the bottom of
 *      the screen and a negative width the screen's width.  Nothing when
 *      the request equals the last one.
 */
void TKjslocation(Ktroot *root, Ktcore *core, int x, int y, int w)
{
    Ktjscnt *j = root ? root->jct : NULL;
    if (!j || (j->core == core && j->x == x && j->y == y && j->w == w))
        return;
    j->core = core;
    j->x = x;
    j->y = y;
    j->w = w;
    if (core) {
        Ktfinf *fnt = core->fnt ? core->fnt : root->fnt;
        j->rh = 2 * fnt[0].h + 17;
        j->ry = y < 0 ? core->wh : y;
        j->rw = w < 0 ? core->ww : w;
    } else {
        j->rh = 2 * root->fnt[0].h + 37;
        j->ry = y < 0 ? root->rh - j->rh : y;
        j->rw = w < 0 ? root->rw : w;
    }
    j->rx = x < 0 ? 0 : x;
}

/*
 * TKjsfit --
 *      Grow (flag 1) the embedding panel to hold the status line below its
 *      content, or shrink it back (0); only when a status line exists in a
 *      panel placed at the panel's bottom (a negative requested y).
 */
void TKjsfit(Ktroot *root, int flag)
{
    Ktjscnt *j = root ? root->jct : NULL;
    if (!j || !j->stat || !j->core || j->y >= 0 || !TKcorescan(root, j->core))
        return;
    XWindowChanges wc;
    wc.height = flag ? j->ry + j->rh : j->ry;
    if (wc.height < 1)
        return;
    XConfigureWindow(root->dis, j->core->kit, CWHeight, &wc);
}

/*
 * TKsjconfig --
 *      Geometry callback of the separate status panel: a move or resize by
 *      the user is taken (the width only between a third of the screen and
 *      the whole screen, the height never) and remembered for the next
 *      time.  Returns 0.
 */
static int TKsjconfig(Ktcore *core, int type, Ktconfig *config)
{
    if (type != 0 || !config || !core || !core->root || !core->root->jct)
        return 0;
    Ktroot *root = core->root;
    Ktjscnt *j = root->jct;
    if (config->wx == jspanel.wx && config->wy == jspanel.wy && config->ww == jspanel.ww &&
        config->wh == jspanel.wh)
        return 0;
    jspanel.wx = config->wx;
    jspanel.wy = config->wy;
    if (config->ww >= root->rw / 3 && config->ww <= root->rw)
        jspanel.ww = config->ww;
    TKchgpanel(core, &jspanel);
    j->rx = jspanel.wx;
    j->ry = jspanel.wy;
    j->rw = jspanel.ww;
    j->rh = jspanel.wh;
    separate = {true, j->rx, j->ry, j->rw, j->rh};
    return 0;
}

/*
 * TKjspanel --
 *      Open the separate status panel: the first time across the bottom of
 *      the screen, 2 fh + 37 high (fh of the field's panel), later where
 *      it stood last.  The panel, or NULL.
 */
Ktcore *TKjspanel(Ktjstat *jstat)
{
    Ktcore *oc = jstat ? jstat->ocore : NULL;
    Ktroot *root = oc ? oc->root : NULL;
    Ktjscnt *j = root ? root->jct : NULL;
    if (!j)
        return NULL;
    if (j->rx == -1) {
        Ktfinf *fnt = oc->fnt ? oc->fnt : root->fnt;
        j->rh = 2 * fnt[0].h + 37;
        j->rx = 0;
        j->ry = root->rh - j->rh;
        j->rw = root->rw;
    }
    jspanel.wx = j->rx;
    jspanel.wy = j->ry;
    jspanel.ww = j->rw;
    jspanel.wh = j->rh;
    jspanel.title = sjis() ? kTitleSjis : kTitleEuc;
    Ktcore *core = TKopen(root, 0, &jspanel);
    if (core)
        TKnotify(core, 2, (KTfunc)TKsjconfig);
    separate = {true, j->rx, j->ry, j->rw, j->rh};
    return core;
}

/*
 * TKjscreat --
 *      Create the status line for a field (its panel core, its conversion
 *      jpn, the field obj) and show it: in the panel that embeds status
 *      lines (growing it), or in the separate panel opened now.  An
 *      embedding panel that has been closed is forgotten.  The object, or
 *      NULL without status-line control.
 */
Ktjstat *TKjscreat(Ktcore *core, Wjpn *jpn, Ktobj *obj)
{
    Ktroot *root = core ? core->root : NULL;
    Ktjscnt *j = root ? root->jct : NULL;
    if (!j)
        return NULL;
    Ktjstat *js = (Ktjstat *)TKmalloc(sizeof(Ktjstat));
    js->hed.type = -1;
    js->hed.flag = 261;
    js->jpn = jpn;
    js->ocore = core;
    js->obj = obj;
    if (j->core && !TKcorescan(root, j->core)) {
        j->core = NULL;
        j->x = j->y = j->w = -1;
        if (separate.valid) {
            j->rx = separate.x;
            j->ry = separate.y;
            j->rw = separate.w;
            j->rh = separate.h;
        } else {
            j->rx = j->ry = j->rw = j->rh = -1;
        }
    }
    j->stat = 1;
    j->jstat = js;
    if (j->core) {
        TKjsfit(root, 1);
        js->dcore = j->core;
    } else {
        js->dcore = TKjspanel(js);
    }
    if (js->dcore)
        TKentry(js->dcore, 0, js);
    return js;
}

/*
 * TKjsdelete --
 *      Remove a status line: out of the panel that shows it (an embedding
 *      panel shrinks back, the separate panel is closed) and freed.
 *      Returns NULL.
 */
Ktjstat *TKjsdelete(Ktjstat *jstat)
{
    if (!jstat)
        return NULL;
    Ktroot *root = jstat->ocore ? jstat->ocore->root : NULL;
    Ktjscnt *j = root && TKchkroot(root) ? root->jct : NULL;
    if (j && j->stat == 1 && j->jstat == jstat) {
        if (jstat->dcore && TKcorescan(root, jstat->dcore)) {
            TKdelete(jstat->dcore, 0, jstat);
            if (j->core)
                TKjsfit(root, 0);
            else
                TKclose(jstat->dcore);
        }
        j->stat = 0;
        j->jstat = NULL;
    }
    free(jstat);
    return NULL;
}

/*
 * TKjsmap --
 *      Move the status line into panel core at (x, y), width w (negative
 *      values: below the content, the panel's width), or into the separate
 *      panel when core is NULL.  Without a status line only the place is
 *      recorded for the next one.  Returns whether a status line exists.
 */
int TKjsmap(Ktroot *root, Ktcore *core, int x, int y, int w)
{
    Ktjscnt *j = root && TKchkroot(root) ? root->jct : NULL;
    if (!j)
        return 0;
    if (j->core == core && j->x == x && j->y == y && j->w == w)
        return j->stat;
    Ktjstat *js = j->jstat;
    if (!j->stat || !js) {
        TKjslocation(root, core, x, y, w);
        return j->stat;
    }
    bool in_separate = !j->core;
    if (!in_separate || core) {
        if (js->dcore && TKcorescan(root, js->dcore)) {
            TKdelete(js->dcore, 0, js);
            if (in_separate)
                TKclose(js->dcore);
            else
                TKjsfit(root, 0);
        }
        TKjslocation(root, core, x, y, w);
        if (core) {
            TKjsfit(root, 1);
            js->dcore = core;
        } else {
            js->dcore = TKjspanel(js);
        }
        if (js->dcore)
            TKentry(js->dcore, 0, js);
    } else {
        TKjslocation(root, NULL, x, y, w);
        jspanel.wx = j->rx;
        jspanel.wy = j->ry;
        jspanel.ww = j->rw;
        jspanel.wh = j->rh;
        if (js->dcore && TKcorescan(root, js->dcore))
            TKchgpanel(js->dcore, &jspanel);
        separate = {true, j->rx, j->ry, j->rw, j->rh};
    }
    return j->stat;
}

/*
 * TKjsunmap --
 *      Move an embedded status line back into the separate panel, where
 *      that stood last.  Returns whether a status line exists.
 */
int TKjsunmap(Ktroot *root)
{
    Ktjscnt *j = root && TKchkroot(root) ? root->jct : NULL;
    if (!j)
        return 0;
    if (!j->core)
        return j->stat;
    if (separate.valid)
        return TKjsmap(root, NULL, separate.x, separate.y, separate.w);
    return TKjsmap(root, NULL, -1, -1, -1);
}

/*
 * TKjsstat --
 *      The embedding panel (NULL for the separate one) and the status
 *      line's rectangle; any pointer may be NULL.  Returns whether a
 *      status line exists, 0 without status-line control.
 */
int TKjsstat(Ktcore *core, Ktcore **panel, int *x, int *y, int *w, int *h)
{
    Ktjscnt *j = core && core->root ? core->root->jct : NULL;
    if (!j)
        return 0;
    if (panel)
        *panel = j->core;
    if (x)
        *x = j->rx;
    if (y)
        *y = j->ry;
    if (w)
        *w = j->rw;
    if (h)
        *h = j->rh;
    return j->stat;
}

/*
 * TKjswid --
 *      The windows of the status line, in a record of four ids cleared at
 *      each call: without an input method, the window of the panel that
 *      shows the status line first.  The code-input window hook is called
 *      with the record when a status line exists.  NULL without
 *      status-line control.
 */
Window *TKjswid(Ktroot *root)
{
    static Window ids[4];
    memset(ids, 0, sizeof ids);
    Ktjscnt *j = root ? root->jct : NULL;
    if (!j)
        return NULL;
    if (!j->stat || !j->jstat)
        return ids;
    if (!root->xim && j->jstat->dcore)
        ids[0] = j->jstat->dcore->kit;
    TKcowin(ids);
    return ids;
}
