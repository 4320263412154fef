// Fuzz target: the typed data field's character check, syntax check,
// conversion into the variable and edit-picture formatting.  The input
// chooses the value type, the columns, lines, precision, range and input
// limit, the variable's first bytes, an edit picture, a chk pattern, and
// a sequence of steps: toolkit key codes typed into the field, and
// pointer presses, drags and releases on it (selection, caret moves and
// pastes of cut buffer 0).  The field then gives the input up, is
// formatted again from what was stored, and its value is read.
//
// The variable is allocated to exactly the bytes the field may use (the
// text size of a text type, the number's size otherwise), so
// AddressSanitizer sees any write past it; after every run a text
// variable must hold a terminator, and a password field must have left
// cut buffer 0 as it was.
#include "fuzzpanel.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace {

char *s(const char *t) { return const_cast<char *>(t); }

const int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                      50, 21, -1};

// Bytes of the input, taken one at a time (0 once exhausted).
struct Reader {
    const uint8_t *p;
    size_t n;
    uint8_t byte()
    {
        if (!n)
            return 0;
        n--;
        return *p++;
    }
    // A string up to the next 0xFF byte (or the end).
    std::string part()
    {
        std::string out;
        while (n && *p != 0xFF) {
            out += (char)*p++;
            n--;
        }
        if (n) {
            p++;
            n--;
        }
        return out;
    }
};

bool is_text(int type) { return type == 6 || type == 7 || type == 8 || type == 50; }

// Bytes of the variable of a type: the text size for the text types.
size_t var_size(int type, int c, int line)
{
    if (is_text(type)) {
        size_t n = (size_t)(line < 2 ? 1 : line) * (size_t)c;
        return KTwchar != 0 ? n * 2 + 2 : n + 2;
    }
    if ((type >= 9 && type <= 11) || (type >= 18 && type <= 20))
        return 2;
    if (type >= 12 && type <= 14)
        return 8;
    if ((type >= 0 && type <= 5) || (type >= 15 && type <= 17))
        return 4;
    return 1;           // a type without a format never reads it
}

const char kSentinel[] = "cut buffer before";

// A pointer event on the field at (x, y) inside its rectangle.
void pointer(Ktcore *core, Ktdata3 &f, int kind, int x, int y)
{
    if (!f.event)
        return;
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xbutton.display = core->dis;
    e.xbutton.x = f.x + x % (f.w + 1);
    e.xbutton.y = f.y + y % (f.h + 1);
    unsigned button = 1 + (unsigned)(kind >> 2) % 3;
    switch (kind & 3) {
    case 0:
        e.type = ButtonPress;
        e.xbutton.button = button;
        break;
    case 1:
        e.type = MotionNotify;
        e.xmotion.state = Button1Mask;
        break;
    default:
        e.type = ButtonRelease;
        e.xbutton.button = button;
        break;
    }
    TKptdata3(core, &e, f.event);
}

int end_result = 0;
int on_end(Ktcore *, Ktdata3 *, int, char *) { return end_result; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Ktcore *core = [] {
        setenv("KTTBERR", "off", 1);
        return fz::panel();
    }();
    Reader in = {data, size};
    int type = kTypes[in.byte() % (sizeof kTypes / sizeof kTypes[0])];
    int c = 1 + in.byte() % 24;
    int line = in.byte() % 4;
    int prec = (int8_t)in.byte();
    uint8_t flags = in.byte();
    // the variable: exactly its bytes, the first ones from the input; a
    // text is terminated
    size_t vsize = var_size(type, c, line);
    std::vector<char> var(vsize);
    for (size_t i = 0; i < 8; i++) {
        char b = (char)in.byte();
        if (i < vsize)
            var[i] = b;
    }
    if (is_text(type))
        var[vsize - 1] = 0;
    std::string pic = in.part();
    std::string chk = in.part();
    std::string steps = in.part();

    Ktdata3 f;
    memset(&f, 0, sizeof f);
    f.hed.type = KODATA3;
    f.hed.flag = 1;
    f.mode = 1 | (flags & 0x3e);
    f.x = 2;
    f.y = 2;
    f.w = 60;
    f.h = 40;
    f.c = c;
    f.line = line;
    f.fc = s("#000000000");
    f.bc = s("#255255255");
    f.hc = s("#255255255");
    f.sc = s("#000000000");
    f.posi = flags & 0x40 ? 2 : 1;
    f.type = type;
    f.prec = prec;
    f.limit = flags & 3;
    f.max = 1000;
    f.min = -1000;
    f.idec = flags & 0x80 ? (int)(flags % 7) - 1 : -1;
    f.imod = flags & 0x40 ? 1 : 0;
    f.fmt = pic.empty() ? nullptr : &pic[0];
    f.chk = chk.empty() ? nullptr : &chk[0];
    f.data = (int *)var.data();
    f.sube = on_end;
    end_result = flags & 0x20 ? -1 : 0;
    if (type == 50)
        XStoreBytes(core->dis, kSentinel, (int)strlen(kSentinel));

    TKentry(core, 0, &f);
    if (TKswd3(core, 1, &f, 0, -1, 0, 0) == 0 && f.event) {
        for (size_t i = 0; i < steps.size(); i++) {
            int code = (unsigned char)steps[i];
            if (code == 2)
                continue;           // the Japanese switch would call the server
            if (code == 3 && i + 3 < steps.size()) {
                // a pointer step: kind, x, y
                pointer(core, f, (unsigned char)steps[i + 1], (unsigned char)steps[i + 2],
                        (unsigned char)steps[i + 3]);
                i += 3;
                continue;
            }
            if (core->root->input != (QID)f.event)
                TKswd3(core, 1, &f, -1, -1, 0, 0);
            if (f.event)
                TKevdata3(core, code, f.event, 0);
        }
        TKswd3(core, 0, &f, 0, 0, 0, 9);
        TKswd3(core, -1, &f, 0, 0, 0, 0);
        core->root->input = NULL;
        core->root->incore = NULL;
        core->root->aobj = NULL;
        core->root->acore = NULL;
    }
    TKchdata3(core, &f);
    double v = 0;
    TKd3data(core, &f, &v);
    TKdelete(core, 0, &f);
    if (is_text(type) && !memchr(var.data(), 0, vsize))
        abort();
    if (type == 50) {
        int n = 0;
        char *bytes = XFetchBytes(core->dis, &n);
        bool same = bytes && n == (int)strlen(kSentinel) && !memcmp(bytes, kSentinel, (size_t)n);
        if (bytes)
            XFree(bytes);
        if (!same)
            abort();
    }
    return 0;
}
