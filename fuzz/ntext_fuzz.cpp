// Fuzz target: editing a multi-line text.  The input gives the buffer's
// size, the visible columns and lines, the scroll-bar bits, insert or
// replace mode, an initial text and then a sequence of steps: toolkit key
// codes typed into the text, pastes of cut buffer 0, and direct calls of
// the insert, overwrite and delete steps at a position.  After every step
// the buffer must hold a NUL within its size + 1 bytes (the buffer is
// allocated to exactly that, so AddressSanitizer sees any write past it)
// and whole characters only.
#include "fuzzpanel.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace {

char *s(const char *t) { return const_cast<char *>(t); }

// Whether text holds whole characters of the current encoding.
bool whole(const char *text)
{
    for (const char *p = text; *p;) {
        if (ismoji((unsigned char)*p) != 0) {
            if (!p[1])
                return false;
            p += 2;
        } else {
            p++;
        }
    }
    return true;
}

void check(const Ktntext &t)
{
    if (strnlen(t.text, (size_t)t.size + 1) > (size_t)t.size)
        abort();
    if (!whole(t.text))
        abort();
}

struct Reader {
    const uint8_t *p;
    size_t n;
    int next(int dflt = 0)
    {
        if (!n)
            return dflt;
        n--;
        return *p++;
    }
};

// The cut buffer holds up to 16 bytes of the input.
void paste(Ktcore *core, Ktntext &t, Reader &r)
{
    int len = r.next() % 17;
    std::string bytes;
    for (int i = 0; i < len; i++)
        bytes += (char)r.next();
    XStoreBytes(core->dis, bytes.data(), (int)bytes.size());
    if (!t.inf || !t.inf->vtext || !t.inf->vtext->event)
        return;
    Ktevvt *ev = t.inf->vtext->event;
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xbutton.type = ButtonRelease;
    e.xbutton.display = core->dis;
    e.xbutton.button = 2;
    e.xbutton.x = ev->x + 1;
    e.xbutton.y = ev->y + 1;
    TKptvtext(t.inf->vcore, &e, ev);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Ktcore *core = fz::panel();
    Reader r{data, size};
    int bsize = r.next() % 48;
    int c = 1 + r.next() % 12;
    int l = 1 + r.next() % 4;
    int flags = r.next();
    int tlen = r.next() % 64;
    std::string init;
    for (int i = 0; i < tlen; i++) {
        int ch = r.next();
        init += (char)(ch ? ch : 'a');
    }
    // the application's text: whole characters within the size
    std::vector<char> *buf = new std::vector<char>((size_t)bsize + 1, '\0');
    size_t k = 0;
    while (k < init.size()) {
        size_t w = ismoji((unsigned char)init[k]) != 0 ? 2 : 1;
        if (k + w > init.size() || k + w > (size_t)bsize)
            break;
        k += w;
    }
    memcpy(buf->data(), init.data(), k);
    // an exactly sized heap block: a write past it is caught
    char *text = (char *)malloc((size_t)bsize + 1);
    memcpy(text, buf->data(), (size_t)bsize + 1);
    delete buf;

    Ktntext t;
    memset(&t, 0, sizeof t);
    t.hed.type = KONTEXT;
    t.hed.flag = 1;
    t.mode = 1 | (flags & 0x36);
    t.x = 2;
    t.y = 2;
    t.c = c;
    t.l = l;
    t.mc = flags & 0x20 ? c + r.next() % 8 : 0;
    t.ml = flags & 0x10 ? l + r.next() % 8 : 0;
    t.text = text;
    t.size = bsize;
    t.fc = s("#000000000");
    t.bc = s("#255255255");
    t.pc = s("#168168168");
    t.hc = s("#255255255");
    t.sc = s("#084084084");
    core->root->im = flags & 1;
    TKentry(core, 0, &t);
    if (!t.inf)
        abort();
    check(t);
    TKswnt(core, 1, &t, r.next() % 6, r.next() % 16);
    check(t);
    for (int steps = 0; r.n && steps < 200; steps++) {
        int op = r.next();
        if (op < 200) {
            // a toolkit key code (not the Japanese switch: no server here)
            if (op == 2)
                op = 1;
            if (!t.flg)
                TKswnt(core, 1, &t, -1, -1);
            TKkeysim(core, op);
        } else if (op < 215) {
            TKkeysim(core, 252 + (op - 200) % 4);
        } else if (op < 225) {
            paste(core, t, r);
        } else if (op < 235) {
            std::string ins;
            int n = r.next() % 8;
            for (int i = 0; i < n; i++)
                ins += (char)(r.next() | 1);
            if (!whole(ins.c_str()))
                ins.pop_back();
            int lp = r.next() % 6, cp = r.next() % 16;
            int lp2 = lp, cp2 = cp;
            TKntposi(&t, 0, cp, lp);
            TKntpoit(&t, &lp2, &cp2);
            if (op < 230)
                TKntins(&t, lp2, cp2, &ins[0]);
            else
                TKntrep(&t, lp2, cp2, &ins[0]);
            TKntposi(&t, 0, 0, 0);
            TKdisplay(core, 0, &t);
        } else if (op < 245) {
            int lp = r.next() % 6, cp = r.next() % 16;
            int lp2 = lp, cp2 = cp;
            TKntposi(&t, 0, cp, lp);
            TKntpoit(&t, &lp2, &cp2);
            TKntdel(&t, lp2, cp2, 1 + r.next() % 4);
            TKntposi(&t, 0, 0, 0);
            TKdisplay(core, 0, &t);
        } else {
            TKntscl(core, &t, r.next() % 8, r.next() % 16);
        }
        check(t);
    }
    TKdelete(core, 0, &t);
    if (t.inf)
        abort();
    XSync(core->dis, False);
    free(text);
    return 0;
}
