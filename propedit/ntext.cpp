/*
 * ntext.cpp - the multi-line text panel: a descriptor for the panel
 * engine with the hooks of its content (a buffer of the text's size
 * edited in the text entry sub-window), the four display toggles with
 * their sample and scroll-bar previews, and its sixteen colour variants.
 */
#include "dpanels.h"

#include <cstdlib>
#include <cstring>

Ktntext bf_ntext;
char *pt_ntext_text_disp;

namespace {

char kBlack[] = "#000000000", kWhite[] = "#255255255", kGray[] = "#192192192";
char kTag[] = "NTEXT Content";
char empty_text[2];

enum { NT_CONTENT, NT_INMODE, NT_DSPMODE, NT_FONT, NT_X, NT_Y, NT_C, NT_L, NT_MC, NT_ML,
       NT_COLOUR, NT_SIZE, NT_ID, NT_CALLB, NT_CALLE, NT_LABEL };

const PE_ROW ntext_rows[] = {
    PE_BTN(kContent, 20, 40, 150),
    PE_CHO(kInputMode, 60, 62, 0, 0),
    {kdDspModeLabel, 20, 80, 150, PE_F_NONE, 0, 0, 0, -1, PE_CHK_NONE, 1, -1, -1},
    PE_CHO(kFontKind, 120, 122, 1, 0),
    PE_INT(kPosX, 20, 140, 75, 230, 142, PE_CHK_INT, 1, Ktntext, x),
    PE_INT(kPosY, 95, 140, 75, 270, 142, PE_CHK_INT, 1, Ktntext, y),
    PE_INT(kColumns, 20, 160, 75, 282, 232, PE_CHK_MIN1, 0, Ktntext, c),
    PE_INT(kLines, 95, 160, 75, 397, 177, PE_CHK_MIN1, 0, Ktntext, l),
    {kdMaxCols, 20, 180, 150, PE_F_KEYIN, 310, 267, 4, 0, PE_CHK_MIN0, 0,
     (int)offsetof(Ktntext, mc), -1},
    {kdMaxLines, 20, 200, 150, PE_F_KEYIN, 440, 202, 4, 0, PE_CHK_MIN0, 0,
     (int)offsetof(Ktntext, ml), -1},
    {kColourSet, 20, 240, 150, PE_F_COLOR, 0, 0, 0, -1, PE_CHK_NONE, 0, -1, -1},
    {kdBufSize, 20, 280, 150, PE_F_KEYIN, 220, 282, 7, 0, PE_CHK_MIN0, 0,
     (int)offsetof(Ktntext, size), -1},
    PE_TXT(kdNtextId, 300, 220, 302, 32, -1, PE_CHK_ANY, ST_FIL_NTEXT, id, Ktntext, id),
    PE_TXT(kCallStart, 320, 220, 322, 32, 5, PE_CHK_CALL, ST_FIL_NTEXT, call1, Ktntext, subb),
    PE_TXT(kCallEnd, 340, 220, 342, 32, 5, PE_CHK_CALL, ST_FIL_NTEXT, call2, Ktntext, sube),
    PE_LBL66(360, 220, 362),
};

const PE_MENU ntext_menus[] = {
    {tb_idata_inmode_str, (int)offsetof(Ktntext, mode), 20, 60, 380, 20, NULL, 1},
    {tb_text_font_menu_str, (int)offsetof(Ktntext, font), 20, 120, 380, 20, tb_font_menu_str},
};

int toggle_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int toggle_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y);
int content_point(Ktcore *c, int x, int y, int type, Ktpoit *poit);

char sample_text[128];
XPoint max_pts[5] = {{220, 160}, {430, 160}, {430, 260}, {220, 260}, {220, 160}};
Ktline max_line = {{KOLINE, 0, 1}, 0, GXcopy, 0, 1, kBlack, 5, max_pts};
Kttext paren = {{KOTEXT, 0, 1}, 0, 222, 142, 13, 1, kBlack, kGray, 0, kdParen5};
Ktpoit content_area = {{KOPOIT, 0, 1}, 256, 200, 40, 280, 20, 0, content_point, NULL};
/* the sample first: colour editing previews and commits on it */
Ktobj *ntext_extra[] = {&tb_ntext_ntext.hed, &tb_ntext_text_disp.hed, &max_line.hed,
                        &paren.hed, &content_area.hed, NULL};

#define NT_TOGGLE(bit, x, y, text)                                                                 \
    {{KOBUTN, 0, 1}, 1, x, y, 128, 20, 2, 0, text, kGray, kGray, kWhite, kBlack, kBlack, kBlack,   \
     bit, toggle_on, toggle_off, 0, NULL, NULL}

/* Sixteen colour variants, one per combination of the display bits. */
ST_COLOR_INF ntext_colours[17];
const int ntext_colour_fields[] = {(int)offsetof(Ktntext, fc), (int)offsetof(Ktntext, bc),
                                   (int)offsetof(Ktntext, pc), (int)offsetof(Ktntext, hc),
                                   (int)offsetof(Ktntext, sc)};
enum { S_FC, S_BC, S_PC, S_HC, S_SC };

void redraw(void *obj) { pe_obj_redraw(obj); }
bool on_panel(void *obj) { return pe_obj_shown(obj); }
void enter(void *obj) { pe_obj_enter(obj, KONTEXT); }
void remove(void *obj) { pe_obj_remove(obj); }

void sample_redraw(void)
{
    if (on_panel(&tb_ntext_ntext)) {
        TKerase(core, 0, &tb_ntext_ntext);
        redraw(&max_line);
        TKdisplay(core, 0, &tb_ntext_ntext);
    }
}

/* The previews and the sample follow the toggles. */
void looks(void)
{
    int m = tb_ntext_ntext.mode;
    if (m & 16)
        enter(&tb_ntext_v_sbar);
    else
        remove(&tb_ntext_v_sbar);
    if (m & 32)
        enter(&tb_ntext_h_sbar);
    else
        remove(&tb_ntext_h_sbar);
    for (int i = 0; i < 4; i++) {
        Ktbutn *t = &tb_ntext_dspmode_array[i];
        int want = (m & (int)t->bid) ? 1 : 0;
        if (t->flg != want) {
            t->flg = want;
            redraw(t);
        }
    }
    redraw(&max_line);
    sample_redraw();
}

void display_width(long long c, long long l)
{
    long long n = c * l;
    tb_ntext_text_disp.c = n < 32 ? (int)(n < 1 ? 1 : n) : 32;
}

int ntext_show(const PE_PANEL *p, ST_FIL *rec)
{
    ST_FIL_NTEXT *r = (ST_FIL_NTEXT *)rec;
    Ktntext *o = &r->ntext;
    PE_BUILT *b = p->built;
    pe_choice_show(core, &b->choices[NT_INMODE], o->mode & 1);
    display_width(o->c, o->l);
    /* the content buffer: the stored size, or the stored text when longer */
    const char *stored = o->text ? o->text : "";
    long long len = (long long)strlen(stored);
    long long size = o->size > len ? o->size : len;
    if (size + 1 > BRVX_AREA_MAX)
        size = len;
    char *buf = NULL;
    if (pr_malloc(&buf, (int)size + 1, kTag) == 0 && buf) {
        memcpy(buf, stored, (size_t)len);
        pr_free(pt_ntext_text_disp, kTag);
        pt_ntext_text_disp = buf;
    } else {
        pr_free(pt_ntext_text_disp, kTag);
        pt_ntext_text_disp = NULL;
    }
    tb_ntext_text_disp.text = pt_ntext_text_disp ? pt_ntext_text_disp : empty_text;
    tb_ntext_ntext.mode = o->mode & 0x36;
    tb_ntext_ntext.fc = o->fc ? o->fc : kBlack;
    tb_ntext_ntext.bc = o->bc ? o->bc : kWhite;
    tb_ntext_ntext.pc = o->pc ? o->pc : kGray;
    tb_ntext_ntext.hc = o->hc ? o->hc : kWhite;
    tb_ntext_ntext.sc = o->sc ? o->sc : kBlack;
    for (Ktsbar *s : {&tb_ntext_v_sbar, &tb_ntext_h_sbar}) {
        s->pc = s->bc = tb_ntext_ntext.pc;
        s->hc1 = tb_ntext_ntext.hc;
        s->hc2 = tb_ntext_ntext.sc;
    }
    for (int i = 0; i < 4; i++)
        enter(&tb_ntext_dspmode_array[i]);
    looks();
    redraw(&tb_ntext_text_disp);
    return 0;
}

int ntext_choice(const PE_PANEL *p, int menu, int value)
{
    (void)p;
    if (menu == 0)
        bf_ntext.mode = (bf_ntext.mode & ~1) | (value & 1);
    return 0;
}

/*
 * toggle_on / toggle_off --
 *      A display toggle: its bit into the working object and the sample;
 *      the frame and the rules mean nothing on a default object and are
 *      refused there (the toggle goes back).
 */
int toggle(Ktbutn *b, int type, int on)
{
    if (type != 4)
        return 0;
    pr_keyin_chg(pe_ntext_panel.built->button_list, NULL);
    pr_keyin_off();
    int bit = (int)b->bid;
    if (fl_default && (bit == 2 || bit == 4)) {
        b->flg = on ? 0 : 1;
        redraw(b);
        pr_err_message(core, NULL, kMsgDefault);
        return 0;
    }
    if (on) {
        bf_ntext.mode |= bit;
        tb_ntext_ntext.mode |= bit;
    } else {
        bf_ntext.mode &= ~bit;
        tb_ntext_ntext.mode &= ~bit;
    }
    looks();
    return 0;
}

int toggle_on(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    return toggle(b, type, 1);
}

int toggle_off(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)c;
    (void)mask;
    (void)x;
    (void)y;
    return toggle(b, type, 0);
}

/* A field refused: its text shown, it takes the keys. */
/*
 * open_content --
 *      "表示内容": the columns, lines and maxima pass their checks (the
 *      first refused one takes the keys), the text area they ask for
 *      stays within the record library's area, then the text entry
 *      sub-window opens on the content buffer.  Results: 0 or -1.
 */
int open_content(void)
{
    const PE_PANEL *p = &pe_ntext_panel;
    PE_BUILT *b = p->built;
    pr_keyin_chg(b->button_list, &b->buttons[NT_CONTENT]);
    for (int row : {NT_C, NT_L, NT_MC, NT_ML}) {
        char buf[128];
        snprintf(buf, sizeof buf, "%s", b->texts[row]);
        int code = pe_check_text(buf, &b->check[row]);
        if (code != 0) {
            char *why = code == 2 ? bf_error_msg2 : code == 3 ? bf_error_msg1 : pe_error_text(code);
            return pe_row_refuse(b, row, why ? why : bf_error_msg1);
        }
    }
    long long v[4];
    int rows[4] = {NT_C, NT_L, NT_MC, NT_ML};
    for (int k = 0; k < 4; k++)
        v[k] = strtoll(b->texts[rows[k]], NULL, 10);
    long long c = v[2] > v[0] ? v[2] : v[0], l = v[3] > v[1] ? v[3] : v[1];
    if (c > BRVX_AREA_MAX || l > BRVX_AREA_MAX || (c * l + 1) * 2 > BRVX_AREA_MAX)
        return pe_row_refuse(b, v[2] > v[0] ? NT_MC : NT_C, bf_error_msg1);
    b->buttons[NT_CONTENT].flg = 0;
    redraw(&b->buttons[NT_CONTENT]);
    display_width(v[0], v[1]);
    int r = core ? pr_text_set(core, (int)v[0], (int)v[1], (int)v[2], (int)v[3],
                               &pt_ntext_text_disp, &tb_ntext_text_disp)
                 : -1;
    pt_keyin = NULL;
    pt_keyin_button = NULL;
    return r;
}

int ntext_press(const PE_PANEL *p, int row)
{
    PE_BUILT *b = p->built;
    if (row == NT_DSPMODE) {
        b->buttons[row].flg = 0;
        redraw(&b->buttons[row]);
        return 0;
    }
    return -2;
}

/* "表示内容": the press ends key entry like any property button, the
   release opens the text entry sub-window. */
int content_button(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    PE_BUILT *b = pe_ntext_panel.built;
    if (!b)
        return 0;
    if (type == 4)
        pr_keyin_chg(b->button_list, NULL);
    else if (type == 5)
        open_content();
    return 0;
}

/* The content display: the press is taken so that its release comes
   here; on the release "表示内容" flashes, then the text entry sub-window
   opens as from the button. */
int content_point(Ktcore *c, int x, int y, int type, Ktpoit *poit)
{
    (void)x;
    (void)y;
    (void)poit;
    PE_BUILT *b = pe_ntext_panel.built;
    if (fl_edit_mode != KONTEXT || !b)
        return -1;
    if (type != 5)
        return 0;
    Ktbutn *button = &b->buttons[NT_CONTENT];
    if (c && button->hed.id) {
        button->flg = 1;
        TKdisplay(c, 0, button);
        XFlush(c->dis);
    }
    open_content();
    return 0;
}

/* The buffer size within the record library's area. */
int ntext_check(const PE_PANEL *p)
{
    PE_BUILT *b = p->built;
    long long n = strtoll(b->texts[NT_SIZE], NULL, 10);
    if (n + 1 > BRVX_AREA_MAX)
        return pe_row_refuse(b, NT_SIZE, bf_error_msg1);
    return 0;
}

/* Register: a new copy of the content replaces the stored text (made
   before the old one is freed; a failed copy writes no text). */
int ntext_store(const PE_PANEL *p, ST_FIL *rec, FILE *fp)
{
    ST_FIL_NTEXT *r = (ST_FIL_NTEXT *)rec;
    char *copy = NULL;
    pr_strcpy_malloc(&copy, pt_ntext_text_disp ? pt_ntext_text_disp : empty_text);
    char *old = r->ntext.text;
    pe_object_take(p, &r->ntext);
    r->ntext.text = copy;
    if (old != copy)
        pr_free(old, kTag);
    bf_ntext.text = NULL;
    return pr_ntext_write(fp, &r->ntext, rec->label, r->id, r->call1, r->call2) == 0 ? 0 : 999;
}

int ntext_variant(const PE_PANEL *p)
{
    (void)p;
    return tb_ntext_ntext.mode & 0x36;
}

/* Colour editing ends: the sample and the scroll-bar previews take it. */
int ntext_setter(const PE_PANEL *p, int slot, const char *text)
{
    int r = pe_sample_setter(p, slot, text);
    for (Ktsbar *s : {&tb_ntext_v_sbar, &tb_ntext_h_sbar}) {
        s->pc = s->bc = tb_ntext_ntext.pc;
        s->hc1 = tb_ntext_ntext.hc;
        s->hc2 = tb_ntext_ntext.sc;
    }
    return r;
}

int ntext_ready(const PE_PANEL *p)
{
    p->built->buttons[NT_CONTENT].subon = content_button;
    return 0;
}

}  // namespace

Ktntext tb_ntext_ntext = {{KONTEXT, 0, 1}, 0, 220, 160, 21, 3, 21, 3, 1, sample_text, 127,
                          kBlack, kWhite, kGray, kWhite, kBlack, 0, NULL, NULL, 0, NULL, NULL};
Ktsbar tb_ntext_v_sbar = {{KOSBAR, 0, 1}, 0, 371, 160, 15, 52, 30, kGray, kGray, kWhite, kBlack,
                          NULL, 0, NULL};
Ktsbar tb_ntext_h_sbar = {{KOSBAR, 0, 1}, 1, 220, 213, 150, 15, 30, kGray, kGray, kWhite, kBlack,
                          NULL, 0, NULL};
Kttext tb_ntext_text_disp = {{KOTEXT, 0, 1}, 1, 220, 42, 32, 1, kBlack, kGray, 0, empty_text};
Ktbutn tb_ntext_dspmode_array[4] = {
    NT_TOGGLE(2, 210, 80, kdFramed), NT_TOGGLE(4, 340, 80, kdRuled),
    NT_TOGGLE(16, 210, 100, kdVScroll), NT_TOGGLE(32, 340, 100, kdHScroll),
};
#undef NT_TOGGLE

PE_PANEL pe_ntext_panel = {KONTEXT, "ntext", ntext_rows,
                           (int)(sizeof ntext_rows / sizeof ntext_rows[0]), ntext_menus, 2,
                           ntext_colours, (int)sizeof(Ktntext),
                           (int)offsetof(ST_FIL_NTEXT, ntext), (int)offsetof(ST_FIL_NTEXT, fc), 5,
                           &bf_ntext, ntext_extra, pe_write_by_store, ntext_show, ntext_press,
                           ntext_choice, ntext_check, NULL, ntext_store, ntext_ready,
                           ntext_colour_fields, ntext_variant, nullptr, nullptr, ntext_setter};

/* The variants are filled before the engine builds the panel. */
static struct NtextInit {
    NtextInit()
    {
        snprintf(sample_text, sizeof sample_text, "%s", kdNtextSample);
        const int bits[4] = {2, 4, 16, 32};
        for (int v = 0; v < 16; v++) {
            int mode = 0;
            for (int k = 0; k < 4; k++)
                if (v & (1 << k))
                    mode |= bits[k];
            ST_COLOR_INF &ci = ntext_colours[v];
            ci.mode = mode;
            ci.cnt = 0;
            auto add = [&](const char *name, int slot) {
                ci.name[ci.cnt] = name;
                ci.slot[ci.cnt++] = slot;
            };
            add(kdShowColour, S_FC);
            add(kBackColour, S_BC);
            if (mode & (2 | 16 | 32)) {
                add(kLightEdge, S_HC);
                add(kDarkEdge, S_SC);
            }
            if (mode & (16 | 32))
                add(kdScrollColour, S_PC);
        }
        ntext_colours[16].cnt = 0;
    }
} ntext_init;

int pr_ntext_inf_disp(char *label) { return pe_inf_disp(&pe_ntext_panel, label); }
int pr_ntext_inf_clear(Ktcore *c)
{
    (void)c;
    return pe_inf_clear(&pe_ntext_panel);
}
int pr_ntext_reentry(char *label, FILE *fp) { return pe_reentry(&pe_ntext_panel, label, fp); }
