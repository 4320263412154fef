/*
 * colour.cpp - colour editing of the shown object and the screen change
 * that every sub-window of the property panel uses.
 *
 * The colour button covers the property panel with an overlay holding a
 * preview of the object and one toggle per colour target, and opens the
 * colour chooser beside it.  The lists of each variant (overlay objects,
 * redraw list, working/master pairs, target slots) are built once from
 * the descriptor's colour targets: the preview is a copy of the panel's
 * sample (extra[0]) whose colour pointers aim at working buffers, the
 * masters are the sample's own colour pointers; a panel drawn as a
 * diagram of several objects builds its own preview over the working
 * buffers and takes each slot's colour back through its setter.  On
 * displays with writable colour cells the selected target is drawn in
 * one private cell that each chosen colour is stored into; elsewhere the
 * working colour is recoloured and the preview redrawn.
 */
#include "propedit.h"
#include "texts.h"

#include <cstdlib>
#include <cstring>
#include <map>

ST_COLOR_COPY *pt_color_copy;
ST_COLOR_SET *pt_color_set;
Ktobj **pt_color_entry, **pt_color_redraw;
int fl_color_mode;
Ktbutn *pt_color_button;
char set_color[256];
Ktcore *core_color_par;
unsigned long id_chg_pixel;

namespace {

char kChgColour[] = "!#001002003";
char kGray[] = "#192192192", kWhite[] = "#255255255", kDark[] = "#084084084",
     kBlack[] = "#000000000";
/* "取消", "確定" */
char kCancel[] = "\xbc\xe8\xbe\xc3", kConfirm[] = "\xb3\xce\xc4\xea";

const int kWorkSize = 256;

/* What is built per descriptor: its variants' lists. */
struct Variants {
    std::vector<ST_TOOL_COLOR_INF> tool;
};
/* Made once and kept for the program's life (the descriptors are). */
std::map<const PE_PANEL *, Variants> &built_lists = *new std::map<const PE_PANEL *, Variants>;

/* The descriptor whose lists are current (its setter takes the colours). */
const PE_PANEL *editing_panel;

Ktbutn tb_color_cancel, tb_color_kakutei;
Ktobj *tb_color_contrl[3];
Ktpanel overlay_desc;

int select_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return type == 4 ? pr_color_select_on(c, b, type) : 0;
}

int deselect_cb(Ktcore *c, Ktbutn *b, int type, int mask, int x, int y)
{
    (void)mask;
    (void)x;
    (void)y;
    return type == 4 ? pr_color_select_off(c, b, type) : 0;
}

void init_button(Ktbutn *b, char *text, int x, int y, int w, int h, int mode)
{
    memset(b, 0, sizeof *b);
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->mode = mode;
    b->x = x;
    b->y = y;
    b->w = w;
    b->h = h;
    b->wh = 2;
    b->sym = text;
    b->pc1 = b->pc2 = kGray;
    b->hc1 = kWhite;
    b->hc2 = kDark;
    b->sc1 = b->sc2 = kBlack;
}

/* The panel shown, with its lists. */
const PE_PANEL *shown_panel() { return pe_panel(fl_edit_mode); }

/* The display panel the overlay's objects live on. */
Ktcore *overlay() { return core2 && core2 != core ? core2 : NULL; }

void redraw_list(Ktobj **list)
{
    Ktcore *o = overlay();
    if (o && list)
        TKdisplay(o, 1, list);
}

bool writable_cells() { return core && TKcolorchk(core) == 1; }

/* The working colour text without a leading "!". */
const char *bare(const char *s) { return s && s[0] == '!' ? s + 1 : (s ? s : ""); }

/* Every target toggle of the current variant off. */
void release_targets()
{
    for (Ktobj **e = pt_color_entry; e && *e; e++)
        if (((*e)->type & 0xffff) == KOBUTN)
            ((Ktbutn *)*e)->flg = 0;
}

/* Of a sample whose look follows the panel's choices (display mode,
   position), the bytes its preview takes again when editing starts: all
   from its mode up to the toolkit's runtime part, which stays the
   preview's own.  0 for the samples whose look is fixed. */
size_t live_part(int type)
{
    switch (type & 0xffff) {
    case KOIDATA: return offsetof(Ktidata, flg);
    case KODATA3: return offsetof(Ktdata3, flg);
    case KONTEXT: return offsetof(Ktntext, flg);
    default: return 0;
    }
}

/*
 * The right-arrow button that stands beside a data field's copy for the
 * field's scroll buttons: its face takes the background colour, its
 * light edge the light edge, its dark edge and mark the dark edge, all
 * through the copy's working buffers, so that a target recolours it
 * with the copy.  It sits right of the copy, as high and as wide as the
 * copy is high.  One per preview copy, made when the lists are built.
 */
std::map<Ktobj *, Ktbutn *> &scroll_arrows = *new std::map<Ktobj *, Ktbutn *>;

void place_arrow(const Ktidata *field, Ktbutn *b)
{
    b->x = field->x + field->w;
    b->y = field->y;
    b->w = b->h = field->h > 0 ? field->h : 1;
}

/* The arrow of a preview copy, or NULL for a sample that has none. */
Ktbutn *make_arrow(Ktobj *preview)
{
    if ((preview->type & 0xffff) != KOIDATA)
        return NULL;
    Ktidata *f = (Ktidata *)preview;
    Ktbutn *b = (Ktbutn *)calloc(1, sizeof(Ktbutn));
    if (!b)
        return NULL;
    b->hed.type = KOBUTN;
    b->hed.flag = 1;
    b->wh = 2;
    b->font = -5;
    b->pc1 = b->pc2 = f->bc;
    b->hc1 = f->hc;
    b->hc2 = f->sc;
    b->sc1 = b->sc2 = f->sc;
    place_arrow(f, b);
    scroll_arrows[preview] = b;
    return b;
}

/*
 * live_preview --
 *      The preview of a panel drawn as one sample is a copy of that
 *      sample, taken again as the sample is now, so that the overlay
 *      shows what the panel shows; the copy keeps its own colour
 *      pointers (the working buffers) and its header.
 */
void live_preview(const PE_PANEL *p, Ktobj *preview)
{
    if (!p || !preview || (p->colour_preview && p->colour_masters) || !p->colour_fields ||
        !p->extra || !p->extra[0] || p->ncolours <= 0)
        return;
    /* a scroll bar's colours are edited on a horizontal bar, with arrow
       buttons when the edited bar has them */
    if ((p->extra[0]->type & 0xffff) == KOSBAR && p->obj_size == (int)sizeof(Ktsbar)) {
        Ktsbar *bar = (Ktsbar *)preview;
        bar->mode = 1 | (((const Ktsbar *)p->extra[0])->mode & 16);
        bar->w = 200;
        bar->h = 25;
        return;
    }
    size_t end = live_part(p->extra[0]->type);
    if (end <= sizeof(Ktobj) || end > (size_t)p->obj_size)
        return;
    std::vector<char *> work((size_t)p->ncolours);
    for (int k = 0; k < p->ncolours; k++)
        work[(size_t)k] = *(char **)((char *)preview + p->colour_fields[k]);
    memcpy((char *)preview + sizeof(Ktobj), (char *)p->extra[0] + sizeof(Ktobj),
           end - sizeof(Ktobj));
    for (int k = 0; k < p->ncolours; k++)
        *(char **)((char *)preview + p->colour_fields[k]) = work[(size_t)k];
    auto arrow = scroll_arrows.find(preview);
    if (arrow != scroll_arrows.end())
        place_arrow((const Ktidata *)preview, arrow->second);
}

/* The slots of the selected target take set_color without the "!". */
void give_back_selected()
{
    if (!fl_color_mode || !pt_color_set || !set_color[0])
        return;
    for (ST_COLOR_SET *s = pt_color_set; s->color; s++)
        if (s->id == fl_color_mode)
            snprintf(*s->color, kWorkSize, "%s", bare(set_color));
}

}  // namespace

/*
 * pe_colour_build --
 *      Build the variant lists of a descriptor from its colour targets:
 *      per variant one toggle per target, a preview whose colours are
 *      working buffers (a copy of the sample, or the objects the panel's
 *      colour_preview builds), the copy and set lists.
 *      Results: 0, or -1 when memory ran out or the descriptor has
 *      neither a sample with colour fields nor a preview builder with
 *      masters (then it has no colour editing).
 */
int pe_colour_build(const PE_PANEL *p)
{
    bool diagram = p->colour_preview && p->colour_masters;
    if (!p->colors || p->ncolours <= 0 ||
        (!diagram && (!p->colour_fields || !p->extra || !p->extra[0])))
        return -1;
    /* samples drawing with the masters start with the defaults */
    if (p->colour_masters && p->colour_fields)
        for (int k = 0; k < p->ncolours; k++)
            snprintf(p->colour_masters[k], 32, "%s",
                     p->colour_defaults ? p->colour_defaults[k] : kBlack);
    Variants v;
    for (const ST_COLOR_INF *ci = p->colors; ci->cnt; ci++) {
        ST_TOOL_COLOR_INF t;
        memset(&t, 0, sizeof t);
        t.mode = ci->mode;
        /* the working colour pointer of each slot */
        char *preview = NULL, **work = NULL;
        if (diagram)
            work = (char **)calloc((size_t)p->ncolours, sizeof(char *));
        else
            preview = (char *)calloc(1, (size_t)p->obj_size);
        if (!work && !preview)
            return -1;
        if (preview) {
            memcpy(preview, p->extra[0], (size_t)p->obj_size);
            ((Ktobj *)preview)->id = 0;
            ((Ktobj *)preview)->flag = 1;
        }
        t.copy = (ST_COLOR_COPY *)calloc((size_t)p->ncolours + 1, sizeof(ST_COLOR_COPY));
        if (!t.copy)
            return -1;
        for (int k = 0; k < p->ncolours; k++) {
            char **slot = diagram ? &work[k] : (char **)(preview + p->colour_fields[k]);
            *slot = (char *)calloc(1, kWorkSize);
            if (!*slot)
                return -1;
            t.copy[k].change = slot;
            t.copy[k].master = diagram ? &p->colour_masters[k]
                                       : (char **)((char *)p->extra[0] + p->colour_fields[k]);
        }
        /* the preview objects: the sample's copy, or the panel's diagram */
        Ktobj *single[3] = {(Ktobj *)preview, NULL, NULL};
        if (preview) {
            Ktbutn *arrow = make_arrow((Ktobj *)preview);
            if (arrow)
                single[1] = &arrow->hed;
        }
        Ktobj **objects = diagram ? p->colour_preview(p, (int)(ci - p->colors), work) : single;
        if (!objects)
            return -1;
        int nobj = 0;
        while (objects[nobj])
            nobj++;
        Ktbutn *buttons = (Ktbutn *)calloc((size_t)ci->cnt, sizeof(Ktbutn));
        t.base = (Ktobj **)calloc((size_t)ci->cnt + nobj + 1, sizeof(Ktobj *));
        t.redraw = (Ktobj **)calloc((size_t)nobj + 1, sizeof(Ktobj *));
        t.set = (ST_COLOR_SET *)calloc((size_t)ci->cnt + 1, sizeof(ST_COLOR_SET));
        if (!buttons || !t.base || !t.redraw || !t.set)
            return -1;
        int n = 0;
        for (int j = 0; j < ci->cnt; j++) {
            if (ci->at[j][0] > 0)
                init_button(&buttons[j], (char *)ci->name[j], ci->at[j][0], ci->at[j][1],
                            ci->at[j][2] > 0 ? ci->at[j][2] : 120, 20, 1);
            else
                init_button(&buttons[j], (char *)ci->name[j], 20, 40 + 30 * j, 150, 24, 1);
            buttons[j].bid = (XID)(j + 1);
            buttons[j].subon = select_cb;
            buttons[j].suboff = deselect_cb;
            t.base[n++] = &buttons[j].hed;
            t.set[j].color = t.copy[ci->slot[j]].change;
            t.set[j].id = j + 1;
        }
        for (int o = 0; o < nobj; o++) {
            t.base[n++] = objects[o];
            t.redraw[o] = objects[o];
        }
        v.tool.push_back(t);
    }
    built_lists[p] = v;
    return 0;
}

/*
 * pe_colour_master_set --
 *      A panel whose samples draw with its colour masters (32-byte
 *      buffers) takes slot's colour text.  Results: 0, or 999 for a text
 *      the record's 32-byte colour field could not hold (never cut).
 */
int pe_colour_master_set(const PE_PANEL *p, int slot, const char *text)
{
    if (!p->colour_masters || slot < 0 || slot >= p->ncolours || !text || strlen(text) >= 32)
        return 999;
    snprintf(p->colour_masters[slot], 32, "%s", text);
    return 0;
}

/*
 * pe_colour_show --
 *      Show of a panel whose samples draw with its colour masters: each
 *      master takes the colour of the record's object, or the panel's
 *      default where the object has none.
 */
void pe_colour_show(const PE_PANEL *p, ST_FIL *rec)
{
    if (!p->colour_masters || !p->colour_fields)
        return;
    const char *obj = (const char *)rec + p->obj_offset;
    for (int k = 0; k < p->ncolours; k++) {
        const char *text = *(char *const *)(obj + p->colour_fields[k]);
        if (!text || !*text || strlen(text) >= 32)
            text = p->colour_defaults ? p->colour_defaults[k] : kBlack;
        snprintf(p->colour_masters[k], 32, "%s", text);
    }
}

/* ------------------------------------------------------------------ */
/* Loading a changeable cell                                           */
/* ------------------------------------------------------------------ */

int pr_chg_rgb_value(int value)
{
    return ((value * 256) % 65536) | (value < 128 ? 0 : 255);
}

int pe_color_rgb(char *color, unsigned short rgb[3])
{
    if (!color)
        return -1;
    const char *s = color[0] == '!' ? color + 1 : color;
    bool digits = strlen(s) == 10 && s[0] == '#';
    for (int i = 1; digits && i < 10; i++)
        digits = s[i] >= '0' && s[i] <= '9';
    if (digits) {
        for (int c = 0; c < 3; c++) {
            int v = (s[1 + 3 * c] - '0') * 100 + (s[2 + 3 * c] - '0') * 10 + (s[3 + 3 * c] - '0');
            rgb[c] = (unsigned short)pr_chg_rgb_value(v);
        }
        return 0;
    }
    if (!core)
        return -1;
    XColor exact, screen;
    if (!XLookupColor(core->dis, core->cmap, s, &exact, &screen))
        return -1;
    rgb[0] = exact.red;
    rgb[1] = exact.green;
    rgb[2] = exact.blue;
    return 0;
}

/*
 * pr_color_change --
 *      Store a colour text into the changeable cell pixel.  Results: 0,
 *      or -1 for a text that names no colour (the cell is unchanged).
 */
int pr_color_change(unsigned long pixel, char *color)
{
    unsigned short rgb[3];
    if (!core || pe_color_rgb(color, rgb) != 0)
        return -1;
    XColor xc;
    memset(&xc, 0, sizeof xc);
    xc.pixel = pixel;
    xc.red = rgb[0];
    xc.green = rgb[1];
    xc.blue = rgb[2];
    xc.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(core->dis, core->cmap, &xc);
    XFlush(core->dis);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Screen change                                                       */
/* ------------------------------------------------------------------ */

/*
 * pr_crt_change_on --
 *      Mask the panel and, during colour editing, open the overlay over
 *      it (else cover it with colour).  designmain gets 29 when this is
 *      the first screen change.  Results: core2 (the overlay, or the
 *      panel itself when no overlay is opened; NULL when it failed).
 */
Ktcore *pr_crt_change_on(Ktcore *c, char *color)
{
    pr_window_mask_set(c);
    core2 = c;
    fl_change++;
    if (fl_color) {
        overlay_desc = kinf;
        overlay_desc.type = KSUBP;
        overlay_desc.wx = 0;
        overlay_desc.wy = 20;
        overlay_desc.ww = c->ww;
        overlay_desc.wh = c->wh - 20;
        overlay_desc.bw = 0;
        core2 = TKopen(root, c->kit, &overlay_desc);
        if (core2)
            TKnotify(core2, KMESG, (KTfunc)pr_msg_recv);
    } else {
        pr_window_paint(c, color);
    }
    if (fl_change == 1)
        pe_send_slot_main(BM_SUB_OPENED);
    return core2;
}

/*
 * pr_crt_change_off --
 *      Take the cover and the mask away and redraw; designmain gets 28
 *      when the last screen change ends.  Results: 0.
 */
int pr_crt_change_off(Ktcore *c)
{
    if (fl_change <= 0)
        return 0;
    pr_window_paint_clear(c);
    pr_window_mask_reset(c);
    fl_change--;
    if (fl_change == 0)
        pe_send_slot_main(BM_SUB_CLOSED);
    return 0;
}

/* ------------------------------------------------------------------ */
/* Colour editing                                                      */
/* ------------------------------------------------------------------ */

/*
 * pr_color_initial --
 *      Choose the shown type's variant lists.  Results: 0, or -1 when the
 *      type has no colour editing or no variant matches.
 */
int pr_color_initial(void)
{
    const PE_PANEL *p = shown_panel();
    if (!p || !built_lists.count(p))
        return -1;
    int value = 0;
    if (p->colour_variant)
        value = p->colour_variant(p);
    else if (p->nmenus > 0)
        value = *pe_bound(p, p->menus[0].bind);
    for (ST_TOOL_COLOR_INF &t : built_lists[p].tool)
        if (t.mode == value) {
            editing_panel = p;
            pt_color_entry = t.base;
            pt_color_redraw = t.redraw;
            pt_color_copy = t.copy;
            pt_color_set = t.set;
            return 0;
        }
    return -1;
}

/* Every working colour becomes a copy of its master's text. */
int pr_color_reset(void)
{
    for (ST_COLOR_COPY *k = pt_color_copy; k && k->change; k++)
        snprintf(*k->change, kWorkSize, "%s", *k->master ? *k->master : kBlack);
    return 0;
}

int pr_color_ini_reset(void)
{
    /* nothing of an earlier start's editing is left */
    pe_chooser_forget();
    release_targets();
    pt_color_entry = pt_color_redraw = NULL;
    pt_color_copy = NULL;
    pt_color_set = NULL;
    editing_panel = NULL;
    pt_color_button = NULL;
    fl_color_mode = 0;
    set_color[0] = '\0';
    color_wid = 0;
    core_color_par = NULL;
    fl_color = 0;
    for (auto &e : built_lists)
        for (ST_TOOL_COLOR_INF &t : e.second.tool)
            for (ST_COLOR_COPY *k = t.copy; k && k->change; k++)
                snprintf(*k->change, kWorkSize, "%s", kBlack);
    /* the preview cell of this display (the program's only one) */
    if (core && TKcolorchk(core) == 1)
        id_chg_pixel = TKgetcolor(core, kChgColour);
    return 0;
}

int pr_color_entry(Ktcore *c)
{
    init_button(&tb_color_cancel, kCancel, 220, 20, 80, 40, 0);
    tb_color_cancel.subon = pr_cancel;
    init_button(&tb_color_kakutei, kConfirm, 300, 20, 80, 40, 0);
    tb_color_kakutei.subon = pr_kakutei;
    tb_color_contrl[0] = &tb_color_cancel.hed;
    tb_color_contrl[1] = &tb_color_kakutei.hed;
    tb_color_contrl[2] = NULL;
    if (c)
        TKentry(c, 1, tb_color_contrl);
    return 0;
}

/*
 * pr_color_start --
 *      The colour button, on release: overlay, chooser and preview.
 *      Results: 0.
 */
int pr_color_start(Ktcore *c, Ktbutn *button, int event)
{
    (void)button;
    if (event != 5 || fl_color || pr_color_initial() != 0)
        return 0;
    fl_color = 1;
    const PE_PANEL *p = shown_panel();
    live_preview(editing_panel, pt_color_redraw ? pt_color_redraw[0] : NULL);
    if (p && p->built)
        pr_other_button_off(c, p->built->button_list, NULL);
    pr_keyin_off();
    core_color_par = c;
    release_targets();
    pr_crt_change_on(c, kGray);
    int opened = pr_color_panel_open(root, c->kit, c->wx + 400, c->wy + 25, BM_COLOR, BM_CP_OPEN,
                                     BM_COLOR_CLOSE);
    Ktcore *o = overlay();
    pr_color_entry(o);
    pr_color_reset();
    if (o && pt_color_entry)
        TKentry(o, 1, pt_color_entry);
    if (opened != 0 || !o)
        pr_color_end(c);
    return 0;
}

/*
 * pr_color_select_on --
 *      A target toggle pressed: the previous target gets its chosen
 *      colour back, the new one is drawn in the preview cell (or its own
 *      colour) and the chooser is told its colour.  Results: 0.
 */
int pr_color_select_on(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)event;
    if (!fl_color || !pt_color_set)
        return 0;
    give_back_selected();
    Ktcore *o = overlay();
    if (o && pt_color_entry) {
        for (Ktobj **e = pt_color_entry; *e; e++)
            if (((*e)->type & 0xffff) == KOBUTN && (Ktbutn *)*e != button && ((Ktbutn *)*e)->flg) {
                ((Ktbutn *)*e)->flg = 0;
                TKdisplay(o, 0, *e);
            }
    }
    fl_color_mode = (int)button->bid;
    pt_color_button = button;
    bool cells = writable_cells(), matched = false;
    for (ST_COLOR_SET *s = pt_color_set; s->color; s++) {
        if (s->id != fl_color_mode)
            continue;
        char now[kWorkSize - 8];
        snprintf(now, sizeof now, "%s", bare(*s->color));
        snprintf(set_color, sizeof set_color, "!%s", now);
        if (cells)
            snprintf(*s->color, kWorkSize, "%s", kChgColour);
        else
            snprintf(*s->color, kWorkSize, "!%s", now);
        matched = true;
    }
    if (matched && color_wid)
        pr_send(core, color_wid, BM_COLOR, (char *)bare(set_color),
                (int)strlen(bare(set_color)) + 1, NULL);
    if (matched && cells)
        pr_color_change(id_chg_pixel, (char *)bare(set_color));
    redraw_list(pt_color_redraw ? pt_color_redraw : pt_color_entry);
    return 0;
}

int pr_color_select_off(Ktcore *c, Ktbutn *button, int event)
{
    (void)c;
    (void)button;
    (void)event;
    give_back_selected();
    fl_color_mode = 0;
    pt_color_button = NULL;
    redraw_list(pt_color_redraw ? pt_color_redraw : pt_color_entry);
    return 0;
}

/*
 * pr_color_set --
 *      Message 14: the chooser's colour for the selected target.
 *      Results: 0, or the recolouring's status.
 */
int pr_color_set(Ktcore *c, char *color)
{
    (void)c;
    if (!fl_color || !fl_color_mode || !color || !pt_color_set)
        return 0;
    char old[sizeof set_color];
    snprintf(old, sizeof old, "%s", set_color);
    snprintf(set_color, sizeof set_color, "!%s", color);
    if (writable_cells()) {
        pr_color_change(id_chg_pixel, color);
        return 0;
    }
    for (ST_COLOR_SET *s = pt_color_set; s->color; s++)
        if (s->id == fl_color_mode)
            snprintf(*s->color, kWorkSize, "%s", set_color);
    Ktcore *o = overlay();
    int r = 0;
    if (o && (long)TKrecolor(o, old, set_color) < 0)
        r = 999;
    redraw_list(pt_color_redraw ? pt_color_redraw : pt_color_entry);
    return r;
}

/*
 * pr_color_cancel --
 *      Message 15: the target is released and every working colour is
 *      its master's again.  Colour editing goes on.  Results: 0.
 */
int pr_color_cancel(Ktcore *c)
{
    (void)c;
    if (!fl_color)
        return 0;
    if (pt_color_button) {
        pt_color_button->flg = 0;
        if (overlay())
            TKdisplay(overlay(), 0, pt_color_button);
    }
    fl_color_mode = 0;
    pt_color_button = NULL;
    set_color[0] = '\0';
    pr_color_reset();
    redraw_list(pt_color_entry);
    return 0;
}

/*
 * pr_color_end --
 *      Message 16, the confirm button, the chooser's close and hiding:
 *      the masters take the working colours (the panel's sample now has
 *      them; a panel with a colour setter takes them through it), the
 *      screen change ends, the chooser and the overlay close.
 *      Results: the status of the last colour allocation.
 */
int pr_color_end(Ktcore *c)
{
    int r = 0;
    if (fl_color) {
        give_back_selected();
        fl_color_mode = 0;
        pt_color_button = NULL;
        release_targets();
        const PE_PANEL *ep = editing_panel;
        for (ST_COLOR_COPY *k = pt_color_copy; k && k->change; k++) {
            char text[kWorkSize];
            snprintf(text, sizeof text, "%s", bare(*k->change));
            if (ep && ep->colour_setter)
                r = ep->colour_setter(ep, (int)(k - pt_color_copy), text) == 0 ? 0 : 999;
            else if (ep && ep->colour_masters)
                r = pe_colour_master_set(ep, (int)(k - pt_color_copy), text);
            else
                r = pr_color_alloc(k->master, text);
        }
        Ktcore *o = overlay();
        core2 = NULL;
        pe_chooser_close();
        if (o)
            TKclose(o);
        Ktcore *par = core_color_par ? core_color_par : c;
        if (ep && ep->colour_done && ep->colour_done(ep))
            par = NULL;
        if (par)
            pr_crt_change_off(par);
        const PE_PANEL *p = shown_panel();
        if (par && p && p->built)
            TKdisplay(par, 1, p->built->tree1);
    }
    pt_color_entry = pt_color_redraw = NULL;
    pt_color_copy = NULL;
    pt_color_set = NULL;
    editing_panel = NULL;
    set_color[0] = '\0';
    color_wid = 0;
    core_color_par = NULL;
    fl_color = 0;
    return r;
}

int pr_cancel(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 4 || !core)
        return 0;
    return pr_send(core, core->kit, BM_COLOR_CANCEL, NULL, 0, NULL) == 0 ? 0 : 0;
}

int pr_kakutei(Ktcore *c, Ktbutn *button, int type, int mask, int x, int y)
{
    (void)c;
    (void)button;
    (void)mask;
    (void)x;
    (void)y;
    if (type != 5)
        return 0;
    pr_color_end(core);
    return 0;
}

/* ------------------------------------------------------------------ */
/* The chooser's messages                                              */
/* ------------------------------------------------------------------ */

/* 1234: only from the chooser propedit opened, carrying its window. */
int pe_chooser_opened(Ktcore *c, Window wid, char *data, int len)
{
    int value = 0;
    if (!wid || wid != pe_chooser_window() || pr_msg_int(data, len, &value) != 0 ||
        (Window)(unsigned)value != wid)
        return -1;
    color_wid = wid;
    char answer[] = "1235";
    pr_send(c, color_wid, BM_CP_OPEN, answer, (int)sizeof answer, NULL);
    return 0;
}

namespace {

/* A colour text of the registry: 1 to 31 bytes, printable, no blank. */
bool colour_text(const std::string &s)
{
    if (s.empty() || s.size() > 31)
        return false;
    for (unsigned char ch : s)
        if (ch <= ' ' || ch == 0x7f)
            return false;
    return true;
}

}  // namespace

/* 1235: two colour texts separated by one blank, forwarded to the canvas
   editor and given to every user of the old colour. */
int pe_chooser_redefine(Ktcore *c, char *data, int len)
{
    if (!data || len <= 0)
        return -1;
    const char *nul = (const char *)memchr(data, '\0', (size_t)len);
    if (!nul)
        return -1;
    std::string text(data, (size_t)(nul - data));
    size_t blank = text.find(' ');
    if (blank == std::string::npos || !colour_text(text.substr(0, blank)) ||
        !colour_text(text.substr(blank + 1)))
        return -1;
    pe_send_slot(BM_SLOT_CE, BM_CP_REDEFINE, &text[0], (int)text.size() + 1);
    pr_color_chg(c, &text[0]);
    return 0;
}

/* 14: a colour text with its NUL within 254 bytes. */
int pe_chooser_colour(Ktcore *c, char *data, int len)
{
    if (!data || len <= 0 || !memchr(data, '\0', (size_t)(len < 254 ? len : 254)))
        return -1;
    return pr_color_set(c, data) == 999 ? 0 : 0;
}
